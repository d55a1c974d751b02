/*
 * Paints a matrix plot as coloured cells or as contour lines, and reports what lies under a
 * browser element. PreInitPlot has to run before Plot, because TakeMatrixAxes sets the float-axes
 * flag and mode that decide whether grid positions are converted to real axes. Both Plot methods
 * reset the browser entries and register cells again as they draw; GetObjectInfo later unpacks the
 * row and column from such an entry and reads the value back from the plot. The contour paints in
 * layers: lines, maximum markers, response-surface blanking and borders, and finally the labels
 * gathered in m_ContourLabels during the line pass.
 */
#include "plotting/MatrixLayouts.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "kernels/TransformGuards.h"
#include "numeric/MathUtils.h"
#include "numeric/Text.h"
#include "plotting/DocData.h"
#include "plotting/Plot.h"
#include "plotting/PlotVector.h"
#include "plotting/UserDC.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kPi = 3.1415927f;

/// The cell of (r, c) in grid units, converted to the real axes with float axes.
CFloatRect CellRect(const CMatPlot* pMat, bool bFloat, int32_t r, int32_t c)
{
    // A cell is centred on its grid point and reaches half a unit to each side, so row 3, column 5
    // gives left 4.5, top 3.5, right 5.5 and bottom 2.5. Neighbouring cells share an edge, which
    // leaves no gap in the map.
    CFloatRect rc(static_cast<float>(c) - 0.5f, static_cast<float>(r) + 0.5f, static_cast<float>(c) + 0.5f,
                  static_cast<float>(r) - 0.5f);
    if (bFloat && pMat)
        pMat->ToFloatRect(rc);
    return rc;
}

/// The row (low 16 bits) and column (high 16 bits) of a cell's browser element.
void CellOf(const CBrowserInfo* pInfo, int32_t& r, int32_t& c)
{
    // An element of 0x00050003 gives row 3 and column 5; neither index can exceed 65535 in this
    // packing.
    r = pInfo->m_nElement & 0xFFFF;
    c = (pInfo->m_nElement >> 16) & 0xFFFF;
}

// Expects a cell that has a value: the check covers a missing one, with sTag naming the calling
// method.
void AppendValue(const CMatPlot* pMat, int32_t r, int32_t c, const char* sTag,
                 std::vector<std::string>* pList)
{
    const float fZ = pMat->GetMatValue(r, c);
    VCHECK_EXPR(!IsMiss(fZ), "! IsMiss( fZ )", sTag);
    pList->push_back("Value:");
    pList->push_back(FormatPlotValue(fZ));
}

void AppendRowCol(const CMatPlot* pMat, int32_t r, int32_t c, std::vector<std::string>* pList)
{
    pList->push_back("Row:");
    // The last argument of GetCellName selects the axis: 0 for the row's name here, 1 for the
    // column's name below.
    pList->push_back(std::to_string(r) + ", " + pMat->GetCellName(0, r, 0));
    pList->push_back("Col:");
    pList->push_back(std::to_string(c) + ", " + pMat->GetCellName(0, c, 1));
}

} // namespace

