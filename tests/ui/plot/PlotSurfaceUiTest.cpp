// The wx drawing surfaces: a test layout (axes, dotted grid, every marker glyph in each size, clipped
// and rotated text) drawn into the screen bitmap (saved as PNG in build/test-screens) and into an SVG
// file; the Esc poll of a drawing.

#include "ui/plot/WxPlotSurface.h"

#include "plotting/RecordingSurface.h"
#include "plotting/UserDC.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

fs::path ScreensDir()
{
    fs::path p = fs::current_path();
    while (!p.empty() && !fs::exists(p / "CMakeCache.txt") && p != p.parent_path())
        p = p.parent_path();
    fs::path dir = (fs::exists(p / "CMakeCache.txt") ? p : fs::current_path()) / "test-screens";
    fs::create_directories(dir);
    return dir;
}

/// The test layout in a 400 x 300 output: plot window 0..10 x 0..10 in the viewport
/// (0.1, 0.1)-(0.9, 0.9), device x 40..360 and y 30..270.
void DrawTestLayout(CUserDC& dc)
{
    dc.SetWindow(0.0f, 0.0f, 1.0f, 1.0f);
    dc.SetViewport(0.0f, 0.0f, 1.0f, 1.0f);
    dc.EraseWindow(true);
    dc.SetViewport(0.1f, 0.1f, 0.9f, 0.9f);
    dc.SetWindow(0.0f, 0.0f, 10.0f, 10.0f);
    dc.SetColor(GetFgColor(), GetBkColor());
    dc.DrawWindowFrame(true, true, true, true);
    dc.SetColor(SCALE_COLOR(0), GetBkColor());
    for (int i = 1; i < 10; ++i) {
        dc.DrawLine(static_cast<float>(i), 0.0f, static_cast<float>(i), 10.0f, false);
        dc.DrawLine(0.0f, static_cast<float>(i), 10.0f, static_cast<float>(i), false);
    }
    float w = 0, h = 0;
    dc.SetColor(GetFgColor(), GetBkColor());
    dc.SetTextFont(w, h, 1);
    dc.SetTextAlign(UDC_CENTER, UDC_TOP);
    dc.TextOut(CFloatPoint(5.0f, 10.0f), "Scores");
    dc.SetTextAlign(UDC_LEFT, UDC_BASELINE);
    dc.TextOut(CFloatPoint(8.5f, 9.0f), "Clipped at the right edge");
    dc.SetRotatedFont(w, h, 90, 1);
    dc.SetTextAlign(UDC_CENTER, UDC_MIDDLE);
    dc.TextOut(CFloatPoint(0.5f, 5.0f), "PC 2 (rotated)");
    // Glyphs 0..39 in the four sizes, rows of 20, each size in its own band.
    for (int s = 0; s < CSymbolCache::NUM_SIZES; ++s) {
        CUserDC::SymbolCache().SelectSize(CSymbolCache::SIZES[static_cast<size_t>(s)]);
        dc.SetColor(CURVE_COLOR(s), GetBkColor());
        for (int k = 0; k < 20; ++k) {
            const float x = 0.25f + 0.5f * static_cast<float>(k);
            const float y = 8.0f - 2.0f * static_cast<float>(s);
            CUserDC::SymbolCache().DrawSymbol(dc.WindowToDevice(CFloatPoint(x, y)).x,
                                              dc.WindowToDevice(CFloatPoint(x, y)).y,
                                              CSymbolCache::SIZES[static_cast<size_t>(s)], k + 20 * s, dc);
        }
    }
    dc.SetColor(CURVE_COLOR(1), GetBkColor());
    dc.DrawSymbol(CFloatPoint(5.0f, 0.5f), 13); // a filled square, 11 pixels, at device (200, 258)
}

PlotColor At(const wxImage& img, int x, int y)
{
    return (static_cast<PlotColor>(img.GetRed(x, y)) << 16) |
           (static_cast<PlotColor>(img.GetGreen(x, y)) << 8) | img.GetBlue(x, y);
}

