/*
 * Checks CSVDArray, which splits a column-major matrix into U, W and V either by SVD or by NIPALS,
 * and the inverses, rank and condition number derived from them. The calls have an order: SetArray
 * with a buffer registers the data, SetArray with two flags decomposes it, and the Calc functions
 * then fill the products that the getters return. Results are compared with stored reference
 * values or with small matrices whose answer can be worked out by hand. The NIPALS routine is a
 * process-wide hook that a test can replace. The last test covers CIndexSorter, which orders an
 * index array by the values it points to.
 */
#include "numeric/SvdArray.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "numeric/IndexSorter.h"

#include "support/Numeric.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

#include "SvdReference.inc"

// An SVD array over its own copy of a column-major matrix.
struct Svd {
    // Declared before `a`, so it is built first and destroyed last. The array reads this buffer
    // again at each decomposition, so it must not be resized or moved while `a` is in use.
    std::vector<float> data;
    CSVDArray a;
    Svd(std::vector<float> x, int32_t rows, int32_t cols) : data(std::move(x))
    {
        // Registers the buffer and its shape; nothing is decomposed until SetArray is called with
        // the two flags.
        a.SetArray(data.data(), rows, cols);
    }
};

std::vector<float> ReferenceX()
{
    return std::vector<float>(kSvdX, kSvdX + 12);
}

// Index of the singular value nearest to `value`.
int FindValue(const CFloatMatrix& w, double value)
{
    // Components are matched by value because the SVD route promises no order here. W is a single
    // column, and of two equally near values the first one is kept.
    int best = 0;
    for (int k = 1; k < w.Rows(); ++k)
        if (std::fabs(w(k, 0) - value) < std::fabs(w(best, 0) - value))
            best = k;
    return best;
}

// Compares a decomposition with the reference, component by component. An ASSERT that fails in
// here ends this helper but not the test that called it.
void ExpectReferenceDecomposition(CSVDArray& a)
{
    ASSERT_TRUE(a.IsValid());
    const CFloatMatrix &u = a.GetU(), &w = a.GetW(), &v = a.GetV();
    for (int r = 0; r < 3; ++r) {
        const int k = FindValue(w, kSvdW[r]);
        EXPECT_NEAR(w(k, 0), kSvdW[r], 1e-5);
        // A pair of singular vectors is fixed only up to a common sign, since flipping both leaves
        // the product unchanged. The first element of U decides the sign, and the same sign must
        // then serve for V.
        const double sign = u(0, k) * kSvdU[4 * r] < 0 ? -1.0 : 1.0;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(sign * u(i, k), kSvdU[i + 4 * r], 2e-6) << "U(" << i << ", " << r << ")";
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(sign * v(j, k), kSvdV[j + 3 * r], 2e-6) << "V(" << j << ", " << r << ")";
    }
    EXPECT_EQ(a.GetRank(), 3);
    EXPECT_TRUE(test::NearRel(a.GetConditionNumber(), kSvdCond, 2e-6));
}

TEST(SvdArray, ReferenceMatrixBySvd)
{
    Svd s(ReferenceX(), 4, 3);
    EXPECT_FALSE(s.a.IsValid());
    // The flags (true, false) choose the SVD and (false, true) choose NIPALS; a return value of 0
    // means success.
    ASSERT_EQ(s.a.SetArray(true, false), 0);
    ExpectReferenceDecomposition(s.a);
    // The sum, about 12.1928, does not depend on the order of the components.
    EXPECT_NEAR(s.a.GetW()(0, 0) + s.a.GetW()(1, 0) + s.a.GetW()(2, 0), 8.146205 + 3.337057 + 0.709500, 3e-5);

    CFloatMatrix back;
    // Multiplies the three factors together again, which also catches a sign flipped in U but not
    // in V.
    s.a.Reconstruct(back);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(back(i, j), kSvdX[i + 4 * j], 5e-6);
}

TEST(SvdArray, ReferenceMatrixByNipals)
{
    Svd s(ReferenceX(), 4, 3);
    ASSERT_EQ(s.a.SetArray(false, true), 0);
    ExpectReferenceDecomposition(s.a);
    // NIPALS delivers the components largest first.
    EXPECT_NEAR(s.a.GetW()(0, 0), kSvdW[0], 1e-5);
    EXPECT_NEAR(s.a.GetW()(2, 0), kSvdW[2], 1e-5);
}

