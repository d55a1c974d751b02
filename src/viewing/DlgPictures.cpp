/*
 * Draws the dialogs' pictures in code and returns them as device-independent bitmaps.
 * DlgPictureBits looks a number up among the plot pictures first and then among four special ones;
 * the chosen function paints colour indices on a CCanvas, and CCanvas::Dib packs them with a
 * palette. The plot functions share an SArea that maps 0..1 to pixels, and later strokes cover
 * earlier ones, so the order of drawing matters throughout. DlgPictureFormat reports sizes and
 * depths without drawing, so its figures must agree with the canvases made here.
 */
#include "viewing/DlgPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>

namespace {

using RGB = std::array<uint8_t, 3>;

/// The sixteen colours of the 4-bit pictures.
enum : uint8_t {
    // These values are stored as pixels and index kSixteen, so both lists must keep the same
    // order: K_SILVER is 7 and picks {192, 192, 192}.
    K_BLACK,
    K_MAROON,
    K_GREEN,
    K_OLIVE,
    K_NAVY,
    K_PURPLE,
    K_TEAL,
    K_SILVER,
    K_GREY,
    K_RED,
    K_LIME,
    K_YELLOW,
    K_BLUE,
    K_MAGENTA,
    K_CYAN,
    K_WHITE,
};
constexpr std::array<RGB, 16> kSixteen{{{0, 0, 0},
                                        {128, 0, 0},
                                        {0, 128, 0},
                                        {128, 128, 0},
                                        {0, 0, 128},
                                        {128, 0, 128},
                                        {0, 128, 128},
                                        {192, 192, 192},
                                        {128, 128, 128},
                                        {255, 0, 0},
                                        {0, 255, 0},
                                        {255, 255, 0},
                                        {0, 0, 255},
                                        {255, 0, 255},
                                        {0, 255, 255},
                                        {255, 255, 255}}};

/// Glyphs of 5 x 7 pixels over a row for descenders, a row a byte (bit 4 the left pixel).
struct SGlyph {
    // In a row, 0x11 sets bits 4 and 0, the leftmost and rightmost of the five pixels.
    char c;
    std::array<uint8_t, 8> rows;
};
// Holds the characters that the labels below use. A label with a new letter needs a glyph here,
// because Text leaves a blank for a character it cannot find.
constexpr SGlyph kGlyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E, 0x00}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E, 0x00}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F, 0x00}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E, 0x00}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02, 0x00}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E, 0x00}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E, 0x00}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08, 0x00}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E, 0x00}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C, 0x00}},
    {'a', {0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F, 0x00}},
    {'b', {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x1E, 0x00}},
    {'c', {0x00, 0x00, 0x0E, 0x10, 0x10, 0x11, 0x0E, 0x00}},
    {'e', {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E, 0x00}},
    {'f', {0x06, 0x09, 0x08, 0x1C, 0x08, 0x08, 0x08, 0x00}},
    {'g', {0x00, 0x00, 0x0F, 0x11, 0x11, 0x0F, 0x01, 0x0E}},
    {'h', {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x11, 0x00}},
    {'i', {0x04, 0x00, 0x0C, 0x04, 0x04, 0x04, 0x0E, 0x00}},
    {'l', {0x0C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E, 0x00}},
    {'m', {0x00, 0x00, 0x1A, 0x15, 0x15, 0x11, 0x11, 0x00}},
    {'n', {0x00, 0x00, 0x16, 0x19, 0x11, 0x11, 0x11, 0x00}},
    {'o', {0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E, 0x00}},
    {'p', {0x00, 0x00, 0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10}},
    {'r', {0x00, 0x00, 0x16, 0x19, 0x10, 0x10, 0x10, 0x00}},
    {'s', {0x00, 0x00, 0x0E, 0x10, 0x0E, 0x01, 0x1E, 0x00}},
    {'t', {0x08, 0x08, 0x1C, 0x08, 0x08, 0x09, 0x06, 0x00}},
    {'u', {0x00, 0x00, 0x11, 0x11, 0x11, 0x13, 0x0D, 0x00}},
    {'v', {0x00, 0x00, 0x11, 0x11, 0x11, 0x0A, 0x04, 0x00}},
    {'w', {0x00, 0x00, 0x11, 0x11, 0x15, 0x15, 0x0A, 0x00}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E, 0x00}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E, 0x00}},
    {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C, 0x00}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11, 0x00}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10, 0x00}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11, 0x00}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E, 0x00}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04, 0x00}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11, 0x00}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04, 0x00}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F, 0x00}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00, 0x00}},
};

// Returns a pointer into the static table, or null for a character without a glyph, such as the
// space in "Sample plot".
const SGlyph* Glyph(char c)
{
    for (const SGlyph& g : kGlyphs)
        if (g.c == c)
            return &g;
    return nullptr;
}

