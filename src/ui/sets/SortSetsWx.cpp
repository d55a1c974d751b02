/*
 * Shows the sort sets model as two lists, selected and available, with buttons that move sets
 * between them. Selection changes and button clicks become model calls run by Act, after which
 * ShowModel refills both lists, the button states and the focus from the model. Both lists share
 * the flag m_bShowing, which silences their selection events during that refill. OK closes the
 * dialog only when the model accepts it.
 */
#include "ui/sets/SortSetsWx.h"

#include "base/ErrorMsg.h"
#include "platform/UserHooks.h"
#include "scopes/SortSets.h"
#include "ui/controls/ExtControls.h"
#include "ui/controls/ExtListCtrl.h"
#include "ui/sets/SetDlgIds.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

using S = CSortSamSetsDlg;

} // namespace

CSortSetsDlgWx::CSortSetsDlgWx(wxWindow* pParent, CSortSamSetsDlg& model)
    : wxDialog(pParent, wxID_ANY, wxString::FromUTF8(model.GetCaption()), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_model(model)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* hintBox = new wxStaticBoxSizer(wxVERTICAL, this, wxEmptyString);
    auto* hint = new wxStaticText(
        hintBox->GetStaticBox(), WinId(S::IDC_HINT),
        "Select the sets to sort from the list of available sets or define new sets using the Define Button");
    hint->Wrap(460);
    hintBox->Add(hint, 0, wxALL, 4);
    top->Add(hintBox, 0, wxEXPAND | wxALL, 8);

    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, "&Selected Sets:"), 0, wxBOTTOM, 3);
    m_pSel = new CExtListCtrl(this, WinId(S::IDC_SELECTED), false, false, -99999, 99999, false,
                              wxDefaultPosition, wxSize(200, 180));
    left->Add(m_pSel, 1, wxEXPAND);
    lists->Add(left, 1, wxEXPAND);
    auto* mid = new wxBoxSizer(wxVERTICAL);
    mid->AddStretchSpacer();
    m_pAdd = new wxButton(this, WinId(S::IDC_ADD), "<< &Add");
    m_pRemove = new wxButton(this, WinId(S::IDC_REMOVE), "&Remove >>");
    mid->Add(m_pAdd, 0, wxEXPAND | wxBOTTOM, 6);
    mid->Add(m_pRemove, 0, wxEXPAND);
    mid->AddStretchSpacer();
    lists->Add(mid, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(new wxStaticText(this, wxID_ANY, "A&vailable Sets:"), 0, wxBOTTOM, 3);
    m_pAvail = new CExtListCtrl(this, WinId(S::IDC_AVAILABLE), false, false, -99999, 99999, false,
                                wxDefaultPosition, wxSize(200, 180));
    right->Add(m_pAvail, 1, wxEXPAND);
    right->Add(new wxButton(this, WinId(S::IDC_DEFINE), "&Define"), 0, wxALIGN_RIGHT | wxTOP, 6);
    lists->Add(right, 1, wxEXPAND);
    top->Add(lists, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0);
    top->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);

    // The columns must exist before the first ShowModel, which adds rows of two cells and sets the
    // width of column 1. The 70 for that column is only a start value, replaced on the first
    // redraw.
    for (CExtListCtrl* l : {m_pSel, m_pAvail})
        l->SetupColumns({"Name", "Interval"}, {70, 70});

    // Makes the handler for one list. The returned lambda captures the list and its side by value,
    // because it outlives this constructor's locals.
    auto selHandler = [this](CExtListCtrl* l, bool bAvail) {
        return [this, l, bAvail](wxListEvent&) {
            if (m_bShowing)
                return;
            // Taken from the list and not from the event, so selecting and deselecting share one
            // path; a negative row tells the model that nothing is selected.
            const int r = l->GetNextSelectedItem(-1);
            Act([this, r, bAvail] {
                if (bAvail)
                    m_model.OnAvailItemChanged(r);
                else
                    m_model.OnSelItemChanged(r);
            });
        };
    };
    m_pAvail->Bind(wxEVT_LIST_ITEM_SELECTED, selHandler(m_pAvail, true));
    m_pAvail->Bind(wxEVT_LIST_ITEM_DESELECTED, selHandler(m_pAvail, true));
    m_pSel->Bind(wxEVT_LIST_ITEM_SELECTED, selHandler(m_pSel, false));
    m_pSel->Bind(wxEVT_LIST_ITEM_DESELECTED, selHandler(m_pSel, false));
    m_pAdd->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Act([this] { m_model.OnAdd(); }); });
    m_pRemove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Act([this] { m_model.OnRemove(); }); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Act([this] { m_model.OnDefine(); }); }, WinId(S::IDC_DEFINE));
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // Starts as false so that an exception inside OnOK, which Act catches, counts as a
            // refusal. The dialog then stays open, already redrawn with the model's current state.
            bool bOk = false;
            Act([this, &bOk] { bOk = m_model.OnOK(); });
            if (bOk)
                EndModal(wxID_OK);
        },
        wxID_OK);

    // Comes last because the redraw that follows needs both lists, their columns and the buttons.
    Act([this] { m_model.OnInitDialog(); });
    CentreOnParent();
}

