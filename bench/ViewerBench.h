#pragma once
// The viewer of the viewer benchmarks: an 800 x 600 pane of 100,000 scores (a PCA of random data)
// drawn on screen bitmaps, made once per program, and its full drawing.

#include "calc/CalibrationCalc.h"
#include "datatable/RawData.h"
#include "engine/EngineHost.h"
#include "matrix/Matrix.h"
#include "matrix/NameList.h"
#include "plotting/SubView.h"
#include "results/ResPxxData.h"
#include "support/ContinuousTable.h"
#include "ui/viewer/ViewerWindows.h"
#include "viewer/PreViewerDoc.h"
#include "viewing/FrameUtil.h"
#include "viewing/ViewerView.h"

#include <benchmark/benchmark.h>
#include <wx/dcmemory.h>

#include <array>
#include <memory>
#include <random>
#include <string>

namespace viewer_bench {

constexpr int kW = 800, kH = 600, kPoints = 100000;

/// A PCA of 100,000 random samples of four variables, as a run hands it to the viewer.
inline std::unique_ptr<CResData> RandomPca()
{
    RegisterResultClasses();
    RegisterCalibrationResultClasses();
    auto t = test::ContinuousTable({"V1", "V2", "V3", "V4"}, kPoints);
    CMatrix* m = t->GetRawDataMatrix();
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

inline SViewer& Viewer()
{
    static SViewer v;
    return v;
}

/// The full drawing of the pane, the measure the other runs are compared with.
inline void BM_FullDrawing(benchmark::State& state)
{
    SViewer& v = Viewer();
    for (auto _ : state) {
        v.pane->m_nDrawState = REDRAW_DRAW;
        v.Paint();
    }
}

} // namespace viewer_bench
