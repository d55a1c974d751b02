#pragma once
// The dialogs of the editor grid's cursor and number layout without windows: Go To (a column and a
// row; in a three-way table the unfolded column or row also as its primary and secondary vector)
// and Layout (the number format and decimals of the selected columns).

#include "editdlgs/EditScopeDlg.h"

#include <cstdint>
#include <string>

enum EGridDlgControl : int32_t {
    IDC_GOTO_ROW = 38069,
    IDC_GOTO_ROW_SPIN = 38142,
    IDC_GOTO_COL = 38045,
    IDC_GOTO_COL_SPIN = 38131,
    IDC_GOTO_PRI = 38384,
    IDC_GOTO_SEC = 38385,
    IDC_GOTO_PRI_SPIN = 38386,
    IDC_GOTO_SEC_SPIN = 38387,
    IDC_GOTO_PRI_LABEL = 38388,
    IDC_GOTO_SEC_LABEL = 38389,

    IDC_LAYOUT_AUTO = 38100,
    IDC_LAYOUT_FIXED = 38102,
    IDC_LAYOUT_EXP = 38103,
    IDC_LAYOUT_DECIMALS = 38048,
    IDC_LAYOUT_DECIMALS_SPIN = 38132,
};

/// Layouts of a three-way table in Go To.
inline constexpr int32_t kGotoLayoutOV2 = 1, kGotoLayoutO2V = 5;

/// "Goto" of a two-way table: OK holds the column and row to the grid.
class CGotoDlg : public CEditScopeDlg {
public:
    CGotoDlg();
    int32_t m_nNumCols = 1;
    int32_t m_nNumRows = 1;
    int32_t m_nCol = 1;
    int32_t m_nRow = 1;

protected:
    CGotoDlg(EEditDlgKind kind, int32_t nDialogId);
    void InitOwn() override;
    bool DoOK() override;
};

/// "Goto" of a three-way table: the unfolded column (OV2) or row (O2V) and its primary and
/// secondary vector follow each other as the user types.
class CGoto3DDlg : public CGotoDlg {
public:
    CGoto3DDlg();
    int32_t m_nLayout = kGotoLayoutOV2;
    int32_t m_nNumPri = 1;
    int32_t m_nNumSec = 1;
    int32_t m_nPri = 1;
    int32_t m_nSec = 1;

protected:
    void InitOwn() override;
    void OnEditChange(int32_t nId) override;

private:
    int32_t* Member(int32_t nId);
    int32_t Count(int32_t nId) const;
    bool m_bInitialised = false;
    bool m_bSyncEnabled = false;
};

/// "Layout": `nFormat` 0 "&Auto fit" (4 to 7 decimals), 1 fixed-point, 2 exponent form (0 to 7).
class CLayoutDlg : public CEditScopeDlg {
public:
    CLayoutDlg();
    int32_t nDecimals = 4;
    int32_t nFormat = -1;
    /// The sample 12345.679 with n decimals in fixed-point and in exponent form.
    static std::string FixedSample(int32_t n);
    static std::string ExponentSample(int32_t n);

protected:
    void InitOwn() override;
    void OnOwnClick(int32_t nId) override;
    void OnFieldLeft(int32_t nId) override;
    void OnSpinScrolled(int32_t nSpinId, int nStep, int32_t nBefore) override;
    bool DoOK() override;
};
