// Text on the context: alignment, output at a point or in a rectangle, fonts and their sizes, and
// the extents of texts.

#include "plotting/UserDC.h"

#include "base/Assert.h"
#include "numeric/MathUtils.h"
#include "plotting/UserDCParts.h"

#include <algorithm>
#include <cmath>

using namespace userdc_parts;

// Draws and measures strings in device pixels: a point is converted, shifted by the stored
// alignment, given a filled box when the background is opaque, and handed to the surface with the
// current font. The font setters that take a point size go through SetFont, which refreshes the
// metrics and the character size. The stored font kind decides how text is placed and measured, 2
// being rotated text. Extents are looked up in an optional cache first, through a font slot that a
// change of font or cache resets.
int32_t CUserDC::SetTextAlign(int32_t nHAlign, int32_t nVAlign)
{
    const bool bH = nHAlign == UDC_LEFT || nHAlign == UDC_CENTER || nHAlign == UDC_RIGHT;
    const bool bV =
        nVAlign == UDC_TOP || nVAlign == UDC_MIDDLE || nVAlign == UDC_BASELINE || nVAlign == UDC_BOTTOM;
    if (!VCHECK_EXPR(bH && bV, "FALSE", "CUserDC::SetTextAlign"))
        return 0;
    // Both old alignments travel in one number, the horizontal one above the lower 16 bits that
    // hold the vertical one.
    const int32_t nOld = (m_nHAlign << 16) | m_nVAlign;
    m_nHAlign = nHAlign;
    m_nVAlign = nVAlign;
    return nOld;
}

bool CUserDC::TextOut(const CFloatPoint& p, std::string_view text)
{
    return TextOutDevice(WindowToDevice(p), text, nullptr);
}

bool CUserDC::TextOutAt(const SDevPoint& d, std::string_view text, int32_t cx, int32_t cy)
{
    const int32_t extent[2] = {cx, cy};
    // The extent is used without a check, so it must belong to this text in the current font.
    // Rotated text is measured again below.
    return TextOutDevice(d, text, m_nFontKind == 2 ? nullptr : extent);
}

bool CUserDC::TextOutDevice(SDevPoint d, std::string_view text, const int32_t* pExtent)
{
    int32_t cx = 0, cy = 0;
    // The surface gets edges one past the stored ones: a clip from 0 to 99 is passed as 0 to 100.
    const SDevRect clip{m_ClipRect.left, m_ClipRect.top, m_ClipRect.right + 1, m_ClipRect.bottom + 1};
    if (m_nFontKind == 2) {
        MeasureText(text, cx, cy);
        const double a = m_nAngle * 3.1415926535 / 180.0;
        // Rounding to six decimals removes the residue of the shortened pi, which the truncating
        // casts below would turn into a lost pixel. For a 40 by 10 text at 90 degrees the
        // unrounded cosine is about 4.5e-11, so (40 - 10c) / 2 would be cut to 19 and not 20.
        const double s = std::round(std::sin(a) * 1e6) / 1e6, c = std::round(std::cos(a) * 1e6) / 1e6;
        // The centre lies half the width along the text and half the height down it from the
        // starting corner, so the corner is moved back by both. The 40 by 10 text at 90 degrees
        // starts 5 pixels left of the point and 20 below it.
        if (m_nHAlign == UDC_CENTER && m_nVAlign == UDC_MIDDLE) {
            d.x -= static_cast<int32_t>((cx * c + cy * s) / 2.0);
            d.y += static_cast<int32_t>((cx * s - cy * c) / 2.0);
        } else if (m_nHAlign == UDC_LEFT && m_nVAlign == UDC_MIDDLE) {
            d.x -= static_cast<int32_t>(cy * s / 2.0);
            d.y += static_cast<int32_t>(cy * c / 2.0);
        }
        FillTextBox(d.x, d.y, cx, cy, true);
        m_Surface.Text(text, m_Font, d.x, d.y, m_TextColor, clip);
        return true;
    }
    // A left-aligned text on a transparent background is placed without its extent.
    bool bKnown = true;
    if (pExtent) {
        // Measured just before: through the cache when one is set, else only the surface knows it.
        cx = pExtent[0];
        cy = pExtent[1];
        if (m_nHAlign == UDC_LEFT && m_nVAlign != UDC_BOTTOM && !m_TextBk.bOpaque)
            bKnown = m_pExtentCache != nullptr;
    } else if (m_nHAlign != UDC_LEFT || m_nVAlign == UDC_BOTTOM || m_TextBk.bOpaque) {
        // Centre and right need the width, bottom the height and an opaque background both, so the
        // surface is asked when the cache has no answer.
        MeasureText(text, cx, cy);
    } else {
        // Only a lookup: on a miss nothing is measured, and the text is drawn without an extent.
        bKnown = FindExtent(text, cx, cy);
    }
    const SFontMetrics fm = CurFontMetrics();
    int32_t x = d.x, y = d.y;
    if (m_nHAlign == UDC_CENTER)
        x -= cx / 2;
    else if (m_nHAlign == UDC_RIGHT)
        x -= cx;
    // Middle and baseline go by the font, not the text: with height 16 and ascent 13 the text
    // moves up 8 or 13 pixels, whatever its letters.
    if (m_nVAlign == UDC_MIDDLE)
        y -= fm.height / 2;
    else if (m_nVAlign == UDC_BASELINE)
        y -= fm.ascent;
    else if (m_nVAlign == UDC_BOTTOM)
        y -= cy;
    FillTextBox(x, y, cx, cy, false);
    if (bKnown)
        m_Surface.TextOfExtent(text, m_Font, x, y, m_TextColor, clip, cx, cy);
    else
        m_Surface.Text(text, m_Font, x, y, m_TextColor, clip);
    return true;
}

