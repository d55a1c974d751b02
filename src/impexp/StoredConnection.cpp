#include "impexp/StoredConnection.h"

#include "platform/dbclient/VeltDBClient.h"
#include "platform/plughost/Loader.h"

#include <algorithm>
#include <filesystem>

namespace {

std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

bool IsPasswordKey(const std::string& sUpperKey)
{
    return sUpperKey == "PWD" || sUpperKey == "PASSWORD";
}

/// A text of at most `nMost` characters: a longer one keeps its start and its end around "…".
std::string Shortened(const std::string& s, size_t nMost = 80)
{
    if (s.size() <= nMost)
        return s;
    const size_t head = nMost * 2 / 3, tail = nMost - head;
    return s.substr(0, head) + "\xE2\x80\xA6" + s.substr(s.size() - tail);
}

/// A part as the box shows it: a password's value hidden, a long part shortened.
std::string ShownPart(const std::string& sText)
{
    const size_t eq = sText.find('=');
    std::string key = sText.substr(0, eq);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t'))
        key.pop_back();
    if (eq != std::string::npos && IsPasswordKey(Upper(key)))
        return key + "=\xE2\x80\xA6";
    return Shortened(sText);
}

/// The attributes a stored connection passes on besides DSN and DRIVER: plain values that name
/// no library and no configuration file.
constexpr const char* kPlainKeys[] = {"DATABASE", "DB",          "DBNAME",  "SERVER",   "SERVERNAME", "HOST",
                                      "HOSTNAME", "PORT",        "UID",     "USER",     "USERNAME",   "PWD",
                                      "PASSWORD", "DESCRIPTION", "TIMEOUT", "READONLY", "SSLMODE"};

bool IsPlainKey(const std::string& sUpperKey)
{
    return std::any_of(std::begin(kPlainKeys), std::end(kPlainKeys),
                       [&](const char* k) { return sUpperKey == k; });
}

/// Why the driver library at `path` is not loaded; "" where it may be.
std::string DriverPathFault(const std::string& path)
{
    const std::filesystem::path p(path);
    if (p.lexically_normal().string() != path)
        return "the path is not written plainly (it holds \".\", \"..\" or a doubled \"/\")";
    switch (plughost::CheckPath(path)) {
    case plughost::LoadError::None:
        return {};
    case plughost::LoadError::RelativePath:
        return "it is neither a driver that the system's driver configuration (odbcinst.ini) "
               "registers nor an absolute path";
    case plughost::LoadError::Missing:
        return "there is no such file (or it cannot be read)";
    default:
        return "the file, or a folder above it, can be changed by others than its owner, or it "
               "belongs to another account";
    }
}

void Refuse(SStoredConnection& c, const std::string& sText, std::string sWhy)
{
    c.bUsable = false;
    c.sConnection.clear();
    c.sDescription.clear();
    c.sEntry = ShownPart(sText);
    c.sWhy = std::move(sWhy);
}

const char* const kDriverAdvice =
    "A stored connection loads a driver by the name the system's driver configuration "
    "(odbcinst.ini) registers it under (\"odbcinst -q -d\" lists them), or from a file that no one "
    "but its owner (root or this account) can change, in folders that no one else can change.";

} // namespace

SStoredConnection CheckStoredConnection(const std::string& sStored, const std::vector<std::string>& asDrivers)
{
    SStoredConnection c;
    std::vector<VeltDBClientNs::SConnAttribute> attrs;
    std::string sBad;
    if (!VeltDBClientNs::ParseConnection(sStored, attrs, &sBad)) {
        Refuse(c, sBad, "It does not read as an attribute of the form KEY=value.");
        return c;
    }
    if (attrs.empty()) {
        Refuse(c, sStored, "It holds no attribute of a connection.");
        return c;
    }
    std::vector<std::string> seen;
    std::string sDataSource, sDriver, sServer, sPort, sDatabase, sUser;
    for (VeltDBClientNs::SConnAttribute& a : attrs) {
        const std::string key = Upper(a.sKey);
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
            Refuse(c, a.sText, "It gives " + a.sKey + " a second time.");
            return c;
        }
        seen.push_back(key);
        if (std::any_of(a.sValue.begin(), a.sValue.end(), [](char ch) {
                return ch == ';' || ch == '{' || ch == '}' || static_cast<unsigned char>(ch) < 0x20 ||
                       ch == 0x7F;
            })) {
            Refuse(
                c, a.sText,
                "Its value holds \";\", \"{\", \"}\" or a control character, which a stored connection does "
                "not pass on.");
            return c;
        }
        if (key == "DRIVER") {
            const auto registered =
                std::find_if(asDrivers.begin(), asDrivers.end(),
                             [&](const std::string& d) { return Upper(d) == Upper(a.sValue); });
            if (registered != asDrivers.end()) {
                a.sValue = *registered;
            } else if (const std::string fault = DriverPathFault(a.sValue); !fault.empty()) {
                Refuse(c, a.sText,
                       "It names the driver \"" + Shortened(a.sValue) + "\", which is not used: " + fault +
                           ".\n" + kDriverAdvice);
                return c;
            }
            sDriver = a.sValue;
        } else if (key == "DSN") {
            sDataSource = a.sValue;
        } else if (key == "FILEDSN") {
            Refuse(c, a.sText,
                   "It names a file data source, a file that can name any driver library. A stored "
                   "connection uses a data source by its name (DSN) only.");
            return c;
        } else if (key == "SAVEFILE") {
            Refuse(c, a.sText, "It would have the driver manager write a file.");
            return c;
        } else if (key.starts_with("DM") && key.ends_with("ATTR")) {
            Refuse(c, a.sText,
                   "It sets attributes of the driver manager, which can name a library or a file.");
            return c;
        } else if (!IsPlainKey(key)) {
            Refuse(c, a.sText,
                   "It is an attribute that a stored connection does not pass on: it may name a file or "
                   "a library that the driver reads or loads. A stored connection passes on DSN, DRIVER, "
                   "DATABASE, SERVER, HOST, PORT, UID and PWD, and a few more of that kind.");
            return c;
        } else if (key == "DATABASE" || key == "DB" || key == "DBNAME") {
            sDatabase = a.sValue;
        } else if (key == "SERVER" || key == "SERVERNAME" || key == "HOST" || key == "HOSTNAME") {
            sServer = a.sValue;
        } else if (key == "PORT") {
            sPort = a.sValue;
        } else if (key == "UID" || key == "USER" || key == "USERNAME") {
            sUser = a.sValue;
        }
        c.sConnection += a.sKey + "=" + a.sValue + ";";
    }
    c.bUsable = true;
    const auto line = [&](const char* what, const std::string& value) {
        if (!value.empty())
            c.sDescription +=
                (c.sDescription.empty() ? "" : "\n") + std::string(what) + ": " + Shortened(value, 200);
    };
    line("Data source", sDataSource);
    line("Driver", sDriver);
    line("Server", sServer.empty() || sPort.empty() ? sServer : sServer + ":" + sPort);
    line("Database", sDatabase);
    line("User", sUser);
    if (sDataSource.empty() && sDriver.empty())
        c.sDescription = "Data source: the default one of the driver manager" +
                         (c.sDescription.empty() ? std::string() : "\n" + c.sDescription);
    return c;
}

std::string StoredConnectionRefusal(const SStoredConnection& c)
{
    return "The database connection kept in your settings is not used. Its part\n    " + c.sEntry + "\n" +
           c.sWhy +
           "\n\nChoose the connection in the dialog that follows: a connection chosen or typed there is used "
           "as it is given.";
}
