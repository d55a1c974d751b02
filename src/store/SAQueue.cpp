/*
 * Moves the payloads of nested records between a file and their owners while a file is saved or
 * loaded. Owners push items, the reader or writer pops them oldest first, and an item fills or
 * drains its target: a list, an array, a scratch file or a place in another file. Items hold plain
 * pointers to those targets, so the targets must stay alive and in place until their item has run.
 * On loading, a bad head or range raises CFileException; on saving, a target that does not fit its
 * head raises CInternErrException.
 */
#include "store/SAQueue.h"

#include "base/Assert.h"
#include "base/Exceptions.h"
#include "base/ProgressIndicator.h"
#include "store/FIB.h"
#include "store/KestFile.h"

#include <algorithm>
#include <array>
#include <climits>

// Factories of the store's own classes (StructFactory.cpp).
StructFactory BuiltinStructFactory(int32_t nStructID);

namespace {

// The table is indexed directly by identifier, so this must grow with the highest registrable SID_
// value.
constexpr int32_t kMaxStructID = 37;

std::array<StructFactory, kMaxStructID + 1>& Registry()
{
    // Being local to the function, the table exists from the first call on, even when that call
    // comes from another static initialiser.
    static std::array<StructFactory, kMaxStructID + 1> table{};
    return table;
}

bool IsRegistrable(int32_t nStructID)
{
    // The lower bound also turns away negative identifiers from a file, so the casts to size_t
    // that index the table stay in range.
    return nStructID >= 11 && nStructID <= kMaxStructID && nStructID != 21 && nStructID != 25;
}

StructFactory FindFactory(int32_t nStructID)
{
    if (!IsRegistrable(nStructID))
        return nullptr;
    // A registered class takes precedence over the built-in one; registering null brings the
    // built-in one back.
    if (StructFactory f = Registry()[size_t(nStructID)])
        return f;
    return BuiltinStructFactory(nStructID);
}

} // namespace

void RegisterStructFactory(int32_t nStructID, StructFactory factory)
{
    if (!VCHECK(IsRegistrable(nStructID), "RegisterStructFactory-1"))
        return;
    Registry()[size_t(nStructID)] = factory;
}

bool IsStructIDRegistered(int32_t nStructID)
{
    return FindFactory(nStructID) != nullptr;
}

// --- CSAQueue --------------------------------------------------------------------------------

CSAQueue::CSAQueue(int32_t nMode, int32_t nFormatNumber, CProgressIndicator* pProgress)
    : m_nMode(nMode), m_nFormatNumber(nFormatNumber), m_pProgress(pProgress)
{}

// Defined here because CSAQueueItem is still an incomplete type where the header declares the
// queue.
CSAQueue::~CSAQueue() = default;

void CSAQueue::Push(std::unique_ptr<CSAQueueItem> item)
{
    // Null items are dropped, so a null from Pop can only mean that the queue is empty.
    if (item)
        m_items.push_back(std::move(item));
}

std::unique_ptr<CSAQueueItem> CSAQueue::Pop()
{
    if (m_items.empty())
        return nullptr;
    std::unique_ptr<CSAQueueItem> item = std::move(m_items.front());
    m_items.pop_front();
    return item;
}

void CSAQueue::Tick(int64_t n)
{
    // The indicator takes an int: 3,000,000,000 bytes advance it by 2,147,483,647 instead of
    // wrapping to a negative number.
    if (m_pProgress && n > 0)
        m_pProgress->Tick(static_cast<int>(std::min<int64_t>(n, INT_MAX)));
}

// --- CSAQueueItem ----------------------------------------------------------------------------

std::unique_ptr<CChunkable> CSAQueueItem::MakeObject() const
{
    // The structure's identifier comes from the file: an empty or unknown one is a damaged file.
    StructFactory f = nStructID != SID_EMPTY ? FindFactory(nStructID) : nullptr;
    if (f == nullptr)
        store_detail::ThrowDamaged();
    std::unique_ptr<CChunkable> obj = f();
    obj->Initialize();
    return obj;
}

// --- helpers ---------------------------------------------------------------------------------

