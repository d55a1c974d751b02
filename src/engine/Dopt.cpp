/*
 * Chooses n candidate rows, arranged in blocks, so that the determinant of X'X becomes as large as
 * exchanges can make it. DOPT checks its arguments, builds a start design, repairs it if it is
 * singular, then swaps design points for candidates until no swap gains enough. CDopt keeps X'X as
 * R'DR, with D in d and the unit triangle R packed in rbar, both in the caller's arrays. Every
 * change of picked must go with matching Update calls, or the factorisation no longer describes
 * the design.
 */
#include "engine/Dopt.h"

#include "engine/Callbacks.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

/// The Wichmann-Hill generator, in single precision.
struct SWichmannHill {
    // A state of 0 would stay 0 for good, so the seeds must not be 0; getrandseed gives 1 to 1000.
    // The products stay far below the int32_t limit.
    int32_t s1 = 1, s2 = 1, s3 = 1;
    float Next()
    {
        s1 = (171 * s1) % 30269;
        s2 = (172 * s2) % 30307;
        s3 = (170 * s3) % 30323;
        const float r = static_cast<float>(s1) / 30269.0f + static_cast<float>(s2) / 30307.0f +
                        static_cast<float>(s3) / 30323.0f;
        // Keeps the fraction of the sum, so the result lies from 0 up to 1.
        return r - std::floor(r);
    }
    /// A number from 1 to n.
    int32_t Pick(int32_t n)
    {
        // With n = 10, a draw of 0.37 gives 4.7 and so 4. The clamp catches a draw so near 1 that
        // rounding would yield n + 1.
        const auto v = static_cast<int32_t>(Next() * static_cast<float>(n) + 1.0f);
        return std::clamp(v, 1, n);
    }
};

// Borrows all arrays from the caller and changes d and rbar in place. A parameter row has k
// values: one indicator per block, then the kin variables.
class CDopt {
public:
    CDopt(const float* x, int32_t dim1, int32_t ncand, int32_t kin, int32_t nblock, int32_t k, double* d,
          double* rbar, double* tol, double* zpz)
        : m_x(x), m_dim1(dim1), m_ncand(ncand), m_kin(kin), m_nblock(nblock), m_k(k), m_d(d), m_rbar(rbar),
          m_tol(tol), m_zpz(zpz)
    {}

    /// Position (0-based) of R(i, j), i < j, both from 1, in the packed triangle.
    size_t Pos(int32_t i, int32_t j) const
    {
        // Rows of the triangle follow each other without the diagonal. For k = 4, R(2, 4) is at 1
        // * 6 / 2 + 2 - 1 = 4, after the three elements of row 1 and R(2, 3).
        return static_cast<size_t>((i - 1) * (2 * m_k - i) / 2 + (j - i) - 1);
    }

    /// The parameter row of candidate u (from 1) in block b (from 1).
    void Row(int32_t u, int32_t b, std::vector<double>& xx) const
    {
        // The block indicator takes the place of a constant term. With 2 blocks and 3 variables, a
        // candidate in block 2 gives 0, 1, x1, x2, x3.
        xx.assign(static_cast<size_t>(m_k), 0.0);
        xx[static_cast<size_t>(b - 1)] = 1.0;
        for (int32_t j = 0; j < m_kin; ++j)
            xx[static_cast<size_t>(m_nblock + j)] = static_cast<double>(
                m_x[static_cast<size_t>(u - 1) + static_cast<size_t>(j) * static_cast<size_t>(m_dim1)]);
    }

