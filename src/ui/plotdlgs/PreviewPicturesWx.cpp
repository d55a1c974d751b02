/*
 * Draws small sample pictures of plots and the monitor they go with, and keeps each finished
 * bitmap in a static cache. Describe turns a picture number into an SPicture, a handful of
 * settings, and CPainter draws these into a memory DC. Paint chooses the drawing method by shape;
 * the made-up data come from TrendAt, Noise and fixed formulas, which give the same values on each
 * call, so a picture looks the same whenever it is drawn. Drawing uses unscaled coordinates, and
 * the DC's user scale fits them to the display.
 */
#include "ui/plotdlgs/PreviewPicturesWx.h"

#include "plotdlgs/SelTable.h"

#include <wx/dcmemory.h>

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace {

/// The shapes the pictures are made of.
enum class EShape {
    Empty,
    Scatter, ///< points, with a pattern
    Scatter3D,
    Bars,    ///< one series of bars
    Paired,  ///< paired bars
    Stacked, ///< accumulated bars
    Curve,   ///< one curve
    Curves,  ///< two or three curves
    Table,
    Cube,
    Histogram,
    Boxes,
    Mesh,
    Contour,
    Wireframe,
    Bars3D,
    Fan,
    Interaction,
    MainEffect,
    LimitChart,
};

/// How values run along a series.
enum ETrend { Rising, Varying, Hump, Falling, Valley, AboutZero, Steps, Peak };

/// Point patterns.
enum EPattern {
    Cloud, ///< around centred axes
    SCurve,
    AlongAxes,  ///< crowded along both axes
    Band,       ///< along a rising band
    Diagonal,   ///< along a diagonal, centred axes
    Few,        ///< few points, centred axes
    WithLine,   ///< centred axes and a diagonal line
    LimitLines, ///< a horizontal and a vertical limit line
    LimitRect,  ///< a limit rectangle at the origin
    Trend,      ///< points along the trend
    FourPoints,
};

// The fields mean different things to different shapes, so look at the drawing method before
// giving one a new value. nColours must be at least 1, because the point and box loops take the
// index modulo it.
struct SPicture {
    EShape shape = EShape::Empty;
    int nColours = 1;
    int nTrend = Rising;
    int nPattern = Cloud;
    // For Contour it means filled rings, and for Interaction marked line ends.
    bool bLimits = false; ///< limit lines or a reference line
    // Above 0 it is the number of bar slots along the axis; below 0 the default number is kept and
    // error bars are added. Scatter takes 1 as "few points". Table draws one column more than
    // this, and 0 leaves its cells empty.
    int nGroups = 0;      ///< bars in groups (0: one series)
};

// Numbers 2 to 101 have a picture; another number gives a default SPicture, whose Empty shape
// draws nothing. Runs of numbers that repeat one pattern are looked up in small tables first, and
// the switch holds the rest.
SPicture Describe(int32_t n)
{
    using S = EShape;
    const auto pts = [](int c, int pattern, int trend = Rising) {
        SPicture p;
        p.shape = S::Scatter;
        p.nColours = c;
        p.nPattern = pattern;
        p.nTrend = trend;
        return p;
    };
    const auto ser = [](S s, int trend, int c = 1, bool bLimits = false, int groups = 0) {
        SPicture p;
        p.shape = s;
        p.nTrend = trend;
        p.nColours = c;
        p.bLimits = bLimits;
        p.nGroups = groups;
        return p;
    };
    // The four series pictures of a trend: paired bars, two curves, bars, curve.
    const S four[] = {S::Paired, S::Curves, S::Bars, S::Curve};
    // The first two entries of the table show two series and so get two colours: n = 28 gives
    // four[1], Curves in two colours, and n = 29 gives four[2], Bars in one.
    if (n >= 27 && n <= 30)
        return ser(four[n - 27], Rising, n == 27 || n == 28 ? 2 : 1);
    if (n == 31 || n == 32)
        return ser(n == 31 ? S::Bars : S::Curve, Varying);
    if (n >= 33 && n <= 36)
        return ser(four[n - 33], Hump, n <= 34 ? 2 : 1);
    if (n >= 60 && n <= 63)
        return ser(four[n - 60], Falling, n <= 61 ? 2 : 1);
    // Six entries instead of four, with the two-series shapes first: n = 66 gives six[2], Paired
    // in two colours, and n = 68 gives six[4], Bars in one.
    if (n >= 64 && n <= 69) {
        const S six[] = {S::Paired, S::Curves, S::Paired, S::Curves, S::Bars, S::Curve};
        return ser(six[n - 64], Valley, n <= 67 ? 2 : 1);
    }
    switch (n) {
    case 2:
        return pts(1, SCurve);
    case 3:
        return pts(3, LimitLines);
    case 4:
    case 5:
        return pts(n == 4 ? 2 : 1, AlongAxes);
    case 6:
    case 7:
    case 8:
        return pts(n == 6 ? 2 : (n == 7 ? 1 : 3), Cloud);
    case 9:
        return pts(1, LimitRect);
    case 10:
    case 11:
        return pts(n == 10 ? 2 : 1, Band);
    case 12:
        return pts(1, Diagonal);
    case 13:
        return pts(2, Few);
    case 14:
    case 15: {
        SPicture p;
        p.shape = S::Scatter3D;
        p.nColours = n == 14 ? 2 : 1;
        return p;
    }
    case 16:
    case 17:
    case 18:
        return pts(n == 16 ? 2 : (n == 17 ? 1 : 3), WithLine);
    case 19: {
        SPicture p = pts(2, WithLine);
        p.nGroups = 1; // few points
        return p;
    }
    case 20:
    case 21:
    case 22:
    case 24:
    case 25:
    case 80:
    case 81: {
        SPicture p;
        p.shape = S::Table;
        // One less than the number of columns: 21 and 81 get five columns, 22 a bare grid of two,
        // and the others four.
        p.nGroups = n == 22 ? 0 : (n == 21 || n == 81 ? 4 : 3);
        return p;
    }
    case 23:
        return ser(S::Cube, Rising);
    case 26:
        return ser(S::Histogram, Hump);
    case 37:
    case 38:
        return ser(S::Bars, Steps, 1, n == 38, 4);
    case 39:
    case 40:
        return ser(S::Curve, Steps, 1, n == 40);
    case 41:
        return ser(S::Bars, Varying, 3);
    case 42:
        return ser(S::Curves, Varying, 3);
    case 43:
    case 44:
        // The -1 keeps the default count of 14 slots and switches on the error bars in Series.
        return ser(S::Bars, Varying, n == 43 ? 1 : 3, true, -1);
    case 45:
    case 46:
        return ser(S::Paired, AboutZero, 2, n == 46);
    case 47:
    case 48:
        return ser(S::Curves, AboutZero, 2, n == 48);
    case 49:
    case 50:
        return ser(S::Bars, AboutZero, 1, n == 50);
    case 51:
    case 52:
        return ser(S::Curve, AboutZero, 1, n == 52);
    case 53:
        return ser(S::Stacked, AboutZero, 3);
    case 54:
    case 55:
        return pts(n == 54 ? 2 : 1, Trend, AboutZero);
    case 56:
    case 73:
        return ser(S::Paired, Varying, 2, false, 4);
    case 57:
        return ser(S::Curves, Varying, 2);
    case 58:
        return ser(S::Bars, Varying);
    case 59:
        return ser(S::Curve, Varying);
    case 70:
        return ser(S::Bars3D, Rising, 2);
    case 71:
        return ser(S::Bars3D, Hump, 1);
    case 72:
        return ser(S::Wireframe, Hump);
    case 74:
        return ser(S::Interaction, Rising, 2);
    case 75:
        return ser(S::Bars, Steps, 1, false, 4);
    case 76:
        return ser(S::Curve, Peak);
    case 77:
        return ser(S::LimitChart, Varying);
    case 78:
    case 79:
        return ser(S::Boxes, Varying, n == 78 ? 1 : 3);
    case 82:
        return ser(S::Mesh, Hump);
    case 83:
        return ser(S::Fan, Rising);
    case 84:
        return ser(S::Stacked, Falling, 3);
    case 85:
        return pts(1, Trend, Falling);
    case 86:
        return ser(S::Stacked, Valley, 3);
    case 87:
        return pts(1, Trend, Valley);
    case 88:
        return pts(2, Trend, Falling);
    case 89:
    case 91:
        return ser(S::Stacked, Rising, 3);
    case 90:
        return pts(1, Trend, Rising);
    case 92:
    case 93:
        return pts(n == 92 ? 1 : 2, Trend, Hump);
    case 94:
        return ser(S::Stacked, Steps, 3, false, 4);
    case 95:
        return pts(1, FourPoints);
    case 96:
        return ser(S::Stacked, Varying, 3, false, 12);
    case 97:
        return pts(3, Cloud);
    case 98:
    case 99: {
        SPicture p;
        p.shape = S::Contour;
        p.bLimits = n == 98; // filled
        return p;
    }
    case 100:
        return ser(S::Interaction, Rising, 2, true);
    case 101:
        return ser(S::MainEffect, Rising, 2);
    default:
        return {};
    }
}

const wxColour& SeriesColour(int i)
{
    static const wxColour c[] = {wxColour(0, 230, 0), wxColour(255, 70, 70), wxColour(255, 230, 0),
                                 wxColour(0, 220, 255)};
    // Colours repeat after four, so series 4 is green again; i must not be negative.
    return c[i % 4];
}

/// A value of a trend at t in [0, 1]: 0 to 1 (about zero: -1 to 1).
double TrendAt(int nTrend, double t, int i)
{
    // Two sine waves of unrelated frequency make the smooth trends look measured, and i shifts
    // their phase so that series of one trend differ. Together they add at most 0.18 either way.
    // Varying can therefore go slightly outside 0 to 1 (0.5 + 0.35 + 0.18 = 1.03), which Series
    // clamps.
    const double wiggle = 0.12 * std::sin(7.3 * t + 1.7 * i) + 0.06 * std::sin(17.0 * t + i);
    switch (nTrend) {
    case Rising:
        return 0.1 + 0.8 * t + 0.5 * wiggle;
    case Varying:
        return 0.5 + 0.35 * std::sin(9.0 * t + i) + wiggle;
    case Hump:
        return 0.1 + 0.85 * std::sin(M_PI * t) + 0.4 * wiggle;
    case Falling:
        return 0.9 - 0.8 * t + 0.4 * wiggle;
    case Valley:
        return 0.2 + 2.6 * (t - 0.5) * (t - 0.5) + 0.4 * wiggle;
    case AboutZero:
        // The cosine factor damps the swing from full at t = 0 to almost nothing at t = 1.
        return 0.8 * std::sin(11.0 * t + 2.0 * i) * (0.5 + 0.5 * std::cos(3.0 * t));
    case Steps:
        // Each quarter of the axis has its own level. Four bars have their centres at t = 0.125,
        // 0.375, 0.625 and 0.875, so for i = 0 they get 0.3, 0.45, 0.6 and 0.75.
        return 0.3 + 0.15 * ((i * 3 + static_cast<int>(t * 4)) % 4);
    case Peak:
        return 0.1 + 0.85 * std::exp(-60.0 * (t - 0.55) * (t - 0.55));
    default:
        return 0.5;
    }
}

/// A pseudo-random number in [0, 1) from two integers.
double Noise(int a, int b)
{
    // Unsigned 64-bit arithmetic wraps on overflow by definition, so the mixing is well defined.
    // No state is kept: the same pair gives the same number each time. Callers use b to get
    // independent numbers for one point, such as 1 and 2 for the two coordinates in Scatter.
    uint64_t x =
        static_cast<uint64_t>(a) * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(b) * 0xBF58476D1CE4E5B9ull;
    x ^= x >> 31;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 29;
    // The remainder is at most 10006, so the result stays below 1.
    return static_cast<double>(x % 10007u) / 10007.0;
}

// Keeps a reference to the DC, which must outlive the painter. The methods share the DC's current
// pen and brush, so the order of their Pen and SetBrush calls matters.
class CPainter {
public:
    CPainter(wxDC& dc, int w, int h) : m_dc(dc), m_w(w), m_h(h)
    {
        // The plot area inside its margins. Pixel rows count downwards, so m_y0, the bottom, is
        // larger than m_y1, the top. A picture of 100 by 100 gets x from 10 to 94 and y from 90 up
        // to 8, and At(0.5, 0.5) is (52, 49).
        m_x0 = 0.1 * w;
        m_x1 = 0.94 * w;
        m_y0 = 0.9 * h;
        m_y1 = 0.08 * h;
    }
    void Paint(const SPicture& p);

private:
    /// Plot coordinates (0 to 1 across and up) to pixels.
    wxPoint At(double x, double y) const
    {
        return wxPoint(static_cast<int>(m_x0 + x * (m_x1 - m_x0)),
                       static_cast<int>(m_y0 - y * (m_y0 - m_y1)));
    }
    void Pen(const wxColour& c, int width = 1)
    {
        // Sets the brush along with the pen, so rectangles drawn next come out filled. A mere
        // outline needs the transparent brush set after this call, not before it.
        m_dc.SetPen(wxPen(c, width));
        m_dc.SetBrush(wxBrush(c));
    }
    void Line(double x0, double y0, double x1, double y1) { m_dc.DrawLine(At(x0, y0), At(x1, y1)); }
    void Dot(double x, double y)
    {
        const wxPoint p = At(x, y);
        // Dots are 5 pixels square on pictures at least 100 wide and 3 on smaller ones.
        const int r = m_w >= 100 ? 2 : 1;
        m_dc.DrawRectangle(p.x - r, p.y - r, 2 * r + 1, 2 * r + 1);
    }
    void Bar(double x, double w, double y0, double y1)
    {
        // The two heights may come in either order, because a bar below the zero line ends lower
        // than it starts. A bar thinner or flatter than one pixel is still drawn with one.
        const wxPoint a = At(x, std::max(y0, y1)), b = At(x + w, std::min(y0, y1));
        m_dc.DrawRectangle(a.x, a.y, std::max(1, b.x - a.x), std::max(1, b.y - a.y));
    }
    void Axes(bool bCentred)
    {
        Pen(*wxWHITE);
        if (bCentred) {
            Line(0.0, 0.5, 1.0, 0.5);
            Line(0.5, 0.0, 0.5, 1.0);
        } else {
            Line(0.0, 0.0, 1.0, 0.0);
            Line(0.0, 0.0, 0.0, 1.0);
        }
    }
    void Scatter(const SPicture& p);
    void Series(const SPicture& p);
    void Table(const SPicture& p);
    void Surface(const SPicture& p);

    wxDC& m_dc;
    int m_w, m_h;
    double m_x0, m_x1, m_y0, m_y1;
};

void CPainter::Scatter(const SPicture& p)
{
    const bool bCentred = p.nPattern == Cloud || p.nPattern == Diagonal || p.nPattern == Few ||
                          p.nPattern == WithLine || p.nPattern == LimitRect || p.nPattern == FourPoints ||
                          (p.nPattern == Trend && p.nTrend == AboutZero);
    // A trend about zero keeps its axes at the left and bottom, and gets a line across the middle
    // instead of the full cross.
    Axes(bCentred && p.nPattern != Trend);
    if (p.nPattern == Trend && p.nTrend == AboutZero) {
        Pen(*wxWHITE);
        Line(0.0, 0.5, 1.0, 0.5);
    }
    Pen(wxColour(255, 160, 0));
    if (p.nPattern == WithLine || p.nPattern == Diagonal)
        Line(0.05, 0.05, 0.95, 0.95);
    if (p.nPattern == LimitLines) {
        Line(0.0, 0.7, 1.0, 0.7);
        Line(0.7, 0.0, 0.7, 1.0);
    }
    if (p.nPattern == LimitRect) {
        // Pen has just set an orange brush, which would fill the rectangle. The point loop calls
        // Pen again, so its dots are filled.
        m_dc.SetBrush(*wxTRANSPARENT_BRUSH);
        const wxPoint a = At(0.3, 0.7), b = At(0.7, 0.3);
        m_dc.DrawRectangle(a.x, a.y, b.x - a.x, b.y - a.y);
    }
    // Picture 19 has the WithLine pattern but sets nGroups to 1, so it gets 9 points instead of
    // 26.
    const int n = p.nPattern == FourPoints ? 4 : (p.nPattern == Few || p.nGroups == 1 ? 9 : 26);
    for (int i = 0; i < n; ++i) {
        Pen(SeriesColour(i % p.nColours));
        const double u = Noise(i, 1), v = Noise(i, 2), t = (i + 0.5) / n;
        double x = 0.5, y = 0.5;
        switch (p.nPattern) {
        case SCurve:
            x = t;
            y = 1.0 / (1.0 + std::exp(-10.0 * (t - 0.5))) + 0.08 * (v - 0.5);
            break;
        case AlongAxes:
            // Squaring u crowds the points towards the origin. Odd points run along the horizontal
            // axis, even ones along the vertical axis.
            x = i % 2 ? 0.03 + 0.9 * u * u : 0.03 + 0.08 * v;
            y = i % 2 ? 0.03 + 0.08 * v : 0.03 + 0.9 * u * u;
            break;
        case Band:
            x = u;
            y = 0.9 * u + 0.2 * (v - 0.5) + 0.05;
            break;
        case Diagonal:
        case WithLine:
            x = 0.1 + 0.8 * u;
            y = x + 0.2 * (v - 0.5);
            break;
        case Trend:
            x = t;
            y = p.nTrend == AboutZero ? 0.5 + 0.45 * TrendAt(AboutZero, t, 0) : TrendAt(p.nTrend, t, 0);
            break;
        case FourPoints:
            // For i from 0 to 3 this gives (0.2, 0.3), (0.4, 0.75), (0.6, 0.6) and (0.8, 0.45).
            x = 0.2 + 0.2 * i;
            y = 0.3 + 0.15 * ((i * 3) % 4);
            break;
        default:
            // Cloud, Few and the two limit patterns come here. The spread of one coordinate
            // narrows as the other's random number gets smaller, and no point lies more than 0.42
            // from the centre.
            x = 0.5 + 0.42 * (u - 0.5) * 2.0 * (0.6 + 0.4 * v);
            y = 0.5 + 0.42 * (v - 0.5) * 2.0 * (0.6 + 0.4 * u);
            break;
        }
        Dot(std::clamp(x, 0.02, 0.98), std::clamp(y, 0.02, 0.98));
    }
}

void CPainter::Series(const SPicture& p)
{
    const bool bZero = p.nTrend == AboutZero;
    Axes(false);
    const auto y = [&](double t, int i) {
        const double v = TrendAt(p.nTrend, t, i);
        // Values about zero are mapped around the middle line, so -1 to 1 becomes 0.05 to 0.95.
        // For the other trends each further series is 12% lower, at 88% and 76% of its trend,
        // which keeps the series apart.
        return bZero ? 0.5 + 0.45 * v : std::clamp(v * (1.0 - 0.12 * i), 0.02, 0.98);
    };
    const double base = bZero ? 0.5 : 0.0;
    if (bZero) {
        Pen(*wxWHITE);
        Line(0.0, 0.5, 1.0, 0.5);
    }
    const int nSeries = std::max(1, p.nColours);
    switch (p.shape) {
    case EShape::Curve:
    case EShape::Curves:
        for (int s = 0; s < nSeries; ++s) {
            Pen(SeriesColour(s));
            const int n = 30;
            for (int i = 0; i < n; ++i)
                Line(i / double(n), y(i / double(n), s), (i + 1) / double(n), y((i + 1) / double(n), s));
        }
        break;
    case EShape::Bars:
    case EShape::Paired:
    case EShape::Stacked: {
        // A count of 0 or below falls back to 14 slots for plain bars and 8 for paired or stacked
        // ones.
        const int n = p.nGroups > 0 ? p.nGroups : (p.shape == EShape::Bars ? 14 : 8);
        const double slot = 1.0 / n;
        for (int i = 0; i < n; ++i) {
            const double t = (i + 0.5) * slot;
            if (p.shape == EShape::Stacked) {
                double acc = base;
                for (int s = 0; s < 3; ++s) {
                    // The value of series 0 is the height of the whole stack, cut into three equal
                    // bands whatever nColours says: 0.6 gives bands of 0.2. About zero h can be
                    // negative, and the stack then grows downwards from the middle line.
                    const double h = (y(t, 0) - base) / 3.0;
                    Pen(SeriesColour(s));
                    Bar(i * slot + 0.15 * slot, 0.7 * slot, acc, acc + h);
                    acc += h;
                }
            } else if (p.shape == EShape::Paired || nSeries > 1) {
                const int k = p.shape == EShape::Paired ? std::max(2, nSeries) : nSeries;
                for (int s = 0; s < k; ++s) {
                    Pen(SeriesColour(s));
                    // The bars share the middle 80% of the slot: with k = 2 they start at 0.1 and
                    // 0.5 of it and are each 0.4 wide.
                    Bar(i * slot + (0.1 + 0.8 * s / k) * slot, 0.8 * slot / k, base, y(t, s));
                }
            } else {
                Pen(SeriesColour(0));
                Bar(i * slot + 0.15 * slot, 0.7 * slot, base, y(t, 0));
            }
            if (p.nGroups < 0) {
                // Error bars.
                Pen(*wxWHITE);
                Line(t, y(t, 0) - 0.08, t, y(t, 0) + 0.08);
            }
        }
        break;
    }
    default:
        break;
    }
    if (p.bLimits) {
        Pen(wxColour(255, 160, 0));
        // A series about zero gets two limits at equal distance from its middle line, the others a
        // single line at 0.6.
        if (bZero) {
            Line(0.0, 0.85, 1.0, 0.85);
            Line(0.0, 0.15, 1.0, 0.15);
        } else {
            Line(0.0, 0.6, 1.0, 0.6);
        }
    }
}

void CPainter::Table(const SPicture& p)
{
    m_dc.SetBrush(*wxTRANSPARENT_BRUSH);
    Pen(*wxWHITE);
    const int nCols = std::max(2, p.nGroups + 1), nRows = 6;
    // Must follow Pen, whose white brush would otherwise fill the whole frame.
    m_dc.SetBrush(*wxTRANSPARENT_BRUSH);
    const wxPoint a = At(0.0, 1.0), b = At(1.0, 0.0);
    m_dc.DrawRectangle(a.x, a.y, b.x - a.x, b.y - a.y);
    for (int r = 1; r < nRows; ++r)
        Line(0.0, r / double(nRows), 1.0, r / double(nRows));
    for (int c = 1; c < nCols; ++c)
        Line(c / double(nCols), 0.0, c / double(nCols), 1.0);
    if (p.nGroups == 0)
        return;
    // Short strokes stand for the numbers.
    Pen(SeriesColour(3));
    // Rows count from the bottom, so stopping one short leaves the top row without strokes.
    for (int r = 0; r < nRows - 1; ++r)
        for (int c = 0; c < nCols; ++c) {
            const double x = (c + 0.2) / nCols, yy = (r + 0.5) / nRows;
            // A stroke starts 20% into its cell and is 30% to 60% of the column wide, so it ends
            // before the next column.
            Line(x, yy, x + (0.3 + 0.3 * Noise(r, c)) / nCols, yy);
        }
}

void CPainter::Surface(const SPicture& p)
{
    const auto proj = [&](double x, double y, double z) {
        // A view from the front left: x to the right and back, y back to the left, z up.
        return At(0.1 + 0.55 * x + 0.3 * y, 0.05 + 0.25 * y + 0.15 * x + 0.6 * z);
    };
    // A single smooth hill, highest at (0.5, 0.55) with 0.7.
    const auto height = [&](double x, double y) {
        return 0.7 * std::exp(-4.0 * ((x - 0.5) * (x - 0.5) + (y - 0.55) * (y - 0.55)));
    };
    Pen(*wxWHITE);
    m_dc.DrawLine(proj(0, 0, 0), proj(1, 0, 0));
    m_dc.DrawLine(proj(0, 0, 0), proj(0, 1, 0));
    m_dc.DrawLine(proj(0, 0, 0), proj(0, 0, 1));
    switch (p.shape) {
    case EShape::Scatter3D:
        for (int i = 0; i < 22; ++i) {
            Pen(SeriesColour(i % p.nColours));
            const wxPoint q = proj(Noise(i, 3), Noise(i, 4), 0.1 + 0.7 * Noise(i, 5));
            m_dc.DrawRectangle(q.x - 1, q.y - 1, 3, 3);
        }
        break;
    case EShape::Cube:
        // The other three of the cube's twelve edges lie on the axis lines drawn above. The height
        // is cut to 0.8 so that the far top corner lands at 0.93; at full height it would be at
        // 1.05, beyond the plot area.
        for (auto [x0, y0, z0, x1, y1, z1] :
             std::vector<std::tuple<int, int, int, int, int, int>>{{1, 0, 0, 1, 1, 0},
                                                                   {0, 1, 0, 1, 1, 0},
                                                                   {1, 0, 0, 1, 0, 1},
                                                                   {0, 1, 0, 0, 1, 1},
                                                                   {0, 0, 1, 1, 0, 1},
                                                                   {0, 0, 1, 0, 1, 1},
                                                                   {1, 1, 0, 1, 1, 1},
                                                                   {1, 0, 1, 1, 1, 1},
                                                                   {0, 1, 1, 1, 1, 1}})
            m_dc.DrawLine(proj(x0, y0, z0 * 0.8), proj(x1, y1, z1 * 0.8));
        Pen(SeriesColour(2));
        for (int k = 0; k < 8; ++k) {
            // The three bits of k are the corner's coordinates: k = 5 is binary 101, so x = 1, y =
            // 0 and the corner is at the top.
            const wxPoint q = proj(k & 1, (k >> 1) & 1, ((k >> 2) & 1) * 0.8);
            m_dc.DrawRectangle(q.x - 2, q.y - 2, 5, 5);
        }
        break;
    case EShape::Bars3D: {
        const int n = 5;
        // The back row is drawn first, so that nearer bars cover those behind them.
        for (int j = n - 1; j >= 0; --j)
            for (int i = 0; i < n; ++i) {
                Pen(SeriesColour((p.nColours > 1 ? (i + j) % 2 : 0)));
                const double x = (i + 0.5) / n, y = (j + 0.5) / n;
                // Rising heights grow with the mean of x and y, from 0.2 at the near corner bar to
                // 0.6 at the far one; another trend follows the hill.
                const double z = p.nTrend == Rising ? 0.15 + 0.5 * (x + y) / 2.0 : height(x, y) + 0.05;
                m_dc.DrawLine(proj(x, y, 0), proj(x, y, z));
                m_dc.DrawLine(proj(x + 0.04, y, 0), proj(x + 0.04, y, z));
            }
        break;
    }
    default: {
        // Mesh and wire-frame landscape.
        Pen(p.shape == EShape::Mesh ? SeriesColour(3) : SeriesColour(0));
        const int n = 8;
        // Swapping the two coordinates draws the grid lines of both directions in one pass, nine
        // each way. Lines behind the hill are drawn too, so the surface is see-through.
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i < n; ++i) {
                const double a = i / double(n), b = (i + 1) / double(n), c = j / double(n);
                m_dc.DrawLine(proj(a, c, height(a, c)), proj(b, c, height(b, c)));
                m_dc.DrawLine(proj(c, a, height(c, a)), proj(c, b, height(c, b)));
            }
        break;
    }
    }
}

