/*
 * Keeps one table of the shell's menu commands and answers questions from it: which rows exist,
 * which are enabled now, and how a menu bar is built from them. Each row carries a predicate that
 * reads a SShellState passed in by the caller, so enabling depends on that snapshot and on no
 * state kept here. Both bar builders turn rows into SMenuEntry lists, whose order becomes the menu
 * order, and hand them to BuildBar. The shortcut keys that differ by context are put on last,
 * since ApplyContextKeys looks its items up in the finished bar.
 */
#include "ui/shell/ShellCommands.h"

#include "appcore/AppCommands.h"
#include "appcore/ImportFilters.h"
#include "impexp/ImpExpHandler.h"
#include "ui/viewer/SubViewMenuWx.h"
#include "viewing/ViewCommands.h"

#include <wx/string.h>

#include <functional>
#include <map>
#include <string>

namespace shell {

namespace {
// The predicates below share one signature because the table stores them as plain function
// pointers. Some are also compared by address in IsOfferedInViewer, so swapping a row's predicate
// can change which menus show the row as well as when it is enabled.
bool Always(const SShellState&)
{
    return true;
}
// Stricter than its name: someone must be logged in and no run may be going on, besides the user
// not being the supervisor. Before login it is therefore false even though bSupervisor is not set.
bool UnlessSupervisor(const SShellState& s)
{
    return s.bLoggedIn && !s.bSupervisor && !s.bRunning;
}
// Asks about neither login nor supervisor, unlike UnlessSupervisor. An active table is enough
// unless something is running.
bool EditorActive(const SShellState& s)
{
    return s.bEditorActive && !s.bRunning;
}
/// The open table is a design that a new design can be based on.
bool DesignEditorActive(const SShellState& s)
{
    // bEditorActive is not read here, so bEditorDesign alone stands for the open design. The login
    // and supervisor tests apply because the commands using this predicate go beyond viewing the
    // table.
    return UnlessSupervisor(s) && s.bEditorDesign;
}
bool LockAllowed(const SShellState& s)
{
    // Needs the active table and the separate permission bLockAllowed together; an active table
    // whose state refuses locking leaves the item grey.
    return s.bEditorActive && s.bLockAllowed && !s.bRunning;
}
// Adds the printing flag to EditorActive, so a table cannot start a second print while one is
// under way. PrintOffered and SelectionPrintable both build on it.
bool EditorPrintable(const SShellState& s)
{
    return EditorActive(s) && !s.bPrinting;
}
/// Print and Print Preview: the active table, or the active viewer, which decides its state.
bool PrintOffered(const SShellState& s)
{
    // bPrinting holds back the table's half only. With bPrinting set and a viewer active, the
    // first half is false but the second is still true, and the viewer has the last word on its
    // own printing.
    return EditorPrintable(s) || (s.bViewerActive && !s.bRunning);
}
bool SelectionPrintable(const SShellState& s)
{
    // Without selected samples or variables there is nothing to print, so the general printing
    // test alone is not enough.
    return EditorPrintable(s) && s.bEditorSelection;
}
[[maybe_unused]] bool Never(const SShellState&)
{
    return false;
}
/// View > Sample / Variable Statistics: tables and the data of results.
bool StatisticsOffered(const SShellState& s)
{
    // bInteractionActive lets the statistics marks work without an active table, which is why
    // EditorActive does not fit here.
    return (s.bEditorActive || s.bInteractionActive) && !s.bRunning;
}
/// A Plot command the active editor tab offers now.
template <int Id>
bool PlotOn(const SShellState& s)
{
    // The id is a template argument because a plain function pointer can carry no data: each Plot
    // row gets a function of its own. PlotCommandBit turns the id into its bit in nPlotCommands,
    // so a mask of 0 greys every row that uses this predicate.
    return !s.bRunning && (s.nPlotCommands & PlotCommandBit(Id)) != 0;
}
/// A command of the active viewer, which decides its state.
bool ViewerActive(const SShellState& s)
{
    // True means no more than that the command may be passed on; the viewer can still refuse it. A
    // running task turns it off here, whatever the viewer would say.
    return s.bViewerActive && !s.bRunning;
}
bool EditorOrViewerActive(const SShellState& s)
{
    // Serves Cut and Copy, which act on selected vectors in a table and on the active pane's plot
    // in a viewer. The same id therefore works in both contexts.
    return EditorActive(s) || ViewerActive(s);
}
/// Save and Save As: the active table, or the active result viewer.
bool Saveable(const SShellState& s)
{
    // Tests bResultActive and not bViewerActive, so a viewer that shows no result does not enable
    // Save. The Notes row uses this predicate too.
    return EditorActive(s) || (s.bResultActive && !s.bRunning);
}
/// A command of the application whose enabling the core decides.
template <int Id>
bool App(const SShellState& s)
{
    // Copies the shell's state into the core's own structure, so the core can decide without
    // knowing SShellState. A condition the core begins to test must be copied here as well, or it
    // sees the default value of that field.
    appcmd::SAppState a;
    a.bLoggedIn = s.bLoggedIn;
    a.bSupervisor = s.bSupervisor;
    a.bPrinting = s.bPrinting;
    a.bChildActive = s.bChildActive;
    // The run flag is passed on and not tested here, unlike in the predicates above: the core
    // decides for each id whether the command stays available during a run.
    a.bRunning = s.bRunning;
    return appcmd::IsAppCommandEnabled(Id, a);
}
/// An import command whose format has a reader: offered to everyone but the supervisor.
template <int Id, bool b3D>
bool ImportOn(const SShellState& s)
{
    // Id names the format as the reader lookup knows it, which need not be the id of the menu row.
    // The 3-D Excel row is 56241 but asks with 56215 and b3D true, the same format id as the 2-D
    // row. A new 3-D row must follow the lookup's numbering, not its own.
    return UnlessSupervisor(s) && ImportCommandHasReader(Id, b3D);
}
} // namespace

// The table is built at the first call and lives until the program ends, so references to it and
// the row pointers from FindCommand stay valid. It is const and must stay so, since callers keep
// such pointers while they work.
const std::vector<SCommand>& Commands()
{
    // A row holds id, menu path, label, help line, predicate and, optionally, true for an item
    // with a check mark. Row order is menu order: a menu appears where its first row stands, and
    // later rows of the same path go to its end, as the second group of View rows does. Paths must
    // be spelled alike, ampersands included, or BuildBar makes a second menu. A slash parts menu
    // from sub-menu, a tab in a label parts text from shortcut, and a doubled ampersand shows one.
    static const std::vector<SCommand> table = {
        {ID_FILE_NEW, "&File", "&New...\tCtrl+N", "Create a new data table", &UnlessSupervisor},
        {ID_FILE_NEWDESIGN, "&File", "Ne&w Design...", "Create a new designed data table", &UnlessSupervisor},
        {ID_FILE_OPEN, "&File", "&Open...\tCtrl+O", "Open an existing data table or result",
         &UnlessSupervisor},
        {ID_FILE_SAVE, "&File", "&Save\tCtrl+S", "Saves/updates current document", &Saveable},
        {ID_FILE_SAVEAS, "&File", "Save &As...", "Saves current document with a different name", &Saveable},
        {ID_FILE_DUPLICATE_ASMODIFIEDDESIGN, "&File/&Duplicate", "As &Modified Design...",
         "Creates a new designed data table based on the current design", &DesignEditorActive},
        {39015, "&File/&Duplicate", "As &Non-Design",
         "Creates a non-design data table based on the current design", &EditorActive},
        {39082, "&File/&Duplicate", "As &2-D Data Table",
         "Creates a 2-D data table based on the current 3-D data table", &EditorActive},
        {39107, "&File/&Duplicate", "As &3-D Data Table",
         "Creates a 3D data based on a current 2D Data Table", &EditorActive},
        {39079, "&File", "Convert Vector to Data &Table",
         "Creates a new data table using data from a column or row vector", &EditorActive},
        {ID_FILE_LOCK, "&File", "Lock", "Lock / Unlock Status", &LockAllowed},
        // File > Import and Import 3-D (an entry whose reader is a placeholder stays disabled).
        {56208, "&File/&Import", "Veltrane Results...", "Import results", &ImportOn<56208, false>},
        {56209, "&File/&Import", "Veltrane &Data...", "Import a data table", &ImportOn<56209, false>},
        {56210, "&File/&Import", "V5 Results...", "Import results of version 5", &ImportOn<56210, false>},
        {56211, "&File/&Import", "V&5 Data...", "Import data of version 5", &ImportOn<56211, false>},
        {56212, "&File/&Import", "Vel&trane ASCII...", "Import an ASCII file of the earlier versions",
         &ImportOn<56212, false>},
        {56213, "&File/&Import", "&ASCII...", "Import an ASCII file", &ImportOn<56213, false>},
        {56214, "&File/&Import", "&Lotus...", "Import a Lotus file", &ImportOn<56214, false>},
        {56215, "&File/&Import", "&Excel...", "Import an Excel file", &ImportOn<56215, false>},
        {56221, "&File/&Import", "&Matlab...", "Import a Matlab file", &ImportOn<56221, false>},
        {56218, "&File/&Import", "&NSAS...", "Import an NSAS file", &ImportOn<56218, false>},
        {56225, "&File/&Import", "Data&base...", "Import from a database", &ImportOn<56225, false>},
        {56216, "&File/&Import", "&JCAMP-DX...", "Import JCAMP-DX files", &ImportOn<56216, false>},
        {56217, "&File/&Import", "&Tracker...", "Import a Tracker file", &ImportOn<56217, false>},
        {56219, "&File/&Import", "A&PC...", "Import an APC file", &ImportOn<56219, false>},
        {56220, "&File/&Import", "&GRAMS...", "Import GRAMS files", &ImportOn<56220, false>},
        {56222, "&File/&Import", "M&VACDF...", "Import an MVACDF file", &ImportOn<56222, false>},
        {56223, "&File/&Import", "CLASS-PA && SpectrOn...", "Import CLASS-PA and SpectrOn files",
         &ImportOn<56223, false>},
        {56224, "&File/&Import", "Indico...", "Import Indico files", &ImportOn<56224, false>},
        {56227, "&File/&Import", "BFF3...", "Import BFF3 files", &ImportOn<56227, false>},
        {56226, "&File/&Import", "User Defined Import (UDI)...", "Import through a user-defined library",
         &ImportOn<56226, false>},
        {56244, "&File/I&mport 3-D", "&Veltrane Results...", "Import results as a 3-D table",
         &ImportOn<56208, true>},
        {56240, "&File/I&mport 3-D", "&ASCII...", "Import an ASCII file as a 3-D table",
         &ImportOn<56213, true>},
        {56241, "&File/I&mport 3-D", "&Excel...", "Import an Excel file as a 3-D table",
         &ImportOn<56215, true>},
        {56242, "&File/I&mport 3-D", "&JCAMP-DX...", "Import JCAMP-DX files as a 3-D table",
         &ImportOn<56216, true>},
        {56243, "&File/I&mport 3-D", "&Matlab...", "Import a Matlab file as a 3-D table",
         &ImportOn<56221, true>},
        {56245, "&File/I&mport 3-D", "&F3D...", "Import an F3D file as a 3-D table", &ImportOn<56245, true>},
        {ID_FILE_EXPORT, "&File", "&Export...", "Export the data table to a file of another format",
         &EditorActive},
        {ID_FILE_PROPERTIES, "&File", "Data &Table Properties...", "Changes data table properties",
         &EditorActive},
        {ID_FILE_NOTES, "&File", "&Notes...", "Shows and changes the notes of the data table", &Saveable},
        {ID_FILE_PRINT, "&File", "&Print...\tCtrl+P", "Print the data table or the active plot",
         &PrintOffered},
        {ID_FILE_PRINTLABREPORT, "&File", "Print La&b Report...",
         "Prints a lab report of the designed data table", &DesignEditorActive},
        {ID_FILE_PRINT_SELECTION, "&File", "Print Se&lection...", "Print the selected samples or variables",
         &SelectionPrintable},
        {ID_FILE_PRINT_PREVIEW, "&File", "Print Pre&view",
         "Show the printed pages of the data table or the active plot", &PrintOffered},
        {ID_FILE_PRINT_SETUP, "&File", "P&rint Setup...", "Change the printer and printing options",
         &App<ID_FILE_PRINT_SETUP>},
        {ID_FILE_SYSTEM_SETUP, "&File", "&System Setup...", "Change the system settings",
         &App<ID_FILE_SYSTEM_SETUP>},
        {appcmd::ID_UDI_REGISTER, "&File/&UDI", "&Register New UDI...",
         "Register a user-defined import library", &App<appcmd::ID_UDI_REGISTER>},
        {appcmd::ID_UDI_UNREGISTER, "&File/&UDI", "&Unregister UDI...",
         "Unregister a user-defined import library", &App<appcmd::ID_UDI_UNREGISTER>},
        {ID_FILE_EXIT, "&File", "E&xit\tAlt+F4", "Quit the application", &App<ID_FILE_EXIT>},
        // Editor tasks: handled by the active editor frame, which also decides their state.
        {56290, "&Edit", "C&ut\tCtrl+X",
         "Cuts the selected vectors, or the plot of the active pane, to the clipboard",
         &EditorOrViewerActive},
        {56291, "&Edit", "&Copy\tCtrl+C",
         "Copies the selected vectors, or the plot of the active pane, to the clipboard",
         &EditorOrViewerActive},
        {42425, "&Edit", "Cop&y All", "Copies all plots of the viewer to the clipboard", &ViewerActive},
        {56293, "&Edit", "C&lear", "Removes the plot of the active pane", &ViewerActive},
        {56292, "&Edit", "&Paste\tCtrl+V", "Pastes the clipboard at the cursor", &EditorActive},
        {39103, "&Edit", "&Find/Replace...", "Finds and replaces values in the table", &EditorActive},
        {39005, "&Edit", "&Fill...", "Fills the selected vectors with one value", &EditorActive},
        {39111, "&Edit", "Fill &Missing...", "Fill the missing values of the table", &EditorActive},
        {39006, "&Edit", "&Go To...", "Moves the cursor to a cell", &EditorActive},
        {39011, "&Edit", "Select &Samples...", "Selects samples by a set", &EditorActive},
        {39012, "&Edit", "Select &Variables...", "Selects variables by a set", &EditorActive},
        {39010, "&Edit", "S&elect All\tCtrl+A", "Selects or unselects every vector", &EditorActive},
        {39000, "&Edit", "Adjust &Width\tCtrl+W", "Fits the widths of the selected columns", &EditorActive},
        {39008, "&Edit/&Insert", "&Sample", "Insert a sample above the cursor", &EditorActive},
        {39009, "&Edit/&Insert", "&Variable", "Insert a variable left of the cursor", &EditorActive},
        {39007, "&Edit/&Insert", "&Category Variable...", "Insert a category variable left of the cursor",
         &EditorActive},
        {39072, "&Edit/&Insert", "&Mixture Variables...", "Insert mixture variables left of the cursor",
         &EditorActive},
        {39002, "&Edit/&Append", "&Samples...", "Append samples", &EditorActive},
        {39003, "&Edit/&Append", "&Variables...", "Append variables", &EditorActive},
        {39001, "&Edit/&Append", "C&ategory Variable...", "Append a category variable", &EditorActive},
        {39073, "&Edit/&Append", "Mi&xture Variables...", "Append mixture variables", &EditorActive},
        {39004, "&Edit", "&Delete", "Delete the selected samples or variables", &EditorActive},
        {39080, "&Edit", "C&onvert to Category Variable...",
         "Make category variables of the selected variables", &EditorActive},
        {39013, "&Edit", "&Split Category Variable",
         "One indicator variable per level of the selected variable", &EditorActive},
        {39074, "&Edit", "Co&rrect Mixture Components",
         "Make the mixture variables add up to the mixture sum", &EditorActive},
        {39075, "&Edit", "Convert to Mi&xture Variables...", "Make mixture variables of a variable set",
         &EditorActive},
        // The active viewer pane's marking and scaling; the pane decides their state.
        {42416, "&Edit/&Mark", "With &Rectangle", "Marks the points inside a rectangle", &ViewerActive},
        {42418, "&Edit/&Mark", "O&ne By One\tCtrl+M", "Marks or unmarks points one by one", &ViewerActive},
        {42420, "&Edit/&Mark", "&Evenly Distributed Samples Only...", "Marks evenly distributed samples",
         &ViewerActive},
        {42422, "&Edit/&Mark", "&Unmark All", "Removes every mark", &ViewerActive},
        {42426, "&Edit/&Mark", "Reverse &Marking", "Marks the unmarked points and unmarks the marked",
         &ViewerActive},
        {42502, "&View", "&Autoscale\tCtrl+H", "Scales the active plot to its whole data", &ViewerActive},
        {42505, "&View", "Zoom In", "Halves the axis ranges of the active plot", &ViewerActive},
        {42506, "&View", "Zoom Out", "Doubles the axis ranges of the active plot", &ViewerActive},
        {42503, "&View/&Scaling", "&Min/Max...", "Types the axis ranges of the active plot", &ViewerActive},
        {42504, "&View/&Scaling", "&Frame", "Drags a frame that becomes the axis ranges", &ViewerActive},
        {ID_VIEW_TOOLBAR, "&View", "&Toolbar",
         "Shows or hides the general toolbar of the empty main window (tables and results have their own: "
         "see Toolbars...)",
         &Always, true},
        {ID_VIEW_STATUS_BAR, "&View", "&Status Bar", "Show or hide the status bar", &Always, true},
        {ID_VIEW_TOOLBARS, "&View", "T&oolbars...", "Show or hide the editor's toolbars", &Always},
        // Handled by the active editor frame, which also decides their state.
        {39058, "&View", "S&tandard Sample Sequence", "Show the samples in their standard order",
         &EditorActive, true},
        {39057, "&View", "&Experiment Sample Sequence", "Show the samples in the run order of the design",
         &EditorActive, true},
        {39061, "&View", "S&ample Names", "Shows the sample names", &EditorActive, true},
        {39060, "&View", "&Point Names", "Shows the point names of the design", &EditorActive, true},
        {39063, "&View", "&X/Y Variable Numbering", "Numbers the variables within X and Y", &EditorActive,
         true},
        {39081, "&View", "&Level Indices", "Shows level-coded cells as level indices", &EditorActive, true},
        {39059, "&View", "&Sample Statistics", "Show or hide the statistics of every sample",
         &StatisticsOffered, true},
        {39062, "&View", "&Variable Statistics", "Show or hide the statistics of every variable",
         &StatisticsOffered, true},
        // Data plots of the active editor tab, each opened in a data viewer.
        {39039, "&Plot", "&Line", "Line plot of the selected vectors", &PlotOn<39039>},
        {39036, "&Plot", "&2D Scatter", "2D scatter plot of two selected vectors", &PlotOn<39036>},
        {39037, "&Plot", "&3D Scatter", "3D scatter plot of three selected vectors", &PlotOn<39037>},
        {39040, "&Plot", "&Matrix", "Matrix plot of the data", &PlotOn<39040>},
        {39041, "&Plot", "&Normal Probability", "Normal probability plot of the selected vector",
         &PlotOn<39041>},
        {39038, "&Plot", "&Histogram", "Histogram of the selected vector", &PlotOn<39038>},
        {39078, "&Plot", "Matrix &3-D", "Matrix plot of one plane of the 3-D table", &PlotOn<39078>},
        {39088, "&Modify", "Compute &General...", "Computes values by an expression", &EditorActive},
        {39021, "&Modify", "&Properties", "Changes properties of the selected samples or variables",
         &EditorActive},
        {39020, "&Modify", "&Layout...\tCtrl+L",
         "Changes the format of the numbers in the selected variables", &EditorActive},
        {39019, "&Modify", "&Edit Set...\tCtrl+E", "Defines sample and variable sets", &EditorActive},
        {39035, "&Modify", "&Undo\tCtrl+Z", "Undo the last change of the table", &EditorActive},
        {39022, "&Modify", "&Redo\tCtrl+Y", "Redo the change that was undone", &EditorActive},
        {39031, "&Modify/&Transform/&Smoothing", "&Moving Average...", "Moving average smoothing",
         &EditorActive},
        {39032, "&Modify/&Transform/&Smoothing", "&S. Golay...", "Savitzky-Golay smoothing", &EditorActive},
        {39113, "&Modify/&Transform/&Smoothing", "Median &Filter...", "Median filter smoothing",
         &EditorActive},
        {39114, "&Modify/&Transform/&Smoothing", "Gaussian Filter... ", "Gaussian filter smoothing",
         &EditorActive},
        {39028, "&Modify/&Transform", "&Normalize...", "Normalize the samples", &EditorActive},
        {39033, "&Modify/&Transform", "S&pectroscopic...", "Spectroscopic transformations", &EditorActive},
        {39029, "&Modify/&Transform", "&MSC/EMSC...", "Multiplicative scatter correction of the samples",
         &EditorActive},
        {39027, "&Modify/&Transform", "N&oise...", "Add noise to the values", &EditorActive},
        {39025, "&Modify/&Transform/&Derivatives", "&Norris...", "Norris derivatives", &EditorActive},
        {39108, "&Modify/&Transform/&Derivatives", "Norris Gap...", "Norris gap derivatives", &EditorActive},
        {39109, "&Modify/&Transform/&Derivatives", "Gap-Segment...", "Gap-segment derivatives",
         &EditorActive},
        {39026, "&Modify/&Transform/&Derivatives", "&S. Golay...", "Savitzky-Golay derivatives",
         &EditorActive},
        {39071, "&Modify/&Transform", "&Baseline...", "Baseline correction of the samples", &EditorActive},
        {39104, "&Modify/&Transform", "SNV...", "Standard normal variate of the samples", &EditorActive},
        {2000, "&Modify/&Transform", "Center and scale...", "Center and scale the variables", &EditorActive},
        {39030, "&Modify/&Transform", "&Reduce (Average)...", "Average neighbouring variables or samples",
         &EditorActive},
        {39034, "&Modify/&Transform", "&Transpose", "Samples become variables and variables samples",
         &EditorActive},
        {39076, "&Modify/&Transform", "&User-defined...", "Transforms the values by a registered component",
         &EditorActive},
        {39024, "&Modify", "S&ort Samples...", "Sort samples by names or values", &EditorActive},
        {39086, "&Modify", "Sort Samples by Sets", "Sort samples by the user-defined sample sets",
         &EditorActive},
        {39087, "&Modify", "Sort Variables by Sets", "Sort variables by the user-defined variable sets",
         &EditorActive},
        {39023, "&Modify", "S&hift Variables...", "Shift the values of variables up or down", &EditorActive},
        {39084, "&Modify", "Reverse &Sample Order", "Reverse the order of the samples", &EditorActive},
        {39085, "&Modify", "Reverse &Variable Order", "Reverse the order of the variables", &EditorActive},
        {39077, "&Modify", "S&wap 3-D Layout", "Move the secondary vectors between variables and samples",
         &EditorActive},
        {39098, "&Modify/Swap Samples && Variables", "Pri Variable && Sec Variable",
         "Exchange primary and secondary variables", &EditorActive},
        {39096, "&Modify/Swap Samples && Variables", "Pri Variable && Sample",
         "Exchange primary variables and samples", &EditorActive},
        {39097, "&Modify/Swap Samples && Variables", "Sec Variable && Sample",
         "Exchange secondary variables and samples", &EditorActive},
        {39099, "&Modify/Swap Samples && Variables", "Pri Sample && Sec Sample",
         "Exchange primary and secondary samples", &EditorActive},
        {39100, "&Modify/Swap Samples && Variables", "Pri Sample && Variable",
         "Exchange primary samples and variables", &EditorActive},
        {39101, "&Modify/Swap Samples && Variables", "Sec Sample && Variable",
         "Exchange secondary samples and variables", &EditorActive},
        {39102, "&Modify", "T&oggle 3-D Layouts\tCtrl+3", "Step through the arrangements of a 3-D table",
         &EditorActive},
        {39048, "&Task", "&Statistics...", "Descriptive statistics of the table", &EditorActive},
        {39116, "&Task", "Clustering...", "K-means cluster analysis", &EditorActive},
        {39044, "&Task", "PC&A...", "Principal component analysis of the table", &EditorActive},
        {39105, "&Task", "&MCR...", "Multivariate curve resolution", &EditorActive},
        {39046, "&Task", "&Regression...", "Regression of Y-variables on X-variables", &EditorActive},
        {39047, "&Task", "Response S&urface...", "Response surface analysis of a design", &EditorActive},
        {39042, "&Task", "Analysis of &Effects...", "Analysis of effects of a design", &EditorActive},
        {39043, "&Task", "&Classify...", "Classification of samples with stored models", &EditorActive},
        {39045, "&Task", "&Predict...", "Prediction with a stored regression model", &EditorActive},
        {39083, "&Task", "&User-defined Analysis...", "Runs a registered three-way analysis component",
         &EditorActive},
        {56501, "&Results", "All...\tCtrl+R", "Open results of any kind", &App<56501>},
        {56502, "&Results", "PC&A...", "Open PCA results", &App<56502>},
        {56503, "&Results", "&Regression...", "Open regression results", &App<56503>},
        {56504, "&Results", "Response S&urface...", "Open response surface results", &App<56504>},
        {56505, "&Results", "Analysis of &Effects...", "Open analysis of effects results", &App<56505>},
        {56506, "&Results", "&Statistics...", "Open statistics results", &App<56506>},
        {56507, "&Results", "&Classification...", "Open classification results", &App<56507>},
        {56508, "&Results", "&Prediction...", "Open prediction results", &App<56508>},
        {56512, "&Results", "M&CR...", "Open curve resolution results", &App<56512>},
        {56509, "&Results", "&MSC/EMSC...", "Open scatter correction models", &App<56509>},
        {56510, "&Results", "&Data Table...", "Open data tables", &App<56510>},
        {appcmd::ID_RESULTS_GENERAL_VIEW, "&Results", "&General View...", "Open an empty general viewer",
         &App<appcmd::ID_RESULTS_GENERAL_VIEW>},
        // The viewer's panes: handled by the active viewer frame, which also decides their state.
        {42500, "&View", "&Graphical", "Shows the plot as a graph", &ViewerActive, true},
        {42501, "&View", "&Numerical\tCtrl+D", "Shows the plot as a table", &ViewerActive, true},
        {42814, "&Window", "&Full Screen", "Shows the active plot on the whole screen", &ViewerActive},
        // Go To and Copy To show each pane's picture, Go To the active pane's with a dot.
        {42800, "&Window/&Go To", "1", "Activates the whole Viewer", &ViewerActive},
        {42801, "&Window/&Go To", "2", "Activates the upper half Viewer plot", &ViewerActive},
        {42802, "&Window/&Go To", "3", "Activates the lower half Viewer plot", &ViewerActive},
        {42803, "&Window/&Go To", "4", "Activates the upper left half Viewer plot", &ViewerActive},
        {42804, "&Window/&Go To", "5", "Activates the upper right half Viewer plot", &ViewerActive},
        {42805, "&Window/&Go To", "6", "Activates the lower left half Viewer plot", &ViewerActive},
        {42806, "&Window/&Go To", "7", "Activates the lower right half Viewer plot", &ViewerActive},
        {42807, "&Window/Cop&y To", "1", "Copies the current plot to the whole Viewer window", &ViewerActive},
        {42808, "&Window/Cop&y To", "2", "Copies the current plot to the upper Viewer plot", &ViewerActive},
        {42809, "&Window/Cop&y To", "3", "Copies the current plot to the lower Viewer plot", &ViewerActive},
        {42810, "&Window/Cop&y To", "4", "Copies the current plot to the upper left Viewer plot",
         &ViewerActive},
        {42811, "&Window/Cop&y To", "5", "Copies the current plot to the upper right Viewer plot",
         &ViewerActive},
        {42812, "&Window/Cop&y To", "6", "Copies the current plot to the lower left Viewer plot",
         &ViewerActive},
        {42813, "&Window/Cop&y To", "7", "Copies the current plot to the lower right Viewer plot",
         &ViewerActive},
        {42817, "&Window", "&Identification", "Shows or hides the plot identification bar", &ViewerActive,
         true},
        {42818, "&Window", "&Warning List", "Shows or hides the text warnings of the result", &ViewerActive,
         true},
        {ID_WINDOW_CLOSE_CURRENT, "&Window", "Close C&urrent\tCtrl+F4", "Close the active window",
         &App<ID_WINDOW_CLOSE_CURRENT>},
        {ID_WINDOW_CLOSE_ALL, "&Window", "C&lose All", "Close all windows", &App<ID_WINDOW_CLOSE_ALL>},
        {ID_HELP_INDEX, "&Help", "&Help Topics", "List the help topics", &Always},
        {ID_CONTEXT_HELP, "&Help", "What's &This?", "Help on the window you click next", &Always},
        {ID_HELP_TUTORIAL, "&Help", "T&utorial Exercises", "Step-by-step exercises", &Always},
        {ID_HELP_QUICK_TOUR, "&Help", "&Quick Tour", "A short tour of the program", &Always},
        {ID_HELP_TIP_OF_THE_DAY, "&Help", "&Tip of the Day...", "Show a tip", &App<ID_HELP_TIP_OF_THE_DAY>},
        {ID_HELP_ABOUT, "&Help", "&About...", "Display program information", &Always},
    };
    return table;
}

// Each entry joins a command, a key and a set of contexts held as bits. Ctrl+F, Ctrl+G and Ctrl+U
// each occur twice, but the two entries share no context bit, so one bar never has the same key on
// two of these commands. Keep the sets disjoint when adding an entry for a key already listed.
const std::vector<SContextKey>& ContextKeys()
{
    // Without a tab and in a table: Find/Replace, Go To and the import of results; in a viewer:
    // Full Screen, Graphical and Unmark All.
    constexpr unsigned kMain = (1u << CTX_NONE) | (1u << CTX_EDITOR), kViewer = 1u << CTX_VIEWER;
    // None of these ids has a shortcut in its table label. That matters because ApplyContextKeys
    // appends a tab and the key to that label, and a label with a tab already in it would end up
    // with two.
    static const std::vector<SContextKey> keys = {{39103, "Ctrl+F", kMain},   {39006, "Ctrl+G", kMain},
                                                  {56208, "Ctrl+U", kMain},   {42814, "Ctrl+F", kViewer},
                                                  {42500, "Ctrl+G", kViewer}, {42422, "Ctrl+U", kViewer}};
    return keys;
}

// Sets or removes the context keys on an existing bar. Each label is rebuilt from the command
// table and not from the item, so the function can be called again with another context without
// piling up keys. nContext is used as a shift count and must be one of the small CTX_ values.
void ApplyContextKeys(wxMenuBar& bar, int nContext)
{
    for (const SContextKey& k : ContextKeys()) {
        // Bars differ in what they hold: the Find/Replace row, for one, is left out of a viewer's
        // bar. A missing item is therefore normal and is skipped.
        wxMenuItem* item = bar.FindItem(MenuId(k.nId));
        const SCommand* c = FindCommand(k.nId);
        if (!item || !c)
            continue;
        // The label comes from Commands() even when the item was made from a viewer command, so
        // after this step the item carries the wording of the shell's table.
        wxString label = wxString::FromUTF8(c->sLabel);
        // In the viewer context the import of results (56208) stays in the File menu but fails
        // this test and loses Ctrl+U, while Unmark All (42422) passes it and gets the key. In the
        // other two contexts it is the other way round.
        if (k.nContexts & (1u << nContext))
            label += "\t" + wxString(k.sKey);
        // An unchanged label is left alone, so repeating the call for the same context does not
        // touch the menu.
        if (item->GetItemLabel() != label)
            item->SetItemLabel(label);
    }
}

// A linear search in which the first row with the id wins, so a second row with the same id would
// not be found. Null means the shell's table has no such id; BuildViewerMenuBar relies on that to
// tell the viewer's own commands from shared ones.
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
    // An id without a row counts as disabled. The null test must come first, as the predicate is
    // read through the row.
    return c && c->pEnabled(state);
}

