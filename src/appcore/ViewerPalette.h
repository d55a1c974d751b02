#pragma once
// The viewer palette: 256 colour entries that plot windows drawing with 8 bits per pixel realise.
// The twenty static colours sit at both ends (entries 0-9 and 246-255), the plot colours 0-77 at
// entries 10-87 (kept from collapsing onto other entries), and a halftone ramp fills the rest.
// Beside it the bitmap header of such drawings: a 40-byte header for an 8-bit image followed by
// the 256 entries as blue, green, red and a zero byte (1064 bytes, little-endian).

#include <array>
#include <cstddef>
#include <cstdint>

struct SPaletteEntry {
    uint8_t peRed = 0;
    uint8_t peGreen = 0;
    uint8_t peBlue = 0;
    uint8_t peFlags = 0;
    bool operator==(const SPaletteEntry&) const = default;
};

/// The entry may not be matched to another entry of the same colour.
inline constexpr uint8_t PC_NOCOLLAPSE = 0x04;
inline constexpr int32_t VIEWER_PALETTE_SIZE = 256;
/// Entries 0-9 and 246-255 hold the static colours.
inline constexpr int32_t NUM_STATIC_COLORS = 20;
/// Plot colours 0-77 go to the entries from 10 on.
inline constexpr int32_t FIRST_PLOT_ENTRY = 10, NUM_PLOT_ENTRIES = 78;
inline constexpr size_t VIEWER_BITMAPINFO_SIZE = 40 + 4 * VIEWER_PALETTE_SIZE;

using PaletteEntries = std::array<SPaletteEntry, VIEWER_PALETTE_SIZE>;

/// The logical palette the viewer realises (version 0x300).
struct CViewerPalette {
    uint16_t palVersion = 0x300;
    PaletteEntries entries{};
};

/// The halftone palette with the static colours at both ends (all flags 0).
PaletteEntries HalftonePalette();

/// The viewer palette over plot colours (0x00RRGGBB) 0-77 of `plotColors`.
CViewerPalette MakeViewerPalette(const uint32_t* plotColors);

/// The bitmap header and colour table of 8-bit drawings with the palette.
std::array<uint8_t, VIEWER_BITMAPINFO_SIZE> MakeViewerBitmapInfo(const CViewerPalette& palette);
