// The records of the designed-experiment families: analysis of variance, effects, response
// surface and design, on results made by the calculators.

#include "SelFixture.h"

#include "../calc/CalcFixture.h"
#include "../calc/StatsTable.h"

#include "base/MissingValue.h"
#include "calc/ResAoE2LCalc.h"
#include "calc/ResAoENLCalc.h"
#include "calc/ResMLRCalc.h"
#include "datatable/RawDesignData.h"
#include "engine/EngineHost.h"
#include "matrix/VarLevel.h"
#include "plotselect/SelDesigned.h"
#include "sets/InteractionTermSet.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <bit>

namespace {

using calc_test::MakeTwoLevelTable;

/// A 2^3 design (main effects only) with nCentre centre samples, or a saturated 2^2 design with
/// its cross term and no centre samples (COSCIND only).
std::unique_ptr<CResData> TwoLevel(int nCentre, bool bSaturated)
{
    viewer_test::RegisterClasses();
    const int nDesign = bSaturated ? 2 : 3;
    // Two levels per factor give 2^nDesign cube samples: 8 for three factors, 4 for the saturated
    // design. Centre samples follow them, so 5 of these make 13 in all.
    const int nCube = 1 << nDesign, n = nCube + nCentre;
    std::vector<float> values;
    std::vector<std::pair<int32_t, int32_t>> pts;
    // Values are stored variable by variable, each over all samples. The level of factor v is bit
    // v of the sample index: sample 5 is binary 101, so A = 1, B = 0, C = 1. Centre samples get 2.
    for (int v = 0; v < nDesign; ++v)
        for (int s = 0; s < n; ++s)
            values.push_back(s < nCube ? float((s >> v) & 1) : 2.0f);
    for (int s = 0; s < n; ++s) {
        // A raises the response by 3 and B lowers it by 2, while the small s % 3 part adds
        // scatter. Sample 5 gives 10 + 3 + 0.6 = 13.6. The centre responses differ slightly too,
        // so their spread is not zero.
        values.push_back(s < nCube
                             ? 10.0f + 3.0f * float(s & 1) - 2.0f * float((s >> 1) & 1) + 0.3f * float(s % 3)
                             : 10.5f + 0.1f * float(s % 4));
        // Each cube sample has its own point number, while the centre samples share one pair,
        // which marks them as repeats of the same point.
        pts.push_back(s < nCube ? std::make_pair(1, s + 1) : std::make_pair(4, 1));
    }
    std::vector<std::string> names = {"A", "B", "C"};
    // Cuts off "C" for two factors before "y" is added, so the response is always column nDesign +
    // 1.
    names.resize(size_t(nDesign));
    names.push_back("y");
    // The analysis gets a raw pointer to the table, and the result outlives this function, so the
    // table must too. When the vector grows it moves only the owning pointers; the tables stay
    // where they are and the reference below remains valid.
    static std::vector<std::unique_ptr<CRawData>> keep;
    keep.push_back(MakeTwoLevelTable(n, nDesign, names, values, pts));
    CRawData& table = *keep.back();
    auto calc = std::make_unique<CResAoE2LCalc>();
    CSet x(1, nDesign);
    // Two factors have one cross term, so one term column is added. Mean, A, B and AB then use up
    // all four samples and leave no degrees of freedom for error.
    if (bSaturated) {
        CInteractionTermSet terms;
        terms.Initialize(CSet(1, nDesign), 2);
        terms.AddAllCrossTerms();
        calc_test::AddTermColumns(table, 1);
        x.SetIntSquTerms(terms);
    }
    calc->Initialize();
    calc->SetWarningsInMemory(true);
    // Declared outside the block because the engine host ends with the block, while ExitAnalysis
    // still needs the outcome afterwards.
    bool ok = false;
    {
        CEngineRun host(calc.get());
        calc->InitAnalysis(&table, CSet(1, n), x, CSet(std::to_string(nDesign + 1)), CSet(), CSet(), CSet(),
                           CSet());
        ok = calc->RunAnalysis();
    }
    calc->ExitAnalysis(ok);
    // EXPECT and not ASSERT, since the fatal gtest macros work only in functions returning void.
    // The result is handed back even after a failed run.
    EXPECT_TRUE(ok) << calc->GetMsg();
    return calc;
}

/// A multi-level analysis: a three-level category variable and a two-level one, 2 replicates.
std::unique_ptr<CResData> MultiLevel()
{
    viewer_test::RegisterClasses();
    std::vector<float> values;
    // The first factor repeats every 2 samples and the second every 6, so samples s and s + 6
    // share their levels: six combinations, two replicates each.
    const int n = 12;
    for (int s = 0; s < n; ++s)
        values.push_back(float(s % 2));
    for (int s = 0; s < n; ++s)
        values.push_back(float((s / 2) % 3));
    // The 0.1 * s part separates the replicates: samples 1 and 7 have equal levels but give 6.1
    // and 6.7. Without it there would be no error variance to test the effects against.
    for (int s = 0; s < n; ++s)
        values.push_back(5.0f + float((s / 2) % 3) * 2.0f + float(s % 2) + 0.1f * float(s));
    // Keeps the tables alive after the return, as the analysis is given only a pointer.
    static std::vector<std::unique_ptr<CRawData>> keep;
    std::vector<std::pair<int32_t, int32_t>> pts;
    for (int s = 0; s < n; ++s)
        pts.push_back({1, s});
    keep.push_back(calc_test::MakeDesignTable(n, {"supp", "dose", "len"}, values, pts, 1));
    CRawData& t = *keep.back();
    calc_test::MakeCategory(t, 0, {"OJ", "VC"});
    calc_test::MakeCategory(t, 1, {"0.5", "1", "2"});
    // Both factors are marked as designed before the analysis starts, since InitAnalysis is given
    // this table.
    t.GetVarPropsList()[0]->SetVarType(VAR_DESIGNED);
    t.GetVarPropsList()[1]->SetVarType(VAR_DESIGNED);
    auto calc = std::make_unique<CResAoENLCalc>();
    calc->Initialize();
    calc->SetWarningsInMemory(true);
    bool ok = false;
    {
        CEngineRun host(calc.get());
        calc->InitAnalysis(&t, CSet(1, n), CSet("1-2"), CSet("3"), CSet(), CSet(), CSet(), CSet());
        ok = calc->RunAnalysis();
    }
    calc->ExitAnalysis(ok);
    EXPECT_TRUE(ok) << calc->GetMsg();
    return calc;
}

/// An MLR of n samples on X columns with the given values and one response.
std::unique_ptr<CResData> Mlr(const std::vector<std::vector<float>>& xs, const char* sKeptX = "")
{
    viewer_test::RegisterClasses();
    const int n = int(xs[0].size());
    std::vector<float> values;
    std::vector<std::string> names;
    for (size_t j = 0; j < xs.size(); ++j) {
        values.insert(values.end(), xs[j].begin(), xs[j].end());
        names.push_back("x" + std::to_string(j + 1));
    }
    // The response depends on the first column only; the two remainder terms keep the fit from
    // being exact. With x = 5 at i = 4 it is 1 + 10 + 0.1 + 0.05 = 11.15.
    for (int i = 0; i < n; ++i)
        values.push_back(1.0f + 2.0f * xs[0][size_t(i)] + 0.1f * float(i % 3) + 0.05f * float(i * i % 5));
    names.push_back("y");
    static std::vector<std::unique_ptr<CRawData>> keep;
    keep.push_back(calc_test::MakeTable(n, names, values));
    auto calc = std::make_unique<CResMLRCalc>();
    calc->Initialize();
    calc->GetModel().SetValidationMethod(VAL_METHOD_LEVERAGE);
    calc->SetWarningsInMemory(true);
    calc_test::SSel s;
    s.sams = CSet(1, n);
    s.xvars = CSet(1, int32_t(xs.size()));
    // Column numbers start at 1 and the response follows the X columns, so with three of them it
    // is column 4.
    s.yvars = CSet(std::to_string(xs.size() + 1));
    s.keptX = CSet(sKeptX);
    EXPECT_TRUE(calc_test::Drive(*calc, *keep.back(), s));
    return calc;
}

} // namespace

