/*
 * Shows the residual or explained variances of a list of models and lets the user set the number
 * of PCs each model uses. The constructors copy the caller's models, and all editing happens on
 * that copy; OnOK writes it back and flags the models whose number changed. Fill shows the
 * selected model and calls FillTable, which reads the variances from the model's result file. A
 * null change array turns the dialog into a view: the PC field is hidden and OnOK copies nothing.
 */
#include "setup/VarianceDlg.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "base/PathParts.h"
#include "kernels/ColumnStats.h"
#include "matrix/Matrix.h"
#include "numeric/Text.h"
#include "options/EditChecks.h"
#include "platform/UserHooks.h"
#include "results/ResData.h"
#include "store/KestStdFile.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <system_error>

namespace {

CVarianceDlg::Runner& TheRunner()
{
    // Created on first use, so a runner can be installed even while other static objects are being
    // set up.
    static CVarianceDlg::Runner r;
    return r;
}

/// Re-entry guard of the checks, shared by every dialog.
bool g_bPerforming = false;

/// Result matrices of the residual variances: X calibration, X validation, Y calibration, Y validation.
constexpr int32_t RM_RES_XCAL = 11, RM_RES_XVAL = 12, RM_RES_YCAL = 13, RM_RES_YVAL = 14;
// Explained X variances, calibration and validation, read only for three-way results.
constexpr int32_t RM_EXP_XCAL = 141, RM_EXP_XVAL = 142;

std::string DisplayName(const std::string& sPath)
{
    std::string s = sPath;
    // A model without a name gets an empty entry; there is no path to split.
    if (s.empty())
        return s;
    ExtractPathParts(s, false, true, false);
    return s;
}

/// Column 0 of a one-column result matrix, rows from its first to its last.
std::vector<float> ReadColumn(const CMatrix& m)
{
    std::vector<float> v;
    if (m.IsEmpty())
        return v;
    // The end row is included. The vector starts at 0 whatever the first row is, so callers that
    // need row numbers must add GetStartRow themselves.
    for (int32_t r = m.GetStartRow(); r <= m.GetEndRow(); ++r)
        v.push_back(m.GetValue(m.GetStartCol(), r, m.GetStartPln()));
    return v;
}

std::vector<float> Explained(const std::vector<float>& res)
{
    std::vector<float> e(res.size(), 0.0f);
    // The third argument is the size less one, so five residuals pass 4; an empty column is
    // skipped because it would pass -1.
    if (!res.empty())
        CALCEXPLVAR(res.data(), e.data(), static_cast<int32_t>(res.size()) - 1, 1);
    return e;
}

std::string Cell(const std::vector<float>& v, size_t r)
{
    // A row beyond the column's end is formatted as a missing value instead of being read.
    return FormatFloat(r < v.size() ? v[r] : fMissing, 1, 2);
}

} // namespace

void CVarianceDlg::SetRunner(Runner r)
{
    TheRunner() = std::move(r);
}

bool CVarianceDlg::HasRunner()
{
    return static_cast<bool>(TheRunner());
}

// nFirstSelection waits in m_nCurModel until OnInitDialog checks it against the list. The caller's
// array is kept by pointer for OnOK and must outlive the dialog.
CVarianceDlg::CVarianceDlg(std::vector<CModel>* pModelArray, std::vector<int32_t>* pChanged,
                           int32_t nFirstSelection)
    : m_pModelArray(pModelArray), m_pChangedArray(pChanged), m_nCurModel(nFirstSelection)
{
    if (!VCHECK_EXPR(pModelArray != nullptr, "pModelArray != NULL", "CVarianceDlg::CVarianceDlg-1") ||
        !VCHECK_EXPR(!pModelArray->empty(), "pModelArray->GetSize() > 0", "CVarianceDlg::CVarianceDlg-2"))
        return;
    CopyArray(pModelArray, &m_ModelArray, nullptr);
}

