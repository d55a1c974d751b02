// The two-level and n-level analyses of effects run on small designed tables: effects, method
// flags, significance tests and curvature; analysis of variance and multiple comparisons; the
// refusals of kept-out design samples and of unbalanced designs.

#include "StatsTable.h"

// The committed R references live beside the reference tests.
#undef VELTRANE_TEST_DATA_DIR
#define VELTRANE_TEST_DATA_DIR VELTRANE_SOURCE_DIR "/tests/calc/reference/data"
#include "reference/MlrReferenceData.h"

#include "base/MissingValue.h"
#include "calc/ResAoE2LCalc.h"
#include "calc/ResAoENLCalc.h"
#include "datatable/RawDesignData.h"
#include "engine/EngineHost.h"
#include "matrix/Matrix.h"
#include "matrix/VarLevel.h"
#include "sets/InteractionTermSet.h"
#include "sets/VarWord.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

float Cell(const CMatrix& m, int32_t row, int32_t col, int32_t pln = -1)
{
    return m.GetValue(m.GetStartCol() + col, m.GetStartRow() + row, pln < 0 ? m.GetStartPln() : pln);
}

/// Variables 1 and 2 with their interaction.
CSet MainsAndInteraction()
{
    CInteractionTermSet terms;
    terms.Initialize(CSet("1-2"), 2);
    terms.AddAllCrossTerms();
    CSet x("1-2");
    x.SetIntSquTerms(terms);
    return x;
}

/// What one analysis of effects takes: the samples, X and Y variables, the kept-out samples and Y
/// variables, and whether its warnings are on (left as they are when not given).
struct SEffectsRun {
    CSet sams{}, x{}, ys{}, keptSams{}, keptYs{};
    std::optional<bool> warningsOn{};
};

/// Runs `calc` on `table` as `run` says, its warnings kept in memory; true when it ran.
template <class Calc>
bool RunEffects(Calc& calc, CRawData& table, const SEffectsRun& run)
{
    calc.Initialize();
    calc.SetWarningsInMemory(true);
    if (run.warningsOn)
        calc.SetWarningsOn(*run.warningsOn);
    calc.InitAnalysis(&table, run.sams, run.x, run.ys, run.keptSams, CSet(), run.keptYs, CSet());
    const bool ok = calc.RunAnalysis();
    calc.ExitAnalysis(ok);
    return ok;
}

using calc_test::AddTermColumns;
using calc_test::MakeTwoLevelTable;

/// The 2^2 design with five centre points of the reference script.
struct S2Level {
    test::ScriptedHooks hooks;
    std::unique_ptr<CRawData> table = MakeTwoLevelTable(
        9, 2, {"A", "B", "y"}, {0, 1, 0, 1, 2,     2,     2,     2,     2,     0,     0,     1,     1,    2,
                                2, 2, 2, 2, 39.3f, 40.9f, 40.0f, 41.5f, 40.3f, 40.5f, 40.7f, 40.2f, 40.6f},
        {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {4, 1}, {4, 1}, {4, 1}, {4, 1}, {4, 1}});
    CResAoE2LCalc calc;
    CEngineRun host{&calc};

    bool Run(const char* sKept = "", bool bWarnings = false)
    {
        AddTermColumns(*table, 1);
        return RunEffects(calc, *table,
                          {.sams = CSet("1-9"),
                           .x = MainsAndInteraction(),
                           .ys = CSet("3"),
                           .keptSams = CSet(sKept),
                           .warningsOn = bWarnings});
    }
};

} // namespace

