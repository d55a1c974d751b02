#include "ui/filedlg/FileChooserWx.h"

#include "appcore/AppCore.h"
#include "appcore/ImportFilters.h"
#include "base/CodeTexts.h"
#include "base/ErrorMsg.h"
#include "editing/EditorExport.h"
#include "filedlg/DlgSupport.h"
#include "filedlg/FilterKinds.h"
#include "filedlg/RenameDlg.h"
#include "filedlg/TypedNames.h"
#include "platform/SafeSave.h"
#include "platform/UserHooks.h"
#include "results/Model.h"
#include "results/Model3D.h"
#include "setup/VarianceDlg.h"
#include "store/FIB.h"
#include "store/KestFile.h"
#include "store/KestStdFile.h"
#include "store/System.h"
#include "store/UserDefs.h"
#include "ui/controls/ExtControls.h"
#include "ui/controls/ThumbnailWx.h"
#include "ui/filedlg/PanelDialogsWx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <algorithm>
#include <filesystem>
#include <fnmatch.h>
#include <functional>
#include <gtk/gtk.h>
#include <limits>
#include <string_view>

namespace {

/// GTK's chooser of a wx file dialog, or null before it is made.
GtkFileChooser* GtkChooserOf(const wxWindow& dlg)
{
    GtkWidget* w = dlg.GetHandle();
    return w && GTK_IS_FILE_CHOOSER(w) ? GTK_FILE_CHOOSER(w) : nullptr;
}

/// GTK's dialog of a wx window, or null.
GtkDialog* GtkDialogOf(const wxWindow& dlg)
{
    GtkWidget* w = dlg.GetHandle();
    return w && GTK_IS_DIALOG(w) ? GTK_DIALOG(w) : nullptr;
}

CFileChooserWx* ChooserOf(wxWindow* w)
{
    for (; w; w = w->GetParent())
        if (auto* d = dynamic_cast<CFileChooserWx*>(w))
            return d;
    return nullptr;
}

/// Reads the notes file `sNotes` into `sText` for the panel: "" when they are shown (a missing file
/// has no notes yet), else what the panel says instead; such notes are neither shown nor written
/// over.
std::string ReadShownNotes(const std::string& sNotes, std::string& sText)
{
    plat::CFileException err;
    switch (plat::ReadCompanionText(sNotes, plat::kMostCompanionTextBytes, sText, nullptr, &err)) {
    case plat::EFileRead::read:
    case plat::EFileRead::missing:
        return {};
    case plat::EFileRead::linkOfAnotherUser:
        return "The notes file is a symbolic link of another user, which is not followed.";
    case plat::EFileRead::notRegular:
        return "The notes file is not a regular file (a named pipe or a device), which is not read.";
    case plat::EFileRead::tooLarge:
        return "The notes file is larger than 8 MB, which is not shown.";
    case plat::EFileRead::failed:
        break;
    }
    std::string sCause;
    FileExceptionCause2Str(err.m_cause, sCause);
    return "The notes file cannot be read: " + sCause;
}

/// The file type GTK's box shows, or -1 while it shows none (GTK drops its filter when asked to
/// select a file that the filter hides; wx would report that as a failure).
int ShownFilterIndex(wxFileDialog& dlg)
{
    GtkFileChooser* chooser = GtkChooserOf(dlg);
    if (!chooser || !gtk_file_chooser_get_filter(chooser))
        return -1;
    return dlg.GetFilterIndex();
}

/// Asks GTK for a size of the widget of `w` (a chooser's extra widget is sized by its request).
void RequestGtkSize(wxWindow& w, const wxSize& size)
{
    if (GtkWidget* widget = w.GetHandle())
        gtk_widget_set_size_request(widget, size.x, size.y);
}

/// The mnemonic of a static text takes the focus to `target` (GTK's label names no widget of its
/// own and would find nothing to activate).
void LabelFor(wxStaticText& label, wxWindow& target)
{
    GtkWidget* w = label.GetHandle();
    if (w && GTK_IS_LABEL(w) && target.GetConnectWidget())
        gtk_label_set_mnemonic_widget(GTK_LABEL(w), target.GetConnectWidget());
}

/// The result type code whose native extension is `sExt` (".11D"), or 0.
int32_t ResultCodeOfExtension(const std::string& sExt)
{
    if (sExt.size() < 2)
        return 0;
    for (int32_t n :
         {1010, 1011, 1012, 1020, 1021, 1030, 1031, 1032, 1040, 1041, 1042, 1043, 1044, 1050, 1051}) {
        EFileKind k;
        if (FileKindOfTypeCode(n, k) && EqualNoCase(MakeNativeFilter(k)->GetPrefExt(0), sExt.substr(1)))
            return n;
    }
    return 0;
}

/// A file information block that only tells its type (the result a Save As is asked for).
struct CTypeOnlyFib : CFIB {
    explicit CTypeOnlyFib(int32_t nCode) { SetFileTypeCode(nCode); }
};

/// The name typed in a save chooser's name field.
std::string CurrentSaveName(wxFileDialog& dlg)
{
    GtkFileChooser* chooser = GtkChooserOf(dlg);
    if (!chooser)
        return {};
    gchar* s = gtk_file_chooser_get_current_name(chooser);
    std::string out = s ? s : "";
    g_free(s);
    return out;
}

void SetSaveName(wxFileDialog& dlg, const std::string& sName)
{
    if (GtkFileChooser* chooser = GtkChooserOf(dlg))
        gtk_file_chooser_set_current_name(chooser, sName.c_str());
}

/// The panel's commands of later libraries.
SChooserPanelCommands& PanelCommands()
{
    static SChooserPanelCommands c;
    return c;
}

/// A file selected in the chooser's list (an open chooser) or its name proposed (a save one).
void SelectInChooser(wxFileDialog& dlg, const std::string& sPath)
{
    GtkFileChooser* chooser = GtkChooserOf(dlg);
    if (dlg.HasFlag(wxFD_SAVE) || !chooser) {
        dlg.SetFilename(wxString::FromUTF8(std::filesystem::path(sPath).filename().string()));
        return;
    }
    gtk_file_chooser_select_filename(chooser, sPath.c_str());
}

/// "Rename": the old name shown, the new one typed; OK while the new name is acceptable.
class CRenameDlgWx : public wxDialog {
public:
    CRenameDlgWx(wxWindow* pParent, CRenameDlg& model) : wxDialog(pParent, wxID_ANY, "Rename"), m_model(model)
    {
        auto* top = new wxBoxSizer(wxVERTICAL);
        auto* grid = new wxFlexGridSizer(2, 8, 8);
        grid->AddGrowableCol(1);
        grid->Add(new wxStaticText(this, wxID_ANY, "Old Name"), 0, wxALIGN_CENTER_VERTICAL);
        auto* old = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(model.GetOldName()), wxDefaultPosition,
                                   wxSize(260, -1));
        old->Enable(false);
        grid->Add(old, 1, wxEXPAND);
        grid->Add(new wxStaticText(this, wxID_ANY, "&New Name"), 0, wxALIGN_CENTER_VERTICAL);
        m_pNew = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(model.GetOldName()));
        grid->Add(m_pNew, 1, wxEXPAND);
        top->Add(grid, 0, wxEXPAND | wxALL, 10);
        top->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
        SetSizerAndFit(top);
        m_pNew->SelectAll();
        m_pNew->SetFocus();
        UpdateOk();
        m_pNew->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateOk(); });
        Bind(
            wxEVT_BUTTON,
            [this](wxCommandEvent&) {
                try {
                    if (m_model.OnOK(m_pNew->GetValue().utf8_string()))
                        EndModal(wxID_OK);
                } catch (...) {
                    ReportCaughtException("Unable to rename file", std::current_exception());
                }
            },
            wxID_OK);
    }

private:
    void UpdateOk()
    {
        if (wxWindow* ok = FindWindow(wxID_OK))
            ok->Enable(m_model.CanAccept(m_pNew->GetValue().utf8_string()));
    }
    CRenameDlg& m_model;
    wxTextCtrl* m_pNew;
};

