/*
 * Runs two dialogs and a folder picker over models, settings and search code that live elsewhere.
 * The print dialog shows the model's lines again after each change of its boxes, and OK sends them
 * to a file or to the printer. The find dialog loads its history and start folder, searches on
 * request while a small window reports progress, and gives back one found path. The work behind
 * most buttons runs through a guard, so an exception becomes a message and the dialog stays
 * usable. Both dialogs save their settings on OK and on Cancel.
 */
#include "ui/filedlg/PanelDialogsWx.h"

#include "appcore/AppCore.h"
#include "base/ErrorMsg.h"
#include "filedlg/DlgRules.h"
#include "filedlg/FindFiles.h"
#include "platform/UserHooks.h"
#include "store/Directory.h"
#include "store/KestFile.h"
#include "store/KestStdFile.h"
#include "store/UserDefs.h"
#include "ui/controls/PrintSupport.h"
#include "ui/filedlg/FileChooserWx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <filesystem>

namespace {

// The program keeps text as UTF-8 and wx has its own string type, so text crosses over here and in
// U(). Bytes that are not valid UTF-8 come out as an empty string.
wxString W(const std::string& s)
{
    return wxString::FromUTF8(s);
}

std::string U(const wxString& s)
{
    return s.utf8_string();
}

/// A place as the folder box lists it: its label and folder.
std::string PlaceText(const SPlace& p)
{
    // A label "Data" for /srv/data gives "Data  (/srv/data)"; a place labelled with its own path
    // is shown once. This text is for display only, so the folder itself must be taken from the
    // place, not parsed back.
    return p.sLabel == p.sPath ? p.sPath : p.sLabel + "  (" + p.sPath + ")";
}

// Runs an event handler's work and reports whatever it throws, so that no exception reaches the wx
// event loop. The steps after the throwing one are skipped: an EndModal() at the end of `f` is not
// reached and the dialog stays open.
template <class F>
void Guard(F f)
{
    try {
        f();
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}

/// The default printer's name as the program's print settings know it.
wxString PrinterName()
{
    // An empty name means no particular printer is set, and the box then says so instead of
    // standing blank.
    const wxString s = AppPrintData().GetPrinterName();
    return s.empty() ? wxString("Default printer") : s;
}

} // namespace

// ---- Print Information ------------------------------------------------------------------------

CPrintInfoDlgWx::CPrintInfoDlgWx(wxWindow* pParent, CPrintInfoDlg& model)
    : wxDialog(pParent, wxID_ANY, "Print Information", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_model(model)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(3, FromDIP(6), FromDIP(8));
    grid->AddGrowableCol(1);
    // wxRB_GROUP starts the group that the File button joins, so choosing one clears the other.
    m_pPrinter = new wxRadioButton(this, wxID_ANY, "&Printer:", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_pPrinterName = new wxTextCtrl(this, wxID_ANY, PrinterName(), wxDefaultPosition,
                                    FromDIP(wxSize(260, -1)), wxTE_READONLY);
    auto* setup = new wxButton(this, wxID_ANY, "&Setup...");
    m_pFile = new wxRadioButton(this, wxID_ANY, "&File:");
    m_pFileName = new wxTextCtrl(this, wxID_ANY, "");
    auto* browse = new wxButton(this, wxID_ANY, "&Browse...");
    // The order of this list is the layout: three to a row, first the printer's controls, then the
    // file's. The name boxes stand in column 1, the one that grows with the dialog.
    for (wxWindow* w :
         std::initializer_list<wxWindow*>{m_pPrinter, m_pPrinterName, setup, m_pFile, m_pFileName, browse})
        grid->Add(w, w == m_pPrinterName || w == m_pFileName ? 1 : 0, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    top->Add(grid, 0, wxEXPAND | wxALL, FromDIP(10));
    top->Add(new wxStaticText(this, wxID_ANY, "Output &Text"), 0, wxLEFT | wxRIGHT, FromDIP(10));
    m_pOutput = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, FromDIP(wxSize(480, 220)),
                               wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
    m_pOutput->SetFont(wxFont(wxFontInfo(9).Family(wxFONTFAMILY_TELETYPE)));
    top->Add(m_pOutput, 1, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(10));
    auto* checks = new wxBoxSizer(wxHORIZONTAL);
    m_pDetails = new wxCheckBox(this, wxID_ANY, "&Details");
    m_pNotes = new wxCheckBox(this, wxID_ANY, "Not&es");
    checks->Add(m_pDetails, 0, wxRIGHT, FromDIP(16));
    checks->Add(m_pNotes, 0);
    top->Add(checks, 0, wxALL, FromDIP(10));
    top->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(10));
    SetSizerAndFit(top);

    // The model decides whether Details applies at all. The dialog was fitted with the box
    // visible, so the later Layout() closes the gap a hidden one leaves.
    m_pDetails->Show(m_model.DetailsShown());
    m_pDetails->SetValue(m_model.GetDetails());
    m_pNotes->SetValue(m_model.GetNotes());
    // Must come before ShowDestination(), which reads the radio buttons to decide what is enabled.
    m_pPrinter->SetValue(true);
    ShowDestination();
    ShowOutput();
    Layout();
    CentreOnParent();

    m_pDetails->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_model.SetDetails(m_pDetails->GetValue());
        ShowOutput();
    });
    m_pNotes->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_model.SetNotes(m_pNotes->GetValue());
        ShowOutput();
    });
    m_pPrinter->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ShowDestination(); });
    m_pFile->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ShowDestination(); });
    setup->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        Guard([this] {
            // The printer settings are shared by the program, so they are left alone while a job
            // is printing. Without an application core there is no job to wait for.
            if (pAppCore && pAppCore->IsPrinting())
                return;
            // A confirmed setup may have changed the printer, so the name is read again.
            if (PrinterSetup(this))
                m_pPrinterName->ChangeValue(PrinterName());
        });
    });
    browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        wxFileDialog dlg(this, "Print to File", "", "", "All Files (*)|*|Text Files (*.txt)|*.txt;*.TXT",
                         wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        AddPlaceShortcuts(dlg);
        if (dlg.ShowModal() == wxID_OK)
            m_pFileName->ChangeValue(dlg.GetPath());
    });
    // The event is not skipped, so the default closing of wxID_OK does not happen: the dialog
    // closes only where OnOK() calls EndModal().
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Guard([this] { OnOK(); }); }, wxID_OK);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // Only the saving is guarded. If it fails, the message appears and the dialog still
            // closes.
            Guard([this] { m_model.WriteContext(); });
            EndModal(wxID_CANCEL);
        },
        wxID_CANCEL);
}

