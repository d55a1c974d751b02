/*
 * Puts the system setup model on screen as a sheet of tabbed pages, together with the dialog that
 * edits one user. Each page copies model values into its controls with Load and back with Pull; an
 * edit usually runs Pull, marks the page, loads again so that dependent controls follow, and lets
 * the sheet update its buttons. Apply and OK pull all the pages before the model checks and writes
 * them, and on failure bring the page at fault to the front. The functions at the end connect the
 * model to the main frame, run the sheet modally and carry out a switch of user after it has
 * closed.
 */
#include "ui/shell/SystemSetupWx.h"

#include "appcore/AppCore.h"
#include "appcore/StartupContext.h"
#include "base/ErrorMsg.h"
#include "editing/EditorView.h"
#include "numeric/Msg.h"
#include "platform/Text.h"
#include "plotting/UserDC.h"
#include "store/System.h"
#include "store/User.h"
#include "store/UserDefs.h"
#include "ui/editor/EditorWx.h"
#include "ui/filedlg/PanelDialogsWx.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/ViewerColorDlgWx.h"
#include "ui/viewer/ViewerWx.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/docmdi.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <climits>
#include <utility>

namespace {

wxString W(const std::string& s)
{
    return wxString::FromUTF8(s);
}

std::string U(const wxString& s)
{
    return s.utf8_string();
}

/// The number in a field; INT32_MIN when it holds none, so that the range check refuses it.
int32_t IntOf(const wxTextCtrl* t)
{
    int32_t n = 0;
    // An empty field therefore differs from one holding 0, which matters for the thread count,
    // where 0 is a meaningful entry.
    return plat::ParseNumber(U(t->GetValue()), n) ? n : INT32_MIN;
}

// Holds the replacement for showing the user dialog. A static inside a function is built on first
// use, so it can be set from other start-up code; while it is empty the real dialog is shown.
CSystemSetupDlg::UserInfoRunner& UserInfoRunnerRef()
{
    static CSystemSetupDlg::UserInfoRunner r;
    return r;
}

// The same arrangement for the colour dialog: an empty function means that the real dialog runs.
CSystemSetupDlg::ColorsRunner& ColorsRunnerRef()
{
    static CSystemSetupDlg::ColorsRunner r;
    return r;
}

/// A number field with its up-down buttons.
struct SNumberField {
    wxTextCtrl* text = nullptr;
    wxSpinButton* spin = nullptr;
    // The handler bound here captures the address of this object, so the field must stay where it
    // is after Create; as a member of its page it does.
    void Create(wxWindow* parent, wxSizer* row, int idText, int idSpin, int lo, int hi)
    {
        text = new wxTextCtrl(parent, idText, "", wxDefaultPosition, wxSize(60, -1));
        spin = new wxSpinButton(parent, idSpin, wxDefaultPosition, wxDefaultSize,
                                wxSP_VERTICAL | wxSP_ARROW_KEYS);
        spin->SetRange(lo, hi);
        row->Add(text, 0, wxALIGN_CENTER_VERTICAL);
        row->Add(spin, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
        // SetValue sends a text event, so a click on an arrow reaches the page's change handler
        // just as typing does.
        spin->Bind(wxEVT_SPIN,
                   [this](wxSpinEvent& e) { text->SetValue(wxString::Format("%d", e.GetPosition())); });
    }
    void Set(int32_t n)
    {
        // ChangeValue sends no event, so filling the field from the model is not mistaken for an
        // edit.
        text->ChangeValue(wxString::Format("%d", n));
        // A number outside the arrows' range is still shown in the text, and the arrows keep their
        // earlier position.
        if (n >= spin->GetMin() && n <= spin->GetMax())
            spin->SetValue(n);
    }
};

} // namespace

// ---- CUserInfoDlg -------------------------------------------------------------------------------

CUserInfoDlg::CUserInfoDlg(wxWindow* pParent, const std::string& sCaption, const SUserInfo& info,
                           bool bSupervisor, bool bModify, std::vector<const CUser*> others)
    : wxDialog(pParent, wxID_ANY, W(sCaption)), m_info(info), m_bSupervisor(bSupervisor), m_bModify(bModify),
      m_others(std::move(others))
{
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    auto add = [&](const char* label, wxWindow* w) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(w, 1, wxEXPAND);
    };
    m_pName = new wxTextCtrl(this, IDC_USERINFO_NAME, W(info.sName), wxDefaultPosition, wxSize(220, -1));
    m_pName->SetMaxLength(CUser::MAX_NAME);
    m_pInitials =
        new wxTextCtrl(this, IDC_USERINFO_INITIALS, W(info.sInitials), wxDefaultPosition, wxSize(50, -1));
    // The limit applies to typing. The supervisor's initials field is disabled further down, so in
    // practice two characters is what a user can enter.
    m_pInitials->SetMaxLength(bSupervisor ? 3 : 2);
    m_pPassword =
        new wxTextCtrl(this, IDC_USERINFO_PASSWORD, "", wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD);
    m_pPassword->SetMaxLength(CUser::MAX_PASSWORD);
    m_pVerify =
        new wxTextCtrl(this, IDC_USERINFO_VERIFY, "", wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD);
    m_pVerify->SetMaxLength(CUser::MAX_PASSWORD);
    add("&Name:", m_pName);
    add("&Initials:", m_pInitials);
    add("&Password:", m_pPassword);
    add("&Verify password:", m_pVerify);
    grid->AddGrowableCol(1);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxEXPAND | wxALL, 10);
    if (bModify)
        top->Add(new wxStaticText(this, wxID_ANY, "Leave the passwords empty to keep the present one."), 0,
                 wxLEFT | wxRIGHT, 10);
    m_pCanEmpty = new wxCheckBox(this, IDC_USERINFO_CANEMPTY, "&Can Empty Log");
    m_pCanEmpty->SetValue(info.bCanEmptyLog);
    m_pExpires = new wxCheckBox(this, IDC_USERINFO_EXPIRES, "P&assword expires after 70 days");
    m_pExpires->SetValue(info.bPasswordExpires);
    top->Add(m_pCanEmpty, 0, wxLEFT | wxRIGHT | wxTOP, 10);
    top->Add(m_pExpires, 0, wxLEFT | wxRIGHT | wxTOP, 10);
    // For the supervisor just the password can be changed. Pull honours the same flag and leaves
    // the other values as they were passed in.
    if (bSupervisor) {
        m_pName->Disable();
        m_pInitials->Disable();
        m_pCanEmpty->Disable();
        m_pExpires->Disable();
    }
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);
    // The first field to type into (else OK has it, and a blank typed ends the dialog).
    (bSupervisor ? m_pPassword : m_pName)->SetFocus();
    // The handler does not skip the event, so the standard handling of OK does not run and the
    // dialog stays open until the checks pass.
    Bind(wxEVT_BUTTON, &CUserInfoDlg::OnOK, this, wxID_OK);
    // Empty initials are proposed from the name when the field is entered.
    m_pInitials->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        // Focus events have to be passed on, or the native control may not show its caret
        // properly.
        e.Skip();
        if (m_pInitials->GetValue().empty() && !m_pName->GetValue().empty())
            m_pInitials->ChangeValue(W(CUsersPPage::ProposeInitials(U(m_pName->GetValue()))));
    });
    m_pInitials->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        // Turns typed initials into capitals. ChangeValue sends no text event, so the handler does
        // not call itself, and the insertion point is put back because replacing the text moves
        // it.
        const wxString up = m_pInitials->GetValue().Upper();
        if (up != m_pInitials->GetValue()) {
            const long pos = m_pInitials->GetInsertionPoint();
            m_pInitials->ChangeValue(up);
            m_pInitials->SetInsertionPoint(pos);
        }
    });
}

