#pragma once
// The rights of the files and folders the program makes in the folders of its data: this
// account's alone, or, in a folder that grants its group write (a data root that its owner shares
// with a group), this account's and that group's. A file never carries the group's bits for a
// group other than the one it is meant for, not even for a moment.

#include <string>
#include <sys/types.h>

namespace plat {

/// The mode and group a new file is to have.
struct SFileRights {
    mode_t mode = 0600;
    gid_t group = gid_t(-1); ///< the group to give it; -1: the one it was made with
};

/// The rights of a file made in the folder open at `folderFd`: 0600, or 0660 and the folder's
/// group when the folder grants its group write. A folder that cannot be read gives 0600.
SFileRights FileRightsIn(int folderFd);
/// The same for the folder at `folder` (followed when it is a link).
SFileRights FileRightsIn(const std::string& folder);

/// Gives the open file `fd` the group of `rights` and then its mode; where the group cannot be
/// given (this account is not in it), the group's bits are left out of the mode. The caller made
/// the file without rights for the group or others. False when the mode cannot be set.
bool GiveFileRights(int fd, SFileRights rights);

/// Makes the folder `sPath` as its parent folder shares: for this account alone (0700, whatever
/// the umask), or in a parent that grants its group write, for that group too (0770, the parent's
/// group and its set-group-ID bit, so that what is made inside keeps the group). A folder (or
/// anything else) there already is left as it is. False when there is no folder at `sPath`
/// afterwards.
bool MakeFolderIn(const std::string& sPath);

} // namespace plat
