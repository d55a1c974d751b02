// The drawing context over a plot surface: construction, the output device, window, viewport and
// device coordinates, and the colour state (schemes, the colour table, pens and brushes).

#include "plotting/UserDC.h"

#include "base/Assert.h"
#include "engine/AxisScale.h"
#include "numeric/MathUtils.h"
#include "plotting/MarkerGlyphs.h"
#include "plotting/UserDCParts.h"
#include "plotting/ViewerContext.h"
#include "store/UserDefs.h"

#include <algorithm>
#include <optional>

using namespace userdc_parts;

namespace {

using Scheme = std::array<PlotColor, NUM_SCHEME_COLORS>;

// The position in a scheme is the role, fixed by the functions below: 0 background, 1 foreground,
// 2 to 31 the curves, 32 to 36 the scale, then calibration, validation, both, reference, design
// and missing value at 37 to 42. Reordering entries here means changing those functions and the
// other two schemes.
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

// Both halves start from the same scheme, so a role looks the same on screen and printer until
// someone writes to one half: entries 2 and 45 both begin as kStandard[2].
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
// Table indices, not colour values. -1 matches no table entry and stands for nothing selected yet.
int32_t g_nCurColor = -1;
int32_t g_nCurBkColor = -1;
int32_t g_nColorModeOverride = -1;
// A filled slot holds a colour value copied from g_Colors, not a reference to it, so a change to
// the table shows in pens and brushes only after FreeGdiCache.
std::array<std::optional<SPen>, NUM_TABLE_COLORS> g_Pens, g_DotPens;
std::array<std::optional<SBrush>, NUM_TABLE_COLORS> g_Brushes;
// The pixels per inch for which the cached pens were made. Starting at -1 makes the first drawing
// context clear the cache.
int32_t g_nCacheResolution = -1;

/// WIDENRANGE with the ends in ascending order, the order they came in kept.
void WidenOrdered(float& a, float& b)
{
    // Only the arguments change places, not the variables, so a reversed axis such as 10 to 2
    // reaches AXWIDEN with its low end first and still comes back reversed.
    if (a > b) {
        AXWIDEN(b, a);
    } else {
        AXWIDEN(a, b);
    }
}

/// Whether the output device is the screen or the printer; otherwise the check sTag fails.
bool KnownDevice(const char* sTag)
{
    if (g_nOutDevice == ODEV_SCREEN || g_nOutDevice == ODEV_PRINTER)
        return true;
    VCHECK_EXPR(false, "FALSE", sTag);
    return false;
}

/// The cached pen of a colour in a style, made at its first use.
SPen CachedPen(std::optional<SPen>& pen, EPenStyle eStyle, int32_t nColor, int32_t nWidth)
{
    // Colour and width count only while the slot is empty; later calls get the stored pen whatever
    // width they ask for. That is why the cache has to be cleared when the resolution, and with it
    // the line width, changes.
    if (!pen)
        pen = SPen{eStyle, g_Colors[Idx(nColor)], std::max(1, nWidth)};
    return *pen;
}

// Turns a screen index into the index for the current device by adding the 43 entries of the
// screen half: role 37 stays 37 on the screen and becomes 80 on the printer.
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
    // Tested before DeviceFor so that the fallback is index 1 rather than DeviceFor's 0, which is
    // the background.
    if (!KnownDevice("GetFgColor"))
        return 1;
    return DeviceFor(1, "GetFgColor");
}
int32_t CURVE_COLOR(int32_t k)
{
    // The remainder of a negative k is negative, so 30 is added and the remainder taken again: k =
    // -1 gives 29 and colour 31 on the screen, 74 on the printer. Curves repeat their colours
    // after 30.
    const int32_t m = ((k % 30) + 30) % 30;
    return DeviceFor(m + 2, "CURVE_COLOR");
}
int32_t SCALE_COLOR(int32_t k)
{
    // Unlike the curve colours, values beyond the ends stick to the end colour: k = 7 counts as 4
    // and gives 36 on the screen.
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
// Undoes CURVE_COLOR: 45 is the 43 screen entries plus the 2 before the first curve colour, so 5
// on the screen and 48 on the printer both give 3. Colours 0 and 1 give a negative number on the
// screen, which the marker cache draws as glyph 0.
int32_t SYM_FROM_COL(int32_t nColor)
{
    if (g_nOutDevice == ODEV_SCREEN)
        return nColor - 2;
    if (g_nOutDevice == ODEV_PRINTER)
        return nColor - 45;
    VCHECK_EXPR(false, "FALSE", "SYM_FROM_COL");
    return 0;
}

// Keeps the device found on entry, so scopes may nest as long as they end in reverse order. A
// printer context must be built inside such a scope, because the constructor checks the device
// against bPrinter.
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
    // The user's black text and black graphics settings apply to printouts only; a screen context
    // keeps mode 3, full colour. This has to be set before SetColor below, which reads it.
    m_nColorMode = bPrinter ? GetColorModeDefault() : 3;
    if (bPrinter)
        VCHECK_EXPR(g_nOutDevice == ODEV_PRINTER, "m_nOutDevice == ODEV_PRINTER", "CUserDC::CUserDC 1");
    else
        VCHECK_EXPR(g_nOutDevice == ODEV_SCREEN, "m_nOutDevice == ODEV_SCREEN", "CUserDC::CUserDC 2");
    m_nDevWidth = nWidth;
    m_nDevHeight = nHeight;
    m_fDevWidth = static_cast<float>(nWidth);
    m_fDevHeight = static_cast<float>(nHeight);
    // The current colours are shared by all contexts, but the pens are members. Without this
    // reset, SetColor could find the pair unchanged from an earlier context and return before
    // giving this one its pens.
    g_nCurColor = -1;
    g_nCurBkColor = -1;
    const int32_t ppi = std::max(1, m_Surface.PpiX());
    // One pixel of line width for each 150 pixels per inch, by whole division: 600 gives 4, while
    // 96 gives 0 and is raised to 1.
    m_nLineScale = std::max(1, ppi / 150);
    // Pen widths follow from the resolution, so pens made for another one are dropped before
    // SetColor fetches new ones.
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
    // Read before the check, so a refused code leaves the device as it was and the caller still
    // gets the device in force.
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
    // Done before the rectangle is stored, because SetScalingFactors divides by the distance
    // between the ends.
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
    // The ends are fractions of the device size, with bottom at 0: a viewport from 0.25 to 0.75 on
    // a device 800 pixels wide covers columns 200 to 600, counted from the origin.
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
    // Both factors are zero until a window or viewport has been set, and no clip can be worked out
    // before that. An origin set earlier is not lost, since SetScalingFactors ends with
    // UpdateClip.
    if (m_fScaleX != 0.0f && m_fScaleY != 0.0f)
        UpdateClip();
}

