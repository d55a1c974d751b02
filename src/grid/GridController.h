#pragma once
// The editor grid window without its window: geometry and hit regions, painting through a
// surface, scrolling, the key and mouse state machine, in-cell edits from their start to the
// store at their end, width fitting, the reactions to the documents' update hints and the texts
// of the status panes. The window passes events in and carries out what the host interface asks.

#include "grid/GridCommands.h"
#include "grid/GridRenderer.h"
#include "grid/GridSurface.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CName;
class CRawData;
class CSet;

/// Hit regions of the grid.
enum EGridRegion : int32_t {
    HIT_NONE = 0,
    HIT_COLNAMES = 1,
    HIT_COLNUMBERS = 2,
    HIT_CORNER = 3,
    HIT_ROWNAMES = 4,
    HIT_ROWNUMBERS = 5,
    HIT_CELLS = 6,
};

struct SGridHit {
    EGridRegion region = HIT_NONE;
    int32_t col = 0;        ///< screen column, 0 for none
    int32_t row = 0;        ///< screen row, 0 for none
    bool bOnBorder = false; ///< on a column's right border (numbers) or the row-name border
    friend bool operator==(const SGridHit&, const SGridHit&) = default;
};

/// Keys the grid handles.
enum class EGridKey { Tab, Enter, Esc, PageUp, PageDown, End, Home, Left, Up, Right, Down, F2, Other };

/// Pointer shapes.
enum class EGridPointer { Arrow, SelectAllCols, SelectAllRows, SelectCol, SelectRow, SizeWE };

/// The record of one in-place edit.
struct SEditEndInfo {
    int32_t nKind = 0; ///< 0 column name, 1 row name, 2 cell value
    int32_t nCol = 0;
    int32_t nRow = 0;
    int32_t bCommit = 0;
    int32_t nEndKey = 0; ///< 0 click outside / Esc, 1 Enter, 2 back, 3 forward, 4 up, 5 down
};

/// What an opened value box or level list shows.
struct SCellEditStart {
    SGridRect rect;
    bool bLevelList = false;
    std::string sText;              ///< value box
    bool bModified = false;         ///< value box: opened by a typed character
    std::vector<std::string> items; ///< level list
    int32_t nSelected = -1;         ///< level list: the item of the current value, -1 none
    /// Level list opened by a typed character that begins one of its items: that character, for
    /// the list's own item search to go on from (nSelected is the first such item).
    std::string sSearch;
};

/// The result of checking a typed value: on failure the characters to select.
struct SValueCheck {
    bool bValid = true;
    int32_t nSelFrom = 0;
    int32_t nSelTo = 0;
};

/// User defaults of the editor the grid reads.
struct SEditorDefaults {
    bool bGridVisible = true;
    bool bAutoAdjustColumns = true;
    bool bIncludeNameWidths = true;
    int32_t nMixCompUnit = 0;
};

/// What the "Goto" dialog shows and answers: the cursor cell and the grid's size; for a
/// three-way table its layout (1 OV2, 5 O2V), the cursor's primary and secondary vector and the
/// numbers of primary and secondary vectors of the paired axis.
struct SGoToRequest {
    int32_t nCol = 1;
    int32_t nRow = 1;
    int32_t nNumCols = 0;
    int32_t nNumRows = 0;
    bool bThreeWay = false;
    int32_t nLayout = 0;
    int32_t nPri = 0;
    int32_t nSec = 0;
    int32_t nNumPri = 0;
    int32_t nNumSec = 0;
};

/// The column (OV2) or row (O2V) of a primary and a secondary vector (both from 1).
inline int32_t GoToVectorOf(const SGoToRequest& q, int32_t nPri, int32_t nSec)
{
    return (nPri - 1) * q.nNumSec + nSec;
}

