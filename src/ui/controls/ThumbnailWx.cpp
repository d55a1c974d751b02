/*
 * Paints the explained-variance thumbnail through wxWidgets and shows it in a small window. A
 * paint runs from OnPaint to PaintTo, which makes a fresh bitmap, wraps it in a CDCThumbSurface
 * and hands that surface to m_support to draw on. The surface lives for one paint only, so the
 * cached picture belongs to the control and the surface holds it by reference. SetPath and
 * SetResult just store the source and ask for a repaint; a result in memory takes precedence over
 * the path.
 */
#include "ui/controls/ThumbnailWx.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <array>

namespace {

// Red sits in bits 16 to 23, green in 8 to 15, blue in 0 to 7: 0xFF8000 gives (255, 128, 0).
// Higher bits are dropped.
wxColour Colour(uint32_t n)
{
    return wxColour(static_cast<unsigned char>((n >> 16) & 0xFF), static_cast<unsigned char>((n >> 8) & 0xFF),
                    static_cast<unsigned char>(n & 0xFF));
}

/// A tile: pale paper with the axes where the plot area of the thumbnail ends (8 pixels in from
/// the left, 20 up from the bottom) and a thin frame at the outer edges.
wxBitmap MakeTile(int32_t nTile)
{
    wxBitmap bmp(THUMB_TILE_WIDTH, THUMB_TILE_HEIGHT);
    wxMemoryDC dc(bmp);
    dc.SetBackground(wxBrush(wxColour(246, 248, 252)));
    dc.Clear();
    const bool bLeft = nTile == TILE_TOP_LEFT || nTile == TILE_BOTTOM_LEFT;
    const bool bTop = nTile == TILE_TOP_LEFT || nTile == TILE_TOP_RIGHT;
    dc.SetPen(wxPen(wxColour(160, 170, 185)));
    if (bLeft)
        dc.DrawLine(0, 0, 0, THUMB_TILE_HEIGHT);
    else
        dc.DrawLine(THUMB_TILE_WIDTH - 1, 0, THUMB_TILE_WIDTH - 1, THUMB_TILE_HEIGHT);
    if (bTop)
        dc.DrawLine(0, 0, THUMB_TILE_WIDTH, 0);
    else
        dc.DrawLine(0, THUMB_TILE_HEIGHT - 1, THUMB_TILE_WIDTH, THUMB_TILE_HEIGHT - 1);
    dc.SetPen(wxPen(wxColour(90, 90, 90)));
    // The vertical axis spans two tiles: it starts at 10 in the top one, runs to that tile's edge
    // and goes on from 0 to 31 in the bottom one, where the horizontal axis meets it.
    if (bLeft)
        dc.DrawLine(7, bTop ? 10 : 0, 7, bTop ? THUMB_TILE_HEIGHT : 31);
    if (!bTop)
        dc.DrawLine(bLeft ? 7 : 0, 31, bLeft ? THUMB_TILE_WIDTH : THUMB_TILE_WIDTH - 12, 31);
    // The bitmap must leave the context before it is handed out, since a bitmap still selected in
    // a context cannot be used freely elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bmp;
}

} // namespace

const wxBitmap& CDCThumbSurface::Tile(int32_t nTile)
{
    // Built on the first call and shared by every surface. A tile's number is its index here; a
    // number outside 0 to 3 gives tile 0.
    static const std::array<wxBitmap, 4> tiles = {MakeTile(0), MakeTile(1), MakeTile(2), MakeTile(3)};
    return tiles[static_cast<size_t>(nTile >= 0 && nTile < 4 ? nTile : 0)];
}

void CDCThumbSurface::DrawTile(int32_t nTile, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx,
                               int32_t sy)
{
    // A part wider or higher than the tile shows the paper colour beyond it.
    const int32_t cw = std::min(w, THUMB_TILE_WIDTH - sx), ch = std::min(h, THUMB_TILE_HEIGHT - sy);
    // For a 60 pixel wide tile, w = 40 from sx = 30 leaves cw = 30, so the last 10 columns need
    // this fill. Its colour must stay equal to the background in MakeTile or a seam shows.
    if (cw < w || ch < h) {
        m_dc.SetPen(*wxTRANSPARENT_PEN);
        m_dc.SetBrush(wxBrush(wxColour(246, 248, 252)));
        m_dc.DrawRectangle(x, y, w, h);
        m_dc.SetBrush(wxNullBrush);
    }
    if (cw <= 0 || ch <= 0)
        return;
    wxMemoryDC src;
    src.SelectObjectAsSource(Tile(nTile));
    m_dc.Blit(x, y, cw, ch, &src, sx, sy);
}

