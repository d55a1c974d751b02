// The plot objects: ranges, counts and statuses of every kind, the histogram bars and moments, the
// normal scores, the scatter fit against R (tests/reference/plotting_stats.R), the spread plots,
// the matrix plot's grid, deep copies and stored forms.

#include "plotting/Plot.h"
#include "base/MissingValue.h"
#include "platform/Archive.h"
#include "plotting/DocData.h"
#include "plotting/PlotVector.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <vector>

namespace {

// The short name keeps gaps readable inside the value lists below. EXPECT_FLOAT_EQ is used on it
// directly, so the tests rely on the missing value being an ordinary number that equals itself,
// unlike a NaN.
constexpr float m = fMissing;

// The archive is closed before the bytes are fetched, so nothing fn wrote can still be held back
// in it.
std::vector<uint8_t> Store(const std::function<void(plat::CArchive&)>& fn)
{
    plat::CMemFile f;
    plat::CArchive ar(&f, plat::CArchive::store);
    fn(ar);
    ar.Close();
    return f.Data();
}

// Exceptions thrown inside fn pass through to the caller, and the tests of cut streams depend on
// that.
void Load(const std::vector<uint8_t>& bytes, const std::function<void(plat::CArchive&)>& fn)
{
    plat::CMemFile f(bytes);
    plat::CArchive ar(&f, plat::CArchive::load);
    fn(ar);
}

/// A vector of the values at set indices first, first + 1, ...
CPlotVector* Vec(const std::vector<float>& values, int32_t first = 1)
{
    // One column with a row for each value, the shape CPlotVector takes as a plain vector.
    CFloatArray a(static_cast<int32_t>(values.size()), 1);
    for (size_t i = 0; i < values.size(); ++i)
        a(static_cast<int32_t>(i), 0) = values[i];
    // The callers hand the pointer straight to SetPlotVector and never delete it themselves.
    auto* v = new CPlotVector;
    *v = a;
    // An array carries no set indices, so a vector that starts elsewhere is made by storing it,
    // patching the bytes and loading it again.
    if (first != 1) {
        // The stored form begins with the first and last raw and set indices of the rows.
        auto bytes = Store([&](plat::CArchive& ar) { v->Serialize(ar); });
        // The last index is inclusive: ten values from set index 3 end at 3 + 10 - 1 = 12.
        const int32_t last = first + static_cast<int32_t>(values.size()) - 1;
        // Bytes 0 to 7 hold the raw indices and stay as they are. Only the set indices at 8 and 12
        // change, so the number of rows still agrees with the stored values. A change to the order
        // of the stored fields must be followed here.
        std::memcpy(bytes.data() + 8, &first, 4);
        std::memcpy(bytes.data() + 12, &last, 4);
        Load(bytes, [&](plat::CArchive& ar) { v->Serialize(ar); });
    }
    return v;
}

// Distinct values rising from 0 in steps of 0.37, so the element at position i is also the one of
// rank i + 1. The normal score test relies on that order.
std::vector<float> Range(int n)
{
    std::vector<float> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<size_t>(i)] = static_cast<float>(i) * 0.37f;
    return v;
}

// Cells are split at every comma without regard to quotes, so the reference files must hold plain
// cells. A file that cannot be opened gives no rows rather than an error; the size assertions on
// the moments and pairs files would then fail.
std::vector<std::vector<std::string>> ReadCsv(const std::string& name)
{
    std::ifstream in(std::string(VELTRANE_TEST_DATA_DIR) + "/" + name);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream ss(line);
        std::string c;
        while (std::getline(ss, c, ','))
            cells.push_back(c);
        rows.push_back(cells);
    }
    return rows;
}

// The text "m" stands for a missing value in the reference files. Other text is parsed with
// from_chars, which ignores the locale, and is then narrowed to float, the precision of the plot's
// own fields. Text that is not a number gives 0.
float Num(const std::string& s)
{
    if (s == "m")
        return fMissing;
    double d = 0;
    std::from_chars(s.data(), s.data() + s.size(), d);
    return static_cast<float>(d);
}

