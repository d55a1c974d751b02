#pragma once
// The plot drawing surfaces on wxWidgets device contexts: the screen image (a 32-bit bitmap whose
// single pixels are written straight into its memory), a page of a print job and an SVG file.
// Every wx pen, brush, font and bitmap belongs to one surface object and dies with it.

#include "plotting/PlotSurface.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class wxSVGFileDC;

/// Drawing on any wx device context.
class CWxDCSurface : public IPlotSurface {
public:
    CWxDCSurface(wxDC& dc, int32_t nWidth, int32_t nHeight, int32_t nPpiX, int32_t nPpiY, bool bPrinter,
                 bool bAntialias);
    ~CWxDCSurface() override;

    int32_t Width() const override { return m_nWidth; }
    int32_t Height() const override { return m_nHeight; }
    int32_t PpiX() const override { return m_nPpiX; }
    int32_t PpiY() const override { return m_nPpiY; }
    bool IsPrinter() const override { return m_bPrinter; }

    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const SPen& pen) override;
    void Polygon(const SDevPoint* pts, size_t n, const SPen& pen, const SBrush& brush) override;
    void Rectangle(const SDevRect& r, const SPen& pen, const SBrush& brush) override;
    void Ellipse(const SDevRect& r, const SPen& pen, const SBrush& brush) override;
    void RoundRect(const SDevRect& r, int32_t cornerW, int32_t cornerH, const SPen& pen,
                   const SBrush& brush) override;
    void Text(std::string_view text, const SFontSpec& font, int32_t x, int32_t y, PlotColor color,
              const SDevRect& clip) override;
    void TextOfExtent(std::string_view text, const SFontSpec& font, int32_t x, int32_t y, PlotColor color,
                      const SDevRect& clip, int32_t cx, int32_t cy) override;
    void TextExtent(std::string_view text, const SFontSpec& font, int32_t& cx, int32_t& cy) override;
    SFontMetrics FontMetrics(const SFontSpec& font) override;
    void Pixels(const SDevPoint* pts, size_t n, PlotColor color) override;
    void Glyph(const SGlyphSpan* spans, size_t n, int32_t x, int32_t y, PlotColor color,
               const SDevRect& clip) override;

protected:
    /// Called before every primitive drawn through the device context.
    virtual void BeforeDraw() {}
    /// Draws the pending run of joined lines (consecutive lines of one pen, each starting where
    /// the last ended, go to the device context as one polyline).
    void FlushLines();
    /// Forgets the pending lines (their device context is going away).
    void DropLines()
    {
        m_Poly.clear();
        m_bPolyEndPixel = false;
    }
    /// The pen and brush the device context holds are no longer known.
    void ForgetSelection() { m_bSelected = false; }
    /// Whether one pixel is the end point of the pending lines in their colour: the drawing
    /// context closes each line with its end pixel, which the next joined line starts on; only the
    /// last one is drawn (when the lines are).
    bool AbsorbEndPixel(const SDevPoint* pts, size_t n, PlotColor color);
    /// Applies the antialiasing choice to the device context's graphics context.
    void ApplyAntialias();
    /// Without antialiasing: smoothing on for the texts that follow, or off again for shapes.
    void SmoothText(bool bSmooth);
    /// Fills one-pixel-high rows (top == bottom) in the colour, with a transparent pen: as one
    /// path through the graphics context where the DC has one, else a rectangle a row.
    void FillRows(const std::vector<SDevRect>& rows, PlotColor color);
    wxDC& m_dc;

private:
    struct SFontEntry {
        wxFont font;
        SFontMetrics metrics;
    };
    SFontEntry& Font(const SFontSpec& spec);
    SFontEntry& FindFont(const SFontSpec& spec);
    void UseFont(const wxFont& font);
    /// A text in the font and colour, clipped to `pClip` when given.
    void DrawTextAt(std::string_view text, const SFontSpec& font, int32_t x, int32_t y, PlotColor color,
                    const SDevRect* pClip);
    void Select(const SPen& pen, const SBrush& brush);
    /// The pending lines first, then the derived surface's own pending output.
    void Prepare()
    {
        FlushLines();
        BeforeDraw();
    }

    int32_t m_nWidth, m_nHeight, m_nPpiX, m_nPpiY;
    bool m_bPrinter;
    bool m_bAntialias;
    bool m_bSmoothText = false;
    std::map<std::string, SFontEntry> m_Fonts;
    SFontEntry* m_pLastFont = nullptr;
    SFontSpec m_LastFontSpec;
    std::vector<wxPoint> m_Poly;
    SPen m_PolyPen;
    bool m_bPolyEndPixel = false;
    bool m_bSelected = false;
    SPen m_SelPen;
    SBrush m_SelBrush;
};

