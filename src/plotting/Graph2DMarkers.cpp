// Markers with their labels and the point-identification entries of the two-dimensional layouts.

#include "plotting/Graph2DLayout.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "datatable/Data.h"
#include "matrix/Matrix.h"
#include "matrix/VarProps.h"
#include "numeric/MathUtils.h"
#include "plotting/DocData.h"
#include "plotting/Plot.h"
#include "plotting/PlotTypes.h"
#include "plotting/PlotVector.h"
#include "plotting/SubViewState.h"
#include "plotting/UserDC.h"
#include "plotting/ViewerContext.h"
#include "results/ResData.h"
#include "store/SubOpt.h"
#include "store/UserDefs.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

// A data file with this type code is exempt from the passive test, in WriteMarker as well as in
// PlotPointRun.
constexpr int32_t kFtc3DPls = 1044;

/// Plot identifiers whose markers dim passified variables.
bool DimsPassified(int32_t pid)
{
    // Both ranges include their ends: 4, 11, 70 and 74 qualify, while 12 and 69 do not.
    return (pid >= 4 && pid <= 11) || (pid >= 70 && pid <= 74) || pid == 82;
}

/// The name of column n (from 1) of a result matrix, or "".
std::string ColumnName(CResData* pRes, int32_t nMatrix, int32_t n)
{
    CMatrix* pMat = pRes ? pRes->FindMatrix(nMatrix) : nullptr;
    // n counts from 1 and the vector from 0, so n equal to the size is still valid and reads the
    // last entry. An entry without an object gives "" as well.
    if (!pMat || n < 1 || static_cast<size_t>(n) > pMat->GetColNames().size())
        return {};
    const auto& p = pMat->GetColNames()[static_cast<size_t>(n - 1)];
    return p ? p->GetName() : std::string();
}

} // namespace

// --- passive colours ---

PlotColor C2DGraphLayout::GetPassiveColor(int32_t nKind)
{
    const CUserDefs* pUser = ViewerCurUserDefs();
    if (!pUser)
        return 0;
    const std::vector<uint32_t> colors = pUser->GetVwColors();
    // The copy below reads exactly NUM_SCHEME_COLORS entries, so a shorter vector has to be turned
    // away first.
    if (colors.size() < static_cast<size_t>(NUM_SCHEME_COLORS))
        return 0;
    std::array<PlotColor, NUM_SCHEME_COLORS> scheme{};
    std::copy_n(colors.begin(), NUM_SCHEME_COLORS, scheme.begin());
    const bool bX = nKind == 1;
    if (CUserDC::SchemesEqual(scheme, CUserDC::GetGreyScheme()))
        return bX ? 0x868686u : 0xC0C0C0u;
    if (CUserDC::SchemesEqual(scheme, CUserDC::GetDarkScheme()) ||
        CUserDC::SchemesEqual(scheme, CUserDC::GetStandardScheme()))
        return bX ? 0x008080u : 0x800080u;
    return 0;
}

// Gives 1 for a passified X variable, 2 for a passified Y variable and 0 for anything else. X is
// searched first, so a name passified on both sides counts as X. The variables are matched by
// their column names, taken from matrix 1 for X and matrix 2 for Y.
int32_t C2DGraphLayout::GetPassiveKind(const std::string& sName) const
{
    CResData* pRes = m_pDocData ? m_pDocData->ResData() : nullptr;
    if (!pRes)
        return 0;
    for (int32_t n = 1; n <= pRes->GetNumXVar(); ++n) {
        const CVarProps* p = pRes->GetXVarProps(n);
        // The weight is tested before the name, so the column name is built only for passified
        // variables.
        if (p && p->GetWeight().GetCode() == WC_PASSIFIED && ColumnName(pRes, 1, n) == sName)
            return 1;
    }
    for (int32_t n = 1; n <= pRes->GetNumYVar(); ++n) {
        const CVarProps* p = pRes->GetYVarProps(n);
        if (p && p->GetWeight().GetCode() == WC_PASSIFIED && ColumnName(pRes, 2, n) == sName)
            return 2;
    }
    return 0;
}