// The expected counts fit a tenth of the present values, rounded, but at least 11, at most 100 and
// no more than there are values. So 114 gives 11 and 115 gives 12, while 50 is raised to 11, 5
// stays at 5 and 3000 is held at 100.
TEST(HisPlot, NumberOfBars)
{
    test::ScriptedHooks hooks;
    const struct {
        int present, bars;
    } cases[] = {{200, 20}, {50, 11}, {5, 5}, {3000, 100}, {114, 11}, {115, 12}};
    for (const auto& c : cases) {
        CHisPlot h;
        h.SetPlotVector(1, Vec(Range(c.present)));
        ASSERT_EQ(h.CalculatePlot(), 0);
        EXPECT_EQ(h.m_nNoOfBars, c.bars) << c.present;
        // The bar counts must add up to the number of values, so a value on the edge between two
        // bars may be neither dropped nor counted twice.
        int sum = 0;
        for (int j = 0; j < h.m_nNoOfBars; ++j)
            sum += h.m_anBarCount[static_cast<size_t>(j)];
        EXPECT_EQ(sum, c.present);
    }
}

TEST(HisPlot, MomentsAgreeWithR)
{
    test::ScriptedHooks hooks;
    const auto ref = ReadCsv("plot_moments.csv");
    ASSERT_EQ(ref.size(), 1u);
    CHisPlot h;
    // The missing value counts as an element but not as present, and the moments are taken over
    // the remaining 1, 2, 2, 3 and 7.
    h.SetPlotVector(1, Vec({1, 2, m, 2, 3, 7}));
    ASSERT_EQ(h.CalculatePlot(), 0);
    EXPECT_EQ(h.m_nPresent, 5);
    EXPECT_EQ(h.m_nElements, 6);
    EXPECT_TRUE(h.m_bMomentsValid);
    EXPECT_NEAR(h.m_fMean, Num(ref[0][0]), 1e-6);
    EXPECT_NEAR(h.m_fSDev, Num(ref[0][1]), 1e-5);
    EXPECT_NEAR(h.m_fVariance, Num(ref[0][2]), 1e-5);
    EXPECT_NEAR(h.m_fSkewness, Num(ref[0][3]), 1e-5);
    EXPECT_NEAR(h.m_fKurtosis, Num(ref[0][4]), 1e-5);
    // Worked by hand: the mean is 3 and the deviations are -2, -1, -1, 0 and 4. Their squares sum
    // to 22, so the variance is 22 / 4 = 5.5. The skewness is (54 / 5) / 5.5^1.5 and the kurtosis
    // (274 / 5) / 5.5^2 - 3: the third and fourth moments are divided by n, but the variance by n
    // - 1.
    EXPECT_NEAR(h.m_fSDev, 2.345208f, 1e-5);
    EXPECT_NEAR(h.m_fSkewness, 0.8372974f, 1e-5);
    EXPECT_NEAR(h.m_fKurtosis, -1.1884298f, 1e-5);
}

TEST(HisPlot, EqualValuesAndEdges)
{
    test::ScriptedHooks hooks;
    CHisPlot h;
    // Thirty equal values have no range, which would give bars of zero width. The axis is
    // therefore expected to be widened by 0.00005 on either side, and all the values still fall in
    // a single bar.
    h.SetPlotVector(1, Vec(std::vector<float>(30, 2.0f)));
    ASSERT_EQ(h.CalculatePlot(), 0);
    EXPECT_NEAR(h.m_fMin[0], 1.99995f, 1e-6);
    EXPECT_NEAR(h.m_fMax[0], 2.00005f, 1e-6);
    int nonEmpty = 0;
    for (int j = 0; j < h.m_nNoOfBars; ++j)
        nonEmpty += h.m_anBarCount[static_cast<size_t>(j)] > 0 ? 1 : 0;
    EXPECT_EQ(nonEmpty, 1);
    EXPECT_FLOAT_EQ(h.m_fMaxBarCount, 30.0f);
    // Two equal values: no spread, no skewness or kurtosis.
    CHisPlot two;
    two.SetPlotVector(1, Vec({4, 4}));
    ASSERT_EQ(two.CalculatePlot(), 0);
    // The calculation still succeeds. Only the moments that need a division by the spread are
    // marked as missing.
    EXPECT_FALSE(two.m_bMomentsValid);
    EXPECT_TRUE(IsMiss(two.m_fSkewness));
    // Bars closed on the right: 0..10 in 11 bars of width 10/11; the top value in the last bar.
    CHisPlot e;
    // Range(11) runs from 0 to 3.7, so over 11 bars the last one begins at about 3.364. The value
    // before the top, 3.33, lies below that edge, which leaves 3.7 alone in the last bar.
    e.SetPlotVector(1, Vec(Range(11)));
    ASSERT_EQ(e.CalculatePlot(), 0);
    EXPECT_EQ(e.m_anBarCount[10], 1);
}