TEST(ResAoE2LCalc, SaturatedDesignWithCentreReplicates)
{
    S2Level r;
    ASSERT_TRUE(r.Run()) << r.calc.GetMsg() << r.hooks.LastInternalError();
    auto ref = mlr_ref::ReadNamed("design_2level_centre.csv");
    EXPECT_TRUE(r.calc.GetIsTwoLevelDesign());
    EXPECT_EQ(r.calc.GetMaxNumLevels(), 0);
    // Saturated (4 cube samples, 3 effects): COSCIND, no HOIE; centres replicated: Center only.
    EXPECT_TRUE(r.calc.GetValMethodFlag1());
    EXPECT_FALSE(r.calc.GetValMethodFlag2());
    EXPECT_FALSE(r.calc.GetValMethodFlag3());
    EXPECT_TRUE(r.calc.GetValMethodFlag4());
    EXPECT_FALSE(r.calc.GetValMethodFlag5());
    const CMatrix* pEff = r.calc.FindResultMatrix(67);
    const CMatrix* pF = r.calc.FindResultMatrix(68);
    const CMatrix* pP = r.calc.FindResultMatrix(69);
    const CMatrix* pT = r.calc.FindResultMatrix(71);
    const CMatrix* pTP = r.calc.FindResultMatrix(72);
    ASSERT_TRUE(pEff && pF && pP && pT && pTP);
    // Effects: responses in rows.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(Cell(*pEff, 0, k), ref["Effects"][size_t(k)], 1e-4);
    const int32_t s68 = pF->GetStartPln(), s69 = pP->GetStartPln();
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(Cell(*pF, 0, k, s68 + 3), ref["F"][size_t(k)], 2e-3 * ref["F"][size_t(k)]);
        EXPECT_NEAR(Cell(*pP, 0, k, s69 + 3), ref["p"][size_t(k)], 1e-3 * ref["p"][size_t(k)] + 1e-6);
        EXPECT_TRUE(IsMiss(Cell(*pF, 0, k, s68 + 1))); // HOIE absent
    }
    // COSCIND: the smallest effect (AB) has no test.
    EXPECT_TRUE(IsMiss(Cell(*pF, 0, 2, s68)));
    EXPECT_FALSE(IsMiss(Cell(*pF, 0, 0, s68)));
    EXPECT_NEAR(Cell(*pT, 0, 3), ref["Curvature"][0], 1e-3);
    EXPECT_NEAR(Cell(*pTP, 0, 3), ref["Curvature"][1], 1e-3);
    for (int c : {0, 1, 2, 4})
        EXPECT_TRUE(IsMiss(Cell(*pT, 0, c)));
    // "xRaw" holds the main variables in the table's units and the term column on the cube rows.
    const CMatrix* pX = r.calc.FindResultMatrix(1);
    ASSERT_NE(pX, nullptr);
    EXPECT_EQ(Cell(*pX, 1, 0), 1.0f);
    EXPECT_EQ(Cell(*pX, 5, 0), 0.0f);
    EXPECT_EQ(Cell(*pX, 0, 2), 1.0f);
    EXPECT_TRUE(IsMiss(Cell(*pX, 5, 2)));
    // A saturated regression has no residuals.
    bool b220 = false;
    for (int32_t n = 1; n <= r.calc.GetNumObjWarnings(); ++n) {
        OBJWARNING w;
        r.calc.GetObjWarning(&w, n);
        b220 = b220 || w.nWarning == 220;
    }
    EXPECT_TRUE(b220);
}

namespace {
#include "FractionAnovaReference.inc"
} // namespace

TEST(ResAoE2LCalc, ASaturatedHalfFractionGivesItsEffectsAndCentreTestsButNoRowPerEffectInItsAnova)
{
    // The 2^(4-1) fraction D = ABC of the design walk with three centre samples; the seven effects
    // A to D, AB, AC and AD leave no residual degrees of freedom among the eight cube samples.
    test::ScriptedHooks hooks;
    const std::vector<float> a = {0, 1, 0, 1, 0, 1, 0, 1}, b = {0, 0, 1, 1, 0, 0, 1, 1},
                             c = {0, 0, 0, 0, 1, 1, 1, 1};
    std::vector<float> values;
    for (const std::vector<float>* v : {&a, &b, &c}) {
        values.insert(values.end(), v->begin(), v->end());
        values.insert(values.end(), 3, 2.0f);
    }
    for (size_t i = 0; i < 8; ++i) // D = ABC: high where an odd number of A, B, C are high
        values.push_back(float(int(a[i]) ^ int(b[i]) ^ int(c[i])));
    values.insert(values.end(), 3, 2.0f);
    values.insert(values.end(), std::begin(kFractionCubeY), std::end(kFractionCubeY));
    values.insert(values.end(), std::begin(kFractionCentreY), std::end(kFractionCentreY));
    std::vector<std::pair<int32_t, int32_t>> points;
    for (int32_t i = 1; i <= 8; ++i)
        points.emplace_back(1, i);
    points.insert(points.end(), 3, {4, 1});
    auto table = MakeTwoLevelTable(11, 4, {"A", "B", "C", "D", "y"}, values, points);
    CInteractionTermSet terms;
    terms.Initialize(CSet("1-4"), 4);
    for (int32_t v : {1, 2, 3})
        terms.GetCrossTerms().AddSorted(CVarWord(0) | CVarWord(v));
    CSet x("1-4");
    x.SetIntSquTerms(terms);
    AddTermColumns(*table, 3);
    CResAoE2LCalc calc;
    CEngineRun host{&calc};
    ASSERT_TRUE(RunEffects(calc, *table, {.sams = CSet("1-11"), .x = x, .ys = CSet("5")}))
        << calc.GetMsg() << hooks.LastInternalError();
    EXPECT_TRUE(calc.GetValMethodFlag1());
    EXPECT_FALSE(calc.GetValMethodFlag2());
    EXPECT_TRUE(calc.GetValMethodFlag4());
    const CMatrix* pEff = calc.FindResultMatrix(67);
    const CMatrix* pF = calc.FindResultMatrix(68);
    const CMatrix* pP = calc.FindResultMatrix(69);
    const CMatrix* pTab = calc.FindResultMatrix(75);
    const CMatrix* pSum = calc.FindResultMatrix(89);
    ASSERT_TRUE(pEff && pF && pP && pTab && pSum);
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(Cell(*pEff, 0, k), kFractionEffects[k], 1e-4 * std::abs(kFractionEffects[k]) + 1e-5);
        // The effects table's test against the centre samples.
        EXPECT_NEAR(Cell(*pF, 0, k, pF->GetStartPln() + 3), kFractionCentreF[k], 2e-3 * kFractionCentreF[k]);
        EXPECT_NEAR(Cell(*pP, 0, k, pP->GetStartPln() + 3), kFractionCentreP[k],
                    1e-3 * kFractionCentreP[k] + 1e-6);
        // The analysis of variance of a saturated fit has no row per effect: no residual to test
        // against, and the effects are tested in the effects tables.
        for (int col = 0; col < 5; ++col)
            EXPECT_TRUE(IsMiss(Cell(*pTab, k, col))) << "column " << col;
    }
    // The summary: the model takes all of the cube samples' variation, the error none.
    EXPECT_NEAR(Cell(*pSum, 0, 0), kFractionModelSS, 1e-4 * kFractionModelSS);
    EXPECT_EQ(Cell(*pSum, 0, 1), 7.0f);
    EXPECT_NEAR(Cell(*pSum, 0, 2), kFractionModelSS / 7, 1e-4 * kFractionModelSS / 7);
    EXPECT_TRUE(IsMiss(Cell(*pSum, 0, 3)));
    EXPECT_TRUE(IsMiss(Cell(*pSum, 0, 4)));
    EXPECT_EQ(Cell(*pSum, 1, 0), 0.0f);
    EXPECT_EQ(Cell(*pSum, 1, 1), 0.0f);
    EXPECT_TRUE(IsMiss(Cell(*pSum, 1, 2)));
    EXPECT_NEAR(Cell(*pSum, 2, 0), kFractionTotalSS, 1e-4 * kFractionTotalSS);
    EXPECT_EQ(Cell(*pSum, 2, 1), 7.0f);
}

