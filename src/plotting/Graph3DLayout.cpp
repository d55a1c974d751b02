/*
 * Draws three-dimensional plots by projecting points of a scaled box onto the window of the device
 * context. InitPlotView sets ranges and margins, DrawFrame turns them into axis scales and calls
 * SetView, and SetView builds the matrices that ProjectPoint applies; the drawing helpers depend
 * on that order. InitHorizon, HorizonLine and MergeHorizon record for each pixel column the rows
 * already covered, so that hidden parts of a surface are left out, and DrawAxes tests its floor
 * grid against the same arrays. During rotation the title and axis scales are skipped, and
 * PostPlot adds the box edges and the two angles instead.
 */
#include "plotting/Graph3DLayout.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "engine/AxisScale.h"
#include "kernels/TransformGuards.h"
#include "numeric/MathUtils.h"
#include "plotting/DocData.h"
#include "plotting/Plot.h"
#include "plotting/PlotVector.h"
#include "plotting/UserDC.h"
#include "store/SubOpt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kPi = 3.1415927f;

C3DGraphLayout::Matrix4 Identity()
{
    C3DGraphLayout::Matrix4 m{};
    for (size_t i = 0; i < 4; ++i)
        m[i][i] = 1.0f;
    return m;
}

// Points are multiplied as row vectors from the left, so in the product the effect of a comes
// first and that of b second.
C3DGraphLayout::Matrix4 Multiply(const C3DGraphLayout::Matrix4& a, const C3DGraphLayout::Matrix4& b)
{
    C3DGraphLayout::Matrix4 m{};
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = 0; j < 4; ++j) {
            float s = 0.0f;
            for (size_t k = 0; k < 4; ++k)
                s += a[i][k] * b[k][j];
            m[i][j] = s;
        }
    return m;
}

// The quotient a / b, or a itself when the division is refused, so that an axis without a usable
// range still gets a finite scale. A range of 4 on a box of 1000 gives 250.
float ScaleFactor(float a, float b)
{
    bool ok = false;
    const float f = GuardedDivide(a, b, ok);
    return ok ? f : a;
}

float Rad(int32_t nDegrees)
{
    return static_cast<float>(nDegrees) * kPi / 180.0f;
}

/// The corners of a face projected in turn into pts; false at the first corner out of view.
bool ProjectFace(const C3DGraphLayout& l, const SPoint3& p1, const SPoint3& p2, const SPoint3& p3,
                 const SPoint3& p4, CFloatPoint (&pts)[4])
{
    const SPoint3* src[4] = {&p1, &p2, &p3, &p4};
    for (size_t i = 0; i < 4; ++i) {
        bool v = false;
        l.ProjectPoint(src[i]->x, src[i]->y, src[i]->z, pts[i].x, pts[i].y, v);
        // Corners after this one are not computed, so pts may be used only when the result is
        // true.
        if (!v)
            return false;
    }
    return true;
}

} // namespace

C3DGraphLayout::C3DGraphLayout()
{
    // Translate and Scale multiply onto m_Transform, so it must start as the identity. The eye
    // matrix is set separately by SetViewAngles.
    ResetMatrices();
}

C3DGraphLayout::~C3DGraphLayout() = default;

// Copies the base part from any layout, and the range of the up angle and the scale switches only
// from another 3D layout. The matrices and the horizon are not copied; SetView and InitHorizon
// build them anew. An unexpected layout kind is reported, but the copy goes on.
CLayout& C3DGraphLayout::operator=(const CLayout& src)
{
    if (this == &src)
        return *this;
    VCHECK_EXPR(src.m_nLayout == PL_3V || src.m_nLayout == PL_MAT_BARS || src.m_nLayout == PL_MAT_LANDSCAPE ||
                    src.m_nLayout == PL_CC,
                "ASrc.GetLayoutType() == PL_3V || ...", "C3DGraphLayout::operator=");
    CLayout::operator=(src);
    if (const auto* p = dynamic_cast<const C3DGraphLayout*>(&src)) {
        m_nUpAngleMin = p->m_nUpAngleMin;
        m_nUpAngleMax = p->m_nUpAngleMax;
        m_bShowScale = p->m_bShowScale;
    }
    return *this;
}

bool C3DGraphLayout::Rotating() const
{
    return State() && State()->m_bRotateMode;
}

// --- viewpoint ---

void C3DGraphLayout::SetRightAngle(int32_t n)
{
    m_nRightAngle = n;
    // A matrix plot keeps its own angles, and InitPlotView reads them back from the first plot.
    // Without this copy the next drawing would return to the former viewpoint.
    if (m_nPlotType == PT_MAT && m_pPlotList && !m_pPlotList->empty())
        if (auto* p = dynamic_cast<CMatPlot*>(m_pPlotList->front()))
            p->m_nRightAngle = n;
}

void C3DGraphLayout::SetUpAngle(int32_t n)
{
    // The layout kind's range holds the eye above (or, for the scatter, also below) the box.
    if (m_nUpAngleMin < m_nUpAngleMax)
        n = std::clamp(n, m_nUpAngleMin, m_nUpAngleMax);
    m_nUpAngle = n;
    if (m_nPlotType == PT_MAT && m_pPlotList && !m_pPlotList->empty())
        if (auto* p = dynamic_cast<CMatPlot*>(m_pPlotList->front()))
            p->m_nUpAngle = n;
}

// --- transformation ---

void C3DGraphLayout::Translate(float tx, float ty, float tz)
{
    m_Translate = Identity();
    m_Translate[3] = {tx, ty, tz, 1.0f};
    m_Transform = Multiply(m_Transform, m_Translate);
}

void C3DGraphLayout::Scale(float sx, float sy, float sz)
{
    m_Scale = Identity();
    m_Scale[0][0] = sx;
    m_Scale[1][1] = sy;
    m_Scale[2][2] = sz;
    m_Transform = Multiply(m_Transform, m_Scale);
}

// Clears only the combined matrix; ResetMatrices clears its parts too.
void C3DGraphLayout::ResetTransform()
{
    m_Transform = Identity();
}

void C3DGraphLayout::ResetMatrices()
{
    m_Translate = m_Scale = m_Rotate = m_Transform = Identity();
}

