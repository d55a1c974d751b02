/*
 * Keeps a dialog window and its model in step, for dialogs that derive from it. The Add functions
 * create native controls and enter them in two maps between control ids and windows; their
 * handlers pass user actions to the model by id. ShowState then copies the model's state back into
 * the controls, with m_bShowing raised so that events caused by the copying are not taken for user
 * actions. A derived constructor builds its controls first and calls Finish last. Leaving a field
 * and pressing OK both ask the model, and a refusal brings the focus back to the field at fault.
 */
#include "ui/editdlgs/EditDlgWx.h"

#include "base/ErrorMsg.h"
#include "base/HelpHook.h"
#include "scopes/ScopeDlgs.h"
#include "ui/controls/Controls.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

// A local static is made on first use, so the hook exists however early SetEditDlgHelp is called.
CHelpHook& Help()
{
    static CHelpHook hook;
    return hook;
}

wxString Wx(const std::string& s)
{
    return wxString::FromUTF8(s);
}

/// The native spin stays in the middle of a wide range so both arrows always work.
constexpr int kSpinRange = 100000;

} // namespace

void SetEditDlgHelp(std::function<void(int32_t)> help)
{
    Help().Set(std::move(help));
}

wxWindow* EditDlgParent(const CEditScopeDlg& model)
{
    if (model.pParentWindow)
        return static_cast<wxWindow*>(model.pParentWindow);
    if (model.pScopeInfo && model.pScopeInfo->GetParentWindow())
        return static_cast<wxWindow*>(model.pScopeInfo->GetParentWindow());
    return ActiveParent();
}

CEditDlgWx::CEditDlgWx(wxWindow* pParent, CEditScopeDlg& model)
    : CExtDialog(pParent, wxID_ANY, Wx(model.GetCaption())), m_model(model)
{
    SetName(std::to_string(model.GetDialogId()));
    auto* left = new wxBoxSizer(wxVERTICAL);
    // A model without either set combo gets no scope box. The combo pointers then stay null, which
    // is why later uses test them.
    if (model.HasSamCombo() || model.HasVarCombo()) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Scope");
        auto* grid = new wxFlexGridSizer(3, FromDIP(4), FromDIP(6));
        grid->AddGrowableCol(1);
        if (model.HasSamCombo())
            m_pSamCombo = static_cast<CSetComboBox*>(AddScopeRow(box->GetStaticBox(), grid,
                                                                 "&Samples:", IDC_EDLG_SAMSET_COMBO,
                                                                 "&Define...", IDC_EDLG_DEFINE_SAMSET));
        if (model.HasVarCombo())
            m_pVarCombo = static_cast<CSetComboBox*>(AddScopeRow(box->GetStaticBox(), grid,
                                                                 "&Variables:", IDC_EDLG_VARSET_COMBO,
                                                                 "D&efine...", IDC_EDLG_DEFINE_VARSET));
        box->Add(grid, 0, wxEXPAND | wxALL, FromDIP(6));
        left->Add(box, 0, wxEXPAND | wxBOTTOM, FromDIP(6));
    }
    m_pParams = new wxBoxSizer(wxVERTICAL);
    left->Add(m_pParams, 1, wxEXPAND);

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    m_pButtons = buttons;
    auto* ok = new CExtButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxEXPAND | wxBOTTOM, FromDIP(4));
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxEXPAND | wxBOTTOM, FromDIP(4));
    buttons->Add(new wxButton(this, wxID_HELP, "Help"), 0, wxEXPAND);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(left, 1, wxEXPAND | wxALL, FromDIP(8));
    top->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, FromDIP(8));
    SetSizer(top);

    // The base's handler has to go, or OK could close the window without asking the model. Unbind
    // finds it only by the same event, method, object and id it was bound with; a mismatch just
    // returns false.
    Unbind(wxEVT_BUTTON, &CExtDialog::OnOK, static_cast<CExtDialog*>(this), wxID_OK);
    Bind(wxEVT_BUTTON, &CEditDlgWx::OnOkButton, this, wxID_OK);
    // Help (and F1, which presses it) opens the dialog's own topic.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Help().Show(HelpContextOfDialog(m_model.GetDialogId())); },
        wxID_HELP);
}