/// A picture being drawn: one colour index per pixel, row 0 the top.
class CCanvas {
public:
    // Both sizes must be positive. The background index fills the whole canvas, so pixels left
    // alone show bg.
    CCanvas(int32_t w, int32_t h, uint8_t bg) : m_w(w), m_h(h), m_px(size_t(w) * size_t(h), bg) {}
    int32_t W() const { return m_w; }
    int32_t H() const { return m_h; }
    void Set(int32_t x, int32_t y, uint8_t c)
    {
        // Shapes may reach past the canvas: the drawing methods write through Set, and this test
        // drops what falls outside.
        if (x >= 0 && y >= 0 && x < m_w && y < m_h)
            m_px[size_t(y) * size_t(m_w) + size_t(x)] = c;
    }
    /// A line; with nDots above 1 only every nDots-th pixel.
    void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t c, int32_t nDots = 1)
    {
        // Bresenham's method in whole numbers, with dy kept negative so that err balances the two
        // directions. From (0, 0) to (4, 2) it starts with err = 2 and paints (0, 0), (1, 1), (2,
        // 1), (3, 2) and (4, 2).
        const int32_t dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int32_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int32_t err = dx + dy;
        for (int32_t i = 0;; ++i) {
            // With nDots 3 the pixels 0, 3, 6 and so on are painted. The lower bound of 1 avoids a
            // division by zero.
            if (i % std::max(nDots, 1) == 0)
                Set(x0, y0, c);
            // The test follows the painting, so the end point belongs to a solid line and a line
            // from a point to itself paints one pixel.
            if (x0 == x1 && y0 == y1)
                break;
            // Taken before either step, so both tests see the same error and a diagonal move can
            // change x and y together.
            const int32_t e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
    /// A line of two pixels' width.
    void Thick(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t c)
    {
        Line(x0, y0, x1, y1, c);
        // The second line lies across the direction of travel: below a flat line, to the right of
        // a steep one. A line at 45 degrees counts as flat.
        if (std::abs(x1 - x0) >= std::abs(y1 - y0))
            Line(x0, y0 + 1, x1, y1 + 1, c);
        else
            Line(x0 + 1, y0, x1 + 1, y1, c);
    }
    void Fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t c)
    {
        // The corners may come in either order and both belong to the area, so x from 2 to 4
        // paints three columns.
        for (int32_t y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
            for (int32_t x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
                Set(x, y, c);
    }
    void Rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t c)
    {
        Line(x0, y0, x1, y0, c);
        Line(x1, y0, x1, y1, c);
        Line(x1, y1, x0, y1, c);
        Line(x0, y1, x0, y0, c);
    }
    void Disc(int32_t cx, int32_t cy, int32_t r, uint8_t c)
    {
        // The extra r / 2 rounds the shape out: radius 2 allows a squared distance of 5, which
        // takes in (2, 1) and leaves out (2, 2).
        for (int32_t y = -r; y <= r; ++y)
            for (int32_t x = -r; x <= r; ++x)
                if (x * x + y * y <= r * r + r / 2)
                    Set(cx + x, cy + y, c);
    }
    void Ring(int32_t cx, int32_t cy, int32_t r, uint8_t c)
    {
        for (int32_t y = -r; y <= r; ++y)
            for (int32_t x = -r; x <= r; ++x) {
                const int32_t d = x * x + y * y;
                // The outer limit is that of Disc(r), and the inner one starts just beyond Disc(r
                // - 1). Radius 3 keeps squared distances 6 to 10; radius 1 has an inner limit of 0
                // and so is filled.
                if (d <= r * r + r / 2 && d >= (r - 1) * (r - 1) + (r - 1) / 2 + (r > 1 ? 1 : 0))
                    Set(cx + x, cy + y, c);
            }
    }
    /// A filled polygon (even-odd rule at pixel centres).
    void Polygon(const std::vector<std::pair<int32_t, int32_t>>& pts, uint8_t c)
    {
        if (pts.size() < 3)
            return;
        int32_t top = m_h, bottom = -1;
        for (const auto& p : pts) {
            top = std::min(top, p.second);
            bottom = std::max(bottom, p.second);
        }
        std::vector<double> xs;
        for (int32_t y = std::max(top, 0); y <= std::min(bottom, m_h - 1); ++y) {
            xs.clear();
            // Vertices have whole coordinates, so a scan line at y + 0.5 cannot pass through one.
            // A horizontal edge is therefore not crossed, and the division below has no zero
            // divisor.
            const double yc = y + 0.5;
            for (size_t i = 0; i < pts.size(); ++i) {
                const auto& a = pts[i];
                const auto& b = pts[(i + 1) % pts.size()];
                if ((a.second <= yc) != (b.second <= yc))
                    xs.push_back(a.first +
                                 (yc - a.second) * (b.first - a.first) / double(b.second - a.second));
            }
            // Crossings are found in edge order; once sorted, each pair bounds a stretch inside
            // the polygon.
            std::sort(xs.begin(), xs.end());
            // A pixel is painted when its centre lies between the two crossings: 2.3 and 5.6 give
            // x from 2 to 5.
            for (size_t i = 0; i + 1 < xs.size(); i += 2)
                for (int32_t x = int32_t(std::ceil(xs[i] - 0.5)); x <= int32_t(std::floor(xs[i + 1] - 0.5));
                     ++x)
                    Set(x, y, c);
        }
        // The fill leaves out pixels whose centres are outside, such as the row of the lowest
        // vertex. Drawing the edges as well closes the gaps between neighbouring polygons and
        // keeps very thin ones visible.
        for (size_t i = 0; i < pts.size(); ++i) {
            const auto& a = pts[i];
            const auto& b = pts[(i + 1) % pts.size()];
            Line(a.first, a.second, b.first, b.second, c);
        }
    }
    void Outline(const std::vector<std::pair<int32_t, int32_t>>& pts, uint8_t c)
    {
        // The modulo joins the last point to the first, so callers don't repeat the starting
        // point. An empty list draws nothing.
        for (size_t i = 0; i < pts.size(); ++i) {
            const auto& a = pts[i];
            const auto& b = pts[(i + 1) % pts.size()];
            Line(a.first, a.second, b.first, b.second, c);
        }
    }
    /// Text of the 5 x 7 glyphs, its top-left corner at (x, y); 6 pixels a character.
    void Text(int32_t x, int32_t y, std::string_view s, uint8_t c)
    {
        for (const char ch : s) {
            if (const SGlyph* g = Glyph(ch))
                for (int32_t r = 0; r < 8; ++r)
                    for (int32_t k = 0; k < 5; ++k)
                        if (g->rows[size_t(r)] & (0x10 >> k))
                            Set(x + k, y + r, c);
            // Moves on even when no glyph was found, which is how a space gets its width.
            x += 6;
        }
    }
    // Leaves out the blank column after the last character: "high" is 4 * 6 - 1 = 23 pixels wide.
    static int32_t TextWidth(std::string_view s) { return s.empty() ? 0 : int32_t(s.size()) * 6 - 1; }

    /// The device-independent bitmap of the picture at nBits bits per pixel.
    std::vector<uint8_t> Dib(int32_t nBits, const std::vector<RGB>& palette) const
    {
        // nBits must be 1, 4 or 8: the packing below puts a pixel into a single byte, and
        // CDlgBitmap::Initialize accepts no other depth.
        const size_t nColours = size_t(1) << nBits;
        // Must give the same length as RowBytes in DlgBitmap.cpp, which finds the rows again by
        // it. 187 pixels take 24 bytes at 1 bit and 96 at 4 bits.
        const size_t row = ((size_t(m_w) * size_t(nBits) + 31) / 32) * 4;
        // Zeroed at the start because the pixels are merged in with OR, and because the header
        // fields not written below are meant to be 0, among them the compression, where 0 means
        // plain rows.
        std::vector<uint8_t> b(40 + 4 * nColours + row * size_t(m_h), 0);
        auto put32 = [&](size_t at, uint32_t v) {
            for (size_t i = 0; i < 4; ++i)
                b[at + i] = uint8_t(v >> (8 * i));
        };
        put32(0, 40);
        put32(4, uint32_t(m_w));
        put32(8, uint32_t(m_h));
        // The number of planes, which the bitmap format requires to be 1. This field and the bit
        // count are 16 bits wide, so writing the low byte is enough.
        b[12] = 1;
        b[14] = uint8_t(nBits);
        put32(20, uint32_t(row * size_t(m_h)));
        // A palette shorter than the table leaves the remaining entries black; extra colours are
        // ignored.
        for (size_t i = 0; i < nColours && i < palette.size(); ++i) {
            b[40 + 4 * i] = palette[i][2];
            b[40 + 4 * i + 1] = palette[i][1];
            b[40 + 4 * i + 2] = palette[i][0];
        }
        const size_t bits = 40 + 4 * nColours;
        // Cuts off index bits that don't fit the depth, so they cannot spill into the neighbouring
        // pixel.
        const uint8_t mask = uint8_t((1u << nBits) - 1);
        for (int32_t y = 0; y < m_h; ++y) {
            // Canvas row 0 is the top but the bitmap stores the bottom row first, so row 0 goes to
            // the end.
            uint8_t* r = b.data() + bits + row * size_t(m_h - 1 - y);
            for (int32_t x = 0; x < m_w; ++x) {
                const size_t bit = size_t(x) * size_t(nBits);
                // At 1 bit, x = 10 lands in byte 1 with a shift of 5; at 4 bits, even columns take
                // the high half of the byte.
                const int shift = 8 - nBits - int(bit % 8);
                r[bit / 8] =
                    uint8_t(r[bit / 8] | ((m_px[size_t(y) * size_t(m_w) + size_t(x)] & mask) << shift));
            }
        }
        return b;
    }

private:
    // m_px holds m_w * m_h indices row after row, and Set and Dib compute their offsets from these
    // two sizes.
    int32_t m_w, m_h;
    std::vector<uint8_t> m_px;
};

std::vector<RGB> Sixteen()
{
    return {kSixteen.begin(), kSixteen.end()};
}

// ---- the plot pictures --------------------------------------------------------------------------

enum class EPlot {
    Curve,
    Bars,
    AccBars,
    Symbols,
    Scatter,
    Scatter3D,
    Histogram,
    Surface,
    Bars3D,
    NormProb,
    Boxes,
    MeanSD,
    Table
};

// Ties a picture number to a drawing and a size; PlotPicture needs nothing else to draw it.
struct SPlotPicture {
    int32_t nId;
    EPlot kind;
    bool bLarge;
};
// The numbers are those CDlgBitmap::GetID hands out, so a new one there needs an entry here or its
// picture comes back empty. The table has a large picture only; GetID answers its small form with
// 15181, the small curve.
constexpr SPlotPicture kPlotPictures[] = {
    {15181, EPlot::Curve, false},     {15180, EPlot::Curve, true},      {15182, EPlot::Bars, false},
    {15177, EPlot::Bars, true},       {15428, EPlot::AccBars, false},   {15427, EPlot::AccBars, true},
    {15431, EPlot::Symbols, false},   {15433, EPlot::Symbols, true},    {15190, EPlot::Scatter, false},
    {15192, EPlot::Scatter, true},    {15199, EPlot::Scatter3D, false}, {15201, EPlot::Scatter3D, true},
    {15208, EPlot::Histogram, false}, {15207, EPlot::Histogram, true},  {15294, EPlot::Surface, false},
    {15293, EPlot::Surface, true},    {15368, EPlot::Bars3D, false},    {15367, EPlot::Bars3D, true},
    {15304, EPlot::NormProb, false},  {15303, EPlot::NormProb, true},   {15349, EPlot::Boxes, false},
    {15348, EPlot::Boxes, true},      {15340, EPlot::MeanSD, false},    {15339, EPlot::MeanSD, true},
    {15175, EPlot::Table, true},
};

const SPlotPicture* FindPlotPicture(int32_t nId)
{
    for (const SPlotPicture& p : kPlotPictures)
        if (p.nId == nId)
            return &p;
    return nullptr;
}

/// Values in 0..1 that the series of the pictures share.
constexpr double kValues[] = {0.35, 0.6, 0.45, 0.8, 0.55, 0.3, 0.7, 0.5, 0.65, 0.4, 0.85, 0.6};

/// The plot area of a picture and its mapping of 0..1 on each axis.
struct SArea {
    // All four edges are pixels of the area itself: X(0) is l, X(1) is r, Y(0) is b and Y(1) is t.
    // Y runs against the pixel rows, so larger values lie higher.
    int32_t l, t, r, b;
    int32_t X(double u) const { return l + int32_t(std::lround(u * (r - l))); }
    int32_t Y(double v) const { return b - int32_t(std::lround(v * (b - t))); }
};

SArea AreaOf(const CCanvas& c)
{
    // The left and bottom margins are wider than the right and top ones, which leaves room for the
    // ticks. A canvas of 148 x 110 gives l = 18, t = 9, r = 140 and b = 95, so X(0.5) is 79 and
    // Y(0.5) is 52.
    const int32_t w = c.W(), h = c.H();
    return {int32_t(std::lround(w * 0.12)), int32_t(std::lround(h * 0.08)),
            w - 1 - int32_t(std::lround(w * 0.05)), h - 1 - int32_t(std::lround(h * 0.13))};
}

void Axes(CCanvas& c, const SArea& a, bool bLarge)
{
    // A dotted grid on the large pictures, then the axes with their ticks.
    if (bLarge)
        for (int32_t k = 1; k <= 4; ++k) {
            // Quarter 0 is left to the solid axes, which are drawn after the grid and cover the
            // dots they meet.
            c.Line(a.X(k / 4.0), a.t, a.X(k / 4.0), a.b, K_GREY, 3);
            c.Line(a.l, a.Y(k / 4.0), a.r, a.Y(k / 4.0), K_GREY, 3);
        }
    c.Line(a.l, a.t, a.l, a.b, K_BLACK);
    c.Line(a.l, a.b, a.r, a.b, K_BLACK);
    // Ticks point outwards into the margins that AreaOf leaves.
    const int32_t tick = bLarge ? 3 : 2;
    for (int32_t k = 0; k <= 4; ++k) {
        c.Line(a.X(k / 4.0), a.b, a.X(k / 4.0), a.b + tick, K_BLACK);
        c.Line(a.l - tick, a.Y(k / 4.0), a.l, a.Y(k / 4.0), K_BLACK);
    }
}

void DrawCurve(CCanvas& c, const SArea& a, bool bLarge)
{
    // The axes and grid go first so that the data covers them; the other plots that call Axes do
    // the same.
    Axes(c, a, bLarge);
    // Hold the previous point. The first column only records one, since there is nothing yet to
    // join it to.
    int32_t px = 0, py = 0;
    for (int32_t x = a.l + 1; x <= a.r; ++x) {
        const double u = double(x - a.l) / (a.r - a.l);
        // The terms keep v between 0.14 and 0.88, so the curve stays inside the area.
        const double v = 0.42 + 0.28 * std::sin(2.0 * std::numbers::pi * 1.3 * u + 0.4) + 0.18 * u;
        const int32_t y = a.Y(v);
        if (x > a.l + 1 && bLarge)
            c.Thick(px, py, x, y, K_BLUE);
        else if (x > a.l + 1)
            c.Line(px, py, x, y, K_BLUE);
        px = x;
        py = y;
    }
}

void DrawBars(CCanvas& c, const SArea& a, bool bLarge, bool bAccumulated)
{
    Axes(c, a, bLarge);
    // Must not exceed the 12 entries of kValues, which the loop indexes directly.
    const int32_t n = bLarge ? 12 : 8;
    const double slot = 1.0 / n;
    for (int32_t i = 0; i < n; ++i) {
        const double v = kValues[i];
        // A bar fills the middle 0.6 of its slot: with 8 bars a slot is 0.125 wide and the first
        // bar runs from 0.025 to 0.1. The lower bound on x1 keeps a bar at least two pixels wide.
        const int32_t x0 = a.X(slot * (i + 0.2)), x1 = std::max(a.X(slot * (i + 0.8)), x0 + 1);
        if (bAccumulated) {
            // The blue part takes 55 % of the height, and the red part ends one pixel above it so
            // that the two don't overlap. Stopping at a.b - 1 leaves the axis visible.
            c.Fill(x0, a.Y(0.55 * v * 0.95), x1, a.b - 1, K_BLUE);
            c.Fill(x0, a.Y(v * 0.95), x1, a.Y(0.55 * v * 0.95) - 1, K_RED);
        } else {
            c.Fill(x0, a.Y(v * 0.95), x1, a.b - 1, K_BLUE);
        }
    }
}

void DrawSymbols(CCanvas& c, const SArea& a, bool bLarge)
{
    Axes(c, a, bLarge);
    // As with the bars, the count is limited by the length of kValues. The + 0.5 below puts a
    // symbol in the middle of its slot.
    const int32_t n = bLarge ? 12 : 8;
    for (int32_t i = 0; i < n; ++i)
        c.Ring(a.X((i + 0.5) / n), a.Y(kValues[i] * 0.9), bLarge ? 3 : 2, K_BLUE);
}

void DrawScatter(CCanvas& c, const SArea& a, bool bLarge)
{
    Axes(c, a, bLarge);
    // The zero axes of a scatter plot through its middle.
    c.Line(a.X(0.5), a.t, a.X(0.5), a.b, K_BLACK);
    c.Line(a.l, a.Y(0.5), a.r, a.Y(0.5), K_BLACK);
    static constexpr std::array<std::pair<double, double>, 14> kPoints{{{0.12, 0.3},
                                                                        {0.2, 0.62},
                                                                        {0.28, 0.42},
                                                                        {0.33, 0.78},
                                                                        {0.4, 0.25},
                                                                        {0.46, 0.55},
                                                                        {0.55, 0.68},
                                                                        {0.6, 0.36},
                                                                        {0.66, 0.85},
                                                                        {0.72, 0.5},
                                                                        {0.78, 0.2},
                                                                        {0.84, 0.64},
                                                                        {0.9, 0.4},
                                                                        {0.5, 0.12}}};
    // Points 3, 7 and 11 come out red and the others blue, as if there were two groups of samples.
    const int32_t r = bLarge ? 3 : 2;
    for (size_t i = 0; i < kPoints.size(); ++i)
        c.Ring(a.X(kPoints[i].first), a.Y(kPoints[i].second), r, i % 4 == 3 ? K_RED : K_BLUE);
}

void DrawScatter3D(CCanvas& c, const SArea& a, bool bLarge)
{
    // An oblique box: x to the right, y into the depth, z up.
    const double w = a.r - a.l, h = a.b - a.t;
    // The origin and the screen vectors of the three unit axes. Together they span 0.06 + 0.62 +
    // 0.3 = 0.98 of the width and 0.02 + 0.3 + 0.66 = 0.98 of the height, so a box with
    // coordinates in 0..1 fits the area. Upward parts are negative because pixel rows grow
    // downwards.
    const std::pair<double, double> o{a.l + 0.06 * w, a.b - 0.02 * h}, ex{0.62 * w, 0.0},
        ey{0.3 * w, -0.3 * h}, ez{0.0, -0.66 * h};
    // Projects by adding the scaled axis vectors to the origin, without perspective, so parallel
    // edges stay parallel on the screen.
    auto at = [&](double x, double y, double z) {
        return std::pair<int32_t, int32_t>{
            int32_t(std::lround(o.first + x * ex.first + y * ey.first + z * ez.first)),
            int32_t(std::lround(o.second + x * ex.second + y * ey.second + z * ez.second))};
    };
    auto line = [&](std::pair<int32_t, int32_t> p, std::pair<int32_t, int32_t> q, uint8_t col,
                    int32_t dots = 1) { c.Line(p.first, p.second, q.first, q.second, col, dots); };
    // The back walls dotted, the floor and the axes solid.
    line(at(0, 1, 0), at(0, 1, 1), K_GREY, 2);
    line(at(1, 1, 0), at(1, 1, 1), K_GREY, 2);
    line(at(0, 1, 1), at(1, 1, 1), K_GREY, 2);
    line(at(0, 0, 1), at(0, 1, 1), K_GREY, 2);
    // Drawn after the dotted walls, so the corners they share end up black.
    line(at(0, 0, 0), at(1, 0, 0), K_BLACK);
    line(at(1, 0, 0), at(1, 1, 0), K_BLACK);
    line(at(1, 1, 0), at(0, 1, 0), K_BLACK);
    line(at(0, 1, 0), at(0, 0, 0), K_BLACK);
    line(at(0, 0, 0), at(0, 0, 1), K_BLACK);
    static constexpr std::array<std::array<double, 3>, 9> kPoints{{{0.2, 0.3, 0.5},
                                                                   {0.35, 0.7, 0.8},
                                                                   {0.5, 0.2, 0.3},
                                                                   {0.6, 0.6, 0.65},
                                                                   {0.75, 0.4, 0.9},
                                                                   {0.85, 0.8, 0.45},
                                                                   {0.3, 0.5, 0.2},
                                                                   {0.65, 0.15, 0.7},
                                                                   {0.9, 0.3, 0.25}}};
    const int32_t r = bLarge ? 3 : 2;
    for (const auto& p : kPoints) {
        // A drop line to the floor under each point.
        line(at(p[0], p[1], 0), at(p[0], p[1], p[2]), K_GREY, 2);
        // The ring follows the drop line and covers its upper end.
        const auto q = at(p[0], p[1], p[2]);
        c.Ring(q.first, q.second, r, K_BLUE);
    }
}

void DrawHistogram(CCanvas& c, const SArea& a, bool bLarge)
{
    Axes(c, a, bLarge);
    static constexpr double kHump[] = {0.12, 0.3, 0.55, 0.82, 0.95, 0.78, 0.5, 0.28, 0.1};
    // Must equal the number of entries in kHump.
    const int32_t n = 9;
    for (int32_t i = 0; i < n; ++i) {
        // The width is split into 9.6 parts, 0.3 of them a margin at either end. Bar i ends where
        // bar i + 1 starts, so the bars touch, as a histogram's should.
        const int32_t x0 = a.X((i + 0.3) / (n + 0.6)), x1 = a.X((i + 1.3) / (n + 0.6));
        c.Fill(x0, a.Y(kHump[i]), x1, a.b - 1, K_BLUE);
        // The outline must follow the fill of the same bar: neighbours share a column, and a
        // taller bar's fill covers the previous bar's edge there before this line redraws it.
        c.Rect(x0, a.Y(kHump[i]), x1, a.b, K_BLACK);
    }
}

uint8_t HeightColour(double z)
{
    static constexpr uint8_t kScale[] = {K_BLUE, K_CYAN, K_LIME, K_YELLOW, K_RED};
    // Five equal bands: 0.5 gives 2, which is K_LIME. A height of exactly 1 gives 5, and the clamp
    // brings it back to the last colour.
    return kScale[std::clamp(int32_t(z * 5.0), 0, 4)];
}

void DrawSurface(CCanvas& c, const SArea& a, bool bLarge)
{
    // A landscape of quads, drawn from the back row to the front, each coloured by its height.
    const int32_t n = bLarge ? 10 : 6;
    const double w = a.r - a.l, h = a.b - a.t;
    // The height of the landscape at (u, v). The clamp keeps it in the 0..1 that the projection
    // and HeightColour expect.
    auto z = [](double u, double v) {
        return std::clamp(
            0.5 + 0.42 * std::sin(std::numbers::pi * u) * std::cos(std::numbers::pi * (v - 0.35)) -
                0.25 * u * v,
            0.0, 1.0);
    };
    // Depth v moves a point right and up, and height lifts it further. The largest factors add up
    // to 0.98 of the width and 1.0 of the height, so the landscape stays inside the area.
    auto at = [&](double u, double v) {
        return std::pair<int32_t, int32_t>{int32_t(std::lround(a.l + w * (0.02 + 0.62 * u + 0.34 * v))),
                                           int32_t(std::lround(a.b - h * (0.04 + 0.5 * v + 0.46 * z(u, v))))};
    };
    // Rows with a larger v lie further back, so counting down lets nearer quads hide the ones
    // behind them. Reversing the loop would show hidden slopes.
    for (int32_t j = n - 1; j >= 0; --j)
        for (int32_t i = 0; i < n; ++i) {
            const double u0 = double(i) / n, u1 = double(i + 1) / n, v0 = double(j) / n,
                         v1 = double(j + 1) / n;
            // The corners run around the quad; swapping two of them would make its edges cross.
            const std::vector<std::pair<int32_t, int32_t>> q{at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)};
            // One colour for the whole quad, taken from the height at its centre and not at its
            // corners.
            c.Polygon(q, HeightColour(z((u0 + u1) / 2, (v0 + v1) / 2)));
            c.Outline(q, K_BLACK);
        }
}

