// A calculator run by the application core: the core drives the calculator's own four operations
// and the engine's callbacks reach the calculator through the run.

#include "appcore/ResDataRun.h"
#include "appcore/AppCore.h"
#include "calc/CalibrationCalc.h"
#include "calc/McrCalc.h"
#include "calc/ModelCalc.h"
#include "datatable/RawData.h"
#include "eventlog/PretreatEvents.h"
#include "eventlog/ValueTransEvents.h"
#include "impexp/ResModelExport.h"
#include "results/McrLibrary.h"
#include "results/ResMCRData.h"
#include "support/ContinuousTable.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

namespace {

// The 24 values are laid out variable by variable: eight samples of V1 (1 to 8.5), then eight of
// V2 (2 to 7), then eight of V3 (0.5 to 0.4). The count has to stay 3 x 8, and the sets returned
// by the manager below name the same eight samples and three variables.
std::unique_ptr<CRawData> Table()
{
    const std::vector<float> v = {1, 2,    3, 4, 5,    6,    7,    8.5f, 2,    1.5f, 3.5f, 3,
                                  6, 5.5f, 8, 7, 0.5f, 0.1f, 0.9f, 0.3f, 0.8f, 0.2f, 0.7f, 0.4f};
    auto t = test::ContinuousTable(test::Numbered("V", 3), 8, v);
    t->SetupVarDataBufs();
    return t;
}

// Takes the place of the analysis dialog: it answers OK at once and supplies fixed sets, so
// DoAnalysis goes on without a user. It holds a reference to the result and the address of the
// table, so both must outlive it; the tests declare them first.
class Manager : public CAnalInfoManager {
public:
    Manager(CRunResult& r, CData& raw) : m_r(r)
    {
        m_pRawData = &raw;
        m_sRawDataName = "Small";
    }
    CRunResult* GetResData() override { return &m_r; }
    int LaunchAnalysisDialog() override { return plat::IDOK; }
    CSet GetSamSet() override { return CSet("1-8"); }
    CSet GetXVarSet() override { return CSet("1-3"); }

private:
    CRunResult& m_r;
};

TEST(ResDataRun, TheCoreRunsACalibrationCalculatorThroughItsOwnOperations)
{
    test::ScriptedHooks hooks;
    hooks.AnswerNextBox(plat::IDYES); // View
    CVeltraneCore core(50, false);
    // The core is a local reached through a global pointer, so the pointer has to be cleared again
    // before the core goes out of scope.
    pAppCore = &core;
    auto raw = Table();
    CResPCACalc calc;
    calc.Initialize();
    calc.GetModel().SetCalibrationMethod(CM_PCA);
    calc.GetModel().SetNumPCs(2);
    calc.GetModel().SetCenteringMethod(MC_MEAN);
    calc.GetModel().SetValidationMethod(VAL_METHOD_LEVERAGE);
    calc.SetWarningsInMemory(true);
    CResDataRun run(calc);
    Manager m(run, *raw);
    core.DoAnalysis(&m);
    pAppCore = nullptr;
    EXPECT_EQ(m.m_nRunStatus, 1);
    EXPECT_TRUE(m.m_bViewResult);
    // The two statuses count differently: the manager's 1 says the run succeeded, while the
    // calculator's own 0 says it ended without an error code.
    EXPECT_EQ(calc.GetRunStatus(), 0);
    EXPECT_NE(calc.FindResultMatrix(30), nullptr);
    EXPECT_NE(calc.FindResultMatrix(RM_HOTELLING_T2), nullptr);
    EXPECT_EQ(core.GetCurRunResult(), nullptr);
    // The only box is the core's View question.
    ASSERT_EQ(hooks.boxes.size(), 1u);
}

// A curve-resolution library that fails every run with its code.
class CFailingMcr : public VeltMCRNs::VeltMCR {
public:
    // Set by the test before each run. Run hands it back and writes to none of its output blocks,
    // so a run through this library never yields a concentration estimate.
    int32_t nCode = 0;
    int32_t Run(const FloatMatrixBlock*, const FloatMatrixBlock*, const FloatMatrixBlock*, int32_t, int32_t,
                int32_t, int32_t, int32_t, FloatMatrixBlock**, FloatMatrixBlock**, FloatMatrixBlock*,
                FloatMatrixBlock*, FloatMatrixBlock*, FloatMatrixBlock*, FloatMatrixBlock*, FloatMatrixBlock*,
                int32_t*, void*, FloatMatrixBlock*, const VeltMCRNs::McrTextList*,
                const ProgressCallbacks*) override
    {
        return nCode;
    }
};
// At namespace scope so that the factory lambda, which captures nothing, can return its address
// and the test can set the code on the very object that will run.
CFailingMcr g_failingMcr;

TEST(ResDataRun, ACurveResolutionFailureEndsTheRunWithTheLibrarysOwnText)
{
    RegisterMCRResultClasses();
    const mcrlib::CScopedFactory factory([]() -> VeltMCRNs::VeltMCR* { return &g_failingMcr; });
    for (int32_t code = 11; code <= 14; ++code) {
        // Hooks and core are new for each code, so the count of one box below belongs to this run
        // alone and not to the codes before it.
        test::ScriptedHooks hooks;
        CVeltraneCore core(50, false);
        pAppCore = &core;
        auto raw = Table();
        g_failingMcr.nCode = code;
        CResMCRCalc calc;
        calc.Initialize();
        CResDataRun run(calc);
        Manager m(run, *raw);
        core.DoAnalysis(&m);
        // Cleared before the checks, because a failing ASSERT leaves the test at once and would
        // otherwise leave the global pointing at a destroyed core.
        pAppCore = nullptr;
        EXPECT_EQ(m.m_nRunStatus, 0) << code;
        EXPECT_FALSE(m.m_bViewResult) << code;
        EXPECT_EQ(core.GetCurRunResult(), nullptr) << code;
        // One warning, the library's text for the code, and no question about viewing.
        EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
        ASSERT_EQ(hooks.boxes.size(), 1u) << code;
        EXPECT_EQ(hooks.boxes[0].text, CResMCRData::GetErrorMessage(code));
        // Guards against the generic text for a failed call being shown in place of the text that
        // belongs to the code.
        EXPECT_NE(hooks.boxes[0].text, CResMCRData::GetErrorMessage(MCR_STATUS_CALL_FAILED));
        EXPECT_TRUE(calc.GetEstimatedConcList().empty()) << code;
    }
}

TEST(ResDataRun, AFailedPredictionShowsTheCalculatorsMessageOnly)
{
    test::ScriptedHooks hooks;
    CVeltraneCore core(50, false);
    pAppCore = &core;
    auto raw = Table();
    CResPredictionCalc pred;
    pred.Initialize();
    pred.SetSkipPretreatment(true);
    pred.SetWarningsInMemory(true);
    CResDataRun run(pred);
    Manager m(run, *raw);
    // The descriptor names no model file: the run cannot start.
    core.DoAnalysis(&m);
    pAppCore = nullptr;
    EXPECT_EQ(m.m_nRunStatus, 0);
    EXPECT_EQ(core.GetCurRunResult(), nullptr);
    EXPECT_FALSE(hooks.boxes.empty());
}

} // namespace

