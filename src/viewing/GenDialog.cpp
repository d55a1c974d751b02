/*
 * Holds the state behind the dialogs that choose the source data of a general plot, for one, two
 * or three vectors. Choosing a file runs NewFile, which loads it and fills both the controls and
 * the selection through InitResultFile or InitDataSetFile. The change handlers then apply one
 * control to its vector and call AutoUpdate, which repeats the change along the chain from vector
 * 1 to 2 to 3 as far as the vectors are linked. InitFromDocument must come before OnInitDialog,
 * because the latter loads the files named in the selections. OnOK checks the index texts again,
 * completes the selections, frees the loaded files and prepares the linked vectors that this plot
 * did not use. m_bResetSel decides during a load whether the earlier choices are kept or the
 * remembered ones are used.
 */
#include "viewing/GenDialog.h"

#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "datatable/Data.h"
#include "datatable/RawData.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "matrix/NameList.h"
#include "numeric/Msg.h"
#include "plotting/PlotTypes.h"
#include "sets/Set.h"
#include "store/KestStdFile.h"
#include "viewer/ViewerDoc.h"
#include "viewing/DlgBitmap.h"

#include <algorithm>
#include <filesystem>

namespace {

// Collects the members in the set's own order. A 0 from GetNext is taken as the end, so members
// after it are not seen.
std::vector<int32_t> Members(const CSet& s)
{
    std::vector<int32_t> out;
    SETPOS pos = s.GetHeadPosition();
    while (!pos.IsNull()) {
        const int32_t m = s.GetNext(pos);
        if (m == 0)
            break;
        out.push_back(m);
    }
    return out;
}

bool IsDataTableCode(int32_t c)
{
    return (c >= 1000 && c <= 1007) || (c >= 1060 && c <= 1063) || c == 1070;
}

// Together with IsDataTableCode this is the gate for source files: NewFile refuses a code that
// neither accepts. A new file type has to be added to one of them before it can be opened here.
bool IsResultCode(int32_t c)
{
    return (c >= 1010 && c <= 1012) || c == 1020 || c == 1021 || (c >= 1030 && c <= 1032) ||
           (c >= 1040 && c <= 1043) || c == 1050 || c == 1051;
}

std::string KindName(int32_t nKind, bool bPlural)
{
    std::string s;
    VectorKind2Str(nKind, s, bPlural);
    return s;
}

/// The index text checked against nFirst..nLast (CGenDialog::CheckIndexText); when the check changed
/// it, it becomes the vector's first index range along nChoice. True when it changed.
bool CheckIndexInto(CVectorSpec& s, std::string& sText, int32_t nChoice, int32_t nFirst, int32_t nLast)
{
    // The spec is written just when the check reports a change. Callers therefore store the text
    // themselves as well, since it may have been put into interval form without counting as
    // changed.
    const bool bChanged = CGenDialog::CheckIndexText(sText, nFirst, nLast);
    if (bChanged) {
        s.sIndexRange1 = sText;
        s.nDim1 = nChoice;
    }
    return bChanged;
}

/// The remembered index text of a vector kind ("" for a kind without a slot).
std::string RememberedText(const CSelVector& v, int32_t nKind)
{
    return CVecTypes::IndexOf(nKind) >= 0 ? v.m_Types.GetValue(nKind) : std::string();
}

// The memory is kept by element kind and not by rows or columns, so an index typed for one matrix
// is offered again in another whose rows or columns are of the same kind. A kind without a slot is
// ignored.
void Remember(CSelVector& v, int32_t nKind, const std::string& s)
{
    if (CVecTypes::IndexOf(nKind) >= 0)
        v.m_Types.SetValue(nKind, s);
}

std::string SetItemText(const CSet& s)
{
    return s.GetSetName() + "  [" + std::to_string(s.GetSize()) + "] " + s.GetIntervalString();
}

} // namespace

/// One vector: its selection, what its controls show and its loaded source.
struct CGenDialog::SVec {
    // sel is what the plot will use and ui is what the controls show. The handlers keep the two in
    // step, except that TakeIndexText and SetMatrixSets change ui alone until OK.
    CSelVector sel;
    SGenVecControls ui;
    std::unique_ptr<CData> pData;
    int32_t nIDSubDlg = -1;
    int32_t nFileTypeCode = -1;
    // First and last numbers allowed for each direction, both inclusive; they are -1 until a file
    // has been read.
    int32_t nStartRow = -1, nEndRow = -1, nStartCol = -1, nEndCol = -1, nStartPln = -1, nEndPln = -1;
    int32_t nStartSam = -1, nEndSam = -1, nStartVar = -1, nEndVar = -1;
    /// The result's matrix at the matrix combo's selection, or the data table's matrix.
    const CMatrix* Matrix() const
    {
        if (!pData)
            return nullptr;
        // A result uses the matrix at the combo's position, a data table the first one. An unset
        // combo position of -1 counts as 0, and a position past the end gives null.
        const CMatrixList& l = pData->GetMatrixList();
        const size_t i =
            nIDSubDlg == IDDV_RES_VEC_1 || nIDSubDlg == IDDV_RES_VEC_2 || nIDSubDlg == IDDV_RES_VEC_3
                ? static_cast<size_t>(std::max(ui.nMatrix, 0))
                : 0;
        return i < l.size() ? l[i].get() : nullptr;
    }
    CRawData* Raw() const { return dynamic_cast<CRawData*>(pData.get()); }
    bool IsResult() const { return sel.m_Spec.nFileType == FT_RESULT && pData; }
    // Clears what belongs to the loaded file but leaves sel alone, so that the next file can take
    // over the earlier index, set and matrix name. The data object is released separately by the
    // callers.
    void Reset()
    {
        nIDSubDlg = nFileTypeCode = -1;
        nStartRow = nEndRow = nStartCol = nEndCol = nStartPln = nEndPln = -1;
        nStartSam = nEndSam = nStartVar = nEndVar = -1;
        ui.nChild = -1;
    }
};

