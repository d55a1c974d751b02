#include "engine/Msc.h"

#include "KernelCases.h"
#include "ResultStore.h"
#include "base/MissingValue.h"
#include "engine/EngineHost.h"
#include "engine/Threads.h"
#include "kernels/EngineSupport.h"
#include "kernels/MscKernel.h"
#include "support/Blocks.h"
#include "support/Numeric.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using kernel_test::SameBytes;

const float M = fMissing;

/// MSCTRANS over a block of columns: the status it gives (-1 when it sets none).
int32_t Trans(test::SColumnBlock& d, int32_t refOption, int32_t type, float& mean, float* ref,
              const int32_t* sampleFlags = nullptr, const int32_t* varFlags = nullptr)
{
    int32_t status = -1;
    MSCTRANS(d.data.data(), d.rows, d.cols, refOption, type, sampleFlags, varFlags, mean, ref, status);
    return status;
}

/// An n x m block, column after column, whose cell (i, j) is f(i, j).
template <class F>
std::vector<float> ColumnMajor(int32_t n, int32_t m, F f)
{
    std::vector<float> x(static_cast<size_t>(n) * m);
    for (int32_t j = 0; j < m; ++j)
        for (int32_t i = 0; i < n; ++i)
            x[i + static_cast<size_t>(j) * n] = f(i, j);
    return x;
}

struct STransCase {
    const char* name;
    std::vector<std::vector<float>> rows;
    int32_t type;
    std::vector<int32_t> sampleFlags, varFlags;
    std::vector<std::vector<float>> expected;
    std::vector<float> reference;
    float mean;
};

TEST(Msc, TransformationComputingTheReference)
{
    const STransCase cases[] = {
        {"full",
         {{1, 2, 3}, {2, 4, 6}},
         MSC_TYPE_FULL,
         {},
         {},
         {{1.5f, 3, 4.5f}, {1.5f, 3, 4.5f}},
         {1.5f, 3, 4.5f},
         3},
        {"offset",
         {{1, 2, 3}, {2, 4, 6}},
         MSC_TYPE_OFFSET,
         {},
         {},
         {{2, 3, 4}, {1, 3, 5}},
         {1.5f, 3, 4.5f},
         3},
        {"slope",
         {{1, 2, 3}, {2, 4, 6}},
         MSC_TYPE_SLOPE,
         {},
         {},
         {{1.5f, 3, 4.5f}, {1.5f, 3, 4.5f}},
         {1.5f, 3, 4.5f},
         0},
        // A left-out variable is corrected with the fit of the others (offsets 0, slopes 2/3, 4/3).
        {"left-out variable",
         {{1, 2, 3, 10}, {2, 4, 6, 7}},
         MSC_TYPE_FULL,
         {0, 0},
         {0, 0, 0, 1},
         {{1.5f, 3, 4.5f, 15}, {1.5f, 3, 4.5f, 5.25f}},
         {1.5f, 3, 4.5f, M},
         3},
        // A left-out sample is corrected with its own fit but stays out of the reference.
        {"left-out sample",
         {{1, 2, 3}, {2, 4, 6}, {10, 0, 5}},
         MSC_TYPE_FULL,
         {0, 0, 1},
         {},
         {{1.5f, 3, 4.5f}, {1.5f, 3, 4.5f}, {0, 6, 3}},
         {1.5f, 3, 4.5f},
         3},
        // A sample equal to 2 r + 3 is corrected to r; the reference itself is unchanged.
        {"affine",
         {{1, 5, 2, 4}, {5, 13, 7, 11}},
         MSC_TYPE_FULL,
         {0, 1},
         {},
         {{1, 5, 2, 4}, {1, 5, 2, 4}},
         {1, 5, 2, 4},
         3},
    };
    for (const STransCase& c : cases) {
        auto d = test::SColumnBlock::FromRows(c.rows);
        std::vector<float> ref(d.cols, -1.0f);
        float mean = -1.0f;
        const int32_t status = Trans(d, MSC_REF_COMPUTE, c.type, mean, ref.data(),
                                     c.sampleFlags.empty() ? nullptr : c.sampleFlags.data(),
                                     c.varFlags.empty() ? nullptr : c.varFlags.data());
        ASSERT_EQ(status, 0) << c.name;
        for (int32_t i = 0; i < d.rows; ++i)
            EXPECT_TRUE(test::NearOrMissing(d.Row(i), c.expected[i], 1e-5)) << c.name << " row " << i;
        EXPECT_TRUE(test::NearOrMissing(ref, c.reference)) << c.name;
        EXPECT_TRUE(test::NearRel(mean, c.mean, 1e-6, 1e-6)) << c.name;
    }
}

