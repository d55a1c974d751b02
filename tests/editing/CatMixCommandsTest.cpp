// Category and mixture variable commands on a document with one view: conversion to category
// variables (individual values and ranges), the split, the insert and append commands, with
// their questions, Undo and Redo.

#include "editing/CatMixCommands.h"

#include "editdlgs/CatVarDlgs.h"
#include "editdlgs/EditValueDlgs.h"
#include "editdlgs/MixVarsDlg.h"

#include "base/MissingValue.h"
#include "datatable/DataEventLog.h"
#include "editing/EditTasks.h"
#include "editing/EditorTask.h"
#include "editing/EditorView.h"
#include "editing/MixTasks.h"
#include "grid/GridRenderer.h"
#include "matrix/VarLevel.h"
#include "platform/UserHooks.h"
#include "sets/Set.h"
#include "store/UserDefs.h"
#include "tests/editing/EditorFixture.h"

namespace test {
namespace {

// Plays both the view and its grid renderer: GetGridRenderer returns this same object, and the
// selection, scroll and cursor calls are answered from the member r. A test therefore sets up a
// command's input by selecting columns or placing the cursor on r directly, with no window
// involved.
class CoreView : public IEditorView, public IGridRenderer {
public:
    // r is built on the document's grid data, so the document must have its grid data before a
    // CoreView is made. Make keeps that order by calling CreateGridData first.
    explicit CoreView(CEditorDoc& doc) : r(doc.GetGridData()) { r.Initialize(); }
    IGridRenderer* GetGridRenderer() override { return this; }
    bool IsActiveView() const override { return true; }
    // The renderer-changed hint is the one this view acts on: r computes its layout again, since
    // it would otherwise keep the one from before the change. Other hints are ignored.
    void OnDocUpdate(int32_t nHint, const void*) override
    {
        if (nHint == HINT_RENDERER_CHANGED)
            r.RecalcLayout(nullptr);
    }
    void OnViewCommand(int32_t) override {}
    CSet GetSelectedCols() const override { return CSet(r.GetColSelection()); }
    CSet GetSelectedRows() const override { return CSet(r.GetRowSelection()); }
    void SaveSelection() override { r.SaveSelection(); }
    SGridPoint GetScrollPos() const override { return {r.GetScrollPos().x, r.GetScrollPos().y}; }
    SGridPoint GetCursorPos() const override { return {r.GetCursorPos().x, r.GetCursorPos().y}; }
    CGridRenderer* GetCoreRenderer() override { return &r; }
    CGridRenderer r;
};

/// A wished level: name and bounds.
struct SRange {
    std::string sName;
    // The bounds go to the level list unchanged. Neighbouring ranges may share a bound, as 0 to 5
    // and 5 to 10 do in the range test, where the value 5 belongs to the second one.
    float fLow = 0;
    float fHigh = 0;
};

// Holds one document with one view, always replaced as a pair by Make. A typical test writes cells
// with SetValue, selects columns, runs a command through OnCatMixCommand or Convert with scripted
// dialogs and queued box answers, then reads cells, levels, boxes and the task counts back.
class CatMixCommandsTest : public EditorFixture {
protected:
    CatMixCommandsTest() { Make(3, 6); }
    ~CatMixCommandsTest() override
    {
        // Each internal error recorded during a test turns into a test failure here. A test that
        // provokes one on purpose has to empty the list itself before it ends.
        for (const std::string& e : hooks.internalErrors)
            ADD_FAILURE() << e;
        // The document was given a plain pointer to the view, and the view is destroyed before the
        // document because it is declared after it. It has to be taken out of the document first,
        // or a dangling pointer would stay behind.
        if (view)
            D().RemoveView(view.get());
        // The runners are set through free functions and outlive the test object, while their
        // lambdas capture the fixture or locals of a test. They are removed here so that no later
        // test calls into destroyed objects.
        SetCatVarWizardRunner({});
        SetEditDlgRunner<CAddVarsDlg>({});
        ClearEditDlgRunners();
    }
    void Make(int32_t nCols, int32_t nRows)
    {
        if (view)
            D().RemoveView(view.get());
        // The view's renderer was built on the old document's grid data, so the view goes before
        // pDoc is replaced. The new document starts with no undo history and fresh column
        // properties.
        view.reset();
        pDoc = std::make_unique<CStdEditorDoc>();
        pDoc->CreateGridData(nCols, nRows, false);
        view = std::make_unique<CoreView>(*pDoc);
        pDoc->AddView(view.get());
    }
    CRawData& T() { return *D().GetRawData(); }
    float Value(int32_t c, int32_t r)
    {
        const CMatrix* m = T().GetRawDataMatrix();
        return m->GetValue(c, r, m->GetStartPln());
    }
    // Columns and rows count from 1, and the matrix takes the value first, then column and row.
    // The write goes straight to the matrix, past the commands, so it makes no undo step of its
    // own.
    void SetValue(int32_t c, int32_t r, float f)
    {
        CMatrix* m = T().GetRawDataMatrix();
        m->SetValue(f, c, r, m->GetStartPln());
    }
    // Column numbers start at 1 while the property list starts at 0: column 1 is entry 0. There is
    // no range check, so c has to lie between 1 and the number of variables.
    CVarProps& Props(int32_t c) { return *T().GetVarPropsList()[size_t(c) - 1]; }
    // Returns the level texts in index order. For a category variable a cell holds the index of
    // its level, so a cell value of 2 means the third text of this list.
    std::vector<std::string> Levels(int32_t c)
    {
        std::vector<std::string> v;
        for (int32_t i = 0; i < Props(c).GetNumLevels(); ++i) {
            std::string s;
            Props(c).GetLevel(i)->GetStrValue(&s);
            v.push_back(s);
        }
        return v;
    }
    void SelectCols(const char* s)
    {
        // The old selection is dropped first and the columns of the interval text are then added
        // one at a time. SEL_ADD keeps those already chosen in the loop, so "1-3" ends with three
        // selected columns.
        view->r.ClearSelection();
        const CSet set(s);
        std::vector<int32_t> m;
        set.FillArray(m);
        for (int32_t c : m)
            view->r.SelectCol(c, SEL_ADD);
    }
    /// Convert to Category Variable with a method; the range dialog fills `ranges` (or cancels
    /// when empty) and counts its calls.
    void Convert(int32_t nMethod, std::vector<SRange> ranges = {})
    {
        // Method 0 turns each distinct value into a level and opens no range dialog; method 1
        // leads to the range dialog below.
        SetEditDlgRunner<CContToCatVarDlg>([nMethod](CContToCatVarDlg& q) {
            q.m_nMethod = nMethod;
            return true;
        });
        SetEditDlgRunner<CCatVarRangesDlg>([this, ranges](CCatVarRangesDlg& d) {
            ++nRangeDialogs;
            // The infos are copied before their levels are replaced, so a test sees what the
            // command handed to the dialog, even when the dialog is then cancelled.
            lastInfos.clear();
            for (const auto& p : d.m_aVarInfos)
                lastInfos.push_back(*p);
            if (ranges.empty())
                return false;
            for (auto& v : d.m_aVarInfos) {
                // Every variable in the dialog gets the same ranges, and they replace whatever
                // levels the command had proposed.
                v->GetLevelList().clear();
                for (const SRange& g : ranges)
                    v->GetLevelList().emplace_back(g.sName, g.fLow, g.fHigh);
            }
            return true;
        });
        // The command returns true even when a question or dialog is cancelled. The return value
        // therefore tells nothing about whether a conversion took place; tests have to look at the
        // table and the task counts.
        EXPECT_TRUE(OnCatMixCommand(D(), ID_EDIT_CONVERTTOCATVAR));
    }
    CStdEditorDoc& D() const { return *pDoc; }
    // This is not the number of finished steps: the cancel test expects 0 here while an earlier
    // conversion can still be undone. NumDone counts that one.
    int32_t NumTasks() const { return D().GetTaskManager()->GetNumTasks(); }
    int32_t NumDone() const { return D().GetTaskManager()->GetNumDone(); }

