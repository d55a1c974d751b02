// The user's draw objects: hit tests, anchors, text fitting, drags and keyboard moves within the
// frame, pens, the stored image of each kind, and the zero scale.

#include "plotting/DrawObjects.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/File.h"
#include "plotting/RecordingSurface.h"
#include "plotting/UserDC.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Builds lines, ellipses and texts, places them by device or world rectangle, and compares what
// their methods return, draw or store with numbers worked out by hand. Tests that depend on a
// scale call SetMapping first, because the later size and rectangle calls convert with it. Drawing
// goes to a recording surface, whose records are then picked out by kind. One set of codes links
// hit tests, anchors and resizing: 2 is the first end or corner, 32 the second, 1 the body and 0
// nothing, and AnchorPoint turns such a code into the point that CDrawTrack::Size holds fixed.
CDrawLine Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    CDrawLine l;
    l.SetDeviceRect({x1, y1, x2, y2});
    return l;
}

/// A recording surface whose texts grow with their font: half the height a character.
class CGrowingTextSurface : public CRecordingSurface {
public:
    CGrowingTextSurface() : CRecordingSurface(400, 300) {}
    void TextExtent(std::string_view text, const SFontSpec& font, int32_t& cx, int32_t& cy) override
    {
        // The product is formed before it is halved, so an odd height loses no width per
        // character: 4 characters at height 13 give 26, not 24.
        cx = static_cast<int32_t>(text.size()) * font.height / 2;
        cy = font.height;
    }
};

std::vector<uint8_t> StoreObject(CDrawObject& obj)
{
    plat::CMemFile f;
    {
        // The inner block ends the archive's life before the file's bytes are detached, so nothing
        // the archive still holds can be missing from the result.
        plat::CArchive ar(&f, plat::CArchive::store);
        obj.Serialize(ar);
        ar.Close();
    }
    return f.Detach();
}

// Copies through memcpy because the stored fields are packed: a float at byte 2 or 6 is not
// aligned for a direct read. The offset is not checked, so at + sizeof(T) must lie within the
// vector; callers compare the size first or count back from the end.
template <class T>
T Read(const std::vector<uint8_t>& b, size_t at)
{
    T v{};
    std::memcpy(&v, &b[at], sizeof(T));
    return v;
}

} // namespace

TEST(DrawLine, HitTestsOfEndsBodyAndTheEnlargedRectangle)
{
    struct SCase {
        const char* what;
        SDevRect line;
        int32_t x, y, code;
    };
    const SDevRect h{10, 10, 50, 10}, r{50, 10, 10, 10}, v{20, 10, 20, 50}, s{10, 10, 50, 50};
    // Two limits act together. The rectangle grown by about two pixels is a first filter, so a
    // point 3 pixels above a horizontal line fails there. A slanted line has a roomy rectangle, so
    // the distance to the line decides: (32, 27) is 5 / sqrt(2) = 3.5 pixels off and hits, (33,
    // 27) is 6 / sqrt(2) = 4.2 off and misses. Ends take precedence over the body, and they follow
    // the stored order, not left and right.
    const SCase cases[] = {
        {"left of the first end", h, 8, 10, 2},
        {"the second end", h, 51, 10, 32},
        {"past the end square, inside the rectangle", h, 52, 10, 1},
        {"beyond the enlarged rectangle", h, 53, 10, 0},
        {"two pixels above the body", h, 30, 12, 1},
        {"three pixels: the rectangle refuses", h, 30, 13, 0},
        {"reversed: its first end is on the right", r, 50, 10, 2},
        {"reversed: the second end", r, 10, 10, 32},
        {"vertical, two pixels aside", v, 22, 30, 1},
        {"vertical, three pixels aside", v, 23, 30, 0},
        {"slanted, on the line", s, 30, 30, 1},
        {"slanted, 3.5 pixels off", s, 32, 27, 1},
        {"slanted, 4.2 pixels off", s, 33, 27, 0},
    };
    for (const SCase& c : cases) {
        const CDrawLine l = Line(c.line.left, c.line.top, c.line.right, c.line.bottom);
        EXPECT_EQ(l.HitTest(c.x, c.y), c.code) << c.what;
    }
}

