// Prediction and classification with stored models: a calibrated model reproduces its fitted
// values and gets the deviations, residuals and leverages worked out here from its own matrices;
// classification distances and memberships follow from the models' matrices and the F quantile.

#include "engine/CalRun.h"
#include "engine/Classify.h"
#include "engine/ModelDesc.h"
#include "engine/Predict.h"
#include "kernels/Distributions.h"
#include "support/Numeric.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using test::SCalSetup;

/// The header image of a model calibrated from `s` with `pcs` components in use.
std::vector<uint8_t> ImageOf(const SCalSetup& s, int32_t pcs)
{
    test::SModelInfo mi;
    mi.method = s.type;
    mi.pcsComputed = s.pcs;
    mi.pcsUsed = pcs;
    mi.samples = s.n;
    mi.usedSamples = s.n;
    // Interaction terms count as X variables after the main ones: four main variables and one term
    // make five.
    mi.usedX = s.m0 + static_cast<int32_t>(s.terms.size());
    mi.usedMainX = s.m0;
    mi.usedY = s.q;
    int32_t test = 0;
    for (int32_t c : s.codes)
        test += c == -1 ? 1 : 0;
    // Samples coded -1 count as test samples only under test set validation. Calibration and test
    // samples must add up to the used samples, since CLASSINIT reports an image where they do not.
    mi.testSamples = s.validation == VAL_TESTSET ? test : 0;
    mi.calSamples = s.n - mi.testSamples;
    mi.validation = s.validation;
    mi.centring = s.centring;
    return test::MakeModelImage(mi);
}

// A calibration's input together with its results. Result stores keep plain pointers to `store`,
// so an SModel has to outlive the prediction or classification that uses it.
struct SModel {
    SCalSetup setup;
    test::CResultStore store;
};

// A failed assertion here leaves this helper, not the calling test, which then runs on with an
// incomplete store. The sample codes are added after the run, with 1 for each sample when the
// setup has none.
void Calibrate(SModel& md)
{
    ASSERT_EQ(test::RunCal(md.setup, md.store).status, 0);
    md.store.sampleCodes =
        md.setup.codes.empty() ? std::vector<int32_t>(static_cast<size_t>(md.setup.n), 1) : md.setup.codes;
}

TEST(Prediction, ReproducesTheFittedValuesWithTheirDeviations)
{
    test::ScriptedHooks hooks;
    SModel md;
    md.setup = test::SmallSetup(CAL_PLS2, VAL_LEVERAGE, 2);
    md.setup.xWeight = WC_SDEV;
    Calibrate(md);
    const SCalSetup& s = md.setup;
    const std::vector<uint8_t> image = ImageOf(s, 2);

    test::CResultStore pred(FTC_RES_PREDICTION);
    // The image carries the model's counts and the store its matrices; both must describe the same
    // model.
    pred.models = {&md.store};
    int32_t status = -1, code = -1;
    {
        // PREDICT takes no store argument and works on the one bound by the run object. The braces
        // end the run before the results are read.
        CEngineRun run(&pred);
        PREDICT(s.x.data(), s.y.data(), 6, 4, 4, 2, image.data(), 1, test::kDefaultLimits, 0, status, code);
    }
    ASSERT_EQ(status, 0);
    EXPECT_EQ(code, 0);
    const test::CResultStore& cal = md.store;
    // Under leverage validation all six samples calibrate, so I0 equals n.
    const int32_t n = 6, m = 4, I0 = 6;
    for (int32_t a = 1; a <= 2; ++a) {
        const double totA = cal.At(12, a, 1);
        for (int32_t i = 1; i <= n; ++i) {
            // the calibration's residuals give the sample's residual variance
            double ss = 0.0;
            for (int32_t k = 1; k <= m; ++k)
                ss += std::pow(cal.Get(37, a).at(i - 1, k - 1), 2);
            // Each component takes one degree of freedom from the four variables: after two
            // components the sum of squares is divided by 2.
            const double sa = ss / (m - a);
            ExpectNearRelFloor(pred.At(20, a, i), sa, 1e-4, 1e-6);
            EXPECT_NEAR(pred.At(30, a, i), cal.At(30, a, i), 1e-4);
            // Leverage starts at 1/6 for the mean and grows by the squared score over that
            // component's entry in matrix 32. It adds up over the components, so the value for two
            // contains the value for one.
            double h = 1.0 / I0;
            for (int32_t c = 1; c <= a; ++c)
                h += std::pow(cal.At(30, c, i), 2) / cal.Get(32).at(0, c - 1);
            ExpectNearRel(pred.At(33, a, i), h, 1e-4);
            for (int32_t j = 1; j <= 2; ++j) {
                ExpectNearRel(pred.At(86, i, j, a), cal.At(45, i, j, a), 1e-5);
                // The deviation grows with the sample's residual variance relative to the model's
                // and with its leverage. The last factor corrects for the components used, 1 - 3/6
                // = 0.5 with two of them. Dividing by the Y weight returns the result to the units
                // of the original Y.
                const double dev =
                    std::sqrt(cal.At(18, a, j) * (sa / totA + h + 1.0 / I0) * (1.0 - (a + 1.0) / I0)) /
                    cal.At(6, 1, j);
                ExpectNearRel(pred.At(87, i, j, a), dev, 1e-4);
            }
        }
        // against the calibration's own Y the prediction error is the calibration error
        for (int32_t j = 1; j <= 2; ++j)
            ExpectNearRel(pred.At(90, a, 1, j), cal.At(47, a, j), 1e-4);
    }
    // Plane 0 holds the residuals before the first component, so the loop starts at 0 and checks
    // the centring and weighting too.
    for (int32_t a = 0; a <= 2; ++a)
        for (int32_t i = 1; i <= n; ++i)
            for (int32_t k = 1; k <= m; ++k)
                EXPECT_NEAR(pred.Get(37, a).at(i - 1, k - 1), cal.Get(37, a).at(i - 1, k - 1), 1e-5);
    EXPECT_TRUE(pred.Has(1));
    EXPECT_TRUE(pred.Has(12));
}

