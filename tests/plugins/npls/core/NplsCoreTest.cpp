/*
 * Checks the three-way PLS engine on synthetic arrays whose structure is known beforehand.
 * MakeTrilinear builds the data, Input wraps them into a request, and Calibrate returns results in
 * maps keyed by number, which ToMat turns into matrices and ModelOf into a model for Predict.
 * Several expected values come from a second route to the same number, such as a model fitted
 * without one sample or coefficients applied to raw X. Missing numbers are NaN, refused input
 * throws Failure with a status, and a callback's refusal to go on ends in Stopped.
 */
#include "plugins/npls/core/Npls.h"
#include "plugins/npls/core/NplsBlocks.h"

#include "support/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <vector>

using namespace npls;

namespace {

using npls_test::ToMat;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Deterministic values in [-1, 1).
struct Lcg {
    // The fixed seed gives each new generator the same sequence, so a test repeats exactly; the
    // unsigned product wraps modulo 2^64 by definition.
    uint64_t s = 12345;
    double Next()
    {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        // 53 bits fit a double exactly. Divided by 2^52 they cover [0, 2), so 0 gives -1, 2^52
        // gives 0 and the largest, 2^53 - 1, gives 1 - 2^-52.
        return static_cast<double>((s >> 11) & ((1ULL << 53) - 1)) / static_cast<double>(1ULL << 52) - 1.0;
    }
};

// A trilinear X (n x J x K, F components) with y a linear function of the sample scores.
struct Synthetic {
    MatrixXd X, Y;
    int32_t J, K;
};

// Draws scores S from [-3, 3) and loadings B from [0.5, 2.5) and C from [0.2, 2.2), then sums
// their products over F components. Noise goes into X alone, so Y stays an exact function of the
// scores. F must be at least 1, because Y reads the first and the last score column.
Synthetic MakeTrilinear(int32_t n, int32_t J, int32_t K, int32_t F, double noise, int32_t M = 1)
{
    Lcg r;
    MatrixXd S(n, F), B(J, F), C(K, F);
    for (Eigen::Index i = 0; i < S.size(); ++i)
        S.data()[i] = r.Next() * 3;
    for (Eigen::Index i = 0; i < B.size(); ++i)
        B.data()[i] = r.Next() + 1.5;
    for (Eigen::Index i = 0; i < C.size(); ++i)
        C.data()[i] = r.Next() + 1.2;
    Synthetic s{MatrixXd::Zero(n, J * K), MatrixXd::Zero(n, M), J, K};
    for (int32_t i = 0; i < n; ++i)
        for (int32_t k = 0; k < K; ++k)
            for (int32_t j = 0; j < J; ++j) {
                double v = 0;
                for (int32_t f = 0; f < F; ++f)
                    v += S(i, f) * B(j, f) * C(k, f);
                // Variable (j, k) has column k * J + j: with J = 4, j = 1 and k = 2 give column 9.
                // The noise is drawn after S, B and C, so its level does not change the underlying
                // components.
                s.X(i, k * J + j) = v + noise * r.Next();
            }
    // Response 0 is 10 + first score - 0.5 * last score, response 1 is 10 + 2 * first + 0.5 *
    // last, so the two differ in more than scale.
    for (int32_t y = 0; y < M; ++y)
        for (int32_t i = 0; i < n; ++i)
            s.Y(i, y) = 10 + (y + 1) * S(i, 0) - 0.5 * S(i, F - 1) * (y == 0 ? 1 : -1);
    return s;
}

// validation is 0 for none, 1 for cross validation with the codes as segment numbers, and 2 for a
// test set whose samples have code -1. Without codes each sample gets 1. Centring and weighting
// keep the defaults of CalibInput unless the test changes them.
CalibInput Input(const Synthetic& s, int32_t A, int32_t validation, std::vector<int32_t> codes = {})
{
    CalibInput in;
    in.X = s.X;
    in.Y = s.Y;
    in.J = s.J;
    in.K = s.K;
    in.A = A;
    in.validation = validation;
    in.codes = codes.empty() ? std::vector<int32_t>(static_cast<size_t>(s.X.rows()), 1) : codes;
    return in;
}

} // namespace