// Copies the controls into m_info without any check. The passwords are taken in both modes, empty
// ones included; the other fields are skipped for the supervisor.
void CUserInfoDlg::Pull()
{
    if (!m_bSupervisor) {
        m_info.sName = U(m_pName->GetValue());
        m_info.sInitials = U(m_pInitials->GetValue());
        m_info.bCanEmptyLog = m_pCanEmpty->GetValue();
        m_info.bPasswordExpires = m_pExpires->GetValue();
    }
    m_info.sPassword = U(m_pPassword->GetValue());
    m_info.sVerify = U(m_pVerify->GetValue());
}

void CUserInfoDlg::OnOK(wxCommandEvent&)
{
    Pull();
    // Covers a user who presses Enter without ever visiting the initials field, where the focus
    // handler would have made the proposal. The control is updated too, so that a failing check
    // shows what was tested.
    if (m_info.sInitials.empty() && !m_bSupervisor) {
        m_info.sInitials = CUsersPPage::ProposeInitials(m_info.sName);
        m_pInitials->ChangeValue(W(m_info.sInitials));
    }
    // A result means a refusal: its message is shown and its field number picks the control to
    // return to. Any field other than name or initials leads to the password.
    if (auto e = CheckUserInfo(m_info, m_bSupervisor, m_bModify, m_others)) {
        InformationMsg("%s", e->sMessage.c_str());
        wxTextCtrl* field = e->nField == CUsersPPage::F_NAME       ? m_pName
                            : e->nField == CUsersPPage::F_INITIALS ? m_pInitials
                                                                   : m_pPassword;
        field->SetFocus();
        // With the text selected, the next key typed replaces the refused entry.
        field->SelectAll();
        return;
    }
    // Reached only with accepted data; the caller then reads it through GetInfo.
    EndModal(wxID_OK);
}

// ---- pages --------------------------------------------------------------------------------------

class CSystemSetupDlg::CPage : public wxPanel {
public:
    // The page is a child of the book control but talks to the sheet, whose model holds the
    // values. The page identifier selects the model page that gets marked as modified.
    CPage(wxWindow* parent, CSystemSetupDlg& dlg, CSystemSetup::Page page)
        : wxPanel(parent, wxID_ANY), m_dlg(dlg), m_page(page)
    {}
    CSystemSetup::Page GetPage() const { return m_page; }
    /// The model's values into the controls.
    virtual void Load() = 0;
    /// The controls into the model.
    virtual void Pull() = 0;

protected:
    // The pages hold no settings of their own; they reach the single model of the sheet through
    // this.
    CSystemSetup& M() { return m_dlg.GetModel(); }
    bool Loading() const { return m_dlg.m_bLoading; }
    /// The Apply button follows the pages' modified flags.
    void Notify() { m_dlg.OnChanged(); }
    /// A change handler: the controls into the model, the page marked.
    void Changed()
    {
        // While LoadAll fills the controls, any event they send must not be pulled back, as half
        // the page may still show old values.
        if (Loading())
            return;
        Pull();
        M().GetPage(m_page).SetModified();
        // Loading again refreshes what depends on the edit, such as greyed controls. The loading
        // flag is off here, so Load must use setters that send no event (ChangeValue for text);
        // SetValue on a text field would lead straight back into this method.
        Load();
        m_dlg.OnChanged();
    }
    // Makes a check box already wired to Changed. Boxes that need extra work either bind a second
    // handler or are created without this helper.
    wxCheckBox* Check(wxSizer* s, int id, const char* label)
    {
        auto* c = new wxCheckBox(this, id, label);
        s->Add(c, 0, wxALL, 4);
        c->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { Changed(); });
        return c;
    }
    /// A framed group; its controls go into the sizer returned, which keeps them clear of the frame.
    wxSizer* Group(wxSizer* s, const char* label)
    {
        auto* g = new wxStaticBoxSizer(wxVERTICAL, this, label);
        s->Add(g, 0, wxEXPAND | wxALL, 6);
        auto* inner = new wxBoxSizer(wxVERTICAL);
        g->Add(inner, 0, wxEXPAND | wxALL, FromDIP(4));
        return inner;
    }
    CSystemSetupDlg& m_dlg;
    CSystemSetup::Page m_page;
};

namespace {

using Page = CSystemSetup::Page;

} // namespace

