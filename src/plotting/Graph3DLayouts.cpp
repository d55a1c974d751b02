/*
 * Draws three kinds of perspective plot on the C3DGraphLayout base: a scatter of three variables,
 * bars over matrix cells and a surface over a matrix. The scatter sets up its view in DrawFrame
 * and draws its points in Plot, filling one browser entry per point on the way. The two matrix
 * kinds take their axes in PreInitPlot, prepare for a new viewpoint in ResetView and solve hiding
 * by drawing order. Bars are painted from far to near, so later ones cover earlier ones. Surface
 * lines go from near to far, and the floating horizon they share keeps back what lies behind.
 * While the box is being turned the data are left out.
 */
#include "base/Assert.h"
#include "base/MissingValue.h"
#include "kernels/TransformGuards.h"
#include "numeric/MathUtils.h"
#include "plotting/Graph3DLayout.h"
#include "plotting/MatrixLayouts.h"
#include "plotting/Plot.h"
#include "plotting/PlotVector.h"
#include "plotting/UserDC.h"
#include "store/SubOpt.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Gives fMissing for a null plot or one that is not a matrix plot, as the cast then yields null.
// Callers thus need no check of their own: DrawBar and DrawSegment skip missing values.
float MatValue(const CPlot* p, int32_t r, int32_t c)
{
    const auto* pMat = dynamic_cast<const CMatPlot*>(p);
    return pMat ? pMat->GetMatValue(r, c) : fMissing;
}

} // namespace

// --- the three-variable scatter ---

C3VLayout::C3VLayout()
{
    // Unlike the two matrix kinds, the scatter may be seen from below (up angle down to -90).
    // InitAxes and DrawAxes therefore test the sign of the up angle to pick the top or bottom
    // plane.
    m_nPlotType = PT_3V;
    m_nLayout = PL_3V;
    m_bZeroLines = true;
    m_nUpAngle = 15;
    m_nRightAngle = -15;
    m_nUpAngleMin = -90;
    m_nUpAngleMax = 90;
    m_bShowScale = {1, 1, 1};
}

bool C3VLayout::PreInitPlot()
{
    // Groups are told apart by colour or by symbol, not both. Colour needs fewer than two plots as
    // well as the option, since with several plots the colour already tells the plots apart in
    // Plot. The choice actually made is written back to the option set below.
    m_bSampleGrouping = TrySampleGrouping();
    const bool bFewPlots = m_nNoOfPlots < 2;
    if (m_bSampleGrouping) {
        m_bSepWithColor = bFewPlots && m_pSubOpt && m_pSubOpt->Get_bSGSepWithColor();
        m_bSepWithSymb = !m_bSepWithColor;
    } else {
        m_bSepWithColor = m_bSepWithSymb = false;
    }
    if (m_pSubOpt) {
        m_pSubOpt->Set_bSGEnable(m_bSampleGrouping);
        if (m_bSampleGrouping)
            m_pSubOpt->Set_bSGSepWithColor(m_bSepWithColor);
    }
    return true;
}

void C3VLayout::DrawFrame()
{
    // Goes first because it calls SetView; the window and frame stored below are read after the
    // view has been set.
    InitAxes();
    m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
    if (CSubViewState* st = State()) {
        const CFloatRect w = m_pDC->GetWindow();
        st->m_rcFrame = m_pDC->WindowToDevice(w);
        st->m_DataFrame = {w.left, w.top, w.right, w.bottom};
        st->m_nFontSize = m_pDC->GetDefaultFontSize();
    }
    DrawColorScale();
}

void C3VLayout::InitAxes()
{
    // The divisions of all three axes are fixed before the view is set up. EditAxis then reports
    // the longest Z label, whose length goes to SetView as the label width, and the corners and
    // ticks used further down are read after PlaceAxes.
    for (int32_t ax = 0; ax < 3; ++ax) {
        const size_t a = static_cast<size_t>(ax);
        m_bUseInteger[a] = GetAxisDataType(ax) == 2;
        DefineEquidistance(ax, m_fViewRange[a][0], m_fViewRange[a][1]);
    }
    int32_t nLongest = 0;
    EditAxis(AX_Z, nLongest);
    SetView(m_nRightAngle, m_nUpAngle, static_cast<float>(nLongest), true);
    PlaceAxes(m_nRightAngle, {m_fAxisStart[0], m_fAxisStart[1], m_fAxisStart[2]},
              {m_fAxisEnd[0], m_fAxisEnd[1], m_fAxisEnd[2]});
    DrawAxes();
    AxisScaleXYZ();
    if (!Rotating()) {
        // The arrows lie in the top plane when the box is seen from above and in the bottom plane
        // when seen from below, opposite to the plane of the solid grid in DrawAxes. Each arrow is
        // 7 ticks long and its name stands at 10 ticks, leaving a gap of 3.
        const float z = m_nUpAngle < 0 ? m_fAxisStart[2] : m_fAxisEnd[2];
        m_pDC->SetTextAlign(UDC_CENTER, UDC_BOTTOM);
        Line3D({m_fCornerX, m_fCornerY, z}, {m_fCornerX + 7.0f * m_fTickX, m_fCornerY, z});
        Text3D({m_fCornerX + 10.0f * m_fTickX, m_fCornerY, z}, m_strXArrow);
        Line3D({m_fCornerX, m_fCornerY, z}, {m_fCornerX, m_fCornerY + 7.0f * m_fTickY, z});
        Text3D({m_fCornerX, m_fCornerY + 10.0f * m_fTickY, z}, m_strYArrow);
    }
    if (m_bZeroLines)
        DrawZeroLines();
}

