// Point-wise and row-wise pre-treatments, baselines, SNV, centring and scaling of CMatrix: worked
// values per family, each run once on a whole table and once on a scattered selection of one
// plane of a larger table whose other cells must stay as they were.

#include "PretreatTestUtil.h"

#include "matrix/Matrix.h"

#include <functional>
#include <random>
#include <string>

using namespace ptest;

namespace {

// clang-format off
const std::vector<Case>& Cases()
{
    // The table is a function-local static, so it is built on the first call and is ready when the
    // suite below asks for its size during static initialisation. The expected rows fix the edge
    // cases: area divides {1, -1, 2} by its sum 2, and a sum of 0 gives zeros. The mean family
    // divides by the size of the mean, so {-1, -2, -3} keeps its signs, while a mean of 0 gives
    // missing cells. Maximum divides {-4, 2} by 4, the largest absolute value. The linear baseline
    // through 2 and 4 is 2, 3, 4, 5, which turns {2, 5, 4, 9} into {0, 2, 0, 4}.
    static const std::vector<Case> cases = {
        // normalisations
        {"area: plain sum", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.NormalizeArea(c, r, p); },
         {{1, -1, 2}, {1, M, -1}}, {{0.5f, -0.5f, 1}, {0, M, 0}}},
        {"unit vector", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.NormalizeUnitVector(c, r, p); },
         {{3, 4}, {0, 0}, {M, 2}}, {{0.6f, 0.8f}, {0, 0}, {M, 1}}},
        {"peak at the second column", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.NormalizePeak(c, r, p, 2); },
         {{2, 4, 8}, {2, M, 8}, {2, 0, M}, {2, -4, 8}}, {{0.5f, 1, 2}, {M, M, M}, {0, 0, M}, {-0.5f, 1, -2}}},
        {"mean", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.NormalizeMean(c, r, p); },
         {{1, 2, 3}, {-1, -2, -3}, {1, -1, M}}, {{0.5f, 1, 1.5f}, {-0.5f, -1, -1.5f}, {M, M, M}}},
        {"maximum", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.NormalizeMaximum(c, r, p); },
         {{-4, 2}, {M, 5}}, {{-1, 0.5f}, {M, 1}}},
        {"range", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.NormalizeRange(c, r, p); },
         {{1, 3}, {4, 5}}, {{0.5f, 1.5f}, {4, 5}}},
        // unit conversions
        {"absorbance to reflectance", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.SpectroscopicAbs2Ref(c, r, p); },
         {{2, 36, -36, 0, M}}, {{0.01f, 0, M, 1, M}}, 1e-5},
        {"reflectance to absorbance", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.SpectroscopicRef2Abs(c, r, p); },
         {{0.01f, 0, -1, 1}}, {{2, M, M, 0}}, 1e-5},
        {"Kubelka-Munk", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.SpectroscopicRef2KM(c, r, p); },
         {{0.5f, 0, 0.25f}}, {{0.25f, M, 1.125f}}},
        {"no noise", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.AddNoise(c, r, p, 0.0f, 0.0f); },
         {{1, 2, M}}, {{1, 2, M}}},
        {"computed expression", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.Compute(c, r, p, "X = X * 2 + 1"); },
         {{1, 2}, {-1, 0.5f}}, {{3, 5}, {-1, 2}}},
        // baselines
        {"baseline offset", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.BaselineOffset(c, r, p); },
         {{5, M, 3, 7}, {M, 4, 6, 9}, {M, M, M, M}}, {{2, M, 0, 4}, {M, 0, 2, 5}, {M, M, M, M}}},
        {"linear baseline 1-3", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.LinearBaselineCorr(c, r, p, 1, 3); },
         {{2, 5, 4, 9}, {1, 1, 1, 1}}, {{0, 2, 0, 4}, {0, 0, 0, 0}}},
        {"linear baseline 3-1", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.LinearBaselineCorr(c, r, p, 3, 1); },
         {{2, 5, 4, 9}}, {{0, 2, 0, 4}}},
        {"linear baseline keeps missing cells, drops rows without an anchor",
         [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.LinearBaselineCorr(c, r, p, 1, 3); },
         {{2, M, 4, 9}, {M, 5, 4, 9}, {2, 5, M, 9}}, {{0, M, 0, 4}, {M, M, M, M}, {M, M, M, M}}},
        // standard normal variate
        {"SNV", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.StandardNormalVariate(c, r, p); },
         {{1, 2, 3}, {1, 3, 2}, {4, 4, 4}, {7, M, M}, {2, M, 4}},
         {{-1, 0, 1}, {-1, 1, 0}, {M, M, M}, {M, M, M}, {-0.70710678f, M, 0.70710678f}}},
        // centring and scaling (one variable per column)
        {"centre", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.CenterScale(c, r, p, 0); },
         {{1, 2, 5}, {2, M, M}, {3, 4, M}, {6, M, M}}, {{-2, -1, 0}, {-1, M, M}, {0, 1, M}, {3, M, M}}},
        {"scale", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.CenterScale(c, r, p, 1); },
         {{1, 0, 5, 3}, {2, 2, M, 3}, {3, 4, M, M}, {6, M, M, M}},
         {{0.46291005f, 0, M, M}, {0.92582010f, 1, M, M}, {1.38873015f, 2, M, M}, {2.77746031f, M, M, M}}},
        {"centre and scale", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.CenterScale(c, r, p, 2); },
         {{1, 2}, {2, M}, {3, 4}, {6, M}}, {{-0.92582010f, -0.70710678f}, {-0.46291005f, M}, {0, 0.70710678f}, {1.38873015f, M}}},
    };
    return cases;
}
// clang-format on

