#include "ui/viewer/ViewerTableWx.h"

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
} // namespace

CViewerTableWnd::CViewerTableWnd(wxWindow* pParent, CViewerTable& table)
    : wxListCtrl(pParent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_HRULES | wxLC_VRULES | wxLC_SINGLE_SEL),
      m_Table(table)
{
    SetName("viewerTable");
    m_Table.SetSystemColors(FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)),
                            FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)),
                            FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)));
    SetFont(wxFont(wxFontInfo(9).Family(wxFONTFAMILY_TELETYPE)));
    Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) {
        const int32_t c = ModelColumn(e.GetColumn());
        if (c == 0)
            m_Table.OnTitleClick();
        else
            m_Table.OnHeaderClick(c);
        Refresh();
    });
    // Rows are not selected.
    Bind(wxEVT_LIST_ITEM_SELECTED,
         [this](wxListEvent& e) { SetItemState(e.GetIndex(), 0, wxLIST_STATE_SELECTED); });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        Reload();
    });
    Reload();
}

int32_t CViewerTableWnd::ModelColumn(long nListColumn) const
{
    return static_cast<int32_t>(nListColumn) + (m_Table.HasRowNames() ? 0 : 1);
}

void CViewerTableWnd::Reload()
{
    m_Table.SetTableRect(GetClientSize().x, [this](std::string_view s) {
        return static_cast<int32_t>(GetTextExtent(wxString::FromUTF8(s.data(), s.size())).x);
    });
    const int32_t first = m_Table.HasRowNames() ? 0 : 1;
    const int32_t nCols = m_Table.GetColumns() - first;
    if (GetColumnCount() != nCols) {
        DeleteAllColumns();
        for (int32_t c = 0; c < nCols; ++c)
            AppendColumn("");
    }
    for (int32_t c = 0; c < nCols; ++c) {
        const int32_t m = c + first;
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_FORMAT);
        item.SetText(wxString::FromUTF8(m_Table.GetColumnName(m)));
        item.SetAlign(m_Table.GetColumnInfo(m).nFormat == 0 ? wxLIST_FORMAT_LEFT : wxLIST_FORMAT_CENTRE);
        SetColumn(c, item);
        SetColumnWidth(c, m == 0 ? m_Table.GetRowNameWidth() : m_Table.GetColumnInfo(m).nWidth);
    }
    SetItemCount(m_Table.GetRows());
    Refresh();
}

wxString CViewerTableWnd::OnGetItemText(long item, long column) const
{
    return wxString::FromUTF8(m_Table.GetCellText(static_cast<int32_t>(item), ModelColumn(column)));
}

wxItemAttr* CViewerTableWnd::OnGetItemColumnAttr(long item, long column) const
{
    const int32_t c = ModelColumn(column);
    wxColour fg =
        c == 0 ? wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT) : ToWx(m_Table.GetColumnColor(c));
    wxColour bg = c == 0 ? wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE) : ToWx(m_Table.GetBkColor());
    if (m_Table.IsMarked(static_cast<int32_t>(item), c)) {
        fg = Inverted(fg);
        bg = Inverted(bg);
    }
    m_Attr.SetTextColour(fg);
    m_Attr.SetBackgroundColour(bg);
    return &m_Attr;
}
