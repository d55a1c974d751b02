#include "ui/shell/Dialogs.h"

#include "appcore/AppCore.h"
#include "numeric/Msg.h"
#include "platform/UserHooks.h"
#include "store/System.h"
#include "store/User.h"
#include "ui/controls/ExtControls.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <cctype>

namespace {

std::string Upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

wxString W(const std::string& s)
{
    return wxString::FromUTF8(s);
}

constexpr int kReadSigTimeout = 10000;

} // namespace

// ---- CStartupDlg --------------------------------------------------------------------------------

CStartupDlg::CStartupDlg(CAppCore& core, bool bNoSupervisorEntry, wxWindow* pParent)
    : wxDialog(pParent, wxID_ANY, "Veltrane Startup"), m_core(core), m_bNoSupervisorEntry(bNoSupervisorEntry),
      m_timer(this)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, "&Users:"), 0, wxLEFT | wxRIGHT | wxTOP, 10);
    m_pList =
        new wxListBox(this, IDC_USER_LIST, wxDefaultPosition, wxSize(320, 180), 0, nullptr, wxLB_SINGLE);
    top->Add(m_pList, 1, wxEXPAND | wxALL, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    if (!m_bNoSupervisorEntry) {
        m_pSupervisor = new wxButton(this, IDC_SUPERVISOR, "&Login as Supervisor");
        buttons->Add(m_pSupervisor, 0, wxRIGHT, 20);
    }
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0);
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);

    Bind(wxEVT_BUTTON, &CStartupDlg::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CStartupDlg::OnSupervisor, this, IDC_SUPERVISOR);
    Bind(
        wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateOK(); }, IDC_USER_LIST);
    Bind(
        wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent& e) { OnOK(e); }, IDC_USER_LIST);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Refresh(); });
    // Ctrl+Shift+S chooses the supervisor as the button does.
    wxAcceleratorEntry accel(wxACCEL_CTRL | wxACCEL_SHIFT, 'S', IDC_SUPERVISOR);
    SetAcceleratorTable(wxAcceleratorTable(1, &accel));
    Bind(wxEVT_MENU, &CStartupDlg::OnSupervisor, this, IDC_SUPERVISOR);

    m_timer.Start(kReadSigTimeout);
    Refresh();

    // Pre-selection: the only user, else the last login name or the account name.
    const CUserList& users = m_core.GetSystem()->GetUserList();
    int select = users.empty() ? -1 : 0;
    if (users.size() > 1) {
        const std::string last = Upper(m_core.GetLastLoginName());
        const std::string account = Upper(wxGetUserId().utf8_string());
        int i = 0;
        for (const auto& u : users) {
            const std::string name = Upper(u->GetName());
            if ((!last.empty() && name == last) || (!account.empty() && name == account)) {
                select = i;
                break;
            }
            ++i;
        }
    }
    if (select >= 0)
        m_pList->SetSelection(select);
    UpdateOK();
    CentreOnScreen();
}

void CStartupDlg::Refresh()
{
    if (m_pSupervisor)
        m_pSupervisor->Enable(!m_core.LoginSignatureExists(CAppCore::SUPERVISOR_INITIALS));
    m_core.CountLoginSignatures();
    const int selected = m_pList->GetSelection();
    m_pList->Clear();
    for (const auto& u : m_core.GetSystem()->GetUserList()) {
        std::string text = u->GetName() + " (" + u->GetInitials() + ")";
        if (u->IsLoggedIn())
            text += "  - logged in";
        m_pList->Append(W(text), static_cast<void*>(u.get()));
    }
    if (selected != wxNOT_FOUND && selected < static_cast<int>(m_pList->GetCount()))
        m_pList->SetSelection(selected);
    UpdateOK();
}

void CStartupDlg::UpdateOK()
{
    const int sel = m_pList->GetSelection();
    const auto* user = sel == wxNOT_FOUND ? nullptr : static_cast<const CUser*>(m_pList->GetClientData(sel));
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->Enable(user && !user->IsLoggedIn());
}

