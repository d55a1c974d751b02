// Reduce, Sort Samples and Shift Variables in the main window, reached through the editor's menu
// bar by their labels: each dialog's controls answer the user's clicks and typing, and OK changes
// the table. A PNG of each step goes to build/test-screens/.

#include "EditDlgFixture.h"

#include "editdlgs/ReorgDlgs.h"
#include "editing/EditorTask.h"
#include "editing/StdEditorDoc.h"
#include "grid/GridRenderer.h"
#include "matrix/Matrix.h"
#include "support/ui/UserWalk.h"
#include "ui/editdlgs/TransformDlgsWx.h"
#include "ui/sets/SetDialogsWx.h"

#include <gtest/gtest.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace test {
namespace {

// Each test follows one path from a menu label to a changed table. It opens a saved table and sets
// up a ModalAnswer for the dialog's title before choosing the menu item, because the dialog is
// worked through while that menu call is under way. The answer's lambda clicks, types and ends
// with OK; only then does the test read the document. The bSeen flag shows that the lambda ran at
// all, since its own checks would otherwise be silently skipped.
class ReorgDlgsUiTest : public EditDlgFixture {
protected:
    ReorgDlgsUiTest()
    {
        InstallEditDialogsWx();
        InstallSetDialogsWx();
    }
    ~ReorgDlgsUiTest() override
    {
        ClearEditDlgRunners();
        // The tests leave their table changed. A derived destructor runs before its base's, so the
        // frame is still there to reach the document and drop its modified flag.
        if (CStdEditorDoc* d = frame->GetActiveEditorDoc())
            d->ClearModified();
    }
    /// Opens a saved table of 12 variables V1.. and 6 samples S1..; sample i holds 7 - i first.
    CStdEditorDoc* OpenTable(const std::string& name)
    {
        // V1 falls from 6 to 1 down the samples while each other column rises (V2 holds 2, 4 ..
        // 12). An ascending sort therefore turns the rows round only when V1 is the key.
        return OpenSavedTable(
            name, 12, 6, [](int32_t j, int32_t i) { return float(j == 1 ? 7 - i : i * j); }, true);
    }
    static void Shot(const std::string& s) { EXPECT_FALSE(SaveScreenshot("editdlgs-" + s).empty()); }
};

TEST_F(ReorgDlgsUiTest, ReduceAlongSamplesFixesTheVariablesAndOkAveragesVariables)
{
    CStdEditorDoc* doc = OpenTable("reduce.00D");
    ASSERT_NE(doc, nullptr);
    bool bSeen = false;
    ModalAnswer answer("Reduce", [&](wxDialog& d) {
        bSeen = true;
        PumpEvents(5);
        EXPECT_EQ(Text(d, IDC_RED_FACTOR), "2");
        EXPECT_FALSE(Enabled(d, IDC_EDLG_SAMSET_COMBO));
        EXPECT_TRUE(Enabled(d, IDC_EDLG_VARSET_COMBO));
        Shot("reduce-1-open");
        // Nine is a factor that 12 variables allow but 6 samples do not, so the switch to Samples
        // has to cut it.
        TypeInto(*Dlg(d).Window(IDC_RED_FACTOR), "9");
        ClickLabel(d, "Samples");
        PumpEvents(5);
        // Six samples bound the factor.
        EXPECT_EQ(Text(d, IDC_RED_FACTOR), "6");
        EXPECT_FALSE(Enabled(d, IDC_EDLG_VARSET_COMBO));
        EXPECT_TRUE(Enabled(d, IDC_EDLG_SAMSET_COMBO));
        Shot("reduce-2-samples");
        ClickLabel(d, "Variables");
        PumpEvents(5);
        // The switch left 6 in the field, so the factor is typed again. With 6 the result would be
        // 2 variables instead of 4.
        TypeInto(*Dlg(d).Window(IDC_RED_FACTOR), "3");
        PumpEvents(5);
        Shot("reduce-3-factor-3");
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Modify", "Transform", "Reduce (Average)..."}));
    PumpEvents();
    EXPECT_TRUE(bSeen);
    // Twelve variables averaged three at a time leave 12 / 3 = 4.
    EXPECT_EQ(doc->GetRawData()->GetNumVar(), 4);
    EXPECT_EQ(doc->GetTaskManager()->GetUndoName(), "Reduce Variables");
    Shot("reduce-4-done");
    ExpectNoMessage();
}

TEST_F(ReorgDlgsUiTest, SortStartsOnTheCursorColumnAndNamesDisableTheKeys)
{
    CStdEditorDoc* doc = OpenTable("sort.00D");
    ASSERT_NE(doc, nullptr);
    // Must come before the menu call: the dialog takes its starting keys from the cursor, here
    // column 7 in row 1.
    doc->GetCoreRenderer()->SetCursorPos({7, 1});
    bool bSeen = false;
    ModalAnswer answer("Sort Samples", [&](wxDialog& d) {
        bSeen = true;
        PumpEvents(5);
        EXPECT_EQ(Text(d, IDC_SORT_FIRST), "7");
        EXPECT_EQ(Text(d, IDC_SORT_SECOND), "7");
        EXPECT_EQ(Text(d, IDC_SORT_FIRST_NAME), "V7");
        EXPECT_FALSE(Enabled(d, IDC_EDLG_VARSET_COMBO));
        Shot("sort-1-open");
        // The first key's down arrow: variable 6 and its name.
        ClickArrow(*Dlg(d).Window(IDC_SORT_FIRST_SPIN), false);
        EXPECT_EQ(Text(d, IDC_SORT_FIRST), "6");
        EXPECT_EQ(Text(d, IDC_SORT_FIRST_NAME), "V6");
        // This key has to survive the change to Names and back below, as the final order is
        // checked against V1. The second key stays at 7 and never decides, because V1 has no equal
        // values.
        TypeInto(*Dlg(d).Window(IDC_SORT_FIRST), "1");
        ClickLabel(d, "Names");
        PumpEvents(5);
        EXPECT_FALSE(Enabled(d, IDC_SORT_FIRST));
        EXPECT_FALSE(Enabled(d, IDC_SORT_SECOND));
        Shot("sort-2-names");
        ClickLabel(d, "Values");
        PumpEvents(5);
        EXPECT_TRUE(Enabled(d, IDC_SORT_FIRST));
        ClickLabel(d, "Ascending");
        Shot("sort-3-values");
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Modify", "Sort Samples..."}));
    PumpEvents();
    EXPECT_TRUE(bSeen);
    // Ascending on V1 (7 - i): the samples turn round.
    const auto& names = doc->GetRawData()->GetRawDataMatrix()->GetRowNames();
    ASSERT_EQ(names.size(), 6u);
    // S6 holds 7 - 6 = 1, the smallest value of V1, and S1 holds 6, the largest.
    EXPECT_EQ(names[0]->GetName(), "S6");
    EXPECT_EQ(names[5]->GetName(), "S1");
    Shot("sort-4-done");
    ExpectNoMessage();
}

TEST_F(ReorgDlgsUiTest, ShiftUnitsAreHeldTo32000AndOkShiftsDown)
{
    CStdEditorDoc* doc = OpenTable("shift.00D");
    ASSERT_NE(doc, nullptr);
    bool bSeen = false;
    ModalAnswer answer("Shift Variables", [&](wxDialog& d) {
        bSeen = true;
        PumpEvents(5);
        EXPECT_EQ(Text(d, IDC_SHIFT_UNITS), "1");
        Shot("shift-1-open");
        // The spin holds the units to its range.
        TypeInto(*Dlg(d).Window(IDC_SHIFT_UNITS), "40000");
        // The click on the up arrow comes after the typing, and the text is checked only then:
        // 40000 has become the upper limit.
        ClickArrow(*Dlg(d).Window(IDC_SHIFT_UNITS_SPIN), true);
        PumpEvents(5);
        EXPECT_EQ(Text(d, IDC_SHIFT_UNITS), "32000");
        Shot("shift-2-held");
        TypeInto(*Dlg(d).Window(IDC_SHIFT_UNITS), "2");
        ClickLabel(d, "Down");
        PumpEvents(5);
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Modify", "Shift Variables..."}));
    PumpEvents();
    EXPECT_TRUE(bSeen);
    // Shifting down by 2 lengthens the table from 6 to 6 + 2 = 8 samples.
    EXPECT_EQ(doc->GetRawData()->GetNumSam(), 8);
    EXPECT_EQ(doc->GetTaskManager()->GetUndoName(), "Shift Variables");
    Shot("shift-3-done");
    ExpectNoMessage();
}

} // namespace
} // namespace test
