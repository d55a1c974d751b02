// A 100,000-point scatter made by a pane (DoPlot) and drawn through its layout (DrawPlot) into a
// surface that discards every primitive, against a baseline in the same run that only converts the
// same points to device coordinates through the drawing context. Both times and their ratio are
// reported (counter "ratio" on the pane benchmark).

#include "plotting/DocData.h"
#include "plotting/PaneFactories.h"
#include "plotting/Plot.h"
#include "plotting/PlotVector.h"
#include "plotting/SubView.h"
#include "plotting/UserDC.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kW = 800, kH = 600, kPoints = 100000;

/// A surface that measures text with fixed metrics and draws nothing.
class CNullSurface : public IPlotSurface {
public:
    int32_t Width() const override { return kW; }
    int32_t Height() const override { return kH; }
    int32_t PpiX() const override { return 96; }
    int32_t PpiY() const override { return 96; }
    void Line(int32_t, int32_t, int32_t, int32_t, const SPen&) override {}
    void Polygon(const SDevPoint*, size_t, const SPen&, const SBrush&) override {}
    void Rectangle(const SDevRect&, const SPen&, const SBrush&) override {}
    void Ellipse(const SDevRect&, const SPen&, const SBrush&) override {}
    void RoundRect(const SDevRect&, int32_t, int32_t, const SPen&, const SBrush&) override {}
    void Text(std::string_view, const SFontSpec&, int32_t, int32_t, PlotColor, const SDevRect&) override {}
    void TextExtent(std::string_view text, const SFontSpec&, int32_t& cx, int32_t& cy) override
    {
        // Seven pixels per byte, not per character: a 10-byte text measures 70 x 13, and a
        // multi-byte UTF-8 character counts more than once.
        cx = 7 * static_cast<int32_t>(text.size());
        cy = 13;
    }
    // The 13 and the 7 agree with the height and the width per byte that TextExtent reports;
    // change them together.
    SFontMetrics FontMetrics(const SFontSpec&) override { return {13, 10, 7}; }
    void Pixels(const SDevPoint*, size_t, PlotColor) override {}
    void Glyph(const SGlyphSpan*, size_t, int32_t, int32_t, PlotColor, const SDevRect&) override {}
};

const std::vector<float>& Values(int k)
{
    // The lambda runs on the first call only, so both benchmarks work on the same points. One
    // generator fills the two arrays in turn, which makes the second differ from the first while
    // the fixed seed keeps both repeatable.
    static const std::array<std::vector<float>, 2> values = [] {
        std::mt19937 rng(7);
        std::normal_distribution<float> n(0.0f, 3.0f);
        std::array<std::vector<float>, 2> out;
        for (auto& a : out) {
            a.resize(kPoints);
            for (float& f : a)
                f = n(rng);
        }
        return out;
    }();
    // k must be 0 (the x values) or 1 (the y values); the index is not checked.
    return values[static_cast<size_t>(k)];
}

/// A scatter plot of the generated values.
class CBenchPlot : public C2VPlot {
public:
    int32_t Initialize(CDocData* pDocData, int32_t nPlotNo) override
    {
        m_pDocData = pDocData;
        m_nPlotNo = nPlotNo;
        // Plot vectors are numbered from 1 and the generated arrays from 0, so vector 1 takes
        // Values(0) and vector 2 takes Values(1).
        for (int32_t v = 1; v <= 2; ++v) {
            // The values go into the vector once (the vector takes the array over).
            CFloatArray a(kPoints, 1);
            const auto& src = Values(v - 1);
            std::copy(src.begin(), src.end(), a.GetBuffer());
            auto* p = new CPlotVector;
            *p = std::move(a);
            SetPlotVector(v, p);
        }
        // The element count and the 1-based index range are in place before CalculatePlot runs,
        // and its result becomes the result of Initialize. A float holds 100,000 exactly.
        m_nElements = kPoints;
        m_fFirstSetIdx = 1.0f;
        m_fLastSetIdx = static_cast<float>(kPoints);
        return CalculatePlot();
    }
};

class CBenchDoc : public IViewerDocument {
public:
    void SetModifiedState(int32_t, bool) override {}
    bool GetModifiedState(int32_t) const override { return false; }
    bool IsRestoringPlots() const override { return false; }
    CDocData& GetDocData() override { return dd; }
    CDocData dd;
};

// Mean seconds per pass of the conversion benchmark, read later by the pane benchmark. Zero means
// that no baseline has run, for instance because a filter left it out. The library may call a
// benchmark function several times while it settles on an iteration count; each call overwrites
// the value, so the last one stands.
double g_dBaselineSeconds = 0.0;

void BM_ConvertThroughUserDC(benchmark::State& state)
{
    CNullSurface surface;
    COutDeviceScope scope(ODEV_SCREEN);
    // Fetched ahead of the loop, so that generating the random values stays out of the measured
    // time.
    const auto& x = Values(0);
    const auto& y = Values(1);
    double total = 0.0;
    int64_t runs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        CUserDC dc(surface, false, kW, kH, 1, 0);
        dc.SetViewport(0.1f, 0.1f, 0.95f, 0.95f);
        // The window reaches 12 units each way, four standard deviations of the generated values
        // (3.0), so nearly all points fall inside it.
        dc.SetWindow(-12.0f, -12.0f, 12.0f, 12.0f);
        // Summing the converted coordinates and handing the sum to DoNotOptimize stops the
        // compiler from dropping the conversions as unused.
        int64_t sum = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            const SDevPoint p = dc.WindowToDevice(CFloatPoint(x[i], y[i]));
            sum += p.x + p.y;
        }
        benchmark::DoNotOptimize(sum);
        // The time is also taken by hand because the other benchmark needs this mean, and the
        // library's own timing is not available to it here.
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
    }
    g_dBaselineSeconds = runs ? total / static_cast<double>(runs) : 0.0;
}

void BM_PaneDoPlotAndDrawPlot(benchmark::State& state)
{
    // Makes the pane's PT_2V plot a CBenchPlot. Declared first in the function, it outlives the
    // document and each pane made below.
    CScopedPlotEntry plot(PT_2V, [] { return std::make_unique<CBenchPlot>(); });
    // Without a layout under either key there would be nothing to draw, so the run is reported as
    // an error instead of giving a meaningless time.
    if (!FindLayoutEntry(PT_2V, PL_ANY) && !FindLayoutEntry(PT_2V, PL_2V)) {
        state.SkipWithError("no scatter layout registered");
        return;
    }
    CNullSurface surface;
    CBenchDoc doc;
    doc.dd.m_nDocumentType = PM_GENERAL;
    double total = 0.0;
    int64_t runs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // A new pane for each pass, so no pass profits from what an earlier one built. It is
        // destroyed after the clock has been read, so its destructor does not count in the ratio.
        CSubView pane;
        pane.SetDocData(&doc.dd);
        pane.DoPlot(PT_2V, false, doc);
        benchmark::DoNotOptimize(pane.Draw(surface));
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
    }
    const double mean = runs ? total / static_cast<double>(runs) : 0.0;
    // A mean of 10 ms against a baseline of 4 ms gives 2.5; with no baseline the counter is left
    // out.
    if (g_dBaselineSeconds > 0.0)
        state.counters["ratio"] = mean / g_dBaselineSeconds;
}

} // namespace

// The library runs benchmarks in the order of registration, so the baseline must stay first for
// the ratio to exist.
BENCHMARK(BM_ConvertThroughUserDC)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaneDoPlotAndDrawPlot)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