void TakeMatrixAxes(CLayout& l, const CPlot* pFirst)
{
    // A null plot, or one that is not a matrix plot, gives a null pointer here and takes the
    // ordinary branch below.
    const auto* pMat = dynamic_cast<const CMatPlot*>(pFirst);
    if (pMat && pMat->m_bRespSurf) {
        l.m_nAxisDataType[PT_MAT][AX_X] = 1;
        l.m_nAxisDataType[PT_MAT][AX_Y] = 1;
        l.m_bFloatAxes = true;
        l.m_nLabelType[AX_X] = LL_VALUE;
        l.m_nLabelType[AX_Y] = LL_VALUE;
        // The four stored numbers are two pairs: elements 0 and 1 bound the first axis, 2 and 3
        // the second.
        l.m_fFloatRange = {
            {{pMat->m_afRangeRS[0], pMat->m_afRangeRS[1]}, {pMat->m_afRangeRS[2], pMat->m_afRangeRS[3]}}};
        l.m_nFloatAxesMode = pMat->m_nSurfaceTypeRS;
        return;
    }
    // Clears what an earlier response surface may have left in the layout, so that grid positions
    // are used unconverted. The axes mode is left as it was, because it only matters for a
    // response surface.
    l.m_bFloatAxes = false;
    int32_t nLabel = l.m_pSubOpt ? l.m_pSubOpt->Get_nLabelLayout() : LL_VALUE;
    // Matrix axes are never offered level names; a stored choice of them shows the names.
    if (nLabel == LL_LEVEL_IND)
        nLabel = LL_NAME;
    for (int32_t ax : {AX_X, AX_Y}) {
        l.m_nLabelType[static_cast<size_t>(ax)] = nLabel;
        bool bDone = false, bConst = false;
        float fDist = 0.0f;
        // The step between names counts as constant only when the call reports both that it
        // finished and that the distance is the same throughout. The distance is stored either
        // way, so m_bConstNameDiff has to be read before m_fConstLabDist is relied on.
        l.ConstNameDiff(ax, nLabel, &bDone, &bConst, &fDist);
        l.m_bConstNameDiff[static_cast<size_t>(ax)] = bDone && bConst;
        l.m_fConstLabDist[static_cast<size_t>(ax)] = fDist;
    }
}

// --- map ---

CMapLayout::CMapLayout()
{
    m_nPlotType = PT_MAT;
    m_nLayout = PL_MAT_MAP;
    m_bColorScale = true;
}

CLayout& CMapLayout::operator=(const CLayout& src)
{
    // The parameter is the base class, so the type system accepts a layout of another kind; this
    // check states the real precondition.
    VCHECK_EXPR(src.m_nLayout == PL_MAT_MAP, "ASrc.GetLayoutType() == PL_MAT_MAP", "CMapLayout::operator=");
    return CLayout::operator=(src);
}

bool CMapLayout::PreInitPlot()
{
    TakeMatrixAxes(*this, FirstPlot());
    return true;
}

void CMapLayout::Plot()
{
    // The old entries describe the previous paint. The index restarts together with them, so that
    // the cells registered below are numbered from the beginning.
    m_nBrTolerance = m_pSV ? m_pSV->ResetBrowserEntries() : 0;
    m_nBrIdx = 0;
    VCHECK_EXPR(m_nNoOfPlots == 1, "m_nNoOfPlots == 1", "CMapLayout::Plot");
    const auto* pMat = dynamic_cast<const CMatPlot*>(FirstPlot());
    if (!pMat)
        return;
    float bounds[MAX_SYMBOL_LEVELS + 1];
    int32_t colors[MAX_SYMBOL_LEVELS];
    for (int32_t r = m_nRowFirst; r <= m_nRowLast; ++r)
        for (int32_t c = m_nColFirst; c <= m_nColLast; ++c) {
            const float z = pMat->GetMatValue(r, c);
            if (IsMiss(z)) {
                // A cell without a value is passed on with neither plot nor rectangle, and stays
                // unpainted.
                UpdateBrInfoCell(nullptr, nullptr, r, c);
                continue;
            }
            // Tested once per cell that has a value; an abort leaves the map partly painted, with
            // browser entries only for the cells handled so far.
            if (CheckAbort())
                return;
            const CFloatRect rc = CellRect(pMat, m_bFloatAxes, r, c);
            // Slices the colour scale from its minimum up to z and returns the number of slices.
            // The last slice is the band that contains z, so its colour fills the whole cell: with
            // n = 3 the cell gets colors[2]. The bounds array is one longer than the colours
            // because n slices have n + 1 ends.
            const int32_t n = SliceBar(m_fColorMin, z, bounds, colors, MAX_SYMBOL_LEVELS);
            if (n >= 1) {
                m_pDC->SetColor(ScaleColor(colors[n - 1]), CUserDC::GetCurBkColor());
                m_pDC->FillRect(rc, 0, 0, 0, 0);
                UpdateBrInfoCell(pMat, &rc, r, c);
            }
        }
}

