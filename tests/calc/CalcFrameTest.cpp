// The calculator frame: status codes from exceptions, one message per status, the warning box,
// the progress dialogs and progress and abort polling through the running analysis's host.

#include "calc/CalcFrame.h"
#include "base/CodeTexts.h"
#include "base/Exceptions.h"
#include "engine/EngineHost.h"
#include "platform/UserHooks.h"
#include "results/Model.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// A calculator whose Calculate runs whatever body the test assigns, so a test can return a status,
// set the error code or throw from inside the frame. The body must be assigned before Run, since
// calling an empty std::function throws std::bad_function_call.
class CFakeCalc : public CCalcFrame {
public:
    CFakeCalc(EStatusScheme scheme, int32_t nLast = RS_UNKNOWN) : CCalcFrame(scheme), m_nLast(nLast) {}
    std::function<int32_t(int32_t&)> body;
    // Set only by the check callback, so a true value proves that RunFrame called it.
    bool bChecked = false;
    bool Run()
    {
        // Returning true from the check lets the frame go on to Calculate.
        return RunFrame([this] {
            bChecked = true;
            return true;
        });
    }
    int32_t Calculate(int32_t& nErrCode) override { return body(nErrCode); }
    // Tells the frame the highest status code that has a text for this calculator; regression
    // codes above it get the unknown text.
    int32_t GetLastStatusCode() const override { return m_nLast; }
    int32_t m_nLast;
};

// The scheme belongs to the case because the same number differs between them: 2 is an unknown
// error for Engine but a lack of memory for Regression.
struct SStatusCase {
    EStatusScheme scheme;
    int32_t status;
    const char* text;
};

class StatusBoxTest : public testing::TestWithParam<SStatusCase> {};

TEST_P(StatusBoxTest, ANonZeroStatusShowsOneWarningWithItsText)
{
    test::ScriptedHooks hooks;
    const SStatusCase c = GetParam();
    // With RS_CONDITION as the last code, regression status 7 is still within the known range,
    // while 9 lies above it.
    CFakeCalc calc(c.scheme, RS_CONDITION);
    calc.body = [&](int32_t&) { return c.status; };
    const bool ok = calc.Run();
    EXPECT_TRUE(calc.bChecked);
    EXPECT_EQ(ok, c.status == 0);
    // The message is set on success too; only the warning box depends on the status.
    EXPECT_EQ(calc.GetMsg(), c.text);
    if (c.status == 0) {
        EXPECT_TRUE(hooks.boxes.empty());
    } else {
        // A failed ASSERT ends the test here, before boxes[0] is read from an empty list.
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text, c.text);
        EXPECT_EQ(hooks.boxes[0].type, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    }
}

// Expected in both schemes wherever a code has no text of its own.
constexpr const char* kUnknown =
    "An error of unknown type occured during the calculations.\nThe results were not saved.";

// The Engine cases include codes with no text of their own, such as 2, 6, 555 and -1, to show that
// these end in the unknown text and not in an empty one.
INSTANTIATE_TEST_SUITE_P(
    Tables, StatusBoxTest,
    testing::Values(
        SStatusCase{EStatusScheme::Engine, 0, "The calculation completed successfully."},
        SStatusCase{EStatusScheme::Engine, 1, "The calculation was aborted.\nThe results were not saved."},
        SStatusCase{EStatusScheme::Engine, 2, kUnknown},
        SStatusCase{EStatusScheme::Engine, 3,
                    "Calculation error. The calculation was terminated.\nThe results were not saved."},
        SStatusCase{EStatusScheme::Engine, 5,
                    "Not enough memory for the calculation buffers.\nThe results were not saved."},
        SStatusCase{EStatusScheme::Engine, 6, kUnknown},
        SStatusCase{EStatusScheme::Engine, 9,
                    "One or more pretreatments could not be performed.\n\nThe calculation was "
                    "terminated.\nThe results were not saved."},
        SStatusCase{EStatusScheme::Engine, 100,
                    "Not enough memory for the calculation management.\nThe results were not saved."},
        SStatusCase{EStatusScheme::Engine, 101,
                    "An internal error occured during the calculations.\nThe results were not saved."},
        SStatusCase{EStatusScheme::Engine, 102, kUnknown}, SStatusCase{EStatusScheme::Engine, 555, kUnknown},
        SStatusCase{EStatusScheme::Engine, -1, kUnknown},
        SStatusCase{EStatusScheme::Regression, 0, "The calculation completed successfully."},
        SStatusCase{EStatusScheme::Regression, 2,
                    "Not enough memory for the calculations.\nThe results were not saved."},
        SStatusCase{EStatusScheme::Regression, 7,
                    "Could not perform a Singular Value Decomposition of the selected data table\ndue to "
                    "numerical problems.\nTry to analyse the data using another method."},
        SStatusCase{EStatusScheme::Regression, 9, kUnknown}));