CGenDialog::CGenDialog(int32_t nPlotType, int32_t nLayout, int32_t nPlotMode)
    : m_nPlotMode(nPlotMode), m_nPlotType(nPlotType)
{
    VCHECK_EXPR(nPlotMode == PM_GENERAL || nPlotMode == PM_DATA, "nPlotMode", "CGenDialog::CGenDialog 1");
    struct SRow {
        int32_t type;
        const char* caption;
        int32_t vectors;
        bool hide;
        int32_t sel;
        int32_t help;
    };
    static const SRow kRows[] = {
        {PT_1V, "Line Plot", 1, false, MST_VECTOR, 12033},
        {PT_2V, "2D Scatter Plot", 2, false, MST_VECTOR, 12034},
        {PT_3V, "3D Scatter Plot", 3, false, MST_VECTOR, 12035},
        {PT_HIS, "Histogram Plot", 1, false, MST_VECTOR, 12036},
        {PT_MAT, "Matrix Plot", 1, true, 3, 12037},
        {PT_CND, "Normal Probability Plot", 1, false, MST_VECTOR, 12038},
    };
    const SRow* row = nullptr;
    for (const SRow& r : kRows)
        if (r.type == nPlotType)
            row = &r;
    // An unknown plot type trips the check and gets the caption, vector count and help of the line
    // plot, so the members below are always filled. m_nPlotType keeps the value passed in.
    if (!VCHECK_EXPR(row != nullptr, "FALSE", "CGenDialog::CGenDialog 2"))
        row = &kRows[0];
    m_sCaption = row->caption;
    m_nNoOfVectors = row->vectors;
    m_bHideRowCol = row->hide;
    m_nSelType = row->sel;
    m_nHelpID = row->help;
    m_nBitmapID = DlgBitmapID(nPlotType, nLayout, false);
    for (auto& v : m_aVec)
        v = std::make_unique<SVec>();
    m_aVec[0]->sel.Reset(false);
    m_aVec[1]->sel.Reset(true);
    m_aVec[2]->sel.Reset(true);
}

CGenDialog::~CGenDialog() = default;

// The number is counted from 1 and clamped, so 0 gives vector 1 and 7 gives vector 3. A wrong
// number thus reaches a real vector, which is why the handlers ask ValidVec first.
CGenDialog::SVec& CGenDialog::V(int32_t k)
{
    return *m_aVec[static_cast<size_t>(std::clamp(k, 1, 3) - 1)];
}

const CGenDialog::SVec& CGenDialog::V(int32_t k) const
{
    return *m_aVec[static_cast<size_t>(std::clamp(k, 1, 3) - 1)];
}

bool CGenDialog::ValidVec(int32_t k) const
{
    return VCHECK_EXPR(k >= 1 && k <= 3, "m_nCurVecNo >= 1 && m_nCurVecNo <= 3",
                       "CGenDialog::SetupPointers 2");
}

int32_t CGenDialog::GetTemplate() const
{
    return m_nNoOfVectors == 3 ? 12005 : (m_nNoOfVectors == 2 ? 12004 : 12003);
}

std::string CGenDialog::GetSourceLabel(int32_t k) const
{
    if (m_nNoOfVectors == 2)
        return k == 1 ? "Abscissa" : "Ordinate";
    if (m_nNoOfVectors == 3)
        return k == 1 ? "X-axis" : (k == 2 ? "Y-axis" : "Z-axis");
    return "Source";
}

const SGenVecControls& CGenDialog::Controls(int32_t k) const
{
    return V(k).ui;
}

const CSelVector& CGenDialog::GetSelVector(int32_t k) const
{
    return V(k).sel;
}

// Looks just at the vectors this plot uses; an incomplete vector 3 does not hold up a scatter plot
// of two.
bool CGenDialog::IsOkEnabled() const
{
    for (int32_t k = 1; k <= m_nNoOfVectors; ++k)
        if (!V(k).sel.m_bComplete)
            return false;
    return true;
}

std::string CGenDialog::GetSourceDisplayName(const std::string& sPath)
{
    if (sPath.empty())
        return {};
    return std::filesystem::path(sPath).stem().string();
}

// With limits 1 to 5, "3-8" becomes "3-5", "9-12" becomes "5" and an empty or invalid text becomes
// "1". A set with no member inside that does not lie wholly above the limits falls back to nFirst.
bool CGenDialog::CheckIndexText(std::string& sText, int32_t nFirst, int32_t nLast)
{
    bool bChanged = false;
    if (sText.empty() || !CSet::IsValid(sText) || CSet(sText).IsEmpty()) {
        sText = std::to_string(nFirst);
        bChanged = true;
    }
    const CSet set(sText);
    // The text is put into interval form before the comparison below, so a mere rewriting is not
    // reported as a change. Callers must take over sText even when the result is false.
    sText = set.GetIntervalString();
    std::vector<int32_t> inside;
    for (int32_t m : Members(set))
        if (m >= nFirst && m <= nLast)
            inside.push_back(m);
    std::string sSub;
    if (!inside.empty()) {
        CSet sub;
        for (int32_t m : inside)
            sub.Add(m);
        sSub = sub.GetIntervalString();
    } else if (set.GetMin() > nLast) {
        sSub = std::to_string(nLast);
    } else {
        sSub = std::to_string(nFirst);
    }
    if (sSub != sText) {
        sText = sSub;
        bChanged = true;
    }
    return bChanged;
}

// Gives the index a linked vector takes from its model. A single index moves on by one, so "4"
// gives "5". A range such as "4-8" is repeated for vector 2, while vector 3 gets its first index
// "4", since OnOK refuses three ranges.
std::string CGenDialog::UpdateIndex(const std::string& sIndex, bool bVector3)
{
    if (!VCHECK_EXPR(CSet::IsValid(sIndex), "CSet::IsValid( sIndex )", "CGenDialog::UpdateIndex"))
        return sIndex;
    const CSet set(sIndex);
    const int32_t n = set.GetSize();
    if (n == 1)
        return std::to_string(set.GetMin() + 1);
    if (n > 1)
        return bVector3 ? std::to_string(set.GetMin()) : sIndex;
    return bVector3 ? std::string("0") : sIndex;
}

// Continues after the highest index: "2-5" gives "6" and an empty set gives "1". No upper limit is
// known here; the index check made when a source is loaded brings the value back into range.
std::string CGenDialog::NextIndex(const std::string& sIndex)
{
    if (!VCHECK_EXPR(CSet::IsValid(sIndex), "CSet::IsValid( sIndex )", "CGenDialog::NextIndex"))
        return sIndex;
    const CSet set(sIndex);
    return std::to_string((set.IsEmpty() ? 0 : set.GetMax()) + 1);
}

// Gives 0, meaning no field, for an incomplete vector and for a result in a plot that hides the
// row and column controls. A data table in a matrix plot has no index field, so its sample set
// gets the focus.
int32_t CGenDialog::IndexFocusId(int32_t k) const
{
    const SVec& v = V(k);
    if (!v.sel.m_bComplete)
        return 0;
    if (v.sel.m_Spec.nFileType == FT_DATASET)
        return m_nPlotType == PT_MAT ? IDC_GEN_SAM_SET : GenCtrlId(k, GEN_SV_INDEX);
    return m_bHideRowCol ? 0 : GenCtrlId(k, GEN_RC_INDEX);
}

// ---- filling from the document and the start ----------------------------------------------------