void CMapLayout::GetObjectInfo(const CBrowserInfo* pInfo, std::vector<std::string>* pList)
{
    const auto* pMat = dynamic_cast<const CMatPlot*>(FirstPlot());
    if (!pInfo || !pList || !pMat)
        return;
    int32_t r = 0, c = 0;
    CellOf(pInfo, r, c);
    if (pMat->m_bRespSurf) {
        // The column is the horizontal coordinate and the row the vertical one; both are converted
        // in place from grid units to the values of the two response-surface axes.
        float x = static_cast<float>(c), y = static_cast<float>(r);
        pMat->ToFloatPoint(x, y);
        pList->push_back(pMat->m_sAxis1NameRS);
        pList->push_back(FormatPlotValue(x));
        pList->push_back(pMat->m_sAxis2NameRS);
        pList->push_back(FormatPlotValue(y));
    } else {
        AppendRowCol(pMat, r, c, pList);
    }
    AppendValue(pMat, r, c, "CMapLayout::GetObjectInfo", pList);
}

// --- contour ---

CContourLayout::CContourLayout()
{
    m_nPlotType = PT_MAT;
    m_nLayout = PL_MAT_CONTOUR;
    m_bColorScale = true;
}

CLayout& CContourLayout::operator=(const CLayout& src)
{
    VCHECK_EXPR(src.m_nLayout == PL_MAT_CONTOUR, "ASrc.GetLayoutType() == PL_MAT_CONTOUR",
                "CContourLayout::operator=");
    return CLayout::operator=(src);
}

bool CContourLayout::PreInitPlot()
{
    TakeMatrixAxes(*this, FirstPlot());
    return true;
}

const CMatPlot* CContourLayout::MatPlot() const
{
    // Null when there is no plot or it is of another type; callers test for this before using the
    // result, except BorderVertex.
    return dynamic_cast<const CMatPlot*>(FirstPlot());
}

float CContourLayout::GridValue(int32_t r, int32_t c) const
{
    // The whole grid of a response surface: the lines outside the region are blanked afterwards.
    const CMatPlot* pMat = MatPlot();
    return pMat && pMat->m_pVector1 ? (*pMat->m_pVector1)(r, c) : fMissing;
}

CFloatPoint CContourLayout::ToWindow(float x, float y) const
{
    // The coordinates are taken by value, so the in-place conversion does not reach the caller's
    // variables.
    const CMatPlot* pMat = MatPlot();
    if (m_bFloatAxes && pMat)
        pMat->ToFloatPoint(x, y);
    return CFloatPoint(x, y);
}

CFloatPoint CContourLayout::BorderVertex(int32_t k) const
{
    // Needs a matrix plot and a valid k, which the callers establish by checking the row and
    // column counts of the border first.
    const CMatPlot* pMat = MatPlot();
    const float a = pMat->m_afBorderRS(k, 0), b = pMat->m_afBorderRS(k, 1);
    // The border is stored as offsets from the first column and, counted upwards, from the last
    // row. A vertex (0, 0) therefore lies at column 1, row RESP_SURF_DIM, and (4, 2) at column 5,
    // row RESP_SURF_DIM - 2. GetObjectInfo applies the inverse of this when it turns a cell back
    // into offsets.
    return ToWindow(a + 1.0f, static_cast<float>(RESP_SURF_DIM) - b);
}

