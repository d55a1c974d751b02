// The jack-knife uncertainty test of the calibration and its Procrustes rotation against an independent
// implementation: sub-models fitted by R's pls package and svd, rotated by R's own Procrustes
// rotation, with the jack-knife variances and Student t significances
// (tests/reference/engine_uncertainty_reference.R wrote the data and the values). The engine's
// components may have the opposite sign: rows are aligned by the sign of the full model's W rows.

#include "ReferenceBlocks.h"
#include "engine/CalRun.h"
#include "engine/UncertTest.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine_ref::kNA;
using SUncBlock = engine_ref::SRefBlock;
struct SUncCase {
    int32_t kase, type, n, m, q, A, k, segments, xsd, ysd;
    const double* x;
    const double* y;
    const int32_t* codes;
};

#include "UncertaintyReference.inc"

/// The matrices whose rows are components and change sign with the component.
bool SignedRows(int32_t id)
{
    return id == 28 || (id >= 107 && id <= 110);
}

std::string Text(double v)
{
    std::ostringstream s;
    s.precision(9);
    s << v;
    return s.str();
}

/// What may stay of a value that is 0 in exact arithmetic: a variance of the rotated W or P that
/// the rotation makes 0 (a PCA rotating all its components) keeps the double-precision rounding of
/// the rotation, and its significance what Student's t makes of that.
double Absolute(int32_t id)
{
    if (id == 112 || id == 113)
        return 1e-12;
    if (id >= 117 && id <= 120)
        return 1e-7;
    return 0.0;
}

/// The first e.rows rows of the stored matrix against R's, each row times its sign when the
/// matrix has signed rows: both missing, or within tol relative to the larger of the element and
/// floor times the largest element of the matrix (and Absolute).
::testing::AssertionResult Agrees(const test::CResultStore& st, const SUncBlock& e,
                                  const std::vector<double>& sign, double tol, double floor = 1e-2)
{
    if (!st.Has(e.id, e.plane))
        return ::testing::AssertionFailure() << "matrix " << e.id << " plane " << e.plane << " not stored";
    const test::SBlock& b = st.Get(e.id, e.plane);
    // Wax holds every computed component, the others the k rotated ones
    if (b.cols != e.cols || (e.id == 28 ? b.rows < e.rows : b.rows != e.rows))
        return ::testing::AssertionFailure() << "matrix " << e.id << " is " << b.rows << " x " << b.cols
                                             << ", not " << e.rows << " x " << e.cols;
    double big = 0.0;
    for (int32_t i = 0; i < e.rows * e.cols; ++i)
        if (e.v[i] != kNA)
            big = std::max(big, std::fabs(e.v[i]));
    for (int32_t c = 0; c < e.cols; ++c)
        for (int32_t r = 0; r < e.rows; ++r) {
            const double want = e.v[r + c * e.rows];
            const float got = b.at(r, c);
            const bool missing = want == kNA;
            const double value = SignedRows(e.id) ? sign[static_cast<size_t>(r)] * got : got;
            const double scale = std::max(std::fabs(want), floor * big);
            if (missing != IsMissEngine(got) ||
                (!missing && !(std::fabs(value - want) <= tol * scale + Absolute(e.id))))
                return ::testing::AssertionFailure()
                       << "matrix " << e.id << " plane " << e.plane << " element " << r + 1 << "," << c + 1
                       << ": " << value << " vs " << (missing ? std::string("missing") : Text(want));
        }
    return ::testing::AssertionSuccess();
}

test::SCalSetup SetupOf(const SUncCase& u)
{
    test::SCalSetup s;
    s.n = u.n;
    s.m0 = u.m;
    s.q = u.q;
    s.x.assign(u.x, u.x + static_cast<size_t>(u.n) * u.m);
    if (u.q > 0)
        s.y.assign(u.y, u.y + static_cast<size_t>(u.n) * u.q);
    s.type = u.type;
    s.validation = VAL_CROSS;
    s.segments = u.segments;
    s.codes.assign(u.codes, u.codes + u.n);
    s.pcs = u.A;
    s.xWeight = u.xsd ? WC_SDEV : WC_CONSTANT;
    s.yWeight = u.ysd ? WC_SDEV : WC_CONSTANT;
    s.uncert = 1;
    s.rotPCs = u.k;
    return s;
}

// Case 5, a PCA of two variables rotating both components, guards a fault: the significance of
// component 2 asked Student's t for q + m - a = 0 degrees of freedom, which raised "STUDT 2" as an
// internal error and ended the calibration when the user stopped there.
TEST(UncertaintyReference, RotatedSubModelsVariancesAndSignificances)
{
    for (const SUncCase& u : kUncCases) {
        SCOPED_TRACE("case " + std::to_string(u.kase));
        test::ScriptedHooks hooks;
        hooks.SetContinueOnInternalError(true);
        test::CResultStore store;
        const test::SCalResult r = test::RunCal(SetupOf(u), store);
        ASSERT_EQ(r.status, 0) << hooks.LastInternalError();
        EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
        EXPECT_EQ(store.rotationPCs, std::vector<int32_t>{u.k});
        std::vector<double> sign;
        int32_t blocks = 0;
        for (const SUncBlock& e : kUncBlocks)
            if (e.kase == u.kase && e.id == 28) {
                ASSERT_TRUE(store.Has(28));
                const test::SBlock& w = store.Get(28);
                for (int32_t a = 0; a < e.rows; ++a) {
                    double dot = 0.0;
                    for (int32_t j = 0; j < e.cols; ++j)
                        dot += w.at(a, j) * e.v[a + j * e.rows];
                    sign.push_back(dot < 0.0 ? -1.0 : 1.0);
                }
            }
        ASSERT_EQ(sign.size(), static_cast<size_t>(u.k));
        for (const SUncBlock& e : kUncBlocks)
            if (e.kase == u.kase) {
                EXPECT_TRUE(Agrees(store, e, sign, 2e-4));
                ++blocks;
            }
        EXPECT_GT(blocks, 0);
        if (u.q == 0) {
            for (int32_t id : {109, 111, 114, 116, 119, 120}) {
                EXPECT_FALSE(store.Has(id)) << id;
            }
        }
    }
}

// Without a segment there is no sub-model to spread around the full model: the test used to store
// variances of 0 and made every parameter significant.
TEST(UncertaintyReference, NoSegmentIsRefused)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    test::CResultStore store;
    CEngineRun run(&store);
    const int32_t n = 3, m = 2, q = 1, A = 1;
    const std::vector<double> W = {0.6, 0.8}, P = {0.6, 0.8}, Q = {1.0}, T = {1, -1, 0.5};
    const std::vector<float> B = {0.6f, 0.8f};
    std::vector<double> SW(2), SP(2), SQ(1), ST(3);
    std::vector<float> SB(2);
    const std::vector<int32_t> codes = {1, 1, 1};
    std::vector<double> work(1);
    std::vector<int32_t> pr(1), pc(1);
    int32_t status = -1;
    UNCERTTEST(W.data(), P.data(), Q.data(), T.data(), B.data(), SW.data(), SP.data(), SQ.data(), ST.data(),
               SB.data(), n, m, q, A, 1, 0, codes.data(), work.data(), pr.data(), pc.data(), status);
    EXPECT_NE(status, 0);
    EXPECT_EQ(hooks.LastInternalError().find("UNCERTTEST") != std::string::npos, true)
        << hooks.LastInternalError();
    EXPECT_TRUE(store.matrices.empty());
}

} // namespace
