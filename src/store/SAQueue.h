#pragma once
// The save/load queue, its item kinds, the structure identifiers with the factory that makes a
// stored object from its identifier, and the directory of record heads of a file being read.
//
// While a native file is written or read, an owner's MakeChunk / UseChunk pushes one queue item per
// owned list or buffer; the file's writer or reader pops the items (oldest first) and lets each
// write or read its record's payload. Items pushed meanwhile join behind the earlier ones, so the
// records of a file appear level by level.
//
// Owners usually go through the helpers at the end of this header:
//   MakeChunk:  SaveListHead(q, rec, off, SID_NAME, list, 80);   // head + item, or zeros
//   UseChunk:   LoadListHead(q, rec, off, list);                 // item when the head is set
// Object lists are containers (std::list or std::vector) of std::unique_ptr<T>, T a CChunkable;
// a stored entry whose class is not a T is refused as a damaged file.

#include "base/Assert.h"
#include "base/Exceptions.h"
#include "store/Chunkable.h"
#include "store/Record.h"

#include <concepts>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class CKestFile;
class CFIB;
class CProgressIndicator;
namespace plat {
class CFile;
}

/// Storage modes of float buffers loaded through the queue (where a matrix keeps its values).
enum : int32_t {
    MDS_DEFAULT = 0, ///< a request for the default mode; never held by a matrix
    MDS_MEMORY = 1,
    MDS_SCRATCHFILE = 2,
    MDS_DATAFILE = 3,
};

/// Structure identifiers: what a nested record holds.
enum : int32_t {
    SID_EMPTY = 0,
    SID_FLOATS = 1, ///< single-precision floats, entry size 4
    SID_BYTES = 2,  ///< bytes, entry size 1
    SID_LONGS = 3,  ///< 32-bit integers, entry size 4
    SID_MATRIX = 11,
    SID_NAME = 12,
    SID_SAMPROPS = 13,
    SID_VARPROPS = 14,
    SID_VARLEVELCAT = 15,
    SID_VARLEVELCONT = 16,
    SID_WEIGHT = 17,
    SID_GENERATOR = 18,
    SID_CONFPATTERN = 19,
    SID_USERTIME = 20,
    SID_USER = 22,
    SID_MODEL = 23,
    SID_FIB = 24,
    SID_SET_OLD = 26, ///< accepted on reading; sets are written as SID_SET
    SID_OBJWARNLIMITS = 27,
    SID_REFPOINT = 28,
    SID_DIRECTORY = 29,
    SID_DIRENTRY = 30,
    SID_DIRENTRYFIELD = 31,
    SID_MISSINGVALUE = 32,
    SID_INSTRUMENTINFO = 33,
    SID_MENULOG = 34,
    SID_RESMIXDESIGNINFO = 35,
    SID_SET = 36,
    SID_UDIDLLPROPS = 37,
};

/// Makes a new, not yet initialised object of one structure identifier.
using StructFactory = std::unique_ptr<CChunkable> (*)();

/// Registers the class of a structure identifier that lives above the store (matrices, properties,
/// sets, models, ...). Call once at start-up (and in tests) before files holding it are read; a
/// later call for the same identifier replaces the factory. Identifiers 0, 1, 2, 3, 21, 25 and
/// those above 37 cannot be registered (check "RegisterStructFactory-1").
void RegisterStructFactory(int32_t nStructID, StructFactory factory);
/// True when MakeObject can make an object of `nStructID`.
bool IsStructIDRegistered(int32_t nStructID);

// -------------------------------------------------------------------------------------------------

/// The save/load queue of one file being written or read.
class CSAQueue {
public:
    /// `nMode`: storage mode for float buffers loaded through the queue (savers use
    /// MDS_SCRATCHFILE). `nFormatNumber`: format level of the file. `pProgress` (may be null):
    /// advanced by the number of bytes handled.
    CSAQueue(int32_t nMode, int32_t nFormatNumber, CProgressIndicator* pProgress = nullptr);
    ~CSAQueue();
    CSAQueue(const CSAQueue&) = delete;
    CSAQueue& operator=(const CSAQueue&) = delete;

