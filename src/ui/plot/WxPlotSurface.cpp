#include "ui/plot/WxPlotSurface.h"

#include "platform/SafeSave.h"

#include <wx/app.h>
#include <wx/dcsvg.h>
#include <wx/evtloop.h>
#include <wx/graphics.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

namespace {

wxColour ToWx(PlotColor c)
{
    return wxColour(static_cast<unsigned char>((c >> 16) & 0xFF), static_cast<unsigned char>((c >> 8) & 0xFF),
                    static_cast<unsigned char>(c & 0xFF));
}

wxString Utf8(std::string_view s)
{
    return wxString::FromUTF8(s.data(), s.size());
}

/// Fewer pending pixels than this go through the device context.
constexpr size_t kDirectThreshold = 2048;

/// A dotted pen is one pixel on, one off, whatever the width.
wxDash g_Dots[2] = {1, 1};
/// Dash, gap, dot, gap, dot, gap (in pen widths).
wxDash g_DashDotDot[6] = {6, 2, 1, 2, 1, 2};

} // namespace

// --- any device context ---

CWxDCSurface::CWxDCSurface(wxDC& dc, int32_t nWidth, int32_t nHeight, int32_t nPpiX, int32_t nPpiY,
                           bool bPrinter, bool bAntialias)
    : m_dc(dc), m_nWidth(nWidth), m_nHeight(nHeight), m_nPpiX(std::max(1, nPpiX)),
      m_nPpiY(std::max(1, nPpiY)), m_bPrinter(bPrinter), m_bAntialias(bAntialias)
{
    ApplyAntialias();
    m_dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
}

CWxDCSurface::~CWxDCSurface()
{
    // Lines still pending reach a printer page or an SVG file whose device context outlives this.
    FlushLines();
}

void CWxDCSurface::ApplyAntialias()
{
    if (wxGraphicsContext* gc = m_dc.GetGraphicsContext())
        gc->SetAntialiasMode(m_bAntialias ? wxANTIALIAS_DEFAULT : wxANTIALIAS_NONE);
    m_bSmoothText = false;
}

void CWxDCSurface::SmoothText(bool bSmooth)
{
    // Without antialiasing the toolkit draws glyphs at unhinted places in whole pixels, so runs
    // of digits run into each other: texts are smoothed while shapes stay exact.
    if (m_bAntialias || bSmooth == m_bSmoothText)
        return;
    if (wxGraphicsContext* gc = m_dc.GetGraphicsContext()) {
        gc->SetAntialiasMode(bSmooth ? wxANTIALIAS_DEFAULT : wxANTIALIAS_NONE);
        m_bSmoothText = bSmooth;
    }
}

void CWxDCSurface::Select(const SPen& pen, const SBrush& brush)
{
    if (m_bSelected && pen == m_SelPen && brush.bSolid == m_SelBrush.bSolid &&
        (!brush.bSolid || brush.color == m_SelBrush.color))
        return;
    m_bSelected = true;
    m_SelPen = pen;
    m_SelBrush = brush;
    if (pen.style == EPenStyle::None) {
        m_dc.SetPen(*wxTRANSPARENT_PEN);
    } else {
        wxPen p(ToWx(pen.color), std::max(1, pen.width),
                pen.style == EPenStyle::Dot ? wxPENSTYLE_USER_DASH : wxPENSTYLE_SOLID);
        if (pen.style == EPenStyle::Dot)
            p.SetDashes(2, g_Dots);
        else if (pen.style == EPenStyle::Dash)
            p.SetStyle(wxPENSTYLE_LONG_DASH);
        else if (pen.style == EPenStyle::DashDot)
            p.SetStyle(wxPENSTYLE_DOT_DASH);
        else if (pen.style == EPenStyle::DashDotDot) {
            p.SetStyle(wxPENSTYLE_USER_DASH);
            p.SetDashes(6, g_DashDotDot);
        }
        p.SetCap(wxCAP_BUTT);
        m_dc.SetPen(p);
    }
    if (brush.bSolid)
        m_dc.SetBrush(wxBrush(ToWx(brush.color)));
    else
        m_dc.SetBrush(*wxTRANSPARENT_BRUSH);
}

