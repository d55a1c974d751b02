#pragma once
// What the File > Import and Import 3-D commands share: the file filters each command offers, the
// filter pre-selected for the current user (kept per command in the user's context), the dialog
// that asks for the file, the command itself (one file into a new data-table document), and the
// text form of a window placement.

#include "filedlg/FileFilter.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CCoreDoc;
class CImpExpHandler;

/// Import command ids.
inline constexpr int32_t ID_FILE_IMPORT_FIRST = 56208, ID_FILE_IMPORT_LAST = 56227;
inline constexpr int32_t ID_FILE_IMPORT_ASCII = 56213, ID_FILE_IMPORT_DATABASE = 56225;
inline constexpr int32_t ID_FILE_IMPORT3D_FIRST = 56240, ID_FILE_IMPORT3D_LAST = 56246;
inline constexpr int32_t ID_FILE_IMPORT3D_F3D = 56245;

/// Whether a command shows the import file dialog (the others let the handler find its source).
bool ImportHasFileDialog(int32_t nCommandId);
/// The two-way id an Import 3-D command imports as; "CMainApp::OnFileImport3D-1" and the id
/// unchanged for an unknown one.
int32_t MapImport3DCommand(int32_t nCommandId);

/// Appends the command's filters ("Illegal menu id!" for an id without filters; a three-way GRAMS
/// request is an internal error).
void PrepareImportFilters(CFileFilterManager& rFilterMan, int32_t nCommandId, bool b3D);
/// The current user's stored filter index of the command when it is in the command's range, else
/// the range's lower end.
int32_t GetImportDefaultFilter(int32_t nCommandId, bool b3D);
/// Stores the index for the current user when it lies in the command's range.
void SetImportDefaultFilter(int32_t nCommandId, int32_t nIndex, bool b3D);

/// The import file dialog: true with the chosen path (and the manager's selection moved to the
/// filter the user ended on).
using ImportFileChooser = std::function<bool(CFileFilterManager& rFilterMan, std::string& sPath)>;
/// Installs the handler; returns the one it replaces.
ImportFileChooser SetImportFileChooser(ImportFileChooser chooser);
/// The classic import dialog, shown while Shift is held: the filters as one text of name and
/// pattern pairs, each followed by "|"; the index of the filter it starts on in, the one the user
/// ended on out. True with the chosen path.
using ClassicImportFileChooser =
    std::function<bool(const std::string& sFilterText, int32_t& nFilterIndex, std::string& sPath)>;
/// Installs the handler; returns the one it replaces.
ClassicImportFileChooser SetClassicImportFileChooser(ClassicImportFileChooser chooser);
/// The classic dialog's filter text of the manager's filters, in list order.
std::string ClassicImportFilterText(const CFileFilterManager& filterMan);
/// 1 when a file was chosen, 2 when cancelled (also without a chooser). With Shift held the
/// classic dialog asks, when one is installed.
int32_t LaunchImportDlg(CFileFilterManager* pFilterMan, std::string& sFileName);

/// Imports a file into a new data-table document: the editor registers how (create the document
/// and its target, run the handler, open or delete the document). Returns the handler's code;
/// rpDoc is the shown document on 0.
using EditorImportRunner =
    std::function<int32_t(CImpExpHandler& handler, const std::string& sPath, bool b3D, CCoreDoc*& rpDoc)>;
void SetEditorImportRunner(EditorImportRunner runner);

/// File > Import (and Import 3-D with b3D and the mapped id): one file into a new document. 1 when
/// a document was imported and shown (rpDoc), 2 when cancelled or failed.
int32_t DoFileImport(int32_t nCommandId, CCoreDoc*& rpDoc, bool b3D);

/// A window placement: flags, show command, minimised and maximised positions, normal rectangle.
struct SWindowPlacement {
    uint32_t length = 44;
    uint32_t flags = 0;
    uint32_t showCmd = 0;
    int32_t ptMinX = 0, ptMinY = 0, ptMaxX = 0, ptMaxY = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
/// True when the text holds exactly ten comma-separated numbers ("WindowPlacementFromString-1" for
/// a null text).
bool WindowPlacementFromString(SWindowPlacement& rPlacement, const char* sText);
std::string WindowPlacementToString(const SWindowPlacement& placement);

/// Whether one of the command's filters leads to a reader (not a placeholder of the handler
/// table).
bool ImportCommandHasReader(int32_t nCommandId, bool b3D);
