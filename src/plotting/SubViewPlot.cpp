// Making a pane's plots and layouts, and its axis ranges with zoom.

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "base/Hourglass.h"
#include "base/MissingValue.h"
#include "kernels/GuardedMath.h"
#include "numeric/Msg.h"
#include "plotting/DocData.h"
#include "plotting/PaneFactories.h"
#include "plotting/Plot.h"
#include "plotting/SubView.h"
#include "plotting/ViewerContext.h"
#include "results/ResData.h"
#include "store/Directory.h"
#include "store/ViewerDefs.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace {

// Builds a pane's plots and layouts and works out the axis ranges they are shown in. DoPlot drives
// creation: it tests whether the type can be made, stores the current options, clears the pane
// unless a plot is being added, then has CreateLayout and CreatePlot do the building. The ranges
// in m_State are derived in steps: CalculateMinMax gathers the data range from the plots,
// UpdateFullRange widens it by the draw objects, and the current range is what zooming changes.
// Code that changes the plot list or a plot's data has to run CalculateMinMax again, or the later
// ranges go stale. Layout choices come from m_SubOpt, so options are loaded before a layout is
// made.
bool IsNumericType(int32_t t)
{
    return t >= PT_NUM_ANOVA && t <= PT_NUM_CROSSCORR;
}

/// The result's "PlotDlg" switch: TRUE unless the result's viewer settings say otherwise.
bool ReadPlotDlgSwitch(CDocData* pDocData)
{
    if (!pDocData || pDocData->GetDocType() != PM_PREDEFINED || !pDocData->ResData())
        return true;
    CDirectory& dir = pDocData->ResData()->GetDefaultsDirectory();
    // Asking for the switch can therefore add this directory to the result's defaults.
    if (!dir.DirectoryExists("VIEWER_DEFAULTS"))
        dir.CreateDirectory("VIEWER_DEFAULTS");
    if (!dir.DirectoryExists("VIEWER_DEFAULTS\\SETTINGS"))
        return true;
    bool b = false;
    // Once SETTINGS exists, an item that cannot be read counts as FALSE, unlike the TRUE given
    // when the directory is absent.
    if (!dir.GetDirItemBool("VIEWER_DEFAULTS\\SETTINGS", "PlotDlg", b))
        return false;
    return b;
}

/// Layouts whose bars run from 0 to the value: their value axis takes in 0, so no bar is cut.
bool BarsStartAtZero(int32_t nLayout)
{
    return nLayout == PL_1V_BARS || nLayout == PL_1V_ACC_BARS || nLayout == PL_MAS;
}

} // namespace

// --- creation ---

CPlot* CSubView::NewPlot(int32_t nPlotType)
{
    // The caller owns the returned plot, and has to expect null for a type without a registered
    // factory.
    std::unique_ptr<CPlot> p = MakeRegisteredPlot(nPlotType);
    if (!p) {
        // Separates types that should not be asked for, which trip the check, from other valid
        // types without a factory, which return null quietly.
        const bool bNone = nPlotType == PT_DESIGN || nPlotType == PT_CONTOUR_CUBE || nPlotType == PT_TABLE ||
                           nPlotType == PT_NUM_RESP_SURF || !IsValidPT(nPlotType);
        if (bNone)
            VCHECK_EXPR(false, "FALSE", "CSubView::NewPlot");
        return nullptr;
    }
    return p.release();
}

// The copy belongs to the caller: it is neither put in m_PlotList nor made current.
CPlot* CSubView::DuplicatePlot(const CPlot* pPlot)
{
    if (!pPlot)
        return nullptr;
    CPlot* p = NewPlot(pPlot->GetType());
    if (p)
        *p = *pPlot;
    return p;
}

// Looks up the layout for the plot type and the layout number in m_SubOpt. Null is a normal
// outcome for a combination without an entry, so callers must test for it.
std::unique_ptr<CLayout> CSubView::NewLayout(int32_t nPlotType)
{
    // Cleared first, so a layout that is not found or not made cannot leave the previous layout's
    // marker flag behind.
    m_State.m_bHasMarkers = false;
    const int32_t nLayout = m_SubOpt.Get_nPlotLayout();
    std::unique_ptr<CLayout> p;
    if (const SLayoutEntry* e = FindLayoutEntry(nPlotType, nLayout)) {
        p = e->make();
        if (p)
            m_State.m_bHasMarkers = e->bHasMarkers;
    } else if (nPlotType == PT_1V) {
        // Reached when no entry was found: a layout number within the type's range passes quietly,
        // one outside it trips the check. Matrix plots below are treated the same way.
        VCHECK_EXPR(!(nLayout < PL_1V_CURVE || nLayout > PL_1V_SYMBOLS), "FALSE", "CSubView::NewLayout 1");
    } else if (nPlotType == PT_MAT) {
        VCHECK_EXPR(!(nLayout < PL_MAT_MAP || nLayout > PL_MAT_LANDSCAPE), "FALSE", "CSubView::NewLayout 2");
    } else if (nPlotType == PT_NUM_RESP_SURF || !IsValidPT(nPlotType)) {
        VCHECK_EXPR(false, "FALSE", "CSubView::NewLayout 3");
    }
    // Set even when no layout was made, because the commands depend on the type and layout number
    // alone.
    m_AllowedCommands.SetForPlotType(nPlotType, nLayout);
    return p;
}

