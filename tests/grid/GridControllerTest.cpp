/*
 * Checks the grid controller from the outside: each test feeds it clicks, keys, hints or edit
 * results and compares what comes back with expected numbers. The controller draws to a recording
 * surface and makes its requests to a recording host, while a real renderer over a small grid
 * holds cursor, scroll position, selection and widths. An edit takes two steps: a typed character
 * or a double click makes the host note an opened editor, then the test plays the user's part and
 * ends that edit through the controller. Most expected pixels come from 60 pixel columns, 18 pixel
 * rows, a 100 pixel left margin and a 36 pixel header.
 */
#include "grid/GridController.h"

#include "base/Codes.h"
#include "base/MissingValue.h"
#include "sets/Set.h"
#include "support/EnvScope.h"
#include "support/ScriptedHooks.h"
#include "tests/grid/GridFixture.h"
#include "tests/grid/RecordingSurface.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace test {
namespace {

/// A host that records what the controller asks.
class RecordingHost : public IGridHost {
public:
    void Invalidate(const SGridRect* p) override
    {
        // A null rectangle is recorded as one far larger than the client area, so a request
        // without a rectangle still adds one entry to the list and can be counted like the rest.
        invalid.push_back(p ? *p : SGridRect{0, 0, 1 << 20, 1 << 20});
    }
    void SetScrollBars(int32_t hp, int32_t hr, int32_t hpg, int32_t vp, int32_t vr, int32_t vpg) override
    {
        bars = {hp, hr, hpg, vp, vr, vpg};
    }
    // Only a flag is kept and no clock runs: a test that wants ticks calls OnDragTimer itself,
    // once for each tick.
    void StartDragTimer() override { timer = true; }
    void StopDragTimer() override { timer = false; }
    void Beep() override { ++beeps; }
    void OpenCellEditor(const SCellEditStart& s) override
    {
        editor = s;
        editorOpen = true;
    }
    // The start data in editor is left as it was, so a test has to look at editorOpen to learn
    // whether a box is open; the text and items alone may belong to an earlier edit.
    void CloseCellEditor() override { editorOpen = false; }
    bool IsDocLocked() const override { return locked; }
    SEditorDefaults GetDefaults() const override { return defs; }
    // Bits pile up and are not cleared by the host, so a test that expects a bit to be absent must
    // check it before any step of the same test raises it.
    void SetModified(uint32_t b) override { modified |= b; }
    // The interval text is taken at the moment of the call, so later changes of the selection do
    // not alter the entries already recorded.
    void NotifyNewSelection(const CSet& s) override { selections.push_back(s.GetIntervalString()); }
    void NotifyNewValue(int32_t c, int32_t r) override { values.push_back({c, r}); }
    void ClearUndoHistory() override { ++undoClears; }

    std::vector<SGridRect> invalid;
    std::vector<int32_t> bars;
    bool timer = false;
    int beeps = 0;
    SCellEditStart editor;
    bool editorOpen = false;
    bool locked = false;
    SEditorDefaults defs;
    uint32_t modified = 0;
    std::vector<std::string> selections;
    std::vector<SGridPos> values;
    int undoClears = 0;
};

class GridControllerTest : public testing::Test {
protected:
    // The grid has 5 columns and 30 rows, and the tests count on a starting value of 10 * column +
    // row: 11 in cell (1, 1), 23 in (2, 3) and 40 in (1, 30). The renderer is initialised before
    // the controller gets it, and the client size comes last.
    GridControllerTest() : f(5, 30), r(&f.grid), c(host, surface)
    {
        r.Initialize();
        c.SetGridRenderer(&r);
        c.SetClientSize(400, 36 + 18 * 10); // 5 columns of 60 on 300 pixels, 10 rows
    }
    // The result follows the present scroll position and column widths, so it has to be asked for
    // again after a step that changes either.
    SGridRect CellRect(int32_t col, int32_t row) const
    {
        return r.GridRectToClientRect({col, row, col, row});
    }
    // Sends the characters one by one as key presses to the controller. The recording host has no
    // text box that collects them, so the tests pass the final text to EndValueEdit themselves.
    // Meant for ASCII, since each char is converted directly to a code point.
    void Type(const std::string& text)
    {
        for (char ch : text)
            c.OnChar(char32_t(ch));
    }

