/*
 * Drives the core through whole analysis runs with a scripted result object and scripted message
 * box answers, and checks what the user would see and what state is left behind. DoAnalysis gets
 * the result from the manager, has it initialise, create its progress dialog, run and exit, and
 * then asks about viewing and saving. Work that belongs to the middle of a run, such as the engine
 * callbacks, is put in the result's duringRun function. Box answers are taken in the order they
 * were queued, so they must be queued in the order the questions come. The fixture holds one core
 * for a whole test, so result numbers carry on from run to run within it. The last test checks
 * which format number a saved result gets.
 */
#include "CoreFixture.h"

#include "base/Codes.h"
#include "base/Exceptions.h"
#include "datatable/RawData.h"
#include "engine/Callbacks.h"
#include "eventlog/AnalEvents.h"
#include "eventlog/PretreatEvents.h"
#include "eventlog/ValueTransEvents.h"
#include "kernels/LargeBlocks.h"
#include "numeric/Msg.h"

#include <cfenv>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace test {
namespace {

// The point at which TestResult throws; each value is tested in one of its overrides, and None
// lets the run go through.
enum class Step { None, Init, CreateDialog, Run, Exit, ModelEvents };

/// A result object whose steps can be scripted to fail.
class TestResult : public CRunResult {
public:
    TestResult() { data.Initialize(); }

    CRawData data;
    int32_t code = FTC_RES_PCA;
    // Can be changed between two runs of the same object, which is how a failed run is followed by
    // a normal one.
    Step throwAt = Step::None;
    // Returned by RunAnalysis when nothing is thrown: 1 for success, 0 for a calculation that
    // stopped or failed by itself.
    int runStatus = 1;
    enum { Percent, CalStatus, NoDialog } dialog = Percent;
    // Called from inside RunAnalysis, while the dialog is current and the main window is disabled;
    // checks on the state during a run go here.
    std::function<void()> duringRun;
    // The component count of the last TruncateModel call; -1 means it was never called, which 0
    // could not express.
    int truncatedTo = -1;
    // The status ExitAnalysis was given, or -1 if the run never got that far.
    int exitStatus = -1;
    int modelSize = 0;

