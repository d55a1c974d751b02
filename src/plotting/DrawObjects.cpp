/*
 * Keeps, draws, hit-tests, edits and stores the lines, texts and ellipses laid over a plot, and
 * computes the rectangle of a drag. An object holds its place twice, as m_WorldRect in plot units
 * and as m_DevRect in pixels, joined by the scale and origins that SetMapping stores. SetMapping
 * itself moves neither rectangle: WorldToDevice derives the pixels afterwards, and SetDeviceRect
 * goes the other way after a move. A text has no fixed extent, so a change of its font or mapping
 * sets m_bRecalc and the next Draw measures it. HitTest names the handle under a point,
 * AnchorPoint gives the point opposite to it, and CDrawTrack::Adjust turns mouse positions into
 * rectangles.
 */
#include "plotting/DrawObjects.h"

#include "base/Assert.h"
#include "numeric/MathUtils.h"
#include "platform/Archive.h"
#include "plotting/UserDC.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_SERIAL(CDrawObject, plat::CObject, 0)
IMPLEMENT_SERIAL(CDrawText, CDrawObject, 0)
IMPLEMENT_SERIAL(CDrawLine, CDrawObject, 0)

namespace {

// Leaves a load by an exception. The fields read so far stay in the object, so an object whose
// loading threw must not be used.
[[noreturn]] void ThrowBad(plat::CArchive& ar)
{
    ar.Throw(plat::CArchiveException::badIndex);
}

// The two centre masks cover the right and bottom bits as well, so 0 and the even values up to 30
// pass, while 1, 32 or a negative number fail. A lone 4 passes too; RecalculateSize then treats it
// as left-anchored, since neither the full centre mask nor the right bit matches.
bool ValidAlign(int32_t n)
{
    return (n & ~(DRAW_ALIGN_HCENTER | DRAW_ALIGN_VCENTER)) == 0;
}

} // namespace

SPen DrawPen(int32_t nStyle, PlotColor color, int32_t nWidth)
{
    // The position in this table is the stored style number, so reordering it would change the
    // look of objects already saved.
    static constexpr EPenStyle kStyles[kNoOfDrawLineStyles] = {
        EPenStyle::Solid, EPenStyle::Dash, EPenStyle::Dot, EPenStyle::DashDot, EPenStyle::DashDotDot};
    const EPenStyle s = nStyle >= 0 && nStyle < kNoOfDrawLineStyles ? kStyles[nStyle] : EPenStyle::Solid;
    return SPen{s, color, std::max(1, nWidth)};
}

// --- the base ----------------------------------------------------------------------------------

void CDrawObject::CopyFrom(const CDrawObject& src)
{
    if (&src == this)
        return;
    m_nObjectType = src.m_nObjectType;
    m_fPixPerUnitX = src.m_fPixPerUnitX;
    m_fPixPerUnitY = src.m_fPixPerUnitY;
    m_nDevOrgX = src.m_nDevOrgX;
    m_nDevOrgY = src.m_nDevOrgY;
    m_fOrgX = src.m_fOrgX;
    m_fOrgY = src.m_fOrgY;
    m_WorldRect = src.m_WorldRect;
    m_DevRect = src.m_DevRect;
    m_nLineWidth = src.m_nLineWidth;
    m_nLineStyle = src.m_nLineStyle;
    m_nColorIndex = src.m_nColorIndex;
    m_bShown = src.m_bShown;
    m_bSelected = src.m_bSelected;
}