/// What the controller asks of its window and its document. Every member has a harmless default.
class IGridHost {
public:
    virtual ~IGridHost() = default;
    // --- window ---
    /// Marks a client rectangle (null: everything) for repainting.
    virtual void Invalidate(const SGridRect* /*pRect*/) {}
    /// Paints what is marked now.
    virtual void Update() {}
    /// Scroll bar positions, ranges (1..n) and pages.
    virtual void SetScrollBars(int32_t /*nHPos*/, int32_t /*nHRange*/, int32_t /*nHPage*/, int32_t /*nVPos*/,
                               int32_t /*nVRange*/, int32_t /*nVPage*/)
    {}
    virtual void StartDragTimer() {}
    virtual void StopDragTimer() {}
    virtual void CaptureMouse() {}
    virtual void ReleaseMouse() {}
    virtual void Beep() {}
    /// Opens the value box or level list of an edit.
    virtual void OpenCellEditor(const SCellEditStart& /*start*/) {}
    /// Closes it (the edit ended).
    virtual void CloseCellEditor() {}
    // --- document ---
    virtual bool IsDocLocked() const { return false; }
    virtual SEditorDefaults GetDefaults() const { return {}; }
    virtual void SetModified(uint32_t /*nBits*/) {}
    virtual void NotifyNewSelection(const CSet& /*rDataSet*/) {}
    /// Data column and data row of a stored value.
    virtual void NotifyNewValue(int32_t /*nDataCol*/, int32_t /*nDataRow*/) {}
    virtual void ClearUndoHistory() {}
    /// The design's "values edited" flag after a designed variable got a value.
    virtual void SetDesignValuesEdited() {}
    /// Three-way row labels: the number of secondary samples of an O2V table, else 0.
    virtual int32_t GetNumSecSams() const { return 0; }
    virtual int32_t GetNumPriSams() const { return 0; }
    // --- names, popup menus and grid commands ---
    /// Opens the name box over a rectangle with the current name, all of it selected.
    virtual void OpenNameEditor(const SGridRect& /*rect*/, const std::string& /*sText*/) {}
    virtual void CloseNameEditor() {}
    /// A variable (sample) got a new name: the data number and the name.
    virtual void NotifyNewColName(int32_t /*nDataCol*/, const std::string& /*sName*/) {}
    virtual void NotifyNewRowName(int32_t /*nDataRow*/, const std::string& /*sName*/) {}
    /// Three-way column labels: the number of secondary variables of an OV2 table, else 0.
    virtual int32_t GetNumSecVars() const { return 0; }
    /// "Invalid Format": asks for the two parts of a three-way name, preset from the current
    /// name; true on OK with the parts as typed.
    virtual bool AskTwoPartName(std::string& /*sPrimary*/, std::string& /*sSecondary*/) { return false; }
    /// The window's document is a data-table document (its commands exist).
    virtual bool IsStdDoc() const { return false; }
    virtual bool Is3DDataSet() const { return false; }
    /// The document can paste what the clipboard holds now.
    virtual bool CanPasteFromClipboard() { return false; }
    /// Hands a command to the document's command routing.
    virtual void RouteDocCommand(int32_t /*nId*/) {}
    /// Sends a command to the parent view (Select Samples, Select Variables).
    virtual void SendViewCommand(int32_t /*nId*/) {}
    /// The table the window shows, or null.
    virtual const CRawData* GetRawTable() const { return nullptr; }
    /// "Goto": true on OK with the column and row chosen.
    virtual bool AskGoTo(SGoToRequest& /*req*/) { return false; }
};

class CGridController {
public:
    CGridController(IGridHost& host, IGridTextMeasurer& measurer, bool bDlgMode = false);

    /// The renderer it works through (not owned) and the client size.
    void SetGridRenderer(CGridRenderer* p);
    /// Lets go of the renderer (its view is going).
    void DetachRenderer() { m_pR = nullptr; }
    CGridRenderer* GetGridRenderer() const { return m_pR; }
    void SetClientSize(int32_t nWidth, int32_t nHeight);
    int32_t ClientWidth() const { return m_nClientW; }
    int32_t ClientHeight() const { return m_nClientH; }

