// The purity estimates and resolutions of a noisy three-component mixture, the resolutions of
// closed blends with and without closure, and those of blends without closure from a measured
// guess, against the values of an independent implementation (tests/reference/mcr_resolution.py,
// mcr_closure.py, mcr_nonneg.py) and against the blends' known fractions.

#include "plugins/mcr/core/Als.h"
#include "plugins/mcr/core/Driver.h"
#include "plugins/mcr/core/Purity.h"

#include "McrClosureReference.inc"
#include "McrNonNegReference.inc"
#include "McrReference.inc"

#include "platform/matrt/Ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

using namespace mcr;
using matrt::Index;
using matrt::Matrix;

namespace {

Matrix FromRowMajor(const double* values, Index rows, Index cols)
{
    Matrix m(rows, cols);
    for (Index i = 0; i < rows; ++i)
        for (Index j = 0; j < cols; ++j)
            m(i, j) = values[i * cols + j];
    return m;
}

// Every entry within tol of the reference, relative to the reference's largest entry.
::testing::AssertionResult NearReference(const Matrix& actual, const double* expected, Index rows, Index cols,
                                         double tol)
{
    if (actual.rows() != rows || actual.cols() != cols)
        return ::testing::AssertionFailure() << "size " << actual.rows() << "x" << actual.cols();
    double scale = 0;
    for (Index k = 0; k < rows * cols; ++k)
        scale = std::max(scale, std::fabs(expected[k]));
    for (Index i = 0; i < rows; ++i)
        for (Index j = 0; j < cols; ++j)
            if (!(std::fabs(actual(i, j) - expected[i * cols + j]) <= tol * scale))
                return ::testing::AssertionFailure() << "at (" << i << ", " << j << "): " << actual(i, j)
                                                     << " vs " << expected[i * cols + j];
    return ::testing::AssertionSuccess();
}

const Matrix& Data()
{
    static const Matrix x = FromRowMajor(mcrref::kX, mcrref::kRows, mcrref::kCols);
    return x;
}

} // namespace

TEST(McrReference, PurityEstimatesOfANoisyMixture)
{
    const PurityEstimate est = x0ipca(Data(), 100);
    EXPECT_EQ(est.numComp, mcrref::kNumComp);
    ASSERT_EQ(static_cast<int>(est.spec0.size()), mcrref::kLp);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(est.wMsg[static_cast<size_t>(k)], mcrref::kMessages[k]) << k;
    for (Index j = 2; j <= mcrref::kLp; ++j) {
        const std::vector<Index>& selected = est.Itot[static_cast<size_t>(j - 1)];
        ASSERT_EQ(static_cast<Index>(selected.size()), j);
        for (Index k = 0; k < j; ++k)
            EXPECT_EQ(selected[static_cast<size_t>(k)], mcrref::kSelected[j - 2][k]) << j << " components";
        EXPECT_TRUE(NearReference(est.spec0[static_cast<size_t>(j - 1)], mcrref::kSpec0[j - 2], j,
                                  mcrref::kCols, 1e-10))
            << j << " components";
    }
}

namespace {

// One resolution against its reference: without a guess, or from `specGuess`; the statistics of
// the principal component model only when `pcaModel` (a model of round-off is not compared).
void ExpectResolution(const Matrix& X, const mcrref::Resolution& c, const Matrix& specGuess = Matrix(),
                      bool pcaModel = true)
{
    const Index m = X.rows(), p = X.cols();
    const McrOutputs r = mcr4veltr(X, Matrix(), specGuess, 100, c.concCon, c.specCon, c.closCon, c.unimCon);
    const std::string name = "switches " + std::to_string(c.concCon) + std::to_string(c.specCon) +
                             std::to_string(c.closCon) + std::to_string(c.unimCon) + ", " +
                             std::to_string(c.j) + " components" + (specGuess.empty() ? "" : " from a guess");
    ASSERT_EQ(r.errorCode, kOk) << name;
    ASSERT_EQ(static_cast<int>(r.conc.size()), c.lists) << name;
    const size_t j = static_cast<size_t>(c.j - 1);
    EXPECT_TRUE(NearReference(r.conc[j], c.conc, m, c.j, 1e-9)) << name;
    EXPECT_TRUE(NearReference(r.spec[j], c.spec, p, c.j, 1e-9)) << name;
    EXPECT_TRUE(NearReference(r.mcrResCalSamp[j], c.mcrSamp, 1, m, 1e-9)) << name;
    EXPECT_TRUE(NearReference(r.mcrResCalVar[j], c.mcrVar, 1, p, 1e-9)) << name;
    EXPECT_NEAR(r.mcrResCalTot[static_cast<Index>(j)], c.mcrTot, 1e-9 * c.mcrTot) << name;
    if (!pcaModel)
        return;
    EXPECT_TRUE(NearReference(r.pcaResCalSamp[j], c.pcaSamp, 1, m, 1e-9)) << name;
    EXPECT_TRUE(NearReference(r.pcaResCalVar[j], c.pcaVar, 1, p, 1e-9)) << name;
    EXPECT_NEAR(r.pcaResCalTot[static_cast<Index>(j)], c.pcaTot, 1e-9 * c.pcaTot) << name;
}

} // namespace

