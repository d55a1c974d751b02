#pragma once
// A file that hands out shared duplicates of itself, the base of the native container file
// (KestStdFile.h), with the path splitters and the temporary-file names of the store.

#include "platform/File.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CFIB;

class CKestFile : public plat::CFile {
public:
    CKestFile() = default;
    /// Takes ownership of an open descriptor.
    explicit CKestFile(int hFile, std::string path = {}) : plat::CFile(hFile, std::move(path)) {}
    /// Opens; throws CFileException on failure.
    CKestFile(const std::string& path, uint32_t openFlags) : plat::CFile(path, openFlags) {}
    ~CKestFile() override = default;

    /// Called by users before they reuse a file object; does nothing here.
    virtual void Reset() {}
    /// The four object operations are the native file's (CKestStdFile); here each reports
    /// "Don't call this method!" ("CKestFile::SaveObject-1" and so on) and does nothing.
    virtual void SaveObject(CFIB* pObject, bool bShowProgress);
    virtual void LoadObject(CFIB* pObject, int32_t nStorageMode, bool bShowProgress);
    virtual std::vector<std::string> ExtractObjectInfo(int nLevel);
    virtual std::unique_ptr<CFIB> GetFIB();
    /// A new file object of this class over `hFile`, already Reset.
    virtual std::unique_ptr<CKestFile> CreateFileObject(int hFile);

    /// The shared duplicate of this file, made on first use (a file object of this class over a
    /// duplicated descriptor, with this file's path). Every holder of the returned pointer is one
    /// user; the duplicate is closed when its last holder lets go. The duplicate shares the file
    /// position with this object, so every reader moves to its offset before it reads.
    std::shared_ptr<CKestFile> SmartDuplicate();
    /// True while this object holds a duplicate.
    bool IsDuplicated() const { return m_pDuplicateFile != nullptr; }
    /// Forgets the duplicate (its holders keep it).
    void ClearDuplicate() { m_pDuplicateFile.reset(); }
    /// Releases one holder of a shared duplicate: true when it was the last one (the file is then
    /// closed). `pFile` is empty afterwards. An empty pointer fails "CKestFile::SmartClose-1".
    static bool SmartClose(std::shared_ptr<CKestFile>& pFile);

    // --- paths (POSIX: '/' separates folders) ---
    /// True when the file's status can be read.
    static bool FileExists(const std::string& path);
    /// The folder part, ending in '/' when the path has one ("" otherwise).
    static std::string SplitDirectory(const std::string& path);
    /// Name and extension.
    static std::string SplitName(const std::string& path);
    /// The name without folder and extension.
    static std::string SplitTitle(const std::string& path);
    /// The extension with its point ("" when none).
    static std::string SplitExtension(const std::string& path);

    // --- temporary files ---
    /// A new, unique temporary file name in the process's private temporary folder; with `bKeep`
    /// the (empty, mode 0600) file stays, otherwise only the name is returned and the file is
    /// removed again. Empty when no file could be made.
    static std::string MakeTempFileName(bool bKeep);
    /// Removes temporary files left over by processes that no longer run; errors are ignored.
    static void RemoveTempFiles();

    // --- a file read in place ---
    /// Notes what the file is now: device and inode, size, modification and change times.
    void NoteIdentity();
    bool HasIdentity() const { return m_bIdentity; }
    /// Throws CExtFileException (FE_FILE_CHANGED, naming the file) when the file is no longer the
    /// one noted: another size or modification or change time, or another file (or none) at its
    /// path. Nothing is checked before NoteIdentity. With `bPathToo` false only the open file is
    /// compared (after a read from it).
    void CheckIdentity(bool bPathToo = true) const;

protected:
    std::shared_ptr<CKestFile> m_pDuplicateFile;

private:
    struct SIdentity {
        uint64_t nDev = 0, nIno = 0;
        int64_t nSize = 0, nMtimeSec = 0, nMtimeNsec = 0, nCtimeSec = 0, nCtimeNsec = 0;
        bool operator==(const SIdentity&) const = default;
    };
    bool m_bIdentity = false;
    SIdentity m_Identity;
};