    std::unique_ptr<CStdEditorDoc> pDoc;
    std::unique_ptr<CoreView> view;
    int nRangeDialogs = 0;
    std::vector<CContToCatVarInfo> lastInfos;
};

TEST_F(CatMixCommandsTest, IndividualValuesBecomeLevelsInTextOrderAndUndoRedoAskNothing)
{
    const float values[] = {1, 2, 10, 2, fMissing, 1};
    for (int32_t r = 1; r <= 6; ++r)
        SetValue(2, r, values[r - 1]);
    SelectCols("2");
    Convert(0);
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_EQ(Levels(2), (std::vector<std::string>{"1.000", "10.000", "2.000"}));
    EXPECT_TRUE(Props(2).IsCategoryVar());
    EXPECT_EQ(Props(2).GetVarLevelType(), VL_N_LEVEL);
    // Levels are sorted as text, so "10.000" comes before "2.000": the value 10 becomes 1 and the
    // value 2 becomes 2. The missing cell in row 5 stays missing. It can go through the same float
    // comparison as the rest because fMissing is not a NaN, which would never compare equal.
    const float converted[] = {0, 2, 1, 2, fMissing, 0};
    for (int32_t r = 1; r <= 6; ++r)
        EXPECT_FLOAT_EQ(Value(2, r), converted[r - 1]) << r;
    EXPECT_EQ(NumDone(), 1);
    EXPECT_EQ(D().GetTaskManager()->GetUndoName(), "Convert To Category Variable(s)");

    D().OnModifyUndo();
    EXPECT_TRUE(Props(2).IsContinuousVar());
    EXPECT_EQ(Props(2).GetNumLevels(), 0);
    for (int32_t r = 1; r <= 6; ++r)
        EXPECT_FLOAT_EQ(Value(2, r), values[r - 1]) << r;
    D().OnModifyRedo();
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_EQ(Levels(2), (std::vector<std::string>{"1.000", "10.000", "2.000"}));
    for (int32_t r = 1; r <= 6; ++r)
        EXPECT_FLOAT_EQ(Value(2, r), converted[r - 1]) << r;
    EXPECT_EQ(NumDone(), 1);
}

TEST_F(CatMixCommandsTest, MoreThanTwentyValuesAskAndTheRestBecomeMissing)
{
    // The two counts lie on both sides of the limit: 20 distinct values convert without a
    // question, 25 bring up the box.
    for (int32_t nDistinct : {20, 25}) {
        SCOPED_TRACE(nDistinct);
        Make(1, nDistinct);
        hooks.boxes.clear();
        // Values 10 .. 10 + n - 1: their texts sort like the numbers.
        for (int32_t r = 1; r <= nDistinct; ++r)
            SetValue(1, r, float(9 + r));
        SelectCols("1");
        // With 20 values no box appears and this answer stays unused. That does not disturb the
        // next pass, which queues the same IDOK.
        hooks.AnswerNextBox(plat::IDOK);
        Convert(0);
        if (nDistinct == 20) {
            EXPECT_TRUE(hooks.boxes.empty());
        } else {
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].text, "Some of your selected variable(s) contain more than 20 different "
                                           "values.\nSome values will be replaced with missing");
        }
        EXPECT_EQ(Props(1).GetNumLevels(), 20);
        // Row r holds 9 + r, so its level index is r - 1. With 25 values the rows 21 to 25,
        // holding 30 to 34, find no level and become missing.
        for (int32_t r = 1; r <= nDistinct; ++r) {
            if (r <= 20)
                EXPECT_FLOAT_EQ(Value(1, r), float(r - 1)) << r;
            else
                EXPECT_TRUE(IsMiss(Value(1, r))) << r;
        }
    }
}

