/*
 * Estimates missing table entries, either directly from row and column means or by refining those
 * first estimates with principal component models. FillMissingCore drives the work: it replaces
 * NaN by a numeric marker, records the missing positions, sets aside rows without data, optionally
 * scales, fills, and puts the results back in their original rows. The marker and the mask travel
 * together through the steps and must describe the same entries. Measured entries are kept by both
 * fill methods; only scaling and scaling back touches them.
 */
#include "plugins/fillmissing/core/Fill.h"

#include "platform/matrt/Ops.h"
#include "platform/matrt/Warning.h"

#include <cmath>
#include <vector>

namespace fillmiss {

using matrt::Index;
using matrt::Mask;
using matrt::Matrix;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The masks are indexed with the same linear positions as the matrix, so a mask of another shape
// must be refused before any loop.
void CheckSameSize(const Matrix& x, const Mask& m)
{
    if (m.rows() != x.rows() || m.cols() != x.cols())
        throw matrt::Error("Matrix dimensions must agree.");
}

// An empty matrix would give 0 / 0; the hole filling returns before calling this for one.
double RootMeanSquare(const Matrix& x)
{
    double s = 0.0;
    for (Index k = 0; k < x.numel(); ++k)
        s += x[k] * x[k];
    return std::sqrt(s / static_cast<double>(x.numel()));
}

} // namespace

// Missing entries are zeroed in a working copy so the marker cannot enter the sums, and the mask
// keeps them out of the counts. A column holding 1, 3 and a missing entry has mean 2 and deviation
// sqrt(2 / 1), so 1 becomes about 0.707.
Scaled vscale(const Matrix& data, double mis, const std::optional<Mask>& misindex)
{
    const Index xrows = data.rows();
    const Index xcols = data.cols();
    Mask mi = misindex ? *misindex : matrt::Equal(data, mis);
    CheckSameSize(data, mi);

    Matrix work = data;
    for (Index k = 0; k < work.numel(); ++k)
        if (mi[k])
            work[k] = 0.0;

    Scaled out{Matrix(), Matrix(1, xcols), Matrix(1, xcols)};
    std::vector<double> temp(static_cast<size_t>(xcols), 0.0);
    std::vector<Index> divisor(static_cast<size_t>(xcols), 0);
    for (Index j = 0; j < xcols; ++j) {
        double numerator = 0.0;
        for (Index i = 0; i < xrows; ++i) {
            numerator += work(i, j);
            divisor[static_cast<size_t>(j)] += mi(i, j) ? 0 : 1;
        }
        Index d = divisor[static_cast<size_t>(j)];
        if (d != 0)
            out.meanx[j] = numerator / static_cast<double>(d);
    }
    for (Index j = 0; j < xcols; ++j) {
        double t = 0.0;
        for (Index i = 0; i < xrows; ++i) {
            double q = (work(i, j) - out.meanx[j]) * (work(i, j) - out.meanx[j]);
            t += mi(i, j) ? 0.0 : q;
        }
        // With one present entry this is 0 and the deviation stays 0. With none it is -1, but t is
        // 0, so the result still compares equal to 0 and the column is not divided.
        const double divisor2 = static_cast<double>(divisor[static_cast<size_t>(j)] - 1);
        if (divisor2 != 0.0)
            out.stdx[j] = std::sqrt(t / divisor2);
    }

    out.y = work;
    for (Index j = 0; j < xcols; ++j)
        if (out.stdx[j] != 0.0)
            for (Index i = 0; i < xrows; ++i)
                out.y(i, j) = out.y(i, j) / out.stdx[j];
    // The marker goes in after the division; otherwise it would be scaled too and later
    // comparisons with mis would miss it.
    for (Index k = 0; k < out.y.numel(); ++k)
        if (mi[k])
            out.y[k] = mis;
    return out;
}

