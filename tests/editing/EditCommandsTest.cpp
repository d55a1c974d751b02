// Cut, Fill, Compute General, Properties, Layout and Edit Set on a document with one view.

#include "editing/EditCommands.h"

#include "base/MissingValue.h"
#include "editdlgs/ComputeDlgs.h"
#include "editdlgs/EditValueDlgs.h"
#include "editdlgs/GridDlgs.h"
#include "editdlgs/SelectDlgs.h"
#include "editing/EditorTask.h"
#include "editing/TransTasks.h"
#include "grid/GridRenderer.h"
#include "scopes/ScopeInfo.h"
#include "sets/Set.h"
#include "sets/SetTypes.h"
#include "tests/editing/EditorFixture.h"

namespace test {
namespace {

/// An active view over a real renderer of the document's grid.
class CoreView : public IEditorView, public IGridRenderer {
public:
    explicit CoreView(CEditorDoc& doc) : r(doc.GetGridData()) { r.Initialize(); }
    IGridRenderer* GetGridRenderer() override { return this; }
    bool IsActiveView() const override { return true; }
    void OnDocUpdate(int32_t nHint, const void*) override { hints.push_back(nHint); }
    void OnViewCommand(int32_t n) override { commands.push_back(n); }
    CSet GetSelectedCols() const override { return CSet(r.GetColSelection()); }
    CSet GetSelectedRows() const override { return CSet(r.GetRowSelection()); }
    void SaveSelection() override { r.SaveSelection(); }
    SGridPoint GetScrollPos() const override { return {r.GetScrollPos().x, r.GetScrollPos().y}; }
    SGridPoint GetCursorPos() const override { return {r.GetCursorPos().x, r.GetCursorPos().y}; }
    CGridRenderer* GetCoreRenderer() override { return &r; }

    CGridRenderer r;
    std::vector<int32_t> hints;
    std::vector<int32_t> commands;
};

class EditCommandsTest : public EditorFixture {
protected:
    EditCommandsTest()
    {
        doc.CreateGridData(5, 6, false);
        for (int32_t c = 1; c <= 5; ++c)
            for (int32_t r = 1; r <= 6; ++r)
                Cell(c, r) = float(10 * c + r);
        view = std::make_unique<CoreView>(doc);
        doc.AddView(view.get());
    }
    ~EditCommandsTest() override
    {
        doc.RemoveView(view.get());
        ClearEditDlgRunners();
        SetVarPropsDialog({});
        SetSamPropsDialog({});
    }
    float& Cell(int32_t c, int32_t r) { return doc.GetGridData()->GetColProps(c)->GetColData()[r - 1]; }
    CGridRenderer& R() { return view->r; }
    bool Shown(const std::string& part) const
    {
        for (const auto& b : hooks.boxes)
            if (b.text.find(part) != std::string::npos)
                return true;
        return false;
    }
    int32_t Done() const { return doc.GetTaskManager()->GetNumDone(); }
    std::string ColName(int32_t c) { return doc.GetGridData()->GetColName(c)->GetName(); }
    void MakeCategory(int32_t c, int32_t nLevels)
    {
        CVarProps* v = doc.GetGridData()->GetColProps(c);
        v->SetDataType(DT_CATEGORY);
        v->SetVarLevelType(2);
        for (int32_t i = 0; i < nLevels; ++i)
            v->AddCatLevel(("L" + std::to_string(i)).c_str());
        for (int32_t r = 1; r <= 6; ++r)
            Cell(c, r) = float((r - 1) % nLevels);
    }
    /// Fill answers the choice and text; returns what was offered.
    std::vector<std::string>* FillAnswers(int32_t nChoice, std::string sValue, int32_t nLevel = 0)
    {
        offered.clear();
        SetEditDlgRunner<CFillDlg>([this, nChoice, sValue, nLevel](CFillDlg& d) {
            offered = d.m_Levels;
            d.OnInitDialog();
            d.OnClicked(nChoice == 0   ? IDC_FILL_SPECIFIC
                        : nChoice == 1 ? IDC_FILL_MISSING
                                       : IDC_FILL_LEVEL_RADIO);
            d.OnTextChanged(IDC_FILL_VALUE, sValue);
            d.OnComboSelect(IDC_FILL_LEVEL, nLevel);
            return d.OnOK(true);
        });
        return &offered;
    }

