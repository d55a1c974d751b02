/*
 * Runs the in-place row kernels on small column-major blocks and checks their values, their
 * missing cells and their status codes. Most tests build a block, call a kernel on its raw data
 * and compare with results worked out by hand or by a plain loop in the test. The filter tests go
 * further and compare bytes, because tiling, row splits and every-other-row access must not alter
 * a single bit of the result. Refusal tests install ScriptedHooks first, since a reported internal
 * error otherwise ends in an exception, and then check that the data was left as it was. Cell (i,
 * j) of a block is at i + j * rows throughout.
 */
#include "kernels/TransformKernels.h"

#include "kernels/EngineSupport.h"
#include "kernels/GuardedMath.h"
#include "kernels/TransformGuards.h"

#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "support/Blocks.h"
#include "support/Numeric.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Short so that the tables of expected values stay readable. Some tests compare with it exactly or
// by bytes, so a kernel has to write this very value and not just some value that ISMISS accepts.
const float M = fMissing;

using SBlock = test::SColumnBlock;

using RowKernel = void (*)(float*, int32_t, int32_t);

// One row before and after a kernel; both vectors need the same length because the kernels work in
// place.
struct SRowCase {
    std::vector<float> in;
    std::vector<float> out;
};

void RunRowCases(RowKernel kernel, const std::vector<SRowCase>& cases, const char* name)
{
    for (size_t n = 0; n < cases.size(); ++n) {
        // A block per case, so cases of different lengths can share a table and no case sees the
        // rows of another.
        SBlock b = SBlock::FromRows({cases[n].in});
        kernel(b.data.data(), b.rows, b.cols);
        EXPECT_TRUE(test::NearOrMissing(b.Row(0), cases[n].out)) << name << " case " << n;
    }
}

// ---- the loop forms of the guarded division and the missing test --------------------------------

TEST(TransformGuards, SameOutcomeAsTheGuardedRoutines)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Chosen for the edges of division: both zeros, a value near the float maximum that overflows
    // over a small divisor, a denormal, two values around the missing marker, infinities and NaN.
    // All 144 ordered pairs are tried, so each value serves as numerator and as divisor.
    const float values[] = {0.0f, -0.0f, 1.0f, -3.5f, 3e38f, 1e-5f, 1e-40f, M, -9.9725e23f, inf, -inf, nan};
    for (float x : values)
        for (float y : values) {
            int32_t flag = 0;
            const float expected = SAFEDIVIDE(x, y, flag);
            bool ok = false;
            const float actual = GuardedDivide(x, y, ok);
            // Only bit 0 of the routine's flag corresponds to ok; the comparison masks out the
            // other bits.
            EXPECT_EQ(ok, (flag & 1) != 0) << x << " / " << y;
            // NaN is unequal to itself, so EXPECT_EQ would fail on two matching NaN results.
            if (std::isnan(expected)) {
                EXPECT_TRUE(std::isnan(actual)) << x << " / " << y;
            } else {
                EXPECT_EQ(actual, expected) << x << " / " << y;
            }

            // The factor moves the divisors to the low end of the double range: 1e-5 becomes about
            // 1e-305, so 3e38 divided by it overflows a double, and 1e-40 becomes 1e-340, which
            // underflows to zero. The marker, once scaled, is an ordinary tiny number.
            const double xd = x, yd = static_cast<double>(y) * 1e-300;
            int32_t flagD = 0;
            const double expectedD = SAFEDIVIDEDBL(xd, yd, flagD);
            bool okD = false;
            const double actualD = GuardedDivideDbl(xd, yd, okD);
            EXPECT_EQ(okD, (flagD & 1) != 0) << xd << " / " << yd;
            if (!std::isnan(expectedD)) {
                EXPECT_EQ(actualD, expectedD) << xd << " / " << yd;
            }
        }
    for (float v : values)
        EXPECT_EQ(InMissingBand(v), ISMISS(v) != 0) << v;
    // The band ends between these two values: the first still counts as missing, the second, about
    // 5e19 further from zero, is an ordinary number.
    EXPECT_TRUE(InMissingBand(-9.9730001e23f));
    EXPECT_FALSE(InMissingBand(-9.9735e23f));
}

// ---- point-wise and row-wise kernels --------------------------------------------------------

TEST(TransformKernels, Normalisations)
{
    // The divisor is the absolute value of the mean over the cells present: -2 / |-2| = -1 keeps
    // its sign, and {2, M, 4} has mean 3, giving 2/3 and 4/3. A mean of zero, as in {1, -1}, makes
    // the whole row missing.
    RunRowCases(
        EDTNORMMEAN,
        {{{-2, -2}, {-1, -1}}, {{1, -1}, {M, M}}, {{2, M, 4}, {2.0f / 3, M, 4.0f / 3}}, {{M, M}, {M, M}}},
        "EDTNORMMEAN");
    // The divisor is the largest absolute value, so {-4, 2} is divided by 4 and {M, 5, -10} by 10.
    // Unlike the mean, a zero divisor leaves the zeros in place.
    RunRowCases(EDTNORMMAX, {{{0, 0, 0}, {0, 0, 0}}, {{-4, 2}, {-1, 0.5f}}, {{M, 5, -10}, {M, 0.5f, -1}}},
                "EDTNORMMAX");
    // The divisor is maximum minus minimum and nothing is subtracted: {-1, M, 3} has range 4 and
    // becomes -0.25 and 0.75. A constant row has range zero and keeps its values.
    RunRowCases(EDTNORMRANGE, {{{2, 4}, {1, 2}}, {{3, 3}, {3, 3}}, {{-1, M, 3}, {-0.25f, M, 0.75f}}},
                "EDTNORMRANGE");
}