class PretreatCases : public PretreatTest, public ::testing::WithParamInterface<size_t> {};

// The parameter is an index into the case table, not the case itself, so a failing test is told
// apart by the case name that the helper streams into its messages.
TEST_P(PretreatCases, WholeTable)
{
    CheckWholeTable(Cases()[GetParam()]);
}

// The input cells land in columns 1, 3, 5 and rows 1, 3, 5 of plane 2, so a method that mixes up
// positions in the selection with column or row numbers reads or overwrites a sentinel. The peak
// case shows the rule: its 2 means the second selected column, which is column 3 here.
TEST_P(PretreatCases, ScatteredSelectionOfOnePlane)
{
    CheckScatteredSelection(Cases()[GetParam()]);
}

// The selected columns start at 2, so the anchors of the peak and linear baseline cases must again
// count within the selection and not from the table's edge.
TEST_P(PretreatCases, ColumnRunOfAllRows)
{
    CheckColumnRunOfAllRows(Cases()[GetParam()]);
}

// The same expected values must come out when the cells are stored row by row, so a result may not
// depend on the storage order.
TEST_P(PretreatCases, RowWiseTable)
{
    CheckRowWiseTable(Cases()[GetParam()]);
}

// The range follows the size of the table: a new entry there is run by the four parameterised
// tests above without a change here. Inserting an entry in the middle shifts the numbers in the
// names of the later tests.
INSTANTIATE_TEST_SUITE_P(Families, PretreatCases, ::testing::Range<size_t>(0, Cases().size()));

// One cell is the smallest selection, where a spread cannot be computed. The return code tells
// that the method ran, not that a number came out: in the SNV case above, a row with the single
// value 7 becomes missing and the call still returns PRETREAT_DONE. The linear baseline is not
// listed because it needs two different anchor columns.
TEST_F(PretreatTest, EveryMethodServesOneCell)
{
    const std::vector<std::pair<const char*, Op>> ops = {
        {"area",
         [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.NormalizeArea(c, r, p); }},
        {"unit",
         [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.NormalizeUnitVector(c, r, p); }},
        {"peak",
         [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.NormalizePeak(c, r, p, 1); }},
        {"mean",
         [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.NormalizeMean(c, r, p); }},
        {"max",
         [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.NormalizeMaximum(c, r, p); }},
        {"range",
         [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.NormalizeRange(c, r, p); }},
        {"a2r",
         [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.SpectroscopicAbs2Ref(c, r, p); }},
        {"r2a",
         [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.SpectroscopicRef2Abs(c, r, p); }},
        {"km",
         [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.SpectroscopicRef2KM(c, r, p); }},
        {"noise",
         [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.AddNoise(c, r, p, 1, 1); }},
        {"compute",
         [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.Compute(c, r, p, "X=X+1"); }},
        {"offset",
         [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.BaselineOffset(c, r, p); }},
        {"snv", [](CMatrix& m, const CSet& c, const CSet& r,
                   int32_t p) { return m.StandardNormalVariate(c, r, p); }},
        {"centre",
         [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.CenterScale(c, r, p, 2); }},
    };
    for (const auto& [name, op] : ops) {
        // The methods work on the table in place, so each one gets a fresh cell of 0.5 and not the
        // result of the method before it.
        auto m = MakeTable({{0.5f}});
        EXPECT_EQ(op(*m, All(1), All(1), 1), CMatrix::PRETREAT_DONE) << name;
    }
}

