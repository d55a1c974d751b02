// A pane's browser list of drawn points, its size state around a drawing into another device,
// object information and the range accessors of the scaling dialogs.

#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "platform/Archive.h"
#include "plotting/Plot.h"
#include "plotting/SubView.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <exception>
#include <new>
#include <type_traits>

// Holds one record per drawn point, so that a device position can be traced back to the plot
// element under it. The work is put off: Append only reserves raw memory and slots, a drawing run
// leaves compact points between RunSlots and RunWritten, and MakeRange later turns these into
// records, whose texts MakeTexts builds later still. The pane methods fill, copy and search this
// list, keep its device positions across SaveSizeStuff and RestoreSizeStuff, and read or set the
// axis limits.
void CBrowserInfo::IndexLabel(std::string& sOut, int32_t nIdx, std::string_view sName)
{
    // The longest int32_t, -2147483648, takes 11 characters, so to_chars can't run out of room and
    // its error code needs no look. Index 7 with the name "abc" gives "7: abc".
    std::array<char, 16> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), nIdx).ptr;
    sOut.assign(digits.data(), end);
    sOut += ": ";
    sOut += sName;
}

// Needs a pending source, since src is used without a null test. The pointer is cleared first,
// which marks the texts as no longer pending. A source without a plot gives an empty name, and the
// label of element 7 is then "7: ".
void CBrowserInfo::MakeTexts() const
{
    const SBrowserTextSource* src = m_pPendingTexts;
    m_pPendingTexts = nullptr;
    std::string sBuf;
    if (src->pPlot)
        m_sName = src->pPlot->CellNameRef(0, m_nElement, 0, sBuf);
    else
        m_sName.clear();
    IndexLabel(m_sLabel.Buffer(), m_nElement, m_sName.str());
}

void CBrowserInfo::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        // Texts still pending must be built before writing, or the archive would get the name and
        // label as they were before.
        SettleTexts();
        ar << m_nPointX << m_nPointY << m_rcHit.left << m_rcHit.top << m_rcHit.right << m_rcHit.bottom
           << m_nSpare;
        ar << m_sName.str() << m_nElement << m_nPlotNo << m_sLabel.str();
        ar.WriteBool32(m_bMarked);
        ar.WriteBool32(m_bHidden);
        ar.WriteBool32(m_bInside);
        ar << m_nProperty;
        return;
    }
    // Reading goes into a temporary, so a read that throws halfway leaves this record as it was.
    // The order of the fields is the stored format and must match the storing branch. The plot
    // coordinates are not part of it.
    CBrowserInfo r;
    ar >> r.m_nPointX >> r.m_nPointY >> r.m_rcHit.left >> r.m_rcHit.top >> r.m_rcHit.right >>
        r.m_rcHit.bottom >> r.m_nSpare;
    ar >> r.m_sName.Buffer() >> r.m_nElement >> r.m_nPlotNo >> r.m_sLabel.Buffer();
    r.m_bMarked = ar.ReadBool32();
    r.m_bHidden = ar.ReadBool32();
    r.m_bInside = ar.ReadBool32();
    ar >> r.m_nProperty;
    *this = std::move(r);
}

// Allocates room for n records without constructing any. The counter of texts taken is noted here
// so that the destructor can tell whether any text appeared during the block's life.
CBrowserList::CBlock::CBlock(size_t n)
    : m_p(static_cast<CBrowserInfo*>(
          ::operator new (n * sizeof(CBrowserInfo), std::align_val_t{alignof(CBrowserInfo)}))),
      m_n(n), m_nTaken(CBrowserText::TimesTaken())
{
    // The records are made when first reached (CBrowserList::MakeRange or a run); making one
    // throws nothing.
    static_assert(std::is_nothrow_default_constructible_v<CBrowserInfo>);
}

CBrowserList::CBlock::~CBlock()
{
    // A block without memory has nothing to end or free.
    if (!m_p)
        return;
    // No text made or moved in since the block was made: no record of it holds a heap block, so
    // ending the records frees nothing.
    if (CBrowserText::TimesTaken() != m_nTaken)
        for (size_t i = 0; i < m_nMade; ++i)
            m_p[i].~CBrowserInfo();
    ::operator delete (m_p, std::align_val_t{alignof(CBrowserInfo)});
}