TEST(HisPlot, SetNoOfBarsIsClampedToTheTable)
{
    test::ScriptedHooks hooks;
    CHisPlot h;
    h.SetPlotVector(1, Vec(Range(500)));
    ASSERT_EQ(h.CalculatePlot(), 0);
    const struct {
        int ask, got;
    } cases[] = {{150, 100}, {100, 100}, {0, 1}, {-5, 1}, {37, 37}};
    // The requests run one after another on the same plot, so each must count the 500 values
    // afresh: going from 1 bar to 37 cannot be done from the previous counts. Requests are limited
    // to 1 through 100.
    for (const auto& c : cases) {
        h.SetNoOfBars(c.ask);
        EXPECT_EQ(h.m_nNoOfBars, c.got) << c.ask;
        // The top of the count axis must follow the tallest bar after each change, or the axis
        // would keep the scale of the former bars.
        EXPECT_FLOAT_EQ(h.m_fMax[1], h.m_fMaxBarCount);
    }
}

// Rows are sorted by value with the missing ones first. The present values 1, 2, 3 and 4 come from
// elements 3, 6, 1 and 4, and the missing ones from 2 and 5, which gives the order in org. The
// percentage of the k-th of n present values is 100 * (k - 0.5) / n, so the first of four has
// 12.5.
TEST(CNDPlot, FourPresentTwoMissing)
{
    test::ScriptedHooks hooks;
    CCNDPlot p;
    p.SetPlotVector(1, Vec({3, m, 1, 4, m, 2}));
    ASSERT_EQ(p.CalculatePlot(), 0);
    const float pct[] = {m, m, 12.5f, 37.5f, 62.5f, 87.5f};
    const float score[] = {m, m, -1.15f, -0.32f, 0.32f, 1.15f};
    const int org[] = {2, 5, 3, 6, 1, 4};
    for (int r = 0; r < 6; ++r) {
        EXPECT_FLOAT_EQ(p.m_CumPercent(r, 0), pct[r]) << r;
        // The scores are expected in whole hundredths, hence the tight tolerance here and the
        // looser 0.01 against the unrounded values from R.
        EXPECT_NEAR(p.m_NormScore(r, 0), score[r], 1e-6) << r;
        EXPECT_EQ(p.GetOrgSetSeq(r + 1), org[r]) << r;
    }
    // The score axis spans the present rows only; a missing score must not stretch it.
    EXPECT_NEAR(p.m_fMin[1], -1.15f, 1e-6);
    EXPECT_NEAR(p.m_fMax[1], 1.15f, 1e-6);
    // Scores lie within 0.01 of R's qnorm.
    for (int n : {4, 7}) {
        CCNDPlot c;
        c.SetPlotVector(1, Vec(Range(n)));
        ASSERT_EQ(c.CalculatePlot(), 0);
        // The reference rows are found by probability, not by position, so one file serves both
        // sizes. For n = 7 and k = 1 the row sought is the one with 0.5 / 7, about 0.0714. The
        // small tolerance absorbs the float rounding.
        for (const auto& row : ReadCsv("plot_qnorm.csv")) {
            for (int k = 1; k <= n; ++k) {
                if (std::fabs(Num(row[0]) - (static_cast<float>(k) - 0.5f) / static_cast<float>(n)) < 1e-6f) {
                    EXPECT_NEAR(c.m_NormScore(k - 1, 0), Num(row[1]), 0.01) << n << "/" << k;
                }
            }
        }
    }
}

TEST(CNDPlot, OneValueTellsTheUser)
{
    test::ScriptedHooks hooks;
    CCNDPlot p;
    p.SetPlotVector(1, Vec({m, 5, m}));
    // Status 1 goes with a message to the user, which the scripted hooks record so that its text
    // can be compared.
    EXPECT_EQ(p.CalculatePlot(), 1);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Cannot do Normal Probability plot with only one element!");
}