void CPrintInfoDlgWx::ShowOutput()
{
    wxString text;
    // Asks the model for all lines again instead of editing the text, as either box can change
    // which lines there are.
    for (const std::string& l : m_model.OutputLines())
        text += W(l) + "\n";
    m_pOutput->ChangeValue(text);
    // Back to the top, so that a long text is read from its first line after each change.
    m_pOutput->SetInsertionPoint(0);
    m_pOutput->ShowPosition(0);
}

void CPrintInfoDlgWx::ShowDestination()
{
    const bool bPrinter = m_pPrinter->GetValue();
    m_pPrinterName->Enable(bPrinter);
    m_pFileName->Enable(!bPrinter);
    // The two buttons are not kept as members but found by their labels, ampersand included. A
    // label changed in the constructor must be changed here too, or its button no longer follows
    // the choice. OK and Cancel match neither and stay as they are.
    for (wxWindow* w : GetChildren())
        if (auto* b = dynamic_cast<wxButton*>(w)) {
            if (b->GetLabel() == "&Setup...")
                b->Enable(bPrinter);
            else if (b->GetLabel() == "&Browse...")
                b->Enable(!bPrinter);
        }
}

void CPrintInfoDlgWx::OnOK()
{
    if (pAppCore && pAppCore->IsPrinting())
        return;
    // Saved before anything is printed, so the boxes are remembered even when the path is empty or
    // the printing does not succeed.
    m_model.WriteContext();
    if (m_pFile->GetValue()) {
        const std::string sPath = U(m_pFileName->GetValue());
        if (sPath.empty())
            return;
        // The dialog closes only on success; otherwise it stays open with the path still in the
        // box for another try.
        if (m_model.PrintToFile(sPath))
            EndModal(wxID_OK);
        return;
    }
    const std::string& sDoc = m_model.GetDocumentPath();
    // The job gets the same lines that the output box shows, under the document's title and file
    // type code.
    CPrintNotes job(CKestFile::SplitTitle(sDoc), m_model.OutputLines(), CKestStdFile::GetFileTypeCode(sDoc));
    job.m_sHeaderPrefix = "Extracted Info: ";
    if (PrintDocument(this, job, false))
        EndModal(wxID_OK);
}

// ---- Find File ---------------------------------------------------------------------------------