// Marks the records from first up to, not including, end as hidden and outside, with no property
// and missing coordinates. Empty slots are skipped. Device position, hit rectangle and texts keep
// their old values.
void CBrowserList::ResetRange(size_t first, size_t end) const
{
    for (size_t i = first; i < end; ++i)
        if (CBrowserInfo* r = m_Slots[i].Raw()) {
            r->m_bHidden = true;
            r->m_bInside = false;
            r->m_nProperty = 0;
            r->m_fPlotX = r->m_fPlotY = fMissing;
        }
}

// Constructs the records from m_nUnmadeFrom on: first one for each point left by the runs, then
// default ones up to end. With more points than end asks for, all the points are still turned into
// records.
void CBrowserList::MakeRange(size_t end) const
{
    // Only the last block can have unmade records, and its slots are the last ones in the list.
    // With 10 slots and a last block of 4, base is 6 and slot 6 is the block's first record.
    const CBlock& b = m_Blocks.back();
    const size_t base = m_Slots.size() - b.size();
    CBrowserInfo* p = b.get() - base; // p[i]: the record of slot i
    size_t i = m_nUnmadeFrom;
    // The records runs have reached, as UpdateBrInfoPoint makes them.
    for (size_t r = 0; r < m_Runs.size(); ++r) {
        const SRun& run = m_Runs[r].run;
        // A run's points reach to the start of the next run's, and those of the last run to
        // m_nPoints.
        const size_t last = r + 1 < m_Runs.size() ? m_Runs[r + 1].nFirst : m_nPoints;
        for (size_t k = m_Runs[r].nFirst; k < last; ++k, ++i) {
            const SRunPoint& pt = m_pPoints[k];
            CBrowserInfo* e = ::new (static_cast<void*>(p + i)) CBrowserInfo;
            e->m_nPlotNo = run.nPlotNo;
            e->m_nElement = pt.nElement;
            e->m_nProperty = pt.nProperty;
            e->m_fPlotX = pt.fPlotX;
            e->m_fPlotY = pt.fPlotY;
            // The limits themselves count as inside. A NaN coordinate fails every comparison, so
            // such a point is outside.
            e->m_bInside = (pt.fPlotX >= run.fLeft) & (pt.fPlotX <= run.fRight) & (pt.fPlotY >= run.fLow) &
                           (pt.fPlotY <= run.fHigh);
            if (!e->m_bInside)
                continue;
            e->m_nPointX = pt.nPointX;
            e->m_nPointY = pt.nPointY;
            const int32_t tol = run.nTolerance;
            // A point at (100, 50) with tolerance 3 gets the rectangle 97, 47, 103, 53.
            e->m_rcHit = {pt.nPointX - tol, pt.nPointY - tol, pt.nPointX + tol, pt.nPointY + tol};
            // Only the source pointer is stored here. The source must therefore outlive the
            // record's pending state, which is what the shared pointers in m_TextSources are for.
            if (run.bTextsAllowed)
                e->SetPendingTexts(run.pSource);
        }
    }
    DropPoints();
    for (; i < end; ++i)
        ::new (static_cast<void*>(p + i)) CBrowserInfo;
    // The block must know how many records exist, as its destructor ends just that many.
    b.SetMade(i - base);
    m_nUnmadeFrom = i < m_Slots.size() ? i : kNoReset;
}

// Prepares the list for a run that starts at slot first. Slots below unmade have records to write
// into; from unmade on, the run writes to points, one entry per slot. When points is null, unmade
// equals the slot count and all records exist. RunWritten must follow to book what was written.
CBrowserList::CSlot* CBrowserList::RunSlots(size_t first, const SRun& run, size_t& unmade, SRunPoint*& points)
{
    const size_t n = m_Slots.size();
    points = nullptr;
    if (m_nUnmadeFrom < n) {
        // The points left so far stay only when this run goes on from the last of them.
        const size_t pointsEnd = m_nUnmadeFrom + m_nPoints;
        // Say 50 points wait from slot 0. A run starting at 50 goes on after them. One starting at
        // 60 first has records 0 to 49 made from the points and 50 to 59 by default.
        if (m_nPoints > 0 ? (first != pointsEnd || m_nResetFrom < pointsEnd) : m_nUnmadeFrom < first)
            MakeRange(std::min(first, n));
    }
    // Resets still owed below this run are done now. This has to come after MakeRange, since
    // ResetRange writes into records that must already exist.
    if (m_nResetFrom < first) {
        ResetRange(m_nResetFrom, std::min(first, n));
        m_nResetFrom = first;
    }
    unmade = n;
    if (m_nUnmadeFrom >= n)
        return m_Slots.data();
    if (!m_pPoints) {
        // Room for every slot still unmade, so later runs that go on from these points need no
        // further allocation.
        m_pPoints.reset(new (std::nothrow) SRunPoint[n - m_nUnmadeFrom]);
        if (!m_pPoints) { // the records made now instead
            MakeRange(n);
            return m_Slots.data();
        }
    }
    // Copies the run's settings with the index of its first point, because MakeRange needs them
    // after the run is over.
    m_Runs.push_back({m_nPoints, run});
    unmade = m_nUnmadeFrom + m_nPoints;
    points = m_pPoints.get() + m_nPoints;
    return m_Slots.data();
}