    // The order of these members matters: each is built after those declared above it, and the
    // controller, built from host and surface and pointed at r, is destroyed first while all of
    // them still exist.
    ScriptedHooks hooks;
    GridFixture f;
    CGridRenderer r;
    RecordingHost host;
    RecordingSurface surface;
    CGridController c;
};

// ---- geometry --------------------------------------------------------------------------------------

TEST_F(GridControllerTest, HitRegions)
{
    // Cells start at x 100 and y 36. For example, y 36 + 18 * 3 + 1 = 91 lies 55 pixels below the
    // header, past three whole rows, hence row 4. The last flag tells that the point is on a
    // draggable border, which reaches a few pixels to both sides: 157 and 163 both belong to
    // column 1, whereas 165 is already plain column 2.
    struct Case {
        int32_t x, y;
        SGridHit hit;
    } cases[] = {
        {130, 5, {HIT_COLNAMES, 1, 0, false}},
        {99, 5, {HIT_COLNAMES, 0, 0, false}},
        {30, 40, {HIT_ROWNAMES, 0, 1, false}},
        {30, 35, {HIT_ROWNAMES, 0, 1, false}},
        {130, 25, {HIT_COLNUMBERS, 1, 0, false}},
        {157, 25, {HIT_COLNUMBERS, 1, 0, true}}, // column 1 ends at 159
        {163, 25, {HIT_COLNUMBERS, 1, 0, true}},
        {165, 25, {HIT_COLNUMBERS, 2, 0, false}},
        {80, 25, {HIT_CORNER, 0, 0, false}},
        {80, 10, {HIT_NONE, 0, 0, false}},
        {130, 36, {HIT_CELLS, 1, 1, false}},
        {170, 36 + 18 * 3 + 1, {HIT_CELLS, 2, 4, false}},
        {90, 40, {HIT_ROWNUMBERS, 0, 1, false}},
        {77, 40, {HIT_ROWNUMBERS, 0, 1, true}},
        {420, 40, {HIT_CELLS, 0, 0, false}}, // right of the last column
    };
    for (const Case& k : cases)
        EXPECT_EQ(c.HitTest(k.x, k.y), k.hit) << k.x << "," << k.y;
}

// Reports a chosen row count over the same grid data, so widths for two billion rows can be tested
// without storing them.
class RowCountRenderer : public CGridRenderer {
public:
    RowCountRenderer(CGridData* g, int32_t n) : CGridRenderer(g), m_n(n) {}
    int32_t GetNumRows() const override { return m_n; }

private:
    int32_t m_n;
};

TEST_F(GridControllerTest, RowNumberWidthFollowsTheDigitsOfTheRowCount)
{
    // The widths agree with 6 pixels a digit plus 5, kept between 20 and 50: 100000 has 6 digits
    // and gives 41, 99 would give 17 and gets 20, 10000000 would give 53 and gets 50.
    struct Case {
        int32_t rows;
        int32_t width;
    } cases[] = {{9, 20}, {99, 20}, {100000, 41}, {10000000, 50}, {2000000000, 50}};
    for (const Case& k : cases) {
        RowCountRenderer rr(&f.grid, k.rows);
        c.SetGridRenderer(&rr);
        c.UpdateRowNoWidth(false);
        // The width is read from the grid data and not from the renderer, so it is found there
        // although each pass uses another renderer.
        EXPECT_EQ(f.grid.GetSamNoPixWidth(), k.width) << k.rows;
    }
    // The renderers of the loop are gone by now, so the controller gets the fixture's own one back
    // and is not left with a pointer to a destroyed object.
    c.SetGridRenderer(&r);
}

// ---- painting --------------------------------------------------------------------------------------

TEST_F(GridControllerTest, PaintsLabelsNamesAndCells)
{
    f.grid.GetColProps(2)->SetFormatType(3);
    f.Cell(3, 2) = -1.5f;
    // The text has 11 characters, which makes 66 pixels against the 55 available, so number signs
    // are expected in its place.
    f.Cell(3, 1) = 123456.0f; // "123456.0000" does not fit 55 pixels at 6 a character
    f.grid.GetColProps(4)->SetDataType(DT_MIXTURE);
    f.grid.GetColProps(5)->SetDataType(DT_CATEGORY);
    f.grid.GetColProps(5)->SetVarLevelType(2);
    f.grid.GetColProps(5)->AddCatLevel("low");
    f.grid.GetColProps(5)->AddCatLevel("high");
    // A category cell holds the zero-based index of its level, so 1 shows "high" and 0 shows
    // "low". The whole column is rewritten because the starting values from 51 up are no indices
    // of these two levels.
    for (int32_t row = 1; row <= 30; ++row)
        f.Cell(5, row) = row == 1 ? 1.0f : 0.0f;
    // The lock levels of column and row are added: cell (1, 1) reaches 2 + 1 = 3 and is drawn
    // dimmed, while (1, 2) stays at 2 and keeps the normal text colour.
    f.grid.GetColProps(1)->SetLockLevel(2);
    f.grid.GetRowProps(1)->SetLockLevel(1);
    const SGridPalette pal;
    c.Paint(surface, pal);

    // An assertion and not an expectation, because the next line reads through the pointer and
    // must not run if the text was not drawn.
    ASSERT_NE(surface.FindText("1'"), nullptr);
    EXPECT_EQ(surface.FindText("1'")->font, EGridFont::Number);
    EXPECT_NE(surface.FindText("2"), nullptr) << "format 3 shows no apostrophe";
    EXPECT_EQ(surface.FindText("2'"), nullptr);
    EXPECT_NE(surface.FindText("10"), nullptr) << "row label";
    EXPECT_NE(surface.FindText("s3"), nullptr);
    EXPECT_EQ(surface.FindText("s3")->align, EGridAlign::Left);
    EXPECT_NE(surface.FindText("\u20131.5000"), nullptr) << "an en dash for the minus sign";
    EXPECT_EQ(surface.FindText("\u20131.5000")->align, EGridAlign::Right);
    EXPECT_NE(surface.FindText("###########"), nullptr) << "a text wider than its column";
    ASSERT_NE(surface.FindText("high"), nullptr);
    EXPECT_EQ(surface.FindText("high")->align, EGridAlign::Left);
    EXPECT_EQ(surface.FindText("v1")->colour, pal.text);
    EXPECT_EQ(surface.FindText("v4")->colour, pal.green);
    EXPECT_EQ(surface.FindText("v5")->colour, pal.blue);
    EXPECT_EQ(surface.FindText("11.0000")->colour, pal.dimmed) << "locked: 2 + 1";
    EXPECT_EQ(surface.FindText("12.0000")->colour, pal.text) << "2 + 0";
    // Only the visible rows: 10 whole rows.
    EXPECT_EQ(surface.FindText("s11"), nullptr);

    // Lines are counted by colour, so lines drawn in another colour do not enter the sum. With 5
    // columns and 10 visible rows the count is one line for each, 15 in all.
    const auto gridLines = [&] {
        return std::count_if(surface.lines.begin(), surface.lines.end(),
                             [&](const RecordingSurface::Line& l) { return l.colour == pal.gridLine; });
    };
    EXPECT_EQ(gridLines(), 5 + 10);
    host.defs.bGridVisible = false;
    // The first paint has to be dropped here; otherwise its 15 lines would still be counted and
    // its "1'" would be found even if the second paint drew no headers.
    surface.Clear();
    c.Paint(surface, pal);
    EXPECT_EQ(gridLines(), 0);
    EXPECT_NE(surface.FindText("1'"), nullptr) << "headers without grid lines";
}

TEST_F(GridControllerTest, SelectedStripsAndTheCursorAreDrawnAsState)
{
    const SGridPalette pal;
    r.SelectCol(2, SEL_ADD);
    r.SetCursorPos({3, 2});
    c.Paint(surface, pal);
    // The strip of column 2 is drawn again in inverted colours.
    bool bInverted = false;
    // The heading "v2" may be recorded more than once, in normal and in inverted colours, so all
    // the texts are searched for the inverted one instead of taking a single match.
    for (const auto& t : surface.texts)
        if (t.text == "v2" && t.colour == pal.text.Inverse())
            bInverted = true;
    EXPECT_TRUE(bInverted);
    ASSERT_EQ(surface.frames.size(), 1u);
    EXPECT_EQ(surface.frames[0].rect, r.GetCursorRect());
    EXPECT_EQ(surface.frames[0].colour, pal.Cursor());
    // On a selected cell the cursor takes the window colour.
    r.SetCursorPos({2, 2});
    surface.Clear();
    c.Paint(surface, pal);
    ASSERT_EQ(surface.frames.size(), 1u);
    EXPECT_EQ(surface.frames[0].colour, pal.CursorErase());
}

// ---- keys ------------------------------------------------------------------------------------------

TEST_F(GridControllerTest, KeysMoveTheCursor)
{
    // Here clears tells whether the selection of row 25 must be gone after the key. A key that
    // cannot move the cursor, such as Left in column 1 or Down on row 30, leaves it alone, whereas
    // Esc clears it without moving. Enter on the last row goes on at the top of the next column:
    // (2, 30) to (3, 1). For Enter the flag is not checked.
    struct Case {
        SGridPos from;
        EGridKey key;
        bool shift;
        SGridPos to;
        bool clears;
    } cases[] = {
        {{1, 1}, EGridKey::Left, false, {1, 1}, false},  {{3, 3}, EGridKey::Right, false, {4, 3}, true},
        {{3, 3}, EGridKey::Tab, false, {4, 3}, true},    {{3, 3}, EGridKey::Tab, true, {2, 3}, true},
        {{3, 3}, EGridKey::Up, false, {3, 2}, true},     {{3, 30}, EGridKey::Down, false, {3, 30}, false},
        {{3, 3}, EGridKey::Enter, false, {3, 4}, false}, {{2, 30}, EGridKey::Enter, false, {3, 1}, false},
        {{3, 3}, EGridKey::Home, false, {1, 1}, true},   {{3, 3}, EGridKey::End, false, {5, 30}, true},
        {{3, 3}, EGridKey::Esc, false, {3, 3}, true},
    };
    for (const Case& k : cases) {
        // Scroll position, cursor and selection are set anew for each case, so no case depends on
        // where the one before it ended.
        r.SetScrollPos({1, 1});
        r.SetCursorPos(k.from);
        r.ClearSelection();
        if (k.key != EGridKey::Enter) // Enter moves within a selection
            r.SelectRow(25, SEL_REPLACE);
        // The key counts as handled even when the cursor is already at the edge and stays where it
        // is.
        EXPECT_TRUE(c.OnKeyDown(k.key, k.shift, false));
        EXPECT_EQ(r.GetCursorPos(), k.to) << int(k.key);
        if (k.key != EGridKey::Enter) {
            EXPECT_EQ(r.SelectionExists(), !k.clears) << int(k.key);
        }
    }
    EXPECT_FALSE(c.OnKeyDown(EGridKey::Other, false, false));
}

TEST_F(GridControllerTest, MovingPastTheLastVisibleRowScrollsOneLine)
{
    // Row 10 is the last whole row on the screen, so Down makes row 2 the top one. End shows rows
    // 21 to 30. PageUp then moves by 9 rows, one fewer than fit: the top goes from 21 to 12 and
    // the cursor from 30 to 21.
    r.SetCursorPos({1, 10});
    c.OnKeyDown(EGridKey::Down, false, false);
    EXPECT_EQ(r.GetScrollPos(), (SGridPos{1, 2}));
    c.OnKeyDown(EGridKey::End, false, false);
    EXPECT_EQ(r.GetScrollPos().y, 30 - 10 + 1);
    EXPECT_EQ(host.bars[3], r.GetScrollPos().y);
    c.OnKeyDown(EGridKey::PageUp, false, false);
    EXPECT_EQ(r.GetScrollPos().y, 21 - 9);
    EXPECT_EQ(r.GetCursorPos().y, 30 - 9) << "the cursor keeps its place on the screen";
}

// ---- mouse -----------------------------------------------------------------------------------------

TEST_F(GridControllerTest, HeaderClicksSelectColumns)
{
    struct Step {
        int32_t col;
        bool shift, ctrl;
        const char* sel;
    };
    const int32_t y = 25;
    // Ten pixels inside the column keeps the click clear of the border zone; nearer to the left
    // edge it would hit the border of the column before and start a resize.
    auto x = [&](int32_t col) { return CellRect(col, 1).left + 10; };
    // Click 2, Shift+click 4, Ctrl+click 3 (removes), Ctrl+click 5 (adds), Shift+Ctrl+click 1
    // with the cursor on the selected column 5 (removes 1 to 5).
    const Step steps[] = {{2, false, false, "2"},
                          {4, true, false, "2-4"},
                          {3, false, true, "2,4"},
                          {5, false, true, "2,4-5"},
                          {1, true, true, ""}};
    for (const Step& s : steps) {
        c.OnLButtonDown(x(s.col), y, s.shift, s.ctrl);
        c.OnLButtonUp(x(s.col), y);
        EXPECT_EQ(r.GetScreenSelectionSet()->GetIntervalString(), s.sel) << s.col;
    }
    // Five clicks, five notifications: pressing and releasing the button together report the
    // selection once, also when the click leaves it empty.
    EXPECT_EQ(host.selections.size(), 5u);
    EXPECT_TRUE(host.modified & 0x40);
    // A plain click moves the cursor to the top of the column.
    c.OnLButtonDown(x(3), y, false, false);
    c.OnLButtonUp(x(3), y);
    EXPECT_EQ(r.GetCursorPos(), (SGridPos{3, 1}));
    // Rows likewise.
    c.OnLButtonDown(90, CellRect(1, 4).top + 3, false, false);
    c.OnLButtonUp(90, CellRect(1, 4).top + 3);
    EXPECT_EQ(r.GetSelectionSet()->GetIntervalString(), "4");
    EXPECT_EQ(r.GetNumSelectedCols(), 0);
    EXPECT_EQ(r.GetCursorPos(), (SGridPos{1, 4}));
}

TEST_F(GridControllerTest, DragSelectionScrollsWithTheTimer)
{
    c.SetClientSize(100 + 150, 36 + 18 * 10); // two and a half columns
    c.OnLButtonDown(CellRect(1, 1).left + 10, 25, false, false);
    c.OnMouseMove(CellRect(2, 1).left + 10, 25, true);
    EXPECT_EQ(r.GetSelectionSet()->GetIntervalString(), "1-2");
    // Column 3 runs from x 220 to 279 but the client area ends at 250, so 230 is on its visible
    // half. It joins the selection without any scrolling.
    c.OnMouseMove(230, 25, true); // the partly visible column 3
    EXPECT_EQ(r.GetSelectionSet()->GetIntervalString(), "1-3");
    EXPECT_FALSE(host.timer);
    // Leaving the data area scrolls one column at once and starts the timer. Each tick then
    // scrolls one more, so the two calls below bring the position from 2 to 4.
    c.OnMouseMove(260, 25, true); // right of the data area
    EXPECT_TRUE(host.timer);
    EXPECT_EQ(r.GetScrollPos().x, 2);
    c.OnDragTimer(260, 25);
    c.OnDragTimer(260, 25);
    EXPECT_EQ(r.GetScrollPos().x, 4);
    EXPECT_EQ(r.GetSelectionSet()->GetIntervalString(), "1-5");
    // With the scroll position at 4, x 150 lies over column 4, yet the last notification is still
    // expected to be "1-5": going back does not take column 5 out again.
    c.OnMouseMove(150, 25, true);
    EXPECT_FALSE(host.timer) << "back inside: the timer stops";
    c.OnLButtonUp(150, 25);
    EXPECT_EQ(host.selections.back(), "1-5");
    EXPECT_FALSE(host.timer);
}

TEST_F(GridControllerTest, BorderDragsSetWidthsBetween32And300)
{
    // Each drag starts on the border of column 2 as the last one left it; the line follows only
    // while the width stays between 32 and 300.
    struct Case {
        // A width outside the range is refused and not cut to the limit: 32 + 300 = 332 leaves the
        // column at 32, not at 300. Both limits themselves are accepted, as 80 - 48 = 32 and 232 +
        // 68 = 300 show, and 301 is refused again.
        int32_t dx;
        int32_t width;
    } cases[] = {{20, 80}, {-48, 32}, {-10, 32}, {300, 32}, {200, 232}, {68, 300}, {1, 300}};
    for (const Case& k : cases) {
        // The border is looked up on each pass because the drag before may have moved it; a fixed
        // x would miss it and IsResizing would be false.
        const int32_t b = CellRect(2, 1).right - 1;
        c.OnLButtonDown(b, 25, false, false);
        ASSERT_TRUE(c.IsResizing());
        c.OnMouseMove(b + k.dx, 25, true);
        c.OnLButtonUp(b + k.dx, 25);
        EXPECT_FALSE(c.IsResizing());
        EXPECT_EQ(r.GetColPixWidth(2), k.width) << k.dx;
    }
    EXPECT_TRUE(host.modified & 0x4);
    // On a selected column every selected column takes the width.
    r.SetScrollPos({1, 1});
    // Column 2 is 300 pixels wide after the loop and would push the border of column 3 out of the
    // 400 pixel client area, so it goes back to 60 first. All three selected columns then end at
    // 60 + 10 = 70.
    r.SetColPixWidth(2, 60);
    r.SelectCols(1, 3, SEL_REPLACE);
    const int32_t b = CellRect(3, 1).right - 1;
    c.OnLButtonDown(b, 25, false, false);
    c.OnMouseMove(b + 10, 25, true);
    c.OnLButtonUp(b + 10, 25);
    for (int32_t col = 1; col <= 3; ++col)
        EXPECT_EQ(r.GetColPixWidth(col), 70);
    EXPECT_EQ(r.GetColPixWidth(4), 60);
}

TEST_F(GridControllerTest, DoubleClickOnABorderFitsTheColumn)
{
    const int32_t b = CellRect(1, 1).right - 1;
    c.OnLButtonDblClk(b, 25);
    // "40.0000" (7 characters) and the name: 42 + 15.
    EXPECT_EQ(r.GetColPixWidth(1), 57);
}

TEST_F(GridControllerTest, WidthFitting)
{
    CVarProps v;
    v.Initialize();
    // The column reads this buffer through the pointer handed over, so the vector has to outlive
    // its use by v.
    std::vector<float> data{fMissing, fMissing};
    v.SetColData(data.data());
    EXPECT_EQ(CGridController::CalcColPixWidth(surface, v, 2, 15, nullptr, 30, 300, 0), 30) << "all missing";
    const std::string longName(80, 'x');
    // The name needs 80 * 6 + 15 = 495 pixels, so the upper limit of 300 decides.
    EXPECT_EQ(CGridController::CalcColPixWidth(surface, v, 2, 15, &longName, 30, 300, 0), 300);
    v.SetFormatType(3);
    // The new values are seen without another SetColData because the vector keeps its size of two
    // and needs no larger buffer. A longer list could move the data and would need the pointer to
    // be set again.
    data = {0.05f, 500.0f};
    // The exponent text of 0.05 ("5.0000e-02", 10 characters) decides.
    EXPECT_EQ(CGridController::CalcColPixWidth(surface, v, 2, 15, nullptr, 30, 300, 0), 60 + 15);
    CVarProps cat;
    cat.Initialize();
    cat.SetDataType(DT_CATEGORY);
    cat.SetVarLevelType(2);
    for (const char* s : {"a", "b", "c", "a-very-long-level"})
        cat.AddCatLevel(s);
    // Only indices 0 and 2 occur, so the widest text is one character: 6 + 15 = 21. The unused
    // fourth level with its 17 characters would give 117. The lower limit is 10 here because 30
    // would hide the 21.
    std::vector<float> idx{0, 2, 2};
    cat.SetColData(idx.data());
    EXPECT_EQ(CGridController::CalcColPixWidth(surface, cat, 3, 15, nullptr, 10, 300, 0), 6 + 15)
        << "only the levels in use count";
}

TEST_F(GridControllerTest, AColumnWithoutValuesIsFittedToItsNameWhetherNamesCountOrNot)
{
    // The names are indexed from 0, so entry 1 belongs to column 2.
    f.table->GetRawDataMatrix()->GetColNames()[1]->SetName("Response 1");
    // "Response 1" is 60 pixels, the values of column 2 ("50.0000") 42; the margin is 15.
    const struct {
        // Without any value the name decides even if names are not to be counted: 60 + 15 = 75.
        // With values and no names it is 42 + 15 = 57, and with both the wider one wins.
        bool bValues, bNames;
        int32_t nWidth;
    } cases[] = {{false, false, 75}, {false, true, 75}, {true, false, 57}, {true, true, 75}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.bValues) + " " + std::to_string(k.bNames));
        for (int32_t row = 1; row <= 30; ++row)
            f.Cell(2, row) = k.bValues ? float(20 + row) : fMissing;
        host.defs.bIncludeNameWidths = k.bNames;
        r.SetColPixWidth(2, 60);
        EXPECT_TRUE(c.AdjustColWidth(2, false));
        EXPECT_EQ(r.GetColPixWidth(2), k.nWidth);
        // The width is put back so that the call for a set of columns has to reach the result by
        // itself and cannot pass on what the single-column call left behind.
        r.SetColPixWidth(2, 60);
        c.AdjustColWidths(CSet(1, 3), false);
        EXPECT_EQ(r.GetColPixWidth(2), k.nWidth);
    }
}

