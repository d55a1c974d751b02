/*
 * Runs the pages that choose a prediction plot (predicted values, residuals or leverage in a plain
 * and a 3D form) and the classification plot. Initialize copies the record and the current options
 * into members, OnInitDialog fills lists, ranges and the selection table, and OnCommand follows
 * the user's clicks. MapSelToPlot turns the members into a table key, so the table has to be
 * filled before it runs. TakeControls brings the controls into the members and ShowMembers does
 * the reverse, which makes their order around an assignment matter. On OK the entries are checked
 * where there are any to check, and TakeOver hands the result to the record.
 */
#include "plotdlgs/PredictionDlgs.h"

#include "base/Assert.h"
#include "plotdlgs/PageOptions.h"
#include "plotselect/SelPrediction.h"
#include "plotting/ResDepOpt.h"
#include "store/SubOpt.h"

#include <algorithm>

namespace {

/// The record's components with the suggested number and its text, into the page of either kind.
template <class Page>
void TakeComponents(Page& page, const CSelPredPlot& r)
{
    // A template, because it just needs a page with these five members; both pages that show
    // components use it.
    page.m_nFirstPC = r.GetFirstPC();
    page.m_nLastPC = r.GetLastPC();
    page.m_nOptimalPC = r.GetSuggestedPC();
    page.m_PCSet = r.GetPCSet();
    // Built from the suggested number stored above, so it has to come after it.
    page.m_sSuggested = SuggestedPCsText(page.m_nOptimalPC);
}

} // namespace

// ---- Predicted ----------------------------------------------------------------------------------

CPredPredPage::CPredPredPage() : CPlotPageModel(14035, "Predicted") {}

void CPredPredPage::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                               int32_t nLayout1V, int32_t nLayoutMat)
{
    // The base takes its share first. When the record is of another kind, the page keeps the
    // default values of its own members.
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const auto* r = RecordAs<CSelPredPlot>(pRecord, "CPredPredPage::Initialize");
    if (!r)
        return;
    m_nPlot = r->GetPredPlot();
    m_nIncludeTable = r->GetIncludeTable() ? 1 : 0;
    TakeComponents(*this, *r);
    m_nFirstYVar = r->GetFirstYVar();
    m_nLastYVar = r->GetLastYVar();
    m_YVarSet = r->GetYVarSet();
    m_YNames = r->GetYVarNames();
    m_bReference = r->GetIncludeYRef();
    m_sYVarNo = dep.GetYVariables();
    // The plot takes one Y variable, so a set from the options shrinks to its smallest member, or
    // to 1 when it has none.
    CPlotUtil::FirstInRange(m_sYVarNo, 1);
    m_sComponents = dep.GetComponents();
    // A plot with the table takes one component, otherwise a set may stay. The reference plot also
    // needs a single one; SetComponentMode sees to that when the page opens.
    if (m_nIncludeTable)
        CPlotUtil::FirstInRange(m_sComponents, 1);
    else
        CPlotUtil::EnsureNonEmpty(m_sComponents, 1);
}

void CPredPredPage::TakeOver(IPlotSelRecord& record)
{
    // Nothing is handed over to a record of another kind. The string names the place in the
    // report.
    if (auto* r = RecordAs<CSelPredPlot>(record, "CSelPredPlot::SetPlotSel"))
        r->SetPlotSel(SPredPredPage{Outcome(), m_nPlot, m_nIncludeTable != 0, m_sYVarNo, m_sComponents});
}

void CPredPredPage::SetResDepOpt(CResDepOpt& dep)
{
    SetResDepYAndComponents(dep, m_sYVarNo, m_sComponents);
}

void CPredPredPage::InitSelTable()
{
    // The keys follow the sum in MapSelToPlot: 1 and 2 are the two plots alone, 5 and 6 the same
    // plots with the table, plot id 81, beside them.
    AddSelRows({{1, PV_SINGLE, 63, 0, 0, 0},
                {2, PV_SINGLE, 64, 0, 0, 0},
                {5, PV_DOUBLE, 63, 81, 0, 0},
                {6, PV_DOUBLE, 64, 81, 0, 0}});
}