TEST(NplsFit, WithoutNoiseTwoComponentsFitYExactly)
{
    const Synthetic s = MakeTrilinear(20, 8, 6, 2, 0.0);
    const CalibOutput out = Calibrate(Input(s, 2, 0));
    const MatrixXd rmsec = ToMat(out.values.at(137));
    // Row 0 is the error with one component, row 1 with two. One component cannot follow both
    // score columns behind Y; with two only rounding is left, hence a bound relative to the size
    // of Y.
    EXPECT_GT(rmsec(0, 0), 1e-3);
    EXPECT_LT(rmsec(1, 0), 1e-4 * s.Y.norm());
    // Two components fit: the suggested count is 2.
    EXPECT_EQ(ToMat(out.values.at(1))(0, 0), 2.0);
}

TEST(NplsFit, WeightsAreUnitAndScoresAreXTimesR)
{
    const Synthetic s = MakeTrilinear(15, 5, 4, 3, 0.05);
    std::vector<int32_t> all;
    for (int32_t i = 0; i < 15; ++i)
        all.push_back(i);
    // FitNpls takes data that are already scaled, so X and Y must pass through the same Scaling.
    const Scaling sc = ComputeScaling(s.X, 5, 4, s.Y, all, all, true, true, true, false);
    const MatrixXd Xp = ApplyX(sc, s.X, 5, 4), Yp = ApplyY(sc, s.Y);
    const Fit f = FitNpls(Xp, 5, 4, Yp, 3);
    for (int32_t a = 0; a < 3; ++a) {
        EXPECT_NEAR(f.WJ.col(a).norm(), 1.0, 1e-12);
        EXPECT_NEAR(f.WK.col(a).norm(), 1.0, 1e-12);
        // Negating both weight vectors leaves their product unchanged; a non-negative sum of WK
        // settles the sign.
        EXPECT_GE(f.WK.col(a).sum(), 0.0);
    }
    EXPECT_LT((Xp * f.R - f.T).norm(), 1e-9 * f.T.norm());
    // X B equals the score predictions for every component count.
    for (int32_t a = 1; a <= 3; ++a) {
        // inner[a - 1] leads from the first a scores to Y, as the list starts at one component.
        const MatrixXd fitScores = f.T.leftCols(a) * f.inner[static_cast<size_t>(a - 1)];
        EXPECT_LT((Xp * f.Coefficients(a) - fitScores).norm(), 1e-9 * (1 + fitScores.norm()));
    }
}

TEST(NplsFit, OnePrimaryVariableHasOrthonormalWeightsAndDataCoefficients)
{
    // With K = 1 the array is an ordinary table, so the secondary weights must be orthogonal as in
    // two-way PLS, not just of unit length.
    const Synthetic s = MakeTrilinear(12, 7, 1, 3, 0.1);
    CalibInput in = Input(s, 3, 0);
    // Weighting changes the units inside the fit; the product with raw X below agrees only if the
    // coefficients are converted back.
    in.scaleSec = true;
    const CalibOutput out = Calibrate(in);
    const MatrixXd W = ToMat(out.values.at(104)).transpose(); // J x A
    EXPECT_LT((W.transpose() * W - MatrixXd::Identity(3, 3)).norm(), 1e-6);
    // B in data units with B0 reproduces yPredCal.
    const MatrixXd B = ToMat(out.arrays.at(132)[2]); // 1 x J
    const MatrixXd B0 = ToMat(out.values.at(134));   // 1 x A
    const MatrixXd pred = ToMat(out.values.at(313)); // n x A
    for (int32_t i = 0; i < 12; ++i)
        EXPECT_NEAR((s.X.row(i) * B.transpose())(0, 0) + B0(0, 2), pred(i, 2), 1e-4 * std::fabs(pred(i, 2)));
}

