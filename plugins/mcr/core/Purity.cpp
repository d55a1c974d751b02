/*
 * Estimates how many components a table holds and builds starting spectra for valsnan. x0ipca
 * decomposes the raw table and a normalised copy, and EstimateComponentCount settles a count from
 * the two series of singular values. For each model size from 2 up to lp, x0ipca then picks the
 * purest variables from the loadings, reads concentrations at them and solves for the spectra. The
 * smaller table dimension has to be at least 4, or the two bounds on the count contradict each
 * other.
 */
#include "plugins/mcr/core/Purity.h"

#include "platform/matrt/Linalg.h"
#include "platform/matrt/Ops.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace mcr {

using matrt::Index;
using matrt::Matrix;

namespace {

Index CountAbove(const Matrix& values, double threshold)
{
    Index n = 0;
    for (Index k = 0; k < values.numel(); ++k)
        if (values[k] > threshold)
            ++n;
    return n;
}

// The two rules of the first and second estimates.
void Bound(Index& numComp, Index numspc2, Recommendations& wMsg)
{
    // Together the limits keep the count from 2 to numspc2 - 2: with numspc2 = 10, a count of 1
    // becomes 2 and a count of 9 becomes 8. The upper margin also keeps the divisor numspc2 - j in
    // x0ipca above 0.
    if (numComp < 2) {
        wMsg[0] = kIncreaseSensitivity;
        numComp = 2;
    }
    if (numComp >= numspc2 - 1) {
        wMsg[1] = kDecreaseSensitivity;
        numComp = numspc2 - 2;
    }
}

// Position (from 0) of the largest non-NaN entry of row k; 0 when the row is all NaN.
Index ArgMaxRow(const Matrix& m, Index k)
{
    return matrt::Max(m.RowAt(k), 2).positions[0];
}

} // namespace

ComponentEstimate EstimateComponentCount(const Matrix& eigen, const Matrix& eigen2, Index numspc1,
                                         Index numspc2, double rati)
{
    ComponentEstimate e;
    e.wMsg.fill(kNoRecommendation);

    // A larger rati lowers the threshold and counts more: singular values 100, 20, 3, 0.5 and 0.1
    // with rati 50 have the threshold 2 and give 3.
    e.numComp1 = CountAbove(eigen, eigen[0] / rati);
    Bound(e.numComp1, numspc2, e.wMsg);
    e.numComp2 = CountAbove(eigen2, eigen2[0] / rati);
    Bound(e.numComp2, numspc2, e.wMsg);
    if (std::abs(e.numComp1 - e.numComp2) > 1)
        e.wMsg[3] = kBaselineCorrection;

    // A threshold ten times lower sets the search range of the third estimate. The floor of 4
    // makes sure that mi[1] to mi[3] exist.
    e.maxpc = CountAbove(eigen2, eigen2[0] / rati / 10);
    if (e.maxpc < 4 || e.maxpc <= e.numComp1 + 1)
        e.maxpc = 4;

    // Indicator function over n = 1 .. maxpc - 1 (1-based, kept in re[n], mi[n]).
    std::vector<double> re(static_cast<size_t>(e.maxpc), 0.0);
    for (Index n = 1; n <= e.maxpc - 2; ++n) {
        double tail = 0.0;
        for (Index k = n; k <= numspc2; ++k)
            tail += eigen2[k - 1];
        re[static_cast<size_t>(n)] =
            std::sqrt(tail) / static_cast<double>(numspc2 - 1) / static_cast<double>(numspc1 - n);
    }
    std::vector<double> mi(static_cast<size_t>(e.maxpc), 0.0);
    for (Index n = 2; n <= e.maxpc - 1; ++n) {
        const double d = static_cast<double>(numspc1 - n);
        mi[static_cast<size_t>(n)] = re[static_cast<size_t>(n - 1)] / (d * d);
    }
    // Position 1 has no value of its own and copies position 2. The strict comparison keeps the
    // first of equals, so a minimum at 2 is found as 1 and then raised to 2 together with the
    // sensitivity text.
    mi[1] = mi[2];
    e.numComp3 = 1;
    for (Index n = 2; n <= e.maxpc - 1; ++n)
        if (mi[static_cast<size_t>(n)] < mi[static_cast<size_t>(e.numComp3)])
            e.numComp3 = n;
    if (e.numComp3 < 2) {
        e.wMsg[0] = kIncreaseSensitivity;
        e.numComp3 = 2;
    }
    if (std::abs(e.numComp1 - e.numComp3) > 1)
        e.wMsg[2] = kChangeSensitivity;

    // The smallest of the three counts wins, and one model more is offered if maxpc leaves room: a
    // count of 3 gives lp = 4 with maxpc 6, but lp = 3 with maxpc 4.
    e.numComp = std::min({e.numComp1, e.numComp2, e.numComp3});
    e.lp = e.maxpc > e.numComp + 1 ? e.numComp + 1 : e.numComp;
    return e;
}

