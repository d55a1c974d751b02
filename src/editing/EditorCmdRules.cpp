#include "editing/EditorCmdRules.h"

#include "datatable/Raw3DData.h"
#include "editing/EditorTask.h"
#include "editing/StdEditorDoc.h"
#include "grid/GridData.h"
#include "grid/GridRenderer.h"
#include "matrix/VarProps.h"
#include "sets/Set.h"
#include "store/KestStdFile.h"

SEditorCmdState EditorCmdState(const CStdEditorDoc& doc)
{
    SEditorCmdState s;
    s.bView = doc.GetCurrentView() != nullptr;
    s.bUnlocked = doc.IsUnlocked();
    s.bBorrowed = doc.IsBorrowedDataDoc();
    if (const CRawData* t = doc.GetRawData()) {
        s.nFileTypeCode = t->GetFileTypeCode();
        s.bThreeWay = t->Is3DDataSet();
        if (const auto* t3 = dynamic_cast<const CRaw3DData*>(t)) {
            s.bOV2 = t3->IsOV2DataLayout();
            s.bO2V = t3->IsO2VDataLayout();
        }
    }
    if (const CGridData* g = doc.GetGridData())
        s.nAllowed = g->GetModifyBits();
    if (const CEditorTaskManager* m = doc.GetTaskManager()) {
        s.nNumDone = m->GetNumDone();
        s.nNumTasks = m->GetNumTasks();
        s.bUndoChangesDims = m->UndoChangesDimensions();
        s.bRedoChangesDims = m->RedoChangesDimensions();
        s.sUndoName = m->GetUndoName();
        s.sRedoName = m->GetRedoName();
    }
    s.bClusteringAvailable = CStdEditorDoc::GetClusterSheet() != nullptr;
    s.bMscAvailable = CStdEditorDoc::GetAnalysisTask(ID_MODIFY_TRANSFORM_MSC) != nullptr;
    s.bPcaAvailable = CStdEditorDoc::GetAnalysisTask(ID_TASK_PCA) != nullptr;
    s.bRegressionAvailable = CStdEditorDoc::GetAnalysisTask(ID_TASK_REGRESSION) != nullptr;
    s.bPredictAvailable = CStdEditorDoc::GetAnalysisTask(ID_TASK_PREDICT) != nullptr;
    s.bClassifyAvailable = CStdEditorDoc::GetAnalysisTask(ID_TASK_CLASSIFY) != nullptr;
    s.bStatisticsAvailable = CStdEditorDoc::GetAnalysisTask(ID_TASK_STATISTICS) != nullptr;
    s.bMcrAvailable = CStdEditorDoc::GetAnalysisTask(ID_TASK_MCR) != nullptr;
    s.bResponseSurfaceAvailable = CStdEditorDoc::GetAnalysisTask(ID_TASK_RESPONSESURFACE) != nullptr;
    s.bEffectsAvailable = CStdEditorDoc::GetAnalysisTask(ID_TASK_ANALYSISOFEFFECTS) != nullptr;
    return s;
}

namespace {

bool Can(const SEditorCmdState& s, uint32_t nBits)
{
    return (nBits & ~s.nAllowed) == 0;
}

/// The value transformations and Fill Missing: editor tasks under one enable rule.
bool IsValueTransformCommand(int32_t nId)
{
    switch (nId) {
    case ID_MODIFY_TRANSFORM_SMOOTHING_MOVINGAVERAGE:
    case ID_MODIFY_TRANSFORM_SMOOTHING_SGOLAY:
    case ID_MODIFY_TRANSFORM_SMOOTHING_MEDIANFILTER:
    case ID_MODIFY_TRANSFORM_SMOOTHING_GAUSSIANFILTER:
    case ID_MODIFY_TRANSFORM_NORMALIZE:
    case ID_MODIFY_TRANSFORM_SPECTROSCOPIC:
    case ID_MODIFY_TRANSFORM_NOISE:
    case ID_MODIFY_TRANSFORM_DERIVATION_NORRIS:
    case ID_MODIFY_TRANSFORM_DERIVATION_NORRISGAP:
    case ID_MODIFY_TRANSFORM_DERIVATION_GAPSEGMENT:
    case ID_MODIFY_TRANSFORM_DERIVATION_SGOLAY:
    case ID_MODIFY_TRANSFORM_BASELINE:
    case ID_MODIFY_TRANSFORM_SNV:
    case ID_MODIFY_TRANSFORM_CENTERSCALE:
    case ID_EDIT_FILL_MISSING:
        return true;
    default:
        return false;
    }
}

} // namespace

