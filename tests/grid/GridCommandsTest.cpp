// Name editing, the two-part names of three-way tables, the popup menus and the grid's commands.

#include "grid/GridController.h"

#include "sets/Set.h"
#include "support/ScriptedHooks.h"
#include "tests/grid/GridFixture.h"
#include "tests/grid/RecordingSurface.h"

#include <gtest/gtest.h>

namespace test {
namespace {

// Stands in for the window around the grid: it records what the controller asks for and answers
// from fields the test sets beforehand. With the defaults both dialogs count as cancelled, the
// document is unlocked and pasting is possible.
class CommandHost : public IGridHost {
public:
    void OpenNameEditor(const SGridRect& r, const std::string& s) override
    {
        nameRect = r;
        nameText = s;
        ++nameOpened;
        nameOpen = true;
    }
    void CloseNameEditor() override { nameOpen = false; }
    void NotifyNewColName(int32_t c, const std::string& s) override
    {
        renamed.push_back("c" + std::to_string(c) + "=" + s);
    }
    void NotifyNewRowName(int32_t r, const std::string& s) override
    {
        renamed.push_back("r" + std::to_string(r) + "=" + s);
    }
    int32_t GetNumSecVars() const override { return nSecVars; }
    int32_t GetNumSecSams() const override { return nSecSams; }
    // The offered parts are recorded before the answer is looked at, so a cancelled dialog can be
    // checked too. An unset twoPartAnswer means cancel and leaves p and s untouched.
    bool AskTwoPartName(std::string& p, std::string& s) override
    {
        asked.push_back(p + "|" + s);
        if (!twoPartAnswer)
            return false;
        p = twoPartAnswer->first;
        s = twoPartAnswer->second;
        return true;
    }
    bool IsDocLocked() const override { return locked; }
    SEditorDefaults GetDefaults() const override { return defs; }
    // Bits accumulate over all calls, so a test sees that a bit was reported but not how often.
    // Tests interested in one bit mask it out.
    void SetModified(uint32_t b) override { modified |= b; }
    void NotifyNewSelection(const CSet& s) override { selections.push_back(s.GetIntervalString()); }
    void ClearUndoHistory() override { ++undoClears; }
    bool IsStdDoc() const override { return stdDoc; }
    bool Is3DDataSet() const override { return threeWay; }
    bool CanPasteFromClipboard() override { return canPaste; }
    void RouteDocCommand(int32_t n) override { routed.push_back(n); }
    void SendViewCommand(int32_t n) override { viewCommands.push_back(n); }
    // The request is copied before the answer overwrites its column and row, so goToAsked shows
    // what the controller offered, also when the dialog is cancelled.
    bool AskGoTo(SGoToRequest& q) override
    {
        goToAsked = q;
        if (!goToAnswer)
            return false;
        q.nCol = goToAnswer->x;
        q.nRow = goToAnswer->y;
        return true;
    }

    SGridRect nameRect;
    std::string nameText;
    int nameOpened = 0;
    bool nameOpen = false;
    std::vector<std::string> renamed;
    int32_t nSecVars = 0;
    int32_t nSecSams = 0;
    std::optional<std::pair<std::string, std::string>> twoPartAnswer;
    std::vector<std::string> asked;
    bool locked = false;
    SEditorDefaults defs{true, false, false, 0};
    uint32_t modified = 0;
    std::vector<std::string> selections;
    int undoClears = 0;
    bool stdDoc = true;
    bool threeWay = false;
    bool canPaste = true;
    std::vector<int32_t> routed;
    std::vector<int32_t> viewCommands;
    std::optional<SGoToRequest> goToAsked;
    std::optional<SGridPos> goToAnswer;
};

/// Five columns of 60 pixels (data from x 100), rows of 18 from y 36.
class GridCommandsTest : public testing::Test {
protected:
    // The controller gets the host and the surface at construction, so both are declared before
    // it. The client area of 400 by 216 pixels holds all five default columns (100 + 5 x 60) and
    // ten rows of 18 below the 36 pixels of header, more than the six rows there are.
    explicit GridCommandsTest(int32_t nCols = 5, int32_t nRows = 6, bool bDlgMode = false)
        : f(nCols, nRows), r(&f.grid), c(host, surface, bDlgMode)
    {
        r.Initialize();
        c.SetGridRenderer(&r);
        c.SetClientSize(400, 36 + 18 * 10);
    }
    std::string ColName(int32_t n) const { return f.grid.GetColName(n)->GetName(); }
    std::string RowName(int32_t n) const { return f.grid.GetRowName(n)->GetName(); }
    /// Texts of a menu, "-" for a separator and a leading "~" for a greyed item.
    static std::vector<std::string> Texts(const GridMenu& m)
    {
        std::vector<std::string> out;
        for (const SGridMenuItem& i : m)
            out.push_back(i.nId == 0 ? "-" : (i.bEnabled ? "" : "~") + i.sText);
        return out;
    }
    // Clicks the middle of the column in the name line of the header. Column 2 gives x = 100 + 60
    // + 30 = 190, well away from the borders between columns.
    void OpenColName(int32_t nCol) { c.OnLButtonDblClk(100 + 60 * (nCol - 1) + 30, 5); }