TEST_F(CatMixCommandsTest, RangesGiveTheIndexOfTheFirstRangeThatTakesTheValue)
{
    const float values[] = {0, 4.9f, 5, 10, 10.5f, 12};
    for (int32_t r = 1; r <= 6; ++r)
        SetValue(1, r, values[r - 1]);
    SelectCols("1");
    Convert(1, {{"low", 0, 5}, {"high", 5, 10}});
    EXPECT_EQ(nRangeDialogs, 1);
    ASSERT_EQ(lastInfos.size(), 1u);
    EXPECT_EQ(lastInfos[0].GetVarNo(), 1);
    // The dialog is told about the data, not about any ranges: six distinct values, from 0 to 12.
    EXPECT_EQ(lastInfos[0].GetNumDiffValues(), 6);
    EXPECT_FLOAT_EQ(lastInfos[0].GetMinValue(), 0);
    EXPECT_FLOAT_EQ(lastInfos[0].GetMaxValue(), 12);
    EXPECT_EQ(Levels(1), (std::vector<std::string>{"low", "high"}));
    // 0 and 4.9 fall into "low". 5 is the upper bound of "low" and the lower bound of "high", and
    // it goes to "high", so an inner upper bound is exclusive. 10 and 10.5 still count as "high",
    // while 12 lies outside and becomes missing.
    const float converted[] = {0, 0, 1, 1, 1, fMissing};
    for (int32_t r = 1; r <= 6; ++r)
        EXPECT_FLOAT_EQ(Value(1, r), converted[r - 1]) << r;
    // Redo puts the ranges back without the dialog.
    D().OnModifyUndo();
    D().OnModifyRedo();
    // The count stays at 1 through Undo and Redo, which shows that Redo works from the ranges
    // stored with the step.
    EXPECT_EQ(nRangeDialogs, 1);
    EXPECT_FLOAT_EQ(Value(1, 3), 1);
}

TEST_F(CatMixCommandsTest, AllMissingWithRangesAsksAndMakesVariablesWithoutLevels)
{
    for (int32_t r = 1; r <= 6; ++r)
        SetValue(3, r, fMissing);
    SelectCols("3");
    hooks.AnswerNextBox(plat::IDOK);
    Convert(1, {{"a", 0, 1}});
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text,
              "The selected variable(s) contain nothing but missing.\nThe variable(s) will be "
              "converted to category variable(s) with no levels");
    // The ranges passed to Convert are never used: with nothing but missing values the question
    // takes the place of the range dialog.
    EXPECT_EQ(nRangeDialogs, 0);
    EXPECT_TRUE(Props(3).IsCategoryVar());
    EXPECT_EQ(Props(3).GetNumLevels(), 0);
    EXPECT_TRUE(IsMiss(Value(3, 1)));
    // No cell changes its value here, but the change of the variable's type alone is a step that
    // can be undone.
    EXPECT_EQ(NumDone(), 1);
}

