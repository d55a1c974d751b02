#pragma once
// Services of the main window that need no open document: the Results commands (the result-file
// dialog, then opening the chosen files), help over the program's help book (a zipped HTML help
// project), and the editor's tool-bar dialog.

#include "impexp/ExportModChoice.h"

#include <wx/dialog.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class wxCheckBox;
class wxHtmlHelpController;
class wxHtmlHelpWindow;

namespace shell {

/// How the result-file dialog ends: cancelled, View (open the files) or Export (their models).
inline constexpr int kResultsCancel = 0, kResultsView = 1516, kResultsExport = 1518;

/// Asks for the result files; answers kResultsCancel, kResultsView or kResultsExport. The default
/// shows a file dialog starting on the filter; tests install their own answer.
using ResultsChooser =
    std::function<int(wxWindow* pParent, int nFilterIndex, std::vector<std::string>& files)>;
/// Installs the handler; returns the one it replaces.
ResultsChooser SetResultsChooser(ResultsChooser chooser);

/// The "Export Model" dialog for one result file: the chosen format's number, or 0 for Cancel.
/// Tests install their own answer.
using ExportModelChooser = std::function<int(wxWindow* pParent, const std::string& sFile,
                                             int32_t nFileTypeCode, int32_t nModelSize)>;
void SetExportModelChooser(ExportModelChooser chooser);
/// The option dialogs of the model formats (not owned; null members take the program's own).
/// Returns the one it replaces.
SModelExportChoosers SetModelExportChoosers(const SModelExportChoosers& choosers);
/// The formats' dialogs in force: those installed, else the program's own.
SModelExportChoosers ChoosersInForce();

/// Results: runs the result-file dialog with the filter. View opens each chosen file (brought to
/// the front when open already): results in the viewer, data tables in the editor. Export hands
/// each file's model to the "Export Model" dialog; a cancelled or failed export brings the
/// result-file dialog back after the remaining files.
void DoResults(CMainFrame& frame, int nFilterIndex);

/// Where a shown top-level window lies on the screen with the frame the window manager put around
/// it (the toolkit's own idea of that frame can fall short of it); else where the toolkit has it.
wxRect FramedRect(const wxWindow& w);
/// Whether the window manager has put its frame around the shown top-level window `w` yet (a frame
/// with a border or title bar at its top or left).
bool IsFramed(const wxWindow& w);
/// The rectangle to give `w` (in the toolkit's measure, SetSize) for its frame, where it lies now
/// (FramedRect), to lie at `want`.
wxRect RectForFrameAt(const wxWindow& w, const wxRect& want);

/// System Setup's Help: the book at the topic of the page `nPage` (a CSystemSetup::Page), over the
/// main window's help.
void ShowSystemSetupHelp(int nPage);

/// Help over the book. Context numbers map to pages through appcmd::HelpPageOfContext.
class CShellHelp {
public:
    CShellHelp();
    ~CShellHelp();
    CShellHelp(const CShellHelp&) = delete;
    CShellHelp& operator=(const CShellHelp&) = delete;

    /// Opens the book; false (after telling the user) when it cannot be read.
    bool Initialize(const std::string& sBook);
    bool DisplayContents();
    /// The page of a context number; the contents when the book has no page for it.
    bool DisplayContext(int nContext);
    bool DisplayPage(const std::string& sPage);
    wxHtmlHelpController* GetController() const { return m_pController.get(); }

private:
    /// Makes the book's window when missing, shows `display` in it and brings it to the front; the
    /// caller goes on at once, also over a modal dialog, which stays usable.
    bool Show(const std::function<bool(wxHtmlHelpWindow&)>& display);

    std::unique_ptr<wxHtmlHelpController> m_pController;
    bool m_bReady = false;
};

/// "Editor Toolbars": three check boxes that show and hide the editor's general, main and plots
/// tool bars at once.
class CEditorToolbarsDlg : public wxDialog {
public:
    enum { IDC_GENERAL = 38024, IDC_MAIN = 38025, IDC_PLOTS = 38026 };
    explicit CEditorToolbarsDlg(wxWindow* pParent);
    wxCheckBox* GetCheck(int nId) const;

private:
    void OnToggle(int nBar, bool bOn);
    wxCheckBox* m_boxes[3] = {};
};

} // namespace shell
