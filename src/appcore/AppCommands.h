#pragma once
// The application's commands that need no open document: their ids, the filter index each
// Results command starts its file dialog with, the help topics, and when each is enabled, as pure
// functions of who is logged in, whether a print job runs and which windows are open.

#include <cstdint>
#include <string>
#include <vector>

namespace appcmd {

enum : int32_t {
    ID_FILE_NEW = 56201,
    ID_FILE_NEWDESIGN = 56202,
    ID_FILE_OPEN = 56203,
    ID_FILE_PRINT_SETUP = 56234,
    ID_FILE_SYSTEM_SETUP = 56235,
    ID_FILE_EXIT = 56236,
    ID_RESULTS_ALL = 56501,
    ID_RESULTS_PCA = 56502,
    ID_RESULTS_REGRESSION = 56503,
    ID_RESULTS_RESPONSE_SURFACE = 56504,
    ID_RESULTS_EFFECTS = 56505,
    ID_RESULTS_STATISTICS = 56506,
    ID_RESULTS_CLASSIFICATION = 56507,
    ID_RESULTS_PREDICTION = 56508,
    ID_RESULTS_MSC = 56509,
    ID_RESULTS_DATA_TABLE = 56510,
    ID_RESULTS_GENERAL_VIEW = 56511,
    ID_RESULTS_MCR = 56512,
    ID_WINDOW_CLOSE_CURRENT = 56601,
    ID_WINDOW_CLOSE_ALL = 56602,
    ID_HELP_TIP_OF_THE_DAY = 56702,
    ID_HELP_ABOUT = 56703,
    ID_HELP_QUICK_TOUR = 56704,
    ID_HELP_TUTORIAL = 56705,
    ID_UDI_REGISTER = 57001,
    ID_UDI_UNREGISTER = 57002,
    ID_HELP_INDEX = 57666,
    ID_HELP_USING = 57668,
    ID_HELP = 57670,
    ID_CONTEXT_HELP = 57669,
    ID_HELP_FINDER = 57671,
    ID_VIEW_TOOLBARS = 59392,
    ID_VIEW_STATUS_BAR = 59393,
    ID_VIEW_TOOLBAR = 59396,
};

/// The help context of Tutorial Exercises.
inline constexpr int32_t HELP_CONTEXT_TUTORIAL = 0x1DD82;
/// The help contexts of the windows and dialogs: the base of resource contexts plus the window's
/// or dialog's id (the main window 100, the data table editor 8001, the viewers 13021 to 13023; a
/// dialog's id is the one its model gives, `HelpContextOfDialog` in scopes/ScopeDlgs.h).
inline constexpr int32_t HELP_CONTEXT_RESOURCE_BASE = 0x20000;
inline constexpr int32_t HELP_CONTEXT_MAIN_WINDOW = HELP_CONTEXT_RESOURCE_BASE + 100;
inline constexpr int32_t HELP_CONTEXT_DATA_TABLE = HELP_CONTEXT_RESOURCE_BASE + 8001;
inline constexpr int32_t HELP_CONTEXT_RESULT_VIEWER = HELP_CONTEXT_RESOURCE_BASE + 13021;
inline constexpr int32_t HELP_CONTEXT_GENERAL_VIEWER = HELP_CONTEXT_RESOURCE_BASE + 13022;
inline constexpr int32_t HELP_CONTEXT_DATA_VIEWER = HELP_CONTEXT_RESOURCE_BASE + 13023;
/// The editor's dialogs (ids 9000-9199) and the exchange formats' option dialogs (19000-19099).
inline constexpr int32_t HELP_CONTEXT_EDITOR_DIALOGS_FIRST = HELP_CONTEXT_RESOURCE_BASE + 9000,
                         HELP_CONTEXT_EDITOR_DIALOGS_LAST = HELP_CONTEXT_RESOURCE_BASE + 9199;
inline constexpr int32_t HELP_CONTEXT_EXCHANGE_DIALOGS_FIRST = HELP_CONTEXT_RESOURCE_BASE + 19000,
                         HELP_CONTEXT_EXCHANGE_DIALOGS_LAST = HELP_CONTEXT_RESOURCE_BASE + 19099;
/// The help contexts some exchange formats give their dialogs (4107 JCAMP-DX import, 4108 its
/// export, 4110 the Spectral import, 4119 "Brimrose Import" of the BFF-3 reader, which has a
/// section of its own and opens it from the helper process, the reader's constant
/// bff3::kHelpTopic).
inline constexpr int32_t HELP_CONTEXT_FORMATS_FIRST = 4100, HELP_CONTEXT_FORMATS_LAST = 4199;
inline constexpr int32_t HELP_CONTEXT_BFF3_IMPORT = 4119;
/// The exchange dialogs that read, each opening the help's import section: the database
/// connection 19000, "Import Worksheet" 19001, "Import Veltrane Data" 19002, "Import ASCII" 19003,
/// "Import Matlab" 19022, the JCAMP-DX and Spectral folder lists (4107, 4110).
inline constexpr int32_t HELP_CONTEXT_IMPORT_DIALOGS[] = {HELP_CONTEXT_RESOURCE_BASE + 19000,
                                                          HELP_CONTEXT_RESOURCE_BASE + 19001,
                                                          HELP_CONTEXT_RESOURCE_BASE + 19002,
                                                          HELP_CONTEXT_RESOURCE_BASE + 19003,
                                                          HELP_CONTEXT_RESOURCE_BASE + 19022,
                                                          4107,
                                                          4110};
/// Those that write, opening its export section: "Export ASCII" 19004, "Export ASCII-MOD" 19005,
/// "Export Veltrane ASCII" 19006, the NSAS / Vision sheet 19015, "Export V5 Model" 19017, "Export
/// Tracker Model" 19019, "Export Matlab" 19020, "Export MVACDF" 19021 and the "JCAMP-DX Export"
/// sheet 4108.
inline constexpr int32_t HELP_CONTEXT_EXPORT_DIALOGS[] = {HELP_CONTEXT_RESOURCE_BASE + 19004,
                                                          HELP_CONTEXT_RESOURCE_BASE + 19005,
                                                          HELP_CONTEXT_RESOURCE_BASE + 19006,
                                                          HELP_CONTEXT_RESOURCE_BASE + 19015,
                                                          HELP_CONTEXT_RESOURCE_BASE + 19017,
                                                          HELP_CONTEXT_RESOURCE_BASE + 19019,
                                                          HELP_CONTEXT_RESOURCE_BASE + 19020,
                                                          HELP_CONTEXT_RESOURCE_BASE + 19021,
                                                          4108};
/// A viewer's plots: plot type + 1900 in the general and data viewers, plot identity + 2000 in
/// the result viewer.
inline constexpr int32_t HELP_CONTEXT_PLOTS_FIRST = 1900, HELP_CONTEXT_PLOTS_LAST = 2999;
/// The result viewer's plot dialogs and sheets by their templates (14000-14999: the pages of the
/// Plot commands, "Sample Selection", the response surface's "Configure" and the selection error
/// dialogs), each opening the result viewer's topic.
inline constexpr int32_t HELP_CONTEXT_PLOT_DIALOGS_FIRST = HELP_CONTEXT_RESOURCE_BASE + 14000,
                         HELP_CONTEXT_PLOT_DIALOGS_LAST = HELP_CONTEXT_RESOURCE_BASE + 14999;
/// The design wizard's pages (their own help ids, 6102 to 6124) and its dialogs by their ids:
/// "Print Lab Report" 6020, "Delete Design Variable" 6032, the design variable dialog 6005 (6036
/// for a mixture component) and the non-design variable dialog 6018.
inline constexpr int32_t HELP_CONTEXT_DESIGN_PAGES_FIRST = 6102, HELP_CONTEXT_DESIGN_PAGES_LAST = 6124;
inline constexpr int32_t HELP_CONTEXT_LAB_REPORT = HELP_CONTEXT_RESOURCE_BASE + 6020;
inline constexpr int32_t HELP_CONTEXT_DELETE_DESIGN_VAR = HELP_CONTEXT_RESOURCE_BASE + 6032;
inline constexpr int32_t HELP_CONTEXT_DESIGN_VAR = HELP_CONTEXT_RESOURCE_BASE + 6005,
                         HELP_CONTEXT_MIXTURE_VAR = HELP_CONTEXT_RESOURCE_BASE + 6036,
                         HELP_CONTEXT_NONDESIGN_VAR = HELP_CONTEXT_RESOURCE_BASE + 6018;
/// The analysis set-up sheets: by the help ids they set PCA 10001 (10002 in simple mode),
/// regression 10003 (10004; also the three-way regression sheet), statistics 10005, analysis of
/// effects 10006 (10007), response surface 10008 (10009), prediction 10010, classification 10011
/// and the three-way prediction 11033; curve resolution and clustering by the ids of their main
/// dialogs (16058, 16064), and the "Sample Subgrouping" dialog by its id 10013.
inline constexpr int32_t HELP_CONTEXT_PCA = 10001, HELP_CONTEXT_PCA_SIMPLE = 10002,
                         HELP_CONTEXT_REGRESSION = 10003, HELP_CONTEXT_REGRESSION_SIMPLE = 10004,
                         HELP_CONTEXT_EFFECTS = 10006, HELP_CONTEXT_EFFECTS_SIMPLE = 10007,
                         HELP_CONTEXT_RESPONSE_SURFACE = 10008, HELP_CONTEXT_RESPONSE_SURFACE_SIMPLE = 10009,
                         HELP_CONTEXT_PREDICTION = 10010, HELP_CONTEXT_PREDICTION_3D = 11033;
inline constexpr int32_t HELP_CONTEXT_STATISTICS = 10005, HELP_CONTEXT_CLASSIFICATION = 10011;
inline constexpr int32_t HELP_CONTEXT_MCR = HELP_CONTEXT_RESOURCE_BASE + 16058,
                         HELP_CONTEXT_CLUSTERING = HELP_CONTEXT_RESOURCE_BASE + 16064,
                         HELP_CONTEXT_SUBGROUPS = HELP_CONTEXT_RESOURCE_BASE + 10013;
/// The option dialogs of the set-up sheets, by their ids: "Test Set Validation Setup" 10012, "Set
/// Weights" 10014, "Cross Validation Setup" 10015, "Warning Limits" 10016 and "Interaction and
/// Square Effects Selection" 10025.
inline constexpr int32_t HELP_CONTEXT_TEST_SET = HELP_CONTEXT_RESOURCE_BASE + 10012,
                         HELP_CONTEXT_WEIGHTS = HELP_CONTEXT_RESOURCE_BASE + 10014,
                         HELP_CONTEXT_CROSS_VALIDATION = HELP_CONTEXT_RESOURCE_BASE + 10015,
                         HELP_CONTEXT_WARNING_LIMITS = HELP_CONTEXT_RESOURCE_BASE + 10016,
                         HELP_CONTEXT_INTERACTIONS = HELP_CONTEXT_RESOURCE_BASE + 10025;
/// The pages of System Setup, by their templates: General 3011, Editor 3010, Viewer 3014,
/// Import/Export 3012, Guidance 3018 and Missing Data 3026; the supervisor's Users 3013 and
/// Directories 3017.
inline constexpr int32_t HELP_CONTEXT_SETUP_PAGES_FIRST = HELP_CONTEXT_RESOURCE_BASE + 3010,
                         HELP_CONTEXT_SETUP_PAGES_LAST = HELP_CONTEXT_RESOURCE_BASE + 3026,
                         HELP_CONTEXT_SETUP_USERS = HELP_CONTEXT_RESOURCE_BASE + 3013,
                         HELP_CONTEXT_SETUP_DIRECTORIES = HELP_CONTEXT_RESOURCE_BASE + 3017;
/// The "Set Editor", dialog 9030 (one of the editor's dialogs).
inline constexpr int32_t HELP_CONTEXT_SET_EDITOR = HELP_CONTEXT_RESOURCE_BASE + 9030;
/// The editor's dialogs with a section of their own, by their ids: "New Data Table" 9059,
/// "Import Target" 9018 and "Select Paste Method" / "Select Drop Method" 9023.
inline constexpr int32_t HELP_CONTEXT_NEW_DATA_TABLE = HELP_CONTEXT_RESOURCE_BASE + 9059,
                         HELP_CONTEXT_IMPORT_TARGET = HELP_CONTEXT_RESOURCE_BASE + 9018,
                         HELP_CONTEXT_IMPORT_METHOD = HELP_CONTEXT_RESOURCE_BASE + 9023;
/// The dialogs of user-defined components and import libraries, by their ids: "User-Defined
/// Transformation" 9057, "User-Defined Analysis" 9070, "User Defined Import (UDI)" 9084, "Register
/// New UDI" 3023 and "UnRegister UDI" 3024.
inline constexpr int32_t HELP_CONTEXT_USERDEF_TRANSFORMATION = HELP_CONTEXT_RESOURCE_BASE + 9057,
                         HELP_CONTEXT_USERDEF_ANALYSIS = HELP_CONTEXT_RESOURCE_BASE + 9070,
                         HELP_CONTEXT_UDI_IMPORT = HELP_CONTEXT_RESOURCE_BASE + 9084,
                         HELP_CONTEXT_UDI_REGISTER = HELP_CONTEXT_RESOURCE_BASE + 3023,
                         HELP_CONTEXT_UDI_UNREGISTER = HELP_CONTEXT_RESOURCE_BASE + 3024;
/// The dialogs of the value transformations, Fill Missing and Compute, by their ids: the
/// Savitzky-Golay derivatives 9010 and smoothing 9032; the Norris 9011, Norris gap 9094 and
/// gap-segment 9093 derivatives; moving average 9033, median 9104 and Gaussian 9103 smoothing;
/// "Normalize" 9022, "Noise" 9000, "Spectroscopic Transformation" 9035, "Standard Normal Variate"
/// 9091, "Transform Baseline" 9055, "Center and Scale" 9102; "Multiplicative Scatter Correction"
/// 9021 with its "Background Information setup" 9088; "Fill Missing" 9095; "Compute" 9008 and
/// "Build Expression" 9074.
inline constexpr int32_t HELP_CONTEXT_SGOLAY_DERIVATIVES = HELP_CONTEXT_RESOURCE_BASE + 9010,
                         HELP_CONTEXT_SGOLAY_SMOOTHING = HELP_CONTEXT_RESOURCE_BASE + 9032,
                         HELP_CONTEXT_NORRIS = HELP_CONTEXT_RESOURCE_BASE + 9011,
                         HELP_CONTEXT_NORRIS_GAP = HELP_CONTEXT_RESOURCE_BASE + 9094,
                         HELP_CONTEXT_GAP_SEGMENT = HELP_CONTEXT_RESOURCE_BASE + 9093,
                         HELP_CONTEXT_MOVING_AVERAGE = HELP_CONTEXT_RESOURCE_BASE + 9033,
                         HELP_CONTEXT_MEDIAN_FILTER = HELP_CONTEXT_RESOURCE_BASE + 9104,
                         HELP_CONTEXT_GAUSSIAN_FILTER = HELP_CONTEXT_RESOURCE_BASE + 9103,
                         HELP_CONTEXT_NORMALIZE = HELP_CONTEXT_RESOURCE_BASE + 9022,
                         HELP_CONTEXT_NOISE = HELP_CONTEXT_RESOURCE_BASE + 9000,
                         HELP_CONTEXT_SPECTROSCOPIC = HELP_CONTEXT_RESOURCE_BASE + 9035,
                         HELP_CONTEXT_SNV = HELP_CONTEXT_RESOURCE_BASE + 9091,
                         HELP_CONTEXT_BASELINE = HELP_CONTEXT_RESOURCE_BASE + 9055,
                         HELP_CONTEXT_CENTER_SCALE = HELP_CONTEXT_RESOURCE_BASE + 9102,
                         HELP_CONTEXT_MSC = HELP_CONTEXT_RESOURCE_BASE + 9021,
                         HELP_CONTEXT_EMSC_BACKGROUND = HELP_CONTEXT_RESOURCE_BASE + 9088,
                         HELP_CONTEXT_FILL_MISSING = HELP_CONTEXT_RESOURCE_BASE + 9095,
                         HELP_CONTEXT_COMPUTE = HELP_CONTEXT_RESOURCE_BASE + 9008,
                         HELP_CONTEXT_BUILD_EXPRESSION = HELP_CONTEXT_RESOURCE_BASE + 9074;

/// What the enabling looks at.
struct SAppState {
    bool bLoggedIn = false;    ///< a user or the supervisor is logged in
    bool bSupervisor = false;  ///< the supervisor is logged in
    bool bPrinting = false;    ///< a print job is running
    bool bChildActive = false; ///< a document window is active
    bool bRunning = false;     ///< an analysis runs
};

/// The file dialog's filter index of a Results command (56501-56510, 56512), -1 for another id.
int32_t ResultsFilterIndex(int32_t nId);
/// The ids of the Results menu in menu order (General View excluded).
const int32_t* ResultsMenuIds(int32_t* pCount);

/// Whether the command is enabled; ids this table does not know are disabled.
bool IsAppCommandEnabled(int32_t nId, const SAppState& s);
/// Whether the id is one of the commands of this table.
bool IsAppCommand(int32_t nId);

/// Help: the topic page of a context number ("" when the book has none; the book's start page
/// answers then).
const char* HelpPageOfContext(int32_t nContext);

} // namespace appcmd

namespace appcmd {

/// One filter of the result-file dialog: its name and the file endings it shows.
struct SResultsFilter {
    const char* sName;
    std::vector<std::string> extensions; ///< ".11D" ...; empty: every file
};
/// The result-file dialog's filters; the Results commands' indices point into it.
const std::vector<SResultsFilter>& ResultsFilters();
/// "name|*.11D;*.11d|..." for a file dialog: each ending in both letter cases (file systems
/// here tell them apart).
std::string ResultsFilterString();

} // namespace appcmd
