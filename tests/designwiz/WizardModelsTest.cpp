// The design wizard's page and dialog models, headless: roads of sheets, the variable pages and
// the variable dialog, the details, randomisation and summary counts.

#include "design/DesignDlgs.h"
#include "designwiz/BuildPages.h"
#include "designwiz/DesVarDlg.h"
#include "designwiz/RunPages.h"
#include "designwiz/VarPages.h"
#include "matrix/VarLevel.h"
#include "support/ScriptedHooks.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

/// A sheet that records its pages and runs a scripted answer.
struct ScriptedSheet : IDesignSheet {
    // The overrides below stand in for a real property sheet, so a road can be driven without a
    // window. The page ids collect in `pages` in the order the road adds its groups.
    std::vector<int32_t>* pLog;
    // Must be set by the factory before the road runs the sheet: calling an empty std::function
    // throws std::bad_function_call. It receives the sheet itself, so a script can look at its
    // pages.
    std::function<int32_t(ScriptedSheet&)> run;
    std::vector<int32_t> pages;
    int32_t start = 0;
    bool bExtend = false, bModify = false;
    void AddGroup(int32_t g) override
    {
        // Expands the group to its page ids at once, so GetPageCount and the scripts count single
        // pages, not groups.
        for (int32_t id : WizardPageGroup(g))
            pages.push_back(id);
    }
    int32_t GetPageCount() const override { return int32_t(pages.size()); }
    void SetStartPage(int32_t n) override { start = n; }
    int32_t Run() override { return run(*this); }
    int32_t GetLastPage() const override { return 0; }
    bool ChoseExtend() const override { return bExtend; }
    bool ChoseModify() const override { return bModify; }
};

/// A continuous design variable as a new one starts.
CVar ContinuousDesignVar()
{
    // No level is added here. CDesVarDlgModel opened on such a variable offers 1.00 and 2.00 by
    // itself, which the dialog tests rely on.
    CVar v;
    v.Initialize();
    v.SetVarType(VAR_DESIGNED);
    v.SetDataType(DT_CONTINUOUS);
    return v;
}

// A complete variable with levels 1 and 2, ready to be put straight into m_DesVarArray without
// going through the dialog. The tests pass the array position as id, so that m_nVarIndex matches
// the place in the array.
CVar TwoLevel(const std::string& name, int32_t id)
{
    CVar v = ContinuousDesignVar();
    v.SetVarLevelType(VL_TWO_LEVEL);
    v.AddContLevel(1.0f);
    v.AddContLevel(2.0f);
    // One flag per level, so this list must be as long as the number of AddContLevel calls above.
    v.m_NewLevelFlags = {1, 1};
    v.m_sName = name;
    v.m_nVarIndex = id;
    return v;
}

