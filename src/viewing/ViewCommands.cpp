/*
 * Decides which viewer commands are offered, enabled and marked. ViewCommandState copies what the
 * rules need from the view, its pane and its document into one plain state; the rules are small
 * functions that read nothing but that state. ViewCommands ties a command id to its menu place,
 * viewer kinds, enabling rule and mark, and the lookups at the end find the row and run its rule.
 * A state describes the moment it was taken, so it must be taken again after the pane changes.
 */
#include "viewing/ViewCommands.h"

#include "base/Codes.h"
#include "plotting/Plot.h"
#include "plotting/PlotTypes.h"
#include "plotting/SubView.h"
#include "results/ResData.h"
#include "viewer/PreViewerDoc.h"
#include "viewer/ViewerDoc.h"
#include "viewing/ScalingRules.h"
#include "viewing/ViewerView.h"

#include <filesystem>

namespace {

using S = SViewCommandState;

// Always and Never serve the rows that depend on no state. The lookups call pEnabled without a
// null test, so a row must name a rule even when there is nothing to test.
bool Always(const S&)
{
    return true;
}
bool Never(const S&)
{
    return false;
}
bool HasPlot(const S& s)
{
    return s.bHasPlot;
}
bool PlotGraphical(const S& s)
{
    return s.bHasPlot && s.bGraphical;
}
/// A response surface shown as a table can be neither printed nor copied.
bool PrintOrCopy(const S& s)
{
    // Only plot id 53 is held back as a table; other plots shown numerically pass. Cut follows
    // this rule too.
    return s.bHasPlot && !(s.nPlotID == 53 && !s.bGraphical);
}
bool CopyAll(const S& s)
{
    return s.nPane > 0 && s.bHasPlot && s.bGraphical;
}
bool Options(const S& s)
{
    // The comparison takes in every type value from PT_NUM_ANOVA to PT_NUM_CROSSCORR, so a new
    // type numbered between them loses Options as well.
    return s.bHasPlot && s.bGraphical &&
           !(s.nFirstPlotType >= PT_NUM_ANOVA && s.nFirstPlotType <= PT_NUM_CROSSCORR);
}
bool BothRepresentations(const S& s)
{
    // A pane with just one representation has nothing to switch to, so neither Graphical nor
    // Numerical is enabled. allowed[2] here already includes the test for the pane's table.
    return s.allowed[1] && s.allowed[2];
}
bool IsGraphical(const S& s)
{
    // The exact opposite of IsNumerical, so one of the two radio items is marked at any time, even
    // when both are disabled.
    return s.bGraphical;
}
bool IsNumerical(const S& s)
{
    return !s.bGraphical;
}
bool NotAutoScaled(const S& s)
{
    return s.bHasPlot && !s.bAutoScaled;
}
bool OutlierLimits(const S& s)
{
    return s.bOutlierLimits;
}
bool GeneralViewer(const S& s)
{
    // The whole rule of the Plot menu's commands, and the first condition of AddPlot.
    return s.nDocType == PM_GENERAL;
}
/// A further line, 2-D or 3-D scatter plot on the general viewer's pane.
bool AddPlot(const S& s)
{
    // Tested as a range of type values, so the order of the constants between PT_1V and PT_3V
    // matters.
    return GeneralViewer(s) && s.bHasPlot && s.nFirstPlotType >= PT_1V && s.nFirstPlotType <= PT_3V;
}
/// A three-dimensional scatter plot splits into its projections on panes 3 to 6.
bool Projected(const S& s)
{
    return s.allowed[14] && s.nFirstPlotType == PT_3V;
}
/// Draw items go on a graphical pane that allows them.
bool DrawItems(const S& s)
{
    return s.bHasPlot && s.bGraphical && s.allowed[20];
}
bool SelectedDrawItem(const S& s)
{
    return DrawItems(s) && s.bSelectedDrawItem;
}
// A separate function arises for each code, so the table can hold plain function pointers without
// carrying the code along. N must be a code that ViewCommandState copies; 3, 11 and 13 are not
// among them.
template <int N>
bool Allowed(const S& s)
{
    return s.allowed[N];
}
// Used by marking commands on the Edit menu, which are disabled while the pane shows its numbers
// even if the pane permits marking.
template <int N>
bool AllowedGraphical(const S& s)
{
    return s.allowed[N] && s.bGraphical;
}
bool Outliers(const S& s)
{
    return s.nDocType == PM_PREDEFINED && s.bObjectWarnings && s.allowed[18] && s.bGraphical;
}
/// The Task commands that work from the pane's marking.
bool MarkingTask(const S& s)
{
    // Asks for a plot and permission 15 but not for a graphical pane, so the Task commands stay
    // enabled when the pane shows its table.
    return s.nDocType == PM_PREDEFINED && s.bHasPlot && s.allowed[15];
}
/// Passification applies to the X-variables of PCA, PLS and PCR results shown in a variable pane.
bool PassifyTask(const S& s)
{
    // A pane counts as a variable pane here simply by not having a sample plot; the plot itself is
    // already assured by MarkingTask.
    return MarkingTask(s) && !s.bSamplePlot &&
           (s.nFTC == 1011 || s.nFTC == 1041 || s.nFTC == 1042 || s.nFTC == 1043);
}
bool ObjectWarnings(const S& s)
{
    return s.nDocType == PM_PREDEFINED && s.bObjectWarnings;
}
bool WarningBarMarked(const S& s)
{
    // The bar's own flag is not enough: without object warnings the item is unmarked as well as
    // disabled.
    return ObjectWarnings(s) && s.bWarnBarShown;
}
bool CurveResolution(const S& s)
{
    return s.nDocType == PM_PREDEFINED && s.nFTC == FTC_RES_MCR;
}
bool ResultViewer(const S& s)
{
    return s.nDocType == PM_PREDEFINED;
}
bool RawDataOpen(const S& s)
{
    return s.bRawDataOpen;
}
bool IdentBarShown(const S& s)
{
    return s.bIdentBarShown;
}
template <int Id>
bool ExportOffered(const S& s)
{
    // bMainXOnly is true when the result's X-variable count equals its main X-variable count. With
    // 12 against 10 no export format is offered, whatever the result type.
    if (s.nDocType != PM_PREDEFINED || !s.bMainXOnly)
        return false;
    return ExportFormatOffered(Id, s.nFTC);
}
// SwitchEnabled and SwitchMarked ask SwitchUI about the same s.sw, so both answers come from one
// reading of the pane. A new switch row has to name its id in both template arguments as well as
// in the row.
template <int Id>
bool SwitchEnabled(const S& s)
{
    return SwitchUI(Id, s.sw).bEnabled;
}
template <int Id>
bool SwitchMarked(const S& s)
{
    return SwitchUI(Id, s.sw).bMarked;
}

/// Whether the result has object warnings, without reading them.
bool HasObjectWarnings(CViewerDoc& doc)
{
    // A document of another class, or one without a result, has no object warnings.
    auto* pre = dynamic_cast<CPreViewerDoc*>(&doc);
    CResData* r = pre ? pre->GetResult() : nullptr;
    if (!r)
        return false;
    // Warnings already in memory are counted. Otherwise a regular file under the result's warning
    // file name is taken as a yes, so the answer may change once the file is read and turns out to
    // hold none.
    if (r->GetWarningsInMemory())
        return r->GetNumObjWarnings() > 0;
    const std::string s = r->GetObjWarnFileName();
    std::error_code ec;
    // With the error code given, a path that cannot be examined yields false instead of throwing,
    // which matters for a test run merely to enable a menu item.
    return !s.empty() && std::filesystem::is_regular_file(s, ec);
}

} // namespace

