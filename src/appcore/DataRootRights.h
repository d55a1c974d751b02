#pragma once
// The rights that decide whom a data root serves. Whoever can replace the system file chooses the
// users, their passwords and the installation's missing-value texts, so the data root and its
// system folder may be written only by the accounts it serves: the account that owns it (or the
// superuser), and, where its owner shares it with a group (the group may write the data root or
// its system folder), the accounts of that group. Any of those can replace the system file: the
// check has no secret.

#include "base/Exceptions.h"
#include "platform/FileRights.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace plat {
class CFile;
}

namespace dataroot {

/// Makes the data root `sPath` for this account alone (0700, whatever the umask); with bParents
/// the missing folders above it too, without write for the group or others whatever the umask
/// (so that no other account can rename the data root away). A folder that is there already is
/// left as it is. False when there is no folder at `sPath` afterwards.
bool MakePrivateFolder(const std::string& sPath, bool bParents = false);

/// With whom a data root is shared.
struct SShare {
    bool bGroup = false; ///< the accounts of `group` may write the data root or its system folder
    gid_t group = 0;
};

/// What the start found wrong with the data root.
enum class EFault {
    None,
    Missing,     ///< there is no folder at the data root's path
    OtherOwner,  ///< the folder, system file or link belongs to an account the data root does not serve
    OthersWrite, ///< accounts the data root does not serve can write it
    NotInGroup,  ///< it is shared with a group that this account is not in
};

struct SCheck {
    EFault fault = EFault::None;
    std::string sPath;         ///< the folder, file or link at fault
    uid_t owner = 0;           ///< its owner
    gid_t group = 0;           ///< its group
    bool bOthersWrite = false; ///< other accounts can write it
    bool bGroupWrite = false;  ///< OthersWrite: its group (not the one it is shared with) can write it
    bool bLink = false;        ///< OtherOwner: `sPath` is a symbolic link, of `owner`
    SShare share;              ///< whom the data root serves besides its owner
    /// None: what the start closed of a private data root (folders and files that the group or
    /// others could read), one line each.
    std::vector<std::string> closed;
};

/// The start's check of the data root `sRoot` and its system folder `sSystem` (a system folder
/// that is not there passes: its absence is told elsewhere). Refused: a data root that is not
/// there; a data root of another account that its owner does not share with a group, or shares
/// with a group this account is not in; a folder (or the link that names it) of an account the data
/// root does not serve; a folder that others can write (the data root may be when its sticky bit
/// keeps them from renaming what is not theirs), or a system folder that a group other than the
/// data root's can write. A private data root (no group may write it or its system folder) is
/// closed to this account alone where this account owns it: its folders lose every right of the
/// group and others, and so do the files of the system folder (said in `closed`). A shared one is
/// left as it is.
SCheck SecureDataRoot(const std::string& sRoot, const std::string& sSystem);

/// Whom the data root `sRoot` with the system folder `sSystem` serves besides its owner, as their
/// rights are now.
SShare ShareOf(const std::string& sRoot, const std::string& sSystem);

/// The check of the system file `sPath` of a data root shared as `share`: it must belong to this
/// account, the superuser or, in a shared data root, to an account of the group, and no account
/// outside the group may write it; a symbolic link there must be this account's or the
/// superuser's (OtherOwner with bLink otherwise: no file of the data root is read through another
/// account's link). A file that is not there passes.
SCheck CheckSystemFile(const std::string& sPath, const SShare& share);

/// Why a user's own file of the data root (the user defaults) is left unread.
enum class EUserFileFault {
    None,
    NotAFile,     ///< a named pipe, a folder, a socket or a device stands at the name
    NotServed,    ///< the file belongs to an account the data root does not serve
    NoReadRight,  ///< its mode gives this account no right to read it
    NoWriteRight, ///< its mode lets this account read it but not write it: read, never replaced
    ReadRefused,  ///< its mode lets this account read it, and the system refused the read (an access
                  ///< control list, a network file system's mapping of accounts)
    WriteRefused  ///< its mode lets this account read and write it, and the system refuses the write
                  ///< (as ReadRefused): read, never replaced
};

/// What stands at a user's file, for the box that names it.
struct SUserFileCheck {
    EUserFileFault fault = EUserFileFault::None;
    std::string sKind; ///< NotAFile: "a named pipe", "a folder", "a socket", "a device"
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;          ///< the permission bits
    int nError = 0;           ///< ReadRefused, WriteRefused: the system's error
    bool bAccessList = false; ///< another account's file that carries an access control list beyond
                              ///< its mode, which decides this account's rights
};

/// The check of a user's file `sPath` of a data root shared as `share` before it is read: what
/// stands there must be a regular file (a link to one of this account's or the superuser's is
/// followed; another account's link is left to the caller), of this account, the superuser or, in
/// a shared data root, an account of the group, and its mode must give this account the right to
/// read it (its owner's read for this account's own, else a group of this account's that may read
/// it, or every account), whatever the superuser could read; a file the save at the session's end
/// could not replace (no write in its mode for this account) is NoWriteRight. What the mode allows
/// and the system refuses all the same is ReadRefused or WriteRefused. Nothing at the name passes.
SUserFileCheck CheckUserFile(const std::string& sPath, const SShare& share);

/// A symbolic link of another account where the program reads or writes a file of its own in the
/// data root, which it neither follows nor could remove (or which came back each time it was
/// removed). The file's path is `m_sExtInfo`; the cause is FE_LINK_OF_ANOTHER_USER.
class CForeignLinkException : public CExtFileException {
public:
    CForeignLinkException(std::string sPath, uid_t owner, int osError);
    const char* what() const noexcept override { return "CForeignLinkException"; }
    uid_t m_owner;      ///< the link's owner
    int m_nRemoveError; ///< why it could not be removed (errno), 0 when it came back each time
};

/// The owner of the symbolic link at `sPath` when it is neither this account's nor the
/// superuser's (a link the program does not follow); -1 for anything else.
uid_t ForeignLinkOwner(const std::string& sPath);

/// Opens the program's own file `sName` of the data root's folder open as `dirFd` (`sDir`, ending
/// in '/') into `file` with the access and share mode of `openFlags`, never through a symbolic
/// link: a file that is not there is made (O_EXCL) and given `rights` through its descriptor (its
/// contents are the caller's to write); one that is there is opened only as a regular file that
/// has no other name. A link at the name, or a name of a file that has others, is removed (never
/// followed) and the open tried again; the file opened is the one the name holds once it is open.
/// Returns false, filling `pError` (cause, system error, path), for the system's refusals
/// (sharingViolation: held elsewhere); throws CForeignLinkException for a link that cannot be
/// removed or that comes back each time. `pMade` (when given) tells whether the file is new.
bool OpenOwnFile(plat::CFile& file, int dirFd, const std::string& sDir, const std::string& sName,
                 uint32_t openFlags, const plat::SFileRights& rights, plat::CFileException* pError,
                 bool* pMade = nullptr);

/// This process is in the group (its effective or a supplementary group).
bool ThisAccountInGroup(gid_t group);

/// The account's login name, or "user id <uid>" when it has none.
std::string AccountName(uid_t uid);
/// The group's name, or "group id <gid>" when it has none.
std::string GroupName(gid_t gid);

} // namespace dataroot
