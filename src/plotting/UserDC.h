#pragma once
// The drawing context of the plot layouts: plot-window units, viewport fractions and device pixels,
// colours by role from one shared colour table, four prepared fonts, aligned and rotated text, lines
// clipped to the window, fills, circles, polygons, single pixels and marker glyphs. It draws through
// an IPlotSurface (screen image, printer page, SVG file, or the tests' recorder).
//
// The output device, the colour table, the current colour pair, the pen and brush cache and the
// marker cache are process-wide; one drawing context is in use at a time, on the UI thread.

#include "numeric/FloatGeometry.h"
#include "plotting/PlotSurface.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

inline constexpr int32_t ODEV_SCREEN = 1001, ODEV_PRINTER = 1002;
inline constexpr int32_t UDC_LEFT = 1001, UDC_CENTER = 1002, UDC_RIGHT = 1003, UDC_TOP = 1004,
                         UDC_MIDDLE = 1005, UDC_BASELINE = 1006, UDC_BOTTOM = 1007;

/// Entries of the colour table: 0-42 the screen scheme, 43-85 the printer scheme, 86 black, 87 white.
inline constexpr int32_t NUM_SCHEME_COLORS = 43, NUM_TABLE_COLORS = 88;
/// Polygon styles of FillPolygon: filled in the colour with a foreground outline, or background
/// filled with a colour outline.
inline constexpr int32_t UDC_POLY_FILLED = 10, UDC_POLY_OUTLINE = 11;

// Colour roles for the current output device (each fails its own name and gives 0 on another).
int32_t GetBkColor();
int32_t GetFgColor();
int32_t CURVE_COLOR(int32_t k);
int32_t SCALE_COLOR(int32_t k);
int32_t CALIBRATION_COLOR();
int32_t VALIDATION_COLOR();
int32_t BOTH_CALVAL_COLOR();
int32_t REFERENCE_COLOR();
int32_t DESIGN_COLOR();
int32_t MISSING_VALOFVAR_COLOR();
/// The marker glyph of a curve colour.
int32_t SYM_FROM_COL(int32_t nColor);

/// A font record in the form the layouts prepare: height in pixels (negative: character height;
/// 0: the device default), escapement in tenths of a degree, weight, italic and face.
/// Device coordinates from scaled ones: halves away from zero, saturated far inside the 32-bit
/// range (so right and bottom edges have room for their +1), NaN to 0. A positive sum is
/// truncated, which is its floor.
inline int32_t RoundToDevice(double v)
{
    constexpr double kLimit = 1.0e9;
    if (v >= 0.0 && v <= kLimit) [[likely]]
        return static_cast<int32_t>(v + 0.5);
    if (!(v == v))
        return 0;
    v = v < -kLimit ? -kLimit : (v > kLimit ? kLimit : v);
    return v < 0.0 ? -static_cast<int32_t>(-v + 0.5) : static_cast<int32_t>(v + 0.5);
}

struct SLogFont {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 400;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 4;
    uint8_t lfClipPrecision = 32;
    uint8_t lfQuality = 2;
    uint8_t lfPitchAndFamily = 6;
    std::string lfFaceName = "Arial";
};

/// Sets the process-wide output device for a scope and puts the previous one back on every path.
class COutDeviceScope {
public:
    explicit COutDeviceScope(int32_t nOutDevice);
    ~COutDeviceScope();
    COutDeviceScope(const COutDeviceScope&) = delete;
    COutDeviceScope& operator=(const COutDeviceScope&) = delete;

private:
    int32_t m_nOld;
};

class CUserDC;