bool IsEditorTaskCommand(int32_t nId)
{
    if (IsValueTransformCommand(nId))
        return true;
    switch (nId) {
    case ID_MODIFY_UNDO:
    case ID_MODIFY_REDO:
    case ID_MODIFY_TRANSFORM_MSC:
    case ID_TASK_CLUSTERING:
    case ID_TASK_PCA:
    case ID_TASK_REGRESSION:
    case ID_TASK_PREDICT:
    case ID_TASK_CLASSIFY:
    case ID_TASK_STATISTICS:
    case ID_TASK_MCR:
    case ID_TASK_RESPONSESURFACE:
    case ID_TASK_ANALYSISOFEFFECTS:
    case ID_MODIFY_TRANSFORM_REDUCE:
    case ID_MODIFY_TRANSFORM_TRANSPOSE:
    case ID_MODIFY_SORTSAMPLES:
    case ID_MODIFY_SORTSAMPLESBYSETS:
    case ID_MODIFY_SORTVARIABLESBYSETS:
    case ID_MODIFY_SHIFTVARIABLES:
    case ID_MODIFY_TRANSFORM_USERDEFINED:
    case ID_MODIFY_TRANSFORM_USERDEFINED_ANALYSIS:
    case ID_MODIFY_REVERSESAMPLEORDER:
    case ID_MODIFY_REVERSEVARIABLEORDER:
    case ID_MODIFY_SWAP3DLAYOUT:
    case ID_MODIFY_SWAP_PRIVAR_SAM:
    case ID_MODIFY_SWAP_SECVAR_SAM:
    case ID_MODIFY_SWAP_PRIVAR_SECVAR:
    case ID_MODIFY_SWAP_PRISAM_SECSAM:
    case ID_MODIFY_SWAP_PRISAM_VAR:
    case ID_MODIFY_SWAP_SECSAM_VAR:
    case ID_MODIFY_TOGGLE3DLAYOUTS:
    case ID_FILE_DUPLICATE_ASNONDESIGN:
    case ID_FILE_DUPLICATE_AS2D:
    case ID_FILE_DUPLICATE_AS3D:
    case ID_FILE_CONVERTVECTORTODATATABLE:
        return true;
    default:
        return false;
    }
}