    /// Adds (weight +1) or removes (-1) a row of the factorisation held in d and rbar, starting at
    /// pivot `first`.
    void Update(double weight, std::vector<double> xrow, double* d, double* rbar, int32_t first = 1) const
    {
        // Rotates the row into the factorisation pivot by pivot, without square roots; w is the
        // weight the row still has. xrow is a copy because it is reduced on the way.
        double w = weight;
        for (int32_t i = first; i <= m_k; ++i) {
            if (w == 0.0)
                return;
            const double xi = xrow[static_cast<size_t>(i - 1)];
            if (xi == 0.0)
                continue;
            // With di = 4, w = 1 and xi = 2 the pivot becomes 8, cbar 0.5, sbar 0.25, and the row
            // goes on with weight 0.5. A pivot of 0 takes the row up whole: cbar is 0, w becomes 0
            // and the loop ends.
            const double di = d[i - 1];
            const double dpi = di + w * xi * xi;
            const double cbar = dpi != 0.0 ? di / dpi : 0.0;
            const double sbar = dpi != 0.0 ? w * xi / dpi : 0.0;
            w = cbar * w;
            d[i - 1] = dpi;
            for (int32_t j = i + 1; j <= m_k; ++j) {
                const size_t p = Pos(i, j);
                const double xk = xrow[static_cast<size_t>(j - 1)];
                // Uses the old rbar[p], and the next line the old xk, so the two cannot be
                // swapped.
                xrow[static_cast<size_t>(j - 1)] = xk - xi * rbar[p];
                rbar[p] = cbar * rbar[p] + sbar * xk;
            }
        }
    }

    /// z with R' z = x; returns sum z(j)^2 / D(j) over the pivots above their tolerance (all
    /// pivots with D > 0 when `all`).
    double Quad(const std::vector<double>& xx, std::vector<double>& z, bool onlyAboveTol) const
    {
        // Forward substitution. z is computed for all pivots in both modes; onlyAboveTol just
        // decides which enter the sum. With no pivot left out, the sum is x'(X'X)^-1 x.
        z = xx;
        double s = 0.0;
        for (int32_t j = 1; j <= m_k; ++j) {
            double v = z[static_cast<size_t>(j - 1)];
            for (int32_t i = 1; i < j; ++i)
                v -= m_rbar[Pos(i, j)] * z[static_cast<size_t>(i - 1)];
            z[static_cast<size_t>(j - 1)] = v;
            const double dj = m_d[j - 1];
            if (onlyAboveTol ? dj > m_tol[j - 1] : dj > 0.0)
                s += v * v / dj;
        }
        return s;
    }

    /// (X'X)^-1 x.
    void Solve(const std::vector<double>& xx, std::vector<double>& v) const
    {
        std::vector<double> z;
        Quad(xx, z, false);
        v.assign(static_cast<size_t>(m_k), 0.0);
        // Back substitution with R, after dividing z by D. A pivot of 0 contributes no quotient.
        for (int32_t j = m_k; j >= 1; --j) {
            double t = m_d[j - 1] > 0.0 ? z[static_cast<size_t>(j - 1)] / m_d[j - 1] : 0.0;
            for (int32_t i = j + 1; i <= m_k; ++i)
                t -= m_rbar[Pos(j, i)] * v[static_cast<size_t>(i - 1)];
            v[static_cast<size_t>(j - 1)] = t;
        }
    }

    double Dot(const std::vector<double>& a, const std::vector<double>& b) const
    {
        double s = 0.0;
        for (int32_t i = 0; i < m_k; ++i)
            s += a[static_cast<size_t>(i)] * b[static_cast<size_t>(i)];
        return s;
    }

    /// Rank and log-determinant the factorisation would reach with candidate u added.
    void Trial(const std::vector<double>& xx, int32_t& rank, double& logdet) const
    {
        // Works on copies, so that trying a candidate leaves the real factorisation untouched.
        std::vector<double> d(m_d, m_d + m_k);
        std::vector<double> rb(m_rbar, m_rbar + (m_k * (m_k - 1)) / 2);
        Update(1.0, xx, d.data(), rb.data());
        rank = 0;
        logdet = 0.0;
        for (int32_t i = 0; i < m_k; ++i)
            if (std::sqrt(std::max(d[static_cast<size_t>(i)], 0.0)) > m_tol[i]) {
                ++rank;
                logdet += std::log(d[static_cast<size_t>(i)]);
            }
    }

