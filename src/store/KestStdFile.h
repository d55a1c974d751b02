#pragma once
// The native container file: the top object's record (whose first 260 bytes are the file
// information block, FIB.h), then nested records of a 16-byte head (structure identifier, key,
// number of entries n, entry size s) and n × s bytes of payload, until the end of the file. No
// padding, no end marker. The file's length equals the top object's GetChunkSize(true). Counts,
// entry sizes and the positions other readers keep of this layout are 32-bit, so a file is at most
// MAX_FILE_SIZE bytes: a larger save is refused before anything is written (FE_FILE_TOO_LARGE).
//
// Reading trusts nothing in the file: every head, count, size and offset is checked against what
// the file holds before anything is allocated or read; a damaged file raises CExtFileException
// naming the file (cause 100 "not a Veltrane table or result file" for heads that do not fit together, 14 for
// a file that ends too soon, 104 for a missing record, 106 for a changed scrambled block, 206 for a file of
// another type than the object loaded).

#include "store/FIB.h"
#include "store/KestFile.h"
#include "store/SAQueue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CKestStdFile : public CKestFile {
public:
    CKestStdFile() = default;
    explicit CKestStdFile(int hFile, std::string path = {}) : CKestFile(hFile, std::move(path)) {}
    CKestStdFile(const std::string& path, uint32_t openFlags) : CKestFile(path, openFlags) {}

    static constexpr int64_t MAX_FILE_SIZE = INT32_MAX;

    /// Throws CFileException(FE_FILE_TOO_LARGE) when the file of `object` would pass MAX_FILE_SIZE.
    static void CheckSavedSize(const CFIB& object);

    /// Writes `pObject` into the file from its start (the caller made the file empty). A file that
    /// would pass MAX_FILE_SIZE is refused (CExtFileException FE_FILE_TOO_LARGE) before any byte.
    void SaveObject(CFIB* pObject, bool bShowProgress) override;
    /// Fills `pObject` (made for the file's type code) from the file; `nStorageMode` tells where
    /// matrices keep their values. After a failure the object may be partly filled: discard it.
    void LoadObject(CFIB* pObject, int32_t nStorageMode, bool bShowProgress) override;
    /// Lines describing the file for the file dialogs (level 1 to 3; others count as 1). A file
    /// that is not a readable native file gives the version-5 comment or "(File information
    /// unavailable)".
    std::vector<std::string> ExtractObjectInfo(int nLevel) override;
    /// A new file information block read from the file's first 260 bytes.
    std::unique_ptr<CFIB> GetFIB() override;
    std::unique_ptr<CKestFile> CreateFileObject(int hFile) override;

    /// The record heads of the file, checked against the file's length.
    std::unique_ptr<CSADirectory> ReadSADirectory();

    /// The file information block of the regular file at `sPath`, read with the file open for
    /// reading (others may read it meanwhile) and closed again. A failure is a CExtFileException
    /// naming the path: cause fileNotFound where nothing is there, FE_NOT_KEST_FILE for what is not
    /// a regular file or not a native file, else the cause of the open or the read.
    static std::unique_ptr<CFIB> ReadFIB(const std::string& sPath);
    /// Whether the file at `sPath` may be written now: the user may write it, it keeps a write
    /// permission bit (which binds the superuser too) and no other program holds it open.
    static bool CanWrite(const std::string& sPath);
    /// Asks whether the file at `sPath`, which cannot be written now, is to be opened read-only;
    /// true when the user answers yes.
    static bool AcceptReadOnly(const std::string& sPath);

    /// The int32 at offset 80 of a file of 260 bytes or more; 0 for a shorter or unreadable file
    /// (checks "CKestStdFile::GetFileTypeCode-1" for an empty path).
    static int32_t GetFileTypeCode(const std::string& path);

    /// Reads the comment of a file of the older version-5 format (an import handler installs it).
    using V5CommentReader = bool (*)(const std::string& path, std::string& comment);
    static void SetV5CommentReader(V5CommentReader reader);
};

/// Makes the empty document object of a file type code.
class CQORAStdFile {
public:
    /// A new object that is not yet initialised, or null (check
    /// "CQORAStdFile::NewFileableObject-2") for a code without a class.
    static std::unique_ptr<CFIB> NewFileableObject(int32_t nFileTypeCode);
    /// Whether NewFileableObject makes an object of the code (a file may carry any code).
    static bool HasFileableClass(int32_t nFileTypeCode);
};

/// Makes a new, not yet initialised object for one file type code.
using FileableFactory = std::unique_ptr<CFIB> (*)();
/// Registers the class of a file type code that lives above the store (data defaults, data tables,
/// results). Call once at start-up (and in tests). The system record (101) and the user defaults
/// (104) are the store's own.
void RegisterFileableFactory(int32_t nFileTypeCode, FileableFactory factory);
/// Registers a class for a file type code only when none is registered yet: a more general class
/// that must not replace a more specific one registered before it.
void RegisterFallbackFileableFactory(int32_t nFileTypeCode, FileableFactory factory);

bool IsValidFileTypeCode(int32_t nCode);
bool IsDataFileType(int32_t nCode);
/// A designed table's file type code (1001 to 1007, 1060 to 1063).
bool IsDesignFileType(int32_t nCode);
bool IsResultFileType(int32_t nCode);
bool IsDataOrResultFileType(int32_t nCode);