TEST(Prediction, SampleWithoutValuesAndATestSetModel)
{
    test::ScriptedHooks hooks;
    SModel md;
    md.setup = test::SmallSetup(CAL_PLS1, VAL_TESTSET, 2);
    Calibrate(md);
    const std::vector<uint8_t> image = ImageOf(md.setup, 2);
    // Matrices are stored column by column. Sample 1 stays missing throughout, while sample 2
    // takes the values of calibration sample 3: element 1 + 2k here comes from element 2 + 6k
    // there.
    std::vector<float> x(2 * 4, fMissing);
    for (int32_t k = 0; k < 4; ++k)
        x[static_cast<size_t>(1 + 2 * k)] = md.setup.x[static_cast<size_t>(2 + 6 * k)];
    test::CResultStore pred(FTC_RES_PREDICTION);
    pred.models = {&md.store};
    int32_t status = -1, code = -1;
    {
        CEngineRun run(&pred);
        PREDICT(x.data(), nullptr, 2, 4, 4, 0, image.data(), 0, test::kDefaultLimits, 0, status, code);
    }
    ASSERT_EQ(status, 0);
    const float I0 = 4.0f; // six samples, two of them test samples
    for (int32_t a = 1; a <= 2; ++a) {
        // With no values to project, the scores are 0 and the leverage falls to that of the mean,
        // 1/4. The prediction is then the mean of Y, taken back from its weighted form.
        EXPECT_EQ(pred.At(30, a, 1), 0.0f);
        ExpectNearRel(pred.At(33, a, 1), 1.0 / I0, 1e-6);
        ExpectNearRel(pred.At(86, 1, 1, a), md.store.At(10, 1, 1) / md.store.At(6, 1, 1), 1e-6);
        // No residual can be formed without values, so the variance is missing, but a deviation is
        // still given for the prediction.
        EXPECT_TRUE(IsMissEngine(pred.At(20, a, 1)));
        EXPECT_FALSE(IsMissEngine(pred.At(87, 1, 1, a)));
        ExpectNearRel(pred.At(86, 2, 1, a), md.store.At(45, 3, 1, a), 1e-5); // calibration sample 3
    }
    // Without references there is nothing to compare with, so no prediction error is stored.
    EXPECT_FALSE(pred.Has(90));
}

TEST(Prediction, InteractionTermsFollowTheModel)
{
    test::ScriptedHooks hooks;
    SModel md;
    md.setup = test::SmallSetup(CAL_PLS1, VAL_LEVERAGE, 2);
    md.setup.terms = {{1, 2}};
    Calibrate(md);
    const std::vector<uint8_t> image = ImageOf(md.setup, 2);
    test::CResultStore pred(FTC_RES_PREDICTION);
    pred.models = {&md.store};
    int32_t status = -1, code = -1;
    {
        CEngineRun run(&pred);
        // The data hold four main columns while m is 5: the fifth column is not passed in but
        // formed from variables 1 and 2 by the prediction.
        PREDICT(md.setup.x.data(), nullptr, 6, 4, 5, 0, image.data(), 0, test::kDefaultLimits, 0, status,
                code);
    }
    ASSERT_EQ(status, 0);
    // The width is asserted first because the loop reads column index 4.
    ASSERT_EQ(pred.Get(1).cols, 5);
    for (int32_t i = 1; i <= 6; ++i) {
        EXPECT_NEAR(pred.Get(1).at(i - 1, 4), md.store.Get(1).at(i - 1, 4), 1e-5);
        ExpectNearRel(pred.At(86, i, 1, 2), md.store.At(45, i, 1, 2), 1e-5);
    }
}