void CContourLayout::AddEdgeCrossing(float za, int32_t ra, int32_t ca, float zb, int32_t rb, int32_t cb,
                                     float fLevel, CFloatPoint* pPoints, int32_t& nCount)
{
    // An edge with a missing end cannot be interpolated and contributes no point.
    if (IsMiss(za) || IsMiss(zb))
        return;
    // The interval is half open: a level equal to the lower end counts as a crossing, one equal to
    // the upper end does not. Each corner is thus either "at or below" or "above", which makes the
    // crossings around a complete cell even in number. Equal ends never pass, so the difference
    // divided by below is not zero.
    if (!((za <= fLevel && fLevel < zb) || (zb <= fLevel && fLevel < za)))
        return;
    bool ok = false;
    // The fraction of the way from a to b. With za = 2, zb = 6 and a level of 3, t is 0.25, and an
    // edge from column 4 to column 5 is crossed at x = 4.25. The limit of 4 matches the size of
    // the caller's array.
    const float t = GuardedDivide(fLevel - za, zb - za, ok);
    if (!ok || nCount >= 4)
        return;
    pPoints[nCount] = CFloatPoint(static_cast<float>(ca) + static_cast<float>(cb - ca) * t,
                                  static_cast<float>(ra) + static_cast<float>(rb - ra) * t);
    ++nCount;
}

void CContourLayout::UpdateLabelCandidate(const SCell& cell, const CFloatPoint& p1, const CFloatPoint& p2,
                                          float& fBest, CContourLabel& label, bool& bFound)
{
    const CMatPlot* pMat = MatPlot();
    // Part of a cell that touches a point outside the region may be blanked later, so a label is
    // not placed there. Mode 1 is exempt, as ClipContourLines does nothing in that mode.
    if (m_bFloatAxes && m_nFloatAxesMode != 1 && pMat &&
        (pMat->IsMissRS(cell.r, cell.c) || pMat->IsMissRS(cell.r + 1, cell.c) ||
         pMat->IsMissRS(cell.r, cell.c + 1) || pMat->IsMissRS(cell.r + 1, cell.c + 1)))
        return;
    // Steepness is the larger difference along the two diagonals: corners z00 = 4, z10 = 3, z01 =
    // 5, z11 = 7 give max(2, 3) = 3. On a tie the earlier cell stays, and the negated test also
    // rejects a NaN.
    const float g = std::max(std::fabs(cell.z01 - cell.z10), std::fabs(cell.z11 - cell.z00));
    if (!(g < fBest))
        return;
    // The angle must be measured in device units, because the two window axes may be scaled
    // differently. Enlarging both ends by 100 keeps the direction while making any rounding to
    // device units matter less.
    const SDevPoint d1 = m_pDC->WindowToDevice(CFloatPoint(p1.x * 100.0f, p1.y * 100.0f));
    const SDevPoint d2 = m_pDC->WindowToDevice(CFloatPoint(p2.x * 100.0f, p2.y * 100.0f));
    int32_t nAngle = 0;
    // A vertical segment would divide by zero below. When both ends fall on the same device point
    // there is no direction at all, and the previous candidate is kept.
    if (d1.x == d2.x) {
        if (d1.y == d2.y)
            return;
        nAngle = d1.y < d2.y ? -90 : 90;
    } else {
        // The y difference is taken in the opposite order to the x difference, which makes a
        // segment rising on a downward device axis positive: from (0, 100) to (100, 0) it is
        // atan(100 / 100), or 45 degrees. Swapping the ends gives the same angle, so the text is
        // never upside down.
        nAngle = static_cast<int32_t>(std::lround(
            std::atan(static_cast<float>(d1.y - d2.y) / static_cast<float>(d2.x - d1.x)) * 180.0f / kPi));
    }
    // The level itself is not written here; Plot has already stored it in the label.
    label.nAngle = nAngle;
    label.fX = (p1.x + p2.x) / 2.0f;
    label.fY = (p1.y + p2.y) / 2.0f;
    fBest = g;
    bFound = true;
}

std::string CContourLayout::LabelText(float fLevel)
{
    // Strips the padding of the fixed-width number, so 1.25 becomes "1.250" before a blank is put
    // on each side. A string of blanks only would be erased completely, which the npos case
    // handles.
    std::string s = FormatFloat(fLevel, 8, 3);
    s.erase(0, s.find_first_not_of(' ') == std::string::npos ? s.size() : s.find_first_not_of(' '));
    return " " + s + " ";
}