// Runs one model call, reports an exception it throws and redraws in either case, so the lists
// follow the model even when the call stopped halfway.
void CSortSetsDlgWx::Act(const std::function<void()>& act)
{
    try {
        act();
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
    ShowModel();
}

void CSortSetsDlgWx::ShowModel()
{
    m_bShowing = true;
    // A client DC does not have to start with the control's font. Without this the texts would be
    // measured in another font than the list draws them in.
    wxClientDC dc(m_pAvail);
    dc.SetFont(m_pAvail->GetFont());
    // The model works out the width of the interval column but knows no fonts, so it gets a
    // function that measures a text in pixels. Both lists use the one result.
    const int w = m_model.IntervalColumnWidth(
        [&dc](const std::string& s) { return dc.GetTextExtent(wxString::FromUTF8(s)).x; });
    auto fill = [w](CExtListCtrl* l, const std::vector<S::SRow>& rows, int nSel) {
        l->Freeze();
        l->DeleteAllRows();
        for (const S::SRow& r : rows)
            l->AddRow({r.sName, r.sInterval});
        // The interval width is set before ReshapeColumns, so the reshaping works with the current
        // width and not the one of the previous rows.
        l->SetColumnWidth(1, w);
        l->ReshapeColumns();
        // Drops selected rows other than the model's; with a negative nSel all of them are cleared
        // and none is selected afterwards.
        for (int r = l->GetNextSelectedItem(-1); r >= 0; r = l->GetNextSelectedItem(r))
            if (r != nSel)
                l->SetItemState(r, 0, wxLIST_STATE_SELECTED);
        if (nSel >= 0)
            l->SelectItem(nSel);
        l->Thaw();
    };
    fill(m_pAvail, m_model.GetAvailRows(), m_model.GetAvailSel());
    fill(m_pSel, m_model.GetSelRows(), m_model.GetSelSel());
    m_pAdd->Enable(m_model.IsAddEnabled());
    m_pRemove->Enable(m_model.IsRemoveEnabled());
    // Zero means no request, and the focus stays where it is. Any value other than the id of the
    // available list sends the focus to the selected list. This waits until both lists are filled
    // and the buttons are set.
    if (const int f = m_model.TakeFocusRequest(); f != 0)
        (f == S::IDC_AVAILABLE ? m_pAvail : m_pSel)->SetFocus();
    m_bShowing = false;
}

// The caller sees only the platform's OK or Cancel code; what the user chose stays in the model,
// which has to outlive this call.
int ShowSortSetsDlg(CSortSamSetsDlg& model)
{
    CSortSetsDlgWx dlg(ActiveParent(), model);
    return dlg.ShowModal() == wxID_OK ? plat::IDOK : plat::IDCANCEL;
}
