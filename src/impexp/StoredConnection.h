#pragma once
// The database connection kept in a user's settings, judged before it reaches the driver manager.
// A user file is the group's to write, so such a text may be another member's: only a text the
// record of this account's own connections holds is offered at all (impexp/ConnectionRecord.h).
// Whoever wrote it, a stored text never hands the driver manager a library or a file that it or
// the driver would load, read as its configuration or write. Its attributes are read one by one
// and passed on rebuilt ("KEY=value;" each, no braces), so that the driver manager and the driver
// read exactly the attributes judged here:
// - DRIVER: a driver by the name the system's driver configuration registers it under (passed on
//   as the configuration writes it), or an absolute path, written plainly, that the plug-in
//   loader's check passes (plughost::CheckPath: every folder and link on the way and the regular
//   file at its end no one but root or this account can change), passed on resolved, the path of
//   the file judged;
// - refused: FILEDSN, SAVEFILE, the driver manager's DMEnvAttr, DMConnAttr and DMStmtAttr, SQLite's
//   LoadExt (a library the driver loads), a value holding ";", "{", "}" or a control character, an
//   attribute given twice, a part that does not read;
// - any other attribute (a data source, a server, a driver's own options) goes on as written.

#include <string>
#include <vector>

struct SStoredConnection {
    /// The text may be used (sConnection, sDescription), or it is refused (sEntry, sWhy).
    bool bUsable = false;
    /// The text handed to the client: the attributes as judged, "KEY=value;" each.
    std::string sConnection;
    /// The connection it makes, for the question, one line each: "Data source: lab",
    /// "Driver: SQLite3", "Server: ...", "Database: y", "User: ..." (never a password).
    std::string sDescription;
    /// The part refused, as written (a password's value hidden, a long part shortened).
    std::string sEntry;
    /// Why it is refused and what to do about it.
    std::string sWhy;
};

/// Judges the connection text `sStored` read from a user's settings; `asDrivers` are the names the
/// system's driver configuration registers (VeltDBClientNs::ListDrivers).
SStoredConnection CheckStoredConnection(const std::string& sStored,
                                        const std::vector<std::string>& asDrivers);

/// Judges `asked` (usable, as CheckStoredConnection gave it) again, just before it connects: it is
/// still usable only where it would be passed on as it was asked about, a driver's path leading to
/// the same file; refused otherwise, naming the part.
SStoredConnection CheckStoredConnectionAgain(const SStoredConnection& asked,
                                             const std::vector<std::string>& asDrivers);

/// The box of a refused stored connection: the part, why, and that the dialog that follows takes a
/// connection of the user's.
std::string StoredConnectionRefusal(const SStoredConnection& c);

/// The box of a usable stored connection that this account did not make here: it is not used, and
/// the dialog that follows takes a connection of the user's.
std::string StoredConnectionNotOwn(const SStoredConnection& c);