void C3VLayout::DrawAxes()
{
    if (!m_pSubOpt || !m_pSubOpt->Get_bGrid() || Rotating())
        return;
    // The solid grid lies on the plane facing the viewer from inside the box: the floor seen from
    // above, the ceiling when the up angle is negative.
    const float u = m_nUpAngle < 0 ? m_fAxisEnd[2] : m_fAxisStart[2];
    int32_t nd[3] = {0, 0, 0};
    GetGridDivisions(nd[0], nd[1], nd[2]);
    std::array<float, 3> minor{};
    for (size_t a = 0; a < 3; ++a) {
        // Minor steps per major step, rounded and at least 1. With 20 divisions over 5 major steps
        // of size 10, div is 4 and the minor step 2.5. An axis without major steps gets div 1,
        // which avoids a division by zero.
        const int32_t div =
            m_nNoOfMajor[a] > 0 ? std::max(nint(static_cast<float>(nd[a]) / m_nNoOfMajor[a]), 1) : 1;
        minor[a] = m_fMajorStep[a] / static_cast<float>(div);
    }
    const auto major = [this](size_t a, int32_t i) {
        return static_cast<float>(i) * m_fMajorStep[a] + m_fAxisStart[a];
    };
    for (int32_t i = 0; i <= m_nNoOfMajor[0]; ++i)
        Line3D({major(0, i), m_fAxisStart[1], u}, {major(0, i), m_fAxisEnd[1], u});
    for (int32_t i = 0; i <= m_nNoOfMajor[1]; ++i)
        Line3D({m_fAxisStart[0], major(1, i), u}, {m_fAxisEnd[0], major(1, i), u});
    // Puts dots along axis a from its start to its end. The coordinate of from on that axis is
    // overwritten, so callers pass 0 there. A range of 10 with step 2.5 gives n = 4 and five dots.
    const auto dots = [this](size_t a, const SPoint3& from, float fStep) {
        // Written as a negation so that a NaN step is refused along with zero and negative ones.
        if (!(fStep > 0.0f))
            return;
        // The cap bounds the drawing time when the step is tiny against the range.
        const int32_t n = std::min(nint((m_fAxisEnd[a] - m_fAxisStart[a]) / fStep), 10000);
        for (int32_t k = 0; k <= n; ++k) {
            SPoint3 p = from;
            (a == 0 ? p.x : a == 1 ? p.y : p.z) = m_fAxisStart[a] + static_cast<float>(k) * fStep;
            Point3D(p);
        }
    };
    // The back wall y = corner: dotted verticals at the X ticks and horizontals at the Z ticks.
    for (int32_t i = 0; i <= m_nNoOfMajor[0]; ++i)
        dots(2, {major(0, i), m_fCornerY, 0.0f}, minor[2]);
    for (int32_t i = 0; i <= m_nNoOfMajor[2]; ++i)
        dots(0, {0.0f, m_fCornerY, major(2, i)}, minor[0]);
    // The far top corner is set by hand, because steps counted from the axis start need not end
    // exactly on the axis end. The same holds for the other wall.
    Point3D({m_fAxisEnd[0], m_fCornerY, m_fAxisEnd[2]});
    // The back wall x = corner.
    for (int32_t i = 0; i <= m_nNoOfMajor[1]; ++i)
        dots(2, {m_fCornerX, major(1, i), 0.0f}, minor[2]);
    for (int32_t i = 0; i <= m_nNoOfMajor[2]; ++i)
        dots(1, {m_fCornerX, 0.0f, major(2, i)}, minor[1]);
    Point3D({m_fCornerX, m_fAxisEnd[1], m_fAxisEnd[2]});
}

