// The explained-variance thumbnail on a recording surface: background tiles meeting the corners,
// the digits, the curve with its breaks and the dot, and the cache by file and by result.

#include "PredFixture.h"

#include "base/MissingValue.h"
#include "setup/GraphicsSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// Records every call as a line of text.
class RecordingSurface : public IThumbSurface {
public:
    // The order of the calls is kept, so comparing the whole list also proves that nothing else
    // was drawn before, between or after the expected calls.
    std::vector<std::string> calls;
    // The answer SaveCache gives. False plays a surface that cannot keep the picture.
    bool bCacheWorks = true;

    void DrawTile(int32_t n, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy) override
    {
        Add("tile", {n, x, y, w, h, sx, sy});
    }
    void DrawDigit(int32_t d, int32_t x, int32_t y) override { Add("digit", {d, x, y}); }
    // The colour is cast because a braced list does not let a uint32_t variable narrow to int32_t.
    // Colours below 2^31 keep their value, so 0xFF0000 is logged as 16711680.
    void SetPixel(int32_t x, int32_t y, uint32_t c) override { Add("pixel", {x, y, int32_t(c)}); }
    void MoveTo(int32_t x, int32_t y) override { Add("move", {x, y}); }
    void LineTo(int32_t x, int32_t y, uint32_t c) override { Add("line", {x, y, int32_t(c)}); }
    void Ellipse(int32_t l, int32_t t, int32_t r, int32_t b, uint32_t c) override
    {
        Add("ellipse", {l, t, r, b, int32_t(c)});
    }
    // The attempt is logged before the answer is given, so a failed save still leaves "save" in
    // the list.
    bool SaveCache(const SThumbRect&) override
    {
        Add("save", {});
        return bCacheWorks;
    }
    void PaintCache(const SThumbRect&) override { Add("cache", {}); }

    // Returns the calls of one kind in drawing order. The search is anchored at position 0, so it
    // tests for a prefix; this works because no logged kind begins with the name of another.
    std::vector<std::string> Of(const std::string& kind) const
    {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c.rfind(kind, 0) == 0)
                out.push_back(c);
        return out;
    }

private:
    // Joins the name and the numbers with single spaces, for example "digit 2 58 113". The
    // expected strings in the tests depend on this exact form.
    void Add(const char* s, std::initializer_list<int32_t> args)
    {
        std::string line = s;
        for (const int32_t a : args)
            line += " " + std::to_string(a);
        calls.push_back(line);
    }
};

using Lines = std::vector<std::string>;

} // namespace

// The rectangles are left, top, right, bottom. The second is 81 wide and 61 high, so the halves
// are 40 and 41 by 30 and 31, with the odd pixel going right and down. A full tile is 60 by 50, so
// the right tiles start at source x 60 - 41 = 19 and the bottom ones at source y 50 - 31 = 19.
TEST(GraphicsSupport, TheFourTilesMeetTheRectanglesCorners)
{
    struct Case {
        SThumbRect r;
        Lines tiles;
    } cases[] = {
        {{0, 0, 120, 100},
         {"tile 0 0 0 60 50 0 0", "tile 1 60 0 60 50 0 0", "tile 2 0 50 60 50 0 0",
          "tile 3 60 50 60 50 0 0"}},
        // Narrower and lower than the tiles: the right and bottom tiles are cut from their far ends.
        {{10, 20, 91, 81},
         {"tile 0 10 20 40 30 0 0", "tile 1 50 20 41 30 19 0", "tile 2 10 50 40 31 0 19",
          "tile 3 50 50 41 31 19 19"}},
    };
    for (const Case& c : cases) {
        RecordingSurface s;
        CGraphicsSupport::DrawEmptyPicture(s, c.r);
        EXPECT_EQ(s.calls, c.tiles);
    }
}

