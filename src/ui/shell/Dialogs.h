#pragma once
// The shell's dialogs: the login dialog with its user list and the supervisor button, the
// password dialog, the change-password dialog (also the first password of the supervisor or of a
// user who has none), the message box with its "do not show again" check box, and the progress
// dialogs of a run.

#include "appcore/ProgressModel.h"

#include <wx/dialog.h>
#include <wx/timer.h>

#include <string>

class CExtListBox;
class wxButton;
class wxCheckBox;
class wxGauge;
class wxListBox;
class wxStaticText;
class wxTextCtrl;
class CAppCore;

/// Control ids of the dialogs (tests find the controls by them); window ids stay below 32767.
enum : int {
    IDC_USER_LIST = 2065,
    IDC_SUPERVISOR = 2066,
    IDC_PASSWORD = 2058,
    IDC_USER = 2059,
    IDC_NEW_PASSWORD = 2262,
    IDC_VERIFY_PASSWORD = 2263,
    IDC_OLD_PASSWORD = 2264,
    IDC_DONT_SHOW = 101,
    IDC_DATA_TABLE_LINE = 1010,
    IDC_INFO_LINE = 1012,
    IDC_PERCENT_LINE = 1013,
    IDC_PROGRESS_BAR = 1014,
    IDC_STATUS_LIST = 1015,
    IDC_PC_COUNT = 1016,
    IDC_STATUS_LINE = 1017,
    IDC_ITERATION_LINE = 1018,
    IDC_PC_HEADING = 1019,
    IDC_WARN_HEADING = 1021,
    IDC_VARIANCE_HEADING = 1022,
    IDC_ABORTING_NOTICE = 1030,
};

/// Who logs in: the registered users, refreshed every 10 seconds, and the supervisor button.
class CStartupDlg : public wxDialog {
public:
    CStartupDlg(CAppCore& core, bool bNoSupervisorEntry, wxWindow* pParent);
    /// After OK: the chosen name ("Supervisor" after the supervisor button).
    std::string m_sUserName;
    /// The timer step: refreshes the marks of users logged in elsewhere.
    void Refresh();
    wxListBox* GetList() const { return m_pList; }

private:
    void OnOK(wxCommandEvent&);
    void OnSupervisor(wxCommandEvent&);
    void UpdateOK();

    CAppCore& m_core;
    bool m_bNoSupervisorEntry;
    wxListBox* m_pList;
    wxButton* m_pSupervisor = nullptr;
    wxTimer m_timer;
};

class CLoginPasswordDlg : public wxDialog {
public:
    CLoginPasswordDlg(const std::string& sUserName, wxWindow* pParent);
    std::string GetPassword() const;

private:
    wxTextCtrl* m_pPassword;
};

/// A new password: with the old one (an expired password) or without (the first one of the
/// supervisor or of a user who has none).
class CChangePasswordDlg : public wxDialog {
public:
    CChangePasswordDlg(const std::string& sUserName, bool bFirst, wxWindow* pParent);
    std::string m_sOldPassword;
    std::string m_sNewPassword;

private:
    void OnOK(wxCommandEvent&);
    bool m_bFirst;
    wxTextCtrl* m_pOld = nullptr;
    wxTextCtrl* m_pNew;
    wxTextCtrl* m_pVerify;
};

/// A notice the user may switch off: information icon, one or two buttons, and always the check
/// box "&In the future, do not show this message".
class CSmartMsgBox : public wxDialog {
public:
    CSmartMsgBox(const std::string& sMessage, bool bOkCancel, bool bYesNo, wxWindow* pParent);
    /// The check box at the moment the dialog ended.
    bool IsDontShowAgain() const { return m_bDontShowAgain; }
    /// Runs it; IDOK/IDCANCEL or IDYES/IDNO (plat codes).
    int Run();

private:
    bool m_bYesNo;
    bool m_bDontShowAgain = false;
    wxCheckBox* m_pCheck;
};

/// The window of a progress dialog model (percent or calibration status). A change of the model
/// is shown at the next turn of the event loop (in a run: its next pump), so that a run reporting
/// thousands of iterations repaints at the pace of its pumps; only the choice of View or Close
/// acts at once.
class CProgressDlgWnd : public wxDialog, public IProgressView {
public:
    CProgressDlgWnd(CProgressDlgModel& model, wxWindow* pParent);
    ~CProgressDlgWnd() override;
    /// Lets go of the model at once: the model may be freed before wx deletes the window.
    bool Destroy() override;
    void OnModelChanged() override;
    /// A nested event loop until View or Close; other windows stay disabled.
    void WaitForChoice() override;
    CProgressDlgModel& GetModel() { return m_model; }
    /// Shows the model's state now: only what changed is set, the list gets the new lines.
    void ShowModel();

private:
    void ShowLines(const CCalStatusModel& c);
    void SetListColumns();

    CProgressDlgModel& m_model;
    wxStaticText* m_pDataTable;
    wxStaticText* m_pInfo;
    wxStaticText* m_pPercent;
    wxStaticText* m_pAborting;
    wxGauge* m_pGauge;
    // the calibration status: headings over the list of component lines
    wxStaticText* m_pPCHeading = nullptr;
    wxStaticText* m_pWarnHeading = nullptr;
    wxStaticText* m_pVarianceHeading = nullptr;
    wxStaticText* m_pCount = nullptr;
    CExtListBox* m_pLines = nullptr;
    int m_nLineHeight = 0;
    int32_t m_nShownClears = -1;
    wxButton* m_pAbort;
    wxButton* m_pClose;
    int m_nShownDefault = 0;
    class wxEventLoopBase* m_pLoop = nullptr;
    bool m_bDetached = false;
    bool m_bShowPending = false;
};
