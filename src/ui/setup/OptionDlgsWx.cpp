/*
 * Shows the dialogs for the uncertainty test, warning limits, interaction and square effects, and
 * weights, each as a view over a model that keeps the values and judges them. Control events pass
 * input to the model, and the view is then refreshed from it, mostly with ChangeValue, which
 * raises no text event. CPendingCheck holds back the check of a field until the focus has moved
 * on, and returns the focus when the check fails. The OK handlers settle the pending check first
 * and end the dialog only after the model's own OnOK has accepted.
 */
#include "ui/setup/OptionDlgsWx.h"

#include "appcore/AppCommands.h"
#include "options/EditChecks.h"
#include "options/IntSqrEffects.h"
#include "options/JackKnifeDlg.h"
#include "options/WarningLimitDlg.h"
#include "options/WeightsDlg.h"
#include "ui/setup/MemberSelectWx.h"
#include "ui/setup/Sheet.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace optwx {

// A given hint is returned unchanged. A window found here is raised to its top-level parent,
// because the active window may be a control inside a frame. The result is null when there is
// neither an active window nor a top window.
wxWindow* ModalParent(wxWindow* pHint)
{
    if (pHint != nullptr) {
        return pHint;
    }
    wxWindow* w = wxGetActiveWindow();
    if (w == nullptr && wxTheApp != nullptr) {
        w = wxTheApp->GetTopWindow();
    }
    return w != nullptr ? wxGetTopLevelParent(w) : nullptr;
}

// Leaving the field only records it together with its check; Run does the checking later. One
// field is pending at a time. The handlers keep pointers to this object and to the field, so both
// must live as long as the events can arrive.
void CPendingCheck::Watch(wxWindow* pField, std::function<bool()> check)
{
    pField->Bind(wxEVT_KILL_FOCUS, [this, pField, check](wxFocusEvent& e) {
        // The native control needs the focus event too, for example to hide its caret, so it is
        // passed on.
        e.Skip();
        // A field that loses the focus because a refused one takes it back is not recorded.
        if (!m_bRunning && m_pRestoring == nullptr && m_dlg.IsShown() && pField->IsEnabled()) {
            // Disabled fields are not recorded, since they may be blank on purpose, nor are fields
            // of a dialog that is no longer shown.
            m_pPending = pField;
            m_check = check;
        }
    });
    if (!m_bBound) {
        // Once per dialog: a control that takes the focus runs the pending check.
        m_bBound = true;
        // A child focus event travels up from the control to the dialog, so this one binding
        // notices a focus change to any control in it.
        m_dlg.Bind(wxEVT_CHILD_FOCUS, [this](wxChildFocusEvent& e) {
            e.Skip();
            // The refused field has the focus again. Clearing the marker makes its next loss of
            // focus count, so a value that is still wrong is checked again.
            if (e.GetWindow() == m_pRestoring) {
                m_pRestoring = nullptr;
                return;
            }
            if (m_pPending != nullptr && e.GetWindow() != m_pPending) {
                // The check may show a message or move the focus, which would disturb the focus
                // change in progress, so it waits until the event has been handled. If an OK
                // handler has called Run in the meantime, the queued call finds nothing pending
                // and does nothing.
                m_dlg.CallAfter([this] { Run(); });
            }
        });
    }
}

bool CPendingCheck::Run()
{
    // Nothing pending counts as success. So does a call made while a check is running, so that a
    // message shown by the check cannot start a second one.
    if (m_bRunning || m_pPending == nullptr) {
        return true;
    }
    // The field is taken out of m_pPending before its check runs. Focus events raised by a message
    // then find nothing pending and queue no further run.
    wxWindow* pField = m_pPending;
    const std::function<bool()> check = m_check;
    m_pPending = nullptr;
    m_bRunning = true;
    // A field may have been disabled after it was left: clicking the radio button for the optimal
    // number takes the focus from the number field and then disables it. Such a field passes
    // without its check.
    const bool bOk = !pField->IsEnabled() || check();
    m_bRunning = false;
    if (!bOk) {
        // Set before SetFocus, because that call takes the focus from another control, which may
        // be a watched field as well. The marker keeps that field from being recorded.
        m_pRestoring = pField;
        pField->SetFocus();
    }
    return bOk;
}

