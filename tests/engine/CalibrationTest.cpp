// The calibration: stored matrices and their shapes for every model type and validation, the
// statuses, progress and the stop request, and numerical checks against independent
// computations (SVD, Krylov form of PLS1, sub-models calibrated separately).

#include "base/Clones.h"
#include "engine/CalRun.h"
#include "engine/Callbacks.h"
#include "engine/SvdNipals.h"
#include "support/Numeric.h"
#include "support/ScriptedHooks.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>

namespace {

using test::RunCal;
using test::SCalSetup;
using test::SmallSetup;

// The size of one stored matrix and the first and last plane numbers it is stored under. The
// defaulted comparison covers all four numbers, so a matrix with the right size but one plane too
// few still counts as different.
struct Shape {
    int32_t rows, cols, firstPlane, lastPlane;
    bool operator==(const Shape&) const = default;
};

/// The result matrices a calibration stores, with their shapes.
std::map<int32_t, Shape> ExpectedShapes(int32_t type, int32_t val, int32_t n, int32_t m, int32_t m0,
                                        int32_t q, int32_t K, int32_t S)
{
    // Matrices with K + 1 rows start at component 0, the state before the first component, while
    // those with K rows start at component 1. With K = 2, matrix 11 is 3 x 1 and matrix 26 is 2 x
    // 1. Matrix 37 also has a plane for component 0, so its planes run 0..K.
    std::map<int32_t, Shape> e = {
        {1, {n, m, 1, 1}},      {5, {1, m, 1, 1}},      {7, {n, m, 1, 1}},      {9, {1, m, 1, 1}},
        {11, {K + 1, 1, 1, 1}}, {12, {K + 1, 1, 1, 1}}, {15, {K + 1, m, 1, 1}}, {16, {K + 1, m, 1, 1}},
        {19, {K + 1, n, 1, 1}}, {20, {K + 1, n, 1, 1}}, {26, {K, 1, 1, 1}},     {27, {K, m, 1, 1}},
        {28, {K, m, 1, 1}},     {30, {K, n, 1, 1}},     {32, {6, K, 1, 1}},     {33, {K, n, 1, 1}},
        {34, {K, m, 1, 1}},     {37, {n, m, 0, K}},     {49, {K, m, 1, 1}},
    };
    // Leverage correction and no validation store the same set of matrices. Test set and cross
    // validation add 35 and 36, and cross validation alone adds 23 and 24, which have one column
    // per segment.
    const bool valSet = val == VAL_TESTSET || val == VAL_CROSS;
    if (val == VAL_CROSS)
        e[23] = {K + 1, S, 1, 1};
    if (valSet)
        e[35] = {K + 1, m, 1, 1};
    // Matrices 102 and 103 exist only when interaction terms widen X beyond its main variables.
    // They hold one value per main variable, not per column: with m0 = 4 and m = 6 they are 1 x 4.
    if (m0 < m) {
        e[102] = {1, m0, 1, 1};
        e[103] = {1, m0, 1, 1};
    }
    // PCA has q = 0, so the table below would ask for matrices without rows or columns; the
    // expected set ends here instead.
    if (type == CAL_PCA)
        return e;
    // The last plane means different things here: for 25, 41 and 44 there is one plane per
    // response (q), for the others with planes one per component (K). PLS1 with two components
    // tells them apart, as q = 1 and K = 2.
    const std::map<int32_t, Shape> y = {
        {6, {1, q, 1, 1}},      {8, {n, q, 1, 1}},      {10, {1, q, 1, 1}},     {13, {K + 1, 1, 1, 1}},
        {14, {K + 1, 1, 1, 1}}, {17, {K + 1, q, 1, 1}}, {18, {K + 1, q, 1, 1}}, {21, {K + 1, n, 1, 1}},
        {22, {K + 1, n, 1, 1}}, {25, {K, 9, 1, q}},     {29, {K, q, 1, 1}},     {31, {K, n, 1, 1}},
        {38, {n, q, 0, K}},     {39, {q, m, 1, K}},     {40, {q, 1, 1, K}},     {41, {K, 6, 1, q}},
        {42, {q, m, 1, K}},     {43, {q, 1, 1, K}},     {44, {K, 6, 1, q}},     {45, {n, q, 1, K}},
        {46, {n, q, 1, K}},     {47, {K, q, 1, 1}},     {48, {K, q, 1, 1}},     {50, {n, q, 1, K}},
        {51, {n, q, 1, K}},     {52, {K, q, 1, 1}},     {53, {K, q, 1, 1}},     {143, {K, q, 1, 1}},
    };
    // A map insert leaves keys that are already present untouched, so an id must not appear in
    // both tables or the entry made here would be dropped silently.
    e.insert(y.begin(), y.end());
    if (val == VAL_CROSS)
        e[24] = {K + 1, S, 1, 1};
    if (valSet)
        e[36] = {K + 1, q, 1, 1};
    return e;
}

::testing::AssertionResult HasShapes(const test::CResultStore& store,
                                     const std::map<int32_t, Shape>& expected)
{
    // The id sets are compared before any shape. A matrix too many fails just like one missing,
    // and the lookups by id further down cannot throw once the sets agree.
    std::set<int32_t> got, want;
    for (const auto& [id, planes] : store.matrices)
        got.insert(id);
    for (const auto& [id, shape] : expected)
        want.insert(id);
    if (got != want) {
        auto f = ::testing::AssertionFailure() << "ids differ; stored:";
        for (int32_t id : got)
            f << " " << id;
        f << "; expected:";
        for (int32_t id : want)
            f << " " << id;
        return f;
    }
    for (const auto& [id, shape] : expected) {
        const auto& planes = store.matrices.at(id);
        // The first stored plane stands for the matrix here; the loop at the end holds every other
        // plane to the same size.
        const test::SBlock& b = planes.begin()->second;
        Shape s{b.rows, b.cols, planes.begin()->first, planes.rbegin()->first};
        // For an id that has no planes the stored plane number carries no meaning, so both ends
        // are set to 1 to match the 1, 1 written in the expected tables.
        if (!test::HasPlanes(id))
            s.firstPlane = s.lastPlane = 1;
        if (!(s == shape))
            return ::testing::AssertionFailure()
                   << "matrix " << id << ": " << s.rows << " x " << s.cols << " planes " << s.firstPlane
                   << ".." << s.lastPlane << ", expected " << shape.rows << " x " << shape.cols << " planes "
                   << shape.firstPlane << ".." << shape.lastPlane;
        // Compares with the expected shape rather than with the first plane; the two are equal
        // once this point is reached.
        for (const auto& [plane, blk] : planes)
            if (blk.rows != shape.rows || blk.cols != shape.cols)
                return ::testing::AssertionFailure()
                       << "matrix " << id << " plane " << plane << " has another size";
    }
    return ::testing::AssertionSuccess();
}

// Runs all 16 pairs of model type and validation, each with its own hooks and store, so that a
// matrix left by one pair cannot satisfy the check of the next. Both requested components must be
// kept, otherwise the K = 2 in the expected shapes would not apply.
TEST(Calibration, EveryModelTypeAndValidationStoresItsMatricesWithTheirShapes)
{
    for (int32_t type : {CAL_PCA, CAL_PCR, CAL_PLS1, CAL_PLS2})
        for (int32_t val : {VAL_NONE, VAL_LEVERAGE, VAL_TESTSET, VAL_CROSS}) {
            SCOPED_TRACE("type " + std::to_string(type) + " validation " + std::to_string(val));
            test::ScriptedHooks hooks;
            test::CResultStore store;
            SCalSetup s = SmallSetup(type, val, 2);
            test::SCalResult r = RunCal(s, store);
            ASSERT_EQ(r.status, 0);
            EXPECT_EQ(r.kept, 2);
            EXPECT_TRUE(HasShapes(store, ExpectedShapes(type, val, s.n, s.m0, s.m0, s.q, 2, s.segments)));
            EXPECT_TRUE(hooks.internalErrors.empty());
            EXPECT_TRUE(store.warnings.empty());
        }
}

// Two terms are added to four main variables, giving m = 6: column 5 is the product of x1 and x2,
// column 6 the square of x3. The expected shapes therefore use m = 6 and m0 = 4.
TEST(Calibration, InteractionTermsAddTheirColumnsAndCentres)
{
    test::ScriptedHooks hooks;
    test::CResultStore store;
    SCalSetup s = SmallSetup(CAL_PLS1, VAL_CROSS, 2);
    s.terms = {{1, 2}, {3, 3}};
    ASSERT_EQ(RunCal(s, store).status, 0);
    EXPECT_TRUE(HasShapes(store, ExpectedShapes(CAL_PLS1, VAL_CROSS, 6, 6, 4, 1, 2, 3)));
    // the square term of x3 over all samples: mean 0.0833, sd 0.7360
    const test::SBlock& raw = store.Get(1);
    // The term is built from standardised values, and the standard deviation divides by n - 1 = 5.
    // Sample 3 has x3 = -1, so its square term is ((-1 - 0.0833) / 0.7360)^2 = 2.167. The block's
    // at() counts from 0, so (2, 5) is sample 3 in column 6, while the store's At() counts samples
    // and variables from 1.
    const double mean = 0.5 / 6, sd = std::sqrt((0.25 + 0 + 1 + 1 + 0.25 + 0.25 - 6 * mean * mean) / 5);
    ExpectNearRel(raw.at(2, 5), std::pow((-1.0 - mean) / sd, 2), 1e-5);
    ExpectNearRel(store.At(103, 1, 3), mean, 1e-5);
}

// ---- statuses, progress and the stop request ---------------------------------------------------------

class CAnswerDlg : public CEngineProgressDlg {
public:
    // With onlyPass below 0 the answer is given in every pass that reaches answerAtPC. Otherwise
    // it is given only where calPass equals onlyPass: 0 in a segment pass, 1 in the pass over the
    // full model.
    int32_t answerAtPC = -1, answer = 0, onlyPass = -1;
    int32_t CalRunPC(int32_t pc, int32_t w, int32_t calPass, float x, float y, int32_t yp) override
    {
        // The base class is called first so that its own handling of the status line still takes
        // place; its return value is dropped in favour of the scripted one. In these tests an
        // answer of 1 stops the run, 2 keeps the model with the components reached so far, and 0
        // goes on.
        CEngineProgressDlg::CalRunPC(pc, w, calPass, x, y, yp);
        if (pc == answerAtPC && (onlyPass < 0 || calPass == onlyPass))
            return answer;
        return 0;
    }
};

TEST(Calibration, StatusesForTheirInputs)
{
    struct Case {
        const char* what;
        int32_t status;
        const char* tag;
    };
    // The position in this table selects the branch of the switch below, so a new case must be
    // added to both at the same index. A null tag means that no internal error text is checked.
    const Case cases[] = {
        {"stopped by the user", 1, nullptr},
        {"one calibration sample", 6, "CALIBRAT 3"},
        {"uncertainty test with a kept smaller model", 9, nullptr},
        {"rotation count outside 1..A", 101, "CALIBRAT -5"},
        {"uncertainty test without cross validation", 101, "CALIBRAT -4"},
        {"a store fails", 1000 + CFileException::diskFull, nullptr},
        {"no test sample", 0, "CALIBRAT 2 (no test samples)"},
        {"frozen sample outside cross validation", 0, "CALIBRAT 2 (frozen calibr.)"},
        {"a sample code 0", 0, "CALIBRAT 1"},
    };
    for (size_t c = 0; c < std::size(cases); ++c) {
        SCOPED_TRACE(cases[c].what);
        test::ScriptedHooks hooks;
        // Lets the run go on after an internal error report, so that the status can be read.
        // Without it the reported cases would leave RunCal by an exception, as the next test
        // shows.
        hooks.SetContinueOnInternalError(true);
        test::CResultStore store;
        CAnswerDlg dlg;
        // The starting point is a valid leverage-corrected PLS1. Branches that need another
        // validation replace the whole setup, so they must do that before they set single fields.
        SCalSetup s = SmallSetup(CAL_PLS1, VAL_LEVERAGE, 2);
        switch (c) {
        case 0:
            dlg.answerAtPC = 1;
            dlg.answer = 1;
            break;
        case 1:
            s = SmallSetup(CAL_PLS1, VAL_TESTSET, 2);
            // Five test samples leave a single one to calibrate on.
            s.codes = {-1, -1, 1, -1, -1, -1};
            break;
        case 2:
            s = SmallSetup(CAL_PLS1, VAL_CROSS, 2);
            s.uncert = 1;
            dlg.answerAtPC = 1;
            dlg.answer = 2;
            // The keep answer must come in the full-model pass, not in a segment pass; the
            // uncertainty test was requested for two components and only one is kept, which gives
            // status 9.
            dlg.onlyPass = 1;
            break;
        case 3:
            s = SmallSetup(CAL_PLS1, VAL_CROSS, 2);
            s.uncert = 1;
            // Two components are computed, so a rotation count of 3 lies just outside 1..2.
            s.rotPCs = 3;
            break;
        case 4:
            // The validation stays leverage correction, which provides no segment models for the
            // uncertainty test.
            s.uncert = 1;
            break;
        case 5:
            store.failSaveAt = 3;
            break;
        case 6:
            s = SmallSetup(CAL_PLS1, VAL_TESTSET, 2);
            // The validation asks for a test set, but no sample has the code -1. The case is
            // reported and, once continued, still ends with status 0.
            s.codes = {1, 1, 1, 1, 1, 1};
            break;
        case 7:
            // A negative code other than -1 marks a frozen sample. This setup uses leverage
            // correction, where the code is reported and the run then goes on.
            s.codes = {1, 1, -4, 1, 1, 1};
            break;
        case 8:
            s.codes = {1, 1, 0, 1, 1, 1};
            break;
        }
        // The dialog is passed in every case. Where answerAtPC keeps its -1 it answers 0 for every
        // component count from 0 up and has no influence on the run.
        test::SCalResult r = RunCal(s, store, &dlg);
        EXPECT_EQ(r.status, cases[c].status);
        if (cases[c].tag) {
            EXPECT_NE(hooks.LastInternalError().find(cases[c].tag), std::string::npos)
                << hooks.LastInternalError();
        }
        // The status 1000 + cause shows that the file error came through; this check shows that
        // the run also ended there instead of trying the remaining matrices.
        if (c == 5) {
            EXPECT_EQ(store.saves.size(), 3u); // nothing stored after the failure
        }
    }
}

// Uses the same input as the case without test samples above, but with hooks left at their
// default. The declined report then leaves CALIBRAT as an exception, so there is no status to
// read.
TEST(Calibration, DecliningAnEntryReportLeavesByTheException)
{
    test::ScriptedHooks hooks; // declines
    test::CResultStore store;
    SCalSetup s = SmallSetup(CAL_PLS1, VAL_TESTSET, 2);
    s.codes = {1, 1, 1, 1, 1, 1};
    EXPECT_THROW(RunCal(s, store), CInternErrException);
}

/// A calibration whose work arrays (20000 x 20000) cannot be had in 512 MB of address space;
/// exits with its status.
[[noreturn]] void CalibrateWithoutMemory()
{
    // Lowers the limit for the whole process, soft and hard, so this function may only run in a
    // child process that ends with it.
    rlimit lim{512L << 20, 512L << 20};
    setrlimit(RLIMIT_AS, &lim);
    // One float array of this size takes 20000 * 20000 * 4 = 1.6e9 bytes, about three times the
    // 512 MB limit. The code and weight vectors below need only 80 kB each and still fit.
    const int32_t n = 20000, m = 20000;
    std::vector<int32_t> codes(n, 1), wc(m, 1);
    std::vector<float> wa(m, 1.0f), wb(m, 0.0f);
    // A single float stands in for the whole X matrix. This holds only as long as CALIBRAT gives
    // up for lack of memory before it reads X.
    float x = 0.0f;
    int32_t kept = 0, sugg = 0, status = -1;
    test::CResultStore store;
    CEngineRun run(&store);
    CALIBRAT(&x, nullptr, m, m, 0, n, test::kDefaultLimits, 1, CAL_PCA, VAL_LEVERAGE, 0, 0, codes.data(), 2,
             kept, sugg, wc.data(), wa.data(), wb.data(), wc.data(), wa.data(), wb.data(), 0, 0, nullptr,
             nullptr, 0, -1, status);
    // The status becomes the exit code, which is how it reaches the parent process that checks it.
    std::exit(status);
}

TEST(Calibration, NoWorkMemoryGivesStatus5)
{
#ifdef VELTRANE_SANITIZED
    GTEST_SKIP() << "limits the address space, in which the address sanitizer cannot run";
#endif
    // In this style the child starts the test program anew instead of going on from a fork, so it
    // does not depend on threads or locks that exist in the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CalibrateWithoutMemory(), ::testing::ExitedWithCode(5), "");
}

// No dialog is passed, so the stop request is handled by message boxes, which take the queued
// answers in order: first the abort question, then the offer to keep the model. Three components
// are requested and two remain.
TEST(Calibration, ProgressAndTheStopRequestReachTheCallbacks)
{
    test::ScriptedHooks hooks;
    test::CResultStore store;
    SCalSetup s = SmallSetup(CAL_PLS2, VAL_LEVERAGE, 3);
    // the stop request is seen at the status line of the third component count (a = 2)
    hooks.RequestStopAfterPolls(2);
    // Both answers must be queued before the run, in the order in which the questions appear.
    hooks.AnswerNextBox(plat::IDYES); // abort calibration?
    hooks.AnswerNextBox(plat::IDYES); // keep model using 2 PCs?
    test::SCalResult r = RunCal(s, store);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.kept, 2);
    EXPECT_EQ(store.truncations, std::vector<int32_t>{2});
    ASSERT_EQ(hooks.boxes.size(), 2u);
    EXPECT_EQ(hooks.boxes[1].text, "Keep model using 2 PCs?");
    ASSERT_FALSE(hooks.progressPositions.empty());
    EXPECT_EQ(hooks.progressPositions.front(), 2);
    EXPECT_GT(hooks.pumpCount, 20);
    EXPECT_NE(std::find(hooks.statusTexts.begin(), hooks.statusTexts.end(), "Computing Model..."),
              hooks.statusTexts.end());
    // The store must look as if two components had been requested from the start, hence K = 2
    // although the setup asked for 3.
    EXPECT_TRUE(HasShapes(store, ExpectedShapes(CAL_PLS2, VAL_LEVERAGE, 6, 4, 4, 2, 2, 0)));
}

