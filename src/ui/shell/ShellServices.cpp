#include "ui/shell/ShellServices.h"

#include "appcore/AppCommands.h"
#include "appcore/AppCore.h"
#include "base/ErrorMsg.h"
#include "platform/UserHooks.h"
#include "store/KestStdFile.h"
#include "ui/shell/MainFrame.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/PreViewerDoc.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/html/helpctrl.h>
#include <wx/sizer.h>
#include <wx/stdpaths.h>

#include <filesystem>

namespace shell {

namespace {

ResultsChooser& Chooser()
{
    static ResultsChooser chooser;
    return chooser;
}

bool ShowResultsDialog(wxWindow* pParent, int nFilterIndex, std::vector<std::string>& files)
{
    wxFileDialog dlg(pParent, "Results", "", "", wxString::FromUTF8(appcmd::ResultsFilterString()),
                     wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
    dlg.SetFilterIndex(nFilterIndex);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    wxArrayString paths;
    dlg.GetPaths(paths);
    for (const wxString& p : paths)
        files.push_back(p.utf8_string());
    return true;
}

/// The result viewer of the active tab lets go of its notes and log files while the result-file
/// dialog is open (the dialog may show or change them) and takes them again afterwards.
class CViewerLockPause {
public:
    explicit CViewerLockPause(CMainFrame& frame)
    {
        wxMDIChildFrame* child = frame.GetActiveChild();
        if (auto* d = child ? dynamic_cast<CResultCoreDoc*>(CMainFrame::CoreDocOf(child)) : nullptr)
            m_pDoc = &d->GetViewer();
        if (m_pDoc)
            m_nReleased = m_pDoc->ReleaseNotesAndLogLocks();
    }
    ~CViewerLockPause()
    {
        if (m_pDoc)
            m_pDoc->RetakeNotesAndLogLocks(m_nReleased);
    }
    CViewerLockPause(const CViewerLockPause&) = delete;
    CViewerLockPause& operator=(const CViewerLockPause&) = delete;

private:
    CPreViewerDoc* m_pDoc = nullptr;
    uint32_t m_nReleased = 0;
};

} // namespace

void SetResultsChooser(ResultsChooser chooser)
{
    Chooser() = std::move(chooser);
}

void DoResults(CMainFrame& frame, int nFilterIndex)
{
    try {
        std::vector<std::string> files;
        bool bOk = false;
        {
            const CViewerLockPause pause(frame);
            bOk = Chooser() ? Chooser()(&frame, nFilterIndex, files)
                            : ShowResultsDialog(&frame, nFilterIndex, files);
        }
        if (!bOk || !pAppCore)
            return;
        for (const std::string& f : files) {
            if (f.empty())
                continue;
            if (pAppCore->ActivateOpenDocument(CanonicalPath(f)))
                continue;
            int32_t code = 0;
            try {
                code = CKestStdFile::GetFileTypeCode(f);
            } catch (const std::exception&) {
                code = 0;
            }
            // A data table chosen here goes to the editor; everything else to the viewer.
            if (IsDataFileType(code))
                frame.OpenFile(f);
            else
                pAppCore->OpenViewerDocument(CanonicalPath(f));
        }
        frame.UpdateRecentFileMenu();
    } catch (...) {
        ReportCaughtException("Unable to do results", std::current_exception());
    }
}

std::string HelpBookPath()
{
    namespace fs = std::filesystem;
    const fs::path exe = fs::path(wxStandardPaths::Get().GetExecutablePath().utf8_string()).parent_path();
    for (const fs::path& p : {exe / "help" / "veltrane.zip", exe.parent_path() / "help" / "veltrane.zip"}) {
        std::error_code ec;
        if (fs::is_regular_file(p, ec))
            return p.string();
    }
#ifdef VELTRANE_BUILD_HELP_DIR
    return std::string(VELTRANE_BUILD_HELP_DIR) + "/veltrane.zip";
#else
    return (exe / "help" / "veltrane.zip").string();
#endif
}

CShellHelp::CShellHelp() = default;

CShellHelp::~CShellHelp()
{
    if (m_pController && m_pController->GetFrame())
        m_pController->GetFrame()->Destroy();
}

bool CShellHelp::Initialize(const std::string& sBook)
{
    static bool s_bHandler = false;
    if (!s_bHandler) {
        wxFileSystem::AddHandler(new wxArchiveFSHandler);
        s_bHandler = true;
    }
    m_pController = std::make_unique<wxHtmlHelpController>(wxHF_DEFAULT_STYLE);
    std::error_code ec;
    m_bReady = std::filesystem::is_regular_file(sBook, ec) &&
               m_pController->AddBook(wxFileName(wxString::FromUTF8(sBook)), false);
    if (!m_bReady)
        plat::Hooks().MessageBox("Unable to start the help.\n" + sBook, plat::MB_OK | plat::MB_ICONWARNING,
                                 0);
    return m_bReady;
}

bool CShellHelp::DisplayContents()
{
    return m_bReady && m_pController->DisplayContents();
}

bool CShellHelp::DisplayPage(const std::string& sPage)
{
    return m_bReady && m_pController->Display(wxString::FromUTF8(sPage));
}

bool CShellHelp::DisplayContext(int nContext)
{
    const std::string page = appcmd::HelpPageOfContext(nContext);
    return page.empty() ? DisplayContents() : DisplayPage(page);
}

// ---- CEditorToolbarsDlg -------------------------------------------------------------------------

CEditorToolbarsDlg::CEditorToolbarsDlg(wxWindow* pParent)
    : wxDialog(pParent, wxID_ANY, "Editor Toolbars", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const struct {
        int id;
        const char* label;
        CAppCore::CtrlBar bar;
    } boxes[] = {{IDC_GENERAL, "&General toolbar", CAppCore::EdGeneralToolBar},
                 {IDC_MAIN, "Main &editor toolbar", CAppCore::EdMainToolBar},
                 {IDC_PLOTS, "&Plots toolbar", CAppCore::EdPlotsToolBar}};
    for (const auto& b : boxes) {
        // The window ids of this toolkit stay below 32767: the boxes are found by their number.
        auto* box = new wxCheckBox(this, wxID_ANY, b.label);
        m_boxes[b.id - IDC_GENERAL] = box;
        box->SetValue(pAppCore && pAppCore->GetCtrlBar(b.bar).GetControlBar() &&
                      pAppCore->GetCtrlBar(b.bar).IsVisible());
        const CAppCore::CtrlBar bar = b.bar;
        box->Bind(wxEVT_CHECKBOX, [this, bar](wxCommandEvent& e) { OnToggle(bar, e.IsChecked()); });
        sizer->Add(box, 0, wxALL, 8);
    }
    sizer->Add(new wxButton(this, wxID_CANCEL, "Close"), 0, wxALL | wxALIGN_RIGHT, 8);
    SetEscapeId(wxID_CANCEL);
    SetSizerAndFit(sizer);
}

wxCheckBox* CEditorToolbarsDlg::GetCheck(int nId) const
{
    return nId >= IDC_GENERAL && nId <= IDC_PLOTS ? m_boxes[nId - IDC_GENERAL] : nullptr;
}

void CEditorToolbarsDlg::OnToggle(int nBar, bool bOn)
{
    if (!pAppCore)
        return;
    CCtrlBarInfo& info = pAppCore->GetCtrlBar(static_cast<CAppCore::CtrlBar>(nBar));
    info.Enable(bOn);
    if (info.GetControlBar())
        info.Show(bOn);
}

} // namespace shell