void CGenDialog::InitFromDocument(CViewerDoc& doc)
{
    doc.GetPlotSel(&V(1).sel, &V(2).sel, &V(3).sel);
    for (int32_t k = 1; k <= 3; ++k) {
        SVec& v = V(k);
        // Moves on from the vector already plotted. If 10 was the last of 10 rows, the text
        // becomes "11" here and CheckIndexText cuts it back to "10" once the file is loaded.
        if (v.sel.m_bComplete && CSet::IsValid(v.sel.m_Spec.sIndexRange1))
            v.sel.m_Spec.sIndexRange1 = NextIndex(v.sel.m_Spec.sIndexRange1);
        // Both index fields get the text, because it is not known until the file is loaded whether
        // the source is a result or a data table.
        v.ui.sRCIndex = v.ui.sSVIndex = v.sel.m_Spec.sIndexRange1;
        v.ui.nRowOrCol = v.ui.nSamOrVar = v.sel.m_Spec.nDim1 == 1 ? 1 : 0;
    }
}

void CGenDialog::OnInitDialog()
{
    // Loads each vector in use from its own file name without going through AutoUpdate, so the
    // links and the differing selections from the document survive the opening. Vectors not in use
    // keep their names for later plots.
    for (int32_t k = 1; k <= m_nNoOfVectors; ++k) {
        SVec& v = V(k);
        std::error_code ec;
        const std::string& path = v.sel.m_Spec.FileName;
        if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
            v.sel.m_Spec.FileName.clear();
            v.sel.m_bComplete = false;
        } else if (!NewFile(k)) {
            FailFile(k);
        }
        v.ui.sSource = GetSourceDisplayName(v.sel.m_Spec.FileName);
    }
    m_nFocusId = IndexFocusId(1);
}

// ---- the source file -------------------------------------------------------------------------------

void CGenDialog::FailFile(int32_t k)
{
    // Leaves the vector without a source and incomplete, which disables OK while the plot uses it.
    // Its remembered index texts stay for the next file.
    SVec& v = V(k);
    v.pData.reset();
    v.Reset();
    v.sel.m_Spec.FileName.clear();
    v.ui.sSource.clear();
    v.sel.m_bComplete = false;
}

void CGenDialog::OnBrowse(int32_t k, const std::string& sPath)
{
    if (!ValidVec(k) || sPath.empty())
        return;
    SVec& v = V(k);
    v.sel.m_Spec.FileName = sPath;
    m_nFocusId = 0;
    if (!NewFile(k))
        FailFile(k);
    else {
        v.ui.sSource = GetSourceDisplayName(sPath);
        m_nFocusId = IndexFocusId(k);
    }
    // Called after a failure too: the file name is empty by then, so a linked vector fails to load
    // in the same way and is cleared along with its model.
    AutoUpdate(k, 1);
}

// Returns false when the vector has no usable source; the callers then run FailFile to clear the
// name and the completeness. Exceptions from loading are reported here and do not leave the
// function.
bool CGenDialog::NewFile(int32_t k)
{
    SVec& v = V(k);
    const std::string path = v.sel.m_Spec.FileName;
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        return false;
    // The previous file is released before the new one is read, so a load that fails cannot leave
    // old data beside the new file name.
    v.pData.reset();
    v.Reset();
    try {
        v.nFileTypeCode = CKestStdFile::GetFileTypeCode(path);
        if (v.nFileTypeCode == 1044) {
            StopMsg("Not Implemented for Three-Way PLS Models ");
            return false;
        }
        const bool bData = IsDataTableCode(v.nFileTypeCode), bResult = IsResultCode(v.nFileTypeCode);
        // A file that is no table or result of the program is refused like one that does not load.
        if (!bData && !bResult)
            ThrowExtFileException(FE_NOT_KEST_FILE, path);
        std::unique_ptr<CFIB> pObj = CQORAStdFile::NewFileableObject(v.nFileTypeCode);
        auto* pData = dynamic_cast<CData*>(pObj.get());
        if (!pData)
            ThrowExtFileException(FE_NOT_KEST_FILE, path);
        // Ownership moves after the cast has succeeded. On a failed cast pObj still owns the
        // object and frees it when the exception passes.
        pObj.release();
        v.pData.reset(pData);
        const int32_t nType = bData ? FT_DATASET : FT_RESULT;
        // Another file of the kind the vector had keeps its earlier choices where they apply.
        m_bResetSel = v.sel.m_Spec.nFileType != nType;
        v.sel.m_Spec.nFileType = nType;
        v.pData->Initialize();
        v.pData->FastLoadFromFile(path.c_str(), 3, true, false, false);
        // A source without a matrix is refused here, so ApplyMatrix and the matrix combo can rely
        // on at least one entry.
        if (v.pData->GetMatrixList().empty())
            ThrowExtFileException(FE_NOT_KEST_FILE, path);
        if (bData) {
            v.nIDSubDlg = m_nPlotType == PT_MAT && k == 1 ? IDDV_DAT_MAT
                                                          : (k == 1   ? IDDV_DAT_VEC_1
                                                             : k == 2 ? IDDV_DAT_VEC_2
                                                                      : IDDV_DAT_VEC_3);
            const CMatrix* m = v.Matrix();
            // A table must have one plane and at least one sample set and one variable set.
            // InitSetCombo, InitDataMatrixSets and StoreVector index or clamp into these lists
            // without testing for empty ones.
            if (!v.Raw() || !m || m->GetDepth() != 1 || v.Raw()->GetSamSets().empty() ||
                v.Raw()->GetVarSets().empty())
                ThrowExtFileException(FE_NOT_KEST_FILE, path);
            v.ui.nChild = v.nIDSubDlg;
            InitDataSetFile(k);
        } else {
            v.nIDSubDlg = k == 1 ? IDDV_RES_VEC_1 : (k == 2 ? IDDV_RES_VEC_2 : IDDV_RES_VEC_3);
            v.ui.nChild = v.nIDSubDlg;
            v.ui.bRowColShown = !m_bHideRowCol;
            InitResultFile(k);
        }
    } catch (...) {
        ReportCaughtException("Internal error (CGenDialog::NewFile)", std::current_exception());
        v.pData.reset();
        v.Reset();
        return false;
    }
    // The earlier choices apply to the load alone. With the flag back at true, a matrix picked
    // later starts from the index remembered for its element kind and not from the previous
    // matrix's index.
    m_bResetSel = true;
    v.sel.m_bComplete = true;
    return true;
}

// ---- a result -------------------------------------------------------------------------------------------

