/*
 * Runs one analysis from raw table to resolved profiles. The table is checked and completed, the
 * number of components is estimated, and valsnan resolves the table: without a guess once per
 * number of components from 2 up, with a guess just once. mcr4veltr owns the outputs and Analysis
 * fills them through a reference. A failed check throws CheckFailed, which mcr4veltr, like the
 * numerical exceptions, turns into a code with fresh outputs. InitLists has to run before Store
 * and ComparePca, which write to list cells without growing the lists.
 */
#include "plugins/mcr/core/Driver.h"

#include "plugins/mcr/core/Als.h"
#include "plugins/mcr/core/McrPca.h"
#include "plugins/mcr/core/Purity.h"
#include "plugins/mcr/core/Solvers.h"

#include "platform/matrt/Linalg.h"
#include "platform/matrt/Ops.h"

#include <cmath>
#include <limits>
#include <new>

namespace mcr {

using matrt::Index;
using matrt::Matrix;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr const char* kStarting = "Starting MCR Calculations...";
constexpr const char* kValidating = "Validating the Data...";
constexpr const char* kProcessing = "Processing...";
constexpr const char* kCalculating = "Calculating Components...";

// A failed check of the table or of the guess; a guess of too many components also tells its
// count and the estimate.
struct CheckFailed {
    int code;
    Index guessComp = 0;
    Index estimatedComp = 0;
};

// 1 x rows: sqrt(sum over j of R(i, j) / cols).
Matrix SampleStatistic(const Matrix& R)
{
    // The entries of R are squares already, so the root of their mean is a root-mean-square:
    // squares 1, 1, 4 and 10 have the mean 4 and give 2.
    Matrix out(1, R.rows());
    for (Index i = 0; i < R.rows(); ++i) {
        double s = 0.0;
        for (Index j = 0; j < R.cols(); ++j)
            s += R(i, j) / static_cast<double>(R.cols());
        out[i] = std::sqrt(s);
    }
    return out;
}

// 1 x cols: sqrt(sum over i of R(i, j) / rows).
Matrix VariableStatistic(const Matrix& R)
{
    Matrix out(1, R.cols());
    for (Index j = 0; j < R.cols(); ++j) {
        double s = 0.0;
        for (Index i = 0; i < R.rows(); ++i)
            s += R(i, j) / static_cast<double>(R.rows());
        out[j] = std::sqrt(s);
    }
    return out;
}

// An empty matrix counts as finite, so Run can test both guesses without asking which one was
// given.
bool AllFinite(const Matrix& m)
{
    for (Index k = 0; k < m.numel(); ++k)
        if (!std::isfinite(m[k]))
            return false;
    return true;
}

// A component of the guess (a column of a concentration guess, a row of a spectra guess) that is
// all zeros.
bool HasZeroComponent(const Matrix& conc0, const Matrix& spec0)
{
    if (!conc0.empty()) {
        for (Index k = 0; k < conc0.cols(); ++k)
            if (matrt::Norm2(conc0.Col(k)) == 0)
                return true;
        return false;
    }
    for (Index k = 0; k < spec0.rows(); ++k)
        if (matrt::Norm2(spec0.RowAt(k)) == 0)
            return true;
    return false;
}

// Holds the progress receiver and the outputs by reference, so an instance must not outlive
// either.
class Analysis {
public:
    Analysis(const ProgressFn& progress, McrOutputs& out) : progress_(progress), out_(out) {}

    void Point(float fraction, const char* text) const
    {
        if (progress_)
            progress_(fraction, text);
    }