// Books a run that wrote the slots up to, not including, end. Those slots need no reset any more,
// and max keeps an earlier end from moving that mark back.
void CBrowserList::RunWritten(size_t end)
{
    m_nResetFrom = std::max(m_nResetFrom, end);
    if (m_Runs.empty() || m_nUnmadeFrom >= m_Slots.size())
        return;
    const size_t pointsEnd = m_nUnmadeFrom + m_nPoints;
    // With unmade slots from 10 and end at 40, there are now 30 points. A run that ended within
    // made records leaves the count alone.
    if (end > pointsEnd)
        m_nPoints = std::min(end, m_Slots.size()) - m_nUnmadeFrom;
    if (m_Runs.back().nFirst == m_nPoints) // the run left none
        m_Runs.pop_back();
}

void CBrowserList::Append(size_t n)
{
    if (n == 0)
        return;
    // Outstanding work has to be finished first, because MakeRange looks only at the last block
    // and a new one is about to take that place.
    Settle();
    // Both reservations and the block's allocation come before the first slot is added. If one of
    // them throws, the number of slots is unchanged, which CreateBrowserList relies on.
    m_Slots.reserve(m_Slots.size() + n);
    m_Blocks.reserve(m_Blocks.size() + 1);
    m_Blocks.emplace_back(n);
    CBrowserInfo* p = m_Blocks.back().get();
    const size_t first = m_Slots.size();
    for (size_t i = 0; i < n; ++i)
        m_Slots.emplace_back(p + i);
    // The new slots already point at their memory, but no record is constructed there yet. This
    // mark is what says so.
    m_nUnmadeFrom = first;
}

void CBrowserList::KeepTextSourceSlow(const std::shared_ptr<SBrowserTextSource>& p)
{
    const auto it = std::find(m_TextSources.begin(), m_TextSources.end(), p);
    if (it == m_TextSources.end())
        m_TextSources.push_back(p);
    else // the one asked for last goes to the back, where the next question looks first
        std::rotate(it, it + 1, m_TextSources.end());
}

void CBrowserList::push_back(std::unique_ptr<CBrowserInfo> p)
{
    Settle();
    m_Owned.push_back(std::move(p));
    // If the slot can't be added, the record is taken out again, so m_Owned holds no record that
    // lacks a slot.
    try {
        m_Slots.emplace_back(m_Owned.back().get());
    } catch (...) {
        m_Owned.pop_back();
        throw;
    }
}

// Adds n slots to those already there. A failure is reported and not thrown. If the reservation
// fails the list keeps its size; if only the records fail it still grows by n, so users of the
// list must expect empty slots.
void CSubView::CreateBrowserList(int64_t n)
{
    if (n <= 0)
        return;
    auto& list = m_State.m_BrowserList;
    try {
        list.reserve(list.size() + static_cast<size_t>(n));
    } catch (const std::exception& e) {
        ReportCaughtException("Could not create Browser List", e);
        return;
    }
    try {
        list.Append(static_cast<size_t>(n));
    } catch (const std::exception& e) {
        ReportCaughtException("Could not create Browser List", e);
        // The new slots stay empty (their room is reserved).
        for (int64_t i = 0; i < n; ++i)
            list.emplace_back();
    }
}

