/*
 * Runs the EMSC correction on made spectra whose offset, slope, baseline and added peaks are
 * known, so that the right result can be written as a formula. A test builds rows as a + b *
 * reference plus further terms, sets up an EMSCParams and passes both to RunEmsc, which checks the
 * shape or the emptiness of the output. ExpectRowsNear then compares the corrected rows with the
 * formula. The parameter records only point into vectors of the test, so those vectors must
 * outlive the run. The factory hands out one shared object, so what differs between runs must come
 * from the arguments.
 */
#include "platform/emsc/VeltEMSCTrans.h"

#include "support/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace VeltEMSCNs;

namespace {

// Marks a missing value in spectra and in the reference, and an unset weight in the parameters.
// Results are compared with it by ==, so it has to be the exact float the library writes.
constexpr float M = -9.973e23f;

/// Spectra over n channels, one row for each spectrum, stored column-major.
struct SSpectra {
    int32_t rows = 0, cols = 0;
    std::vector<float> v;

    SSpectra(int32_t r, int32_t c) : rows(r), cols(c), v(static_cast<size_t>(r) * c, 0.0f) {}
    // Values of one channel lie together: with 4 rows, at(1, 2) is v[1 + 2 * 4] = v[9]. The cast
    // makes the product in size_t.
    float& at(int32_t i, int32_t j) { return v[i + static_cast<size_t>(j) * rows]; }
    float at(int32_t i, int32_t j) const { return v[i + static_cast<size_t>(j) * rows]; }
    // The record borrows v, so it holds only until v is resized or destroyed. Channels go in nDim1
    // and spectra in nDim2, although neighbours in memory are spectra: 4 spectra over 12 channels
    // give {12, 4, 1}, and the first four floats are channel 0 of each.
    FloatArrayRec Rec() { return FloatArrayRec{cols, rows, 1, v.data()}; }
};

constexpr int32_t kN = 12;

// Scales the channel index to -1 .. 1: 0 gives -1, 11 gives 1, and 3 gives -1 + 6 / 11 = -0.45.
// The reported channel coefficients equal d and e only if the library scales the channels in the
// same way.
double Lambda(int32_t j)
{
    return -1.0 + 2.0 * j / (kN - 1);
}

// A sine on a ramp is neither flat nor a straight line, so the fit can tell it from the offset and
// the channel terms.
std::vector<float> Reference()
{
    std::vector<float> m(kN);
    for (int32_t j = 0; j < kN; ++j)
        m[j] = static_cast<float>(1.0 + 0.8 * std::sin(0.7 * j) + 0.1 * j);
    return m;
}

// A peak of height 1 at index 8, away from the constituent's at index 3, so that the two can be
// fitted apart.
std::vector<float> Interferent()
{
    std::vector<float> b(kN);
    for (int32_t j = 0; j < kN; ++j)
        b[j] = static_cast<float>(std::exp(-0.5 * (j - 8.0) * (j - 8.0)));
    return b;
}

std::vector<float> Constituent()
{
    std::vector<float> g(kN);
    for (int32_t j = 0; j < kN; ++j)
        g[j] = static_cast<float>(std::exp(-0.5 * (j - 3.0) * (j - 3.0) / 2.0));
    return g;
}

/// Runs the library; returns the status and fills `corrected` (row-wise access) on success.
int32_t RunEmsc(SSpectra& in, EMSCParams& params, SSpectra* corrected = nullptr,
                FloatArrayRec** coef = nullptr)
{
    FloatArrayRec rin = in.Rec();
    FloatArrayRec out;
    // Success is 0, so a run that leaves the status unwritten is not taken for one.
    int32_t status = -1;
    VeltEMSCTrans* emsc = VeltEMSCTransFactory::create();
    // With coef given, a successful run leaves the caller a coefficient block to release with
    // FreeCoefficientBlock.
    if (coef)
        emsc->RunWithCoefficients(&rin, &params, &out, &status, coef);
    else
        emsc->Run(&rin, &params, &out, &status);
    if (status == 0 && corrected) {
        EXPECT_EQ(out.nDim1, in.cols);
        EXPECT_EQ(out.nDim2, in.rows);
        EXPECT_EQ(out.nDim3, 1);
        *corrected = SSpectra(in.rows, in.cols);
        // The size set by the line above tells how many floats to read. The values are copied, so
        // the caller's spectra do not depend on out after the return.
        corrected->v.assign(out.aData, out.aData + corrected->v.size());
    }
    // A failed run must leave no array behind, whichever test caused the failure.
    if (status != 0) {
        EXPECT_EQ(out.aData, nullptr);
        EXPECT_EQ(out.nDim1, 0);
    }
    return status;
}

void ExpectRowsNear(const SSpectra& s, const std::function<double(int32_t, int32_t)>& expected,
                    double tol = 1e-4)
{
    for (int32_t i = 0; i < s.rows; ++i)
        for (int32_t j = 0; j < s.cols; ++j) {
            const double e = expected(i, j);
            // A missing value must match exactly, as a tolerance relative to a number this large
            // would let other values through. The float M widens to double without change, so ==
            // works here.
            if (e == M)
                EXPECT_EQ(s.at(i, j), M) << i << "," << j;
            else
                EXPECT_TRUE(test::NearRel(s.at(i, j), e, tol, 1e-3)) << i << "," << j;
        }
}

// The make-up of one spectrum: offset a, factor b of the reference, and factors d and e of Lambda
// and its square. The expected rows divide by b, so it must stay well away from 0.
struct SGen {
    double a, b, d, e;
};
const SGen kGen[] = {
    {0.3, 1.2, 0.2, -0.1}, {-0.5, 0.8, -0.3, 0.05}, {1.0, 1.5, 0.0, 0.2}, {0.1, 0.9, 0.1, 0.1}};

TEST(Emsc, FactoryGivesOneObject)
{
    EXPECT_EQ(VeltEMSCTransFactory::create(), VeltEMSCTransFactory::create());
}

// The correction is (x - a - d * L - e * L * L) / b, which gives the reference for each row. Row 0
// at channel 0, where m = 1 and L = -1: x = 0.3 + 1.2 - 0.2 - 0.1 = 1.2, and (1.2 - 0.3 + 0.2 +
// 0.1) / 1.2 = 1.
TEST(Emsc, BaselineAndScatterAreRemovedAndCoefficientsReported)
{
    const std::vector<float> m = Reference();
    SSpectra x(4, kN);
    for (int32_t i = 0; i < 4; ++i)
        for (int32_t j = 0; j < kN; ++j)
            x.at(i, j) = static_cast<float>(kGen[i].a + kGen[i].b * m[j] + kGen[i].d * Lambda(j) +
                                            kGen[i].e * Lambda(j) * Lambda(j));
    // A copy, since the record takes a pointer to non-const floats and m is const.
    std::vector<float> ref = m;
    EMSCParams p;
    p.refSpectrum = FloatArrayRec{kN, 1, 1, ref.data()};
    p.nChannelTerm = EMSC_TERM_SUBTRACTED;
    p.nSqChannelTerm = EMSC_TERM_SUBTRACTED;
    SSpectra out(0, 0);
    FloatArrayRec* coef = nullptr;
    ASSERT_EQ(RunEmsc(x, p, &out, &coef), 0);
    ExpectRowsNear(out, [&](int32_t, int32_t j) { return m[j]; });

    ASSERT_NE(coef, nullptr);
    // A slot of the block holds one value for each spectrum; a term that is not in the model
    // leaves its slot empty, as checked further down.
    auto coefAt = [&](int32_t slot, int32_t i) {
        EXPECT_EQ(coef[slot].nDim1, 1);
        EXPECT_EQ(coef[slot].nDim2, 4);
        return coef[slot].aData[i];
    };
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(test::NearRel(coefAt(EMSC_COEF_OFFSET, i), kGen[i].a, 1e-4, 1.0)) << i;
        EXPECT_TRUE(test::NearRel(coefAt(EMSC_COEF_SLOPE, i), kGen[i].b, 1e-4)) << i;
        EXPECT_TRUE(test::NearRel(coefAt(EMSC_COEF_CHANNEL, i), kGen[i].d, 1e-4, 1.0)) << i;
        EXPECT_TRUE(test::NearRel(coefAt(EMSC_COEF_SQCHANNEL, i), kGen[i].e, 1e-4, 1.0)) << i;
    }
    EXPECT_EQ(coef[EMSC_COEF_SQSPECTRUM].nDim1, 0);
    EXPECT_EQ(coef[EMSC_COEF_BADSPECTRUM].aData, nullptr);
    FreeCoefficientBlock(coef);
}