    /// Clears tiny off-diagonal elements and folds singular pivots into the rows below; returns
    /// the number of singular pivots.
    int32_t Sing()
    {
        int32_t nsing = 0;
        for (int32_t col = 1; col <= m_k; ++col) {
            for (int32_t row = 1; row < col; ++row) {
                const size_t p = Pos(row, col);
                // Elements negligible against the column's tolerance are cleared first, so that
                // rounding noise is not folded into other rows below.
                if (std::fabs(m_rbar[p]) * std::sqrt(std::max(m_d[row - 1], 0.0)) < m_tol[col - 1])
                    m_rbar[p] = 0.0;
            }
        }
        for (int32_t col = 1; col <= m_k; ++col) {
            // Columns are taken in rising order because folding a row in changes the pivots after
            // it, which are then tested with their new values.
            if (std::sqrt(std::max(m_d[col - 1], 0.0)) <= m_tol[col - 1]) {
                ++nsing;
                if (col < m_k) {
                    std::vector<double> xrow(static_cast<size_t>(m_k), 0.0);
                    for (int32_t j = col + 1; j <= m_k; ++j) {
                        xrow[static_cast<size_t>(j - 1)] = m_rbar[Pos(col, j)];
                        m_rbar[Pos(col, j)] = 0.0;
                    }
                    const double w = m_d[col - 1];
                    m_d[col - 1] = 0.0;
                    // The rest of the row counts as an observation of weight w. Its elements up to
                    // col are 0, so the update can start at the next pivot.
                    if (w > 0.0)
                        Update(w, xrow, m_d, m_rbar, col + 1);
                } else {
                    m_d[col - 1] = 0.0;
                }
            }
        }
        return nsing;
    }

    const float* m_x;
    int32_t m_dim1, m_ncand, m_kin, m_nblock, m_k;
    double* m_d;
    double* m_rbar;
    double* m_tol;
    double* m_zpz;
};

} // namespace