/// The panel below the chooser's list.
class CChooserPanelWx : public wxPanel {
public:
    explicit CChooserPanelWx(wxWindow* pParent) : wxPanel(pParent, wxID_ANY)
    {
        m_pDlg = ChooserOf(pParent);
        auto* top = new wxBoxSizer(wxVERTICAL);
        auto* modes = new wxBoxSizer(wxHORIZONTAL);
        // Each mnemonic of the panel has a letter of its own ("&Find...", "Extracte&d" and "Lab
        // &Report" keep theirs); the label's goes to the information box.
        auto* infoLabel = new wxStaticText(this, wxID_ANY, "&Information:");
        modes->Add(infoLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
        m_pExtracted =
            new wxRadioButton(this, wxID_ANY, "Extracte&d", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
        m_pNotes = new wxRadioButton(this, wxID_ANY, "Not&es");
        modes->Add(m_pExtracted, 0, wxRIGHT, 8);
        modes->Add(m_pNotes, 0, wxRIGHT, 24);
        m_pMineOnly = new wxCheckBox(this, wxID_ANY, "Mine onl&y");
        modes->Add(m_pMineOnly, 0, wxRIGHT, 8);
        top->Add(modes, 0, wxEXPAND | wxBOTTOM, 4);
        // The file's text, its commands beside it.
        auto* body = new wxBoxSizer(wxHORIZONTAL);
        m_pText = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(-1, 110),
                                 wxTE_MULTILINE | wxTE_READONLY);
        body->Add(m_pText, 1, wxEXPAND | wxRIGHT, 8);
        LabelFor(*infoLabel, *m_pText);
        auto* commands = new wxBoxSizer(wxVERTICAL);
        m_pExport = new wxButton(this, wxID_ANY, "E&xport");
        commands->Add(m_pExport, 0, wxEXPAND | wxBOTTOM, 4);
        m_pDelete = new wxButton(this, wxID_ANY, "De&lete");
        commands->Add(m_pDelete, 0, wxEXPAND | wxBOTTOM, 4);
        m_pRename = new wxButton(this, wxID_ANY, "Rena&me");
        commands->Add(m_pRename, 0, wxEXPAND | wxBOTTOM, 4);
        m_pFind = new wxButton(this, wxID_ANY, "&Find...");
        commands->Add(m_pFind, 0, wxEXPAND);
        body->Add(commands, 0);
        top->Add(body, 1, wxEXPAND);
        // The focused file's commands.
        auto* info = new wxBoxSizer(wxHORIZONTAL);
        m_pPrint = new wxButton(this, wxID_ANY, "&Print", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        m_pLabReport =
            new wxButton(this, wxID_ANY, "Lab &Report", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        m_pWarnings =
            new wxButton(this, wxID_ANY, "&Warnings", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        m_pVariance =
            new wxButton(this, wxID_ANY, "V&ariance", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        m_pProperties =
            new wxButton(this, wxID_ANY, "Pr&operties", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        for (wxButton* b : {m_pPrint, m_pLabReport, m_pWarnings, m_pVariance, m_pProperties})
            info->Add(b, 0, wxRIGHT | wxTOP | wxALIGN_CENTER_VERTICAL, 4);
        // The focused model's explained variance beside its button; its place is kept while hidden.
        m_pPicture = new CThumbnailCtrl(this, wxID_ANY, wxSize(80, 48));
        m_pPicture->SetName("variancePicture");
        info->Insert(4, m_pPicture, 0, wxRIGHT | wxTOP | wxRESERVE_SPACE_EVEN_IF_HIDDEN, 4);
        top->Add(info, 0);
        SetSizer(top);
        // GTK took the panel's size when it was made, before it had any fields: it is asked for
        // the size they need, or it shows collapsed.
        SetMinSize(wxSize(std::max(GetBestSize().x, 560), GetBestSize().y));
        RequestGtkSize(*this, GetMinSize());

        const bool bOwnTypes =
            m_pDlg && (m_pDlg->GetKind() == EFileDlg::Open || m_pDlg->GetKind() == EFileDlg::Results ||
                       m_pDlg->GetKind() == EFileDlg::Model);
        const bool bSaving =
            m_pDlg && (m_pDlg->GetKind() == EFileDlg::SaveAs || m_pDlg->GetKind() == EFileDlg::Export);
        if (m_pDlg) {
            // Import and the saving choosers have no notes to show.
            (m_pDlg->IsExtracted() || m_pDlg->GetKind() == EFileDlg::Import || bSaving ? m_pExtracted
                                                                                       : m_pNotes)
                ->SetValue(true);
            m_pDlg->SetExtracted(Extracted());
            m_pMineOnly->SetValue(m_pDlg->IsMineOnly());
            m_pMineOnly->Enable(!m_pDlg->GetUser().bSupervisor);
        }
        m_pMineOnly->Show(m_pDlg && m_pDlg->HasMineOnly());
        m_pDelete->Show(bOwnTypes);
        m_pRename->Show(bOwnTypes);
        m_pRename->Enable(false);
        m_pExport->Show(m_pDlg && m_pDlg->GetKind() == EFileDlg::Results);
        m_pExport->Enable(false);
        m_pNotes->Enable(!bSaving && !(m_pDlg && m_pDlg->GetKind() == EFileDlg::Import));
        // Open: Print, Lab Report and Variance; Results all; models Print, Warnings and Variance.
        const EFileDlg kind = m_pDlg ? m_pDlg->GetKind() : EFileDlg::Import;
        m_pPrint->Show(bOwnTypes);
        m_pLabReport->Show(kind == EFileDlg::Open || kind == EFileDlg::Results);
        m_pWarnings->Show(kind == EFileDlg::Results || kind == EFileDlg::Model);
        m_pVariance->Show(bOwnTypes);
        m_pProperties->Show(kind == EFileDlg::Results);
        m_pFind->Show(bOwnTypes || kind == EFileDlg::Import);
        m_pPicture->Show(false);
        for (wxButton* b : {m_pPrint, m_pLabReport, m_pWarnings, m_pVariance, m_pProperties})
            b->Enable(false);
        m_pPrint->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Guard([this] { Print(); }); });
        m_pLabReport->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            Guard([this] { RunCommand(PanelCommands().labReport, IsDesignDataFile(m_sFile, nullptr)); });
        });
        m_pWarnings->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            Guard([this] { RunCommand(PanelCommands().warnings, true); });
        });
        m_pProperties->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            Guard([this] { RunCommand(PanelCommands().properties, m_bPropertiesAllowed); });
        });
        m_pVariance->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Guard([this] { Variance(); }); });
        m_pFind->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Guard([this] { Find(); }); });

        m_pExtracted->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { Guard([this] { ModeChanged(); }); });
        m_pNotes->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { Guard([this] { ModeChanged(); }); });
        // The list is filled anew; the focused file is taken again from it.
        m_pMineOnly->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            Guard([this] {
                if (!m_pDlg)
                    return;
                m_pDlg->SetMineOnly(m_pMineOnly->GetValue());
                Show("", false);
            });
        });
        m_pDelete->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Guard([this] { Delete(); }); });
        m_pRename->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Guard([this] { Rename(); }); });
        m_pExport->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            Guard([this] {
                if (m_pDlg && m_bExportAllowed && m_pDlg->GetSelectedCount() <= 1)
                    m_pDlg->AcceptAsExport();
            });
        });
        m_pText->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
            Guard([this] { SaveNotes(); });
            e.Skip();
        });
        Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent&) { Guard([this] { Follow(); }); });
        Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& e) {
            if (e.GetEventObject() == this)
                Guard([this] { Leave(); });
            e.Skip();
        });
    }

    /// Saves the notes (the chooser is left or accepted).
    void Leave() { SaveNotes(); }

