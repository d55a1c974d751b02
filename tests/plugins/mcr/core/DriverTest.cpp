/*
 * Runs mcr4veltr on small tables and checks its codes, its lists of solutions and its progress
 * reports. Most input is a synthetic mixture of two components, 24 samples by 30 variables; the
 * limits on missing values use Table with bad cells put in by WithValues. Calls go through
 * Resolve, which fixes the settings that the tests do not vary. A refused or failed run must hand
 * out nothing, which ExpectEmpty checks, and x0ipca is called directly where the driver's result
 * is compared with the estimate.
 */
#include "plugins/mcr/core/Driver.h"
#include "plugins/mcr/core/Purity.h"

#include "SyntheticMixtures.h"
#include "plugins/fillmissing/core/TestMatrices.h"

#include "platform/matrt/Ops.h"

#include "support/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace mcr;
using matrt::Index;
using matrt::Matrix;
using test::NaN;

namespace {

struct Progress {
    std::vector<float> fractions;
    std::vector<std::string> texts;
    // The returned function holds a pointer to this object, so the object must stay in place until
    // the run is over.
    ProgressFn fn()
    {
        return [this](float f, const char* t) {
            fractions.push_back(f);
            texts.emplace_back(t);
        };
    }
};

// Without a Progress the driver receives an empty function, so it has to cope with having nobody
// to report to.
McrOutputs Resolve(const Matrix& X, const Matrix& conc0 = Matrix(), const Matrix& spec0 = Matrix(),
                   double closure = 0, double unimodality = 0, Progress* progress = nullptr)
{
    return mcr4veltr(X, conc0, spec0, 100, 1, 1, closure, unimodality,
                     progress ? progress->fn() : ProgressFn());
}

// A 10 x n table of distinct positive values.
Matrix Table(Index rows, Index cols)
{
    Matrix x(rows, cols);
    // The remainder lies between 0 and 5, so values run from 1 to below 6: cell (0, 0) is 1 + 0.37
    // * 1 * 2 = 1.74. With no zeros in the table, only the cells changed by a test can trip the
    // checks.
    for (Index j = 0; j < cols; ++j)
        for (Index i = 0; i < rows; ++i)
            x(i, j) = 1.0 + std::fmod(0.37 * (i + 1) * (j + 2) + 0.11 * j, 5.0);
    return x;
}

// The table is taken by value, so the caller's matrix stays as it was and can serve several cases.
Matrix WithValues(Matrix x, std::initializer_list<std::pair<Index, Index>> at, double value)
{
    for (auto [r, c] : at)
        x(r, c) = value;
    return x;
}

// Leaves out the component counts, because a guess with too many components is refused with both
// counts set.
void ExpectEmpty(const McrOutputs& r)
{
    EXPECT_TRUE(r.conc.empty() && r.spec.empty() && r.mcrResCalSamp.empty() && r.mcrResCalVar.empty() &&
                r.pcaResCalSamp.empty() && r.pcaResCalVar.empty() && r.mcrResCalTot.empty() &&
                r.pcaResCalTot.empty() && r.wMsg.empty());
}

} // namespace

