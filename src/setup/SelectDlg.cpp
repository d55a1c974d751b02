/*
 * Lets the user pick one line from a caller-owned list and hands back its position. The installed
 * runner calls OnInitDialog to copy the lines, moves the selection with SetCurSel and asks OnOK;
 * without a runner the answer is Cancel.
 */
#include "setup/SelectDlg.h"

#include "base/Assert.h"
#include "platform/UserHooks.h"

namespace {

CSelectDlg::Runner& TheRunner()
{
    static CSelectDlg::Runner r;
    return r;
}

} // namespace

void CSelectDlg::SetRunner(Runner r)
{
    TheRunner() = std::move(r);
}

CSelectDlg::CSelectDlg(const std::vector<std::string>* pModelNameArray, int32_t* pnSelected)
    : m_pModelNameArray(pModelNameArray), m_pnSelected(pnSelected)
{
    VCHECK_EXPR(m_pModelNameArray != nullptr && !m_pModelNameArray->empty(), "pModelNameArray->GetSize() > 0",
                "CSelectDlg::CSelectDlg-1");
}

int CSelectDlg::DoModal()
{
    if (!TheRunner())
        return plat::IDCANCEL;
    // The runner asks OnOK before it closes; the choice is only taken here when OK accepts it.
    return TheRunner()(*this) == plat::IDOK && OnOK() ? plat::IDOK : plat::IDCANCEL;
}

void CSelectDlg::OnInitDialog()
{
    m_lines.clear();
    if (m_pModelNameArray)
        m_lines = *m_pModelNameArray;
    m_nCurSel = m_lines.empty() ? -1 : 0;
}

bool CSelectDlg::OnOK()
{
    // Refuses -1, which is also the value before OnInitDialog has run, so a runner that skips it
    // cannot get OK.
    if (m_nCurSel < 0 || m_nCurSel >= static_cast<int32_t>(m_lines.size()))
        return false;
    if (m_pnSelected)
        *m_pnSelected = m_nCurSel;
    return true;
}

void CSelectDlg::SetCurSel(int32_t n)
{
    if (n == -1 || (n >= 0 && n < static_cast<int32_t>(m_lines.size())))
        m_nCurSel = n;
}
