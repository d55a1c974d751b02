#pragma once
// The rules of the program's file dialogs without windows: who may see, delete and rename which
// file, the file types each dialog offers and the one it starts on, what the dialog remembers,
// the checks of the file chosen (Save As and Export names, replacing and locked files, result
// and model files), and which information buttons the panel offers.

#include "filedlg/FileFilter.h"

#include <cstdint>
#include <string>
#include <vector>

class CDirectory;
class CFIB;

/// The logged-in user as the dialogs see them, with the settings they consult.
struct SDlgUser {
    std::string sName;        ///< empty for the supervisor
    bool bSupervisor = false; ///< nothing is read or written in a context then
    bool bAllowCrossUserDeletions = false;
    bool bConfirmDeletion = true;
    CDirectory* pRunTimeDir = nullptr; ///< kept while the program runs
    CDirectory* pUserDir = nullptr;    ///< stored with the user's defaults
};

/// The dialog kinds and their context sections.
enum class EFileDlg { Open, Import, SaveAs, Export, Results, Model };
const char* DialogSection(EFileDlg kind);

/// Whether the file's creator stamp names the user (case ignored); false for a file type without
/// creator and when the stamp cannot be read.
bool IsFileMine(const CFileFilterManager& fm, const std::string& sPath, const SDlgUser& user);
/// "Mine only": every file when off, else only the user's own.
bool IsFileShownMineOnly(const CFileFilterManager& fm, const std::string& sPath, const SDlgUser& user,
                         bool bMineOnly);
/// A file Find found, as the chooser lists it: its name fits the chooser's type and "Mine only"
/// (when on) lets it through. False: the caller tells `FileNotAcceptedText` (4016).
bool IsFoundFileListed(const CFileFilterManager& fm, const std::string& sPath, const SDlgUser& user,
                       bool bMineOnly);
/// "%s\nThe above file name is not accepted by the current filter conditions." with the path.
std::string FileNotAcceptedText(const std::string& sPath);
/// Delete: the governing filter allows it and (supervisor, cross-user deletions, or own file).
bool CanDeleteFile(const CFileFilterManager& fm, const std::string& sPath, const SDlgUser& user);
/// Rename: the governing filter allows it and (supervisor or own file).
bool CanRenameFile(const CFileFilterManager& fm, const std::string& sPath, const SDlgUser& user);

// --- the lists ---

/// Open: set 0 every kind ("Data" selected), 1 "Data" only (selected), else none.
void SetupOpenFilters(CFileFilterManager& fm, int nFilterSet = 0);
/// Results: the 22 types by position ("All" selected).
void SetupResultsFilters(CFileFilterManager& fm);
/// Model modes.
enum : int { MODEL_MSC = 1, MODEL_CLASS = 2, MODEL_PRED = 3, MODEL_VIEW = 4, MODEL_3DPRED = 5 };
void SetupModelFilters(CFileFilterManager& fm, int nMode);
/// Save As of the object (or of the file at the full path when one exists): "Results" and the
/// result's kind; "All Data" and "Designed Data"; or "All Data" and, for a two-way object,
/// "Veltrane 7.8 Data". Returns the position selected.
int32_t SetupSaveAsFilters(CFileFilterManager& fm, const std::string& sFullPath, const CFIB* pObject,
                           bool b3D);

// --- the dialogs' memory ---

/// The position a dialog starts on: `nInitialFilter` unless -1; else the stored "Filter" pattern
/// (case ignored) or 0; Open turns 0 into 2 ("Data") unless asked for 0. The supervisor gets the
/// list's own selection.
int32_t GetInitialFilterIndex(EFileDlg kind, const CFileFilterManager& fm, const SDlgUser& user,
                              int32_t nInitialFilter);
/// Stores the selected pattern, the information mode and "Mine only" (not for the supervisor).
void WriteDlgContext(EFileDlg kind, const CFileFilterManager& fm, const SDlgUser& user, bool bExtracted,
                     bool bMineOnly);
/// The stored information mode (true: extracted) and "Mine only" (off for the supervisor).
bool ReadExtractedInfo(EFileDlg kind, const SDlgUser& user);
bool ReadMineOnly(EFileDlg kind, const SDlgUser& user);

// --- checks of the file chosen ---