void CPredPredPage::MapSelToPlot()
{
    int32_t nKey = 0;
    // The reference plot (1) with the table gives 1 + 1 + 4 = 6, the row with ids 64 and 81.
    // Another plot number is reported and leaves the key at 0, which no row has.
    if (m_nPlot == 0 || m_nPlot == 1)
        nKey = m_nPlot + 1 + (m_nIncludeTable ? 4 : 0);
    else
        VCHECK_EXPR(false, "FALSE", "CPredPredPage::MapSelToPlots");
    m_plotUtil.SetPlotsFromSelTable(nKey);
}

void CPredPredPage::CreateControls()
{
    for (int32_t id : {IDC_PP_DEVIATION, IDC_PP_REFERENCE, IDC_PP_TABLE, IDC_PP_YVAR, IDC_PP_YLIST,
                       IDC_PP_COMP_BOX, PLOT_IDC_SUGGESTED, IDC_PP_COMPONENTS, IDC_PP_ALL, IDC_PP_UPDOWN})
        Make(id);
}

void CPredPredPage::ExchangeData(bool bSave)
{
    // One list serves both directions, and bSave picks which one. A control added to the page
    // needs its entry here, or its member and the screen drift apart.
    Exchange(bSave, {Radio({IDC_PP_DEVIATION, IDC_PP_REFERENCE}, m_nPlot),
                     Check(IDC_PP_TABLE, m_nIncludeTable), Text(IDC_PP_YVAR, m_sYVarNo),
                     Text(IDC_PP_COMPONENTS, m_sComponents), Label(PLOT_IDC_SUGGESTED, m_sSuggested)});
}

// Switches between one component with the up-down control and a set with the All button.
// CheckComponents reads m_bSingleMode to pick the matching check, so the mode should be changed
// through this method.
void CPredPredPage::SetComponentMode(bool bSingle)
{
    m_bSingleMode = bSingle;
    Controls().Show(0, IDC_PP_ALL, !bSingle);
    Controls().Show(0, IDC_PP_UPDOWN, bSingle);
    if (bSingle) {
        // Going to single mode cuts the set down: members 2, 3 and 5 become "2", and a text
        // without members becomes "0". Member and control are both set, so the next TakeControls
        // reads the same value.
        m_sComponents = CPlotUtil::FirstMemberOr0(Controls().GetText(0, IDC_PP_COMPONENTS));
        Controls().SetText(0, IDC_PP_COMPONENTS, m_sComponents);
    }
}

void CPredPredPage::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    CControlSupport& c = Controls();
    // Without reference values in the record, the plot that needs them cannot be picked.
    if (!m_bReference)
        c.Enable(0, IDC_PP_REFERENCE, false);
    CPlotUtil::InitVarNameList(c, 0, IDC_PP_YLIST, m_nFirstYVar, m_YNames, m_sYVarNo, CSet());
    // CheckNum and NumsValid judge the edits by these ranges, so they are set before the user can
    // leave a field.
    c.SetRange(0, IDC_PP_YVAR, m_nFirstYVar, m_nLastYVar);
    c.SetRange(0, IDC_PP_COMPONENTS, m_nFirstPC, m_nLastPC);
    InitSelTable();
    MapSelToPlot();
    // Acts as if the table box had been clicked, to bring the component controls in line with the
    // opening choice. It maps the selection again, so the table must be filled by now.
    OnCommand(IDC_PP_TABLE);
}

void CPredPredPage::OnCommand(int32_t nId)
{
    switch (nId) {
    case IDC_PP_TABLE:
        TakeControls();
        // Either condition is enough for a single component; a set is possible just for the
        // deviation plot without the table.
        SetComponentMode(m_nIncludeTable != 0 || m_nPlot == 1);
        break;
    case IDC_PP_DEVIATION:
    case IDC_PP_REFERENCE:
        TakeControls();
        // Deviation with the table ticked changes nothing here, because ticking the table has
        // already put the page in single mode.
        if (m_nPlot == 1)
            SetComponentMode(true);
        else if (!m_nIncludeTable)
            SetComponentMode(false);
        break;
    case IDC_PP_ALL:
        if (!m_bSingleMode)
            Controls().SetText(0, IDC_PP_COMPONENTS, m_PCSet.GetIntervalString(-1));
        // Components and Y variable are not part of the table key, so these cases leave without
        // mapping or drawing again.
        return;
    case IDC_PP_YLIST:
        ListToEdit(IDC_PP_YLIST, IDC_PP_YVAR, m_nFirstYVar);
        return;
    default:
        return;
    }
    MapSelToPlot();
    RedrawPreview();
}