TEST(Emsc, OffsetAndSlopeAloneIsScatterCorrectionWithTheMeanSpectrum)
{
    SSpectra x(2, 3);
    // Both rows are multiples of their mean (1.5, 3, 4.5), by 2/3 and 4/3, so dividing by the
    // slope turns each into the mean itself.
    const float rows[2][3] = {{1, 2, 3}, {2, 4, 6}};
    for (int32_t i = 0; i < 2; ++i)
        for (int32_t j = 0; j < 3; ++j)
            x.at(i, j) = rows[i][j];
    EMSCParams p; // offset and slope, no reference given
    SSpectra out(0, 0);
    ASSERT_EQ(RunEmsc(x, p, &out), 0);
    const double mean[] = {1.5, 3, 4.5};
    ExpectRowsNear(
        out, [&](int32_t, int32_t j) { return mean[j]; }, 1e-6);
    // The computed reference is handed back in the parameter block.
    ASSERT_EQ(p.refSpectrum.nDim1, 3);
    ASSERT_EQ(p.refSpectrum.nDim2, 1);
    EXPECT_FLOAT_EQ(p.refSpectrum.aData[1], 3.0f);
}

TEST(Emsc, ModelledOnlyTermsStayInTheSpectrum)
{
    const std::vector<float> m = Reference();
    SSpectra x(2, kN);
    for (int32_t i = 0; i < 2; ++i)
        for (int32_t j = 0; j < kN; ++j)
            x.at(i, j) = static_cast<float>(kGen[i].a + kGen[i].b * m[j] + kGen[i].d * Lambda(j));
    std::vector<float> ref = m;
    EMSCParams p;
    p.refSpectrum = FloatArrayRec{kN, 1, 1, ref.data()};
    // The term takes part in the fit, which keeps it from bending offset and slope, but it is not
    // subtracted. What stays is still divided by the slope: row 0 keeps 0.2 / 1.2 = 0.17 at the
    // last channel.
    p.nChannelTerm = EMSC_TERM_MODELLED_ONLY;
    SSpectra out(0, 0);
    ASSERT_EQ(RunEmsc(x, p, &out), 0);
    ExpectRowsNear(out, [&](int32_t i, int32_t j) { return m[j] + kGen[i].d * Lambda(j) / kGen[i].b; });
}