TEST(TransformKernels, UnitConversions)
{
    // The result is 10 to the power -x: 2 gives 0.01. For -36 the result is missing although 1e36
    // would still fit a float, so the cut-off lies before the real overflow.
    RunRowCases(EDTABS2REF, {{{0, 2, 40, -40, 36, -36, M, 1e-37f}, {1, 0.01f, 0, M, 0, M, M, 1}}},
                "EDTABS2REF");
    // The result is -log10(x), so 0.01 gives 2. Zero and negative input have no logarithm and give
    // missing; 1e-37 is treated like zero although its logarithm is finite.
    RunRowCases(EDTREF2ABS, {{{0.01f, 0, -1, 1, M, 1e-37f}, {2, M, M, 0, M, M}}}, "EDTREF2ABS");
    // The result is (1 - x)^2 / (2x): 0.5 gives 0.25 / 1, and 2 gives 1 / 4, also 0.25. Zero and
    // the tiny 1e-37 as divisor give missing.
    RunRowCases(EDTREF2KM, {{{0.5f, 1, 0, M, 2, 1e-37f}, {0.25f, 0, M, M, 0.25f, M}}}, "EDTREF2KM");
}

TEST(TransformKernels, RowsAreIndependentAcrossTiles)
{
    // More rows than one tile: every row normalised by its own mean.
    const int32_t rows = 700, cols = 3;
    std::vector<float> a(rows * cols);
    // Row i holds (i + 1) times 1, 2, 3, so its mean is 2(i + 1) and the normalised value is (j +
    // 1) / 2 whatever the row. A row divided by the mean of another would miss that value by the
    // ratio of the two row numbers.
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < cols; ++j)
            a[i + j * rows] = static_cast<float>((i + 1) * (j + 1));
    EDTNORMMEAN(a.data(), rows, cols);
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < cols; ++j)
            ASSERT_TRUE(test::NearRel(a[i + j * rows], (j + 1) / 2.0, 1e-6)) << i << "," << j;
}

TEST(TransformKernels, AddedNoiseOfZeroChangesNothing)
{
    SBlock b = SBlock::FromRows({{1, M, 3}, {4, 5, 6}});
    const std::vector<float> before = b.data;
    EDTADDNOISE(b.data.data(), b.rows, b.cols, 0.0f, 0.0f);
    EXPECT_EQ(b.data, before);
    // With real amplitudes the noise itself is not predicted: some cell must change, while the
    // missing cell must keep its exact marker.
    EDTADDNOISE(b.data.data(), b.rows, b.cols, 1.0f, 10.0f);
    EXPECT_EQ(b.Row(0)[1], M);
    EXPECT_NE(b.data, before);
}

// ---- moving average -------------------------------------------------------------------------

TEST(TransformKernels, MovingAverage)
{
    // seg is the window length in columns, centred on the cell being computed.
    struct Case {
        int32_t seg;
        std::vector<float> in, out;
    };
    // Windows are cut at the row ends and average only the cells present. In the first case
    // position 1 is (1 + 2) / 2 = 1.5, position 3 is (2 + 3) / 2 = 2.5 and the missing position 4
    // is filled with (3 + 5) / 2 = 4. A cell stays missing only if its whole window is missing, as
    // at both ends of the second case.
    const Case cases[] = {
        {3, {1, 2, 3, M, 5}, {1.5f, 2, 2.5f, 4, 5}},
        {3, {M, M, 7, M, M}, {M, 7, 7, 7, M}},
        {3, {1, M, 3}, {1, 2, 3}},
        {5, {1, 2, 3, 4, 5, 6}, {2, 2.5f, 3, 4, 4.5f, 5}},
    };
    for (const Case& c : cases) {
        // Two equal rows make the stride 2, so a kernel that walked memory as if the cells of a
        // row were adjacent would give wrong values.
        SBlock b = SBlock::FromRows({c.in, c.in});
        std::vector<float> work(b.cols);
        // Starts at -1 to show that this kernel writes 0 on success; EDTSGOLAY in contrast leaves
        // the status alone.
        int32_t status = -1;
        EDTMOVINGAVG(b.data.data(), b.rows, b.cols, c.seg, work.data(), b.cols, status);
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(test::NearOrMissing(b.Row(0), c.out));
        EXPECT_TRUE(test::NearOrMissing(b.Row(1), c.out));
    }
}

TEST(TransformKernels, MovingAverageWorkLength)
{
    test::ScriptedHooks hooks;
    // Lets the kernel carry on after the report, so that the returned status and the untouched row
    // can be looked at.
    hooks.SetContinueOnInternalError(true);
    SBlock b = SBlock::FromRows({{1, 2, 3}});
    // One float short: the work array needs an element per column, here 3.
    std::vector<float> work(2);
    int32_t status = 0;
    EDTMOVINGAVG(b.data.data(), 1, 3, 3, work.data(), 2, status);
    EXPECT_EQ(status, kKernelRefused);
    EXPECT_EQ(b.Row(0), (std::vector<float>{1, 2, 3}));
    EXPECT_NE(hooks.LastInternalError().find("EDTMOVINGAVG 1"), std::string::npos);
}