int CPredPredPage::CheckComponents()
{
    // Zero means refused, as OnOK reads it. A single number is held against the edit's range, a
    // set against the components of the record.
    return m_bSingleMode ? CheckNum(IDC_PP_COMPONENTS) : CheckSetEdit(IDC_PP_COMPONENTS, m_PCSet);
}

int CPredPredPage::PerformCheck(int32_t nId)
{
    if (nId == IDC_PP_COMPONENTS)
        return CheckComponents();
    if (nId == IDC_PP_YVAR)
        return CheckNumWithList(IDC_PP_YVAR, IDC_PP_YLIST, m_nFirstYVar,
                                "CPredPredPage::ActionKillFocusVariables - combo box error");
    return UnknownControl("CPredPredPage", nId);
}

bool CPredPredPage::OnOK()
{
    m_nRequestId = 0;
    // The checks and the mapping below work on what the controls show now, so the members are
    // refreshed first.
    TakeControls();
    if (!NumsValid({IDC_PP_YVAR}))
        return false;
    if (!CheckComponents())
        return false;
    // An empty set is refused separately, after the check of its members, with the focus target
    // given as the last argument.
    if (!SomeChosen(m_sComponents, "component", IDC_PP_COMPONENTS))
        return false;
    MapSelToPlot();
    return Confirm();
}

// ---- Residuals/Leverage -------------------------------------------------------------------------

CPredResidPage::CPredResidPage(bool b3D)
    : CPlotPageModel(b3D ? 14066 : 14036, "Residuals/Leverage"), m_b3D(b3D)
{}

// Drops component 0: members 0, 1 and 2 become 1 and 2. A set of just 0, an empty text and an
// invalid one all give "1", so the result has at least one member.
std::string CPredResidPage::RemovePC0(const std::string& sSet)
{
    CSet set = CSet::IsValid(std::string_view(sSet)) ? CSet(sSet) : CSet();
    if (!set.IsEmpty() && set.GetMin() == 0)
        set.Remove(0);
    return set.IsEmpty() ? "1" : set.GetIntervalString(-1);
}

void CPredResidPage::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                                int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const auto* r = RecordAs<CSelPredPlot>(pRecord, m_b3D ? "CPredResidPage3D::Initialize"
                                                          : "CPredResidPage::Initialize");
    if (!r)
        return;
    // The plain and the 3D page keep their plot choice apart in the record, so one does not change
    // the other.
    m_nPlot = m_b3D ? r->GetResid3DPlot() : r->GetResidPlot();
    TakeComponents(*this, *r);
    m_nFirstSam = r->GetFirstSam();
    m_nLastSam = r->GetLastSam();
    m_SamNames = r->GetSamNames();
    m_sSample = dep.GetSamples();
    CPlotUtil::FirstInRange(m_sSample, 1);
    m_sComponents = dep.GetComponents();
    CPlotUtil::EnsureNonEmpty(m_sComponents, 1);
    // The plain page ends here; the X variable members below are used by the 3D page alone.
    if (!m_b3D)
        return;
    m_nXVarMode = r->GetXVarMode();
    m_bMatrix = r->GetResid3DMatrix();
    m_nFirstPriX = r->GetFirstXVar();
    m_nLastPriX = r->GetLastXVar();
    m_PriXNames = r->GetXVarNames();
    m_nFirstSecX = r->GetFirstSecXVar();
    m_nLastSecX = r->GetLastSecXVar();
    m_SecXNames = r->GetSecXVarNames();
    m_sXOption = dep.GetXVariables();
    CPlotUtil::FirstInRange(m_sXOption, 1);
    m_sYOption = dep.GetYVariables();
    CPlotUtil::FirstInRange(m_sYOption, 1);
}

