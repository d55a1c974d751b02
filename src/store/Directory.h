#pragma once
// The settings tree: named directories addressed by paths of names separated by "\"
// ("Startup\ControlBarState"), each holding named, typed fields and further directories. It has no
// file of its own: owners store it inside their record through the save/load queue.
//
// Rules: a path is not empty, has fewer than 256 characters and does not begin with "\"; a
// trailing "\" is ignored. Field names have fewer than 40 characters. Names compare without
// regard to case (ASCII and the letters of Windows-1252); lists are searched from their head and
// keep the order of creation. Setting a field never creates its directory (CreateDirectory does).
// Every operation exists in a path form and in a handle form; a handle stays valid until its
// directory or an ancestor is deleted or the tree is emptied, assigned or loaded.
//
// Records: CDirectory 16 bytes (head {30, key, count, 112} of the top-level list); CDirEntry 112
// bytes (name 40 units, field-list head {31, key, count, 104} at 80, sub-directory head at 96);
// CDirEntryField 104 bytes (name 40 units, kind at 80, size at 84, value head {2, key, size, 1} at
// 88). Text values are held as UTF-8 with a terminating zero, padded to a multiple of 4 bytes.

#include "store/Chunkable.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CSAQueue;
class CDirEntry;
class CDirEntryField;

inline constexpr int32_t MAXSTR_BIGNAME = 40;
inline constexpr int32_t MAXSTR_DIRECTORYPATH = 256;
/// The deepest nesting a path can reach (one character and a separator per level); a stored tree
/// nested deeper is a damaged file.
inline constexpr int32_t MAX_DIRECTORY_DEPTH = MAXSTR_DIRECTORYPATH / 2;

using CDirEntryList = std::list<std::unique_ptr<CDirEntry>>;
using CDirFieldList = std::list<std::unique_ptr<CDirEntryField>>;

/// Refers to one directory: the list that holds it and the directory itself.
class CDirHandle {
public:
    CDirHandle() = default;
    /// Made by the tree (GetDirectoryHandle); `pList` holds `pEntry`.
    CDirHandle(CDirEntryList* pList, CDirEntry* pEntry) : m_pList(pList), m_pEntry(pEntry) {}
    bool IsNull() const { return m_pList == nullptr && m_pEntry == nullptr; }
    CDirEntry* GetEntry() const { return m_pEntry; }

private:
    friend class CDirectory;
    CDirEntryList* m_pList = nullptr;
    CDirEntry* m_pEntry = nullptr;
};

/// One field: a name, a kind (DFT_STRING .. DFT_BYTES) and a value block.
class CDirEntryField : public CChunkable {
public:
    static constexpr int32_t STRUCT_SIZE = 104;

    CDirEntryField() = default;
    CDirEntryField(std::string sName, int32_t nKind) : m_sName(std::move(sName)), m_nKind(nKind) {}

    const std::string& GetName() const { return m_sName; }
    int32_t GetKind() const { return m_nKind; }
    /// Size of the value block in bytes (the padded size for texts).
    int32_t GetSize() const { return static_cast<int32_t>(m_data.size()); }
    const std::vector<uint8_t>& GetData() const { return m_data; }

    // Each setter and getter first checks the kind and answers false on a mismatch; getters also
    // answer false when the block is too short for the kind (a damaged file).
    bool SetStr(std::string_view s);
    bool SetInt(int32_t n);
    bool SetBool(bool b);
    bool SetFloat(float f);
    /// A positive size that is a multiple of 4 (checks "CDirEntryField::SetBytes-1", "-2").
    bool SetBytes(const uint8_t* pBuf, int32_t nSize);
    bool SetBytes(std::vector<uint8_t>&& buf);
    bool GetStr(std::string& s) const;
    bool GetInt(int32_t& n) const;
    bool GetBool(bool& b) const;
    bool GetFloat(float& f) const;
    bool GetBytes(std::vector<uint8_t>& out) const;
    /// A boolean field that keeps a whole 32-bit value (older settings store counts that way).
    bool SetBoolValue(int32_t n);
    bool GetBoolValue(int32_t& n) const;

