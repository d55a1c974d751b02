/*
 * Judges a stored connection text attribute by attribute and rebuilds it from the attributes
 * accepted; the first one refused ends the work, and the result then carries only the part and the
 * reason. Just before connecting, the rebuilt text goes through the same check again and the two
 * texts are compared, so a text passed on must itself parse and come out of the check unchanged.
 * The message builders at the end turn either kind of result into the text of a box. No state is
 * kept between calls.
 */
#include "impexp/StoredConnection.h"

#include "platform/Text.h"
#include "platform/dbclient/VeltDBClient.h"
#include "platform/plughost/Loader.h"

#include <algorithm>
#include <filesystem>

namespace {

// Changes ASCII letters only, whatever the locale, so the bytes of longer UTF-8 characters pass
// through as they are.
std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

// Expects a key that went through Upper: "Pwd" as written would not match.
bool IsPasswordKey(const std::string& sUpperKey)
{
    return sUpperKey == "PWD" || sUpperKey == "PASSWORD";
}

/// `s` as a box shows it: a broken UTF-8 sequence as U+FFFD, at most `nMost` characters (a longer
/// text keeps its start and its end around "…"), never cut inside a character.
std::string Shortened(const std::string& s, size_t nMost = 80)
{
    // Decoding first makes the limit count characters, not bytes. The loop has no step of its own
    // and relies on DecodeUtf8 to advance `pos`.
    std::vector<char32_t> chars;
    for (size_t pos = 0; pos < s.size();)
        chars.push_back(plat::DecodeUtf8(s, pos));
    const auto text = [&chars](size_t from, size_t to) {
        std::string out;
        for (size_t i = from; i < to; ++i)
            plat::AppendUtf8(out, chars[i]);
        return out;
    };
    if (chars.size() <= nMost)
        return text(0, chars.size());
    // With the default of 80, head is 53 and tail 26, which with the "…" makes 80 again. `nMost`
    // must be at least 1, as the subtraction is unsigned.
    const size_t head = nMost * 2 / 3, tail = nMost - head - 1;
    return text(0, head) + "\xE2\x80\xA6" + text(chars.size() - tail, chars.size());
}

/// A part as the box shows it: a password's value hidden, a long part shortened.
std::string ShownPart(const std::string& sText)
{
    const size_t eq = sText.find('=');
    std::string key = sText.substr(0, eq);
    // Blanks before the "=" are dropped, so that "PWD =x" is still known as a password and shown
    // without its value.
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t'))
        key.pop_back();
    if (eq != std::string::npos && IsPasswordKey(Upper(key)))
        return key + "=\xE2\x80\xA6";
    return Shortened(sText);
}

/// Why the driver library at `path` is not loaded, "" where it may be, with the path of the file
/// judged in `resolved`.
std::string DriverPathFault(const std::string& path, std::string& resolved)
{
    // This compares text only, without touching the disk: "/opt/./a.so" normalizes to "/opt/a.so",
    // differs from what was written and is refused.
    const std::filesystem::path p(path);
    if (p.lexically_normal().string() != path)
        return "the path is not written plainly (it holds \".\", \"..\" or a doubled \"/\")";
    plughost::SCheckedFile judged;
    // `resolved` is set only where the check passes; after a fault it keeps what the caller had in
    // it.
    switch (plughost::CheckPath(path, &judged)) {
    case plughost::LoadError::None:
        resolved = judged.resolved;
        return {};
    case plughost::LoadError::RelativePath:
        return "it is neither a driver that the system's driver configuration (odbcinst.ini) "
               "registers nor an absolute path";
    case plughost::LoadError::Missing:
        return "there is no such file (or it cannot be read)";
    default:
        return "the file, a link on the way to it or a folder above it can be changed by others than its "
               "owner, or it belongs to another account";
    }
}

// Turns `c` into a refusal, dropping what earlier attributes already added to sConnection. `sText`
// must not be one of the strings of `c` cleared here, since it is read after them.
void Refuse(SStoredConnection& c, const std::string& sText, std::string sWhy)
{
    c.bUsable = false;
    c.sConnection.clear();
    c.sDescription.clear();
    c.sEntry = ShownPart(sText);
    c.sWhy = std::move(sWhy);
}

// Shared by the first and the second judging, so that both driver refusals give the same advice.
const char* const kDriverAdvice =
    "A stored connection loads a driver by the name the system's driver configuration "
    "(odbcinst.ini) registers it under (\"odbcinst -q -d\" lists them), or from a file that no one "
    "but its owner (root or this account) can change, reached through folders and links that no one "
    "else can change.";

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
    // Without this test the loop below would have nothing to refuse, and an empty list would end
    // up as usable.
    if (attrs.empty()) {
        Refuse(c, sStored, "It holds no attribute of a connection.");
        return c;
    }
    std::vector<std::string> seen;
    std::string sDataSource, sDriver, sServer, sPort, sDatabase, sUser;
    for (VeltDBClientNs::SConnAttribute& a : attrs) {
        // Names are compared in upper case, so "Server" and "SERVER" count as the same attribute
        // given twice. The name passed on keeps its own spelling.
        const std::string key = Upper(a.sKey);
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
            Refuse(c, a.sText, "It gives " + a.sKey + " a second time.");
            return c;
        }
        seen.push_back(key);
        if (!std::all_of(key.begin(), key.end(), [](char ch) {
                return (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
            })) {
            Refuse(c, a.sText,
                   "Its name \"" + Shortened(a.sKey) +
                       "\" is no attribute name of a connection, which is written in letters, digits and "
                       "\"_\".");
            return c;
        }
        // Values are written back without quoting, so "a;DSN=b" would be read as two attributes by
        // whoever parses the result. The cast keeps UTF-8 bytes above 0x7F from comparing as
        // negative numbers, and so as control characters, where char is signed.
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
            // Registered names come first and ignore letter case: "sqlite3" matches a registered
            // "SQLite3" and takes its spelling. Only a value that matches none of them is judged
            // as a path.
            const auto registered =
                std::find_if(asDrivers.begin(), asDrivers.end(),
                             [&](const std::string& d) { return Upper(d) == Upper(a.sValue); });
            std::string resolved;
            if (registered != asDrivers.end()) {
                a.sValue = *registered;
            } else if (const std::string fault = DriverPathFault(a.sValue, resolved); !fault.empty()) {
                Refuse(c, a.sText,
                       "It names the driver \"" + Shortened(a.sValue) + "\", which is not used: " + fault +
                           ".\n" + kDriverAdvice);
                return c;
            } else {
                // What loads is the file judged, by the path that leads to it without a link.
                a.sValue = resolved;
            }
            // Taken after the replacement, so the description names the driver that is passed on,
            // not the one written.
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
            // The pattern covers any name that starts with DM and ends with ATTR, not just a fixed
            // list.
            return c;
        } else if (key.starts_with("DM") && key.ends_with("ATTR")) {
            Refuse(c, a.sText,
                   "It sets attributes of the driver manager, which can name a library or a file.");
            return c;
        } else if (key == "LOADEXT") {
            Refuse(c, a.sText, "It names libraries that the SQLite driver loads as extensions.");
            // From here on the branches only collect values for the description. An attribute
            // without a branch, PWD among them, is still passed on but not described.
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
        // Reached only by an attribute that passed the tests above, since each refusal returns.
        // The order of the attributes is kept.
        c.sConnection += a.sKey + "=" + a.sValue + ";";
    }
    c.bUsable = true;
    // Adds one line to the description, with a line break only between lines; an empty value adds
    // nothing.
    const auto line = [&](const char* what, const std::string& value) {
        if (!value.empty())
            c.sDescription +=
                (c.sDescription.empty() ? "" : "\n") + std::string(what) + ": " + Shortened(value, 200);
    };
    line("Data source", sDataSource);
    line("Driver", sDriver);
    // The port is shown only behind a server: "db" and "5432" give "db:5432", while a port alone
    // gives no line.
    line("Server", sServer.empty() || sPort.empty() ? sServer : sServer + ":" + sPort);
    line("Database", sDatabase);
    line("User", sUser);
    // With neither DSN nor DRIVER the driver manager falls back on its default data source, so
    // that is put in front of the lines collected so far.
    if (sDataSource.empty() && sDriver.empty())
        c.sDescription = "Data source: the default one of the driver manager" +
                         (c.sDescription.empty() ? std::string() : "\n" + c.sDescription);
    return c;
}

