/*
 * Fits N-way PLS models to a three-way X and predicts responses for new samples from a stored
 * model. X is kept unfolded, one row per sample, with secondary variable j of primary variable k
 * in column k * J + j, and all weights, centres and residuals share that order. A calibration
 * computes weights and centres, extracts components one at a time, projects samples onto them and
 * stores the statistics under numeric keys. Validation runs the same steps on parts of the
 * samples, and when the data run out of rank the calibration starts again with fewer components.
 * Prediction rebuilds weights and inner regression from the model's blocks, then uses the same
 * projection and leverage code. Errors leave as exceptions, which the caller turns into status
 * codes.
 */
#include "plugins/npls/core/Npls.h"

#include "plugins/npls/NplsInterface.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace npls {

namespace {

// Stands for a statistic that cannot be formed. The averages and correlations below skip it, so it
// does not spread through them.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
using VeltNPLSNs::kNplsBadComponents;
using VeltNPLSNs::kNplsBadModel;
using VeltNPLSNs::kNplsCalculation;
using VeltNPLSNs::kNplsConstantY;
using VeltNPLSNs::kNplsMissingValues;
using VeltNPLSNs::kNplsTooFewSamples;

// Row r of the result is sample rows[r], so anything computed from it must be mapped back through
// the same list.
MatrixXd Rows(const MatrixXd& m, const std::vector<int32_t>& rows)
{
    MatrixXd out(static_cast<Eigen::Index>(rows.size()), m.cols());
    for (size_t r = 0; r < rows.size(); ++r)
        out.row(static_cast<Eigen::Index>(r)) = m.row(rows[r]);
    return out;
}

double MeanPresent(const Eigen::Ref<const VectorXd>& v)
{
    // Divides by the number of finite entries: (1, NaN, 3) gives 2. With none at all the result is
    // NaN, not 0, which would read as a perfect fit.
    double s = 0;
    int32_t n = 0;
    for (Eigen::Index i = 0; i < v.size(); ++i)
        if (std::isfinite(v(i))) {
            s += v(i);
            ++n;
        }
    return n > 0 ? s / n : kNaN;
}

// Explained variance in percent of a residual against a total (negative ratios count as 0).
double Explained(double res, double total)
{
    // A total of 0 leaves nothing to explain and gives NaN instead of a division by zero. A
    // residual of 2 against 8 gives 75, and one of 10 against 8 gives -25, so the result can be
    // negative but not above 100.
    if (!std::isfinite(res) || !std::isfinite(total) || total == 0)
        return kNaN;
    const double q = std::max(0.0, res / total);
    return (1 - q) * 100;
}

// (T'T)^-1 of the first a columns; a singular T'T means the rank of X is reached (a - 1
// components found), which fails the calculation when not even one was.
MatrixXd InverseCross(const MatrixXd& T, int32_t a)
{
    const MatrixXd Ta = T.leftCols(a);
    const MatrixXd tt = Ta.transpose() * Ta;
    // Column pivoting makes the rank test meaningful, because nearly dependent scores show up as
    // tiny pivots that count as zero.
    Eigen::ColPivHouseholderQR<MatrixXd> qr(tt);
    if (qr.rank() < a) {
        if (a > 1)
            throw RankReached{a - 1};
        throw Failure(kNplsCalculation, "the scores are linearly dependent");
    }
    return qr.inverse();
}

// Relative root-mean-square X residual below which X counts as exhausted.
constexpr double kRankTol = 64.0 * std::numeric_limits<float>::epsilon();

bool AllFinite(const MatrixXd& m)
{
    return m.allFinite();
}

// Column means of the averaged blocks per secondary (over k) and per primary (over j) variable.
MatrixXd MeanOverPrimary(const MatrixXd& v, int32_t J, int32_t K)
{
    MatrixXd out(v.rows(), J);
    for (Eigen::Index r = 0; r < v.rows(); ++r)
        for (int32_t j = 0; j < J; ++j) {
            // The K values of one secondary variable lie J columns apart: with J = 3, variable 1
            // is read from columns 1, 4 and 7.
            VectorXd x(K);
            for (int32_t k = 0; k < K; ++k)
                x(k) = v(r, static_cast<Eigen::Index>(k) * J + j);
            out(r, j) = MeanPresent(x);
        }
    return out;
}

MatrixXd MeanOverSecondary(const MatrixXd& v, int32_t J, int32_t K)
{
    // Here the J values of one plane are adjacent, so a single segment starting at k * J covers
    // them.
    MatrixXd out(v.rows(), K);
    for (Eigen::Index r = 0; r < v.rows(); ++r)
        for (int32_t k = 0; k < K; ++k)
            out(r, k) = MeanPresent(v.row(r).segment(static_cast<Eigen::Index>(k) * J, J).transpose());
    return out;
}

VectorXd RowMeans(const MatrixXd& v)
{
    VectorXd out(v.rows());
    for (Eigen::Index r = 0; r < v.rows(); ++r)
        out(r) = MeanPresent(v.row(r).transpose());
    return out;
}

// Whether every response is constant over the rows (zero without centring): its weights would
// be those of a zero matrix, arbitrary.
bool NothingToFit(const MatrixXd& Y, const std::vector<int32_t>& rows, bool centre)
{
    // The comparison is exact, and one varying response is enough to go on. With centring, rows
    // must not be empty because its first entry serves as the reference; callers check for at
    // least 2 rows first.
    for (Eigen::Index c = 0; c < Y.cols(); ++c)
        for (int32_t i : rows)
            if (Y(i, c) != (centre ? Y(rows.front(), c) : 0.0))
                return false;
    return true;
}

std::vector<double> Col(const MatrixXd& m, Eigen::Index c)
{
    // Copies straight from memory, which works because a column of the matrix is contiguous.
    return std::vector<double>(m.col(c).data(), m.col(c).data() + m.rows());
}

} // namespace

// --- blocks ---------------------------------------------------------------------------------------

Block Block::FromMatrix(const MatrixXd& m, int32_t plns)
{
    Block b;
    b.plns = plns;
    b.rows = static_cast<int32_t>(m.rows());
    // The columns are split evenly among the planes, so m must have a multiple of plns columns: 12
    // columns in 3 planes give 4.
    b.cols = plns > 0 ? static_cast<int32_t>(m.cols()) / plns : 0;
    b.v.resize(static_cast<size_t>(m.size()));
    // A value beyond single precision (a square of a huge value) is missing, never an infinity.
    for (Eigen::Index i = 0; i < m.size(); ++i) {
        const float f = static_cast<float>(m.data()[i]);
        b.v[static_cast<size_t>(i)] = std::isfinite(f) ? f : std::numeric_limits<float>::quiet_NaN();
    }
    return b;
}

Block Block::From3D(const MatrixXd& m, int32_t cols, int32_t plns)
{
    // The values stay as FromMatrix stored them and just the column count is set. It has to
    // satisfy cols * plns == m.cols(), or the dimensions no longer describe the values.
    Block b = FromMatrix(m, plns);
    b.cols = cols;
    return b;
}

// --- pre-treatment -------------------------------------------------------------------------------

VectorXd Scaling::XWeights(int32_t J, int32_t K) const
{
    // The weight of a cell is the product of its two mode weights, in the unfolded order: with J =
    // 3, the cell j = 2, k = 1 is entry 5. Fit and prediction both rely on this order.
    VectorXd w(static_cast<Eigen::Index>(J) * K);
    for (int32_t k = 0; k < K; ++k)
        for (int32_t j = 0; j < J; ++j)
            w(static_cast<Eigen::Index>(k) * J + j) = wSec(j) * wPri(k);
    return w;
}

