/*
 * Keeps a typed vector number, its range and the name beside it in step, for two dialogs that use
 * the number differently. Typing goes through OnEditChange, which takes over a number in range;
 * leaving the field or pressing OK goes through BringIntoRange, which writes a corrected number
 * back. The derived dialogs supply the names, set m_nMaxVecNo and turn on m_bInitialised once the
 * field is filled. The conversion dialog also compares the new table's size with the vector's
 * length.
 */
#include "editdlgs/VecChoiceDlgs.h"

#include "base/Assert.h"

#include <algorithm>

// ---- the number field ---------------------------------------------------------------------------

CVecChoiceDlg::CVecChoiceDlg(EEditDlgKind kind, int32_t nDialogId, const char* sCaption, bool bFocusCheck)
    : CEditScopeDlg(kind, nDialogId, sCaption, bFocusCheck, false, false)
{
    BindString(IDC_VEC_NO, &m_sVecNo);
    AddStatic(IDC_VEC_NAME);
    m_nInitialFocus = IDC_VEC_NO;
}

void CVecChoiceDlg::ShowVecNo()
{
    m_sVecNo = editdlg::LongText(m_nVecNo);
    SetText(IDC_VEC_NO, m_sVecNo);
}

void CVecChoiceDlg::UpdateVecNameEdit()
{
    const std::vector<std::string>* p = Names();
    // Numbers count from 1 and the list from 0, so number 3 shows (*p)[2]. The list's size is
    // tested as well, as it may be shorter than m_nMaxVecNo.
    const bool bPos = p && m_nVecNo >= 1 && size_t(m_nVecNo) <= p->size();
    if (!VCHECK_EXPR(bPos, "Pos != NULL", "UpdateVecNameEdit-1")) {
        SetText(IDC_VEC_NAME, kVecNotAvailable);
        return;
    }
    SetText(IDC_VEC_NAME, (*p)[size_t(m_nVecNo) - 1]);
}

void CVecChoiceDlg::OnEditChange(int32_t nId)
{
    if (nId != IDC_VEC_NO || !m_bInitialised)
        return;
    int32_t n = 0;
    if (Trimmed(GetText(IDC_VEC_NO)).empty() || !editdlg::ParseLong(GetText(IDC_VEC_NO), n)) {
        SetText(IDC_VEC_NAME, kVecNotAvailable);
        return;
    }
    // m_nVecNo keeps the last number in range, which BringIntoRange falls back on. With a largest
    // number of 12, typing "15" first takes 1 and then shows "n/a" with m_nVecNo still 1.
    if (n < 1 || n > m_nMaxVecNo) {
        SetText(IDC_VEC_NAME, kVecNotAvailable);
        return;
    }
    m_nVecNo = n;
    UpdateVecNameEdit();
}

void CVecChoiceDlg::BringIntoRange()
{
    // Starting from m_nVecNo covers the empty field. With a largest number of 12, "15" and
    // "99999999999" become 12, "0" becomes 1, and "abc" gives back the last number.
    int32_t n = m_nVecNo;
    const std::string s = Trimmed(GetText(IDC_VEC_NO));
    // A number too long for the field's integer is past the largest.
    if (!s.empty() && !editdlg::ParseLong(s, n))
        n = s.find_first_not_of("0123456789") == std::string::npos ? m_nMaxVecNo : m_nVecNo;
    // The inner max keeps the upper bound at 1 or more, since clamp is undefined when its bounds
    // are reversed.
    m_nVecNo = std::clamp(n, 1, std::max(1, m_nMaxVecNo));
    ShowVecNo();
    UpdateVecNameEdit();
}

void CVecChoiceDlg::OnFieldLeft(int32_t nId)
{
    if (nId == IDC_VEC_NO)
        BringIntoRange();
}

// ---- 3-D matrix plot ----------------------------------------------------------------------------