TEST(Calibration, CrossValidationShowsEverySegmentAndCountsItsStatusLines)
{
    test::ScriptedHooks hooks;
    test::CResultStore store;
    CEngineProgressDlg dlg;
    // The dialog is created by the test, so its segment count is set by hand to the three segments
    // that SmallSetup uses.
    dlg.m_nSegments = 3;
    SCalSetup s = SmallSetup(CAL_PCA, VAL_CROSS, 2);
    ASSERT_EQ(RunCal(s, store, &dlg).status, 0);
    // With S = 3 and A = 2 this is 4 * 3 = 12 lines: three segment passes and the full model, each
    // with a line for 0, 1 and 2 components.
    EXPECT_EQ(dlg.m_lines.size(), 4u * 3u); // (S + 1) (A + 1)
    EXPECT_NE(std::find(hooks.statusTexts.begin(), hooks.statusTexts.end(), "Validation Segment: 3 of 3"),
              hooks.statusTexts.end());
}

// ---- numerical checks ------------------------------------------------------------------------------------

Eigen::MatrixXd ToEigen(const std::vector<float>& v, int32_t rows, int32_t cols)
{
    // The vectors are column-major like the engine's input: with 6 rows, row 2 of column 1 is
    // element 2 + 6 = 8. The values are widened to double so that the reference computations add
    // little rounding of their own.
    Eigen::MatrixXd m(rows, cols);
    for (int32_t j = 0; j < cols; ++j)
        for (int32_t i = 0; i < rows; ++i)
            m(i, j) = v[static_cast<size_t>(i + j * rows)];
    return m;
}