TEST(PlotSurfaceUi, ScreenBitmapDrawsTheTestLayout)
{
    test::ScriptedHooks hooks;
    COutDeviceScope scope(ODEV_SCREEN);
    CUserDC::ResetColorTable();
    CWxBitmapSurface surface(400, 300);
    {
        CUserDC dc(surface, false, 400, 300, GetFgColor(), GetBkColor());
        DrawTestLayout(dc);
    }
    const wxImage img = surface.GetImage();
    ASSERT_TRUE(img.IsOk());
    const auto& scheme = CUserDC::GetStandardScheme();
    // The filled square marker at (5, 0.5): device (200, 258), its centre and edges in curve colour 1.
    EXPECT_EQ(At(img, 200, 258), scheme[3]);
    // The window frame: the left edge at x 40 is black, its neighbour outside is white.
    EXPECT_EQ(At(img, 40, 160), 0x000000u);
    EXPECT_EQ(At(img, 38, 160), 0xFFFFFFu);
    // A dotted grid line at x = 1 (device 72) alternates between drawn and blank pixels.
    int drawn = 0, blank = 0;
    for (int y = 100; y < 110; ++y)
        (At(img, 72, y) == scheme[32] ? drawn : blank) += 1;
    EXPECT_GT(drawn, 2);
    EXPECT_GT(blank, 2);
    // Nothing of the clipped text passes the window's right edge (x 360).
    for (int x = 362; x < 400; ++x)
        for (int y = 40; y < 60; ++y)
            ASSERT_EQ(At(img, x, y), 0xFFFFFFu) << x << "," << y;
    // Some text pixels inside, near its start: dark ink, its edges smoothed into the white (the
    // glyphs of an unsmoothed text stand at whole pixels and run into each other).
    bool bText = false, bSmoothed = false;
    for (int x = 312; x < 360; ++x)
        for (int y = 40; y < 60; ++y) {
            const uint32_t c = At(img, x, y);
            const uint32_t r = c >> 16, g = (c >> 8) & 0xFF, b = c & 0xFF;
            bText = bText || (r < 0x50 && g < 0x50 && b < 0x50);
            bSmoothed = bSmoothed || (r == g && g == b && r > 0x50 && r < 0xD0);
        }
    EXPECT_TRUE(bText);
    EXPECT_TRUE(bSmoothed);
    const fs::path png = ScreensDir() / "plot_surface_test_layout.png";
    ASSERT_TRUE(surface.SavePng(png.string()));
    EXPECT_GT(fs::file_size(png), 1000u);
}

