/*
 * Factors a matrix in place in four phases: reflections from both sides reduce it to a bidiagonal,
 * the stored reflectors are expanded into V and then U, and shifted QR sweeps remove the remaining
 * superdiagonal. One template serves both precisions, and the exported entries only screen out
 * empty sizes and pass the status on. During the work w holds the diagonal and rv1 the
 * superdiagonal, with rv1(i) standing above w(i). The phases must run in this order, because each
 * reads what the previous one left in a, w, rv1 and two carried-over scalars.
 */
#include "kernels/Svd.h"

#include <algorithm>
#include <cmath>

// Factors out the larger magnitude so that only a ratio of at most 1 is squared. For 3 and 4: r =
// 0.75, and 4 * sqrt(1.5625) = 5.
float PYTHAG(float p, float q)
{
    const float ap = std::fabs(p), aq = std::fabs(q);
    if (ap > aq) {
        const float r = aq / ap;
        return ap * std::sqrt(1.0f + r * r);
    }
    // Here aq is the larger of the two, so zero means both are zero; returning early avoids 0 / 0.
    if (aq == 0.0f)
        return 0.0f;
    const float r = ap / aq;
    return aq * std::sqrt(1.0f + r * r);
}

double PYTHAGDBL(double p, double q)
{
    const double ap = std::fabs(p), aq = std::fabs(q);
    if (ap > aq) {
        const double r = aq / ap;
        return ap * std::sqrt(1.0 + r * r);
    }
    if (aq == 0.0)
        return 0.0;
    const double r = ap / aq;
    return aq * std::sqrt(1.0 + r * r);
}