// ---- Savitzky-Golay -------------------------------------------------------------------------

struct SCoefCase {
    // Points to the left and right of the centre, polynomial order and derivative order; the
    // window has nl + nr + 1 points.
    int32_t nl, nr, m, ld;
    // Integer numerators over the common denominator den, leftmost point first, so entry k belongs
    // to the offset k - nl.
    std::vector<double> num;
    double den;
};

TEST(SavitzkyGolay, PublishedConvolutionWeights)
{
    const SCoefCase cases[] = {
        {2, 2, 2, 0, {-3, 12, 17, 12, -3}, 35},
        {2, 2, 2, 1, {-2, -1, 0, 1, 2}, 10},
        {2, 2, 2, 2, {2, -1, -2, -1, 2}, 14},
        {2, 2, 3, 1, {1, -8, 0, 8, -1}, 12},
        {3, 3, 2, 0, {-2, 3, 6, 7, 6, 3, -2}, 21},
        {3, 3, 4, 0, {5, -30, 75, 131, 75, -30, 5}, 231},
        {0, 2, 1, 0, {5, 2, -1}, 6},
        {1, 1, 0, 0, {1, 1, 1}, 3},
    };
    for (const SCoefCase& c : cases) {
        // The filler is far from any expected weight, so an entry the routine fails to write shows
        // up.
        std::vector<float> coef(c.nl + c.nr + 1, -99.0f);
        ASSERT_EQ(SGolayCoefficients(c.nl, c.nr, c.m, c.ld, coef.data()), 0);
        for (size_t k = 0; k < coef.size(); ++k)
            EXPECT_TRUE(test::NearRel(coef[k], c.num[k] / c.den, 1e-6, 1e-7))
                << c.nl << "," << c.nr << "," << c.m << "," << c.ld << " at " << k;
    }
    float coef[3];
    EXPECT_EQ(SGolayCoefficients(1, 1, 3, 0, coef), kSGolaySingular); // fewer points than terms
    // A second derivative of a straight line is refused as a bad argument, which callers can tell
    // from the singular system above.
    EXPECT_EQ(SGolayCoefficients(1, 1, 1, 2, coef), kKernelRefused);
}

TEST(SavitzkyGolay, PolynomialsAreReproducedAndEdgesAreMissing)
{
    // 600 rows (more than one tile), row i: y = a_i + b_i p + c_i p^2 over positions p = 0..11.
    const int32_t rows = 600, cols = 12;
    // The three coefficients repeat with periods 7, 13 and 5, so neighbouring rows differ and a
    // value taken from the wrong row is noticed.
    auto coefs = [](int32_t i) {
        return std::array<double, 3>{0.5 * (i % 7), 1.0 - 0.01 * (i % 13), 0.25 - 0.001 * (i % 5)};
    };
    std::vector<float> smooth(rows * cols), deriv;
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t p = 0; p < cols; ++p) {
            const auto k = coefs(i);
            smooth[i + p * rows] = static_cast<float>(k[0] + k[1] * p + k[2] * p * p);
        }
    // Must be copied before the first call, because the filter overwrites its input.
    deriv = smooth;
    std::vector<float> c(cols), work(cols);
    int32_t status = 0;
    EDTSGOLAY(smooth.data(), rows, cols, 2, 2, 2, 0, c.data(), work.data(), cols, status);
    ASSERT_EQ(status, 0);
    // A cubic fits a quadratic exactly, so the first derivative at p must be b + 2cp. The lopsided
    // window of 3 left and 2 right also shows whether the two sides get mixed up.
    EDTSGOLAY(deriv.data(), rows, cols, 3, 2, 3, 1, c.data(), work.data(), cols, status);
    ASSERT_EQ(status, 0);
    for (int32_t i = 0; i < rows; ++i) {
        const auto k = coefs(i);
        for (int32_t p = 0; p < cols; ++p) {
            const float s = smooth[i + p * rows];
            const float d = deriv[i + p * rows];
            // Positions without a full window are missing: 0, 1, 10 and 11 here. The derivative
            // below loses position 2 as well because its window reaches 3 to the left.
            if (p < 2 || p >= cols - 2)
                ASSERT_EQ(s, M) << i << "," << p;
            else
                ASSERT_TRUE(test::NearRel(s, k[0] + k[1] * p + k[2] * p * p, 1e-5, 1e-3)) << i << "," << p;
            if (p < 3 || p >= cols - 2)
                ASSERT_EQ(d, M) << i << "," << p;
            else
                ASSERT_TRUE(test::NearRel(d, k[1] + 2 * k[2] * p, 1e-5, 1e-3)) << i << "," << p;
        }
    }
}

