/*
 * Builds the window for editing one set and keeps it in step with a model that holds the texts,
 * choices, control states and rules. Buttons, radios and the check box go through Act, which
 * settles a pending field check, copies the controls into the model, calls one model method and
 * paints the model back. The pending check itself arrives in PerformAction, and accepting the
 * dialog goes through TransferDataFromWindow, both with the same read, call and show order. The
 * model is held by reference, so it has to outlive the window, and the caller finds the results in
 * it.
 */
#include "ui/sets/ModifySetWx.h"

#include "base/ErrorMsg.h"
#include "platform/UserHooks.h"
#include "scopes/ModifySet.h"
#include "ui/sets/SetDlgIds.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {

using M = CModifySetDlg;

// The model's strings are UTF-8. Bytes that are not valid UTF-8 come out as an empty wxString.
wxString Wx(const std::string& s)
{
    return wxString::FromUTF8(s);
}

/// The choice's entries as the model lists them.
void FillChoice(wxChoice* c, const std::vector<M::SEntry>& entries, int nSel)
{
    wxArrayString items;
    for (const M::SEntry& e : entries)
        items.Add(Wx(e.sText));
    // Set throws away the current selection and rebuilds the list, so it runs only when the
    // entries differ; the selection is therefore applied after it.
    if (c->GetStrings() != items)
        c->Set(items);
    // An index outside the entries clears the choice instead of reaching wx: with 3 entries, 0 to
    // 2 select, while -1 and 3 give wxNOT_FOUND.
    c->SetSelection(nSel >= 0 && nSel < static_cast<int>(entries.size()) ? nSel : wxNOT_FOUND);
}

/// A field that runs the pending check when it gets the focus (radios, choices, lists).
void ChecksOnFocus(wxWindow* w)
{
    w->Bind(wxEVT_SET_FOCUS, [w](wxFocusEvent& e) {
        // Without Skip the control's own focus handling would not run.
        e.Skip();
        // Posted, not called, so that the check runs after the focus change has finished.
        PostPerformAction(w);
    });
}

} // namespace