TEST(Msc, TransformationWithAGivenReference)
{
    auto d = test::SColumnBlock::FromRows({{3, 5, 7}, {0, 2, M}});
    std::vector<float> ref{1, 2, 3};
    const std::vector<float> refBefore = ref;
    float mean = 2;
    const int32_t flags[] = {0, 1}; // the second sample is out of the (unused) reference
    ASSERT_EQ(Trans(d, MSC_REF_GIVEN, MSC_TYPE_FULL, mean, ref.data(), flags), 0);
    EXPECT_EQ(ref, refBefore);
    EXPECT_TRUE(test::NearOrMissing(d.Row(0), {1, 2, 3}));
    EXPECT_TRUE(test::NearOrMissing(d.Row(1), {1, 2, M})); // 2 r - 2: missing stays missing
}

TEST(Msc, NoSpreadInTheReferenceIsNoSolutionAndChangesNothing)
{
    auto d = test::SColumnBlock::FromRows({{1, 1, 1}, {2, 2, 2}});
    const std::vector<float> before = d.data;
    std::vector<float> ref(3);
    float mean = 0;
    EXPECT_EQ(Trans(d, MSC_REF_COMPUTE, MSC_TYPE_FULL, mean, ref.data()), MSC_STATUS_NO_SOLUTION);
    EXPECT_EQ(d.data, before);
    // Offset only needs no slope.
    EXPECT_EQ(Trans(d, MSC_REF_COMPUTE, MSC_TYPE_OFFSET, mean, ref.data()), 0);
    EXPECT_TRUE(test::NearOrMissing(d.Row(0), {1.5f, 1.5f, 1.5f}));
}

TEST(Msc, InvalidTypeAndOptionAreReportedThenDefaulted)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    auto d = test::SColumnBlock::FromRows({{1, 2, 3}, {2, 4, 6}});
    std::vector<float> ref(3, 0.0f);
    float mean = 0;
    const int32_t status = Trans(d, 5, 9, mean, ref.data());
    ASSERT_EQ(hooks.internalErrors.size(), 2u);
    EXPECT_NE(hooks.internalErrors[0].find("DOMSC 1"), std::string::npos);
    EXPECT_NE(hooks.internalErrors[1].find("DOMSC 2"), std::string::npos);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(test::NearOrMissing(d.Row(1), {1.5f, 3, 4.5f}));
}

TEST(Msc, MissingIncludedCellIsReported)
{
    auto d = test::SColumnBlock::FromRows({{1, 2, 3, 4}, {3, M, 7, 9}});
    const std::vector<float> before = d.data;
    std::vector<float> ref{1, 2, 3, 4};
    float mean = 2.5f;
    {
        test::ScriptedHooks decline;
        EXPECT_THROW(Trans(d, MSC_REF_GIVEN, MSC_TYPE_FULL, mean, ref.data()), CInternErrException);
        EXPECT_EQ(d.data, before);
    }
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    const int32_t status = Trans(d, MSC_REF_GIVEN, MSC_TYPE_FULL, mean, ref.data());
    EXPECT_NE(hooks.LastInternalError().find("DOMSC 3"), std::string::npos);
    ASSERT_EQ(status, 0);
    // The second sample is 2 r + 1 over the variables it has.
    EXPECT_TRUE(test::NearOrMissing(d.Row(0), {1, 2, 3, 4}, 1e-5));
    EXPECT_TRUE(test::NearOrMissing(d.Row(1), {1, M, 3, 4}, 1e-5));
}

