// Derivatives and smoothing filters of CMatrix: worked values per filter (whole table and a
// scattered selection of one plane), Savitzky-Golay scaling by format, missing values, checks.

#include "PretreatTestUtil.h"

#include "engine/Threads.h"
#include "matrix/Matrix.h"
#include "matrix/PretreatKernels.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>

using namespace ptest;

namespace {

// The values (i - shift)^k for i from 0: Powers(5, 2) is 0, 1, 4, 9, 16. A shift moves the zero
// into the row, which keeps high powers small: Powers(9, 4, 4) runs from 256 down to 0 and back up
// to 256.
std::vector<float> Powers(int32_t n, int32_t k, float shift = 0.0f)
{
    std::vector<float> v;
    for (int32_t i = 0; i < n; ++i)
        v.push_back(std::pow(float(i) - shift, float(k)));
    return v;
}

std::vector<float> Positions(int32_t n)
{
    return Powers(n, 1);
}

// clang-format off
const std::vector<Case>& Cases()
{
    // Each case has a name, the call, the input rows, the expected rows and, for some, a
    // tolerance. Norris gap, order 1, gap 1 is (next - previous) / 2: for 0, 1, 4, 9, 16 the
    // second cell is (4 - 0) / 2 = 2, and cells without a full window become 0. With a hole, cells
    // whose window touches it turn missing, as does the hole itself. The moving average instead
    // skips holes and shortens its window at the edges: 1, M, 3 gives 1, 2, 3.
    static const std::vector<Case> cases = {
        {"Norris gap, order 1, gap 1", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.DerivateNorrisGap(c, r, p, 1, 1); },
         {{0, 1, 4, 9, 16}}, {{0, 2, 4, 6, 0}}},
        {"Norris gap, order 2, gap 1", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.DerivateNorrisGap(c, r, p, 2, 1); },
         {Powers(7, 2)}, {{0, 0, 2, 2, 2, 0, 0}}},
        {"Norris gap, order 2, even gap", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.DerivateNorrisGap(c, r, p, 2, 0); },
         {Powers(5, 2)}, {{0, 2, 2, 2, 0}}},
        {"Norris gap keeps missing values out of the windows", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.DerivateNorrisGap(c, r, p, 1, 1); },
         {{0, 1, M, 9, 16, 25}}, {{0, M, M, M, 8, 0}}},
        {"gap segment, order 1, gap 1, segment 3", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.DerivateGapSegment(c, r, p, 1, 1, 3); },
         {Positions(10)}, {{0, 0, 0, 1, 1, 1, 1, 0, 0, 0}}},
        {"gap segment, order 2, gap 0, segment 1", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.DerivateGapSegment(c, r, p, 2, 0, 1); },
         {Powers(5, 2)}, {{0, 2, 2, 2, 0}}},
        {"Savitzky-Golay smoothing keeps a parabola, zero edges", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.SmoothSGolay(c, r, p, 2, 2, 2); },
         {Powers(8, 2)}, {{0, 0, 4, 9, 16, 25, 0, 0}}, 1e-5},
        {"Savitzky-Golay first derivative", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.DerivateSGolay(c, r, p, 1, 2, 2, 2); },
         {Powers(8, 2)}, {{0, 0, 4, 6, 8, 10, 0, 0}}, 1e-5},
        {"Savitzky-Golay second derivative, scaled", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.DerivateSGolay(c, r, p, 2, 2, 2, 2); },
         {Powers(7, 2)}, {{0, 0, 2, 2, 2, 0, 0}}, 1e-5},
        {"Savitzky-Golay fourth derivative, scaled", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.DerivateSGolay(c, r, p, 4, 3, 3, 4); },
         {Powers(9, 4, 4.0f)}, {{0, 0, 0, 24, 24, 24, 0, 0, 0}}, 2e-3},
        {"Savitzky-Golay keeps missing input missing", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.SmoothSGolay(c, r, p, 1, 1, 1); },
         {{M, 3, 3, 3, M, 3, 3, 3}}, {{M, M, 3, M, M, M, 3, 0}}, 1e-5},
        {"moving average", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.SmoothMovingAverage(c, r, p, 3); },
         {{1, M, 3}, {1, 2, 6}}, {{1, 2, 3}, {1.5f, 3, 4}}},
        {"median, segment 3", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.MedianFilter(c, r, p, 3); },
         {{1, 5, 2, 8, 3}}, {{1, 1.5f, 3.5f, 4, 3}}},
        {"median, segment 5", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.MedianFilter(c, r, p, 5); },
         {{1, 5, 2, 8, 3}}, {{1, 1.5f, 2.5f, 3, 3}}},
        {"median with a missing value", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.MedianFilter(c, r, p, 3); },
         {{1, M, 9, 4}}, {{1, M, 4, 4}}},
        {"Gaussian, segment 3", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.GuassianFilter(c, r, p, 3); },
         {{0, 0, 1, 0, 0}, {5, 5, 5, 5, 5}}, {{0, 0.0827f, 0.8347f, 0.0827f, 0}, {5, 5, 5, 5, 5}}, 1e-3},
        {"Gaussian with a missing value", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.GuassianFilter(c, r, p, 3); },
         {{2, M, 2, 2}}, {{2, M, 2, 2}}, 1e-6},
    };
    return cases;
}
// clang-format on

