#pragma once
// The start-up context: the part of the current user's context directory that brings the program
// back as the user left it. "Startup" holds the main window's placement, the dock layout (the
// tool bars' arrangement as text, NUL-padded to a multiple of 4) and the current folder;
// "Startup\ControlBarState" the user's wish to see each bar; "Startup\MRUFiles" the recent
// files; "Startup\OpenDocuments\Doc<k>" each open document (type, file, window placement), from
// the window activated longest ago to the active one. "SessionEnd\Doc<k>" holds what the end of
// the last session kept of each document's unsaved work, until the next start has told it; where
// the user's file could not take it (a full data root) or is held (CAppCore::IsUserFileHeld), and
// always for the supervisor, who has none, a note in the user's own state folder holds it
// (plat::OwnStateFolder: "session-end-<initials>-<data root's key>"); a state folder passed over (a
// link, another account's) is named in the account.

#include "appcore/ImportFilters.h"
#include "store/KeptWork.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CAppCore;
class CDirectory;

inline constexpr const char* CTXT_E_STARTUP = "Startup";
inline constexpr const char* CTXT_E_STARTUP_CONTROLBARSTATE = "Startup\\ControlBarState";
inline constexpr const char* CTXT_E_STARTUP_OPENDOCUMENTS = "Startup\\OpenDocuments";
inline constexpr const char* CTXT_E_STARTUP_MRUFILES = "Startup\\MRUFiles";
inline constexpr const char* CTXT_E_SESSIONEND = "SessionEnd";
inline constexpr const char* CTXT_F_MAINWINDOWPLACEMENT = "MainWindowPlacement";
inline constexpr const char* CTXT_F_DOCKSTATE = "DockState";
inline constexpr const char* CTXT_F_CURDIRECTORY = "CurDirectory";
inline constexpr const char* CTXT_F_DOCTYPE = "DocType";
inline constexpr const char* CTXT_F_FILENAME = "FileName";
inline constexpr const char* CTXT_F_WINDOWPLACEMENT = "WindowPlacement";

/// The stored names of the twelve bar records, in the order of CAppCore::CtrlBar.
const std::array<const char*, 12>& CtrlBarStateItems();

/// Document types of the stored documents.
enum : int32_t { CTXT_DOC_RESULT = 1, CTXT_DOC_DATATABLE = 2 };

/// One open document window as stored.
struct SStartupDoc {
    int32_t nDocType = 0;
    std::string sFileName;
    std::string sPlacement; ///< the window placement text
};

/// What the main frame hands over when it closes.
struct SStartupState {
    SWindowPlacement mainPlacement;
    std::string sDockLayout; ///< the bars' arrangement as text; empty: none
    /// The document windows from the one activated longest ago to the active one; entries with an
    /// empty file name are left out.
    std::vector<SStartupDoc> documents;
};

/// Whether the context is saved and restored for the logged-in person: a user (not the
/// supervisor), a program not started embedded, and the user's "SaveContext" on.
bool IsStartupContextKept(const CAppCore& core);

/// The stored document type of an open document: 2 for the data-table editor's template, 1 for the
/// result viewer's, 0 otherwise (not stored).
int32_t StartupDocType(const CAppCore& core, const class CCoreDoc& doc);

/// Writes the whole start-up context into the current user's context directory (nothing when the
/// context is not kept). Reports failures in one message ending in "Unable save startup context".
void SaveStartupContext(CAppCore& core, const SStartupState& state);

/// Restores the current folder (the data root first), the recent files and, with
/// bOpenDocuments, reopens the stored documents through the core's templates. A document that
/// cannot be opened leaves the recent-file list; one whose name holds something that is no file
/// now (a named pipe, a folder) is added to the account the start tells (StoreSessionEndNote).
/// Nothing happens when the context is not kept.
void LoadStartupContext(CAppCore& core, bool bOpenDocuments);