TEST(ResAoE2LCalc, KeptOutCubeSamplesAreRefused)
{
    S2Level r;
    EXPECT_FALSE(r.Run("2"));
    EXPECT_EQ(r.calc.GetStatus(), 11);
    ASSERT_FALSE(r.hooks.boxes.empty());
    EXPECT_NE(r.hooks.boxes.back().text.find("kept out"), std::string::npos);
    EXPECT_TRUE(r.hooks.internalErrors.empty()) << r.hooks.LastInternalError();
}

TEST(ResAoE2LCalc, OneCentreSampleSkipsTheCentreMethods)
{
    S2Level r;
    // Keep out four of the five centres: methods 4 and 5 and the curvature are skipped.
    ASSERT_TRUE(r.Run("6-9")) << r.calc.GetMsg();
    EXPECT_FALSE(r.calc.GetValMethodFlag4());
    EXPECT_FALSE(r.calc.GetValMethodFlag5());
    const CMatrix* pT = r.calc.FindResultMatrix(71);
    ASSERT_NE(pT, nullptr);
    for (int c = 0; c < 5; ++c)
        EXPECT_TRUE(IsMiss(Cell(*pT, 0, c)));
}

TEST(ResAoE2LCalc, CoscindTreatsRoundingZerosAsZero)
{
    test::ScriptedHooks hooks;
    // Effects 0, 1e-9 (zero up to rounding) and 3: the third must not look highly significant.
    CFloatMatrix e(3, 1);
    e(0, 0) = 0.0f;
    e(1, 0) = 1e-9f;
    e(2, 0) = 3.0f;
    e.SetValid(true);
    CFloatMatrix F, P, L;
    ASSERT_EQ(CResAoE2LCalc::CalcValCOSCIND(e, &F, &P, &L), 0);
    EXPECT_TRUE(IsMiss(F(0, 0)));
    EXPECT_TRUE(IsMiss(F(0, 1)));
    EXPECT_TRUE(IsMiss(F(0, 2)));
    EXPECT_TRUE(IsMiss(P(0, 2)));
    EXPECT_TRUE(IsMiss(L(0, 0)));
    // Ordinary effects get a statistic from the second smallest on; ties keep the index order.
    CFloatMatrix e2(4, 1);
    e2(0, 0) = 2.0f;
    e2(1, 0) = -1.0f;
    e2(2, 0) = 1.0f;
    e2(3, 0) = 8.0f;
    e2.SetValid(true);
    ASSERT_EQ(CResAoE2LCalc::CalcValCOSCIND(e2, &F, &P, &L), 0);
    EXPECT_TRUE(IsMiss(F(0, 1)));                        // the smallest (index 1 before index 2)
    EXPECT_NEAR(F(0, 2), 1.0f, 1e-6f);                   // |1| / sqrt(1 / 1)
    EXPECT_NEAR(F(0, 0), 2.0f, 1e-6f);                   // |2| / sqrt(2 / 2)
    EXPECT_NEAR(F(0, 3), 8.0f / std::sqrt(2.0f), 1e-5f); // |8| / sqrt(6 / 3)
}