TEST(Msc, MissingCellWhileComputingTheReference)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    auto d = test::SColumnBlock::FromRows({{1, 2, 3}, {2, 4, 6}, {3, M, 9}});
    std::vector<float> ref(3);
    float mean = 0;
    const int32_t status = Trans(d, MSC_REF_COMPUTE, MSC_TYPE_FULL, mean, ref.data());
    EXPECT_NE(hooks.LastInternalError().find("DOMSC 3"), std::string::npos);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(test::NearOrMissing(ref, {2, 3, 6}));            // means of the values present
    EXPECT_TRUE(test::NearRel(mean, 3.75, 1e-6));                // mean of the eight values present
    EXPECT_TRUE(test::NearOrMissing(d.Row(2), {2, M, 6}, 1e-5)); // 1.5 r over the variables it has
}

TEST(Msc, MissingReferenceArrayIsRefused)
{
    auto d = test::SColumnBlock::FromRows({{1, 2, 3}, {2, 4, 6}});
    const std::vector<float> before = d.data;
    float mean = 0;
    EXPECT_EQ(Trans(d, MSC_REF_COMPUTE, MSC_TYPE_FULL, mean, nullptr), MSC_STATUS_BAD_ARGS);
    EXPECT_EQ(d.data, before);
}

TEST(Msc, LeftOutCellsMayBeMissingWithoutReport)
{
    test::ScriptedHooks hooks; // declines: a report would throw
    auto d = test::SColumnBlock::FromRows({{1, 2, 3, M}, {2, 4, 6, 8}, {M, 0, 0, 0}});
    std::vector<float> ref(4);
    float mean = 0;
    const int32_t sf[] = {0, 0, 1}, vf[] = {0, 0, 0, 1};
    EXPECT_EQ(Trans(d, MSC_REF_COMPUTE, MSC_TYPE_FULL, mean, ref.data(), sf, vf), 0);
    EXPECT_TRUE(test::NearOrMissing(d.Row(0), {1.5f, 3, 4.5f, M}));
    EXPECT_TRUE(test::NearOrMissing(d.Row(1), {1.5f, 3, 4.5f, 6}));
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST(Msc, ManyRowsAndColumnsMatchTheDirectFormula)
{
    // 37 x 29 (row and column counts not multiples of the partial-sum width), sample i is
    // c_i r + o_i exactly: every corrected row equals the reference.
    const int32_t n = 37, m = 29;
    std::vector<float> base(m);
    for (int32_t j = 0; j < m; ++j)
        base[j] = 1.0f + 0.5f * static_cast<float>((j * 7) % 11);
    std::vector<float> x = ColumnMajor(
        n, m, [&](int32_t i, int32_t j) { return (0.5f + 0.05f * i) * base[j] + (0.1f * (i % 5) - 0.2f); });
    std::vector<float> ref(m);
    float mean = 0;
    int32_t status = -1;
    MSCTRANS(x.data(), n, m, MSC_REF_COMPUTE, MSC_TYPE_FULL, nullptr, nullptr, mean, ref.data(), status);
    ASSERT_EQ(status, 0);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < m; ++j)
            ASSERT_TRUE(test::NearRel(x[i + static_cast<size_t>(j) * n], ref[j], 1e-5)) << i << "," << j;
}

