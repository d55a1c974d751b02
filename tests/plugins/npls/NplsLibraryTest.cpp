/*
 * Drives the three-way PLS library through its exported interface: calibrate, fetch results by id,
 * predict and free what was fetched. The factory hands out one shared object, so a fetch answers
 * for the latest calibration, whichever test made it, and each test calibrates before it reads.
 * Fetched blocks belong to the caller, who releases them with FreeBlockData or FreeBlockArray. The
 * progress callbacks are plain functions, so their answers and call counts live in file-level
 * variables that a test sets before calibrating.
 */
#include "plugins/npls/NplsInterface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace VeltNPLSNs;

namespace {

// A 10 x 3 x 2 array with a response of two tri-linear components.
struct Data {
    // x and y own the numbers while X and Y only point into them, so neither vector may be resized
    // after construction. Moving a Data keeps the heap buffers and thus the pointers; a copy would
    // still point into its source.
    std::vector<float> x, y;
    NPLSArray X{}, Y{};
    std::vector<int32_t> codes;
    Data()
    {
        const int32_t n = 10, J = 3, K = 2;
        x.resize(n * J * K);
        y.resize(n);
        for (int32_t i = 0; i < n; ++i) {
            const double s1 = std::sin(i + 1.0), s2 = std::cos(2.0 * i);
            // The sample index runs fastest, then j, then k: sample 4 of j = 2, k = 1 lies at (1 *
            // 3 + 2) * 10 + 4 = 54 of 60. The small sine term lifts the data above rank two, which
            // leaves something for a third component.
            for (int32_t k = 0; k < K; ++k)
                for (int32_t j = 0; j < J; ++j)
                    x[(k * J + j) * n + i] = static_cast<float>(
                        s1 * (j + 1) * (k + 1) + s2 * (3 - j) * (2 - k) + 0.01 * std::sin(7.0 * i * j + k));
            y[i] = static_cast<float>(5 + 2 * s1 - s2);
        }
        X = NPLSArray{J, n, K, x.data()};
        Y = NPLSArray{1, n, 1, y.data()};
        codes.assign(n, 1);
    }
};

int32_t g_calls = 0;
// RunPc answers g_answer at component g_answerAt and 0 elsewhere; -1 matches no component, so a
// run goes on undisturbed.
int32_t g_answerAt = -1, g_answer = 0;
void RunPc(const int32_t* pc, const int32_t*, const int32_t*, const float*, const float*, const int32_t*,
           int32_t* answer)
{
    ++g_calls;
    *answer = *pc == g_answerAt ? g_answer : 0;
}

} // namespace

TEST(NplsLibrary, FetchesFailWithTheStatusOfTheCalibration)
{
    VeltNPLS* lib = VeltNPLSFactory::create();
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(VeltNPLSFactory::create(), lib);
    Data d;
    // An array without data is refused as an argument, and the fetch that follows must repeat that
    // status and hand out no block.
    NPLSArray empty{};
    EXPECT_EQ(lib->Calibrate(&d.X, &empty, d.codes.data(), 2, 0, 1, 0, 0, 0, 2, nullptr), kNplsBadArgument);
    NPLSArray b{};
    EXPECT_EQ(lib->GetResultValue(kResTai, &b), kNplsBadArgument);
    EXPECT_EQ(b.pData, nullptr);
    // One marker in X is enough to refuse the calibration, and the new status replaces that of the
    // earlier refusal.
    d.x[4] = kBlockMissingMarker;
    EXPECT_EQ(lib->Calibrate(&d.X, &d.Y, d.codes.data(), 2, 0, 1, 0, 0, 0, 2, nullptr), kNplsMissingValues);
    EXPECT_EQ(lib->GetResultValue(kResTai, &b), kNplsMissingValues);
    EXPECT_STREQ(lib->GetStatusText(kNplsMissingValues), "The data hold missing values");
}

