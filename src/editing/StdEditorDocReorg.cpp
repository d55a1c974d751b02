// The commands of the data-table document that change the table's shape or order without changing
// its values: Reduce and Transpose of Modify > Transform, the sorts, Shift Variables, the reverses,
// and the swaps and toggling of a three-way table's layouts.

#include "editing/StdEditorDoc.h"

#include "appcore/DocLinkHandler.h"
#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "datatable/Raw3DData.h"
#include "editdlgs/ReorgDlgs.h"
#include "editing/EditorScopeInfo.h"
#include "editing/FullTransTasks.h"
#include "editing/ReorgTasks.h"
#include "grid/GridData.h"
#include "grid/GridRenderer.h"
#include "numeric/Msg.h"
#include "platform/UserHooks.h"
#include "scopes/SortSets.h"
#include "sets/SetTypes.h"

#include <algorithm>
#include <chrono>
#include <thread>

// ---- helpers ------------------------------------------------------------------------------------

namespace {

void NotifyNewSize(CStdEditorDoc& doc)
{
    CDocLinkHandler* h = doc.GetDocLinkHandler();
    CGridRenderer* r = doc.GetCoreRenderer();
    if (h && r)
        h->NOTIFY_NewSize(h, r->GetNumCols(), r->GetNumRows());
}

void NotifyNewData(CStdEditorDoc& doc)
{
    if (CDocLinkHandler* h = doc.GetDocLinkHandler())
        h->NOTIFY_DataChanged(h);
}

} // namespace

// ---- Reduce and Transpose -----------------------------------------------------------------------

void CStdEditorDoc::OnModifyTransformReduce()
{
    CGridRenderer* r = GetCoreRenderer();
    if (!VCHECK(r != nullptr, "CStdEditorDoc::OnModifyTransformReduce-3"))
        return;
    const char* sAction = "Unable to reduce";
    try {
        CEditorScopeInfo scope(this);
        CReduceDlg dlg;
        dlg.pScopeInfo = &scope;
        if (!RunEditDlg(dlg))
            return;
        CSet* pSamSet = GetSamSet(dlg.sSamSetName);
        CSet* pVarSet = GetVarSet(dlg.sVarSetName);
        if (!VCHECK_EXPR(pSamSet != nullptr, "pSamSet != NULL", "CStdEditorDoc::OnModifyTransformReduce-1") ||
            !VCHECK_EXPR(pVarSet != nullptr, "pVarSet != NULL", "CStdEditorDoc::OnModifyTransformReduce-2"))
            return;
        // Screen rows to the samples they show.
        CSet ordered = *pSamSet;
        std::vector<uint32_t> rowMap(size_t(std::max(0, r->GetNumRows())));
        for (int32_t n = 1; n <= r->GetNumRows(); ++n)
            rowMap[size_t(n - 1)] = uint32_t(r->RemapRowNo(n));
        ordered.RemapForward(rowMap);
        const int32_t nCols = r->GetNumCols(), nRows = r->GetNumRows();
        std::unique_ptr<CEditorTask> task;
        if (dlg.m_nReduceAlong == 0)
            task =
                std::make_unique<CTransRedVarsTask>(nCols, nRows, *pVarSet, ordered, dlg.m_nReductionFactor);
        else
            task =
                std::make_unique<CTransRedSamsTask>(nCols, nRows, *pVarSet, ordered, dlg.m_nReductionFactor);
        if (!SubmitTask(std::move(task), sAction))
            return;
        SetModified(MODIFY_STRUCTURE | MODIFY_VALUES | MODIFY_NAMES);
        NotifyNewSize(*this);
    } catch (...) {
        ReportCaughtException(sAction, std::current_exception());
    }
}

