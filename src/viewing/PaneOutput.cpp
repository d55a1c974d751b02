/*
 * Draws panes of a viewer document away from their normal place on the screen: onto a copied
 * picture, a printed page or the full screen. Layout functions turn a size and a choice of panes
 * into rectangles, and each rectangle then gets its own drawing context in which the pane draws
 * itself. Drawing overwrites the point positions and frame that the pane also uses on the screen,
 * so a scope object keeps and restores them around it. Marks are drawn from those same positions,
 * hence after the pane has drawn and before the restore. The last part is independent of panes and
 * builds an 8-bit palette bitmap in memory, then its file form.
 */
#include "viewing/PaneOutput.h"

#include "base/Assert.h"
#include "numeric/FloatGeometry.h"
#include "plotting/SubView.h"
#include "plotting/UserDC.h"
#include "plotting/ViewerContext.h"
#include "store/UserDefs.h"
#include "viewer/ViewerDoc.h"
#include "viewing/ViewerView.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int32_t NearestInt(double v)
{
    return static_cast<int32_t>(std::lround(v));
}

/// Keeps a pane's screen geometry (point positions, frame) while it draws elsewhere; a pane whose
/// geometry cannot be kept is drawn again at its next screen paint.
class CGeometryKeeper {
public:
    // SaveSizeStuff runs only for a pane that was drawn before. When it is skipped or fails,
    // m_bSaved is false and the destructor asks for a redraw instead of restoring.
    explicit CGeometryKeeper(CSubView& pane) : m_pane(pane), m_bSaved(WasDrawn(pane) && pane.SaveSizeStuff())
    {}
    ~CGeometryKeeper()
    {
        if (m_bSaved)
            m_pane.RestoreSizeStuff();
        else
            m_pane.m_nDrawState = REDRAW_DRAW;
    }
    // A copy would restore the same pane a second time.
    CGeometryKeeper(const CGeometryKeeper&) = delete;
    CGeometryKeeper& operator=(const CGeometryKeeper&) = delete;

private:
    /// A pane drawn on the screen has a frame with data units across it.
    static bool WasDrawn(const CSubView& pane)
    {
        // Elements 0 and 2 are the ends of one axis, 1 and 3 those of the other. Equal ends on
        // either axis mean there is no scale yet and so nothing worth keeping.
        const auto& df = pane.m_State.m_DataFrame;
        return df[2] != df[0] && df[1] != df[3];
    }
    CSubView& m_pane;
    bool m_bSaved;
};

// Null for a number outside the document's pane range and for a subview that is not a CSubView, so
// callers test the result.
CSubView* DocPane(CViewerDoc& doc, int32_t n)
{
    if (n < doc.GetFirstSV() || n > doc.GetLastSV())
        return nullptr;
    return dynamic_cast<CSubView*>(doc.GetSubView(n));
}

/// The marks of every marked, drawn point of a graphical pane.
void MarkPane(CSubView& pane, CUserDC& dc)
{
    if (!pane.m_State.m_bGraphic)
        return;
    // Marks may lie anywhere in the pane.
    dc.SetViewport(CFloatRect(0.0f, 0.0f, 1.0f, 1.0f));
    dc.SetWindow(CFloatRect(0.0f, 0.0f, 1.0f, 1.0f));
    const PlotColor c = CUserDC::GetFrgndColor();
    // The positions are those of the latest draw, so they fit dc only if the pane was last drawn
    // at its size. Empty slots, hidden records and points outside the plot get no mark.
    for (const auto& slot : pane.m_State.m_BrowserList)
        if (const CBrowserInfo* rec = slot.Raw(); rec && rec->m_bMarked && !rec->m_bHidden && rec->m_bInside)
            CUserDC::SymbolCache().DrawSymbol(rec->m_nPointX, rec->m_nPointY, dc.GetSymbolPels(), 32, dc, c);
}

} // namespace

