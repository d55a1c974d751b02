#include "ui/viewer/ViewerTableWx.h"

#include "ui/viewer/ViewerWx.h"
#include "viewing/ViewCommands.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

namespace {
wxColour ToWx(PlotColor c)
{
    return wxColour(static_cast<unsigned char>((c >> 16) & 0xFF), static_cast<unsigned char>((c >> 8) & 0xFF),
                    static_cast<unsigned char>(c & 0xFF));
}
PlotColor FromWx(const wxColour& c)
{
    return (PlotColor(c.Red()) << 16) | (PlotColor(c.Green()) << 8) | PlotColor(c.Blue());
}
wxColour Inverted(const wxColour& c)
{
    return wxColour(255 - c.Red(), 255 - c.Green(), 255 - c.Blue());
}
/// The pane's command of a Copy or Cut key (Ctrl+C, Ctrl+Insert; Ctrl+X, Shift+Delete), else 0.
int32_t ClipboardKeyCommand(const wxKeyEvent& e)
{
    const int k = e.GetKeyCode();
    const int m = e.GetModifiers();
    if (m == wxMOD_CONTROL && (k == 'C' || k == WXK_INSERT || k == WXK_NUMPAD_INSERT))
        return ID_VIEW_COPY;
    if ((m == wxMOD_CONTROL && k == 'X') || (m == wxMOD_SHIFT && (k == WXK_DELETE || k == WXK_NUMPAD_DELETE)))
        return ID_VIEW_CUT;
    return 0;
}
} // namespace

/// The grid's view of the table: data columns as grid columns, row names as row labels.
class CViewerTableWnd::CGridModel : public wxGridTableBase {
public:
    explicit CGridModel(CViewerTableWnd& wnd) : m_wnd(wnd) {}
    int GetNumberRows() override { return m_wnd.m_Table.GetRows(); }
    int GetNumberCols() override { return std::max(0, m_wnd.m_Table.GetColumns() - 1); }
    wxString GetValue(int row, int col) override { return m_wnd.CellText(row, col); }
    void SetValue(int, int, const wxString&) override {}
    bool IsEmptyCell(int row, int col) override { return m_wnd.CellText(row, col).empty(); }
    wxString GetRowLabelValue(int row) override
    {
        return wxString::FromUTF8(m_wnd.m_Table.GetRowName(static_cast<int32_t>(row)));
    }
    wxString GetColLabelValue(int col) override
    {
        return wxString::FromUTF8(m_wnd.m_Table.GetColumnName(static_cast<int32_t>(col) + 1));
    }
    wxString GetCornerLabelValue() const override
    {
        return wxString::FromUTF8(m_wnd.m_Table.GetShownTitle());
    }
    bool CanHaveAttributes() override { return true; }
    wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind) override
    {
        const auto [fg, bg] = m_wnd.CellColours(row, col);
        auto* attr = new wxGridCellAttr(fg, bg, m_wnd.GetDefaultCellFont(), wxALIGN_LEFT, wxALIGN_CENTRE);
        attr->SetReadOnly();
        return attr;
    }

private:
    CViewerTableWnd& m_wnd;
};

CViewerTableWnd::CViewerTableWnd(wxWindow* pParent, CViewerTable& table)
    : wxGrid(pParent, wxID_ANY), m_Table(table)
{
    SetName("viewerTable");
    m_Table.SetSystemColors(FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)),
                            FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)),
                            FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)));
    // Cells in Liberation Mono (fonts-liberation2), any fixed-pitch face where it is missing.
    SetDefaultCellFont(wxFont(wxFontInfo(9).Family(wxFONTFAMILY_TELETYPE).FaceName("Liberation Mono")));
    SetTable(new CGridModel(*this), true, wxGridSelectNone);
    EnableEditing(false);
    EnableDragRowSize(false);
    DisableDragGridSize();
    SetCellHighlightPenWidth(0);
    SetCellHighlightROPenWidth(0);
    SetRowLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    SetCornerLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    // A click on a header sorts by its column, on the title by the row names.
    Bind(wxEVT_GRID_LABEL_LEFT_CLICK, [this](wxGridEvent& e) {
        if (e.GetCol() >= 0)
            m_Table.OnHeaderClick(e.GetCol() + 1);
        else if (e.GetRow() < 0)
            m_Table.OnTitleClick();
        ForceRefresh();
    });
    // The Copy and Cut keys are the pane's commands (the whole table as text), which the grid
    // would take for a copy of its current cell.
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        const int32_t nCommand = ClipboardKeyCommand(e);
        if (nCommand == 0) {
            e.Skip();
            return;
        }
        wxCommandEvent menu(wxEVT_MENU, ViewerMenuId(nCommand));
        menu.SetEventObject(this);
        ProcessWindowEvent(menu);
    });
    // Clicks select nothing.
    Bind(wxEVT_GRID_CELL_LEFT_CLICK, [](wxGridEvent&) {});
    Bind(wxEVT_GRID_CELL_RIGHT_CLICK, [](wxGridEvent&) {});
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        Reload();
    });
    Reload();
}

CViewerTableWnd::~CViewerTableWnd() = default;

wxString CViewerTableWnd::CellText(long nRow, long nCol) const
{
    return wxString::FromUTF8(
        m_Table.GetCellText(static_cast<int32_t>(nRow), static_cast<int32_t>(nCol) + 1));
}

std::pair<wxColour, wxColour> CViewerTableWnd::CellColours(long nRow, long nCol) const
{
    const int32_t c = static_cast<int32_t>(nCol) + 1;
    wxColour fg = ToWx(m_Table.GetColumnInfo(c).crText), bg = ToWx(m_Table.GetBkColor());
    if (m_Table.IsMarked(static_cast<int32_t>(nRow), c)) {
        fg = Inverted(fg);
        bg = Inverted(bg);
    }
    return {fg, bg};
}

void CViewerTableWnd::Reload()
{
    // Row names and the title are measured in the labels' font.
    wxClientDC dc(this);
    dc.SetFont(GetLabelFont());
    m_Table.SetTableRect(GetClientSize().x, [&dc](std::string_view s) {
        return static_cast<int32_t>(dc.GetTextExtent(wxString::FromUTF8(s.data(), s.size())).x);
    });
    SetRowLabelSize(m_Table.HasRowNames() ? std::max(m_Table.GetRowNameWidth(), 24) : 0);
    SetGridLineColour(ToWx(m_Table.GetGridColor()));
    // A column is at least as wide as its header, so long vector names are not cut.
    for (int32_t c = 1; c < m_Table.GetColumns(); ++c) {
        const int nHeader = dc.GetTextExtent(wxString::FromUTF8(m_Table.GetColumnName(c))).x + 10;
        SetColSize(c - 1, std::max(m_Table.GetColumnInfo(c).nWidth, nHeader));
    }
    ForceRefresh();
}
