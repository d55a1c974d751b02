// The response-surface calculator: the canonical analysis of synthetic surfaces, the model check
// and lack-of-fit tables, the rank test, and a whole run on a central composite design against R.

#include "StatsTable.h"

// The committed R references live beside the reference tests.
#undef VELTRANE_TEST_DATA_DIR
#define VELTRANE_TEST_DATA_DIR VELTRANE_SOURCE_DIR "/tests/calc/reference/data"
#include "reference/MlrReferenceData.h"

#include "base/MissingValue.h"
#include "calc/ResRSCalc.h"
#include "datatable/RawDesignData.h"
#include "engine/EngineHost.h"
#include "matrix/Matrix.h"
#include "sets/InteractionTermSet.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using calc_test::AddTermColumns;
using calc_test::MakeDesignTable;

using calc_test::FloatMat;

namespace {

// Row and column are zero-based offsets from the matrix's own start indices, and GetValue takes
// the column first, so the two are swapped here. A negative plane means the first one; a plane
// passed in is used as it stands, with no start added.
float Cell(const CMatrix& m, int32_t row, int32_t col, int32_t pln = -1)
{
    return m.GetValue(m.GetStartCol() + col, m.GetStartRow() + row, pln < 0 ? m.GetStartPln() : pln);
}

} // namespace

// Calls the canonical analysis directly on surfaces whose answer is known by hand. The first four
// have no linear part and zero means, so a stationary point must lie at the origin with the
// constant 1 as its prediction. Only the signs of the eigenvalues change the code.
TEST(ResRSCalc, StationaryPointKinds)
{
    test::ScriptedHooks hooks;
    const CFloatMatrix zero2 = FloatMat(2, 1, {0, 0}), m0 = FloatMat(1, 2, {0, 0});
    struct {
        std::vector<float> theta;
        int32_t code;
        std::vector<float> ev; // sorted
    } cases[] = {
        {{1, 0, 0, 1}, 1, {1, 1}},     // y = 1 + x1^2 + x2^2: minimum
        {{-1, 0, 0, -1}, 2, {-1, -1}}, // maximum
        {{1, 0, 0, -1}, 3, {-1, 1}},   // saddle point
        {{1, 0, 0, 0}, 0, {}},         // a zero eigenvalue: no stationary point
    };
    for (const auto& c : cases) {
        SStationaryPoint sp;
        // The return value and nCode answer different questions: 0 is returned even for the flat
        // surface, where nCode 0 reports that there is no stationary point.
        ASSERT_EQ(CResRSCalc::StationaryPoint(FloatMat(2, 2, c.theta), zero2, 1.0f, m0, &sp), 0);
        EXPECT_EQ(sp.nCode, c.code);
        // Without a stationary point there is no expected coordinate or eigenvalue to compare; ev
        // is empty for this case, so going on would index past its end.
        if (c.code == 0)
            continue;
        EXPECT_NEAR(sp.Coord(0, 0), 0.0f, 1e-6f);
        EXPECT_NEAR(sp.Coord(0, 1), 0.0f, 1e-6f);
        EXPECT_NEAR(sp.fYPred, 1.0f, 1e-6f);
        std::vector<float> ev = {sp.EigenValues(0, 0), sp.EigenValues(1, 0)};
        // The order of the eigenvalues is not part of what is tested, so they are sorted to match
        // the ascending expected pair, as with the saddle's -1 and 1.
        std::sort(ev.begin(), ev.end());
        EXPECT_NEAR(ev[0], c.ev[0], 1e-6f);
        EXPECT_NEAR(ev[1], c.ev[1], 1e-6f);
    }
    // A shifted minimum: y = 3 + (x1 - 1)^2 + 2 (x2 + 0.5)^2 around means (0.5, 0).
    // In u = x - m: y = b0 + b'u + u' Theta u with Theta = diag(1, 2).
    const float m1 = 0.5f, m2 = 0.0f;
    // Putting x = u + m into the surface gives the linear coefficients b1 = 2 * (0.5 - 1) = -1 and
    // b2 = 4 * (0 + 0.5) = 2. The point is then u = -1/2 Theta^-1 b = (0.5, -0.5), and adding the
    // means back gives x = (1, -0.5).
    const float b1 = 2 * (m1 - 1), b2 = 4 * (m2 + 0.5f);
    // The constant is the surface's value at the means: 3 + 0.25 + 0.5 = 3.75. The half product
    // b'u / 2 = -0.75 brings the prediction at the stationary point back to 3.
    const float b0 = 3 + (m1 - 1) * (m1 - 1) + 2 * (m2 + 0.5f) * (m2 + 0.5f);
    SStationaryPoint sp;
    ASSERT_EQ(CResRSCalc::StationaryPoint(FloatMat(2, 2, {1, 0, 0, 2}), FloatMat(2, 1, {b1, b2}), b0,
                                          FloatMat(1, 2, {m1, m2}), &sp),
              0);
    EXPECT_EQ(sp.nCode, 1);
    EXPECT_NEAR(sp.Coord(0, 0), 1.0f, 1e-5f);
    EXPECT_NEAR(sp.Coord(0, 1), -0.5f, 1e-5f);
    EXPECT_NEAR(sp.fYPred, 3.0f, 1e-5f);
}