bool IsEditorTaskCommandEnabled(int32_t nId, const SEditorCmdState& s)
{
    const bool bNot1070 = s.nFileTypeCode != 1070;
    const bool bDesign = IsDesignFileType(s.nFileTypeCode);
    const bool bValues = Can(s, MODIFY_VALUES), bStructure = Can(s, MODIFY_STRUCTURE);
    if (IsValueTransformCommand(nId) || nId == ID_MODIFY_COMPUTE_GENERAL)
        return bNot1070 && s.bUnlocked && s.bView && Can(s, MODIFY_VALUES);
    switch (nId) {
    case ID_FILE_DUPLICATE_ASNONDESIGN:
        return bDesign;
    case ID_FILE_DUPLICATE_AS2D:
        return s.bThreeWay;
    case ID_FILE_DUPLICATE_AS3D:
        return !s.bThreeWay && !bDesign;
    case ID_FILE_CONVERTVECTORTODATATABLE:
        return s.bView;
    case ID_MODIFY_TRANSFORM_REDUCE:
        return bNot1070 && s.bUnlocked && s.bView && !s.bThreeWay && bStructure;
    case ID_MODIFY_TRANSFORM_TRANSPOSE:
        return bNot1070 && s.bUnlocked && s.bView && !bDesign && !s.bThreeWay && bStructure;
    case ID_MODIFY_SORTSAMPLES:
    case ID_MODIFY_SORTSAMPLESBYSETS:
    case ID_MODIFY_REVERSESAMPLEORDER:
        return s.bView && s.bUnlocked && bValues && (s.bThreeWay ? s.bOV2 : !bDesign);
    case ID_MODIFY_SORTVARIABLESBYSETS:
    case ID_MODIFY_REVERSEVARIABLEORDER:
        return s.bView && s.bUnlocked && bValues && (s.bThreeWay ? s.bO2V : !bDesign);
    case ID_MODIFY_SHIFTVARIABLES:
        return s.bView && s.bUnlocked && !bDesign && !s.bThreeWay && bStructure;
    case ID_MODIFY_TRANSFORM_USERDEFINED:
        return bNot1070 && s.bUnlocked && s.bView && !bDesign && !s.bThreeWay && bValues;
    case ID_MODIFY_TRANSFORM_USERDEFINED_ANALYSIS:
        return s.bUnlocked && s.bView && !bDesign && s.bThreeWay;
    case ID_MODIFY_SWAP3DLAYOUT:
        return s.bUnlocked && s.bThreeWay && bStructure;
    case ID_MODIFY_TOGGLE3DLAYOUTS:
        return s.bThreeWay && bStructure;
    case ID_MODIFY_SWAP_PRIVAR_SECVAR:
    case ID_MODIFY_SWAP_PRIVAR_SAM:
    case ID_MODIFY_SWAP_SECVAR_SAM:
        return s.bThreeWay && s.bOV2 && bStructure;
    case ID_MODIFY_SWAP_PRISAM_SECSAM:
    case ID_MODIFY_SWAP_PRISAM_VAR:
    case ID_MODIFY_SWAP_SECSAM_VAR:
        return s.bThreeWay && s.bO2V && bStructure;
    case ID_MODIFY_UNDO:
        return s.bView && s.bUnlocked && s.nNumDone > 0 && (!s.bUndoChangesDims || Can(s, MODIFY_STRUCTURE));
    case ID_MODIFY_REDO:
        return s.bView && s.bUnlocked && s.nNumDone < s.nNumTasks &&
               (!s.bRedoChangesDims || Can(s, MODIFY_STRUCTURE));
    case ID_MODIFY_TRANSFORM_MSC:
        return s.bMscAvailable && bNot1070 && s.bUnlocked && s.bView && Can(s, MODIFY_VALUES);
    case ID_TASK_CLUSTERING:
        return s.bClusteringAvailable && s.bView && s.bUnlocked && !s.bThreeWay && Can(s, MODIFY_ANALYSIS);
    case ID_TASK_PCA:
        return s.bPcaAvailable && s.bView && !s.bThreeWay && Can(s, MODIFY_ANALYSIS);
    case ID_TASK_REGRESSION:
        // Like every other analysis, regression needs a grid that allows analyses; a three-way table
        // opens the three-way PLS sheet.
        return s.bRegressionAvailable && s.bView && Can(s, MODIFY_ANALYSIS);
    case ID_TASK_CLASSIFY:
        return s.bClassifyAvailable && s.bView && !s.bThreeWay && Can(s, MODIFY_ANALYSIS);
    case ID_TASK_STATISTICS:
        return s.bStatisticsAvailable && s.bView && !s.bThreeWay && Can(s, MODIFY_ANALYSIS);
    case ID_TASK_MCR:
        return s.bMcrAvailable && s.bView && !s.bThreeWay && Can(s, MODIFY_ANALYSIS);
    case ID_TASK_RESPONSESURFACE:
        return s.bResponseSurfaceAvailable && s.bView && !s.bThreeWay && Can(s, MODIFY_ANALYSIS);
    case ID_TASK_ANALYSISOFEFFECTS:
        // Any two-way table: the command itself refuses a table that is not designed.
        return s.bEffectsAvailable && s.bView && !s.bThreeWay && Can(s, MODIFY_ANALYSIS);
    case ID_TASK_PREDICT:
        // Any table with a view; a three-way table opens the three-way prediction sheet.
        return s.bPredictAvailable && s.bView;
    default:
        return false;
    }
}

std::string UndoMenuText(const SEditorCmdState& s)
{
    return "&Undo " + s.sUndoName + (s.bBorrowed ? "" : "\tCtrl+Z");
}

std::string RedoMenuText(const SEditorCmdState& s)
{
    return "&Redo " + s.sRedoName + (s.bBorrowed ? "" : "\tCtrl+Y");
}