private:
    template <class F>
    void Guard(F f)
    {
        try {
            f();
        } catch (...) {
            ReportCaughtException("Unable to proceed", std::current_exception());
        }
    }

    bool Extracted() const { return m_pExtracted->GetValue(); }

    /// Extracted or Notes chosen: the chooser keeps the mode, the focused file shows in it.
    void ModeChanged()
    {
        if (m_pDlg)
            m_pDlg->SetExtracted(Extracted());
        Show(m_sFile, true);
    }

    /// The focused file as the chooser reports it.
    void Follow()
    {
        if (!m_pDlg)
            return;
        std::string f = m_pDlg->GetCurrentlySelectedFilename().utf8_string();
        if (!f.empty() && std::filesystem::is_directory(f))
            f.clear();
        if (f != m_sFile)
            Show(f, false);
        const bool bDel = !m_sFile.empty() && CanDeleteFile(FilterList(), m_sFile, m_pDlg->GetUser());
        if (m_pDelete->IsEnabled() != bDel)
            m_pDelete->Enable(bDel);
        // The model of one result is exported: two files selected keep Export off.
        const bool bExport = m_bExportAllowed && m_pDlg->GetSelectedCount() <= 1;
        if (m_pExport->IsEnabled() != bExport)
            m_pExport->Enable(bExport);
        const bool bOne = m_pDlg->GetSelectedCount() <= 1;
        const SInfoButtons info = m_bInfoKnown ? m_info : SInfoButtons{};
        const std::pair<wxButton*, bool> infoStates[] = {
            {m_pPrint, info.bPrint && bOne},           {m_pLabReport, info.bLabReport && bOne},
            {m_pWarnings, info.bWarnings && bOne},     {m_pVariance, info.bVariance && bOne},
            {m_pProperties, info.bProperties && bOne},
        };
        for (const auto& [b, bOn] : infoStates)
            if (b->IsEnabled() != bOn)
                b->Enable(bOn);
        // The picture of a file with explained variance, for every user.
        const bool bPicture = m_pVariance->IsShown() && !m_sFile.empty() && m_bVarianceFile && bOne;
        m_pPicture->SetPath(bPicture ? m_sFile : std::string());
        if (m_pPicture->IsShown() != bPicture)
            m_pPicture->Show(bPicture);
        const bool bRename = m_bRenameAllowed && m_pDlg->GetSelectedCount() <= 1;
        if (m_pRename->IsEnabled() != bRename)
            m_pRename->Enable(bRename);
    }

    /// The chooser's manager with the type the user has chosen in GTK's box.
    CFileFilterManager& FilterList()
    {
        CFileFilterManager& fm = m_pDlg->GetManager();
        const int n = ShownFilterIndex(*m_pDlg);
        if (n >= 0 && n < fm.GetNumFilters() && n != fm.GetSelectedFilterIdx())
            fm.SelectFilter(n);
        return fm;
    }

    void Show(const std::string& sPath, bool bModeChanged)
    {
        SaveNotes();
        m_sFile = sPath;
        m_sNotesFile.clear();
        m_bExportAllowed = false;
        m_bRenameAllowed = false;
        m_bInfoKnown = false;
        m_bVarianceFile = false;
        if (sPath.empty()) {
            m_pText->ChangeValue("");
            return;
        }
        const CFileFilterManager& fm = FilterList();
        const CFileFilter& f = fm.GetFilterFromFileName(std::filesystem::path(sPath).filename().string());
        if (m_pDlg->GetKind() == EFileDlg::Results) {
            m_bExportAllowed = ResultsExportAllowed(fm, sPath, m_pDlg->GetUser());
            // Properties for the results whose model the sheet shows.
            const int32_t nCode = CKestStdFile::GetFileTypeCode(sPath);
            if (nCode >= 1010 && nCode <= 1051)
                m_bPropertiesAllowed = nCode == 1011 || (nCode >= 1040 && nCode <= 1043);
        }
        m_info = InfoButtonsFor(fm, sPath, m_pDlg->GetUser(), m_bPropertiesAllowed);
        m_bVarianceFile = f.HasVariance();
        m_bInfoKnown = true;
        m_bRenameAllowed = m_pRename->IsShown() && dynamic_cast<const CV6FileFilter*>(&f) &&
                           CanRenameFile(fm, sPath, m_pDlg->GetUser());
        if (Extracted() || !f.HasNotesFile()) {
            CInfoLines lines;
            f.ExtractFileInfo(sPath, lines, 2);
            m_pText->SetEditable(false);
            m_pText->ChangeValue(wxString::FromUTF8(ListToText(lines)));
        } else {
            const std::string sNotes = f.GetNotesFileName(sPath);
            std::string sText;
            if (const std::string sRefusal = ReadShownNotes(sNotes, sText); !sRefusal.empty()) {
                m_pText->SetEditable(false);
                m_pText->ChangeValue(wxString::FromUTF8(sRefusal));
            } else {
                m_sNotesFile = sNotes;
                m_pText->SetEditable(!m_pDlg->GetUser().bSupervisor);
                m_pText->ChangeValue(wxString::FromUTF8(sText));
            }
        }
        (void)bModeChanged;
    }

    /// Modified notes go back to the file's notes companion.
    void SaveNotes()
    {
        if (m_sNotesFile.empty() || !m_pText->IsModified())
            return;
        plat::SafeSaveBytes(m_sNotesFile, m_pText->GetValue().utf8_string());
        m_pText->DiscardEdits();
    }

    void Delete()
    {
        if (m_sFile.empty())
            return;
        CFileFilterManager& fm = FilterList();
        if (!CanDeleteFile(fm, m_sFile, m_pDlg->GetUser()))
            return;
        if (!CKestFile::FileExists(m_sFile)) {
            ShowFileDlgMessage("File not found");
            return;
        }
        const std::string sTitle = CKestFile::SplitTitle(m_sFile);
        if (m_pDlg->GetUser().bConfirmDeletion &&
            plat::Hooks().MessageBox(FormatMsg("Delete file: %s ?", sTitle),
                                     plat::MB_YESNO | plat::MB_ICONWARNING | plat::MB_DEFBUTTON2,
                                     0) != plat::IDYES)
            return;
        const std::string sPath = m_sFile;
        Show("", false);
        try {
            fm.GetFilterFromFileName(std::filesystem::path(sPath).filename().string()).Delete(sPath);
        } catch (...) {
            ReportCaughtException("Unable to delete file", std::current_exception());
        }
        // GTK re-reads the folder; keep the focus in the folder.
        m_pDlg->SetDirectory(wxString::FromUTF8(std::filesystem::path(sPath).parent_path().string()));
    }

    /// The focused file and its companions under a new name, in the "Rename" dialog.
    void Rename()
    {
        if (m_sFile.empty())
            return;
        CFileFilterManager& fm = FilterList();
        const std::filesystem::path p(m_sFile);
        const auto* kind =
            dynamic_cast<const CV6FileFilter*>(&fm.GetFilterFromFileName(p.filename().string()));
        if (!kind || !CanRenameFile(fm, m_sFile, m_pDlg->GetUser()))
            return;
        CRenameDlg model(*kind, p.parent_path().string(), p.filename().string(),
                         [](const std::string& sPath) {
                             const CCoreDoc* doc = pAppCore ? pAppCore->FindOpenDocument(sPath) : nullptr;
                             return doc ? doc->GetShownTitle() : std::string();
                         });
        if (!model.CanOpen())
            return;
        const std::string sPath = m_sFile;
        Show("", false);
        CRenameDlgWx dlg(m_pDlg, model);
        if (dlg.ShowModal() == wxID_OK)
            m_pDlg->SetDirectory(wxString::FromUTF8(p.parent_path().string())); // GTK re-reads the folder
        else
            Show(sPath, false);
    }

    /// "Print Information" of the focused file.
    void Print()
    {
        if (m_sFile.empty()) {
            wxBell();
            return;
        }
        SaveNotes();
        CPrintInfoDlg model(FilterList(), m_sFile, m_pDlg->GetUser());
        CPrintInfoDlgWx dlg(m_pDlg, model);
        dlg.ShowModal();
    }

    /// A command of a later library over the focused file.
    void RunCommand(const std::function<void(wxWindow*, const std::string&)>& command, bool bApplies)
    {
        if (m_sFile.empty() || !bApplies || !command)
            return;
        SaveNotes();
        const std::string sPath = m_sFile;
        command(m_pDlg, sPath);
        // The command may have changed the file's notes: they are read again.
        Show("", false);
        Show(sPath, false);
    }

    /// The explained variance of the focused model.
    void Variance()
    {
        if (m_sFile.empty())
            return;
        if (CKestStdFile::GetFileTypeCode(m_sFile) == 1044) {
            std::vector<C3DModel> models(1);
            if (!GetModel(m_sFile, models[0], false, nullptr))
                return;
            CVarianceDlg dlg(&models, nullptr, 9, 0);
            dlg.DoModal();
            return;
        }
        std::vector<CModel> models(1);
        if (!GetModel(m_sFile, models[0], false, nullptr))
            return;
        CVarianceDlg dlg(&models, nullptr, 0);
        dlg.DoModal();
    }

    /// "Find File" over the chooser's type; the file found is selected in the list.
    void Find()
    {
        std::string sFolder = m_pDlg->GetDirectory().utf8_string();
        CFindFileDlgWx dlg(m_pDlg, FilterList(), sFolder);
        if (dlg.ShowModal() != wxID_OK || dlg.GetFileName().empty())
            return;
        const std::filesystem::path p(dlg.GetFileName());
        m_pDlg->SetDirectory(wxString::FromUTF8(p.parent_path().string()));
        // A file the type or "Mine only" keeps out is told, the chooser stays in its folder.
        if (!IsFoundFileListed(FilterList(), p.string(), m_pDlg->GetUser(), m_pDlg->IsMineOnly())) {
            ShowFileDlgMessage(FileNotAcceptedText(p.string()));
            return;
        }
        SelectInChooser(*m_pDlg, p.string());
    }

    CFileChooserWx* m_pDlg = nullptr;
    wxRadioButton *m_pExtracted, *m_pNotes;
    wxCheckBox* m_pMineOnly;
    wxButton *m_pDelete, *m_pExport, *m_pRename;
    wxTextCtrl* m_pText;
    std::string m_sFile, m_sNotesFile;
    bool m_bExportAllowed = false, m_bRenameAllowed = false;
    bool m_bPropertiesAllowed = false;
    wxButton *m_pPrint, *m_pLabReport, *m_pWarnings, *m_pVariance, *m_pProperties, *m_pFind;
    SInfoButtons m_info;
    bool m_bInfoKnown = false;
    CThumbnailCtrl* m_pPicture = nullptr;
    bool m_bVarianceFile = false;
};