void CPredResidPage::TakeOver(IPlotSelRecord& record)
{
    auto* r = RecordAs<CSelPredPlot>(record, "CSelPredPlot::SetPlotSel");
    if (!r)
        return;
    // The record takes a different structure for each form, and the overload picks the right one.
    if (m_b3D)
        r->SetPlotSel(SPredResidPage3D{Outcome(), m_nXVarMode, m_nPlot, m_bMatrix, m_sPriXVar, m_sSecXVar,
                                       m_sSample, m_sComponents, 0});
    else
        r->SetPlotSel(SPredResidPage{Outcome(), m_nPlot, m_sSample, m_sComponents});
}

void CPredResidPage::SetResDepOpt(CResDepOpt& dep)
{
    dep.m_sSamples = m_sSample;
    if (!m_b3D) {
        dep.m_sComponents = m_sComponents;
        return;
    }
    CPlotUtil::SetResDepXVariables(dep, m_sXOption);
    CPlotUtil::SetResDepYVariables(dep, m_sYOption);
    // The 3D plot is given its components without 0, while the page's own text keeps what the user
    // chose.
    dep.m_sComponents = RemovePC0(m_sComponents);
}

void CPredResidPage::InitSelTable()
{
    // The id of row 1 depends on m_bMatrix, so the rows are entered again when that flag changes.
    // The plain page gets 18 whatever the flag holds.
    AddSelRows({{1, PV_SINGLE, m_b3D && m_bMatrix ? 20 : 18, 0, 0, 0}, {2, PV_SINGLE, 30, 0, 0, 0}});
}

void CPredResidPage::MapSelToPlot()
{
    int32_t nKey = 0;
    if (m_nPlot == 0 || m_nPlot == 1)
        nKey = m_nPlot + 1;
    else
        VCHECK_EXPR(false, "FALSE",
                    m_b3D ? "CPredResidPage3D::MapSelToPlots" : "CPredResidPage::MapSelToPlots");
    m_plotUtil.SetPlotsFromSelTable(nKey);
}

void CPredResidPage::CreateControls()
{
    for (int32_t id : {IDC_PR_RESIDUALS, IDC_PR_LEVERAGE, IDC_PR_SAMPLE, IDC_PR_SAMLIST, IDC_PR_SAM_BOX,
                       PLOT_IDC_SUGGESTED, IDC_PR_COMPONENTS, IDC_PR_ALL})
        Make(id);
    if (m_b3D)
        for (int32_t id :
             {IDC_PR3_MODE_BOX, IDC_PR3_PRIMARY, IDC_PR3_SECONDARY, IDC_PR3_LINE, IDC_PR3_MATRIX,
              IDC_PR3_PRI_BOX, IDC_PR3_PRIX, IDC_PR3_PRILIST, IDC_PR3_SEC_BOX, IDC_PR3_SECX, IDC_PR3_SECLIST})
            Make(id);
}

void CPredResidPage::ExchangeData(bool bSave)
{
    Exchange(bSave, {Radio({IDC_PR_RESIDUALS, IDC_PR_LEVERAGE}, m_nPlot), Text(IDC_PR_SAMPLE, m_sSample),
                     Text(IDC_PR_COMPONENTS, m_sComponents), Label(PLOT_IDC_SUGGESTED, m_sSuggested)});
    if (!m_b3D)
        return;
    CControlSupport& c = Controls();
    // Line or matrix is not read back here: m_bMatrix is set in OnCommand when one of the two
    // buttons is clicked. On the way out, both buttons are set from that flag.
    if (bSave) {
        m_nXVarMode = c.GetCheck(0, IDC_PR3_SECONDARY) ? 1 : 0;
    } else {
        Exchange(false, {Radio({IDC_PR3_PRIMARY, IDC_PR3_SECONDARY}, m_nXVarMode)});
        c.SetCheck(0, IDC_PR3_LINE, m_bMatrix ? 0 : 1);
        c.SetCheck(0, IDC_PR3_MATRIX, m_bMatrix ? 1 : 0);
    }
    Exchange(bSave, {Text(IDC_PR3_PRIX, m_sPriXVar), Text(IDC_PR3_SECX, m_sSecXVar)});
}

void CPredResidPage::EnableGroup(std::initializer_list<int32_t> ids, bool b)
{
    for (int32_t id : ids)
        Controls().Enable(0, id, b);
}

void CPredResidPage::ShowGroup(std::initializer_list<int32_t> ids, bool b)
{
    for (int32_t id : ids)
        Controls().Show(0, id, b);
}