/// Text extents measured on one kind of surface (its class and resolution), by font and text: a
/// pane keeps one across its drawings so that an unchanged label is measured once. Binding it to a
/// surface of another kind forgets every extent.
class CTextExtentCache {
public:
    /// Forgets everything unless the surface is of the kind measured so far.
    void Bind(const IPlotSurface& surface);
    /// The extent of text in font, true when known.
    bool Find(const SFontSpec& font, std::string_view text, int32_t& cx, int32_t& cy) const;
    void Store(const SFontSpec& font, std::string_view text, int32_t cx, int32_t cy);
    void Clear();
    size_t Size() const;
    /// The slot of a font's extents, made when missing; a slot holds until the epoch changes
    /// (Clear, or Bind to another kind of surface).
    size_t FontSlot(const SFontSpec& font);
    /// Find in the slot of the font.
    bool FindIn(size_t nSlot, std::string_view text, int32_t& cx, int32_t& cy) const;
    uint32_t Epoch() const { return m_nEpoch; }

    /// Entries kept before the cache starts over.
    static constexpr size_t kMaxEntries = 1u << 18;

    /// Extents by text, open addressing over a power-of-two table; the texts lie in one buffer.
    class CExtentTable {
    public:
        bool Find(std::string_view text, int32_t& cx, int32_t& cy) const;
        /// True when the text was not there before.
        bool Insert(std::string_view text, int32_t cx, int32_t cy);

    private:
        struct SSlot {
            uint64_t hash = 0; ///< 0: empty
            uint32_t off = 0, len = 0;
            int32_t cx = 0, cy = 0;
        };
        static uint64_t Hash(std::string_view text);
        void Grow();
        std::vector<SSlot> m_Slots;
        std::string m_Texts;
        size_t m_nCount = 0;
    };
    /// The extents of the font in a slot (see FontSlot), or null for a slot not there.
    const CExtentTable* TableIn(size_t nSlot) const
    {
        return nSlot < m_Fonts.size() ? &m_Fonts[nSlot].extents : nullptr;
    }

private:
    struct SFontExtents {
        SFontSpec font;
        CExtentTable extents;
    };
    std::vector<SFontExtents> m_Fonts;
    size_t m_nEntries = 0;
    uint32_t m_nEpoch = 0;
    bool m_bBound = false;
    std::type_index m_Kind{typeid(void)};
    int32_t m_nPpiX = 0, m_nPpiY = 0;
    bool m_bPrinter = false;
};

/// The marker glyphs: four sizes (11, 17, 23, 33 pixels) of the same shapes, at least 100 each.
class CSymbolCache {
public:
    static constexpr int32_t NUM_SIZES = 4;
    static constexpr std::array<int32_t, NUM_SIZES> SIZES{11, 17, 23, 33};

    /// Index of the size nearest to nPels (ties keep the smaller); -1 when none lies within 1000.
    static int32_t GetClosest(int32_t nPels);
    /// Chooses and loads the size nearest to nPels; false when none fits.
    bool SelectSize(int32_t nPels);
    /// Number of glyphs of every size.
    static int32_t GetNoOfGlyphs();
    /// Draws glyph nSymbol centred on the device point through dc's pixel test; an index outside
    /// the glyphs draws glyph 0. In the current colour, or in `color` when given.
    bool DrawSymbol(int32_t x, int32_t y, int32_t nPels, int32_t nSymbol, CUserDC& dc);
    bool DrawSymbol(int32_t x, int32_t y, int32_t nPels, int32_t nSymbol, CUserDC& dc, PlotColor color);
    /// Whether pixel (col, row) of glyph nSymbol of size index nSize is a marker pixel.
    static bool IsGlyphPixel(int32_t nSize, int32_t nSymbol, int32_t col, int32_t row);

    int32_t m_nLastRequest = -1;
    int32_t m_nCrtFont = -1;

private:
    bool Draw(int32_t x, int32_t y, int32_t nPels, int32_t nSymbol, CUserDC& dc, PlotColor color);
};

class CUserDC {
public:
    /// A drawing context on `surface`; the process-wide output device must agree with bPrinter.
    CUserDC(IPlotSurface& surface, bool bPrinter, int32_t nWidth, int32_t nHeight, int32_t nColor,
            int32_t nBkColor);
    ~CUserDC();
    CUserDC(const CUserDC&) = delete;
    CUserDC& operator=(const CUserDC&) = delete;

    static int32_t GetOutDevice();
    /// Sets the output device; returns the previous one. Prefer COutDeviceScope.
    static int32_t SetOutDevice(int32_t nOutDevice);

