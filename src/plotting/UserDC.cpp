#include "plotting/UserDC.h"

#include "base/Assert.h"
#include "engine/AxisScale.h"
#include "kernels/GuardedMath.h"
#include "numeric/MathUtils.h"
#include "plotting/MarkerGlyphs.h"
#include "plotting/ViewerContext.h"
#include "store/UserDefs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using Scheme = std::array<PlotColor, NUM_SCHEME_COLORS>;

constexpr Scheme kStandard{0xFFFFFF, 0x000000, 0x0000FF, 0xFF0000, 0x008000, 0xA6CAF0, 0x800000, 0xC0C0C0,
                           0xFF00FF, 0xA0A0A4, 0x00FF00, 0x0099CC, 0xCC33FF, 0x339966, 0x33CCFF, 0xCC0000,
                           0xB2B2B2, 0xFF9933, 0x969696, 0x00FF66, 0x9999FF, 0xFF99FF, 0x009900, 0x0099FF,
                           0x990000, 0xCBCBCB, 0xFF6633, 0x868686, 0x00FF99, 0x0519FF, 0xD700A2, 0x09732B,
                           0x0000FF, 0x339966, 0x00FF00, 0xFF9933, 0xFF0000, 0xFF0000, 0x00FF00, 0xA0A0A4,
                           0xFF0000, 0x008000, 0xA0A0A4};
constexpr Scheme kDark{0x000000, 0xFFFFFF, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0xA6CAF0, 0x00FF00, 0xC0C0C0,
                       0xFF0000, 0x0000FF, 0xC0DCC0, 0x00CCFF, 0xCC33FF, 0xFFFF99, 0x33CCFF, 0x00FF66,
                       0xB2B2B2, 0xFF9933, 0x0099CC, 0xCCFFCC, 0x66FFFF, 0xFF99FF, 0xCDFF33, 0x0099FF,
                       0x00FF99, 0xCBCBCB, 0xFF6633, 0x9999FF, 0x99FFCC, 0x00BCFA, 0xD700A2, 0xD7E200,
                       0x0000FF, 0x339966, 0x00FF00, 0xFFFF00, 0xFFFFFF, 0xFF0000, 0x00FF00, 0xA0A0A4,
                       0xFF9933, 0x00FF00, 0xA0A0A4};
constexpr Scheme kGrey{0xFFFFFF, 0x000000, 0x323232, 0x646464, 0x8C8C8C, 0xAAAAAA, 0x191919, 0x4B4B4B,
                       0x7D7D7D, 0x9B9B9B, 0x0A0A0A, 0x3C3C3C, 0x6E6E6E, 0xA0A0A0, 0x282828, 0x5A5A5A,
                       0x787878, 0xA5A5A5, 0x050505, 0x373737, 0x696969, 0x9B9B9B, 0x050505, 0x1E1E1E,
                       0x505050, 0x737373, 0x919191, 0x0F0F0F, 0x414141, 0x696969, 0x9B9B9B, 0x141414,
                       0x323232, 0x5A5A5A, 0x828282, 0xAAAAAA, 0xD2D2D2, 0x323232, 0x969696, 0x6E6E6E,
                       0x323232, 0x969696, 0xA0A0A0};

std::array<PlotColor, NUM_TABLE_COLORS> MakeDefaultTable()
{
    std::array<PlotColor, NUM_TABLE_COLORS> t{};
    for (int i = 0; i < NUM_SCHEME_COLORS; ++i) {
        t[static_cast<size_t>(i)] = kStandard[static_cast<size_t>(i)];
        t[static_cast<size_t>(i + NUM_SCHEME_COLORS)] = kStandard[static_cast<size_t>(i)];
    }
    t[86] = 0x000000;
    t[87] = 0xFFFFFF;
    return t;
}

// Process-wide drawing state.
int32_t g_nOutDevice = ODEV_SCREEN;
std::array<PlotColor, NUM_TABLE_COLORS> g_Colors = MakeDefaultTable();
int32_t g_nCurColor = -1;
int32_t g_nCurBkColor = -1;
int32_t g_nColorModeOverride = -1;
std::array<std::optional<SPen>, NUM_TABLE_COLORS> g_Pens, g_DotPens;
std::array<std::optional<SBrush>, NUM_TABLE_COLORS> g_Brushes;
int32_t g_nCacheResolution = -1;

size_t Idx(int32_t n)
{
    return static_cast<size_t>(std::clamp(n, 0, NUM_TABLE_COLORS - 1));
}

/// WIDENRANGE with the ends in ascending order, the order they came in kept.
void WidenOrdered(float& a, float& b)
{
    if (a > b) {
        AXWIDEN(b, a);
    } else {
        AXWIDEN(a, b);
    }
}

