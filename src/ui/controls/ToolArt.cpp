/*
 * Supplies the pictures and tips of the tool-bar buttons, looked up by command number. Table()
 * ties each command to its tip, an optional theme picture and a drawing function. ToolBitmap tries
 * the theme first when that is switched on, then falls back to DrawnToolBitmap, which runs the
 * drawing function once on a transparent image and keeps the bitmap. The drawing functions work
 * through CPainter, whose pen and brush stay set from one call to the next, so the order of calls
 * within a picture matters. The table, the cache and the theme switch are shared without locking,
 * so calls belong on the GUI thread.
 */
#include "ui/controls/ToolArt.h"

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <numbers>

namespace toolart {

namespace {

// ---- drawing ------------------------------------------------------------------------------------

const wxColour kInk(64, 64, 64), kPaper(255, 255, 255), kGrey(150, 150, 150), kLight(215, 215, 215),
    kBlue(42, 110, 187), kPale(175, 205, 240), kGreen(40, 150, 60), kRed(200, 50, 40), kOrange(225, 135, 30),
    kYellow(245, 205, 80), kPaleYellow(255, 244, 170), kBrown(150, 105, 40);

/// Pen, brush and shapes over a graphics context in the 16 x 16 pixel square.
class CPainter {
public:
    // Keeps only a reference, so the context has to outlive the painter.
    explicit CPainter(wxGraphicsContext& gc) : m_gc(gc) {}

    void Pen(const wxColour& c, double w = 1.0)
    {
        // Butt ends stop exactly at the given point and mitred joins keep corners square. Most
        // outlines use coordinates ending in .5 because a one pixel line centred on 1.5 covers
        // exactly the pixel from 1 to 2; on a whole number it would smear over two.
        m_gc.SetPen(m_gc.CreatePen(wxGraphicsPenInfo(c, w).Join(wxJOIN_MITER).Cap(wxCAP_BUTT)));
    }
    void DashedPen(const wxColour& c)
    {
        m_gc.SetPen(m_gc.CreatePen(wxGraphicsPenInfo(c, 1.0, wxPENSTYLE_SHORT_DASH)));
    }
    void RoundPen(const wxColour& c, double w)
    {
        m_gc.SetPen(m_gc.CreatePen(wxGraphicsPenInfo(c, w).Cap(wxCAP_ROUND).Join(wxJOIN_ROUND)));
    }
    // Shapes drawn after this are filled without an outline until a pen is set again.
    void NoPen() { m_gc.SetPen(wxNullGraphicsPen); }
    void Brush(const wxColour& c) { m_gc.SetBrush(m_gc.CreateBrush(wxBrush(c))); }
    void NoBrush() { m_gc.SetBrush(wxNullGraphicsBrush); }

    void Line(double x1, double y1, double x2, double y2) { m_gc.StrokeLine(x1, y1, x2, y2); }
    void Rect(double x, double y, double w, double h) { m_gc.DrawRectangle(x, y, w, h); }
    void RoundRect(double x, double y, double w, double h, double r)
    {
        m_gc.DrawRoundedRectangle(x, y, w, h, r);
    }
    void Circle(double cx, double cy, double r) { m_gc.DrawEllipse(cx - r, cy - r, 2 * r, 2 * r); }
    void Dot(double cx, double cy, const wxColour& c, double r = 1.4)
    {
        // Leaves the painter without a pen and with the dot's brush, so a caller that goes on with
        // lines must set its pen again, as the loop in DrawProperties does.
        NoPen();
        Brush(c);
        Circle(cx, cy, r);
    }
    void Dots(std::initializer_list<wxPoint2DDouble> pts, const wxColour& c, double r = 1.4)
    {
        for (const wxPoint2DDouble& q : pts)
            Dot(q.m_x, q.m_y, c, r);
    }
    /// Lines from a centre to each point.
    void Spokes(double cx, double cy, std::initializer_list<wxPoint2DDouble> pts)
    {
        // Uses whatever pen is current, so the caller sets it first.
        for (const wxPoint2DDouble& q : pts)
            Line(cx, cy, q.m_x, q.m_y);
    }
    void Poly(std::initializer_list<wxPoint2DDouble> pts, bool bClose = true)
    {
        wxGraphicsPath p = m_gc.CreatePath();
        bool bFirst = true;
        for (const wxPoint2DDouble& q : pts) {
            bFirst ? p.MoveToPoint(q) : p.AddLineToPoint(q);
            bFirst = false;
        }
        if (bClose)
            p.CloseSubpath();
        // A closed shape is filled with the current brush and outlined; an open one is only
        // stroked, so the brush has no effect on it.
        bClose ? m_gc.DrawPath(p) : m_gc.StrokePath(p);
    }
    /// A line ending in a filled head at (x2, y2).
    void Arrow(double x1, double y1, double x2, double y2, const wxColour& c, double w = 1.6,
               double head = 3.6)
    {
        const double a = std::atan2(y2 - y1, x2 - x1);
        // The shaft stops at the base of the head, otherwise its square end would stick out beside
        // the tip. From (2, 8) to (14, 8) with head 5 the angle is 0, the base lies at (9, 8), s
        // is 3, and the head is the triangle (14, 8), (9, 5), (9, 11).
        const double bx = x2 - head * std::cos(a), by = y2 - head * std::sin(a);
        Pen(c, w);
        Line(x1, y1, bx, by);
        NoPen();
        Brush(c);
        const double s = head * 0.6;
        Poly({{x2, y2},
              {bx + s * std::sin(a), by - s * std::cos(a)},
              {bx - s * std::sin(a), by + s * std::cos(a)}});
    }
    /// An arc of a circle from angle a0 to a1 (radians, y pointing down) with a head at a1.
    void ArcArrow(double cx, double cy, double r, double a0, double a1, const wxColour& c)
    {
        wxGraphicsPath p = m_gc.CreatePath();
        // The arc is drawn as 24 straight pieces, too short to be told apart at this size. Both
        // ends are included, hence the <= in the loop.
        const int n = 24;
        for (int i = 0; i <= n; ++i) {
            const double a = a0 + (a1 - a0) * i / n;
            const wxPoint2DDouble q(cx + r * std::cos(a), cy + r * std::sin(a));
            i == 0 ? p.MoveToPoint(q) : p.AddLineToPoint(q);
        }
        Pen(c, 1.8);
        NoBrush();
        m_gc.StrokePath(p);
        // The head points along the arc's direction at its end.
        const double dir = a1 > a0 ? 1.0 : -1.0;
        const double ex = cx + r * std::cos(a1), ey = cy + r * std::sin(a1);
        // The tangent of the circle at a1, turned round when the angle decreases. In DrawUndo the
        // arc ends at -pi, so the end is (3, 9.5), dir is -1 and the tangent is (0, 1): the head
        // points down.
        const double tx = -std::sin(a1) * dir, ty = std::cos(a1) * dir;
        NoPen();
        Brush(c);
        // The tip lies 3.2 beyond the arc's end. The base lies 0.8 behind it, so that the head
        // overlaps the line, and reaches 2.6 to either side along (-ty, tx), the normal of the
        // tangent.
        Poly({{ex + tx * 3.2, ey + ty * 3.2},
              {ex - ty * 2.6 - tx * 0.8, ey + tx * 2.6 - ty * 0.8},
              {ex + ty * 2.6 - tx * 0.8, ey - tx * 2.6 - ty * 0.8}});
    }
    void Text(const wxString& s, double cx, double cy, double points, const wxColour& c, bool bBold = true)
    {
        wxFont f(wxFontInfo(points).Family(wxFONTFAMILY_SWISS).Bold(bBold));
        // Overrides the point size just given: `points` ends up as a height in pixels with its
        // fraction cut off, so the letter fills the same part of the picture at any screen
        // resolution.
        f.SetPixelSize(wxSize(0, int(points)));
        // The font has to be set before the measuring, because the extent is taken with the
        // context's current font. The measured size then centres the text on (cx, cy).
        m_gc.SetFont(f, c);
        double w = 0, h = 0;
        m_gc.GetTextExtent(s, &w, &h);
        m_gc.DrawText(s, cx - w / 2, cy - h / 2);
    }