// The three-way form keeps its models in a separate array; m_bThreeWay decides which array OnOK
// writes back and which result files FillTable accepts.
CVarianceDlg::CVarianceDlg(std::vector<C3DModel>* p3DModelArray, std::vector<int32_t>* pChanged,
                           int32_t nAnalysisKind, int32_t nFirstSelection)
    : m_nAnalysisKind(nAnalysisKind), m_pModelArray(nullptr), m_p3DModelArray(p3DModelArray),
      m_bThreeWay(true), m_pChangedArray(pChanged), m_nCurModel(nFirstSelection)
{
    if (!VCHECK_EXPR(p3DModelArray != nullptr, "pModelArray != NULL", "CVarianceDlg::CVarianceDlg-1") ||
        !VCHECK_EXPR(!p3DModelArray->empty(), "pModelArray->GetSize() > 0", "CVarianceDlg::CVarianceDlg-2"))
        return;
    CopyArray(p3DModelArray, &m_3DModelArray, nullptr);
}

namespace {

// Works in two ways. Without pChanged the destination is rebuilt to the source's size, which makes
// the working copy. With pChanged the destination is the caller's array, which keeps its size and
// is compared model by model as it is overwritten.
template <class M>
void CopyModels(const std::vector<M>* pSource, std::vector<M>* pDestination, std::vector<int32_t>* pChanged)
{
    if (!VCHECK_EXPR(pSource != nullptr, "pSourceArray", "CVarianceDlg::CopyArray-1") ||
        !VCHECK_EXPR(pDestination != nullptr, "pDestinationArray", "CVarianceDlg::CopyArray-2"))
        return;
    if (!pChanged) {
        pDestination->clear();
        pDestination->resize(pSource->size());
    }
    // Only models present in both arrays are copied, so a shorter destination is not overrun.
    const size_t n = std::min(pSource->size(), pDestination->size());
    if (pChanged && pChanged->size() < n)
        pChanged->resize(n, 0);
    for (size_t i = 0; i < n; ++i) {
        // The comparison must come before the assignment, after which both numbers would be equal.
        // A model going from 2 PCs to 3 gets flag 1, an untouched one gets 0.
        if (pChanged)
            (*pChanged)[i] = (*pSource)[i].GetNumPCsUsed() != (*pDestination)[i].GetNumPCsUsed() ? 1 : 0;
        (*pDestination)[i] = (*pSource)[i];
    }
}

} // namespace

void CVarianceDlg::CopyArray(const std::vector<CModel>* pSource, std::vector<CModel>* pDestination,
                             std::vector<int32_t>* pChanged)
{
    CopyModels(pSource, pDestination, pChanged);
}

void CVarianceDlg::CopyArray(const std::vector<C3DModel>* pSource, std::vector<C3DModel>* pDestination,
                             std::vector<int32_t>* pChanged)
{
    CopyModels(pSource, pDestination, pChanged);
}

int CVarianceDlg::DoModal()
{
    m_nResult = 0;
    // The controls are filled before the runner starts, so it finds a complete dialog.
    OnInitDialog();
    const Runner& r = TheRunner();
    // Without a runner the answer is Cancel, and any answer other than OK also counts as Cancel.
    const int n = r ? r(*this) : plat::IDCANCEL;
    return n == plat::IDOK ? plat::IDOK : plat::IDCANCEL;
}

