// Markers on the context: symbols at points, the marker cache of glyph strips by size, and the
// run of markers and labels drawn as one batch.

#include "plotting/UserDC.h"

#include "base/Assert.h"
#include "numeric/MathUtils.h"
#include "plotting/MarkerGlyphs.h"
#include "plotting/UserDCParts.h"

#include <algorithm>
#include <charconv>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace userdc_parts;

CSymbolCache& CUserDC::SymbolCache()
{
    static CSymbolCache cache;
    return cache;
}

bool CUserDC::DrawSymbol(const CFloatPoint& p, int32_t nSymbol)
{
    return DrawSymbol(p, nSymbol, CurrentColorValue());
}

bool CUserDC::DrawSymbol(const CFloatPoint& p, int32_t nSymbol, PlotColor color)
{
    return DrawSymbolAt(WindowToDevice(p), nSymbol, color);
}

bool CUserDC::DrawSymbolAt(const SDevPoint& d, int32_t nSymbol)
{
    return DrawSymbolAt(d, nSymbol, CurrentColorValue());
}

bool CUserDC::DrawSymbolAt(const SDevPoint& d, int32_t nSymbol, PlotColor color)
{
    const bool bInside = d.x >= m_ClipRect.left && d.x <= m_ClipRect.right && d.y >= m_ClipRect.top &&
                         d.y <= m_ClipRect.bottom;
    if (m_bPrinter && nSymbol == 34) {
        if (!bInside)
            return false;
        const int32_t h = m_nSymbolPels / 8;
        m_Surface.Ellipse({d.x - h, d.y - h, d.x + h + 1, d.y + h + 1}, m_CurPen, m_CurBrush);
        return true;
    }
    if (m_bPrinter && nSymbol == 32) {
        if (!bInside)
            return false;
        const int32_t h = m_nSymbolPels / 4;
        m_Surface.Ellipse({d.x - h, d.y - h, d.x + h + 1, d.y + h + 1}, SPen{EPenStyle::Solid, color, 1},
                          SBrush{});
        return true;
    }
    return SymbolCache().DrawSymbol(d.x, d.y, m_nSymbolPels, nSymbol, *this, color);
}

// --- the marker cache ---

namespace {

struct SGlyphStrip {
    int32_t size = 0;
    int32_t count = 0;
    int32_t width = 0;
    std::vector<uint8_t> bits; // width x size, 1 a marker pixel
    /// For each glyph, its marker pixels as row runs about the centre.
    std::vector<std::vector<SGlyphSpan>> spans;
};

/// Parses one compiled-in text bitmap; a damaged one gives an empty strip.
SGlyphStrip ParseStrip(const char* text, int32_t size)
{
    SGlyphStrip s;
    std::string_view v(text);
    auto skipSpace = [&] {
        while (!v.empty() &&
               (v.front() == ' ' || v.front() == '\n' || v.front() == '\r' || v.front() == '\t'))
            v.remove_prefix(1);
    };
    auto number = [&](int32_t& n) {
        skipSpace();
        const auto r = std::from_chars(v.data(), v.data() + v.size(), n);
        if (r.ec != std::errc())
            return false;
        v.remove_prefix(static_cast<size_t>(r.ptr - v.data()));
        return true;
    };
    if (v.substr(0, 2) != "P1")
        return s;
    v.remove_prefix(2);
    int32_t w = 0, h = 0;
    if (!number(w) || !number(h) || h != size || w <= 0 || w % size != 0)
        return s;
    std::vector<uint8_t> bits;
    bits.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (char ch : v) {
        if (ch == '0' || ch == '1')
            bits.push_back(ch == '1' ? 1 : 0);
        else if (ch != ' ' && ch != '\n' && ch != '\r' && ch != '\t')
            return s;
    }
    if (bits.size() != static_cast<size_t>(w) * static_cast<size_t>(h))
        return s;
    s.size = size;
    s.width = w;
    s.count = w / size;
    s.bits = std::move(bits);
    s.spans.resize(static_cast<size_t>(s.count));
    const auto bit = [&](int32_t k, int32_t r, int32_t c) {
        return s.bits[static_cast<size_t>(r) * static_cast<size_t>(w) + static_cast<size_t>(k * size + c)] !=
               0;
    };
    for (int32_t k = 0; k < s.count; ++k)
        for (int32_t r = 0; r < size; ++r)
            for (int32_t c = 0; c < size;) {
                if (!bit(k, r, c)) {
                    ++c;
                    continue;
                }
                int32_t e = c;
                while (e + 1 < size && bit(k, r, e + 1))
                    ++e;
                s.spans[static_cast<size_t>(k)].push_back({static_cast<int16_t>(r - size / 2),
                                                           static_cast<int16_t>(c - size / 2),
                                                           static_cast<int16_t>(e - size / 2)});
                c = e + 1;
            }
    return s;
}

const std::array<SGlyphStrip, CSymbolCache::NUM_SIZES>& Strips()
{
    static const std::array<SGlyphStrip, CSymbolCache::NUM_SIZES> strips = [] {
        std::array<SGlyphStrip, CSymbolCache::NUM_SIZES> a;
        for (size_t i = 0; i < a.size(); ++i)
            a[i] = ParseStrip(kMarkerGlyphPbm[i], CSymbolCache::SIZES[i]);
        return a;
    }();
    return strips;
}

} // namespace