// Changes its arguments in place, which is why they are copied to v first. The fourth component is
// not computed, since shifts and scales leave it at 1.
void C3DGraphLayout::WorldTransform(float& x, float& y, float& z) const
{
    const float v[4] = {x, y, z, 1.0f};
    float o[3] = {0.0f, 0.0f, 0.0f};
    for (size_t j = 0; j < 3; ++j)
        for (size_t k = 0; k < 4; ++k)
            o[j] += v[k] * m_Transform[k][j];
    x = o[0];
    y = o[1];
    z = o[2];
}

// Builds the eye's axes in world coordinates: row 0 points right, row 1 up, and row 2 measures
// depth away from the eye. With both angles 0 the eye lies on the positive x axis, y runs to the
// right and z upwards. The origin has depth rho and the eye itself depth 0. EyeTransform reads
// just these three rows, so the fourth is not set.
void C3DGraphLayout::SetViewAngles(int32_t nRight, int32_t nUp, float d, float rho)
{
    const float t = Rad(nRight);
    const float st = std::sin(t), ct = std::cos(t);
    // The sine and cosine of the up angle, written through its complement: sp is the sine and cp
    // the cosine of nUp.
    const float sp = std::cos(Rad(90 - nUp)), cp = std::sin(Rad(90 - nUp));
    m_View[0] = {-st, ct, 0.0f, 0.0f};
    m_View[1] = {-sp * ct, -sp * st, cp, 0.0f};
    m_View[2] = {-cp * ct, -cp * st, -sp, rho};
    m_fRho = rho;
    m_fScreenDist = d;
    m_fRightRad = t;
    m_fUpRad = Rad(nUp);
}

void C3DGraphLayout::EyeTransform(float& x, float& y, float& z) const
{
    const float v[3] = {x, y, z};
    float o[3];
    for (size_t i = 0; i < 3; ++i)
        o[i] = m_View[i][0] * v[0] + m_View[i][1] * v[1] + m_View[i][2] * v[2] + m_View[i][3];
    x = o[0];
    y = o[1];
    z = o[2];
}

// Perspective division: x and y shrink with depth z and grow with the screen distance. With
// distance 1000, x = 100 at depth 2000 becomes 50. Points behind the eye have negative depth and
// are reported as not visible, so callers test bVisible before they use the result.
void C3DGraphLayout::Project(float& x, float& y, float z, bool& bVisible) const
{
    bVisible = z >= 0.0f;
    bool ok = false;
    const float qx = GuardedDivide(x, z, ok);
    if (ok)
        x = qx * m_fScreenDist;
    const float qy = GuardedDivide(y, z, ok);
    if (ok)
        y = qy * m_fScreenDist;
}

// The one path from box coordinates to window coordinates. The arguments are copies that each step
// overwrites, so the three steps must run in this order.
void C3DGraphLayout::ProjectPoint(float x, float y, float z, float& outX, float& outY, bool& bVisible) const
{
    WorldTransform(x, y, z);
    EyeTransform(x, y, z);
    Project(x, y, z, bVisible);
    outX = x;
    outY = y;
}

void C3DGraphLayout::ToPixel(float x, float y, float z, int32_t& outX, int32_t& outY, bool& bVisible) const
{
    float px = 0.0f, py = 0.0f;
    ProjectPoint(x, y, z, px, py, bVisible);
    // outX and outY are left as they were for a point out of view; the caller has to look at
    // bVisible.
    if (!bVisible)
        return;
    const SDevPoint d = m_pDC->WindowToDevice(CFloatPoint(px, py));
    outX = d.x;
    outY = d.y;
}

void C3DGraphLayout::Line3D(const SPoint3& p, const SPoint3& q)
{
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    bool v1 = false, v2 = false;
    ProjectPoint(p.x, p.y, p.z, x1, y1, v1);
    ProjectPoint(q.x, q.y, q.z, x2, y2, v2);
    // There is no clipping at the eye: if one end is out of view, the whole line is left out.
    if (v1 && v2)
        m_pDC->DrawLine(x1, y1, x2, y2, true);
}

void C3DGraphLayout::Point3D(const SPoint3& p)
{
    float x = 0.0f, y = 0.0f;
    bool v = false;
    ProjectPoint(p.x, p.y, p.z, x, y, v);
    if (v) {
        const SDevPoint d = m_pDC->WindowToDevice(CFloatPoint(x, y));
        m_pDC->SetPixel(d.x, d.y);
    }
}

void C3DGraphLayout::MoveTo3D(const SPoint3& p)
{
    float x = 0.0f, y = 0.0f;
    bool v = false;
    ProjectPoint(p.x, p.y, p.z, x, y, v);
    // For a point out of view the pen stays where it was.
    if (v)
        m_pDC->MoveTo(CFloatPoint(x, y));
}

void C3DGraphLayout::Text3D(const SPoint3& p, const std::string& sText)
{
    MoveTo3D(p);
    m_pDC->TextOut(m_pDC->GetCurPos(), sText);
}

// The face is left out as a whole when one of its corners is out of view.
void C3DGraphLayout::FillFace(const SPoint3& p1, const SPoint3& p2, const SPoint3& p3, const SPoint3& p4,
                              int32_t nColor)
{
    CFloatPoint pts[4];
    if (!ProjectFace(*this, p1, p2, p3, p4, pts))
        return;
    m_pDC->FillPolygon(pts, 4, nColor, m_pDC->IsPrinter() ? UDC_POLY_FILLED : UDC_POLY_OUTLINE);
}

void C3DGraphLayout::FillFaceFg(const SPoint3& p1, const SPoint3& p2, const SPoint3& p3, const SPoint3& p4)
{
    CFloatPoint pts[4];
    if (!ProjectFace(*this, p1, p2, p3, p4, pts))
        return;
    m_pDC->FillPolygon(pts, 4, GetFgColor(), UDC_POLY_OUTLINE);
}