    // --- coordinate systems ---
    void SetWindow(const CFloatRect& r);
    void SetWindow(float left, float bottom, float right, float top);
    void SetViewport(const CFloatRect& r);
    void SetViewport(float left, float bottom, float right, float top);
    void SetOrigin(int32_t x, int32_t y);
    const CFloatRect& GetWindow() const { return m_Window; }
    const CFloatRect& GetViewport() const { return m_Viewport; }
    const SDevRect& GetClipRect() const { return m_ClipRect; }
    CFloatPoint GetCurPos() const { return m_CurPos; }

    CFloatPoint WindowToViewport(const CFloatPoint& p) const;
    CFloatSize WindowToViewport(const CFloatSize& s) const;
    CFloatRect WindowToViewport(const CFloatRect& r) const;
    SDevPoint ViewportToDevice(const CFloatPoint& p) const;
    SDevPoint ViewportToDevice(const CFloatSize& s) const;
    SDevPoint WindowToDevice(const CFloatPoint& p) const;
    SDevPoint WindowToDevice(const CFloatSize& s) const;
    /// A plot rectangle in device pixels: left, top (from the window's top), right, bottom.
    SDevRect WindowToDevice(const CFloatRect& r) const;
    CFloatPoint ViewportToWindow(const CFloatPoint& p) const;
    CFloatSize ViewportToWindow(const CFloatSize& s) const;
    CFloatPoint DeviceToViewport(const SDevPoint& p) const;
    CFloatSize DeviceToViewport(int32_t cx, int32_t cy) const;
    CFloatPoint DeviceToWindow(const SDevPoint& p) const;
    CFloatSize DeviceToWindow(int32_t cx, int32_t cy) const;
    /// DeviceToWindow(cx, cy).cx alone.
    float DeviceToWindowCX(int32_t cx) const { return static_cast<float>(cx) / m_fDevWidth / m_fScaleX; }
    bool IsInWindow(const CFloatPoint& p) const;
    /// The device column of abscissa x in plot units (the x of WindowToDevice).
    int32_t WindowToDeviceX(float x) const;

    // --- colours ---
    /// Makes nColor the drawing colour and nBkColor the background; returns the previous colour.
    int32_t SetColor(int32_t nColor, int32_t nBkColor);
    static int32_t GetCurColor();
    static int32_t GetCurBkColor();
    static PlotColor GetBkgndColor();
    static PlotColor GetFrgndColor();
    static PlotColor GetSchemeColor(int32_t nIndex);
    static PlotColor GetColor(int32_t nIndex);
    int32_t GetColorMode() const { return m_nColorMode; }
    /// The colour mode of a printout from the user's viewer defaults (0 to 3).
    static int32_t GetColorModeDefault();
    /// Overrides the printout colour mode (tests and print previews); -1 goes back to the defaults.
    static void SetColorModeOverride(int32_t nMode);
    static std::array<PlotColor, NUM_TABLE_COLORS>& GetColorTable();
    static const std::array<PlotColor, NUM_SCHEME_COLORS>& GetStandardScheme();
    static const std::array<PlotColor, NUM_SCHEME_COLORS>& GetDarkScheme();
    static const std::array<PlotColor, NUM_SCHEME_COLORS>& GetGreyScheme();
    static bool SchemesEqual(const std::array<PlotColor, NUM_SCHEME_COLORS>& a,
                             const std::array<PlotColor, NUM_SCHEME_COLORS>& b);
    /// Fills the table with the standard scheme for both devices, black and white.
    static void ResetColorTable();
    static SPen GetPen(int32_t nColor, int32_t nWidth);
    static SPen GetDotPen(int32_t nColor, int32_t nWidth);
    static SBrush GetBrush(int32_t nColor);
    static void FreeGdiCache();
    void SetTextColor(PlotColor c) { m_TextColor = c; }
    /// Opaque text: TextOut first fills the text's box in the colour, blanking what lies under it.
    struct STextBackground {
        bool bOpaque = false;
        PlotColor color = 0;
    };
    /// Sets the text background; returns the previous one.
    STextBackground SetTextBackground(const STextBackground& bk)
    {
        const STextBackground old = m_TextBk;
        m_TextBk = bk;
        return old;
    }
    PlotColor GetTextColor() const { return m_TextColor; }