Eigen::MatrixXd Centred(const Eigen::MatrixXd& x)
{
    // Subtracts each column's mean over all rows. It knows nothing of missing values, so it suits
    // only complete data.
    return x.rowwise() - x.colwise().mean();
}

// With X = U S V', the scores of a component are the column of U times its singular value and the
// loadings are the column of V. Variances and leverages follow from the same decomposition.
TEST(Calibration, PcaMatchesTheSingularValueDecomposition)
{
    test::ScriptedHooks hooks;
    test::CResultStore store;
    SCalSetup s = SmallSetup(CAL_PCA, VAL_LEVERAGE, 3);
    ASSERT_EQ(RunCal(s, store).status, 0);
    Eigen::MatrixXd xc = Centred(ToEigen(s.x, 6, 4));
    Eigen::JacobiSVD<Eigen::MatrixXd> svd(xc, Eigen::ComputeThinU | Eigen::ComputeThinV);
    const Eigen::VectorXd sv = svd.singularValues();
    for (int32_t a = 1; a <= 3; ++a) {
        Eigen::VectorXd t = svd.matrixU().col(a - 1) * sv(a - 1), p = svd.matrixV().col(a - 1);
        // A singular pair is determined only up to a common sign. The sign of the dot product
        // between stored and reference scores settles it, and the same sign must then serve the
        // loadings, so a score and loading that disagree in sign still fail.
        double sign = 0.0;
        for (int32_t i = 1; i <= 6; ++i)
            sign += store.At(30, a, i) * t(i - 1);
        sign = sign < 0 ? -1.0 : 1.0;
        for (int32_t i = 1; i <= 6; ++i)
            EXPECT_NEAR(store.At(30, a, i), sign * t(i - 1), 2e-4 * sv(0)) << "score " << a << "," << i;
        for (int32_t k = 1; k <= 4; ++k) {
            EXPECT_NEAR(store.At(27, a, k), sign * p(k - 1), 2e-4) << "loading " << a << "," << k;
            EXPECT_NEAR(store.At(28, a, k), sign * p(k - 1), 2e-4);
        }
        // the calibration residual variance left after a components
        double rest = 0.0;
        // Counting from 0, the singular values from index a on belong to the components not yet
        // extracted. Their squares add up to the residual sum of squares, which is divided by all
        // 6 * 4 elements without a correction for degrees of freedom.
        for (int32_t c = a; c < 4; ++c)
            rest += sv(c) * sv(c);
        ExpectNearRel(store.At(11, a, 1), rest / (6 * 4), 2e-3);
        // leverage: 1/n plus the squared scores over their sum of squares, up to component a
        for (int32_t i = 1; i <= 6; ++i) {
            // The 1/n is the share of the mean, present because X is centred.
            double h = 1.0 / 6;
            for (int32_t c = 1; c <= a; ++c) {
                // Columns of U have length 1, so a squared element is already the squared score
                // divided by the component's sum of squares.
                Eigen::VectorXd tc = svd.matrixU().col(c - 1);
                h += tc(i - 1) * tc(i - 1);
            }
            // From the second component on the stored leverage is capped at 0.99. At one component
            // no cap is expected, so the limit is set far out of reach.
            ExpectNearRel(store.At(33, a, i), std::min(h, a > 1 ? 0.99 : 1e9), 1e-4);
        }
    }
    // Row 0 is the variance before any component: the full centred sum of squares over the 24
    // elements.
    ExpectNearRel(store.At(11, 0, 1), xc.squaredNorm() / 24, 1e-5);
}