// The child controls are destroyed later, by the base destructor, so the combos are detached from
// the model while both still exist. The scope gets back the parent it had before Finish, so it
// keeps no pointer to this window, and with nested dialogs the outer one becomes the parent again.
CEditDlgWx::~CEditDlgWx()
{
    if (m_pSamCombo)
        m_pSamCombo->BindModel(nullptr);
    if (m_pVarCombo)
        m_pVarCombo->BindModel(nullptr);
    if (m_model.pScopeInfo)
        m_model.pScopeInfo->SetParentWindow(m_pOldScopeParent);
}

wxWindow* CEditDlgWx::AddScopeRow(wxWindow* pBox, wxSizer* pSizer, const char* sLabel, int32_t nComboId,
                                  const char* sDefine, int32_t nDefineId)
{
    pSizer->Add(new wxStaticText(pBox, wxID_ANY, sLabel), 0, wxALIGN_CENTER_VERTICAL);
    auto* combo = new CSetComboBox(pBox, wxID_ANY, wxDefaultPosition, wxSize(FromDIP(260), -1));
    combo->InitColumns();
    Register(nComboId, combo);
    pSizer->Add(combo, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    combo->Bind(wxEVT_COMBOBOX, [this, combo, nComboId](wxCommandEvent& e) {
        // Lets the combo's other handlers for this event run too.
        e.Skip();
        Act([&] { m_model.OnSetComboChange(nComboId, combo->GetSelection()); });
    });
    auto* define = new CExtButton(pBox, wxID_ANY, sDefine);
    Register(nDefineId, define);
    define->Bind(wxEVT_BUTTON, [this, nDefineId](wxCommandEvent&) {
        // Does the work of Act by hand because a failure here has its own message.
        try {
            m_model.OnDefine(nDefineId);
        } catch (...) {
            ReportCaughtException("Unable to launch set editor", std::current_exception());
        }
        ShowState();
    });
    pSizer->Add(define, 0, wxALIGN_CENTER_VERTICAL);
    return combo;
}

// The windows are created with wxID_ANY, so the model's ids live in these maps and not in
// wxWidgets. Id 0 must not be registered: ControlOf returns 0 for an unknown window.
void CEditDlgWx::Register(int32_t nId, wxWindow* w)
{
    w->SetName(std::to_string(nId));
    m_windows[nId] = w;
    m_ids[w] = nId;
    // True for edits and for combos with an edit part, the controls that can hold a selection.
    if (dynamic_cast<wxTextEntry*>(w)) {
        // If the focus arrives after the selection was made, the selection is made again, queued
        // so that it follows the toolkit's own handling of the focus.
        w->Bind(wxEVT_SET_FOCUS, [this, w](wxFocusEvent& e) {
            e.Skip();
            if (m_pendingField.get() == w)
                CallAfter([this] { ApplyPendingSelection(); });
        });
        // The refusal's selection holds until the field is left.
        w->Bind(wxEVT_KILL_FOCUS, [this, w](wxFocusEvent& e) {
            e.Skip();
            if (m_pendingField.get() == w)
                m_pendingField = nullptr;
        });
    }
}

wxWindow* CEditDlgWx::Window(int32_t nId) const
{
    auto it = m_windows.find(nId);
    return it == m_windows.end() ? nullptr : it->second;
}

int32_t CEditDlgWx::ControlOf(const wxWindow* w) const
{
    auto it = m_ids.find(w);
    return it == m_ids.end() ? 0 : it->second;
}

// The early return stops a change made by ShowState from reaching the model as a user action and
// starting ShowState again. After an exception the state is still shown, since the action may have
// changed part of the model before it failed.
template <class F>
void CEditDlgWx::Act(F f)
{
    if (m_bShowing)
        return;
    try {
        f();
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
    ShowState();
    ApplyFocus();
}

wxStaticBoxSizer* CEditDlgWx::AddGroup(wxSizer* pTo, const wxString& sLabel, wxWindow* pParent, int32_t nId)
{
    auto* box = new wxStaticBoxSizer(wxVERTICAL, pParent ? pParent : this, sLabel);
    // With an id the model can disable or hide the group's box; ShowState does not set its label.
    if (nId)
        Register(nId, box->GetStaticBox());
    pTo->Add(box, 0, wxEXPAND | wxBOTTOM, FromDIP(6));
    return box;
}

CExtEdit* CEditDlgWx::AddEdit(wxWindow* pParent, int32_t nId, int nWidth, bool bDigits, bool bReadOnly)
{
    auto* e = new CExtEdit(pParent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(FromDIP(nWidth), -1),
                           bReadOnly ? wxTE_READONLY : 0);
    if (bDigits)
        e->SetLegalChars("0123456789", true);
    else
        e->SetMaxLength(0); // names and expressions of any length (the base keeps numbers short)
    if (bReadOnly)
        e->SetRequestOnLeave(false);
    Register(nId, e);
    if (!bReadOnly)
        e->Bind(wxEVT_TEXT, [this, e, nId](wxCommandEvent&) {
            // Not done through Act, because Act would also serve a focus request and could move
            // the focus while the user is typing.
            if (m_bShowing)
                return;
            const std::string s = e->GetValue().utf8_string();
            try {
                m_model.OnTextChanged(nId, s);
            } catch (...) {
                ReportCaughtException("Unable to proceed", std::current_exception());
            }
            ShowState();
        });
    return e;
}

wxSpinButton* CEditDlgWx::AddSpin(wxWindow* pParent, int32_t nId)
{
    auto* s = new wxSpinButton(pParent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    s->SetRange(-kSpinRange, kSpinRange);
    s->SetValue(0);
    Register(nId, s);
    // The veto and the reset keep the native position at 0, far from both ends, so the model alone
    // holds the number. Up hands over 1 and down hands over -1. The lambda is copied into both
    // handlers and captures by value, so it stays valid after this function returns.
    auto step = [this, s, nId](wxSpinEvent& e, int nStep) {
        e.Veto();
        s->SetValue(0);
        Act([&] { m_model.OnSpin(nId, nStep); });
    };
    s->Bind(wxEVT_SPIN_UP, [step](wxSpinEvent& e) { step(e, 1); });
    s->Bind(wxEVT_SPIN_DOWN, [step](wxSpinEvent& e) { step(e, -1); });
    return s;
}

wxBoxSizer* CEditDlgWx::AddSpinEdit(wxWindow* pParent, int32_t nEditId, int32_t nSpinId, int nWidth)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(AddEdit(pParent, nEditId, nWidth), 0, wxALIGN_CENTER_VERTICAL);
    row->Add(AddSpin(pParent, nSpinId), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(2));
    return row;
}

wxBoxSizer* CEditDlgWx::AddLabelledSpinEdit(wxWindow* pParent, const wxString& sLabel, int32_t nEditId,
                                            int32_t nSpinId, int32_t nLabelId)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    wxWindow* label =
        nLabelId ? AddStatic(pParent, nLabelId, sLabel) : new wxStaticText(pParent, wxID_ANY, sLabel);
    row->Add(label, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    row->Add(AddSpinEdit(pParent, nEditId, nSpinId), 0, wxALIGN_CENTER_VERTICAL);
    return row;
}

// bFirst opens a new group, and the radio buttons created after it join that group until the next
// bFirst. The order of creation therefore decides which buttons exclude one another.
wxWindow* CEditDlgWx::AddRadio(wxWindow* pParent, int32_t nId, const wxString& sLabel, bool bFirst)
{
    auto* r = new wxRadioButton(pParent, wxID_ANY, sLabel, wxDefaultPosition, wxDefaultSize,
                                bFirst ? wxRB_GROUP : 0);
    Register(nId, r);
    r->Bind(wxEVT_RADIOBUTTON, [this, nId](wxCommandEvent&) { Act([&] { m_model.OnClicked(nId); }); });
    return r;
}

wxWindow* CEditDlgWx::AddCheck(wxWindow* pParent, int32_t nId, const wxString& sLabel)
{
    auto* c = new CExtCheckBox(pParent, wxID_ANY, sLabel);
    Register(nId, c);
    c->Bind(wxEVT_CHECKBOX, [this, nId](wxCommandEvent&) { Act([&] { m_model.OnClicked(nId); }); });
    return c;
}

void CEditDlgWx::AddVarRows(wxStaticBoxSizer* pGroup, std::initializer_list<SVarRow> rows, int nGap)
{
    wxWindow* q = pGroup->GetStaticBox();
    // Each row adds exactly four cells; one more or one fewer would shift the rows after it. nGap
    // is used as it comes, in pixels, so the caller scales it with FromDIP first. The name column
    // takes the spare width.
    auto* grid = new wxFlexGridSizer(4, nGap, FromDIP(6));
    grid->AddGrowableCol(3);
    for (const SVarRow& r : rows) {
        grid->Add(AddStatic(q, r.nLabel, r.sLabel), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(AddStatic(q, r.nVarLabel, "Var.:"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(AddSpinEdit(q, r.nEdit, r.nSpin), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(AddEdit(q, r.nName, 160, false, true), 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    }
    pGroup->Add(grid, 1, wxEXPAND | wxALL, nGap);
}

wxWindow* CEditDlgWx::AddStatic(wxWindow* pParent, int32_t nId, const wxString& sLabel)
{
    auto* t = new wxStaticText(pParent, wxID_ANY, sLabel);
    if (nId)
        Register(nId, t);
    return t;
}

wxWindow* CEditDlgWx::AddChoice(wxWindow* pParent, int32_t nId)
{
    // Starts empty: the entries come from the model in ShowState.
    auto* c = new wxChoice(pParent, wxID_ANY);
    Register(nId, c);
    c->Bind(wxEVT_CHOICE,
            [this, c, nId](wxCommandEvent&) { Act([&] { m_model.OnComboSelect(nId, c->GetSelection()); }); });
    return c;
}

wxWindow* CEditDlgWx::AddEditCombo(wxWindow* pParent, int32_t nId, int nWidth)
{
    auto* c =
        new wxComboBox(pParent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(FromDIP(nWidth), -1));
    Register(nId, c);
    // Unlike an edit's handler this one does not call ShowState, so the list and text are not
    // rewritten during typing.
    c->Bind(wxEVT_TEXT, [this, c, nId](wxCommandEvent&) {
        if (m_bShowing)
            return;
        const std::string s = c->GetValue().utf8_string();
        try {
            m_model.OnTextChanged(nId, s);
        } catch (...) {
            ReportCaughtException("Unable to proceed", std::current_exception());
        }
    });
    c->Bind(wxEVT_COMBOBOX,
            [this, c, nId](wxCommandEvent&) { Act([&] { m_model.OnComboSelect(nId, c->GetSelection()); }); });
    return c;
}

wxWindow* CEditDlgWx::AddButton(wxWindow* pParent, int32_t nId, const wxString& sLabel)
{
    auto* b = new CExtButton(pParent, wxID_ANY, sLabel);
    Register(nId, b);
    b->Bind(wxEVT_BUTTON, [this, nId](wxCommandEvent&) { Act([&] { m_model.OnClicked(nId); }); });
    return b;
}

// The order matters. The scope gets this window as its parent before the model opens, so a dialog
// opened from OnInitDialog can be modal to it. The combos are bound after OnInitDialog has
// prepared the model, and the size is taken after ShowState because texts and visibility change
// it.
void CEditDlgWx::Finish()
{
    if (CScopeInfo* pScope = m_model.pScopeInfo) {
        m_pOldScopeParent = pScope->GetParentWindow();
        pScope->SetParentWindow(this);
    }
    // A failure is reported and the window is still completed with whatever state the model has.
    try {
        m_model.OnInitDialog();
    } catch (...) {
        ReportCaughtException("Cannot Proceed", std::current_exception());
    }
    if (m_pSamCombo)
        m_pSamCombo->BindModel(&m_model.SamCombo());
    if (m_pVarCombo)
        m_pVarCombo->BindModel(&m_model.VarCombo());
    ShowState();
    GetSizer()->SetSizeHints(this);
    Fit();
    // Without a window for the model's choice the samples combo gets the focus, then the variables
    // combo; with neither, the focus stays where it is.
    wxWindow* first = Window(m_model.GetInitialFocus());
    if (!first)
        first = m_pSamCombo ? static_cast<wxWindow*>(m_pSamCombo) : m_pVarCombo;
    if (first) {
        first->SetFocus();
        if (auto* e = dynamic_cast<wxTextEntry*>(first))
            e->SelectAll();
    }
    CentreOnParent();
}

// Compares before it writes, so an unchanged control keeps its caret and selection and does not
// flicker. A registered control the model does not know is left alone. The type tests run in a
// fixed order: wxComboBox is also a wxChoice, so it must be tested first or its text would not be
// updated.
void CEditDlgWx::ShowState()
{
    m_bShowing = true;
    bool bRelayout = false;
    for (auto& [nId, w] : m_windows) {
        const SDlgControl* c = m_model.Control(nId);
        if (!c)
            continue;
        if (w->IsEnabled() != c->bEnabled)
            w->Enable(c->bEnabled);
        if (w->IsShown() != c->bVisible) {
            w->Show(c->bVisible);
            bRelayout = true;
        }
        if (auto* cb = dynamic_cast<wxComboBox*>(w)) {
            // The texts are compared as well as the count, so a list of three with one entry
            // renamed is filled again. The field's text is handled after the list because Clear
            // empties it too.
            bool bSame = cb->GetCount() == c->items.size();
            for (size_t i = 0; bSame && i < c->items.size(); ++i)
                bSame = cb->GetString(unsigned(i)) == Wx(c->items[i]);
            if (!bSame) {
                cb->Clear();
                for (const std::string& s : c->items)
                    cb->Append(Wx(s));
            }
            // ChangeValue sends no text event, where SetValue would.
            if (cb->GetValue() != Wx(c->sText))
                cb->ChangeValue(Wx(c->sText));
        } else if (auto* e = dynamic_cast<wxTextCtrl*>(w)) {
            const wxString s = Wx(c->sText);
            if (e->GetValue() != s) {
                // ChangeValue puts the caret at the start. In the focused field it goes to the
                // end, so typing continues behind the text.
                const bool bFocused = FindFocus() == e;
                e->ChangeValue(s);
                if (bFocused)
                    e->SetInsertionPointEnd();
            }
        } else if (auto* r = dynamic_cast<wxRadioButton*>(w)) {
            // Only the button to be checked is set, and the toolkit then clears the others of its
            // group. If the first is on and the model wants the second, the second is set and the
            // first is left to the group.
            if (r->GetValue() != c->bChecked && c->bChecked)
                r->SetValue(true);
            // An empty text in the model means that the label given at creation stays; static
            // texts and buttons follow the same rule.
            if (!c->sText.empty() && r->GetLabel() != Wx(c->sText)) {
                r->SetLabel(Wx(c->sText));
                bRelayout = true;
            }
        } else if (auto* x = dynamic_cast<CExtCheckBox*>(w)) {
            if (x->GetCheck() != c->bChecked)
                x->SetCheck(c->bChecked);
        } else if (auto* ch = dynamic_cast<wxChoice*>(w)) {
            if (ch->GetCount() != c->items.size()) {
                ch->Clear();
                for (const std::string& s : c->items)
                    ch->Append(Wx(s));
            }
            // Set after the list because Clear drops the selection; -1 means that no entry is
            // selected.
            if (ch->GetSelection() != c->nCurSel)
                ch->SetSelection(c->nCurSel);
        } else if (auto* t = dynamic_cast<wxStaticText*>(w)) {
            if (!c->sText.empty() && t->GetLabel() != Wx(c->sText)) {
                t->SetLabel(Wx(c->sText));
                bRelayout = true;
            }
        } else if (auto* b = dynamic_cast<wxButton*>(w)) {
            if (!c->sText.empty() && b->GetLabel() != Wx(c->sText))
                b->SetLabel(Wx(c->sText));
        }
    }
    if (bRelayout)
        Layout();
    // Lowered before OnStateShown, so an override runs with user actions accepted again.
    m_bShowing = false;
    OnStateShown();
}

void CEditDlgWx::ApplyFocus()
{
    const int32_t nId = m_model.GetFocusRequest();
    if (!nId)
        return;
    // Cleared before the window is looked at, so a request for a missing or hidden control is
    // dropped and does not come back after the next action.
    m_model.ClearFocusRequest();
    wxWindow* w = Window(nId);
    if (!w || !w->IsShownOnScreen())
        return;
    // GTK selects the whole text when the focus arrives: the selection is made once it settled,
    // and again when the focus-in comes later.
    m_pendingField = w;
    // The range is kept in members because it is applied later. The field is held by a weak
    // reference, which turns null if the window is destroyed before then.
    m_nPendingFrom = m_model.GetFocusSelFrom();
    m_nPendingTo = m_model.GetFocusSelTo();
    w->SetFocus();
    CallAfter([this] { CallAfter([this] { ApplyPendingSelection(); }); });
}

// A start of -1 puts the caret at the end. A start of 0 or more with an end of -1 selects the
// whole text, so 3 and -1 does not mean from 3 onwards. With 2 and 5 the characters at positions
// 2, 3 and 4 are selected. The pending field is not cleared here, so a later focus-in can apply
// the range again.
void CEditDlgWx::ApplyPendingSelection()
{
    wxWindow* w = m_pendingField.get();
    auto* e = dynamic_cast<wxTextEntry*>(w);
    if (!e)
        return;
    if (m_nPendingFrom < 0)
        e->SetInsertionPointEnd();
    else if (m_nPendingTo < 0)
        e->SelectAll();
    else
        e->SetSelection(m_nPendingFrom, m_nPendingTo);
    // A one-line field scrolls to its selection by itself (moving the caret would drop it).
}

// Asks the model about a field that has been left: 1 lets the action go on, 0 refuses it. The
// action id is a wxWidgets window id, so it is first turned into the model's control id. A window
// that is not registered gives 1 with bHandled false, which leaves it to the caller.
int CEditDlgWx::PerformAction(int nActionId, bool& bHandled)
{
    bHandled = false;
    wxWindow* w = FindWindow(nActionId);
    const int32_t nId = ControlOf(w);
    if (!nId)
        return 1;
    bHandled = true;
    bool bOk = true;
    try {
        bOk = m_model.OnLeaveField(nId);
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
    ShowState();
    if (!bOk) {
        // A refusal that names no control returns the focus to the field just left; otherwise
        // ApplyFocus goes to the control named and selects the range given.
        if (m_model.GetFocusRequest() == 0)
            if (w && w->IsShownOnScreen())
                w->SetFocus();
        ApplyFocus();
    }
    return bOk ? 1 : 0;
}

void CEditDlgWx::OnOkButton(wxCommandEvent&)
{
    try {
        wxWindow* ok = FindWindow(wxID_OK);
        if (ok)
            ok->SetFocus();
        // Runs after the focus has moved to OK, so the field that was being edited counts as left.
        // The model is told whether the check passed and decides itself whether the dialog may
        // close.
        const bool bArrived = OnPerformAction() > 0;
        if (m_model.OnOK(bArrived)) {
            EndModal(wxID_OK);
            return;
        }
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
    // Reached when the model refuses or something throws: the dialog stays open, showing the
    // current state with the focus where the model asked for it.
    ShowState();
    ApplyFocus();
}
