#include "ui/shell/ShellCommands.h"

#include <wx/string.h>

namespace shell {

namespace {
bool Always(const SShellState&)
{
    return true;
}
bool UnlessSupervisor(const SShellState& s)
{
    return s.bLoggedIn && !s.bSupervisor && !s.bRunning;
}
bool ChildActive(const SShellState& s)
{
    return s.bChildActive && !s.bRunning;
}
bool EditorActive(const SShellState& s)
{
    return s.bEditorActive && !s.bRunning;
}
bool LockAllowed(const SShellState& s)
{
    return s.bEditorActive && s.bLockAllowed && !s.bRunning;
}
bool NotRunning(const SShellState& s)
{
    return !s.bRunning;
}
bool Never(const SShellState&)
{
    return false;
}
} // namespace

const std::vector<SCommand>& Commands()
{
    static const std::vector<SCommand> table = {
        {ID_FILE_NEW, "&File", "&New...\tCtrl+N", "Create a new data table", &UnlessSupervisor},
        {ID_FILE_OPEN, "&File", "&Open...\tCtrl+O", "Open an existing data table or result",
         &UnlessSupervisor},
        {ID_FILE_SAVE, "&File", "&Save\tCtrl+S", "Saves/updates current document", &EditorActive},
        {ID_FILE_SAVEAS, "&File", "Save &As...", "Saves current document with a different name",
         &EditorActive},
        {ID_FILE_LOCK, "&File", "Lock", "Lock / Unlock Status", &LockAllowed},
        {ID_FILE_EXIT, "&File", "E&xit\tAlt+F4", "Quit the application", &NotRunning},
        {ID_VIEW_TOOLBAR, "&View", "&Toolbar", "Show or hide the toolbar", &Always, true},
        {ID_VIEW_STATUS_BAR, "&View", "&Status Bar", "Show or hide the status bar", &Always, true},
        // Handled by the active editor frame, which also decides their state.
        {39058, "&View", "S&tandard Sample Sequence", "Show the samples in their standard order",
         &EditorActive, true},
        {39057, "&View", "&Experiment Sample Sequence", "Show the samples in the run order of the design",
         &EditorActive, true},
        {39059, "&View", "&Sample Statistics", "Show or hide the statistics of every sample", &EditorActive,
         true},
        {39062, "&View", "&Variable Statistics", "Show or hide the statistics of every variable",
         &EditorActive, true},
        // The data plots need the data viewer: offered, not yet enabled.
        {39039, "&Plot", "&Line", "Line plot of the selected vectors", &Never},
        {39036, "&Plot", "&2D Scatter", "2D scatter plot of two selected vectors", &Never},
        {39037, "&Plot", "&3D Scatter", "3D scatter plot of three selected vectors", &Never},
        {39040, "&Plot", "&Matrix", "Matrix plot of the data", &Never},
        {39041, "&Plot", "&Normal Probability", "Normal probability plot of the selected vector", &Never},
        {39038, "&Plot", "&Histogram", "Histogram of the selected vector", &Never},
        {ID_WINDOW_CLOSE_CURRENT, "&Window", "Close C&urrent\tCtrl+F4", "Close the active window",
         &ChildActive},
        {ID_WINDOW_CLOSE_ALL, "&Window", "C&lose All", "Close all windows", &NotRunning},
        {ID_HELP_ABOUT, "&Help", "&About...", "Display program information", &Always},
    };
    return table;
}

const SCommand* FindCommand(int nId)
{
    for (const SCommand& c : Commands())
        if (c.nId == nId)
            return &c;
    return nullptr;
}

bool IsCommandEnabled(int nId, const SShellState& state)
{
    const SCommand* c = FindCommand(nId);
    return c && c->pEnabled(state);
}

wxMenuBar* BuildMenuBar()
{
    auto* bar = new wxMenuBar;
    wxMenu* current = nullptr;
    wxString currentTitle;
    for (const SCommand& c : Commands()) {
        if (!current || currentTitle != c.sMenu) {
            current = new wxMenu;
            currentTitle = c.sMenu;
            bar->Append(current, currentTitle);
        }
        if (c.nId == ID_FILE_EXIT) {
            current->AppendSeparator();
            current->Append(MenuId(ID_FILE_MRU_FILE1), "Recent File")->Enable(false);
            current->AppendSeparator();
        }
        if (c.bCheck)
            current->AppendCheckItem(MenuId(c.nId), c.sLabel, c.sHelp);
        else
            current->Append(MenuId(c.nId), c.sLabel, c.sHelp);
    }
    return bar;
}

} // namespace shell
