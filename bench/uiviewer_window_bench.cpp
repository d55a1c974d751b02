// The viewer pane's drawing on an 800 x 600 pane of 100,000 scores (a PCA of random data): a
// repaint from the off-screen image with 100 marks against a full drawing, a burst of 20 resizes
// (one drawing after the last) against a full drawing, and one page of a 100,000-row table
// against a page of a 20-row table. Run under xvfb-run -a; the report ends with the ratios.

#include "calc/CalibrationCalc.h"
#include "datatable/RawData.h"
#include "engine/EngineHost.h"
#include "matrix/Matrix.h"
#include "matrix/NameList.h"
#include "plotting/SubView.h"
#include "results/ResPxxData.h"
#include "ui/viewer/ViewerTableWx.h"
#include "ui/viewer/ViewerWindows.h"
#include "viewer/PreViewerDoc.h"
#include "viewing/FrameUtil.h"
#include "viewing/ViewerTable.h"
#include "viewing/ViewerView.h"

#include "WxBenchMain.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <map>
#include <random>

namespace {

constexpr int kW = 800, kH = 600, kPoints = 100000, kMarks = 100;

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

void BM_FullDrawing(benchmark::State& state)
{
    SViewer& v = Viewer();
    for (auto _ : state) {
        v.pane->m_nDrawState = REDRAW_DRAW;
        v.Paint();
    }
}

void BM_RepaintFromImageWith100Marks(benchmark::State& state)
{
    SViewer& v = Viewer();
    v.pane->m_nDrawState = REDRAW_DRAW;
    v.Paint();
    for (int k = 0; k < kMarks; ++k)
        v.pane->m_State.m_BrowserList[static_cast<size_t>(k * 997)]->m_bMarked = true;
    for (auto _ : state) {
        v.pane->m_nDrawState = REDRAW_COPY;
        v.Paint();
    }
    for (int k = 0; k < kMarks; ++k)
        v.pane->m_State.m_BrowserList[static_cast<size_t>(k * 997)]->m_bMarked = false;
}

void BM_BurstOf20Resizes(benchmark::State& state)
{
    SViewer& v = Viewer();
    for (auto _ : state) {
        // Each size change makes a new image; the delayed repaint draws once after the last.
        for (int k = 0; k < 20; ++k) {
            v.window.cx = kW - 20 + k;
            v.view->OnSize(false, v.window.cx, v.window.cy);
        }
        v.window.cx = kW;
        v.view->OnSize(false, kW, kH);
        v.view->OnTimer(TIMER_REPAINT);
        v.Paint();
    }
}

/// A frame holding a table window of 20 visible rows.
struct STableWindow {
    explicit STableWindow(int32_t nRows)
    {
        table.Initialize(nRows, 4, {"Samples", "PC1", "PC2", "Kind"}, false);
        table.CreateDataTable(nRows);
        for (int32_t r = 0; r < nRows; ++r) {
            table.InsertItem(r, "S" + std::to_string(r + 1), r);
            table.SetCellText(r, 1, std::to_string(0.001 * r));
            table.SetCellText(r, 2, std::to_string(-0.002 * r));
            table.SetCellText(r, 3, r % 2 ? "odd" : "even");
            table.SetData(r, 1, 0.001f * static_cast<float>(r));
        }
        table.SetColumnVectorType(1, 3);
        table.SetMarkedSets(CSet("1-" + std::to_string(nRows)), CSet(""), CSet(""));
        frame = new wxFrame(nullptr, wxID_ANY, "table", wxDefaultPosition, wxSize(500, 420));
        wnd = new CViewerTableWnd(frame, table);
        frame->Show();
        first = nRows > 20 ? nRows / 2 : 0;
    }
    ~STableWindow() { frame->Destroy(); }
    /// The texts and colours of the 20 rows a page shows.
    size_t Page()
    {
        size_t n = 0;
        for (long r = first; r < first + 20; ++r)
            for (int c = 0; c < wnd->GetNumberCols(); ++c) {
                n += wnd->CellText(r, c).length();
                n += wnd->CellColours(r, c).first.Red();
            }
        return n;
    }
    CViewerTable table;
    wxFrame* frame = nullptr;
    CViewerTableWnd* wnd = nullptr;
    long first = 0;
};

void BM_TablePage(benchmark::State& state)
{
    STableWindow t(static_cast<int32_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(t.Page());
}

BENCHMARK(BM_FullDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintFromImageWith100Marks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BurstOf20Resizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TablePage)->Arg(20)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWxBenchmarks(argc, argv, [](std::map<std::string, double> t) {
        const double full = t["BM_FullDrawing"];
        if (full > 0) {
            std::printf("repaint with 100 marks / full drawing: %.4f (aim below 0.05)\n",
                        t["BM_RepaintFromImageWith100Marks"] / full);
            std::printf("burst of 20 resizes / full drawing: %.2f (aim below 2)\n",
                        t["BM_BurstOf20Resizes"] / full);
        }
        if (t["BM_TablePage/20"] > 0)
            std::printf("page of 100,000 rows / page of 20 rows: %.2f (aim within 2)\n",
                        t["BM_TablePage/100000"] / t["BM_TablePage/20"]);
    });
}