TEST(Emsc, InterferentsAreRemovedByTheirWeightAndConstituentsKept)
{
    const std::vector<float> m = Reference(), bad = Interferent(), good = Constituent();
    const double g[] = {0.7, -0.4}, c[] = {0.5, 1.1};
    SSpectra x(2, kN);
    for (int32_t i = 0; i < 2; ++i)
        for (int32_t j = 0; j < kN; ++j)
            x.at(i, j) = static_cast<float>(kGen[i].a + kGen[i].b * m[j] + g[i] * bad[j] + c[i] * good[j]);
    std::vector<float> ref = m, badV = bad, goodV = good;
    EMSCParams p;
    p.refSpectrum = FloatArrayRec{kN, 1, 1, ref.data()};
    p.badSpectra = FloatArrayRec{kN, 1, 1, badV.data()};
    p.goodSpectra = FloatArrayRec{kN, 1, 1, goodV.data()};
    SSpectra out(0, 0);
    ASSERT_EQ(RunEmsc(x, p, &out), 0); // weights: bad 1, good 0
    ExpectRowsNear(out, [&](int32_t i, int32_t j) { return m[j] + c[i] * good[j] / kGen[i].b; });

    // The weight is the share of the fitted interferent that is taken away. 0.5 leaves half: in
    // row 0 at index 8, where the peak is 1, that is 0.5 * 0.7 / 1.2 = 0.29.
    p.fBadSpectraWeight = 0.5f;
    p.fGoodSpectraWeight = M; // an empty weight text: the default, constituents kept
    ASSERT_EQ(RunEmsc(x, p, &out), 0);
    ExpectRowsNear(
        out, [&](int32_t i, int32_t j) { return m[j] + (0.5 * g[i] * bad[j] + c[i] * good[j]) / kGen[i].b; });
}

