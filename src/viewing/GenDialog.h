#pragma once
// The general plot dialog without windows: for each vector of a plot (one, two or three) a source
// file, a data table or an analysis result, and inside it the matrix, plane, orientation and index
// text (a result) or the samples or variables with their set (a data table); for a matrix plot of a
// data table a sample set and a variable set. Every choice is checked when it is made, a following
// vector repeats the choices of the one before it with the next index, and OK leaves the choice in
// three selection vectors for the general viewer to plot.

#include "plotting/VectorSpec.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CData;
class CMatrixInfo;
class CViewerDoc;

/// Sample or variable vectors of a data table.
inline constexpr int32_t M_SAM = 0, M_VAR = 1;
/// The inner control templates of the vectors: result children, data children, the data matrix child.
inline constexpr int32_t IDDV_RES_VEC_1 = 12007, IDDV_RES_VEC_2 = 12009, IDDV_RES_VEC_3 = 12011,
                         IDDV_DAT_VEC_1 = 12006, IDDV_DAT_VEC_2 = 12008, IDDV_DAT_VEC_3 = 12010,
                         IDDV_DAT_MAT = 12002;
/// The matrix child's set combos.
inline constexpr int32_t IDC_GEN_SAM_SET = 13340, IDC_GEN_VAR_SET = 13338;

/// The control ids of vector k (1 to 3): 13000 + 100 k + the offset.
inline constexpr int32_t GenCtrlId(int32_t k, int32_t nOffset)
{
    return 13000 + 100 * k + nOffset;
}
/// Offsets: "Browse", result index edit, data index edit.
inline constexpr int32_t GEN_BROWSE = 2, GEN_RC_INDEX = 15, GEN_SV_INDEX = 30;

/// What one vector's controls show.
struct SGenVecControls {
    /// The inner controls' template: a result or data child, the matrix child, or -1 (none).
    int32_t nChild = -1;
    std::string sSource;
    // A result.
    std::vector<std::string> asMatrices;
    int32_t nMatrix = 0;
    bool bPlaneShown = false;
    std::string sPlaneLabel;
    std::vector<std::string> asPlanes;
    int32_t nPlane = 0;
    bool bRowColShown = true;
    std::string sRowsLabel, sColsLabel;
    int32_t nRowOrCol = M_ROW;
    std::string sRCIndex;
    bool bRCIndexEnabled = true;
    // A data table.
    int32_t nSamOrVar = M_SAM;
    std::string sSVIndex;
    bool bSVIndexEnabled = true;
    std::string sSetLabel;
    std::vector<std::string> asSets;
    int32_t nSet = 0;
    // A data table in a matrix plot.
    std::vector<std::string> asSamSets, asVarSets;
    int32_t nSamSetSel = 0, nVarSetSel = 0;
};

/// What "Select..." of a vector offers: its first and last row, column, sample or variable, their
/// names (empty where the file has none) and the members the index text names now.
struct SGenSelectOffer {
    /// Rows (samples) or columns (variables).
    bool bRows = true;
    int32_t nFirst = 0, nLast = -1;
    std::vector<std::string> asNames;
    std::string sIndex;
};

class CGenDialog {
public:
    /// A dialog of plot type PT_1V, PT_2V, PT_3V, PT_HIS, PT_MAT or PT_CND (another type fails
    /// "CGenDialog::CGenDialog 2"), the plot layout for its picture, the document type PM_GENERAL
    /// or PM_DATA ("CGenDialog::CGenDialog 1").
    CGenDialog(int32_t nPlotType, int32_t nLayout, int32_t nPlotMode);
    ~CGenDialog();
    CGenDialog(const CGenDialog&) = delete;
    CGenDialog& operator=(const CGenDialog&) = delete;

    /// Takes the document's three vectors; a valid one proposes the index after its last.
    void InitFromDocument(CViewerDoc& doc);
    /// Loads each vector's stored file (a file gone leaves the vector empty, without a message).
    void OnInitDialog();

    const std::string& GetCaption() const { return m_sCaption; }
    int32_t GetPlotType() const { return m_nPlotType; }
    int32_t GetNoOfVectors() const { return m_nNoOfVectors; }
    /// 12003 (one vector), 12004 (two) or 12005 (three).
    int32_t GetTemplate() const;
    /// The label over vector k's source: "Source", "Abscissa"/"Ordinate", "X-axis"/"Y-axis"/"Z-axis".
    std::string GetSourceLabel(int32_t k) const;
    int32_t GetBitmapID() const { return m_nBitmapID; }
    int32_t GetHelpID() const { return m_nHelpID; }
    bool HidesRowCol() const { return m_bHideRowCol; }
    const SGenVecControls& Controls(int32_t k) const;
    /// OK is enabled when every vector of the plot has a source.
    bool IsOkEnabled() const;
    /// The control the dialog puts the focus on after its last action (0: none).
    int32_t GetFocusId() const { return m_nFocusId; }

