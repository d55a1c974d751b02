/*
 * Picks the number of the picture for a plot type, works out where a picture goes in a frame, and
 * holds an indexed-colour bitmap whose colours can be replaced. LoadPicture fetches bytes by
 * number and passes them to Initialize, which checks them before it stores the sizes and bytes
 * that the pixel readers index with. Colours live twice, in m_Palette and in the colour table
 * inside m_Dib: ChangePalette edits the first, and SetBitmapColors copies it into the second,
 * which RGBPixels and PixelColour read.
 */
#include "viewing/DlgBitmap.h"

#include "base/Assert.h"
#include "store/SubOpt.h"
#include "viewing/DlgPictures.h"

int32_t CDlgBitmap::GetID(int32_t nPlotType, int32_t nLayout, bool bLarge)
{
    auto pick = [bLarge](int32_t nSmall, int32_t nLarge) { return bLarge ? nLarge : nSmall; };
    switch (nPlotType) {
    case PT_1V:
        if (nLayout == PL_1V_CURVE)
            return pick(15181, 15180);
        if (nLayout == PL_1V_BARS)
            return pick(15182, 15177);
        if (nLayout == PL_1V_ACC_BARS)
            return pick(15428, 15427);
        return pick(15431, 15433);
    case PT_2V:
        return pick(15190, 15192);
    case PT_3V:
        return pick(15199, 15201);
    case PT_HIS:
        return pick(15208, 15207);
    case PT_MAT:
        if (nLayout == PL_MAT_MAP || nLayout == PL_MAT_CONTOUR || nLayout == PL_MAT_LANDSCAPE)
            return pick(15294, 15293);
        if (nLayout == PL_MAT_BARS)
            return pick(15368, 15367);
        // LoadPicture turns this 0 into a plain false, without a failed check.
        return 0;
    case PT_CND:
        return pick(15304, 15303);
    case PT_PWD:
    case PT_BOX:
        return pick(15349, 15348);
    case PT_MNS:
        return pick(15340, 15339);
    case PT_CONTOUR_CUBE:
    case PT_TABLE:
        return pick(15181, 15175);
    default:
        VCHECK_EXPR(false, "FALSE", "CDlgBitmap::GetID");
        return -1;
    }
}

