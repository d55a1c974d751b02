// Response surfaces without a determined stationary point: a ridge whose eigenvalue is rounding
// noise, a rank-deficient model and a category variable in a cross term give code 0 and missing
// values, never a point presented as valid.

#include "StatsTable.h"

#include "base/MissingValue.h"
#include "calc/ResRSCalc.h"
#include "engine/EngineHost.h"
#include "matrix/Matrix.h"
#include "sets/InteractionTermSet.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using calc_test::FloatMat;

namespace {

// Zero-based row and column within the first plane; GetValue expects the column before the row.
float Cell(const CMatrix& m, int32_t row, int32_t col)
{
    return m.GetValue(m.GetStartCol() + col, m.GetStartRow() + row, m.GetStartPln());
}

} // namespace

// Checks where a small eigenvalue stops being information. An eigenvalue of 1e-3 is well above
// float rounding relative to the other one, 1, and gives a distant minimum; one of 1e-9 is below
// it, so its sign cannot decide between minimum and saddle.
TEST(ResRSEdgeCases, RidgeWithinRoundingHasNoStationaryPoint)
{
    test::ScriptedHooks hooks;
    struct {
        const char* what;
        float eps; // Theta = R diag(1, eps) R' with R a rotation by 45 degrees, b = (0.3, 1)
        int32_t code;
    } cases[] = {
        {"a far but determined point", 1e-3f, 1},
        {"an eigenvalue lost in rounding", 1e-9f, 0},
        {"a negative one lost in rounding", -1e-9f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Diagonal and off-diagonal elements of the rotated matrix. For 1e-3 they are 0.5005 and
        // 0.4995; for plus or minus 1e-9 the sum 1 + eps rounds to 1 in float, so both become 0.5
        // and the two cases pass the same singular matrix.
        const float d = 0.5f * (1 + c.eps), o = 0.5f * (1 - c.eps);
        SStationaryPoint sp;
        // The linear part has a component along the ridge direction (1, -1), so the point moves
        // away as eps shrinks instead of staying near the origin.
        ASSERT_EQ(CResRSCalc::StationaryPoint(FloatMat(2, 2, {d, o, o, d}), FloatMat(2, 1, {0.3f, 1.0f}),
                                              1.0f, FloatMat(1, 2, {0, 0}), &sp),
                  0);
        EXPECT_EQ(sp.nCode, c.code);
        if (c.code == 0) {
            EXPECT_TRUE(IsMiss(sp.fYPred) && IsMiss(sp.Coord(0, 0)) && IsMiss(sp.Coord(0, 1)));
            continue;
        }
        // u = -1/2 Theta^-1 b in double.
        const double det = double(d) * d - double(o) * o;
        // The determinant is about 1e-3, which puts the point near (174.7, -175.3). Dividing by it
        // magnifies float rounding, so the tolerance is scaled by the same division and comes to
        // about 0.65.
        EXPECT_NEAR(sp.Coord(0, 0), -0.5 * (d * 0.3 - o * 1.0) / det, 1e-3 * std::fabs(0.5 * 1.3 / det));
        EXPECT_NEAR(sp.Coord(0, 1), -0.5 * (d * 1.0 - o * 0.3) / det, 1e-3 * std::fabs(0.5 * 1.3 / det));
    }
}

// Runs the whole calculator on two models that fit without failing but leave the canonical
// analysis undetermined. Both branches fill the same table, terms and counts, and the shared part
// below then adds the squares and runs.
TEST(ResRSEdgeCases, UndeterminedModelsHaveNoStationaryPoint)
{
    test::ScriptedHooks hooks;
    const float s2 = std::sqrt(2.0f);
    const float b1[11] = {-1, 1, -1, 1, 0, 0, 0, s2, -s2, 0, 0},
                b2[11] = {-1, -1, 1, 1, 0, 0, 0, 0, 0, s2, -s2};
    struct {
        const char* what;
        bool bCategory; // else a 2^2 design with three centre runs and both squares (equal columns)
    } cases[] = {{"rank-deficient model", false}, {"category variable in a cross term", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CRawData> table;
        CInteractionTermSet terms;
        int32_t nSams = 0, nMain = 0;
        if (!c.bCategory) {
            nSams = 7;
            nMain = 2;
            // Both variables are -1 or 1 at the cube points and 0 at the centre, so their squares
            // are the same column, 1, 1, 1, 1, 0, 0, 0, and cannot be told apart.
            const std::vector<float> v = {-1, 1, -1, 1, 0, 0, 0,    -1,   -1,   1,   1,
                                          0,  0, 0,  1, 2, 3, 4.5f, 2.5f, 2.6f, 2.4f};
            table = calc_test::MakeDesignTable(7, {"x1", "x2", "y"}, v,
                                               {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {4, 1}, {4, 1}, {4, 1}}, 1);
            terms.Initialize(CSet("1-2"), 2);
            terms.AddAllCrossTerms();
        } else {
            // A central composite design run twice, x3 a two-level category (0, 1) in the term x1*x3.
            nSams = 22;
            nMain = 3;
            std::vector<float> x1, x2, x3, y;
            for (int rep = 0; rep < 2; ++rep)
                for (int i = 0; i < 11; ++i) {
                    // The level alternates along the design and flips in the second run, so every
                    // design point is measured once at each level.
                    const float cat = float((i + rep) % 2);
                    x1.push_back(b1[i]);
                    x2.push_back(b2[i]);
                    x3.push_back(cat);
                    // Both squares have clearly negative coefficients, so the surface is curved in
                    // x1 and x2, and the missing point is due to the category in the cross term.
                    // The last part is a repeatable disturbance of 0 to 0.4 that keeps the
                    // residuals from vanishing.
                    y.push_back(10 + b1[i] - b2[i] - b1[i] * b1[i] - 2 * b2[i] * b2[i] + 0.5f * b1[i] * cat +
                                0.1f * float((i * 7 + rep * 3) % 5));
                }
            std::vector<float> v = x1;
            for (const auto* col : {&x2, &x3, &y})
                v.insert(v.end(), col->begin(), col->end());
            table = calc_test::MakeTable(22, {"x1", "x2", "c", "y"}, v);
            calc_test::MakeCategory(*table, 2, {"lo", "hi"});
            terms.Initialize(CSet("1-3"), 3);
            terms.AddAllCrossTerms();
            // Cross terms are named by zero-based variable bits: this removes x1*x2 and the next
            // line x2*x3, leaving x1*x3.
            terms.RemoveCrossTerm(CVarWord(0) | CVarWord(1));
            terms.RemoveCrossTerm(CVarWord(1) | CVarWord(2));
        }
        // Square terms count from 1, unlike the bits above, so these are x1 and x2 in both cases.
        terms.AddSquareTerm(1);
        terms.AddSquareTerm(2);
        // Counted after the squares are in; both cases end with three terms, one cross term and
        // two squares.
        calc_test::AddTermColumns(*table, terms.GetNumTerms());
        CResRSCalc calc;
        CEngineRun host(&calc);
        CSet x("1-" + std::to_string(nMain));
        x.SetIntSquTerms(terms);
        // The response column directly follows the main variables, hence nMain + 1.
        const bool ok = calc_test::RunResponseSurface(calc, *table, CSet("1-" + std::to_string(nSams)), x,
                                                      CSet(std::to_string(nMain + 1)));
        ASSERT_TRUE(ok) << calc.GetMsg();
        const CMatrix* pCode = calc.FindResultMatrix(83);
        const CMatrix* pCoord = calc.FindResultMatrix(81);
        const CMatrix* pPred = calc.FindResultMatrix(82);
        const CMatrix* pEV = calc.FindResultMatrix(85);
        ASSERT_TRUE(pCode && pCoord && pPred && pEV);
        EXPECT_EQ(Cell(*pCode, 0, 0), 0.0f);
        EXPECT_TRUE(IsMiss(Cell(*pPred, 0, 0)));
        for (int32_t a = 0; a < nMain; ++a)
            EXPECT_TRUE(IsMiss(Cell(*pCoord, 0, a)) && IsMiss(Cell(*pEV, a, 0))) << a;
        if (!c.bCategory) {
            // Rank 4 of 5 columns: the error has 7 - 4 - 1 = 2 degrees of freedom, all of them pure
            // error; the terms' F tests are missing.
            const CMatrix* pMod = calc.FindResultMatrix(79);
            const CMatrix* pLof = calc.FindResultMatrix(80);
            ASSERT_TRUE(pMod && pLof);
            // Row 4 is the error row and column 1 its degrees of freedom.
            EXPECT_EQ(Cell(*pMod, 4, 1), 2.0f);
            // The three centre runs give 3 - 1 = 2 degrees of freedom of pure error, the whole
            // residual, so none are left for lack of fit.
            EXPECT_EQ(Cell(*pLof, 0, 1), 0.0f);
            EXPECT_EQ(Cell(*pLof, 2, 1), 2.0f);
            for (int32_t r = 1; r <= 3; ++r)
                EXPECT_TRUE(IsMiss(Cell(*pMod, r, 3)) && IsMiss(Cell(*pMod, r, 4))) << r;
        }
        calc.ExitAnalysis(ok);
    }
}
