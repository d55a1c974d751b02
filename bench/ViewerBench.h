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

/// An unrotated text the pane drew: the text, its top left, its font and colour.
struct SDrawnText {
    std::string text;
    int32_t x = 0, y = 0;
    SFontSpec font;
    PlotColor color = 0;
    bool operator==(const SDrawnText& o) const
    {
        return text == o.text && x == o.x && y == o.y && font.face == o.font.face &&
               font.height == o.font.height && font.weight == o.font.weight && font.italic == o.font.italic &&
               color == o.color;
    }
};

/// A surface that draws on another and notes each unrotated text it is given.
class CNotingSurface : public IPlotSurface {
public:
    CNotingSurface(IPlotSurface& inner, std::vector<SDrawnText>& texts) : m_inner(inner), m_texts(texts) {}
    int32_t Width() const override { return m_inner.Width(); }
    int32_t Height() const override { return m_inner.Height(); }
    int32_t PpiX() const override { return m_inner.PpiX(); }
    int32_t PpiY() const override { return m_inner.PpiY(); }
    bool IsPrinter() const override { return m_inner.IsPrinter(); }
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const SPen& pen) override
    {
        m_inner.Line(x1, y1, x2, y2, pen);
    }
    void Polygon(const SDevPoint* pts, size_t n, const SPen& pen, const SBrush& brush) override
    {
        m_inner.Polygon(pts, n, pen, brush);
    }
    void Rectangle(const SDevRect& r, const SPen& pen, const SBrush& brush) override
    {
        m_inner.Rectangle(r, pen, brush);
    }
    void Ellipse(const SDevRect& r, const SPen& pen, const SBrush& brush) override
    {
        m_inner.Ellipse(r, pen, brush);
    }
    void RoundRect(const SDevRect& r, int32_t w, int32_t h, const SPen& pen, const SBrush& brush) override
    {
        m_inner.RoundRect(r, w, h, pen, brush);
    }
    void Text(std::string_view text, const SFontSpec& font, int32_t x, int32_t y, PlotColor color,
              const SDevRect& clip) override
    {
        Note(text, font, x, y, color);
        m_inner.Text(text, font, x, y, color, clip);
    }
    void TextOfExtent(std::string_view text, const SFontSpec& font, int32_t x, int32_t y, PlotColor color,
                      const SDevRect& clip, int32_t cx, int32_t cy) override
    {
        Note(text, font, x, y, color);
        m_inner.TextOfExtent(text, font, x, y, color, clip, cx, cy);
    }
    void TextExtent(std::string_view text, const SFontSpec& font, int32_t& cx, int32_t& cy) override
    {
        m_inner.TextExtent(text, font, cx, cy);
    }
    SFontMetrics FontMetrics(const SFontSpec& font) override { return m_inner.FontMetrics(font); }
    void Pixels(const SDevPoint* pts, size_t n, PlotColor color) override { m_inner.Pixels(pts, n, color); }
    void Glyph(const SGlyphSpan* spans, size_t n, int32_t x, int32_t y, PlotColor color,
               const SDevRect& clip) override
    {
        m_inner.Glyph(spans, n, x, y, color, clip);
    }

private:
    void Note(std::string_view text, const SFontSpec& font, int32_t x, int32_t y, PlotColor color)
    {
        if (font.escapement == 0)
            m_texts.push_back({std::string(text), x, y, font, color});
    }
    IPlotSurface& m_inner;
    std::vector<SDrawnText>& m_texts;
};

/// The pane's screen image whose drawing notes its texts.
class CNotedImage : public CWxPaneImage {
public:
    CNotedImage(int32_t cx, int32_t cy, std::vector<SDrawnText>& texts)
        : CWxPaneImage(cx, cy), m_noting(CWxPaneImage::Surface(), texts)
    {}
    IPlotSurface& Surface() override { return m_noting; }

private:
    CNotingSurface m_noting;
};

/// A pane window without a screen: images are screen bitmaps, timers and status are ignored; with
/// `texts` set the images note the texts drawn on them.
class CBenchWindow : public IPaneWindow {
public:
    std::array<int32_t, 2> ClientSize() const override { return {cx, cy}; }
    std::unique_ptr<IPaneImage> MakeImage(int32_t w, int32_t h) override
    {
        if (texts)
            return std::make_unique<CNotedImage>(w, h, *texts);
        return std::make_unique<CWxPaneImage>(w, h);
    }
    std::vector<SDrawnText>* texts = nullptr;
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
        // a new image when the one held notes its texts elsewhere than wanted (or not at all)
        if (window.texts != notedInto) {
            notedInto = window.texts;
            view->OnSize(false, window.cx - 1, window.cy);
            view->OnSize(false, window.cx, window.cy);
            view->OnTimer(TIMER_REPAINT);
        }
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
    std::vector<SDrawnText>* notedInto = nullptr; ///< where the image held notes its texts
};

inline SViewer& Viewer()
{
    static SViewer v;
    return v;
}

/// The full drawing of the pane, the measure the other runs are compared with (the texts'
/// extents known from the drawings before).
inline void BM_FullDrawing(benchmark::State& state)
{
    SViewer& v = Viewer();
    v.pane->m_nDrawState = REDRAW_DRAW;
    v.Paint();
    for (auto _ : state) {
        v.pane->m_nDrawState = REDRAW_DRAW;
        v.Paint();
    }
}

} // namespace viewer_bench