class FilterCases : public PretreatTest, public ::testing::WithParamInterface<size_t> {};

// The parameter is an index into Cases(). The four tests below run the same list, so a filter
// added there is covered by all of them, and its worked values must hold for each way of selecting
// and storing.
TEST_P(FilterCases, WholeTable)
{
    CheckWholeTable(Cases()[GetParam()]);
}

TEST_P(FilterCases, ScatteredSelectionOfOnePlane)
{
    CheckScatteredSelection(Cases()[GetParam()]);
}

TEST_P(FilterCases, ColumnRunOfAllRows)
{
    CheckColumnRunOfAllRows(Cases()[GetParam()]);
}

TEST_P(FilterCases, RowWiseTable)
{
    CheckRowWiseTable(Cases()[GetParam()]);
}

// Tests are numbered by position in the list: number 2 is the Norris gap case with an even gap. A
// case inserted in the middle shifts the numbers after it.
INSTANTIATE_TEST_SUITE_P(Filters, FilterCases, ::testing::Range<size_t>(0, Cases().size()));

TEST_F(PretreatTest, PretreatmentsOnOneAndOnFourThreadsGiveTheSameBytes)
{
    // Large enough for the passes and the copies to be split; a few missing cells; every other row
    // selected too, so that the copied-out block is split as well.
    Rows rows(2800, std::vector<float>(50));
    // A wave along both directions plus a small step that repeats every 13 rows. Neighbouring
    // cells and rows differ, so a value taken from a wrong row, or sums added in another order,
    // can show in the bytes. The formula uses no random numbers, so both runs start from equal
    // tables.
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < rows[i].size(); ++j)
            rows[i][j] = std::sin(0.011f * float(i) + 0.23f * float(j)) + 0.001f * float(i % 13);
    rows[17][20] = M;
    rows[1500][3] = M;
    // Nine treatments, among them row filters and CenterScale.
    const Op ops[] = {
        [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) {
            return m.DerivateSGolay(c, r, p, 1, 7, 7, 2);
        },
        [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.SmoothSGolay(c, r, p, 3, 2, 3); },
        [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.DerivateNorris(c, r, p, 5, 6); },
        [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) {
            return m.DerivateNorrisGap(c, r, p, 2, 1);
        },
        [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) {
            return m.DerivateGapSegment(c, r, p, 1, 1, 3);
        },
        [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.MedianFilter(c, r, p, 5); },
        [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.GuassianFilter(c, r, p, 5); },
        [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.StandardNormalVariate(c, r, p); },
        [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) {
            return m.CenterScale(c, r, p, pretreat::CS_BOTH);
        },
    };
    const CSet everyOther(2, 1, int32_t(rows.size()));
    // The null pointer stands for all rows; the full set is built further down, from the height of
    // the table.
    for (size_t k = 0; k < std::size(ops); ++k)
        for (const CSet* sel : {static_cast<const CSet*>(nullptr), &everyOther}) {
            SCOPED_TRACE(testing::Message() << "op " << k << (sel ? ", every other row" : ", all rows"));
            std::vector<float> result[2];
            // Run 0 uses one thread and run 1 uses four. Each gets a new table, because the
            // treatments write their result into the table they are called on.
            for (int32_t t = 0; t < 2; ++t) {
                SetEngineThreads(t == 0 ? 1 : 4);
                auto m = MakeTable(rows);
                const CSet all = All(m->GetHeight());
                // A value that differs from PRETREAT_DONE, so if the call throws before assigning,
                // the assertion below stops the test instead of comparing an untreated table.
                int32_t outcome = -1;
                EXPECT_NO_THROW(outcome = ops[k](*m, All(m->GetWidth()), sel ? *sel : all, 1))
                    << hooks.LastInternalError();
                ASSERT_EQ(outcome, CMatrix::PRETREAT_DONE) << hooks.LastInternalError();
                const float* p = m->GetDataBuf();
                // The whole buffer is copied, unselected rows included, before the table goes away
                // at the end of this pass: 50 * 2800 = 140000 values.
                result[t].assign(p, p + size_t(m->GetWidth()) * size_t(m->GetHeight()));
            }
            // The thread count belongs to the engine and not to a table, so the 4 of the last run
            // would otherwise stay in force.
            SetEngineThreads(0);
            // Must hold before the bytes are compared, since the length of the first result is
            // used for both.
            ASSERT_EQ(result[0].size(), result[1].size());
            // Stricter than comparing floats: 0.0 and -0.0 count as different, and even a change
            // in the last bit fails.
            EXPECT_EQ(0, std::memcmp(result[0].data(), result[1].data(), result[0].size() * sizeof(float)));
        }
}