// Margins come from the printer's resolution and character size, and differ between portrait and
// landscape. The header and footer heights are each taken off twice.
SPrintGeometry PrintGeometry(const SPrinterMetrics& m, bool bPlotPage)
{
    SPrintGeometry g;
    if (m.bPortrait) {
        g.nLeft = m.nPpiX / 2;
        g.nRight = m.nAveCharWidth;
        g.nTop = m.nCharHeight / 2;
    } else {
        g.nLeft = g.nRight = m.nAveCharWidth;
        g.nTop = m.nPpiX / 2;
    }
    g.nBottom = m.nCharHeight / 2;
    g.nPrintWidth = m.nHorzRes - 1 - (g.nLeft + g.nRight);
    g.nPrintHeight = m.nVertRes - 1 - (g.nTop + g.nBottom) - 2 * m.nFooterHeight - 2 * m.nHeaderHeight;
    // A plot takes the upper half of a portrait page.
    if (m.bPortrait && bPlotPage)
        g.nPrintHeight /= 2;
    // Counted after the halving above, so a portrait plot page gets about half the lines. A line
    // takes 1.12 character heights: a height of 2000 with characters of 40 gives 2000 / 44.8 =
    // 44.6, so 45 lines. A character height of 0 leaves the default and avoids dividing by zero.
    if (m.nCharHeight > 0)
        g.nLinesPerPage = std::max(1, NearestInt(g.nPrintHeight / (m.nCharHeight * 1.12)));
    if (m.nNumberWidth > 0)
        g.nColsPerPage = std::max(1, NearestInt(g.nPrintWidth / (1.12 * m.nNumberWidth)));
    return g;
}

// One pane, pane 0 or a number outside 1..6 gets the whole area. Otherwise the pane's group is
// laid out: 1 above 2, or 3 to 6 as two rows of two.
std::vector<SPanePlace> PrintPanePlaces(int32_t W, int32_t H, int32_t nPane, bool bAll)
{
    if (!bAll || nPane == 0 || nPane < 0 || nPane > 6)
        return {{nPane, 0, 0, W, H}};
    // The gap is taken off both halves, which leaves a gap at the bottom too. With H = 1400, gy is
    // 20 and h is 680; the lower pane starts at 700 and ends at 1380.
    const int32_t gy = H / 70, h = H / 2 - gy;
    if (nPane <= 2)
        return {{1, 0, 0, W, h}, {2, 0, h + gy, W, h}};
    const int32_t gx = W / 100, w = W / 2 - gx;
    return {{3, 0, 0, w, h}, {4, w + gx, 0, w, h}, {5, 0, h + gy, w, h}, {6, w + gx, h + gy, w, h}};
}

std::vector<SPanePlace> ComposePanes(int32_t W, int32_t H, uint32_t nMask)
{
    // Splits a size into two equal halves and a gap that together fill it exactly. If 101 pixels
    // remain beside the gap, each half gets 50 and the gap grows by one. A size smaller than the
    // gap gives halves of 0, which DrawPanes skips.
    auto half = [](int32_t size, int32_t& gap) {
        gap = kCopyPaneGap;
        int32_t d = size - kCopyPaneGap;
        if (d % 2 != 0) {
            --d;
            ++gap;
        }
        return std::max(0, d / 2);
    };
    int32_t gapX = 0, gapY = 0;
    const int32_t halfW = half(W, gapX), halfH = half(H, gapY);
    const bool bStacked = (nMask & MASK_STACKED) != 0, bSide = (nMask & MASK_SIDE_BY_SIDE) != 0;
    const int32_t paneW = bSide ? halfW : W, paneH = bStacked ? halfH : H;
    std::vector<SPanePlace> places;
    // Bit k of the mask selects pane k, and the places come out in ascending pane order.
    for (int32_t k = 0; k <= 6; ++k) {
        if (!(nMask & (1u << k)))
            continue;
        SPanePlace p{k, 0, 0, paneW, paneH};
        // Pane 2 is the only one whose place depends on the arrangement: below pane 1 when
        // stacked, to its right when only side by side.
        const bool bRight = (k == 4 || k == 6 || (k == 2 && !bStacked)) && bSide;
        const bool bLower = (k == 5 || k == 6 || k == 2) && bStacked;
        if (bRight)
            p.x = gapX + paneW;
        if (bLower)
            p.y = gapY + paneH;
        places.push_back(p);
    }
    return places;
}