bool ExportFormatOffered(int32_t nId, int32_t nFTC)
{
    // The three groups overlap by format: a PCA result gets ASCII-MOD, V5 and Tracker, an MLR
    // result gets ASCII-MOD, NSAS and Vision, and the PLS and PCR results get all five. Any other
    // result type gets none.
    const bool pca = nFTC == FTC_RES_PCA, mlr = nFTC == FTC_RES_MLR,
               reg = nFTC == FTC_RES_PLS1 || nFTC == FTC_RES_PLS2 || nFTC == FTC_RES_PCR;
    switch (nId) {
    case ID_EXPORT_ASCIIMOD:
        return pca || mlr || reg;
    case ID_EXPORT_V5:
    case ID_EXPORT_TRACKER:
        return pca || reg;
    case ID_EXPORT_NSAS:
    case ID_EXPORT_VISION:
        return mlr || reg;
    default:
        return false;
    }
}

// Gathers the state for one pane. It does not fill bWarnBarShown, bRawDataOpen or bIdentBarShown,
// which belong to the window around the view; the marks of those three items rest on whoever holds
// the state after this.
SViewCommandState ViewCommandState(const CViewerView& view)
{
    SViewCommandState s;
    s.nDocType = view.GetDocument().GetDocType();
    s.nPane = view.GetSubViewNo();
    CSubView* p = view.GetSubView();
    // Without a pane only the document type and pane number are known. Commands that depend on the
    // document alone, such as those of the Plot menu, can still be judged.
    if (!p)
        return s;
    s.bHasPlot = p->HasPlot();
    s.bGraphical = p->m_State.m_bGraphic;
    s.nPlotID = p->GetPlotID();
    // The first plot is asked for only when there is one; -1 stands for no plot in the rules that
    // compare types.
    s.nFirstPlotType = s.bHasPlot ? p->GetFirstPlot()->m_nPlotType : -1;
    s.bAutoScaled = p->IsAutoScaled();
    s.bOutlierLimits = p->GetSubOpt().Get_bOutlierLimits();
    s.bSelectedDrawItem = p->SelectedDrawing() != nullptr;
    // The pane's plain permissions come first, each stored under its own code. Codes 6, 7 and 2
    // are narrowed further down, so those steps must stay after this loop or it would overwrite
    // them.
    for (int32_t code : {1, 2, 4, 5, 6, 7, 8, 9, 10, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22})
        s.allowed[static_cast<size_t>(code)] = p->IsAllowed(code);
    // A range without width or beyond the numbers is not zoomed.
    s.allowed[6] = s.allowed[6] && CanZoomPane(*p, true);
    // The permission is tested first, so CanZoomPane runs only for a pane that permits the zoom,
    // and it can withdraw the permission but not grant it.
    s.allowed[7] = s.allowed[7] && CanZoomPane(*p, false);
    auto* pre = dynamic_cast<const CPreViewerDoc*>(&view.GetDocument());
    // Both the document type and the class must fit before result data is read. Otherwise nFTC and
    // bMainXOnly keep their defaults and the rules for exports and passifying refuse.
    if (s.nDocType == PM_PREDEFINED && pre) {
        s.bObjectWarnings = HasObjectWarnings(view.GetDocument());
        s.nFTC = pre->GetFTC();
        // The result may be absent, in which case bMainXOnly keeps its default.
        if (const CResData* r = pre->GetResult())
            s.bMainXOnly = r->GetNumXVar() == r->GetNumMainXVar();
    }
    // The switches get their own short description of the document. Its nFTC is set whenever the
    // class fits, whereas s.nFTC also needs the document type.
    SSwitchDoc sd;
    sd.bResultViewer = s.nDocType == PM_PREDEFINED;
    sd.nFTC = pre ? pre->GetFTC() : 0;
    s.bSamplePlot = s.bHasPlot && p->HasSamplePlot();
    // Wraps the pane for SwitchStateOf, which works out enabling and marking for all the switch
    // commands once, instead of for each menu item.
    CSubViewSwitchPane sp(*p);
    s.sw = SwitchStateOf(sp, sd);
    // The numeric display needs the pane's table.
    s.allowed[2] = s.allowed[2] && p->m_pNumLayout != nullptr;
    return s;
}