namespace {

/// A number field: every character typed goes in (one dropped would leave another number, 0,5 as
/// 5); the field's check refuses what is not its number and says why.
wxTextCtrl* NumberField(wxWindow* pParent, int nId)
{
    return new wxTextCtrl(pParent, nId, wxEmptyString, wxDefaultPosition, wxSize(80, -1));
}

/// A number field with an up-down control stepping by one unit of its last decimal.
SSpinField MakeSpinField(wxWindow* pParent, int nId, double fMin, double fMax, int nDecimals, int nMaxChars)
{
    SSpinField f;
    f.pEdit = NumberField(pParent, nId);
    // A length of 0 or less leaves the field without a limit.
    if (nMaxChars > 0) {
        f.pEdit->SetMaxLength(static_cast<unsigned long>(nMaxChars));
    }
    f.pSpin = new wxSpinButton(pParent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    // The arrows are for the mouse: Tab goes from field to field.
    f.pSpin->DisableFocusFromKeyboard();
    // The number lives in the text field, and the button's own value is not read. The wide range
    // around 0 keeps the arrows sending events in both directions, whatever the number's limits
    // are.
    f.pSpin->SetRange(-1000000, 1000000);
    f.pSpin->SetValue(0);
    wxTextCtrl* pEdit = f.pEdit;
    // Everything is captured by value, since f is returned and its local copy ends here. With 2
    // decimals a step is 0.01, so 1.25 becomes 1.26; with 0 decimals 3 becomes 4. Text that is no
    // number is replaced by fMin without a step. The result is held between the limits, and fMin
    // must not be above fMax, as std::clamp requires.
    auto step = [pEdit, fMin, fMax, nDecimals](int nDir) {
        if (!pEdit->IsEnabled()) {
            return;
        }
        double v = 0;
        if (!opt::ParseDouble(pEdit->GetValue().ToStdString(), &v)) {
            v = fMin;
        } else {
            v += nDir * std::pow(10.0, -std::max(nDecimals, 0));
        }
        v = std::clamp(v, fMin, fMax);
        // SetValue, unlike ChangeValue, raises a text event, so the model receives the stepped
        // number just as if it had been typed.
        pEdit->SetValue(opt::FloatFieldText(static_cast<float>(v), nDecimals));
    };
    f.pSpin->Bind(wxEVT_SPIN_UP, [step](wxSpinEvent&) { step(+1); });
    f.pSpin->Bind(wxEVT_SPIN_DOWN, [step](wxSpinEvent&) { step(-1); });
    return f;
}

wxSizer* SpinRow(const SSpinField& f)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(f.pEdit, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(f.pSpin, 0, wxALIGN_CENTER_VERTICAL);
    return row;
}

std::string Text(const wxTextCtrl* p)
{
    return p->GetValue().ToStdString();
}

} // namespace
} // namespace optwx

using optwx::CPendingCheck;

// ------------------------------------------------------------------------------- uncertainty test

CJackKnifeDlgWx::CJackKnifeDlgWx(wxWindow* pParent, CJackKnifeDlg& model)
    : wxDialog(optwx::ModalParent(pParent), wxID_ANY, "Uncertainty Test"), m_model(model), m_pending(*this)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "Number of PCs to use in uncertainty test");
    // wxRB_GROUP opens a group and the next radio button without the flag joins it, so these two
    // must be created in this order.
    m_pOptimal =
        new wxRadioButton(group->GetStaticBox(), CJackKnifeDlg::IDC_OPTIMAL, "Use &optimal number of PCs",
                          wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_pNumber = new wxRadioButton(group->GetStaticBox(), CJackKnifeDlg::IDC_NUMBER, "&Number of PCs to use:");
    // The arrows keep to the same range, 1 to the model's maximum, that the check of the field
    // uses.
    m_edit = optwx::MakeSpinField(group->GetStaticBox(), CJackKnifeDlg::IDC_NUMEDIT, 1, model.GetMaxNumPCs(),
                                  0, CJackKnifeDlg::EDIT_LIMIT);
    group->Add(m_pOptimal, 0, wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_pNumber, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    row->Add(optwx::SpinRow(m_edit), 0, wxALIGN_CENTER_VERTICAL);
    group->Add(row, 0, wxALL, 5);
    top->Add(group, 0, wxEXPAND | wxALL, 8);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);

    m_pOptimal->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        m_model.SetOptimal(true);
        Refresh();
    });
    m_pNumber->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        m_model.SetOptimal(false);
        Refresh();
    });
    // Refresh blanks the field while it is disabled. The test makes sure that this blank cannot
    // replace the number kept in the model.
    m_edit.pEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (m_edit.pEdit->IsEnabled()) {
            m_model.SetEditText(optwx::Text(m_edit.pEdit));
        }
    });
    m_pending.Watch(m_edit.pEdit, [this] {
        // Just the verdict is needed here; the parsed number is dropped, as the model keeps the
        // text.
        int64_t n = 0;
        return opt::CheckLongField(m_model.GetEditText(), 1, m_model.GetMaxNumPCs(), &n);
    });
    Bind(wxEVT_BUTTON, &CJackKnifeDlgWx::OnOK, this, wxID_OK);
    Refresh();
    CentreOnParent();
}