    ScriptedHooks hooks;
    GridFixture f;
    CGridRenderer r;
    CommandHost host;
    RecordingSurface surface;
    CGridController c;
};

// ---- the name box's keys ---------------------------------------------------------------------------

TEST(NameEditKeyTest, KeysEndTheEditAsTheBoxDoes)
{
    // The wanted result reads: does the key end the edit, is the text stored, and which code goes
    // on to EndNameEdit. Code 0 stops there, 2 and 3 go to the previous and next column, 4 and 5
    // stand for up and down. Left and Right without Ctrl stay in the box, where they move the
    // caret.
    struct Case {
        ENameKey key;
        bool bShift, bCtrl;
        SNameKeyResult want;
    } cases[] = {
        {ENameKey::Esc, false, false, {true, 0, 0}},   {ENameKey::Tab, true, false, {true, 1, 2}},
        {ENameKey::Tab, false, false, {true, 1, 3}},   {ENameKey::Enter, false, false, {true, 1, 3}},
        {ENameKey::Left, false, false, {false, 0, 0}}, {ENameKey::Right, false, false, {false, 0, 0}},
        {ENameKey::Left, false, true, {true, 1, 2}},   {ENameKey::Right, false, true, {true, 1, 3}},
        {ENameKey::Up, false, false, {true, 1, 4}},    {ENameKey::Down, false, false, {true, 1, 5}},
        {ENameKey::Other, true, true, {false, 0, 0}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(NameEditKey(k.key, k.bShift, k.bCtrl), k.want) << int(k.key) << k.bShift << k.bCtrl;
    // A click elsewhere stores the text as Enter does, but with code 0, so no neighbouring name is
    // opened.
    EXPECT_EQ(NameEditClickOutside(), (SNameKeyResult{true, 1, 0}));
}

// ---- name editing ----------------------------------------------------------------------------------

TEST_F(GridCommandsTest, DoubleClickOnAVariableNameRenamesIt)
{
    // The typed text loses its surrounding blanks before it is stored and reported. One rename
    // means one notification, modified bit 1 and one clearing of the undo history.
    OpenColName(2);
    ASSERT_TRUE(host.nameOpen);
    EXPECT_EQ(host.nameText, "v2");
    EXPECT_TRUE(c.IsNameEditing());
    EXPECT_TRUE(c.EndNameEdit(true, 0, "  Protein ", true));
    EXPECT_EQ(ColName(2), "Protein");
    EXPECT_EQ(host.renamed, (std::vector<std::string>{"c2=Protein"}));
    EXPECT_EQ(host.modified, 0x1u);
    EXPECT_EQ(host.undoClears, 1);
    EXPECT_FALSE(host.nameOpen);
    EXPECT_FALSE(c.IsEditing());
}

TEST_F(GridCommandsTest, NameEditEndingsStoreOnlyARealChange)
{
    // Each case starts from the name "v3". The last one shows the length limit: of 45 typed
    // characters 39 are kept.
    struct Case {
        std::string sTyped;
        bool bCommit, bModified;
        std::string sWant;
    } cases[] = {
        {" v3 ", true, true, "v3"},   // the same text with blanks around it
        {"V3", true, true, "V3"},     // another case is a change
        {"other", true, false, "v3"}, // the box was not modified
        {"other", false, true, "v3"}, // Esc
        {std::string(45, 'a'), true, true, std::string(39, 'a')},
    };
    for (const Case& k : cases) {
        // An earlier case may have renamed the column, so the name is put back first. The host is
        // reset by assignment, which clears its counters but keeps the same object, the one the
        // controller was given.
        f.grid.GetColName(3)->SetName("v3");
        host = CommandHost();
        OpenColName(3);
        const std::string& typed = k.sTyped;
        EXPECT_TRUE(c.EndNameEdit(k.bCommit, 0, typed, k.bModified));
        EXPECT_EQ(ColName(3), k.sWant) << typed;
        // Modified bit and undo history must follow the stored result, not the typing: " v3 " was
        // typed and committed, yet it equals the old name after trimming and so counts as no
        // change.
        const bool bChanged = k.sWant != "v3";
        EXPECT_EQ(host.modified, bChanged ? 0x1u : 0u) << typed;
        EXPECT_EQ(host.undoClears, bChanged ? 1 : 0) << typed;
    }
}

TEST_F(GridCommandsTest, TabAndShiftTabContinueOnTheNeighbouringName)
{
    // There is no column 6, so the editor opens again on column 5, now with the new name; that is
    // why nameOpened reaches 2. Shift+Tab then moves to column 4.
    OpenColName(5);
    EXPECT_TRUE(c.EndNameEdit(true, 3, "last", true)); // Tab at the last variable
    EXPECT_TRUE(host.nameOpen);
    EXPECT_EQ(host.nameOpened, 2);
    EXPECT_EQ(c.GetEditInfo()->nCol, 5);
    EXPECT_EQ(host.nameText, "last");
    EXPECT_TRUE(c.EndNameEdit(true, 2, "last", false)); // Shift+Tab
    EXPECT_EQ(c.GetEditInfo()->nCol, 4);
    EXPECT_EQ(host.nameText, "v4");
    EXPECT_TRUE(c.EndNameEdit(true, 1, "v4", false)); // Enter codes 0 and 1 end it
    EXPECT_FALSE(c.IsEditing());
}

TEST_F(GridCommandsTest, RowNamesAreEditedOnlyInSampleNameMode)
{
    // The y value is 36 + 18 + 5 = 59, inside row 2, and x 30 lies in the name part of the row
    // header; the row number is further right, near x 90.
    c.OnLButtonDblClk(30, 36 + 18 + 5);
    ASSERT_TRUE(host.nameOpen);
    EXPECT_EQ(host.nameText, "s2");
    EXPECT_TRUE(c.EndNameEdit(true, 5, "B", true)); // Down goes on to the next row
    EXPECT_EQ(RowName(2), "B");
    EXPECT_EQ(c.GetEditInfo()->nRow, 3);
    // The edit of row 3 is still open after Down and is cancelled here, so the next double click
    // starts from a grid that is not editing.
    c.EndNameEdit(false, 0, "", false);
    r.SetSamNameMode(1);
    host.nameOpen = false;
    c.OnLButtonDblClk(30, 36 + 5);
    EXPECT_FALSE(host.nameOpen);
}

TEST_F(GridCommandsTest, NamesStayWhenTheGridForbidsThemOrTheDocumentIsLocked)
{
    // Bit 1 of the modify bits governs renaming. It is restored before the document is locked, so
    // each of the two obstacles is shown to be enough by itself.
    f.grid.SetModifyBits(MODIFY_ALL & ~0x1u);
    OpenColName(1);
    EXPECT_FALSE(host.nameOpen);
    f.grid.SetModifyBits(MODIFY_ALL);
    host.locked = true;
    OpenColName(1);
    EXPECT_FALSE(host.nameOpen);
}

// ---- two-part names --------------------------------------------------------------------------------

class ThreeWayNameTest : public GridCommandsTest {
protected:
    // With three secondary samples the six rows form two primary groups: rows 1 to 3 and rows 4 to
    // 6. Row n belongs to primary (n - 1) / 3 + 1 and secondary (n - 1) % 3 + 1, so row 5 is
    // primary 2, secondary 2.
    ThreeWayNameTest()
    {
        host.nSecSams = 3;
        const char* names[] = {"1-A", "1-B", "1-C", "2-A", "2-B", "2-C"};
        for (int32_t i = 1; i <= 6; ++i)
            f.grid.GetRowName(i)->SetName(names[i - 1]);
    }
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> v;
        for (int32_t i = 1; i <= 6; ++i)
            v.push_back(RowName(i));
        return v;
    }
    void OpenRow(int32_t n) { c.OnLButtonDblClk(30, 36 + 18 * (n - 1) + 5); }
};

// Renaming row 5 to "3 - C" gives the primary part to rows 4 to 6 and the secondary part to rows 2
// and 5. That makes five notifications for four changed rows, since row 5 lies in both groups.
// Blanks around the dash are dropped.
TEST_F(ThreeWayNameTest, BothPartsGoToTheirGroups)
{
    OpenRow(5);
    EXPECT_TRUE(c.EndNameEdit(true, 0, "3 - C", true));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1-A", "1-C", "1-C", "3-A", "3-C", "3-C"}));
    EXPECT_EQ(host.renamed.size(), 5u);
    EXPECT_EQ(host.modified, 0x1u);
    EXPECT_EQ(host.undoClears, 1);
}

TEST_F(ThreeWayNameTest, EmptyPartsAndNamesWithoutADash)
{
    // A name without a dash counts as a secondary part with no primary. The typed "-" has two
    // empty parts, each written as "*": rows 4 to 6 get the primary "*", rows 2 and 5 the
    // secondary "*", so "plain" turns into "*-plain".
    f.grid.GetRowName(4)->SetName("plain");
    OpenRow(5);
    EXPECT_TRUE(c.EndNameEdit(true, 0, "-", true));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1-A", "1-*", "1-C", "*-plain", "*-*", "*-C"}));
}

// When the typed text has no dash the host is asked, with the parts of the current name on offer,
// not the typed "A". Cancelling changes no name, yet the modified bit is set and the undo history
// cleared all the same.
TEST_F(ThreeWayNameTest, ANameWithoutADashAsksForTheParts)
{
    OpenRow(2);
    EXPECT_TRUE(c.EndNameEdit(true, 0, "A", true)); // the dialog is cancelled
    EXPECT_EQ(host.asked, (std::vector<std::string>{"1|B"}));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1-A", "1-B", "1-C", "2-A", "2-B", "2-C"}));
    EXPECT_TRUE(host.renamed.empty());
    EXPECT_EQ(host.modified, 0x1u);
    EXPECT_EQ(host.undoClears, 1);

    // The answer is trimmed and completed like typed parts: " 7 " becomes "7" for rows 1 to 3, and
    // the empty secondary part becomes "*" in rows 2 and 5.
    host.twoPartAnswer = {{" 7 ", ""}};
    OpenRow(2);
    EXPECT_TRUE(c.EndNameEdit(true, 0, "A", true));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"7-A", "7-*", "7-C", "2-A", "2-*", "2-C"}));
}