void DrawBars3D(CCanvas& c, const SArea& a, bool bLarge)
{
    const int32_t n = bLarge ? 4 : 3;
    const double w = a.r - a.l, h = a.b - a.t;
    auto at = [&](double u, double v, double zz) {
        return std::pair<int32_t, int32_t>{int32_t(std::lround(a.l + w * (0.02 + 0.62 * u + 0.34 * v))),
                                           int32_t(std::lround(a.b - h * (0.02 + 0.34 * v + 0.6 * zz)))};
    };
    // The floor, then the bars from the back to the front: side, top, front.
    c.Outline({at(0, 0, 0), at(1, 0, 0), at(1, 1, 0), at(0, 1, 0)}, K_BLACK);
    for (int32_t j = n - 1; j >= 0; --j)
        for (int32_t i = 0; i < n; ++i) {
            // The modulo wraps around kValues, because the large picture has 16 bars and the table
            // 12 values: bar 12 uses entry 0 again. Heights run from 0.46 to 0.845, so the bars'
            // fronts come out lime, yellow or red.
            const double zz = 0.25 + 0.7 * kValues[size_t(i + n * j) % 12];
            // A bar covers 0.55 of its cell in both directions, which leaves gaps through which
            // the rows behind can be seen.
            const double u0 = (i + 0.2) / n, u1 = (i + 0.75) / n, v0 = (j + 0.2) / n, v1 = (j + 0.75) / n;
            const uint8_t front = HeightColour(zz * 0.99);
            c.Polygon({at(u1, v0, 0), at(u1, v1, 0), at(u1, v1, zz), at(u1, v0, zz)}, K_GREY);
            c.Polygon({at(u0, v0, zz), at(u1, v0, zz), at(u1, v1, zz), at(u0, v1, zz)}, K_SILVER);
            c.Polygon({at(u0, v0, 0), at(u1, v0, 0), at(u1, v0, zz), at(u0, v0, zz)}, front);
            // The outlines wait until all three faces are filled, as a later face would otherwise
            // cover part of the edges it shares.
            c.Outline({at(u0, v0, 0), at(u1, v0, 0), at(u1, v0, zz), at(u0, v0, zz)}, K_BLACK);
            c.Outline({at(u0, v0, zz), at(u1, v0, zz), at(u1, v1, zz), at(u0, v1, zz)}, K_BLACK);
            c.Outline({at(u1, v0, 0), at(u1, v1, 0), at(u1, v1, zz), at(u1, v0, zz)}, K_BLACK);
        }
}

