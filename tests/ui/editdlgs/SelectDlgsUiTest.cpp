// Edit > Select Samples and Edit > Select Variables in the main window, reached through the
// editor's menu bar by their labels: the radio buttons switch the controls, a bad interval is
// refused with its character selected, and OK selects the grid's rows or columns. A PNG of each
// step goes to build/test-screens/.

#include "EditDlgFixture.h"

#include "base/MissingValue.h"
#include "editdlgs/SelectDlgs.h"
#include "editing/StdEditorDoc.h"
#include "grid/GridData.h"
#include "grid/GridRenderer.h"
#include "matrix/Matrix.h"
#include "matrix/VarProps.h"
#include "support/ui/UserWalk.h"
#include "ui/editdlgs/TransformDlgsWx.h"
#include "ui/sets/SetDialogsWx.h"

#include <gtest/gtest.h>
#include <wx/textctrl.h>

namespace test {
namespace {

// The tests open a table, answer the selection dialog from a lambda set up before the menu call,
// and then read the selection back from the grid's renderer rather than from the dialog. Selected
// turns that selection into interval text, so one string comparison covers every row or column.
// The tests cover intervals, levels of a category variable, joining and removing, and the unfolded
// columns of a three-way table.
class SelectDlgsUiTest : public EditDlgFixture {
protected:
    SelectDlgsUiTest()
    {
        InstallEditDialogsWx();
        InstallSetDialogsWx();
    }
    ~SelectDlgsUiTest() override
    {
        ClearEditDlgRunners();
        if (CStdEditorDoc* d = frame->GetActiveEditorDoc())
            d->ClearModified();
    }
    /// Opens a saved table of 12 variables V1.. and 6 samples S1...
    CStdEditorDoc* OpenTable(const std::string& name)
    {
        return OpenSavedTable(
            name, 12, 6, [](int32_t j, int32_t i) { return float(i * j); }, true);
    }
    static wxTextCtrl* Edit(wxDialog& d, int32_t nId)
    {
        // The cast gives null for a window of another kind, and the callers use the result at
        // once, so nId must name a text control of the dialog.
        return dynamic_cast<wxTextCtrl*>(Dlg(d).Window(nId));
    }
    /// The grid rows (or columns) selected, as an interval text.
    static std::string Selected(const CGridRenderer& r, bool bRows)
    {
        // Rows and columns count from 1, and the set joins neighbours into runs: rows 2, 4, 5 and
        // 6 come back as "2,4-6". Expected texts have to be written in that form, without blanks.
        CSet s;
        const int32_t n = bRows ? r.GetNumRows() : r.GetNumCols();
        for (int32_t i = 1; i <= n; ++i)
            if (bRows ? r.IsRowSelected(i) : r.IsColSelected(i))
                s.Add(i);
        return s.GetIntervalString();
    }
    static void Shot(const std::string& s) { EXPECT_FALSE(SaveScreenshot("editdlgs-select-" + s).empty()); }
};

TEST_F(SelectDlgsUiTest, SamplesIntervalIsRefusedWithTheBadCharacterThenCutAndSelected)
{
    CStdEditorDoc* doc = OpenTable("selsams.00D");
    ASSERT_NE(doc, nullptr);
    bool bSeen = false;
    ModalAnswer answer("Select Samples", [&](wxDialog& d) {
        bSeen = true;
        PumpEvents(5);
        // The dialog opens with the set choice active, so the interval field stays disabled until
        // its own radio button is clicked.
        EXPECT_TRUE(Enabled(d, IDC_SEL_SET_COMBO));
        EXPECT_FALSE(Enabled(d, IDC_SEL_SAM_INTERVAL));
        // No level-coded variable in this table.
        EXPECT_FALSE(Enabled(d, IDC_SEL_BY_LEVEL));
        Shot("samples-1-open");
        ClickLabel(d, "Samples:");
        PumpEvents(5);
        EXPECT_FALSE(Enabled(d, IDC_SEL_SET_COMBO));
        EXPECT_TRUE(Enabled(d, IDC_SEL_SAM_INTERVAL));
        TypeInto(*Edit(d, IDC_SEL_SAM_INTERVAL), "3-1x");
        ClickLabel(d, "OK");
        PumpEvents(8);
        // A fatal check leaves only this lambda. It stands here because back() on an empty list
        // would be undefined.
        ASSERT_FALSE(hooks.boxes.empty());
        EXPECT_EQ(hooks.boxes.back().text, "You have specified an invalid sample interval.\nPlease retype");
        long nFrom = 0, nTo = 0;
        Edit(d, IDC_SEL_SAM_INTERVAL)->GetSelection(&nFrom, &nTo);
        // In "3-1x" the characters 3, - and 1 take positions 0 to 2. The x lies between positions
        // 3 and 4, so exactly that one character is selected.
        EXPECT_EQ(nFrom, 3);
        EXPECT_EQ(nTo, 4);
        // The refusal leaves the dialog open, which lets the same lambda go on with a second
        // interval.
        EXPECT_TRUE(d.IsShown());
        Shot("samples-2-refused");
        // Drops the refusal that was expected, so the list holds only boxes that come later.
        hooks.boxes.clear();
        TypeInto(*Edit(d, IDC_SEL_SAM_INTERVAL), "2, 4-500");
        // Clicking the radio button that is already chosen makes the dialog rewrite the interval:
        // 500 is cut to the table's 6 samples and the blank goes.
        ClickLabel(d, "Samples:");
        PumpEvents(5);
        EXPECT_EQ(Text(d, IDC_SEL_SAM_INTERVAL), "2,4-6");
        Shot("samples-3-cut");
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Select Samples..."}));
    PumpEvents();
    EXPECT_TRUE(bSeen);
    EXPECT_EQ(Selected(*doc->GetCoreRenderer(), true), "2,4-6");
    Shot("samples-4-selected");
    ExpectNoMessage();
}

TEST_F(SelectDlgsUiTest, ALevelWithNotEqualSelectsTheOtherAndTheMissingSamples)
{
    CStdEditorDoc* doc = OpenTable("sellevel.00D");
    ASSERT_NE(doc, nullptr);
    // Makes column 2 the table's levelled variable. This has to be finished before the dialog
    // opens, since the level choice was disabled for the plain table of the first test.
    CVarProps* v = doc->GetGridData()->GetColProps(2);
    v->SetDataType(DT_CATEGORY);
    v->SetVarLevelType(2);
    v->AddCatLevel("Low");
    v->AddCatLevel("High");
    // Cells hold the index of a level in the order the levels were added: 0 is Low and 1 is High.
    const float cells[] = {0, 1, fMissing, 0, 1, 0};
    for (int i = 0; i < 6; ++i)
        v->GetColData()[i] = cells[i];
    bool bSeen = false;
    ModalAnswer answer("Select Samples", [&](wxDialog& d) {
        bSeen = true;
        PumpEvents(5);
        EXPECT_TRUE(Enabled(d, IDC_SEL_BY_LEVEL));
        // Having a levelled variable enables the radio button only; the fields behind it wait
        // until it is chosen.
        EXPECT_FALSE(Enabled(d, IDC_SEL_LEVEL_VAR));
        ClickLabel(d, "Levelled variable:");
        PumpEvents(5);
        EXPECT_TRUE(Enabled(d, IDC_SEL_LEVEL_VAR));
        EXPECT_TRUE(Enabled(d, IDC_SEL_LEVEL));
        EXPECT_FALSE(Enabled(d, IDC_SEL_SET_COMBO));
        EXPECT_TRUE(ChooseListEntry(*Dlg(d).Window(IDC_SEL_OPERATOR), "<>"));
        EXPECT_TRUE(ChooseListEntry(*Dlg(d).Window(IDC_SEL_LEVEL), "High"));
        PumpEvents(5);
        Shot("level-1-not-high");
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Select Samples..."}));
    PumpEvents();
    EXPECT_TRUE(bSeen);
    // High at samples 2 and 5; the missing cell of sample 3 differs.
    EXPECT_EQ(Selected(*doc->GetCoreRenderer(), true), "1,3-4,6");
    Shot("level-2-selected");
    ExpectNoMessage();
}

TEST_F(SelectDlgsUiTest, VariablesIntervalWithAddJoinsTheSelection)
{
    CStdEditorDoc* doc = OpenTable("selvars.00D");
    ASSERT_NE(doc, nullptr);
    // A counter instead of a flag, because the dialog is opened three times and each opening must
    // be seen.
    int nDialogs = 0;
    // Each call opens a new dialog and ends with OK. The grid keeps its selection between calls,
    // so Add and Remove work on what the call before left, and the order of the three calls
    // matters.
    auto walk = [&](const char* sInterval, const char* sMethod, const char* sShot) {
        ModalAnswer answer("Select Variables", [&](wxDialog& d) {
            ++nDialogs;
            PumpEvents(5);
            EXPECT_FALSE(Enabled(d, IDC_SEL_VAR_INTERVAL));
            // A two-way table offers plain variables; the choice by primary variables is hidden,
            // not just disabled.
            EXPECT_FALSE(Dlg(d).Window(IDC_SEL_BY_PRIVARS)->IsShown());
            ClickLabel(d, "Variables:");
            PumpEvents(5);
            TypeInto(*Edit(d, IDC_SEL_VAR_INTERVAL), sInterval);
            EXPECT_TRUE(ChooseListEntry(*Dlg(d).Window(IDC_SEL_METHOD), sMethod));
            PumpEvents(5);
            Shot(sShot);
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Select Variables..."}));
        PumpEvents();
    };
    // The end of the interval is cut to the table's 12 columns, which gives 10-12.
    walk("10-500", "Select", "variables-1-select");
    EXPECT_EQ(Selected(*doc->GetCoreRenderer(), false), "10-12");
    walk("2", "Add", "variables-2-add");
    EXPECT_EQ(Selected(*doc->GetCoreRenderer(), false), "2,10-12");
    // Taking 11 out of 10-12 splits the run, so the two ends are listed singly.
    walk("11", "Remove", "variables-3-remove");
    EXPECT_EQ(Selected(*doc->GetCoreRenderer(), false), "2,10,12");
    EXPECT_EQ(nDialogs, 3);
    Shot("variables-4-selected");
    ExpectNoMessage();
}

TEST_F(SelectDlgsUiTest, PrimaryVariablesOfAThreeWayTableSelectTheirUnfoldedColumns)
{
    // Three primary variables of four secondary ones each, five samples: twelve columns.
    const std::string path =
        SaveThreeWayTable("selcube.70D", 3, 4, 5, [](int32_t c, int32_t n) { return float(10 * n + c); });
    ASSERT_NE(frame->OpenFile(path), nullptr);
    PumpEvents();
    CStdEditorDoc* doc = frame->GetActiveEditorDoc();
    ASSERT_NE(doc, nullptr);
    bool bSeen = false;
    ModalAnswer answer("Select Variables", [&](wxDialog& d) {
        bSeen = true;
        PumpEvents(5);
        // The three-way table swaps the choices: the plain one is hidden and the primary and
        // secondary ones take its place.
        EXPECT_FALSE(Dlg(d).Window(IDC_SEL_BY_VARS)->IsShown());
        EXPECT_TRUE(Dlg(d).Window(IDC_SEL_BY_PRIVARS)->IsShown());
        EXPECT_TRUE(Dlg(d).Window(IDC_SEL_BY_SECVARS)->IsShown());
        ClickLabel(d, "Secondary Variables:");
        PumpEvents(5);
        ClickLabel(d, "All");
        PumpEvents(5);
        // Primary and secondary variables share one interval field. All fills it with the range of
        // the kind now chosen: 1-4 for the four secondary variables here, 1-3 for the three
        // primary ones below.
        EXPECT_EQ(Text(d, IDC_SEL_VAR_INTERVAL), "1-4");
        ClickLabel(d, "Primary Variables:");
        PumpEvents(5);
        ClickLabel(d, "All");
        PumpEvents(5);
        EXPECT_EQ(Text(d, IDC_SEL_VAR_INTERVAL), "1-3");
        TypeInto(*Edit(d, IDC_SEL_VAR_INTERVAL), "2-3");
        PumpEvents(5);
        Shot("threeway-1-primary");
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Select Variables..."}));
    PumpEvents();
    EXPECT_TRUE(bSeen);
    // Primary variable p covers the columns 4 * (p - 1) + 1 to 4 * p. Variable 2 gives 5-8 and
    // variable 3 gives 9-12, which join to 5-12.
    EXPECT_EQ(Selected(*doc->GetCoreRenderer(), false), "5-12");
    Shot("threeway-2-selected");
    ExpectNoMessage();
}

} // namespace
} // namespace test
