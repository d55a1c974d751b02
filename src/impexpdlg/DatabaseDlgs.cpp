/*
 * Checks what was entered in the connection and query prompts and builds the ODBC connection text.
 * A refused OK shows a warning and returns false, leaving the entries as they are, so Ok can be
 * called again after a correction. GetConnection holds a usable text only after Ok returned true.
 */
#include "impexpdlg/DatabaseDlgs.h"

#include "platform/UserHooks.h"

std::string OdbcValue(const std::string& s)
{
    const bool bQuote =
        s.find_first_of(";{}=") != std::string::npos || (!s.empty() && (s.front() == ' ' || s.back() == ' '));
    if (!bQuote)
        return s;
    std::string out = "{";
    // Doubling each "}" keeps it from closing the braces early: "a}b;" becomes "{a}}b;}".
    for (char c : s) {
        out += c;
        if (c == '}')
            out += '}';
    }
    return out + "}";
}

// The flag tests the member, since the parameter is already moved from; m_asDataSources must
// therefore stay declared before m_bUseText.
CDBConnectDlg::CDBConnectDlg(std::vector<std::string> asDataSources)
    : m_asDataSources(std::move(asDataSources)), m_bUseText(m_asDataSources.empty())
{
    if (!m_asDataSources.empty())
        m_nDataSource = 0;
}

bool CDBConnectDlg::Ok()
{
    // Cleared first, so a refused OK leaves no text from an earlier one.
    m_sConnection.clear();
    if (m_bUseText) {
        if (m_sText.find_first_not_of(" \t") == std::string::npos) {
            m_eFocus = kText;
            plat::Hooks().MessageBox("Please enter a connection text.", plat::MB_OK | plat::MB_ICONWARNING,
                                     0);
            return false;
        }
        m_sConnection = m_sText;
        return true;
    }
    if (m_nDataSource < 0 || size_t(m_nDataSource) >= m_asDataSources.size()) {
        m_eFocus = kDataSource;
        plat::Hooks().MessageBox("Please choose a data source.", plat::MB_OK | plat::MB_ICONWARNING, 0);
        return false;
    }
    m_sConnection = "DSN=" + OdbcValue(m_asDataSources[size_t(m_nDataSource)]) + ";";
    if (!m_sUser.empty())
        m_sConnection += "UID=" + OdbcValue(m_sUser) + ";";
    if (!m_sPassword.empty())
        m_sConnection += "PWD=" + OdbcValue(m_sPassword) + ";";
    return true;
}

bool CDBQueryDlg::Ok()
{
    if (m_sQuery.find_first_not_of(" \t\r\n") != std::string::npos)
        return true;
    plat::Hooks().MessageBox("Please enter a query.", plat::MB_OK | plat::MB_ICONWARNING, 0);
    return false;
}