CFloatSize C2DGraphLayout::GetFivePixelSize() const
{
    // The mapping between device and window may reverse a direction and give a negative size;
    // callers get plain lengths.
    const CFloatSize s = m_pDC->DeviceToWindow(5, 5);
    return CFloatSize(std::fabs(s.cx), std::fabs(s.cy));
}

// --- markers ---

void C2DGraphLayout::WriteMarkerLabel(const std::string& sLabel, float x, float y, PlotColor passive,
                                      bool bPassive)
{
    // Only y is converted to device units. The label's x stays in window units, the form the other
    // overload takes.
    WriteMarkerLabel(std::string_view(sLabel), x, m_pDC->WindowToDevice(CFloatPoint(x, y)).y, passive,
                     bPassive);
}

void C2DGraphLayout::WriteMarkerLabel(std::string_view sLabel, float x, int32_t nDevY, PlotColor passive,
                                      bool bPassive)
{
    // The old text colour is read before the change and put back afterwards, so that a passive
    // label does not colour the labels that follow it.
    const PlotColor old = m_pDC->GetTextColor();
    if (bPassive)
        m_pDC->SetTextColor(passive);
    WriteLabelBesideAt(sLabel, x, nDevY);
    if (bPassive)
        m_pDC->SetTextColor(old);
}

void C2DGraphLayout::WriteMarker(const CPlot* pPlot, int32_t nIdx, float x, float y, int32_t nSymbol)
{
    WriteMarker(pPlot, nIdx, x, y, nSymbol, m_pDC->WindowToDevice(CFloatPoint(x, y)));
}

// Draws the marker of one point at the device position d, then its label, unless the options ask
// for a symbol alone. Callers that have already converted the point pass d and save a second
// conversion; x and y must describe the same point in window units.
void C2DGraphLayout::WriteMarker(const CPlot* pPlot, int32_t nIdx, float x, float y, int32_t nSymbol,
                                 const SDevPoint& d)
{
    if (!pPlot)
        return;
    VCHECK_EXPR(!m_pSubOpt || m_pSubOpt->Get_nNameSource() == AX_X, "m_pSubOpt->Get_nNameSource() == AX_X",
                "C2DGraphLayout::WriteMarker 1");
    int32_t nPassive = 0;
    CData* pData = m_pDocData ? m_pDocData->FileData() : nullptr;
    const int32_t pid = m_pSV ? m_pSV->GetPlotID() : 0;
    // The kind is looked up by the point's name, so this costs a search through the variables for
    // each marker. PlotPointRun therefore refuses the plots for which this condition holds.
    if (pData && pData->GetFileTypeCode() != kFtc3DPls && DimsPassified(pid))
        nPassive = GetPassiveKind(pPlot->CellNameRef(0, nIdx, 0, m_sNameBuf));
    const PlotColor passive = nPassive != 0 ? GetPassiveColor(nPassive) : 0;
    auto symbol = [&](int32_t nSym) {
        if (nPassive != 0)
            m_pDC->DrawSymbolAt(d, nSym, passive);
        else
            m_pDC->DrawSymbolAt(d, nSym);
    };

    // Sample group symbols take precedence over the marker layout: the point is finished here and
    // gets no label from this method.
    if (m_bSepWithSymb && PlotHasSampleGroups(pPlot)) {
        WriteSymbolSG(pPlot, nIdx, x, y, nSymbol);
        return;
    }
    std::string& sLabel = m_sLabelBuf;
    if (m_bSepWithColor && m_pSubOpt && m_pSubOpt->Get_nSGMarkerLayout() == ML_VALUE_OF_VAR) {
        m_pDC->DrawSymbolAt(d, nSymbol);
        MaskMarkerNameInto((m_pSV && m_pSV->HasMarkerNames()) ? m_pSV->GetMarkerName(nIdx - 1)
                                                              : pPlot->CellNameRef(0, nIdx, 0, m_sNameBuf),
                           sLabel);
    } else {
        const int32_t nLayout = m_pSubOpt ? m_pSubOpt->Get_nMarkerLayout() : 1;
        if (nLayout == 3) {
            // Layout 3 draws a symbol without a label. Its number then follows the layout's
            // colour, except in PL_CND and effect plots, which keep the symbol passed in.
            // PlotPointRun repeats this choice and has to stay in step with it.
            if (m_nLayout != PL_CND && !IsEffectPlot())
                nSymbol = SYM_FROM_COL(m_nColor);
            symbol(nSymbol);
            return;
        }
        switch (nLayout) {
        case 1:
            MaskMarkerNameInto(pPlot->CellNameRef(0, nIdx, 0, m_sNameBuf), sLabel);
            break;
        case 2:
            sLabel = pPlot->GetCellNumSet(0, nIdx, 0);
            break;
        case 4:
            sLabel = pPlot->GetCellLevelName(0, nIdx, 0);
            break;
        case 5:
            sLabel = pPlot->GetCellNumRaw(0, nIdx, 0);
            break;
        default:
            VCHECK_EXPR(false, "FALSE", "C2DGraphLayout::WriteMarker 3");
            // The buffer is a member shared by successive points, so without clearing it an
            // unknown layout would show the label of an earlier point.
            sLabel.clear();
            break;
        }
        symbol(nSymbol);
    }
    WriteMarkerLabel(std::string_view(sLabel), x, d.y, passive, nPassive != 0);
}