void CStartupDlg::OnOK(wxCommandEvent&)
{
    if (m_core.LoginSignatureExists(CAppCore::SUPERVISOR_INITIALS)) {
        InformationMsg("Can't proceed, supervisor is currently working on the system");
        return;
    }
    m_core.CountLoginSignatures();
    const int sel = m_pList->GetSelection();
    if (sel == wxNOT_FOUND)
        return;
    const auto* user = static_cast<const CUser*>(m_pList->GetClientData(sel));
    if (user->IsLoggedIn()) {
        InformationMsg("User %s has logged in", user->GetName().c_str());
        return;
    }
    m_sUserName = user->GetName();
    m_core.SetLastLoginName(m_sUserName);
    m_timer.Stop();
    EndModal(wxID_OK);
}

void CStartupDlg::OnSupervisor(wxCommandEvent&)
{
    if (m_core.LoginSignatureExists(CAppCore::SUPERVISOR_INITIALS)) {
        InformationMsg("Can't proceed, supervisor is currently working on the system");
        return;
    }
    if (m_core.CountLoginSignatures() > 0) {
        InformationMsg(
            "One or more users are currently logged in.\nThey must log out before you can log in as "
            "supervisor.");
        return;
    }
    m_sUserName = CAppCore::SUPERVISOR_NAME;
    m_timer.Stop();
    EndModal(wxID_OK);
}

// ---- CLoginPasswordDlg --------------------------------------------------------------------------

CLoginPasswordDlg::CLoginPasswordDlg(const std::string& sUserName, wxWindow* pParent)
    : wxDialog(pParent, wxID_ANY, "Login")
{
    auto* grid = new wxFlexGridSizer(2, 8, 8);
    grid->Add(new wxStaticText(this, wxID_ANY, "&User:"), 0, wxALIGN_CENTER_VERTICAL);
    auto* user = new wxTextCtrl(this, IDC_USER, W(sUserName), wxDefaultPosition, wxSize(220, -1));
    user->Disable();
    grid->Add(user, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "&Password:"), 0, wxALIGN_CENTER_VERTICAL);
    m_pPassword = new wxTextCtrl(this, IDC_PASSWORD, "", wxDefaultPosition, wxSize(220, -1), wxTE_PASSWORD);
    m_pPassword->SetMaxLength(15);
    grid->Add(m_pPassword, 1, wxEXPAND);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxALL, 12);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);
    m_pPassword->SetFocus();
    CentreOnScreen();
}

std::string CLoginPasswordDlg::GetPassword() const
{
    return m_pPassword->GetValue().utf8_string();
}

// ---- CChangePasswordDlg -------------------------------------------------------------------------

CChangePasswordDlg::CChangePasswordDlg(const std::string& sUserName, bool bFirst, wxWindow* pParent)
    : wxDialog(pParent, wxID_ANY, "Change Password"), m_bFirst(bFirst)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY,
                              !bFirst ? "Your password has expired. Enter the new password"
                              : sUserName == CAppCore::SUPERVISOR_NAME
                                  ? "The supervisor has no password yet. Enter the new password"
                                  : "You have no password yet. Enter the new password"),
             0, wxALL, 10);
    auto* grid = new wxFlexGridSizer(2, 8, 8);
    auto add = [&](const char* label, int id, long style) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        auto* t = new wxTextCtrl(this, id, "", wxDefaultPosition, wxSize(200, -1), style);
        grid->Add(t, 1, wxEXPAND);
        return t;
    };
    auto* user = add("User name:", wxID_ANY, wxTE_READONLY);
    user->SetValue(W(sUserName));
    if (!bFirst)
        m_pOld = add("Old Password:", IDC_OLD_PASSWORD, wxTE_PASSWORD);
    m_pNew = add("New password:", IDC_NEW_PASSWORD, wxTE_PASSWORD);
    m_pVerify = add("Verify new password:", IDC_VERIFY_PASSWORD, wxTE_PASSWORD);
    top->Add(grid, 0, wxLEFT | wxRIGHT, 12);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, &CChangePasswordDlg::OnOK, this, wxID_OK);
    // The first field to type into, past the user's name.
    (m_pOld ? m_pOld : m_pNew)->SetFocus();
    CentreOnScreen();
}

void CChangePasswordDlg::OnOK(wxCommandEvent&)
{
    const std::string sOld = m_pOld ? m_pOld->GetValue().utf8_string() : std::string();
    const std::string sNew = m_pNew->GetValue().utf8_string();
    const std::string sVerify = m_pVerify->GetValue().utf8_string();
    const std::string refusal = CheckNewPassword(sOld, sNew, sVerify, !m_bFirst);
    if (!refusal.empty()) {
        InformationMsg("%s", refusal.c_str());
        (refusal == "Enter the old password" && m_pOld ? m_pOld : m_pNew)->SetFocus();
        return;
    }
    m_sOldPassword = sOld;
    m_sNewPassword = sNew;
    EndModal(wxID_OK);
}