    // --- drawing (plot units unless named device) ---
    bool MoveTo(const CFloatPoint& p);
    bool LineTo(const CFloatPoint& p);
    bool DrawLine(float x1, float y1, float x2, float y2, bool bSolid = true);
    bool DrawDeviceLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t nColor);
    bool SetPixel(const CFloatPoint& p, int32_t nColor);
    bool SetPixel(int32_t x, int32_t y);
    bool SetPixel(int32_t x, int32_t y, PlotColor color);
    bool NoClipSetPixel(int32_t x, int32_t y, int32_t nColor);
    bool NoClipSetPixelValue(int32_t x, int32_t y, PlotColor color);
    bool FillRect(const CFloatRect& r, int32_t ml = 0, int32_t mt = 0, int32_t mr = 0, int32_t mb = 0);
    bool GetDeviceRect(SDevRect& out, const CFloatRect& r, int32_t ml = 0, int32_t mt = 0, int32_t mr = 0,
                       int32_t mb = 0) const;
    void DrawRectFrame(const CFloatRect& r, int32_t ml = 0, int32_t mt = 0, int32_t mr = 0, int32_t mb = 0);
    void DrawDeviceRect(const SDevRect& r, bool bForeground);
    void DrawViewportFrame();
    void DrawWindowFrame(bool bTop, bool bRight, bool bBottom, bool bLeft);
    void EraseWindow(bool bWhole);
    bool FillPolygon(const CFloatPoint* pts, int32_t n, int32_t nColor, int32_t nStyle);
    void DrawCircle(const CFloatPoint& centre, int32_t nDiameter, bool bFilled, bool bForeground);
    void DrawColorCircle(int32_t nDiameter, const CFloatPoint& centre, int32_t nBrushColor,
                         int32_t nPenColor);
    void DrawEllipse(const CFloatRect& r, bool bForeground);
    void DrawRoundRect(const CFloatRect& r, int32_t cw, int32_t ch, bool bFilled, bool bForeground,
                       bool bShadow);
    void DrawRoundRect(const SDevRect& r, int32_t cw, int32_t ch, bool bFilled, bool bForeground,
                       bool bShadow);
    bool TextOut(const CFloatPoint& p, std::string_view text);
    /// TextOut at a device point, with the surface's extent of the text in the selected
    /// (unrotated) font measured through GetDeviceTextExtent just before.
    bool TextOutAt(const SDevPoint& d, std::string_view text, int32_t cx, int32_t cy);
    void TextInRect(const CFloatRect& r, std::string_view text, int32_t nHAlign);
    bool DrawSymbol(const CFloatPoint& p, int32_t nSymbol);
    bool DrawSymbol(const CFloatPoint& p, int32_t nSymbol, PlotColor color);
    /// DrawSymbol at the device point of p (WindowToDevice(p)).
    bool DrawSymbolAt(const SDevPoint& d, int32_t nSymbol);
    bool DrawSymbolAt(const SDevPoint& d, int32_t nSymbol, PlotColor color);

    // --- fonts and text measures ---
    /// Returns the previous alignment as (h << 16 | v), or 0 on a wrong code.
    int32_t SetTextAlign(int32_t nHAlign, int32_t nVAlign);
    void SetFont(const SLogFont& lf, float& fWidth, float& fHeight, int32_t nPtSize);
    void SetTextFont(float& w, float& h, int32_t nPtSize);
    void SetFixedFont(float& w, float& h, int32_t nPtSize);
    void SetItalicFont(float& w, float& h, int32_t nPtSize);
    void SetBoldFont(float& w, float& h, int32_t nPtSize);
    void SetRotatedFont(float& w, float& h, int32_t nAngle, int32_t nPtSize);
    void SetSymbolFont(float& w, float& h);
    void GetCharSize(float& w, float& h) const;
    void GetDeviceTextExtent(std::string_view text, int32_t& cx, int32_t& cy);
    CFloatSize GetTextExtent(std::string_view text);
    CFloatSize GetTextExtentVP(std::string_view text);
    int32_t GetDefaultFontSize() const;
    void AdjustFontSize(int32_t& nPtSize) const;
    int32_t GetFontKind() const { return m_nFontKind; }
    const SFontSpec& GetSelectedFont() const { return m_Font; }
    /// Text extents are looked up in and added to `pCache` (bound to this surface) while it is set.
    void SetExtentCache(CTextExtentCache* pCache);

    bool IsPrinter() const { return m_bPrinter; }
    int32_t GetSymbolPels() const { return m_nSymbolPels; }
    int32_t GetLineScale() const { return m_nLineScale; }
    int32_t DevWidth() const { return m_nDevWidth; }
    int32_t DevHeight() const { return m_nDevHeight; }
    /// The device pixels this context draws on: its size from its origin (a pane of a bigger page).
    SDevRect DeviceArea() const
    {
        return {m_nOrgX, m_nOrgY, m_nOrgX + m_nDevWidth - 1, m_nOrgY + m_nDevHeight - 1};
    }
    IPlotSurface& Surface() { return m_Surface; }
    /// The marker cache shared by all drawing contexts.
    static CSymbolCache& SymbolCache();

    /// A marker glyph (its row runs about the centre (x, y)) in one colour through the clip test.
    void DrawGlyph(const SGlyphSpan* spans, size_t n, int32_t x, int32_t y, int32_t nHalf, PlotColor color);

    class CPointRun;