void CContourLayout::DrawContourLabel(const CContourLabel& label, int32_t nPtSize)
{
    m_pDC->SetRotatedFont(m_fCharWidth, m_fCharHeight, label.nAngle, nPtSize);
    m_pDC->TextOut(CFloatPoint(label.fX, label.fY), LabelText(label.fLevel));
}

void CContourLayout::Plot()
{
    CSubViewState* st = State();
    // Without a view state both limits are 0, the step is 0 and all ten levels coincide at 0.
    const float zmin = st ? st->m_fCurMin[2] : 0.0f;
    const float zmax = st ? st->m_fCurMax[2] : 0.0f;
    VCHECK_EXPR(m_nNoOfPlots == 1, "m_nNoOfPlots == 1", "CContourLayout::Plot");
    m_nBrTolerance = m_pSV ? m_pSV->ResetBrowserEntries() : 0;
    m_nBrIdx = 0;
    // Labels are appended level by level, so those of the previous paint have to go first.
    m_ContourLabels.clear();
    const CMatPlot* pMat = MatPlot();
    if (!pMat)
        return;

    // Ends a plot that cannot be drawn: the draw timer is stopped and its identifier zeroed, so
    // that it no longer refers to a running timer, and the message is handed to the view.
    const auto refuse = [this](const char* sText) {
        if (m_pViewerView && m_pTimerID && m_pSV) {
            m_pSV->KillDrawTimer(*m_pTimerID);
            *m_pTimerID = 0;
        }
        // The box comes after the paint has ended.
        if (m_pSV)
            m_pSV->ShowInfoAfterDraw(sText);
    };
    if (m_nRowFirst == m_nRowLast) {
        refuse("Can't plot contour of a matrix with only 1 row");
        return;
    }
    // Only a viewer gets this refusal. Elsewhere the column loop below finds no pair of
    // neighbours, and no line is drawn.
    if (m_nColFirst == m_nColLast && m_pViewerView) {
        refuse("Can't plot contour of a matrix with only 1 column");
        return;
    }

    // The levels sit in the middle of ten equal bands, so a range of 0 to 20 has a step of 2 and
    // levels 1, 3, 5 up to 19. For a non-empty range no level falls on the minimum or the maximum.
    const float step = (zmax - zmin) / static_cast<float>(NO_OF_LEVELS);
    for (int32_t i = 0; i < NO_OF_LEVELS; ++i) {
        // Only an ordinary matrix can be aborted between levels; a response surface carries on to
        // the blanking and border steps.
        if (!m_bFloatAxes && CheckAbort())
            return;
        // Integer division gives two successive levels one colour: levels 0 and 1 use scale colour
        // 0, levels 8 and 9 use colour 4.
        m_pDC->SetColor(SCALE_COLOR(i / 2), CUserDC::GetCurBkColor());
        const float fLevel = (static_cast<float>(i) + 0.5f) * step + zmin;
        // Starts at the largest float, so the first usable segment becomes the candidate whatever
        // its steepness.
        float fBest = std::numeric_limits<float>::max();
        CContourLabel label;
        label.fLevel = fLevel;
        bool bFound = false;
        // Both loops stop one short of the end, because a cell also reads the row and column after
        // it.
        for (int32_t r = m_nRowFirst; r <= m_nRowLast - 1; ++r)
            for (int32_t c = m_nColFirst; c <= m_nColLast - 1; ++c) {
                SCell cell;
                cell.r = r;
                cell.c = c;
                cell.z00 = GridValue(r, c);
                cell.z10 = GridValue(r + 1, c);
                cell.z01 = GridValue(r, c + 1);
                cell.z11 = GridValue(r + 1, c + 1);
                CFloatPoint pts[4];
                int32_t n = 0;
                // The four edges are walked as a closed loop, each starting at the corner where
                // the one before ended. This keeps the crossings paired and means that a corner is
                // classified the same way for both of its edges.
                AddEdgeCrossing(cell.z10, r + 1, c, cell.z00, r, c, fLevel, pts, n);
                AddEdgeCrossing(cell.z00, r, c, cell.z01, r, c + 1, fLevel, pts, n);
                AddEdgeCrossing(cell.z01, r, c + 1, cell.z11, r + 1, c + 1, fLevel, pts, n);
                AddEdgeCrossing(cell.z11, r + 1, c + 1, cell.z10, r + 1, c, fLevel, pts, n);
                // A line needs exactly two ends. A saddle, where opposite corners are above the
                // level and the other two are not, gives four crossings with no unique pairing and
                // is left out; a missing corner can leave just one.
                if (n != 2)
                    continue;
                const CFloatPoint p1 = ToWindow(pts[0].x, pts[0].y);
                const CFloatPoint p2 = ToWindow(pts[1].x, pts[1].y);
                m_pDC->DrawLine(p1.x, p1.y, p2.x, p2.y, true);
                UpdateLabelCandidate(cell, p1, p2, fBest, label, bFound);
            }
        // A level that crosses no usable cell gets no label.
        if (bFound)
            m_ContourLabels.push_back(label);
    }

    m_pDC->SetTextAlign(UDC_CENTER, UDC_MIDDLE);
    m_pDC->SetColor(SCALE_COLOR(4), CUserDC::GetCurBkColor());
    for (int32_t r = m_nRowFirst; r <= m_nRowLast; ++r)
        for (int32_t c = m_nColFirst; c <= m_nColLast; ++c) {
            // A point outside the region can hold a number in the grid, so it is set to missing
            // here and gets no maximum marker. The exact comparison marks each point that equals
            // the maximum, not just the first.
            float z = GridValue(r, c);
            if (m_bFloatAxes && pMat->IsMissRS(r, c))
                z = fMissing;
            const CFloatPoint p = ToWindow(static_cast<float>(c), static_cast<float>(r));
            if (!IsMiss(z) && z == zmax)
                m_pDC->DrawSymbol(p, 34);
            const CFloatRect rc = CellRect(pMat, m_bFloatAxes, r, c);
            // Grid points are registered for browsing whether or not they were marked.
            UpdateBrInfoCell(pMat, &rc, r, c);
        }

    // The order matters: the blanking polygon paints over everything outside the region, so the
    // triangle, its texts and the border have to follow it.
    if (pMat->m_bRespSurf) {
        ClipContourLines();
        WriteMixtureSurfaceDetails();
        DrawConstraintsBorder();
    }

    int32_t nSize = 1;
    m_pDC->AdjustFontSize(nSize);
    nSize -= 2;
    m_pDC->SetTextFont(m_fCharWidth, m_fCharHeight, nSize);
    m_pDC->SetColor(GetFgColor(), CUserDC::GetCurBkColor());
    m_pDC->SetTextAlign(UDC_CENTER, UDC_MIDDLE);
    // An opaque background interrupts the contour line behind each label, which is why the labels
    // come last. The former setting is put back afterwards for later text.
    const CUserDC::STextBackground old = m_pDC->SetTextBackground({true, CUserDC::GetBkgndColor()});
    for (const CContourLabel& label : m_ContourLabels)
        DrawContourLabel(label, nSize);
    m_pDC->SetTextBackground(old);
}