TEST(McrDriver, ChecksEndTheRunWithTheirCode)
{
    const test::Mixture mix = test::TwoComponentMixture();
    Matrix zeroSample = mix.X;
    // Gets both an empty sample (row 0) and an empty variable (column 2), so the code it returns
    // shows which check comes first.
    Matrix zeroBoth = mix.X;
    for (Index v = 0; v < 30; ++v) {
        zeroSample(5, v) = 0;
        zeroBoth(0, v) = 0;
    }
    Matrix zeroVariable = mix.X;
    for (Index t = 0; t < 24; ++t) {
        zeroVariable(t, 2) = 0;
        zeroBoth(t, 2) = 0;
    }
    Matrix concWithNaN = mix.C;
    concWithNaN(4, 1) = NaN;
    Matrix concWithInf = mix.C;
    concWithInf(4, 1) = INFINITY;

    // The tables with 4 columns have bad cells in three columns but only three of 10 rows, so the
    // column limit refuses them. The table with 8 columns has them in two columns but six rows, so
    // there the row limit decides.
    struct Case {
        const char* name;
        Matrix X, conc0, spec0;
        int code;
    } cases[] = {
        {"3 samples", Matrix(3, 100, 1.0), {}, {}, kTooSmall},
        {"3 variables", Matrix(100, 3, 1.0), {}, {}, kTooSmall},
        {"missing values in 3 of 4 columns",
         WithValues(Table(10, 4), {{0, 0}, {1, 1}, {2, 2}}, NaN),
         {},
         {},
         kTooManyMissing},
        {"missing values in 6 of 10 rows",
         WithValues(Table(10, 8), {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}}, NaN),
         {},
         {},
         kTooManyMissing},
        {"values beyond 1e17 are missing",
         WithValues(Table(10, 4), {{0, 0}, {1, 1}, {2, 2}}, 2e17),
         {},
         {},
         kTooManyMissing},
        {"values below -1e17 are missing",
         WithValues(Table(10, 4), {{0, 0}, {1, 1}, {2, 2}}, -2e17),
         {},
         {},
         kTooManyMissing},
        {"infinities are missing",
         WithValues(Table(10, 4), {{0, 0}, {1, 1}, {2, 2}}, INFINITY),
         {},
         {},
         kTooManyMissing},
        {"a sample without data", zeroSample, {}, {}, kEmptySample},
        {"samples are checked before variables", zeroBoth, {}, {}, kEmptySample},
        {"a variable without data", zeroVariable, {}, {}, kEmptyVariable},
        {"concentration guess with other samples", mix.X, Matrix(23, 2, 1.0), {}, kConcGuessSamples},
        {"spectra guess with other variables", mix.X, {}, Matrix(2, 29, 1.0), kSpecGuessVariables},
        {"both guesses", mix.X, mix.C, mix.S, kBothGuesses},
        {"more components than the estimate plus 1", mix.X, {}, Matrix(4, 30, 1.0), kGuessComponents},
        {"a guess with a missing value", mix.X, concWithNaN, {}, kGuessMissing},
        {"a guess with an infinite value (once resolved into zero profiles)",
         mix.X,
         concWithInf,
         {},
         kGuessMissing},
    };
    for (const auto& c : cases) {
        McrOutputs r = Resolve(c.X, c.conc0, c.spec0);
        EXPECT_EQ(r.errorCode, c.code) << c.name;
        ExpectEmpty(r);
    }
}

// A component of zeros is no component: once resolved into a zero profile (under closure rows
// summing to 0, the whole table unexplained) and reported as a success.
TEST(McrDriver, AGuessWithAComponentOfZerosIsRefused)
{
    const test::Mixture mix = test::TwoComponentMixture();
    // Components are rows in the spectra and columns in the concentrations, so one zero component
    // is a zeroed row here and a zeroed column in zeroProfile.
    Matrix zeroSpectrum = mix.S;
    Matrix zeroProfile = mix.C;
    for (Index v = 0; v < 30; ++v)
        zeroSpectrum(1, v) = 0;
    for (Index t = 0; t < 24; ++t)
        zeroProfile(t, 0) = 0;
    const struct {
        const char* name;
        Matrix conc0, spec0;
    } cases[] = {
        {"an all-zero spectra guess", {}, Matrix(2, 30)},
        {"a spectra guess with a zero spectrum", {}, zeroSpectrum},
        {"an all-zero concentration guess", Matrix(24, 2), {}},
        {"a concentration guess with a zero profile", zeroProfile, {}},
    };
    // Each guess is tried with and without closure, as the refusal must not depend on it.
    for (double closure : {0.0, 1.0})
        for (const auto& c : cases) {
            McrOutputs r = Resolve(mix.X, c.conc0, c.spec0, closure);
            EXPECT_EQ(r.errorCode, kGuessZeroComponent) << c.name << (closure == 1 ? ", closure" : "");
            ExpectEmpty(r);
        }
}