// The mapping, m_bShown and m_bSelected are not stored. After a load they hold what the object had
// before, so a mapping must be set before its pixels mean anything.
void CDrawObject::SerializeBase(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<uint16_t>(m_nObjectType);
        // The order is x1, x2, y1, y2, which differs from the declaration order of SWorldRect. The
        // reading below has to match it.
        ar << m_WorldRect.x1 << m_WorldRect.x2 << m_WorldRect.y1 << m_WorldRect.y2;
        ar << m_DevRect.left << m_DevRect.top << m_DevRect.right << m_DevRect.bottom;
        ar << m_nLineWidth << m_nLineStyle << m_nColorIndex;
        return;
    }
    // 46 bytes: 2 for the kind, 16 for the four floats, 16 for the four pixel coordinates and 12
    // for width, style and colour. A field added above needs its size added here.
    ar.CheckAvailable(2 + 16 + 16 + 12);
    uint16_t w = 0;
    ar >> w;
    m_nObjectType = w;
    ar >> m_WorldRect.x1 >> m_WorldRect.x2 >> m_WorldRect.y1 >> m_WorldRect.y2;
    ar >> m_DevRect.left >> m_DevRect.top >> m_DevRect.right >> m_DevRect.bottom;
    ar >> m_nLineWidth >> m_nLineStyle >> m_nColorIndex;
    // A NaN or an infinity would pass through ToDevX and ToDevY into a rounding to an integer that
    // has no meaning for it.
    for (float f : {m_WorldRect.x1, m_WorldRect.x2, m_WorldRect.y1, m_WorldRect.y2})
        if (!std::isfinite(f))
            ThrowBad(ar);
    // Style and colour are used as indices later, hence the strict upper bounds. A width of 0 is
    // accepted, since the pen is raised to one pixel when it is made.
    if (m_nLineWidth < 0 || m_nLineWidth > kMaxDrawLineWidth || m_nLineStyle < 0 ||
        m_nLineStyle >= kNoOfDrawLineStyles || m_nColorIndex < 0 || m_nColorIndex >= kNoOfDrawColors)
        ThrowBad(ar);
}

void CDrawObject::Serialize(plat::CArchive& ar)
{
    SerializeBase(ar);
    // A plain object stands for an ellipse; the other kinds have classes of their own.
    if (ar.IsLoading() && m_nObjectType != drawEllipse)
        ThrowBad(ar);
}

// This member and the next three have no behaviour for a plain object: a call fails the check, and
// the values returned after it mean no change, a miss and the zero point.
bool CDrawObject::SelectProperties(IDrawItemDialogs*)
{
    VCHECK_EXPR(false, "FALSE", "CDrawObject::SelectProperties");
    return false;
}

int32_t CDrawObject::HitTest(int32_t, int32_t) const
{
    VCHECK_EXPR(false, "FALSE", "CDrawObject::HitTest");
    return 0;
}

SDevPoint CDrawObject::AnchorPoint(int32_t) const
{
    VCHECK_EXPR(false, "FALSE", "CDrawObject::AnchorPoint");
    return {};
}

void CDrawObject::Draw(IPlotSurface&)
{
    VCHECK_EXPR(false, "FALSE", "CDrawObject::Draw");
}

void CDrawObject::SetMapping(float fPixPerUnitX, float fPixPerUnitY, int32_t nDevOrgX, int32_t nDevOrgY,
                             float fOrgX, float fOrgY, int32_t)
{
    m_fPixPerUnitX = fPixPerUnitX;
    m_fPixPerUnitY = fPixPerUnitY;
    m_nDevOrgX = nDevOrgX;
    m_nDevOrgY = nDevOrgY;
    m_fOrgX = fOrgX;
    m_fOrgY = fOrgY;
}

// Pixels are the device origin plus the scaled distance from the plot origin, rounded. With
// m_nDevOrgX 100, m_fOrgX 2 and 10 pixels per unit, x = 5 gives 100 + 3 * 10 = 130.
int32_t CDrawObject::ToDevX(float x) const
{
    return nint(static_cast<float>(m_nDevOrgX) + (x - m_fOrgX) * m_fPixPerUnitX);
}

int32_t CDrawObject::ToDevY(float y) const
{
    return nint(static_cast<float>(m_nDevOrgY) + (y - m_fOrgY) * m_fPixPerUnitY);
}

// The inverse of ToDevX and ToDevY, without normalising: a rectangle with right < left keeps that
// order in x1 and x2, so a line keeps its direction. With origin 100, plot origin 2 and scale 10,
// left = 130 gives x1 = 5.
void CDrawObject::SetDeviceRect(const SDevRect& r)
{
    m_DevRect = r;
    // Without a scale there is no way back to plot units: the world rectangle stays.
    if (m_fPixPerUnitX != 0.0f) {
        m_WorldRect.x1 = static_cast<float>(r.left - m_nDevOrgX) / m_fPixPerUnitX + m_fOrgX;
        m_WorldRect.x2 = static_cast<float>(r.right - m_nDevOrgX) / m_fPixPerUnitX + m_fOrgX;
    }
    if (m_fPixPerUnitY != 0.0f) {
        m_WorldRect.y1 = static_cast<float>(r.top - m_nDevOrgY) / m_fPixPerUnitY + m_fOrgY;
        m_WorldRect.y2 = static_cast<float>(r.bottom - m_nDevOrgY) / m_fPixPerUnitY + m_fOrgY;
    }
}