void C3VLayout::Plot()
{
    // Done even while rotating, ahead of the early return that leaves out the points.
    MeasureText();
    if (Rotating() || !m_pPlotList)
        return;
    int32_t nPlot = 0;
    for (const CPlot* pPlot : *m_pPlotList) {
        if (CheckAbort())
            return;
        m_pDC->SetColor(CURVE_COLOR(pPlot->m_nPlotNo), CUserDC::GetCurBkColor());
        const CPlotVector* vx = pPlot->GetPlotVector(1);
        const CPlotVector* vy = pPlot->GetPlotVector(2);
        const CPlotVector* vz = pPlot->GetPlotVector(3);
        // A plot lacking one of its three vectors is skipped but still counted, so nPlot stays the
        // position in the list, which the browser entries store.
        if (!vx || !vy || !vz) {
            ++nPlot;
            continue;
        }
        bool bHavePrev = false;
        SPoint3 prev;
        // The first and last set index are held as floats; both are rounded and both ends are
        // included.
        for (int32_t k = nint(pPlot->m_fFirstSetIdx); k <= nint(pPlot->m_fLastSetIdx); ++k) {
            const float x = vx->GetValue(k), y = vy->GetValue(k), z = vz->GetValue(k);
            // Called ahead of the missing test so that a missing point also takes up its browser
            // entry and is marked hidden there. Moving it below the test would leave that point
            // without an entry of its own.
            UpdateBrInfoPoint(pPlot, nPlot, k, x, y);
            if (IsMiss(x) || IsMiss(y) || IsMiss(z))
                continue;
            if (m_pSubOpt && m_pSubOpt->Get_bVerticalLine())
                Line3D({x, y, m_fScaleZ}, {x, y, z});
            // A missing point does not reset prev, so the connection bridges the gap: with point 2
            // missing, the line runs from point 1 to point 3.
            if (m_pSV && m_pSV->DrawConnectionLine()) {
                if (bHavePrev)
                    Line3D(prev, {x, y, z});
                prev = {x, y, z};
                bHavePrev = true;
            }
            if (m_bSepWithColor)
                SetColorSG(pPlot, k);
            WriteMarker(pPlot, k, x, y, z);
        }
        ++nPlot;
    }
}

// Fills the entry at m_nBrIdx for one point and moves the index on. It relies on being called once
// per point in drawing order, as Plot does. The index advances before the missing and visibility
// tests, so hidden and outside points use up an entry too.
void C3VLayout::UpdateBrInfoPoint(const CPlot* pPlot, int32_t nPlot, int32_t nIdx, float x, float y)
{
    CSubViewState* st = State();
    if (!VCHECK_EXPR(m_nBrIdx >= 0, "m_nBrIdx >= 0", "CVLayout::UpdateBrInfoPoint") || !st)
        return;
    CBrowserInfo* e = st->BrowserAt(m_nBrIdx);
    if (!e)
        return;
    ++m_nBrIdx;
    const CPlotVector* vz = pPlot->GetPlotVector(3);
    const float z = vz ? vz->GetValue(nIdx) : fMissing;
    if (IsMiss(x) || IsMiss(y) || IsMiss(z)) {
        e->m_bHidden = true;
        return;
    }
    e->m_bHidden = false;
    float px = 0.0f, py = 0.0f;
    bool bVisible = false;
    ProjectPoint(x, y, z, px, py, bVisible);
    // Inside needs both a point in front of the eye and a projection within the window. Otherwise
    // the function leaves the position and hit rectangle untouched, so readers must look at
    // m_bInside first.
    e->m_bInside = bVisible && m_pDC->IsInWindow(CFloatPoint(px, py));
    if (!e->m_bInside)
        return;
    const SDevPoint d = m_pDC->WindowToDevice(CFloatPoint(px, py));
    e->m_nPointX = d.x;
    e->m_nPointY = d.y;
    // A square around the marker: with tolerance 3, a point at (100, 50) is hit from (97, 47) to
    // (103, 53).
    e->m_rcHit = {d.x - m_nBrTolerance, d.y - m_nBrTolerance, d.x + m_nBrTolerance, d.y + m_nBrTolerance};
    e->m_nElement = nIdx;
    // nPlot counts from 0, the stored number from 1.
    e->m_nPlotNo = nPlot + 1;
    e->m_sName = pPlot->GetCellName(0, nIdx, 0);
    e->m_sLabel = std::to_string(nIdx) + ": " + e->m_sName.str();
}

// --- bars ---

C3DBarsLayout::C3DBarsLayout()
{
    // The up angle stays between 0 and 90, so bars are not seen from below; DrawBar relies on this
    // and has no bottom face.
    m_nPlotType = PT_MAT;
    m_nLayout = PL_MAT_BARS;
    m_bColorScale = true;
    m_nUpAngleMin = 0;
    m_nUpAngleMax = 90;
    m_nRightAngle = -25;
    m_nUpAngle = 35;
}

CLayout& C3DBarsLayout::operator=(const CLayout& src)
{
    VCHECK_EXPR(src.m_nLayout == PL_MAT_BARS, "ASrc.GetLayoutType() == PL_MAT_BARS",
                "C3DBarsLayout::operator=");
    C3DGraphLayout::operator=(src);
    // The sorted lists, their sizes and the sort key must be copied together: a key that matches
    // makes SortBarsByDistance return at once, so a key without its lists would leave a wrong
    // order in use. The horizon buffers are emptied instead of copied, and ResetView calls
    // InitHorizon for the new view. Self-assignment leaves all of this alone.
    if (const auto* p = dynamic_cast<const C3DBarsLayout*>(&src); p && p != this) {
        m_SortCache = p->m_SortCache;
        m_nElements = p->m_nElements;
        m_nAllocated = p->m_nAllocated;
        m_Rows = p->m_Rows;
        m_Columns = p->m_Columns;
        m_pnHorMin.clear();
        m_pnHorMax.clear();
        m_pnNewMin.clear();
        m_pnNewMax.clear();
    }
    return *this;
}

