#pragma once
// "Import Veltrane Data" without windows: the matrices a file offers (sorted by name without
// regard to case) with their sizes, the choice of one or several that fit together (the others
// disabled and drawn grey), the planes of a three-way matrix, how several are combined (side by
// side or one below the other), the name check boxes, the dimensions of the choice and the OK
// checks. It edits the caller's items and choice; nothing else.

#include "impexp/MatrixSelect.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

/// Control ids of "Import Veltrane Data".
enum : int {
    IDC_MSEL_NAME_LABEL = 48070,
    IDC_MSEL_FILENAME = 48074,
    IDC_MSEL_COMBINE = 48017,
    IDC_MSEL_ROWS = 48006,
    IDC_MSEL_COLUMNS = 48003,
    IDC_MSEL_HEAD_NAME = 48068,
    IDC_MSEL_HEAD_ROWS = 48066,
    IDC_MSEL_HEAD_COLS = 48065,
    IDC_MSEL_HEAD_PLNS = 48067,
    IDC_MSEL_HEAD_SELPLN = 48079,
    IDC_MSEL_LIST = 48059,
    IDC_MSEL_PLANE_LABEL = 48069,
    IDC_MSEL_PLANE = 48063,
    IDC_MSEL_PC_LABEL = 48078,
    IDC_MSEL_PCS_LABEL = 48390,
    IDC_MSEL_PCS = 48392,
    IDC_MSEL_PCS_SPIN = 48393,
    IDC_MSEL_INSERTNAMES = 48062,
    IDC_MSEL_ADDROWNAMES = 48011,
    IDC_MSEL_ADDCOLNAMES = 48014,
    IDC_MSEL_NUMROWS = 48071,
    IDC_MSEL_NUMCOLS = 48073,
    IDC_MSEL_NUMELEMS = 48072,
    IDC_MSEL_OK = 1,
};

class CMatrixSelectDlg {
public:
    CMatrixSelectDlg(const SMatrixDlgSetup& setup, std::vector<CMatrixItem>& items, SMatrixChoice& choice);

    /// The dialog opens: the items sorted, the list filled, the controls set.
    void Open();
    std::string GetCaption() const;

    size_t GetCount() const { return m_Items.size(); }
    const CMatrixItem& GetItem(size_t i) const { return m_Items[i]; }
    /// The entry's text: its columns separated by "|".
    std::string GetEntryText(size_t i) const;
    bool IsItemEnabled(size_t i) const { return m_abEnabled[i]; }
    bool IsItemSelected(size_t i) const { return m_Items[i].bSelected; }
    /// Drawn grey: not enabled.
    bool IsGrey(size_t i) const { return !m_abEnabled[i]; }
    int GetCurrent() const { return m_nCurrent; }
    int GetFirstSelected() const { return m_nFirstSelected; }

    bool IsEnabled(int nId) const;
    bool IsShown(int nId) const;
    bool GetCheck(int nId) const;
    std::string GetText(int nId) const;

    /// The list's selection changed: the entries selected and the one at the caret. Returns the
    /// entries that stay selected.
    std::vector<size_t> SelectionChanged(const std::vector<size_t>& selected, int nCaret);
    /// The plane edit's text as typed (nothing is checked yet).
    void SetPlaneText(const std::string& s) { m_sPlaneEdit = s; }
    /// The plane edit lost the focus: its text checked against the current item's planes. False
    /// after a message; the focus then belongs to the edit (at GetCaretAfterRefusal, -1: all).
    bool ValidatePlanes();
    int GetCaretAfterRefusal() const { return m_nCaret; }
    /// "&Rows" (false) or "&Columns" (true).
    void SetCombineColumns(bool bColumns);
    void SetInsertNames(bool b);
    void SetCheck(int nId, bool b);
    /// The "PCs:" text; the dimensions of a resolution chosen follow it.
    void SetComponentsText(const std::string& s);
    /// The range of the components spin while it is shown.
    int32_t GetSpinLow() const { return m_nSpinLo; }
    int32_t GetSpinHigh() const { return m_nSpinHi; }

    /// OK: the plane edit checked, the items' planes stored, the different-planes question. False
    /// keeps the dialog open.
    bool Ok();

private:
    void ApplyEnabling();
    void ShowDimensions();
    void ShowPlaneControls();
    void StorePlaneEdit();
    static void StorePlaneText(CMatrixItem& it, const std::string& s);
    bool AnySelected() const;
    std::string PlaneText(const CMatrixItem& it) const;
    int64_t ShownWidth(const CMatrixItem& it) const;
    static bool IsComponentId(int32_t nId) { return nId >= 157 && nId <= 164; }
    void Show(int nId, bool b) { m_Shown[nId] = b; }
    void Enable(int nId, bool b) { m_Enabled[nId] = b; }

    SMatrixDlgSetup m_Setup;
    std::vector<CMatrixItem>& m_Items;
    SMatrixChoice& m_Choice;
    std::vector<bool> m_abEnabled;
    int m_nCurrent = -1;
    int m_nFirstSelected = -1;
    std::string m_sPlaneEdit, m_sShownPlanes, m_sTypedPlanes;
    /// The last planes the user named that differ from a matrix's own.
    std::vector<int32_t> m_Remembered;
    int32_t m_nSpinLo = 1, m_nSpinHi = 1;
    bool m_bUserTyped = false;
    bool m_bColumns = true;
    bool m_bAddRowStored = false, m_bAddColStored = false;
    std::string m_sComps;
    int m_nCaret = -1;
    std::map<int, bool> m_Enabled, m_Shown, m_Checks;
    std::map<int, std::string> m_Texts;
};