CModifySetDlgWx::CModifySetDlgWx(wxWindow* pParent, CModifySetDlg& model)
    : CExtDialog(pParent, wxID_ANY, Wx(model.GetCaption())), m_model(model)
{
    // Has to come before the controls are made, because their initial texts, the spin ranges and
    // ShowFields read the model.
    m_model.OnInitDialog();
    const bool bVar = m_model.IsVarSet();
    auto* top = new wxBoxSizer(wxVERTICAL);

    // General: name and data type.
    auto* general = new wxStaticBoxSizer(wxVERTICAL, this, "General");
    // Controls inside a static box sizer are made as children of its box, not of the dialog; the
    // same holds for the other groups.
    wxWindow* gBox = general->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(gBox, wxID_ANY, "&Name:"), 0, wxALIGN_CENTER_VERTICAL);
    m_pName =
        new CExtEdit(gBox, WinId(M::IDC_NAME), Wx(m_model.m_sSetName), wxDefaultPosition, wxSize(260, -1));
    m_pName->SetMaxLength(39);
    m_pName->SetDataType(EXT_EDIT_TEXT);
    grid->Add(m_pName, 1, wxEXPAND);
    grid->Add(new wxStaticText(gBox, WinId(M::IDC_DATATYPE_LABEL), "&Data type:"), 0,
              wxALIGN_CENTER_VERTICAL);
    m_pDataType = new wxChoice(gBox, WinId(M::IDC_DATATYPE));
    grid->Add(m_pDataType, 0);
    general->Add(grid, 0, wxEXPAND | wxALL, 4);
    top->Add(general, 0, wxEXPAND | wxALL, 6);

    // The interval and the special intervals.
    m_pIntervalBox = new wxStaticBoxSizer(wxVERTICAL, this, "Interval");
    // The sizer makes its box without a chosen id. ShowFields looks the box up by this one to set
    // its title.
    m_pIntervalBox->GetStaticBox()->SetId(WinId(M::IDC_INTERVAL_GROUP));
    wxWindow* iBox = m_pIntervalBox->GetStaticBox();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // No length limit: a set keeps every member when the table is saved, and a limit would cut
    // the texts that Update and Select write.
    m_pInterval = new CExtEdit(iBox, WinId(M::IDC_INTERVAL), Wx(m_model.m_sInterval), wxDefaultPosition,
                               wxSize(300, -1));
    m_pInterval->SetMaxLength(0);
    m_pInterval->SetDataType(EXT_EDIT_TEXT);
    row->Add(m_pInterval, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    row->Add(new CExtButton(iBox, WinId(M::IDC_SELECT), "&Select..."), 0, wxALIGN_CENTER_VERTICAL);
    m_pIntervalBox->Add(row, 0, wxEXPAND | wxALL, 4);

    auto* special = new wxStaticBoxSizer(wxVERTICAL, iBox, "Special intervals");
    wxWindow* sBox = special->GetStaticBox();
    // wxRB_GROUP starts a group that the following radios join, the hidden one included. The array
    // index is the value the model keeps in m_nSpecialInterval: 0 all, 1 selected, 2 every.
    m_pRadios[0] =
        new wxRadioButton(sBox, WinId(M::IDC_ALL), "&All", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_pRadios[1] = new wxRadioButton(sBox, WinId(M::IDC_SELECTED), "Sele&cted");
    auto* everyRow = new wxBoxSizer(wxHORIZONTAL);
    m_pRadios[2] = new wxRadioButton(sBox, WinId(M::IDC_EVERY_RADIO), "&Every");
    // The group starts with none of the three checked.
    m_pNoRadio = new wxRadioButton(sBox, wxID_ANY, wxEmptyString);
    // Checking this hidden member is what unchecks the three visible ones. It belongs to the same
    // group but is in no sizer, so it takes no space.
    m_pNoRadio->SetValue(true);
    m_pNoRadio->Hide();
    m_pEvery =
        new CExtEdit(sBox, WinId(M::IDC_EVERY), Wx(m_model.m_sEvery), wxDefaultPosition, wxSize(60, -1));
    m_pEvery->SetDataType(EXT_EDIT_NUM);
    m_pEverySpin =
        new wxSpinButton(sBox, WinId(M::IDC_EVERY_SPIN), wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    // The upper limit is asked for with the lower one as argument, so each spin button gets the
    // limit that fits its own start.
    m_pEverySpin->SetRange(m_model.GetEveryMin(), m_model.GetSpinMax(m_model.GetEveryMin()));
    m_pEverySpin->SetValue(m_model.GetEveryMin());
    m_pFrom = new CExtEdit(sBox, WinId(M::IDC_FROM), Wx(m_model.m_sFrom), wxDefaultPosition, wxSize(60, -1));
    m_pFrom->SetDataType(EXT_EDIT_NUM);
    m_pFromSpin =
        new wxSpinButton(sBox, WinId(M::IDC_FROM_SPIN), wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    m_pFromSpin->SetRange(m_model.GetFromMin(), m_model.GetSpinMax(m_model.GetFromMin()));
    m_pFromSpin->SetValue(m_model.GetFromMin());
    everyRow->Add(m_pRadios[2], 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    everyRow->Add(m_pEvery, 0, wxALIGN_CENTER_VERTICAL);
    everyRow->Add(m_pEverySpin, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    everyRow->Add(new wxStaticText(sBox, WinId(M::IDC_FROM_LABEL), "counting &from"), 0,
                  wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    everyRow->Add(m_pFrom, 0, wxALIGN_CENTER_VERTICAL);
    everyRow->Add(m_pFromSpin, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    everyRow->AddStretchSpacer();
    everyRow->Add(new CExtButton(sBox, WinId(M::IDC_UPDATE), "&Update"), 0, wxALIGN_CENTER_VERTICAL);
    special->Add(m_pRadios[0], 0, wxALL, 3);
    special->Add(m_pRadios[1], 0, wxALL, 3);
    special->Add(everyRow, 0, wxEXPAND | wxALL, 3);
    m_pIntervalBox->Add(special, 0, wxEXPAND | wxALL, 4);
    top->Add(m_pIntervalBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);

    // Effects of a variable set; the category-level sets of a new sample set.
    m_pEffectsBox = new wxStaticBoxSizer(wxVERTICAL, this, "Interaction and square effects");
    m_pEffectsBox->GetStaticBox()->SetId(WinId(M::IDC_EFFECTS_GROUP));
    wxWindow* eBox = m_pEffectsBox->GetStaticBox();
    auto* effRow = new wxBoxSizer(wxHORIZONTAL);
    m_pEffects = new wxListBox(eBox, WinId(M::IDC_EFFECTS), wxDefaultPosition, wxSize(300, 70));
    effRow->Add(m_pEffects, 1, wxEXPAND | wxRIGHT, 6);
    effRow->Add(new CExtButton(eBox, WinId(M::IDC_SELECT_EFFECTS), "Se&lect..."), 0, wxALIGN_TOP);
    m_pEffectsBox->Add(effRow, 0, wxEXPAND | wxALL, 4);
    auto* catRow = new wxBoxSizer(wxHORIZONTAL);
    m_pCatVarSets = new CExtCheckBox(eBox, WinId(M::IDC_CATVARSETS),
                                     "C&reate sample sets from levels in category variable:");
    m_pCatVar = new wxChoice(eBox, WinId(M::IDC_CATVAR), wxDefaultPosition, wxSize(180, -1));
    catRow->Add(m_pCatVarSets, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    catRow->Add(m_pCatVar, 1, wxALIGN_CENTER_VERTICAL);
    m_pEffectsBox->Add(catRow, 0, wxEXPAND | wxALL, 4);
    top->Add(m_pEffectsBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    auto* ok = new CExtButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 6);
    buttons->Add(new CExtButton(this, wxID_CANCEL, "Cancel"), 0);
    top->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizer(top);

    // Moving to one of these posts the pending field check at once, so a simplified interval shows
    // without waiting for a button.
    for (wxWindow* w : {static_cast<wxWindow*>(m_pRadios[0]), static_cast<wxWindow*>(m_pRadios[1]),
                        static_cast<wxWindow*>(m_pRadios[2]), static_cast<wxWindow*>(m_pDataType),
                        static_cast<wxWindow*>(m_pCatVar), static_cast<wxWindow*>(m_pEffects)})
        ChecksOnFocus(w);

    // The index is captured by value, since the handler runs long after the loop. ReadFields does
    // not carry the radios, so OnRadio is the way a click on one reaches the model.
    for (int i = 0; i < 3; ++i)
        m_pRadios[i]->Bind(wxEVT_RADIOBUTTON,
                           [this, i](wxCommandEvent&) { Act([this, i] { m_model.OnRadio(i); }); });
    // Bound on the dialog with the button's id: button events travel up from the static boxes that
    // are the buttons' parents.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Act([this] { m_model.OnUpdate(); }); }, WinId(M::IDC_UPDATE));
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Act([this] { m_model.OnSelect(); }); }, WinId(M::IDC_SELECT));
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Act([this] { m_model.OnSelectEffects(); }); },
        WinId(M::IDC_SELECT_EFFECTS));
    m_pCatVarSets->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        Act([this] { m_model.OnCreateCatVarSets(m_pCatVarSets->GetValue()); });
    });
    // The arrows only rewrite the text. The model gets the number from the edit field at the next
    // ReadFields, not from the spin button.
    m_pEverySpin->Bind(wxEVT_SPIN,
                       [this](wxSpinEvent& e) { m_pEvery->SetText(std::to_string(e.GetPosition())); });
    m_pFromSpin->Bind(wxEVT_SPIN,
                      [this](wxSpinEvent& e) { m_pFrom->SetText(std::to_string(e.GetPosition())); });
    // Typing moves the spin position along, so the next arrow click continues from the typed
    // number and not from an older one.
    m_pEvery->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
        e.Skip();
        SyncSpin(m_pEverySpin, m_pEvery);
    });
    m_pFrom->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
        e.Skip();
        SyncSpin(m_pFromSpin, m_pFrom);
    });

    // A read-only set can be looked at but not accepted: OK is hidden, the cancel button reads
    // Close, and Escape is tied to it. The name and interval stay visible as texts that cannot be
    // edited.
    if (m_model.IsReadOnly()) {
        ok->Hide();
        if (auto* c = FindWindow(wxID_CANCEL))
            c->SetLabel("Close");
        m_pName->SetEditable(false);
        m_pInterval->SetEditable(false);
        SetEscapeId(wxID_CANCEL);
    }
    (void)bVar;
    // Needs every control to exist, as it fills all of them. It comes before Fit so that the
    // window is sized to the controls the model shows.
    ShowFields();
    Fit();
    CentreOnParent();
}

