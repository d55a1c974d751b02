#pragma once
// The commands of the shell in one table: id, menu text, help line, and when each is enabled, as
// a pure function of a small state. Menus are built from the table; tests trigger commands by id.

#include <wx/menu.h>

#include <string>
#include <vector>

namespace shell {

enum CommandId : int {
    ID_FILE_NEW = 56201,
    ID_FILE_OPEN = 56203,
    ID_FILE_SAVE = 56206,
    ID_FILE_SAVEAS = 56207,
    ID_FILE_EXIT = 56236,
    ID_WINDOW_CLOSE_CURRENT = 56601,
    ID_WINDOW_CLOSE_ALL = 56602,
    ID_HELP_ABOUT = 56703,
    ID_VIEW_TOOLBAR = 59396,
    ID_VIEW_STATUS_BAR = 59393,
    ID_FILE_MRU_FILE1 = 57616,
    ID_FILE_MRU_LAST = 57616 + 15,
};

/// Menu item ids are below 0x7fff in wxWidgets: the program's ids are shifted by this much.
inline constexpr int kMenuIdShift = 40000;
inline int MenuId(int nId)
{
    return nId - kMenuIdShift;
}
inline int CommandOfMenuId(int nMenuId)
{
    return nMenuId + kMenuIdShift;
}

/// What the enable conditions look at.
struct SShellState {
    bool bLoggedIn = false;
    bool bSupervisor = false;
    bool bChildActive = false;
    bool bRunning = false;
    bool bEditorActive = false; ///< the active tab shows a data table
};

struct SCommand {
    int nId;
    const char* sMenu;  ///< the menu the command sits in
    const char* sLabel; ///< menu text with mnemonic and accelerator
    const char* sHelp;  ///< status-bar help line
    bool (*pEnabled)(const SShellState&);
    bool bCheck = false; ///< a check item
};

/// Every command of the main frame, in menu order.
const std::vector<SCommand>& Commands();
/// The command of `nId`, or null.
const SCommand* FindCommand(int nId);
/// Whether the command is enabled in `state` (unknown commands are disabled).
bool IsCommandEnabled(int nId, const SShellState& state);
/// The main frame's menu bar built from the table.
wxMenuBar* BuildMenuBar();

} // namespace shell