void CDCThumbSurface::DrawDigit(int32_t nDigit, int32_t x, int32_t y)
{
    m_dc.SetPen(*wxBLACK_PEN);
    for (int32_t r = 0; r < THUMB_DIGIT_HEIGHT; ++r) {
        // The leftmost column is the highest of the THUMB_DIGIT_WIDTH low bits. Clear bits draw
        // nothing, so the background stays visible around the digit.
        const uint8_t bits = ThumbDigitRow(nDigit, r);
        for (int32_t c = 0; c < THUMB_DIGIT_WIDTH; ++c)
            if ((bits >> (THUMB_DIGIT_WIDTH - 1 - c)) & 1)
                m_dc.DrawPoint(x + c, y + r);
    }
}

void CDCThumbSurface::SetPixel(int32_t x, int32_t y, uint32_t nColour)
{
    m_dc.SetPen(wxPen(Colour(nColour)));
    m_dc.DrawPoint(x, y);
}

void CDCThumbSurface::MoveTo(int32_t x, int32_t y)
{
    m_pos = wxPoint(x, y);
}

void CDCThumbSurface::LineTo(int32_t x, int32_t y, uint32_t nColour)
{
    m_dc.SetPen(wxPen(Colour(nColour)));
    m_dc.DrawLine(m_pos, wxPoint(x, y));
    // The end becomes the next start, so a curve needs one MoveTo and then a LineTo per point.
    m_pos = wxPoint(x, y);
}

void CDCThumbSurface::Ellipse(int32_t l, int32_t t, int32_t r, int32_t b, uint32_t nColour)
{
    m_dc.SetPen(wxPen(Colour(nColour)));
    m_dc.SetBrush(wxBrush(Colour(nColour)));
    // The right and bottom edges are inclusive here: l = 3 and r = 5 give a width of 3. SaveCache
    // and PaintCache treat theirs as exclusive.
    m_dc.DrawEllipse(l, t, r - l + 1, b - t + 1);
    m_dc.SetBrush(wxNullBrush);
}

bool CDCThumbSurface::SaveCache(const SThumbRect& rect)
{
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0)
        return false;
    wxBitmap bmp(w, h);
    if (!bmp.IsOk())
        return false;
    wxMemoryDC dst(bmp);
    const bool bOk = dst.Blit(0, 0, w, h, &m_dc, rect.left, rect.top);
    dst.SelectObject(wxNullBitmap);
    if (!bOk)
        return false;
    // Replaced only after a successful copy; any earlier failure leaves the previous picture in
    // place.
    m_cache = bmp;
    return true;
}

void CDCThumbSurface::PaintCache(const SThumbRect& rect)
{
    if (!m_cache.IsOk())
        return;
    wxMemoryDC src;
    src.SelectObjectAsSource(m_cache);
    m_dc.Blit(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, &src, 0, 0);
}

CThumbnailCtrl::CThumbnailCtrl(wxWindow* pParent, wxWindowID id, const wxSize& size)
    : wxWindow(pParent, id, wxDefaultPosition, size, wxBORDER_NONE)
{
    SetMinSize(size);
    // Stops the system from erasing the background first, which would flicker; OnPaint covers the
    // whole client area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CThumbnailCtrl::OnPaint, this);
}

void CThumbnailCtrl::SetPath(const std::string& sPath)
{
    if (sPath == m_sPath)
        return;
    m_sPath = sPath;
    Refresh();
}

void CThumbnailCtrl::SetResult(CResData* pResult)
{
    // Compares addresses only: new contents in the same object do not cause a repaint. The control
    // does not own the result, which has to stay alive while it is set.
    if (pResult == m_pResult)
        return;
    m_pResult = pResult;
    Refresh();
}

void CThumbnailCtrl::PaintTo(wxBitmap& bitmap)
{
    const wxSize sz = GetClientSize();
    // A bitmap needs at least one pixel each way, so a window without a size yet still gets a
    // valid one.
    bitmap = wxBitmap(std::max(sz.x, 1), std::max(sz.y, 1));
    wxMemoryDC dc(bitmap);
    CDCThumbSurface s(dc, m_cache);
    if (m_pResult)
        m_support.DrawExplainedVariance(m_pResult, s, SThumbRect{0, 0, sz.x, sz.y});
    else
        m_support.DrawExplainedVariance(m_sPath, s, SThumbRect{0, 0, sz.x, sz.y});
    dc.SelectObject(wxNullBitmap);
}

void CThumbnailCtrl::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    wxBitmap bmp;
    PaintTo(bmp);
    dc.DrawBitmap(bmp, 0, 0);
}