SDevRect Ordered(SDevRect r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

SDevRect Intersect(const SDevRect& a, const SDevRect& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

int32_t DeviceFor(int32_t nScreen, const char* sTag)
{
    if (g_nOutDevice == ODEV_SCREEN)
        return nScreen;
    if (g_nOutDevice == ODEV_PRINTER)
        return nScreen + NUM_SCHEME_COLORS;
    VCHECK_EXPR(false, "FALSE", sTag);
    return 0;
}

} // namespace

// --- colour roles ---

int32_t GetBkColor()
{
    return DeviceFor(0, "GetBkColor");
}
int32_t GetFgColor()
{
    if (g_nOutDevice != ODEV_SCREEN && g_nOutDevice != ODEV_PRINTER) {
        VCHECK_EXPR(false, "FALSE", "GetFgColor");
        return 1;
    }
    return DeviceFor(1, "GetFgColor");
}
int32_t CURVE_COLOR(int32_t k)
{
    const int32_t m = ((k % 30) + 30) % 30;
    return DeviceFor(m + 2, "CURVE_COLOR");
}
int32_t SCALE_COLOR(int32_t k)
{
    return DeviceFor(std::clamp(k, 0, 4) + 32, "SCALE_COLOR");
}
int32_t CALIBRATION_COLOR()
{
    return DeviceFor(37, "CALIBRATION_COLOR");
}
int32_t VALIDATION_COLOR()
{
    return DeviceFor(38, "VALIDATION_COLOR");
}
int32_t BOTH_CALVAL_COLOR()
{
    return DeviceFor(39, "BOTH_CALVAL_COLOR");
}
int32_t REFERENCE_COLOR()
{
    return DeviceFor(40, "REFERENCE_COLOR");
}
int32_t DESIGN_COLOR()
{
    return DeviceFor(41, "DESIGN_COLOR");
}
int32_t MISSING_VALOFVAR_COLOR()
{
    return DeviceFor(42, "MISSING_VALOFVAR_COLOR");
}
int32_t SYM_FROM_COL(int32_t nColor)
{
    if (g_nOutDevice == ODEV_SCREEN)
        return nColor - 2;
    if (g_nOutDevice == ODEV_PRINTER)
        return nColor - 45;
    VCHECK_EXPR(false, "FALSE", "SYM_FROM_COL");
    return 0;
}

COutDeviceScope::COutDeviceScope(int32_t nOutDevice) : m_nOld(CUserDC::SetOutDevice(nOutDevice)) {}
COutDeviceScope::~COutDeviceScope()
{
    g_nOutDevice = m_nOld;
}

// --- construction ---

CUserDC::CUserDC(IPlotSurface& surface, bool bPrinter, int32_t nWidth, int32_t nHeight, int32_t nColor,
                 int32_t nBkColor)
    : m_Surface(surface), m_bPrinter(bPrinter)
{
    m_nColorMode = bPrinter ? GetColorModeDefault() : 3;
    if (bPrinter)
        VCHECK_EXPR(g_nOutDevice == ODEV_PRINTER, "m_nOutDevice == ODEV_PRINTER", "CUserDC::CUserDC 1");
    else
        VCHECK_EXPR(g_nOutDevice == ODEV_SCREEN, "m_nOutDevice == ODEV_SCREEN", "CUserDC::CUserDC 2");
    m_nDevWidth = nWidth;
    m_nDevHeight = nHeight;
    m_fDevWidth = static_cast<float>(nWidth);
    m_fDevHeight = static_cast<float>(nHeight);
    g_nCurColor = -1;
    g_nCurBkColor = -1;
    const int32_t ppi = std::max(1, m_Surface.PpiX());
    m_nLineScale = std::max(1, ppi / 150);
    if (ppi != g_nCacheResolution) {
        FreeGdiCache();
        g_nCacheResolution = ppi;
    }
    SetColor(nColor, nBkColor);
    m_lfFixed.lfFaceName = "Courier New";
    m_lfItalic.lfItalic = 1;
    m_lfBold.lfHeight = 2;
    m_lfBold.lfWeight = 700;
    m_nSymbolPels = 11;
}

CUserDC::~CUserDC() = default;

int32_t CUserDC::GetOutDevice()
{
    return g_nOutDevice;
}

int32_t CUserDC::SetOutDevice(int32_t nOutDevice)
{
    const int32_t nOld = g_nOutDevice;
    if (VCHECK_EXPR(nOutDevice == ODEV_SCREEN || nOutDevice == ODEV_PRINTER,
                    "nOutDevice == ODEV_SCREEN || nOutDevice == ODEV_PRINTER", "CUserDC::SetOutDevice"))
        g_nOutDevice = nOutDevice;
    return nOld;
}

// --- coordinates ---

void CUserDC::SetWindow(const CFloatRect& r)
{
    SetWindow(r.left, r.bottom, r.right, r.top);
}

void CUserDC::SetWindow(float left, float bottom, float right, float top)
{
    WidenOrdered(left, right);
    WidenOrdered(bottom, top);
    m_Window.SetRect(left, bottom, right, top);
    SetScalingFactors();
}

void CUserDC::SetViewport(const CFloatRect& r)
{
    SetViewport(r.left, r.bottom, r.right, r.top);
}

void CUserDC::SetViewport(float left, float bottom, float right, float top)
{
    VCHECK_EXPR(left >= 0.0f && left <= 1.0f, "Viewport.left >= 0.0f && Viewport.left <= 1.0f",
                "CUserDC::SetViewport 1");
    VCHECK_EXPR(bottom >= 0.0f && bottom <= 1.0f, "Viewport.bottom >= 0.0f && Viewport.bottom <= 1.0f",
                "CUserDC::SetViewport 2");
    VCHECK_EXPR(right >= 0.0f && right <= 1.0f, "Viewport.right >= 0.0f && Viewport.right <= 1.0f",
                "CUserDC::SetViewport 3");
    VCHECK_EXPR(top >= 0.0f && top <= 1.0f, "Viewport.top >= 0.0f && Viewport.top <= 1.0f",
                "CUserDC::SetViewport 4");
    m_Viewport.SetRect(left, bottom, right, top);
    SetScalingFactors();
}

void CUserDC::SetOrigin(int32_t x, int32_t y)
{
    m_nOrgX = x;
    m_nOrgY = y;
}

void CUserDC::SetScalingFactors()
{
    VCHECK_EXPR(m_Window.right != m_Window.left,
                "m_Window.right > m_Window.left || m_Window.right < m_Window.left",
                "CUserDC::SetScalingFactors 1");
    VCHECK_EXPR(m_Window.bottom != m_Window.top,
                "m_Window.bottom > m_Window.top || m_Window.bottom < m_Window.top",
                "CUserDC::SetScalingFactors 2");
    VCHECK_EXPR(m_Viewport.right != m_Viewport.left,
                "m_Viewport.right > m_Viewport.left || m_Viewport.right < m_Viewport.left",
                "CUserDC::SetScalingFactors 3");
    VCHECK_EXPR(m_Viewport.bottom != m_Viewport.top,
                "m_Viewport.bottom > m_Viewport.top || m_Viewport.bottom < m_Viewport.top",
                "CUserDC::SetScalingFactors 4");
    int32_t ok = 0;
    const float sx = SAFEDIVIDE(m_Viewport.right - m_Viewport.left, m_Window.right - m_Window.left, ok);
    if (VCHECK_EXPR(ok != 0, "SAFEDIVIDE", "CUserDC::SetScalingFactors 5"))
        m_fScaleX = sx;
    const float sy = SAFEDIVIDE(m_Viewport.top - m_Viewport.bottom, m_Window.top - m_Window.bottom, ok);
    if (VCHECK_EXPR(ok != 0, "SAFEDIVIDE", "CUserDC::SetScalingFactors 6"))
        m_fScaleY = sy;
    m_ClipRect = Ordered(WindowToDevice(m_Window));
    const SDevRect& c = m_ClipRect;
    m_GlyphClip = {std::max(c.left, 0), std::max(c.top, 0), std::min(c.right, m_nDevWidth - 1),
                   std::min(c.bottom, m_nDevHeight - 1)};
}

CFloatPoint CUserDC::WindowToViewport(const CFloatPoint& p) const
{
    return {(p.x - m_Window.left) * m_fScaleX + m_Viewport.left,
            (p.y - m_Window.bottom) * m_fScaleY + m_Viewport.bottom};
}
CFloatSize CUserDC::WindowToViewport(const CFloatSize& s) const
{
    return {s.cx * m_fScaleX, s.cy * m_fScaleY};
}
CFloatRect CUserDC::WindowToViewport(const CFloatRect& r) const
{
    const CFloatPoint a = WindowToViewport(CFloatPoint(r.left, r.bottom));
    const CFloatPoint b = WindowToViewport(CFloatPoint(r.right, r.top));
    return {a.x, a.y, b.x, b.y};
}
SDevPoint CUserDC::ViewportToDevice(const CFloatPoint& p) const
{
    return {RoundToDevice(static_cast<double>(p.x) * m_fDevWidth) + m_nOrgX,
            nint(m_fDevHeight) - RoundToDevice(static_cast<double>(p.y) * m_fDevHeight) + m_nOrgY};
}
SDevPoint CUserDC::ViewportToDevice(const CFloatSize& s) const
{
    return {RoundToDevice(static_cast<double>(s.cx) * m_fDevWidth),
            RoundToDevice(static_cast<double>(s.cy) * m_fDevHeight)};
}
SDevPoint CUserDC::WindowToDevice(const CFloatPoint& p) const
{
    return ViewportToDevice(WindowToViewport(p));
}
SDevPoint CUserDC::WindowToDevice(const CFloatSize& s) const
{
    return ViewportToDevice(WindowToViewport(s));
}
SDevRect CUserDC::WindowToDevice(const CFloatRect& r) const
{
    const SDevPoint a = WindowToDevice(CFloatPoint(r.left, r.top));
    const SDevPoint b = WindowToDevice(CFloatPoint(r.right, r.bottom));
    return {a.x, a.y, b.x, b.y};
}
CFloatPoint CUserDC::ViewportToWindow(const CFloatPoint& p) const
{
    return {(p.x - m_Viewport.left) / m_fScaleX + m_Window.left,
            (p.y - m_Viewport.bottom) / m_fScaleY + m_Window.bottom};
}
CFloatSize CUserDC::ViewportToWindow(const CFloatSize& s) const
{
    return {s.cx / m_fScaleX, s.cy / m_fScaleY};
}
CFloatPoint CUserDC::DeviceToViewport(const SDevPoint& p) const
{
    return {static_cast<float>(p.x - m_nOrgX) / m_fDevWidth,
            1.0f - static_cast<float>(p.y - m_nOrgY) / m_fDevHeight};
}
CFloatSize CUserDC::DeviceToViewport(int32_t cx, int32_t cy) const
{
    return {static_cast<float>(cx) / m_fDevWidth, static_cast<float>(cy) / m_fDevHeight};
}
CFloatPoint CUserDC::DeviceToWindow(const SDevPoint& p) const
{
    return ViewportToWindow(DeviceToViewport(p));
}
CFloatSize CUserDC::DeviceToWindow(int32_t cx, int32_t cy) const
{
    return ViewportToWindow(DeviceToViewport(cx, cy));
}
int32_t CUserDC::WindowToDeviceX(float x) const
{
    const float v = (x - m_Window.left) * m_fScaleX + m_Viewport.left;
    return RoundToDevice(static_cast<double>(v) * m_fDevWidth) + m_nOrgX;
}
bool CUserDC::IsInWindow(const CFloatPoint& p) const
{
    const float lo = std::min(m_Window.bottom, m_Window.top), hi = std::max(m_Window.bottom, m_Window.top);
    const float l = std::min(m_Window.left, m_Window.right), r = std::max(m_Window.left, m_Window.right);
    return p.x >= l && p.x <= r && p.y >= lo && p.y <= hi;
}

// --- colours ---

int32_t CUserDC::SetColor(int32_t nColor, int32_t nBkColor)
{
    const int32_t nOld = g_nCurColor;
    if (nBkColor == g_nCurBkColor && nColor == g_nCurColor)
        return nOld;
    m_nFgColor = GetFgColor();
    g_nCurBkColor = nBkColor;
    m_FgPen = GetPen(m_nFgColor, m_nLineScale);
    m_BkPen = GetPen(nBkColor, m_nLineScale);
    m_FgBrush = GetBrush(m_nFgColor);
    m_BkBrush = GetBrush(nBkColor);
    g_nCurColor = (m_nColorMode == 0 || m_nColorMode == 2) ? m_nFgColor : nColor;
    m_ColPen = GetPen(g_nCurColor, m_nLineScale);
    m_ColDotPen = GetDotPen(g_nCurColor, m_nLineScale);
    m_ColBrush = GetBrush(g_nCurColor);
    if (g_nCurColor == m_nFgColor) {
        m_CurPen = m_FgPen;
        m_CurBrush = m_FgBrush;
    } else {
        m_CurPen = m_ColPen;
        m_CurBrush = m_ColBrush;
    }
    // Text takes the requested colour unless the mode makes text black (in mode 2 only the graphics
    // are black).
    m_TextColor = (m_nColorMode == 0 || m_nColorMode == 1) ? GetColor(static_cast<int32_t>(Idx(m_nFgColor)))
                                                           : GetColor(static_cast<int32_t>(Idx(nColor)));
    return nOld;
}

int32_t CUserDC::GetCurColor()
{
    return g_nCurColor;
}
int32_t CUserDC::GetCurBkColor()
{
    return g_nCurBkColor;
}
PlotColor CUserDC::GetBkgndColor()
{
    if (g_nOutDevice != ODEV_SCREEN && g_nOutDevice != ODEV_PRINTER) {
        VCHECK_EXPR(false, "FALSE", "GetBkgndColor");
        return 0;
    }
    return g_Colors[Idx(GetBkColor())];
}
PlotColor CUserDC::GetFrgndColor()
{
    if (g_nOutDevice != ODEV_SCREEN && g_nOutDevice != ODEV_PRINTER) {
        VCHECK_EXPR(false, "FALSE", "GetFrgndColor");
        return 0xFFFFFF;
    }
    return g_Colors[Idx(GetFgColor())];
}
PlotColor CUserDC::GetSchemeColor(int32_t nIndex)
{
    if (!VCHECK_EXPR(nIndex >= 0 && nIndex < NUM_SCHEME_COLORS, "FALSE", "GetSchemeColor"))
        return 0;
    if (g_nOutDevice != ODEV_SCREEN && g_nOutDevice != ODEV_PRINTER) {
        VCHECK_EXPR(false, "FALSE", "GetSchemeColor");
        return 0;
    }
    return g_Colors[Idx(g_nOutDevice == ODEV_SCREEN ? nIndex : nIndex + NUM_SCHEME_COLORS)];
}
PlotColor CUserDC::GetColor(int32_t nIndex)
{
    if (!VCHECK_EXPR(nIndex >= 0 && nIndex < NUM_TABLE_COLORS, "nIndex >= 0 && nIndex < 88",
                     "CUserDC::GetColor"))
        return 0;
    return g_Colors[static_cast<size_t>(nIndex)];
}

int32_t CUserDC::GetColorModeDefault()
{
    if (g_nColorModeOverride >= 0)
        return g_nColorModeOverride;
    bool bText = true, bGraphics = false;
    if (CUserDefs* p = ViewerCurUserDefs()) {
        bText = p->GetVwBlackText();
        bGraphics = p->GetVwBlackGraphics();
    }
    if (bText && bGraphics)
        return 0;
    if (bText)
        return 1;
    return bGraphics ? 2 : 3;
}

void CUserDC::SetColorModeOverride(int32_t nMode)
{
    g_nColorModeOverride = (nMode >= 0 && nMode <= 3) ? nMode : -1;
}

std::array<PlotColor, NUM_TABLE_COLORS>& CUserDC::GetColorTable()
{
    return g_Colors;
}
const std::array<PlotColor, NUM_SCHEME_COLORS>& CUserDC::GetStandardScheme()
{
    return kStandard;
}
const std::array<PlotColor, NUM_SCHEME_COLORS>& CUserDC::GetDarkScheme()
{
    return kDark;
}
const std::array<PlotColor, NUM_SCHEME_COLORS>& CUserDC::GetGreyScheme()
{
    return kGrey;
}
bool CUserDC::SchemesEqual(const std::array<PlotColor, NUM_SCHEME_COLORS>& a,
                           const std::array<PlotColor, NUM_SCHEME_COLORS>& b)
{
    return a == b;
}
void CUserDC::ResetColorTable()
{
    g_Colors = MakeDefaultTable();
    FreeGdiCache();
}

SPen CUserDC::GetPen(int32_t nColor, int32_t nWidth)
{
    auto& p = g_Pens[Idx(nColor)];
    if (!p)
        p = SPen{EPenStyle::Solid, g_Colors[Idx(nColor)], std::max(1, nWidth)};
    return *p;
}
SPen CUserDC::GetDotPen(int32_t nColor, int32_t nWidth)
{
    auto& p = g_DotPens[Idx(nColor)];
    if (!p)
        p = SPen{EPenStyle::Dot, g_Colors[Idx(nColor)], std::max(1, nWidth)};
    return *p;
}
SBrush CUserDC::GetBrush(int32_t nColor)
{
    auto& b = g_Brushes[Idx(nColor)];
    if (!b)
        b = SBrush{true, g_Colors[Idx(nColor)]};
    return *b;
}
void CUserDC::FreeGdiCache()
{
    for (auto& p : g_Pens)
        p.reset();
    for (auto& p : g_DotPens)
        p.reset();
    for (auto& b : g_Brushes)
        b.reset();
}

PlotColor CUserDC::CurrentColorValue() const
{
    return g_Colors[Idx(g_nCurColor)];
}

// --- drawing ---

bool CUserDC::DrawSurfaceLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const SPen& pen)
{
    m_Surface.Line(x1, y1, x2, y2, pen);
    if (x2 >= 0 && y2 >= 0 && x2 < m_nDevWidth && y2 < m_nDevHeight) {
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
    return NoClipSetPixelValue(x, y, g_Colors[Idx(nColor)]);
}

bool CUserDC::NoClipSetPixelValue(int32_t x, int32_t y, PlotColor color)
{
    if (x < 0 || x >= m_nDevWidth || y < 0 || y >= m_nDevHeight)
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
    const int32_t c = bForeground ? m_nFgColor : g_nCurColor;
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
    SetColor(nColor, g_nCurBkColor);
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

// --- text ---

int32_t CUserDC::SetTextAlign(int32_t nHAlign, int32_t nVAlign)
{
    const bool bH = nHAlign == UDC_LEFT || nHAlign == UDC_CENTER || nHAlign == UDC_RIGHT;
    const bool bV =
        nVAlign == UDC_TOP || nVAlign == UDC_MIDDLE || nVAlign == UDC_BASELINE || nVAlign == UDC_BOTTOM;
    if (!VCHECK_EXPR(bH && bV, "FALSE", "CUserDC::SetTextAlign"))
        return 0;
    const int32_t nOld = (m_nHAlign << 16) | m_nVAlign;
    m_nHAlign = nHAlign;
    m_nVAlign = nVAlign;
    return nOld;
}

bool CUserDC::TextOut(const CFloatPoint& p, std::string_view text)
{
    return TextOutDevice(WindowToDevice(p), text, nullptr);
}

bool CUserDC::TextOutAt(const SDevPoint& d, std::string_view text, int32_t cx, int32_t cy)
{
    const int32_t extent[2] = {cx, cy};
    return TextOutDevice(d, text, m_nFontKind == 2 ? nullptr : extent);
}

bool CUserDC::TextOutDevice(SDevPoint d, std::string_view text, const int32_t* pExtent)
{
    int32_t cx = 0, cy = 0;
    const SDevRect clip{m_ClipRect.left, m_ClipRect.top, m_ClipRect.right + 1, m_ClipRect.bottom + 1};
    if (m_nFontKind == 2) {
        MeasureText(text, cx, cy);
        const double a = m_nAngle * 3.1415926535 / 180.0;
        const double s = std::round(std::sin(a) * 1e6) / 1e6, c = std::round(std::cos(a) * 1e6) / 1e6;
        if (m_nHAlign == UDC_CENTER && m_nVAlign == UDC_MIDDLE) {
            d.x -= static_cast<int32_t>((cx * c + cy * s) / 2.0);
            d.y += static_cast<int32_t>((cx * s - cy * c) / 2.0);
        } else if (m_nHAlign == UDC_LEFT && m_nVAlign == UDC_MIDDLE) {
            d.x -= static_cast<int32_t>(cy * s / 2.0);
            d.y += static_cast<int32_t>(cy * c / 2.0);
        }
        FillTextBox(d.x, d.y, cx, cy, true);
        m_Surface.Text(text, m_Font, d.x, d.y, m_TextColor, clip);
        return true;
    }
    // A left-aligned text on a transparent background is placed without its extent.
    bool bKnown = true;
    if (pExtent) {
        // Measured just before: through the cache when one is set, else only the surface knows it.
        cx = pExtent[0];
        cy = pExtent[1];
        if (m_nHAlign == UDC_LEFT && m_nVAlign != UDC_BOTTOM && !m_TextBk.bOpaque)
            bKnown = m_pExtentCache != nullptr;
    } else if (m_nHAlign != UDC_LEFT || m_nVAlign == UDC_BOTTOM || m_TextBk.bOpaque) {
        MeasureText(text, cx, cy);
    } else {
        bKnown = FindExtent(text, cx, cy);
    }
    const SFontMetrics fm = CurFontMetrics();
    int32_t x = d.x, y = d.y;
    if (m_nHAlign == UDC_CENTER)
        x -= cx / 2;
    else if (m_nHAlign == UDC_RIGHT)
        x -= cx;
    if (m_nVAlign == UDC_MIDDLE)
        y -= fm.height / 2;
    else if (m_nVAlign == UDC_BASELINE)
        y -= fm.ascent;
    else if (m_nVAlign == UDC_BOTTOM)
        y -= cy;
    FillTextBox(x, y, cx, cy, false);
    if (bKnown)
        m_Surface.TextOfExtent(text, m_Font, x, y, m_TextColor, clip, cx, cy);
    else
        m_Surface.Text(text, m_Font, x, y, m_TextColor, clip);
    return true;
}

void CUserDC::FillTextBox(int32_t x, int32_t y, int32_t cx, int32_t cy, bool bRotated)
{
    if (!m_TextBk.bOpaque || cx <= 0 || cy <= 0)
        return;
    const SBrush brush{true, m_TextBk.color};
    if (!bRotated || m_nAngle == 0) {
        m_Surface.Rectangle(SDevRect{x, y, x + cx, y + cy}, SPen{}, brush);
        return;
    }
    // Along the text (c, -s) and down it (s, c) in device pixels, y growing downward.
    const double a = m_nAngle * 3.1415926535 / 180.0;
    const double s = std::sin(a), c = std::cos(a);
    const auto at = [&](double u, double v) {
        return SDevPoint{x + static_cast<int32_t>(std::lround(u * c + v * s)),
                         y + static_cast<int32_t>(std::lround(-u * s + v * c))};
    };
    const SDevPoint pts[4] = {at(0, 0), at(cx, 0), at(cx, cy), at(0, cy)};
    m_Surface.Polygon(pts, 4, SPen{}, brush);
}

void CUserDC::TextInRect(const CFloatRect& r, std::string_view text, int32_t nHAlign)
{
    SDevRect d = Ordered(WindowToDevice(r));
    d.left += 1;
    d.top += 1;
    d.right -= 1;
    d.bottom -= 1;
    int32_t cx = 0, cy = 0;
    MeasureText(text, cx, cy);
    int32_t x;
    if (nHAlign == UDC_LEFT) {
        m_nHAlign = UDC_LEFT;
        x = d.left;
    } else if (nHAlign == UDC_RIGHT) {
        m_nHAlign = UDC_RIGHT;
        x = d.right - cx;
    } else {
        m_nHAlign = UDC_CENTER;
        x = d.left + (d.right - d.left) / 2 - cx / 2;
    }
    m_nVAlign = UDC_TOP;
    m_Surface.Text(text, m_Font, x, d.top, m_TextColor, d);
}

SFontMetrics CUserDC::CurFontMetrics()
{
    // The same font on the same surface measures the same. m_Font changes only in SetFont, which
    // forgets the metrics of another font.
    if (!m_bMetricsKnown) {
        m_Metrics = m_Surface.FontMetrics(m_Font);
        m_MetricsFont = m_Font;
        m_bMetricsKnown = true;
    }
    return m_Metrics;
}

void CUserDC::SetFont(const SLogFont& lf, float& fWidth, float& fHeight, int32_t nPtSize)
{
    VCHECK_EXPR(nPtSize >= 0, "nPtSize >= 0", "CUserDC::SetFont 2");
    m_nTextFontPt = -1;
    SLogFont f = lf;
    const int32_t ppiY = std::max(1, m_Surface.PpiY());
    if (nPtSize == 1) {
        AdjustFontSize(nPtSize);
        f.lfHeight = -static_cast<int32_t>((static_cast<int64_t>(nPtSize) * ppiY + 36) / 72);
    } else if (nPtSize > 1) {
        f.lfHeight = -(nPtSize * ppiY / 72);
    }
    m_Font.face = f.lfFaceName;
    m_Font.height = std::abs(f.lfHeight);
    m_Font.weight = f.lfWeight;
    m_Font.italic = f.lfItalic != 0;
    m_Font.escapement = f.lfEscapement;
    m_nExtentSlot = -1;
    if (m_bMetricsKnown && !(m_MetricsFont == m_Font))
        m_bMetricsKnown = false;
    const SFontMetrics fm = CurFontMetrics();
    const float w = static_cast<float>(fm.maxCharWidth), h = static_cast<float>(fm.height);
    if (f.lfEscapement == 0) {
        fWidth = w / m_fDevWidth;
        fHeight = h / m_fDevHeight;
    } else {
        fWidth = (w * m_fCosAngle + h * m_fSinAngle) / m_fDevWidth;
        fHeight = (w * m_fSinAngle + h * m_fCosAngle) / m_fDevHeight;
    }
    m_fCharW = fWidth;
    m_fCharH = fHeight;
}

void CUserDC::SetTextFont(float& w, float& h, int32_t nPtSize)
{
    // Every label selects the text font again: the same size gives the same font and sizes.
    if (m_nFontKind == 1 && m_nTextFontPt == nPtSize && nPtSize >= 0) {
        w = m_fCharW;
        h = m_fCharH;
        return;
    }
    SetFont(m_lfText, w, h, nPtSize);
    m_nFontKind = 1;
    m_nTextFontPt = nPtSize;
}
void CUserDC::SetFixedFont(float& w, float& h, int32_t nPtSize)
{
    SetFont(m_lfFixed, w, h, nPtSize);
    m_nFontKind = 3;
}
void CUserDC::SetItalicFont(float& w, float& h, int32_t nPtSize)
{
    SetFont(m_lfItalic, w, h, nPtSize);
    m_nFontKind = 4;
}
void CUserDC::SetBoldFont(float& w, float& h, int32_t nPtSize)
{
    // The bold record's height of 2 pixels is unreadable: size 0 takes the default size instead.
    SetFont(m_lfBold, w, h, nPtSize == 0 ? 1 : nPtSize);
}
void CUserDC::SetRotatedFont(float& w, float& h, int32_t nAngle, int32_t nPtSize)
{
    SLogFont f = m_lfText;
    f.lfEscapement = nAngle * 10;
    m_nAngle = nAngle;
    const double a = nAngle * 3.1415926535 / 180.0;
    m_fSinAngle = static_cast<float>(std::fabs(std::sin(a)));
    m_fCosAngle = static_cast<float>(std::fabs(std::cos(a)));
    SetFont(f, w, h, nPtSize);
    m_nFontKind = 2;
}
void CUserDC::SetSymbolFont(float& w, float& h)
{
    m_nSymbolPels = m_bPrinter ? std::max(1, m_Surface.PpiX() / 8) : 11;
    w = static_cast<float>(m_nSymbolPels) / m_fDevWidth;
    h = static_cast<float>(m_nSymbolPels) / m_fDevHeight;
    m_nFontKind = 5;
}
void CUserDC::GetCharSize(float& w, float& h) const
{
    w = m_fCharW / m_fScaleX;
    h = m_fCharH / m_fScaleY;
}
void CUserDC::GetDeviceTextExtent(std::string_view text, int32_t& cx, int32_t& cy)
{
    int32_t w = 0, h = 0;
    MeasureText(text, w, h);
    if (m_nFontKind == 2) {
        cx = static_cast<int32_t>(w * m_fCosAngle + h * m_fSinAngle);
        cy = static_cast<int32_t>(w * m_fSinAngle + h * m_fCosAngle);
    } else {
        cx = w;
        cy = h;
    }
}
void CUserDC::SetExtentCache(CTextExtentCache* pCache)
{
    m_pExtentCache = pCache;
    m_nExtentSlot = -1;
    if (pCache)
        pCache->Bind(m_Surface);
}

void CUserDC::MeasureText(std::string_view text, int32_t& cx, int32_t& cy)
{
    if (FindExtent(text, cx, cy))
        return;
    m_Surface.TextExtent(text, m_Font, cx, cy);
    if (m_pExtentCache)
        m_pExtentCache->Store(m_Font, text, cx, cy);
}

bool CUserDC::FindExtent(std::string_view text, int32_t& cx, int32_t& cy)
{
    const CTextExtentCache::CExtentTable* t = SelectedExtents();
    return t && t->Find(text, cx, cy);
}

const CTextExtentCache::CExtentTable* CUserDC::SelectedExtents()
{
    if (!m_pExtentCache)
        return nullptr;
    if (m_nExtentSlot < 0 || m_nExtentEpoch != m_pExtentCache->Epoch()) {
        m_nExtentSlot = static_cast<int64_t>(m_pExtentCache->FontSlot(m_Font));
        m_nExtentEpoch = m_pExtentCache->Epoch();
    }
    return m_pExtentCache->TableIn(static_cast<size_t>(m_nExtentSlot));
}

// --- a run of markers and labels ---

void CUserDC::CPointRun::SelectTextFont(float& w, float& h, int32_t nPtSize)
{
    m_dc.SetTextFont(w, h, nPtSize);
    m_fFontW = w;
    m_fFontH = h;
    m_nFontPt = nPtSize;
    m_bFont = true;
    m_nHalfHeight = m_dc.CurFontMetrics().height / 2;
    m_bLastKnown = false;
}

void CUserDC::CPointRun::ExtentOf(std::string_view text, int32_t& cx, int32_t& cy)
{
    const CTextExtentCache::CExtentTable* t = m_dc.SelectedExtents();
    if (t && t->Find(text, cx, cy)) {
        m_sLast.assign(text);
        m_nLastCx = cx;
        m_nLastCy = cy;
        m_bLastKnown = true;
        return;
    }
    m_bLastKnown = false;
    m_dc.m_Surface.TextExtent(text, m_dc.m_Font, cx, cy);
    if (!m_dc.m_pExtentCache)
        return;
    m_dc.m_pExtentCache->Store(m_dc.m_Font, text, cx, cy);
    // Kept only when the cache holds it: otherwise the next label measures it again.
    int32_t a = 0, b = 0;
    t = m_dc.SelectedExtents();
    if (t && t->Find(text, a, b) && a == cx && b == cy) {
        m_sLast.assign(text);
        m_nLastCx = cx;
        m_nLastCy = cy;
        m_bLastKnown = true;
    }
}

// --- text extent cache ---

void CTextExtentCache::Bind(const IPlotSurface& surface)
{
    const std::type_index kind(typeid(surface));
    if (m_bBound && kind == m_Kind && surface.PpiX() == m_nPpiX && surface.PpiY() == m_nPpiY &&
        surface.IsPrinter() == m_bPrinter)
        return;
    Clear();
    m_bBound = true;
    m_Kind = kind;
    m_nPpiX = surface.PpiX();
    m_nPpiY = surface.PpiY();
    m_bPrinter = surface.IsPrinter();
}

bool CTextExtentCache::Find(const SFontSpec& font, std::string_view text, int32_t& cx, int32_t& cy) const
{
    for (const SFontExtents& f : m_Fonts) {
        if (!(f.font == font))
            continue;
        return f.extents.Find(text, cx, cy);
    }
    return false;
}

void CTextExtentCache::Store(const SFontSpec& font, std::string_view text, int32_t cx, int32_t cy)
{
    if (m_nEntries >= kMaxEntries)
        Clear();
    auto f =
        std::find_if(m_Fonts.begin(), m_Fonts.end(), [&](const SFontExtents& e) { return e.font == font; });
    if (f == m_Fonts.end()) {
        m_Fonts.push_back({font, {}});
        f = std::prev(m_Fonts.end());
    }
    if (f->extents.Insert(text, cx, cy))
        ++m_nEntries;
}

void CTextExtentCache::Clear()
{
    m_Fonts.clear();
    m_nEntries = 0;
    ++m_nEpoch;
}

size_t CTextExtentCache::FontSlot(const SFontSpec& font)
{
    for (size_t i = 0; i < m_Fonts.size(); ++i)
        if (m_Fonts[i].font == font)
            return i;
    m_Fonts.push_back({font, {}});
    return m_Fonts.size() - 1;
}

bool CTextExtentCache::FindIn(size_t nSlot, std::string_view text, int32_t& cx, int32_t& cy) const
{
    if (nSlot >= m_Fonts.size())
        return false;
    return m_Fonts[nSlot].extents.Find(text, cx, cy);
}

uint64_t CTextExtentCache::CExtentTable::Hash(std::string_view text)
{
    const char* p = text.data();
    const size_t n = text.size();
    uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w = 0;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    uint64_t t = 0;
    for (unsigned k = 0; i < n; ++i, k += 8)
        t |= static_cast<uint64_t>(static_cast<unsigned char>(p[i])) << k;
    h = (h ^ t) * 0x94D049BB133111EBull;
    h ^= h >> 29;
    return h | 1u;
}

bool CTextExtentCache::CExtentTable::Find(std::string_view text, int32_t& cx, int32_t& cy) const
{
    if (m_Slots.empty())
        return false;
    const uint64_t h = Hash(text);
    const size_t mask = m_Slots.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
        const SSlot& e = m_Slots[i];
        if (e.hash == 0)
            return false;
        if (e.hash == h && e.len == text.size() &&
            (text.empty() || std::memcmp(m_Texts.data() + e.off, text.data(), text.size()) == 0)) {
            cx = e.cx;
            cy = e.cy;
            return true;
        }
    }
}

bool CTextExtentCache::CExtentTable::Insert(std::string_view text, int32_t cx, int32_t cy)
{
    if (text.size() > UINT32_MAX - m_Texts.size())
        return false; // no room for its offset: it is measured again next time
    if ((m_nCount + 1) * 2 > m_Slots.size())
        Grow();
    const uint64_t h = Hash(text);
    const size_t mask = m_Slots.size() - 1;
    size_t i = h & mask;
    for (;; i = (i + 1) & mask) {
        const SSlot& e = m_Slots[i];
        if (e.hash == 0)
            break;
        if (e.hash == h && e.len == text.size() &&
            (text.empty() || std::memcmp(m_Texts.data() + e.off, text.data(), text.size()) == 0))
            return false;
    }
    m_Slots[i] = {h, static_cast<uint32_t>(m_Texts.size()), static_cast<uint32_t>(text.size()), cx, cy};
    m_Texts.append(text);
    ++m_nCount;
    return true;
}

void CTextExtentCache::CExtentTable::Grow()
{
    std::vector<SSlot> before(std::max<size_t>(64, m_Slots.size() * 2));
    before.swap(m_Slots);
    const size_t mask = m_Slots.size() - 1;
    for (const SSlot& e : before) {
        if (e.hash == 0)
            continue;
        size_t i = e.hash & mask;
        while (m_Slots[i].hash != 0)
            i = (i + 1) & mask;
        m_Slots[i] = e;
    }
}

size_t CTextExtentCache::Size() const
{
    return m_nEntries;
}

CFloatSize CUserDC::GetTextExtent(std::string_view text)
{
    return ViewportToWindow(GetTextExtentVP(text));
}
CFloatSize CUserDC::GetTextExtentVP(std::string_view text)
{
    int32_t cx = 0, cy = 0;
    GetDeviceTextExtent(text, cx, cy);
    return DeviceToViewport(cx, cy);
}
int32_t CUserDC::GetDefaultFontSize() const
{
    if (m_bPrinter)
        return 10;
    const int32_t px = nint(m_fDevHeight) / 25;
    const int32_t pt = px * 72 / std::max(1, m_Surface.PpiY());
    if (pt < 6)
        return 7;
    if (pt < 9)
        return 8;
    if (pt < 11)
        return 9;
    if (pt < 13)
        return 10;
    if (pt < 15)
        return 11;
    return 12;
}
void CUserDC::AdjustFontSize(int32_t& nPtSize) const
{
    if (m_bPrinter)
        nPtSize = 10;
    else if (nPtSize == 1)
        nPtSize = GetDefaultFontSize();
}

// --- markers ---

CSymbolCache& CUserDC::SymbolCache()
{
    static CSymbolCache cache;
    return cache;
}

bool CUserDC::DrawSymbol(const CFloatPoint& p, int32_t nSymbol)
{
    return DrawSymbol(p, nSymbol, CurrentColorValue());
}

bool CUserDC::DrawSymbol(const CFloatPoint& p, int32_t nSymbol, PlotColor color)
{
    return DrawSymbolAt(WindowToDevice(p), nSymbol, color);
}

bool CUserDC::DrawSymbolAt(const SDevPoint& d, int32_t nSymbol)
{
    return DrawSymbolAt(d, nSymbol, CurrentColorValue());
}

bool CUserDC::DrawSymbolAt(const SDevPoint& d, int32_t nSymbol, PlotColor color)
{
    const bool bInside = d.x >= m_ClipRect.left && d.x <= m_ClipRect.right && d.y >= m_ClipRect.top &&
                         d.y <= m_ClipRect.bottom;
    if (m_bPrinter && nSymbol == 34) {
        if (!bInside)
            return false;
        const int32_t h = m_nSymbolPels / 8;
        m_Surface.Ellipse({d.x - h, d.y - h, d.x + h + 1, d.y + h + 1}, m_CurPen, m_CurBrush);
        return true;
    }
    if (m_bPrinter && nSymbol == 32) {
        if (!bInside)
            return false;
        const int32_t h = m_nSymbolPels / 4;
        m_Surface.Ellipse({d.x - h, d.y - h, d.x + h + 1, d.y + h + 1}, SPen{EPenStyle::Solid, color, 1},
                          SBrush{});
        return true;
    }
    return SymbolCache().DrawSymbol(d.x, d.y, m_nSymbolPels, nSymbol, *this, color);
}

// --- the marker cache ---

namespace {

struct SGlyphStrip {
    int32_t size = 0;
    int32_t count = 0;
    int32_t width = 0;
    std::vector<uint8_t> bits; // width x size, 1 a marker pixel
    /// For each glyph, its marker pixels as row runs about the centre.
    std::vector<std::vector<SGlyphSpan>> spans;
};

/// Parses one compiled-in text bitmap; a damaged one gives an empty strip.
SGlyphStrip ParseStrip(const char* text, int32_t size)
{
    SGlyphStrip s;
    std::string_view v(text);
    auto skipSpace = [&] {
        while (!v.empty() &&
               (v.front() == ' ' || v.front() == '\n' || v.front() == '\r' || v.front() == '\t'))
            v.remove_prefix(1);
    };
    auto number = [&](int32_t& n) {
        skipSpace();
        const auto r = std::from_chars(v.data(), v.data() + v.size(), n);
        if (r.ec != std::errc())
            return false;
        v.remove_prefix(static_cast<size_t>(r.ptr - v.data()));
        return true;
    };
    if (v.substr(0, 2) != "P1")
        return s;
    v.remove_prefix(2);
    int32_t w = 0, h = 0;
    if (!number(w) || !number(h) || h != size || w <= 0 || w % size != 0)
        return s;
    std::vector<uint8_t> bits;
    bits.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (char ch : v) {
        if (ch == '0' || ch == '1')
            bits.push_back(ch == '1' ? 1 : 0);
        else if (ch != ' ' && ch != '\n' && ch != '\r' && ch != '\t')
            return s;
    }
    if (bits.size() != static_cast<size_t>(w) * static_cast<size_t>(h))
        return s;
    s.size = size;
    s.width = w;
    s.count = w / size;
    s.bits = std::move(bits);
    s.spans.resize(static_cast<size_t>(s.count));
    const auto bit = [&](int32_t k, int32_t r, int32_t c) {
        return s.bits[static_cast<size_t>(r) * static_cast<size_t>(w) + static_cast<size_t>(k * size + c)] !=
               0;
    };
    for (int32_t k = 0; k < s.count; ++k)
        for (int32_t r = 0; r < size; ++r)
            for (int32_t c = 0; c < size;) {
                if (!bit(k, r, c)) {
                    ++c;
                    continue;
                }
                int32_t e = c;
                while (e + 1 < size && bit(k, r, e + 1))
                    ++e;
                s.spans[static_cast<size_t>(k)].push_back({static_cast<int16_t>(r - size / 2),
                                                           static_cast<int16_t>(c - size / 2),
                                                           static_cast<int16_t>(e - size / 2)});
                c = e + 1;
            }
    return s;
}

const std::array<SGlyphStrip, CSymbolCache::NUM_SIZES>& Strips()
{
    static const std::array<SGlyphStrip, CSymbolCache::NUM_SIZES> strips = [] {
        std::array<SGlyphStrip, CSymbolCache::NUM_SIZES> a;
        for (size_t i = 0; i < a.size(); ++i)
            a[i] = ParseStrip(kMarkerGlyphPbm[i], CSymbolCache::SIZES[i]);
        return a;
    }();
    return strips;
}

} // namespace

int32_t CSymbolCache::GetClosest(int32_t nPels)
{
    int32_t best = -1;
    int64_t bestDist = 1001;
    for (int32_t i = 0; i < NUM_SIZES; ++i) {
        const int64_t dist = std::llabs(static_cast<int64_t>(nPels) - SIZES[static_cast<size_t>(i)]);
        if (dist < bestDist) {
            bestDist = dist;
            best = i;
        }
    }
    return best;
}

bool CSymbolCache::SelectSize(int32_t nPels)
{
    if (nPels == m_nLastRequest && m_nCrtFont >= 0)
        return true;
    m_nLastRequest = nPels;
    m_nCrtFont = GetClosest(nPels);
    if (m_nCrtFont < 0)
        return false;
    return VCHECK_EXPR(Strips()[static_cast<size_t>(m_nCrtFont)].count > 0, "m_bitmaps[ m_nCrtFont ] != NULL",
                       "CSymbolCache::LoadSize 3");
}

int32_t CSymbolCache::GetNoOfGlyphs()
{
    int32_t n = INT32_MAX;
    for (const auto& s : Strips())
        n = std::min(n, s.count);
    return n;
}

bool CSymbolCache::IsGlyphPixel(int32_t nSize, int32_t nSymbol, int32_t col, int32_t row)
{
    if (nSize < 0 || nSize >= NUM_SIZES)
        return false;
    const SGlyphStrip& s = Strips()[static_cast<size_t>(nSize)];
    if (nSymbol < 0 || nSymbol >= s.count || col < 0 || col >= s.size || row < 0 || row >= s.size)
        return false;
    return s.bits[static_cast<size_t>(row) * static_cast<size_t>(s.width) +
                  static_cast<size_t>(nSymbol * s.size + col)] != 0;
}

bool CSymbolCache::DrawSymbol(int32_t x, int32_t y, int32_t nPels, int32_t nSymbol, CUserDC& dc)
{
    return Draw(x, y, nPels, nSymbol, dc,
                CUserDC::GetColor(static_cast<int32_t>(Idx(CUserDC::GetCurColor()))));
}

bool CSymbolCache::DrawSymbol(int32_t x, int32_t y, int32_t nPels, int32_t nSymbol, CUserDC& dc,
                              PlotColor color)
{
    return Draw(x, y, nPels, nSymbol, dc, color);
}

bool CSymbolCache::Draw(int32_t x, int32_t y, int32_t nPels, int32_t nSymbol, CUserDC& dc, PlotColor color)
{
    if (!SelectSize(nPels))
        return false;
    const SGlyphStrip& s = Strips()[static_cast<size_t>(m_nCrtFont)];
    if (s.count == 0)
        return false;
    // Glyph indices come from data (segment and level numbers): one beyond the strip draws glyph 0.
    const int32_t k = (nSymbol >= 0 && nSymbol < s.count) ? nSymbol : 0;
    const auto& spans = s.spans[static_cast<size_t>(k)];
    dc.DrawGlyph(spans.data(), spans.size(), x, y, s.size / 2, color);
    return true;
}

void CUserDC::CPointRun::SMarkers::ToDeviceBlock(const float* xs, const float* ys, size_t n, float fAdd,
                                                 int32_t* dx, int32_t* dy, int32_t* lx) const
{
    const auto One = [&](size_t k) {
        const SDevPoint d = ToDevice(xs[k], ys[k]);
        dx[k] = d.x;
        dy[k] = d.y;
        if (lx)
            lx[k] = ToDeviceX(xs[k] + fAdd);
    };
    size_t i = 0;
#if defined(__SSE2__)
    // Four points at a time through the same single and double steps; a lane outside the plain
    // rounding range (negative, huge, NaN) is rounded alone.
    const __m128 wl = _mm_set1_ps(fWinLeft), wb = _mm_set1_ps(fWinBottom), sx = _mm_set1_ps(fScaleX),
                 sy = _mm_set1_ps(fScaleY), vl = _mm_set1_ps(fVpLeft), vb = _mm_set1_ps(fVpBottom),
                 add = _mm_set1_ps(fAdd);
    const __m128d dw = _mm_set1_pd(dDevWidth), dh = _mm_set1_pd(dDevHeight), zero = _mm_setzero_pd(),
                  limit = _mm_set1_pd(1.0e9), half = _mm_set1_pd(0.5);
    const __m128i ox = _mm_set1_epi32(nOrgX), hy = _mm_set1_epi32(nDevHeightPels + nOrgY);
    // Round(v * scale) of four single values; false when a lane needs the full rounding.
    const auto round4 = [&](__m128 v, __m128d scale, __m128i& out) {
        const __m128d lo = _mm_mul_pd(_mm_cvtps_pd(v), scale);
        const __m128d hi = _mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(v, v)), scale);
        const int ok = _mm_movemask_pd(_mm_and_pd(_mm_cmpge_pd(lo, zero), _mm_cmple_pd(lo, limit))) &
                       _mm_movemask_pd(_mm_and_pd(_mm_cmpge_pd(hi, zero), _mm_cmple_pd(hi, limit)));
        out = _mm_unpacklo_epi64(_mm_cvttpd_epi32(_mm_add_pd(lo, half)),
                                 _mm_cvttpd_epi32(_mm_add_pd(hi, half)));
        return ok == 3;
    };
    for (; i + 4 <= n; i += 4) {
        const __m128 x = _mm_loadu_ps(xs + i), y = _mm_loadu_ps(ys + i);
        const __m128 vx = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(x, wl), sx), vl);
        const __m128 vy = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(y, wb), sy), vb);
        __m128i rx, ry, rl;
        bool ok = round4(vx, dw, rx) & round4(vy, dh, ry);
        if (lx)
            ok &= round4(_mm_add_ps(_mm_mul_ps(_mm_sub_ps(_mm_add_ps(x, add), wl), sx), vl), dw, rl);
        if (!ok) {
            for (size_t k = i; k < i + 4; ++k)
                One(k);
            continue;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dx + i), _mm_add_epi32(rx, ox));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dy + i), _mm_sub_epi32(hy, ry));
        if (lx)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(lx + i), _mm_add_epi32(rl, ox));
    }