// The margins are 8 on the left, 11 at the top, 13 on the right and 20 at the bottom. The units
// digit of 12 stands at the right edge of the plot, two pixels below it, and the tens digit four
// pixels further left: a glyph three wide and a gap of one.
TEST(GraphicsSupport, DrawsTheCalculatedCountRightToLeftAndTheCurveWithItsDot)
{
    // Plot area of (0, 0, 71, 131): left 8, top 11, right 58, bottom 111; width 50, height 100.
    SExplainedVariance ev;
    ev.values = {0, 50, 80, 90, 100, 95};
    ev.nCalculated = 12;
    ev.nSuggested = 3;
    RecordingSurface s;
    CGraphicsSupport::DrawExplainedVariancePlot(ev, s, {0, 0, 71, 131});
    EXPECT_EQ(s.Of("digit"), (Lines{"digit 2 58 113", "digit 1 54 113"}));
    // Six points over 50 pixels: steps of 10; y = 111 - value.
    EXPECT_EQ(s.Of("move"), (Lines{"move 8 111"}));
    EXPECT_EQ(s.Of("line"), (Lines{"line 18 61 16711680", "line 28 31 16711680", "line 38 21 16711680",
                                   "line 48 11 16711680", "line 58 16 16711680"}));
    // The dot marks row 3, whose value is 90: x = 8 + 3 * 10 = 38 and y = 111 - 90 = 21, with two
    // pixels on each side. 65280 is 0x00FF00.
    EXPECT_EQ(s.Of("ellipse"), (Lines{"ellipse 36 19 40 23 65280"}));
    // Single pixels are drawn where a segment ends at a gap, and this curve has none.
    EXPECT_TRUE(s.Of("pixel").empty());
}

// Row 2 is missing, so the first segment ends at row 1 (18, 61) with a pixel there, and a new
// MoveTo starts the second one at row 3 (38, 21). Joining rows 1 and 3 by a line would show a
// value that does not exist.
TEST(GraphicsSupport, AMissingValueEndsTheSegmentWithADotAndTheCurveResumes)
{
    SExplainedVariance ev;
    ev.values = {0, 50, fMissing, 90, 100, 95};
    ev.nCalculated = 5;
    ev.nSuggested = 2; // missing: no dot
    RecordingSurface s;
    CGraphicsSupport::DrawExplainedVariancePlot(ev, s, {0, 0, 71, 131});
    EXPECT_EQ(s.Of("pixel"), (Lines{"pixel 18 61 0"}));
    EXPECT_EQ(s.Of("move"), (Lines{"move 8 111", "move 38 21"}));
    // One line leads to row 1, and two lead to rows 4 and 5.
    EXPECT_EQ(s.Of("line").size(), 3u);
    EXPECT_TRUE(s.Of("ellipse").empty());
}

// The count is independent of the curve: even with an empty value list the digit 3 is drawn. The
// single value 42 is above zero but gives no curve, since one row spans no width.
TEST(GraphicsSupport, NothingButDigitsWhenNoValueIsAboveZeroOrOnlyOneRowExists)
{
    const std::vector<std::vector<float>> cases = {
        {fMissing, fMissing, fMissing},
        {0, -5, 0},
        {42},
        {},
    };
    for (const auto& values : cases) {
        SExplainedVariance ev;
        ev.values = values;
        ev.nCalculated = 3;
        RecordingSurface s;
        CGraphicsSupport::DrawExplainedVariancePlot(ev, s, {0, 0, 120, 100});
        // The plot's right edge is 120 - 13 = 107 and its bottom 100 - 20 = 80, with the digit two
        // below. The whole list is compared, so the plot function must not draw the background
        // tiles itself.
        EXPECT_EQ(s.calls, (Lines{"digit 3 107 82"}));
    }
}

TEST(GraphicsSupport, MoreComponentsThanPixelsSampleTheRows)
{
    // Width 10 (left 8 .. right 18), 40 rows: step 4 rows per column.
    SExplainedVariance ev;
    for (int i = 0; i < 40; ++i)
        ev.values.push_back(float(i));
    // Row 20 is a multiple of the step of 4, so it falls on a sampled column and the dot can be
    // placed.
    ev.nSuggested = 20;
    RecordingSurface s;
    CGraphicsSupport::DrawExplainedVariancePlot(ev, s, {0, 0, 31, 131});
    // Columns 0 .. 10 with rows 0, 4, ... 40 (stops before row 40).
    EXPECT_EQ(s.Of("move").size() + s.Of("line").size(), 10u);
    // Column 5 is at row 20.
    ASSERT_EQ(s.Of("ellipse").size(), 1u);
    // Column 5 is at x = 8 + 5 = 13, so the dot's left edge is 11. The space that ends the prefix
    // keeps a coordinate such as 110 from matching.
    EXPECT_EQ(s.Of("ellipse")[0].substr(0, 11), "ellipse 11 ");
}

