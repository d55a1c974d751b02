/*
 * Holds the fixed tables and rules behind the application's commands: which ids it handles, when
 * they are enabled, which help page a context opens and which file filters the results dialogs
 * offer. The functions change no state; their answers follow from the arguments and constant
 * tables. The Results commands tie them together: ResultsFilterIndex turns such an id into a
 * position in ResultsFilters, and IsAppCommand and IsAppCommandEnabled use the same lookup to
 * recognise those ids. A new Results command therefore needs its entry in both kResults and
 * kResultsIds.
 */
#include "appcore/AppCommands.h"

#include <algorithm>
#include <iterator>

namespace appcmd {

namespace {

struct SResultsEntry {
    int32_t nId;
    // Zero-based position in ResultsFilters, which is also the entry's position in
    // ResultsFilterString. Inserting a filter in the middle of that list shifts the numbers after
    // it, and they must be changed here too.
    int32_t nFilter;
};
// Menu order.
constexpr SResultsEntry kResults[] = {
    {ID_RESULTS_ALL, 0},
    {ID_RESULTS_PCA, 6},
    {ID_RESULTS_REGRESSION, 7},
    {ID_RESULTS_RESPONSE_SURFACE, 12},
    {ID_RESULTS_EFFECTS, 13},
    {ID_RESULTS_STATISTICS, 14},
    {ID_RESULTS_CLASSIFICATION, 15},
    {ID_RESULTS_PREDICTION, 16},
    {ID_RESULTS_MCR, 21},
    {ID_RESULTS_MSC, 17},
    {ID_RESULTS_DATA_TABLE, 2},
};
// The ids of kResults again, in the same order, as a plain array that ResultsMenuIds can hand out
// by pointer. Change both tables together.
constexpr int32_t kResultsIds[] = {
    ID_RESULTS_ALL,     ID_RESULTS_PCA,        ID_RESULTS_REGRESSION,     ID_RESULTS_RESPONSE_SURFACE,
    ID_RESULTS_EFFECTS, ID_RESULTS_STATISTICS, ID_RESULTS_CLASSIFICATION, ID_RESULTS_PREDICTION,
    ID_RESULTS_MCR,     ID_RESULTS_MSC,        ID_RESULTS_DATA_TABLE};

// True for an ordinary user: a supervisor is logged in too, but does not count here.
bool User(const SAppState& s)
{
    return s.bLoggedIn && !s.bSupervisor;
}

} // namespace

// Callers must compare with >= 0, because 0 is a valid answer: ID_RESULTS_ALL gives 0, the "All
// Results" filter. ID_RESULTS_MCR gives 21, the last filter, and an id outside the table gives -1.
int32_t ResultsFilterIndex(int32_t nId)
{
    for (const SResultsEntry& e : kResults)
        if (e.nId == nId)
            return e.nFilter;
    return -1;
}

// The array is static, so the pointer stays valid and must not be freed. A caller that does not
// want the count may pass null.
const int32_t* ResultsMenuIds(int32_t* pCount)
{
    if (pCount)
        *pCount = static_cast<int32_t>(std::size(kResultsIds));
    return kResultsIds;
}

bool IsAppCommand(int32_t nId)
{
    switch (nId) {
    case ID_FILE_NEW:
    case ID_FILE_NEWDESIGN:
    case ID_FILE_OPEN:
    case ID_FILE_PRINT_SETUP:
    case ID_FILE_SYSTEM_SETUP:
    case ID_FILE_EXIT:
    case ID_RESULTS_GENERAL_VIEW:
    case ID_WINDOW_CLOSE_CURRENT:
    case ID_WINDOW_CLOSE_ALL:
    case ID_HELP_TIP_OF_THE_DAY:
    case ID_HELP_ABOUT:
    case ID_HELP_QUICK_TOUR:
    case ID_HELP_TUTORIAL:
    case ID_UDI_REGISTER:
    case ID_UDI_UNREGISTER:
    case ID_HELP_INDEX:
    case ID_HELP_USING:
    case ID_HELP:
    case ID_CONTEXT_HELP:
    case ID_HELP_FINDER:
    case ID_VIEW_TOOLBARS:
    case ID_VIEW_STATUS_BAR:
    case ID_VIEW_TOOLBAR:
        return true;
    default:
        return ResultsFilterIndex(nId) >= 0;
    }
}

// Unknown ids are refused first, so the final true is reached just by application commands without
// a condition of their own, such as About or the toolbar commands, which stay enabled during a
// run. For an idle, logged-in supervisor ID_UDI_REGISTER is enabled and ID_FILE_NEW is not; for an
// ordinary user it is the other way round.
bool IsAppCommandEnabled(int32_t nId, const SAppState& s)
{
    if (!IsAppCommand(nId))
        return false;
    // Nothing that opens a window or a document while an analysis runs.
    const bool idle = !s.bRunning;
    switch (nId) {
    case ID_FILE_NEW:
    case ID_FILE_NEWDESIGN:
    case ID_FILE_OPEN:
    case ID_RESULTS_GENERAL_VIEW:
    case ID_HELP_TIP_OF_THE_DAY:
        return User(s) && idle;
    case ID_UDI_REGISTER:
    case ID_UDI_UNREGISTER:
        return s.bLoggedIn && s.bSupervisor && idle;
    case ID_FILE_PRINT_SETUP:
        return !s.bPrinting && idle;
    case ID_WINDOW_CLOSE_CURRENT:
        return s.bChildActive && !s.bPrinting && idle;
    case ID_WINDOW_CLOSE_ALL:
    case ID_FILE_EXIT:
        // A document printing must not close under its print job.
        return !s.bPrinting && idle;
    case ID_FILE_SYSTEM_SETUP:
        return idle;
    default:
        if (ResultsFilterIndex(nId) >= 0)
            return idle;
        return true;
    }
}

// Exact ids are matched first by the switch, then the ranges in the default branch from top to
// bottom, and the first match wins. A dialog inside a range can thus get its own topic through a
// case of its own. The result is a string literal the caller must not free, and an empty string
// when no page fits. ID_HELP_QUICK_TOUR is a command id among the context ids, so its value must
// differ from theirs or the switch does not compile.
const char* HelpPageOfContext(int32_t nContext)
{
    switch (nContext) {
    case HELP_CONTEXT_TUTORIAL:
        return "tutorial.html";
    case ID_HELP_QUICK_TOUR:
        return "quicktour.html";
    case HELP_CONTEXT_MAIN_WINDOW:
        return "commands.html";
    case HELP_CONTEXT_DATA_TABLE:
        return "editor.html";
    case HELP_CONTEXT_RESULT_VIEWER:
    case HELP_CONTEXT_GENERAL_VIEWER:
    case HELP_CONTEXT_DATA_VIEWER:
        return "viewer.html";
    case HELP_CONTEXT_LAB_REPORT:
        return "design.html#labreport";
    case HELP_CONTEXT_DELETE_DESIGN_VAR:
        return "design.html#deletevar";
    case HELP_CONTEXT_DESIGN_VAR:
    case HELP_CONTEXT_MIXTURE_VAR:
        return "design.html#designvar";
    case HELP_CONTEXT_NONDESIGN_VAR:
        return "design.html#nondesignvar";
    case HELP_CONTEXT_STATISTICS:
        return "analyses.html#statistics";
    case HELP_CONTEXT_PCA:
    case HELP_CONTEXT_PCA_SIMPLE:
        return "analyses.html#pca";
    case HELP_CONTEXT_REGRESSION:
    case HELP_CONTEXT_REGRESSION_SIMPLE:
        return "analyses.html#regression";
    case HELP_CONTEXT_RESPONSE_SURFACE:
    case HELP_CONTEXT_RESPONSE_SURFACE_SIMPLE:
        return "analyses.html#responsesurface";
    case HELP_CONTEXT_EFFECTS:
    case HELP_CONTEXT_EFFECTS_SIMPLE:
        return "analyses.html#effects";
    case HELP_CONTEXT_PREDICTION:
        return "analyses.html#prediction";
    case HELP_CONTEXT_PREDICTION_3D:
        return "analyses.html#prediction3d";
    case HELP_CONTEXT_SET_EDITOR:
        return "editor.html#sets";
    case HELP_CONTEXT_NEW_DATA_TABLE:
        return "editor.html#newtable";
    case HELP_CONTEXT_IMPORT_TARGET:
        return "editor.html#importtarget";
    case HELP_CONTEXT_IMPORT_METHOD:
        return "editor.html#pastemethod";
    case HELP_CONTEXT_BFF3_IMPORT:
        return "exchange.html#brimrose";
    case HELP_CONTEXT_USERDEF_TRANSFORMATION:
        return "userdefined.html#transformation";
    case HELP_CONTEXT_USERDEF_ANALYSIS:
        return "userdefined.html#analysis";
    case HELP_CONTEXT_UDI_IMPORT:
        return "userdefined.html#import";
    case HELP_CONTEXT_UDI_REGISTER:
    case HELP_CONTEXT_UDI_UNREGISTER:
        return "userdefined.html#udi";
    case HELP_CONTEXT_SETUP_USERS:
        return "users.html#users";
    case HELP_CONTEXT_SETUP_DIRECTORIES:
        return "users.html#dataroot";
    case HELP_CONTEXT_SUBGROUPS:
        return "analyses.html#subgroups";
    case HELP_CONTEXT_TEST_SET:
    case HELP_CONTEXT_WEIGHTS:
    case HELP_CONTEXT_CROSS_VALIDATION:
    case HELP_CONTEXT_WARNING_LIMITS:
        return "analyses.html#validation";
    case HELP_CONTEXT_INTERACTIONS:
        return "analyses.html#pca";
    case HELP_CONTEXT_MCR:
        return "analyses.html#mcr";
    case HELP_CONTEXT_CLASSIFICATION:
        return "analyses.html#classification";
    case HELP_CONTEXT_CLUSTERING:
        return "analyses.html#clustering";
    case HELP_CONTEXT_SGOLAY_DERIVATIVES:
    case HELP_CONTEXT_SGOLAY_SMOOTHING:
        return "transform.html#sgolay";
    case HELP_CONTEXT_NORRIS:
    case HELP_CONTEXT_NORRIS_GAP:
    case HELP_CONTEXT_GAP_SEGMENT:
        return "transform.html#norris";
    case HELP_CONTEXT_MOVING_AVERAGE:
    case HELP_CONTEXT_MEDIAN_FILTER:
    case HELP_CONTEXT_GAUSSIAN_FILTER:
        return "transform.html#smoothing";
    case HELP_CONTEXT_NORMALIZE:
        return "transform.html#normalize";
    case HELP_CONTEXT_NOISE:
        return "transform.html#noise";
    case HELP_CONTEXT_SPECTROSCOPIC:
        return "transform.html#spectroscopic";
    case HELP_CONTEXT_SNV:
        return "transform.html#snv";
    case HELP_CONTEXT_BASELINE:
        return "transform.html#baseline";
    case HELP_CONTEXT_CENTER_SCALE:
        return "transform.html#centerscale";
    case HELP_CONTEXT_MSC:
        return "transform.html#msc";
    case HELP_CONTEXT_EMSC_BACKGROUND:
        return "transform.html#emsc";
    case HELP_CONTEXT_FILL_MISSING:
        return "transform.html#fillmissing";
    case HELP_CONTEXT_COMPUTE:
        return "compute.html#compute";
    case HELP_CONTEXT_BUILD_EXPRESSION:
        return "compute.html#build";
    default:
        if (nContext >= HELP_CONTEXT_DESIGN_PAGES_FIRST && nContext <= HELP_CONTEXT_DESIGN_PAGES_LAST) {
            // One topic per page, in the order of the pages' help ids.
            static const char* const kPages[] = {"design.html#method",
                                                 "design.html#designtype",
                                                 "design.html#designvars",
                                                 "design.html#mixturevars",
                                                 "design.html#constraints",
                                                 "design.html#nondesignvars",
                                                 "design.html#model",
                                                 "design.html#purpose",
                                                 "design.html#mixturetype",
                                                 "design.html#fraction",
                                                 "design.html#details",
                                                 "design.html#generate",
                                                 "design.html#randomization",
                                                 "design.html#lastchecks",
                                                 "design.html#existing",
                                                 "design.html#extension",
                                                 "design.html#extdesignvars",
                                                 "design.html#extmixturevars",
                                                 "design.html#extnondesignvars",
                                                 "design.html#extfraction",
                                                 "design.html#extdetails",
                                                 "design.html#extrandomization",
                                                 "design.html#extlastchecks"};
            // Catches a page added or removed on one side alone, but not a wrong order: two
            // swapped entries would compile and open each other's topics.
            static_assert(std::size(kPages) ==
                          HELP_CONTEXT_DESIGN_PAGES_LAST - HELP_CONTEXT_DESIGN_PAGES_FIRST + 1);
            // The offset from the first id is the index: the first id gives "design.html#method",
            // the id two above it "design.html#designvars".
            return kPages[nContext - HELP_CONTEXT_DESIGN_PAGES_FIRST];
        }
        if ((nContext >= HELP_CONTEXT_PLOTS_FIRST && nContext <= HELP_CONTEXT_PLOTS_LAST) ||
            (nContext >= HELP_CONTEXT_PLOT_DIALOGS_FIRST && nContext <= HELP_CONTEXT_PLOT_DIALOGS_LAST))
            return "viewer.html";
        if (nContext >= HELP_CONTEXT_SETUP_PAGES_FIRST && nContext <= HELP_CONTEXT_SETUP_PAGES_LAST &&
            nContext != HELP_CONTEXT_UDI_REGISTER && nContext != HELP_CONTEXT_UDI_UNREGISTER)
            return "commands.html#systemsetup";
        // The dialogs of the editor's commands, and those of the exchange formats: an import's at
        // the import section, an export's at the export section.
        if (nContext >= HELP_CONTEXT_EDITOR_DIALOGS_FIRST && nContext <= HELP_CONTEXT_EDITOR_DIALOGS_LAST)
            return "editor.html#dialogs";
        // The import and export lists must be searched before the general exchange range below,
        // otherwise an id found in both would open the top of the page instead of its section.
        if (std::find(std::begin(HELP_CONTEXT_IMPORT_DIALOGS), std::end(HELP_CONTEXT_IMPORT_DIALOGS),
                      nContext) != std::end(HELP_CONTEXT_IMPORT_DIALOGS))
            return "exchange.html#import";
        if (std::find(std::begin(HELP_CONTEXT_EXPORT_DIALOGS), std::end(HELP_CONTEXT_EXPORT_DIALOGS),
                      nContext) != std::end(HELP_CONTEXT_EXPORT_DIALOGS))
            return "exchange.html#export";
        if (nContext >= HELP_CONTEXT_EXCHANGE_DIALOGS_FIRST && nContext <= HELP_CONTEXT_EXCHANGE_DIALOGS_LAST)
            return "exchange.html";
        if (nContext >= HELP_CONTEXT_FORMATS_FIRST && nContext <= HELP_CONTEXT_FORMATS_LAST)
            return "exchange.html";
        return "";
    }
}

} // namespace appcmd