Scaling ComputeScaling(const MatrixXd& X, int32_t J, int32_t K, const MatrixXd& Y,
                       const std::vector<int32_t>& weightRows, const std::vector<int32_t>& centreRows,
                       bool centre, bool scalePri, bool scaleSec, bool scaleY)
{
    // Weights and centres come from two row lists. Cross validation passes all calibration samples
    // for the weights but just the training samples for the centre, so the scaling is the same in
    // every segment while the centre moves.
    const MatrixXd Xu = Rows(X, weightRows), Yu = Rows(Y, weightRows);
    const double N = static_cast<double>(weightRows.size());
    Scaling s;
    // A weight of 1 means unscaled, and it stays where scaling is off, where there are fewer than
    // 2 rows or where a variable does not vary.
    s.wSec = VectorXd::Ones(J);
    s.wPri = VectorXd::Ones(K);
    s.yW = VectorXd::Ones(Y.cols());
    const VectorXd xMean = N > 0 ? VectorXd(Xu.colwise().mean().transpose()) : VectorXd::Zero(X.cols());
    const VectorXd yMean = N > 0 ? VectorXd(Yu.colwise().mean().transpose()) : VectorXd::Zero(Y.cols());
    const MatrixXd D = Xu.rowwise() - xMean.transpose();
    if (scaleSec && N >= 2)
        for (int32_t j = 0; j < J; ++j) {
            double ss = 0;
            for (int32_t k = 0; k < K; ++k)
                ss += D.col(static_cast<Eigen::Index>(k) * J + j).squaredNorm();
            // The spread of a secondary variable is pooled over all K planes, each centred on its
            // own column means. With K = 2, N = 3 and a sum of squares of 16, sd is sqrt(16 / 4) =
            // 2 and the weight 0.5.
            const double sd = std::sqrt(ss / (K * (N - 1)));
            if (sd > 0)
                s.wSec(j) = 1 / sd;
        }
    // Has to follow the secondary step, since the squares are taken with the secondary weights
    // already applied. Swapping the two gives different weights.
    if (scalePri && N >= 2)
        for (int32_t k = 0; k < K; ++k) {
            double ss = 0;
            for (int32_t j = 0; j < J; ++j)
                ss += D.col(static_cast<Eigen::Index>(k) * J + j).squaredNorm() * s.wSec(j) * s.wSec(j);
            const double sd = std::sqrt(ss / (J * (N - 1)));
            if (sd > 0)
                s.wPri(k) = 1 / sd;
        }
    if (scaleY && N >= 2)
        for (Eigen::Index r = 0; r < Y.cols(); ++r) {
            // Each response is scaled by its own standard deviation, without pooling.
            const double sd = std::sqrt((Yu.col(r).array() - yMean(r)).square().sum() / (N - 1));
            if (sd > 0)
                s.yW(r) = 1 / sd;
        }
    const VectorXd w = s.XWeights(J, K);
    const MatrixXd Xc = Rows(X, centreRows), Yc = Rows(Y, centreRows);
    const bool any = !centreRows.empty();
    // Centres are stored in scaled units, as mean times weight, because ApplyX and ApplyY subtract
    // them after scaling. Without centring they are zero, so the same subtraction still applies.
    s.xCent =
        centre && any ? VectorXd(Xc.colwise().mean().transpose().cwiseProduct(w)) : VectorXd::Zero(X.cols());
    s.yCent = centre && any ? VectorXd(Yc.colwise().mean().transpose().cwiseProduct(s.yW))
                            : VectorXd::Zero(Y.cols());
    return s;
}

MatrixXd ApplyX(const Scaling& s, const MatrixXd& X, int32_t J, int32_t K)
{
    const VectorXd w = s.XWeights(J, K);
    // Scaling first and subtracting the scaled centre equals (x - mean) * weight: with mean 10 and
    // weight 0.5 the centre is 5, and x = 14 becomes 7 - 5 = 2.
    return (X * w.asDiagonal()).rowwise() - s.xCent.transpose();
}

MatrixXd ApplyY(const Scaling& s, const MatrixXd& Y)
{
    // The way back to data units, used wherever predictions are stored, is (value + yCent) / yW.
    return (Y * s.yW.asDiagonal()).rowwise() - s.yCent.transpose();
}

// --- the fit ------------------------------------------------------------------------------------------

MatrixXd Fit::Coefficients(int32_t a) const
{
    // R turns pre-treated X directly into scores without the stepwise deflation, so R times the
    // inner regression gives coefficients for the unfolded columns. The argument runs from 1 to A,
    // as inner[a - 1] belongs to a components.
    return R.leftCols(a) * inner[static_cast<size_t>(a - 1)];
}