TEST(Prediction, StatusesAndChecks)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    SModel md;
    md.setup = test::SmallSetup(CAL_PLS1, VAL_LEVERAGE, 2);
    Calibrate(md);
    const std::vector<uint8_t> image = ImageOf(md.setup, 2);
    int32_t status = -1, code = -1;

    // the first yPredicted plane cannot be stored: only xRaw remains
    test::CResultStore pred(FTC_RES_PREDICTION);
    pred.models = {&md.store};
    pred.failSaveAt = 1;
    {
        CEngineRun run(&pred);
        PREDICT(md.setup.x.data(), nullptr, 6, 4, 4, 0, image.data(), 0, test::kDefaultLimits, 0, status,
                code);
    }
    EXPECT_EQ(status, 4);
    // File errors are reported as 1000 plus the cause, which keeps them apart from code 101 of a
    // refused call.
    EXPECT_EQ(code, 1000 + CFileException::diskFull);
    EXPECT_EQ(pred.matrices.size(), 1u);

    // more main variables than model variables: refused before anything is copied
    test::CResultStore pred2(FTC_RES_PREDICTION);
    pred2.models = {&md.store};
    {
        CEngineRun run(&pred2);
        PREDICT(md.setup.x.data(), nullptr, 6, 4, 3, 0, image.data(), 0, test::kDefaultLimits, 0, status,
                code);
    }
    EXPECT_EQ(status, 4);
    EXPECT_EQ(code, 101);
    EXPECT_NE(hooks.LastInternalError().find("PREDICT"), std::string::npos);
    EXPECT_TRUE(pred2.matrices.empty());

    // a PCA model cannot predict; references of another width are reported
    SCalSetup pca = md.setup;
    pca.type = CAL_PCA;
    int32_t ny = 0, desc[kModelDescLen] = {};
    std::vector<uint8_t> pcaImage = ImageOf(pca, 2);
    // CHECKPREDPAR reads the descriptor, so CLASSINIT has to fill it first and again whenever the
    // model changes.
    CLASSINIT(6, 4, 1, pcaImage.data(), 1, desc);
    CHECKPREDPAR(ny, 1, 1, desc);
    EXPECT_NE(hooks.LastInternalError().find("CHECKPREDPAR 2"), std::string::npos);
    CLASSINIT(6, 4, 1, image.data(), 1, desc);
    CHECKPREDPAR(ny, 2, 1, desc);
    EXPECT_NE(hooks.LastInternalError().find("CHECKPREDPAR 1"), std::string::npos);
    // Two reference columns were offered, yet ny comes back as the model's own single Y.
    EXPECT_EQ(ny, 1);
}

TEST(Prediction, WarningsOfAnOutlyingSample)
{
    test::ScriptedHooks hooks;
    SModel md;
    md.setup = test::SmallSetup(CAL_PLS1, VAL_LEVERAGE, 2);
    Calibrate(md);
    const std::vector<uint8_t> image = ImageOf(md.setup, 2);
    std::vector<float> x = {20.0f, -30.0f, 15.0f, 9.0f}; // far from the model
    test::CResultStore pred(FTC_RES_PREDICTION);
    pred.models = {&md.store};
    int32_t status = -1, code = -1;
    {
        CEngineRun run(&pred);
        PREDICT(x.data(), nullptr, 1, 4, 4, 0, image.data(), 0, test::kDefaultLimits, 1, status, code);
    }
    ASSERT_EQ(status, 0);
    // The flags are gathered over the whole list, so neither the order of the warnings nor further
    // ones matter; one of each kind must name sample 1.
    bool lev = false, res = false;
    for (const SObjWarning& w : pred.warnings) {
        lev |= w.nNumber == 100 && w.nSample == 1 && w.nExtra >= 1;
        res |= w.nNumber == 122 && w.nSample == 1;
        EXPECT_EQ(w.fLimit, -1.0f);
        EXPECT_NE(w.nNumber, 153); // only with three components
    }
    EXPECT_TRUE(lev);
    EXPECT_TRUE(res);
}

