// "Import Veltrane Data": the sorted list and its texts, one matrix, the enabling by size and the
// dimensions, the plane edit's refusals, the combine buttons and name boxes, and OK's question.

#include "impexpdlg/MatrixSelectDlg.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

namespace {

// Drives the matrix selection model the way its window would, feeding it selections, edits and
// check boxes and reading back texts, enabled states and the resulting choice. SelectionChanged
// receives the proposed selection and the entry acted on, and returns the entries that may stay
// selected. The model works on the test's own vector of items, so chosen planes and selected flags
// can be read there directly. A test opens the model before using it and reads the choice after a
// successful Ok.
CMatrixItem Item(const char* name, int32_t rows, int32_t cols, int32_t planes = 1, int32_t first = 1)
{
    CMatrixItem it;
    it.sFile = "/data/WHEAT.00D";
    it.sName = name;
    it.nHeight = rows;
    it.nWidth = cols;
    it.nDepth = planes;
    it.nFirstPlane = first;
    it.nPlaneKind = planes > 1 ? 3 : -1;
    return it;
}

// Collects the names through the model, so they come in the order of the list and not in the order
// the test supplied.
std::vector<std::string> Names(const CMatrixSelectDlg& d)
{
    std::vector<std::string> v;
    for (size_t i = 0; i < d.GetCount(); ++i)
        v.push_back(d.GetItem(i).sName);
    return v;
}

// Setup and choice live in the fixture and so outlast the dialog built in a test body. A test
// changes the setup before it constructs the dialog.
class MatrixSelectTest : public ::testing::Test {
protected:
    test::ScriptedHooks hooks;
    SMatrixDlgSetup setup;
    SMatrixChoice choice;
};

TEST_F(MatrixSelectTest, ListsByNameWithoutRegardToCaseAndNamesTheFile)
{
    // A plain comparison by character code would put "GAMMA" before "beta"; the expected order
    // shows that case is ignored.
    std::vector<CMatrixItem> items = {Item("beta", 3, 2), Item("Alpha", 3, 2), Item("GAMMA", 3, 2)};
    CMatrixSelectDlg d(setup, items, choice);
    d.Open();
    EXPECT_EQ(Names(d), (std::vector<std::string>{"Alpha", "beta", "GAMMA"}));
    EXPECT_EQ(d.GetEntryText(0), "Alpha|3|2");
    // Folder and extension are dropped from "/data/WHEAT.00D".
    EXPECT_EQ(d.GetText(IDC_MSEL_FILENAME), "WHEAT");
    EXPECT_EQ(d.GetCaption(), "Import Veltrane Data");
    EXPECT_FALSE(d.IsEnabled(IDC_MSEL_OK));
    EXPECT_TRUE(d.IsEnabled(IDC_MSEL_COLUMNS));
    EXPECT_TRUE(d.GetCheck(IDC_MSEL_COLUMNS));
    EXPECT_TRUE(d.GetCheck(IDC_MSEL_INSERTNAMES));
    EXPECT_FALSE(d.IsShown(IDC_MSEL_HEAD_PLNS));
}

TEST_F(MatrixSelectTest, OneMatrixDisablesTheCombineAndAddNameBoxes)
{
    std::vector<CMatrixItem> items = {Item("X", 3, 2)};
    CMatrixSelectDlg d(setup, items, choice);
    d.Open();
    // A single matrix leaves nothing to combine and no other matrix to tell its names from.
    for (int id :
         {IDC_MSEL_ROWS, IDC_MSEL_COLUMNS, IDC_MSEL_COMBINE, IDC_MSEL_ADDROWNAMES, IDC_MSEL_ADDCOLNAMES})
        EXPECT_FALSE(d.IsEnabled(id)) << id;
    EXPECT_TRUE(d.IsEnabled(IDC_MSEL_INSERTNAMES));
}

TEST_F(MatrixSelectTest, AChoiceDisablesWhatDoesNotFitAndShowsItsDimensions)
{
    // Side by side needs equal row counts, so A fits only B; one below the other needs equal
    // column counts, so A fits C and D.
    std::vector<CMatrixItem> items = {Item("A", 10, 4), Item("B", 10, 7), Item("C", 8, 4), Item("D", 12, 4)};
    CMatrixSelectDlg d(setup, items, choice);
    d.Open();
    EXPECT_EQ(d.SelectionChanged({0}, 0), std::vector<size_t>{0});
    EXPECT_TRUE(d.IsEnabled(IDC_MSEL_OK));
    const struct {
        size_t i;
        bool bEnabled;
    } columns[] = {{0, true}, {1, true}, {2, false}, {3, false}};
    for (const auto& c : columns)
        EXPECT_EQ(d.IsItemEnabled(c.i), c.bEnabled) << c.i;
    EXPECT_EQ(d.GetText(IDC_MSEL_NUMROWS), "10");
    EXPECT_EQ(d.GetText(IDC_MSEL_NUMCOLS), "4");
    EXPECT_EQ(d.GetText(IDC_MSEL_NUMELEMS), "40");
    // A disabled matrix does not join; a fitting one adds its columns.
    EXPECT_EQ(d.SelectionChanged({0, 2}, 2), std::vector<size_t>{0});
    EXPECT_EQ(d.SelectionChanged({0, 1}, 1), (std::vector<size_t>{0, 1}));
    // The columns add up, 4 + 7 = 11, and with the 10 common rows that makes 110 elements.
    EXPECT_EQ(d.GetText(IDC_MSEL_NUMCOLS), "11");
    EXPECT_EQ(d.GetText(IDC_MSEL_NUMELEMS), "110");

    // Rows: the selection goes, and the widths decide.
    d.SetCombineColumns(false);
    // Changing the direction clears the selection, so the next steps have to choose again.
    EXPECT_FALSE(d.IsItemSelected(0));
    EXPECT_FALSE(d.IsItemSelected(1));
    d.SelectionChanged({0}, 0);
    // B has 7 columns against A's 4 and drops out. The rows of A, C and D add up to 10 + 8 + 12 =
    // 30.
    EXPECT_EQ(d.SelectionChanged({0, 1, 2, 3}, 3), (std::vector<size_t>{0, 2, 3}));
    EXPECT_EQ(d.GetText(IDC_MSEL_NUMROWS), "30");
    ASSERT_TRUE(d.Ok());
    EXPECT_FALSE(choice.bAsColumns);
    EXPECT_FALSE(items[1].bSelected);
    EXPECT_TRUE(items[3].bSelected);
}

TEST_F(MatrixSelectTest, SeveralChosenAtOnceFollowTheFirstOfThem)
{
    std::vector<CMatrixItem> items = {Item("A", 10, 4), Item("B", 8, 4), Item("C", 10, 2)};
    CMatrixSelectDlg d(setup, items, choice);
    d.Open();
    // The reference is entry 0 with its 10 rows, although entry 2 is named as the one acted on; B
    // with 8 rows is left out.
    EXPECT_EQ(d.SelectionChanged({0, 1, 2}, 2), (std::vector<size_t>{0, 2}));
    EXPECT_EQ(d.GetFirstSelected(), 0);
}

TEST_F(MatrixSelectTest, ThePlaneEditRefusesWhatIsNoSetOfTheMatrixPlanes)
{
    setup.b3DMode = true;
    std::vector<CMatrixItem> items = {Item("X", 6, 4, 5, 1)};
    CMatrixSelectDlg d(setup, items, choice);
    d.Open();
    d.SelectionChanged({0}, 0);
    EXPECT_TRUE(d.IsShown(IDC_MSEL_PLANE));
    EXPECT_TRUE(d.IsEnabled(IDC_MSEL_PLANE));
    EXPECT_EQ(d.GetText(IDC_MSEL_PLANE_LABEL), "Sample (1-5) :");
    // Every plane until fewer are named.
    EXPECT_EQ(d.GetText(IDC_MSEL_PLANE), "1-5");
    EXPECT_EQ(d.GetEntryText(0), "X|6|4|1-5|1-5");
    d.SetPlaneText("2-3");
    ASSERT_TRUE(d.ValidatePlanes());
    EXPECT_EQ(items[0].planes, (std::vector<int32_t>{2, 3}));
    // Two planes of 4 columns each are laid side by side, which gives 8.
    EXPECT_EQ(d.GetText(IDC_MSEL_NUMCOLS), "8");
    // Numbers out of range and an empty text share one message and set no caret (-1). A syntax
    // error puts the caret on the offending character, index 2 for the "x" in "2,x".
    const struct {
        const char* text;
        const char* message;
        int caret;
    } refusals[] = {
        {"3-9", "Please enter plane numbers between 1 and 5", -1},
        {"", "Please enter plane numbers between 1 and 5", -1},
        {"2,x", "Syntax error:\n2,x", 2},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.text);
        // The count is taken anew for each case, so each refusal must raise exactly one box.
        const size_t n = hooks.boxes.size();
        d.SetPlaneText(r.text);
        EXPECT_FALSE(d.ValidatePlanes());
        ASSERT_EQ(hooks.boxes.size(), n + 1);
        EXPECT_EQ(hooks.boxes.back().text, r.message);
        EXPECT_EQ(d.GetCaretAfterRefusal(), r.caret);
        EXPECT_EQ(items[0].planes, (std::vector<int32_t>{2, 3})); // the earlier set stays
    }
}

