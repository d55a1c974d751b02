// Drawing on the context: lines clipped to the device, pixels, glyphs, rectangles, frames,
// polygons, circles, ellipses and rounded rectangles.

#include "plotting/UserDC.h"

#include "base/Assert.h"
#include "numeric/MathUtils.h"
#include "plotting/MarkerGlyphs.h"
#include "plotting/UserDCParts.h"

#include <algorithm>

using namespace userdc_parts;

bool CUserDC::DrawSurfaceLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const SPen& pen)
{
    m_Surface.Line(x1, y1, x2, y2, pen);
    if (const SDevRect a = DeviceArea(); x2 >= a.left && y2 >= a.top && x2 <= a.right && y2 <= a.bottom) {
        const SDevPoint end{x2, y2};
        m_Surface.Pixels(&end, 1, pen.color);
    }
    return true;
}

namespace {
SDevPoint g_DevPos; // the device position MoveTo left
}

bool CUserDC::MoveTo(const CFloatPoint& p)
{
    g_DevPos = WindowToDevice(p);
    return true;
}

bool CUserDC::LineTo(const CFloatPoint& p)
{
    const SDevPoint d = WindowToDevice(p);
    DrawSurfaceLine(g_DevPos.x, g_DevPos.y, d.x, d.y, m_CurPen);
    g_DevPos = d;
    return true;
}

bool CUserDC::DrawLine(float x1, float y1, float x2, float y2, bool bSolid)
{
    m_CurPos = CFloatPoint(x2, y2);
    CFloatPoint out[2];
    const int n = m_Window.ClipLine(out, CFloatPoint(x1, y1), CFloatPoint(x2, y2));
    if (n == 0)
        return false;
    const SDevPoint a = WindowToDevice(out[0]);
    if (n == 1)
        return SetPixel(a.x, a.y);
    const SDevPoint b = WindowToDevice(out[1]);
    DrawSurfaceLine(a.x, a.y, b.x, b.y, bSolid ? m_CurPen : m_ColDotPen);
    return true;
}

bool CUserDC::DrawDeviceLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t nColor)
{
    const SDevRect& c = m_ClipRect;
    const int32_t lo = std::min(c.top, c.bottom), hi = std::max(c.top, c.bottom);
    auto code = [&](int32_t x, int32_t y) {
        int k = 0;
        if (x < c.left)
            k |= 1;
        else if (x > c.right)
            k |= 2;
        if (y > hi)
            k |= 4;
        else if (y < lo)
            k |= 8;
        return k;
    };
    const int k1 = code(x1, y1), k2 = code(x2, y2);
    if (k1 & k2)
        return false;
    SDevPoint pts[2];
    int n = 0;
    if (k1 == 0)
        pts[n++] = {x1, y1};
    if (k2 == 0)
        pts[n++] = {x2, y2};
    const int both = k1 | k2;
    const int64_t dx = static_cast<int64_t>(x2) - x1, dy = static_cast<int64_t>(y2) - y1;
    auto crossX = [&](int32_t edge) { // crossing with a vertical edge
        const int32_t y = nint(static_cast<float>(static_cast<double>(edge - x1) * static_cast<double>(dy) /
                                                  static_cast<double>(dx))) +
                          y1;
        if (n < 2 && y >= lo && y <= hi)
            pts[n++] = {edge, y};
    };
    auto crossY = [&](int32_t edge) {
        const int32_t x = nint(static_cast<float>(static_cast<double>(edge - y1) * static_cast<double>(dx) /
                                                  static_cast<double>(dy))) +
                          x1;
        if (n < 2 && x >= c.left && x <= c.right)
            pts[n++] = {x, edge};
    };
    if ((both & 1) && dx != 0)
        crossX(c.left);
    if ((both & 2) && dx != 0)
        crossX(c.right);
    if ((both & 4) && dy != 0)
        crossY(hi);
    if ((both & 8) && dy != 0)
        crossY(lo);
    if (n == 0)
        return false;
    const int32_t nIdx = static_cast<int32_t>(Idx(nColor));
    if (n == 1)
        return NoClipSetPixel(pts[0].x, pts[0].y, nIdx);
    DrawSurfaceLine(pts[0].x, pts[0].y, pts[1].x, pts[1].y,
                    SPen{EPenStyle::Solid, GetColor(nIdx), m_nLineScale});
    return true;
}