// ---- CSmartMsgBox -------------------------------------------------------------------------------

CSmartMsgBox::CSmartMsgBox(const std::string& sMessage, bool bOkCancel, bool bYesNo, wxWindow* pParent)
    : wxDialog(pParent, wxID_ANY, "Veltrane"), m_bYesNo(bYesNo)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(
        new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX)), 0,
        wxALL, 10);
    auto* text = new wxStaticText(this, wxID_ANY, W(sMessage));
    text->Wrap(370);
    row->Add(text, 1, wxALL, 10);
    top->Add(row, 1, wxEXPAND);
    m_pCheck = new wxCheckBox(this, IDC_DONT_SHOW, "&In the future, do not show this message");
    top->Add(m_pCheck, 0, wxLEFT | wxRIGHT, 60);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    const bool bTwo = bOkCancel || bYesNo;
    buttons->Add(new wxButton(this, wxID_OK, bYesNo ? "&Yes" : "OK"), 0, wxRIGHT, 5);
    if (bTwo)
        buttons->Add(new wxButton(this, wxID_CANCEL, bYesNo ? "&No" : "Cancel"), 0);
    top->Add(buttons, 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);
    SetEscapeId(wxID_CANCEL);
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent& e) { m_bDontShowAgain = e.IsChecked(); }, IDC_DONT_SHOW);
    FindWindow(wxID_OK)->SetFocus();
    CentreOnParent();
}

int CSmartMsgBox::Run()
{
    const bool ok = ShowModal() == wxID_OK;
    m_bDontShowAgain = m_pCheck->IsChecked();
    if (m_bYesNo)
        return ok ? plat::IDYES : plat::IDNO;
    return ok ? plat::IDOK : plat::IDCANCEL;
}

// ---- CProgressDlgWnd ----------------------------------------------------------------------------

