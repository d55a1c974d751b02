#pragma once
// The framework's archive: a buffered stream of little-endian values, strings, counts, class
// records and object pointers over a CFile, in the framework's byte forms.
//
// Byte forms (a word is 2 bytes, a long 4, all little-endian):
// - class record, first time:  word 0xFFFF, word schema, word name length n, n name bytes
// - class record, later:       word 0x8000 | number (number < 0x7FFF), else word 0x7FFF and a
//                              long number | 0x80000000
// - object pointer:            word 0 for none; first time the class record then the data;
//                              later word number (< 0x7FFF), else word 0x7FFF and a long
// - count:                     word (< 0xFFFF), else word 0xFFFF and a long
// - string, single-byte form:  length byte (< 255), else 0xFF and a word (< 0xFFFE), else 0xFF,
//                              word 0xFFFF and a long; then the Windows-1252 bytes
// - string, wide form:         byte 0xFF, word 0xFFFE, then the length in UTF-16 units in the
//                              prefix forms above, then the UTF-16LE units
// Classes and objects are numbered by one counter from 1 in order of first appearance; a new
// object takes its number after its class record and before its data.
//
// Loading never reads past the stream nor allocates more than the stream can hold: a short read,
// or a length or count that exceeds what remains, throws CArchiveException(endOfFile); an unknown
// or out-of-place number throws badIndex; an unknown class, a class that is not the expected one
// (or derived from it) or that cannot be created throws badClass; a schema that differs from a
// fixed (not versionable) schema throws badSchema. Errors of the file pass as CFileException.
// After an exception the archive is unusable; abort it.

#include "platform/Exceptions.h"
#include "platform/File.h"
#include "platform/Object.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace plat {

class CArchive {
public:
    enum Mode : uint32_t { store = 0, load = 1 };

    /// An archive on `file` from its current position. A storing archive writes to the file in
    /// blocks of `bufferSize` bytes; a loading archive reads until the file's end.
    CArchive(CFile* pFile, Mode mode, size_t bufferSize = 4096);
    /// A storing archive that still holds unwritten data when destroyed discards it: call Close.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_nMode == load; }
    bool IsStoring() const { return m_nMode == store; }
    CFile* GetFile() const { return m_pFile; }

    /// Writes the buffered data to the file (storing); nothing when loading.
    void Flush();
    /// Flushes and detaches from the file (the file stays open). Errors pass on.
    void Close();
    /// Detaches without writing anything more; never throws.
    void Abort();

    /// Bytes left to read (loading): what the file holds past its position plus the buffer.
    uint64_t BytesLeft() const;
    /// Throws CArchiveException(endOfFile) when fewer than `bytes` remain (loading).
    void CheckAvailable(uint64_t bytes) const;

    // ---- raw bytes
    void Write(const void* data, size_t count);
    /// Reads up to `count` bytes; returns how many were read (fewer only at the end).
    size_t Read(void* data, size_t count);
    /// Reads exactly `count` bytes or throws endOfFile (without reading any when too few remain).
    void ReadExact(void* data, size_t count);

    // ---- little-endian values. `long`, `bool` and `char` have no operators: say what is stored.
    CArchive& operator<<(int8_t v) { return WriteLE(static_cast<uint8_t>(v)); }
    CArchive& operator<<(uint8_t v) { return WriteLE(v); }
    CArchive& operator<<(int16_t v) { return WriteLE(static_cast<uint16_t>(v)); }
    CArchive& operator<<(uint16_t v) { return WriteLE(v); }
    CArchive& operator<<(int32_t v) { return WriteLE(static_cast<uint32_t>(v)); }
    CArchive& operator<<(uint32_t v) { return WriteLE(v); }
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator<<(long) = delete;
    CArchive& operator<<(unsigned long) = delete;
    CArchive& operator<<(bool) = delete;
    CArchive& operator<<(char) = delete;

    CArchive& operator>>(int8_t& v) { return ReadLE(v); }
    CArchive& operator>>(uint8_t& v) { return ReadLE(v); }
    CArchive& operator>>(int16_t& v) { return ReadLE(v); }
    CArchive& operator>>(uint16_t& v) { return ReadLE(v); }
    CArchive& operator>>(int32_t& v) { return ReadLE(v); }
    CArchive& operator>>(uint32_t& v) { return ReadLE(v); }
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(long&) = delete;
    CArchive& operator>>(unsigned long&) = delete;
    CArchive& operator>>(bool&) = delete;
    CArchive& operator>>(char&) = delete;

    /// 64-bit values (8 bytes).
    void WriteInt64(int64_t v);
    int64_t ReadInt64();
    /// A BOOL: a long, 1 or 0; any non-zero long reads as true.
    void WriteBool32(bool v) { *this << static_cast<int32_t>(v ? 1 : 0); }
    bool ReadBool32();

    /// Blocks of floats (4 bytes each, little-endian); ReadFloats checks the bytes first.
    void WriteFloats(const float* values, size_t count);
    void ReadFloats(float* values, size_t count);