    // --- geometry ---
    SGridHit HitTest(int32_t x, int32_t y) const;
    EGridPointer PointerAt(int32_t x, int32_t y, bool bInside) const;
    /// The row-number column width for the rows (20 to 50), from the width of "8".
    int32_t CalcRowNoWidth() const;
    /// Sets the width; with bRedraw repaints what moved.
    void UpdateRowNoWidth(bool bRedraw);
    void UpdateScrollBars();
    bool CanModify(uint32_t nBits) const;
    /// The editor defaults of the host.
    SEditorDefaults GetDefaults() const { return m_host.GetDefaults(); }

    // --- painting ---
    /// Paints the visible part: background, headers, cells, then selection, cursor and the
    /// resize line as state.
    void Paint(IGridSurface& s, const SGridPalette& pal);
    /// Draws a range of screen cells (no selection, no cursor when bPrint).
    void DrawGrid(IGridSurface& s, const SGridPalette& pal, int32_t c1, int32_t r1, int32_t c2, int32_t r2,
                  bool bPrint);
    /// Texts of the grid.
    std::string RowLabel(int32_t nScreenRow) const;
    std::string ColLabel(int32_t nScreenCol) const;
    std::string RowName(int32_t nScreenRow) const;
    std::string CellText(int32_t nScreenCol, int32_t nScreenRow) const;
    SGridColour ColNameColour(int32_t nScreenCol, const SGridPalette& pal) const;

    // --- cursor and scrolling ---
    /// Before the cursor moves (false) and after (true): repaints the cells it left and reached.
    void ShowCursor(bool bShow);
    /// Records where a paint put the cursor frame (null: nowhere) and repaints a frame left by an
    /// earlier paint.
    void NoteCursorPainted(IGridSurface& s, const SGridRect* pCursor);
    void MakeCellVisible(int32_t nCol, int32_t nRow);
    void MakeCursorVisible();
    void LineLeft();
    void LineRight();
    void LineUp();
    void LineDown();
    void PageLeft();
    void PageRight();
    void PageUp();
    void PageDown();
    void ThumbH(int32_t nPos);
    void ThumbV(int32_t nPos);

    // --- keys and mouse ---
    /// False when the key is not one the grid handles.
    bool OnKeyDown(EGridKey key, bool bShift, bool bCtrl);
    void OnChar(char32_t ch);
    /// Takes back what a key that opened no edit wrote in the status bar (the grid lost the
    /// focus, was clicked, or the next key came).
    void ClearTypingHint();
    void OnLButtonDown(int32_t x, int32_t y, bool bShift, bool bCtrl);
    void OnLButtonDblClk(int32_t x, int32_t y);
    void OnMouseMove(int32_t x, int32_t y, bool bLeftDown);
    void OnLButtonUp(int32_t x, int32_t y);
    /// Timer of the drag selection: the pointer's present position.
    void OnDragTimer(int32_t x, int32_t y) { OnMouseMove(x, y, true); }
    void ClearSelectionAndNotify();
    void ToggleSelectAll();
    bool IsDragging() const
    {
        return m_bColDragSelect || m_bRowDragSelect || m_bColResize || m_bNameColResize;
    }
    bool IsResizing() const { return m_bColResize || m_bNameColResize; }
    int32_t GetResizeLineX() const { return m_nResizeLineX; }

    // --- in-cell editing ---
    /// Opens the value box or level list over rect for the cursor cell. A level list opened with
    /// an initial text selects the first item that begins with it (case aside).
    void StartCellEditing(const SGridRect& rect, std::unique_ptr<SEditEndInfo> pInfo,
                          const std::optional<std::string>& initialText);
    bool IsEditing() const { return m_pEdit != nullptr; }
    const SEditEndInfo* GetEditInfo() const { return m_pEdit.get(); }
    /// Checks a typed text for the edited column (tells the user on failure).
    SValueCheck IsValidValue(const std::string& sText);
    /// The end of a value edit: bModified is the box's modify flag.
    void EndValueEdit(bool bCommit, int32_t nEndKey, const std::string& sText, bool bModified);
    /// The end of a level edit: the selected item, -1 none.
    void EndLevelEdit(bool bCommit, int32_t nEndKey, int32_t nSelected);
    void SetPresetLevelIdx(int32_t n) { m_nPresetLevelIdx = n; }
    /// The first item of a level list that begins with the text, without regard to case; -1 none.
    static int32_t FindLevelItem(const std::vector<std::string>& items, const std::string& sTyped);
    /// Writes a text into a cell (screen numbers) as a value typed into its in-cell editor and
    /// committed: the cursor moves there, the cell's editor is opened without a window, the typed
    /// value's checks apply (told), the value is stored and the column fitted. The text reads in
    /// the table's own units (a mixture value as a fraction); a level list takes the item whose
    /// text it is. The change is left to the running task's record: the undo history stays.
    /// False when nothing was stored (locked cell, no value rights, refused text).
    bool CommitCellText(int32_t nCol, int32_t nRow, const std::string& sText);
    /// The same with a level choice: the item index of the cell's level list (the number of
    /// levels for "m").
    bool CommitCellLevel(int32_t nCol, int32_t nRow, int32_t nLevel);