// The angle in degrees between the face's normal and the direction from b0 to the eye; below 90
// the side the normal points to is turned towards the eye. The order of the corners decides that
// side: with a0 along x and c0 along y as seen from b0, the normal points along -z, and exchanging
// a0 and c0 reverses it.
float C3DGraphLayout::FaceAngle(const SPoint3& a0, const SPoint3& b0, const SPoint3& c0) const
{
    SPoint3 a = a0, b = b0, c = c0;
    // The corners go to world units first, because EyePosition is given in the scaled box, not in
    // axis values.
    WorldTransform(a.x, a.y, a.z);
    WorldTransform(b.x, b.y, b.z);
    WorldTransform(c.x, c.y, c.z);
    const SPoint3 u{a.x - b.x, a.y - b.y, a.z - b.z}, w{c.x - b.x, c.y - b.y, c.z - b.z};
    const SPoint3 n{w.y * u.z - w.z * u.y, w.z * u.x - w.x * u.z, w.x * u.y - w.y * u.x};
    const SPoint3 e = EyePosition();
    const SPoint3 v{e.x - b.x, e.y - b.y, e.z - b.z};
    const float dot = n.x * v.x + n.y * v.y + n.z * v.z;
    const float len = std::sqrt((n.x * n.x + n.y * n.y + n.z * n.z) * (v.x * v.x + v.y * v.y + v.z * v.z));
    bool ok = false;
    const float cosA = GuardedDivide(dot, len, ok);
    if (!ok)
        return len * dot > 0.0f ? 89.0f : 90.0f;
    // Rounding can push the cosine slightly beyond 1, where acos would return NaN.
    return std::acos(std::clamp(cosA, -1.0f, 1.0f)) * 180.0f / kPi;
}

// The same viewpoint that SetViewAngles puts into m_View, as a point in world units: at distance
// m_fRho from the origin, the centre of the box. It is valid only after SetViewAngles.
SPoint3 C3DGraphLayout::EyePosition() const
{
    return {m_fRho * std::cos(m_fUpRad) * std::cos(m_fRightRad),
            m_fRho * std::cos(m_fUpRad) * std::sin(m_fRightRad), m_fRho * std::sin(m_fUpRad)};
}

// --- floating horizon ---

void C3DGraphLayout::InitHorizon()
{
    const size_t n = static_cast<size_t>(std::max(m_pDC ? m_pDC->DevWidth() : 0, 0)) + 1;
    m_pnHorMin.assign(n, 10000);
    m_pnNewMin.assign(n, 10000);
    m_pnHorMax.assign(n, -10000);
    m_pnNewMax.assign(n, -10000);
}

// The array index for a device x, counted from the left side of the drawing area, or -1 when it
// falls outside the arrays.
int32_t C3DGraphLayout::HorizonColumn(int32_t x) const
{
    const int32_t c = m_pDC ? x - m_pDC->DeviceArea().left : x;
    return c >= 0 && c < static_cast<int32_t>(m_pnHorMin.size()) ? c : -1;
}

// Draws the parts of a line that lie outside the rows covered so far. It compares with the merged
// horizon but records in the new one, so that the pieces of one curve do not hide each other;
// MergeHorizon has to follow once the curve is complete.
void C3DGraphLayout::HorizonLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // Running from left to right gives the same pixels whichever end is passed first.
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // One step for each pixel of the longer direction, so the line has no gaps: from (0, 0) to
    // (10, 4) there are 10 steps of 1 and 0.4. A line whose ends coincide has no direction and
    // draws nothing.
    const int32_t n = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    if (n == 0 || m_pnHorMin.empty())
        return;
    // The horizon counts from the area's corner, so a pane draws alike wherever it lies on a page.
    const SDevRect area = m_pDC->DeviceArea();
    const float dx = static_cast<float>(x2 - x1) / static_cast<float>(n);
    const float dy = static_cast<float>(y2 - y1) / static_cast<float>(n);
    // The added half makes floor round to the nearest pixel. Floor is needed rather than a plain
    // cast, which would pull -0.3 up into column 0 instead of leaving it outside.
    float fx = static_cast<float>(x1 - area.left) + 0.5f, fy = static_cast<float>(y1 - area.top) + 0.5f;
    const int32_t nLast = static_cast<int32_t>(m_pnHorMin.size()) - 1;
    for (int32_t i = 0; i <= n; ++i, fx += dx, fy += dy) {
        const int32_t col = static_cast<int32_t>(std::floor(fx)), row = static_cast<int32_t>(std::floor(fy));
        if (col < 0 || col > nLast)
            continue;
        const size_t c = static_cast<size_t>(col);
        // Rows grow downwards, so this test catches what shows below the covered band, and the
        // next one what shows above it. In a column still untouched both hold.
        if (row > m_pnHorMax[c]) {
            m_pnNewMax[c] = std::max(m_pnNewMax[c], row);
            m_pDC->SetPixel(area.left + col, area.top + row);
        }
        if (row < m_pnHorMin[c]) {
            m_pnNewMin[c] = std::min(m_pnNewMin[c], row);
            m_pDC->SetPixel(area.left + col, area.top + row);
        }
    }
}

// Takes the finished curve into the horizon for the curves after it. Columns it did not reach keep
// their limits, because the start values of the new arrays cannot win. The new arrays need no
// reset: what they hold is already merged.
void C3DGraphLayout::MergeHorizon()
{
    for (size_t c = 0; c < m_pnHorMin.size(); ++c) {
        m_pnHorMin[c] = std::min(m_pnHorMin[c], m_pnNewMin[c]);
        m_pnHorMax[c] = std::max(m_pnHorMax[c], m_pnNewMax[c]);
    }
}

// --- view ---

