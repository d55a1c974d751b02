/*
 * Supplies the neutral defaults a stored object falls back on, and the conversions that records
 * use for text fields and scrambled bytes. The default record methods touch nothing, so a derived
 * class can call them at any point of its own work. Scrambling and restoring walk the same word
 * sequence from the same start, one step per byte and one more for the check word, so the two must
 * change together.
 */
#include "store/Chunkable.h"

#include "base/Assert.h"

#include <vector>

IMPLEMENT_SERIAL(CChunkable, plat::CObject, 1)

void CChunkable::Serialize(plat::CArchive& /*ar*/) {}

int64_t CChunkable::GetChunkSize(bool /*bOwnRecord*/) const
{
    return 0;
}

void CChunkable::MakeChunk(uint8_t** /*AppChunk*/, CSAQueue* /*ApSAQueue*/) {}

void CChunkable::UseChunk(const uint8_t* /*ApChunk*/, CSAQueue* /*ApSAQueue*/) {}

// The size comes from a virtual call, so the derived class's own size counts: a class of 64 bytes
// accepts 64 and refuses 60 or 68.
bool CChunkable::AcceptsStoredSize(int32_t nSize, int32_t /*nFormat*/) const
{
    return nSize == GetStructSize();
}

uint8_t* CChunkable::String2WideChars(uint8_t* ApTgt, const std::string& sText, int32_t n)
{
    if (!VCHECK(ApTgt != nullptr, "CChunkable::String2WideChars-1"))
        return ApTgt;
    // Leaving here also keeps a negative count from turning into a huge size_t below.
    if (n <= 0)
        return ApTgt;
    rec::PutText(ApTgt, static_cast<size_t>(n), sText);
    return ApTgt;
}

void CChunkable::WideChars2String(std::string& sText, const uint8_t* ApSrc, int32_t n)
{
    if (!VCHECK(ApSrc != nullptr, "CChunkable::WideChars2String-1"))
        return;
    sText = n > 0 ? rec::GetText(ApSrc, static_cast<size_t>(n)) : std::string();
}

namespace {

// The scrambling takes no key: each byte is mixed with a fixed pseudo-random word sequence, and
// the last word is a hash of the bytes mixed with the next word of the sequence. A changed word
// either leaves a value above 255 in a byte slot or breaks the hash.
constexpr uint32_t kSeed = 0x6B657374u;

// The arithmetic wraps modulo 2^32 by design; other constants would make blocks already stored
// unreadable.
uint32_t NextMask(uint32_t m)
{
    return m * 1664525u + 1013904223u;
}

uint32_t HashBytes(const uint8_t* p, int32_t n)
{
    uint32_t h = 2166136261u;
    for (int32_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 16777619u;
    }
    h ^= static_cast<uint32_t>(n);
    h *= 16777619u;
    return h;
}

} // namespace

// The target needs 4 * (AnSrcSize + 1) bytes, so 3 bytes fill 16. It must not overlap the source,
// since each word written covers four bytes while later source bytes are still to be read.
void CChunkable::Encrypt(uint8_t* ApTgt, const uint8_t* ApSrc, int32_t AnSrcSize)
{
    if (!VCHECK(ApTgt != nullptr, "CChunkable::Encrypt-1"))
        return;
    if (!VCHECK(ApSrc != nullptr, "CChunkable::Encrypt-2"))
        return;
    if (!VCHECK(AnSrcSize >= 0 && AnSrcSize <= MAXSIZE_CRYPTOBUF, "CChunkable::Encrypt-3"))
        return;
    uint32_t m = kSeed;
    for (int32_t i = 0; i < AnSrcSize; ++i) {
        m = NextMask(m);
        rec::PutU32(ApTgt, 4 * static_cast<size_t>(i), m ^ ApSrc[i]);
    }
    m = NextMask(m);
    rec::PutU32(ApTgt, 4 * static_cast<size_t>(AnSrcSize), m ^ HashBytes(ApSrc, AnSrcSize));
}

void CChunkable::Decrypt(uint8_t* ApTgt, const uint8_t* ApSrc, int32_t AnTgtSize)
{
    if (!VCHECK(ApTgt != nullptr, "CChunkable::Decrypt-1"))
        return;
    if (!VCHECK(ApSrc != nullptr, "CChunkable::Decrypt-2"))
        return;
    if (!VCHECK(AnTgtSize >= 0 && AnTgtSize <= MAXSIZE_CRYPTOBUF, "CChunkable::Decrypt-3"))
        return;
    std::vector<uint8_t> bytes(static_cast<size_t>(AnTgtSize));
    uint32_t m = kSeed;
    for (int32_t i = 0; i < AnTgtSize; ++i) {
        m = NextMask(m);
        // An intact word differs from its mask only in the low 8 bits, so the XOR gives 0 to 255.
        // A flipped bit 8 gives at least 256 and is refused at once.
        uint32_t v = rec::GetU32(ApSrc, 4 * static_cast<size_t>(i)) ^ m;
        if (v > 0xFF)
            throw CFileException(FE_ENCRYPTED_STRING_CORRUPT, -1);
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(v);
    }
    m = NextMask(m);
    uint32_t check = rec::GetU32(ApSrc, 4 * static_cast<size_t>(AnTgtSize)) ^ m;
    if (check != HashBytes(bytes.data(), AnTgtSize))
        throw CFileException(FE_ENCRYPTED_STRING_CORRUPT, -1);
    // The copy waits until the hash has matched. For size 0 the check word is still read and
    // tested, but nothing is copied.
    if (AnTgtSize > 0)
        std::memcpy(ApTgt, bytes.data(), bytes.size());
}
