// Candidate points of constrained regions and the D-optimal choice among them: tolerances, cuts,
// inconsistent and inactive constraints, vertices, edge centres, grid and centre points, capacity
// and stop, the model matrix with its slack component, and selections rated by det(X'X).

#include "design/DoptArray.h"
#include "base/Exceptions.h"
#include "datatable/InteractionArray.h"
#include "design/DesignProgress.h"
#include "engine/EngineClock.h"
#include "sets/InteractionTermSet.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

using Point = std::vector<float>;

// Builds an n x 1 array, the shape in which Initialize2 receives its bounds. The caller owns the
// result and hands it on by moving the pointer.
std::unique_ptr<CFloatArray> Column(const std::vector<float>& v)
{
    auto a = std::make_unique<CFloatArray>(int32_t(v.size()), 1);
    for (size_t i = 0; i < v.size(); ++i)
        a->ElementAt(int32_t(i), 0) = v[i];
    return a;
}

/// A mixture region of the given bounds (sum 1) and constraints (one column each, nK + 1 rows).
void InitMixture(CDoptArray& a, const std::vector<float>& lo, const std::vector<float>& hi,
                 const std::vector<std::vector<float>>& constr = {}, int32_t nCap = 100, int32_t nMix = -1)
{
    // Without constraints this stays an empty array and the count passed on is 0, so constr[0] is
    // never touched on an empty list.
    CFloatArray c;
    if (!constr.empty()) {
        // The number of rows is taken from the first constraint, so the others must not be longer.
        // For three variables a column holds x1, x2, x3 and then the constant.
        c.SetSize(int32_t(constr[0].size()), int32_t(constr.size()));
        for (size_t k = 0; k < constr.size(); ++k)
            for (size_t r = 0; r < constr[k].size(); ++r)
                c.ElementAt(int32_t(r), int32_t(k)) = constr[k][r];
    }
    // The upper bounds go in before the lower ones, the reverse of this helper's own parameter
    // order. A negative nMix makes every variable a mixture component; a smaller number leaves the
    // remaining variables as process variables outside the sum of 1.
    a.Initialize2(Column(hi), Column(lo), c, int32_t(constr.size()), nMix < 0 ? int32_t(lo.size()) : nMix,
                  1.0f, nCap);
}

// Sets up a region of process variables from a list of levels for each of them. The lists may
// differ in length: n carries the real number of levels, and the array is as wide as the longest
// list. For {{10, 20, 30}, {0, 5}} the counts are 3 and 2 and the array is 2 x 3, its last cell in
// row 1 being left unfilled by this helper.
void InitLevels(CDoptArray& a, const std::vector<std::vector<float>>& levels, int32_t nCap = 100,
                const std::vector<std::vector<float>>& constr = {})
{
    auto n = std::make_unique<std::vector<int32_t>>();
    size_t w = 0;
    for (const auto& l : levels) {
        n->push_back(int32_t(l.size()));
        w = std::max(w, l.size());
    }
    auto lv = std::make_unique<CFloatArray>(int32_t(levels.size()), int32_t(w));
    for (size_t v = 0; v < levels.size(); ++v)
        for (size_t i = 0; i < levels[v].size(); ++i)
            lv->ElementAt(int32_t(v), int32_t(i)) = levels[v][i];
    CFloatArray c;
    if (!constr.empty()) {
        c.SetSize(int32_t(constr[0].size()), int32_t(constr.size()));
        for (size_t k = 0; k < constr.size(); ++k)
            for (size_t r = 0; r < constr[k].size(); ++r)
                c.ElementAt(int32_t(r), int32_t(k)) = constr[k][r];
    }
    // Both pointers are moved from here, so n and lv must not be used afterwards. The constraints
    // have the same layout as in InitMixture.
    a.Initialize3(std::move(n), std::move(lv), c, int32_t(constr.size()), nCap);
}

// Copies candidate rows into plain vectors, so that a comparison with == checks the order of the
// rows and exact values. Tests that must not depend on order or rounding pass the result to
// SameSet.
std::vector<Point> Rows(const CDoptArray& a, int32_t first, int32_t count)
{
    std::vector<Point> v;
    for (int32_t r = first; r < first + count; ++r) {
        Point p;
        for (int32_t j = 0; j < a.GetNumVars(); ++j)
            p.push_back(a.At(r, j));
        v.push_back(p);
    }
    return v;
}