namespace appcmd {

// Built at the first call and kept until the program ends, so the reference stays valid. The order
// is a contract with kResults, whose numbers are positions in this list. Extensions are written in
// upper case with their point, and one extension may stand in several filters: ".32D" is in "All
// Results", "Prediction" and "Three-way Prediction". An empty list means every file.
const std::vector<SResultsFilter>& ResultsFilters()
{
    static const std::vector<SResultsFilter> filters = {
        {"All Results",
         {".10D", ".11D", ".12D", ".20D", ".21D", ".30D", ".31D", ".32D", ".40D", ".41D", ".42D", ".43D",
          ".44D", ".50D", ".51D"}},
        {"All Files", {}},
        {"Data Tables",
         {".00D", ".01D", ".02D", ".03D", ".04D", ".05D", ".06D", ".07D", ".60D", ".61D", ".62D", ".63D",
          ".70D"}},
        {"Designs", {".01D", ".02D", ".03D", ".04D", ".05D", ".06D", ".07D", ".60D", ".61D", ".62D", ".63D"}},
        {"Non-design Data", {".00D"}},
        {"Three-way Data", {".70D"}},
        {"PCA", {".11D"}},
        {"Regression", {".40D", ".41D", ".42D", ".43D", ".44D"}},
        {"MLR", {".40D"}},
        {"PLS1", {".41D"}},
        {"PLS2", {".42D"}},
        {"PCR", {".43D"}},
        {"Response Surface", {".21D"}},
        {"Analysis of Effects", {".20D"}},
        {"Statistics", {".10D"}},
        {"Classification", {".31D"}},
        {"Prediction", {".30D", ".32D"}},
        {"MSC/EMSC", {".50D", ".51D"}},
        {"Three-way PLS", {".44D"}},
        {"Three-way Prediction", {".32D"}},
        {"Models", {".40D", ".41D", ".42D", ".43D", ".44D", ".50D", ".51D"}},
        {"MCR", {".12D"}},
    };
    return filters;
}

// Joins the filters into one string of label and pattern pairs separated by '|'. The label shows
// the upper-case patterns, while the pattern part carries both cases for file systems that tell
// them apart. "MSC/EMSC" becomes "MSC/EMSC (*.50D;*.51D)|*.50D;*.50d;*.51D;*.51d".
std::string ResultsFilterString()
{
    std::string s;
    for (const SResultsFilter& f : ResultsFilters()) {
        std::string upper, both;
        for (const std::string& e : f.extensions) {
            std::string lower = e;
            // Lowers A to Z by arithmetic, independent of the locale: 'D' (68) becomes 'd' (100),
            // while digits and the point stay.
            for (char& c : lower)
                c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
            upper += (upper.empty() ? "*" : ";*") + e;
            both += (both.empty() ? "*" : ";*") + e + ";*" + lower;
        }
        // Without this the empty list would give an empty pattern; with it the entry reads "All
        // Files (*)|*".
        if (f.extensions.empty())
            upper = both = "*";
        // The separator goes before every entry but the first, so the string has no '|' at either
        // end and no empty pair that would shift the filter positions.
        if (!s.empty())
            s += '|';
        s += std::string(f.sName) + " (" + upper + ")|" + both;
    }
    return s;
}

} // namespace appcmd
