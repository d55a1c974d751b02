/*
 * Checks the singular value decomposition x = U diag(w) V' in single and double precision.
 * Decomposition copies a matrix, runs the routine on the copy and keeps U, w, V and the status;
 * its error methods then measure how well the factors multiply back to x and how orthogonal they
 * are. The tests apply this to a reference matrix, to odd shapes and to degenerate input. Singular
 * values come in no promised order and vectors have a free sign, so comparisons with the reference
 * sort and align them first.
 */
#include "kernels/Svd.h"

#include "support/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

#include "SvdReference.inc"

// Decomposes the column-major m x n matrix x with SVDCMP (T = float) or SVDCMPDBL (T = double).
template <class T>
struct Decomposition {
    int32_t m, n, status = -1;
    std::vector<T> u, w, v;

    Decomposition(const std::vector<double>& x, int32_t rows, int32_t cols) : m(rows), n(cols)
    {
        // The routine works in place: u goes in holding x and comes out holding U.
        u.assign(x.begin(), x.end());
        // Singular values are not negative, so a -7 left in w reveals an entry that was not
        // written.
        w.assign(static_cast<size_t>(n), T(-7));
        v.assign(static_cast<size_t>(n) * n, T(-7));
        std::vector<T> work(static_cast<size_t>(n));
        if constexpr (std::is_same_v<T, float>)
            SVDCMP(u.data(), m, n, m, n, w.data(), v.data(), work.data(), status);
        else
            SVDCMPDBL(u.data(), m, n, m, n, w.data(), v.data(), work.data(), status);
    }
    // Both matrices are stored by columns; returning double lets the error sums below run in
    // double precision even for float factors.
    double U(int i, int k) const { return u[i + k * m]; }
    double V(int j, int k) const { return v[j + k * n]; }

    // max |U diag(w) V' - x|.
    double ReconstructionError(const std::vector<double>& x) const
    {
        double worst = 0;
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < n; ++j) {
                double s = 0;
                for (int k = 0; k < n; ++k)
                    s += U(i, k) * w[k] * V(j, k);
                worst = std::max(worst, std::fabs(s - x[i + j * m]));
            }
        return worst;
    }
    // max |V'V - I| and, over the columns with w > 0, max |U'U - I|.
    double OrthogonalityError() const
    {
        double worst = 0;
        for (int a = 0; a < n; ++a)
            for (int b = 0; b < n; ++b) {
                double sv = 0, su = 0;
                for (int j = 0; j < n; ++j)
                    sv += V(j, a) * V(j, b);
                for (int i = 0; i < m; ++i)
                    su += U(i, a) * U(i, b);
                worst = std::max(worst, std::fabs(sv - (a == b)));
                // A column of U that belongs to a zero singular value adds nothing to the product
                // and need not have unit length, so it is left out.
                if (w[a] > 0 && w[b] > 0)
                    worst = std::max(worst, std::fabs(su - (a == b)));
            }
        return worst;
    }
};

template <class T>
void CheckReferenceMatrix(double tol)
{
    const std::vector<double> x(kSvdX, kSvdX + 12);
    Decomposition<T> d(x, 4, 3);
    ASSERT_EQ(d.status, 0);
    // Order the computed values like the reference (descending) and match vectors up to sign.
    std::vector<int> order = {0, 1, 2};
    std::sort(order.begin(), order.end(), [&](int a, int b) { return d.w[a] > d.w[b]; });
    for (int r = 0; r < 3; ++r) {
        const int k = order[r];
        EXPECT_TRUE(test::NearRel(d.w[k], kSvdW[r], tol));
        // A singular pair may change sign only together, since u w v' then stays the same. The
        // sign is therefore taken from the first element of u and applied to both vectors.
        const double sign = d.U(0, k) * kSvdU[0 + 4 * r] < 0 ? -1.0 : 1.0;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(sign * d.U(i, k), kSvdU[i + 4 * r], 10 * tol) << "U row " << i << " vector " << r;
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(sign * d.V(j, k), kSvdV[j + 3 * r], 10 * tol) << "V row " << j << " vector " << r;
    }
    EXPECT_LT(d.ReconstructionError(x), 20 * tol);
    EXPECT_LT(d.OrthogonalityError(), 10 * tol);
}

TEST(Svd, ReferenceMatrixSingle)
{
    CheckReferenceMatrix<float>(1e-6);
}

TEST(Svd, ReferenceMatrixDouble)
{
    CheckReferenceMatrix<double>(1e-13);
}

TEST(Svd, DiagonalKeepsOrderAndMakesValuesPositive)
{
    // The values stay in the place of their columns, 3 then 2. The minus of -2 has to move into
    // one of the vectors, which the reconstruction confirms.
    const std::vector<double> x = {3, 0, 0, -2};
    Decomposition<float> d(x, 2, 2);
    ASSERT_EQ(d.status, 0);
    EXPECT_FLOAT_EQ(d.w[0], 3.0f);
    EXPECT_FLOAT_EQ(d.w[1], 2.0f);
    EXPECT_LT(d.ReconstructionError(x), 1e-6);
}