TEST(NplsCalibrate, LeaveOneOutPredictsEachSampleWithoutIt)
{
    const Synthetic s = MakeTrilinear(10, 4, 3, 2, 0.05);
    std::vector<int32_t> codes;
    for (int32_t i = 1; i <= 10; ++i)
        codes.push_back(i);
    const CalibOutput out = Calibrate(Input(s, 2, 1, codes));
    const MatrixXd val = ToMat(out.values.at(314));
    // Sample 4 predicted by a model made without it.
    std::vector<int32_t> train;
    for (int32_t i = 0; i < 10; ++i)
        if (i != 3)
            train.push_back(i);
    // Input copies all ten samples first; X, Y and the codes are then replaced together, because
    // their sample counts must agree.
    CalibInput sub = Input(s, 2, 0);
    sub.X = MatrixXd(9, s.X.cols());
    sub.Y = MatrixXd(9, 1);
    for (size_t r = 0; r < train.size(); ++r) {
        sub.X.row(static_cast<Eigen::Index>(r)) = s.X.row(train[r]);
        sub.Y.row(static_cast<Eigen::Index>(r)) = s.Y.row(train[r]);
    }
    sub.codes.assign(9, 1);
    const CalibOutput o2 = Calibrate(sub);
    const MatrixXd B = ToMat(o2.arrays.at(132)[1]);
    const double b0 = ToMat(o2.values.at(134))(0, 1);
    // Row 3 is the sample with code 4, column 1 the model with two components. If the sample
    // leaked into its own segment's model, the two values would part.
    EXPECT_NEAR(val(3, 1), (s.X.row(3) * B.transpose())(0, 0) + b0, 1e-4);
    EXPECT_EQ(out.values.at(128).cols, 10); // one total per segment
    EXPECT_EQ(out.values.at(128).rows, 3);
}

TEST(NplsCalibrate, TestSamplesAreProjectedNotCalibrated)
{
    const Synthetic s = MakeTrilinear(12, 4, 3, 2, 0.05);
    std::vector<int32_t> codes(12, 1);
    codes[2] = codes[7] = -1;
    const CalibOutput out = Calibrate(Input(s, 2, 2, codes));
    // Both tables keep a row for all twelve samples: 313 is filled for the calibration samples,
    // 314 for the test samples, and the rest is NaN.
    const MatrixXd cal = ToMat(out.values.at(313)), val = ToMat(out.values.at(314));
    EXPECT_TRUE(std::isnan(cal(2, 0)));
    EXPECT_FALSE(std::isnan(val(2, 0)));
    EXPECT_TRUE(std::isnan(val(0, 0)));
    const MatrixXd uai = ToMat(out.values.at(102));
    EXPECT_TRUE(std::isnan(uai(0, 7)));
    EXPECT_FALSE(std::isnan(uai(0, 6)));
    // RMSEVal from the two test samples.
    const MatrixXd rmsev = ToMat(out.values.at(141));
    // The squared errors are divided by the two test samples, with no correction for degrees of
    // freedom.
    const double e2 = s.Y(2, 0) - val(2, 1), e7 = s.Y(7, 0) - val(7, 1);
    EXPECT_NEAR(rmsev(1, 0), std::sqrt((e2 * e2 + e7 * e7) / 2), 1e-4);
}

