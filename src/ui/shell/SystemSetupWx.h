#pragma once
// The "System Setup" sheet in wxWidgets over its model (appcore/SystemSetup.h): a property sheet
// with the pages of the logged-in role and an Apply button, the user information dialog of the
// Users page, and the System Setup command that runs the sheet and, after a Switch To, logs the
// chosen user in.

#include "appcore/SystemSetup.h"

#include <wx/dialog.h>
#include <wx/propdlg.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CAppCore;
class CMainFrame;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxRadioButton;
class wxSpinButton;
class wxStaticText;
class wxTextCtrl;

/// Control ids: the templates' ids less 50000 (window ids stay below 32767).
enum : int {
    IDC_SETUP_SAVECONTEXT = 2020,
    IDC_SETUP_CONFIRMDEL = 2019,
    IDC_SETUP_KILLSUBWINS = 2026,
    IDC_SETUP_MRUSIZE = 2057,
    IDC_SETUP_MRUSPIN = 2077,
    IDC_SETUP_COPYNOTES = 2021,
    IDC_SETUP_EMPTY = 2005,
    IDC_SETUP_THREADS = 2078,
    IDC_SETUP_THREADSPIN = 2079,
    IDC_SETUP_GRIDVISIBLE = 2024,
    IDC_SETUP_AUTOADJUST = 2018,
    IDC_SETUP_NAMEWIDTHS = 2025,
    IDC_SETUP_AUTOFIT = 2070,
    IDC_SETUP_FIXED = 2072,
    IDC_SETUP_EXPONENTIAL = 2073,
    IDC_SETUP_DECIMALS = 2039,
    IDC_SETUP_DECSPIN = 2075,
    IDC_SETUP_PERCENT = 2102,
    IDC_SETUP_FRACTION = 2103,
    IDC_SETUP_BLACKTEXT = 2030,
    IDC_SETUP_BLACKGRAPHICS = 2029,
    IDC_SETUP_BITMAP = 2068,
    IDC_SETUP_PICTURE = 2069,
    IDC_SETUP_NOBROWSER = 2022,
    IDC_SETUP_REMEMBER = 2110,
    IDC_SETUP_OVERVIEW = 2027,
    IDC_SETUP_NUMBERS = 2031,
    IDC_SETUP_COLORS = 2002,
    IDC_SETUP_RESET = 2010,
    IDC_SETUP_AUTOFILL = 2252,
    IDC_SETUP_NOTIFY = 2253,
    IDC_SETUP_METHOD = 2256,
    IDC_SETUP_SCALE = 2254,
    IDC_SETUP_AUTOEXEC = 2100,
    IDC_SETUP_USERS = 2065,
    IDC_SETUP_PWREQUIRED = 2028,
    IDC_SETUP_CROSSDEL = 2017,
    IDC_SETUP_NEW = 2007,
    IDC_SETUP_DELETE = 2003,
    IDC_SETUP_MODIFY = 2006,
    IDC_SETUP_SWITCHTO = 2016,
    IDC_SETUP_SUPERVISOR = 2015,
    IDC_SETUP_VASCII = 2051,
    IDC_SETUP_ASCIIIMP = 2049,
    IDC_SETUP_ASCIIEXP = 2041,
    IDC_SETUP_JCAMP = 2050,
    IDC_SETUP_PROGDIR = 2097,
    IDC_SETUP_DATADIR = 2098,
    IDC_SETUP_CHANGE = 2099,
    IDC_USERINFO_NAME = 2053,
    IDC_USERINFO_INITIALS = 2052,
    IDC_USERINFO_PASSWORD = 2058,
    IDC_USERINFO_VERIFY = 2061,
    IDC_USERINFO_CANEMPTY = 2109,
    IDC_USERINFO_EXPIRES = 2260,
};