TEST(NplsLibrary, BlocksAreNewEachFetchAndUnknownIdsAreRefused)
{
    VeltNPLS* lib = VeltNPLSFactory::create();
    Data d;
    ASSERT_EQ(lib->Calibrate(&d.X, &d.Y, d.codes.data(), 2, kNplsNoValidation, 1, 1, 1, 1, 2, nullptr),
              kNplsOk);
    NPLSArray a{}, b{};
    ASSERT_EQ(lib->GetResultValue(kResWaxPriX, &a), kNplsOk);
    ASSERT_EQ(lib->GetResultValue(kResWaxPriX, &b), kNplsOk);
    EXPECT_NE(a.pData, b.pData);
    // One row per component, one column for each of the K = 2 primary variables.
    EXPECT_EQ(a.nRows, 2);
    EXPECT_EQ(a.nCols, 2);
    FreeBlockData(a);
    FreeBlockData(b);
    EXPECT_EQ(lib->GetResultValue(9999, &a), kNplsUnknownResult);
    EXPECT_EQ(lib->GetResultValue(kResResXValTotCVS, &a), kNplsUnknownResult); // cross validation only
    int32_t count = 0;
    NPLSArray* arr = nullptr;
    ASSERT_EQ(lib->GetResultArray(kResEixList, &count, &arr), kNplsOk);
    // Residuals after 0, 1 and 2 components, hence A + 1 = 3 blocks.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(arr[2].nPages, 2);
    FreeBlockArray(arr, count);
    EXPECT_EQ(arr, nullptr);
    // Missing statistics arrive as the marker: the test-set validation without test samples.
    ASSERT_EQ(lib->Calibrate(&d.X, &d.Y, d.codes.data(), 1, kNplsTestSet, 1, 0, 0, 0, 2, nullptr), kNplsOk);
    ASSERT_EQ(lib->GetResultValue(kResRMSEVal, &a), kNplsOk);
    // The core marks a missing number as NaN; a caller of this interface compares with the marker
    // instead.
    EXPECT_EQ(a.pData[0], kBlockMissingMarker);
    FreeBlockData(a);
}

TEST(NplsLibrary, StopThrowsAndKeepShortensTheModel)
{
    VeltNPLS* lib = VeltNPLSFactory::create();
    Data d;
    ProgressCallbacks cb;
    cb.calrunpc = &RunPc;
    // Answer 1 at component 1 abandons the calibration, which then leaves by an exception instead
    // of a status.
    g_answerAt = 1;
    g_answer = 1;
    EXPECT_THROW(lib->Calibrate(&d.X, &d.Y, d.codes.data(), 3, 0, 1, 0, 0, 0, 2, &cb), CNPLSAnaExp);
    NPLSArray b{};
    EXPECT_NE(lib->GetResultValue(kResTai, &b), kNplsOk);
    // Answer 2 keeps what is there: the callback comes for component 0, then for 1, where the run
    // ends. That makes two calls and one coefficient block, although three components were
    // requested. The counter restarts because the stopped run counted too.
    g_answer = 2;
    g_calls = 0;
    ASSERT_EQ(lib->Calibrate(&d.X, &d.Y, d.codes.data(), 3, 0, 1, 0, 0, 0, 2, &cb), kNplsOk);
    EXPECT_EQ(g_calls, 2);
    int32_t count = 0;
    NPLSArray* arr = nullptr;
    ASSERT_EQ(lib->GetResultArray(kResBList, &count, &arr), kNplsOk);
    EXPECT_EQ(count, 1);
    FreeBlockArray(arr, count);
    g_answerAt = -1;
}

TEST(NplsLibrary, PredictRefusesAModelThatDoesNotFitAndLeavesOutputsEmpty)
{
    VeltNPLS* lib = VeltNPLSFactory::create();
    Data d;
    ASSERT_EQ(lib->Calibrate(&d.X, &d.Y, d.codes.data(), 2, 0, 1, 0, 0, 0, 2, nullptr), kNplsOk);
    // The order is that of Predict's model arguments: ids[k] fills m[k], so this list and the
    // calls below must change together.
    const int32_t ids[] = {kResTai,        kResUai,        kResQay,        kResWaxPriX, kResWaxSecX,
                           kResXCent,      kResXWeightPri, kResXWeightSec, kResYCent,   kResYWeight,
                           kResResYValVar, kResResXValTot, kResXRaw,       kResYRaw};
    std::vector<NPLSArray> m(14);
    for (size_t k = 0; k < 14; ++k)
        ASSERT_EQ(lib->GetResultValue(ids[k], &m[k]), kNplsOk);
    VeltNPLSPred* pred = VeltNPLSPredFactory::create();
    NPLSArray out[9] = {};
    NPLSArray* eix = nullptr;
    // Starts at -1, so the 0 expected after the refused call shows that Predict wrote it.
    int32_t n = -1;
    // The altered header still describes 2 * 15 * 2 = 60 values, as many as 3 * 10 * 2, so it
    // stays inside d.x.
    NPLSArray wrong = d.X;
    wrong.nCols = 2; // secondary count of another table
    wrong.nRows = 15;
    NPLSArray noY{};
    EXPECT_EQ(pred->Predict(&wrong, &noY, 2, &m[0], &m[1], &m[2], &m[3], &m[4], &m[5], &m[6], &m[7], &m[8],
                            &m[9], &m[10], &m[11], &m[12], &m[13], 0, &out[0], &eix, &out[1], &out[2],
                            &out[3], &out[4], &out[5], &out[6], &out[7], &out[8], &n, nullptr),
              kNplsBadModel);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(eix, nullptr);
    for (const NPLSArray& o : out)
        EXPECT_EQ(o.pData, nullptr);
    // The calibration data themselves predict with the model's own fit.
    ASSERT_EQ(pred->Predict(&d.X, &d.Y, 2, &m[0], &m[1], &m[2], &m[3], &m[4], &m[5], &m[6], &m[7], &m[8],
                            &m[9], &m[10], &m[11], &m[12], &m[13], 1, &out[0], &eix, &out[1], &out[2],
                            &out[3], &out[4], &out[5], &out[6], &out[7], &out[8], &n, nullptr),
              kNplsOk);
    NPLSArray fitted{};
    ASSERT_EQ(lib->GetResultValue(kResYPredCal, &fitted), kNplsOk);
    // Ten samples for each of the A = 2 component counts make 20 values.
    for (int32_t i = 0; i < 20; ++i)
        EXPECT_NEAR(out[0].pData[i], fitted.pData[i], 1e-3);
    EXPECT_EQ(out[6].nPages, 1);        // ExtraValPred: one plane per response
    EXPECT_EQ(out[7].nPages, 3);        // yDeviation: A + 1 planes
    EXPECT_EQ(out[8].pData[3], d.y[3]); // yRefPred
    EXPECT_EQ(n, 3);
    FreeBlockData(fitted);
    FreeBlockArray(eix, n);
    for (NPLSArray& o : out)
        FreeBlockData(o);
    for (NPLSArray& b : m)
        FreeBlockData(b);
}