TEST(TwoVectorPlot, OverlapAndMissingPairs)
{
    test::ScriptedHooks hooks;
    C2VPlot p;
    std::vector<float> x(10), y(10);
    for (int i = 0; i < 10; ++i) {
        x[static_cast<size_t>(i)] = static_cast<float>(i + 1);
        // Since y starts at set index 3, its value is twice its set index, just as x equals its
        // own. Each expected bound can thus be read as an index.
        y[static_cast<size_t>(i)] = static_cast<float>(3 + i) * 2.0f;
    }
    x[5] = m; // set index 6: only x missing
    p.SetPlotVector(1, Vec(x, 1));
    p.SetPlotVector(2, Vec(y, 3));
    ASSERT_EQ(p.CalculatePlot(), 0);
    // x covers set indices 1 to 10 and y 3 to 12, so the pairs run from 3 to 10: eight elements,
    // one of them incomplete. The tail of y beyond index 10 has no partner, which is why the upper
    // bound of y is 20 and not 24.
    EXPECT_FLOAT_EQ(p.m_fFirstSetIdx, 3.0f);
    EXPECT_FLOAT_EQ(p.m_fLastSetIdx, 10.0f);
    EXPECT_EQ(p.m_nElements, 8);
    EXPECT_EQ(p.m_nMissing, 1);
    EXPECT_EQ(p.m_nPresent, 7);
    EXPECT_FLOAT_EQ(p.m_fMin[0], 3.0f);
    EXPECT_FLOAT_EQ(p.m_fMax[0], 10.0f);
    EXPECT_FLOAT_EQ(p.m_fMin[1], 6.0f);
    EXPECT_FLOAT_EQ(p.m_fMax[1], 20.0f);
}

// The extent is the one a pass in element order gives: a bound moves only to a value strictly
// beyond it, so of zeros of both signs the first one stays; missing pairs and NaNs move nothing.
TEST(TwoVectorPlot, ExtentAsAPassInOrder)
{
    test::ScriptedHooks hooks;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct Case {
        const char* what;
        std::vector<float> x, y;
    } cases[] = {
        {"zeros of both signs at the low end",
         {1, 0.0f, 2, 3, -0.0f, 5, 6, 7, 8},
         {2, -0.0f, 3, 4, 0.0f, 5, 6, 7, 8}},
        {"zeros of both signs at the high end",
         {-1, -0.0f, -2, -3, 0.0f, -5, -6, -7, -8},
         {-2, 0.0f, -3, -4, -0.0f, -5, -6, -7, -8}},
        {"missing and NaN", {m, 9, nan, -8, 1, 2, 3, m, 4, 5}, {-20, 1, 2, nan, m, 3, 4, 30, 5, 6}},
        {"the extreme in the last four",
         {1, 2, 3, 4, 5, 6, 7, 8, -9, 10, 11},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -11}},
    };
    // The cases have 9, 10 or 11 pairs, never a multiple of four. In the last one the extremes are
    // the ninth x and the eleventh y, so a loop that works in blocks must not lose the remainder.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The pass in order.
        const float big = std::numeric_limits<float>::max();
        float lo[2] = {big, big}, hi[2] = {-big, -big};
        int32_t nPresent = 0;
        for (size_t i = 0; i < c.x.size(); ++i) {
            // A pair with one missing value is dropped whole. In the third case the -20 and the 30
            // of y stand beside a missing x, so y spans only 1 to 6.
            if (IsMiss(c.x[i]) || IsMiss(c.y[i]))
                continue;
            ++nPresent;
            const float v[2] = {c.x[i], c.y[i]};
            for (size_t a = 0; a < 2; ++a) {
                // The form of the comparison matters. With a NaN it is false and the bound stays,
                // and -0.0f < 0.0f is false too, so the first zero is kept. std::min with its
                // arguments swapped could give another result.
                lo[a] = v[a] < lo[a] ? v[a] : lo[a];
                hi[a] = v[a] > hi[a] ? v[a] : hi[a];
            }
        }
        C2VPlot p;
        p.SetPlotVector(1, Vec(c.x));
        p.SetPlotVector(2, Vec(c.y));
        ASSERT_EQ(p.CalculatePlot(), 0);
        EXPECT_EQ(p.m_nPresent, nPresent);
        for (size_t a = 0; a < 2; ++a) {
            // The bits are compared because 0.0f == -0.0f holds, so a comparison of values would
            // not notice the wrong zero.
            EXPECT_EQ(std::bit_cast<uint32_t>(p.m_fMin[a]), std::bit_cast<uint32_t>(lo[a])) << a;
            EXPECT_EQ(std::bit_cast<uint32_t>(p.m_fMax[a]), std::bit_cast<uint32_t>(hi[a])) << a;
        }
    }
}