TEST(Msc, OneAndFourThreadsGiveTheSameBytes)
{
    // Large enough for the passes to be split (2,100 rows, not a multiple of the row blocks).
    const int32_t n = 2100, m = 60;
    std::vector<float> x0 = ColumnMajor(n, m, [](int32_t i, int32_t j) {
        return (0.7f + 0.0003f * float(i)) * (1.0f + 0.4f * std::sin(0.2f * float(j))) +
               0.01f * float((i * 7 + j) % 23);
    });
    std::vector<int32_t> sampleFlags(n, 0), varFlags(m, 0);
    for (int32_t i = 0; i < n; i += 9)
        sampleFlags[i] = 1;
    varFlags[3] = varFlags[40] = 1;
    std::vector<float> withMissingLeftOut = x0;
    withMissingLeftOut[9 + static_cast<size_t>(5) * n] = M; // a left-out sample: the general fit
    struct SCase {
        const char* name;
        const std::vector<float>* x;
        int32_t refOption, type;
        bool bFlags;
    } const cases[] = {
        {"full, computed", &x0, MSC_REF_COMPUTE, MSC_TYPE_FULL, false},
        {"offset, computed, flags", &x0, MSC_REF_COMPUTE, MSC_TYPE_OFFSET, true},
        {"slope, computed, flags", &x0, MSC_REF_COMPUTE, MSC_TYPE_SLOPE, true},
        {"full, given", &x0, MSC_REF_GIVEN, MSC_TYPE_FULL, true},
        {"full, missing cell of a left-out sample", &withMissingLeftOut, MSC_REF_COMPUTE, MSC_TYPE_FULL,
         true},
    };
    std::vector<float> given(m);
    for (int32_t j = 0; j < m; ++j)
        given[j] = 1.0f + 0.4f * std::sin(0.2f * float(j));
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> out[2], ref[2];
        float mean[2] = {};
        for (int32_t t = 0; t < 2; ++t) {
            SetEngineThreads(t == 0 ? 1 : 4);
            out[t] = *c.x;
            ref[t] = given;
            mean[t] = 1.5f;
            int32_t status = -1;
            MSCTRANS(out[t].data(), n, m, c.refOption, c.type, c.bFlags ? sampleFlags.data() : nullptr,
                     c.bFlags ? varFlags.data() : nullptr, mean[t], ref[t].data(), status);
            ASSERT_EQ(status, 0);
        }
        SetEngineThreads(0);
        EXPECT_TRUE(SameBytes(out[0], out[1]));
        EXPECT_TRUE(SameBytes(ref[0], ref[1]));
        EXPECT_TRUE(SameBytes(mean[0], mean[1]));
        EXPECT_NE(out[0], *c.x);
    }
}

// The fit that corrects each block of rows as soon as its slopes are known gives the bytes of
// the fit followed by the correction: full and slope-only fits, computed and given references,
// left-out samples and variables, a row without slope (marked missing), rows left over after the
// blocks, one and four threads; and where a cell is too large for it, the fit does not correct.
TEST(Msc, CorrectionWithinTheFitGivesTheBytesOfTheCorrectionAfterIt)
{
    const int32_t n = 1301, m = 43;
    std::vector<float> x0 = ColumnMajor(n, m, [](int32_t i, int32_t j) {
        return (0.6f + 0.0005f * float(i)) * (1.0f + 0.3f * std::cos(0.3f * float(j))) +
               0.02f * float((i * 11 + j) % 19);
    });
    for (int32_t j = 0; j < m; ++j)
        x0[17 + static_cast<size_t>(j) * n] = 0.0f; // slope 0: the row missing
    std::vector<float> large = x0;
    large[3 + static_cast<size_t>(7) * n] = 2e9f;
    std::vector<int32_t> sampleFlags(n, 0), varFlags(m, 0);
    for (int32_t i = 0; i < n; i += 7)
        sampleFlags[i] = 1;
    varFlags[5] = varFlags[30] = 1;
    std::vector<float> given(m);
    for (int32_t j = 0; j < m; ++j)
        given[j] = 1.0f + 0.3f * std::cos(0.3f * float(j));
    struct SCase {
        const char* name;
        const std::vector<float>* x;
        bool computeRef, flags, fused;
        int32_t type;
    } const cases[] = {
        {"full, computed", &x0, true, false, true, MSC_TYPE_FULL},
        {"full, computed, flags", &x0, true, true, true, MSC_TYPE_FULL},
        {"slope, given, flags", &x0, false, true, true, MSC_TYPE_SLOPE},
        {"full, given", &x0, false, false, true, MSC_TYPE_FULL},
        {"a cell too large", &large, true, false, false, MSC_TYPE_FULL},
    };
    for (const SCase& c : cases)
        for (int32_t threads : {1, 4}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << threads << " threads");
            SetEngineThreads(threads);
            const RowSplit split = EngineRowSplit(int64_t{n} * m);
            const int32_t* sf = c.flags ? sampleFlags.data() : nullptr;
            const int32_t* vf = c.flags ? varFlags.data() : nullptr;
            std::vector<float> after = *c.x, within = *c.x, a1(n), b1(n), s1(n), a2(n), b2(n), s2(n);
            std::vector<float> r1 = given, r2 = given;
            float rbar1 = 1.25f, rbar2 = 1.25f;
            int32_t st1 = -1, st2 = -1;
            MscFit(after.data(), n, m, a1.data(), b1.data(), s1.data(), sf, vf, r1.data(), rbar1,
                   c.computeRef, c.type, st1, split);
            ASSERT_EQ(st1, MSC_STATUS_OK);
            MscCorrect(after.data(), n, m, a1.data(), b1.data(), split);
            bool corrected = false;
            MscFit(within.data(), n, m, a2.data(), b2.data(), s2.data(), sf, vf, r2.data(), rbar2,
                   c.computeRef, c.type, st2, split, within.data(), &corrected);
            ASSERT_EQ(st2, MSC_STATUS_OK);
            EXPECT_EQ(corrected, c.fused);
            if (!corrected)
                MscCorrect(within.data(), n, m, a2.data(), b2.data(), split);
            EXPECT_TRUE(SameBytes(after, within));
            EXPECT_TRUE(SameBytes(a1, a2));
            EXPECT_TRUE(SameBytes(b1, b2));
            EXPECT_TRUE(IsMiss(within[17]));
        }
    SetEngineThreads(0);
}