wxWindow* CreatePanel(wxWindow* pParent)
{
    return new CChooserPanelWx(pParent);
}

/// The button of GTK's response gets our label.
void RelabelResponse(wxFileDialog& dlg, int nResponse, const wxString& s)
{
    GtkDialog* d = GtkDialogOf(dlg);
    if (!d)
        return;
    if (GtkWidget* b = gtk_dialog_get_widget_for_response(d, nResponse); b && GTK_IS_BUTTON(b)) {
        wxString label = s;
        label.Replace("&", "_");
        gtk_button_set_label(GTK_BUTTON(b), label.utf8_str());
    }
}

/// GTK leaves the accept button insensitive while its list selects nothing (an empty folder, or
/// no file of the type shown), even when a path is typed in the location field: Return and the
/// button then do nothing. The button is made sensitive while the field holds text.
void KeepAcceptForTypedPath(wxFileDialog& dlg)
{
    GtkDialog* d = GtkDialogOf(dlg);
    if (!d)
        return;
    GtkWidget* button = gtk_dialog_get_widget_for_response(d, GTK_RESPONSE_ACCEPT);
    if (!button || gtk_widget_is_sensitive(button))
        return;
    // A shown GTK entry of the chooser with text: the location field (the panel's fields are
    // text views or wx's own entries, which hold no path).
    std::function<bool(GtkWidget*)> typed = [&](GtkWidget* w) {
        if (GTK_IS_ENTRY(w) && gtk_widget_get_mapped(w)) {
            const gchar* t = gtk_entry_get_text(GTK_ENTRY(w));
            return t && *t;
        }
        if (!GTK_IS_CONTAINER(w))
            return false;
        GList* list = gtk_container_get_children(GTK_CONTAINER(w));
        bool b = false;
        for (GList* l = list; l && !b; l = l->next)
            b = typed(GTK_WIDGET(l->data));
        g_list_free(list);
        return b;
    };
    if (typed(GTK_WIDGET(d)))
        gtk_widget_set_sensitive(button, TRUE);
}

/// GTK's accept button made insensitive (GTK makes it sensitive again as the selection changes).
void MakeAcceptInsensitive(wxFileDialog& dlg)
{
    GtkDialog* d = GtkDialogOf(dlg);
    if (!d)
        return;
    if (GtkWidget* button = gtk_dialog_get_widget_for_response(d, GTK_RESPONSE_ACCEPT))
        gtk_widget_set_sensitive(button, FALSE);
}

/// The folder of the last file chosen in any chooser. The process's working folder is left alone:
/// relative paths elsewhere keep their meaning.
std::string& LastFolder()
{
    static std::string s;
    return s;
}

/// The folder a chooser opens in: the one last chosen, else the working folder, else home.
std::string StartFolder()
{
    std::error_code ec;
    if (!LastFolder().empty() && std::filesystem::is_directory(LastFolder(), ec))
        return LastFolder();
    const std::filesystem::path p = std::filesystem::current_path(ec);
    if (ec || !std::filesystem::is_directory(p, ec))
        return wxGetHomeDir().utf8_string();
    return p.string();
}

/// The folder and name of a path the chooser gave.
void SplitChosen(const std::string& sPath, std::string& sFolder, std::string& sName)
{
    const std::filesystem::path p(sPath);
    sFolder = p.parent_path().string();
    sName = p.filename().string();
}

} // namespace

std::vector<SPlace> ProgramPlaces()
{
    return CollectPlaces(DefaultPlaceSources(pAppCore ? pAppCore->GetDataRoot() : std::string()));
}