    CStdEditorDoc doc;
    std::unique_ptr<CoreView> view;
    std::vector<std::string> offered;
};

// ---- Cut -------------------------------------------------------------------------------------------

TEST_F(EditCommandsTest, CutDeletesOnlyAfterASuccessfulCopy)
{
    R().SelectCols(2, 3, SEL_REPLACE);
    int copies = 0;
    OnEditCut(doc, [&](CEditorDoc&) {
        ++copies;
        return false;
    });
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(doc.GetGridData()->GetNumCols(), 5);
    EXPECT_EQ(Done(), 0);

    OnEditCut(doc, [&](CEditorDoc&) { return ++copies > 0; });
    EXPECT_EQ(doc.GetGridData()->GetNumCols(), 3);
    EXPECT_EQ(Cell(2, 1), 41.0f);
    doc.OnModifyUndo();
    EXPECT_EQ(doc.GetGridData()->GetNumCols(), 5);
    EXPECT_EQ(Cell(2, 1), 21.0f);
    EXPECT_EQ(Cell(3, 6), 36.0f);
}

TEST_F(EditCommandsTest, CutNeedsSomethingLeftOver)
{
    int copies = 0;
    const CopyCommand copy = [&](CEditorDoc&) { return ++copies > 0; };
    OnEditCut(doc, copy); // nothing selected
    R().SelectCols(1, 5, SEL_REPLACE);
    OnEditCut(doc, copy); // every column
    EXPECT_EQ(copies, 0);
    EXPECT_EQ(doc.GetGridData()->GetNumCols(), 5);
}

// ---- Fill ------------------------------------------------------------------------------------------

TEST_F(EditCommandsTest, FillWritesTheValueAndUndoRestores)
{
    struct Case {
        int32_t nChoice;
        std::string sText;
        bool bMissing;
        float fWant;
    } cases[] = {
        {0, "2.5", false, 2.5f}, {0, " -1e3", false, -1000.0f}, {0, "m", true, 0}, {0, "", true, 0},
        {1, "7", true, 0},
    };
    for (const Case& k : cases) {
        R().SelectCols(2, 2, SEL_REPLACE);
        FillAnswers(k.nChoice, k.sText);
        OnEditFill(doc);
        for (int32_t r = 1; r <= 6; ++r) {
            EXPECT_EQ(IsMiss(Cell(2, r)), k.bMissing) << k.sText;
            if (!k.bMissing) {
                EXPECT_EQ(Cell(2, r), k.fWant) << k.sText;
            }
        }
        EXPECT_EQ(Cell(3, 1), 31.0f);
        doc.OnModifyUndo();
        EXPECT_EQ(Cell(2, 4), 24.0f) << k.sText;
    }
}

TEST_F(EditCommandsTest, FillRefusesTextsThatAreNoNumber)
{
    for (const char* s : {"abc", "1x", "1.5.2", "--1"}) {
        R().SelectRows(2, 2, SEL_REPLACE);
        FillAnswers(0, s);
        OnEditFill(doc);
        EXPECT_EQ(Cell(1, 2), 12.0f) << s;
        EXPECT_EQ(Done(), 0) << s;
    }
}

TEST_F(EditCommandsTest, FillOffersTheLevelsOfOneCategoryColumn)
{
    MakeCategory(4, 3);
    R().SelectCols(4, 4, SEL_REPLACE);
    FillAnswers(2, "", 2);
    OnEditFill(doc);
    EXPECT_EQ(offered, (std::vector<std::string>{"L0", "L1", "L2"}));
    for (int32_t r = 1; r <= 6; ++r)
        EXPECT_EQ(Cell(4, r), 2.0f);

    R().SelectCols(3, 4, SEL_REPLACE); // two columns: no levels, and the category refuses
    FillAnswers(0, "1");
    OnEditFill(doc);
    EXPECT_TRUE(offered.empty());
    EXPECT_EQ(Cell(3, 1), 31.0f);
    EXPECT_TRUE(Shown("levelled variables"));
}

TEST_F(EditCommandsTest, ALockedCellInTheFilledRowsRefuses)
{
    doc.GetGridData()->GetColProps(5)->SetLockLevel(2);
    doc.GetGridData()->GetRowProps(3)->SetLockLevel(1);
    R().SelectRows(3, 3, SEL_REPLACE);
    FillAnswers(0, "0");
    OnEditFill(doc);
    EXPECT_EQ(Cell(1, 3), 13.0f);
    EXPECT_EQ(Done(), 0);
    EXPECT_TRUE(Shown("locked cells"));
    R().SelectRows(2, 2, SEL_REPLACE); // row 2 has lock level 0: 2 + 0 is no lock
    OnEditFill(doc);
    EXPECT_EQ(Cell(5, 2), 0.0f);
}

// ---- Compute General ---------------------------------------------------------------------------

TEST_F(EditCommandsTest, ComputeRunsTheExpressionOverTheChosenSets)
{
    SetEditDlgRunner<CComputeDlg>([](CComputeDlg& d) {
        EXPECT_EQ(d.aVarNames.size(), 5u);
        EXPECT_EQ(d.aSamNames.size(), 6u);
        d.OnInitDialog();
        d.OnTextChanged(IDC_COMPUTE_EXPRESSION, "V1 = V2 + 1");
        return d.OnOK(true);
    });
    OnModifyCompute(doc);
    EXPECT_EQ(Cell(1, 4), 25.0f);
    EXPECT_EQ(Done(), 1);
    doc.OnModifyUndo();
    EXPECT_EQ(Cell(1, 4), 14.0f);
}

// ---- Select Samples and Select Variables ----------------------------------------------------------

TEST_F(EditCommandsTest, SelectGivesTheGridNumbersOfTheChosenSetAndTheMethod)
{
    auto few = std::make_unique<CSet>("1-2,4");
    few->SetSetType(SET_ANYSAMS);
    few->SetSetName("Few");
    doc.GetRawData()->GetSamSets().push_back(std::move(few));
    // Grid rows 1..6 show data rows 3, 1, 2, 6, 5, 4.
    ASSERT_TRUE(R().SetRowMap({3, 1, 2, 6, 5, 4}));
    SetEditDlgRunner<CSelectSamsDlg>([](CSelectSamsDlg& d) {
        d.OnInitDialog();
        d.SetCombo().UserSetCurSel(d.SetCombo().SelectString(-1, "Few|"));
        d.OnComboSelect(IDC_SEL_METHOD, 0);
        return d.OnOK(true);
    });
    CSet set;
    int32_t nMethod = 0;
    ASSERT_TRUE(AskSelection(doc, R(), true, set, nMethod));
    // Data rows 1, 2 and 4 are shown at grid rows 2, 3 and 6.
    EXPECT_EQ(set.GetIntervalString(), "2-3,6");
    EXPECT_TRUE(set.IsSampleSet());
    EXPECT_EQ(nMethod, 1);

    SetEditDlgRunner<CSelectVarsDlg>([](CSelectVarsDlg& d) {
        d.OnInitDialog();
        d.OnClicked(IDC_SEL_BY_VARS);
        d.OnTextChanged(IDC_SEL_VAR_INTERVAL, "4-9");
        d.OnLeaveField(IDC_SEL_VAR_INTERVAL);
        return d.OnOK(true);
    });
    ASSERT_TRUE(AskSelection(doc, R(), false, set, nMethod));
    EXPECT_EQ(set.GetIntervalString(), "4-5");
    EXPECT_TRUE(set.IsVariableSet());
    EXPECT_EQ(nMethod, 3);
    // Cancel selects nothing.
    SetEditDlgRunner<CSelectVarsDlg>([](CSelectVarsDlg&) { return false; });
    EXPECT_FALSE(AskSelection(doc, R(), false, set, nMethod));
    EXPECT_TRUE(hooks.boxes.empty());
}

// ---- Properties and Layout -----------------------------------------------------------------------

TEST_F(EditCommandsTest, PropertiesRenameEverySelectedVariable)
{
    R().SelectCols(2, 4, SEL_REPLACE);
    std::string caption;
    SetVarPropsDialog([&](SVarPropsRequest& q) {
        caption = q.sCaption;
        EXPECT_TRUE(q.bNameEditable);
        EXPECT_FALSE(q.bLevelsEditable); // continuous, several selected
        q.sName = "Fat";
        return true;
    });
    doc.GetGridData()->ClearModified();
    // A second tab of a table of the same title: the progress names the table as its tab does.
    doc.SetTitle("wine");
    doc.SetShownTitle("wine (2)");
    OnModifyProperties(doc);
    EXPECT_EQ(caption, "Variable 2 - Properties");
    EXPECT_EQ(ColName(1), "*");
    for (int32_t c = 2; c <= 4; ++c)
        EXPECT_EQ(ColName(c), "Fat");
    ASSERT_FALSE(hooks.progressLabels.empty());
    EXPECT_EQ(hooks.progressLabels.front(), "Updating column properties in 'wine (2)'");
    EXPECT_TRUE(doc.GetGridData()->IsModified(MODIFY_NAMES | MODIFY_VARPROPS));
    EXPECT_EQ(view->hints.back(), HINT_COLS_CHANGED);

    doc.GetGridData()->ClearModified();
    SetVarPropsDialog([](SVarPropsRequest&) { return true; }); // name unchanged
    OnModifyProperties(doc);
    EXPECT_FALSE(doc.GetGridData()->IsModified(MODIFY_NAMES));
    EXPECT_TRUE(doc.GetGridData()->IsModified(MODIFY_VARPROPS));
}

TEST_F(EditCommandsTest, FewerLevelsTurnLargerIndicesMissing)
{
    MakeCategory(2, 4);
    R().SelectCols(2, 2, SEL_REPLACE);
    SetVarPropsDialog([](SVarPropsRequest& q) {
        EXPECT_TRUE(q.bLevelsEditable);
        EXPECT_TRUE(q.bCheckLevels);
        q.props.GetLevels().resize(2);
        return true;
    });
    OnModifyProperties(doc);
    const float want[] = {0, 1, fMissing, fMissing, 0, 1};
    for (int32_t r = 1; r <= 6; ++r)
        EXPECT_EQ(IsMiss(Cell(2, r)), IsMiss(want[r - 1])) << r;
}

TEST_F(EditCommandsTest, DeletedLevelsEmptyTheirCellsAndLaterLevelsMoveDown)
{
    // Cells 0 1 2 3 0 1 over L0..L3. Each case deletes levels through the form (and may add one).
    struct Case {
        const char* what;
        std::vector<int32_t> deleted; ///< indices at the time of each deletion
        bool bAddFirst;
        std::vector<float> want;
        std::vector<std::string> names;
    } cases[] = {
        {"second", {1}, false, {0, fMissing, 1, 2, 0, fMissing}, {"L0", "L2", "L3"}},
        {"first and then the new first",
         {0, 0},
         false,
         {fMissing, fMissing, 0, 1, fMissing, fMissing},
         {"L2", "L3"}},
        {"an added one", {4}, true, {0, 1, 2, 3, 0, 1}, {"L0", "L1", "L2", "L3"}},
        {"before an added one", {2}, true, {0, 1, fMissing, 2, 0, 1}, {"L0", "L1", "L3", "<New Level 5>"}},
    };
    for (const Case& c : cases) {
        doc.GetGridData()->GetColProps(2)->GetLevels().clear();
        MakeCategory(2, 4);
        R().SelectCols(2, 2, SEL_REPLACE);
        SetVarPropsDialog([&](SVarPropsRequest& q) {
            CVarPropsForm f(q);
            if (c.bAddFirst) {
                EXPECT_EQ(f.AddLevel(), 4);
            }
            for (int32_t n : c.deleted)
                f.DeleteLevel(n);
            return true;
        });
        OnModifyProperties(doc);
        const CVarProps* v = doc.GetGridData()->GetColProps(2);
        std::vector<std::string> names;
        for (int32_t i = 0; i < v->GetNumLevels(); ++i) {
            std::string t;
            v->GetLevel(i)->GetStrValue(&t);
            names.push_back(t);
        }
        EXPECT_EQ(names, c.names) << c.what;
        for (int32_t r = 1; r <= 6; ++r) {
            EXPECT_EQ(IsMiss(Cell(2, r)), IsMiss(c.want[size_t(r - 1)])) << c.what << " row " << r;
            if (!IsMiss(c.want[size_t(r - 1)])) {
                EXPECT_EQ(Cell(2, r), c.want[size_t(r - 1)]) << c.what << " row " << r;
            }
        }
    }
}

TEST(VarPropsForm, SampleTypeTextNamesTheDesignPointType)
{
    // The type is the sample's design point type, whatever its design point number (a cube
    // sample of point 2 is no reference sample).
    const std::pair<int32_t, const char*> cases[] = {{0, "Non-design"},   {1, "Cube"},     {3, "Star"},
                                                     {4, "Center"},       {6, "Centroid"}, {7, "Interior"},
                                                     {12, "12 (Unknown)"}};
    for (const auto& [nType, sText] : cases) {
        SSamPropsRequest q;
        q.props.SetSampleType(nType);
        q.props.SetDesignPoint(2);
        EXPECT_EQ(SamPropsTypeText(q), sText) << nType;
    }
}

TEST(VarPropsForm, TypeTextsFollowTheRecordAndTheTable)
{
    struct Case {
        bool bDesigned;
        int32_t nVarType, nDataType;
        const char *sType, *sData;
    } cases[] = {
        {false, VAR_DESIGNED, DT_CATEGORY, "Non-design", "Category"},
        {true, VAR_DESIGNED, DT_CONTINUOUS, "Designed", "Continuous"},
        {true, VAR_RESPONSE, DT_MIXTURE, "Response", "Mixture"},
        {true, VAR_NONCONTROLLABLE, DT_CONTINUOUS, "Non-controllable", "Continuous"},
        {true, 7, 9, "7", "9"},
    };
    for (const Case& c : cases) {
        SVarPropsRequest q;
        q.bDesigned = c.bDesigned;
        q.props.SetVarType(c.nVarType);
        q.props.SetDataType(c.nDataType);
        CVarPropsForm f(q);
        EXPECT_EQ(f.DesignTypeText(), c.sType) << c.nVarType;
        EXPECT_EQ(f.DataTypeText(), c.sData) << c.nDataType;
    }
}

TEST(VarPropsForm, LevelsAreAddedDeletedAndEditedWithinTheirLimits)
{
    // A real-valued variable: no level controls, OK without a level.
    SVarPropsRequest real;
    real.props.SetVarLevelType(3);
    real.bLevelsEditable = real.bCheckLevels = true;
    EXPECT_FALSE(CVarPropsForm(real).ListEnabled());
    EXPECT_FALSE(CVarPropsForm(real).CanAdd());
    EXPECT_EQ(CVarPropsForm(real).OkRefusal(), "");

    // 19 category levels: the 20th is "<New Level 20>", then Add stops; a deletion allows it again.
    SVarPropsRequest cat;
    cat.props.SetDataType(DT_CATEGORY);
    cat.props.SetVarLevelType(2);
    cat.bLevelsEditable = cat.bCheckLevels = true;
    for (int i = 0; i < 19; ++i)
        cat.props.AddCatLevel(("L" + std::to_string(i)).c_str());
    CVarPropsForm fc(cat);
    EXPECT_EQ(fc.ValueLimit(), 15);
    EXPECT_EQ(fc.AddLevel(), 19);
    EXPECT_EQ(fc.LevelEntries().back(), "      20|<New Level 20>");
    EXPECT_FALSE(fc.CanAdd());
    EXPECT_EQ(fc.AddLevel(), -1);
    EXPECT_EQ(fc.DeleteLevel(19), 18); // the last one: the new last is selected
    EXPECT_TRUE(fc.CanAdd());
    EXPECT_EQ(fc.SetLevelValue(0, "Low"), -1);
    EXPECT_EQ(fc.LevelString(0, 2), "Low");

    // Two continuous levels: Add appends 3, one decimal in the list, two in the edit.
    SVarPropsRequest cont;
    cont.props.SetDataType(DT_CONTINUOUS);
    cont.props.SetVarLevelType(2);
    cont.bLevelsEditable = cont.bCheckLevels = true;
    cont.props.AddContLevel(1.0f);
    cont.props.AddContLevel(2.0f);
    CVarPropsForm fn(cont);
    EXPECT_EQ(fn.ValueLimit(), 29);
    EXPECT_EQ(fn.AddLevel(), 2);
    EXPECT_EQ(fn.LevelEntries()[2], "       3|3.0");
    EXPECT_EQ(fn.LevelString(2, 2), "3.00");
    EXPECT_EQ(fn.SetLevelValue(1, "1,5"), 1); // the comma, nothing changed
    EXPECT_EQ(fn.LevelString(1, 2), "2.00");
    EXPECT_EQ(fn.SetLevelValue(1, "M"), -1);
    EXPECT_TRUE(IsMiss(dynamic_cast<const CVarLevelCont*>(cont.props.GetLevel(1))->GetValue()));

    // Without the right to add, levels are edited but none is added or deleted.
    cont.bCheckLevels = false;
    EXPECT_TRUE(fn.ListEnabled());
    EXPECT_FALSE(fn.CanAdd());
    EXPECT_FALSE(fn.CanDelete(0));
    cont.bCheckLevels = true;

    // Deleting every level empties the list; OK then refuses.
    EXPECT_EQ(fn.DeleteLevel(0), 0);
    EXPECT_EQ(fn.DeleteLevel(0), 0);
    EXPECT_EQ(fn.DeleteLevel(0), -1);
    EXPECT_TRUE(fn.LevelEntries().empty());
    EXPECT_EQ(fn.OkRefusal(), "You must specify at least one level for this variable");
}

TEST_F(EditCommandsTest, SamplePropertiesClearTheUndoHistory)
{
    R().SelectCols(1, 1, SEL_REPLACE);
    FillAnswers(0, "3");
    OnEditFill(doc);
    ASSERT_EQ(Done(), 1);
    R().SelectRows(5, 6, SEL_REPLACE);
    std::string caption;
    SetSamPropsDialog([&](SSamPropsRequest& q) {
        caption = q.sCaption;
        q.sName = "Batch";
        return true;
    });
    OnModifyProperties(doc);
    EXPECT_EQ(caption, "Sample 5 - Properties");
    EXPECT_EQ(doc.GetGridData()->GetRowName(6)->GetName(), "Batch");
    EXPECT_EQ(Done(), 0);
    EXPECT_EQ(view->hints.back(), HINT_ROWNAMES_CHANGED);
}

TEST_F(EditCommandsTest, LayoutSetsTheFormatOfTheSelectedVariables)
{
    R().SelectCols(2, 3, SEL_REPLACE);
    int32_t nSeenFormat = -2, nSeenDecimals = -1;
    SetEditDlgRunner<CLayoutDlg>([&](CLayoutDlg& d) {
        d.OnInitDialog();
        d.OnClicked(IDC_LAYOUT_AUTO);
        d.OnTextChanged(IDC_LAYOUT_DECIMALS, "6");
        return d.OnOK(true);
    });
    OnModifyLayout(doc);
    for (int32_t c : {2, 3}) {
        const CVarProps* v = doc.GetGridData()->GetColProps(c);
        EXPECT_EQ(v->GetFormatType(), 3);
        EXPECT_EQ(v->GetFormatWidth(), 1);
        EXPECT_EQ(v->GetFormatPrecision(), 6);
    }
    EXPECT_NE(doc.GetGridData()->GetColProps(1)->GetFormatPrecision(), 6);
    EXPECT_TRUE(doc.GetGridData()->IsModified(MODIFY_LAYOUT));
    SetEditDlgRunner<CLayoutDlg>([&](CLayoutDlg& d) {
        nSeenFormat = d.nFormat;
        nSeenDecimals = d.nDecimals;
        return false;
    });
    OnModifyLayout(doc);
    EXPECT_EQ(nSeenFormat, 0); // format type 3 is shown as the first choice
    EXPECT_EQ(nSeenDecimals, 6);
}

// ---- availability --------------------------------------------------------------------------------

TEST_F(EditCommandsTest, Availability)
{
    struct Case {
        const char* sWhat;
        int32_t nSelCols, nSelRows;
        bool bUnlocked;
        uint32_t nAllowed;
        bool cut, fill, compute, props, layout;
    } cases[] = {
        {"nothing selected", 0, 0, true, MODIFY_ALL, false, false, true, false, false},
        {"two columns", 2, 0, true, MODIFY_ALL, true, true, true, true, true},
        {"every column", 5, 0, true, MODIFY_ALL, false, true, true, true, true},
        {"rows", 0, 2, true, MODIFY_ALL, true, true, true, true, false},
        {"locked", 2, 0, false, MODIFY_ALL, false, false, false, false, true},
        {"read-only values", 2, 0, true, MODIFY_ALL & ~uint32_t(MODIFY_VALUES | MODIFY_STRUCTURE), false,
         false, false, true, true},
    };
    for (const Case& k : cases) {
        SEditCmdState s;
        s.bView = true;
        s.bStdDoc = true;
        s.bUnlocked = k.bUnlocked;
        s.nAllowed = k.nAllowed;
        s.nNumCols = 5;
        s.nNumRows = 6;
        s.nSelCols = k.nSelCols;
        s.nSelRows = k.nSelRows;
        EXPECT_EQ(IsEditCommandEnabled(kEditCutId, s), k.cut) << k.sWhat;
        EXPECT_EQ(IsEditCommandEnabled(kEditFillId, s), k.fill) << k.sWhat;
        EXPECT_EQ(IsEditCommandEnabled(kModifyComputeId, s), k.compute) << k.sWhat;
        EXPECT_EQ(IsEditCommandEnabled(kModifyPropertiesId, s), k.props) << k.sWhat;
        EXPECT_EQ(IsEditCommandEnabled(kModifyLayoutId, s), k.layout) << k.sWhat;
    }
}

} // namespace
} // namespace test

