// The analyses of effects and the grouped statistics against R (tests/reference/
// calc_effects_methods.R): a 2^4 design once and twice with centres and reference samples (HOIE,
// centre, reference and both, curvature), a saturated 2^(5-1) fraction (COSCIND) and its main
// effects, 3 x 3 and 3 x 3 x 2 multi-level designs (analysis of variance, fitted values, Tukey
// limits), and statistics of unequal groups with a missing value and a constant variable. Some
// runs repeat a case with the response in small units or with a centre value missing.

#include "StatsTable.h"

#undef VELTRANE_TEST_DATA_DIR
// Set ahead of the reference header, so that a use of the macro there takes this directory. The
// path is built by joining adjacent string literals, which requires VELTRANE_SOURCE_DIR to be a
// literal too.
#define VELTRANE_TEST_DATA_DIR VELTRANE_SOURCE_DIR "/tests/calc/reference/data"
#include "reference/MlrReferenceData.h"

#include "base/MissingValue.h"
#include "calc/ResAoE2LCalc.h"
#include "calc/ResAoENLCalc.h"
#include "calc/ResStatsCalc.h"
#include "datatable/RawDesignData.h"
#include "engine/EngineHost.h"
#include "matrix/Matrix.h"
#include "sets/InteractionTermSet.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Ref = std::map<std::string, std::vector<double>>;

/// The given columns of a table read by rows, one column after the other, as a data table holds
/// them: NaN as missing, the values of the last column given multiplied by `lastScale`.
std::vector<float> ColumnsOf(const std::vector<std::vector<double>>& rows, const std::vector<size_t>& cols,
                             double lastScale = 1.0)
{
    // For rows r0 and r1 and columns {0, 6} the order is r0[0], r1[0], r0[6], r1[6]. The scaled
    // column is recognised by its number, not its position in the list. A NaN becomes the missing
    // value without being scaled, so it is still recognised as missing.
    std::vector<float> values;
    for (size_t c : cols)
        for (const auto& r : rows)
            values.push_back(std::isnan(r[c]) ? fMissing : float(c == cols.back() ? r[c] * lastScale : r[c]));
    return values;
}

// Row and column are offsets from the start of the matrix, counted from 0, with the row first;
// GetValue wants the column first. The plane differs: it is passed on as an absolute number, so
// callers add GetStartPln() themselves, and a negative one means the first plane.
float Cell(const CMatrix& m, int32_t row, int32_t col, int32_t pln = -1)
{
    return m.GetValue(m.GetStartCol() + col, m.GetStartRow() + row, pln < 0 ? m.GetStartPln() : pln);
}

/// Agreement to single precision: relative 2e-5 (absolute below 1), p values 1e-5 absolute; a
/// missing reference wants the missing value.
void ExpectRef(float ours, double ref, const std::string& what, double tol = 2e-5)
{
    // A missing reference is settled before the comparison, because a NaN would make any tolerance
    // check fail.
    if (std::isnan(ref)) {
        EXPECT_TRUE(IsMiss(ours)) << what << ": " << ours;
        return;
    }
    // The assertion leaves this helper, not the calling test, so the remaining values are still
    // compared.
    ASSERT_FALSE(IsMiss(ours)) << what << " is missing, reference " << ref;
    // The tolerance grows with the reference but not below its size at 1: with 2e-5, a reference
    // of 200 allows 0.004 and one of 0.01 allows 2e-5.
    EXPECT_NEAR(ours, ref, tol * std::max(1.0, std::fabs(ref))) << what;
}

const std::vector<double>& At(const Ref& ref, const std::string& name)
{
    // Static, so that the reference returned for an unknown name stays valid after the function
    // ends.
    static const std::vector<double> none;
    auto it = ref.find(name);
    EXPECT_NE(it, ref.end()) << name;
    return it == ref.end() ? none : it->second;
}