// ---- editing ---------------------------------------------------------------------------------------

TEST_F(GridControllerTest, TypingSevenThenEnterStoresIt)
{
    r.SetCursorPos({2, 3});
    Type("7");
    ASSERT_TRUE(host.editorOpen);
    EXPECT_EQ(host.editor.sText, "7");
    EXPECT_TRUE(host.editor.bModified);
    EXPECT_FALSE(host.editor.bLevelList);
    ASSERT_TRUE(c.IsValidValue("7").bValid);
    // The first argument says whether to store, the last whether the text was changed, and the
    // second how the cursor moves on: 1 goes one row down, 0 stays. The host is told to close the
    // editor as part of this call.
    c.EndValueEdit(true, 1, "7", true);
    EXPECT_FALSE(host.editorOpen);
    EXPECT_EQ(f.Cell(2, 3), 7.0f);
    EXPECT_TRUE(host.modified & 0x2);
    ASSERT_EQ(host.values.size(), 1u);
    EXPECT_EQ(host.values[0], (SGridPos{2, 3}));
    EXPECT_EQ(host.undoClears, 1);
    EXPECT_EQ(r.GetCursorPos(), (SGridPos{2, 4}));
}

TEST_F(GridControllerTest, TypedValuesAreChecked)
{
    r.SetCursorPos({1, 1});
    Type("1");
    // For a refused text, from and to mark the characters to select, with to exclusive: in "12 "
    // the trailing blank is 2 to 3. "1e39" is refused at its last digit, since 1e3 fits a float
    // and 1e39 does not. Blanks in front are accepted, as are m in either case and an empty text.
    struct Case {
        const char* text;
        bool ok;
        int32_t from, to;
    } cases[] = {{"12 ", false, 2, 3}, {"1e39", false, 3, 4}, {" 12", true, 0, 0},  {"m", true, 0, 0},
                 {" M ", true, 0, 0},  {"", true, 0, 0},      {"abc", false, 0, 1}, {"0", true, 0, 0}};
    for (const Case& k : cases) {
        const int before = host.beeps;
        const SValueCheck v = c.IsValidValue(k.text);
        EXPECT_EQ(v.bValid, k.ok) << k.text;
        if (!k.ok) {
            EXPECT_EQ(v.nSelFrom, k.from) << k.text;
            EXPECT_EQ(v.nSelTo, k.to) << k.text;
            EXPECT_EQ(host.beeps, before + 1);
        }
    }
    EXPECT_TRUE(host.editorOpen) << "a refused text keeps the box open";
    c.EndValueEdit(true, 1, "m", true);
    EXPECT_TRUE(IsMiss(f.Cell(1, 1)));
    // Ending the edit with 1 moved the cursor to row 2, so it is put back on the cell under test.
    r.SetCursorPos({1, 1});
    Type("5");
    c.EndValueEdit(true, 1, "", true);
    EXPECT_TRUE(IsMiss(f.Cell(1, 1))) << "an empty text stores the missing value";
}