namespace {

// Names the section in two stores: the run-time context holds the history and the folder, the
// user's defaults hold the subfolder choice. Another name would leave the settings already saved
// unread.
constexpr const char* kFindSection = "DIALOG\\CFINDFILE95DLG";

/// "Searching Disk": the search runs while it shows; Abort stops it.
class CSearchingDlgWx : public wxDialog {
public:
    CSearchingDlgWx(wxWindow* pParent, const std::string& sPattern, const std::string& sType)
        : wxDialog(pParent, wxID_ANY, "Searching Disk")
    {
        auto* top = new wxBoxSizer(wxVERTICAL);
        auto* grid = new wxFlexGridSizer(2, FromDIP(4), FromDIP(8));
        grid->Add(new wxStaticText(this, wxID_ANY, "Search for:"));
        grid->Add(new wxStaticText(this, wxID_ANY, W(sPattern)));
        grid->Add(new wxStaticText(this, wxID_ANY, "Type:"));
        grid->Add(new wxStaticText(this, wxID_ANY, W(sType)));
        grid->Add(new wxStaticText(this, wxID_ANY, "Searching directory:"));
        // The width is fixed so that the window does not jump with each folder, and a long path
        // loses its beginning, which keeps the folder now being searched readable.
        m_pFolder = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, FromDIP(wxSize(320, -1)),
                                     wxST_ELLIPSIZE_START | wxST_NO_AUTORESIZE);
        grid->Add(m_pFolder);
        top->Add(grid, 0, wxALL, FromDIP(10));
        auto* abort = new wxButton(this, wxID_CANCEL, "Abort");
        top->Add(abort, 0, wxALIGN_CENTER | wxBOTTOM, FromDIP(10));
        SetSizerAndFit(top);
        // Abort and the close box only set a flag and do not close the window. The search polls
        // the flag, and the window goes when Search() leaves its block.
        abort->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_bAbort = true; });
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { m_bAbort = true; });
    }
    void ShowFolder(const std::string& s) { m_pFolder->SetLabel(W(s)); }
    bool Aborted() const { return m_bAbort; }

private:
    wxStaticText* m_pFolder;
    bool m_bAbort = false;
};

} // namespace

CFindFileDlgWx::CFindFileDlgWx(wxWindow* pParent, const CFileFilterManager& fm, const std::string& sFolder)
    : wxDialog(pParent, wxID_ANY, "Find File", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_fm(fm)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(3, FromDIP(6), FromDIP(8));
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, "S&earch For:"), 0, wxALIGN_CENTER_VERTICAL);
    m_pSearch = new wxComboBox(this, wxID_ANY, "", wxDefaultPosition, FromDIP(wxSize(280, -1)));
    grid->Add(m_pSearch, 1, wxEXPAND);
    auto* search = new wxButton(this, wxID_ANY, "&Search");
    grid->Add(search, 0, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "Look &in:"), 0, wxALIGN_CENTER_VERTICAL);
    // The folder is typed, browsed or picked among the places; a place puts its folder in the box.
    m_pFolder =
        new wxComboBox(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_DROPDOWN);
    // Kept in the same order as the box's entries, because a picked entry's index is used to look
    // up its place.
    m_places = ProgramPlaces();
    for (const SPlace& p : m_places)
        m_pFolder->Append(W(PlaceText(p)));
    grid->Add(m_pFolder, 1, wxEXPAND);
    auto* browse = new wxButton(this, wxID_ANY, "&Browse...");
    grid->Add(browse, 0, wxEXPAND);
    top->Add(grid, 0, wxEXPAND | wxALL, FromDIP(10));
    m_pSubFolders = new wxCheckBox(this, wxID_ANY, "Inclu&de Subfolders");
    top->Add(m_pSubFolders, 0, wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(10));
    // Without filters there is no selected one to ask, so the type stays empty, the label reads
    // "Found Files ():" and Search() returns at once.
    const std::string sType = fm.GetNumFilters() > 0 ? fm.GetSelectedFilter().GetFileType() : std::string();
    top->Add(new wxStaticText(this, wxID_ANY, W("Fo&und Files (" + sType + "):")), 0, wxLEFT | wxRIGHT,
             FromDIP(10));
    m_pList = new wxListBox(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(-1, 180)));
    top->Add(m_pList, 1, wxEXPAND | wxALL, FromDIP(10));
    top->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(10));
    SetSizerAndFit(top);
    CentreOnParent();
    // Fills the controls, so it has to follow their creation.
    ReadContext(sFolder);
    search->SetDefault();
    m_pSearch->SetFocus();

    // OK is enabled only while a found file is selected; wx asks again as the dialog goes idle.
    auto update = [this](wxUpdateUIEvent& e) { e.Enable(m_pList->GetSelection() != wxNOT_FOUND); };
    Bind(wxEVT_UPDATE_UI, update, wxID_OK);
    search->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Guard([this] { Search(); }); });
    m_pSearch->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { Guard([this] { Search(); }); });
    browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        Guard([this] {
            // `s` is both the start folder and the result. The box is changed only when a folder
            // was accepted.
            std::string s = U(m_pFolder->GetValue());
            if (ChooseFolder(this, "Select the folder where you want to begin the search.", s))
                m_pFolder->ChangeValue(W(s));
        });
    });
    m_pFolder->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) {
        const int n = e.GetSelection();
        if (n < 0 || size_t(n) >= m_places.size())
            return;
        // Copied by value into the deferred call, which runs after this handler and its locals are
        // gone.
        const wxString path = W(m_places[size_t(n)].sPath);
        // After the box has shown the entry's text.
        CallAfter([this, path] {
            m_pFolder->ChangeValue(path);
            m_pFolder->SetInsertionPointEnd();
        });
    });
    m_pList->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { Guard([this] { Choose(); }); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Guard([this] { Choose(); }); }, wxID_OK);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // The search pumps messages, so this click can arrive while Search() is still running.
            // Ending the dialog then would take it away from under that call.
            if (m_bSearching)
                return;
            Guard([this] { WriteContext(); });
            EndModal(wxID_CANCEL);
        },
        wxID_CANCEL);
}