void CWxDCSurface::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const SPen& pen)
{
    if (m_Poly.size() >= 2 && pen == m_PolyPen && m_Poly.back().x == x1 && m_Poly.back().y == y1) {
        // The end pixel of the last line is where this one starts.
        m_Poly.emplace_back(x2, y2);
        m_bPolyEndPixel = false;
        return;
    }
    Prepare();
    m_PolyPen = pen;
    m_Poly.assign({wxPoint(x1, y1), wxPoint(x2, y2)});
}

void CWxDCSurface::FlushLines()
{
    // Every shape, pixel and glyph is drawn after this.
    SmoothText(false);
    if (m_Poly.size() < 2)
        return;
    Select(m_PolyPen, SBrush{});
    if (m_Poly.size() == 2)
        m_dc.DrawLine(m_Poly[0], m_Poly[1]);
    else
        m_dc.DrawLines(static_cast<int>(m_Poly.size()), m_Poly.data());
    const wxPoint end = m_Poly.back();
    const bool bEnd = m_bPolyEndPixel;
    const PlotColor color = m_PolyPen.color;
    m_Poly.clear();
    m_bPolyEndPixel = false;
    if (bEnd) {
        const SDevPoint p{end.x, end.y};
        Pixels(&p, 1, color);
    }
}

bool CWxDCSurface::AbsorbEndPixel(const SDevPoint* pts, size_t n, PlotColor color)
{
    if (n != 1 || m_Poly.size() < 2 || color != m_PolyPen.color || m_PolyPen.style != EPenStyle::Solid ||
        m_PolyPen.width != 1 || pts[0].x != m_Poly.back().x || pts[0].y != m_Poly.back().y)
        return false;
    m_bPolyEndPixel = true;
    return true;
}

void CWxDCSurface::Polygon(const SDevPoint* pts, size_t n, const SPen& pen, const SBrush& brush)
{
    if (n < 2)
        return;
    Prepare();
    Select(pen, brush);
    std::vector<wxPoint> p(n);
    for (size_t i = 0; i < n; ++i)
        p[i] = wxPoint(pts[i].x, pts[i].y);
    m_dc.DrawPolygon(static_cast<int>(n), p.data(), 0, 0, wxWINDING_RULE);
}

