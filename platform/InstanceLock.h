#pragma once
// The lock that keeps a second instance of the program of this account out: a file in a folder of
// this account's alone (PrivateRuntimeFolder), held with flock while the lock lives, so that it
// ends with the process however the process ends. The file stays when the lock goes.

#include <string>

namespace plat {

class CInstanceLock {
public:
    enum class EState {
        Held,          ///< this process holds the lock
        HeldElsewhere, ///< another process holds it
        NoPlace,       ///< no private folder, or nothing can be made at the name
    };

    /// Takes the lock `sName` in `sFolder`, which must be a real folder of this account that
    /// others cannot reach (NoPlace otherwise, as for an empty folder name). What is at the name
    /// and is no regular file of this account (a link, a folder, another account's file) is removed
    /// and the program's own file made in its place; it is never followed or locked.
    explicit CInstanceLock(const std::string& sFolder, const std::string& sName = "veltrane.lock");
    ~CInstanceLock();
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;

    EState State() const { return m_eState; }
    bool IsHeldElsewhere() const { return m_eState == EState::HeldElsewhere; }
    /// The lock file's path ("" without a place).
    const std::string& Path() const { return m_sPath; }

private:
    int m_fd = -1;
    EState m_eState = EState::NoPlace;
    std::string m_sPath;
};

/// The lock file an earlier build of the program kept in the home folder (`sPath`, a regular file
/// of this account holding the number of the process that made it): true when that process still
/// runs the program `sProgram` (the name of its executable); otherwise such a file is removed.
/// Anything else at the name (a link, a folder, another account's file, other contents) is left
/// alone, and false.
bool OldInstanceLockInUse(const std::string& sPath, const std::string& sProgram);

} // namespace plat