TEST(SavitzkyGolay, SmallWorkArraysGiveSmallTilesWithTheSameResult)
{
    const int32_t rows = 9, cols = 7;
    std::vector<float> a(rows * cols), b;
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < cols; ++j)
            a[i + j * rows] = std::sin(0.3f * static_cast<float>(i) + 0.7f * static_cast<float>(j));
    b = a;
    std::vector<float> c(cols), w(cols);
    int32_t status = 0;
    // nl = 3: the ring of 4 columns allows one row per tile with 7 work floats.
    EDTSGOLAY(a.data(), rows, cols, 3, 3, 2, 1, c.data(), w.data(), cols, status);
    ASSERT_EQ(status, 0);
    for (int32_t i = 0; i < rows; ++i) {
        const float* x = b.data() + i;
        // Seven columns leave only column 3 with a full window. Its weights are the offsets -3..3
        // divided by the sum of their squares, 9 + 4 + 1 + 1 + 4 + 9 = 28; the input comes from
        // the copy b because a is already filtered.
        const double expect = (-3.0 * x[0] - 2.0 * x[rows] - x[2 * rows] + x[4 * rows] + 2.0 * x[5 * rows] +
                               3.0 * x[6 * rows]) /
                              28.0;
        EXPECT_TRUE(test::NearRel(a[i + 3 * rows], expect, 1e-5, 1e-6)) << i;
    }
}

TEST(SavitzkyGolay, RowRangesSideBySideGiveTheBytesOfOneThread)
{
    // 1000 rows (not a multiple of the split's blocks), missing cells in a few rows only, so that
    // some ranges take the missing path and others not.
    const int32_t rows = 1000, cols = 40;
    std::vector<float> a(static_cast<size_t>(rows) * cols);
    for (int32_t j = 0; j < cols; ++j)
        for (int32_t i = 0; i < rows; ++i)
            a[size_t(i) + size_t(j) * rows] =
                std::sin(0.013f * float(i) + 0.29f * float(j)) * (1.0f + 0.001f * float(i));
    const float M = MISSVAL();
    // With blocks of 256 rows these rows fall into the first, third and last block, and the second
    // block has no missing cell.
    a[5 + size_t(12) * rows] = M;
    a[700 + size_t(0) * rows] = M;
    a[999 + size_t(39) * rows] = M;
    for (const auto& [nl, nr, order, deriv] :
         std::vector<std::array<int32_t, 4>>{{7, 7, 2, 1}, {3, 2, 3, 1}, {0, 4, 2, 0}, {5, 5, 4, 2}}) {
        SCOPED_TRACE(testing::Message() << nl << " " << nr << " " << order << " " << deriv);
        std::vector<float> one = a, split = a, c(cols), w(cols);
        int32_t s1 = 0, s2 = 0;
        EDTSGOLAY(one.data(), rows, cols, nl, nr, order, deriv, c.data(), w.data(), cols, s1);
        // Ranges of one block each, last first: any order and any split must give the same bytes.
        std::vector<int32_t> seen;
        // A split gets the number of blocks and must call body on half-open ranges that together
        // cover 0..count once. This one runs on the calling thread, so seen needs no lock.
        const RowSplit backwards = [&](int64_t, int32_t count,
                                       const std::function<void(int32_t, int32_t)>& body) {
            for (int32_t k = count - 1; k >= 0; --k) {
                seen.push_back(k);
                body(k, k + 1);
            }
        };
        EDTSGOLAY(split.data(), rows, cols, nl, nr, order, deriv, c.data(), w.data(), cols, s2, backwards);
        ASSERT_EQ(s1, 0);
        ASSERT_EQ(s2, 0);
        // Shows that the kernel really used the split with more than one block; otherwise the byte
        // comparison would prove nothing.
        EXPECT_GT(seen.size(), 1u);
        // Bytes rather than values: == would accept 0 for -0, and the result must not depend on
        // the split in any bit.
        EXPECT_EQ(0, std::memcmp(one.data(), split.data(), one.size() * sizeof(float)));
        EXPECT_TRUE(ISMISS(split[5 + size_t(12) * rows]));
    }
}

/// Every value of the filtered block `got` (rows x cols, column-major) against the plain window
/// sum of `a` in window order with the coefficients c: the bytes, the missing marker at the edges
/// and where a window holds a missing value.
void ExpectPlainWindowSums(const std::vector<float>& a, const std::vector<float>& got, int32_t rows,
                           int32_t cols, int32_t nl, int32_t nr, const std::vector<float>& c)
{
    for (int32_t j = 0; j < cols; ++j)
        for (int32_t i = 0; i < rows; ++i) {
            float want = M;
            // The window j - nl .. j + nr has to lie fully inside the row. For 90 columns and 7
            // points on both sides that leaves columns 7 to 82.
            if (j >= nl && j + nr < cols) {
                // Summed in float from the leftmost point on. Float addition is not associative,
                // so a kernel that regroups the terms or accumulates in double can differ in the
                // last bits and fail the byte comparison.
                float sum = 0.0f;
                bool miss = false;
                for (int32_t k = -nl; k <= nr; ++k) {
                    const float v = a[size_t(i) + size_t(j + k) * rows];
                    // The sum keeps running over the marker; the result is simply dropped
                    // afterwards if any cell of the window was missing.
                    miss = miss || ISMISS(v);
                    sum += c[size_t(k + nl)] * v;
                }
                want = miss ? M : sum;
            }
            const float v = got[size_t(i) + size_t(j) * rows];
            ASSERT_EQ(std::memcmp(&v, &want, sizeof v), 0) << "row " << i << " column " << j;
        }
}

