#pragma once
// The explained-variance thumbnail on a device context: the surface the headless drawing paints
// on (background tiles and digit glyphs made here, curve and dot with the context's pens), and a
// small window that shows the thumbnail of one result file (or of a result in memory), repainting
// from its cache while the file stays the same.

#include "setup/GraphicsSupport.h"

#include <string>
#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/window.h>

/// Draws on a memory context (so that the picture can be cached); `cache` keeps the cached
/// picture between paints.
class CDCThumbSurface : public IThumbSurface {
public:
    CDCThumbSurface(wxDC& dc, wxBitmap& cache) : m_dc(dc), m_cache(cache) {}

    void DrawTile(int32_t nTile, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy) override;
    void DrawDigit(int32_t nDigit, int32_t x, int32_t y) override;
    void SetPixel(int32_t x, int32_t y, uint32_t nColour) override;
    void MoveTo(int32_t x, int32_t y) override;
    void LineTo(int32_t x, int32_t y, uint32_t nColour) override;
    void Ellipse(int32_t l, int32_t t, int32_t r, int32_t b, uint32_t nColour) override;
    bool SaveCache(const SThumbRect& rect) override;
    void PaintCache(const SThumbRect& rect) override;

    /// The background tile (60 x 50).
    static const wxBitmap& Tile(int32_t nTile);

private:
    wxDC& m_dc;
    wxBitmap& m_cache;
    wxPoint m_pos;
};

/// The owner-drawn picture of a model's explained variance.
class CThumbnailCtrl : public wxWindow {
public:
    CThumbnailCtrl(wxWindow* pParent, wxWindowID id, const wxSize& size = wxSize(120, 100));
    /// The result file shown ("" for the background alone); repaints.
    void SetPath(const std::string& sPath);
    const std::string& GetPath() const { return m_sPath; }
    /// A result in memory shown instead of a file (null: the file again); repaints.
    void SetResult(CResData* pResult);
    /// Paints the picture into the bitmap (the window's size), as a paint does.
    void PaintTo(wxBitmap& bitmap);
    CGraphicsSupport& Support() { return m_support; }

private:
    void OnPaint(wxPaintEvent& e);

    std::string m_sPath;
    CResData* m_pResult = nullptr;
    CGraphicsSupport m_support;
    wxBitmap m_cache;
};
