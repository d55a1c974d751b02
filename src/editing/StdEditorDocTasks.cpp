// The task commands of the data-table document: Undo and Redo, the transformations of
// Modify > Transform, filling missing values (by command, by the user's defaults and right after
// opening) and the K-means clustering.

#include "editing/StdEditorDoc.h"

#include "appcore/AppCore.h"
#include "appcore/DocLinkHandler.h"
#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "base/Hourglass.h"
#include "datatable/Raw3DData.h"
#include "editdlgs/FillMissDlg.h"
#include "editdlgs/TransformDlgs.h"
#include "editing/EditTasks.h"
#include "editing/EditorCmdRules.h"
#include "editing/EditorScopeInfo.h"
#include "editing/EditorTask.h"
#include "editing/TransTasks.h"
#include "grid/GridData.h"
#include "matrix/MatrixInfo.h"
#include "platform/UserHooks.h"
#include "store/UserDefs.h"

#include <functional>
#include <map>
#include <utility>

/// One transformation command: its handler's name, its dialog and how the dialog's answers make
/// the task (variable set first, sample set second).
struct STransCommand {
    const char* sHandler;
    CEditScopeDlg* pDlg;
    std::function<std::unique_ptr<CEditorTask>(const CSet& vars, const CSet& sams)> make;
};

namespace {

ClusterSheetRunner& ClusterSheet()
{
    static ClusterSheetRunner r;
    return r;
}

FillMissInfoAsker& InfoAsker()
{
    static FillMissInfoAsker a;
    return a;
}

AutoFillSetupAsker& SetupAsker()
{
    static AutoFillSetupAsker a;
    return a;
}

/// Reports a failure of a task: a refusal of the table with its own text (nothing when it was
/// shown already), anything else with the action phrase.
void ReportTaskFailure(const char* sAction, std::exception_ptr pE)
{
    try {
        std::rethrow_exception(pE);
    } catch (const CTaskStatusException& e) {
        if (!e.GetText().empty())
            plat::Hooks().MessageBox(e.GetText() + "\n\n" + sAction, plat::MB_OK | plat::MB_ICONEXCLAMATION,
                                     0);
    } catch (...) {
        ReportCaughtException(sAction, std::current_exception());
    }
}

CUserDefs* Defs()
{
    return pAppCore ? pAppCore->GetCurUserDefs() : nullptr;
}

/// The table number at a position (from 1) of a set.
int32_t MemberAt(const CSet& s, int32_t nPos)
{
    return nPos >= 1 ? s.GetMemberFromIndex(nPos) : 0;
}

} // namespace

// ---- tasks and undo -----------------------------------------------------------------------------

void CStdEditorDoc::DeleteUndoHistory()
{
    if (m_pTaskManager)
        m_pTaskManager->DeleteAll();
}

void CStdEditorDoc::RecalcLayoutInAllViews()
{
    // A change of shape gives the table a new value matrix: the grid is laid over it again.
    if (m_pGridData && m_pRawData)
        if (std::unique_ptr<CMatrixInfo> mi = m_pRawData->CreateMatrixInfo(0, false)) {
            m_pGridData->RemoveAllSubGrids();
            if (const auto* t3 = dynamic_cast<const CRaw3DData*>(m_pRawData))
                m_pGridData->AddSubGrid(std::move(mi), "", t3->GetNumPriVars(), t3->GetNumSecVars(),
                                        t3->GetNumPriSams(), t3->GetNumSecSams());
            else
                m_pGridData->AddSubGrid(std::move(mi), "");
        }
    UpdateAllViews(nullptr, HINT_RENDERER_CHANGED);
}

void CStdEditorDoc::KeepSelectionWithVectors()
{
    if (IGridRenderer* r = GetCurrentGridRenderer())
        r->SaveSelection();
}

bool CStdEditorDoc::SubmitTask(std::unique_ptr<CEditorTask> pTask, const char* sAction)
{
    KeepSelectionWithVectors();
    const CEditorTask* p = pTask.get();
    auto listed = [this, p] {
        return m_pTaskManager->GetNumDone() > 0 &&
               m_pTaskManager->GetTask(m_pTaskManager->GetNumDone() - 1) == p;
    };
    try {
        return m_pTaskManager->SubmitTask(std::move(pTask));
    } catch (...) {
        ReportTaskFailure(sAction, std::current_exception());
    }
    // A task that was performed and listed before a view failed still counts as done.
    return listed();
}