void C3DGraphLayout::SetView(int32_t nRight, int32_t nUp, float fLabelWidth, bool bWithMargin)
{
    const float L = 1000.0f;
    // The box is 1000 units along each edge, with half the height for matrix bars and landscapes.
    // The window follows from its diagonals, so that the box fits at any angle: W is 1414 / 1.75 =
    // 808, and H is 1732 / 1.9 = 912 for the cube or 1500 / 1.9 = 789 for the lower box.
    const float Lz = (m_nLayout == PL_MAT_BARS || m_nLayout == PL_MAT_LANDSCAPE) ? 500.0f : 1000.0f;
    const float d1 = std::sqrt(2.0f * L * L), d2 = std::sqrt(2.0f * L * L + Lz * Lz);
    const float W = d1 / 1.75f, H = d2 / 1.9f;
    float f = 0.0f, e = 0.0f;
    if (bWithMargin) {
        f = 0.0509f * d2;
        e = fLabelWidth >= 1.0f ? 2.35f * fLabelWidth : 0.0f;
    }
    m_pDC->SetViewport(GetPlotViewport());
    const CFloatRect win(-W - e, -H - f, W, H);
    m_pDC->SetWindow(win);

    // The title is left out during rotation. It uses the italic font, so the text font is selected
    // again afterwards for whatever is drawn next.
    if (!Rotating() && m_pSubOpt && m_pSubOpt->Get_bPlotHeader()) {
        float cw = 0.0f, ch = 0.0f;
        m_pDC->SetItalicFont(m_fCharWidth, m_fCharHeight, 1);
        m_pDC->GetCharSize(cw, ch);
        m_pDC->SetTextAlign(UDC_LEFT, UDC_TOP);
        const std::string sTitle = State() ? State()->m_sTitle : std::string();
        if (m_bColorScale)
            m_pDC->TextOut(CFloatPoint(win.left + cw, win.top - 1.8f * ch), sTitle);
        else
            m_pDC->TextOut(CFloatPoint(win.left + cw / 4.0f, win.top - ch / 8.0f), sTitle);
        m_pDC->SetTextFont(m_fCharWidth, m_fCharHeight, 1);
    }

    float x0 = m_fAxisStart[0], x1 = m_fAxisEnd[0], y0 = m_fAxisStart[1], y1 = m_fAxisEnd[1];
    const float z0 = m_fAxisStart[2], z1 = m_fAxisEnd[2];
    // Floating axes place their values in box units, and the second end may come out below the
    // first. The widths therefore use fabs, and the box corners take min and max.
    if (m_bFloatAxes) {
        x0 = FloatToBox(0, x0);
        x1 = FloatToBox(0, x1);
        y0 = FloatToBox(1, y0);
        y1 = FloatToBox(1, y1);
    }
    // Bars stand on whole numbers and are one unit wide, so the box needs half a unit more on each
    // side. Rows 1 to 4 give a width of 4, a scale of 250, and a box from 0.5 to 4.5.
    const float extra = m_nLayout == PL_MAT_BARS ? 1.0f : 0.0f;
    const float sx = ScaleFactor(1000.0f, std::fabs(x1 - x0) + extra);
    const float sy = ScaleFactor(1000.0f, std::fabs(y1 - y0) + extra);
    const float sz = ScaleFactor(Lz, z1 - z0);
    ResetMatrices();
    // The shift comes before the scale, so that the centre of the box lands on the origin, the
    // point the eye looks at and turns around.
    Translate(-(x0 + x1) / 2.0f, -(y0 + y1) / 2.0f, -(z0 + z1) / 2.0f);
    Scale(sx, sy, sz);
    m_BoxMin = {std::min(x0, x1) - extra / 2.0f, std::min(y0, y1) - extra / 2.0f, z0};
    m_BoxMax = {std::max(x0, x1) + extra / 2.0f, std::max(y0, y1) + extra / 2.0f, z1};
    // Matrix layouts are seen from further away than the scatter, which flattens their
    // perspective. Distance and screen distance are equal, so whatever lies at the depth of the
    // box centre keeps its size in the window.
    const float rho = (win.top - win.bottom) * (m_nLayout == PL_3V ? 2.5f : 3.5f);
    SetViewAngles(nRight, nUp, rho, rho);
}

// Prepares ranges, margins and colours for one drawing. It has to run before DrawFrame, which
// scales the axes from m_fViewRange and m_fMarginFactor.
void C3DGraphLayout::InitPlotView()
{
    if (m_pDC->IsPrinter())
        m_pDC->DrawViewportFrame();
    if (m_nPlotType == PT_MAT)
        if (const auto* p = dynamic_cast<const CMatPlot*>(FirstPlot())) {
            m_nRightAngle = p->m_nRightAngle;
            m_nUpAngle = p->m_nUpAngle;
        }
    if (CSubViewState* st = State())
        for (size_t a = 0; a < 3; ++a)
            m_fViewRange[a] = {st->m_fCurMin[a], st->m_fCurMax[a]};
    // With floating axes x runs backwards: a range of 1 to 8 becomes 8 to 1. Later code therefore
    // takes min and max of the two ends before it compares with them.
    if (m_bFloatAxes)
        std::swap(m_fViewRange[0][0], m_fViewRange[0][1]);
    m_fNiceRange[2] = m_fViewRange[2];
    if (m_nPlotType == PT_3V && m_pSubOpt && m_pSubOpt->Get_bEqualScale())
        EqualScaling();
    m_pDC->SetTextFont(m_fCharWidth, m_fCharHeight, 1);
    m_fMarginFactor = {0.025f, 0.025f, 0.025f};
    m_bVertAbsLabels = false;
    m_fPIDHeight = (m_pSubOpt && m_pSubOpt->Get_bShowPlotID()) ? 1.1f * m_fCharHeight : 0.0f;
    VCHECK_EXPR(m_fPIDHeight < 0.8f, "m_fPIDHeight < 0.8f", "C3DGraphLayout::InitPlotView");
    // Matrix and contour cube plots are coloured by their z range. Other plots need limits from
    // the variable chosen for colouring; without them the colour scale is switched off.
    if (m_nPlotType == PT_MAT || m_nPlotType == PT_CONTOUR_CUBE) {
        SetColorRange(m_fNiceRange[2][0], m_fNiceRange[2][1]);
    } else {
        float fMin = 0.0f, fMax = 0.0f;
        if (m_pSV && m_pSV->GetValOfVarLimits(&fMin, &fMax)) {
            m_bColorScale = m_pSubOpt && m_pSubOpt->Get_bSGSepWithColor();
            SetColorRange(fMin, fMax);
        } else {
            m_bColorScale = false;
        }
    }
}

// Gives the three axes one common range, the smallest that holds all of them: 0 to 10, -5 to 5 and
// 2 to 4 become -5 to 10 on each axis.
void C3DGraphLayout::EqualScaling()
{
    if (!VCHECK_EXPR(m_nPlotType == PT_3V, "m_nPlotType == PT_3V", "C3DGraphLayout::EqualScaling"))
        return;
    float lo = m_fViewRange[0][0], hi = m_fViewRange[0][1];
    for (size_t a = 1; a < 3; ++a) {
        lo = std::min(lo, m_fViewRange[a][0]);
        hi = std::max(hi, m_fViewRange[a][1]);
    }
    for (auto& r : m_fViewRange)
        r = {lo, hi};
}