// General options. The two number fields react to each keystroke, so the model may hold an
// unfinished or missing number until the page is checked on leaving it or on Apply or OK.
class CGeneralPageWnd : public CSystemSetupDlg::CPage {
public:
    CGeneralPageWnd(wxWindow* parent, CSystemSetupDlg& dlg) : CPage(parent, dlg, CSystemSetup::General)
    {
        auto* top = new wxBoxSizer(wxVERTICAL);
        m_pSave = Check(top, IDC_SETUP_SAVECONTEXT, "&Context saving");
        m_pConfirm = Check(top, IDC_SETUP_CONFIRMDEL, "Confirm &deletions");
        m_pKill = Check(top, IDC_SETUP_KILLSUBWINS, "&Kill subwindows on close");
        auto* mru = Group(top, "Most recently used file list");
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(this, wxID_ANY, "&Size:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
        // The limits 1 to 10 bind the arrows only; typed text goes to the model unclamped.
        m_mru.Create(this, row, IDC_SETUP_MRUSIZE, IDC_SETUP_MRUSPIN, 1, 10);
        row->AddSpacer(20);
        m_pEmpty = new wxButton(this, IDC_SETUP_EMPTY, "&Empty");
        row->Add(m_pEmpty, 0, wxALIGN_CENTER_VERTICAL);
        mru->Add(row, 0, wxALL, 4);
        auto* analyses = Group(top, "Analyses");
        m_pCopy = Check(analyses, IDC_SETUP_COPYNOTES, "Copy data &notes to result notes");
        auto* calc = Group(top, "Calculations");
        auto* trow = new wxBoxSizer(wxHORIZONTAL);
        trow->Add(new wxStaticText(this, wxID_ANY, "&Threads (0: every core):"), 0,
                  wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
        m_threads.Create(this, trow, IDC_SETUP_THREADS, IDC_SETUP_THREADSPIN, 0, CAppCore::kMaxEngineThreads);
        calc->Add(trow, 0, wxALL, 4);
        SetSizer(top);
        m_mru.text->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { Changed(); });
        m_threads.text->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { Changed(); });
        m_pEmpty->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            // At once, and not undone by Cancel.
            M().EmptyRecentFiles();
            InformationMsg("The Most Recently Used file list has been emptied");
            m_pEmpty->Disable();
        });
    }
    void Load() override
    {
        const CGeneralPPage& p = M().m_general;
        m_pSave->SetValue(p.m_bSaveContext);
        m_pConfirm->SetValue(p.m_bConfirmDeletion);
        m_pKill->SetValue(p.m_bKillSubwinsOnClose);
        m_pCopy->SetValue(p.m_bCopyDataNotes);
        // The field is rewritten only when its number differs, as Load runs on every keystroke.
        // Typing "07" leaves the text alone because it already means 7, and an emptied field stays
        // empty because both sides are then INT32_MIN.
        if (IntOf(m_mru.text) != p.m_nMRUSize)
            m_mru.Set(p.m_nMRUSize);
        if (IntOf(m_threads.text) != p.m_nEngineThreads)
            m_threads.Set(p.m_nEngineThreads);
    }
    void Pull() override
    {
        CGeneralPPage& p = M().m_general;
        p.m_bSaveContext = m_pSave->GetValue();
        p.m_bConfirmDeletion = m_pConfirm->GetValue();
        p.m_bKillSubwinsOnClose = m_pKill->GetValue();
        p.m_bCopyDataNotes = m_pCopy->GetValue();
        p.m_nMRUSize = IntOf(m_mru.text);
        p.m_nEngineThreads = IntOf(m_threads.text);
    }

private:
    wxCheckBox *m_pSave, *m_pConfirm, *m_pKill, *m_pCopy;
    SNumberField m_mru, m_threads;
    wxButton* m_pEmpty;
};

// Editor options. The number format, the limits for the decimals and the two sample labels depend
// on each other, so the handlers let the model work out the result and then show it through Load.
class CEditorPageWnd : public CSystemSetupDlg::CPage {
public:
    CEditorPageWnd(wxWindow* parent, CSystemSetupDlg& dlg) : CPage(parent, dlg, CSystemSetup::Editor)
    {
        auto* top = new wxBoxSizer(wxVERTICAL);
        m_pGrid = Check(top, IDC_SETUP_GRIDVISIBLE, "&Grid lines visible");
        m_pAuto = Check(top, IDC_SETUP_AUTOADJUST, "Auto adjust &columns");
        m_pNames = Check(top, IDC_SETUP_NAMEWIDTHS, "Include &name widths");
        auto* fmt = Group(top, "Numeric format");
        m_pFit = new wxRadioButton(this, IDC_SETUP_AUTOFIT, "&Auto fit", wxDefaultPosition, wxDefaultSize,
                                   wxRB_GROUP);
        // This label and the next are starting texts; Load replaces them with samples made by the
        // model for the current decimals.
        m_pFixed = new wxRadioButton(this, IDC_SETUP_FIXED, "12345,67890");
        m_pExp = new wxRadioButton(this, IDC_SETUP_EXPONENTIAL, "1,23457E+04");
        for (wxRadioButton* r : {m_pFit, m_pFixed, m_pExp}) {
            fmt->Add(r, 0, wxALL, 3);
            r->Bind(wxEVT_RADIOBUTTON, [this, r](wxCommandEvent&) {
                if (Loading())
                    return;
                // Pull comes first so that the format handler works on what the page shows. Load
                // then displays whatever the handler has adjusted.
                Pull();
                if (r == m_pFit)
                    M().m_editor.OnAutoFit();
                else
                    M().m_editor.OnFixedOrExponential(r == m_pFixed ? 1 : 2);
                Load();
                Notify();
            });
        }
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(this, wxID_ANY, "&Decimals:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
        // The range given here is provisional: Load sets it again from the model each time.
        m_decimals.Create(this, row, IDC_SETUP_DECIMALS, IDC_SETUP_DECSPIN, 4, 7);
        fmt->Add(row, 0, wxALL, 4);
        auto* mix = Group(top, "Mixture components");
        m_pPercent = new wxRadioButton(this, IDC_SETUP_PERCENT, "&Percentages (0-100)", wxDefaultPosition,
                                       wxDefaultSize, wxRB_GROUP);
        m_pFraction = new wxRadioButton(this, IDC_SETUP_FRACTION, "&Fractions (0-1)");
        for (wxRadioButton* r : {m_pPercent, m_pFraction}) {
            mix->Add(r, 0, wxALL, 3);
            r->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { Changed(); });
        }
        SetSizer(top);
        m_decimals.text->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { Changed(); });
        m_decimals.text->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
            e.Skip();
            Pull();
            // An emptied field holds INT32_MIN, and the model's focus handler is not run on it.
            // Load does not write that marker into the field either.
            if (M().m_editor.m_nDecimals != INT32_MIN)
                M().m_editor.OnDecimalsKillFocus();
            Load();
        });
    }
    void Load() override
    {
        const CEditorPPage& p = M().m_editor;
        m_pGrid->SetValue(p.m_bGridVisible);
        m_pAuto->SetValue(p.m_bAutoAdjustColumns);
        m_pNames->SetValue(p.m_bIncludeNameWidths);
        // Whether this box can be used is decided by the model, so it follows the other options
        // after each change.
        m_pNames->Enable(p.IsIncludeNameWidthsEnabled());
        (p.m_nFormat == 0 ? m_pFit : p.m_nFormat == 1 ? m_pFixed : m_pExp)->SetValue(true);
        // The range has to be set before the value, because SNumberField::Set moves the arrows
        // only for a number inside their current range.
        m_decimals.spin->SetRange(p.MinDecimals(), CEditorPPage::MaxDecimals());
        if (IntOf(m_decimals.text) != p.m_nDecimals && p.m_nDecimals != INT32_MIN)
            m_decimals.Set(p.m_nDecimals);
        // Samples are made for 0 to 7 decimals only. While the field is empty or holds something
        // like 55, the labels keep their last text.
        if (p.m_nDecimals >= 0 && p.m_nDecimals <= 7) {
            m_pFixed->SetLabel(W(p.FixedSample()));
            m_pExp->SetLabel(W(p.ExponentialSample()));
        }
        (p.m_nMixCompUnit == 1 ? m_pFraction : m_pPercent)->SetValue(true);
    }
    void Pull() override
    {
        CEditorPPage& p = M().m_editor;
        p.m_bGridVisible = m_pGrid->GetValue();
        p.m_bAutoAdjustColumns = m_pAuto->GetValue();
        p.m_bIncludeNameWidths = m_pNames->GetValue();
        // The radio group maps to 0 for auto fit, 1 for fixed and 2 for exponential, the same
        // numbers that Load tests.
        p.m_nFormat = m_pFit->GetValue() ? 0 : m_pFixed->GetValue() ? 1 : 2;
        p.m_nDecimals = IntOf(m_decimals.text);
        p.m_nMixCompUnit = m_pFraction->GetValue() ? 1 : 0;
    }