TEST(Prediction, WorkArrayLaidOutIn64Bits)
{
    test::ScriptedHooks hooks;
    test::SModelInfo mi;
    mi.method = CAL_PLS1;
    mi.pcsComputed = mi.pcsUsed = 25;
    mi.usedX = mi.usedMainX = 30;
    mi.usedY = 1;
    mi.samples = mi.usedSamples = mi.calSamples = 10;
    const std::vector<uint8_t> img = test::MakeModelImage(mi);
    const int64_t A = 25, M = 30, q = 1;
    // The residual block takes 26 * 30 = 780 elements per sample. The first N gives 2,152,800,000,
    // just past 2^31, which would turn negative in 32 bits; the second gives 4,368,000,000, past
    // 2^32, which would wrap to a plausible positive 73,032,704.
    for (const int64_t N : {int64_t{2'760'000}, int64_t{5'600'000}}) {
        SCOPED_TRACE(N);
        int32_t desc[kModelDescLen] = {};
        int64_t starts[kPredBlocks] = {}, len = 0;
        // This computes the layout alone, so sizes of billions of elements can be tested without
        // allocating them.
        ASSERT_TRUE(PREDALLOCSIZE(static_cast<int32_t>(N), 30, 30, img.data(), desc, starts, len));
        const int64_t residuals = (A + 1) * N * M; // block 16, past 2^31 elements
        // Blocks are numbered from 1 but the array from 0: block 16 begins at starts[15], and the
        // difference to the next start is its length.
        EXPECT_EQ(starts[16] - starts[15], residuals);
        const int64_t total = M + q + 6 * A + 2 * A * M + q * A + (A + 1) + (A + 1) * M + q * (A + 1) + M +
                              q + A + 2 * M + M + N + (A + 1) + 3 * q * N + A * N + residuals + (A + 1) +
                              (A + 1) * N + A * N + 9 * q * A;
        EXPECT_EQ(len, total);
        // The starts count elements from 1, hence the - 1: a last block of 225 elements starting
        // at s ends at s + 224.
        EXPECT_EQ(starts[19] + 9 * q * A - 1, len); // block 20 ends the array
    }
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST(Prediction, WorkArrayBeyondMemoryIsRefused)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    test::SModelInfo mi;
    mi.method = CAL_PLS1;
    mi.pcsComputed = mi.pcsUsed = 25;
    // With as many samples as variables the residual block alone needs 26 * 2e9 * 2e9, about
    // 1.04e20 elements, more than the 9.2e18 a signed 64-bit integer can hold. The size therefore
    // has to be checked before it is multiplied out, and -1 stands for a length that cannot be
    // given.
    mi.usedX = mi.usedMainX = 2'000'000'000;
    mi.usedY = 1;
    mi.samples = mi.usedSamples = mi.calSamples = 10;
    const std::vector<uint8_t> img = test::MakeModelImage(mi);
    int32_t desc[kModelDescLen] = {};
    int64_t starts[kPredBlocks] = {}, len = 0;
    EXPECT_FALSE(PREDALLOCSIZE(2'000'000'000, mi.usedX, mi.usedX, img.data(), desc, starts, len));
    EXPECT_EQ(len, -1);
    // the prediction refuses with the memory status before it touches the samples
    const float x[1] = {0.0f};
    int32_t status = -1, code = -1;
    PREDICT(x, nullptr, 2'000'000'000, mi.usedX, mi.usedX, 1, img.data(), 0, test::kDefaultLimits, 0, status,
            code);
    // Lack of memory has its own status and leaves the code at 0, unlike a refused model with
    // status 4 and code 101.
    EXPECT_EQ(status, 5);
    EXPECT_EQ(code, 0);
}

TEST(Prediction, ModelsThatCannotBeAppliedAreRefused)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    SModel md, terms;
    md.setup = test::SmallSetup(CAL_PLS1, VAL_LEVERAGE, 2);
    terms.setup = md.setup;
    terms.setup.terms = {{1, 2}};
    Calibrate(md);
    Calibrate(terms);
    const SCalSetup& s = md.setup;
    const std::vector<uint8_t> image = ImageOf(s, 2);
    // The calls share the same X data; the counts passed with them decide how much of it is
    // described, so a case can claim three variables without data of its own.
    const struct {
        const char* what;
        SModel* model;
        std::vector<uint8_t> image;
        int32_t n, m0, m;
        const char* tag;
    } cases[] = {
        {"no components", &md, ImageOf(s, 0), 6, 4, 4, "DOPREDICT 1"},
        // the model's matrices have four columns, the data three
        {"a model of more X variables", &md, image, 6, 3, 3, "CLASSINIT 3"},
        {"no samples", &md, image, 0, 4, 4, "PREDICT"},
        // four main variables and their interaction term, three main variables in the data
        {"a main variable of the model missing", &terms, ImageOf(terms.setup, 2), 6, 3, 5, "PREDICT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Errors collect across calls, so they are cleared for the exact count below to belong to
        // this case.
        hooks.internalErrors.clear();
        test::CResultStore pred(FTC_RES_PREDICTION);
        pred.models = {&c.model->store};
        int32_t status = -1, code = -1;
        {
            CEngineRun run(&pred);
            PREDICT(s.x.data(), nullptr, c.n, c.m0, c.m, 0, c.image.data(), 0, test::kDefaultLimits, 0,
                    status, code);
        }
        EXPECT_EQ(status, 4);
        EXPECT_EQ(code, 101);
        // Exactly one error means the call stopped at the first failed check instead of going on
        // to later ones. The empty store shows that the checks precede any saving.
        ASSERT_EQ(hooks.internalErrors.size(), 1u);
        EXPECT_NE(hooks.LastInternalError().find(c.tag), std::string::npos);
        EXPECT_TRUE(pred.matrices.empty());
    }
}

// ---- model descriptor -----------------------------------------------------------------------------------

TEST(ModelDescriptor, NamesCountsAndChecks)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    test::SModelInfo mi;
    // The character 0x0100 has a zero low byte; in the table a blank stands in its place. The
    // stored name is 256 characters long whatever the length given.
    mi.name = u"Fat" + std::u16string(1, char16_t(0x0100)) + u"tail";
    // The counts fit together: 15 calibration and 5 test samples make the 20 used, and 22 - 20
    // leaves the 2 kept out. Seven X variables with five main ones leave two interaction terms.
    mi.usedSamples = 20;
    mi.samples = 22;
    mi.testSamples = 5;
    mi.calSamples = 15;
    mi.usedX = 7;
    mi.usedMainX = 5;
    mi.usedY = 2;
    mi.pcsUsed = 3;
    mi.validation = 2;
    std::vector<uint8_t> img = test::MakeModelImage(mi);
    int32_t desc[kModelDescLen] = {};
    EXPECT_EQ(CLASSINIT(4, 7, 1, img.data(), 1, desc), 0);
    EXPECT_TRUE(hooks.internalErrors.empty());
    // The table is shared state filled by CLASSINIT, so its entry is checked before the calls
    // below open other models.
    const SOpenModel& e = OpenModelTable().models[0];
    EXPECT_EQ(e.name.size(), 256u);
    EXPECT_EQ(e.name.substr(0, 4), "Fat ");
    EXPECT_EQ(e.keptOutSamples, 2);
    EXPECT_EQ(desc[24], 5);
    EXPECT_EQ(desc[28], 3);
    EXPECT_EQ(desc[29], 20);
    EXPECT_EQ(desc[36], 7);
    EXPECT_EQ(desc[37], 4);
    // exporting a model with interaction terms
    CLASSINIT(-1, -1, 1, img.data(), 2, desc);
    EXPECT_NE(hooks.LastInternalError().find("CLASSINIT 4"), std::string::npos);
    // inconsistent counts
    mi.calSamples = 14;
    // 14 + 5 gives 19, which no longer matches the 20 used samples.
    img = test::MakeModelImage(mi);
    CLASSINIT(4, 7, 1, img.data(), 1, desc);
    EXPECT_NE(hooks.LastInternalError().find("CLASSINIT 2"), std::string::npos);
    // thirty models fit the table, thirty-one are refused
    hooks.internalErrors.clear();
    mi.calSamples = 15;
    img = test::MakeModelImage(mi);
    // Images of several models lie back to back, and the count argument says how many are read.
    // The same buffer can therefore serve for 30 and for 31.
    std::vector<uint8_t> many;
    for (int i = 0; i < 31; ++i)
        many.insert(many.end(), img.begin(), img.end());
    EXPECT_EQ(CLASSINIT(4, 7, 30, many.data(), 1, desc), 0);
    EXPECT_TRUE(hooks.internalErrors.empty());
    EXPECT_EQ(CLASSINIT(4, 7, 31, many.data(), 1, desc), 1);
    EXPECT_NE(hooks.LastInternalError().find("CLASSINIT 1"), std::string::npos);
}

// ---- classification -----------------------------------------------------------------------------------

/// Class k of six samples around a centre, with a little structure along one direction.
SCalSetup ClassSetup(float shift, float slope)
{
    SCalSetup s;
    s.n = 6;
    s.m0 = 3;
    s.type = CAL_PCA;
    s.validation = VAL_LEVERAGE;
    s.pcs = 1;
    // These positions and each row of noise add up to 0, so the mean of every variable is the
    // shift itself. With shift 0 and slope 0.8, the first sample has -2.5 + 0.1 = -2.4 for
    // variable 1 and -2.5 * 0.8 - 0.05 = -2.05 for variable 2.
    const float t[6] = {-2.5f, -1.5f, -0.5f, 0.5f, 1.5f, 2.5f};
    const float noise[3][6] = {{0.1f, -0.2f, 0.05f, 0.1f, -0.1f, 0.05f},
                               {-0.05f, 0.1f, 0.2f, -0.15f, 0.0f, -0.1f},
                               {0.2f, 0.0f, -0.1f, -0.05f, 0.1f, -0.15f}};
    const float dir[3] = {1.0f, slope, -0.5f};
    // Variables form the outer loop because the engine expects X column by column.
    for (int32_t k = 0; k < 3; ++k)
        for (int32_t i = 0; i < 6; ++i)
            s.x.push_back(shift + t[i] * dir[k] + noise[k][i]);
    return s;
}

/// Si of a sample on a model: residual standard deviation after A components.
double SiOf(const test::CResultStore& md, const std::vector<float>& x, int32_t A)
{
    const int32_t m = static_cast<int32_t>(x.size());
    std::vector<double> e(x.size());
    // The sample is weighted first and the mean subtracted afterwards, so row 9 has to hold means
    // of weighted values.
    for (int32_t k = 1; k <= m; ++k)
        e[static_cast<size_t>(k - 1)] = x[static_cast<size_t>(k - 1)] * md.At(5, 1, k) - md.At(9, 1, k);
    // Each score is taken from what the earlier components left over, then its part is removed.
    // The score must be complete before the subtraction starts, hence two separate inner loops.
    for (int32_t a = 1; a <= A; ++a) {
        double t = 0.0;
        for (int32_t k = 1; k <= m; ++k)
            t += e[static_cast<size_t>(k - 1)] * md.At(28, a, k);
        for (int32_t k = 1; k <= m; ++k)
            e[static_cast<size_t>(k - 1)] -= t * md.At(27, a, k);
    }
    double ss = 0.0;
    for (double v : e)
        ss += v * v;
    // One degree of freedom goes with each component, 3 - 1 = 2 for the class models here; A must
    // stay below the number of variables.
    return std::sqrt(ss / (m - A));
}

TEST(Classification, DistancesAndMemberships)
{
    test::ScriptedHooks hooks;
    SModel a, b;
    a.setup = ClassSetup(0.0f, 0.8f);
    b.setup = ClassSetup(6.0f, -0.6f);
    Calibrate(a);
    Calibrate(b);
    // The images must follow the same order as cls.models, because class k is found by its
    // position in both.
    std::vector<uint8_t> images = ImageOf(a.setup, 1);
    const std::vector<uint8_t> ib = ImageOf(b.setup, 1);
    images.insert(images.end(), ib.begin(), ib.end());
    // sample 1 near class A, sample 2 near class B, sample 3 without values
    const std::vector<float> s1 = {0.6f, 0.5f, -0.35f}, s2 = {5.2f, 6.4f, 6.5f};
    // Column by column again: the first three values are variable 1 of samples 1, 2 and 3.
    std::vector<float> x = {s1[0], s2[0], fMissing, s1[1], s2[1], fMissing, s1[2], s2[2], fMissing};
    test::CResultStore cls(FTC_RES_CLASSIFICATION);
    cls.models = {&a.store, &b.store};
    int32_t status = -1, code = -1;
    {
        CEngineRun run(&cls);
        CLASSIFY(x.data(), 3, 3, 3, 2, images.data(), status, code);
    }
    ASSERT_EQ(status, 0);
    const test::CResultStore* models[2] = {&a.store, &b.store};
    for (int32_t k = 1; k <= 2; ++k) {
        const double s0 = std::sqrt(models[k - 1]->At(12, 1, 1));
        ExpectNearRel(cls.At(92, k, 1), s0, 1e-5);
        ExpectNearRel(cls.At(93, k, 1), SiOf(*models[k - 1], s1, 1), 1e-4);
        ExpectNearRel(cls.At(93, k, 2), SiOf(*models[k - 1], s2, 1), 1e-4);
        ExpectNearRel(cls.At(94, k, 1), cls.At(93, k, 1) / cls.At(92, k, 1), 1e-5);
        EXPECT_TRUE(IsMissEngine(cls.At(93, k, 3)));
        for (int32_t j = 1; j <= 3; ++j) {
            // The ratio compares a variable's residual variance after one component with that
            // before it. A ratio of 0.25 gives 1 - 0.5 = 0.5; a ratio above 1 would give a
            // negative value and is cut off at 0.
            const double r = models[k - 1]->At(15, 1, j) / models[k - 1]->At(15, 0, j);
            ExpectNearRel(cls.At(95, k, j), std::max(0.0, 1.0 - std::sqrt(r)), 1e-4);
        }
        // The distance between models is relative: 1 from a model to itself, the same in both
        // directions, and larger for classes that lie apart.
        EXPECT_FLOAT_EQ(cls.At(97, k, k), 1.0f);
        // These matrices exist once per model, with the model number added to a base id.
        ASSERT_TRUE(cls.Has(1099 + k));
        ASSERT_TRUE(cls.Has(1199 + k));
        EXPECT_TRUE(cls.Has(999 + k));
    }
    EXPECT_FLOAT_EQ(cls.At(97, 1, 2), cls.At(97, 2, 1));
    EXPECT_GT(cls.At(97, 1, 2), 1.0f);
    // membership at 5 %: the distance limit is S0 times the t quantile with N - A - 1 degrees of freedom
    int32_t st = 0;
    // The square root of the F quantile with 1 and 4 degrees of freedom is the two-sided t
    // quantile with 4, about 2.78.
    const float f = FINV(0.95f, 6 - 1 - 1, 1, st);
    ASSERT_EQ(st, 0);
    const float limitA = static_cast<float>(std::sqrt(f) * cls.At(92, 1, 1));
    // Membership needs both a distance within the limit and a leverage of at most 3 * (A + 1) / N,
    // here 3 * 2 / 6 = 1. The fourth index of matrix 104 is the level, where 4 stands for 5 %.
    EXPECT_EQ(cls.At(104, 1, 1, 4),
              cls.At(93, 1, 1) <= limitA && cls.At(1199 + 1, 1, 1) <= 3.0f * 2 / 6 ? 1.0f : 0.0f);
    EXPECT_EQ(cls.At(104, 1, 1, 4), 1.0f); // sample 1 belongs to class A
    EXPECT_EQ(cls.At(104, 2, 1, 4), 0.0f); // sample 2 does not
    EXPECT_EQ(cls.At(104, 2, 2, 4), 1.0f); // but to class B
    // A sample without values is neither in nor out of a class: its membership is missing at all
    // six levels, not 0.
    for (int32_t g = 1; g <= 6; ++g)
        EXPECT_TRUE(IsMissEngine(cls.At(104, 3, 1, g)));
    // a member at 25 % is a member at every level
    for (int32_t i = 1; i <= 2; ++i)
        for (int32_t k = 1; k <= 2; ++k)
            if (cls.At(104, i, k, 6) == 1.0f) {
                for (int32_t g = 1; g <= 5; ++g)
                    EXPECT_EQ(cls.At(104, i, k, g), 1.0f);
            }
}

TEST(Classification, ModelWithoutValidationHasNoLimit)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    SModel a;
    a.setup = ClassSetup(0.0f, 0.8f);
    // Without validation there are no degrees of freedom for a distance limit. This is reported as
    // an internal error, but the run still finishes with status 0.
    a.setup.validation = VAL_NONE;
    Calibrate(a);
    std::vector<uint8_t> image = ImageOf(a.setup, 1);
    std::vector<float> x = a.setup.x; // its own samples
    test::CResultStore cls(FTC_RES_CLASSIFICATION);
    cls.models = {&a.store};
    int32_t status = -1, code = -1;
    {
        CEngineRun run(&cls);
        CLASSIFY(x.data(), 6, 3, 3, 1, image.data(), status, code);
    }
    ASSERT_EQ(status, 0);
    EXPECT_NE(hooks.LastInternalError().find("GETFREEDAB"), std::string::npos);
    // With no limit to meet, even the samples that built the model are not members; the entries
    // are 0, not missing.
    for (int32_t i = 1; i <= 6; ++i)
        EXPECT_EQ(cls.At(104, i, 1, 4), 0.0f);
    EXPECT_FLOAT_EQ(cls.At(97, 1, 1), 1.0f);
}