#endif
    for (; i < n; ++i)
        One(i);
}

CUserDC::CPointRun::CPointRun(CUserDC& dc, int32_t nSymbol)
    : m_dc(dc), m_Markers{dc.m_Window.left,
                          dc.m_Window.bottom,
                          dc.m_fScaleX,
                          dc.m_fScaleY,
                          dc.m_Viewport.left,
                          dc.m_Viewport.bottom,
                          static_cast<double>(dc.m_fDevWidth),
                          static_cast<double>(dc.m_fDevHeight),
                          nint(dc.m_fDevHeight),
                          dc.m_nOrgX,
                          dc.m_nOrgY,
                          std::min(dc.m_Window.left, dc.m_Window.right),
                          std::max(dc.m_Window.left, dc.m_Window.right),
                          std::min(dc.m_Window.bottom, dc.m_Window.top),
                          std::max(dc.m_Window.bottom, dc.m_Window.top),
                          dc.m_GlyphClip,
                          0,
                          false,
                          nullptr,
                          0,
                          dc.CurrentColorValue(),
                          &dc.m_Surface}
{
    const SDevRect& c = dc.m_ClipRect;
    m_TextClip = {c.left, c.top, c.right + 1, c.bottom + 1};
    if (!Usable())
        return;
    // The glyph CSymbolCache::Draw would draw.
    CSymbolCache& cache = SymbolCache();
    if (!cache.SelectSize(dc.m_nSymbolPels))
        return;
    const SGlyphStrip& strip = Strips()[static_cast<size_t>(cache.m_nCrtFont)];
    if (strip.count == 0)
        return;
    const int32_t k = (nSymbol >= 0 && nSymbol < strip.count) ? nSymbol : 0;
    const auto& spans = strip.spans[static_cast<size_t>(k)];
    m_Markers.pSpans = spans.data();
    m_Markers.nSpans = spans.size();
    m_Markers.nHalf = strip.size / 2;
    m_Markers.bGlyph = true;
}