TEST(ResAoE2LCalc, WidestLimitsWhenTheDispersionDiffers)
{
    test::ScriptedHooks hooks;
    CFloatMatrix B(2, 1), diag(2, 1), sqr(1, 1);
    B(0, 0) = 1.0f;
    B(1, 0) = 1.0f;
    diag(0, 0) = 0.5f;
    diag(1, 0) = 0.125f;
    sqr(0, 0) = 4.0f;
    for (auto* p : {&B, &diag, &sqr})
        p->SetValid(true);
    CDWordArray df;
    df.Add(4);
    CFloatMatrix F, P, L;
    ASSERT_EQ(CResAoE2LCalc::CalcValReplicates(2, 1, B, diag, sqr, df, &F, &P, &L), 0);
    EXPECT_NEAR(F(0, 0), 2.0f, 1e-6f); // (1 / 0.5) / (4 / 4)
    EXPECT_NEAR(F(0, 1), 8.0f, 1e-5f);
    // The limits follow the larger dispersion (the first effect), not the last effect's.
    CFloatMatrix L1;
    CFloatMatrix B1(1, 1), d1(1, 1);
    B1(0, 0) = 1.0f;
    d1(0, 0) = 0.5f;
    B1.SetValid(true);
    d1.SetValid(true);
    CResAoE2LCalc::CalcValReplicates(1, 1, B1, d1, sqr, df, &F, &P, &L1);
    for (int m = 0; m < 6; ++m)
        EXPECT_FLOAT_EQ(L(0, m), L1(0, m));
}