    CData& GetResultData() override { return data; }
    int GetModelSize() const override { return modelSize; }
    int32_t GetFileTypeCode() const override { return code; }
    // Matrices are dropped, as these tests look at the course of a run and not at numbers.
    void SaveResultMatrix(int32_t, const float*, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void TruncateModel(int32_t n) override { truncatedTo = n; }

    std::unique_ptr<CProgressDlgModel> CreateAnalysisProgressDialog(const std::string& sName,
                                                                    int& nCtrlId) override
    {
        if (throwAt == Step::CreateDialog)
            throw CMemoryException();
        // Set before the dialog kind is looked at, so the caller gets the id even when the
        // returned pointer is null.
        nCtrlId = IDCC_BUTTON_ABORT;
        if (dialog == NoDialog)
            return nullptr;
        if (dialog == CalStatus) {
            auto d = std::make_unique<CCalStatusModel>();
            d->SetCaption("PLS1", sName, true);
            // Three components and two segments are the sizes behind the percentage and the "1 of
            // 2" line checked in the calibration test.
            d->m_nNumPCs = 3;
            d->m_nNumSegments = 2;
            return d;
        }
        auto d = std::make_unique<CProgressPercentModel>();
        d->SetCaption("PCA", sName);
        return d;
    }
    void InitAnalysis(CData*, const CSet&, const CSet&, const CSet&, const CSet&, const CSet&, const CSet&,
                      const CSet&) override
    {
        if (throwAt == Step::Init)
            throw CMemoryException();
    }
    int RunAnalysis() override
    {
        // The hook comes before the throw and the return, so it can still change runStatus or
        // throwAt for the run it is part of.
        if (duringRun)
            duringRun();
        if (throwAt == Step::Run)
            ThrowExtFileException(CFileException::diskFull, "/tmp/scratch");
        return runStatus;
    }
    void ExitAnalysis(int nStatus) override
    {
        // Recorded before the throw, so the status is known even when the exit step is the one
        // that fails.
        exitStatus = nStatus;
        if (throwAt == Step::Exit)
            ThrowExtFileException(CFileException::diskFull, "/tmp/scratch");
    }
    void CopyModelEvents(CDataEventLog& log) override
    {
        // The base version raises an internal error for a result without a model. In the other
        // cases this override does nothing, so a run under the prediction code could pass as well.
        if (throwAt == Step::ModelEvents)
            CRunResult::CopyModelEvents(log); // no model: internal error
    }
};

class TestManager : public CAnalInfoManager {
public:
    explicit TestManager(TestResult& r, CData& raw) : m_r(r)
    {
        m_pRawData = &raw;
        // This name comes back in the progress dialog as "Data table: wine".
        m_sRawDataName = "wine";
    }
    CRunResult* GetResData() override { return &m_r; }
    int LaunchAnalysisDialog() override { return plat::IDOK; }

private:
    TestResult& m_r;
};

class RunTest : public CoreFixture {
protected:
    RunTest()
    {
        raw.Initialize();
        raw.GetNotes() = {"first note", "second note"};
        StartCore();
        core->LoginUser("Anna Berg");
    }
    // The core is destroyed here, in the destructor body, while raw, result and the hooks of the
    // base fixture still exist; the user's settings have to be saved before that, as they need the
    // core.
    ~RunTest() override
    {
        core->SaveCurUserDefs();
        core.reset();
    }
    // The state the core must be in after any run, good or bad: no current result, no abort
    // dialog, and the window counters back at 0. During a run with a dialog both counters are 1,
    // so a value left above 0 means a disable or a window without its counterpart.
    void ExpectIdle()
    {
        EXPECT_EQ(core->GetCurRunResult(), nullptr);
        EXPECT_EQ(core->GetAbortDlgModel(), nullptr);
        EXPECT_FALSE(core->IsAbortEnabled());
        EXPECT_EQ(core->mainWindowDisabled, 0);
        EXPECT_EQ(core->progressWindows, 0);
    }
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> t;
        for (const auto& b : hooks.boxes)
            t.push_back(b.text);
        return t;
    }
    // Looks for a part of a text, since a box may hold more than the phrase a case names.
    static bool Contains(const std::vector<std::string>& texts, const std::string& part)
    {
        for (const auto& t : texts)
            if (t.find(part) != std::string::npos)
                return true;
        return false;
    }