void CDrawObject::WorldToDevice()
{
    m_DevRect = {ToDevX(m_WorldRect.x1), ToDevY(m_WorldRect.y1), ToDevX(m_WorldRect.x2),
                 ToDevY(m_WorldRect.y2)};
}

SDevRect CDrawObject::NormalDevRect() const
{
    return {std::min(m_DevRect.left, m_DevRect.right), std::min(m_DevRect.top, m_DevRect.bottom),
            std::max(m_DevRect.left, m_DevRect.right), std::max(m_DevRect.top, m_DevRect.bottom)};
}

// The shift is cut on the side it heads for. With b.right 200 and n.right 195, dx = 10 becomes 5.
// An object already past that edge gets 0 and is not pulled back, because the cut value may not
// change sign.
void CDrawObject::MoveBy(const SDevRect& b, int32_t dx, int32_t dy)
{
    const SDevRect n = NormalDevRect();
    if (dx > 0)
        dx = std::max(0, std::min(dx, b.right - n.right));
    else if (dx < 0)
        dx = std::min(0, std::max(dx, b.left - n.left));
    if (dy > 0)
        dy = std::max(0, std::min(dy, b.bottom - n.bottom));
    else if (dy < 0)
        dy = std::min(0, std::max(dy, b.top - n.top));
    // The limits came from the normalised rectangle, but the raw one is moved, so that the first
    // and last ends of a line are not exchanged. SetDeviceRect brings the world rectangle along.
    SetDeviceRect({m_DevRect.left + dx, m_DevRect.top + dy, m_DevRect.right + dx, m_DevRect.bottom + dy});
    m_bShown = true;
}

void CDrawObject::DrawMarker(IPlotSurface& surface, int32_t x, int32_t y)
{
    const PlotColor c = CUserDC::GetSchemeColor(1);
    surface.Rectangle({x - 2, y - 2, x + 2, y + 2}, SPen{EPenStyle::Solid, c, 1}, SBrush{true, c});
}

// --- text --------------------------------------------------------------------------------------

void CDrawText::CopyFrom(const CDrawObject& src)
{
    if (&src == this)
        return;
    // Both the class and the stored kind must be that of a text. The check stands before the base
    // copy, so a refused source leaves this object as it was.
    const auto* t = dynamic_cast<const CDrawText*>(&src);
    if (!VCHECK_EXPR(t && src.GetObjectType() == drawText, "ASrc.GetObjectType() == drawText",
                     "CDrawText::operator="))
        return;
    CDrawObject::CopyFrom(src);
    m_nAlign = t->m_nAlign;
    m_strText = t->m_strText;
    m_strFontName = t->m_strFontName;
    m_nSizeStep = t->m_nSizeStep;
    m_nBaseSize = t->m_nBaseSize;
    m_bRecalc = t->m_bRecalc;
}

void CDrawText::Serialize(plat::CArchive& ar)
{
    SerializeBase(ar);
    if (ar.IsStoring()) {
        ar << m_nAlign << m_strText << m_strFontName << m_nSizeStep;
        return;
    }
    // The kind is checked before the text fields are read, because another kind has no such fields
    // behind its base part. m_nBaseSize is not stored and comes from SetMapping.
    if (m_nObjectType != drawText)
        ThrowBad(ar);
    ar >> m_nAlign >> m_strText >> m_strFontName >> m_nSizeStep;
    if (!ValidAlign(m_nAlign) || m_nSizeStep < -1 || m_nSizeStep > 1)
        ThrowBad(ar);
    // The extent is measured again at the next drawing.
    m_bRecalc = true;
}

bool CDrawText::SelectProperties(IDrawItemDialogs* pDialogs)
{
    if (!pDialogs)
        return false;
    // The dialog works on a copy, so cancelling or clearing the text leaves the object untouched.
    // Confirmed values are brought into range, an invalid alignment becomes 0, and an empty face
    // keeps the present font.
    STextProps p{m_strText, m_nSizeStep, m_nAlign, m_nColorIndex, m_strFontName};
    if (!pDialogs->TextProperties(p) || p.sText.empty())
        return false;
    m_strText = p.sText;
    m_nSizeStep = std::clamp(p.nSizeStep, -1, 1);
    m_nAlign = ValidAlign(p.nAlign) ? p.nAlign : 0;
    m_nColorIndex = std::clamp(p.nColor, 0, kNoOfDrawColors - 1);
    m_strFontName = p.sFace.empty() ? m_strFontName : p.sFace;
    m_bRecalc = true;
    return true;
}

