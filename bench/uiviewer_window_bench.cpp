// The viewer pane's drawing on an 800 x 600 pane of 100,000 scores (a PCA of random data): a
// repaint from the off-screen image with 100 marks against a full drawing, a burst of 20 resizes
// (one drawing after the last) against a full drawing, and one page of a 100,000-row table
// against a page of a 20-row table. Run under xvfb-run -a; the report ends with the ratios.

#include "ui/viewer/ViewerTableWx.h"
#include "viewing/ViewerTable.h"

#include "ViewerBench.h"
#include "WxBenchMain.h"

#include <benchmark/benchmark.h>
#include <wx/frame.h>

#include <map>

namespace {

using namespace viewer_bench;

constexpr int kMarks = 100;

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