TEST(SvdArray, InversesAgreeWithTheNormalEquations)
{
    Svd s(ReferenceX(), 4, 3);
    ASSERT_EQ(s.a.SetArray(true, false), 0);
    // Each Calc call builds its product from the current decomposition, so all three have to
    // follow SetArray.
    s.a.CalcXInverse();
    s.a.CalcXTXGenInverse();
    s.a.CalcDispersionDiag();
    const CFloatMatrix &xi = s.a.GetXInverse(), &xtx = s.a.GetXTXGenInverse(), &dd = s.a.GetDispersionDiag();
    ASSERT_EQ(xi.Rows(), 3);
    ASSERT_EQ(xi.Cols(), 4);
    EXPECT_TRUE(xi.IsValid() && xtx.IsValid() && dd.IsValid());
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(xi(i, j), kSvdPinv[i + 3 * j], 5e-6) << i << ", " << j;
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(xtx(i, j), kSvdXtxInv[i + 3 * j], 2e-5) << i << ", " << j;
        EXPECT_NEAR(dd(i, 0), kSvdXtxInv[i + 3 * i], 2e-5);
        // The unit vector e_i picks element i of the dispersion diagonal.
        CFloatMatrix e(1, 3);
        // With one row e the call returns e D e', which for a unit vector is the single element
        // D(i, i).
        e.Fill(0.0f);
        e(0, i) = 1.0f;
        EXPECT_NEAR(s.a.LRMultiplyDispersion(e), dd(i, 0), 1e-6);
    }
    // X+ y solves the least-squares problem.
    CFloatMatrix y(4, 1), b;
    const float yv[] = {1, -2, 0.5f, 3};
    for (int i = 0; i < 4; ++i)
        y(i, 0) = yv[i];
    // Applies the generalized inverse to y directly. The result matrix starts out empty and comes
    // back as 3 x 1.
    s.a.RMultiplyGenInv(y, &b);
    ASSERT_EQ(b.Rows(), 3);
    for (int i = 0; i < 3; ++i) {
        double expect = 0;
        for (int j = 0; j < 4; ++j)
            expect += kSvdPinv[i + 3 * j] * yv[j];
        EXPECT_NEAR(b(i, 0), expect, 2e-5);
    }
    // A new decomposition invalidates the products.
    ASSERT_EQ(s.a.SetArray(true, false), 0);
    // The stale products must not pass for current ones; they have to be calculated again after
    // each decomposition.
    EXPECT_FALSE(s.a.GetXInverse().IsValid());
    EXPECT_FALSE(s.a.GetXTXGenInverse().IsValid());
}

// Columns that are already orthogonal need no iteration: W takes their lengths, U the scaled
// columns and V the identity. The values stay in column order, here 1, 2, 3, so W is not sorted,
// and the condition number is 3 / 1.
TEST(SvdArray, OrthogonalShortcut)
{
    Svd s({1, 0, 0, 0, 2, 0, 0, 0, 3}, 3, 3);
    ASSERT_EQ(s.a.SetArray(true, false), 0);
    const CFloatMatrix &u = s.a.GetU(), &w = s.a.GetW(), &v = s.a.GetV();
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(w(k, 0), k + 1.0f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(u(i, k), i == k ? 1.0f : 0.0f);
            EXPECT_EQ(v(i, k), i == k ? 1.0f : 0.0f);
        }
    }
    EXPECT_EQ(s.a.GetRank(), 3);
    EXPECT_FLOAT_EQ(s.a.GetConditionNumber(), 3.0f);

    // Column 0 is (1, 1, 0) with length sqrt(2). The zero column must give a singular value of 0
    // and zeros in U, not the result of dividing by its length.
    Svd z({1, 1, 0, 0, 0, 0}, 3, 2); // an all-zero column
    ASSERT_EQ(z.a.SetArray(true, false), 0);
    EXPECT_FLOAT_EQ(z.a.GetW()(0, 0), std::sqrt(2.0f));
    EXPECT_EQ(z.a.GetW()(1, 0), 0.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(z.a.GetU()(i, 1), 0.0f);
    EXPECT_EQ(z.a.GetRank(), 1);
}

// True when the decomposition came from the shortcut: V is exactly the identity and W the norms.
bool TookShortcut(const std::vector<float>& x, int32_t rows, int32_t cols)
{
    Svd s(x, rows, cols);
    // A failed decomposition has no V to look at and counts as not having taken the shortcut.
    if (s.a.SetArray(true, false) != 0)
        return false;
    for (int i = 0; i < cols; ++i)
        for (int j = 0; j < cols; ++j)
            if (s.a.GetV()(i, j) != (i == j ? 1.0f : 0.0f))
                return false;
    return true;
}