private:
    wxCheckBox *m_pGrid, *m_pAuto, *m_pNames;
    wxRadioButton *m_pFit, *m_pFixed, *m_pExp, *m_pPercent, *m_pFraction;
    SNumberField m_decimals;
};

// Viewer options. Simple controls go through Changed, while the colours and the plot reset call
// the model directly and only ask the sheet to update its buttons.
class CViewerPageWnd : public CSystemSetupDlg::CPage {
public:
    CViewerPageWnd(wxWindow* parent, CSystemSetupDlg& dlg) : CPage(parent, dlg, CSystemSetup::Viewer)
    {
        auto* top = new wxBoxSizer(wxVERTICAL);
        auto* print = Group(top, "Printing");
        m_pText = Check(print, IDC_SETUP_BLACKTEXT, "Black &text");
        m_pGraphics = Check(print, IDC_SETUP_BLACKGRAPHICS, "Black &graphics");
        auto* clip = Group(top, "Clipboard format");
        m_pBitmap = new wxRadioButton(this, IDC_SETUP_BITMAP, "&Bitmap", wxDefaultPosition, wxDefaultSize,
                                      wxRB_GROUP);
        m_pPicture = new wxRadioButton(this, IDC_SETUP_PICTURE, "&Picture");
        for (wxRadioButton* r : {m_pBitmap, m_pPicture}) {
            clip->Add(r, 0, wxALL, 3);
            r->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { Changed(); });
        }
        m_pBrowser = Check(top, IDC_SETUP_NOBROWSER, "&Disable browser info for large plots");
        m_pRemember = Check(top, IDC_SETUP_REMEMBER, "&Remember plot settings");
        m_pOverview = Check(top, IDC_SETUP_OVERVIEW, "&Activate overview plot when entering viewer");
        m_pNumbers = Check(top, IDC_SETUP_NUMBERS, "&Use numbers for blank names");
        // This is a second handler on the box, and the one bound last runs first. The model reacts
        // and Load shows the result before Skip lets Changed run; without that Load, the Pull in
        // Changed would write the old overview state back over the model.
        m_pRemember->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
            M().m_viewer.OnRememberPlotSetting(m_pRemember->GetValue());
            Load();
            e.Skip();
        });
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        auto* colors = new wxButton(this, IDC_SETUP_COLORS, "D&efine Colors...");
        auto* reset = new wxButton(this, IDC_SETUP_RESET, "&Reset Options");
        buttons->Add(colors, 0, wxRIGHT, 8);
        buttons->Add(reset, 0);
        top->Add(buttons, 0, wxALL, 6);
        SetSizer(top);
        colors->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            // The colour dialog edits a copy, so cancelling it leaves the model's table untouched.
            UserColorTable t = M().m_viewer.m_colors;
            const bool ok = ColorsRunnerRef() ? ColorsRunnerRef()(this, t) : RunViewerColorDlg(this, t);
            if (ok) {
                M().m_viewer.OnColorsDefined(t);
                Notify();
            }
        });
        reset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            M().ResetPlotOptions();
            Notify();
        });
    }
    void Load() override
    {
        const CViewerPPage& p = M().m_viewer;
        m_pText->SetValue(p.m_bBlackText);
        m_pGraphics->SetValue(p.m_bBlackGraphics);
        (p.m_nClipboardFormat == 0 ? m_pBitmap : m_pPicture)->SetValue(true);
        m_pBrowser->SetValue(p.m_bDisableBrowser);
        m_pRemember->SetValue(p.m_bRememberPlotSetting);
        m_pOverview->SetValue(p.m_bOverviewAsDefault);
        // The model decides whether the overview option applies, and its answer greys the box or
        // frees it.
        m_pOverview->Enable(p.IsOverviewEnabled());
        m_pNumbers->SetValue(p.m_bUseNumbers);
    }
    void Pull() override
    {
        CViewerPPage& p = M().m_viewer;
        p.m_bBlackText = m_pText->GetValue();
        p.m_bBlackGraphics = m_pGraphics->GetValue();
        p.m_nClipboardFormat = m_pBitmap->GetValue() ? 0 : 1;
        p.m_bDisableBrowser = m_pBrowser->GetValue();
        p.m_bRememberPlotSetting = m_pRemember->GetValue();
        p.m_bOverviewAsDefault = m_pOverview->GetValue();
        p.m_bUseNumbers = m_pNumbers->GetValue();
    }

private:
    wxCheckBox *m_pText, *m_pGraphics, *m_pBrowser, *m_pRemember, *m_pOverview, *m_pNumbers;
    wxRadioButton *m_pBitmap, *m_pPicture;
};

// Missing-data options. The automatic fill switch governs the other three controls, and their
// enabled state is taken from the model on each Load.
class CFillMissPageWnd : public CSystemSetupDlg::CPage {
public:
    CFillMissPageWnd(wxWindow* parent, CSystemSetupDlg& dlg) : CPage(parent, dlg, CSystemSetup::FillMiss)
    {
        auto* top = new wxBoxSizer(wxVERTICAL);
        // Created without Check, since its handler must call the model's OnAutoFill instead of the
        // plain Changed.
        m_pAuto = new wxCheckBox(this, IDC_SETUP_AUTOFILL, "Automatically fill in Missing Data");
        top->Add(m_pAuto, 0, wxALL, 6);
        m_pNotify = Check(top, IDC_SETUP_NOTIFY, "Notify me when missing data is filled in");
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(this, wxID_ANY, "Method"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
        m_pMethod = new wxChoice(this, IDC_SETUP_METHOD);
        // The rows are added in the model's order, so the selected index can be stored directly as
        // m_nMethodRow.
        for (const auto& s : CFillMissPPage::MethodRows())
            m_pMethod->Append(W(s));
        row->Add(m_pMethod, 0);
        top->Add(row, 0, wxALL, 6);
        m_pScale = Check(top, IDC_SETUP_SCALE, "Scale data before estimating missing values");
        SetSizer(top);
        m_pAuto->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            // The call needs the current user's defaults. When there are none the model is left
            // alone, and the Load that follows puts the tick back as it was.
            if (const CUserDefs* d = pAppCore ? pAppCore->GetCurUserDefs() : nullptr)
                M().m_fillMiss.OnAutoFill(m_pAuto->GetValue(), *d);
            Load();
            Notify();
        });
        m_pMethod->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { Changed(); });
    }
    void Load() override
    {
        const CFillMissPPage& p = M().m_fillMiss;
        m_pAuto->SetValue(p.m_bAutoFill);
        m_pNotify->SetValue(p.m_bNotify);
        m_pScale->SetValue(p.m_bScale);
        m_pMethod->SetSelection(p.m_nMethodRow);
        for (wxWindow* w : {static_cast<wxWindow*>(m_pNotify), static_cast<wxWindow*>(m_pMethod),
                            static_cast<wxWindow*>(m_pScale)})
            w->Enable(p.AreOptionsEnabled());
    }
    void Pull() override
    {
        CFillMissPPage& p = M().m_fillMiss;
        p.m_bAutoFill = m_pAuto->GetValue();
        p.m_bNotify = m_pNotify->GetValue();
        p.m_bScale = m_pScale->GetValue();
        // The selection is -1 when no row is chosen, and it is stored that way.
        p.m_nMethodRow = m_pMethod->GetSelection();
    }