// PLS1 with a components is the least-squares fit restricted to the space spanned by v, Sv, S^2 v
// and so on, with S = X'X and v = X'y of the centred data. This gives the coefficients without
// weights, scores or deflation.
TEST(Calibration, Pls1CoefficientsMatchTheKrylovForm)
{
    test::ScriptedHooks hooks;
    test::CResultStore store;
    SCalSetup s = SmallSetup(CAL_PLS1, VAL_NONE, 3);
    ASSERT_EQ(RunCal(s, store).status, 0);
    Eigen::MatrixXd X = ToEigen(s.x, 6, 4), xc = Centred(X);
    Eigen::VectorXd y = ToEigen(s.y, 6, 1).col(0), yc = y.array() - y.mean();
    Eigen::MatrixXd K(4, 3);
    Eigen::VectorXd v = xc.transpose() * yc;
    // Each column is the previous one multiplied by X'X, so the first a columns span the space for
    // a components and one matrix serves all three checks.
    for (int32_t a = 0; a < 3; ++a) {
        K.col(a) = v;
        v = xc.transpose() * (xc * v);
    }
    for (int32_t a = 1; a <= 3; ++a) {
        Eigen::MatrixXd Ka = K.leftCols(a);
        Eigen::VectorXd b =
            Ka * (Ka.transpose() * xc.transpose() * xc * Ka).inverse() * Ka.transpose() * xc.transpose() * yc;
        // The coefficients are found on centred data but are applied to raw X, so the offset moves
        // the fit back to the means.
        double b0 = y.mean() - X.colwise().mean().dot(b);
        // In matrix 39 the row is the response, the column the variable and the plane the number
        // of components. The last argument grows with the largest coefficient, so that one near
        // zero is not held to its own tiny size.
        for (int32_t j = 1; j <= 4; ++j)
            ExpectNearRelFloor(store.At(39, 1, j, a), b(j - 1), 1e-4, 1e-3 * b.cwiseAbs().maxCoeff());
        ExpectNearRelFloor(store.At(40, 1, 1, a), b0, 1e-4, 1e-3);
        // fitted values are X b + b0
        for (int32_t i = 1; i <= 6; ++i)
            ExpectNearRel(store.At(45, i, 1, a), X.row(i - 1).dot(b) + b0, 1e-4);
    }
}

TEST(Calibration, PcrLoadingsEqualWeightsAndCoefficientsAreWQ)
{
    test::ScriptedHooks hooks;
    test::CResultStore store;
    SCalSetup s = SmallSetup(CAL_PCR, VAL_LEVERAGE, 2);
    ASSERT_EQ(RunCal(s, store).status, 0);
    // The sum of weight times Y loading over both components must give the coefficient stored in
    // plane 2. No inverse of P'W is needed, because in PCR the weights equal the loadings, which
    // are orthonormal.
    for (int32_t k = 1; k <= 4; ++k) {
        double b = 0.0;
        for (int32_t a = 1; a <= 2; ++a) {
            EXPECT_NEAR(store.At(27, a, k), store.At(28, a, k), 1e-5);
            b += store.At(28, a, k) * store.At(29, a, 1);
        }
        EXPECT_NEAR(store.At(39, 1, k, 2), b, 1e-4);
    }
}

