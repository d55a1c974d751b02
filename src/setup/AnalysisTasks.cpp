/*
 * Connects the Task commands for PCA, regression and prediction to the sheets registered for them.
 * Each setter stores a factory and then installs or clears the document class's runner, so a
 * command has a runner only while some sheet can serve it. A runner prepares the table, builds the
 * sheet, wraps it in a manager and goes through DoAnalysis; regression and prediction first branch
 * on whether the table is three-way. The factories are the only state kept between runs.
 */
#include "setup/AnalysisTasks.h"

#include "appcore/AppCore.h"
#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "editing/EditorTask.h"
#include "editing/EditorView.h"
#include "editing/StdEditorDoc.h"
#include "eventlog/AnalEvents.h"
#include "grid/GridData.h"
#include "results/ResData.h"
#include "setup/Ana3DTasks.h"
#include "setup/AnaDlgs.h"
#include "setup/AnalysisTaskRun.h"
#include "setup/StdAnalInfoManager.h"

namespace {

// A function-local static is built on first use, so a factory can be registered during static
// initialisation of another source file, whatever the order.
SheetFactory& PcaFactory()
{
    static SheetFactory f;
    return f;
}

SheetFactory& RegressionFactory()
{
    static SheetFactory f;
    return f;
}

SheetFactory& PredictionFactory()
{
    static SheetFactory f;
    return f;
}

} // namespace

void SetPcaSheetFactory(SheetFactory f)
{
    // Read before the move, because a moved-from std::function has an unspecified content.
    const bool bSet = static_cast<bool>(f);
    PcaFactory() = std::move(f);
    CStdEditorDoc::SetAnalysisTask(ID_TASK_PCA, bSet ? CStdEditorDoc::AnalysisTaskRunner(OnTaskPca)
                                                     : CStdEditorDoc::AnalysisTaskRunner());
}

void SetRegressionSheetFactory(SheetFactory f)
{
    // Stored first, since RefreshTaskRunners decides by looking at the stored factories.
    RegressionFactory() = std::move(f);
    RefreshTaskRunners();
}

void RefreshTaskRunners()
{
    // One command serves both table kinds, so clearing the two-way factory leaves the runner in
    // place while a three-way sheet exists. A two-way table then ends quietly at the factory test
    // in RunTwoWayAnalysisTask.
    const bool bReg = static_cast<bool>(RegressionFactory()) || Has3DRegressionSheet();
    CStdEditorDoc::SetAnalysisTask(ID_TASK_REGRESSION,
                                   bReg ? CStdEditorDoc::AnalysisTaskRunner(OnTaskRegression)
                                        : CStdEditorDoc::AnalysisTaskRunner());
    const bool bPred = static_cast<bool>(PredictionFactory()) || Has3DPredictionSheet();
    CStdEditorDoc::SetAnalysisTask(ID_TASK_PREDICT, bPred ? CStdEditorDoc::AnalysisTaskRunner(OnTaskPredict)
                                                          : CStdEditorDoc::AnalysisTaskRunner());
}

namespace {

bool IsThreeWay(const CStdEditorDoc& doc)
{
    return doc.GetRawData() && doc.GetRawData()->Is3DDataSet();
}

} // namespace

bool HasPcaSheet()
{
    return static_cast<bool>(PcaFactory());
}

bool HasRegressionSheet()
{
    return static_cast<bool>(RegressionFactory());
}

bool PrepareRawDataForAnalysis(CStdEditorDoc& doc)
{
    CRawData* pRawData = doc.GetRawData();
    if (!VCHECK_EXPR(pRawData != nullptr, "m_pRawData != NULL", "CStdEditorDoc::PrepareRawDataForAnalysis-1"))
        return false;
    // An exception in one step skips the steps after it, and the false answer stops the task
    // before a sheet is built.
    try {
        pRawData->SetupRawVectorNumbers();
        doc.UpdateSelSamSet(pRawData->GetSamSets());
        doc.UpdateSelVarSet(pRawData->GetVarSets());
        pRawData->UpdatePredefinedSets();
        return true;
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
        return false;
    }
}

void DoAnalysis(CStdEditorDoc& doc, CStdAnalInfoManager& manager)
{
    if (!VCHECK_EXPR(doc.GetRawData() != nullptr, "m_pRawData != NULL", "CStdEditorDoc::DoAnalysis-1"))
        return;
    try {
        // Happens before the dialog opens, so the view stays in standard order even when the user
        // cancels the sheet.
        if (IGridRenderer* pRenderer = doc.GetCurrentGridRenderer();
            pRenderer && pRenderer->GetSamSequence() == 1)
            if (IEditorView* pView = doc.GetCurrentView())
                pView->OnViewCommand(ID_VIEW_STANDARD_SAMPLE_SEQUENCE);
        // The lambda runs only after the dialog was confirmed and when an application core exists.
        anasheet::RunAnalysisAndView(doc, manager, [&](CAppCore& core) { core.DoAnalysis(&manager); });
    } catch (...) {
        ReportCaughtException("Analysis failed", std::current_exception());
    }
}

void RunTwoWayAnalysisTask(CStdEditorDoc& doc, const SheetFactory& factory)
{
    // The factory is tested first, so without a sheet the table isn't renumbered and its sets
    // aren't refreshed.
    if (!factory || !PrepareRawDataForAnalysis(doc))
        return;
    CRawData* pRawData = doc.GetRawData();
    std::unique_ptr<CAnaDlgs> pSheet = anasheet::MakeSheet(factory, *pRawData);
    if (!pSheet)
        return;
    // The manager gets a plain pointer while pSheet keeps ownership. Being declared earlier,
    // pSheet is destroyed after the manager; keep that order.
    CStdAnalInfoManager manager(pSheet.get(), pRawData, anasheet::AnalysisName(doc));
    DoAnalysis(doc, manager);
}

void OnTaskPca(CStdEditorDoc& doc)
{
    RunTwoWayAnalysisTask(doc, PcaFactory());
}

void OnTaskRegression(CStdEditorDoc& doc)
{
    if (IsThreeWay(doc))
        OnTask3DRegression(doc);
    else
        RunTwoWayAnalysisTask(doc, RegressionFactory());
}

void SetPredictionSheetFactory(SheetFactory f)
{
    PredictionFactory() = std::move(f);
    RefreshTaskRunners();
}

void OnTaskPredict(CStdEditorDoc& doc)
{
    if (IsThreeWay(doc))
        OnTask3DPredict(doc);
    else
        RunTwoWayAnalysisTask(doc, PredictionFactory());
}
