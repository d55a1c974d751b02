#pragma once
// The pane logic of a viewer frame: the split layout of its document's panes, Go To (show the
// arrangement that holds a pane and make it active, recorded in the result's viewer defaults),
// Copy To (copy the active pane's plot into another pane and go there), the redraws of one or all
// visible panes, the frame's answer to palette changes, and the significance levels of the viewer
// tool bar. The frame window (ui/viewer) shows what this decides.

#include "viewing/SplitLayout.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CSubView;
class CViewerDoc;
class CViewerView;

/// The Window menu's pane commands: Go To 1-7 and Copy To 1-7 (panes 0 to 6).
inline constexpr int32_t ID_WINDOW_GOTO_FIRST = 42800, ID_WINDOW_GOTO_LAST = 42806;
inline constexpr int32_t ID_WINDOW_COPYTO_FIRST = 42807, ID_WINDOW_COPYTO_LAST = 42813;
inline constexpr int32_t ID_SIGNIFICANCE_COMBO = 43999;
/// The palette notice: a new palette was realised, or the palette changed.
inline constexpr int32_t PALETTE_REALISED = 1001, PALETTE_CHANGED = 1002;

/// What the frame util asks of the frame window.
class IViewerFrameWindow {
public:
    virtual ~IViewerFrameWindow() = default;
    virtual void ShowPane(int32_t nPane, bool bShow) = 0;
    virtual void MovePane(int32_t nPane, const SDevRect& r) = 0;
    /// Invalidates part of the split window (not its panes).
    virtual void InvalidateSplit(const SDevRect& r, bool bErase) = 0;
    /// The active pane, the tool bar's state or the significance level changed.
    virtual void ActivePaneChanged(int32_t /*nPane*/) {}
};

/// The significance levels a result offers on the tool bar: the entries, the one selected (-1
/// none), and the level the document takes when opening its choice sets one (-1 none).
struct SSignificanceChoice {
    std::vector<std::string> entries;
    int32_t nSelection = -1;
    int32_t nSetLevel = -1;
};
/// Fills the choice for a result type (1031 classification, 1020 analysis of effects) from the
/// active pane's plot identity and the document's level.
SSignificanceChoice SignificanceChoice(int32_t nResultType, int32_t nActivePlotID, int32_t nLevel);
/// The level of a chosen entry; -1 when the result has no choice.
int32_t SignificanceFromEntry(int32_t nResultType, int32_t nActivePlotID, int32_t nEntry);

class CViewerFrameUtil : private ISplitWindow {
public:
    CViewerFrameUtil() = default;
    CViewerFrameUtil(const CViewerFrameUtil&) = delete;
    CViewerFrameUtil& operator=(const CViewerFrameUtil&) = delete;

    void Init(bool bEmbedded);
    /// Takes the document's panes and arrangements, lays out the split window, ties each view to
    /// this frame and shows pane 0 alone. The views (one per pane, indexed by pane, null where the
    /// document has none) must outlive this object's use of them. False when the split layout
    /// refuses the document's arrangements.
    bool CreateClient(CViewerDoc& doc, IViewerFrameWindow* pWindow, const std::array<CViewerView*, 7>& views);

    void WindowGoto(int32_t n);
    void WindowCopyTo(int32_t n);
    bool EnableCopyTo(int32_t n) const;
    /// Whether a Go To item carries the check mark (its pane is the active one).
    bool IsGotoChecked(int32_t n) const { return ActivePane() == n; }

    CSubView* GetActiveSubView() const;
    CSubView* GetSubView(int32_t n) const;
    CViewerView* GetView(int32_t n) const;
    CViewerView* GetActiveView() const { return GetView(ActivePane()); }
    int32_t ActivePane() const { return m_Split.GetActiveViewIndex(); }

    void RedrawActiveSubView(int32_t nKind);
    void RedrawVisibleSubviews(int32_t nKind);
    void RedrawOne(int32_t n, int32_t nKind);
    void InvalidateVisibleSubviews();
    void GotoAndRedraw(int32_t n, bool bAll, int32_t nKind);
    /// Every visible view whose tool tips are in use offers them again.
    void ActivateToolTips();

    /// The result's file type code in a result viewer with a result, else -1.
    int32_t GetResultType() const;
    int32_t GetSignificanceLevel() const;
    /// Result viewers only: the document takes the level; visible panes whose plot depends on it
    /// are drawn again (a multiple comparison built again first).
    void SetSignificanceLevel(int32_t nLevel);
    /// The tool bar's choice for the active pane; a level it sets is taken at once.
    SSignificanceChoice FillSignificanceChoice();
    /// The user chose an entry.
    void OnSignificanceChosen(int32_t nEntry);
    /// Whether the tool bar is enabled: the active pane shows a plot of identity 42, 56, 57, 58 or 62.
    bool IsMainToolBarEnabled() const;

    /// The palette notice: a realised or changed palette draws the visible panes again.
    void OnPaletteNotify(int32_t nKind);
    /// A pane's view was clicked: it becomes the active view.
    void OnPaneClicked(int32_t n) { SetActiveView(n); }
    /// The frame became the active child (or stopped being it).
    void OnFrameActivated(bool bActive);
    bool IsActive() const { return m_bActive; }
    bool IsInitializing() const { return m_bInitializing; }

    CSplitLayout& Split() { return m_Split; }
    const CSplitLayout& Split() const { return m_Split; }
    CViewerDoc* GetDocument() const { return m_pDoc; }
    IViewerFrameWindow* GetWindow() const { return m_pWindow; }
    /// Tells the window that the active pane or what depends on it changed.
    void NotifyActivePane();

private:
    // ISplitWindow
    void ShowPane(int32_t nPane, bool bShow) override;
    void MovePane(int32_t nPane, const SDevRect& r) override;
    void InvalidateRect(const SDevRect& r, bool bErase) override;
    void SetActiveView(int32_t nPane) override;

    void RecordGotoDefaults(int32_t n);

    CSplitLayout m_Split;
    CViewerDoc* m_pDoc = nullptr;
    IViewerFrameWindow* m_pWindow = nullptr;
    std::array<CViewerView*, 7> m_apView{};
    int32_t m_nFirstSV = 0, m_nLastSV = 0, m_nViewFormat = 0;
    int32_t m_nActiveView = -1; ///< the view the frame holds active
    bool m_bInitializing = true;
    bool m_bActive = false;
    bool m_bEmbedded = false;
    bool m_bInitCalled = false;
    uint32_t m_nContextMenu = 13030;
};
