// The fraction page: rows offered per number of variables, selection by resolution, by spin and
// from the stored choice, the deferred pattern, and what Next stores.

#include "design/DesignDlgs.h"
#include "designwiz/FracPages.h"
#include "matrix/VarLevel.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

namespace {

CVar Var(int32_t id, int nLevels)
{
    CVar v;
    v.Initialize();
    v.SetVarType(VAR_DESIGNED);
    v.SetDataType(DT_CONTINUOUS);
    v.SetVarLevelType(nLevels == 2 ? VL_TWO_LEVEL : VL_N_LEVEL);
    for (int i = 0; i < nLevels; ++i)
        v.AddContLevel(float(i + 1));
    v.m_NewLevelFlags.assign(size_t(nLevels), 1);
    v.m_sName = std::string(1, char('A' + id));
    v.m_nVarIndex = id;
    return v;
}

void Fill(CDesignDlgs& r, int nVars, int nLevelsOfFirst = 2)
{
    r.m_nDesignType = IDCD_FRACTFACT;
    for (int i = 0; i < nVars; ++i)
        r.m_DesVarArray.push_back(Var(i, i == 0 ? nLevelsOfFirst : 2));
}

/// "resolution/experiments" of every offered row, in row order.
std::vector<std::string> Offered(const CFracFactTypeModel& m)
{
    std::vector<std::string> v;
    for (int32_t i = 0; i < CFracFactTypeModel::kRows; ++i)
        if (m.Row(i).nResolution != 0)
            v.push_back(std::to_string(m.Row(i).nResolution) + "/" + std::to_string(m.Row(i).nExperiments));
    return v;
}

TEST(FracFactTypePage, RowsAndButtonsPerNumberOfVariables)
{
    struct Case {
        int nVars, nLevelsOfFirst;
        std::vector<std::string> rows;
        std::vector<int32_t> enabled;
    };
    const Case cases[] = {
        {3, 2, {"3/4", "-1/8"}, {IDC_FRAC_RES3, IDC_FRAC_FULL}},
        {5, 2, {"3/8", "5/16"}, {IDC_FRAC_RES3, IDC_FRAC_RES5}},
        {6, 2, {"3/8", "4/16", "6/32", "-1/64"}, {IDC_FRAC_RES3, IDC_FRAC_RES4, IDC_FRAC_FULL}},
        {8, 2, {"4/16", "4/32", "5/64", "8/128"}, {IDC_FRAC_RES4, IDC_FRAC_RES5}},
        {4, 3, {"-1/24"}, {IDC_FRAC_FULL}},
    };
    for (const Case& c : cases) {
        test::ScriptedHooks hooks;
        CDesignDlgs r;
        Fill(r, c.nVars, c.nLevelsOfFirst);
        CFracFactTypeModel page(&r);
        ASSERT_TRUE(page.OnSetActive());
        EXPECT_EQ(Offered(page), c.rows) << c.nVars;
        for (int32_t id : {IDC_FRAC_PB, IDC_FRAC_RES3, IDC_FRAC_RES4, IDC_FRAC_RES5, IDC_FRAC_FULL})
            EXPECT_EQ(page.IsRadioEnabled(id), std::count(c.enabled.begin(), c.enabled.end(), id) == 1)
                << c.nVars << " button " << id;
        EXPECT_TRUE(page.m_bNextEnabled);
        EXPECT_TRUE(hooks.boxes.empty());
        EXPECT_TRUE(hooks.internalErrors.empty());
    }
}

TEST(FracFactTypePage, EightVariablesByButtonSpinAndStoredChoice)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    Fill(r, 8);
    CFracFactTypeModel page(&r);
    page.OnSetActive();
    // Nothing stored: the first offered row, IV with 16 runs.
    EXPECT_EQ(page.GetSel(), 3);
    EXPECT_EQ(page.Experiments(), 16);
    EXPECT_EQ(page.CheckedRadio(), IDC_FRAC_RES4);
    EXPECT_FALSE(page.IsRadioEnabled(IDC_FRAC_RESHIGH));
    // The spin up reaches the second IV row, then V, then VIII through the higher button.
    page.OnSpin(4);
    EXPECT_EQ(page.Experiments(), 32);
    EXPECT_EQ(page.CheckedRadio(), IDC_FRAC_RES4);
    page.OnSpin(5);
    EXPECT_EQ(page.CheckedRadio(), IDC_FRAC_RES5);
    page.OnSpin(6);
    EXPECT_EQ(page.Experiments(), 128);
    EXPECT_EQ(page.CheckedRadio(), IDC_FRAC_RESHIGH);
    EXPECT_TRUE(page.IsRadioEnabled(IDC_FRAC_RESHIGH));
    EXPECT_EQ(page.m_sHigherLabel, "VIII");
    EXPECT_EQ(r.m_nResolution, 8);
    // Past the last fraction the full factorial is not offered: the spin stays.
    page.OnSpin(7);
    EXPECT_EQ(page.GetSel(), 6);
    // Down past the first offered row: none found, unchanged.
    page.SelectResolution(4);
    EXPECT_EQ(page.Experiments(), 16);
    EXPECT_EQ(page.m_sHigherLabel, "...");
    page.OnSpin(2);
    EXPECT_EQ(page.GetSel(), 3);
    // The IV button picks the 16-run row; stored IV/32 selects the 32-run row on coming back.
    page.OnSpin(4);
    EXPECT_EQ(page.OnWizardNext(), 0);
    EXPECT_EQ(r.m_nNumCubeSamples, 32);
    EXPECT_EQ(r.m_nResolution, 4);
    CFracFactTypeModel again(&r);
    again.OnSetActive();
    EXPECT_EQ(again.Experiments(), 32);
    EXPECT_EQ(again.CheckedRadio(), IDC_FRAC_RES4);
    // A stored resolution the rows lack falls back to the first offered row.
    r.m_nResolution = 3;
    again.OnSetActive();
    EXPECT_EQ(again.Experiments(), 16);
    EXPECT_EQ(r.m_nResolution, 4);
    EXPECT_EQ(again.OnWizardBack(), 6004);
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST(FracFactTypePage, PatternWaitsForItsTurnAndIsCached)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    Fill(r, 5);
    CFracFactTypeModel page(&r);
    page.OnSetActive();
    EXPECT_EQ(page.Experiments(), 8);
    EXPECT_EQ(page.m_sConfPatt, kCalculatingConfoundings);
    EXPECT_TRUE(page.IsPatternPending());
    page.ComputePattern();
    EXPECT_FALSE(page.IsPatternPending());
    EXPECT_EQ(page.m_sInfo, "Generators:\r\nD=AB\r\nE=AC\r\n");
    // Main effects aliased with two-factor interactions, numbered from 1.
    EXPECT_EQ(page.m_sConfPatt.rfind("1: ", 0), 0u) << page.m_sConfPatt;
    EXPECT_NE(page.m_sConfPatt.find(": A=BD=CE\r\n"), std::string::npos) << page.m_sConfPatt;
    const std::string sIII = page.m_sConfPatt;
    page.SelectResolution(5);
    EXPECT_EQ(page.Experiments(), 16);
    page.ComputePattern();
    EXPECT_EQ(page.m_sInfo, "Generators:\r\nE=ABCD\r\n");
    EXPECT_NE(page.m_sConfPatt, sIII);
    EXPECT_EQ(page.m_sConfPatt.find("A=B"), std::string::npos);
    const std::string sV = page.m_sConfPatt;
    // Leaving and coming back: the same choice shows the cached pattern.
    page.OnSetActive();
    EXPECT_TRUE(page.IsPatternPending());
    page.ComputePattern();
    EXPECT_EQ(page.m_sConfPatt, sV);
    // The full factorial row needs no computation.
    CDesignDlgs r3;
    Fill(r3, 3);
    CFracFactTypeModel full(&r3);
    full.OnSetActive();
    full.SelectResolution(-1);
    EXPECT_EQ(full.Experiments(), 8);
    EXPECT_EQ(full.m_sConfPatt, kFullFactorialConfounding);
    EXPECT_FALSE(full.IsPatternPending());
    EXPECT_EQ(r3.m_nResolution, -1);
}

TEST(FracFactTypePage, TooManyVariablesOfferNothingAndNextStays)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    Fill(r, 16);
    CFracFactTypeModel page(&r);
    page.OnSetActive();
    EXPECT_TRUE(Offered(page).empty());
    EXPECT_FALSE(page.m_bNextEnabled);
    EXPECT_EQ(page.OnWizardNext(), -1);
}

} // namespace
