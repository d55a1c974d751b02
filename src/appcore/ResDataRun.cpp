/*
 * Adapts a calculator to the run interface of the application core. The methods here check the
 * general table types the core passes, convert them to those the calculator needs and forward the
 * call; a mismatch ends the run with an internal error exception.
 */
#include "appcore/ResDataRun.h"

#include "base/Assert.h"
#include "datatable/DataEventLog.h"
#include "datatable/RawData.h"
#include "results/Res3DData.h"
#include "results/ResModelData.h"

std::unique_ptr<CProgressDlgModel> CResDataRun::CreateAnalysisProgressDialog(const std::string& sRawDataName,
                                                                             int& nCtrlId)
{
    // The calculator writes the id through an int32_t pointer while the interface returns an int,
    // so a local carries it over.
    int32_t nId = 0;
    std::unique_ptr<CProgressDlgModel> dlg = m_calc.CreateAnalysisProgressDialog(sRawDataName, &nId);
    nCtrlId = nId;
    return dlg;
}

void CResDataRun::InitAnalysis(CData* pRawData, const CSet& samSet, const CSet& xVarSet, const CSet& yVarSet,
                               const CSet& keepOutSamSet, const CSet& keepOutXVarSet,
                               const CSet& keepOutYVarSet, const CSet& keepOutRefSamSet)
{
    // The cast also gives null for a null table, so the one check covers both cases.
    auto* pRaw = dynamic_cast<CRawData*>(pRawData);
    if (!VCHECK_EXPR(pRaw != nullptr, "pRawData->IsKindOf(RUNTIME_CLASS(CRawData))",
                     "CResDataRun::InitAnalysis-1"))
        throw CInternErrException();
    m_calc.InitAnalysis(pRaw, samSet, xVarSet, yVarSet, keepOutSamSet, keepOutXVarSet, keepOutYVarSet,
                        keepOutRefSamSet);
}

void CResDataRun::Init3DAnalysis(CData* pRawXData, CData* pRawYData, const CSet& samSet,
                                 const CSet& priXVarSet, const CSet& secXVarSet, const CSet& yVarSet,
                                 const CSet& keepOutSamSet, const CSet& keepOutPriXVarSet,
                                 const CSet& keepOutSecXVarSet, const CSet& keepOutYVarSet,
                                 const CSet& emptySet)
{
    auto* pX = dynamic_cast<CRawData*>(pRawXData);
    auto* pY = dynamic_cast<CRawData*>(pRawYData);
    auto* pRes = dynamic_cast<CRes3DData*>(&m_calc);
    // The Y table may be missing, but one that is given must have the right type.
    if (!VCHECK_EXPR(pX != nullptr && (pRawYData == nullptr || pY != nullptr), "pRawData != NULL",
                     "CResDataRun::Init3DAnalysis-1") ||
        !VCHECK_EXPR(pRes != nullptr, "pResData->IsKindOf(RUNTIME_CLASS(CRes3DData))",
                     "CResDataRun::Init3DAnalysis-2"))
        throw CInternErrException();
    // Secondary sets go before primary ones here, both for the variables and for those kept out;
    // all are of one type, so the compiler would not notice a swap.
    pRes->InitAnalysis(pX, pY, samSet, secXVarSet, priXVarSet, yVarSet, keepOutSamSet, keepOutSecXVarSet,
                       keepOutPriXVarSet, keepOutYVarSet, emptySet);
}

void CResDataRun::CopyModelEvents(CDataEventLog& log)
{
    auto* pModelRes = dynamic_cast<CResModelData*>(&m_calc);
    const CModel* pModel =
        pModelRes && !pModelRes->GetModelList().empty() ? pModelRes->GetModelList().front().get() : nullptr;
    if (!pModel) {
        // Without a first model the base class decides what is copied.
        CRunResult::CopyModelEvents(log);
        return;
    }
    // Members of the selection count from 1 and log positions from 0: a selection of 2 and 5
    // duplicates the events at positions 1 and 4.
    const CSet& sel = pModel->GetSelTransSet();
    for (int32_t i = 1; i <= sel.GetSize(); ++i)
        if (const CDataEvent* e =
                pModel->GetDataEventLog().GetEvent(static_cast<size_t>(sel.GetMemberFromIndex(i) - 1)))
            log.AddEvent(e->Duplicate());
}