    CRawData raw;
    TestResult result;
};

struct FailCase {
    Step step;
    int32_t code;
    const char* message;
    // The run status expected afterwards. It is 0 when the failure comes before RunAnalysis has
    // returned, and stays 1 for the Exit and ModelEvents cases, whose calculation had already
    // succeeded.
    int status;
};

class RunFailureTest : public RunTest, public testing::WithParamInterface<FailCase> {};

TEST_P(RunFailureTest, EveryFailureReturnsToIdle)
{
    const FailCase& c = GetParam();
    result.throwAt = c.step;
    result.code = c.code;
    // The second run queues a Yes as well, so an answer that a failing run does not use cannot
    // change what the second one does.
    hooks.AnswerNextBox(plat::IDYES); // the view question where one comes
    TestManager m(result, raw);
    core->DoAnalysis(&m);
    ExpectIdle();
    EXPECT_TRUE(Contains(BoxTexts(), c.message)) << testing::PrintToString(BoxTexts());
    EXPECT_EQ(m.m_nRunStatus, c.status);
    EXPECT_FALSE(m.m_bResultSaved);
    // A later run starts normally.
    result.throwAt = Step::None;
    result.code = FTC_RES_PCA;
    hooks.AnswerNextBox(plat::IDYES);
    // The same core and the same result object are used again, so anything the failure left behind
    // would show up in this run.
    TestManager again(result, raw);
    core->DoAnalysis(&again);
    EXPECT_EQ(again.m_nRunStatus, 1);
    EXPECT_TRUE(again.m_bViewResult);
    ExpectIdle();
}

INSTANTIATE_TEST_SUITE_P(
    Steps, RunFailureTest,
    testing::Values(FailCase{Step::Init, FTC_RES_PCA, "Unable to proceed.", 0},
                    FailCase{Step::CreateDialog, FTC_RES_PCA, "Unable to proceed.", 0},
                    FailCase{Step::Run, FTC_RES_PCA, "Unable to calculate.\nAnalysis was Terminated.", 0},
                    FailCase{Step::Exit, FTC_RES_PCA, "Unable to complete post analysis handling", 1},
                    FailCase{Step::ModelEvents, FTC_RES_PREDICTION, "Unable to proceed.", 1}));

TEST_F(RunTest, ThreeWayRunsReportTheirOwnPhrase)
{
    result.throwAt = Step::Run;
    struct M3 : C3DAnalInfoManager {
        TestResult* r = nullptr;
        CRunResult* GetResData() override { return r; }
        int LaunchAnalysisDialog() override { return plat::IDOK; }
    } m3;
    // GetResData returns this pointer, so it has to be set before the run begins.
    m3.r = &result;
    m3.m_pRawData = &raw;
    core->Do3DAnalysis(&m3);
    // The test result is two-way: its three-way initialisation refuses.
    EXPECT_TRUE(Contains(BoxTexts(), "Unable to proceed."));
    ExpectIdle();
}

TEST_F(RunTest, ASuccessfulRunCopiesNotesAndAsksViewOrClose)
{
    hooks.AnswerNextBox(plat::IDYES); // View
    TestManager m(result, raw);
    core->DoAnalysis(&m);
    EXPECT_EQ(m.m_nRunStatus, 1);
    EXPECT_TRUE(m.m_bViewResult);
    EXPECT_FALSE(m.m_bResultSaved);
    // The 1 returned by RunAnalysis is what ExitAnalysis receives.
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.data.GetNotes(), raw.GetNotes());
    EXPECT_EQ(result.data.GetCreated().GetUserName(), "Anna Berg");
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text,
              "The calculation completed successfully.\n\nDo you want to view the result?");
    ExpectIdle();
}

// When an analysis ends, the memory it freed goes back to the system: the large blocks the engine
// kept for a next request among them.
TEST_F(RunTest, TheEndOfARunGivesBackTheLargeBlocksKept)
{
    FreeLargeBlock(AllocLargeBlock(size_t(12) << 20)); // as a calculation leaves its working copy
    // Without a block kept at this point the zero at the end would prove nothing, so the test
    // stops here if there is none.
    ASSERT_GT(KeptLargeBlockBytes(), 0u);
    hooks.AnswerNextBox(plat::IDYES); // View
    TestManager m(result, raw);
    core->DoAnalysis(&m);
    EXPECT_EQ(m.m_nRunStatus, 1);
    EXPECT_EQ(KeptLargeBlockBytes(), 0u);
    ExpectIdle();
}