    int64_t GetChunkSize(bool bOwnRecord) const override;
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }

private:
    std::string m_sName;
    int32_t m_nKind = 0;
    std::vector<uint8_t> m_data;
};

/// One directory: a name, its fields and its sub-directories, in order of creation.
class CDirEntry : public CChunkable {
public:
    static constexpr int32_t STRUCT_SIZE = 112;

    CDirEntry() = default;
    explicit CDirEntry(std::string sName) : m_sName(std::move(sName)) {}
    /// Copying, sizing and destroying walk the sub-directories without recursion, so that no
    /// depth of nesting can exhaust the stack.
    CDirEntry(const CDirEntry& src);
    CDirEntry& operator=(const CDirEntry& src);
    ~CDirEntry() override;

    const std::string& GetName() const { return m_sName; }
    CDirFieldList& GetFields() { return m_fields; }
    const CDirFieldList& GetFields() const { return m_fields; }
    CDirEntryList& GetSubEntries() { return m_subs; }
    const CDirEntryList& GetSubEntries() const { return m_subs; }

    bool SetItemStr(std::string_view field, std::string_view value);
    bool GetItemStr(std::string_view field, std::string& value) const;
    bool SetItemInt(std::string_view field, int32_t value);
    bool GetItemInt(std::string_view field, int32_t& value) const;
    bool SetItemBool(std::string_view field, bool value);
    bool GetItemBool(std::string_view field, bool& value) const;
    bool SetItemFloat(std::string_view field, float value);
    bool GetItemFloat(std::string_view field, float& value) const;
    /// Copies the bytes.
    bool SetItemBytes(std::string_view field, const uint8_t* pBuf, int32_t nSize);
    /// Takes the block (on false the caller keeps it).
    bool SetItemBytes(std::string_view field, std::vector<uint8_t>&& buf);
    /// A copy of the bytes.
    bool GetItemBytes(std::string_view field, std::vector<uint8_t>& out) const;
    /// The field's own block, valid until the field is set again or deleted.
    bool GetItemBytesEx(std::string_view field, const uint8_t*& pBuf, int32_t& nSize) const;
    bool FieldExists(std::string_view field) const;
    bool DeleteField(std::string_view field);
    int32_t GetNumFields() const { return static_cast<int32_t>(m_fields.size()); }
    /// Name of the field at a 0-based index (check "CDirEntry::GetFieldName-1").
    bool GetFieldName(int32_t nIndex, std::string& name) const;
    bool GetFieldSize(std::string_view field, int32_t& nSize) const;
    /// The field of that name, or null.
    CDirEntryField* FindField(std::string_view field) const;
    /// The handle of a path below this directory, or a null handle.
    CDirHandle GetSubEntryHandle(std::string_view path);

    int64_t GetChunkSize(bool bOwnRecord) const override;
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }

private:
    template <class Setter>
    bool SetItem(std::string_view field, int32_t nKind, Setter set);

    friend class CDirSubEntriesQItem;

    std::string m_sName;
    CDirFieldList m_fields;
    CDirEntryList m_subs;
    int32_t m_nLoadDepth = 0; // nesting level while loading: 0 for a top-level directory
};

/// The tree.
class CDirectory : public CChunkable {
public:
    static constexpr int32_t STRUCT_SIZE = 16;

    CDirectory() = default;
    CDirectory(const CDirectory& src);
    CDirectory& operator=(const CDirectory& src);
    ~CDirectory() override = default;

