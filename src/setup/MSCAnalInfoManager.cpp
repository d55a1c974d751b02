#include "setup/MSCAnalInfoManager.h"

#include "appcore/DocLinkHandler.h"
#include "appcore/ResDataRun.h"
#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "calc/ScatterCalc.h"
#include "editing/EditorCmdRules.h"
#include "editing/StdEditorDoc.h"
#include "editing/TransTasks.h"
#include "eventlog/ScatterEvents.h"
#include "grid/GridData.h"
#include "matrix/SamProps.h"
#include "numeric/Msg.h"
#include "setup/AnalysisTasks.h"

CMSCAnalInfoManager::CMSCAnalInfoManager(SMSCRequest* pRequest, CStdEditorDoc* pEditorDoc,
                                         const std::string& sRawDataName)
    : CStdAnalInfoManager(nullptr, pEditorDoc ? pEditorDoc->GetRawData() : nullptr, sRawDataName),
      m_pRequest(pRequest), m_pEditorDoc(pEditorDoc)
{
    VCHECK_EXPR(pRequest != nullptr, "ApAnalDlg != NULL", "CMSCAnalInfoManager::CMSCAnalInfoManager-1");
    VCHECK_EXPR(pEditorDoc != nullptr, "ApEditorDoc != NULL", "CMSCAnalInfoManager::CMSCAnalInfoManager-2");
}

CRunResult* CMSCAnalInfoManager::GetResData()
{
    return m_pRun.get();
}

CSet CMSCAnalInfoManager::GetSamSet()
{
    return m_pRequest ? m_pRequest->samSet : CSet("");
}

CSet CMSCAnalInfoManager::GetXVarSet()
{
    return m_pRequest ? m_pRequest->varSet : CSet("");
}

int CMSCAnalInfoManager::LaunchAnalysisDialog()
{
    if (!VCHECK_EXPR(m_pRequest != nullptr && m_pEditorDoc != nullptr, "m_pAnalDlg != NULL",
                     "CMSCAnalInfoManager::LaunchAnalysisDialog-1"))
        return 0;
    const MSCDialogRunner* pRun = GetMSCDialog();
    if (!pRun || !(*pRun)(*m_pRequest))
        return 2;
    // A form that let bad answers through is refused here, before anything changes.
    if (const std::string sError = CheckMSCRequest(*m_pRequest); !sError.empty()) {
        InformationMsg("%s", sError.c_str());
        return 2;
    }
    CRawData* pTable = m_pEditorDoc->GetRawData();
    for (int32_t i = 1; pTable && i <= pTable->GetNumSam(); ++i)
        if (CSamProps* p = pTable->GetSamProps(i))
            p->SetTestSampleCode(m_pRequest->testSams.HasMember(i) ? -1 : 1);
    auto pCalc = std::make_unique<CResMSCCalc>();
    pCalc->Initialize();
    pCalc->SetModelType(m_pRequest->nFunction + 1);
    if (m_pRequest->bUseModel) {
        pCalc->SetResultType(MSC_RES_COEFFS_ONLY);
        pCalc->SetUsedMSCModelFileName(m_pRequest->sModelFile);
    } else {
        pCalc->SetResultType(MSC_RES_COMPLETE);
        pCalc->GetVarSet() = m_pRequest->omitVars;
    }
    m_pRun = std::make_unique<CResDataRun>(std::move(pCalc));
    m_nModifiedFlags = 0x8000;
    return 1;
}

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
    auto* pCalc = dynamic_cast<CResMSCCalc*>(GetResult());
    if (!pCalc || !m_pEditorDoc)
        return;
    std::unique_ptr<CFloatArray> pModel = pCalc->TakeCorrectedX();
    if (m_nRunStatus == 0)
        return;
    CTransMSCTask* pTask = nullptr;
    if (pModel) {
        CSet* pSamSet = m_pEditorDoc->GetSamSet(m_pRequest->sSamSetName);
        CSet* pVarSet = m_pEditorDoc->GetVarSet(m_pRequest->sVarSetName);
        if (!VCHECK_EXPR(pSamSet != nullptr, "pSamSet != NULL", "CMSCAnalInfoManager::PostExitAnalysis-5") ||
            !VCHECK_EXPR(pVarSet != nullptr, "pVarSet != NULL", "CMSCAnalInfoMnager::PostExitAnalysis-6"))
            return;
        const std::unique_ptr<CSet> pTest = pCalc->GetTestSamSet();
        auto task = std::make_unique<CTransMSCTask>(
            *pVarSet, *pSamSet, std::move(pModel), pCalc->GetModelType(), pCalc->GetResultType(), *pTest,
            pCalc->GetVarSet(), pCalc->GetUsedMSCModelFileName().c_str());
        pTask = task.get();
        if (!m_pEditorDoc->SubmitTask(std::move(task), "Unable to proceed"))
            return;
    }
    m_pEditorDoc->SetModified(MODIFY_VALUES);
    if (CDocLinkHandler* h = m_pEditorDoc->GetDocLinkHandler())
        h->NOTIFY_DataChanged(h);
    m_bResultSaved = SaveResultToFile();
    if (!m_bResultSaved)
        return;
    const std::string sFile = pCalc->GetFileName();
    const auto& events = m_pEditorDoc->GetRawData()->GetEventLog().GetEvents();
    auto* pEvent = events.empty() ? nullptr : dynamic_cast<CDataTransMSCEvent*>(events.back().get());
    if (!VCHECK_EXPR(pEvent != nullptr, "pMSCEvent != NULL", "CMSCAnalInfoManager::PostExitAnalysis-11"))
        return;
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
        SMSCRequest q;
        q.nNumSams = pTable->GetNumSam();
        q.nNumVars = pTable->GetNumVar();
        for (const auto& p : doc.GetSamSets())
            if (p) {
                q.samSetNames.push_back(p->GetSetName());
                q.samSetMembers.push_back(*p);
            }
        for (const auto& p : doc.GetVarSets())
            if (p) {
                q.varSetNames.push_back(p->GetSetName());
                q.varSetMembers.push_back(*p);
            }
        ChooseMSCSets(q, q.samSetNames.empty() ? std::string() : q.samSetNames.front(),
                      q.varSetNames.empty() ? std::string() : q.varSetNames.front());
        q.testSams = CollectTestSamples(*pTable);
        CMSCAnalInfoManager manager(&q, &doc, doc.GetPathName().empty() ? doc.GetTitle() : doc.GetPathName());
        DoAnalysis(doc, manager);
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}

void RegisterMSCCommand()
{
    CStdEditorDoc::SetAnalysisTask(ID_MODIFY_TRANSFORM_MSC, OnModifyTransformMSC);
}