TEST(SavitzkyGolay, EachValueHasTheBytesOfItsWindowSummedInOrder)
{
    // 75 rows (two groups of 32 and some left over), 90 columns (steps of four and columns left
    // over), missing cells in a few rows, windows short and long (71 terms)
    const int32_t rows = 75, cols = 90;
    std::vector<float> a(static_cast<size_t>(rows) * cols);
    for (int32_t j = 0; j < cols; ++j)
        for (int32_t i = 0; i < rows; ++i)
            a[size_t(i) + size_t(j) * rows] =
                std::cos(0.07f * float(i) - 0.23f * float(j)) * (2.0f + 0.01f * float(i));
    // Rows 3 and 40 lie in the two groups of 32, rows 74 and 70 among the eleven left over.
    // Columns 0 and 89 are reached only by the outermost full windows.
    a[3 + size_t(20) * rows] = M;
    a[40 + size_t(21) * rows] = M;
    a[74 + size_t(89) * rows] = M;
    a[70 + size_t(0) * rows] = M;
    for (const auto& [nl, nr, order, deriv] : std::vector<std::array<int32_t, 4>>{{7, 7, 2, 1},
                                                                                  {3, 2, 3, 1},
                                                                                  {0, 4, 2, 0},
                                                                                  {5, 0, 2, 0},
                                                                                  {5, 5, 4, 2},
                                                                                  {28, 28, 3, 1},
                                                                                  {35, 35, 2, 0}}) {
        SCOPED_TRACE(testing::Message() << nl << " " << nr << " " << order << " " << deriv);
        std::vector<float> got = a, c(cols), w(cols);
        int32_t status = 0;
        EDTSGOLAY(got.data(), rows, cols, nl, nr, order, deriv, c.data(), w.data(), cols, status);
        ASSERT_EQ(status, 0);
        // The filter leaves its weights in c, and these are used for the expected sums. So this
        // checks the summation alone; the weights have tests of their own.
        ExpectPlainWindowSums(a, got, rows, cols, nl, nr, c);
    }
}

TEST(SavitzkyGolay, TilesAndRowRangesGiveTheBytesOfTheWindowSums)
{
    // 1,050 rows: two tiles of 512 rows and 26 left over (16-row vectors and single rows), the
    // split's blocks of 256 rows; 37 columns; missing cells in the first tile and in the last rows
    const int32_t rows = 1050, cols = 37;
    std::vector<float> a(static_cast<size_t>(rows) * cols);
    for (int32_t j = 0; j < cols; ++j)
        for (int32_t i = 0; i < rows; ++i)
            a[size_t(i) + size_t(j) * rows] =
                std::sin(0.011f * float(i) + 0.37f * float(j)) * (1.5f + 0.002f * float(i % 97));
    // Row 1049 is the very last row. Row 1040 is the first one after the 16-row vector that starts
    // at 1024, so vector and single-row code both meet rows with and without missing cells.
    a[100 + size_t(17) * rows] = M;
    a[1049 + size_t(3) * rows] = M;
    a[1040 + size_t(30) * rows] = M;
    const RowSplit inTurn = [](int64_t, int32_t count, const std::function<void(int32_t, int32_t)>& body) {
        // Hands out two blocks at a time and clamps the end: 1,050 rows make five blocks, given as
        // 0-2, 2-4 and 4-5.
        for (int32_t k = 0; k < count; k += 2)
            body(k, std::min(count, k + 2));
    };
    for (const auto& [nl, nr, order, deriv] :
         std::vector<std::array<int32_t, 4>>{{7, 7, 2, 1}, {3, 5, 3, 2}, {1, 1, 2, 0}, {0, 6, 2, 1}}) {
        for (const bool split : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << nl << " " << nr << " " << order << " " << deriv << " " << split);
            std::vector<float> got = a, c(cols), w(cols);
            int32_t status = 0;
            EDTSGOLAY(got.data(), rows, cols, nl, nr, order, deriv, c.data(), w.data(), cols, status,
                      split ? inTurn : RowSplit{});
            ASSERT_EQ(status, 0);
            ExpectPlainWindowSums(a, got, rows, cols, nl, nr, c);
        }
    }
}