void DrawNormProb(CCanvas& c, const SArea& a, bool bLarge)
{
    Axes(c, a, bLarge);
    // The straight line that the points are compared with; the rings come later and lie on top of
    // it.
    c.Line(a.X(0.02), a.Y(0.02), a.X(0.98), a.Y(0.98), K_RED);
    const int32_t n = bLarge ? 14 : 9;
    for (int32_t i = 0; i < n; ++i) {
        const double u = (i + 0.5) / n;
        // Bends the points in an S around the line: u = 0.25 gives 0.32, above it, and u = 0.75
        // gives 0.68, below it.
        const double v = u + 0.07 * std::sin(2.0 * std::numbers::pi * u);
        c.Ring(a.X(u), a.Y(v), bLarge ? 3 : 2, K_BLUE);
    }
}

void DrawBoxes(CCanvas& c, const SArea& a, bool bLarge)
{
    Axes(c, a, bLarge);
    const int32_t n = bLarge ? 5 : 4;
    for (int32_t i = 0; i < n; ++i) {
        // Starts at entry 3 of kValues and reaches entry 7 at most. The medians lie between 0.44
        // and 0.59, so whiskers from m - 0.28 to m + 0.3 stay in the area.
        const double m = 0.35 + 0.3 * kValues[size_t(i + 3)];
        // Half a box is a quarter of a slot in whole pixels: 122 / 5 / 4 = 6 on the large picture
        // and 60 / 4 / 4 = 3 on the small one.
        const int32_t xm = a.X((i + 0.5) / n), half = std::max(int32_t((a.r - a.l) / n / 4), 2);
        // The whisker runs through the whole height. The box is then painted over its middle, and
        // the median line comes last so that the fill doesn't hide it.
        c.Line(xm, a.Y(m - 0.28), xm, a.Y(m + 0.3), K_BLACK);
        c.Line(xm - half / 2, a.Y(m - 0.28), xm + half / 2, a.Y(m - 0.28), K_BLACK);
        c.Line(xm - half / 2, a.Y(m + 0.3), xm + half / 2, a.Y(m + 0.3), K_BLACK);
        c.Fill(xm - half, a.Y(m + 0.13), xm + half, a.Y(m - 0.12), K_CYAN);
        c.Rect(xm - half, a.Y(m + 0.13), xm + half, a.Y(m - 0.12), K_BLUE);
        c.Line(xm - half, a.Y(m), xm + half, a.Y(m), K_BLACK);
    }
}