// Only the first dash splits, so "a-b-c" is offered as "a" and "b-c". The blanks beside the dash
// stay in the offered parts, and a name without a dash is offered as the secondary part.
TEST_F(ThreeWayNameTest, TheAskedPartsAreTheCurrentNameSplitAtItsFirstDash)
{
    struct Case {
        const char* sCurrent;
        std::string sAsked; ///< primary|secondary as offered
    };
    const Case cases[] = {{"Run1 - 450nm", "Run1 | 450nm"}, {"plain", "|plain"}, {"a-b-c", "a|b-c"}};
    for (const Case& k : cases) {
        // The host appends to this list, so it is emptied to compare one request at a time.
        host.asked.clear();
        f.grid.GetRowName(2)->SetName(k.sCurrent);
        OpenRow(2);
        EXPECT_TRUE(c.EndNameEdit(true, 0, "A", true)); // cancelled
        EXPECT_EQ(host.asked, (std::vector<std::string>{k.sAsked})) << k.sCurrent;
    }
}

// ---- popup menus -----------------------------------------------------------------------------------

TEST_F(GridCommandsTest, PopupMenusByPlace)
{
    using V = std::vector<std::string>;
    // The header has two lines: y 5 hits the names, y 25 the numbers below them. The point (159,
    // 25) is next to the border between columns 1 and 2 at x 160, and y 162 would be row 8 of a
    // grid with six rows.
    struct Case {
        const char* sWhat;
        int32_t x, y;
        V want;
    } cases[] = {
        {"column border", 159, 25, {}},
        {"column name",
         130,
         5,
         {"Insert Variable", "Delete", "-", "Insert Category Variable...", "Append Category Variable...",
          "Convert to Category Variable...", "~Split Category Variable", "Adjust Width", "Layout...", "-",
          "Properties..."}},
        {"row number", 90, 40, {"Insert Sample", "Delete", "-", "Properties..."}},
        {"corner", 80, 25, {"Select All"}},
        {"below the rows", 130, 36 + 18 * 7, {}},
        {"cell outside the row selected above",
         170,
         36 + 18 * 2 + 5,
         {"~Cut", "~Copy", "Paste", "-", "Go To...", "-", "Select Samples...", "Select Variables...",
          "Select All", "-", "Properties..."}},
    };
    // The cases share one controller and run in order, so a selection made by one click is still
    // there for the next. The last case relies on row 1 having been selected by the row-number
    // case.
    for (const Case& k : cases)
        EXPECT_EQ(Texts(c.OnRButtonDown(k.x, k.y)), k.want) << k.sWhat;
    // a design variable is not converted to a category variable, as in the Edit menu
    f.grid.GetColProps(1)->SetVarType(VAR_DESIGNED);
    const auto designed = Texts(c.OnRButtonDown(130, 5));
    EXPECT_EQ(std::count(designed.begin(), designed.end(), "~Convert to Category Variable..."), 1);
}