// These are macros because a braced list can be handed straight to the initializer_list parameter
// of EnableGroup and ShowGroup. They cover the sample, the primary X number, the secondary X
// number and the mode buttons, and are undefined again after OnCommand.
#define GROUP_S                                                                                              \
    {                                                                                                        \
        IDC_PR_SAMLIST, IDC_PR_SAMPLE, IDC_PR_SAM_BOX                                                        \
    }
#define GROUP_P                                                                                              \
    {                                                                                                        \
        IDC_PR3_PRIX, IDC_PR3_PRILIST, IDC_PR3_PRI_BOX                                                       \
    }
#define GROUP_Q                                                                                              \
    {                                                                                                        \
        IDC_PR3_SEC_BOX, IDC_PR3_SECX, IDC_PR3_SECLIST                                                       \
    }
#define GROUP_M                                                                                              \
    {                                                                                                        \
        IDC_PR3_PRIMARY, IDC_PR3_SECONDARY, IDC_PR3_MODE_BOX                                                 \
    }

// Greys what a leverage plot does not use: the sample, the X number on offer, line or matrix, and
// the mode. It reads the Primary button itself, so the controls must already show the members when
// it is called.
void CPredResidPage::LeverageState()
{
    EnableGroup(GROUP_S, false);
    if (Controls().GetCheck(0, IDC_PR3_PRIMARY))
        EnableGroup(GROUP_Q, false);
    else
        EnableGroup(GROUP_P, false);
    EnableGroup({IDC_PR3_MATRIX, IDC_PR3_LINE}, false);
    EnableGroup(GROUP_M, false);
    Controls().Enable(0, IDC_PR_ALL, true);
}

void CPredResidPage::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    CControlSupport& c = Controls();
    CPlotUtil::InitVarNameList(c, 0, IDC_PR_SAMLIST, m_nFirstSam, m_SamNames, m_sSample, CSet());
    c.SetRange(0, IDC_PR_SAMPLE, m_nFirstSam, m_nLastSam);
    if (!m_b3D) {
        InitSelTable();
        MapSelToPlot();
        return;
    }
    // The primary number starts from the options and the secondary one at 1. ShowMembers must
    // follow, so that the edits, and the mode button LeverageState reads, show these values.
    m_sPriXVar = m_sXOption;
    m_sSecXVar = "1";
    ShowMembers();
    CPlotUtil::InitVarNameList(c, 0, IDC_PR3_PRILIST, m_nFirstPriX, m_PriXNames, m_sPriXVar, CSet());
    CPlotUtil::InitVarNameList(c, 0, IDC_PR3_SECLIST, m_nFirstSecX, m_SecXNames, m_sSecXVar, CSet());
    c.SetRange(0, IDC_PR3_PRIX, m_nFirstPriX, m_nLastPriX);
    c.SetRange(0, IDC_PR3_SECX, m_nFirstSecX, m_nLastSecX);
    EnableGroup(GROUP_S, true);
    const bool bLeverage = m_nPlot == 1;
    // Mode 1 (Secondary) offers the primary X number, and mode 0 the secondary one. The two groups
    // take turns on the page, so one is shown and the other hidden.
    if (m_nXVarMode == 1) {
        if (bLeverage) {
            LeverageState();
            ShowGroup(GROUP_P, true);
            ShowGroup(GROUP_Q, false);
            EnableGroup(GROUP_P, false);
        } else {
            ShowGroup(GROUP_P, true);
            ShowGroup(GROUP_Q, false);
            EnableGroup(GROUP_Q, false);
            EnableGroup(GROUP_P, true);
        }
    } else {
        if (bLeverage) {
            LeverageState();
            EnableGroup(GROUP_P, false);
            EnableGroup(GROUP_Q, false);
            EnableGroup(GROUP_S, false);
        } else {
            EnableGroup(GROUP_P, false);
            ShowGroup(GROUP_P, false);
            ShowGroup(GROUP_Q, true);
            EnableGroup(GROUP_Q, true);
            EnableGroup(GROUP_M, true);
        }
    }
    // Comes after the branches above because it overrides their enabling. Both X groups are set
    // although one is hidden; enabling does not make a group visible.
    if (!bLeverage) {
        // A matrix shows every X variable of the sample.
        EnableGroup(GROUP_M, !m_bMatrix);
        EnableGroup(GROUP_P, !m_bMatrix);
        EnableGroup(GROUP_Q, !m_bMatrix);
    }
    // For residuals the All button starts greyed; for leverage LeverageState has enabled it.
    if (m_nPlot == 0)
        c.Enable(0, IDC_PR_ALL, false);
    InitSelTable();
    MapSelToPlot();
}