// Four calls in all means four tiles and no "save": a picture without a curve is not cached,
// although the surface would have accepted it.
TEST(GraphicsSupport, AnEmptyPathOrUnreadableFileShowsTheBackgroundOnly)
{
    CGraphicsSupport g;
    RecordingSurface s;
    g.DrawExplainedVariance(std::string(), s, {0, 0, 120, 100});
    EXPECT_EQ(s.Of("tile").size(), 4u);
    EXPECT_EQ(s.calls.size(), 4u);
    RecordingSurface s2;
    g.DrawExplainedVariance(std::string("/nonexistent/model.41D"), s2, {0, 0, 120, 100});
    EXPECT_EQ(s2.calls.size(), 4u);
    EXPECT_FALSE(g.HasCache());
}

TEST(GraphicsSupport, ANullResultShowsTheBackground)
{
    CGraphicsSupport g;
    RecordingSurface s;
    // The cast picks the overload that takes a result instead of a file name.
    g.DrawExplainedVariance(static_cast<CResData*>(nullptr), s, {0, 0, 120, 100});
    EXPECT_EQ(s.calls.size(), 4u);
}

// Each glyph row is a mask of three bits: 7 is 111, a full row, and 5 is 101, the two sides of the
// 8. A digit above 9 or a row past the fifth gives 0, so nothing would be drawn for it.
TEST(GraphicsSupport, DigitGlyphsAreThreeByFive)
{
    EXPECT_EQ(ThumbDigitRow(8, 0), 7);
    EXPECT_EQ(ThumbDigitRow(8, 1), 5);
    EXPECT_EQ(ThumbDigitRow(1, 4), 7);
    EXPECT_EQ(ThumbDigitRow(10, 0), 0);
    EXPECT_EQ(ThumbDigitRow(3, 5), 0);
}

// The two paths differ only in letter case, so the test needs a file system that keeps such names
// apart. Otherwise the second save would replace the first model and the count read from it would
// not be 2.
TEST(GraphicsSupport, AModelFileIsDrawnOnceAndRepaintedFromTheCacheUntilAnotherFileIsShown)
{
    test::TempDir dir;
    std::unique_ptr<CRawData> table = pred_test::MakeModelTable();
    const std::string two = dir.File("fat.41D"), three = dir.File("FAT.41D");
    ASSERT_TRUE(pred_test::SaveModel(*table, two, {}));
    pred_test::SModelSpec spec;
    spec.nNumPCs = 3;
    ASSERT_TRUE(pred_test::SaveModel(*table, three, spec));
    SExplainedVariance ev;
    ASSERT_TRUE(ReadExplainedVariance(two, ev));
    EXPECT_EQ(ev.nCalculated, 2);
    EXPECT_EQ(ev.values.size(), 3u); // components 0 to 2

    const SThumbRect r{0, 0, 120, 100};
    CGraphicsSupport g;
    RecordingSurface first;
    g.DrawExplainedVariance(two, first, r);
    EXPECT_EQ(first.Of("tile").size(), 4u);
    EXPECT_EQ(first.Of("digit"), (Lines{"digit 2 107 82"}));
    EXPECT_FALSE(first.Of("line").empty());
    // The save has to come last, after the tiles, digits and curve, or the cached picture would be
    // incomplete.
    EXPECT_EQ(first.calls.back(), "save");
    EXPECT_TRUE(g.HasCache());
    EXPECT_EQ(g.GetCachedFileName(), two);

    RecordingSurface again;
    g.DrawExplainedVariance(two, again, r);
    // The same file in the same rectangle is a single repaint, with no tiles and no second save.
    EXPECT_EQ(again.calls, (Lines{"cache"}));

    // A name differing in letter case is another file here: drawn anew, with its own count.
    RecordingSurface other;
    g.DrawExplainedVariance(three, other, r);
    EXPECT_EQ(other.Of("digit"), (Lines{"digit 3 107 82"}));
    // There is one cached name, so showing the second file displaces the first.
    EXPECT_EQ(g.GetCachedFileName(), three);

    // A surface that cannot keep the picture leaves no cache: the next paint draws again.
    RecordingSurface noCache;
    noCache.bCacheWorks = false;
    // The cache holds the other file at this point, so this call has to draw. Its failed save must
    // also drop the older picture rather than leave it under the old name.
    g.DrawExplainedVariance(two, noCache, r);
    EXPECT_FALSE(g.HasCache());
    RecordingSurface redraw;
    g.DrawExplainedVariance(two, redraw, r);
    EXPECT_EQ(redraw.Of("tile").size(), 4u);
}
