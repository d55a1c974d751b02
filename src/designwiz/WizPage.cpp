/*
 * Supplies the shared behaviour of the wizard pages: button state on activation, the Back answer
 * and the cancel question, plus two text helpers for variable letters and counted nouns.
 */
#include "designwiz/WizPage.h"

#include "base/Assert.h"
#include "platform/UserHooks.h"

char VarIdToChar(int32_t n)
{
    if (n >= 0 && n <= 25)
        return char('A' + n);
    // The lower-case range continues the numbering: 26 gives 'a' and 27 gives 'b'.
    if (n >= 26 && n <= 51)
        return char('a' + (n - 26));
    return '?';
}

std::string CountOf(int64_t n, const std::string& sWhat)
{
    return std::to_string(n) + " " + sWhat + (n == 1 ? "" : "s");
}

CGenPageModel::CGenPageModel(CDesignDlgs* pMainObj, int32_t nTemplate, std::string sTitle, int32_t nHelpId)
    : m_pMainObj(pMainObj), m_nTemplate(nTemplate), m_sTitle(std::move(sTitle)), m_nHelpId(nHelpId)
{
    VCHECK_EXPR(pMainObj != nullptr, "pMainObj != NULL", "CGenWizardPage::CGenWizardPage-1");
    VCHECK_EXPR(nHelpId != 0, "m_nHelpID != 0", "CGenWizardPage::OnInitDialog-1");
}

bool CGenPageModel::OnSetActive()
{
    m_bBackEnabled = true;
    m_bNextEnabled = true;
    m_sNextText = "&Next >";
    // An end code left from an earlier visit would otherwise still read as a request to close the
    // sheet.
    m_nEndCode = 0;
    return m_pMainObj != nullptr;
}

int32_t CGenPageModel::OnWizardBack()
{
    if (m_bFirstInSheet)
        return EndSheet(WIZ_BACK);
    return 0;
}

bool CGenPageModel::OnQueryCancel()
{
    if (!m_pMainObj || !m_pMainObj->m_bConfirmCancel)
        return true;
    // The second button, No, is the default, so pressing Enter keeps the changes.
    return plat::Hooks().MessageBox(kDiscardChanges,
                                    plat::MB_YESNO | plat::MB_ICONWARNING | plat::MB_DEFBUTTON2,
                                    0) == plat::IDYES;
}
