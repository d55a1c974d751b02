#pragma once
// Copy, Paste and Find/Replace of the editor with their availability, the drop side of an editor
// grid (what a drag over it may do, the drop as an undoable task) and the drag of selected
// vectors out of a grid (copy or move, the move as an undoable task).

#include "grid/GridDragDrop.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CEditorDoc;
class CStdEditorDoc;
class CGridRenderer;
class CGridController;
class CEditorDataSource;
class COleDataObject;
class CSet;

/// Command ids.
enum EEditorClipCommand : int32_t {
    ID_EDIT_CUT = 56290,
    ID_EDIT_COPY = 56291,
    ID_EDIT_PASTE = 56292,
    ID_EDIT_REPLACE = 39103,
};

/// What the rules of Copy, Paste and Find/Replace look at.
struct SEditorClipState {
    bool bView = false;          ///< the document has a current view
    bool bUnlocked = true;       ///< not locked by File > Lock
    bool bSelection = false;     ///< a column or a row is selected
    bool bCursorCellFree = true; ///< the cursor cell is not locked
    uint32_t nAllowed = 0xFFFF;  ///< the grid's allowed-modification mask
};
SEditorClipState EditorClipState(CEditorDoc& doc);
/// Copy: a view and a selection. Paste and Find/Replace: unlocked, the cursor cell free and
/// values may change. Other ids: false.
bool IsEditorClipCommandEnabled(int32_t nId, const SEditorClipState& s);
bool IsEditorClipCommand(int32_t nId);

/// Edit > Copy: the selection of the current renderer with the travelling sets on the clipboard.
/// False when nothing was copied (reported with "Unable to copy selected vectors").
bool OnEditCopy(CEditorDoc& doc);
/// Edit > Paste: the paste task at the cell cursor.
void OnEditPaste(CStdEditorDoc& doc);
/// Edit > Find/Replace: the replace task.
void OnEditReplace(CStdEditorDoc& doc);
/// Runs one of the commands above; false for other ids.
bool OnEditorClipCommand(CEditorDoc& doc, int32_t nId);

/// The drop side of one editor grid. The window passes the drag's notifications in client
/// coordinates and shows the frame of GetPlace().
class CEditorDropTarget {
public:
    CEditorDropTarget(CStdEditorDoc* pDoc, CGridController& c) : m_pDoc(pDoc), m_c(c) {}

    /// A drag enters. pData: the dragged data when it can be read now (an editor drag, or a
    /// platform that shows data during the drag); without it the size counts as one cell until
    /// the drop. Answers the effect offered.
    int32_t DragEnter(const COleDataObject* pData, bool bCtrl, int32_t x, int32_t y);
    int32_t DragOver(bool bCtrl, int32_t x, int32_t y);
    void DragLeave();
    /// The drop with the data; true when imported.
    bool Drop(const COleDataObject& data, int32_t nEffect, int32_t x, int32_t y);
    /// The frame now shown, or nothing.
    const std::optional<SDropPlace>& GetPlace() const { return m_place; }
    CSize GetDataSize() const { return m_size; }

private:
    bool Accepts() const;
    CStdEditorDoc* m_pDoc;
    CGridController& m_c;
    bool m_bEntered = false;
    bool m_bSizeKnown = false;
    CSize m_size{1, 1};
    std::optional<SDropPlace> m_place;
};

/// Why a move of the selected vectors out of a grid is refused.
struct SMoveRefusals {
    bool bAllSelected = false;
    bool bLocked = false;
    bool bDesign = false;
};
SMoveRefusals MoveRefusals(const CGridRenderer& r);
/// A move becomes a copy, with its message, at the first refusal (all selected, design, locked,
/// no structural changes or not a data-table document, the three-way layout).
int32_t CheckDragEffect(CEditorDoc& doc, const SMoveRefusals& why, bool bColumns, int32_t nEffect);

/// Runs the platform's drag loop with the data source; answers the drop effect.
using DragLoop = std::function<int32_t(std::shared_ptr<CEditorDataSource>)>;
/// Drags the renderer's selected vectors (the clipboard is left alone). A move deletes them from
/// the source table as an undoable task (inside one grid in the same step as the drop); the
/// cursor goes to the moved vectors, or to the first copied vector of a copy inside one grid.
/// True when the vectors were dropped somewhere.
bool DragSelectionOut(CEditorDoc& doc, CGridRenderer& r, const DragLoop& loop);