CPlot3DMatrixChoice::CPlot3DMatrixChoice(bool bOV2Layout, int32_t AnStartVecNo, int32_t AnMaxVecNo,
                                         const std::vector<std::string>* pNames)
    : CVecChoiceDlg(EEditDlgKind::Plot3DMatrix, IDD_PLOT3DMATRIX, "3-D Matrix Plot", false),
      m_bOV2Layout(bOV2Layout), m_pNames(pNames)
{
    VCHECK_EXPR(AnMaxVecNo >= 1, "AnMaxVecNo >= 1", "CPlot3DMatrixDlg::CPlot3DMatrixDlg-1");
    VCHECK_EXPR(AnStartVecNo <= AnMaxVecNo, "AnStartVecNo <= AnMaxVecNo",
                "CPlot3DMatrixDlg::CPlot3DMatrixDlg-2");
    // The checks above don't end the constructor, so both values are forced into range here; a
    // start of 0 becomes 1.
    m_nMaxVecNo = std::max(1, AnMaxVecNo);
    m_nVecNo = std::clamp(AnStartVecNo, 1, m_nMaxVecNo);
    AddStatic(IDC_VEC_EXPLAIN);
    AddStatic(IDC_VEC_LABEL);
    AddSpin(IDC_VEC_SPIN, IDC_VEC_NO, 1, m_nMaxVecNo);
}

std::string CPlot3DMatrixChoice::Explanation() const
{
    return editdlg::Format("You are currently using the %s layout for your 3-D data table. By selecting a %s "
                           "below, a matrix plot is displayed from the corresponding %s plane.",
                           m_bOV2Layout ? "OV\u00b2" : "O\u00b2V", m_bOV2Layout ? "sample" : "variable",
                           m_bOV2Layout ? "variable" : "sample");
}

void CPlot3DMatrixChoice::InitOwn()
{
    SetText(IDC_VEC_EXPLAIN, Explanation());
    SetText(IDC_VEC_LABEL, m_bOV2Layout ? "&Sample:" : "&Variable:");
    // The field is filled before m_bInitialised is set, so OnEditChange ignores that change and
    // the name is shown by the call below.
    ShowVecNo();
    m_bInitialised = true;
    UpdateVecNameEdit();
}

bool CPlot3DMatrixChoice::DoOK()
{
    BringIntoRange();
    return true;
}

// ---- convert vector -----------------------------------------------------------------------------

CConvertVectorDlg::CConvertVectorDlg(int32_t nKind, int32_t nVecNo, int32_t nColDefVars, int32_t nColDefSams,
                                     int32_t nRowDefVars, int32_t nRowDefSams, int32_t AnNumOrgVars,
                                     int32_t AnNumOrgSams, const std::vector<std::string>* pVarNames,
                                     const std::vector<std::string>* pSamNames)
    : CVecChoiceDlg(EEditDlgKind::ConvertVector, IDD_CONVERTVECTOR, "Convert Vector to Data Table", true),
      m_nVecKind(nKind == 1 ? 1 : 0), m_nNumOrgVars(AnNumOrgVars),
      m_nNumOrgSams(AnNumOrgSams), m_anDefault{{nColDefVars, nColDefSams}, {nRowDefVars, nRowDefSams}},
      m_pVarNames(pVarNames), m_pSamNames(pSamNames)
{
    VCHECK_EXPR(AnNumOrgVars >= 1, "AnNumOrgVars >= 1", "CConvertVectorDlg::CConvertVectorDlg-1");
    VCHECK_EXPR(AnNumOrgSams >= 1, "AnNumOrgSams >= 1", "CConvertVectorDlg::CConvertVectorDlg-2");
    // Columns are variables and rows are samples: with 5 variables and 30 samples the largest
    // number is 5 for a column and 30 for a row. A kind other than 1 has already become 0, so
    // m_nVecKind is a valid index into m_anDefault.
    m_nMaxVecNo = std::max(1, m_nVecKind == 0 ? m_nNumOrgVars : m_nNumOrgSams);
    VCHECK_EXPR(nVecNo <= m_nMaxVecNo, "m_nVecNo <= m_nMaxVecNo", "CConvertVectorDlg::CConvertVectorDlg-3");
    m_nVecNo = std::clamp(nVecNo, 1, m_nMaxVecNo);
    TakeDefaultSize();
    AddList(IDC_VEC_KIND, {"Column", "Row"}, m_nVecKind);
    AddSpin(IDC_VEC_SPIN, IDC_VEC_NO, 1, m_nMaxVecNo);
    BindLong(IDC_CV_VARS, &m_nNumVars);
    AddSpin(IDC_CV_VARS_SPIN, IDC_CV_VARS, 1, kMaxNewTableSize);
    BindLong(IDC_CV_SAMS, &m_nNumSams);
    AddSpin(IDC_CV_SAMS_SPIN, IDC_CV_SAMS, 1, kMaxNewTableSize);
}

