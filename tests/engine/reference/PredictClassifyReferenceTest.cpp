// Prediction and classification with stored models whose matrices were fitted by R, against the
// predictions, deviations, statistics, distances, limits (qf) and memberships R worked out from them
// (tests/reference/engine_predict_reference.R, engine_classify_reference.R).

#include "ReferenceBlocks.h"
#include "engine/CalRun.h"
#include "engine/Classify.h"
#include "engine/Predict.h"
#include "kernels/Distributions.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace {

using engine_ref::kNA;
using engine_ref::SRefBlock;
// Rebuilds stored models from tables of reference blocks, runs PREDICT or CLASSIFY on new samples
// and compares the output with the blocks that hold the expected results. The tables come from the
// two included .inc files, and a block's kase and id decide whether it is model input or expected
// output. Floats and BlockOf turn the double tables into engine matrices, and Agrees does the
// reverse lookup after the run. The model stores must be filled and linked to the output store
// before the engine is called, because the image passed along is made from counts and settings
// only.
struct SPredCase {
    int32_t kase, method, N, test, valid, centring, Acomp, A, m, q, yFirst;
};
using SClassBlock = SRefBlock; // kase is the model, 0 for the expected results
// Sample counts and settings of one model. Entry k - 1 describes the model whose blocks carry kase
// k.
struct SClassModelInfo {
    int32_t N, test, valid, centring, Acomp, A;
};

#include "ClassifyReference.inc"
#include "PredictReference.inc"

std::vector<float> Floats(const double* v, size_t count)
{
    std::vector<float> f(count);
    // The table's missing marker is swapped for the engine's before narrowing, so that it is not
    // treated as an ordinary number.
    for (size_t i = 0; i < count; ++i)
        f[i] = v[i] == kNA ? fMissing : static_cast<float>(v[i]);
    return f;
}

test::SBlock BlockOf(const SRefBlock& b)
{
    test::SBlock s;
    s.rows = b.rows;
    s.cols = b.cols;
    // The element order is kept as it is, so table and store must share the same column by column
    // layout.
    s.v = Floats(b.v, static_cast<size_t>(b.rows) * static_cast<size_t>(b.cols));
    return s;
}

/// Every element of the stored matrix against R's: both missing, or within tol relative to the
/// larger of the element and floor times the largest element of the matrix.
::testing::AssertionResult Agrees(const test::CResultStore& st, const SRefBlock& e, double tol,
                                  double floor = 1e-4)
{
    // Expected results carry negative ids: a block with id -90 is compared with stored matrix 90.
    const int32_t id = -e.id;
    if (!st.Has(id, e.plane))
        return ::testing::AssertionFailure() << "matrix " << id << " plane " << e.plane << " not stored";
    const test::SBlock& b = st.Get(id, e.plane);
    if (b.rows != e.rows || b.cols != e.cols)
        return ::testing::AssertionFailure() << "matrix " << id << " is " << b.rows << " x " << b.cols
                                             << ", not " << e.rows << " x " << e.cols;
    const size_t count = static_cast<size_t>(e.rows) * static_cast<size_t>(e.cols);
    double big = 0.0;
    // Missing markers are left out of the largest element, since they would otherwise distort the
    // scale for the real values.
    for (size_t i = 0; i < count; ++i)
        if (e.v[i] != kNA)
            big = std::max(big, std::fabs(e.v[i]));
    for (size_t i = 0; i < count; ++i) {
        const float a = b.v[i];
        const bool missing = e.v[i] == kNA;
        const double scale = std::max(std::fabs(e.v[i]), floor * big);
        // Missing must match in both directions, so a number where R has none fails just as a gap
        // does. For real values the negated <= also rejects NaN.
        if (missing != (IsMissEngine(a) != 0) || (!missing && !(std::fabs(a - e.v[i]) <= tol * scale)))
            return ::testing::AssertionFailure()
                   << "matrix " << id << " plane " << e.plane << " element " << i % e.rows + 1 << ","
                   << i / e.rows + 1 << ": " << a << " vs " << (missing ? "missing" : std::to_string(e.v[i]));
    }
    return ::testing::AssertionSuccess();
}