void C3DGraphLayout::DrawFrame()
{
    // The axes must all be scaled before SetView, which builds the box from their starts and ends.
    // The integer switch comes first within the loop, because DefineEquidistance reads it.
    for (int32_t ax = 0; ax < 3; ++ax) {
        const size_t a = static_cast<size_t>(ax);
        m_bUseInteger[a] = GetAxisDataType(ax) == 2;
        DefineEquidistance(ax, m_fViewRange[a][0], m_fViewRange[a][1]);
    }
    float x0 = m_fViewRange[0][0], x1 = m_fViewRange[0][1], y0 = m_fViewRange[1][0], y1 = m_fViewRange[1][1];
    if (m_bFloatAxes) {
        x0 = FloatToBox(0, x0);
        x1 = FloatToBox(0, x1);
        y0 = FloatToBox(1, y0);
        y1 = FloatToBox(1, y1);
    }
    // The ends rounded to whole rows and columns, lower one first; InitAxes and DrawAxes take
    // their extent from these.
    m_nRowFirst = nint(std::min(x0, x1));
    m_nRowLast = nint(std::max(x0, x1));
    m_nColFirst = nint(std::min(y0, y1));
    m_nColLast = nint(std::max(y0, y1));
    WidenRange(m_fNiceRange[2][0], m_fNiceRange[2][1]);
    SetView(m_nRightAngle, m_nUpAngle, 0.0f, true);
    m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
    ResetView();
    // The frame is stored in device and window units after SetView has set the window, so both
    // describe the view just drawn.
    if (CSubViewState* st = State()) {
        const CFloatRect w = m_pDC->GetWindow();
        st->m_rcFrame = m_pDC->WindowToDevice(w);
        st->m_DataFrame = {w.left, w.top, w.right, w.bottom};
        st->m_nFontSize = m_pDC->GetDefaultFontSize();
    }
}

// Divides one axis into labelled steps. An x or y axis labelled by names or file positions, with
// constant distances between the names, goes to ScaleByConstNames; the z axis and all other cases
// get rounded steps from AXSCALE.
void C3DGraphLayout::DefineEquidistance(int32_t nAx, float fMin, float fMax)
{
    const size_t a = static_cast<size_t>(nAx);
    m_nPrefNoOfEqui[a] = PreferredNoOfEqui(nAx);
    const int32_t nType = m_nLabelType[a];
    if (!((nType == LL_NAME || nType == LL_POS_ON_FILE) && nAx < 2 && m_bConstNameDiff[a])) {
        int32_t nMajor = 0, nDigits = 0;
        AXSCALE(fMin, fMax, m_fAxisStart[a], m_fAxisEnd[a], m_fMajorStep[a], nMajor, m_fMinorStep[a],
                m_nPrefNoOfEqui[a], m_bUseInteger[a] ? 1 : 0, nDigits, m_fMarginFactor[a]);
        m_nNoOfMajor[a] = nMajor;
        m_nDecimals[a] = nDigits;
        // Ticks stand at both ends of each step, so 4 steps have 5 labels.
        m_nNoOfLabels[a] = nMajor + 1;
        m_fLabelStep[a] = m_fMajorStep[a];
        return;
    }
    ScaleByConstNames(nAx, nType, fMin, fMax);
}

// The wished number of steps grows with the diagonal of the drawing in inches: 8 by 6 inches give
// 10 / 1.5, rounded to 7. The limits hold it between 1 and 10, and the lower bound on the
// resolution prevents a division by zero.
int32_t C3DGraphLayout::PreferredNoOfEqui(int32_t /*nAx*/)
{
    const float w =
        static_cast<float>(m_pDC->DevWidth()) / static_cast<float>(std::max(1, m_pDC->Surface().PpiX()));
    const float h =
        static_cast<float>(m_pDC->DevHeight()) / static_cast<float>(std::max(1, m_pDC->Surface().PpiY()));
    return std::clamp(nint(std::sqrt(w * w + h * h) / 1.5f), 1, 10);
}

// --- axes and scales ---

void C3DGraphLayout::PlaceAxes(int32_t nRight, const SPoint3& lo, const SPoint3& hi)
{
    m_fTickX = (hi.x - lo.x) / 40.0f;
    m_fTickY = (hi.y - lo.y) / 40.0f;
    m_fTickZ = (hi.z - lo.z) / 40.0f;
    m_fScaleZ = lo.z;
    if (nRight < 0) {
        m_fCornerY = hi.y;
        m_fZEdgeX = lo.x;
        m_fXScaleY = lo.y;
        // Ticks are a fortieth of the edge and point out of the box, so their sign turns when the
        // scale moves to the lower side.
        m_fTickY = -m_fTickY;
        m_strYArrow = "-Y";
    } else {
        m_fCornerY = lo.y;
        m_fZEdgeX = hi.x;
        m_fXScaleY = hi.y;
        m_strYArrow = "Y";
    }
    if (std::abs(nRight) > 90) {
        m_fCornerX = hi.x;
        m_fZEdgeY = hi.y;
        m_fTickX = -m_fTickX;
        m_fYScaleX = lo.x;
        m_strXArrow = "-X";
    } else {
        m_fCornerX = lo.x;
        m_fZEdgeY = lo.y;
        m_fYScaleX = hi.x;
        m_strXArrow = "X";
    }
    // The z ticks leave the box along x when the z edge differs from the corner in x, and
    // otherwise along y. This must come last, since it uses the ticks with their final signs.
    if (m_fCornerX != m_fZEdgeX) {
        m_fZTickDX = m_fTickX;
        m_fZTickDY = 0.0f;
    } else {
        m_fZTickDX = 0.0f;
        m_fZTickDY = m_fTickY;
    }
}

void C3DGraphLayout::GetGridDivisions(int32_t& nx, int32_t& ny, int32_t& nz) const
{
    nx = 5 * m_nNoOfMajor[0];
    ny = 5 * m_nNoOfMajor[1];
    nz = 5 * m_nNoOfMajor[2];
}

// Draws the line of an axis through zero only where the other two axes both contain zero, because
// the line lies at 0 in those two directions. The former colour is restored at the end.
void C3DGraphLayout::DrawZeroLines()
{
    const int32_t nOld = m_pDC->SetColor(m_nColor + 2, CUserDC::GetCurBkColor());
    const auto has0 = [this](size_t a) { return m_fAxisStart[a] <= 0.0f && 0.0f <= m_fAxisEnd[a]; };
    if (has0(1) && has0(2))
        Line3D({m_fAxisStart[0], 0.0f, 0.0f}, {m_fAxisEnd[0], 0.0f, 0.0f});
    if (has0(0) && has0(2))
        Line3D({0.0f, m_fAxisStart[1], 0.0f}, {0.0f, m_fAxisEnd[1], 0.0f});
    if (has0(0) && has0(1))
        Line3D({0.0f, 0.0f, m_fAxisStart[2]}, {0.0f, 0.0f, m_fAxisEnd[2]});
    m_pDC->SetColor(nOld, CUserDC::GetCurBkColor());
}