// Takes data that are already pre-treated and holds one weight vector per mode for each component.
// Throws Failure for unusable sizes and RankReached with the number of finished components when X
// gives no more.
Fit FitNpls(const MatrixXd& Xp, int32_t J, int32_t K, const MatrixXd& Yp, int32_t A, const IterFn& onIter)
{
    const Eigen::Index N = Xp.rows(), m = Xp.cols(), M = Yp.cols();
    if (N < 2)
        throw Failure(kNplsTooFewSamples, "fewer than 2 calibration samples");
    if (A < 1 || A > m || A > N)
        throw Failure(kNplsBadComponents, "the number of components does not fit the data");
    Fit f;
    f.A = A;
    f.J = J;
    f.K = K;
    f.WJ = MatrixXd::Zero(J, A);
    f.WK = MatrixXd::Zero(K, A);
    f.W = MatrixXd::Zero(m, A);
    f.R = MatrixXd::Zero(m, A);
    f.T = MatrixXd::Zero(N, A);
    f.U = MatrixXd::Zero(N, A);
    f.Q = MatrixXd::Zero(M, A);
    MatrixXd Xr = Xp, Yr = Yp;
    // Reference for the exhaustion test at the head of each component. Both sides of that test are
    // squared norms, which is why the relative tolerance enters it squared.
    const double ss0 = Xp.squaredNorm();
    for (int32_t a = 0; a < A; ++a) {
        // What the earlier components left of X is rounding noise: a component of it would be noise.
        if (a > 0 && Xr.squaredNorm() <= ss0 * kRankTol * kRankTol)
            throw RankReached{a};
        // With a single response q keeps its start value of 1, as the loop ends before computing
        // it.
        VectorXd u, q = VectorXd::Ones(M), t, w(m);
        Eigen::Index best = 0;
        // The iteration starts from the response with the largest remaining sum of squares, so u
        // is not a zero column as long as some response still has something left.
        Yr.colwise().squaredNorm().maxCoeff(&best);
        u = Yr.col(best);
        VectorXd tOld;
        for (int32_t it = 1;; ++it) {
            VectorXd z = Xr.transpose() * u;
            // The vector of products of each X column with u is viewed as a J x K table without
            // copying, which works because the unfolded order is column-major in that table. Its
            // leading singular pair gives the two weight vectors that fit it best.
            const Eigen::Map<const MatrixXd> Z(z.data(), J, K);
            Eigen::JacobiSVD<MatrixXd> svd(Z, Eigen::ComputeThinU | Eigen::ComputeThinV);
            VectorXd wj = svd.matrixU().col(0), wk = svd.matrixV().col(0);
            // A singular pair is determined up to a common sign. Flipping both vectors leaves
            // their product, and so w and the scores, unchanged, while the stored mode weights get
            // a repeatable sign.
            if (wk.sum() < 0) {
                wj = -wj;
                wk = -wk;
            }
            // Both mode vectors have length 1, so w has length 1 as well. The deflation below and
            // in Project depends on that, since neither divides by the norm of w.
            for (int32_t k = 0; k < K; ++k)
                w.segment(static_cast<Eigen::Index>(k) * J, J) = wj * wk(k);
            t = Xr * w;
            f.WJ.col(a) = wj;
            f.WK.col(a) = wk;
            // With one response u never changes, so a single pass already gives the final weights.
            if (M == 1)
                break;
            q = Yr.transpose() * t;
            const double nq = q.norm();
            // Written as a negation so that NaN ends the loop too, and the division below never
            // sees a zero norm.
            if (!(nq > 0))
                break;
            q /= nq;
            u = Yr * q;
            if (onIter)
                onIter(it);
            // On the first pass tOld is empty and the size test fails, so at least two passes are
            // needed to converge. The limit of 1000 passes further down accepts the last scores
            // without an error.
            if (tOld.size() == t.size() && (t - tOld).norm() <= 1e-12 * std::max(1.0, t.norm()))
                break;
            if (it >= 1000)
                break;
            tOld = t;
        }
        if (!t.allFinite() || !w.allFinite()) {
            // The component a failed, so exactly a components are complete. That is the count
            // RankReached carries.
            if (a > 0)
                throw RankReached{a};
            throw Failure(kNplsCalculation, "the weights could not be formed");
        }
        f.W.col(a) = w;
        VectorXd r = w;
        // The scores come from a deflated X, so the deflations are moved into the weight vector
        // instead, the latest one first. Running the loop upwards would give a wrong R, because
        // the weight vectors of different components need not be orthogonal.
        for (int32_t b = a - 1; b >= 0; --b)
            r -= f.W.col(b) * f.W.col(b).dot(r);
        f.R.col(a) = r;
        f.T.col(a) = t;
        f.U.col(a) = u;
        f.Q.col(a) = q;
        // Removes from X what the component describes along w. Project repeats exactly this step,
        // so calibration samples get the same scores there.
        Xr -= t * w.transpose();
        // The new score column must already be in f.T here. This call can throw RankReached too,
        // when the new scores depend on the earlier ones.
        f.tti.push_back(InverseCross(f.T, a + 1));
        // The scores are not orthogonal, so the original Yp is regressed again on all scores so
        // far. The residual is likewise rebuilt from Yp rather than deflated step by step.
        f.inner.push_back(f.tti.back() * f.T.leftCols(a + 1).transpose() * Yp);
        Yr = Yp - f.T.leftCols(a + 1) * f.inner.back();
    }
    return f;
}

Projection Project(const Fit& fit, const MatrixXd& Xp, int32_t a)
{
    // Gives scores and residuals for rows that need not have been in the fit. E[b] is the residual
    // after b components, so there are a + 1 entries and E[0] is the input itself. It reads
    // nothing but W from the fit, which is why Predict can call it with a partly filled one.
    Projection p;
    p.T = MatrixXd::Zero(Xp.rows(), a);
    MatrixXd E = Xp;
    p.E.push_back(E);
    for (int32_t b = 0; b < a; ++b) {
        const VectorXd t = E * fit.W.col(b);
        p.T.col(b) = t;
        E -= t * fit.W.col(b).transpose();
        p.E.push_back(E);
    }
    return p;
}

VectorXd Leverage(const Fit& fit, const MatrixXd& T, int32_t a, int32_t N)
{
    // N is the number of calibration samples, not the number of rows in T. With one component, N =
    // 4, an inverse of 0.1 and a score of 2, the leverage is 0.25 + 0.1 * 4 = 0.65.
    const MatrixXd& tti = fit.tti[static_cast<size_t>(a - 1)];
    VectorXd h(T.rows());
    for (Eigen::Index i = 0; i < T.rows(); ++i) {
        const VectorXd t = T.row(i).head(a).transpose();
        h(i) = 1.0 / N + t.dot(tti * t);
    }
    return h;
}

// --- statistics ---------------------------------------------------------------------------------

double Correlation(const std::vector<double>& a, const std::vector<double>& b)
{
    // A pair counts when both values are finite, so predictions missing for some samples need no
    // filtering beforehand.
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    int32_t n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (std::isfinite(a[i]) && std::isfinite(b[i])) {
            sa += a[i];
            sb += b[i];
            saa += a[i] * a[i];
            sbb += b[i] * b[i];
            sab += a[i] * b[i];
            ++n;
        }
    if (n < 2)
        return kNaN;
    // The product of the two spreads is zero when either side is constant, and the result is then
    // NaN. For (1, 2, 3) against (2, 4, 6) it is 6 * 24 = 144, and the correlation (84 - 72) / 12
    // = 1.
    const double d = (n * saa - sa * sa) * (n * sbb - sb * sb);
    if (!(d > 0))
        return kNaN;
    return (n * sab - sa * sb) / std::sqrt(d);
}

std::vector<double> ExtraVal(const std::vector<double>& ref, const std::vector<double>& val)
{
    // The slots are: 0 root mean square difference, 1 standard error about the bias, 2 bias as
    // value minus reference, 3 slope, 4 offset, 5 correlation, 6 standard error after the linear
    // correction, 7 and 8 slope and offset of that correction. They stay NaN with fewer than 2
    // complete pairs, which also keeps n - 1 above zero below.
    std::vector<double> out(9, kNaN);
    std::vector<std::pair<double, double>> pairs;
    for (size_t i = 0; i < ref.size() && i < val.size(); ++i)
        if (std::isfinite(ref[i]) && std::isfinite(val[i]))
            pairs.emplace_back(ref[i], val[i]);
    const double n = static_cast<double>(pairs.size());
    if (pairs.size() < 2)
        return out;
    struct Sums {
        double sdd = 0, sd = 0, sab = 0, sa = 0, sb = 0, saa = 0, sbb = 0;
    };
    // The first function supplies the x side and the second the y side, so the order of the
    // arguments decides which way the slope runs and the sign of the bias.
    auto sums = [&](auto fa, auto fb) {
        Sums s;
        for (const auto& p : pairs) {
            const double A = fa(p), B = fb(p);
            s.sdd += (A - B) * (A - B);
            s.sd += B - A;
            s.sab += A * B;
            s.sa += A;
            s.sb += B;
            s.saa += A * A;
            s.sbb += B * B;
        }
        return s;
    };
    auto slope = [&](const Sums& s) {
        const double den = n * s.saa - s.sa * s.sa;
        return den != 0 ? (n * s.sab - s.sa * s.sb) / den : kNaN;
    };
    auto corr = [&](const Sums& s) {
        // The product can turn slightly negative by rounding when one side is constant, so it is
        // set to 0 and gives NaN instead of the root of a negative number.
        double d = (n * s.saa - s.sa * s.sa) * (n * s.sbb - s.sb * s.sb);
        if (d < 0)
            d = 0;
        return d > 0 ? (n * s.sab - s.sa * s.sb) / std::sqrt(d) : kNaN;
    };
    auto se = [&](auto fa, auto fb, double bias) {
        // The squares are summed in single precision although the rest is double. Changing the
        // type shifts the last digits of slots 1 and 6.
        float ss = 0;
        for (const auto& p : pairs) {
            const double e = fb(p) - fa(p) - bias;
            ss += static_cast<float>(e * e);
        }
        return std::sqrt(static_cast<double>(ss) / (n - 1));
    };
    auto refOf = [](const std::pair<double, double>& p) { return p.first; };
    auto valOf = [](const std::pair<double, double>& p) { return p.second; };
    // Pass 1: the correction that maps the values onto the reference.
    const Sums s1 = sums(valOf, refOf);
    // Here the values are x and the reference is y, the reverse of pass 3. Values (2, 4, 6)
    // against a reference of (1, 2, 3) give slope 0.5 and offset 0. Constant values have no slope,
    // and slots 6 to 8 then stay NaN.
    const double icmSlope = slope(s1);
    const double icmOffset = std::isfinite(icmSlope) ? (s1.sb - s1.sa * icmSlope) / n : kNaN;
    out[7] = icmSlope;
    out[8] = icmOffset;
    // Pass 2: the corrected values.
    if (std::isfinite(icmSlope) && std::isfinite(icmOffset)) {
        auto corrected = [&](const std::pair<double, double>& p) {
            // The corrected value is rounded to single precision before it is compared with the
            // reference.
            return static_cast<double>(static_cast<float>(icmSlope * p.second + icmOffset));
        };
        const Sums s2 = sums(corrected, refOf);
        out[6] = se(corrected, refOf, s2.sd / n);
    }
    // Pass 3: the values against the reference.
    const Sums s3 = sums(refOf, valOf);
    out[0] = std::sqrt(s3.sdd / n);
    out[2] = s3.sd / n;
    out[3] = slope(s3);
    out[4] = std::isfinite(out[3]) ? (s3.sb - s3.sa * out[3]) / n : kNaN;
    out[5] = corr(s3);
    // Uses the bias from slot 2, so it must come after that slot is filled.
    out[1] = se(refOf, valOf, out[2]);
    return out;
}