// Hides wxWindow::Refresh, which repaints the window; a call without arguments inside this class
// brings the controls into line with the model instead.
void CJackKnifeDlgWx::Refresh()
{
    m_pOptimal->SetValue(m_model.IsOptimal());
    m_pNumber->SetValue(!m_model.IsOptimal());
    // The model decides whether a number is needed, and the text field and its arrows follow
    // together.
    const bool bEnable = m_model.IsEditEnabled();
    m_edit.pEdit->Enable(bEnable);
    m_edit.pSpin->Enable(bEnable);
    // Blank while disabled; the number is kept by the model.
    m_edit.pEdit->ChangeValue(bEnable ? wxString(m_model.GetEditText()) : wxString());
}

void CJackKnifeDlgWx::OnOK(wxCommandEvent&)
{
    // When Return is pressed in the field, the focus stays there and nothing is pending. Run then
    // returns true, and the model's OnOK is the check that decides.
    if (!m_pending.Run()) {
        return;
    }
    if (!m_model.OnOK()) {
        // The dialog stays open with the cursor in the number field, ready for a correction.
        m_edit.pEdit->SetFocus();
        return;
    }
    EndModal(wxID_OK);
}

int ShowJackKnifeDlg(wxWindow* pParent, int* pnNumPCs, int nMaxNumPCs)
{
    // Declared before the dialog, which keeps a reference to it, so the model is destroyed after
    // the dialog.
    CJackKnifeDlg model(pnNumPCs, nMaxNumPCs);
    CJackKnifeDlgWx dlg(pParent, model);
    return dlg.ShowModal() == wxID_OK ? wxID_OK : wxID_CANCEL;
}

// ------------------------------------------------------------------------------- warning limits

CWarningLimitDlgWx::CWarningLimitDlgWx(wxWindow* pParent, CWarningLimitDlg& model)
    : wxDialog(optwx::ModalParent(pParent), wxID_ANY, "Warning Limits"), m_model(model), m_pending(*this),
      m_apEdits(CWarningLimitDlg::NUM_ROWS, nullptr)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, wxEmptyString);
    group->GetStaticBox()->SetId(CWarningLimitDlg::IDC_GROUP);
    auto* grid = new wxFlexGridSizer(2, 4, 12);
    grid->AddGrowableCol(0);
    // Only the rows of the limits in use, without gaps.
    for (int r : model.GetShownRows()) {
        const CWarningLimitDlg::SRow& row = CWarningLimitDlg::Rows()[static_cast<size_t>(r)];
        auto* label = new wxStaticText(group->GetStaticBox(), row.nLabelId, row.sLabel);
        // The arrows take their limits from the kind of limit in the row. The text length grows
        // with the decimals: a row with 2 decimals accepts 13 characters.
        const optwx::SSpinField f = optwx::MakeSpinField(
            group->GetStaticBox(), row.nEditId, CObjectWarnLimits::GetMinObjectWarnLimit(row.nLimit),
            CObjectWarnLimits::GetMaxObjectWarnLimit(row.nLimit), row.nDecimals, row.nDecimals + 11);
        // Filled before the text event is bound, so the opening writes nothing back into the
        // model.
        f.pEdit->ChangeValue(model.GetText(r));
        const bool bEnable = model.IsRowEnabled(r);
        label->Enable(bEnable);
        f.pEdit->Enable(bEnable);
        f.pSpin->Enable(bEnable);
        grid->Add(label, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(optwx::SpinRow(f), 0, wxALIGN_CENTER_VERTICAL);
        // The index is the row's number and not its place on the screen. If the rows 0 and 3 are
        // shown, the entries 1 and 2 stay null, so loops over this vector must test for null.
        m_apEdits[static_cast<size_t>(r)] = f.pEdit;
        wxTextCtrl* pEdit = f.pEdit;
        pEdit->Bind(wxEVT_TEXT,
                    [this, r, pEdit](wxCommandEvent&) { m_model.SetText(r, optwx::Text(pEdit)); });
        // After a passed check the field takes its text from the model again, so it shows the
        // value in the form the model gives it. A refused text stays as typed and can be
        // corrected.
        m_pending.Watch(pEdit, [this, r, pEdit] {
            const bool bOk = m_model.ValidateRow(r);
            if (bOk) {
                pEdit->ChangeValue(m_model.GetText(r));
            }
            return bOk;
        });
    }
    group->Add(grid, 1, wxEXPAND | wxALL, 6);
    top->Add(group, 1, wxEXPAND | wxALL, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, CWarningLimitDlg::IDC_RESET, "&Reset"), 0, wxRIGHT, 6);
    buttons->AddStretchSpacer();
    auto* ok = new wxButton(this, wxID_OK, "OK");
    buttons->Add(ok, 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0);
    if (HasSheetHelp()) {
        auto* help = new wxButton(this, wxID_HELP, "Help");
        buttons->Add(help, 0, wxLEFT, 6);
        BindSheetHelp(help, appcmd::HELP_CONTEXT_WARNING_LIMITS);
    }
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(top);
    // The default button of the toolkit too: Return in a field presses it.
    ok->SetDefault();
    // The keyboard starts in the first field that can be changed: the fields stand in a framed
    // group, into which the toolkit's first focus does not go, and without a focus Tab goes nowhere.
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& e) {
        // The default handler, which transfers data to the controls, still has to run.
        e.Skip();
        for (wxTextCtrl* p : m_apEdits)
            if (p && p->IsEnabled()) {
                p->SetFocus();
                // With the text selected, the first key typed replaces the old number.
                p->SelectAll();
                break;
            }
    });
    Bind(wxEVT_BUTTON, &CWarningLimitDlgWx::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CWarningLimitDlgWx::OnReset, this, CWarningLimitDlg::IDC_RESET);
    CentreOnParent();
}

