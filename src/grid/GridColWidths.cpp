// Column widths fitted to the values, levels and names they show.

#include "grid/GridController.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "grid/GridControllerParts.h"
#include "sets/Set.h"

#include <algorithm>

using grid_parts::ForEachMember;

namespace {

// Fits column widths to the text the columns show and stores them in the renderer. CalcColPixWidth
// does the measuring and clamping from its arguments alone; FittedColWidth feeds it one screen
// column, with the name added when defaults or an empty column call for it. AdjustColWidth and
// AdjustColWidths store the result, then refresh the scroll bars and can repaint and mark the
// document modified. Without a renderer holding at least one row and one column they return early.
constexpr int32_t kMaxLevels = 20;

/// Whether every one of the first nRows values is missing.
bool AllMissing(const CVarProps& v, int32_t nRows)
{
    // A null data pointer counts as all missing, and so does a row count of zero or less, because
    // all_of is true over an empty range.
    const float* pf = v.GetColData();
    return !pf || std::all_of(pf, pf + std::max(nRows, 0), [](float f) { return IsMiss(f); });
}

} // namespace

int32_t CGridController::CalcColPixWidth(IGridTextMeasurer& m, const CVarProps& v, int32_t nRows,
                                         int32_t nMargin, const std::string* pName, int32_t nMin,
                                         int32_t nMax, int32_t nMixUnit)
{
    const float* pf = v.GetColData();
    int32_t w = 0;
    // Keeps the widest text so far. Hyphens are replaced first, as in CellText, so the measured
    // string is the drawn one.
    auto measure = [&](float f) {
        w = std::max(w, m.TextWidth(WithEnDashes(v.FormatCellValue(f, nMixUnit, false)), EGridFont::Cell));
    };
    if (VCHECK(pf != nullptr || nRows == 0, "pfCellData != NULL")) {
        if (v.GetVarLevelType() == 3) {
            bool any = false;
            float big = 0, small = 0, smallPos = 0, negNearZero = 0;
            bool hasPos = false, hasNeg = false;
            for (int32_t i = 0; i < nRows; ++i) {
                const float f = pf[i];
                if (IsMiss(f))
                    continue;
                // The first present value seeds both extremes; starting from 0 would give an
                // all-positive column a false minimum.
                if (!any) {
                    big = small = f;
                    any = true;
                }
                big = std::max(big, f);
                small = std::min(small, f);
                // The values nearest zero can have longer texts than the extremes. For -3, 0.0001
                // and 120 the extremes are -3 and 120, and 0.0001 is measured only through
                // smallPos.
                if (f > 0 && (!hasPos || f < smallPos)) {
                    smallPos = f;
                    hasPos = true;
                }
                if (f < 0 && (!hasNeg || f > negNearZero)) {
                    negNearZero = f;
                    hasNeg = true;
                }
            }
            if (!any) {
                w = std::max(w, m.TextWidth("m", EGridFont::Cell));
            } else {
                measure(big);
                measure(small);
                if (v.GetFormatType() == 3) {
                    if (hasPos)
                        measure(smallPos);
                    if (hasNeg)
                        measure(negNearZero);
                }
            }
        } else {
            // Marks each level that occurs, so a level is measured once however many rows hold it.
            bool used[kMaxLevels] = {};
            for (int32_t i = 0; i < nRows; ++i) {
                const float f = pf[i];
                if (IsMiss(f))
                    continue;
                const int64_t idx = int64_t(std::llround(f));
                // An index outside 0 to 19 is reported and skipped, which keeps the write below
                // inside the array.
                if (!VCHECK(idx >= 0, "nLevelIdx >= 0") ||
                    !VCHECK(idx < kMaxLevels, "nLevelIdx < MAX_LEVELS_NL"))
                    continue;
                used[idx] = true;
            }
            for (int32_t i = 0; i < kMaxLevels; ++i)
                if (used[i] && i < v.GetNumLevels())
                    measure(float(i));
        }
    }
    if (pName)
        w = std::max(w, m.TextWidth(*pName, EGridFont::Name));
    // The sum is 64-bit so a large margin cannot overflow it. With margin 15 and limits 30 and
    // 300, a text of 10 gives 25 and is raised to 30, while one of 400 gives 415 and is cut to
    // 300.
    int64_t r = int64_t(w) + nMargin;
    r = std::max<int64_t>(r, nMin);
    r = std::min<int64_t>(r, nMax);
    return int32_t(r);
}

bool CGridController::FittedColWidth(int32_t nScreenCol, const SEditorDefaults& defs, int32_t& nWidth)
{
    const int32_t d = m_pR->RemapColNo(nScreenCol);
    const CVarProps* v = m_pR->GetGridData()->GetColProps(d);
    if (!v)
        return false;
    const CName* nm = m_pR->GetGridData()->GetColName(d);
    const std::string name = nm ? nm->GetName() : std::string();
    // A column without a value to show (a new design's response) shows its name whole.
    const bool bName = defs.bIncludeNameWidths || AllMissing(*v, m_pR->GetNumRows());
    nWidth = CalcColPixWidth(m_measurer, *v, m_pR->GetNumRows(), 15, bName ? &name : nullptr, 30, 300,
                             defs.nMixCompUnit);
    return true;
}

bool CGridController::AdjustColWidth(int32_t nScreenCol, bool bRepaint)
{
    if (!Ready() || nScreenCol < 1 || nScreenCol > m_pR->GetNumCols())
        return false;
    const int32_t old = m_pR->GetColPixWidth(nScreenCol);
    int32_t w = 0;
    if (!FittedColWidth(nScreenCol, m_host.GetDefaults(), w))
        return false;
    m_pR->SetColPixWidth(nScreenCol, w);
    // The same width again returns false, leaving the modified flag and the scroll bars alone.
    if (w == old)
        return false;
    if (bRepaint) {
        SGridRect r = m_pR->GridRectToClientRect({nScreenCol, 1, nScreenCol, m_pR->GetNumRows()});
        // Columns to the right shift with this one, so the repaint runs from its left edge to the
        // client's right; an empty rectangle falls back to the whole data area.
        Invalidate({r.IsEmpty() ? N() + W() : r.left, 0, m_nClientW, m_nClientH});
        m_host.Update();
    }
    UpdateScrollBars();
    m_host.SetModified(0x4);
    return true;
}

void CGridController::AdjustColWidths(const CSet& rScreenCols, bool bRepaint, bool bMarkModified)
{
    if (rScreenCols.IsEmpty() || !Ready())
        return;
    const SEditorDefaults defs = m_host.GetDefaults();
    ForEachMember(rScreenCols, [&](int32_t c) {
        int32_t w = 0;
        // Members outside the grid's columns are passed over, so the set may hold stale numbers.
        if (c >= 1 && c <= m_pR->GetNumCols() && FittedColWidth(c, defs, w))
            m_pR->SetColPixWidth(c, w);
    });
    if (bRepaint) {
        InvalidateAll();
        m_host.Update();
    }
    UpdateScrollBars();
    if (bMarkModified)
        m_host.SetModified(0x4);
}

void CGridController::AdjustSelectedColWidths()
{
    if (!m_pR || m_pR->GetNumSelectedCols() == 0)
        return;
    AdjustColWidths(*m_pR->GetScreenSelectionSet(), true);
}