// The first point lies in column 2, the second in the number area of row 3 (36 + 36 + 5 = 77).
// Selecting the row drops the selected column.
TEST_F(GridCommandsTest, ARightClickOnAHeaderSelectsTheVector)
{
    c.OnRButtonDown(190, 5);
    EXPECT_EQ(r.GetNumSelectedCols(), 1);
    EXPECT_TRUE(r.IsColSelected(2));
    c.OnRButtonDown(90, 36 + 18 * 2 + 5);
    EXPECT_EQ(r.GetNumSelectedCols(), 0);
    EXPECT_TRUE(r.IsRowSelected(3));
}

// The first click lands in column 1, row 4, inside the selected columns, so the selection stays
// and the menu offers Fill and Delete. The second, at x 280, is column 4 (100 + 3 x 60 = 280 is
// its first pixel), row 5: it clears the selection and moves the cursor there.
TEST_F(GridCommandsTest, ACellOutsideTheSelectionTakesTheCursor)
{
    r.SelectCols(1, 2, SEL_REPLACE);
    const GridMenu inSel = c.OnRButtonDown(130, 36 + 18 * 3 + 5);
    EXPECT_EQ(r.GetNumSelectedCols(), 2);
    EXPECT_EQ(Texts(inSel), (std::vector<std::string>{"Cut", "Copy", "Paste", "-", "Fill...", "-", "Delete",
                                                      "-", "Properties..."}));
    c.OnRButtonDown(280, 36 + 18 * 4 + 5);
    EXPECT_EQ(r.GetCursorPos(), (SGridPos{4, 5}));
    EXPECT_EQ(r.GetNumSelectedCols(), 0);
}