namespace {

/// A heading of the status list: right-aligned over its column, at least as wide as `sWidest`.
wxStaticText* Heading(wxWindow* pParent, int nId, const wxString& sText, const wxString& sWidest)
{
    auto* p = new wxStaticText(pParent, nId, sText, wxDefaultPosition, wxDefaultSize,
                               wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    const int w = std::max(p->GetTextExtent(sText).GetWidth(), p->GetTextExtent(sWidest).GetWidth());
    p->SetMinSize(wxSize(w, -1));
    return p;
}

/// The status list: every line as high as the first (the list measures each line it adds, and
/// asking the font each time made the adding of a component's lines cost a visible pause).
class CStatusListBox : public CExtListBox {
public:
    CStatusListBox(wxWindow* pParent, int nId, const wxSize& size)
        : CExtListBox(pParent, nId, wxDefaultPosition, size, wxBORDER_SUNKEN),
          m_nRowHeight(GetCharHeight() + 6)
    {}
    int GetRowHeight() const { return m_nRowHeight; }

protected:
    wxCoord OnMeasureItem(size_t /*n*/) const override { return m_nRowHeight; }

private:
    int m_nRowHeight;
};

/// Sets the label when it differs; true when it did.
bool SetChangedLabel(wxWindow* p, const std::string& s)
{
    const wxString w = W(s);
    if (p->GetLabel() == w)
        return false;
    p->SetLabel(w);
    return true;
}

} // namespace

CProgressDlgWnd::CProgressDlgWnd(CProgressDlgModel& model, wxWindow* pParent)
    : wxDialog(pParent, wxID_ANY, W(model.m_sCaption.empty() ? "Progress" : model.m_sCaption)), m_model(model)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_pDataTable = new wxStaticText(this, IDC_DATA_TABLE_LINE, "");
    top->Add(m_pDataTable, 0, wxLEFT | wxRIGHT | wxTOP, 12);
    const auto* pCal = dynamic_cast<CCalStatusModel*>(&model);
    if (pCal) {
        // "PC", "Warn" and the variance over their right-aligned columns, the bars after them
        auto* heads = new wxBoxSizer(wxHORIZONTAL);
        m_pPCHeading = Heading(this, IDC_PC_HEADING, "PC", "000");
        m_pWarnHeading = Heading(this, IDC_WARN_HEADING, "Warn", "0000");
        m_pVarianceHeading =
            Heading(this, IDC_VARIANCE_HEADING, W(pCal->m_sVarianceTitle), "Y-Validation Variance");
        m_pCount = new wxStaticText(this, IDC_PC_COUNT, "", wxDefaultPosition, wxDefaultSize,
                                    wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
        m_pCount->SetMinSize(wxSize(m_pCount->GetTextExtent("(0000)").GetWidth(), -1));
        heads->Add(m_pPCHeading, 0);
        // hidden for three-way runs, the heading keeps its place: the columns of the lines stand
        // under the headings in order
        heads->Add(m_pWarnHeading, 0, wxLEFT | wxRESERVE_SPACE_EVEN_IF_HIDDEN, 12);
        heads->Add(m_pVarianceHeading, 0, wxLEFT, 12);
        heads->AddStretchSpacer();
        heads->Add(m_pCount, 0, wxLEFT, 12);
        if (pCal->m_bHideWarnColumn)
            m_pWarnHeading->Hide();
        top->Add(heads, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 12);
        auto* pLines = new CStatusListBox(this, IDC_STATUS_LIST, wxSize(360, 140));
        m_nLineHeight = pLines->GetRowHeight();
        m_pLines = pLines;
        top->Add(m_pLines, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 12);
    }
    m_pInfo = new wxStaticText(this, pCal ? IDC_STATUS_LINE : IDC_INFO_LINE, "", wxDefaultPosition,
                               wxSize(360, -1));
    m_pPercent = new wxStaticText(this, pCal ? IDC_ITERATION_LINE : IDC_PERCENT_LINE, "");
    m_pAborting = new wxStaticText(this, IDC_ABORTING_NOTICE, "Aborting process...");
    m_pAborting->Hide();
    top->Add(m_pInfo, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 12);
    top->Add(m_pPercent, 0, wxLEFT | wxRIGHT | wxTOP, 12);
    m_pGauge = new wxGauge(this, IDC_PROGRESS_BAR, 100, wxDefaultPosition, wxSize(360, -1));
    top->Add(m_pGauge, 0, wxEXPAND | wxALL, 12);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_pAborting, 0, wxALIGN_CENTER_VERTICAL);
    buttons->AddStretchSpacer();
    m_pAbort = new wxButton(this, IDCC_BUTTON_ABORT, "&Abort");
    m_pClose = new wxButton(this, IDCC_BUTTON_CLOSE, "&Close");
    buttons->Add(m_pAbort, 0, wxRIGHT, 5);
    buttons->Add(m_pClose, 0);
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    SetSizerAndFit(top);
    if (m_pLines)
        SetListColumns();

    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (!m_bDetached)
                m_model.OnAbort();
        },
        IDCC_BUTTON_ABORT);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (!m_bDetached)
                m_model.OnClose();
        },
        IDCC_BUTTON_CLOSE);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        if (!m_bDetached) {
            m_model.OnClose();
            e.Veto();
        }
    });
    SetEscapeId(IDCC_BUTTON_CLOSE);
    m_model.SetView(this);
    ShowModel();
    CentreOnScreen();
}

CProgressDlgWnd::~CProgressDlgWnd()
{
    if (!m_bDetached && m_model.GetView() == this)
        m_model.SetView(nullptr);
}

bool CProgressDlgWnd::Destroy()
{
    if (!m_bDetached) {
        if (m_model.GetView() == this)
            m_model.SetView(nullptr);
        m_bDetached = true;
    }
    return wxDialog::Destroy();
}

void CProgressDlgWnd::SetListColumns()
{
    // the list's columns start where the headings stand (item text starts 2 pixels into the list)
    const int x0 = m_pLines->GetPosition().x + m_pLines->GetClientAreaOrigin().x +
                   (m_pLines->GetSize().GetWidth() - m_pLines->GetClientSize().GetWidth()) / 2 + 2;
    int nCol = 0;
    for (wxStaticText* h : {m_pPCHeading, m_pWarnHeading, m_pVarianceHeading}) {
        const int start = h->GetPosition().x - x0;
        m_pLines->SetColumnPos(std::max(0, start));
        m_pLines->SetColumnEndPos(nCol, std::max(0, start + h->GetSize().GetWidth()));
        m_pLines->SetRightAdjust(nCol, true);
        ++nCol;
    }
    const int bars = m_pVarianceHeading->GetPosition().x + m_pVarianceHeading->GetSize().GetWidth() + 12 - x0;
    m_pLines->SetColumnPos(bars);
    m_pLines->SetColumnEndPos(nCol, std::max(bars, m_pLines->GetClientSize().GetWidth() - 6));
}