// Shared by CreateLayout and ChangeLayout, which pass their own check tags. NewLayout has to come
// first, since it sets the allowed commands that decide between graphic and numeric view.
void CSubView::MakeLayouts(const char* sTag1, const char* sTag2)
{
    m_pPlotLayout = NewLayout(m_nCurPlotType);
    VCHECK_EXPR(m_pPlotLayout != nullptr, "m_pPlotLayout != NULL", sTag1);
    m_State.m_bGraphic = IsAllowed(CMD_VIEW_GRAPHIC);
    if (!m_State.m_bGraphic)
        VCHECK_EXPR(IsAllowed(CMD_VIEW_NUMERIC), "IsAllowed( CMD_VIEW_NUMERIC )", sTag2);
    if (m_pPlotLayout)
        BindLayout(*m_pPlotLayout);
    RecreateNumLayout();
}

// DoPlot asks this before it deletes anything, so a type without a layout entry costs the user no
// plots. The entry is looked up but no layout is made.
bool CSubView::HasDefaultLayout(int32_t nPlotType) const
{
    // The layout CreateLayout would make for the type, from a copy of the options.
    CSubOpt probe = m_SubOpt;
    ViewerCurViewerDefs().GetDefaultOptions(probe, nPlotType, true,
                                            !IsResultDoc() || ReadPlotDlgSwitch(m_pDocData));
    return FindLayoutEntry(nPlotType, probe.Get_nPlotLayout()) != nullptr;
}

// Loads the options for the current type and then builds from them. m_nCurPlotType must already
// hold the new type, and the options have to be in m_SubOpt before MakeLayouts reads the layout
// number.
void CSubView::CreateLayout(bool bKeepOwnMarkers)
{
    m_pPlotLayout.reset();
    m_pNumLayout.reset();
    const bool bResult = IsResultDoc();
    const bool bPlotDlg = ReadPlotDlgSwitch(m_pDocData);
    // The last argument is false in one case: a result document with the PlotDlg switch off and
    // bKeepOwnMarkers set.
    ViewerCurViewerDefs().GetDefaultOptions(m_SubOpt, m_nCurPlotType, true,
                                            !bResult || bPlotDlg || !bKeepOwnMarkers);
    MakeLayouts("CSubView::CreateLayout 1", "CSubView::CreateLayout 2");
}

// Follows a new layout number in m_SubOpt while keeping the plots. Without an existing layout the
// early return is skipped, so one is built whatever the number.
void CSubView::ChangeLayout()
{
    const int32_t nNew = m_SubOpt.Get_nPlotLayout();
    const int32_t nOld = m_pPlotLayout ? m_pPlotLayout->m_nLayout : 0;
    if (m_pPlotLayout && nOld == nNew)
        return;
    VCHECK_EXPR(m_nCurPlotType == PT_1V || m_nCurPlotType == PT_MAT, "m_nCurPlotType == PT_1V || PT_MAT",
                "CSubView::ChangeLayout 1");
    m_pPlotLayout.reset();
    m_pNumLayout.reset();
    MakeLayouts("CSubView::CreateLayout 1", "CSubView::ChangeLayout 2");
    // The value range depends on the layout here: accumulated bars need sums, and bars need 0 in
    // range. Going from a curve over 3 to 8 to plain bars changes the range to 0 to 8. AutoScale
    // then drops a zoom made for the old range; other layout changes keep it.
    if (nOld == PL_1V_ACC_BARS || nNew == PL_1V_ACC_BARS || BarsStartAtZero(nOld) != BarsStartAtZero(nNew)) {
        CalculateMinMax();
        AutoScale();
    }
    AdjustSampleGrouping();
}