// Clearing bit 0x20 greys Cut and Delete together, while Copy, Paste and Fill remain. In a
// three-way table the menu for an unselected cell leaves out Select Variables.
TEST_F(GridCommandsTest, PopupRulesFollowTheDocument)
{
    r.SelectCols(1, 1, SEL_REPLACE);
    f.grid.SetModifyBits(MODIFY_ALL & ~0x20u);
    EXPECT_EQ(Texts(c.OnRButtonDown(130, 40)),
              (std::vector<std::string>{"~Cut", "Copy", "Paste", "-", "Fill...", "-", "~Delete", "-",
                                        "Properties..."}));
    f.grid.SetModifyBits(MODIFY_ALL);
    host.threeWay = true;
    host.canPaste = false;
    const auto m = Texts(c.OnRButtonDown(250, 40));
    EXPECT_EQ(std::count(m.begin(), m.end(), "Select Variables..."), 0);
    EXPECT_EQ(m[2], "~Paste");
    // The click on column 3 above already cleared the selection. On a locked document the header
    // click gives no menu and must not select column 1 either, so the count stays 0.
    host.locked = true;
    EXPECT_TRUE(c.OnRButtonDown(130, 5).empty());
    EXPECT_EQ(r.GetNumSelectedCols(), 0); // nothing was replayed
}

