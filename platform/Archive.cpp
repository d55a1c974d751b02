/*
 * Buffers a file in one direction, storing or loading, and turns numbers, strings, counts and
 * whole object graphs into a byte stream and back. Data passes through m_buf, where m_nCur is the
 * place in use and m_nEnd the end of what was read; m_nFileLeft bounds loading, so lengths found
 * in the stream are checked before memory is taken for them. Classes and objects share one run of
 * numbers, kept in m_storeMap when storing and m_loadArray when loading, and a repeated one is
 * written as its number. Both sides must therefore make matching calls in the same order. Close
 * ends a successful run; Abort drops what is buffered.
 */
#include "platform/Archive.h"

#include "platform/Text.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

namespace plat {

namespace {
// These values split the 16-bit tag: 0 is a null object, 0xFFFF a class seen for the first time,
// 0x7FFF says that a 32-bit tag follows, and the top bit tells a class number from an object
// number.
constexpr uint16_t kNullTag = 0;
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kClassTag = 0x8000;
constexpr uint16_t kBigObjectTag = 0x7FFF;
constexpr uint32_t kBigClassTag = 0x80000000u;
// Keeps every number below bit 31, which the 32-bit tag uses as its class flag.
constexpr uint32_t kMaxMapCount = 0x7FFFFFFEu;
// Class names of 64 characters or more cannot be read (the framework's limit).
constexpr uint16_t kMaxClassNameLength = 63;
} // namespace

// The file is borrowed: nothing here closes or deletes it, and it must outlive its use by the
// archive. A bufferSize under 64 is raised to 64.
CArchive::CArchive(CFile* pFile, Mode mode, size_t bufferSize)
    : m_pFile(pFile), m_nMode(mode), m_buf(std::max<size_t>(bufferSize, 64))
{
    if (!m_pFile)
        throw CArchiveException(CArchiveException::genericException);
    // Fills index 0, so that a number read from the stream can be used directly as an index and 0
    // can stand for null.
    m_loadArray.emplace_back(); // number 0: none
    if (IsLoading()) {
        const uint64_t len = m_pFile->GetLength();
        const uint64_t pos = m_pFile->GetPosition();
        // The lengths are unsigned, so a position past the end must give 0 and not a huge
        // remainder.
        m_nFileLeft = len > pos ? len - pos : 0;
    }
}

// Unflushed bytes are dropped here, not written, so a storing archive must be closed explicitly to
// keep its last data.
CArchive::~CArchive()
{
    Abort();
}

void CArchive::Throw(int32_t cause) const
{
    throw CArchiveException(cause, m_pFile ? m_pFile->GetFilePath() : std::string());
}

void CArchive::Flush()
{
    if (!m_pFile || !IsStoring() || m_nCur == 0)
        return;
    const size_t n = m_nCur;
    m_nCur = 0; // a failed write is not retried
    m_pFile->Write(m_buf.data(), n);
}

// A second call does nothing. If Flush throws, m_pFile stays set but the buffer already counts as
// empty, so calling again writes nothing more and just detaches the file.
void CArchive::Close()
{
    if (!m_pFile)
        return;
    if (IsStoring()) {
        Flush();
    } else if (m_nEnd > m_nCur) {
        // Give back what was read ahead, so the file stands right after the archive's data.
        m_pFile->Seek(-static_cast<int64_t>(m_nEnd - m_nCur), CFile::current);
    }
    m_nCur = m_nEnd = 0;
    m_pFile = nullptr;
}

void CArchive::Abort()
{
    m_nCur = m_nEnd = 0;
    m_pFile = nullptr;
}

// m_nFileLeft counts what has not yet been fetched from the file, so the unread part of the buffer
// is added. Gives 0 when storing.
uint64_t CArchive::BytesLeft() const
{
    if (!IsLoading())
        return 0;
    return m_nFileLeft + (m_nEnd - m_nCur);
}

void CArchive::CheckAvailable(uint64_t bytes) const
{
    if (bytes > BytesLeft())
        Throw(CArchiveException::endOfFile);
}

// Tops up a partly filled buffer first, which keeps the byte order, and passes the rest straight
// to the file if it is at least a buffer long. With a 64-byte buffer holding 10 bytes, a write of
// 200 copies 54, flushes, then writes 146 directly.
void CArchive::Write(const void* data, size_t count)
{
    if (!m_pFile)
        Throw(CArchiveException::genericException);
    if (!IsStoring())
        Throw(CArchiveException::readOnly);
    const auto* p = static_cast<const uint8_t*>(data);
    while (count > 0) {
        if (m_nCur == m_buf.size())
            Flush();
        if (m_nCur == 0 && count >= m_buf.size()) {
            m_pFile->Write(p, count);
            return;
        }
        const size_t n = std::min(count, m_buf.size() - m_nCur);
        std::memcpy(m_buf.data() + m_nCur, p, n);
        m_nCur += n;
        p += n;
        count -= n;
    }
}

// Afterwards at least needed unread bytes start at index 0, or endOfFile is thrown. A needed
// larger than the buffer can never be met and throws too.
void CArchive::FillBuffer(size_t needed)
{
    // Keeps the unread bytes and reads more behind them.
    const size_t kept = m_nEnd - m_nCur;
    // The old and new places of the kept bytes may overlap, hence memmove.
    if (kept > 0 && m_nCur > 0)
        std::memmove(m_buf.data(), m_buf.data() + m_nCur, kept);
    m_nCur = 0;
    m_nEnd = kept;
    const size_t room = m_buf.size() - m_nEnd;
    const size_t want = static_cast<size_t>(std::min<uint64_t>(room, m_nFileLeft));
    size_t got = 0;
    // A read may return fewer bytes than asked, so it goes on until the buffer is full or a read
    // gives 0.
    while (got < want) {
        const size_t n = m_pFile->Read(m_buf.data() + m_nEnd + got, want - got);
        if (n == 0)
            break;
        got += n;
    }
    m_nEnd += got;
    m_nFileLeft -= got;
    if (got < want)
        m_nFileLeft = 0; // the file is shorter than it was
    if (m_nEnd - m_nCur < needed)
        Throw(CArchiveException::endOfFile);
}

// Shortens the request to what is left and returns that count, 0 at the end, where ReadExact would
// throw.
size_t CArchive::Read(void* data, size_t count)
{
    if (!m_pFile)
        Throw(CArchiveException::genericException);
    if (!IsLoading())
        Throw(CArchiveException::writeOnly);
    const uint64_t left = BytesLeft();
    if (count > left)
        count = static_cast<size_t>(left);
    ReadExact(data, count);
    return count;
}

void CArchive::ReadExact(void* data, size_t count)
{
    if (!m_pFile)
        Throw(CArchiveException::genericException);
    if (!IsLoading())
        Throw(CArchiveException::writeOnly);
    // Checked before anything is copied, so a request that is too long consumes nothing.
    CheckAvailable(count);
    auto* p = static_cast<uint8_t*>(data);
    while (count > 0) {
        if (m_nCur == m_nEnd) {
            if (count >= m_buf.size()) {
                // Large blocks go straight to the caller.
                size_t got = 0;
                while (got < count) {
                    const size_t n = m_pFile->Read(p + got, count - got);
                    if (n == 0)
                        break;
                    got += n;
                }
                // These bytes bypass FillBuffer, so the count of what is left in the file is kept
                // here.
                m_nFileLeft -= std::min<uint64_t>(got, m_nFileLeft);
                if (got < count) {
                    m_nFileLeft = 0;
                    Throw(CArchiveException::endOfFile);
                }
                return;
            }
            FillBuffer(1);
        }
        const size_t n = std::min(count, m_nEnd - m_nCur);
        std::memcpy(p, m_buf.data() + m_nCur, n);
        m_nCur += n;
        p += n;
        count -= n;
    }
}

CArchive& CArchive::operator<<(float v)
{
    return WriteLE(std::bit_cast<uint32_t>(v));
}

CArchive& CArchive::operator<<(double v)
{
    return WriteLE(std::bit_cast<uint64_t>(v));
}

CArchive& CArchive::operator>>(float& v)
{
    uint32_t u = 0;
    ReadLE(u);
    v = std::bit_cast<float>(u);
    return *this;
}

CArchive& CArchive::operator>>(double& v)
{
    uint64_t u = 0;
    ReadLE(u);
    v = std::bit_cast<double>(u);
    return *this;
}

void CArchive::WriteInt64(int64_t v)
{
    WriteLE(static_cast<uint64_t>(v));
}

int64_t CArchive::ReadInt64()
{
    uint64_t u = 0;
    ReadLE(u);
    return static_cast<int64_t>(u);
}

bool CArchive::ReadBool32()
{
    int32_t v = 0;
    *this >> v;
    return v != 0;
}

void CArchive::WriteFloats(const float* values, size_t count)
{
    uint8_t chunk[1024];
    while (count > 0) {
        const size_t n = std::min<size_t>(count, sizeof(chunk) / 4);
        for (size_t i = 0; i < n; ++i) {
            const uint32_t u = std::bit_cast<uint32_t>(values[i]);
            for (size_t k = 0; k < 4; ++k)
                chunk[4 * i + k] = static_cast<uint8_t>(u >> (8 * k));
        }
        Write(chunk, 4 * n);
        values += n;
        count -= n;
    }
}

void CArchive::ReadFloats(float* values, size_t count)
{
    // Dividing the bytes left avoids the overflow that 4 * count could have, and fails before any
    // value is changed.
    if (count > BytesLeft() / 4)
        Throw(CArchiveException::endOfFile);
    uint8_t chunk[1024];
    while (count > 0) {
        const size_t n = std::min<size_t>(count, sizeof(chunk) / 4);
        ReadExact(chunk, 4 * n);
        for (size_t i = 0; i < n; ++i) {
            uint32_t u = 0;
            for (size_t k = 0; k < 4; ++k)
                u |= static_cast<uint32_t>(chunk[4 * i + k]) << (8 * k);
            values[i] = std::bit_cast<float>(u);
        }
        values += n;
        count -= n;
    }
}

// ---- strings

namespace {
// The length takes 1, 3, 7 or 15 bytes, each shorter form reserving its top value as an escape.
// 254 is one byte; 255 is 0xFF and a 16-bit 255; 65534 already needs the 32-bit form, because
// 0xFFFE in the 16-bit place marks a wide string.
void WriteStringLength(CArchive& ar, uint64_t len)
{
    if (len < 0xFF) {
        ar << static_cast<uint8_t>(len);
    } else if (len < 0xFFFE) {
        ar << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(len);
    } else if (len < 0xFFFFFFFFu) {
        ar << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(0xFFFF) << static_cast<uint32_t>(len);
    } else {
        ar << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(0xFFFF)
           << static_cast<uint32_t>(0xFFFFFFFFu);
        ar.WriteInt64(static_cast<int64_t>(len));
    }
}
} // namespace

// Text that fits code page 1252 takes one byte a character; otherwise the whole string goes as
// UTF-16 behind the marker 0xFF, 0xFFFE. The wide length counts 16-bit units, not bytes or
// characters, so a character outside the basic plane counts as 2.
void CArchive::WriteString(std::string_view utf8)
{
    std::string narrow;
    if (Utf8ToCp1252(utf8, narrow)) {
        WriteStringLength(*this, narrow.size());
        Write(narrow.data(), narrow.size());
        return;
    }
    const std::string wide = Utf8ToUtf16LeBytes(utf8);
    *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(0xFFFE);
    WriteStringLength(*this, wide.size() / 2);
    Write(wide.data(), wide.size());
}

uint64_t CArchive::ReadStringLength(bool allowWideMarker, bool& wide)
{
    uint8_t b = 0;
    *this >> b;
    if (b < 0xFF)
        return b;
    uint16_t w = 0;
    *this >> w;
    if (w == 0xFFFE) {
        if (!allowWideMarker)
            Throw(CArchiveException::badIndex);
        wide = true;
        // The real length follows the marker in the same format. Passing false makes a second
        // marker an error and limits the recursion to one level.
        return ReadStringLength(false, wide);
    }
    if (w < 0xFFFE)
        return w;
    uint32_t l = 0;
    *this >> l;
    if (l < 0xFFFFFFFFu)
        return l;
    return static_cast<uint64_t>(ReadInt64());
}

std::string CArchive::ReadString()
{
    bool wide = false;
    const uint64_t len = ReadStringLength(true, wide);
    const uint64_t unit = wide ? 2 : 1;
    // Bounds len before the multiplication and the allocation below, so a damaged length ends in
    // endOfFile, not in a wrapped size or a huge string.
    if (len > BytesLeft() / unit)
        Throw(CArchiveException::endOfFile);
    std::string bytes(static_cast<size_t>(len * unit), '\0');
    ReadExact(bytes.data(), bytes.size());
    if (wide)
        return Utf16LeBytesToUtf8(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<size_t>(len));
    return Cp1252ToUtf8(bytes);
}

// ---- counts

void CArchive::WriteCount(uint32_t count)
{
    if (count < 0xFFFF) {
        *this << static_cast<uint16_t>(count);
    } else {
        *this << static_cast<uint16_t>(0xFFFF) << count;
    }
}

// minBytesPerItem is the least an item can take in the stream, with 0 treated as 1. With 100 bytes
// left and 4 bytes an item, a count of 26 throws before the caller can reserve memory for it.
uint32_t CArchive::ReadCount(uint32_t minBytesPerItem)
{
    uint16_t w = 0;
    *this >> w;
    uint32_t count = w;
    if (w == 0xFFFF)
        *this >> count;
    const uint64_t per = std::max<uint32_t>(minBytesPerItem, 1);
    if (count > BytesLeft() / per)
        Throw(CArchiveException::endOfFile);
    return count;
}

// ---- class records and objects

uint32_t CArchive::NextNumber()
{
    if (m_nMapCount > kMaxMapCount)
        Throw(CArchiveException::genericException);
    return m_nMapCount++;
}

// Class 5 is written as 0x8005 and object 5 as 0x0005. From 0x7FFF on the number needs the long
// form: with the class bit, 0x7FFF would read as the new-class tag. Class 40000 becomes 0x7FFF,
// then 0x80009C40.
void CArchive::WriteTag(uint32_t number, bool isClass)
{
    if (number < kBigObjectTag) {
        *this << static_cast<uint16_t>(isClass ? (kClassTag | number) : number);
    } else {
        *this << kBigObjectTag << (isClass ? (kBigClassTag | number) : number);
    }
}

CArchive::Tag CArchive::ReadTag()
{
    uint16_t w = 0;
    *this >> w;
    Tag tag;
    // Must be tested before the class bit, which 0xFFFF has set as well.
    if (w == kNewClassTag) {
        tag.newClass = true;
    } else if (w == kBigObjectTag) {
        uint32_t l = 0;
        *this >> l;
        tag.isClass = (l & kBigClassTag) != 0;
        tag.number = l & ~kBigClassTag;
    } else {
        tag.isClass = (w & kClassTag) != 0;
        tag.number = static_cast<uint32_t>(w & ~kClassTag);
    }
    return tag;
}

// The first use writes the new-class tag, schema, name length and name without a terminator, and
// then takes a number; later uses write that number alone.
void CArchive::WriteClass(const CRuntimeClass* pClass)
{
    if (!pClass || !pClass->IsSerializable())
        Throw(CArchiveException::badClass);
    if (!IsStoring())
        Throw(CArchiveException::readOnly);
    auto it = m_storeMap.find(pClass);
    if (it != m_storeMap.end()) {
        WriteTag(it->second, true);
        return;
    }
    const size_t len = std::strlen(pClass->m_lpszClassName);
    if (len > kMaxClassNameLength)
        Throw(CArchiveException::badClass);
    *this << kNewClassTag << pClass->StoredSchema() << static_cast<uint16_t>(len);
    Write(pClass->m_lpszClassName, len);
    m_storeMap.emplace(pClass, NextNumber());
}

const CRuntimeClass* CArchive::ReadNewClass(uint32_t* pSchemaOut)
{
    uint16_t schema = 0;
    uint16_t len = 0;
    *this >> schema >> len;
    if (len > kMaxClassNameLength)
        Throw(CArchiveException::badClass);
    char name[kMaxClassNameLength + 1] = {};
    ReadExact(name, len);
    const CRuntimeClass* pClass = CRuntimeClass::FromName(std::string_view(name, len));
    if (!pClass || !pClass->IsSerializable())
        Throw(CArchiveException::badClass);
    LoadEntry entry;
    entry.pClass = pClass;
    entry.schema = schema;
    // Each number taken must go with one entry added to m_loadArray, or later references would
    // find the wrong entry.
    NextNumber();
    m_loadArray.push_back(entry);
    *pSchemaOut = schema;
    return pClass;
}

const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRequested, uint32_t* pSchema)
{
    if (!IsLoading())
        Throw(CArchiveException::writeOnly);
    return ResolveClass(ReadTag(), pClassRequested, pSchema);
}

