/*
 * Builds the 256-entry palette for 8-bit drawing and the matching bitmap header from the plot
 * colour table. A palette starts as the halftone set, then has the plot colours written over part
 * of it, and the header's colour table is copied from the result. CAppCore keeps both and rebuilds
 * them together in SetupViewerPalette, so a change to the colour table reaches them only through
 * another call.
 */
#include "appcore/ViewerPalette.h"

#include "appcore/AppCore.h"
#include "plotting/UserDC.h"
#include "store/UserDefs.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr SPaletteEntry Rgb(uint8_t r, uint8_t g, uint8_t b)
{
    return SPaletteEntry{r, g, b, 0};
}

// The static colours of an 8-bit display: the first ten and the last ten entries.
constexpr std::array<SPaletteEntry, 10> kFirstStatic{
    Rgb(0, 0, 0),     Rgb(128, 0, 0),   Rgb(0, 128, 0),     Rgb(128, 128, 0),   Rgb(0, 0, 128),
    Rgb(128, 0, 128), Rgb(0, 128, 128), Rgb(192, 192, 192), Rgb(192, 220, 192), Rgb(166, 202, 240)};
constexpr std::array<SPaletteEntry, 10> kLastStatic{
    Rgb(255, 251, 240), Rgb(160, 160, 164), Rgb(128, 128, 128), Rgb(255, 0, 0),   Rgb(0, 255, 0),
    Rgb(255, 255, 0),   Rgb(0, 0, 255),     Rgb(255, 0, 255),   Rgb(0, 255, 255), Rgb(255, 255, 255)};

// Writes the low byte first whatever the host's byte order: 256 becomes the bytes 00 01.
void PutU16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v & 0xFF);
    p[1] = uint8_t(v >> 8);
}

void PutU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t((v >> (8 * i)) & 0xFF);
}

} // namespace

PaletteEntries HalftonePalette()
{
    PaletteEntries p{};
    std::copy(kFirstStatic.begin(), kFirstStatic.end(), p.begin());
    std::copy(kLastStatic.begin(), kLastStatic.end(), p.end() - 10);
    // A 6 x 6 x 6 colour cube, then greys between the cube's grey steps.
    size_t i = 10;
    // Blue runs fastest, so a cube colour sits at 10 + 36r + 6g + b and the cube ends at entry
    // 225. MakeViewerPalette overwrites it up to entry 87; the first cube colour left is entry 88,
    // with r 2, g 1, b 0.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                p[i++] = Rgb(uint8_t(r * 51), uint8_t(g * 51), uint8_t(b * 51));
    for (int k = 0; i < size_t(VIEWER_PALETTE_SIZE - 10); ++k) {
        // Twenty greys fill entries 226 to 245. The extra 3 after every fourth grey steps over a
        // cube grey: k = 3 gives 48 and k = 4 gives 63, passing 51.
        const int v = 12 + 12 * k + 3 * (k / 4); // 12 .. 252, none of them a cube step
        p[i++] = Rgb(uint8_t(v), uint8_t(v), uint8_t(v));
    }
    return p;
}

CViewerPalette MakeViewerPalette(const uint32_t* plotColors)
{
    CViewerPalette pal;
    pal.entries = HalftonePalette();
    for (int32_t k = 0; k < NUM_PLOT_ENTRIES; ++k) {
        const uint32_t c = plotColors[k];
        // The colour 0x00FF8000 gives red 255, green 128 and blue 0.
        pal.entries[size_t(FIRST_PLOT_ENTRY + k)] = SPaletteEntry{
            uint8_t((c >> 16) & 0xFF), uint8_t((c >> 8) & 0xFF), uint8_t(c & 0xFF), PC_NOCOLLAPSE};
    }
    return pal;
}

std::array<uint8_t, VIEWER_BITMAPINFO_SIZE> MakeViewerBitmapInfo(const CViewerPalette& palette)
{
    std::array<uint8_t, VIEWER_BITMAPINFO_SIZE> b{};
    PutU32(b.data(), 40);                       // header size; width, height 0
    PutU16(b.data() + 12, 1);                   // planes
    PutU16(b.data() + 14, 8);                   // bits per pixel; no compression, no image size
    PutU32(b.data() + 32, VIEWER_PALETTE_SIZE); // colours used; 0 important
    for (size_t i = 0; i < palette.entries.size(); ++i) {
        uint8_t* q = b.data() + 40 + 4 * i;
        q[0] = palette.entries[i].peBlue;
        q[1] = palette.entries[i].peGreen;
        q[2] = palette.entries[i].peRed;
        q[3] = 0;
    }
    return b;
}

// ---- the core's palette ----------------------------------------------------------------------------

void CAppCore::SetupViewerPalette(bool bReload)
{
    auto& table = CUserDC::GetColorTable();
    if (bReload) {
        CUserDefs* pDefs = GetCurUserDefs();
        const std::vector<uint32_t> stored = pDefs ? pDefs->GetVwColors() : std::vector<uint32_t>{};
        // The drawing context's defaults, then what the user stored over them.
        CUserDC::ResetColorTable();
        if (stored.empty() || stored.front() == COLORS_NOT_STORED) {
            if (pDefs)
                pDefs->SetVwColors(table.data(), NUM_TABLE_COLORS);
        } else {
            // A shorter stored list leaves the defaults in the remaining places; a longer one is
            // cut off.
            const size_t n = std::min<size_t>(stored.size(), size_t(2 * NUM_SCHEME_COLORS));
            std::copy_n(stored.begin(), n, table.begin());
        }
        // Set after the copy, so stored colours cannot change these two. They lie beyond the 78
        // colours that the palette takes.
        table[86] = 0x000000;
        table[87] = 0xFFFFFF;
    }
    DeleteViewerPalette();
    m_pPalette = std::make_unique<CViewerPalette>(MakeViewerPalette(table.data()));
    m_BitmapInfo = MakeViewerBitmapInfo(*m_pPalette);
    CUserDC::FreeGdiCache();
}

void CAppCore::DeleteViewerPalette()
{
    m_pPalette.reset();
}

const uint8_t* CAppCore::GetViewerBitmapInfo(uint8_t* pBuffer) const
{
    // The buffer must hold VIEWER_BITMAPINFO_SIZE bytes; for a null one nothing is copied and null
    // comes back.
    if (pBuffer)
        std::memcpy(pBuffer, m_BitmapInfo.data(), m_BitmapInfo.size());
    return pBuffer;
}
