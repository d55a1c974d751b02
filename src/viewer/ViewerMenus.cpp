/*
 * Builds menus and tool-bar positions as plain lists from fixed tables, choosing rows by plot
 * kind, included groups and plot number. Both menu builders pass string numbers to AddOption,
 * which makes sure the texts are registered before it looks up a label. PlotIdOfCommand goes the
 * other way, from a chosen command to a plot number, so a new plot entry needs a text, a place in
 * KindEntries and a row in that function's table. The tool bar tests the same groups as the Source
 * menu but under its own conditions, so a change to one does not reach the other.
 */
#include "viewer/ViewerMenus.h"

#include "base/Assert.h"
#include "base/StringTable.h"

#include <array>
#include <mutex>

namespace {

// An ampersand marks the letter after it as the keyboard mnemonic. An entry whose number has no
// text in the string table is dropped from its menu by AddOption.
constexpr SStringEntry kStrings[] = {
    {13413, "&Scores"},
    {13414, "&Loadings"},
    {13415, "&Variances and RMSEP"},
    {13416, "&Residuals"},
    {13417, "Levera&ge"},
    {13418, "Predicted vs &Measured"},
    {13419, "Regression &Coefficients"},
    {13420, "&Statistics"},
    {13421, "&Analysis of Variance"},
    {13422, "&X-Y Relation Outliers"},
    {13423, "E&ffects"},
    {13424, "Response S&urface"},
    {13426, "&Prediction"},
    {13427, "&Classification"},
    {13428, "Loading &Weights"},
    {13429, "Scores &and Loadings"},
    {13430, "Regression and &Prediction"},
    {13431, "PCA Over&view"},
    {13432, "Regression Over&view"},
    {13433, "Response Surface Over&view"},
    {13434, "Sample &Outliers"},
    {13435, "&Important Variables"},
    {13437, "Scores and Loading &Weights"},
    {13483, "MCR Over&view"},
    {13484, "Estimated Concentrations"},
    {13485, "Estimated Spectra"},
    {13486, "Residuals"},
    {13453, "&Calibration"},
    {13454, "&Validation"},
    {13455, "&X-variables"},
    {13456, "&Y-variables"},
    {13457, "&Explained Variance"},
    {13458, "&Residual Variance"},
    {13459, "Y-residuals"},
    {13460, "Studentized Residuals"},
    {13470, "X&1-variables"},
    {13487, "X&2-variables"},
    {13469, "&Source"},
    {13471, "&View"},
    {13472, "&Plot"},
    {13473, "P&lot"},
    {42535, "Previous Horizontal PC"},
    {42536, "Next Horizontal PC"},
    {42537, "Next Vertical PC"},
    {42538, "Previous Vertical PC"},
    {42539, "Back to Suggested PC"},
};

// One row of a menu table; nString alone decides whether it is a separator, and nCommand is then
// ignored.
struct SEntry {
    uint32_t nString; // 0: separator
    int32_t nCommand;
};
using Entries = std::vector<SEntry>;

constexpr SEntry kSep{0, 0};
constexpr SEntry kOverviewReg{13432, 42623}, kVariances{13415, 42602}, kSampleOut{13434, 42625},
    kScrLd{13429, 42620}, kPvsM{13418, 42605}, kScores{13413, 42600}, kLoadings{13414, 42601},
    kImpVar{13435, 42626}, kRegCoef{13419, 42606}, kRegPred{13430, 42621}, kResiduals{13416, 42603},
    kLeverage{13417, 42604}, kRespSurf{13424, 42611}, kXYOut{13422, 42609}, kLoadWeights{13428, 42615},
    kAnova{13421, 42608}, kEffects{13423, 42610}, kPrediction{13426, 42613};

// The order of a list is the order on screen, and separators are placed by hand, so removing the
// entries on one side of kSep means removing kSep too.
Entries KindEntries(int32_t nKind)
{
    switch (nKind) {
    case 0:
        return {{13420, 42607}};
    case 1:
        return {{13431, 42622}, kVariances, kSampleOut, kScrLd,   kSep,
                kScores,        kLoadings,  kResiduals, kLeverage};
    case 2:
        return {kOverviewReg, kVariances, kSampleOut, kScrLd,   kPvsM,      kSep,      kScores,
                kLoadings,    kImpVar,    kRegCoef,   kRegPred, kResiduals, kLeverage, kRespSurf};
    case 3:
        return {kOverviewReg, kVariances,   kSampleOut, kXYOut,   kScrLd,   kPvsM,      kSep,      kScores,
                kLoadings,    kLoadWeights, kImpVar,    kRegCoef, kRegPred, kResiduals, kLeverage, kRespSurf};
    case 4:
        return {kRegPred, kPvsM, kAnova, kSep, kRegCoef, kResiduals, kLeverage, kRespSurf};
    case 5:
        return {kEffects, kAnova, kResiduals, kSep, kPvsM, kRespSurf};
    case 6:
        return {kAnova, kResiduals, kSep, kPvsM};
    case 7:
        return {{13433, 42624}, kRespSurf, kAnova, kResiduals, kSep, kRegCoef, kPvsM, kRegPred, kLeverage};
    case 8:
    case 11:
        return {kPrediction};
    case 9:
        return {{13427, 42614}};
    case 10:
        // Compared with kind 3, this list has no Loadings and no Response Surface entry, and 42628
        // takes the place of 42620.
        return {kOverviewReg, kVariances, kSampleOut, kXYOut,   SEntry{13437, 42628}, kPvsM,    kSep, kScores,
                kLoadWeights, kImpVar,    kRegCoef,   kRegPred, kResiduals,           kLeverage};
    case 12:
        return {{13483, 42706}, {13484, 42707}, {13485, 42708}, {13486, 42709}};
    default:
        return {};
    }
}

// Groups are numbered from 100, so group 103 reads element 3. The index is not checked: a number
// below 100 would wrap to a huge one in the cast.
bool Included(const SPaneMenuSetup& g, int32_t nGroup)
{
    return g.m_abIncluded[static_cast<size_t>(nGroup - 100)];
}

} // namespace

