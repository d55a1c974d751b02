/*
 * Holds one set of display options per plot type in memory and mirrors most of them in a directory
 * per type below "Viewer". The constructor and ResetToDefaults fill in the program's values,
 * SaveToContextDir writes them to the tree, and LoadFromContextDir reads them back, removing or
 * repairing what does not fit. An edit made for one plot type goes through a setter that spreads
 * the value to related types by a table of rules, and may leave unrelated types alone.
 * SetDefaultOptions sends a whole set of options through those setters, and GetDefaultOptions
 * copies a set out. Nothing reaches the tree from a setter until the next save.
 */
#include "store/ViewerDefs.h"

#include "base/Assert.h"
#include "store/Directory.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

namespace {

using Types = std::vector<int32_t>;

// Built when the program starts. The rule sets that copy it are function statics made at the first
// call, so the setters must not run before this file's globals are constructed.
const Types kAll = [] {
    Types v;
    for (int32_t t = 0; t < NUM_PLOT_TYPES; ++t)
        v.push_back(t);
    return v;
}();

bool Contains(const Types& v, int32_t t)
{
    return std::find(v.begin(), v.end(), t) != v.end();
}

// Plot types written when `t` was edited: the first rule whose triggers hold t gives the targets.
struct Rule {
    // Compared with the edited type. The two lists may differ, as in Set_bGrid, where type 19 also
    // writes 20 and 21 but those two do not write 19.
    Types triggers;
    Types targets;
};

// Rules are tried in order and the first match wins, so a type listed as a trigger twice would
// follow the earlier rule.
Types TargetsOf(int32_t t, const std::vector<Rule>& rules)
{
    for (const auto& r : rules)
        if (Contains(r.triggers, t))
            return r.targets;
    // A type under no rule has no targets, not even itself, so the setter leaves everything as it
    // was.
    return {};
}

// Rules where each group writes itself.
std::vector<Rule> Groups(std::initializer_list<Types> groups)
{
    // Uses each list both as triggers and as targets: from {1, 5} and {2}, an edit of 5 writes 1
    // and 5, and an edit of 2 writes 2 alone.
    std::vector<Rule> rules;
    for (const auto& g : groups)
        rules.push_back({g, g});
    return rules;
}

// Numbers are plot types, the same as the positions in kDirs: 0 is the line plot, 4 the matrix
// plot and 10 the contour cube. A change here alters the reach of the setters for label layout,
// label name and orientation.
const Types kLabelGroup{0, 4, 6, 7, 8, 10};
// The types that share the settings with SG in their names, apart from the marker layout.
// Set_bSGSepWithColor splits the same seven types into two lists of its own, which have to be kept
// in step with this one.
const Types kSGGroup{0, 1, 2, 5, 7, 8, 11};

// Whether a plot type may be used; `bCheck` reports an invalid one.
bool ValidType(int32_t t, bool bCheck, const char* sTag)
{
    // An invalid type makes the caller return in either case; bCheck decides just whether it is
    // reported. Set_bGrid passes true, for example, and Set_bEqualScale passes false.
    if (IsValidPT(t))
        return true;
    if (bCheck)
        VCHECK_EXPR(false, "FALSE", sTag);
    return false;
}

// Indexed by plot type, so the order is fixed by the type numbers. Each type needs an entry: a
// missing one would be a null pointer, which the constructor assigns to a std::string. Changing a
// path cuts the program off from options already saved under the old one.
const char* const kDirs[NUM_PLOT_TYPES] = {
    "Viewer\\LinePlot",
    "Viewer\\2DScatterPlot",
    "Viewer\\3DScatterPlot",
    "Viewer\\HistogramPlot",
    "Viewer\\MatrixPlot",
    "Viewer\\CNDPlot",
    "Viewer\\PWDPlot",
    "Viewer\\MeanStdPlot",
    "Viewer\\BoxPlot",
    "Viewer\\DesignPlot",
    "Viewer\\ContourCubePlot",
    "Viewer\\TablePlot",
    "Viewer\\AnovaTable",
    "Viewer\\EffectsOverviewTable",
    "Viewer\\DetailedEffectsTable",
    "Viewer\\PredictionTable",
    "Viewer\\MeasuredAndPredictedTable",
    "Viewer\\RSTable",
    "Viewer\\ClassificationTable",
    "Viewer\\MultipleComparisons",
    "Viewer\\MainEffects",
    "Viewer\\InteractionEffects",
    "Viewer\\Cross-Correlation Plot",
};

/// The numbers among the fields of a plot type's directory (the others are yes or no), and all of
/// its fields.
constexpr const char* kIntFields[] = {"PlotLayout",  "MarkerLayout", "MarkerNameLength", "MarkerNameSubNam",
                                      "NameSource",  "LabelLayout",  "LabelNameLength",  "LabelNameSubNam",
                                      "Orientation", "SGGroupBy",    "SGMarkerLayout",   "Variance",
                                      "Residuals",   "DrawLineStyle"};
// Names must match those used in SaveToContextDir and LoadFromContextDir. A new number belongs in
// kIntFields as well; otherwise ReadsAs would test it as a yes or no, and a save would delete the
// field each time before writing it.
constexpr const char* kFields[] = {
    "PlotLayout",     "Grid",           "EqualScale",      "CurveID",          "VerticalLine",
    "ConnectionLine", "PlotHeader",     "MarkerLayout",    "MarkerNameLength", "MarkerNameSubNam",
    "NameSource",     "LabelLayout",    "LabelNameLength", "LabelNameSubNam",  "Orientation",
    "SGEnable",       "SGSepWithColor", "SGGroupBy",       "SGMarkerLayout",   "ShowPlotID",
    "ShowPlotStat",   "OutlierLimits",  "RegressionLine",  "TargetLine",       "Calibration",
    "Validation",     "XVariables",     "YVariables",      "Variance",         "Residuals",
    "DrawLineStyle",  "AbsAlignment"};

/// Whether the field `f` of the directory `h` reads as the kind the options store it with.
bool ReadsAs(const CDirectory& dir, CDirHandle h, const char* f)
{
    // The string_view makes this a comparison of text; two const char pointers would be compared
    // by address.
    const bool bInt = std::any_of(std::begin(kIntFields), std::end(kIntFields),
                                  [&](const char* i) { return std::string_view(i) == f; });
    int32_t n = 0;
    bool b = false;
    // Just the success of the read counts, and the value is dropped. A number outside its range
    // still passes here; CheckOptions deals with ranges after a load.
    return bInt ? dir.GetDirItemInt(h, f, n) : dir.GetDirItemBool(h, f, b);
}

} // namespace