namespace {

// GTK's places sidebar (3.24): its rows' sections and kinds, as its list orders them.
using namespace gtk324;

/// What the sidebar's order needs of one row.
struct SSidebarRow {
    int nSection = 0, nKind = 0, nIndex = 0;
    std::string sLabel;
    /// The row's folder among the program's places (-1: a row of GTK's own that is no folder, such
    /// as Recent; the number of places: a folder of GTK's own).
    int nRank = -1;
};

/// The program's places (their folders in order), kept by the sidebar's list for its order.
struct SPlaceOrder {
    std::vector<std::string> folders;
};

SSidebarRow ReadSidebarRow(GtkListBoxRow* row, const SPlaceOrder& order)
{
    SSidebarRow r;
    gchar* label = nullptr;
    gchar* uri = nullptr;
    g_object_get(row, "section-type", &r.nSection, "place-type", &r.nKind, "order-index", &r.nIndex, "label",
                 &label, "uri", &uri, nullptr);
    r.sLabel = label ? label : "";
    if (uri && std::string_view(uri).substr(0, 7) == "file://") {
        r.nRank = static_cast<int>(order.folders.size());
        if (gchar* path = g_filename_from_uri(uri, nullptr, nullptr)) {
            std::string sPath = path;
            while (sPath.size() > 1 && sPath.back() == '/')
                sPath.pop_back();
            const auto it = std::find(order.folders.begin(), order.folders.end(), sPath);
            if (it != order.folders.end())
                r.nRank = static_cast<int>(it - order.folders.begin());
            g_free(path);
        }
    }
    g_free(label);
    g_free(uri);
    return r;
}

/// GTK's order of the sidebar's rows, with the rows of one section that GTK leaves in the order
/// their folders answered (its own and the added shortcuts, looked up at the same time) put in the
/// order of the program's places.
gint CompareSidebarRows(GtkListBoxRow* a, GtkListBoxRow* b, gpointer data)
{
    const auto& order = *static_cast<const SPlaceOrder*>(data);
    const SSidebarRow r1 = ReadSidebarRow(a, order), r2 = ReadSidebarRow(b, order);
    if (r1.nKind == kPlaceConnectToServer)
        return 1;
    if (r2.nKind == kPlaceConnectToServer)
        return -1;
    if (r1.nSection != r2.nSection)
        return r1.nSection - r2.nSection;
    if (r1.nSection == kSectionComputer && r1.nRank != r2.nRank)
        return r1.nRank < r2.nRank ? -1 : 1;
    if ((r1.nSection == kSectionComputer && r1.nKind == r2.nKind && r1.nKind == kPlaceXdgDir) ||
        r1.nSection == kSectionMounts)
        return g_utf8_collate(r1.sLabel.c_str(), r2.sLabel.c_str());
    if ((r1.nKind == kPlaceBookmark || r2.nKind == kPlaceDropFeedback) &&
        (r1.nKind == kPlaceDropFeedback || r2.nKind == kPlaceBookmark))
        return r1.nIndex - r2.nIndex;
    if (r1.nKind == kPlacePlaceholder && r2.nKind == kPlaceBookmark)
        return r1.nIndex == r2.nIndex ? -1 : r1.nIndex - r2.nIndex;
    if (r1.nKind == kPlaceBookmark && r2.nKind == kPlacePlaceholder)
        return r1.nIndex == r2.nIndex ? 1 : r1.nIndex - r2.nIndex;
    return 0;
}

/// The first descendant of a GTK widget whose type is named `sType`, or null.
GtkWidget* FindGtkDescendant(GtkWidget* widget, const char* sType)
{
    if (!widget)
        return nullptr;
    if (std::string_view(G_OBJECT_TYPE_NAME(widget)) == sType)
        return widget;
    if (!GTK_IS_CONTAINER(widget))
        return nullptr;
    GList* list = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkWidget* found = nullptr;
    for (GList* l = list; l && !found; l = l->next)
        found = FindGtkDescendant(GTK_WIDGET(l->data), sType);
    g_list_free(list);
    return found;
}

/// What the running GTK shows of its sidebar's rows: its version and the properties the order
/// reads, their kinds and ranges, through GObject's description of the row class (a type of
/// GTK's own that its headers do not declare).
SGtkSidebarInternals ReadSidebarInternals()
{
    SGtkSidebarInternals seen;
    seen.nMajor = gtk_get_major_version();
    seen.nMinor = gtk_get_minor_version();
    const GType rowType = g_type_from_name("GtkSidebarRow");
    auto* rowClass = rowType ? static_cast<GObjectClass*>(g_type_class_peek(rowType)) : nullptr;
    if (!rowClass || !G_IS_OBJECT_CLASS(rowClass))
        return seen;
    const auto typeOf = [](GParamSpec* spec) {
        const GValue* v = spec ? g_param_spec_get_default_value(spec) : nullptr;
        return v ? G_VALUE_TYPE(v) : G_TYPE_INVALID;
    };
    const auto whole = [&](const char* sName) {
        SGtkRowProperty p;
        GParamSpec* spec = g_object_class_find_property(rowClass, sName);
        p.bPresent = spec != nullptr;
        p.bWholeNumber = p.bPresent && typeOf(spec) == G_TYPE_INT;
        if (!p.bWholeNumber)
            return p;
        // The range: the extremes of a whole number as the property takes them.
        GValue v = G_VALUE_INIT;
        g_value_init(&v, G_TYPE_INT);
        g_value_set_int(&v, std::numeric_limits<int>::min());
        g_param_value_validate(spec, &v);
        p.nMin = g_value_get_int(&v);
        g_value_set_int(&v, std::numeric_limits<int>::max());
        g_param_value_validate(spec, &v);
        p.nMax = g_value_get_int(&v);
        g_value_unset(&v);
        return p;
    };
    seen.section = whole("section-type");
    seen.kind = whole("place-type");
    seen.orderIndex = whole("order-index");
    seen.bLabel = typeOf(g_object_class_find_property(rowClass, "label")) == G_TYPE_STRING;
    seen.bUri = typeOf(g_object_class_find_property(rowClass, "uri")) == G_TYPE_STRING;
    return seen;
}

/// Puts the sidebar of a GTK chooser in the order of the program's places (CompareSidebarRows);
/// nothing, and GTK's own order, when the chooser has no sidebar whose internals the order knows:
/// built against GTK 3.24 or later, running on GTK 3.24 with the row properties read.
void OrderSidebar(GtkWidget* chooser, const std::vector<SPlace>& places)
{
#if GTK_CHECK_VERSION(3, 24, 0)
    if (gtk_check_version(3, 24, 0) != nullptr || !IsKnownGtkSidebar(ReadSidebarInternals()))
        return;
    GtkWidget* sidebar = FindGtkDescendant(chooser, "GtkPlacesSidebar");
    GtkWidget* list = sidebar ? FindGtkDescendant(sidebar, "GtkListBox") : nullptr;
    if (!list || !GTK_IS_LIST_BOX(list))
        return;
    auto* order = new SPlaceOrder;
    for (const SPlace& p : places)
        order->folders.push_back(p.sPath);
    gtk_list_box_set_sort_func(GTK_LIST_BOX(list), &CompareSidebarRows, order,
                               [](gpointer p) { delete static_cast<SPlaceOrder*>(p); });
#else
    (void)chooser;
    (void)places;
#endif
}

} // namespace

SGtkSidebarInternals GtkSidebarInternals()
{
    return ReadSidebarInternals();
}

int AddPlaceShortcuts(wxWindow& chooser)
{
    GtkFileChooser* widget = GtkChooserOf(chooser);
    if (!widget)
        return 0;
    const std::vector<SPlace> places = ProgramPlaces();
    int n = 0;
    for (const SPlace& p : places) {
        // GTK lists the home folder, the desktop and its bookmarks itself.
        if (p.kind == EPlaceKind::Home || p.kind == EPlaceKind::Bookmark || p.sKey == "XDG_DESKTOP_DIR")
            continue;
        GError* error = nullptr;
        if (gtk_file_chooser_add_shortcut_folder(widget, p.sPath.c_str(), &error))
            ++n;
        if (error)
            g_error_free(error);
    }
    OrderSidebar(GTK_WIDGET(widget), places);
    return n;
}

wxString ChooserWildcard(const CFileFilterManager& fm)
{
    wxString s;
    for (int32_t i = 0; i < fm.GetNumFilters(); ++i) {
        const CFileFilter& f = fm.GetFilter(i);
        wxString both;
        for (const std::string& p : f.GetPatterns()) {
            const wxString w = wxString::FromUTF8(p == "*.*" && f.GetFileType() != "All" ? "*" : p);
            both += (both.empty() ? "" : ";") + w.Lower();
            if (w.Lower() != w.Upper())
                both += ";" + w.Upper();
        }
        if (!s.empty())
            s += "|";
        s += wxString::FromUTF8(f.GetFileType()) + " (" + wxString::FromUTF8(f.GetFilter()) + ")|" +
             (both.empty() ? wxString("*") : both);
    }
    return s;
}

SDlgUser CurrentDlgUser()
{
    SDlgUser u;
    if (!pAppCore)
        return u;
    u.bSupervisor = pAppCore->UserIsSupervisor();
    if (CUser* p = pAppCore->GetCurUser())
        u.sName = p->GetName();
    if (CSystem* s = pAppCore->GetSystem())
        u.bAllowCrossUserDeletions = s->GetAllowCrossUserDeletion();
    if (CUserDefs* d = pAppCore->GetCurUserDefs()) {
        u.bConfirmDeletion = d->GetGnConfirmDeletion();
        u.pUserDir = &d->GetContextDir();
    }
    u.pRunTimeDir = pAppCore->GetRunTimeContextDir();
    return u;
}

/// What the chooser's list asks of each file beyond its name: "Mine only" as its box stands, and
/// who the user is. Shared by the chooser and the GTK filters, which may outlive it briefly.
struct SChooserListState {
    const CFileFilterManager* pFm = nullptr;
    SDlgUser user;
    bool bMineOnly = false;
};