    /// Adds an item; the queue owns it.
    void Push(std::unique_ptr<class CSAQueueItem> item);
    /// Removes and returns the oldest item, or null when the queue is empty.
    std::unique_ptr<class CSAQueueItem> Pop();
    bool IsEmpty() const { return m_items.empty(); }
    size_t GetCount() const { return m_items.size(); }

    /// The current key (1000 for the first), then increments it.
    int32_t NextKey() { return m_nNextKey++; }
    int32_t GetMode() const { return m_nMode; }
    int32_t GetFormatNumber() const { return m_nFormatNumber; }

    /// Advances the progress indicator, when there is one, by `n` ticks.
    void Tick(int64_t n);

private:
    int32_t m_nMode;
    int32_t m_nNextKey = 1000;
    int32_t m_nFormatNumber;
    CProgressIndicator* m_pProgress;
    std::deque<std::unique_ptr<class CSAQueueItem>> m_items;
};

// -------------------------------------------------------------------------------------------------

/// One list or buffer waiting to be written or read.
class CSAQueueItem {
public:
    explicit CSAQueueItem(const rec::SRecordHead& head)
        : nNumEntries(head.nNumEntries), nStructSize(head.nStructSize), nStructID(head.nStructID),
          nKey(head.nKey)
    {}
    virtual ~CSAQueueItem() = default;

    int32_t GetNumEntries() const { return nNumEntries; }
    int32_t GetStructSize() const { return nStructSize; }
    int32_t GetStructID() const { return nStructID; }
    int32_t GetKey() const { return nKey; }
    /// The item's record head.
    rec::SRecordHead MakeHead() const { return {nStructID, nKey, nNumEntries, nStructSize}; }
    /// Payload bytes (entries × entry size).
    int64_t GetPayloadSize() const { return int64_t(nNumEntries) * nStructSize; }

    /// A new object of the item's structure identifier, initialised. Identifier 0 fails
    /// "CSAQueueItem::MakeObject-1", one without a class "CSAQueueItem::MakeObject-2"; after a
    /// continued report the load stops with a file error (cause 100).
    std::unique_ptr<CChunkable> MakeObject() const;

    /// Reads the payload, which starts at `nOffset` of `file`, into the target.
    virtual void LoadData(CKestFile& file, int64_t nOffset, CSAQueue& queue) = 0;
    /// Writes the payload at the current position of `file`. A target that no longer matches the head
    /// fails a check and abandons the save (CInternErrException), so no inconsistent file is kept.
    virtual void SaveData(CKestFile& file, CSAQueue& queue) = 0;

protected:
    int32_t nNumEntries;
    int32_t nStructSize;
    int32_t nStructID;
    int32_t nKey;
};

namespace store_detail {

/// A record's bytes as read from a file: the block is not cleared first, every byte of it is read
/// (a read that ends early throws and the block is not handed out).
class CPayload {
public:
    CPayload() = default;
    explicit CPayload(size_t n) : m_p(n > 0 ? std::make_unique_for_overwrite<uint8_t[]>(n) : nullptr), m_n(n)
    {}
    uint8_t* data() { return m_p.get(); }
    const uint8_t* data() const { return m_p.get(); }
    size_t size() const { return m_n; }
    bool empty() const { return m_n == 0; }

private:
    std::unique_ptr<uint8_t[]> m_p;
    size_t m_n = 0;
};

/// Reads exactly `nBytes` at `nOffset`, checked against the file before anything is allocated; a
/// short read is a file error (end of file, cause 14).
CPayload ReadPayload(CKestFile& file, int64_t nOffset, int64_t nBytes);
/// The same straight into `pOut` (room for `nBytes`), checked against the file before anything
/// is read.
void ReadPayloadInto(CKestFile& file, int64_t nOffset, int64_t nBytes, void* pOut);
/// ReadPayloadInto after CheckPayload has passed for the same bytes (not checked again).
void ReadCheckedPayloadInto(CKestFile& file, int64_t nOffset, int64_t nBytes, void* pOut);
/// Checks that `nBytes` at `nOffset` lie within the file (as ReadPayload does before it allocates),
/// against CFile::GetReadLength.
void CheckPayload(CKestFile& file, int64_t nOffset, int64_t nBytes);
/// Writes `nBytes` at the current position.
void WriteBytes(CKestFile& file, const void* p, size_t nBytes);
/// Throws the damaged-file error (CFileException, cause 100) that the reader turns into one naming
/// the file.
[[noreturn]] void ThrowDamaged();
/// Lets `obj` read a stored record of `nSize` bytes at `p` (padded with zeros to the object's own
/// record size), after checking that the class accepts that size.
void UseStoredRecord(CChunkable& obj, const uint8_t* p, int32_t nSize, CSAQueue& queue);
/// Makes `obj`'s record and writes GetStructSize() bytes of it; the size must equal `nExpected`.
void WriteObjectRecord(CKestFile& file, CChunkable& obj, int32_t nExpected, CSAQueue& queue);

template <class C>
concept ObjectContainer = requires(C c)
{
    typename C::value_type::element_type;
    requires std::derived_from<typename C::value_type::element_type, CChunkable>;
    c.push_back(typename C::value_type());
    c.clear();
    c.size();
};

template <class A>
concept IntArray = requires(A a, size_t i)
{
    a.size();
    a.resize(i);
    {
        a[i]
        } -> std::convertible_to<int32_t>;
    a[i] = int32_t(0);
};

} // namespace store_detail

