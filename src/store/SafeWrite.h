#pragma once
// Writing a file so that a failure never damages the file it replaces: the data go to a new file
// in the same folder, which is renamed over the target only when complete.

#include <string>
#include <string_view>

namespace store_safe {

/// A new, empty file beside `target` (mode 0600 while written). Commit renames it over the target
/// (with the target's permissions, or the usual ones for a new file); otherwise it is removed.
class CNewFile {
public:
    /// Throws CExtFileException naming the target when no file can be made in its folder.
    explicit CNewFile(std::string target);
    ~CNewFile();
    CNewFile(const CNewFile&) = delete;
    CNewFile& operator=(const CNewFile&) = delete;

    /// The open descriptor; the caller owns it from then on (and closes it before Commit).
    int ReleaseHandle();
    const std::string& GetTempPath() const { return m_sTemp; }
    const std::string& GetTarget() const { return m_sTarget; }
    /// Renames the new file over the target; throws CExtFileException naming the target.
    void Commit();
    /// Removes the new file (nothing after Commit).
    void Discard() noexcept;

private:
    std::string m_sTarget;
    std::string m_sTemp;
    int m_hFile = -1;
    bool m_bDone = false;
};

/// Writes `bytes` as the whole content of `target` through a CNewFile.
void WriteWholeFile(const std::string& target, std::string_view bytes);

} // namespace store_safe