// The plain formulas of the fit and the correction with a reference computed from the block:
// eight-lane column means, row means and numerators over the columns in order, divisions.
struct SPlainMsc {
    std::vector<float> r, s, a, b, y;
    float rbar = 0.0f;
};

SPlainMsc PlainMsc(const std::vector<float>& x, int32_t n, int32_t m)
{
    SPlainMsc e;
    e.r.assign(m, 0.0f);
    e.s.assign(n, 0.0f);
    e.a.assign(n, 0.0f);
    e.b.assign(n, 0.0f);
    e.y = x;
    const int32_t n8 = n / 8 * 8;
    for (int32_t j = 0; j < m; ++j) {
        const float* col = &x[static_cast<size_t>(j) * n];
        float lane[8] = {};
        for (int32_t i = 0; i < n8; ++i)
            lane[i % 8] += col[i] / float(n);
        float sum = 0.0f;
        for (float l : lane)
            sum += l;
        for (int32_t i = n8; i < n; ++i)
            sum += col[i] / float(n);
        e.r[j] = sum;
        e.rbar += sum / float(m);
        for (int32_t i = 0; i < n; ++i)
            e.s[i] += col[i] / float(m);
    }
    float den = 0.0f;
    for (int32_t j = 0; j < m; ++j) {
        const float dj = e.r[j] - e.rbar;
        den += dj * dj;
        for (int32_t i = 0; i < n; ++i)
            e.b[i] += (x[i + static_cast<size_t>(j) * n] - e.s[i]) * dj;
    }
    for (int32_t i = 0; i < n; ++i) {
        e.b[i] = e.b[i] / den;
        e.a[i] = e.s[i] - e.b[i] * e.rbar;
    }
    auto missing = [](float v) { return v > kMissBandLowF && v < kMissBandHighF; };
    for (int32_t j = 0; j < m; ++j)
        for (int32_t i = 0; i < n; ++i) {
            float& v = e.y[i + static_cast<size_t>(j) * n];
            const float q = (v - e.a[i]) / e.b[i];
            const bool noRow = e.b[i] == 0.0f || missing(e.b[i]) || missing(e.a[i]) ||
                               !std::isfinite(e.a[i]) || !std::isfinite(e.b[i]);
            v = noRow || missing(v) || missing(v - e.a[i]) || !std::isfinite(q) ? MISSVAL() : q;
        }
    return e;
}

