// The drawing context on the recording surface: coordinates, clipping, colour modes, text
// alignment, pens and the marker glyphs.

#include "plotting/UserDC.h"
#include "plotting/RecordingSurface.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <vector>

#include <iterator>
#include <limits>
#include <stdexcept>

namespace {

using Kind = CRecordingSurface::EKind;

// Most tests draw through this 400 x 300 pixel context. The window 0..10 fills the area, so one
// unit is 40 pixels across and 30 pixels up, with device y growing downwards. The member order
// matters: the context holds on to the surface and is declared last, so it is destroyed first.
struct Fixture {
    explicit Fixture(bool bPrinter = false, int32_t nMode = -1)
        : surface(400, 300, bPrinter ? 600 : 96, bPrinter), scope(bPrinter ? ODEV_PRINTER : ODEV_SCREEN)
    {
        // The colour table and the mode override are static, so both are set before the context
        // exists. CURVE_COLOR and GetBkColor depend on the output device, which the scope member
        // has already selected by now.
        CUserDC::ResetColorTable();
        CUserDC::SetColorModeOverride(nMode);
        dc = std::make_unique<CUserDC>(surface, bPrinter, 400, 300, CURVE_COLOR(1), GetBkColor());
        dc->SetViewport(0.0f, 0.0f, 1.0f, 1.0f);
        dc->SetWindow(0.0f, 0.0f, 10.0f, 10.0f);
    }
    // The override outlives the context, so it goes back to -1, the constructor's default, or the
    // next test would inherit this mode.
    ~Fixture() { CUserDC::SetColorModeOverride(-1); }
    test::ScriptedHooks hooks;
    CRecordingSurface surface;
    COutDeviceScope scope;
    std::unique_ptr<CUserDC> dc;
};

// The expected pixels follow x * 40 and 300 - y * 30: the point (2.5, 7.5) gives 100 and 300 - 225
// = 75.
TEST(UserDC, ConversionsRoundTrip)
{
    Fixture f;
    const struct {
        float x, y;
        int32_t px, py;
    } cases[] = {{0, 0, 0, 300}, {10, 10, 400, 0}, {5, 5, 200, 150}, {2.5f, 7.5f, 100, 75}};
    for (const auto& c : cases) {
        const SDevPoint d = f.dc->WindowToDevice(CFloatPoint(c.x, c.y));
        EXPECT_EQ(d, (SDevPoint{c.px, c.py})) << c.x << "," << c.y;
        const CFloatPoint back = f.dc->DeviceToWindow(d);
        EXPECT_NEAR(back.x, c.x, 1e-5);
        EXPECT_NEAR(back.y, c.y, 1e-5);
    }
    EXPECT_EQ(f.dc->GetClipRect(), (SDevRect{0, 0, 400, 300}));
    // The origin is added after scaling: window point (0, 0) is pixel (0, 300) and moves to (10,
    // 320).
    f.dc->SetOrigin(10, 20);
    EXPECT_EQ(f.dc->WindowToDevice(CFloatPoint(0, 0)), (SDevPoint{10, 320}));
}

// Equal limits would leave a zero range to divide by when scaling. The window is spread around the
// value instead, without an internal error, and the test fixes only the direction of the spread,
// not its size.
TEST(UserDC, WindowOfZeroWidthIsWidenedAndReversedRangesKeepTheirOrder)
{
    Fixture f;
    f.dc->SetWindow(2.0f, 0.0f, 2.0f, 10.0f);
    EXPECT_LT(f.dc->GetWindow().left, 2.0f);
    EXPECT_GT(f.dc->GetWindow().right, 2.0f);
    EXPECT_TRUE(f.hooks.internalErrors.empty());
    f.dc->SetWindow(0.0f, 5.0f, 10.0f, 5.0f);
    EXPECT_GT(f.dc->GetWindow().top, f.dc->GetWindow().bottom);
    f.dc->SetWindow(10.0f, 0.0f, 0.0f, 10.0f); // a reversed axis keeps its direction
    // With left = 10 and right = 0, the value 10 belongs to the left edge, hence pixel 0. Sorting
    // the limits would put it at 400.
    EXPECT_EQ(f.dc->WindowToDevice(CFloatPoint(10.0f, 0.0f)).x, 0);
    EXPECT_TRUE(f.hooks.internalErrors.empty());
}

TEST(UserDC, ViewportOutsideTheUnitSquareIsReportedAndUsed)
{
    Fixture f;
    // The test has to run on past the report to see that the rejected-looking value -0.5 is still
    // stored as the viewport's left edge.
    f.hooks.SetContinueOnInternalError(true);
    f.dc->SetViewport(-0.5f, 0.0f, 1.0f, 1.0f);
    ASSERT_EQ(f.hooks.internalErrors.size(), 1u);
    EXPECT_NE(f.hooks.internalErrors[0].find("CUserDC::SetViewport 1"), std::string::npos);
    EXPECT_FLOAT_EQ(f.dc->GetViewport().left, -0.5f);
}

TEST(UserDC, PixelsOutsideTheImageAreNotWritten)
{
    // The context's area starts at its origin: a pane of a page drawn right of and below others.
    for (const SDevPoint o : {SDevPoint{0, 0}, SDevPoint{400, 300}}) {
        Fixture f;
        f.dc->SetOrigin(o.x, o.y);
        const struct {
            int32_t x, y;
            // The area is half open: 399 and 299 are the last column and row, while 400 and 300
            // are already outside. The result of NoClipSetPixel has to agree with what reaches the
            // surface.
            bool written;
        } cases[] = {{0, 0, true}, {399, 299, true}, {400, 10, false}, {10, 300, false}, {-1, 0, false}};
        for (const auto& c : cases) {
            f.surface.records.clear();
            EXPECT_EQ(f.dc->NoClipSetPixel(o.x + c.x, o.y + c.y, 1), c.written) << c.x << "," << c.y;
            EXPECT_EQ(f.surface.records.size(), c.written ? 1u : 0u);
        }
        // a marker and the clipped pixels at the same place within the area
        f.surface.records.clear();
        f.dc->DrawSymbol(CFloatPoint(5, 5), 13);
        EXPECT_TRUE(f.dc->SetPixel(o.x + 20, o.y + 30));
        const auto pixels = f.surface.Of(Kind::Pixel);
        // SetPixel accounts for one pixel, so more than one proves that the marker was drawn as
        // well. Without this the loop below could pass on a marker that was dropped entirely.
        ASSERT_GT(pixels.size(), 1u) << o.x;
        EXPECT_EQ(pixels.back().pts[0], (SDevPoint{o.x + 20, o.y + 30}));
        for (const auto& r : pixels) {
            EXPECT_GE(r.pts[0].x, o.x);
            EXPECT_GE(r.pts[0].y, o.y);
        }
    }
}

TEST(UserDC, SegmentOutsideTheWindowDrawsNothingButMovesCurPos)
{
    Fixture f;
    // The result tells whether something was drawn, but the current position moves to the end
    // point either way, so a following segment starts from the right place.
    EXPECT_FALSE(f.dc->DrawLine(11.0f, 1.0f, 12.0f, 3.0f));
    EXPECT_TRUE(f.surface.records.empty());
    EXPECT_FLOAT_EQ(f.dc->GetCurPos().x, 12.0f);
    EXPECT_FLOAT_EQ(f.dc->GetCurPos().y, 3.0f);
    // A segment crossing the window is cut at its edges and ends in its end pixel.
    EXPECT_TRUE(f.dc->DrawLine(-5.0f, 5.0f, 5.0f, 5.0f, false));
    const auto lines = f.surface.Of(Kind::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].pts[0], (SDevPoint{200, 150})); // the end inside first, then the crossing
    EXPECT_EQ(lines[0].pts[1], (SDevPoint{0, 150}));
    EXPECT_EQ(lines[0].pen.style, EPenStyle::Dot);
    // The crossing point is recorded a second time as a single pixel, apart from the line that
    // runs to it.
    const auto px = f.surface.Of(Kind::Pixel);
    ASSERT_EQ(px.size(), 1u);
    EXPECT_EQ(px[0].pts[0], (SDevPoint{0, 150}));
}

