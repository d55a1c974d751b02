#pragma once
// The viewer window in wxWidgets: the split window that fills a viewer's frame (bars and borders
// fixed, the active pane framed in cyan) and one pane window per pane of the document, each
// drawing its plot once into an off-screen image and repainting from it. What is drawn when is
// decided by the window-free parts in viewing/; these windows paint, time and measure for them.

#include "ui/plot/WxPlotSurface.h"
#include "viewing/FrameUtil.h"
#include "viewing/ViewerView.h"

#include <wx/timer.h>
#include <wx/window.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

class CViewerDoc;
class CSplitWnd;
class CViewerTableWnd;
class CPanePointerWx;
class wxDC;

/// The off-screen image of a pane: a screen bitmap the drawing context writes into.
class CWxPaneImage : public IPaneImage {
public:
    CWxPaneImage(int32_t cx, int32_t cy);
    IPlotSurface& Surface() override { return m_Surface; }
    void Fill(PlotColor c) override;
    void Flush() override { m_Surface.Flush(); }
    wxMemoryDC& DC() { return m_Surface.GetMemDC(); }

private:
    int32_t m_nWidth, m_nHeight;
    CWxBitmapSurface m_Surface;
};

/// A paint on a device context: the image blitted, the marks drawn over it.
class CWxPaneScreen : public IPaneScreen {
public:
    CWxPaneScreen(wxDC& dc, int32_t cx, int32_t cy);
    ~CWxPaneScreen() override;
    IPlotSurface& Surface() override;
    void CopyImage(IPaneImage& image, int32_t cx, int32_t cy) override;
    void FillBackground(PlotColor c) override;

private:
    wxDC& m_dc;
    std::unique_ptr<CWxDCSurface> m_pSurface;
};

/// Shows a text in the status bar of the frame that holds the window; returns the text shown
/// before ("" without a status bar).
std::string SetFrameStatusText(wxWindow* pFrom, const std::string& sText);

/// One pane view: a window of its own (pane number kept here, not in the window id).
class CPaneWnd : public wxWindow, public IPaneWindow {
public:
    CPaneWnd(CSplitWnd* pSplit, CViewerDoc& doc, int32_t nPane);
    ~CPaneWnd() override;

    CViewerView& GetView() { return m_View; }
    int32_t GetPane() const { return m_nPane; }
    /// The table window of a numerical pane, or null.
    CViewerTableWnd* GetTableWnd() const { return m_pTable; }
    /// Shows the pane's table window while the pane shows its table: at the rectangle its layout
    /// gives (the client area otherwise; none while it is empty), made anew for every build.
    void SyncTable();
    /// What is painted over the pane after its picture (the pointer's band), or nothing.
    void SetPaintOverlay(std::function<void(wxDC&)> f) { m_PaintOverlay = std::move(f); }
    CPanePointerWx* GetPointer() const { return m_pPointer.get(); }

    // IPaneWindow
    std::array<int32_t, 2> ClientSize() const override;
    std::unique_ptr<IPaneImage> MakeImage(int32_t cx, int32_t cy) override;
    void Invalidate(bool bErase) override;
    void InvalidateRect(const SDevRect& r) override;
    void UpdateNow() override;
    void StartTimer(int32_t nId, int32_t nMs) override;
    void KillTimer(int32_t nId) override;
    std::string SetStatusText(const std::string& s) override;
    void SetFocus() override;
    void ToolTipsChanged() override;
    bool IsFrameShown() const override;

private:
    void OnPaint(wxPaintEvent& e);
    void OnSizeEvent(wxSizeEvent& e);
    void OnMouseDown(wxMouseEvent& e);
    void OnMotion(wxMouseEvent& e);
    /// Gives the keyboard to the pane when the table window, about to go, has it.
    void KeepKeysFromTable();

    CSplitWnd* m_pSplit;
    int32_t m_nPane;
    CViewerView m_View;
    /// Places the table window after a paint.
    static constexpr int kTableTimer = 102;
    wxTimer m_RepaintTimer, m_BlitTimer, m_TableTimer;
    wxString m_sTip;
    CViewerTableWnd* m_pTable = nullptr;
    uint32_t m_nTableVersion = 0;
    std::function<void(wxDC&)> m_PaintOverlay;
    std::unique_ptr<CPanePointerWx> m_pPointer;
};

/// The split window: the frame's client, owner of the pane windows and of the frame's pane logic.
class CSplitWnd : public wxWindow, public IViewerFrameWindow {
public:
    CSplitWnd(wxWindow* pFrame, CViewerDoc& doc);
    ~CSplitWnd() override;

    /// Creates the pane windows and shows pane 0; false when the document's arrangements are refused.
    bool Create();
    CViewerFrameUtil& GetUtil() { return m_Util; }
    CViewerDoc& GetDocument() { return m_Doc; }
    /// The pane window of a pane, or null.
    CPaneWnd* GetPaneWnd(int32_t n) const;
    CPaneWnd* GetActivePaneWnd() const { return GetPaneWnd(m_Util.ActivePane()); }
    /// Called when the active pane or what depends on it changed (menus, tool bar).
    void SetOnActivePaneChanged(std::function<void(int32_t)> f) { m_onActive = std::move(f); }
    /// The frame's tool tip (what the viewer shows): over the frame's own parts only, never over a
    /// plot, where the toolkit would otherwise show it for every pane without a tip of its own.
    void SetFrameTip(const wxString& sTip);
    /// The pointer went into a pane (the frame's tip goes) or out of it (it comes back).
    void PointerInPane(bool bIn);
    /// The program's window lost the user to a dialog (no tip at all) or got him back.
    void OnTopActivate(wxActivateEvent& e);

    // IViewerFrameWindow
    void ShowPane(int32_t nPane, bool bShow) override;
    void MovePane(int32_t nPane, const SDevRect& r) override;
    void InvalidateSplit(const SDevRect& r, bool bErase) override;
    void ActivePaneChanged(int32_t nPane) override;

private:
    void OnPaint(wxPaintEvent& e);
    void OnSizeEvent(wxSizeEvent& e);

    CViewerDoc& m_Doc;
    CViewerFrameUtil m_Util;
    std::array<CPaneWnd*, 7> m_apPane{};
    std::function<void(int32_t)> m_onActive;
    wxString m_sFrameTip;
    /// The top-level window whose activation this window follows.
    wxWindow* m_pTop = nullptr;
};