namespace store_detail {

void ThrowDamaged()
{
    throw CFileException(FE_NOT_KEST_FILE, -1);
}

void CheckPayload(CKestFile& file, int64_t nOffset, int64_t nBytes)
{
    if (nOffset < 0 || nBytes < 0)
        ThrowDamaged();
    // Never allocate more than the file can still hold.
    const uint64_t len = file.GetReadLength();
    // The test subtracts rather than adds, so large values cannot overflow; the first half keeps
    // the subtraction from going below zero. With a length of 1000 and offset 900, 100 bytes pass
    // and 101 fail.
    if (uint64_t(nOffset) > len || uint64_t(nBytes) > len - uint64_t(nOffset))
        throw CFileException(CFileException::endOfFile, -1);
}

void ReadCheckedPayloadInto(CKestFile& file, int64_t nOffset, int64_t nBytes, void* pOut)
{
    file.Seek(nOffset, plat::CFile::begin);
    // An empty buffer may have a null data pointer, so nothing is read for zero bytes, though the
    // file position has still moved to nOffset.
    if (nBytes > 0)
        file.ReadExact(pOut, static_cast<size_t>(nBytes));
}

void ReadPayloadInto(CKestFile& file, int64_t nOffset, int64_t nBytes, void* pOut)
{
    CheckPayload(file, nOffset, nBytes);
    ReadCheckedPayloadInto(file, nOffset, nBytes, pOut);
}

CPayload ReadPayload(CKestFile& file, int64_t nOffset, int64_t nBytes)
{
    CheckPayload(file, nOffset, nBytes);
    CPayload buf(static_cast<size_t>(nBytes));
    ReadCheckedPayloadInto(file, nOffset, nBytes, buf.data());
    return buf;
}

void WriteBytes(CKestFile& file, const void* p, size_t nBytes)
{
    if (nBytes > 0)
        file.Write(p, nBytes);
}

void UseStoredRecord(CChunkable& obj, const uint8_t* p, int32_t nSize, CSAQueue& queue)
{
    if (nSize <= 0 || !obj.AcceptsStoredSize(nSize, queue.GetFormatNumber()))
        ThrowDamaged();
    int32_t own = obj.GetStructSize();
    // A record at least as long as the object's own is handed over without a copy. Either way the
    // bytes are gone once the load of the item ends, so UseChunk must copy what it wants to keep.
    if (nSize >= own) {
        obj.UseChunk(p, &queue);
        return;
    }
    // A stored record of 60 bytes for an object of 80 gets 20 zero bytes at its end, so UseChunk
    // does not read past the buffer and the absent fields read as zero.
    rec::ChunkPtr padded(rec::AllocZeroed(size_t(own)));
    std::memcpy(padded.get(), p, size_t(nSize));
    obj.UseChunk(padded.get(), &queue);
}

void WriteObjectRecord(CKestFile& file, CChunkable& obj, int32_t nExpected, CSAQueue& queue)
{
    int32_t size = obj.GetStructSize();
    // The head promises entries of nExpected bytes; a record of another size would shift
    // everything written after it.
    if (!VCHECK(size == nExpected, "CSAObListQItem::SaveData-2"))
        throw CInternErrException();
    uint8_t* raw = nullptr;
    // MakeChunk may push items for nested lists, which wait behind those already queued. Its block
    // must come from the C heap, since ChunkPtr releases it with std::free, also when a later step
    // throws.
    obj.MakeChunk(&raw, &queue);
    rec::ChunkPtr chunk(raw);
    if (!VCHECK(raw != nullptr, "CSAObListQItem::SaveData-3"))
        throw CInternErrException();
    WriteBytes(file, chunk.get(), size_t(size));
}

} // namespace store_detail

// --- scratch and direct buffers --------------------------------------------------------------

void CSAScratchBufQItem::LoadData(CKestFile& file, int64_t nOffset, CSAQueue& queue)
{
    if (!VCHECK(m_pScratch != nullptr, "CSAScratchBufQItem::LoadData-2"))
        throw CInternErrException();
    if (nNumEntries < 0 || nStructSize <= 0)
        store_detail::ThrowDamaged();
    queue.Tick(GetPayloadSize());
    // The whole payload is read before the scratch file is emptied, so a failed read leaves the
    // old values there.
    const store_detail::CPayload buf = store_detail::ReadPayload(file, nOffset, GetPayloadSize());
    m_pScratch->SetLength(0);
    m_pScratch->Seek(0, plat::CFile::begin);
    if (!buf.empty())
        m_pScratch->Write(buf.data(), buf.size());
}