// --- a run of points ---

bool C2DGraphLayout::PlotPointRun(const CPlot* pPlot, int32_t k, int32_t first, int32_t last, int32_t nSymbol,
                                  int32_t& nDrawn)
{
    nDrawn = 0;
    CSubViewState* st = State();
    // Names and point kinds straight from the vectors' element records.
    const auto* pTwo = dynamic_cast<const CTwoVectorPlot*>(pPlot);
    // PT_1V is left out because GetBrowserInfoObject works out the record from plot and element
    // there, while this loop simply counts records upwards. Separation by colour or by symbol
    // needs a choice for each point, which a run with one symbol does not make.
    if (!pTwo || !st || !m_pDC || !m_bLabelRun || first > last || m_nPlotType == PT_1V || m_nBrIdx < 0 ||
        CUserDC::GetOutDevice() != ODEV_SCREEN || m_bSepWithColor ||
        (m_bSepWithSymb && PlotHasSampleGroups(pPlot)))
        return false;
    if (m_pSubOpt && m_pSubOpt->Get_nNameSource() != AX_X)
        return false;
    CData* pData = m_pDocData ? m_pDocData->FileData() : nullptr;
    if (pData && pData->GetFileTypeCode() != kFtc3DPls && DimsPassified(m_pSV ? m_pSV->GetPlotID() : 0))
        return false;
    const int32_t nLayout = m_pSubOpt ? m_pSubOpt->Get_nMarkerLayout() : 1;
    // Layouts 2, 4 and 5 get their label from a call on the plot for each cell; the loop has just
    // the names of the element records.
    if (nLayout != 1 && nLayout != 3)
        return false;
    const bool bLabels = nLayout == 1;
    if (!bLabels && m_nLayout != PL_CND && !IsEffectPlot())
        nSymbol = SYM_FROM_COL(m_nColor);

    const CPlotVector* pX = pPlot->m_pVector1;
    const CPlotVector* pY = pPlot->m_pVector2;
    // Both pointers start at element first, so xs[0] belongs to element first and not to element
    // 1.
    const float* xs = pX ? pX->ValuesOfRun(first, last) : nullptr;
    const float* ys = pY ? pY->ValuesOfRun(first, last) : nullptr;
    if (!xs || !ys)
        return false;
    const CPlotVector::SVecProp* pNames = nullptr;
    // pNames may stay null although the call succeeds; the loop then writes empty labels.
    if (bLabels && !pX->PropsOfRun(first, last, D_ROW, pNames))
        return false;
    // The point kind: from the first vector with result samples (CPlot::GetVectorProperty).
    const CPlotVector::SVecProp* pKinds = nullptr;
    {
        const CPlotVector* v[3] = {pPlot->m_pVector1, pPlot->m_pVector2, pPlot->m_pVector3};
        const int32_t nv = NoOfVectors(pPlot->m_nPlotType);
        for (int32_t i = 0; i < nv && i < 3; ++i)
            if (v[i] && v[i]->HasPropCalVal()) {
                // Only the first vector with result samples counts. If it cannot deliver its
                // records the whole run is refused; if no vector has samples, pKinds stays null
                // and each point kind is 0.
                if (!v[i]->PropsOfRun(first, last, D_ROW, pKinds))
                    return false;
                break;
            }
    }
    CUserDC::CPointRun run(*m_pDC, nSymbol);
    if (!run.Usable())
        return false;

    // The marker name mask of MaskMarkerNameInto; null: the whole name.
    const CNameDisplay* pMask = nullptr;
    if (m_pSubOpt) {
        const int32_t nOpt = m_pSubOpt->Get_nSGMarkerOpt();
        pMask = nOpt == 3   ? &m_pSubOpt->Get_SGName2()
                : nOpt == 5 ? &m_pSubOpt->Get_SGName3()
                            : &m_pSubOpt->Get_MarkerName();
    }
    // With every position switched on, the label can be a view of the name's first 15 characters,
    // and the copy character by character is saved.
    const bool bWholeMask =
        pMask && std::all_of(pMask->bPos.begin(), pMask->bPos.end(), [](bool b) { return b; });
    std::string& sLabel = m_sLabelBuf;
    // A named empty string, so that the reference taken in the loop, and the view made from it,
    // refer to something that outlives the point.
    static const std::string kNoName;

    const bool bTextsAllowed = !IsBrowserDisabled(st->GetNoOfBrowserRecords());
    const SBrowserTextSource* pSource = nullptr;
    const int32_t tol = m_nBrTolerance;
    const float fRight = m_fLabelRight;
    const float fOffset = m_fLabelOffset;
    // Local copies: the records written in the loop cannot be taken for them.
    const CUserDC::CPointRun::SMarkers mk = run.Markers();
    CUserDC::CPointRun::SLabels lb{};
    // The records of the run: nothing in it adds or removes any, and it writes every field of the
    // drawing's reset in each record it reaches; for those not made yet (from nUnmade on) a point
    // the record is made from when reached.
    CBrowserList& list = st->m_BrowserList;
    size_t nUnmade = 0;
    CBrowserList::SRunPoint* points = nullptr;
    const CBrowserList::CSlot* slots = list.RunSlots(
        static_cast<size_t>(m_nBrIdx),
        {k + 1, tol, mk.fLeft, mk.fRight, mk.fLow, mk.fHigh, bTextsAllowed, nullptr}, nUnmade, points);
    // Records below this index exist and are reached through slots; from it on, points is filled,
    // counted from 0 again. With nUnmade 40, record 39 is slots[39] and record 40 is points[0].
    const int64_t nFirstUnmade = static_cast<int64_t>(nUnmade);
    const int64_t nSlots = static_cast<int64_t>(list.size());
    bool bRunSource = false;
    // The next record and the count drawn, in locals while the run lasts.
    struct SCounters {
        // The destructor writes the counts back however the loop is left. Until then m_nBrIdx and
        // nDrawn hold their old values, so code inside the loop must use br and drawn.
        CBrowserList& list;
        int32_t& nBrIdx;
        int32_t& nDrawn;
        int64_t br;
        int32_t drawn = 0;
        ~SCounters()
        {
            list.RunWritten(static_cast<size_t>(br));
            nBrIdx = static_cast<int32_t>(br);
            nDrawn = drawn;
        }
    } counters{list, m_nBrIdx, nDrawn, m_nBrIdx};
    bool bFont = false;
    const SMissingFloats miss = MissingFloats();

    // The device places of a block of points first, in a loop of their own whose conversions
    // overlap; then the records, markers and labels point by point.
    constexpr int32_t kBlock = 256;
    std::array<int32_t, kBlock> devX, devY, labelX;
    for (int32_t j0 = first; j0 <= last; j0 += kBlock) {
        // The last block may be shorter: 600 points give blocks of 256, 256 and 88. The
        // subtraction is done in 64 bits so that it cannot overflow for extreme element numbers.
        const int32_t nBlock = static_cast<int32_t>(std::min<int64_t>(kBlock, int64_t{last} - j0 + 1));
        const size_t i0 = static_cast<size_t>(j0 - first);
        // labelX is left unfilled without labels; the loop then moves on to the next point before
        // it would read it.
        mk.ToDeviceBlock(xs + i0, ys + i0, static_cast<size_t>(nBlock), fOffset, devX.data(), devY.data(),
                         bLabels ? labelX.data() : nullptr);
        for (int32_t b = 0; b < nBlock; ++b) {
            // j is the element number and i the place within the run. With first 11, element 14
            // has i 3.
            const int32_t j = j0 + b;
            const size_t i = i0 + static_cast<size_t>(b);
            const float x = xs[i], y = ys[i];
            // A point with a missing coordinate uses up no record and is not counted.
            // UpdateBrInfoPoint does the same, so both ways of drawing give a point the same
            // record.
            if (miss(x) || miss(y))
                continue;
            const SDevPoint d{devX[static_cast<size_t>(b)], devY[static_cast<size_t>(b)]};
            // The record (UpdateBrInfoPoint).
            if (counters.br >= nFirstUnmade && counters.br < nSlots) {
                // The text source is handed to the list once, at the first point inside the window
                // whose record is not made yet. pSource is shared with the other branch, so the
                // plot's source is kept at most once in a run.
                if (!bRunSource && bTextsAllowed && mk.InWindow(x, y)) {
                    if (!pSource)
                        pSource = st->m_BrowserList.KeepTextSource(pPlot->TextSource());
                    list.SetRunSource(pSource);
                    bRunSource = true;
                }
                points[counters.br - nFirstUnmade] = {j, pKinds ? pKinds[i].nPointType : 0, x, y, d.x, d.y};
                ++counters.br;
            } else if (CBrowserInfo* e = counters.br < nSlots ? slots[counters.br].Raw() : nullptr) {
                ++counters.br;
                const bool bInside = mk.InWindow(x, y);
                const bool bTexts = bInside && bTextsAllowed;
                if (!bTexts)
                    e->SettleTexts();
                e->m_nPlotNo = k + 1;
                e->m_bHidden = false;
                e->m_nElement = j;
                e->m_nProperty = pKinds ? pKinds[i].nPointType : 0;
                e->m_fPlotX = x;
                e->m_fPlotY = y;
                e->m_bInside = bInside;
                if (bInside) {
                    e->m_nPointX = d.x;
                    e->m_nPointY = d.y;
                    e->m_rcHit = {d.x - tol, d.y - tol, d.x + tol, d.y + tol};
                    if (bTexts) {
                        if (!pSource)
                            pSource = st->m_BrowserList.KeepTextSource(pPlot->TextSource());
                        e->SetPendingTexts(pSource);
                    }
                }
            }
            ++counters.drawn;
            // The marker and its label (WriteMarker).
            mk.Symbol(d);
            if (!bLabels)
                continue;
            const std::string& sName = pNames ? pNames[i].sName : kNoName;
            std::string_view label;
            if (!pMask) {
                label = sName;
            } else if (bWholeMask) {
                // A start of 0 is valid for any length, so a name shorter than 15 characters is
                // simply taken whole.
                label = std::string_view(sName).substr(0, 15);
            } else {
                sLabel.clear();
                // At most 15 characters are looked at, so bPos must have that many entries. A mask
                // with only its first three positions on turns "ABCDE" into "ABC".
                const size_t n = std::min<size_t>(sName.size(), 15);
                for (size_t c = 0; c < n; ++c)
                    if (pMask->bPos[c])
                        sLabel += sName[c];
                label = sLabel;
            }
            // WriteLabelBesideAt; the text font's sizes stay what its first selection gave.
            if (!bFont) {
                run.TextFont(m_fCharWidth, m_fCharHeight, 1);
                lb = run.Labels();
                bFont = true;
            }
            int32_t cx = 0, cy = 0;
            run.Extent(label, cx, cy);
            const float fWidth = LabelRunWidth(cx);
            // The label moves to the left of the marker when it would pass the right limit. With
            // offset 1, width 8 and limit 100, a point at 90 just fits, as 100 is not above 100,
            // while one at 91 is turned round and its label placed from 90.
            const bool bRight = x + 2.0f * fOffset + fWidth > fRight;
            run.Label(lb, SDevPoint{bRight ? mk.ToDeviceX(x - fOffset) : labelX[static_cast<size_t>(b)], d.y},
                      label, cx, cy, bRight);
        }
    }
    ++m_nPointRunsDrawn;
    return true;
}