// Markers set exactly the pixels the recording surface gets, whether many are written into the
// image memory at once or each goes through the device context with a text measured between
// them: glyphs of every size cut by the plot window and by the device edge, colours overlapping.
TEST(PlotSurfaceUi, ScreenGlyphsSetTheRecordedPixels)
{
    test::ScriptedHooks hooks;
    COutDeviceScope scope(ODEV_SCREEN);
    CUserDC::ResetColorTable();
    const auto draw = [](CUserDC& dc, CWxBitmapSurface* pEach) {
        dc.SetViewport(0.0f, 0.0f, 1.0f, 1.0f);
        dc.SetWindow(0.0f, 0.0f, 1.0f, 1.0f);
        dc.EraseWindow(true);
        dc.SetViewport(0.1f, 0.1f, 1.0f, 0.9f); // right edge of the window on the device edge
        dc.SetWindow(0.0f, 0.0f, 10.0f, 10.0f);
        for (int s = 0; s < CSymbolCache::NUM_SIZES; ++s) {
            CUserDC::SymbolCache().SelectSize(CSymbolCache::SIZES[static_cast<size_t>(s)]);
            dc.SetColor(CURVE_COLOR(s), GetBkColor());
            for (const CFloatPoint p :
                 {CFloatPoint(0.0f, 5.0f), CFloatPoint(10.0f, 5.0f), CFloatPoint(5.0f, 0.0f),
                  CFloatPoint(5.0f, 10.0f), CFloatPoint(5.2f, 5.1f)}) {
                const SDevPoint d = dc.WindowToDevice(p);
                CUserDC::SymbolCache().DrawSymbol(d.x, d.y, CSymbolCache::SIZES[static_cast<size_t>(s)],
                                                  13 + s, dc);
                if (pEach) {
                    // A label measured beside a marker, then the marker drawn on its own.
                    EXPECT_GT(dc.GetTextExtent("Sample 1").cx, 0.0f);
                    pEach->Flush();
                }
            }
        }
    };
    CRecordingSurface rec(200, 150);
    {
        CUserDC dc(rec, false, 200, 150, GetFgColor(), GetBkColor());
        draw(dc, nullptr);
    }
    std::vector<PlotColor> expected(200 * 150, 0xFFFFFFu);
    for (const auto& r : rec.Of(CRecordingSurface::EKind::Pixel))
        for (const SDevPoint& p : r.pts) {
            ASSERT_TRUE(p.x >= 0 && p.x < 200 && p.y >= 0 && p.y < 150);
            expected[static_cast<size_t>(p.y * 200 + p.x)] = r.color;
        }
    for (const bool bEach : {false, true}) {
        CWxBitmapSurface screen(200, 150);
        {
            CUserDC dc(screen, false, 200, 150, GetFgColor(), GetBkColor());
            // At once: three times over, so that the image-memory path takes them (same pixels).
            for (int k = 0; k < (bEach ? 1 : 3); ++k)
                draw(dc, bEach ? &screen : nullptr);
        }
        const wxImage img = screen.GetImage();
        size_t nSet = 0;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x) {
                ASSERT_EQ(At(img, x, y), expected[static_cast<size_t>(y * 200 + x)])
                    << x << "," << y << (bEach ? " one by one" : " at once");
                nSet += expected[static_cast<size_t>(y * 200 + x)] != 0xFFFFFFu;
            }
        EXPECT_GT(nSet, 1000u);
    }
    // Straight onto a device context (the pane's screen, where marks are painted), with and without
    // antialiasing.
    for (const bool bAntialias : {true, false}) {
        wxBitmap bmp(200, 150, 32);
        {
            wxMemoryDC mdc(bmp);
            CWxDCSurface surface(mdc, 200, 150, 96, 96, false, bAntialias);
            CUserDC dc(surface, false, 200, 150, GetFgColor(), GetBkColor());
            draw(dc, nullptr);
        }
        const wxImage img = bmp.ConvertToImage();
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x)
                ASSERT_EQ(At(img, x, y), expected[static_cast<size_t>(y * 200 + x)])
                    << x << "," << y << " on a device context" << (bAntialias ? "" : " without antialiasing");
    }
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST(PlotSurfaceUi, SvgFileParsesAndHoldsTheLabels)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    const std::string path = (dir.path() / "layout.svg").string();
    COutDeviceScope scope(ODEV_SCREEN);
    {
        CWxSvgSurface surface(path, 400, 300);
        {
            CUserDC dc(surface, false, 400, 300, GetFgColor(), GetBkColor());
            DrawTestLayout(dc);
        }
        surface.Finish();
    }
    ASSERT_TRUE(fs::exists(path));
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    wxStringInputStream stream(wxString::FromUTF8(text));
    wxXmlDocument doc;
    ASSERT_TRUE(doc.Load(stream));
    EXPECT_EQ(doc.GetRoot()->GetName(), "svg");
    for (const char* label : {"Scores", "PC 2 (rotated)", "Clipped at the right edge"})
        EXPECT_NE(text.find(label), std::string::npos) << label;
    // Only the target is left in the folder.
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        (void)e;
        ++n;
    }
    EXPECT_EQ(n, 1u);
}

TEST(PlotSurfaceUi, AnUnfinishedSvgLeavesNoFile)
{
    test::TempDir dir;
    const std::string path = (dir.path() / "never.svg").string();
    {
        CWxSvgSurface surface(path, 100, 100);
        surface.Line(0, 0, 10, 10, SPen{EPenStyle::Solid, 0, 1});
    }
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(PlotSurfaceUi, EscPollWithoutAKeyAnswersFalse)
{
    EXPECT_FALSE(PollDrawingEscapeWx());
}

} // namespace