/// Coefficients (39) and offset (40) of `pcs` components calibrated on the listed samples only.
std::pair<std::vector<double>, double> SubModel(const SCalSetup& full, const std::vector<int32_t>& rows,
                                                int32_t pcs)
{
    // Starts from a copy to keep the type, centring and weights, then resets whatever belongs to
    // the validation. Empty codes make RunCal give every sample the code 1, and the uncertainty
    // test must be off because it is refused without cross validation.
    SCalSetup s = full;
    s.n = static_cast<int32_t>(rows.size());
    s.validation = VAL_NONE;
    s.uncert = 0;
    s.rotPCs = -1;
    s.codes.clear();
    s.segments = 0;
    s.pcs = pcs;
    s.x.clear();
    s.y.clear();
    // Variables stay in the outer loop to keep the column-major order, and the source index uses
    // the sample count of the full setup, not the new one. The row numbers count from 0: for rows
    // {0, 2, 3, 5}, variable 1 takes elements 6, 8, 9 and 11.
    for (int32_t j = 0; j < full.m0; ++j)
        for (int32_t i : rows)
            s.x.push_back(full.x[static_cast<size_t>(i + j * full.n)]);
    for (int32_t j = 0; j < full.q; ++j)
        for (int32_t i : rows)
            s.y.push_back(full.y[static_cast<size_t>(i + j * full.n)]);
    test::CResultStore store;
    // A function that returns a value cannot use the ASSERT macros, so a failure is recorded here
    // and the function goes on.
    EXPECT_EQ(RunCal(s, store).status, 0);
    std::vector<double> b;
    // Reads only the first response, so the result is complete for PLS1 setups with one Y column.
    for (int32_t k = 1; k <= full.m0; ++k)
        b.push_back(store.At(39, 1, k, pcs));
    return {b, store.At(40, 1, 1, pcs)};
}

double Predict(const SCalSetup& s, int32_t i, const std::pair<std::vector<double>, double>& model)
{
    // The offset already contains the centring, so raw X values are used. The sample number counts
    // from 0, unlike in the store.
    double v = model.second;
    for (int32_t k = 0; k < s.m0; ++k)
        v += model.first[static_cast<size_t>(k)] * s.x[static_cast<size_t>(i + k * s.n)];
    return v;
}

TEST(Calibration, TestSetModelIsTheModelOfTheCalibrationSamples)
{
    test::ScriptedHooks hooks;
    test::CResultStore store;
    SCalSetup s = SmallSetup(CAL_PLS1, VAL_TESTSET, 2);
    ASSERT_EQ(RunCal(s, store).status, 0);
    for (int32_t a = 1; a <= 2; ++a) {
        // The codes {1, -1, 1, 1, -1, 1} leave samples 0, 2, 3 and 5 for calibration, counted from
        // 0. A new model with exactly a components is made each time, which also shows that the
        // first a components do not depend on how many follow.
        auto sub = SubModel(s, {0, 2, 3, 5}, a);
        for (int32_t k = 1; k <= 4; ++k)
            ExpectNearRelFloor(store.At(39, 1, k, a), sub.first[static_cast<size_t>(k - 1)], 1e-4, 1e-4);
        double sse = 0.0;
        for (int32_t i = 1; i <= 6; ++i) {
            const bool test = s.codes[static_cast<size_t>(i - 1)] == -1;
            // fitted values of test samples and validated values of calibration samples are missing
            EXPECT_EQ(IsMissEngine(store.At(45, i, 1, a)), test);
            EXPECT_EQ(IsMissEngine(store.At(46, i, 1, a)), !test);
            if (test) {
                const double p = Predict(s, i - 1, sub);
                ExpectNearRel(store.At(46, i, 1, a), p, 1e-4);
                sse += std::pow(s.y[static_cast<size_t>(i - 1)] - p, 2);
            }
        }
        // Two samples are in the test set, so the squared prediction errors are averaged over 2,
        // not over all 6.
        ExpectNearRel(store.At(48, a, 1), std::sqrt(sse / 2), 1e-4);
    }
}

TEST(Calibration, CrossValidationPredictsEachSegmentWithTheModelMadeWithoutIt)
{
    test::ScriptedHooks hooks;
    test::CResultStore store;
    SCalSetup s = SmallSetup(CAL_PLS1, VAL_CROSS, 2);
    s.codes = {1, 2, 3, 1, -4, 3}; // sample 5 is frozen: always calibrates, never validated
    ASSERT_EQ(RunCal(s, store).status, 0);
    // The samples left for each segment, counted from 0. Segment 1 takes out samples 0 and 3,
    // segment 2 only sample 1, and segment 3 samples 2 and 5. Index 4, the frozen sample, appears
    // in all three lists.
    const std::vector<std::vector<int32_t>> without = {{1, 2, 4, 5}, {0, 2, 3, 4, 5}, {0, 1, 3, 4}};
    for (int32_t a = 1; a <= 2; ++a) {
        double sse = 0.0;
        for (int32_t seg = 1; seg <= 3; ++seg) {
            auto sub = SubModel(s, without[static_cast<size_t>(seg - 1)], a);
            for (int32_t i = 1; i <= 6; ++i)
                if (s.codes[static_cast<size_t>(i - 1)] == seg) {
                    const double p = Predict(s, i - 1, sub);
                    ExpectNearRel(store.At(46, i, 1, a), p, 1e-4);
                    sse += std::pow(s.y[static_cast<size_t>(i - 1)] - p, 2);
                }
        }
        EXPECT_TRUE(IsMissEngine(store.At(46, 5, 1, a)));
        // Five samples are predicted once each; the frozen one adds neither an error nor a count.
        ExpectNearRel(store.At(48, a, 1), std::sqrt(sse / 5), 1e-4);
    }
    for (int32_t a = 0; a <= 2; ++a)
        EXPECT_EQ(store.At(20, a, 5), 0.0f); // the frozen sample's validation variance keeps its 0
    // the stored model is the model of every sample
    auto full = SubModel(s, {0, 1, 2, 3, 4, 5}, 2);
    for (int32_t k = 1; k <= 4; ++k)
        ExpectNearRelFloor(store.At(39, 1, k, 2), full.first[static_cast<size_t>(k - 1)], 1e-4, 1e-4);
}