// --- point identification ---

CBrowserInfo* C2DGraphLayout::GetBrowserInfoObject(int32_t nPlot, int32_t nIdx)
{
    CSubViewState* st = State();
    if (!st)
        return nullptr;
    if (m_nPlotType == PT_1V) {
        // Line plots: the entries lie plot after plot, one per element.
        int64_t base = 0;
        const CPlot* pPlot = nullptr;
        int32_t k = 0;
        if (m_pPlotList)
            for (const CPlot* p : *m_pPlotList) {
                if (k == nPlot) {
                    pPlot = p;
                    break;
                }
                // A null plot still counts as a position in the list but adds no entries.
                if (p)
                    base += std::max(p->m_nElements, 0);
                ++k;
            }
        if (!VCHECK_EXPR(pPlot != nullptr, "Pos != NULL", "C2DGraphLayout::GetBrowserInfoObject 2"))
            return nullptr;
        // With earlier plots of 10 and 20 elements, base is 30; element 5 of a plot whose first
        // index is 1 then has record 34, and m_nBrIdx becomes 35.
        const int64_t idx = base + nIdx - nint(pPlot->m_fFirstSetIdx);
        if (!VCHECK_EXPR(idx >= 0, "m_nBrIdx >= 0", "C2DGraphLayout::GetBrowserInfoObject 3") ||
            !VCHECK_EXPR(idx < st->GetNoOfBrowserRecords(), "m_nBrIdx < m_pBrInfo->GetSize()",
                         "C2DGraphLayout::GetBrowserInfoObject 4"))
            return nullptr;
        m_nBrIdx = static_cast<int32_t>(idx) + 1;
        return st->RecordAt(idx);
    }
    if (!VCHECK_EXPR(m_nBrIdx >= 0, "m_nBrIdx >= 0", "C2DGraphLayout::GetBrowserInfoObject 1"))
        return nullptr;
    CBrowserInfo* p = st->RecordAt(m_nBrIdx);
    if (p)
        ++m_nBrIdx;
    return p;
}