// What the body throws and what the frame must make of it. A file error, for example, becomes
// status 3 with the bare cause in Regression, but status 103 with 1000 + cause in Engine.
struct SThrowCase {
    EStatusScheme scheme;
    std::function<void()> thrower;
    int32_t status;
    int32_t errCode;
    const char* fileName;
    const char* text;
};

class ExceptionStatusTest : public testing::TestWithParam<SThrowCase> {};

TEST_P(ExceptionStatusTest, AnExceptionBecomesItsStatusErrorCodeAndText)
{
    test::ScriptedHooks hooks;
    const SThrowCase& c = GetParam();
    CFakeCalc calc(c.scheme);
    calc.body = [&](int32_t&) -> int32_t {
        c.thrower();
        // Not reached while the thrower throws. If one returned normally, status 0 would make Run
        // succeed and the test fail.
        return 0;
    };
    EXPECT_FALSE(calc.Run());
    EXPECT_EQ(calc.GetStatus(), c.status);
    EXPECT_EQ(calc.GetErrCode(), c.errCode);
    EXPECT_EQ(calc.GetErrFileName(), c.fileName);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, c.text);
}

// Turns the output parameter into a return value, so that expected messages can be put together in
// one expression and follow the function's wording.
std::string Cause(int32_t n)
{
    std::string s;
    FileExceptionCause2Str(n, s);
    return s;
}
std::string Sys(uint32_t n)
{
    std::string s;
    StructuredException2Str(n, s);
    return s;
}

// SThrowCase keeps only a const char pointer, so these strings live at namespace scope and outlast
// the cases that point into them.
const std::string kNamed = "A file error occurred during the calculations:\nFile: /data/x.00d\n" +
                           Cause(plat::CFileException::fileNotFound) + ".\nThe results were not saved.";
// An exception that carries no file name gives a message without the File line.
const std::string kPlain = "A file error occurred during the calculations:\n" +
                           Cause(plat::CFileException::fileNotFound) + ".\nThe results were not saved.";
const std::string kSystem = "A system error occurred during the calculations:\n" +
                            Sys(SE_FLT_DIVIDE_BY_ZERO) + ".\nThe results were not saved.";

// Engine error codes carry an offset that tells their sources apart, 1000 for file causes and 2000
// for structured exceptions, while Regression keeps the bare code. The 2000u keeps the sum
// unsigned until the cast to int32_t. The last two cases throw a general std exception and an int,
// which end in the unknown status of their scheme, 102 and 6.
INSTANTIATE_TEST_SUITE_P(
    Catches, ExceptionStatusTest,
    testing::Values(
        SThrowCase{EStatusScheme::Regression,
                   [] { throw CExtFileException(plat::CFileException::fileNotFound, "/data/x.00d"); }, 3,
                   plat::CFileException::fileNotFound, "/data/x.00d", kNamed.c_str()},
        SThrowCase{EStatusScheme::Regression,
                   [] { throw plat::CFileException(plat::CFileException::fileNotFound, -1); }, 3,
                   plat::CFileException::fileNotFound, "", kPlain.c_str()},
        SThrowCase{EStatusScheme::Engine,
                   [] { throw CExtFileException(plat::CFileException::fileNotFound, "/data/x.00d"); }, 103,
                   1000 + plat::CFileException::fileNotFound, "/data/x.00d", kNamed.c_str()},
        SThrowCase{EStatusScheme::Engine, [] { throw CStructuredException(SE_FLT_DIVIDE_BY_ZERO); }, 104,
                   static_cast<int32_t>(2000u + SE_FLT_DIVIDE_BY_ZERO), "", kSystem.c_str()},
        SThrowCase{EStatusScheme::Regression, [] { throw CStructuredException(SE_FLT_DIVIDE_BY_ZERO); }, 5,
                   static_cast<int32_t>(SE_FLT_DIVIDE_BY_ZERO), "", kSystem.c_str()},
        SThrowCase{EStatusScheme::Engine, [] { throw CMemoryException(); }, 100, 0, "",
                   "Not enough memory for the calculation management.\nThe results were not saved."},
        SThrowCase{EStatusScheme::Regression, [] { throw std::bad_alloc(); }, 2, 0, "",
                   "Not enough memory for the calculations.\nThe results were not saved."},
        SThrowCase{EStatusScheme::Regression, [] { throw CInternErrException(); }, 4, 0, "",
                   "An internal error occured during the calculations.\nThe results were not saved."},
        SThrowCase{EStatusScheme::Engine, [] { throw std::runtime_error("x"); }, 102, 0, "", kUnknown},
        SThrowCase{EStatusScheme::Regression, [] { throw 7; }, 6, 0, "", kUnknown}));

