#pragma once
// Login signatures: one file per logged-in person in the system folder, named base + "." +
// initials, held open exclusively for as long as the login lasts. A signature is live while some
// process holds that exclusive share lock; the lock dies with its process, so the file of a
// killed instance is stale and is deleted the next time it is tested.

#include "platform/File.h"

#include <memory>
#include <string>
#include <vector>

class CSignature {
public:
    /// Creates the file `sDir` + `sBase` + "." + `sInitials` and holds it exclusively, never
    /// through a symbolic link (one at the name is removed: dataroot::OpenOwnFile); throws
    /// CExtFileException naming the file when it is held elsewhere or cannot be written, and
    /// dataroot::CForeignLinkException for another account's link there that cannot be removed or
    /// comes back each time. `sDir` ends in '/'.
    CSignature(const std::string& sDir, const std::string& sBase, const std::string& sInitials);
    /// Closes and deletes the file.
    ~CSignature();
    CSignature(const CSignature&) = delete;
    CSignature& operator=(const CSignature&) = delete;

    const std::string& GetFileName() const { return m_sFileName; }
    const std::string& GetInitials() const { return m_sInitials; }

    /// Counts the live signatures `sBase`.* in `sDir`, deleting stale ones and links (never
    /// followed); fills `pInitials` (when given) with the extension of each live file.
    static int Count(const std::string& sDir, const std::string& sBase, std::vector<std::string>* pInitials);
    /// True when the signature of `sInitials` exists and is live (a stale one is deleted).
    static bool Exists(const std::string& sDir, const std::string& sBase, const std::string& sInitials);
    /// True when another open holds the file exclusively; a stale file, and a link at the name
    /// (never followed), is deleted.
    static bool IsActive(const std::string& sFileName);

private:
    std::string m_sFileName;
    std::string m_sInitials;
    std::unique_ptr<plat::CFile> m_pFile;
};