/// The fit's outputs have the bytes of the plain formulas'.
void ExpectPlainBytes(const SPlainMsc& e, const std::vector<float>& r, float rbar,
                      const std::vector<float>& s, const std::vector<float>& a, const std::vector<float>& b,
                      const std::vector<float>& y)
{
    EXPECT_TRUE(SameBytes(e.r, r)) << "reference";
    EXPECT_TRUE(SameBytes(e.rbar, rbar)) << "reference mean";
    EXPECT_TRUE(SameBytes(e.s, s)) << "row means";
    EXPECT_TRUE(SameBytes(e.a, a)) << "offsets";
    EXPECT_TRUE(SameBytes(e.b, b)) << "slopes";
    EXPECT_TRUE(SameBytes(e.y, y)) << "corrected block";
}

// One cell of an odd-sized block (a row within the first groups of rows, or among the last rows
// of the last column) set to a value near the bounds that decide the fit's path; the fit gives
// the bytes of the plain formula, one thread and four: eight-lane column means, row means over
// the columns in order, numerators over the columns in order, slopes by division, correction by
// division. Up to 1e9 in magnitude the fit corrects x itself, beyond it the correction is left to
// MscCorrect; the ends of the missing band (not missing, but their squares overflow), NaN and
// infinity leave no slope; a value strictly inside the band is missing and reported.
TEST(Msc, CellsNearTheBoundsGiveThePlainFormulasBytes)
{
    const int32_t n = 1003, m = 67; // large enough to be split; 16-row and 8-row groups and a tail
    std::vector<float> x0 = ColumnMajor(n, m, [](int32_t i, int32_t j) {
        return (0.7f + 0.0004f * float(i)) * (1.0f + 0.3f * std::sin(0.25f * float(j))) +
               0.015f * float((i * 13 + j) % 29);
    });
    const float inf = std::numeric_limits<float>::infinity();
    struct SCase {
        const char* name;
        float value;
        bool ok, within, missing;
    } const cases[] = {
        {"none", x0[5 + 2 * static_cast<size_t>(n)], true, true, false},
        {"1e9", 1e9f, true, true, false},
        {"-1e9", -1e9f, true, true, false},
        {"beyond 1e9", std::nextafter(1e9f, inf), true, false, false},
        {"negative zero", -0.0f, true, true, false},
        {"band's lower end", kMissBandLowF, false, false, false},
        {"band's upper end", kMissBandHighF, false, false, false},
        {"inside the band", std::nextafter(kMissBandHighF, -inf), true, false, true},
        {"NaN", std::numeric_limits<float>::quiet_NaN(), false, false, false},
        {"infinity", -inf, false, false, false},
    };
    const size_t cells[] = {5 + 2 * static_cast<size_t>(n), (n - 1) + static_cast<size_t>(m - 1) * n};
    for (const SCase& c : cases)
        for (size_t cell : cells)
            for (int32_t threads : {1, 4}) {
                SCOPED_TRACE(testing::Message()
                             << c.name << ", cell " << cell << ", " << threads << " threads");
                std::vector<float> x = x0;
                x[cell] = c.value;
                test::ScriptedHooks hooks;
                hooks.SetContinueOnInternalError(true);
                SetEngineThreads(threads);
                const RowSplit split = EngineRowSplit(int64_t{n} * m);
                std::vector<float> a(n), b(n), s(n), r(m);
                float rbar = 0.0f;
                int32_t status = -1;
                bool corrected = false;
                std::vector<float> y = x;
                MscFit(y.data(), n, m, a.data(), b.data(), s.data(), nullptr, nullptr, r.data(), rbar, true,
                       MSC_TYPE_FULL, status, split, y.data(), &corrected);
                SetEngineThreads(0);
                EXPECT_EQ(hooks.internalErrors.size(), c.missing ? 1u : 0u);
                if (c.missing)
                    continue;
                ASSERT_EQ(status, c.ok ? MSC_STATUS_OK : MSC_STATUS_NO_SOLUTION);
                EXPECT_EQ(corrected, c.within);
                if (!c.ok) {
                    EXPECT_TRUE(SameBytes(x, y));
                    continue;
                }
                if (!corrected)
                    MscCorrect(y.data(), n, m, a.data(), b.data(), split);

                ExpectPlainBytes(PlainMsc(x, n, m), r, rbar, s, a, b, y);
            }
}