void C2DGraphLayout::UpdateBrInfoPoint(const CPlot* pPlot, int32_t nPlot, int32_t nIdx, float x, float y)
{
    // Tested before the conversion, so that a missing value is not turned into a device position.
    if (!pPlot || IsMiss(x) || IsMiss(y))
        return;
    UpdateBrInfoPoint(pPlot, nPlot, nIdx, x, y, m_pDC->WindowToDevice(CFloatPoint(x, y)));
}

// Writes the same fields as the loop in PlotPointRun; a change to one has to be made in the other
// too.
void C2DGraphLayout::UpdateBrInfoPoint(const CPlot* pPlot, int32_t nPlot, int32_t nIdx, float x, float y,
                                       const SDevPoint& d)
{
    if (!pPlot || IsMiss(x) || IsMiss(y))
        return;
    CSubViewState* st = State();
    // This also covers a missing state: without one the result is null, so st can be used below.
    CBrowserInfo* e = GetBrowserInfoObject(nPlot, nIdx);
    if (!e)
        return;
    const bool bInside = m_pDC->IsInWindow(CFloatPoint(x, y));
    const bool bTexts = bInside && !IsBrowserDisabled(st->GetNoOfBrowserRecords());
    // Pending texts are given just the plot's source, so the element must come from the record.
    // They are settled before the fields below change.
    if (!bTexts)
        e->SettleTexts(); // the record keeps the texts it had
    e->m_nPlotNo = nPlot + 1;
    e->m_bHidden = false;
    e->m_nElement = nIdx;
    e->m_nProperty = pPlot->GetVectorProperty(nIdx);
    e->m_fPlotX = x;
    e->m_fPlotY = y;
    e->m_bInside = bInside;
    // Position and hit rectangle keep their former values from here on; m_bInside says whether
    // they apply.
    if (!bInside)
        return;
    e->m_nPointX = d.x;
    e->m_nPointY = d.y;
    // With a tolerance of 3, a point at (100, 50) is hit from 97 to 103 across and from 47 to 53
    // down.
    e->m_rcHit = {d.x - m_nBrTolerance, d.y - m_nBrTolerance, d.x + m_nBrTolerance, d.y + m_nBrTolerance};
    // Name and label are made when something reads them.
    if (bTexts)
        e->SetPendingTexts(st->m_BrowserList.KeepTextSource(pPlot->TextSource()));
}

