#pragma once
// The split window of a viewer without its window: which panes an arrangement shows (pane 0 alone,
// the halves 1 and 2 stacked or side by side, the quarters 3 to 6), where each pane lies for a
// client size (fixed gaps, an odd pixel into the gap, so both panes of a row or column have the
// same size), the splitter bars and pane borders to paint, the active pane's cyan frame and what
// an activation must repaint. The wx split window (ui/viewer) applies what this decides.

#include "plotting/PlotSurface.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

/// Pane view ids: pane n is the view with id 0xE901 + n; ids compare on their low 15 bits.
inline constexpr int32_t VW_IDW_PANE_FIRST = 0x6900;
inline constexpr int32_t kSplitWindowId = 0xE900, kFirstPaneViewId = 0xE901;
/// The pane of a view id (low 15 bits minus 0x6901); -1 for an id outside the seven panes.
int32_t PaneFromViewId(int32_t nId);

/// The arrangements: -1 none yet, 1 pane 0, 2 the halves stacked, 3 side by side, 4 quarters.
inline constexpr int32_t SPLIT_NONE = -1, SPLIT_SINGLE = 1, SPLIT_ROWS = 2, SPLIT_COLUMNS = 3, SPLIT_QUAD = 4;
/// What the split window paints: 0 box, 1 splitter bar, 2 intersection, 3 pane border.
inline constexpr int32_t SPLIT_BOX = 0, SPLIT_BAR = 1, SPLIT_INTERSECTION = 2, SPLIT_BORDER = 3;

struct SSplitItem {
    int32_t nType;
    SDevRect rect;
};

/// What the layout asks of the window it lays out. Rectangles are in the split window's client
/// pixels.
class ISplitWindow {
public:
    virtual ~ISplitWindow() = default;
    virtual void ShowPane(int32_t nPane, bool bShow) = 0;
    /// Places a pane's view (the window skips a view already there).
    virtual void MovePane(int32_t nPane, const SDevRect& r) = 0;
    virtual void InvalidateRect(const SDevRect& r, bool bErase) = 0;
    /// The view of the pane becomes the frame's active view (its activation reaches ActivateMe).
    virtual void SetActiveView(int32_t nPane) = 0;
};

class CSplitLayout {
public:
    struct SRowColInfo {
        int32_t nSize = -1;
        int32_t nPos = -1;
    };

    CSplitLayout() = default;

    /// Sets the panes and arrangements of an arrangement code (1, 2, 3, 4 or 7; 5, 6 and any other
    /// code fail "CSplitWnd::Initialize 5" and give false). The window may be null (tests).
    bool Initialize(int32_t nViewFormat, ISplitWindow* pWindow);
    void SetWindow(ISplitWindow* pWindow) { m_pWindow = pWindow; }

    /// Shows an arrangement and makes the pane the active view; nothing when it is active already.
    void SingleView(int32_t nPane);
    void DoubleView(int32_t nPane, bool bRows);
    void QuadrupleView(int32_t nPane);
    /// Called when a pane's view becomes active: repaints the frames that change.
    void ActivateMe(int32_t nPane);

    /// Lays the visible panes out for the client size (nothing for an empty size).
    void RecalcLayout(int32_t cx, int32_t cy);
    /// A size change: the layout, then the embedding extent to give the document (the width made
    /// even with two columns, the height with two rows); none when minimised or empty.
    std::optional<std::array<int32_t, 2>> OnSize(int32_t cx, int32_t cy, bool bMinimized);

    /// The view id of a row and column of the arrangement, -1 when there is none.
    int32_t IdFromRowCol(int32_t nRow, int32_t nCol) const;
    /// Row and column of a view id; false (outputs unchanged) before the first arrangement or for
    /// an id outside it.
    bool RowColFromId(int32_t nId, int32_t& nRow, int32_t& nCol) const;
    /// Row and column of a pane in the current arrangement.
    bool RowColOfPane(int32_t nPane, int32_t& nRow, int32_t& nCol) const;
    /// The pane's rectangle after the last layout; empty for a hidden pane.
    SDevRect PaneRect(int32_t nPane) const;
    /// The panes the arrangement shows, in order.
    std::vector<int32_t> VisiblePanes() const;
    bool IsVisible(int32_t nPane) const;
    bool HasPane(int32_t nPane) const { return nPane >= m_nFirstView && nPane <= m_nLastView; }

    /// The bars and borders to paint for the client size (the last layout's sizes).
    std::vector<SSplitItem> PaintItems(int32_t cx, int32_t cy) const;
    /// The cyan frame around the active pane, when a pane is active.
    std::optional<SDevRect> ActiveFrameRect() const;
    /// The four strips around a pane that its frame covers.
    std::array<SDevRect, 4> FrameStrips(int32_t nPane) const;

    void SetRowInfo(int32_t nRow, int32_t nSize, int32_t nPos);
    void SetColumnInfo(int32_t nCol, int32_t nSize, int32_t nPos);
    const SRowColInfo& RowInfo(int32_t n) const { return m_rowInfo[static_cast<size_t>(n & 1)]; }
    const SRowColInfo& ColInfo(int32_t n) const { return m_colInfo[static_cast<size_t>(n & 1)]; }

    int32_t GetMode() const { return m_nMode; }
    int32_t GetRows() const { return m_nRows; }
    int32_t GetCols() const { return m_nCols; }
    int32_t GetActiveViewIndex() const { return m_nActiveView; }
    int32_t GetViewFormat() const { return m_nViewFormat; }
    int32_t GetFirstView() const { return m_nFirstView; }
    int32_t GetLastView() const { return m_nLastView; }
    bool AllowsSingle() const { return m_bAllowSingle; }
    bool AllowsDouble() const { return m_bAllowDouble; }
    bool AllowsQuad() const { return m_bAllowQuad; }

    // metrics
    static constexpr int32_t kSplitter = 4, kBorderShare = 1, kSplitterGap = 6, kBorder = 2;

private:
    void SetVisible(int32_t nFirst, int32_t nLast);
    void Relayout();
    void InvalidateFrame(int32_t nPane);

    ISplitWindow* m_pWindow = nullptr;
    std::array<SRowColInfo, 2> m_colInfo{}, m_rowInfo{};
    int32_t m_nRows = 1, m_nCols = 1;
    int32_t m_nMode = SPLIT_NONE;
    int32_t m_nActiveView = -1;
    int32_t m_nViewFormat = 0;
    int32_t m_nFirstView = 0, m_nLastView = -1;
    bool m_bAllowSingle = false, m_bAllowDouble = false, m_bAllowQuad = false;
    int32_t m_nOddRow = 0, m_nOddCol = 0;
    int32_t m_cx = 0, m_cy = 0;
};