void CConvertVectorDlg::TakeDefaultSize()
{
    m_nNumVars = m_anDefault[m_nVecKind][0];
    m_nNumSams = m_anDefault[m_nVecKind][1];
}

void CConvertVectorDlg::InitOwn()
{
    ShowVecNo();
    m_bInitialised = true;
    UpdateVecNameEdit();
}

void CConvertVectorDlg::OnOwnComboSelect(int32_t nId)
{
    if (nId != IDC_VEC_KIND || GetCurSel(IDC_VEC_KIND) < 0)
        return;
    m_nVecKind = GetCurSel(IDC_VEC_KIND);
    // The new limit has to be known before the number is clamped: row 25 becomes column 5 in a
    // table of 5 variables. The new kind's default sizes then replace what was typed, and
    // ShowVecNo follows UpdateData because m_sVecNo still holds the earlier number at that point.
    m_nMaxVecNo = std::max(1, m_nVecKind == 0 ? m_nNumOrgVars : m_nNumOrgSams);
    SetSpinRange(IDC_VEC_SPIN, 1, m_nMaxVecNo);
    int32_t n = m_nVecNo;
    if (editdlg::ParseLong(GetText(IDC_VEC_NO), n))
        m_nVecNo = n;
    m_nVecNo = std::clamp(m_nVecNo, 1, m_nMaxVecNo);
    TakeDefaultSize();
    UpdateData(false);
    ShowVecNo();
    UpdateVecNameEdit();
}

bool CConvertVectorDlg::DoOK()
{
    if (!UpdateData(true))
        return false;
    BringIntoRange();
    for (auto [nId, n] : {std::pair{IDC_CV_VARS, m_nNumVars}, std::pair{IDC_CV_SAMS, m_nNumSams}})
        if (n < 1 || n > kMaxNewTableSize) {
            Message(editdlg::Format("The numbers of variables and samples must be between 1 and %ld",
                                    long(kMaxNewTableSize)));
            SelectAllIn(nId);
            return false;
        }
    // A column has one cell per sample. With 30 samples, 5 by 6 passes without a question, 4 by 6
    // asks about dropping 6 cells, and 5 by 7 about filling 5 cells with missing.
    const int64_t nLength = m_nVecKind == 0 ? m_nNumOrgSams : m_nNumOrgVars;
    // Widened before multiplying, since 999999 times 999999 doesn't fit in 32 bits.
    const int64_t nCells = int64_t(m_nNumVars) * m_nNumSams;
    const char* sAsk = nullptr;
    if (nCells < nLength)
        sAsk =
            "The selected vector contains more data than can fit in the specified data table. The redundant "
            "cells will not be copied to the new data table.";
    else if (nCells > nLength)
        sAsk = "The specified data table can hold more data than is found in the selected vector. The extra "
               "cells are filled with missing.";
    if (sAsk && !AskOkCancel(sAsk)) {
        SelectAllIn(IDC_CV_VARS);
        return false;
    }
    return true;
}