// 0x6 holds the bits of panes 1 and 2, 0x78 those of panes 3 to 6. Any other number gives pane 0
// alone over the full size.
uint32_t CopyAllMask(int32_t nPane)
{
    if (nPane == 1 || nPane == 2)
        return 0x6u | MASK_STACKED;
    if (nPane >= 3 && nPane <= 6)
        return 0x78u | MASK_STACKED | MASK_SIDE_BY_SIDE;
    return 1u;
}

// At least one pixel each way, so that a tiny or empty extent still gives a usable size.
std::array<int32_t, 2> CopyPictureSize(const CViewerDoc& doc, int32_t nPpiX, int32_t nPpiY)
{
    return {std::max(1, HimetricToPixels(doc.GetExtentX(), nPpiX)),
            std::max(1, HimetricToPixels(doc.GetExtentY(), nPpiY))};
}

// A single numerical pane is copied as text whatever the user's format. The format decides for
// graphs and for a copy of all panes; values other than 0 and 1 give None.
ECopyFormat CopyFormat(bool bAll, bool bGraphical, int32_t nUserFormat)
{
    if (!bAll && !bGraphical)
        return ECopyFormat::Text;
    if (nUserFormat == 0)
        return ECopyFormat::Svg;
    if (nUserFormat == 1)
        return ECopyFormat::Bitmap;
    return ECopyFormat::None;
}

// Without user definitions the result is 1, which CopyFormat reads as a bitmap.
int32_t UserClipboardFormat()
{
    const CUserDefs* u = ViewerCurUserDefs();
    return u ? u->GetVwClipboardFormat() : 1;
}

void DrawPanes(IPlotSurface& surface, CViewerDoc& doc, int32_t W, int32_t H, bool bAll, uint32_t nMask)
{
    COutDeviceScope device(ODEV_SCREEN);
    for (const SPanePlace& p : ComposePanes(W, H, nMask)) {
        CSubView* pane = DocPane(doc, p.nPane);
        if (!pane || !pane->HasPlot() || (bAll && !pane->m_State.m_bGraphic) || p.w < 1 || p.h < 1)
            continue;
        // Made for each pane inside the loop, so one pane's geometry is back before the next one
        // draws.
        CGeometryKeeper keep(*pane);
        CUserDC dc(surface, false, p.w, p.h, GetFgColor(), GetBkColor());
        dc.SetOrigin(p.x, p.y);
        pane->DrawThrough(dc);
    }
}

void PrintPanes(IPlotSurface& surface, CViewerView& view, int32_t x0, int32_t y0, int32_t W, int32_t H)
{
    // Panes that could not draw while the page drew do so afterwards.
    struct SAfterJob {
        // Declared first and so destroyed last: the deferred panes draw after the printer scope
        // below has ended, also when the function is left early.
        ~SAfterJob() { CViewerView::DrawDeferred(); }
    } after;
    COutDeviceScope device(ODEV_PRINTER);
    const bool bAll = view.m_bPrintAllPanes;
    for (const SPanePlace& p : PrintPanePlaces(W, H, view.GetSubViewNo(), bAll)) {
        CSubView* pane = DocPane(view.GetDocument(), p.nPane);
        if (!pane || !pane->HasPlot() || (bAll && !pane->m_State.m_bGraphic) || p.w < 1 || p.h < 1)
            continue;
        CGeometryKeeper keep(*pane);
        CUserDC dc(surface, true, p.w, p.h, GetFgColor(), GetBkColor());
        // Places are relative to the printable area; x0 and y0 move them to its corner on the
        // page.
        dc.SetOrigin(x0 + p.x, y0 + p.y);
        // A failed draw leaves no positions to rely on, so its marks are left out. The keeper is
        // still alive here, so the marks use the printed positions and not the screen's.
        if (pane->DrawThrough(dc, &view) != CSubView::EDrawResult::Failed)
            MarkPane(*pane, dc);
    }
}

