#pragma once
// The numeric table of a viewer pane in wxWidgets: a virtual report list over the table model,
// the row names in the first column under the title, headers that sort, marked cells inverted
// and no row selection.

#include "viewing/ViewerTable.h"

#include <wx/listctrl.h>

class CViewerTableWnd : public wxListCtrl {
public:
    CViewerTableWnd(wxWindow* pParent, CViewerTable& table);
    /// Columns and rows again after the table changed.
    void Reload();
    CViewerTable& GetTable() { return m_Table; }
    /// The model column of a list column (the row names are model column 0 when shown).
    int32_t ModelColumn(long nListColumn) const;
    /// The text and colours a cell is painted with.
    wxString CellText(long item, long column) const { return OnGetItemText(item, column); }
    const wxItemAttr& CellAttr(long item, long column) const { return *OnGetItemColumnAttr(item, column); }

protected:
    wxString OnGetItemText(long item, long column) const override;
    wxItemAttr* OnGetItemColumnAttr(long item, long column) const override;

private:
    CViewerTable& m_Table;
    mutable wxItemAttr m_Attr;
};