void CStdEditorDoc::OnModifyTransformTranspose()
{
    CGridRenderer* r = GetCoreRenderer();
    if (!VCHECK(r != nullptr, "CStdEditorDoc::OnModifyTransformTranspose-1"))
        return;
    const char* sAction = "Unable to transpose";
    try {
        // The hidden sets go before the task copies the table: Undo does not bring them back.
        RemoveHiddenSets();
        if (!SubmitTask(std::make_unique<CTransTransposeTask>(r->GetNumCols(), r->GetNumRows()), sAction))
            return;
        SetModified(MODIFY_STRUCTURE | MODIFY_NAMES);
        NotifyNewSize(*this);
    } catch (...) {
        ReportCaughtException(sAction, std::current_exception());
    }
}

// ---- sorting and reversing ----------------------------------------------------------------------

namespace {

/// The end of every sort and reverse command after its task.
void FinishReorg(CStdEditorDoc& doc)
{
    doc.SetModified(MODIFY_NAMES | MODIFY_VALUES);
    NotifyNewData(doc);
}

} // namespace

void CStdEditorDoc::OnModifySortsamples()
{
    const char* sAction = "Unable to sort samples";
    try {
        CGridRenderer* r = GetCoreRenderer();
        if (!r || !m_pRawData)
            return;
        CEditorScopeInfo scope(this);
        CSortSamsDlg dlg;
        dlg.pScopeInfo = &scope;
        dlg.m_cVarNames = ColumnNames();
        dlg.m_nInitKeyVar = r->RemapColNo(r->GetCursorPos().x);
        if (!RunEditDlg(dlg))
            return;
        CSet* pSamSet = GetSamSet(dlg.sSamSetName);
        if (!VCHECK_EXPR(pSamSet != nullptr, "pSamSet != NULL", "CStdEditorDoc::OnModifySortsamples-1"))
            return;
        const int32_t nFirstKey = dlg.m_nFirstKey, nSecondKey = dlg.m_nSecondKey;
        const CSet sams = *pSamSet;
        const bool bAscending = dlg.m_nSortOrder == 0;
        const bool bValues = dlg.m_nSortBy == 1;
        CPermutation perm = bValues ? m_pRawData->SortSamplesByValues(sams, nFirstKey, nSecondKey, bAscending)
                                    : m_pRawData->SortSamplesByNames(sams, bAscending);
        if (!VCHECK(int32_t(perm.size()) == sams.GetSize() && !perm.empty(),
                    "CStdEditorDoc::OnModifySortsamples-2"))
            return;
        if (!SubmitTask(std::make_unique<CTransSortSamsTask>(sams, perm,
                                                             bValues ? SORT_ON_VALUES : SORT_ON_NAMES,
                                                             bAscending, nFirstKey, nSecondKey),
                        sAction))
            return;
        FinishReorg(*this);
    } catch (...) {
        ReportCaughtException(sAction, std::current_exception());
    }
}

