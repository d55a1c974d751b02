// The leverage-corrected residual variances summed four columns (or many samples) at a time give
// the bytes of the sums taken element by element with the guarded division, also where a quotient
// fails, a residual is missing or not a number, a leverage reaches 1 or a count is zero.

#include "engine/ResidualStats.h"
#include "base/MissingValue.h"
#include "kernels/GuardedMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

// Checks RESVARLEV (per variable) and RESVARSAMLEV (per sample) against plain loops that define
// the right answer. Both sides start from the same buffer filled with -1, run for one component
// count a from 0 to kA, and are compared with memcmp. The references must keep their order of
// operations, since a regrouped product or sum can round differently and change the last bit.
constexpr int32_t kA = 3;

/// Element (r, c) of an (A + 1)-row array (r from 0, c from 1).
size_t R0(int32_t r, int32_t c)
{
    return static_cast<size_t>(r) + static_cast<size_t>(c - 1) * (kA + 1);
}

/// The statistics element by element, as the guarded division gives them.
double Quotient(double x, double y, bool& ok)
{
    int32_t flag = 0;
    const double q = SAFEDIVIDEDBL(x, y, flag);
    ok = (flag & 1) != 0;
    return q;
}

// Fills row a of var with one sum per variable; the other rows stay untouched. Leverages are read
// only for a > 0, since L has no entry for zero components.
void ColumnReference(const float* res, float* var, int32_t n, const int32_t* count, int32_t centred,
                     int32_t m, const float* L, int32_t a)
{
    for (int32_t k = 1; k <= m; ++k) {
        const int32_t nc = count[k - 1] - centred;
        // Here d / m is the divisor before the leverage correction. With m = 11, nc = 36 and a =
        // 3, d = 396 - 108 = 288 and the divisor is about 26.2; with a = 0 it is simply nc. Once
        // the components use up the degrees of freedom, d is zero or negative and the variance is
        // missing.
        const double d = static_cast<double>(m) * nc - static_cast<double>(a) * std::max(nc, m);
        if (d <= 0.0) {
            var[R0(a, k)] = fMissing;
            continue;
        }
        double s = 0.0;
        bool failed = false;
        for (int32_t i = 0; i < n && !failed; ++i) {
            const float r = res[static_cast<size_t>(i) + static_cast<size_t>(k - 1) * n];
            if (IsMissEngine(r))
                continue;
            double w = 1.0;
            if (a > 0) {
                // Leverages are stored by sample, kA to each, so component a of sample i is at (a
                // - 1) + i x kA.
                const double h = 1.0 - L[static_cast<size_t>(a - 1) + static_cast<size_t>(i) * kA];
                w = h * h;
            }
            bool ok = false;
            const double v = Quotient(static_cast<double>(r) * r, w * (d / m), ok);
            // One failed quotient makes the whole variable missing, whatever has been summed
            // before it, so the loop can stop there.
            if (ok)
                s += v;
            else
                failed = true;
        }
        var[R0(a, k)] = failed ? fMissing : static_cast<float>(s);
    }
}

// The per-sample counterpart divides by the corrected count of values and uses no degrees of
// freedom. The order of the two early exits matters: a sample without values is missing even if
// its leverage has reached 1.
void SampleReference(const float* res, float* val, int32_t n, int32_t m, const int32_t* count, int32_t a,
                     const float* L)
{
    for (int32_t i = 0; i < n; ++i) {
        double w = 1.0;
        bool atOne = false;
        if (a > 0) {
            const float h = L[static_cast<size_t>(a - 1) + static_cast<size_t>(i) * kA];
            atOne = h >= 1.0f;
            w = (1.0 - h) * (1.0 - h);
        }
        if (count[i] == 0) {
            val[R0(a, i + 1)] = fMissing;
            continue;
        }
        // At a leverage of 1 or more the result is 0 and nothing is divided. ColumnReference has
        // no such exit: there 1.25 gives the weight 0.0625, and exactly 1 gives a zero divisor.
        if (atOne) {
            val[R0(a, i + 1)] = 0.0f;
            continue;
        }
        double s = 0.0;
        bool failed = false;
        for (int32_t k = 0; k < m && !failed; ++k) {
            const float r = res[static_cast<size_t>(i) + static_cast<size_t>(k) * n];
            if (IsMissEngine(r))
                continue;
            bool ok = false;
            const double v = Quotient(static_cast<double>(r) * r, w * count[i], ok);
            if (ok)
                s += v;
            else
                failed = true;
        }
        val[R0(a, i + 1)] = failed ? fMissing : static_cast<float>(s);
    }
}