// Walks the road through four sheets: build mode, from scratch, build mode again after Back, then
// a from-scratch sheet that is cancelled. The second half only counts the pages of the extend
// road.
TEST(DesignWizardRoads, BackFromTheTypePageShowsTheBuildModeAgainAndTheExtendRoadHoldsSixteenPages)
{
    // Message boxes go to these hooks, which record them and give scripted answers. Declared
    // before the models, so it is destroyed after them.
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    std::vector<std::vector<int32_t>> sheets;
    int nRun = 0;
    // The road asks for a new sheet at each stage, so the run counter and the page lists live in
    // the test, outside the sheets.
    r.SetSheetFactory([&](CDesignDlgs&) {
        auto s = std::make_unique<ScriptedSheet>();
        // The script takes the sheet as its argument because `s` is moved out when the factory
        // returns. What it captures by reference are locals of the test, which outlive the sheets.
        s->run = [&](ScriptedSheet& me) {
            sheets.push_back(me.pages);
            ++nRun;
            if (nRun == 1 || nRun == 3)
                return WIZ_FINISHED; // the build-mode page: from scratch
            if (nRun == 2) {
                // Back on the first page of the from-scratch sheet.
                CDesTypeModel page(&r);
                // Back leaves the sheet only from its first page, so the flag has to be set before
                // OnSetActive for Back to be enabled here.
                page.m_bFirstInSheet = true;
                page.OnSetActive();
                EXPECT_TRUE(page.m_bBackEnabled);
                // -1 means no page of this sheet is shown next: the page has put its answer in
                // m_nEndCode, and the script returns that as the result of the sheet, as a closing
                // sheet would.
                EXPECT_EQ(page.OnWizardBack(), -1);
                return page.m_nEndCode;
            }
            return WIZ_CANCELLED;
        };
        return std::unique_ptr<IDesignSheet>(std::move(s));
    });
    EXPECT_EQ(r.CreateDesign(0, nullptr, false), WIZ_CANCELLED);
    // An ASSERT, since the lines below index into the list and would read past its end if the road
    // had stopped early.
    ASSERT_EQ(sheets.size(), 4u);
    EXPECT_EQ(sheets[0], std::vector<int32_t>{6024});
    EXPECT_EQ(sheets[1].size(), 14u);
    EXPECT_EQ(sheets[1][0], 6021);
    EXPECT_EQ(sheets[2], std::vector<int32_t>{6024});

    CDesignDlgs e;
    size_t nPages = 0;
    e.SetSheetFactory([&](CDesignDlgs&) {
        auto s = std::make_unique<ScriptedSheet>();
        s->run = [&](ScriptedSheet& me) {
            nPages = me.pages.size();
            return WIZ_CANCELLED;
        };
        return std::unique_ptr<IDesignSheet>(std::move(s));
    });
    e.ExtendDesign(nullptr, 0, false);
    EXPECT_EQ(nPages, 16u);
    EXPECT_EQ(e.m_nEntryKind, 3);
}

// The page compares the chosen type with the one in CDesignDlgs when Next is pressed. The same
// type leaves the variables alone and goes to page 6003; a new type empties the array, since
// limits and allowed levels differ per type.
TEST(DesignWizardPages, TypeChangeResetsTheVariablesAndTheSameTypeKeepsThem)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    r.m_nDesignType = IDCD_FULLFACT;
    r.m_DesVarArray.push_back(TwoLevel("A", 0));
    {
        CDesTypeModel page(&r);
        page.OnSetActive();
        EXPECT_EQ(page.m_nDesType, IDCD_FULLFACT);
        EXPECT_EQ(page.OnWizardNext(), 6003);
        EXPECT_EQ(r.m_DesVarArray.size(), 1u);
    }
    // A second model on the same CDesignDlgs, as when the user returns to the page: all that
    // carries over is what the first one left in `r`.
    CDesTypeModel page(&r);
    page.OnSetActive();
    page.Choose(IDCD_MIXTURE);
    EXPECT_EQ(page.OnWizardNext(), 0);
    EXPECT_TRUE(r.m_DesVarArray.empty());
    EXPECT_EQ(r.GetDesignType(), IDCD_MIXTURE);
    // An id that is no design type shows the fractional factorial.
    page.Choose(4711);
    EXPECT_EQ(page.m_nDesType, IDCD_FRACTFACT);
}