// The source must be another pane, as this list is cleared before the source is read. Either list
// may be shorter or have empty slots after a failed creation, hence both tests.
void CSubView::CopyBrowserList(const CSubView& src)
{
    m_State.m_BrowserList.clear();
    CreateBrowserList(src.m_State.GetNoOfBrowserRecords());
    for (size_t i = 0; i < m_State.m_BrowserList.size() && i < src.m_State.m_BrowserList.size(); ++i)
        if (m_State.m_BrowserList[i] && src.m_State.m_BrowserList[i])
            *m_State.m_BrowserList[i] = *src.m_State.m_BrowserList[i];
}

// The number returned is the pick tolerance, not a count of entries.
int32_t CSubView::ResetBrowserEntries()
{
    m_State.m_BrowserList.ResetAll();
    return m_State.m_nPickTolerance;
}

bool CSubView::HasPendingRange() const
{
    // An empty frame counts as no range, even with the flag set.
    return m_State.m_bRangePending && !m_State.m_rcZoomFrame.IsEmpty();
}

// Returns the index of the record hit, or -1. With markers the nearest point wins and x and y move
// to its position. Without them the first rectangle containing the position wins and x and y stay.
int32_t CSubView::FindBrowserInfo(int32_t& x, int32_t& y) const
{
    const int32_t px = x, py = y;
    // Compared with squared distances, so a point must be nearer than about 173 device units.
    int64_t best = 30000;
    int32_t answer = -1;
    const int32_t tol = m_State.m_nPickTolerance;
    const auto& list = m_State.m_BrowserList;
    for (size_t i = 0; i < list.size(); ++i) {
        const CBrowserInfo* r = list[i].Raw();
        if (!r || r->m_bHidden || !r->m_bInside)
            continue;
        if (m_State.m_bHasMarkers) {
            const SDevRect big{r->m_rcHit.left - tol, r->m_rcHit.top - tol, r->m_rcHit.right + tol,
                               r->m_rcHit.bottom + tol};
            if (!RectContains(big, px, py))
                continue;
            // Widened before subtracting, so that far-apart coordinates don't overflow.
            const int64_t dx = int64_t{px} - r->m_nPointX, dy = int64_t{py} - r->m_nPointY;
            const int64_t d = dx * dx + dy * dy;
            // At equal distance the earlier record stays.
            if (d < best) {
                best = d;
                answer = static_cast<int32_t>(i);
                x = r->m_nPointX;
                y = r->m_nPointY;
            }
        } else if (RectContains(r->m_rcHit, px, py)) {
            return static_cast<int32_t>(i);
        }
    }
    return answer;
}

CBrowserInfo* CSubView::GetBrowserInfoAt(int32_t x, int32_t y) const
{
    if (m_pPlotLayout &&
        (m_pPlotLayout->m_nLayout == PL_MAT_BARS || m_pPlotLayout->m_nLayout == PL_MAT_LANDSCAPE))
        return nullptr;
    // The search may move the position, so it works on copies. A miss hands -1 on to BrowserAt.
    int32_t cx = x, cy = y;
    const int32_t k = FindBrowserInfo(cx, cy);
    return m_State.BrowserAt(k);
}

bool CSubView::GetObjectInfo(int32_t& x, int32_t& y, std::vector<std::string>* pList)
{
    if (!VCHECK_EXPR(m_pPlotLayout != nullptr, "m_pPlotLayout != NULL", "CSubView::GetObjectInfo"))
        return false;
    if (m_pPlotLayout->m_nLayout == PL_MAT_BARS || m_pPlotLayout->m_nLayout == PL_MAT_LANDSCAPE)
        return false;
    int32_t cx = x, cy = y;
    const int32_t k = FindBrowserInfo(cx, cy);
    const CBrowserInfo* r = m_State.BrowserAt(k);
    if (!r)
        return false;
    m_pPlotLayout->GetObjectInfo(r, pList);
    // The caller's position changes only on success and only with markers; every false return
    // leaves it alone.
    if (m_State.m_bHasMarkers) {
        x = cx;
        y = cy;
    }
    return true;
}