TEST_F(MatrixSelectTest, DifferentPlanesAskBeforeOk)
{
    setup.b3DMode = true;
    std::vector<CMatrixItem> items = {Item("P", 6, 4, 5), Item("Q", 6, 4, 5)};
    CMatrixSelectDlg d(setup, items, choice);
    d.Open();
    d.SelectionChanged({0}, 0);
    d.SetPlaneText("1-2");
    ASSERT_TRUE(d.ValidatePlanes());
    d.SelectionChanged({0, 1}, 1);
    // The edit now acts on Q, the entry just added, while P keeps the planes 1-2 accepted before.
    d.SetPlaneText("1-3");
    ASSERT_TRUE(d.ValidatePlanes());
    // The answer has to be queued before Ok, which raises the question while it runs. IDNO keeps
    // the dialog open with both plane sets intact.
    hooks.AnswerNextBox(plat::IDNO);
    EXPECT_FALSE(d.Ok());
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "You have chosen to import different planes from the selected "
                                   "matrices.\nAre you sure you want to do this?");
    hooks.AnswerNextBox(plat::IDYES);
    ASSERT_TRUE(d.Ok());
    EXPECT_EQ(items[0].planes, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(items[1].planes, (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(MatrixSelectTest, TheNameBoxesFollowTheCombineModeAndInsertNames)
{
    std::vector<CMatrixItem> items = {Item("A", 3, 2), Item("B", 3, 2)};
    CMatrixSelectDlg d(setup, items, choice);
    d.Open();
    // Only the direction in which the matrices are joined offers its name box: column names for
    // columns, row names for rows.
    EXPECT_TRUE(d.IsEnabled(IDC_MSEL_ADDCOLNAMES));
    EXPECT_FALSE(d.IsEnabled(IDC_MSEL_ADDROWNAMES));
    d.SetCheck(IDC_MSEL_ADDCOLNAMES, true);
    d.SetCombineColumns(false);
    EXPECT_FALSE(d.IsEnabled(IDC_MSEL_ADDCOLNAMES));
    // While disabled the box reads as unchecked, but its earlier state is remembered and shown
    // again once it is enabled.
    EXPECT_FALSE(d.GetCheck(IDC_MSEL_ADDCOLNAMES));
    EXPECT_TRUE(d.IsEnabled(IDC_MSEL_ADDROWNAMES));
    d.SetCombineColumns(true);
    EXPECT_TRUE(d.GetCheck(IDC_MSEL_ADDCOLNAMES)); // its state comes back
    d.SetInsertNames(false);
    EXPECT_FALSE(d.IsEnabled(IDC_MSEL_ADDCOLNAMES));
    EXPECT_FALSE(d.GetCheck(IDC_MSEL_ADDCOLNAMES));
    d.SetInsertNames(true);
    EXPECT_TRUE(d.GetCheck(IDC_MSEL_ADDCOLNAMES));
    d.SelectionChanged({0, 1}, 1);
    ASSERT_TRUE(d.Ok());
    EXPECT_TRUE(choice.bAsColumns);
    EXPECT_TRUE(choice.bInsertNames);
    EXPECT_TRUE(choice.bAddMatNameToColNames);
    EXPECT_FALSE(choice.bAddMatNameToRowNames);
}

} // namespace
