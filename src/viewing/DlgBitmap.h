#pragma once
// The pictures that dialogs show: which picture shows a plot type in a layout, and an indexed-colour
// picture held as a device-independent bitmap (a 40-byte header, a colour table of 2^bitcount
// entries of blue, green, red and a reserved byte, then the pixel rows) whose first colours can be
// replaced; where the picture's visible part goes inside a frame.

#include <array>
#include <cstdint>
#include <vector>

/// One palette entry of a picture.
struct SBitmapColour {
    uint8_t red = 0, green = 0, blue = 0, flags = 0;
};

/// Where a picture's visible part goes in a frame of the dialog (per direction: a smaller picture
/// is centred, a larger one shows its middle).
struct SBitmapPlacement {
    int32_t nDestX = 0, nDestY = 0;
    int32_t nSrcX = 0, nSrcY = 0;
    int32_t nWidth = 0, nHeight = 0;
};

class CDlgBitmap {
public:
    /// The picture of a plot type and layout: 0 for a matrix plot in a layout without one; -1, after
    /// the check "CDlgBitmap::GetID", for PT_DESIGN and the types after PT_TABLE.
    static int32_t GetID(int32_t nPlotType, int32_t nLayout, bool bLarge);
    /// The placement of a picture of w x h in a frame of nFrameW x nFrameH at (nFrameX, nFrameY).
    static SBitmapPlacement Place(int32_t w, int32_t h, int32_t nFrameX, int32_t nFrameY, int32_t nFrameW,
                                  int32_t nFrameH);

    /// Takes the picture of a number drawn by our code (viewing/DlgPictures.h). A number of 0 or
    /// less shows no picture without a word (a plot kind without one); another number without a
    /// picture is the check "CDlgBitmap::Initialize 1".
    bool LoadPicture(int32_t nBitmapID, int32_t nAnimatedColors, bool bKeepResourceInMem);
    /// Takes a picture's bytes. False (no picture: the check "CDlgBitmap::Initialize 1") when they do
    /// not hold a whole bitmap of 1 to 8 bits per pixel with its colour table and rows.
    bool Initialize(std::vector<uint8_t> dib, int32_t nAnimatedColors, bool bKeepResourceInMem);
    bool IsInitialized() const { return m_bInitialized; }
    bool HasPalette() const { return m_bHasPalette; }
    int32_t GetWidth() const { return m_nWidth; }
    int32_t GetHeight() const { return m_nHeight; }
    int32_t GetBitCount() const { return m_nBitCount; }
    /// The palette built from the picture's colour table; the first nAnimatedColors entries are
    /// reserved for recolouring.
    const std::vector<SBitmapColour>& GetPalette() const { return m_Palette; }
    /// The colour of a pixel (row 0 the top) as red, green, blue; black outside the picture.
    std::array<uint8_t, 3> PixelColour(int32_t x, int32_t y) const;
    /// Every pixel's red, green and blue, row after row from the top (empty before Initialize).
    std::vector<uint8_t> RGBPixels() const;

    /// Displays without a palette cannot animate: the reserved entries are changed instead.
    void AnimateColors(const SBitmapColour* pEntries);
    /// Replaces palette entries nStart .. nStart + nCount - 1 and writes the palette into the kept
    /// picture's colour table (needs the kept picture, "CDlgBitmap::ChangePalette 1", and 8 bits per
    /// pixel, "CDlgBitmap::SetBitmapColors -1"); before Initialize nothing happens.
    void ChangePalette(const SBitmapColour* pEntries, uint32_t nStart, uint32_t nCount);

private:
    void SetBitmapColors();
    std::vector<uint8_t> m_Dib;
    std::vector<SBitmapColour> m_Palette;
    int32_t m_nWidth = 0, m_nHeight = 0, m_nBitCount = 0;
    int32_t m_nAnimatedColors = 0;
    bool m_bKeepResourceInMem = false;
    bool m_bHasPalette = false;
    bool m_bInitialized = false;
};

/// CDlgBitmap::GetID.
inline int32_t DlgBitmapID(int32_t nPlotType, int32_t nLayout, bool bLarge)
{
    return CDlgBitmap::GetID(nPlotType, nLayout, bLarge);
}
