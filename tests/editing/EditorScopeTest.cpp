// The editor scope: the grid's selection as the default of the set combos, the set editor's
// orientation on three-way tables, what a change in the set editor does to the document, and the
// category-level sets over the grid.

#include "EditorFixture.h"

#include "base/MissingValue.h"
#include "editing/EditTasks.h"
#include "editing/EditorScopeInfo.h"
#include "editing/EditorTask.h"
#include "grid/GridData.h"
#include "scopes/SetComboModel.h"

#include <gtest/gtest.h>

namespace test {
namespace {

// Serves as both the view and its own renderer, so one object satisfies AddView and
// GetGridRenderer. The test writes cols and rows directly to play a user's selection. The scroll
// and cursor positions stay at (1, 1), so nothing but the two sets varies between cases.
class CSelectingView : public IEditorView, public IGridRenderer {
public:
    CSet cols, rows;
    IGridRenderer* GetGridRenderer() override { return this; }
    bool IsActiveView() const override { return true; }
    void OnDocUpdate(int32_t, const void*) override {}
    CSet GetSelectedCols() const override { return cols; }
    CSet GetSelectedRows() const override { return rows; }
    void SaveSelection() override {}
    SGridPoint GetScrollPos() const override { return {1, 1}; }
    SGridPoint GetCursorPos() const override { return {1, 1}; }
};

/// A set editor that answers as told and records the orientation it was opened with.
struct ScriptedEditor {
    explicit ScriptedEditor(bool bOk, bool bChanged)
    {
        // The lambda holds this, so the object must stay where it is while the runner is
        // installed. The answer is filled in even when bOk is false, which lets a test check that
        // the caller ignores the name and the changed flag of a cancelled dialog.
        SetSetEditorRunner([this, bOk, bChanged](const SSetEditorRequest& r, SSetEditorAnswer& a) {
            types.push_back(r.nDefaultSetType);
            a.bSetsChanged = bChanged;
            a.sChosenSetName = "Chosen";
            return bOk;
        });
    }
    // The runner is global and refers to this object, so an empty one has to replace it before the
    // object goes.
    ~ScriptedEditor() { SetSetEditorRunner({}); }
    std::vector<int32_t> types;
};

class EditorScope : public EditorFixture {
protected:
    ScriptedHooks hooks;
};

TEST_F(EditorScope, TheGridSelectionIsTheDefaultOfTheCombos)
{
    CStdEditorDoc* doc = NewDoc(4, 5);
    CSelectingView view;
    doc->AddView(&view);
    CEditorScopeInfo scope(doc);
    CSetComboModel vars, sams;
    struct Case {
        const char* cols;
        const char* rows;
        const char* var;
        const char* sam;
    } cases[] = {{"2-3", "", "Selected Variables", "All Samples"},
                 {"", "1,4", "All Variables", "Selected Samples"},
                 {"", "", "All Variables", "All Samples"}};
    // The same two combo models are refilled for each case. The last case, with nothing selected,
    // therefore also shows that the "Selected ..." default of an earlier case does not linger.
    for (const Case& c : cases) {
        view.cols = CSet(c.cols);
        view.rows = CSet(c.rows);
        scope.FillVarSetCombo(&vars);
        scope.SelectDefaultXVarSet(&vars);
        scope.FillSamSetCombo(&sams);
        scope.SelectDefaultSamSet(&sams);
        EXPECT_EQ(vars.GetSelectedSetName(), c.var) << c.cols << "/" << c.rows;
        EXPECT_EQ(sams.GetSelectedSetName(), c.sam) << c.cols << "/" << c.rows;
    }
    view.cols = CSet("2-3");
    // Only columns are selected here, so the set comes back with a variable type and the column
    // numbers as its members.
    const std::unique_ptr<CSet> sel = scope.CreateSelectionSet();
    EXPECT_EQ(sel->GetSetType(), SET_ANYVARS);
    EXPECT_EQ(sel->GetIntervalString(), "2-3");
    EXPECT_EQ(scope.GetMaxCol(), 4);
    EXPECT_EQ(scope.GetMaxRow(), 5);
    // The view is a local registered by address, while the document lives on after the test body.
    // It has to be taken out before it is destroyed.
    doc->RemoveView(&view);
}

TEST_F(EditorScope, SetEditorOrientationOnThreeWayTables)
{
    // Exactly one of nSec and nSecSams is nonzero in each case, so each table is three-way in one
    // direction only. With 2 in nSec the variable request must turn into SET_ANYPRIVARS; with 3 in
    // nSecSams it stays SET_ANYVARS.
    struct Case {
        int32_t nSec;
        int32_t nSecSams;
        int32_t expected;
    } cases[] = {{2, 0, SET_ANYPRIVARS}, {0, 3, SET_ANYVARS}};
    for (const Case& c : cases) {
        auto* doc = static_cast<CStdEditorDoc*>(tmpl.CreateDocument());
        doc->Create3DGridData(3, c.nSec, c.nSecSams ? 2 : 4, c.nSecSams, false);
        // From here on the pointer returned by the open is the one to use, and it may be null,
        // hence the assertion before the scope is built on it.
        doc = static_cast<CStdEditorDoc*>(tmpl.OpenDocumentFile(doc, "", nullptr, true));
        ASSERT_NE(doc, nullptr);
        CEditorScopeInfo scope(doc);
        EXPECT_TRUE(scope.Is3D());
        ScriptedEditor editor(true, false);
        std::string name;
        EXPECT_TRUE(scope.RunSetEditor(SET_ANYVARS, name));
        // A sample request passes through unchanged on both tables, so the second recorded type is
        // the same in each case.
        EXPECT_TRUE(scope.RunSetEditor(SET_ANYSAMS, name));
        EXPECT_EQ(editor.types, (std::vector<int32_t>{c.expected, SET_ANYSAMS})) << c.nSec;
        doc->ClearModified();
        Close(doc);
    }
}

TEST_F(EditorScope, AChangeMarksTheSetsModifiedAndEmptiesTheUndoHistory)
{
    // A change counts only if the editor was confirmed and also reported one. The case {false,
    // true} covers a cancelled editor that still claims a change, and {true, false} a confirmed
    // one without any.
    struct Case {
        bool bOk;
        bool bChanged;
        bool bMarked;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        CStdEditorDoc* doc = NewDoc(3, 6);
        doc->ClearModified();
        ASSERT_TRUE(doc->SubmitTask(std::make_unique<CTrans3DDeleteSamsTask>(6, 3, CSet("2")), "x"));
        // Wipes any mark left by the delete task, so that a modified document further down can
        // only be the work of the set editor.
        doc->ClearModified();
        ASSERT_EQ(doc->GetTaskManager()->GetNumDone(), 1);
        CEditorScopeInfo scope(doc);
        ScriptedEditor editor(c.bOk, c.bChanged);
        std::string name = "before";
        EXPECT_EQ(scope.RunSetEditor(SET_ANYSAMS, name), c.bOk);
        EXPECT_EQ(name, c.bOk ? "Chosen" : "before");
        EXPECT_EQ(doc->IsModified(), c.bMarked);
        EXPECT_EQ((doc->GetGridData()->GetModified() & 128u) != 0, c.bMarked);
        // The one task done above is dropped when the sets changed and kept otherwise: the count
        // goes from 1 to 0 in the first case and stays 1 in the other two.
        EXPECT_EQ(doc->GetTaskManager()->GetNumDone(), c.bMarked ? 0 : 1);
        doc->ClearModified();
        Close(doc);
    }
}

TEST_F(EditorScope, CategoryLevelSetsOverTheGrid)
{
    CStdEditorDoc* doc = NewDoc(2, 5);
    CEditorScopeInfo scope(doc);
    // Without a category variable the result is null, not an empty list, and the caller may pass
    // null for the set.
    EXPECT_EQ(scope.GetCatVarNameList(nullptr), nullptr);
    CVarProps* v = doc->GetGridData()->GetColProps(2);
    v->SetDataType(DT_CATEGORY);
    v->SetVarLevelType(VL_N_LEVEL);
    v->AddCatLevel("Red");
    v->AddCatLevel("White");
    v->AddCatLevel("Rose");
    float* col = v->GetColData();
    // Category cells hold zero-based level indices: 0 is Red and 1 is White. Sample 3 is missing
    // and sample 5 holds 7, beyond the three levels, so neither may appear in a set. No sample
    // holds 2, which leaves Rose empty.
    const float cells[] = {0, 1, fMissing, 1, 7};
    for (int r = 0; r < 5; ++r)
        col[r] = cells[r];
    CSet result;
    const CStringArrayPtr names = scope.GetCatVarNameList(&result);
    ASSERT_NE(names, nullptr);
    ASSERT_EQ(names->size(), 1u);
    EXPECT_EQ(result.GetIntervalString(), "2");
    // Sets the document already had are skipped by starting the comparison at this index.
    const size_t n0 = doc->GetSamSets().size();
    scope.CreateSamSetsFromCatVarLevels(2);
    // The second run meets its own names from the first. It must add new sets with " (2)" appended
    // and leave the first three alone, and the empty Rose set is made both times.
    scope.CreateSamSetsFromCatVarLevels(2);
    std::vector<std::string> made;
    const CSetList& list = doc->GetSamSets();
    for (size_t i = n0; i < list.size(); ++i)
        made.push_back(list[i]->GetSetName() + "=" + list[i]->GetIntervalString());
    EXPECT_EQ(made, (std::vector<std::string>{"Red=1", "White=2,4", "Rose=", "Red (2)=1", "White (2)=2,4",
                                              "Rose (2)="}));
    doc->ClearModified();
}

TEST_F(EditorScope, GridSelectorOverTheDocumentsTable)
{
    CStdEditorDoc* doc = NewDoc(3, 4);
    CEditorScopeInfo scope(doc);
    SGridSelectRequest seen;
    SetGridSelectorRunner([&](const SGridSelectRequest& r, CSet& sel) {
        seen = r;
        sel = CSet("2");
        return true;
    });
    const CSet candidates("1-3");
    CSet sel;
    EXPECT_TRUE(scope.SelectFromEditorDlg(1, false, candidates, sel, nullptr, true, 0));
    EXPECT_EQ(sel.GetIntervalString(), "2");
    EXPECT_EQ(seen.pTable, doc->GetRawData());
    EXPECT_FALSE(seen.bThreeWay);
    EXPECT_FALSE(seen.bSeveralMatrices);
    EXPECT_FALSE(seen.bMultiple);
    // Mode 1 lists a designed table's run order: not on a plain table.
    hooks.SetContinueOnInternalError(true);
    EXPECT_FALSE(scope.SelectFromEditorDlg(2, true, candidates, sel, nullptr, true, 1));
    EXPECT_NE(hooks.LastInternalError().find("CEditorScopeInfo::SelectFromEditorDlg-3"), std::string::npos);
    // The runner refers to the local seen, so it must be removed before the test function returns.
    SetGridSelectorRunner({});
    doc->ClearModified();
}

} // namespace
} // namespace test
