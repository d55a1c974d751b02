// The statistics sheet: sub-groups and their counts, the stored group variables, the
// cross-correlation choice, the missing-value offers and what OK gives the calculator.

#include "PcaRegFixture.h"
#include "SetupFixture.h"

#include "base/Codes.h"
#include "base/MissingValue.h"
#include "calc/ResStatsCalc.h"
#include "matrix/VarLevel.h"
#include "options/SubGroupEngine.h"
#include "platform/UserHooks.h"
#include "setup/StatDlg.h"
#include "store/Directory.h"

#include <gtest/gtest.h>

using namespace setup_test;

namespace {

/// Makes variable v (from 1) a category variable with n levels; its cells hold level indices.
void MakeCategory(CRawData& t, int32_t v, int32_t nLevels)
{
    // Variables count from 1 but the property list from 0, so variable 3 is entry 2.
    CVarProps& p = *t.GetVarPropsList()[size_t(v - 1)];
    p.SetDataType(DT_CATEGORY);
    // Two levels have a type of their own; three or more share VL_N_LEVEL.
    p.SetVarLevelType(nLevels == 2 ? VL_TWO_LEVEL : VL_N_LEVEL);
    for (int32_t l = 0; l < nLevels; ++l)
        p.GetLevels().push_back(std::make_unique<CVarLevelCat>("L" + std::to_string(l + 1)));
    CMatrix* m = t.GetRawDataMatrix();
    // The levels repeat down the samples: with three levels, samples 1 to 4 get 0, 1, 2, 0. The
    // matrix has its own start indices, which are added to the zero-based offsets.
    for (int32_t s = 1; s <= t.GetNumSam(); ++s)
        m->SetValue(float((s - 1) % nLevels), m->GetStartCol() + v - 1, m->GetStartRow() + s - 1,
                    m->GetStartPln());
}

/// 12 samples: variables 1-2 continuous, 3 (two levels), 4 (three levels), 5 (two levels)
/// category variables; "Cont Non-Design Vars" is 1-2.
std::unique_ptr<CRawData> GroupTable(int32_t nCategories = 3)
{
    auto t = MakeTable(12, 5);
    const int32_t levels[] = {2, 3, 2};
    // Takes the first nCategories entries: with 1, only variable 3 becomes a category variable,
    // while 4 and 5 stay as MakeTable left them.
    for (int32_t k = 0; k < nCategories; ++k)
        MakeCategory(*t, 3 + k, levels[k]);
    // The table's default X set is "All Variables"; the sheet's own choice shows without one.
    AddSet(*t, true, "", "1-2", SET_CONTNONDESVARS);
    t->SetDefXVarSet(0);
    return t;
}

/// The sub-group dialog answers with these available-list positions moved into the group.
struct SubGroupScript {
    // The positions count from 0 in the list of available variables, so in the full GroupTable
    // position 0 is variable 3.
    explicit SubGroupScript(std::vector<int32_t> positions, int nAnswer = plat::IDOK)
    {
        // The hook keeps a pointer to this object and writes its results there, so the object must
        // outlive the sheet's run and must not be moved or copied.
        opt::SetSubGroupDialogRunner([positions, nAnswer, this](opt::CSubGroupEngine& e) {
            ++nRuns;
            e.AddToGroup(positions);
            // The count and the OK state are read after the move into the group but before Apply,
            // as a user would see them in the open dialog.
            sCount = e.GetCountText();
            bOk = e.IsOk();
            // Only OK writes the group back; with another answer the engine's changes are left
            // unapplied.
            if (nAnswer == plat::IDOK)
                e.Apply();
            return nAnswer;
        });
    }
    ~SubGroupScript() { opt::SetSubGroupDialogRunner({}); }
    int nRuns = 0;
    std::string sCount;
    bool bOk = false;
};

// Runs the whole way from the button through the scripted dialog and OK to the calculator, then
// checks the same choice in the calculator, the sheet, the stored defaults and the variables'
// properties.
TEST(StatDlg, SubGroupsGiveTheFlagAndTheGroupCount)
{
    struct Case {
        std::vector<int32_t> positions; // in the available list of variables 3, 4, 5
        int32_t nFlag;
        // Sub-groups are the product of the chosen variables' levels. Variables 3 and 4 give 2 * 3
        // = 6, so 7 + 6 + 4 = 17; adding variable 5 gives 2 * 3 * 2 = 12 and a total of 23.
        // Without sub-groups it is 7 + 4 = 11.
        int32_t nGroups; // main groups 2 + 3 + 2 = 7, + sub-groups, + 4
        const char* sStored;
    } cases[] = {
        {{}, 0, 11, ""},
        {{1}, 0, 11, ""}, // one sub-group variable is dropped
        {{0, 1}, 1, 7 + 6 + 4, "3-4"},
        {{0, 1, 2}, 1, 7 + 12 + 4, "3-5"},
    };
    for (const Case& c : cases) {
        // Hooks, core, table and sheet are new for each case, so group variables stored by one
        // case cannot reach the next.
        test::ScriptedHooks hooks;
        pcareg_test::CoreScope core;
        auto t = GroupTable();
        SubGroupScript groups(c.positions);
        CStatDlg s(t.get(), false, false, 0);
        ScriptedRunner runner([&](CSheetModel& m) {
            // The case without positions never opens the dialog and so covers a plain OK.
            if (!c.positions.empty())
                m.OnCommand(PAGE_SAMPLES, IDC_DEFINE_GROUPS, SN_CLICKED);
            m.OnCommand(0, SHEET_IDOK, SN_CLICKED);
        });
        // If OK is refused, the text of the last message box is printed as the likely reason.
        ASSERT_EQ(s.DoModal(), plat::IDOK) << (hooks.boxes.empty() ? "" : hooks.boxes.back().text);
        auto* calc = dynamic_cast<CResStatsCalc*>(s.GetCalculator());
        ASSERT_NE(calc, nullptr);
        EXPECT_EQ(calc->GetSubgroupFlag(), c.nFlag) << c.sStored;
        EXPECT_EQ(calc->GetNumGroups(), c.nGroups) << c.sStored;
        EXPECT_EQ(calc->GetReserved1(), 0);
        EXPECT_TRUE(calc->GetCrossCorrelation());
        EXPECT_EQ(s.GetSubGroupVars().GetIntervalString(), c.sStored);
        // The start value tells a stored empty string from an item that was never written: without
        // sub-groups an empty string must be stored.
        std::string sStored = "?";
        EXPECT_TRUE(t->GetDataDefsDirectory().GetDirItemStr(DIR_DIALOG_ANALYSIS, "sGroupVars", sStored));
        EXPECT_EQ(sStored, c.sStored);
        // The table's variables carry their numbers within the sub-groups.
        for (int32_t v = 3; v <= 5; ++v)
            EXPECT_EQ(t->GetVarPropsList()[size_t(v - 1)]->GetNumInSubGroup() != 0,
                      CSet(c.sStored).HasMember(v));
        // GroupTable clears the default X set, so this is the sheet's own choice.
        EXPECT_EQ(s.GetXSet().GetSetName(), "Cont Non-Design Vars");
        EXPECT_TRUE(hooks.internalErrors.empty());
    }
}

TEST(StatDlg, StoredGroupVariablesComeBackOnlyWithTheDataDefaults)
{
    for (const bool bDefaults : {false, true}) {
        test::ScriptedHooks hooks;
        pcareg_test::CoreScope core;
        auto t = GroupTable();
        t->GetDataDefsDirectory().CreateDirectory(DIR_DIALOG_ANALYSIS);
        // Written as an earlier OK would have left it. Variable 7 does not exist in the
        // five-variable table, which makes the stored text partly out of date.
        t->GetDataDefsDirectory().SetDirItemStr(DIR_DIALOG_ANALYSIS, "sGroupVars", "3-4,7");
        CStatDlg s(t.get(), bDefaults, false, 0);
        s.OnInitDialog();
        // Variable 7 is not in the table: only what can form sub-groups is taken.
        EXPECT_EQ(s.GetSubGroupVars().GetIntervalString(), bDefaults ? "3-4" : "");
        EXPECT_EQ(s.Controls().GetText(PAGE_SAMPLES, IDC_SUBGROUP_VARS), bDefaults ? "2" : "0");
        // Variables 3 and 4 have two and three levels, hence 2 * 3 = 6 sub-groups.
        EXPECT_EQ(s.Controls().GetText(PAGE_SAMPLES, IDC_SUBGROUP_COUNT), bDefaults ? "6" : "0");
        // The button depends on the category variables in the table, not on whether stored ones
        // were taken, so it is on in both runs.
        EXPECT_TRUE(s.Controls().IsEnabled(PAGE_SAMPLES, IDC_DEFINE_GROUPS));
    }
}

TEST(StatDlg, FewerThanTwoLevelledVariablesDisableTheSubGroups)
{
    for (const int32_t nCategories : {0, 1, 2}) {
        test::ScriptedHooks hooks;
        pcareg_test::CoreScope core;
        auto t = GroupTable(nCategories);
        CStatDlg s(t.get(), false, false, 0);
        s.OnInitDialog();
        // A single category variable cannot be combined with another, so the controls need at
        // least two of them.
        const bool bOn = nCategories >= 2;
        for (const int32_t id : {IDC_SUBGROUPS_LABEL, IDC_VARIABLES_LABEL, IDC_GROUPS_LABEL,
                                 IDC_DEFINE_GROUPS, IDC_SUBGROUP_VARS, IDC_SUBGROUP_COUNT})
            EXPECT_EQ(s.Controls().IsEnabled(PAGE_SAMPLES, id), bOn) << nCategories << " / " << id;
        // With two category variables the controls are on, but the counts stay 0 because nothing
        // has been chosen yet.
        EXPECT_EQ(s.Controls().GetText(PAGE_SAMPLES, IDC_SUBGROUP_VARS), "0");
        EXPECT_EQ(s.Controls().GetText(PAGE_SAMPLES, IDC_SUBGROUP_COUNT), "0");
    }
}

TEST(StatDlg, ASpectraSetClearsTheCrossCorrelation)
{
    test::ScriptedHooks hooks;
    pcareg_test::CoreScope core;
    auto t = GroupTable();
    const int32_t nSpectra = AddSet(*t, true, "Spectra", "1-2");
    (*t->GetVarSets()[size_t(nSpectra - 1)]).SetSpectraFlag(1);
    // The same members as the spectra set, so the flag is the only difference that matters for the
    // check box.
    const int32_t nPlain = AddSet(*t, true, "Plain", "1-2");
    CStatDlg s(t.get(), false, false, 0);
    s.OnInitDialog();
    EXPECT_EQ(s.Controls().GetCheck(0, IDC_CROSS_CORRELATION), 1);
    // Goes to the spectra set, away and back again. The box must follow each change, switching on
    // again as well as off.
    for (const auto& [nPos, nCheck] :
         {std::pair{nSpectra, 0}, std::pair{nPlain, 1}, std::pair{nSpectra, 0}}) {
        ASSERT_TRUE(s.Controls().SelectByData(PAGE_XVARS, IDC_SET_COMBO, nPos));
        s.OnCommand(PAGE_XVARS, IDC_SET_COMBO, SN_SELCHANGE);
        EXPECT_EQ(s.Controls().GetCheck(0, IDC_CROSS_CORRELATION), nCheck) << nPos;
    }
}

TEST(StatDlg, MissingValuesAreOfferedSamplesFirst)
{
    struct Case {
        std::vector<std::pair<int32_t, int32_t>> missing; // (sample, variable)
        int nAnswer;
        // A null message marks the case that is answered with OK and runs through; the others are
        // cancelled at their first box.
        const char* sMessage;
        const char* sKeptOutSamples;
        const char* sKeptOutVars;
    } cases[] = {
        // Sample 2 has no value in the used variables.
        {{{2, 1}, {2, 2}},
         plat::IDCANCEL,
         "The selected sample set contains samples with all values missing.\n\n The following samples will "
         "be "
         "kept out:\n    2",
         "",
         ""},
        {{{2, 1}, {2, 2}}, plat::IDOK, nullptr, "2", ""},
        {{{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 2}, {10, 2}, {11, 2}, {12, 2}},
         plat::IDCANCEL, // variable 2 has no value

         "The selected x-variable set contains variables with all values missing.\n\nThe following variables "
         "will be kept out:\n    2",
         "",
         ""},
    };
    for (const Case& c : cases) {
        test::ScriptedHooks hooks;
        pcareg_test::CoreScope core;
        auto t = GroupTable();
        CMatrix* m = t->GetRawDataMatrix();
        // Only the used variables 1 and 2 count. Sample 2 is empty in both and is offered. In the
        // last case each sample still has variable 1, so no sample is offered and the variable
        // message comes first.
        for (const auto& [sam, var] : c.missing)
            m->SetValue(fMissing, m->GetStartCol() + var - 1, m->GetStartRow() + sam - 1, m->GetStartPln());
        CStatDlg s(t.get(), false, false, 0);
        // The answer has to be queued before DoModal, since the box opens inside it.
        hooks.AnswerNextBox(c.nAnswer);
        ScriptedRunner runner([&](CSheetModel& sheet) { sheet.OnCommand(0, SHEET_IDOK, SN_CLICKED); });
        const int nResult = s.DoModal();
        ASSERT_FALSE(hooks.boxes.empty());
        if (c.sMessage) {
            EXPECT_EQ(hooks.boxes[0].text, c.sMessage);
            EXPECT_EQ(nResult, plat::IDCANCEL); // the sheet stayed open
            // A calculator exists only after a completed OK.
            EXPECT_EQ(s.GetCalculator(), nullptr);
        } else {
            ASSERT_EQ(nResult, plat::IDOK);
            // Kept-out sets hold positions within their sets after OK.
            EXPECT_EQ(s.GetKeptOutSampleSet().GetIntervalString(), c.sKeptOutSamples);
            EXPECT_EQ(s.GetKeptOutXSet().GetIntervalString(), c.sKeptOutVars);
        }
    }
}

TEST(StatDlg, CategoryVariablesInTheVariableSetAreKeptOut)
{
    test::ScriptedHooks hooks;
    pcareg_test::CoreScope core;
    auto t = GroupTable();
    const int32_t nMixed = AddSet(*t, true, "Mixed", "1-4");
    CStatDlg s(t.get(), false, false, 0);
    hooks.AnswerNextBox(plat::IDOK);
    ScriptedRunner runner([&](CSheetModel& m) {
        // A failed ASSERT leaves just this lambda. The sheet then never gets its OK, and the
        // ASSERT on the result of DoModal stops the test.
        ASSERT_TRUE(m.Controls().SelectByData(PAGE_XVARS, IDC_SET_COMBO, nMixed));
        m.OnCommand(PAGE_XVARS, IDC_SET_COMBO, SN_SELCHANGE);
        m.OnCommand(0, SHEET_IDOK, SN_CLICKED);
    });
    ASSERT_EQ(s.DoModal(), plat::IDOK);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Only continuous variables can be in the selected variable set.\n\n"
                                   "The following non-continuous variables will be kept out:\n    3-4");
    // These are positions after OK. They equal the variable numbers because the set 1-4 starts at
    // 1 and has no gaps.
    EXPECT_EQ(s.GetKeptOutXSet().GetIntervalString(), "3-4");
}

TEST(StatDlg, OpensOnItsTemplatesWithTheSamplesPageInFront)
{
    test::ScriptedHooks hooks;
    pcareg_test::CoreScope core;
    auto t = GroupTable();
    CStatDlg s(t.get(), false, false, 0);
    s.OnInitDialog();
    EXPECT_FALSE(s.IsEnded());
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_EQ(s.GetPages().size(), 2u);
    EXPECT_EQ(s.GetMainTemplate(), 10023);
    EXPECT_EQ(s.GetHelpId(), 10005);
    EXPECT_EQ(s.GetActivePageId(), PAGE_SAMPLES);
    // The directory must be there once the sheet is open, before any OK.
    EXPECT_TRUE(core.core.GetRunTimeContextDir()->DirectoryExists(DIR_STAT_ANALYSIS));
}

} // namespace