TEST(CalcFrame, ARunClearsTheErrorCodeAndFileNameOfTheRunBefore)
{
    test::ScriptedHooks hooks;
    CFakeCalc calc(EStatusScheme::Regression);
    // The first run leaves cause 2 and the name /a behind, so the second has something to clear.
    calc.body = [](int32_t&) -> int32_t { throw CExtFileException(2, "/a"); };
    calc.Run();
    calc.body = [](int32_t&) { return 0; };
    EXPECT_TRUE(calc.Run());
    EXPECT_EQ(calc.GetErrCode(), 0);
    EXPECT_EQ(calc.GetErrFileName(), "");
}

TEST(CalcFrame, TheModelFileErrorOfACalculationNamesItsCause)
{
    test::ScriptedHooks hooks;
    CFakeCalc calc(EStatusScheme::Engine);
    // Here nothing is thrown: the calculation returns the status itself and passes the cause out
    // through its reference argument. The message must take the 1000 off again before it looks up
    // the cause text.
    calc.body = [](int32_t& e) {
        e = 1000 + FE_NOT_RESULT_DATA_FILE;
        return ES_MODEL_FILE;
    };
    EXPECT_FALSE(calc.Run());
    EXPECT_EQ(calc.GetMsg(), "A file error occurred accessing a model file:\n" +
                                 Cause(FE_NOT_RESULT_DATA_FILE) + ".\nThe results were not saved.");
}

TEST(CalcFrame, RegressionCodesAboveTheCalculatorsLastGiveTheUnknownText)
{
    // The fourth argument is the calculator's last code. Status 7 has a text of its own, but not
    // for a calculator whose codes end at RS_UNKNOWN.
    EXPECT_EQ(RegressionStatusMessage(7, 0, "", RS_UNKNOWN), kUnknown);
    EXPECT_EQ(RegressionStatusMessage(8, 0, "", RS_CONDITION).substr(0, 40),
              "The selected X-Data has a very high cond");
    EXPECT_EQ(RegressionStatusMessage(9, 0, "", RS_CONDITION), kUnknown);
    // A calculator with codes of its own supplies their texts through the callback; the same
    // status 9 is unknown when the last code is RS_CONDITION.
    EXPECT_EQ(RegressionStatusMessage(9, 0, "", RS_OWN_FAILURE, [](int32_t) { return std::string("own"); }),
              "own");
}

TEST(CalcFrame, CalibrationMessages)
{
    // Values above 1000 carry a file cause: 1002 - 1000 = 2.
    EXPECT_EQ(CalibrationStatusMessage(1002), "A file error occurred during the calculations:\n" + Cause(2) +
                                                  ".\nThe results were not saved.");
    EXPECT_EQ(CalibrationStatusMessage(-1), kUnknown);
    EXPECT_EQ(CalibrationStatusMessage(4), kUnknown);
    // Unlike the Engine text for an abort, this one reports that a partial model was saved.
    EXPECT_EQ(CalibrationStatusMessage(2), "The calculation was aborted.\nA partial model was saved.");
    EXPECT_EQ(CalibrationStatusMessage(6),
              "Too few calibration samples.\nThe calculation was terminated.\nThe results were not saved.");
    EXPECT_NE(CalibrationStatusMessage(9).find("uncertainty test was skipped"), std::string::npos);
}

TEST(CalcFrame, AnUnknownStringIsReportedAndEmpty)
{
    test::ScriptedHooks hooks;
    // Lets the call return after the report, so that its empty result can be seen. Tests that
    // leave this unset expect an internal error to throw.
    hooks.SetContinueOnInternalError(true);
    EXPECT_EQ(GetCalcString(11799), "");
    EXPECT_NE(hooks.LastInternalError().find("GETSTR-1"), std::string::npos);
}

TEST(CalcFrame, ProgressShowsTheTruncatedPercentAndPumps)
{
    test::ScriptedHooks hooks;
    CProgressPercentModel dlg;
    CEngineRun run(nullptr, &dlg);
    // Counted after the CEngineRun is set up, so only pumping done by Progress can raise it.
    const int pumps = hooks.pumpCount;
    CCalcFrame::Progress("Computing", 0.999f);
    EXPECT_EQ(dlg.m_sInfoLine, "Computing");
    // 0.999 is 99.9 percent and is cut to 99; rounding would show 100 for a run that is not
    // finished.
    EXPECT_EQ(dlg.m_nShownPercent, 99);
    EXPECT_GT(hooks.pumpCount, pumps);
}