void CUserDC::UpdateClip()
{
    // On a reversed axis the converted rectangle has its left edge to the right of its right edge,
    // so it goes through Ordered before the comparisons below.
    m_ClipRect = Ordered(WindowToDevice(m_Window));
    const SDevRect& c = m_ClipRect;
    const SDevRect a = DeviceArea();
    // The intersection of the window's clip and the device area: the larger of the left and top
    // edges, the smaller of the right and bottom ones.
    m_GlyphClip = {std::max(c.left, a.left), std::max(c.top, a.top), std::min(c.right, a.right),
                   std::min(c.bottom, a.bottom)};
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
    // Viewport fraction per plot unit: a window from 0 to 10 in a viewport from 0.1 to 0.9 gives
    // 0.08. A reversed window gives a negative factor, which the conversions rely on. If the
    // division fails, the previous factor stays.
    const float sx = SAFEDIVIDE(m_Viewport.right - m_Viewport.left, m_Window.right - m_Window.left, ok);
    if (VCHECK_EXPR(ok != 0, "SAFEDIVIDE", "CUserDC::SetScalingFactors 5"))
        m_fScaleX = sx;
    const float sy = SAFEDIVIDE(m_Viewport.top - m_Viewport.bottom, m_Window.top - m_Window.bottom, ok);
    if (VCHECK_EXPR(ok != 0, "SAFEDIVIDE", "CUserDC::SetScalingFactors 6"))
        m_fScaleY = sy;
    // Comes last because the clip is converted with both new factors.
    UpdateClip();
}

CFloatPoint CUserDC::WindowToViewport(const CFloatPoint& p) const
{
    // With the factor 0.08 from a window 0 to 10 and a viewport starting at 0.1, x = 5 gives 0.4 +
    // 0.1 = 0.5. CPointRun::SMarkers repeats this arithmetic in the header, so the two must change
    // together.
    return {(p.x - m_Window.left) * m_fScaleX + m_Viewport.left,
            (p.y - m_Window.bottom) * m_fScaleY + m_Viewport.bottom};
}
CFloatSize CUserDC::WindowToViewport(const CFloatSize& s) const
{
    // A size has no position, so neither corner is added. On a reversed axis the result is
    // negative.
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
    // Device rows count downwards, so the height above the bottom is subtracted from the device
    // height: on 600 rows, 0.25 gives 600 - 150 = 450. The origin is added after the flip and so
    // moves the picture down and right.
    return {RoundToDevice(static_cast<double>(p.x) * m_fDevWidth) + m_nOrgX,
            nint(m_fDevHeight) - RoundToDevice(static_cast<double>(p.y) * m_fDevHeight) + m_nOrgY};
}
SDevPoint CUserDC::ViewportToDevice(const CFloatSize& s) const
{
    // No flip and no origin here: a positive height stays positive in pixels.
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
    // Starts from the window's top because of the flip, so that an ordinary rectangle comes out
    // with top less than bottom.
    const SDevPoint a = WindowToDevice(CFloatPoint(r.left, r.top));
    const SDevPoint b = WindowToDevice(CFloatPoint(r.right, r.bottom));
    return {a.x, a.y, b.x, b.y};
}
CFloatPoint CUserDC::ViewportToWindow(const CFloatPoint& p) const
{
    // The inverse of WindowToViewport. It divides by the scale factors, so a window or viewport
    // must have been set first; they start at zero.
    return {(p.x - m_Viewport.left) / m_fScaleX + m_Window.left,
            (p.y - m_Viewport.bottom) / m_fScaleY + m_Window.bottom};
}
CFloatSize CUserDC::ViewportToWindow(const CFloatSize& s) const
{
    return {s.cx / m_fScaleX, s.cy / m_fScaleY};
}
CFloatPoint CUserDC::DeviceToViewport(const SDevPoint& p) const
{
    // Takes off the origin before undoing the flip: row 450 of 600 gives 1 - 0.75 = 0.25. The
    // casts come before the division, which would otherwise be done in whole numbers. Pixels are
    // rounded, so going to the device and back returns a nearby value, not the exact one.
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
    // Same steps, types and rounding as the x part of WindowToDevice, so that both give the same
    // column for a given x.
    const float v = (x - m_Window.left) * m_fScaleX + m_Viewport.left;
    return RoundToDevice(static_cast<double>(v) * m_fDevWidth) + m_nOrgX;
}
bool CUserDC::IsInWindow(const CFloatPoint& p) const
{
    // Either axis may run backwards, so the ends are sorted before the test. Points on the edge
    // count as inside, and a NaN coordinate fails the comparisons and counts as outside.
    const float lo = std::min(m_Window.bottom, m_Window.top), hi = std::max(m_Window.bottom, m_Window.top);
    const float l = std::min(m_Window.left, m_Window.right), r = std::max(m_Window.left, m_Window.right);
    return p.x >= l && p.x <= r && p.y >= lo && p.y <= hi;
}

