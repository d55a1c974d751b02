/*
 * Runs one ODBC query at a time, keeps its whole result in memory as text, and takes connection
 * texts apart. Connect builds the handles, RunQuery gets its query from the prompt and fills the
 * names and cells, and the getters then answer from memory without calling the driver. Connect has
 * to succeed before RunQuery can, and a further Connect, RunQuery or Disconnect drops the earlier
 * result. The two listing functions use a short-lived environment of their own, so they need no
 * connection. ParseConnection and StripPassword work on text alone and call no ODBC function.
 */
#include "platform/dbclient/VeltDBClient.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>

namespace VeltDBClientNs {

namespace {

/// Result cells; nullopt-like flag per cell.
struct SCell {
    std::string text;
    bool isNull = false;
};

class COdbcClient : public IVeltDBClient {
public:
    ~COdbcClient() override { Disconnect(); }

    // The old connection and its result go first, so they are lost even when the prompt is then
    // cancelled or the new connection fails. A cancelled or missing prompt gives the same code as
    // a driver failure.
    int32_t Connect(const std::string& sConnection) override
    {
        Disconnect();
        std::string conn = sConnection;
        if (conn.empty() && (!m_pPrompt || !m_pPrompt->AskConnection(conn)))
            return DBC_CONNECT_FAILED;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env)))
            return Fail();
        // ODBC wants the version declared before a connection handle is allocated on the
        // environment; without it the next SQLAllocHandle is refused as a sequence error.
        SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc)))
            return Fail();
        // The import only reads: the connection asks for read-only access (a hint some drivers
        // do not follow).
        SQLSetConnectAttr(m_dbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
        SQLCHAR out[2048] = {};
        SQLSMALLINT outLen = 0;
        const SQLRETURN rc = SQLDriverConnect(m_dbc, nullptr, reinterpret_cast<SQLCHAR*>(conn.data()),
                                              SQLSMALLINT(conn.size()), out, SQLSMALLINT(sizeof out), &outLen,
                                              SQL_DRIVER_NOPROMPT);
        if (!SQL_SUCCEEDED(rc))
            return Fail();
        // From here on Disconnect has to call SQLDisconnect before it frees the handle; the
        // failure paths above leave the flag false and skip that call.
        m_bConnected = true;
        // Each query runs in a transaction that is rolled back afterwards: a statement that would
        // change the database changes nothing, with a driver that ignores the read-only hint too.
        m_bRollBack = SQL_SUCCEEDED(SQLSetConnectAttr(
            m_dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER));
        // The text given is the one to connect with again (drivers complete it in their own ways).
        m_sConnection = conn;
        return DBC_OK;
    }
    void GetConnectionString(std::string& sOut) override { sOut = m_sConnection; }
    int32_t RunQuery() override
    {
        // The old result is dropped before anything can fail, so after a cancelled or failed query
        // the row and column counts are 0.
        m_cells.clear();
        m_names.clear();
        m_nRows = m_nCols = 0;
        if (!m_bConnected)
            return DBC_OPEN_FAILED;
        std::string q;
        if (!m_pPrompt || !m_pPrompt->AskQuery(q))
            return DBC_CANCELLED;
        const int32_t rc = Query(q);
        // Query has already freed its statement here. The rollback also follows a failed query, so
        // no transaction stays open; ODBC refuses SQLDisconnect while one is active.
        if (m_bRollBack)
            SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
        return rc;
    }
    // Works from any state, including a half-built connection, because it tests each handle and
    // resets it to null; a second call does nothing more. The order is fixed by ODBC: disconnect,
    // free the connection, then free the environment it belongs to. The prompt and the stored
    // connection text are kept.
    void Disconnect() override
    {
        if (m_dbc != SQL_NULL_HDBC) {
            if (m_bConnected)
                SQLDisconnect(m_dbc);
            SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        }
        if (m_env != SQL_NULL_HENV)
            SQLFreeHandle(SQL_HANDLE_ENV, m_env);
        m_dbc = SQL_NULL_HDBC;
        m_env = SQL_NULL_HENV;
        m_bConnected = false;
        m_bRollBack = false;
        m_cells.clear();
        m_names.clear();
        m_nRows = m_nCols = 0;
    }
    void SetPrompt(IDBClientPrompt* p) override { m_pPrompt = p; }
    void GetNumRows(int32_t& n) override { n = m_nRows; }
    void GetNumCols(int32_t& n) override { n = m_nCols; }
    void GetColumnNames(std::vector<std::string>& names) override
    {
        // Appends to the caller's list without clearing it.
        names.insert(names.end(), m_names.begin(), m_names.end());
    }
    int32_t GetValue(int32_t nRow, int32_t nCol, std::string& sOut) override
    {
        sOut.clear();
        // Rows count from 1 but columns from 0. With no result both counts are 0, so every
        // position is refused here and the empty cell table is never indexed.
        if (nRow < 1 || nRow > m_nRows || nCol < 0 || nCol >= m_nCols)
            return DBC_OUT_OF_BOUNDS;
        // Cells lie row by row in one vector. With 4 columns, row 3 and column 1 give (3 - 1) * 4
        // + 1 = cell 9; the widening to size_t comes before the product, so it is not computed in
        // 32 bits.
        const SCell& c = m_cells[size_t(nRow - 1) * size_t(m_nCols) + size_t(nCol)];
        if (c.isNull)
            return DBC_NULL;
        sOut = c.text;
        return DBC_OK;
    }

