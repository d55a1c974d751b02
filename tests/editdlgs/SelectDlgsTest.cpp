// Select Variables and Select Samples: what each shows at opening and after a radio click, the
// interval check on leaving the edit, and the set OK builds from a named set, an interval or a
// level, in grid numbers.

#include "EditDlgsFixture.h"

#include "editdlgs/SelectDlgs.h"
#include "grid/GridData.h"
#include "grid/GridRenderer.h"
#include "matrix/VarLevel.h"
#include "matrix/VarProps.h"

namespace editdlgs_test {
namespace {

/// A three-way scope of primary and secondary variables over the two-way fixture table.
class ThreeWayScope : public TestScope {
public:
    // The two counts are independent of the table's own. The tests use 4 and 3 over 40 variables,
    // so an interval of 1-4 or 1-3 can't be mistaken for the two-way range 1-40.
    ThreeWayScope(CRawData* t, int32_t nPri, int32_t nSec) : TestScope(t), m_nPri(nPri), m_nSec(nSec) {}
    bool Is3D() const override { return true; }
    int32_t GetNumPriVars() const override { return m_nPri; }
    int32_t GetNumSecVars() const override { return m_nSec; }

private:
    int32_t m_nPri, m_nSec;
};

// The table has 6 samples and 40 variables, which is where the expected ranges 1-6 and 1-40 come
// from. The grid and its renderer stay null until a test calls MakeGrid; the variable tests do
// without them.
class SelectDlgs : public EditDlgs {
protected:
    SelectDlgs() : EditDlgs(6, 40) {}
    /// Opens the dialog over `s` (the fixture's scope by default).
    static void OpenOn(CSelectDlgBase& d, CScopeInfo& s)
    {
        // The dialog fills its controls from the scope, so this comes before OnInitDialog.
        d.pScopeInfo = &s;
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(d.OnInitDialog());
    }
    /// Types into the interval edit and leaves it; whether the text was accepted.
    static bool Type(CSelectDlgBase& d, const std::string& s)
    {
        // The dialog names its own interval edit, so one helper serves both the variable and the
        // sample dialog. A text that is refused stays in the edit.
        d.OnTextChanged(d.GetIntervalId(), s);
        return d.OnLeaveField(d.GetIntervalId());
    }
    static void ChooseSet(CSelectDlgBase& d, const std::string& sName)
    {
        // The bar after the name closes the search text, as in the combos of the transformation
        // dialogs.
        const int n = d.SetCombo().SelectString(-1, sName + "|");
        // An unknown name stops here, before an index of -1 could be passed on as the user's
        // choice.
        ASSERT_GE(n, 0) << sName;
        d.SetCombo().UserSetCurSel(n);
    }
    /// A grid over the fixture table with its renderer.
    void MakeGrid()
    {
        // The subgrid has to be in the grid before the data pointers are updated. The renderer is
        // built last because it works on a raw pointer to the finished grid.
        grid = std::make_unique<CGridData>(4, 1);
        grid->Initialize();
        grid->AddSubGrid(table->CreateMatrixInfo(0, false), "");
        grid->UpdateDataPointers();
        renderer = std::make_unique<CGridRenderer>(grid.get());
        renderer->Initialize();
    }
    /// Variable `nVar` of the grid becomes a category variable with the levels and cell values
    /// (level indices; fMissing for a missing cell) of data rows 1...
    void MakeCategory(int32_t nVar, std::vector<std::string> levels, const std::vector<float>& cells)
    {
        // Grid variables count from 1: nVar 3 is the one the dialog lists as V3.
        CVarProps* v = grid->GetColProps(nVar);
        v->SetDataType(DT_CATEGORY);
        v->SetVarLevelType(VL_N_LEVEL);
        // The order of adding gives the index that the cells hold: with {"lo", "hi"}, a cell of 0
        // means lo and a cell of 1 means hi.
        for (const std::string& s : levels)
            v->AddCatLevel(s.c_str());
        // The column data counts from 0, so cells[0] goes to data row 1. Rows beyond the given
        // cells keep their values.
        for (size_t i = 0; i < cells.size(); ++i)
            v->GetColData()[i] = cells[i];
    }
    // Compares sets as text; the string is in ascending order with runs joined, so a typed "7-9,2"
    // reads back as "2,7-9".
    static std::string Members(const CSet& s) { return s.GetIntervalString(); }