TEST(TwoVectorPlot, FitStatistics)
{
    test::ScriptedHooks hooks;
    C2VPlot p;
    p.SetPlotVector(1, Vec({1, 2, 3}));
    p.SetPlotVector(2, Vec({2, 4, 6}));
    ASSERT_EQ(p.CalculatePlot(), 0);
    EXPECT_NEAR(p.m_afStat[3], 2.0f, 1e-6);      // slope
    EXPECT_NEAR(p.m_afStat[4], 0.0f, 1e-5);      // offset
    EXPECT_NEAR(p.m_afStat[5], 1.0f, 1e-6);      // correlation
    // Bias, root mean square and standard error describe the differences y - x, here 1, 2 and 3,
    // and not the residuals of the fitted line. Their mean is 2, the root of 14 / 3 is 2.160247,
    // and their standard deviation with n - 1 is 1.
    EXPECT_NEAR(p.m_afStat[2], 2.0f, 1e-6);      // bias
    EXPECT_NEAR(p.m_afStat[0], 2.160247f, 1e-5); // root mean square
    EXPECT_NEAR(p.m_afStat[1], 1.0f, 1e-6);      // standard error
    // Only the first pair is complete, and a line cannot be fitted through one point. The plot can
    // still be drawn, so the status is 0 while all the statistics are missing.
    C2VPlot one;
    one.SetPlotVector(1, Vec({1, m, 3}));
    one.SetPlotVector(2, Vec({2, 4, m}));
    EXPECT_EQ(one.CalculatePlot(), 0);
    for (float s : one.m_afStat)
        EXPECT_TRUE(IsMiss(s));
}

TEST(TwoVectorPlot, FitAgreesWithR)
{
    test::ScriptedHooks hooks;
    std::vector<float> x, y;
    for (const auto& row : ReadCsv("plot_pairs.csv")) {
        x.push_back(Num(row[0]));
        y.push_back(Num(row[1]));
    }
    ASSERT_EQ(x.size(), 50u);
    const auto ref = ReadCsv("plot_fit.csv");
    C2VPlot p;
    p.SetPlotVector(1, Vec(x));
    p.SetPlotVector(2, Vec(y));
    ASSERT_EQ(p.CalculatePlot(), 0);
    EXPECT_EQ(p.m_nMissing, 5);
    // Ties the index in m_afStat to the column of the R file, which lists slope, offset,
    // correlation, bias, root mean square and standard error in that order.
    const struct {
        size_t stat, col;
    } map[] = {{3, 0}, {4, 1}, {5, 2}, {2, 3}, {0, 4}, {1, 5}};
    for (const auto& c : map) {
        const double r = Num(ref[0][c.col]);
        // The tolerance is relative for large references and absolute below 1: a reference of 50
        // allows 0.0005, and one of 0.3 allows 0.00001. A purely relative bound would shrink to
        // nothing near zero.
        EXPECT_NEAR(p.m_afStat[c.stat], r, 1e-5 * std::max(1.0, std::fabs(r))) << c.stat;
    }
}

