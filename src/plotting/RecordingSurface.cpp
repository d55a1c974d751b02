/*
 * Each drawing call becomes one record appended to `records`, except `Pixels`, which appends one
 * per point, so list order is call order. The records own copies of the points and text, so a
 * caller may reuse its buffers at once. `Of` filters the list, and nothing here ever clears it.
 * The text measurements ignore the font and add no record.
 */
#include "plotting/RecordingSurface.h"

void CRecordingSurface::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const SPen& pen)
{
    records.push_back({EKind::Line, {{x1, y1}, {x2, y2}}, {}, pen, {}, pen.color, {}, {}});
}

void CRecordingSurface::Polygon(const SDevPoint* pts, size_t n, const SPen& pen, const SBrush& brush)
{
    // `color` repeats the brush colour for polygons and rectangles, but the pen colour for lines,
    // ellipses and round rectangles.
    records.push_back(
        {EKind::Polygon, std::vector<SDevPoint>(pts, pts + n), {}, pen, brush, brush.color, {}, {}});
}

void CRecordingSurface::Rectangle(const SDevRect& r, const SPen& pen, const SBrush& brush)
{
    records.push_back({EKind::Rectangle, {}, r, pen, brush, brush.color, {}, {}});
}

void CRecordingSurface::Ellipse(const SDevRect& r, const SPen& pen, const SBrush& brush)
{
    records.push_back({EKind::Ellipse, {}, r, pen, brush, pen.color, {}, {}});
}

void CRecordingSurface::RoundRect(const SDevRect& r, int32_t cornerW, int32_t cornerH, const SPen& pen,
                                  const SBrush& brush)
{
    // The single entry in `pts` is the corner width and height, not a position.
    records.push_back({EKind::RoundRect, {{cornerW, cornerH}}, r, pen, brush, pen.color, {}, {}});
}

void CRecordingSurface::Text(std::string_view text, const SFontSpec& font, int32_t x, int32_t y,
                             PlotColor color, const SDevRect& clip)
{
    records.push_back({EKind::Text, {{x, y}}, clip, {}, {}, color, std::string(text), font});
}

void CRecordingSurface::TextExtent(std::string_view text, const SFontSpec& /*font*/, int32_t& cx, int32_t& cy)
{
    // Counts bytes, not glyphs: "abc" gives 21 x 13, and an empty text 0 x 13.
    cx = 7 * static_cast<int32_t>(text.size());
    cy = 13;
}

SFontMetrics CRecordingSurface::FontMetrics(const SFontSpec& /*font*/)
{
    return {13, 10, 7};
}

void CRecordingSurface::Pixels(const SDevPoint* pts, size_t n, PlotColor color)
{
    for (size_t i = 0; i < n; ++i)
        records.push_back({EKind::Pixel, {pts[i]}, {}, {}, {}, color, {}, {}});
}

std::vector<CRecordingSurface::SRecord> CRecordingSurface::Of(EKind kind) const
{
    // Returns copies, so later drawing does not show up in an earlier answer.
    std::vector<SRecord> out;
    for (const auto& r : records)
        if (r.kind == kind)
            out.push_back(r);
    return out;
}