namespace {

/// One item of a menu bar: its menu path, text, help line and whether it carries a mark.
struct SMenuEntry {
    // An id of 0 makes no item: it only makes sure the menu named by sMenu exists.
    int nId;
    std::string sMenu;
    std::string sLabel;
    std::string sHelp;
    bool bCheck;
};

// Builds the bar in entry order and returns it to the caller, who must attach or delete it. The
// bar owns the menus appended to it, and each menu owns its sub-menus. The strings are copied in
// the entries because they come from two different command tables.
wxMenuBar* BuildBar(const std::vector<SMenuEntry>& entries)
{
    auto* bar = new wxMenuBar;
    // Menus by path; a sub-menu ("Menu/Sub") sits in its parent where its first command is.
    std::map<std::string, wxMenu*> menus;
    // Returns the menu of a path, creating it and its missing parents on first use. It is a
    // std::function because it calls itself for the parent, which a lambda held in an auto
    // variable could not do by name.
    std::function<wxMenu*(const std::string&)> menuOf = [&](const std::string& path) -> wxMenu* {
        if (auto it = menus.find(path); it != menus.end())
            return it->second;
        auto* m = new wxMenu;
        // The last slash splits off the menu's own title. For "&Modify/&Transform/&Smoothing" the
        // parent is "&Modify/&Transform", which does not exist yet at the first smoothing row: it
        // is created and added to Modify, then Smoothing becomes its first item, ahead of
        // Normalize.
        const size_t slash = path.rfind('/');
        if (slash == std::string::npos)
            bar->Append(m, wxString::FromUTF8(path));
        else
            menuOf(path.substr(0, slash))->AppendSubMenu(m, wxString::FromUTF8(path.substr(slash + 1)));
        // Remembered under the full path, not the title, so sub-menus with the same title under
        // different parents stay apart.
        menus[path] = m;
        return m;
    };
    for (const SMenuEntry& c : entries) {
        // Must run before the test for id 0, because asking for the menu is what creates an empty
        // popup such as "&Plot" in a result viewer.
        wxMenu* current = menuOf(c.sMenu);
        if (c.nId == 0)
            continue; // an empty popup
        // Exit is the one row that brings extra items: a separator, the disabled placeholder under
        // the first recent-file id, and another separator. They depend on the Exit row, so any bar
        // that contains it gets them, the viewers' bars too.
        if (c.nId == ID_FILE_EXIT) {
            current->AppendSeparator();
            current->Append(MenuId(ID_FILE_MRU_FILE1), "Recent File")->Enable(false);
            current->AppendSeparator();
        }
        const wxString label = wxString::FromUTF8(c.sLabel), help = wxString::FromUTF8(c.sHelp);
        // A pane's item shows its picture; Go To's marks the active pane in it.
        if (IsPaneMenuCommand(c.nId))
            AppendPaneMenuItem(*current, c.nId, label, help);
        else if (c.bCheck)
            current->AppendCheckItem(MenuId(c.nId), label, help);
        else
            current->Append(MenuId(c.nId), label, help);
    }
    return bar;
}

// The part of a path before the first slash: "&File/&Duplicate" gives "&File". Without a slash
// find returns npos, and substr then yields the whole path.
std::string TopMenu(const char* sMenu)
{
    const std::string m = sMenu;
    return m.substr(0, m.find('/'));
}

} // namespace