bool CUserDC::SetPixel(const CFloatPoint& p, int32_t nColor)
{
    if (!IsInWindow(p))
        return false;
    const SDevPoint d = WindowToDevice(p);
    return NoClipSetPixel(d.x, d.y, nColor);
}

bool CUserDC::SetPixel(int32_t x, int32_t y)
{
    return SetPixel(x, y, CurrentColorValue());
}

bool CUserDC::SetPixel(int32_t x, int32_t y, PlotColor color)
{
    if (x < m_ClipRect.left || x > m_ClipRect.right || y < m_ClipRect.top || y > m_ClipRect.bottom)
        return false;
    return NoClipSetPixelValue(x, y, color);
}

bool CUserDC::NoClipSetPixel(int32_t x, int32_t y, int32_t nColor)
{
    return NoClipSetPixelValue(x, y, GetColorTable()[Idx(nColor)]);
}

bool CUserDC::NoClipSetPixelValue(int32_t x, int32_t y, PlotColor color)
{
    if (const SDevRect a = DeviceArea(); x < a.left || x > a.right || y < a.top || y > a.bottom)
        return false;
    const SDevPoint p{x, y};
    m_Surface.Pixels(&p, 1, color);
    return true;
}

void CUserDC::DrawGlyph(const SGlyphSpan* spans, size_t n, int32_t x, int32_t y, int32_t nHalf,
                        PlotColor color)
{
    const SDevRect& clip = m_GlyphClip;
    // Nothing of the glyph's square inside the clip: nothing to draw.
    if (x + nHalf < clip.left || x - nHalf > clip.right || y + nHalf < clip.top || y - nHalf > clip.bottom)
        return;
    m_Surface.Glyph(spans, n, x, y, color, clip);
}

bool CUserDC::GetDeviceRect(SDevRect& out, const CFloatRect& r, int32_t ml, int32_t mt, int32_t mr,
                            int32_t mb) const
{
    SDevRect d = WindowToDevice(r);
    if (d.top > d.bottom)
        std::swap(d.top, d.bottom);
    d.left += ml;
    d.top += mt;
    d.right += 1 + mr;
    d.bottom += 1 + mb;
    const SDevRect clip{m_ClipRect.left, m_ClipRect.top, m_ClipRect.right + 1, m_ClipRect.bottom + 1};
    out = Intersect(d, clip);
    return !out.IsEmpty();
}

bool CUserDC::FillRect(const CFloatRect& r, int32_t ml, int32_t mt, int32_t mr, int32_t mb)
{
    SDevRect d;
    if (!GetDeviceRect(d, r, ml, mt, mr, mb))
        return false;
    m_Surface.Rectangle(d, SPen{}, m_ColBrush);
    return true;
}

void CUserDC::DrawRectFrame(const CFloatRect& r, int32_t ml, int32_t mt, int32_t mr, int32_t mb)
{
    SDevRect d = Ordered(WindowToDevice(r));
    d.left += ml;
    d.top += mt;
    d.right += mr;
    d.bottom += mb;
    // Bar outlines are drawn in the foreground, whatever colour the bar is filled with.
    DrawDeviceRect(d, true);
}

void CUserDC::DrawDeviceRect(const SDevRect& r, bool bForeground)
{
    const int32_t c = bForeground ? m_nFgColor : GetCurColor();
    DrawDeviceLine(r.left, r.top, r.right, r.top, c);
    DrawDeviceLine(r.right, r.top, r.right, r.bottom, c);
    DrawDeviceLine(r.right, r.bottom, r.left, r.bottom, c);
    DrawDeviceLine(r.left, r.bottom, r.left, r.top, c);
}

void CUserDC::DrawViewportFrame()
{
    const SDevPoint a = ViewportToDevice(CFloatPoint(m_Viewport.left, m_Viewport.top));
    const SDevPoint b = ViewportToDevice(CFloatPoint(m_Viewport.right, m_Viewport.bottom));
    const SDevRect d = Ordered({a.x, a.y, b.x, b.y});
    const int32_t c = m_nFgColor;
    const SPen pen{EPenStyle::Solid, GetColor(static_cast<int32_t>(Idx(c))), m_nLineScale};
    DrawSurfaceLine(d.left, d.top, d.right, d.top, pen);
    DrawSurfaceLine(d.right, d.top, d.right, d.bottom, pen);
    DrawSurfaceLine(d.right, d.bottom, d.left, d.bottom, pen);
    DrawSurfaceLine(d.left, d.bottom, d.left, d.top, pen);
}

