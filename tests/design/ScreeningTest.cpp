// Plackett-Burman and Box-Behnken designs: the worked examples, run counts and orthogonality.

#include "DesignFixture.h"

#include "base/Exceptions.h"
#include "sets/InteractionTermSet.h"

#include <Eigen/Dense>

#include <set>

using namespace dsg_test;

namespace {

// Checks the two screening designs against known point lists, run counts and algebraic properties.
// Tests that need a complete design build it through Make and send it through a save and reload;
// the others work on the cube point array alone, which needs only one level type per variable. A
// ScriptedHooks object opens each test, and the run count test reads the reported internal errors
// back from it.
std::vector<std::string> TwoLevelTypes(int n, std::vector<int32_t>* types)
{
    types->assign(size_t(n), LIA_TWO_LEVEL);
    return {};
}

TEST(PlackettBurman, FourVariablesInEightRuns)
{
    test::ScriptedHooks hooks;
    auto d = Make<CPlacBurmDsg>(TwoLevelVars(4), 2, {}, 1);
    ASSERT_TRUE(d);
    // Within the first seven runs each column is the one before it moved down a run, wrapping
    // round; the eighth run is all low.
    EXPECT_EQ(Notations(*d->GetCubePoints()),
              (std::vector<std::string>{"+++-", "-+++", "--++", "+--+", "-+--", "+-+-", "++-+", "----"}));
    CInteractionTermSet t;
    t.Initialize(CSet("1-4"), 4);
    d->GetAllowedInteractions(&t);
    // Main effects are confounded with two-variable interactions in these designs, so no
    // interaction may be offered.
    EXPECT_EQ(t.GetNumTerms(), 0);
    EXPECT_FALSE(d->ExtAddLevelsAllowed());
    EXPECT_FALSE(d->ExtDeleteVariablesAllowed());
    test::TempDir dir;
    auto x = SaveAndLoad(*d, dir);
    EXPECT_EQ(Rows(*x), Rows(*d));
    EXPECT_TRUE(EveryRowBound(*x));
}

TEST(PlackettBurman, RunCounts)
{
    test::ScriptedHooks hooks;
    struct Case {
        int vars, runs;
    };
    // The run count is the next multiple of four above the number of variables: 7 gives 8, but 8
    // already gives 12.
    for (const Case& c : {Case{4, 8}, Case{7, 8}, Case{8, 12}, Case{11, 12}, Case{12, 16}, Case{19, 20},
                          Case{20, 24}, Case{24, 28}, Case{27, 28}, Case{28, 32}, Case{31, 32}, Case{32, 36}})
        EXPECT_EQ(CPlacBurmCubePtAr::CalcNumPoints(c.vars), c.runs) << c.vars;
    // With this set, an out-of-range count returns 0 and leaves one entry in internalErrors,
    // rather than ending the test with an exception.
    hooks.SetContinueOnInternalError(true);
    EXPECT_EQ(CPlacBurmCubePtAr::CalcNumPoints(3), 0);
    EXPECT_EQ(CPlacBurmCubePtAr::CalcNumPoints(33), 0);
    EXPECT_EQ(hooks.internalErrors.size(), 2u);
}

TEST(PlackettBurman, EveryTableIsOrthogonal)
{
    test::ScriptedHooks hooks;
    // The largest number of variables of each table (32 for the 36-run table).
    for (int n : {7, 11, 15, 19, 23, 27, 31, 32}) {
        CPlacBurmCubePtAr a;
        std::vector<int32_t> types;
        TwoLevelTypes(n, &types);
        a.Initialize(types);
        const int N = a.GetNumPoints();
        Eigen::MatrixXd X(N, n + 1);
        for (int i = 0; i < N; ++i) {
            std::vector<int32_t> lv;
            a.GetLevelValue(&lv, i);
            X(i, 0) = 1;
            for (int j = 0; j < n; ++j)
                X(i, j + 1) = lv[size_t(j)] == LVL_2L_HIGH ? 1 : -1;
        }
        // Column 0 is constant, so a diagonal product proves two things: every variable has as
        // many high as low runs, and no two variables are correlated.
        const Eigen::MatrixXd XtX = X.transpose() * X;
        EXPECT_TRUE(XtX.isApprox(N * Eigen::MatrixXd::Identity(n + 1, n + 1))) << N;
        // The last run is all low.
        EXPECT_EQ(a.GetLIN(N - 1), std::string(size_t(n), '-')) << N;
    }
}

TEST(BoxBehnken, ThreeVariablesAndPointCounts)
{
    test::ScriptedHooks hooks;
    auto d = Make<CBoxBehnkenDsg>(TwoLevelVars(3), 3, {}, 1);
    ASSERT_TRUE(d);
    EXPECT_EQ(Notations(*d->GetCubePoints()),
              (std::vector<std::string>{"--0", "+-0", "-+0", "++0", "-0-", "+0-", "-0+", "+0+", "0--", "0+-",
                                        "0-+", "0++"}));
    // 12 edge points plus the 3 centre samples.
    EXPECT_EQ(d->GetNumSam(), 15);
    CInteractionTermSet t;
    t.Initialize(CSet("1-3"), 3);
    d->GetAllowedInteractions(&t);
    EXPECT_EQ(t.GetCrossTerms().GetCount(), 3);
    EXPECT_EQ(t.GetSquareTerms().GetVarString(), "ABC");
    test::TempDir dir;
    auto x = SaveAndLoad(*d, dir);
    EXPECT_EQ(Rows(*x), Rows(*d));
    EXPECT_TRUE(EveryRowBound(*x));

    struct Case {
        int vars, points, centre;
    };
    // Up to five variables, each pair takes its four sign combinations: 5 variables have 10 pairs,
    // so 40 points. Six variables use 6 triples with 8 combinations each, so 48.
    for (const Case& c : {Case{3, 12, 3}, Case{4, 24, 3}, Case{5, 40, 6}, Case{6, 48, 6}}) {
        EXPECT_EQ(CBoxBehnkenCubePtAr::CalcNumPoints(c.vars), c.points);
        EXPECT_EQ(CBoxBehnkenCubePtAr::CalcNumCenterSamples(c.vars), c.centre);
        CBoxBehnkenCubePtAr a;
        a.Initialize(std::vector<int32_t>(size_t(c.vars), LIA_TWO_LEVEL));
        std::set<std::string> distinct;
        for (const std::string& s : Notations(a)) {
            distinct.insert(s);
            const auto nCentre = std::count(s.begin(), s.end(), '0');
            EXPECT_EQ(nCentre, c.vars == 6 ? 3 : c.vars - 2) << s;
        }
        // The set drops duplicates, so a repeated point would make it smaller than the expected
        // count.
        EXPECT_EQ(int(distinct.size()), c.points);
    }
}

TEST(BoxBehnken, CategoryVariablesAreRefused)
{
    test::ScriptedHooks hooks;
    SVars v = TwoLevelVars(3);
    // Box-Behnken points need a middle level, which a category variable cannot supply.
    v.props[1]->SetDataType(DT_CATEGORY);
    RegisterDesignClasses();
    CBoxBehnkenDsg d;
    d.Initialize();
    CVarProps dv;
    dv.Initialize();
    CSamProps ds;
    ds.Initialize();
    CRefPointList none;
    EXPECT_THROW(d.CreateFromScratch(v.props, v.names, dv, ds, 0, none, 1), CInternErrException);
}

} // namespace
