// The calibration against an independent PLS implementation (R's pls package, NIPALS with
// orthogonal scores), on the published oliveoil and yarn data. tests/reference/engine_pls.R wrote
// the data and the reference values. Components may differ in sign: each is aligned by the sign of
// the dot product of its scores.

#include "engine/CalRun.h"
#include "engine/CsvExpect.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Runs a calibration on each of two data sets and compares what it leaves in the result store with
// matrices read from CSV files. Each test fills an SCalSetup, passes it to RunCal and then walks
// the components, fixing the sign of each one before its scores, weights and loadings are
// compared. EngineRow and RefCol bring the two layouts to plain vectors, and Agree judges them.
// The store counts rows, columns and planes from 1 in these calls, apart from the component 0 rows
// of the variance totals, while the CSV matrices count from 0.
test::SCsv Load(const std::string& name)
{
    return test::ExpectCsv(VELTRANE_TEST_DATA_DIR, name);
}

/// |actual - expected| <= tol * max(|expected|, floor * largest |expected| of the matrix).
::testing::AssertionResult Agree(const std::vector<double>& actual, const std::vector<double>& expected,
                                 double tol, double floorFraction = 1e-2)
{
    // Checked before the loop, which indexes both vectors by the length of actual.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "sizes " << actual.size() << " and " << expected.size();
    double big = 0.0;
    for (double e : expected)
        big = std::max(big, std::fabs(e));
    for (size_t i = 0; i < actual.size(); ++i) {
        // The floor stops elements near zero from demanding more digits than the matrix as a whole
        // can give. With a largest element of 200 and the default floor, an expected 0.5 is scaled
        // as 2, so a tolerance of 1e-4 allows 2e-4 instead of 5e-5. For a single value the largest
        // element is the value itself, so the test is purely relative.
        const double scale = std::max(std::fabs(expected[i]), floorFraction * big);
        // Written as a negated <= so that a NaN on either side counts as a disagreement; a plain >
        // would let it through.
        if (!(std::fabs(actual[i] - expected[i]) <= tol * scale))
            return ::testing::AssertionFailure()
                   << "element " << i << ": " << actual[i] << " vs " << expected[i];
    }
    return ::testing::AssertionSuccess();
}

const double kTol = 1e-4;

struct SRun {
    test::CResultStore store;
    test::SCalResult result;
    std::vector<double> signs;
};

/// Scores of component a from the store (A x n) and from R (n x A).
std::vector<double> EngineRow(const test::CResultStore& s, int32_t id, int32_t a, int32_t items, double sign)
{
    // Walks along row a of the stored matrix, which corresponds to a column on the R side. The
    // sign is 1.0 for quantities that do not depend on the direction of a component.
    std::vector<double> v;
    for (int32_t j = 1; j <= items; ++j)
        v.push_back(sign * s.At(id, a, j));
    return v;
}

std::vector<double> RefCol(const test::SCsv& c, int32_t col, int32_t firstRow = 0, int32_t rows = -1)
{
    // A negative rows means down to the last row; otherwise rows counts from firstRow.
    std::vector<double> v;
    for (int32_t i = firstRow; i < (rows < 0 ? c.rows : firstRow + rows); ++i)
        v.push_back(c.at(i, col));
    return v;
}