void CWarningLimitDlgWx::OnReset(wxCommandEvent&)
{
    m_model.OnReset();
    // The constructor made edit controls for these same rows, so no null entry is met here. The
    // model already holds the new values, and ChangeValue shows them without sending them back.
    for (int r : m_model.GetShownRows()) {
        m_apEdits[static_cast<size_t>(r)]->ChangeValue(m_model.GetText(r));
    }
}

void CWarningLimitDlgWx::OnOK(wxCommandEvent&)
{
    // Clicking OK takes the focus from the last edited field, whose check may still be queued; it
    // is settled here before the model as a whole is asked.
    if (!m_pending.Run()) {
        return;
    }
    if (!m_model.OnOK()) {
        return;
    }
    EndModal(wxID_OK);
}

int ShowWarningLimitDlg(wxWindow* pParent, unsigned nLimits, unsigned nDisabledLimits,
                        CObjectWarnLimits* pLimits)
{
    CWarningLimitDlg model(nLimits, nDisabledLimits, pLimits);
    CWarningLimitDlgWx dlg(pParent, model);
    return dlg.ShowModal() == wxID_OK ? wxID_OK : wxID_CANCEL;
}

// ------------------------------------------------------------------- interaction and square effects

CIntAndSqrEffectsDlgWx::CIntAndSqrEffectsDlgWx(wxWindow* pParent, CIntAndSqrEffectsSelection& model)
    : wxDialog(optwx::ModalParent(pParent), wxID_ANY, "Interaction and Square Effects Selection",
               wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_model(model), m_pending(*this)
{
    using S = CIntAndSqrEffectsSelection;
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* lists = new wxBoxSizer(wxHORIZONTAL);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, "Selected Effects:"), 0, wxBOTTOM, 3);
    // wxLB_EXTENDED allows ranges and single lines to be selected together, which Move reads as a
    // list of selections.
    m_pSelected = new wxListBox(this, S::IDC_SELECTED, wxDefaultPosition, wxSize(200, 260), 0, nullptr,
                                wxLB_EXTENDED | wxLB_NEEDED_SB);
    left->Add(m_pSelected, 1, wxEXPAND);
    lists->Add(left, 1, wxEXPAND | wxALL, 6);

    auto* mid = new wxBoxSizer(wxVERTICAL);
    mid->AddSpacer(20);
    // The order in this table is the order of the buttons from top to bottom; the handlers are
    // bound by id further down.
    const std::pair<int, const char*> buttons[] = {
        {S::IDC_ADD, "<< Add"},     {S::IDC_REMOVE, "Remove >>"}, {S::IDC_ADDALL, "Add All"},
        {S::IDC_ADDINT, "Add Int"}, {S::IDC_ADDSQU, "Add Squ"},   {S::IDC_REMOVEALL, "Remove All"}};
    for (const auto& [id, label] : buttons) {
        mid->Add(new wxButton(this, id, label), 0, wxEXPAND | wxBOTTOM, 4);
    }
    lists->Add(mid, 0, wxALL, 6);

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(new wxStaticText(this, wxID_ANY, "Available Effects:"), 0, wxBOTTOM, 3);
    m_pAvailable = new wxListBox(this, S::IDC_AVAILABLE, wxDefaultPosition, wxSize(200, 260), 0, nullptr,
                                 wxLB_EXTENDED | wxLB_NEEDED_SB);
    right->Add(m_pAvailable, 1, wxEXPAND);
    auto* subRow = new wxBoxSizer(wxHORIZONTAL);
    auto* subLabel = new wxStaticText(this, S::IDC_SUBSETLABEL, "Show Effects from:");
    m_pSubSet =
        new wxTextCtrl(this, S::IDC_SUBSET, model.GetSubSetText(), wxDefaultPosition, wxSize(120, -1));
    m_pSubSet->SetMaxLength(5000);
    subRow->Add(subLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    subRow->Add(m_pSubSet, 1, wxALIGN_CENTER_VERTICAL);
    right->Add(subRow, 0, wxEXPAND | wxTOP, 6);
    auto* selectSub = new wxButton(this, S::IDC_SELECTSUBSET, "Select Sub Set...");
    right->Add(selectSub, 0, wxALIGN_RIGHT | wxTOP, 4);
    lists->Add(right, 1, wxEXPAND | wxALL, 6);
    top->Add(lists, 1, wxEXPAND);
    top->Add(OptionDlgButtons(*this, appcmd::HELP_CONTEXT_INTERACTIONS), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);

    // The label, field and button of the subset are switched together, once at the opening. OnOK
    // later looks at the field's state to know whether a subset has to be checked.
    const bool bSub = model.IsSubSetEnabled();
    subLabel->Enable(bSub);
    m_pSubSet->Enable(bSub);
    selectSub->Enable(bSub);
    selectSub->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // The subset holds positions within the set.
        if (!m_pending.Run()) {
            return;
        }
        // Without a chooser the list offers 1 up to the set size, so member and position are the
        // same number and GetSetName receives a position. The size is raised to at least 1, which
        // keeps the interval from running backwards for an empty set.
        const CSet all(1, std::max(m_model.GetSetSize(), 1));
        std::string sText = optwx::Text(m_pSubSet);
        const CSet* pSet = m_model.GetSet();
        // The chooser needs the real set, since it works with member numbers; the text is
        // converted to and from positions either way.
        const bool bOk = m_model.chooseSubSet && pSet
                             ? SelectPositionsIntoText(*pSet, *pSet, sText, m_model.chooseSubSet)
                             : SelectPositionsIntoText(
                                   this, "Select Sub Set", all, all,
                                   [this](int32_t n) { return m_model.GetSetName(n); }, sText);
        if (bOk) {
            m_pSubSet->ChangeValue(wxString::FromUTF8(sText));
            // ChangeValue raises no text event, and the field did not have the focus, so no
            // pending check would cover the new text. It is checked at once.
            if (!CheckSubSet()) {
                m_pSubSet->SetFocus();
            }
        }
    });

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Move(true); }, S::IDC_ADD);
    // A double click acts like the button for the same direction and moves whatever is selected in
    // that list.
    Bind(
        wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { Move(true); }, S::IDC_AVAILABLE);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Move(false); }, S::IDC_REMOVE);
    Bind(
        wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { Move(false); }, S::IDC_SELECTED);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // The model changes first and both lists are then rebuilt from it, as an effect can
            // leave one list and enter the other.
            m_model.OnAddAll();
            FillLists();
        },
        S::IDC_ADDALL);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            m_model.OnAddInt();
            FillLists();
        },
        S::IDC_ADDINT);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            m_model.OnAddSqu();
            FillLists();
        },
        S::IDC_ADDSQU);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            m_model.OnRemoveAll();
            FillLists();
        },
        S::IDC_REMOVEALL);
    m_pending.Watch(m_pSubSet, [this] { return CheckSubSet(); });
    Bind(wxEVT_BUTTON, &CIntAndSqrEffectsDlgWx::OnOK, this, wxID_OK);
    FillLists();
    CentreOnParent();
}