/// Main variables 1..n with the given cross terms (pairs of 0-based positions), or all of them.
CSet MainsWith(int32_t n, bool bAllCross, const std::vector<std::pair<int32_t, int32_t>>& keep = {})
{
    CSet x(1, n);
    CInteractionTermSet terms;
    terms.Initialize(x, n);
    // Without cross terms the set still gets a term set, an empty one. A non-empty keep list takes
    // precedence over bAllCross.
    if (bAllCross || !keep.empty()) {
        terms.AddAllCrossTerms();
        // Selected terms are reached by adding them all and removing the rest. For n = 3 and keep
        // {0, 1}, the pairs (0, 2) and (1, 2) are removed and AB stays. A pair must be given with
        // the smaller position first, because a < b here and the comparison is exact.
        if (!keep.empty())
            for (int32_t a = 0; a < n; ++a)
                for (int32_t b = a + 1; b < n; ++b)
                    if (std::find(keep.begin(), keep.end(), std::pair(a, b)) == keep.end())
                        terms.RemoveCrossTerm(CVarWord(a) * CVarWord(b));
    }
    // The terms travel inside the set of x variables, so they are attached last, once the
    // selection is complete.
    x.SetIntSquTerms(terms);
    return x;
}

// Runs a calculator from initialisation to exit. The caller must already have a CEngineRun for it
// in scope. ExitAnalysis is called whether or not the run succeeded and is told the outcome, which
// is also returned.
template <class Calc>
bool RunCalc(Calc& calc, CRawData& table, const CSet& sams, const CSet& x, const CSet& ys)
{
    calc.Initialize();
    calc.SetWarningsInMemory(true);
    calc.InitAnalysis(&table, sams, x, ys, CSet(), CSet(), CSet(), CSet());
    const bool ok = calc.RunAnalysis();
    calc.ExitAnalysis(ok);
    return ok;
}

/// The 2^4 design twice, four centres and three reference samples; the response multiplied by
/// fScale, sample nMissing (from 1, 0 for none) without it.
std::unique_ptr<CRawData> F24Table(int32_t nTerms, float fScale, int32_t nMissing)
{
    const auto data = mlr_ref::ReadTable("effects_f24_data.csv");
    // 32 design samples, 4 centres and 3 reference samples. The check does not stop the function,
    // since the asserting form cannot be used where a value is returned.
    EXPECT_EQ(data.size(), 39u);
    std::vector<float> values = ColumnsOf(data, {0, 1, 2, 3, 6}, fScale);
    // Values are stored column by column, so the response, the fifth column, starts at 4 * 39 =
    // 156. Sample 36, the last centre, is then at index 191.
    if (nMissing > 0)
        values[size_t(4 * 39 + nMissing - 1)] = fMissing;
    std::vector<std::pair<int32_t, int32_t>> points;
    // Columns 4 and 5 of the file are no variables: they give the pair of numbers that places a
    // sample in the design, and were therefore left out of the values above.
    for (const auto& r : data)
        points.emplace_back(int32_t(r[4]), int32_t(r[5]));
    auto table = calc_test::MakeTwoLevelTable(39, 4, {"A", "B", "C", "D", "y"}, values, points);
    auto* pDesign = dynamic_cast<CRawDesignData*>(table.get());
    // The reference points are registered with the design, while the samples measured on them are
    // named by the sample set below; the reference methods need both kinds of information about
    // the table.
    for (int32_t n : {1, 2}) {
        auto rp = std::make_unique<CRefPoint>();
        rp->SetNumber(n);
        pDesign->GetRefPoints().push_back(std::move(rp));
    }
    // The last three rows are the reference samples. They are marked by the type of this set,
    // because the runs select samples 1-36 at most and do not name them.
    auto ref = std::make_unique<CSet>("37-39");
    ref->SetSetType(SET_REFERENCESAMS);
    table->GetSamSets().push_back(std::move(ref));
    calc_test::AddTermColumns(*table, nTerms);
    return table;
}

// One significance method to check within a run. sF is the first part of the reference names:
// "FullCentre" leads to "FullCentreF", "FullCentreP", "FullCentreLimits" and
// "FullCentreCurvature".
struct SMethodCase {
    const char* tag;
    int32_t method; // 1 COSCIND ... 5 Ref+Center
    const char* sF; // reference rows of F, p, limits and curvature (empty: none)
    bool bCurvature;
};

