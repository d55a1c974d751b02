#pragma once
// What an editor document knows of its views: the grid renderer of each (scroll and cursor
// position, the selection) and the update hints it sends them. The windows implement it; tests
// use their own.

#include <cstdint>

class CSet;
class CGridRenderer;

/// A point of screen column (x) and screen row (y), both from 1.
struct SGridPoint {
    int32_t x = 1;
    int32_t y = 1;
    friend bool operator==(const SGridPoint&, const SGridPoint&) = default;
};

/// Update hints sent to the views.
enum EEditorHint : int32_t {
    HINT_ALL = 0,                ///< redraw everything
    HINT_ROWNAMES_CHANGED = 103, ///< a rectangle (0, first row, 0, last row)
    HINT_COL_INSERTED = 104,     ///< a rectangle; left = the column
    HINT_COLS_INSERTED = 105,    ///< a CSet of columns
    HINT_ROW_INSERTED = 106,     ///< a rectangle; left = the row
    HINT_COLS_DELETED = 107,     ///< a CSet, not empty
    HINT_ROWS_DELETED = 108,     ///< a CSet, not empty
    HINT_COLS_APPENDED = 109,    ///< a rectangle; left = the number appended
    HINT_ROWS_APPENDED = 110,    ///< a rectangle; left = the number appended
    HINT_COLS_CHANGED = 113,     ///< a CSet of columns
    HINT_COL_CHANGED = 114,      ///< a rectangle; left = the column
    HINT_USER_TRANSFORMED = 117,
    HINT_RENDERER_CHANGED = 120, ///< the grid's layout changed: the renderer is rebuilt
    HINT_SELECT_SET = 121,       ///< a set of vectors to select (the object is a CSet of data numbers)
    HINT_ROWS_INSERTED = 122,    ///< a CSet of rows
    /// A CSet of columns inserted with computed values (a clustering's outcome): the views fit
    /// them to their values and names.
    HINT_RESULT_COLS_INSERTED = 123,
    /// The editor's default number format changed (the application core tells every editor
    /// view); the object is an int32_t[2]: format type and decimals.
    WM_EDITORDEFAULTSCHANGED = 2226,
    HINT_TITLE_CHANGED = 130, ///< the document's title changed
    HINT_MODIFIED = 131,      ///< the modified state changed
    HINT_NEW_TABLE = 132,     ///< the table was replaced or created
};

/// The view state of one grid: what is selected and where it stands.
class IGridRenderer {
public:
    virtual ~IGridRenderer() = default;
    /// The selected data columns and rows.
    virtual CSet GetSelectedCols() const = 0;
    virtual CSet GetSelectedRows() const = 0;
    /// How many data columns (rows) are selected: the size of GetSelectedCols (GetSelectedRows),
    /// which a renderer that counts its selection answers without building the set.
    virtual int32_t GetNumSelectedCols() const;
    virtual int32_t GetNumSelectedRows() const;
    /// Writes each vector's selection into the selected flag of its record.
    virtual void SaveSelection() = 0;
    virtual SGridPoint GetScrollPos() const = 0;
    virtual SGridPoint GetCursorPos() const = 0;
    /// The sample sequence shown: 0 standard, 1 the experiment sequence of a design.
    virtual int32_t GetSamSequence() const { return 0; }
    /// The grid renderer itself (screen maps, sizes, cursor), or null when the view has none.
    virtual CGridRenderer* GetCoreRenderer() { return nullptr; }
};

class IEditorView {
public:
    virtual ~IEditorView() = default;
    /// The view's grid renderer, or null while it has none.
    virtual IGridRenderer* GetGridRenderer() = 0;
    /// Whether this view is in the active window.
    virtual bool IsActiveView() const = 0;
    virtual void OnDocUpdate(int32_t nHint, const void* pObject) = 0;
    /// A command sent to the view's window (39058: show the standard sample sequence).
    virtual void OnViewCommand(int32_t /*nCommand*/) {}
};