// A block of a million cells (an odd number of rows and columns) whose means take their
// quotients without dividing, with one cell (within the groups of columns and rows) set to a
// value at the ends of that range or beyond them, and a column of zeros of either sign: the fit
// and the correction give the plain formulas' bytes on one thread and four. A missing cell is
// reported; NaN and infinity leave no slope and the block as it was.
TEST(Msc, LargeBlocksGiveThePlainFormulasBytes)
{
    const int32_t n = 1037, m = 1013;
    std::vector<float> x0 = ColumnMajor(n, m, [](int32_t i, int32_t j) {
        return (0.7f + 0.0004f * float(i)) * (1.0f + 0.3f * std::sin(0.01f * float(j))) +
               0.015f * float((i * 13 + j) % 29) - 0.2f;
    });
    for (int32_t i = 0; i < n; ++i)
        x0[i + static_cast<size_t>(9) * n] = i % 3 == 0 ? -0.0f : 0.0f;
    const float inf = std::numeric_limits<float>::infinity();
    struct SCase {
        const char* name;
        float value;
        bool ok = true, missing = false, column = false;
    } const cases[] = {
        {"none", x0[21 + 6 * static_cast<size_t>(n)]},
        {"2^-30", 0x1p-30f},
        {"below 2^-30", std::nextafter(0x1p-30f, 0.0f)},
        {"-2^-31", -0x1p-31f},
        {"smallest subnormal", std::numeric_limits<float>::denorm_min()},
        {"smallest normal", std::numeric_limits<float>::min()},
        {"1e9", 1e9f},
        {"beyond 1e9", std::nextafter(1e9f, inf)},
        {"-2.5e15", -2.5e15f},
        {"inside the missing band", std::nextafter(kMissBandHighF, -inf), true, true},
        // a whole column: quotients below the smallest normal float, one unit of the last place
        // from the divisions' by the reciprocal, survive into the column's mean
        {"a column of 0x1.3525a2p-123", 0x1.3525a2p-123f, true, false, true},
        {"NaN", std::numeric_limits<float>::quiet_NaN(), false},
        {"infinity", inf, false},
    };
    const size_t cell = 21 + 6 * static_cast<size_t>(n);
    for (const SCase& c : cases) {
        std::vector<float> x = x0;
        x[cell] = c.value;
        if (c.column)
            std::fill_n(x.begin() + static_cast<ptrdiff_t>(cell - 21), n, c.value);
        const SPlainMsc e = PlainMsc(x, n, m);
        for (int32_t threads : {1, 4}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << threads << " threads");
            test::ScriptedHooks hooks;
            hooks.SetContinueOnInternalError(true);
            SetEngineThreads(threads);
            const RowSplit split = EngineRowSplit(int64_t{n} * m);
            std::vector<float> y = x, a(n), b(n), s(n), r(m);
            float rbar = 0.0f;
            int32_t status = -1;
            bool corrected = false;
            MscFit(y.data(), n, m, a.data(), b.data(), s.data(), nullptr, nullptr, r.data(), rbar, true,
                   MSC_TYPE_FULL, status, split, y.data(), &corrected);
            SetEngineThreads(0);
            EXPECT_EQ(hooks.internalErrors.size(), c.missing ? 1u : 0u);
            if (c.missing)
                continue;
            if (!c.ok) {
                EXPECT_EQ(status, MSC_STATUS_NO_SOLUTION);
                EXPECT_TRUE(SameBytes(x, y));
                continue;
            }
            ASSERT_EQ(status, MSC_STATUS_OK);
            if (!corrected)
                MscCorrect(y.data(), n, m, a.data(), b.data(), split);
            ExpectPlainBytes(e, r, rbar, s, a, b, y);
        }
    }
}

// ---- model through the engine callbacks ------------------------------------------------------

