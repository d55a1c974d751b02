#pragma once
// Byte-level helpers for stored records: little-endian numbers at byte offsets, fixed UTF-16LE text
// fields, and C-heap record buffers. Every stored class writes and reads its record field by field
// through these, never by copying a struct.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

static_assert(std::endian::native == std::endian::little, "stored records assume a little-endian host");

namespace rec {

// --- numbers ---------------------------------------------------------------------------------

inline int32_t GetI32(const uint8_t* p, size_t off)
{
    uint32_t v = uint32_t(p[off]) | uint32_t(p[off + 1]) << 8 | uint32_t(p[off + 2]) << 16 |
                 uint32_t(p[off + 3]) << 24;
    return static_cast<int32_t>(v);
}

inline uint32_t GetU32(const uint8_t* p, size_t off)
{
    return static_cast<uint32_t>(GetI32(p, off));
}

inline float GetF32(const uint8_t* p, size_t off)
{
    return std::bit_cast<float>(GetU32(p, off));
}

inline void PutI32(uint8_t* p, size_t off, int32_t value)
{
    uint32_t v = static_cast<uint32_t>(value);
    p[off] = static_cast<uint8_t>(v);
    p[off + 1] = static_cast<uint8_t>(v >> 8);
    p[off + 2] = static_cast<uint8_t>(v >> 16);
    p[off + 3] = static_cast<uint8_t>(v >> 24);
}

inline void PutU32(uint8_t* p, size_t off, uint32_t value)
{
    PutI32(p, off, static_cast<int32_t>(value));
}

inline void PutF32(uint8_t* p, size_t off, float value)
{
    PutU32(p, off, std::bit_cast<uint32_t>(value));
}

// --- record heads ----------------------------------------------------------------------------

/// The 16-byte record head: structure identifier, key, number of entries, entry size.
struct SRecordHead {
    int32_t nStructID = 0;
    int32_t nKey = 0;
    int32_t nNumEntries = 0;
    int32_t nStructSize = 0;

    bool IsEmpty() const { return nStructID == 0; }
    friend bool operator==(const SRecordHead&, const SRecordHead&) = default;
};

inline constexpr size_t RECORD_HEAD_SIZE = 16;

inline SRecordHead GetHead(const uint8_t* p, size_t off)
{
    return {GetI32(p, off), GetI32(p, off + 4), GetI32(p, off + 8), GetI32(p, off + 12)};
}

inline void PutHead(uint8_t* p, size_t off, const SRecordHead& h)
{
    PutI32(p, off, h.nStructID);
    PutI32(p, off + 4, h.nKey);
    PutI32(p, off + 8, h.nNumEntries);
    PutI32(p, off + 12, h.nStructSize);
}

// --- text fields -----------------------------------------------------------------------------

/// Writes `text` (UTF-8) into a field of `nUnits` UTF-16LE units at `p`: at most nUnits - 1 units,
/// never half a surrogate pair, then a zero unit. Units after the zero are left as they are.
/// Invalid UTF-8 becomes U+FFFD. A field of 0 units is left alone.
void PutText(uint8_t* p, size_t nUnits, std::string_view text);

/// Reads a field of `nUnits` UTF-16LE units: up to the first zero unit, at most nUnits - 1 units.
/// Units 0x80 to 0x9F (written by older versions for single-byte characters) are read as their
/// Windows-1252 characters; unpaired surrogates become U+FFFD. Returns UTF-8.
std::string GetText(const uint8_t* p, size_t nUnits);

/// Number of UTF-16 units that `text` needs (invalid UTF-8 counted as U+FFFD).
size_t Utf16Length(std::string_view text);

/// `text` cut to at most `nUnits` UTF-16 units, never inside a character.
std::string CutToUnits(std::string_view text, size_t nUnits);

// --- buffers ---------------------------------------------------------------------------------

/// Frees a C-heap block.
struct FreeDeleter {
    void operator()(void* p) const noexcept { std::free(p); }
};
using ChunkPtr = std::unique_ptr<uint8_t, FreeDeleter>;

/// A zero-filled C-heap block of `size` bytes (at least 1 byte is allocated); throws
/// CMemoryException when none can be had.
uint8_t* AllocZeroed(size_t size);

} // namespace rec
