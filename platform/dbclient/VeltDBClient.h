#pragma once
// The database client: a connection through ODBC, one query, and its result table held in memory
// (ODBC gives no reliable row count before the rows are fetched). Cells are read as text; a NULL
// cell is reported as such.
//
// The connection text and the query come from a prompt (the dialogs' stand-in): an empty
// connection text asks it for one. The driver is never allowed to prompt itself.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VeltDBClientNs {

/// Result codes.
enum : int32_t {
    DBC_OK = 0,
    DBC_OPEN_FAILED = 4097,
    DBC_QUERY_FAILED = 4099,
    DBC_CONNECT_FAILED = 4102, ///< also the time-out of GetValue
    DBC_OUT_OF_RANGE = 4103,
    DBC_OUT_OF_BOUNDS = 4117,
    DBC_NULL = 4118,
    DBC_CANCELLED = 4119,
};

/// Asks the user for a new connection and for the query; false is Cancel.
class IDBClientPrompt {
public:
    virtual ~IDBClientPrompt() = default;
    virtual bool AskConnection(std::string& sConnection) = 0;
    virtual bool AskQuery(std::string& sQuery) = 0;
};

/// A prompt that answers with fixed texts (empty: Cancel).
class CFixedDBClientPrompt : public IDBClientPrompt {
public:
    bool AskConnection(std::string& s) override
    {
        s = m_sConnection;
        return !s.empty();
    }
    bool AskQuery(std::string& s) override
    {
        s = m_sQuery;
        return !s.empty();
    }
    std::string m_sConnection, m_sQuery;
};

class IVeltDBClient {
public:
    IVeltDBClient() = default;
    virtual ~IVeltDBClient() = default;
    IVeltDBClient(const IVeltDBClient&) = delete;
    IVeltDBClient& operator=(const IVeltDBClient&) = delete;

    /// 0 connected, 4102 failed; an empty text asks the prompt for a new connection.
    virtual int32_t Connect(const std::string& sConnection) = 0;
    /// The text of the connection in use (as the driver completed it).
    virtual void GetConnectionString(std::string& sOut) = 0;
    /// Asks the prompt for the query and runs it: 0 ready, 4097 no connection, 4099 the query
    /// failed, 4119 cancelled.
    virtual int32_t RunQuery() = 0;
    /// Closes the connection and forgets the result.
    virtual void Disconnect() = 0;
    /// The prompt (not owned; null for none).
    virtual void SetPrompt(IDBClientPrompt* pPrompt) = 0;
    virtual void GetNumRows(int32_t& n) = 0;
    virtual void GetNumCols(int32_t& n) = 0;
    virtual void GetColumnNames(std::vector<std::string>& names) = 0;
    /// Row from 1, column from 0: 0 the text, 4117 outside the result, 4118 NULL.
    virtual int32_t GetValue(int32_t nRow, int32_t nCol, std::string& sOut) = 0;
};

struct VeltDBClientFactory {
    /// The client object of the library (one per process; never deleted by the caller).
    static IVeltDBClient* create();
};

/// The names of the ODBC data sources the driver manager knows (user and system ones), sorted.
std::vector<std::string> ListDataSources();

/// The names the system's driver configuration (odbcinst.ini) registers drivers under, as it
/// writes them.
std::vector<std::string> ListDrivers();

/// One attribute of a connection text: its keyword without the blanks around it, its value (a
/// braced value without its braces, "}}" in it read as "}"; a plain one without the blanks around
/// it) and the attribute as written, from its keyword to the end of its value.
struct SConnAttribute {
    std::string sKey, sValue, sText;
};

/// Reads the connection text `s` attribute by attribute ("KEY=value" parts separated by ";", a
/// value in braces right after the "=" may hold ";"). False at the first part that is no such
/// attribute (no "=" before the next ";", a keyword holding a brace, a brace left open, anything
/// but blanks between a closing brace and the next ";"), whose text goes to `pBad`; `out` then
/// holds the attributes before it.
bool ParseConnection(const std::string& s, std::vector<SConnAttribute>& out, std::string* pBad = nullptr);

/// The connection text without its password attributes (PWD, PASSWORD, in any case), for storing:
/// the other attributes as written, each ending in ";". A part that does not read as an attribute
/// is left out with everything after it.
std::string StripPassword(const std::string& sConnection);

} // namespace VeltDBClientNs
