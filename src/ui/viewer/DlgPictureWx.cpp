/*
 * Paints dialog pictures through a cached wxBitmap: a CDlgBitmap is loaded and converted by
 * DlgBitmapToWx, and the paint handler draws the result. After a change to the picture,
 * PictureChanged must be called to convert it again. The monitor panel works in the same way with
 * two bitmaps made in its constructor, a masked screen and the plot drawn over it.
 */
#include "ui/viewer/DlgPictureWx.h"

#include "viewing/DlgPictures.h"

#include <wx/dcbuffer.h>
#include <wx/image.h>

#include <cstring>

wxBitmap DlgBitmapToWx(const CDlgBitmap& pic, const CDlgBitmap* pMask)
{
    // A picture that is not loaded gives an invalid bitmap, which the paint handlers test with
    // IsOk.
    if (!pic.IsInitialized())
        return wxBitmap();
    const int w = pic.GetWidth(), h = pic.GetHeight();
    const std::vector<uint8_t> rgb = pic.RGBPixels();
    wxImage img(w, h, false);
    std::memcpy(img.GetData(), rgb.data(), rgb.size());
    // A mask of another size is ignored and the picture stays opaque. Otherwise the first byte of
    // each mask pixel decides: pixel 5 reads m[15], and 0 there makes it transparent, anything
    // else opaque.
    if (pMask && pMask->IsInitialized() && pMask->GetWidth() == w && pMask->GetHeight() == h) {
        const std::vector<uint8_t> m = pMask->RGBPixels();
        img.InitAlpha();
        unsigned char* alpha = img.GetAlpha();
        for (size_t i = 0; i < size_t(w) * size_t(h); ++i)
            alpha[i] = m[3 * i] != 0 ? 255 : 0;
    }
    return wxBitmap(img);
}

CDlgPictureWx::CDlgPictureWx(wxWindow* pParent, int nId, const wxSize& frame, int32_t nBitmapID,
                             int32_t nAnimatedColors, bool bKeepResourceInMem)
    : wxPanel(pParent, nId, wxDefaultPosition, frame)
{
    SetMinSize(frame);
    // wxAutoBufferedPaintDC requires this style, which also keeps the background from being erased
    // separately before painting.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_Picture.LoadPicture(nBitmapID, nAnimatedColors, bKeepResourceInMem);
    m_Bitmap = DlgBitmapToWx(m_Picture);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
}

SBitmapPlacement CDlgPictureWx::Placement() const
{
    const wxSize s = GetClientSize();
    return CDlgBitmap::Place(m_Picture.GetWidth(), m_Picture.GetHeight(), 0, 0, s.x, s.y);
}

void CDlgPictureWx::PictureChanged()
{
    m_Bitmap = DlgBitmapToWx(m_Picture);
    Refresh(false);
}

void CDlgPictureWx::OnPaint()
{
    wxAutoBufferedPaintDC dc(this);
    // Where the picture does not reach, the frame shows the dialog's own background.
    dc.SetBackground(wxBrush(wxGetTopLevelParent(this)->GetBackgroundColour()));
    dc.Clear();
    const SBitmapPlacement p = Placement();
    if (!m_Bitmap.IsOk() || p.nWidth <= 0 || p.nHeight <= 0)
        return;
    // GetSubBitmap needs a rectangle that is not empty and lies inside the bitmap, hence the size
    // test above.
    dc.DrawBitmap(m_Bitmap.GetSubBitmap(wxRect(p.nSrcX, p.nSrcY, p.nWidth, p.nHeight)), p.nDestX, p.nDestY);
}

CPlotMonitorWx::CPlotMonitorWx(wxWindow* pParent, int nId, int32_t nBitmapID)
    : wxPanel(pParent, nId, wxDefaultPosition, wxSize(187, 160))
{
    SetMinSize(wxSize(187, 160));
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_Monitor.LoadPicture(IDB_PREVIEW_SCREEN, 0, false);
    m_Mask.LoadPicture(IDB_PREVIEW_MASK, 0, false);
    m_Plot.LoadPicture(nBitmapID, 0, false);
    m_MonitorBitmap = DlgBitmapToWx(m_Monitor, &m_Mask);
    m_PlotBitmap = DlgBitmapToWx(m_Plot);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
}

void CPlotMonitorWx::OnPaint()
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    if (m_MonitorBitmap.IsOk())
        dc.DrawBitmap(m_MonitorBitmap, 0, 0, true);
    // Drawn second, so that the monitor picture does not cover the plot.
    if (m_PlotBitmap.IsOk())
        dc.DrawBitmap(m_PlotBitmap, kScreenX, kScreenY);
}
