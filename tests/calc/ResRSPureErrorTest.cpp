// The pure error of a response surface's lack of fit groups the replicates of each design point and
// nothing else: the vertex, centroid and interior points of a mixture design run twice (without an
// internal error), and non-design samples beside the centre runs of a central composite design.

#include "StatsTable.h"

#include "base/MissingValue.h"
#include "calc/ResRSCalc.h"
#include "engine/EngineHost.h"
#include "matrix/Matrix.h"
#include "sets/InteractionTermSet.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ResRSPureError, ReplicatedMixturePoints)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    // Vertices, edge centres and the centre (centroid points 1 to 4), three interior blends.
    const float t = 1.0f / 3, a = 2.0f / 3, b = 1.0f / 6;
    const std::vector<float> x1 = {1, 0, 0, 0.5f, 0.5f, 0, t, a, b, b},
                             x2 = {0, 1, 0, 0.5f, 0, 0.5f, t, b, a, b};
    const std::vector<float> y = {5, 7, 4, 6.5f, 5.2f, 6, 6.1f, 5.6f, 6.6f, 5.0f};
    const std::vector<std::pair<int32_t, int32_t>> points = {
        {DPT_VERTEX, 1},   {DPT_VERTEX, 2},   {DPT_VERTEX, 3},   {DPT_CENTROID, 1}, {DPT_CENTROID, 2},
        {DPT_CENTROID, 3}, {DPT_CENTROID, 4}, {DPT_INTERIOR, 1}, {DPT_INTERIOR, 2}, {DPT_INTERIOR, 3}};
    std::vector<float> c1, c2, cy;
    std::vector<std::pair<int32_t, int32_t>> pts;
    double pureSS = 0.0;
    for (int run = 0; run < 2; ++run)
        for (size_t i = 0; i < x1.size(); ++i) {
            const float d = run == 0 ? 0.0f : 0.1f * float(i % 4 + 1); // second run off by d
            c1.push_back(x1[i]);
            c2.push_back(x2[i]);
            cy.push_back(y[i] + d);
            pts.push_back(points[i]);
            pureSS += run == 0 ? 0.0 : double(d) * d / 2;
        }
    std::vector<float> v = c1;
    v.insert(v.end(), c2.begin(), c2.end());
    v.insert(v.end(), cy.begin(), cy.end());
    auto table = calc_test::NewDesignTable(20, {"x1", "x2", "y"}, v, pts);
    table->SetFileTypeCode(FTC_DATA_DES_LATTICE);
    table->SetNumReplicates(2);
    table->SetupVarDataBufs();
    table->RecountVectors();
    const CSet x = calc_test::QuadraticOfTwo(*table);
    CResRSCalc calc;
    CEngineRun host(&calc);
    const bool ok = calc_test::RunResponseSurface(calc, *table, CSet("1-20"), x, CSet("3"));
    ASSERT_TRUE(ok) << calc.GetMsg();
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    const CMatrix* pLof = calc.FindResultMatrix(80);
    ASSERT_NE(pLof, nullptr);
    auto cell = [&](int32_t r, int32_t c) {
        return pLof->GetValue(pLof->GetStartCol() + c, pLof->GetStartRow() + r, pLof->GetStartPln());
    };
    EXPECT_EQ(cell(1, 1), 10.0f); // ten points, each run twice
    EXPECT_NEAR(cell(1, 0), pureSS, 1e-5);
    EXPECT_EQ(cell(0, 1), 4.0f); // 20 - 5 - 1 = 14 residual degrees of freedom less 10
    calc.ExitAnalysis(ok);
}

TEST(ResRSPureError, NonDesignSamplesAreNoReplicates)
{
    test::ScriptedHooks hooks;
    const float s2 = 1.41421356f;
    // A central composite design with two centre runs and two added non-design runs.
    const std::vector<float> v = {
        -1,   1,    -1,   1,    0,    0,    s2,   -s2,  0,    0,    0.3f, -0.4f, // x1
        -1,   -1,   1,    1,    0,    0,    0,    0,    s2,   -s2,  0.2f, 0.5f,  // x2
        5.0f, 6.0f, 6.5f, 8.0f, 9.0f, 9.4f, 7.0f, 5.5f, 7.5f, 6.0f, 8.1f, 9.6f};
    auto table = calc_test::MakeDesignTable(12, {"x1", "x2", "y"}, v,
                                            {{DPT_CUBE, 1},
                                             {DPT_CUBE, 2},
                                             {DPT_CUBE, 3},
                                             {DPT_CUBE, 4},
                                             {DPT_CENTER, 1},
                                             {DPT_CENTER, 1},
                                             {DPT_STAR, 1},
                                             {DPT_STAR, 2},
                                             {DPT_STAR, 3},
                                             {DPT_STAR, 4},
                                             {DPT_NONDESIGN, 0},
                                             {DPT_NONDESIGN, 0}},
                                            1);
    const CSet x = calc_test::QuadraticOfTwo(*table);
    CResRSCalc calc;
    CEngineRun host(&calc);
    const bool ok = calc_test::RunResponseSurface(calc, *table, CSet("1-12"), x, CSet("3"));
    ASSERT_TRUE(ok) << calc.GetMsg();
    const CMatrix* pLof = calc.FindResultMatrix(80);
    ASSERT_NE(pLof, nullptr);
    auto cell = [&](int32_t r, int32_t c) {
        return pLof->GetValue(pLof->GetStartCol() + c, pLof->GetStartRow() + r, pLof->GetStartPln());
    };
    EXPECT_EQ(cell(1, 1), 1.0f);           // the centre pair alone
    EXPECT_NEAR(cell(1, 0), 0.08f, 1e-5f); // (9.4 - 9.0)^2 / 2
    EXPECT_EQ(cell(0, 1), 5.0f);           // 12 - 5 - 1 = 6 residual degrees of freedom less 1
    calc.ExitAnalysis(ok);
}
