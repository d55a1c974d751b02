/*
 * Takes a scatter correction from the menu command to an undoable change of the table.
 * OnModifyTransformMSC builds scope, dialog and manager on its stack and passes the manager to
 * DoAnalysis. LaunchAnalysisDialog turns the dialog's calculator into the run, and
 * PostExitAnalysis takes the corrected block out of that calculator and submits it as a task. Both
 * steps read the same dialog and document through plain pointers, so these two must outlive the
 * manager.
 */
#include "setup/MSCAnalInfoManager.h"

#include "appcore/DocLinkHandler.h"
#include "appcore/ResDataRun.h"
#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "calc/ScatterCalc.h"
#include "editing/EditorCmdRules.h"
#include "editing/EditorScopeInfo.h"
#include "editing/MSCCommand.h"
#include "editing/StdEditorDoc.h"
#include "editing/TransTasks.h"
#include "eventlog/ScatterEvents.h"
#include "grid/GridData.h"
#include "matrix/SamProps.h"
#include "numeric/Msg.h"
#include "setup/AnalysisTasks.h"

// The base is initialised before the checks in the body run, so a null document has to be caught
// in the initialiser itself.
CMSCAnalInfoManager::CMSCAnalInfoManager(CMSCDlg* pDlg, CStdEditorDoc* pEditorDoc,
                                         const std::string& sRawDataName)
    : CStdAnalInfoManager(nullptr, pEditorDoc ? pEditorDoc->GetRawData() : nullptr, sRawDataName),
      m_pDlg(pDlg), m_pEditorDoc(pEditorDoc)
{
    VCHECK_EXPR(pDlg != nullptr, "ApAnalDlg != NULL", "CMSCAnalInfoManager::CMSCAnalInfoManager-1");
    VCHECK_EXPR(pEditorDoc != nullptr, "ApEditorDoc != NULL", "CMSCAnalInfoManager::CMSCAnalInfoManager-2");
}

CRunResult* CMSCAnalInfoManager::GetResData()
{
    return m_pRun.get();
}

// Gives a copy of the dialog's current set; without a dialog or a chosen set the answer is an
// empty set, not an error.
CSet CMSCAnalInfoManager::GetSamSet()
{
    return m_pDlg && m_pDlg->GetSamSet() ? *m_pDlg->GetSamSet() : CSet("");
}

CSet CMSCAnalInfoManager::GetXVarSet()
{
    return m_pDlg && m_pDlg->GetVarSet() ? *m_pDlg->GetVarSet() : CSet("");
}

// Answers 1 when a run is ready, 2 when the dialog was left without OK or made no calculator, and
// 0 when dialog or document is missing.
int CMSCAnalInfoManager::LaunchAnalysisDialog()
{
    if (!VCHECK_EXPR(m_pDlg != nullptr && m_pEditorDoc != nullptr, "m_pAnalDlg != NULL",
                     "CMSCAnalInfoManager::LaunchAnalysisDialog-1"))
        return 0;
    if (!RunEditDlg(*m_pDlg))
        return 2;
    std::unique_ptr<CResMSCData> pCalc = m_pDlg->TakeResData();
    if (!VCHECK_EXPR(pCalc != nullptr, "pResData != NULL", "CMSCAnalInfoManager::LaunchAnalysisDialog-2"))
        return 2;
    // Has to be read before the calculator is moved into the run below, since pCalc is null
    // afterwards.
    m_bEMSC = dynamic_cast<CResEMSCCalc*>(pCalc.get()) != nullptr;
    CRawData* pTable = m_pEditorDoc->GetRawData();
    // Samples count from 1. Each one with properties is coded again, so a sample taken out of the
    // test set loses its old -1: three samples with test set {2} get 1, -1, 1.
    for (int32_t i = 1; pTable && i <= pTable->GetNumSam(); ++i)
        if (CSamProps* p = pTable->GetSamProps(i))
            p->SetTestSampleCode(m_pDlg->m_TestSamSet.HasMember(i) ? -1 : 1);
    m_pRun = std::make_unique<CResDataRun>(std::move(pCalc));
    m_nModifiedFlags = 0x8000;
    return 1;
}

// For MSC the wording depends on the result type: a complete result is a model, anything else is
// offered as coefficients.
std::string CMSCAnalInfoManager::AskSaveResult()
{
    if (IsEMSC())
        return "Do you want to save your EMSC model?";
    const auto* p = dynamic_cast<const CResMSCData*>(GetResult());
    return p && p->GetResultType() == MSC_RES_COMPLETE ? "Do you want to save your MSC model?"
                                                       : "Do you want to save your MSC coefficients?";
}

