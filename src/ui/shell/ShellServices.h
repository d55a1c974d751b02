#pragma once
// Services of the main window that need no open document: the Results commands (the result-file
// dialog, then opening the chosen files), help over the program's help book (a zipped HTML help
// project), and the editor's tool-bar dialog.

#include <wx/dialog.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class wxCheckBox;
class wxHtmlHelpController;

namespace shell {

/// Asks for the result files (false: cancelled). The default shows a file dialog starting on the
/// filter; tests install their own answer.
using ResultsChooser =
    std::function<bool(wxWindow* pParent, int nFilterIndex, std::vector<std::string>& files)>;
void SetResultsChooser(ResultsChooser chooser);

/// Results: runs the result-file dialog with the filter and opens each chosen file (brought to the
/// front when open already): results in the viewer, data tables in the editor.
void DoResults(CMainFrame& frame, int nFilterIndex);

/// The help book: "help/veltrane.zip" beside the program, or the build's copy.
std::string HelpBookPath();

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
