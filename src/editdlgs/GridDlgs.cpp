/*
 * Handles moving to a grid cell and choosing the number format of the grid. The three-way Go To
 * builds on the plain one and keeps two views of a position in step: the unfolded row or column,
 * and the pair of primary and secondary numbers. Layout ties its decimals field to the chosen
 * format, as the automatic format needs at least 4 decimals, and shows sample numbers on its
 * buttons.
 */
#include "editdlgs/GridDlgs.h"

#include <algorithm>
#include <cstdio>

using editdlg::LongText;
using editdlg::ParseLong;

// ---- Go To --------------------------------------------------------------------------------------

CGotoDlg::CGotoDlg() : CGotoDlg(EEditDlgKind::GoTo, 9017) {}

CGotoDlg::CGotoDlg(EEditDlgKind kind, int32_t nDialogId)
    : CEditScopeDlg(kind, nDialogId, "Goto", true, false, false)
{
    BindLong(IDC_GOTO_ROW, &m_nRow);
    BindLong(IDC_GOTO_COL, &m_nCol);
    AddSpin(IDC_GOTO_ROW_SPIN, IDC_GOTO_ROW, 1, 1);
    AddSpin(IDC_GOTO_COL_SPIN, IDC_GOTO_COL, 1, 1);
}

void CGotoDlg::InitOwn()
{
    // The spins cover the whole grid.
    SetSpinRange(IDC_GOTO_ROW_SPIN, 1, std::max(m_nNumRows, int32_t(1)));
    SetSpinRange(IDC_GOTO_COL_SPIN, 1, std::max(m_nNumCols, int32_t(1)));
    m_nInitialFocus = IDC_GOTO_ROW;
}

// Numbers outside the grid are pulled to its edge, not refused: in a grid of 120 rows, 0 becomes 1
// and 5000 becomes 120. The upper limit is kept at 1 or more because std::clamp needs a lower
// bound that is not above the upper one.
bool CGotoDlg::DoOK()
{
    if (!UpdateData(true))
        return false;
    m_nCol = std::clamp(m_nCol, int32_t(1), std::max(m_nNumCols, int32_t(1)));
    m_nRow = std::clamp(m_nRow, int32_t(1), std::max(m_nNumRows, int32_t(1)));
    UpdateData(false);
    return true;
}

CGoto3DDlg::CGoto3DDlg() : CGotoDlg(EEditDlgKind::GoTo3D, 9080)
{
    AddStatic(IDC_GOTO_PRI_LABEL);
    AddStatic(IDC_GOTO_SEC_LABEL);
    BindLong(IDC_GOTO_PRI, &m_nPri);
    BindLong(IDC_GOTO_SEC, &m_nSec);
    AddSpin(IDC_GOTO_PRI_SPIN, IDC_GOTO_PRI, 1, 1);
    AddSpin(IDC_GOTO_SEC_SPIN, IDC_GOTO_SEC, 1, 1);
}

void CGoto3DDlg::InitOwn()
{
    CGotoDlg::InitOwn();
    SetSpinRange(IDC_GOTO_PRI_SPIN, 1, std::max(m_nNumPri, int32_t(1)));
    SetSpinRange(IDC_GOTO_SEC_SPIN, 1, std::max(m_nNumSec, int32_t(1)));
    const bool bVars = m_nLayout == kGotoLayoutOV2;
    SetText(IDC_GOTO_PRI_LABEL, bVars ? "Primary Var" : "Primary Sam");
    SetText(IDC_GOTO_SEC_LABEL, bVars ? "Secondary Var" : "Secondary Sam");
    // Enabled last, so that text changes during the setup above do not start the synchronisation.
    m_bInitialised = m_bSyncEnabled = true;
}

int32_t* CGoto3DDlg::Member(int32_t nId)
{
    switch (nId) {
    case IDC_GOTO_ROW:
        return &m_nRow;
    case IDC_GOTO_COL:
        return &m_nCol;
    case IDC_GOTO_PRI:
        return &m_nPri;
    case IDC_GOTO_SEC:
        return &m_nSec;
    default:
        return nullptr;
    }
}

// The default stands for the secondary number, so an id must first have passed Member, as it does
// in OnEditChange.
int32_t CGoto3DDlg::Count(int32_t nId) const
{
    switch (nId) {
    case IDC_GOTO_ROW:
        return m_nNumRows;
    case IDC_GOTO_COL:
        return m_nNumCols;
    case IDC_GOTO_PRI:
        return m_nNumPri;
    default:
        return m_nNumSec;
    }
}