TEST_F(RunTest, CloseAsksToSaveUnderTheNextResultName)
{
    hooks.AnswerNextBox(plat::IDNO);  // Close
    // No saveTarget has been set yet, and the test core treats that as a cancelled dialog.
    hooks.AnswerNextBox(plat::IDYES); // save? yes; the dialog is cancelled
    TestManager m(result, raw);
    core->DoAnalysis(&m);
    EXPECT_FALSE(m.m_bViewResult);
    EXPECT_FALSE(m.m_bResultSaved);
    EXPECT_EQ(core->saveProposal, "RESULT1.11D");
    ASSERT_EQ(hooks.boxes.size(), 2u);
    EXPECT_EQ(hooks.boxes[1].text, "Do you want to save your analysis result?");

    // The next proposal takes the next number; a chosen file is written.
    core->saveTarget = tmp.File("pca.11d");
    hooks.AnswerNextBox(plat::IDNO);
    hooks.AnswerNextBox(plat::IDYES);
    TestManager m2(result, raw);
    core->DoAnalysis(&m2);
    // The number is used up when a name is proposed, not when a file is written: the cancelled
    // dialog took RESULT1, so this one gets RESULT2.
    EXPECT_EQ(core->saveProposal, "RESULT2.11D");
    EXPECT_TRUE(m2.m_bResultSaved);
    EXPECT_TRUE(std::filesystem::exists(tmp.File("pca.11d")));
    ExpectIdle();
}