// Moves the spin button to the typed number and leaves the text alone. With a range of 1 to 100,
// typing 250 sets the spin to 100 while the field still reads 250.
void CModifySetDlgWx::SyncSpin(wxSpinButton* pSpin, CExtEdit* pEdit)
{
    const std::string s = pEdit->GetText();
    // An empty field, or one with anything but digits and blanks, keeps the last spin position, so
    // a half-typed entry does not reset it.
    if (s.empty() || s.find_first_not_of("0123456789 ") != std::string::npos)
        return;
    const int32_t n = pEdit->GetLong();
    pSpin->SetValue(std::clamp(n, pSpin->GetMin(), pSpin->GetMax()));
}

// Copies everything the user can type or pick, except the radio choice and the effects, which
// change through model calls. A choice without a selection gives -1, the value FillChoice shows as
// no selection.
void CModifySetDlgWx::ReadFields()
{
    m_model.m_sSetName = m_pName->GetText();
    m_model.m_sInterval = m_pInterval->GetText();
    m_model.m_sEvery = m_pEvery->GetText();
    m_model.m_sFrom = m_pFrom->GetText();
    m_model.m_nDataTypeSel = m_pDataType->GetSelection();
    m_model.m_nCatVarSel = m_pCatVar->GetSelection();
    m_model.m_bCreateCatVarSets = m_pCatVarSets->GetValue();
}