TEST(ResAoE2LCalc, HigherOrderAndReplicateTestsAgreeOnOneErrorVariance)
{
    test::ScriptedHooks hooks;
    // Error mean square 1 on 4 degrees of freedom both ways: the higher-order interactions of 7 runs
    // with 2 effects (7 - 2 - 1), and replicates with the sum of squares 4.
    CFloatMatrix B(2, 1), diag(2, 1), var(1, 1), sqr(1, 1);
    B(0, 0) = 1.0f;
    B(1, 0) = -2.0f;
    diag(0, 0) = 0.5f;
    diag(1, 0) = 0.125f;
    var(0, 0) = 1.0f;
    sqr(0, 0) = 4.0f;
    for (auto* p : {&B, &diag, &var, &sqr})
        p->SetValid(true);
    CDWordArray df;
    df.Add(4);
    CFloatMatrix Fh, Ph, Lh, Fr, Pr, Lr;
    ASSERT_EQ(CResAoE2LCalc::CalcValHOIE(7, 2, 1, B, var, diag, &Fh, &Ph, &Lh), 0);
    ASSERT_EQ(CResAoE2LCalc::CalcValReplicates(2, 1, B, diag, sqr, df, &Fr, &Pr, &Lr), 0);
    EXPECT_NEAR(Fh(0, 1), 32.0f, 1e-4f); // (4 / 0.125) / 1
    for (int k = 0; k < 2; ++k) {
        EXPECT_FLOAT_EQ(Fh(0, k), Fr(0, k));
        EXPECT_FLOAT_EQ(Ph(0, k), Pr(0, k));
    }
    for (int m = 0; m < 6; ++m) {
        EXPECT_GT(Lh(0, m), 0.0f);
        EXPECT_FLOAT_EQ(Lh(0, m), Lr(0, m));
    }
    // Without an error mean square the limits are missing.
    var(0, 0) = fMissing;
    ASSERT_EQ(CResAoE2LCalc::CalcValHOIE(7, 2, 1, B, var, diag, &Fh, &Ph, &Lh), 0);
    df[0] = 0;
    ASSERT_EQ(CResAoE2LCalc::CalcValReplicates(2, 1, B, diag, sqr, df, &Fr, &Pr, &Lr), 0);
    for (int m = 0; m < 6; ++m) {
        EXPECT_TRUE(IsMiss(Lh(0, m)));
        EXPECT_TRUE(IsMiss(Lr(0, m)));
    }
    EXPECT_TRUE(IsMiss(Fh(0, 0)));
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

namespace {

/// ToothGrowth as a table: supp (2 levels), dose (3 levels), len.
std::unique_ptr<CRawData> ToothGrowthTable(const std::vector<std::vector<double>>& data, size_t nRows)
{
    std::vector<float> values;
    for (int c = 0; c < 3; ++c)
        for (size_t i = 0; i < nRows; ++i)
            values.push_back(float(data[i][size_t(c)]));
    auto t = calc_test::MakeTable(int(nRows), {"supp", "dose", "len"}, values);
    calc_test::MakeCategory(*t, 0, {"OJ", "VC"});
    calc_test::MakeCategory(*t, 1, {"0.5", "1", "2"});
    t->GetVarPropsList()[0]->SetVarType(VAR_DESIGNED);
    t->GetVarPropsList()[1]->SetVarType(VAR_DESIGNED);
    AddTermColumns(*t, 1);
    return t;
}

bool RunNLevel(CResAoENLCalc& calc, CRawData& table, int nSams, const char* sKept = "")
{
    return RunEffects(
        calc, table,
        {.sams = CSet(1, nSams), .x = MainsAndInteraction(), .ys = CSet("3"), .keptSams = CSet(sKept)});
}

} // namespace

TEST(ResAoENLCalc, ToothGrowthWithInteraction)
{
    test::ScriptedHooks hooks;
    const auto data = mlr_ref::ReadTable("design_toothgrowth_data.csv");
    auto ref = mlr_ref::ReadNamed("design_toothgrowth_ref.csv");
    ASSERT_EQ(data.size(), 60u);
    auto table = ToothGrowthTable(data, 60);
    CResAoENLCalc calc;
    CEngineRun host(&calc);
    ASSERT_TRUE(RunNLevel(calc, *table, 60)) << calc.GetMsg() << hooks.LastInternalError();
    EXPECT_FALSE(calc.GetIsTwoLevelDesign());
    EXPECT_EQ(calc.GetMaxNumLevels(), 3);
    EXPECT_EQ(calc.GetMainAndInt().GetCount(), 3);
    const CMatrix* pTab = calc.FindResultMatrix(75);
    const CMatrix* pSum = calc.FindResultMatrix(89);
    const CMatrix* pMean = calc.FindResultMatrix(65);
    const CMatrix* pT = calc.FindResultMatrix(66);
    ASSERT_TRUE(pTab && pSum && pMean && pT) << hooks.LastInternalError();
    for (int t = 0; t < 3; ++t) {
        EXPECT_NEAR(Cell(*pTab, t, 0), ref["SS"][size_t(t)], 1e-4 * ref["SS"][size_t(t)]);
        EXPECT_EQ(Cell(*pTab, t, 1), float(ref["DF"][size_t(t)]));
        EXPECT_NEAR(Cell(*pTab, t, 3), ref["F"][size_t(t)], 1e-4 * ref["F"][size_t(t)]);
    }
    EXPECT_NEAR(Cell(*pSum, 1, 0), ref["SS"][3], 1e-4 * ref["SS"][3]);
    EXPECT_EQ(Cell(*pSum, 1, 1), 54.0f);
    for (int l = 0; l < 3; ++l)
        EXPECT_NEAR(Cell(*pMean, l, 1), ref["DoseMeans"][size_t(l)], 1e-4);
    EXPECT_NEAR(Cell(*pT, 1, 0, pT->GetStartPln() + 3), ref["MultCompT05"][1], 1e-3);
    EXPECT_TRUE(IsMiss(Cell(*pT, 1, 0, pT->GetStartPln())));
    EXPECT_TRUE(IsMiss(Cell(*pT, 1, 0, pT->GetStartPln() + 5)));
    // The regression's fitted values are the cell means.
    const CMatrix* pFit = calc.FindResultMatrix(45);
    ASSERT_NE(pFit, nullptr);
    double cell = 0;
    for (size_t i = 0; i < 60; ++i)
        if (data[i][0] == data[0][0] && data[i][1] == data[0][1])
            cell += data[i][2] / 10.0;
    EXPECT_NEAR(Cell(*pFit, 0, 0), cell, 1e-4);
}

TEST(ResAoENLCalc, UnbalancedAndKeptOutDataAreRefused)
{
    test::ScriptedHooks hooks;
    const auto data = mlr_ref::ReadTable("design_toothgrowth_data.csv");
    ASSERT_EQ(data.size(), 60u);
    {
        auto table = ToothGrowthTable(data, 59); // the last cell is one sample short
        CResAoENLCalc calc;
        CEngineRun host(&calc);
        EXPECT_FALSE(RunNLevel(calc, *table, 59));
        EXPECT_EQ(calc.GetStatus(), 12);
        EXPECT_EQ(calc.FindResultMatrix(75), nullptr);
    }
    {
        auto table = ToothGrowthTable(data, 60);
        CResAoENLCalc calc;
        CEngineRun host(&calc);
        EXPECT_FALSE(RunNLevel(calc, *table, 60, "5"));
        EXPECT_EQ(calc.GetStatus(), 11);
    }
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST(ResAoENLCalc, SubspacesAndDegreesOfFreedom)
{
    test::ScriptedHooks hooks;
    const std::vector<int32_t> L = {3, 2};
    CVarWordSet mains;
    mains.AddTail(CVarWord(0));
    mains.AddTail(CVarWord(1));
    int32_t df = 0;
    EXPECT_EQ(CResAoENLCalc::CalcNumSubspaces(mains, L, &df), 6);
    EXPECT_EQ(df, 3);
    CVarWordSet withInt = mains;
    withInt.AddTail(CVarWord(0) * CVarWord(1));
    EXPECT_EQ(CResAoENLCalc::CalcNumSubspaces(withInt, L, &df), 12);
    EXPECT_EQ(df, 5);
    CSubspaceArray s;
    CResAoENLCalc::GenerateSubspaces(&s, 2, withInt, L);
    ASSERT_EQ(s.size(), 12u);
    const CSubspaceArray expected = {{-1, -1}, {0, -1}, {1, -1}, {2, -1}, {-1, 0}, {-1, 1},
                                     {0, 0},   {1, 0},  {2, 0},  {0, 1},  {1, 1},  {2, 1}};
    EXPECT_EQ(s, expected);
}

TEST(ResAoENLCalc, NegativeErrorSumOfSquaresBeyondRounding)
{
    test::ScriptedHooks hooks;
    // A 2 x 2 design with two replicates; a total sum of squares far below the model's gives 9.
    CFloatMatrix levels(8, 2), Y(8, 1), tss(1, 1);
    const float a[8] = {0, 1, 0, 1, 0, 1, 0, 1}, b[8] = {0, 0, 1, 1, 0, 0, 1, 1};
    const float y[8] = {1, 3, 2, 6, 1.2f, 2.8f, 2.1f, 5.9f};
    for (int i = 0; i < 8; ++i) {
        levels(i, 0) = a[i];
        levels(i, 1) = b[i];
        Y(i, 0) = y[i];
    }
    levels.SetValid(true);
    Y.SetValid(true);
    CVarWordSet terms;
    terms.AddTail(CVarWord(0));
    terms.AddTail(CVarWord(1));
    std::vector<CFloatMatrix> tabs, sums;
    CFloatMatrix err;
    tss(0, 0) = 1.0f;
    tss.SetValid(true);
    EXPECT_EQ(CResAoENLCalc::AnovaTables(Y, levels, {2, 2}, terms, tss, &tabs, &sums, &err), 9);
    // The exact total: the error is what the model leaves.
    double mean = 0, t = 0;
    for (float v : y)
        mean += v / 8.0;
    for (float v : y)
        t += (v - mean) * (v - mean);
    tss(0, 0) = float(t);
    EXPECT_EQ(CResAoENLCalc::AnovaTables(Y, levels, {2, 2}, terms, tss, &tabs, &sums, &err), 0);
    EXPECT_EQ(sums[0](1, 1), 5.0f);
    EXPECT_GT(sums[0](1, 0), 0.0f);
}

TEST(ResAoE2LCalc, OneMoreCubeSampleTestsAgainstTheResidual)
{
    test::ScriptedHooks hooks;
    // A 2^2 design with its first point run twice and no centres: HOIE on one degree of freedom.
    auto table = MakeTwoLevelTable(5, 2, {"A", "B", "y"},
                                   {0, 1, 0, 1, 0, 0, 0, 1, 1, 0, 39.3f, 40.9f, 40.0f, 41.5f, 39.6f},
                                   {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 1}});
    AddTermColumns(*table, 1);
    CResAoE2LCalc calc;
    CEngineRun host(&calc);
    const bool ok =
        RunEffects(calc, *table, {.sams = CSet("1-5"), .x = MainsAndInteraction(), .ys = CSet("3")});
    ASSERT_TRUE(ok) << calc.GetMsg() << hooks.LastInternalError();
    EXPECT_FALSE(calc.GetValMethodFlag1());
    EXPECT_TRUE(calc.GetValMethodFlag2());
    EXPECT_FALSE(calc.GetValMethodFlag3() || calc.GetValMethodFlag4() || calc.GetValMethodFlag5());
    const CMatrix* pF = calc.FindResultMatrix(68);
    const CMatrix* pP = calc.FindResultMatrix(69);
    const CMatrix* pL = calc.FindResultMatrix(70);
    ASSERT_TRUE(pF && pP && pL);
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(IsMiss(Cell(*pF, 0, k, pF->GetStartPln())));
        const float F = Cell(*pF, 0, k, pF->GetStartPln() + 1);
        const float p = Cell(*pP, 0, k, pP->GetStartPln() + 1);
        ASSERT_FALSE(IsMiss(F));
        EXPECT_GT(p, 0.0f);
        EXPECT_LT(p, 1.0f);
        EXPECT_GT(F, 0.0f);
    }
    // Limits exist for every level and shrink as the level grows.
    for (int m = 0; m < 5; ++m)
        EXPECT_GT(Cell(*pL, 0, m, pL->GetStartPln() + 1), Cell(*pL, 0, m + 1, pL->GetStartPln() + 1));
}