namespace wxplot_detail {
/// Device contexts that must exist before the drawing base is built.
struct SMemDCHolder {
    SMemDCHolder(int32_t nWidth, int32_t nHeight);
    wxBitmap m_Bitmap;
    std::unique_ptr<wxMemoryDC> m_pMemDC;
};
struct SSvgHolder {
    SSvgHolder(const std::string& sTemp, int32_t nWidth, int32_t nHeight, int32_t nPpi);
    std::string m_sTemp;
    std::unique_ptr<wxSVGFileDC> m_pSvg;
};
} // namespace wxplot_detail

/// The screen image: a 32-bit bitmap of the pane's size; antialiasing off, so markers, one-pixel
/// dotted grids and clip edges are exact. Single pixels and marker glyphs are gathered and drawn
/// before the next primitive (or when the image is taken): a few through the device context, many
/// straight into the image's memory in one pass. The device context keeps its bitmap meanwhile,
/// so texts can be measured between markers.
class CWxBitmapSurface : private wxplot_detail::SMemDCHolder, public CWxDCSurface {
public:
    CWxBitmapSurface(int32_t nWidth, int32_t nHeight, int32_t nPpi = 96);
    ~CWxBitmapSurface() override;

    void Pixels(const SDevPoint* pts, size_t n, PlotColor color) override;
    void Glyph(const SGlyphSpan* spans, size_t n, int32_t x, int32_t y, PlotColor color,
               const SDevRect& clip) override;
    /// Writes the gathered pixels; the bitmap then shows everything drawn so far.
    void Flush();
    const wxBitmap& GetBitmap();
    /// The device context that holds the bitmap (a copy to the screen blits from it).
    wxMemoryDC& GetMemDC() { return *m_pMemDC; }
    wxImage GetImage();
    /// Saves the image as PNG; false when it cannot be written.
    bool SavePng(const std::string& sPath);

protected:
    void BeforeDraw() override { Flush(); }

private:
    /// Pixels m_Pending[begin, end) or glyph rows m_Spans[begin, end) about (x, y) within clip.
    struct SPendingOp {
        PlotColor color;
        bool bGlyph;
        size_t begin, end;
        int32_t x, y;
        SDevRect clip;
    };
    std::vector<SPendingOp> m_Ops;
    std::vector<SDevPoint> m_Pending;
    std::vector<SGlyphSpan> m_Spans;
    size_t m_nPendingPixels = 0;
};

/// A page of a print job: the device context wxPrintout hands out, at the printer's resolution
/// (known during the job only). Antialiasing on.
class CWxPrinterSurface : public CWxDCSurface {
public:
    CWxPrinterSurface(wxDC& dc, int32_t nPpiX, int32_t nPpiY);
};

/// An SVG file of the given size in pixels; written when Finish is called (replacing the target
/// safely) and deleted otherwise. Antialiasing is left to the viewer of the file.
class CWxSvgSurface : private wxplot_detail::SSvgHolder, public CWxDCSurface {
public:
    CWxSvgSurface(const std::string& sPath, int32_t nWidth, int32_t nHeight, int32_t nPpi = 96);
    ~CWxSvgSurface() override;
    /// Completes the file and moves it over the target (nothing may be drawn afterwards); throws the
    /// file error when that fails.
    void Finish();

private:
    std::string m_sTarget;
    bool m_bFinished = false;
};

/// The Esc poll of a drawing: runs pending paint and timer events only (other input waits until
/// the drawing ends) and answers whether Esc is held down.
bool PollDrawingEscapeWx();