// Writes the text one character at a time along the projected line, evenly spaced and centred on
// its middle. An empty text returns at once, as its length is a divisor below.
void C3DGraphLayout::TextAlongLine(const SPoint3& p, const SPoint3& q, const std::string& sText)
{
    if (sText.empty())
        return;
    float px = 0.0f, py = 0.0f, qx = 0.0f, qy = 0.0f;
    bool v1 = false, v2 = false;
    ProjectPoint(p.x, p.y, p.z, px, py, v1);
    ProjectPoint(q.x, q.y, q.z, qx, qy, v2);
    if (!v1 || !v2)
        return;
    // The ends are exchanged where needed, so that the text reads from left to right at any
    // viewing angle.
    if (qx < px) {
        std::swap(px, qx);
        std::swap(py, qy);
    }
    const float n = static_cast<float>(sText.size());
    float sx = (qx - px) / n, sy = (qy - py) / n;
    float cw = 0.0f, ch = 0.0f;
    m_pDC->GetCharSize(cw, ch);
    const float maxX = 1.35f * cw;
    // Characters are kept within 1.35 widths of each other. On a level line of 100 units, 5
    // characters would stand 20 apart; at a width of 10 the step becomes 13.5, and the vertical
    // step shrinks in the same ratio to keep the slope. The characters then stand from 23 to 77,
    // around the middle at 50.
    if (sx > maxX) {
        bool ok = false;
        const float r = GuardedDivide(maxX, sx, ok);
        if (ok)
            sy *= r;
        sx = maxX;
    }
    // On a steep line the vertical step is held to one character height.
    sy = std::clamp(sy, -ch, ch);
    const float mx = (px + qx) / 2.0f, my = (py + qy) / 2.0f;
    float x = mx - n / 2.0f * sx + sx / 2.0f, y = my - n / 2.0f * sy + sy / 2.0f;
    m_pDC->SetTextAlign(UDC_CENTER, UDC_TOP);
    for (char c : sText) {
        m_pDC->TextOut(CFloatPoint(x, y), std::string(1, c));
        x += sx;
        y += sy;
    }
}

void C3DGraphLayout::GetAxisNames(std::string& sSecond, std::string& sFirst) const
{
    // Both are cleared first, so a plot kind without names leaves them empty and AxisScaleXYZ
    // writes nothing. AxisScaleXYZ puts sSecond along x and sFirst along y.
    sSecond.clear();
    sFirst.clear();
    if (m_nPlotType == PT_3V)
        return;
    if (m_pDocData && m_pDocData->GetDocType() == PM_PREDEFINED) {
        if (m_pSV) {
            sSecond = m_pSV->GetVectorText(1);
            sFirst = m_pSV->GetVectorText(0);
        }
        return;
    }
    if (m_nPlotType != PT_MAT)
        return;
    // The name along x (the rows) is the rows' kind, the one along y the columns'.
    if (const CPlot* p = FirstPlot()) {
        p->GetVectorName(sSecond, 0, 0);
        p->GetVectorName(sFirst, 0, 1);
    }
}

// Draws ticks, labels and names on the edges chosen by PlaceAxes, which must have run before. The
// axes share the label array that EditAxis fills, so each axis is finished before the next one is
// edited.
void C3DGraphLayout::AxisScaleXYZ()
{
    if (Rotating())
        return;
    int32_t nLongest = 0;
    // Z scale.
    if (m_bShowScale[2]) {
        VCHECK_EXPR(!m_bFloatAxes, "! m_bFloatAxes", "C3DGraphLayout::AxisScaleXYZ");
        EditAxis(AX_Z, nLongest);
        m_pDC->SetTextAlign(UDC_RIGHT, UDC_BOTTOM);
        for (int32_t i = 0; i <= m_nNoOfMajor[2]; ++i) {
            const float v = static_cast<float>(i) * m_fMajorStep[2] + m_fAxisStart[2];
            const SPoint3 p{m_fZEdgeX, m_fZEdgeY, v};
            Line3D(p, {p.x + m_fZTickDX, p.y + m_fZTickDY, v});
            // The tick is drawn even where no label exists for it; the second limit keeps the
            // index inside the label array.
            if (i < m_nNoOfLabels[2] && i < MAX_LABELS)
                Text3D({p.x + 1.5f * m_fZTickDX, p.y + 1.5f * m_fZTickDY, v},
                       m_saLabels[static_cast<size_t>(i)]);
        }
    }
    // A matrix plot draws the ticks of axis a (X 0, Y 1) only within its view range.
    const auto inView = [this](size_t a, float v) {
        if (m_nPlotType != PT_MAT)
            return true;
        const float lo = std::min(m_fViewRange[a][0], m_fViewRange[a][1]);
        const float hi = std::max(m_fViewRange[a][0], m_fViewRange[a][1]);
        if (m_bFloatAxes)
            return v >= lo && v <= hi;
        // Without floating axes a tick counts by its nearest whole row or column: with a range of
        // 1 to 8, a tick at 8.4 is drawn and one at 8.6 is not.
        return nint(v) >= nint(lo) && nint(v) <= nint(hi);
    };
    float wX = 0.0f, wY = 0.0f;
    int32_t nX = 0, nY = 0;
    if (m_bShowScale[0]) {
        m_pDC->SetTextAlign(m_fCornerY != m_fZEdgeY ? UDC_RIGHT : UDC_LEFT, UDC_TOP);
        wX = EditAxis(AX_X, nX);
        if (m_bFloatAxes && m_nFloatAxesMode == 2)
            Line3D({FloatToBox(0, m_fAxisStart[0]), m_fXScaleY, m_fScaleZ},
                   {FloatToBox(0, m_fAxisEnd[0]), m_fXScaleY, m_fScaleZ});
        for (int32_t i = 0; i <= m_nNoOfMajor[0]; ++i) {
            float v = static_cast<float>(i) * m_fMajorStep[0] + m_fAxisStart[0];
            // Tested before FloatToBox, because the view range is held in axis values and not in
            // box units.
            if (!inView(0, v))
                continue;
            if (m_bFloatAxes)
                v = FloatToBox(0, v);
            Line3D({v, m_fXScaleY, m_fScaleZ}, {v, m_fXScaleY + m_fTickY, m_fScaleZ});
            if (i < m_nNoOfLabels[0] && i < MAX_LABELS)
                Text3D({v, m_fXScaleY + 1.5f * m_fTickY, m_fScaleZ}, m_saLabels[static_cast<size_t>(i)]);
        }
    }
    if (m_bShowScale[1]) {
        // The alignment is the reverse of the x axis, so the labels of the two scales run away
        // from each other.
        m_pDC->SetTextAlign(m_fCornerY != m_fZEdgeY ? UDC_LEFT : UDC_RIGHT, UDC_TOP);
        wY = EditAxis(AX_Y, nY);
        if (m_bFloatAxes && m_nFloatAxesMode == 2)
            Line3D({m_fYScaleX, FloatToBox(1, m_fAxisStart[1]), m_fScaleZ},
                   {m_fYScaleX, FloatToBox(1, m_fAxisEnd[1]), m_fScaleZ});
        for (int32_t i = 0; i <= m_nNoOfMajor[1]; ++i) {
            float v = static_cast<float>(i) * m_fMajorStep[1] + m_fAxisStart[1];
            if (!inView(1, v))
                continue;
            if (m_bFloatAxes)
                v = FloatToBox(1, v);
            Line3D({m_fYScaleX, v, m_fScaleZ}, {m_fYScaleX + m_fTickX, v, m_fScaleZ});
            if (i < m_nNoOfLabels[1] && i < MAX_LABELS)
                Text3D({m_fYScaleX + 1.5f * m_fTickX, v, m_fScaleZ}, m_saLabels[static_cast<size_t>(i)]);
        }
    }
    std::string sSecond, sFirst;
    GetAxisNames(sSecond, sFirst);
    // Widths in characters of the labels, as multiples of a tick.
    const float xp = m_fYScaleX + static_cast<float>(nY + 2) * m_fTickX;
    const float yp = m_fXScaleY + static_cast<float>(nX + 2) * m_fTickY;
    const float zp = m_fScaleZ - 3.0f * m_fTickZ;
    (void)wX;
    (void)wY;
    if (!sSecond.empty())
        TextAlongLine({m_fCornerX, yp, zp}, {m_fYScaleX, yp, zp}, sSecond);
    if (!sFirst.empty())
        TextAlongLine({xp, m_fCornerY, zp}, {xp, m_fXScaleY, zp}, sFirst);
}