TEST(ResAoE2LCalc, ReplicatedReferenceSamplesAddMethodsThreeAndFive)
{
    test::ScriptedHooks hooks;
    // Four cube runs, three centres, and three reference samples of two points (1, 1, 2).
    auto table = MakeTwoLevelTable(
        10, 2, {"A", "B", "y"},
        {0, 1, 0, 1, 2, 2,     2,     0,     0,     0,     0,     0,     1,     1,     2,
         2, 2, 0, 0, 0, 39.3f, 40.9f, 40.0f, 41.5f, 40.3f, 40.5f, 40.7f, 35.0f, 35.4f, 36.0f},
        {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {4, 1}, {4, 1}, {4, 1}, {2, 1}, {2, 1}, {2, 2}});
    auto* pDesign = dynamic_cast<CRawDesignData*>(table.get());
    ASSERT_NE(pDesign, nullptr);
    for (int32_t n : {2, 1}) {
        auto rp = std::make_unique<CRefPoint>();
        rp->SetNumber(n);
        pDesign->GetRefPoints().push_back(std::move(rp));
    }
    auto ref = std::make_unique<CSet>("8-10");
    ref->SetSetType(SET_REFERENCESAMS);
    table->GetSamSets().push_back(std::move(ref));
    AddTermColumns(*table, 1);
    CResAoE2LCalc calc;
    CEngineRun host(&calc);
    const bool ok =
        RunEffects(calc, *table, {.sams = CSet("1-7"), .x = MainsAndInteraction(), .ys = CSet("3")});
    ASSERT_TRUE(ok) << calc.GetMsg() << hooks.LastInternalError();
    EXPECT_TRUE(calc.GetValMethodFlag1());
    EXPECT_FALSE(calc.GetValMethodFlag2());
    EXPECT_TRUE(calc.GetValMethodFlag3());
    EXPECT_TRUE(calc.GetValMethodFlag4());
    EXPECT_TRUE(calc.GetValMethodFlag5());
    const CMatrix* pF = calc.FindResultMatrix(68);
    const CMatrix* pT = calc.FindResultMatrix(71);
    ASSERT_TRUE(pF && pT);
    // Effect A = 1.55: sum of squares 0.775^2 / 0.25 = 2.4025.
    // Reference: pure error 0.08 on 1; centres: 0.08 on 2; both: 0.16 on 3.
    EXPECT_NEAR(Cell(*pF, 0, 0, pF->GetStartPln() + 2), 2.4025 / 0.08, 2e-3);
    EXPECT_NEAR(Cell(*pF, 0, 0, pF->GetStartPln() + 3), 2.4025 / 0.04, 5e-3);
    EXPECT_NEAR(Cell(*pF, 0, 0, pF->GetStartPln() + 4), 2.4025 / (0.16 / 3), 5e-3);
    // Curvature: cube mean 40.425 against centre mean 40.5 with each method's pure error.
    const double diff = 40.425 - 40.5, w = 1.0 / 4 + 1.0 / 3;
    EXPECT_NEAR(Cell(*pT, 0, 2), diff / std::sqrt(0.08 * w), 1e-3);
    EXPECT_NEAR(Cell(*pT, 0, 3), diff / std::sqrt(0.04 * w), 1e-3);
    EXPECT_NEAR(Cell(*pT, 0, 4), diff / std::sqrt(0.16 / 3 * w), 1e-3);
}