// Writes `v` through `set` into every target of `t` unless t's own value already equals it (or
// always, with bAlways).
#define VELT_SPREAD(tag, bCheck, bAlways, rules, getter, setter)                                             \
    do {                                                                                                     \
        if (!ValidType(t, bCheck, tag))                                                                      \
            return;                                                                                          \
        if (!(bAlways) && SubviewOptions[size_t(t)].getter() == v)                                           \
            return;                                                                                          \
        for (int32_t x : TargetsOf(t, rules))                                                                \
            SubviewOptions[size_t(x)].setter(v);                                                             \
    } while (0)

// Gives every plot type usable options without a tree, so the object is valid before
// ResetToDefaults or LoadFromContextDir is called. The paths are copied here and are not changed
// by the code below.
CViewerDefs::CViewerDefs()
{
    for (int32_t t = 0; t < NUM_PLOT_TYPES; ++t) {
        SubviewOptions[size_t(t)].Initialize(t, true);
        ConEntries[size_t(t)] = kDirs[t];
    }
}

const CSubOpt& CViewerDefs::GetOptions(int32_t nPlotType) const
{
    // A reference has to refer to something, so an invalid type is reported and answered with the
    // options of type 0. The caller cannot tell this from a real result.
    if (!VCHECK(IsValidPT(nPlotType), "CViewerDefs::GetOptions"))
        return SubviewOptions[0];
    return SubviewOptions[size_t(nPlotType)];
}

const std::string& CViewerDefs::GetConEntry(int32_t nPlotType) const
{
    // Falls back to the path of type 0 after the report, in the same way as GetOptions.
    if (!VCHECK(IsValidPT(nPlotType), "CViewerDefs::GetConEntry"))
        return ConEntries[0];
    return ConEntries[size_t(nPlotType)];
}

void CViewerDefs::ResetToDefaults(CDirectory& ConDir)
{
    for (int32_t t = 0; t < NUM_PLOT_TYPES; ++t)
        SubviewOptions[size_t(t)].Initialize(t, true);
    // Written at once, so option fields from earlier use do not survive in the tree.
    SaveToContextDir(ConDir);
}