// Sums are read from x and estimates written to y, so no estimate feeds another. For rows (1, 5)
// and (3, missing) the column means are 2 and 5; the second row has mean 3 and aveMean 2, so its
// estimate is 3 + (5 - 2) = 6.
Matrix vmeanfill(const Matrix& x0, double c)
{
    Matrix x = x0;
    const Index xrows = x.rows();
    const Index xcols = x.cols();

    // Missing positions of the range computation: with a NaN marker the NaN entries (which
    // take 2^-52 as their working marker from here on), otherwise the entries equal to it.
    Mask rangeMissing;
    if (matrt::AnyNaN(x)) {
        Mask nanIndex = matrt::IsNaN(x);
        if (std::isnan(c)) {
            for (Index k = 0; k < x.numel(); ++k)
                if (nanIndex[k])
                    x[k] = matrt::kEps;
            c = matrt::kEps;
            rangeMissing = nanIndex;
        } else {
            for (Index k = 0; k < x.numel(); ++k)
                if (nanIndex[k])
                    x[k] = c;
            rangeMissing = matrt::Equal(x, c);
        }
    } else {
        rangeMissing = matrt::Equal(x, c);
    }

    // Missing entries are blanked so that the marker does not count as the largest or smallest
    // value of the midrange.
    Matrix xnan = x;
    for (Index k = 0; k < x.numel(); ++k)
        if (rangeMissing[k])
            xnan[k] = kNaN;
    const double ave = (matrt::MaxAll(xnan) + matrt::MinAll(xnan)) / 2.0;

    // From here on an entry is missing when it equals the working marker.
    auto observed = [&](Index i, Index j) { return x(i, j) != c; };
    std::vector<double> colMeans(static_cast<size_t>(xcols), ave);
    for (Index j = 0; j < xcols; ++j) {
        double s = 0.0;
        Index n = 0;
        for (Index i = 0; i < xrows; ++i)
            if (observed(i, j)) {
                s += x(i, j);
                ++n;
            }
        if (n > 0)
            colMeans[static_cast<size_t>(j)] = s / static_cast<double>(n);
    }

    Matrix y = x;
    // With one column, a missing entry leaves its row without any observed value, so the row
    // formula would give NaN; the column mean is used instead.
    if (xcols == 1) {
        for (Index i = 0; i < xrows; ++i)
            if (!observed(i, 0))
                y(i, 0) = colMeans[0];
        return y;
    }
    for (Index i = 0; i < xrows; ++i) {
        double rowSum = 0.0;
        double colMeanSum = 0.0;
        Index n = 0;
        bool anyMissing = false;
        for (Index j = 0; j < xcols; ++j) {
            if (observed(i, j)) {
                rowSum += x(i, j);
                colMeanSum += colMeans[static_cast<size_t>(j)];
                ++n;
            } else {
                anyMissing = true;
            }
        }
        if (!anyMissing)
            continue;
        // A row without observed entries has no mean, and the NaN carries into its estimates.
        // FillMissingCore removes such rows beforehand.
        const double rowMean = n > 0 ? rowSum / static_cast<double>(n) : kNaN;
        const double aveMean = n > 0 ? colMeanSum / static_cast<double>(n) : kNaN;
        for (Index j = 0; j < xcols; ++j)
            if (!observed(i, j)) {
                const double difference = colMeans[static_cast<size_t>(j)] - aveMean;
                y(i, j) = rowMean + difference;
            }
    }
    return y;
}

// Alternates between choosing a component count and re-estimating the flagged entries with that
// count fixed. Unflagged entries keep their values from vmeanfill throughout.
HoleFillResult vfillholespca(const Matrix& x, double mis, const Mask& misindex, double cent, PcaFn pca)
{
    HoleFillResult out;
    CheckSameSize(x, misindex);
    out.xfill = vmeanfill(x, mis);
    if (x.empty())
        return out;
    const Index xrows = x.rows();
    const Index xcols = x.cols();
    const std::vector<Index> holes = matrt::Find(misindex);

    out.AoptimalNew = vpcaoptimala(out.xfill, cent, pca).Aoptimal;
    // Starts non-zero so that at least one estimation round runs. The iteration limit also ends a
    // choice that keeps switching between counts.
    Index aoptimalDiff = 1;
    for (Index iter1 = 1; aoptimalDiff != 0 && iter1 <= kHoleFillMaxOuter; ++iter1) {
        bool settled = false;
        for (Index iter2 = 1; iter2 <= kHoleFillMaxInner && !settled; ++iter2) {
            Matrix xest = PcaReconstruction(out.xfill, out.AoptimalNew, cent);
            // The means come back only when the model was fitted to centred data: an uncentred
            // model already holds them, and adding them again would move the estimates further
            // at every pass.
            if (cent == 1) {
                // Taken before this pass changes any flagged entry, so the means belong to the
                // same matrix the reconstruction was made from.
                const Matrix means = matrt::Mean(out.xfill);
                for (Index j = 0; j < xcols; ++j)
                    for (Index i = 0; i < xrows; ++i)
                        xest(i, j) += xrows == 1 ? means[0] : means[j];
            }
            double change = 0.0;
            for (Index k : holes) {
                // The difference must be formed before the old estimate is overwritten on the line
                // below.
                const double d = xest[k] - out.xfill[k];
                change += d * d;
                out.xfill[k] = xest[k];
            }
            const double rmsChange =
                holes.empty() ? 0.0 : std::sqrt(change / static_cast<double>(holes.size()));
            // The limit is relative: at a root-mean-square value of 10, the change must be at most
            // 1e-6. Equality counts, so an all-zero matrix with no change settles; a NaN never
            // does.
            settled = rmsChange <= kHoleFillTolerance * RootMeanSquare(out.xfill);
        }
        // One round that fails to settle keeps the flag false, even when later rounds settle.
        out.converged = out.converged && settled;
        const Index aoptimalOld = out.AoptimalNew;
        out.AoptimalNew = vpcaoptimala(out.xfill, cent, pca).Aoptimal;
        aoptimalDiff = out.AoptimalNew - aoptimalOld;
    }
    return out;
}