TEST(McrDriver, BoundsOfTheChecks)
{
    // Columns with missing values may number up to half of all, rounded up: 2 of 4 and 3 of 5
    // pass, 3 of 4 does not. The tests ask only that this code is absent, since such a table may
    // still fail for another reason.
    EXPECT_NE(Resolve(WithValues(Table(10, 4), {{0, 0}, {1, 1}}, NaN)).errorCode, kTooManyMissing)
        << "2 of 4 columns";
    EXPECT_NE(Resolve(WithValues(Table(10, 5), {{0, 0}, {1, 1}, {2, 2}}, NaN)).errorCode, kTooManyMissing)
        << "3 of 5 columns: not more than 2.5 rounded up";
    EXPECT_NE(Resolve(WithValues(Table(10, 4), {{0, 0}, {1, 1}, {2, 2}}, 1e17)).errorCode, kTooManyMissing)
        << "exactly 1e17 is a number";
    const test::Mixture mix = test::TwoComponentMixture();
    EXPECT_EQ(Resolve(mix.X, Matrix(), Matrix(3, 30, 1.0)).errorCode, kOk) << "estimate plus 1 components";
    // A guess of one more is refused with both counts.
    const McrOutputs r = Resolve(mix.X, Matrix(), Matrix(4, 30, 1.0));
    EXPECT_EQ(r.errorCode, kGuessComponents);
    EXPECT_EQ(r.numComp, 4);
    EXPECT_EQ(r.estimatedComp, 2);
    EXPECT_EQ(r.estimatedComp, x0ipca(mix.X, 100).numComp);
}

TEST(McrDriver, ProgressOfARunThatFailsItsFirstCheck)
{
    Progress p;
    Resolve(Matrix(3, 100, 1.0), {}, {}, 0, 0, &p);
    // The size check comes after the second report, so a table of 3 samples must not produce a
    // third.
    ASSERT_EQ(p.fractions.size(), 2u);
    EXPECT_EQ(p.fractions[0], 0.05f);
    EXPECT_EQ(p.texts[0], "Starting MCR Calculations...");
    EXPECT_EQ(p.fractions[1], 0.10f);
    EXPECT_EQ(p.texts[1], "Validating the Data...");
}

TEST(McrDriver, ResolvesTwoKnownComponentsWithoutAGuess)
{
    const test::Mixture mix = test::TwoComponentMixture();
    Progress p;
    McrOutputs r = Resolve(mix.X, {}, {}, 0, 0, &p);
    ASSERT_EQ(r.errorCode, kOk);
    EXPECT_EQ(r.numComp, 2);
    const PurityEstimate est = x0ipca(mix.X, 100);
    // The lists are as long as the estimate's list of spectra, which can exceed the chosen number
    // of components. Entry i belongs to i + 1 components, so the solution for two is at index 1.
    const size_t n = est.spec0.size();
    ASSERT_GE(n, 2u);
    for (const auto* list :
         {&r.conc, &r.spec, &r.mcrResCalSamp, &r.mcrResCalVar, &r.pcaResCalSamp, &r.pcaResCalVar})
        ASSERT_EQ(list->size(), n);
    // One component is not resolved: its matrices are empty and its totals NaN, which keeps the
    // later entries at their index.
    EXPECT_TRUE(r.conc[0].empty() && r.spec[0].empty() && r.mcrResCalSamp[0].empty());
    EXPECT_TRUE(std::isnan(r.mcrResCalTot[0]) && std::isnan(r.pcaResCalTot[0]));
    ASSERT_EQ(r.conc[1].rows(), 24);
    ASSERT_EQ(r.conc[1].cols(), 2);
    ASSERT_EQ(r.spec[1].rows(), 30) << "spectra come back one column per component";
    EXPECT_GT(test::WorstMatch(r.conc[1], mix.C), 0.9999);
    EXPECT_GT(test::WorstMatch(r.spec[1], matrt::Transpose(mix.S)), 0.9999);
    EXPECT_LT(r.mcrResCalTot[1], 1e-8 * matrt::SumAll(matrt::Square(mix.X))) << "an absolute sum of squares";
    EXPECT_EQ(r.mcrResCalSamp[1].cols(), 24);
    EXPECT_EQ(r.mcrResCalVar[1].cols(), 30);
    EXPECT_EQ(r.pcaResCalSamp[1].cols(), 24);
    EXPECT_LT(r.pcaResCalTot[1], 1e-8);
    ASSERT_EQ(r.wMsg.size(), 4u);
    EXPECT_EQ(r.wMsg[0], est.wMsg[0]);
    EXPECT_EQ(r.wMsg[3], est.wMsg[3]);

    // Progress: the fixed points, then 0.25 and one point after every pass but the last.
    std::vector<float> expected = {0.05f, 0.10f, 0.12f, 0.13f, 0.15f, 0.17f, 0.20f, 0.23f, 0.25f};
    // Repeats the driver's sum step by step, rounding to float each time, because the fractions
    // are compared exactly. With n = 4 the points after 0.25 are 0.25 + 3 * 0.15 / 4 = 0.3625 and
    // 0.3625 + 4 * 0.15 / 4 = 0.5125.
    float f = 0.25f;
    for (size_t i = 2; i < n; ++i) {
        f = static_cast<float>(f + static_cast<double>(i + 1) * 0.15 / static_cast<double>(n));
        expected.push_back(f);
    }
    EXPECT_EQ(p.fractions, expected);
    EXPECT_EQ(p.texts[7], "Calculating Components...");
    EXPECT_EQ(p.texts.back(), "Processing...");
}