int32_t CSymbolCache::GetClosest(int32_t nPels)
{
    int32_t best = -1;
    int64_t bestDist = 1001;
    for (int32_t i = 0; i < NUM_SIZES; ++i) {
        const int64_t dist = std::llabs(static_cast<int64_t>(nPels) - SIZES[static_cast<size_t>(i)]);
        if (dist < bestDist) {
            bestDist = dist;
            best = i;
        }
    }
    return best;
}

bool CSymbolCache::SelectSize(int32_t nPels)
{
    if (nPels == m_nLastRequest && m_nCrtFont >= 0)
        return true;
    m_nLastRequest = nPels;
    m_nCrtFont = GetClosest(nPels);
    if (m_nCrtFont < 0)
        return false;
    return VCHECK_EXPR(Strips()[static_cast<size_t>(m_nCrtFont)].count > 0, "m_bitmaps[ m_nCrtFont ] != NULL",
                       "CSymbolCache::LoadSize 3");
}

int32_t CSymbolCache::GetNoOfGlyphs()
{
    int32_t n = INT32_MAX;
    for (const auto& s : Strips())
        n = std::min(n, s.count);
    return n;
}

bool CSymbolCache::IsGlyphPixel(int32_t nSize, int32_t nSymbol, int32_t col, int32_t row)
{
    if (nSize < 0 || nSize >= NUM_SIZES)
        return false;
    const SGlyphStrip& s = Strips()[static_cast<size_t>(nSize)];
    if (nSymbol < 0 || nSymbol >= s.count || col < 0 || col >= s.size || row < 0 || row >= s.size)
        return false;
    return s.bits[static_cast<size_t>(row) * static_cast<size_t>(s.width) +
                  static_cast<size_t>(nSymbol * s.size + col)] != 0;
}

bool CSymbolCache::DrawSymbol(int32_t x, int32_t y, int32_t nPels, int32_t nSymbol, CUserDC& dc)
{
    return Draw(x, y, nPels, nSymbol, dc,
                CUserDC::GetColor(static_cast<int32_t>(Idx(CUserDC::GetCurColor()))));
}

bool CSymbolCache::DrawSymbol(int32_t x, int32_t y, int32_t nPels, int32_t nSymbol, CUserDC& dc,
                              PlotColor color)
{
    return Draw(x, y, nPels, nSymbol, dc, color);
}

bool CSymbolCache::Draw(int32_t x, int32_t y, int32_t nPels, int32_t nSymbol, CUserDC& dc, PlotColor color)
{
    if (!SelectSize(nPels))
        return false;
    const SGlyphStrip& s = Strips()[static_cast<size_t>(m_nCrtFont)];
    if (s.count == 0)
        return false;
    // Glyph indices come from data (segment and level numbers): one beyond the strip draws glyph 0.
    const int32_t k = (nSymbol >= 0 && nSymbol < s.count) ? nSymbol : 0;
    const auto& spans = s.spans[static_cast<size_t>(k)];
    dc.DrawGlyph(spans.data(), spans.size(), x, y, s.size / 2, color);
    return true;
}

void CUserDC::CPointRun::SMarkers::ToDeviceBlock(const float* xs, const float* ys, size_t n, float fAdd,
                                                 int32_t* dx, int32_t* dy, int32_t* lx) const
{
    const auto One = [&](size_t k) {
        const SDevPoint d = ToDevice(xs[k], ys[k]);
        dx[k] = d.x;
        dy[k] = d.y;
        if (lx)
            lx[k] = ToDeviceX(xs[k] + fAdd);
    };
    size_t i = 0;
#if defined(__SSE2__)
    // Four points at a time through the same single and double steps; a lane outside the plain
    // rounding range (negative, huge, NaN) is rounded alone.
    const __m128 wl = _mm_set1_ps(fWinLeft), wb = _mm_set1_ps(fWinBottom), sx = _mm_set1_ps(fScaleX),
                 sy = _mm_set1_ps(fScaleY), vl = _mm_set1_ps(fVpLeft), vb = _mm_set1_ps(fVpBottom),
                 add = _mm_set1_ps(fAdd);
    const __m128d dw = _mm_set1_pd(dDevWidth), dh = _mm_set1_pd(dDevHeight), zero = _mm_setzero_pd(),
                  limit = _mm_set1_pd(1.0e9), half = _mm_set1_pd(0.5);
    const __m128i ox = _mm_set1_epi32(nOrgX), hy = _mm_set1_epi32(nDevHeightPels + nOrgY);
    // Round(v * scale) of four single values; false when a lane needs the full rounding.
    const auto round4 = [&](__m128 v, __m128d scale, __m128i& out) {
        const __m128d lo = _mm_mul_pd(_mm_cvtps_pd(v), scale);
        const __m128d hi = _mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(v, v)), scale);
        const int ok = _mm_movemask_pd(_mm_and_pd(_mm_cmpge_pd(lo, zero), _mm_cmple_pd(lo, limit))) &
                       _mm_movemask_pd(_mm_and_pd(_mm_cmpge_pd(hi, zero), _mm_cmple_pd(hi, limit)));
        out = _mm_unpacklo_epi64(_mm_cvttpd_epi32(_mm_add_pd(lo, half)),
                                 _mm_cvttpd_epi32(_mm_add_pd(hi, half)));
        return ok == 3;
    };
    for (; i + 4 <= n; i += 4) {
        const __m128 x = _mm_loadu_ps(xs + i), y = _mm_loadu_ps(ys + i);
        const __m128 vx = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(x, wl), sx), vl);
        const __m128 vy = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(y, wb), sy), vb);
        __m128i rx, ry, rl;
        // both roundings run: each fills its own output
        const bool okX = round4(vx, dw, rx);
        const bool okY = round4(vy, dh, ry);
        bool ok = okX && okY;
        if (lx)
            ok &= round4(_mm_add_ps(_mm_mul_ps(_mm_sub_ps(_mm_add_ps(x, add), wl), sx), vl), dw, rl);
        if (!ok) {
            for (size_t k = i; k < i + 4; ++k)
                One(k);
            continue;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dx + i), _mm_add_epi32(rx, ox));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dy + i), _mm_sub_epi32(hy, ry));
        if (lx)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(lx + i), _mm_add_epi32(rl, ox));
    }
