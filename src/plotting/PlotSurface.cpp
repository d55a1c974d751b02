/*
 * Draws a marker glyph for surfaces that do not override Glyph, by clipping its runs and handing
 * the remaining pixels to Pixels in one call.
 */
#include "plotting/PlotSurface.h"

#include <algorithm>
#include <vector>

void IPlotSurface::Glyph(const SGlyphSpan* spans, size_t n, int32_t x, int32_t y, PlotColor color,
                         const SDevRect& clip)
{
    std::vector<SDevPoint> pts;
    for (size_t i = 0; i < n; ++i) {
        const int32_t py = y + spans[i].dy;
        if (py < clip.top || py > clip.bottom)
            continue;
        // A run wholly beside the clip gives x0 > x1, so the loop adds nothing; both edges are
        // inclusive.
        const int32_t x0 = std::max(x + spans[i].x0, clip.left), x1 = std::min(x + spans[i].x1, clip.right);
        for (int32_t px = x0; px <= x1; ++px)
            pts.push_back({px, py});
    }
    if (!pts.empty())
        Pixels(pts.data(), pts.size(), color);
}