PurityEstimate x0ipca(const Matrix& X, double rati, double /*specCon*/)
{
    const Index numspc = X.rows();
    const Index numwav = X.cols();
    const Index numspc1 = std::max(numspc, numwav);
    const Index numspc2 = std::min(numspc, numwav);

    // Uncentred decomposition of the data: loadings u (numwav x numspc2), singular values.
    const Matrix tX = matrt::Transpose(X);
    matrt::SvdResult svd = matrt::Svd(tX, matrt::SvdKind::Economy);
    const Matrix& u = svd.U;
    const Matrix& eigen = svd.s;
    const Matrix scores = X * u;

    // Offset-corrected, sum-normalised samples and their singular values.
    Matrix xTemp(numwav, numspc);
    for (Index q = 0; q < numspc; ++q) {
        // The divisor is the sum before the offset is removed: values 1, 2 and 5 with the sum 8
        // become about 0, 0.125 and 0.5.
        double sum = 0.0;
        double minimum = tX(0, q);
        for (Index w = 0; w < numwav; ++w) {
            sum += tX(w, q);
            minimum = std::min(minimum, tX(w, q));
        }
        if (sum == 0)
            throw matrt::Error("A sample whose values sum to zero can not be normalised.");
        minimum -= 1e-15;
        for (Index w = 0; w < numwav; ++w)
            xTemp(w, q) = (tX(w, q) - minimum) / sum;
    }
    const Matrix eigen2 = matrt::Svd(xTemp, matrt::SvdKind::Economy).s;

    ComponentEstimate est = EstimateComponentCount(eigen, eigen2, numspc1, numspc2, rati);
    PurityEstimate out;
    out.numComp = est.numComp;
    out.wMsg = est.wMsg;
    // Entry j - 1 belongs to the model of j components; models start at 2, so entry 0 stays empty.
    out.spec0.assign(static_cast<size_t>(est.lp), Matrix());
    out.Itot.assign(static_cast<size_t>(est.lp), {});

    // Tail sums of the singular values, accumulated in index order.
    std::vector<double> cum(static_cast<size_t>(numspc2) + 1, 0.0);
    for (Index n = 1; n <= numspc2; ++n)
        cum[static_cast<size_t>(n)] = cum[static_cast<size_t>(n - 1)] + eigen[n - 1];
    auto indi = [&](Index n) {
        return (cum[static_cast<size_t>(numspc2)] - cum[static_cast<size_t>(n)]) /
               static_cast<double>(numspc1);
    };

    for (Index j = 2; j <= est.lp; ++j) {
        // The singular values beyond j set the offset alfa, which damps variables with weak
        // loadings in the ratios below: if they sum to 3 in a 25 x 5 table, j = 2 gives sqrt(3 /
        // 25 / 3) = 0.2.
        const double alfa = std::sqrt(indi(j) / static_cast<double>(numspc2 - j));
        const Matrix totPc = matrt::Transpose(u.LeftCols(j)); // j x numwav
        const double sj = std::sqrt(static_cast<double>(j));

        Matrix lamda(1, numwav);
        Matrix deltalam(j, numwav);
        for (Index i = 0; i < numwav; ++i) {
            double mue = 0.0;
            double sq = 0.0;
            for (Index r = 0; r < j; ++r) {
                mue += totPc(r, i);
                sq += totPc(r, i) * totPc(r, i);
            }
            mue /= static_cast<double>(j);
            const double first = totPc(0, i);
            lamda[i] = std::sqrt(sq / static_cast<double>(j)) / (std::fabs(first) + alfa);
            for (Index r = 0; r < j; ++r) {
                const double delta = std::fabs(totPc(r, i) - mue) / sj;
                deltalam(r, i) = totPc(r, i) / std::sqrt(first * first + (delta + alfa) * (delta + alfa));
            }
        }
        // Correlation around the origin of two variables (deltalam' * deltalam / j), formed
        // only for the entries the selection needs.
        auto coo = [&](Index a, Index b) {
            double s = 0.0;
            for (Index r = 0; r < j; ++r)
                s += deltalam(r, a) * deltalam(r, b);
            return s / static_cast<double>(j);
        };

        // Successive selections: the purest variable, then weighted by the determinant of its
        // correlation with the variables already selected.
        std::vector<Index> I;
        Matrix purity = lamda;
        for (Index k = 1; k <= j; ++k) {
            I.push_back(ArgMaxRow(purity, 0));
            if (k == j)
                break;
            Matrix next(1, numwav);
            Matrix Ycomb(k + 1, k + 1);
            // A variable already selected repeats a row of Ycomb, which brings the determinant to
            // about 0 and keeps it from being picked again. Each round weights lamda afresh,
            // because Ycomb holds all earlier selections.
            for (Index i = 0; i < numwav; ++i) {
                Ycomb(0, 0) = coo(i, i);
                for (Index b = 0; b < k; ++b) {
                    const Index Ib = I[static_cast<size_t>(b)];
                    Ycomb(0, b + 1) = coo(i, Ib);
                    Ycomb(b + 1, 0) = coo(Ib, i);
                    for (Index a = 0; a < k; ++a)
                        Ycomb(a + 1, b + 1) = coo(I[static_cast<size_t>(a)], Ib);
                }
                next[i] = lamda[i] * matrt::Det(Ycomb);
            }
            purity = next;
        }

        // Concentration estimates at the selected variables, rows closed to 1.
        Matrix conc = scores.LeftCols(j) * totPc.SelectCols(I);
        for (Index r = 0; r < numspc; ++r) {
            double f = 0.0;
            for (Index c = 0; c < j; ++c)
                f += conc(r, c);
            if (f == 0)
                throw matrt::Error("A concentration estimate sums to zero.");
            for (Index c = 0; c < j; ++c)
                conc(r, c) = conc(r, c) / f;
        }

        // Solves conc * purespc ~ X for j x numwav spectra. Negative values become a tiny positive
        // number instead of 0, so a component with only negative values does not turn into a row
        // of zeros.
        Matrix purespc = matrt::Solve(conc, X);
        for (Index k = 0; k < purespc.numel(); ++k)
            if (purespc[k] < 0)
                purespc[k] = 1e-15;

        std::vector<Index> selected;
        for (Index v : I)
            selected.push_back(v + 1);
        out.Itot[static_cast<size_t>(j - 1)] = selected;
        out.spec0[static_cast<size_t>(j - 1)] = purespc;
    }
    return out;
}

} // namespace mcr