// On a desktop whose numbers take the decimal comma, a value typed with it is refused saying that
// the point is the decimal sign here (it was refused with a beep alone); the box stays open with
// the comma selected. A desktop of the point gets the beep alone, as before.
TEST_F(GridControllerTest, ACommaTypedOnACommaDesktopIsRefusedSayingWhy)
{
    if (!test::LocaleInstalled("de_DE.UTF-8") || !test::LocaleInstalled("en_US.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 and en_US.UTF-8 are needed (scripts/install-deps.sh installs them)";
    r.SetCursorPos({1, 1});
    Type("1");
    {
        // The braces end this scope object before the one for the other locale is made, so the two
        // do not overlap.
        test::CDesktopLocaleScope comma("de_DE.UTF-8");
        const int before = host.beeps;
        const SValueCheck v = c.IsValidValue("12,5");
        EXPECT_FALSE(v.bValid);
        EXPECT_EQ(v.nSelFrom, 2);
        EXPECT_EQ(v.nSelTo, 3);
        EXPECT_EQ(host.beeps, before + 1);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text, "The decimal sign of numbers here is the point, not the comma of your "
                                       "desktop's language settings: type 12.5 for 12,5.");
        EXPECT_TRUE(host.editorOpen);
        // A text that is no number either way is refused as before.
        EXPECT_FALSE(c.IsValidValue("abc").bValid);
        // The count stays at 1, so "abc" brought up no box; the explanation is kept for texts
        // where the comma is the trouble.
        EXPECT_EQ(hooks.boxes.size(), 1u);
    }
    test::CDesktopLocaleScope point("en_US.UTF-8");
    EXPECT_FALSE(c.IsValidValue("12,5").bValid);
    EXPECT_EQ(hooks.boxes.size(), 1u);
    c.EndValueEdit(true, 1, "12.5", true);
    EXPECT_EQ(f.Cell(1, 1), 12.5f);
}

TEST_F(GridControllerTest, EscAndAnUntouchedBoxStoreNothing)
{
    // This first edit is cancelled, so neither the storing bit 0x2 nor the undo count is touched,
    // and the checks for zero further down still mean something.
    r.SetCursorPos({1, 1});
    Type("9");
    c.EndValueEdit(false, 0, "9", true);
    EXPECT_EQ(f.Cell(1, 1), 11.0f);
    EXPECT_EQ(r.GetCursorPos(), (SGridPos{1, 1}));
    // A double click opens the box with the value and no modify flag; Enter stores nothing.
    const SGridRect cell = CellRect(1, 1);
    c.OnLButtonDblClk(cell.left + 5, cell.top + 5);
    ASSERT_TRUE(host.editorOpen);
    // The box opens with six decimals although the cell shows four, so its text must not be
    // compared with the painted one.
    EXPECT_EQ(host.editor.sText, "11.000000");
    EXPECT_FALSE(host.editor.bModified);
    // Storing is asked for but the text is marked as unchanged: no value is written and the undo
    // history stays, yet the cursor moves down as after any Enter.
    c.EndValueEdit(true, 1, "11.000000", false);
    EXPECT_EQ(host.modified & 0x2, 0u);
    EXPECT_EQ(host.undoClears, 0);
    EXPECT_EQ(r.GetCursorPos(), (SGridPos{1, 2}));
}

TEST_F(GridControllerTest, OnlyNumbersAndMStartAnEditAndLocksStopIt)
{
    r.SetCursorPos({1, 1});
    Type("x");
    EXPECT_FALSE(host.editorOpen);
    ASSERT_FALSE(hooks.statusTexts.empty()) << "a letter in a number's cell says why nothing opens";
    EXPECT_EQ(hooks.statusTexts.back(), "This cell takes a number, or m for missing");
    // The next key takes the text back.
    c.OnKeyDown(EGridKey::Right, false, false);
    EXPECT_EQ(hooks.statusTexts.back(), "For Help, press F1");
    c.OnKeyDown(EGridKey::Left, false, false);
    Type(",");
    ASSERT_TRUE(host.editorOpen);
    // A typed comma arrives in the box as a point, the decimal sign that the value check accepts.
    EXPECT_EQ(host.editor.sText, ".");
    c.EndValueEdit(false, 0, ".", true);
    host.locked = true;
    Type("1");
    EXPECT_FALSE(host.editorOpen);
    host.locked = false;
    // A column level of 3 locks the cell with no help from its row, matching the sum of 3 that is
    // drawn dimmed in the painting test.
    f.grid.GetColProps(1)->SetLockLevel(3);
    Type("1");
    EXPECT_FALSE(host.editorOpen) << "a locked cell";
    // The messages pile up in the list, so the count before and after shows that nothing was said;
    // the last entry alone could not.
    const size_t nTexts = hooks.statusTexts.size();
    Type("x");
    EXPECT_EQ(hooks.statusTexts.size(), nTexts) << "a locked cell takes no key, without a word";
}

TEST_F(GridControllerTest, TypingALevelsNameReachesThatLevel)
{
    CVarProps* v = f.grid.GetColProps(3);
    v->SetDataType(DT_CATEGORY);
    v->SetVarLevelType(2);
    for (const char* s : {"North", "South", "East", "Nowhere"})
        v->AddCatLevel(s);
    for (int32_t row = 1; row <= 30; ++row)
        f.Cell(3, row) = 2;
    // The order of the cases matters, because each one stores its choice in the same cell. "E"
    // leaves index 2 there, and the keys that match no level, "1" and "x", then fall back to that
    // value. "m" has to come last: it stores the missing value, item 4 after the four levels. Case
    // is ignored, and "N" takes North, the first match, before Nowhere.
    struct Case {
        const char* typed;
        int32_t selected; ///< the item chosen as the list opens
        const char* search;
    } cases[] = {{"N", 0, "N"}, {"s", 1, "s"}, {"E", 2, "E"}, {"1", 2, ""}, {"x", 2, ""}, {"m", 4, "m"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        r.SetCursorPos({3, 4});
        const size_t nTexts = hooks.statusTexts.size();
        Type(k.typed);
        ASSERT_TRUE(host.editorOpen) << "every printable key opens the level list";
        EXPECT_TRUE(host.editor.bLevelList);
        EXPECT_EQ(host.editor.nSelected, k.selected);
        EXPECT_EQ(host.editor.sSearch, k.search);
        if (*k.search == 0) {
            ASSERT_GT(hooks.statusTexts.size(), nTexts);
            EXPECT_EQ(hooks.statusTexts.back(),
                      std::string("No level of this variable begins with \"") + k.typed + "\"");
        }
        // The 0 keeps the cursor in row 4 while the chosen item is stored.
        c.EndLevelEdit(true, 0, host.editor.nSelected);
    }
    EXPECT_TRUE(IsMiss(f.Cell(3, 4))) << "m reaches the missing item when no level begins with it";
    // Enter on the level the search reached stores it.
    r.SetCursorPos({3, 5});
    Type("S");
    c.EndLevelEdit(true, 1, host.editor.nSelected);
    EXPECT_EQ(f.Cell(3, 5), 1.0f);
    EXPECT_EQ(r.GetCursorPos(), (SGridPos{3, 6}));
    // A blank opens nothing.
    Type(" ");
    EXPECT_FALSE(host.editorOpen);
}

TEST_F(GridControllerTest, AMixtureValueOutsideItsLevelsIsRefused)
{
    CVarProps* v = f.grid.GetColProps(2);
    v->SetDataType(DT_MIXTURE);
    v->SetFormatType(1);
    v->SetFormatPrecision(0);
    v->GetLevels().clear();
    v->SetDataType(DT_CONTINUOUS);
    // Levels are kept as fractions, while format 1 shows and reads them times 100. So 50 is 0.5
    // and lies between 0.1 and 0.6, whereas 70 is 0.7 and is refused. The message gives the limits
    // as 10 and 60, without decimals because the precision is 0.
    v->AddContLevel(0.1f);
    v->AddContLevel(0.6f);
    v->SetDataType(DT_MIXTURE);
    r.SetCursorPos({2, 1});
    Type("5");
    EXPECT_TRUE(c.IsValidValue("50").bValid);
    const SValueCheck bad = c.IsValidValue("70");
    EXPECT_FALSE(bad.bValid);
    // A value out of range is wrong as a whole, so the selection reaches to the end of the two
    // characters.
    EXPECT_EQ(bad.nSelTo, 2);
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_EQ(hooks.boxes.back().text, "Values for this variable should be between 10 and 60");
    c.EndValueEdit(true, 1, "50", true);
    EXPECT_FLOAT_EQ(f.Cell(2, 1), 0.5f);
}

TEST_F(GridControllerTest, LevelListsStoreTheChosenLevel)
{
    CVarProps* v = f.grid.GetColProps(3);
    v->SetDataType(DT_CATEGORY);
    v->SetVarLevelType(2);
    v->AddCatLevel("low");
    v->AddCatLevel("high");
    for (int32_t row = 1; row <= 30; ++row)
        f.Cell(3, row) = 0;
    f.Cell(3, 1) = 1;
    f.Cell(3, 2) = fMissing;
    r.SetCursorPos({3, 1});
    // No level begins with "1", so the list opens on the level the cell holds now, index 1.
    Type("1");
    ASSERT_TRUE(host.editor.bLevelList);
    EXPECT_EQ(host.editor.items, (std::vector<std::string>{"low", "high", "m"}));
    EXPECT_EQ(host.editor.nSelected, 1);
    c.EndLevelEdit(true, 5, 1);
    EXPECT_EQ(host.modified & 0x2, 0u) << "the same level stores nothing";
    EXPECT_EQ(r.GetCursorPos(), (SGridPos{3, 2}));
    // The cursor is not set here: the edit before has moved it to row 2, the cell with the missing
    // value, and this step depends on that.
    Type("1");
    EXPECT_EQ(host.editor.nSelected, 2) << "a missing value selects the m item";
    c.EndLevelEdit(true, 1, 0);
    EXPECT_EQ(f.Cell(3, 2), 0.0f);
    EXPECT_TRUE(host.modified & 0x2);
}

TEST_F(GridControllerTest, EndKeysMoveLikeEnterInsideTheSelection)
{
    r.SelectCols(2, 4, SEL_REPLACE);
    // Row 30 is the last one, so advancing inside the selected columns 2 to 4 goes on at the top
    // of column 3. It runs down the column first, unlike a plain Tab key, which goes to the right.
    r.SetCursorPos({2, 30});
    Type("1");
    c.EndValueEdit(true, 3, "1", true);
    EXPECT_EQ(r.GetCursorPos(), (SGridPos{3, 1})) << "Tab advances within the selection";
    r.ClearSelection();
    r.SetCursorPos({2, 1});
    Type("1");
    c.EndValueEdit(true, 4, "1", true);
    EXPECT_EQ(r.GetCursorPos(), (SGridPos{2, 1})) << "Up on row 1 stays";
}

// ---- hints and panes -------------------------------------------------------------------------------

TEST_F(GridControllerTest, HintsRepaintOnlyTheirBand)
{
    host.defs.bAutoAdjustColumns = false;
    // What the rectangle carries depends on the hint: 103 reads a row range from top and bottom,
    // here 2 to 3, and 114 below reads a column from left.
    SGridRect rows{0, 2, 0, 3};
    // Setting up the fixture may already have asked for repaints, so the list is emptied before
    // each hint whose requests are examined.
    host.invalid.clear();
    c.OnHint(103, &rows, nullptr);
    ASSERT_EQ(host.invalid.size(), 1u);
    EXPECT_EQ(host.invalid[0], r.RowNameRangeToClientRect(2, 3));

    SGridRect col{3, 0, 0, 0};
    host.invalid.clear();
    c.OnHint(114, &col, nullptr);
    ASSERT_FALSE(host.invalid.empty());
    // Everything from column 3 to the right edge is repainted, not just that column: its left edge
    // is 100 + 2 * 60 = 220.
    EXPECT_EQ(host.invalid.back(), (SGridRect{r.DataLeft() + 120, 0, 400, 36 + 180}));

    CSet del(2, 2);
    // The set type makes this row 2 and not column 2. The repaint starts at the top of that row,
    // 36 + 18 = 54, and runs to the bottom at 216, since the rows below move up.
    del.SetSetType(SET_ANYSAMS);
    host.invalid.clear();
    c.OnHint(108, &del, nullptr);
    EXPECT_EQ(host.invalid.back(), (SGridRect{0, 54, 400, 216}));
}

TEST_F(GridControllerTest, Hint121SelectsASetAndHint120Rebuilds)
{
    CSet s(2, 3);
    s.SetSetType(SET_ANYVARS);
    c.OnHint(121, &s, nullptr);
    EXPECT_EQ(r.GetSelectionSet()->GetIntervalString(), "2-3");
    EXPECT_EQ(r.GetCursorPos(), (SGridPos{2, 1})) << "the cursor moves into the selection";
    EXPECT_TRUE(host.modified & 0x40);
    CSet empty;
    empty.SetSetType(SET_ANYVARS);
    c.OnHint(121, &empty, nullptr);
    EXPECT_FALSE(r.SelectionExists());

    r.SelectCols(4, 4, SEL_REPLACE);
    // The selection is saved and the cursor disabled before the hint, so the two checks after it
    // show that the rebuild keeps both.
    r.SaveSelection();
    r.DisableCursor();
    c.OnHint(120, nullptr, f.table.get());
    EXPECT_EQ(r.GetSelectionSet()->GetIntervalString(), "4");
    EXPECT_FALSE(r.IsCursorEnabled()) << "a disabled cursor stays disabled";
}

TEST_F(GridControllerTest, ANewDefaultFormatReachesEveryColumn)
{
    // The hint takes an untyped pointer and reads two integers, first the format type and then the
    // precision, so the array must keep this order and element type.
    const int32_t fmt[2] = {3, 2};
    c.OnHint(2226, fmt, nullptr);
    for (int32_t col = 1; col <= 5; ++col) {
        EXPECT_EQ(f.grid.GetColProps(col)->GetFormatType(), 3);
        EXPECT_EQ(f.grid.GetColProps(col)->GetFormatPrecision(), 2);
    }
    EXPECT_EQ(c.CellText(1, 1), "11.00");
    EXPECT_EQ(c.ColLabel(1), "1") << "format 3: no apostrophe";
    EXPECT_TRUE(host.modified & 0x10);
}

TEST_F(GridControllerTest, PaneTexts)
{
    r.SetCursorPos({2, 3});
    EXPECT_EQ(c.ValuePaneText(), "Value: 23.0000");
    f.Cell(2, 3) = fMissing;
    EXPECT_EQ(c.ValuePaneText(), "Value:    Missing");
    // Rows come first, then columns.
    EXPECT_EQ(c.SizePaneText(f.table.get()), "Size: 30 x 5");
    EXPECT_EQ(CGridController::LockPaneText(true), "Lock: On");
    EXPECT_EQ(CGridController::LockPaneText(false), "Lock: Off");
    EXPECT_EQ(CGridController::ReadOnlyPaneText(true), "R");
    EXPECT_EQ(CGridController::ReadOnlyPaneText(false), "R/W");
}

TEST_F(GridControllerTest, SampleSequenceKeepsTheCursorOnItsDataRow)
{
    r.SetCursorPos({2, 5});
    c.SetSampleSequence(SEQ_EXPERIMENT, f.table.get()); // no design: the standard order
    EXPECT_EQ(r.GetSamSequence(), SEQ_EXPERIMENT);
    EXPECT_EQ(r.RemapRowNo(5), 5);
    // The map turns the order round: screen row i + 1 shows data row 30 - i, so screen row 26 (i =
    // 25) shows data row 5.
    ASSERT_TRUE(r.SetRowMap([] {
        std::vector<int32_t> v(30);
        for (int32_t i = 0; i < 30; ++i)
            v[size_t(i)] = 30 - i;
        return v;
    }()));
    r.SetCursorPos({2, 26}); // data row 5
    c.SetSampleSequence(SEQ_STANDARD, f.table.get());
    // The standard order puts data row 5 on screen row 5 again, so the cursor goes from 26 to 5
    // and stays on the same data.
    EXPECT_EQ(r.GetCursorPos(), (SGridPos{2, 5}));
}

} // namespace
} // namespace test