TEST(Emsc, SquaredSpectrumAndNoSlope)
{
    const std::vector<float> m = Reference();
    SSpectra x(2, kN);
    for (int32_t j = 0; j < kN; ++j) {
        x.at(0, j) = static_cast<float>(0.2 + 1.1 * m[j] + 0.05 * m[j] * m[j]);
        x.at(1, j) = static_cast<float>(-0.1 + 0.9 * m[j] - 0.02 * m[j] * m[j]);
    }
    std::vector<float> ref = m;
    EMSCParams p;
    p.refSpectrum = FloatArrayRec{kN, 1, 1, ref.data()};
    p.nSqSpectrumTerm = EMSC_TERM_SUBTRACTED;
    SSpectra out(0, 0);
    ASSERT_EQ(RunEmsc(x, p, &out), 0);
    ExpectRowsNear(out, [&](int32_t, int32_t j) { return m[j]; });

    // Without the slope term, x - m is fitted: an offset alone is removed.
    SSpectra y(1, kN);
    for (int32_t j = 0; j < kN; ++j)
        y.at(0, j) = m[j] + 0.75f;
    EMSCParams q;
    q.refSpectrum = FloatArrayRec{kN, 1, 1, ref.data()};
    // The slope is then held at 1 and its slot in the block stays empty, while y - m is 0.75 at
    // every channel and comes back as the offset.
    q.nSlopeTerm = 0;
    FloatArrayRec* coef = nullptr;
    ASSERT_EQ(RunEmsc(y, q, &out, &coef), 0);
    ExpectRowsNear(out, [&](int32_t, int32_t j) { return m[j]; });
    EXPECT_EQ(coef[EMSC_COEF_SLOPE].nDim1, 0);
    EXPECT_TRUE(test::NearRel(coef[EMSC_COEF_OFFSET].aData[0], 0.75, 1e-5));
    FreeCoefficientBlock(coef);
}

TEST(Emsc, MissingValuesStayMissingAndLeaveTheFit)
{
    const std::vector<float> m = Reference();
    SSpectra x(2, kN);
    for (int32_t i = 0; i < 2; ++i)
        for (int32_t j = 0; j < kN; ++j)
            x.at(i, j) = static_cast<float>(kGen[i].a + kGen[i].b * m[j]);
    // This channel drops out of the fit of the second spectrum only; the first must still get a
    // corrected value there.
    x.at(1, 4) = M;
    std::vector<float> ref = m;
    ref[7] = M; // a channel without a reference value gives missing output
    EMSCParams p;
    p.refSpectrum = FloatArrayRec{kN, 1, 1, ref.data()};
    SSpectra out(0, 0);
    ASSERT_EQ(RunEmsc(x, p, &out), 0);
    ExpectRowsNear(out, [&](int32_t i, int32_t j) { return (j == 7 || (i == 1 && j == 4)) ? M : m[j]; });
}

