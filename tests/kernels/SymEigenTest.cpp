/*
 * Checks the eigenvalues and eigenvectors of symmetric matrices, found in two steps that must run
 * in this order: EIGTRIDIAG reduces the matrix to tridiagonal form, then EIGQLIMPL turns that form
 * into the eigenvalues d and the vectors in z. Eigen runs both steps in its constructor and keeps
 * the results. CheckDecomposition tests the defining equations, so it works without known answers.
 * Neither the order of the eigenvalues nor the sign of a vector is relied on for general matrices.
 */
#include "kernels/SymEigen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

#include "SvdReference.inc"

struct Eigen {
    int32_t n, status = -1;
    std::vector<float> d, z;
    // The order n is the square root of the element count, read before the body moves the vector
    // away; rounding guards against a root just below a whole number.
    explicit Eigen(std::vector<float> a) : n(static_cast<int32_t>(std::lround(std::sqrt(a.size()))))
    {
        z = std::move(a);
        d.assign(static_cast<size_t>(n), -7.0f);
        std::vector<float> e(static_cast<size_t>(n));
        int32_t s1 = -1;
        // z holds the matrix on entry and the accumulated transformation on return, which the
        // second step needs along with d and e.
        EIGTRIDIAG(z.data(), n, n, d.data(), e.data(), s1);
        EXPECT_EQ(s1, 0);
        EIGQLIMPL(d.data(), e.data(), n, n, z.data(), status);
    }
    float Z(int i, int j) const { return z[i + j * n]; }
};

// Z'Z = I and A Z = Z diag(D).
void CheckDecomposition(const Eigen& e, const std::vector<float>& a, double tol)
{
    const int n = e.n;
    for (int p = 0; p < n; ++p)
        for (int q = 0; q < n; ++q) {
            double s = 0, az = 0;
            for (int k = 0; k < n; ++k) {
                s += e.Z(k, p) * e.Z(k, q);
                az += a[p + k * n] * e.Z(k, q);
            }
            EXPECT_NEAR(s, p == q ? 1.0 : 0.0, tol);
            // The residual grows with the size of the matrix elements, so it gets ten times the
            // tolerance of the orthogonality test.
            EXPECT_NEAR(az, e.Z(p, q) * e.d[q], tol * 10);
        }
}

TEST(SymEigen, ReferenceMatrix)
{
    const std::vector<float> a(kEigS, kEigS + 16);
    Eigen e(a);
    ASSERT_EQ(e.status, 0);
    std::vector<int> order = {0, 1, 2, 3};
    std::sort(order.begin(), order.end(), [&](int p, int q) { return e.d[p] > e.d[q]; });
    for (int r = 0; r < 4; ++r) {
        const int k = order[r];
        EXPECT_NEAR(e.d[k], kEigValues[r], 2e-6 * 7);
        const double sign = e.Z(0, k) * kEigVectors[4 * r] < 0 ? -1.0 : 1.0;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(sign * e.Z(i, k), kEigVectors[i + 4 * r], 2e-6);
    }
    CheckDecomposition(e, a, 2e-6);
}

TEST(SymEigen, SmallCases)
{
    Eigen one({5.5f});
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.d, std::vector<float>{5.5f});
    EXPECT_EQ(one.z, std::vector<float>{1.0f});

    // A diagonal matrix needs no rotation: the values stay in place, unsorted, and the vectors are
    // exactly the unit vectors.
    const std::vector<float> diag = {3, 0, 0, 0, -1, 0, 0, 0, 2};
    Eigen dg(diag);
    EXPECT_EQ(dg.status, 0);
    EXPECT_EQ(dg.d, (std::vector<float>{3, -1, 2}));
    EXPECT_EQ(dg.z, diag.size() == 9 ? (std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 1}) : dg.z);

    const std::vector<float> two = {2, 1, 1, 2};
    Eigen t(two);
    ASSERT_EQ(t.status, 0);
    // [[2, 1], [1, 2]] has eigenvalue 3 with equal components and 1 with opposite ones. The checks
    // find the larger value by comparison and relate components to each other, so order and sign
    // do not matter.
    const int hi = t.d[0] > t.d[1] ? 0 : 1;
    EXPECT_NEAR(t.d[hi], 3.0f, 1e-6f);
    EXPECT_NEAR(t.d[1 - hi], 1.0f, 1e-6f);
    EXPECT_NEAR(std::fabs(t.Z(0, hi)), std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(t.Z(0, hi), t.Z(1, hi), 1e-6f);
    EXPECT_NEAR(t.Z(0, 1 - hi), -t.Z(1, 1 - hi), 1e-6f);

    Eigen zero(std::vector<float>(9, 0.0f));
    EXPECT_EQ(zero.status, 0);
    EXPECT_EQ(zero.d, (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(zero.z, (std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
}

TEST(SymEigen, LargerMatrixIsDiagonalised)
{
    const int n = 12;
    std::vector<float> a(n * n);
    // Each value is written to both halves, which makes the matrix exactly symmetric.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j)
            a[i + j * n] = a[j + i * n] = std::sin(1.0f + i * 7.0f + j * 3.0f) + (i == j ? 0.5f * i : 0.0f);
    Eigen e(a);
    ASSERT_EQ(e.status, 0);
    CheckDecomposition(e, a, 5e-6);
}

} // namespace