void CUserDC::FillTextBox(int32_t x, int32_t y, int32_t cx, int32_t cy, bool bRotated)
{
    if (!m_TextBk.bOpaque || cx <= 0 || cy <= 0)
        return;
    const SBrush brush{true, m_TextBk.color};
    if (!bRotated || m_nAngle == 0) {
        m_Surface.Rectangle(SDevRect{x, y, x + cx, y + cy}, SPen{}, brush);
        return;
    }
    // Along the text (c, -s) and down it (s, c) in device pixels, y growing downward.
    const double a = m_nAngle * 3.1415926535 / 180.0;
    const double s = std::sin(a), c = std::cos(a);
    const auto at = [&](double u, double v) {
        return SDevPoint{x + static_cast<int32_t>(std::lround(u * c + v * s)),
                         y + static_cast<int32_t>(std::lround(-u * s + v * c))};
    };
    const SDevPoint pts[4] = {at(0, 0), at(cx, 0), at(cx, cy), at(0, cy)};
    m_Surface.Polygon(pts, 4, SPen{}, brush);
}

void CUserDC::TextInRect(const CFloatRect& r, std::string_view text, int32_t nHAlign)
{
    // Ordered first, because taking one pixel off each side shrinks the rectangle only when left
    // and top are the smaller edges.
    SDevRect d = Ordered(WindowToDevice(r));
    d.left += 1;
    d.top += 1;
    d.right -= 1;
    d.bottom -= 1;
    int32_t cx = 0, cy = 0;
    MeasureText(text, cx, cy);
    int32_t x;
    if (nHAlign == UDC_LEFT) {
        m_nHAlign = UDC_LEFT;
        x = d.left;
    } else if (nHAlign == UDC_RIGHT) {
        m_nHAlign = UDC_RIGHT;
        x = d.right - cx;
    } else {
        // Any other value counts as centre. Between 11 and 111 a text 41 wide starts at 11 + 50 -
        // 20 = 41. The alignment stays on the context after the call.
        m_nHAlign = UDC_CENTER;
        x = d.left + (d.right - d.left) / 2 - cx / 2;
    }
    m_nVAlign = UDC_TOP;
    m_Surface.Text(text, m_Font, x, d.top, m_TextColor, d);
}