TEST(Emsc, OmittedChannelsZeroWeightsAndTestSamples)
{
    const std::vector<float> m = Reference();
    SSpectra x(3, kN);
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < kN; ++j)
            x.at(i, j) = static_cast<float>(kGen[i].a + kGen[i].b * m[j]);
    // Channel 3 (position 3) carries a disturbance in every spectrum.
    for (int32_t i = 0; i < 3; ++i)
        x.at(i, 2) += 5.0f;
    std::vector<float> ref = m;
    // Channel numbers count from 1, so 3 names index 2, the one disturbed above.
    std::vector<float> omitted{3.0f};
    EMSCParams p;
    p.refSpectrum = FloatArrayRec{kN, 1, 1, ref.data()};
    p.omittedVars = FloatArrayRec{1, 1, 1, omitted.data()};
    SSpectra out(0, 0);
    ASSERT_EQ(RunEmsc(x, p, &out), 0);
    // An omitted channel is left out of the fit but is still corrected with its result, so the
    // disturbance survives divided by the slope: 5 / 1.2 = 4.17 in row 0.
    ExpectRowsNear(out, [&](int32_t i, int32_t j) { return j == 2 ? m[j] + 5.0 / kGen[i].b : m[j]; });

    // A channel weight of 0 has the same effect.
    std::vector<float> weights(kN, 1.0f);
    weights[2] = 0.0f;
    EMSCParams w;
    w.refSpectrum = FloatArrayRec{kN, 1, 1, ref.data()};
    w.channelWeights = FloatArrayRec{kN, 1, 1, weights.data()};
    ASSERT_EQ(RunEmsc(x, w, &out), 0);
    ExpectRowsNear(out, [&](int32_t i, int32_t j) { return j == 2 ? m[j] + 5.0 / kGen[i].b : m[j]; });

    // Test samples stay out of a computed reference: with spectra 2 and 3 as test samples the
    // reference is spectrum 1, which is left unchanged.
    std::vector<float> tests{2.0f, 3.0f};
    EMSCParams t;
    t.testSamples = FloatArrayRec{2, 1, 1, tests.data()};
    ASSERT_EQ(RunEmsc(x, t, &out), 0);
    // Fitted against itself, row 0 has offset 0 and slope 1. The other rows take on its
    // disturbance at index 2 only in part and are not compared.
    for (int32_t j = 0; j < kN; ++j)
        EXPECT_TRUE(test::NearRel(out.at(0, j), x.at(0, j), 1e-5)) << j;
}

TEST(Emsc, ReweightingLowersADisturbedChannel)
{
    const std::vector<float> m = Reference();
    SSpectra x(4, kN);
    for (int32_t i = 0; i < 4; ++i)
        for (int32_t j = 0; j < kN; ++j)
            x.at(i, j) = static_cast<float>(kGen[i].a + kGen[i].b * m[j]);
    // The disturbance differs in size and sign between spectra.
    const float noise[] = {2.0f, -1.5f, 1.0f, -2.5f};
    for (int32_t i = 0; i < 4; ++i)
        x.at(i, 9) += noise[i];
    std::vector<float> ref = m;
    auto error = [&](int32_t rounds) {
        EMSCParams p;
        p.refSpectrum = FloatArrayRec{kN, 1, 1, ref.data()};
        p.nNumReweightings = rounds;
        SSpectra out(0, 0);
        EXPECT_EQ(RunEmsc(x, p, &out), 0);
        // Sums the error over the other channels, which are exact in the input: it shows how far
        // the disturbance at index 9 has pulled offset and slope off.
        double e = 0.0;
        for (int32_t i = 0; i < 4; ++i)
            for (int32_t j = 0; j < kN; ++j)
                if (j != 9)
                    e += std::fabs(out.at(i, j) - m[j]);
        return e;
    };
    const double plain = error(0);
    const double reweighted = error(3);
    // Without a clear error in the plain fit, the comparison below would say nothing.
    EXPECT_GT(plain, 1e-3);
    EXPECT_LT(reweighted, 0.5 * plain);
}