void CViewerDefs::SaveToContextDir(CDirectory& ConDir)
{
    for (int32_t t = 0; t < NUM_PLOT_TYPES; ++t) {
        const std::string& path = ConEntries[size_t(t)];
        // A directory that cannot be made costs this plot type alone; the loop goes on with the
        // next.
        if (!VCHECK_EXPR(ConDir.CreateDirectory(path), "ConDir.CreateDirectory(ConEntries[i])",
                         "CViewerDefs::SaveToContextDir 1"))
            continue;
        CDirHandle h = ConDir.GetDirectoryHandle(path);
        const CSubOpt& o = SubviewOptions[size_t(t)];
        // Numbers the checks of one plot type from 2, as 1 is the directory: PlotLayout is 2, Grid
        // 3 and AbsAlignment 33. It starts again for each type.
        int tag = 2;
        auto check = [&](bool ok, const char* expr) {
            // The number advances whether or not the store succeeded, so a tag points to the same
            // field each time. Adding a store in the middle shifts the tags of all that follow.
            std::string sTag = "CViewerDefs::SaveToContextDir " + std::to_string(tag++);
            VCHECK_EXPR(ok, expr, sTag.c_str());
        };
        // A field of another kind under one of the names (a damaged file) gives way to the option.
        for (const char* f : kFields)
            if (ConDir.FieldExists(h, f) && !ReadsAs(ConDir, h, f))
                ConDir.DeleteField(h, f);
        // Unlike the chained stores in an && expression, each of these runs on its own, so one
        // failure does not hold back the next field.
        check(ConDir.SetDirItemInt(h, "PlotLayout", o.Get_nPlotLayout()), "SetDirItemInt(PlotLayout)");
        check(ConDir.SetDirItemBool(h, "Grid", o.Get_bGrid()), "SetDirItemBool(Grid)");
        check(ConDir.SetDirItemBool(h, "EqualScale", o.Get_bEqualScale()), "SetDirItemBool(EqualScale)");
        check(ConDir.SetDirItemBool(h, "CurveID", o.Get_bCurveID()), "SetDirItemBool(CurveID)");
        check(ConDir.SetDirItemBool(h, "VerticalLine", o.Get_bVerticalLine()),
              "SetDirItemBool(VerticalLine)");
        check(ConDir.SetDirItemBool(h, "ConnectionLine", o.Get_bConnectionLine()),
              "SetDirItemBool(ConnectionLine)");
        check(ConDir.SetDirItemBool(h, "PlotHeader", o.Get_bPlotHeader()), "SetDirItemBool(PlotHeader)");
        check(ConDir.SetDirItemInt(h, "MarkerLayout", o.Get_nMarkerLayout()), "SetDirItemInt(MarkerLayout)");
        // The marker name is stored as two numbers, its length here and its flags as one integer
        // from GetBits below. LoadFromContextDir puts them together again.
        check(ConDir.SetDirItemInt(h, "MarkerNameLength", o.Get_MarkerName().nLength),
              "SetDirItemInt(MarkerNameLength)");
        check(ConDir.SetDirItemInt(h, "MarkerNameSubNam", o.Get_MarkerName().GetBits()),
              "SetDirItemInt(MarkerNameSubNam)");
        check(ConDir.SetDirItemInt(h, "NameSource", o.Get_nNameSource()), "SetDirItemInt(NameSource)");
        check(ConDir.SetDirItemInt(h, "LabelLayout", o.Get_nLabelLayout()), "SetDirItemInt(LabelLayout)");
        check(ConDir.SetDirItemInt(h, "LabelNameLength", o.Get_LabelName().nLength),
              "SetDirItemInt(LabelNameLength)");
        check(ConDir.SetDirItemInt(h, "LabelNameSubNam", o.Get_LabelName().GetBits()),
              "SetDirItemInt(LabelNameSubNam)");
        check(ConDir.SetDirItemInt(h, "Orientation", o.Get_nOrientation()), "SetDirItemInt(Orientation)");
        check(ConDir.SetDirItemBool(h, "SGEnable", o.Get_bSGEnable()), "SetDirItemBool(SGEnable)");
        check(ConDir.SetDirItemBool(h, "SGSepWithColor", o.Get_bSGSepWithColor()),
              "SetDirItemBool(SGSepWithColor)");
        // The group variables, the two value-of-variable choices and the X variable mode have no
        // field in this list, so a save and load does not carry them over.
        check(ConDir.SetDirItemInt(h, "SGGroupBy", o.Get_nSGGroupBy()), "SetDirItemInt(SGGroupBy)");
        check(ConDir.SetDirItemInt(h, "SGMarkerLayout", o.Get_nSGMarkerLayout()),
              "SetDirItemInt(SGMarkerLayout)");
        check(ConDir.SetDirItemBool(h, "ShowPlotID", o.Get_bShowPlotID()), "SetDirItemBool(ShowPlotID)");
        check(ConDir.SetDirItemBool(h, "ShowPlotStat", o.Get_bShowPlotStat()),
              "SetDirItemBool(ShowPlotStat)");
        check(ConDir.SetDirItemBool(h, "OutlierLimits", o.Get_bOutlierLimits()),
              "SetDirItemBool(OutlierLimits)");
        check(ConDir.SetDirItemBool(h, "RegressionLine", o.Get_bRegressionLine()),
              "SetDirItemBool(RegressionLine)");
        check(ConDir.SetDirItemBool(h, "TargetLine", o.Get_bTargetLine()), "SetDirItemBool(TargetLine)");
        check(ConDir.SetDirItemBool(h, "Calibration", o.Get_bCalibration()), "SetDirItemBool(Calibration)");
        check(ConDir.SetDirItemBool(h, "Validation", o.Get_bValidation()), "SetDirItemBool(Validation)");
        check(ConDir.SetDirItemBool(h, "XVariables", o.Get_bXVariables()), "SetDirItemBool(XVariables)");
        check(ConDir.SetDirItemBool(h, "YVariables", o.Get_bYVariables()), "SetDirItemBool(YVariables)");
        check(ConDir.SetDirItemInt(h, "Variance", o.Get_nVariance()), "SetDirItemInt(Variance)");
        check(ConDir.SetDirItemInt(h, "Residuals", o.Get_nResiduals()), "SetDirItemInt(Residuals)");
        check(ConDir.SetDirItemInt(h, "DrawLineStyle", o.Get_nDrawLineStyle()),
              "SetDirItemInt(DrawLineStyle)");
        check(ConDir.SetDirItemBool(h, "AbsAlignment", o.Get_bAbsAlignment()),
              "SetDirItemBool(AbsAlignment)");
    }
}