/// The user information dialog ("User Information"): name, initials, password twice, the log
/// right and the expiry. OK runs the checks of CheckUserInfo and stays open on a refusal with the
/// focus in the field it names. Passwords are taken as typed, in the case typed, as at login.
class CUserInfoDlg : public wxDialog {
public:
    /// `bSupervisor`: the supervisor's own entry (name and initials fixed, password rules only);
    /// `bModify`: empty password fields keep the present password.
    CUserInfoDlg(wxWindow* pParent, const std::string& sCaption, const SUserInfo& info, bool bSupervisor,
                 bool bModify, std::vector<const CUser*> others);
    const SUserInfo& GetInfo() const { return m_info; }

private:
    void OnOK(wxCommandEvent&);
    void Pull();
    SUserInfo m_info;
    bool m_bSupervisor;
    bool m_bModify;
    std::vector<const CUser*> m_others;
    wxTextCtrl *m_pName, *m_pInitials, *m_pPassword, *m_pVerify;
    wxCheckBox *m_pCanEmpty, *m_pExpires;
};

/// The sheet.
class CSystemSetupDlg : public wxPropertySheetDialog {
public:
    CSystemSetupDlg(wxWindow* pParent, CAppCore& core, SSetupServices services, int32_t nStartPage = 0);
    ~CSystemSetupDlg() override;

    CSystemSetup& GetModel() { return *m_pModel; }
    /// The pages' windows in tab order.
    wxWindow* GetPageWindow(size_t i) const;
    /// Refills every page's controls from the model.
    void LoadAll();
    /// Apply (false after a refusal; the failing page is shown).
    bool DoApply();
    /// OK: as the button (false keeps the sheet open).
    bool DoOK();
    /// The Users page's refresh (its timer's step).
    void RefreshUsers();
    /// The session ends with the sheet up (CSystemSetup::EndSession over what the pages show).
    std::vector<SKeptWork> EndSession();
    /// The sheet shown now, or null.
    static CSystemSetupDlg* Open();

    /// How the dialogs of the pages are answered (the defaults show windows; tests install their
    /// own): the user information dialog, the colour dialog.
    using UserInfoRunner = std::function<bool(CUserInfoDlg& dlg)>;
    /// Installs the handler; returns the one it replaces.
    static UserInfoRunner SetUserInfoRunner(UserInfoRunner r);
    using ColorsRunner = std::function<bool(wxWindow* pParent, UserColorTable& colors)>;
    static void SetColorsRunner(ColorsRunner r);

    /// The window of one page.
    class CPage;

private:
    void OnPageChanging(class wxBookCtrlEvent& e);
    void OnChanged();
    CSystemSetup::Page ActivePage() const;
    void ShowPage(CSystemSetup::Page p);

    std::unique_ptr<CSystemSetup> m_pModel;
    CAppCore& m_core;
    std::vector<CPage*> m_pages;
    wxTimer m_timer;
    bool m_bLoading = false;
};

/// The session ends: what the System Setup sheet up at that moment does (CSystemSetupDlg::
/// EndSession); nothing without one.
std::vector<SKeptWork> EndSessionOfSystemSetup();
/// What the sheet needs of the main window: the notifications to its windows, Empty of the
/// recent-file list.
SSetupServices ShellSetupServices(CMainFrame& frame, CAppCore& core);
/// The System Setup command: the sheet over the role's pages; after OK a user's defaults are in
/// their file, and a user chosen with Switch To is logged in in the supervisor's place (the
/// supervisor stays when that login fails). `broadcast` reaches every open window.
void RunSystemSetup(CMainFrame& frame, CAppCore& core, int32_t nStartPage = 0);
/// The sheet on its Missing Data page, as the notice about missing values of an opened table
/// offers it: true after OK with the automatic filling the user then has.
bool RunMissingDataSetup(CMainFrame& frame, CAppCore& core, bool& bAutoFill);
/// Sends the sheet's notification to the open windows: the editor's default number format to
/// every table view, a repaint to every other window.
void BroadcastSetupChange(CMainFrame& frame, CAppCore& core, int32_t nMsg, int32_t wParam);