// What counts is the dot product divided by both column lengths. The columns (1e-4, 0, 0) and
// (1e-4, 1e-4, 0) have a dot product of only 1e-8, but their lengths multiply to 1.41e-8, which
// gives 0.71 and is far from orthogonal.
TEST(SvdArray, OrthogonalityIsJudgedRelativeToTheColumnNorms)
{
    const float d1 = 1e-7f, d2 = 2e-7f;
    // Unit columns with the dot product 1e-7 (orthogonal) and 2e-7 (not).
    EXPECT_TRUE(TookShortcut({1, 0, 0, d1, 1, 0}, 3, 2));
    EXPECT_FALSE(TookShortcut({1, 0, 0, d2, 1, 0}, 3, 2));
    // Regression: small columns at 45 degrees have a tiny dot product, yet are far from orthogonal.
    EXPECT_FALSE(TookShortcut({1e-4f, 0, 0, 1e-4f, 1e-4f, 0}, 3, 2));
    // Large columns whose dot product is large in absolute terms, but only 1e-10 of their norms.
    EXPECT_TRUE(TookShortcut({1e4f, 0, 1, 0, 1e4f, 0.01f}, 3, 2));
}

// ReduceRank keeps the largest values and sets the rest to 0 where they stand: 1, 5, 3 reduced to
// rank 2 becomes 0, 5, 3. Between equal values the earlier one stays, so 4, 1, 4 reduced to rank 1
// becomes 4, 0, 0.
TEST(SvdArray, RankReduction)
{
    const struct {
        std::vector<float> diag;
        int32_t rank;
        std::vector<float> w;
        int32_t newRank;
    } cases[] = {
        {{1, 5, 3}, 2, {0, 5, 3}, 2},
        {{2, 2, 1}, 1, {2, 0, 0}, 1},
        {{2, 2, 1}, 3, {2, 2, 1}, 3},
        {{4, 1, 4}, 1, {4, 0, 0}, 1},
    };
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.diag.size());
        std::vector<float> x(static_cast<size_t>(n * n), 0.0f);
        // Fills the diagonal of a column-major matrix. Its columns are orthogonal, so W comes out
        // in the order of `diag` and can be compared by position.
        for (int i = 0; i < n; ++i)
            x[static_cast<size_t>(i + i * n)] = c.diag[static_cast<size_t>(i)];
        Svd s(x, n, n);
        ASSERT_EQ(s.a.SetArray(true, false), 0);
        s.a.ReduceRank(c.rank);
        for (int k = 0; k < n; ++k)
            EXPECT_EQ(s.a.GetW()(k, 0), c.w[static_cast<size_t>(k)]);
        EXPECT_EQ(s.a.GetRank(), c.newRank);
    }
    test::ScriptedHooks hooks;
    Svd s({1, 0, 0, 1}, 2, 2);
    s.a.SetArray(true, false);
    // A rank above the number of components is an internal error and is not cut to 2.
    EXPECT_THROW(s.a.ReduceRank(3), CInternErrException);
}

TEST(SvdArray, SmallSingularValues)
{
    Svd s({1, 0, 0, 1e-7f}, 2, 2);
    ASSERT_EQ(s.a.SetArray(true, false), 0);
    // Before the call even 1e-7 counts towards the rank. Once it is zeroed, the condition number
    // leaves it out and becomes 1 / 1 instead of a division by 0.
    EXPECT_EQ(s.a.GetRank(), 2);
    s.a.ZeroSmallSingularValues(1.1920928955078125e-06f);
    EXPECT_EQ(s.a.GetW()(1, 0), 0.0f);
    EXPECT_EQ(s.a.GetRank(), 1);
    EXPECT_EQ(s.a.GetConditionNumber(), 1.0f);

    // With no singular value left there is no ratio to form, and the condition number is a huge
    // positive number, unlike the fMissing that FreeArray leaves behind.
    Svd z({0, 0, 0, 0}, 2, 2);
    ASSERT_EQ(z.a.SetArray(true, false), 0);
    z.a.ZeroSmallSingularValues(1e-6f);
    EXPECT_EQ(z.a.GetRank(), 0);
    EXPECT_EQ(z.a.GetConditionNumber(), -fMissing); // 9.973e23
}

TEST(SvdArray, FailedDecompositionIsNotValid)
{
    // A NaN in the data is reported through the return value, whereas a missing value makes
    // SetArray throw, as LifecycleAndChecks shows.
    Svd s({1, std::nanf(""), 2, 3}, 2, 2);
    EXPECT_EQ(s.a.SetArray(true, false), 11); // single precision, then the double retry
    EXPECT_FALSE(s.a.IsValid());
    EXPECT_FALSE(s.a.GetU().IsValid());
    EXPECT_FALSE(s.a.GetW().IsValid());
}