void CWxDCSurface::Rectangle(const SDevRect& r, const SPen& pen, const SBrush& brush)
{
    if (r.IsEmpty())
        return;
    Prepare();
    Select(pen, brush);
    m_dc.DrawRectangle(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void CWxDCSurface::Ellipse(const SDevRect& r, const SPen& pen, const SBrush& brush)
{
    if (r.IsEmpty())
        return;
    Prepare();
    Select(pen, brush);
    m_dc.DrawEllipse(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void CWxDCSurface::RoundRect(const SDevRect& r, int32_t cornerW, int32_t cornerH, const SPen& pen,
                             const SBrush& brush)
{
    if (r.IsEmpty())
        return;
    Prepare();
    Select(pen, brush);
    const double radius = std::max(0, std::min(cornerW, cornerH)) / 2.0;
    m_dc.DrawRoundedRectangle(r.left, r.top, r.right - r.left, r.bottom - r.top, radius);
}

CWxDCSurface::SFontEntry& CWxDCSurface::Font(const SFontSpec& spec)
{
    // Consecutive texts mostly share one font.
    if (m_pLastFont && spec.face == m_LastFontSpec.face && spec.height == m_LastFontSpec.height &&
        spec.weight == m_LastFontSpec.weight && spec.italic == m_LastFontSpec.italic)
        return *m_pLastFont;
    SFontEntry& e = FindFont(spec);
    m_pLastFont = &e;
    m_LastFontSpec = spec;
    return e;
}

void CWxDCSurface::UseFont(const wxFont& font)
{
    // Selecting a font again rebuilds the graphics context's font: only a change is applied.
    if (!(m_dc.GetFont() == font))
        m_dc.SetFont(font);
}

CWxDCSurface::SFontEntry& CWxDCSurface::FindFont(const SFontSpec& spec)
{
    std::ostringstream key;
    key << spec.face << '|' << spec.height << '|' << spec.weight << '|' << spec.italic;
    auto it = m_Fonts.find(key.str());
    if (it != m_Fonts.end())
        return it->second;
    // Height 0: the program's default of 10 points at the surface's resolution.
    const int32_t px = spec.height > 0 ? spec.height : std::max(1, 10 * m_nPpiY / 72);
    wxFontInfo info(wxSize(0, px));
    info.FaceName(spec.face).Family(spec.face == "Courier New" ? wxFONTFAMILY_TELETYPE : wxFONTFAMILY_SWISS);
    if (spec.weight >= 600)
        info.Bold();
    if (spec.italic)
        info.Italic();
    SFontEntry e{wxFont(info), {}};
    // wx has no widest-character query: measure a fixed set once per font.
    m_dc.SetFont(e.font);
    wxCoord w = 0, h = 0, descent = 0;
    m_dc.GetTextExtent(wxS("Mg"), &w, &h, &descent);
    e.metrics.height = h;
    e.metrics.ascent = h - descent;
    int32_t widest = 0;
    for (const wxChar* c = wxS("MWmw@%#0123456789QGOD"); *c; ++c) {
        wxCoord cw = 0, ch = 0;
        m_dc.GetTextExtent(wxString(*c), &cw, &ch);
        widest = std::max<int32_t>(widest, cw);
    }
    e.metrics.maxCharWidth = widest;
    int32_t widestAscii = 0;
    for (wxChar c = 0x20; c < 0x7F; ++c) {
        wxCoord cw = 0, ch = 0;
        m_dc.GetTextExtent(wxString(c), &cw, &ch);
        widestAscii = std::max<int32_t>(widestAscii, cw);
    }
    e.metrics.asciiWidth = widestAscii;
    return m_Fonts.emplace(key.str(), std::move(e)).first->second;
}

void CWxDCSurface::Text(std::string_view text, const SFontSpec& font, int32_t x, int32_t y, PlotColor color,
                        const SDevRect& clip)
{
    if (clip.IsEmpty())
        return;
    DrawTextAt(text, font, x, y, color, &clip);
}

void CWxDCSurface::TextOfExtent(std::string_view text, const SFontSpec& font, int32_t x, int32_t y,
                                PlotColor color, const SDevRect& clip, int32_t cx, int32_t cy)
{
    if (clip.IsEmpty())
        return;
    // Well inside the clip (a margin of half its height for the ink beyond the box), the clip
    // changes no pixel of an unrotated text.
    const int32_t m = std::max(2, cy / 2);
    const bool bInside = font.escapement == 0 && cx >= 0 && cy >= 0 && x - m >= clip.left &&
                         y - m >= clip.top && x + cx + m <= clip.right && y + cy + m <= clip.bottom;
    DrawTextAt(text, font, x, y, color, bInside ? nullptr : &clip);
}

void CWxDCSurface::DrawTextAt(std::string_view text, const SFontSpec& font, int32_t x, int32_t y,
                              PlotColor color, const SDevRect* pClip)
{
    Prepare();
    SmoothText(true);
    SFontEntry& f = Font(font);
    UseFont(f.font);
    if (const wxColour c = ToWx(color); !(m_dc.GetTextForeground() == c))
        m_dc.SetTextForeground(c);
    std::optional<wxDCClipper> clipper;
    if (pClip)
        clipper.emplace(
            m_dc, wxRect(pClip->left, pClip->top, pClip->right - pClip->left, pClip->bottom - pClip->top));
    const wxString s = Utf8(text);
    if (font.escapement != 0) {
        m_dc.DrawRotatedText(s, x, y, font.escapement / 10.0);
        return;
    }
    // A DC drawing through a graphics context measures each text again after drawing it, only to
    // widen a bounding box nothing here reads; a one-line text on a transparent background goes to
    // the context (font, colour and clip are the DC's) with the same pixels.
    wxGraphicsContext* gc = m_dc.GetGraphicsContext();
    if (gc && m_dc.GetBackgroundMode() == wxBRUSHSTYLE_TRANSPARENT && m_dc.GetLogicalFunction() == wxCOPY &&
        s.find('\n') == wxString::npos)
        gc->DrawText(s, x, y);
    else
        m_dc.DrawText(s, x, y);
}

void CWxDCSurface::TextExtent(std::string_view text, const SFontSpec& font, int32_t& cx, int32_t& cy)
{
    SFontEntry& f = Font(font);
    UseFont(f.font);
    wxCoord w = 0, h = 0;
    m_dc.GetTextExtent(Utf8(text), &w, &h);
    cx = w;
    cy = h;
}

SFontMetrics CWxDCSurface::FontMetrics(const SFontSpec& font)
{
    return Font(font).metrics;
}

void CWxDCSurface::Pixels(const SDevPoint* pts, size_t n, PlotColor color)
{
    if (AbsorbEndPixel(pts, n, color))
        return;
    Prepare();
    ForgetSelection();
    m_dc.SetPen(wxPen(ToWx(color), 1));
    for (size_t i = 0; i < n; ++i)
        m_dc.DrawPoint(pts[i].x, pts[i].y);
}

void CWxDCSurface::Glyph(const SGlyphSpan* spans, size_t n, int32_t x, int32_t y, PlotColor color,
                         const SDevRect& clip)
{
    // The visible part of each row, as the pixels would be cut.
    wxGraphicsContext* gc = m_dc.GetGraphicsContext();
    std::vector<SDevRect> rows;
    size_t nPixels = 0;
    if (gc && m_dc.GetLogicalFunction() == wxCOPY)
        for (size_t i = 0; i < n; ++i) {
            const int32_t py = y + spans[i].dy;
            const int32_t x0 = std::max(x + spans[i].x0, clip.left),
                          x1 = std::min(x + spans[i].x1, clip.right);
            if (py < clip.top || py > clip.bottom || x0 > x1)
                continue;
            rows.push_back({x0, py, x1, py});
            nPixels += static_cast<size_t>(x1 - x0 + 1);
        }
    // A DC drawing through a graphics context sets a pixel as a filled square, with a brush and a
    // pen made and put back for each; the rows as one filled path give the same pixels. A single
    // pixel goes as a pixel (it may close the pending lines).
    if (nPixels < 2) {
        IPlotSurface::Glyph(spans, n, x, y, color, clip);
        return;
    }
    Prepare();
    ForgetSelection();
    FillRows(rows, color);
}

void CWxDCSurface::FillRows(const std::vector<SDevRect>& rows, PlotColor color)
{
    m_dc.SetPen(*wxTRANSPARENT_PEN);
    m_dc.SetBrush(wxBrush(ToWx(color)));
    wxGraphicsContext* gc = m_dc.GetGraphicsContext();
    if (!gc) {
        for (const SDevRect& r : rows)
            m_dc.DrawRectangle(r.left, r.top, r.right - r.left + 1, 1);
        return;
    }
    // one filled path: the same pixels as a rectangle a row (the context has the DC's brush)
    if (rows.empty())
        return;
    wxGraphicsPath path = gc->CreatePath();
    for (const SDevRect& r : rows)
        path.AddRectangle(r.left, r.top, r.right - r.left + 1, 1);
    gc->FillPath(path, wxWINDING_RULE);
}

// --- the screen image ---

wxplot_detail::SMemDCHolder::SMemDCHolder(int32_t nWidth, int32_t nHeight)
    : m_Bitmap(std::max(1, nWidth), std::max(1, nHeight), 32),
      m_pMemDC(std::make_unique<wxMemoryDC>(m_Bitmap))
{}

wxplot_detail::SSvgHolder::SSvgHolder(const std::string& sTemp, int32_t nWidth, int32_t nHeight, int32_t nPpi)
    : m_sTemp(sTemp), m_pSvg(std::make_unique<wxSVGFileDC>(wxString::FromUTF8(sTemp), nWidth, nHeight, nPpi))
{}

CWxBitmapSurface::CWxBitmapSurface(int32_t nWidth, int32_t nHeight, int32_t nPpi)
    : SMemDCHolder(nWidth, nHeight), CWxDCSurface(*m_pMemDC, nWidth, nHeight, nPpi, nPpi, false, false)
{
    m_pMemDC->SetBackground(*wxWHITE_BRUSH);
    m_pMemDC->Clear();
}

CWxBitmapSurface::~CWxBitmapSurface()
{
    FlushLines();
    m_pMemDC->SelectObject(wxNullBitmap);
}

void CWxBitmapSurface::Pixels(const SDevPoint* pts, size_t n, PlotColor color)
{
    if (n == 0 || AbsorbEndPixel(pts, n, color))
        return;
    FlushLines();
    if (m_Ops.empty() || m_Ops.back().bGlyph || m_Ops.back().color != color)
        m_Ops.push_back({color, false, m_Pending.size(), m_Pending.size(), 0, 0, {}});
    m_Pending.insert(m_Pending.end(), pts, pts + n);
    m_Ops.back().end = m_Pending.size();
    m_nPendingPixels += n;
}

void CWxBitmapSurface::Glyph(const SGlyphSpan* spans, size_t n, int32_t x, int32_t y, PlotColor color,
                             const SDevRect& clip)
{
    if (n == 0)
        return;
    FlushLines();
    m_Ops.push_back({color, true, m_Spans.size(), m_Spans.size() + n, x, y, clip});
    m_Spans.insert(m_Spans.end(), spans, spans + n);
    for (size_t i = 0; i < n; ++i)
        m_nPendingPixels += static_cast<size_t>(std::max(0, spans[i].x1 - spans[i].x0 + 1));
}

void CWxBitmapSurface::Flush()
{
    FlushLines();
    if (m_Ops.empty())
        return;
    // Flushing sets its own pens and brushes.
    ForgetSelection();
    const int w = m_Bitmap.GetWidth(), h = m_Bitmap.GetHeight();
    // The visible part of span k of a glyph op: row py, columns x0..x1 (empty when x0 > x1).
    auto clipSpan = [w, h](const SPendingOp& op, const SGlyphSpan& sp, int32_t& py, int32_t& x0,
                           int32_t& x1) {
        py = op.y + sp.dy;
        x0 = std::max({op.x + sp.x0, op.clip.left, 0});
        x1 = std::min({op.x + sp.x1, op.clip.right, w - 1});
        return py >= std::max(op.clip.top, 0) && py <= std::min(op.clip.bottom, h - 1) && x0 <= x1;
    };
    if (m_nPendingPixels < kDirectThreshold) {
        // A few pixels (line ends, a marker beside its label): through the device context, each
        // glyph row as a one-pixel-high rectangle.
        std::vector<SDevRect> rows;
        for (const SPendingOp& op : m_Ops) {
            if (!op.bGlyph) {
                m_pMemDC->SetPen(wxPen(ToWx(op.color), 1));
                for (size_t k = op.begin; k < op.end; ++k)
                    m_pMemDC->DrawPoint(m_Pending[k].x, m_Pending[k].y);
                continue;
            }
            rows.clear();
            for (size_t k = op.begin; k < op.end; ++k) {
                int32_t py = 0, x0 = 0, x1 = 0;
                if (clipSpan(op, m_Spans[k], py, x0, x1))
                    rows.push_back({x0, py, x1, py});
            }
            FillRows(rows, op.color);
        }
    } else {
        // Many pixels (markers): straight into the image memory in one pass.
        m_pMemDC->SelectObject(wxNullBitmap);
        wxImage img = m_Bitmap.ConvertToImage();
        unsigned char* d = img.GetData();
        for (const SPendingOp& op : m_Ops) {
            const unsigned char rgb[3] = {static_cast<unsigned char>((op.color >> 16) & 0xFF),
                                          static_cast<unsigned char>((op.color >> 8) & 0xFF),
                                          static_cast<unsigned char>(op.color & 0xFF)};
            auto put = [&](int32_t px, int32_t py, int32_t count) {
                unsigned char* q =
                    d + 3 * (static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px));
                for (int32_t i = 0; i < count; ++i, q += 3) {
                    q[0] = rgb[0];
                    q[1] = rgb[1];
                    q[2] = rgb[2];
                }
            };
            if (!op.bGlyph) {
                for (size_t k = op.begin; k < op.end; ++k) {
                    const SDevPoint& p = m_Pending[k];
                    if (p.x >= 0 && p.y >= 0 && p.x < w && p.y < h)
                        put(p.x, p.y, 1);
                }
                continue;
            }
            for (size_t k = op.begin; k < op.end; ++k) {
                int32_t py = 0, x0 = 0, x1 = 0;
                if (clipSpan(op, m_Spans[k], py, x0, x1))
                    put(x0, py, x1 - x0 + 1);
            }
        }
        m_Bitmap = wxBitmap(img, 32);
        m_pMemDC->SelectObject(m_Bitmap);
        ApplyAntialias();
    }
    m_Ops.clear();
    m_Pending.clear();
    m_Spans.clear();
    m_nPendingPixels = 0;
}

const wxBitmap& CWxBitmapSurface::GetBitmap()
{
    Flush();
    return m_Bitmap;
}

wxImage CWxBitmapSurface::GetImage()
{
    Flush();
    m_pMemDC->SelectObject(wxNullBitmap);
    wxImage img = m_Bitmap.ConvertToImage();
    m_pMemDC->SelectObject(m_Bitmap);
    ApplyAntialias();
    return img;
}

bool CWxBitmapSurface::SavePng(const std::string& sPath)
{
    wxImage img = GetImage();
    if (!img.IsOk())
        return false;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    return img.SaveFile(wxString::FromUTF8(sPath), wxBITMAP_TYPE_PNG);
}

// --- printer ---

CWxPrinterSurface::CWxPrinterSurface(wxDC& dc, int32_t nPpiX, int32_t nPpiY)
    : CWxDCSurface(dc, dc.GetSize().GetWidth(), dc.GetSize().GetHeight(), nPpiX, nPpiY, true, true)
{}

// --- SVG file ---

namespace {

std::string TempBeside(const std::string& sPath)
{
    const std::filesystem::path p(sPath);
    std::random_device rd;
    char buf[32];
    std::snprintf(buf, sizeof buf, ".%08x.svg.part", static_cast<unsigned>(rd()));
    return (p.parent_path() / ("." + p.filename().string() + buf)).string();
}

} // namespace

CWxSvgSurface::CWxSvgSurface(const std::string& sPath, int32_t nWidth, int32_t nHeight, int32_t nPpi)
    : SSvgHolder(TempBeside(sPath), nWidth, nHeight, nPpi),
      CWxDCSurface(*m_pSvg, nWidth, nHeight, nPpi, nPpi, false, true), m_sTarget(sPath)
{}

CWxSvgSurface::~CWxSvgSurface()
{
    // An unfinished file is deleted: its pending lines go nowhere.
    DropLines();
    m_pSvg.reset();
    if (!m_bFinished) {
        std::error_code ec;
        std::filesystem::remove(m_sTemp, ec);
    }
}

void CWxSvgSurface::Finish()
{
    FlushLines();
    m_pSvg.reset(); // writes the closing tags
    std::ifstream in(m_sTemp, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    in.close();
    std::error_code ec;
    std::filesystem::remove(m_sTemp, ec);
    m_bFinished = true;
    plat::SafeSaveBytes(m_sTarget, ss.str(), false, plat::ELinkTarget::writeThrough);
}

// --- Esc poll ---

bool PollDrawingEscapeWx()
{
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_TIMER);
    return wxGetKeyState(WXK_ESCAPE);
}