TEST(Calibration, LeverageCorrectedPredictions)
{
    test::ScriptedHooks hooks;
    test::CResultStore store;
    SCalSetup s = SmallSetup(CAL_PLS1, VAL_LEVERAGE, 2);
    ASSERT_EQ(RunCal(s, store).status, 0);
    for (int32_t a = 1; a <= 2; ++a)
        for (int32_t i = 1; i <= 6; ++i) {
            // The residual of the fit is enlarged by 1 / (1 - h) to stand for a prediction error.
            // With y = 4, a fitted value of 3 and h = 0.5 the residual 1 becomes 2, and the
            // validated prediction is 4 - 2 = 2.
            const double y = s.y[static_cast<size_t>(i - 1)], fit = store.At(45, i, 1, a),
                         h = store.At(33, a, i);
            ExpectNearRel(store.At(46, i, 1, a), y - (y - fit) / (1 - h), 1e-4);
        }
}

TEST(Calibration, MissingValueIsSkipped)
{
    // rank one without centring: the present values determine scores and loadings exactly
    test::ScriptedHooks hooks;
    test::CResultStore store;
    SCalSetup s;
    s.n = 6;
    s.m0 = 4;
    s.type = CAL_PCA;
    s.centring = MC_ORIGO;
    s.pcs = 1;
    // The loading vector has length 1 (4 * 0.25), so with the factor 4 in X the scores must come
    // out as 4 * t, up to the common sign.
    const double t[6] = {1, 2, -1, 3, 0.5, -2}, p[4] = {0.5, 0.5, -0.5, 0.5};
    for (int32_t k = 0; k < 4; ++k)
        for (int32_t i = 0; i < 6; ++i)
            s.x.push_back(static_cast<float>(4 * t[i] * p[k]));
    s.x[3 + 2 * 6] = fMissing; // sample 4, variable 3
    ASSERT_EQ(RunCal(s, store).status, 0);
    // The sign of the component is free; the first weight fixes it for the weights and the scores
    // alike.
    const double sign = store.At(28, 1, 1) > 0 ? 1 : -1;
    for (int32_t k = 1; k <= 4; ++k)
        EXPECT_NEAR(store.At(28, 1, k), sign * p[k - 1], 1e-6);
    for (int32_t i = 1; i <= 6; ++i)
        EXPECT_NEAR(store.At(30, 1, i), sign * 4 * t[i - 1], 1e-5);
    EXPECT_TRUE(IsMissEngine(store.Get(37, 1).at(3, 2)));
    EXPECT_TRUE(IsMissEngine(store.Get(1).at(3, 2)));
    for (int32_t i = 0; i < 6; ++i)
        for (int32_t k = 0; k < 4; ++k)
            if (!(i == 3 && k == 2)) {
                EXPECT_NEAR(store.Get(37, 1).at(i, k), 0.0f, 1e-5);
            }

    // centred: variable 3 is centred and described over its five present values
    test::CResultStore store2;
    SCalSetup c = SmallSetup(CAL_PLS1, VAL_CROSS, 2);
    c.x[3 + 2 * 6] = fMissing;
    ASSERT_EQ(RunCal(c, store2).status, 0);
    double mean = 0, ss = 0;
    // Index i + 12 is variable 3 of sample i, and sample 3 is left out because its value is
    // missing. The remaining 0.5, 0, -1, 0.5 and -0.5 have the mean -0.1.
    for (int32_t i : {0, 1, 2, 4, 5})
        mean += c.x[static_cast<size_t>(i + 12)] / 5.0;
    for (int32_t i : {0, 1, 2, 4, 5})
        ss += std::pow(c.x[static_cast<size_t>(i + 12)] - mean, 2);
    // The squares about that mean add up to 1.7 and are divided by the five present values, which
    // gives 0.34. Dividing by all six samples would give 0.283.
    ExpectNearRel(store2.At(15, 0, 3), ss / 5, 1e-5);
    ExpectNearRel(store2.At(9, 1, 3), mean, 1e-5);
    // A missing value that slipped into a sum or a division could spread as an infinity or NaN
    // into matrices not checked above, so every stored number is tested.
    for (const auto& [id, planes] : store2.matrices)
        for (const auto& [plane, b] : planes)
            for (float v : b.v)
                EXPECT_TRUE(std::isfinite(v)) << "matrix " << id;
}

// A whole calibration stores the same bytes from the passes built for AVX-512 as from their builds
// in halves: the preparation's sweeps (copy, counts, means, centring, squares) and NIPALS, with and
// without missing values, weighted and not, cross validated, the sample count not a multiple of
// eight. (Without AVX-512 both runs take the halves.)
TEST(Calibration, WideAndHalvedLanesStoreTheSameBytes)
{
    // 205 is 25 * 8 + 5, so the passes also have to handle five samples left over after the full
    // groups of eight.
    const int32_t n = 205, m = 21;
    std::mt19937 gen(11);
    std::normal_distribution<float> g(0.0f, 1.0f);
    std::vector<float> x(static_cast<size_t>(n) * m);
    // i / n is the column, so the spread runs through 1 to 5 from column to column. With equal
    // spreads, weighting by the standard deviation would hardly differ from constant weights.
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = 3.0f + g(gen) * (1.0f + static_cast<float>(i / n % 5));
    for (bool missing : {false, true})
        for (int32_t weight : {WC_CONSTANT, WC_SDEV}) {
            SCOPED_TRACE(testing::Message() << "missing " << missing << ", weight " << weight);
            SCalSetup s;
            s.n = n;
            s.m0 = m;
            s.type = CAL_PCA;
            s.validation = VAL_CROSS;
            s.segments = 5;
            s.pcs = 4;
            s.xWeight = weight;
            s.x = x;
            if (missing)
                for (size_t k : {size_t{7}, size_t{n + 3}, size_t{5 * n + 200}})
                    s.x[k] = fMissing;
            for (int32_t i = 0; i < n; ++i)
                s.codes.push_back(i % 5 + 1);
            // The switch is global, so it is set just before the run and put back to true
            // afterwards; otherwise later tests would run with the halves. The store is returned
            // by value, as the hooks and the local store end with the call.
            auto run = [&](bool wide) {
                VelWideLanesAllowed() = wide;
                test::ScriptedHooks hooks;
                test::CResultStore store;
                EXPECT_EQ(RunCal(s, store).status, 0);
                VelWideLanesAllowed() = true;
                return store;
            };
            const test::CResultStore w = run(true), h = run(false);
            // Equal counts together with a successful lookup of each id below mean that both runs
            // stored the same matrices.
            ASSERT_EQ(w.matrices.size(), h.matrices.size());
            for (const auto& [id, planes] : w.matrices)
                for (const auto& [plane, b] : planes) {
                    const std::vector<float>& other = h.matrices.at(id).at(plane).v;
                    ASSERT_EQ(b.v.size(), other.size()) << "matrix " << id;
                    // A comparison of bytes is stricter than one of values: it tells 0 from -0 and
                    // allows no difference in rounding between the two builds.
                    EXPECT_EQ(std::memcmp(b.v.data(), other.data(), b.v.size() * sizeof(float)), 0)
                        << "matrix " << id << " plane " << plane;
                }
        }
}