TEST_F(PretreatTest, SavitzkyGolayScalingFollowsTheFormatNumber)
{
    // The expected values are derivatives of the power itself. The second derivative of x^2 is 2,
    // and format 17 divides it by 2! to give 1. The third derivative of x^3 is 6, which format 18
    // keeps and format 17 divides by 3! to give 1. The change therefore lies between 17 and 18.
    struct {
        int32_t nFormat;
        int32_t nDerivative;
        int32_t nOrder;
        float fPower;
        float fExpected;
    } const cases[] = {
        {17, 2, 2, 2, 1},  // older files: the derivative divided by 2!
        {999, 2, 2, 2, 2}, // current: the derivative itself
        {18, 3, 3, 3, 6},
        {17, 3, 3, 3, 1},
    };
    for (const auto& tc : cases) {
        // The shift puts the zero in column 5 of 9, so the cubes stay within -64 and 64 instead of
        // reaching 512, which keeps rounding small against the tolerance.
        auto m = MakeTable({Powers(9, int32_t(tc.fPower), 4.0f)});
        m->SetFormatNumber(tc.nFormat);
        ASSERT_EQ(m->DerivateSGolay(All(9), All(1), 1, tc.nDerivative, 3, 3, tc.nOrder),
                  CMatrix::PRETREAT_DONE);
        // With three points on either side, columns 4 to 6 are the ones with a full window; the
        // others are edge cells.
        for (int32_t c = 4; c <= 6; ++c)
            ExpectNearRelFloor(m->GetValue(c, 1, 1), tc.fExpected, 2e-3, 1e-4);
    }
}