namespace {

// The two overloads let the template pick the routine of its own precision by argument type.
float Hypot(float p, float q)
{
    return PYTHAG(p, q);
}
double Hypot(double p, double q)
{
    return PYTHAGDBL(p, q);
}

/// |a| with the sign of b, the sign read from b's sign bit.
template <class T>
T SignOf(T a, T b)
{
    return std::signbit(b) ? -std::fabs(a) : std::fabs(a);
}

/// |x| + norm == norm, formed in double precision.
template <class T>
bool Negligible(T x, T norm)
{
    // For float input this is stricter than a float sum: with norm 1, x = 1e-8 would vanish in
    // single precision but still counts here.
    const double dn = static_cast<double>(norm);
    return static_cast<double>(std::fabs(x)) + dn == dn;
}

// A 1-based column-major view that does not own its buffer. The offset is formed in 64 bits, so a
// large matrix does not overflow the index.
template <class T>
class Matrix1 {
public:
    Matrix1(T* p, int32_t ld) : m_p(p), m_ld(ld) {}
    T& operator()(int32_t i, int32_t j) const { return m_p[(i - 1) + static_cast<int64_t>(j - 1) * m_ld]; }

private:
    T* m_p;
    int64_t m_ld;
};

template <class T>
int32_t Decompose(T* aBuf, int32_t m, int32_t n, int32_t mp, int32_t np, T* wBuf, T* vBuf, T* rv1Buf)
{
    const Matrix1<T> a(aBuf, mp), v(vBuf, np);
    auto w = [wBuf](int32_t i) -> T& { return wBuf[i - 1]; };
    auto rv1 = [rv1Buf](int32_t i) -> T& { return rv1Buf[i - 1]; };

    // 1. Householder reduction to bidiagonal form.
    T g = 0, scale = 0, anorm = 0;
    int32_t l = 1;
    for (int32_t i = 1; i <= n; ++i) {
        l = i + 1;
        // Stores the result of the previous row's reflection. For i = 1 both factors are still 0,
        // and this zero is what later ends the split search.
        rv1(i) = scale * g;
        g = 0;
        scale = 0;
        T s = 0;
        if (i <= m) {
            for (int32_t k = i; k <= m; ++k)
                scale += std::fabs(a(k, i));
            // A zero column needs no reflection, and scaling it would divide by zero; w(i) then
            // becomes 0.
            if (scale != 0) {
                for (int32_t k = i; k <= m; ++k) {
                    a(k, i) /= scale;
                    s += a(k, i) * a(k, i);
                }
                const T f = a(i, i);
                // Taking the sign opposite to f makes f - g add magnitudes, so nothing cancels.
                // Column (3, 4), scaling aside: s = 25, g = -5, h = -40, and the leading entry
                // becomes 8.
                g = -SignOf(std::sqrt(s), f);
                const T h = f * g - s;
                a(i, i) = f - g;
                for (int32_t j = l; j <= n; ++j) {
                    T sum = 0;
                    for (int32_t k = i; k <= m; ++k)
                        sum += a(k, i) * a(k, j);
                    const T fac = sum / h;
                    for (int32_t k = i; k <= m; ++k)
                        a(k, j) += fac * a(k, i);
                }
                // The reflector stays in the column at its original scale, because phase 3 builds
                // U from it.
                for (int32_t k = i; k <= m; ++k)
                    a(k, i) *= scale;
            }
        }
        w(i) = scale * g;
        g = 0;
        s = 0;
        scale = 0;
        if (i <= m && i != n) {
            for (int32_t k = l; k <= n; ++k)
                scale += std::fabs(a(i, k));
            if (scale != 0) {
                for (int32_t k = l; k <= n; ++k) {
                    a(i, k) /= scale;
                    s += a(i, k) * a(i, k);
                }
                const T f = a(i, l);
                g = -SignOf(std::sqrt(s), f);
                const T h = f * g - s;
                a(i, l) = f - g;
                // rv1(l..n) is only scratch here; each entry gets its final value when the outer
                // loop reaches its index.
                for (int32_t k = l; k <= n; ++k)
                    rv1(k) = a(i, k) / h;
                for (int32_t j = l; j <= m; ++j) {
                    T sum = 0;
                    for (int32_t k = l; k <= n; ++k)
                        sum += a(j, k) * a(i, k);
                    for (int32_t k = l; k <= n; ++k)
                        a(j, k) += sum * rv1(k);
                }
                for (int32_t k = l; k <= n; ++k)
                    a(i, k) *= scale;
            }
        }
        // The largest column sum of the bidiagonal is the yardstick for every Negligible test in
        // phase 4.
        anorm = std::max(anorm, std::fabs(w(i)) + std::fabs(rv1(i)));
    }

    // 2. Right-hand transformations into V.
    for (int32_t i = n; i >= 1; --i) {
        if (i < n) {
            // g is rv1(i + 1) and l is i + 1, both left by the previous pass. Zero means that row
            // i had no reflection, so V only gains a unit row and column.
            if (g != 0) {
                for (int32_t j = l; j <= n; ++j)
                    v(j, i) = (a(i, j) / a(i, l)) / g; // two divisions against underflow
                for (int32_t j = l; j <= n; ++j) {
                    T sum = 0;
                    for (int32_t k = l; k <= n; ++k)
                        sum += a(i, k) * v(k, j);
                    for (int32_t k = l; k <= n; ++k)
                        v(k, j) += sum * v(k, i);
                }
            }
            for (int32_t j = l; j <= n; ++j) {
                v(i, j) = 0;
                v(j, i) = 0;
            }
        }
        v(i, i) = 1;
        g = rv1(i);
        l = i;
    }

    // 3. Left-hand transformations into A, which becomes U.
    for (int32_t i = std::min(m, n); i >= 1; --i) {
        l = i + 1;
        g = w(i);
        for (int32_t j = l; j <= n; ++j)
            a(i, j) = 0;
        if (g != 0) {
            g = T(1) / g;
            for (int32_t j = l; j <= n; ++j) {
                T sum = 0;
                // Starts at l because a(i, j) was cleared above, which makes the term for k = i
                // zero.
                for (int32_t k = l; k <= m; ++k)
                    sum += a(k, i) * a(k, j);
                const T f = (sum / a(i, i)) * g;
                for (int32_t k = i; k <= m; ++k)
                    a(k, j) += f * a(k, i);
            }
            for (int32_t j = i; j <= m; ++j)
                a(j, i) *= g;
        } else {
            for (int32_t j = i; j <= m; ++j)
                a(j, i) = 0;
        }
        // Adds the identity part of the reflection; for a zero w(i) the cleared column becomes a
        // unit vector.
        a(i, i) += 1;
    }

    // 4. Diagonalisation of the bidiagonal form.
    for (int32_t k = n; k >= 1; --k) {
        for (int32_t its = 1; its <= 30; ++its) {
            bool cancel = true;
            int32_t nm = 0;
            // Searches upwards for the start l of a block that ends at k and is cut off from the
            // rest. A negligible rv1(l) is such a cut already; a negligible w(l - 1) needs the
            // rotations below first.
            for (l = k; l >= 1; --l) {
                nm = l - 1;
                if (Negligible(rv1(l), anorm)) { // rv1(1) is 0, so this ends at l = 1
                    cancel = false;
                    break;
                }
                if (Negligible(w(nm), anorm))
                    break;
            }
            if (cancel) {
                // With c = 0 and s = 1 the first step takes all of rv1(l) into f and zeroes it.
                // Rotations against w(l), w(l + 1) and so on then push f along the row, and
                // columns nm and i of U turn with them.
                T c = 0, s = 1;
                for (int32_t i = l; i <= k; ++i) {
                    const T f = s * rv1(i);
                    rv1(i) = c * rv1(i);
                    if (Negligible(f, anorm))
                        break;
                    g = w(i);
                    T h = Hypot(f, g);
                    w(i) = h;
                    h = T(1) / h;
                    c = g * h;
                    s = -f * h;
                    for (int32_t j = 1; j <= m; ++j) {
                        const T y = a(j, nm), z = a(j, i);
                        a(j, nm) = y * c + z * s;
                        a(j, i) = z * c - y * s;
                    }
                }
            }
            T z = w(k);
            // The block has shrunk to one element, so w(k) has converged. A negative value is
            // flipped together with its column of V, which leaves the product unchanged.
            if (l == k) {
                if (z < 0) {
                    w(k) = -z;
                    for (int32_t j = 1; j <= n; ++j)
                        v(j, k) = -v(j, k);
                }
                break;
            }
            // Tested after convergence, so at most 29 sweeps run per value and the 30th pass only
            // checks.
            if (its == 30)
                return 11;
            T x = w(l);
            nm = k - 1;
            T y = w(nm);
            g = rv1(nm);
            T h = rv1(k);
            // The shift comes from the trailing 2 x 2 part of the block. Differences of squares
            // are written as products to limit cancellation and overflow.
            T f = ((y - z) * (y + z) + (g - h) * (g + h)) / (T(2) * h * y);
            g = Hypot(f, T(1));
            f = ((x - z) * (x + z) + h * ((y / (f + SignOf(g, f))) - h)) / x;
            T c = 1, s = 1;
            // Chases the bulge down the block: in each step the first rotation acts on columns of
            // V and the second on columns of U, restoring the bidiagonal shape.
            for (int32_t j = l; j <= nm; ++j) {
                const int32_t i = j + 1;
                g = rv1(i);
                y = w(i);
                h = s * g;
                g = c * g;
                z = Hypot(f, h);
                rv1(j) = z;
                c = f / z;
                s = h / z;
                f = x * c + g * s;
                g = g * c - x * s;
                h = y * s;
                y *= c;
                for (int32_t jj = 1; jj <= n; ++jj) {
                    const T xv = v(jj, j), zv = v(jj, i);
                    v(jj, j) = xv * c + zv * s;
                    v(jj, i) = zv * c - xv * s;
                }
                z = Hypot(f, h);
                w(j) = z;
                if (z != 0) { // otherwise the previous rotation is used again
                    z = T(1) / z;
                    c = f * z;
                    s = h * z;
                }
                f = c * g + s * y;
                x = c * y - s * g;
                for (int32_t jj = 1; jj <= m; ++jj) {
                    const T ya = a(jj, j), za = a(jj, i);
                    a(jj, j) = ya * c + za * s;
                    a(jj, i) = za * c - ya * s;
                }
            }
            // The sweep leaves nothing above w(l); what remains in rv1(k) shrinks from sweep to
            // sweep until the search splits there.
            rv1(l) = 0;
            rv1(k) = f;
            w(k) = x;
        }
    }
    return 0;
}

} // namespace

// An empty matrix reports success and leaves all the arrays untouched.
int32_t SVDCMP(float* a, int32_t m, int32_t n, int32_t mp, int32_t np, float* w, float* v, float* rv1,
               int32_t& status)
{
    status = (m < 1 || n < 1) ? 0 : Decompose(a, m, n, mp, np, w, v, rv1);
    return status;
}

int32_t SVDCMPDBL(double* a, int32_t m, int32_t n, int32_t mp, int32_t np, double* w, double* v, double* rv1,
                  int32_t& status)
{
    status = (m < 1 || n < 1) ? 0 : Decompose(a, m, n, mp, np, w, v, rv1);
    return status;
}