void CGenDialog::InitResultFile(int32_t k)
{
    SVec& v = V(k);
    v.ui.asMatrices.clear();
    int32_t nSel = -1, i = 0;
    for (const auto& m : v.pData->GetMatrixList()) {
        std::string item = m->GetName();
        const std::pair<int32_t, int32_t> dims[] = {{m->GetHeight(), m->GetRowKind()},
                                                    {m->GetWidth(), m->GetColKind()},
                                                    {m->GetDepth(), m->GetPlnKind()}};
        // Sizes of 1 are left out of the item, so a matrix of 20 by 1 by 1 names just its 20 rows.
        for (const auto& [n, kind] : dims)
            if (n > 1)
                item += ",  " + std::to_string(n) + " " + KindName(kind, true);
        std::string cat;
        MatrixType2Str(m->GetMatrixCategory(), cat);
        item += " [" + cat + "]";
        v.ui.asMatrices.push_back(item);
        // The first matrix with the earlier name is chosen. The position counts along the matrix
        // list, which is how Matrix() finds it again.
        if (nSel < 0 && m->GetName() == v.sel.m_sMatrix)
            nSel = i;
        ++i;
    }
    // When the earlier matrix does not exist in this file, its row, column and plane choices do
    // not apply either, so the first matrix starts from the remembered ones.
    if (nSel < 0) {
        nSel = 0;
        m_bResetSel = true;
    }
    v.ui.nMatrix = nSel;
    ApplyMatrix(k);
}

// Carries the matrix at the combo's position into the spec and the controls: names, whole ranges
// for a matrix plot, planes, then rows or columns. It works from ui.nMatrix, so that must be set
// before the call.
void CGenDialog::ApplyMatrix(int32_t k)
{
    SVec& v = V(k);
    const CMatrix* m = v.Matrix();
    if (!v.IsResult() || !m)
        return;
    CVectorSpec& s = v.sel.m_Spec;
    const int32_t nDefault = m->GetDataSequence() == 2 ? M_ROW : M_COL;
    v.ui.nRowOrCol = nDefault;
    s.MatrixName = m->GetName();
    s.MatrixCode = m->GetMatrixId();
    v.sel.m_sMatrix = m->GetName();
    // A matrix plot takes the whole matrix: 20 by 6 gives the ranges "1-20" and "1-6". There is no
    // index field for it to be corrected from later.
    if (m_nSelType == 3) {
        s.nDim1 = M_ROW;
        s.sIndexRange1 = "1-" + std::to_string(m->GetHeight());
        s.nLength1 = m->GetHeight();
        s.nElementType1 = m->GetRowKind();
        s.nDim2 = M_COL;
        s.sIndexRange2 = "1-" + std::to_string(m->GetWidth());
        s.nLength2 = m->GetWidth();
        s.nElementType2 = m->GetColKind();
    }
    v.nStartPln = m->GetStartPln();
    // The last plane is inclusive: a start of 1 and a depth of 3 give planes 1 to 3.
    v.nEndPln = m->GetStartPln() + m->GetDepth() - 1;
    if (m->GetDepth() <= 1) {
        v.ui.bPlaneShown = false;
        v.ui.sPlaneLabel.clear();
        v.ui.asPlanes.clear();
        s.nFixedIndex = m->GetStartPln();
    } else {
        InitPlaneCombo(k);
        v.ui.bPlaneShown = true;
        v.ui.sPlaneLabel = KindName(m->GetPlnKind(), true) + ":";
    }
    if (m_bHideRowCol)
        return;
    v.nStartRow = m->GetStartRow();
    v.nEndRow = m->GetEndRow();
    v.nStartCol = m->GetStartCol();
    v.nEndCol = m->GetEndCol();
    v.ui.sRowsLabel = KindName(m->GetRowKind(), true) + ":";
    v.ui.sColsLabel = KindName(m->GetColKind(), true) + ":";
    // The earlier index is kept when the same matrix was found again in a file of the same kind.
    // SetRowCol still checks it, as the new matrix may be smaller.
    if (!m_bResetSel && (s.nDim1 == M_ROW || s.nDim1 == M_COL))
        SetRowCol(k, s.nDim1, s.sIndexRange1);
    else
        SetRowCol(k, nDefault, RememberedText(v.sel, nDefault == M_ROW ? m->GetRowKind() : m->GetColKind()));
}

void CGenDialog::InitPlaneCombo(int32_t k)
{
    SVec& v = V(k);
    const CMatrix* m = v.Matrix();
    v.ui.asPlanes.clear();
    for (int32_t p = v.nStartPln; p <= v.nEndPln; ++p) {
        const size_t i = static_cast<size_t>(p - v.nStartPln);
        std::string name = i < m->GetPlnNames().size() && m->GetPlnNames()[i] ? m->GetPlnNames()[i]->GetName()
                                                                              : std::string();
        if (name.empty())
            name = "__" + std::to_string(p) + "__";
        v.ui.asPlanes.push_back(name);
    }
    // The plane is the earlier one when choices are kept, else the lowest remembered for this
    // element kind, else the first. The clamp below brings each of these into the matrix.
    int32_t nPlane = v.nStartPln;
    if (!m_bResetSel) {
        nPlane = v.sel.m_Spec.nFixedIndex;
    } else {
        const std::string t = RememberedText(v.sel, m->GetPlnKind());
        if (!t.empty() && CSet::IsValid(t)) {
            const CSet set(t);
            nPlane = set.IsEmpty() ? 0 : set.GetMin();
        }
    }
    nPlane = std::clamp(nPlane, v.nStartPln, v.nEndPln);
    v.sel.m_Spec.nFixedIndex = nPlane;
    // The combo counts from 0 while the spec holds the plane number: with a first plane of 1,
    // plane 3 is item 2. ApplyPlane does the reverse.
    v.ui.nPlane = nPlane - v.nStartPln;
}

bool CGenDialog::CheckRowColIndex(int32_t k, std::string& sText, int32_t nChoice)
{
    SVec& v = V(k);
    const bool bRow = nChoice == M_ROW;
    return CheckIndexInto(v.sel.m_Spec, sText, nChoice, bRow ? v.nStartRow : v.nStartCol,
                          bRow ? v.nEndRow : v.nEndCol);
}

// Switching sides brings back the index last used for that side's element kind, so going to
// columns and back does not lose the row index.
void CGenDialog::ApplyRows(int32_t k, int32_t nChoice)
{
    SVec& v = V(k);
    const CMatrix* m = v.Matrix();
    if (!v.IsResult() || !m || m_bHideRowCol)
        return;
    SetRowCol(k, nChoice, RememberedText(v.sel, nChoice == M_ROW ? m->GetRowKind() : m->GetColKind()));
}

