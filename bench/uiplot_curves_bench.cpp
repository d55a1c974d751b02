// Ten curves of 10,000 points through the line plot's curve layout (the whole drawing template)
// into the screen bitmap, against wxDC::DrawLines of the same device points into a bitmap of the
// same size in the same run. Run under xvfb-run -a; the report shows both times and their ratio.

#include "WxBenchMain.h"

#include "plotting/DocData.h"
#include "plotting/OneVectorLayout.h"
#include "plotting/Plot.h"
#include "plotting/PlotVector.h"
#include "plotting/RecordingSurface.h"
#include "plotting/UserDC.h"
#include "store/SubOpt.h"
#include "ui/plot/WxPlotSurface.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include <list>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kW = 800, kH = 600, kCurves = 10, kPoints = 10000;

/// A pane of one line plot: its ranges and a browser record per point.
class CBenchPane : public ILayoutPane {
public:
    CSubViewState* GetState() override { return &state; }
    int32_t GetHeaderCode() const override { return 0; }
    int32_t GetPlotID() const override { return 0; }
    // Records are hidden, not removed, so the list keeps its one entry per point from one drawing
    // to the next.
    int32_t ResetBrowserEntries() override
    {
        for (auto& p : state.m_BrowserList)
            p->m_bHidden = true;
        return state.m_nPickTolerance;
    }
    CSubViewState state;
};