TEST(NplsCalibrate, ShapesOfTheResults)
{
    const Synthetic s = MakeTrilinear(9, 4, 3, 2, 0.1, 2);
    const CalibOutput out = Calibrate(Input(s, 2, 0));
    struct Case {
        int32_t id, rows, cols, plns;
    };
    // Each entry gives id, rows, columns and planes for n = 9, J = 4, K = 3, A = 2, M = 2. Block
    // 313 is n x A x M, 101 is A x n, and 108, which counts from zero components, has A + 1 = 3
    // rows.
    const Case cases[] = {{101, 2, 9, 1}, {102, 2, 9, 1}, {103, 2, 2, 1}, {104, 2, 4, 1}, {105, 2, 3, 1},
                          {107, 2, 9, 1}, {313, 9, 2, 2}, {118, 3, 4, 3}, {120, 3, 2, 1}, {108, 3, 1, 1},
                          {137, 2, 2, 1}, {312, 9, 2, 3}, {134, 2, 2, 1}, {112, 1, 2, 1}, {126, 3, 4, 3},
                          {315, 2, 9, 2}, {139, 2, 4, 1}, {147, 4, 3, 1}, {148, 2, 1, 1}, {149, 3, 1, 1},
                          {150, 4, 1, 1}, {151, 2, 1, 1}, {202, 9, 4, 3}, {201, 9, 4, 1}, {143, 3, 3, 1},
                          {144, 3, 4, 1}, {117, 2, 1, 1}, {304, 9, 2, 2}, {316, 9, 2, 2}, {1, 1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const Block& b = out.values.at(c.id);
        EXPECT_EQ(b.rows, c.rows);
        EXPECT_EQ(b.cols, c.cols);
        EXPECT_EQ(b.plns, c.plns);
        EXPECT_EQ(b.v.size(), static_cast<size_t>(c.rows * c.cols * c.plns));
    }
    EXPECT_EQ(out.arrays.at(132).size(), 2u);
    EXPECT_EQ(out.arrays.at(311).size(), 3u);
    EXPECT_EQ(out.arrays.at(106)[0].rows, 2);
    EXPECT_FALSE(out.values.count(128)); // cross validation only
}

TEST(NplsCalibrate, StopAndKeepAnswers)
{
    const Synthetic s = MakeTrilinear(10, 4, 3, 2, 0.1);
    CalibProgress stop;
    stop.component = [](int32_t a, float, float) { return a == 1 ? 1 : 0; };
    EXPECT_THROW(Calibrate(Input(s, 3, 0), stop), Stopped);
    CalibProgress keep;
    std::vector<int32_t> seen;
    keep.component = [&](int32_t a, float, float) {
        seen.push_back(a);
        return a == 2 ? 2 : 0;
    };
    const CalibOutput out = Calibrate(Input(s, 3, 0), keep);
    EXPECT_EQ(out.A, 2);
    EXPECT_EQ(out.arrays.at(132).size(), 2u);
    // Sized by the two components kept, not the three requested: A + 1 = 3 rows instead of 4.
    EXPECT_EQ(out.values.at(108).rows, 3);
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2}));
}

// More components than the data hold: the fit stops at the rank and the calibration offers the
// components found (kept without a question, or when the answer is 2; any other answer stops).
TEST(NplsFit, MoreComponentsThanTheDataHoldStopAtTheRank)
{
    // Without noise two components give X rank two, so a third would be fitted to rounding errors.
    const Synthetic s = MakeTrilinear(20, 8, 6, 2, 0.0);
    EXPECT_EQ(Calibrate(Input(s, 3, 0)).A, 2);
    int32_t asked = 0;
    CalibProgress keep;
    keep.rankReached = [&](int32_t pc) {
        asked = pc;
        return 2;
    };
    EXPECT_EQ(Calibrate(Input(s, 3, 0), keep).A, 2);
    EXPECT_EQ(asked, 3);
    CalibProgress stop;
    stop.rankReached = [](int32_t) { return 1; };
    EXPECT_THROW(Calibrate(Input(s, 3, 0), stop), Stopped);
}

TEST(NplsCalibrate, RefusesMissingValuesAndTooFewSamples)
{
    Synthetic s = MakeTrilinear(6, 3, 2, 1, 0.1);
    s.X(2, 3) = kNaN;
    try {
        Calibrate(Input(s, 1, 0));
        // FAIL returns from the test, so a calibration that is wrongly accepted ends it here.
        FAIL();
    } catch (const Failure& f) {
        EXPECT_EQ(f.Status(), 2);
    }
    const Synthetic t = MakeTrilinear(3, 3, 2, 1, 0.1);
    // Two of the three samples are set aside for testing, and the one left is too few to calibrate
    // on.
    std::vector<int32_t> codes{1, -1, -1};
    try {
        Calibrate(Input(t, 1, 2, codes));
        FAIL();
    } catch (const Failure& f) {
        EXPECT_EQ(f.Status(), 3);
    }
}