void CPredResidPage::OnCommand(int32_t nId)
{
    CControlSupport& c = Controls();
    switch (nId) {
    case IDC_PR_RESIDUALS:
        TakeControls();
        // Set after TakeControls, which writes m_nPlot from the buttons and would otherwise
        // overwrite it. The leverage and mode cases keep the same order.
        m_nPlot = 0;
        if (m_b3D) {
            EnableGroup(GROUP_S, true);
            EnableGroup(GROUP_M, true);
            // Brings back the X group that goes with the current mode, the same one LeverageState
            // greys.
            if (c.GetCheck(0, IDC_PR3_PRIMARY))
                EnableGroup(GROUP_Q, true);
            else
                EnableGroup(GROUP_P, true);
            EnableGroup({IDC_PR3_MATRIX, IDC_PR3_LINE}, true);
        } else {
            EnableGroup({IDC_PR_SAMPLE, IDC_PR_SAMLIST}, true);
        }
        break;
    case IDC_PR_LEVERAGE:
        TakeControls();
        m_nPlot = 1;
        if (m_b3D)
            LeverageState();
        else
            EnableGroup({IDC_PR_SAMPLE, IDC_PR_SAMLIST}, false);
        break;
    // Choosing Primary swaps the primary number for the secondary one, and choosing Secondary does
    // the opposite. OnOK checks the number that is on offer, so both places have to agree.
    case IDC_PR3_PRIMARY:
        TakeControls();
        ShowGroup(GROUP_P, false);
        EnableGroup(GROUP_Q, true);
        ShowGroup(GROUP_Q, true);
        m_nXVarMode = 0;
        break;
    case IDC_PR3_SECONDARY:
        TakeControls();
        EnableGroup(GROUP_Q, false);
        ShowGroup(GROUP_Q, false);
        ShowGroup(GROUP_P, true);
        EnableGroup(GROUP_P, true);
        m_nXVarMode = 1;
        break;
    case IDC_PR3_MATRIX:
    case IDC_PR3_LINE:
        m_bMatrix = nId == IDC_PR3_MATRIX;
        EnableGroup(GROUP_M, !m_bMatrix);
        EnableGroup(GROUP_P, !m_bMatrix);
        EnableGroup(GROUP_Q, !m_bMatrix);
        // Row 1 depends on the flag set above, so it is entered again before MapSelToPlot below
        // copies from the table.
        InitSelTable();
        break;
    case IDC_PR_ALL:
        c.SetText(0, IDC_PR_COMPONENTS, m_PCSet.GetIntervalString(-1));
        // Filling an edit, here or from a list, leaves the table key alone, so there is nothing to
        // map or draw again.
        return;
    case IDC_PR_SAMLIST:
        ListToEdit(IDC_PR_SAMLIST, IDC_PR_SAMPLE, m_nFirstSam);
        return;
    case IDC_PR3_PRILIST:
        ListToEdit(IDC_PR3_PRILIST, IDC_PR3_PRIX, m_nFirstPriX);
        return;
    case IDC_PR3_SECLIST:
        ListToEdit(IDC_PR3_SECLIST, IDC_PR3_SECX, m_nFirstSecX);
        return;
    default:
        return;
    }
    MapSelToPlot();
    RedrawPreview();
}

#undef GROUP_S
#undef GROUP_P
#undef GROUP_Q
#undef GROUP_M