// Needs the rows, columns and axis ends that DrawFrame sets. For bars the edges lie half a unit
// beyond the outer rows and columns, matching the box in SetView.
void C3DGraphLayout::InitAxes()
{
    const float h = m_nLayout == PL_MAT_BARS ? 0.5f : 0.0f;
    const SPoint3 lo{static_cast<float>(m_nRowFirst) - h, static_cast<float>(m_nColFirst) - h,
                     m_fAxisStart[2]};
    const SPoint3 hi{static_cast<float>(m_nRowLast) + h, static_cast<float>(m_nColLast) + h, m_fAxisEnd[2]};
    PlaceAxes(m_nRightAngle, lo, hi);
    m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
    AxisScaleXYZ();
}

// Draws a dotted grid on the floor wherever the surface does not cover it. It has to come after
// the surface has been merged into the horizon; with an untouched horizon every dot in view would
// appear.
void C3DGraphLayout::DrawAxes()
{
    if (!m_pSubOpt || !m_pSubOpt->Get_bGrid() || m_pnHorMin.empty())
        return;
    const float cx = static_cast<float>(m_nRowFirst + m_nRowLast) / 2.0f;
    const float cy = static_cast<float>(m_nColFirst + m_nColLast) / 2.0f;
    // At least 1, since a single row or column would otherwise shrink the grid to a line.
    const float ex = std::max(static_cast<float>(m_nRowLast - m_nRowFirst), 1.0f);
    const float ey = std::max(static_cast<float>(m_nColLast - m_nColFirst), 1.0f);
    // The grid is four times as wide as the data and centred on it: rows 1 to 11 give -14 to 26.
    const float x0 = cx - 2.0f * ex, y0 = cy - 2.0f * ey;
    const float dx = 4.0f * ex / 70.0f, dy = 4.0f * ey / 70.0f;
    const float z = m_fAxisStart[2];
    const auto dot = [&](float x, float y) {
        int32_t px = 0, py = 0;
        bool v = false;
        ToPixel(x, y, z, px, py, v);
        const int32_t h = v ? HorizonColumn(px) : -1;
        if (h < 0)
            return;
        const size_t c = static_cast<size_t>(h);
        const int32_t row = py - m_pDC->DeviceArea().top;
        // A dot on the limit itself counts as covered. Rows are counted from the top of the area,
        // as in HorizonLine.
        if (row > m_pnHorMax[c] || row < m_pnHorMin[c])
            m_pDC->SetPixel(px, py);
    };
    // Every seventh of the 70 steps carries a line, which makes 11 in each direction. The two
    // calls exchange i and j, so one pass dots both sets of lines.
    for (int32_t i = 0; i <= 70; i += 7)
        for (int32_t j = 0; j <= 70; ++j) {
            dot(x0 + static_cast<float>(i) * dx, y0 + static_cast<float>(j) * dy);
            dot(x0 + static_cast<float>(j) * dx, y0 + static_cast<float>(i) * dy);
        }
    int32_t px = 0, py = 0;
    bool v = false;
    ToPixel(x0 + 70.0f * dx, y0 + 70.0f * dy, z, px, py, v);
    if (v)
        m_pDC->SetPixel(px, py);
}

// Each loop pair draws the four edges parallel to one axis, twelve in all.
void C3DGraphLayout::DrawBoxEdges(const SPoint3& lo, const SPoint3& hi)
{
    m_pDC->SetColor(GetFgColor(), CUserDC::GetCurBkColor());
    const float xs[2] = {lo.x, hi.x}, ys[2] = {lo.y, hi.y}, zs[2] = {lo.z, hi.z};
    for (float a : xs)
        for (float b : ys)
            Line3D({a, b, lo.z}, {a, b, hi.z});
    for (float a : xs)
        for (float c : zs)
            Line3D({a, lo.y, c}, {a, hi.y, c});
    for (float b : ys)
        for (float c : zs)
            Line3D({lo.x, b, c}, {hi.x, b, c});
}