/// X = [t, 0, 0, 0]: after one component nothing is left, and the second component fails.
SCalSetup RankOneColumn(int32_t validation)
{
    SCalSetup s;
    s.n = 6;
    s.m0 = 4;
    s.type = CAL_PCA;
    s.pcs = 2;
    s.validation = validation;
    // The first column has the mean 4 and becomes -3, -2, 0, -1, 1, 5 when centred; the other
    // three stay 0. One component therefore takes up all of X.
    s.x = {1, 2, 4, 3, 5, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (validation == VAL_CROSS) {
        s.codes = {1, 2, 3, 1, 2, 3};
        s.segments = 3;
    }
    return s;
}

// Two components are requested and the second cannot be computed. The run still ends with status
// 0, and the store is cut back to one component, so the shapes are checked with K = 1.
TEST(Calibration, FailedComponentKeepsOneFewer)
{
    test::ScriptedHooks hooks;
    test::CResultStore store;
    test::SCalResult r = RunCal(RankOneColumn(VAL_LEVERAGE), store);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.kept, 1);
    EXPECT_EQ(store.truncations, std::vector<int32_t>{1});
    ASSERT_EQ(hooks.boxes.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this checks how the text
    // begins and leaves its remainder open.
    EXPECT_EQ(hooks.boxes[0].text.rfind("Unable to calculate more PCs (Wax).", 0), 0u);
    EXPECT_TRUE(HasShapes(store, ExpectedShapes(CAL_PCA, VAL_LEVERAGE, 6, 4, 4, 0, 1, 0)));
}

TEST(Calibration, StopsAtTheRankOfX)
{
    // Centred, the 6 x 4 fixture has rank 4: a fifth component would be rounding noise.
    for (const int32_t type : {CAL_PLS1, CAL_PCA}) {
        SCOPED_TRACE(type);
        test::ScriptedHooks hooks;
        test::CResultStore store;
        // Six components are requested, two more than X has.
        SCalSetup s = SmallSetup(type, VAL_LEVERAGE, 6);
        test::SCalResult r = RunCal(s, store);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.kept, 4);
        EXPECT_EQ(store.truncations, std::vector<int32_t>{4});
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text.rfind("Unable to calculate more PCs (Wax).", 0), 0u);
        EXPECT_TRUE(HasShapes(store, ExpectedShapes(type, VAL_LEVERAGE, 6, 4, 4, s.q, 4, 0)));
        // The checks that follow use coefficients and Y errors, which PCA does not have.
        if (type != CAL_PLS1)
            continue;
        // four components span X: the coefficients are the least-squares fit, and RMSEC tells
        // how well they fit
        double ss = 0.0;
        // Computes the fit from raw X with the stored offset and coefficients, so a mismatch
        // between those two shows up here as well.
        for (int32_t i = 0; i < 6; ++i) {
            double fit = store.At(40, 1, 1, 4);
            for (int32_t k = 1; k <= 4; ++k)
                fit += store.At(39, 1, k, 4) * s.x[static_cast<size_t>(i + 6 * (k - 1))];
            ss += std::pow(fit - s.y[static_cast<size_t>(i)], 2);
        }
        // The squared errors are divided by the six samples, with nothing taken off for the four
        // components.
        const double rms = std::sqrt(ss / 6);
        EXPECT_LT(rms, 1.0);
        ExpectNearRel(store.At(47, 4, 1), rms, 1e-3);
        // A component made of rounding noise would be divided by a nearly vanishing score and
        // drive the coefficients to huge values; the bound catches that even where the fit still
        // looks good.
        for (int32_t k = 1; k <= 4; ++k)
            EXPECT_LT(std::fabs(store.At(39, 1, k, 4)), 100.0f);
    }
}

TEST(Calibration, KeepingDuringCrossValidationKeepsTheFullModel)
{
    // The failure comes in the first segment pass; the model kept is the model of every sample.
    test::ScriptedHooks hooks;
    test::CResultStore cv, full;
    test::SCalResult r = RunCal(RankOneColumn(VAL_CROSS), cv);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.kept, 1);
    ASSERT_EQ(RunCal(RankOneColumn(VAL_LEVERAGE), full).status, 0);
    // Scores and centre must agree with a run that had no segments. A model left over from the
    // failed segment pass would rest on four of the six samples and differ in both.
    for (int32_t i = 1; i <= 6; ++i)
        EXPECT_FLOAT_EQ(cv.At(30, 1, i), full.At(30, 1, i));
    EXPECT_FLOAT_EQ(cv.At(9, 1, 1), full.At(9, 1, 1));
    // K drops to 1, but the matrix per segment keeps its three columns.
    EXPECT_TRUE(HasShapes(cv, ExpectedShapes(CAL_PCA, VAL_CROSS, 6, 4, 4, 0, 1, 3)));

    // a keep answer in a segment pass, from a dialog that offers it there
    test::CResultStore cv2;
    CAnswerDlg dlg;
    // The answer comes at component 2 of 3 in a segment pass. The run must end with the
    // two-component model of all six samples, not with that of the segment.
    dlg.answerAtPC = 2;
    dlg.answer = 2;
    dlg.onlyPass = 0;
    SCalSetup s = SmallSetup(CAL_PLS1, VAL_CROSS, 3);
    r = RunCal(s, cv2, &dlg);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.kept, 2);
    auto model = SubModel(s, {0, 1, 2, 3, 4, 5}, 2);
    for (int32_t k = 1; k <= 4; ++k)
        ExpectNearRelFloor(cv2.At(39, 1, k, 2), model.first[static_cast<size_t>(k - 1)], 1e-4, 1e-4);
    EXPECT_TRUE(HasShapes(cv2, ExpectedShapes(CAL_PLS1, VAL_CROSS, 6, 4, 4, 1, 2, 3)));
}

TEST(Calibration, SuggestedComponentsPreferFewer)
{
    test::ScriptedHooks hooks;
    test::CResultStore store;
    SCalSetup s = SmallSetup(CAL_PLS1, VAL_CROSS, 3);
    test::SCalResult r = RunCal(s, store);
    ASSERT_EQ(r.status, 0);
    double best = 0;
    int32_t expected = 0;
    for (int32_t a = 0; a <= 3; ++a) {
        // Each component adds 1 % of the variance at 0 components to its validation variance, and
        // the lowest sum wins. If the variance starts at 10 and is 1.00 after two components and
        // 0.95 after three, the sums are 1.20 and 1.25, so two are suggested. On a tie the strict
        // comparison keeps the smaller count.
        const double v = store.At(14, a, 1) + a * 0.01 * store.At(14, 0, 1);
        if (a == 0 || v < best) {
            best = v;
            expected = a;
        }
    }
    EXPECT_EQ(r.suggested, expected);
}