// Takes x by value because NaN entries are overwritten with the marker in this copy.
FillResult FillMissingCore(Matrix x, double mis, double method, double scl, double cent, PcaFn pca)
{
    const Index xrows = x.rows();
    const Index xcols = x.cols();
    if (matrt::AnyNaN(x)) {
        // Lies above every measured value, so it cannot be mistaken for one in x: a maximum of 7.3
        // gives 9. A numeric marker is needed because NaN compares equal to nothing.
        if (std::isnan(mis))
            mis = std::ceil(matrt::MaxAll(x)) + 1.0;
        for (Index k = 0; k < x.numel(); ++k)
            if (std::isnan(x[k]))
                x[k] = mis;
    }

    FillResult out;
    out.misindex = matrt::Equal(x, mis);
    out.xfill = x;
    const double misnumber = static_cast<double>(out.misindex.Count());
    const double allnumber = static_cast<double>(xrows * xcols);
    // An empty table gives 0 / 0, a NaN that fails both comparisons below, so it passes on without
    // a warning from them.
    const double percentmissing = 100.0 * (misnumber / allnumber);
    if (percentmissing == 100.0) {
        matrt::Warning("Data table contains no data");
        return out;
    }
    if (percentmissing > 50.0)
        matrt::Warning("Data table has more missing than non-missing entries");

    // Maps each row of the reduced table to its original row. If row 1 of four has no data, this
    // holds 0, 2, 3, and filled row 1 returns to row 2.
    std::vector<Index> datarows;
    for (Index i = 0; i < xrows; ++i)
        if (out.misindex.CountRow(i) != xcols)
            datarows.push_back(i);
    if (static_cast<Index>(datarows.size()) != xrows)
        matrt::Warning("Rows with all data missing will not be filled");

    Matrix datax = x.SelectRows(datarows);
    const Mask datamisindex = out.misindex.SelectRows(datarows);
    Matrix xstd(1, xcols, 1.0);
    if (scl == 1) {
        Scaled s = vscale(datax, mis, datamisindex);
        datax = std::move(s.y);
        xstd = std::move(s.stdx);
        // vscale left these columns undivided, so they must be multiplied back by 1; a factor of 0
        // would wipe them out.
        for (Index j = 0; j < xcols; ++j)
            if (xstd[j] == 0.0)
                xstd[j] = 1.0;
    }

    Matrix filled;
    if (method == 1) {
        HoleFillResult holes = vfillholespca(datax, mis, datamisindex, cent, pca);
        if (!holes.converged)
            matrt::Warning("The estimates of the missing values did not settle within the iteration limit");
        filled = std::move(holes.xfill);
    } else {
        filled = vmeanfill(datax, mis);
    }

    // Rows not listed in datarows are never written here and keep the marker they got when xfill
    // was copied from x. With scaling, measured entries are also multiplied back and may differ
    // from the input in the last bits.
    for (size_t k = 0; k < datarows.size(); ++k)
        for (Index j = 0; j < xcols; ++j) {
            const Index r = static_cast<Index>(k);
            out.xfill(datarows[k], j) = scl == 1 ? filled(r, j) * xstd[j] : filled(r, j);
        }
    return out;
}

FillMissingResult vfillmissing(const Matrix& x, double mis, double method, double scl, double cent)
{
    FillResult r = FillMissingCore(x, mis, method, scl, cent, &vpca);
    return {0.0, std::move(r.xfill), std::move(r.misindex)};
}

} // namespace fillmiss