TEST(NplsStatistics, ExtraValCases)
{
    struct Case {
        std::vector<double> ref, val, expected;
    };
    // In the second case val is ref + 2: mean difference 2, slope 1, intercept 2, and -2 for the
    // way back. In the third the incomplete pair is dropped; the differences 1, 0, -1 give sqrt(2
    // / 3) with divisor 3 and 1 with divisor 2, and the constant val leaves the last four
    // undefined. The fourth keeps one pair, too few for any statistic.
    const Case cases[] = {
        {{1, 2, 3, 5}, {1, 2, 3, 5}, {0, 0, 0, 1, 0, 1, 0, 1, 0}},
        {{1, 2, 3, 5}, {3, 4, 5, 7}, {2, 0, 2, 1, 2, 1, 0, 1, -2}},
        {{1, 2, 3, kNaN}, {2, 2, 2, 9}, {std::sqrt(2.0 / 3), 1, 0, 0, 2, kNaN, kNaN, kNaN, kNaN}},
        {{1, kNaN}, {1, 2}, {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN}},
    };
    for (const Case& c : cases) {
        const std::vector<double> got = ExtraVal(c.ref, c.val);
        for (size_t k = 0; k < 9; ++k) {
            SCOPED_TRACE(k);
            // NaN compares unequal even to itself, so a missing statistic needs its own check.
            if (std::isnan(c.expected[k]))
                EXPECT_TRUE(std::isnan(got[k]));
            else
                EXPECT_NEAR(got[k], c.expected[k], 1e-6);
        }
    }
}

TEST(NplsPredict, ReproducesTheFittedValuesOfTheCalibrationSamples)
{
    const Synthetic s = MakeTrilinear(14, 5, 3, 2, 0.05, 2);
    CalibInput in = Input(s, 2, 0);
    // With all weights on, Predict must apply them to X and undo them in Y to return to the fitted
    // values.
    in.scalePri = in.scaleSec = in.scaleY = true;
    const CalibOutput out = Calibrate(in);
    PredModel md = npls_test::ModelOf(out, s.Y);
    const PredOutput p = Predict(md, s.X, 5, 3, s.Y, true, 2);
    const MatrixXd fitted = ToMat(out.values.at(313)), pred = ToMat(p.yPredicted);
    EXPECT_LT((fitted - pred).cwiseAbs().maxCoeff(), 1e-3);
    EXPECT_LT((ToMat(out.values.at(107)) - ToMat(p.hi)).cwiseAbs().maxCoeff(), 1e-4);
    // Residuals and deviations count from zero components, so A + 1 = 3; the statistics have one
    // plane for each of the two responses.
    EXPECT_EQ(p.eix.size(), 3u);
    EXPECT_EQ(p.yDeviation.plns, 3);
    EXPECT_EQ(p.extraValPred.plns, 2);
    // A model that does not fit the data is refused.
    EXPECT_THROW(Predict(md, s.X.leftCols(10), 5, 2, s.Y, true, 2), Failure);
}

// Gives the status of a refused calibration, or 0 when it succeeds. Other exceptions pass through
// and fail the test.
int32_t StatusOf(const CalibInput& in)
{
    try {
        Calibrate(in);
    } catch (const Failure& f) {
        return f.Status();
    }
    return 0;
}

// A component count from a damaged model failed only after it had sized the arrays (the largest
// count overflowed them).
TEST(NplsCalibrate, ComponentCountsBeyondTheDataFailBeforeSizing)
{
    const Synthetic s = MakeTrilinear(12, 4, 3, 2, 0.05);
    std::vector<int32_t> loo;
    for (int32_t i = 1; i <= 12; ++i)
        loo.push_back(i);
    // 13 is one more than both the 12 samples and the 4 * 3 columns; for the largest int even A +
    // 1 overflows. A failed allocation is no Failure, so it would escape StatusOf instead of
    // giving 4.
    for (int32_t A : {13, std::numeric_limits<int32_t>::max()}) {
        SCOPED_TRACE(A);
        EXPECT_EQ(StatusOf(Input(s, A, 0)), 4);
        EXPECT_EQ(StatusOf(Input(s, A, 1, loo)), 4);
    }
}