// Feeds sums of squares straight into the two table builders, so no fit is involved. Both tables
// share the column order sum of squares, degrees of freedom, mean square, F and p.
TEST(ResRSCalc, ModelCheckAndLackOfFitTables)
{
    test::ScriptedHooks hooks;
    // Only square terms: rows 1 and 2 hold zeros, row 3 is RSS(linear) - RSS(full).
    CFloatMatrix tab;
    // The last four numbers are the degrees of freedom of the main, interaction, square and error
    // rows. With no interaction terms the interaction sub-model is passed as missing, and that
    // must not spread into the table: its rows become zero.
    CResRSCalc::ModCheckTable(100.0f, 4.0f, 30.0f, fMissing, 4.0f, 2, 0, 2, 8, &tab);
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(tab(1, c), 0.0f);
        EXPECT_EQ(tab(2, c), 0.0f);
    }
    // Main effects: 100 - 30, the total less what the linear sub-model leaves.
    EXPECT_FLOAT_EQ(tab(0, 0), 70.0f);
    EXPECT_FLOAT_EQ(tab(3, 0), 26.0f);
    // The mean square is 26 over the 2 degrees of freedom of the squares.
    EXPECT_FLOAT_EQ(tab(3, 2), 13.0f);
    EXPECT_FLOAT_EQ(tab(3, 3), 26.0f); // 13 / 0.5
    // The error mean square, 4 / 8, is the denominator of the F ratios.
    EXPECT_FLOAT_EQ(tab(4, 2), 0.5f);
    // Neither the error row nor the main effects row carries an F ratio.
    EXPECT_TRUE(IsMiss(tab(4, 3)) && IsMiss(tab(0, 3)));
    // A failed linear sub-model leaves the rows that need it missing.
    CResRSCalc::ModCheckTable(100.0f, 4.0f, fMissing, 10.0f, 6.0f, 2, 1, 2, 8, &tab);
    EXPECT_TRUE(IsMiss(tab(0, 0)) && IsMiss(tab(1, 0)) && IsMiss(tab(3, 0)));
    // This row compares the interaction sub-model with the full one, 10 - 4 = 6, and so does not
    // need the linear fit.
    EXPECT_FLOAT_EQ(tab(2, 0), 6.0f);

    // Pure error without degrees of freedom: its mean square and the lack-of-fit F and p missing.
    CResRSCalc::LackOfFitTable(0.0f, 0, 2.0f, 4, &tab);
    EXPECT_TRUE(IsMiss(tab(1, 2)));
    EXPECT_TRUE(IsMiss(tab(0, 3)) && IsMiss(tab(0, 4)));
    // Pure error takes none of the 4 degrees of freedom, so all of them stay with the lack of fit.
    EXPECT_EQ(tab(0, 1), 4.0f);
}

TEST(ResRSCalc, FullRankTest)
{
    test::ScriptedHooks hooks;
    // FloatMat fills column by column, so these eight numbers are two equal columns of 1 to 4.
    CFloatMatrix equal = FloatMat(4, 2, {1, 2, 3, 4, 1, 2, 3, 4});
    EXPECT_FALSE(CResRSCalc::IsFullRank(equal, 2));
    // Two rows cannot carry three independent columns, whatever the values.
    CFloatMatrix wide = FloatMat(2, 3, {1, 2, 3, 5, 7, 1});
    EXPECT_FALSE(CResRSCalc::IsFullRank(wide, 3));
    CFloatMatrix ok = FloatMat(4, 2, {1, 2, 3, 4, 1, 3, 2, 4});
    EXPECT_TRUE(CResRSCalc::IsFullRank(ok, 2));
    // The rank test overwrites its argument: the first column has mean 2.5, so its 1 becomes -1.5.
    // A caller that still needs the raw values must pass a copy.
    EXPECT_NEAR(ok(0, 0), -1.5f, 1e-6f); // centred in place
}