SStoredConnection CheckStoredConnectionAgain(const SStoredConnection& asked,
                                             const std::vector<std::string>& asDrivers)
{
    SStoredConnection now = CheckStoredConnection(asked.sConnection, asDrivers);
    // A refusal already carries its own reason. Equal texts mean that each attribute, the resolved
    // driver path included, came out as it was asked about.
    if (!now.bUsable || now.sConnection == asked.sConnection)
        return now;
    // Only a driver's path is passed on otherwise than written: it leads elsewhere now.
    std::vector<VeltDBClientNs::SConnAttribute> attrs;
    // The result needs no test: the same text was parsed by the check above, or `now` would not be
    // usable.
    VeltDBClientNs::ParseConnection(asked.sConnection, attrs);
    for (const VeltDBClientNs::SConnAttribute& a : attrs)
        if (Upper(a.sKey) == "DRIVER") {
            Refuse(now, a.sText,
                   "It names the driver \"" + Shortened(a.sValue) +
                       "\", whose path now leads to another file than the one the question named: a "
                       "link or a folder on its way was changed meanwhile.\n" +
                       kDriverAdvice);
            return now;
        }
    // Reached when the texts differ though no DRIVER attribute is there to explain it; the
    // connection is refused all the same.
    Refuse(now, asked.sConnection, "It changed while the question was asked.");
    return now;
}

// Needs a refused `c`, since sEntry and sWhy are empty in a usable one.
std::string StoredConnectionRefusal(const SStoredConnection& c)
{
    return "The database connection kept in your settings is not used. Its part\n    " + c.sEntry + "\n" +
           c.sWhy +
           "\n\nChoose the connection in the dialog that follows: a connection chosen or typed there is used "
           "as it is given.";
}

// Needs a usable `c`: Refuse empties sDescription, which would leave a gap in the message.
std::string StoredConnectionNotOwn(const SStoredConnection& c)
{
    return "The database connection kept in your settings was not made from this account on this "
           "computer, so it is not used:\n\n" +
           c.sDescription +
           "\n\nAnother member of the data root may have written it into your settings, or it was made "
           "on another computer or by an older version of the program.\n\nChoose the connection in the "
           "dialog that follows; once a query through it succeeds, the next import offers it again.";
}
