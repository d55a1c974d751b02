// 100,000 markers of 11 pixels through the drawing context into the screen bitmap, against one
// pre-made masked marker bitmap drawn at the same positions with wxDC::DrawBitmap. Run under
// xvfb-run -a; the report shows both times and their ratio.

#include "WxBenchMain.h"

#include "plotting/UserDC.h"
#include "ui/plot/WxPlotSurface.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include <random>
#include <vector>

namespace {

constexpr int kW = 800, kH = 600, kMarkers = 100000;

// The fixed seed gives both benchmarks the same positions, spread evenly over a 10 x 10 square.
std::vector<CFloatPoint> Positions()
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0.0f, 10.0f);
    std::vector<CFloatPoint> p(kMarkers);
    for (auto& q : p)
        q = CFloatPoint(u(rng), u(rng));
    return p;
}

void BM_MarkersThroughUserDC(benchmark::State& state)
{
    const auto pts = Positions();
    COutDeviceScope scope(ODEV_SCREEN);
    for (auto _ : state) {
        CWxBitmapSurface surface(kW, kH);
        CUserDC dc(surface, false, kW, kH, CURVE_COLOR(0), GetBkColor());
        // The full viewport and a 0 to 10 window make the context's mapping comparable to the
        // scaling done by hand in the bitmap benchmark.
        dc.SetViewport(0.0f, 0.0f, 1.0f, 1.0f);
        dc.SetWindow(0.0f, 0.0f, 10.0f, 10.0f);
        for (const auto& p : pts)
            dc.DrawSymbol(p, 13);
        surface.Flush();
        benchmark::DoNotOptimize(surface.GetBitmap().GetWidth());
    }
}

void BM_MarkersAsMaskedBitmap(benchmark::State& state)
{
    const auto pts = Positions();
    // One 11 x 11 marker bitmap with a mask made from the same glyph.
    wxBitmap marker(11, 11, 32);
    {
        // The inner block ends the memory context's hold on the marker before a mask is attached
        // and the bitmap is drawn.
        wxMemoryDC m(marker);
        m.SetBackground(*wxWHITE_BRUSH);
        m.Clear();
        m.SetPen(*wxBLUE_PEN);
        for (int r = 0; r < 11; ++r)
            for (int c = 0; c < 11; ++c)
                if (CSymbolCache::IsGlyphPixel(0, 13, c, r))
                    m.DrawPoint(c, r);
    }
    // White pixels become transparent, which is why the background was cleared to white. The
    // bitmap takes ownership of the mask.
    marker.SetMask(new wxMask(marker, *wxWHITE));
    for (auto _ : state) {
        wxBitmap target(kW, kH, 32);
        wxMemoryDC dc(target);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        for (const auto& p : pts) {
            // Subtracting 5 centres the 11-pixel marker, and y is flipped because device rows grow
            // downwards: the point (5, 5) is drawn at x = 395, y = 295.
            const int x = static_cast<int>(p.x * kW / 10.0f) - 5,
                      y = kH - static_cast<int>(p.y * kH / 10.0f) - 5;
            dc.DrawBitmap(marker, x, y, true);
        }
        dc.SelectObject(wxNullBitmap);
        benchmark::DoNotOptimize(target.GetWidth());
    }
}

BENCHMARK(BM_MarkersThroughUserDC)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkersAsMaskedBitmap)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // A benchmark that did not run reads as 0 from the map, and no ratio is printed.
    return RunWxBenchmarks(argc, argv, [](std::map<std::string, double> t) {
        const double dc = t["BM_MarkersThroughUserDC"], bmp = t["BM_MarkersAsMaskedBitmap"];
        if (dc > 0 && bmp > 0)
            std::printf("markers through the drawing context: %.1f ms, masked bitmap: %.1f ms, ratio %.2f\n",
                        dc, bmp, dc / bmp);
    });
}