TEST(DrawEllipse, HitTestsOfCornersAndOutlineAndItsAnchors)
{
    // Stored from right to left: the corners are those of the normalised rectangle.
    CDrawEllipse e;
    e.SetDeviceRect({90, 55, 30, 25});
    struct SCase {
        const char* what;
        int32_t x, y, code;
    };
    // The normalised rectangle is 30..90 by 25..55, so the centre is (60, 40) with half axes 30
    // and 15. The inside counts as a hit, not just the outline. The last point gives (26/30)^2 +
    // (11/15)^2 = 1.29, which is above 1 and so outside the ellipse although the rectangle
    // contains it.
    const SCase cases[] = {
        {"the first corner", 29, 24, 2},
        {"the last corner", 90, 55, 32},
        {"the centre", 60, 40, 1},
        {"on the outline, left", 29, 40, 1},
        {"just past the outline", 26, 40, 0},
        {"inside the rectangle, outside the outline", 34, 29, 0},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(e.HitTest(c.x, c.y), c.code) << c.what;
    // A body hit gets the same anchor as the first corner. Both give the normalised far corner,
    // which here happens to be the first point stored.
    EXPECT_EQ(e.AnchorPoint(1), (SDevPoint{90, 55}));
    EXPECT_EQ(e.AnchorPoint(2), (SDevPoint{90, 55}));
    EXPECT_EQ(e.AnchorPoint(32), (SDevPoint{30, 25}));
    // Selected, its corners carry the selection squares.
    CRecordingSurface surface(400, 300);
    e.m_bSelected = true;
    e.Draw(surface);
    ASSERT_EQ(surface.Of(CRecordingSurface::EKind::Ellipse).size(), 1u);
    EXPECT_EQ(surface.Of(CRecordingSurface::EKind::Rectangle).size(), 2u);
}

TEST(DrawObjects, AnchorsAreTheOtherEndOrTheCentre)
{
    const CDrawLine l = Line(10, 20, 50, 60);
    EXPECT_EQ(l.AnchorPoint(2), (SDevPoint{50, 60}));
    EXPECT_EQ(l.AnchorPoint(1), (SDevPoint{50, 60}));
    EXPECT_EQ(l.AnchorPoint(32), (SDevPoint{10, 20}));
    EXPECT_EQ(l.AnchorPoint(0), (SDevPoint{0, 0}));
    CDrawText t;
    t.SetDeviceRect({10, 20, 31, 33});
    // A text anchors at its centre in whole pixels, rounded down: (10 + 31) / 2 = 20 and (20 + 33)
    // / 2 = 26.
    EXPECT_EQ(t.AnchorPoint(1), (SDevPoint{20, 26}));
    EXPECT_EQ(t.AnchorPoint(0), (SDevPoint{0, 0}));
    // The left and top edges belong to the text, while x = 31, its right edge, is already outside.
    EXPECT_EQ(t.HitTest(10, 20), 1);
    EXPECT_EQ(t.HitTest(31, 25), 0);
}

TEST(DrawText, TheAnchoredEdgeOrCentreStaysAsTheFontGrows)
{
    struct SCase {
        const char* what;
        int32_t nAlign;
        float fixedX; ///< the edge or centre that must stay (world x)
        int which;    ///< 0 left, 1 right, 2 centre
    };
    // The starting rectangle spans x from 10 to 40, so the fixed values are its left edge, its
    // right edge and (10 + 40) / 2 = 25.
    const SCase cases[] = {{"left", 0, 10.0f, 0},
                           {"right", DRAW_ALIGN_RIGHT, 40.0f, 1},
                           {"centre", DRAW_ALIGN_HCENTER, 25.0f, 2}};
    for (const SCase& c : cases) {
        CGrowingTextSurface surface;
        CDrawText t;
        t.m_strText = "peak";
        t.m_nAlign = c.nAlign;
        t.SetMapping(2.0f, -2.0f, 0, 200, 0.0f, 0.0f, 10);
        t.m_WorldRect = {10.0f, 50.0f, 40.0f, 45.0f};
        // The first call replaces the arbitrary starting width by the measured one. Only then do
        // w1 and w2 differ through the font step alone, and the kept edge has to survive both
        // calls.
        t.RecalculateSize(surface);
        const float w1 = t.m_WorldRect.x2 - t.m_WorldRect.x1;
        t.m_nSizeStep = 1;
        t.RecalculateSize(surface);
        const float w2 = t.m_WorldRect.x2 - t.m_WorldRect.x1;
        EXPECT_GT(w2, w1) << c.what;
        const float kept = c.which == 0   ? t.m_WorldRect.x1
                           : c.which == 1 ? t.m_WorldRect.x2
                                          : (t.m_WorldRect.x1 + t.m_WorldRect.x2) / 2.0f;
        EXPECT_FLOAT_EQ(kept, c.fixedX) << c.what;
        // Top-anchored: y1 stays; the text runs downwards (y falls with a negative scale).
        EXPECT_FLOAT_EQ(t.m_WorldRect.y1, 50.0f) << c.what;
        EXPECT_LT(t.m_WorldRect.y2, 50.0f) << c.what;
        // RecalculateSize clears the flag; loading a text from an archive sets it again, as the
        // stored image test shows.
        EXPECT_FALSE(t.m_bRecalc);
    }
}

TEST(DrawObjects, ZeroScaleKeepsTheWorldRectangle)
{
    test::ScriptedHooks hooks;
    CRecordingSurface surface(200, 100);
    CDrawText t;
    t.m_strText = "x";
    // With both scales zero there is no way back from pixels to world units, since that conversion
    // would divide by zero. Both RecalculateSize and SetDeviceRect must then leave the world
    // rectangle as it was, without reporting an internal error.
    t.SetMapping(0.0f, 0.0f, 5, 5, 0.0f, 0.0f, 10);
    t.m_WorldRect = {1.0f, 2.0f, 3.0f, 4.0f};
    t.RecalculateSize(surface);
    t.SetDeviceRect({10, 10, 20, 20});
    EXPECT_EQ(t.m_WorldRect, (SWorldRect{1.0f, 2.0f, 3.0f, 4.0f}));
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST(DrawObjects, DragsStopAtTheBoundsKeepingTheSize)
{
    const SDevRect bounds{0, 0, 100, 100};
    CDrawText t;
    t.SetDeviceRect({10, 10, 30, 20});
    // Grabbed at (15, 12): the rectangle follows the mouse less the grab offset.
    const CDrawTrack move = CDrawTrack::Move(t, bounds, {15, 12});
    // The grab offset is (5, 2), so the mouse at (25, 22) puts the top left at (20, 20). At x =
    // 500 the left edge stops at 100 - 20 = 80, which keeps the width of 20.
    EXPECT_EQ(move.Adjust(25, 22), (SDevRect{20, 20, 40, 30}));
    EXPECT_EQ(move.Adjust(500, 12), (SDevRect{80, 10, 100, 20}));
    EXPECT_EQ(move.Adjust(-50, -50), (SDevRect{0, 0, 20, 10}));
    // Wider than the bounds: the left edge stays on the bound.
    CDrawText wide;
    wide.SetDeviceRect({0, 0, 150, 10});
    // The two bounds conflict here: fitting the right edge would need left = 100 - 150 = -50. The
    // left bound wins, so the result is 5.
    EXPECT_EQ(CDrawTrack::Move(wide, {5, 0, 100, 100}, {0, 0}).Adjust(40, 0).left, 5);
    // A line runs from the anchor to the dragged end, cut at the bounds.
    const CDrawLine l = Line(10, 10, 50, 50);
    // Dragging the second end (code 32) holds the first, (10, 10). Each coordinate of the mouse is
    // cut separately, so (120, 70) becomes (100, 70) and the slope of the line may change.
    const CDrawTrack size = CDrawTrack::Size(l, bounds, l.AnchorPoint(32));
    EXPECT_EQ(size.Adjust(120, 70), (SDevRect{10, 10, 100, 70}));
    EXPECT_TRUE(size.AsLine());
}

TEST(DrawObjects, KeyboardMoveStopsAtTheBound)
{
    struct SCase {
        SDevRect start;
        int32_t dx, dy;
        SDevRect end;
    };
    const SDevRect bounds{10, 10, 200, 200};
    // A step that is too long is shortened, not refused: from left 14, a move of -10 becomes -4 at
    // the bound 10, and from bottom 198, a move of 10 becomes 2 at 200. Both ends shift by the
    // same amount. For the reversed line the smaller x is its second end, 12, so -5 becomes -2.
    const SCase cases[] = {
        {{14, 50, 30, 60}, -10, 0, {10, 50, 26, 60}},
        {{14, 50, 30, 60}, 1, 0, {15, 50, 31, 60}},
        {{50, 195, 60, 198}, 0, 10, {50, 197, 60, 200}},
        {{10, 10, 30, 20}, -1, -1, {10, 10, 30, 20}},
        // A reversed line keeps its end order.
        {{60, 20, 12, 40}, -5, 0, {58, 20, 10, 40}},
    };
    for (const SCase& c : cases) {
        CDrawLine l = Line(c.start.left, c.start.top, c.start.right, c.start.bottom);
        l.MoveBy(bounds, c.dx, c.dy);
        EXPECT_EQ(l.m_DevRect, c.end);
    }
}

TEST(DrawLine, PenWidthFollowsTheResolutionAndStyle)
{
    COutDeviceScope device(ODEV_SCREEN);
    CRecordingSurface surface(200, 200, 192);
    CDrawLine l = Line(10, 10, 50, 30);
    l.m_nLineWidth = 2;
    l.m_nLineStyle = 1;
    l.m_bSelected = true;
    l.Draw(surface);
    const auto lines = surface.Of(CRecordingSurface::EKind::Line);
    ASSERT_EQ(lines.size(), 1u);
    // Line widths are counted at 96 dots per inch, so 2 on this 192 surface becomes 2 * 192 / 96 =
    // 4 pixels.
    EXPECT_EQ(lines[0].pen.width, 4);
    EXPECT_EQ(lines[0].pen.style, EPenStyle::Dash);
    EXPECT_EQ(lines[0].pts, (std::vector<SDevPoint>{{10, 10}, {50, 30}}));
    // The selection squares sit one pixel up and left of each end.
    const auto marks = surface.Of(CRecordingSurface::EKind::Rectangle);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].rect, (SDevRect{7, 7, 11, 11}));
    EXPECT_EQ(marks[1].rect, (SDevRect{47, 27, 51, 31}));
    // A fresh surface keeps the earlier records out, so index 0 is the line of this second
    // drawing.
    CRecordingSurface screen(200, 200, 96);
    l.m_nLineWidth = 1;
    l.Draw(screen);
    EXPECT_EQ(screen.Of(CRecordingSurface::EKind::Line)[0].pen.width, 1);
}