    void Run(Matrix X, const Matrix& conc0, const Matrix& spec0, double rati, double concCon, double specCon,
             double closCon, double unimCon)
    {
        out_.errorCode = kOk;
        // Magnitudes above 1e17, infinities among them, become missing values: they count in the
        // check of missing data and get filled. An existing NaN compares false and stays NaN.
        for (Index k = 0; k < X.numel(); ++k)
            if (std::fabs(X[k]) > 1e17)
                X[k] = kNaN;

        Point(0.10f, kValidating);
        const Index numspc = X.rows();
        const Index numwav = X.cols();
        // x0ipca keeps its count between 2 and the smaller dimension less 2, a range that would be
        // empty for a dimension of 3.
        if (std::min(numspc, numwav) < 4)
            throw CheckFailed{kTooSmall};

        Point(0.12f, kValidating);
        const matrt::Mask nan = matrt::IsNaN(X);
        Index colsWithNaN = 0;
        Index rowsWithNaN = 0;
        for (Index j = 0; j < numwav; ++j)
            colsWithNaN += nan.CountCol(j) > 0 ? 1 : 0;
        for (Index i = 0; i < numspc; ++i)
            rowsWithNaN += nan.CountRow(i) > 0 ? 1 : 0;
        // Counts columns and rows touched by a gap, not cells: of 10 columns, 5 with a NaN pass
        // and 6 fail, even if each has a single one.
        if (colsWithNaN > matrt::Round(static_cast<double>(numwav) / 2) ||
            rowsWithNaN > matrt::Round(static_cast<double>(numspc) / 2))
            throw CheckFailed{kTooManyMissing};

        Point(0.13f, kValidating);
        Point(0.15f, kProcessing);
        out_.wMsg.assign(4, std::string());
        if (nan.Any())
            X = vfillmissing(X).xfill;

        // Tests the completed table. A sample of zeros would otherwise stop x0ipca, which divides
        // each sample by its sum, and come back as the general kCalculationFailed.
        for (Index i = 0; i < numspc; ++i)
            if (matrt::Norm2(X.RowAt(i)) == 0)
                throw CheckFailed{kEmptySample};
        for (Index j = 0; j < numwav; ++j)
            if (matrt::Norm2(X.Col(j)) == 0)
                throw CheckFailed{kEmptyVariable};

        Point(0.17f, kProcessing);
        Point(0.20f, kProcessing);
        const bool noGuess = conc0.empty() && spec0.empty();
        std::vector<Matrix> estimates;
        Index n = 0;
        if (noGuess) {
            PurityEstimate est = x0ipca(X, rati, specCon);
            estimates = std::move(est.spec0);
            out_.numComp = est.numComp;
            out_.wMsg.assign(est.wMsg.begin(), est.wMsg.end());
            // There may be one estimate more than the estimated count. Closure or unimodality
            // drops that extra model: a count of 3 with 4 entries is resolved for 2, 3 and 4
            // components, but only for 2 and 3 under either constraint.
            n = static_cast<Index>(estimates.size());
            if (closCon == 1 || unimCon == 1)
                n = out_.numComp;
            InitLists(n);
            Point(0.23f, kCalculating);
        } else {
            // Exactly one guess may be given. Its components are the columns of concentrations but
            // the rows of spectra, and the other dimension has to match the table.
            if (!conc0.empty() && spec0.empty()) {
                out_.numComp = conc0.cols();
                if (conc0.rows() != numspc)
                    throw CheckFailed{kConcGuessSamples};
            } else if (!spec0.empty() && conc0.empty()) {
                out_.numComp = spec0.rows();
                if (spec0.cols() != numwav)
                    throw CheckFailed{kSpecGuessVariables};
            } else {
                throw CheckFailed{kBothGuesses};
            }
            Point(0.20f, kCalculating);
            // Only the count of this estimate is used. One component more is accepted: against an
            // estimate of 3 a guess of 4 passes, while 5 fails and reports 5 and 3.
            const Index numCompT = x0ipca(X, rati, specCon).numComp;
            if (out_.numComp > numCompT + 1)
                throw CheckFailed{kGuessComponents, out_.numComp, numCompT};
            n = out_.numComp;
            InitLists(n);
        }

        if (noGuess) {
            Point(0.25f, kProcessing);
            // Progress grows by (i + 1) * 0.15 / n after each resolution but the last: for n = 4
            // the points are 0.3625 and 0.5125.
            float f = 0.25f;
            for (Index i = 2; i <= n; ++i) {
                // The estimate's scale is no measure of the components (its purest variables may
                // be the tails of bands): closure, which keeps a start's scale, starts it at unit
                // length.
                const Matrix& estimate = estimates[static_cast<size_t>(i - 1)];
                AlsResult r = valsnan(X, Matrix(), closCon == 1 ? normalize(estimate) : estimate, concCon,
                                      specCon, closCon, unimCon);
                Store(i, r);
                const Matrix xRes = matrt::Square(X - r.concAls * r.specAls);
                out_.mcrResCalSamp[static_cast<size_t>(i - 1)] = SampleStatistic(xRes);
                out_.mcrResCalVar[static_cast<size_t>(i - 1)] = VariableStatistic(xRes);
                out_.mcrResCalTot[i - 1] = matrt::SumAll(xRes);
                ComparePca(X, i);
                if (i != n) {
                    f = static_cast<float>(f + static_cast<double>(i + 1) * 0.15 / static_cast<double>(n));
                    Point(f, kProcessing);
                }
            }
        } else {
            // An infinite guess value is no usable value either: it would turn the solves into NaN.
            if (!AllFinite(conc0) || !AllFinite(spec0))
                throw CheckFailed{kGuessMissing};
            // A component of zeros resolves into nothing: a zero profile reported as a success.
            if (HasZeroComponent(conc0, spec0))
                throw CheckFailed{kGuessZeroComponent};
            // Only cell nc - 1 is computed: a guess of 3 components leaves the first two cells of
            // each list empty and their totals NaN.
            const Index nc = out_.numComp;
            AlsResult r = valsnan(X, conc0, spec0, concCon, specCon, closCon, unimCon);
            Store(nc, r);
            // This total is in percent of the sum of squares of the completed table: squared
            // residuals of 2 against 200 give 1.
            const double sst = matrt::SumAll(matrt::Square(X));
            const Matrix xRes = matrt::Square(X - r.concAls * r.specAls);
            out_.mcrResCalSamp[static_cast<size_t>(nc - 1)] = SampleStatistic(xRes);
            out_.mcrResCalVar[static_cast<size_t>(nc - 1)] = VariableStatistic(xRes);
            out_.mcrResCalTot[nc - 1] = 100 * matrt::SumAll(xRes / sst);
            ComparePca(X, nc);
            Point(0.45f, kProcessing);
        }

        // valsnan returns one spectrum per row, while the outputs hold one per column.
        for (Matrix& s : out_.spec)
            if (!s.empty())
                s = matrt::Transpose(s);
    }

private:
    void InitLists(Index n)
    {
        // A negative count would turn into a huge size_t, so it is cut to 0 first.
        const size_t count = static_cast<size_t>(std::max<Index>(n, 0));
        for (auto* list : {&out_.conc, &out_.spec, &out_.mcrResCalSamp, &out_.mcrResCalVar,
                           &out_.pcaResCalSamp, &out_.pcaResCalVar})
            list->assign(count, Matrix());
        out_.mcrResCalTot = Matrix(1, static_cast<Index>(count), kNaN);
        out_.pcaResCalTot = Matrix(1, static_cast<Index>(count), kNaN);
    }