bool C3DBarsLayout::PreInitPlot()
{
    TakeMatrixAxes(*this, FirstPlot());
    return true;
}

void C3DBarsLayout::ResetView()
{
    // Rows 1 to 4 and columns 1 to 3 give 12 elements; a reversed range counts as 0 and leaves the
    // lists empty.
    m_nElements = std::max(0, m_nRowLast - m_nRowFirst + 1) * std::max(0, m_nColLast - m_nColFirst + 1);
    // A new size wipes the lists, so the key is put back to its starting value to force a sort. If
    // the shape changes but the count does not, say from 2 by 6 to 3 by 4, the lists are kept and
    // the ranges within the key bring about the sort.
    if (m_nElements != m_nAllocated) {
        m_Rows.assign(static_cast<size_t>(m_nElements), 0);
        m_Columns.assign(static_cast<size_t>(m_nElements), 0);
        m_nAllocated = m_nElements;
        m_SortCache = {9999, 9999, -1, -1, -1, -1};
    }
    SortBarsByDistance();
    InitHorizon();
}

// Fills m_Rows and m_Columns with the cells from farthest to nearest, the order in which Plot
// paints them. The lists must already hold m_nElements entries, which ResetView sees to before the
// call.
void C3DBarsLayout::SortBarsByDistance()
{
    const std::array<int32_t, 6> key{m_nRightAngle, m_nUpAngle,  m_nRowFirst,
                                     m_nRowLast,    m_nColFirst, m_nColLast};
    // The same angles and ranges leave the existing order in place, so a redraw without such a
    // change costs no sort.
    if (key == m_SortCache)
        return;
    m_SortCache = key;
    ++m_nSorts;
    const SPoint3 eye = EyePosition();
    std::vector<float> dist(static_cast<size_t>(m_nElements));
    std::vector<int32_t> rows(dist.size()), cols(dist.size());
    size_t j = 0;
    for (int32_t r = m_nRowFirst; r <= m_nRowLast; ++r)
        for (int32_t c = m_nColFirst; c <= m_nColLast && j < dist.size(); ++c, ++j) {
            rows[j] = r;
            cols[j] = c;
            // Distance is measured from the eye to the centre of the cell's floor, after the world
            // transformation. Bar height plays no part, so a change of values alone does not alter
            // the order.
            float x = static_cast<float>(r), y = static_cast<float>(c), z = m_fNiceRange[2][0];
            WorldTransform(x, y, z);
            dist[j] =
                std::sqrt((eye.x - x) * (eye.x - x) + (eye.y - y) * (eye.y - y) + (eye.z - z) * (eye.z - z));
        }
    VCHECK_EXPR(static_cast<int32_t>(j) == m_nElements, "nIdx == m_nElements",
                "C3DBarsLayout::SortBarsByDistance");
    std::vector<int32_t> order(dist.size());
    // Sorting an index list keeps rows and cols paired. Distances 3, 5, 4 give the order 1, 2, 0,
    // so cell 1 is painted first.
    std::iota(order.begin(), order.end(), 0);
    // Farthest first; equal distances keep their row-major order.
    std::stable_sort(order.begin(), order.end(), [&dist](int32_t a, int32_t b) {
        return dist[static_cast<size_t>(a)] > dist[static_cast<size_t>(b)];
    });
    for (size_t k = 0; k < order.size(); ++k) {
        m_Rows[k] = rows[static_cast<size_t>(order[k])];
        m_Columns[k] = cols[static_cast<size_t>(order[k])];
    }
}

void C3DBarsLayout::Plot()
{
    VCHECK_EXPR(m_nNoOfPlots == 1, "m_nNoOfPlots == 1", "C3DBarsLayout::Plot");
    if (!Rotating()) {
        // Comes before the bars so that they paint over whatever of the axes lies behind them.
        DrawAxes();
        const CPlot* pPlot = FirstPlot();
        for (size_t j = 0; j < m_Rows.size(); ++j) {
            DrawBar(m_Rows[j], m_Columns[j], MatValue(pPlot, m_Rows[j], m_Columns[j]));
            // An abort leaves the method at once, without InitAxes and the colour scale below.
            if (CheckAbort())
                return;
        }
    }
    InitAxes();
    if (!Rotating())
        DrawColorScale();
}