// The old numeric layout is dropped first, so a pane that no longer allows both representations
// ends up without one.
void CSubView::RecreateNumLayout()
{
    m_pNumLayout.reset();
    // The numeric table layout lands with the table plots; until then only the graphic one.
    if (BothRepresentationsAllowed()) {
        if (const SLayoutEntry* e = FindLayoutEntry(PT_TABLE, PL_TAB)) {
            m_pNumLayout = e->make();
            if (m_pNumLayout) {
                BindLayout(*m_pNumLayout);
                m_pNumLayout->m_nLayout = PL_TAB;
            }
        }
    }
}

// Either of the two matrices is enough. Without them, plot ids 16 to 21 and 27 to 29 are refused
// with a message, while an id such as 22 still goes ahead.
bool CSubView::CheckResidualsSaved()
{
    if (ResultFTC() == FTC_RES_3DPREDICTION)
        return true;
    CResData* pRes = m_pDocData ? m_pDocData->ResData() : nullptr;
    if (pRes && (pRes->FindResultMatrix(37) || pRes->FindResultMatrix(38)))
        return true;
    const int32_t id = m_State.m_ePlotID;
    if ((id >= 16 && id <= 21) || (id >= 27 && id <= 29)) {
        InformationMsg("This plot may not be made from this result!\n(residuals are not saved)");
        return false;
    }
    return true;
}

// Plots the type in this pane, replacing its content or, with bAdd, joining the plots there.
// Adding reuses the existing layout, so the default layout is looked up only when a new one will
// be needed. The refusals up to that point leave the pane untouched; a failure in CreatePlot comes
// after the old plots are gone and does not bring them back.
bool CSubView::DoPlot(int32_t nPlotType, bool bAdd, IViewerDocument& doc)
{
    CHourglass wait;
    const bool bPredefined = m_pDocData && m_pDocData->GetDocType() == PM_PREDEFINED;
    if (bPredefined && !CheckResidualsSaved())
        return false;
    // A type whose plot or layouts have not landed leaves the pane as it was.
    if (!IsPlotTypeImplemented(nPlotType) || ((!HasPlot() || !bAdd) && !HasDefaultLayout(nPlotType))) {
        InformationMsg("%s", kNotImplementedText);
        return false;
    }
    // The options are stored under the old plot type, so this must happen before m_nCurPlotType
    // changes and CreateLayout loads other options into m_SubOpt.
    if (HasPlot()) {
        CViewerDefs& defs = ViewerCurViewerDefs();
        if (bPredefined && doc.IsRestoringPlots())
            defs.SetDefaultOptions(m_SubOpt, m_nCurPlotType, true, true, true, true);
        else if (!IsResultDoc())
            defs.SetDefaultOptions(m_SubOpt, m_nCurPlotType, true, true, true, false);
        else
            defs.SetDefaultOptions(m_SubOpt, m_nCurPlotType, false, false, true, false);
    }
    if (!HasPlot() || !bAdd) {
        // The markers a pane showed for another kind of plot (or the line-plot options a pane
        // starts from) are no choice for this one: only a restored pane, or one plotted again
        // with its plot type, keeps its own.
        const bool bKeepOwnMarkers = (HasPlot() && m_nCurPlotType == nPlotType) || doc.IsRestoringPlots();
        DeletePlots();
        m_Drawings.clear();
        m_State.m_BrowserList.clear();
        m_nCurPlotType = nPlotType;
        m_State.m_bShowJKSegments = m_State.m_bShowJKLimits = false;
        m_State.m_bShowHotEllipse = m_State.m_bShowCorrLoadings = false;
        CreateLayout(bKeepOwnMarkers);
    }
    // Read after CreateLayout, which may just have loaded the options of another plot type.
    m_State.m_bShowHotEllipse = m_SubOpt.Get_bHotEllipse();
    m_State.m_bShowCorrLoadings = m_SubOpt.Get_bCorrLoadings();
    m_State.m_bShowJKSegments = m_SubOpt.Get_bJackKnifeSegments();
    m_State.m_nScaleMode = 1;
    // An added plot must be of the pane's type, since CreatePlot builds m_nCurPlotType and not
    // nPlotType.
    VCHECK_EXPR(nPlotType == m_nCurPlotType, "nPlotType == m_nCurPlotType", "CSubView::DoPlot 1");
    if (!VCHECK_EXPR(m_pPlotLayout != nullptr, "m_pPlotLayout != NULL", "CSubView::DoPlot 2"))
        return false;
    if (!CreatePlot(-1))
        return false;
    AdjustSampleGrouping();
    PrepareSampleGroups();
    // The design plot reads its result itself: it has no vectors whose samples could change.
    if (bPredefined && !IsNumericType(nPlotType) && nPlotType != PT_DESIGN && m_pCurPlot) {
        bool bChanged = false;
        const bool bCal = m_SubOpt.Get_bCalibration(), bVal = m_SubOpt.Get_bValidation();
        // Asked only when calibration or validation is chosen. bCal and bVal keep the choice as it
        // was before the call, so the lines below can turn on a source that was off but is among
        // the allowed commands.
        if ((bCal || bVal) && m_pCurPlot->CheckCalVal(bCal, bVal, &bChanged, &m_AllowedCommands, true)) {
            if (!bCal && m_AllowedCommands.Has(CMD_SOURCE_CAL))
                m_SubOpt.Set_bCalibration(true);
            if (!bVal && m_AllowedCommands.Has(CMD_SOURCE_VAL))
                m_SubOpt.Set_bValidation(true);
        }
        // Changed vectors make the stored ranges stale. If the pane still counts as zoomed after
        // the recalculation, the old zoom is given up because it belonged to the earlier data.
        if (bChanged) {
            CalculateMinMax();
            if (m_State.m_bZoomed)
                AutoScale();
        }
    }
    m_State.m_bRemark = true;
    SetupPlotHeader();
    if (m_State.m_bShowHotEllipse && AllowHotEllipse())
        UpdateHotellingT2Ellipse();
    m_nDrawState = SV_DRAW_READY;
    doc.SetModifiedState(2, true);
    return true;
}