// The matrix must exist; both callers have tested it. The text is checked before it is remembered,
// so the memory receives an index that fits this matrix.
void CGenDialog::SetRowCol(int32_t k, int32_t nChoice, std::string sText)
{
    SVec& v = V(k);
    const CMatrix* m = v.Matrix();
    const bool bRow = nChoice == M_ROW;
    const int32_t nKind = bRow ? m->GetRowKind() : m->GetColKind();
    CheckRowColIndex(k, sText, nChoice);
    Remember(v.sel, nKind, sText);
    CVectorSpec& s = v.sel.m_Spec;
    // The vector's length is the size of the other direction: choosing a row of a 20 by 6 matrix
    // gives 6 elements.
    s.nLength2 = bRow ? m->GetWidth() : m->GetHeight();
    s.nElementType1 = nKind;
    s.nElementType2 = bRow ? m->GetColKind() : m->GetRowKind();
    s.sIndexRange1 = sText;
    s.nDim1 = nChoice;
    v.ui.nRowOrCol = nChoice;
    v.ui.sRCIndex = sText;
    // With a single row or column there is nothing to choose, so the field is locked;
    // IsSelectEnabled follows this flag.
    v.ui.bRCIndexEnabled = bRow ? m->GetHeight() > 1 : m->GetWidth() > 1;
}

void CGenDialog::ApplyKillFocusRC(int32_t k, const std::string& sText)
{
    SVec& v = V(k);
    const CMatrix* m = v.Matrix();
    if (m_bHideRowCol || !v.IsResult() || !m)
        return;
    std::string t = sText;
    // Both copies are compared because TakeIndexText changes the field's text without the spec.
    // Comparing with the field alone would miss such a text and leave the old index in the spec.
    if (t != v.ui.sRCIndex || t != v.sel.m_Spec.sIndexRange1) {
        CheckRowColIndex(k, t, v.ui.nRowOrCol);
        v.ui.sRCIndex = t;
        v.sel.m_Spec.sIndexRange1 = t;
        v.sel.m_Spec.nDim1 = v.ui.nRowOrCol;
        Remember(v.sel, v.ui.nRowOrCol == M_ROW ? m->GetRowKind() : m->GetColKind(), t);
    }
}

void CGenDialog::ApplyPlane(int32_t k)
{
    SVec& v = V(k);
    v.sel.m_Spec.nFixedIndex = std::clamp(v.nStartPln + v.ui.nPlane, v.nStartPln, v.nEndPln);
}

void CGenDialog::OnSelChangeMatrix(int32_t k, int32_t nItem)
{
    if (!ValidVec(k) || !V(k).IsResult())
        return;
    V(k).ui.nMatrix = std::clamp(nItem, 0, static_cast<int32_t>(V(k).ui.asMatrices.size()) - 1);
    ApplyMatrix(k);
    AutoUpdate(k, 2);
}

void CGenDialog::OnSelChangePlane(int32_t k, int32_t nItem)
{
    if (!ValidVec(k) || !V(k).IsResult() || V(k).ui.asPlanes.empty())
        return;
    V(k).ui.nPlane = std::clamp(nItem, 0, static_cast<int32_t>(V(k).ui.asPlanes.size()) - 1);
    ApplyPlane(k);
    AutoUpdate(k, 3);
}

void CGenDialog::OnRows(int32_t k)
{
    // Choosing the side already shown changes nothing in the vector, but AutoUpdate still runs, so
    // the click ends the link of vector 2 or 3.
    if (!ValidVec(k) || V(k).ui.nRowOrCol == M_ROW)
        return AutoUpdate(k, 4);
    ApplyRows(k, M_ROW);
    AutoUpdate(k, 4);
}

void CGenDialog::OnColumns(int32_t k)
{
    if (!ValidVec(k) || V(k).ui.nRowOrCol == M_COL)
        return AutoUpdate(k, 5);
    ApplyRows(k, M_COL);
    AutoUpdate(k, 5);
}

void CGenDialog::OnKillFocusRCIndex(int32_t k, const std::string& sText)
{
    if (!ValidVec(k))
        return;
    ApplyKillFocusRC(k, sText);
    AutoUpdate(k, 6);
}

// ---- a data table ----------------------------------------------------------------------------------

void CGenDialog::InitDataSetFile(int32_t k)
{
    SVec& v = V(k);
    const CMatrix* m = v.Matrix();
    // A kept choice stays with samples or variables; otherwise the matrix's data sequence decides,
    // where 2 selects samples.
    const int32_t nChoice = m_bResetSel ? (m->GetDataSequence() == 2 ? M_SAM : M_VAR)
                                        : (v.sel.m_Spec.nDim1 == M_VAR ? M_VAR : M_SAM);
    v.sel.m_Spec.MatrixName = m->GetName();
    v.sel.m_Spec.MatrixCode = m->GetMatrixId();
    v.nStartSam = m->GetStartRow();
    v.nEndSam = m->GetEndRow();
    v.nStartVar = m->GetStartCol();
    v.nEndVar = m->GetEndCol();
    v.nStartPln = v.nEndPln = m->GetStartPln();
    v.sel.m_Spec.nFixedIndex = m->GetStartPln();
    // A matrix plot takes a sample set and a variable set instead of an index, so the index and
    // set steps below do not apply.
    if (m_nPlotType == PT_MAT && k == 1) {
        InitDataMatrixSets(k);
        return;
    }
    // The switch runs with the vector's own index text.
    if (nChoice == M_SAM) {
        // The text goes into the slot ApplySamVar reads, and nSamOrVar is set to the opposite
        // side. Without that, ApplySamVar would see no change and return before checking the index
        // and filling the set list.
        v.sel.m_sSamples = v.ui.sSVIndex;
        v.ui.nSamOrVar = M_VAR;
    } else {
        v.sel.m_sVariables = v.ui.sSVIndex;
        v.ui.nSamOrVar = M_SAM;
    }
    ApplySamVar(k, nChoice);
}

bool CGenDialog::CheckSamVarIndex(int32_t k, std::string& sText, int32_t nChoice)
{
    SVec& v = V(k);
    const bool bSam = nChoice == M_SAM;
    return CheckIndexInto(v.sel.m_Spec, sText, nChoice, bSam ? v.nStartSam : v.nStartVar,
                          bSam ? v.nEndSam : v.nEndVar);
}