TEST(McrReference, ResolutionsOfANoisyMixture)
{
    for (const mcrref::Resolution& c : mcrref::kResolutions)
        ExpectResolution(Data(), c);
}

TEST(McrReference, ResolutionsOfAClosedMixtureWithAndWithoutClosure)
{
    const Matrix X = FromRowMajor(mcrref::kClosedX, mcrref::kClosedRows, mcrref::kClosedCols);
    for (const mcrref::Resolution& c : mcrref::kClosedResolutions)
        ExpectResolution(X, c);
    Matrix guess(static_cast<Index>(std::size(mcrref::kGuessSamples)), X.cols());
    for (Index k = 0; k < guess.rows(); ++k)
        guess.SetRow(k, X.RowAt(mcrref::kGuessSamples[k]));
    ExpectResolution(X, mcrref::kClosedGuess, guess);
}

namespace {

// The columns of `found` matched to those of `truth` (as many each) in the order that fits best;
// returns the largest difference, each in parts of its true column's range.
double WorstFractionError(const Matrix& found, const Matrix& truth)
{
    std::vector<Index> order(static_cast<size_t>(truth.cols()));
    std::iota(order.begin(), order.end(), Index{0});
    double best = INFINITY;
    do {
        double worst = 0;
        for (Index k = 0; k < truth.cols(); ++k) {
            const Matrix t = truth.Col(k);
            const double range = matrt::MaxAll(t) - matrt::MinAll(t);
            for (Index i = 0; i < truth.rows(); ++i)
                worst =
                    std::max(worst, std::fabs(found(i, order[static_cast<size_t>(k)]) - truth(i, k)) / range);
        }
        best = std::min(best, worst);
    } while (std::next_permutation(order.begin(), order.end()));
    return best;
}

} // namespace

// Closed blends of bands of unequal heights: the concentrations are the fractions and, with the
// spectra, reproduce the data; with noise the residuals stay at the noise level.
TEST(McrReference, ClosureResolvesBlendsOfUnequalBandsIntoTheirFractions)
{
    const Matrix fractions = FromRowMajor(mcrref::kBlendFractions, 21, 3);
    for (const mcrref::Blend& b : mcrref::kBlends) {
        const std::string name = "heights " + std::to_string(b.heights[0]) + " : " +
                                 std::to_string(b.heights[1]) + " : " + std::to_string(b.heights[2]);
        const Matrix X = FromRowMajor(b.x, 21, 24);
        const McrOutputs r = mcr4veltr(X, Matrix(), Matrix(), 100, 1, 1, 1, 0);
        ASSERT_EQ(r.errorCode, kOk) << name;
        ASSERT_GE(r.conc.size(), 3u) << name;
        const Matrix& C = r.conc[2];
        ASSERT_EQ(C.cols(), 3) << name;
        EXPECT_LT(WorstFractionError(C, fractions), 0.005) << name;
        const double sst = matrt::SumAll(matrt::Square(X));
        const double unexplained = matrt::SumAll(matrt::Square(X - C * matrt::Transpose(r.spec[2])));
        EXPECT_LT(unexplained, 1e-7 * sst) << name << ": the concentrations times the spectra are the data";
        EXPECT_NEAR(r.mcrResCalTot[2], unexplained, 1e-12 * sst)
            << name << ": the residuals are those of C S";
        // Exact blends sum to 1: the centred table has rank 2, and a third principal component is
        // round-off.
        ExpectResolution(X, b.exact, Matrix(), false);

        // With noise: the reference values with and without closure, and a total of squared
        // residuals with closure no larger than the noise's own sum of squares and a quarter.
        const Matrix noisy = FromRowMajor(b.noisyX, 21, 24);
        ExpectResolution(noisy, b.noisy);
        ExpectResolution(noisy, b.noisyOpen);
        const McrOutputs n = mcr4veltr(noisy, Matrix(), Matrix(), 100, 1, 1, 1, 0);
        ASSERT_EQ(n.errorCode, kOk) << name;
        EXPECT_LT(n.mcrResCalTot[2], 1.25 * 21 * 24 * b.noise * b.noise) << name;
        EXPECT_LT(WorstFractionError(n.conc[2], fractions), 0.05) << name << " with noise";
    }
}