// The counterpart of UpdateBrInfoPoint for shapes with an area. The rectangle itself is the hit
// area, so no tolerance is added, and name and label are made at once instead of on demand.
void C2DGraphLayout::UpdateBrInfoRect(const CPlot* pPlot, int32_t nPlot, int32_t nIdx,
                                      const CFloatRect* pRect, const SDevRect* pAdjust)
{
    if (!pPlot)
        return;
    CBrowserInfo* e = GetBrowserInfoObject(nPlot, nIdx);
    if (!e)
        return;
    e->SettleTexts();
    e->m_nPlotNo = nPlot + 1;
    e->m_bHidden = false;
    e->m_nElement = nIdx;
    e->m_nProperty = pPlot->GetVectorProperty(nIdx);
    const CFloatRect r = pRect ? *pRect : CFloatRect(0.0f, 0.0f, 0.0f, 0.0f);
    const SDevRect adj = pAdjust ? *pAdjust : SDevRect{};
    SDevRect hit{};
    e->m_bInside = m_pDC->GetDeviceRect(hit, r, adj.left, adj.top, adj.right, adj.bottom);
    if (!e->m_bInside)
        return;
    e->m_rcHit = hit;
    // The record's point is the middle of the rectangle in whole pixels: sides at 10 and 21 give
    // 15.
    e->m_nPointX = (hit.left + hit.right) / 2;
    e->m_nPointY = (hit.top + hit.bottom) / 2;
    if (!IsBrowserDisabled(State()->GetNoOfBrowserRecords())) {
        // The name has to be set first, because the label is built from it.
        e->m_sName = pPlot->GetCellName(0, nIdx, m_nLayout == PL_BOX ? 1 : 0);
        CBrowserInfo::IndexLabel(e->m_sLabel.Buffer(), nIdx, e->m_sName.str());
    }
}