bool CIntAndSqrEffectsDlgWx::CheckSubSet()
{
    // The old text shows whether the subset really changed. Refilling clears the selections in
    // both lists, so passing through the field without a change leaves them alone.
    const std::string sOld = m_model.GetSubSetText();
    if (!m_model.ValidateSubSet(optwx::Text(m_pSubSet))) {
        return false;
    }
    if (m_model.GetSubSetText() != sOld) {
        FillLists();
    }
    return true;
}

void CIntAndSqrEffectsDlgWx::FillLists()
{
    auto fill = [this](wxListBox* list, const std::vector<int32_t>& effects) {
        // Freezing holds back repainting while the list is emptied and filled line by line, which
        // avoids flicker.
        list->Freeze();
        list->Clear();
        for (int32_t e : effects) {
            // The line index says nothing about which effect a line shows, so the effect's number
            // is stored in the client data pointer. It is a plain number, to be neither
            // dereferenced nor freed, and Move casts it back.
            list->Append(wxString::FromUTF8(m_model.GetEffectName(e)),
                         reinterpret_cast<void*>(static_cast<intptr_t>(e)));
        }
        list->Thaw();
    };
    fill(m_pAvailable, m_model.GetAvailableEffects());
    fill(m_pSelected, m_model.GetSelectedEffects());
}

void CIntAndSqrEffectsDlgWx::Move(bool bToSelected)
{
    wxListBox* src = bToSelected ? m_pAvailable : m_pSelected;
    wxArrayInt sel;
    src->GetSelections(sel);
    // The numbers are collected before the model is changed, because FillLists clears the list
    // that holds them.
    std::vector<int32_t> effects;
    for (int i : sel) {
        effects.push_back(
            static_cast<int32_t>(reinterpret_cast<intptr_t>(src->GetClientData(static_cast<unsigned>(i)))));
    }
    if (bToSelected) {
        m_model.OnAdd(effects);
    } else {
        m_model.OnRemove(effects);
    }
    FillLists();
}