void CViewerDefs::LoadFromContextDir(CDirectory& ConDir, std::vector<std::string>* pFailed)
{
    for (int32_t t = 0; t < NUM_PLOT_TYPES; ++t) {
        // The values read go to the setters of CSubOpt and not to the spreading ones of this
        // class. Spreading here would let a type read later overwrite the values of types already
        // loaded.
        CSubOpt& o = SubviewOptions[size_t(t)];
        CDirHandle h = ConDir.GetDirectoryHandle(ConEntries[size_t(t)]);
        // A type with no directory keeps the options it has now, and still goes through
        // CheckOptions below.
        if (!h.IsNull()) {
            int32_t n = 0;
            bool b = false;
            // A field that is there but does not read as its kind goes, and is named.
            auto failed = [&](const char* f) {
                // A read also fails for a field that is absent. That is no damage: the option
                // keeps its present value and nothing is named.
                if (!ConDir.FieldExists(h, f))
                    return;
                // The field is deleted even when the caller passes no list, so the next save can
                // store it with the right kind.
                ConDir.DeleteField(h, f);
                if (pFailed)
                    pFailed->push_back(ConEntries[size_t(t)] + "\\" + f);
            };
            // `set` runs after a successful read only, so an option is not overwritten with a
            // leftover in `n`, which all the integer reads share.
            auto getInt = [&](const char* f, auto set) {
                if (ConDir.GetDirItemInt(h, f, n))
                    set(n);
                else
                    failed(f);
            };
            auto getBool = [&](const char* f, auto set) {
                if (ConDir.GetDirItemBool(h, f, b))
                    set(b);
                else
                    failed(f);
            };
            getInt("PlotLayout", [&](int32_t v) { o.Set_nPlotLayout(v); });
            getBool("Grid", [&](bool v) { o.Set_bGrid(v); });
            getBool("EqualScale", [&](bool v) { o.Set_bEqualScale(v); });
            getBool("CurveID", [&](bool v) { o.Set_bCurveID(v); });
            getBool("VerticalLine", [&](bool v) { o.Set_bVerticalLine(v); });
            getBool("ConnectionLine", [&](bool v) { o.Set_bConnectionLine(v); });
            getBool("PlotHeader", [&](bool v) { o.Set_bPlotHeader(v); });
            getInt("MarkerLayout", [&](int32_t v) { o.Set_nMarkerLayout(v); });
            // The two parts of a name come from separate fields but are set as a whole. Each step
            // therefore takes the current name, changes its own part and puts it back; starting
            // from an empty CNameDisplay would lose the other part.
            getInt("MarkerNameLength", [&](int32_t v) {
                CNameDisplay d = o.Get_MarkerName();
                d.nLength = v;
                o.Set_MarkerName(d);
            });
            // Changes the flags and keeps the length that the step before has set.
            getInt("MarkerNameSubNam", [&](int32_t v) {
                CNameDisplay d = o.Get_MarkerName();
                d.SetBits(v);
                o.Set_MarkerName(d);
            });
            getInt("NameSource", [&](int32_t v) { o.Set_nNameSource(v); });
            getInt("LabelLayout", [&](int32_t v) { o.Set_nLabelLayout(v); });
            // The label name is rebuilt in the same two steps as the marker name, and either field
            // may be missing without disturbing the other.
            getInt("LabelNameLength", [&](int32_t v) {
                CNameDisplay d = o.Get_LabelName();
                d.nLength = v;
                o.Set_LabelName(d);
            });
            getInt("LabelNameSubNam", [&](int32_t v) {
                CNameDisplay d = o.Get_LabelName();
                d.SetBits(v);
                o.Set_LabelName(d);
            });
            getInt("Orientation", [&](int32_t v) { o.Set_nOrientation(v); });
            getBool("SGEnable", [&](bool v) { o.Set_bSGEnable(v); });
            getBool("SGSepWithColor", [&](bool v) { o.Set_bSGSepWithColor(v); });
            getInt("SGGroupBy", [&](int32_t v) { o.Set_nSGGroupBy(v); });
            getInt("SGMarkerLayout", [&](int32_t v) { o.Set_nSGMarkerLayout(v); });
            getBool("ShowPlotID", [&](bool v) { o.Set_bShowPlotID(v); });
            getBool("ShowPlotStat", [&](bool v) { o.Set_bShowPlotStat(v); });
            getBool("OutlierLimits", [&](bool v) { o.Set_bOutlierLimits(v); });
            getBool("RegressionLine", [&](bool v) { o.Set_bRegressionLine(v); });
            getBool("TargetLine", [&](bool v) { o.Set_bTargetLine(v); });
            getBool("Calibration", [&](bool v) { o.Set_bCalibration(v); });
            getBool("Validation", [&](bool v) { o.Set_bValidation(v); });
            getBool("XVariables", [&](bool v) { o.Set_bXVariables(v); });
            getBool("YVariables", [&](bool v) { o.Set_bYVariables(v); });
            getInt("Variance", [&](int32_t v) { o.Set_nVariance(v); });
            getInt("Residuals", [&](int32_t v) { o.Set_nResiduals(v); });
            getInt("DrawLineStyle", [&](int32_t v) { o.Set_nDrawLineStyle(v); });
            getBool("AbsAlignment", [&](bool v) { o.Set_bAbsAlignment(v); });
        }
        // A value of the right kind but out of range takes the program's value, and is named.
        std::vector<std::string> repaired;
        // CheckOptions stands left of the && so that it runs, and repairs, even when pFailed is
        // null. The repaired value is in memory alone at this point; the tree gets it with the
        // next SaveToContextDir.
        if (!o.CheckOptions(t, &repaired) && pFailed)
            for (const std::string& f : repaired)
                pFailed->push_back(ConEntries[size_t(t)] + "\\" + f);
    }
}

