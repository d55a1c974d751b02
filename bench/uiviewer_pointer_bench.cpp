// The pane pointer on an 800 x 600 pane of 100,000 scores (a PCA of random data), against a full
// drawing in the same run: one update of the rubber band (the band's old and new outline painted
// again from the off-screen image), and marking a rectangle of 50,000 points (collect, merge into
// the document, and the pane's paint of the marks over its image). Run under xvfb-run -a; the
// report ends with the ratios.

#include "viewing/PaneInteraction.h"

#include "ViewerBench.h"
#include "WxBenchMain.h"

#include <benchmark/benchmark.h>
#include <wx/region.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

using namespace viewer_bench;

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

} // namespace

int main(int argc, char** argv)
{
    return RunWxBenchmarks(argc, argv, [](std::map<std::string, double> t) {
        const double full = t["BM_FullDrawing"];
        if (full > 0) {
            std::printf("one band update / full drawing: %.4f (aim below 0.05)\n",
                        t["BM_OneBandUpdate"] / full);
            std::printf("marking a rectangle of 50,000 points / full drawing: %.3f (aim below 0.5)\n",
                        t["BM_MarkRectangleOf50000"] / full);
        }
    });
}