    // --- what the user does, on vector k; each ends with the following of the vectors after it ---
    /// A file chosen with "Browse" (an empty path: the file dialog was cancelled, nothing changes).
    void OnBrowse(int32_t k, const std::string& sPath);
    void OnSelChangeMatrix(int32_t k, int32_t nItem);
    void OnSelChangePlane(int32_t k, int32_t nItem);
    void OnRows(int32_t k);
    void OnColumns(int32_t k);
    /// The row or column index edit left with this text.
    void OnKillFocusRCIndex(int32_t k, const std::string& sText);
    void OnSamples(int32_t k);
    void OnVariables(int32_t k);
    void OnKillFocusSVIndex(int32_t k, const std::string& sText);
    void OnSelChangeSet(int32_t k, int32_t nItem);
    /// The matrix child's two set combos (read on OK).
    void SetMatrixSets(int32_t nSamSet, int32_t nVarSet);

    /// "Select..." of vector k: enabled with its index edit; what it offers; the members chosen
    /// (written into the index as its edit leaving would, then followed).
    bool IsSelectEnabled(int32_t k) const;
    SGenSelectOffer SelectOffer(int32_t k) const;
    /// The matrix "Select..." of vector k offers, with its names and records, for the grid
    /// selector (null when it offers none: the check "pMI != NULL" names a matrix the file lacks).
    std::unique_ptr<CMatrixInfo> SelectMatrix(int32_t k) const;
    void OnSelectChosen(int32_t k, const std::string& sText);

    /// What vector k's index edit holds when OK is pressed (checked by OK, no following).
    void TakeIndexText(int32_t k, const std::string& sText);

    /// OK: true when the dialog ends; otherwise the message was shown and GetFocusId names the
    /// control to change.
    bool OnOK();
    void OnCancel();
    /// Selection vector k (1 to 3) as OK left it.
    const CSelVector& GetSelVector(int32_t k) const;

    /// A file's name without folder and extension ("" for an empty path).
    static std::string GetSourceDisplayName(const std::string& sPath);
    /// Corrects an index text to the members of `set` inside first .. last (the nearer end, or
    /// first, when none is left); true when it changed. The text is written in the set's form.
    static bool CheckIndexText(std::string& sText, int32_t nFirst, int32_t nLast);
    /// The index a follower takes: one index n gives n + 1; several stay for vector 2 and give the
    /// smallest for vector 3; none gives "0" for vector 3.
    static std::string UpdateIndex(const std::string& sIndex, bool bVector3);
    /// The number after the largest member.
    static std::string NextIndex(const std::string& sIndex);

private:
    struct SVec;
    SVec& V(int32_t k);
    const SVec& V(int32_t k) const;
    bool ValidVec(int32_t k) const;
    bool NewFile(int32_t k);
    void FailFile(int32_t k);
    void InitResultFile(int32_t k);
    void InitDataSetFile(int32_t k);
    void InitSetCombo(int32_t k);
    void InitDataMatrixSets(int32_t k);
    void InitPlaneCombo(int32_t k);
    void ApplyMatrix(int32_t k);
    void ApplyPlane(int32_t k);
    void ApplyRows(int32_t k, int32_t nChoice);
    void SetRowCol(int32_t k, int32_t nChoice, std::string sText);
    void ApplyKillFocusRC(int32_t k, const std::string& sText);
    void ApplySamVar(int32_t k, int32_t nChoice);
    void ApplyKillFocusSV(int32_t k, const std::string& sText);
    void ApplySet(int32_t k, int32_t nItem);
    bool CheckRowColIndex(int32_t k, std::string& sText, int32_t nChoice);
    bool CheckSamVarIndex(int32_t k, std::string& sText, int32_t nChoice);
    void StoreVector(int32_t k);
    void AutoUpdate(int32_t k, int32_t nAction);
    bool Repeat(int32_t nFrom, int32_t nTo, int32_t nAction);
    void PropagateSelections();
    void ReleaseAll();
    int32_t IndexFocusId(int32_t k) const;

    int32_t m_nPlotMode;
    int32_t m_nPlotType;
    int32_t m_nNoOfVectors = 1;
    bool m_bHideRowCol = false;
    int32_t m_nSelType = MST_VECTOR;
    int32_t m_nHelpID = 0;
    int32_t m_nBitmapID = 0;
    bool m_bResetSel = true;
    std::string m_sCaption;
    int32_t m_nFocusId = 0;
    std::array<std::unique_ptr<SVec>, 3> m_aVec;
};
