/*
 * Carries out the menu commands that switch what a pane shows, and works out how their menu items
 * look. For the menu, SwitchStateOf copies pane, options and document settings into a plain
 * snapshot, and SwitchUI and IsRadioSwitch decide from that snapshot alone. For a command,
 * RunSwitchCommand tries the overlay switches, then the data sources; these change the pane's
 * options, store many of the choices as the user's defaults for the plot type, and have plots
 * added, removed or rebuilt. The commands test their own conditions again instead of relying on
 * the menu state. CSubViewSwitchPane connects this logic to a real pane.
 */
#include "viewing/PaneSwitches.h"

#include "base/Assert.h"
#include "platform/UserHooks.h"
#include "plotting/AllowedCommands.h"
#include "plotting/DocData.h"
#include "plotting/Plot.h"
#include "plotting/PlotTypes.h"
#include "plotting/SubView.h"
#include "store/SubOpt.h"
#include "store/ViewerDefs.h"

namespace {

// Values compared with the document's nFTC. Only FTC_3W_PLS changes how a command runs; the other
// three affect menu states alone.
constexpr int32_t FTC_EFFECTS = 1020, FTC_RESPONSE_SURFACE = 1021, FTC_3W_PRED = 1032, FTC_3W_PLS = 1044;

// Position of a flag in the snapshot's flags and allows arrays, which SwitchStateOf fills and
// SwitchUI reads with the same index.
size_t Idx(EPaneFlag e)
{
    return static_cast<size_t>(e);
}

// Disabled, unmarked and decided: the last false says that the item's earlier state is not to be
// kept.
SSwitchUI Off()
{
    return {false, false, false};
}

/// Enabled and marked by one condition each.
SSwitchUI Simple(bool bEnabled, bool bMarked)
{
    return bEnabled ? SSwitchUI{true, bMarked, false} : Off();
}

// Closing step of most source commands. It must come after the plots were changed, because the
// header and the layout are made from what the pane then holds.
void Finish(ISwitchPane& p)
{
    p.SetupPlotHeader();
    p.ContentsChanged();
}

/// The check before a source command: a plot in a result viewer (the command returns early when
/// the check fails, also after "continue").
bool SourceCheck(ISwitchPane& p, const SSwitchDoc& doc, const char* sTag)
{
    return VCHECK_EXPR(p.HasPlot() && doc.bResultViewer, "HasPlot() && GetDocType() == PM_PREDEFINED", sTag);
}

// Writes both settings even when just one changed, so the defaults of plot type t match the pane's
// pair of options.
void DefaultsXY(CViewerDefs& defs, const CSubOpt& o, int32_t t)
{
    defs.Set_bXVariables(o.Get_bXVariables(), t);
    defs.Set_bYVariables(o.Get_bYVariables(), t);
}

/// Turns the X- or Y-variable source (e XVars or YVars) on or off, keeping the user's defaults, and
/// adds or removes its plots.
void ToggleVarSource(ISwitchPane& p, CViewerDefs& defs, int32_t t, ESource e)
{
    CSubOpt& o = p.Options();
    const bool bX = e == ESource::XVars;
    if (bX)
        o.Set_bXVariables(!o.Get_bXVariables());
    else
        o.Set_bYVariables(!o.Get_bYVariables());
    DefaultsXY(defs, o, t);
    // The option was flipped above, so true means that the source has just been switched on. The 0
    // for RemovePlots gets as far as RemoveXVarPlots for the X-variables; for the Y-variables the
    // adapter drops it.
    if (bX ? o.Get_bXVariables() : o.Get_bYVariables())
        p.AddPlots(e);
    else
        p.RemovePlots(e, 0);
}

/// Shows the X-variables (bToX) or the Y-variables alone, keeping the user's defaults, and swaps
/// the pane's plots to them.
void ShowXOrY(ISwitchPane& p, CViewerDefs& defs, int32_t t, bool bToX, bool bThreeWay)
{
    CSubOpt& o = p.Options();
    // The two options are set as opposites, whatever they were before, so exactly one source is on
    // when the plots are swapped.
    o.Set_bXVariables(bToX);
    o.Set_bYVariables(!bToX);
    DefaultsXY(defs, o, t);
    p.ToggleXYPlots(bToX, bThreeWay);
}

// Returns true only when the switch was carried out. False stands both for an id that is not
// handled here and for a switch that was refused. The four pane flags (42427 to 42430) are not
// written to the user's defaults, unlike the other overlay switches.
bool RunOverlay(int32_t nId, ISwitchPane& p, CViewerDefs& defs, CViewerSession* pSession, int32_t nActivePos)
{
    CSubOpt& o = p.Options();
    const int32_t t = p.PlotType();
    auto flagToggle = [&](EPaneFlag e, const char* sTag) {
        if (!VCHECK_EXPR(p.HasPlot() && p.Allows(e), "HasPlot() && Allow...", sTag))
            return false;
        // The flag is flipped before Rebuild, so the pane's update runs with the new value.
        // Callers then copy it back with GetFlag instead of flipping their option separately.
        p.SetFlag(e, !p.GetFlag(e));
        p.Rebuild(e);
        return true;
    };
    switch (nId) {
    case 42510:
        if (!p.HasPlot())
            return false;
        o.Set_bShowPlotID(!o.Get_bShowPlotID());
        defs.Set_bShowPlotID(o.Get_bShowPlotID(), t);
        return true;
    case 42524:
        if (!p.HasPlot())
            return false;
        o.Set_bShowPlotStat(!o.Get_bShowPlotStat());
        defs.Set_bShowPlotStat(o.Get_bShowPlotStat(), t);
        return true;
    case 42511:
        // Works without a plot too. The plot type is then -1, so the range test keeps it from
        // being used as an index into the defaults, and just the pane's option changes.
        o.Set_bOutlierLimits(!o.Get_bOutlierLimits());
        if (t >= 0 && t < NUM_PLOT_TYPES)
            defs.Set_bOutlierLimits(o.Get_bOutlierLimits(), t);
        return true;
    case 42512:
    case 42513: {
        const bool bReg = nId == 42512;
        if (!VCHECK_EXPR(p.HasPlot() && t == PT_2V, "HasPlot() && PT_2V",
                         bReg ? "CViewerView::OnViewRegressionLine" : "CViewerView::OnViewTargetLine"))
            return false;
        if (bReg) {
            o.Set_bRegressionLine(!o.Get_bRegressionLine());
            defs.Set_bRegressionLine(o.Get_bRegressionLine(), t);
        } else {
            o.Set_bTargetLine(!o.Get_bTargetLine());
            defs.Set_bTargetLine(o.Get_bTargetLine(), t);
        }
        return true;
    }
    case 42429:
        if (!flagToggle(EPaneFlag::HotEllipse, "CViewerView::OnViewHotellingT2Ellipse"))
            return false;
        o.Set_bHotEllipse(p.GetFlag(EPaneFlag::HotEllipse));
        return true;
    case 42427:
        if (!flagToggle(EPaneFlag::JKSegments, "CViewerView::OnViewJackKnifeSegments"))
            return false;
        p.UpdateSiblings(1);
        o.Set_bJackKnifeSegments(p.GetFlag(EPaneFlag::JKSegments));
        return true;
    case 42428:
        if (!flagToggle(EPaneFlag::JKLimits, "CViewerView::OnViewJackKnifeLimits"))
            return false;
        p.UpdateSiblings(1);
        return true;
    case 42430:
        if (!flagToggle(EPaneFlag::CorrLoadings, "CViewerView::OnViewCorrelationLoadings"))
            return false;
        o.Set_bCorrLoadings(p.GetFlag(EPaneFlag::CorrLoadings));
        // The session is optional. When there is one, it is told the new value under the active
        // position before the sibling panes are updated.
        if (pSession)
            pSession->SetCorrLoadings(nActivePos, p.GetFlag(EPaneFlag::CorrLoadings));
        p.UpdateSiblings(1);
        return true;
    default:
        return false;
    }
}

/// Adds (bShow) or removes the primary (n 1) or secondary (n 2) X-variable plots with their flag.
void ShowXPlots(ISwitchPane& p, int32_t n, bool bShow)
{
    // AddPlots is not told which X set is meant, so the flag has to be set before the call.
    // RemovePlots gets n directly.
    p.SetP(n, bShow);
    if (bShow)
        p.AddPlots(ESource::XVars);
    else
        p.RemovePlots(ESource::XVars, n);
}

// Runs the command for the primary X set. The outcome depends on the X mode, on whether the
// Y-variables are on and on which X sets are shown. These are read once at the start, so bP1 and
// bP2 keep describing the pane as it was before the command. RunSource calls this only with the
// Y-variables on or the secondary set shown, so removing the primary set still leaves another
// source.
bool RunX1(ISwitchPane& p, CViewerDefs& defs, bool bToggle)
{
    CSubOpt& o = p.Options();
    const int32_t t = p.PlotType();
    const int32_t mode = o.Get_nXVarMode();
    const bool bY = o.Get_bYVariables(), bP1 = p.GetP(1), bP2 = p.GetP(2);
    if (!bToggle) {
        // As a radio item: choosing the mode that is already active changes nothing. Otherwise the
        // mode, options and flags are all set before the plots are swapped.
        if (mode != 1) {
            o.Set_nXVarMode(1);
            o.Set_bXVariables(true);
            o.Set_bYVariables(false);
            p.SetP(1, true);
            p.SetP(2, false);
            DefaultsXY(defs, o, t);
            p.ToggleXYPlots(true, true);
        }
        return true;
    }
    // Y-variables off, mode not 2. Example: in mode 1 with both X sets shown, the mode first
    // becomes 0, so the test below fails, the primary plots are removed and the mode ends as 2,
    // for the secondary set that remains.
    if (mode != 2 && !bY) {
        o.Set_nXVarMode(mode == 1 ? 0 : 1);
        o.Set_bXVariables(!o.Get_bXVariables());
        DefaultsXY(defs, o, t);
        if (o.Get_nXVarMode() == 1 && !bP1) {
            ShowXPlots(p, 1, true);
        } else {
            ShowXPlots(p, 1, false);
            o.Set_nXVarMode(2);
        }
    } else if (bP2 && !bY) {
        o.Set_nXVarMode(mode == 1 ? 0 : 1);
        o.Set_bXVariables(!o.Get_bXVariables());
        defs.Set_bXVariables(o.Get_bXVariables(), t);
        // The start was mode 2 with the secondary set shown. If the primary set was shown as well,
        // it goes and the mode returns to 2; if not, it is added beside the secondary set and the
        // mode stays 1.
        if (bP1 && bP2) {
            ShowXPlots(p, 1, false);
            o.Set_nXVarMode(2);
        } else {
            ShowXPlots(p, 1, true);
        }
    } else if (bP1 && !bP2 && bY) {
        // The primary set is the only X set beside the Y-variables, so once it is gone no X source
        // is left: the mode drops to 0 and the X option is cleared.
        ShowXPlots(p, 1, false);
        o.Set_nXVarMode(0);
        o.Set_bXVariables(false);
        DefaultsXY(defs, o, t);
    } else if (!bP1 && !bP2 && bY) {
        o.Set_bXVariables(!o.Get_bXVariables());
        DefaultsXY(defs, o, t);
        // Only the Y-variables are shown so far. The primary flag and the mode are set before
        // AddPlots, which takes no argument for the X set.
        p.SetP(1, true);
        o.Set_nXVarMode(1);
        p.AddPlots(ESource::XVars);
    }
    return true;
}

// Counterpart of RunX1 for the secondary X set. RunSource lets it run only with the Y-variables on
// or the primary set shown.
bool RunX2(ISwitchPane& p, CViewerDefs& defs, bool bToggle)
{
    CSubOpt& o = p.Options();
    const int32_t t = p.PlotType();
    const int32_t mode = o.Get_nXVarMode();
    const bool bY = o.Get_bYVariables(), bP1 = p.GetP(1), bP2 = p.GetP(2);
    if (!bToggle) {
        if (mode != 2) {
            p.SetP(2, true);
            o.Set_nXVarMode(2);
            o.Set_bXVariables(true);
            o.Set_bYVariables(false);
            p.SetP(1, false);
            DefaultsXY(defs, o, t);
            p.ToggleXYPlots(true, true);
        }
        return true;
    }
    if (mode != 1) {
        // Example: with the Y-variables on, no X set shown and mode 0, the mode becomes 2, the X
        // option turns on and the secondary plots are added. Running the command again takes the
        // mode from 2 to 0, turns the X option off and removes them.
        o.Set_nXVarMode(mode == 2 ? 0 : 2);
        o.Set_bXVariables(!o.Get_bXVariables());
        DefaultsXY(defs, o, t);
        if (o.Get_nXVarMode() == 2 && !bP1 && !bP2) {
            ShowXPlots(p, 2, true);
        } else {
            ShowXPlots(p, 2, false);
        }
    } else if (!bY && bP1) {
        o.Set_bXVariables(!o.Get_bXVariables());
        DefaultsXY(defs, o, t);
        // bP1 is already known to be true here, so the test comes down to whether the secondary
        // set is missing. The mode stays 1 either way, since the primary set remains shown.
        if (!bP1 || !bP2) {
            p.SetSecondaryXFlag();
            ShowXPlots(p, 2, true);
        } else {
            ShowXPlots(p, 2, false);
        }
    }
    return true;
}

// Runs the commands that choose which data the pane plots. Tests for a source that must stay on
// come before SourceCheck, so a switch refused for that reason returns without reaching the check.
bool RunSource(int32_t nId, ISwitchPane& p, SSwitchDoc& doc, CViewerDefs& defs)
{
    CSubOpt& o = p.Options();
    const int32_t t = p.PlotType();
    const bool bToggle = p.IsAllowed(CMD_SOURCE_XY_TOGETHER);
    switch (nId) {
    case 42514: {
        // Calibration can be switched only while validation is on, and validation only while
        // calibration is on. Neither command can therefore turn off the last of the two.
        if (!o.Get_bValidation())
            return false;
        if (!SourceCheck(p, doc, "CViewerView::OnViewSourceCalibration"))
            return false;
        o.Set_bCalibration(!o.Get_bCalibration());
        defs.Set_bCalibration(o.Get_bCalibration(), t);
        // The document may also want to know whether calibration is shown; a null pointer means
        // that it does not.
        if (doc.pbCalShown)
            *doc.pbCalShown = o.Get_bCalibration();
        if (o.Get_bCalibration())
            p.AddPlots(ESource::Calibration);
        else
            p.RemovePlots(ESource::Calibration, 0);
        // Removing the calibration plots can leave the pane without any plot. The user then gets a
        // message in place of a new header, and the contents are refreshed in both cases.
        if (p.HasPlot())
            p.SetupPlotHeader();
        else
            plat::Hooks().MessageBox("All elements are missing", plat::MB_OK, 0);
        p.ContentsChanged();
        return true;
    }
    case 42515: {
        if (!o.Get_bCalibration())
            return false;
        if (!SourceCheck(p, doc, "CViewerView::OnViewSourceValidation"))
            return false;
        o.Set_bValidation(!o.Get_bValidation());
        defs.Set_bValidation(o.Get_bValidation(), t);
        if (doc.pbValShown)
            *doc.pbValShown = o.Get_bValidation();
        if (o.Get_bValidation()) {
            // For this one combination of matrices, plot and validation method the message
            // replaces the adding of plots. The option, the default and the document's flag have
            // been written by then.
            if (p.VectorMatrix(1) == 46 && p.VectorMatrix(2) == 50 && p.PlotID() == 27 &&
                p.ValidationMethod() == 2)
                plat::Hooks().MessageBox("Validation Samples are Missing", plat::MB_OK, 0);
            else
                p.AddPlots(ESource::Validation);
        } else {
            p.RemovePlots(ESource::Validation, 0);
        }
        Finish(p);
        return true;
    }
    case 42516:
        if (!o.Get_bYVariables())
            return false;
        if (!SourceCheck(p, doc, "CViewerView::OnViewSourceXVariables"))
            return false;
        // With X and Y allowed together this is a toggle. Otherwise it is a choice of one, and
        // choosing the source already shown leaves options and plots alone.
        if (bToggle)
            ToggleVarSource(p, defs, t, ESource::XVars);
        else if (!o.Get_bXVariables())
            ShowXOrY(p, defs, t, true, false);
        Finish(p);
        return true;
    case 42517: {
        const bool b3 = doc.nFTC == FTC_3W_PLS;
        if (b3) {
            // A three-way PLS has two X sets, so the plain X option is not enough to decide. The
            // command is refused with both sets shown, and also when the Y-variables are the only
            // source: with mode 0, Y on and both set flags off, switching Y off would leave
            // nothing.
            if (p.GetP(1) && p.GetP(2))
                return false;
            if (o.Get_nXVarMode() != 1 && o.Get_bYVariables() && !p.GetP(1) && !p.GetP(2))
                return false;
        } else if (!o.Get_bXVariables()) {
            return false;
        }
        if (!SourceCheck(p, doc, "CViewerView::OnViewSourceYVariables"))
            return false;
        if (bToggle) {
            ToggleVarSource(p, defs, t, ESource::YVars);
        } else if (!o.Get_bYVariables()) {
            if (b3) {
                o.Set_nXVarMode(0);
                p.SetP(2, false);
            }
            ShowXOrY(p, defs, t, false, b3);
        }
        Finish(p);
        return true;
    }
    case 42527:
    case 42534: {
        const bool b1 = nId == 42527;
        // Looks at the other X set: the secondary for 42527, the primary for 42534. One of the
        // two, that set or the Y-variables, has to be on.
        if (!o.Get_bYVariables() && !p.GetP(b1 ? 2 : 1))
            return false;
        if (!SourceCheck(p, doc, "CViewerView::OnViewSourceXVariables"))
            return false;
        // Both functions return true on every path, so their result is not needed.
        b1 ? RunX1(p, defs, bToggle) : RunX2(p, defs, bToggle);
        Finish(p);
        return true;
    }
    case 42518:
    case 42519:
        if (!SourceCheck(p, doc,
                         nId == 42518 ? "CViewerView::OnViewSourceExpVariance"
                                      : "CViewerView::OnViewSourceResVariance"))
            return false;
        // The option, the default and the plots all use the same number: 1 for 42518, 2 for 42519.
        // SwitchUI compares with these numbers to place the mark.
        o.Set_nVariance(nId == 42518 ? 1 : 2);
        defs.Set_nVariance(o.Get_nVariance(), t);
        p.SetVariancePlots(o.Get_nVariance());
        Finish(p);
        return true;
    case 42520:
    case 42521:
        if (!SourceCheck(p, doc,
                         nId == 42520 ? "CViewerView::OnViewSourceYResiduals"
                                      : "CViewerView::OnViewSourceStudResiduals"))
            return false;
        o.Set_nResiduals(nId == 42520 ? 1 : 2);
        defs.Set_nResiduals(o.Get_nResiduals(), t);
        p.SetResidualPlots(o.Get_nResiduals());
        // The residual commands go straight to ContentsChanged and do not set up the header again,
        // unlike the other source commands.
        p.ContentsChanged();
        return true;
    default:
        return false;
    }
}

// State of the calibration or validation item. The rules run from general to special and later
// ones overwrite bEnabled, so their order matters.
SSwitchUI CalValUI(const SSwitchState& s, bool bCal, bool bWasEnabled)
{
    if (!s.bHasPlot)
        return Off();
    // Starts from the item's earlier enabled state, which lasts if no rule below decides. The item
    // is enabled when the other source is on, matching the condition under which RunSource accepts
    // the switch.
    SSwitchUI u{bWasEnabled, bCal ? s.bCalibration : s.bValidation, false};
    if (!(s.allowed[CMD_SOURCE_CAL] && s.allowed[CMD_SOURCE_VAL]))
        u.bEnabled = false;
    else if (bCal ? s.bValidation : s.bCalibration)
        u.bEnabled = true;
    else
        u.bUnchanged = true;
    // Enables the item for plot 51 even where the allowed codes had disabled it, except in the two
    // document types named.
    if (s.nPlotID == 51 && s.nFTC != FTC_EFFECTS && s.nFTC != FTC_RESPONSE_SURFACE)
        u.bEnabled = true;
    // For plot 2 the validation method has the last word. Example: with method 3 and the other
    // source on, the item was enabled above and is disabled here; with method 2 it ends enabled.
    if (s.nValidation == 2 && s.nPlotID == 2)
        u.bEnabled = true;
    else if ((s.nValidation == 1 || s.nValidation == 3) && s.nPlotID == 2)
        u.bEnabled = false;
    else if (s.nValidation != 1 && s.nValidation != 2 && s.nValidation != 3 && s.nFTC == FTC_3W_PRED)
        u.bEnabled = false;
    return u;
}

} // namespace