namespace {

Matrix Rows(const Matrix& m, Index first, Index count)
{
    Matrix out(count, m.cols());
    for (Index i = 0; i < count; ++i)
        out.SetRow(i, m.RowAt(first + i));
    return out;
}

std::string RunName(const mcrclosure::Run& run)
{
    return std::string(run.system) + " from " + run.start + ", switches " + std::to_string(run.concCon) +
           std::to_string(run.specCon);
}

} // namespace

// Closed blends without pure samples (Dirichlet fractions of overlapping bands of unequal heights):
// from the pure samples the concentrations are the fractions on exact data and the residuals stay
// at the noise level with noise; from the program's own estimate the data are reproduced by one of
// the closed solutions the data allow; no spectrum rises far above the true ones.
TEST(McrReference, ClosureResolvesBlendsWithoutPureSamples)
{
    const Index m = mcrclosure::kSamples, p = mcrclosure::kChannels;
    for (const mcrclosure::Run& run : mcrclosure::kRuns) {
        const std::string name = RunName(run);
        const Index k = run.k;
        const Matrix table = FromRowMajor(run.table, m + k, p);
        const Matrix X = Rows(table, 0, m);
        const Matrix fractions = FromRowMajor(run.fractions, m, k);
        const Matrix spectra = FromRowMajor(run.spectra, k, p);
        const McrOutputs r = mcr4veltr(X, Matrix(), run.fromPure ? Rows(table, m, k) : Matrix(), 100,
                                       run.concCon, run.specCon, 1, 0);
        ASSERT_EQ(r.errorCode, kOk) << name;
        ASSERT_GE(static_cast<Index>(r.conc.size()), k) << name;
        const Matrix& C = r.conc[static_cast<size_t>(k - 1)];
        const Matrix& S = r.spec[static_cast<size_t>(k - 1)];
        EXPECT_TRUE(NearReference(C, run.conc, m, k, 1e-9)) << name;
        EXPECT_TRUE(NearReference(S, run.spec, p, k, 1e-9)) << name;
        // Exact data from the pure samples leave residuals of round-off, which are not compared.
        if (run.noise != 0 || !run.fromPure) {
            EXPECT_TRUE(NearReference(r.mcrResCalSamp[static_cast<size_t>(k - 1)], run.mcrSamp, 1, m, 1e-9))
                << name;
            EXPECT_TRUE(NearReference(r.mcrResCalVar[static_cast<size_t>(k - 1)], run.mcrVar, 1, p, 1e-9))
                << name;
            EXPECT_NEAR(r.mcrResCalTot[k - 1], run.mcrTot, 1e-9 * run.mcrTot) << name;
        }

        for (Index i = 0; i < m; ++i)
            EXPECT_NEAR(matrt::SumAll(C.RowAt(i)), 1.0, 1e-12) << name << ", sample " << i;
        const double sst = matrt::SumAll(matrt::Square(X));
        const double unexplained = 100 * matrt::SumAll(matrt::Square(X - C * matrt::Transpose(S))) / sst;
        EXPECT_LT(matrt::MaxAll(S), 1.01 * matrt::MaxAll(spectra))
            << name << ": no spectrum far above the data";
        if (!run.fromPure) {
            EXPECT_LT(unexplained, 1e-3) << name;
        } else if (run.noise == 0) {
            EXPECT_LT(unexplained, 1e-12) << name;
            EXPECT_LT(WorstFractionError(C, fractions), 0.01)
                << name << ": the concentrations are the fractions";
        } else {
            const double noise = 100 * static_cast<double>(m * p) * run.noise * run.noise / sst;
            EXPECT_LT(unexplained, noise) << name << ": the residuals are at the noise level";
        }
    }
}