// Each case builds its own model, predicts the same table of seven samples and checks each
// expected block belonging to that case.
TEST(PredictionReference, AgreesWithModelsFittedInR)
{
    for (const SPredCase& c : kPredCases) {
        SCOPED_TRACE("case " + std::to_string(c.kase));
        // Created afresh for each case, so internal errors recorded in one do not show up in the
        // next.
        test::ScriptedHooks hooks;
        test::CResultStore model(c.method == 4 ? FTC_RES_PLS2 : c.method == 3 ? FTC_RES_PLS1 : FTC_RES_PCR);
        // Positive ids are the fitted matrices the engine reads; the negative ones are kept back
        // for the comparison after the run.
        for (const SRefBlock& b : kPredBlocks)
            if (b.kase == c.kase && b.id > 0)
                model.matrices[b.id][b.plane] = BlockOf(b);
        test::SModelInfo mi;
        mi.method = c.method;
        mi.pcsComputed = c.Acomp;
        mi.pcsUsed = c.A;
        mi.samples = mi.usedSamples = c.N;
        mi.testSamples = c.test;
        // N counts calibration and test samples together, so the test samples are taken off here.
        mi.calSamples = c.N - c.test;
        mi.usedX = mi.usedMainX = c.m;
        mi.usedY = c.q;
        mi.validation = c.valid;
        mi.centring = c.centring;
        const std::vector<uint8_t> image = test::MakeModelImage(mi);

        const int32_t n = 7;
        const std::vector<float> x = Floats(kPredX, static_cast<size_t>(n) * c.m);
        // yFirst counts columns from 1: with yFirst = 2 the responses begin 7 values into the
        // table, and q columns are taken from there.
        const std::vector<float> yRef =
            Floats(kPredYRef + static_cast<size_t>(c.yFirst - 1) * n, static_cast<size_t>(n) * c.q);
        test::CResultStore pred(FTC_RES_PREDICTION);
        // Holds a pointer, so the model store has to outlive the call.
        pred.models = {&model};
        int32_t status = -1, code = -1;
        {
            // The inner block ends the run before its results are read.
            CEngineRun run(&pred);
            PREDICT(x.data(), yRef.data(), n, c.m, c.m, c.q, image.data(), 1, test::kDefaultLimits, 1, status,
                    code);
        }
        ASSERT_EQ(status, 0);
        EXPECT_TRUE(hooks.internalErrors.empty());
        for (const SRefBlock& e : kPredBlocks) {
            if (e.kase != c.kase || e.id >= 0)
                continue;
            // This block is not a matrix in the store but a list of expected warnings, compared
            // with pred.warnings instead.
            if (e.id == -1000) {
                // the warnings: number, sample, variable, component count, then the value
                using SKey = std::tuple<int32_t, int32_t, int32_t, int32_t>;
                std::vector<std::pair<SKey, double>> want, got;
                // Each row is one warning, with its five fields in successive columns. With 4
                // warnings, row 0 takes its key from elements 0, 4, 8 and 12 and its value from
                // 16.
                for (int32_t r = 0; r < e.rows; ++r)
                    want.push_back({{static_cast<int32_t>(e.v[r]), static_cast<int32_t>(e.v[r + e.rows]),
                                     static_cast<int32_t>(e.v[r + 2 * e.rows]),
                                     static_cast<int32_t>(e.v[r + 3 * e.rows])},
                                    e.v[r + 4 * e.rows]});
                for (const SObjWarning& w : pred.warnings)
                    got.push_back({{w.nNumber, w.nSample, w.nXVar, w.nExtra}, w.fValue});
                // Both lists are sorted by key and then value, so the order in which the engine
                // raises its warnings does not matter.
                std::sort(want.begin(), want.end());
                std::sort(got.begin(), got.end());
                // Stops on different lengths, because the loop below indexes both lists.
                ASSERT_EQ(got.size(), want.size());
                for (size_t w = 0; w < got.size(); ++w) {
                    EXPECT_EQ(got[w].first, want[w].first);
                    EXPECT_NEAR(got[w].second, want[w].second, 2e-4 * std::fabs(want[w].second));
                }
                continue;
            }
            // the statistics' standard errors are summed in single precision
            EXPECT_TRUE(Agrees(pred, e, e.id == -90 ? 1e-3 : 2e-4));
        }
    }
}

