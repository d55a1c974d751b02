// Mixture lattices, a constrained mixture region and two D-optimal selections against the values
// R computed (tests/reference/mixture_designs.R): lattices in order, the region's vertices, edge
// centres and centre as sets, the selections by det(X'X) over several seeds.

#include "design/DoptArray.h"
#include "design/SimplexPtAr.h"
#include "engine/EngineClock.h"
#include "sets/InteractionTermSet.h"

#include "support/ScriptedHooks.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using Table = std::vector<std::vector<std::string>>;

// Cells stay text here because the selection test compares one column as a string. The unnamed
// namespace keeps this Table, and the Read below, apart from those of the same name in
// DesignReferenceTest.cpp.
Table ReadCells(const std::string& name)
{
    Table rows;
    std::ifstream in(std::string(VELTRANE_TEST_DATA_DIR) + "/" + name);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> row;
        std::stringstream ss(line);
        for (std::string cell; std::getline(ss, cell, ',');)
            row.push_back(cell);
        if (!row.empty())
            rows.push_back(row);
    }
    return rows;
}

// Text that does not start with a number gives 0; anything after the number is ignored.
double Num(const std::string& s)
{
    double d = 0;
    std::from_chars(s.data(), s.data() + s.size(), d);
    return d;
}

std::vector<std::vector<double>> Read(const std::string& name)
{
    std::vector<std::vector<double>> out;
    for (const auto& r : ReadCells(name)) {
        std::vector<double> v;
        for (const auto& c : r)
            v.push_back(Num(c));
        out.push_back(v);
    }
    return out;
}

// Copies points first to first + n - 1 as coordinates. The range must lie within points the array
// has already calculated.
std::vector<std::vector<double>> Rows(const CDoptArray& a, int32_t first, int32_t n)
{
    std::vector<std::vector<double>> out;
    for (int32_t r = first; r < first + n; ++r) {
        std::vector<double> v;
        for (int32_t j = 0; j < a.GetNumVars(); ++j)
            v.push_back(a.At(r, j));
        out.push_back(v);
    }
    return out;
}

/// Equal as sets of rows, each value within 1e-5 (the range of the region is 1 or 2).
::testing::AssertionResult SameSet(std::vector<std::vector<double>> got,
                                   const std::vector<std::vector<double>>& want)
{
    // With equal counts checked first, finding a partner for each wanted row also proves that no
    // extra row is left over.
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << got.size() << " rows against " << want.size();
    for (const auto& w : want) {
        auto it = std::find_if(got.begin(), got.end(), [&](const std::vector<double>& g) {
            for (size_t j = 0; j < w.size(); ++j)
                if (std::abs(g[j] - w[j]) > 1e-5)
                    return false;
            return true;
        });
        if (it == got.end())
            return ::testing::AssertionFailure() << "missing row " << w[0] << ", " << w[1];
        // A matched row is removed so that it cannot serve twice; a row wanted two times must also
        // be present two times.
        got.erase(it);
    }
    return ::testing::AssertionSuccess();
}

class MixtureReferenceTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the hooks exist before the test body
    // starts and are not shared between tests.
    test::ScriptedHooks hooks;
};

TEST_F(MixtureReferenceTest, LatticesInOrder)
{
    for (auto [q, m] : {std::pair{3, 2}, {3, 3}, {4, 2}, {4, 4}, {5, 3}}) {
        const auto want = Read("mixture_lattice_" + std::to_string(q) + "_" + std::to_string(m) + ".csv");
        ASSERT_FALSE(want.empty());
        CLatticePtAr a;
        a.Initialize(q, {}, std::vector<int32_t>(size_t(q), LIA_REAL_VALUE), m);
        // The counts must agree before the loop, since p indexes both the array and the reference
        // table. Points are compared position by position, so a change in the order of generation
        // fails here.
        ASSERT_EQ(size_t(a.GetNumPoints()), want.size()) << q << " " << m;
        for (int32_t p = 0; p < a.GetNumPoints(); ++p) {
            std::vector<float> v;
            a.GetNormalizedValue(v, p);
            for (int32_t j = 0; j < q; ++j)
                EXPECT_NEAR(v[size_t(j)], want[size_t(p)][size_t(j)], 1e-6)
                    << q << " " << m << " point " << p;
        }
    }
    // The columns are q, m, the count with the flag false and the count with it true.
    for (const auto& r : Read("mixture_lattice_counts.csv")) {
        EXPECT_EQ(CLatticePtAr::CalcNumMixturePoints(int32_t(r[0]), int32_t(r[1]), false), int32_t(r[2]));
        EXPECT_EQ(CLatticePtAr::CalcNumMixturePoints(int32_t(r[0]), int32_t(r[1]), true), int32_t(r[3]));
    }
}