TEST(Svd, ShapesAndDegenerateInputs)
{
    const struct {
        const char* what;
        int32_t m, n;
        std::vector<double> x;
        // w has n entries, so the count is n minus the rank: a 1 x 3 row has rank 1 and two zeros.
        int zeros; // singular values expected to be 0 (to rounding)
    } cases[] = {
        {"rank one 3 x 2", 3, 2, {1, 2, 3, 2, 4, 6}, 1},
        {"zeros 3 x 2", 3, 2, {0, 0, 0, 0, 0, 0}, 2},
        {"wide 2 x 3", 2, 3, {1, 4, 2, 5, 3, 7}, 1},
        {"single element", 1, 1, {-4}, 0},
        {"row 1 x 3", 1, 3, {1, 2, 2}, 2},
        {"column 4 x 1", 4, 1, {1, 1, 1, 1}, 0},
        {"tall 6 x 4",
         6,
         4,
         {0.3,  -1.2, 2.2, 0.1,  0.9, -0.4, 1.1, 0.2, -0.3, 1.7, 0.5, 0.8,
          -2.0, 0.6,  1.4, -0.9, 0.0, 0.3,  0.5, 0.5, 0.5,  0.5, 0.5, 0.5},
         0},
    };
    for (const auto& c : cases) {
        Decomposition<float> d(c.x, c.m, c.n);
        ASSERT_EQ(d.status, 0) << c.what;
        int zeros = 0;
        for (float wk : d.w) {
            EXPECT_GE(wk, 0.0f) << c.what;
            // Rounding can leave a tiny positive value where the exact one is 0, hence the
            // threshold.
            if (wk < 1e-5f)
                ++zeros;
        }
        EXPECT_EQ(zeros, c.zeros) << c.what;
        EXPECT_LT(d.ReconstructionError(c.x), 1e-5) << c.what;
        // With fewer rows than columns, U has more columns than its length allows to be
        // orthogonal, so only the reconstruction is tested.
        if (c.m >= c.n) {
            EXPECT_LT(d.OrthogonalityError(), 1e-5) << c.what;
        }
    }
    Decomposition<float> z(std::vector<double>(6, 0.0), 3, 2);
    // For a zero matrix V must be exactly the identity, not merely some orthogonal matrix.
    EXPECT_EQ(z.v, (std::vector<float>{1, 0, 0, 1}));
}

TEST(Svd, LeadingDimensionsLargerThanTheMatrix)
{
    // 2 x 2 matrix [[1, 2], [3, 4]] inside a 3-row buffer; V inside a 3 x 3 buffer.
    float a[6] = {1, 3, 99, 2, 4, 99};
    float w[2], v[9], work[2];
    int32_t status = -1;
    SVDCMP(a, 2, 2, 3, 3, w, v, work, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(a[2], 99.0f);
    EXPECT_EQ(a[5], 99.0f);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            // The second column of both U and V starts at offset 3, the leading dimension, not at
            // 2.
            const double s = a[i] * w[0] * v[j] + a[i + 3] * w[1] * v[j + 3];
            EXPECT_NEAR(s, (i == 0 ? 1 : 3) + j, 1e-5);
        }
}

TEST(Svd, NonConvergenceGivesStatus11)
{
    // The NaN keeps the iteration from converging; the routine must give up with status 11 in both
    // precisions.
    const std::vector<double> x = {1, std::nan(""), 2, 3};
    EXPECT_EQ(Decomposition<float>(x, 2, 2).status, 11);
    EXPECT_EQ(Decomposition<double>(x, 2, 2).status, 11);
}

TEST(Svd, Pythag)
{
    EXPECT_FLOAT_EQ(PYTHAG(3.0f, 4.0f), 5.0f);
    EXPECT_EQ(PYTHAG(0.0f, 0.0f), 0.0f);
    // The squares, 1e60 here and 1e-60 below, lie outside the float range, so a plain square root
    // of the sum would give infinity or 0 instead of 1.414 times the argument.
    EXPECT_TRUE(test::NearRel(PYTHAG(1e30f, 1e30f), 1.4142135e30, 1e-6));
    EXPECT_TRUE(test::NearRel(PYTHAG(-1e-30f, 1e-30f), 1.4142135e-30, 1e-6));
    EXPECT_DOUBLE_EQ(PYTHAGDBL(-5.0, 12.0), 13.0);
    EXPECT_TRUE(test::NearRel(PYTHAGDBL(1e300, 1e300), 1.4142135623730951e300, 1e-15));
}

} // namespace