TEST(SavitzkyGolay, EveryOtherRowGivesTheBytesOfTheCopy)
{
    // every other row of 1,061 rows (531 rows: two blocks of 256 and 19 left over), 90 columns
    // with missing cells, windows short, long (more than 64 terms) and one-sided; with and without
    // a split: the bytes of the filter on a copy of those rows, the rows between untouched
    const int32_t height = 1061, rows = 531, cols = 90;
    std::vector<float> a(static_cast<size_t>(height) * cols);
    for (int32_t j = 0; j < cols; ++j)
        for (int32_t i = 0; i < height; ++i)
            a[size_t(i) + size_t(j) * height] =
                std::cos(0.017f * float(i) - 0.31f * float(j)) * (1.0f + 0.003f * float(i % 41));
    // Written as twice the row number in the copy: copy rows 7, 300 and 530 lie in the first
    // block, the second block and the 19 rows left over.
    a[2 * 7 + size_t(30) * height] = M;
    a[2 * 530 + size_t(89) * height] = M;
    a[2 * 300 + size_t(2) * height] = M;
    const RowSplit inTurn = [](int64_t, int32_t count, const std::function<void(int32_t, int32_t)>& body) {
        // One block at a time, last block first, so the result cannot lean on ascending order.
        for (int32_t k = count - 1; k >= 0; --k)
            body(k, k + 1);
    };
    // The last window has 71 terms, which leaves only columns 40 to 59 with a full window.
    for (const auto& [nl, nr, order, deriv] : std::vector<std::array<int32_t, 4>>{
             {7, 7, 2, 1}, {3, 5, 3, 2}, {1, 1, 2, 0}, {0, 6, 2, 1}, {6, 0, 2, 1}, {40, 30, 4, 1}}) {
        for (const bool split : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << nl << " " << nr << " " << order << " " << deriv << " " << split);
            std::vector<float> copy(static_cast<size_t>(rows) * cols), c(cols), w(cols);
            for (int32_t j = 0; j < cols; ++j)
                for (int32_t i = 0; i < rows; ++i)
                    copy[size_t(i) + size_t(j) * rows] = a[size_t(2 * i) + size_t(j) * height];
            int32_t s1 = 0, s2 = 0;
            EDTSGOLAY(copy.data(), rows, cols, nl, nr, order, deriv, c.data(), w.data(), cols, s1);
            std::vector<float> got = a;
            std::vector<float*> colPtr(cols);
            // Each pointer is the top of a column in the full block; the kernel itself steps over
            // two rows at a time, and rows counts the filtered rows, not the height.
            for (int32_t j = 0; j < cols; ++j)
                colPtr[size_t(j)] = got.data() + size_t(j) * height;
            EDTSGOLAYEVERYOTHER(colPtr.data(), rows, cols, nl, nr, order, deriv, c.data(), s2,
                                split ? inTurn : RowSplit{});
            ASSERT_EQ(s1, 0);
            ASSERT_EQ(s2, 0);
            for (int32_t j = 0; j < cols; ++j)
                for (int32_t i = 0; i < height; ++i) {
                    // Even rows must match the filtered copy at half the row number; odd rows must
                    // still hold the bytes of the input.
                    const float want = i % 2 == 0 && i / 2 < rows ? copy[size_t(i / 2) + size_t(j) * rows]
                                                                  : a[size_t(i) + size_t(j) * height];
                    const float v = got[size_t(i) + size_t(j) * height];
                    ASSERT_EQ(std::memcmp(&v, &want, sizeof v), 0) << "row " << i << " column " << j;
                }
        }
    }
}

TEST(SavitzkyGolay, MissingInputStaysMissing)
{
    std::vector<float> row{0, 1, 4, 9, 16, M, 36, 49, 64, 81, 100};
    // The second row is complete, so it shows that a missing cell spoils windows of its own row
    // only.
    SBlock b = SBlock::FromRows({row, {0, 1, 4, 9, 16, 25, 36, 49, 64, 81, 100}});
    std::vector<float> c(b.cols), w(b.cols);
    int32_t status = 0;
    EDTSGOLAY(b.data.data(), b.rows, b.cols, 2, 2, 2, 1, c.data(), w.data(), b.cols, status);
    ASSERT_EQ(status, 0);
    // First derivative of p^2 is 2p; windows that hold position 5 are missing.
    EXPECT_TRUE(test::NearOrMissing(b.Row(0), {M, M, 4, M, M, M, M, M, 16, M, M}, 1e-5));
    EXPECT_TRUE(test::NearOrMissing(b.Row(1), {M, M, 4, 6, 8, 10, 12, 14, 16, M, M}, 1e-5));
}

TEST(SavitzkyGolay, ChecksAreReportedInOrder)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    SBlock b = SBlock::FromRows({std::vector<float>(20, 1.0f)});
    const std::vector<float> before = b.data;
    std::vector<float> c(20), w(20);
    int32_t status = 0;
    // The window fits the 20 columns and its 15 points outnumber the 14 terms of order 13, so it
    // is the order itself that is turned down.
    EDTSGOLAY(b.data.data(), 1, 20, 7, 7, 13, 0, c.data(), w.data(), 20, status);
    ASSERT_EQ(hooks.internalErrors.size(), 1u);
    EXPECT_NE(hooks.internalErrors[0].find("EDTSGOLAY 6"), std::string::npos);
    EXPECT_EQ(status, kKernelRefused);
    EXPECT_EQ(b.data, before);

    // Cleared before every call so that the counts and positions below belong to that call alone.
    hooks.internalErrors.clear();
    status = 0;
    // Two wrong arguments at once: a work length of 19 for 20 columns and a third derivative of
    // order 2. Both are reported, in the order of their numbers, before the kernel gives up.
    EDTSGOLAY(b.data.data(), 1, 20, 1, 1, 2, 3, c.data(), w.data(), 19, status);
    ASSERT_EQ(hooks.internalErrors.size(), 2u);
    EXPECT_NE(hooks.internalErrors[0].find("EDTSGOLAY 1"), std::string::npos);
    EXPECT_NE(hooks.internalErrors[1].find("EDTSGOLAY 5"), std::string::npos);
    EXPECT_EQ(status, kKernelRefused);
    EXPECT_EQ(b.data, before);

    hooks.internalErrors.clear();
    status = 0;
    // Order 3 has four terms for three points. This comes to light as a singular system and has a
    // status of its own, but the data is still untouched because the weights are worked out before
    // any row is filtered.
    EDTSGOLAY(b.data.data(), 1, 20, 1, 1, 3, 0, c.data(), w.data(), 20, status);
    ASSERT_EQ(hooks.internalErrors.size(), 1u);
    EXPECT_NE(hooks.internalErrors[0].find("EDTSGOLAY 7"), std::string::npos);
    EXPECT_EQ(status, kSGolaySingular);
    EXPECT_EQ(b.data, before);

    // Fresh hooks that were not told to continue: the report now ends in an exception instead of a
    // status.
    test::ScriptedHooks decline;
    EXPECT_THROW(EDTSGOLAY(b.data.data(), 1, 20, -1, 1, 2, 0, c.data(), w.data(), 20, status),
                 CInternErrException);
}