void CProgressDlgWnd::OnModelChanged()
{
    if (m_pLoop && (m_model.IsViewChosen() || m_model.IsCloseChosen()))
        m_pLoop->Exit();
    if (m_bShowPending)
        return;
    m_bShowPending = true;
    CallAfter([this] {
        m_bShowPending = false;
        if (!m_bDetached)
            ShowModel();
    });
}

void CProgressDlgWnd::ShowLines(const CCalStatusModel& c)
{
    if (m_nShownClears != c.m_nStatusListClears ||
        static_cast<size_t>(m_pLines->GetCount()) > c.m_statusLines.size()) {
        m_pLines->DeleteAll();
        m_nShownClears = c.m_nStatusListClears;
    }
    const size_t shown = static_cast<size_t>(m_pLines->GetCount());
    if (shown == c.m_statusLines.size())
        return;
    for (size_t i = shown; i < c.m_statusLines.size(); ++i)
        m_pLines->AddString(c.m_statusLines[i]);
    // the newest line in view
    const int rowHeight = m_nLineHeight;
    const int rows = std::max(1, m_pLines->GetClientSize().GetHeight() / rowHeight);
    m_pLines->ScrollToRow(static_cast<size_t>(std::max(0, m_pLines->GetCount() - rows)));
}

void CProgressDlgWnd::ShowModel()
{
    bool bLayout = SetChangedLabel(m_pDataTable, m_model.m_sDataTableLine);
    int nPercent = 0;
    if (auto* p = dynamic_cast<CProgressPercentModel*>(&m_model)) {
        bLayout |= SetChangedLabel(m_pInfo, p->m_sInfoLine);
        bLayout |= SetChangedLabel(m_pPercent, p->m_sPercentLine);
        nPercent = p->m_nShownPercent;
    } else if (auto* c = dynamic_cast<CCalStatusModel*>(&m_model)) {
        bLayout |= SetChangedLabel(m_pInfo, c->m_sStatusLine);
        bLayout |= SetChangedLabel(m_pPercent, c->m_sIterLine);
        bLayout |= SetChangedLabel(m_pVarianceHeading, c->m_sVarianceTitle);
        bLayout |= SetChangedLabel(m_pCount, c->m_sCountLine);
        nPercent = c->m_nPercent;
        ShowLines(*c);
    }
    nPercent = std::clamp(nPercent, 0, 100);
    if (m_pGauge->GetValue() != nPercent)
        m_pGauge->SetValue(nPercent);
    bLayout |= m_pAborting->Show(m_model.m_bAbortingNotice);
    bLayout |= SetChangedLabel(m_pAbort, m_model.m_sAbortLabel);
    m_pAbort->Enable(m_model.m_bAbortEnabled);
    bLayout |= m_pAbort->Show(m_model.m_bAbortVisible);
    bLayout |= SetChangedLabel(m_pClose, m_model.m_sCloseLabel);
    m_pClose->Enable(m_model.m_bCloseEnabled);
    bLayout |= m_pClose->Show(m_model.HasCloseButton() && m_model.m_bCloseVisible);
    if (m_nShownDefault != m_model.m_nDefaultButton) {
        m_nShownDefault = m_model.m_nDefaultButton;
        (m_nShownDefault == IDCC_BUTTON_CLOSE ? m_pClose : m_pAbort)->SetDefault();
    }
    if (bLayout)
        Layout();
}

void CProgressDlgWnd::WaitForChoice()
{
    ShowModel();
    Raise();
    (m_model.m_nDefaultButton == IDCC_BUTTON_CLOSE ? m_pClose : m_pAbort)->SetFocus();
    if (m_model.IsViewChosen() || m_model.IsCloseChosen())
        return;
    wxGUIEventLoop loop;
    m_pLoop = &loop;
    loop.Run();
    m_pLoop = nullptr;
}