#endif
    for (; i < n; ++i)
        One(i);
}

CUserDC::CPointRun::CPointRun(CUserDC& dc, int32_t nSymbol)
    : m_dc(dc), m_Markers{dc.m_Window.left,
                          dc.m_Window.bottom,
                          dc.m_fScaleX,
                          dc.m_fScaleY,
                          dc.m_Viewport.left,
                          dc.m_Viewport.bottom,
                          static_cast<double>(dc.m_fDevWidth),
                          static_cast<double>(dc.m_fDevHeight),
                          nint(dc.m_fDevHeight),
                          dc.m_nOrgX,
                          dc.m_nOrgY,
                          std::min(dc.m_Window.left, dc.m_Window.right),
                          std::max(dc.m_Window.left, dc.m_Window.right),
                          std::min(dc.m_Window.bottom, dc.m_Window.top),
                          std::max(dc.m_Window.bottom, dc.m_Window.top),
                          dc.m_GlyphClip,
                          0,
                          false,
                          nullptr,
                          0,
                          dc.CurrentColorValue(),
                          &dc.m_Surface}
{
    const SDevRect& c = dc.m_ClipRect;
    m_TextClip = {c.left, c.top, c.right + 1, c.bottom + 1};
    if (!Usable())
        return;
    // The glyph CSymbolCache::Draw would draw.
    CSymbolCache& cache = SymbolCache();
    if (!cache.SelectSize(dc.m_nSymbolPels))
        return;
    const SGlyphStrip& strip = Strips()[static_cast<size_t>(cache.m_nCrtFont)];
    if (strip.count == 0)
        return;
    const int32_t k = (nSymbol >= 0 && nSymbol < strip.count) ? nSymbol : 0;
    const auto& spans = strip.spans[static_cast<size_t>(k)];
    m_Markers.pSpans = spans.data();
    m_Markers.nSpans = spans.size();
    m_Markers.nHalf = strip.size / 2;
    m_Markers.bGlyph = true;
}

// --- a run of markers and labels ---

void CUserDC::CPointRun::SelectTextFont(float& w, float& h, int32_t nPtSize)
{
    m_dc.SetTextFont(w, h, nPtSize);
    m_fFontW = w;
    m_fFontH = h;
    m_nFontPt = nPtSize;
    m_bFont = true;
    m_nHalfHeight = m_dc.CurFontMetrics().height / 2;
    m_bLastKnown = false;
}

void CUserDC::CPointRun::ExtentOf(std::string_view text, int32_t& cx, int32_t& cy)
{
    const CTextExtentCache::CExtentTable* t = m_dc.SelectedExtents();
    if (t && t->Find(text, cx, cy)) {
        m_sLast.assign(text);
        m_nLastCx = cx;
        m_nLastCy = cy;
        m_bLastKnown = true;
        return;
    }
    m_bLastKnown = false;
    m_dc.m_Surface.TextExtent(text, m_dc.m_Font, cx, cy);
    if (!m_dc.m_pExtentCache)
        return;
    m_dc.m_pExtentCache->Store(m_dc.m_Font, text, cx, cy);
    // Kept only when the cache holds it: otherwise the next label measures it again.
    int32_t a = 0, b = 0;
    t = m_dc.SelectedExtents();
    if (t && t->Find(text, a, b) && a == cx && b == cy) {
        m_sLast.assign(text);
        m_nLastCx = cx;
        m_nLastCy = cy;
        m_bLastKnown = true;
    }
}