    // --- name editing ---
    /// Opens the name box over rect for the record's variable (kind 0) or sample (kind 1) name.
    void StartNameEditing(const SGridRect& rect, std::unique_ptr<SEditEndInfo> pInfo);
    bool IsNameEditing() const { return m_pEdit && m_bEditIsName; }
    /// The current text of the name a record addresses.
    std::string EditedName(const SEditEndInfo& info) const;
    /// The end of a name edit with the box's text and modify flag; false when the edit is not
    /// over (the box stays open with its text).
    bool EndNameEdit(bool bCommit, int32_t nEndKey, const std::string& sText, bool bModified);
    /// The two-part rename of a three-way name; false after a failure (the names changed so far
    /// stay changed).
    bool ApplyThreeWayName(SEditEndInfo& info, const std::string& sPrimary, const std::string& sSecondary);

    // --- popup menus and the grid's commands ---
    /// A right click: the menu for the place (empty: none), after the click replay it needs.
    GridMenu OnRButtonDown(int32_t x, int32_t y);
    /// Carries out a command of the popup menus; false when it is not one of the grid's.
    bool OnCommand(int32_t nId);
    /// Go To with its dialog; then GoToCell.
    void GoToDialog();
    void GoToCell(int32_t nCol, int32_t nRow);
    /// Moves the cursor to a cell and scrolls it into view, the selection kept (a found cell).
    void ShowCell(int32_t nCol, int32_t nRow);

    // --- view commands ---
    /// Sample names (0) or point names (1) in the row headers.
    void SetSamNameMode(int32_t nMode);
    void ToggleShowPrefixes();
    void ToggleShowLevelIndices();
    /// The result of a selection dialog: a set of screen numbers (a variable set selects columns)
    /// and the method (1 add, 2 remove, 3 replace). A three-way primary or secondary variable set
    /// takes the three-way selection.
    void SelectFromDialog(const CSet& rScreenSet, int32_t nMethod, const CRawData* pTable);

    // --- column widths ---
    /// The fitted width of a column's contents (and name), from nMin to nMax.
    static int32_t CalcColPixWidth(IGridTextMeasurer& m, const CVarProps& v, int32_t nRows, int32_t nMargin,
                                   const std::string* pName, int32_t nMin, int32_t nMax, int32_t nMixUnit);
    bool AdjustColWidth(int32_t nScreenCol, bool bRepaint);
    /// Fits every column of the set; without bMarkModified the widths count as no change (the
    /// fitting when a table is first shown).
    void AdjustColWidths(const CSet& rScreenCols, bool bRepaint, bool bMarkModified = true);
    void AdjustSelectedColWidths();

    // --- update hints of the documents ---
    void OnHint(int32_t nHint, const void* pObject, const CRawData* pTable);

    // --- status panes ---
    std::string ValuePaneText() const;
    std::string SizePaneText(const CRawData* pTable) const;
    static std::string LockPaneText(bool bLocked) { return bLocked ? "Lock: On" : "Lock: Off"; }
    static std::string ReadOnlyPaneText(bool bReadOnly) { return bReadOnly ? "R" : "R/W"; }