void CVarianceDlg::OnInitDialog()
{
    for (int32_t id : std::initializer_list<int32_t>{IDC_VAR_MODEL, IDC_VAR_SUGGESTED, IDC_VAR_NUMPCS_LABEL,
                                                     IDC_VAR_NUMPCS, IDC_VAR_TITLE, IDC_VAR_PERCENT,
                                                     IDC_VAR_LIST, IDC_VAR_CAL_Y, IDC_VAR_VAL_Y, 1, 2})
        m_controls.Create(0, id);
    m_controls.Enable(0, IDC_VAR_SUGGESTED, false);
    m_controls.Enable(0, IDC_VAR_TITLE, false);
    // A provisional range; Fill narrows it to 1 up to the PCs of the selected model.
    m_controls.SetRange(0, IDC_VAR_NUMPCS, 0, 99);
    m_controls.ResetContent(0, IDC_VAR_MODEL);
    for (size_t i = 0; i < NumModels(); ++i)
        m_controls.AddItem(0, IDC_VAR_MODEL, DisplayName(ModelAt(i).GetName()), static_cast<int32_t>(i));
    // A first selection outside the list falls back to the first model: with three models, 5
    // becomes 0.
    const int32_t nFirst =
        m_nCurModel >= 0 && m_nCurModel < static_cast<int32_t>(NumModels()) ? m_nCurModel : 0;
    m_controls.SetCurSel(0, IDC_VAR_MODEL, NumModels() == 0 ? -1 : nFirst);
    // Fill sets this again only for a valid selection, so with an empty list it stays -1 and
    // ValidateNumPCs has nothing to check.
    m_nCurModel = -1;
    m_bResidual = true;
    m_controls.SetText(0, IDC_VAR_TITLE, "Residual Variance");
    Fill();
    if (NumModels() == 1)
        m_controls.Enable(0, IDC_VAR_MODEL, false);
    // With no change array there is nowhere to report an edit, so the field and its label
    // disappear.
    if (!m_pChangedArray) {
        m_controls.Enable(0, IDC_VAR_NUMPCS, false);
        m_controls.Show(0, IDC_VAR_NUMPCS, false);
        m_controls.Show(0, IDC_VAR_NUMPCS_LABEL, false);
    }
    if (m_nAnalysisKind == 6 && !m_ModelArray.empty() && m_ModelArray[0].m_nModelSize == MS_MICRO)
        m_controls.Enable(0, IDC_VAR_NUMPCS, false);
}

void CVarianceDlg::OnSelChangeModel()
{
    Fill();
}

void CVarianceDlg::Fill()
{
    const int32_t nSel = m_controls.GetCurSel(0, IDC_VAR_MODEL);
    bool bPCA = false;
    if (nSel >= 0 && nSel < static_cast<int32_t>(NumModels())) {
        m_nCurModel = nSel;
        m_controls.ResetContent(0, IDC_VAR_LIST);
        CModel& m = ModelAt(static_cast<size_t>(nSel));
        if (!m.GetName().empty()) {
            m_controls.SetText(0, IDC_VAR_SUGGESTED, std::to_string(m.GetSuggestedNumPCs()));
            if (m.GetNumPCs() > 0) {
                // A model without a chosen number takes the suggested one, or 1 if there is none:
                // used 0 and suggested 4 gives 4. This alters the working copy, so after OK the
                // model is flagged as changed even if the user typed nothing.
                if (m.GetNumPCsUsed() < 1)
                    m.SetNumPCsUsed(m.GetSuggestedNumPCs() > 0 ? m.GetSuggestedNumPCs() : 1);
                m_controls.Enable(0, IDC_VAR_NUMPCS, m_pChangedArray != nullptr);
            } else {
                m.SetNumPCsUsed(0);
                m_controls.Enable(0, IDC_VAR_NUMPCS, false);
            }
            // For such a model the field shows all its PCs, not the number used, and cannot be
            // edited.
            const bool bMicroShown = m_nAnalysisKind == 6 && m.m_nModelSize == MS_MICRO;
            if (bMicroShown)
                m_controls.Enable(0, IDC_VAR_NUMPCS, false);
            m_controls.SetText(0, IDC_VAR_NUMPCS,
                               std::to_string(bMicroShown ? m.GetNumPCs() : m.GetNumPCsUsed()));
            m_controls.SetRange(0, IDC_VAR_NUMPCS, 1, m.GetNumPCs());
            // A PCA model has no Y variances, so its two Y controls are disabled below.
            bPCA = ModelFileTypeCodeOf(m) == FTC_RES_PCA;
            FillTable(m);
        }
    }
    m_controls.Enable(0, IDC_VAR_CAL_Y, !bPCA);
    m_controls.Enable(0, IDC_VAR_VAL_Y, !bPCA);
}

int32_t CVarianceDlg::ModelFileTypeCodeOf(const CModel& m)
{
    // The error_code form makes a path that cannot be examined count as no file, giving 0, instead
    // of throwing.
    std::error_code ec;
    if (m.GetName().empty() || !std::filesystem::is_regular_file(m.GetName(), ec))
        return 0;
    return CKestStdFile::GetFileTypeCode(m.GetName());
}