// Save Result cancelled used to drop the closed result without a word: it goes back to the
// question, whose No alone lets the result go.
TEST_F(RunTest, ACancelledSaveResultAsksAgain)
{
    hooks.hasMainWindow = true;
    const std::string kQuestion = "Do you want to save your analysis result?";
    const struct {
        const char* sCase;
        std::vector<int> answers; ///< Close, then the questions
        // One entry is taken by each save dialog, and an empty one cancels it.
        std::deque<std::string> targets;
        bool bSaved;
        std::string sLastProposal;
    } cases[] = {
        {"cancelled, then No", {plat::IDNO, plat::IDYES, plat::IDNO}, {""}, false, "RESULT1.11D"},
        {"cancelled, then a file",
         {plat::IDNO, plat::IDYES, plat::IDYES},
         {"", tmp.File("kept.11d")},
         true,
         "RESULT3.11D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sCase);
        // The checks address boxes by position: 0 is the view question, 1 and 2 are the save
        // question before and after the cancel.
        hooks.boxes.clear();
        for (const int a : c.answers)
            hooks.AnswerNextBox(a);
        core->saveTargets = c.targets;
        TestManager m(result, raw);
        core->DoAnalysis(&m);
        EXPECT_FALSE(m.m_bViewResult);
        EXPECT_EQ(m.m_bResultSaved, c.bSaved);
        ASSERT_EQ(hooks.boxes.size(), 3u);
        EXPECT_EQ(hooks.boxes[1].text, kQuestion);
        EXPECT_EQ(hooks.boxes[2].text, kQuestion);
        EXPECT_EQ(core->saveProposal, c.sLastProposal); // each dialog proposes the next name
        // An entry left over would mean that a save dialog expected by the case never opened.
        EXPECT_TRUE(core->saveTargets.empty());
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(tmp.File("kept.11d")));
    ExpectIdle();
}

// The end of a session while a finished result waits at the progress window or its save question
// stores it under a free name beside its data table, and the question has nothing more to ask.
TEST_F(RunTest, TheEndOfASessionKeepsAFinishedResultThatWaits)
{
    hooks.hasMainWindow = true;
    // The folder of this file decides where the kept result goes: RESULT1.11D is expected in the
    // same place.
    raw.SetFileName(tmp.File("wine.00D"));
    TestManager m(result, raw);
    SKeptWork kept;
    // Runs while the save dialog is open. The dialog itself is then cancelled, as no target is
    // set, so the file can only come from the forced close.
    core->duringSaveDialog = [&] {
        ASSERT_EQ(core->AskingResult(), &m);
        kept = core->AskingResult()->KeepResultForForcedClose();
    };
    hooks.AnswerNextBox(plat::IDNO);  // Close at the progress window
    hooks.AnswerNextBox(plat::IDYES); // the question: the dialog, during which the session ends
    core->DoAnalysis(&m);
    EXPECT_EQ(kept.eKept, SKeptWork::EKept::NewFile);
    EXPECT_EQ(kept.sFile, tmp.File("RESULT1.11D"));
    EXPECT_TRUE(std::filesystem::is_regular_file(tmp.File("RESULT1.11D")));
    EXPECT_TRUE(m.m_bResultSaved);
    // The view question and one save question. A cancelled dialog normally brings the question
    // back as a third box, but here the result already counts as saved.
    EXPECT_EQ(hooks.boxes.size(), 2u); // asked once
    EXPECT_EQ(core->AskingResult(), nullptr);
    ExpectIdle();
}

TEST_F(RunTest, AFailedRunClosesUnaskedAfterTheCalculatorsOwnMessage)
{
    // No answer is queued, since a status of 0 must lead to no question; the one box expected is
    // the message sent from duringRun.
    result.runStatus = 0;
    result.duringRun = [] { InformationMsg("Curve resolution failed: not converged."); };
    TestManager m(result, raw);
    core->DoAnalysis(&m);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Curve resolution failed: not converged."});
    EXPECT_EQ(m.m_nRunStatus, 0);
    EXPECT_FALSE(m.m_bViewResult);
    EXPECT_EQ(result.data.GetNotes(), raw.GetNotes()); // still copied
    ExpectIdle();
}

TEST_F(RunTest, WithoutADialogASuccessfulRunIsViewedUnasked)
{
    result.dialog = TestResult::NoDialog;
    result.duringRun = [this] {
        EXPECT_EQ(core->GetAbortDlgModel(), nullptr);
        // The main window is blocked during the run even though there is no progress window in
        // front of it.
        EXPECT_EQ(core->mainWindowDisabled, 1);
        const int before = hooks.pumpCount;
        core->PumpMessages();
        EXPECT_EQ(hooks.pumpCount, before); // nothing pumps without an abort dialog
    };
    TestManager m(result, raw);
    core->DoAnalysis(&m);
    EXPECT_TRUE(m.m_bViewResult);
    EXPECT_TRUE(hooks.boxes.empty());
    ExpectIdle();
}

TEST_F(RunTest, ThePercentStackAndAbortReachTheEngineCallbacks)
{
    // Replaces the real clock by one that moves only when the test moves it, so whether a pump is
    // due does not depend on the speed of the machine.
    core->pumpTime = std::chrono::steady_clock::time_point{};
    result.duringRun = [this] {
        *core->pumpTime += CAppCore::kPumpInterval; // the pump is due
        auto* dlg = dynamic_cast<CProgressPercentModel*>(core->GetAbortDlgModel());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(core->progressWindows, 1);
        EXPECT_EQ(core->mainWindowDisabled, 1);
        EXPECT_EQ(dlg->m_sDataTableLine, "Data table: wine");
        dlg->SetPercentComplete(20);
        // Gives the next stage half of the whole scale, starting at the 20 percent already
        // reached. A fraction of 0.5 shows 20 + 0.5 x 50 = 45, and 1.0 shows 70. Popping the stage
        // keeps the 70.
        dlg->PushProgress(0.5f);
        float f = 0.5f;
        setprogpercent(&f);
        EXPECT_EQ(dlg->m_nShownPercent, 45);
        f = 1.0f;
        setprogpercent(&f);
        EXPECT_EQ(dlg->m_nShownPercent, 70);
        EXPECT_EQ(dlg->m_sPercentLine, "70 % Complete");
        dlg->PopProgress();
        EXPECT_EQ(dlg->m_nShownPercent, 70);
        setprogtext("Computing PC 2");
        EXPECT_EQ(dlg->m_sInfoLine, "Computing PC 2");
        EXPECT_GT(hooks.pumpCount, 0);

        // Abort, then No: the run goes on with the button usable again.
        dlg->OnAbort();
        EXPECT_TRUE(dlg->m_bAbortingNotice);
        EXPECT_FALSE(dlg->m_bAbortEnabled);
        // Starts at -1 so that the 0 below is known to have been written by the callback.
        int32_t flag = -1;
        hooks.AnswerNextBox(plat::IDNO);
        checkabortpercentdlg(&flag);
        EXPECT_EQ(flag, 0);
        EXPECT_TRUE(dlg->m_bAbortEnabled);
        EXPECT_FALSE(dlg->m_bAbortingNotice);
        // Abort, then Yes.
        dlg->OnAbort();
        hooks.AnswerNextBox(plat::IDYES);
        checkabortpercentdlg(&flag);
        EXPECT_EQ(flag, 1);
        // The engine ends the chance to stop.
        disableabort();
        EXPECT_FALSE(core->IsAbortEnabled());
        const int before = hooks.pumpCount;
        pumpmessages();
        EXPECT_EQ(hooks.pumpCount, before);
        // Restores the state the run started with before control goes back to the core.
        core->EnableAbort();
    };
    result.runStatus = 0; // the calculator stopped
    TestManager m(result, raw);
    core->DoAnalysis(&m);
    ExpectIdle();
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Are you sure you want to abort the task?",
                                                    "Are you sure you want to abort the task?"}));
    // Return (No, the default) lets the run go on.
    for (const auto& b : hooks.boxes)
        EXPECT_EQ(plat::DefaultButton(b.type), plat::IDNO);
}

