#pragma once
// The rights that keep a data root this account's own. Whoever can replace the system file
// chooses the users, their passwords and the installation's missing-value texts, so the data root
// and its system folder belong to this account (or to the superuser) and no other account may
// write them.

#include <optional>
#include <string>
#include <sys/types.h>

namespace dataroot {

/// Makes the folder `sPath` with rights for this account alone (0700, whatever the umask); with
/// bParents the folders above it that are missing too, as the umask makes them. A folder that is
/// there already is left as it is. False when there is no folder at `sPath` afterwards.
bool MakePrivateFolder(const std::string& sPath, bool bParents = false);

/// What the start found wrong with a folder of the data root.
enum class EFolderFault {
    None,
    OtherOwner,  ///< the folder (or the link that names it) belongs to another account
    OthersWrite, ///< other accounts can write it, and this account cannot take that away
};
struct SFolderCheck {
    EFolderFault fault = EFolderFault::None;
    std::string sFolder;       ///< the folder at fault (or the link that names it)
    uid_t owner = 0;           ///< its owner
    bool bOthersWrite = false; ///< other accounts can write it
};

/// The start's check of the data root `sRoot` and its system folder `sSystem` (a folder that is
/// not there passes: its absence is told elsewhere). Each must belong to this account or the
/// superuser; a system folder that is a link counts as its link's owner's as well as its
/// target's. A folder this account owns is tightened, never loosened: the data root loses the
/// group's and others' write, the system folder every right of theirs. Other accounts may not
/// write a folder this account does not own (the data root may when its sticky bit keeps them
/// from renaming what is not theirs).
SFolderCheck SecureDataRoot(const std::string& sRoot, const std::string& sSystem);

/// The owner of the file `sPath` when that is not this account; nothing when it is this account
/// or the file cannot be found.
std::optional<uid_t> ForeignOwner(const std::string& sPath);

/// The account's login name, or "user id <uid>" when it has none.
std::string AccountName(uid_t uid);

} // namespace dataroot