// Tells whether the left and right vectors of a component point the same way. For the diagonal 2,
// -1 the second component has u = (0, -1) and v = (0, 1) because W is never negative, so the
// result is -1. The reference matrix gives 0, and a matrix of zeros gives 1.
TEST(SvdArray, EigenvectorDirection)
{
    Svd s({2, 0, 0, -1}, 2, 2);
    ASSERT_EQ(s.a.SetArray(true, false), 0);
    EXPECT_EQ(s.a.CalcEigenvectorDirection(0), 1);
    EXPECT_EQ(s.a.CalcEigenvectorDirection(1), -1);
    Svd r(ReferenceX(), 4, 3);
    r.a.SetArray(true, false);
    EXPECT_EQ(r.a.CalcEigenvectorDirection(0), 0);
    Svd z({0, 0, 0, 0}, 2, 2);
    z.a.SetArray(true, false);
    EXPECT_EQ(z.a.CalcEigenvectorDirection(0), 1);
}

TEST(SvdArray, LifecycleAndChecks)
{
    Svd s(ReferenceX(), 4, 3);
    ASSERT_EQ(s.a.SetArray(true, false), 0);
    s.a.SetArray(s.data.data(), 4, 3); // a new buffer: not current
    EXPECT_FALSE(s.a.IsValid());
    EXPECT_FALSE(s.a.GetU().IsValid());
    // A freed array reports rank -1 and a missing condition number, while one that was never given
    // data reports 0 for both.
    s.a.FreeArray();
    EXPECT_EQ(s.a.GetRank(), -1);
    EXPECT_EQ(s.a.GetConditionNumber(), fMissing);

    CSVDArray fresh;
    EXPECT_EQ(fresh.GetRank(), 0);
    EXPECT_EQ(fresh.GetConditionNumber(), 0.0f);

    EXPECT_TRUE(CSVDArray::IsSmallData(0, 5));
    EXPECT_TRUE(CSVDArray::IsSmallData(99999, 99999));
    EXPECT_FALSE(CSVDArray::IsSmallData(100000, 100000));

    test::ScriptedHooks hooks;
    Svd t(ReferenceX(), 4, 3);
    t.a.SetArray(true, false);
    CFloatMatrix two(2, 3);
    two.Fill(1.0f);
    // The function takes a single row vector, so a matrix of two rows is refused.
    EXPECT_THROW(t.a.LRMultiplyDispersion(two), CInternErrException);
    EXPECT_NE(hooks.LastInternalError().find("CSVDArray::LRMultiplyDispersion,2"), std::string::npos);
    // Element 5 is row 1 of column 1 in the 4-row matrix. The change is noticed because the next
    // decomposition reads the caller's buffer again.
    t.data[5] = fMissing;
    EXPECT_THROW(t.a.SetArray(true, false), CInternErrException);
    EXPECT_NE(hooks.LastInternalError().find("CSVDArray::SetArray(),1"), std::string::npos);
}

// NIPALS routines standing in for the engine's.
int g_calls = 0;
// Writes no scores or loadings. SetArray turns its status 8 into the return value 102.
void FailingNipals(const float*, int32_t, int32_t, float*, float*, int32_t& status)
{
    ++g_calls;
    status = 8;
}
// Differs from FailingNipals in the status alone: 5 comes back from SetArray as 101.
void OtherFailingNipals(const float*, int32_t, int32_t, float*, float*, int32_t& status)
{
    ++g_calls;
    status = 5;
}
// Scores are n x m and loadings m x m, both column-major, so loadings[m + 1] is element (1, 1).
// Needs n and m of at least 2.
void FixedNipals(const float*, int32_t n, int32_t m, float* scores, float* loadings, int32_t& status)
{
    ++g_calls;
    std::fill(scores, scores + n * m, 0.0f);
    std::fill(loadings, loadings + m * m, 0.0f);
    scores[0] = 3; // column 0 = (3, 4), norm 5
    scores[1] = 4;
    loadings[0] = 1;
    loadings[m + 1] = 1;
    status = 0;
}

