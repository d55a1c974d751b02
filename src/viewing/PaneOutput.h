#pragma once
// The panes on paper, on the clipboard and on the whole screen: the printed page's margins, sizes
// and page counts, where the panes of an all-plots page go, how Copy lays several panes out in one
// picture, what a copy puts on the clipboard, and the drawing of each of them through a drawing
// context on any surface.

#include "plotting/PlotSurface.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class CViewerDoc;
class CViewerView;

/// Pane-mask bits of a picture: halves or quarters stacked, side by side.
inline constexpr uint32_t MASK_STACKED = 0x80, MASK_SIDE_BY_SIDE = 0x100;
/// The gap between two panes of a copied picture, in pixels.
inline constexpr int32_t kCopyPaneGap = 7;

/// What the printer says about a page, in its device units.
struct SPrinterMetrics {
    int32_t nHorzRes = 0;
    int32_t nVertRes = 0;
    int32_t nPpiX = 0;
    int32_t nCharHeight = 0;
    int32_t nAveCharWidth = 0;
    /// The width of "-0.000e+000" in the printer's font.
    int32_t nNumberWidth = 0;
    int32_t nHeaderHeight = 0;
    int32_t nFooterHeight = 0;
    bool bPortrait = true;
};

/// A print job's page: margins, the printable area and the table's lines and columns a page.
struct SPrintGeometry {
    int32_t nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;
    int32_t nPrintWidth = 0, nPrintHeight = 0;
    int32_t nLinesPerPage = 1, nColsPerPage = 1;
};
/// bPlotPage: a graphical pane or an all-plots page, which take the upper half of a portrait page.
SPrintGeometry PrintGeometry(const SPrinterMetrics& m, bool bPlotPage);

/// One pane of a page or picture: where it goes and its size.
struct SPanePlace {
    int32_t nPane = 0;
    int32_t x = 0, y = 0, w = 0, h = 0;
    bool operator==(const SPanePlace&) const = default;
};
/// The panes a print of pane nPane puts on a W x H page (all panes with bAll: the quarters in a
/// 2 x 2 grid, the halves always stacked; pane 0 alone).
std::vector<SPanePlace> PrintPanePlaces(int32_t W, int32_t H, int32_t nPane, bool bAll);

/// The picture Copy makes of W x H pixels for a pane mask: the panes it draws, their offsets and
/// sizes (each half or quarter the same size, an odd pixel into the gap).
std::vector<SPanePlace> ComposePanes(int32_t W, int32_t H, uint32_t nMask);
/// Copy All's mask from a pane: 1 from pane 0, 134 from a half, 504 from a quarter.
uint32_t CopyAllMask(int32_t nPane);
/// The copied picture's size in pixels: the document's extent at the screen's resolution.
std::array<int32_t, 2> CopyPictureSize(const CViewerDoc& doc, int32_t nPpiX, int32_t nPpiY);

/// What a copy puts on the clipboard.
enum class ECopyFormat { None, Bitmap, Svg, Text };
/// By the user's clipboard format (0 vector picture, 1 bitmap, absent 1): a numerical pane alone
/// gives text, any other value nothing.
ECopyFormat CopyFormat(bool bAll, bool bGraphical, int32_t nUserFormat);
/// The user's clipboard format (1 without a user).
int32_t UserClipboardFormat();

/// Draws the panes of a mask into a W x H surface (no marks); with bAll numerical panes and panes
/// without a plot stay blank. Each pane's screen geometry survives.
void DrawPanes(IPlotSurface& surface, CViewerDoc& doc, int32_t W, int32_t H, bool bAll, uint32_t nMask);

/// Prints the panes of a page on a printer surface whose origin is the page's body: the pane with
/// its marks (numerical panes of an all-plots page stay blank). The screen geometry of graphical
/// panes survives; a numerical pane is laid out again at its next drawing.
void PrintPanes(IPlotSurface& surface, CViewerView& view, int32_t x0, int32_t y0, int32_t W, int32_t H);

/// The full screen of cx x cy pixels draws on one pixel less each way.
inline std::array<int32_t, 2> FullScreenDrawSize(int32_t cx, int32_t cy)
{
    return {cx - 1, cy - 1};
}
/// Paints the pane's plot into the full-screen window: the plot, a frame along its edge, the marks.
void PaintFullScreen(IPlotSurface& surface, CViewerView& view, int32_t w, int32_t h);
/// Shows a graphical pane full screen: its screen geometry is kept aside while `show` runs; false
/// (show not called) for a numerical pane or a pane without a plot.
bool RunFullScreen(CViewerView& view, const std::function<void()>& show);

// ---- the 8-bit palette bitmap of a copied picture ----

/// Bytes of the bitmap header, of one colour-table entry and of the file header before a bitmap.
inline constexpr size_t kBitmapInfoHeaderSize = 40, kPaletteBitmapColors = 256, kBitmapFileHeaderSize = 14;

/// Writes the 40-byte bitmap header at pHeader (little-endian): size 40, width, height, planes 1,
/// bits per pixel, no compression, image size and resolutions 0, nColors used and important.
void InitBitmapInfoHeader(uint8_t* pHeader, int32_t nWidth, int32_t nHeight, uint16_t nColors,
                          uint16_t nBits);

/// An 8-bit bitmap of W x H pixels over a palette of up to 256 colours (0xRRGGBB): the header, 256
/// colour-table entries as blue, green, red, 0 (those beyond the palette black), then the rows from
/// the bottom, each padded to four bytes, every pixel the index of the palette colour nearest to
/// what `pixel` gives for it (the first on ties). Empty for a size below 1 or an empty palette.
std::vector<uint8_t> CreatePaletteDIBSection(int32_t W, int32_t H, const PlotColor* pPalette, size_t nColors,
                                             const std::function<PlotColor(int32_t x, int32_t y)>& pixel);

/// The file form of such a bitmap: "BM", the file size, two reserved words and the offset of the
/// pixels, before the bitmap's bytes.
std::vector<uint8_t> BitmapFileBytes(const std::vector<uint8_t>& dib);