void DrawMeanSD(CCanvas& c, const SArea& a, bool bLarge)
{
    Axes(c, a, bLarge);
    const int32_t n = bLarge ? 8 : 5;
    for (int32_t i = 0; i < n; ++i) {
        const double m = 0.25 + 0.5 * kValues[size_t(i)];
        // The spread is read two entries further on, so it doesn't simply follow the mean. With at
        // most 8 groups the index stays below 10.
        const double s = 0.1 + 0.08 * kValues[size_t(i + 2)];
        const int32_t x = a.X((i + 0.5) / n), cap = bLarge ? 3 : 2;
        c.Line(x, a.Y(m - s), x, a.Y(m + s), K_BLUE);
        c.Line(x - cap, a.Y(m - s), x + cap, a.Y(m - s), K_BLUE);
        c.Line(x - cap, a.Y(m + s), x + cap, a.Y(m + s), K_BLUE);
        // The mean goes on last, over the middle of its bar.
        c.Disc(x, a.Y(m), bLarge ? 2 : 1, K_RED);
    }
}

void DrawTable(CCanvas& c)
{
    // A header row and a name column, cells with a line of text each.
    const int32_t w = c.W(), h = c.H(), rows = 8, cols = 5;
    const int32_t l = 4, t = 4, r = w - 5, b = h - 5;
    // Whole pixels: 148 x 110 gives rows of 12 and columns of 27. The grid lines below are placed
    // by multiples of these, so the cells come out equal.
    const int32_t rh = (b - t) / rows, cw = (r - l) / cols;
    c.Fill(l, t, r, t + rh, K_SILVER);
    c.Fill(l, t, l + cw, b, K_SILVER);
    for (int32_t i = 0; i <= rows; ++i)
        c.Line(l, t + i * rh, l + cols * cw, t + i * rh, K_GREY);
    for (int32_t k = 0; k <= cols; ++k)
        c.Line(l + k * cw, t, l + k * cw, t + rows * rh, K_GREY);
    for (int32_t i = 1; i < rows; ++i)
        for (int32_t k = 1; k < cols; ++k) {
            // Stands for a number in a cell, between about one and two thirds of the width: with
            // cw = 27 and a value of 0.85 it is 9 + 7 = 16 pixels. It ends 3 pixels before the
            // cell's right edge, as right-aligned figures would.
            const int32_t len = cw / 3 + int32_t(kValues[size_t(i + k) % 12] * cw / 3);
            c.Line(l + k * cw + cw - 3 - len, t + i * rh + rh / 2, l + k * cw + cw - 3, t + i * rh + rh / 2,
                   K_BLACK);
        }
}