// The item flips once every column is selected. The cursor starts at column 3, row 4 to show that
// unselecting sends it back to the first cell. After that the kind of selection decides what
// Select All takes: rows lead to all rows, no selection to all columns.
TEST_F(GridCommandsTest, CorneredSelectAllToggles)
{
    r.SelectCols(1, 5, SEL_REPLACE);
    r.SetCursorPos({3, 4});
    const GridMenu m = c.OnRButtonDown(80, 25);
    ASSERT_EQ(Texts(m), (std::vector<std::string>{"UnSelect All"}));
    EXPECT_TRUE(c.OnCommand(m[0].nId));
    EXPECT_FALSE(r.SelectionExists());
    EXPECT_EQ(r.GetCursorPos(), (SGridPos{1, 1}));
    r.SelectRows(2, 2, SEL_REPLACE);
    c.OnCommand(gridcmd::SelectAll); // rows selected: all rows
    EXPECT_EQ(r.GetNumSelectedRows(), 6);
    r.ClearSelection();
    c.OnCommand(gridcmd::SelectAll); // nothing selected: all columns
    EXPECT_EQ(r.GetNumSelectedCols(), 5);
}

TEST_F(GridCommandsTest, CommandsGoToTheirHandlers)
{
    for (int32_t id : {gridcmd::Cut, gridcmd::Copy, gridcmd::Paste, gridcmd::Fill, gridcmd::Properties,
                       gridcmd::FileProperties, gridcmd::Layout, gridcmd::Delete})
        EXPECT_TRUE(c.OnCommand(id));
    // The expected ids are written as plain numbers in the order of the list above, so a changed
    // command number or a swapped route shows up here.
    EXPECT_EQ(host.routed, (std::vector<int32_t>{56290, 56291, 56292, 39005, 39021, 39017, 39020, 39004}));
    // This command goes through SendViewCommand instead of RouteDocCommand. An id the grid does
    // not know returns false.
    c.OnCommand(gridcmd::SelectSamples);
    EXPECT_EQ(host.viewCommands, (std::vector<int32_t>{39011}));
    EXPECT_FALSE(c.OnCommand(12345));
}

TEST_F(GridCommandsTest, EveryItemAPopupOffersIsHandled)
{
    // The column and row headers, a cell outside and inside the selection, the corner.
    const std::pair<int32_t, int32_t> at[] = {{130, 5}, {90, 40}, {250, 40}, {130, 40}, {80, 25}};
    for (const auto& [x, y] : at) {
        // Commands run in the previous round can change the selection, so column 1 is selected
        // afresh. That makes (130, 40) a cell inside the selection and (250, 40), in column 3, one
        // outside it.
        r.SelectCols(1, 1, SEL_REPLACE);
        const GridMenu m = c.OnRButtonDown(x, y);
        EXPECT_FALSE(m.empty()) << x << "," << y;
        for (const SGridMenuItem& item : m) {
            // Id 0 marks a separator. Greyed items are sent as well, since the test asks whether
            // an id is known, not whether it is enabled at the moment.
            if (item.nId != 0) {
                EXPECT_TRUE(c.OnCommand(item.nId)) << item.sText;
            }
        }
    }
    // the category-variable commands go to the document like the Edit menu's
    for (int32_t id : {gridcmd::InsertCatVar, gridcmd::AppendCatVar, gridcmd::ConvertToCatVar})
        EXPECT_NE(std::find(host.routed.begin(), host.routed.end(), id), host.routed.end()) << id;
}