const CRuntimeClass* CArchive::ResolveClass(const Tag& tag, const CRuntimeClass* pClassRequested,
                                            uint32_t* pSchema)
{
    const CRuntimeClass* pClass = nullptr;
    uint32_t schema = 0;
    if (tag.newClass) {
        pClass = ReadNewClass(&schema);
    } else {
        if (!tag.isClass || tag.number == 0 || tag.number >= m_loadArray.size())
            Throw(CArchiveException::badIndex);
        const LoadEntry& e = m_loadArray[tag.number];
        // The number must belong to a class; one given to an object, or to an object whose loading
        // failed, is refused.
        if (!e.pClass || e.pObject)
            Throw(CArchiveException::badIndex);
        pClass = e.pClass;
        schema = e.schema;
    }
    if (pClassRequested && !pClass->IsDerivedFrom(pClassRequested))
        Throw(CArchiveException::badClass);
    // A caller that passes pSchema judges the version itself. Without it, a versionable class
    // leaves its schema for GetObjectSchema, and any other class must match the program's schema
    // exactly.
    if (pSchema) {
        *pSchema = schema;
    } else if ((pClass->m_wSchema & VERSIONABLE_SCHEMA) != 0) {
        m_nObjectSchema = schema;
    } else if (schema != pClass->StoredSchema()) {
        Throw(CArchiveException::badSchema);
    }
    return pClass;
}