// From the true spectra of exact closed blends the passes keep the truth however many are made,
// with and without the non-negativity of either factor.
TEST(McrReference, ClosedPassesStayAtTheTruth)
{
    const Index m = mcrclosure::kSamples, p = mcrclosure::kChannels;
    const mcrclosure::Run& run = mcrclosure::kRuns[3];
    ASSERT_STREQ(run.system, "overlap4");
    const Matrix X = Rows(FromRowMajor(run.table, m + run.k, p), 0, m);
    const Matrix fractions = FromRowMajor(run.fractions, m, run.k);
    for (const auto& [concCon, specCon] :
         {std::pair{1, 1}, std::pair{0, 1}, std::pair{1, 0}, std::pair{0, 0}}) {
        const std::string name = "switches " + std::to_string(concCon) + std::to_string(specCon);
        Matrix S = FromRowMajor(run.spectra, run.k, p);
        AlsResult r;
        for (int rounds = 0; rounds < 20; ++rounds) {
            r = valsnan(X, Matrix(), S, concCon, specCon, 1, 0);
            S = r.specAls;
        }
        EXPECT_LT(WorstFractionError(r.concAls, fractions), 1e-9) << name;
        EXPECT_TRUE(NearReference(r.specAls, run.spectra, run.k, p, 1e-9)) << name;
    }
}

namespace {

// The numbers of a CSV file of a line of names over rows that start with a sample name.
Matrix ReadCsvTable(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    std::vector<std::vector<double>> rows;
    while (std::getline(in, line)) {
        std::vector<double> row;
        std::istringstream fields(line);
        std::string field;
        std::getline(fields, field, ',');
        while (std::getline(fields, field, ','))
            row.push_back(std::strtod(field.c_str(), nullptr));
        rows.push_back(std::move(row));
    }
    Matrix m(static_cast<Index>(rows.size()), rows.empty() ? 0 : static_cast<Index>(rows[0].size()));
    for (Index i = 0; i < m.rows(); ++i)
        for (Index j = 0; j < m.cols() && j < static_cast<Index>(rows[static_cast<size_t>(i)].size()); ++j)
            m(i, j) = rows[static_cast<size_t>(i)][static_cast<size_t>(j)];
    return m;
}

Index CountNegative(const Matrix& m)
{
    Index n = 0;
    for (Index k = 0; k < m.numel(); ++k)
        n += m[k] < 0 ? 1 : 0;
    return n;
}

} // namespace

// Kinetic series and five-component blends with noise, without closure, from the measured pure
// samples as the spectra guess (or the selective variables as the concentration guess): the
// non-negative factors hold no negative value, and both are those of the reference.
TEST(McrReference, NonNegativeFactorsFromAMeasuredGuessWithoutClosure)
{
    for (const mcrnonneg::Run& run : mcrnonneg::kRuns) {
        const std::string name = std::string(run.file) + (run.concGuess ? " from its variables" : "") +
                                 ", switches " + std::to_string(run.concCon) + std::to_string(run.specCon) +
                                 std::to_string(run.unimCon);
        const Matrix table = ReadCsvTable(std::string(VELTRANE_TEST_DATA_DIR) + "/" + run.file);
        ASSERT_EQ(table.rows(), run.blends + run.k) << name;
        ASSERT_EQ(table.cols(), run.variables) << name;
        const Matrix X = Rows(table, 0, run.blends);
        Matrix concGuess, specGuess;
        if (run.concGuess) {
            concGuess = Matrix(run.blends, run.k);
            for (Index k = 0; k < run.k; ++k)
                concGuess.SetCol(k, X.Col(run.guessVariables[k]));
        } else {
            specGuess = Rows(table, run.blends, run.k);
        }
        ASSERT_GT(CountNegative(concGuess) + CountNegative(specGuess), 0)
            << name << ": the guess holds noise";
        const McrOutputs r =
            mcr4veltr(X, concGuess, specGuess, 100, run.concCon, run.specCon, 0, run.unimCon);
        ASSERT_EQ(r.errorCode, kOk) << name;
        const Matrix& C = r.conc[static_cast<size_t>(run.k - 1)];
        const Matrix S = matrt::Transpose(r.spec[static_cast<size_t>(run.k - 1)]);
        if (run.specCon != 0) {
            EXPECT_EQ(CountNegative(S), 0) << name << ": spectra, smallest " << matrt::MinAll(S);
        }
        if (run.concCon != 0) {
            EXPECT_EQ(CountNegative(C), 0) << name << ": concentrations, smallest " << matrt::MinAll(C);
        }
        EXPECT_TRUE(NearReference(C, run.conc, run.blends, run.k, 1e-9)) << name;
        EXPECT_TRUE(NearReference(S, run.spec, run.k, run.variables, 1e-9)) << name;
    }
}