int32_t CDrawText::HitTest(int32_t x, int32_t y) const
{
    const SDevRect r = NormalDevRect();
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom ? 1 : 0;
}

// A text has no size handles: HitTest yields 0 or 1, and the body's anchor is its centre.
SDevPoint CDrawText::AnchorPoint(int32_t nCode) const
{
    if (nCode <= 0)
        return {};
    return {(m_DevRect.left + m_DevRect.right) / 2, (m_DevRect.top + m_DevRect.bottom) / 2};
}

void CDrawText::SetMapping(float fPixPerUnitX, float fPixPerUnitY, int32_t nDevOrgX, int32_t nDevOrgY,
                           float fOrgX, float fOrgY, int32_t nBaseSize)
{
    // The comparison has to come before the base call, which overwrites the old mapping. The
    // text's extent is fixed in pixels, so a new scale changes its extent in plot units.
    if (nBaseSize != m_nBaseSize || fPixPerUnitX != m_fPixPerUnitX || fPixPerUnitY != m_fPixPerUnitY ||
        nDevOrgX != m_nDevOrgX || nDevOrgY != m_nDevOrgY || fOrgX != m_fOrgX || fOrgY != m_fOrgY) {
        m_bRecalc = true;
        m_nBaseSize = nBaseSize;
    }
    CDrawObject::SetMapping(fPixPerUnitX, fPixPerUnitY, nDevOrgX, nDevOrgY, fOrgX, fOrgY, nBaseSize);
}

SFontSpec CDrawText::Font(const IPlotSurface& surface) const
{
    SFontSpec f;
    f.face = m_strFontName;
    // Points are 1/72 inch. A base size of 10 with size step 1 gives 12 points, which at 96 pixels
    // per inch is 96 * 12 / 72 = 16 pixels.
    f.height = std::max(1, surface.PpiY() * PointSize() / 72);
    return f;
}

void CDrawText::RecalculateSize(IPlotSurface& surface)
{
    int32_t cx = 0, cy = 0;
    surface.TextExtent(m_strText, Font(surface), cx, cy);
    SWorldRect& w = m_WorldRect;
    if (m_fPixPerUnitX != 0.0f) {
        const float ex = static_cast<float>(cx) / m_fPixPerUnitX;
        // The centre mask 6 contains the right bit 2, so it must be compared whole and first;
        // otherwise a centred text would be taken for a right-anchored one. With x1 = 2, x2 = 6
        // and an extent of 3 units, the centre 4 stays and the ends become 2.5 and 5.5.
        if ((m_nAlign & DRAW_ALIGN_HCENTER) == DRAW_ALIGN_HCENTER) {
            const float c = (w.x1 + w.x2) / 2.0f;
            w.x1 = c - ex / 2.0f;
            w.x2 = c + ex / 2.0f;
        } else if (m_nAlign & DRAW_ALIGN_RIGHT) {
            w.x1 = w.x2 - ex;
        } else {
            w.x2 = w.x1 + ex;
        }
    }
    if (m_fPixPerUnitY != 0.0f) {
        // With a negative scale ey is negative too: 20 pixels at -10 per unit give -2, so y1 = 5
        // leads to y2 = 3, which lies 20 pixels further down.
        const float ey = static_cast<float>(cy) / m_fPixPerUnitY;
        if ((m_nAlign & DRAW_ALIGN_VCENTER) == DRAW_ALIGN_VCENTER) {
            const float c = (w.y1 + w.y2) / 2.0f;
            w.y1 = c - ey / 2.0f;
            w.y2 = c + ey / 2.0f;
        } else if (m_nAlign & DRAW_ALIGN_BOTTOM) {
            w.y1 = w.y2 - ey;
        } else {
            w.y2 = w.y1 + ey;
        }
    }
    WorldToDevice();
    m_bRecalc = false;
}

void CDrawText::Draw(IPlotSurface& surface)
{
    // Measured before the test for m_bShown, so a hidden text gets a current rectangle as well.
    if (m_bRecalc)
        RecalculateSize(surface);
    if (!m_bShown)
        return;
    const PlotColor color = CUserDC::GetSchemeColor(m_nColorIndex);
    surface.Text(m_strText, Font(surface), m_DevRect.left, m_DevRect.top, color,
                 SDevRect{0, 0, surface.Width(), surface.Height()});
    if (m_bSelected) {
        const SDevRect r = NormalDevRect();
        const PlotColor c1 = CUserDC::GetSchemeColor(1);
        surface.Rectangle({r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}, SPen{EPenStyle::Solid, c1, 1},
                          SBrush{});
        for (const SDevPoint& p : {SDevPoint{r.left, r.top}, SDevPoint{r.right, r.top},
                                   SDevPoint{r.left, r.bottom}, SDevPoint{r.right, r.bottom}})
            DrawMarker(surface, p.x, p.y);
    }
}