TEST(DesignWizardPages, LettersAndDeletionRenameDefaultNames)
{
    // Both ends of each range: 0 to 25 give capitals, 26 to 51 small letters, and anything
    // outside, negative included, a question mark.
    const std::pair<int32_t, char> letters[] = {{0, 'A'},  {25, 'Z'}, {26, 'a'},
                                                {51, 'z'}, {52, '?'}, {-1, '?'}};
    for (auto [n, c] : letters)
        EXPECT_EQ(VarIdToChar(n), c) << n;
    EXPECT_EQ(BuildFormula({"X", "Y"}), " A1 * X + A2 * Y ");
    EXPECT_EQ(BuildFormula({}), "");

    test::ScriptedHooks hooks;
    CDesignDlgs r;
    r.m_nDesignType = IDCD_FULLFACT;
    CDefDesVarsModel page(&r, false, 6003);
    int nAdded = 0;
    // Takes the place of the modal dialog: the page hands over the variable and whether it is
    // being added, and the result of OnOK tells it whether to keep the variable. The third
    // variable gets a typed name, the others keep the offered one.
    page.m_RunVarDlg = [&](CVar& v, bool bAdd, int32_t nTemplate) {
        EXPECT_TRUE(bAdd);
        EXPECT_EQ(nTemplate, 6005);
        CDesVarDlgModel dlg(&r, &v, bAdd, nTemplate);
        ++nAdded;
        return dlg.OnOK(nAdded == 3 ? "Temp" : dlg.m_sName);
    };
    page.OnSetActive();
    // A full factorial needs two design variables, so Next stays off with none and with one, and
    // comes on with the second.
    EXPECT_FALSE(page.m_bNextEnabled);
    page.OnNew();
    EXPECT_FALSE(page.m_bNextEnabled);
    page.OnNew();
    EXPECT_TRUE(page.m_bNextEnabled);
    page.OnNew();
    ASSERT_EQ(page.m_Rows.size(), 3u);
    // The columns are the letter from VarIdToChar, the name, the data type, and the number of
    // levels with their values.
    EXPECT_EQ(page.m_Rows[0], "A|A |Continuous|2 (1.00;2.00)");
    // Row 1 is B. Deleting it moves Temp from position 2 to 1, and its m_nVarIndex must follow; a
    // name the user typed is not replaced by a letter. The selection stays at 1, which is now
    // Temp.
    page.OnSelectionChanged(1);
    page.OnDelete();
    ASSERT_EQ(r.m_DesVarArray.size(), 2u);
    EXPECT_EQ(r.m_DesVarArray[1].m_sName, "Temp");
    EXPECT_EQ(r.m_DesVarArray[1].m_nVarIndex, 1);
    EXPECT_EQ(page.m_nSel, 1);
    EXPECT_EQ(page.OnWizardNext(), 6004);
    // Full factorial: New is off at six variables.
    for (int i = 0; i < 4; ++i)
        page.OnNew();
    // Two variables were left after the deletion and four were added: 2 + 4 = 6, the most a full
    // factorial takes.
    EXPECT_EQ(r.m_DesVarArray.size(), 6u);
    EXPECT_FALSE(page.m_bNewEnabled);
    EXPECT_NE(page.m_sInfo.find("2-Level Full Factorial Design"), std::string::npos);
    EXPECT_NE(page.m_sInfo.find("6 Design Variables "), std::string::npos);
}

TEST(DesignWizardPages, NonDesignRowsShowTheRoleAndANewVariableHasAFreeDefaultName)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    r.m_nDesignType = IDCD_FULLFACT;
    // Two design variables are present first; the tests of the rows below show that the numbering
    // of the non-design variables starts at 1 regardless.
    for (int i = 0; i < 2; ++i)
        r.m_DesVarArray.push_back(TwoLevel(std::string(1, char('A' + i)), i));
    CDefNonDesVarsModel page(&r, 6004);
    // What the user types in each dialog, in turn; the dialog opens with the default name.
    const std::vector<std::string> typed = {"Response 2", "", "  ", "Yield", ""};
    std::vector<std::string> shown;
    size_t nDialog = 0;
    // Serves both New and Properties, so bAdd is passed on and not checked. The offered name is
    // recorded before OnOK can change it.
    page.m_RunVarDlg = [&](CVar& v, bool bAdd, int32_t nTemplate) {
        EXPECT_EQ(nTemplate, 6006);
        CNonDesVarDlgModel dlg(&v, bAdd);
        shown.push_back(dlg.m_sName);
        // The bounds check keeps an unexpected extra dialog from reading past the list; the count
        // is checked after Properties.
        dlg.OnOK(nDialog < typed.size() ? typed[nDialog] : dlg.m_sName);
        ++nDialog;
        return true;
    };
    ASSERT_TRUE(page.OnSetActive());
    for (int i = 0; i < 4; ++i)
        page.OnNew();
    // The first variable was renamed to Response 2, so the second dialog skips that taken name and
    // offers Response 3. It does not go back to Response 1, although that is free. Empty and blank
    // answers keep the offered name.
    EXPECT_EQ(shown, (std::vector<std::string>{"Response 1", "Response 3", "Response 4", "Response 5"}));
    const std::vector<std::string> rows = {
        "1|Response 2 |Response|Continuous", "2|Response 3 |Response|Continuous",
        "3|Response 4 |Response|Continuous", "4|Yield |Response|Continuous"};
    EXPECT_EQ(page.m_Rows, rows);
    // Properties with a blank name keeps the variable's name.
    page.OnSelectionChanged(3);
    // This is the fifth dialog and uses the last, empty entry of `typed`.
    page.OnProperties();
    ASSERT_EQ(nDialog, typed.size());
    EXPECT_EQ(r.m_NonDesVarArray[3].m_sName, "Yield");
}