void CIntAndSqrEffectsDlgWx::OnOK(wxCommandEvent&)
{
    if (!m_pending.Run()) {
        return;
    }
    // If the subset field still has the focus, as after Return, Run had nothing to check. The text
    // is therefore passed to the model directly here, unless the subset is disabled.
    if (m_pSubSet->IsEnabled() && !CheckSubSet()) {
        m_pSubSet->SetFocus();
        return;
    }
    if (!m_model.OnOK()) {
        return;
    }
    EndModal(wxID_OK);
}

int ShowIntSqrEffectsDlg(wxWindow* pParent, CIntAndSqrEffectsSelection& model)
{
    // The caller owns this model and must keep it alive while the dialog runs; the selection is
    // read from it afterwards.
    CIntAndSqrEffectsDlgWx dlg(pParent, model);
    return dlg.ShowModal() == wxID_OK ? wxID_OK : wxID_CANCEL;
}

// ------------------------------------------------------------------------------------- weights

CWeightsDlgWx::CWeightsDlgWx(wxWindow* pParent, CWeightsDlg& model)
    : wxDialog(optwx::ModalParent(pParent), wxID_ANY, "Set Weights", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_model(model), m_pending(*this)
{
    using W = CWeightsDlg;
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_pList = new wxListView(this, W::IDC_LIST, wxDefaultPosition, wxSize(420, 240), wxLC_REPORT);
    m_pList->AppendColumn("No:", wxLIST_FORMAT_RIGHT, 50);
    m_pList->AppendColumn("Variable Name:", wxLIST_FORMAT_LEFT, 220);
    m_pList->AppendColumn("Weight:", wxLIST_FORMAT_RIGHT, 130);
    top->Add(m_pList, 1, wxEXPAND | wxALL, 8);

    auto* pickRow = new wxBoxSizer(wxHORIZONTAL);
    m_pPick = new wxTextCtrl(this, W::IDC_PICK, wxEmptyString);
    m_pPick->SetMaxLength(W::PICK_LIMIT);
    pickRow->Add(m_pPick, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    pickRow->Add(new wxButton(this, W::IDC_SELECT, "&Select..."), 0, wxRIGHT, 6);
    pickRow->Add(new wxButton(this, W::IDC_ALL, "&All"), 0);
    top->Add(pickRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "Change Selected Variable(s)");
    wxWindow* box = group->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, 4, 8);
    // This button opens the group, and the three radio buttons created later without the flag join
    // it, so exactly one method can be on.
    auto* rSDev = new wxRadioButton(box, W::IDC_SDEV, "A / ( SD&ev + B )", wxDefaultPosition, wxDefaultSize,
                                    wxRB_GROUP);
    auto* ab = new wxBoxSizer(wxHORIZONTAL);
    m_pA = optwx::NumberField(box, W::IDC_EDIT_A);
    m_pB = optwx::NumberField(box, W::IDC_EDIT_B);
    ab->Add(new wxStaticText(box, wxID_ANY, "A:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    ab->Add(m_pA, 0, wxRIGHT, 10);
    ab->Add(new wxStaticText(box, wxID_ANY, "B:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    ab->Add(m_pB, 0);
    grid->Add(rSDev, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(ab);
    grid->Add(new wxRadioButton(box, W::IDC_ONE, "&1.0"), 0, wxALIGN_CENTER_VERTICAL);
    // The grid fills two columns from left to right. A method without a field needs an empty cell,
    // or the next radio button would slip into the column of the fields.
    grid->AddSpacer(1);
    grid->Add(new wxRadioButton(box, W::IDC_CONST, "Co&nstant:"), 0, wxALIGN_CENTER_VERTICAL);
    m_pConst = optwx::NumberField(box, W::IDC_EDIT_CONST);
    grid->Add(m_pConst);
    grid->Add(new wxRadioButton(box, W::IDC_PASSIFY, "&Passify"), 0, wxALIGN_CENTER_VERTICAL);
    grid->AddSpacer(1);
    group->Add(grid, 0, wxALL, 6);
    auto* mid = new wxBoxSizer(wxHORIZONTAL);
    mid->Add(group, 1, wxEXPAND | wxRIGHT, 8);
    auto* update = new wxButton(this, W::IDC_UPDATE, "&Update");
    mid->Add(update, 0, wxALIGN_BOTTOM);
    top->Add(mid, 0, wxEXPAND | wxALL, 8);
    top->Add(OptionDlgButtons(*this, appcmd::HELP_CONTEXT_WEIGHTS), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM,
             8);
    SetSizerAndFit(top);
    // Makes Update and not OK the default item; several groups of variables can be changed in turn
    // before the dialog is closed.
    SetDefaultItem(update);

    for (int id : {W::IDC_SDEV, W::IDC_ONE, W::IDC_CONST, W::IDC_PASSIFY}) {
        Bind(
            wxEVT_RADIOBUTTON,
            [this, id](wxCommandEvent&) {
                // The button for 1.0 is the remaining case after the other three, the same order
                // of tests as for the button set at the opening.
                OnMethod(id == W::IDC_SDEV      ? W::M_SDEV
                         : id == W::IDC_CONST   ? W::M_CONST
                         : id == W::IDC_PASSIFY ? W::M_PASSIFY
                                                : W::M_ONE);
            },
            id);
    }
    // The text goes to the model while typing, but it is validated only on leaving the field.
    // Events from a disabled field are ignored, since it is shown blank.
    for (wxTextCtrl* p : {m_pA, m_pB, m_pConst}) {
        const int id = p->GetId();
        p->Bind(wxEVT_TEXT, [this, p, id](wxCommandEvent&) {
            if (p->IsEnabled()) {
                m_model.SetEditText(id, optwx::Text(p));
            }
        });
        m_pending.Watch(p, [this, p, id] {
            const bool bOk = m_model.ValidateEdit(id);
            if (bOk) {
                p->ChangeValue(m_model.GetEditText(id));
            }
            return bOk;
        });
    }
    m_pPick->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_model.SetPickText(optwx::Text(m_pPick)); });
    m_pending.Watch(m_pPick, [this] { return CheckPick(); });
    auto listChanged = [this](wxListEvent&) {
        // Selecting rows from code raises the same events as a click. Without this test the first
        // Select in SyncSelection would report a half-finished selection to the model and replace
        // the picked rows that are just being shown.
        if (m_bSyncing) {
            return;
        }
        // The list is walked from top to bottom, so the row numbers reach the model in ascending
        // order.
        std::vector<int32_t> rows;
        for (long i = m_pList->GetFirstSelected(); i >= 0; i = m_pList->GetNextSelected(i)) {
            rows.push_back(static_cast<int32_t>(i));
        }
        m_model.OnListSelection(rows);
        m_pPick->ChangeValue(m_model.GetPickText());
    };
    m_pList->Bind(wxEVT_LIST_ITEM_SELECTED, listChanged);
    m_pList->Bind(wxEVT_LIST_ITEM_DESELECTED, listChanged);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            m_model.OnAll();
            // The model has already worked out the text for the new selection; ChangeValue shows
            // it without feeding it back as typed input.
            m_pPick->ChangeValue(m_model.GetPickText());
            SyncSelection();
        },
        W::IDC_ALL);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnSelect(); }, W::IDC_SELECT);
    Bind(wxEVT_BUTTON, &CWeightsDlgWx::OnUpdate, this, W::IDC_UPDATE);
    Bind(wxEVT_BUTTON, &CWeightsDlgWx::OnOK, this, wxID_OK);

    m_pA->ChangeValue(model.GetEditText(W::IDC_EDIT_A));
    m_pB->ChangeValue(model.GetEditText(W::IDC_EDIT_B));
    m_pConst->ChangeValue(model.GetEditText(W::IDC_EDIT_CONST));
    const int radio = model.GetMethod() == W::M_SDEV      ? W::IDC_SDEV
                      : model.GetMethod() == W::M_CONST   ? W::IDC_CONST
                      : model.GetMethod() == W::M_PASSIFY ? W::IDC_PASSIFY
                                                          : W::IDC_ONE;
    // SetValue on a radio button raises no event, so OnMethod is called next to enable the fields
    // that belong to the method and to blank the others.
    static_cast<wxRadioButton*>(FindWindow(radio))->SetValue(true);
    OnMethod(model.GetMethod());
    FillList();
    CentreOnParent();
}