int32_t PlotIdOfCommand(int32_t nCommand)
{
    // Plot numbers do not follow the commands by a fixed offset: 42608 gives 9 but 42609 gives 12.
    // Commands 42706 to 42708 share plot 28, so a caller that must tell them apart has to keep the
    // command.
    static constexpr std::array<std::array<int32_t, 2>, 29> kCommands{{
        {42600, 1},  {42601, 2},  {42602, 3},  {42603, 4},  {42604, 5},  {42605, 6},
        {42606, 7},  {42607, 8},  {42608, 9},  {42609, 12}, {42610, 13}, {42611, 14},
        {42612, 15}, {42613, 16}, {42614, 17}, {42615, 18}, {42620, 19}, {42621, 20},
        {42622, 21}, {42623, 22}, {42624, 23}, {42625, 24}, {42626, 25}, {42628, 27},
        {42706, 28}, {42707, 28}, {42708, 28}, {42709, 29}, {0, 0},
    }};
    for (const auto& c : kCommands)
        if (c[0] == nCommand && nCommand != 0)
            return c[1];
    return 0;
}

void RegisterViewerMenuStrings()
{
    // AddOption comes through here for every item, possibly from several threads; call_once lets
    // one call register while the others wait for it to finish.
    static std::once_flag once;
    std::call_once(once, [] { RegisterStrings(kStrings); });
}

void AddOption(CMenuItems& menu, uint32_t nStringId, int32_t nCommand)
{
    RegisterViewerMenuStrings();
    SMenuItem item;
    // A failed lookup returns before the push, leaving the menu as it was; a separator already
    // added by the caller stays.
    if (!VCHECK_EXPR(LoadResString(nStringId, item.sLabel), "Str.LoadString( nStringID )",
                     "CPreViewerDoc::AddOption 1"))
        return;
    item.nStringId = nStringId;
    item.nCommand = nCommand;
    menu.push_back(std::move(item));
}

CMenuItems PlotMenuItems(int32_t nKind)
{
    CMenuItems menu;
    for (const SEntry& e : KindEntries(nKind)) {
        if (e.nString == 0)
            menu.push_back(SMenuItem{true, 0, 0, {}});
        else
            AddOption(menu, e.nString, e.nCommand);
    }
    return menu;
}

