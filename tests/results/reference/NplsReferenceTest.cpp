// The N-way PLS library against independent references (tests/reference/results_npls.R): R's pls
// package on the yarn spectra as a three-way array of one primary variable, and a short R
// implementation of the tri-linear PLS on a fixed synthetic three-way array.

#include "plugins/npls/NplsInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Calls the N-way PLS library directly, without the result classes, and compares its blocks with
// reference tables. Load reads a table row by row, OwnedBlock turns it into the column-major float
// block the library takes, and Got and GotArray hold what the library hands back until the end of
// the scope. Each test calibrates first, then fetches results by their number; the yarn test also
// passes the fetched blocks on to the prediction library. Near compares with a tolerance that
// suits both large and tiny values.
struct Csv {
    size_t rows = 0, cols = 0;
    std::vector<double> v; // row-major
    double at(size_t r, size_t c) const { return v[r * cols + c]; }
};

Csv Load(const std::string& name)
{
    Csv c;
    std::ifstream f(std::string(VELTRANE_TEST_DATA_DIR) + "/" + name);
    EXPECT_TRUE(f.good()) << name;
    std::string line;
    while (std::getline(f, line)) {
        std::stringstream ss(line);
        std::string cell;
        size_t n = 0;
        while (std::getline(ss, cell, ',')) {
            c.v.push_back(std::stod(cell));
            ++n;
        }
        // Blank lines add no row and must not reset the column count to zero.
        if (n == 0)
            continue;
        // The width comes from the last row read, and at() relies on it, so all rows need the same
        // number of cells.
        c.cols = n;
        ++c.rows;
    }
    return c;
}

// A column-major block of a rows x cols table (planes of one column each when asked).
struct OwnedBlock {
    std::vector<float> data;
    // Points into data, so the block is valid just as long as this object and its vector stay
    // where they are.
    NPLSArray b;
    // The table's columns are split over the planes, so nCols times nPlns must equal the table
    // width. With 20 rows and 8 columns a plane, table column 8 starts at element 160, which is
    // the first column of the second plane.
    OwnedBlock(const Csv& c, size_t firstRow, size_t nRows, int32_t nCols, int32_t nPlns)
    {
        data.resize(nRows * c.cols);
        for (size_t r = 0; r < nRows; ++r)
            for (size_t col = 0; col < c.cols; ++col)
                data[col * nRows + r] = static_cast<float>(c.at(firstRow + r, col));
        b = NPLSArray{nCols, static_cast<int32_t>(nRows), nPlns, data.data()};
    }
};

// A block handed out by the library, released on scope exit.
struct Got {
    // Starts zeroed, so an assertion that leaves the test early does not hand an unset pointer to
    // the release call.
    NPLSArray b{};
    // Each object releases its block, so a Got must not be copied: both copies would release the
    // same memory.
    ~Got() { FreeBlockData(b); }
    float at(int32_t r, int32_t c, int32_t p = 0) const
    {
        // Rows run fastest, then columns, then planes. The 64-bit factor keeps the whole product
        // from overflowing for large blocks.
        return b.pData[(int64_t(p) * b.nCols + c) * b.nRows + r];
    }
};

// Holds a list of blocks; the count filled in by the library is needed again to release them.
struct GotArray {
    NPLSArray* blocks = nullptr;
    int32_t count = 0;
    ~GotArray() { VeltNPLSNs::FreeBlockArray(blocks, count); }
};

::testing::AssertionResult Near(double actual, double expected, double tol, double scale)
{
    // The tolerance is relative, with scale as the smallest size it is taken from. With a
    // tolerance of 1e-4 and a scale of 1, an expected 50 allows 0.005 and an expected 0 still
    // allows 0.0001.
    if (std::fabs(actual - expected) <= tol * std::max(std::fabs(expected), scale))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " vs " << expected;
}

// Gives the size of the largest coefficient, from which the tests derive the scale for Near; an
// empty table gives 0.
double MaxAbs(const Csv& c)
{
    double m = 0;
    for (double x : c.v)
        m = std::max(m, std::fabs(x));
    return m;
}

} // namespace