/// A list or array of stored objects: nNumEntries records of nStructSize bytes, in order.
/// Loading replaces the container's contents with the stored objects (all or nothing).
template <store_detail::ObjectContainer C>
class CSAObListQItem : public CSAQueueItem {
public:
    using T = typename C::value_type::element_type;
    CSAObListQItem(const rec::SRecordHead& head, C* pList) : CSAQueueItem(head), m_pList(pList) {}

    void LoadData(CKestFile& file, int64_t nOffset, CSAQueue& queue) override
    {
        if (nNumEntries < 0 || nStructSize <= 0)
            store_detail::ThrowDamaged();
        const store_detail::CPayload buf = store_detail::ReadPayload(file, nOffset, GetPayloadSize());
        C loaded;
        for (int32_t i = 0; i < nNumEntries; ++i) {
            queue.Tick(nStructSize);
            std::unique_ptr<CChunkable> obj = MakeObject();
            T* typed = dynamic_cast<T*>(obj.get());
            if (!typed)
                store_detail::ThrowDamaged();
            store_detail::UseStoredRecord(*typed, buf.data() + size_t(i) * size_t(nStructSize), nStructSize,
                                          queue);
            obj.release();
            loaded.push_back(typename C::value_type(typed));
        }
        *m_pList = std::move(loaded);
    }

    void SaveData(CKestFile& file, CSAQueue& queue) override
    {
        if (!VCheckCount())
            return;
        for (auto& p : *m_pList) {
            queue.Tick(p->GetStructSize());
            store_detail::WriteObjectRecord(file, *p, nStructSize, queue);
        }
    }

private:
    bool VCheckCount() const;
    C* m_pList;
};

/// The array form of the object-list item (identical behaviour; a std::vector target).
template <store_detail::ObjectContainer C>
using CSAObArrayQItem = CSAObListQItem<C>;

/// An array of 32-bit integers: nNumEntries int32 (entry size 4).
template <store_detail::IntArray A>
class CSALongArrayQItem : public CSAQueueItem {
public:
    CSALongArrayQItem(const rec::SRecordHead& head, A* pArray) : CSAQueueItem(head), m_pArray(pArray) {}

    void LoadData(CKestFile& file, int64_t nOffset, CSAQueue& queue) override
    {
        if (nNumEntries < 0 || nStructSize != 4)
            store_detail::ThrowDamaged();
        const store_detail::CPayload buf = store_detail::ReadPayload(file, nOffset, GetPayloadSize());
        m_pArray->resize(0);
        m_pArray->resize(static_cast<size_t>(nNumEntries));
        for (int32_t i = 0; i < nNumEntries; ++i) {
            queue.Tick(4);
            (*m_pArray)[static_cast<size_t>(i)] = rec::GetI32(buf.data(), 4 * size_t(i));
        }
    }