void C3DBarsLayout::DrawBar(int32_t r, int32_t c, float v)
{
    if (IsMiss(v))
        return;
    // The bar fills its whole cell, centred on the indices: row 3, column 2 covers x from 2.5 to
    // 3.5 and y from 1.5 to 2.5.
    const float x0 = static_cast<float>(r) - 0.5f, x1 = static_cast<float>(r) + 0.5f;
    const float y0 = static_cast<float>(c) - 0.5f, y1 = static_cast<float>(c) + 0.5f;
    const float zb = m_fNiceRange[2][0];
    float bounds[MAX_SYMBOL_LEVELS + 1];
    int32_t colors[MAX_SYMBOL_LEVELS];
    // n slices have n + 1 bounds, hence the extra place in bounds. Slice k runs from bounds[k] to
    // bounds[k + 1] in colors[k].
    const int32_t n = SliceBar(zb, v, bounds, colors, MAX_SYMBOL_LEVELS);
    if (n < 1)
        return;
    struct SFace {
        float ax, ay, bx, by;
    };
    // The corners go round the floor so that each side's normal, as FaceAngle forms it, points
    // outwards. For the first side, b to c is up and b to a is towards lower x, which gives a
    // normal towards lower y. Swapping the two ends of a side would turn the normal and drop the
    // side just when it faces the eye.
    const SFace sides[4] = {{x0, y0, x1, y0}, {x1, y0, x1, y1}, {x1, y1, x0, y1}, {x0, y1, x0, y0}};
    for (const SFace& f : sides) {
        if (!IsFaceVisible({f.ax, f.ay, zb}, {f.bx, f.by, zb}, {f.bx, f.by, v}))
            continue;
        for (int32_t k = 0; k < n; ++k)
            FillFace({f.ax, f.ay, bounds[k]}, {f.bx, f.by, bounds[k]}, {f.bx, f.by, bounds[k + 1]},
                     {f.ax, f.ay, bounds[k + 1]}, ScaleColor(colors[k]));
    }
    // The top lies at the bar's value and so takes the colour of the highest slice.
    if (IsFaceVisible({x0, y0, v}, {x1, y0, v}, {x1, y1, v}))
        FillFace({x0, y0, v}, {x1, y0, v}, {x1, y1, v}, {x0, y1, v}, ScaleColor(colors[n - 1]));
}

// --- landscape ---

CLandscapeLayout::CLandscapeLayout()
{
    m_nPlotType = PT_MAT;
    m_nLayout = PL_MAT_LANDSCAPE;
    m_bColorScale = true;
    m_nUpAngleMin = 0;
    m_nUpAngleMax = 90;
    m_nRightAngle = -25;
    m_nUpAngle = 35;
}

CLayout& CLandscapeLayout::operator=(const CLayout& src)
{
    VCHECK_EXPR(src.m_nLayout == PL_MAT_LANDSCAPE, "ASrc.GetLayoutType() == PL_MAT_LANDSCAPE",
                "CLandscapeLayout::operator=");
    return C3DGraphLayout::operator=(src);
}

bool CLandscapeLayout::PreInitPlot()
{
    TakeMatrixAxes(*this, FirstPlot());
    return true;
}

// Both limits are exclusive: 90 gives lines along x, while 45, 135 and the starting angle of -25
// give lines along y.
bool CLandscapeLayout::LinesAlongX() const
{
    const int32_t a = std::abs(m_nRightAngle);
    return a > 45 && a < 135;
}

// Lets the drawing code work with a line and an index on it, whichever way the lines run. Along x
// the line is a column and the index a row; otherwise the roles are swapped.
float CLandscapeLayout::Value(bool bAlongX, int32_t nLine, int32_t nIdx) const
{
    return bAlongX ? MatValue(FirstPlot(), nIdx, nLine) : MatValue(FirstPlot(), nLine, nIdx);
}

SPoint3 CLandscapeLayout::At(bool bAlongX, int32_t nLine, int32_t nIdx) const
{
    const float v = Value(bAlongX, nLine, nIdx);
    return bAlongX ? SPoint3{static_cast<float>(nIdx), static_cast<float>(nLine), v}
                   : SPoint3{static_cast<float>(nLine), static_cast<float>(nIdx), v};
}

// Draws one matrix line from nStart outwards to both ends. Its segments are not immediate: the
// horizon takes them in with the merge after the whole line, so parts of the same line do not hide
// one another.
void CLandscapeLayout::DrawSurfaceLine(bool bAlongX, int32_t nLine, int32_t nStart)
{
    const int32_t first = bAlongX ? m_nRowFirst : m_nColFirst, last = bAlongX ? m_nRowLast : m_nColLast;
    for (int32_t i = nStart; i > first; --i)
        DrawSegment(false, At(bAlongX, nLine, i), At(bAlongX, nLine, i - 1));
    for (int32_t i = nStart; i < last; ++i)
        DrawSegment(false, At(bAlongX, nLine, i), At(bAlongX, nLine, i + 1));
    MergeHorizon();
}

// Joins the neighbouring lines i and j at every index, again from nStart outwards. These segments
// are immediate: each one raises the horizon before the next is drawn, so those near the start can
// hide those farther out.
void CLandscapeLayout::DrawCrossSegments(bool bAlongX, int32_t i, int32_t j, int32_t nStart)
{
    const int32_t first = bAlongX ? m_nRowFirst : m_nColFirst, last = bAlongX ? m_nRowLast : m_nColLast;
    for (int32_t k = nStart; k >= first; --k)
        DrawSegment(true, At(bAlongX, i, k), At(bAlongX, j, k));
    for (int32_t k = nStart; k <= last; ++k)
        DrawSegment(true, At(bAlongX, i, k), At(bAlongX, j, k));
    MergeHorizon();
}