TEST(SpreadPlots, MeansAndDeviations)
{
    test::ScriptedHooks hooks;
    CMnSPlot mns;
    mns.SetPlotVector(1, Vec({5, 10, m}));
    mns.SetPlotVector(2, Vec({1, m, 3}));
    ASSERT_EQ(mns.CalculatePlot(), 0);
    EXPECT_EQ(mns.m_nPresent, 2);
    EXPECT_EQ(mns.m_nMissing, 1);
    // The first mean reaches from 5 - 1 to 5 + 1. The second has no deviation and counts as the
    // bare value 10. The third has no mean, so its deviation of 3 is not used and the element is
    // missing.
    EXPECT_FLOAT_EQ(mns.m_fMin[1], 4.0f);
    EXPECT_FLOAT_EQ(mns.m_fMax[1], 10.0f);
    // The half width is the larger of the floor and the deviation: with a floor of 0.5, a
    // deviation of 0.2 gives 0.5 to 1.5 around the value 1, and 0.8 gives 0.2 to 1.8. A missing
    // deviation leaves the floor, and with both missing the range is the value itself.
    const struct {
        float floor, dev, lo, hi;
    } cases[] = {
        {0.5f, 0.2f, 0.5f, 1.5f}, {0.5f, 0.8f, 0.2f, 1.8f}, {0.5f, m, 0.5f, 1.5f}, {m, m, 1.0f, 1.0f}};
    for (const auto& c : cases) {
        CPwDPlot pwd;
        pwd.m_fMinDeviation = c.floor;
        pwd.SetPlotVector(1, Vec({1}));
        pwd.SetPlotVector(2, Vec({c.dev}));
        ASSERT_EQ(pwd.CalculatePlot(), 0);
        EXPECT_NEAR(pwd.m_fMin[1], c.lo, 1e-6) << c.floor << "/" << c.dev;
        EXPECT_NEAR(pwd.m_fMax[1], c.hi, 1e-6) << c.floor << "/" << c.dev;
    }
}

TEST(Plots, StatusesOfCalculation)
{
    test::ScriptedHooks hooks;
    C1VPlot line;
    line.SetPlotVector(1, Vec({m, m}));
    EXPECT_EQ(line.CalculatePlot(), 2);
    // The same plot is used again, so a new vector must clear the outcome of the former
    // calculation.
    line.SetPlotVector(1, Vec({m, 4, 1}));
    EXPECT_EQ(line.CalculatePlot(), 0);
    EXPECT_FLOAT_EQ(line.m_fMin[1], 1.0f);
    EXPECT_FLOAT_EQ(line.m_fMax[1], 4.0f);
    C3VPlot three;
    three.SetPlotVector(1, Vec({1, 2, 3}));
    three.SetPlotVector(2, Vec({1, m, 3}));
    three.SetPlotVector(3, Vec({2, m, 5}, 2)); // set index 2 misses y, set index 3 misses z
    EXPECT_EQ(three.CalculatePlot(), 2);
}

TEST(MatPlot, InitializeStatuses)
{
    test::ScriptedHooks hooks;
    CDocData dd;
    dd.m_bPlotRS = true;
    dd.m_fMin1RS = 0.0f;
    dd.m_fMax1RS = 120.0f;
    dd.m_fMin2RS = 10.0f;
    dd.m_fMax2RS = 34.0f;
    // The document's table counts cells from 0, while the plot's accessors count from 1, so this
    // is the cell (1, 1) asked for below.
    dd.m_abMissRS[0][0] = 1;
    CMatPlot empty;
    // The flag alone is not enough: as long as the value grid has not been sized, the plot is
    // refused with status 2 and a message.
    EXPECT_EQ(empty.Initialize(&dd, 0), 2);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "No Response Surface available");
    dd.m_afValuesRS.SetSize(RESP_SURF_DIM, RESP_SURF_DIM);
    for (int r = 0; r < RESP_SURF_DIM; ++r)
        for (int c = 0; c < RESP_SURF_DIM; ++c)
            dd.m_afValuesRS(r, c) = static_cast<float>(r + c);
    CMatPlot rs;
    ASSERT_EQ(rs.Initialize(&dd, 0), 0);
    EXPECT_TRUE(rs.m_bRespSurf);
    EXPECT_TRUE(rs.IsMissRS(1, 1));
    EXPECT_TRUE(IsMiss(rs.GetMatValue(1, 1)));
    // Cell (25, 25) is row 24 and column 24 counted from 0, hence 24 + 24 = 48.
    EXPECT_FLOAT_EQ(rs.GetMatValue(25, 25), 48.0f);
    EXPECT_FLOAT_EQ(rs.m_fMin[2], 1.0f); // cell (1, 1) with 0 is missing
    EXPECT_FLOAT_EQ(rs.m_fMax[2], 48.0f);
    // The missing-cell grid travels with the plot.
    const auto bytes = Store([&](plat::CArchive& ar) { ar.WriteObject(&rs); });
    std::unique_ptr<plat::CObject> back;
    // The class is passed along as the expected type of the stored object, and the unique_ptr
    // takes over the new one.
    Load(bytes, [&](plat::CArchive& ar) { back.reset(ar.ReadNewObject(RUNTIME_CLASS(CMatPlot))); });
    auto* loaded = dynamic_cast<CMatPlot*>(back.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsMissRS(1, 1));
    EXPECT_FALSE(loaded->IsMissRS(2, 1));
    EXPECT_FLOAT_EQ(loaded->GetMatValue(25, 25), 48.0f);
    // A grid of full size in which each cell is missing gives the same status as no grid at all.
    for (int r = 0; r < RESP_SURF_DIM; ++r)
        for (int c = 0; c < RESP_SURF_DIM; ++c)
            dd.m_afValuesRS(r, c) = m;
    CMatPlot none;
    EXPECT_EQ(none.Initialize(&dd, 0), 2);
}