namespace {

uint32_t ReadU32(const std::vector<uint8_t>& b, size_t at)
{
    // Little-endian, so the bytes 28 00 00 00 (hex) read as 40. Casting before the shift keeps the
    // top byte out of the sign bit of an int. The caller must know that at + 3 lies inside the
    // vector.
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

uint16_t ReadU16(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

constexpr size_t kHeader = 40;

/// Bytes of one pixel row, padded to 4 bytes.
size_t RowBytes(int32_t w, int32_t nBits)
{
    // A row of 74 pixels at 4 bits is 296 bits, which rounds up to ten 32-bit words, or 40 bytes.
    return ((static_cast<size_t>(w) * static_cast<size_t>(nBits) + 31) / 32) * 4;
}

} // namespace

SBitmapPlacement CDlgBitmap::Place(int32_t w, int32_t h, int32_t nFrameX, int32_t nFrameY, int32_t nFrameW,
                                   int32_t nFrameH)
{
    SBitmapPlacement p;
    // Handles one direction: 74 pixels in a frame of 100 give nDest 13, nSrc 0 and nSize 74, while
    // 148 pixels give nDest 0, nSrc 24 and nSize 100.
    auto one = [](int32_t n, int32_t nFrame, int32_t& nDest, int32_t& nSrc, int32_t& nSize) {
        if (n < nFrame) {
            nDest = (nFrame - n) / 2;
            nSrc = 0;
            nSize = n;
        } else {
            nDest = 0;
            nSrc = (n - nFrame) / 2;
            nSize = nFrame;
        }
    };
    one(w, nFrameW, p.nDestX, p.nSrcX, p.nWidth);
    one(h, nFrameH, p.nDestY, p.nSrcY, p.nHeight);
    p.nDestX += nFrameX;
    p.nDestY += nFrameY;
    return p;
}

bool CDlgBitmap::Initialize(std::vector<uint8_t> dib, int32_t nAnimatedColors, bool bKeepResourceInMem)
{
    m_nAnimatedColors = nAnimatedColors;
    m_bKeepResourceInMem = bKeepResourceInMem;
    // The size test must come first, since ReadU32 does not check its offsets.
    bool bOk = dib.size() >= kHeader && ReadU32(dib, 0) >= kHeader;
    int32_t w = 0, h = 0, nBits = 0;
    if (bOk) {
        // Read as signed, so a negative height, which marks rows stored from the top, fails the
        // test below.
        w = static_cast<int32_t>(ReadU32(dib, 4));
        h = static_cast<int32_t>(ReadU32(dib, 8));
        nBits = ReadU16(dib, 14);
        bOk = w > 0 && h > 0 && w <= 4096 && h <= 4096 && (nBits == 1 || nBits == 4 || nBits == 8);
    }
    const size_t nColours = bOk ? size_t(1) << nBits : 0;
    // A picture of 74 x 55 at 4 bits needs 40 + 64 + 40 * 55 = 2304 bytes; longer input passes
    // too.
    bOk = bOk && dib.size() >= kHeader + 4 * nColours + RowBytes(w, nBits) * static_cast<size_t>(h);
    if (!VCHECK_EXPR(bOk, "hbmBitmap != NULL", "CDlgBitmap::Initialize 1"))
        return false;
    m_nWidth = w;
    m_nHeight = h;
    m_nBitCount = nBits;
    m_Palette.assign(nColours, {});
    for (size_t i = 0; i < nColours; ++i) {
        const size_t at = kHeader + 4 * i;
        // The table stores blue first, so red is at offset 2. Flag 1 marks the entries below
        // nAnimatedColors.
        m_Palette[i] = {dib[at + 2], dib[at + 1], dib[at],
                        static_cast<uint8_t>(static_cast<int32_t>(i) < nAnimatedColors ? 1 : 0)};
    }
    m_bHasPalette = !m_Palette.empty();
    m_Dib = std::move(dib);
    m_bInitialized = true;
    return true;
}

bool CDlgBitmap::LoadPicture(int32_t nBitmapID, int32_t nAnimatedColors, bool bKeepResourceInMem)
{
    if (nBitmapID <= 0)
        return false;
    return Initialize(DlgPictureBits(nBitmapID), nAnimatedColors, bKeepResourceInMem);
}

std::vector<uint8_t> CDlgBitmap::RGBPixels() const
{
    std::vector<uint8_t> out;
    if (!m_bInitialized)
        return out;
    out.reserve(size_t(m_nWidth) * size_t(m_nHeight) * 3);
    const size_t table = kHeader, bits = kHeader + 4 * m_Palette.size();
    const size_t rowBytes = RowBytes(m_nWidth, m_nBitCount);
    const uint32_t mask = (1u << m_nBitCount) - 1;
    for (int32_t y = 0; y < m_nHeight; ++y) {
        // Rows are stored from the bottom.
        const uint8_t* row = m_Dib.data() + bits + rowBytes * size_t(m_nHeight - 1 - y);
        for (int32_t x = 0; x < m_nWidth; ++x) {
            const size_t bit = size_t(x) * size_t(m_nBitCount);
            // The leftmost pixel sits in the highest bits: at 4 bits, x = 1 starts at bit 4 and
            // needs no shift. Depths of 1, 4 and 8 keep a pixel within one byte.
            const int shift = 8 - m_nBitCount - static_cast<int>(bit % 8);
            const size_t at = table + 4 * ((row[bit / 8] >> shift) & mask);
            out.insert(out.end(), {m_Dib[at + 2], m_Dib[at + 1], m_Dib[at]});
        }
    }
    return out;
}

std::array<uint8_t, 3> CDlgBitmap::PixelColour(int32_t x, int32_t y) const
{
    if (!m_bInitialized || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return {0, 0, 0};
    // Rows are stored from the bottom.
    const size_t row =
        kHeader + 4 * m_Palette.size() + RowBytes(m_nWidth, m_nBitCount) * size_t(m_nHeight - 1 - y);
    const size_t bit = size_t(x) * size_t(m_nBitCount);
    const uint8_t byte = m_Dib[row + bit / 8];
    const int shift = 8 - m_nBitCount - static_cast<int>(bit % 8);
    const size_t index = (byte >> shift) & ((1u << m_nBitCount) - 1);
    const size_t at = kHeader + 4 * index;
    return {m_Dib[at + 2], m_Dib[at + 1], m_Dib[at]};
}

void CDlgBitmap::AnimateColors(const SBitmapColour* pEntries)
{
    if (!m_bInitialized || !m_bHasPalette || !pEntries || m_nAnimatedColors <= 0)
        return;
    // The caller's array must hold m_nAnimatedColors entries, or as many as the palette has if
    // that is fewer.
    ChangePalette(pEntries, 0, static_cast<uint32_t>(m_nAnimatedColors));
}

void CDlgBitmap::ChangePalette(const SBitmapColour* pEntries, uint32_t nStart, uint32_t nCount)
{
    if (!m_bInitialized)
        return;
    if (!VCHECK_EXPR(m_bKeepResourceInMem, "m_bKeepResourceInMem", "CDlgBitmap::ChangePalette 1"))
        return;
    if (!m_bHasPalette || !pEntries)
        return;
    if (!VCHECK_EXPR(m_nBitCount == 8, "m_lpBMI->bmiHeader.biBitCount == 8",
                     "CDlgBitmap::SetBitmapColors -1"))
        return;
    // pEntries[0] goes to entry nStart, and entries that would fall past the palette's end are
    // dropped.
    for (uint32_t i = 0; i < nCount && nStart + i < m_Palette.size(); ++i) {
        // The caller's flags are ignored, so the reserved marks set by Initialize survive a
        // recolouring.
        const uint8_t flags = m_Palette[nStart + i].flags;
        m_Palette[nStart + i] = pEntries[i];
        m_Palette[nStart + i].flags = flags;
    }
    SetBitmapColors();
}

void CDlgBitmap::SetBitmapColors()
{
    // Every colour-table entry from the palette; the fourth byte stays.
    for (size_t i = 0; i < m_Palette.size(); ++i) {
        const size_t at = kHeader + 4 * i;
        m_Dib[at] = m_Palette[i].blue;
        m_Dib[at + 1] = m_Palette[i].green;
        m_Dib[at + 2] = m_Palette[i].red;
    }
}