void CLandscapeLayout::DrawSegment(bool bImmediate, const SPoint3& p, const SPoint3& q)
{
    // A missing value at either end leaves a gap in the surface.
    if (IsMiss(p.z) || IsMiss(q.z))
        return;
    SPoint3 ends[NO_OF_COLORS + 2];
    int32_t colors[NO_OF_COLORS + 1];
    const int32_t n = SliceLine(p, q, ends, colors, NO_OF_COLORS + 1);
    if (n < 1)
        return;
    int32_t px = 0, py = 0;
    bool v = false;
    ToPixel(ends[0].x, ends[0].y, ends[0].z, px, py, v);
    int32_t xMin = px, xMax = px;
    // Each piece starts where the last one ended, so the pixel and its visibility are carried
    // over. A piece is drawn when both its ends are visible.
    for (int32_t k = 0; k < n; ++k) {
        int32_t qx = px, qy = py;
        bool w = false;
        ToPixel(ends[k + 1].x, ends[k + 1].y, ends[k + 1].z, qx, qy, w);
        if (v && w) {
            m_pDC->SetColor(colors[k], CUserDC::GetCurBkColor());
            HorizonLine(px, py, qx, qy);
        }
        px = qx;
        py = qy;
        v = w;
        xMin = std::min(xMin, qx);
        xMax = std::max(xMax, qx);
    }
    // Folds the new horizon into the current one, but just over the columns this segment spans.
    // Horizon columns count from the left edge of the device area: with that edge at 100, a
    // segment from pixel 95 to 130 covers columns 0 to 30, the part left of the area being cut
    // off.
    if (bImmediate && !m_pnHorMin.empty()) {
        const int32_t x0 = m_pDC->DeviceArea().left, nLast = static_cast<int32_t>(m_pnHorMin.size()) - 1;
        for (int32_t c = std::max(xMin - x0, 0); c <= std::min(xMax - x0, nLast); ++c) {
            const size_t k = static_cast<size_t>(c);
            m_pnHorMin[k] = std::min(m_pnHorMin[k], m_pnNewMin[k]);
            m_pnHorMax[k] = std::max(m_pnHorMax[k], m_pnNewMax[k]);
        }
    }
}

// Cuts the segment where it crosses a colour limit and returns the number of pieces; piece k runs
// from pEnds[k] to pEnds[k + 1]. With colours from 0 to 10 the class width is 2, so a segment from
// z = 1 to z = 5 is cut at 2 (f = 0.25) and 4 (f = 0.75) and gives three pieces in classes 0, 1
// and 2. pEnds needs one place more than pColors.
int32_t CLandscapeLayout::SliceLine(const SPoint3& p, const SPoint3& q, SPoint3* pEnds, int32_t* pColors,
                                    int32_t nMax)
{
    if (!VCHECK_EXPR(nMax > NO_OF_COLORS, "nMaxVals > NO_OF_COLORS", "CLandscapeLayout::SliceLine"))
        return 0;
    // The pieces are built upwards, so a is the lower end whichever way round the points come in.
    const SPoint3 a = p.z >= q.z ? q : p, b = p.z >= q.z ? p : q;
    pEnds[0] = a;
    const float width = (m_fColorMax - m_fColorMin) / static_cast<float>(NO_OF_COLORS);
    int32_t n = 0;
    for (int32_t j = 1; j <= NO_OF_COLORS; ++j) {
        const float t = m_fColorMin + static_cast<float>(j) * width;
        // Classes wholly below the lower end are passed over. A z equal to a limit belongs to the
        // class above it, and a z below m_fColorMin takes the lowest class.
        if (!(t > a.z))
            continue;
        pColors[n] = SCALE_COLOR(j - 1);
        ++n;
        if (t > b.z) {
            pEnds[n] = b;
            return n;
        }
        bool ok = false;
        float f = GuardedDivide(t - a.z, b.z - a.z, ok);
        if (!ok)
            f = 1.0f;
        pEnds[n] = {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, t};
    }
    // Reached when the upper end is at or above the top limit. The pieces stop at that limit, and
    // a segment lying wholly at or above it yields 0.
    return n;
}

void CLandscapeLayout::DrawWalls()
{
    const float zb = m_fNiceRange[2][0], zt = m_fNiceRange[2][1];
    const float r0 = static_cast<float>(m_nRowFirst), r1 = static_cast<float>(m_nRowLast);
    const float c0 = static_cast<float>(m_nColFirst), c1 = static_cast<float>(m_nColLast);
    struct SWall {
        bool bAlongX;
        int32_t nLine;
        SPoint3 a, b;
    };
    // The ends of each wall run round the floor so that the normal in the test below points
    // outwards. They serve that test alone; the drawing loop goes from first to last on every
    // wall.
    const SWall walls[4] = {{true, m_nColFirst, {r0, c0, zb}, {r1, c0, zb}},
                            {false, m_nRowLast, {r1, c0, zb}, {r1, c1, zb}},
                            {true, m_nColLast, {r1, c1, zb}, {r0, c1, zb}},
                            {false, m_nRowFirst, {r0, c1, zb}, {r0, c0, zb}}};
    m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
    for (const SWall& w : walls) {
        // Tested at the full height of the box rather than at the data, so missing or flat values
        // cannot affect the result.
        if (!IsFaceVisible({w.a.x, w.a.y, zt}, w.a, w.b))
            continue;
        const int32_t first = w.bAlongX ? m_nRowFirst : m_nColFirst,
                      last = w.bAlongX ? m_nRowLast : m_nColLast;
        for (int32_t i = first; i < last; ++i) {
            const SPoint3 p = At(w.bAlongX, w.nLine, i), q = At(w.bAlongX, w.nLine, i + 1);
            const SPoint3 pf{p.x, p.y, zb}, qf{q.x, q.y, zb};
            // A missing value leaves out the filled strip, but the floor line beneath it is still
            // drawn.
            if (!IsMiss(p.z) && !IsMiss(q.z))
                FillFaceFg(pf, qf, q, p);
            int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            bool v1 = false, v2 = false;
            ToPixel(pf.x, pf.y, pf.z, x1, y1, v1);
            ToPixel(qf.x, qf.y, qf.z, x2, y2, v2);
            if (v1 && v2)
                HorizonLine(x1, y1, x2, y2);
        }
    }
    MergeHorizon();
}