TEST(NplsReference, YarnOnePrimaryVariableMatchesPls)
{
    const Csv x = Load("../../../engine/reference/data/yarn_x.csv");
    const Csv y = Load("../../../engine/reference/data/yarn_y.csv");
    ASSERT_EQ(x.rows, 28u);
    const size_t n = 21, J = x.cols;
    OwnedBlock X(x, 0, n, static_cast<int32_t>(J), 1), Y(y, 0, n, 1, 1);
    std::vector<int32_t> codes;
    // Every sample has its own code from 1 to 21, so cross-validation leaves out one sample at a
    // time.
    for (int32_t i = 1; i <= 21; ++i)
        codes.push_back(i);
    VeltNPLS* lib = VeltNPLSNs::VeltNPLSFactory::create();
    ASSERT_NE(lib, nullptr);
    ASSERT_EQ(
        lib->Calibrate(&X.b, &Y.b, codes.data(), 4, VeltNPLSNs::kNplsCrossValidation, 1, 0, 1, 0, 2, nullptr),
        0);

    const Csv B = Load("npls_yarn_B.csv"), B0 = Load("npls_yarn_B0.csv");
    GotArray bl;
    ASSERT_EQ(lib->GetResultArray(VeltNPLSNs::kResBList, &bl.count, &bl.blocks), 0);
    // One coefficient block for each model size, from one component to four.
    ASSERT_EQ(bl.count, 4);
    const double bBig = MaxAbs(B);
    Got b0;
    ASSERT_EQ(lib->GetResultValue(VeltNPLSNs::kResB0, &b0.b), 0);
    for (int32_t a = 0; a < 4; ++a) {
        ASSERT_EQ(bl.blocks[a].nCols, static_cast<int32_t>(J));
        for (size_t j = 0; j < J; ++j)
            EXPECT_TRUE(Near(bl.blocks[a].pData[j], B.at(static_cast<size_t>(a), j), 2e-3, 1e-2 * bBig))
                << "component " << a + 1 << " variable " << j;
        EXPECT_TRUE(Near(b0.at(0, a), B0.at(static_cast<size_t>(a), 0), 1e-4, 1.0));
    }

    struct Pair {
        int32_t id;
        const char* file;
    };
    // Fitted and cross-validated predictions have the same layout: samples in rows, one Y column
    // and one page for each number of components.
    for (const Pair& p : {Pair{VeltNPLSNs::kResYPredCal, "npls_yarn_fitted.csv"},
                          Pair{VeltNPLSNs::kResYPredVal, "npls_yarn_cvpred.csv"}}) {
        SCOPED_TRACE(p.file);
        const Csv ref = Load(p.file);
        Got g;
        ASSERT_EQ(lib->GetResultValue(p.id, &g.b), 0);
        ASSERT_EQ(g.b.nPages, 4);
        for (int32_t a = 0; a < 4; ++a)
            for (size_t i = 0; i < n; ++i)
                EXPECT_TRUE(
                    Near(g.at(static_cast<int32_t>(i), 0, a), ref.at(i, static_cast<size_t>(a)), 1e-4, 1.0));
    }
    const double rmsec[] = {8.4864, 2.3138, 1.6331, 0.8132}, rmsecv[] = {9.9164, 3.4466, 2.0415, 1.1275};
    Got rc, rv;
    ASSERT_EQ(lib->GetResultValue(VeltNPLSNs::kResRMSECal, &rc.b), 0);
    ASSERT_EQ(lib->GetResultValue(VeltNPLSNs::kResRMSEVal, &rv.b), 0);
    for (int32_t a = 0; a < 4; ++a) {
        EXPECT_NEAR(rc.at(a, 0), rmsec[a], 1e-4);
        EXPECT_NEAR(rv.at(a, 0), rmsecv[a], 1e-4);
    }

    // Weights up to sign.
    const Csv W = Load("npls_yarn_W.csv");
    Got w;
    ASSERT_EQ(lib->GetResultValue(VeltNPLSNs::kResWaxSecX, &w.b), 0);
    for (int32_t a = 0; a < 4; ++a) {
        // A weight vector and its negative describe the same component. The sign is taken once
        // from the product of both whole vectors, so a vector with only some signs wrong still
        // fails.
        double dot = 0;
        for (size_t j = 0; j < J; ++j)
            dot += w.at(a, static_cast<int32_t>(j)) * W.at(j, static_cast<size_t>(a));
        const double s = dot < 0 ? -1 : 1;
        for (size_t j = 0; j < J; ++j)
            EXPECT_NEAR(s * w.at(a, static_cast<int32_t>(j)), W.at(j, static_cast<size_t>(a)), 1e-4);
    }
    // The same score space: each of our score vectors is a combination of pls's scores.
    const Csv T = Load("npls_yarn_T.csv");
    Got t;
    ASSERT_EQ(lib->GetResultValue(VeltNPLSNs::kResTai, &t.b), 0);
    for (int32_t a = 0; a < 4; ++a) {
        // pls's scores are orthogonal: project on each.
        std::vector<double> res(n);
        double norm = 0;
        for (size_t i = 0; i < n; ++i) {
            // The library keeps components in rows and samples in columns, the transpose of the
            // reference table.
            res[i] = t.at(a, static_cast<int32_t>(i));
            norm += res[i] * res[i];
        }
        // Takes away the part of the score vector that lies along each reference score; what is
        // left lies outside the reference space.
        for (size_t c = 0; c < 4; ++c) {
            double tc = 0, cc = 0;
            for (size_t i = 0; i < n; ++i) {
                tc += res[i] * T.at(i, c);
                cc += T.at(i, c) * T.at(i, c);
            }
            for (size_t i = 0; i < n; ++i)
                res[i] -= tc / cc * T.at(i, c);
        }
        double left = 0;
        for (double r : res)
            left += r * r;
        // The remainder is measured against the length of the original vector, so the limit does
        // not depend on the scale of the scores.
        EXPECT_LT(std::sqrt(left), 1e-4 * std::sqrt(norm)) << "component " << a + 1;
    }

    // The 7 test spectra through the prediction library.
    struct Model {
        int32_t id;
        Got g;
    };
    // The order must match the model arguments of Predict, because the blocks are passed on by
    // position.
    const int32_t ids[] = {VeltNPLSNs::kResTai,        VeltNPLSNs::kResUai,        VeltNPLSNs::kResQay,
                           VeltNPLSNs::kResWaxPriX,    VeltNPLSNs::kResWaxSecX,    VeltNPLSNs::kResXCent,
                           VeltNPLSNs::kResXWeightPri, VeltNPLSNs::kResXWeightSec, VeltNPLSNs::kResYCent,
                           VeltNPLSNs::kResYWeight,    VeltNPLSNs::kResResYValVar, VeltNPLSNs::kResResXValTot,
                           VeltNPLSNs::kResXRaw,       VeltNPLSNs::kResYRaw};
    // Created at full size at once: a vector that grew would copy its elements, and the
    // destructors would release blocks still in use.
    std::vector<Got> mdl(14);
    for (size_t k = 0; k < 14; ++k)
        ASSERT_EQ(lib->GetResultValue(ids[k], &mdl[k].b), 0) << ids[k];
    // Row 21 counted from 0 is the 22nd spectrum, so the 7 rows end with the last of the 28.
    OwnedBlock Xt(x, 21, 7, static_cast<int32_t>(J), 1);
    // A zeroed block tells the prediction that there are no reference values.
    NPLSArray noY{};
    Got yPred, hi, rxs, rxt, tai, exp, extra, ydev, yref;
    GotArray eix;
    VeltNPLSNs::VeltNPLSPred* pred = VeltNPLSNs::VeltNPLSPredFactory::create();
    ASSERT_NE(pred, nullptr);
    // The predictor gets nothing from the calibration but these fetched blocks, so this also
    // checks that they suffice to rebuild the model.
    ASSERT_EQ(pred->Predict(&Xt.b, &noY, 4, &mdl[0].b, &mdl[1].b, &mdl[2].b, &mdl[3].b, &mdl[4].b, &mdl[5].b,
                            &mdl[6].b, &mdl[7].b, &mdl[8].b, &mdl[9].b, &mdl[10].b, &mdl[11].b, &mdl[12].b,
                            &mdl[13].b, 0, &yPred.b, &eix.blocks, &hi.b, &rxs.b, &rxt.b, &tai.b, &exp.b,
                            &extra.b, &ydev.b, &yref.b, &eix.count, nullptr),
              0);
    const Csv tp = Load("npls_yarn_testpred.csv");
    const double expected4[] = {50.8743, 50.8127, 31.9807, 34.7902, 30.5977, 19.9232, 19.4864};
    ASSERT_EQ(yPred.b.nPages, 4);
    for (int32_t i = 0; i < 7; ++i) {
        for (int32_t a = 0; a < 4; ++a)
            EXPECT_TRUE(
                Near(yPred.at(i, 0, a), tp.at(static_cast<size_t>(i), static_cast<size_t>(a)), 1e-4, 1.0));
        EXPECT_NEAR(yPred.at(i, 0, 3), expected4[i], 2e-3);
    }
    // One block more than the number of components.
    EXPECT_EQ(eix.count, 5);
    EXPECT_EQ(extra.b.pData, nullptr); // no reference values given
}

