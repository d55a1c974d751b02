// The pane pointer on an 800 x 600 pane of 100,000 scores (a PCA of random data), against a full
// drawing in the same run: one update of the rubber band (the band's old and new outline painted
// again from the off-screen image), and marking a rectangle of 50,000 points (collect, merge into
// the document, and the pane's paint of the marks over its image). Run under xvfb-run -a; the
// report ends with the ratios.

#include "calc/CalibrationCalc.h"
#include "datatable/RawData.h"
#include "engine/EngineHost.h"
#include "matrix/Matrix.h"
#include "matrix/NameList.h"
#include "plotting/SubView.h"
#include "results/ResPxxData.h"
#include "ui/viewer/ViewerWindows.h"
#include "viewer/PreViewerDoc.h"
#include "viewing/FrameUtil.h"
#include "viewing/PaneInteraction.h"
#include "viewing/ViewerView.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/init.h>
#include <wx/region.h>

#include <algorithm>
#include <map>
#include <random>

namespace {

constexpr int kW = 800, kH = 600, kPoints = 100000;

/// A PCA of 100,000 random samples of four variables, as a run hands it to the viewer.
std::unique_ptr<CResData> RandomPca()
{
    RegisterDataTableClasses();
    RegisterResultClasses();
    RegisterCalibrationResultClasses();
    auto t = std::make_unique<CRawData>();
    t->Initialize();
    CNameList vn, sn;
    for (int v = 1; v <= 4; ++v)
        vn.push_back(MakeName("V" + std::to_string(v)));
    for (int s = 1; s <= kPoints; ++s)
        sn.push_back(MakeName("S" + std::to_string(s)));
    CVarProps vp;
    vp.Initialize();
    vp.SetVarLevelType(VL_REAL_VALUE);
    vp.SetDataType(DT_CONTINUOUS);
    CSamProps sp;
    sp.Initialize();
    t->CreateMatrix(4, kPoints, vp, sp, std::move(vn), std::move(sn));
    CMatrix* m = t->GetRawDataMatrix();
    m->SetDataStorage(MDS_MEMORY);
    std::mt19937 rng(11);
    std::normal_distribution<float> g(0.0f, 1.0f);
    for (int s = 1; s <= kPoints; ++s) {
        const float a = g(rng), b = g(rng);
        const float row[4] = {a + 0.1f * g(rng), 2 * a - b, b + 0.2f * g(rng), a + b};
        for (int v = 1; v <= 4; ++v)
            m->SetValue(row[v - 1], v, s, m->GetStartPln());
    }
    t->SetupVarDataBufs();
    auto calc = std::make_unique<CResPCACalc>();
    calc->Initialize();
    calc->GetModel().SetCalibrationMethod(CM_PCA);
    calc->GetModel().SetNumPCs(2);
    calc->GetModel().SetCenteringMethod(MC_MEAN);
    calc->GetModel().SetValidationMethod(VAL_METHOD_LEVERAGE);
    calc->SetWarningsInMemory(true);
    int32_t nAbort = 0;
    auto dlg = calc->CreateAnalysisProgressDialog(t->GetFileTitle(), &nAbort);
    const CSet none("");
    calc->InitAnalysis(t.get(), CSet("1-" + std::to_string(kPoints)), CSet("1-4"), none, none, none, none,
                       none);
    bool ok = false;
    {
        CEngineRun run(calc.get(), dlg.get());
        ok = calc->RunAnalysis();
    }
    calc->ExitAnalysis(ok);
    return calc;
}

/// A pane window without a screen: images are screen bitmaps, timers and status are ignored.
class CBenchWindow : public IPaneWindow {
public:
    std::array<int32_t, 2> ClientSize() const override { return {cx, cy}; }
    std::unique_ptr<IPaneImage> MakeImage(int32_t w, int32_t h) override
    {
        return std::make_unique<CWxPaneImage>(w, h);
    }
    void Invalidate(bool) override {}
    void InvalidateRect(const SDevRect&) override {}
    void UpdateNow() override {}
    void StartTimer(int32_t, int32_t) override {}
    void KillTimer(int32_t) override {}
    std::string SetStatusText(const std::string&) override { return {}; }
    void SetFocus() override {}
    int32_t cx = kW, cy = kH;
};

/// One result viewer with its pane-0 view, made once.
struct SViewer {
    SViewer()
    {
        doc.SetResultDataPtr(RandomPca());
        doc.OnNewDocument("RESULT1");
        view = std::make_unique<CViewerView>(doc, window);
        frame.Init(false);
        std::array<CViewerView*, 7> views{};
        views[0] = view.get();
        frame.CreateClient(doc, nullptr, views);
        pane = dynamic_cast<CSubView*>(doc.GetSubView(0));
    }
    /// A paint on a screen bitmap.
    void Paint()
    {
        wxBitmap screenBitmap(window.cx, window.cy, 32);
        wxMemoryDC dc(screenBitmap);
        CWxPaneScreen screen(dc, window.cx, window.cy);
        view->OnDraw(screen);
        dc.SelectObject(wxNullBitmap);
    }
    CPreViewerDoc doc;
    CBenchWindow window;
    std::unique_ptr<CViewerView> view;
    CViewerFrameUtil frame;
    CSubView* pane = nullptr;
};

SViewer& Viewer()
{
    static SViewer v;
    return v;
}

/// A host without a window: the band's outline strips are kept for the paint.
class CBenchHost : public IPointerHost {
public:
    void CaptureMouse() override {}
    void ReleaseMouse() override {}
    bool HasCapture() const override { return true; }
    void SetCursor(int32_t) override {}
    void DrawBand(const SDevRect* pOld, const SDevRect* pNew) override
    {
        strips.clear();
        for (const SDevRect* p : {pOld, pNew})
            if (p) {
                const SDevRect r = NormalizedRect(*p);
                const int w = r.right - r.left + 1, h = r.bottom - r.top + 1;
                strips.push_back(wxRect(r.left, r.top, w, 1));
                strips.push_back(wxRect(r.left, r.bottom, w, 1));
                strips.push_back(wxRect(r.left, r.top, 1, h));
                strips.push_back(wxRect(r.right, r.top, 1, h));
            }
        if (pNew)
            band = NormalizedRect(*pNew);
    }
    void Repaint() override {}
    std::vector<wxRect> strips;
    SDevRect band{};
};

/// The viewer with its pane's pointer, made once.
struct SPointer {
    SPointer()
        : markDoc(v.doc,
                  [this](int32_t, int32_t s) { v.pane->m_nDrawState = s == REDRAW_MARKS ? REDRAW_COPY : s; }),
          pi(*v.view, host, markDoc)
    {
        v.pane->m_nDrawState = REDRAW_DRAW;
        v.Paint();
    }
    SViewer& v = Viewer();
    CBenchHost host;
    CViewerMarkDocument markDoc;
    CPaneInteraction pi;
};

SPointer& Pointer()
{
    static SPointer p;
    return p;
}

void BM_FullDrawing(benchmark::State& state)
{
    SViewer& v = Viewer();
    for (auto _ : state) {
        v.pane->m_nDrawState = REDRAW_DRAW;
        v.Paint();
    }
}

void BM_OneBandUpdate(benchmark::State& state)
{
    SPointer& p = Pointer();
    const SDevRect f = p.v.pane->m_State.m_rcFrame;
    p.pi.StartMarkWithRectangle();
    p.pi.OnLButtonDown(f.left + 10, f.top + 10, {});
    p.pi.OnMouseMove(f.left + 300, f.top + 200);
    wxBitmap screenBitmap(kW, kH, 32);
    int k = 0;
    for (auto _ : state) {
        // The pointer moves one pixel: the old and new outlines are painted from the image.
        p.pi.OnMouseMove(f.left + 300 + (k & 1), f.top + 200 + (k & 1));
        ++k;
        wxMemoryDC dc(screenBitmap);
        wxRegion clip;
        for (const wxRect& r : p.host.strips)
            clip.Union(r);
        dc.SetDeviceClippingRegion(clip);
        {
            CWxPaneScreen screen(dc, kW, kH);
            p.v.view->OnDraw(screen);
        }
        const SDevRect& b = p.host.band;
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(*wxBLACK_PEN);
        dc.DrawRectangle(b.left, b.top, b.right - b.left + 1, b.bottom - b.top + 1);
        dc.SelectObject(wxNullBitmap);
    }
    p.pi.DisableSpecialFunctions();
}

void BM_MarkRectangleOf50000(benchmark::State& state)
{
    SPointer& p = Pointer();
    CSubView& pane = *p.v.pane;
    const SDevRect f = pane.m_State.m_rcFrame;
    // The rectangle's right edge where half the drawn points lie left of it.
    std::vector<int32_t> xs;
    for (const auto& r : pane.m_State.m_BrowserList)
        if (r && !r->m_bHidden && r->m_bInside)
            xs.push_back(r->m_nPointX);
    std::nth_element(xs.begin(), xs.begin() + 50000, xs.end());
    const SDevRect rect{f.left, f.top, xs[50000] - 1, f.bottom};
    int64_t nMarked = 0;
    for (auto _ : state) {
        p.pi.Marking().Clear();
        nMarked = p.pi.Marking().MarkInRect(rect);
        p.pi.Marking().Apply(false);
        p.v.Paint();
        state.PauseTiming();
        for (const auto& r : pane.m_State.m_BrowserList)
            r->m_bMarked = false;
        p.v.doc.GetMarkedSams() = "";
        pane.m_nDrawState = REDRAW_COPY;
        state.ResumeTiming();
    }
    state.counters["marked"] = static_cast<double>(nMarked);
}

BENCHMARK(BM_FullDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneBandUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkRectangleOf50000)->Unit(benchmark::kMillisecond);

/// Prints the ratios the pointer aims at after the runs.
class CRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs)
            m_times[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double full = m_times["BM_FullDrawing"];
        if (full > 0) {
            std::printf("one band update / full drawing: %.4f (aim below 0.05)\n",
                        m_times["BM_OneBandUpdate"] / full);
            std::printf("marking a rectangle of 50,000 points / full drawing: %.3f (aim below 0.5)\n",
                        m_times["BM_MarkRectangleOf50000"] / full);
        }
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp); // a GUI application: the display is opened
    wxInitializer init(argc, argv);
    if (!init.IsOk())
        return 1;
    benchmark::Initialize(&argc, argv);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