void CViewerDefs::GetDefaultOptions(CSubOpt& out, int32_t nPlotType, bool bResultOpts, bool bGroupOpts) const
{
    // On an invalid type `out` is left exactly as the caller passed it.
    if (!VCHECK_EXPR(IsValidPT(nPlotType), "IsValidPT( nPlotType )", "CViewerDefs::GetDefaultOptions"))
        return;
    // Taken before the assignment below overwrites everything. The groups of options the caller
    // did not ask for are put back from this copy.
    const CSubOpt keep = out;
    out = SubviewOptions[size_t(nPlotType)];
    // Without bResultOpts these six options stay as the caller had them, and all the others come
    // from the stored set.
    if (!bResultOpts) {
        out.Set_bCalibration(keep.Get_bCalibration());
        out.Set_bValidation(keep.Get_bValidation());
        out.Set_bXVariables(keep.Get_bXVariables());
        out.Set_bYVariables(keep.Get_bYVariables());
        out.Set_nVariance(keep.Get_nVariance());
        out.Set_nResiduals(keep.Get_nResiduals());
    }
    // The marker and grouping options likewise stay the caller's own unless they were asked for.
    if (!bGroupOpts) {
        out.Set_nMarkerLayout(keep.Get_nMarkerLayout());
        out.Set_nSGMarkerLayout(keep.Get_nSGMarkerLayout());
        out.Set_bSGSepWithColor(keep.Get_bSGSepWithColor());
        out.Set_nSGGroupBy(keep.Get_nSGGroupBy());
        out.Set_SGGroupVars(keep.Get_SGGroupVars());
        out.Set_SGValOfVarGroup(keep.Get_SGValOfVarGroupKind(), keep.Get_SGValOfVarGroupNumber());
        out.Set_SGValOfVarMarker(keep.Get_SGValOfVarMarkerKind(), keep.Get_SGValOfVarMarkerNumber());
    }
    // Applies whatever the flags were, since the steps above can combine options from two sources.
    // The SG marker layout follows the marker layout, except that ML_VALUE_OF_VAR stands by itself
    // and is kept.
    if (out.Get_nSGMarkerLayout() != ML_VALUE_OF_VAR && out.Get_nSGMarkerLayout() != out.Get_nMarkerLayout())
        out.Set_nSGMarkerLayout(out.Get_nMarkerLayout());
}

// Every value goes through a spreading setter, so saving options for one plot type also changes
// its relatives. For type 5, the marker layout reaches 1 and 5, while the plot header reaches all
// types. A setter with no rule for t ignores the value, so the full list can be sent for any type.
// The X variable mode is not passed on here.
void CViewerDefs::SetDefaultOptions(const CSubOpt& s, int32_t t, bool bResultOpts, bool bPlotLayout,
                                    bool bGeneralOpts, bool bGroupByOne)
{
    if (!VCHECK_EXPR(IsValidPT(t), "IsValidPT( nPlotType )", "CViewerDefs::SetDefaultOptions"))
        return;
    if (bResultOpts) {
        Set_bCalibration(s.Get_bCalibration(), t);
        Set_bValidation(s.Get_bValidation(), t);
        Set_bXVariables(s.Get_bXVariables(), t);
        Set_bYVariables(s.Get_bYVariables(), t);
        Set_nVariance(s.Get_nVariance(), t);
        Set_nResiduals(s.Get_nResiduals(), t);
    }
    if (bGeneralOpts) {
        Set_bGrid(s.Get_bGrid(), t);
        Set_bEqualScale(s.Get_bEqualScale(), t);
        Set_bCurveID(s.Get_bCurveID(), t);
        Set_bVerticalLine(s.Get_bVerticalLine(), t);
        Set_bConnectionLine(s.Get_bConnectionLine(), t);
        Set_bPlotHeader(s.Get_bPlotHeader(), t);
        Set_nMarkerLayout(s.Get_nMarkerLayout(), t);
        Set_MarkerName(s.Get_MarkerName(), t);
        Set_nNameSource(s.Get_nNameSource(), t);
        Set_nLabelLayout(s.Get_nLabelLayout(), t);
        Set_LabelName(s.Get_LabelName(), t);
        Set_nOrientation(s.Get_nOrientation(), t);
        Set_bSGEnable(s.Get_bSGEnable(), t);
        Set_bSGSepWithColor(s.Get_bSGSepWithColor(), t);
        // With bGroupByOne the value 1 is stored in place of the one in `s`; the group variables
        // of the next line are still taken from `s`.
        Set_nSGGroupBy(bGroupByOne ? 1 : s.Get_nSGGroupBy(), t);
        Set_SGGroupVars(s.Get_SGGroupVars(), t);
        Set_SGValOfVarGroup(s.Get_SGValOfVarGroupKind(), s.Get_SGValOfVarGroupNumber(), t);
        Set_nSGMarkerLayout(s.Get_nSGMarkerLayout(), t);
        Set_SGValOfVarMarker(s.Get_SGValOfVarMarkerKind(), s.Get_SGValOfVarMarkerNumber(), t);
        Set_bShowPlotID(s.Get_bShowPlotID(), t);
        Set_bShowPlotStat(s.Get_bShowPlotStat(), t);
        Set_bOutlierLimits(s.Get_bOutlierLimits(), t);
        Set_bRegressionLine(s.Get_bRegressionLine(), t);
        Set_bTargetLine(s.Get_bTargetLine(), t);
        Set_nDrawLineStyle(s.Get_nDrawLineStyle(), t);
        Set_bAbsAlignment(s.Get_bAbsAlignment(), t);
    }
    // The layout has a flag of its own and does not come along with the general options.
    // Set_nPlotLayout has rules for types 0 and 4, so for other types this changes nothing.
    if (bPlotLayout)
        Set_nPlotLayout(s.Get_nPlotLayout(), t);
}