// Paints the whole model onto the window after each model call. Controls are touched only where
// they differ, as far as texts, lists and radios go, which keeps the caret in place and avoids
// needless change events.
void CModifySetDlgWx::ShowFields()
{
    auto setText = [](CExtEdit* e, const std::string& s) {
        if (e->GetText() != s)
            e->SetText(s);
    };
    setText(m_pName, m_model.m_sSetName);
    setText(m_pInterval, m_model.m_sInterval);
    setText(m_pEvery, m_model.m_sEvery);
    setText(m_pFrom, m_model.m_sFrom);
    FillChoice(m_pDataType, m_model.m_DataTypes, m_model.m_nDataTypeSel);
    FillChoice(m_pCatVar, m_model.m_CatVars, m_model.m_nCatVarSel);
    wxArrayString effects;
    for (const std::string& s : m_model.m_Effects)
        effects.Add(Wx(s));
    if (m_pEffects->GetStrings() != effects)
        m_pEffects->Set(effects);
    m_pCatVarSets->SetValue(m_model.m_bCreateCatVarSets);
    for (int i = 0; i < 3; ++i)
        if (m_model.m_nSpecialInterval == i && !m_pRadios[i]->GetValue())
            m_pRadios[i]->SetValue(true);
    // No special interval is a negative value. The visible radios are cleared by checking the
    // hidden one, because a group is changed by checking another member.
    if (m_model.m_nSpecialInterval < 0 && !m_pNoRadio->GetValue())
        m_pNoRadio->SetValue(true);

    for (int id : {M::IDC_NAME, M::IDC_DATATYPE_LABEL, M::IDC_DATATYPE, M::IDC_INTERVAL, M::IDC_SELECT,
                   M::IDC_ALL, M::IDC_SELECTED, M::IDC_EVERY_RADIO, M::IDC_EVERY, M::IDC_EVERY_SPIN,
                   M::IDC_FROM_LABEL, M::IDC_FROM, M::IDC_FROM_SPIN, M::IDC_UPDATE, M::IDC_EFFECTS,
                   M::IDC_SELECT_EFFECTS, M::IDC_CATVARSETS, M::IDC_CATVAR}) {
        wxWindow* w = FindWindow(WinId(id));
        // An id without a window is skipped, so the list may name controls that a dialog does not
        // have.
        if (!w)
            continue;
        // The label made in the constructor stays unless the model has a text of its own for the
        // control.
        if (m_model.HasCtrlText(id) && w->GetLabel() != Wx(m_model.CtrlText(id)))
            w->SetLabel(Wx(m_model.CtrlText(id)));
        w->Show(m_model.IsShown(id));
        w->Enable(m_model.IsEnabled(id));
    }
    for (int id : {M::IDC_INTERVAL_GROUP, M::IDC_EFFECTS_GROUP})
        if (wxWindow* w = FindWindow(WinId(id)); w && m_model.HasCtrlText(id))
            w->SetLabel(Wx(m_model.CtrlText(id)));
    // A sample set's dialog shows neither the effects nor the data type; a variable set's not
    // the category-level sets.
    m_pEffectsBox->GetStaticBox()->Show(m_model.IsShown(M::IDC_EFFECTS) ||
                                        m_model.IsShown(M::IDC_CATVARSETS));
    // Showing, hiding and relabelling change the space the controls need, so the sizers run again
    // afterwards.
    Layout();

    if (m_model.TakeBeep())
        wxBell();
    const M::SFocusRequest f = m_model.TakeFocusRequest();
    // Id 0 means no request. The focus is moved only after the controls were shown and enabled,
    // and only to a text control, as the cast yields null for others.
    if (f.nId != 0)
        if (auto* e = dynamic_cast<wxTextCtrl*>(FindWindow(WinId(f.nId)))) {
            e->SetFocus();
            const long from = f.nFrom, to = f.nTo;
            // The weak reference turns null if the control is destroyed before the deferred call
            // runs.
            wxWeakRef<wxTextCtrl> self(e);
            // Deferred so that the range is set after the focus change, whose own handling may
            // alter the selection.
            CallAfter([self, from, to] {
                if (self)
                    self->SetSelection(from, to);
            });
        }
}