void CWeightsDlgWx::OnMethod(int nMethod)
{
    using W = CWeightsDlg;
    m_model.SetMethod(static_cast<W::EMethod>(nMethod));
    for (wxTextCtrl* p : {m_pA, m_pB, m_pConst}) {
        // Asked anew for each field after the method is set, as one method can open two fields, A
        // and B, and another none.
        const bool bEnable = m_model.IsEditEnabled(p->GetId());
        p->Enable(bEnable);
        // Blank while disabled; the model keeps the text.
        p->ChangeValue(bEnable ? wxString(m_model.GetEditText(p->GetId())) : wxString());
    }
}

void CWeightsDlgWx::FillList()
{
    m_bSyncing = true;
    m_pList->Freeze();
    // Rows are recreated only when their number differs. Otherwise just the texts are replaced, so
    // the selection and the scroll position survive an update.
    if (m_pList->GetItemCount() != m_model.GetRowCount()) {
        m_pList->DeleteAllItems();
        for (int32_t r = 0; r < m_model.GetRowCount(); ++r) {
            m_pList->InsertItem(r, wxEmptyString);
        }
    }
    for (int32_t r = 0; r < m_model.GetRowCount(); ++r) {
        // A row's text has three parts with bars between them: number, name and weight. In
        // 3|Fat|1.0 the bars are at 1 and 5, so the parts are 3, the three characters from 2,
        // which are Fat, and 1.0 from 6 on. A name with a bar in it would be cut there.
        const std::string s = m_model.GetRowText(r);
        const size_t a = s.find('|');
        const size_t b = s.find('|', a + 1);
        m_pList->SetItem(r, 0, s.substr(0, a));
        m_pList->SetItem(r, 1, wxString::FromUTF8(s.substr(a + 1, b - a - 1)));
        m_pList->SetItem(r, 2, s.substr(b + 1));
    }
    m_pList->Thaw();
    m_bSyncing = false;
}