int32_t CViewerDefs::GetDefaultLayout(int32_t nPlotType) const
{
    // Any other type is reported, yet a valid one still gets its stored layout; 0 is returned just
    // for a number that is no plot type and cannot be used as an index.
    if (!VCHECK_EXPR(nPlotType == PT_MAT || nPlotType == PT_1V, "nPlotType == PT_MAT || nPlotType == PT_1V",
                     "CViewerDefs::GetDefaultLayout"))
        return IsValidPT(nPlotType) ? SubviewOptions[size_t(nPlotType)].Get_nPlotLayout() : 0;
    return SubviewOptions[size_t(nPlotType)].Get_nPlotLayout();
}

void CViewerDefs::SetDefaultLayout(int32_t nLayout, int32_t nPlotType)
{
    // Stricter than the getter: for any other type nothing is stored.
    if (!VCHECK_EXPR(nPlotType == PT_MAT || nPlotType == PT_1V, "nPlotType == PT_MAT || nPlotType == PT_1V",
                     "CViewerDefs::SetDefaultLayout"))
        return;
    Set_nPlotLayout(nLayout, nPlotType);
}

// --- the spreading setters -------------------------------------------------------------------

void CViewerDefs::Set_bGrid(bool v, int32_t t)
{
    // Most of these types write their whole group, so an edit of 4 writes 2, 4 and 10. Type 19 is
    // the exception: it writes 20 and 21 too, while an edit of 20 or 21 leaves 19 alone. Types in
    // no list, such as 9, ignore the call.
    static const std::vector<Rule> rules{
        {{0, 1, 3, 5, 6, 7, 8, 11}, {0, 1, 3, 5, 6, 7, 8, 11}},
        {{2, 4, 10}, {2, 4, 10}},
        {{19}, {19, 20, 21}},
        {{20, 21}, {20, 21}},
    };
    // The macro uses the parameters v and t by name, so a setter built on it has to call them
    // that. When t already holds v it returns early, and other members of the group that differ
    // are not brought into line.
    VELT_SPREAD("CViewerDefs::Set_bGrid", true, false, rules, Get_bGrid, Set_bGrid);
}

void CViewerDefs::Set_bEqualScale(bool v, int32_t t)
{
    // Two groups of one: 1 and 2 each keep a setting of their own, and an edit of another type has
    // no effect. An invalid type is ignored without a report.
    static const auto rules = Groups({{1}, {2}});
    VELT_SPREAD("CViewerDefs::Set_bEqualScale", false, false, rules, Get_bEqualScale, Set_bEqualScale);
}

void CViewerDefs::Set_bCurveID(bool v, int32_t t)
{
    // Types 0 and 10 keep this setting independently of each other.
    static const auto rules = Groups({{0}, {10}});
    VELT_SPREAD("CViewerDefs::Set_bCurveID", false, false, rules, Get_bCurveID, Set_bCurveID);
}

void CViewerDefs::Set_bVerticalLine(bool v, int32_t t)
{
    // Type 2 is the one type under a rule, so an edit made for any other type is dropped.
    static const auto rules = Groups({{2}});
    VELT_SPREAD("CViewerDefs::Set_bVerticalLine", false, false, rules, Get_bVerticalLine, Set_bVerticalLine);
}

void CViewerDefs::Set_bConnectionLine(bool v, int32_t t)
{
    // Types 1 and 2 are separate here as well; neither edit reaches the other.
    static const auto rules = Groups({{1}, {2}});
    VELT_SPREAD("CViewerDefs::Set_bConnectionLine", false, false, rules, Get_bConnectionLine,
                Set_bConnectionLine);
}

void CViewerDefs::Set_bPlotHeader(bool v, int32_t t)
{
    // One group of all plot types: switching the header off for one switches it off for every
    // type, provided the edited one had it on.
    static const auto rules = Groups({kAll});
    VELT_SPREAD("CViewerDefs::Set_bPlotHeader", false, false, rules, Get_bPlotHeader, Set_bPlotHeader);
}

void CViewerDefs::Set_nPlotLayout(int32_t v, int32_t t)
{
    // The allowed range depends on the plot type. The outcome of the check does not steer the code
    // below, so a value that is reported still goes on to the spread.
    if (t == PT_1V)
        VCHECK(v >= PL_1V_CURVE && v <= PL_1V_SYMBOLS, "CViewerDefs::Set_nPlotLayout 1");
    else if (t == PT_MAT)
        VCHECK(v >= PL_MAT_MAP && v <= PL_MAT_LANDSCAPE, "CViewerDefs::Set_nPlotLayout 2");
    static const auto rules = Groups({{0}, {4}});
    VELT_SPREAD("CViewerDefs::Set_nPlotLayout", false, false, rules, Get_nPlotLayout, Set_nPlotLayout);
}