TEST(UserDC, DeviceLineIsClippedToTheWindow)
{
    Fixture f;
    f.dc->SetWindow(0.0f, 0.0f, 10.0f, 10.0f);
    f.dc->SetViewport(0.25f, 0.0f, 0.75f, 1.0f); // device x 100..300
    EXPECT_TRUE(f.dc->DrawDeviceLine(0, 100, 400, 100, 1));
    const auto lines = f.surface.Of(Kind::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].pts[0], (SDevPoint{100, 100}));
    EXPECT_EQ(lines[0].pts[1], (SDevPoint{300, 100}));
    EXPECT_FALSE(f.dc->DrawDeviceLine(0, 10, 50, 20, 1));
}

// The mode acts as two bits: 1 keeps the colour of lines and fills, 2 keeps the colour of text,
// and whatever is not kept prints black. Mode 2 therefore gives a black line and a coloured label.
TEST(UserDC, PrintColourModes)
{
    const PlotColor curve1 = CUserDC::GetStandardScheme()[3];
    const struct {
        int32_t mode;
        PlotColor line, text;
    } cases[] = {{0, 0x000000, 0x000000}, {1, curve1, 0x000000}, {2, 0x000000, curve1}, {3, curve1, curve1}};
    for (const auto& c : cases) {
        // A new printer context is needed for each case because the override is handed over before
        // the context is constructed.
        Fixture f(true, c.mode);
        EXPECT_EQ(f.dc->GetColorMode(), c.mode);
        f.dc->DrawLine(1, 1, 9, 9);
        // SetTextFont returns the character size through references. The two temporaries only give
        // it somewhere to write and live until the end of this statement.
        f.dc->SetTextFont(*std::make_unique<float>(), *std::make_unique<float>(), 10);
        f.dc->TextOut(CFloatPoint(5, 5), "Label");
        CFloatRect r(1, 1, 2, 2);
        f.dc->FillRect(r);
        const auto lines = f.surface.Of(Kind::Line);
        const auto texts = f.surface.Of(Kind::Text);
        const auto fills = f.surface.Of(Kind::Rectangle);
        ASSERT_EQ(lines.size(), 1u);
        ASSERT_EQ(texts.size(), 1u);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(lines[0].pen.color, c.line) << c.mode;
        EXPECT_EQ(fills[0].brush.color, c.line) << c.mode;
        EXPECT_EQ(texts[0].color, c.text) << c.mode;
    }
}