const std::vector<SViewCommand>& ViewCommands()
{
    using E = EMark;
    // Built at the first call and never changed, so references and pointers into it stay valid
    // until the program ends. A row holds the id, menu path, caption with its shortcut after the
    // tab, viewer kinds, enabling rule and, where used, the mark's style and its rule. Rows with
    // empty path and caption and 0 for the viewer kinds have no menu place but can still be looked
    // up by id. An id listed twice would be answered by its first row.
    static const std::vector<SViewCommand> table = {
        // File
        {ID_VIEW_SAVE_PLOT, "&File", "Save Plot...", VM_RGD, &PlotGraphical, true},
        {973, "&File", "&Save Plot...", VM_C, &PlotGraphical, true},
        {ID_EXPORT_ASCIIMOD, "&File/&Export Model", "&ASCII-MOD...", VM_R, &ExportOffered<ID_EXPORT_ASCIIMOD>,
         true},
        {ID_EXPORT_V5, "&File/&Export Model", "&V5 Model...", VM_R, &ExportOffered<ID_EXPORT_V5>, true},
        {ID_EXPORT_NSAS, "&File/&Export Model", "&NSAS...", VM_R, &ExportOffered<ID_EXPORT_NSAS>, true},
        {ID_EXPORT_VISION, "&File/&Export Model", "&Vision...", VM_R, &ExportOffered<ID_EXPORT_VISION>, true},
        {ID_EXPORT_TRACKER, "&File/&Export Model", "&Tracker...", VM_R, &ExportOffered<ID_EXPORT_TRACKER>,
         true},
        {ID_VIEW_PRINT, "&File", "&Print...\tCtrl+P", VM_ALL, &PrintOrCopy, true},
        {ID_VIEW_PRINT_DIRECT, "", "", 0, &PrintOrCopy, true},
        {ID_VIEW_PRINT_PREVIEW, "&File", "Print Pre&view...", VM_RGD, &PrintOrCopy, true},
        // Edit
        {ID_VIEW_CUT, "&Edit", "Cu&t\tCtrl+X", VM_ALL, &PrintOrCopy, true},
        {ID_VIEW_COPY, "&Edit", "&Copy\tCtrl+C", VM_ALL, &PrintOrCopy, true},
        {ID_VIEW_COPY_ALL, "&Edit", "Cop&y All", VM_ALL, &CopyAll, true},
        {ID_VIEW_CLEAR, "&Edit", "C&lear", VM_ALL, &HasPlot, true},
        {42403, "&Edit", "&Add Plot...\tCtrl+A", VM_G, &AddPlot, true},
        {ID_VIEW_OPTIONS, "&Edit", "&Options...\tCtrl+L", VM_ALL, &Options, true},
        {42409, "&Edit/Insert &Draw Item", "&Line", VM_ALL, &DrawItems, true},
        {42411, "&Edit/Insert &Draw Item", "&Text", VM_ALL, &DrawItems, true},
        {42407, "", "", 0, &Never},
        {42408, "", "", 0, &Never},
        {42410, "", "", 0, &Never},
        {42412, "&Edit", "&Delete Item", VM_ALL, &SelectedDrawItem, true},
        {42413, "&Edit", "Item &Properties...", VM_ALL, &SelectedDrawItem, true},
        {42415, "&Edit/&Mark", "&Outliers Only", VM_R | VM_C, &Outliers, true},
        {42419, "&Edit/&Mark", "&Test Samples Only\tCtrl+T", VM_R | VM_C, &AllowedGraphical<16>, true},
        {42420, "&Edit/&Mark", "&Evenly Distributed Samples Only...", VM_R | VM_C, &AllowedGraphical<17>,
         true},
        {42421, "&Edit/&Mark", "Significant X-Variables Only", VM_R | VM_C, &AllowedGraphical<19>, true},
        {42416, "&Edit/&Mark", "With &Rectangle", VM_R | VM_C, &AllowedGraphical<15>, true},
        {42418, "&Edit/&Mark", "O&ne By One\tCtrl+M", VM_R | VM_C, &AllowedGraphical<15>, true},
        {42422, "&Edit/&Mark", "&Unmark All\tCtrl+U", VM_R | VM_C, &AllowedGraphical<15>, true},
        {42426, "&Edit/&Mark", "Reverse &Marking", VM_R | VM_C, &AllowedGraphical<15>, true},
        {42423, "&Edit", "Select &Bars...", VM_RGD | VM_C, &Allowed<12>, true},
        // View
        {ID_VIEW_GRAPHICAL, "&View", "&Graphical\tCtrl+G", VM_ALL, &BothRepresentations, true, E::Radio,
         &IsGraphical},
        {ID_VIEW_NUMERICAL, "&View", "&Numerical\tCtrl+D", VM_ALL, &BothRepresentations, true, E::Radio,
         &IsNumerical},
        {42502, "&View", "&Autoscale\tCtrl+H", VM_RGD | VM_C, &NotAutoScaled, true},
        {42503, "&View/&Scaling", "&Min/Max...", VM_ALL, &Allowed<4>, true},
        {42504, "&View/&Scaling", "&Frame", VM_ALL, &Allowed<5>, true},
        {42525, "&View/&Scaling", "&Exact Min/Max...", VM_ALL, &Allowed<21>, true},
        {42526, "&View/&Scaling", "E&xact Frame", VM_ALL, &Allowed<22>, true},
        {42505, "&View", "Zoom In\t+", VM_RGD | VM_C, &Allowed<6>, true},
        {42506, "&View", "Zoom Out\t-", VM_RGD | VM_C, &Allowed<7>, true},
        {42507, "&View", "&Rotate", VM_ALL, &Allowed<8>, true},
        {42508, "&View/&Viewpoint", "&Change", VM_ALL, &Allowed<9>, true},
        {42509, "&View/&Viewpoint", "&Reset", VM_ALL, &Allowed<10>, true},
        {42705, "&View", "&Projected", VM_R | VM_G, &Projected, true},
        {42510, "&View", "Plot &ID", VM_RGD | VM_C, &SwitchEnabled<42510>, true, E::Check,
         &SwitchMarked<42510>},
        {42524, "&View", "Plo&t Statistics", VM_RGD | VM_C, &SwitchEnabled<42524>, true, E::Check,
         &SwitchMarked<42524>},
        {42511, "", "", 0, &Always, true, E::Check, &OutlierLimits},
        {42512, "&View/Trend &Lines", "&Regression Line\tCtrl+E", VM_ALL, &SwitchEnabled<42512>, true,
         E::Check, &SwitchMarked<42512>},
        {42513, "&View/Trend &Lines", "&Target Line", VM_ALL, &SwitchEnabled<42513>, true, E::Check,
         &SwitchMarked<42513>},
        {42429, "&View", "Hotelling T2 Ellipse", VM_R | VM_C, &SwitchEnabled<42429>, true, E::Check,
         &SwitchMarked<42429>},
        {42427, "&View/&Uncertainty Test", "Stability Plot", VM_R | VM_C, &SwitchEnabled<42427>, true,
         E::Check, &SwitchMarked<42427>},
        {42428, "&View/&Uncertainty Test", "Uncertainty Limits", VM_R | VM_C, &SwitchEnabled<42428>, true,
         E::Check, &SwitchMarked<42428>},
        {42430, "&View", "Correlation Loadings", VM_R | VM_C, &SwitchEnabled<42430>, true, E::Check,
         &SwitchMarked<42430>},
        {42514, "&View/&Source", "&Calibration", VM_R, &SwitchEnabled<42514>, true, E::Check,
         &SwitchMarked<42514>},
        {42515, "&View/&Source", "&Validation", VM_R, &SwitchEnabled<42515>, true, E::Check,
         &SwitchMarked<42515>},
        {42516, "&View/&Source", "&X-variables", VM_R, &SwitchEnabled<42516>, true, E::Check,
         &SwitchMarked<42516>},
        {42517, "&View/&Source", "&Y-variables", VM_R, &SwitchEnabled<42517>, true, E::Check,
         &SwitchMarked<42517>},
        {42527, "", "", 0, &SwitchEnabled<42527>, true, E::Check, &SwitchMarked<42527>},
        {42534, "", "", 0, &SwitchEnabled<42534>, true, E::Check, &SwitchMarked<42534>},
        {42518, "&View/&Source", "&Explained Variance", VM_R, &SwitchEnabled<42518>, true, E::Radio,
         &SwitchMarked<42518>},
        {42519, "&View/&Source", "&Residual Variance", VM_R, &SwitchEnabled<42519>, true, E::Radio,
         &SwitchMarked<42519>},
        {42520, "&View/&Source", "Y-residuals", VM_R, &SwitchEnabled<42520>, true, E::Radio,
         &SwitchMarked<42520>},
        {42521, "&View/&Source", "Studentized Residuals", VM_R, &SwitchEnabled<42521>, true, E::Radio,
         &SwitchMarked<42521>},
        {42531, "&View/&Source", "P&revious Vertical PC", VM_R, &HasPlot},
        {42530, "&View/&Source", "N&ext Vertical PC", VM_R, &HasPlot},
        {42532, "&View/&Source", "&Back to First PC", VM_R, &HasPlot},
        {42528, "&View/&Source", "&Previous Horizontal PC", VM_R, &HasPlot},
        {42529, "&View/&Source", "&Next Horizontal PC", VM_R, &HasPlot},
        {ID_VIEW_RAW_DATA, "&View", "Raw &Data", VM_R, &ResultViewer, true, E::Check, &RawDataOpen},
        {ID_VIEW_OUTLIER_LIST, "&View", "Outlier &List...", VM_R, &ObjectWarnings, true},
        {ID_VIEW_MCR_LIST, "&View", "MCR Message List...", VM_R, &CurveResolution, true},
        {59392, "&View", "T&oolbars...", VM_RGD, &Always, true},
        // Plot (general viewer)
        {42630, "&Plot", "&Line...", VM_G, &GeneralViewer, true},
        {42631, "&Plot", "&2D Scatter...", VM_G, &GeneralViewer, true},
        {42632, "&Plot", "&3D Scatter...", VM_G, &GeneralViewer, true},
        {42633, "&Plot", "&Histogram...", VM_G, &GeneralViewer, true},
        {42638, "&Plot", "&Matrix...", VM_G, &GeneralViewer, true},
        {42634, "&Plot", "&Normal Probability...", VM_G, &GeneralViewer, true},
        // Task (result viewer)
        {42700, "&Task", "&Recalculate With Marked...", VM_R, &MarkingTask, true},
        {42701, "&Task", "Recalculate With&out Marked...", VM_R, &MarkingTask, true},
        {970, "&Task", "Recalculate With &Passified Marked...", VM_R, &PassifyTask, true},
        {971, "&Task", "Recalculate With Passified U&nMarked...", VM_R, &PassifyTask, true},
        {42702, "&Task", "Extract Data &From Marked...", VM_R, &MarkingTask, true},
        {42703, "&Task", "Extract Data From &Unmarked...", VM_R, &MarkingTask, true},
        // Window and help
        {ID_VIEW_FULL_SCREEN, "&Window", "&Full Screen\tCtrl+F", VM_RGD | VM_C, &HasPlot, true},
        {ID_WINDOW_IDENTIFICATION, "&Window", "&Identification", VM_R | VM_G, &Always, true, E::Check,
         &IdentBarShown},
        {ID_WINDOW_WARNING_LIST, "&Window", "&Warning List", VM_R, &ObjectWarnings, true, E::Check,
         &WarningBarMarked},
        {ID_VIEW_WHATS_THIS, "", "&What's This?", VM_C, &HasPlot, true},
    };
    return table;
}

// A plain search from the top. The pointer refers into the static table, so the caller must not
// delete it, and null means the id is no view command.
const SViewCommand* FindViewCommand(int32_t nId)
{
    for (const SViewCommand& c : ViewCommands())
        if (c.nId == nId)
            return &c;
    return nullptr;
}

// Gives the rule's bare answer without regard to bBuilt, whereas IsViewCommandEnabled also wants
// that flag. The two can therefore differ for one id and the same state. An unknown id gives false
// in both.
bool ViewCommandRule(int32_t nId, const SViewCommandState& s)
{
    const SViewCommand* c = FindViewCommand(nId);
    return c && c->pEnabled(s);
}

bool IsViewCommandEnabled(int32_t nId, const SViewCommandState& s)
{
    const SViewCommand* c = FindViewCommand(nId);
    return c && c->bBuilt && c->pEnabled(s);
}

// Rows without a mark have no pMarked and give false. The mark does not depend on enabling: a pane
// that has only its numeric form keeps Numerical marked although the command is disabled.
bool IsViewCommandMarked(int32_t nId, const SViewCommandState& s)
{
    const SViewCommand* c = FindViewCommand(nId);
    return c && c->pMarked && c->pMarked(s);
}