TEST_F(RunTest, CalibrationStatusLinesAndKeepModelAnswersReachTheEngine)
{
    result.dialog = TestResult::CalStatus;
    result.duringRun = [this] {
        auto* dlg = dynamic_cast<CCalStatusModel*>(core->GetAbortDlgModel());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->m_sVarianceTitle, "Y-Validation Variance");
        // The engine passes its arguments by address, so plain numbers need variables. The answer
        // starts at -1, a value not expected from any callback here.
        int32_t one = 1, zero = 0, answer = -1;
        int32_t pc = 0, warnings = 0;
        float x = 0.0f, y = 10.0f;
        // The first argument tells the final model (1) from a validation segment (0), and the
        // second is the segment number; calrunpc takes the same flag as its third argument.
        calvalseg(&zero, &one);
        EXPECT_EQ(dlg->m_sStatusLine, "Validation Segment: 1 of 2");
        calrunpc(&pc, &warnings, &zero, &x, &y, &one, &answer);
        EXPECT_EQ(answer, 0);
        pc = 1, warnings = 2, y = 5.0f;
        calrunpc(&pc, &warnings, &zero, &x, &y, &one, &answer);
        int32_t iter = 7;
        caliter(&iter);
        EXPECT_EQ(dlg->m_sIterLine, "Iteration: 7");
        // Each line holds component, warnings, variance with two decimals, and a bar relative to
        // the first variance: 10 gives 100 percent, and 5 gives 5 / 10 = 50 percent.
        EXPECT_EQ(dlg->m_statusLines,
                  (std::vector<std::string>{"0|0|10.00|\\BAR:100.000000", "1|2|5.00|\\BAR:50.000000"}));
        EXPECT_EQ(dlg->m_sCountLine, "(3)");
        // Two reports out of 12 have come, which fits components 0 to 3 times two segments and the
        // final model. In whole numbers 200 / 12 is 16.
        EXPECT_EQ(dlg->m_nPercent, 2 * 100 / 12);

        // Abort during a validation segment never keeps a model.
        dlg->OnAbort();
        // One answer is enough, as no question about keeping a model follows. No gives the engine
        // 0, which means go on.
        hooks.AnswerNextBox(plat::IDNO);
        calrunpc(&pc, &warnings, &zero, &x, &y, &one, &answer);
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(hooks.boxes.back().text,
                  "Warning!\nModel can not be saved!\n\nAre you sure you want to abort calibration?");

        // Abort while the final model is computed: keep 2 PCs.
        calvalseg(&one, &one);
        EXPECT_EQ(dlg->m_sStatusLine, "Computing Model...");
        dlg->OnAbort();
        // The first Yes confirms the abort and the second keeps the model. The engine then gets 2,
        // stop and keep, and the result is cut to the two components reported.
        hooks.AnswerNextBox(plat::IDYES);
        hooks.AnswerNextBox(plat::IDYES);
        pc = 2;
        calrunpc(&pc, &warnings, &one, &x, &y, &one, &answer);
        EXPECT_EQ(answer, 2);
        EXPECT_EQ(hooks.boxes.back().text, "Keep model using 2 PCs?");
        EXPECT_EQ(result.truncatedTo, 2);

        // An engine error keeps the components before the failing one.
        int32_t code = 3, unused = 0;
        pc = 2;
        // With component 2 failing under code 3 the model is cut to 2 - 1 = 1 component and the
        // answer is 2. Code 2 gives the answer 1, stop without a model, for the same component.
        calierr(&pc, &unused, &code, &answer, &unused);
        EXPECT_EQ(answer, 2);
        EXPECT_EQ(result.truncatedTo, 1);
        code = 2;
        calierr(&pc, &unused, &code, &answer, &unused);
        EXPECT_EQ(answer, 1);
        // Queued last, because an earlier place would let one of the abort questions above take
        // it.
        hooks.AnswerNextBox(plat::IDYES); // View at the end
    };
    TestManager m(result, raw);
    core->DoAnalysis(&m);
    ExpectIdle();
}