TEST_F(PretreatTest, SnvEqualsIndependentStandardisation)
{
    // The fixed seed makes the engine repeat its sequence from run to run. The normal distribution
    // may give other numbers with another standard library, which does no harm because the
    // expected values are computed from the same row.
    std::mt19937 gen(7);
    std::normal_distribution<double> dist(5.0, 3.0);
    std::vector<float> row(57);
    for (float& v : row)
        v = float(dist(gen));
    // The reference sums in double, so its rounding error stays far below the float precision of
    // the values compared.
    double mean = 0;
    for (float v : row)
        mean += v;
    mean /= double(row.size());
    double ss = 0;
    for (float v : row)
        ss += (v - mean) * (v - mean);
    // The divisor is n - 1, here 56. With n the result would be off by nearly one percent, far
    // more than the tolerance allows.
    const double sd = std::sqrt(ss / double(row.size() - 1));
    std::vector<float> expected;
    for (float v : row)
        expected.push_back(float((v - mean) / sd));

    auto m = MakeTable({row});
    ASSERT_EQ(m->StandardNormalVariate(All(57), All(1), 1), CMatrix::PRETREAT_DONE);
    // The tolerance of 1e-5 is wider than the default of 2e-6, which leaves room for rounding in
    // the tested float results.
    EXPECT_TRUE(SameValues(RowOf(*m, 1), expected, 1e-5));
}

TEST_F(PretreatTest, FailedChecksNameTheirTags)
{
    const CSet none;
    // The tags are matched as text within the reported message, so their spelling counts,
    // including the "()" that some carry and others lack. A tag need not name the called method:
    // NormalizePeak with plane 0 is expected to report under NormalizeArea, while its own tag
    // covers the peak position 3 in a selection of two columns. The arguments are chosen so that
    // one condition fails at a time, such as plane 2 of a one-plane table or equal anchors 2 and
    // 2.
    const std::vector<std::pair<std::string, std::function<void(CMatrix&)>>> checks = {
        {"CMatrix::NormalizeMean-1", [&](CMatrix& m) { (void)m.NormalizeMean(none, All(2), 1); }},
        {"CMatrix::NormalizeMean-2", [&](CMatrix& m) { (void)m.NormalizeMean(All(2), none, 1); }},
        {"CMatrix::NormalizeMean-3", [&](CMatrix& m) { (void)m.NormalizeMean(All(2), All(2), 0); }},
        {"CMatrix::NormalizeMean-4", [&](CMatrix& m) { (void)m.NormalizeMean(All(2), All(2), 2); }},
        {"CMatrix::NormalizeArea-3", [&](CMatrix& m) { (void)m.NormalizePeak(All(2), All(2), 0, 1); }},
        {"CMatrix::NormalizePeak-1", [&](CMatrix& m) { (void)m.NormalizePeak(All(2), All(2), 1, 3); }},
        {"CMatrix::AddNoise-5", [&](CMatrix& m) { (void)m.AddNoise(All(2), All(2), 1, 1, -1); }},
        {"CMatrix::AddNoise-6", [&](CMatrix& m) { (void)m.AddNoise(All(2), All(2), 1, 101, 1); }},
        {"CMatrix::Compute-5", [&](CMatrix& m) { (void)m.Compute(All(2), All(2), 1, nullptr); }},
        {"CMatrix::Compute-6", [&](CMatrix& m) { (void)m.Compute(All(2), All(2), 1, ""); }},
        {"CMatrix::BaselineOffset()-2", [&](CMatrix& m) { (void)m.BaselineOffset(All(2), none, 1); }},
        {"CMatrix::LinearBaselineCorr()-3",
         [&](CMatrix& m) { (void)m.LinearBaselineCorr(All(2), All(2), 1, 2, 2); }},
        {"CMatrix::LinearBaselineCorr()-5",
         [&](CMatrix& m) { (void)m.LinearBaselineCorr(All(2), All(2), 1, 1, 3); }},
        {"CMatrix::StandardNormalVariate()-4",
         [&](CMatrix& m) { (void)m.StandardNormalVariate(All(2), All(2), 5); }},
        {"CMatrix::CenterScale()-5", [&](CMatrix& m) { (void)m.CenterScale(All(2), All(2), 1, 3); }},
    };
    for (const auto& [tag, f] : checks) {
        // A fresh table per check keeps a change made by one call from showing up under the tag of
        // the next.
        auto m = MakeTable({{1, 2}, {3, 4}});
        ExpectCheck(tag, [&] { f(*m); });
        // The check has thrown by now, so unchanged cells show that the arguments are tested
        // before anything is written.
        EXPECT_TRUE(SameCells(CellsOf(*m), {{1, 2}, {3, 4}})) << tag;
    }
}