// --- response-surface details ---

void CContourLayout::ClipContourLines()
{
    const CMatPlot* pMat = MatPlot();
    // A null plot counts as zero rows, so the test below returns before the pointer is used.
    const int32_t n = pMat ? pMat->m_afBorderRS.Rows() : 0;
    if (m_nFloatAxesMode == 1 || n < 1 || pMat->m_afBorderRS.Cols() < 2)
        return;
    const CFloatPoint V = BorderVertex(0);
    const float a0 = pMat->m_afBorderRS(0, 0), b0 = pMat->m_afBorderRS(0, 1);
    const CFloatRect w = GetPlotWindow();
    float left = w.left, top = w.top, right = w.right, bottom = w.bottom;
    float cw = 0.0f, h = 0.0f;
    m_pDC->GetCharSize(cw, h);
    // The outer frame of the blanked area depends on the mode: mode 0 moves only the top and right
    // sides, while the others move all four.
    if (m_nFloatAxesMode != 0) {
        top -= m_fMargin[1] + m_fTopSpace;
        left += m_fMargin[0] / 2.0f;
        right -= m_fMargin[0] / 2.0f;
        bottom += m_fMargin[1] / 2.0f;
    } else {
        top -= h + m_fTopSpace;
        right -= m_fMargin[0] / 2.0f;
    }
    // The polygon is a frame with a hole. It runs from vertex 0 out to the frame, once around it
    // and back along the same cut, then follows the remaining border vertices, so the fill covers
    // what lies between frame and region. That is 1 + 6 + 1 + (n - 1) = n + 7 points, the reserved
    // size.
    std::vector<CFloatPoint> pts;
    pts.reserve(static_cast<size_t>(n) + 7);
    pts.push_back(V);
    // Chooses the side where the cut leaves: a first vertex with offsets (2, 10) is joined to the
    // top, (10, 2) to the bottom. The frame is walked in the same rotational sense in both cases.
    if (a0 < b0) {
        pts.insert(pts.end(), {CFloatPoint(V.x, top), CFloatPoint(left, top), CFloatPoint(left, bottom),
                               CFloatPoint(right, bottom), CFloatPoint(right, top), CFloatPoint(V.x, top)});
    } else {
        pts.insert(pts.end(), {CFloatPoint(V.x, bottom), CFloatPoint(right, bottom), CFloatPoint(right, top),
                               CFloatPoint(left, top), CFloatPoint(left, bottom), CFloatPoint(V.x, bottom)});
    }
    pts.push_back(V);
    for (int32_t k = 1; k < n; ++k)
        pts.push_back(BorderVertex(k));
    m_pDC->FillPolygon(pts.data(), static_cast<int32_t>(pts.size()), GetBkColor(), UDC_POLY_OUTLINE);
}

