#pragma once
// The commands of the shell in one table: id, menu text, help line, and when each is enabled, as
// a pure function of a small state. Menus are built from the table; tests trigger commands by id.

#include "viewing/ViewCommands.h"

#include <wx/menu.h>

#include <cstdint>
#include <string>
#include <vector>

namespace shell {

enum CommandId : int {
    ID_FILE_NEW = 56201,
    ID_FILE_NEWDESIGN = 56202,
    ID_FILE_OPEN = 56203,
    ID_FILE_SAVE = 56206,
    ID_FILE_SAVEAS = 56207,
    ID_FILE_LOCK = 39115,
    ID_FILE_DUPLICATE_ASMODIFIEDDESIGN = 39014,
    ID_FILE_PRINTLABREPORT = 39016,
    ID_FILE_EXIT = 56236,
    ID_WINDOW_CLOSE_CURRENT = 56601,
    ID_WINDOW_CLOSE_ALL = 56602,
    ID_HELP_ABOUT = 56703,
    ID_VIEW_TOOLBAR = 59396,
    ID_VIEW_TOOLBARS = 59392,
    ID_VIEW_STATUS_BAR = 59393,
    ID_FILE_PRINT_SETUP = 56234,
    ID_FILE_SYSTEM_SETUP = 56235,
    ID_FILE_EXPORT = 56230,
    ID_FILE_PRINT = 56232,
    ID_FILE_PRINT_PREVIEW = 56233,
    ID_FILE_PRINT_SELECTION = 56237,
    ID_FILE_PROPERTIES = 39017,
    ID_FILE_NOTES = 56231,
    ID_HELP_TIP_OF_THE_DAY = 56702,
    ID_RESULTS_ALL = 56501,
    ID_RESULTS_PCA = 56502,
    ID_HELP_INDEX = 57666,
    ID_CONTEXT_HELP = 57669,
    ID_HELP_QUICK_TOUR = 56704,
    ID_HELP_TUTORIAL = 56705,
    ID_FILE_MRU_FILE1 = 57616,
    ID_FILE_MRU_LAST = 57616 + 15,
};

/// Menu item ids are below 0x7fff in wxWidgets: the program's ids are shifted by this much.
inline constexpr int kMenuIdShift = 40000;
/// The editor's own commands (39000 to 39999) go to menu ids 26000 to 26999, above every shifted
/// id.
inline constexpr int kEditorCommandBase = 39000;
inline constexpr int kEditorMenuIdBase = 26000;
/// The editor's commands 2000 to 2999 go to menu ids 22000 to 22999.
inline constexpr int kEditorLowCommandBase = 2000;
inline constexpr int kEditorLowMenuIdBase = 22000;
/// Cut, Copy and Paste of the editor keep their ids from the framework's range.
inline constexpr int kEditorClipFirst = 56290, kEditorClipLast = 56292;
inline bool IsEditorCommand(int nId)
{
    return (nId >= kEditorCommandBase && nId < kMenuIdShift) ||
           (nId >= kEditorLowCommandBase && nId < kEditorLowCommandBase + 1000) ||
           (nId >= kEditorClipFirst && nId <= kEditorClipLast);
}
/// The viewer's commands of the main menu, which its active frame handles.
inline bool IsViewerCommand(int nId)
{
    return (nId >= 42300 && nId <= 42999) || nId == 977 || nId == 973 || nId == 43990 || nId == 56232 ||
           nId == 56233 || nId == 57607 || (nId >= 56290 && nId <= 56293);
}
/// The viewer's commands below 1000 (Save Plot) go to menu ids 21000 to 21999.
inline constexpr int kViewerLowMenuIdBase = 21000;
inline int MenuId(int nId)
{
    if (nId > 0 && nId < 1000)
        return nId + kViewerLowMenuIdBase;
    if (nId >= kEditorCommandBase && nId < kMenuIdShift)
        return nId - kEditorCommandBase + kEditorMenuIdBase;
    if (nId >= kEditorLowCommandBase && nId < kEditorLowCommandBase + 1000)
        return nId - kEditorLowCommandBase + kEditorLowMenuIdBase;
    return nId - kMenuIdShift;
}
inline int CommandOfMenuId(int nMenuId)
{
    if (nMenuId > kViewerLowMenuIdBase && nMenuId < kViewerLowMenuIdBase + 1000)
        return nMenuId - kViewerLowMenuIdBase;
    if (nMenuId >= kEditorMenuIdBase && nMenuId < kEditorMenuIdBase + 1000)
        return nMenuId - kEditorMenuIdBase + kEditorCommandBase;
    if (nMenuId >= kEditorLowMenuIdBase && nMenuId < kEditorLowMenuIdBase + 1000)
        return nMenuId - kEditorLowMenuIdBase + kEditorLowCommandBase;
    return nMenuId + kMenuIdShift;
}

/// What the enable conditions look at.
struct SShellState {
    bool bLoggedIn = false;
    bool bSupervisor = false;
    bool bChildActive = false;
    bool bRunning = false;
    bool bEditorActive = false;      ///< the active tab shows a data table
    bool bLockAllowed = false;       ///< its user may lock or unlock it
    bool bPrinting = false;          ///< a print job runs
    bool bInteractionActive = false; ///< the active tab shows a result's data
    uint32_t nPlotCommands = 0;      ///< the Plot commands the active editor tab offers (PlotCommandBit)
    bool bViewerActive = false;      ///< the active tab shows a viewer
    bool bResultActive = false;      ///< the active tab shows a result viewer (it saves itself)
    bool bEditorSelection = false;   ///< the active table has selected columns or rows
    bool bEditorDesign = false;      ///< the active table is a designed data table
};

/// The bit of a Plot command (39036 to 39041, 39078) in SShellState::nPlotCommands.
inline uint32_t PlotCommandBit(int nId)
{
    if (nId == 39078)
        return 1u << 6;
    return nId >= 39036 && nId <= 39041 ? 1u << (nId - 39036) : 0u;
}

struct SCommand {
    int nId;
    const char* sMenu;  ///< the menu the command sits in ("Menu/Submenu/..." for sub-menus)
    const char* sLabel; ///< menu text with mnemonic and accelerator
    const char* sHelp;  ///< status-bar help line
    bool (*pEnabled)(const SShellState&);
    bool bCheck = false; ///< a check item
};

/// The contexts of the active tab.
enum { CTX_NONE = 0, CTX_EDITOR = 1, CTX_VIEWER = 2 };
/// A key that commands of two contexts share (the main window's and the editor's key tables and
/// the viewer's): a menu bar gives it to the command of the active tab's context only.
struct SContextKey {
    int nId;
    const char* sKey;
    unsigned nContexts; ///< bit 1 << context for each context the key belongs to the command in
};
const std::vector<SContextKey>& ContextKeys();
/// Gives each shared key to its command of `nContext` and takes it from the others.
void ApplyContextKeys(wxMenuBar& bar, int nContext);

/// Every command of the main frame, in menu order.
const std::vector<SCommand>& Commands();
/// The command of `nId`, or null.
const SCommand* FindCommand(int nId);
/// Whether the command is enabled in `state` (unknown commands are disabled).
bool IsCommandEnabled(int nId, const SShellState& state);
/// The main frame's menu bar built from the table.
wxMenuBar* BuildMenuBar();
/// Whether a command of the table is offered while a result viewer is in front (the data table's
/// own commands are not).
bool IsOfferedInViewer(const SCommand& c);
/// The menu bar of a result viewer's frame: File, Results, Window and Help of the table; Edit and
/// View with the viewer's commands of the active pane (View ends with an empty "&Source" popup);
/// and an empty "&Plot" popup after View. The document fills Plot and Source.
/// The general viewer's (VM_G) and the data viewer's (VM_D) bars take their own commands of the
/// viewer table instead: the general viewer's Plot menu is the table's, neither has a Source
/// popup or a Task menu.
wxMenuBar* BuildViewerMenuBar(uint8_t nMenu = VM_R);

} // namespace shell