private:
    /// Runs the query and reads its result; its statement is gone when it returns.
    int32_t Query(std::string& q)
    {
        SQLHSTMT st = SQL_NULL_HSTMT;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &st)))
            return DBC_QUERY_FAILED;
        // Frees the statement on each of the returns below, and so before RunQuery rolls back.
        struct SFree {
            SQLHSTMT h;
            ~SFree() { SQLFreeHandle(SQL_HANDLE_STMT, h); }
        } free{st};
        if (!SQL_SUCCEEDED(SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(q.data()), SQLINTEGER(q.size()))))
            return DBC_QUERY_FAILED;
        SQLSMALLINT nCols = 0;
        // A statement that yields no columns, such as an update, counts as a failed query.
        if (!SQL_SUCCEEDED(SQLNumResultCols(st, &nCols)) || nCols <= 0)
            return DBC_QUERY_FAILED;
        for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(nCols); ++c) {
            SQLCHAR name[256] = {};
            SQLSMALLINT len = 0, type = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            SQLDescribeCol(st, c, name, sizeof name, &len, &type, &size, &digits, &nullable);
            // The driver reports the full length of the name even when it had to cut it, so the
            // length is held to the 255 characters that fit beside the terminator.
            m_names.emplace_back(reinterpret_cast<char*>(name),
                                 std::min<size_t>(size_t(std::max<SQLSMALLINT>(len, 0)), 255));
        }
        // Rows are gathered in a local vector and handed to the members only once the last one is
        // in; a fetch that fails halfway leaves no partial cells behind.
        std::vector<SCell> cells;
        int64_t rows = 0;
        for (;;) {
            const SQLRETURN f = SQLFetch(st);
            if (f == SQL_NO_DATA)
                break;
            if (!SQL_SUCCEEDED(f))
                return DBC_QUERY_FAILED;
            // Columns are read once each and in rising order, since many ODBC drivers allow
            // SQLGetData in no other way.
            for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(nCols); ++c) {
                SCell cell;
                if (!ReadText(st, c, cell))
                    return DBC_QUERY_FAILED;
                cells.push_back(std::move(cell));
            }
            // Row numbers are handed out as int32_t, so a larger result is refused instead of
            // being cut.
            if (++rows > INT32_MAX)
                return DBC_OUT_OF_RANGE;
        }
        m_cells = std::move(cells);
        m_nRows = int32_t(rows);
        m_nCols = nCols;
        return DBC_OK;
    }
    // Releases whatever Connect had built so far and gives back the code, so that a failing step
    // can simply return it.
    int32_t Fail()
    {
        Disconnect();
        return DBC_CONNECT_FAILED;
    }
    /// The cell as text, read in pieces (long texts arrive in several calls).
    static bool ReadText(SQLHSTMT st, SQLUSMALLINT c, SCell& cell)
    {
        char buf[1024];
        for (;;) {
            SQLLEN ind = 0;
            const SQLRETURN r = SQLGetData(st, c, SQL_C_CHAR, buf, sizeof buf, &ind);
            if (r == SQL_NO_DATA)
                return true;
            if (!SQL_SUCCEEDED(r))
                return false;
            if (ind == SQL_NULL_DATA) {
                cell.isNull = true;
                return true;
            }
            // The indicator holds the length still to come before this call, not the length
            // delivered, and each full piece gives up one byte to the terminator. A text of 2500
            // bytes reports 2500, 1477 and 454, and the pieces appended are 1023, 1023 and 454
            // bytes.
            const size_t got = (ind == SQL_NO_TOTAL || ind >= SQLLEN(sizeof buf))
                                   ? sizeof buf - 1
                                   : size_t(std::max<SQLLEN>(ind, 0));
            cell.text.append(buf, got);
            // SQL_SUCCESS marks the last piece; SQL_SUCCESS_WITH_INFO means the text was cut and
            // the loop has to ask again. An empty text ends here with isNull still false, which
            // keeps it apart from NULL.
            if (r == SQL_SUCCESS)
                return true;
        }
    }

    SQLHENV m_env = SQL_NULL_HENV;
    SQLHDBC m_dbc = SQL_NULL_HDBC;
    bool m_bConnected = false;
    // True only when the driver accepted manual commit; otherwise RunQuery has no transaction to
    // end.
    bool m_bRollBack = false;
    std::string m_sConnection;
    IDBClientPrompt* m_pPrompt = nullptr;
    std::vector<std::string> m_names;
    std::vector<SCell> m_cells;
    int32_t m_nRows = 0, m_nCols = 0;
};

} // namespace

