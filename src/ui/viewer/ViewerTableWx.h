#pragma once
// The numeric table of a viewer pane in wxWidgets: a virtual grid over the table model, the row
// names as row labels under the title in the corner, column headers that sort, marked cells
// inverted, column colours, and neither editing nor a selection; its Copy and Cut keys are the
// pane's commands, which copy the whole table.

#include "viewing/ViewerTable.h"

#include <wx/grid.h>

#include <utility>

class CViewerTableWnd : public wxGrid {
public:
    CViewerTableWnd(wxWindow* pParent, CViewerTable& table);
    ~CViewerTableWnd() override;
    /// Labels, widths and rows again after the table changed.
    void Reload();
    CViewerTable& GetViewerTable() { return m_Table; }
    /// The text of a data cell (grid column 0 is the table's first data column).
    wxString CellText(long nRow, long nCol) const;
    /// The text and background colours a data cell is painted with.
    std::pair<wxColour, wxColour> CellColours(long nRow, long nCol) const;

private:
    class CGridModel;
    CViewerTable& m_Table;
};
