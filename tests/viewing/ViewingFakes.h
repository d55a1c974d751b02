#pragma once
// Windows for the viewer's window-free parts: a pane window with a fake clock, images and screens
// that record what is drawn, a frame window that records what the split layout asks, and a result
// viewer of the oliveoil PCA with one view per pane.

#include "plotting/RecordingSurface.h"
#include "plotting/SubView.h"
#include "viewer/PreViewerDoc.h"
#include "viewing/FrameUtil.h"
#include "viewing/ViewerView.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace viewing_test {

class CFakeImage : public IPaneImage {
public:
    CFakeImage(int32_t cx, int32_t cy) : surface(cx, cy) {}
    IPlotSurface& Surface() override { return surface; }
    void Fill(PlotColor c) override
    {
        ++fills;
        fillColor = c;
    }
    CRecordingSurface surface;
    int fills = 0;
    PlotColor fillColor = 0;
};

/// A paint target: the copies of the image and what is drawn over them, in order.
class CFakeScreen : public IPaneScreen {
public:
    CFakeScreen(int32_t cx, int32_t cy) : surface(cx, cy) {}
    IPlotSurface& Surface() override { return surface; }
    void CopyImage(IPaneImage&, int32_t, int32_t) override { events.push_back("copy"); }
    void FillBackground(PlotColor) override { events.push_back("fill"); }
    /// Records drawn over the copy (the marks).
    size_t Marks() const { return surface.records.size(); }
    CRecordingSurface surface;
    std::vector<std::string> events;
};

/// A pane window with a clock: timers fire when the clock passes them; paints run on demand.
class CFakePaneWindow : public IPaneWindow {
public:
    std::array<int32_t, 2> ClientSize() const override { return {cx, cy}; }
    std::unique_ptr<IPaneImage> MakeImage(int32_t w, int32_t h) override
    {
        auto p = std::make_unique<CFakeImage>(w, h);
        images.push_back(p.get());
        return p;
    }
    void Invalidate(bool) override { bInvalid = true; }
    void InvalidateRect(const SDevRect&) override { bInvalid = true; }
    void UpdateNow() override
    {
        if (bInvalid)
            Paint();
    }
    void StartTimer(int32_t id, int32_t ms) override { timers[id] = {now + ms, ms}; }
    void KillTimer(int32_t id) override { timers.erase(id); }
    std::string SetStatusText(const std::string& s) override
    {
        statusTexts.push_back(s);
        std::string old = status;
        status = s;
        return old;
    }
    void SetFocus() override { ++focus; }
    void ToolTipsChanged() override { ++tipChanges; }
    bool IsFrameShown() const override { return bShown; }

    /// Moves the clock on; due timers fire (and run again after their period, as system timers do).
    void Advance(int ms)
    {
        now += ms;
        for (bool fired = true; fired;) {
            fired = false;
            for (auto& [id, t] : timers)
                if (t.due <= now) {
                    t.due += t.period;
                    fired = true;
                    const int32_t nId = id;
                    view->OnTimer(nId);
                    break;
                }
        }
    }
    /// A paint of the whole window.
    std::unique_ptr<CFakeScreen> Paint()
    {
        auto screen = std::make_unique<CFakeScreen>(cx, cy);
        bInvalid = false;
        view->OnDraw(*screen);
        ++paints;
        return screen;
    }
    /// The number of drawings of the plot: each one says what it draws.
    int Drawings() const
    {
        int n = 0;
        for (const std::string& s : statusTexts)
            n += s.rfind("Drawing ", 0) == 0;
        return n;
    }

    struct STimer {
        int due;
        int period;
    };
    CViewerView* view = nullptr;
    int32_t cx = 400, cy = 300;
    int now = 0;
    std::map<int32_t, STimer> timers;
    std::vector<CFakeImage*> images;
    std::vector<std::string> statusTexts;
    std::string status = "Ready";
    bool bInvalid = false;
    bool bShown = true;
    int paints = 0;
    int focus = 0;
    int tipChanges = 0;
};

/// Records what the split layout asks of the frame.
class CFakeFrameWindow : public IViewerFrameWindow {
public:
    void ShowPane(int32_t n, bool b) override { log.push_back((b ? "show " : "hide ") + std::to_string(n)); }
    void MovePane(int32_t n, const SDevRect& r) override
    {
        moves[n] = r;
        log.push_back("move " + std::to_string(n));
    }
    void InvalidateSplit(const SDevRect& r, bool bErase) override
    {
        invalidated.push_back(r);
        if (bErase)
            erased.push_back(r);
    }
    void ActivePaneChanged(int32_t n) override { active.push_back(n); }
    void Clear()
    {
        log.clear();
        invalidated.clear();
        erased.clear();
    }
    std::vector<std::string> log;
    std::map<int32_t, SDevRect> moves;
    std::vector<SDevRect> invalidated, erased;
    std::vector<int32_t> active;
};

/// A result viewer of the oliveoil PCA (pane 0 shows the scores) in a frame of seven views.
struct SViewerWindow {
    /// The document's pane mask and initial pane; an embedded frame keeps the mask's arrangement.
    explicit SViewerWindow(uint32_t nPaneMask = 1, bool bEmbedded = false);
    ~SViewerWindow();
    CSubView& Pane(int32_t k) { return dynamic_cast<CSubView&>(*doc->GetSubView(k)); }
    CViewerView& View(int32_t k) { return *views[static_cast<size_t>(k)]; }
    CFakePaneWindow& Window(int32_t k) { return windows[static_cast<size_t>(k)]; }

    std::unique_ptr<CPreViewerDoc> doc;
    std::array<CFakePaneWindow, 7> windows;
    std::array<std::unique_ptr<CViewerView>, 7> views;
    CFakeFrameWindow frameWindow;
    CViewerFrameUtil frame;
};

} // namespace viewing_test
