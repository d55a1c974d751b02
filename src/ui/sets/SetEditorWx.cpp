/*
 * Shows the set editor model in a wx dialog and turns user input into calls on that model. The
 * constructor builds the controls, binds their events and then initialises the model. List, combo
 * and side button events go through Act, which runs one model call and then has ShowModel copy the
 * whole model state back to the window. The window therefore holds no state of its own beyond
 * m_bShowing, which stops the redraw from being taken for user input. OK and Cancel call the model
 * directly and end the modal loop.
 */
#include "ui/sets/SetEditorWx.h"

#include "base/ErrorMsg.h"
#include "platform/UserHooks.h"
#include "scopes/ScopeDlgs.h"
#include "scopes/SetEditor.h"
#include "ui/controls/Controls.h"
#include "ui/controls/ExtControls.h"
#include "ui/controls/ExtListCtrl.h"
#include "ui/sets/ScopeDlgsWx.h"
#include "ui/sets/SetDlgIds.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <functional>

namespace {

using E = CSetEditorDlg;

wxString Wx(const std::string& s)
{
    return wxString::FromUTF8(s);
}

// Makes the combo match the entries and selects nSel. An index outside the list clears the
// selection: with 2 entries, 1 selects the second, while 2 or -1 gives wxNOT_FOUND.
void FillChoice(wxChoice* c, const std::vector<E::SEntry>& entries, int nSel)
{
    wxArrayString items;
    for (const E::SEntry& e : entries)
        items.Add(Wx(e.sText));
    // Runs after every model call, so the items are replaced only when they differ. This leaves
    // the combo undisturbed when just the selection moved.
    if (c->GetStrings() != items)
        c->Set(items);
    c->SetSelection(nSel >= 0 && nSel < static_cast<int>(entries.size()) ? nSel : wxNOT_FOUND);
}

} // namespace

CSetEditorDlgWx::CSetEditorDlgWx(wxWindow* pParent, CSetEditorDlg& model)
    : wxDialog(pParent, wxID_ANY, "Set Editor", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_model(model)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* text = new wxStaticText(
        this, wxID_ANY,
        "There are two categories of sets for each vector orientation (samples/variables). The predefined "
        "sets "
        "are maintained automatically by the program and can not be modified or removed by the user. The "
        "userdefined sets, however, can be freely manipulated.");
    text->Wrap(440);
    top->Add(text, 0, wxALL, 8);

    auto* combos = new wxBoxSizer(wxHORIZONTAL);
    combos->Add(new wxStaticText(this, wxID_ANY, "&Show sets of type:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
                6);
    m_pType = new wxChoice(this, WinId(E::IDC_TYPE));
    m_pOrientation = new wxChoice(this, WinId(E::IDC_ORIENTATION));
    combos->Add(m_pType, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    combos->Add(m_pOrientation, 1, wxALIGN_CENTER_VERTICAL);
    top->Add(combos, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* body = new wxBoxSizer(wxHORIZONTAL);
    m_pList = new CExtListCtrl(this, WinId(E::IDC_LIST), false, false, 0, 0, false, wxDefaultPosition,
                               wxSize(440, 220));
    body->Add(m_pList, 1, wxEXPAND | wxRIGHT, 6);
    auto* side = new wxBoxSizer(wxVERTICAL);
    m_pAdd = new wxButton(this, WinId(E::IDC_ADD), "&Add...");
    m_pRemove = new wxButton(this, WinId(E::IDC_REMOVE), "&Remove");
    m_pProperties = new wxButton(this, WinId(E::IDC_PROPERTIES), "&Properties");
    side->Add(m_pAdd, 0, wxEXPAND | wxBOTTOM, 4);
    side->Add(m_pRemove, 0, wxEXPAND | wxBOTTOM, 10);
    side->Add(m_pProperties, 0, wxEXPAND);
    body->Add(side, 0);
    top->Add(body, 1, wxEXPAND | wxALL, 8);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_HELP, "Help"), 0);
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(top);

    // The default widths, widened where this font needs more room for a title.
    const char* titles[] = {"Name", "Data Type", "Size", "Interval"};
    int widths[4];
    // Each of the first three columns gets the larger of its default and its title plus 16 pixels:
    // a default of 60 with a 50 pixel title becomes 66. The last column keeps its default.
    for (int c = 0; c < 4; ++c)
        widths[c] = std::max(E::kColWidths[c], c < 3 ? m_pList->GetTextExtent(titles[c]).x + 16 : 0);
    // These two columns must also hold their cell texts, so a sample text is measured for each
    // besides the title.
    widths[1] = std::max(widths[1], m_pList->GetTextExtent("Non-Spectra").x + 16);
    widths[2] = std::max(widths[2], m_pList->GetTextExtent("9999+999").x + 16);
    // The model has to learn the widened values before the first ShowModel, because that copies
    // the model's widths onto the list and would otherwise undo the widening.
    m_model.SetInitialColWidths(widths[0], widths[1], widths[2]);
    m_pList->SetupColumns({titles[0], titles[1], titles[2], titles[3]},
                          {widths[0], widths[1], widths[2], widths[3]},
                          {wxLIST_FORMAT_LEFT, wxLIST_FORMAT_LEFT, wxLIST_FORMAT_RIGHT, wxLIST_FORMAT_LEFT});
    m_pList->ReshapeColumns();

    m_pType->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        Act([this] { m_model.OnSelChangeType(m_pType->GetSelection()); });
    });
    m_pOrientation->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        Act([this] { m_model.OnSelChangeOrientation(m_pOrientation->GetSelection()); });
    });
    // Deselection is handled like selection: the row is read from the list and not from the event,
    // so the model hears what is selected now, or a negative index for nothing. Events raised
    // while ShowModel rebuilds the rows are dropped, since they would come back as user choices
    // and start another redraw.
    auto onSel = [this](wxListEvent&) {
        if (!m_bShowing)
            Act([this] { m_model.OnItemChanged(m_pList->GetNextSelectedItem(-1)); });
    };
    m_pList->Bind(wxEVT_LIST_ITEM_SELECTED, onSel);
    m_pList->Bind(wxEVT_LIST_ITEM_DESELECTED, onSel);
    // A double click (or Enter) on a row shows its properties.
    m_pList->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) {
        // Activating a row does not pass through the button, so its enabled state has to be
        // checked here.
        if (m_model.IsPropertiesEnabled())
            Act([this] { m_model.OnButtonModify(); });
    });
    m_pAdd->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Act([this] { m_model.OnButtonAdd(); }); });
    m_pRemove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Act([this] { m_model.OnButtonDelete(); }); });
    m_pProperties->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Act([this] { m_model.OnButtonModify(); }); });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            m_model.OnOK();
            EndModal(wxID_OK);
        },
        wxID_OK);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // An exception from the model is reported but does not keep the dialog open: EndModal
            // runs either way.
            try {
                m_model.OnCancel();
            } catch (...) {
                ReportCaughtException("Unable to proceed", std::current_exception());
            }
            EndModal(wxID_CANCEL);
        },
        wxID_CANCEL);

    // Help (and F1, which presses it): the book at the dialog's topic.
    const int32_t nHelp = HelpContextOfDialog(E::IDD);
    Bind(
        wxEVT_BUTTON, [nHelp](wxCommandEvent&) { ShowScopeDlgHelp(nHelp); }, wxID_HELP);

    // Must come after the controls, columns and bindings are set up, because Act ends in
    // ShowModel, which touches all the controls kept in members.
    Act([this] { m_model.OnInitDialog(); });
    CentreOnParent();
}