TEST_F(CatMixCommandsTest, CancelAnywhereLeavesTheTableAndNoUndoOrRedo)
{
    // Each case stops the conversion at another point: at one of the two message boxes, or in the
    // range dialog, which Convert cancels when it is given no ranges.
    struct Case {
        const char* what;
        int32_t nMethod;
        bool bAllMissing;
        int32_t nDistinct; // values in column 1
        std::vector<SRange> ranges;
    } cases[] = {
        {"the question about more than 20 values", 0, false, 25, {}},
        {"the question about nothing but missing", 1, true, 0, {{"a", 0, 1}}},
        {"the range dialog", 1, false, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make(2, 25);
        hooks.boxes.clear();
        for (int32_t r = 1; r <= 25; ++r) {
            // The remainder gives as many distinct values as the case asks for: with 25 the rows
            // hold 1 to 24 and 0, which is above the limit of 20; with 4 they hold 0 to 3.
            SetValue(1, r, c.bAllMissing ? fMissing : float(r % std::max(1, c.nDistinct)));
            SetValue(2, r, float(r % 3));
        }
        // A conversion of column 2 first, so that there is something to undo.
        SelectCols("2");
        Convert(0);
        ASSERT_EQ(NumDone(), 1);
        SelectCols("1");
        // Queued only after the conversion of column 2, whose three values raise no question, so
        // that the Cancel reaches the box of the conversion under test.
        hooks.AnswerNextBox(plat::IDCANCEL);
        Convert(c.nMethod, c.ranges);
        EXPECT_TRUE(Props(1).IsContinuousVar());
        for (int32_t r = 1; r <= 25; ++r)
            EXPECT_FLOAT_EQ(Value(1, r), c.bAllMissing ? fMissing : float(r % std::max(1, c.nDistinct)));
        EXPECT_EQ(NumTasks(), 0);
        EXPECT_TRUE(D().IsUndoAllowed());
    }
    // The dialog's own Cancel changes nothing either.
    SetEditDlgRunner<CContToCatVarDlg>([](CContToCatVarDlg&) { return false; });
    SelectCols("1");
    EXPECT_TRUE(OnCatMixCommand(D(), ID_EDIT_CONVERTTOCATVAR));
    EXPECT_TRUE(Props(1).IsContinuousVar());
}

TEST_F(CatMixCommandsTest, SplitLogsItsEventAndRefusesADesignVariable)
{
    // The remainders 1, 2, 0 put every one of the three level indices into the column.
    for (int32_t r = 1; r <= 6; ++r)
        SetValue(2, r, float(r % 3));
    Props(2).SetDataType(DT_CATEGORY);
    Props(2).SetVarLevelType(VL_N_LEVEL);
    for (const char* s : {"a", "b", "c"})
        Props(2).AddCatLevel(s);
    // Taken before the refused attempt, so the later count of nEvents + 1 also shows that the
    // refusal logged nothing.
    const int32_t nEvents = T().GetEventLog().GetNumEvents();
    SelectCols("2");
    Props(2).SetVarType(VAR_DESIGNED);
    EXPECT_TRUE(OnCatMixCommand(D(), ID_EDIT_SPLITCATVAR));
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "You can't split a designed category variable");
    EXPECT_EQ(T().GetNumVar(), 3);
    EXPECT_EQ(NumTasks(), 0);

    Props(2).SetVarType(VAR_RESPONSE);
    SelectCols("2");
    EXPECT_TRUE(OnCatMixCommand(D(), ID_EDIT_SPLITCATVAR));
    // The table grows by one variable for each of the levels a, b and c: 3 + 3 = 6. Undo has to
    // take back these variables and the log entry as well.
    EXPECT_EQ(T().GetNumVar(), 6);
    ASSERT_EQ(T().GetEventLog().GetNumEvents(), nEvents + 1);
    EXPECT_EQ(D().GetTaskManager()->GetUndoName(), "Split Category Variable");
    D().OnModifyUndo();
    EXPECT_EQ(T().GetNumVar(), 3);
    EXPECT_EQ(T().GetEventLog().GetNumEvents(), nEvents);
    EXPECT_TRUE(Props(2).IsCategoryVar());
    EXPECT_EQ(Levels(2), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(CatMixCommandsTest, InsertMixtureVariablesProposesWhatMakesThreeAndBuildsMixtureRecords)
{
    // The proposal fills the table up to three mixture variables but is never below one: with 0
    // existing it is 3, with 2 it is 1, and with 5 it is still 1.
    struct Case {
        int32_t nExisting;
        int32_t nProposed;
    } cases[] = {{0, 3}, {2, 1}, {5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nExisting);
        Make(6, 4);
        T().SetMixSum(2.5f, false);
        for (int32_t i = 1; i <= c.nExisting; ++i)
            Props(i).SetDataType(DT_MIXTURE);
        // Column 6 is the cursor column, and its cell format is the one the inserted variables are
        // expected to take over. The mixture sum of 2.5 likewise turns up as their upper level
        // "2.500".
        Props(6).SetCellFormat(1, 9, 2);
        view->r.SetCursorPos({6, 1});
        int32_t nProposed = 0;
        SetEditDlgRunner<CAddVarsDlg>([&](CAddVarsDlg& d) {
            nProposed = d.nNumVars;
            EXPECT_EQ(d.GetCaption(), "Insert Mixture Variables");
            EXPECT_EQ(d.GetMinNumVars(), d.nNumVars);
            d.OnInitDialog();
            // The proposed number is also the smallest one accepted, so typing one less must keep
            // the dialog open: 2 when 3 are proposed, 0 when 1 is.
            d.OnTextChanged(IDC_ADDVARS_NUM, std::to_string(d.nNumVars - 1));
            EXPECT_FALSE(d.OnOK(true)) << "below the lower bound";
            // Uses the copy taken at the start of the runner, because the refused entry may have
            // changed the number in the dialog.
            d.OnTextChanged(IDC_ADDVARS_NUM, std::to_string(nProposed));
            return d.OnOK(true);
        });
        EXPECT_TRUE(OnCatMixCommand(D(), ID_EDIT_INSERT_MIXVAR));
        EXPECT_EQ(nProposed, c.nProposed);
        ASSERT_EQ(T().GetNumVar(), 6 + c.nProposed);
        const CVarProps& p = Props(6);
        EXPECT_TRUE(p.IsMixtureVar());
        EXPECT_EQ(p.GetVarType(), VAR_RESPONSE);
        EXPECT_EQ(Levels(6), (std::vector<std::string>{"0.000", "2.500"}));
        EXPECT_EQ(p.GetFormatType(), 1);
        EXPECT_EQ(p.GetFormatPrecision(), 2);
        EXPECT_EQ(T().GetRawDataMatrix()->GetColNames()[5]->GetName(), "*");
    }
    // Append adds at the end with the default format.
    SetEditDlgRunner<CAddVarsDlg>([](CAddVarsDlg& d) {
        EXPECT_EQ(d.GetCaption(), "Append Mixture Variables");
        d.OnInitDialog();
        d.OnTextChanged(IDC_ADDVARS_NUM, "2");
        return d.OnOK(true);
    });
    EXPECT_TRUE(OnCatMixCommand(D(), ID_EDIT_APPEND_MIXVAR));
    // The last pass of the loop left 6 + 1 = 7 variables, and two more make 9.
    ASSERT_EQ(T().GetNumVar(), 9);
    EXPECT_TRUE(Props(9).IsMixtureVar());
    EXPECT_EQ(Props(9).GetFormatType(), 3);
}

TEST_F(CatMixCommandsTest, CategoryVariablesFromTheWizardWithTypedLevelsOrSampleSets)
{
    // "Low" covers samples 2 and 3 and "High" sample 5, which leaves samples 1, 4 and 6 in no set.
    auto set = std::make_unique<CSet>("2-3");
    set->SetSetType(SET_ANYSAMS);
    set->SetSetName("Low");
    T().GetSamSets().push_back(std::move(set));
    set = std::make_unique<CSet>("5");
    set->SetSetType(SET_ANYSAMS);
    set->SetSetName("High");
    T().GetSamSets().push_back(std::move(set));
    std::vector<std::string> offered;
    SetCatVarWizardRunner([&](CCatVarWizard& w) {
        EXPECT_EQ(w.GetCaption(), "Insert Category Variable");
        w.m_NamePage.OnCreate();
        w.m_NamePage.m_sVarName = "Group";
        w.m_NamePage.m_nMethod = 1;
        CCVWSelSetsPage& sets = w.m_SelSetsPage;
        sets.OnCreate();
        // Copied before anything is added, since OnAdd takes names out of the available ones.
        offered = sets.m_aAvailSetNames;
        for (int i = 0; i < 2; ++i) {
            // Row 0 is picked both times: after the first OnAdd the remaining set has moved up to
            // that row.
            sets.OnSelectRow(IDC_CVW_AVAILABLE, 0);
            sets.OnAdd();
        }
        return w.OnWizardFinish(IDD_CVW_SELSETS);
    });
    view->r.SetCursorPos({2, 1});
    EXPECT_TRUE(OnCatMixCommand(D(), ID_EDIT_INSERT_CATVAR));
    EXPECT_EQ(offered, (std::vector<std::string>{"Low", "High"}));
    ASSERT_EQ(T().GetNumVar(), 4);
    EXPECT_TRUE(Props(2).IsCategoryVar());
    // Added from the sorted list: High first.
    EXPECT_EQ(Levels(2), (std::vector<std::string>{"High", "Low"}));
    EXPECT_EQ(T().GetRawDataMatrix()->GetColNames()[1]->GetName(), "Group");
    // Sample 2 belongs to "Low", which is level 1 because "High" was added first. Sample 5 belongs
    // to "High", level 0, and sample 1 is in no set and stays missing.
    EXPECT_FLOAT_EQ(Value(2, 2), 1);
    EXPECT_FLOAT_EQ(Value(2, 5), 0);
    EXPECT_TRUE(IsMiss(Value(2, 1)));

    // Finish without levels is refused by the wizard; a runner that ends anyway adds nothing.
    SetCatVarWizardRunner([](CCatVarWizard& w) {
        w.m_NamePage.OnCreate();
        EXPECT_FALSE(w.OnWizardFinish(IDD_CVW_LEVELS));
        return true;
    });
    EXPECT_TRUE(OnCatMixCommand(D(), ID_EDIT_APPEND_CATVAR));
    EXPECT_EQ(T().GetNumVar(), 4);
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_EQ(hooks.boxes.back().text, "You must specify at least one level for this variable");
    SetCatVarWizardRunner([](CCatVarWizard& w) {
        EXPECT_EQ(w.GetCaption(), "Append Category Variable");
        w.m_NamePage.OnCreate();
        w.m_NamePage.m_sVarName = "Kind";
        for (const char* s : {"x", "y", "z"}) {
            w.m_LevelsPage.m_sLevelName = s;
            w.m_LevelsPage.OnAdd();
        }
        return w.OnWizardFinish(IDD_CVW_LEVELS);
    });
    EXPECT_TRUE(OnCatMixCommand(D(), ID_EDIT_APPEND_CATVAR));
    ASSERT_EQ(T().GetNumVar(), 5);
    EXPECT_EQ(Levels(5), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(T().GetRawDataMatrix()->GetColNames()[4]->GetName(), "Kind");
    EXPECT_EQ(Props(5).GetVarLevelType(), VL_N_LEVEL);
    EXPECT_EQ(Props(5).GetPixelWidth(), 75);
}

TEST_F(CatMixCommandsTest, ConvertIsEnabledByTheScanOfTheSelectedColumns)
{
    Props(1).SetDataType(DT_CATEGORY);
    Props(3).SetVarType(VAR_DESIGNED);
    struct Case {
        const char* sel;
        bool bEnabled;
    } cases[] = {{"2", true}, {"1-2", false}, {"2-3", true}, {"3", false}, {"1", false}};
    // Column 1 is a category variable, column 2 can be converted and column 3 is a design
    // variable. A design variable beside column 2 does no harm, but the category variable in front
    // of it turns the command off, and neither kind is enough on its own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sel);
        SelectCols(c.sel);
        EXPECT_EQ(IsCatMixCommandEnabled(ID_EDIT_CONVERTTOCATVAR, CatMixCmdState(D())), c.bEnabled);
    }
    SelectCols("1");
    EXPECT_TRUE(IsCatMixCommandEnabled(ID_EDIT_SPLITCATVAR, CatMixCmdState(D())));
    SelectCols("2");
    EXPECT_FALSE(IsCatMixCommandEnabled(ID_EDIT_SPLITCATVAR, CatMixCmdState(D())));
    // A category variable in the selection is left as it is.
    Props(2).SetDataType(DT_CONTINUOUS);
    SelectCols("1-2");
    // The command runs although the menu state for "1-2" is disabled, because OnCatMixCommand is
    // called directly. It converts column 2 and passes over column 1, whose level count stays 0.
    Convert(0);
    EXPECT_TRUE(Props(1).IsCategoryVar());
    EXPECT_EQ(Props(1).GetNumLevels(), 0);
    EXPECT_TRUE(Props(2).IsCategoryVar());
}

/// A 3 x 4 table with column 3 a mixture variable (sum 1) and columns 1 and 2 to convert.
class MixtureCommandsTest : public CatMixCommandsTest {
protected:
    MixtureCommandsTest()
    {
        // The base constructor has already made a 3 x 6 table, which is replaced here. The values
        // are picked to trigger questions: 150 is above a hundred times the sum, -5 is below 0,
        // and 1.5 in the existing mixture variable is above the sum itself.
        Make(3, 4);
        const float v1[] = {40, 60, 150, -5}, v2[] = {10, 20, 30, 40}, v3[] = {0.5f, 1.5f, 0.2f, fMissing};
        for (int32_t r = 1; r <= 4; ++r) {
            SetValue(1, r, v1[r - 1]);
            SetValue(2, r, v2[r - 1]);
            SetValue(3, r, v3[r - 1]);
        }
        Props(3).SetDataType(DT_MIXTURE);
        T().SetMixSum(1.0f, false);
        auto set = std::make_unique<CSet>("1-2");
        set->SetSetType(SET_ANYVARS);
        set->SetSetName("Parts");
        T().GetVarSets().push_back(std::move(set));
        SetEditDlgRunner<CConvertToMixVarsDlg>([this](CConvertToMixVarsDlg& q) {
            ++nAsked;
            EXPECT_EQ(q.m_nNumMixVars, 1);
            EXPECT_FLOAT_EQ(q.m_fMixSum, 1.0f);
            // Column 3 is a mixture variable: only sets of columns 1 and 2 are offered.
            EXPECT_EQ(q.m_ConvertibleVars.GetIntervalString(), "1-2");
            q.sVarSetName = "Parts";
            // fNewSum is read when the dialog opens, not when the runner is installed, so a test
            // can still change it before it runs the command.
            q.m_fMixSum = fNewSum;
            return true;
        });
    }
    void SetUnit(int32_t n) { core->GetCurUserDefs()->SetEdMixCompUnit(n); }
    std::vector<float> Column(int32_t c)
    {
        std::vector<float> v;
        for (int32_t r = 1; r <= 4; ++r)
            v.push_back(Value(c, r));
        return v;
    }
    void ExpectColumn(int32_t c, std::vector<float> want)
    {
        // Wants exactly four entries, one for each sample. Missing values are checked with IsMiss
        // and the others with the float comparison, which allows for rounding in scaled values.
        for (int32_t r = 1; r <= 4; ++r) {
            if (IsMiss(want[size_t(r) - 1]))
                EXPECT_TRUE(IsMiss(Value(c, r))) << c << ":" << r;
            else
                EXPECT_FLOAT_EQ(Value(c, r), want[size_t(r) - 1]) << c << ":" << r;
        }
    }
    int nAsked = 0;
    float fNewSum = 1.0f;
};

TEST_F(MixtureCommandsTest, PercentagesAreScaledAndTheLimitIsAHundredTimesTheSum)
{
    // "MixCompUnit" 0: values up to 100 x S are accepted and divided by 100.
    SetUnit(0);
    // The answers are taken in the order of the questions, so this order is part of what the test
    // checks.
    hooks.AnswerNextBox(plat::IDNO);  // existing above the sum (1.5)
    hooks.AnswerNextBox(plat::IDYES); // converted above 100 (150)
    hooks.AnswerNextBox(plat::IDYES); // converted below 0 (-5)
    EXPECT_TRUE(OnCatMixCommand(D(), ID_EDIT_CONVERTTOMIXVARS));
    ASSERT_EQ(hooks.boxes.size(), 3u);
    EXPECT_EQ(hooks.boxes[0].text,
              "One or more values in existing mixture variables are larger than the specified "
              "MixSum.\n\nDo you want to set these values to missing?");
    EXPECT_EQ(hooks.boxes[1].text, "One or more values in the variables to be converted are larger than the "
                                   "specified MixSum.\n\nDo you want to set these values to missing?");
    EXPECT_EQ(hooks.boxes[2].text, "One or more values in the variables to be converted are less than "
                                   "0.0.\n\nDo you want to set these values to missing?");
    // Return (No) keeps the values.
    for (const auto& b : hooks.boxes)
        EXPECT_EQ(plat::DefaultButton(b.type), plat::IDNO) << b.text;
    // With a sum of 1 the cells are divided by 100: 40 becomes 0.4. 150 and -5 are missing because
    // their questions were answered Yes, while 1.5 in column 3 survives through the No.
    ExpectColumn(1, {0.4f, 0.6f, fMissing, fMissing});
    ExpectColumn(2, {0.1f, 0.2f, 0.3f, 0.4f});
    ExpectColumn(3, {0.5f, 1.5f, 0.2f, fMissing});
    EXPECT_TRUE(Props(1).IsMixtureVar());
    EXPECT_EQ(Levels(1), (std::vector<std::string>{"0.000", "1.000"}));
    EXPECT_EQ(D().GetTaskManager()->GetUndoName(), "Convert To Mixture Variables");
    const std::vector<float> after1 = Column(1), after2 = Column(2);

    D().OnModifyUndo();
    ExpectColumn(1, {40, 60, 150, -5});
    EXPECT_TRUE(Props(1).IsContinuousVar());
    D().OnModifyRedo();
    // The counts did not move during Redo: neither the three questions nor the dialog came up
    // again, and the answers given the first time still hold.
    EXPECT_EQ(hooks.boxes.size(), 3u);
    EXPECT_EQ(nAsked, 1);
    ExpectColumn(1, after1);
    ExpectColumn(2, after2);
    EXPECT_TRUE(Props(2).IsMixtureVar());
    EXPECT_TRUE(D().IsUndoAllowed());
    EXPECT_EQ(NumDone(), 1);
}

TEST_F(MixtureCommandsTest, InTheSumsOwnUnitTheLimitIsTheSumAndNoLeavesValuesAlone)
{
    SetUnit(1);
    fNewSum = 100.0f;
    // 150 > 100 asks; -5 < 0 asks; the existing 1.5 is below 100 and asks nothing.
    hooks.AnswerNextBox(plat::IDNO);
    hooks.AnswerNextBox(plat::IDNO);
    EXPECT_TRUE(OnCatMixCommand(D(), ID_EDIT_CONVERTTOMIXVARS));
    ASSERT_EQ(hooks.boxes.size(), 2u);
    // Nothing is divided in this unit, and after two No answers 150 and -5 stay in the column
    // although its levels are now 0 and 100.
    ExpectColumn(1, {40, 60, 150, -5});
    ExpectColumn(2, {10, 20, 30, 40});
    EXPECT_TRUE(Props(1).IsMixtureVar());
    EXPECT_EQ(Levels(1), (std::vector<std::string>{"0.000", "100.000"}));
    EXPECT_FLOAT_EQ(T().GetMixSum(), 100.0f);
}

TEST_F(MixtureCommandsTest, CancelAtAnyQuestionChangesNothing)
{
    SetUnit(0);
    // The number tells how many questions are answered Yes before the Cancel, so nCancelAt + 1
    // boxes appear. The values checked afterwards show that a Yes already given replaces nothing
    // while a later question can still cancel.
    for (int nCancelAt : {0, 1, 2}) {
        SCOPED_TRACE(nCancelAt);
        hooks.boxes.clear();
        for (int i = 0; i < nCancelAt; ++i)
            hooks.AnswerNextBox(plat::IDYES);
        hooks.AnswerNextBox(plat::IDCANCEL);
        EXPECT_TRUE(OnCatMixCommand(D(), ID_EDIT_CONVERTTOMIXVARS));
        EXPECT_EQ(hooks.boxes.size(), size_t(nCancelAt) + 1);
        ExpectColumn(1, {40, 60, 150, -5});
        ExpectColumn(3, {0.5f, 1.5f, 0.2f, fMissing});
        EXPECT_TRUE(Props(1).IsContinuousVar());
        EXPECT_EQ(NumTasks(), 0);
    }
}

TEST_F(MixtureCommandsTest, AFailingConversionLeavesNoValueReplaced)
{
    // The replacements are made inside the task after its copy: a task that fails on the way
    // gives every value back.
    hooks.SetContinueOnInternalError(true);
    SetUnit(0);
    SetEditDlgRunner<CConvertToMixVarsDlg>([](CConvertToMixVarsDlg& q) {
        q.sVarSetName = "Parts";
        return true;
    });
    // Column 9 does not exist in a table of three columns. The set still has the name the dialog
    // returns, so the command gets past the questions and fails inside its task.
    T().GetVarSets().back()->SetInterval("1-2,9");
    for (int i = 0; i < 3; ++i)
        hooks.AnswerNextBox(plat::IDYES);
    EXPECT_TRUE(OnCatMixCommand(D(), ID_EDIT_CONVERTTOMIXVARS));
    EXPECT_FALSE(hooks.internalErrors.empty());
    // The errors were expected. Left in the list, they would fail the test in the fixture's
    // destructor.
    hooks.internalErrors.clear();
    ExpectColumn(1, {40, 60, 150, -5});
    ExpectColumn(3, {0.5f, 1.5f, 0.2f, fMissing});
    EXPECT_TRUE(Props(1).IsContinuousVar());
    EXPECT_EQ(NumTasks(), 0);
}

TEST_F(MixtureCommandsTest, CorrectRefusesSamplesWhoseOtherComponentsExceedTheSum)
{
    // Columns 1 to 3 mixture variables; the unselected ones (1, 3) exceed the sum in samples 2
    // and 3; sample 4 has a missing sum and is never reported.
    const float v1[] = {0.2f, 0.9f, 0.8f, fMissing}, v3[] = {0.3f, 0.5f, 0.4f, fMissing};
    // The sums of columns 1 and 3 are 0.5, 1.4 and 1.2 for samples 1 to 3, so only 2 and 3 exceed
    // the sum of 1. The large values in the selected column 2 do not count in this check.
    for (int32_t r = 1; r <= 4; ++r) {
        SetValue(1, r, v1[r - 1]);
        SetValue(3, r, v3[r - 1]);
    }
    Props(1).SetDataType(DT_MIXTURE);
    Props(2).SetDataType(DT_MIXTURE);
    SelectCols("2");
    EXPECT_TRUE(IsCatMixCommandEnabled(ID_EDIT_CORRECTMIXCOMP, CatMixCmdState(D())));
    EXPECT_TRUE(OnCatMixCommand(D(), ID_EDIT_CORRECTMIXCOMP));
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text,
              "Can't correct mixture components, since the row sum of unselected mixture "
              "variables already exceeds MixSum for sample(s) 2-3");
    EXPECT_EQ(NumTasks(), 0);

    // Every mixture variable selected: no check, the task rescales each sample to the sum.
    hooks.boxes.clear();
    SelectCols("1-3");
    EXPECT_TRUE(OnCatMixCommand(D(), ID_EDIT_CORRECTMIXCOMP));
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_EQ(D().GetTaskManager()->GetUndoName(), "Correct Mixture Components");
    // Sample 1 starts as 0.2, 10 and 0.3, a total of 10.5, and is scaled to 1. The tolerance
    // covers float rounding in the three parts.
    EXPECT_NEAR(Value(1, 1) + Value(2, 1) + Value(3, 1), 1.0f, 1e-5);
    D().OnModifyUndo();
    ExpectColumn(2, {10, 20, 30, 40});
    // A selection with a variable that is no mixture variable is not offered.
    Props(2).SetDataType(DT_CONTINUOUS);
    EXPECT_FALSE(IsCatMixCommandEnabled(ID_EDIT_CORRECTMIXCOMP, CatMixCmdState(D())));
}

} // namespace
} // namespace test