TEST(ResRSCalc, CentralCompositeDesignAgainstR)
{
    test::ScriptedHooks hooks;
    auto ref = mlr_ref::ReadNamed("design_ccd_ref.csv");
    const float s2 = std::sqrt(2.0f);
    const std::vector<float> values = {
        -1,    -1,    1,     1,     0,     0,     0,     0,     0,     s2, -s2, 0,  0,   // x1
        -1,    1,     -1,    1,     0,     0,     0,     0,     0,     0,  0,   s2, -s2, // x2
        76.5f, 77.0f, 78.0f, 79.5f, 79.9f, 80.3f, 80.0f, 79.7f, 79.8f,                   // y
        78.4f, 75.6f, 78.5f, 77.0f};
    // Pairs of point type and point number. The five centre runs share {4, 1}, which makes them
    // replicates and the source of the pure error; the other eight points occur once.
    std::vector<std::pair<int32_t, int32_t>> pts = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {4, 1}, {4, 1}, {4, 1},
                                                    {4, 1}, {4, 1}, {3, 1}, {3, 2}, {3, 3}, {3, 4}};
    auto table = MakeDesignTable(13, {"x1", "x2", "y"}, values, pts, 1);
    const CSet x = calc_test::QuadraticOfTwo(*table);
    CResRSCalc calc;
    CEngineRun host(&calc);
    const bool ok = calc_test::RunResponseSurface(calc, *table, CSet("1-13"), x, CSet("3"));
    ASSERT_TRUE(ok) << calc.GetMsg() << hooks.LastInternalError();
    EXPECT_EQ(calc.GetModelType(), RSMT_CUSTOMIZED);
    EXPECT_EQ(calc.GetNumEVs(), 2);
    const CMatrix* pCoord = calc.FindResultMatrix(81);
    const CMatrix* pPred = calc.FindResultMatrix(82);
    const CMatrix* pCode = calc.FindResultMatrix(83);
    const CMatrix* pEV = calc.FindResultMatrix(85);
    const CMatrix* pLof = calc.FindResultMatrix(80);
    const CMatrix* pMod = calc.FindResultMatrix(79);
    ASSERT_TRUE(pCoord && pPred && pCode && pEV && pLof && pMod);
    EXPECT_NEAR(Cell(*pCoord, 0, 0), ref["Stationary"][0], 2e-5);
    EXPECT_NEAR(Cell(*pCoord, 0, 1), ref["Stationary"][1], 2e-5);
    EXPECT_NEAR(Cell(*pPred, 0, 0), ref["Prediction"][0], 2e-3);
    EXPECT_EQ(Cell(*pCode, 0, 0), 2.0f);
    // Sorted ascending so that the comparison does not depend on the order in which the calculator
    // stores its axes.
    std::vector<double> ev = {Cell(*pEV, 0, 0), Cell(*pEV, 1, 0)};
    std::sort(ev.begin(), ev.end());
    EXPECT_NEAR(ev[0], ref["EigenValues"][0], 2e-5);
    EXPECT_NEAR(ev[1], ref["EigenValues"][1], 2e-5);
    // Lack of fit against the five centre replicates.
    EXPECT_NEAR(Cell(*pLof, 0, 0), ref["LackOfFit"][0], 2e-4);
    // 13 samples less 5 terms and the intercept leave 7 residual degrees of freedom; the five
    // centre runs take 4 of them as pure error, so 3 remain.
    EXPECT_EQ(Cell(*pLof, 0, 1), 3.0f);
    // F and p sit at indices 2 and 3 of the reference list but in columns 3 and 4 of the table, so
    // the two cannot be compared index by index.
    EXPECT_NEAR(Cell(*pLof, 0, 3), ref["LackOfFit"][2], 1e-3);
    EXPECT_NEAR(Cell(*pLof, 0, 4), ref["LackOfFit"][3], 1e-4);
    EXPECT_NEAR(Cell(*pLof, 1, 0), ref["PureError"][0], 1e-4);
    EXPECT_NEAR(Cell(*pLof, 2, 0), ref["TotalError"][0], 2e-4);
    // Model check: main, interaction, interaction + squares, squares, error.
    for (int r = 0; r < 5; ++r)
        EXPECT_NEAR(Cell(*pMod, r, 0), ref["ModCheck"][size_t(r)],
                    2e-3 * std::max(1.0, ref["ModCheck"][size_t(r)]))
            << r;
    calc.ExitAnalysis(ok);
}