TEST(UserDC, ColourRolesFollowTheOutputDevice)
{
    test::ScriptedHooks hooks;
    {
        COutDeviceScope s(ODEV_SCREEN);
        EXPECT_EQ(GetFgColor(), 1);
        // Curve numbers wrap around instead of running into the indexes of the next role.
        EXPECT_EQ(CURVE_COLOR(31), 3);
        EXPECT_EQ(SCALE_COLOR(4), 36);
        EXPECT_EQ(SYM_FROM_COL(CURVE_COLOR(5)), 5);
    }
    {
        COutDeviceScope s(ODEV_PRINTER);
        EXPECT_EQ(GetBkColor(), 43);
        EXPECT_EQ(CURVE_COLOR(0), 45);
        EXPECT_EQ(MISSING_VALOFVAR_COLOR(), 85);
        // Turning a colour back into its curve number has to work for the printer's indexes too,
        // which start at 45 for curve 0 instead of in the screen range.
        EXPECT_EQ(SYM_FROM_COL(CURVE_COLOR(7)), 7);
    }
    EXPECT_EQ(CUserDC::GetOutDevice(), ODEV_SCREEN);
}

TEST(UserDC, OutputDeviceScopeRestoresAfterAFailedPrint)
{
    test::ScriptedHooks hooks;
    // Screen must be the device beforehand, otherwise the last check could not tell a restored
    // device from one that was never changed.
    ASSERT_EQ(CUserDC::GetOutDevice(), ODEV_SCREEN);
    try {
        COutDeviceScope s(ODEV_PRINTER);
        // Unwinding destroys the scope object before the handler is entered, and that destructor
        // is what puts the device back.
        throw std::runtime_error("printer gone");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(CUserDC::GetOutDevice(), ODEV_SCREEN);
}

TEST(UserDC, PenCacheKeepsTheFirstWidth)
{
    // The cache is static and may hold a pen of colour 5 from an earlier test, so it is emptied
    // first.
    CUserDC::FreeGdiCache();
    EXPECT_EQ(CUserDC::GetPen(5, 3).width, 3);
    // Pens are looked up by colour alone, so the width asked for counts only when the pen is first
    // made. Dotted pens are kept apart from solid ones, which is why the next request does get
    // width 1.
    EXPECT_EQ(CUserDC::GetPen(5, 1).width, 3);
    EXPECT_EQ(CUserDC::GetDotPen(5, 1).width, 1);
    CUserDC::FreeGdiCache();
    EXPECT_EQ(CUserDC::GetPen(5, 1).width, 1);
}

TEST(UserDC, TextAlignment)
{
    Fixture f;
    float w = 0, h = 0;
    f.dc->SetTextFont(w, h, 10);
    // The size comes back as a fraction of the area, not in pixels: a character is 7 of 400 pixels
    // wide and 13 of 300 high.
    EXPECT_FLOAT_EQ(w, 7.0f / 400.0f);
    EXPECT_FLOAT_EQ(h, 13.0f / 300.0f);
    const struct {
        int32_t h, v;
        int32_t x, y;
    } cases[] = {{UDC_LEFT, UDC_TOP, 200, 150},
                 {UDC_CENTER, UDC_TOP, 186, 150},
                 {UDC_RIGHT, UDC_BOTTOM, 172, 137},
                 {UDC_LEFT, UDC_BASELINE, 200, 140},
                 {UDC_CENTER, UDC_MIDDLE, 186, 144}};
    // All cases start from pixel (200, 150). Centring moves left by 28 / 2 = 14 and right
    // alignment by 28. Bottom moves up by 13, the middle by 13 / 2 = 6 in whole pixels, and the
    // baseline by the 10 pixels above it.
    for (const auto& c : cases) {
        f.surface.records.clear();
        f.dc->SetTextAlign(c.h, c.v);
        f.dc->TextOut(CFloatPoint(5, 5), "abcd"); // 28 x 13 pixels
        const auto t = f.surface.Of(Kind::Text);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].pts[0], (SDevPoint{c.x, c.y})) << c.h << "/" << c.v;
        // The text's clipping rectangle reaches one pixel further right and down than GetClipRect,
        // which gives 400 and 300.
        EXPECT_EQ(t[0].rect, (SDevRect{0, 0, 401, 301}));
    }
    f.hooks.SetContinueOnInternalError(true);
    // An unknown alignment is reported once and answered with 0.
    EXPECT_EQ(f.dc->SetTextAlign(999, UDC_TOP), 0);
    EXPECT_EQ(f.hooks.internalErrors.size(), 1u);
}