    int64_t GetChunkSize(bool bOwnRecord) const override;
    /// Writes the 16-byte record into the record given (an owner's, at its place) or allocates one.
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }

    /// Deletes every top-level directory.
    virtual void RemoveAll();

    // --- directories ---
    bool CreateDirectory(std::string_view path);
    bool DirectoryExists(std::string_view path) const;
    CDirHandle GetDirectoryHandle(std::string_view path) const;
    bool DeleteDirectory(CDirHandle hdir);
    bool DeleteDirectory(std::string_view path);
    bool EmptyDirectory(CDirHandle hdir);
    bool EmptyDirectory(std::string_view path);
    const CDirEntryList& GetTopEntries() const { return m_entries; }

    // --- fields, handle forms (a null handle fails a check) ---
    bool FieldExists(CDirHandle hdir, std::string_view field) const;
    bool DeleteField(CDirHandle hdir, std::string_view field);
    int32_t GetNumFields(CDirHandle hdir) const;
    bool GetFieldName(CDirHandle hdir, int32_t nIndex, std::string& name) const;
    bool GetFieldSize(CDirHandle hdir, std::string_view field, int32_t& nSize) const;
    bool SetDirItemStr(CDirHandle hdir, std::string_view field, std::string_view value);
    bool SetDirItemInt(CDirHandle hdir, std::string_view field, int32_t value);
    bool SetDirItemBool(CDirHandle hdir, std::string_view field, bool value);
    bool SetDirItemFloat(CDirHandle hdir, std::string_view field, float value);
    bool SetDirItemBytes(CDirHandle hdir, std::string_view field, const uint8_t* pBuf, int32_t nSize);
    bool SetDirItemBytes(CDirHandle hdir, std::string_view field, std::vector<uint8_t>&& buf);
    bool GetDirItemStr(CDirHandle hdir, std::string_view field, std::string& value) const;
    bool GetDirItemInt(CDirHandle hdir, std::string_view field, int32_t& value) const;
    bool GetDirItemBool(CDirHandle hdir, std::string_view field, bool& value) const;
    bool GetDirItemFloat(CDirHandle hdir, std::string_view field, float& value) const;
    bool GetDirItemBytes(CDirHandle hdir, std::string_view field, std::vector<uint8_t>& out) const;
    bool GetDirItemBytesEx(CDirHandle hdir, std::string_view field, const uint8_t*& pBuf,
                           int32_t& nSize) const;

    // --- fields, path forms (false, or 0, when the directory does not exist) ---
    bool FieldExists(std::string_view path, std::string_view field) const;
    bool DeleteField(std::string_view path, std::string_view field);
    int32_t GetNumFields(std::string_view path) const;
    bool GetFieldName(std::string_view path, int32_t nIndex, std::string& name) const;
    bool GetFieldSize(std::string_view path, std::string_view field, int32_t& nSize) const;
    bool SetDirItemStr(std::string_view path, std::string_view field, std::string_view value);
    bool SetDirItemInt(std::string_view path, std::string_view field, int32_t value);
    bool SetDirItemBool(std::string_view path, std::string_view field, bool value);
    bool SetDirItemFloat(std::string_view path, std::string_view field, float value);
    bool SetDirItemBytes(std::string_view path, std::string_view field, const uint8_t* pBuf, int32_t nSize);
    bool SetDirItemBytes(std::string_view path, std::string_view field, std::vector<uint8_t>&& buf);
    bool GetDirItemStr(std::string_view path, std::string_view field, std::string& value) const;
    bool GetDirItemInt(std::string_view path, std::string_view field, int32_t& value) const;
    bool GetDirItemBool(std::string_view path, std::string_view field, bool& value) const;
    bool GetDirItemFloat(std::string_view path, std::string_view field, float& value) const;
    bool GetDirItemBytes(std::string_view path, std::string_view field, std::vector<uint8_t>& out) const;
    bool GetDirItemBytesEx(std::string_view path, std::string_view field, const uint8_t*& pBuf,
                           int32_t& nSize) const;

protected:
    CDirEntryList m_entries;
};

/// Moves the first component of `path` into `first` and leaves the rest in `path`: without a "\"
/// the whole text becomes the first component and the path becomes empty.
void ParseDirPath(std::string& path, std::string& first);