void CStdEditorDoc::SortBySets(bool bSamples)
{
    const char* sAction = bSamples ? "Unable to sort samples by sets" : "Unable to sort variables by sets";
    try {
        if (!m_pRawData)
            return;
        // The user's non-empty sets in list order: counted while disjoint, noted when one overlaps.
        int32_t nCount = 0;
        bool bOverlap = false;
        CSet all;
        for (const auto& p : bSamples ? GetSamSets() : GetVarSets()) {
            const int32_t t = p->GetSetType();
            if ((t != SET_ANY && t != SET_ANYVARS && t != SET_ANYSAMS) || p->IsEmpty())
                continue;
            if (!CSet::Intersection(all, *p).IsEmpty())
                bOverlap = true;
            else
                ++nCount;
            all += *p;
        }
        const char* sKind = bSamples ? "sample" : "variable";
        if (nCount == 0) {
            InformationMsg("You must have at least one non-empty user-defined %s set to perform this "
                           "operation.\nPlease open the Set Editor and create one or more %s sets.",
                           sKind, sKind);
            return;
        }
        const int32_t n = bSamples ? m_pRawData->GetNumSam() : m_pRawData->GetNumVar();
        const CSet whole(1, n);
        CPermutation perm;
        if (bOverlap) {
            CEditorScopeInfo scope(this);
            CSortSamSetsDlg dlg(&scope, bSamples ? SET_ANYSAMS : SET_ANYVARS,
                                bSamples ? "Select Sample Sets To Sort" : "Select Variable Sets To Sort");
            if (dlg.DoModal() != plat::IDOK)
                return;
            perm = bSamples ? m_pRawData->SortSamplesBySets(whole, dlg.GetSelectedSets())
                            : m_pRawData->SortVariablesBySets(whole, dlg.GetSelectedSets());
        } else {
            perm = bSamples ? m_pRawData->SortSamplesBySets(whole, nullptr)
                            : m_pRawData->SortVariablesBySets(whole, nullptr);
        }
        if (!VCHECK(int32_t(perm.size()) == n, "CStdEditorDoc::SortBySets-1"))
            return;
        std::unique_ptr<CEditorTask> task;
        if (bSamples)
            task = std::make_unique<CTransSortSamsTask>(whole, perm, SORT_BY_SETS, false, 0, 0);
        else
            task = std::make_unique<CTransSortVarsTask>(whole, perm, SORT_BY_SETS, false, 0, 0);
        if (!SubmitTask(std::move(task), sAction))
            return;
        FinishReorg(*this);
        if (bOverlap) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            InformationMsg("The user-defined %s sets have been sorted successfully.", sKind);
        }
    } catch (...) {
        ReportCaughtException(sAction, std::current_exception());
    }
}

void CStdEditorDoc::OnModifySortsamplesbysets()
{
    SortBySets(true);
}

void CStdEditorDoc::OnModifySortvariablesbysets()
{
    SortBySets(false);
}

void CStdEditorDoc::Reverse(bool bSamples)
{
    const char* sAction = bSamples ? "Unable to reverse sample order" : "Unable to reverse variable order";
    try {
        if (!m_pRawData)
            return;
        const CSet whole(1, bSamples ? m_pRawData->GetNumSam() : m_pRawData->GetNumVar());
        CPermutation perm =
            bSamples ? m_pRawData->ReverseSamOrder(whole) : m_pRawData->ReverseVarOrder(whole);
        if (!VCHECK(int32_t(perm.size()) == whole.GetSize() && !perm.empty(), "CStdEditorDoc::Reverse-1"))
            return;
        std::unique_ptr<CEditorTask> task;
        if (bSamples)
            task = std::make_unique<CTransRevSamOrderTask>(whole, perm);
        else
            task = std::make_unique<CTransRevVarOrderTask>(whole, perm);
        if (!SubmitTask(std::move(task), sAction))
            return;
        FinishReorg(*this);
    } catch (...) {
        ReportCaughtException(sAction, std::current_exception());
    }
}

void CStdEditorDoc::OnModifyReversesampleorder()
{
    Reverse(true);
}

void CStdEditorDoc::OnModifyReversevariableorder()
{
    Reverse(false);
}

// ---- Shift Variables ----------------------------------------------------------------------------

void CStdEditorDoc::OnModifyShiftvariables()
{
    const char* sAction = "Unable to shift variables";
    try {
        CGridRenderer* r = GetCoreRenderer();
        if (!r || !m_pRawData)
            return;
        CSamProps props;
        props.Initialize();
        CEditorScopeInfo scope(this);
        CShiftVarsDlg dlg;
        dlg.pScopeInfo = &scope;
        if (!RunEditDlg(dlg))
            return;
        CSet* pVarSet = GetVarSet(dlg.sVarSetName);
        if (!VCHECK_EXPR(pVarSet != nullptr, "pVarSet != NULL", "CStdEditorDoc::OnModifyShiftvariables-1"))
            return;
        if (!SubmitTask(std::make_unique<CTransShiftVarsTask>(r->GetNumCols(), r->GetNumRows(), *pVarSet,
                                                              props, dlg.m_nShiftUnits,
                                                              dlg.m_nShiftDirection == 0 ? 0 : 1),
                        sAction))
            return;
        RecalcLayoutInAllViews();
        UpdateAllViews(nullptr, HINT_ALL);
        SetModified(MODIFY_NAMES | MODIFY_VALUES | MODIFY_STRUCTURE);
        NotifyNewData(*this);
    } catch (...) {
        ReportCaughtException(sAction, std::current_exception());
    }
}