// All the models are classified against in one call, so their stores and images must be lined up
// in the same order.
TEST(ClassificationReference, AgreesWithModelsFittedInR)
{
    test::ScriptedHooks hooks;
    const int32_t M = static_cast<int32_t>(std::size(kClassModels)), m = 6, n = 9;
    // Sized once and not resized later, which keeps the pointers taken from it below valid.
    std::vector<test::CResultStore> models(static_cast<size_t>(M), test::CResultStore(FTC_RES_PCA));
    std::vector<uint8_t> images;
    for (int32_t k = 1; k <= M; ++k) {
        const SClassModelInfo& c = kClassModels[k - 1];
        test::CResultStore& st = models[static_cast<size_t>(k - 1)];
        for (const SClassBlock& b : kClassBlocks) {
            if (b.kase != k)
                continue;
            // Id -1 carries the sample codes of the model, which belong in their own list and not
            // among the matrices.
            if (b.id == -1)
                for (int32_t i = 0; i < b.cols; ++i)
                    st.sampleCodes.push_back(static_cast<int32_t>(b.v[i]));
            else
                st.matrices[b.id][b.plane] = BlockOf(b);
        }
        test::SModelInfo mi;
        mi.method = CAL_PCA;
        mi.pcsComputed = c.Acomp;
        mi.pcsUsed = c.A;
        mi.samples = mi.usedSamples = c.N;
        mi.testSamples = c.test;
        mi.calSamples = c.N - c.test;
        mi.usedX = mi.usedMainX = m;
        mi.validation = c.valid;
        mi.centring = c.centring;
        const std::vector<uint8_t> image = test::MakeModelImage(mi);
        // Images are joined end to end in model order, and CLASSIFY receives the start of the
        // first together with the count M.
        images.insert(images.end(), image.begin(), image.end());
    }
    const std::vector<float> x = Floats(kClassX, static_cast<size_t>(n) * m);
    test::CResultStore cls(FTC_RES_CLASSIFICATION);
    for (test::CResultStore& st : models)
        cls.models.push_back(&st);
    int32_t status = -1, code = -1;
    {
        CEngineRun run(&cls);
        CLASSIFY(x.data(), n, m, m, M, images.data(), status, code);
    }
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(hooks.internalErrors.empty());
    // Blocks with a kase above 0 were the model inputs; kase 0 marks the expected results.
    for (const SClassBlock& e : kClassBlocks) {
        if (e.kase != 0)
            continue;
        // These two blocks hold limits that are worked out here by SIGLIMCLAS and not looked up in
        // the store. Both go through the same loop, and the id picks which of the two outputs is
        // compared.
        if (e.id == -2000 || e.id == -2001) {
            // the limits of each model at the six levels, from its S0 as stored
            const float levels[6] = {0.1f, 0.5f, 1.0f, 5.0f, 10.0f, 25.0f};
            for (int32_t k = 1; k <= M; ++k)
                for (int32_t g = 1; g <= 6; ++g) {
                    const SClassModelInfo& c = kClassModels[k - 1];
                    const float s0 = cls.At(92, k, 1);
                    float ls = 0.0f, lh = 0.0f;
                    SIGLIMCLAS(&ls, &lh, &c.A, m, &c.N, &c.test, 1, levels[g - 1], &s0, &c.centring,
                               &c.valid);
                    // Six levels per model, one model after another: model 2 at level 3 is element
                    // 8.
                    const double want = e.v[(g - 1) + 6 * (k - 1)];
                    EXPECT_NEAR(e.id == -2000 ? ls : lh, want, 2e-4 * want)
                        << "model " << k << " level " << g;
                }
            continue;
        }
        SCOPED_TRACE("matrix " + std::to_string(-e.id) + " plane " + std::to_string(e.plane));
        // memberships exactly, the rest within single precision
        EXPECT_TRUE(Agrees(cls, e, e.id == -104 ? 0.0 : 2e-4));
    }
}

} // namespace