/// Both lists hold the same points (in any order) within tol.
::testing::AssertionResult SameSet(std::vector<Point> got, const std::vector<Point>& want, float tol = 1e-5f)
{
    // Equal sizes together with the erase below make this a one-to-one match: a surplus or doubled
    // point cannot go unnoticed.
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << got.size() << " points, expected " << want.size();
    for (const Point& w : want) {
        // Takes the first remaining point that agrees in every coordinate of w. The tolerance
        // applies to single coordinates, not to a distance.
        auto it = std::find_if(got.begin(), got.end(), [&](const Point& g) {
            for (size_t j = 0; j < w.size(); ++j)
                if (std::fabs(g[j] - w[j]) > tol)
                    return false;
            return true;
        });
        if (it == got.end())
            return ::testing::AssertionFailure() << "missing point " << w[0] << ", " << w[1];
        // A matched point is used up, so a point listed twice in want needs two partners in got.
        // This is why got is taken by value.
        got.erase(it);
    }
    return ::testing::AssertionSuccess();
}

class DoptArrayTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so a stop requested or an error recorded here
    // does not carry over into the next test.
    test::ScriptedHooks hooks;
};

TEST_F(DoptArrayTest, TolerancesFollowTheLargestRange)
{
    CDoptArray a;
    // The ranges are 1, 0.7 and 0.5. The largest is 1, which leaves the tolerances at their basic
    // sizes of 1e-5 for constraints and 1e-4 for points.
    InitMixture(a, {0, 0.1f, 0}, {1, 0.8f, 0.5f});
    EXPECT_EQ(a.GetNumMixVars(), 3);
    EXPECT_DOUBLE_EQ(a.GetEps(), 1e-5);
    EXPECT_DOUBLE_EQ(a.GetPointEps(), 1e-4);
    EXPECT_EQ(a.GetNumConstr(), 0);
    EXPECT_EQ(a.GetMixSum(), 1.0f);

    CDoptArray b;
    // The ranges are 20 and 5, so both tolerances grow by the factor 20: 20 * 1e-5 = 2e-4 and 20 *
    // 1e-4 = 2e-3.
    InitLevels(b, {{10, 20, 30}, {0, 5}});
    EXPECT_EQ(b.GetNumVars(), 2);
    EXPECT_NEAR(b.GetEps(), 2e-4, 1e-12);
    EXPECT_NEAR(b.GetPointEps(), 2e-3, 1e-12);

    CDoptArray c;
    InitMixture(c, {0, 0, 0}, {1, 1, 1}, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 1, 1, 0}});
    EXPECT_EQ(c.GetNumConstr(), 4);
    // Before CalcVertices has run, the status of each constraint is 0.
    EXPECT_EQ(c.GetConstStatus(), (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST_F(DoptArrayTest, ALowerBoundCutsTheSimplex)
{
    CDoptArray a;
    // With x1 >= 0.2 the corner (1, 0, 0) stays and the other two move along their edges to (0.2,
    // 0.8, 0) and (0.2, 0, 0.8).
    InitMixture(a, {0.2f, 0, 0}, {1, 1, 1});
    ASSERT_EQ(a.CalcVertices(false), 0);
    ASSERT_EQ(a.GetNumVertices(), 3);
    const auto v = Rows(a, 0, 3);
    // The corner that the bound leaves alone is compared exactly. The cut corners come from
    // arithmetic in float and get a tolerance.
    EXPECT_EQ(v[0], (Point{1, 0, 0}));
    EXPECT_NEAR(v[1][0], 0.2f, 1e-6f);
    EXPECT_NEAR(v[1][1], 0.8f, 1e-6f);
    EXPECT_NEAR(v[2][2], 0.8f, 1e-6f);
}

TEST_F(DoptArrayTest, BoxBoundsOfAMixture)
{
    CDoptArray a;
    // Each of the six bounds cuts off a piece of the triangle, which leaves a hexagon. At a vertex
    // two components sit on a bound and the third fills up the sum: x1 = 0.1 and x3 = 0.4 give x2
    // = 0.5.
    InitMixture(a, {0.1f, 0.2f, 0.1f}, {0.5f, 0.6f, 0.4f});
    ASSERT_EQ(a.CalcVertices(false), 0);
    EXPECT_TRUE(SameSet(Rows(a, 0, a.GetNumVertices()), {{.1f, .5f, .4f},
                                                         {.1f, .6f, .3f},
                                                         {.3f, .6f, .1f},
                                                         {.4f, .2f, .4f},
                                                         {.5f, .2f, .3f},
                                                         {.5f, .4f, .1f}}));
    ASSERT_EQ(a.CalcCentroids(false), 0);
    // One centre for each side of the hexagon. The side on x1 = 0.1 runs from (0.1, 0.5, 0.4) to
    // (0.1, 0.6, 0.3) and has its middle at (0.1, 0.55, 0.35).
    EXPECT_EQ(a.GetNumEdges(), 6);
    // Three components with a fixed sum span a plane, so the single face is the region itself, and
    // its middle is left to CalcCenterPoint.
    EXPECT_EQ(a.GetNumCentroids(), 0);
    EXPECT_TRUE(SameSet(Rows(a, 6, 6), {{.1f, .55f, .35f},
                                        {.2f, .6f, .2f},
                                        {.4f, .5f, .1f},
                                        {.5f, .3f, .2f},
                                        {.45f, .2f, .35f},
                                        {.25f, .35f, .4f}}));
    // The centre is the mean of the vertices, not of the bounds: for x1 it is (0.1 + 0.1 + 0.3 +
    // 0.4 + 0.5 + 0.5) / 6 = 0.316667.
    ASSERT_EQ(a.CalcCenterPoint(), 0);
    EXPECT_TRUE(SameSet(Rows(a, 12, 1), {{0.316667f, 0.416667f, 0.266667f}}));
    EXPECT_EQ(a.GetNumPoints(), 13);
}

TEST_F(DoptArrayTest, SimplexWithAProcessVariable)
{
    CDoptArray a;
    // The first three variables are the mixture and the fourth runs freely from -1 to 1. The
    // region is a prism with 3 * 2 = 6 vertices, listed as the whole triangle at -1 and then the
    // same triangle at 1.
    InitMixture(a, {0, 0, 0, -1}, {1, 1, 1, 1}, {}, 100, 3);
    ASSERT_EQ(a.CalcVertices(false), 0);
    EXPECT_EQ(Rows(a, 0, 6),
              (std::vector<Point>{
                  {1, 0, 0, -1}, {0, 1, 0, -1}, {0, 0, 1, -1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}));
}

TEST_F(DoptArrayTest, PlainSimplexEdgesAndCentre)
{
    CDoptArray a;
    InitMixture(a, {0, 0, 0}, {1, 1, 1});
    ASSERT_EQ(a.CalcVertices(false), 0);
    // Six bounds were given but three count as used. Each lower bound of 0 carries a side of the
    // triangle, while an upper bound of 1 is met at a single corner.
    EXPECT_EQ(a.GetNumUsedConstr(), 3);
    ASSERT_EQ(a.CalcCentroids(false), 0);
    // The edge centres follow the order of the bounds they lie on: x1 = 0, then x2 = 0, then x3 =
    // 0.
    EXPECT_EQ(Rows(a, 3, 3), (std::vector<Point>{{0, 0.5f, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0.5f, 0}}));
    ASSERT_EQ(a.CalcCenterPoint(), 0);
    const auto c = Rows(a, 6, 1)[0];
    for (float x : c)
        EXPECT_FLOAT_EQ(x, 1.0f / 3.0f);
}

TEST_F(DoptArrayTest, FourComponentsHaveFaceCentroids)
{
    CDoptArray a;
    // The region is a tetrahedron with 4 corners, 6 edges and 4 faces. The groups are stored one
    // after another, so rows 0 to 3 are vertices, 4 to 9 edge centres and 10 to 13 face centroids.
    InitMixture(a, {0, 0, 0, 0}, {1, 1, 1, 1});
    ASSERT_EQ(a.CalcVertices(false), 0);
    EXPECT_EQ(a.GetNumVertices(), 4);
    ASSERT_EQ(a.CalcCentroids(false), 0);
    EXPECT_EQ(a.GetNumEdges(), 6);
    ASSERT_EQ(a.GetNumCentroids(), 4);
    const float t = 1.0f / 3.0f;
    EXPECT_TRUE(SameSet(Rows(a, 10, 4), {{0, t, t, t}, {t, 0, t, t}, {t, t, 0, t}, {t, t, t, 0}}));
    // An edge joins two pure components, so its centre has exactly two coordinates of 0.5. The
    // value is exact in float, which is why it can be counted by equality.
    for (const Point& e : Rows(a, 4, 6))
        EXPECT_EQ(std::count(e.begin(), e.end(), 0.5f), 2);

    // Ten variables or more: no centres at all, and no failure.
    CDoptArray big;
    // Ten variables of two levels have 2^10 = 1024 corners, far above the default capacity of 100
    // rows.
    InitLevels(big, std::vector<std::vector<float>>(10, {0, 1}), 2000);
    ASSERT_EQ(big.CalcVertices(false), 0);
    EXPECT_EQ(big.GetNumVertices(), 1024);
    EXPECT_EQ(big.CalcCentroids(false), 0);
    EXPECT_EQ(big.GetNumEdges() + big.GetNumCentroids(), 0);
}

TEST_F(DoptArrayTest, SortingTheBoundaryOfATriangle)
{
    CDoptArray a;
    // The lower bounds take up 0.6 of the sum, so a component can reach at most 0.6. The upper
    // bounds of 1 are never met, and the three lower bounds are the sides.
    InitMixture(a, {0.2f, 0.2f, 0.2f}, {1, 1, 1});
    ASSERT_EQ(a.CalcVertices(false), 0);
    EXPECT_TRUE(SameSet(Rows(a, 0, 3), {{.2f, .2f, .6f}, {.2f, .6f, .2f}, {.6f, .2f, .2f}}));
    EXPECT_EQ(a.GetNumUsedConstr(), 3);
    std::vector<int32_t> order;
    // The result is a permutation of the vertex rows that walks round the boundary and starts at
    // vertex 0. Size, distinct entries and first entry are checked, since either direction round
    // the triangle would be correct.
    a.SortNeighbourVertices(&order);
    EXPECT_EQ(order.size(), 3u);
    EXPECT_EQ(std::set<int32_t>(order.begin(), order.end()).size(), 3u);
    EXPECT_EQ(order[0], 0);

    // A hexagon: consecutive vertices share a bound.
    CDoptArray h;
    InitMixture(h, {0.1f, 0.2f, 0.1f}, {0.5f, 0.6f, 0.4f});
    ASSERT_EQ(h.CalcVertices(false), 0);
    // The same vector is passed again while it still holds three entries, so the size of 6 below
    // also shows that the old order is replaced and not extended.
    h.SortNeighbourVertices(&order);
    ASSERT_EQ(order.size(), 6u);
    EXPECT_EQ(std::set<int32_t>(order.begin(), order.end()).size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        // The index wraps round, so the last vertex is compared with the first and the walk has to
        // close.
        const int32_t u = order[i], v = order[(i + 1) % 6];
        int nShared = 0;
        // A slack of zero within the tolerance means that the vertex lies on that bound.
        // Neighbours such as (0.1, 0.5, 0.4) and (0.1, 0.6, 0.3) share x1 = 0.1 and nothing else.
        // A count of 0 would mean that the order jumps across the region.
        for (int32_t c = 0; c < h.GetNumUsedConstr(); ++c)
            if (std::fabs(h.GetSlack(u, c)) <= h.GetEps() && std::fabs(h.GetSlack(v, c)) <= h.GetEps())
                ++nShared;
        EXPECT_EQ(nShared, 1) << i;
    }
}

TEST_F(DoptArrayTest, GridOfTwoProcessVariables)
{
    CDoptArray a;
    InitLevels(a, {{0, 1, 2}, {0, 1, 2}});
    ASSERT_EQ(a.CalcVertices(false), 0);
    // Vertices use just the lowest and the highest level, with the first variable running fastest.
    // The middle level 1 first appears with the edge centres.
    EXPECT_EQ(Rows(a, 0, 4), (std::vector<Point>{{0, 0}, {2, 0}, {0, 2}, {2, 2}}));
    // Two bounds for each of the two variables.
    EXPECT_EQ(a.GetNumUsedConstr(), 4);
    ASSERT_EQ(a.CalcCentroids(false), 0);
    EXPECT_EQ(Rows(a, 4, 4), (std::vector<Point>{{0, 1}, {2, 1}, {1, 0}, {1, 2}}));
    EXPECT_EQ(a.GetNumCentroids(), 0);
    // Cube points are the level combinations that are not yet among the candidates. Of the 3 * 3 =
    // 9 grid points, 4 are vertices and 4 are edge centres, so (1, 1) remains. The calls before
    // this one therefore decide what is added here.
    ASSERT_EQ(a.CalcCubePoints(false), 0);
    EXPECT_EQ(a.GetNumCubePoints(), 1);
    EXPECT_EQ(Rows(a, 8, 1)[0], (Point{1, 1}));
    // The centre equals the grid point and is still appended as the last row.
    ASSERT_EQ(a.CalcCenterPoint(), 0);
    EXPECT_EQ(a.GetNumCenterPts(), 1);
    EXPECT_EQ(a.GetNumPoints(), 10);
    EXPECT_EQ(Rows(a, 9, 1)[0], (Point{1, 1}));

    CDoptArray b;
    // With two levels the grid is just the four corners, so nothing is left to add.
    InitLevels(b, {{0, 2}, {0, 2}});
    ASSERT_EQ(b.CalcVertices(false), 0);
    ASSERT_EQ(b.CalcCentroids(false), 0);
    ASSERT_EQ(b.CalcCubePoints(false), 0);
    EXPECT_EQ(b.GetNumCubePoints(), 0);

    CDoptArray c;
    InitLevels(c, {{10, 20, 30}, {0, 5}});
    ASSERT_EQ(c.CalcVertices(false), 0);
    EXPECT_EQ(Rows(c, 0, 4), (std::vector<Point>{{10, 0}, {30, 0}, {10, 5}, {30, 5}}));
    ASSERT_EQ(c.CalcCentroids(false), 0);
    ASSERT_EQ(c.CalcCubePoints(false), 0);
    // Two of the edge centres, (10, 2.5) and (30, 2.5), are off the grid, because the second
    // variable has no middle level. Edge centres do not depend on the levels in between.
    EXPECT_EQ(c.GetNumEdges(), 4);
    EXPECT_EQ(c.GetNumCubePoints(), 0); // (20, 0) and (20, 5) are edge centres already
}

TEST_F(DoptArrayTest, ConstraintStatuses)
{
    // One constraint and its expected outcome. A constraint reads a1*x1 + a2*x2 + a3*x3 + constant
    // >= 0. The result is the return value of CalcVertices, and the status is 0 for a constraint
    // that cuts, 1 for one that changes nothing and -1 for one that cannot be met by a full
    // region.
    struct Case {
        std::vector<float> constr; // x1, x2, x3, constant
        int32_t result, status;
        int32_t vertices;
    };
    // For the third case the corner (1, 0, 0) gives -1 + 0.5 = -0.5 and is dropped, and the cut
    // adds (0.5, 0.5, 0) and (0.5, 0, 0.5): 3 - 1 + 2 = 4 vertices. Constraints with status -1 are
    // not applied, so the three corners stay.
    const Case cases[] = {
        {{1, 0, 0, 0.5f}, 0, 1, 3},     // every vertex satisfies it strictly
        {{-1, -1, -1, 0.5f}, 1, -1, 3}, // every vertex violates it
        {{-1, 0, 0, 0.5f}, 0, 0, 4},    // x1 <= 0.5 cuts one corner
        {{-1, 0, 0, 0}, 1, -1, 3},      // x1 <= 0 leaves only a face
        {{1, 1, 1, -1}, 0, 1, 3},       // the mixture sum itself: the whole region on its boundary
    };
    for (const Case& c : cases) {
        CDoptArray a;
        // The second constraint reads x2 + 0.1 >= 0 and holds in the whole triangle. Its status of
        // 1 therefore shows that it was examined even when the one before it failed.
        InitMixture(a, {0, 0, 0}, {1, 1, 1}, {c.constr, {0, 1, 0, 0.1f}});
        EXPECT_EQ(a.CalcVertices(false), c.result);
        EXPECT_EQ(a.GetConstStatus()[0], c.status);
        EXPECT_EQ(a.GetConstStatus()[1], 1); // the following constraint is still processed
        EXPECT_EQ(a.GetNumVertices(), c.vertices);
    }
    // After a constraint that holds everywhere with equality the next one still cuts.
    CDoptArray b;
    // The first constraint is zero at every vertex. If those vertices were taken for the result of
    // a cut, x1 <= 0.5 would start from wrong data; it must still remove (1, 0, 0) and add two
    // points.
    InitMixture(b, {0, 0, 0}, {1, 1, 1}, {{1, 1, 1, -1}, {-1, 0, 0, 0.5f}});
    ASSERT_EQ(b.CalcVertices(false), 0);
    EXPECT_EQ(b.GetConstStatus(), (std::vector<int32_t>{1, 0}));
    EXPECT_TRUE(
        SameSet(Rows(b, 0, b.GetNumVertices()), {{0, 1, 0}, {0, 0, 1}, {.5f, .5f, 0}, {.5f, 0, .5f}}));
}

TEST_F(DoptArrayTest, CapacityAndStop)
{
    CDoptArray full;
    // Four corners do not fit into a capacity of 4: the calculation needs room beyond the final
    // vertices and returns 2. The simplex below gets by with the same capacity because it has
    // three corners.
    InitLevels(full, {{0, 1}, {0, 1}}, 4);
    EXPECT_EQ(full.CalcVertices(false), 2);

    CDoptArray tight;
    // The hexagon needs six rows and may use five.
    InitMixture(tight, {0.1f, 0.2f, 0.1f}, {0.5f, 0.6f, 0.4f}, {}, 5);
    EXPECT_EQ(tight.CalcVertices(false), 2);

    CDoptArray enough;
    InitMixture(enough, {0, 0, 0}, {1, 1, 1}, {}, 4);
    EXPECT_EQ(enough.CalcVertices(false), 0);

    CDoptArray stop;
    InitMixture(stop, {0.1f, 0.2f, 0.1f}, {0.5f, 0.6f, 0.4f});
    CDesignProgress progress;
    stop.SetProgress(&progress);
    // The stop arrives after three polls, so it meets a calculation already under way. The return
    // value 4 stands for a stop, distinct from the 2 for lack of room.
    hooks.RequestStopAfterPolls(3);
    EXPECT_EQ(stop.CalcVertices(true), 4);
    // Shows that messages were in fact pumped, without which no stop request could be noticed.
    EXPECT_GT(hooks.pumpCount, 0);
}

TEST_F(DoptArrayTest, ProgressRunsToTheEnd)
{
    CDoptArray a;
    InitMixture(a, {0.1f, 0.2f, 0.1f}, {0.5f, 0.6f, 0.4f});
    CDesignProgress progress;
    a.SetProgress(&progress);
    ASSERT_EQ(a.CalcVertices(true), 0);
    // Depth 1 means that every sub-range opened during the calculation was closed again and just
    // the outer range is left.
    EXPECT_EQ(progress.GetDepth(), 1u);
    EXPECT_EQ(progress.GetShownPercent(), 100);
    // Must be an assertion that ends the test, since back() on an empty vector is undefined.
    ASSERT_FALSE(hooks.progressPositions.empty());
    // Steps are whole percents of the outer range: a step may show one percent less than the
    // finished sub-range before it, never more.
    for (size_t i = 1; i < hooks.progressPositions.size(); ++i)
        EXPECT_GE(hooks.progressPositions[i], hooks.progressPositions[i - 1] - 1) << i;
    EXPECT_EQ(hooks.progressPositions.back(), 100);
}

// Builds the model terms over variables 1 to nK, numbered from 1. With both flags off the set
// stays without terms and the model consists of the main variables alone.
CInteractionTermSet Terms(int32_t nK, bool bCross, bool bSquares)
{
    CSet sub;
    sub.AddInterval(1, nK);
    CInteractionTermSet t;
    // The set needs its variables before terms are added, as AddAllCrossTerms takes no arguments
    // and works from them.
    t.Initialize(sub, nK);
    if (bCross)
        t.AddAllCrossTerms();
    if (bSquares)
        for (int32_t i = 1; i <= nK; ++i)
            t.AddSquareTerm(i);
    return t;
}

/// det(X'X) of the plain (unscaled) model with a constant over the chosen rows.
double PlainDet(const CDoptArray& a, const std::vector<int32_t>& rows,
                const std::function<std::vector<double>(const Point&)>& f)
{
    // Evaluated once on row 0 just to learn the number of terms; the array must therefore hold at
    // least one row.
    const auto first = f(Rows(a, 0, 1)[0]);
    Eigen::MatrixXd x(Eigen::Index(rows.size()), Eigen::Index(first.size() + 1));
    for (size_t r = 0; r < rows.size(); ++r) {
        const auto t = f(Rows(a, rows[r], 1)[0]);
        // Column 0 is the constant, so f must not return one itself, or X'X would become singular.
        x(Eigen::Index(r), 0) = 1.0;
        for (size_t j = 0; j < t.size(); ++j)
            x(Eigen::Index(r), Eigen::Index(j + 1)) = t[j];
    }
    return (x.transpose() * x).determinant();
}

TEST_F(DoptArrayTest, FourCornersOfTheGrid)
{
    // The clock fixes the start values of the selection. Several seeds are tried because the best
    // choice must not depend on where the search begins.
    for (int32_t seed : {3, 77, 501, 990}) {
        CFixedEngineClock clock{{0, 0, 0, 12, 1, 1, 2020}, {seed, seed + 1, seed + 2}};
        CDoptArray a;
        InitLevels(a, {{0, 1, 2}, {0, 1, 2}});
        ASSERT_EQ(a.CalcVertices(false), 0);
        ASSERT_EQ(a.CalcCentroids(false), 0);
        ASSERT_EQ(a.CalcCubePoints(false), 0);
        a.SetModel(Terms(2, true, false), -1);
        // The columns are x1, x2 and x1x2. The constant has no column of its own but counts as the
        // fourth parameter.
        ASSERT_EQ(a.GetModelMatrix()->Cols(), 3);
        EXPECT_EQ(a.GetNumModelParams(), 4);
        CDoptResult res;
        ASSERT_EQ(a.CalcDOptimal(4, &res, nullptr), 0);
        // The set removes the order of the picks. As four runs were asked for, four distinct rows
        // also prove that no corner was taken twice.
        std::set<int32_t> rows(res.m_anPickedPoints.begin(), res.m_anPickedPoints.end());
        EXPECT_EQ(rows, (std::set<int32_t>{0, 1, 2, 3})) << seed;
        // Over the corners (0, 0), (2, 0), (0, 2) and (2, 2) the matrix is triangular with the
        // diagonal 1, 2, 2, 4. Its determinant is 16, and that of X'X is 16 * 16 = 256.
        EXPECT_NEAR(PlainDet(a, res.m_anPickedPoints,
                             [](const Point& p) {
                                 return std::vector<double>{p[0], p[1], p[0] * p[1]};
                             }),
                    256.0, 1e-6);
        // The term column is built from variables autoscaled over the nine candidates (1/s^2 = 4/3);
        // the main columns stay as they are: singular values sqrt(12), 8/3 and 2.
        EXPECT_NEAR(res.m_fConditionNo, std::sqrt(3.0), 1e-5) << seed;
        EXPECT_EQ(res.m_nSlackVariable, -1);
    }
}

TEST_F(DoptArrayTest, QuadraticMixtureModelChoosesTheLattice)
{
    for (int32_t seed : {5, 123, 640}) {
        // The remainder keeps the derived seeds between 1 and 1000: 640 gives 281 and 921.
        CFixedEngineClock clock{{0, 0, 0, 12, 1, 1, 2020}, {seed, seed * 2 % 1000 + 1, seed * 3 % 1000 + 1}};
        CDoptArray a;
        InitMixture(a, {0, 0, 0}, {1, 1, 1});
        ASSERT_EQ(a.CalcVertices(false), 0);
        ASSERT_EQ(a.CalcCentroids(false), 0);
        // Seven candidates in all: rows 0 to 2 are corners, 3 to 5 edge centres, and row 6 is the
        // centre that the selection has to leave out.
        ASSERT_EQ(a.CalcCenterPoint(), 0);
        // With -1 the slack component is chosen by the array. One component has to go because the
        // three always add up to 1 and would duplicate the constant.
        a.SetModel(Terms(3, true, true), -1);
        EXPECT_EQ(a.GetSlackVariable(), 0);       // equal ranges: the first component
        ASSERT_EQ(a.GetModelMatrix()->Cols(), 5); // x2, x3, x2x3, x2^2, x3^2
        CDoptResult res;
        // Five columns and the constant make six parameters, so six runs are the smallest possible
        // design.
        ASSERT_EQ(a.CalcDOptimal(6, &res, nullptr), 0);
        std::vector<int32_t> rows = res.m_anPickedPoints;
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(rows, (std::vector<int32_t>{0, 1, 2, 3, 4, 5})) << seed;
        // X is square here. The corner (1, 0, 0) isolates the constant, x2 with x2^2 and x3 with
        // x3^2 contribute 1/4 each in size, and x2x3 contributes 1/4 at (0, 0.5, 0.5). That makes
        // 1/64 for X and 1/4096 for X'X.
        EXPECT_NEAR(
            PlainDet(a, res.m_anPickedPoints,
                     [](const Point& p) {
                         return std::vector<double>{p[1], p[2], p[1] * p[2], p[1] * p[1], p[2] * p[2]};
                     }),
            1.0 / 4096.0, 1e-9);
        EXPECT_EQ(res.m_nSlackVariable, 0);
    }
}

TEST_F(DoptArrayTest, GivenSlackDropsItsCrossTerms)
{
    CDoptArray a;
    InitMixture(a, {0, 0.1f, 0}, {1, 0.9f, 1});
    ASSERT_EQ(a.CalcVertices(false), 0);
    ASSERT_EQ(a.CalcCentroids(false), 0);
    // Three cross terms are offered, but x1x2 and x1x3 contain the slack variable 0 and are left
    // out along with x1 itself.
    a.SetModel(Terms(3, true, false), 0);
    EXPECT_EQ(a.GetSlackVariable(), 0);
    EXPECT_EQ(a.GetModelMatrix()->Cols(), 3); // x2, x3, x2x3
}

TEST_F(DoptArrayTest, TheWidestComponentIsTheSlack)
{
    // The array is filled by hand and has no stated bounds, so the ranges have to come from the
    // rows: 0.1 for the first component and 0.5 for the other two. The earlier of the two equal
    // ones is taken, hence index 1.
    CDoptArray a(4, 3);
    a.SetNumMixVars(3);
    const float rows[4][3] = {
        {0.3f, 0.1f, 0.6f}, {0.3f, 0.6f, 0.1f}, {0.4f, 0.2f, 0.4f}, {0.35f, 0.3f, 0.35f}};
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t j = 0; j < 3; ++j)
            a.At(r, j) = rows[r][j];
    // The rows are entered as design points; writing values through At does not count them.
    a.Counts()[CDoptArray::GRP_DESIGN] = 4;
    a.SetModel(Terms(3, false, false), -1);
    EXPECT_EQ(a.GetSlackVariable(), 1);
}

TEST_F(DoptArrayTest, FixedAndRepeatedPicks)
{
    CFixedEngineClock clock{{0, 0, 0, 12, 1, 1, 2020}, {11, 12, 13}};
    CDoptArray a;
    InitLevels(a, {{0, 1, 2}, {0, 1, 2}});
    ASSERT_EQ(a.CalcVertices(false), 0);
    ASSERT_EQ(a.CalcCentroids(false), 0);
    ASSERT_EQ(a.CalcCubePoints(false), 0);
    // The grid takes rows 0 to 8, so the centre becomes row 9, a second candidate at (1, 1).
    ASSERT_EQ(a.CalcCenterPoint(), 0);
    a.SetModel(Terms(2, false, false), -1);
    // The same row is fixed twice. Both entries must be kept and they count towards the eight
    // runs, which leaves six to choose.
    const std::vector<int32_t> fixed{9, 9};
    CDoptResult res;
    ASSERT_EQ(a.CalcDOptimal(8, &res, &fixed), 0);
    EXPECT_EQ(std::count(res.m_anPickedPoints.begin(), res.m_anPickedPoints.end(), 9), 2);
    // Eight runs of a first-order model over nine candidates: corners come back more than once.
    std::set<int32_t> distinct(res.m_anPickedPoints.begin(), res.m_anPickedPoints.end());
    EXPECT_LT(distinct.size(), res.m_anPickedPoints.size());
}

TEST_F(DoptArrayTest, AStopDuringTheSelection)
{
    CFixedEngineClock clock{{0, 0, 0, 12, 1, 1, 2020}, {7, 8, 9}};
    CDoptArray a;
    InitLevels(a, {{0, 1, 2}, {0, 1, 2}});
    ASSERT_EQ(a.CalcVertices(false), 0);
    ASSERT_EQ(a.CalcCentroids(false), 0);
    ASSERT_EQ(a.CalcCubePoints(false), 0);
    a.SetModel(Terms(2, true, true), -1);
    CDesignProgress progress;
    // Attached after the candidates are complete, so the stop can take effect in the selection
    // alone.
    a.SetProgress(&progress);
    // Zero polls means that the stop is already pending at the first one.
    hooks.RequestStopAfterPolls(0);
    CDoptResult res;
    EXPECT_EQ(a.CalcDOptimal(7, &res, nullptr), 4);
    // A stopped selection returns no partial list of picks.
    EXPECT_TRUE(res.m_anPickedPoints.empty());
}

TEST_F(DoptArrayTest, TooFewRunsAreRefusedBeforeTheSelection)
{
    CDoptArray a;
    InitLevels(a, {{0, 1, 2}, {0, 1, 2}});
    ASSERT_EQ(a.CalcVertices(false), 0);
    ASSERT_EQ(a.CalcCentroids(false), 0);
    // The full quadratic in two variables has six parameters: the constant, x1, x2, x1x2 and two
    // squares. Five runs cannot estimate them.
    a.SetModel(Terms(2, true, true), -1);
    CDoptResult res;
    EXPECT_EQ(a.CalcDOptimal(5, &res, nullptr), 5);
    // Seven fixed rows do not fit into six runs. This is refused with the same value 5, although
    // six runs would be enough for the model.
    const std::vector<int32_t> fixed{0, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(a.CalcDOptimal(6, &res, &fixed), 5);
    // A request that is too small is an ordinary return value and must not be reported as an
    // internal error.
    EXPECT_TRUE(hooks.internalErrors.empty());
    EXPECT_NE(DoptTooFewRunsText(6).find("at least 6"), std::string::npos);
}

TEST_F(DoptArrayTest, ResetKeepsNothing)
{
    CDoptArray a;
    InitMixture(a, {0, 0, 0}, {1, 1, 1});
    ASSERT_EQ(a.CalcVertices(false), 0);
    // The array is reused on purpose, going from a filled mixture region to one of process
    // variables. Points, counts and the mixture flag of the first region must all be gone.
    InitLevels(a, {{0, 1}, {0, 1}});
    EXPECT_EQ(a.GetNumPoints(), 0);
    EXPECT_FALSE(a.IsMixture());
    EXPECT_EQ(a.CalcVertices(false), 0);
    EXPECT_EQ(a.GetNumVertices(), 4);
    CDoptResult r;
    // Picks rows 0 to n - 1 once each without a selection, so there is no slack variable to
    // report.
    r.SetAllPoints(4);
    EXPECT_EQ(r.m_anPickedPoints, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(r.m_nSlackVariable, -1);
}

} // namespace