// Uses one record for each call that finds one, even for a cell that ends up hidden. The records
// thus stay in step with the cells as long as the cells are visited in the same order.
void C2DGraphLayout::UpdateBrInfoCell(const CPlot* pPlot, const CFloatRect* pRect, int32_t nRow, int32_t nCol)
{
    CSubViewState* st = State();
    if (!VCHECK_EXPR(m_nBrIdx >= 0, "m_nBrIdx >= 0", "C2DGraphLayout::UpdateBrInfoCell 1") || !st)
        return;
    VCHECK_EXPR(m_nLayout == PL_MAT_MAP || m_nLayout == PL_MAT_CONTOUR, "FALSE",
                "C2DGraphLayout::UpdateBrInfoCell 2");
    CBrowserInfo* e = st->BrowserAt(m_nBrIdx);
    if (!e)
        return;
    ++m_nBrIdx;
    e->m_nPlotNo = 1;
    const auto* pMat = dynamic_cast<const CMatPlot*>(pPlot);
    if (!pMat || !pRect) {
        e->m_bHidden = true;
        return;
    }
    // Row and column are packed into one element number. This comes before the test for a missing
    // value, so a hidden cell still knows its place.
    e->m_nElement = CBrowserInfo::CellElement(nRow, nCol);
    const float v = pMat->GetMatValue(nRow, nCol);
    if (IsMiss(v)) {
        e->m_bHidden = true;
        return;
    }
    e->m_bHidden = false;
    SDevRect hit{};
    e->m_bInside = m_pDC->GetDeviceRect(hit, *pRect);
    if (!e->m_bInside)
        return;
    e->m_rcHit = hit;
    e->m_nPointX = (hit.left + hit.right) / 2;
    e->m_nPointY = (hit.top + hit.bottom) / 2;
    if (!IsBrowserDisabled(st->GetNoOfBrowserRecords())) {
        const std::string t = FormatPlotValue(v);
        e->m_sName = "( " + pMat->GetCellName(0, nRow, 0) + ", " + pMat->GetCellName(0, nCol, 1) + " ) = ";
        // The name ends in " = ", so the label is the name with the formatted value after it.
        e->m_sLabel = e->m_sName.str() + t;
    }
}