namespace test {
namespace {

TEST_F(EditCommandsTest, EditSetOpensTheOrientationOfTheSelectionAndMarksTheSets)
{
    struct Case {
        const char* sWhat;
        bool bView;
        uint32_t nAllowed;
        bool b3D, bOV2;
        bool bEnabled;
    } cases[] = {
        {"two-way", true, MODIFY_ALL, false, false, true},
        {"no view", false, MODIFY_ALL, false, false, false},
        {"sets not allowed", true, MODIFY_ALL & ~uint32_t(MODIFY_SETS), false, false, false},
        {"three-way, variables unfolded", true, MODIFY_ALL, true, true, true},
        {"three-way, samples unfolded", true, MODIFY_ALL, true, false, false},
    };
    for (const Case& k : cases) {
        SEditCmdState s;
        s.bView = k.bView;
        s.nAllowed = k.nAllowed;
        s.b3D = k.b3D;
        s.bOV2 = k.bOV2;
        EXPECT_EQ(IsEditCommandEnabled(kModifyEditSetId, s), k.bEnabled) << k.sWhat;
    }

    // The orientation shown first follows the selection; a change marks the sets and empties
    // the undo history.
    std::vector<int32_t> types;
    bool bChange = false;
    SetSetEditorRunner([&](const SSetEditorRequest& r, SSetEditorAnswer& a) {
        types.push_back(r.nDefaultSetType);
        a.bSetsChanged = bChange;
        return true;
    });
    ASSERT_TRUE(doc.SubmitTask(std::make_unique<CTransFillTask>(CSet("1"), CSet("1"), 2.5f), "Fill"));
    doc.ClearModified();
    OnModifyEditset(doc);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetTaskManager()->GetNumTasks(), 1);
    R().SelectRows(2, 3, SEL_REPLACE);
    bChange = true;
    OnModifyEditset(doc);
    SetSetEditorRunner({});
    EXPECT_EQ(types, (std::vector<int32_t>{SET_ANYVARS, SET_ANYSAMS}));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.GetGridData()->IsModified(MODIFY_SETS));
    EXPECT_EQ(doc.GetTaskManager()->GetNumTasks(), 0);
}

} // namespace
} // namespace test