private:
    wxCheckBox *m_pAuto, *m_pNotify, *m_pScale;
    wxChoice* m_pMethod;
};

// A page with a single option and no handlers of its own; Check supplies the wiring to Changed.
class CGuidancePageWnd : public CSystemSetupDlg::CPage {
public:
    CGuidancePageWnd(wxWindow* parent, CSystemSetupDlg& dlg) : CPage(parent, dlg, CSystemSetup::Guidance)
    {
        auto* top = new wxBoxSizer(wxVERTICAL);
        m_pAuto = Check(Group(top, "Flowchart"), IDC_SETUP_AUTOEXEC, "&Auto-execute simple steps");
        SetSizer(top);
    }
    void Load() override { m_pAuto->SetValue(M().m_guidance.m_bAutoExecute); }
    void Pull() override { M().m_guidance.m_bAutoExecute = m_pAuto->GetValue(); }

private:
    wxCheckBox* m_pAuto;
};

// Manages the list of users. The row selected in the list box is the index handed to the model, so
// the list must be refilled in the model's order after anything that changes the rows, and the
// login state is refreshed before an action on a row.
class CUsersPageWnd : public CSystemSetupDlg::CPage {
public:
    CUsersPageWnd(wxWindow* parent, CSystemSetupDlg& dlg) : CPage(parent, dlg, CSystemSetup::Users)
    {
        auto* top = new wxBoxSizer(wxHORIZONTAL);
        auto* left = new wxBoxSizer(wxVERTICAL);
        left->Add(new wxStaticText(this, wxID_ANY, "&Users:"), 0, wxBOTTOM, 4);
        m_pList = new wxListBox(this, IDC_SETUP_USERS, wxDefaultPosition, wxSize(260, 200));
        left->Add(m_pList, 1, wxEXPAND);
        m_pRequired = Check(left, IDC_SETUP_PWREQUIRED, "&Password required at login");
        m_pCross = Check(left, IDC_SETUP_CROSSDEL, "&Allow cross user file deletions");
        top->Add(left, 1, wxEXPAND | wxALL, 8);
        auto* right = new wxBoxSizer(wxVERTICAL);
        auto button = [&](int id, const char* label) {
            auto* b = new wxButton(this, id, label);
            right->Add(b, 0, wxEXPAND | wxBOTTOM, 6);
            return b;
        };
        button(IDC_SETUP_NEW, "&New...");
        m_pDelete = button(IDC_SETUP_DELETE, "&Delete");
        m_pModify = button(IDC_SETUP_MODIFY, "&Modify...");
        m_pSwitch = button(IDC_SETUP_SWITCHTO, "Switch &To");
        right->AddSpacer(12);
        button(IDC_SETUP_SUPERVISOR, "&Supervisor...");
        top->Add(right, 0, wxALL, 8);
        SetSizer(top);
        // Delete, Modify and Switch To act on a row, so they are enabled only while one is
        // selected.
        m_pList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateButtons(); });
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { OnNew(); }, IDC_SETUP_NEW);
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { OnModify(); }, IDC_SETUP_MODIFY);
        Bind(
            wxEVT_BUTTON,
            [this](wxCommandEvent&) {
                // The login states are brought up to date first, since a user may have logged in
                // or out after the list was last filled.
                M().m_users.RefreshLoggedIn(*pAppCore);
                M().DeleteUser(m_pList->GetSelection());
                Done();
            },
            IDC_SETUP_DELETE);
        Bind(
            wxEVT_BUTTON,
            [this](wxCommandEvent&) {
                SUserInfo info;
                info.sName = CAppCore::SUPERVISOR_NAME;
                info.sInitials = CAppCore::SUPERVISOR_INITIALS;
                // The same object is input and output: the dialog works on its own copy, and the
                // result is written back only after OK. The password change runs only then, and
                // the list is refreshed only if it succeeds.
                if (Run("Modify Supervisor", info, true, false, {}, info) &&
                    M().m_users.ChangeSupervisorPassword(info))
                    Done();
            },
            IDC_SETUP_SUPERVISOR);
        Bind(
            wxEVT_BUTTON,
            [this](wxCommandEvent&) {
                M().m_users.RefreshLoggedIn(*pAppCore);
                // A successful switch only records the choice. DoOK then writes the pages and
                // closes the sheet, and RunSystemSetup performs the login afterwards. A refusal
                // refills the list with the refreshed states.
                if (M().m_users.SwitchTo(m_pList->GetSelection()))
                    m_dlg.DoOK();
                else
                    Fill();
            },
            IDC_SETUP_SWITCHTO);
    }
    void Load() override
    {
        m_pRequired->SetValue(M().m_users.m_bPasswordRequired);
        m_pCross->SetValue(M().m_users.m_bCrossUserDeletions);
        Fill();
    }
    void Pull() override
    {
        M().m_users.m_bPasswordRequired = m_pRequired->GetValue();
        M().m_users.m_bCrossUserDeletions = m_pCross->GetValue();
    }
    /// The rows anew, the selection kept by index.
    void Fill()
    {
        // Clearing the list loses the selection, so the index is saved first. With rows 0 to 2 and
        // row 1 deleted, row 1 is selected again and is now the following user; with row 2 deleted
        // the index is out of range and nothing is selected.
        const int sel = m_pList->GetSelection();
        m_pList->Clear();
        for (const auto& t : M().m_users.RowTexts())
            m_pList->Append(W(t));
        if (sel != wxNOT_FOUND && sel < static_cast<int>(m_pList->GetCount()))
            m_pList->SetSelection(sel);
        // Selecting a row from code sends no list event, so the buttons have to be updated by
        // hand.
        UpdateButtons();
    }
    wxListBox* GetList() const { return m_pList; }