// Each case fills the array directly and then activates the page, which works out both buttons
// from the type and the number of variables. Plackett-Burman shows the edge of the minimum: 3
// variables keep Next off, 4 turn it on.
TEST(DesignWizardPages, NewIsLimitedAndNextNeedsTheMinimumPerType)
{
    struct Case {
        int32_t type;
        int nVars;
        bool bNew, bNext;
    };
    const Case cases[] = {{IDCD_PLACKETTBURMAN, 3, true, false}, {IDCD_PLACKETTBURMAN, 4, true, true},
                          {IDCD_FULLFACT, 6, false, true},       {IDCD_FULLFACT, 1, true, false},
                          {IDCD_BOXBEHNKEN, 2, true, false},     {IDCD_FRACTFACT, 15, false, true}};
    for (const Case& c : cases) {
        // Hooks and dialogs are made anew for each case, so no variables or boxes carry over.
        test::ScriptedHooks hooks;
        CDesignDlgs r;
        r.m_nDesignType = c.type;
        for (int i = 0; i < c.nVars; ++i)
            r.m_DesVarArray.push_back(TwoLevel(std::string(1, char('A' + i)), i));
        CDefDesVarsModel page(&r, false, 6003);
        page.OnSetActive();
        EXPECT_EQ(page.m_bNewEnabled, c.bNew) << c.type << " " << c.nVars;
        EXPECT_EQ(page.m_bNextEnabled, c.bNext) << c.type << " " << c.nVars;
    }
}

// The default distance is the fourth root of the number of cube points: three variables give
// 8^(1/4) = 1.68, four give 16^(1/4) = 2.00. It has to be worked out again when a variable is
// added.
TEST(DesignWizardPages, CentralCompositeStarDistanceFollowsTheVariables)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    r.m_nDesignType = IDCD_CENCOMP;
    for (int i = 0; i < 3; ++i)
        r.m_DesVarArray.push_back(TwoLevel(std::string(1, char('A' + i)), i));
    CDefDesVarsModel page(&r, false, 6003);
    page.m_RunVarDlg = [&](CVar& v, bool bAdd, int32_t n) {
        CDesVarDlgModel dlg(&r, &v, bAdd, n);
        return dlg.OnOK(dlg.m_sName);
    };
    page.OnSetActive();
    EXPECT_TRUE(page.m_bStarShown);
    EXPECT_EQ(FormatDec(page.GetStarDistance(), 2), "1.68");
    // The refused value must leave no trace: after the next New the distance is the calculated
    // 2.00.
    EXPECT_FALSE(page.SetStarDistance(0.5f));
    page.OnNew();
    EXPECT_EQ(FormatDec(page.GetStarDistance(), 2), "2.00");
    EXPECT_EQ(page.m_sStarLabel, "St&ar Points Distance from Center with 4 Variables:");
}

