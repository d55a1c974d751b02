#pragma once
// The record of the database connections this account made: for each connection text kept in a
// user file after a successful query, its digest keyed by a key of the account's own (BLAKE2b,
// libsodium), one a line. Both files lie in the account's own state folder (plat::OwnStateFolder),
// which no other account can write, and are this account's alone (0600): another member who can
// write a user file can neither add a digest nor make one without the key. A stored text the
// record does not hold (another member wrote it, another computer or an older build made it) is
// not this account's own. The record keeps the latest kMostConnections texts; no password is
// part of a stored text, and the record holds none of its text.

#include <string>

/// The record's file and its key's, in the state folder.
inline constexpr const char* kConnectionRecordFile = "database-connections";
inline constexpr const char* kConnectionKeyFile = "database-connections.key";
inline constexpr size_t kMostConnections = 200;

class CConnectionRecord {
public:
    /// The record in `sFolder`; empty: the account's own state folder.
    explicit CConnectionRecord(std::string sFolder = {});

    /// Whether the record holds `sStored` (as kept in the user file). False where the folder, the
    /// key or the record is not this account's alone (a link, another's, open to others), and
    /// where either file is missing or damaged.
    bool Holds(const std::string& sStored) const;
    /// Records `sStored`: true when it is in the record afterwards. A key or a record that is not
    /// this account's alone is replaced by a new one (the texts recorded under it are forgotten).
    /// False with why in `pWhy` ("the state folder ... cannot be used: ...") where it cannot be
    /// written; never throws.
    bool Add(const std::string& sStored, std::string* pWhy = nullptr) const;

    /// The folder in use: the one given, else plat::OwnStateFolder (made by Add only); "" when
    /// there is none.
    std::string Folder(bool bMake) const;

private:
    std::string m_sFolder;
};