void CFindFileDlgWx::ReadContext(const std::string& sFolder)
{
    // The start folder comes from the caller, else from the saved "CurDir", else from the
    // process's current folder.
    std::string sCurDir = sFolder;
    bool bSub = true;
    // The supervisor has no settings read or written here, and neither has a run without an
    // application core.
    const bool bAsk = pAppCore && !pAppCore->UserIsSupervisor();
    CDirectory* pRun = bAsk ? pAppCore->GetRunTimeContextDir() : nullptr;
    CUserDefs* pDefs = bAsk ? pAppCore->GetCurUserDefs() : nullptr;
    if (pRun) {
        // Entries are numbered from 0 without gaps ("0SearchFor", "1SearchFor"), so the first
        // missing number ends the list. Entry 0 is the latest search and is put in the box.
        for (int i = 0;; ++i) {
            std::string s;
            if (!pRun->GetDirItemStr(kFindSection, std::to_string(i) + "SearchFor", s))
                break;
            m_history.push_back(s);
        }
        std::string s;
        if (sCurDir.empty() && pRun->GetDirItemStr(kFindSection, "CurDir", s))
            sCurDir = s;
    }
    if (pDefs)
        pDefs->GetContextDir().GetDirItemBool(kFindSection, "ScanSubDir", bSub);
    if (sCurDir.empty()) {
        // With the error code, a current folder that cannot be read leaves the box empty instead
        // of throwing.
        std::error_code ec;
        sCurDir = std::filesystem::current_path(ec).string();
    }
    for (const std::string& h : m_history)
        m_pSearch->Append(W(h));
    if (!m_history.empty())
        m_pSearch->SetSelection(0);
    m_pFolder->ChangeValue(W(sCurDir));
    m_pSubFolders->SetValue(bSub);
}

void CFindFileDlgWx::WriteContext() const
{
    if (!pAppCore || pAppCore->UserIsSupervisor())
        return;
    if (CDirectory* pRun = pAppCore->GetRunTimeContextDir(); pRun && pRun->CreateDirectory(kFindSection)) {
        for (size_t i = 0; i < m_history.size(); ++i)
            pRun->SetDirItemStr(kFindSection, std::to_string(i) + "SearchFor", m_history[i]);
        const std::string sDir = U(m_pFolder->GetValue());
        std::error_code ec;
        // Only a folder that exists is saved; a mistyped one leaves the folder saved earlier in
        // place.
        if (!sDir.empty() && std::filesystem::is_directory(sDir, ec))
            pRun->SetDirItemStr(kFindSection, "CurDir", sDir);
    }
    // Independent of the block above: the subfolder choice is saved even when there is no run-time
    // context.
    if (CUserDefs* pDefs = pAppCore->GetCurUserDefs();
        pDefs && pDefs->GetContextDir().CreateDirectory(kFindSection))
        pDefs->GetContextDir().SetDirItemBool(kFindSection, "ScanSubDir", m_pSubFolders->GetValue());
}