void CUserDC::DrawWindowFrame(bool bTop, bool bRight, bool bBottom, bool bLeft)
{
    const CFloatRect& w = m_Window;
    if (bTop)
        DrawLine(w.left, w.top, w.right, w.top);
    if (bRight)
        DrawLine(w.right, w.top, w.right, w.bottom);
    if (bBottom)
        DrawLine(w.left, w.bottom, w.right, w.bottom);
    if (bLeft)
        DrawLine(w.left, w.bottom, w.left, w.top);
}

void CUserDC::EraseWindow(bool bWhole)
{
    SDevRect d = Ordered(WindowToDevice(m_Window));
    if (!bWhole) {
        ++d.left;
        ++d.top;
        --d.right;
        --d.bottom;
    }
    d.right += 1;
    d.bottom += 1;
    if (!d.IsEmpty())
        m_Surface.Rectangle(d, SPen{}, m_BkBrush);
}

bool CUserDC::FillPolygon(const CFloatPoint* pts, int32_t n, int32_t nColor, int32_t nStyle)
{
    if (!VCHECK_EXPR(n > 1 && pts != nullptr, "nNoOfPoints > 1", "CUserDC::FillPolygon 1"))
        return false;
    std::vector<SDevPoint> dev(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        dev[static_cast<size_t>(i)] = WindowToDevice(pts[i]);
    SetColor(nColor, GetCurBkColor());
    SPen pen;
    SBrush brush;
    if (nStyle == UDC_POLY_FILLED) {
        brush = m_ColBrush;
        pen = m_FgPen;
    } else if (nStyle == UDC_POLY_OUTLINE) {
        brush = m_BkBrush;
        pen = m_ColPen;
    } else {
        VCHECK_EXPR(false, "FALSE", "CUserDC::FillPolygon 2");
        return false;
    }
    m_Surface.Polygon(dev.data(), dev.size(), pen, brush);
    return true;
}

void CUserDC::DrawCircle(const CFloatPoint& centre, int32_t nDiameter, bool bFilled, bool bForeground)
{
    const SDevPoint c = WindowToDevice(centre);
    const int32_t h = nDiameter / 2;
    const SDevRect r{c.x - h, c.y - h, c.x + h + 1, c.y + h + 1};
    m_Surface.Ellipse(r, bForeground ? m_FgPen : m_CurPen, bFilled ? m_CurBrush : SBrush{});
}

void CUserDC::DrawColorCircle(int32_t nDiameter, const CFloatPoint& centre, int32_t nBrushColor,
                              int32_t nPenColor)
{
    const SDevPoint c = WindowToDevice(centre);
    const int32_t h = nDiameter / 2;
    const SDevRect r{c.x - h, c.y - h, c.x + h + 1, c.y + h + 1};
    const SPen pen = nPenColor < 0 ? m_CurPen : GetPen(nPenColor, m_nLineScale);
    const SBrush brush = nBrushColor < 0 ? SBrush{} : GetBrush(nBrushColor);
    m_Surface.Ellipse(r, pen, brush);
}

void CUserDC::DrawEllipse(const CFloatRect& r, bool bForeground)
{
    SDevRect d = Ordered(WindowToDevice(r));
    d.right += 1;
    d.bottom += 1;
    m_Surface.Ellipse(d, bForeground ? m_FgPen : m_CurPen, SBrush{});
}

void CUserDC::DrawRoundRect(const CFloatRect& r, int32_t cw, int32_t ch, bool bFilled, bool bForeground,
                            bool bShadow)
{
    DrawRoundRect(Ordered(WindowToDevice(r)), cw, ch, bFilled, bForeground, bShadow);
}

void CUserDC::DrawRoundRect(const SDevRect& r, int32_t cw, int32_t ch, bool bFilled, bool bForeground,
                            bool bShadow)
{
    if (bShadow) {
        const int32_t off = std::max(1, m_Surface.PpiX() / 40);
        m_Surface.RoundRect({r.left + off, r.top + off, r.right + off + 1, r.bottom + off + 1}, cw, ch,
                            m_FgPen, m_FgBrush);
    }
    m_Surface.RoundRect({r.left, r.top, r.right + 1, r.bottom + 1}, cw, ch, bForeground ? m_FgPen : m_CurPen,
                        bFilled ? m_CurBrush : SBrush{});
}