namespace {

/// One file type of the chooser's list as GTK asks it of each file: the type's patterns (case
/// ignored, as the program's own types are) and "Mine only".
struct SListFilter {
    std::vector<std::string> patterns;
    std::shared_ptr<SChooserListState> pState;
};

gboolean ListFilterPasses(const GtkFileFilterInfo* info, gpointer data)
{
    try {
        const auto& f = *static_cast<const SListFilter*>(data);
        if (!info || !info->display_name)
            return 0;
        const bool bNamed = std::any_of(f.patterns.begin(), f.patterns.end(), [&](const std::string& p) {
            return fnmatch(p.c_str(), info->display_name, FNM_CASEFOLD) == 0;
        });
        if (!bNamed)
            return 0;
        const SChooserListState& st = *f.pState;
        if (!st.bMineOnly)
            return TRUE;
        return info->filename && st.pFm && IsFileShownMineOnly(*st.pFm, info->filename, st.user, true);
    } catch (...) {
        // GTK asks from C: a file that cannot be judged is left out.
        return FALSE;
    }
}

/// GTK's "notify::filter" of a chooser.
void OnFilterNotify(GObject*, GParamSpec*, gpointer pDlg)
{
    CFileChooserWx::FileTypeChanged(pDlg);
}

} // namespace

CFileChooserWx::CFileChooserWx(wxWindow* pParent, EFileDlg kind, const wxString& sTitle,
                               CFileFilterManager& fm, long nStyle, const std::string& sFolder,
                               const std::string& sName)
    : wxFileDialog(pParent, sTitle, wxString::FromUTF8(sFolder.empty() ? StartFolder() : sFolder),
                   wxString::FromUTF8(sName), ChooserWildcard(fm), nStyle),
      m_kind(kind), m_fm(fm), m_user(CurrentDlgUser()), m_pList(std::make_shared<SChooserListState>())
{
    m_bExtracted = ReadExtractedInfo(kind, m_user);
    m_pList->pFm = &fm;
    m_pList->user = m_user;
    m_pList->bMineOnly = HasMineOnly() && !m_user.bSupervisor && ReadMineOnly(kind, m_user);
    SetExtraControlCreator(&CreatePanel);
    AddPlaceShortcuts(*this);
    if (HasMineOnly())
        InstallListFilters();
    if (fm.GetSelectedFilterIdx() >= 0)
        SetFilterIndex(fm.GetSelectedFilterIdx());
    // GTK tells when the user picks another file type.
    if (GetHandle())
        g_signal_connect(GetHandle(), "notify::filter", G_CALLBACK(&OnFilterNotify), this);
}

bool CFileChooserWx::HasMineOnly() const
{
    return m_kind == EFileDlg::Open || m_kind == EFileDlg::Results || m_kind == EFileDlg::Model;
}

bool CFileChooserWx::IsMineOnly() const
{
    return m_pList->bMineOnly;
}

void CFileChooserWx::SetMineOnly(bool bMineOnly)
{
    bMineOnly = bMineOnly && HasMineOnly() && !m_user.bSupervisor;
    if (bMineOnly == m_pList->bMineOnly)
        return;
    m_pList->bMineOnly = bMineOnly;
    // GTK filters its list anew when its file type changes: to a passing one of no type, which is
    // added behind the others for the moment, and back.
    GtkFileChooser* chooser = GtkChooserOf(*this);
    GtkFileFilter* filter = chooser ? gtk_file_chooser_get_filter(chooser) : nullptr;
    if (!filter)
        return;
    GtkFileFilter* passing = GTK_FILE_FILTER(g_object_ref_sink(gtk_file_filter_new()));
    gtk_file_chooser_add_filter(chooser, passing);
    gtk_file_chooser_set_filter(chooser, passing);
    gtk_file_chooser_set_filter(chooser, filter);
    gtk_file_chooser_remove_filter(chooser, passing);
    g_object_unref(passing);
}

void CFileChooserWx::InstallListFilters()
{
    GtkFileChooser* chooser = GtkChooserOf(*this);
    if (!chooser)
        return;
    // The wildcard alternates each type's name and patterns, in the order of GTK's filters.
    const wxArrayString parts = wxSplit(GetWildcard(), '|', 0);
    std::vector<GtkFileFilter*> old;
    GSList* l = gtk_file_chooser_list_filters(chooser);
    for (GSList* p = l; p; p = p->next)
        old.push_back(GTK_FILE_FILTER(p->data));
    g_slist_free(l);
    if (old.empty() || old.size() * 2 != parts.size())
        return;
    const auto current = std::find(old.begin(), old.end(), gtk_file_chooser_get_filter(chooser));
    std::vector<GtkFileFilter*> fresh;
    for (size_t i = 0; i < old.size(); ++i) {
        auto* f = new SListFilter;
        for (const wxString& w : wxSplit(parts[2 * i + 1], ';', 0))
            if (!w.empty())
                f->patterns.push_back(w.utf8_string());
        f->pState = m_pList;
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, gtk_file_filter_get_name(old[i]));
        gtk_file_filter_add_custom(
            filter, GtkFileFilterFlags(GTK_FILE_FILTER_FILENAME | GTK_FILE_FILTER_DISPLAY_NAME),
            &ListFilterPasses, f, [](gpointer p) { delete static_cast<SListFilter*>(p); });
        fresh.push_back(filter);
    }
    for (GtkFileFilter* f : old)
        gtk_file_chooser_remove_filter(chooser, f);
    for (GtkFileFilter* f : fresh)
        gtk_file_chooser_add_filter(chooser, f);
    gtk_file_chooser_set_filter(chooser, fresh[current != old.end() ? size_t(current - old.begin()) : 0]);
}

void CFileChooserWx::FileTypeChanged(void* pDlg)
{
    try {
        static_cast<CFileChooserWx*>(pDlg)->OnTypeChanged();
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}

void CFileChooserWx::OnTypeChanged()
{
    const int n = ShownFilterIndex(*this);
    if (n < 0 || n >= m_fm.GetNumFilters() || n == m_nShownType) {
        return;
    }
    const bool bChanged = m_nShownType >= 0;
    m_nShownType = n;
    // The name typed (no path) takes the extension of the type now chosen; an extension of another
    // type listed gives way, any other stays part of the name.
    if (!bChanged || m_kind != EFileDlg::Export)
        return;
    const std::string sName = CurrentSaveName(*this);
    if (sName.empty() || sName.find('/') != std::string::npos)
        return;
    std::string sStem = sName;
    if (FindFilterByExtension(m_fm, sName) != -1)
        sStem = std::filesystem::path(sName).stem().string();
    m_fm.SelectFilter(n);
    const std::string sNew = ExportAddExtension(m_fm, sStem);
    if (sNew != sName)
        SetSaveName(*this, sNew);
}

void CFileChooserWx::AcceptAsExport()
{
    GtkDialog* d = GtkDialogOf(*this);
    if (!d)
        return;
    m_bExport = true;
    gtk_dialog_response(d, GTK_RESPONSE_ACCEPT);
}

int CFileChooserWx::GetSelectedCount() const
{
    GtkFileChooser* chooser = GtkChooserOf(*this);
    if (!chooser)
        return 0;
    GSList* list = gtk_file_chooser_get_filenames(chooser);
    const int n = static_cast<int>(g_slist_length(list));
    g_slist_free_full(list, g_free);
    return n;
}

int CFileChooserWx::ShowModal()
{
    m_bExport = false;
    if (!m_sAccept.empty())
        RelabelResponse(*this, GTK_RESPONSE_ACCEPT, m_sAccept);
    if (!m_sCancel.empty())
        RelabelResponse(*this, GTK_RESPONSE_CANCEL, m_sCancel);
    // A reopened chooser shows the type the manager has (GTK keeps the one last shown).
    if (m_fm.GetSelectedFilterIdx() >= 0)
        SetFilterIndex(m_fm.GetSelectedFilterIdx());
    m_nShownType = ShownFilterIndex(*this);
    wxTimer typed;
    typed.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (m_bAcceptOff)
            MakeAcceptInsensitive(*this);
        else
            KeepAcceptForTypedPath(*this);
    });
    typed.Start(100);
    const int n = wxFileDialog::ShowModal();
    typed.Stop();
    const int nShown = ShownFilterIndex(*this);
    if (n == wxID_OK && nShown >= 0 && nShown < m_fm.GetNumFilters())
        m_fm.SelectFilter(nShown);
    return n;
}