void CLandscapeLayout::DrawMixtureTriangle()
{
    if (!m_bFloatAxes || m_nFloatAxesMode != 0)
        return;
    const auto* pMat = dynamic_cast<const CMatPlot*>(FirstPlot());
    const float z = m_fAxisStart[2];
    // Rows run along x, so these are the corners of the 25 by 25 grid's triangle: the base on row
    // 25 from column 1 to 25, and the apex on row 1 at column 13. They agree with BorderPoint,
    // which maps (0, 0), (24, 0) and (12, 24) to the same three places.
    const SPoint3 v[3] = {{25.0f, 1.0f, z}, {25.0f, 25.0f, z}, {1.0f, 13.0f, z}};
    m_pDC->SetColor(GetFgColor(), CUserDC::GetCurBkColor());
    for (int32_t k = 0; k < 3; ++k) {
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        bool a = false, b = false;
        ToPixel(v[k].x, v[k].y, v[k].z, x1, y1, a);
        ToPixel(v[(k + 1) % 3].x, v[(k + 1) % 3].y, v[(k + 1) % 3].z, x2, y2, b);
        if (a && b)
            HorizonLine(x1, y1, x2, y2);
    }
    if (!pMat)
        return;
    const auto& L = pMat->m_asLabelRS;
    // The font is set before GetCharSize, as the offsets below are worked out from the measured
    // character size.
    m_pDC->SetItalicFont(m_fCharWidth, m_fCharHeight, 1);
    float cw = 0.0f, ch = 0.0f;
    m_pDC->GetCharSize(cw, ch);
    const float dx = m_bColorScale ? cw : cw / 4.0f, dy = m_bColorScale ? 1.8f * ch : ch / 8.0f;
    if (!Rotating()) {
        const CFloatRect win = m_pDC->GetWindow();
        m_pDC->SetTextAlign(UDC_LEFT, UDC_TOP);
        for (size_t k = 0; k < 3; ++k)
            m_pDC->TextOut(CFloatPoint(win.left + dx, win.top - dy - 2.0f * ch - static_cast<float>(k) * ch),
                           L[k] + " " + L[3 + k]);
    }
    const SPoint3 apex{1.0f, 13.0f, z}, left{25.0f, 1.0f, z}, right{25.0f, 25.0f, z};
    PlaceVertexLabel(L[0] + "=" + L[7], cw / 4.0f, ch, apex, left, right);
    PlaceVertexLabel(L[1] + "=" + L[9], cw / 4.0f, ch, left, apex, right);
    PlaceVertexLabel(L[2] + "=" + L[11], cw / 4.0f, ch, right, apex, left);
}

// Compares the vertex with the other two after projection, so the label's side follows the
// viewpoint. The lowest vertex has its text below, otherwise the leftmost has it to the left and
// the rightmost to the right. For projections (-3, 1), (4, 2) and (0, 5) the first is labelled
// below, the second on the right, and the third gets no label.
void CLandscapeLayout::PlaceVertexLabel(const std::string& sText, float dx, float dy, const SPoint3& v,
                                        const SPoint3& o1, const SPoint3& o2)
{
    float x = 0.0f, y = 0.0f, x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    bool a = false, b = false, c = false;
    ProjectPoint(v.x, v.y, v.z, x, y, a);
    ProjectPoint(o1.x, o1.y, o1.z, x1, y1, b);
    ProjectPoint(o2.x, o2.y, o2.z, x2, y2, c);
    if (!a)
        return;
    if (!(y <= y1 && y <= y2)) {
        if (x <= x1 && x <= x2) {
            m_pDC->SetTextAlign(UDC_RIGHT, UDC_MIDDLE);
            m_pDC->TextOut(CFloatPoint(x - dx, y), sText);
        } else if (x >= x1 && x >= x2) {
            m_pDC->SetTextAlign(UDC_LEFT, UDC_MIDDLE);
            m_pDC->TextOut(CFloatPoint(x + dx, y), sText);
        }
        return;
    }
    m_pDC->SetTextAlign(UDC_CENTER, UDC_MIDDLE);
    m_pDC->TextOut(CFloatPoint(x, y - dy), sText);
}