void CViewerDefs::Set_nMarkerLayout(int32_t v, int32_t t)
{
    // Types 1 and 5 share their marker layout and 2 has its own. The marker name, name source and
    // SG marker layout use the same grouping, so a change to one probably concerns all four.
    static const auto rules = Groups({{1, 5}, {2}});
    VELT_SPREAD("CViewerDefs::Set_nMarkerLayout", false, false, rules, Get_nMarkerLayout, Set_nMarkerLayout);
}

void CViewerDefs::Set_MarkerName(const CNameDisplay& v, int32_t t)
{
    static const auto rules = Groups({{1, 5}, {2}});
    // The second flag is true, so the value is written even if t already has it, which also brings
    // a differing group member into line. The comparison is skipped when running but still has to
    // compile, so CNameDisplay needs an operator==.
    VELT_SPREAD("CViewerDefs::Set_MarkerName", false, true, rules, Get_MarkerName, Set_MarkerName);
}

void CViewerDefs::Set_nNameSource(int32_t v, int32_t t)
{
    // Compares first, unlike Set_MarkerName: if type 1 already has v, type 5 is not written.
    static const auto rules = Groups({{1, 5}, {2}});
    VELT_SPREAD("CViewerDefs::Set_nNameSource", false, false, rules, Get_nNameSource, Set_nNameSource);
}

void CViewerDefs::Set_nLabelLayout(int32_t v, int32_t t)
{
    if (!ValidType(t, true, "CViewerDefs::Set_nLabelLayout"))
        return;
    // Written out by hand because the targets depend on the value as well as on the type. As in
    // the macro, an unchanged value ends the call early.
    if (SubviewOptions[size_t(t)].Get_nLabelLayout() == v || !Contains(kLabelGroup, t))
        return;
    for (int32_t x : kLabelGroup) {
        // Label layouts 6 and 4 do not suit every plot of the group; the contour cube takes all.
        if (x != PT_CONTOUR_CUBE) {
            // The skip holds for the edited type too: 6 requested for PT_BOX leaves PT_BOX as it
            // was, while the members that can take 6 receive it.
            if (v == 6 && (x == PT_1V || x == PT_PWD || x == PT_MNS || x == PT_BOX))
                continue;
            // Layout 4 reaches the whole group except PT_MAT, which keeps its present layout.
            if (v == 4 && x == PT_MAT)
                continue;
        }
        SubviewOptions[size_t(x)].Set_nLabelLayout(v);
    }
}

void CViewerDefs::Set_LabelName(const CNameDisplay& v, int32_t t)
{
    static const auto rules = Groups({kLabelGroup});
    // Both flags are true: an invalid type is reported, and the name is written to the six types
    // of the group without comparing first.
    VELT_SPREAD("CViewerDefs::Set_LabelName", true, true, rules, Get_LabelName, Set_LabelName);
}

void CViewerDefs::Set_nOrientation(int32_t v, int32_t t)
{
    // Same six types as the label name, but an orientation that t already has ends the call.
    static const auto rules = Groups({kLabelGroup});
    VELT_SPREAD("CViewerDefs::Set_nOrientation", true, false, rules, Get_nOrientation, Set_nOrientation);
}

void CViewerDefs::Set_bSGEnable(bool v, int32_t t)
{
    if (!ValidType(t, true, "CViewerDefs::Set_bSGEnable"))
        return;
    if (SubviewOptions[size_t(t)].Get_bSGEnable() == v)
        return;
    // These types never have the setting on. An edit of one writes false to all five whatever v
    // is, so asking for true on type 3 leaves 3, 4, 6, 9 and 10 at false.
    static const Types kOff{3, 4, 6, 9, 10};
    // The types of kSGGroup take v as given. A type in neither list, such as 12, changes nothing.
    if (Contains(kSGGroup, t)) {
        for (int32_t x : kSGGroup)
            SubviewOptions[size_t(x)].Set_bSGEnable(v);
    } else if (Contains(kOff, t)) {
        for (int32_t x : kOff)
            SubviewOptions[size_t(x)].Set_bSGEnable(false);
    }
}

void CViewerDefs::Set_bSGSepWithColor(bool v, int32_t t)
{
    if (!ValidType(t, true, "CViewerDefs::Set_bSGSepWithColor"))
        return;
    if (SubviewOptions[size_t(t)].Get_bSGSepWithColor() == v)
        return;
    // An edit of one of these four writes true to all of them, whatever v is: false requested for
    // type 0 leaves 0, 7, 8 and 11 at true.
    static const Types kColours{0, 7, 8, 11};
    // These three do have a choice and take v as given, as one group.
    static const Types kChoice{1, 2, 5};
    if (Contains(kColours, t)) {
        for (int32_t x : kColours)
            SubviewOptions[size_t(x)].Set_bSGSepWithColor(true);
    } else if (Contains(kChoice, t)) {
        for (int32_t x : kChoice)
            SubviewOptions[size_t(x)].Set_bSGSepWithColor(v);
    }
}

void CViewerDefs::Set_nSGGroupBy(int32_t v, int32_t t)
{
    // All seven types group by the same setting, so an edit of 11 also changes 0, 1, 2, 5, 7 and
    // 8.
    static const auto rules = Groups({kSGGroup});
    VELT_SPREAD("CViewerDefs::Set_nSGGroupBy", true, false, rules, Get_nSGGroupBy, Set_nSGGroupBy);
}