// A bound or level that is empty is refused saying so and changes nothing: it read 0 (an empty Low
// Cube became 0.00 at OK); blanks around a number are taken.
TEST(DesignVarDialog, AnEmptyBoundOrLevelIsRefusedAndChangesNothing)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    r.m_nDesignType = IDCD_FULLFACT;
    CVar v = ContinuousDesignVar();
    CDesVarDlgModel d(&r, &v, true, 6005);
    const std::string kBlank = "No number specified.\n\nEnter a number between -2e+38 and 2e+38.";
    for (const bool bHigh : {false, true})
        for (const char* text : {"", "  ", "\t"}) {
            // Cleared on each pass, so that LastBoxText cannot return the box of the pass before.
            hooks.boxes.clear();
            EXPECT_FALSE(d.ValidateBound(bHigh, text, false)) << bHigh << " [" << text << "]";
            EXPECT_EQ(hooks.LastBoxText(), kBlank);
            EXPECT_EQ(d.ContLevels(), (std::vector<float>{1.0f, 2.0f}));
        }
    hooks.boxes.clear();
    // Text that is no number gets the range message alone; the line saying that nothing was
    // entered is for blank input.
    EXPECT_FALSE(d.ValidateBound(false, "x", false));
    EXPECT_EQ(hooks.LastBoxText(), "Enter a number between -2e+38 and 2e+38.");
    EXPECT_TRUE(d.ValidateBound(false, " 0.5 ", false));
    EXPECT_EQ(d.ContLevels(), (std::vector<float>{0.5f, 2.0f}));
    // A level of the list alike.
    d.OnAddLevel();
    // A third level turns the variable from the two bounds to the level list, and ValidateLevel
    // works on the selected entry of that list.
    ASSERT_FALSE(d.IsTwoLevel());
    d.Select(1);
    hooks.boxes.clear();
    EXPECT_FALSE(d.ValidateLevel(""));
    EXPECT_EQ(hooks.LastBoxText(), kBlank);
    EXPECT_EQ(d.ContLevels().size(), 3u);
    EXPECT_EQ(d.ContLevels()[1], 2.0f);
    // A value no parse of the empty text would give, to show that a failed parse leaves the output
    // argument alone.
    float f = 7.0f;
    EXPECT_FALSE(ParseLevelValue("", f));
    EXPECT_EQ(f, 7.0f);
}

// Follows one variable through a chain of edits, each building on the levels the previous one
// left, so steps cannot be moved or dropped without working out the later values again.
TEST(DesignVarDialog, LevelListAndTwoLevelEdits)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    r.m_nDesignType = IDCD_FULLFACT;
    CVar v = ContinuousDesignVar();
    {
        CDesVarDlgModel d(&r, &v, true, 6005);
        EXPECT_EQ(d.GetTitle(), "Add Design Variable");
        EXPECT_TRUE(d.IsTwoLevel());
        EXPECT_EQ(d.ContLevels(), (std::vector<float>{1.0f, 2.0f}));
        EXPECT_TRUE(d.CanAddLevel());
        // Low 5, Tab to the high edit: kept until the high edit is left, then ordered.
        EXPECT_TRUE(d.ValidateBound(false, "5", true));
        EXPECT_EQ(d.ContLevels(), (std::vector<float>{5.0f, 2.0f}));
        EXPECT_TRUE(d.ValidateBound(true, "2", false));
        EXPECT_EQ(d.ContLevels(), (std::vector<float>{2.0f, 5.0f}));
        // A decimal comma and a number outside the allowed range are both refused. The levels stay
        // 2 and 5, from which the next step continues.
        EXPECT_FALSE(d.ValidateBound(false, "1,5", false));
        EXPECT_FALSE(d.ValidateBound(false, "1e50", false));
        // Add on 1, 2 gives 3 (then 4); editing level 1 to 2.5 sorts it.
        EXPECT_TRUE(d.ValidateBound(false, "1", false));
        d.OnAddLevel();
        EXPECT_FALSE(d.IsTwoLevel());
        // A new level lies as far above the last as the last is above the one before it: 1, 5
        // gives 9, then 13.
        d.OnAddLevel();
        EXPECT_EQ(d.ContLevels(), (std::vector<float>{1.0f, 5.0f, 9.0f, 13.0f}));
        d.Select(3);
        d.OnDeleteLevel();
        // After the deletion the levels are 1, 5, 9. Changing 5 to 2 widens the last gap to 7, so
        // the next level is 9 + 7 = 16.
        d.Select(1);
        EXPECT_TRUE(d.ValidateLevel("2"));
        d.OnAddLevel();
        EXPECT_EQ(d.ContLevels(), (std::vector<float>{1.0f, 2.0f, 9.0f, 16.0f}));
        d.Select(0);
        // 9.5 typed over the first level moves it to third place, as the list is kept in ascending
        // order. The rows are numbered from 1, while Select counts from 0.
        EXPECT_TRUE(d.ValidateLevel("9.5"));
        EXPECT_EQ(d.GetRows(), (std::vector<std::string>{"1|2.0000", "2|9.0000", "3|9.5000", "4|16.0000"}));
        // Continuous, category, continuous keeps the values.
        EXPECT_TRUE(d.OnCatData());
        EXPECT_EQ(d.GetRows(), (std::vector<std::string>{"1|<New Level 1>", "2|<New Level 2>"}));
        d.OnContData();
        EXPECT_EQ(d.ContLevels().size(), 4u);
        EXPECT_TRUE(d.OnOK("Temp"));
    }
    EXPECT_EQ(v.m_sName, "Temp");
    // After OK the caller's variable holds the result, with the level type changed to match the
    // four levels.
    EXPECT_EQ(v.GetVarLevelType(), VL_N_LEVEL);
    EXPECT_EQ(v.GetNumLevels(), 4);

    // Default category names numbered 2 and 7 (one in lower case) give 8.
    CVar c;
    c.Initialize();
    c.SetVarType(VAR_DESIGNED);
    c.SetDataType(DT_CATEGORY);
    c.AddCatLevel("<New Level 2>");
    c.AddCatLevel("<new level 7>");
    c.m_NewLevelFlags = {1, 1};
    CDesVarDlgModel cat(&r, &c, false, 6005);
    // The next number is one above the highest in use, not the number of levels plus one, which
    // would be 3. Upper and lower case are treated alike.
    EXPECT_EQ(cat.GetNextNewLevelNumber(), 8);

    // A fractional factorial takes two levels only; a central composite no category.
    r.m_nDesignType = IDCD_FRACTFACT;
    CVar f = TwoLevel("F", 0);
    CDesVarDlgModel frac(&r, &f, true, 6005);
    EXPECT_FALSE(frac.CanAddLevel());
    r.m_nDesignType = IDCD_CENCOMP;
    CVar cc = TwoLevel("C", 0);
    CDesVarDlgModel ccd(&r, &cc, true, 6005);
    EXPECT_FALSE(ccd.m_bCatEnabled);
}

