/*
 * Builds the modal grid dialog and plugs it into the core's hooks for grid dialogs and grid
 * selectors. The constructor lays the window out and sizes it before it attaches the caller's
 * renderer, since the column widths and scroll bars are worked out on that renderer. A single help
 * hook serves both the dialog's Help button and ShowEditorDialogHelp.
 */
#include "ui/editor/EditorDlgWx.h"

#include "base/ErrorMsg.h"
#include "base/HelpHook.h"
#include "grid/GridSelector.h"
#include "scopes/ScopeDlgs.h"
#include "scopes/ScopeInfo.h"
#include "ui/controls/ExtControls.h"
#include "ui/editor/GridWnd.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <exception>

namespace {

constexpr int32_t kDialogId = 9012;

CHelpHook& Help()
{
    // Created at first use, so it does not depend on the order in which static objects are
    // initialised.
    static CHelpHook hook;
    return hook;
}

} // namespace

void SetEditorDlgHelp(std::function<void(int32_t nContext)> help)
{
    Help().Set(std::move(help));
}

bool ShowEditorDialogHelp(int32_t nDialogId)
{
    return Help().Show(HelpContextOfDialog(nDialogId));
}

CEditorDlg::CEditorDlg(wxWindow* pParent, CGridDlgRenderer& renderer)
    : wxDialog(pParent, wxID_ANY, "Editor", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_renderer(renderer)
{
    SetName("Editor");
    SetTitle(wxString::FromUTF8(GridDlgCaption(*renderer.GetGridData())));
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_pEditorWnd = new CEditorWnd(this, true);
    m_pEditorWnd->SetMinSize(FromDIP(wxSize(200, 90)));
    top->Add(m_pEditorWnd, 1, wxEXPAND);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* current = new wxButton(this, wxID_ANY, "&Current:");
    row->Add(current, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    m_pCurrent = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    row->Add(m_pCurrent, 1, wxALIGN_CENTER_VERTICAL);
    top->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(10));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, FromDIP(6));
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxRIGHT, FromDIP(6));
    // Tested once, while the dialog is built: a help function set later adds no button to a dialog
    // that is already open.
    if (Help().IsSet()) {
        buttons->Add(new wxButton(this, wxID_HELP, "Help"));
        Bind(
            wxEVT_BUTTON, [](wxCommandEvent&) { Help().Show(HelpContextOfDialog(kDialogId)); }, wxID_HELP);
    }
    top->Add(buttons, 0, wxALL, FromDIP(10));
    SetSizerAndFit(top);
    // Room for the grid at the start; smaller sizes keep the rows below it.
    SetSize(FromDIP(wxSize(600, 420)));

    m_pEditorWnd->SetGridRenderer(&m_renderer, nullptr);
    CGridController& c = m_pEditorWnd->Controller();
    c.UpdateRowNoWidth(false);
    // Columns count from 1, so the last one is GetNumCols() itself; a renderer without columns
    // skips the loop.
    for (int32_t n = 1; n <= m_renderer.GetNumCols(); ++n)
        c.AdjustColWidth(n, false);
    c.UpdateScrollBars();
    current->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        try {
            OnCurrent();
        } catch (...) {
            // The failure is reported here so that no exception leaves a wx event handler; the
            // dialog stays open.
            ReportCaughtException("Unable to proceed", std::current_exception());
        }
    });
    // Closing the window is Cancel.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { EndModal(wxID_CANCEL); });
    CentreOnParent();
}

void CEditorDlg::OnCurrent()
{
    // ChangeValue, unlike SetValue, sends no text event.
    m_pCurrent->ChangeValue(wxString::FromUTF8(GridDlgCurrentText(m_renderer)));
}

void InstallEditorDlgWx()
{
    // The parent travels through the core as void* and must really be a wxWindow; null falls back
    // to ActiveParent(). Any way of ending the dialog other than OK returns false.
    SetGridDlgRunner([](CGridDlgRenderer& renderer, void* pParent) {
        auto* p = static_cast<wxWindow*>(pParent);
        CEditorDlg dlg(p ? p : ActiveParent(), renderer);
        return dlg.ShowModal() == wxID_OK;
    });
    SetGridSelectorRunner(&RunGridSelectorRequest);
}