private:
    void UpdateButtons()
    {
        const bool b = m_pList->GetSelection() != wxNOT_FOUND;
        m_pDelete->Enable(b);
        m_pModify->Enable(b);
        m_pSwitch->Enable(b);
    }
    void Done()
    {
        Fill();
        Notify();
    }
    // Runs the user dialog, or the replacement set through SetUserInfoRunner, and returns whether
    // it was accepted. On cancel the output is not touched.
    bool Run(const char* caption, const SUserInfo& in, bool bSupervisor, bool bModify,
             std::vector<const CUser*> others, SUserInfo& out)
    {
        CUserInfoDlg dlg(this, caption, in, bSupervisor, bModify, std::move(others));
        const bool ok = UserInfoRunnerRef() ? UserInfoRunnerRef()(dlg) : dlg.ShowModal() == wxID_OK;
        if (ok)
            out = dlg.GetInfo();
        return ok;
    }
    void OnNew()
    {
        SUserInfo info;
        // A new user starts with the page's own setting for password expiry; the remaining fields
        // keep the defaults of SUserInfo.
        info.bPasswordExpires = M().m_users.m_bPasswordExpires;
        if (Run("New User", info, false, false, M().m_users.Others(-1), info)) {
            M().AddUser(info);
            Done();
        }
    }
    void OnModify()
    {
        M().m_users.RefreshLoggedIn(*pAppCore);
        const int row = m_pList->GetSelection();
        // This test must come before Rows() is indexed, as the row is then used as an unsigned
        // index. A refusal refills the list so that the reason is visible in the rows.
        if (!M().m_users.CanActOn(row)) {
            Fill();
            return;
        }
        const SSetupUser* u = M().m_users.Rows()[static_cast<size_t>(row)];
        SUserInfo info;
        info.sName = u->pUser->GetName();
        info.sInitials = u->pUser->GetInitials();
        // The stored flag is a number; any value but zero counts as permission to empty the log.
        info.bCanEmptyLog = u->pUser->GetUserFlag() != 0;
        info.bPasswordExpires = M().m_users.m_bPasswordExpires;
        // The others: every row but this one.
        std::vector<const CUser*> others;
        // The user being edited is left out of the comparison list, otherwise keeping the present
        // name or initials would be compared with itself.
        for (const SSetupUser* r : M().m_users.Rows())
            if (r != u)
                others.push_back(r->pUser.get());
        // The password is not filled in beforehand; in modify mode leaving it empty keeps the
        // present one.
        if (Run("Modify User", info, false, true, others, info)) {
            M().ModifyUser(row, info);
            Done();
        }
    }

    wxListBox* m_pList;
    wxCheckBox *m_pRequired, *m_pCross;
    wxButton *m_pDelete, *m_pModify, *m_pSwitch;
};

// Texts that stand for missing values in imported and exported files. They are free text, so Pull
// copies them without converting or checking them.
class CImpExpPageWnd : public CSystemSetupDlg::CPage {
public:
    CImpExpPageWnd(wxWindow* parent, CSystemSetupDlg& dlg) : CPage(parent, dlg, CSystemSetup::ImpExp)
    {
        auto* top = new wxBoxSizer(wxVERTICAL);
        auto* group = Group(top, "Representation of missing values");
        auto* grid = new wxFlexGridSizer(3, 6, 10);
        // Adds one row of three cells (label, field, direction) and returns the field. The grid
        // has three columns, so each call must add exactly three items to keep the rows aligned.
        auto field = [&](const char* label, int id, const char* dir) {
            grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
            auto* t = new wxTextCtrl(this, id, "", wxDefaultPosition, wxSize(80, -1));
            grid->Add(t, 0);
            grid->Add(new wxStaticText(this, wxID_ANY, dir), 0, wxALIGN_CENTER_VERTICAL);
            t->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { Changed(); });
            return t;
        };
        m_pVAscii = field("&Veltrane ASCII files:", IDC_SETUP_VASCII, "(Import)");
        m_pAsciiImp = field("&Flat/flat wide ASCII files:", IDC_SETUP_ASCIIIMP, "(Import)");
        // The empty label makes this row a continuation of the one above: the same kind of file,
        // but for export.
        m_pAsciiExp = field("", IDC_SETUP_ASCIIEXP, "(Export)");
        m_pJcamp = field("&JCAMP-DX files:", IDC_SETUP_JCAMP, "(Import)");
        group->Add(grid, 0, wxALL, 6);
        SetSizer(top);
    }
    void Load() override
    {
        const CImpExpPPage& p = M().m_impExp;
        // Load runs after each keystroke, so the text is replaced only when it differs; rewriting
        // it every time would move the caret while the user types.
        auto set = [](wxTextCtrl* t, const std::string& s) {
            if (U(t->GetValue()) != s)
                t->ChangeValue(W(s));
        };
        set(m_pVAscii, p.m_sVAsciiImport);
        set(m_pAsciiImp, p.m_sAsciiImport);
        set(m_pAsciiExp, p.m_sAsciiExport);
        set(m_pJcamp, p.m_sJcampDxImport);
    }
    void Pull() override
    {
        CImpExpPPage& p = M().m_impExp;
        p.m_sVAsciiImport = U(m_pVAscii->GetValue());
        p.m_sAsciiImport = U(m_pAsciiImp->GetValue());
        p.m_sAsciiExport = U(m_pAsciiExp->GetValue());
        p.m_sJcampDxImport = U(m_pJcamp->GetValue());
    }

private:
    wxTextCtrl *m_pVAscii, *m_pAsciiImp, *m_pAsciiExp, *m_pJcamp;
};

// Shows the two folders in read-only fields. A new data folder goes to the model through
// ChangeDataRoot, so Pull has nothing to collect.
class CDirsPageWnd : public CSystemSetupDlg::CPage {
public:
    CDirsPageWnd(wxWindow* parent, CSystemSetupDlg& dlg) : CPage(parent, dlg, CSystemSetup::Dirs)
    {
        auto* top = new wxBoxSizer(wxVERTICAL);
        auto* grid = new wxFlexGridSizer(2, 6, 10);
        grid->Add(new wxStaticText(this, wxID_ANY, "&Program files:"), 0, wxALIGN_CENTER_VERTICAL);
        m_pProg =
            new wxTextCtrl(this, IDC_SETUP_PROGDIR, "", wxDefaultPosition, wxSize(320, -1), wxTE_READONLY);
        grid->Add(m_pProg, 1, wxEXPAND);
        grid->Add(new wxStaticText(this, wxID_ANY, "&Data files:"), 0, wxALIGN_CENTER_VERTICAL);
        m_pData =
            new wxTextCtrl(this, IDC_SETUP_DATADIR, "", wxDefaultPosition, wxSize(320, -1), wxTE_READONLY);
        grid->Add(m_pData, 1, wxEXPAND);
        grid->AddGrowableCol(1);
        top->Add(grid, 0, wxEXPAND | wxALL, 8);
        auto* change = new wxButton(this, IDC_SETUP_CHANGE, "&Change...");
        top->Add(change, 0, wxALIGN_RIGHT | wxRIGHT, 8);
        SetSizer(top);
        change->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            // The fields are reloaded only when the model reports a change; otherwise they still
            // match it.
            if (M().ChangeDataRoot()) {
                Load();
                Notify();
            }
        });
    }
    void Load() override
    {
        m_pProg->ChangeValue(W(M().m_dirs.m_sProgramDir));
        m_pData->ChangeValue(W(M().m_dirs.m_sDataRoot));
    }
    void Pull() override {}