// Fills the snapshot that the menu functions work on. The pane is only read, and questions that
// need a plot are asked only when there is one.
SSwitchState SwitchStateOf(ISwitchPane& p, const SSwitchDoc& doc)
{
    SSwitchState s;
    s.bResultViewer = doc.bResultViewer;
    s.nFTC = doc.nFTC;
    s.bStudentizedPermit = doc.bStudentizedPermit;
    s.bHasPlot = p.HasPlot();
    s.bGraphical = p.IsGraphical();
    s.nPlotType = p.PlotType();
    s.nPlotID = p.PlotID();
    s.nValidation = p.ValidationMethod();
    s.nComponent = p.ComponentIndex();
    const CSubOpt& o = p.Options();
    s.bShowPlotID = o.Get_bShowPlotID();
    s.bShowPlotStat = o.Get_bShowPlotStat();
    s.bOutlierLimits = o.Get_bOutlierLimits();
    s.bRegressionLine = o.Get_bRegressionLine();
    s.bTargetLine = o.Get_bTargetLine();
    s.bRegressionTest = s.bHasPlot && p.AllowRegressionLine();
    s.bTargetTest = s.bHasPlot && p.AllowTargetLine();
    for (EPaneFlag e :
         {EPaneFlag::HotEllipse, EPaneFlag::JKSegments, EPaneFlag::JKLimits, EPaneFlag::CorrLoadings}) {
        s.flags[Idx(e)] = p.GetFlag(e);
        s.allows[Idx(e)] = s.bHasPlot && doc.bResultViewer && p.Allows(e);
    }
    // The stability plot and correlation loadings shut each other out.
    s.allows[Idx(EPaneFlag::JKSegments)] =
        s.allows[Idx(EPaneFlag::JKSegments)] && !s.flags[Idx(EPaneFlag::CorrLoadings)];
    // Both exclusions read the flags, not the allows values just changed, so their order makes no
    // difference. The switch that is on stays available and can be turned off: with segments on
    // and correlation loadings off, only the correlation loadings are blocked.
    s.allows[Idx(EPaneFlag::CorrLoadings)] =
        s.allows[Idx(EPaneFlag::CorrLoadings)] && !s.flags[Idx(EPaneFlag::JKSegments)];
    s.bCalibration = o.Get_bCalibration();
    s.bValidation = o.Get_bValidation();
    s.bXVars = o.Get_bXVariables();
    s.bYVars = o.Get_bYVariables();
    s.nXVarMode = o.Get_nXVarMode();
    s.nVariance = o.Get_nVariance();
    s.nResiduals = o.Get_nResiduals();
    s.bP1 = p.GetP(1);
    s.bP2 = p.GetP(2);
    // Only these command codes are copied. A code that SwitchUI, CalValUI or IsRadioSwitch reads
    // has to be in this list, or its entry is never filled from the pane.
    for (int32_t c : {24, 25, 26, 27, 28, 29, 30, 31, 41})
        s.allowed[size_t(c)] = s.bHasPlot && p.IsAllowed(c);
    return s;
}