TEST(Calibration, ObjectWarningsNameTheOutlier)
{
    test::ScriptedHooks hooks;
    test::CResultStore store;
    SCalSetup s = SmallSetup(CAL_PCA, VAL_LEVERAGE, 1);
    for (int32_t k = 0; k < 4; ++k)
        s.x[static_cast<size_t>(5 + 6 * k)] *= 8.0f; // sample 6 far out
    s.warnings = 1;
    // The leverages add up to 2 here, one for the mean and one for the component, so their average
    // is 1/3. As none can exceed 1, the ratio ends at 3 and the default limit of 3 could not be
    // passed.
    s.limits[0] = 2.5f; // with six samples a leverage ratio cannot exceed 3 at one component
    ASSERT_EQ(RunCal(s, store).status, 0);
    bool found = false;
    for (const SObjWarning& w : store.warnings)
        if (w.nNumber == 100 && w.nSample == 6 && w.nExtra == 1)
            found = true;
    EXPECT_TRUE(found);
    // The other warnings are checked as well: none may concern Y in a PCA, and with one component
    // computed nExtra must stay at 0 or 1.
    for (const SObjWarning& w : store.warnings) {
        EXPECT_NE(w.nNumber, 102); // no Y
        EXPECT_TRUE(w.nExtra == 0 || w.nExtra == 1);
    }
}

TEST(Calibration, UncertaintyTestVarianceOfCoefficientsFromTheSubModels)
{
    test::ScriptedHooks hooks;
    test::CResultStore store;
    SCalSetup s = SmallSetup(CAL_PLS1, VAL_CROSS, 2);
    s.uncert = 1;
    s.rotPCs = 2;
    ASSERT_EQ(RunCal(s, store).status, 0) << hooks.LastInternalError();
    EXPECT_EQ(store.rotationPCs, std::vector<int32_t>{2});
    // Here the codes are 1, 2, 3, 1, 2, 3, so each segment leaves out two samples and each
    // sub-model rests on four.
    const std::vector<std::vector<int32_t>> without = {{1, 2, 4, 5}, {0, 2, 3, 5}, {0, 1, 3, 4}};
    std::vector<double> var(4, 0.0);
    for (int32_t seg = 1; seg <= 3; ++seg) {
        auto sub = SubModel(s, without[static_cast<size_t>(seg - 1)], 2);
        for (int32_t k = 1; k <= 4; ++k) {
            // The planes of matrix 111 are segments, not components: plane 2 holds the
            // coefficients of the model made without segment 2.
            ExpectNearRelFloor(store.At(111, 1, k, seg), sub.first[static_cast<size_t>(k - 1)], 1e-4, 1e-4);
            var[static_cast<size_t>(k - 1)] +=
                std::pow(store.At(39, 1, k, 2) - sub.first[static_cast<size_t>(k - 1)], 2);
        }
    }
    for (int32_t k = 1; k <= 4; ++k) {
        // The variance is the sum over the segments of the squared distance to the full model's
        // coefficient, times 5/6. The factor matches (n - 1) / n for six samples; (S - 1) / S for
        // three segments would be 2/3 and fail.
        ExpectNearRelFloor(store.At(116, 1, k), var[static_cast<size_t>(k - 1)] * 5.0 / 6.0, 1e-3, 1e-6);
        const float sig = store.At(120, 1, k);
        EXPECT_GE(sig, 0.0f);
        EXPECT_LE(sig, 1.0f);
    }
    // These matrices have one plane per segment, so plane 3 exists only if the last segment was
    // stored too.
    for (int32_t id : {107, 108, 110, 111, 109})
        EXPECT_TRUE(store.Has(id, 3)) << id;
    for (int32_t id = 112; id <= 120; ++id)
        EXPECT_TRUE(store.Has(id)) << id;
}

TEST(Calibration, SvdByNipals)
{
    test::ScriptedHooks hooks;
    CEngineRun run(nullptr);                                           // silent mode needs no analysis
    const std::vector<float> x = {1, 2, 3, 4, 2, 1, 0, 1, 5, 3, 2, 2}; // 4 x 3
    // Filled with -1 so that an element the routine does not write stands out.
    std::vector<float> scores(4 * 3, -1), loadings(3 * 3, -1);
    int32_t status = -1;
    SVDNIPALS(x.data(), 4, 3, scores.data(), loadings.data(), status);
    ASSERT_EQ(status, 0);
    Eigen::JacobiSVD<Eigen::MatrixXd> svd(ToEigen(x, 4, 3), Eigen::ComputeThinU | Eigen::ComputeThinV);
    // Comparing the length of each score column with the singular value avoids the question of
    // sign. Eigen sorts the singular values from large to small, so the order of the components is
    // checked as well.
    for (int32_t c = 0; c < 3; ++c) {
        Eigen::VectorXd t = ToEigen(scores, 4, 3).col(c);
        ExpectNearRel(t.norm(), svd.singularValues()(c), 1e-4);
    }
    EXPECT_TRUE(hooks.internalErrors.empty());
    EXPECT_TRUE(hooks.progressPositions.empty()); // silent: no progress

    // a 3 x 5 matrix has 3 components; the columns after them are 0
    const std::vector<float> w = {1, 2, 3, 4, 5, 6, 7, 8, 10, 1, 0, 2, 3, 1, 1};
    std::vector<float> sc(3 * 5, -1), ld(5 * 5, -1);
    SVDNIPALS(w.data(), 3, 5, sc.data(), ld.data(), status);
    ASSERT_EQ(status, 0);
    // Scores are 3 x 5 and column-major, so elements 0 to 8 are the three real components and 9 to
    // 14 are columns 4 and 5.
    for (size_t i = 9; i < 15; ++i)
        EXPECT_EQ(sc[i], 0.0f);
    // Loadings are 5 x 5, so columns 4 and 5 start at element 15.
    for (size_t i = 15; i < 25; ++i)
        EXPECT_EQ(ld[i], 0.0f);

    // a zero matrix: the first component fails, silently
    std::vector<float> zero(12, 0.0f);
    SVDNIPALS(zero.data(), 4, 3, scores.data(), loadings.data(), status);
    // The failure is returned as a status only. In a calibration the same situation brings up a
    // message box, which must not happen in silent mode.
    EXPECT_EQ(status, 8);
    EXPECT_TRUE(hooks.boxes.empty());
}

} // namespace