void CGoto3DDlg::OnEditChange(int32_t nId)
{
    int32_t* pMember = Member(nId);
    if (!m_bInitialised || !m_bSyncEnabled || !pMember)
        return;
    const std::string s = Trimmed(GetText(nId));
    // The other fields are left alone while this one is empty, so the user can clear it and type a
    // new number.
    if (s.empty()) {
        *pMember = 0;
        return;
    }
    int32_t n = 0;
    const bool bNumber = ParseLong(s, n);
    // Zero is let through here because it has its own message below. After either message the
    // field holds 1, which the read then picks up.
    if (bNumber && (n < 0 || n > Count(nId))) {
        Message("Please enter a number between 1 and " + LongText(Count(nId)));
        SetText(nId, "1");
        SelectAllIn(nId);
    } else if (s == "0") {
        Message("Please enter a number greater than Zero");
        SetText(nId, "1");
        SelectAllIn(nId);
    }
    if (!ReadQuietly())
        return;
    const bool bVars = m_nLayout == kGotoLayoutOV2;
    const int32_t nSec = std::max(m_nNumSec, int32_t(1));
    // The three-way dimension is unfolded along the columns in the kGotoLayoutOV2 layout and along
    // the rows in others.
    int32_t& nUnfolded = bVars ? m_nCol : m_nRow;
    // Secondary numbers run fastest. With 4 secondary vectors, row 10 gives primary 9 / 4 + 1 = 3
    // and secondary 9 % 4 + 1 = 2; the other way, (3 - 1) * 4 + 2 is 10 again. Numbers below 1
    // come from cleared fields and are not converted.
    if (nId == (bVars ? IDC_GOTO_COL : IDC_GOTO_ROW)) {
        if (nUnfolded >= 1) {
            m_nPri = (nUnfolded - 1) / nSec + 1;
            m_nSec = (nUnfolded - 1) % nSec + 1;
        }
    } else if (nId == IDC_GOTO_PRI || nId == IDC_GOTO_SEC) {
        if (m_nPri >= 1 && m_nSec >= 1)
            nUnfolded = (m_nPri - 1) * nSec + m_nSec;
    }
    // Writing the fields can raise further edit changes; with the flag off, they return at the top
    // of this handler.
    m_bSyncEnabled = false;
    UpdateData(false);
    m_bSyncEnabled = true;
}

// ---- Layout -------------------------------------------------------------------------------------

namespace {

constexpr float kLayoutSample = 12345.679f;

} // namespace

// The count is limited to 0 to 7, so a typed number out of range still gives a sample: 2 gives
// 12345.68, and 9 is shown with 7 decimals.
std::string CLayoutDlg::FixedSample(int32_t n)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", int(std::clamp(n, int32_t(0), int32_t(7))), double(kLayoutSample));
    return buf;
}

std::string CLayoutDlg::ExponentSample(int32_t n)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", int(std::clamp(n, int32_t(0), int32_t(7))), double(kLayoutSample));
    return buf;
}

CLayoutDlg::CLayoutDlg() : CEditScopeDlg(EEditDlgKind::Layout, 9019, "Layout", true, false, false)
{
    BindRadio({IDC_LAYOUT_AUTO, IDC_LAYOUT_FIXED, IDC_LAYOUT_EXP}, &nFormat);
    BindLong(IDC_LAYOUT_DECIMALS, &nDecimals);
    AddSpin(IDC_LAYOUT_DECIMALS_SPIN, IDC_LAYOUT_DECIMALS, 0, 7);
}

void CLayoutDlg::InitOwn()
{
    SetText(IDC_LAYOUT_FIXED, FixedSample(nDecimals));
    SetText(IDC_LAYOUT_EXP, "1,23457E+04");
    SetSpinRange(IDC_LAYOUT_DECIMALS_SPIN, nFormat == 0 ? 4 : 0, 7);
    m_nInitialFocus = IDC_LAYOUT_DECIMALS;
}

void CLayoutDlg::OnOwnClick(int32_t nId)
{
    if (nId == IDC_LAYOUT_AUTO) {
        ReadQuietly();
        // Set outright, so the format is automatic even if the read above failed. A count of 2 is
        // then raised to 4 before the spin range narrows.
        nFormat = 0;
        nDecimals = std::max(nDecimals, int32_t(4));
        SetSpinRange(IDC_LAYOUT_DECIMALS_SPIN, 4, 7);
        UpdateData(false);
    } else if (nId == IDC_LAYOUT_FIXED || nId == IDC_LAYOUT_EXP) {
        ReadQuietly();
        SetSpinRange(IDC_LAYOUT_DECIMALS_SPIN, 0, 7);
    }
}

void CLayoutDlg::OnFieldLeft(int32_t nId)
{
    if (nId != IDC_LAYOUT_DECIMALS)
        return;
    // Only the automatic format has the lower limit of 4, while the upper limit of 7 holds for
    // each format.
    if (nFormat == 0 && nDecimals < 4)
        nDecimals = 4;
    nDecimals = std::min(nDecimals, int32_t(7));
    UpdateData(false);
}

void CLayoutDlg::OnSpinScrolled(int32_t nSpinId, int, int32_t)
{
    if (nSpinId != IDC_LAYOUT_DECIMALS_SPIN)
        return;
    int32_t n = 0;
    // The samples follow the text in the field, not nDecimals, which this handler leaves
    // unchanged. A text that is not a number keeps the old samples.
    if (!ParseLong(GetText(IDC_LAYOUT_DECIMALS), n))
        return;
    SetText(IDC_LAYOUT_FIXED, FixedSample(n));
    SetText(IDC_LAYOUT_EXP, ExponentSample(n));
}

bool CLayoutDlg::DoOK()
{
    if (!UpdateData(true))
        return false;
    // What the leave-field check would have made of a text typed just before OK.
    nDecimals = std::clamp(nDecimals, nFormat == 0 ? int32_t(4) : int32_t(0), int32_t(7));
    // Shows the limited number in the field, so that it matches what the opener reads.
    UpdateData(false);
    return true;
}