TEST(DesignRecords, OnlyAMultiLevelAnalysisOffersMultipleComparisons)
{
    test::ScriptedHooks hooks;
    // The cases own their results, which therefore outlive the records made inside the loop and
    // the one after it.
    struct Case {
        const char* what;
        std::unique_ptr<CResData> res;
        bool bMultComp;
    };
    Case cases[] = {{"response surface", psel_test::MakeResponseSurface(true), false},
                    {"two-level", TwoLevel(5, false), false},
                    {"multi-level", MultiLevel(), true}};
    for (Case& c : cases) {
        ASSERT_TRUE(c.res) << c.what;
        CSelVarPlot r;
        r.ReInit("res", c.res.get());
        // Repeated on purpose: a name list that was appended to and not cleared would now hold
        // twice the number of X variables.
        r.ReInit("res", c.res.get());
        EXPECT_EQ(r.m_bMultComp, c.bMultComp) << c.what;
        // A second ReInit starts the names afresh.
        EXPECT_EQ(int32_t(r.m_lXVarNames.size()), c.res->GetNumXVar()) << c.what;
        EXPECT_EQ(r.m_nLastXVar, c.res->GetNumXVar()) << c.what;
        EXPECT_EQ(r.m_nFirstRefSam, 0) << c.what;
        EXPECT_TRUE(r.m_RefSamSet.IsEmpty()) << c.what;
        EXPECT_EQ(r.m_lYVarNames.size(), 1u) << c.what;
    }
    CSelVarPlot r;
    r.ReInit("res", cases[2].res.get());
    r.SetPlotSel(SVarDlg{{}, 1, "2abc", "", "1-3"});
    EXPECT_EQ(r.m_nXVarNo, 2);
    EXPECT_EQ(r.m_nYVarNo, 0);
    EXPECT_EQ(r.m_sRefSams, "1-3");
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST(DesignRecords, EffectsDefaultMethodAndPages)
{
    test::ScriptedHooks hooks;
    struct Case {
        int nCentre;
        bool bSaturated;
        int32_t nMethod, nMode, nDetailPlotType, nEffKind;
        bool bTable;
    };
    // Five centre samples select STM_CENTER and four select STM_HOIE, so the first two rows sit on
    // either side of the limit. The saturated design falls to STM_COSCIND, and the record then
    // opens in mode 1 with the detail table off.
    const Case cases[] = {
        {5, false, STM_CENTER, 0, 0, 0, true},
        {4, false, STM_HOIE, 0, 0, 0, true},
        {0, true, STM_COSCIND, 1, 1, 1, false},
    };
    for (const Case& c : cases) {
        auto res = TwoLevel(c.nCentre, c.bSaturated);
        CSelEffectPlot r;
        r.ReInit("eff", res.get());
        EXPECT_EQ(r.m_nOviewMethod, c.nMethod) << c.nCentre;
        EXPECT_EQ(r.m_nDetailMethod, c.nMethod);
        EXPECT_EQ(r.m_nEffMethod, c.nMethod);
        EXPECT_EQ(r.GetMode(), c.nMode);
        EXPECT_EQ(r.m_nDetailPlotType, c.nDetailPlotType);
        EXPECT_EQ(r.m_bDetailTable, c.bTable);
        EXPECT_EQ(r.m_nEffKind, c.nEffKind);
        // Main variables get statistics; the statistics cover the cube and centre samples.
        ASSERT_FALSE(r.m_pVarValues.empty());
        EXPECT_EQ(r.m_pVarValues[0].nVarNo, 1);
        // The helper writes the levels as 0 and 1, and the centre samples as 2, yet the record
        // must give -1 and 1.
        EXPECT_FLOAT_EQ(r.m_pVarValues[0].f1, -1.0f);
        EXPECT_FLOAT_EQ(r.m_pVarValues[0].f2, 1.0f);
        EXPECT_EQ(r.m_asEffectNames.size(), size_t(res->GetNumXVar()));
    }
    auto res = TwoLevel(5, false);
    CSelEffectPlot r;
    r.ReInit("eff", res.get());
    // The leading empty braces fill the page's first part with its defaults; the remaining values
    // follow the order of the members, so reordering the structure would change this choice.
    r.SetPlotSel(SEffectDetailPage{{}, "1", 1, false, true, true, 2});
    EXPECT_EQ(r.GetMode(), 1);
    EXPECT_EQ(r.m_nDetailPT, PT_CND);
    EXPECT_EQ(r.m_DetailPValSpec.nFixedIndex, 2);
    // The expected second variable, 3, appears nowhere in the page, so the record has to translate
    // the choice and not just copy it.
    r.SetPlotSel(SEffectEffectPage{{}, 0, 2, "1", 1, 4});
    EXPECT_EQ(r.m_nEffPT, PT_INT_EFF);
    EXPECT_EQ(r.m_nEffXVar2, 3);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST(DesignRecords, ResponseSurfaceAvailability)
{
    test::ScriptedHooks hooks;
    // Two continuous process variables with "B": available, ranks 1 and 2 for the response.
    auto rs = psel_test::MakeResponseSurface(false);
    CSelRSurfPlot r;
    r.ReInit("rs", rs.get());
    EXPECT_TRUE(r.m_bSurfaceAvailable);
    ASSERT_EQ(r.m_pMSProcVars.size(), 1u);
    // Sorted because the test requires only that the two variables are 1 and 2, not which one
    // ranks first.
    std::vector<int32_t> ranks = {r.m_pMSProcVars[0].n1, r.m_pMSProcVars[0].n2};
    std::sort(ranks.begin(), ranks.end());
    EXPECT_EQ(ranks, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(r.m_nSurfaceType, 2);
    // The same result again must still give two names, not four.
    r.ReInit("rs", rs.get());
    EXPECT_EQ(r.m_lXVarNames.size(), 2u);

    // One variable: not available, and the index arrays still hold one entry per response.
    auto one = Mlr({{1, 2, 3, 4, 5, 6, 7, 8}});
    CSelRSurfPlot r1;
    r1.ReInit("mlr", one.get());
    EXPECT_FALSE(r1.m_bSurfaceAvailable);
    ASSERT_EQ(r1.m_pMSProcVars.size(), 1u);
    // -1 marks a place with no variable. The entry itself must exist, so code that indexes by
    // response can read it even when no surface is available.
    EXPECT_EQ(r1.m_pMSProcVars[0].n1, -1);
    EXPECT_EQ(r1.m_pMSMixVars[0].n3, -1);
    EXPECT_FALSE(r1.m_bUsesPCs);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST(DesignRecords, MixtureMeansRescaleToTheMixtureSum)
{
    test::ScriptedHooks hooks;
    // Column means 0.2, 0.3 and 0.3.
    const std::vector<std::vector<float>> xs = {{0.1f, 0.3f, 0.2f, 0.2f, 0.1f, 0.3f, 0.25f, 0.15f},
                                                {0.2f, 0.4f, 0.3f, 0.1f, 0.5f, 0.3f, 0.2f, 0.4f},
                                                {0.3f, 0.3f, 0.1f, 0.5f, 0.3f, 0.2f, 0.4f, 0.3f}};
    struct Case {
        const char* kept;
        std::vector<float> means;
    };
    // The means add up to 0.8, so 0.2 becomes 0.2 / 0.8 = 0.25 and 0.3 becomes 0.375. With
    // variable 3 kept out the total is 0.5, giving 0.4 and 0.6, and the third mean is the missing
    // value marker.
    const Case cases[] = {
        {"", {0.25f, 0.375f, 0.375f}},
        // A kept-out variable's marker stays out of the total.
        {"3", {0.4f, 0.6f, fMissing}},
    };
    for (const Case& c : cases) {
        auto res = Mlr(xs, c.kept);
        // The type is changed on the finished result but before ReInit, which is where the record
        // works out the rescaled means.
        for (auto& p : res->GetXVarPropsList())
            p->SetDataType(DT_MIXTURE);
        CSelRSurfPlot r;
        r.ReInit("mix", res.get());
        ASSERT_EQ(r.m_pVarValues.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            // A missing value is recognised by IsMiss, since a comparison within a tolerance says
            // nothing useful about a marker.
            if (IsMiss(c.means[i]))
                EXPECT_TRUE(IsMiss(r.m_pVarValues[i].f3)) << c.kept;
            else
                EXPECT_NEAR(r.m_pVarValues[i].f3, c.means[i], 1e-5f) << c.kept << " " << i;
        }
        // The fixed settings keep the plain means.
        EXPECT_NEAR(std::bit_cast<float>(r.m_pVarSettings[0].nBits), 0.2f, 1e-5f);
    }
}

TEST(DesignRecords, ConfigureEditsACopyTakenOnOk)
{
    test::ScriptedHooks hooks;
    auto rs = psel_test::MakeResponseSurface(false);
    CSelRSurfPlot r;
    r.ReInit("rs", rs.get());
    const float before = r.m_pVarRanges[0].f1;
    // The dialog works on this copy, so dropping it is all that Cancel needs; only TakeConfigure
    // writes back to the record.
    SRSurfConfigure c = r.BeginConfigure();
    c.ranges[0].f1 = -5.0f;
    // Cancel: the copy is dropped.
    EXPECT_FLOAT_EQ(r.m_pVarRanges[0].f1, before);
    EXPECT_TRUE(r.TakeConfigure(c));
    EXPECT_FLOAT_EQ(r.m_pVarRanges[0].f1, -5.0f);
    // One range fewer than the record has variables: such a copy must be refused.
    c.ranges.pop_back();
    EXPECT_FALSE(r.TakeConfigure(c));
}

TEST(DesignRecords, DesignRecordAxesAndChoices)
{
    test::ScriptedHooks hooks;
    auto res = TwoLevel(4, false);
    CSelDesignPlot r;
    r.ReInit("des", res.get());
    // One entry for the single response, naming all three factors of the design; the last axis is
    // variable 3.
    ASSERT_EQ(r.m_pAxisVars.size(), 1u);
    EXPECT_EQ(r.m_pAxisVars[0].n3, 3);
    EXPECT_EQ(r.m_nCubeChoice[1], 1);
    // The record keeps the choices in another order than the page: its places 0 to 5 take page
    // entries 0, 5, 4, 1, 2 and 3. Six different numbers make each move traceable.
    r.SetPlotSel(SDesignPlotDlg{{}, {11, 12, 13, 14, 15, 16}});
    EXPECT_EQ(r.m_nCubeChoice, (std::array<int32_t, 6>{11, 16, 15, 12, 13, 14}));
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST(DesignRecords, RegressionOutlierComponents)
{
    test::ScriptedHooks hooks;
    auto pls = psel_test::MakePls(1, false); // three components
    CSelRegOutPlot r;
    r.ReInit("pls", pls.get());
    EXPECT_EQ(r.m_nFirstPC, 1);
    EXPECT_EQ(r.m_nLastPC, 3);
    EXPECT_EQ(r.m_sPCs, IntervalText(1, 2));
    EXPECT_EQ(r.m_nPlotKind, 0);
    // "Double" with components 3 and 1: plot 1 from component 1, plot 2 from component 3.
    r.SetPlotSel(SRegOutDlg{{}, 1, "3,1"});
    // The text "3,1" is taken as a set, so the plots follow ascending component order and not the
    // order typed. The T and U vectors of one plot share the same component.
    EXPECT_EQ(r.m_TSpec[0].sIndexRange1, "1");
    EXPECT_EQ(r.m_USpec[1].sIndexRange1, "3");
    EXPECT_EQ(r.m_TSpec[0].MatrixName, "Tai");
    EXPECT_EQ(r.m_USpec[0].MatrixName, "Uai");
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}