    void SaveData(CKestFile& file, CSAQueue& queue) override;

private:
    A* m_pArray;
};

/// A buffer in memory: the payload's bytes, held as a vector of T (uint8_t for bytes, float for
/// single-precision values). On loading the vector is replaced.
template <class T>
requires std::is_trivially_copyable_v<T>
class CSAMemBufQItem : public CSAQueueItem {
public:
    CSAMemBufQItem(const rec::SRecordHead& head, std::vector<T>* pBuf) : CSAQueueItem(head), m_pBuf(pBuf) {}

    void LoadData(CKestFile& file, int64_t nOffset, CSAQueue& queue) override
    {
        int64_t n = GetPayloadSize();
        if (nNumEntries < 0 || nStructSize <= 0 || n % int64_t(sizeof(T)) != 0)
            store_detail::ThrowDamaged();
        queue.Tick(n);
        store_detail::CheckPayload(file, nOffset, n);
        std::vector<T> v(static_cast<size_t>(n) / sizeof(T));
        store_detail::ReadCheckedPayloadInto(file, nOffset, n, v.data());
        *m_pBuf = std::move(v);
    }

    void SaveData(CKestFile& file, CSAQueue& queue) override;

private:
    std::vector<T>* m_pBuf;
};

/// Values kept in a scratch file from `nScratchOffset` on. Loading replaces the scratch file's
/// contents with the payload at offset 0.
class CSAScratchBufQItem : public CSAQueueItem {
public:
    CSAScratchBufQItem(const rec::SRecordHead& head, plat::CFile* pScratch, int64_t nScratchOffset = 0)
        : CSAQueueItem(head), m_pScratch(pScratch), m_nScratchOffset(nScratchOffset)
    {}
    void LoadData(CKestFile& file, int64_t nOffset, CSAQueue& queue) override;
    void SaveData(CKestFile& file, CSAQueue& queue) override;

private:
    plat::CFile* m_pScratch;
    int64_t m_nScratchOffset;
};

/// Values read in place from a native file: the owner holds a shared duplicate of that file and
/// the payload's offset in it. Loading reads nothing; saving copies the values into the new file
/// and points the owner at it.
class CSADirectBufQItem : public CSAQueueItem {
public:
    CSADirectBufQItem(const rec::SRecordHead& head, std::shared_ptr<CKestFile>* ppFile, int64_t* pOffset)
        : CSAQueueItem(head), m_ppFile(ppFile), m_pOffset(pOffset)
    {}
    void LoadData(CKestFile& file, int64_t nOffset, CSAQueue& queue) override;
    void SaveData(CKestFile& file, CSAQueue& queue) override;

private:
    std::shared_ptr<CKestFile>* m_ppFile;
    int64_t* m_pOffset;
};

// -------------------------------------------------------------------------------------------------

/// One record head of a file being read, with the file offset of its payload.
class CSADirEntry {
public:
    CSADirEntry(const rec::SRecordHead& head, int64_t nOffset) : m_head(head), m_nOffset(nOffset) {}
    int32_t GetStructID() const { return m_head.nStructID; }
    int32_t GetKey() const { return m_head.nKey; }
    int32_t GetStructSize() const { return m_head.nStructSize; }
    int32_t GetNumEntries() const { return m_head.nNumEntries; }
    int64_t GetOffset() const { return m_nOffset; }
    /// Set once the reader has handed the record to an item (a record is read at most once).
    bool IsUsed() const { return m_bUsed; }
    void SetUsed() { m_bUsed = true; }

private:
    rec::SRecordHead m_head;
    int64_t m_nOffset;
    bool m_bUsed = false;
};

/// The record heads of one file in file order, and the file information block read from its start.
class CSADirectory {
public:
    CSADirectory();
    ~CSADirectory();
    CSADirectory(const CSADirectory&) = delete;
    CSADirectory& operator=(const CSADirectory&) = delete;

    void AddEntry(const rec::SRecordHead& head, int64_t nOffset);
    /// The first entry in file order with both values, or null.
    CSADirEntry* GetEntry(int32_t nStructID, int32_t nKey);
    const std::vector<CSADirEntry>& GetEntries() const { return m_entries; }