// --- colours ---

int32_t CUserDC::SetColor(int32_t nColor, int32_t nBkColor)
{
    // The value returned is the colour that was in use, which in modes 0 and 2 is the foreground
    // and not the colour last asked for. It is -1 for the call made by the constructor.
    const int32_t nOld = g_nCurColor;
    if (nBkColor == g_nCurBkColor && nColor == g_nCurColor)
        return nOld;
    m_nFgColor = GetFgColor();
    g_nCurBkColor = nBkColor;
    m_FgPen = GetPen(m_nFgColor, m_nLineScale);
    m_BkPen = GetPen(nBkColor, m_nLineScale);
    m_FgBrush = GetBrush(m_nFgColor);
    m_BkBrush = GetBrush(nBkColor);
    // Modes 0 and 2 draw graphics in the foreground whatever was requested. The replaced index is
    // what gets stored, so GetCurColor and the pens and brush fetched below agree with it.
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
// Gives a colour value, while GetBkColor gives an index into the table.
PlotColor CUserDC::GetBkgndColor()
{
    if (!KnownDevice("GetBkgndColor"))
        return 0;
    return g_Colors[Idx(GetBkColor())];
}
PlotColor CUserDC::GetFrgndColor()
{
    if (!KnownDevice("GetFrgndColor"))
        return 0xFFFFFF;
    return g_Colors[Idx(GetFgColor())];
}
// nIndex counts within one scheme, 0 to 42, and the current device picks the half: 5 reads entry 5
// on the screen and 48 on the printer. GetColor below takes an index into the whole table instead.
PlotColor CUserDC::GetSchemeColor(int32_t nIndex)
{
    if (!VCHECK_EXPR(nIndex >= 0 && nIndex < NUM_SCHEME_COLORS, "FALSE", "GetSchemeColor"))
        return 0;
    if (!KnownDevice("GetSchemeColor"))
        return 0;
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
    // These stand when there are no user settings, and give mode 1: black text with coloured
    // graphics.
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
    // Any number outside 0 to 3 removes the override. A context reads its mode once, in its
    // constructor, so a change here reaches only printer contexts made afterwards.
    g_nColorModeOverride = (nMode >= 0 && nMode <= 3) ? nMode : -1;
}

// The reference is writable. Whoever changes entries through it must call FreeGdiCache afterwards,
// or pens and brushes already made keep their old colours.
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
    // The cached pens and brushes still carry colours from the replaced table.
    FreeGdiCache();
}

SPen CUserDC::GetPen(int32_t nColor, int32_t nWidth)
{
    return CachedPen(g_Pens[Idx(nColor)], EPenStyle::Solid, nColor, nWidth);
}
SPen CUserDC::GetDotPen(int32_t nColor, int32_t nWidth)
{
    // Dotted pens have slots of their own, so one colour can have a solid and a dotted pen at the
    // same time.
    return CachedPen(g_DotPens[Idx(nColor)], EPenStyle::Dot, nColor, nWidth);
}
SBrush CUserDC::GetBrush(int32_t nColor)
{
    // Must be a reference, so that the brush made below lands in the cache and not in a local
    // copy.
    auto& b = g_Brushes[Idx(nColor)];
    if (!b)
        b = SBrush{true, g_Colors[Idx(nColor)]};
    return *b;
}
// Pens and brushes are handed out by value, so copies held by a drawing context outlive this call,
// with their old colours, until SetColor fetches them again.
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
    // Looked up in the table at each call, so it follows a table change at once, unlike the cached
    // pens and brushes.
    return g_Colors[Idx(g_nCurColor)];
}