// Leaving out a cube point makes the run refuse to start computing, while leaving out one of two
// centre replicates does not. Both runs use the same table.
TEST(ResRSCalc, KeptOutDesignSamplesAreRefused)
{
    test::ScriptedHooks hooks;
    const std::vector<float> values = {-1, 1, -1, 1, 0, 0, -1, -1, 1, 1, 0, 0, 1, 2, 3, 4, 2.5f, 2.6f};
    std::vector<std::pair<int32_t, int32_t>> pts = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {4, 1}, {4, 1}};
    auto table = MakeDesignTable(6, {"x1", "x2", "y"}, values, pts, 1);
    CResRSCalc calc;
    CEngineRun host(&calc);
    calc.Initialize();
    calc.SetWarningsInMemory(true);
    // The fifth argument is the kept-out set. Sample 2 is the cube point {1, 2}, which no other
    // sample repeats.
    calc.InitAnalysis(table.get(), CSet("1-6"), CSet("1-2"), CSet("3"), CSet("2"), CSet(), CSet(), CSet());
    EXPECT_FALSE(calc.RunAnalysis());
    EXPECT_EQ(calc.GetStatus(), 11);
    EXPECT_EQ(calc.FindResultMatrix(39), nullptr); // nothing computed
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_NE(hooks.boxes.back().text.find("kept out"), std::string::npos);
    calc.ExitAnalysis(false);

    // A kept-out centre sample is no design point of the fit: the run goes on.
    CResRSCalc calc2;
    CEngineRun host2(&calc2);
    calc2.Initialize();
    calc2.SetWarningsInMemory(true);
    // Sample 6 repeats the centre point of sample 5, so the design keeps a run at that point.
    calc2.InitAnalysis(table.get(), CSet("1-6"), CSet("1-2"), CSet("3"), CSet("6"), CSet(), CSet(), CSet());
    EXPECT_TRUE(calc2.RunAnalysis()) << calc2.GetMsg();
    EXPECT_EQ(calc2.GetModelType(), RSMT_LINEAR);
    EXPECT_NE(calc2.FindResultMatrix(78), nullptr);
    // A model of main effects alone has no stationary point analysis, so its code matrix does not
    // exist at all. This differs from a quadratic model without a determined point, where the
    // matrix exists and holds 0.
    EXPECT_EQ(calc2.FindResultMatrix(83), nullptr);
    calc2.ExitAnalysis(true);
}

// With x1 squared as the sole quadratic term the surface is a plane along x2, so Theta has a zero
// eigenvalue. The run must still succeed, with code 0 and missing coordinates.
TEST(ResRSCalc, MainVariableWithoutQuadraticTermHasNoStationaryPoint)
{
    test::ScriptedHooks hooks;
    const float s2 = std::sqrt(2.0f);
    const std::vector<float> values = {-1,    -1,    1,     1,     0,     0,     0,     0,     0,     s2,
                                       -s2,   0,     0,     -1,    1,     -1,    1,     0,     0,     0,
                                       0,     0,     0,     0,     s2,    -s2,   76.5f, 77.0f, 78.0f, 79.5f,
                                       79.9f, 80.3f, 80.0f, 79.7f, 79.8f, 78.4f, 75.6f, 78.5f, 77.0f};
    std::vector<std::pair<int32_t, int32_t>> pts = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {4, 1}, {4, 1}, {4, 1},
                                                    {4, 1}, {4, 1}, {3, 1}, {3, 2}, {3, 3}, {3, 4}};
    auto table = MakeDesignTable(13, {"x1", "x2", "y"}, values, pts, 1);
    CInteractionTermSet terms;
    terms.Initialize(CSet("1-2"), 2);
    // Square terms are numbered from 1, so this is x1 squared.
    terms.AddSquareTerm(1);
    // One extra table column for the single term; the count has to agree with the terms attached
    // to the x set below.
    AddTermColumns(*table, 1);
    CResRSCalc calc;
    CEngineRun host(&calc);
    CSet x("1-2");
    x.SetIntSquTerms(terms);
    const bool ok = calc_test::RunResponseSurface(calc, *table, CSet("1-13"), x, CSet("3"));
    ASSERT_TRUE(ok) << calc.GetMsg() << hooks.LastInternalError();
    // The absent stationary point is a result and not an error, so the status stays 0.
    EXPECT_EQ(calc.GetStatus(), 0);
    const CMatrix* pCode = calc.FindResultMatrix(83);
    const CMatrix* pCoord = calc.FindResultMatrix(81);
    const CMatrix* pCanon = calc.FindResultMatrix(84);
    const CMatrix* pMod = calc.FindResultMatrix(79);
    ASSERT_TRUE(pCode && pCoord && pCanon && pMod);
    EXPECT_EQ(Cell(*pCode, 0, 0), 0.0f);
    EXPECT_TRUE(IsMiss(Cell(*pCoord, 0, 0)) && IsMiss(Cell(*pCoord, 0, 1)));
    EXPECT_TRUE(IsMiss(Cell(*pCanon, 0, 0)) && IsMiss(Cell(*pCanon, 1, 1)));
    // Only a square term: the interaction rows of the model check are zero.
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(Cell(*pMod, 1, c), 0.0f);
        EXPECT_EQ(Cell(*pMod, 2, c), 0.0f);
    }
    EXPECT_GT(Cell(*pMod, 3, 0), 0.0f);
    calc.ExitAnalysis(ok);
}