void CViewerDefs::Set_SGGroupVars(const std::string& v, int32_t t)
{
    // Written without comparing first, so the seven types hold the same variables after any edit
    // of one of them.
    static const auto rules = Groups({kSGGroup});
    VELT_SPREAD("CViewerDefs::Set_SGGroupVars", true, true, rules, Get_SGGroupVars, Set_SGGroupVars);
}

void CViewerDefs::Set_SGValOfVarGroup(int32_t nKind, int32_t nNumber, int32_t t)
{
    if (!ValidType(t, true, "CViewerDefs::Set_SGValOfVarGroup"))
        return;
    // Kind and number form one setting, which the macro with its single v cannot carry. The call
    // ends early only if both match; a new number under the same kind is still spread.
    const CSubOpt& own = SubviewOptions[size_t(t)];
    if (own.Get_SGValOfVarGroupKind() == nKind && own.Get_SGValOfVarGroupNumber() == nNumber)
        return;
    if (Contains(kSGGroup, t))
        for (int32_t x : kSGGroup)
            SubviewOptions[size_t(x)].Set_SGValOfVarGroup(nKind, nNumber);
}

void CViewerDefs::Set_nSGMarkerLayout(int32_t v, int32_t t)
{
    // Narrower than the other SG settings: 1 and 5 go together, 2 is alone, and types 0, 7, 8 and
    // 11 are not reached.
    static const auto rules = Groups({{1, 5}, {2}});
    VELT_SPREAD("CViewerDefs::Set_nSGMarkerLayout", false, false, rules, Get_nSGMarkerLayout,
                Set_nSGMarkerLayout);
}

void CViewerDefs::Set_SGValOfVarMarker(int32_t nKind, int32_t nNumber, int32_t t)
{
    if (!ValidType(t, true, "CViewerDefs::Set_SGValOfVarMarker"))
        return;
    // Handled like Set_SGValOfVarGroup, as a pair spread over kSGGroup. It therefore reaches 0, 7,
    // 8 and 11 as well, although Set_nSGMarkerLayout does not.
    const CSubOpt& own = SubviewOptions[size_t(t)];
    if (own.Get_SGValOfVarMarkerKind() == nKind && own.Get_SGValOfVarMarkerNumber() == nNumber)
        return;
    if (Contains(kSGGroup, t))
        for (int32_t x : kSGGroup)
            SubviewOptions[size_t(x)].Set_SGValOfVarMarker(nKind, nNumber);
}

// Makes a setter whose one group is all plot types. Each generated function has its own static
// rules, ignores an invalid type silently and does nothing if t already holds v.
#define VELT_ALL(name, getter, setter, type)                                                                 \
    void CViewerDefs::name(type v, int32_t t)                                                                \
    {                                                                                                        \
        static const auto rules = Groups({kAll});                                                            \
        VELT_SPREAD("CViewerDefs::" #name, false, false, rules, getter, setter);                             \
    }

// For these options the types agree after an edit that changes the value. They can still differ
// after a load, which reads each type's own directory without spreading.
VELT_ALL(Set_bShowPlotID, Get_bShowPlotID, Set_bShowPlotID, bool)
VELT_ALL(Set_bShowPlotStat, Get_bShowPlotStat, Set_bShowPlotStat, bool)
VELT_ALL(Set_bOutlierLimits, Get_bOutlierLimits, Set_bOutlierLimits, bool)
VELT_ALL(Set_bCalibration, Get_bCalibration, Set_bCalibration, bool)
VELT_ALL(Set_bValidation, Get_bValidation, Set_bValidation, bool)
VELT_ALL(Set_bXVariables, Get_bXVariables, Set_bXVariables, bool)
VELT_ALL(Set_bYVariables, Get_bYVariables, Set_bYVariables, bool)
VELT_ALL(Set_nVariance, Get_nVariance, Set_nVariance, int32_t)
VELT_ALL(Set_nResiduals, Get_nResiduals, Set_nResiduals, int32_t)
VELT_ALL(Set_nDrawLineStyle, Get_nDrawLineStyle, Set_nDrawLineStyle, int32_t)
VELT_ALL(Set_nXVarMode, Get_nXVarMode, Set_nXVarMode, int32_t)

#undef VELT_ALL

void CViewerDefs::Set_bRegressionLine(bool v, int32_t t)
{
    // Type 1 is both the one trigger and the one target, so the value does not spread and other
    // types ignore the call.
    static const auto rules = Groups({{1}});
    VELT_SPREAD("CViewerDefs::Set_bRegressionLine", false, false, rules, Get_bRegressionLine,
                Set_bRegressionLine);
}

void CViewerDefs::Set_bTargetLine(bool v, int32_t t)
{
    // Limited to type 1 in the same way as the regression line.
    static const auto rules = Groups({{1}});
    VELT_SPREAD("CViewerDefs::Set_bTargetLine", false, false, rules, Get_bTargetLine, Set_bTargetLine);
}

void CViewerDefs::Set_bAbsAlignment(bool v, int32_t t)
{
    // Seven types share this setting. An invalid type is reported, while a valid one outside the
    // list, such as 2 or 5, is passed over without a report.
    static const auto rules = Groups({{0, 1, 3, 4, 6, 7, 8}});
    VELT_SPREAD("CViewerDefs::Set_bAbsAlignment", true, false, rules, Get_bAbsAlignment, Set_bAbsAlignment);
}

#undef VELT_SPREAD