// Makes a plot of the pane's type and appends it to the list, which then owns it. -1 numbers the
// plot by the current plot count. Exceptions are reported here and end in a false return.
bool CSubView::CreatePlot(int32_t nPlotNo)
{
    try {
        std::unique_ptr<CPlot> p(NewPlot(m_nCurPlotType));
        // Set before Initialize, which is handed this document data.
        if (m_pDocData)
            m_pDocData->m_bBiPlot = m_State.m_ePlotID == 82;
        if (!VCHECK_EXPR(p != nullptr, "pPlot != NULL", "CSubView::CreatePlot"))
            return false;
        const int32_t n = nPlotNo == -1 ? GetNoOfPlots() : nPlotNo;
        // Results that keep one matrix per component count read the pane's count.
        p->m_nReadParam = m_State.m_nNoOfComp;
        const int32_t code = p->Initialize(m_pDocData, n);
        // A refused plot leaves its code in the mask and raises the count, then is freed by the
        // unique_ptr; the list and the current plot stay unchanged.
        if (code != 0) {
            m_nErrorMask |= code;
            ++m_nErrorCount;
            return false;
        }
        m_pCurPlot = p.release();
        m_PlotList.push_back(m_pCurPlot);
        CalculateMinMax();
        CreateBrowserList(m_pCurPlot->GetNoOfBrowserRecords());
        return true;
    } catch (const std::exception& e) {
        ReportCaughtException("Internal error during creation of a new plot", e);
    } catch (...) {
        ReportCaughtException("Internal error during creation of a new plot", std::current_exception());
    }
    return false;
}

// Rebuilds a plot from the document with the type, number and read parameter of pPlot. Unlike the
// other overload it makes the new plot current without listing it, so the caller must store the
// pointer.
CPlot* CSubView::CreatePlot(const CPlot* pPlot)
{
    if (!pPlot)
        return nullptr;
    std::unique_ptr<CPlot> p(NewPlot(pPlot->GetType()));
    if (!VCHECK_EXPR(p != nullptr, "pPlot != NULL", "CSubView::CreatePlot 1"))
        return nullptr;
    p->m_nReadParam = pPlot->m_nReadParam;
    const int32_t code = p->Initialize(m_pDocData, pPlot->m_nPlotNo);
    if (code != 0) {
        // The mask is updated but the error count is not; m_pCurPlot still points to the earlier
        // plot.
        m_nErrorMask |= code;
        return nullptr;
    }
    m_pCurPlot = p.release();
    return m_pCurPlot;
}

// Rebuilds the first plot of the list and leaves any others as they are. The replacement is made
// before the old plot is deleted, so a failure loses nothing.
bool CSubView::RedoPlot()
{
    if (m_PlotList.empty())
        return false;
    CPlot* pOld = m_PlotList.front();
    if (!VCHECK_EXPR(pOld != nullptr, "pPlot != NULL", "CSubView::RedoPlot 1"))
        return false;
    CPlot* pNew = CreatePlot(pOld);
    if (!VCHECK_EXPR(pNew != nullptr, "pNewPlot != NULL", "CSubView::RedoPlot 2")) {
        // The old plot stays current.
        m_pCurPlot = m_PlotList.back();
        return false;
    }
    // The entry is replaced before the old plot is deleted, so the list does not hold a dangling
    // pointer when CalculateMinMax walks it.
    m_PlotList.front() = pNew;
    delete pOld;
    CalculateMinMax();
    // The records are rebuilt for the whole list (appending the new plot's would grow the list
    // with every rebuild).
    m_State.m_BrowserList.clear();
    for (const CPlot* p : m_PlotList)
        CreateBrowserList(p->GetNoOfBrowserRecords());
    return true;
}