// Six responses are modelled together, and each of the 16 samples is left out once. Calibration
// and validation results are both checked for one, two and three components.
TEST(PlsReference, Oliveoil_Pls2_WeightedLeaveOneOut)
{
    test::ScriptedHooks hooks;
    const test::SCsv X = Load("oliveoil_x.csv"), Y = Load("oliveoil_y.csv");
    ASSERT_EQ(X.rows, 16);
    ASSERT_EQ(X.cols, 5);
    ASSERT_EQ(Y.cols, 6);
    test::SCalSetup s;
    s.n = 16;
    s.m0 = 5;
    s.q = 6;
    s.x = X.v;
    s.y = Y.v;
    s.type = CAL_PLS2;
    s.validation = VAL_CROSS;
    s.pcs = 3;
    s.segments = 16;
    // A different segment code for each sample, together with 16 segments, makes the cross
    // validation leave one sample out at a time.
    for (int32_t i = 1; i <= 16; ++i)
        s.codes.push_back(i);
    s.xWeight = WC_SDEV;
    s.yWeight = WC_SDEV;
    test::CResultStore store;
    // The comparisons below read the store, so a failed calibration ends the test here.
    ASSERT_EQ(test::RunCal(s, store).status, 0);

    const test::SCsv T = Load("oliveoil_T.csv"), W = Load("oliveoil_W.csv"), P = Load("oliveoil_P.csv"),
                     Q = Load("oliveoil_Q.csv"), B = Load("oliveoil_B.csv"), B0 = Load("oliveoil_B0.csv"),
                     fitted = Load("oliveoil_fitted.csv"), cv = Load("oliveoil_cvpred.csv"),
                     rmsec = Load("oliveoil_rmsec.csv"), rmsecv = Load("oliveoil_rmsecv.csv"),
                     xval = Load("oliveoil_xvaltot.csv"), yval = Load("oliveoil_yvaltot.csv");
    for (int32_t a = 1; a <= 3; ++a) {
        SCOPED_TRACE("component " + std::to_string(a));
        double dot = 0.0;
        for (int32_t i = 1; i <= 16; ++i)
            dot += store.At(30, a, i) * T.at(i - 1, a - 1);
        // The sign comes from the scores alone and is then applied to the weights and both sets of
        // loadings, because turning a component round flips all four together. A disagreement in
        // sign between them therefore still fails.
        const double sign = dot < 0 ? -1.0 : 1.0;
        EXPECT_TRUE(Agree(EngineRow(store, 30, a, 16, sign), RefCol(T, a - 1), kTol));
        EXPECT_TRUE(Agree(EngineRow(store, 28, a, 5, sign), RefCol(W, a - 1), kTol));
        EXPECT_TRUE(Agree(EngineRow(store, 27, a, 5, sign), RefCol(P, a - 1), kTol));
        EXPECT_TRUE(Agree(EngineRow(store, 29, a, 6, sign), RefCol(Q, a - 1), kTol));
        for (int32_t k = 1; k <= 6; ++k) {
            std::vector<double> b, bRef;
            for (int32_t j = 1; j <= 5; ++j) {
                b.push_back(store.At(39, k, j, a));
                // The reference stacks one block of six response rows per component, so component
                // 2, response 3 is row 8. Coefficients need no sign, since they are built from
                // products in which the two flips cancel.
                bRef.push_back(B.at((a - 1) * 6 + k - 1, j - 1));
            }
            EXPECT_TRUE(Agree(b, bRef, kTol)) << "response " << k;
            EXPECT_TRUE(Agree({store.At(40, k, 1, a)}, {B0.at(k - 1, a - 1)}, kTol)) << "response " << k;
            std::vector<double> fit, fitRef, val, valRef;
            for (int32_t i = 1; i <= 16; ++i) {
                fit.push_back(store.At(45, i, k, a));
                // Fitted and cross-validated values use the same grouping by columns: component 3,
                // response 2 is column 13.
                fitRef.push_back(fitted.at(i - 1, (a - 1) * 6 + k - 1));
                val.push_back(store.At(46, i, k, a));
                valRef.push_back(cv.at(i - 1, (a - 1) * 6 + k - 1));
            }
            EXPECT_TRUE(Agree(fit, fitRef, kTol)) << "response " << k;
            EXPECT_TRUE(Agree(val, valRef, kTol)) << "response " << k;
        }
        std::vector<double> rc, rv;
        for (int32_t k = 0; k < 6; ++k) {
            rc.push_back(rmsec.at(a - 1, k));
            rv.push_back(rmsecv.at(a - 1, k));
        }
        // Errors per response are unaffected by the direction of a component, hence the fixed 1.0.
        EXPECT_TRUE(Agree(EngineRow(store, 47, a, 6, 1.0), rc, kTol));
        EXPECT_TRUE(Agree(EngineRow(store, 48, a, 6, 1.0), rv, kTol));
    }
    // Starts at 0 because the totals also have a row for the model with no components, which the
    // per-component loop above does not reach.
    for (int32_t a = 0; a <= 3; ++a) {
        EXPECT_TRUE(Agree({store.At(12, a, 1)}, {xval.at(a, 0)}, kTol)) << "X validation total, " << a;
        EXPECT_TRUE(Agree({store.At(14, a, 1)}, {yval.at(a, 0)}, kTol)) << "Y validation total, " << a;
    }
}

