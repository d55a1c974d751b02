// The viewer pane's drawing on an 800 x 600 pane of 100,000 scores (a PCA of random data), each
// marker labelled with its sample's name: the first drawing of a new plot (no text's extent known)
// and a full drawing with the extents known from the drawing before, against the same markers and
// labels drawn straight onto a screen image of the same size (the marker glyphs at the pane's
// points, the labels the pane drew by the graphics context's DrawText); a repaint from the
// off-screen image with 100 marks against a full drawing, a burst of 20 resizes (one drawing after
// the last) against a full drawing, and one page of a 100,000-row table against a page of a 20-row
// table. The first drawing must give the labels and pixels of a drawing with the extents known
// before it is timed. Run under xvfb-run -a; the report ends with the ratios.

#include "plotting/UserDC.h"
#include "ui/plot/WxPlotSurface.h"
#include "ui/viewer/ViewerTableWx.h"
#include "viewing/ViewerTable.h"

#include "ViewerBench.h"
#include "WxBenchMain.h"

#include <benchmark/benchmark.h>
#include <wx/frame.h>
#include <wx/graphics.h>

#include <cstring>
#include <map>
#include <unordered_set>
#include <utility>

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

/// The pane's image as a bitmap's pixels.
wxImage PaneImage(SViewer& v)
{
    auto* image = static_cast<CWxPaneImage*>(v.view->GetImage());
    image->Flush();
    return image->DC().GetSelectedBitmap().ConvertToImage();
}

/// One drawing of the pane whose image notes the texts drawn, with the texts' extents known from
/// the drawing before (warm) or forgotten as for a new plot; returns the texts of the point labels
/// (those that are sample names) and the image.
std::pair<std::vector<SDrawnText>, wxImage> NotedDrawing(bool bWarm)
{
    SViewer& v = Viewer();
    std::vector<SDrawnText> texts;
    v.window.texts = &texts;
    if (bWarm) {
        v.pane->m_nDrawState = REDRAW_DRAW;
        v.Paint();
    }
    texts.clear();
    if (!bWarm)
        v.pane->ForgetTextExtents();
    v.pane->m_nDrawState = REDRAW_DRAW;
    v.Paint();
    wxImage image = PaneImage(v);
    v.window.texts = nullptr;
    std::unordered_set<std::string> names;
    for (const auto& e : v.pane->m_State.m_BrowserList)
        if (e && !e->m_bHidden && e->m_bInside)
            names.insert(e->m_sName);
    std::vector<SDrawnText> labels;
    for (SDrawnText& t : texts)
        if (names.count(t.text))
            labels.push_back(std::move(t));
    return {std::move(labels), std::move(image)};
}

/// What the straight drawing draws: the pane's marker points (from its point records) and the
/// point labels it drew with the texts' extents known (texts, places, font and colour).
struct SDrawnLabels {
    std::vector<CFloatPoint> points;
    std::vector<SDrawnText> labels;
    std::vector<wxString> strings;
    wxImage image; ///< the pane's image of that drawing
};

const SDrawnLabels& DrawnLabels()
{
    static const SDrawnLabels labels = [] {
        SDrawnLabels out;
        auto [texts, image] = NotedDrawing(true);
        out.labels = std::move(texts);
        out.image = std::move(image);
        for (const SDrawnText& t : out.labels)
            out.strings.push_back(wxString::FromUTF8(t.text));
        SViewer& v = Viewer();
        for (const auto& e : v.pane->m_State.m_BrowserList)
            if (e && !e->m_bHidden && e->m_bInside)
                out.points.emplace_back(static_cast<float>(e->m_nPointX),
                                        static_cast<float>(kH - e->m_nPointY));
        return out;
    }();
    return labels;
}