void CPainter::Paint(const SPicture& p)
{
    switch (p.shape) {
    case EShape::Empty:
        return;
    case EShape::Scatter:
        Scatter(p);
        return;
    case EShape::Table:
        Table(p);
        return;
    case EShape::Scatter3D:
    case EShape::Cube:
    case EShape::Bars3D:
    case EShape::Mesh:
    case EShape::Wireframe:
        Surface(p);
        return;
    case EShape::Histogram: {
        Axes(false);
        Pen(SeriesColour(0));
        // Bars and curve use the same bell shape, with the curve a little higher: the middle bar,
        // i = 4, reaches 0.9 and the curve peaks at 0.95. The 0.01 leaves a gap between bars.
        for (int i = 0; i < 9; ++i)
            Bar(i / 9.0, 1 / 9.0 - 0.01, 0,
                0.05 + 0.85 * std::exp(-5.0 * (i / 8.0 - 0.5) * (i / 8.0 - 0.5) * 4));
        Pen(SeriesColour(2));
        for (int i = 0; i < 30; ++i) {
            const auto f = [](double t) { return 0.05 + 0.9 * std::exp(-20.0 * (t - 0.5) * (t - 0.5)); };
            Line(i / 30.0, f(i / 30.0), (i + 1) / 30.0, f((i + 1) / 30.0));
        }
        return;
    }
    case EShape::Boxes: {
        Axes(false);
        const int n = 6;
        for (int i = 0; i < n; ++i) {
            Pen(SeriesColour(i % p.nColours));
            const double x = (i + 0.5) / n, mid = TrendAt(Varying, x, 0) * 0.7 + 0.15;
            Line(x, mid - 0.25, x, mid + 0.25);
            // Needed in each pass, since Pen at the top of the loop sets a filling brush again.
            m_dc.SetBrush(*wxTRANSPARENT_BRUSH);
            const wxPoint a = At(x - 0.05, mid + 0.1), b = At(x + 0.05, mid - 0.1);
            m_dc.DrawRectangle(a.x, a.y, b.x - a.x, b.y - a.y);
        }
        return;
    }
    case EShape::Contour: {
        Axes(false);
        // The largest ring goes first: when the rings are filled, a later large one would cover
        // the smaller ones.
        for (int k = 4; k >= 1; --k) {
            const wxColour c = SeriesColour(k - 1);
            m_dc.SetPen(wxPen(c));
            m_dc.SetBrush(p.bLimits ? wxBrush(c) : *wxTRANSPARENT_BRUSH);
            const double rx = 0.11 * k, ry = 0.09 * k;
            const wxPoint a = At(0.5 - rx, 0.5 + ry), b = At(0.5 + rx, 0.5 - ry);
            m_dc.DrawEllipse(a.x, a.y, b.x - a.x, b.y - a.y);
        }
        return;
    }
    case EShape::Fan:
        Axes(false);
        for (int s = 0; s < 4; ++s) {
            Pen(SeriesColour(s));
            // The lines end at heights 0.25, 0.47, 0.69 and 0.91.
            Line(0.0, 0.0, 1.0, 0.25 + 0.22 * s);
        }
        return;
    case EShape::Interaction:
    case EShape::MainEffect:
        Axes(false);
        // The first line rises from 0.2 to 0.8 and the second falls from 0.8 to 0.3, so they
        // cross. MainEffect draws just the first and marks its ends whatever bLimits says.
        for (int s = 0; s < (p.shape == EShape::MainEffect ? 1 : 2); ++s) {
            Pen(SeriesColour(s));
            const double y0 = s == 0 ? 0.2 : 0.8, y1 = s == 0 ? 0.8 : 0.3;
            Line(0.15, y0, 0.85, y1);
            if (p.bLimits || p.shape == EShape::MainEffect) {
                Dot(0.15, y0);
                Dot(0.85, y1);
            }
        }
        return;
    case EShape::LimitChart: {
        Axes(false);
        Pen(wxColour(255, 160, 0));
        for (double lim : {0.2, 0.5, 0.8})
            Line(0.0, lim, 1.0, lim);
        Pen(SeriesColour(0));
        for (int i = 0; i < 16; ++i) {
            // The segment below works out the next point with the same formula and Noise
            // arguments, so consecutive segments meet.
            const double t = i / 15.0, v = 0.5 + 0.38 * std::sin(5.0 * t + Noise(i, 6));
            if (i < 15)
                Line(t, v, (i + 1) / 15.0, 0.5 + 0.38 * std::sin(5.0 * (i + 1) / 15.0 + Noise(i + 1, 6)));
            if (v > 0.8 || v < 0.2) {
                // Points beyond the outer limits get a red dot; the pen is then set back, because
                // the next segment uses it.
                Pen(SeriesColour(1));
                Dot(t, v);
                Pen(SeriesColour(0));
            }
        }
        return;
    }
    default:
        // The bar and curve shapes come here, and Series tells them apart itself.
        Series(p);
        return;
    }
}