TEST(Emsc, FailuresAreToldAndHandBackNothing)
{
    const std::vector<float> m = Reference();
    SSpectra x(2, kN);
    for (int32_t i = 0; i < 2; ++i)
        for (int32_t j = 0; j < kN; ++j)
            x.at(i, j) = static_cast<float>(kGen[i].a + kGen[i].b * m[j]);
    std::vector<float> shortRef(kN - 1, 1.0f);
    std::vector<float> flat(kN, 2.0f);
    std::vector<float> all{1.0f, 2.0f};

    // Eleven reference values against twelve channels. The block is used again at the end of the
    // test.
    EMSCParams wrongSize;
    wrongSize.refSpectrum = FloatArrayRec{kN - 1, 1, 1, shortRef.data()};
    EXPECT_EQ(RunEmsc(x, wrongSize), EMSC_STATUS_BAD_INPUT);

    EMSCParams badOption;
    badOption.nChannelTerm = 2;
    EXPECT_EQ(RunEmsc(x, badOption), EMSC_STATUS_BAD_INPUT);

    // With both spectra as test samples none is left to compute the reference from.
    EMSCParams allTest;
    allTest.testSamples = FloatArrayRec{2, 1, 1, all.data()};
    EXPECT_EQ(RunEmsc(x, allTest), EMSC_STATUS_BAD_INPUT);

    EMSCParams collinear; // a flat reference cannot be told from the offset
    collinear.refSpectrum = FloatArrayRec{kN, 1, 1, flat.data()};
    FloatArrayRec dummy;
    // Starts as a non-null pointer, so the null found afterwards must have been written by the
    // failed run.
    FloatArrayRec* coef = &dummy; // must be reset
    EXPECT_EQ(RunEmsc(x, collinear, nullptr, &coef), EMSC_STATUS_NO_SOLUTION);
    EXPECT_EQ(coef, nullptr);

    // An interferent that the offset and the reference give back, 2 ref + 1 in single precision: its
    // rounding is no spectrum of its own (the fit gave coefficients in the thousands and corrected
    // spectra equal to the reference).
    {
        std::vector<float> ref = m, copy(kN);
        for (int32_t j = 0; j < kN; ++j)
            copy[j] = 2.0f * m[j] + 1.0f;
        EMSCParams dependent;
        dependent.refSpectrum = FloatArrayRec{kN, 1, 1, ref.data()};
        dependent.badSpectra = FloatArrayRec{kN, 1, 1, copy.data()};
        EXPECT_EQ(RunEmsc(x, dependent), EMSC_STATUS_NO_SOLUTION);
    }

    SSpectra tiny(1, 2);
    tiny.at(0, 0) = 1.0f;
    tiny.at(0, 1) = 2.0f;
    EMSCParams tooMany; // four terms over two channels
    tooMany.nChannelTerm = EMSC_TERM_SUBTRACTED;
    tooMany.nSqChannelTerm = EMSC_TERM_SUBTRACTED;
    EXPECT_EQ(RunEmsc(tiny, tooMany), EMSC_STATUS_NO_SOLUTION);

    // A constant spectrum has no slope against the reference: its fitted slope is rounding noise
    // (or exactly 0), and dividing by it would make a meaningless row.
    for (const float level : {0.0f, 1.0f, 3.7f, -250.0f, 1e6f}) {
        // Row 0 stays good, so one spectrum without a slope is enough to fail the whole run.
        SSpectra withFlat = x;
        for (int32_t j = 0; j < kN; ++j)
            withFlat.at(1, j) = level;
        std::vector<float> ref = m;
        EMSCParams given;
        given.refSpectrum = FloatArrayRec{kN, 1, 1, ref.data()};
        EXPECT_EQ(RunEmsc(withFlat, given), EMSC_STATUS_NO_SOLUTION) << level;
        // The mean still varies through row 0, so the flat row has no slope against it either.
        EMSCParams computed; // the reference is the mean of both spectra
        EXPECT_EQ(RunEmsc(withFlat, computed), EMSC_STATUS_NO_SOLUTION) << level;
        EMSCParams withBaseline = given;
        withBaseline.nChannelTerm = EMSC_TERM_SUBTRACTED;
        EXPECT_EQ(RunEmsc(withFlat, withBaseline), EMSC_STATUS_NO_SOLUTION) << level;
    }
    // A small but real slope on a large offset is still corrected.
    {
        SSpectra small = x;
        // Floats near 1000 are about 6e-5 apart, so rounding is up to 3e-5, and dividing by the
        // slope 0.01 makes that 3e-3. Hence the wider tolerance of 1e-2 below.
        for (int32_t j = 0; j < kN; ++j)
            small.at(1, j) = static_cast<float>(1000.0 + 0.01 * m[j]);
        std::vector<float> ref = m;
        EMSCParams given;
        given.refSpectrum = FloatArrayRec{kN, 1, 1, ref.data()};
        SSpectra out(0, 0);
        ASSERT_EQ(RunEmsc(small, given, &out), 0);
        ExpectRowsNear(
            out, [&](int32_t, int32_t j) { return m[j]; }, 1e-2);
    }

    FloatArrayRec out;
    int32_t status = -1;
    // Called directly, because RunEmsc passes a record in every case and cannot give a null input.
    VeltEMSCTransFactory::create()->Run(nullptr, &wrongSize, &out, &status);
    EXPECT_EQ(status, EMSC_STATUS_BAD_INPUT);
}

} // namespace