namespace {

// g_errPc keeps the component of the latest question. Answer 2 keeps the components found, 1
// declines them.
int32_t g_errCalls = 0, g_errPc = 0, g_errAnswer = 2;
void IErr(const int32_t* pc, const int32_t*, const int32_t* code, int32_t* answer, const int32_t*)
{
    ++g_errCalls;
    g_errPc = *pc;
    EXPECT_EQ(*code, 1);
    *answer = g_errAnswer;
}

// Data of exact rank two: X is the sum of two tri-linear components.
Data ExactRankTwo()
{
    // The constructor has set the response, the codes and the pointers; x is rewritten in place
    // without the small sine term, so beyond rounding a third component has nothing to describe.
    Data d;
    const int32_t n = 10, J = 3, K = 2;
    for (int32_t i = 0; i < n; ++i) {
        const double s1 = std::sin(i + 1.0), s2 = std::cos(2.0 * i);
        for (int32_t k = 0; k < K; ++k)
            for (int32_t j = 0; j < J; ++j)
                d.x[(k * J + j) * n + i] =
                    static_cast<float>(s1 * (j + 1) * (k + 1) + s2 * (3 - j) * (2 - k));
    }
    return d;
}

} // namespace

// More components than the data's rank: the calibration stops at the rank and offers the
// components found, as the two-way engine does.
TEST(NplsLibrary, AtTheDataRankTheComponentsFoundAreOffered)
{
    VeltNPLS* lib = VeltNPLSFactory::create();
    struct Case {
        const char* what;
        bool bCallback;
        int32_t answer, validation;
        bool bKept;
    } cases[] = {
        {"kept", true, 2, kNplsNoValidation, true},
        {"kept with cross validation", true, 2, kNplsCrossValidation, true},
        {"declined", true, 1, kNplsNoValidation, false},
        {"without the question", false, 0, kNplsNoValidation, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Data d = ExactRankTwo();
        // Codes 1, 2, 3, 1, ... form three segments of 4, 3 and 3 samples.
        for (size_t i = 0; i < d.codes.size(); ++i)
            d.codes[i] = int32_t(i % 3) + 1;
        ProgressCallbacks cb;
        if (c.bCallback)
            cb.calierr = &IErr;
        g_errCalls = 0;
        g_errAnswer = c.answer;
        if (!c.bKept) {
            EXPECT_THROW(lib->Calibrate(&d.X, &d.Y, d.codes.data(), 4, c.validation, 1, 0, 0, 0, 2, &cb),
                         CNPLSAnaExp);
            EXPECT_EQ(g_errCalls, 1);
            continue;
        }
        ASSERT_EQ(lib->Calibrate(&d.X, &d.Y, d.codes.data(), 4, c.validation, 1, 0, 0, 0, 2, &cb), kNplsOk);
        if (c.bCallback) {
            // Cross validation fits several models, so the number of questions is left open; the
            // last one must still name component 3.
            EXPECT_GE(g_errCalls, 1);
            EXPECT_EQ(g_errPc, 3) << "the first component that cannot be computed";
        }
        int32_t count = 0;
        NPLSArray* arr = nullptr;
        ASSERT_EQ(lib->GetResultArray(kResBList, &count, &arr), kNplsOk);
        EXPECT_EQ(count, 2);
        FreeBlockArray(arr, count);
        NPLSArray t{};
        ASSERT_EQ(lib->GetResultValue(kResTai, &t), kNplsOk);
        EXPECT_EQ(t.nRows, 2);
        FreeBlockData(t);
    }
}