TEST(DrawText, DrawsAtTheTopLeftInItsColourAndFont)
{
    COutDeviceScope device(ODEV_SCREEN);
    CRecordingSurface surface(200, 200, 96);
    CDrawText t;
    t.m_strText = "peak";
    t.m_nColorIndex = 3;
    t.SetMapping(1.0f, -1.0f, 0, 200, 0.0f, 0.0f, 9);
    t.m_nSizeStep = 1;
    // The empty rectangle supplies just the top left corner; Draw has to find the extent itself.
    t.SetDeviceRect({40, 50, 40, 50});
    t.Draw(surface);
    const auto texts = surface.Of(CRecordingSurface::EKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "peak");
    EXPECT_EQ(texts[0].pts[0], (SDevPoint{40, 50}));
    EXPECT_EQ(texts[0].color, CUserDC::GetSchemeColor(3));
    // Size step 1 raises the base size 9 to 11 points; at 96 dots per inch, 1056 / 72 is cut to 14
    // pixels.
    EXPECT_EQ(texts[0].font.height, 96 * 11 / 72);
    EXPECT_EQ(texts[0].font.face, "Arial");
    // Measured before drawing: 4 characters of the recording surface.
    EXPECT_EQ(t.m_DevRect, (SDevRect{40, 50, 68, 63}));
}