// One response and 268 X variables against 28 samples, validated on a separate test set instead of
// by cross validation.
TEST(PlsReference, Yarn_Pls1_TestSet)
{
    test::ScriptedHooks hooks;
    const test::SCsv X = Load("yarn_x.csv"), y = Load("yarn_y.csv"), codes = Load("yarn_codes.csv");
    ASSERT_EQ(X.rows, 28);
    ASSERT_EQ(X.cols, 268);
    test::SCalSetup s;
    s.n = 28;
    s.m0 = 268;
    s.q = 1;
    s.x = X.v;
    s.y = y.v;
    s.type = CAL_PLS1;
    s.validation = VAL_TESTSET;
    s.pcs = 6;
    int32_t nTest = 0;
    for (float c : codes.v) {
        s.codes.push_back(static_cast<int32_t>(c));
        // A negative code marks a test sample. The count of 7 below confirms that the split was
        // read as intended before the calibration depends on it.
        nTest += c < 0 ? 1 : 0;
    }
    ASSERT_EQ(nTest, 7);
    test::CResultStore store;
    ASSERT_EQ(test::RunCal(s, store).status, 0);

    const test::SCsv T = Load("yarn_T.csv"), W = Load("yarn_W.csv"), P = Load("yarn_P.csv"),
                     Q = Load("yarn_Q.csv"), B = Load("yarn_B.csv"), B0 = Load("yarn_B0.csv"),
                     pred = Load("yarn_pred.csv"), rmsep = Load("yarn_rmsep.csv");
    for (int32_t a = 1; a <= 6; ++a) {
        SCOPED_TRACE("component " + std::to_string(a));
        double dot = 0.0;
        for (int32_t i = 1; i <= 28; ++i)
            dot += store.At(30, a, i) * T.at(i - 1, a - 1);
        const double sign = dot < 0 ? -1.0 : 1.0;
        // the scores of the test samples are their projections on the model
        EXPECT_TRUE(Agree(EngineRow(store, 30, a, 28, sign), RefCol(T, a - 1), kTol));
        EXPECT_TRUE(Agree(EngineRow(store, 28, a, 268, sign), RefCol(W, a - 1), kTol));
        EXPECT_TRUE(Agree(EngineRow(store, 27, a, 268, sign), RefCol(P, a - 1), kTol));
        EXPECT_TRUE(Agree({sign * store.At(29, a, 1)}, {Q.at(a - 1, 0)}, kTol));
        std::vector<double> b, bRef;
        for (int32_t j = 1; j <= 268; ++j) {
            b.push_back(store.At(39, 1, j, a));
            // With a single response the reference has one row per component, so no response
            // offset is needed.
            bRef.push_back(B.at(a - 1, j - 1));
        }
        EXPECT_TRUE(Agree(b, bRef, kTol));
        EXPECT_TRUE(Agree({store.At(40, 1, 1, a)}, {B0.at(a - 1, 0)}, kTol));
        std::vector<double> val, valRef, fit, fitRef;
        for (int32_t i = 1; i <= 28; ++i) {
            // The reference keeps predictions for all 28 samples in one column per component,
            // while the store separates them: test samples are read from matrix 46 and calibration
            // samples from 45. Splitting by code pairs each value with its own kind and gives each
            // group its own scale in Agree.
            if (s.codes[static_cast<size_t>(i - 1)] == -1) {
                val.push_back(store.At(46, i, 1, a));
                valRef.push_back(pred.at(i - 1, a - 1));
            } else {
                fit.push_back(store.At(45, i, 1, a));
                fitRef.push_back(pred.at(i - 1, a - 1));
            }
        }
        EXPECT_TRUE(Agree(val, valRef, kTol));
        EXPECT_TRUE(Agree(fit, fitRef, kTol));
        // A single value, so the tolerance is relative to the reference error itself.
        EXPECT_TRUE(Agree({store.At(48, a, 1)}, {rmsep.at(a - 1, 0)}, kTol));
    }
}

} // namespace