TEST(SvdArray, NipalsRoutineHook)
{
    // The hook is shared by the whole process. The destructor puts the built-in routine back even
    // when an ASSERT leaves the test early.
    struct Restore {
        ~Restore() { SetSvdNipalsRoutine(nullptr); }
    } restore;
    Svd s({1, 2, 3, 4}, 2, 2);

    SetSvdNipalsRoutine(&FailingNipals);
    // The counter is global, so it is cleared before the calls are counted.
    g_calls = 0;
    EXPECT_EQ(s.a.SetArray(false, true), 102);
    EXPECT_EQ(g_calls, 1); // not retried
    EXPECT_FALSE(s.a.IsValid());

    SetSvdNipalsRoutine(&OtherFailingNipals);
    EXPECT_EQ(s.a.SetArray(false, true), 101);

    SetSvdNipalsRoutine(&FixedNipals);
    ASSERT_EQ(s.a.SetArray(false, true), 0);
    // The score column (3, 4) is split into its length 5 and the unit vector (0.6, 0.8). The zero
    // column gives 0 for both and does not count towards the rank.
    EXPECT_FLOAT_EQ(s.a.GetW()(0, 0), 5.0f);
    EXPECT_EQ(s.a.GetW()(1, 0), 0.0f);
    EXPECT_FLOAT_EQ(s.a.GetU()(0, 0), 0.6f);
    EXPECT_FLOAT_EQ(s.a.GetU()(1, 0), 0.8f);
    EXPECT_EQ(s.a.GetU()(0, 1), 0.0f);
    EXPECT_EQ(s.a.GetRank(), 1);

    SetSvdNipalsRoutine(nullptr);
    // Setting null selects the built-in routine, and the getter returns that routine, not null.
    EXPECT_EQ(GetSvdNipalsRoutine(), &NipalsDecompose);
}

TEST(SvdArray, BuiltInNipalsOnRankDeficientAndWideMatrices)
{
    // 3 x 5 of rank 1: three components, the last two columns of both outputs 0.
    std::vector<float> x(15);
    // The product of (1, 2, 3) and (2, 3, 4, 5, 6), hence rank 1. The squares sum to 14 * 90 =
    // 1260, so the one singular value is about 35.5.
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 3; ++i)
            x[static_cast<size_t>(i + 3 * j)] = static_cast<float>((i + 1) * (j + 2));
    // Filled with -1 so that the zeros checked below must have been written by the routine.
    std::vector<float> scores(15, -1.0f), loadings(25, -1.0f);
    int32_t status = -1;
    NipalsDecompose(x.data(), 3, 5, scores.data(), loadings.data(), status);
    EXPECT_EQ(status, 0);
    double ss = 0;
    for (int i = 0; i < 3; ++i)
        ss += scores[static_cast<size_t>(i)] * scores[static_cast<size_t>(i)];
    double xs = 0;
    for (float v : x)
        xs += v * v;
    EXPECT_TRUE(test::NearRel(std::sqrt(ss), std::sqrt(xs), 1e-6)); // the one singular value
    for (int k = 3; k < 5; ++k)
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(loadings[static_cast<size_t>(i + 5 * k)], 0.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(scores[static_cast<size_t>(i + 3 * 4)], 0.0f);
}

// Equal values end up in index order whatever order they start in. For 1, 5, -3, 5 by descending
// size, the two fives come first as 1, 3, followed by 2 and 0.
TEST(IndexSorter, OrdersByComparisonWithTiesInIndexOrder)
{
    const struct {
        std::vector<float> values;
        IndexSortCompare compare;
        std::vector<uint32_t> start, sorted;
    } cases[] = {
        {{-3, 1, 2, -1}, &CompareAbsAscending, {0, 1, 2, 3}, {1, 3, 2, 0}},
        {{-3, 1, 2, -1}, &CompareAbsAscending, {3, 2, 1, 0}, {1, 3, 2, 0}},
        {{5, 5, 5, 5, 5}, &CompareAbsAscending, {4, 2, 0, 3, 1}, {0, 1, 2, 3, 4}},
        {{1, 5, -3, 5}, &CompareAbsDescending, {0, 1, 2, 3}, {1, 3, 2, 0}},
        {{7}, &CompareAbsAscending, {0}, {0}},
        {{}, &CompareAbsAscending, {}, {}},
    };
    for (const auto& c : cases) {
        CFloatMatrix values(static_cast<int32_t>(c.values.size()), 1);
        for (size_t i = 0; i < c.values.size(); ++i)
            values(static_cast<int32_t>(i), 0) = c.values[i];
        CDWordArray idx;
        idx.SetSize(static_cast<int32_t>(c.start.size()));
        for (size_t i = 0; i < c.start.size(); ++i)
            idx[static_cast<int32_t>(i)] = c.start[i];
        // The sorter rearranges `idx` itself and leaves the values where they are.
        CIndexSorter sorter(values, idx, c.compare);
        sorter.Sort();
        for (size_t i = 0; i < c.sorted.size(); ++i)
            EXPECT_EQ(idx[static_cast<int32_t>(i)], c.sorted[i]) << "position " << i;
    }
}

} // namespace