/// Whether a file can be made at the path: true for an existing file; otherwise a probe made
/// with O_CREAT | O_EXCL and removed again (only what the probe made is removed). Unless quiet,
/// a refusal tells why (name or path too long, illegal characters, the system's cause).
bool CanCreateFile(const std::string& sPath, bool bQuiet);
/// What CanCreateFile says when the system refused to make the file with `nError` (errno): a folder
/// that cannot be written (read-only, or no permission) is named as such; otherwise the path and
/// the system's cause.
std::string CreateFailureText(const std::string& sPath, int nError);
/// Select Directory: whether files can be made in the folder by their names: it exists, its
/// name and path limits can be read (pathconf) and leave room below it for a name of
/// `nNameLength` characters. Otherwise `sWhy` tells why.
bool FolderHoldsFiles(const std::string& sFolder, size_t nNameLength, std::string& sWhy);
/// Save As: a name without the forced extension gets it ("report.txt" becomes "report.txt.00D"); a
/// name ending in one extension twice ("loss.40D.40D") keeps one.
std::string SaveAsAddExtension(const std::string& sName, const std::string& sSaveAsExt);
/// Save As: the extension must be the forced one (4011 unless quiet) and the file creatable.
/// `nSaveFormat` becomes 0 when "Veltrane 7.8 Data" is selected, else -1.
bool SaveAsAcceptFile(const CFileFilterManager& fm, const std::string& sFullPath,
                      const std::string& sSaveAsExt, bool bQuiet, bool& bMessageShown, int32_t& nSaveFormat);
/// Export: a name no filter claims gets the selected filter's first extension; a name ending in one
/// extension twice keeps one, and one whose listed type's extension is followed by the selected
/// type's first ("out.csv.INP") drops the second.
std::string ExportAddExtension(const CFileFilterManager& fm, const std::string& sName);
/// Export: the filter claiming the extension is selected (when the selection may switch) and the
/// file must be creatable; else 4011. The new selection is in `nFilterIdx`.
bool ExportAcceptFile(const CFileFilterManager& fm, const std::string& sFullPath, bool bQuiet,
                      bool& bMessageShown, int32_t& nFilterIdx);
/// Replacing an existing file: a folder, a pipe or a device is refused, and so is a locked data
/// table (4064); otherwise the 4009 question. True for a file that does not exist. An existing
/// native file that cannot be read throws CExtFileException naming it.
bool ConfirmSaveFileChoice(const std::string& sPath);

/// Results: the supervisor is refused (4013 always); a file that is neither a result nor a data
/// table is refused (4010 unless quiet).
bool ResultsAcceptFile(const std::string& sPath, const SDlgUser& user, bool bQuiet, bool& bMessageShown);
/// Results: Export offered for a model file without interaction or square terms, not to the
/// supervisor.
bool ResultsExportAllowed(const CFileFilterManager& fm, const std::string& sPath, const SDlgUser& user);

/// What a model must fit.
struct SModelPrefs {
    int nMode = MODEL_VIEW;
    int32_t nNumXVar = 0;
    int32_t nNumYVar = 0;    ///< 0: any
    int32_t nCentering = -1; ///< -1 any, 1 mean-centred, 0 uncentred
    int32_t nNumPriXVar = 0; ///< three-way
    int32_t nNumInputVars = 0;
};
/// Whether the file is a model that fits (refused when it cannot be read or is too short).
bool IsAcceptedModel(const std::string& sPath, const SModelPrefs& prefs);
/// Why a prediction or classification model choice refuses the file (its kind, its model unread, a
/// micro model, the X or Y count, the centring), or empty.
std::string ModelRefusalReason(const std::string& sPath, const SModelPrefs& prefs);
/// 4019 unless quiet for a file that is no accepted model, with the reason on a line of its own.
bool ModelAcceptFile(const std::string& sPath, const SModelPrefs& prefs, bool bQuiet, bool& bMessageShown);

// --- the panel's buttons ---

struct SInfoButtons {
    bool bPrint = false, bLabReport = false, bWarnings = false, bVariance = false, bProperties = false;
};
/// The information buttons for the focused file; all off without a file and for the supervisor.
SInfoButtons InfoButtonsFor(const CFileFilterManager& fm, const std::string& sPath, const SDlgUser& user,
                            bool bPropertiesAllowed);

/// The "%s" of a text filled in.
std::string FormatMsg(const char* sFormat, const std::string& sArg);
/// The message boxes of the file dialogs (information icon).
void ShowFileDlgMessage(const std::string& sText);

/// Print to a file: the text, one line after another, through a safe save; an existing file is
/// replaced only when the user agrees ("Do you want to replace the existing %s?"). A file error
/// shows "%s:\n%s\n\nCannot Proceed". True when written.
bool PrintTextToFile(const std::string& sPath, const std::vector<std::string>& lines);