std::vector<uint8_t> PlotPicture(const SPlotPicture& p)
{
    // These sizes are repeated in DlgPictureFormat and must be changed in both places. The large
    // canvas doubles the small one in both directions.
    CCanvas c(p.bLarge ? 148 : 74, p.bLarge ? 110 : 55, K_WHITE);
    const SArea a = AreaOf(c);
    switch (p.kind) {
    case EPlot::Curve:
        DrawCurve(c, a, p.bLarge);
        break;
    case EPlot::Bars:
        DrawBars(c, a, p.bLarge, false);
        break;
    case EPlot::AccBars:
        DrawBars(c, a, p.bLarge, true);
        break;
    case EPlot::Symbols:
        DrawSymbols(c, a, p.bLarge);
        break;
    case EPlot::Scatter:
        DrawScatter(c, a, p.bLarge);
        break;
    case EPlot::Scatter3D:
        DrawScatter3D(c, a, p.bLarge);
        break;
    case EPlot::Histogram:
        DrawHistogram(c, a, p.bLarge);
        break;
    case EPlot::Surface:
        DrawSurface(c, a, p.bLarge);
        break;
    case EPlot::Bars3D:
        DrawBars3D(c, a, p.bLarge);
        break;
    case EPlot::NormProb:
        DrawNormProb(c, a, p.bLarge);
        break;
    case EPlot::Boxes:
        DrawBoxes(c, a, p.bLarge);
        break;
    case EPlot::MeanSD:
        DrawMeanSD(c, a, p.bLarge);
        break;
    case EPlot::Table:
        DrawTable(c);
        break;
    }
    // The drawings use K_ indices, which have a meaning only together with this palette of
    // sixteen.
    return c.Dib(4, Sixteen());
}

// ---- the viewing angles -------------------------------------------------------------------------

/// Points of an arc about (cx, cy) from angle a0 to a1 (degrees, counter-clockwise on the screen).
void Arc(CCanvas& c, int32_t cx, int32_t cy, int32_t r, double a0, double a1, uint8_t col)
{
    // The number of short lines grows with the angle and the radius: 90 degrees at radius 36 takes
    // 162. At least 8 keep a small arc round.
    const int32_t n = std::max(int32_t(std::abs(a1 - a0) * r / 20.0), 8);
    int32_t px = 0, py = 0;
    for (int32_t i = 0; i <= n; ++i) {
        const double a = (a0 + (a1 - a0) * i / n) * std::numbers::pi / 180.0;
        // The sine is subtracted because pixel rows grow downwards; this is what makes positive
        // angles turn counter-clockwise on the screen.
        const int32_t x = cx + int32_t(std::lround(r * std::cos(a))),
                      y = cy - int32_t(std::lround(r * std::sin(a)));
        if (i > 0)
            c.Line(px, py, x, y, col);
        px = x;
        py = y;
    }
}

