#pragma once
// What an editor document knows of its views: the grid renderer of each (scroll and cursor
// position, the selection) and the update hints it sends them. The windows implement it; tests
// use their own.

#include <cstdint>

class CSet;

/// A point of screen column (x) and screen row (y), both from 1.
struct SGridPoint {
    int32_t x = 1;
    int32_t y = 1;
    friend bool operator==(const SGridPoint&, const SGridPoint&) = default;
};

/// Update hints sent to the views.
enum EEditorHint : int32_t {
    HINT_ALL = 0, ///< redraw everything
    HINT_ROWNAMES_CHANGED = 103,
    HINT_COLS_CHANGED = 113,
    HINT_SELECT_SET = 120,    ///< a set of vectors to select (the object is a CSet)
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
    /// Writes each vector's selection into the selected flag of its record.
    virtual void SaveSelection() = 0;
    virtual SGridPoint GetScrollPos() const = 0;
    virtual SGridPoint GetCursorPos() const = 0;
};

class IEditorView {
public:
    virtual ~IEditorView() = default;
    /// The view's grid renderer, or null while it has none.
    virtual IGridRenderer* GetGridRenderer() = 0;
    /// Whether this view is in the active window.
    virtual bool IsActiveView() const = 0;
    virtual void OnDocUpdate(int32_t nHint, const void* pObject) = 0;
};