private:
    /// The extents of the selected font in the extent cache, or null without a cache.
    const CTextExtentCache::CExtentTable* SelectedExtents();
    void SetScalingFactors();
    /// The clip rectangle from the window at the present origin, and the glyphs' clip within the area.
    void UpdateClip();
    void SelectPens();
    bool DrawSurfaceLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const SPen& pen);
    PlotColor CurrentColorValue() const;
    /// Text at device point d; pExtent (cx, cy) is the text's measured extent, or null.
    bool TextOutDevice(SDevPoint d, std::string_view text, const int32_t* pExtent);
    int32_t PrinterIndex(int32_t n) const;
    /// The surface's extent of text in the selected font, through the extent cache when set.
    void MeasureText(std::string_view text, int32_t& cx, int32_t& cy);
    /// The extent of text in the selected font from the extent cache, when it is there.
    bool FindExtent(std::string_view text, int32_t& cx, int32_t& cy);
    CTextExtentCache* m_pExtentCache = nullptr;
    /// The cache's slot of the selected font (-1: not looked up since the font or cache changed).
    int64_t m_nExtentSlot = -1;
    uint32_t m_nExtentEpoch = 0;

    IPlotSurface& m_Surface;
    bool m_bPrinter;
    CFloatRect m_Window{0.0f, 0.0f, 10.0f, 10.0f};
    CFloatRect m_Viewport{0.0f, 0.0f, 1.0f, 1.0f};
    CFloatPoint m_CurPos;
    SDevRect m_ClipRect{32768, 32767, 32768, 32767};
    /// m_ClipRect within the device, the clip of marker glyphs.
    SDevRect m_GlyphClip{32768, 32767, 32768, 32767};
    float m_fScaleX = 0.0f, m_fScaleY = 0.0f;
    float m_fDevWidth = 0.0f, m_fDevHeight = 0.0f;
    int32_t m_nDevWidth = 0, m_nDevHeight = 0;
    int32_t m_nHAlign = UDC_LEFT, m_nVAlign = UDC_TOP;
    SPen m_CurPen, m_ColPen, m_ColDotPen, m_FgPen, m_BkPen;
    SBrush m_CurBrush, m_ColBrush, m_FgBrush, m_BkBrush;
    int32_t m_nFgColor = 1;
    SLogFont m_lfText, m_lfFixed, m_lfItalic, m_lfBold;
    SFontSpec m_Font;
    /// The metrics of the selected font, measured once per font.
    SFontMetrics CurFontMetrics();
    SFontSpec m_MetricsFont;
    SFontMetrics m_Metrics{};
    bool m_bMetricsKnown = false;
    int32_t m_nFontKind = 0;
    /// The size of the last text font selection while it is the font selected, else -1.
    int32_t m_nTextFontPt = -1;
    int32_t m_nAngle = 0;
    float m_fSinAngle = 0.0f, m_fCosAngle = 1.0f;
    float m_fCharW = 0.0f, m_fCharH = 0.0f;
    int32_t m_nOrgX = 0, m_nOrgY = 0;
    int32_t m_nSymbolPels = 11;
    int32_t m_nLineScale = 1;
    int32_t m_nColorMode = 3;
    PlotColor m_TextColor = 0;
    STextBackground m_TextBk;
    /// The opaque box of a text whose top left is (x, y), turned by the rotated font's angle.
    void FillTextBox(int32_t x, int32_t y, int32_t cx, int32_t cy, bool bRotated);
    std::vector<SDevPoint> m_OnePixel;
};