void CContourLayout::WriteMixtureSurfaceDetails()
{
    const CMatPlot* pMat = MatPlot();
    if (m_nFloatAxesMode != 0 || !pMat)
        return;
    m_pDC->SetColor(GetFgColor(), CUserDC::GetCurBkColor());
    // The corners of the mixture triangle in grid units: the base runs along row 25 from column 1
    // to 25, and the apex is in row 1 at column 13, halfway between them.
    const CFloatPoint a = ToWindow(1.0f, 25.0f), b = ToWindow(25.0f, 25.0f), c = ToWindow(13.0f, 1.0f);
    m_pDC->MoveTo(a);
    m_pDC->DrawLine(a.x, a.y, b.x, b.y, true);
    m_pDC->DrawLine(b.x, b.y, c.x, c.y, true);
    m_pDC->DrawLine(c.x, c.y, a.x, a.y, true);

    m_pDC->SetItalicFont(m_fCharWidth, m_fCharHeight, 1);
    float w = 0.0f, h = 0.0f;
    m_pDC->GetCharSize(w, h);
    const CFloatRect win = GetPlotWindow();
    const auto& L = pMat->m_asLabelRS;
    // Texts 0-2 name the components, 3-5 their ranges, 7, 9 and 11 their upper bounds.
    std::array<std::string, 3> vertex, range;
    // For k = 2 this joins texts 2 and 11 into the corner text and texts 2 and 5 into the range
    // text, so the label list must hold at least 12 entries.
    for (size_t k = 0; k < 3; ++k) {
        vertex[k] = L[k] + "=" + L[7 + 2 * k];
        range[k] = L[k] + " " + L[3 + k];
    }
    const float yt = win.top - m_fTopSpace - h / 2.0f, yb = win.bottom + h / 2.0f;
    m_pDC->SetTextAlign(UDC_LEFT, UDC_MIDDLE);
    // Centres the text by hand: alignment is to the left, and half of the width left over is added
    // to the window's left edge.
    m_pDC->TextOut(
        CFloatPoint(win.left + (win.right - win.left - m_pDC->GetTextExtent(vertex[0]).cx) / 2.0f, yt),
        vertex[0]);
    m_pDC->TextOut(CFloatPoint(win.left + w / 2.0f, yb), vertex[1]);
    m_pDC->SetTextAlign(UDC_RIGHT, UDC_MIDDLE);
    m_pDC->TextOut(CFloatPoint(win.right - w / 2.0f, yb), vertex[2]);
    m_pDC->SetTextAlign(UDC_LEFT, UDC_MIDDLE);
    // The ranges are stacked two, three and four character heights from yt, which keeps the line
    // at yt free for the title.
    for (size_t k = 0; k < 3; ++k)
        m_pDC->TextOut(CFloatPoint(win.left, yt - static_cast<float>(k + 2) * h), range[k]);
    if (m_pSubOpt && m_pSubOpt->Get_bPlotHeader() && State())
        m_pDC->TextOut(CFloatPoint(win.left, yt), State()->m_sTitle);
}

