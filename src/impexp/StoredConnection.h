#pragma once
// The database connection kept in a user's settings, judged before it reaches the driver manager.
// A user file is the group's to write, so such a text may be another member's: it never names a
// library or a file that the driver manager or the driver would load, read as its configuration or
// write. Its attributes are read one by one and passed on rebuilt ("KEY=value;" each, no braces),
// so that the driver manager and the driver read exactly the attributes judged here:
// - DSN: a data source of the system's or the account's own configuration, by name;
// - DRIVER: a driver by the name the system's driver configuration registers it under (the name
//   passed on as the configuration writes it), or an absolute path to a library that passes the
//   plug-in loader's check (plughost::CheckPath: a regular file that no one but its owner, root or
//   this account, can change, nor any folder above it);
// - the plain attributes of a connection: database, server, port, user, password, time-out,
//   read-only, SSL mode;
// anything else (FILEDSN, SAVEFILE, the driver manager's DMEnvAttr, DMConnAttr and DMStmtAttr,
// attributes of a driver's own, which may name a library it loads) refuses the whole text, and so
// does a value holding ";", "{" or "}", an attribute given twice or a part that does not read.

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

/// The box of a refused stored connection: the part, why, and that the dialog that follows takes a
/// connection of the user's.
std::string StoredConnectionRefusal(const SStoredConnection& c);