int CPredResidPage::PerformCheck(int32_t nId)
{
    switch (nId) {
    case IDC_PR_COMPONENTS:
        return CheckSetEdit(nId, m_PCSet);
    case IDC_PR_SAMPLE:
        return CheckNumWithList(nId, IDC_PR_SAMLIST, m_nFirstSam,
                                m_b3D ? "CPredResidPage3D::ActionKillFocusVariables - combo box error"
                                      : "CPredResidPage::ActionKillFocusVariables - combo box error");
    // The X edits exist on the 3D page alone. On the plain page their ids leave the switch and are
    // reported as unknown.
    case IDC_PR3_PRIX:
        if (m_b3D)
            return CheckNumWithList(nId, IDC_PR3_PRILIST, m_nFirstPriX,
                                    "CResidGen3DPage::ActionKillFocusVariables - combo box error");
        break;
    case IDC_PR3_SECX:
        if (m_b3D)
            return CheckNumWithList(nId, IDC_PR3_SECLIST, m_nFirstSecX,
                                    "CResidGen3DPage::ActionKillFocusSecVariables - combo box error");
        break;
    default:
        break;
    }
    return UnknownControl("CPredResidPage", nId);
}

bool CPredResidPage::OnOK()
{
    m_nRequestId = 0;
    TakeControls();
    if (!NumsValid({IDC_PR_SAMPLE}) || !CheckSetEdit(IDC_PR_COMPONENTS, m_PCSet))
        return false;
    // The hidden X number is not checked, since the user could not correct it: mode 0 checks the
    // secondary edit, mode 1 the primary one.
    if (m_b3D && !NumsValid({m_nXVarMode == 0 ? IDC_PR3_SECX : IDC_PR3_PRIX}))
        return false;
    if (!SomeChosen(m_sComponents, "component", IDC_PR_COMPONENTS))
        return false;
    MapSelToPlot();
    return Confirm();
}

// ---- Classification -----------------------------------------------------------------------------

CClassifDlg::CClassifDlg() : CPlotPageModel(14040, "Classification") {}

void CClassifDlg::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                             int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const auto* r = RecordAs<CSelClassPlot>(pRecord, "CClassifDlg::Initialize");
    if (!r)
        return;
    m_ModelNames = r->GetModelNames();
    m_nPlot = r->GetClassPlot();
    // A model index outside the list would select nothing: it is held to the list.
    const int32_t nLast = std::max<int32_t>(0, static_cast<int32_t>(m_ModelNames.size()) - 1);
    // With three names nLast is 2, so a stored index of 7 becomes 2. With no names nLast is held
    // at 0, which keeps the bounds of clamp in order and gives index 0.
    m_nModel1 = std::clamp(r->GetModel1(), 0, nLast);
    m_nModel2 = std::clamp(r->GetModel2(), 0, nLast);
}

void CClassifDlg::TakeOver(IPlotSelRecord& record)
{
    if (auto* r = RecordAs<CSelClassPlot>(record, "CSelClassPlot::SetPlotSel"))
        r->SetPlotSel(SClassifDlg{Outcome(), m_nPlot, m_nModel1, m_nModel2});
}

void CClassifDlg::InitSelTable()
{
    // The position in this array is the number of the choice. Row i gets the key 1 << i, the same
    // formula MapSelToPlot uses, so both have to change together.
    const int32_t ids[] = {56, 57, 58, 62, 59, 60, 61};
    for (int32_t i = 0; i < 7; ++i)
        m_plotUtil.AddSelItem(1 << i, PV_SINGLE, ids[i], 0, 0, 0);
}

void CClassifDlg::MapSelToPlot()
{
    int32_t nKey = 0;
    // Choice 3 gives key 8, the row with plot id 62. The range test also keeps a negative number
    // out of the shift.
    if (m_nPlot >= 0 && m_nPlot <= 6)
        nKey = 1 << m_nPlot;
    else
        VCHECK_EXPR(false, "FALSE", "CClassifDlg::MapSelToPlots");
    m_plotUtil.SetPlotsFromSelTable(nKey);
}

void CClassifDlg::CreateControls()
{
    for (int32_t i = 0; i < 7; ++i)
        Make(kClassifRadio(i));
    for (int32_t id : {IDC_CL_MODEL_BOX, IDC_CL_LABEL1, IDC_CL_MODEL1, IDC_CL_LABEL2, IDC_CL_MODEL2})
        Make(id);
}

