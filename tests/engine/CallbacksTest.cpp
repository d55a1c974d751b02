// The engine's callbacks: the frame (running analysis, status, pumping, exception mapping), the
// result and model operations, progress and calibration status, interaction terms and the
// jack-knife rotation.

#include "engine/Callbacks.h"
#include "engine/EngineHost.h"
#include "engine/ResultStore.h"
#include "support/Numeric.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

/// A result that supports nothing but storing (a calibration result has no stored models).
class CBareResult : public CEngineAnalysis {
public:
    int32_t GetFileTypeCode() const override { return FTC_RES_PCA; }
    // The empty body lets a save succeed without keeping anything. Operations that are not
    // overridden here fall through to the base class, and the 101 test and the last dopretreat
    // case rely on that.
    void SaveResultMatrix(int32_t, const float*, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
};

/// A progress dialog with scripted calibration answers.
class CScriptedDlg : public CEngineProgressDlg {
public:
    // Both answers are handed back whatever the arguments are, so a test sets the reply before the
    // callback and then checks what the callback made of it.
    int32_t runAnswer = 0;
    int32_t errAnswer = 1;
    // Texts and percentages are kept in call order, so a test can compare a whole sequence and
    // also notice a call that should not have reached the dialog.
    std::vector<std::string> texts;
    std::vector<int32_t> percents;
    int32_t CalRunPC(int32_t, int32_t, int32_t, float, float, int32_t) override { return runAnswer; }
    int32_t CalIErr(int32_t, int32_t) override { return errAnswer; }
    void SetProgressText(const std::string& t) override { texts.push_back(t); }
    void SetPercentComplete(int32_t p) override { percents.push_back(p); }
};

// The array is column by column with ldr = 3 as the step between columns. The 2 x 2 block
// therefore takes elements 0, 1 and 3, 4, which gives 1, 2, 4, 5; a plain copy of the first four
// values would give 1, 2, 3, 4 instead.
TEST(EngineCallbacks, SaveRmStoresTheLeadingBlockAndPumps)
{
    test::ScriptedHooks hooks;
    test::CResultStore store;
    CEngineRun run(&store);
    // 3 x 2 array, store 2 x 2 of it
    const float data[6] = {1, 2, 3, 4, 5, 6};
    // Status starts at a value the test does not expect back, so the 0 checked below must have
    // been written by saverm.
    int32_t id = 15, plane = 1, ldr = 3, ldc = 2, rows = 2, cols = 2, status = -7;
    saverm(&id, data, &plane, &ldr, &ldc, &rows, &cols, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(hooks.pumpCount, 1);
    const test::SBlock& b = store.Get(15);
    ASSERT_EQ(b.rows, 2);
    EXPECT_EQ(b.v, (std::vector<float>{1, 2, 4, 5}));
}

// Covers the ways a save can end without a stored block. A missing analysis gives 102 or 101
// depending on the user's answer, a file error gives 1000 plus its cause, and an id the store
// skips still counts as success.
TEST(EngineCallbacks, SaveRmStatusTable)
{
    struct Case {
        const char* what;
        int setup; // 0 no analysis/continue, 1 no analysis/decline, 2 file error, 3 reduced size
        int32_t status;
        bool stored;
    };
    const Case cases[] = {
        {"no analysis, user continues", 0, 102, false},
        {"no analysis, user stops", 1, 101, false},
        {"file error", 2, 1000 + CFileException::diskFull, false},
        {"id not kept at a reduced size", 3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScriptedHooks hooks;
        // Only setup 0 continues after an internal error; with no analysis that answer alone
        // separates status 102 from 101.
        hooks.SetContinueOnInternalError(c.setup == 0);
        test::CResultStore store;
        CEngineRun run(c.setup <= 1 ? nullptr : &store);
        if (c.setup == 2)
            store.failSaveAt = 0;
        if (c.setup == 3)
            store.skipIds = {7};
        const float data[1] = {1};
        // A single variable serves as plane, both array dimensions and both block sizes, so the
        // block is one value and the cases differ only in their setup.
        int32_t id = 7, one = 1, status = -7;
        saverm(&id, data, &one, &one, &one, &one, &one, &status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(store.Has(7), c.stored);
        if (c.setup <= 1) {
            // The reported text carries the callback's name, the matrix id and the number of the
            // check, here id 7 and check 1.
            EXPECT_NE(hooks.LastInternalError().find("saverm(7)-1"), std::string::npos);
        }
        EXPECT_EQ(hooks.pumpCount, c.setup == 3 ? 1 : 0); // pumps only after success
    }
}

// A result without stored models is an expected situation, not an internal error: modopen answers
// 101 and nothing is reported to the user.
TEST(EngineCallbacks, ModelOperationOnACalibrationResultGives101)
{
    test::ScriptedHooks hooks;
    CBareResult result;
    CEngineRun run(&result);
    int32_t model = 1, status = 0;
    modopen(&model, &status);
    EXPECT_EQ(status, 101);
    EXPECT_TRUE(hooks.internalErrors.empty());
    modclose(); // drops the failure
    int32_t codes[2], count = 2;
    getsampcode(codes, &count, &status);
    EXPECT_EQ(status, 101);
}

// A block is saved in one run and read back through a prediction that lists that store as its
// model 1. Between modopen and modclose the reads go to the model, not to the prediction that is
// running.
TEST(EngineCallbacks, LoadRmReadsTheCurrentModelsBlock)
{
    test::ScriptedHooks hooks;
    test::CResultStore model;
    {
        CEngineRun run(&model);
        const float data[6] = {10, 11, 12, 20, 21, 22}; // rows 0..2, 2 columns
        int32_t id = 16, plane = 1, ldr = 3, ldc = 2, status = 0;
        // ldr and ldc are passed again as the row and column counts, so the whole 3 x 2 array is
        // stored.
        saverm(&id, data, &plane, &ldr, &ldc, &ldr, &ldc, &status);
        ASSERT_EQ(status, 0);
    }
    model.sampleCodes = {1, -1, 1};
    test::CResultStore pred(FTC_RES_PREDICTION);
    pred.models = {&model};
    CEngineRun run(&pred);
    int32_t one = 1, status = -1;
    modopen(&one, &status);
    ASSERT_EQ(status, 0);
    float buf[4] = {};
    // Rows count from 0 and columns from 1: rows 1..2 of columns 1..2 are 11, 12 and 21, 22. rc
    // and cc are the size of the stored block, not of buf, which receives the 2 x 2 selection
    // packed without gaps.
    int32_t id = 16, rc = 3, cc = 2, r1 = 1, r2 = 2, c1 = 1, c2 = 2;
    loadrm(&id, buf, &one, &rc, &cc, &r1, &r2, &c1, &c2, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(std::vector<float>(buf, buf + 4), (std::vector<float>{11, 12, 21, 22}));
    int32_t d[6];
    loadrmdim(&id, &d[0], &d[1], &d[2], &d[3], &d[4], &d[5], &status);
    // The limits come in pairs, first and last: rows 0..2, columns 1..2, planes 1..1.
    EXPECT_EQ(std::vector<int32_t>(d, d + 6), (std::vector<int32_t>{0, 2, 1, 2, 1, 1}));
    int32_t codes[3], n = 3;
    getsampcode(codes, &n, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(codes[1], -1);
    modclose();
    loadrm(&id, buf, &one, &rc, &cc, &r1, &r2, &c1, &c2, &status);
    EXPECT_EQ(status, 101); // no model open: the store's check, declined
}

// Supplies texts that reveal which index reached the model. The name for index 1 has 25
// characters, more than the caller's name buffer holds.
class CNamedModel : public test::CResultStore {
public:
    std::string GetModelXVarName(int32_t n) override { return n == 1 ? "a-very-long-variable-name" : "x2"; }
    std::string GetModelYVarName(int32_t) override { return "y"; }
    std::string GetModelTransformationString(int32_t n) override { return "event " + std::to_string(n); }
    std::string GetModelInstrParamString(int32_t n) override { return "param " + std::to_string(n); }
};

TEST(EngineCallbacks, TextsAreCutToTheCallersBuffers)
{
    test::ScriptedHooks hooks;
    CNamedModel result;
    CEngineRun run(&result);
    // The export set translates indices for kind 1 of getintrstr: index 2 picks the second entry,
    // 9, and so yields "event 9". Kind 2 passes the index on as it is and yields "param 2".
    run.m_exportVarSet = {4, 9};
    // The four extra bytes are a guard area. After the 'Z' fill, a copy that runs past
    // kEngineVarNameBuf would change the byte checked below.
    char name[kEngineVarNameBuf + 4];
    std::memset(name, 'Z', sizeof name);
    int32_t kind = 1, index = 1, status = -1;
    getvname(&kind, name, &index, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(std::string(name), "a-very-long-var"); // 15 characters and the NUL
    EXPECT_EQ(name[kEngineVarNameBuf], 'Z');
    // Unlike saverm, a name lookup does not pump messages.
    EXPECT_EQ(hooks.pumpCount, 0);

    char text[kEngineTextBuf];
    index = 2;
    getintrstr(text, &index, &kind, &status);
    EXPECT_EQ(std::string(text), "event 9");
    kind = 2;
    getintrstr(text, &index, &kind, &status);
    EXPECT_EQ(std::string(text), "param 2");

    // an unknown kind: reported, nothing copied, status 0 when the user continues
    hooks.SetContinueOnInternalError(true);
    kind = 3;
    std::strcpy(name, "keep");
    getvname(&kind, name, &index, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(std::string(name), "keep");
    EXPECT_NE(hooks.LastInternalError().find("getvname-2"), std::string::npos);
}

// The store has room for one warning, so the second identical call is turned down. The caller's
// counter stays at 1, yet status is still 0: a full warning list does not stop the calculation.
TEST(EngineCallbacks, IssueOwCountsOnlyStoredWarnings)
{
    test::ScriptedHooks hooks;
    test::CResultStore store;
    store.warningCapacity = 1;
    CEngineRun run(&store);
    int32_t num = 121, s = 3, mOne = -1, extra = 2, counter = 0, status = -1;
    float value = 4.5f, limit = -1.0f;
    issueow(&num, &value, &limit, &s, &mOne, &mOne, &extra, &counter, &status);
    issueow(&num, &value, &limit, &s, &mOne, &mOne, &extra, &counter, &status);
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(store.warnings.size(), 1u);
    EXPECT_EQ(store.warnings[0].nSample, 3);
    EXPECT_EQ(store.warnings[0].nExtra, 2);
}

// The fraction is multiplied by 100 and cut, not rounded: 0.999 becomes 99 and 0.026 becomes 2,
// where rounding would give 100 and 3. Thus 100 is not shown before the work is complete.
TEST(EngineCallbacks, ProgressPercentTruncates)
{
    test::ScriptedHooks hooks;
    CScriptedDlg dlg;
    // Progress callbacks work with a dialog alone; no analysis has to be running.
    CEngineRun run(nullptr, &dlg);
    for (float f : {0.999f, 1.0f, 0.026f}) {
        setprogpercent(&f);
    }
    EXPECT_EQ(dlg.percents, (std::vector<int32_t>{99, 100, 2}));
    setprogtext("Performing Prediction...");
    EXPECT_EQ(dlg.texts.back(), "Performing Prediction...");
    // Three percentages and one text make four pumps, one for each successful call.
    EXPECT_EQ(hooks.pumpCount, 4);

    hooks.SetContinueOnInternalError(true);
    // A null fraction is reported as an internal error and does not reach the dialog, so the list
    // keeps its three entries.
    setprogpercent(nullptr);
    EXPECT_NE(hooks.LastInternalError().find("setprogpercent,1"), std::string::npos);
    EXPECT_EQ(dlg.percents.size(), 3u);
}

TEST(EngineCallbacks, SignificanceLevels)
{
    test::ScriptedHooks hooks;
    // The values are written as float products because the loop compares them exactly; a decimal
    // literal could differ from the product in the last bit.
    const float expected[6] = {0.001f * 100.0f, 0.005f * 100.0f, 0.01f * 100.0f,
                               0.05f * 100.0f,  0.1f * 100.0f,   0.25f * 100.0f};
    for (int32_t code = 1; code <= 6; ++code)
        EXPECT_EQ(getsignificancelevel(&code), expected[code - 1]);
    int32_t four = 4;
    EXPECT_NEAR(getsignificancelevel(&four), 5.0f, 1e-6f);
    int32_t zero = 0;
    // The function returns the level itself and has no status argument, so a code outside 1..6
    // reaches the caller as an exception.
    EXPECT_THROW(getsignificancelevel(&zero), CInternErrException);
}

// Answer 2 means keep the model, and the two callbacks keep different counts. calrunpc at PC 3
// keeps all 3, while calierr at PC 4 keeps 4 - 1 = 3 because the fourth component failed. Hence
// both truncations are 3.
TEST(EngineCallbacks, KeepAnswersTruncateTheRunningAnalysis)
{
    test::ScriptedHooks hooks;
    test::CResultStore store;
    CScriptedDlg dlg;
    CEngineRun run(&store, &dlg);
    int32_t pc = 3, w = 0, pass = 1, yp = 1, answer = -1;
    float x = 1, y = 2;
    dlg.runAnswer = 2;
    calrunpc(&pc, &w, &pass, &x, &y, &yp, &answer);
    EXPECT_EQ(answer, 2);
    dlg.errAnswer = 2;
    int32_t four = 4, code = 1, unused = 0;
    calierr(&four, &unused, &code, &answer, &unused);
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(store.truncations, (std::vector<int32_t>{3, 3}));
}

// With no progress dialog in the run, the callbacks ask through message boxes or decide by
// themselves. Answer 1 stops, answer 2 stops but keeps a model.
TEST(EngineCallbacks, HeadlessCalibrationDialog)
{
    struct Case {
        const char* what;
        int32_t pc;
        int32_t code;
        int32_t answer;
    };
    // the error dialog: code 2 or a failing first component stop, otherwise one component fewer
    const Case cases[] = {
        {"code 1 at PC 1", 1, 1, 1}, {"code 1 at PC 4", 4, 1, 2}, {"code 2 at PC 4", 4, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScriptedHooks hooks;
        test::CResultStore store;
        CEngineRun run(&store);
        int32_t answer = 0, unused = 0;
        calierr(&c.pc, &unused, &c.code, &answer, &unused);
        EXPECT_EQ(answer, c.answer);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text.rfind("Unable to calculate more PCs", 0), 0u);
        // The analysis is truncated only when a model is kept; a plain stop leaves it as it is.
        EXPECT_EQ(store.truncations.empty(), c.answer != 2);
    }

    // a stop request during the calibration pass: abort? yes; keep 2 PCs? yes
    test::ScriptedHooks hooks;
    test::CResultStore store;
    CEngineRun run(&store);
    hooks.RequestStopAfterPolls(0);
    // The queued answers are used in order, the first for the abort question and the second for
    // keeping the model.
    hooks.AnswerNextBox(plat::IDYES);
    hooks.AnswerNextBox(plat::IDYES);
    int32_t pc = 2, w = 1, pass = 1, yp = 0, answer = -1;
    float x = 0.5f, y = 0.0f;
    calrunpc(&pc, &w, &pass, &x, &y, &yp, &answer);
    EXPECT_EQ(answer, 2);
    ASSERT_EQ(hooks.boxes.size(), 2u);
    EXPECT_EQ(hooks.boxes[1].text, "Keep model using 2 PCs?");
    // in a segment pass no model can be kept
    pass = 0;
    // The stop request from above is still pending, so this call asks again without a new request.
    // Confirming now gives 1 (stop) where the calibration pass gave 2.
    hooks.AnswerNextBox(plat::IDYES);
    calrunpc(&pc, &w, &pass, &x, &y, &yp, &answer);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(hooks.boxes.back().text.rfind("Warning!\nModel can not be saved!", 0), 0u);
}

// The flag becomes 1 only when a stop was requested and the user confirms it. Answering No leaves
// the request pending, which is why the next call asks again.
TEST(EngineCallbacks, CheckAbortAsksForConfirmation)
{
    test::ScriptedHooks hooks;
    CEngineRun run(nullptr);
    int32_t flag = -1;
    checkabortpercentdlg(&flag);
    EXPECT_EQ(flag, 0);
    hooks.RequestStopAfterPolls(0);
    hooks.AnswerNextBox(plat::IDNO);
    checkabortpercentdlg(&flag);
    EXPECT_EQ(flag, 0);
    hooks.AnswerNextBox(plat::IDYES);
    checkabortpercentdlg(&flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(hooks.boxes.back().text, "Are you sure you want to abort the task?");
    EXPECT_EQ(plat::DefaultButton(hooks.boxes.back().type), plat::IDNO) << "Return lets the run go on";
}

TEST(EngineCallbacks, RandomSeedLiesIn1To1000)
{
    for (int i = 0; i < 3; ++i) {
        // 0 lies outside the allowed range, so a callback that wrote nothing would fail the check.
        // The value itself is random and only its limits can be tested.
        int32_t seed = 0;
        getrandseed(&seed);
        EXPECT_GE(seed, 1);
        EXPECT_LE(seed, 1000);
    }
}

// ---- interaction and square terms ------------------------------------------------------------------

TEST(EngineCallbacks, MakeIntSquCalWithoutTermsCopiesAndNeedsNoAnalysis)
{
    test::ScriptedHooks hooks;
    CEngineRun run(nullptr);
    const float x[4] = {1, 2, 3, 4};
    const float y[2] = {5, 6};
    float xi[4] = {}, yc[2] = {}, cent[2] = {7, 7}, wt[2] = {8, 8};
    // m equal to m0 means there are no term columns. X and Y are then copied straight through,
    // centres and weights are left alone, and no running analysis is consulted.
    int32_t n = 2, m0 = 2, m = 2, q = 1, left = -1, silent = 0, status = -1;
    const int32_t codes[2] = {1, 1};
    makeintsqucal(x, y, &n, &m0, &m, &q, codes, &left, xi, yc, cent, wt, &silent, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(std::vector<float>(xi, xi + 4), std::vector<float>(x, x + 4));
    EXPECT_EQ(yc[1], 6);
    EXPECT_EQ(cent[0], 7); // untouched
    EXPECT_TRUE(hooks.internalErrors.empty());
    // no Y: the Y arguments are not used
    q = 0;
    makeintsqucal(x, nullptr, &n, &m0, &m, &q, codes, &left, xi, nullptr, cent, wt, &silent, &status);
    EXPECT_EQ(status, 0);
}

TEST(EngineCallbacks, MakeIntSquCalBuildsTermsFromTheSelectedSamples)
{
    test::ScriptedHooks hooks;
    test::CResultStore store;
    store.m_nMainX = 2;
    // The first term is the product of variables 1 and 2, the second the square of variable 1.
    // With two main columns this needs m = 2 + 2 = 4, and xi holds 4 samples x 4 columns.
    store.terms = {{1, 2}, {1, 1}};
    CEngineRun run(&store);
    // 4 samples, 2 main variables; sample 4 is left out (code 2)
    const float x[8] = {1, 2, 3, 100, 2, 2, 5, -50};
    float xi[16] = {}, cent[2] = {}, wt[2] = {};
    // left is the code that marks samples to leave out. Sample 4 carries it, so the centre of
    // variable 1 is (1 + 2 + 3) / 3 = 2; with its value of 100 included it would be 26.5.
    int32_t n = 4, m0 = 2, m = 4, q = 0, left = 2, silent = 0, status = -1;
    const int32_t codes[4] = {1, 1, 1, 2};
    makeintsqucal(x, nullptr, &n, &m0, &m, &q, codes, &left, xi, nullptr, cent, wt, &silent, &status);
    ASSERT_EQ(status, 0);
    EXPECT_FLOAT_EQ(cent[0], 2.0f);
    EXPECT_FLOAT_EQ(cent[1], 3.0f);
    EXPECT_FLOAT_EQ(wt[0], 1.0f);                                   // sd of 1, 2, 3 is 1
    // The deviations from 3 are -1, -1 and 2. Their squares sum to 6, and 6 / (3 - 1) = 3 is the
    // variance, so the weight is 1 / sqrt(3).
    EXPECT_FLOAT_EQ(wt[1], static_cast<float>(1 / std::sqrt(3.0))); // sd of 2, 2, 5
    // square column of sample 1: ((1 - 2) * 1)^2
    EXPECT_FLOAT_EQ(xi[12], 1.0f);
    EXPECT_EQ(xi[3], 100.0f); // main columns unchanged

    // counts that do not match the analysis would overflow the copy: refused with 102
    hooks.SetContinueOnInternalError(true);
    // Two main columns and two terms need four columns, so three cannot be right. The check has to
    // come before the copy, since xi is sized by the caller.
    m = 3;
    makeintsqucal(x, nullptr, &n, &m0, &m, &q, codes, &left, xi, nullptr, cent, wt, &silent, &status);
    EXPECT_EQ(status, 102);
    EXPECT_NE(hooks.LastInternalError().find("makeintsqucal-7"), std::string::npos);
    // Now m0 is also larger than m, and this is caught by check 1 before check 7 is reached.
    m0 = 5;
    makeintsqucal(x, nullptr, &n, &m0, &m, &q, codes, &left, xi, nullptr, cent, wt, &silent, &status);
    EXPECT_EQ(status, 102);
    EXPECT_NE(hooks.LastInternalError().find("makeintsqucal-1"), std::string::npos);
}

// For prediction the term columns are built in place, behind the main columns of x. Centres and
// weights come from the caller and are not recalculated: 1 / sd of these samples would be about
// 0.71, not the 1 and 2 given here.
TEST(EngineCallbacks, MakeIntSquPredUsesTheModelsCentresAndWeights)
{
    test::ScriptedHooks hooks;
    test::CResultStore model;
    model.terms = {{1, 2}};
    test::CResultStore pred(FTC_RES_PREDICTION);
    pred.models = {&model};
    CEngineRun run(&pred);
    float x[6] = {1, 3, 2, 4, 0, 0};
    const float cent[2] = {2, 3}, wt[2] = {1, 2};
    int32_t n = 2, m0 = 2, m = 3, status = -1;
    makeintsqupred(x, &n, &m0, &m, cent, wt, &status);
    ASSERT_EQ(status, 0);
    // Sample 1 gives (-1 * 1) * (-1 * 2) = 2, written to the third column, which starts at element
    // n * m0 = 4.
    EXPECT_FLOAT_EQ(x[4], (1 - 2) * 1.0f * ((2 - 3) * 2.0f));
    EXPECT_FLOAT_EQ(x[5], (3 - 2) * 1.0f * ((4 - 3) * 2.0f));
    // a term set larger than the free columns is refused
    hooks.SetContinueOnInternalError(true);
    // With m equal to m0 there is no free column left for the model's one term, and writing it
    // would run past the columns the caller declared.
    m = 2;
    makeintsqupred(x, &n, &m0, &m, cent, wt, &status);
    EXPECT_EQ(status, 102);
    EXPECT_NE(hooks.LastInternalError().find("makeintsqupred-6"), std::string::npos);
}

// dopretreat answers only 0 or 1 in these cases: 1 covers both a pretreatment that does not apply
// and an exception from the analysis, which must not escape into the engine.
TEST(EngineCallbacks, DoPretreatStatus)
{
    test::ScriptedHooks hooks;
    test::CResultStore store(FTC_RES_PREDICTION);
    CEngineRun run(&store);
    float x[2] = {1, 2};
    int32_t rows = 2, cols = 1, model = 1, status = -1;
    dopretreat(x, &rows, &cols, &model, &status);
    EXPECT_EQ(status, 0);
    store.eventsApply = false;
    dopretreat(x, &rows, &cols, &model, &status);
    EXPECT_EQ(status, 1);
    CBareResult bare; // throws: caught, status 1
    // Swaps the analysis inside the same run, so the next callback already works on the bare
    // result.
    run.SetAnalysis(&bare);
    dopretreat(x, &rows, &cols, &model, &status);
    EXPECT_EQ(status, 1);
}

// ---- jack-knife rotation -----------------------------------------------------------------------------

struct RotCase {
    // nPCs is the number of component rows in the arrays, k the number that take part in the
    // rotation; k must not exceed nPCs.
    int32_t nPCs = 2, k = 2, n = 3, m = 3, q = 1;
    std::vector<double> W, T, JW, JP, JQ, JT;
};

// T and JT each fill two score arguments, and n both sample counts. The expected values below show
// JT rotated once, although its buffer is passed twice.
int32_t RunRot(RotCase& c)
{
    int32_t status = -1;
    procrurot(c.W.data(), c.T.data(), c.T.data(), c.JW.data(), c.JP.data(), c.JQ.data(), c.JT.data(),
              c.JT.data(), &c.n, &c.n, &c.m, &c.q, &c.nPCs, &c.k, &status);
    return status;
}

// With one component the rotation can only be a factor of +1 or -1. JW * W is -0.36 - 0.64 = -1,
// so the sign flips. JP and JQ have no reference of their own and simply follow the same factor.
TEST(EngineRotation, OnePCFlipsTheSign)
{
    RotCase c;
    c.nPCs = c.k = 1;
    c.W = {0.6, 0.8, 0.0};
    c.T = {1.0, -2.0, 1.0};
    c.JW = {-0.6, -0.8, 0.0};
    c.JP = {-1.0, -2.0, -3.0};
    c.JQ = {-4.0};
    c.JT = {-1.0, 2.0, -1.0};
    EXPECT_EQ(RunRot(c), 0);
    EXPECT_TRUE(test::AllNearRel(c.JW, c.W, 1e-12));
    EXPECT_TRUE(test::AllNearRel(c.JT, c.T, 1e-12));
    EXPECT_TRUE(test::AllNearRel(c.JP, std::vector<double>{1, 2, 3}, 1e-12));
    EXPECT_TRUE(test::AllNearRel(c.JQ, std::vector<double>{4}, 1e-12));
}

TEST(EngineRotation, SwappedComponentsAreSwappedBackAndHigherRowsKept)
{
    // 3 PCs in the arrays, 2 rotated; element (p, j) at p + 3 j
    RotCase c;
    // Three component rows are stored but only two rotated, so nPCs sets the step between columns
    // and k the size of the rotation. The 9s in the reference and the 7s, 5s and 4 in the
    // sub-model stand in row 3 and must have no influence on the result.
    c.nPCs = 3;
    c.k = 2;
    c.W = {1, 0, 9, 0, 1, 9, 0, 0, 9};
    c.T = {2, 0, 9, 0, 3, 9, 1, 1, 9};
    c.JW = {0, 1, 7, 1, 0, 7, 0, 0, 7};
    c.JT = {0, 2, 7, 3, 0, 7, 1, 1, 7};
    c.JP = {0, 1, 5, 1, 0, 5, 0, 0, 5};
    c.JQ = {5, 6, 4};
    EXPECT_EQ(RunRot(c), 0);
    const std::vector<double> w = {1, 0, 7, 0, 1, 7, 0, 0, 7};
    const std::vector<double> t = {2, 0, 7, 0, 3, 7, 1, 1, 7};
    const std::vector<double> p = {1, 0, 5, 0, 1, 5, 0, 0, 5};
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_NEAR(c.JW[i], w[i], 1e-12) << i;
        EXPECT_NEAR(c.JT[i], t[i], 1e-12) << i;
        EXPECT_NEAR(c.JP[i], p[i], 1e-12) << i;
    }
    EXPECT_NEAR(c.JQ[0], 6, 1e-12);
    EXPECT_NEAR(c.JQ[1], 5, 1e-12);
    // Compared exactly, because the third component must not be touched at all, not even by a
    // multiplication.
    EXPECT_EQ(c.JQ[2], 4);
}

TEST(EngineRotation, ProductOfScoresAndLoadingsIsKept)
{
    // a general rotation of a 2-component sub-model: T'P stays the same
    RotCase c;
    c.n = 4;
    c.W = {0.8, 0.6, -0.6, 0.8, 0.0, 0.0};
    c.T = {1, 2, -1, 0.5, 0.3, -2, 2, 1};
    // The sub-model is the reference turned by 0.3 radians within the component plane, so
    // procrurot has to find the opposite turn to bring JW and JT back to W and T.
    const double a = 0.3, co = std::cos(a), si = std::sin(a);
    auto rot = [&](const std::vector<double>& v) {
        std::vector<double> r(v.size());
        for (size_t j = 0; j < v.size() / 2; ++j) {
            r[2 * j] = co * v[2 * j] - si * v[2 * j + 1];
            r[2 * j + 1] = si * v[2 * j] + co * v[2 * j + 1];
        }
        return r;
    };
    c.JW = rot(c.W);
    c.JT = rot(c.T);
    c.JP = rot({0.1, 0.2, 0.3, 0.4, 0.5, 0.6});
    c.JQ = rot({1, 2});
    auto product = [](const std::vector<double>& t, const std::vector<double>& p, size_t i, size_t j) {
        return t[2 * i] * p[2 * j] + t[2 * i + 1] * p[2 * j + 1];
    };
    // Sample 3 with variable 2: 0.3 * 0.3 + (-2) * 0.4 = -0.71. Scores and loadings get the same
    // orthogonal rotation, which cancels in their product, so what the sub-model predicts does not
    // change.
    double before = product(c.JT, c.JP, 2, 1);
    EXPECT_EQ(RunRot(c), 0);
    EXPECT_TRUE(test::AllNearRel(c.JW, c.W, 1e-12, 1e-12));
    EXPECT_TRUE(test::AllNearRel(c.JT, c.T, 1e-12, 1e-12));
    EXPECT_NEAR(product(c.JT, c.JP, 2, 1), before, 1e-12);
}

// Argument checks of procrurot run without a CEngineRun: a refused call gives 102 when the user
// continues and 101 when not, as with the callbacks that need an analysis. Only setarotpcs, which
// records into the result, gets a run.
TEST(EngineRotation, ChecksAndRotationCount)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    RotCase c;
    c.W = c.T = c.JW = c.JP = c.JT = std::vector<double>(6, 1.0);
    c.JQ = {1, 1};
    c.k = 3; // more rotated PCs than rows
    EXPECT_EQ(RunRot(c), 102);
    EXPECT_NE(hooks.LastInternalError().find("::procrurot-16"), std::string::npos);
    int32_t status = 0, two = 2, three = 3;
    procrurot(nullptr, c.T.data(), c.T.data(), c.JW.data(), c.JP.data(), c.JQ.data(), c.JT.data(),
              c.JT.data(), &three, &three, &three, &two, &two, &two, &status);
    EXPECT_EQ(status, 102);
    EXPECT_NE(hooks.LastInternalError().find("::procrurot-1"), std::string::npos);
    hooks.SetContinueOnInternalError(false);
    procrurot(nullptr, c.T.data(), c.T.data(), c.JW.data(), c.JP.data(), c.JQ.data(), c.JT.data(),
              c.JT.data(), &three, &three, &three, &two, &two, &two, &status);
    EXPECT_EQ(status, 101);

    test::CResultStore store;
    CEngineRun run(&store);
    int32_t zero = 0;
    setarotpcs(&zero); // reported, declined, nothing changed
    EXPECT_NE(hooks.LastInternalError().find("::setarotpcs-2"), std::string::npos);
    EXPECT_TRUE(store.rotationPCs.empty());
    setarotpcs(&three);
    // The count of 3 is the only entry, so the refused 0 left no trace in the store.
    EXPECT_EQ(store.rotationPCs, std::vector<int32_t>{3});
}

} // namespace