TEST(MatPlot, GridConversions)
{
    test::ScriptedHooks hooks;
    CMatPlot p;
    p.m_bRespSurf = true;
    // The two ranges are split into 24 steps between positions 1 and 25, so a step is 5 on axis 0
    // and 1 on axis 1. Position 13 on axis 0 is 12 * 5 = 60. Axis 1 runs backwards: position 1 is
    // the highest value, 34.
    p.m_afRangeRS = {0.0f, 120.0f, 10.0f, 34.0f};
    const struct {
        int axis;
        float pos, value;
    } cases[] = {{0, 1, 0}, {0, 13, 60}, {0, 25, 120}, {1, 1, 34}, {1, 25, 10}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(p.ToFloatScale(c.axis, c.pos), c.value) << c.axis << "/" << c.pos;
        EXPECT_NEAR(p.ToIntScale(c.axis, c.value), c.pos, 1e-5) << c.axis << "/" << c.value;
    }
    float y0 = 10, y1 = 34, x0 = -50, x1 = 500;
    // The bounds are changed in place. Those outside the surface are drawn back to its edges, and
    // those inside move to grid lines, which lie 5 apart on this axis: 7 becomes 5 and 52 becomes
    // 50.
    p.AdjustRanges(y0, y1, x0, x1);
    EXPECT_FLOAT_EQ(x0, 0.0f);
    EXPECT_FLOAT_EQ(x1, 120.0f);
    x0 = 7;
    x1 = 52;
    p.AdjustRanges(y0, y1, x0, x1);
    EXPECT_FLOAT_EQ(x0, 5.0f);
    EXPECT_FLOAT_EQ(x1, 50.0f);
    // Without this switch an internal error would not simply return to the test. Positions 0 and
    // 26 lie just outside 1 to 25, and the number in the tag tells which check refused.
    hooks.SetContinueOnInternalError(true);
    EXPECT_FALSE(p.IsMissRS(0, 5));
    EXPECT_NE(hooks.LastInternalError().find("CMatPlot::IsMissRS-1"), std::string::npos);
    EXPECT_FALSE(p.IsMissRS(26, 5));
    EXPECT_NE(hooks.LastInternalError().find("CMatPlot::IsMissRS-2"), std::string::npos);
}

TEST(Plots, ElementPropertiesWithoutCodes)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    C1VPlot p;
    p.SetPlotVector(1, Vec({1, 2}));
    EXPECT_EQ(p.GetPropCVS(1), -99);
    EXPECT_NE(hooks.LastInternalError().find("CPlot::GetPropCVS"), std::string::npos);
    EXPECT_EQ(p.GetPropCalVal(1), -1);
    // The text starts as "x" to show that it is cleared even when the call returns false.
    std::string s = "x";
    EXPECT_FALSE(p.GetCalValText(1, s));
    EXPECT_EQ(s, "");
    p.GetModelName(s);
    EXPECT_EQ(s, "");
}