wxBitmap MakeBitmap(int w, int h, double dScale)
{
    wxBitmap bmp;
    // The size is given in DPI-independent pixels and the bitmap gets its real pixels from the
    // scale, so the callers can work with unscaled sizes.
    bmp.CreateWithDIPSize(wxSize(w, h), dScale);
    return bmp;
}

} // namespace

const wxBitmap& PreviewMonitor(double dScale, const wxColour& bg)
{
    static std::map<std::tuple<double, uint32_t>, wxBitmap> cache;
    // The first request for a key adds an empty bitmap, and IsOk tells whether it has been drawn
    // yet. Elements of a std::map stay where they are when others are added, so references
    // returned earlier remain valid. The background colour is part of the key because it shows
    // around the monitor.
    auto& bmp = cache[{dScale, bg.GetRGB()}];
    if (bmp.IsOk())
        return bmp;
    bmp = MakeBitmap(kPreviewWidth, kPreviewHeight, dScale);
    wxMemoryDC dc(bmp);
    // Lets the fixed coordinates below serve every display scale: at 1.5, a length of 148 covers
    // 222 pixels.
    dc.SetUserScale(dScale, dScale);
    dc.SetBackground(wxBrush(bg));
    dc.Clear();
    // Stand, case, bezel and the dark screen.
    dc.SetPen(wxPen(wxColour(60, 60, 60)));
    dc.SetBrush(wxBrush(wxColour(150, 150, 150)));
    const wxPoint foot[] = {{70, 142}, {117, 142}, {128, 158}, {59, 158}};
    dc.DrawPolygon(4, foot);
    dc.SetBrush(wxBrush(wxColour(190, 190, 190)));
    dc.DrawRoundedRectangle(4, 4, 179, 139, 6);
    dc.SetBrush(wxBrush(wxColour(120, 120, 120)));
    dc.DrawRectangle(15, 15, 157, 118);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawRectangle(19, 19, 148, 110);
    dc.SetBrush(wxBrush(wxColour(0, 160, 0)));
    dc.DrawCircle(168, 138, 2);
    // Takes the finished bitmap out of the DC before it is handed out; on some platforms a bitmap
    // still selected into a DC can't be drawn elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bmp;
}

const wxBitmap& PreviewPicture(int32_t nPicture, int32_t nSize, double dScale)
{
    static std::map<std::tuple<int32_t, int32_t, double>, wxBitmap> cache;
    // Size and scale are part of the key because a picture is drawn anew for each, not stretched:
    // the dot size, for one, depends on the width.
    auto& bmp = cache[{nPicture, nSize, dScale}];
    if (bmp.IsOk())
        return bmp;
    int32_t w = 0, h = 0;
    PictureSize(nSize, w, h);
    bmp = MakeBitmap(w, h, dScale);
    wxMemoryDC dc(bmp);
    dc.SetUserScale(dScale, dScale);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    // A frame keeps neighbouring pictures apart.
    dc.SetPen(wxPen(wxColour(80, 80, 80)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(0, 0, w, h);
    // Comes after the frame, so the plot is drawn on top of it. A number without a picture leaves
    // the black, framed rectangle.
    CPainter(dc, w, h).Paint(Describe(nPicture));
    dc.SelectObject(wxNullBitmap);
    return bmp;
}