    void Store(Index j, const AlsResult& r)
    {
        out_.conc[static_cast<size_t>(j - 1)] = r.concAls;
        out_.spec[static_cast<size_t>(j - 1)] = r.specAls;
    }

    // The statistics of a principal component model with j components of the centred table.
    void ComparePca(const Matrix& X, Index j)
    {
        // The reference is the sum of squares of the modelled part, scores times loadings', and
        // not that of the table: squared residuals of 20 against a modelled 400 give 5.
        fillmiss::PcaResult p = vpca(X, j, 1);
        const Matrix xPCA = matrt::MulNT(p.scoresA, p.loadingsA);
        const double sst = matrt::SumAll(matrt::Square(xPCA));
        out_.pcaResCalSamp[static_cast<size_t>(j - 1)] = SampleStatistic(p.resid);
        out_.pcaResCalVar[static_cast<size_t>(j - 1)] = VariableStatistic(p.resid);
        out_.pcaResCalTot[j - 1] = 100 * matrt::SumAll(p.resid / sst);
    }

    const ProgressFn& progress_;
    McrOutputs& out_;
};

} // namespace

McrOutputs mcr4veltr(Matrix X, const Matrix& conc0, const Matrix& spec0, double rati, double concCon,
                     double specCon, double closCon, double unimCon, const ProgressFn& progress)
{
    McrOutputs out;
    Analysis analysis(progress, out);
    analysis.Point(0.05f, kStarting);
    int code = kOk;
    CheckFailed check{kOk};
    try {
        analysis.Run(std::move(X), conc0, spec0, rati, concCon, specCon, closCon, unimCon);
        return out;
    } catch (const CheckFailed& failed) {
        code = failed.code;
        check = failed;
    } catch (const NotConverged&) {
        // Handlers are tried in order, so this one keeps its own code even where the exception
        // would also match matrt::Error. Exception types without a handler here pass on to the
        // caller.
        code = kNotConverged;
    } catch (const matrt::Error&) {
        code = kCalculationFailed;
    } catch (const std::bad_alloc&) {
        code = kOutOfMemory;
    }
    // A late failure discards earlier results too: if 2 components resolve and 3 do not converge,
    // the caller gets neither.
    out = McrOutputs{};
    out.errorCode = code;
    if (code == kGuessComponents) {
        out.numComp = check.guessComp;
        out.estimatedComp = check.estimatedComp;
    }
    return out;
}

} // namespace mcr