    // ---- strings (UTF-8 in memory)
    /// The single-byte form when every character is in Windows-1252, else the wide form.
    void WriteString(std::string_view utf8);
    /// Reads either form.
    std::string ReadString();
    CArchive& operator<<(const std::string& s)
    {
        WriteString(s);
        return *this;
    }
    CArchive& operator<<(const char* s)
    {
        WriteString(s ? std::string_view(s) : std::string_view());
        return *this;
    }
    CArchive& operator>>(std::string& s)
    {
        s = ReadString();
        return *this;
    }

    // ---- counts
    void WriteCount(uint32_t count);
    /// Reads a count and checks that the stream can hold it at `minBytesPerItem` (at least 1)
    /// bytes per item; throws endOfFile otherwise.
    uint32_t ReadCount(uint32_t minBytesPerItem = 1);

    // ---- class records
    /// Writes the class record of `pClass` (new or by number). Throws badClass for a class
    /// without a schema.
    void WriteClass(const CRuntimeClass* pClass);
    /// Reads a class record. With `pClassRequested`, the class read must be it or derive from
    /// it (badClass). With `pSchema`, the stored schema is returned there and not checked;
    /// without it a schema that differs from the class's is badSchema unless the class is
    /// versionable, in which case GetObjectSchema tells the schema read.
    const CRuntimeClass* ReadClass(const CRuntimeClass* pClassRequested = nullptr,
                                   uint32_t* pSchema = nullptr);
    /// Stores the class record of `pClass`, or loads one and checks that it names `pClass` or a
    /// class derived from it.
    void SerializeClass(const CRuntimeClass* pClass);
    /// The schema of the last class record read for a versionable class, once; then 0xFFFFFFFF.
    uint32_t GetObjectSchema();

    // ---- object pointers
    /// Writes `pObj` (nullptr allowed) as an object pointer; the object's Serialize writes its
    /// data the first time.
    void WriteObject(const CObject* pObj);
    /// Reads an object pointer: nullptr, a new object of the stored class (created by name and
    /// filled by its Serialize; the caller owns it) or the same pointer as an earlier read of
    /// the same object. With `pClassRequested` the object must be of that class or derived.
    CObject* ReadObject(const CRuntimeClass* pClassRequested = nullptr);
    /// ReadObject for a pointer whose object the caller is to own: nullptr or a new object; a
    /// reference to an object read before (owned elsewhere already) throws badIndex.
    CObject* ReadNewObject(const CRuntimeClass* pClassRequested = nullptr);
    /// Gives `pObj` a number as if it had been written or read (objects shared with the
    /// surroundings of the stream).
    void MapObject(const CObject* pObj);

    /// Throws CArchiveException with `cause` and the file's path.
    [[noreturn]] void Throw(int32_t cause) const;

private:
    template <class U>
    CArchive& WriteLE(U v)
    {
        uint8_t b[sizeof(U)];
        for (size_t i = 0; i < sizeof(U); ++i)
            b[i] = static_cast<uint8_t>(static_cast<std::make_unsigned_t<U>>(v) >> (8 * i));
        Write(b, sizeof(U));
        return *this;
    }
    template <class T>
    CArchive& ReadLE(T& v)
    {
        using U = std::make_unsigned_t<T>;
        uint8_t b[sizeof(T)];
        ReadExact(b, sizeof(T));
        U u = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            u = static_cast<U>(u | (static_cast<U>(b[i]) << (8 * i)));
        v = static_cast<T>(u);
        return *this;
    }
    void FillBuffer(size_t needed);
    void WriteTag(uint32_t number, bool isClass);
    /// Reads a tag: 0xFFFF gives newClass; otherwise the number and whether it names a class.
    struct Tag {
        bool newClass = false;
        bool isClass = false;
        uint32_t number = 0;
    };
    Tag ReadTag();
    const CRuntimeClass* ReadNewClass(uint32_t* pSchemaOut);
    const CRuntimeClass* ResolveClass(const Tag& tag, const CRuntimeClass* pClassRequested,
                                      uint32_t* pSchema);
    uint32_t NextNumber();
    uint64_t ReadStringLength(bool allowWideMarker, bool& wide);
    CObject* ReadObjectImpl(const CRuntimeClass* pClassRequested, bool bAllowEarlier);

    struct LoadEntry {
        const CRuntimeClass* pClass = nullptr;
        uint32_t schema = 0;
        CObject* pObject = nullptr;
    };

    CFile* m_pFile;
    Mode m_nMode;
    std::vector<uint8_t> m_buf;
    size_t m_nCur = 0; // next byte to read / write in m_buf
    size_t m_nEnd = 0; // loading: end of valid data in m_buf
    uint64_t m_nFileLeft = 0;
    uint32_t m_nObjectSchema = 0xFFFFFFFFu;
    uint32_t m_nMapCount = 1;
    std::unordered_map<const void*, uint32_t> m_storeMap; // classes and objects written
    std::vector<LoadEntry> m_loadArray;                   // index = number; 0 is none
};

/// Writes an object pointer (the framework's `ar << pObj`).
inline CArchive& operator<<(CArchive& ar, const CObject* pObj)
{
    ar.WriteObject(pObj);
    return ar;
}

/// Reads an object pointer of class T or a class derived from it (`ar >> pObj`).
template <class T>
requires std::is_base_of_v<CObject, T> CArchive& operator>>(CArchive& ar, T*& pObj)
{
    pObj = static_cast<T*>(ar.ReadObject(RUNTIME_CLASS(T)));
    return ar;
}

} // namespace plat