SPoint3 CLandscapeLayout::BorderPoint(int32_t k, float z) const
{
    const auto* pMat = dynamic_cast<const CMatPlot*>(FirstPlot());
    // A bad index or a border without two columns yields the floor point (1, 1) instead of reading
    // outside the array.
    if (!VCHECK_EXPR(pMat && k >= 0 && k < pMat->m_afBorderRS.Rows() && pMat->m_afBorderRS.Cols() >= 2,
                     "k < m_afBorderRS.Rows()", "CLandscapeLayout::BorderPoint"))
        return {1.0f, 1.0f, z};
    const float a = pMat->m_afBorderRS(k, 0), b = pMat->m_afBorderRS(k, 1);
    // The floor's x runs along the rows, its y along the columns.
    return {static_cast<float>(RESP_SURF_DIM) - b, a + 1.0f, z};
}

void CLandscapeLayout::DrawConstraintBorder()
{
    if (!m_bFloatAxes || m_nFloatAxesMode == 1)
        return;
    const auto* pMat = dynamic_cast<const CMatPlot*>(FirstPlot());
    if (!pMat || pMat->m_afBorderRS.Rows() < 1 || pMat->m_afBorderRS.Cols() < 2)
        return;
    m_pDC->SetColor(CURVE_COLOR(1), CUserDC::GetCurBkColor());
    const int32_t n = pMat->m_afBorderRS.Rows();
    const float z = m_fAxisStart[2];
    for (int32_t k = 0; k < n; ++k) {
        // The modulo closes the outline: with four vertices the last edge runs from 3 back to 0.
        const SPoint3 p = BorderPoint(k, z), q = BorderPoint((k + 1) % n, z);
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        bool a = false, b = false;
        ToPixel(p.x, p.y, p.z, x1, y1, a);
        ToPixel(q.x, q.y, q.z, x2, y2, b);
        if (a && b)
            HorizonLine(x1, y1, x2, y2);
    }
    m_pDC->SetColor(GetFgColor(), CUserDC::GetCurBkColor());
}

// The surface must be drawn from the line nearest the eye outwards, because the horizon holds what
// nearer lines have covered. Changing the order of the calls would let far lines show through or
// hide near ones.
void CLandscapeLayout::Plot()
{
    VCHECK_EXPR(m_nNoOfPlots == 1, "m_nNoOfPlots == 1", "CLandscapeLayout::Plot 1");
    if (!VCHECK_EXPR(FirstPlot() != nullptr, "pPlot != NULL", "CLandscapeLayout::Plot 2"))
        return;
    if (!Rotating()) {
        const bool bAlongX = LinesAlongX();
        const SPoint3 eye = EyePosition();
        // The line nearest the eye, kept within the matrix. For rows 1 to 25 the middle is 13; an
        // eye.x of -20 would give -7, which is clamped to row 1. std::clamp requires that the
        // first index does not exceed the last.
        const int32_t nStartRow =
            std::clamp(nint((m_nRowFirst + m_nRowLast) / 2.0f + eye.x), m_nRowFirst, m_nRowLast);
        const int32_t nStartCol =
            std::clamp(nint((m_nColFirst + m_nColLast) / 2.0f + eye.y), m_nColFirst, m_nColLast);
        // Lines along x are columns (rows vary along them); along y rows.
        const int32_t nFirst = bAlongX ? m_nColFirst : m_nRowFirst, nLast = bAlongX ? m_nColLast : m_nRowLast;
        const int32_t nStartLine = bAlongX ? nStartCol : nStartRow;
        const int32_t nStartIdx = bAlongX ? nStartRow : nStartCol;
        DrawSurfaceLine(bAlongX, nStartLine, nStartIdx);
        // The cross segments between two lines come before the farther line, since they lie nearer
        // to the eye. If the start line is at the edge of the matrix, one of the two loops has
        // nothing to do.
        for (int32_t i = nStartLine - 1; i >= nFirst; --i) {
            DrawCrossSegments(bAlongX, i + 1, i, nStartIdx);
            DrawSurfaceLine(bAlongX, i, nStartIdx);
            if (CheckAbort())
                return;
        }
        for (int32_t i = nStartLine + 1; i <= nLast; ++i) {
            DrawCrossSegments(bAlongX, i - 1, i, nStartIdx);
            DrawSurfaceLine(bAlongX, i, nStartIdx);
            if (CheckAbort())
                return;
        }
        // The walls come after the surface, so their filled strips cover any lines already drawn
        // behind them.
        if (!m_bFloatAxes || m_nFloatAxesMode == 1)
            DrawWalls();
    }
    if (!Rotating() && m_nFloatAxesMode != 0)
        InitAxes();
    // Both outlines also appear while the box is being turned. They use HorizonLine and therefore
    // come after the surface, whose horizon decides what is hidden; each tests the axis mode
    // itself.
    DrawMixtureTriangle();
    DrawConstraintBorder();
    if (!Rotating()) {
        DrawAxes();
        DrawColorScale();
    }
}