namespace {

TEST(ResDataRun, ThePredictionsLogGetsCopiesOfTheModelsSelectedTransformations)
{
    test::ScriptedHooks hooks;
    CResPredictionCalc pred;
    pred.Initialize();
    CDataEventLog modelLog;
    const CUser user("Anna Berg", "AB", "", 0);
    modelLog.AddEvent(
        std::make_unique<CDataTransComputeEvent>(user, 1709820300, CSet("1-3"), CSet("1-8"), "X=0"));
    modelLog.AddEvent(std::make_unique<CDataTransSNVEvent>(user, 1709820300, CSet("1-3"), CSet("1-8")));
    pred.GetModelUsed().SetDataEventLog(modelLog);
    // The selection counts from 1 while GetEvent counts from 0: member 2 is the SNV event, read
    // below as modelLog.GetEvent(1). It becomes event 0 of the new log because the unselected
    // compute event is left behind.
    pred.GetModelUsed().SetSelTransSet(CSet("2"));
    CResDataRun run(pred);
    CDataEventLog log;
    run.CopyModelEvents(log);
    ASSERT_EQ(log.GetNumEvents(), 1);
    EXPECT_EQ(log.GetEvent(0)->GetLogText(), modelLog.GetEvent(1)->GetLogText());
    EXPECT_EQ(run.GetFileTypeCode(), FTC_RES_PREDICTION);
}

TEST(ResDataRun, AModelExportsRecordIsTheCoresAnalysisWhileItRuns)
{
    test::ScriptedHooks hooks;
    auto raw = Table();
    CResPCACalc calc;
    calc.Initialize();
    calc.GetModel().SetCalibrationMethod(CM_PCA);
    calc.GetModel().SetNumPCs(2);
    calc.GetModel().SetCenteringMethod(MC_MEAN);
    calc.GetModel().SetValidationMethod(VAL_METHOD_LEVERAGE);
    calc.SetWarningsInMemory(true);
    {
        CVeltraneCore core(50, false);
        pAppCore = &core;
        CResDataRun run(calc);
        Manager m(run, *raw);
        hooks.AnswerNextBox(plat::IDYES); // View
        core.DoAnalysis(&m);
        ASSERT_EQ(m.m_nRunStatus, 1);
        CResModelExportData record(&calc);
        record.Initialize();
        {
            // The scope makes the record the core's current result when it is built and takes it
            // away when the inner block ends, which is why the check for null follows the closing
            // brace.
            CExportModelScope scope(record, CSet("2"));
            ASSERT_NE(core.GetCurRunResult(), nullptr);
            EXPECT_EQ(&core.GetCurRunResult()->GetResultData(), &record);
            // Member positions count from 1: the first member of the set "2" is variable 2.
            EXPECT_EQ(core.GetExportVarSetMember(1), 2);
            // The engine's callbacks reach the exported result through the record.
            core.GetCurAnalysis()->OpenModel(1);
            EXPECT_EQ(record.GetCurrentModel(), &calc);
            core.GetCurAnalysis()->CloseModel();
        }
        EXPECT_EQ(core.GetCurRunResult(), nullptr);
        // While another analysis is current the export does not take its place.
        CResDataRun other(calc);
        core.InitExportModel(&other, CSet());
        hooks.SetContinueOnInternalError(true);
        // The constructor throws, so no scope object exists and no destructor runs. The analysis
        // that was current stays so, and the test has to end it itself with ExitExportModel.
        EXPECT_THROW(CExportModelScope(record, CSet()), CInternErrException);
        EXPECT_NE(hooks.LastInternalError().find("CAppCore::InitExportModel-2"), std::string::npos);
        EXPECT_EQ(core.GetCurRunResult(), &other);
        core.ExitExportModel();
        pAppCore = nullptr;
    }
    // Without a core the scope runs the engine itself.
    CResModelExportData record(&calc);
    record.Initialize();
    // Declared after the record, so it is destroyed first and the engine is released while the
    // record still exists.
    CExportModelScope scope(record, CSet());
    EXPECT_EQ(EngineHost()->GetCurAnalysis(), &record);
}

} // namespace