namespace {

/// The panel's notes saved and its modes stored as the chooser closed.
void StoreContext(CFileChooserWx& dlg)
{
    if (auto* panel = dynamic_cast<CChooserPanelWx*>(dlg.GetExtraControl()))
        panel->Leave();
    WriteDlgContext(dlg.GetKind(), dlg.GetManager(), dlg.GetUser(), dlg.IsExtracted(), dlg.IsMineOnly());
}

/// A dialog's own check of a chosen file, beyond "Mine only".
using AcceptCheck = std::function<bool(const std::string& sPath, bool& bMessageShown, bool bQuiet)>;

/// Open-type choosers: a single name resolved with the type's extensions, several files each
/// checked; every one must pass "Mine only" (as its box stands) and the dialog's check, else the
/// chooser reopens at that folder and name. The context is stored when asked.
bool ChooseExistingFiles(CFileChooserWx& dlg, std::vector<std::string>& paths, const AcceptCheck& check,
                         bool bStoreContext)
{
    for (;;) {
        if (dlg.ShowModal() != wxID_OK)
            return false;
        wxArrayString chosen;
        if (dlg.HasFlag(wxFD_MULTIPLE))
            dlg.GetPaths(chosen);
        else
            chosen.Add(dlg.GetPath());
        if (chosen.empty())
            chosen.Add(dlg.GetPath());
        std::string sFolder, sName;
        SplitChosen(chosen[0].utf8_string(), sFolder, sName);
        const SDlgUser user = dlg.GetUser();
        const bool bMineOnly = dlg.IsMineOnly();
        auto accept = [&](const std::string& p, bool& bMsg, bool bQuiet) {
            if (!IsFileShownMineOnly(dlg.GetManager(), p, user, bMineOnly)) {
                if (!bQuiet) {
                    bMsg = true;
                    ShowFileDlgMessage(FileNotAcceptedText(p));
                }
                return false;
            }
            return !check || check(p, bMsg, bQuiet);
        };
        std::vector<std::string> accepted;
        if (chosen.size() == 1) {
            STypedNameResolver r{dlg.GetManager(), true, {}, accept};
            const std::string sChosen = r.Resolve(sFolder, sName);
            if (!sChosen.empty())
                accepted.push_back(sChosen);
        } else {
            for (const wxString& w : chosen) {
                const std::string p = w.utf8_string();
                bool bMsg = false;
                if (!CKestFile::FileExists(p)) {
                    ShowFileDlgMessage(FormatMsg(
                        "%s\nThis file cannot be found.\nMake sure the correct path and filename are given.",
                        p));
                    SplitChosen(p, sFolder, sName);
                    break;
                }
                if (!accept(p, bMsg, false)) {
                    SplitChosen(p, sFolder, sName);
                    break;
                }
                accepted.push_back(p);
            }
            if (accepted.size() != chosen.size())
                accepted.clear();
        }
        if (!accepted.empty()) {
            paths = std::move(accepted);
            if (bStoreContext)
                StoreContext(dlg);
            LastFolder() = sFolder;
            return true;
        }
        dlg.SetDirectory(wxString::FromUTF8(sFolder));
        // GTK would drop its file type to select a name the type or "Mine only" hides.
        if (dlg.GetManager().GetSelectedFilterIdx() >= 0 &&
            dlg.GetManager().GetSelectedFilter().GetFilterIdxFromFileName(sName) == 0 &&
            IsFileShownMineOnly(dlg.GetManager(), (std::filesystem::path(sFolder) / sName).string(), user,
                                bMineOnly))
            dlg.SetFilename(wxString::FromUTF8(sName));
    }
}

/// Open and Import: one file.
bool ChooseExisting(CFileChooserWx& dlg, std::string& sPath)
{
    std::vector<std::string> paths;
    if (!ChooseExistingFiles(dlg, paths, {}, true))
        return false;
    sPath = paths.front();
    return true;
}

} // namespace

bool ChooseOpenFile(wxWindow* pParent, std::string& sPath, const std::string& sTitle, int32_t nInitialFilter,
                    const std::string& sFolder, const std::string& sName)
{
    CFileFilterManager fm;
    SetupOpenFilters(fm);
    const SDlgUser user = CurrentDlgUser();
    const int32_t n = GetInitialFilterIndex(EFileDlg::Open, fm, user, nInitialFilter);
    fm.SelectFilter(n >= 0 && n < fm.GetNumFilters() ? n : 2);
    std::error_code ec;
    const std::string sStart = std::filesystem::is_directory(sFolder, ec) ? sFolder : std::string();
    CFileChooserWx dlg(pParent, EFileDlg::Open, wxString::FromUTF8(sTitle.empty() ? "Open File" : sTitle), fm,
                       wxFD_OPEN, sStart, sStart.empty() ? std::string() : sName);
    return ChooseExisting(dlg, sPath);
}

bool ChooseImportFile(wxWindow* pParent, CFileFilterManager& fm, std::string& sPath)
{
    CFileChooserWx dlg(pParent, EFileDlg::Import, "Import", fm, wxFD_OPEN);
    dlg.SetAcceptLabel("Imp&ort");
    return ChooseExisting(dlg, sPath);
}

bool ChooseExportFile(wxWindow* pParent, CFileFilterManager& fm, const std::string& sProposedName,
                      const std::string& sFolder, std::string& sPath)
{
    std::string sName = std::filesystem::path(sProposedName).stem().string();
    CFileChooserWx dlg(pParent, EFileDlg::Export, "Export", fm, wxFD_SAVE, sFolder,
                       ExportAddExtension(fm, sName));
    dlg.SetAcceptLabel("Exp&ort");
    for (;;) {
        if (dlg.ShowModal() != wxID_OK)
            return false;
        std::string sDir, sTyped;
        SplitChosen(dlg.GetPath().utf8_string(), sDir, sTyped);
        const std::string sFull = (std::filesystem::path(sDir) / ExportAddExtension(fm, sTyped)).string();
        bool bMsg = false;
        int32_t nFilter = fm.GetSelectedFilterIdx();
        bool bOk = false;
        try {
            bOk = ExportAcceptFile(fm, sFull, false, bMsg, nFilter) && ConfirmSaveFileChoice(sFull);
        } catch (...) {
            ReportCaughtException("Unable to proceed", std::current_exception());
        }
        if (bOk) {
            fm.SelectFilter(nFilter);
            sPath = sFull;
            StoreContext(dlg);
            LastFolder() = sDir;
            return true;
        }
        dlg.SetDirectory(wxString::FromUTF8(sDir));
        dlg.SetFilename(wxString::FromUTF8(sTyped));
    }
}

bool ChooseSaveAsFile(wxWindow* pParent, const std::string& sTitle, const std::string& sFolder,
                      const std::string& sName, const CFIB* pObject, bool b3D, std::string& sPath,
                      int32_t* pnSaveFormat)
{
    CFileFilterManager fm;
    const std::string sExt = std::filesystem::path(sName).extension().string();
    if (pObject) {
        SetupSaveAsFilters(fm, (std::filesystem::path(sFolder) / sName).string(), pObject, b3D);
    } else if (const int32_t nCode = ResultCodeOfExtension(sExt)) {
        // A result: "Results" and its own kind.
        const CTypeOnlyFib result(nCode);
        SetupSaveAsFilters(fm, (std::filesystem::path(sFolder) / sName).string(), &result, false);
    } else {
        fm.AddFilter(MakeResultsFilter(true));
        fm.SelectFilter(0);
    }
    CFileChooserWx dlg(pParent, EFileDlg::SaveAs, wxString::FromUTF8(sTitle), fm, wxFD_SAVE, sFolder, sName);
    for (;;) {
        if (dlg.ShowModal() != wxID_OK)
            return false;
        std::string sDir, sTyped;
        SplitChosen(dlg.GetPath().utf8_string(), sDir, sTyped);
        const std::string sFull =
            (std::filesystem::path(sDir) / (sExt.empty() ? sTyped : SaveAsAddExtension(sTyped, sExt)))
                .string();
        bool bMsg = false, bOk = false;
        int32_t nFormat = -1;
        try {
            bOk = (sExt.empty() || SaveAsAcceptFile(fm, sFull, sExt, false, bMsg, nFormat)) &&
                  ConfirmSaveFileChoice(sFull);
        } catch (...) {
            ReportCaughtException("Unable to proceed", std::current_exception());
        }
        if (bOk) {
            sPath = sFull;
            if (pnSaveFormat)
                *pnSaveFormat = nFormat;
            StoreContext(dlg);
            LastFolder() = sDir;
            return true;
        }
        dlg.SetDirectory(wxString::FromUTF8(sDir));
        dlg.SetFilename(wxString::FromUTF8(sTyped));
    }
}