void CContourLayout::DrawConstraintsBorder()
{
    const CMatPlot* pMat = MatPlot();
    const int32_t n = pMat ? pMat->m_afBorderRS.Rows() : 0;
    if (m_nFloatAxesMode == 1 || n < 1 || pMat->m_afBorderRS.Cols() < 2)
        return;
    m_pDC->SetColor(CURVE_COLOR(1), CUserDC::GetCurBkColor());
    CFloatPoint prev = BorderVertex(0);
    m_pDC->MoveTo(prev);
    // Running to n inclusive with k % n returns to vertex 0 and closes the outline.
    for (int32_t k = 1; k <= n; ++k) {
        const CFloatPoint p = BorderVertex(k % n);
        m_pDC->DrawLine(prev.x, prev.y, p.x, p.y, false);
        prev = p;
    }
    m_pDC->SetColor(GetFgColor(), CUserDC::GetCurBkColor());
}

void CContourLayout::GetObjectInfo(const CBrowserInfo* pInfo, std::vector<std::string>* pList)
{
    const CMatPlot* pMat = MatPlot();
    if (!pInfo || !pList || !pMat)
        return;
    int32_t r = 0, c = 0;
    CellOf(pInfo, r, c);
    if (pMat->m_bRespSurf) {
        const CFloatMatrix& M = pMat->m_afGridToValueRS;
        const std::vector<std::string>& names = pMat->m_asVarNamesRS;
        VCHECK_EXPR(static_cast<int32_t>(names.size()) == M.Rows(), "rNames.GetSize() == XValues.Rows()",
                    "CContourLayout::GetObjectInfo 1");
        // The position as offsets from column 1 and from the last row, with a constant 1 that lets
        // the third matrix column act as an intercept. A row {0.5, 0, 10} at column 5 gives 0.5 *
        // 4 + 0 + 10 = 12.
        const float v[3] = {static_cast<float>(c - 1), static_cast<float>(RESP_SURF_DIM - r), 1.0f};
        const bool bPercent = pMat->m_nSurfaceTypeRS == 0 && m_pDocData && m_pDocData->UsePercentage();
        // The smaller of the two counts keeps both the names and the matrix rows within bounds if
        // they disagree.
        const int32_t nRows = std::min(static_cast<int32_t>(names.size()), M.Rows());
        for (int32_t i = 0; i < nRows; ++i) {
            float x = 0.0f;
            // The sum stops at the first missing product, and the variable is then missing as a
            // whole rather than a partial sum.
            for (int32_t j = 0; j < std::min(3, M.Cols()) && !IsMiss(x); ++j) {
                const float t = MultiplyMissing(M(i, j), v[j]);
                x = IsMiss(t) ? fMissing : x + t;
            }
            pList->push_back(names[static_cast<size_t>(i)]);
            pList->push_back(bPercent ? FormatPlotValue(x * 100.0f) + " %" : FormatPlotValue(x));
        }
    } else {
        AppendRowCol(pMat, r, c, pList);
    }
    AppendValue(pMat, r, c, "CContourLayout::GetObjectInfo", pList);
}