// Samples and variables each keep their own index text: with samples at "3" and variables at "7",
// switching there and back shows "3" again. Nothing happens for a result or when the side is
// already chosen.
void CGenDialog::ApplySamVar(int32_t k, int32_t nChoice)
{
    SVec& v = V(k);
    if (!v.Raw() || v.ui.nSamOrVar == nChoice)
        return;
    const bool bSam = nChoice == M_SAM;
    v.ui.nSamOrVar = nChoice;
    std::string t = bSam ? v.sel.m_sSamples : v.sel.m_sVariables;
    CheckSamVarIndex(k, t, nChoice);
    (bSam ? v.sel.m_sSamples : v.sel.m_sVariables) = t;
    v.ui.sSVIndex = t;
    v.sel.m_Spec.sIndexRange1 = t;
    v.sel.m_Spec.nDim1 = nChoice;
    v.ui.bSVIndexEnabled = bSam ? v.nEndSam > v.nStartSam : v.nEndVar > v.nStartVar;
    // Must follow the change of side, because the set list offered is that of the other one: a
    // sample is plotted over a variable set, a variable over a sample set.
    InitSetCombo(k);
}

void CGenDialog::InitSetCombo(int32_t k)
{
    SVec& v = V(k);
    const bool bSam = v.ui.nSamOrVar == M_SAM;
    const CSetList& list = bSam ? v.Raw()->GetVarSets() : v.Raw()->GetSamSets();
    v.ui.sSetLabel = bSam ? "Var. Set:" : "Sam. Set:";
    v.ui.asSets.clear();
    int32_t nSel = -1, i = 0;
    for (const auto& s : list) {
        v.ui.asSets.push_back(SetItemText(*s));
        if (nSel < 0 && s->GetSetName() == v.sel.m_Spec.SetName1)
            nSel = i;
        ++i;
    }
    if (nSel < 0)
        nSel = 0;
    // Uses the set number kept for this side instead of the name match. After a switch of side by
    // the user, SetName1 still holds the name of a set of the other side. The name decides when a
    // file is loaded with its earlier choices kept.
    if (m_bResetSel || m_nPlotType == PT_MAT)
        nSel = bSam ? v.sel.m_Spec.nVarSet : v.sel.m_Spec.nSamSet;
    nSel = std::clamp(nSel, 0, static_cast<int32_t>(list.size()) - 1);
    (bSam ? v.sel.m_Spec.nVarSet : v.sel.m_Spec.nSamSet) = nSel;
    ApplySet(k, nSel);
}

void CGenDialog::ApplySet(int32_t k, int32_t nItem)
{
    SVec& v = V(k);
    if (!v.Raw())
        return;
    const bool bSam = v.ui.nSamOrVar == M_SAM;
    const CSetList& list = bSam ? v.Raw()->GetVarSets() : v.Raw()->GetSamSets();
    if (list.empty())
        return;
    nItem = std::clamp(nItem, 0, static_cast<int32_t>(list.size()) - 1);
    v.ui.nSet = nItem;
    CVectorSpec& s = v.sel.m_Spec;
    (bSam ? s.nVarSet : s.nSamSet) = nItem;
    s.nElementType1 = bSam ? VEC_SAMPLES : VEC_XVARS;
    s.nElementType2 = bSam ? VEC_XVARS : VEC_SAMPLES;
    // The number of elements plotted is the size of the chosen set and not of the table: a sample
    // over a set of 12 variables has length 12.
    s.nLength2 = list[static_cast<size_t>(nItem)]->GetSize();
    s.SetName1 = list[static_cast<size_t>(nItem)]->GetSetName();
}

void CGenDialog::ApplyKillFocusSV(int32_t k, const std::string& sText)
{
    SVec& v = V(k);
    if (!v.Raw())
        return;
    std::string t = sText;
    // The spec is compared too, for texts that TakeIndexText put into the field unchecked. The
    // checked text also goes into the slot of the current side, so a later switch brings it back.
    if (t != v.ui.sSVIndex || t != v.sel.m_Spec.sIndexRange1) {
        CheckSamVarIndex(k, t, v.ui.nSamOrVar);
        v.ui.sSVIndex = t;
        v.sel.m_Spec.sIndexRange1 = t;
        v.sel.m_Spec.nDim1 = v.ui.nSamOrVar;
        (v.ui.nSamOrVar == M_SAM ? v.sel.m_sSamples : v.sel.m_sVariables) = t;
    }
}

void CGenDialog::InitDataMatrixSets(int32_t k)
{
    SVec& v = V(k);
    v.ui.asSamSets.clear();
    v.ui.asVarSets.clear();
    for (const auto& s : v.Raw()->GetSamSets())
        v.ui.asSamSets.push_back(SetItemText(*s));
    for (const auto& s : v.Raw()->GetVarSets())
        v.ui.asVarSets.push_back(SetItemText(*s));
    v.ui.nSamSetSel =
        std::clamp(v.sel.m_Spec.nSamSet, 0, static_cast<int32_t>(v.Raw()->GetSamSets().size()) - 1);
    v.ui.nVarSetSel =
        std::clamp(v.sel.m_Spec.nVarSet, 0, static_cast<int32_t>(v.Raw()->GetVarSets().size()) - 1);
}

void CGenDialog::OnSamples(int32_t k)
{
    if (!ValidVec(k))
        return;
    ApplySamVar(k, M_SAM);
    AutoUpdate(k, 8);
}

void CGenDialog::OnVariables(int32_t k)
{
    if (!ValidVec(k))
        return;
    ApplySamVar(k, M_VAR);
    AutoUpdate(k, 9);
}

void CGenDialog::OnKillFocusSVIndex(int32_t k, const std::string& sText)
{
    if (!ValidVec(k))
        return;
    ApplyKillFocusSV(k, sText);
    AutoUpdate(k, 10);
}

void CGenDialog::OnSelChangeSet(int32_t k, int32_t nItem)
{
    if (!ValidVec(k))
        return;
    ApplySet(k, nItem);
    AutoUpdate(k, 12);
}

// Serves the matrix plot, whose sets belong to vector 1. The inner maximum keeps the clamp's upper
// limit at 0 while no table has filled the lists. The spec takes the numbers in StoreVector.
void CGenDialog::SetMatrixSets(int32_t nSamSet, int32_t nVarSet)
{
    SVec& v = V(1);
    v.ui.nSamSetSel = std::clamp(nSamSet, 0, std::max(0, static_cast<int32_t>(v.ui.asSamSets.size()) - 1));
    v.ui.nVarSetSel = std::clamp(nVarSet, 0, std::max(0, static_cast<int32_t>(v.ui.asVarSets.size()) - 1));
}

// ---- following ---------------------------------------------------------------------------------------