TEST(Plots, CopiesAreDeep)
{
    test::ScriptedHooks hooks;
    C2VPlot a;
    a.SetPlotVector(1, Vec({1, 2, 3}));
    a.SetPlotVector(2, Vec({2, 4, 6}));
    ASSERT_EQ(a.CalculatePlot(), 0);
    C2VPlot b;
    b = a;
    // Were the vector shared, replacing it in one plot could leave the other with a dangling
    // pointer.
    ASSERT_NE(b.m_pVector1, a.m_pVector1);
    EXPECT_EQ(b.m_afStat, a.m_afStat);
    b.SetPlotVector(1, Vec({9, 9, 9}));
    EXPECT_FLOAT_EQ(a.m_pVector1->GetValue(1), 1.0f);
    hooks.SetContinueOnInternalError(true);
    CHisPlot h;
    // The assignment compiles because the operator also accepts other kinds of plot, so the
    // mismatch can only be found at run time. The target must be left without a vector.
    h = a; // another type
    EXPECT_NE(hooks.LastInternalError().find("CHisPlot::operator="), std::string::npos);
    EXPECT_EQ(h.m_pVector1, nullptr);
}

TEST(Plots, RoundTrips)
{
    test::ScriptedHooks hooks;
    // Held by base pointer so that one loop handles the four kinds; the concrete type has to come
    // back out of the stream.
    std::vector<std::unique_ptr<CPlot>> plots;
    auto his = std::make_unique<CHisPlot>();
    his->SetPlotVector(1, Vec(Range(40)));
    auto cnd = std::make_unique<CCNDPlot>();
    cnd->SetPlotVector(1, Vec({3, m, 1, 4}));
    auto sc = std::make_unique<C2VPlot>();
    sc->SetPlotVector(1, Vec({1, 2, 3}));
    sc->SetPlotVector(2, Vec({2, 4, 7}));
    auto pwd = std::make_unique<CPwDPlot>();
    pwd->m_fMinDeviation = 0.25f;
    pwd->SetPlotVector(1, Vec({1, 2}));
    pwd->SetPlotVector(2, Vec({0.1f, 0.5f}));
    plots.push_back(std::move(his));
    plots.push_back(std::move(cnd));
    plots.push_back(std::move(sc));
    plots.push_back(std::move(pwd));
    for (auto& p : plots) {
        // Calculated before storing, so the ranges and counts compared below are real results and
        // not initial values.
        ASSERT_EQ(p->CalculatePlot(), 0);
        p->m_nPlotNo = 3;
        p->m_aSelVector[1].m_sMatrix = "Tai";
        SCOPED_TRACE(p->GetType());
        const auto bytes = Store([&](plat::CArchive& ar) { ar.WriteObject(p.get()); });
        std::unique_ptr<plat::CObject> obj;
        // No expected class is given, so the stream alone decides which kind of plot is created.
        ASSERT_NO_THROW(Load(bytes, [&](plat::CArchive& ar) { obj.reset(ar.ReadNewObject(nullptr)); }));
        auto* q = dynamic_cast<CPlot*>(obj.get());
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->GetType(), p->GetType());
        EXPECT_EQ(q->m_nPlotNo, 3);
        EXPECT_EQ(q->m_fMin, p->m_fMin);
        EXPECT_EQ(q->m_fMax, p->m_fMax);
        EXPECT_EQ(q->m_nPresent, p->m_nPresent);
        EXPECT_EQ(q->m_aSelVector[1].m_sMatrix, "Tai");
        ASSERT_NE(q->m_pVector1, nullptr);
        EXPECT_EQ(q->m_pVector1->GetValue(2), p->m_pVector1->GetValue(2));
        // A cut stream changes nothing and is a file error.
        auto cut = bytes;
        // Only the last three bytes go, so nearly everything reads well and the failure comes at
        // the very end, when the object is almost complete.
        cut.resize(cut.size() - 3);
        EXPECT_THROW(Load(cut, [&](plat::CArchive& ar) { ar.ReadNewObject(nullptr); }),
                     plat::CArchiveException);
    }
    // The histogram was added first. Its 40 values would give 4 bars by the rule of a tenth, so
    // the minimum of 11 applies.
    EXPECT_EQ(dynamic_cast<CHisPlot*>(plots[0].get())->m_nNoOfBars, 11);
}

} // namespace
