#pragma once
// The program's file chooser: GTK's chooser (a wxFileDialog) showing the file types of a filter
// list, with a panel below the list for the focused file: its information or its notes (saved
// on leaving the file), "Mine only" (which keeps other users' files out of the list and out of
// the choice) and Delete. A refused choice reopens the chooser at that folder and name.

#include "filedlg/DlgRules.h"
#include "filedlg/FileFilter.h"
#include "filedlg/Places.h"

#include <wx/filedlg.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CFIB;
struct SChooserListState;

/// The chooser's file types: "Name (patterns)|patterns in both cases".
wxString ChooserWildcard(const CFileFilterManager& fm);
/// The logged-in user and the context folders of the application core.
SDlgUser CurrentDlgUser();

class CFileChooserWx : public wxFileDialog {
public:
    CFileChooserWx(wxWindow* pParent, EFileDlg kind, const wxString& sTitle, CFileFilterManager& fm,
                   long nStyle, const std::string& sFolder = {}, const std::string& sName = {});
    /// Shows the chooser; on OK the manager selects the file type the user ended on.
    int ShowModal() override;

    EFileDlg GetKind() const { return m_kind; }
    CFileFilterManager& GetManager() { return m_fm; }
    const SDlgUser& GetUser() const { return m_user; }
    /// The accept button's label ("Imp&ort", "&Select"); empty keeps GTK's.
    void SetAcceptLabel(const wxString& s) { m_sAccept = s; }
    /// The cancel button's label ("Close"); empty keeps GTK's.
    void SetCancelLabel(const wxString& s) { m_sCancel = s; }
    /// Keeps the accept button off (the supervisor's Results views nothing).
    void HoldAcceptOff() { m_bAcceptOff = true; }
    /// The number of files selected in the list.
    int GetSelectedCount() const;
    /// Results: the panel's Export accepts the chooser as an export of the file chosen.
    void AcceptAsExport();
    bool IsExportChosen() const { return m_bExport; }
    /// Whether the chooser has the "Mine only" box (Open, Results and the models).
    bool HasMineOnly() const;
    /// "Mine only" as its box stands (off without the box and for the supervisor): while on, the
    /// list shows only the user's own files and nothing else is accepted.
    bool IsMineOnly() const;
    /// The box clicked: the list is filled anew.
    void SetMineOnly(bool bMineOnly);
    /// The panel's information mode (true: extracted), kept with the context.
    bool IsExtracted() const { return m_bExtracted; }
    void SetExtracted(bool bExtracted) { m_bExtracted = bExtracted; }
    /// GTK's "notify::filter" of the chooser `pDlg`: Export gives the typed name the new type's
    /// extension.
    static void FileTypeChanged(void* pDlg);

private:
    EFileDlg m_kind;
    CFileFilterManager& m_fm;
    SDlgUser m_user;
    /// What GTK's list asks of every file besides its type's patterns.
    std::shared_ptr<SChooserListState> m_pList;
    bool m_bExtracted = true;
    /// GTK's file types become filters of ours that also apply "Mine only".
    void InstallListFilters();
    void OnTypeChanged();

    wxString m_sAccept, m_sCancel;
    bool m_bExport = false;
    bool m_bAcceptOff = false;
    int m_nShownType = -1;
};

/// File > Open: a data table or result; true with the path. A title replaces "Open File"; the
/// chooser starts on the type at `nInitialFilter` (-1: the one last used) in `sFolder` (empty: the
/// folder last chosen) with `sName` proposed.
bool ChooseOpenFile(wxWindow* pParent, std::string& sPath, const std::string& sTitle = {},
                    int32_t nInitialFilter = -1, const std::string& sFolder = {},
                    const std::string& sName = {});
/// The import chooser over the command's filters; true with the path and the type chosen.
bool ChooseImportFile(wxWindow* pParent, CFileFilterManager& fm, std::string& sPath);
/// The export chooser: the name proposed in the folder, the extension choosing the type.
bool ChooseExportFile(wxWindow* pParent, CFileFilterManager& fm, const std::string& sProposedName,
                      const std::string& sFolder, std::string& sPath);