TEST(Classification, ModelsThatCannotBeAppliedAreRefused)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    SModel a, b, c;
    a.setup = ClassSetup(0.0f, 0.8f);
    b.setup = test::SmallSetup(CAL_PCA, VAL_LEVERAGE, 1); // four X variables
    c.setup = ClassSetup(6.0f, -0.6f);                    // two main variables and their interaction
    c.setup.m0 = 2;
    // Twelve values are the first two columns of six samples. The interaction term then brings the
    // model to three X variables, as many as the data have, so the width agrees and the number of
    // main variables is what differs.
    c.setup.x.resize(12);
    c.setup.terms = {{1, 2}};
    for (SModel* md : {&a, &b, &c})
        Calibrate(*md);
    const std::vector<uint8_t> ia = ImageOf(a.setup, 1), ib = ImageOf(b.setup, 1), ic = ImageOf(c.setup, 1);
    // The first image is taken by value, so `ia` stays unchanged and can be joined again for the
    // next case.
    auto join = [](std::vector<uint8_t> x, const std::vector<uint8_t>& y) {
        x.insert(x.end(), y.begin(), y.end());
        return x;
    };
    const struct {
        const char* what;
        std::vector<uint8_t> images;
        SModel* second;
        int32_t n;
        const char* tag;
    } cases[] = {
        {"a second model of more X variables", join(ia, ib), &b, 6, "CLASSINIT 3"},
        {"a second model of fewer main variables", join(ia, ic), &c, 6, "CLASSIFY"},
        {"no samples", join(ia, ib), &b, 0, "CLASSIFY"},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.what);
        hooks.internalErrors.clear();
        test::CResultStore cls(FTC_RES_CLASSIFICATION);
        cls.models = {&a.store, &cs.second->store};
        int32_t status = -1, code = -1;
        {
            CEngineRun run(&cls);
            // The case without samples passes one model, so the wider second model is left out and
            // cannot be the cause of the refusal.
            CLASSIFY(a.setup.x.data(), cs.n, 3, 3, cs.n == 0 ? 1 : 2, cs.images.data(), status, code);
        }
        EXPECT_EQ(status, 4);
        EXPECT_EQ(code, 101);
        ASSERT_EQ(hooks.internalErrors.size(), 1u);
        EXPECT_NE(hooks.LastInternalError().find(cs.tag), std::string::npos);
        EXPECT_TRUE(cls.matrices.empty());
    }
}