// The return value is the answer passed on to the engine: 2 keeps the model, 1 does not. With no
// components there is nothing to keep, so the reason is shown without a question, and without a
// reason no box appears at all, leaving the count at 2.
TEST(KeepModelTest, OnePCAndNone)
{
    ScriptedHooks hooks;
    hooks.AnswerNextBox(plat::IDYES);
    EXPECT_EQ(CCalStatusModel::AskKeepModel(1, "Stopped.", false), 2);
    EXPECT_EQ(hooks.boxes.back().text, "Stopped.\n\nKeep model using 1 PC?");
    EXPECT_EQ(CCalStatusModel::AskKeepModel(0, "Stopped.", false), 1);
    EXPECT_EQ(hooks.boxes.back().text, "Stopped.\n\n");
    EXPECT_EQ(CCalStatusModel::AskKeepModel(0, nullptr, false), 1);
    EXPECT_EQ(hooks.boxes.size(), 2u);
}

TEST(ProgressModelTest, FinishedStatesSetTheButtons)
{
    ScriptedHooks hooks;
    CProgressPercentModel d;
    d.OnClose(); // a Close during the run does not count
    d.SetComplete(1);
    EXPECT_FALSE(d.IsCloseChosen());
    EXPECT_FALSE(d.m_bAbortVisible);
    EXPECT_EQ(d.m_nDefaultButton, IDCC_BUTTON_CLOSE);
    // In state 3 the abort button is reused under the label "&View", so the OnAbort call below
    // means View and no longer asks to stop.
    d.SetComplete(3);
    EXPECT_FALSE(d.m_bCloseVisible);
    EXPECT_EQ(d.m_sAbortLabel, "&View");
    d.OnAbort();
    EXPECT_TRUE(d.IsViewChosen());
    EXPECT_EQ(d.m_sInfoLine, "The calculation completed successfully.");
    CProgressPercentModel noClose(false);
    hooks.SetContinueOnInternalError(true);
    // This model was built without a Close button, so finishing it in the state that relies on
    // Close is reported as an internal error. The hooks are told to continue, so the error can be
    // counted.
    noClose.SetComplete(1);
    EXPECT_EQ(hooks.internalErrors.size(), 1u);
}

TEST_F(RunTest, TheFloatingPointFlagsAreReadAndCleared)
{
    core->InitFPU();
    // Volatile keeps the compiler from working out the division beforehand; it has to happen at
    // run time to raise the flag.
    volatile double zero = 0.0;
    volatile double r = 1.0 / zero;
    (void)r;
    EXPECT_NE(core->CheckFPUStatus() & FE_DIVBYZERO, 0);
    // The call before returned the flags and cleared them, so a second reading finds none.
    EXPECT_EQ(core->CheckFPUStatus(), 0);
    core->ExitFPU();
    core->ExitFPU(); // a second exit does nothing
}

} // namespace
} // namespace test