CMenuItems SourceMenuItems(int32_t nKind, const SPaneMenuSetup& groups, int32_t nPlotID, bool bYVariables)
{
    CMenuItems menu;
    // Puts the separator in front of a group, and only when something precedes it, so the menu
    // neither starts nor ends with one whichever groups are left out.
    auto group = [&menu](std::initializer_list<SEntry> items) {
        if (items.size() == 0)
            return;
        if (!menu.empty())
            menu.push_back(SMenuItem{true, 0, 0, {}});
        for (const SEntry& e : items)
            AddOption(menu, e.nString, e.nCommand);
    };
    if (Included(groups, 101))
        group({{13453, 42514}, {13454, 42515}});
    // Kind 10 splits the X entry in two for plots 71 to 74 when group 100 is included. Its other
    // panes get the plain X and Y pair without regard to group 100, while other kinds need that
    // group.
    if (nKind != 10) {
        if (Included(groups, 100))
            group({{13455, 42516}, {13456, 42517}});
    } else if (Included(groups, 100) && nPlotID >= 71 && nPlotID <= 74) {
        group({{13470, 42527}, {13487, 42534}, {13456, 42517}});
    } else {
        group({{13455, 42516}, {13456, 42517}});
    }
    if (Included(groups, 102))
        group({{13457, 42518}, {13458, 42519}});
    // Needs the option as well as the group; the tool bar looks at group 103 alone.
    if (Included(groups, 103) && bYVariables)
        group({{13459, 42520}, {13460, 42521}});
    // Added unconditionally, so the menu has entries even when no group is included.
    group({{42538, 42531}, {42537, 42530}, {42539, 42532}, {42535, 42528}, {42536, 42529}});
    return menu;
}

// Both outcomes of a test fill the same positions, so the result has nine entries in ascending
// order for any pane, and a button that does not apply becomes a gap instead of going missing.
CToolPositions SourceToolBar(int32_t nKind, const SPaneMenuSetup& groups, int32_t nPlotID)
{
    CToolPositions t;
    auto put = [&t](int32_t pos, int32_t cmd, int32_t image) { t.push_back(SToolPosition{pos, cmd, image}); };
    if (Included(groups, 101)) {
        put(6, 42514, 5);
        put(7, 42515, 6);
    } else {
        put(6, 42514, -1);
        put(7, 42515, -1);
    }
    const bool bXY = Included(groups, 100);
    const bool bPriSecButtons =
        (nPlotID >= 70 && nPlotID <= 74) || nPlotID == 5 || nPlotID == 7 || nPlotID == 10 || nPlotID == 14;
    // Plot 15 counts for gaps only: for kind 10 with group 100 included it falls through to the
    // two-button case below, whereas plot 14 gets three buttons.
    const bool bPriSecGaps = bPriSecButtons || nPlotID == 15;
    if (nKind == 10 && bXY && bPriSecButtons) {
        put(9, 42527, 13);
        put(10, 42534, 14);
        put(11, 42517, 8);
    } else if (nKind == 10 && !bXY && bPriSecGaps) {
        // These gaps differ from the plain ones at the end of the chain only in the commands kept
        // at positions 9 and 10.
        put(9, 42527, -1);
        put(10, 42534, -1);
        put(11, 42517, -1);
    } else if (bXY) {
        put(9, 42516, 7);
        put(10, 42517, 8);
        // Command 42517 is already the button at position 10 here; position 11 is still filled, as
        // a gap, because the three-button layout puts that command there.
        put(11, 42517, -1);
    } else {
        put(9, 42516, -1);
        put(10, 42517, -1);
        put(11, 42517, -1);
    }
    if (Included(groups, 102)) {
        put(12, 42518, 9);
        put(13, 42519, 10);
    } else {
        put(12, 42518, -1);
        put(13, 42519, -1);
    }
    if (Included(groups, 103)) {
        put(15, 42520, 11);
        put(16, 42521, 12);
    } else {
        put(15, 42520, -1);
        put(16, 42521, -1);
    }
    return t;
}