void CFindFileDlgWx::Search()
{
    // A second search could start from the messages pumped by the first, and both would fill the
    // same lists.
    if (m_bSearching || m_fm.GetNumFilters() == 0)
        return;
    const std::string sPattern = U(m_pSearch->GetValue()).substr(0, 49);
    const std::string sFolder = U(m_pFolder->GetValue());
    std::error_code ec;
    // Refused before anything is cleared, so the files found earlier stay listed.
    if (sPattern.empty() || sFolder.empty() || !std::filesystem::is_directory(sFolder, ec)) {
        wxBell();
        return;
    }
    // One search at a time; OK and Cancel wait for its end ("Searching Disk" has Abort).
    m_bSearching = true;
    // Clears the flag on every way out, an exception included. Left set, it would keep OK, Cancel
    // and Search without effect.
    struct SReset {
        bool& b;
        ~SReset() { b = false; }
    } reset{m_bSearching};
    // The list and m_found are emptied and filled together, since Choose() takes the path at the
    // index of the selected row.
    m_pList->Clear();
    m_found.clear();
    const CFileFilter& f = m_fm.GetSelectedFilter();
    SFindRequest req{sFolder, sPattern, f.GetFilter(), m_pSubFolders->GetValue(), &f};
    std::vector<SFoundFile> found;
    {
        // The block ends the progress window before the results are listed.
        CSearchingDlgWx searching(this, sPattern, f.GetFileType());
        searching.Show();
        found = FindFiles(
            req,
            [&] {
                // The search runs on this thread, so the window is redrawn and Abort is noticed
                // only because messages are pumped here. They must be handled before the flag is
                // read, or a click would count one call late.
                plat::Hooks().PumpMessages();
                return searching.Aborted() || plat::Hooks().IsStopRequested();
            },
            [&](const std::string& s) { searching.ShowFolder(s); });
    }
    // Also reached after an abort: whatever the search returned is listed, and its text still
    // enters the history.
    for (const SFoundFile& ff : found) {
        m_pList->Append(W(ff.sShown));
        m_found.push_back(ff.sPath);
    }
    // The text searched moves to the top of the history.
    CSearchHistory h;
    // Added oldest first so that the newest ends on top: with "b", "a" stored and "c" searched,
    // the calls are a, b, c and the box lists c, b, a.
    for (auto it = m_history.rbegin(); it != m_history.rend(); ++it)
        h.Add(*it);
    h.Add(sPattern);
    m_history = h.GetEntries();
    // Clear() empties the text as well as the entries; selecting entry 0 below brings the searched
    // text back.
    m_pSearch->Clear();
    for (const std::string& e : m_history)
        m_pSearch->Append(W(e));
    m_pSearch->SetSelection(0);
    if (!m_found.empty()) {
        m_pList->SetSelection(0);
        m_pList->SetFocus();
    }
}

void CFindFileDlgWx::Choose()
{
    if (m_bSearching)
        return;
    const int n = m_pList->GetSelection();
    // A double click can come without a selected row, and the index is checked against m_found
    // before it is used.
    if (n == wxNOT_FOUND || size_t(n) >= m_found.size()) {
        wxBell();
        return;
    }
    // Set before the dialog ends, so the caller finds the path ready when ShowModal() returns
    // wxID_OK.
    m_sFileName = m_found[size_t(n)];
    WriteContext();
    EndModal(wxID_OK);
}

// ---- Select Directory --------------------------------------------------------------------------

bool ChooseFolder(wxWindow* pParent, const std::string& sTitle, std::string& sFolder)
{
    std::error_code ec;
    // An empty or vanished folder falls back to the home folder. `sFolder` itself is not touched
    // until a choice is accepted, so the caller keeps its value on Cancel.
    std::string sStart = std::filesystem::is_directory(sFolder, ec) ? sFolder : wxGetHomeDir().utf8_string();
    for (;;) {
        wxDirDialog dlg(pParent, W(sTitle), W(sStart), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
        AddPlaceShortcuts(dlg);
        if (dlg.ShowModal() != wxID_OK)
            return false;
        const std::string s = U(dlg.GetPath());
        std::string sWhy;
        // Room for a name with the program's extension ("name.00D") below the folder.
        if (FolderHoldsFiles(s, 12, sWhy)) {
            sFolder = s;
            return true;
        }
        ShowFileDlgMessage(sWhy);
        // The next round opens at the refused folder, so the user can pick one nearby; if it does
        // not exist, the previous start is used again.
        sStart = std::filesystem::is_directory(s, ec) ? s : sStart;
    }
}