TEST(MscModel, StoresReferenceAndCoefficients)
{
    test::CResultStore store(1050);
    CEngineRun run(&store);
    auto d = test::SColumnBlock::FromRows({{1, 2, 3, 10}, {2, 4, 6, 7}});
    const int32_t vf[] = {0, 0, 0, 1};
    int32_t status = -1, fileStatus = -1;
    MSCMODEL(d.data.data(), d.rows, d.cols, MSC_REF_COMPUTE, MSC_TYPE_FULL, nullptr, vf, status, fileStatus);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(fileStatus, 0);
    EXPECT_FLOAT_EQ(store.At(kMscMeanId, 1, 1), 3.0f);
    const test::SBlock& r = store.Get(kMscMeanVarId);
    ASSERT_EQ(r.rows, 1);
    ASSERT_EQ(r.cols, 4);
    EXPECT_TRUE(test::NearOrMissing(r.v, {1.5f, 3, 4.5f, M}));
    const test::SBlock& a = store.Get(kMscACoeffId);
    const test::SBlock& b = store.Get(kMscBCoeffId);
    ASSERT_EQ(a.rows, 2);
    ASSERT_EQ(a.cols, 1);
    EXPECT_TRUE(test::NearOrMissing(a.v, {0, 0}, 1e-5));
    EXPECT_TRUE(test::NearOrMissing(b.v, {2.0f / 3, 4.0f / 3}, 1e-5));
    EXPECT_TRUE(test::NearOrMissing(d.Row(1), {1.5f, 3, 4.5f, 5.25f}, 1e-5));
}

TEST(MscModel, ExistingModelGivesTheReference)
{
    test::CResultStore model(1050);
    const float mean = 2.0f;
    const float ref[] = {1, 2, 3};
    model.SaveResultMatrix(kMscMeanId, &mean, 1, 1, 1, 1, 1);
    model.SaveResultMatrix(kMscMeanVarId, ref, 1, 3, 1, 3, 1);
    test::CResultStore store(1050);
    store.models.push_back(&model);
    CEngineRun run(&store);

    auto d = test::SColumnBlock::FromRows({{3, 5, 7}});
    int32_t status = -1, fileStatus = -1;
    MSCMODEL(d.data.data(), d.rows, d.cols, MSC_REF_GIVEN, MSC_TYPE_FULL, nullptr, nullptr, status,
             fileStatus);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(test::NearOrMissing(d.Row(0), {1, 2, 3}));
    EXPECT_FALSE(store.Has(kMscMeanVarId)); // a given reference is not stored again
    EXPECT_TRUE(test::NearOrMissing(store.Get(kMscBCoeffId).v, {2}));
    EXPECT_TRUE(test::NearOrMissing(store.Get(kMscACoeffId).v, {1}));
}

TEST(MscModel, FailuresLeaveTheDataAndTellTheCallbackStatus)
{
    auto d = test::SColumnBlock::FromRows({{1, 2, 3}, {2, 4, 6}});
    const std::vector<float> before = d.data;
    int32_t status = -1, fileStatus = -1;
    {
        // Reading: the model lacks its matrices (the store's check declines: internal error).
        test::ScriptedHooks hooks;
        test::CResultStore empty(1050);
        test::CResultStore store(1050);
        store.models.push_back(&empty);
        CEngineRun run(&store);
        MSCMODEL(d.data.data(), d.rows, d.cols, MSC_REF_GIVEN, MSC_TYPE_FULL, nullptr, nullptr, status,
                 fileStatus);
        EXPECT_EQ(status, MSC_STATUS_LOAD_FAILED);
        EXPECT_EQ(fileStatus, 101);
        EXPECT_EQ(d.data, before);
    }
    {
        // Storing: the third save (offsets) fails with a full disk.
        test::CResultStore store(1050);
        store.failSaveAt = 2;
        CEngineRun run(&store);
        MSCMODEL(d.data.data(), d.rows, d.cols, MSC_REF_COMPUTE, MSC_TYPE_FULL, nullptr, nullptr, status,
                 fileStatus);
        EXPECT_EQ(status, MSC_STATUS_SAVE_FAILED);
        EXPECT_EQ(fileStatus, 1000 + CFileException::diskFull);
        EXPECT_EQ(d.data, before);
    }
}

} // namespace