/// F, p and the curvature do not depend on the response's units; the limits scale with it.
void CheckMethod(CResAoE2LCalc& calc, const Ref& ref, const SMethodCase& c, int32_t nKE, double scale)
{
    const CMatrix *pF = calc.FindResultMatrix(68), *pP = calc.FindResultMatrix(69),
                  *pL = calc.FindResultMatrix(70), *pT = calc.FindResultMatrix(71),
                  *pTP = calc.FindResultMatrix(72);
    // The five matrices hold F, p, limits, curvature t and curvature p, in this order. A missing
    // one ends this helper only.
    ASSERT_TRUE(pF && pP && pL && pT && pTP);
    EXPECT_TRUE(calc.GetValMethodFlag(c.method)) << c.tag;
    const std::string t = c.sF;
    // Methods count from 1 and planes from 0, so centre samples, method 4, are found in the fourth
    // plane.
    const int32_t pl = c.method - 1;
    // The effects lie along the columns of a single row, main effects and interactions together.
    for (int32_t k = 0; k < nKE; ++k) {
        ExpectRef(Cell(*pF, 0, k, pF->GetStartPln() + pl), At(ref, t + "F")[size_t(k)],
                  t + " F " + std::to_string(k));
        ExpectRef(Cell(*pP, 0, k, pP->GetStartPln() + pl), At(ref, t + "P")[size_t(k)],
                  t + " p " + std::to_string(k), 1e-5);
    }
    // A limit is an effect size at one of six levels and so has the units of the response.
    // Dividing by the scale in double brings it back to the units of the reference.
    for (int32_t m = 0; m < 6; ++m)
        ExpectRef(float(Cell(*pL, 0, m, pL->GetStartPln() + pl) / scale), At(ref, t + "Limits")[size_t(m)],
                  t + " limit " + std::to_string(m));
    // In the curvature matrices the method is the column, not the plane. The reference holds the t
    // value first and its p value second.
    if (c.bCurvature) {
        ExpectRef(Cell(*pT, 0, pl), At(ref, t + "Curvature")[0], t + " curvature t");
        ExpectRef(Cell(*pTP, 0, pl), At(ref, t + "Curvature")[1], t + " curvature p", 1e-5);
    }
}

} // namespace