// Acts only while the view is rotated, when AxisScaleXYZ draws nothing. It uses the box kept by
// SetView, so SetView must have run for the current angles.
void C3DGraphLayout::PostPlot()
{
    if (!Rotating())
        return;
    DrawBoxEdges(m_BoxMin, m_BoxMax);
    m_pDC->SetTextFont(m_fCharWidth, m_fCharHeight, 1);
    m_pDC->SetColor(GetFgColor(), CUserDC::GetCurBkColor());
    m_pDC->SetTextAlign(UDC_LEFT, UDC_BOTTOM);
    // Measured on the longer caption, so both captions start at one x and the right-aligned
    // numbers end at another, clear of the text.
    const float w = m_pDC->GetTextExtent("Right Angle:").cx;
    float c = 0.0f, h = 0.0f;
    m_pDC->GetCharSize(c, h);
    const CFloatRect win = m_pDC->GetWindow();
    const float r = win.right, b = win.bottom;
    m_pDC->TextOut(CFloatPoint(r - 2.0f * w, b + 2.0f * h), "Up Angle:");
    m_pDC->TextOut(CFloatPoint(r - 2.0f * w, b + h), "Right Angle:");
    m_pDC->SetTextAlign(UDC_RIGHT, UDC_BOTTOM);
    m_pDC->TextOut(CFloatPoint(r - w + 3.0f * c, b + 2.0f * h), std::to_string(m_nUpAngle));
    m_pDC->TextOut(CFloatPoint(r - w + 3.0f * c, b + h), std::to_string(m_nRightAngle));
}

// Projects the point and then draws its marker and label in the window plane, so both keep their
// size at any depth. A point out of view draws nothing.
void C3DGraphLayout::WriteMarker(const CPlot* pPlot, int32_t nIdx, float x, float y, float z)
{
    const int32_t nDir = m_pSubOpt ? m_pSubOpt->Get_nNameSource() : 0;
    VCHECK_EXPR(nDir == 0, "m_pSubOpt->Get_nNameSource() == 0", "C3DGraphLayout::WriteMarker 1");
    float px = 0.0f, py = 0.0f;
    bool v = false;
    ProjectPoint(x, y, z, px, py, v);
    if (!v || !pPlot)
        return;
    const CFloatPoint p(px, py);
    std::string sLabel;
    // Sample group symbols end the work here, ahead of the marker layout and without a label from
    // this method.
    if (m_bSepWithSymb) {
        WriteSymbolSG(pPlot, nIdx, px, py, 34);
        return;
    }
    const int32_t nLayout = m_pSubOpt ? m_pSubOpt->Get_nMarkerLayout() : 1;
    if (m_bSepWithColor && m_pSubOpt && m_pSubOpt->Get_nSGMarkerLayout() == ML_VALUE_OF_VAR) {
        m_pDC->DrawSymbol(p, 34);
        sLabel =
            m_pSV && m_pSV->HasMarkerNames() ? m_pSV->GetMarkerName(nIdx) : pPlot->GetCellName(0, nIdx, nDir);
    } else if (nLayout == 3) {
        const int32_t c = CUserDC::GetCurColor();
        // The symbol number follows the current colour: colour 50 gives symbol 5 on a printer and
        // 48 elsewhere.
        m_pDC->DrawSymbol(p, m_pDC->IsPrinter() ? c - 45 : c - 2);
        return;
    } else {
        m_pDC->DrawSymbol(p, 34);
        switch (nLayout) {
        case 1:
            sLabel = MaskMarkerName(pPlot->GetCellName(0, nIdx, nDir));
            break;
        case 2:
            sLabel = pPlot->GetCellNumSet(0, nIdx, nDir);
            break;
        case 4:
            sLabel = pPlot->GetCellLevelName(0, nIdx, nDir);
            break;
        case 5:
            sLabel = pPlot->GetCellNumRaw(0, nIdx, nDir);
            break;
        default:
            VCHECK_EXPR(false, "FALSE", "C3DGraphLayout::WriteMarker 3");
            break;
        }
    }
    m_pDC->SetTextFont(m_fCharWidth, m_fCharHeight, 1);
    const CFloatRect win = m_pDC->GetWindow();
    // The label goes to the left when it would pass the window's right side: with offset 2, width
    // 9 and a limit of 100, a point at 90 would reach 101, so its label ends at 88 instead.
    if (px + m_fLabelOffset + m_pDC->GetTextExtent(sLabel).cx > win.right) {
        m_pDC->SetTextAlign(UDC_RIGHT, UDC_MIDDLE);
        m_pDC->TextOut(CFloatPoint(px - m_fLabelOffset, py), sLabel);
    } else {
        m_pDC->SetTextAlign(UDC_LEFT, UDC_MIDDLE);
        m_pDC->TextOut(CFloatPoint(px + m_fLabelOffset, py), sLabel);
    }
}

// Fills pList with captions and values in turn, so a reader can take the entries in pairs. Only
// the PL_3V layout gives any.
void C3DGraphLayout::GetObjectInfo(const CBrowserInfo* pInfo, std::vector<std::string>* pList)
{
    if (m_nLayout != PL_3V || !pInfo || !pList || !m_pPlotList)
        return;
    const CPlot* pPlot = nullptr;
    int32_t k = 1;
    for (const CPlot* p : *m_pPlotList)
        if (k++ == pInfo->m_nPlotNo) {
            pPlot = p;
            break;
        }
    if (!VCHECK_EXPR(pPlot != nullptr, "pPlot != NULL", "C3VLayout::GetObjectInfo 1"))
        return;
    const int32_t n = pInfo->m_nElement;
    std::string sNumber = std::to_string(n);
    std::string sCalVal;
    if (pPlot->HasCalValSamples() && pPlot->GetCalValText(n, sCalVal))
        sNumber += " (" + sCalVal + ")";
    pList->push_back("Number:");
    pList->push_back(sNumber);
    pList->push_back("Name:");
    pList->push_back(pInfo->m_sName);
    const char* captions[3] = {"X Value:", "Y Value:", "Z Value:"};
    for (int32_t v = 0; v < 3; ++v) {
        const CPlotVector* pv = pPlot->GetPlotVector(v + 1);
        // A missing vector is treated like a missing value: it is reported, but its pair is still
        // added, so the list keeps its fixed order.
        const float f = pv ? pv->GetValue(n) : fMissing;
        VCHECK_EXPR(!IsMiss(f), "! IsMiss( fValue )", "C3VLayout::GetObjectInfo 2");
        pList->push_back(captions[v]);
        pList->push_back(FormatPlotValue(f));
    }
}