// ---- category and mixture variable commands ------------------------------------------------------

SCatMixCmdState CatMixCmdState(CStdEditorDoc& doc)
{
    SCatMixCmdState s;
    s.bView = doc.GetCurrentView() != nullptr;
    s.bUnlocked = doc.IsUnlocked();
    const CRawData* t = doc.GetRawData();
    if (t) {
        s.bDesign = t->IsDesignDataSet();
        s.bThreeWay = t->Is3DDataSet();
        if (const auto* t3 = dynamic_cast<const CRaw3DData*>(t))
            s.bO2V = t3->IsO2VDataLayout();
    }
    const CGridData* g = doc.GetGridData();
    if (g)
        s.nAllowed = g->GetModifyBits();
    CGridRenderer* r = doc.GetCoreRenderer();
    if (!r || !g || !t)
        return s;
    s.nNumCols = r->GetNumCols();
    s.nSelCols = r->GetNumSelectedCols();
    for (int32_t c = 1; c <= s.nNumCols && s.nSelCols > 0; ++c) {
        if (!r->IsColSelected(c))
            continue;
        const CVarProps* p = g->GetColProps(r->RemapColNo(c));
        if (!p || p->IsDesignedVar())
            break;
        if (p->IsCategoryVar()) {
            s.bConvertScan = false;
            break;
        }
        if (p->IsContinuousVar())
            s.bConvertScan = !s.bThreeWay || s.bO2V;
    }
    if (s.nSelCols == 1)
        for (int32_t c = 1; c <= s.nNumCols; ++c)
            if (r->IsColSelected(c)) {
                const CVarProps* p = g->GetColProps(r->RemapColNo(c));
                s.bSelectedIsCategory = p && p->IsCategoryVar();
                break;
            }
    if (r->SelectionExists())
        s.bSelectionIsMixture = r->IsScreenSelectionWithin(t->GetMixVarSet());
    return s;
}

bool IsCatMixCommand(int32_t nId)
{
    switch (nId) {
    case ID_EDIT_INSERT_CATVAR:
    case ID_EDIT_APPEND_CATVAR:
    case ID_EDIT_INSERT_MIXVAR:
    case ID_EDIT_APPEND_MIXVAR:
    case ID_EDIT_CONVERTTOCATVAR:
    case ID_EDIT_SPLITCATVAR:
    case ID_EDIT_CORRECTMIXCOMP:
    case ID_EDIT_CONVERTTOMIXVARS:
        return true;
    default:
        return false;
    }
}

bool IsCatMixCommandEnabled(int32_t nId, const SCatMixCmdState& s)
{
    auto may = [&](uint32_t bits) { return (bits & ~s.nAllowed) == 0; };
    const bool bBase = s.bView && s.bUnlocked;
    const bool bTwoOrO2V = !s.bThreeWay || s.bO2V;
    const bool bRoom = s.nNumCols < kMaxEditorCols;
    switch (nId) {
    case ID_EDIT_INSERT_CATVAR:
        return bBase && bTwoOrO2V && may(MODIFY_STRUCTURE);
    case ID_EDIT_APPEND_CATVAR:
        return bBase && bTwoOrO2V && may(MODIFY_STRUCTURE) && bRoom;
    case ID_EDIT_INSERT_MIXVAR:
    case ID_EDIT_APPEND_MIXVAR:
        return bBase && !s.bDesign && !s.bThreeWay && may(MODIFY_STRUCTURE) && bRoom;
    case ID_EDIT_CONVERTTOCATVAR:
        return bBase && may(MODIFY_VARPROPS | MODIFY_VALUES) && s.nSelCols > 0 && s.bConvertScan;
    case ID_EDIT_SPLITCATVAR:
        return bBase && may(MODIFY_STRUCTURE) && s.nSelCols == 1 && s.bSelectedIsCategory && bTwoOrO2V;
    case ID_EDIT_CORRECTMIXCOMP:
        return bBase && !s.bThreeWay && s.bSelectionIsMixture && may(MODIFY_VALUES);
    case ID_EDIT_CONVERTTOMIXVARS:
        return bBase && !s.bDesign && !s.bThreeWay && may(MODIFY_VARPROPS) && may(MODIFY_VALUES);
    default:
        return false;
    }
}