void CWeightsDlgWx::OnSelect()
{
    if (!m_pending.Run()) {
        return;
    }
    // The rows are the variables that may be weighted; the picked ones start selected.
    std::vector<SMemberRow> rows;
    // The model picks by row, while the choosers work with variable numbers, so the picked rows
    // are translated before the choice and back after it.
    CSet picked;
    for (int32_t r = 0; r < m_model.GetRowCount(); ++r) {
        const std::string s = m_model.GetRowText(r);
        const size_t a = s.find('|');
        const size_t b = s.find('|', a + 1);
        // Reads the digits before the first bar; if there are none, the position stays 0.
        int32_t nPos = 0;
        std::from_chars(s.data(), s.data() + a, nPos);
        rows.push_back({m_model.GetRowVarNo(r), nPos, s.substr(a + 1, b - a - 1)});
    }
    for (int32_t r : m_model.GetPickedRows()) {
        picked.Add(m_model.GetRowVarNo(r));
    }
    // The callback takes the offered variables and the marks as sets; the list dialog takes the
    // full rows with names. In both cases the choice comes back in picked, and a cancelled one
    // leaves the model unchanged.
    if (m_model.chooseVariables) {
        CSet offered;
        for (const SMemberRow& r : rows) {
            offered.Add(r.nMember);
        }
        if (!m_model.chooseVariables(offered, picked)) {
            return;
        }
    } else if (!ShowMemberSelectDlg(this, "Select Variables", rows, picked)) {
        return;
    }
    // Going through the rows in order gives ascending row numbers and drops a variable that has no
    // row. With the variables 4, 7, 9 in the rows 0 to 2, a choice of 4 and 9 becomes the rows 0
    // and 2.
    std::vector<int32_t> chosenRows;
    for (int32_t r = 0; r < m_model.GetRowCount(); ++r) {
        if (picked.HasMember(m_model.GetRowVarNo(r))) {
            chosenRows.push_back(r);
        }
    }
    // The model comes first, because both the text and the marks in the list are read from it.
    m_model.OnListSelection(chosenRows);
    m_pPick->ChangeValue(wxString::FromUTF8(m_model.GetPickText()));
    SyncSelection();
}

void CWeightsDlgWx::SyncSelection()
{
    m_bSyncing = true;
    const std::vector<int32_t>& picked = m_model.GetPickedRows();
    for (int32_t r = 0; r < m_model.GetRowCount(); ++r) {
        // The binary search needs the picked rows in ascending order. Each row is switched on or
        // off explicitly, so marks of an earlier choice disappear.
        m_pList->Select(r, std::binary_search(picked.begin(), picked.end(), r));
    }
    m_bSyncing = false;
}

bool CWeightsDlgWx::CheckPick()
{
    // The typed text turns into picked rows only when the model accepts it; after a refusal the
    // list keeps its former marks.
    if (!m_model.ValidatePick()) {
        return false;
    }
    SyncSelection();
    return true;
}

void CWeightsDlgWx::OnUpdate(wxCommandEvent&)
{
    // A number or pick text that was just edited may still be unchecked when the button is
    // clicked, so it is settled before the weights are changed with it.
    if (!m_pending.Run()) {
        return;
    }
    // The marks are renewed only after the model has accepted, while the row texts below are read
    // again in either case.
    if (m_model.OnUpdate()) {
        SyncSelection();
    }
    FillList();
}

void CWeightsDlgWx::OnOK(wxCommandEvent&)
{
    // A refused field already has the focus again at this point, so the handler just leaves the
    // dialog open.
    if (!m_pending.Run()) {
        return;
    }
    if (!m_model.OnOK()) {
        return;
    }
    EndModal(wxID_OK);
}

int ShowWeightsDlg(wxWindow* pParent, CWeightsDlg& model)
{
    // The dialog works directly on the caller's model, which must outlive it; closing with
    // anything but OK is reported as wxID_CANCEL.
    CWeightsDlgWx dlg(pParent, model);
    return dlg.ShowModal() == wxID_OK ? wxID_OK : wxID_CANCEL;
}
