#pragma once
// The database import's prompt without windows: the connection dialog (an ODBC data source with
// user and password, or a connection text typed whole) and the query dialog. The connection text
// is built with every value quoted as ODBC wants it, so what the user types stays a value and
// never adds attributes; the password is never kept.

#include <string>
#include <utility>
#include <vector>

/// An attribute value as ODBC reads it: in braces (with "}" doubled) when it holds ";", "{", "}",
/// "=" or blanks at either end, else as it is.
std::string OdbcValue(const std::string& s);

class CDBConnectDlg {
public:
    enum EField { kDataSource, kUser, kPassword, kText };

    /// The data sources offered; without any the dialog starts on the connection text.
    explicit CDBConnectDlg(std::vector<std::string> asDataSources);

    const std::vector<std::string>& GetDataSources() const { return m_asDataSources; }
    void SetUseText(bool b) { m_bUseText = b; }
    bool IsUseText() const { return m_bUseText; }
    /// The chosen data source (-1: none).
    void SetDataSource(int n) { m_nDataSource = n; }
    int GetDataSource() const { return m_nDataSource; }
    void SetUser(const std::string& s) { m_sUser = s; }
    void SetPassword(const std::string& s) { m_sPassword = s; }
    void SetConnectionText(const std::string& s) { m_sText = s; }
    const std::string& GetConnectionText() const { return m_sText; }
    /// The data-source fields while no text is used, the text field while it is.
    bool IsEnabled(EField f) const { return (f == kText) == m_bUseText; }

    /// OK: false after "Please choose a data source." or "Please enter a connection text."
    /// (the focus then belongs to GetFocusField).
    bool Ok();
    EField GetFocusField() const { return m_eFocus; }
    /// The connection text OK built.
    const std::string& GetConnection() const { return m_sConnection; }

private:
    std::vector<std::string> m_asDataSources;
    bool m_bUseText = false;
    int m_nDataSource = -1;
    std::string m_sUser, m_sPassword, m_sText, m_sConnection;
    EField m_eFocus = kDataSource;
};

class CDBQueryDlg {
public:
    /// Opens on the last query of the run.
    explicit CDBQueryDlg(std::string sLast) : m_sQuery(std::move(sLast)) {}
    void SetQuery(const std::string& s) { m_sQuery = s; }
    const std::string& GetQuery() const { return m_sQuery; }
    /// OK: false after "Please enter a query." for an empty (or blank) text.
    bool Ok();

private:
    std::string m_sQuery;
};