std::vector<uint8_t> ViewpointPicture()
{
    // The axes from an origin, the line of sight to the eye, its shadow on the floor, and the two
    // angles: b on the floor from the X axis to the shadow, a upwards from the shadow to the eye.
    CCanvas c(148, 110, K_WHITE);
    const int32_t ox = 22, oy = 90;
    // x and z are end points on the canvas, but d is an offset from the origin. Adding d to both
    // the origin and x gives the floor its parallel sides.
    const std::pair<int32_t, int32_t> x{110, 90}, d{28, -36}, z{22, 10};
    c.Outline({{ox, oy}, x, {x.first + d.first, x.second + d.second}, {ox + d.first, oy + d.second}},
              K_SILVER);
    c.Thick(ox, oy, x.first, x.second, K_BLACK);
    c.Thick(ox, oy, ox + d.first, oy + d.second, K_BLACK);
    c.Thick(ox, oy, z.first, z.second, K_BLACK);
    c.Text(x.first + 4, x.second - 3, "X", K_BLACK);
    c.Text(ox + d.first - 9, oy + d.second - 7, "Y", K_BLACK);
    c.Text(z.first - 9, z.second, "Z", K_BLACK);
    // The eye and its shadow share column 118, so the drop between them is vertical.
    const int32_t sx = 118, sy = 58, ex = 118, ey = 16;
    // The shadow and the drop from the eye, dotted; the line of sight.
    c.Line(ox, oy, sx, sy, K_NAVY, 2);
    c.Line(ex, ey, sx, sy, K_NAVY, 2);
    c.Thick(ox, oy, ex, ey, K_RED);
    // The row difference is taken as oy - sy so that upwards counts as positive: atan2(32, 96) is
    // about 18.4 degrees. The eye's atan2(74, 96) is about 37.6. Both are angles on the screen, as
    // Arc needs, and follow if the points above are moved.
    const double aShadow = std::atan2(double(oy - sy), double(sx - ox)) * 180.0 / std::numbers::pi;
    const double aEye = std::atan2(double(oy - ey), double(ex - ox)) * 180.0 / std::numbers::pi;
    Arc(c, ox, oy, 36, 0.0, aShadow, K_BLUE);
    // Starts where the first arc's angle ends, at a larger radius so that the two can be told
    // apart.
    Arc(c, ox, oy, 56, aShadow, aEye, K_BLUE);
    auto label = [&](int32_t r, double deg, const char* s) {
        const double a = deg * std::numbers::pi / 180.0;
        // Moves the text's corner by 2 and 3 pixels, which centres a 5 x 7 glyph on the point.
        c.Text(ox + int32_t(std::lround(r * std::cos(a))) - 2, oy - int32_t(std::lround(r * std::sin(a))) - 3,
               s, K_BLUE);
    };
    // Halfway along the arc and 9 pixels outside its radius of 36; the next label keeps the same
    // distance from 56.
    label(45, aShadow / 2, "b");
    label(65, (aShadow + aEye) / 2, "a");
    // The eye.
    c.Ring(ex, ey, 5, K_BLACK);
    // The pupil follows the ring, and both cover the end of the line of sight.
    c.Disc(ex, ey, 2, K_NAVY);
    return c.Dib(4, Sixteen());
}

// ---- the monitor of the options page ------------------------------------------------------------

void MonitorShape(CCanvas& c, bool bMask)
{
    // For the mask, col turns whatever colour it is given into index 1. Both pictures thus run
    // through the same shapes and their silhouettes match pixel for pixel.
    const uint8_t on = bMask ? 1 : 0;
    auto col = [&](uint8_t k) { return bMask ? on : k; };
    const std::vector<std::pair<int32_t, int32_t>> foot{{70, 142}, {117, 142}, {128, 158}, {59, 158}};
    // The foot goes first, so the case drawn afterwards covers the row where they meet.
    c.Polygon(foot, col(K_GREY));
    if (!bMask)
        c.Outline(foot, K_BLACK);
    // The case with rounded corners.
    const int32_t l = 4, t = 4, r = 182, b = 142, rad = 6;
    // Two crossing rectangles cover the case except for its four corner squares, which the discs
    // below round off with the same radius.
    c.Fill(l + rad, t, r - rad, b, col(K_SILVER));
    c.Fill(l, t + rad, r, b - rad, col(K_SILVER));
    const std::pair<int32_t, int32_t> corners[] = {
        {l + rad, t + rad}, {r - rad, t + rad}, {l + rad, b - rad}, {r - rad, b - rad}};
    for (const auto& [cx, cy] : corners)
        c.Disc(cx, cy, rad, col(K_SILVER));
    // The silhouette is complete here. The details that follow lie inside the case and would add
    // nothing to the mask.
    if (bMask)
        return;
    c.Fill(15, 15, 171, 132, K_GREY);
    // The dark screen sits inside the grey frame filled just before, which stays visible as a
    // border of 4 or 5 pixels.
    c.Fill(19, 19, 166, 128, K_BLACK);
    c.Disc(168, 138, 2, K_LIME);
}

std::vector<uint8_t> MonitorPicture(bool bMask)
{
    // Index 0 is the mask's background and black in its two-colour palette; the shape's index 1 is
    // white.
    CCanvas c(187, 160, bMask ? 0 : K_WHITE);
    MonitorShape(c, bMask);
    if (bMask)
        return c.Dib(1, {{0, 0, 0}, {255, 255, 255}});
    return c.Dib(4, Sixteen());
}

// ---- the colour scheme's sample -----------------------------------------------------------------

/// Slots of a scheme: background, foreground, 30 curves, 5 colour-scale steps, 6 sample kinds.
constexpr uint8_t kBack = 0, kFore = 1, kCurve1 = 2, kScale1 = 32, kKind1 = 37;