// Makes the grouping options fit the document, plot type, layout and number of plots. It has to
// run again after a plot is added or the layout changes, as DoPlot and ChangeLayout do.
void CSubView::AdjustSampleGrouping()
{
    CSubOpt& o = m_SubOpt;
    const int32_t T = m_nCurPlotType;
    const int32_t L = m_pPlotLayout ? m_pPlotLayout->m_nLayout : o.Get_nPlotLayout();
    const int32_t k = GetNoOfPlots();
    bool bApplicable = false;
    if (!IsResultDoc()) {
        if (T == PT_2V || T == PT_3V)
            o.Set_bSGSepWithColor(true);
    } else if (const CPlot* p = HasPlot() ? m_PlotList.front() : nullptr; p && p->IsSampleOriented()) {
        // The types in the second group allow grouping for a single plot only; 2V, 3V and CND
        // plots allow it for several.
        bApplicable = T == PT_2V || T == PT_3V || T == PT_CND ||
                      ((T == PT_1V || T == PT_MNS || T == PT_BOX || T == PT_TABLE) && k == 1);
    } else {
        // Without a sample-oriented first plot, a result pane gives up layout value 4: markers
        // fall back to 2 in a 3V plot and 1 elsewhere, labels to 2.
        if (o.Get_nSGMarkerLayout() == 4 || o.Get_nMarkerLayout() == 4) {
            const int32_t v = T == PT_3V ? 2 : 1;
            o.Set_nSGMarkerLayout(v);
            o.Set_nMarkerLayout(v);
        }
        if (o.Get_nLabelLayout() == 4)
            o.Set_nLabelLayout(2);
    }
    // bApplicable stays false for documents that are not results, so grouping is switched off
    // there. Two 2V plots of samples keep grouping but lose separation by colour.
    if (o.Get_bSGEnable()) {
        if (!bApplicable || L == PL_1V_CURVE || L == PL_1V_ACC_BARS)
            o.Set_bSGEnable(false);
        else if (k > 1 && o.Get_bSGSepWithColor())
            o.Set_bSGSepWithColor(false);
    }
}

// Loads the default options of three plot types in turn, adapts them for a result and stores them
// back, so that a later CreateLayout picks them up. m_SubOpt serves as the work area and ends up
// with the options of the last type, PT_1V.
void CSubView::InitializePredefined()
{
    if (!VCHECK_EXPR(IsResultDoc(), "IsResultDoc()", "CSubView::InitializePredefined()"))
        return;
    CViewerDefs& defs = ViewerCurViewerDefs();
    const bool bType0 = true; // the document data's second type value is kept as 0
    for (int32_t T : {PT_2V, PT_3V, PT_1V}) {
        defs.GetDefaultOptions(m_SubOpt, T, true, true);
        CSubOpt& o = m_SubOpt;
        if (T == PT_2V) {
            // PrepareSubOpt fills these, but only its changes to the options are used here.
            std::vector<int32_t> groups;
            std::list<std::string> names;
            m_pDocData->PrepareSubOpt(o, &groups, &names);
            // With grouping off, the markers are set to follow a variable's value, separated by
            // colour. With grouping on, marker layout 1 or value-of-variable turns the grouping
            // off again; other layouts keep it.
            if (!o.Get_bSGEnable()) {
                o.Set_bSGSepWithColor(true);
                o.Set_nSGMarkerLayout(ML_VALUE_OF_VAR);
            } else if (o.Get_nSGMarkerLayout() == 1 || o.Get_nSGMarkerLayout() == ML_VALUE_OF_VAR) {
                o.Set_bSGEnable(false);
                o.Set_nMarkerLayout(1);
            }
            if (o.Get_nSGGroupBy() == 1)
                o.Set_nSGGroupBy(5);
            if (bType0 && (o.Get_nSGMarkerLayout() == 4 || o.Get_nMarkerLayout() == 4)) {
                o.Set_nSGMarkerLayout(1);
                o.Set_nMarkerLayout(1);
            }
        } else if (T == PT_3V) {
            if (o.Get_nSGMarkerLayout() == ML_VALUE_OF_VAR) {
                o.Set_nSGMarkerLayout(2);
                o.Set_nMarkerLayout(2);
            }
            if (bType0 && (o.Get_nSGMarkerLayout() == 4 || o.Get_nMarkerLayout() == 4)) {
                o.Set_nSGMarkerLayout(2);
                o.Set_nMarkerLayout(2);
            }
        } else if (bType0 && o.Get_nLabelLayout() == 4) {
            o.Set_nLabelLayout(2);
        }
        defs.SetDefaultOptions(o, T, true, true, true, false);
    }
    SetAxisTypes(0, 0, 0);
}