    // ---- parts shared by several pictures ----
    /// A sheet of paper with a folded top right corner.
    void Page(double x, double y, double w, double h, const wxColour& fill = kPaper)
    {
        Pen(kInk);
        Brush(fill);
        Poly({{x, y}, {x + w - 3, y}, {x + w, y + 3}, {x + w, y + h}, {x, y + h}});
        NoBrush();
        // Only the two inner edges of the fold are missing; its slanted edge is already part of
        // the outline, so this path stays open.
        Poly({{x + w - 3, y}, {x + w - 3, y + 3}, {x + w, y + 3}}, false);
    }
    /// A small table of cols x rows cells; `fill` colours a cell (col, row) or returns false.
    void Table(double x, double y, int cols, int rows, double cw, double ch,
               const std::function<bool(int, int, wxColour&)>& fill = {})
    {
        // Cells are filled without outlines first, then come the inner lines and last the frame,
        // so that no fill covers half of a line.
        NoPen();
        for (int c = 0; c < cols; ++c)
            for (int r = 0; r < rows; ++r) {
                // Starts as paper for each cell, so a fill that leaves it alone gives a plain
                // cell. The colour alone decides; the value returned by fill is not used.
                wxColour col = kPaper;
                if (fill)
                    fill(c, r, col);
                Brush(col);
                Rect(x + c * cw, y + r * ch, cw, ch);
            }
        Pen(kGrey);
        for (int c = 1; c < cols; ++c)
            Line(x + c * cw, y, x + c * cw, y + rows * ch);
        for (int r = 1; r < rows; ++r)
            Line(x, y + r * ch, x + cols * cw, y + r * ch);
        Pen(kInk);
        NoBrush();
        Rect(x, y, cols * cw, rows * ch);
    }
    void Axes()
    {
        // Leaves the ink pen set, so pictures choose their curve's pen after calling this.
        Pen(kInk);
        Poly({{2.5, 1.5}, {2.5, 13.5}, {14.5, 13.5}}, false);
    }
    void Plus(double cx, double cy, const wxColour& c = kGreen)
    {
        Pen(c, 2.0);
        Line(cx - 3, cy, cx + 3, cy);
        Line(cx, cy - 3, cx, cy + 3);
    }
    void Magnifier(double cx, double cy, double r)
    {
        Pen(kInk, 1.4);
        Brush(kPale);
        Circle(cx, cy, r);
        Pen(kInk, 2.4);
        // Slightly more than the cosine of 45 degrees (0.707), so the handle starts just outside
        // the rim. For a centre of 6.5 and r = 4.5, d is 3.24 and the handle runs from 9.74 to
        // 13.34 both ways.
        const double d = r * 0.72;
        Line(cx + d, cy + d, cx + d + 3.6, cy + d + 3.6);
    }
    void Bars(std::initializer_list<double> heights, const wxColour& c)
    {
        Axes();
        Pen(kInk);
        Brush(c);
        // Bars are 2.2 wide and 2.7 apart and stand on y = 13, just above the axis. Four of them
        // end at 4 + 3 * 2.7 + 2.2 = 14.3; a fifth would reach 17 and leave the picture. A height
        // of 11 puts the top at y = 2, near the upper end of the axis.
        double x = 4;
        for (double h : heights) {
            Rect(x, 13 - h, 2.2, h);
            x += 2.7;
        }
    }

private:
    wxGraphicsContext& m_gc;
};

using Drawing = void (*)(CPainter&);

// One tool-bar command. Neither text may be null: ToolBitmap reads the first character of sArt to
// see whether there is a theme picture, and sTip is turned into a std::string.
struct SToolDef {
    int32_t nCommand;
    const char* sTip;
    const char* sArt; ///< the theme's picture, "" for none
    Drawing draw;
};

// ---- the pictures -------------------------------------------------------------------------------

void DrawNew(CPainter& p)
{
    p.Page(3.5, 1.5, 9, 13);
    p.NoPen();
    p.Brush(kYellow);
    // A four-pointed star around (12.5, 12): its points reach out 3 and the notches between them
    // lie 0.9 away on each axis. It comes after the page so that it covers the lower right corner.
    p.Poly({{12.5, 9},
            {13.4, 11.1},
            {15.5, 12},
            {13.4, 12.9},
            {12.5, 15},
            {11.6, 12.9},
            {9.5, 12},
            {11.6, 11.1}});
}

void DrawOpen(CPainter& p)
{
    p.Pen(kBrown);
    p.Brush(kYellow);
    p.Poly({{1.5, 3.5}, {6, 3.5}, {7.5, 5}, {13.5, 5}, {13.5, 13.5}, {1.5, 13.5}});
    // The front flap shares its bottom edge with the back and leans right by 2. Drawn second, it
    // hides the lower part of the back.
    p.Brush(kPaleYellow);
    p.Poly({{3.5, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {1.5, 13.5}});
}

void DrawSave(CPainter& p)
{
    p.Pen(kInk);
    p.Brush(kBlue);
    p.RoundRect(1.5, 1.5, 13, 13, 1.5);
    p.Brush(kLight);
    p.Rect(4.5, 1.5, 7, 5);
    p.Brush(kPaper);
    p.Rect(3.5, 9.5, 9, 5);
}

void DrawCut(CPainter& p)
{
    p.Pen(kInk, 1.4);
    p.Line(5.5, 10, 11, 1.5);
    p.Line(10.5, 10, 5, 1.5);
    // The rings come last so that they lie over the lower ends of the crossed blades; with no
    // brush the blades still show through them.
    p.Pen(kRed, 1.6);
    p.NoBrush();
    p.Circle(4.5, 12, 2.3);
    p.Circle(11.5, 12, 2.3);
}

void DrawCopy(CPainter& p)
{
    p.Page(1.5, 1.5, 8, 10);
    // Each page is filled, so the later one hides the part of the first that it overlaps.
    p.Page(6.5, 4.5, 8, 10);
}

void DrawPaste(CPainter& p)
{
    p.Pen(kBrown);
    p.Brush(kYellow);
    p.RoundRect(2.5, 2.5, 10, 12, 1);
    p.Pen(kInk);
    p.Brush(kLight);
    p.Rect(5.5, 1.5, 4, 3);
    p.Page(7.5, 6.5, 7, 8);
}

void DrawPrint(CPainter& p)
{
    p.Pen(kInk);
    p.Brush(kPaper);
    p.Rect(4.5, 1.5, 7, 5);
    p.Brush(kLight);
    p.RoundRect(1.5, 6.5, 13, 6, 1);
    p.Brush(kPaper);
    p.Rect(4.5, 10.5, 7, 4);
    p.Dot(12.5, 8.5, kGreen, 0.9);
}

void DrawPrintPreview(CPainter& p)
{
    p.Page(1.5, 1.5, 9, 12);
    p.Pen(kGrey);
    for (double y : {5.0, 7.5, 10.0})
        p.Line(3.5, y, 8.5, y);
    p.Magnifier(10.5, 10, 3);
}

void DrawHelp(CPainter& p)
{
    p.Pen(kInk);
    p.Brush(kBlue);
    p.Circle(8, 8, 6.8);
    p.Text("?", 8, 8, 11, kPaper);
}

void DrawContextHelp(CPainter& p)
{
    p.Pen(kInk);
    p.Brush(kPaper);
    // The outline of a mouse pointer with its tip at the upper left; the last point closes back to
    // the tip.
    p.Poly({{1.5, 1.5}, {1.5, 12.5}, {4, 10}, {6, 14.5}, {7.8, 13.7}, {5.9, 9.4}, {9.4, 9.4}});
    p.NoPen();
    p.Brush(kBlue);
    p.Circle(11.8, 5, 4.2);
    p.Text("?", 11.8, 5, 7, kPaper);
}

void DrawUndo(CPainter& p)
{
    // With y pointing down, falling angles run anticlockwise on screen: the arc starts a little
    // below the centre on the right, passes over the top and ends on the left.
    p.ArcArrow(8, 9.5, 5, 0.35, -std::numbers::pi, kBlue);
}

void DrawRedo(CPainter& p)
{
    // The mirror image of DrawUndo: rising angles lead from the lower left over the top to the
    // right, where the head again points down.
    p.ArcArrow(8, 9.5, 5, std::numbers::pi - 0.35, 2 * std::numbers::pi, kBlue);
}

void DrawFind(CPainter& p)
{
    p.Magnifier(6.5, 6.5, 4.5);
}

void DrawDelete(CPainter& p)
{
    p.RoundPen(kRed, 2.6);
    p.Line(3.5, 3.5, 12.5, 12.5);
    p.Line(12.5, 3.5, 3.5, 12.5);
}

void DrawNotes(CPainter& p)
{
    p.Page(1.5, 1.5, 10, 13, kPaleYellow);
    p.Pen(kGrey);
    for (double y : {5.5, 8.0, 10.5})
        p.Line(3.5, y, 9.5, y);
    p.RoundPen(kOrange, 2.4);
    p.Line(9.5, 13.5, 14.5, 8.5);
    p.Dot(8.8, 14.2, kInk, 0.9);
}

void DrawInsertSample(CPainter& p)
{
    // Samples are the rows of the table, so a whole row is coloured; DrawInsertVariable colours a
    // column instead.
    p.Table(1.5, 1.5, 3, 4, 3.5, 2.5, [](int, int r, wxColour& c) {
        if (r == 1)
            c = kPale;
        return r == 1;
    });
    p.Plus(12, 12);
}

void DrawInsertVariable(CPainter& p)
{
    p.Table(1.5, 1.5, 3, 4, 3.5, 2.5, [](int col, int, wxColour& c) {
        if (col == 1)
            c = kPale;
        return col == 1;
    });
    p.Plus(12, 12);
}

void DrawProperties(CPainter& p)
{
    p.Pen(kInk);
    p.Brush(kPaper);
    p.Rect(1.5, 2.5, 13, 11);
    p.NoPen();
    p.Brush(kBlue);
    p.Rect(2, 3, 12, 2.5);
    for (double y : {8.0, 11.0}) {
        p.Dot(4.5, y, kInk, 1.0);
        // Set on each pass, because the dot drawn before it has removed the pen.
        p.Pen(kGrey, 1.2);
        p.Line(6.5, y, 12.5, y);
    }
}

void DrawGoTo(CPainter& p)
{
    p.Table(1.5, 1.5, 3, 3, 4.3, 4.3, [](int col, int r, wxColour& c) {
        if (col == 2 && r == 0)
            c = kOrange;
        return col == 2 && r == 0;
    });
    // The target cell spans 10.1 to 14.4 across and 1.5 to 5.8 down, so the tip at (11.2, 4.6)
    // lands inside it.
    p.Arrow(2.5, 14, 11.2, 4.6, kGreen, 1.8);
}

void DrawAdjustWidth(CPainter& p)
{
    p.Pen(kGrey);
    p.Line(3.5, 2, 3.5, 14);
    p.Line(12.5, 2, 12.5, 14);
    // Both arrows start at the middle and pass the column borders at 3.5 and 12.5, which shows the
    // borders being pushed apart.
    p.Arrow(8, 8, 15, 8, kBlue, 1.5, 3.2);
    p.Arrow(8, 8, 1, 8, kBlue, 1.5, 3.2);
}

void DrawCompute(CPainter& p)
{
    p.Pen(kInk);
    p.Brush(kLight);
    p.RoundRect(3.5, 1.5, 9, 13, 1);
    p.Brush(wxColour(200, 235, 200));
    p.Rect(5, 3, 6, 3);
    p.NoPen();
    p.Brush(kInk);
    for (double y : {7.8, 10.4})
        for (double x : {5.0, 7.2, 9.4})
            p.Rect(x, y, 1.7, 1.7);
    p.Brush(kOrange);
    // As wide as the three keys above it: the last key ends at 9.4 + 1.7 = 11.1, and so does 5.0 +
    // 6.1.
    p.Rect(5.0, 12.6, 6.1, 1.2);
}

void DrawExport(CPainter& p)
{
    p.Table(1.5, 2.5, 2, 4, 3.5, 2.5);
    p.Arrow(7.5, 8, 15, 8, kGreen, 2.0, 3.8);
}

void DrawLinePlot(CPainter& p)
{
    p.Axes();
    p.Pen(kBlue, 1.5);
    p.NoBrush();
    p.Poly({{3.5, 11}, {6, 7}, {8.5, 9}, {11, 4}, {14, 6}}, false);
}

void DrawScatter(CPainter& p)
{
    p.Axes();
    p.Dots({{5.5, 10.5}, {7, 6}, {9, 9}, {11, 4}, {13, 7}, {10.5, 11}}, kBlue);
}

void DrawScatter3D(CPainter& p)
{
    p.Pen(kInk);
    p.Line(5.5, 10.5, 5.5, 1.5);
    p.Line(5.5, 10.5, 15, 10.5);
    // The third axis is drawn slanting down to the left to suggest depth.
    p.Line(5.5, 10.5, 1, 15);
    p.Dots({{8.5, 6}, {11.5, 7.5}, {7.5, 8.5}, {12.5, 3.5}, {3.5, 12}}, kBlue);
}

void DrawNormalProbability(CPainter& p)
{
    p.Axes();
    p.DashedPen(kRed);
    p.Line(3.5, 12.5, 14, 2);
    // The dots follow the dashed line only roughly and are drawn after it, so that they stay on
    // top.
    p.Dots({{4.8, 11.8}, {6.6, 9.2}, {8.2, 8.2}, {10, 5.6}, {12.4, 3.8}}, kBlue, 1.2);
}

void DrawHistogram(CPainter& p)
{
    p.Bars({3, 7, 9.5, 5}, kBlue);
}

void DrawMatrix(CPainter& p)
{
    static const wxColour ramp[] = {kPale, kBlue, kGreen, kYellow, kOrange, kRed};
    p.Table(1.5, 1.5, 4, 4, 3.25, 3.25, [](int c, int r, wxColour& col) {
        // Mixes column and row into a scattered but fixed pattern: cell (2, 1) gives 6 + 2 + 2 =
        // 10, and 10 % 6 = 4 picks orange. The divisor must match the number of colours in ramp.
        // The lambda can use ramp without a capture because ramp is static.
        col = ramp[(c * 3 + r * 2 + c * r) % 6];
        return true;
    });
}

void DrawMatrix3D(CPainter& p)
{
    p.Table(5.5, 1.5, 3, 3, 3, 3, [](int, int, wxColour& c) {
        c = kLight;
        return true;
    });
    // The front grid is drawn over the grey one, which stays visible only at the top and right and
    // so looks like a layer behind.
    p.Table(1.5, 5.5, 3, 3, 3, 3, [](int col, int r, wxColour& c) {
        static const wxColour ramp[] = {kPale, kBlue, kYellow, kOrange};
        c = ramp[(col + 2 * r) % 4];
        return true;
    });
}

void DrawFullScreen(CPainter& p)
{
    p.Pen(kInk, 1.6);
    p.NoBrush();
    // Four open corner brackets; closing them would turn each into a triangle.
    p.Poly({{1.5, 5.5}, {1.5, 1.5}, {5.5, 1.5}}, false);
    p.Poly({{10.5, 1.5}, {14.5, 1.5}, {14.5, 5.5}}, false);
    p.Poly({{14.5, 10.5}, {14.5, 14.5}, {10.5, 14.5}}, false);
    p.Poly({{5.5, 14.5}, {1.5, 14.5}, {1.5, 10.5}}, false);
    p.NoPen();
    p.Brush(kPale);
    p.Rect(4.5, 4.5, 7, 7);
}

void DrawAutoscale(CPainter& p)
{
    p.Pen(kInk);
    p.NoBrush();
    p.Rect(1.5, 1.5, 13, 13);
    p.Arrow(8, 8, 8, 2.5, kBlue, 1.4, 3.0);
    p.Arrow(8, 8, 8, 13.5, kBlue, 1.4, 3.0);
    p.Arrow(8, 8, 2.5, 8, kBlue, 1.4, 3.0);
    p.Arrow(8, 8, 13.5, 8, kBlue, 1.4, 3.0);
}

void DrawZoomFrame(CPainter& p)
{
    p.DashedPen(kInk);
    p.NoBrush();
    p.Rect(1.5, 1.5, 10, 8);
    // Drawn after the dashed frame, whose lower right corner it covers.
    p.Magnifier(10, 10, 3);
}

void DrawRotate(CPainter& p)
{
    // The angles rise by 5 radians, about 286 degrees, so the arrow runs clockwise on screen and
    // leaves a gap before its start.
    p.ArcArrow(8, 8, 5.5, -2.2, 2.8, kBlue);
    p.Dot(8, 8, kInk, 1.2);
}

void DrawPlotId(CPainter& p)
{
    p.Pen(kInk);
    p.Brush(kBlue);
    p.Circle(8, 8, 6.8);
    p.Dot(8, 4.7, kPaper, 1.3);
    p.NoPen();
    p.Brush(kPaper);
    p.Rect(7, 7, 2, 5.5);
}

void DrawRegressionLine(CPainter& p)
{
    p.Axes();
    p.Dots({{5, 10}, {7, 10.5}, {8.5, 7}, {11, 6.5}, {12.5, 3.5}}, kBlue, 1.2);
    p.Pen(kRed, 1.4);
    p.Line(3.5, 12.5, 14.5, 2.5);
}

void DrawStability(CPainter& p)
{
    p.Pen(kGrey);
    p.Spokes(5, 10.5, {{3, 13}, {8, 12.5}, {4.5, 7.5}});
    p.Spokes(11.5, 5, {{8.5, 3}, {14, 2.5}, {13.5, 8.5}});
    // Repeats the end points of both groups of spokes, so a point moved above has to be moved here
    // too. The dots come after the spokes to cover the line ends.
    p.Dots({{3, 13}, {8, 12.5}, {4.5, 7.5}, {8.5, 3}, {14, 2.5}, {13.5, 8.5}}, kPale, 1.2);
    p.Dot(5, 10.5, kBlue, 1.6);
    p.Dot(11.5, 5, kBlue, 1.6);
}

void DrawCorrelationLoadings(CPainter& p)
{
    p.Pen(kLight);
    p.Line(1, 8, 15, 8);
    p.Line(8, 1, 8, 15);
    p.Pen(kInk);
    // Without this, a brush set earlier would fill the outer circle and hide the cross lines.
    p.NoBrush();
    p.Circle(8, 8, 6.8);
    p.Pen(kGrey);
    p.Circle(8, 8, 4.6);
    p.Dots({{13.2, 5.5}, {4.2, 3.8}, {10.5, 12.5}}, kRed, 1.3);
}

void DrawAddPlot(CPainter& p)
{
    p.Axes();
    p.Pen(kBlue, 1.5);
    p.NoBrush();
    p.Poly({{3.5, 11.5}, {6.5, 8}, {9, 10}}, false);
    p.Plus(11.5, 5);
}

void DrawOptions(CPainter& p)
{
    // Each pair is the height of a slider's track and the position of its knob, in that order. The
    // knob is 3 wide and centred: the first one, at 10.5, covers 9 to 12.
    const std::pair<double, double> rows[] = {{4, 10.5}, {8, 5}, {12, 8.5}};
    for (auto [y, x] : rows) {
        p.Pen(kGrey, 1.2);
        p.Line(1.5, y, 14.5, y);
        p.Pen(kInk);
        p.Brush(kBlue);
        p.RoundRect(x - 1.5, y - 2, 3, 4, 0.8);
    }
}

void DrawCalibration(CPainter& p)
{
    p.Pen(kInk);
    p.Brush(kPaper);
    p.Circle(8, 8, 6.8);
    // The rings are full discs drawn from the largest to the smallest, each hiding the middle of
    // the one before; another order would lose the inner ones.
    p.Brush(kRed);
    p.Circle(8, 8, 4.4);
    p.Brush(kPaper);
    p.Circle(8, 8, 2.2);
}

void DrawValidation(CPainter& p)
{
    p.Pen(kInk);
    p.Brush(kPaper);
    p.RoundRect(1.5, 1.5, 13, 13, 1.5);
    p.RoundPen(kGreen, 2.4);
    p.NoBrush();
    p.Poly({{4, 8.5}, {7, 11.5}, {12.5, 4.5}}, false);
}

/// A table of four columns whose columns [c0, c1] carry the colour.
void DrawColumns(CPainter& p, int c0, int c1, const wxColour& colour)
{
    // Both bounds are inclusive, so c0 = c1 colours a single column, and 0 to 2 leaves only the
    // last one plain. The lambda may capture by reference because Table runs it before returning
    // and does not keep it.
    p.Table(1.5, 2.5, 4, 3, 3.25, 3.6, [&](int c, int, wxColour& col) {
        if (c >= c0 && c <= c1)
            col = colour;
        return true;
    });
}

void DrawXVariables(CPainter& p)
{
    DrawColumns(p, 0, 2, kPale);
}

void DrawYVariables(CPainter& p)
{
    DrawColumns(p, 3, 3, kOrange);
}

void DrawX1Variables(CPainter& p)
{
    DrawColumns(p, 0, 1, kPale);
}

void DrawX2Variables(CPainter& p)
{
    DrawColumns(p, 2, 2, kGreen);
}

void DrawExplained(CPainter& p)
{
    // Rising bars here and falling ones in DrawResidualVariance: what the components explain grows
    // while the remainder shrinks.
    p.Bars({4, 8, 10, 11}, kGreen);
}

void DrawResidualVariance(CPainter& p)
{
    p.Bars({11, 7, 4, 3}, kRed);
}

void DrawResiduals(CPainter& p, bool bLimits)
{
    p.Pen(kGrey);
    p.Line(1.5, 8, 14.5, 8);
    // The limits lie at 2.5 and 13.5 and the dots between 4.8 and 11, so every dot stays within
    // them.
    if (bLimits) {
        p.DashedPen(kRed);
        p.Line(1.5, 2.5, 14.5, 2.5);
        p.Line(1.5, 13.5, 14.5, 13.5);
    }
    p.Dots({{3, 5.5}, {5.5, 10}, {8, 6.5}, {10.5, 11}, {13, 4.8}}, kOrange, 1.4);
}

void DrawYResiduals(CPainter& p)
{
    DrawResiduals(p, false);
}

void DrawStudentized(CPainter& p)
{
    DrawResiduals(p, true);
}

void DrawLeft(CPainter& p)
{
    // With a head of 5 the shaft covers 14 to 7 and the head 7 to 2. The other three directions
    // use the same measures.
    p.Arrow(14, 8, 2, 8, kBlue, 2.4, 5);
}

void DrawRight(CPainter& p)
{
    p.Arrow(2, 8, 14, 8, kBlue, 2.4, 5);
}

void DrawUp(CPainter& p)
{
    // Up means towards smaller y.
    p.Arrow(8, 14, 8, 2, kBlue, 2.4, 5);
}

void DrawDown(CPainter& p)
{
    p.Arrow(8, 2, 8, 14, kBlue, 2.4, 5);
}

void DrawSuggested(CPainter& p)
{
    p.Pen(kInk);
    p.Brush(kPale);
    p.Poly({{8, 1.5}, {14.5, 7.5}, {12.5, 7.5}, {12.5, 14.5}, {3.5, 14.5}, {3.5, 7.5}, {1.5, 7.5}});
    p.Brush(kBlue);
    p.Rect(6.5, 10, 3, 4.5);
}

// The general viewer's plot buttons: the editor's pictures with a corner dot, so both bars tell
// apart.
template <Drawing draw>
void DrawViewerPlot(CPainter& p)
{
    // The drawing is a template argument, not a captured value, so each instance is itself a plain
    // function that fits the table's Drawing pointer.
    draw(p);
    p.Dot(14, 2, kOrange, 1.6);
}

void DrawItemProperties(CPainter& p)
{
    DrawProperties(p);
    p.Pen(kOrange, 1.6);
    p.Line(9, 14, 14.5, 8.5);
}

// The viewer's draw items and marking.
void DrawItemLine(CPainter& p)
{
    p.RoundPen(kBlue, 2.0);
    p.Line(3, 13, 13, 3);
    p.Dot(3, 13, kInk, 1.5);
    p.Dot(13, 3, kInk, 1.5);
}

void DrawItemText(CPainter& p)
{
    p.Text("A", 8, 8.5, 13, kBlue);
}

/// Samples as dots, the marked ones red.
void MarkedDots(CPainter& p, std::initializer_list<wxPoint2DDouble> plain,
                std::initializer_list<wxPoint2DDouble> marked)
{
    p.Axes();
    p.Dots(plain, kPale, 1.3);
    // Marked dots come second and are slightly larger, so they stay visible where they touch plain
    // ones.
    p.Dots(marked, kRed, 1.5);
}

void DrawMarkOutliers(CPainter& p)
{
    MarkedDots(p, {{6, 9}, {7.5, 8}, {8, 10}, {9.5, 9}}, {{13, 3}, {4.5, 3.5}});
}

void DrawMarkRectangle(CPainter& p)
{
    MarkedDots(p, {{4.5, 11}, {13, 11.5}, {5, 3.5}}, {{8, 6}, {10.5, 8}});
    p.DashedPen(kInk);
    p.NoBrush();
    // The frame covers 6.5 to 12.5 across and 4 to 10 down, which takes in the two red dots and
    // none of the plain ones; the dots and the frame have to be moved together.
    p.Rect(6.5, 4, 6, 6);
}

void DrawMarkOneByOne(CPainter& p)
{
    MarkedDots(p, {{5, 10}, {12.5, 5}, {11, 11}}, {{7.5, 6}});
    // The tip stops short of the red dot at (7.5, 6), so that the head does not cover it.
    p.Arrow(14, 13, 9, 7.5, kInk, 1.2, 2.6);
}

void DrawMarkTestSamples(CPainter& p)
{
    p.Table(2, 2, 2, 4, 6, 3, [](int c, int r, wxColour& col) {
        // Every second row stands for a marked sample, with its first cell in red.
        if (r % 2 == 1) {
            col = c == 0 ? kRed : kPale;
            return true;
        }
        return false;
    });
}

void DrawMarkSignificant(CPainter& p)
{
    p.Bars({5, 10, 3, 9}, kPale);
    p.Pen(kRed, 1.2);
    // The line lies at y = 5.5, a height of 7.5 above the foot of the bars: those of 10 and 9
    // cross it, those of 5 and 3 stay below.
    p.Line(3, 5.5, 14.5, 5.5);
}

void DrawUnmarkAll(CPainter& p)
{
    MarkedDots(p, {{5, 10}, {8, 5}, {11, 9}, {13, 4}}, {});
    p.Pen(kRed, 1.8);
    p.Line(9, 10, 14.5, 15);
    p.Line(14.5, 10, 9, 15);
}

void DrawReverseMarking(CPainter& p)
{
    // The same four points as in DrawUnmarkAll, here with two of them red.
    MarkedDots(p, {{5, 10}, {11, 9}}, {{8, 5}, {13, 4}});
    p.ArcArrow(8, 8, 4.5, 0.6, 4.2, kGreen);
}

// The buttons of every tool bar, by the commands they send.
const std::vector<SToolDef>& Table()
{
    // Built on first use and never changed afterwards, so the pointers Find returns stay valid.
    // Its order is the order of KnownCommands, and if a number stood here twice the first row
    // would win. A theme name that the art provider cannot supply does no harm, since ToolBitmap
    // then draws the picture.
    static const std::vector<SToolDef> t = {
        // File, clipboard, printing and help.
        {56201, "New", wxART_NEW, &DrawNew},
        {56203, "Open", wxART_FILE_OPEN, &DrawOpen},
        {56206, "Save", wxART_FILE_SAVE, &DrawSave},
        {56290, "Cut", wxART_CUT, &DrawCut},
        {56291, "Copy", wxART_COPY, &DrawCopy},
        {56292, "Paste", wxART_PASTE, &DrawPaste},
        {56232, "Print", wxART_PRINT, &DrawPrint},
        {56233, "Print Preview", "document-print-preview", &DrawPrintPreview},
        {56231, "Notes", "", &DrawNotes},
        {57666, "Help Topics", wxART_HELP, &DrawHelp},
        {57669, "What's This?", "", &DrawContextHelp},
        // The editor.
        {39008, "Insert Sample", "", &DrawInsertSample},
        {39009, "Insert Variable", "", &DrawInsertVariable},
        {39004, "Delete", wxART_DELETE, &DrawDelete},
        {39021, "Properties", "", &DrawProperties},
        {39006, "Go To", "", &DrawGoTo},
        {39000, "Adjust Width", "", &DrawAdjustWidth},
        {39088, "Compute General", "", &DrawCompute},
        {56230, "Export", "", &DrawExport},
        {39035, "Undo", wxART_UNDO, &DrawUndo},
        {39022, "Redo", wxART_REDO, &DrawRedo},
        {39103, "Find/Replace", wxART_FIND, &DrawFind},
        // The editor's plots.
        {39039, "Line", "", &DrawLinePlot},
        {39036, "2D Scatter", "", &DrawScatter},
        {39037, "3D Scatter", "", &DrawScatter3D},
        {39041, "Normal Probability", "", &DrawNormalProbability},
        {39038, "Histogram", "", &DrawHistogram},
        {39040, "Matrix", "", &DrawMatrix},
        {39078, "Matrix 3-D", "", &DrawMatrix3D},
        // The viewer.
        {42814, "Full Screen", "", &DrawFullScreen},
        {42502, "Autoscale", "", &DrawAutoscale},
        {42504, "Frame", "", &DrawZoomFrame},
        {42507, "Rotate", "", &DrawRotate},
        {42510, "Plot ID", "", &DrawPlotId},
        {42512, "Regression Line", "", &DrawRegressionLine},
        {42427, "Stability Plot", "", &DrawStability},
        {42430, "Correlation Loadings", "", &DrawCorrelationLoadings},
        {42403, "Add Plot", "", &DrawAddPlot},
        {42404, "Options", "", &DrawOptions},
        // The result viewer's sources and component steps.
        {42514, "Calibration", "", &DrawCalibration},
        {42515, "Validation", "", &DrawValidation},
        {42516, "X-variables", "", &DrawXVariables},
        {42517, "Y-variables", "", &DrawYVariables},
        {42527, "X1-variables", "", &DrawX1Variables},
        {42534, "X2-variables", "", &DrawX2Variables},
        {42518, "Explained Variance", "", &DrawExplained},
        {42519, "Residual Variance", "", &DrawResidualVariance},
        {42520, "Y-residuals", "", &DrawYResiduals},
        {42521, "Studentized Residuals", "", &DrawStudentized},
        {42528, "Previous Horizontal PC", "", &DrawLeft},
        {42529, "Next Horizontal PC", "", &DrawRight},
        {42530, "Next Vertical PC", "", &DrawUp},
        {42531, "Previous Vertical PC", "", &DrawDown},
        {42532, "Back to Suggested PC", "", &DrawSuggested},
        // The general viewer's plots.
        {42630, "Line Plot...", "", &DrawViewerPlot<&DrawLinePlot>},
        {42631, "2D Scatter Plot...", "", &DrawViewerPlot<&DrawScatter>},
        {42632, "3D Scatter Plot...", "", &DrawViewerPlot<&DrawScatter3D>},
        {42634, "Normal Probability Plot...", "", &DrawViewerPlot<&DrawNormalProbability>},
        {42633, "Histogram Plot...", "", &DrawViewerPlot<&DrawHistogram>},
        {42638, "Matrix Plot...", "", &DrawViewerPlot<&DrawMatrix>},
        // Draw items.
        {42409, "Insert Line", "", &DrawItemLine},
        {42411, "Insert Text", "", &DrawItemText},
        {42413, "Item Properties", "", &DrawItemProperties},
        // Marking.
        {42415, "Mark Outliers Only", "", &DrawMarkOutliers},
        {42416, "Mark With Rectangle", "", &DrawMarkRectangle},
        {42418, "Mark One By One", "", &DrawMarkOneByOne},
        {42419, "Mark Test Samples Only", "", &DrawMarkTestSamples},
        {42421, "Mark Significant X-Variables Only", "", &DrawMarkSignificant},
        {42422, "Unmark All", "", &DrawUnmarkAll},
        {42426, "Reverse Marking", "", &DrawReverseMarking},
    };
    return t;
}

const SToolDef* Find(int32_t nCommand)
{
    // A plain search from the top; an unknown command gives null, which each caller has to check.
    for (const SToolDef& d : Table())
        if (d.nCommand == nCommand)
            return &d;
    return nullptr;
}

// Read by ToolBitmap on each call, so a change affects bitmaps fetched later, not those already on
// a button.
bool g_bUseTheme = true;

wxBitmap Draw(Drawing draw)
{
    // The context is not scaled, so the drawing functions' coordinates are pixels of this image
    // and their shapes do not grow with kToolSize.
    wxImage img(kToolSize, kToolSize);
    img.InitAlpha();
    // A new alpha channel starts opaque; zeroing it makes the whole square transparent, so that
    // only the drawn shapes cover the tool bar.
    std::memset(img.GetAlpha(), 0, size_t(kToolSize) * kToolSize);
    {
        // The context writes its drawing back into the image at the latest when it is destroyed,
        // so this block must end before the image is turned into a bitmap. If no context can be
        // made, the result stays fully transparent.
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(img));
        if (gc) {
            gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
            CPainter p(*gc);
            draw(p);
        }
    }
    return wxBitmap(img);
}

/// A plain frame: the picture of a command the table does not know.
void DrawUnknown(CPainter& p)
{
    p.Pen(kGrey);
    p.Brush(kLight);
    p.RoundRect(1.5, 1.5, 13, 13, 2);
}

} // namespace

wxBitmap DrawnToolBitmap(int32_t nCommand)
{
    // Each picture is drawn once and kept for the rest of the run. Copies of a wxBitmap share
    // their data, so returning one by value is cheap.
    static std::map<int32_t, wxBitmap> cache;
    if (auto it = cache.find(nCommand); it != cache.end())
        return it->second;
    const SToolDef* d = Find(nCommand);
    // An unknown command gives an invalid bitmap and is not cached; ToolBitmap differs and gives a
    // plain frame.
    if (!d)
        return wxNullBitmap;
    return cache.emplace(nCommand, Draw(d->draw)).first->second;
}

wxArtID ThemeArtId(int32_t nCommand)
{
    const SToolDef* d = Find(nCommand);
    // Empty both for an unknown command and for one without a theme picture.
    return d ? wxArtID(d->sArt) : wxArtID();
}

wxBitmap ToolBitmap(int32_t nCommand)
{
    const SToolDef* d = Find(nCommand);
    if (!d) {
        static const wxBitmap unknown = Draw(&DrawUnknown);
        return unknown;
    }
    // The second test looks at the first character: an empty name means that the command has only
    // its drawn picture.
    if (g_bUseTheme && *d->sArt) {
        const wxSize size(kToolSize, kToolSize);
        wxBitmap bmp = wxArtProvider::GetBitmap(d->sArt, wxART_TOOLBAR, size);
        if (bmp.IsOk()) {
            // The provider may answer with another size, for example 24 x 24. Scaling it keeps all
            // buttons of a bar alike.
            if (bmp.GetSize() != size)
                bmp = wxBitmap(bmp.ConvertToImage().Scale(kToolSize, kToolSize, wxIMAGE_QUALITY_HIGH));
            return bmp;
        }
    }
    return DrawnToolBitmap(nCommand);
}

std::string ToolTipText(int32_t nCommand)
{
    const SToolDef* d = Find(nCommand);
    // An unknown command gives an empty text, not an error.
    return d ? d->sTip : "";
}

std::vector<int32_t> KnownCommands()
{
    std::vector<int32_t> ids;
    for (const SToolDef& d : Table())
        ids.push_back(d.nCommand);
    return ids;
}

void SetUseIconTheme(bool bUse)
{
    g_bUseTheme = bUse;
}

bool GetUseIconTheme()
{
    return g_bUseTheme;
}

} // namespace toolart