// No sum is formed here. Each weight is compared with its rounded value, and those add up to
// 1.0001 for three and 1.0000 for five weights.
TEST_F(PretreatTest, GaussianWeightsAddToOne)
{
    EXPECT_TRUE(
        test::AllNearRel(pretreat::GaussianWeights(3), std::vector<float>{0.0827f, 0.8347f, 0.0827f}, 1e-3));
    EXPECT_TRUE(test::AllNearRel(pretreat::GaussianWeights(5),
                                 std::vector<float>{0.0427f, 0.2418f, 0.4310f, 0.2418f, 0.0427f}, 2e-3));
}

TEST_F(PretreatTest, DerivativeFiltersOfTheWorkedExamples)
{
    // On squares this gives ((i + 2)^2 - 2 i^2 + (i - 2)^2) / 4 = 8 / 4 = 2, the value in the
    // table of cases. The zeros are the gap between the points used.
    const pretreat::SDerivativeFilter ng = pretreat::NorrisGapFilter(2, 1);
    EXPECT_EQ(ng.coef, (std::vector<int32_t>{1, 0, -2, 0, 1}));
    EXPECT_EQ(ng.nDivisor, 4);
    // Two segments of three around a gap of one. On the positions 0, 1, 2 and so on, the two sums
    // differ by 4 + 4 + 4 = 12, so dividing by 3 * (3 + 1) = 12 gives a slope of 1. That slope is
    // positive, so the leading ones weigh the later points.
    const pretreat::SDerivativeFilter gs = pretreat::GapSegmentFilter(1, 1, 3);
    EXPECT_EQ(gs.coef, (std::vector<int32_t>{1, 1, 1, 0, -1, -1, -1}));
    EXPECT_EQ(gs.nDivisor, 12);
    EXPECT_EQ(pretreat::NorrisGapFilter(1, 3).nDivisor, 4);         // g + 1
    EXPECT_EQ(pretreat::GapSegmentFilter(1, 2, 5).nDivisor, 5 * 7); // s (s + g)
    EXPECT_TRUE(pretreat::GapSegmentFilter(1, 1, 0).coef.empty());  // no segment, no filter
}

TEST_F(PretreatTest, NorrisDerivativeOfAConstantIsZero)
{
    // Two rows with different constants of opposite sign. All 11 cells of each are checked, so the
    // edges have to be zero as well.
    auto m = MakeTable({std::vector<float>(11, 4.0f), std::vector<float>(11, -2.5f)});
    ASSERT_EQ(m->DerivateNorris(All(11), All(2), 1, 3, 2), CMatrix::PRETREAT_DONE);
    for (int32_t r = 1; r <= 2; ++r)
        for (float v : RowOf(*m, r))
            EXPECT_NEAR(v, 0.0f, 1e-6);
}