// Responses without variation gave weights of a zero matrix (arbitrary) and a model presented as
// valid; now the calibration or the segment that meets them is refused.
TEST(NplsCalibrate, ConstantResponsesAreRefused)
{
    const Synthetic s = MakeTrilinear(12, 4, 3, 2, 0.05, 2);
    std::vector<int32_t> four;
    for (int32_t i = 0; i < 12; ++i)
        four.push_back(i % 4 + 1);
    struct Case {
        const char* name;
        std::vector<double> y1, y2; ///< empty: the synthetic response
        bool centre;
        int32_t validation, status;
    };
    const std::vector<double> c5(12, 5.0), zero(12, 0.0);
    // Samples 3, 7 and 11 form segment 4 and get 8, 12 and 16. The full data vary, but the model
    // made without that segment sees only the constant 5.
    std::vector<double> varyInSegment4 = c5;
    for (int32_t i = 3; i < 12; i += 4)
        varyInSegment4[static_cast<size_t>(i)] = 5.0 + i;
    // A constant 5 becomes zero through centring but stays a usable non-zero column without it. Of
    // two responses, one that varies is enough.
    const Case cases[] = {
        {"constant, centred", c5, {}, true, 0, 10},
        {"zero, not centred", zero, {}, false, 0, 10},
        {"constant outside segment 4", varyInSegment4, {}, true, 1, 10},
        {"constant, not centred", c5, {}, false, 0, 0},
        {"one of two constant", c5, {0}, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CalibInput in = Input(s, 2, c.validation, c.validation == 1 ? four : std::vector<int32_t>{});
        in.centre = c.centre;
        in.Y = MatrixXd(12, c.y2.empty() ? 1 : 2);
        in.Y.col(0) = Eigen::Map<const VectorXd>(c.y1.data(), 12);
        // Only whether y2 is empty counts: the second response comes from the synthetic data, not
        // from the {0} in the case.
        if (!c.y2.empty())
            in.Y.col(1) = s.Y.col(1);
        EXPECT_EQ(StatusOf(in), c.status);
    }
}

// Squares of values near 1e25 pass the single-precision range: such a statistic is missing, never
// an infinity presented as a number.
TEST(NplsCalibrate, ValuesBeyondSinglePrecisionAreMissing)
{
    Synthetic s = MakeTrilinear(12, 4, 3, 2, 0.05);
    // Squares near 1e50 fit a double but pass the single-precision limit of about 3.4e38 when a
    // result is stored.
    s.X *= 1e25;
    const CalibOutput out = Calibrate(Input(s, 2, 0));
    for (const auto& [id, b] : out.values)
        for (float v : b.v)
            ASSERT_FALSE(std::isinf(v)) << id;
    EXPECT_TRUE(std::isnan(ToMat(out.values.at(108))(0, 0)));
    // This error is in units of Y, which was not enlarged, so it stays finite.
    EXPECT_TRUE(ToMat(out.values.at(137)).allFinite());
}

// A missing weight or centre (a damaged model) left its variable out of every score, and a zero
// Y weight gave infinite predictions, all presented as valid.
TEST(NplsPredict, RefusesMissingWeightsAndCentres)
{
    const Synthetic s = MakeTrilinear(12, 4, 3, 2, 0.05);
    const CalibOutput out = Calibrate(Input(s, 2, 0));
    PredModel md = npls_test::ModelOf(out, s.Y);
    // The undamaged model must predict, so that the refusals below can be put down to the damage.
    EXPECT_NO_THROW(Predict(md, s.X, 4, 3, s.Y, true, 2));
    // The last entry uses 0 instead of NaN: it passes a check for missing values, yet nothing can
    // be divided by it.
    const std::function<void(PredModel&)> damages[] = {
        [](PredModel& d) { d.wPri(1) = kNaN; },     [](PredModel& d) { d.wSec(2) = kNaN; },
        [](PredModel& d) { d.xCent(3, 1) = kNaN; }, [](PredModel& d) { d.yCent(0) = kNaN; },
        [](PredModel& d) { d.yW(0) = kNaN; },       [](PredModel& d) { d.yW(0) = 0; }};
    for (size_t k = 0; k < std::size(damages); ++k) {
        SCOPED_TRACE(k);
        // A fresh copy each time, so that every refusal stems from a single damage.
        PredModel d = md;
        damages[k](d);
        try {
            Predict(d, s.X, 4, 3, s.Y, true, 2);
            ADD_FAILURE() << "predicted";
        } catch (const Failure& f) {
            EXPECT_EQ(f.Status(), 9);
        }
    }
}