TEST(CalcFrame, CheckAbortAsksThePercentDialogAfterPumping)
{
    test::ScriptedHooks hooks;
    CProgressPercentModel dlg;
    CEngineRun run(nullptr, &dlg);
    // No abort has been requested yet, so no question is asked; the count of two boxes at the end
    // confirms it.
    EXPECT_FALSE(CCalcFrame::CheckAbort());
    dlg.OnAbort();
    hooks.AnswerNextBox(plat::IDNO);
    EXPECT_FALSE(CCalcFrame::CheckAbort());
    // After the answer No the run goes on, and a new request must bring up a new question.
    dlg.OnAbort();
    hooks.AnswerNextBox(plat::IDYES);
    EXPECT_TRUE(CCalcFrame::CheckAbort());
    ASSERT_EQ(hooks.boxes.size(), 2u);
    EXPECT_EQ(hooks.boxes[1].text, "Are you sure you want to abort the task?");
    EXPECT_EQ(plat::DefaultButton(hooks.boxes[1].type), plat::IDNO) << "Return lets the run go on";
}

TEST(CalcFrame, CheckAbortWithoutADialogIsFalseAfterPumping)
{
    test::ScriptedHooks hooks;
    // This host has no abort dialog and only counts its pumps, so pumping can be observed without
    // a message queue.
    struct CNoDlgHost : CEngineHost {
        CEngineAnalysis* GetCurAnalysis() override { return nullptr; }
        CEngineProgressDlg* GetAbortDlg() override { return nullptr; }
        void PumpMessages() override { ++pumps; }
        int pumps = 0;
    } host;
    // The host is a local object, so the previous one has to be put back before the test ends, or
    // the installed pointer would dangle.
    CEngineHost* old = InstallEngineHost(&host);
    EXPECT_FALSE(CCalcFrame::CheckAbort());
    CCalcFrame::YieldTime();
    InstallEngineHost(old);
    // One pump comes from CheckAbort, which pumps even without a dialog, and one from YieldTime.
    EXPECT_EQ(host.pumps, 2);
}

TEST(CalcFrame, WithoutAHostProgressIsAnInternalError)
{
    test::ScriptedHooks hooks;
    // EXPECT_THROW does not leave the test, so the old host is restored below even if the
    // expectation fails.
    CEngineHost* old = InstallEngineHost(nullptr);
    EXPECT_THROW(CCalcFrame::Progress("x", 0.5f), CInternErrException);
    InstallEngineHost(old);
}

TEST(CalcFrame, TheProgressDialogsCarryCaptionDataNameAndAbortButton)
{
    test::ScriptedHooks hooks;
    int32_t id = 0;
    auto pct = MakePercentDialog(IDS_CAPTION_PREDICTION, "Octane", &id);
    // The id started at 0, so this value shows that the function wrote it.
    EXPECT_EQ(id, 1011);
    EXPECT_EQ(pct->m_sCaption, "Prediction Progress");
    EXPECT_EQ(pct->m_sDataTableLine, "Data table: Octane");
    EXPECT_EQ(pct->m_sInfoLine, "Starting Analysis...");
    EXPECT_EQ(pct->m_nShownPercent, 0);
    EXPECT_TRUE(pct->HasCloseButton());

    // With the last argument true, the dialog starts with an empty info line instead of the
    // starting text.
    auto mcr = MakePercentDialog(IDS_CAPTION_MCR, "Mix", &id, true);
    EXPECT_EQ(mcr->m_sCaption, "MCR Progress");
    EXPECT_EQ(mcr->m_sInfoLine, "");

    // The calibration dialog takes its sizes from the model: 5 PCs, 7 segments from SetNumCVS, and
    // the jack-knife setting, where 1 becomes true.
    CModel model;
    model.SetNumPCs(5);
    model.SetNumCVS(7);
    model.SetUseJackKnife(1);
    auto cal = MakeCalStatusDialog(IDS_CAPTION_PLS1, "Yarn", model, true, &id);
    EXPECT_EQ(cal->m_sCaption, "PLS1 Regression Progress");
    EXPECT_EQ(cal->m_sVarianceTitle, "Y-Validation Variance");
    EXPECT_EQ(cal->m_nNumPCs, 5);
    EXPECT_EQ(cal->m_nNumSegments, 7);
    EXPECT_TRUE(cal->m_bJackKnife);

    // The id pointer is required; null is an internal error, not a way to leave the output out.
    EXPECT_THROW(MakePercentDialog(IDS_CAPTION_MLR, "x", nullptr), CInternErrException);
}

} // namespace