// The common path of the handlers that call the model. An exception is reported here and does not
// leave through the wx event loop; the dialog stays open and the closing ShowFields is skipped.
void CModifySetDlgWx::Act(const std::function<void()>& act)
{
    try {
        // Settles a field the user has just left, so the action works on a checked value. A result
        // of 0 or less drops the action.
        if (OnPerformAction() <= 0)
            return;
        // Read again because no check may have been pending, and then nothing has copied the
        // controls yet.
        ReadFields();
        act();
        ShowFields();
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}

// Runs the check of the field that lost the focus. The ids are window ids, hence WinId in the
// cases. Any other id only reads and shows the fields, and the result is always 1, so this
// override never blocks an action.
int CModifySetDlgWx::PerformAction(int nActionId, bool& bHandled)
{
    bHandled = true;
    ReadFields();
    switch (nActionId) {
    case WinId(M::IDC_INTERVAL):
        m_model.OnKillFocusInterval();
        break;
    case WinId(M::IDC_EVERY):
        m_model.OnKillFocusEvery();
        break;
    case WinId(M::IDC_FROM):
        m_model.OnKillFocusFrom();
        break;
    default:
        break;
    }
    ShowFields();
    return 1;
}

bool CModifySetDlgWx::TransferDataFromWindow()
{
    try {
        ReadFields();
        const bool bOk = m_model.OnOK();
        // Also shown when OnOK refuses, since that is how its corrections, beep and focus request
        // reach the user.
        ShowFields();
        return bOk;
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
        // A failure counts as a refusal, so the entries are not lost.
        return false;
    }
}

// The window lives only for this call; what the user entered remains in the model.
int ShowModifySetDlg(CModifySetDlg& model)
{
    CModifySetDlgWx dlg(ActiveParent(), model);
    return dlg.ShowModal() == wxID_OK ? plat::IDOK : plat::IDCANCEL;
}