void CStdEditorDoc::OnModifyUndo()
{
    const bool bDims = m_pTaskManager->UndoChangesDimensions();
    KeepSelectionWithVectors();
    try {
        m_pTaskManager->Undo();
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
    if (CDocLinkHandler* h = GetDocLinkHandler(); h && m_pRawData) {
        if (bDims)
            h->NOTIFY_NewSize(h, m_pRawData->GetNumVar(), m_pRawData->GetNumSam());
        else
            h->NOTIFY_DataChanged(h);
    }
}

void CStdEditorDoc::OnModifyRedo()
{
    const bool bDims = m_pTaskManager->RedoChangesDimensions();
    KeepSelectionWithVectors();
    try {
        m_pTaskManager->Redo();
    } catch (...) {
        ReportTaskFailure("Unable to proceed", std::current_exception());
    }
    if (CDocLinkHandler* h = GetDocLinkHandler(); h && m_pRawData) {
        if (bDims)
            h->NOTIFY_NewSize(h, m_pRawData->GetNumVar(), m_pRawData->GetNumSam());
        else
            h->NOTIFY_DataChanged(h);
    }
}

// ---- Modify > Transform -------------------------------------------------------------------------

void CStdEditorDoc::RunTransformCommand(STransCommand& cmd)
{
    const std::string sTag = std::string("CStdEditorDoc::") + cmd.sHandler;
    try {
        CEditorScopeInfo scope(this);
        cmd.pDlg->pScopeInfo = &scope;
        if (!RunEditDlg(*cmd.pDlg))
            return;
        CSet* pSamSet = GetSamSet(cmd.pDlg->sSamSetName);
        CSet* pVarSet = GetVarSet(cmd.pDlg->sVarSetName);
        if (!VCHECK_EXPR(pSamSet != nullptr, "pSamSet != NULL", (sTag + "-1").c_str()) ||
            !VCHECK_EXPR(pVarSet != nullptr, "pVarSet != NULL", (sTag + "-2").c_str()))
            return;
        std::unique_ptr<CEditorTask> task = cmd.make(*pVarSet, *pSamSet);
        if (!task || !SubmitTask(std::move(task), "Unable to proceed"))
            return;
        SetModified(MODIFY_VALUES);
        if (CDocLinkHandler* h = GetDocLinkHandler())
            h->NOTIFY_DataChanged(h);
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}

void CStdEditorDoc::OnModifyTransformSmoothingMovingaverage()
{
    CSmoothMovAvgDlg d;
    d.nSegmentSize = 3;
    STransCommand c{"OnModifyTransformSmoothingMovingaverage", &d, [&d](const CSet& v, const CSet& s) {
                        return std::make_unique<CTransSmoothMAvTask>(v, s, d.nSegmentSize);
                    }};
    RunTransformCommand(c);
}

void CStdEditorDoc::OnModifyTransformSmoothingSgolay()
{
    CSmoothSGolayDlg d;
    d.nPolyOrder = 0;
    d.nLeftPoints = 1;
    d.nRightPoints = 1;
    STransCommand c{"OnModifyTransformSmoothingSgolay", &d, [&d](const CSet& v, const CSet& s) {
                        return std::make_unique<CTransSmoothSGoTask>(v, s, d.nLeftPoints, d.nRightPoints,
                                                                     d.nPolyOrder);
                    }};
    RunTransformCommand(c);
}

void CStdEditorDoc::OnModifyTransformSmoothingMedianFilter()
{
    CMedianFilterDlg d;
    d.nSegmentSize = 3;
    STransCommand c{"OnModifyTransformSmoothingMedianFilter", &d, [&d](const CSet& v, const CSet& s) {
                        return std::make_unique<CTransSmoothMFTask>(v, s, d.nSegmentSize);
                    }};
    RunTransformCommand(c);
}

void CStdEditorDoc::OnModifyTransformSmoothingGaussianFilter()
{
    CGaussianFilterDlg d;
    d.nSegmentSize = 3;
    STransCommand c{"OnModifyTransformSmoothingGaussianFilter", &d, [&d](const CSet& v, const CSet& s) {
                        return std::make_unique<CTransSmoothGaussianTask>(v, s, d.nSegmentSize);
                    }};
    RunTransformCommand(c);
}

std::vector<std::string> CStdEditorDoc::ColumnNames() const
{
    std::vector<std::string> names;
    for (int32_t c = 1; c <= (m_pGridData ? m_pGridData->GetNumCols() : 0); ++c) {
        const CName* n = m_pGridData->GetColName(c);
        names.push_back(n ? n->GetName() : std::string());
    }
    return names;
}

void CStdEditorDoc::OnModifyTransformNormalize()
{
    CNormalizeDlg d;
    d.nNormType = 0;
    d.cVarNames = ColumnNames();
    STransCommand c{"OnModifyTransformNormalize", &d,
                    [&d](const CSet& v, const CSet& s) -> std::unique_ptr<CEditorTask> {
                        switch (d.nNormType) {
                        case 0:
                            return std::make_unique<CTransNormAreaTask>(v, s);
                        case 1:
                            return std::make_unique<CTransNormUnitVectTask>(v, s);
                        case 2:
                            return std::make_unique<CTransNormMeanTask>(v, s);
                        case 3:
                            return std::make_unique<CTransNormMaxTask>(v, s);
                        case 4:
                            return std::make_unique<CTransNormRangeTask>(v, s);
                        default: {
                            auto t = std::make_unique<CTransNormPeakTask>(v, s, d.nPeakVarNo);
                            t->SetPeakVarPos(d.nPeakVar);
                            return t;
                        }
                        }
                    }};
    RunTransformCommand(c);
}

void CStdEditorDoc::OnModifyTransformSpectroscopic()
{
    CSpecTransDlg d;
    d.nTransType = 0;
    STransCommand c{"OnModifyTransformSpectroscopic", &d, [&d](const CSet& v, const CSet& s) {
                        // The unit conversions leave alone the variables whose names are no numbers.
                        const CSet excluded = d.cUnconvertedVars;
                        return std::make_unique<CTransSpectTask>(v, s, d.nTransType, d.bIncludeUnitInName,
                                                                 excluded);
                    }};
    RunTransformCommand(c);
}

void CStdEditorDoc::OnModifyTransformNoise()
{
    CNoiseDlg d;
    d.fPropNoise = 3.0f;
    d.fAddNoiseSDev = 0.0f;
    STransCommand c{"OnModifyTransformNoise", &d, [&d](const CSet& v, const CSet& s) {
                        return std::make_unique<CTransNoiseTask>(v, s, d.fPropNoise, d.fAddNoiseSDev);
                    }};
    RunTransformCommand(c);
}

void CStdEditorDoc::OnModifyTransformDerivationNorris()
{
    CDerivateNorrisDlg d;
    d.nSegmentSize = 3;
    d.nDifference = 2;
    STransCommand c{"OnModifyTransformDerivationNorris", &d, [&d](const CSet& v, const CSet& s) {
                        return std::make_unique<CTransDerivNorTask>(v, s, d.nSegmentSize, d.nDifference);
                    }};
    RunTransformCommand(c);
}

void CStdEditorDoc::OnModifyTransformDerivationNorrisGap()
{
    CDerivateNorrisGapDlg d;
    STransCommand c{"OnModifyTransformDerivationNorrisGap", &d, [&d](const CSet& v, const CSet& s) {
                        return std::make_unique<CTransDerivNorGapTask>(v, s, d.nDerivOrder, d.nGapSize);
                    }};
    RunTransformCommand(c);
}

void CStdEditorDoc::OnModifyTransformDerivationGapSegment()
{
    CDerivateGapSegmentDlg d;
    STransCommand c{"OnModifyTransformDerivationGapSegment", &d, [&d](const CSet& v, const CSet& s) {
                        return std::make_unique<CTransDerivGapSegmentTask>(v, s, d.nDerivOrder, d.nGapSize,
                                                                           d.nSegmentSize);
                    }};
    RunTransformCommand(c);
}

void CStdEditorDoc::OnModifyTransformDerivationSgolay()
{
    CDerivateSGolayDlg d;
    d.nPolyOrder = 2;
    d.nLeftPoints = 1;
    d.nRightPoints = 1;
    STransCommand c{"OnModifyTransformDerivationSgolay", &d, [&d](const CSet& v, const CSet& s) {
                        return std::make_unique<CTransDerivSGoTask>(v, s, d.nDerivOrder, d.nLeftPoints,
                                                                    d.nRightPoints, d.nPolyOrder);
                    }};
    RunTransformCommand(c);
}

void CStdEditorDoc::OnModifyTransformBaseline()
{
    CBaselineDlg d;
    d.m_bOffset = true;
    d.m_bCorrection = false;
    d.m_cVarNames = ColumnNames();
    STransCommand c{
        "OnModifyTransformBaseline", &d, [&d](const CSet& v, const CSet& s) {
            const int32_t nType = d.GetBaselineType();
            // The offset alone uses no correction variables: the first two stand in.
            const int32_t p1 = nType == 0 ? 1 : d.m_nFirstKey, p2 = nType == 0 ? 2 : d.m_nSecondKey;
            auto t = std::make_unique<CTransBaselineTask>(v, s, nType, MemberAt(v, p1), MemberAt(v, p2));
            t->SetFirstVarPos(p1);
            t->SetSecondVarPos(p2);
            return t;
        }};
    RunTransformCommand(c);
}

void CStdEditorDoc::OnModifyTransformCenterScale()
{
    CCenterScaleDlg d;
    d.m_bMeanCenter = true;
    d.m_bStdDeviationScale = false;
    STransCommand c{"OnModifyTransformCenterScale", &d, [&d](const CSet& v, const CSet& s) {
                        return std::make_unique<CTransCenterScaleTask>(v, s, d.GetCenterScaleType());
                    }};
    RunTransformCommand(c);
}

void CStdEditorDoc::OnModifyTransformSNV()
{
    CSNVDlg d;
    STransCommand c{"OnModifyTransformSNV", &d,
                    [](const CSet& v, const CSet& s) { return std::make_unique<CTransSNVTask>(v, s); }};
    RunTransformCommand(c);
}

bool CStdEditorDoc::OnEditorTaskCommand(int32_t nId)
{
    switch (nId) {
    case ID_MODIFY_UNDO:
        OnModifyUndo();
        return true;
    case ID_MODIFY_REDO:
        OnModifyRedo();
        return true;
    case ID_MODIFY_TRANSFORM_SMOOTHING_MOVINGAVERAGE:
        OnModifyTransformSmoothingMovingaverage();
        return true;
    case ID_MODIFY_TRANSFORM_SMOOTHING_SGOLAY:
        OnModifyTransformSmoothingSgolay();
        return true;
    case ID_MODIFY_TRANSFORM_SMOOTHING_MEDIANFILTER:
        OnModifyTransformSmoothingMedianFilter();
        return true;
    case ID_MODIFY_TRANSFORM_SMOOTHING_GAUSSIANFILTER:
        OnModifyTransformSmoothingGaussianFilter();
        return true;
    case ID_MODIFY_TRANSFORM_NORMALIZE:
        OnModifyTransformNormalize();
        return true;
    case ID_MODIFY_TRANSFORM_SPECTROSCOPIC:
        OnModifyTransformSpectroscopic();
        return true;
    case ID_MODIFY_TRANSFORM_NOISE:
        OnModifyTransformNoise();
        return true;
    case ID_MODIFY_TRANSFORM_DERIVATION_NORRIS:
        OnModifyTransformDerivationNorris();
        return true;
    case ID_MODIFY_TRANSFORM_DERIVATION_NORRISGAP:
        OnModifyTransformDerivationNorrisGap();
        return true;
    case ID_MODIFY_TRANSFORM_DERIVATION_GAPSEGMENT:
        OnModifyTransformDerivationGapSegment();
        return true;
    case ID_MODIFY_TRANSFORM_DERIVATION_SGOLAY:
        OnModifyTransformDerivationSgolay();
        return true;
    case ID_MODIFY_TRANSFORM_BASELINE:
        OnModifyTransformBaseline();
        return true;
    case ID_MODIFY_TRANSFORM_SNV:
        OnModifyTransformSNV();
        return true;
    case ID_MODIFY_TRANSFORM_CENTERSCALE:
        OnModifyTransformCenterScale();
        return true;
    case ID_EDIT_FILL_MISSING:
        OnEditFillMissing();
        return true;
    case ID_MODIFY_TRANSFORM_REDUCE:
        OnModifyTransformReduce();
        return true;
    case ID_MODIFY_TRANSFORM_TRANSPOSE:
        OnModifyTransformTranspose();
        return true;
    case ID_MODIFY_SORTSAMPLES:
        OnModifySortsamples();
        return true;
    case ID_MODIFY_SORTSAMPLESBYSETS:
        OnModifySortsamplesbysets();
        return true;
    case ID_MODIFY_SORTVARIABLESBYSETS:
        OnModifySortvariablesbysets();
        return true;
    case ID_MODIFY_SHIFTVARIABLES:
        OnModifyShiftvariables();
        return true;
    case ID_MODIFY_TRANSFORM_USERDEFINED:
        OnModifyTransformUserdefined();
        return true;
    case ID_MODIFY_TRANSFORM_USERDEFINED_ANALYSIS:
        OnModifyTransformUserdefinedAnalysis();
        return true;
    case ID_MODIFY_REVERSESAMPLEORDER:
        OnModifyReversesampleorder();
        return true;
    case ID_MODIFY_REVERSEVARIABLEORDER:
        OnModifyReversevariableorder();
        return true;
    case ID_MODIFY_SWAP3DLAYOUT:
        OnModifySwap3dlayout();
        return true;
    case ID_MODIFY_SWAP_PRIVAR_SAM:
    case ID_MODIFY_SWAP_SECVAR_SAM:
    case ID_MODIFY_SWAP_PRIVAR_SECVAR:
    case ID_MODIFY_SWAP_PRISAM_SECSAM:
    case ID_MODIFY_SWAP_PRISAM_VAR:
    case ID_MODIFY_SWAP_SECSAM_VAR:
        OnModifySwapSamsVars(nId);
        return true;
    case ID_MODIFY_TOGGLE3DLAYOUTS:
        OnModifyToggle3dlayouts();
        return true;
    case ID_FILE_DUPLICATE_ASNONDESIGN:
        OnFileDuplicateAsnondesign();
        return true;
    case ID_FILE_DUPLICATE_AS2D:
        OnFileDuplicateAs2D();
        return true;
    case ID_FILE_DUPLICATE_AS3D:
        OnFileDuplicateAs3D();
        return true;
    case ID_FILE_CONVERTVECTORTODATATABLE:
        OnFileConvertvectortodatatable();
        return true;
    case ID_TASK_CLUSTERING:
        DoClusterAnalysis();
        return true;
    case ID_MODIFY_TRANSFORM_MSC:
        OnModifyTransformMSC();
        return true;
    case ID_TASK_PCA:
        OnTaskPca();
        return true;
    case ID_TASK_REGRESSION:
        OnTaskRegression();
        return true;
    case ID_TASK_PREDICT:
        OnTaskPredict();
        return true;
    case ID_TASK_CLASSIFY:
    case ID_TASK_STATISTICS:
    case ID_TASK_MCR:
    case ID_TASK_RESPONSESURFACE:
    case ID_TASK_ANALYSISOFEFFECTS:
        if (const AnalysisTaskRunner* p = GetAnalysisTask(nId))
            (*p)(*this);
        return true;
    default:
        return false;
    }
}

// ---- missing values -----------------------------------------------------------------------------

namespace {

constexpr const char* kCannotFillText = "The selected vector(s) contain locked cells or levelled/mixture "
                                        "variables.\nFill missing cannot be performed on such vectors";

CSet AllVectors(int32_t n, int32_t nType)
{
    CSet s;
    if (n > 0)
        s.SetInterval(1, n);
    s.SetSetType(nType);
    return s;
}

} // namespace

void CStdEditorDoc::OnEditFillMissing()
{
    CFillMissDlg d(m_pRawData);
    d.pUserDefs = Defs();
    STransCommand c{"OnEditFillmissing", &d, [&d](const CSet& v, const CSet& s) {
                        const CUserDefs* defs = Defs();
                        return std::make_unique<CFillMissingTask>(v, s, d.nMethod, d.bScaleData,
                                                                  defs && defs->GetCenterData());
                    }};
    RunTransformCommand(c);
}

bool CStdEditorDoc::HasMissingValues()
{
    if (!m_pGridData)
        return false;
    const CSet sams = AllVectors(m_pGridData->GetNumRows(), SET_ANYSAMS);
    CSet vars;
    if (IGridRenderer* r = GetCurrentGridRenderer())
        vars = r->GetSelectedCols();
    if (vars.IsEmpty())
        vars = AllVectors(m_pGridData->GetNumCols(), SET_ANYVARS);
    if (sams.IsEmpty() || vars.IsEmpty())
        return false;
    return !m_pGridData->IsValidScope(vars, sams, false, true, true, true);
}

void CStdEditorDoc::FillMissingData()
{
    if (!VCHECK_EXPR(m_pRawData != nullptr && m_pGridData != nullptr, "m_pRawData != NULL",
                     "CStdEditorDoc::FillMissingData-1"))
        return;
    const CSet vars = AllVectors(m_pGridData->GetNumCols(), SET_ANYVARS);
    const CSet sams = AllVectors(m_pGridData->GetNumRows(), SET_ANYSAMS);
    if (vars.IsEmpty() || sams.IsEmpty())
        return;
    if (!m_pGridData->IsValidScope(vars, sams, true, false, false, false)) {
        plat::Hooks().MessageBox(kCannotFillText, plat::MB_OK, 0);
        return;
    }
    const CUserDefs* defs = Defs();
    const int32_t nMethod = defs ? defs->GetFillMissMethod() : 1;
    const bool bScale = defs ? defs->GetScaleData() : true;
    const bool bCenter = defs ? defs->GetCenterData() : false;
    const bool bNotify = defs ? defs->GetNotifyInfo() : true;
    // A failed fill was told to the user where it failed: nothing is listed or marked.
    if (!SubmitTask(std::make_unique<CFillMissingTask>(vars, sams, nMethod, bScale, bCenter),
                    "Fill Missing failed"))
        return;
    SetModified(MODIFY_VALUES);
    if (CDocLinkHandler* h = GetDocLinkHandler())
        h->NOTIFY_DataChanged(h);
    if (m_pRawData->isSuccess() && bNotify)
        plat::Hooks().MessageBox("Missing data was successfully filled in", plat::MB_OK, 0);
}

FillMissInfoAsker CStdEditorDoc::SetFillMissInfoAsker(FillMissInfoAsker asker)
{
    return std::exchange(InfoAsker(), std::move(asker));
}

AutoFillSetupAsker CStdEditorDoc::SetAutoFillSetupAsker(AutoFillSetupAsker asker)
{
    return std::exchange(SetupAsker(), std::move(asker));
}

void CStdEditorDoc::CheckMissingValuesOnOpen()
{
    if (!m_pRawData)
        return;
    if (!IsUnlocked()) {
        plat::Hooks().MessageBox(
            "This data set was locked by its creator. You may utilise it, but \nnot make any "
            "modifications in it. Only the creator of a data set \nmay Unlock it.",
            plat::MB_OK | plat::MB_ICONINFORMATION, 0);
        return;
    }
    if (m_pRawData->GetFileTypeCode() != 1000 || !HasMissingValues())
        return;
    CUserDefs* defs = Defs();
    if (defs && defs->GetAutoFillMissing()) {
        FillMissingData();
        return;
    }
    // The notice, unless the user switched it off.
    bool bDontShow = false;
    if (defs) {
        CDirectory& dir = defs->GetContextDir();
        if (!dir.DirectoryExists("FillMissInfo"))
            dir.CreateDirectory("FillMissInfo");
        if (!dir.GetDirItemBool("FillMissInfo", "LoadData", bDontShow))
            dir.SetDirItemBool("FillMissInfo", "LoadData", false);
    }
    if (bDontShow || !InfoAsker())
        return;
    int32_t nChoice = 0;
    const bool bOK = InfoAsker()(bDontShow, nChoice);
    if (defs)
        defs->GetContextDir().SetDirItemBool("FillMissInfo", "LoadData", bDontShow);
    if (!bOK)
        return;
    if (nChoice == 1) {
        OnEditFillMissing();
    } else if (nChoice == 2 && SetupAsker()) {
        bool bAuto = defs && defs->GetAutoFillMissing();
        if (!SetupAsker()(bAuto))
            return;
        if (defs) {
            defs->SetAutoFillMissing(bAuto);
            if (!bAuto)
                defs->GetContextDir().SetDirItemBool("FillMissInfo", "LoadData", false);
        }
        if (bAuto)
            FillMissingData();
    }
}

// ---- clustering ---------------------------------------------------------------------------------

void CStdEditorDoc::SetClusterSheet(ClusterSheetRunner runner)
{
    ClusterSheet() = std::move(runner);
}

const ClusterSheetRunner* CStdEditorDoc::GetClusterSheet()
{
    return ClusterSheet() ? &ClusterSheet() : nullptr;
}

namespace {

std::map<int32_t, CStdEditorDoc::AnalysisTaskRunner>& AnalysisTasks()
{
    static std::map<int32_t, CStdEditorDoc::AnalysisTaskRunner> tasks;
    return tasks;
}

} // namespace

void CStdEditorDoc::SetAnalysisTask(int32_t nId, AnalysisTaskRunner runner)
{
    if (runner)
        AnalysisTasks()[nId] = std::move(runner);
    else
        AnalysisTasks().erase(nId);
}

const CStdEditorDoc::AnalysisTaskRunner* CStdEditorDoc::GetAnalysisTask(int32_t nId)
{
    auto it = AnalysisTasks().find(nId);
    return it == AnalysisTasks().end() ? nullptr : &it->second;
}

void CStdEditorDoc::OnModifyTransformMSC()
{
    if (const AnalysisTaskRunner* p = GetAnalysisTask(ID_MODIFY_TRANSFORM_MSC))
        (*p)(*this);
}

void CStdEditorDoc::OnTaskPca()
{
    if (const AnalysisTaskRunner* p = GetAnalysisTask(ID_TASK_PCA))
        (*p)(*this);
}

void CStdEditorDoc::OnTaskRegression()
{
    if (const AnalysisTaskRunner* p = GetAnalysisTask(ID_TASK_REGRESSION))
        (*p)(*this);
}

void CStdEditorDoc::OnTaskPredict()
{
    if (const AnalysisTaskRunner* p = GetAnalysisTask(ID_TASK_PREDICT))
        (*p)(*this);
}

void CStdEditorDoc::DoClusterAnalysis()
{
    if (!VCHECK_EXPR(m_pRawData != nullptr, "m_pRawData != NULL", "CStdEditorDoc::DoClusterAnalysis-1"))
        return;
    try {
        // The sheet works on the standard sample sequence.
        if (IGridRenderer* r = GetCurrentGridRenderer(); r && r->GetSamSequence() == 1)
            if (IEditorView* v = GetCurrentView())
                v->OnViewCommand(39058);
        SClusterOutcome out;
        if (!ClusterSheet() || !ClusterSheet()(*this, out))
            return;
        CHourglass wait;
        if (IGridRenderer* r = GetCurrentGridRenderer())
            r->SaveSelection();
        auto task = std::make_unique<CTransClusterTask>(m_pRawData->GetNumVar(), m_pRawData->GetNumSam(),
                                                        out.vars, out.sams, out.nClusters, out.nForm,
                                                        out.nDistance, out.values, out.fSumOfDistances);
        if (!SubmitTask(std::move(task), "Cluster analysis failed"))
            return;
        SetModified(MODIFY_NAMES | MODIFY_VALUES | MODIFY_STRUCTURE);
        if (CDocLinkHandler* h = GetDocLinkHandler())
            h->NOTIFY_NewSize(h, m_pGridData ? m_pGridData->GetNumCols() : m_pRawData->GetNumVar(),
                              m_pGridData ? m_pGridData->GetNumRows() : m_pRawData->GetNumSam());
    } catch (...) {
        ReportCaughtException("Cluster analysis failed", std::current_exception());
    }
}