TEST(SavitzkyGolay, StatusIsLeftAsGivenOnSuccess)
{
    SBlock b = SBlock::FromRows({{1, 2, 3, 4, 5}});
    std::vector<float> c(5), w(5);
    // An arbitrary value that has to survive. Callers must therefore set the status before the
    // call, as a leftover error code would look like a new failure.
    int32_t status = 77;
    EDTSGOLAY(b.data.data(), 1, 5, 1, 1, 1, 0, c.data(), w.data(), 5, status);
    EXPECT_EQ(status, 77);
    EXPECT_TRUE(test::NearOrMissing(b.Row(0), {M, 2, 3, 4, M}));
}

TEST(SavitzkyGolay, LuSolvesAPermutedSystem)
{
    // A = [[0, 2], [3, 1]] needs a row swap; A x = (4, 5) has x = (1, 2).
    double a[4] = {0, 3, 2, 1};
    int32_t indx[2];
    int32_t status = 0;
    // Replaces a by its factors and records the row swaps in indx; LUSOLVE needs both unchanged
    // and overwrites the right-hand side with the solution.
    LUFACTOR(a, 2, 2, indx, status);
    ASSERT_EQ(status, 0);
    double b[2] = {4, 5};
    LUSOLVE(a, 2, 2, indx, b);
    EXPECT_NEAR(b[0], 1.0, 1e-12);
    EXPECT_NEAR(b[1], 2.0, 1e-12);
    // Column-major, so the second row is all zero and no pivot is left for the second column.
    double z[4] = {1, 0, 1, 0};
    LUFACTOR(z, 2, 2, indx, status);
    EXPECT_EQ(status, kSGolaySingular);
}

// ---- Norris derivative ----------------------------------------------------------------------

std::vector<float> Norris(std::vector<float> row, int32_t seg, int32_t gap, int32_t* pStatus = nullptr)
{
    // The row is taken by value, so callers keep their input and can compare the returned row with
    // it.
    const int32_t n = static_cast<int32_t>(row.size());
    // Both work arrays take 2n + 3 floats for n columns.
    std::vector<float> w(2 * n + 3), d(2 * n + 3);
    int32_t status = -1;
    EDTDERNORRIS(row.data(), 1, n, seg, gap, w.data(), d.data(), 2 * n + 3, status);
    if (pStatus)
        *pStatus = status;
    return row;
}

TEST(NorrisDerivative, WorkedExamples)
{
    std::vector<float> sq;
    for (int p = 1; p <= 10; ++p)
        sq.push_back(static_cast<float>(p * p));
    const std::vector<float> r = Norris(sq, 3, 2);
    // The derivative of p squared is 2p, met from the third place on: 6, 8, .. 16. The first two
    // places give 3 and 4.3 instead of 2 and 4, and the last two are not compared.
    EXPECT_TRUE(test::NearOrMissing(std::vector<float>(r.begin(), r.begin() + 8),
                                    {3, 4.3f, 6, 8, 10, 12, 14, 16}, 1e-5));
    EXPECT_TRUE(test::NearRel(Norris(sq, 3, 4)[4], 8.0, 1e-5));
}

TEST(NorrisDerivative, LinearRowGivesOneEverywhereForEveryWindow)
{
    for (int32_t n = 5; n <= 24; ++n) {
        std::vector<float> lin;
        for (int32_t p = 1; p <= n; ++p)
            lin.push_back(static_cast<float>(p));
        // Runs through odd segments and even gaps as long as seg + gap <= n + 1, the limit for a
        // window that fits. For n = 5 only segment 3 with gap 2 qualifies. The slope must be 1 at
        // the row ends too, where there is less data to work with.
        for (int32_t seg = 3; seg <= 9; seg += 2)
            for (int32_t gap = seg - 1; seg + gap <= n + 1; gap += 2) {
                int32_t status = -1;
                const std::vector<float> r = Norris(lin, seg, gap, &status);
                ASSERT_EQ(status, 0);
                ASSERT_TRUE(test::NearOrMissing(r, std::vector<float>(n, 1.0f), 1e-5))
                    << "n " << n << " seg " << seg << " gap " << gap;
            }
    }
}

TEST(NorrisDerivative, MissingInputMakesItsWindowsMissing)
{
    std::vector<float> lin{1, 2, 3, 4, M, 6, 7, 8, 9, 10};
    // With segment 3 and gap 2 a value depends on cells up to two places away, so the missing
    // fifth cell blanks places 3 to 7.
    EXPECT_TRUE(test::NearOrMissing(Norris(lin, 3, 2), {1, 1, M, M, M, M, M, 1, 1, 1}, 1e-5));
}

