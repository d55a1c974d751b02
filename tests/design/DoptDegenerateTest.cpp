// Mixture regions whose bounds leave a single point, a segment or a lower-dimensional face, and a
// process variable without a range: vertices, edge and face points and the centre against a brute
// force reference (tests/reference/design_dopt_vertices.py), with no internal error.

#include "design/DoptArray.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using Points = std::vector<std::vector<float>>;

// One region with its expected points. The first nMix variables are mixture components, each
// constraint holds a coefficient per variable and then the constant, and faces holds edge centres
// and face centroids together.
struct SCase {
    const char* name;
    int32_t nMix;
    std::vector<float> lo, hi;
    Points constr, vertices, faces, centre;
};

const SCase kCases[] = {
#include "DoptDegenerateReference.inc"
};

// Bounds are passed as a column with one row per variable.
std::unique_ptr<CFloatArray> Column(const std::vector<float>& v)
{
    auto a = std::make_unique<CFloatArray>(int32_t(v.size()), 1);
    for (size_t i = 0; i < v.size(); ++i)
        a->ElementAt(int32_t(i), 0) = v[i];
    return a;
}

Points Rows(const CDoptArray& a, int32_t first, int32_t count)
{
    Points v;
    for (int32_t r = first; r < first + count; ++r) {
        v.emplace_back();
        for (int32_t j = 0; j < a.GetNumVars(); ++j)
            v.back().push_back(a.At(r, j));
    }
    return v;
}

/// Both lists hold the same points in any order, each coordinate within 1e-5.
::testing::AssertionResult SameSet(Points got, const Points& want)
{
    // A degenerate region can easily produce the same point twice. Equal counts and the erase
    // below make such a duplicate fail.
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << got.size() << " points, expected " << want.size();
    for (const auto& w : want) {
        auto it = std::find_if(got.begin(), got.end(), [&](const std::vector<float>& g) {
            for (size_t j = 0; j < w.size(); ++j)
                if (std::fabs(g[j] - w[j]) > 1e-5f)
                    return false;
            return true;
        });
        if (it == got.end())
            return ::testing::AssertionFailure() << "missing point " << w[0] << ", " << w[1] << ", " << w[2];
        got.erase(it);
    }
    return ::testing::AssertionSuccess();
}

TEST(DoptDegenerate, RegionsOfLowerDimensionHaveTheirOwnPoints)
{
    for (const SCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Created anew for each region, so that errors recorded in one case are not charged to the
        // next.
        test::ScriptedHooks hooks;
        // Lets the calculation go on after an internal error. The error is then found in the
        // recorded list below, under the name of the case.
        hooks.SetContinueOnInternalError(true);
        const int32_t nK = int32_t(c.lo.size());
        // Stays empty for regions given by bounds alone; the count passed on is then 0.
        CFloatArray constr;
        if (!c.constr.empty()) {
            constr.SetSize(nK + 1, int32_t(c.constr.size()));
            for (size_t q = 0; q < c.constr.size(); ++q)
                for (int32_t r = 0; r <= nK; ++r)
                    constr.ElementAt(r, int32_t(q)) = c.constr[q][size_t(r)];
        }
        CDoptArray a;
        // Upper bounds come first, then lower ones.
        a.Initialize2(Column(c.hi), Column(c.lo), constr, int32_t(c.constr.size()), c.nMix, 1.0f, 200);
        // Centres are derived from the vertices, so the order of the three calls matters and a
        // failure ends the test.
        ASSERT_EQ(a.CalcVertices(false), 0);
        ASSERT_EQ(a.CalcCentroids(false), 0);
        ASSERT_EQ(a.CalcCenterPoint(), 0);
        EXPECT_TRUE(hooks.internalErrors.empty());
        EXPECT_TRUE(SameSet(Rows(a, 0, a.GetNumVertices()), c.vertices));
        // Edge centres and face centroids lie directly behind the vertices and are compared as one
        // list, whichever of the two groups a point was put in.
        EXPECT_TRUE(SameSet(Rows(a, a.GetNumVertices(), a.GetNumEdges() + a.GetNumCentroids()), c.faces));
        // The centre is the last row, even where it coincides with a vertex, as in a region of one
        // point.
        EXPECT_TRUE(SameSet(Rows(a, a.GetNumPoints() - 1, 1), c.centre));
        // A small region is still a valid one: no constraint may be marked as inconsistent with
        // it.
        for (int32_t s : a.GetConstStatus())
            EXPECT_NE(s, -1);
    }
}

} // namespace