void CArchive::SerializeClass(const CRuntimeClass* pClass)
{
    if (IsStoring())
        WriteClass(pClass);
    else
        ReadClass(pClass);
}

// Gives the schema once and then resets it to 0xFFFFFFFF. A Serialize must call this before it
// reads nested objects, since another versionable class would overwrite the value.
uint32_t CArchive::GetObjectSchema()
{
    const uint32_t s = m_nObjectSchema;
    m_nObjectSchema = 0xFFFFFFFFu;
    return s;
}

void CArchive::WriteObject(const CObject* pObj)
{
    if (!IsStoring())
        Throw(CArchiveException::readOnly);
    if (!pObj) {
        *this << kNullTag;
        return;
    }
    // Objects are recognised by address, so each must stay alive until storing ends; a new object
    // at a freed address would be written as a reference to the old one.
    auto it = m_storeMap.find(pObj);
    if (it != m_storeMap.end()) {
        WriteTag(it->second, false);
        return;
    }
    WriteClass(pObj->GetRuntimeClass());
    // Numbered after its class and before its contents, so an object that refers back to itself,
    // directly or in a cycle, writes a number and does not recurse for ever.
    m_storeMap.emplace(pObj, NextNumber());
    const_cast<CObject*>(pObj)->Serialize(*this);
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRequested)
{
    return ReadObjectImpl(pClassRequested, true);
}

