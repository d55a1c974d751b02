/*
 * Shows one report row per curve of a pane and sizes the columns to their text. The bar
 * constructed last registers itself in a function-local static, so other code can reach it through
 * Current() without being handed a pointer. ShowPane rebuilds the whole list on each call, so no
 * row outlives the pane it describes. A right click on the panel or its list ends in OnRightDown,
 * which offers the close menu unless the bar floats.
 */
#include "ui/viewer/PlotIdentBarWx.h"

#include "plotting/Plot.h"
#include "viewing/ResultPanes.h"

#include <wx/aui/framemanager.h>
#include <wx/dcclient.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

// Returns a reference to the pointer, so the constructor and destructor write the same slot that
// Current() reads.
CPlotIdentBarWx*& CurrentBar()
{
    static CPlotIdentBarWx* p = nullptr;
    return p;
}

} // namespace

CPlotIdentBarWx* CPlotIdentBarWx::Current()
{
    return CurrentBar();
}

CPlotIdentBarWx::CPlotIdentBarWx(wxWindow* pParent, wxWindowID id)
    : wxPanel(pParent, id, wxDefaultPosition, wxSize(300, 90))
{
    SetName("Plot Identification");
    SetLabel("Plot Identification");
    m_pList = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxLC_REPORT | wxBORDER_SIMPLE | wxLC_SINGLE_SEL);
    m_pList->SetName("identification");
    m_pList->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_MENU));
    m_pList->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    for (int32_t k = 0; k < kPlotIdentColumns; ++k)
        m_pList->InsertColumn(k, PlotIdentColumnTitle(k), wxLIST_FORMAT_LEFT, 50);
    // A margin of 4 dialog units left and right and 3 above and below.
    auto* s = new wxBoxSizer(wxVERTICAL);
    const wxSize m = ConvertDialogToPixels(wxSize(4, 3));
    s->Add(m_pList, 1, wxEXPAND | wxLEFT | wxRIGHT, m.x);
    s->InsertSpacer(0, m.y);
    s->AddSpacer(m.y);
    SetSizer(s);
    Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent&) { OnRightDown(); });
    // Mouse events do not propagate from a child window to its parent, so the panel's binding
    // alone would miss clicks on the list.
    m_pList->Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent&) { OnRightDown(); });
    m_pList->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, [this](wxListEvent&) { OnRightDown(); });
    CurrentBar() = this;
}

CPlotIdentBarWx::~CPlotIdentBarWx()
{
    // A bar made later may already have taken the slot; destroying an older one must not clear it.
    if (CurrentBar() == this)
        CurrentBar() = nullptr;
}

void CPlotIdentBarWx::ShowPane(const CSubView* pPane)
{
    m_pList->DeleteAllItems();
    if (!pPane)
        return;
    const std::vector<SPlotIdentRow> rows = PlotIdentRows(*pPane);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Inserting the item fills column 0, so the loop below starts at column 1.
        const long n = m_pList->InsertItem(static_cast<long>(i), wxString::FromUTF8(rows[i].sCurve));
        if (n < 0)
            continue;
        for (int32_t k = 1; k < kPlotIdentColumns; ++k)
            m_pList->SetItem(n, k, wxString::FromUTF8(PlotIdentCell(rows[i], k)));
    }
    // Each column as wide as its widest cell (at least 40), plus two of the widest character.
    wxClientDC dc(m_pList);
    dc.SetFont(m_pList->GetFont());
    // With a character width of 7 this adds 28 pixels, so the narrowest column is 68.
    const int extra = 2 * dc.GetCharWidth() * 2;
    for (int32_t k = 0; k < kPlotIdentColumns; ++k) {
        int w = 40;
        for (const SPlotIdentRow& r : rows)
            w = std::max(w, dc.GetTextExtent(wxString::FromUTF8(PlotIdentCell(r, k))).x);
        m_pList->SetColumnWidth(k, w + extra);
    }
}

bool CPlotIdentBarWx::IsFloating()
{
    wxAuiManager* mgr = wxAuiManager::GetManager(this);
    if (!mgr)
        return false;
    // For a window the manager does not hold, GetPane returns an invalid pane info, which IsOk()
    // rejects.
    const wxAuiPaneInfo& pane = mgr->GetPane(this);
    return pane.IsOk() && pane.IsFloating();
}

void CPlotIdentBarWx::OnRightDown()
{
    // A floating bar closes by its own window's button: no menu.
    if (IsFloating())
        return;
    wxMenu menu;
    constexpr int ID_BAR_CLOSE = 8;
    menu.Append(ID_BAR_CLOSE, "&Close");
    if (GetPopupMenuSelectionFromUser(menu) == ID_BAR_CLOSE) {
        // A set callback replaces Hide() altogether, so it has to hide the bar itself.
        if (m_onClose)
            m_onClose();
        else
            Hide();
    }
}