TEST(ResAoE2LCalc, SampleWarningsOfTheResiduals)
{
    test::ScriptedHooks hooks;
    auto table = MakeTwoLevelTable(5, 2, {"A", "B", "y"},
                                   {0, 1, 0, 1, 0, 0, 0, 1, 1, 0, 39.3f, 40.9f, 40.0f, 41.5f, 39.6f},
                                   {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 1}});
    CResAoE2LCalc calc;
    CEngineRun host(&calc);
    calc.Initialize();
    calc.SetWarningsInMemory(true);
    calc.SetWarningsOn(true);
    calc.InitAnalysis(table.get(), CSet("1-5"), CSet("1-2"), CSet("3"), CSet(), CSet(), CSet(), CSet());
    calc.GetObjectWarnLimits().SetObjectWarnLimit(7, 1.2f);
    const bool ok = calc.RunAnalysis();
    ASSERT_TRUE(ok) << calc.GetMsg();
    // Only the repeated point leaves residuals: samples 1 and 5 are badly described.
    std::vector<int32_t> samples;
    bool b140 = false;
    for (int32_t n = 1; n <= calc.GetNumObjWarnings(); ++n) {
        OBJWARNING w;
        calc.GetObjWarning(&w, n);
        if (w.nWarning == 123)
            samples.push_back(w.nSamNo);
        b140 = b140 || w.nWarning == 140;
    }
    EXPECT_EQ(samples, (std::vector<int32_t>{1, 5}));
    EXPECT_FALSE(b140); // one response
    calc.ExitAnalysis(ok);
}