SFontMetrics CUserDC::CurFontMetrics()
{
    // The same font on the same surface measures the same. m_Font changes only in SetFont, which
    // forgets the metrics of another font.
    if (!m_bMetricsKnown) {
        m_Metrics = m_Surface.FontMetrics(m_Font);
        m_MetricsFont = m_Font;
        m_bMetricsKnown = true;
    }
    return m_Metrics;
}

void CUserDC::SetFont(const SLogFont& lf, float& fWidth, float& fHeight, int32_t nPtSize)
{
    VCHECK_EXPR(nPtSize >= 0, "nPtSize >= 0", "CUserDC::SetFont 2");
    // From here the text font no longer counts as selected, so SetTextFont cannot take its
    // shortcut until it has set the size again.
    m_nTextFontPt = -1;
    SLogFont f = lf;
    const int32_t ppiY = std::max(1, m_Surface.PpiY());
    // Size 0 keeps the height of the record, and 1 stands for the default size, which
    // AdjustFontSize puts in its place.
    if (nPtSize == 1) {
        AdjustFontSize(nPtSize);
        // Adding 36 rounds to the nearest pixel: 8 points at 96 pixels per inch give 804 / 72 =
        // 11. The branch for larger sizes cuts instead and gives 768 / 72 = 10.
        f.lfHeight = -static_cast<int32_t>((static_cast<int64_t>(nPtSize) * ppiY + 36) / 72);
    } else if (nPtSize > 1) {
        f.lfHeight = -(nPtSize * ppiY / 72);
    }
    m_Font.face = f.lfFaceName;
    m_Font.height = std::abs(f.lfHeight);
    m_Font.weight = f.lfWeight;
    m_Font.italic = f.lfItalic != 0;
    m_Font.escapement = f.lfEscapement;
    m_nExtentSlot = -1;
    if (m_bMetricsKnown && !(m_MetricsFont == m_Font))
        m_bMetricsKnown = false;
    const SFontMetrics fm = CurFontMetrics();
    const float w = static_cast<float>(fm.maxCharWidth), h = static_cast<float>(fm.height);
    if (f.lfEscapement == 0) {
        fWidth = w / m_fDevWidth;
        fHeight = h / m_fDevHeight;
    } else {
        // The upright box around the turned character. It needs the absolute sine and cosine that
        // SetRotatedFont stores before calling this: at 90 degrees a 10 by 20 character measures
        // 20 by 10.
        fWidth = (w * m_fCosAngle + h * m_fSinAngle) / m_fDevWidth;
        fHeight = (w * m_fSinAngle + h * m_fCosAngle) / m_fDevHeight;
    }
    m_fCharW = fWidth;
    m_fCharH = fHeight;
}

