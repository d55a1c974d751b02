#pragma once
// Drag and drop on the editor grids without windows: the process-wide record of the one drag
// that runs, where dropped data would land (cells, the variable-name row or the sample-name
// column) with the frame that shows it, and the scroll zones with their timing.

#include "grid/GridController.h"
#include "impexp/Clipboard.h"

#include <cstdint>
#include <memory>
#include <optional>

class CEditorDataSource;
class CEditorTask;

/// Drop effects.
inline constexpr int32_t DROPEFFECT_NONE = 0, DROPEFFECT_COPY = 1, DROPEFFECT_MOVE = 2;

/// Drop modes: the import modes of the places a drop lands on.
inline constexpr int32_t DROP_CELLS = 2, DROP_VARNAMES = 3, DROP_SAMNAMES = 4;

/// The one drag of the program. The drag source fills the first three for the duration of the
/// drag; the drop side fills the rest.
struct SGridDragState {
    /// Grid data of the window the drag started from; null when no editor drag runs.
    const CGridData* pDragSourceGridData = nullptr;
    /// The dragged vectors are columns (false: rows).
    bool bDragColVectors = false;
    /// The data an editor drag carries (its size is known before the drop).
    std::shared_ptr<const CEditorDataSource> pDragSource;
    /// Grid data of the window under the pointer.
    const CGridData* pDropTargetGridData = nullptr;
    /// The drop landed in the grid the vectors came from.
    bool bDropOnSource = false;
    /// Screen column - 1 and screen row - 1 of the drop's top-left cell.
    SGridPos dropPos{0, 0};
    int32_t nDropMode = 0;
    /// What a drop on the source did: vectors inserted at dropPos (columns or rows) and how many.
    bool bDropInserted = false;
    int32_t nDropOrientation = 0;
    int32_t nDropCount = 0;
    /// The task of a drop on the source (a move deletes in the same step).
    CEditorTask* pDropTask = nullptr;
};
SGridDragState& GridDragState();

/// Where dropped data would land.
struct SDropPlace {
    int32_t nMode = 0;  ///< DROP_CELLS, DROP_VARNAMES or DROP_SAMNAMES
    SGridPos pos{0, 0}; ///< screen column - 1, screen row - 1 of the top-left cell
    SGridRect rect;     ///< the frame, client pixels
    friend bool operator==(const SDropPlace&, const SDropPlace&) = default;
};

/// The place of data of `size` (columns cx, rows cy) dropped at a client point, or nothing when
/// it cannot land there: names take only one column or one row of data (and sample names only
/// while the grid does not show point names); cells refuse a top-left cell whose lock levels add
/// up to 3 or more. Inside the source grid dragged columns land in row 1 and dragged rows in
/// column 1.
std::optional<SDropPlace> FindDropPlace(const CGridController& c, int32_t x, int32_t y, CSize size,
                                        bool bDropOnSource, bool bDragColVectors);

/// The two dotted rectangles of a drop frame (outer, inner), the frame's right and bottom first
/// limited to 10 pixels beyond the client area.
struct SDropFrame {
    SGridRect outer;
    SGridRect inner;
};
SDropFrame DropFrameRects(const SGridRect& r, int32_t nClientW, int32_t nClientH);

/// The scroll code of a drag at a client point: low byte horizontal, high byte vertical; 0
/// towards the start, 1 towards the end, 0xFF none. Over the row-number column (or the header
/// band left of the cells) scrolls left; at or right of the inner rectangle's right edge right;
/// over the column-number header up; at or below the inner rectangle's bottom down. A direction
/// the grid cannot scroll counts as none.
uint32_t DragScrollCode(const CGridController& c, int32_t x, int32_t y, int32_t nInset);
inline constexpr uint32_t DRAG_SCROLL_NONE = 0xFFFF;

/// The timing of drag scrolling: the first step after a delay, then one per interval.
class CDragScroller {
public:
    CDragScroller(int32_t nDelayMs = 50, int32_t nIntervalMs = 50)
        : m_nDelay(nDelayMs), m_nInterval(nIntervalMs)
    {}
    struct SStep {
        bool bScroll = false;   ///< scroll one line by the code now
        bool bLeftDrop = false; ///< the drag entered a scroll zone: remove the drop feedback
        bool bReenter = false;  ///< the drag came back from a scroll zone: enter again
    };
    /// One look at the pointer: its scroll code and the time in milliseconds.
    SStep Step(uint32_t nCode, int64_t nNowMs);
    uint32_t GetLastCode() const { return m_nLastCode; }
    void Reset() { m_nLastCode = DRAG_SCROLL_NONE; }

private:
    int32_t m_nDelay;
    int32_t m_nInterval;
    uint32_t m_nLastCode = DRAG_SCROLL_NONE;
    int64_t m_nLastTick = 0;
    int32_t m_nCurDelay = 0;
};

/// Scrolls the controller one line by a scroll code (each byte: 0 back, 1 on, 0xFF nothing).
void ApplyDragScroll(CGridController& c, uint32_t nCode);