    /// Takes the file information block (destroying the one held before).
    void SetTopObject(std::unique_ptr<CFIB> pFIB);
    CFIB* GetTopObject() const { return m_pFIB.get(); }

private:
    std::vector<CSADirEntry> m_entries;
    std::map<std::pair<int32_t, int32_t>, size_t> m_index; // first entry of each (id, key)
    std::unique_ptr<CFIB> m_pFIB;
};

// -------------------------------------------------------------------------------------------------
// Owner helpers.

/// In MakeChunk: when `list` is not empty, fills the head at `off` of `pRecord` ({nStructID,
/// next key, count, nEntrySize}) and pushes a list item; otherwise leaves the head as it is (zero).
template <store_detail::ObjectContainer C>
void SaveListHead(CSAQueue& queue, uint8_t* pRecord, size_t off, int32_t nStructID, C& list,
                  int32_t nEntrySize)
{
    if (list.empty())
        return;
    rec::SRecordHead h{nStructID, queue.NextKey(), static_cast<int32_t>(list.size()), nEntrySize};
    rec::PutHead(pRecord, off, h);
    queue.Push(std::make_unique<CSAObListQItem<C>>(h, &list));
}

/// In UseChunk: when the head at `off` is not empty, pushes a list item that fills `list`.
template <store_detail::ObjectContainer C>
void LoadListHead(CSAQueue& queue, const uint8_t* pRecord, size_t off, C& list)
{
    rec::SRecordHead h = rec::GetHead(pRecord, off);
    if (!h.IsEmpty())
        queue.Push(std::make_unique<CSAObListQItem<C>>(h, &list));
}

/// In MakeChunk: the head {SID_LONGS, next key, count, 4} and an item for a non-empty array.
template <store_detail::IntArray A>
void SaveLongArrayHead(CSAQueue& queue, uint8_t* pRecord, size_t off, A& arr)
{
    if (arr.size() == 0)
        return;
    rec::SRecordHead h{SID_LONGS, queue.NextKey(), static_cast<int32_t>(arr.size()), 4};
    rec::PutHead(pRecord, off, h);
    queue.Push(std::make_unique<CSALongArrayQItem<A>>(h, &arr));
}

template <store_detail::IntArray A>
void LoadLongArrayHead(CSAQueue& queue, const uint8_t* pRecord, size_t off, A& arr)
{
    rec::SRecordHead h = rec::GetHead(pRecord, off);
    if (!h.IsEmpty())
        queue.Push(std::make_unique<CSALongArrayQItem<A>>(h, &arr));
}

// --- template members ---

template <store_detail::ObjectContainer C>
bool CSAObListQItem<C>::VCheckCount() const
{
    if (!VCHECK(m_pList && int64_t(m_pList->size()) == nNumEntries, "CSAObListQItem::SaveData-1"))
        throw CInternErrException();
    return true;
}

template <store_detail::IntArray A>
void CSALongArrayQItem<A>::SaveData(CKestFile& file, CSAQueue& queue)
{
    if (!VCHECK(m_pArray && int64_t(m_pArray->size()) == nNumEntries && nStructSize == 4,
                "CSALongArrayQItem::SaveData-1"))
        throw CInternErrException();
    std::vector<uint8_t> buf(size_t(nNumEntries) * 4);
    for (int32_t i = 0; i < nNumEntries; ++i) {
        queue.Tick(4);
        rec::PutI32(buf.data(), 4 * size_t(i), static_cast<int32_t>((*m_pArray)[size_t(i)]));
    }
    store_detail::WriteBytes(file, buf.data(), buf.size());
}

template <class T>
requires std::is_trivially_copyable_v<T>
void CSAMemBufQItem<T>::SaveData(CKestFile& file, CSAQueue& queue)
{
    int64_t n = GetPayloadSize();
    if (!VCHECK(m_pBuf && n >= 0 && int64_t(m_pBuf->size() * sizeof(T)) >= n, "CSAMemBufQItem::SaveData-1"))
        throw CInternErrException();
    queue.Tick(n);
    store_detail::WriteBytes(file, m_pBuf->data(), static_cast<size_t>(n));
}