namespace test {
namespace {

TEST_F(RunTest, ResultsAreStoredInTheOldestFormatThatKnowsTheirEvents)
{
    const CUser& user = *core->GetCurUser();
    const CSet vars("1-3"), sams("1-4");
    using Make = std::function<std::unique_ptr<CDataEvent>()>;
    // These are factories and not events because the log takes ownership of what it is given, and
    // several cases need an event of the same kind.
    const Make sgd = [&] {
        return std::make_unique<CDataTransDerivSGoEvent>(user, 0, vars, sams, 1, 3, 3, 2);
    };
    const Make snv = [&] { return std::make_unique<CDataTransSNVEvent>(user, 0, vars, sams); };
    const Make area = [&] { return std::make_unique<CDataTransNormAreaEvent>(user, 0, vars, sams); };
    const Make mcr = [&] {
        return std::make_unique<CDataAnalMCREvent>(user, 0, "RESULT1", vars, CSet(""), sams, CSet(""),
                                                   CSet(""), CSet(""));
    };
    const Make centre = [&] { return std::make_unique<CDataTransCenterScaleEvent>(user, 0, vars, sams, 2); };
    const Make gauss = [&] {
        return std::make_unique<CDataTransSmoothGaussianEvent>(user, 0, vars, sams, 5);
    };
    const Make noise = [&] { return std::make_unique<CDataTransNormMeanEvent>(user, 0, vars, sams); };
    struct Case {
        std::vector<Make> events;
        int modelSize;
        int32_t code;
        int expected;
    };
    // The expected number is the highest that any part of the result asks for. The MCR event needs
    // 19 and the derivative after it 18, so the result stays at 19. Scatter correction starts at
    // 17, but a centring event lifts it to 20. A model size of 3 gives 20 with an empty log, while
    // size 1 leaves the 18 of the SNV event.
    const std::vector<Case> cases = {
        {{}, 0, FTC_RES_PCA, 16},       {{}, 3, FTC_RES_PCA, 20}, // Micro model
        {{noise}, 0, FTC_RES_PCA, 16},                            // known to every format
        {{sgd}, 0, FTC_RES_PCA, 18},    {{snv, noise}, 1, FTC_RES_PCA, 18},
        {{area}, 0, FTC_RES_PCA, 19},   {{mcr, sgd}, 0, FTC_RES_PCA, 19}, // the value only rises
        {{centre}, 0, FTC_RES_PCA, 20}, {{sgd, gauss, area}, 2, FTC_RES_PCA, 20},
        {{}, 0, FTC_RES_MSC, 17},  // at least 17 for scatter correction
        {{}, 0, FTC_RES_EMSC, 19}, // at least 19 for the extended one
        {{centre}, 0, FTC_RES_MSC, 20},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // A new result for each case, as events left in a shared log would raise the number for
        // the cases after it.
        TestResult r;
        r.modelSize = cases[i].modelSize;
        r.code = cases[i].code;
        for (const auto& make : cases[i].events)
            r.data.GetEventLog().AddEvent(make());
        const std::string file = tmp.File("version" + std::to_string(i) + ".res");
        core->saveTarget = file;
        hooks.AnswerNextBox(plat::IDNO);  // Close
        hooks.AnswerNextBox(plat::IDYES); // save
        TestManager m(r, raw);
        core->DoAnalysis(&m);
        // The format number is checked on a result that was really stored, so a run that saved
        // nothing ends the test here.
        ASSERT_TRUE(m.m_bResultSaved);
        EXPECT_EQ(r.data.GetFormatNumber(), cases[i].expected);
        ExpectIdle();
    }
}

} // namespace
} // namespace test