// Lists the same ids as the cases of RunOverlay and RunSource together, and of SwitchUI. A new
// switch has to be added in all these places.
bool IsSwitchCommand(int32_t nId)
{
    switch (nId) {
    case 42510:
    case 42524:
    case 42511:
    case 42512:
    case 42513:
    case 42429:
    case 42427:
    case 42428:
    case 42430:
    case 42514:
    case 42515:
    case 42516:
    case 42517:
    case 42527:
    case 42534:
    case 42518:
    case 42519:
    case 42520:
    case 42521:
        return true;
    default:
        return false;
    }
}

// The X and Y items are radio items just when the pane does not allow both sources together.
// RunSource reads the same code to choose between toggling and swapping, so the look of the item
// agrees with what it does.
bool IsRadioSwitch(int32_t nId, const SSwitchState& s)
{
    switch (nId) {
    case 42516:
    case 42517:
    case 42527:
    case 42534:
        return !s.allowed[CMD_SOURCE_XY_TOGETHER];
    case 42518:
    case 42519:
    case 42520:
    case 42521:
        return true;
    default:
        return false;
    }
}

// bWas is the item's earlier enabled state. It is handed back, with bUnchanged set, where the
// rules leave the state open; the mark is worked out anew even then.
SSwitchUI SwitchUI(int32_t nId, const SSwitchState& s, bool bWas)
{
    const bool bToggle = s.allowed[CMD_SOURCE_XY_TOGETHER];
    const bool bXY = s.allowed[CMD_SOURCE_XVAR] && s.allowed[CMD_SOURCE_YVAR];
    auto unchangedUnless = [&](bool bCond, bool bMark) {
        return bCond ? SSwitchUI{true, bMark, false} : SSwitchUI{bWas, bMark, true};
    };
    // The X- and Y-source items: radio items enabled with both sources; toggles off without both,
    // else enabled when bCond holds and left as they were otherwise.
    auto sourceUI = [&](bool bMark, bool bCond) -> SSwitchUI {
        if (!bToggle)
            return {bXY, bMark, false};
        if (!bXY)
            return {false, bMark, false};
        return unchangedUnless(bCond, bMark);
    };
    auto flagUI = [&](EPaneFlag e) { return Simple(s.allows[Idx(e)], s.flags[Idx(e)]); };
    switch (nId) {
    case 42510:
        return Simple(s.bHasPlot, s.bShowPlotID);
    case 42524:
        return Simple(s.bRegressionTest || (s.bHasPlot && s.nPlotType == PT_HIS), s.bShowPlotStat);
    case 42511:
        // Enabled even without a plot, as RunOverlay also accepts this command without one.
        return {true, s.bOutlierLimits, false};
    case 42512:
        return Simple(s.bRegressionTest, s.bRegressionLine);
    case 42513:
        return Simple(s.bTargetTest, s.bTargetLine);
    case 42429:
        return flagUI(EPaneFlag::HotEllipse);
    case 42427:
        return flagUI(EPaneFlag::JKSegments);
    case 42428:
        return flagUI(EPaneFlag::JKLimits);
    case 42430:
        return flagUI(EPaneFlag::CorrLoadings);
    case 42514:
        return CalValUI(s, true, bWas);
    case 42515:
        return CalValUI(s, false, bWas);
    case 42516:
    case 42517: {
        if (!s.bHasPlot)
            return Off();
        const bool bX = nId == 42516;
        // The other source on; for the Y-variables of a three-way PLS also a chosen X mode.
        bool bCond = bX ? s.bYVars : s.bXVars;
        // Replaces the plain X test. Example: in mode 2 the Y item counts as having another source
        // even if the X option is off.
        if (!bX && s.nFTC == FTC_3W_PLS)
            bCond = s.nXVarMode == 1 || s.nXVarMode == 2 || s.bXVars;
        SSwitchUI u = sourceUI(bX ? s.bXVars : s.bYVars, bCond);
        // Applied last, so this document type disables both items whatever sourceUI decided; the
        // mark is kept.
        if (s.nFTC == FTC_3W_PRED)
            u.bEnabled = false;
        return u;
    }
    case 42527:
    case 42534: {
        if (!s.bHasPlot)
            return Off();
        return sourceUI(nId == 42527 ? s.nXVarMode == 1 : s.bP2, s.bYVars);
    }
    case 42518:
    case 42519:
        if (!s.bHasPlot)
            return Off();
        return {s.allowed[CMD_SOURCE_EXPL_VAR] && s.allowed[CMD_SOURCE_RES_VAR],
                s.nVariance == (nId == 42518 ? 1 : 2), false};
    case 42520:
        // For component 0 neither residual kind can be chosen. This item is shown marked but
        // disabled, whatever nResiduals holds, and its partner 42521 is shown unmarked.
        if (s.bHasPlot && s.nComponent == 0)
            return {false, true, false};
        if (!s.bHasPlot)
            return Off();
        return {s.allowed[CMD_SOURCE_YRES] && s.allowed[CMD_SOURCE_STUD_RES], s.nResiduals == 1, false};
    case 42521:
        if (!s.bHasPlot || s.nComponent == 0)
            return Off();
        return {s.allowed[CMD_SOURCE_YRES] && s.allowed[CMD_SOURCE_STUD_RES] && s.bStudentizedPermit,
                s.nResiduals == 2, false};
    default:
        return Off();
    }
}