TEST_F(MixtureReferenceTest, BoxBoundedRegion)
{
    auto up = std::make_unique<CFloatArray>(3, 1), lo = std::make_unique<CFloatArray>(3, 1);
    // Proportions add to 1, so two bounds fix the third value: 0.1 and 0.6 leave 0.3, within 0.1
    // to 0.4, which is a vertex, while 0.1 and 0.2 leave 0.7, which is not. Six such vertices
    // exist.
    const float l[3] = {0.1f, 0.2f, 0.1f}, h[3] = {0.5f, 0.6f, 0.4f};
    for (int32_t j = 0; j < 3; ++j) {
        lo->ElementAt(j, 0) = l[j];
        up->ElementAt(j, 0) = h[j];
    }
    CDoptArray a;
    // The upper bounds go in before the lower ones. Both arrays are handed over, so up and lo are
    // null afterwards.
    a.Initialize2(std::move(up), std::move(lo), CFloatArray(), 0, 3, 1.0f, 100);
    // Points are stored in the order of the calls: vertices from row 0, edge centres right after
    // them, the centre last. The row ranges below depend on that order, and a return of 0 means
    // success.
    ASSERT_EQ(a.CalcVertices(false), 0);
    EXPECT_TRUE(SameSet(Rows(a, 0, a.GetNumVertices()), Read("mixture_box_vertices.csv")));
    ASSERT_EQ(a.CalcCentroids(false), 0);
    EXPECT_TRUE(SameSet(Rows(a, a.GetNumVertices(), a.GetNumEdges()), Read("mixture_box_edges.csv")));
    ASSERT_EQ(a.CalcCenterPoint(), 0);
    EXPECT_TRUE(SameSet(Rows(a, a.GetNumPoints() - 1, 1), Read("mixture_box_centre.csv")));
}

// Variables are numbered from 1 here, unlike the coordinates in Rows, which start at 0.
CInteractionTermSet Terms(int32_t nK, bool bSquares)
{
    CSet sub;
    sub.AddInterval(1, nK);
    CInteractionTermSet t;
    t.Initialize(sub, nK);
    t.AddAllCrossTerms();
    if (bSquares)
        for (int32_t i = 1; i <= nK; ++i)
            t.AddSquareTerm(i);
    return t;
}

// Computes det(X'X) directly with Eigen, so the check does not rest on a determinant reported by
// the selection itself. The function f turns a point into its model terms and must return the same
// number for each point; pts must not be empty, because the first point sets the column count.
double PlainDet(const std::vector<std::vector<double>>& pts,
                const std::function<std::vector<double>(const std::vector<double>&)>& f)
{
    Eigen::MatrixXd x(Eigen::Index(pts.size()), Eigen::Index(f(pts[0]).size()));
    for (size_t r = 0; r < pts.size(); ++r) {
        const auto t = f(pts[r]);
        for (size_t j = 0; j < t.size(); ++j)
            x(Eigen::Index(r), Eigen::Index(j)) = t[j];
    }
    return (x.transpose() * x).determinant();
}

