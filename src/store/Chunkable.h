#pragma once
// The base of every stored object. A stored object writes itself into one fixed-size record (its
// chunk) and reads itself back; every list or buffer it owns is referred to from the record by a
// 16-byte record head and travels as a separate record through the save/load queue (SAQueue.h).
//
// Record protocol (every class):
//  - MakeChunk: when *AppChunk is null, the most derived class allocates GetStructSize() zeroed
//    bytes on the C heap (rec::AllocZeroed) and stores the pointer there; it then calls its base
//    class's MakeChunk with the same AppChunk, writes its own fields, and for each non-empty list
//    fills the head (id, ApSAQueue->NextKey(), count, entry size) and pushes a queue item. The
//    caller writes GetStructSize() bytes and frees the record with std::free.
//  - UseChunk: the base reads its prefix, the class reads its fields and pushes an item for each
//    head whose identifier is not 0. The record handed to UseChunk is always at least
//    GetStructSize() bytes long (the reader pads a shorter stored record with zeros), so a class
//    may read every field of its current layout; older layouts are told apart by
//    CSAQueue::GetFormatNumber.
//  - Numbers are little-endian int32 / float at the offsets the class declares (store/Record.h);
//    texts are fixed UTF-16LE fields; unwritten bytes are zero.

#include "platform/Object.h"
#include "store/Record.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

class CSAQueue;

/// Largest block that Encrypt and Decrypt take.
inline constexpr int32_t MAXSIZE_CRYPTOBUF = 9999;

class CChunkable : public plat::CObject {
    DECLARE_SERIAL(CChunkable)

public:
    CChunkable() = default;
    CChunkable(const CChunkable&) = default;
    CChunkable& operator=(const CChunkable&) = default;
    ~CChunkable() override = default;

    /// Stored objects never pass through archives: writes and reads nothing.
    void Serialize(plat::CArchive& ar) override;

    /// Completes a newly constructed object before it is filled from a record (creates owned
    /// lists, sets fixed values). The factories call it right after construction.
    virtual void Initialize() {}

    /// Bytes the object occupies in a native file: its own record when `bOwnRecord`, plus for each
    /// non-empty owned list or buffer 16 bytes of head and its entries.
    virtual int64_t GetChunkSize(bool bOwnRecord) const;

    /// Writes the record (see the protocol above).
    virtual void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue);

    /// Reads the record back (see the protocol above). The record belongs to the caller.
    virtual void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue);

    /// Size in bytes of the object's record (a constant of each class).
    virtual int32_t GetStructSize() const { return 0; }

    /// Whether a stored record of `nSize` bytes, in a file of format number `nFormat`, is one this
    /// class reads. The reader refuses a list whose entry size a class does not accept, so that a
    /// damaged file cannot pass off short or foreign records. Classes with older layouts of other
    /// sizes override it.
    virtual bool AcceptsStoredSize(int32_t nSize, int32_t nFormat) const;

    // --- helpers of every stored class ---

    /// 0 for an empty list, else 16 plus the sum of GetChunkSize(true) over its objects.
    template <class List>
    static int64_t GetListChunkSize(const List& list)
    {
        if (list.empty())
            return 0;
        int64_t n = 16;
        for (const auto& p : list)
            n += p->GetChunkSize(true);
        return n;
    }

    /// Fills a text field of `n` UTF-16LE units at `ApTgt` (at most n - 1 units and a zero unit);
    /// returns ApTgt. Null target: check "CChunkable::String2WideChars-1".
    static uint8_t* String2WideChars(uint8_t* ApTgt, const std::string& sText, int32_t n);

    /// Reads a text field of `n` units into `sText` (up to the first zero unit, at most n - 1).
    static void WideChars2String(std::string& sText, const uint8_t* ApSrc, int32_t n);

    /// Scrambles `AnSrcSize` bytes into AnSrcSize + 1 little-endian 32-bit words at `ApTgt`; the
    /// last word checks the others. Checks "CChunkable::Encrypt-1" (null target), "-2" (null
    /// source), "-3" (size outside 0..MAXSIZE_CRYPTOBUF).
    static void Encrypt(uint8_t* ApTgt, const uint8_t* ApSrc, int32_t AnSrcSize);

    /// Restores `AnTgtSize` bytes from AnTgtSize + 1 words. A block that fails its check throws
    /// CFileException with cause 106 (FE_ENCRYPTED_STRING_CORRUPT), system error -1, no file name;
    /// the target is then left unchanged. Checks "CChunkable::Decrypt-1", "-2", "-3".
    static void Decrypt(uint8_t* ApTgt, const uint8_t* ApSrc, int32_t AnTgtSize);
};