TEST(McrDriver, ClosureLimitsTheListsToTheEstimate)
{
    const test::Mixture mix = test::TwoComponentMixture();
    McrOutputs r = Resolve(mix.X, {}, {}, 1, 0);
    ASSERT_EQ(r.errorCode, kOk);
    EXPECT_EQ(r.conc.size(), 2u);
    // Under closure the concentrations of each sample add up to 1.
    for (Index t = 0; t < 24; ++t)
        ExpectNearRel(r.conc[1](t, 0) + r.conc[1](t, 1), 1.0, 1e-10);
}

TEST(McrDriver, ResolvesFromAConcentrationGuess)
{
    const test::Mixture mix = test::TwoComponentMixture();
    Matrix guess(24, 2);
    for (Index t = 0; t < 24; ++t) {
        // One profile falls from 1 to about 0.04, the other rises from 0.1 to 1.1. Both stay above
        // 0, so the checks for missing values and zero components let the guess through.
        guess(t, 0) = 1.0 / (1.0 + t);
        guess(t, 1) = t / 23.0 + 0.1;
    }
    Progress p;
    McrOutputs r = Resolve(mix.X, guess, {}, 0, 0, &p);
    ASSERT_EQ(r.errorCode, kOk);
    EXPECT_EQ(r.numComp, 2);
    // With a guess the lists end at the guess's own number of components, and the entry for one
    // component stays empty.
    ASSERT_EQ(r.conc.size(), 2u);
    EXPECT_TRUE(r.conc[0].empty());
    EXPECT_GT(test::WorstMatch(r.conc[1], mix.C), 0.9999);
    EXPECT_TRUE(std::isnan(r.mcrResCalTot[0]));
    EXPECT_LT(r.mcrResCalTot[1], 1e-6) << "a percentage of the table's sum of squares";
    EXPECT_EQ(r.wMsg, std::vector<std::string>(4));
    EXPECT_EQ(p.fractions.back(), 0.45f);
}

TEST(McrDriver, MissingValuesAreFilledBeforeTheResolution)
{
    const test::Mixture mix = test::TwoComponentMixture();
    // The three cells lie in different rows and columns, far below the limits on missing values,
    // so the run goes on to fill them.
    Matrix x = WithValues(mix.X, {{3, 4}, {10, 20}, {17, 9}}, NaN);
    McrOutputs r = Resolve(x);
    ASSERT_EQ(r.errorCode, kOk);
    // The bound is looser than for the complete table, since three cells now hold estimates.
    EXPECT_GT(test::WorstMatch(r.conc[1], mix.C), 0.999);
}

TEST(McrDriver, AComputationThatFailsIsNoSuccess)
{
    // A sample whose values sum to zero can not be normalised for the purity estimate.
    const test::Mixture mix = test::TwoComponentMixture();
    Matrix x = mix.X;
    // Fifteen values of 1 and fifteen of -1 sum to 0, yet the row is not all zeros. It therefore
    // passes the check for empty samples and fails only later, in the computation, which must end
    // in a code with empty outputs.
    for (Index v = 0; v < 30; ++v)
        x(3, v) = v < 15 ? 1.0 : -1.0;
    McrOutputs r = Resolve(x);
    EXPECT_EQ(r.errorCode, kCalculationFailed);
    ExpectEmpty(r);
}
