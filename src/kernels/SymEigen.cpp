/*
 * Solves the symmetric eigenproblem in two steps that share their arrays. EIGTRIDIAG reduces the
 * matrix to a tridiagonal and replaces it with the accumulated transformation; EIGQLIMPL then
 * takes that diagonal, off-diagonal and transformation and turns them into eigenvalues and
 * eigenvectors by shifted QL sweeps. The eigenvalues are left unsorted in d, with column j of z
 * belonging to d(j).
 */
#include "kernels/SymEigen.h"

#include "kernels/Svd.h"

#include <cmath>

namespace {

float SignOf(float a, float b)
{
    return std::signbit(b) ? -std::fabs(a) : std::fabs(a);
}

class Mat {
public:
    Mat(float* p, int32_t ld) : m_p(p), m_ld(ld) {}
    float& operator()(int32_t i, int32_t j) const
    {
        return m_p[(i - 1) + static_cast<int64_t>(j - 1) * m_ld];
    }

private:
    float* m_p;
    int64_t m_ld;
};

} // namespace

// Reads only the lower triangle of the input, but overwrites the whole n x n block. On return e(i)
// couples i - 1 and i, and e(1) is 0.
int32_t EIGTRIDIAG(float* aBuf, int32_t n, int32_t np, float* dBuf, float* eBuf, int32_t& status)
{
    status = 0;
    if (n < 1)
        return status;
    const Mat a(aBuf, np);
    auto d = [dBuf](int32_t i) -> float& { return dBuf[i - 1]; };
    auto e = [eBuf](int32_t i) -> float& { return eBuf[i - 1]; };

    for (int32_t i = n; i >= 2; --i) {
        const int32_t l = i - 1;
        float h = 0.0f;
        if (l > 1) {
            float scale = 0.0f;
            for (int32_t k = 1; k <= l; ++k)
                scale += std::fabs(a(i, k));
            // A zero row needs no reflection; h stays 0, which tells the second loop to skip it.
            if (scale == 0.0f) {
                e(i) = a(i, l);
            } else {
                for (int32_t k = 1; k <= l; ++k) {
                    a(i, k) /= scale;
                    h += a(i, k) * a(i, k);
                }
                float f = a(i, l);
                float g = -SignOf(std::sqrt(h), f);
                e(i) = scale * g;
                // h becomes half the squared length of the reflector. Row (4, 3), scaling aside: h
                // = 25, f = 3, g = -5, so h = 40 and the reflector (4, 8) has squared length 80.
                h -= f * g;
                a(i, l) = f - g;
                f = 0.0f;
                for (int32_t j = 1; j <= l; ++j) {
                    // Column i keeps the reflector divided by h for the accumulation below, while
                    // row i keeps the reflector itself.
                    a(j, i) = a(i, j) / h;
                    g = 0.0f;
                    // The product with the symmetric matrix is split at the diagonal so that only
                    // the lower triangle is read.
                    for (int32_t k = 1; k <= j; ++k)
                        g += a(j, k) * a(i, k);
                    for (int32_t k = j + 1; k <= l; ++k)
                        g += a(k, j) * a(i, k);
                    e(j) = g / h;
                    f += e(j) * a(i, j);
                }
                const float hh = f / (h + h);
                for (int32_t j = 1; j <= l; ++j) {
                    f = a(i, j);
                    g = e(j) - hh * f;
                    // e(j) must be final before the inner loop, which also reads it at k = j.
                    e(j) = g;
                    for (int32_t k = 1; k <= j; ++k)
                        a(j, k) -= f * e(k) + g * a(i, k);
                }
            }
        } else {
            e(i) = a(i, l);
        }
        // For now d(i) only marks whether row i had a reflection; the diagonal value replaces it
        // below.
        d(i) = h;
    }
    d(1) = 0.0f;
    e(1) = 0.0f;
    for (int32_t i = 1; i <= n; ++i) {
        const int32_t l = i - 1;
        if (d(i) != 0.0f) {
            for (int32_t j = 1; j <= l; ++j) {
                float g = 0.0f;
                for (int32_t k = 1; k <= l; ++k)
                    g += a(i, k) * a(k, j);
                for (int32_t k = 1; k <= l; ++k)
                    a(k, j) -= g * a(k, i);
            }
        }
        // Earlier passes changed only rows and columns below i, so a(i, i) still holds the
        // tridiagonal's diagonal. It is saved before row and column i become those of the
        // identity.
        d(i) = a(i, i);
        a(i, i) = 1.0f;
        for (int32_t j = 1; j <= l; ++j) {
            a(j, i) = 0.0f;
            a(i, j) = 0.0f;
        }
    }
    return status;
}

int32_t EIGQLIMPL(float* dBuf, float* eBuf, int32_t n, int32_t np, float* zBuf, int32_t& status)
{
    status = 0;
    if (n < 1)
        return status;
    const Mat z(zBuf, np);
    auto d = [dBuf](int32_t i) -> float& { return dBuf[i - 1]; };
    auto e = [eBuf](int32_t i) -> float& { return eBuf[i - 1]; };

    // Shifts the off-diagonal down so that e(i) couples d(i) and d(i + 1).
    for (int32_t i = 2; i <= n; ++i)
        e(i - 1) = e(i);
    e(n) = 0.0f;

    for (int32_t l = 1; l <= n; ++l) {
        int32_t iter = 0;
        int32_t m = l;
        do {
            // Finds the first negligible coupling at or after l; without one m ends as n. If m
            // equals l, d(l) has converged.
            for (m = l; m <= n - 1; ++m) {
                const float dd = std::fabs(d(m)) + std::fabs(d(m + 1));
                if (static_cast<double>(std::fabs(e(m))) + static_cast<double>(dd) == static_cast<double>(dd))
                    break;
            }
            if (m == l)
                break;
            if (iter == 30) {
                status = 11;
                return status;
            }
            ++iter;
            // e(l) cannot be zero here, since the search would then have stopped at l.
            float g = (d(l + 1) - d(l)) / (2.0f * e(l));
            float r = PYTHAG(g, 1.0f);
            g = d(m) - d(l) + e(l) / (g + SignOf(r, g));
            float s = 1.0f, c = 1.0f, p = 0.0f;
            bool restart = false;
            // Works upwards from m to l, applying each plane rotation to two neighbouring columns
            // of z as well.
            for (int32_t i = m - 1; i >= l; --i) {
                const float f = s * e(i);
                const float b = c * e(i);
                r = PYTHAG(f, g);
                e(i + 1) = r;
                if (r == 0.0f) { // underflow: recover and look for a split again
                    d(i + 1) -= p;
                    e(m) = 0.0f;
                    restart = true;
                    break;
                }
                s = f / r;
                c = g / r;
                g = d(i + 1) - p;
                r = (d(i) - g) * s + 2.0f * c * b;
                p = s * r;
                d(i + 1) = g + p;
                g = c * r - b;
                for (int32_t k = 1; k <= n; ++k) {
                    const float fz = z(k, i + 1);
                    z(k, i + 1) = s * z(k, i) + c * fz;
                    z(k, i) = c * z(k, i) - s * fz;
                }
            }
            // Continue jumps to the loop's test, which holds because m differs from l, so the
            // split search runs again.
            if (restart)
                continue;
            d(l) -= p;
            e(l) = g;
            e(m) = 0.0f;
        } while (m != l);
    }
    return status;
}