void DOPT(const float* x, int32_t dim1, int32_t ncand, int32_t kin, int32_t n, int32_t nblock,
          const int32_t* in, const int32_t* blksiz, int32_t k, int32_t rstart, int32_t nrbar, double* d,
          double* rbar, int32_t* picked, double& lndet, double* /*xx*/, double* tol, double* zpz,
          double* /*wk*/, int32_t& ifault)
{
    SWichmannHill rng;
    // Three seeds from the clock, so repeated calls may choose different designs.
    getrandseed(&rng.s1);
    getrandseed(&rng.s2);
    getrandseed(&rng.s3);

    // Codes are added up, so several bad arguments can be reported in one call.
    ifault = 0;
    if (dim1 < ncand)
        ifault += DOPT_DIM1;
    if (n < k)
        ifault += DOPT_N;
    if (nrbar < k * (k - 1) / 2)
        ifault += DOPT_NRBAR;
    if (kin + nblock != k)
        ifault += DOPT_K;
    int64_t sumBlk = 0, sumIn = 0;
    bool badIn = false;
    for (int32_t b = 0; b < nblock; ++b) {
        sumBlk += blksiz[b];
        sumIn += in[b];
        if (in[b] < 0 || in[b] > blksiz[b])
            badIn = true;
    }
    // A single block must hold exactly n points. The test for nblock < 1 comes first so that
    // blksiz[0] is not read without a block.
    if (nblock >= 2 ? sumBlk != n : (nblock < 1 || blksiz[0] != n))
        ifault += DOPT_BLKSIZ;
    if (badIn || sumIn > n)
        ifault += DOPT_IN;
    if (ifault == 0) {
        // Forced points are candidate numbers: others would be read outside the candidates.
        int32_t p = 0;
        for (int32_t b = 0; b < nblock; ++b) {
            for (int32_t i = 0; i < in[b]; ++i)
                if (picked[p + i] < 1 || picked[p + i] > ncand)
                    badIn = true;
            // The places of a block lie together in picked, its forced points first.
            p += blksiz[b];
        }
        if (badIn || ncand < 1)
            ifault += DOPT_PICKED;
    }
    if (ifault != 0)
        return;

    CDopt o(x, dim1, ncand, kin, nblock, k, d, rbar, tol, zpz);
    std::fill(d, d + k, 0.0);
    std::fill(rbar, rbar + nrbar, 0.0);
    std::vector<double> xx, xj, z, v, vi, vj;
    for (int32_t j = 0; j < k; ++j)
        tol[j] = 0.0;
    for (int32_t u = 1; u <= ncand; ++u) {
        o.Row(u, 1, xx);
        for (int32_t j = 0; j < k; ++j)
            tol[j] += std::fabs(xx[static_cast<size_t>(j)]);
    }
    // The tolerance follows the size of the term: a mean absolute value of 2 with n = 12 gives
    // 2.4e-14. Block indicators get a fixed one.
    for (int32_t j = 0; j < k; ++j)
        tol[j] = j < nblock ? 1e-15 : tol[j] * static_cast<double>(n) * 1e-15 / static_cast<double>(ncand);
    // A term that is 0 for every candidate can never be estimated.
    for (int32_t j = nblock; j < k; ++j)
        if (tol[j] == 0.0) {
            ifault = -1;
            return;
        }

    // start design
    {
        int32_t p = 0;
        // Trials step through the candidates by about the root of their number. For ncand = 10, s
        // is 3 and t is 4. The small addend keeps the root of a perfect square from being cut one
        // too low.
        const auto s = static_cast<int32_t>(std::sqrt(static_cast<double>(ncand) + 0.0001));
        const int32_t t = (ncand + s - 1) / s;
        for (int32_t b = 1; b <= nblock; ++b) {
            // Half of the free places are filled at random, the rest by trial. With 8 places and 2
            // forced points h is 5: places 3 to 5 are random, 6 to 8 tried. With rstart 0 the
            // caller's picks are used throughout.
            const int32_t h = (blksiz[b - 1] + in[b - 1]) / 2;
            for (int32_t pos = 1; pos <= blksiz[b - 1]; ++pos, ++p) {
                int32_t cand = picked[p];
                if (pos > in[b - 1] && rstart != 0) {
                    if (pos <= h) {
                        cand = rng.Pick(ncand);
                    } else {
                        int32_t u = rng.Pick(ncand);
                        int32_t bestRank = 0;
                        double stored = -100.0;
                        cand = u;
                        for (int32_t tr = 0; tr < t; ++tr) {
                            o.Row(u, b, xx);
                            int32_t rank = 0;
                            double ld = 0.0;
                            o.Trial(xx, rank, ld);
                            // Rank goes before the determinant, since the logarithm covers just
                            // the pivots above tolerance and is comparable only between equal
                            // ranks.
                            if (rank > bestRank || (rank == bestRank && ld >= stored)) {
                                bestRank = rank;
                                stored = 1.0001 * ld;
                                cand = u;
                            }
                            // Wraps round the list: from 7 with s = 3 and 10 candidates the trials
                            // are 7, 10, 3, 6.
                            u += s;
                            if (u > ncand)
                                u -= ncand;
                        }
                    }
                }
                // Matters for free places taken from the caller with rstart 0; forced points were
                // checked above.
                if (cand < 1 || cand > ncand) {
                    ifault = DOPT_PICKED;
                    return;
                }
                picked[p] = cand;
                o.Row(cand, b, xx);
                o.Update(1.0, xx, d, rbar);
            }
        }
    }

    // Sets singular pivots to exactly 0. As the tolerances are above 0, the search below then
    // finds them.
    o.Sing();

    // repair of a singular start
    auto blockOf = [&](int32_t place) {
        int32_t p = 0;
        for (int32_t b = 1; b <= nblock; ++b) {
            if (place < p + blksiz[b - 1])
                return b;
            p += blksiz[b - 1];
        }
        return nblock;
    };
    for (;;) {
        int32_t i = 0;
        for (int32_t j = 1; j <= k; ++j)
            if (d[j - 1] < tol[j - 1]) {
                i = j;
                break;
            }
        if (i == 0)
            break;
        // Solves for the combination of the earlier columns that reproduces column i in the
        // present design.
        std::vector<double> w(static_cast<size_t>(k), 0.0);
        for (int32_t r = i - 1; r >= 1; --r) {
            double t = rbar[o.Pos(r, i)];
            for (int32_t c = r + 1; c < i; ++c)
                t -= rbar[o.Pos(r, c)] * w[static_cast<size_t>(c - 1)];
            w[static_cast<size_t>(r - 1)] = t;
        }
        int32_t u = rng.Pick(ncand), cand = 0;
        for (int32_t tr = 0; tr < ncand; ++tr) {
            o.Row(u, 1, xx);
            double val = xx[static_cast<size_t>(i - 1)];
            for (int32_t j = 1; j < i; ++j)
                val -= w[static_cast<size_t>(j - 1)] * xx[static_cast<size_t>(j - 1)];
            // A candidate that departs from this combination makes term i estimable. Each
            // candidate is tried at most once; if none departs, the design cannot be repaired.
            if (std::fabs(val) > 100.0 * tol[i - 1]) {
                cand = u;
                break;
            }
            u = u == ncand ? 1 : u + 1;
        }
        if (cand == 0) {
            ifault = -1;
            return;
        }
        int32_t bestPlace = -1;
        // The point to give up is the free one with the smallest value, that is, the one the
        // design depends on least. A value of 1 would mean that a direction rests on that point
        // alone, hence the bound just below 1.
        double bestZ = 0.9999;
        int32_t p = 0;
        for (int32_t b = 1; b <= nblock; ++b) {
            for (int32_t pos = 1; pos <= blksiz[b - 1]; ++pos, ++p) {
                if (pos <= in[b - 1] || picked[p] == cand)
                    continue;
                o.Row(picked[p], b, xx);
                const double zz = o.Quad(xx, z, true);
                if (zz < bestZ) {
                    bestZ = zz;
                    bestPlace = p;
                }
            }
        }
        if (bestPlace < 0) {
            ifault = -1;
            return;
        }
        const int32_t b = blockOf(bestPlace);
        o.Row(cand, b, xx);
        // The new row is added before the old one is removed, so the design does not lose rank in
        // between.
        o.Update(1.0, xx, d, rbar);
        o.Row(picked[bestPlace], b, xx);
        o.Update(-1.0, xx, d, rbar);
        picked[bestPlace] = cand;
    }

    // ZPZ of every candidate in every block
    auto zpzAt = [&](int32_t u, int32_t b) -> double& {
        return zpz[static_cast<size_t>(u - 1) + static_cast<size_t>(b - 1) * static_cast<size_t>(ncand)];
    };
    for (int32_t b = 1; b <= nblock; ++b)
        for (int32_t u = 1; u <= ncand; ++u) {
            o.Row(u, b, xx);
            zpzAt(u, b) = o.Quad(xx, z, false);
        }

    // exchange passes
    const int32_t f = in[0];
    int32_t e = 1;
    if (ncand != f) {
        // A guess at the number of passes, used just for the progress display. n = 12, f = 2 and
        // ncand = 27 give 10 - 100 / 25 = 6.
        e = (n - f) - (n - f) * (n - f) / (ncand - f);
        e = std::max(e, 1);
    }
    // 0 matches no candidate. With a single block these keep the next pass from undoing the last
    // exchange.
    int32_t lastIn = 0, lastOut = 0;
    for (int32_t pass = 0;; ++pass) {
        bool exchanged = false;
        int32_t p0 = 0;
        for (int32_t b = 1; b <= nblock; ++b) {
            const int32_t nfree = blksiz[b - 1] - in[b - 1];
            // The smallest gain worth an exchange; the passes end when no block offers more.
            double best = 1e-4;
            int32_t bestPlace = -1, bi = 0, bj = 0;
            if (nfree > 0) {
                int32_t start = rng.Pick(nfree);
                for (int32_t step = 1; step <= nfree; ++step) {
                    // Visits each free place once from a random start: with 4 places and start 3
                    // the order is 4, 1, 2, 3.
                    const int32_t fp = (start + step - 1) % nfree + 1;
                    const int32_t place = p0 + in[b - 1] + fp - 1;
                    const int32_t i = picked[place];
                    if (i == lastIn)
                        continue;
                    o.Row(i, b, xx);
                    // Solved once per design point, so each candidate j costs only a dot product.
                    o.Solve(xx, v);
                    const double zi = zpzAt(i, b);
                    const int32_t js = rng.Pick(ncand);
                    for (int32_t tj = 1; tj <= ncand; ++tj) {
                        const int32_t j = (js + tj - 1) % ncand + 1;
                        if (j == i || j == lastOut)
                            continue;
                        const double zj = zpzAt(j, b);
                        // dij * dij cannot exceed zi * zj, so the gain is at most zj - zi and the
                        // candidate can be passed over early.
                        if (zj - zi < best)
                            continue;
                        o.Row(j, b, xj);
                        const double dij = o.Dot(xj, v);
                        // The determinant is multiplied by 1 + delta. With zj = 0.9, zi = 0.4 and
                        // dij = 0.2 the gain is 0.5 + 0.04 - 0.36 = 0.18, or 18 percent.
                        const double delta = zj - zi + dij * dij - zi * zj;
                        if (delta > best) {
                            // A later pair must be better by more than a hundredth of a percent,
                            // so near ties do not replace the choice.
                            best = 1.0001 * delta;
                            bestPlace = place;
                            bi = i;
                            bj = j;
                        }
                    }
                }
            }
            if (bestPlace >= 0) {
                exchanged = true;
                o.Row(bj, b, xj);
                // vj and zj must be taken before the row is added, as the correction below is
                // written in terms of the old inverse. zj is a copy because the loop overwrites
                // its source. With t = 0.6 and zj = 0.8 a value drops by 0.36 / 1.8 = 0.2.
                o.Solve(xj, vj);
                const double zj = zpzAt(bj, b);
                o.Update(1.0, xj, d, rbar);
                for (int32_t bb = 1; bb <= nblock; ++bb)
                    for (int32_t u = 1; u <= ncand; ++u) {
                        o.Row(u, bb, xx);
                        const double t = o.Dot(xx, vj);
                        zpzAt(u, bb) -= t * t / (1.0 + zj);
                    }
                o.Row(bi, b, xx);
                // The removal starts from the factorisation that already holds the new point, so
                // vi and zi are read only now.
                o.Solve(xx, vi);
                const double zi = zpzAt(bi, b);
                o.Update(-1.0, xx, d, rbar);
                for (int32_t bb = 1; bb <= nblock; ++bb)
                    for (int32_t u = 1; u <= ncand; ++u) {
                        o.Row(u, bb, xj);
                        const double t = o.Dot(xj, vi);
                        zpzAt(u, bb) += t * t / (1.0 - zi);
                    }
                picked[bestPlace] = bj;
                if (nblock == 1) {
                    lastIn = bj;
                    lastOut = bi;
                }
            }
            p0 += blksiz[b - 1];
        }
        // Asked once per pass, between complete exchanges, so picked is a whole design on a stop;
        // lndet is not set then.
        int32_t abort = 0;
        checkabortpercentdlg(&abort);
        if (abort != 0) {
            ifault = -2;
            return;
        }
        const float frac = pass < e ? static_cast<float>(pass) / static_cast<float>(e) : 1.0f;
        setprogpercent(&frac);
        if (!exchanged)
            break;
    }
    lndet = 0.0;
    // R has a unit diagonal, so the determinant of X'X is the product of the pivots.
    for (int32_t i = 0; i < k; ++i)
        lndet += std::log(d[i]);
}