TEST(ResidualStats, LeverageVariancesHaveTheBytesOfTheElementwiseSums)
{
    // Neither size is a multiple of four (37 = 9 x 4 + 1, 11 = 2 x 4 + 3), so the left-over
    // elements are covered as well.
    const int32_t n = 37, m = 11;
    std::mt19937 gen(4);
    std::normal_distribution<float> g(0.0f, 1.0f);
    std::vector<float> res(static_cast<size_t>(n) * m), L(static_cast<size_t>(kA) * n);
    for (float& v : res)
        v = g(gen) * 3.0f;
    for (float& v : L)
        v = std::abs(g(gen)) * 0.1f;
    // The same counts serve variables in one call and samples in the other, so the array must be
    // as long as the larger of the two.
    std::vector<int32_t> count(static_cast<size_t>(std::max(n, m)), n);
    // the awkward elements
    res[5] = fMissing;
    res[static_cast<size_t>(3 + 2 * n)] = std::numeric_limits<float>::quiet_NaN();
    res[static_cast<size_t>(8 + 6 * n)] = 0.0f;
    // The square, about 1e-60, is too small for a float but not for a double, so the squaring has
    // to be done in double. The same holds for 3e38 below, whose square is about 9e76.
    res[static_cast<size_t>(9 + 7 * n)] = 1e-30f;
    res[static_cast<size_t>(10 + 9 * n)] = 3e38f;
    L[static_cast<size_t>(1 + 4 * kA)] = 1.0f;  // sample 5 at leverage 1 (component 2)
    L[static_cast<size_t>(1 + 6 * kA)] = 1.25f; // above 1
    count[7] = 0;                               // sample 8 / variable 8 without values
    // With centring nc = 1, so d = 11 - 11a: positive without components, and zero or less from
    // the first one on, where the variance turns missing.
    count[9] = 2;                               // variable 10 with too few for its divisor
    for (int32_t a = 0; a <= kA; ++a) {
        SCOPED_TRACE(a);
        // The -1 in the rows that are not computed is compared too, so a write outside row a is
        // caught. Comparing bytes also tells -0 from 0 and lets identical NaN patterns match,
        // which == would not.
        std::vector<float> want(R0(kA, std::max(n, m)) + 1, -1.0f), got = want;
        ColumnReference(res.data(), want.data(), n, count.data(), 1, m, L.data(), a);
        RESVARLEV(res.data(), got.data(), n, count.data(), 1, m, kA, L.data(), a);
        EXPECT_EQ(std::memcmp(want.data(), got.data(), want.size() * sizeof(float)), 0);
        std::fill(want.begin(), want.end(), -1.0f);
        std::fill(got.begin(), got.end(), -1.0f);
        SampleReference(res.data(), want.data(), n, m, count.data(), a, L.data());
        RESVARSAMLEV(res.data(), got.data(), n, m, count.data(), kA, a, L.data());
        EXPECT_EQ(std::memcmp(want.data(), got.data(), want.size() * sizeof(float)), 0);
    }
}

TEST(ResidualStats, LeverageVariancesOfEightColumnsAtOnceHaveTheBytesOfTheElementwiseSums)
{
    // 27 columns (three groups of eight and three left over), 45 samples (five blocks of eight and
    // five left over): a clean table, then one awkward element per case
    const int32_t n = 45, m = 27;
    // Rows and columns count from 0 here, so column 10 lies in the second group of eight (8 to
    // 15), and rows 40 to 44 are the samples left over.
    struct SCase {
        const char* name;
        int32_t row, col;
        float value;
        float leverage; // given to sample `row` at every component (< 0: unchanged)
    };
    const SCase cases[] = {
        {"clean", 0, 0, 0.0f, -1.0f},
        {"not a number in the second group", 41, 10, std::numeric_limits<float>::quiet_NaN(), -1.0f},
        {"infinite in the third group", 3, 17, std::numeric_limits<float>::infinity(), -1.0f},
        {"missing in the third group", 44, 20, fMissing, -1.0f},
        {"missing in the last block of samples", 42, 5, fMissing, -1.0f},
        {"largest and smallest squares", 7, 1, 3e38f, -1.0f},
        {"smallest square", 9, 2, 1e-45f, -1.0f},
        {"leverage 1 (a zero divisor)", 12, 0, 0.5f, 1.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The same seed is used for every case, so the tables differ only in the element and
        // leverage that the case sets.
        std::mt19937 gen(11);
        std::normal_distribution<float> g(0.0f, 1.0f);
        std::vector<float> res(static_cast<size_t>(n) * m), L(static_cast<size_t>(kA) * n);
        for (float& v : res)
            v = g(gen) * 2.0f;
        for (float& v : L)
            v = std::abs(g(gen)) * 0.1f;
        res[static_cast<size_t>(c.row) + static_cast<size_t>(c.col) * n] = c.value;
        if (c.leverage >= 0.0f)
            for (int32_t a = 0; a < kA; ++a)
                L[static_cast<size_t>(a) + static_cast<size_t>(c.row) * kA] = c.leverage;
        // All counts are 45, so nc = 44 and d = 27 x 44 - 44a stays positive up to a = 3 (1056).
        // No variable is missing for want of degrees of freedom, which leaves the awkward element
        // as the only special condition.
        std::vector<int32_t> count(static_cast<size_t>(std::max(n, m)), n);
        for (int32_t a = 0; a <= kA; ++a) {
            SCOPED_TRACE(a);
            std::vector<float> want(R0(kA, std::max(n, m)) + 1, -1.0f), got = want;
            ColumnReference(res.data(), want.data(), n, count.data(), 1, m, L.data(), a);
            RESVARLEV(res.data(), got.data(), n, count.data(), 1, m, kA, L.data(), a);
            EXPECT_EQ(std::memcmp(want.data(), got.data(), want.size() * sizeof(float)), 0);
            std::fill(want.begin(), want.end(), -1.0f);
            std::fill(got.begin(), got.end(), -1.0f);
            SampleReference(res.data(), want.data(), n, m, count.data(), a, L.data());
            RESVARSAMLEV(res.data(), got.data(), n, m, count.data(), kA, a, L.data());
            EXPECT_EQ(std::memcmp(want.data(), got.data(), want.size() * sizeof(float)), 0);
        }
    }
}

} // namespace