// The star points lie at center ± distance × half the cube width, and the distance depends on how
// many variables the design has, counting the one being added.
TEST(DesignVarDialog, CentralCompositeStarValues)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    r.m_nDesignType = IDCD_CENCOMP;
    for (int i = 0; i < 3; ++i) {
        CVar v = TwoLevel(std::string(1, char('A' + i)), i);
        r.m_DesVarArray.push_back(v);
    }
    // Edited as a copy, with bAdd false: the design already holds this variable, so the count
    // stays at three.
    CVar edit = r.m_DesVarArray[0];
    CDesVarDlgModel d(&r, &edit, false, 6005);
    // High goes first. With the levels at 1 and 2, a low of 10 would be above the high bound and
    // the two would change places.
    ASSERT_TRUE(d.ValidateBound(true, "20", false));
    ASSERT_TRUE(d.ValidateBound(false, "10", false));
    EXPECT_EQ(d.GetCenterText(), "15.00");
    // Three variables: 15 - 1.682 × 5 = 6.59, and 15 + 1.682 × 5 = 23.41.
    EXPECT_EQ(d.GetLowStarText(), "6.59");
    EXPECT_EQ(d.GetHighStarText(), "23.41");
    CVar added = TwoLevel("D", 3);
    // With bAdd true the new variable counts as the fourth, so the distance is 2.00 and the star
    // points are 15 ± 2 × 5.
    CDesVarDlgModel a(&r, &added, true, 6005);
    ASSERT_TRUE(a.ValidateBound(true, "20", false));
    ASSERT_TRUE(a.ValidateBound(false, "10", false));
    EXPECT_EQ(a.GetLowStarText(), "5.00");
    EXPECT_EQ(a.GetHighStarText(), "25.00");
}