void CMSCAnalInfoManager::PostExitAnalysis()
{
    auto* pResult = dynamic_cast<CResMSCData*>(GetResult());
    auto* pMSC = dynamic_cast<CResMSCCalc*>(pResult);
    auto* pEMSC = dynamic_cast<CResEMSCCalc*>(pResult);
    if ((!pMSC && !pEMSC) || !m_pEditorDoc || !m_pDlg)
        return;
    // The block leaves the calculator even if the run did not complete; the return on status 0
    // then simply frees it.
    std::unique_ptr<CFloatArray> pModel = pMSC ? pMSC->TakeCorrectedX() : pEMSC->TakeCorrectedX();
    if (m_nRunStatus == 0)
        return;
    // Stays null when the calculator holds no corrected block; the steps after the submit then
    // skip the task.
    CTransMSCTask* pTask = nullptr;
    if (pModel) {
        CSet* pSamSet = m_pEditorDoc->GetSamSet(m_pDlg->sSamSetName);
        CSet* pVarSet = m_pEditorDoc->GetVarSet(m_pDlg->sVarSetName);
        if (!VCHECK_EXPR(pSamSet != nullptr, "pSamSet != NULL", "CMSCAnalInfoManager::PostExitAnalysis-5") ||
            !VCHECK_EXPR(pVarSet != nullptr, "pVarSet != NULL", "CMSCAnalInfoMnager::PostExitAnalysis-6"))
            return;
        const std::unique_ptr<CSet> pTest = pResult->GetTestSamSet();
        auto task = std::make_unique<CTransMSCTask>(
            *pVarSet, *pSamSet, std::move(pModel), pResult->GetModelType(), pResult->GetResultType(), *pTest,
            pResult->GetVarSet(), pResult->GetUsedMSCModelFileName().c_str());
        if (pEMSC) {
            // The kept-out set comes from the calculator's own member. The info must reach the
            // task before the submit, which gives the task away.
            SEMSCInfo info{pEMSC->GetRefSpectrumSamSet(), pEMSC->GetGoodSpectraSamSet(),
                           pEMSC->GetBadSpectraSamSet(), pEMSC->KeptOutOfTransSamSet};
            task->SetEMSCInfo(&info);
        }
        // Kept because the move empties `task`; it is used again only after a successful submit.
        pTask = task.get();
        if (!m_pEditorDoc->SubmitTask(std::move(task), "Unable to proceed"))
            return;
    }
    m_pEditorDoc->SetModified(MODIFY_VALUES);
    if (CDocLinkHandler* h = m_pEditorDoc->GetDocLinkHandler())
        h->NOTIFY_DataChanged(h);
    // The table is already changed and its dependents told, so declining to save leaves the
    // correction in place, without a result file name.
    m_bResultSaved = SaveResultToFile();
    if (!m_bResultSaved)
        return;
    const std::string sFile = pResult->GetFileName();
    // The last event of the log is taken as this transformation, so nothing may add an event
    // between the submit and this point.
    const auto& events = m_pEditorDoc->GetRawData()->GetEventLog().GetEvents();
    auto* pEvent = events.empty() ? nullptr : dynamic_cast<CScatterTransEvent*>(events.back().get());
    if (!VCHECK_EXPR(pEvent != nullptr, "pMSCEvent != NULL", "CMSCAnalInfoManager::PostExitAnalysis-11"))
        return;
    // The file name is known only after the save, so event and task receive it late and both name
    // the same file.
    pEvent->SetResultFileName(sFile.c_str());
    if (pTask)
        pTask->SetResultFileName(sFile.c_str());
}

void OnModifyTransformMSC(CStdEditorDoc& doc)
{
    if (!PrepareRawDataForAnalysis(doc))
        return;
    try {
        CRawData* pTable = doc.GetRawData();
        if (!pTable)
            return;
        CEditorScopeInfo scope(&doc);
        CMSCDlg dlg(pTable);
        dlg.pScopeInfo = &scope;
        dlg.m_TestSamSet = CollectTestSamples(*pTable);
        // A document without a path lends its title as the data name.
        CMSCAnalInfoManager manager(&dlg, &doc,
                                    doc.GetPathName().empty() ? doc.GetTitle() : doc.GetPathName());
        DoAnalysis(doc, manager);
    } catch (...) {
        // Whatever the dialog or the run throws is reported here and does not leave the command.
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}

void RegisterMSCCommand()
{
    CStdEditorDoc::SetAnalysisTask(ID_MODIFY_TRANSFORM_MSC, OnModifyTransformMSC);
}