bool CGenDialog::Repeat(int32_t nFrom, int32_t nTo, int32_t nAction)
{
    SVec& from = V(nFrom);
    SVec& to = V(nTo);
    switch (nAction) {
    case 1:
        to.sel.m_Spec.FileName = from.sel.m_Spec.FileName;
        if (!NewFile(nTo)) {
            FailFile(nTo);
            return false;
        }
        to.ui.sSource = GetSourceDisplayName(to.sel.m_Spec.FileName);
        break;
    case 2:
        if (to.IsResult() && from.ui.nMatrix < static_cast<int32_t>(to.ui.asMatrices.size())) {
            to.ui.nMatrix = from.ui.nMatrix;
            ApplyMatrix(nTo);
        }
        break;
    case 3:
        if (to.IsResult() && from.ui.nPlane < static_cast<int32_t>(to.ui.asPlanes.size())) {
            to.ui.nPlane = from.ui.nPlane;
            ApplyPlane(nTo);
        }
        break;
    case 4:
    case 5:
        if (to.IsResult() && to.ui.nRowOrCol != from.ui.nRowOrCol)
            ApplyRows(nTo, from.ui.nRowOrCol);
        break;
    case 8:
    case 9:
        ApplySamVar(nTo, from.ui.nSamOrVar);
        break;
    case 12:
        if (to.Raw() && from.ui.nSet < static_cast<int32_t>(to.ui.asSets.size()))
            ApplySet(nTo, from.ui.nSet);
        break;
    // These actions change the index alone, which the common part after the switch handles.
    case 6:
    case 7:
    case 10:
    case 11:
        break;
    default:
        VCHECK_EXPR(false, "FALSE", nTo == 2 ? "CGenDialog::AutoUpdate 1" : "CGenDialog::AutoUpdate 2");
        return true;
    }
    // Then the index, one on from the model's.
    if (!to.sel.m_bComplete)
        return true;
    // The model's index comes from the field that fits its kind of source, which may differ from
    // the target's. "3" in vector 1 leads to "4" in vector 2 and "5" in vector 3, while "2-6"
    // leads to "2-6" and then "2". Each result is checked against the target's own limits.
    const bool b3 = nTo == 3;
    if (to.Raw()) {
        const std::string& model = from.Raw() ? from.ui.sSVIndex : from.ui.sRCIndex;
        if (CSet::IsValid(model))
            ApplyKillFocusSV(nTo, UpdateIndex(model, b3));
    } else if (to.IsResult() && !m_bHideRowCol) {
        const std::string& model = from.Raw() ? from.ui.sSVIndex : from.ui.sRCIndex;
        if (CSet::IsValid(model))
            ApplyKillFocusRC(nTo, UpdateIndex(model, b3));
    }
    return true;
}

// A change made in vector 2 or 3 ends that vector's link to its model. The change is then passed
// on: vector 3 follows vector 2 and never vector 1 directly, so it stays untouched by vector 1
// once vector 2 has its own choice.
void CGenDialog::AutoUpdate(int32_t k, int32_t nAction)
{
    if (m_nNoOfVectors == 1)
        return;
    if (k == 3) {
        V(3).sel.m_bLinked = false;
        return;
    }
    if (k == 2)
        V(2).sel.m_bLinked = false;
    if (k == 1) {
        if (!V(2).sel.m_bLinked)
            return;
        if (!Repeat(1, 2, nAction))
            return;
    }
    if (m_nNoOfVectors == 2)
        return;
    if (V(3).sel.m_bLinked)
        Repeat(2, 3, nAction);
}

// The selection by names needs an index field with more than one possible value. The data table of
// a matrix plot has none, as it works with sets.
bool CGenDialog::IsSelectEnabled(int32_t k) const
{
    const SVec& v = V(k);
    if (v.Raw() && !(m_nPlotType == PT_MAT && k == 1))
        return v.ui.bSVIndexEnabled;
    return v.IsResult() && !m_bHideRowCol && v.ui.bRCIndexEnabled;
}

// Returns an empty offer when selection is disabled. Otherwise asNames has one entry for each
// number from nFirst to nLast, empty where the matrix has no name, so position i stands for index
// nFirst + i.
SGenSelectOffer CGenDialog::SelectOffer(int32_t k) const
{
    SGenSelectOffer o;
    const SVec& v = V(k);
    const CMatrix* m = v.Matrix();
    if (!m || !IsSelectEnabled(k))
        return o;
    const bool bRows = v.Raw() ? v.ui.nSamOrVar == M_SAM : v.ui.nRowOrCol == M_ROW;
    o.bRows = bRows;
    o.nFirst = bRows ? m->GetStartRow() : m->GetStartCol();
    o.nLast = bRows ? m->GetEndRow() : m->GetEndCol();
    const CNameList& names = bRows ? m->GetRowNames() : m->GetColNames();
    for (int32_t i = o.nFirst; i <= o.nLast; ++i) {
        const size_t at = static_cast<size_t>(i - o.nFirst);
        o.asNames.push_back(at < names.size() && names[at] ? names[at]->GetName() : std::string());
    }
    o.sIndex = v.Raw() ? v.ui.sSVIndex : v.ui.sRCIndex;
    return o;
}

// The caller owns the returned object. Null means there is nothing to select from or no
// information could be made for the matrix.
std::unique_ptr<CMatrixInfo> CGenDialog::SelectMatrix(int32_t k) const
{
    const SVec& v = V(k);
    const CMatrix* m = v.Matrix();
    if (!m || !v.pData || !IsSelectEnabled(k))
        return nullptr;
    std::unique_ptr<CMatrixInfo> p = v.pData->CreateMatrixInfo(m->GetMatrixId(), true);
    VCHECK_EXPR(p != nullptr, "pMI != NULL",
                v.Raw() ? "CGenDialog::OnSamVarSelect" : "CGenDialog::OnRowColSelect");
    return p;
}

// The chosen text takes the same way as one typed into the field, including the check of its
// limits. The action numbers differ from those of the kill focus handlers, but Repeat treats them
// alike.
void CGenDialog::OnSelectChosen(int32_t k, const std::string& sText)
{
    if (!ValidVec(k) || !IsSelectEnabled(k))
        return;
    if (V(k).Raw()) {
        ApplyKillFocusSV(k, sText);
        AutoUpdate(k, 11);
    } else {
        ApplyKillFocusRC(k, sText);
        AutoUpdate(k, 7);
    }
}

// Puts the text into the field unchecked and without AutoUpdate. The difference from the spec is
// picked up by the next kill focus or by StoreVector.
void CGenDialog::TakeIndexText(int32_t k, const std::string& sText)
{
    if (!ValidVec(k))
        return;
    SVec& v = V(k);
    (v.Raw() ? v.ui.sSVIndex : v.ui.sRCIndex) = sText;
}

// ---- OK and Cancel -------------------------------------------------------------------------------------