namespace {

std::vector<int32_t> WarningIds(CResData& res)
{
    std::vector<int32_t> ids;
    // Warnings are numbered from 1 up to and including the count; ids are kept in stored order,
    // repeats included.
    for (int32_t n = 1; n <= res.GetNumObjWarnings(); ++n) {
        OBJWARNING w;
        res.GetObjWarning(&w, n);
        ids.push_back(w.nWarning);
    }
    return ids;
}

bool HasId(const std::vector<int32_t>& ids, int32_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

TEST(ResRSCalc, FitAndSampleWarnings)
{
    test::ScriptedHooks hooks;
    // Three samples, two main variables: no residual degrees of freedom (220).
    {
        // Three parameters, the intercept and two slopes, pass exactly through three samples: 3 -
        // 2 - 1 = 0 degrees of freedom. This gives a warning while the run itself succeeds.
        auto table = calc_test::MakeTable(3, {"x1", "x2", "y"}, {0, 1, 0, 0, 0, 1, 1, 2, 4});
        CResRSCalc calc;
        CEngineRun host(&calc);
        const bool ok = calc_test::RunResponseSurface(calc, *table, CSet("1-3"), CSet("1-2"), CSet("3"));
        ASSERT_TRUE(ok) << calc.GetMsg();
        EXPECT_TRUE(HasId(WarningIds(calc), 220));
        EXPECT_NE(calc.FindResultMatrix(78), nullptr); // linear: the uncentred intercept
        calc.ExitAnalysis(ok);
    }
    // A designed table checks the residuals only (123), never the leverage (101, 102).
    const std::vector<float> values = {-1, 1, -1, 1, 0,    0,    0,    -1,   -1,   1,   1,
                                       0,  0, 0,  1, 2.2f, 3.1f, 4.3f, 2.5f, 2.6f, 9.0f};
    std::vector<std::pair<int32_t, int32_t>> pts = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {4, 1}, {4, 1}, {4, 1}};
    // The last centre run has y = 9.0 beside 2.5 and 2.6 at the same point. The linear fit
    // predicts the mean, about 3.53, there, which leaves a residual of about 5.47 to set off the
    // warning.
    auto table = MakeDesignTable(7, {"x1", "x2", "y"}, values, pts, 1);
    CResRSCalc calc;
    CEngineRun host(&calc);
    calc.Initialize();
    calc.SetWarningsInMemory(true);
    calc.SetWarningsOn(true);
    calc.InitAnalysis(table.get(), CSet("1-7"), CSet("1-2"), CSet("3"), CSet(), CSet(), CSet(), CSet());
    // The limits are changed after InitAnalysis and before RunAnalysis, so they are in place when
    // the run checks its samples.
    calc.GetObjectWarnLimits().SetObjectWarnLimit(0, 0.01f);
    calc.GetObjectWarnLimits().SetObjectWarnLimit(7, 1.2f);
    const bool ok = calc.RunAnalysis();
    ASSERT_TRUE(ok) << calc.GetMsg();
    const std::vector<int32_t> ids = WarningIds(calc);
    EXPECT_TRUE(HasId(ids, 123));
    EXPECT_FALSE(HasId(ids, 101) || HasId(ids, 102));
    EXPECT_FALSE(HasId(ids, 140)); // one response
    calc.ExitAnalysis(ok);
}