TEST(EffectsMethodsReference, TwoLevelFullFactorialMethods)
{
    test::ScriptedHooks hooks;
    const Ref ref = mlr_ref::ReadNamed("effects_f24_ref.csv");
    struct SRun {
        const char* tag;
        const char* sams;
        bool bInter;
        float scale;      // the response in other units
        int32_t nMissing; // a sample whose response is missing
        std::vector<SMethodCase> methods;
    };
    // Entries with the same tag share their reference rows, so a rescaled run must give the same
    // answers as the plain one. Samples 1-16 are the design once; 1-36 is the design twice plus
    // the centres. With a centre response missing the answers do change, so that run has its own
    // prefix, "MainsMissCentre".
    const std::vector<SRun> runs = {
        {"Single", "1-16", true, 1.0f, 0, {{"Single", 2, "SingleHoie", false}}},
        {"Full",
         "1-36",
         true,
         1.0f,
         0,
         {{"Full", 2, "FullHoie", false},
          {"Full", 4, "FullCentre", true},
          {"Full", 3, "FullRef", true},
          {"Full", 5, "FullBoth", true}}},
        {"Mains",
         "1-36",
         false,
         1.0f,
         0,
         {{"Mains", 2, "MainsHoie", false}, {"Mains", 4, "MainsCentre", true}}},
        // Mean squares far below 1 once were taken for zero: p 0 or 1 whatever the data.
        {"Mains",
         "1-36",
         false,
         1e-4f,
         0,
         {{"Mains", 2, "MainsHoie", false}, {"Mains", 4, "MainsCentre", true}}},
        {"Mains", "1-36", false, 1e-6f, 0, {{"Mains", 2, "MainsHoie", false}}},
        // The centre mean over three values once was weighed as if over four.
        {"Mains", "1-36", false, 1.0f, 36, {{"Mains", 4, "MainsMissCentre", true}}},
    };
    for (const SRun& run : runs) {
        SCOPED_TRACE(std::string(run.tag) + " scale " + std::to_string(run.scale) + " missing " +
                     std::to_string(run.nMissing));
        // Four main effects, plus the 4 * 3 / 2 = 6 two-factor interactions if they are included.
        // The same 6 is the number of term columns given to the table.
        const int32_t nKE = run.bInter ? 10 : 4;
        auto table = F24Table(run.bInter ? 6 : 0, run.scale, run.nMissing);
        CResAoE2LCalc calc;
        // Declared after the calculator it points to, so it is destroyed first.
        CEngineRun host(&calc);
        ASSERT_TRUE(RunCalc(calc, *table, CSet(run.sams), MainsWith(4, run.bInter), CSet("5")))
            << calc.GetMsg() << hooks.LastInternalError();
        // The first flag belongs to COSCIND, the method for designs with nothing left to estimate
        // error. The 10 effects leave 5 degrees of freedom even with 16 samples, so it must stay
        // off.
        EXPECT_FALSE(calc.GetValMethodFlag1());
        const CMatrix* pEff = calc.FindResultMatrix(67);
        ASSERT_NE(pEff, nullptr);
        const std::string t = run.tag;
        // The effects do not depend on the significance method and are checked once per run,
        // scaled back to the reference units like the limits.
        for (int32_t k = 0; k < nKE; ++k)
            ExpectRef(float(Cell(*pEff, 0, k) / double(run.scale)), At(ref, t + "Effects")[size_t(k)],
                      t + " effect " + std::to_string(k));
        for (const SMethodCase& c : run.methods)
            CheckMethod(calc, ref, c, nKE, run.scale);
    }
    // Checked after the loop, so an internal error in any of the runs shows up here.
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

// With interactions there are 5 + 10 = 15 effects on 16 samples, which uses up the 15 degrees of
// freedom and leaves no error estimate. The main effects alone leave 10. The calculator has to
// pick its method from that difference.
TEST(EffectsMethodsReference, SaturatedFractionCoscindAndItsMainEffects)
{
    test::ScriptedHooks hooks;
    const Ref ref = mlr_ref::ReadNamed("effects_f5_ref.csv");
    const auto data = mlr_ref::ReadTable("effects_f5_data.csv");
    ASSERT_EQ(data.size(), 16u);
    const std::vector<float> values = ColumnsOf(data, {0, 1, 2, 3, 4, 5});
    // The design points are numbered in the order of the rows, from (1, 1) to (1, 16).
    std::vector<std::pair<int32_t, int32_t>> points;
    for (int32_t i = 0; i < 16; ++i)
        points.emplace_back(1, i + 1);
    for (bool bInter : {true, false}) {
        SCOPED_TRACE(bInter);
        auto table = calc_test::MakeTwoLevelTable(16, 5, {"A", "B", "C", "D", "E", "y"}, values, points);
        calc_test::AddTermColumns(*table, bInter ? 10 : 0);
        CResAoE2LCalc calc;
        CEngineRun host(&calc);
        ASSERT_TRUE(RunCalc(calc, *table, CSet("1-16"), MainsWith(5, bInter), CSet("6")))
            << calc.GetMsg() << hooks.LastInternalError();
        const CMatrix *pEff = calc.FindResultMatrix(67), *pF = calc.FindResultMatrix(68),
                      *pP = calc.FindResultMatrix(69), *pL = calc.FindResultMatrix(70);
        ASSERT_TRUE(pEff && pF && pP && pL);
        if (bInter) {
            // Exactly one of the two flags is expected: COSCIND for the saturated model here, HOIE
            // for the main effects in the other branch.
            EXPECT_TRUE(calc.GetValMethodFlag1());
            EXPECT_FALSE(calc.GetValMethodFlag2());
            for (int32_t k = 0; k < 15; ++k) {
                const std::string n = std::to_string(k);
                ExpectRef(Cell(*pEff, 0, k), At(ref, "Effects")[size_t(k)], "effect " + n);
                // The first plane of the F matrix carries the psi values in this case, and the
                // same plane of the p matrix their probabilities.
                ExpectRef(Cell(*pF, 0, k, pF->GetStartPln()), At(ref, "CoscindT")[size_t(k)], "psi " + n);
                // Where Cochran's bound is small the probability is that bound.
                const double c = At(ref, "CoscindCochran")[size_t(k)];
                if (!std::isnan(c) && c < 0.1)
                    ExpectRef(Cell(*pP, 0, k, pP->GetStartPln()), c, "psi p " + n, 1e-5);
                // The next plane belongs to HOIE, which cannot be computed without residual
                // degrees of freedom and has to read as missing, not as 0.
                EXPECT_TRUE(IsMiss(Cell(*pF, 0, k, pF->GetStartPln() + 1)));
            }
            // COSCIND gives no effect limits, so its plane must hold missing values at the six
            // levels.
            for (int32_t m = 0; m < 6; ++m)
                EXPECT_TRUE(IsMiss(Cell(*pL, 0, m, pL->GetStartPln())));
        } else {
            EXPECT_FALSE(calc.GetValMethodFlag1());
            EXPECT_TRUE(calc.GetValMethodFlag2());
            // HOIE is method 2 and is therefore read one plane after the start, as in CheckMethod.
            for (int32_t k = 0; k < 5; ++k) {
                const std::string n = std::to_string(k);
                ExpectRef(Cell(*pF, 0, k, pF->GetStartPln() + 1), At(ref, "MainsF")[size_t(k)], "F " + n);
                ExpectRef(Cell(*pP, 0, k, pP->GetStartPln() + 1), At(ref, "MainsP")[size_t(k)], "p " + n,
                          1e-5);
            }
            for (int32_t m = 0; m < 6; ++m)
                ExpectRef(Cell(*pL, 0, m, pL->GetStartPln() + 1), At(ref, "MainsLimits")[size_t(m)], "limit");
        }
    }
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST(EffectsMethodsReference, MultiLevelAnovaFitAndTukeyLimits)
{
    test::ScriptedHooks hooks;
    const Ref ref = mlr_ref::ReadNamed("effects_nlevel_ref.csv");
    // Describes one model on one design. levels gives the number of levels per factor, keep the
    // cross terms to retain when not all are wanted, and nTerms the rows expected in the analysis
    // of variance.
    struct SCase {
        const char* tag;
        const char* file;
        std::vector<std::string> names;
        std::vector<int32_t> levels;
        bool bAllCross;
        std::vector<std::pair<int32_t, int32_t>> keep;
        int32_t nTerms;
        double scale = 1.0; // the response in other units: F and p stay, the rest scales
    };
    // nTerms counts factors and interactions: 2 + 1 for A, B and AB, and 3 + 1 for the three
    // factors with AB alone. It must agree with the terms that bAllCross and keep select.
    const std::vector<SCase> cases = {
        {"N33Int", "effects_n33_data.csv", {"A", "B"}, {3, 3}, true, {}, 3},
        {"N33Main", "effects_n33_data.csv", {"A", "B"}, {3, 3}, false, {}, 2},
        {"N33Main", "effects_n33_data.csv", {"A", "B"}, {3, 3}, false, {}, 2, 1e-4},
        {"N332", "effects_n332_data.csv", {"A", "B", "C"}, {3, 3, 2}, false, {{0, 1}}, 4},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " scale " + std::to_string(c.scale));
        const std::string t = c.tag;
        const auto data = mlr_ref::ReadTable(c.file);
        const int32_t nD = int32_t(c.levels.size()), nI = int32_t(data.size());
        std::vector<size_t> cols;
        // Reads the factors and the response that follows them, nD + 1 columns in total. The
        // response comes last, and that is the column ColumnsOf scales.
        for (int32_t col = 0; col <= nD; ++col)
            cols.push_back(size_t(col));
        const std::vector<float> values = ColumnsOf(data, cols, c.scale);
        std::vector<std::string> names = c.names;
        names.push_back("y");
        auto table = calc_test::MakeTable(nI, names, values);
        // The factors must become category variables marked as designed before the term columns
        // are added and the run starts. The label count has to match the levels: a 3-level factor
        // gets L0, L1 and L2.
        for (int32_t d = 0; d < nD; ++d) {
            std::vector<std::string> lv;
            for (int32_t l = 0; l < c.levels[size_t(d)]; ++l)
                lv.push_back("L" + std::to_string(l));
            calc_test::MakeCategory(*table, d, lv);
            table->GetVarPropsList()[size_t(d)]->SetVarType(VAR_DESIGNED);
        }
        calc_test::AddTermColumns(*table, c.nTerms - nD);
        CResAoENLCalc calc;
        CEngineRun host(&calc);
        // The set numbers count from 1, so the response after nD factors is variable nD + 1. The
        // same number as both ends selects just that one.
        ASSERT_TRUE(
            RunCalc(calc, *table, CSet(1, nI), MainsWith(nD, c.bAllCross, c.keep), CSet(nD + 1, nD + 1)))
            << calc.GetMsg() << hooks.LastInternalError();
        const CMatrix *pTab = calc.FindResultMatrix(75), *pSum = calc.FindResultMatrix(89),
                      *pFit = calc.FindResultMatrix(45), *pMean = calc.FindResultMatrix(65),
                      *pT = calc.FindResultMatrix(66);
        ASSERT_TRUE(pTab && pSum && pFit && pMean && pT);
        // Sums of squares and mean squares scale with the square of the units: for 1e-4 that is
        // 1e-8.
        const double sq = c.scale * c.scale;
        // A missing value is passed through untouched. Dividing it would turn it into an ordinary
        // number that ExpectRef no longer recognises.
        auto scaled = [](float v, double f) { return IsMiss(v) ? v : float(v / f); };
        // Columns 0, 1, 3 and 4 are sum of squares, degrees of freedom, F and p. Column 2, the
        // mean square, is compared further down for the error row.
        for (int32_t k = 0; k < c.nTerms; ++k) {
            const std::string n = std::to_string(k);
            ExpectRef(scaled(Cell(*pTab, k, 0), sq), At(ref, t + "SS")[size_t(k)], "SS " + n);
            ExpectRef(Cell(*pTab, k, 1), At(ref, t + "DF")[size_t(k)], "DF " + n);
            ExpectRef(Cell(*pTab, k, 3), At(ref, t + "F")[size_t(k)], "F " + n);
            ExpectRef(Cell(*pTab, k, 4), At(ref, t + "P")[size_t(k)], "p " + n, 1e-5);
        }
        // The reference lists seven numbers in the order used below: model SS, DF, F and p, then
        // error SS, DF and MS.
        const auto& s = At(ref, t + "Summary");
        ExpectRef(scaled(Cell(*pSum, 0, 0), sq), s[0], "model SS");
        ExpectRef(Cell(*pSum, 0, 1), s[1], "model DF");
        ExpectRef(Cell(*pSum, 0, 3), s[2], "model F");
        ExpectRef(Cell(*pSum, 0, 4), s[3], "model p", 1e-5);
        // The error is what remains after the model, so rounding weighs more in it; the tolerance
        // is five times the usual one.
        ExpectRef(scaled(Cell(*pSum, 1, 0), sq), s[4], "error SS", 1e-4);
        ExpectRef(Cell(*pSum, 1, 1), s[5], "error DF");
        ExpectRef(scaled(Cell(*pSum, 1, 2), sq), s[6], "error MS", 1e-4);
        for (int32_t i = 0; i < nI; ++i)
            ExpectRef(scaled(Cell(*pFit, i, 0), c.scale), At(ref, t + "Fitted")[size_t(i)],
                      "fitted " + std::to_string(i));
        // Means have a row per level and a column per factor, and the Tukey limits a row per
        // factor and a plane per significance level.
        for (int32_t d = 0; d < nD; ++d) {
            const std::string v = c.names[size_t(d)];
            for (int32_t l = 0; l < c.levels[size_t(d)]; ++l)
                ExpectRef(scaled(Cell(*pMean, l, d), c.scale), At(ref, t + "Means" + v)[size_t(l)],
                          "mean " + v);
            // 0.005, 0.01, 0.05, 0.10: the studentized range table holds three digits.
            for (int32_t m = 1; m <= 4; ++m)
                ExpectRef(scaled(Cell(*pT, d, 0, pT->GetStartPln() + m), c.scale),
                          At(ref, t + "Tukey" + v)[size_t(m - 1)], "Tukey " + v + " " + std::to_string(m),
                          2e-3);
        }
    }
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST(EffectsMethodsReference, StatisticsOfUnequalGroups)
{
    test::ScriptedHooks hooks;
    const Ref ref = mlr_ref::ReadNamed("stats_groups_ref.csv");
    const auto data = mlr_ref::ReadTable("stats_groups_data.csv");
    ASSERT_EQ(data.size(), 16u);
    // The fifth column holds the group codes. It goes into the table with the data but stays out
    // of the x variables selected below.
    const std::vector<float> values = ColumnsOf(data, {0, 1, 2, 3, 4});
    auto table = calc_test::MakeTable(16, {"x1", "x2", "x3", "x4", "g"}, values);
    calc_test::MakeCategory(*table, 4, {"a", "b", "c"});
    CResStatsCalc calc;
    CEngineRun host(&calc);
    calc.Initialize();
    // The group count has to be known before InitAnalysis, and the check after that call confirms
    // the total of 7.
    calc.SetNumGroups(calc_test::CountGroups(*table, false));
    calc.InitAnalysis(table.get(), CSet("1-16"), CSet("1-4"), CSet(), CSet(), CSet(), CSet(), CSet());
    ASSERT_EQ(calc.GetNumGroups(), 7);
    ASSERT_TRUE(calc.RunAnalysis());
    calc.ExitAnalysis(true);
    const CMatrix *pN = calc.FindResultMatrix(58), *pMean = calc.FindResultMatrix(59),
                  *pSd = calc.FindResultMatrix(60), *pCor = calc.FindResultMatrix(61),
                  *pPerc = calc.FindResultMatrix(62);
    ASSERT_TRUE(pN && pMean && pSd && pCor && pPerc);
    // Maps a reference prefix to the group's position in the results: the whole sample set is at
    // 0, and the three categories a, b and c follow at 4 to 6.
    const std::vector<std::pair<std::string, int32_t>> groups = {{"All", 0}, {"G0", 4}, {"G1", 5}, {"G2", 6}};
    for (const auto& [tag, g] : groups) {
        SCOPED_TRACE(tag);
        // Counts, means and deviations hold the group as a row, whereas percentiles and
        // correlations hold it as a plane. Mixing the two up would read another group's values.
        for (int32_t v = 0; v < 4; ++v) {
            const std::string n = std::to_string(v);
            ExpectRef(Cell(*pN, g, v, 0), At(ref, tag + "Count")[size_t(v)], "count " + n);
            ExpectRef(Cell(*pMean, g, v, 0), At(ref, tag + "Mean")[size_t(v)], "mean " + n);
            ExpectRef(Cell(*pSd, g, v, 0), At(ref, tag + "SDev")[size_t(v)], "sd " + n, 1e-4);
            // The rows are the five percentiles; the reference names count the variables from 1,
            // so v = 0 reads "Perc1".
            for (int32_t r = 0; r < 5; ++r)
                ExpectRef(Cell(*pPerc, r, v, pPerc->GetStartPln() + g),
                          At(ref, tag + "Perc" + std::to_string(v + 1))[size_t(r)], "percentile " + n);
            // The reference is the 4 x 4 matrix written out as one list: v = 1 and w = 2 is entry
            // 2 * 4 + 1 = 9. A correlation matrix is symmetric, so reading by rows or columns
            // gives the same value.
            for (int32_t w = 0; w < 4; ++w)
                ExpectRef(Cell(*pCor, v, w, pCor->GetStartPln() + g), At(ref, tag + "Cor")[size_t(w * 4 + v)],
                          "correlation " + n + " " + std::to_string(w), 1e-4);
        }
    }
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}