private:
    wxTextCtrl *m_pProg, *m_pData;
};

// ---- the sheet ----------------------------------------------------------------------------------

CSystemSetupDlg::UserInfoRunner CSystemSetupDlg::SetUserInfoRunner(UserInfoRunner r)
{
    // Hands back the runner that was set before, so that a caller can restore it later.
    return std::exchange(UserInfoRunnerRef(), std::move(r));
}

void CSystemSetupDlg::SetColorsRunner(ColorsRunner r)
{
    ColorsRunnerRef() = std::move(r);
}

namespace {

/// The sheet up now (one at a time: it is modal).
CSystemSetupDlg* g_pOpenSheet = nullptr;

} // namespace

CSystemSetupDlg::CSystemSetupDlg(wxWindow* pParent, CAppCore& core, SSetupServices services,
                                 int32_t nStartPage)
    : m_core(core), m_timer(this)
{
    // Registered before the model and the pages exist, so Open can already return a sheet that is
    // still being built.
    g_pOpenSheet = this;
    // A folder chooser supplied by the caller is kept; otherwise one is added with this sheet as
    // its parent. This must happen before the services are moved into the model.
    if (!services.chooseFolder)
        services.chooseFolder = [this](std::string& folder) {
            return ChooseFolder(this, "Select the folder where you want have the data files.", folder);
        };
    m_pModel = std::make_unique<CSystemSetup>(core, std::move(services), nStartPage);
    Create(pParent, wxID_ANY, "System Setup");
    CreateButtons(wxOK | wxCANCEL | wxAPPLY | wxHELP);
    // Help (and F1, which presses it): the topic of the page shown.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { shell::ShowSystemSetupHelp(ActivePage()); }, wxID_HELP);
    wxBookCtrlBase* book = GetBookCtrl();
    // The model decides which pages exist and in what order. The window created for each gets the
    // book as its parent, which is also what destroys it.
    for (Page p : m_pModel->GetPages()) {
        CPage* w = nullptr;
        switch (p) {
        case CSystemSetup::General:
            w = new CGeneralPageWnd(book, *this);
            break;
        case CSystemSetup::Editor:
            w = new CEditorPageWnd(book, *this);
            break;
        case CSystemSetup::Viewer:
            w = new CViewerPageWnd(book, *this);
            break;
        case CSystemSetup::FillMiss:
            w = new CFillMissPageWnd(book, *this);
            break;
        case CSystemSetup::Guidance:
            w = new CGuidancePageWnd(book, *this);
            break;
        case CSystemSetup::Users:
            w = new CUsersPageWnd(book, *this);
            break;
        case CSystemSetup::ImpExp:
            w = new CImpExpPageWnd(book, *this);
            break;
        case CSystemSetup::Dirs:
            w = new CDirsPageWnd(book, *this);
            break;
        }
        w->SetMinSize(wxSize(480, 360)); // every tab in sight
        // m_pages and the book are filled together, so an index means the same page in both.
        // ActivePage, ShowPage and OnPageChanging rely on this.
        m_pages.push_back(w);
        book->AddPage(w, CSystemSetup::Caption(p));
    }
    LoadAll();
    LayoutDialog();
    // The start page is chosen before the page-changing handler is bound, so that opening the
    // sheet does not run the field checks meant for the user's own moves.
    book->SetSelection(static_cast<size_t>(m_pModel->GetStartPage()));
    if (wxWindow* apply = FindWindow(wxID_APPLY))
        apply->Disable();
    book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGING, &CSystemSetupDlg::OnPageChanging, this);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { DoApply(); }, wxID_APPLY);
    // The event is not skipped, so the sheet closes only through DoOK, and stays open when the
    // model refuses the values.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { DoOK(); }, wxID_OK);
    if (m_pModel->IsSupervisor()) {
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { RefreshUsers(); });
        // The list of users shows who is logged in, which can change from outside; for the
        // supervisor it is refreshed every 10 seconds.
        m_timer.Start(10000);
    }
}

CSystemSetupDlg::~CSystemSetupDlg()
{
    m_timer.Stop();
    // Clears the pointer only if it still refers to this sheet, so that a sheet opened later is
    // not forgotten.
    if (g_pOpenSheet == this)
        g_pOpenSheet = nullptr;
}

CSystemSetupDlg* CSystemSetupDlg::Open()
{
    return g_pOpenSheet;
}

// Ends the session from outside while the sheet is open. The timer stops first so that no refresh
// comes in between, and pulling the pages gives the model the entries that have not been applied
// yet.
std::vector<SKeptWork> CSystemSetupDlg::EndSession()
{
    m_timer.Stop();
    for (CPage* p : m_pages)
        p->Pull();
    return m_pModel->EndSession();
}

std::vector<SKeptWork> EndSessionOfSystemSetup()
{
    CSystemSetupDlg* sheet = CSystemSetupDlg::Open();
    // With no sheet open there is nothing to end, and the result is empty.
    return sheet ? sheet->EndSession() : std::vector<SKeptWork>();
}

wxWindow* CSystemSetupDlg::GetPageWindow(size_t i) const
{
    return i < m_pages.size() ? m_pages[i] : nullptr;
}

void CSystemSetupDlg::LoadAll()
{
    // The flag covers the whole pass, since one page's controls may send events while others are
    // not filled yet. It is not a counter, so LoadAll must not be nested.
    m_bLoading = true;
    for (CPage* p : m_pages)
        p->Load();
    m_bLoading = false;
}

// Brings the buttons in line with the model: Apply is enabled while some page is modified. The
// change of OK to Close goes one way only, as nothing here turns it back.
void CSystemSetupDlg::OnChanged()
{
    if (wxWindow* apply = FindWindow(wxID_APPLY))
        apply->Enable(m_pModel->IsAnyModified());
    // What was done at once stays, so Cancel could not undo it: as the framework's CancelToClose, OK
    // reads Close and Cancel is greyed; Esc and the window's close button then press Close, which
    // writes what the pages show as OK does.
    if (!m_pModel->IsCancelToClose())
        return;
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->SetLabel("Close");
    if (wxWindow* cancel = FindWindow(wxID_CANCEL))
        cancel->Disable();
    SetEscapeId(wxID_OK);
}

CSystemSetup::Page CSystemSetupDlg::ActivePage() const
{
    // GetBookCtrl has no const form, hence the cast; nothing is changed through it. With no page
    // selected the first page of the model is returned, so the model's list must not be empty.
    const int sel = const_cast<CSystemSetupDlg*>(this)->GetBookCtrl()->GetSelection();
    return sel >= 0 && size_t(sel) < m_pages.size() ? m_pages[size_t(sel)]->GetPage()
                                                    : m_pModel->GetPages().front();
}