bool RunSwitchCommand(int32_t nId, ISwitchPane& pane, SSwitchDoc& doc, CViewerDefs& defs,
                      CViewerSession* pSession, int32_t nActivePos)
{
    // False can also mean that an overlay switch was refused. The two functions share no ids, so
    // RunSource then simply returns false for it as well.
    if (RunOverlay(nId, pane, defs, pSession, nActivePos))
        return true;
    return RunSource(nId, pane, doc, defs);
}

// --- CSubViewSwitchPane ---

bool CSubViewSwitchPane::HasPlot() const
{
    return m_Pane.HasPlot();
}
bool CSubViewSwitchPane::IsGraphical() const
{
    return m_Pane.m_State.m_bGraphic;
}
int32_t CSubViewSwitchPane::PlotType() const
{
    // The -1 keeps a stale plot type from being used when the pane is empty; the outlier-limits
    // command tests for it before writing a default.
    return m_Pane.HasPlot() ? m_Pane.m_nCurPlotType : -1;
}
int32_t CSubViewSwitchPane::PlotID() const
{
    return m_Pane.GetPlotID();
}
CSubOpt& CSubViewSwitchPane::Options()
{
    return m_Pane.m_SubOpt;
}
bool CSubViewSwitchPane::IsAllowed(int32_t nCode)
{
    return m_Pane.IsAllowed(nCode);
}
bool CSubViewSwitchPane::AllowRegressionLine() const
{
    return m_Pane.AllowRegressionLine();
}
bool CSubViewSwitchPane::AllowTargetLine() const
{
    return m_Pane.AllowTargetLine();
}
bool CSubViewSwitchPane::Allows(EPaneFlag e) const
{
    switch (e) {
    case EPaneFlag::HotEllipse:
        return m_Pane.AllowHotEllipse();
    case EPaneFlag::JKSegments:
        return m_Pane.AllowJackKnifeSegments();
    case EPaneFlag::JKLimits:
        return m_Pane.AllowJackKnifeLimits();
    case EPaneFlag::CorrLoadings:
        return m_Pane.AllowCorrelationLoadings();
    }
    return false;
}
bool CSubViewSwitchPane::GetFlag(EPaneFlag e) const
{
    const CSubViewState& s = m_Pane.m_State;
    switch (e) {
    case EPaneFlag::HotEllipse:
        return s.m_bShowHotEllipse;
    case EPaneFlag::JKSegments:
        return s.m_bShowJKSegments;
    case EPaneFlag::JKLimits:
        return s.m_bShowJKLimits;
    case EPaneFlag::CorrLoadings:
        return s.m_bShowCorrLoadings;
    }
    return false;
}
void CSubViewSwitchPane::SetFlag(EPaneFlag e, bool b)
{
    CSubViewState& s = m_Pane.m_State;
    switch (e) {
    case EPaneFlag::HotEllipse:
        s.m_bShowHotEllipse = b;
        break;
    case EPaneFlag::JKSegments:
        s.m_bShowJKSegments = b;
        break;
    case EPaneFlag::JKLimits:
        s.m_bShowJKLimits = b;
        break;
    case EPaneFlag::CorrLoadings:
        s.m_bShowCorrLoadings = b;
        break;
    }
}
// Each of the four flags has its own update in the pane. A value outside these would just have the
// axis limits calculated again.
void CSubViewSwitchPane::Rebuild(EPaneFlag e)
{
    if (e == EPaneFlag::HotEllipse)
        m_Pane.UpdateHotellingT2Ellipse();
    else if (e == EPaneFlag::CorrLoadings)
        m_Pane.UpdateCorrelationLoadings();
    else if (e == EPaneFlag::JKSegments)
        m_Pane.UpdateJackKnifeSegments();
    else if (e == EPaneFlag::JKLimits)
        m_Pane.UpdateJackKnifeLimits();
    else
        m_Pane.CalculateMinMax();
}
void CSubViewSwitchPane::AddPlots(ESource e)
{
    switch (e) {
    case ESource::Calibration:
        m_Pane.AddCalibrationPlots();
        break;
    case ESource::Validation:
        m_Pane.AddValidationPlots();
        break;
    case ESource::XVars:
        m_Pane.AddXVarPlots();
        break;
    case ESource::YVars:
        m_Pane.AddYVarPlots();
        break;
    }
}
// nWhich matters for the X-variables only, where it selects the plots to remove; the other sources
// ignore it.
void CSubViewSwitchPane::RemovePlots(ESource e, int32_t nWhich)
{
    switch (e) {
    case ESource::Calibration:
        m_Pane.RemoveCalibrationPlots();
        break;
    case ESource::Validation:
        m_Pane.RemoveValidationPlots();
        break;
    case ESource::XVars:
        m_Pane.RemoveXVarPlots(nWhich);
        break;
    case ESource::YVars:
        m_Pane.RemoveYVarPlots();
        break;
    }
}
void CSubViewSwitchPane::ToggleXYPlots(bool bToX, bool bThreeWay)
{
    if (bThreeWay)
        m_Pane.ToggleXYPlots3D(bToX);
    else
        m_Pane.ToggleXYPlots(bToX);
}
void CSubViewSwitchPane::SetVariancePlots(int32_t n)
{
    m_Pane.SetVariancePlots(n);
}
void CSubViewSwitchPane::SetResidualPlots(int32_t n)
{
    m_Pane.SetResidualPlots(n);
}
bool CSubViewSwitchPane::GetP(int32_t n) const
{
    // 1 selects the primary X flag and every other number the secondary one; SetP follows the same
    // rule.
    return n == 1 ? m_Pane.m_State.m_bPriXVar : m_Pane.m_State.m_bSecXVar;
}
void CSubViewSwitchPane::SetP(int32_t n, bool b)
{
    (n == 1 ? m_Pane.m_State.m_bPriXVar : m_Pane.m_State.m_bSecXVar) = b;
}
void CSubViewSwitchPane::SetupPlotHeader()
{
    // Finish calls this without testing for a plot, and a source command may just have removed the
    // last one.
    if (m_Pane.HasPlot())
        m_Pane.SetupPlotHeader();
}
// Recreates the numerical layout at once, so options and plots have to be final before the call.
void CSubViewSwitchPane::ContentsChanged()
{
    m_Pane.RecreateNumLayout();
    m_Pane.m_nDrawState = 4;
}
void CSubViewSwitchPane::UpdateSiblings(int32_t nKind)
{
    m_Pane.UpdateSiblings(nKind, nullptr);
}
int32_t CSubViewSwitchPane::ComponentIndex() const
{
    if (!m_Pane.m_pCurPlot)
        return 1;
    // A negative index is reported as 1, as is a pane without a plot. An index of -1 gives 1,
    // while 0 stays 0 and 3 stays 3, so the 0 that SwitchUI tests for comes only from a plot that
    // really has it.
    const int32_t n = m_Pane.m_pCurPlot->GetVectorSpec(1).nFixedIndex;
    return n >= 0 ? n : 1;
}
int32_t CSubViewSwitchPane::ValidationMethod() const
{
    // Without document data the -1 matches none of the methods 1 to 3 that CalValUI tests for.
    return m_Pane.GetDocData() ? m_Pane.GetDocData()->m_nValidation : -1;
}
int32_t CSubViewSwitchPane::VectorMatrix(int32_t k) const
{
    // Gives -1 without a plot or for a k other than 1 and 2, so the comparison with matrix codes
    // in RunSource fails without a separate test.
    return m_Pane.m_pCurPlot && (k == 1 || k == 2) ? m_Pane.m_pCurPlot->GetVectorSpec(k).MatrixCode : -1;
}