// --- the calibration -----------------------------------------------------------------------------------

namespace {

CalibOutput CalibrateOnce(const CalibInput& in, const CalibProgress& progress);

} // namespace

CalibOutput Calibrate(const CalibInput& in, const CalibProgress& progress)
{
    // The count is taken out of the handler, so the callback and the second run happen after the
    // exception is done with.
    int32_t found = 0;
    try {
        return CalibrateOnce(in, progress);
    } catch (const RankReached& r) {
        found = r.found;
    }
    // The rank of the data is reached before the components asked: offer the components found.
    const int32_t answer = progress.rankReached ? progress.rankReached(found + 1) : 2;
    // Going on needs an answer of 2 and at least one component; anything else ends as a stop. If
    // component 4 of 6 fails, found is 3, the callback receives 4, and an answer of 2 starts again
    // with 3.
    if (answer != 2 || found < 1)
        throw Stopped{};
    // The whole calibration is repeated, segments included, so all statistics refer to the same
    // number of components. The count found is below the count asked, so the recursion ends.
    CalibInput fewer = in;
    fewer.A = found;
    return Calibrate(fewer, progress);
}

namespace {

CalibOutput CalibrateOnce(const CalibInput& in, const CalibProgress& progress)
{
    const int32_t n = static_cast<int32_t>(in.X.rows());
    const int32_t J = in.J, K = in.K, m = J * K, M = static_cast<int32_t>(in.Y.cols());
    const int32_t A = in.A;
    auto pump = [&] {
        if (progress.pump)
            progress.pump();
    };
    if (A < 1)
        throw Failure(kNplsBadComponents, "fewer than 1 component");
    // The fit has no treatment for missing values, so one NaN anywhere refuses the calibration,
    // even in a test sample.
    if (!AllFinite(in.X) || !AllFinite(in.Y))
        throw Failure(kNplsMissingValues, "the data hold missing values");
    // Samples are split in validation mode 2 alone. In the other modes all of them are calibration
    // samples, whatever their codes.
    std::vector<int32_t> cal, test;
    for (int32_t i = 0; i < n; ++i)
        (in.validation == 2 && in.codes[static_cast<size_t>(i)] == VeltNPLSNs::kNplsTestSampleCode ? test
                                                                                                   : cal)
            .push_back(i);
    if (cal.size() < 2)
        throw Failure(kNplsTooFewSamples, "fewer than 2 calibration samples");
    const int32_t N = static_cast<int32_t>(cal.size());
    // Before anything is sized by it: a count from a damaged model must not size the arrays.
    if (A > m || A > N)
        throw Failure(kNplsBadComponents, "the number of components does not fit the data");
    // Must follow the size check above, since it reads the first calibration row.
    if (NothingToFit(in.Y, cal, in.centre))
        throw Failure(kNplsConstantY, "the responses do not vary among the calibration samples");

    // Component-count arrays, rows 0..A.
    MatrixXd xValVar = MatrixXd::Zero(A + 1, m), yValVar = MatrixXd::Zero(A + 1, M);
    // Row a belongs to a model with a components, and row 0 to the one without any, which the
    // explained variance and the suggestion use as their reference.
    MatrixXd xBias = MatrixXd::Zero(A + 1, m), yBias = MatrixXd::Zero(A + 1, M);
    MatrixXd xValSamp = MatrixXd::Constant(A + 1, n, kNaN), yValSamp = MatrixXd::Constant(A + 1, n, kNaN);
    // Columns run over the responses within each component, so component a and response y are in
    // column (a - 1) * M + y. Cutting off components is then just a matter of taking fewer left
    // columns.
    MatrixXd yPredVal = MatrixXd::Constant(n, M * A, kNaN);
    MatrixXd cvsX, cvsY;
    // Each component uses up one of the m variables, so the divisor shrinks with a: 10 samples, 20
    // variables and 5 components give 10 * 15 / 20 = 7.5. A result of 0 tells the caller that no
    // variance can be formed.
    auto xDiv = [&](int32_t a, double cnt) { return m - a > 0 ? cnt * (m - a) / m : 0.0; };

    // Adds the residuals of validated rows to the validation arrays (weight 1/S per segment).
    auto addValidation = [&](const Fit& fit, const Scaling& sc, const Projection& pr, const MatrixXd& Yp,
                             const std::vector<int32_t>& rows, double share, int32_t seg) {
        // Row r of the projection and of Yp must be sample rows[r]. The per-variable figures are
        // added with the given share, while the per-sample figures are simply written to the
        // sample's own column.
        const double Nv = static_cast<double>(rows.size());
        for (int32_t a = 0; a <= A; ++a) {
            const MatrixXd& E = pr.E[static_cast<size_t>(a)];
            MatrixXd Yhat = MatrixXd::Zero(Yp.rows(), M);
            if (a > 0)
                Yhat = pr.T.leftCols(a) * fit.inner[static_cast<size_t>(a - 1)];
            const MatrixXd F = Yp - Yhat;
            const double dx = xDiv(a, Nv);
            VectorXd xv =
                dx > 0 ? VectorXd(E.colwise().squaredNorm().transpose() / dx) : VectorXd::Constant(m, kNaN);
            const VectorXd yv = F.colwise().squaredNorm().transpose() / Nv;
            xValVar.row(a) += share * xv.transpose();
            yValVar.row(a) += share * yv.transpose();
            xBias.row(a) += share * (E.colwise().sum() / Nv);
            yBias.row(a) += share * (F.colwise().sum() / Nv);
            // A negative segment number means there are no segments, and the two per-segment
            // arrays have no size then.
            if (seg >= 0) {
                cvsX(a, seg) = MeanPresent(xv);
                cvsY(a, seg) = MeanPresent(yv);
            }
            for (size_t r = 0; r < rows.size(); ++r) {
                const int32_t i = rows[r];
                const auto ri = static_cast<Eigen::Index>(r);
                xValSamp(a, i) = m - a > 0 ? E.row(ri).squaredNorm() / (m - a) : kNaN;
                yValSamp(a, i) = F.row(ri).squaredNorm() / M;
                if (a > 0)
                    for (int32_t y = 0; y < M; ++y)
                        yPredVal(i, static_cast<Eigen::Index>(a - 1) * M + y) =
                            (Yhat(ri, y) + sc.yCent(y)) / sc.yW(y);
            }
        }
    };

    // Cross validation: one pass per segment.
    std::vector<int32_t> segCodes;
    if (in.validation == 1) {
        // Each distinct code is one segment, so codes 3, 1, 3, 2 give three segments in the order
        // 1, 2, 3.
        segCodes = in.codes;
        std::sort(segCodes.begin(), segCodes.end());
        segCodes.erase(std::unique(segCodes.begin(), segCodes.end()), segCodes.end());
        const int32_t S = static_cast<int32_t>(segCodes.size());
        cvsX = MatrixXd::Constant(A + 1, S, kNaN);
        cvsY = MatrixXd::Constant(A + 1, S, kNaN);
        for (int32_t s = 0; s < S; ++s) {
            pump();
            if (progress.segment)
                progress.segment(0, s + 1);
            std::vector<int32_t> train, left;
            for (int32_t i = 0; i < n; ++i)
                (in.codes[static_cast<size_t>(i)] == segCodes[static_cast<size_t>(s)] ? left : train)
                    .push_back(i);
            // When all samples carry one code, nothing is left to train on, and the calculation
            // ends here.
            if (train.size() < 2)
                throw Failure(kNplsTooFewSamples, "a segment leaves fewer than 2 calibration samples");
            if (NothingToFit(in.Y, train, in.centre))
                throw Failure(kNplsConstantY,
                              "the responses do not vary among the samples outside a segment");
            // The left-out samples take part in the weights but not in the centre, which comes
            // from the training rows.
            const Scaling sc =
                ComputeScaling(in.X, J, K, in.Y, cal, train, in.centre, in.scalePri, in.scaleSec, in.scaleY);
            const MatrixXd Xp = ApplyX(sc, in.X, J, K), Yp = ApplyY(sc, in.Y);
            const Fit fit = FitNpls(Rows(Xp, train), J, K, Rows(Yp, train), A, progress.iteration);
            const Projection pr = Project(fit, Rows(Xp, left), A);
            // The share of 1 / S makes the variances a plain mean over the segments, so a small
            // segment weighs as much as a large one.
            addValidation(fit, sc, pr, Rows(Yp, left), left, 1.0 / S, s);
            // Divides by S + 1 to leave room for the calibration pass: with 4 segments the last
            // one reports 0.64.
            if (progress.percent)
                progress.percent(0.8f * static_cast<float>(s + 1) / static_cast<float>(S + 1));
        }
    }

    // The calibration pass.
    pump();
    if (progress.segment)
        progress.segment(1, 0);
    const Scaling sc =
        ComputeScaling(in.X, J, K, in.Y, cal, cal, in.centre, in.scalePri, in.scaleSec, in.scaleY);
    const MatrixXd Xp = ApplyX(sc, in.X, J, K), Yp = ApplyY(sc, in.Y);
    // The fit sees the calibration rows alone, but the projection covers all samples, so test
    // samples get scores and residuals from the same model.
    Fit fit = FitNpls(Rows(Xp, cal), J, K, Rows(Yp, cal), A, progress.iteration);
    const Projection all = Project(fit, Xp, A);
    std::vector<bool> isCal(static_cast<size_t>(n), false);
    for (int32_t i : cal)
        isCal[static_cast<size_t>(i)] = true;

    MatrixXd xCalVar(A + 1, m), yCalVar(A + 1, M), xCalSamp = MatrixXd::Constant(A + 1, n, kNaN),
                                                   yCalSamp = MatrixXd::Constant(A + 1, n, kNaN);
    MatrixXd yPredCal = MatrixXd::Constant(n, M * A, kNaN), fiy(n, M * (A + 1));
    std::vector<MatrixXd> yhatAll(static_cast<size_t>(A + 1));
    for (int32_t a = 0; a <= A; ++a) {
        const MatrixXd& E = all.E[static_cast<size_t>(a)];
        MatrixXd Yhat = MatrixXd::Zero(n, M);
        if (a > 0)
            Yhat = all.T.leftCols(a) * fit.inner[static_cast<size_t>(a - 1)];
        yhatAll[static_cast<size_t>(a)] = Yhat;
        const MatrixXd F = Yp - Yhat;
        fiy.middleCols(static_cast<Eigen::Index>(a) * M, M) = F;
        // Calibration variances are divided by the plain sample count, without the correction for
        // used components that the validation variances get.
        const MatrixXd Ec = Rows(E, cal), Fc = Rows(F, cal);
        xCalVar.row(a) = Ec.colwise().squaredNorm() / N;
        yCalVar.row(a) = Fc.colwise().squaredNorm() / N;
        // Test samples are skipped, so their columns in the calibration arrays stay NaN.
        for (int32_t i : cal) {
            xCalSamp(a, i) = E.row(i).squaredNorm() / m;
            yCalSamp(a, i) = F.row(i).squaredNorm() / M;
            if (a > 0)
                for (int32_t y = 0; y < M; ++y)
                    yPredCal(i, static_cast<Eigen::Index>(a - 1) * M + y) =
                        (Yhat(i, y) + sc.yCent(y)) / sc.yW(y);
        }
    }
    if (in.validation == 2) {
        if (!test.empty())
            addValidation(fit, sc,
                          Projection{Rows(all.T, test),
                                     [&] {
                                         std::vector<MatrixXd> e;
                                         for (const MatrixXd& E : all.E)
                                             e.push_back(Rows(E, test));
                                         return e;
                                     }()},
                          Rows(Yp, test), test, 1.0, -1);
        else {
            // With no test samples the arrays would still hold their initial zeros and look like a
            // perfect validation, so they are set to NaN.
            xValVar.setConstant(kNaN);
            yValVar.setConstant(kNaN);
            xBias.setConstant(kNaN);
            yBias.setConstant(kNaN);
        }
    } else if (in.validation != 1) {
        // This call is needed for the bias arrays, which keep what it adds. The variances and
        // sample figures it also produces are replaced just below.
        addValidation(fit, sc,
                      Projection{Rows(all.T, cal),
                                 [&] {
                                     std::vector<MatrixXd> e;
                                     for (const MatrixXd& E : all.E)
                                         e.push_back(Rows(E, cal));
                                     return e;
                                 }()},
                      Rows(Yp, cal), cal, 1.0, -1);
        // Without validation the validation statistics are the calibration ones.
        xValVar = xCalVar;
        yValVar = yCalVar;
        xValSamp = xCalSamp;
        yValSamp = yCalSamp;
    }
    const VectorXd xCalTot = RowMeans(xCalVar), xValTot = RowMeans(xValVar);
    const VectorXd yCalTot = RowMeans(yCalVar), yValTot = RowMeans(yValVar);

    // The component lines; a stop ends here, a keep shortens the model.
    int32_t Ak = A;
    for (int32_t a = 0; a <= A; ++a) {
        pump();
        if (progress.component) {
            const int32_t answer =
                progress.component(a, static_cast<float>(xValTot(a)), static_cast<float>(yValTot(a)));
            if (answer == 1 || answer >= 100)
                throw Stopped{};
            if (answer == 2) {
                Ak = std::max(1, a);
                break;
            }
        }
    }
    if (progress.percent)
        progress.percent(0.9f);
    if (progress.text)
        progress.text("Storing results...");

    CalibOutput out;
    out.A = Ak;
    const VectorXd w = sc.XWeights(J, K);
    // The numbers are the keys by which GetResultValue and GetResultArray find a block, so
    // changing one breaks the callers that ask for it.
    auto put = [&](int32_t id, Block b) { out.values[id] = std::move(b); };
    auto top = [&](const MatrixXd& mtx) { return MatrixXd(mtx.topRows(Ak + 1)); };

    // Suggested number of components.
    int32_t suggested = 0;
    double bestV = 0;
    // Each component costs 1 percent of the variance without any, so a small gain does not justify
    // another one. For totals 10, 4 and 3.95 the compared values are 10, 4.1 and 4.15, and 1 is
    // suggested. If no total is finite, the suggestion stays 0.
    for (int32_t a = 0; a <= Ak; ++a) {
        if (!std::isfinite(yValTot(a)))
            continue;
        const double v = yValTot(a) + a * 0.01 * yValTot(0);
        if (a == 0 || v < bestV) {
            suggested = a;
            bestV = v;
        }
    }
    put(1, Block::FromMatrix(MatrixXd::Constant(1, 1, suggested)));

    // Scores, weights, loadings.
    MatrixXd uai = MatrixXd::Constant(Ak, n, kNaN);
    for (size_t r = 0; r < cal.size(); ++r)
        uai.col(cal[r]) = fit.U.row(static_cast<Eigen::Index>(r)).head(Ak).transpose();
    put(101, Block::FromMatrix(all.T.leftCols(Ak).transpose()));
    put(102, Block::FromMatrix(uai));
    put(103, Block::FromMatrix(fit.Q.leftCols(Ak).transpose()));
    put(104, Block::FromMatrix(fit.WJ.leftCols(Ak).transpose()));
    put(105, Block::FromMatrix(fit.WK.leftCols(Ak).transpose()));

    // Leverage and its statistics.
    MatrixXd hi(Ak, n), hiMean(Ak, 1);
    for (int32_t a = 1; a <= Ak; ++a) {
        const VectorXd h = Leverage(fit, all.T, a, N);
        hi.row(a - 1) = h.transpose();
        // The mean is taken over the calibration samples and, apart from rounding, equals (a + 1)
        // / N: 2 components and 10 samples give 0.3.
        hiMean(a - 1, 0) = Rows(h, cal).mean();
    }
    put(107, Block::FromMatrix(hi));
    put(117, Block::FromMatrix(hiMean));

    // Coefficients.
    std::vector<Block> bList, bwList;
    MatrixXd b0(M, Ak), b0w(M, Ak);
    for (int32_t a = 1; a <= Ak; ++a) {
        const MatrixXd Bp = fit.Coefficients(a); // m x M
        // The coefficients are kept in two forms. Bp applies to scaled X and gives scaled Y; Bd
        // has the X weights multiplied in and the Y weight divided out, so it applies to the data
        // as given.
        MatrixXd Bd = w.asDiagonal() * Bp;
        for (int32_t y = 0; y < M; ++y) {
            Bd.col(y) /= sc.yW(y);
            // The intercept gathers both centres, so the coefficients apply to uncentred data. It
            // is formed in scaled units first and then divided by the response weight for the data
            // units.
            b0w(y, a - 1) = sc.yCent(y) - sc.xCent.dot(Bp.col(y));
            b0(y, a - 1) = b0w(y, a - 1) / sc.yW(y);
        }
        // Transposed so that each response is a row and the unfolded columns split into K planes
        // of J.
        bList.push_back(Block::From3D(Bd.transpose(), J, K));
        bwList.push_back(Block::From3D(Bp.transpose(), J, K));
    }
    out.arrays[132] = std::move(bList);
    out.arrays[106] = std::move(bwList);
    put(134, Block::FromMatrix(b0));
    put(133, Block::FromMatrix(b0w));

    // Residual statistics.
    const MatrixXd xCalVarK = top(xCalVar), xValVarK = top(xValVar);
    put(118, Block::From3D(xCalVarK, J, K));
    put(119, Block::From3D(xValVarK, J, K));
    put(120, Block::FromMatrix(top(yCalVar)));
    put(121, Block::FromMatrix(top(yValVar)));
    put(108, Block::FromMatrix(top(MatrixXd(xCalTot))));
    put(109, Block::FromMatrix(top(MatrixXd(xValTot))));
    put(110, Block::FromMatrix(top(MatrixXd(yCalTot))));
    put(111, Block::FromMatrix(top(MatrixXd(yValTot))));
    put(122, Block::FromMatrix(top(xCalSamp)));
    put(123, Block::FromMatrix(top(xValSamp)));
    put(124, Block::FromMatrix(top(yCalSamp)));
    put(125, Block::FromMatrix(top(yValSamp)));
    put(126, Block::From3D(top(xBias), J, K));
    put(127, Block::FromMatrix(top(yBias)));
    // Averaging over the secondary variables leaves one column per primary variable, and the
    // reverse holds for 144.
    put(143, Block::FromMatrix(MeanOverSecondary(xValVarK, J, K)));
    put(144, Block::FromMatrix(MeanOverPrimary(xValVarK, J, K)));
    put(145, Block::FromMatrix(MeanOverSecondary(xCalVarK, J, K)));
    put(146, Block::FromMatrix(MeanOverPrimary(xCalVarK, J, K)));
    // The per-segment arrays have a size in cross validation alone, so these two keys are absent
    // in the other modes.
    if (in.validation == 1) {
        put(128, Block::FromMatrix(top(cvsX)));
        put(129, Block::FromMatrix(top(cvsY)));
    }
    MatrixXd expCal(1, Ak), expVal(1, Ak);
    for (int32_t a = 1; a <= Ak; ++a) {
        expCal(0, a - 1) = Explained(xCalTot(a), xCalTot(0));
        expVal(0, a - 1) = Explained(xValTot(a), xValTot(0));
    }
    put(112, Block::FromMatrix(expCal));
    put(113, Block::FromMatrix(expVal));

    // Root mean square errors, in data units.
    MatrixXd rmsec(Ak, M), rmsev(Ak, M);
    for (int32_t a = 1; a <= Ak; ++a)
        for (int32_t y = 0; y < M; ++y) {
            // Variances are in scaled units, and dividing the root by the response weight brings
            // it back to the units of the data.
            rmsec(a - 1, y) = std::sqrt(yCalVar(a, y)) / sc.yW(y);
            if (in.validation == 1) {
                // Cross validation pools the squared errors of all samples, so each sample counts
                // equally. The mean over segments in yValVar would instead give a segment of 1
                // sample the weight of one with 3.
                double ss = 0;
                int32_t cnt = 0;
                for (int32_t i = 0; i < n; ++i) {
                    const double p = yPredVal(i, static_cast<Eigen::Index>(a - 1) * M + y);
                    if (std::isfinite(p)) {
                        ss += (in.Y(i, y) - p) * (in.Y(i, y) - p);
                        ++cnt;
                    }
                }
                rmsev(a - 1, y) = cnt > 0 ? std::sqrt(ss / cnt) : kNaN;
            } else {
                rmsev(a - 1, y) = std::sqrt(yValVar(a, y)) / sc.yW(y);
            }
        }
    put(137, Block::FromMatrix(rmsec));
    put(141, Block::FromMatrix(rmsev));

    // Predictions and per-sample Y statistics.
    if (in.validation != 1 && in.validation != 2)
        yPredVal = yPredCal;
    const auto plCols = static_cast<Eigen::Index>(Ak) * M;
    put(313, Block::From3D(yPredCal.leftCols(plCols), M, Ak));
    put(314, Block::From3D(yPredVal.leftCols(plCols), M, Ak));
    put(312, Block::From3D(fiy.leftCols(static_cast<Eigen::Index>(Ak + 1) * M), M, Ak + 1));
    MatrixXd stud = MatrixXd::Constant(n, plCols, kNaN), dev(n, plCols);
    for (int32_t a = 1; a <= Ak; ++a)
        for (int32_t y = 0; y < M; ++y) {
            const auto c = static_cast<Eigen::Index>(a - 1) * M + y;
            const double s = std::sqrt(yCalVar(a, y));
            for (int32_t i = 0; i < n; ++i) {
                const double h = hi(a - 1, i);
                dev(i, c) = rmsec(a - 1, y) * std::sqrt(1 + h);
                // No studentized residual is formed for test samples, for a leverage of 1 or more,
                // which would need the root of zero or less, or for a response without residual
                // spread. Otherwise a residual of 0.4 with s = 0.5 and h = 0.36 gives 0.4 / (0.5 *
                // 0.8) = 1.
                if ((in.validation == 2 && !isCal[static_cast<size_t>(i)]) || h >= 1 || !(s > 0))
                    continue;
                stud(i, c) = fiy(i, static_cast<Eigen::Index>(a) * M + y) / (s * std::sqrt(1 - h));
            }
        }
    put(304, Block::From3D(stud, M, Ak));
    put(316, Block::From3D(dev, M, Ak));
    MatrixXd extra(Ak, 9 * M), corrCal(Ak, M), corrVal(Ak, M);
    for (int32_t a = 1; a <= Ak; ++a)
        for (int32_t y = 0; y < M; ++y) {
            const auto c = static_cast<Eigen::Index>(a - 1) * M + y;
            const std::vector<double> ref = Col(in.Y, y), pc = Col(yPredCal, c), pv = Col(yPredVal, c);
            const std::vector<double> ev = ExtraVal(ref, pv);
            // Nine figures per response lie side by side, so figure 2 of response 1 is in column
            // 11. The block below splits them into one plane per response.
            for (int32_t s = 0; s < 9; ++s)
                extra(a - 1, static_cast<Eigen::Index>(y) * 9 + s) = ev[static_cast<size_t>(s)];
            corrCal(a - 1, y) = Correlation(pc, ref);
            corrVal(a - 1, y) = Correlation(pv, ref);
        }
    put(315, Block::From3D(extra, 9, M));
    put(135, Block::FromMatrix(corrCal));
    put(136, Block::FromMatrix(corrVal));

    // Correlation loadings against the secondary variables (averaged over the primary ones).
    const MatrixXd xAvg = MeanOverPrimary(Rows(Xp, cal), J, K);
    MatrixXd pcx(Ak, J);
    for (int32_t a = 0; a < Ak; ++a)
        for (int32_t j = 0; j < J; ++j)
            pcx(a, j) = Correlation(Col(fit.T, a), Col(xAvg, j));
    put(139, Block::FromMatrix(pcx));

    // Residual arrays.
    std::vector<Block> eix;
    for (int32_t a = 0; a <= Ak; ++a)
        eix.push_back(Block::From3D(all.E[static_cast<size_t>(a)], J, K));
    out.arrays[311] = std::move(eix);

    // Data and pre-treatment.
    put(201, Block::FromMatrix(in.X.leftCols(J)));
    // Scaled but not centred; the centre is stored separately under 147 in the same scaled units.
    put(202, Block::From3D(in.X * w.asDiagonal(), J, K));
    put(130, Block::FromMatrix(in.Y));
    put(131, Block::FromMatrix(in.Y * sc.yW.asDiagonal()));
    // Folded to J x K so that a column is one primary variable. Predict maps the table back to the
    // unfolded vector through its memory order.
    put(147, Block::FromMatrix(Eigen::Map<const MatrixXd>(sc.xCent.data(), J, K)));
    put(148, Block::FromMatrix(sc.yCent));
    put(149, Block::FromMatrix(sc.wPri));
    put(150, Block::FromMatrix(sc.wSec));
    put(151, Block::FromMatrix(sc.yW));
    if (progress.percent)
        progress.percent(1.0f);
    // Moved last, since the blocks above still read it. It keeps all the components that were
    // fitted, even when out.A is smaller.
    out.fit = std::move(fit);
    return out;
}

} // namespace