// Several primary variables make this a true three-way case, which ordinary PLS cannot check, so
// the reference is a separate tri-linear implementation.
TEST(NplsReference, SyntheticThreeWayArrayMatchesTheRImplementation)
{
    const Csv x = Load("npls_syn_x.csv"), y = Load("npls_syn_y.csv");
    const int32_t I = 20, J = 8, K = 6, A = 3;
    ASSERT_EQ(x.cols, static_cast<size_t>(J * K));
    OwnedBlock X(x, 0, I, J, K), Y(y, 0, I, 1, 1);
    std::vector<int32_t> codes;
    for (int32_t i = 1; i <= I; ++i)
        codes.push_back(i);
    VeltNPLS* lib = VeltNPLSNs::VeltNPLSFactory::create();
    ASSERT_EQ(
        lib->Calibrate(&X.b, &Y.b, codes.data(), A, VeltNPLSNs::kNplsCrossValidation, 1, 0, 0, 0, 2, nullptr),
        0);
    const Csv B = Load("npls_syn_B.csv"), B0 = Load("npls_syn_B0.csv"), WJ = Load("npls_syn_WJ.csv"),
              WK = Load("npls_syn_WK.csv"), loo = Load("npls_syn_loo.csv");
    GotArray bl;
    ASSERT_EQ(lib->GetResultArray(VeltNPLSNs::kResBList, &bl.count, &bl.blocks), 0);
    ASSERT_EQ(bl.count, A);
    const double bBig = MaxAbs(B);
    Got b0;
    ASSERT_EQ(lib->GetResultValue(VeltNPLSNs::kResB0, &b0.b), 0);
    for (int32_t a = 0; a < A; ++a) {
        ASSERT_EQ(bl.blocks[a].nPages, K);
        // The flat index runs through the secondary variables of one primary variable before the
        // next: c = 8 is the first secondary variable of the second primary one, as in the
        // reference file.
        for (int32_t c = 0; c < J * K; ++c)
            EXPECT_TRUE(Near(bl.blocks[a].pData[c], B.at(static_cast<size_t>(a), static_cast<size_t>(c)),
                             1e-3, 1e-2 * bBig))
                << "component " << a + 1 << " column " << c;
        EXPECT_TRUE(Near(b0.at(0, a), B0.at(static_cast<size_t>(a), 0), 1e-4, 1.0));
    }
    Got wj, wk, val;
    ASSERT_EQ(lib->GetResultValue(VeltNPLSNs::kResWaxSecX, &wj.b), 0);
    ASSERT_EQ(lib->GetResultValue(VeltNPLSNs::kResWaxPriX, &wk.b), 0);
    ASSERT_EQ(lib->GetResultValue(VeltNPLSNs::kResYPredVal, &val.b), 0);
    // Unlike in the yarn test, the weights are compared with their signs, so both implementations
    // must choose the same direction.
    for (int32_t a = 0; a < A; ++a) {
        for (int32_t j = 0; j < J; ++j)
            EXPECT_NEAR(wj.at(a, j), WJ.at(static_cast<size_t>(j), static_cast<size_t>(a)), 1e-4);
        for (int32_t k = 0; k < K; ++k)
            EXPECT_NEAR(wk.at(a, k), WK.at(static_cast<size_t>(k), static_cast<size_t>(a)), 1e-4);
        for (int32_t i = 0; i < I; ++i)
            EXPECT_TRUE(
                Near(val.at(i, 0, a), loo.at(static_cast<size_t>(i), static_cast<size_t>(a)), 1e-4, 1.0));
    }

    // Without noise two components fit y exactly.
    const Csv x0 = Load("npls_syn_x0.csv");
    OwnedBlock X0(x0, 0, I, J, K);
    // No samples are left out in this run, so all share one code.
    std::vector<int32_t> ones(I, 1);
    // Calibrating again on the same object replaces its results; the error fetched below belongs
    // to this second run.
    ASSERT_EQ(
        lib->Calibrate(&X0.b, &Y.b, ones.data(), 2, VeltNPLSNs::kNplsNoValidation, 1, 0, 0, 0, 2, nullptr),
        0);
    Got rc;
    ASSERT_EQ(lib->GetResultValue(VeltNPLSNs::kResRMSECal, &rc.b), 0);
    // One component must leave a clear error; otherwise the near-zero error with two would not
    // show that the second component was found.
    EXPECT_GT(rc.at(0, 0), 0.05);
    EXPECT_LT(rc.at(1, 0), 1e-4);
}