IVeltDBClient* VeltDBClientFactory::create()
{
    // Built on the first call and destroyed at process exit, so all callers share one connection,
    // one prompt and one result.
    static COdbcClient client;
    return &client;
}

namespace {

/// An ODBC 3 environment of the driver manager for one listing, freed when it goes.
struct SListEnv {
    SQLHENV env = SQL_NULL_HENV;
    SListEnv()
    {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
            env = SQL_NULL_HENV;
        else
            SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    }
    ~SListEnv()
    {
        if (env != SQL_NULL_HENV)
            SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
    // A copy would free the same handle twice.
    SListEnv(const SListEnv&) = delete;
    SListEnv& operator=(const SListEnv&) = delete;
};

} // namespace

std::vector<std::string> ListDataSources()
{
    std::vector<std::string> names;
    const SListEnv list;
    const SQLHENV env = list.env;
    if (env == SQL_NULL_HENV)
        return names;
    SQLCHAR name[SQL_MAX_DSN_LENGTH + 1] = {}, desc[256] = {};
    SQLSMALLINT nameLen = 0, descLen = 0;
    // The first call starts the enumeration and the later ones continue it; SQL_NO_DATA at the
    // end, like any error, stops the loop with the names found so far.
    for (SQLUSMALLINT dir = SQL_FETCH_FIRST; SQL_SUCCEEDED(SQLDataSources(
             env, dir, name, SQLSMALLINT(sizeof name), &nameLen, desc, SQLSMALLINT(sizeof desc), &descLen));
         dir = SQL_FETCH_NEXT)
        names.emplace_back(reinterpret_cast<char*>(name),
                           std::min<size_t>(size_t(std::max<SQLSMALLINT>(nameLen, 0)), SQL_MAX_DSN_LENGTH));
    std::sort(names.begin(), names.end());
    // unique only removes neighbours, so it needs the sort above; a name registered both for the
    // user and for the system is then listed once.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::vector<std::string> ListDrivers()
{
    std::vector<std::string> names;
    const SListEnv list;
    const SQLHENV env = list.env;
    if (env == SQL_NULL_HENV)
        return names;
    SQLCHAR name[256] = {}, attrs[1024] = {};
    SQLSMALLINT nameLen = 0, attrsLen = 0;
    for (SQLUSMALLINT dir = SQL_FETCH_FIRST;
         SQL_SUCCEEDED(SQLDrivers(env, dir, name, SQLSMALLINT(sizeof name), &nameLen, attrs,
                                  SQLSMALLINT(sizeof attrs), &attrsLen));
         dir = SQL_FETCH_NEXT)
        // A name cut short is no name of the configuration's.
        if (nameLen >= 0 && size_t(nameLen) < sizeof name)
            names.emplace_back(reinterpret_cast<char*>(name), size_t(nameLen));
    return names;
}

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string Trimmed(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// Changes ASCII letters only, independent of the locale, which is enough for comparing keywords.
std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

} // namespace

// Attributes are appended to `out`, which is not cleared first. An empty text, or one of blanks
// and semicolons only, succeeds with no attributes.
bool ParseConnection(const std::string& s, std::vector<SConnAttribute>& out, std::string* pBad)
{
    const size_t n = s.size();
    size_t p = 0;
    const auto bad = [&](size_t from) {
        if (pBad) {
            const size_t end = s.find(';', from);
            *pBad = Trimmed(s.substr(from, end == std::string::npos ? std::string::npos : end - from));
            if (pBad->empty())
                *pBad = Trimmed(s.substr(from));
        }
        return false;
    };
    for (;;) {
        while (p < n && (s[p] == ';' || IsBlank(s[p])))
            ++p;
        if (p >= n)
            return true;
        const size_t start = p;
        size_t q = p;
        // The keyword ends at the first "=", so a plain value may hold more of them: "A=b=c" gives
        // the key "A" and the value "b=c".
        while (q < n && s[q] != '=' && s[q] != ';' && s[q] != '{' && s[q] != '}')
            ++q;
        if (q >= n || s[q] != '=')
            return bad(start);
        SConnAttribute a;
        a.sKey = Trimmed(s.substr(p, q - p));
        if (a.sKey.empty())
            return bad(start);
        // As the driver manager reads it: a brace right after "=" opens a braced value, which ends
        // at the first "}" that is not doubled; a brace after a blank is part of a plain value.
        ++q;
        if (q < n && s[q] == '{') {
            // Reading "K={a}}b;c};X=1", the doubled brace adds one "}", the ";" is taken as part
            // of the value and the single brace ends it: the value is "a}b;c" and sText is
            // "K={a}}b;c}".
            for (++q;; ++q) {
                if (q >= n)
                    return bad(start);
                if (s[q] == '}') {
                    if (q + 1 < n && s[q + 1] == '}') {
                        a.sValue += '}';
                        ++q;
                        continue;
                    }
                    ++q;
                    break;
                }
                a.sValue += s[q];
            }
            const size_t end = q;
            while (q < n && IsBlank(s[q]))
                ++q;
            if (q < n && s[q] != ';')
                return bad(start);
            a.sText = s.substr(start, end - start);
        } else {
            // find gives npos, the largest size_t, when no ";" follows; min turns that into the
            // end of the text.
            const size_t end = std::min(s.find(';', q), n);
            a.sValue = Trimmed(s.substr(q, end - q));
            a.sText = Trimmed(s.substr(start, end - start));
            q = end;
        }
        out.push_back(std::move(a));
        p = q;
    }
}

std::string StripPassword(const std::string& sConnection)
{
    std::vector<SConnAttribute> attrs;
    // The result is not needed: on a bad part `attrs` holds just the attributes before it. "DSN=a;
    // Pwd=b;UID=c" becomes "DSN=a;UID=c;".
    ParseConnection(sConnection, attrs);
    std::string out;
    for (const SConnAttribute& a : attrs) {
        const std::string key = Upper(a.sKey);
        if (key != "PWD" && key != "PASSWORD")
            out += a.sText + ";";
    }
    return out;
}

} // namespace VeltDBClientNs