// --- axis ranges ---

void CSubView::CalculateMinMax()
{
    // Start values beyond ordinary data, so the first real value replaces them. With no plots and
    // no ellipse they remain, leaving each minimum above its maximum.
    std::array<float, 3> mn{1e25f, 1e25f, 1e25f}, mx{-1e25f, -1e25f, -1e25f};
    // In these cases a plot may have missing ranges without tripping the checks; the loop skips
    // missing values either way.
    const bool bSkipCheck = (m_pDocData && m_pDocData->m_nValidation == 2) ||
                            (m_pDocData && m_pDocData->m_aSelVector[0].m_Spec.MatrixCode == 50) ||
                            m_nCurPlotType == PT_CND;
    for (const CPlot* p : m_PlotList) {
        if (!bSkipCheck) {
            VCHECK_EXPR(!IsMiss(p->m_fMin[0]) && !IsMiss(p->m_fMin[1]), "!IsMiss( m_fMin )",
                        "CSubView::CalculateMinMax 1");
            VCHECK_EXPR(!IsMiss(p->m_fMax[0]) && !IsMiss(p->m_fMax[1]), "!IsMiss( m_fMax )",
                        "CSubView::CalculateMinMax 2");
        }
        // Local copies, so that the uncertainty limits widen the pane's range and not the range
        // stored in the plot.
        std::array<float, 3> pmn = p->m_fMin, pmx = p->m_fMax;
        if (m_State.m_bShowJKLimits)
            CalcMinMax(p, pmn.data(), pmx.data());
        for (size_t a = 0; a < 3; ++a) {
            if (!IsMiss(pmn[a]))
                mn[a] = std::min(mn[a], pmn[a]);
            if (!IsMiss(pmx[a]))
                mx[a] = std::max(mx[a], pmx[a]);
        }
    }
    if (m_State.m_bShowHotEllipse) {
        // The array holds two corner points as x, y, x, y. Both go into minimum and maximum, so
        // their order does not matter.
        const auto& e = m_State.m_afEllipse;
        mn[0] = std::min({mn[0], e[0], e[2]});
        mx[0] = std::max({mx[0], e[0], e[2]});
        mn[1] = std::min({mn[1], e[1], e[3]});
        mx[1] = std::max({mx[1], e[1], e[3]});
    }
    WidenToSignificanceLimits(mn, mx);
    m_State.m_fDataMin = mn;
    m_State.m_fDataMax = mx;
    // Comes after the data range is stored, because StackBarRange takes its X range from there and
    // then replaces the Y range with the stacked sums.
    if (m_SubOpt.Get_nPlotLayout() == PL_1V_ACC_BARS && m_nCurPlotType == PT_1V && GetNoOfPlots() > 1)
        StackBarRange();
    // Values from -5 to -2 get the range -5 to 0.
    if (m_pPlotLayout && BarsStartAtZero(m_pPlotLayout->m_nLayout) && !m_PlotList.empty()) {
        m_State.m_fDataMin[1] = std::min(m_State.m_fDataMin[1], 0.0f);
        m_State.m_fDataMax[1] = std::max(m_State.m_fDataMax[1], 0.0f);
    }
    UpdateFullRange(true);
    // A single plot is shown in full again after each recalculation, so its zoom is lost. With
    // several plots the current range survives unless the pane was autoscaled.
    if (GetNoOfPlots() == 1) {
        m_State.m_fCurMin = m_State.m_fFullMin;
        m_State.m_fCurMax = m_State.m_fFullMax;
        m_State.m_bAutoScaled = true;
    }
    m_State.m_bZoomed = !IsAutoScaled();
}

void CSubView::WidenToSignificanceLimits(std::array<float, 3>& mn, std::array<float, 3>& mx) const
{
    // The limit lines stay in sight; a limit of -1 (no F quantile) widens nothing.
    if (!HasSignificanceLimits() || !m_pDocData || m_pDocData->m_nSignificanceLevel <= 0)
        return;
    const int32_t pid = m_State.m_ePlotID;
    for (const CPlot* p : m_PlotList) {
        // Limits are taken from 2V plots; plots of other classes are passed over.
        const auto* p2 = dynamic_cast<const C2VPlot*>(p);
        if (!p2)
            continue;
        const float xl = p2->GetXLimit(pid), yl = p2->GetYLimit(pid);
        // A limit of 9.5 over data from 0 to 7 raises the maximum to 9.5.
        if (!IsMiss(xl) && xl >= 0.0f) {
            mn[0] = std::min(mn[0], xl);
            mx[0] = std::max(mx[0], xl);
        }
        if (!IsMiss(yl) && yl >= 0.0f) {
            mn[1] = std::min(mn[1], yl);
            mx[1] = std::max(mx[1], yl);
        }
    }
}