TEST_F(PretreatTest, FilterChecksNameTheirTags)
{
    // Each call breaks a rule, and the number in the tag tells which check of the method must
    // report it. A Norris gap of 7 makes a filter of 9 points for a row of 8, a polynomial of
    // order 2 has no useful third derivative, and plane 0 does not exist because planes count from
    // 1.
    const std::vector<std::pair<std::string, std::function<void(CMatrix&)>>> checks = {
        {"CMatrix::DerivateNorris-5", [](CMatrix& m) { (void)m.DerivateNorris(All(8), All(1), 1, 1, 2); }},
        {"CMatrix::DerivateNorris-8", [](CMatrix& m) { (void)m.DerivateNorris(All(8), All(1), 1, 3, 3); }},
        {"CMatrix::DerivateNorrisGap-5",
         [](CMatrix& m) { (void)m.DerivateNorrisGap(All(8), All(1), 1, 5, 1); }},
        {"CMatrix::DerivateNorrisGap-7",
         [](CMatrix& m) { (void)m.DerivateNorrisGap(All(8), All(1), 1, 1, 7); }},
        {"CMatrix::DerivateNorrisGap-8",
         [](CMatrix& m) { (void)m.DerivateNorrisGap(All(8), All(1), 1, 3, 0); }},
        {"CMatrix::DerivateGapSegment-7",
         [](CMatrix& m) { (void)m.DerivateGapSegment(All(8), All(1), 1, 1, 1, 0); }},
        {"CMatrix::DerivateGapSegment-8",
         [](CMatrix& m) { (void)m.DerivateGapSegment(All(8), All(1), 1, 1, 2, 3); }},
        {"CMatrix::DerivateGapSegment-10",
         [](CMatrix& m) { (void)m.DerivateGapSegment(All(8), All(1), 1, 2, 0, 2); }},
        {"CMatrix::DerivateSGolay-6",
         [](CMatrix& m) { (void)m.DerivateSGolay(All(8), All(1), 1, 1, 4, 3, 2); }},
        {"CMatrix::DerivateSGolay-8",
         [](CMatrix& m) { (void)m.DerivateSGolay(All(8), All(1), 1, 3, 2, 2, 2); }},
        {"CMatrix::SmoothMovingAverage-6",
         [](CMatrix& m) { (void)m.SmoothMovingAverage(All(8), All(1), 1, 4); }},
        {"CMatrix::MedianFilter-6", [](CMatrix& m) { (void)m.MedianFilter(All(8), All(1), 1, 4); }},
        {"CMatrix::GuassianFilter-5", [](CMatrix& m) { (void)m.GuassianFilter(All(8), All(1), 1, 1); }},
        {"CMatrix::MedianFilter-3", [](CMatrix& m) { (void)m.MedianFilter(All(8), All(1), 0, 3); }},
    };
    for (const auto& [tag, f] : checks) {
        // A new table for each check, so the comparison after it proves that this very call left
        // the row as it was.
        auto m = MakeTable({Positions(8)});
        ExpectCheck(tag, [&] { f(*m); });
        EXPECT_TRUE(SameValues(RowOf(*m, 1), Positions(8))) << tag;
    }
}

TEST_F(PretreatTest, ZeroSegmentIsRefusedWhenTheReportIsContinued)
{
    // With this set, a report returns to the caller and the method runs on, so its own return
    // value has to stop the treatment. Without a segment there is no filter to apply.
    hooks.SetContinueOnInternalError(true);
    auto m = MakeTable({Positions(8)});
    EXPECT_EQ(m->DerivateGapSegment(All(8), All(1), 1, 1, 1, 0), CMatrix::PRETREAT_REFUSED);
    EXPECT_TRUE(SameValues(RowOf(*m, 1), Positions(8)));
}

} // namespace

