// Panes on paper, on the clipboard and on the whole screen: page geometry, where the panes of a
// page or picture go, the copy formats, and what the drawings leave in the panes.

#include "ViewingFakes.h"

#include "plotting/UserDC.h"
#include "support/ScriptedHooks.h"
#include "viewing/PaneOutput.h"

#include <gtest/gtest.h>

namespace {

using viewing_test::SViewerWindow;

TEST(PaneOutput, PortraitPlotsTakeTheUpperHalfOfThePage)
{
    SPrinterMetrics m;
    m.nHorzRes = 4800;
    m.nVertRes = 6600;
    m.nPpiX = 600;
    m.nCharHeight = 100;
    m.nAveCharWidth = 50;
    m.nNumberWidth = 550;
    m.nHeaderHeight = 120;
    m.nFooterHeight = 100;
    struct SCase {
        bool portrait, plot;
        int32_t left, top, right, width, height, lines, cols;
    };
    for (const SCase& c : {SCase{true, true, 300, 50, 50, 4449, 3029, 27, 7},
                           SCase{true, false, 300, 50, 50, 4449, 6059, 54, 7},
                           SCase{false, true, 50, 300, 50, 4699, 5809, 52, 8}}) {
        m.bPortrait = c.portrait;
        const SPrintGeometry g = PrintGeometry(m, c.plot);
        EXPECT_EQ(g.nLeft, c.left) << c.portrait << c.plot;
        EXPECT_EQ(g.nTop, c.top) << c.portrait << c.plot;
        EXPECT_EQ(g.nRight, c.right) << c.portrait << c.plot;
        EXPECT_EQ(g.nBottom, 50) << c.portrait << c.plot;
        EXPECT_EQ(g.nPrintWidth, c.width) << c.portrait << c.plot;
        EXPECT_EQ(g.nPrintHeight, c.height) << c.portrait << c.plot;
        EXPECT_EQ(g.nLinesPerPage, c.lines) << c.portrait << c.plot;
        EXPECT_EQ(g.nColsPerPage, c.cols) << c.portrait << c.plot;
    }
}

TEST(PaneOutput, AllPlotsPagesAndCopiedPictures)
{
    using V = std::vector<SPanePlace>;
    // A page of 1000 x 700: gaps of W / 100 and H / 70; halves always stacked; pane 0 alone.
    EXPECT_EQ(
        PrintPanePlaces(1000, 700, 4, true),
        (V{{3, 0, 0, 490, 340}, {4, 500, 0, 490, 340}, {5, 0, 350, 490, 340}, {6, 500, 350, 490, 340}}));
    EXPECT_EQ(PrintPanePlaces(1000, 700, 2, true), (V{{1, 0, 0, 1000, 340}, {2, 0, 350, 1000, 340}}));
    EXPECT_EQ(PrintPanePlaces(1000, 700, 0, true), (V{{0, 0, 0, 1000, 700}}));
    EXPECT_EQ(PrintPanePlaces(1000, 700, 5, false), (V{{5, 0, 0, 1000, 700}}));

    // Copy All: masks 1, 134 and 504; a gap of 7, an odd pixel widening it.
    EXPECT_EQ(CopyAllMask(0), 1u);
    EXPECT_EQ(CopyAllMask(2), 134u);
    EXPECT_EQ(CopyAllMask(5), 504u);
    EXPECT_EQ(
        ComposePanes(307, 208, 504),
        (V{{3, 0, 0, 150, 100}, {4, 157, 0, 150, 100}, {5, 0, 108, 150, 100}, {6, 157, 108, 150, 100}}));
    EXPECT_EQ(ComposePanes(300, 208, 134), (V{{1, 0, 0, 300, 100}, {2, 0, 108, 300, 100}}));
    // Side by side halves, and one pane alone at full size.
    EXPECT_EQ(ComposePanes(307, 200, 0x6 | MASK_SIDE_BY_SIDE),
              (V{{1, 0, 0, 150, 200}, {2, 157, 0, 150, 200}}));
    EXPECT_EQ(ComposePanes(307, 200, 1u << 5), (V{{5, 0, 0, 307, 200}}));
}

TEST(PaneOutput, CopyFormats)
{
    struct SCase {
        bool all, graphical;
        int32_t user;
        ECopyFormat format;
    };
    // A numerical pane alone copies text, whatever the setting.
    for (const SCase& c :
         {SCase{false, false, 0, ECopyFormat::Text}, SCase{false, false, 1, ECopyFormat::Text},
          SCase{false, true, 0, ECopyFormat::Svg}, SCase{false, true, 1, ECopyFormat::Bitmap},
          SCase{false, true, 2, ECopyFormat::None}, SCase{true, false, 1, ECopyFormat::Bitmap}})
        EXPECT_EQ(CopyFormat(c.all, c.graphical, c.user), c.format) << c.all << c.graphical << c.user;
    // Without a user, bitmaps.
    EXPECT_EQ(UserClipboardFormat(), 1);
}

TEST(PaneOutput, ThePictureSizeIsTheExtentAtTheScreensResolution)
{
    CViewerDoc doc;
    // 4 x 3 inches until the window first sizes it.
    EXPECT_EQ(CopyPictureSize(doc, 96, 96), (std::array<int32_t, 2>{384, 288}));
    doc.SetExtentFromClient(301, 201, 96, 96);
    EXPECT_EQ(doc.GetExtentX(), 7964); // 301 * 2540 / 96 = 7963.96
    EXPECT_EQ(CopyPictureSize(doc, 96, 96), (std::array<int32_t, 2>{301, 201}));
    EXPECT_EQ(HimetricToPixels(2540, 600), 600);
    EXPECT_EQ(PixelsToHimetric(1, 96), 26);
}

class PaneDrawing : public testing::Test {
protected:
    PaneDrawing()
    {
        w.Window(0).Paint();
        // A marked point, and the pane's screen geometry to compare with.
        w.Pane(0).m_State.m_BrowserList.front()->m_bMarked = true;
        x0 = w.Pane(0).m_State.m_BrowserList.front()->m_nPointX;
    }
    test::ScriptedHooks hooks;
    SViewerWindow w;
    int32_t x0 = 0;
};

TEST_F(PaneDrawing, CopiedPicturesShowNoMarksAndKeepTheScreen)
{
    CRecordingSurface marked(600, 400), plain(600, 400);
    DrawPanes(marked, *w.doc, 600, 400, false, 1);
    w.Pane(0).m_State.m_BrowserList.front()->m_bMarked = false;
    DrawPanes(plain, *w.doc, 600, 400, false, 1);
    EXPECT_GT(marked.records.size(), 0u);
    EXPECT_EQ(marked.records.size(), plain.records.size());
    EXPECT_EQ(w.Pane(0).m_State.m_BrowserList.front()->m_nPointX, x0);
    EXPECT_EQ(w.Pane(0).m_nDrawState, REDRAW_COPY);

    // Copy All of the quarters: pane 6 is drawn in the lower right cell, empty panes stay blank.
    w.frame.WindowCopyTo(6);
    CRecordingSurface all(607, 407);
    DrawPanes(all, *w.doc, 607, 407, true, CopyAllMask(6));
    ASSERT_FALSE(all.records.empty());
    int32_t minX = 607, minY = 407;
    for (const auto& r : all.Of(CRecordingSurface::EKind::Text)) {
        minX = std::min(minX, r.pts.front().x);
        minY = std::min(minY, r.pts.front().y);
    }
    EXPECT_GE(minX, 300 + 7);
    EXPECT_GE(minY, 200 + 7);

    // Copy All of the halves: pane 1 above pane 2; a numerical half stays blank.
    w.frame.WindowCopyTo(1);
    w.frame.WindowCopyTo(2);
    const auto lowest = [&](bool bNumerical) {
        w.Pane(2).m_State.m_bGraphic = !bNumerical;
        CRecordingSurface halves(600, 407);
        DrawPanes(halves, *w.doc, 600, 407, true, CopyAllMask(2));
        int32_t maxY = -1;
        for (const auto& r : halves.Of(CRecordingSurface::EKind::Text))
            maxY = std::max(maxY, r.pts.front().y);
        return maxY;
    };
    EXPECT_GE(lowest(false), 200 + 7);
    EXPECT_LT(lowest(true), 200);
    w.Pane(2).m_State.m_bGraphic = true;
}

TEST_F(PaneDrawing, PrintedPanesCarryTheirMarks)
{
    CRecordingSurface withMarks(900, 700, 300, true), without(900, 700, 300, true);
    PrintPanes(withMarks, w.View(0), 20, 30, 800, 600);
    w.Pane(0).m_State.m_BrowserList.front()->m_bMarked = false;
    PrintPanes(without, w.View(0), 20, 30, 800, 600);
    EXPECT_GT(withMarks.records.size(), without.records.size());
    EXPECT_EQ(CUserDC::GetOutDevice(), ODEV_SCREEN);
    EXPECT_EQ(w.Pane(0).m_State.m_BrowserList.front()->m_nPointX, x0);
    // Everything lies on the page body, from the origin given.
    for (const auto& r : without.Of(CRecordingSurface::EKind::Text))
        EXPECT_GE(r.pts.front().x, 20);
}

TEST_F(PaneDrawing, APaneAskedToPaintWhilePrintingDrawsAfterTheJob)
{
    w.frame.WindowCopyTo(6);
    w.frame.WindowCopyTo(3);
    auto& other = w.Window(6);
    ASSERT_TRUE(w.Pane(6).HasPlot());
    // Pane 6 must draw anew, and is asked to paint while pane 3 prints.
    struct CPaintingHooks : test::ScriptedHooks {
        viewing_test::CFakePaneWindow* pOther = nullptr;
        std::vector<std::string> events;
        bool PollDrawingEscape() override
        {
            if (events.empty())
                events = pOther->Paint()->events;
            return false;
        }
    } nested;
    nested.pOther = &other;
    w.Pane(6).m_nDrawState = REDRAW_DRAW;
    const int drawings = other.Drawings();
    other.bInvalid = false;
    CRecordingSurface page(900, 700, 300, true);
    PrintPanes(page, w.View(3), 20, 30, 800, 600);
    // Meanwhile it only showed its image; after the job it is painted again and draws.
    EXPECT_EQ(nested.events, std::vector<std::string>{"copy"});
    EXPECT_EQ(CUserDC::GetOutDevice(), ODEV_SCREEN);
    EXPECT_TRUE(other.bInvalid);
    EXPECT_EQ(w.Pane(6).m_nDrawState, REDRAW_DRAW);
    other.Paint();
    EXPECT_EQ(other.Drawings(), drawings + 1);
    EXPECT_EQ(w.Pane(6).m_nDrawState, REDRAW_COPY);
}

TEST_F(PaneDrawing, FullScreenDrawsAtOnePixelLessAndRestoresThePane)
{
    EXPECT_EQ(FullScreenDrawSize(1024, 768), (std::array<int32_t, 2>{1023, 767}));
    bool bFlag = false;
    int32_t xFull = 0;
    EXPECT_TRUE(RunFullScreen(w.View(0), [&] {
        bFlag = w.Pane(0).m_State.m_bFullScreen;
        CRecordingSurface screen(1024, 768);
        PaintFullScreen(screen, w.View(0), 1023, 767);
        EXPECT_FALSE(screen.records.empty());
        xFull = w.Pane(0).m_State.m_BrowserList.front()->m_nPointX;
        // The frame along the edge of the drawn area.
        bool bEdge = false;
        for (const auto& r : screen.Of(CRecordingSurface::EKind::Line))
            bEdge = bEdge || (r.pts[0].x == r.pts[1].x && r.pts[0].x >= 1021 && r.pts[0].x <= 1023);
        EXPECT_TRUE(bEdge);
    }));
    EXPECT_TRUE(bFlag);
    EXPECT_NE(xFull, x0);
    EXPECT_FALSE(w.Pane(0).m_State.m_bFullScreen);
    EXPECT_EQ(w.Pane(0).m_State.m_BrowserList.front()->m_nPointX, x0);
    // A pane without a plot is not shown.
    hooks.SetContinueOnInternalError(true);
    bool bCalled = false;
    EXPECT_FALSE(RunFullScreen(w.View(1), [&] { bCalled = true; }));
    EXPECT_FALSE(bCalled);
}

TEST(PaletteBitmap, HeaderColourTableAndPixelIndices)
{
    uint8_t h[kBitmapInfoHeaderSize];
    std::fill(std::begin(h), std::end(h), uint8_t{0xAA});
    InitBitmapInfoHeader(h, 5, -3, 256, 8);
    const auto u32 = [](const uint8_t* p) {
        return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
               static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    };
    const auto u16 = [](const uint8_t* p) {
        return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
    };
    EXPECT_EQ(u32(h), 40u);
    EXPECT_EQ(u32(h + 4), 5u);
    EXPECT_EQ(static_cast<int32_t>(u32(h + 8)), -3);
    EXPECT_EQ(u16(h + 12), 1u);
    EXPECT_EQ(u16(h + 14), 8u);
    for (size_t off : {16, 20, 24, 28})
        EXPECT_EQ(u32(h + off), 0u) << off;
    EXPECT_EQ(u32(h + 32), 256u);
    EXPECT_EQ(u32(h + 36), 256u);

    // Three palette colours; the rest of the table is black. A 5 x 2 picture: the top row red, the
    // bottom row near-green and one pixel nearest to blue.
    const PlotColor palette[] = {0x102030, 0xFF0000, 0x00FF00, 0x0000FF};
    const auto pixel = [](int32_t x, int32_t y) -> PlotColor {
        if (y == 0)
            return 0xFF0000;
        return x == 4 ? 0x1010F0 : 0x10F010;
    };
    const std::vector<uint8_t> dib = CreatePaletteDIBSection(5, 2, palette, 4, pixel);
    ASSERT_EQ(dib.size(), 40u + 1024u + 2u * 8u);
    EXPECT_EQ(u32(dib.data() + 4), 5u);
    EXPECT_EQ(u32(dib.data() + 8), 2u);
    EXPECT_EQ(u32(dib.data() + 32), 256u);
    // Entry k of a palette (r, g, b) is stored b, g, r, 0.
    const uint8_t* t = dib.data() + 40;
    EXPECT_EQ(std::vector<uint8_t>(t, t + 4), (std::vector<uint8_t>{0x30, 0x20, 0x10, 0}));
    EXPECT_EQ(std::vector<uint8_t>(t + 4, t + 8), (std::vector<uint8_t>{0, 0, 0xFF, 0}));
    for (size_t k = 4; k < 256; ++k)
        EXPECT_EQ(u32(t + 4 * k), 0u) << k;
    // Rows from the bottom, padded to 8 bytes.
    const uint8_t* px = dib.data() + 1064;
    EXPECT_EQ(std::vector<uint8_t>(px, px + 8), (std::vector<uint8_t>{2, 2, 2, 2, 3, 0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(px + 8, px + 16), (std::vector<uint8_t>{1, 1, 1, 1, 1, 0, 0, 0}));

    const std::vector<uint8_t> file = BitmapFileBytes(dib);
    ASSERT_EQ(file.size(), dib.size() + 14);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(u32(file.data() + 2), file.size());
    EXPECT_EQ(u32(file.data() + 10), 14u + 1064u);
    EXPECT_TRUE(std::equal(dib.begin(), dib.end(), file.begin() + 14));

    EXPECT_TRUE(CreatePaletteDIBSection(0, 2, palette, 4, pixel).empty());
    EXPECT_TRUE(CreatePaletteDIBSection(2, 2, palette, 0, pixel).empty());
}

} // namespace