void CClassifDlg::ExchangeData(bool bSave)
{
    CControlSupport& c = Controls();
    if (bSave) {
        // With no button set, m_nPlot keeps its value. A list without a selection likewise leaves
        // its model index as it was, so -1 does not get into the members.
        for (int32_t i = 0; i < 7; ++i)
            if (c.GetCheck(0, kClassifRadio(i)))
                m_nPlot = i;
        if (c.GetCurSel(0, IDC_CL_MODEL1) >= 0)
            m_nModel1 = c.GetCurSel(0, IDC_CL_MODEL1);
        if (c.GetCurSel(0, IDC_CL_MODEL2) >= 0)
            m_nModel2 = c.GetCurSel(0, IDC_CL_MODEL2);
        return;
    }
    for (int32_t i = 0; i < 7; ++i)
        c.SetCheck(0, kClassifRadio(i), i == m_nPlot ? 1 : 0);
    c.SetCurSel(0, IDC_CL_MODEL1, m_nModel1);
    c.SetCurSel(0, IDC_CL_MODEL2, m_nModel2);
    c.SetText(0, IDC_CL_LABEL1, m_sLabel1);
    c.SetText(0, IDC_CL_LABEL2, m_sLabel2);
}

void CClassifDlg::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    CControlSupport& c = Controls();
    for (int32_t id : {IDC_CL_MODEL1, IDC_CL_MODEL2}) {
        c.ResetContent(0, id);
        for (size_t i = 0; i < m_ModelNames.size(); ++i)
            c.AddItem(0, id, m_ModelNames[i], static_cast<int32_t>(i));
    }
    // The lists are filled first because this selects their entries, and it precedes OnChoice
    // because that begins by reading the controls back.
    ShowMembers();
    InitSelTable();
    MapSelToPlot();
    // OnChoice sets the labels and shows the model lists the plot needs. A number outside 0 to 6
    // is reported, and the opening choice is then not applied.
    if (m_nPlot >= 0 && m_nPlot <= 6)
        OnChoice(m_nPlot);
    else
        VCHECK_EXPR(false, "FALSE", "CClassifDlg::OnInitDialog");
}

void CClassifDlg::OnChoice(int32_t nChoice)
{
    // Reads the model lists before the layout changes. It also writes m_nPlot from the buttons, so
    // the new choice is assigned after it.
    TakeControls();
    m_nPlot = nChoice;
    // Choices 0 and 5 take two models, 3 takes none and the others one. Choice 4, for example,
    // shows the first list and hides the second.
    const bool bTwo = nChoice == 0 || nChoice == 5;
    const bool bOne = !bTwo && nChoice != 3;
    CControlSupport& c = Controls();
    c.Show(0, IDC_CL_MODEL_BOX, bOne || bTwo);
    c.Show(0, IDC_CL_MODEL1, bOne || bTwo);
    c.Show(0, IDC_CL_LABEL1, bOne || bTwo);
    c.Show(0, IDC_CL_MODEL2, bTwo);
    c.Show(0, IDC_CL_LABEL2, bTwo);
    if (nChoice == 0) {
        m_sLabel1 = "Vector1 - Model: ";
        m_sLabel2 = "Vector2 - Model: ";
    } else if (nChoice == 5) {
        m_sLabel1 = "Data From Model: ";
        m_sLabel2 = "Projected Onto Model:";
    } else if (bOne) {
        // For one model just the first label changes; the second keeps its old text while it is
        // hidden.
        m_sLabel1 = "Model: ";
    }
    // Puts the new label texts into the controls, so it has to follow the assignments above.
    ShowMembers();
    MapSelToPlot();
    RedrawPreview();
}

void CClassifDlg::OnCommand(int32_t nId)
{
    // The subtraction relies on the seven button ids being consecutive, in the order of the
    // choices.
    if (nId >= kClassifRadio(0) && nId <= kClassifRadio(6))
        OnChoice(nId - kClassifRadio(0));
}

int CClassifDlg::PerformCheck(int32_t nId)
{
    // There is no edit to check on this page, so any id that arrives here is reported.
    return UnknownControl("CClassifDlg", nId);
}

bool CClassifDlg::OnOK()
{
    m_nRequestId = 0;
    TakeControls();
    // Needs no checks or mapping of its own: the choices come from buttons and lists, OnChoice has
    // mapped the current plot, and the models are not part of the key.
    return Confirm();
}