TEST(NorrisDerivative, RefusesWindowsThatDoNotFit)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    int32_t status = 0;
    const std::vector<float> row{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(Norris(row, 5, 4, &status), row); // 5 + 4 > 6 + 1
    EXPECT_EQ(status, kKernelRefused);
    // A window that does not fit is an ordinary refusal given by status alone, without an internal
    // error.
    EXPECT_TRUE(hooks.internalErrors.empty());

    std::vector<float> four{1, 2, 3, 4};
    std::vector<float> w(11), d(11);
    // Four columns are reported, yet the kernel still computes the row. The status still holds the
    // earlier refusal here, so the 0 below shows that this kernel sets it on success.
    EDTDERNORRIS(four.data(), 1, 4, 3, 2, w.data(), d.data(), 11, status);
    ASSERT_EQ(hooks.internalErrors.size(), 1u);
    EXPECT_NE(hooks.internalErrors[0].find("EDTDERNORRIS 1"), std::string::npos);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(test::NearOrMissing(four, {1, 1, 1, 1}, 1e-5));

    // One float more than 2 * 4 + 3 = 11: the length is checked as well, under a number of its
    // own.
    std::vector<float> w2(12), d2(12);
    EDTDERNORRIS(four.data(), 1, 4, 3, 2, w2.data(), d2.data(), 12, status);
    EXPECT_NE(hooks.LastInternalError().find("EDTDERNORRIS 2"), std::string::npos);
}

// Sizes near the int32 limit are compared in 64 bits: none wraps past its check.
TEST(TransformKernels, HugeWindowsAreRefusedOrStayInsideTheRow)
{
    constexpr int32_t kBig = 2147483647;
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    const std::vector<float> row{1, 2, 3, 4, 5, 6};
    int32_t status = 0;
    EXPECT_EQ(Norris(row, 3, kBig - 1, &status), row);
    EXPECT_EQ(status, kKernelRefused);
    // In 32 bits the sum of segment and gap would wrap to -3 and pass as smaller than 7.
    EXPECT_EQ(Norris(row, kBig, kBig - 1, &status), row);
    EXPECT_EQ(status, kKernelRefused);

    // The window lengths nl + nr + 1 are 2^31, 2^32 - 1 and 2^31; in 32 bits they would turn
    // negative and seem to fit six columns.
    for (const auto& [nl, nr] : {std::pair{kBig - 1, 1}, std::pair{kBig, kBig}, std::pair{1, kBig - 1}}) {
        hooks.internalErrors.clear();
        std::vector<float> a = row, c(6), w(6);
        status = 0;
        EDTSGOLAY(a.data(), 1, 6, nl, nr, 2, 0, c.data(), w.data(), 6, status);
        EXPECT_EQ(status, kKernelRefused) << nl << " " << nr;
        EXPECT_EQ(a, row);
        ASSERT_FALSE(hooks.internalErrors.empty());
        EXPECT_NE(hooks.internalErrors[0].find("EDTSGOLAY 2"), std::string::npos);
    }
    std::vector<float> coef(8, -1.0f);
    // The array has room for 8 weights only, so the refusal must come before anything is written.
    EXPECT_EQ(SGolayCoefficients(kBig, kBig, 12, 0, coef.data()), kKernelRefused);

    SBlock b = SBlock::FromRows({{1, 2, 3, 4, 5}});
    std::vector<float> work(5);
    // An oversized segment is no error here: the window is cut to the row, and every cell becomes
    // the mean of 1..5, which is 3.
    EDTMOVINGAVG(b.data.data(), 1, 5, kBig, work.data(), 5, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(test::NearOrMissing(b.Row(0), {3, 3, 3, 3, 3}));

    std::vector<float> g{1, 2, 3, 4, 5, 6};
    // All three rows form one group, whose means 2 and 5 go into the first row; the other rows
    // keep their values.
    EDTAVERAGE(g.data(), 3, 2, 1, kBig, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(test::NearOrMissing(g, {2, 2, 3, 5, 5, 6}));
}

// ---- averaging ------------------------------------------------------------------------------

TEST(TransformKernels, AveragingGroups)
{
    // Mode 1, F = 2 on 5 rows: rows (1, 2), (3, 4), (5) into rows 1, 3 and 5.
    std::vector<float> a{1, 3, 5, 7, 9, M, M, 4, M, 8};
    int32_t status = -1;
    EDTAVERAGE(a.data(), 5, 2, 1, 2, status);
    EXPECT_EQ(status, 0);
    // The mean replaces the first row of its group and the remaining rows stay as they were, hence
    // the 3 and the 7. Missing cells are left out of the mean: in the second column (4, M) gives
    // 4, and (M, M) stays missing.
    EXPECT_TRUE(test::NearOrMissing(a, {2, 3, 6, 7, 9, M, M, 4, M, 8}));

    // Mode 2, F = 3 on 4 columns of one row: columns (1..3) and (4).
    std::vector<float> b{1, 2, M, 7};
    EDTAVERAGE(b.data(), 1, 4, 2, 3, status);
    EXPECT_TRUE(test::NearOrMissing(b, {1.5f, 2, M, 7}));

    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    std::vector<float> c{2, 4};
    EDTAVERAGE(c.data(), 1, 2, 7, 2, status); // reported, then averaged as variables
    EXPECT_EQ(hooks.LastInternalError().find("EDTAVERAGE") != std::string::npos, true);
    EXPECT_TRUE(test::NearOrMissing(c, {3, 4}));
    // A group size of zero is refused by status, since no groups can be formed from it.
    EDTAVERAGE(c.data(), 1, 2, 1, 0, status);
    EXPECT_EQ(status, kKernelRefused);
}

} // namespace