// ---- three-way layouts --------------------------------------------------------------------------

bool CStdEditorDoc::RunSwapTask(int32_t nSwapOption)
{
    const char* sAction = "Unable to swap 3-D layout";
    try {
        CGridRenderer* r = GetCoreRenderer();
        if (!r || !m_pRawData || !m_pRawData->Is3DDataSet())
            return false;
        std::unique_ptr<CEditorTask> task;
        if (nSwapOption == 0)
            task = std::make_unique<CTransSwap3DLayoutTask>(r->GetNumCols(), r->GetNumRows());
        else
            task = std::make_unique<CTransSwapAll3DLayoutTask>(r->GetNumCols(), r->GetNumRows(), nSwapOption);
        if (!SubmitTask(std::move(task), sAction))
            return false;
        SetModified(MODIFY_NAMES | MODIFY_VALUES | MODIFY_STRUCTURE);
        return true;
    } catch (...) {
        ReportCaughtException(sAction, std::current_exception());
    }
    return false;
}

void CStdEditorDoc::OnModifySwap3dlayout()
{
    RunSwapTask(0);
}

namespace {

int32_t SwapOptionOf(int32_t nCommandId)
{
    switch (nCommandId) {
    case 39098:
        return 2;
    case 39096:
        return 3;
    case 39097:
        return 4;
    case 39099:
        return 6;
    case 39100:
        return 7;
    case 39101:
        return 8;
    default:
        return 0;
    }
}

} // namespace

void CStdEditorDoc::OnModifySwapSamsVars(int32_t nCommandId)
{
    const int32_t nOption = SwapOptionOf(nCommandId);
    if (!VCHECK(nOption != 0, "CStdEditorDoc::OnModifySwapSamsVars-1"))
        return;
    const bool b3D = m_pRawData && m_pRawData->Is3DDataSet();
    // A swap that failed changed nothing: the toggle stays where it was.
    if (b3D && !RunSwapTask(nOption))
        return;
    m_nToggleLayout = nOption;
}

void CStdEditorDoc::OnModifyToggle3dlayouts()
{
    if (auto* t3 = dynamic_cast<CRaw3DData*>(m_pRawData); t3 && m_nToggleLayout == 0)
        m_nToggleLayout = t3->IsOV2DataLayout() ? DL_OV2 : DL_O2V;
    // The command of each arrangement's next step.
    auto swapLayout = [this] {
        if (RunSwapTask(0))
            m_bToggleSwapped = false;
    };
    switch (m_nToggleLayout) {
    case 1:
    case 4:
        if (m_nToggleLayout == 4 && !m_bToggleSwapped) {
            swapLayout();
            break;
        }
        OnModifySwapSamsVars(39098);
        break;
    case 2:
        OnModifySwapSamsVars(39096);
        break;
    case 3:
        if (m_bToggleSwapped) {
            swapLayout();
        } else {
            OnModifySwapSamsVars(39097);
            m_bToggleSwapped = m_nToggleLayout == 4;
        }
        break;
    case 5:
    case 8:
        if (m_nToggleLayout == 8 && !m_bToggleSwapped) {
            swapLayout();
            break;
        }
        OnModifySwapSamsVars(39099);
        break;
    case 6:
        OnModifySwapSamsVars(39100);
        break;
    case 7:
        if (m_bToggleSwapped) {
            swapLayout();
        } else {
            OnModifySwapSamsVars(39101);
            m_bToggleSwapped = m_nToggleLayout == 8;
        }
        break;
    default:
        PlainMsg(" Toggling Failed");
        break;
    }
}