// Widens the value axis so that each point's uncertainty bar fits: 0.4 with a limit of 0.3 needs
// 0.1 to 0.7. afMin and afMax must hold the plot's range on entry, as CalculateMinMax arranges.
void CSubView::CalcMinMax(const CPlot* pPlot, float afMin[3], float afMax[3])
{
    if (!VCHECK_EXPR(m_State.m_bShowJKLimits, "m_bShowJKLimits", "CSubView::CalcMinMax") || !pPlot)
        return;
    float lo = std::numeric_limits<float>::max(), hi = -std::numeric_limits<float>::max();
    const int32_t first = static_cast<int32_t>(std::lround(pPlot->m_fFirstSetIdx));
    const int32_t last = static_cast<int32_t>(std::lround(pPlot->m_fLastSetIdx));
    const CPlotVector* pV = pPlot->m_pVector1;
    const CFloatArray& lim = m_State.m_UncertaintyLimits;
    for (int32_t i = first; pV && i <= last; ++i) {
        const float y = pV->GetValue(i);
        if (IsMiss(y))
            continue;
        // Limits are counted from the plot's first index, so that index reads element 0. Points
        // past the end of the array count as having no limit.
        const int64_t k = i - first;
        const float e = k < lim.GetNumElements() ? lim.GetBuffer()[k] : fMissing;
        if (IsMiss(e)) {
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        } else {
            lo = std::min(lo, y - e);
            hi = std::max(hi, y + e);
        }
    }
    // If no value was found, lo and hi are still at their opposite extremes and change nothing
    // here.
    afMin[1] = std::min(afMin[1], lo);
    afMax[1] = std::max(afMax[1], hi);
    afMin[0] = pPlot->m_fMin[0];
    afMax[0] = pPlot->m_fMax[0];
    afMin[2] = pPlot->m_fMin[2];
    afMax[2] = pPlot->m_fMax[2];
}

// Finds the Y range of bars stacked over all plots. Positive and negative values pile up
// separately from 0: 3, -2 and 4 at one index reach up to 7 and down to -2. Both ends start at 0,
// so the base line is always in range.
void CSubView::StackBarRange()
{
    float yMin = 0.0f, yMax = 0.0f;
    const int32_t i0 = static_cast<int32_t>(std::lround(m_State.m_fDataMin[0]));
    const int32_t i1 = static_cast<int32_t>(std::lround(m_State.m_fDataMax[0]));
    for (int32_t i = i0; i <= i1; ++i) {
        double pos = 0.0, neg = 0.0;
        for (const CPlot* p : m_PlotList) {
            const int32_t first = static_cast<int32_t>(std::lround(p->m_fFirstSetIdx));
            const int32_t last = static_cast<int32_t>(std::lround(p->m_fLastSetIdx));
            // Plots may cover different index ranges; one without a value at this index adds
            // nothing to the stack.
            if (i < first || i > last || !p->m_pVector1)
                continue;
            const float v = p->m_pVector1->GetValue(i);
            if (IsMiss(v))
                continue;
            (v >= 0.0f ? pos : neg) += v;
        }
        yMax = std::max(yMax, static_cast<float>(pos));
        yMin = std::min(yMin, static_cast<float>(neg));
    }
    m_State.m_fDataMin[1] = yMin;
    m_State.m_fDataMax[1] = yMax;
}

// Rebuilds the full range from the data range, so widening by draw objects that have since been
// removed does not linger. With bKeepAutoScale, a pane that was autoscaled follows the new range;
// otherwise the current range stays and only its flags are worked out again.
void CSubView::UpdateFullRange(bool bKeepAutoScale)
{
    const bool bWasAuto = m_State.m_bAutoScaled;
    m_State.m_fFullMin = m_State.m_fDataMin;
    m_State.m_fFullMax = m_State.m_fDataMax;
    // Draw objects widen each continuous value axis (a matrix plot keeps its data range).
    const CLayout* pLayout = FindLayout();
    if (m_nCurPlotType != PT_MAT && pLayout && pLayout->m_nPlotType >= 0 && pLayout->m_nPlotType < 23) {
        const bool bX = pLayout->GetAxisDataType(0) == 1, bY = pLayout->GetAxisDataType(1) == 1;
        for (const auto& d : m_Drawings) {
            const SWorldRect& w = d->m_WorldRect;
            if (bX) {
                // An object's corners may come in either order, so both are compared.
                m_State.m_fFullMin[0] = std::min({m_State.m_fFullMin[0], w.x1, w.x2});
                m_State.m_fFullMax[0] = std::max({m_State.m_fFullMax[0], w.x1, w.x2});
            }
            if (bY) {
                m_State.m_fFullMin[1] = std::min({m_State.m_fFullMin[1], w.y1, w.y2});
                m_State.m_fFullMax[1] = std::max({m_State.m_fFullMax[1], w.y1, w.y2});
            }
        }
    }
    if (bKeepAutoScale && bWasAuto) {
        AutoScale();
        return;
    }
    m_State.m_bAutoScaled = IsAutoScaled();
    m_State.m_bZoomed = !m_State.m_bAutoScaled;
}

