// The viewer pane's drawing on an 800 x 600 pane of 100,000 scores (a PCA of random data), each
// marker labelled with its sample's name: the full drawing against its markers and labels drawn
// straight onto a screen image of the same size (the marker glyphs at the pane's points, the
// names by wxDC::DrawText beside them), a repaint from the off-screen image with 100 marks
// against a full drawing, a burst of 20 resizes (one drawing after the last) against a full
// drawing, and one page of a 100,000-row table against a page of a 20-row table. Run under
// xvfb-run -a; the report ends with the ratios.

#include "plotting/UserDC.h"
#include "ui/plot/WxPlotSurface.h"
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

/// The points and names of the pane's drawn markers, read from its point records after a drawing.
struct SDrawnLabels {
    std::vector<CFloatPoint> points;
    std::vector<wxString> names;
};

const SDrawnLabels& DrawnLabels()
{
    static const SDrawnLabels labels = [] {
        SViewer& v = Viewer();
        v.pane->m_nDrawState = REDRAW_DRAW;
        v.Paint();
        SDrawnLabels out;
        for (const auto& e : v.pane->m_State.m_BrowserList)
            if (e && !e->m_bHidden && e->m_bInside) {
                out.points.emplace_back(static_cast<float>(e->m_nPointX),
                                        static_cast<float>(kH - e->m_nPointY));
                out.names.push_back(wxString::FromUTF8(e->m_sName));
            }
        return out;
    }();
    return labels;
}

void BM_MarkersAndLabelsStraight(benchmark::State& state)
{
    const SDrawnLabels& l = DrawnLabels();
    COutDeviceScope scope(ODEV_SCREEN);
    const wxFont font(wxFontInfo(wxSize(0, 13)).Family(wxFONTFAMILY_SWISS));
    for (auto _ : state) {
        CWxBitmapSurface surface(kW, kH);
        CUserDC dc(surface, false, kW, kH, CURVE_COLOR(0), GetBkColor());
        dc.SetViewport(0.0f, 0.0f, 1.0f, 1.0f);
        dc.SetWindow(0.0f, 0.0f, static_cast<float>(kW), static_cast<float>(kH));
        wxMemoryDC& mdc = surface.GetMemDC();
        mdc.SetFont(font);
        mdc.SetTextForeground(*wxBLUE);
        for (const CFloatPoint& p : l.points)
            dc.DrawSymbol(p, 34);
        surface.Flush();
        for (size_t i = 0; i < l.points.size(); ++i)
            mdc.DrawText(l.names[i], static_cast<int>(l.points[i].x) + 8,
                         kH - static_cast<int>(l.points[i].y) - 6);
        benchmark::DoNotOptimize(surface.GetBitmap().GetWidth());
    }
    state.counters["labels"] = static_cast<double>(l.points.size());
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
BENCHMARK(BM_MarkersAndLabelsStraight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintFromImageWith100Marks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BurstOf20Resizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TablePage)->Arg(20)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWxBenchmarks(argc, argv, [](std::map<std::string, double> t) {
        const double full = t["BM_FullDrawing"];
        if (full > 0 && t["BM_MarkersAndLabelsStraight"] > 0)
            std::printf("labelled scatter full drawing / markers and labels straight: %.2f (aim below 3)\n",
                        full / t["BM_MarkersAndLabelsStraight"]);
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