// Refuses references to earlier objects, so each non-null result is a new object that the caller
// owns. ReadObject may return the same pointer several times.
CObject* CArchive::ReadNewObject(const CRuntimeClass* pClassRequested)
{
    return ReadObjectImpl(pClassRequested, false);
}

CObject* CArchive::ReadObjectImpl(const CRuntimeClass* pClassRequested, bool bAllowEarlier)
{
    if (!IsLoading())
        Throw(CArchiveException::writeOnly);
    const Tag tag = ReadTag();
    if (!tag.newClass && !tag.isClass) {
        if (tag.number == 0)
            return nullptr;
        if (!bAllowEarlier)
            Throw(CArchiveException::badIndex);
        if (tag.number >= m_loadArray.size() || !m_loadArray[tag.number].pObject)
            Throw(CArchiveException::badIndex);
        CObject* pOld = m_loadArray[tag.number].pObject;
        if (pClassRequested && !pOld->IsKindOf(pClassRequested))
            Throw(CArchiveException::badClass);
        return pOld;
    }

    const CRuntimeClass* pClass = ResolveClass(tag, pClassRequested, nullptr);
    if (!pClass->m_pfnCreateObject)
        Throw(CArchiveException::badClass);
    std::unique_ptr<CObject> pObj(pClass->CreateObject());
    if (!pObj)
        Throw(CArchiveException::badClass);
    const uint32_t number = NextNumber();
    LoadEntry entry;
    entry.pObject = pObj.get();
    // Entered before Serialize, in the same order as WriteObject, so that references back to this
    // object from its own contents resolve. They may see it half loaded.
    m_loadArray.push_back(entry);
    try {
        pObj->Serialize(*this);
    } catch (...) {
        // pObj deletes the object as the exception leaves, so the entry is cleared to keep no
        // dangling pointer; the number itself stays used up.
        if (number < m_loadArray.size())
            m_loadArray[number].pObject = nullptr;
        throw;
    }
    return pObj.release();
}

// Gives an object a number without writing or reading any bytes, for one that is not passed
// through WriteObject itself. Storing and loading must do this at the same point, or all later
// numbers shift.
void CArchive::MapObject(const CObject* pObj)
{
    if (!pObj)
        return;
    if (IsStoring()) {
        if (m_storeMap.find(pObj) == m_storeMap.end())
            m_storeMap.emplace(pObj, NextNumber());
    } else {
        NextNumber();
        LoadEntry entry;
        entry.pObject = const_cast<CObject*>(pObj);
        m_loadArray.push_back(entry);
    }
}

} // namespace plat