// --- line --------------------------------------------------------------------------------------

void CDrawLine::Serialize(plat::CArchive& ar)
{
    SerializeBase(ar);
    if (ar.IsLoading() && m_nObjectType != drawLine)
        ThrowBad(ar);
}

bool CDrawLine::SelectProperties(IDrawItemDialogs* pDialogs)
{
    if (!pDialogs)
        return false;
    SLineProps p{m_nColorIndex, m_nLineStyle, m_nLineWidth};
    if (!pDialogs->LineProperties(p))
        return false;
    m_nColorIndex = std::clamp(p.nColor, 0, kNoOfDrawColors - 1);
    m_nLineStyle = std::clamp(p.nStyle, 0, kNoOfDrawLineStyles - 1);
    m_nLineWidth = std::clamp(p.nWidth, kMinDrawLineWidth, kMaxDrawLineWidth);
    return true;
}

int32_t CDrawLine::HitTest(int32_t x, int32_t y) const
{
    const SDevRect& d = m_DevRect;
    auto nearEnd = [x, y](int32_t ex, int32_t ey) {
        // A square of four pixels, from ex - 2 to ex + 1. The ends are tested before the body, so
        // a handle wins where both would match.
        return x >= ex - 2 && x < ex + 2 && y >= ey - 2 && y < ey + 2;
    };
    if (nearEnd(d.left, d.top))
        return 2;
    if (nearEnd(d.right, d.bottom))
        return 32;
    const SDevRect n = NormalDevRect();
    // The distance below is to the endless line through both ends; this box, three pixels larger
    // than the line's own, keeps points on its extension from counting.
    if (!(x > n.left - 3 && x < n.right + 3 && y > n.top - 3 && y < n.bottom + 3))
        return 0;
    double dist = 0.0;
    // A vertical line has no finite slope, so its distance is taken horizontally. This also covers
    // a line whose two ends coincide.
    if (d.right == d.left) {
        dist = std::abs(x - d.right);
    } else {
        const double m = static_cast<double>(d.bottom - d.top) / (d.right - d.left);
        const double b = d.top - d.left * m;
        // The perpendicular distance to y = m x + b. For a line from (0, 0) to (30, 40), the point
        // (18, 20) gives |20 - 24| / (5 / 3) = 2.4, a hit.
        dist = std::abs(y - m * x - b) / std::sqrt(m * m + 1.0);
    }
    return dist < 4.0 ? 1 : 0;
}

SDevPoint CDrawLine::AnchorPoint(int32_t nCode) const
{
    if (nCode == 1 || nCode == 2)
        return {m_DevRect.right, m_DevRect.bottom};
    if (nCode == 32)
        return {m_DevRect.left, m_DevRect.top};
    return {};
}

// Widths count pixels at 96 per inch. Width 2 at 300 per inch gives 600 / 96 = 6, and width 1 at
// 72 would truncate to 0 and is raised to 1.
int32_t CDrawLine::PenWidth(int32_t nPpiX) const
{
    return std::max(1, m_nLineWidth * nPpiX / 96);
}

void CDrawLine::Draw(IPlotSurface& surface)
{
    if (!m_bShown)
        return;
    const SPen pen = DrawPen(m_nLineStyle, CUserDC::GetSchemeColor(m_nColorIndex), PenWidth(surface.PpiX()));
    surface.Line(m_DevRect.left, m_DevRect.top, m_DevRect.right, m_DevRect.bottom, pen);
    if (m_bSelected) {
        DrawMarker(surface, m_DevRect.left - 1, m_DevRect.top - 1);
        DrawMarker(surface, m_DevRect.right - 1, m_DevRect.bottom - 1);
    }
}

// --- ellipse -----------------------------------------------------------------------------------