TEST(DrawObjects, StoredImagesOfALineAndAText)
{
    CDrawLine l;
    l.m_WorldRect = {1.5f, 2.5f, 3.5f, 4.5f};
    l.m_DevRect = {10, 20, 30, 40};
    l.m_nLineWidth = 3;
    l.m_nLineStyle = 2;
    l.m_nColorIndex = 7;
    const std::vector<uint8_t> b = StoreObject(l);
    // The parts are the kind in 2 bytes, four world floats, four device integers, then width,
    // style and colour. The total must match before the fixed offsets below are read.
    ASSERT_EQ(b.size(), 2u + 16 + 16 + 12);
    EXPECT_EQ(Read<uint16_t>(b, 0), drawLine);
    // World x1, x2, y1, y2.
    EXPECT_EQ(Read<float>(b, 2), 1.5f);
    // The stored order differs from the order of the members, x1, y1, x2, y2: both x values come
    // before both y values. Changing it would misread existing images.
    EXPECT_EQ(Read<float>(b, 6), 3.5f);
    EXPECT_EQ(Read<float>(b, 10), 2.5f);
    EXPECT_EQ(Read<float>(b, 14), 4.5f);
    EXPECT_EQ(Read<int32_t>(b, 18), 10);
    EXPECT_EQ(Read<int32_t>(b, 30), 40);
    EXPECT_EQ(Read<int32_t>(b, 34), 3);
    EXPECT_EQ(Read<int32_t>(b, 38), 2);
    EXPECT_EQ(Read<int32_t>(b, 42), 7);

    CDrawText t;
    t.m_nAlign = DRAW_ALIGN_RIGHT | DRAW_ALIGN_BOTTOM;
    t.m_strText = "peak";
    t.m_strFontName = "Sans";
    t.m_nSizeStep = -1;
    const std::vector<uint8_t> bt = StoreObject(t);
    EXPECT_EQ(Read<uint16_t>(bt, 0), drawText);
    // The alignment begins at byte 46, the full length of a line's image. The strings that follow
    // vary in length, so the size step is found from the end.
    EXPECT_EQ(Read<int32_t>(bt, 46), 10);
    EXPECT_EQ(Read<int32_t>(bt, bt.size() - 4), -1);

    // Read back, and a stored kind that does not belong to the class is a file error.
    for (bool bDamage : {false, true}) {
        std::vector<uint8_t> bytes = bt;
        // Changing the kind alone is enough: the rest of the image is still a valid text, so the
        // exception can come only from the kind check.
        if (bDamage)
            bytes[0] = drawLine;
        plat::CMemFile f(bytes);
        plat::CArchive ar(&f, plat::CArchive::load);
        CDrawText back;
        if (bDamage) {
            EXPECT_THROW(back.Serialize(ar), plat::CArchiveException);
            continue;
        }
        back.Serialize(ar);
        EXPECT_EQ(back.m_strText, "peak");
        EXPECT_EQ(back.m_strFontName, "Sans");
        EXPECT_EQ(back.m_nAlign, 10);
        EXPECT_EQ(back.m_nSizeStep, -1);
        EXPECT_TRUE(back.m_bRecalc);
    }
}