void CSubView::AutoScale()
{
    m_State.m_fCurMin = m_State.m_fFullMin;
    m_State.m_fCurMax = m_State.m_fFullMax;
    m_State.m_bAutoScaled = true;
    m_State.m_bZoomed = false;
}

// Cuts a quarter of the range off both ends, halving it around its centre: 0 to 8 becomes 2 to 6.
void CSubView::ZoomIn()
{
    const int32_t n = NoOfScaleAxes();
    for (size_t a = 0; a < static_cast<size_t>(n); ++a) {
        const float d = (m_State.m_fCurMax[a] - m_State.m_fCurMin[a]) / 4.0f;
        m_State.m_fCurMin[a] += d;
        m_State.m_fCurMax[a] -= d;
    }
    m_State.m_bAutoScaled = IsAutoScaled();
    m_State.m_bZoomed = !m_State.m_bAutoScaled;
}

// Adds half the range at both ends, doubling it: 2 to 6 becomes 0 to 8, which undoes one ZoomIn
// apart from rounding.
void CSubView::ZoomOut()
{
    const int32_t n = NoOfScaleAxes();
    bool bOutside = false;
    for (size_t a = 0; a < static_cast<size_t>(n); ++a) {
        const float d = (m_State.m_fCurMax[a] - m_State.m_fCurMin[a]) / 2.0f;
        m_State.m_fCurMin[a] -= d;
        m_State.m_fCurMax[a] += d;
        bOutside = bOutside || m_State.m_fCurMin[a] < m_State.m_fDataMin[a] ||
                   m_State.m_fCurMax[a] > m_State.m_fDataMax[a];
    }
    // A matrix plot does not show space outside its data, so passing an edge on one axis resets
    // all of them to the full range.
    if (m_nCurPlotType == PT_MAT && bOutside) {
        AutoScale();
        return;
    }
    m_State.m_bAutoScaled = IsAutoScaled();
    m_State.m_bZoomed = !m_State.m_bAutoScaled;
}

bool CSubView::CanZoomIn() const
{
    if (m_PlotList.empty() || m_nCurPlotType == PT_CND || m_nCurPlotType > PT_BOX || !m_State.m_bGraphic ||
        m_State.m_ePlotID == 53)
        return false;
    if (m_nCurPlotType != PT_MAT)
        return true;
    const int32_t n = NoOfScaleAxes();
    // Each scaled axis must still span more than 1. A width of 4 can be halved to 2 and then to 1,
    // where zooming in stops.
    for (size_t a = 0; a < static_cast<size_t>(n); ++a)
        if (!(m_State.m_fCurMax[a] - m_State.m_fCurMin[a] > 1.0f))
            return false;
    return true;
}

bool CSubView::CanZoomOut() const
{
    if (m_PlotList.empty() || m_nCurPlotType == PT_CND || m_nCurPlotType > PT_BOX || !m_State.m_bGraphic ||
        m_State.m_ePlotID == 53)
        return false;
    // The limit is the current width over the full width. A matrix plot can zoom out only while
    // narrower than full on each scaled axis. Others may go beyond: from the full range the ratio
    // runs 1, 2, 4, 8, so the third step is still allowed and the fourth is not.
    const float fLimit = m_nCurPlotType == PT_MAT ? 1.0f : 5.0f;
    const int32_t n = NoOfScaleAxes();
    for (size_t a = 0; a < static_cast<size_t>(n); ++a) {
        const float full = m_State.m_fFullMax[a] - m_State.m_fFullMin[a];
        // An axis without extent would divide by zero below, so zooming out is refused.
        if (full == 0.0f)
            return false;
        if (!((m_State.m_fCurMax[a] - m_State.m_fCurMin[a]) / full < fLimit))
            return false;
    }
    return true;
}