/// A run of markers in one symbol and colour, each perhaps with a label beside it in the text font
/// (a layout's loop over the points of a plot). What is the same for every point (scaling, clip,
/// glyph, font metrics, the extent table) is looked up once; each step then gives what the single
/// call it names gives, through the same surface calls in the same order. Nothing else may draw
/// on the context while a run is in use.
class CUserDC::CPointRun {
public:
    /// Markers in glyph nSymbol and the current colour.
    CPointRun(CUserDC& dc, int32_t nSymbol);
    CPointRun(const CPointRun&) = delete;
    CPointRun& operator=(const CPointRun&) = delete;

    /// False on a printer, where a symbol may be drawn as an ellipse: use the single calls there.
    bool Usable() const { return !m_dc.m_bPrinter; }

    /// What converts, tests and draws the markers of the run: the same for every point. A loop takes
    /// a copy (Markers()), which the compiler keeps apart from what the loop writes.
    struct SMarkers {
        float fWinLeft, fWinBottom, fScaleX, fScaleY, fVpLeft, fVpBottom;
        double dDevWidth, dDevHeight;
        int32_t nDevHeightPels, nOrgX, nOrgY;
        float fLeft, fRight, fLow, fHigh;
        SDevRect clip; ///< the glyph clip of the context
        int32_t nHalf;
        bool bGlyph; ///< false: CSymbolCache::Draw draws nothing
        const SGlyphSpan* pSpans;
        size_t nSpans;
        PlotColor color;
        IPlotSurface* pSurface;

        /// WindowToDevice(CFloatPoint(x, y)).
        SDevPoint ToDevice(float x, float y) const
        {
            const float vx = (x - fWinLeft) * fScaleX + fVpLeft;
            const float vy = (y - fWinBottom) * fScaleY + fVpBottom;
            return {RoundToDevice(static_cast<double>(vx) * dDevWidth) + nOrgX,
                    nDevHeightPels - RoundToDevice(static_cast<double>(vy) * dDevHeight) + nOrgY};
        }
        /// WindowToDeviceX(x).
        int32_t ToDeviceX(float x) const
        {
            const float vx = (x - fWinLeft) * fScaleX + fVpLeft;
            return RoundToDevice(static_cast<double>(vx) * dDevWidth) + nOrgX;
        }
        /// ToDevice of n points into dx, dy; ToDeviceX of xs[i] + fAdd into lx (when not null).
        void ToDeviceBlock(const float* xs, const float* ys, size_t n, float fAdd, int32_t* dx, int32_t* dy,
                           int32_t* lx) const;
        /// IsInWindow(CFloatPoint(x, y)).
        bool InWindow(float x, float y) const
        {
            return (x >= fLeft) & (x <= fRight) & (y >= fLow) & (y <= fHigh);
        }
        /// DrawSymbolAt(d, nSymbol, color).
        void Symbol(const SDevPoint& d) const
        {
            if (!bGlyph)
                return;
            if ((d.x + nHalf < clip.left) | (d.x - nHalf > clip.right) | (d.y + nHalf < clip.top) |
                (d.y - nHalf > clip.bottom))
                return;
            pSurface->Glyph(pSpans, nSpans, d.x, d.y, color, clip);
        }
    };
    const SMarkers& Markers() const { return m_Markers; }

