// The category variable wizard's pages (generated level names, the limit of 20, ordering,
// overlapping sample sets, Define), its page order and result, and the conversion records and
// ranges dialog (equal widths, the last level's rule, refused cell entries, disabled controls).

#include "EditDlgsFixture.h"

#include "appcore/ListEditState.h"
#include "editdlgs/CatVarDlgs.h"
#include "matrix/VarLevel.h"

namespace editdlgs_test {
namespace {

// Gives every test here a table scope and the helpers that drive the wizard pages through their
// own handlers, so a test sets fields, calls the handler a button would call, then reads the
// lists, the message boxes and the focus request.
class CatVarDlgs : public EditDlgs {
protected:
    CatVarDlgs() : EditDlgs(6, 4) {}
    // An editor runner is installed through a free function and not on a page, so it is dropped
    // here, after each test, to keep a test's lambda from answering another test's Define.
    ~CatVarDlgs() override { ClearEditDlgRunners(); }
    // Column 0 holds the name in the lists of the sets page but the running number in the levels
    // page, where Names(p.Rows(), 0) gives "1", "2", "3". Each row must have a cell at nCol, as
    // the index is not checked.
    static std::vector<std::string> Names(const std::vector<SCvwRow>& rows, size_t nCol = 0)
    {
        std::vector<std::string> v;
        for (const SCvwRow& r : rows)
            v.push_back(r.cells[nCol]);
        return v;
    }
    // Names go in through OnAdd, so its rules apply: a name that repeats an earlier one would come
    // out as a generated name and not as given.
    static void AddLevels(CCVWLevelsPage& p, std::initializer_list<const char*> names)
    {
        for (const char* s : names) {
            p.m_sLevelName = s;
            p.OnAdd();
        }
    }
    /// Selects the shown row of `sName` in a list of the sets page and presses Add or Remove.
    static void Move(CCVWSelSetsPage& p, const std::string& sName, bool bAdd)
    {
        // The row handed to OnSelectRow is a position in the sorted display, not in the name
        // array. With the sets low, High, Middle, Mid2, "low" is entry 0 of the array but row 1 on
        // screen, so the search runs over the shown names.
        const std::vector<std::string> shown = Names(bAdd ? p.AvailRows() : p.SelRows());
        const auto it = std::find(shown.begin(), shown.end(), sName);
        // A fatal assertion in a helper leaves only the helper: the calling test is marked failed
        // but runs on, with nothing moved.
        ASSERT_NE(it, shown.end()) << sName;
        p.OnSelectRow(bAdd ? IDC_CVW_AVAILABLE : IDC_CVW_SELECTED, int32_t(it - shown.begin()));
        if (bAdd)
            p.OnAdd();
        else
            p.OnRemove();
    }
};

// ---- specify levels page ------------------------------------------------------------------------

TEST_F(CatVarDlgs, AddGivesTypedOrGeneratedNamesUpToTwentyLevels)
{
    struct SCase {
        std::vector<std::string> before;
        const char* sTyped;
        const char* sAdded; // null: refused with the limit message
    };
    std::vector<std::string> nineteen;
    for (int i = 1; i <= 19; ++i)
        nineteen.push_back("L" + std::to_string(i));
    std::vector<std::string> twenty = nineteen;
    twenty.push_back("L20");
    // Typed text is trimmed, and a blank or already used name, compared without case, is replaced.
    // The generated number starts at the count plus one and skips names in use: after A and <New
    // Level 3>, "a" is taken, 2 + 1 = 3 is taken too, so 4 is used. With twenty levels even the
    // unused name "x" is refused.
    const SCase cases[] = {
        {{}, "", "<New Level 1>"},
        {{}, "  Low  ", "Low"},
        {{"A", "<New Level 3>"}, "a", "<New Level 4>"},
        {{"A", "B"}, "b", "<New Level 3>"},
        {nineteen, "", "<New Level 20>"},
        {twenty, "x", nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.sTyped) + " after " + std::to_string(c.before.size()));
        // The recorded boxes outlive the page made in each pass, so they are emptied here;
        // otherwise a message from an earlier case would count against this one.
        hooks.boxes.clear();
        CCVWLevelsPage p;
        p.m_aLevelNames = c.before;
        p.m_sLevelName = c.sTyped;
        p.OnAdd();
        if (!c.sAdded) {
            EXPECT_EQ(LastBox(), "It cannot be more than 20 levels in a category variable");
            EXPECT_EQ(p.m_aLevelNames, c.before);
            continue;
        }
        EXPECT_TRUE(hooks.boxes.empty());
        // This has to be fatal: on an empty list the back() below would be undefined behaviour.
        ASSERT_EQ(p.m_aLevelNames.size(), c.before.size() + 1);
        EXPECT_EQ(p.m_aLevelNames.back(), c.sAdded);
        // The field keeps its text, selected, with the focus.
        EXPECT_EQ(p.m_sLevelName, c.sTyped);
        EXPECT_TRUE(p.m_bSelectFieldText);
        EXPECT_EQ(p.TakeFocusRequest(), IDC_CVW_LEVELNAME);
    }
}

TEST_F(CatVarDlgs, LevelsMoveAndGoWithTheSelectionAndButtonsFollowIt)
{
    CCVWLevelsPage p;
    AddLevels(p, {"a", "b", "c"});
    EXPECT_EQ(Names(p.Rows(), 0), (std::vector<std::string>{"1", "2", "3"}));
    // Without a selection each button tells so and changes nothing.
    p.OnRemove();
    EXPECT_EQ(LastBox(), "You have to select a level to remove !");
    // The icon bits of the box type are zero, so this message is shown without any icon.
    EXPECT_EQ(hooks.boxes.back().type & plat::MB_ICONMASK, 0u);
    p.OnMoveUp();
    EXPECT_EQ(LastBox(), "You have to select a level to move !");
    p.OnMoveDown();
    EXPECT_EQ(LastBox(), "You have to select a level to move !");
    EXPECT_FALSE(p.IsDownEnabled());

    struct SStep {
        int32_t nSelect;
        void (CCVWLevelsPage::*action)();
        std::vector<std::string> after;
        int32_t nSelAfter;
        bool bRemove, bUp, bDown;
    };
    // The steps share one page, so each starts from the list the one before left. The selection
    // travels with the moved level: moving row 0 down turns a, b, c into b, a, c and selects row
    // 1. A move past either end changes nothing and keeps the selection, while removing a level
    // clears it to -1 and disables all three buttons.
    const SStep steps[] = {
        {0, &CCVWLevelsPage::OnMoveUp, {"a", "b", "c"}, 0, true, false, true},
        {0, &CCVWLevelsPage::OnMoveDown, {"b", "a", "c"}, 1, true, true, true},
        {1, &CCVWLevelsPage::OnMoveDown, {"b", "c", "a"}, 2, true, true, false},
        {2, &CCVWLevelsPage::OnMoveDown, {"b", "c", "a"}, 2, true, true, false},
        {2, &CCVWLevelsPage::OnMoveUp, {"b", "a", "c"}, 1, true, true, true},
        {1, &CCVWLevelsPage::OnRemove, {"b", "c"}, -1, false, false, false},
    };
    for (const SStep& s : steps) {
        p.OnSelectRow(s.nSelect);
        (p.*s.action)();
        EXPECT_EQ(p.m_aLevelNames, s.after);
        EXPECT_EQ(p.m_nSel, s.nSelAfter);
        EXPECT_EQ(p.IsRemoveEnabled(), s.bRemove);
        EXPECT_EQ(p.IsUpEnabled(), s.bUp);
        EXPECT_EQ(p.IsDownEnabled(), s.bDown);
    }
}

TEST_F(CatVarDlgs, InPlaceEditRenamesOnlyTheLevelColumnAndMovesAsTheKeySays)
{
    using namespace listedit;
    EXPECT_FALSE(CCVWLevelsPage::CanEditColumn(0));
    EXPECT_TRUE(CCVWLevelsPage::CanEditColumn(1));
    struct SCase {
        int32_t nRow;
        const char* sText;
        int32_t nAction;
        const char* sNameAfter;
        // Row whose editing starts next, or -1 when editing ends.
        int32_t nNext;
    };
    // Enter ends the edit, Up and Shift+Tab go to the row above, Tab and Down to the one below,
    // and a step off the list gives -1, as with Up on row 0 or Down on row 2. Cancel drops the
    // text. "X" is refused for row 1 because "x" in row 0 is the same name without case, so "y"
    // stays.
    const SCase cases[] = {
        {1, " mid ", LE_ENTER, "mid", -1}, {1, "mid", LE_UP, "mid", 0},
        {0, "mid", LE_UP, "mid", -1},      {1, "mid", LE_TAB, "mid", 2},
        {2, "mid", LE_DOWN, "mid", -1},    {1, "other", LE_CANCEL, "y", -1},
        {1, "X", LE_ENTER, "y", -1},       {1, "mid", LE_SHIFT_TAB, "mid", 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.sText);
        CCVWLevelsPage p;
        p.m_aLevelNames = {"x", "y", "z"};
        EXPECT_EQ(p.OnEndEdit(c.nRow, c.sText, c.nAction), c.nNext);
        EXPECT_EQ(p.m_aLevelNames[size_t(c.nRow)], c.sNameAfter);
    }
}

// ---- select sets page ---------------------------------------------------------------------------

TEST_F(CatVarDlgs, SetsPageOffersUserSetsSortedAndKeepsSelectedSetsApart)
{
    AddSamSet("low", "1-2");
    AddSamSet("High", "5-6");
    AddSamSet("Middle", "2-4");
    AddSamSet("Mid2", "3-4");
    // Mid2, the set added last, gets this type explicitly; the page is expected to offer it along
    // with the others.
    table->GetSamSets().back()->SetSetType(SET_ANYSAMS);
    CCVWSelSetsPage p(scope.get());
    p.OnCreate();
    // Predefined sets stay out; the list is sorted ignoring case and rows carry array indices.
    EXPECT_EQ(p.m_aAvailSetNames, (std::vector<std::string>{"low", "High", "Middle", "Mid2"}));
    const std::vector<SCvwRow> rows = p.AvailRows();
    EXPECT_EQ(Names(rows), (std::vector<std::string>{"High", "low", "Mid2", "Middle"}));
    // High is shown first but is entry 1 of m_aAvailSetNames, and it is this index that leads back
    // from a sorted row to the array.
    EXPECT_EQ(rows[0].nIndex, 1);
    EXPECT_EQ(rows[0].cells[1], "5-6");
    EXPECT_FALSE(p.IsAddEnabled());

    p.OnAdd();
    EXPECT_EQ(LastBox(), "Select a set to add first!");
    p.OnRemove();
    EXPECT_EQ(LastBox(), "Select a set to remove first!");

    Move(p, "low", true);
    // A move sends the focus to the list that received the set and leaves no selection in either
    // list, which is why both buttons are disabled afterwards.
    EXPECT_EQ(p.TakeFocusRequest(), IDC_CVW_SELECTED);
    EXPECT_FALSE(p.IsAddEnabled());
    EXPECT_FALSE(p.IsRemoveEnabled());
    // Middle shares sample 2 with low.
    hooks.boxes.clear();
    Move(p, "Middle", true);
    EXPECT_EQ(LastBox(), "This set overlaps one or more already selected sets");
    // Samples 3-4 also occur in Middle, but Middle was refused and is not selected, so only low
    // (1-2) counts and Mid2 is accepted.
    Move(p, "Mid2", true);
    Move(p, "High", true);
    // The selected names keep the order in which they were added; they are not sorted like the
    // displayed rows.
    EXPECT_EQ(p.m_aSelSetNames, (std::vector<std::string>{"low", "Mid2", "High"}));
    EXPECT_EQ(p.m_aAvailSetNames, (std::vector<std::string>{"Middle"}));
    Move(p, "low", false);
    EXPECT_EQ(p.TakeFocusRequest(), IDC_CVW_AVAILABLE);
    // A set that is put back goes to the end of the array, not to its former place.
    EXPECT_EQ(p.m_aAvailSetNames, (std::vector<std::string>{"Middle", "low"}));
    EXPECT_EQ(p.m_aSelSetNames, (std::vector<std::string>{"Mid2", "High"}));
}

TEST_F(CatVarDlgs, SetsPageRefusesATwentyFirstSetAndLeavesHiddenSetsOut)
{
    // The sets below use samples up to 25, so a larger table is made before any set is added.
    MakeTable(30, 2);
    // Each set holds one sample of its own, so no two overlap and the limit is the only rule left
    // that can refuse S121.
    for (int i = 1; i <= 21; ++i)
        AddSamSet("S" + std::to_string(100 + i), std::to_string(i));
    AddSamSet("$Hidden$", "25");
    CCVWSelSetsPage p(scope.get());
    p.OnCreate();
    EXPECT_EQ(p.m_aAvailSetNames.size(), 21u);
    for (int i = 1; i <= 20; ++i)
        Move(p, "S" + std::to_string(100 + i), true);
    hooks.boxes.clear();
    Move(p, "S121", true);
    EXPECT_EQ(LastBox(), "It cannot be more than 20 levels in a category variable");
    EXPECT_EQ(p.m_aSelSetNames.size(), 20u);
    EXPECT_EQ(p.m_aAvailSetNames, (std::vector<std::string>{"S121"}));
}

TEST_F(CatVarDlgs, DefineFollowsRenamedAndChangedSetsOfTheSetEditor)
{
    AddSamSet("A", "1-2");
    AddSamSet("B", "3-4");
    AddSamSet("C", "5");
    CCVWSelSetsPage p(scope.get());
    p.OnCreate();
    Move(p, "A", true);
    Move(p, "B", true);
    // The editor renames C to D, makes B overlap A and adds E; Cancel changes nothing.
    SetSetEditorRunner([](const SSetEditorRequest& r, SSetEditorAnswer& a) {
        // The page asks the editor to create new sets with this type by default.
        EXPECT_EQ(r.nDefaultSetType, SET_ANYSAMS);
        for (auto& s : r.pScope->GetSamSets()) {
            if (s->GetSetName() == "C")
                s->SetSetName("D");
            if (s->GetSetName() == "B") {
                *s = CSet("2-3");
                // The assignment above replaces the whole set, so its type and name are given
                // again; the name is what the page's list of selected sets refers to.
                s->SetSetType(SET_ANYSAMS);
                s->SetSetName("B");
            }
        }
        auto e = std::make_unique<CSet>("6");
        e->SetSetType(SET_ANYSAMS);
        e->SetSetName("E");
        // E is appended after the loop has ended, since growing the list inside a range-based for
        // could invalidate its iterators.
        r.pScope->GetSamSets().push_back(std::move(e));
        a.bSetsChanged = true;
        return true;
    });
    p.OnDefine();
    // A now overlaps B: the walk puts it back first.
    EXPECT_EQ(p.m_aSelSetNames, (std::vector<std::string>{"B"}));
    // C was the only available set. It follows its rename to D in place, the new E comes after it,
    // and A is put back last because A (1-2) and B (2-3) now share sample 2.
    EXPECT_EQ(p.m_aAvailSetNames, (std::vector<std::string>{"D", "E", "A"}));
    EXPECT_EQ(p.TakeFocusRequest(), IDC_CVW_AVAILABLE);
    // Returning false stands for Cancel; the selection made just before the second Define must
    // survive it.
    SetSetEditorRunner([](const SSetEditorRequest&, SSetEditorAnswer&) { return false; });
    Move(p, "E", true);
    p.OnDefine();
    EXPECT_EQ(p.m_aSelSetNames, (std::vector<std::string>{"B", "E"}));
}

// ---- the wizard ---------------------------------------------------------------------------------

TEST_F(CatVarDlgs, WizardGoesByTheMethodAndBuildsTheRecordOfThatMethodsList)
{
    AddSamSet("Low", "1-3");
    CCatVarWizard w(scope.get(), "Insert Category Variable");
    // These two settings are not entered on a page; they are handed to the wizard and must turn up
    // in the finished record as format type 1 and precision 4.
    w.m_nEdFormat = 1;
    w.m_nEdDecimals = 4;
    w.m_NamePage.OnCreate();
    EXPECT_EQ(w.m_NamePage.m_sVarName, "*");
    struct SCase {
        int32_t nMethod;
        int32_t nNext;
    } cases[] = {{0, IDD_CVW_LEVELS}, {1, IDD_CVW_SELSETS}};
    for (const SCase& c : cases) {
        w.m_NamePage.m_nMethod = c.nMethod;
        EXPECT_EQ(w.GetNextPage(IDD_CVW_NAME), c.nNext);
        EXPECT_EQ(w.GetPrevPage(c.nNext), IDD_CVW_NAME);
        EXPECT_TRUE(w.HasFinish(c.nNext));
        EXPECT_TRUE(w.HasBack(c.nNext));
        EXPECT_FALSE(w.HasNext(c.nNext));
    }
    EXPECT_FALSE(w.HasBack(IDD_CVW_NAME));
    EXPECT_FALSE(w.HasFinish(IDD_CVW_NAME));

    // Both pages keep their lists; the method alone decides which one is used.
    w.m_SelSetsPage.OnCreate();
    Move(w.m_SelSetsPage, "Low", true);
    // The loop left the method at 1 and Low is selected, yet finishing is refused: this check goes
    // by the page id passed in, and the levels page has no names yet.
    EXPECT_FALSE(w.OnWizardFinish(IDD_CVW_LEVELS));
    EXPECT_EQ(LastBox(), "You must specify at least one level for this variable");
    AddLevels(w.m_LevelsPage, {"x", "y"});
    w.m_NamePage.OnCreate();
    // Set after OnCreate, which gave the field its "*" earlier. The name is longer than a variable
    // name may be, and its 45 characters are cut to 39.
    w.m_NamePage.m_sVarName = std::string(45, 'n');
    w.m_NamePage.m_nMethod = 0;
    ASSERT_TRUE(w.OnWizardFinish(IDD_CVW_LEVELS));
    EXPECT_FALSE(w.IsSetBased());
    EXPECT_EQ(w.GetVarName().GetName(), std::string(39, 'n'));
    const CVarProps& p = w.GetVarProps();
    EXPECT_TRUE(p.IsCategoryVar());
    EXPECT_EQ(p.GetVarLevelType(), VL_N_LEVEL);
    ASSERT_EQ(p.GetNumLevels(), 2);
    std::string s;
    p.GetLevel(1)->GetStrValue(&s);
    EXPECT_EQ(s, "y");
    EXPECT_EQ(p.GetFormatType(), 1);
    EXPECT_EQ(p.GetFormatPrecision(), 4);
    EXPECT_EQ(p.GetFormatWidth(), 1);
    EXPECT_EQ(p.GetPixelWidth(), 75);
    // Only the method changes, with no second OnWizardFinish, and both IsSetBased and GetVarProps
    // follow it. The record is therefore fetched again and not read through p.
    w.m_NamePage.m_nMethod = 1;
    EXPECT_TRUE(w.IsSetBased());
    ASSERT_EQ(w.GetVarProps().GetNumLevels(), 1);
    w.GetVarProps().GetLevel(0)->GetStrValue(&s);
    EXPECT_EQ(s, "Low");
}

// ---- conversion records -------------------------------------------------------------------------

TEST_F(CatVarDlgs, EqualWidthLevelsTakeValuesByTheirRangesAndTheLastEndsAtTheMaximum)
{
    CContToCatVarInfo v(1, "V1", 4, 0.0f, 3.0f);
    // Three levels over 0 to 3 are each 1 wide, so the middle one runs from 1 to 2.
    v.SetNumLevels(3);
    ASSERT_EQ(v.GetLevelList().size(), 3u);
    EXPECT_EQ(v.GetLevelList()[2].GetLevelName(), "Level 3");
    EXPECT_FLOAT_EQ(v.GetLevelList()[1].GetFromValue(), 1.0f);
    EXPECT_FLOAT_EQ(v.GetLevelList()[1].GetToValue(), 2.0f);
    // A value on a boundary belongs to the upper level: 0.99 gives 0, but 1.0 gives 1 and 2.0
    // gives 2. The last level also takes its own end, 3.0, and still accepts values up to 4.0; 4.5
    // and -0.1 find no level and give -1.
    const std::pair<float, int32_t> cases[] = {{0.0f, 0}, {0.99f, 0}, {1.0f, 1},  {2.0f, 2},  {3.0f, 2},
                                               {3.5f, 2}, {4.0f, 2},  {4.5f, -1}, {-0.1f, -1}};
    for (const auto& [f, n] : cases)
        EXPECT_EQ(v.FindLevel(f), n) << f;

    // Single-precision widths over a large range: the largest value still has its level.
    for (int32_t n = 1; n <= kMaxCatVarLevels; ++n) {
        // Floats of this size are 2 apart, so the sum is stored as 30000008 and widths round as
        // well. An end reached by adding up widths could fall short of the maximum and leave the
        // largest value without a level.
        CContToCatVarInfo big(2, "V2", 3, 0.1f, 3.0e7f + 7.0f);
        big.SetNumLevels(n);
        EXPECT_FLOAT_EQ(big.GetLevelList().back().GetToValue(), 3.0e7f + 7.0f) << n;
        // Stricter than the comparison above, which tolerates a few rounding steps: here the
        // maximum itself must fall into the last level.
        EXPECT_EQ(big.FindLevel(3.0e7f + 7.0f), n - 1) << n;
    }
    // The second argument is the level being renamed, which is left out of the comparison. "level
    // 1" clashes with level 0 when given to level 1, but is free for level 0 itself; case is
    // ignored.
    EXPECT_FALSE(v.IsUniqueLevelName("level 1", 1));
    EXPECT_TRUE(v.IsUniqueLevelName("level 1", 0));
    v.SetNumLevels(0);
    EXPECT_TRUE(v.GetLevelList().empty());
}

class CatRanges : public CatVarDlgs {
protected:
    // Hides the base Open so that the records are in place before the dialog opens and fills its
    // variable list from them. The dialog owns the records.
    void Open(CCatVarRangesDlg& d)
    {
        d.m_aVarInfos.push_back(std::make_unique<CContToCatVarInfo>(3, "Temp", 4, 0.0f, 3.0f));
        // A variable without values has a count of 0 and missing limits, which the dialog shows as
        // "m".
        d.m_aVarInfos.push_back(std::make_unique<CContToCatVarInfo>(1, "Empty", 0, fMissing, fMissing));
        EditDlgs::Open(d);
    }
};

TEST_F(CatRanges, OpensOnTheFirstEntryWithOneLevelAndDisablesAVariableWithoutValues)
{
    CCatVarRangesDlg d;
    Open(d);
    // The list is ordered by variable number although Temp was pushed first, so combo row 0 is
    // entry 1 of m_aVarInfos. Selected() makes that translation.
    EXPECT_EQ(d.Control(IDC_CVR_VARIABLE)->items, (std::vector<std::string>{"  1 - Empty", "  3 - Temp"}));
    EXPECT_EQ(d.GetCurSel(IDC_CVR_VARIABLE), 0);
    EXPECT_EQ(d.Selected()->GetVarName(), "Empty");
    EXPECT_EQ(d.GetText(IDC_CVR_MIN), "m");
    EXPECT_EQ(d.GetText(IDC_CVR_MAX), "m");
    EXPECT_EQ(d.GetText(IDC_CVR_NUMDIFF), "0");
    for (int32_t id :
         {IDC_CVR_NUMLEVELS, IDC_CVR_NUMLEVELS_SPIN, IDC_CVR_EQUAL, IDC_CVR_MANUAL, IDC_CVR_LEVELS})
        EXPECT_FALSE(d.IsEnabled(id)) << id;

    d.OnComboSelect(IDC_CVR_VARIABLE, 1);
    EXPECT_EQ(d.GetText(IDC_CVR_MIN), "0.000");
    EXPECT_EQ(d.GetText(IDC_CVR_MAX), "3.000");
    EXPECT_EQ(d.GetText(IDC_CVR_NUMLEVELS), "1");
    EXPECT_TRUE(d.IsEnabled(IDC_CVR_NUMLEVELS));
    // Equal widths is the starting method, and under it the level cells cannot be edited.
    EXPECT_FALSE(d.IsListEnabled());
    EXPECT_EQ(d.LevelRows(), (std::vector<std::vector<std::string>>{{" 1", "Level 1", "0.000", "3.000"}}));
    EXPECT_EQ(d.Control(IDC_CVR_NUMLEVELS_SPIN)->nMax, 20);
}

TEST_F(CatRanges, NumberOfLevelsRebuildsTheLevelsAndARangeOutsideOneToTwentyIsRefused)
{
    CCatVarRangesDlg d;
    Open(d);
    d.OnComboSelect(IDC_CVR_VARIABLE, 1);
    d.OnTextChanged(IDC_CVR_NUMLEVELS, "3");
    ASSERT_EQ(d.LevelRows().size(), 3u);
    EXPECT_EQ(d.LevelRows()[1], (std::vector<std::string>{" 2", "Level 2", "1.000", "2.000"}));
    hooks.boxes.clear();
    // An empty field is passed over without a message, so the user can clear it before typing
    // another number.
    d.OnTextChanged(IDC_CVR_NUMLEVELS, "");
    EXPECT_TRUE(hooks.boxes.empty());
    d.OnTextChanged(IDC_CVR_NUMLEVELS, "25");
    EXPECT_EQ(LastBox(), "Please enter an integer between 1 and 20.");
    EXPECT_EQ(d.LevelRows().size(), 3u);
    EXPECT_EQ(d.m_nNumLevels, 3);
    // The refused 25 is still in the field, so OK fails even though the record keeps its three
    // valid levels.
    EXPECT_FALSE(d.OnOK(true));
    d.OnTextChanged(IDC_CVR_NUMLEVELS, "3");
    // The spin steps from the restored 3 to 4 and rebuilds the levels just as typing would.
    d.OnSpin(IDC_CVR_NUMLEVELS_SPIN, +1);
    EXPECT_EQ(d.LevelRows().size(), 4u);
    // Each record keeps its levels while the user looks at another.
    d.OnComboSelect(IDC_CVR_VARIABLE, 0);
    d.OnComboSelect(IDC_CVR_VARIABLE, 1);
    EXPECT_EQ(d.GetText(IDC_CVR_NUMLEVELS), "4");
    EXPECT_TRUE(d.OnOK(true));
    // Entry 0 is Temp, the second row of the combo, as the array keeps the order in which the
    // records were pushed.
    EXPECT_EQ(d.m_aVarInfos[0]->GetLevelList().size(), 4u);
}

TEST_F(CatRanges, TypedRangesAndNamesAreCheckedAgainstTheirNeighbours)
{
    CCatVarRangesDlg d;
    Open(d);
    d.OnComboSelect(IDC_CVR_VARIABLE, 1);
    d.OnTextChanged(IDC_CVR_NUMLEVELS, "3");
    d.OnClicked(IDC_CVR_MANUAL);
    EXPECT_TRUE(d.IsListEnabled());
    EXPECT_EQ(d.Selected()->GetRangeMethod(), 1);
    EXPECT_FALSE(CCatVarRangesDlg::CanEditColumn(0));
    struct SCase {
        int32_t nRow, nCol;
        const char* sText;
        const char* sMessage; // null: accepted
        const char* sCell;
    };
    // The cases build on each other in one dialog. A From value may lie between the previous
    // level's To and its own To, a To value between its own From and the next level's From, with
    // the variable's minimum and maximum at the outer ends; the bounds themselves are allowed.
    // Once level 2 starts at 1.5, level 1 may end at 1.5 but not at 1.6. A refused entry,
    // including text that is no number, leaves the cell as it was.
    const SCase cases[] = {
        {1, 2, "0.5", "Please enter a number between 1.000 and 2.000", "1.000"},
        {1, 2, "2.5", "Please enter a number between 1.000 and 2.000", "1.000"},
        {1, 2, "1", nullptr, "1.000"},
        {1, 2, "1.5", nullptr, "1.500"},
        {0, 3, "1.6", "Please enter a number between 0.000 and 1.500", "1.000"},
        {0, 3, "1.5", nullptr, "1.500"},
        {2, 3, "3.5", "Please enter a number between 2.000 and 3.000", "3.000"},
        {2, 3, "x", "Please enter a number between 2.000 and 3.000", "3.000"},
        {0, 2, "-1", "Please enter a number between 0.000 and 1.500", "0.000"},
        {1, 1, "LEVEL 1", "Please enter a unique level name", "Level 2"},
        {1, 1, "  ", "Please enter a unique level name", "Level 2"},
        {1, 1, " Mid ", nullptr, "Mid"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.sText);
        // An accepted entry must show no box, and LastBox is then expected to be empty, so the
        // message of the case before has to go.
        hooks.boxes.clear();
        EXPECT_EQ(d.OnLevelEdit(c.nRow, c.nCol, c.sText), c.sMessage == nullptr);
        EXPECT_EQ(LastBox(), c.sMessage ? c.sMessage : "");
        EXPECT_EQ(d.LevelRows()[size_t(c.nRow)][size_t(c.nCol)], c.sCell);
    }
    // Another method, then back, starts again from equal widths and default names.
    d.OnClicked(IDC_CVR_EQUAL);
    EXPECT_FALSE(d.IsListEnabled());
    d.OnClicked(IDC_CVR_MANUAL);
    // The typed 1.500 and the name "Mid" are both gone.
    EXPECT_EQ(d.LevelRows()[1], (std::vector<std::string>{" 2", "Level 2", "1.000", "2.000"}));
}

TEST_F(CatVarDlgs, MethodDialogGivesTheChosenRadio)
{
    CContToCatVarDlg d;
    Open(d);
    EXPECT_EQ(d.GetCaption(), "Convert to Category Variable(s)");
    // The first radio is the default, and it is the click on the other one that makes the result 1
    // after OK.
    EXPECT_TRUE(d.IsChecked(IDC_CTC_INDIVIDUAL));
    d.OnClicked(IDC_CTC_RANGES);
    EXPECT_TRUE(d.OnOK(true));
    EXPECT_EQ(d.m_nMethod, 1);
}

} // namespace
} // namespace editdlgs_test