/// Every stored matrix of two results, element by element: equal, or both missing.
::testing::AssertionResult SameResults(const test::CResultStore& got, const test::CResultStore& want)
{
    // With equal counts of matrices, going through the ids of `want` is enough to notice an id
    // that `got` holds in place of another.
    if (got.matrices.size() != want.matrices.size())
        return ::testing::AssertionFailure()
               << got.matrices.size() << " matrices, not " << want.matrices.size();
    for (const auto& [id, planes] : want.matrices)
        for (const auto& [plane, b] : planes) {
            const test::SBlock& g = got.Get(id, plane);
            if (g.v.size() != b.v.size())
                return ::testing::AssertionFailure() << "matrix " << id << " of another size";
            for (size_t i = 0; i < b.v.size(); ++i)
                if (IsMissEngine(b.v[i]) ? !IsMissEngine(g.v[i]) : !(g.v[i] == b.v[i]))
                    return ::testing::AssertionFailure()
                           << "matrix " << id << " plane " << plane << " element " << i << ": " << g.v[i]
                           << " instead of " << b.v[i];
        }
    return ::testing::AssertionSuccess();
}

TEST(PredictionAndClassification, ValuesThatAreNoNumbersAreMissing)
{
    test::ScriptedHooks hooks;
    SModel md, cm;
    md.setup = test::SmallSetup(CAL_PLS2, VAL_LEVERAGE, 2);
    cm.setup = ClassSetup(0.0f, 0.8f);
    Calibrate(md);
    Calibrate(cm);
    const std::vector<uint8_t> image = ImageOf(md.setup, 2), classImage = ImageOf(cm.setup, 1);
    // a result with the value at `cell` of X and of the references replaced by `v`
    auto predict = [&](float v, size_t cell) {
        std::vector<float> x = md.setup.x, y = md.setup.y;
        x[cell] = v;
        // The same index is used in both matrices, so it must lie within the smaller one, the 12
        // reference values.
        y[cell] = v;
        test::CResultStore pred(FTC_RES_PREDICTION);
        pred.models = {&md.store};
        int32_t status = -1, code = -1;
        // The run is declared after the store and is therefore destroyed first, while the store it
        // points to still exists.
        CEngineRun run(&pred);
        PREDICT(x.data(), y.data(), 6, 4, 4, 2, image.data(), 1, test::kDefaultLimits, 1, status, code);
        EXPECT_EQ(status, 0);
        return pred;
    };
    auto classify = [&](float v, size_t cell) {
        std::vector<float> x = cm.setup.x;
        x[cell] = v;
        test::CResultStore cls(FTC_RES_CLASSIFICATION);
        cls.models = {&cm.store};
        int32_t status = -1, code = -1;
        CEngineRun run(&cls);
        CLASSIFY(x.data(), 6, 3, 3, 1, classImage.data(), status, code);
        EXPECT_EQ(status, 0);
        return cls;
    };
    // NaN and both infinities must act exactly like the missing value, so each result is compared
    // with one from the same cell set to fMissing.
    for (const float v : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(v);
        // Cell 0 is the first sample's first variable; cell 7 is 6 + 1, the second sample's second
        // variable. In the references it is the second Y of that sample.
        for (const size_t cell : {size_t{0}, size_t{7}}) {
            EXPECT_TRUE(SameResults(predict(v, cell), predict(fMissing, cell)));
            EXPECT_TRUE(SameResults(classify(v, cell), classify(fMissing, cell)));
        }
    }
    // Such values count as ordinary missing data and must not raise an internal error.
    EXPECT_TRUE(hooks.internalErrors.empty());
}

} // namespace