// Three pages work on the same CDesignDlgs one after the other: what the details page stores
// decides the sub-groups of the randomisation page and the totals of the summary.
TEST(DesignWizardPages, DetailsRandomisationAndSummaryCounts)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    r.m_nDesignType = IDCD_FULLFACT;
    for (int i = 0; i < 3; ++i)
        r.m_DesVarArray.push_back(TwoLevel(std::string(1, char('A' + i)), i));
    CDetailsModel details(&r, 6008);
    details.OnSetActive();
    EXPECT_TRUE(details.m_bCenterEnabled);
    details.SetReplicates(2);
    details.SetCenter(3);
    details.OnNewRef();
    // Acts on the reference just added, which is the selected one. The second reference starts
    // with one replicate again.
    EXPECT_TRUE(details.SetRefReplicates(2));
    details.OnNewRef();
    EXPECT_EQ(details.RefRows()[1], "<New Ref 2>|1");
    // Names must be unique and not empty: the selected second reference cannot take the name of
    // the first.
    EXPECT_FALSE(details.SetRefName("<New Ref 1>"));
    EXPECT_FALSE(details.SetRefName(""));
    // Removes the selected second reference, leaving the first with its 2 replicates; the summary
    // counts these as 2 reference samples.
    details.OnDeleteRef();
    EXPECT_EQ(details.OnWizardNext(), 6029);
    EXPECT_EQ(details.OnWizardBack(), 6004);

    CRandDetailsModel rand(&r);
    rand.OnSetActive();
    EXPECT_EQ(rand.m_sSubGroups, "0");
    rand.Select({0, 1});
    // 3 × 3 rather than 2 × 2: with center samples in the design, each variable kept out of the
    // randomisation has its center value as a third setting.
    EXPECT_EQ(rand.m_sSubGroups, "9");
    // Keeping any variable forces the reference samples together, so the check box is set and
    // locked.
    EXPECT_TRUE(rand.m_bKeepRefTogether);
    EXPECT_FALSE(rand.m_bRefCheckEnabled);
    rand.UnSelect({0, 1});
    EXPECT_EQ(rand.OnWizardNext(), 0);

    CSummaryModel summary(&r, 6027);
    summary.OnSetActive();
    EXPECT_EQ(summary.m_sNextText, "&Finish");
    // 2^3 = 8 cube points times 2 replicates. The 3 center samples are not multiplied by the
    // replicates, so there are 16 + 3 = 19 experiments, and 21 samples with the 2 reference
    // samples.
    EXPECT_EQ(summary.m_nCube, 16);
    EXPECT_EQ(summary.m_nStar, 0);
    EXPECT_FALSE(summary.m_bStarEnabled);
    EXPECT_EQ(summary.m_nCenter, 3);
    EXPECT_EQ(summary.m_nTotalExp, 19);
    EXPECT_EQ(summary.m_nRef, 2);
    EXPECT_EQ(summary.m_nTotalSam, 21);
    // As with Back on the type page, -1 with an end code set closes the sheet instead of showing
    // another page.
    EXPECT_EQ(summary.OnWizardNext(), -1);
    EXPECT_EQ(summary.m_nEndCode, WIZ_FINISHED);
    EXPECT_FALSE(r.m_bDeleteNewDesign);
}