TEST_F(GridCommandsTest, GoToMovesTheCursorAndClearsTheSelection)
{
    // A cancelled dialog must leave the two selected rows alone. With an answer the cursor moves
    // and the selection goes. Bit 64 is tested by mask because other bits may have been reported
    // too.
    r.SelectRows(1, 2, SEL_REPLACE);
    c.OnCommand(gridcmd::GoTo); // cancelled
    EXPECT_EQ(r.GetNumSelectedRows(), 2);
    ASSERT_TRUE(host.goToAsked);
    EXPECT_EQ(host.goToAsked->nNumCols, 5);
    EXPECT_EQ(host.goToAsked->nNumRows, 6);
    EXPECT_FALSE(host.goToAsked->bThreeWay);
    host.goToAnswer = SGridPos{3, 6};
    c.OnCommand(gridcmd::GoTo);
    EXPECT_EQ(r.GetCursorPos(), (SGridPos{3, 6}));
    EXPECT_FALSE(r.SelectionExists());
    EXPECT_EQ(host.modified & 64u, 64u);
}

class ThreeWayGoToTest : public GridCommandsTest {
protected:
    // Six columns by six rows divide evenly both ways needed below: into 2 groups of 3 and into 3
    // groups of 2.
    ThreeWayGoToTest() : GridCommandsTest(6, 6) { host.threeWay = true; }
};