// Runs one model call and redraws. The redraw also follows an exception, so the window shows
// whatever state the model was left in after the failed call. Code that changes the model from an
// event should go through here, or the window falls out of step.
void CSetEditorDlgWx::Act(const std::function<void()>& act)
{
    try {
        act();
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
    ShowModel();
}

void CSetEditorDlgWx::ShowModel()
{
    m_bShowing = true;
    FillChoice(m_pType, m_model.GetTypeEntries(), m_model.GetTypeSel());
    FillChoice(m_pOrientation, m_model.GetOrientationEntries(), m_model.GetOrientationSel());
    m_pList->Freeze();
    // Only the first three widths are kept by the model; the Interval column is left alone.
    for (int c = 0; c < 3; ++c)
        if (m_pList->GetColumnWidth(c) != m_model.GetColWidth(c))
            m_pList->SetColumnWidth(c, m_model.GetColWidth(c));
    // The rows are rebuilt from scratch in the model's order, so a row index means the same set in
    // the list and in the model.
    m_pList->DeleteAllRows();
    for (const E::SRow& r : m_model.GetRows())
        m_pList->AddRow({r.sName, r.sDataType, r.sSize, r.sInterval});
    const int nSel = m_model.GetSelectedRow();
    // Clears any selection the list holds apart from the model's row. The search goes on from r,
    // so clearing r on the way does not disturb the walk.
    for (int r = m_pList->GetNextSelectedItem(-1); r >= 0; r = m_pList->GetNextSelectedItem(r))
        if (r != nSel)
            m_pList->SetItemState(r, 0, wxLIST_STATE_SELECTED);
    if (nSel >= 0) {
        m_pList->SelectItem(nSel);
        m_pList->EnsureVisible(nSel);
    }
    m_pList->Thaw();
    m_pAdd->Enable(m_model.IsAddEnabled());
    m_pRemove->Enable(m_model.IsRemoveEnabled());
    m_pProperties->Enable(m_model.IsPropertiesEnabled());
    m_bShowing = false;
}

int ShowSetEditorDlg(CSetEditorDlg& model)
{
    // The model carries its parent as a plain window pointer. When it is null the active window
    // becomes the parent, so the dialog still has an owner.
    auto* pParent = static_cast<wxWindow*>(model.GetParentWindow());
    CSetEditorDlgWx dlg(pParent ? pParent : ActiveParent(), model);
    return dlg.ShowModal() == wxID_OK ? plat::IDOK : plat::IDCANCEL;
}