/// The first drawing of a new plot: the pane knows none of its texts' extents. Before the runs, a
/// drawing so made must give the labels and the image bytes of a drawing with the extents known
/// (the labels the straight drawing draws).
void BM_FirstDrawingOfANewPlot(benchmark::State& state)
{
    const SDrawnLabels& want = DrawnLabels();
    {
        auto [labels, image] = NotedDrawing(false);
        if (labels.size() != want.labels.size() || !(labels == want.labels)) {
            state.SkipWithError(
                "the first drawing's labels differ from those of a drawing with the extents known");
            return;
        }
        if (image.GetWidth() != want.image.GetWidth() || image.GetHeight() != want.image.GetHeight() ||
            std::memcmp(image.GetData(), want.image.GetData(),
                        size_t(image.GetWidth()) * image.GetHeight() * 3) != 0) {
            state.SkipWithError(
                "the first drawing's pixels differ from those of a drawing with the extents known");
            return;
        }
    }
    SViewer& v = Viewer();
    for (auto _ : state) {
        state.PauseTiming();
        v.pane->ForgetTextExtents();
        state.ResumeTiming();
        v.pane->m_nDrawState = REDRAW_DRAW;
        v.Paint();
    }
    state.counters["labels"] = static_cast<double>(want.labels.size());
}

/// The same markers and labels drawn straight onto a screen image of the pane's size: the marker
/// glyphs at the pane's points, the labels by the graphics context of the image's device context
/// (font and colour set once, the texts made before), the fastest way wxWidgets draws a text.
void BM_MarkersAndLabelsStraight(benchmark::State& state)
{
    const SDrawnLabels& l = DrawnLabels();
    if (l.labels.empty()) {
        state.SkipWithError("no labels drawn");
        return;
    }
    COutDeviceScope scope(ODEV_SCREEN);
    const SFontSpec& spec = l.labels.front().font;
    wxFontInfo info(wxSize(0, spec.height > 0 ? spec.height : 13));
    info.FaceName(spec.face).Family(wxFONTFAMILY_SWISS);
    if (spec.weight >= 600)
        info.Bold();
    if (spec.italic)
        info.Italic();
    const wxFont font(info);
    const PlotColor c = l.labels.front().color;
    const wxColour colour((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
    for (const SDrawnText& t : l.labels)
        if (!(t.font.face == spec.face && t.font.height == spec.height && t.color == c)) {
            state.SkipWithError("the labels are not all in one font and colour");
            return;
        }
    for (auto _ : state) {
        CWxBitmapSurface surface(kW, kH);
        CUserDC dc(surface, false, kW, kH, CURVE_COLOR(0), GetBkColor());
        dc.SetViewport(0.0f, 0.0f, 1.0f, 1.0f);
        dc.SetWindow(0.0f, 0.0f, static_cast<float>(kW), static_cast<float>(kH));
        for (const CFloatPoint& p : l.points)
            dc.DrawSymbol(p, 34);
        surface.Flush();
        wxGraphicsContext* gc = surface.GetMemDC().GetGraphicsContext();
        gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
        gc->SetFont(font, colour);
        for (size_t i = 0; i < l.labels.size(); ++i)
            gc->DrawText(l.strings[i], l.labels[i].x, l.labels[i].y);
        gc->Flush();
        benchmark::DoNotOptimize(surface.GetBitmap().GetWidth());
    }
    state.counters["labels"] = static_cast<double>(l.labels.size());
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
BENCHMARK(BM_FirstDrawingOfANewPlot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkersAndLabelsStraight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintFromImageWith100Marks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BurstOf20Resizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TablePage)->Arg(20)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWxBenchmarks(argc, argv, [](std::map<std::string, double> t) {
        const double full = t["BM_FullDrawing"], straight = t["BM_MarkersAndLabelsStraight"];
        if (t["BM_FirstDrawingOfANewPlot"] > 0 && straight > 0)
            std::printf(
                "labelled scatter, first drawing of a new plot / markers and labels straight: %.2f (aim "
                "within 3)\n",
                t["BM_FirstDrawingOfANewPlot"] / straight);
        if (full > 0 && straight > 0)
            std::printf("labelled scatter, full drawing / markers and labels straight: %.2f\n",
                        full / straight);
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