// Draws marks only; the pane must already have been drawn at the size of dc.
void CViewerView::MarkAll(CUserDC& dc)
{
    if (m_pDocSubView)
        MarkPane(*m_pDocSubView, dc);
}

// Keeps no geometry itself, since RunFullScreen holds it for the whole time the full screen is
// shown and this may paint repeatedly.
void PaintFullScreen(IPlotSurface& surface, CViewerView& view, int32_t w, int32_t h)
{
    CSubView* pane = view.GetSubView();
    if (!pane || !pane->HasPlot())
        return;
    COutDeviceScope device(ODEV_SCREEN);
    CUserDC dc(surface, false, w, h, GetFgColor(), GetBkColor());
    if (pane->DrawThrough(dc, &view) == CSubView::EDrawResult::Failed)
        return;
    dc.SetViewport(CFloatRect(0.0f, 0.0f, 1.0f, 1.0f));
    dc.DrawWindowFrame(true, true, true, true);
    MarkPane(*pane, dc);
}

// show must not return before the full screen is closed, because the flag and the pane's geometry
// are put back as soon as it does. False means that show was not called.
bool RunFullScreen(CViewerView& view, const std::function<void()>& show)
{
    CSubView* pane = view.GetSubView();
    // A numerical view stays in its pane; a graph or a table plot goes full screen.
    if (!VCHECK_EXPR(pane && pane->HasPlot(), "HasPlot()", "CSubView::DoFullScreen") ||
        !(pane->m_State.m_bGraphic || IsTablePlotType(pane->m_nCurPlotType)))
        return false;
    {
        CGeometryKeeper keep(*pane);
        pane->m_State.m_bFullScreen = true;
        struct SFlag {
            CSubView& p;
            ~SFlag() { p.m_State.m_bFullScreen = false; }
        } flag{*pane};
        // On the way out, also by an exception, the flag is cleared first and the geometry
        // restored after it, in reverse order of declaration.
        show();
    }
    return true;
}

// ---- the 8-bit palette bitmap ----