/// The ten curves, their layout and pane.
struct SCurves {
    SCurves()
    {
        std::mt19937 rng(35);
        std::normal_distribution<float> step(0.0f, 1.0f);
        // One range is gathered over all the curves. Starting from 0 means that it includes zero
        // even if no curve reaches it.
        float lo = 0.0f, hi = 0.0f;
        for (int k = 0; k < kCurves; ++k) {
            CFloatArray a(kPoints, 1);
            // Each curve is a random walk starting at its own index: curve 3 stores 3 plus its
            // first step as its first value.
            float v = static_cast<float>(k);
            for (int i = 0; i < kPoints; ++i) {
                v += step(rng);
                a(i, 0) = v;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            auto p = std::make_unique<C1VPlot>();
            auto* vec = new CPlotVector;
            *vec = a;
            p->SetPlotVector(1, vec);
            p->m_nPlotNo = k;
            p->CalculatePlot();
            // The layout works on a list of plain pointers, while owned keeps the plots alive. The
            // pointer is taken before the move below, which leaves p empty.
            plots.push_back(p.get());
            owned.push_back(std::move(p));
        }
        // The current, data and full ranges are all equal, so the curves are drawn unzoomed: x
        // from 1 to 10,000 and y from lo to hi.
        pane.state.m_fCurMin = pane.state.m_fDataMin = pane.state.m_fFullMin = {1.0f, lo, 0.0f};
        pane.state.m_fCurMax = pane.state.m_fDataMax = pane.state.m_fFullMax = {float(kPoints), hi, 0.0f};
        for (int i = 0; i < kCurves * kPoints; ++i)
            pane.state.m_BrowserList.push_back(std::make_unique<CBrowserInfo>());
        // Initialize precedes the setters so that it cannot overwrite the two options chosen here.
        opt.Initialize(PT_1V);
        opt.Set_nPlotLayout(PL_1V_CURVE);
        opt.Set_bShowPlotID(false);
        doc.m_nDocumentType = PM_GENERAL;
        // The layout is given the addresses of sibling members, so an SCurves must stay where it
        // was built; Curves() holds it as a static object.
        layout.Init(&pane, &doc, &plots, &opt);
        layout.m_nNoOfPlots = kCurves;
    }
    // Both uses share this path: the timed run passes a bitmap surface, and DevicePoints passes a
    // recording one to learn the coordinates.
    bool Draw(IPlotSurface& surface, int32_t nBk)
    {
        CUserDC dc(surface, false, kW, kH, 1, nBk);
        return layout.DrawPlot(&dc, nullptr, nullptr);
    }

    CBenchPane pane;
    CDocData doc;
    CSubOpt opt;
    std::list<CPlot*> plots;
    std::vector<std::unique_ptr<C1VPlot>> owned;
    // Declared last, so it is destroyed first, while the pane, options and plots it was given
    // still exist.
    C1VCurveLayout layout;
};

SCurves& Curves()
{
    static SCurves c;
    return c;
}

/// The device points of each curve as the layout draws them (its lines in the curve's colour).
const std::vector<std::vector<wxPoint>>& DevicePoints()
{
    // The recording is drawn once, on the first call, and kept. It uses the same size, device
    // scope and background as the timed run, so the points match.
    static const std::vector<std::vector<wxPoint>> points = [] {
        COutDeviceScope scope(ODEV_SCREEN);
        CRecordingSurface rec(kW, kH);
        Curves().Draw(rec, GetBkColor());
        std::vector<std::vector<wxPoint>> out(kCurves);
        for (int k = 0; k < kCurves; ++k) {
            // A curve is recognised by its pen colour alone. Curves must therefore have colours of
            // their own, different from those of the axes and the frame, or foreign lines would be
            // collected as well.
            const PlotColor c = CUserDC::GetColor(CURVE_COLOR(k));
            for (const auto& r : rec.Of(CRecordingSurface::EKind::Line))
                if (r.pen.color == c) {
                    // The first segment adds both ends and later ones just their end point: A-B
                    // and B-C become A, B, C. This relies on each segment starting where the one
                    // before it ended.
                    if (out[static_cast<size_t>(k)].empty())
                        out[static_cast<size_t>(k)].emplace_back(r.pts[0].x, r.pts[0].y);
                    out[static_cast<size_t>(k)].emplace_back(r.pts[1].x, r.pts[1].y);
                }
        }
        return out;
    }();
    return points;
}

void BM_CurvesThroughTheCurveLayout(benchmark::State& state)
{
    COutDeviceScope scope(ODEV_SCREEN);
    SCurves& c = Curves();
    for (auto _ : state) {
        // The surface is made anew in each pass and its creation is timed, as is that of the
        // bitmap in the DrawLines benchmark.
        CWxBitmapSurface surface(kW, kH);
        benchmark::DoNotOptimize(c.Draw(surface, GetBkColor()));
        // Flushed inside the loop, so that drawing still pending in the surface counts before the
        // bitmap is asked for.
        surface.Flush();
        benchmark::DoNotOptimize(surface.GetBitmap().GetWidth());
    }
}

void BM_CurvesAsDrawLines(benchmark::State& state)
{
    // Fetched before the loop, which keeps the recording pass out of the timing.
    const auto& points = DevicePoints();
    for (auto _ : state) {
        wxBitmap target(kW, kH, 32);
        wxMemoryDC dc(target);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        for (size_t k = 0; k < points.size(); ++k) {
            // The blue part runs from 0 to 225 for the ten curves. The cast to unsigned char holds
            // up to k = 10 (250); more curves would need a smaller step.
            dc.SetPen(wxPen(wxColour(0, 0, static_cast<unsigned char>(25 * k)), 1));
            // A polyline needs at least two points, so a curve with fewer is passed over.
            if (points[k].size() > 1)
                dc.DrawLines(static_cast<int>(points[k].size()), points[k].data());
        }
        // Detaches the bitmap from the drawing context before it is used again.
        dc.SelectObject(wxNullBitmap);
        benchmark::DoNotOptimize(target.GetWidth());
    }
}

BENCHMARK(BM_CurvesThroughTheCurveLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurvesAsDrawLines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The times are looked up by benchmark name, so the strings must match the function names
    // above. Indexing the map with a missing name yields 0, and the check below then suppresses
    // the report when a filter has left out either benchmark.
    return RunWxBenchmarks(argc, argv, [](std::map<std::string, double> t) {
        const double layout = t["BM_CurvesThroughTheCurveLayout"], lines = t["BM_CurvesAsDrawLines"];
        size_t n = 0;
        for (const auto& c : DevicePoints())
            n += c.size();
        if (layout > 0 && lines > 0)
            std::printf(
                "curves through the layout: %.1f ms, DrawLines of the same %zu points: %.1f ms, ratio "
                "%.2f\n",
                layout, n, lines, layout / lines);
    });
}