TEST_F(MixtureReferenceTest, SelectionsReachTheLargestDeterminant)
{
    const auto ref = ReadCells("mixture_dopt.csv");
    ASSERT_EQ(ref.size(), 2u);
    // Row 0 of the table belongs to the grid and row 1 to the simplex; column 2 holds the largest
    // determinant.
    const double gridDet = Num(ref[0][2]), simplexDet = Num(ref[1][2]);
    EXPECT_EQ(ref[0][4], "1"); // one best multiset
    EXPECT_EQ(ref[1][4], "1");
    for (int32_t seed : {2, 350, 777}) {
        // The second and third seeds are derived from the first and stay within 1 to 1000: 777
        // gives 879 and 281. The clock stays in scope for both selections.
        CFixedEngineClock clock{{0, 0, 0, 12, 1, 1, 2020},
                                {seed, (seed + 101) % 1000 + 1, (seed + 503) % 1000 + 1}};
        {
            // Two variables with the levels 0, 1 and 2 span a grid of nine candidate points.
            auto n = std::make_unique<std::vector<int32_t>>(std::vector<int32_t>{3, 3});
            auto lv = std::make_unique<CFloatArray>(2, 3);
            for (int32_t v = 0; v < 2; ++v)
                for (int32_t k = 0; k < 3; ++k)
                    lv->ElementAt(v, k) = float(k);
            CDoptArray a;
            a.Initialize3(std::move(n), std::move(lv), CFloatArray(), 0, 100);
            ASSERT_EQ(a.CalcVertices(false), 0);
            ASSERT_EQ(a.CalcCentroids(false), 0);
            ASSERT_EQ(a.CalcCubePoints(false), 0);
            a.SetModel(Terms(2, false), -1);
            CDoptResult res;
            ASSERT_EQ(a.CalcDOptimal(4, &res, nullptr), 0);
            // The picks are row numbers in the array. A number picked twice adds its point twice,
            // as a repeated run should.
            std::vector<std::vector<double>> pts;
            for (int32_t r : res.m_anPickedPoints)
                pts.push_back(Rows(a, r, 1)[0]);
            EXPECT_NEAR(PlainDet(pts,
                                 [](const std::vector<double>& p) {
                                     // Four runs for four terms make X square. The corners of the
                                     // grid give det(X) = 16 in size and det(X'X) = 256, the
                                     // largest value, because the determinant is linear in each
                                     // coordinate of a point.
                                     return std::vector<double>{1, p[0], p[1], p[0] * p[1]};
                                 }),
                        gridDet, 1e-6 * gridDet)
                << seed;
        }
        {
            auto up = std::make_unique<CFloatArray>(3, 1), lo = std::make_unique<CFloatArray>(3, 1);
            // With bounds of 0 and 1 the region is the whole simplex: three vertices, three edge
            // centres and the centre make seven candidates, of which six are picked.
            for (int32_t j = 0; j < 3; ++j) {
                lo->ElementAt(j, 0) = 0.0f;
                up->ElementAt(j, 0) = 1.0f;
            }
            CDoptArray a;
            a.Initialize2(std::move(up), std::move(lo), CFloatArray(), 0, 3, 1.0f, 100);
            ASSERT_EQ(a.CalcVertices(false), 0);
            ASSERT_EQ(a.CalcCentroids(false), 0);
            ASSERT_EQ(a.CalcCenterPoint(), 0);
            a.SetModel(Terms(3, true), -1);
            CDoptResult res;
            ASSERT_EQ(a.CalcDOptimal(6, &res, nullptr), 0);
            std::vector<std::vector<double>> pts;
            for (int32_t r : res.m_anPickedPoints)
                pts.push_back(Rows(a, r, 1)[0]);
            EXPECT_NEAR(PlainDet(pts,
                                 [](const std::vector<double>& p) {
                                     // The proportions add to 1, so p[0] is 1 - p[1] - p[2] and
                                     // terms with it would be linear combinations of these six;
                                     // including them would make X'X singular. Vertices and edge
                                     // centres together give 1/4096, so small that the tolerance
                                     // has to be relative.
                                     return std::vector<double>{1,           p[1],        p[2],
                                                                p[1] * p[2], p[1] * p[1], p[2] * p[2]};
                                 }),
                        simplexDet, 1e-6 * simplexDet)
                << seed;
        }
    }
}

} // namespace