// Decides by menu and by predicate address, not by calling the predicate, so the answer is fixed
// for a row and does not vary with the state.
bool IsOfferedInViewer(const SCommand& c)
{
    const std::string top = TopMenu(c.sMenu);
    if (top == "&Plot" || top == "&Modify" || top == "&Task")
        return false;
    // Only rows whose predicate is exactly one of these drop out. Combined ones such as
    // PrintOffered and Saveable are functions of their own and keep their rows, since a viewer can
    // satisfy them. A new predicate meant for tables alone has to be added to this list.
    return c.pEnabled != &EditorActive && c.pEnabled != &LockAllowed && c.pEnabled != &EditorPrintable &&
           c.pEnabled != &SelectionPrintable && c.pEnabled != &StatisticsOffered;
}

// nMenu names one kind of viewer. It is compared with VM_R and VM_G as a value and used as a bit
// against the nMenus mask of each viewer command, so it must hold a single VM_ bit. The order of
// the steps below is the order of the menus: File, Edit, View, then Plot and Task where they
// apply, Results, Window and Help.
wxMenuBar* BuildViewerMenuBar(uint8_t nMenu)
{
    const bool bResult = nMenu == VM_R;
    std::vector<SMenuEntry> entries;
    // Takes the rows of one top menu, sub-menus included, from the shell's table. It is used for
    // Results, Window and Help; Edit and View come mainly from the viewer's commands instead.
    auto shellMenu = [&entries](const std::string& top) {
        for (const SCommand& c : Commands())
            if (TopMenu(c.sMenu) == top && IsOfferedInViewer(c))
                entries.push_back({c.nId, c.sMenu, c.sLabel, c.sHelp, c.bCheck});
    };
    // The pane commands of the viewer's own menus whose handlers are built; the Source popup is
    // the result viewer's document's.
    auto viewerMenu = [&entries, nMenu](const std::string& top) {
        // Four tests: the command belongs to this kind of viewer, its handler is built, its top
        // menu matches, and it is not under a Source popup. The entries get an empty help line,
        // and any mark kind but None makes a check item.
        for (const SViewCommand& c : ViewCommands())
            if ((c.nMenus & nMenu) && c.bBuilt && TopMenu(c.sMenu) == top &&
                std::string(c.sMenu).find("/&Source") == std::string::npos)
                entries.push_back({c.nId, c.sMenu, c.sLabel, "", c.eMark != EMark::None});
    };
    // The viewer's own File entries (Save Plot, Export Model) come before Print.
    for (const SCommand& c : Commands()) {
        // File is walked by hand and not through shellMenu, because rows must be dropped and
        // others inserted in the middle.
        if (TopMenu(c.sMenu) != "&File" || !IsOfferedInViewer(c))
            continue;
        // Only a result viewer has a file of its own to save.
        if (!bResult && (c.nId == ID_FILE_SAVE || c.nId == ID_FILE_SAVEAS))
            continue;
        // Reaching the Print row triggers the insertion, so the viewer's entries land just before
        // it. Those whose id the shell's table also has are left out, or the menu would show them
        // twice.
        if (c.nId == ID_FILE_PRINT)
            for (const SViewCommand& v : ViewCommands())
                if ((v.nMenus & nMenu) && v.bBuilt && TopMenu(v.sMenu) == "&File" && !FindCommand(v.nId))
                    entries.push_back({v.nId, v.sMenu, v.sLabel, "", false});
        entries.push_back({c.nId, c.sMenu, c.sLabel, c.sHelp, c.bCheck});
    }
    viewerMenu("&Edit");
    viewerMenu("&View");
    // These two are fetched by id because shellMenu("&View") would also bring the table's rows for
    // scaling and zooming and the Toolbars row.
    for (const int id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR})
        if (const SCommand* c = FindCommand(id))
            entries.push_back({c->nId, c->sMenu, c->sLabel, c->sHelp, c->bCheck});
    if (bResult) {
        // Creates the Source popup empty, after the status bar item, because viewerMenu left out
        // its commands.
        entries.push_back({0, "&View/&Source", "", "", false});
        entries.push_back({0, "&Plot", "", "", false});
    } else if (nMenu == VM_G) {
        // The entry with id 0 comes first so that the general viewer has a Plot menu even if no
        // command qualifies for it. A viewer that is neither a result nor a general one gets no
        // Plot menu.
        entries.push_back({0, "&Plot", "", "", false});
        viewerMenu("&Plot");
    }
    // These are the viewer's own Task commands; IsOfferedInViewer turns down the shell's Task
    // rows, which analyse a table.
    if (bResult)
        viewerMenu("&Task");
    shellMenu("&Results");
    shellMenu("&Window");
    shellMenu("&Help");
    wxMenuBar* bar = BuildBar(entries);
    // Gives Full Screen, Graphical and Unmark All their keys. It has to follow BuildBar, since it
    // looks the items up in the bar.
    ApplyContextKeys(*bar, CTX_VIEWER);
    return bar;
}

// The main frame's bar takes every row unfiltered, viewer commands included; those are greyed by
// their predicates and not left out.
wxMenuBar* BuildMenuBar()
{
    std::vector<SMenuEntry> entries;
    for (const SCommand& c : Commands())
        entries.push_back({c.nId, c.sMenu, c.sLabel, c.sHelp, c.bCheck});
    wxMenuBar* bar = BuildBar(entries);
    // Find/Replace, Go To and the import of results have the same keys with and without an open
    // table, so the labels set here also hold once a table becomes active.
    ApplyContextKeys(*bar, CTX_NONE);
    return bar;
}

} // namespace shell