void CVarianceDlg::FillTable(const CModel& m)
{
    const std::string& sPath = m.GetName();
    // The failures thrown inside this block are reported by the handlers at its end, so a file
    // that cannot be read leaves the dialog open.
    try {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(sPath, ec))
            throw CExtFileException(plat::CFileException::fileNotFound, sPath);
        const int32_t nCode = CKestStdFile::GetFileTypeCode(sPath);
        // The three-way form shows three-way PLS results only; other files leave the table empty.
        if (m_bThreeWay && nCode != FTC_RES_3DPLS)
            return;
        if (!m_bThreeWay && nCode != FTC_RES_PLS1 && nCode != FTC_RES_PLS2 && nCode != FTC_RES_PCR &&
            nCode != FTC_RES_PCA) {
            plat::Hooks().MessageBox(sPath + "\nThis file is not a PCA, PCR, PLS1 or PLS2 model file.",
                                     plat::MB_OK | plat::MB_ICONINFORMATION, 0);
            return;
        }
        std::unique_ptr<CFIB> pObject = CQORAStdFile::NewFileableObject(nCode);
        auto* pRes = dynamic_cast<CResData*>(pObject.get());
        // The type code chose the object's class, but only a CResData has the result matrices read
        // below.
        if (!pRes)
            throw CExtFileException(FE_NOT_RESULT_DATA_FILE, sPath);
        pRes->Initialize();
        pRes->FastLoadFromFile(sPath.c_str(), MDS_DATAFILE, true, false, false);
        const bool bPCA = nCode == FTC_RES_PCA;
        std::vector<float> cols[4]; // X cal, Y cal, X val, Y val
        const int32_t ids[4] = {RM_RES_XCAL, RM_RES_YCAL, RM_RES_XVAL, RM_RES_YVAL};
        for (int i = 0; i < 4; ++i) {
            // Columns 1 and 3 hold Y and stay empty for PCA; the steps below must skip them too.
            if (bPCA && (i == 1 || i == 3))
                continue;
            const CMatrix* pMatrix = pRes->FindResultMatrix(ids[i]);
            if (!pMatrix || pMatrix->IsEmpty()) {
                plat::Hooks().MessageBox(
                    sPath + "\nThe residual variances of this model are missing from its file.",
                    plat::MB_OK | plat::MB_ICONINFORMATION, 0);
                return;
            }
            cols[i] = ReadColumn(*pMatrix);
            if (!m_bResidual)
                cols[i] = Explained(cols[i]);
        }
        // Three-way results store their explained X variance.
        if (m_bThreeWay && !m_bResidual) {
            // These replace the X columns computed above, at places 0 and 2; the Y columns keep
            // the values Explained derived from their residuals.
            const int32_t expIds[2] = {RM_EXP_XCAL, RM_EXP_XVAL};
            for (int i = 0; i < 2; ++i) {
                const CMatrix* pMatrix = pRes->FindResultMatrix(expIds[i]);
                if (!pMatrix || pMatrix->IsEmpty()) {
                    plat::Hooks().MessageBox(
                        sPath + "\nThe explained variances of this model are missing from its file.",
                        plat::MB_OK | plat::MB_ICONINFORMATION, 0);
                    return;
                }
                cols[i == 0 ? 0 : 2] = ReadColumn(*pMatrix);
            }
        }
        // Rows run as far as the shortest matrix holds them.
        size_t nRows = cols[0].size();
        // Columns of 6, 6, 5 and 5 values give five rows. The empty Y columns of a PCA model are
        // left out, as they would bring the count to 0.
        for (int i = 1; i < 4; ++i)
            if (!bPCA || (i != 1 && i != 3))
                nRows = std::min(nRows, cols[i].size());
        // Row numbers follow the X calibration matrix: if it starts at row 0, the first line is
        // numbered 0. The residual matrix is used for this even when explained variances are
        // shown.
        const CMatrix* pXCal = pRes->FindResultMatrix(RM_RES_XCAL);
        const int32_t nFirstRow = pXCal ? pXCal->GetStartRow() : 0;
        for (size_t r = 0; r < nRows; ++r) {
            char num[16];
            std::snprintf(num, sizeof num, "%2ld", static_cast<long>(nFirstRow + static_cast<int32_t>(r)));
            const std::string sY1 = bPCA ? std::string(" ") : Cell(cols[1], r);
            const std::string sY2 = bPCA ? std::string(" ") : Cell(cols[3], r);
            // One text holds the whole line, its fields split by "|": number, X calibration, Y
            // calibration, X validation, Y validation.
            m_controls.AddItem(0, IDC_VAR_LIST,
                               std::string(num) + "|" + Cell(cols[0], r) + "|" + sY1 + "|" +
                                   Cell(cols[2], r) + "|" + sY2,
                               static_cast<int32_t>(r));
        }
    } catch (const CInternErrException&) {
        // Internal errors pass on to the caller. This handler has to stay ahead of the more
        // general ones, which report and then return normally.
        throw;
    } catch (const CFileException& e) {
        ReportCaughtException("Cannot Proceed", e);
    } catch (const std::exception& e) {
        KestErrorMsg(&e, "");
    }
}