TEST(DesignWizardPages, TheLastPagesSummariseTheirChoicesInTheInformationPane)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    r.m_nDesignType = IDCD_FULLFACT;
    for (int i = 0; i < 3; ++i)
        r.m_DesVarArray.push_back(TwoLevel(std::string(1, char('A' + i)), i));
    CDetailsModel details(&r, 6008);
    details.OnSetActive();
    EXPECT_EQ(details.m_sInfo,
              "1 Replicate, " + std::to_string(details.m_nCenter) + " Center Samples, 0 Reference Samples");
    // Each change of the page shows at once.
    const std::pair<std::function<void()>, std::string> steps[] = {
        {[&] { details.SetReplicates(2); },
         "2 Replicates, " + std::to_string(details.m_nCenter) + " Center Samples, 0 Reference Samples"},
        {[&] { details.SetCenter(1); }, "2 Replicates, 1 Center Sample, 0 Reference Samples"},
        {[&] { details.SetCenter(3); }, "2 Replicates, 3 Center Samples, 0 Reference Samples"},
        {[&] { details.SetReplicates(27); }, "2 Replicates, 3 Center Samples, 0 Reference Samples"},
        {[&] { details.OnNewRef(); }, "2 Replicates, 3 Center Samples, 1 Reference Sample"},
        {[&] { details.SetRefReplicates(2); }, "2 Replicates, 3 Center Samples, 2 Reference Samples"},
        {[&] { details.OnNewRef(); }, "2 Replicates, 3 Center Samples, 3 Reference Samples"},
        {[&] { details.OnDeleteRef(); }, "2 Replicates, 3 Center Samples, 2 Reference Samples"},
    };
    // The text is compared after each step without OnSetActive, so every setter has to refresh the
    // pane itself. The 27 replicates are refused and the text stays at 2; reference samples are
    // counted with their replicates, not by name.
    for (const auto& [step, sInfo] : steps) {
        step();
        EXPECT_EQ(details.m_sInfo, sInfo);
    }
    CDetailsModel extDetails(&r, 6017);
    extDetails.OnSetActive();
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(extDetails.m_sInfo.rfind("New: ", 0), 0u) << extDetails.m_sInfo;

    CRandDetailsModel rand(&r);
    rand.OnSetActive();
    EXPECT_EQ(rand.m_sInfo, "Randomized over all experiments");
    rand.SetKeepRefTogether(true);
    EXPECT_EQ(rand.m_sInfo, "Randomized over all experiments; Reference Samples kept together");
    rand.SetKeepRefTogether(false);
    // Given as 2, 0 but listed as A, C: the pane names the variables in design order, whatever the
    // order of selection.
    rand.Select({2, 0});
    EXPECT_EQ(rand.m_sInfo,
              "Not randomized on A, C: randomized within 9 Sub-groups; Reference Samples kept together");
    // Without kept variables the check box is the user's again and keeps its state.
    rand.UnSelect({0, 2});
    EXPECT_EQ(rand.m_sInfo, "Randomized over all experiments; Reference Samples kept together");

    CSummaryModel summary(&r, 6027);
    summary.OnSetActive();
    EXPECT_EQ(summary.m_sInfo, summary.m_sDesignName +
                                   ": 21 Samples (19 Experiments, 2 Reference Samples), in random order. "
                                   "Finish creates the table.");
    EXPECT_FALSE(summary.m_sDesignName.empty());

    // Too many sub-groups: the pane says why Next is off.
    for (int i = 3; i < 7; ++i)
        r.m_DesVarArray.push_back(TwoLevel(std::string(1, char('A' + i)), i));
    // The page has to be activated again to take in the four variables added behind its back.
    rand.OnSetActive();
    // With center samples, seven variables make 3^7 = 2187 sub-groups, over the limit of 1000; two
    // settings each would make only 128.
    rand.Select({0, 1, 2, 3, 4, 5, 6});
    EXPECT_FALSE(rand.m_bNextEnabled);
    EXPECT_EQ(rand.m_sInfo, "Not randomized on A, B, C, D, E, F, G: more than 1000 Sub-groups, keep fewer "
                            "variables; Reference Samples kept together");
}

TEST(DesignWizardPages, CancelAsksAndTheAdviceNamesTheDesign)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    CHowToBuildModel page(&r);
    page.OnSetActive();
    EXPECT_FALSE(page.m_bBackEnabled);
    EXPECT_EQ(page.GetChoice(), IDC_FROM_SCRATCH);
    // The answer has to be queued before the question is asked. No means that the wizard stays
    // open, so OnQueryCancel returns false.
    hooks.AnswerNextBox(plat::IDNO);
    EXPECT_FALSE(page.OnQueryCancel());
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Discard all changes?");
    EXPECT_EQ(plat::DefaultButton(hooks.boxes[0].type), plat::IDNO) << "Return keeps the changes";
    EXPECT_EQ(NewDesignAdvice(1002),
              "You have just created a Full Factorial design. For this kind of design the "
              "recommended analyses to perform are Statistics, then Analysis of Effects.");
    // The expected ending is 17 characters long. Only the end is compared, as it names the
    // recommended analysis.
    EXPECT_EQ(NewDesignAdvice(1004).substr(NewDesignAdvice(1004).size() - 17), "Response Surface.");
    // An id with no advice is an error for the caller to handle, not an empty text.
    EXPECT_THROW(NewDesignAdvice(7), std::exception);
}

} // namespace
