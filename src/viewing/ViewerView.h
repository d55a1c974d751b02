#pragma once
// One pane view of a viewer without its window. It is tied to its frame and its pane, draws the
// pane's plot once into an off-screen image and copies the image at later repaints, with marks
// painted over the copy; while a plot draws, the partly drawn image reaches the screen once a
// second, the status bar says what is drawn and Esc stops it. Resizing while the window shows its
// contents waits 100 ms after the last size change before it draws. Every drawing rebuilds the
// point tool tips. It also keeps the view's display choice, its print choice, the activation
// rules and the answers to changed user settings and document hints.

#include "plotting/PlotSurface.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CPaneMarking;
class CPreViewerDoc;
class CSet;
class CSubView;
class CUserDC;
class CViewerDoc;
class CViewerFrameUtil;

/// Redraw states of a pane: 4 draw the plot again, 3 copy the image, 1 draw the marks, 0 no plot.
inline constexpr int32_t REDRAW_NONE = 0, REDRAW_MARKS = 1, REDRAW_COPY = 3, REDRAW_DRAW = 4;
/// The view's timers: the delayed repaint and the copy of the image while a plot draws.
inline constexpr int32_t TIMER_REPAINT = 100, TIMER_BLIT = 101;
inline constexpr int32_t TIMER_REPAINT_MS = 100, TIMER_BLIT_MS = 1000;
/// Document hints: draw again; marks changed in the panes of a set.
inline constexpr int32_t HINT_REDRAW = 200, HINT_MARKS = 201;
/// The changed-settings notice: default plot options, viewer colours.
inline constexpr uint32_t SETTINGS_PLOT_OPTIONS = 1, SETTINGS_COLOURS = 2;
/// Above this many points the user's default may switch the tool tips off.
inline constexpr int32_t kMaxToolTipPoints = 5000;
/// The context menu of the pane views.
inline constexpr uint32_t kViewContextMenu = 13030;

/// Whether a plot type is one of the table types (12 to 18 and 22).
bool IsTablePlotType(int32_t nPlotType);
/// The status text while a plot draws: "Drawing" and the plot type's name, and the Esc hint for
/// every type but the tables (which draw at once, without the copy timer).
std::string DrawingStatusText(int32_t nPlotType);

/// The off-screen image of a pane.
class IPaneImage {
public:
    virtual ~IPaneImage() = default;
    virtual IPlotSurface& Surface() = 0;
    virtual void Fill(PlotColor c) = 0;
    /// Makes everything drawn so far readable by a copy.
    virtual void Flush() {}
};

/// The window's paint target: the copy of the image and the marks on top of it.
class IPaneScreen {
public:
    virtual ~IPaneScreen() = default;
    virtual IPlotSurface& Surface() = 0;
    virtual void CopyImage(IPaneImage& image, int32_t cx, int32_t cy) = 0;
    virtual void FillBackground(PlotColor c) = 0;
};

/// What a pane view asks of its window.
class IPaneWindow {
public:
    virtual ~IPaneWindow() = default;
    virtual std::array<int32_t, 2> ClientSize() const = 0;
    virtual std::unique_ptr<IPaneImage> MakeImage(int32_t cx, int32_t cy) = 0;
    virtual void Invalidate(bool bErase) = 0;
    virtual void InvalidateRect(const SDevRect& r) = 0;
    /// Paints what is invalid at once.
    virtual void UpdateNow() = 0;
    virtual void StartTimer(int32_t nId, int32_t nMs) = 0;
    virtual void KillTimer(int32_t nId) = 0;
    /// Shows a status-bar text; returns the text shown before ("" without a status bar).
    virtual std::string SetStatusText(const std::string& s) = 0;
    virtual void SetFocus() = 0;
    /// The tool tips were rebuilt or switched off.
    virtual void ToolTipsChanged() {}
    /// Whether the window's frame is shown (a tab in the background is not).
    virtual bool IsFrameShown() const { return true; }
};

/// One point tool tip: its number from 1, its rectangle and text.
struct SToolTip {
    int32_t nId = 0;
    SDevRect rect;
    std::string text;
};

class CViewerView {
public:
    CViewerView(CViewerDoc& doc, IPaneWindow& window);
    ~CViewerView();
    CViewerView(const CViewerView&) = delete;
    CViewerView& operator=(const CViewerView&) = delete;

    /// Ties the view to its frame and its pane (0 to 6): false when the pane is outside 0..6 or
    /// the document has none ("CViewerView::Initialize 2" and "3").
    bool Initialize(CViewerFrameUtil* pFrame, bool bEmbedded, uint32_t uContextMenuID, int32_t nPane);
    /// The view of pane 0 arranges the panes by the document's pane mask and goes to its initial
    /// pane; every view then asks for a complete drawing.
    void OnInitialUpdate();
    /// Activation of this view (nActivated) and deactivation of another (nDeactivated, -1 none).
    void OnActivateView(bool bActivate, int32_t nActivated, int32_t nDeactivated);
    /// The user changed the viewer settings (SETTINGS_PLOT_OPTIONS, SETTINGS_COLOURS).
    void OnViewerSettingsChanged(uint32_t nFlags);