void CSAScratchBufQItem::SaveData(CKestFile& file, CSAQueue& queue)
{
    if (!VCHECK(m_pScratch != nullptr && GetPayloadSize() >= 0, "CSAScratchBufQItem::SaveData-2"))
        throw CInternErrException();
    queue.Tick(GetPayloadSize());
    std::vector<uint8_t> buf(static_cast<size_t>(GetPayloadSize()));
    m_pScratch->Seek(m_nScratchOffset, plat::CFile::begin);
    size_t done = 0;
    while (done < buf.size()) {
        // Read may deliver less than was asked for, so the loop goes on until the buffer is full
        // or nothing more comes; a shortfall then fails the check below.
        size_t n = m_pScratch->Read(buf.data() + done, buf.size() - done);
        if (n == 0)
            break;
        done += n;
    }
    if (!VCHECK(done == buf.size(), "CSAScratchBufQItem::SaveData-1"))
        throw CInternErrException();
    store_detail::WriteBytes(file, buf.data(), buf.size());
}

void CSADirectBufQItem::LoadData(CKestFile& file, int64_t nOffset, CSAQueue& queue)
{
    // The owner must not hold a file yet, as loading would overwrite that reference.
    if (!VCHECK(m_ppFile != nullptr && m_pOffset != nullptr && *m_ppFile == nullptr,
                "CSADirectBufQItem::LoadData-1"))
        throw CInternErrException();
    if (nNumEntries < 0 || nStructSize <= 0)
        store_detail::ThrowDamaged();
    // The values stay in the file; make sure they are all there.
    const uint64_t len = file.GetReadLength();
    // A negative offset turns into a huge unsigned number and fails the first comparison.
    if (uint64_t(nOffset) > len || uint64_t(GetPayloadSize()) > len - uint64_t(nOffset))
        throw CFileException(CFileException::endOfFile, -1);
    queue.Tick(GetPayloadSize());
    *m_ppFile = file.SmartDuplicate();
    *m_pOffset = nOffset;
    // The values are read later: each read first makes sure the file is still the one read now.
    if (*m_ppFile && !(*m_ppFile)->HasIdentity())
        (*m_ppFile)->NoteIdentity();
}

void CSADirectBufQItem::SaveData(CKestFile& file, CSAQueue& queue)
{
    if (!VCHECK(m_ppFile != nullptr && *m_ppFile != nullptr && m_pOffset != nullptr,
                "CSADirectBufQItem::SaveData-1"))
        throw CInternErrException();
    queue.Tick(GetPayloadSize());
    // The target position is noted before the source is read and restored by the later Seek, so
    // the payload lands in the right place even if both objects share one file position.
    int64_t nNewOffset = static_cast<int64_t>(file.GetPosition());
    CKestFile& src = **m_ppFile;
    // The stored offset means something only in the file it was noted for, so the identity is
    // checked before any value is read.
    src.CheckIdentity();
    std::vector<uint8_t> buf(static_cast<size_t>(GetPayloadSize()));
    src.Seek(*m_pOffset, plat::CFile::begin);
    size_t done = 0;
    while (done < buf.size()) {
        size_t n = src.Read(buf.data() + done, buf.size() - done);
        if (n == 0)
            break;
        done += n;
    }
    if (!VCHECK(done == buf.size(), "CSADirectBufQItem::SaveData-2"))
        throw CInternErrException();
    file.Seek(nNewOffset, plat::CFile::begin);
    // The owner's file and offset change only after this write has returned; an exception up to
    // here leaves them on the old source.
    store_detail::WriteBytes(file, buf.data(), buf.size());
    // From now on the owner's values live in the file just written.
    CKestFile::SmartClose(*m_ppFile);
    *m_ppFile = file.SmartDuplicate();
    *m_pOffset = nNewOffset;
}

// --- CSADirectory ----------------------------------------------------------------------------

CSADirectory::CSADirectory() = default;
// Destroying the unique_ptr needs the complete CFIB, which the header only declares.
CSADirectory::~CSADirectory() = default;

void CSADirectory::AddEntry(const rec::SRecordHead& head, int64_t nOffset)
{
    m_entries.emplace_back(head, nOffset);
    // emplace keeps an existing key, so of two heads with the same identifier and key at positions
    // 4 and 9, the index stays at 4. Positions are stored rather than pointers because the vector
    // moves its entries as it grows.
    m_index.emplace(std::make_pair(head.nStructID, head.nKey), m_entries.size() - 1);
}

CSADirEntry* CSADirectory::GetEntry(int32_t nStructID, int32_t nKey)
{
    auto it = m_index.find({nStructID, nKey});
    // The pointer goes into the vector and holds only until the next AddEntry.
    return it == m_index.end() ? nullptr : &m_entries[it->second];
}

void CSADirectory::SetTopObject(std::unique_ptr<CFIB> pFIB)
{
    m_pFIB = std::move(pFIB);
}
