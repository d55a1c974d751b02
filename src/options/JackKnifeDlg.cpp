/*
 * Edits a whole number between 1 and a maximum, or the optimal choice, held as -1 in the caller's
 * variable. The constructor turns a start value below 1 into -1. OnOK writes through the same
 * pointer, so that variable must outlive the dialog.
 */
#include "options/JackKnifeDlg.h"

#include "base/Assert.h"
#include "options/EditChecks.h"

CJackKnifeDlg::CJackKnifeDlg(int* ApnNumPCs, int AnMaxNumPCs)
    : m_pnNumPCs(ApnNumPCs), m_nMaxNumPCs(AnMaxNumPCs)
{
    if (!VCHECK_EXPR(ApnNumPCs != nullptr, "ApnNumPCs != NULL", "CJackKnifeDlg::CJackKnifeDlg()-1")) {
        m_pnNumPCs = &m_nDummy;
    }
    VCHECK_EXPR(*m_pnNumPCs >= -1, "*ApnNumPCs >= -1", "CJackKnifeDlg::CJackKnifeDlg()-2");
    VCHECK_EXPR(*m_pnNumPCs <= AnMaxNumPCs, "*ApnNumPCs <= AnMaxNumPCs", "CJackKnifeDlg::CJackKnifeDlg()-3");
    VCHECK_EXPR(AnMaxNumPCs >= 1, "AnMaxNumPCs >= 1", "CJackKnifeDlg::CJackKnifeDlg()-4");
    if (*m_pnNumPCs < 1) {
        m_bOptimal = true;
        *m_pnNumPCs = -1;
    }
    // For -1 the field starts at the maximum, so it shows a number and not -1.
    const int nStart = *m_pnNumPCs > 0 ? *m_pnNumPCs : m_nMaxNumPCs;
    m_sEdit = std::to_string(nStart);
}

bool CJackKnifeDlg::OnOK()
{
    if (m_bOptimal) {
        *m_pnNumPCs = -1;
        return true;
    }
    int64_t n = 0;
    if (!opt::CheckLongField(m_sEdit, 1, m_nMaxNumPCs, &n)) {
        return false;
    }
    *m_pnNumPCs = static_cast<int>(n);
    return true;
}