// Keeps one set of values: a second call before RestoreSizeStuff overwrites the first. On false,
// m_bSizeSaved is off and a later restore does nothing.
bool CSubView::SaveSizeStuff()
{
    if (!m_State.m_bGraphic) {
        m_bSizeSaved = false;
        return false;
    }
    const auto& list = m_State.m_BrowserList;
    const size_t n = list.size();
    try {
        // One entry per slot, empty ones included, so that the indexes match those of the list.
        m_SavedPoints.assign(n, {0, 0});
        m_SavedRects.assign(n, SDevRect{});
        m_SavedInside.assign(n, false);
    } catch (const std::exception& e) {
        ReportCaughtException("Internal error (CSubView::SaveSizeStuff)", e);
        m_bSizeSaved = false;
        return false;
    }
    for (size_t i = 0; i < n; ++i)
        if (const CBrowserInfo* r = list[i].Raw()) {
            m_SavedPoints[i] = {r->m_nPointX, r->m_nPointY};
            m_SavedRects[i] = r->m_rcHit;
            m_SavedInside[i] = r->m_bInside;
        }
    m_rcSavedFrame = m_State.m_rcFrame;
    m_SavedDataFrame = m_State.m_DataFrame;
    m_nSavedFontSize = m_State.m_nFontSize;
    m_bSizeSaved = true;
    return true;
}

void CSubView::RestoreSizeStuff()
{
    if (!m_bSizeSaved)
        return;
    auto& list = m_State.m_BrowserList;
    // The list may have changed length since the save, so only indexes present in both are
    // restored.
    const size_t m = std::min(m_SavedPoints.size(), list.size());
    for (size_t i = 0; i < m; ++i)
        if (CBrowserInfo* r = list[i].Raw()) {
            r->m_nPointX = m_SavedPoints[i][0];
            r->m_nPointY = m_SavedPoints[i][1];
            r->m_rcHit = m_SavedRects[i];
            r->m_bInside = m_SavedInside[i];
        }
    m_SavedPoints.clear();
    m_SavedRects.clear();
    m_SavedInside.clear();
    m_State.m_rcFrame = m_rcSavedFrame;
    m_State.m_DataFrame = m_SavedDataFrame;
    m_State.m_nFontSize = m_nSavedFontSize;
    // Called once frame, data frame and font size are back, so whatever it reads of them is the
    // pane's own again.
    SetConvertionFactors();
    m_bSizeSaved = false;
}

void CSubView::GetZRange(float xFrom, float xTo, float yFrom, float yTo, float& zMin, float& zMax) const
{
    VCHECK_EXPR(m_nCurPlotType == PT_MAT, "m_nCurPlotType == PT_MAT", "CSubView::GetZRange 1");
    // The cast decides, not the plot type checked above. A null plot or one of another class gives
    // null, and the current z limits are returned instead.
    const auto* p = dynamic_cast<const CMatPlot*>(m_pCurPlot);
    if (!VCHECK_EXPR(p != nullptr, "m_pCurPlot != NULL", "CSubView::GetZRange 2")) {
        zMin = m_State.m_fCurMin[2];
        zMax = m_State.m_fCurMax[2];
        return;
    }
    p->GetZRange(xFrom, xTo, yFrom, yTo, &zMin, &zMax);
}

// Indexes 0, 1 and 2 are x, y and z. These are the data limits, which SetCurRange leaves
// untouched.
void CSubView::GetDataRange(float& xMin, float& xMax, float& yMin, float& yMax, float& zMin,
                            float& zMax) const
{
    const CSubViewState& s = m_State;
    xMin = s.m_fDataMin[0];
    xMax = s.m_fDataMax[0];
    yMin = s.m_fDataMin[1];
    yMax = s.m_fDataMax[1];
    zMin = s.m_fDataMin[2];
    zMax = s.m_fDataMax[2];
}

void CSubView::GetCurRange(float& xMin, float& xMax, float& yMin, float& yMax, float& zMin, float& zMax) const
{
    const CSubViewState& s = m_State;
    xMin = s.m_fCurMin[0];
    xMax = s.m_fCurMax[0];
    yMin = s.m_fCurMin[1];
    yMax = s.m_fCurMax[1];
    zMin = s.m_fCurMin[2];
    zMax = s.m_fCurMax[2];
}

void CSubView::SetCurRange(float xMin, float xMax, float yMin, float yMax, float zMin, float zMax)
{
    CSubViewState& s = m_State;
    s.m_fCurMin = {xMin, yMin, zMin};
    s.m_fCurMax = {xMax, yMax, zMax};
    // Asked only after the new limits are stored, so that the answer can take them into account.
    // The zoomed flag is set to its opposite.
    s.m_bAutoScaled = IsAutoScaled();
    s.m_bZoomed = !s.m_bAutoScaled;
}