/// Save As of a data table (`pObject`, `b3D`) or, without an object, of the result the name's
/// extension tells ("Results" and its kind): the name proposed in the folder, its extension forced;
/// a locked table or a refused replacement reopens the chooser. `pnSaveFormat` gets 0 when the
/// older table format was chosen, else -1.
bool ChooseSaveAsFile(wxWindow* pParent, const std::string& sTitle, const std::string& sFolder,
                      const std::string& sName, const CFIB* pObject, bool b3D, std::string& sPath,
                      int32_t* pnSaveFormat = nullptr);
/// How the Results chooser ended.
enum class EResultsEnd { Cancel, View, Export };
/// Results: the chooser on the file type at `nFilterIndex` (-1: the one last used), several
/// results or tables at once; View opens them, the panel's Export hands one model on. The
/// supervisor and files that are no results are refused; the chooser then reopens.
EResultsEnd ChooseResultFiles(wxWindow* pParent, int nFilterIndex, std::vector<std::string>& paths);
/// A stored model for a task: the mode's file types; a file that does not fit `prefs` is refused
/// (4019) and the chooser reopens. Several files in the class mode. The title replaces the
/// mode's ("Get Model", "Results") when given.
bool ChooseModelFiles(wxWindow* pParent, const std::string& sTitle, const SModelPrefs& prefs,
                      const std::string& sFolder, std::vector<std::string>& paths);
/// A two-way data table to read for a task ("Data" only); nothing is remembered.
bool ChooseDataTableFile(wxWindow* pParent, const std::string& sTitle, std::string& sPath);
/// A file one format writes (`sType` with its patterns, "*" for any name): the default path
/// proposed, the type's extension added to a name without one, the file creatable, a
/// replacement asked; nothing is remembered.
bool ChooseFileToWrite(wxWindow* pParent, const std::string& sTitle, const std::string& sType,
                       const std::string& sPatterns, const std::string& sDefault, std::string& sPath);
/// One type of file a format writes: its description and patterns ("*.png").
struct SWriteType {
    std::string sType;
    std::string sPatterns;
};
/// As above over several types, starting on `nType`: the typed extension chooses the type, which
/// comes back in `nType`; a name without one gets the chosen type's. An existing name that is no
/// regular file is refused; nothing is remembered.
bool ChooseFileToWrite(wxWindow* pParent, const std::string& sTitle, const std::vector<SWriteType>& types,
                       int32_t& nType, const std::string& sDefault, std::string& sPath);
/// The panel's commands whose windows live in later libraries, each over the focused file; the
/// program installs them at start-up. An empty one leaves its button without effect.
struct SChooserPanelCommands {
    std::function<void(wxWindow*, const std::string&)> labReport;  ///< a designed table's lab report
    std::function<void(wxWindow*, const std::string&)> warnings;   ///< a result's text warnings
    std::function<void(wxWindow*, const std::string&)> properties; ///< a result file's properties
};
void SetChooserPanelCommands(SChooserPanelCommands commands);
/// The places of this process (`CollectPlaces` with the application's data root).
std::vector<SPlace> ProgramPlaces();
/// What the running GTK shows of its places sidebar's rows (once a chooser was made); the choosers
/// put the places in the program's order only where IsKnownGtkSidebar holds of it.
SGtkSidebarInternals GtkSidebarInternals();
/// Adds the places GTK's chooser does not list on its own (the data root, the user's folders but
/// the desktop, and the mounted file systems) as the shortcut folders of a GTK chooser (a wxFileDialog or a
/// wxDirDialog); nothing for another toolkit's dialog. The number of folders added.
int AddPlaceShortcuts(wxWindow& chooser);
/// Installs the choosers as the import and export file dialogs.
void InstallFileChoosers();