TEST_F(PretreatTest, MethodsNeedTheMatrixInMemory)
{
    // The arguments of the calls below are in range, so the storage kind is the one thing left for
    // a check to refuse.
    auto m = MakeTable({{1, 2}, {3, 4}}, 1, SEQ_COLUMNVISE, MDS_SCRATCHFILE);
    ExpectCheck("CMatrix::NormalizeMean-5", [&] { (void)m->NormalizeMean(All(2), All(2), 1); });
    // The unit vector normalisation reports under the NormalizeArea tag, like the peak
    // normalisation in the test above.
    ExpectCheck("CMatrix::NormalizeArea-5", [&] { (void)m->NormalizeUnitVector(All(2), All(2), 1); });
    ExpectCheck("CMatrix::AddNoise-7", [&] { (void)m->AddNoise(All(2), All(2), 1, 1, 1); });
    ExpectCheck("CMatrix::CenterScale()-3", [&] { (void)m->CenterScale(All(2), All(2), 1, 0); });
    EXPECT_TRUE(SameCells(CellsOf(*m), {{1, 2}, {3, 4}}));
}

TEST_F(PretreatTest, ContinuedCheckChangesNothingAndSaysSo)
{
    // From here on a failed check is recorded but no longer throws, so the methods must return by
    // themselves and tell the caller through PRETREAT_REFUSED.
    hooks.SetContinueOnInternalError(true);
    auto m = MakeTable({{1, 2}, {3, 4}});
    EXPECT_EQ(m->StandardNormalVariate(All(2), CSet(), 1), CMatrix::PRETREAT_REFUSED);
    EXPECT_EQ(m->NormalizeMean(All(2), All(2), 9), CMatrix::PRETREAT_REFUSED);
    EXPECT_EQ(m->LinearBaselineCorr(All(2), All(2), 1, 1, 1), CMatrix::PRETREAT_REFUSED);
    EXPECT_TRUE(SameCells(CellsOf(*m), {{1, 2}, {3, 4}}));
    // Three refused calls leave three reports: a method stops at its first failed check and does
    // not run into further ones.
    EXPECT_EQ(hooks.internalErrors.size(), 3u);
}

TEST_F(PretreatTest, FailedExpressionLeavesTheTableAndReturnsItsCode)
{
    auto m = MakeTable({{1, 2}, {3, 4}});
    const int32_t n = m->Compute(All(2), All(2), 1, "X = NOSUCHFUNCTION(X)");
    // An expression that cannot be evaluated is an ordinary result with a positive code, not an
    // internal error. Checks throw in this fixture unless told to continue, so a failed check
    // would have ended the test one line earlier.
    EXPECT_GT(n, 0);
    EXPECT_TRUE(SameCells(CellsOf(*m), {{1, 2}, {3, 4}}));
}

TEST_F(PretreatTest, ComputeSeesTheSelectedNumbers)
{
    // Variables are named by their numbers, which the selection passes on.
    auto m = MakeTable({{1, 10, 100}, {2, 20, 200}});
    // The selection has two columns, so V3 can only mean column number 3, not a position. Row 1
    // gives 100 - 1 = 99 and row 2 gives 200 - 2 = 198, and the unselected column 2 keeps its
    // values.
    ASSERT_EQ(m->Compute(SetOf({1, 3}), All(2), 1, "V1 = V3 - V1"), CMatrix::PRETREAT_DONE);
    EXPECT_TRUE(SameCells(CellsOf(*m), {{99, 10, 100}, {198, 20, 200}}));
}

} // namespace