    /// What draws the labels in the text font: valid after TextFont, until the next TextFont.
    struct SLabels {
        IPlotSurface* pSurface;
        const SFontSpec* pFont;
        PlotColor color;
        SDevRect clip;
        int32_t nHalfHeight;
        bool bOpaque;
        bool bExtentAlways; ///< the text goes with its extent on the left side too
    };
    SLabels Labels() const
    {
        return {&m_dc.m_Surface,
                &m_dc.m_Font,
                m_dc.m_TextColor,
                m_TextClip,
                m_nHalfHeight,
                m_dc.m_TextBk.bOpaque,
                m_dc.m_TextBk.bOpaque || m_dc.m_pExtentCache != nullptr};
    }

    SDevPoint ToDevice(float x, float y) const { return m_Markers.ToDevice(x, y); }
    int32_t ToDeviceX(float x) const { return m_Markers.ToDeviceX(x); }
    bool InWindow(float x, float y) const { return m_Markers.InWindow(x, y); }
    void Symbol(const SDevPoint& d) const { m_Markers.Symbol(d); }

    /// SetTextFont(w, h, nPtSize): the first call selects the font, the later ones give its sizes.
    void TextFont(float& w, float& h, int32_t nPtSize)
    {
        if (m_bFont && nPtSize == m_nFontPt) {
            w = m_fFontW;
            h = m_fFontH;
            return;
        }
        SelectTextFont(w, h, nPtSize);
    }
    /// GetDeviceTextExtent(text, cx, cy) in the text font.
    void Extent(std::string_view text, int32_t& cx, int32_t& cy)
    {
        if (m_bLastKnown && text.size() == m_sLast.size() &&
            (text.empty() ||
             std::char_traits<char>::compare(text.data(), m_sLast.data(), text.size()) == 0)) {
            cx = m_nLastCx;
            cy = m_nLastCy;
            return;
        }
        ExtentOf(text, cx, cy);
    }
    /// SetTextAlign(bRight ? UDC_RIGHT : UDC_LEFT, UDC_MIDDLE), then TextOutAt(d, text, cx, cy).
    void Label(const SLabels& l, const SDevPoint& d, std::string_view text, int32_t cx, int32_t cy,
               bool bRight)
    {
        m_dc.m_nHAlign = bRight ? UDC_RIGHT : UDC_LEFT;
        m_dc.m_nVAlign = UDC_MIDDLE;
        const int32_t x = bRight ? d.x - cx : d.x, y = d.y - l.nHalfHeight;
        if (l.bOpaque)
            m_dc.FillTextBox(x, y, cx, cy, false);
        if (bRight || l.bExtentAlways)
            l.pSurface->TextOfExtent(text, *l.pFont, x, y, l.color, l.clip, cx, cy);
        else
            l.pSurface->Text(text, *l.pFont, x, y, l.color, l.clip);
    }
    void Label(const SDevPoint& d, std::string_view text, int32_t cx, int32_t cy, bool bRight)
    {
        Label(Labels(), d, text, cx, cy, bRight);
    }

private:
    void ExtentOf(std::string_view text, int32_t& cx, int32_t& cy);
    void SelectTextFont(float& w, float& h, int32_t nPtSize);

    CUserDC& m_dc;
    SMarkers m_Markers;
    SDevRect m_TextClip{};
    bool m_bFont = false;
    float m_fFontW = 0.0f, m_fFontH = 0.0f;
    int32_t m_nFontPt = 0;
    int32_t m_nHalfHeight = 0;
    /// The last text measured and its extent, while the cache holds it.
    std::string m_sLast;
    bool m_bLastKnown = false;
    int32_t m_nLastCx = 0, m_nLastCy = 0;
};