EResultsEnd ChooseResultFiles(wxWindow* pParent, int nFilterIndex, std::vector<std::string>& paths)
{
    CFileFilterManager fm;
    SetupResultsFilters(fm);
    const SDlgUser user = CurrentDlgUser();
    const int32_t n = GetInitialFilterIndex(EFileDlg::Results, fm, user, nFilterIndex);
    fm.SelectFilter(n >= 0 && n < fm.GetNumFilters() ? n : 0);
    CFileChooserWx dlg(pParent, EFileDlg::Results, "Results", fm, wxFD_OPEN | wxFD_MULTIPLE);
    dlg.SetAcceptLabel("&View");
    dlg.SetCancelLabel("Close");
    if (user.bSupervisor)
        dlg.HoldAcceptOff();
    const AcceptCheck check = [&](const std::string& p, bool& bMsg, bool bQuiet) {
        if (!ResultsAcceptFile(p, user, bQuiet, bMsg))
            return false;
        // Export takes the model of one result without interaction or square terms.
        if (dlg.IsExportChosen() && !ResultsExportAllowed(fm, p, user)) {
            if (!bQuiet) {
                bMsg = true;
                ShowFileDlgMessage(FormatMsg("%s\nThe model of this file cannot be exported.", p));
            }
            return false;
        }
        return true;
    };
    if (!ChooseExistingFiles(dlg, paths, check, true)) {
        // Close keeps what the user set, as View does.
        StoreContext(dlg);
        return EResultsEnd::Cancel;
    }
    if (dlg.IsExportChosen()) {
        paths.resize(1);
        return EResultsEnd::Export;
    }
    return EResultsEnd::View;
}

bool ChooseModelFiles(wxWindow* pParent, const std::string& sTitle, const SModelPrefs& prefs,
                      const std::string& sFolder, std::vector<std::string>& paths)
{
    CFileFilterManager fm;
    SetupModelFilters(fm, prefs.nMode);
    if (fm.GetNumFilters() == 0)
        return false;
    const SDlgUser user = CurrentDlgUser();
    const int32_t n = GetInitialFilterIndex(EFileDlg::Model, fm, user, -1);
    fm.SelectFilter(n >= 0 && n < fm.GetNumFilters() ? n : 0);
    const std::string sCaption = !sTitle.empty()             ? sTitle
                                 : prefs.nMode == MODEL_VIEW ? "Results"
                                                             : "Get Model";
    std::error_code ec;
    const std::string sStart = std::filesystem::is_directory(sFolder, ec) ? sFolder : std::string();
    CFileChooserWx dlg(pParent, EFileDlg::Model, wxString::FromUTF8(sCaption), fm,
                       wxFD_OPEN | (prefs.nMode == MODEL_CLASS ? wxFD_MULTIPLE : 0), sStart);
    dlg.SetAcceptLabel("&Select");
    // The native list shows every file of the type; one that does not fit is refused here.
    const AcceptCheck check = [&](const std::string& p, bool& bMsg, bool bQuiet) {
        return ModelAcceptFile(p, prefs, bQuiet, bMsg);
    };
    return ChooseExistingFiles(dlg, paths, check, true);
}

bool ChooseDataTableFile(wxWindow* pParent, const std::string& sTitle, std::string& sPath)
{
    CFileFilterManager fm;
    SetupOpenFilters(fm, 1);
    CFileChooserWx dlg(pParent, EFileDlg::Open, wxString::FromUTF8(sTitle), fm, wxFD_OPEN);
    std::vector<std::string> paths;
    if (!ChooseExistingFiles(dlg, paths, {}, false))
        return false;
    sPath = paths.front();
    return true;
}

bool ChooseFileToWrite(wxWindow* pParent, const std::string& sTitle, const std::string& sType,
                       const std::string& sPatterns, const std::string& sDefault, std::string& sPath)
{
    int32_t nType = 0;
    return ChooseFileToWrite(pParent, sTitle, {{sType, sPatterns}}, nType, sDefault, sPath);
}

bool ChooseFileToWrite(wxWindow* pParent, const std::string& sTitle, const std::vector<SWriteType>& types,
                       int32_t& nType, const std::string& sDefault, std::string& sPath)
{
    if (types.empty())
        return false;
    CFileFilterManager fm;
    auto anyName = [](const std::string& p) { return p.empty() || p == "*" || p == "*.*"; };
    const bool bAnyName = types.size() == 1 && anyName(types.front().sPatterns);
    for (const SWriteType& t : types) {
        // "*.AMO;*.TXT" prefers "AMO;TXT".
        std::string sExt;
        if (!anyName(t.sPatterns)) {
            sExt = t.sPatterns;
            for (size_t at; (at = sExt.find("*.")) != std::string::npos;)
                sExt.erase(at, 2);
        }
        fm.AddFilter(MakePlainFilter(t.sType, anyName(t.sPatterns) ? "*.*" : t.sPatterns, sExt, -1, -1));
    }
    fm.SelectFilter(nType >= 0 && nType < fm.GetNumFilters() ? nType : 0);
    const std::filesystem::path d(sDefault);
    std::error_code ec;
    const std::string sFolder =
        std::filesystem::is_directory(d.parent_path(), ec) ? d.parent_path().string() : std::string();
    CFileChooserWx dlg(pParent, EFileDlg::Export, wxString::FromUTF8(sTitle), fm, wxFD_SAVE, sFolder,
                       d.filename().string());
    for (;;) {
        if (dlg.ShowModal() != wxID_OK)
            return false;
        std::string sDir, sTyped;
        SplitChosen(dlg.GetPath().utf8_string(), sDir, sTyped);
        const std::string sFull =
            (std::filesystem::path(sDir) / (bAnyName ? sTyped : ExportAddExtension(fm, sTyped))).string();
        bool bOk = false;
        int32_t nFilter = fm.GetSelectedFilterIdx();
        try {
            bool bMsg = false;
            bOk = !sTyped.empty() &&
                  (bAnyName ? CanCreateFile(sFull, false)
                            : ExportAcceptFile(fm, sFull, false, bMsg, nFilter)) &&
                  ConfirmSaveFileChoice(sFull);
        } catch (...) {
            ReportCaughtException("Unable to proceed", std::current_exception());
        }
        if (bOk) {
            sPath = sFull;
            nType = nFilter;
            LastFolder() = sDir;
            return true;
        }
        dlg.SetDirectory(wxString::FromUTF8(sDir));
        dlg.SetFilename(wxString::FromUTF8(sTyped));
    }
}

void SetChooserPanelCommands(SChooserPanelCommands commands)
{
    PanelCommands() = std::move(commands);
}

void InstallFileChoosers()
{
    // Shift held picks no other window: the one chooser asks.
    SetClassicImportFileChooser({});
    SetImportFileChooser(
        [](CFileFilterManager& m, std::string& sPath) { return ChooseImportFile(ActiveParent(), m, sPath); });
    SetExportFileChooser(
        [](CFileFilterManager& m, const std::string& sName, const std::string& sFolder, std::string& sPath) {
            return ChooseExportFile(ActiveParent(), m, sName, sFolder, sPath);
        });
}