    // --- view commands ---
    /// Standard (0) or experiment (1) sample sequence, keeping the cursor on its data row.
    void SetSampleSequence(int32_t nSeq, const CRawData* pTable);

private:
    /// The fitted width of a screen column: its values, and its name when the user includes names
    /// or no value is shown. False for a column without properties.
    bool FittedColWidth(int32_t nScreenCol, const SEditorDefaults& defs, int32_t& nWidth);

    int32_t N() const { return m_pR->NameW(); }
    int32_t W() const { return m_pR->NumberW(); }
    int32_t H() const { return m_pR->RowH(); }
    int32_t HH() const { return m_pR->HeaderH(); }
    bool Ready() const { return m_pR && m_pR->GetNumCols() > 0 && m_pR->GetNumRows() > 0; }
    bool IsSelectionMode(int32_t nMode) const;
    bool IsMultiSelect() const;
    void InvalidateAll() { m_host.Invalidate(nullptr); }
    void Invalidate(const SGridRect& r) { m_host.Invalidate(&r); }
    void InvalidateSelectionBands();
    void AfterSelectionChange();
    int32_t DataRight() const;
    int32_t DataBottom() const;
    void HeaderClick(bool bCols, int32_t n, bool bShift, bool bCtrl);
    void DragOver(bool bCols, int32_t n);
    /// The name object a record addresses, or null.
    CName* EditedNameObj(const SEditEndInfo& info) const;
    SGridRect NameRect(const SEditEndInfo& info) const;
    GridMenu CellMenu(int32_t nCol, int32_t nRow);
    void AppendSelectAll(GridMenu& m) const;
    /// A typed key that opened no edit says why in the status bar; the next key takes it back.
    void ShowTypingHint(const std::string& sText);
    void FinishCellEdit(bool bCommit, int32_t nEndKey, bool bStored);
    /// The checks of a typed value; bStoredUnits: a mixture value is a fraction whatever the unit.
    SValueCheck CheckValue(const CVarProps& v, const std::string& sText, bool bStoredUnits);
    /// The value box's commit; false when nothing was stored.
    bool CommitValueText(bool bCommit, int32_t nEndKey, const std::string& sText, bool bModified,
                         bool bStoredUnits);
    bool CommitLevel(bool bCommit, int32_t nEndKey, int32_t nSelected);
    /// Opens the cursor cell's editor for a programmatic commit; false when it can't be edited.
    bool OpenForCommit(int32_t nCol, int32_t nRow);
    void StoreValue(float f);
    /// The headers and cells of a range, its first column dx and its first row dy pixels from
    /// the data area's corner.
    void DrawBody(IGridSurface& s, const SGridPalette& pal, int32_t c1, int32_t r1, int32_t c2, int32_t r2,
                  bool bPrint, int32_t dx, int32_t dy);
    void DrawSelection(IGridSurface& s, const SGridPalette& pal, int32_t c1, int32_t r1, int32_t c2,
                       int32_t r2);

    IGridHost& m_host;
    IGridTextMeasurer& m_measurer;
    bool m_bDlgMode;
    CGridRenderer* m_pR = nullptr;
    int32_t m_nClientW = 0;
    int32_t m_nClientH = 0;
    std::unique_ptr<SEditEndInfo> m_pEdit;
    bool m_bEditIsList = false;
    bool m_bEditIsName = false;
    int32_t m_nPresetLevelIdx = -1;
    bool m_bTypingHint = false;
    /// A commit of CommitCellText/Level is running: no editor window, the undo history stays.
    bool m_bRecordedEdit = false;
    bool m_bInNameDialog = false;
    bool m_bColDragSelect = false;
    bool m_bRowDragSelect = false;
    bool m_bDragAdds = true;
    bool m_bDragTimer = false;
    bool m_bColResize = false;
    bool m_bNameColResize = false;
    int32_t m_nResizeCol = 0;
    SGridRect m_rcResize;
    int32_t m_nResizeLineX = 0;
    int32_t m_nResizeGrabOffset = 0;
    /// The cursor frame as the last paint left it on the screen.
    std::optional<SGridRect> m_drawnCursor;
};

/// Every "-" becomes an en dash.
std::string WithEnDashes(const std::string& s);