TEST_F(ThreeWayGoToTest, TheCursorIsOfferedAsItsPrimaryAndSecondaryVector)
{
    // With 3 secondary variables column 5 is primary (5 - 1) / 3 + 1 = 2, secondary (5 - 1) % 3 +
    // 1 = 2. With 2 secondary samples row 5 is primary 3, secondary 1. Layout 1 splits columns and
    // 5 splits rows; outside the table's own editor the request stays two-way and its fields are
    // 0.
    struct Case {
        const char* what;
        int32_t nSecVars, nSecSams;
        bool bStdDoc;
        SGridPos cursor;
        bool bThreeWay;
        int32_t nLayout, nPri, nSec, nNumPri, nNumSec;
    } cases[] = {
        {"OV2: columns of 2 primary x 3 secondary variables", 3, 0, true, {5, 2}, true, 1, 2, 2, 2, 3},
        {"O2V: rows of 3 primary x 2 secondary samples", 0, 2, true, {4, 5}, true, 5, 3, 1, 3, 2},
        {"O2V, first row", 0, 2, true, {1, 1}, true, 5, 1, 1, 3, 2},
        {"not the table's own editor", 3, 0, false, {5, 2}, false, 0, 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        host.nSecVars = k.nSecVars;
        host.nSecSams = k.nSecSams;
        host.stdDoc = k.bStdDoc;
        // Dropping the last request makes the check below fail if this round asks nothing, instead
        // of passing on an old one.
        host.goToAsked.reset();
        r.SetCursorPos(k.cursor);
        c.OnCommand(gridcmd::GoTo);
        ASSERT_TRUE(host.goToAsked) << k.what;
        const SGoToRequest& q = *host.goToAsked;
        EXPECT_EQ(q.bThreeWay, k.bThreeWay) << k.what;
        EXPECT_EQ(q.nLayout, k.nLayout) << k.what;
        EXPECT_EQ(q.nPri, k.nPri) << k.what;
        EXPECT_EQ(q.nSec, k.nSec) << k.what;
        EXPECT_EQ(q.nNumPri, k.nNumPri) << k.what;
        EXPECT_EQ(q.nNumSec, k.nNumSec) << k.what;
        // The way back must agree with the split: primary 2 and secondary 2 of 3 give (2 - 1) x 3
        // + 2 = 5. Without secondary vectors there is nothing to convert.
        if (q.nNumSec > 0) { // the pair names the cursor's vector again
            EXPECT_EQ(GoToVectorOf(q, q.nPri, q.nSec), q.nLayout == 1 ? k.cursor.x : k.cursor.y) << k.what;
        }
    }
}

class DialogModeTest : public GridCommandsTest {
protected:
    // The third argument switches the controller to dialog mode; columns and rows are as in the
    // base fixture.
    DialogModeTest() : GridCommandsTest(5, 6, true) {}
};

TEST_F(DialogModeTest, MenusAreReducedToSelectingAndCopying)
{
    // The header click brings up no menu but still selects column 1, unlike on a locked document.
    // The next click depends on that: it falls inside the selection, so Copy is enabled, while the
    // click in column 3 finds it greyed.
    EXPECT_TRUE(c.OnRButtonDown(130, 5).empty());
    EXPECT_TRUE(r.IsColSelected(1));
    EXPECT_EQ(Texts(c.OnRButtonDown(130, 40)),
              (std::vector<std::string>{"Copy", "-", "Go To...", "-", "Select All"}));
    EXPECT_EQ(Texts(c.OnRButtonDown(250, 40)),
              (std::vector<std::string>{"~Copy", "-", "Go To...", "-", "Select All"}));
}

// ---- view commands ---------------------------------------------------------------------------------

TEST_F(GridCommandsTest, ViewCommandRules)
{
    const SViewTableInfo plain, design{true, false, false};
    // All six rows are selected, so Select All offers the reverse, but Adjust Width stays disabled
    // because it needs selected columns. One column of five brings back the normal text.
    r.SelectRows(1, 6, SEL_REPLACE);
    EXPECT_FALSE(ViewCommandUi(gridcmd::AdjustWidth, r, plain).bEnabled);
    EXPECT_EQ(ViewCommandUi(gridcmd::SelectAll, r, plain).sText, "UnSelect All\tCtrl+A");
    r.SelectCols(2, 2, SEL_REPLACE);
    EXPECT_TRUE(ViewCommandUi(gridcmd::AdjustWidth, r, plain).bEnabled);
    EXPECT_EQ(ViewCommandUi(gridcmd::SelectAll, r, plain).sText, "S&elect All\tCtrl+A");
    EXPECT_FALSE(ViewCommandUi(gridcmd::SampleNames, r, plain).bEnabled);
    // Sample names and point names are alternatives for a design table: the second flag follows
    // the current mode, first on SampleNames and, after SetSamNameMode(1), on PointNames. The
    // empty text comes with commands whose caption is not replaced.
    EXPECT_EQ(ViewCommandUi(gridcmd::SampleNames, r, design), (SCommandUi{true, true, ""}));
    c.SetSamNameMode(1);
    EXPECT_EQ(ViewCommandUi(gridcmd::PointNames, r, design), (SCommandUi{true, true, ""}));
    EXPECT_FALSE(ViewCommandUi(gridcmd::XYNumbering, r, plain).bEnabled); // one sub-grid
    EXPECT_FALSE(ViewCommandUi(gridcmd::LevelIndices, r, plain).bEnabled);
    // Level indices need a variable with levels; until column 2 gets a level type the command is
    // disabled. Toggling the display then sets the second flag.
    f.grid.GetColProps(2)->SetVarLevelType(1);
    c.ToggleShowLevelIndices();
    EXPECT_EQ(ViewCommandUi(gridcmd::LevelIndices, r, plain), (SCommandUi{true, true, ""}));
    EXPECT_FALSE(ViewCommandUi(gridcmd::SelectSamples, r, {false, true, true}).bEnabled);
    EXPECT_TRUE(ViewCommandUi(gridcmd::SelectVariables, r, {false, true, true}).bEnabled);
}

TEST_F(GridCommandsTest, SelectFromADialogMovesTheCursorIntoTheSelection)
{
    r.SetCursorPos({1, 1});
    CSet rows(3, 4);
    // The set itself holds just the numbers 3 and 4; the type says that they are samples, and rows
    // are what gets selected.
    rows.SetSetType(SET_ANYSAMS);
    c.SelectFromDialog(rows, SEL_REPLACE, nullptr);
    EXPECT_TRUE(r.IsRowSelected(3));
    EXPECT_TRUE(r.IsRowSelected(4));
    // The cursor was put on row 1, outside the chosen rows, so it has to have moved. The host
    // hears of the change twice, through modified bit 64 and through the new selection as interval
    // text.
    EXPECT_TRUE(r.IsCursorInSelection());
    EXPECT_EQ(host.modified & 64u, 64u);
    EXPECT_EQ(host.selections.back(), "3-4");
}

} // namespace
} // namespace test