// Sizes near the int32 limit: the checks add them in 64 bits, so none wraps past its check into a
// filter that hangs, overruns or cannot be allocated.
TEST_F(PretreatTest, HugeWindowsAreRefusedAndChangeNothing)
{
    // The largest int32_t. It is odd, so as a median segment it is not caught by the check for
    // even segments and reaches the limit on width.
    constexpr int32_t kBig = 2147483647;
    // Tag of the expected report, expected return value, call. Two sides of kBig - 1 points and
    // the centre make 4294967293 points; in 32 bits that would wrap to -3 and look shorter than
    // the row. An empty tag stands for a refusal by status alone.
    const std::vector<std::tuple<std::string, int32_t, std::function<int32_t(CMatrix&)>>> cases = {
        {"CMatrix::DerivateGapSegment-8", CMatrix::PRETREAT_REFUSED,
         [](CMatrix& m) { return m.DerivateGapSegment(All(8), All(1), 1, 1, kBig, 1); }},
        {"CMatrix::DerivateGapSegment-8", CMatrix::PRETREAT_REFUSED,
         [](CMatrix& m) { return m.DerivateGapSegment(All(8), All(1), 1, 2, 1, kBig); }},
        {"CMatrix::DerivateSGolay-6", CMatrix::PRETREAT_REFUSED,
         [](CMatrix& m) { return m.DerivateSGolay(All(8), All(1), 1, 1, kBig - 1, kBig - 1, 2); }},
        {"CMatrix::DerivateSGolay-6", CMatrix::PRETREAT_REFUSED,
         [](CMatrix& m) { return m.SmoothSGolay(All(8), All(1), 1, kBig - 1, 1, 2); }},
        {"CMatrix::DerivateNorrisGap-7", CMatrix::PRETREAT_REFUSED,
         [](CMatrix& m) { return m.DerivateNorrisGap(All(8), All(1), 1, 1, kBig); }},
        // The engine refuses a Norris window that does not fit the row: its status 3, no report.
        {"", 3, [](CMatrix& m) { return m.DerivateNorris(All(8), All(1), 1, 3, kBig - 1); }},
        // Median and Gaussian windows wider than any dialog gives: status 3, no report.
        {"", 3, [](CMatrix& m) { return m.MedianFilter(All(8), All(1), 1, kBig); }},
        {"", 3,
         [](CMatrix& m) { return m.MedianFilter(All(8), All(1), 1, CMatrix::MAX_FILTER_SEGMENT + 2); }},
        {"", 3, [](CMatrix& m) { return m.GuassianFilter(All(8), All(1), 1, kBig); }},
        {"", 3,
         [](CMatrix& m) { return m.GuassianFilter(All(8), All(1), 1, CMatrix::MAX_FILTER_SEGMENT + 2); }},
    };
    // Needed for the cases with a tag: the call has to come back from the report, so that its
    // return value can be compared.
    hooks.SetContinueOnInternalError(true);
    for (const auto& [tag, outcome, f] : cases) {
        // Emptied for each case, so that the last report, or the lack of one, belongs to this
        // call.
        hooks.internalErrors.clear();
        auto m = MakeTable({Positions(8)});
        EXPECT_EQ(f(*m), outcome) << tag;
        EXPECT_TRUE(SameValues(RowOf(*m, 1), Positions(8))) << tag;
        // A silent refusal must stay silent: a report here would mean that a check of CMatrix had
        // stepped in before the status was given.
        if (tag.empty())
            EXPECT_TRUE(hooks.internalErrors.empty());
        else
            EXPECT_NE(hooks.LastInternalError().find(tag), std::string::npos) << tag;
    }
}

TEST_F(PretreatTest, HugeWindowsOfTheSmoothersStayInsideTheRow)
{
    // A moving average wider than the row is the mean of the whole row everywhere.
    auto m = MakeTable({{1, 2, 3, 4, 5}});
    // The window is cut to the five cells present, so every cell becomes 15 / 5 = 3.
    ASSERT_EQ(m->SmoothMovingAverage(All(5), All(1), 1, 2147483647), CMatrix::PRETREAT_DONE);
    EXPECT_TRUE(SameValues(RowOf(*m, 1), {3, 3, 3, 3, 3}));
    // The widest median and Gaussian windows still run; beyond the row they see the edge values
    // (median) or only the row (Gaussian).
    auto med = MakeTable({{1, 5, 2, 8, 3}});
    // The expected medians fit a window reaching one cell further left than right, with the mean
    // of its two middle values. For segment 3, cell 2 of this row sees 1, 1, 5, 2, hence (1 + 2) /
    // 2 = 1.5. In a very wide window the repeated edge values 1 and 3 balance each other, which
    // leaves the same row as segment 5 in the table of cases.
    ASSERT_EQ(med->MedianFilter(All(5), All(1), 1, CMatrix::MAX_FILTER_SEGMENT), CMatrix::PRETREAT_DONE);
    EXPECT_TRUE(SameValues(RowOf(*med, 1), {1, 1.5f, 2.5f, 3, 3}));
    auto flat = MakeTable({{4, 4, 4, 4, 4}});
    // A constant row stays constant only if the weighted sum is divided by the weights that fell
    // inside the row; otherwise the cells would sink below 4.
    ASSERT_EQ(flat->GuassianFilter(All(5), All(1), 1, CMatrix::MAX_FILTER_SEGMENT), CMatrix::PRETREAT_DONE);
    EXPECT_TRUE(SameValues(RowOf(*flat, 1), {4, 4, 4, 4, 4}));
}