int32_t CDrawEllipse::HitTest(int32_t x, int32_t y) const
{
    const SDevRect n = NormalDevRect();
    auto nearCorner = [x, y](int32_t cx, int32_t cy) {
        return x >= cx - 2 && x < cx + 2 && y >= cy - 2 && y < cy + 2;
    };
    if (nearCorner(n.left, n.top))
        return 2;
    if (nearCorner(n.right, n.bottom))
        return 32;
    // Inside the outline, widened by the pen and a little more for thin ellipses.
    const double grow = m_nLineWidth / 2.0 + 2.0;
    // The half axes are enlarged by grow, so with a width of 0 or more they are at least 2 and a
    // flat ellipse causes no division by zero. A box of 40 by 20 with pen 2 has a = 23 and b = 13.
    const double a = (n.right - n.left) / 2.0 + grow, b = (n.bottom - n.top) / 2.0 + grow;
    const double dx = (x - (n.left + n.right) / 2.0) / a, dy = (y - (n.top + n.bottom) / 2.0) / b;
    return dx * dx + dy * dy <= 1.0 ? 1 : 0;
}

SDevPoint CDrawEllipse::AnchorPoint(int32_t nCode) const
{
    const SDevRect n = NormalDevRect();
    if (nCode == 1 || nCode == 2)
        return {n.right, n.bottom};
    if (nCode == 32)
        return {n.left, n.top};
    return {};
}

void CDrawEllipse::Draw(IPlotSurface& surface)
{
    if (!m_bShown)
        return;
    const SDevRect n = NormalDevRect();
    surface.Ellipse(n, DrawPen(m_nLineStyle, CUserDC::GetSchemeColor(m_nColorIndex), m_nLineWidth), SBrush{});
    if (m_bSelected) {
        DrawMarker(surface, n.left - 1, n.top - 1);
        DrawMarker(surface, n.right - 1, n.bottom - 1);
    }
}

// --- drags -------------------------------------------------------------------------------------

CDrawTrack CDrawTrack::Move(const CDrawObject& obj, const SDevRect& bounds, SDevPoint grab)
{
    CDrawTrack t;
    t.m_bLine = obj.TracksAsLine();
    t.m_Bounds = bounds;
    const SDevRect& d = obj.m_DevRect;
    // Taken from the raw rectangle, so the size is negative for a line that runs left or up. For
    // (10, 10) to (50, 30) grabbed at (20, 15), the size is (40, 20) and the offset (10, 5).
    t.m_Size = {d.right - d.left, d.bottom - d.top};
    t.m_Offset = {grab.x - d.left, grab.y - d.top};
    return t;
}

CDrawTrack CDrawTrack::Size(const CDrawObject& obj, const SDevRect& bounds, SDevPoint anchor)
{
    CDrawTrack t;
    t.m_bSize = true;
    t.m_bLine = obj.TracksAsLine();
    t.m_Bounds = bounds;
    t.m_Anchor = anchor;
    return t;
}

SDevRect CDrawTrack::Adjust(int32_t x, int32_t y) const
{
    const SDevRect& b = m_Bounds;
    SDevRect r{};
    if (m_bSize) {
        // std::clamp needs its lower limit not above the upper one, hence the inner max for
        // reversed bounds. The anchor becomes the first corner and the mouse the last, so a line
        // sized by its first end comes back with its ends exchanged.
        r = {std::clamp(m_Anchor.x, b.left, std::max(b.left, b.right)),
             std::clamp(m_Anchor.y, b.top, std::max(b.top, b.bottom)),
             std::clamp(x, b.left, std::max(b.left, b.right)),
             std::clamp(y, b.top, std::max(b.top, b.bottom))};
        return r;
    }
    r.right = std::clamp(m_Size.x + x - m_Offset.x, b.left, std::max(b.left, b.right));
    r.bottom = std::clamp(m_Size.y + y - m_Offset.y, b.top, std::max(b.top, b.bottom));
    // The size is kept and the whole rectangle pushed back. With bounds 0 to 100 and width 40,
    // right = 30 gives left = -10, which becomes 0 to 40. With width -40, right = 80 gives left =
    // 120, which becomes 100 to 60.
    r.left = r.right - m_Size.x;
    if (r.left < b.left) {
        r.left = b.left;
        r.right = r.left + m_Size.x;
    } else if (r.left > b.right) {
        r.left = b.right;
        r.right = r.left + m_Size.x;
    }
    r.top = r.bottom - m_Size.y;
    if (r.top < b.top) {
        r.top = b.top;
        r.bottom = r.top + m_Size.y;
    } else if (r.top > b.bottom) {
        r.top = b.bottom;
        r.bottom = r.top + m_Size.y;
    }
    return r;
}