/// The folders where the end of a session keeps the new file of a document whose own folder
/// cannot take it, in order: the data root, then "kept" in the user's own state folder (not where
/// it is a link or not this account's).
std::vector<std::string> SessionEndKeepPlaces(const CAppCore& core);
/// Adds to the current user's context what the end of the session did with the documents'
/// unsaved work (entries that kept nothing left out; an account the next start has not told yet,
/// in the context or the state note, stays before them). Nothing without a logged-in user's
/// defaults; the context then still has to be written (WriteSessionEndNote).
void StoreSessionEndNote(CAppCore& core, const std::vector<SKeptWork>& kept);
/// Writes the user's file with the account the context holds. Where that file cannot be written,
/// the account goes into the state note, which the next start reads too; once the user's file
/// holds it, the state note goes. Throws what the user's file's save threw where the state note
/// could not take the account either (or there is none to take).
void WriteSessionEndNote(CAppCore& core);
/// The account the next start tells: the context's, then the state note's entries that the
/// context lacks; left where it is until ForgetSessionEndNote. Empty when there is none.
std::vector<SKeptWork> PendingSessionEndNote(const CAppCore& core);
/// The account told: out of the context (the user's file written again) and the state note.
/// Failures are left unsaid: the account is then told again at the next start.
void ForgetSessionEndNote(CAppCore& core);
/// The state note of the logged-in user for the core's data root ("" without a user or a state
/// folder).
std::string SessionEndStateNotePath(const CAppCore& core);
/// One entry as the user reads it: kept, "the data table wine as /lab/wine-2.00D, beside its file
/// /lab/wine.00D, which is as it was"; not kept, "the Statistics result RESULT1: <reason>"; not
/// reopened, "/lab/wine.00D: <reason>".
std::string KeptWorkLine(const SKeptWork& w);
/// The most bytes of one entry's line in the box of the next start.
inline constexpr size_t kMostBoxLineBytes = 600;
/// KeptWorkLine as the box shows it: a line longer than kMostBoxLineBytes keeps its start and its
/// end around " … " (the note and the user's file keep it whole).
std::string BoxLineOfKeptWork(const SKeptWork& w);
/// The box the next start shows: what was kept in new files, what was not kept, then the windows
/// of the last session that were not reopened, each line as BoxLineOfKeptWork gives it.
std::string SessionEndNoteText(const std::vector<SKeptWork>& kept);
/// Why a save failed, from the texts of the boxes it showed: each without its title line ("File
/// Error") and its closing action ("Unable to save document") with what follows it (what became
/// of the document), its lines joined; "" for none.
std::string FailureReason(const std::vector<std::string>& boxTexts);

/// The dock layout as a bytes field: the text, then 1 to 4 NULs up to a multiple of 4.
std::vector<uint8_t> DockLayoutToBytes(const std::string& sLayout);
/// The text of a stored dock layout; false for bytes that are not such a text (an older binary
/// form, damage).
bool DockLayoutFromBytes(const std::vector<uint8_t>& bytes, std::string& sLayout);

/// The stored main placement and dock layout (false for each when missing, empty or damaged).
bool ReadMainWindowPlacement(const CAppCore& core, SWindowPlacement& placement);
bool ReadDockLayout(const CAppCore& core, std::string& sLayout);

/// Sets each bar record's enabled state from "Startup\ControlBarState"; false when the user has
/// none stored (the default layout applies then).
bool RestoreControlBars(CAppCore& core);
/// Writes the twelve bar states.
void SaveControlBarState(CAppCore& core, CDirectory& context);

/// Which bars of the default layout start disabled and where the viewer bars go, from the widths
/// of the viewer bars and the screen.
struct SDefaultBarLayout {
    bool bSourceOnViewerRow = false; ///< the source bar follows the marking bar
    bool bPlotsOnViewerRow = false;  ///< the plots bar follows the source bar
    bool bDrawDisabled = true;
    bool bPlotsDisabled = false;
    bool bSourceDisabled = false;
};
SDefaultBarLayout ComputeDefaultBarLayout(int nScreenWidth, int nVwGeneral, int nVwMain, int nVwMarking,
                                          int nVwSource);
/// Applies the enabled states of the default layout to the core's records (all bars on, then the
/// layout's disabled ones, the text warnings and plot identification bars off).
void ApplyDefaultBarStates(CAppCore& core, const SDefaultBarLayout& layout);

/// Fits a rectangle onto a screen area: at most the area's size, moved wholly inside it.
struct SRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
SRect ClampRectToArea(const SRect& r, const SRect& area);