void CVarianceDlg::OnTogglePercent()
{
    m_bResidual = !m_bResidual;
    m_controls.SetText(0, IDC_VAR_TITLE, m_bResidual ? "Residual Variance" : "Explained Variance in %");
    // Only finished text lines are kept, so changing the view reads the model's file again.
    Fill();
}

int CVarianceDlg::OnPerformAction()
{
    // Tested before the request is taken, so a call arriving during a running check leaves the
    // remembered control in place.
    if (g_bPerforming)
        return -1;
    const int32_t nId = m_nActionCtrlId;
    // Cleared before the check runs, so each request is performed once, whether it passes or
    // fails.
    m_nActionCtrlId = 0;
    if (nId == 0)
        return 1;
    g_bPerforming = true;
    int r = 1;
    try {
        if (nId == IDC_VAR_NUMPCS)
            r = ValidateNumPCs() ? 1 : 0;
    } catch (const CInternErrException&) {
        // The guard is shared by all dialogs; leaving it set here would make every later check
        // answer -1.
        g_bPerforming = false;
        throw;
    } catch (...) {
        // Any other exception counts as a failed check, which keeps OnOK from closing the dialog.
        r = 0;
    }
    g_bPerforming = false;
    return r;
}

bool CVarianceDlg::ValidateNumPCs()
{
    if (m_nCurModel < 0 || m_nCurModel >= static_cast<int32_t>(NumModels()))
        return true;
    CModel& m = ModelAt(static_cast<size_t>(m_nCurModel));
    m_controls.SetRange(0, IDC_VAR_NUMPCS, 1, m.GetNumPCs());
    int64_t n = 0;
    // For a model with 5 PCs, "3" is stored and "6" is refused. A refusal leaves the model's
    // number as it was and directs the focus back to the field.
    if (!opt::CheckLongField(m_controls.GetText(0, IDC_VAR_NUMPCS), 1, m.GetNumPCs(), &n)) {
        m_nFocusId = IDC_VAR_NUMPCS;
        return false;
    }
    m.SetNumPCsUsed(static_cast<int32_t>(n));
    return true;
}

std::vector<std::string> CVarianceDlg::GetLines() const
{
    std::vector<std::string> v;
    if (const SControlState* s = m_controls.Get(0, IDC_VAR_LIST))
        for (const SComboItem& it : s->items)
            v.push_back(it.sText);
    return v;
}

bool CVarianceDlg::OnOK()
{
    if (m_pChangedArray) {
        // Set before the check, so that a refused PC number can still move the focus to its own
        // field.
        m_nFocusId = 1;
        if (OnPerformAction() == 0)
            return false;
        // Only here do the caller's models change; leaving by Cancel drops the working copy with
        // all its edits.
        if (m_bThreeWay)
            CopyArray(&m_3DModelArray, m_p3DModelArray, m_pChangedArray);
        else
            CopyArray(&m_ModelArray, m_pModelArray, m_pChangedArray);
    }
    m_nResult = plat::IDOK;
    return true;
}