TEST(UserDC, RotatedTextMovesItsReferencePoint)
{
    Fixture f;
    float w = 0, h = 0;
    f.dc->SetRotatedFont(w, h, 90, 10);
    // The font stores the angle in tenths of a degree.
    EXPECT_EQ(f.dc->GetSelectedFont().escapement, 900);
    f.dc->SetTextAlign(UDC_LEFT, UDC_MIDDLE);
    f.dc->TextOut(CFloatPoint(5, 5), "abcd"); // 28 x 13: left by 13 / 2
    f.dc->SetTextAlign(UDC_CENTER, UDC_MIDDLE);
    f.dc->TextOut(CFloatPoint(5, 5), "abcd"); // left by 13 / 2, down by 28 / 2
    const auto t = f.surface.Of(Kind::Text);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].pts[0], (SDevPoint{194, 150}));
    EXPECT_EQ(t[1].pts[0], (SDevPoint{194, 164}));
    // The extent is that of the turned text, so the 28 pixel length becomes the height and the 13
    // pixel height becomes the width.
    int32_t cx = 0, cy = 0;
    f.dc->GetDeviceTextExtent("abcd", cx, cy);
    EXPECT_EQ(cx, 13);
    EXPECT_EQ(cy, 28);
}

TEST(UserDC, FontSizes)
{
    Fixture f;
    float w = 0, h = 0;
    f.dc->SetTextFont(w, h, 0);
    EXPECT_EQ(f.dc->GetSelectedFont().height, 0);
    // 12 points at 96 dpi are 12 * 96 / 72 = 16 pixels.
    f.dc->SetTextFont(w, h, 12);
    EXPECT_EQ(f.dc->GetSelectedFont().height, 16);
    f.dc->SetBoldFont(w, h, 0); // never the two-pixel record height
    EXPECT_GT(f.dc->GetSelectedFont().height, 2);
    EXPECT_EQ(f.dc->GetSelectedFont().weight, 700);
    EXPECT_EQ(f.dc->GetDefaultFontSize(), 9); // 300 / 25 = 12 pixels = 9 points
    Fixture p(true, 3);
    // Size 1 is not taken as one point, which would be about 8 pixels at this resolution. It
    // stands for a readable default: 10 * 600 / 72 = 83.
    p.dc->SetTextFont(w, h, 1);
    EXPECT_EQ(p.dc->GetSelectedFont().height, 83); // 10 points at 600 dpi
}