    // --- off-screen drawing ---
    void MakeNewDIB(int32_t cx, int32_t cy);
    /// Makes the image again when there is none or its size differs from the client's.
    void EnsureImage();
    void FillImage(PlotColor c);
    void OnSize(bool bMinimized, int32_t cx, int32_t cy);
    void OnTimer(int32_t nId);
    /// A paint of the screen.
    void OnDraw(IPaneScreen& screen);
    /// A document hint: HINT_REDRAW draws again; HINT_MARKS with the panes whose marks changed.
    void OnUpdate(int32_t nHint, const CSet* pPanes);
    /// The pane is drawn again at the next paint (redraw state 4, window invalidated).
    void InvalidatePane();
    /// Rebuilds the tool tips from the pane's drawn points (or switches them off).
    void UpdateBrowserInfo(bool bEnable);
    /// The tool tip over a client point, "" when none.
    std::string ToolTipAt(int32_t x, int32_t y) const;
    const std::vector<SToolTip>& GetToolTips() const { return m_ToolTips; }
    bool AreToolTipsOn() const { return m_bToolTipsOn; }
    /// A draw-item mode switches the tool tip off while it lasts.
    void ActivateToolTip(bool bActive);
    bool IsToolTipActive() const { return m_bToolTipActive; }
    bool IsObjectInfoOn() const { return m_bObjectInfo; }
    bool IsDrawing() const { return m_bDrawing; }
    /// Whether any pane view of the program is drawing its plot (one drawing context at a time).
    static bool IsAnyDrawing() { return s_nDrawing > 0; }
    /// Panes that were asked to paint while another drew or a print job ran are painted again once
    /// neither goes on.
    static void DrawDeferred();
    bool IsRepaintPending() const { return m_bRepaintPending; }
    IPaneImage* GetImage() const { return m_pImage.get(); }
    std::array<int32_t, 2> ImageSize() const { return {m_nDIBWidth, m_nDIBHeight}; }
    /// Draws the marks of every marked, drawn point of a graphical pane through dc.
    void MarkAll(CUserDC& dc);

    // --- what the commands use ---
    CViewerDoc& GetDocument() const { return m_Doc; }
    /// The document as a result viewer; null (after the report) for another kind.
    CPreViewerDoc* GetPreDocument() const;
    /// The document when it is a general viewer or a data viewer; null otherwise.
    CViewerDoc* GetGenDocument() const;
    CViewerDoc* GetDatDocument() const;
    CSubView* GetSubView() const { return m_pDocSubView; }
    int32_t GetSubViewNo() const { return m_nSubViewNo; }
    CViewerFrameUtil* GetFrame() const { return m_pFrame; }
    IPaneWindow& GetWindow() const { return m_Window; }
    bool HasPlot() const;
    bool IsGraphical() const;
    /// 0 without a plot; the plot identity + 2000 in a result viewer, the plot type + 1900 else.
    int32_t GetHelpContext() const;
    /// F1 through the frame: refused while the context menu is open or without a plot.
    bool CanShowHelp() const { return !m_bContextMenuOpen && HasPlot(); }
    void SetContextMenuOpen(bool b) { m_bContextMenuOpen = b; }

    /// View > Graphical and View > Numerical.
    void OnGraphical();
    void OnNumerical();
    bool IsGraphicalChoice() const { return m_bGraphical; }
    /// After the full-screen window closed (bShown: it showed the plot).
    void AfterFullScreen(bool bShown);
    /// Edit > Clear: the pane's plots go.
    void OnClear();

    void GotoAndRedraw(int32_t n, bool bAll, int32_t nKind);
    void RedrawOne(int32_t n, int32_t nKind);
    bool IsFrameActive() const;
    std::string SetStatusText(const std::string& s) { return m_Window.SetStatusText(s); }

    bool m_bPrintAllPanes = false;

    /// The marking of the pane's pointer: a result viewer's pane takes the document's marks
    /// through it after a rebuild, so the linked documents learn them (none: a marking of its own).
    void SetMarking(CPaneMarking* p) { m_pMarking = p; }
    CPaneMarking* GetMarking() const { return m_pMarking; }

private:
    /// The first cause of a drawing that cannot go on: a copy of the image, or nothing.
    bool CopyOnly(IPaneScreen& screen);
    void DrawIntoImage(bool bStatus);
    void MarkFromDocument();
    void KillBlitTimer();

    /// Views whose paint came while another view was drawing; painted again when it ends.
    static std::vector<CViewerView*>& Deferred();
    static int s_nDrawing;

    CViewerDoc& m_Doc;
    IPaneWindow& m_Window;
    CViewerFrameUtil* m_pFrame = nullptr;
    CPaneMarking* m_pMarking = nullptr;
    CSubView* m_pDocSubView = nullptr;
    int32_t m_nSubViewNo = -1;
    bool m_bEmbedded = false;
    uint32_t m_uContextMenuID = 0;
    bool m_bNumerical = false;
    bool m_bGraphical = true;

    std::unique_ptr<IPaneImage> m_pImage;
    int32_t m_nDIBWidth = 0, m_nDIBHeight = 0;
    int32_t m_nClientWidth = 0, m_nClientHeight = 0;
    bool m_bDragFullWindows = true;
    bool m_bRepaintPending = false;
    int32_t m_nRepaintTimer = 0;
    int32_t m_nBlitTimer = 0;
    bool m_bDrawing = false;
    bool m_bDrawFailed = false;
    bool m_bResizedWhileDrawing = false;

    std::vector<SToolTip> m_ToolTips;
    bool m_bToolTipsOn = false;
    bool m_bToolTipActive = true;
    bool m_bObjectInfo = false;
    bool m_bContextMenuOpen = false;
};