TEST(ResAoE2LCalc, KeptOutResponseGetsNoResults)
{
    test::ScriptedHooks hooks;
    // The 2^2 design with three centres and two responses; the first response is kept out (by its
    // position in the Y set) and holds values that would change every result if it were used.
    auto table = MakeTwoLevelTable(7, 2, {"A", "B", "y1", "y2"},
                                   {0,    1,     0,     1,     2,     2,     2,     0,    0,    1,
                                    1,    2,     2,     2,     900.f, 1.0f,  -50.f, 3.0f, 7.0f, -2.0f,
                                    11.f, 39.3f, 40.9f, 40.0f, 41.5f, 40.3f, 40.5f, 40.7f},
                                   {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {4, 1}, {4, 1}, {4, 1}});
    AddTermColumns(*table, 1);
    CResAoE2LCalc calc;
    CEngineRun host(&calc);
    const bool ok = RunEffects(calc, *table,
                               {.sams = CSet("1-7"),
                                .x = MainsAndInteraction(),
                                .ys = CSet("3-4"),
                                .keptYs = CSet("1"),
                                .warningsOn = true});
    ASSERT_TRUE(ok) << calc.GetMsg() << hooks.LastInternalError();
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    EXPECT_EQ(calc.GetNumYVar(), 2);
    EXPECT_EQ(calc.GetNumUsedYVar(), 1);
    EXPECT_TRUE(calc.GetKeepOutYVarSet().HasMember(1));
    EXPECT_TRUE(calc.GetYVarProps(1)->IsKeptOut());
    EXPECT_FALSE(calc.GetYVarProps(2)->IsKeptOut());
    const CMatrix* pEff = calc.FindResultMatrix(67);
    const CMatrix* pF = calc.FindResultMatrix(68);
    const CMatrix* pT = calc.FindResultMatrix(71);
    const CMatrix* pB = calc.FindResultMatrix(39);
    ASSERT_TRUE(pEff && pF && pT && pB);
    // Rows stay one per Y variable: the kept-out response's hold only the missing-value marker,
    // the used response's hold its own results.
    const float effects[3] = {1.55f, 0.65f, -0.05f};
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(IsMiss(Cell(*pEff, 0, k))) << k;
        EXPECT_NEAR(Cell(*pEff, 1, k), effects[k], 1e-4) << k;
        EXPECT_TRUE(IsMiss(Cell(*pB, 0, k))) << k;
        EXPECT_NEAR(Cell(*pB, 1, k), effects[k] / 2, 1e-4) << k;
        for (int m = 0; m < 5; ++m)
            EXPECT_TRUE(IsMiss(Cell(*pF, 0, k, pF->GetStartPln() + m))) << k << " " << m;
        // Centre replicates: pure error 0.08 on 2 degrees of freedom.
        EXPECT_NEAR(Cell(*pF, 1, k, pF->GetStartPln() + 3), effects[k] * effects[k] / 0.04, 5e-3) << k;
    }
    for (int c = 0; c < 5; ++c)
        EXPECT_TRUE(IsMiss(Cell(*pT, 0, c))) << c;
    EXPECT_NEAR(Cell(*pT, 1, 3), (40.425 - 40.5) / std::sqrt(0.04 * (1.0 / 4 + 1.0 / 3)), 1e-3);
}

TEST(ResAoENLCalc, KeptOutResponseGetsNoResults)
{
    test::ScriptedHooks hooks;
    const auto data = mlr_ref::ReadTable("design_toothgrowth_data.csv");
    auto ref = mlr_ref::ReadNamed("design_toothgrowth_ref.csv");
    ASSERT_EQ(data.size(), 60u);
    // A first response of arbitrary values, kept out by its position; len is the second.
    std::vector<float> values;
    for (int c = 0; c < 2; ++c)
        for (size_t i = 0; i < 60; ++i)
            values.push_back(float(data[i][size_t(c)]));
    for (size_t i = 0; i < 60; ++i)
        values.push_back(float((i * 37) % 11));
    for (size_t i = 0; i < 60; ++i)
        values.push_back(float(data[i][2]));
    auto table = calc_test::MakeTable(60, {"supp", "dose", "junk", "len"}, values);
    calc_test::MakeCategory(*table, 0, {"OJ", "VC"});
    calc_test::MakeCategory(*table, 1, {"0.5", "1", "2"});
    table->GetVarPropsList()[0]->SetVarType(VAR_DESIGNED);
    table->GetVarPropsList()[1]->SetVarType(VAR_DESIGNED);
    AddTermColumns(*table, 1);
    CResAoENLCalc calc;
    CEngineRun host(&calc);
    const bool ok =
        RunEffects(calc, *table,
                   {.sams = CSet(1, 60), .x = MainsAndInteraction(), .ys = CSet("3-4"), .keptYs = CSet("1")});
    ASSERT_TRUE(ok) << calc.GetMsg() << hooks.LastInternalError();
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    EXPECT_EQ(calc.GetNumUsedYVar(), 1);
    const CMatrix* pTab = calc.FindResultMatrix(75);
    const CMatrix* pSum = calc.FindResultMatrix(89);
    ASSERT_TRUE(pTab && pSum);
    // The kept-out response's plane holds only missing values; len's plane holds its own table.
    const int32_t s75 = pTab->GetStartPln(), s89 = pSum->GetStartPln();
    for (int t = 0; t < 3; ++t) {
        EXPECT_TRUE(IsMiss(Cell(*pTab, t, 0, s75))) << t;
        EXPECT_NEAR(Cell(*pTab, t, 0, s75 + 1), ref["SS"][size_t(t)], 1e-4 * ref["SS"][size_t(t)]) << t;
    }
    EXPECT_TRUE(IsMiss(Cell(*pSum, 1, 0, s89)));
    EXPECT_NEAR(Cell(*pSum, 1, 0, s89 + 1), ref["SS"][3], 1e-4 * ref["SS"][3]);
}