// The result is an index into SIZES, not a pixel size. Small requests get the smallest size and
// moderately large ones the largest, but far beyond that -1 says that no stored size fits.
TEST(SymbolCache, ClosestSize)
{
    const struct {
        int32_t pels, index;
    } cases[] = {{14, 0}, {15, 1}, {28, 2}, {1, 0}, {33, 3}, {500, 3}, {2000, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(CSymbolCache::GetClosest(c.pels), c.index) << c.pels;
}

TEST(SymbolCache, EveryGlyphInEverySizeAndADefaultBeyond)
{
    ASSERT_GE(CSymbolCache::GetNoOfGlyphs(), 100);
    for (int32_t s = 0; s < CSymbolCache::NUM_SIZES; ++s)
        for (int32_t k = 0; k < CSymbolCache::GetNoOfGlyphs(); ++k) {
            int32_t n = 0;
            for (int32_t r = 0; r < CSymbolCache::SIZES[static_cast<size_t>(s)]; ++r)
                for (int32_t c = 0; c < CSymbolCache::SIZES[static_cast<size_t>(s)]; ++c)
                    n += CSymbolCache::IsGlyphPixel(s, k, c, r) ? 1 : 0;
            // A glyph without a single set pixel would make its marker invisible at that size.
            EXPECT_GT(n, 0) << "size " << s << " glyph " << k;
        }
    Fixture f;
    // Each call clears the recording first, so the returned positions belong to one marker only
    // and can be compared directly.
    auto pixels = [&](int32_t k) {
        f.surface.records.clear();
        f.dc->DrawSymbol(CFloatPoint(5, 5), k);
        std::vector<SDevPoint> pts;
        for (const auto& r : f.surface.Of(Kind::Pixel))
            pts.push_back(r.pts[0]);
        return pts;
    };
    const auto glyph0 = pixels(0);
    EXPECT_FALSE(glyph0.empty());
    // Symbol numbers past the end and below zero both fall back to glyph 0. The check with 41
    // shows that a valid number does not.
    EXPECT_EQ(pixels(10000), glyph0);
    EXPECT_EQ(pixels(-3), glyph0);
    EXPECT_NE(pixels(41), glyph0);
    for (const SDevPoint& p : glyph0) { // centred on (200, 150) within 11 pixels
        EXPECT_LE(std::abs(p.x - 200), 5);
        EXPECT_LE(std::abs(p.y - 150), 5);
    }
}

TEST(SymbolCache, MarkersAreClippedToTheWindow)
{
    Fixture f;
    f.dc->DrawSymbol(CFloatPoint(0, 5), 13); // a filled square half outside the left edge
    for (const auto& r : f.surface.Of(Kind::Pixel))
        EXPECT_GE(r.pts[0].x, 0);
    // The loop above also passes when nothing is drawn, so the half inside the window must have
    // left some pixels.
    EXPECT_FALSE(f.surface.Of(Kind::Pixel).empty());
}

} // namespace

// A point run must give exactly the results of the separate context calls, down to rounding,
// saturation and the treatment of NaN. The single calls serve as the reference throughout, so no
// expected coordinates are written out here.
TEST(UserDC, APointRunConvertsTestsAndDrawsAsTheSingleCalls)
{
    // Windows in every orientation with an origin, points inside, on and beyond the edges, halves
    // of a pixel, far outside (saturated) and not a number.
    const struct {
        CFloatRect viewport, window;
        int32_t ox, oy;
    } scalings[] = {
        {{0.1f, 0.1f, 0.95f, 0.95f}, {-12.0f, -12.0f, 12.0f, 12.0f}, 0, 0},
        {{0.0f, 0.0f, 1.0f, 1.0f}, {10.0f, 0.0f, 0.0f, 10.0f}, 7, -3},
        {{0.2f, 0.05f, 0.7f, 0.9f}, {0.0f, 5.0f, 3.0f, -5.0f}, -40, 25},
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {0.0f,   -0.0f, 0.125f, 2.5f,  -2.5f, 1.0f / 3.0f, 9.999f, 12.0f,
                            -12.0f, 13.0f, 1e6f,   -1e6f, 1e30f, -1e30f,      nan};
    for (const auto& s : scalings) {
        Fixture f;
        f.dc->SetViewport(s.viewport);
        f.dc->SetWindow(s.window);
        f.dc->SetOrigin(s.ox, s.oy);
        // The run is created once viewport, window and origin are set. The 7 is the symbol it
        // draws, matching DrawSymbolAt further down.
        CUserDC::CPointRun run(*f.dc, 7);
        ASSERT_TRUE(run.Usable());
        for (float x : values)
            for (float y : values) {
                const CFloatPoint p(x, y);
                EXPECT_EQ(run.ToDevice(x, y), f.dc->WindowToDevice(p)) << x << "," << y;
                EXPECT_EQ(run.ToDeviceX(x), f.dc->WindowToDevice(p).x) << x;
                EXPECT_EQ(run.InWindow(x, y), f.dc->IsInWindow(p)) << x << "," << y;
            }
        // A block of points: every pair of values, starting at each offset (blocks of four, a
        // value that needs the full rounding among plain ones, a short tail), with the label
        // column beside each point.
        std::vector<float> xs, ys;
        for (float x : values)
            for (float y : values) {
                xs.push_back(x);
                ys.push_back(y);
            }
        // There are 15 * 15 = 225 pairs before these 60. Here x climbs from -11.5 to about 10.3
        // while y falls from 11 to about -13.2, so in the first scaling the last three points lie
        // below the window.
        for (int32_t k = 0; k < 60; ++k) { // plain points in runs
            xs.push_back(-11.5f + 0.37f * static_cast<float>(k));
            ys.push_back(11.0f - 0.41f * static_cast<float>(k));
        }
        for (const float fAdd : {0.0f, 0.35f, -0.35f})
            for (size_t start = 0; start < 5; ++start) {
                const size_t n = xs.size() - start;
                // The arrays are prefilled with -7 so that untouched entries show. For odd starts
                // no label array is passed, and lx must keep that value.
                std::vector<int32_t> dx(n, -7), dy(n, -7), lx(n, -7);
                run.Markers().ToDeviceBlock(xs.data() + start, ys.data() + start, n, fAdd, dx.data(),
                                            dy.data(), start % 2 ? nullptr : lx.data());
                for (size_t i = 0; i < n; ++i) {
                    const CFloatPoint p(xs[start + i], ys[start + i]);
                    EXPECT_EQ((SDevPoint{dx[i], dy[i]}), f.dc->WindowToDevice(p)) << p.x << "," << p.y;
                    // The label column is the conversion of x + fAdd, not the converted x plus a
                    // fixed pixel distance, which could differ by rounding.
                    EXPECT_EQ(lx[i], start % 2 ? -7 : f.dc->WindowToDeviceX(p.x + fAdd))
                        << p.x << "+" << fAdd;
                }
            }
        // Symbols and labels: the same primitives as DrawSymbolAt, SetTextAlign and TextOutAt.
        const SDevPoint at[] = {{200, 150}, {0, 0}, {-3, 298}, {405, 10}};
        // The repeated "S1" lets the second measurement come from the extent cache, and the empty
        // string covers a label without any width.
        const char* texts[] = {"", "S1", "S1", "a longer label"};
        for (const bool bCache : {false, true}) {
            CRecordingSurface single(400, 300, 96, false), inRun(400, 300, 96, false);
            for (int32_t pass = 0; pass < 2; ++pass) {
                CRecordingSurface& out = pass == 0 ? single : inRun;
                // Both passes get their own context with the same settings. The fixture is still
                // alive, so its screen scope decides these colours.
                CUserDC dc(out, false, 400, 300, CURVE_COLOR(1), GetBkColor());
                dc.SetViewport(s.viewport);
                dc.SetWindow(s.window);
                dc.SetOrigin(s.ox, s.oy);
                CTextExtentCache cache;
                dc.SetExtentCache(bCache ? &cache : nullptr);
                CUserDC::CPointRun r(dc, 7);
                float w = 0.0f, h = 0.0f;
                for (size_t i = 0; i < std::size(at); ++i) {
                    int32_t cx = 0, cy = 0;
                    if (pass == 0) {
                        dc.DrawSymbolAt(at[i], 7);
                        dc.SetTextFont(w, h, 1);
                        dc.GetDeviceTextExtent(texts[i], cx, cy);
                        // Odd entries are right aligned and even ones left aligned; the last
                        // argument of Label below makes the same choice.
                        dc.SetTextAlign(i % 2 ? UDC_RIGHT : UDC_LEFT, UDC_MIDDLE);
                        dc.TextOutAt(at[i], texts[i], cx, cy);
                    } else {
                        r.Symbol(at[i]);
                        r.TextFont(w, h, 1);
                        r.Extent(texts[i], cx, cy);
                        r.Label(at[i], texts[i], cx, cy, i % 2 != 0);
                    }
                }
            }
            // The counts must match before the loop, which reads both recordings with one index.
            ASSERT_EQ(inRun.records.size(), single.records.size());
            for (size_t i = 0; i < single.records.size(); ++i) {
                const auto& a = single.records[i];
                const auto& b = inRun.records[i];
                EXPECT_EQ(b.kind, a.kind) << i;
                EXPECT_EQ(b.rect, a.rect) << i;
                EXPECT_EQ(b.text, a.text) << i;
                EXPECT_EQ(b.color, a.color) << i;
                EXPECT_EQ(b.pts, a.pts) << i;
            }
            // Two recordings without any marker would also compare equal, so at least one marker
            // pixel is required.
            EXPECT_FALSE(single.Of(CRecordingSurface::EKind::Pixel).empty());
        }
    }
}