void CGenDialog::StoreVector(int32_t k)
{
    SVec& v = V(k);
    if (!v.sel.m_bComplete || !v.pData)
        return;
    CVectorSpec& s = v.sel.m_Spec;
    if (v.IsResult() && m_nSelType == MST_VECTOR) {
        std::string t = v.ui.sRCIndex;
        CheckRowColIndex(k, t, v.ui.nRowOrCol);
        v.ui.sRCIndex = t;
        s.sIndexRange1 = t;
        s.nDim1 = v.ui.nRowOrCol;
    } else if (v.Raw() && m_nSelType == 3) {
        const CSetList& sams = v.Raw()->GetSamSets();
        const CSetList& vars = v.Raw()->GetVarSets();
        // Both positions are within the lists: NewFile refuses a table without sets, and the
        // positions were clamped when set. The set members become the row and column ranges of the
        // plot.
        const CSet& ss = *sams[static_cast<size_t>(v.ui.nSamSetSel)];
        const CSet& vs = *vars[static_cast<size_t>(v.ui.nVarSetSel)];
        s.nSamSet = v.ui.nSamSetSel;
        s.nVarSet = v.ui.nVarSetSel;
        s.SetName1 = ss.GetSetName();
        s.nDim1 = M_ROW;
        s.sIndexRange1 = ss.GetIntervalString();
        s.nLength1 = ss.GetSize();
        s.nElementType1 = VEC_SAMPLES;
        s.SetName2 = vs.GetSetName();
        s.nDim2 = M_COL;
        s.sIndexRange2 = vs.GetIntervalString();
        s.nLength2 = vs.GetSize();
        s.nElementType2 = VEC_XVARS;
    } else if (v.Raw()) {
        std::string t = v.ui.sSVIndex;
        CheckSamVarIndex(k, t, v.ui.nSamOrVar);
        v.ui.sSVIndex = t;
        s.sIndexRange1 = t;
        s.nDim1 = v.ui.nSamOrVar;
    }
}

// Every false return leaves the files loaded, so the dialog can go on, and those that show a
// message also set the field to focus. The selections are completed and the data freed after all
// tests have passed.
bool CGenDialog::OnOK()
{
    m_nFocusId = 0;
    for (int32_t k = 1; k <= m_nNoOfVectors; ++k)
        StoreVector(k);
    if (!IsOkEnabled())
        return false;
    // Three ranges at once cannot be plotted.
    if (m_nNoOfVectors == 3) {
        // "1-3", "2-4" and "5" pass, because one single index is enough; the message comes when
        // all three hold more than one.
        bool bAll = true;
        for (int32_t k = 1; k <= 3; ++k) {
            const std::string& t = V(k).sel.m_Spec.sIndexRange1;
            bAll = bAll && CSet::IsValid(t) && CSet(t).GetSize() > 1;
        }
        if (bAll) {
            ExclamationMsg("A range of vector indices for all three vectors is not allowed!");
            m_nFocusId = IndexFocusId(3);
            return false;
        }
    }
    for (int32_t k = 1; k <= m_nNoOfVectors; ++k) {
        SVec& v = V(k);
        CRawData* raw = v.Raw();
        if (!raw)
            continue;
        auto empty = [](const CSetList& l, int32_t n) {
            return n < 0 || n >= static_cast<int32_t>(l.size()) || l[static_cast<size_t>(n)]->GetSize() < 1;
        };
        int32_t nFocus = 0;
        // A matrix plot needs members in both sets. A vector needs them in the set it runs over,
        // which is the variable set for a sample and the sample set for a variable.
        if (m_nPlotType == PT_MAT && k == 1) {
            if (empty(raw->GetSamSets(), v.ui.nSamSetSel))
                nFocus = IDC_GEN_SAM_SET;
            else if (empty(raw->GetVarSets(), v.ui.nVarSetSel))
                nFocus = IDC_GEN_VAR_SET;
        } else if (v.ui.nSamOrVar == M_SAM ? empty(raw->GetVarSets(), v.sel.m_Spec.nVarSet)
                                           : empty(raw->GetSamSets(), v.sel.m_Spec.nSamSet)) {
            nFocus = GenCtrlId(k, 36);
        }
        if (nFocus) {
            ExclamationMsg("Specified set contains no data elements");
            m_nFocusId = nFocus;
            return false;
        }
    }
    // All three vectors are completed, including those this plot does not use. For those a missing
    // direction is accepted, since the check applies to complete vectors.
    for (auto& pv : m_aVec) {
        CVectorSpec& s = pv->sel.m_Spec;
        s.nFixedDim = M_PLN;
        if (s.nDim1 == M_ROW)
            s.nDim2 = M_COL;
        else if (s.nDim1 == M_COL)
            s.nDim2 = M_ROW;
        else if (pv->sel.m_bComplete)
            VCHECK_EXPR(false, "FALSE", "CGenDialog::OnOK");
        s.matSelType = m_nSelType;
        // The single index is the lowest of the range, so "4-8" gives 4. An empty or invalid text
        // leaves the value as it was.
        if (CSet::IsValid(s.sIndexRange1) && !CSet(s.sIndexRange1).IsEmpty())
            s.nIndex1 = CSet(s.sIndexRange1).GetMin();
    }
    // Comes after the set tests, which read the loaded tables. The propagation that follows needs
    // the selections alone and copies them in their completed form.
    ReleaseAll();
    PropagateSelections();
    return true;
}

// Prepares the linked vectors this plot did not use, so that a later plot with more vectors
// continues from here: a line plot of "3" leaves "4" in vector 2 and "5" in vector 3. A plot of
// three vectors has none left to prepare.
void CGenDialog::PropagateSelections()
{
    if (m_nNoOfVectors == 1 && V(2).sel.m_bLinked) {
        V(2).sel = V(1).sel;
        // The copy overwrites the link flag with that of the source vector, so it is set again to
        // keep this vector following.
        V(2).sel.m_bLinked = true;
        V(2).sel.m_Spec.sIndexRange1 = NextIndex(V(2).sel.m_Spec.sIndexRange1);
    }
    if (m_nNoOfVectors == 3)
        return;
    if (V(3).sel.m_bLinked) {
        V(3).sel = V(2).sel;
        V(3).sel.m_bLinked = true;
        V(3).sel.m_Spec.sIndexRange1 = NextIndex(V(3).sel.m_Spec.sIndexRange1);
    }
}

// Frees the loaded files while the selections stay readable through GetSelVector. From then on
// Raw() gives null and IsResult() false for each vector.
void CGenDialog::ReleaseAll()
{
    for (auto& v : m_aVec) {
        v->pData.reset();
        v->ui.nChild = -1;
    }
}

// Frees the files as OnOK does, but neither completes the selections nor passes them on to the
// linked vectors.
void CGenDialog::OnCancel()
{
    ReleaseAll();
}