void CSystemSetupDlg::ShowPage(CSystemSetup::Page p)
{
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i]->GetPage() == p)
            GetBookCtrl()->ChangeSelection(i);
}

void CSystemSetupDlg::OnPageChanging(wxBookCtrlEvent& e)
{
    // A page is left only with fields its checks accept.
    const int old = e.GetOldSelection();
    // The old index is -1 when no page was selected before, and then there is nothing to check.
    if (old < 0 || size_t(old) >= m_pages.size())
        return;
    // The check reads the model and not the controls, so the page has to be pulled first. A veto
    // keeps the user on the page with the refused entry.
    m_pages[size_t(old)]->Pull();
    if (auto err = m_pModel->CheckPage(m_pages[size_t(old)]->GetPage())) {
        InformationMsg("%s", err->sMessage.c_str());
        e.Veto();
    }
}

// Writes the settings and keeps the sheet open. The active page is passed along, and the pages are
// reloaded after success and failure alike so that they show what the model now holds.
bool CSystemSetupDlg::DoApply()
{
    for (CPage* p : m_pages)
        p->Pull();
    const bool ok = m_pModel->Apply(ActivePage());
    if (!ok)
        ShowPage(m_pModel->GetFailedPage());
    LoadAll();
    OnChanged();
    return ok;
}

// Writes the settings and closes the sheet if that succeeds; on failure it shows the page at fault
// and returns false. The Users page calls it as well, after a user to switch to has been chosen.
bool CSystemSetupDlg::DoOK()
{
    for (CPage* p : m_pages)
        p->Pull();
    if (!m_pModel->OK(ActivePage())) {
        ShowPage(m_pModel->GetFailedPage());
        LoadAll();
        return false;
    }
    m_timer.Stop();
    // EndModal may be called only on a dialog that runs modally; otherwise just the return code is
    // set.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
    return true;
}

// Called by the timer. It refills the list through Fill instead of loading the page, so the two
// check boxes are left alone and the selected row is kept by its index.
void CSystemSetupDlg::RefreshUsers()
{
    if (!m_pModel->IsSupervisor())
        return;
    m_pModel->m_users.RefreshLoggedIn(m_core);
    for (CPage* p : m_pages)
        if (auto* u = dynamic_cast<CUsersPageWnd*>(p))
            u->Fill();
}

// ---- the command --------------------------------------------------------------------------------

void BroadcastSetupChange(CMainFrame& frame, CAppCore& core, int32_t nMsg, int32_t wParam)
{
    // Used when nobody is logged in or there are no user defaults: best fit with 4 decimals. The
    // array is passed to the editors as a format and decimals pair, in that order.
    int32_t fmt[2] = {CFT_BEST_FIT, 4};
    if (const CUserDefs* d = core.IsNoUserLogin() ? nullptr : core.GetCurUserDefs()) {
        fmt[0] = d->GetEdFormat();
        fmt[1] = d->GetEdDecimals();
    }
    for (wxMDIChildFrame* f : frame.GetChildrenByActivation()) {
        // Child frames that hold no document give a null here and skip both updates, but they are
        // still repainted at the end of the loop.
        auto* docFrame = dynamic_cast<wxDocMDIChildFrame*>(f);
        auto* view = docFrame ? dynamic_cast<CEditorWxView*>(docFrame->GetView()) : nullptr;
        // The tables take a new default number format; every editor repaints with the other
        // settings (grid lines).
        if (view && nMsg == MSG_EDITORDEFAULTSCHANGED && (wParam & EDITOR_FORMAT_CHANGED))
            view->OnDocUpdate(WM_EDITORDEFAULTSCHANGED, fmt);
        // The viewers take the new plot options (bit 0) and colours (bit 1).
        if (auto* vw = docFrame ? dynamic_cast<CViewerWxView*>(docFrame->GetView()) : nullptr;
            vw && nMsg == MSG_VIEWERDEFAULTSCHANGED)
            vw->OnViewerSettingsChanged(static_cast<uint32_t>(wParam));
        f->Refresh();
    }
}

// The functions returned hold references to the frame and the core, so both must outlive the
// services. The folder chooser is left unset, and the sheet then supplies its own.
SSetupServices ShellSetupServices(CMainFrame& frame, CAppCore& core)
{
    SSetupServices services;
    services.notify = [&frame, &core](int32_t m, int32_t w) { BroadcastSetupChange(frame, core, m, w); };
    services.emptyRecentFiles = [&frame, &core] {
        // The list may be absent; the menu is rebuilt in either case.
        if (CMainRecentFileList* mru = core.GetRecentFileList())
            mru->EmptyList();
        frame.UpdateRecentFileMenu();
    };
    return services;
}

bool RunMissingDataSetup(CMainFrame& frame, CAppCore& core, bool& bAutoFill)
{
    // The option belongs to an ordinary user's defaults, so without them the sheet is not opened
    // and the caller gets false.
    if (core.IsNoUserLogin() || core.UserIsSupervisor() || !core.GetCurUserDefs())
        return false;
    CSystemSetupDlg dlg(&frame, core, ShellSetupServices(frame, core), 3);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    // Read back from the defaults after OK, so it reflects what was stored. On cancel the caller's
    // variable keeps its value.
    bAutoFill = core.GetCurUserDefs()->GetAutoFillMissing();
    frame.UpdateRecentFileMenu();
    return true;
}

void RunSystemSetup(CMainFrame& frame, CAppCore& core, int32_t nStartPage)
{
    try {
        CSystemSetupDlg dlg(&frame, core, ShellSetupServices(frame, core), nStartPage);
        if (dlg.ShowModal() != wxID_OK)
            return;
        frame.UpdateRecentFileMenu();
        // The model, and the name recorded in it by SwitchTo, last as long as the dialog object,
        // which is still alive after ShowModal returns.
        const std::string user = dlg.GetModel().m_users.m_sSwitchToUser;
        if (!dlg.GetModel().IsSupervisor() || user.empty())
            return;
        // The supervisor makes room for the chosen user, and stays when that login fails.
        core.BeginRestoreContext();
        // The supervisor's signature is taken away before the login and not after it; if the login
        // fails and the supervisor is still the current user, it is added again below.
        core.RemoveLoginSignature(CAppCore::SUPERVISOR_INITIALS);
        const bool bSwitched = core.LoginUser(user);
        if (bSwitched) {
            LoadStartupContext(core, true);
            frame.UpdateRecentFileMenu();
        } else if (core.UserIsSupervisor()) {
            core.AddLoginSignature(CAppCore::SUPERVISOR_INITIALS);
        }
        // Runs after success and failure alike, so the pane names whoever is logged in now.
        frame.UpdateUserPane();
        core.EndRestoreContext();
        // What the end of the user's last session kept, once the windows it names are open.
        if (bSwitched)
            frame.TellSessionEndWhenIdle();
    } catch (...) {
        core.EndRestoreContext();
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}
