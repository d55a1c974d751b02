#pragma once
// The small windows of the shell: the tip of the day, the about box and the splash screen.
//
// The tips file is "tips.txt" in the program folder (the build puts it beside the program); the
// about box's notice, contact lines and warning are texts of the build (AboutTexts below).

#include "appcore/TipOfTheDay.h"

#include <wx/dialog.h>
#include <wx/splash.h>

#include <memory>
#include <string>
#include <vector>

class CAppCore;
class wxCheckBox;
class wxStaticText;
class wxTextCtrl;

enum : int {
    IDC_TIP_NEXT = 2090,
    IDC_TIP_STARTUP = 2091,
    IDC_TIP_TEXT = 2092,
    IDC_ABOUT_CONTACT = 3001,
    IDC_ABOUT_ADDITIONAL = 3002,
};

/// "Tip of the Day" over the tips file and the user's context.
class CTipDlg : public wxDialog {
public:
    CTipDlg(wxWindow* pParent, CDirectory& rContext, const std::string& sTipsFile);
    CTipOfTheDay& GetTips() { return m_tips; }
    /// Shows the next tip.
    void NextTip();

private:
    CTipOfTheDay m_tips;
    wxStaticText* m_pText;
    wxCheckBox* m_pStartup;
};

/// The tips file of the program.
std::string TipsFilePath(const CAppCore& core);
/// Help > Tip of the Day (nothing for the supervisor).
void ShowTipOfTheDay(wxWindow* pParent, CAppCore& core);
/// The end of start-up: the tip when the user wants it (never for the supervisor or an embedded
/// start).
void ShowTipAtStartup(wxWindow* pParent, CAppCore& core);

/// The about box: icon, name and version line, notice, contact and additional information in
/// scrolling read-only fields, the warning, OK. It keeps a size of 260 x 260 dialog units.
class CAboutDlg : public wxDialog {
public:
    CAboutDlg(wxWindow* pParent, const std::string& sCaption, const std::string& sAppNameVer,
              const std::string& sNotice, const std::vector<std::string>& contact,
              const std::vector<std::string>& additional);
};

/// The build's texts of the about box.
struct AboutTexts {
    static const char* Notice();
    static std::vector<std::string> ContactLines();
    static const char* Warning();
};
/// The status lines: build date and mode, total physical memory and memory load.
std::vector<std::string> AboutStatusLines();
/// Help > About.
void ShowAboutBox(wxWindow* pParent, const CAppCore& core);

/// The splash bitmap: the logo with the version lines drawn on it.
wxBitmap MakeSplashBitmap(const std::string& sVersion);
/// Shows the splash centred on the screen (a hint on Wayland); it goes after `nSeconds` (none for
/// 0 or less), at a key or a click on it, or when destroyed. It does not stay above other windows:
/// the login dialog that follows it at start-up must be reachable.
wxSplashScreen* ShowSplash(const std::string& sVersion, int nSeconds);