// The slots follow one another: curves 2 to 31, scale 32 to 36, kinds 37 to 42. Whoever replaces
// these colours through CDlgBitmap must supply them in that order.
std::vector<RGB> SchemePalette()
{
    // Until the scheme's colours arrive: white, black, the curves around the colour circle, the
    // scale from blue to red and the kinds; the entries after the scheme's stay black.
    std::vector<RGB> p(256, RGB{0, 0, 0});
    p[kBack] = {255, 255, 255};
    p[kFore] = {0, 0, 0};
    for (int32_t k = 0; k < 30; ++k) {
        const double a = 2.0 * std::numbers::pi * k / 30.0;
        // The cosine swings the channel between 17.5 and 237.5, so the rounded value fits a byte.
        // The offsets 2.094 and 4.189 are a third and two thirds of a circle; k = 0 gives {238,
        // 73, 73}, a red.
        auto ch = [&](double off) { return uint8_t(std::lround(127.5 + 110.0 * std::cos(a + off))); };
        p[size_t(kCurve1 + k)] = {ch(0.0), ch(2.094), ch(4.189)};
    }
    constexpr std::array<RGB, 5> scale{{{0, 0, 255}, {0, 255, 255}, {0, 255, 0}, {255, 255, 0}, {255, 0, 0}}};
    for (size_t i = 0; i < scale.size(); ++i)
        p[kScale1 + i] = scale[i];
    constexpr std::array<RGB, 6> kinds{
        {{0, 0, 255}, {255, 0, 0}, {128, 0, 128}, {0, 128, 0}, {0, 128, 128}, {128, 128, 128}}};
    for (size_t i = 0; i < kinds.size(); ++i)
        p[kKind1 + i] = kinds[i];
    return p;
}

std::vector<uint8_t> SchemePicture()
{
    // Pixels here are scheme slots and not K_ colours, so replacing palette entries recolours the
    // sample without drawing it again.
    CCanvas c(360, 244, kBack);
    // A line plot of the first ten curves.
    const int32_t l = 30, t = 20, r = 226, b = 150;
    c.Text(l, 5, "Sample plot", kFore);
    c.Line(l, t, l, b, kFore);
    c.Line(l, b, r, b, kFore);
    for (int32_t k = 0; k <= 6; ++k) {
        // Multiplying before dividing keeps rounding from adding up: k = 1 gives 62, and k = 6
        // lands exactly on r = 226.
        const int32_t x = l + k * (r - l) / 6;
        c.Line(x, b, x, b + 3, kFore);
        c.Text(x - 2, b + 6, std::string(1, char('0' + k)), kFore);
    }
    for (int32_t k = 0; k <= 4; ++k) {
        const int32_t y = b - k * (b - t) / 4;
        c.Line(l - 3, y, l, y, kFore);
        c.Text(l - 10, y - 3, std::string(1, char('0' + k)), kFore);
    }
    for (int32_t k = 0; k < 10; ++k) {
        int32_t px = 0, py = 0;
        for (int32_t x = l + 2; x <= r; x += 2) {
            const double u = double(x - l) / (r - l);
            // Later curves swing less, from 0.38 down to 0.20, and start a tenth of a turn further
            // on, which keeps the ten apart. v stays between 0.12 and 0.88.
            const double v = 0.5 + (0.38 - 0.02 * k) * std::sin(2.0 * std::numbers::pi * (1.1 * u + 0.1 * k));
            // Keeps 4 pixels free at top and bottom: v = 0 would give row 146 and v = 1 row 24.
            const int32_t y = b - 4 - int32_t(std::lround(v * (b - t - 8)));
            if (x > l + 2)
                c.Thick(px, py, x, y, uint8_t(kCurve1 + k));
            px = x;
            py = y;
        }
    }
    // The legend of all thirty curves in three columns.
    c.Text(240, 5, "Curves", kFore);
    for (int32_t k = 0; k < 30; ++k) {
        // Ten curves a column: k = 23 goes to x = 320, y = 59, and is labelled 24, since slots
        // count from 0 and labels from 1.
        const int32_t x = 240 + (k / 10) * 40, y = 20 + (k % 10) * 13;
        c.Fill(x, y + 2, x + 12, y + 4, uint8_t(kCurve1 + k));
        c.Text(x + 15, y, std::to_string(k + 1), kFore);
    }
    // The colour scale from the lowest value to the highest.
    for (int32_t i = 0; i < 5; ++i)
        c.Fill(240 + 22 * i, 158, 240 + 22 * i + 21, 171, uint8_t(kScale1 + i));
    // Five swatches of 22 pixels run from 240 to 349, the same edges as this frame, which is drawn
    // last to stay on top.
    c.Rect(240, 158, 349, 171, kFore);
    c.Text(240, 175, "low", kFore);
    // Right-aligned with the scale: 350 - 23 = 327, so the last pixel column is 349.
    c.Text(350 - CCanvas::TextWidth("high"), 175, "high", kFore);
    // One marker of each kind of sample.
    static constexpr const char* kKinds[] = {"Cal", "Val", "Both", "Ref", "Des", "Miss"};
    // The order of kKinds must match the slots from kKind1 on, because the index picks both the
    // name and the colour.
    for (int32_t i = 0; i < 6; ++i) {
        const int32_t x = 26 + 56 * i, y = 212;
        c.Disc(x, y, 6, uint8_t(kKind1 + i));
        // Has the radius of the disc, so it recolours the disc's rim and doesn't enlarge the
        // marker.
        c.Ring(x, y, 6, kFore);
        c.Text(x + 10, y - 3, kKinds[i], kFore);
    }
    // The scheme uses 43 slots, more than 4 bits can index. CDlgBitmap::ChangePalette also insists
    // on 8 bits before it replaces colours.
    return c.Dib(8, SchemePalette());
}

} // namespace

// Answers from constants, so a caller learns the width, height and depth without the cost of
// drawing. Nothing compares them with the canvases: a changed size has to be entered here by hand.
SDlgPictureFormat DlgPictureFormat(int32_t nId)
{
    if (const SPlotPicture* p = FindPlotPicture(nId))
        return p->bLarge ? SDlgPictureFormat{148, 110, 4} : SDlgPictureFormat{74, 55, 4};
    switch (nId) {
    case IDB_VIEWPOINT:
        return {148, 110, 4};
    case IDB_COLOR_SCHEME:
        return {360, 244, 8};
    case IDB_PREVIEW_SCREEN:
        return {187, 160, 4};
    case IDB_PREVIEW_MASK:
        return {187, 160, 1};
    default:
        return {};
    }
}

// Draws the picture afresh on each call and keeps no copy, so the caller owns the bytes.
std::vector<uint8_t> DlgPictureBits(int32_t nId)
{
    if (const SPlotPicture* p = FindPlotPicture(nId))
        return PlotPicture(*p);
    switch (nId) {
    case IDB_VIEWPOINT:
        return ViewpointPicture();
    case IDB_COLOR_SCHEME:
        return SchemePicture();
    case IDB_PREVIEW_SCREEN:
        return MonitorPicture(false);
    case IDB_PREVIEW_MASK:
        return MonitorPicture(true);
    default:
        // An unknown number gives an empty vector, which CDlgBitmap::Initialize turns down at its
        // size test.
        return {};
    }
}