    // Declared before the renderer, which points into it: members are destroyed in reverse order,
    // so the renderer goes first.
    std::unique_ptr<CGridData> grid;
    std::unique_ptr<CGridRenderer> renderer;
};

// ---- variables ----------------------------------------------------------------------------------

TEST_F(SelectDlgs, VariablesOpenOnTheDefaultSetWithTheIntervalOffAndTheRadiosSwitchThem)
{
    CSelectVarsDlg d;
    OpenOn(d, *scope);
    EXPECT_EQ(d.Control(IDC_SEL_METHOD)->items, (std::vector<std::string>{"Add", "Remove", "Select"}));
    // Entry 2 is Select; OK reports the entry plus one in m_nMethod.
    EXPECT_EQ(d.GetCurSel(IDC_SEL_METHOD), 2);
    EXPECT_EQ(d.SetCombo().GetSelectedSetName(), "All Variables");
    EXPECT_TRUE(d.IsChecked(IDC_SEL_BY_SET));
    EXPECT_TRUE(d.IsEnabled(IDC_SEL_SET_COMBO));
    EXPECT_TRUE(d.IsEnabled(IDC_SEL_DEFINE));
    EXPECT_FALSE(d.IsEnabled(IDC_SEL_VAR_INTERVAL));
    // The button for the whole range belongs to the interval, so it is off as long as the set
    // radio is on.
    EXPECT_FALSE(d.IsEnabled(IDC_SEL_ALL));
    EXPECT_EQ(d.GetInitialFocus(), IDC_SEL_SET_COMBO);
    // A two-way table: no primary and secondary choices.
    EXPECT_TRUE(d.Control(IDC_SEL_BY_VARS)->bVisible);
    EXPECT_FALSE(d.Control(IDC_SEL_BY_PRIVARS)->bVisible);
    EXPECT_FALSE(d.Control(IDC_SEL_BY_SECVARS)->bVisible);

    d.OnClicked(IDC_SEL_BY_VARS);
    EXPECT_FALSE(d.IsChecked(IDC_SEL_BY_SET));
    EXPECT_FALSE(d.IsEnabled(IDC_SEL_SET_COMBO));
    EXPECT_FALSE(d.IsEnabled(IDC_SEL_DEFINE));
    EXPECT_TRUE(d.IsEnabled(IDC_SEL_VAR_INTERVAL));
    EXPECT_EQ(d.GetFocusRequest(), IDC_SEL_VAR_INTERVAL);
    EXPECT_EQ(d.GetFocusSelTo(), -1); // the whole text
    // Writes out the full range of the table instead of leaving the edit empty, since an empty
    // interval is refused at OK.
    d.OnClicked(IDC_SEL_ALL);
    EXPECT_EQ(d.GetText(IDC_SEL_VAR_INTERVAL), "1-40");
    d.OnClicked(IDC_SEL_BY_SET);
    EXPECT_TRUE(d.IsEnabled(IDC_SEL_SET_COMBO));
    EXPECT_FALSE(d.IsEnabled(IDC_SEL_ALL));
    EXPECT_EQ(d.GetFocusRequest(), IDC_SEL_SET_COMBO);
}

TEST_F(SelectDlgs, LeavingTheIntervalChecksItAndCutsItToTheTable)
{
    struct SCase {
        const char* sTyped;
        bool bAccepted;
        const char* sShown;
        long nSelFrom; ///< the character selected after a refusal
    };
    // Two outcomes are mixed here. Numbers outside 1 to 40 are cut without a message: 5-500
    // becomes 5-40 and 0-3 becomes 1-3. Text that can't be read is refused and kept, with the
    // offending character selected: the x of "3-1x" is at position 3, counted from 0, and
    // "12345678" is stopped at its eighth digit, position 7.
    const SCase cases[] = {
        {"3-1x", false, "3-1x", 3},         {"5-500", true, "5-40", -1}, {"", true, "", -1},
        {" 2, 4-6 ", true, "2,4-6", -1},    {"0-3", true, "1-3", -1},    {"a", false, "a", 0},
        {"12345678", false, "12345678", 7},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.sTyped);
        hooks.boxes.clear();
        CSelectVarsDlg d;
        OpenOn(d, *scope);
        d.OnClicked(IDC_SEL_BY_VARS);
        // The radio click has already asked for the focus on this very edit. Without clearing
        // that, the focus check after a refusal would pass even if the refusal asked for nothing.
        d.ClearFocusRequest();
        EXPECT_EQ(Type(d, c.sTyped), c.bAccepted);
        EXPECT_EQ(d.GetText(IDC_SEL_VAR_INTERVAL), c.sShown);
        if (c.bAccepted) {
            EXPECT_EQ(Boxes(), 0u);
            continue;
        }
        EXPECT_EQ(LastBox(), "You have specified an invalid variable interval.\nPlease retype");
        EXPECT_EQ(d.GetFocusRequest(), IDC_SEL_VAR_INTERVAL);
        EXPECT_EQ(d.GetFocusSelFrom(), c.nSelFrom);
        // The end of the selection is exclusive, so exactly one character is marked.
        EXPECT_EQ(d.GetFocusSelTo(), c.nSelFrom + 1);
    }
}

TEST_F(SelectDlgs, VariablesOkBuildsTheSetAndMethodOrRefuses)
{
    AddVarSet("Odd", "1,3,5");
    struct SCase {
        const char* sName;
        int32_t nRadio;     ///< clicked before OK (0: none, the set radio)
        const char* sSet;   ///< the set chosen ("" the default)
        const char* sTyped; ///< the interval typed (and left)
        int nMethod;        ///< the method list's entry
        bool bOk;
        const char* sMembers;
        const char* sBox;
    };
    // The last two rows pass the check on leaving and fail only at OK. The blanks are trimmed to
    // nothing, and 41-50 lies wholly beyond variable 40, so cutting it to the table leaves nothing
    // either; both then get the message for an interval that was not given.
    const SCase cases[] = {
        {"named set, Add", 0, "Odd", "", 0, true, "1,3,5", nullptr},
        {"all variables", 0, "", "", 2, true, "1-40", nullptr},
        {"interval, Remove", IDC_SEL_BY_VARS, "", "7-9,2", 1, true, "2,7-9", nullptr},
        {"empty interval", IDC_SEL_BY_VARS, "", "   ", 2, false, "",
         "You have not specified a variable interval"},
        {"interval beyond the table", IDC_SEL_BY_VARS, "", "41-50", 2, false, "",
         "You have not specified a variable interval"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.sName);
        hooks.boxes.clear();
        CSelectVarsDlg d;
        OpenOn(d, *scope);
        // An empty name leaves the set the dialog opened with, All Variables.
        if (*c.sSet)
            ChooseSet(d, c.sSet);
        if (c.nRadio) {
            d.OnClicked(c.nRadio);
            Type(d, c.sTyped);
        }
        d.OnComboSelect(IDC_SEL_METHOD, c.nMethod);
        // Drops the request made by the radio click, so that the one checked after a refusal comes
        // from OK.
        d.ClearFocusRequest();
        ASSERT_EQ(d.OnOK(true), c.bOk);
        if (!c.bOk) {
            EXPECT_EQ(LastBox(), c.sBox);
            EXPECT_EQ(d.GetFocusRequest(), IDC_SEL_VAR_INTERVAL);
            // With nothing typed there is no single wrong character, so the whole text is
            // selected.
            EXPECT_EQ(d.GetFocusSelTo(), -1);
            continue;
        }
        EXPECT_EQ(Boxes(), 0u);
        EXPECT_EQ(Members(d.m_Set), c.sMembers);
        EXPECT_TRUE(d.m_Set.IsVariableSet());
        // The list counts from 0 and the result from 1: Add is 1, Remove 2 and Select 3.
        EXPECT_EQ(d.m_nMethod, c.nMethod + 1);
    }
    // OK never reached while the focus stays in a field.
    CSelectVarsDlg d;
    OpenOn(d, *scope);
    EXPECT_FALSE(d.OnOK(false));
}

TEST_F(SelectDlgs, ThreeWayVariablesOfferPrimaryAndSecondaryIntervals)
{
    ThreeWayScope s3(table.get(), 4, 3);
    {
        CSelectVarsDlg d;
        OpenOn(d, s3);
        // The plain variable radio gives way to the primary and secondary ones; it is disabled as
        // well as hidden.
        EXPECT_FALSE(d.Control(IDC_SEL_BY_VARS)->bVisible);
        EXPECT_FALSE(d.IsEnabled(IDC_SEL_BY_VARS));
        EXPECT_TRUE(d.Control(IDC_SEL_BY_PRIVARS)->bVisible);
        EXPECT_TRUE(d.Control(IDC_SEL_BY_SECVARS)->bVisible);
        d.OnClicked(IDC_SEL_BY_PRIVARS);
        EXPECT_TRUE(d.IsChecked(IDC_SEL_BY_PRIVARS));
        EXPECT_FALSE(d.IsChecked(IDC_SEL_BY_SET));
        EXPECT_TRUE(d.IsEnabled(IDC_SEL_VAR_INTERVAL));
        // The same button follows the radio in force: 1-4 for the primary variables here, 1-3 for
        // the secondary ones below.
        d.OnClicked(IDC_SEL_ALL);
        EXPECT_EQ(d.GetText(IDC_SEL_VAR_INTERVAL), "1-4");
        d.OnClicked(IDC_SEL_BY_SECVARS);
        EXPECT_FALSE(d.IsChecked(IDC_SEL_BY_PRIVARS));
        d.OnClicked(IDC_SEL_ALL);
        EXPECT_EQ(d.GetText(IDC_SEL_VAR_INTERVAL), "1-3");
        // Back to the set: both clear.
        d.OnClicked(IDC_SEL_BY_SET);
        EXPECT_FALSE(d.IsChecked(IDC_SEL_BY_PRIVARS));
        EXPECT_FALSE(d.IsChecked(IDC_SEL_BY_SECVARS));
    }
    struct SCase {
        int32_t nRadio;
        const char* sTyped;
        bool bOk;
        int32_t nType;
        int32_t nUsing;
        const char* sBox;
    };
    // Unlike the two-way interval, these are not cut to the range. "3-5" with four primary
    // variables is accepted on leaving the edit and refused at OK, with the range in the message.
    const SCase cases[] = {
        {IDC_SEL_BY_PRIVARS, "1-3", true, SET_ANYPRIVARS, 2, nullptr},
        {IDC_SEL_BY_SECVARS, "2", true, SET_ANYSECVARS, 3, nullptr},
        {IDC_SEL_BY_PRIVARS, "3-5", false, 0, 0,
         "Please specify a variable interval within the range 1 to 4"},
        {IDC_SEL_BY_SECVARS, "4", false, 0, 0, "Please specify a variable interval within the range 1 to 3"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.sTyped);
        hooks.boxes.clear();
        CSelectVarsDlg d;
        OpenOn(d, s3);
        d.OnClicked(c.nRadio);
        ASSERT_TRUE(Type(d, c.sTyped));
        ASSERT_EQ(d.OnOK(true), c.bOk);
        if (!c.bOk) {
            EXPECT_EQ(LastBox(), c.sBox);
            continue;
        }
        EXPECT_EQ(Members(d.m_Set), c.sTyped);
        EXPECT_EQ(d.m_Set.GetSetType(), c.nType);
        // 2 stands for primary and 3 for secondary variables; it goes along with the set type
        // checked above.
        EXPECT_EQ(d.m_nSelectUsing, c.nUsing);
    }
}

// ---- samples ------------------------------------------------------------------------------------

TEST_F(SelectDlgs, SamplesWithoutLevelCodedVariablesOfferNoLevelledChoice)
{
    MakeGrid();
    CSelectSamsDlg d(scope.get(), renderer.get());
    ASSERT_TRUE(d.OnInitDialog());
    EXPECT_EQ(d.SetCombo().GetSelectedSetName(), "All Samples");
    EXPECT_FALSE(d.IsEnabled(IDC_SEL_BY_LEVEL));
    EXPECT_TRUE(d.Control(IDC_SEL_LEVEL_VAR)->items.empty());
    // The radio is disabled, and a click on it changes nothing: the set radio stays checked.
    d.OnClicked(IDC_SEL_BY_LEVEL);
    EXPECT_TRUE(d.IsChecked(IDC_SEL_BY_SET));
    EXPECT_FALSE(d.IsEnabled(IDC_SEL_LEVEL_VAR));
    d.OnClicked(IDC_SEL_BY_SAMS);
    EXPECT_FALSE(d.IsEnabled(IDC_SEL_LEVEL_VAR));
    EXPECT_FALSE(d.IsEnabled(IDC_SEL_SET_COMBO));
    EXPECT_TRUE(d.IsEnabled(IDC_SEL_SAM_INTERVAL));
    d.OnClicked(IDC_SEL_ALL);
    EXPECT_EQ(d.GetText(IDC_SEL_SAM_INTERVAL), "1-6");
    EXPECT_FALSE(Type(d, "1-2;"));
    EXPECT_EQ(LastBox(), "You have specified an invalid sample interval.\nPlease retype");
    // The semicolon is at position 3 of "1-2;", counted from 0.
    EXPECT_EQ(d.GetFocusSelFrom(), 3);
    // The grid has six samples, so 4-99 is cut to 4-6.
    EXPECT_TRUE(Type(d, "4-99"));
    EXPECT_EQ(d.GetText(IDC_SEL_SAM_INTERVAL), "4-6");
    EXPECT_TRUE(d.OnOK(true));
    EXPECT_EQ(Members(d.m_Set), "4-6");
    EXPECT_EQ(d.m_Set.GetSetType(), SET_ANYSAMS);
}

TEST_F(SelectDlgs, LevelsSelectGridRowsAndMissingCellsAlwaysDiffer)
{
    MakeGrid();
    // Data rows 1..6 of V3: lo, hi, missing, lo, hi, lo; the grid shows them in reverse.
    MakeCategory(3, {"lo", "hi"}, {0, 1, fMissing, 0, 1, 0});
    // A variable with a single level in use: "= c" takes all six rows and "= a" none.
    MakeCategory(7, {"a", "b", "c"}, {2, 2, 2, 2, 2, 2});
    ASSERT_TRUE(renderer->SetRowMap({6, 5, 4, 3, 2, 1}));
    {
        CSelectSamsDlg d(scope.get(), renderer.get());
        ASSERT_TRUE(d.OnInitDialog());
        EXPECT_EQ(d.Control(IDC_SEL_LEVEL_VAR)->items, (std::vector<std::string>{"V3", "V7"}));
        EXPECT_EQ(d.Control(IDC_SEL_OPERATOR)->items, (std::vector<std::string>{"=", "<>"}));
        // The level list is filled at opening from the first variable, V3, although the level
        // radio is not yet chosen.
        EXPECT_EQ(d.Control(IDC_SEL_LEVEL)->items, (std::vector<std::string>{"lo", "hi"}));
        EXPECT_FALSE(d.IsEnabled(IDC_SEL_LEVEL_VAR));
        d.OnClicked(IDC_SEL_BY_LEVEL);
        for (int32_t n : {IDC_SEL_LEVEL_VAR, IDC_SEL_OPERATOR, IDC_SEL_LEVEL, IDC_SEL_LEVEL_VAR_LABEL})
            EXPECT_TRUE(d.IsEnabled(n)) << n;
        EXPECT_FALSE(d.IsEnabled(IDC_SEL_SET_COMBO));
        EXPECT_FALSE(d.IsEnabled(IDC_SEL_SAM_INTERVAL));
        EXPECT_EQ(d.GetFocusRequest(), IDC_SEL_LEVEL_VAR);
        d.OnComboSelect(IDC_SEL_LEVEL_VAR, 1);
        EXPECT_EQ(d.Control(IDC_SEL_LEVEL)->items, (std::vector<std::string>{"a", "b", "c"}));
        // A change of variable fills the level list anew and goes back to its first entry.
        EXPECT_EQ(d.GetCurSel(IDC_SEL_LEVEL), 0);
    }
    struct SCase {
        int nVar, nOp, nLevel;
        const char* sMembers;
    };
    // The third row picks what is not hi. Hi is at data rows 2 and 5, shown at grid rows 5 and 2,
    // so 1, 3, 4 and 6 remain, the missing cell's grid row 4 among them. In the last row no cell
    // matches, and OK still succeeds, with an empty set.
    const SCase cases[] = {
        {0, 0, 0, "1,3,6"}, // lo at data rows 1, 4, 6: grid rows 6, 3, 1
        {0, 1, 0, "2,4-5"}, // the missing cell of data row 3 (grid row 4) differs
        {0, 1, 1, "1,3-4,6"}, {1, 0, 2, "1-6"}, {1, 0, 0, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.nVar) + " " + std::to_string(c.nOp) + " " + std::to_string(c.nLevel));
        CSelectSamsDlg d(scope.get(), renderer.get());
        ASSERT_TRUE(d.OnInitDialog());
        d.OnClicked(IDC_SEL_BY_LEVEL);
        // The variable comes before the level, because choosing it resets the level to the first
        // entry.
        d.OnComboSelect(IDC_SEL_LEVEL_VAR, c.nVar);
        d.OnComboSelect(IDC_SEL_OPERATOR, c.nOp);
        d.OnComboSelect(IDC_SEL_LEVEL, c.nLevel);
        ASSERT_TRUE(d.OnOK(true));
        EXPECT_EQ(Members(d.m_Set), c.sMembers);
        EXPECT_EQ(d.m_Set.GetSetType(), SET_ANYSAMS);
    }
    // The case without a match gave no message either.
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(SelectDlgs, ANamedSampleSetBecomesTheGridRowsShowingItsSamples)
{
    MakeGrid();
    AddSamSet("First", "1-2");
    // Entry n is the data row shown at grid row n. This map is not its own inverse, unlike the
    // plain reversal above, so it tells the two directions apart: read the wrong way round,
    // samples 1 and 2 would give 1,3 instead of 2-3.
    ASSERT_TRUE(renderer->SetRowMap({3, 1, 2, 6, 5, 4}));
    CSelectSamsDlg d(scope.get(), renderer.get());
    ASSERT_TRUE(d.OnInitDialog());
    ChooseSet(d, "First");
    d.OnComboSelect(IDC_SEL_METHOD, 1);
    ASSERT_TRUE(d.OnOK(true));
    // Data rows 1 and 2 are shown at grid rows 2 and 3.
    EXPECT_EQ(Members(d.m_Set), "2-3");
    EXPECT_TRUE(d.m_Set.IsSampleSet());
    EXPECT_EQ(d.m_nMethod, 2);
}

TEST_F(SelectDlgs, ContinuousLevelsShowTheirCellTextsAndMissingAsM)
{
    MakeGrid();
    CVarProps* v = grid->GetColProps(2);
    v->SetDataType(DT_CONTINUOUS);
    v->SetVarLevelType(VL_N_LEVEL);
    v->AddContLevel(1.5f);
    v->AddContLevel(20.0f);
    // The missing level is put into the list directly, and the list owns it.
    v->GetLevels().push_back(std::make_unique<CVarLevelCont>(fMissing));
    // V2 is the only variable with levels, so its levels are listed without a choice being made.
    CSelectSamsDlg d(scope.get(), renderer.get());
    ASSERT_TRUE(d.OnInitDialog());
    const auto& items = d.Control(IDC_SEL_LEVEL)->items;
    ASSERT_EQ(items.size(), 3u);
    // The cell value passed in is the index of the level, 0 or 1, not the level's own value of 1.5
    // or 20.
    EXPECT_EQ(items[0], v->FormatCellValue(0.0f, 0, false));
    EXPECT_EQ(items[1], v->FormatCellValue(1.0f, 0, false));
    // Guards the two checks above: they would also hold if both levels were shown with the same
    // text.
    EXPECT_NE(items[0], items[1]);
    EXPECT_EQ(items[2], "m");
}

} // namespace
} // namespace editdlgs_test