TEST(DrawObjects, PropertiesTakeWhatTheDialogReturns)
{
    // Stands in for the user. Both methods fill in the properties even when they return false, so
    // a cancelled dialog also shows that the object takes over nothing before it has seen the
    // result.
    struct CDialogs : IDrawItemDialogs {
        bool bOk = true;
        std::string sText = "peak";
        bool TextProperties(STextProps& p) override
        {
            p.sText = sText;
            p.nColor = 5;
            p.nAlign = DRAW_ALIGN_HCENTER;
            return bOk;
        }
        bool LineProperties(SLineProps& p) override
        {
            p.nStyle = 3;
            p.nWidth = 1;
            p.nColor = 9;
            return bOk;
        }
    } dlg;
    CDrawText t;
    EXPECT_TRUE(t.SelectProperties(&dlg));
    EXPECT_EQ(t.m_strText, "peak");
    EXPECT_EQ(t.m_nColorIndex, 5);
    EXPECT_EQ(t.m_nAlign, DRAW_ALIGN_HCENTER);
    // An empty text or a cancelled dialog changes nothing.
    dlg.sText.clear();
    // bOk is still true here, so the empty text alone causes the refusal.
    EXPECT_FALSE(t.SelectProperties(&dlg));
    EXPECT_EQ(t.m_strText, "peak");
    CDrawLine l;
    dlg.bOk = false;
    EXPECT_FALSE(l.SelectProperties(&dlg));
    // The dialog wrote style 3 before it returned false, yet the line keeps its initial 0.
    EXPECT_EQ(l.m_nLineStyle, 0);
    dlg.bOk = true;
    EXPECT_TRUE(l.SelectProperties(&dlg));
    EXPECT_EQ(l.m_nLineStyle, 3);
    EXPECT_EQ(l.m_nColorIndex, 9);
}