void CUserDC::SetTextFont(float& w, float& h, int32_t nPtSize)
{
    // Every label selects the text font again: the same size gives the same font and sizes.
    if (m_nFontKind == 1 && m_nTextFontPt == nPtSize && nPtSize >= 0) {
        w = m_fCharW;
        h = m_fCharH;
        return;
    }
    SetFont(m_lfText, w, h, nPtSize);
    m_nFontKind = 1;
    // Recorded after SetFont, which resets it to -1.
    m_nTextFontPt = nPtSize;
}
void CUserDC::SetFixedFont(float& w, float& h, int32_t nPtSize)
{
    SetFont(m_lfFixed, w, h, nPtSize);
    m_nFontKind = 3;
}
void CUserDC::SetItalicFont(float& w, float& h, int32_t nPtSize)
{
    SetFont(m_lfItalic, w, h, nPtSize);
    m_nFontKind = 4;
}
void CUserDC::SetBoldFont(float& w, float& h, int32_t nPtSize)
{
    // The bold record's height of 2 pixels is unreadable: size 0 takes the default size instead.
    SetFont(m_lfBold, w, h, nPtSize == 0 ? 1 : nPtSize);
}
void CUserDC::SetRotatedFont(float& w, float& h, int32_t nAngle, int32_t nPtSize)
{
    SLogFont f = m_lfText;
    f.lfEscapement = nAngle * 10;
    m_nAngle = nAngle;
    const double a = nAngle * 3.1415926535 / 180.0;
    m_fSinAngle = static_cast<float>(std::fabs(std::sin(a)));
    m_fCosAngle = static_cast<float>(std::fabs(std::cos(a)));
    SetFont(f, w, h, nPtSize);
    m_nFontKind = 2;
}
void CUserDC::SetSymbolFont(float& w, float& h)
{
    // An eighth of an inch on a printer, 75 pixels at 600 per inch, and at least 1; otherwise 11
    // pixels.
    m_nSymbolPels = m_bPrinter ? std::max(1, m_Surface.PpiX() / 8) : 11;
    w = static_cast<float>(m_nSymbolPels) / m_fDevWidth;
    h = static_cast<float>(m_nSymbolPels) / m_fDevHeight;
    m_nFontKind = 5;
}
void CUserDC::GetCharSize(float& w, float& h) const
{
    w = m_fCharW / m_fScaleX;
    h = m_fCharH / m_fScaleY;
}
void CUserDC::GetDeviceTextExtent(std::string_view text, int32_t& cx, int32_t& cy)
{
    int32_t w = 0, h = 0;
    MeasureText(text, w, h);
    if (m_nFontKind == 2) {
        cx = static_cast<int32_t>(w * m_fCosAngle + h * m_fSinAngle);
        cy = static_cast<int32_t>(w * m_fSinAngle + h * m_fCosAngle);
    } else {
        cx = w;
        cy = h;
    }
}
void CUserDC::SetExtentCache(CTextExtentCache* pCache)
{
    m_pExtentCache = pCache;
    m_nExtentSlot = -1;
    if (pCache)
        pCache->Bind(m_Surface);
}

void CUserDC::MeasureText(std::string_view text, int32_t& cx, int32_t& cy)
{
    if (FindExtent(text, cx, cy))
        return;
    m_Surface.TextExtent(text, m_Font, cx, cy);
    if (m_pExtentCache)
        m_pExtentCache->Store(m_Font, text, cx, cy);
}

bool CUserDC::FindExtent(std::string_view text, int32_t& cx, int32_t& cy)
{
    const CTextExtentCache::CExtentTable* t = SelectedExtents();
    return t && t->Find(text, cx, cy);
}

const CTextExtentCache::CExtentTable* CUserDC::SelectedExtents()
{
    if (!m_pExtentCache)
        return nullptr;
    // The slot holds for one epoch of the cache; once the epoch has changed, the font is looked up
    // again.
    if (m_nExtentSlot < 0 || m_nExtentEpoch != m_pExtentCache->Epoch()) {
        m_nExtentSlot = static_cast<int64_t>(m_pExtentCache->FontSlot(m_Font));
        m_nExtentEpoch = m_pExtentCache->Epoch();
    }
    return m_pExtentCache->TableIn(static_cast<size_t>(m_nExtentSlot));
}

CFloatSize CUserDC::GetTextExtent(std::string_view text)
{
    return ViewportToWindow(GetTextExtentVP(text));
}
CFloatSize CUserDC::GetTextExtentVP(std::string_view text)
{
    int32_t cx = 0, cy = 0;
    GetDeviceTextExtent(text, cx, cy);
    return DeviceToViewport(cx, cy);
}
int32_t CUserDC::GetDefaultFontSize() const
{
    if (m_bPrinter)
        return 10;
    // A twenty-fifth of the device height, turned into points, from which the steps below pick 7
    // to 12. A height of 400 at 96 pixels per inch gives 16 pixels, 12 points and so size 10.
    const int32_t px = nint(m_fDevHeight) / 25;
    const int32_t pt = px * 72 / std::max(1, m_Surface.PpiY());
    if (pt < 6)
        return 7;
    if (pt < 9)
        return 8;
    if (pt < 11)
        return 9;
    if (pt < 13)
        return 10;
    if (pt < 15)
        return 11;
    return 12;
}
void CUserDC::AdjustFontSize(int32_t& nPtSize) const
{
    // A printer gets 10 whatever was asked; elsewhere only the 1 is replaced.
    if (m_bPrinter)
        nPtSize = 10;
    else if (nPtSize == 1)
        nPtSize = GetDefaultFontSize();
}