namespace {

// Writes the lowest byte first whatever the machine's byte order. nBytes may be at most 4, the
// width of v.
void PutLE(uint8_t* p, uint32_t v, int32_t nBytes)
{
    for (int32_t i = 0; i < nBytes; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

/// The index of the palette colour nearest to c (squared distance over red, green and blue).
uint8_t NearestIndex(const PlotColor* pPalette, size_t nColors, PlotColor c)
{
    const auto part = [](PlotColor v, int32_t shift) { return static_cast<int32_t>((v >> shift) & 0xFF); };
    size_t best = 0;
    int64_t bestDist = INT64_MAX;
    for (size_t i = 0; i < nColors; ++i) {
        const int64_t dr = part(c, 16) - part(pPalette[i], 16), dg = part(c, 8) - part(pPalette[i], 8),
                      db = part(c, 0) - part(pPalette[i], 0);
        const int64_t d = dr * dr + dg * dg + db * db;
        // The strict comparison gives ties to the lowest index. The index is returned in one byte,
        // so a palette may hold at most 256 colours.
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}

} // namespace

// Fields are written at their byte offsets, so structure padding plays no part. The caller
// provides at least kBitmapInfoHeaderSize bytes. A positive height means that the rows are stored
// bottom up.
void InitBitmapInfoHeader(uint8_t* pHeader, int32_t nWidth, int32_t nHeight, uint16_t nColors, uint16_t nBits)
{
    std::fill(pHeader, pHeader + kBitmapInfoHeaderSize, uint8_t{0});
    PutLE(pHeader, kBitmapInfoHeaderSize, 4);
    PutLE(pHeader + 4, static_cast<uint32_t>(nWidth), 4);
    PutLE(pHeader + 8, static_cast<uint32_t>(nHeight), 4);
    PutLE(pHeader + 12, 1, 2);
    PutLE(pHeader + 14, nBits, 2);
    // Compression, image size and both resolutions stay 0.
    PutLE(pHeader + 32, nColors, 4);
    PutLE(pHeader + 36, nColors, 4);
}

// Returns header, colour table and pixel rows in one block, or an empty vector for an empty size,
// palette or pixel function. Palette colours beyond kPaletteBitmapColors are ignored.
std::vector<uint8_t> CreatePaletteDIBSection(int32_t W, int32_t H, const PlotColor* pPalette, size_t nColors,
                                             const std::function<PlotColor(int32_t x, int32_t y)>& pixel)
{
    if (W < 1 || H < 1 || !pPalette || nColors == 0 || !pixel)
        return {};
    nColors = std::min(nColors, kPaletteBitmapColors);
    // Bitmap rows are padded to a multiple of 4 bytes: widths 5 and 8 both take 8 bytes. The
    // padding stays zero.
    const size_t nStride = (static_cast<size_t>(W) + 3) / 4 * 4;
    const size_t nTable = kBitmapInfoHeaderSize + 4 * kPaletteBitmapColors;
    // The table's entries beyond a smaller palette stay black (zero bytes).
    std::vector<uint8_t> out(nTable + nStride * static_cast<size_t>(H), 0);
    InitBitmapInfoHeader(out.data(), W, H, static_cast<uint16_t>(kPaletteBitmapColors), 8);
    for (size_t i = 0; i < nColors; ++i) {
        uint8_t* q = out.data() + kBitmapInfoHeaderSize + 4 * i;
        // Table entries are stored blue, green, red and a zero byte.
        q[0] = static_cast<uint8_t>(pPalette[i] & 0xFF);
        q[1] = static_cast<uint8_t>((pPalette[i] >> 8) & 0xFF);
        q[2] = static_cast<uint8_t>((pPalette[i] >> 16) & 0xFF);
    }
    // Remembers the index of each colour met, so the palette is searched once per distinct colour
    // and not once per pixel.
    std::unordered_map<PlotColor, uint8_t> known;
    for (int32_t y = 0; y < H; ++y) {
        // Row 0 of the picture goes last in the block, to match the positive height in the header.
        uint8_t* row = out.data() + nTable + nStride * static_cast<size_t>(H - 1 - y);
        for (int32_t x = 0; x < W; ++x) {
            // Dropping the top byte keeps colours that differ only there from becoming separate
            // entries.
            const PlotColor c = pixel(x, y) & 0xFFFFFF;
            auto it = known.find(c);
            if (it == known.end())
                it = known.emplace(c, NearestIndex(pPalette, nColors, c)).first;
            row[x] = it->second;
        }
    }
    return out;
}

// Puts a file header before the block; a block too short for its info header gives an empty
// result.
std::vector<uint8_t> BitmapFileBytes(const std::vector<uint8_t>& dib)
{
    if (dib.size() < kBitmapInfoHeaderSize)
        return {};
    // The colour count is read back from offset 32, since the pixel offset depends on the table's
    // length. With 256 colours and the usual 14 and 40 byte headers, the pixels start at 14 + 40 +
    // 1024 = 1078.
    const uint32_t nColors = static_cast<uint32_t>(dib[32]) | static_cast<uint32_t>(dib[33]) << 8;
    std::vector<uint8_t> out(kBitmapFileHeaderSize, 0);
    out[0] = 'B';
    out[1] = 'M';
    PutLE(out.data() + 2, static_cast<uint32_t>(kBitmapFileHeaderSize + dib.size()), 4);
    PutLE(out.data() + 10, static_cast<uint32_t>(kBitmapFileHeaderSize + kBitmapInfoHeaderSize + 4 * nColors),
          4);
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}