// --- the prediction -----------------------------------------------------------------------------------

PredOutput Predict(const PredModel& md, const MatrixXd& X, int32_t J, int32_t K, const MatrixXd& Y, bool hasY,
                   int32_t numComponents, const std::function<void(float, const char*)>& progress)
{
    const int32_t Am = static_cast<int32_t>(md.Tai.rows());
    const int32_t nm = static_cast<int32_t>(md.Tai.cols());
    const int32_t M = static_cast<int32_t>(md.yCent.size());
    const int32_t m = J * K, n = static_cast<int32_t>(X.rows());
    // A count outside 1 to Am is not an error and means all components of the model.
    const int32_t A = numComponents >= 1 && numComponents <= Am ? numComponents : Am;
    // Checks every dimension that is indexed later. The two variance blocks need more than A rows
    // or entries because they start with the model without components. The scores and weights have
    // one row per component, as the calibration stores them.
    const bool shapesOk = Am >= 1 && J >= 1 && K >= 1 && M >= 1 && X.cols() == m && md.Uai.rows() == Am &&
                          md.Uai.cols() == nm && md.WaxSecX.rows() == Am && md.WaxSecX.cols() == J &&
                          md.WaxPriX.rows() == Am && md.WaxPriX.cols() == K && md.xCent.rows() == J &&
                          md.xCent.cols() == K && md.wPri.size() == K && md.wSec.size() == J &&
                          md.yW.size() == M && md.yRaw.rows() == nm && md.yRaw.cols() == M &&
                          md.resYValVar.rows() > A && md.resYValVar.cols() == M && md.resXValTot.size() > A &&
                          (!hasY || (Y.rows() == n && Y.cols() == M));
    if (!shapesOk)
        throw Failure(kNplsBadModel, "the model does not fit the data");
    auto report = [&](float f, const char* t) {
        if (progress)
            progress(f, t);
    };
    report(0.05f, "Performing Prediction...");

    // The model's calibration part.
    std::vector<int32_t> cal;
    // A finite first Y score marks a calibration sample; the calibration leaves NaN there for test
    // samples.
    for (int32_t i = 0; i < nm; ++i)
        if (std::isfinite(md.Uai(0, i)))
            cal.push_back(i);
    const int32_t N = static_cast<int32_t>(cal.size());
    if (N < 2)
        throw Failure(kNplsBadModel, "the model has fewer than 2 calibration samples");
    // Just W, the inverses and the inner regression are rebuilt, which is what Project and
    // Leverage need. R and the mode weights stay empty, so Coefficients cannot be used on this
    // fit.
    Fit fit;
    fit.A = A;
    fit.J = J;
    fit.K = K;
    fit.W = MatrixXd::Zero(m, A);
    for (int32_t a = 0; a < A; ++a)
        for (int32_t k = 0; k < K; ++k)
            for (int32_t j = 0; j < J; ++j)
                fit.W(static_cast<Eigen::Index>(k) * J + j, a) = md.WaxSecX(a, j) * md.WaxPriX(a, k);
    MatrixXd Tcal(N, A);
    for (int32_t r = 0; r < N; ++r)
        Tcal.row(r) = md.Tai.col(cal[static_cast<size_t>(r)]).head(A).transpose();
    // The responses get the same pre-treatment as in the calibration, so the regression below
    // works in scaled units again.
    const MatrixXd Ycal = (Rows(md.yRaw, cal) * md.yW.asDiagonal()).rowwise() - md.yCent.transpose();
    // A missing weight or centre would drop its variable from every score without a sign.
    if (!Tcal.allFinite() || !Ycal.allFinite() || !fit.W.allFinite() || !md.wPri.allFinite() ||
        !md.wSec.allFinite() || !md.xCent.allFinite() || !md.yCent.allFinite() || !md.yW.allFinite() ||
        (md.yW.array() == 0).any())
        throw Failure(kNplsBadModel, "the model holds missing values");
    // The regression is computed anew for each component count, with index a - 1 for a components
    // as in the fit.
    for (int32_t a = 1; a <= A; ++a) {
        fit.tti.push_back(InverseCross(Tcal, a));
        fit.inner.push_back(fit.tti.back() * Tcal.leftCols(a).transpose() * Ycal);
    }

    // Pre-treat the new samples; a missing value takes no part in the scores.
    Scaling sc;
    sc.wPri = md.wPri;
    sc.wSec = md.wSec;
    sc.xCent = Eigen::Map<const VectorXd>(md.xCent.data(), m);
    MatrixXd Xp = ApplyX(sc, X, J, K);
    // Positions are recorded after pre-treatment and then set to 0, which for a centred variable
    // is its calibration mean, so they add nothing to the scores of the first component.
    const Eigen::Array<bool, Eigen::Dynamic, Eigen::Dynamic> miss = !Xp.array().isFinite();
    Xp = miss.select(0.0, Xp);
    const Projection pr = Project(fit, Xp, A);
    report(0.5f, "Saving results...");

    PredOutput out;
    MatrixXd sampVar(A + 1, n), tot(A + 1, 1), expl(A + 1, 1);
    std::vector<MatrixXd> Eout;
    for (int32_t a = 0; a <= A; ++a) {
        // The projection leaves numbers in the missing places, so they are turned back into NaN
        // before the residuals are stored.
        MatrixXd E = miss.select(kNaN, pr.E[static_cast<size_t>(a)]);
        for (int32_t i = 0; i < n; ++i) {
            // The divisor counts the variables present minus the components used: 20 variables, 3
            // missing and 2 components give 15. Below 1 the variance is NaN.
            const int32_t d = m - static_cast<int32_t>(miss.row(i).count()) - a;
            double ss = 0;
            for (int32_t c = 0; c < m; ++c)
                if (!miss(i, c))
                    ss += E(i, c) * E(i, c);
            sampVar(a, i) = d >= 1 ? ss / d : kNaN;
        }
        tot(a, 0) = MeanPresent(sampVar.row(a).transpose());
        // The reference is the model's own validation variance without components, not that of the
        // new samples, so samples unlike the calibration can come out negative.
        expl(a, 0) = Explained(tot(a, 0), md.resXValTot(0));
        Eout.push_back(std::move(E));
    }
    MatrixXd hi(A, n), yPred(n, static_cast<Eigen::Index>(M) * A),
        yDev(n, static_cast<Eigen::Index>(M) * (A + 1));
    for (int32_t a = 1; a <= A; ++a) {
        hi.row(a - 1) = Leverage(fit, pr.T, a, N).transpose();
        const MatrixXd Yhat = pr.T.leftCols(a) * fit.inner[static_cast<size_t>(a - 1)];
        for (int32_t y = 0; y < M; ++y)
            for (int32_t i = 0; i < n; ++i) {
                const auto c = static_cast<Eigen::Index>(a - 1) * M + y;
                yPred(i, c) = (Yhat(i, y) + md.yCent(y)) / md.yW(y);
                // Stays 0 when either variance is unusable, so the deviation then rests on the
                // leverage and sample count terms.
                double r = 0;
                if (std::isfinite(sampVar(a, i)) && std::isfinite(md.resXValTot(a)) && md.resXValTot(a) != 0)
                    r = sampVar(a, i) / md.resXValTot(a);
                const double rv = md.resYValVar(a, y);
                if (!std::isfinite(rv)) {
                    yDev(i, c) = kNaN;
                    continue;
                }
                // Joins the sample's X residual, relative to the model's, with its leverage. For r
                // = 1, h = 0.9 and N = 10 the factor is sqrt(0.5 * 2) = 1.
                const double f = std::sqrt(std::max(0.0, 0.5 * (r + hi(a - 1, i) + 1.0 / N)));
                double d = std::sqrt(std::max(0.0, rv)) * f / md.yW(y);
                // The condition keeps the root real and above zero; with too few samples the
                // factor is left out. For a = 1 and N = 10 it is sqrt(2 * 0.8), about 1.26.
                if (a + 1 < N)
                    d *= std::sqrt(2 * (1 - static_cast<double>(a + 1) / N));
                yDev(i, c) = d;
            }
    }
    // The array has one plane more than there are components, and the last one repeats the final
    // component. Without this line it would hold undefined values.
    yDev.rightCols(M) = yDev.middleCols(static_cast<Eigen::Index>(A - 1) * M, M);
    out.yPredicted = Block::From3D(yPred, M, A);
    out.yDeviation = Block::From3D(yDev, M, A + 1);
    out.hi = Block::FromMatrix(hi);
    out.resXValSamp = Block::FromMatrix(sampVar);
    out.resXValTot = Block::FromMatrix(tot);
    out.tai = Block::FromMatrix(pr.T.transpose());
    out.expXValTot = Block::FromMatrix(expl);
    for (const MatrixXd& E : Eout)
        out.eix.push_back(Block::From3D(E, J, K));
    // Without reference responses both blocks keep their default state, and the caller receives
    // them without figures.
    if (hasY) {
        MatrixXd extra(A, 9 * M);
        for (int32_t a = 1; a <= A; ++a)
            for (int32_t y = 0; y < M; ++y) {
                const std::vector<double> ev =
                    ExtraVal(Col(Y, y), Col(yPred, static_cast<Eigen::Index>(a - 1) * M + y));
                for (int32_t s = 0; s < 9; ++s)
                    extra(a - 1, static_cast<Eigen::Index>(y) * 9 + s) = ev[static_cast<size_t>(s)];
            }
        out.extraValPred = Block::From3D(extra, 9, M);
        out.yRefPred = Block::FromMatrix(Y);
    }
    report(0.95f, "Saving results...");
    return out;
}

} // namespace npls
