#pragma once
// The dialogs that fix where new data goes, without windows: "New Data Table" (the format and
// the four counts of File > New), "Import 3-D" (how a two-way source spreads over a three-way
// table), "Import Target" (a new table, or the current one from the cursor or the origin), the
// insert method of a paste or drop and "Importing Non-numeric Data".

#include "editdlgs/EditScopeDlg.h"

#include <cstdint>

enum EImportDlgControl : int32_t {
    IDD_NEW_DATA_TABLE = 9059,
    IDD_IMPORT_3D = 9063,
    IDD_IMPORT_TARGET = 9018,
    IDD_IMPORT_METHOD = 9023,
    IDD_NONNUMERIC_IMPORT = 9067,
    // New data table and 3-D import.
    IDC_NEWTAB_PLAIN = 38240,
    IDC_NEWTAB_OV2 = 38241,
    IDC_NEWTAB_O2V = 38242,
    IDC_NEWTAB_PRIVARS_LABEL = 38243,
    IDC_NEWTAB_PRIVARS = 38244,
    IDC_NEWTAB_PRIVARS_SPIN = 38245,
    IDC_NEWTAB_SECVARS_LABEL = 38246,
    IDC_NEWTAB_SECVARS = 38247,
    IDC_NEWTAB_SECVARS_SPIN = 38248,
    IDC_NEWTAB_PRISAMS_LABEL = 38249,
    IDC_NEWTAB_PRISAMS = 38250,
    IDC_NEWTAB_PRISAMS_SPIN = 38251,
    IDC_NEWTAB_SECSAMS_LABEL = 38252,
    IDC_NEWTAB_SECSAMS = 38253,
    IDC_NEWTAB_SECSAMS_SPIN = 38254,
    IDC_IMP3D_TEXT = 38262,
    // Import target.
    IDC_IMPTGT_NEW = 38114,
    IDC_IMPTGT_CURSOR = 38096,
    IDC_IMPTGT_ORIGIN = 38097,
    // Insert method.
    IDC_IMPMETH_COLS = 38105,
    IDC_IMPMETH_ROWS = 38106,
    IDC_IMPMETH_OVERWRITE = 38117,
    // Non-numeric import.
    IDC_NONNUM_MISSING = 38278,
    IDC_NONNUM_LEVELS = 38279,
    IDC_NONNUM_ALL = 38277,
    IDC_NONNUM_TEXT = 38280,
};

/// The largest count of each kind, and of a product of two.
inline constexpr int32_t kMaxTableCount = 999999;

/// The four count fields (primary and secondary variables and samples) with labels and spins.
class CTableCountsDlg : public CEditScopeDlg {
protected:
    using CEditScopeDlg::CEditScopeDlg;
    void BindCountFields(int32_t* pPriVars, int32_t* pSecVars, int32_t* pPriSams, int32_t* pSecSams);
};

/// "New Data Table": 0 plain, 1 OV², 2 O²V, and the four counts. After OK the secondary count the
/// format does not use is 0 (both for a plain table).
class CNewDataTableDlg : public CTableCountsDlg {
public:
    explicit CNewDataTableDlg(bool bAllow3D);
    int32_t m_nFormat = 0;
    int32_t m_nNumPriVars = 25;
    int32_t m_nNumSecVars = 1;
    int32_t m_nNumPriSams = 25;
    int32_t m_nNumSecSams = 1;
    const bool m_bAllow3D;

protected:
    void InitOwn() override;
    void OnOwnClick(int32_t nId) override;
    bool DoOK() override;

private:
    void ApplyFormat();
};

/// "Import 3-D": the source's Nc columns and Nr rows spread over OV² (layout 0) or O²V (1). After
/// OK the secondary count the layout does not use is 0.
class CImport3DDlg : public CTableCountsDlg {
public:
    CImport3DDlg(int32_t nSrcCols, int32_t nSrcRows, int32_t nOV2PriVars, int32_t nOV2SecVars,
                 int32_t nO2VPriSams, int32_t nO2VSecSams);
    int32_t m_nLayout = 0;
    /// The source is a three-way array read as its rows and columns (set before opening).
    bool m_bThreeWaySource = false;
    int32_t m_nNumPriVars;
    int32_t m_nNumSecVars = 1;
    int32_t m_nNumPriSams;
    int32_t m_nNumSecSams = 0;
    const int32_t m_nSrcCols;
    const int32_t m_nSrcRows;
    const int32_t m_nOV2PriVars;
    const int32_t m_nOV2SecVars;
    const int32_t m_nO2VPriSams;
    const int32_t m_nO2VSecSams;

protected:
    void InitOwn() override;
    void OnOwnClick(int32_t nId) override;
    void OnEditChange(int32_t nId) override;
    void OnFieldLeft(int32_t nId) override;
    bool DoOK() override;

private:
    void ApplyLayout();
    /// The partner of a changed count from the source's size (a count of 0 changes nothing).
    void Follow(int32_t nId);
    bool m_bOpen = false;
};

/// "Import Target": 0 a new data table, 1 the current one from the cursor, 2 from the origin. The
/// opener presets `m_nTarget` and tells what the document allows.
class CImportTargetDlg : public CEditScopeDlg {
public:
    /// bOwnsTable false: the document shows a table it does not own (no new table offered);
    /// bAtCursor, bAtOrigin: the imports into the current table the document allows (one at
    /// least); bLocked: the document is locked.
    CImportTargetDlg(bool bOwnsTable, bool bAtCursor, bool bAtOrigin, bool bLocked);
    int32_t m_nTarget = -1;
    const bool m_bOwnsTable;
    const bool m_bAtCursor;
    const bool m_bAtOrigin;
    const bool m_bLocked;

protected:
    void InitOwn() override;
    bool DoOK() override;
};

/// "Select Paste Method" / "Select Drop Method": 0 new columns, 1 new rows, 2 overwrite.
class CImportMethodDlg : public CEditScopeDlg {
public:
    /// nOrientation 0 both ways, 1 columns only, 2 rows only; nMode 1 paste, else drop; bNoCols,
    /// bNoRows: the table takes no new columns or rows.
    CImportMethodDlg(int32_t nOrientation, int32_t nMode, int32_t nNumCols, int32_t nNumRows, bool bNoCols,
                     bool bNoRows);
    int32_t m_nMethod = -1;
    const int32_t m_nOrientation;
    const int32_t m_nMode;
    const int32_t m_nNumCols;
    const int32_t m_nNumRows;
    bool m_bNoCols;
    bool m_bNoRows;

protected:
    void InitOwn() override;
    bool DoOK() override;
};

/// "Importing Non-numeric Data": 0 the texts become missing, 1 levels (the start value); whether
/// the answer holds for every variable of the kind in this import. Esc keeps the start values.
class CNonNumericImportDlg : public CEditScopeDlg {
public:
    CNonNumericImportDlg(bool bCategoryVar, int32_t nVarNo);
    int32_t m_nAction = 1;
    bool m_bHandleAll = false;
    /// False for a variable that cannot take levels (a mixture variable): only "missing" is offered.
    bool m_bLevelsAllowed = true;
    const bool m_bCategoryVar;
    const int32_t m_nVarNo;

protected:
    void InitOwn() override;
    bool DoOK() override;
};
