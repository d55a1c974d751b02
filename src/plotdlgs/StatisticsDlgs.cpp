/*
 * The statistics plot pages, which let the user choose a statistic, sample groups, variables or
 * samples and turn the choice into plot ids. The shared base loads the record and the variable
 * text, and its OnOK runs a fixed sequence: check the field being left, read the controls, let the
 * page check itself, map to plots, confirm. In between, a command reads the controls into the
 * members and, where the choice of plot may change, computes a new table key and redraws the
 * preview. Where groups are offered, the number selected decides between plot ids for one group,
 * several groups or none.
 */
#include "plotdlgs/StatisticsDlgs.h"

#include "base/Assert.h"
#include "calc/SampleGroupInfo.h"
#include "matrix/MatrixInfo.h"
#include "platform/UserHooks.h"
#include "plotselect/SelStatistics.h"
#include "plotting/ResDepOpt.h"
#include "store/SubOpt.h"

#include <algorithm>

namespace {

// Text that is not a valid set counts as an empty one, so an unfinished entry selects nothing.
CSet SetOf(const std::string& s)
{
    return CSet::IsValid(std::string_view(s)) ? CSet(s) : CSet();
}

CSet Common(const CSet& a, const CSet& b)
{
    // The intersection made from two differences: for a = 1,2,3 and b = 2,3,5, a - b is 1, and
    // taking that from a leaves 2,3.
    return a - (a - b);
}

/// Names of the numbers 1 to the last member of `set` (those outside it blank) and the numbers
/// outside it, for a selection list over the set.
void NamesOver(const CSet& set, const std::vector<std::string>& names, std::vector<std::string>& all,
               CSet& keptOut)
{
    all.clear();
    keptOut = CSet();
    // The empty set is handled apart, so its maximum is not asked for; the list then stays empty.
    const int32_t nLast = set.IsEmpty() ? 0 : set.GetMax();
    // The names run parallel to the members of the set, not to the numbers, so k advances only on
    // a member. For the set 2,4 with names A and B the list becomes blank, A, blank, B, and 1 and
    // 3 are kept out. A member without a name shows its number.
    size_t k = 0;
    for (int32_t v = 1; v <= nLast; ++v) {
        if (set.HasMember(v)) {
            all.push_back(k < names.size() ? names[k] : NumText(v));
            ++k;
        } else {
            all.emplace_back();
            keptOut.Add(v);
        }
    }
}

// Position k here belongs to m_anVar[k] on the Group page.
constexpr std::array<int32_t, 4> kGroupLists{IDC_ST_LIST1, IDC_ST_LIST2, IDC_ST_LIST3, IDC_ST_LIST4};

} // namespace

// The position in this list is the statistic number that MapSelToPlot uses as a bit position, so
// the order must not change. An id of 0 tells callers that the number is out of range.
int32_t StatRadio(int32_t nStatistic)
{
    static constexpr int32_t ids[] = {IDC_ST_MEAN, IDC_ST_SDEV, IDC_ST_MEANSDEV, IDC_ST_PERCENTILES,
                                      IDC_ST_PRECISION};
    return nStatistic >= 0 && nStatistic < 5 ? ids[nStatistic] : 0;
}

// ---- common -------------------------------------------------------------------------------------

void CStatPageBase::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                               int32_t /*nLayout1V*/, int32_t /*nLayoutMat*/)
{
    // The layouts passed by the caller are not used: these pages work with bars for both line and
    // matrix plots.
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, PL_1V_BARS, PL_MAT_BARS);
    // The page keeps this pointer without owning it and asks the record for groups while the
    // dialog runs, so the record has to outlive that use. It is null for a record of another type.
    m_pRec = dynamic_cast<const CSelStatPlot*>(pRecord);
    m_sVariables = dep.GetXVariables();
    CPlotUtil::EnsureNonEmpty(m_sVariables, 1);
    if (!m_pRec)
        return;
    m_nFirstVar = m_pRec->m_nFirstVar;
    m_nLastVar = m_pRec->m_nLastVar;
    m_VarSet = m_pRec->m_VarSet;
}

void CStatPageBase::SetResDepOpt(CResDepOpt& dep)
{
    CPlotUtil::SetResDepXVariables(dep, m_sVariables);
}

bool CStatPageBase::OnOK()
{
    // The field left for OK is checked first; a refusal keeps its focus.
    if (PerformAction() == 0)
        return false;
    m_nRequestId = 0;
    TakeControls();
    if (!OnPageOK())
        return false;
    // Mapped only after OnPageOK, which may still change the selection, for instance by ticking
    // all samples.
    MapSelToPlot();
    return Confirm();
}

// ---- General and Compressed ---------------------------------------------------------------------

CStatGroupsPage::CStatGroupsPage(bool bGeneral)
    : CStatPageBase(bGeneral ? IDD_STAT_GENERAL : IDD_STAT_COMPRESSED, bGeneral ? "General" : "Compressed"),
      m_bGeneral(bGeneral)
{}

void CStatGroupsPage::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                                 int32_t nLayout1V, int32_t nLayoutMat)
{
    CStatPageBase::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    if (!VCHECK_EXPR(m_pRec != nullptr, "pSel",
                     m_bGeneral ? "CStatGenPage::Initialize" : "CStatCompPage::Initialize"))
        return;
    if (m_bGeneral) {
        const SStatGenPage p = m_pRec->GetGenPage();
        m_nPlot = p.nPlot;
        m_nPlotType = p.nPlotType;
        m_groups = p.groups;
        // Both flags repeat what m_nPlotType and m_nPlot say; EnableGroups and NumGroupsSelected
        // read m_bMatrix, so it has to be kept in step.
        m_bMatrix = m_nPlotType == 1;
        m_bPrecision = m_nPlot == 4;
    } else {
        m_groups = m_pRec->GetCompPage().groups;
    }
    m_nFirstLevVar = m_pRec->m_nFirstLevVar;
    m_nLastLevVar = m_pRec->m_nLastLevVar;
    m_LevVarSet = m_pRec->m_LevVarSet;
    m_LevVarNames = m_pRec->m_lLevVarNames;
    m_bDesign = m_pRec->m_bDesignData;
    m_bHasCenter = m_pRec->m_bHasCenterSams;
    m_bHasRef = m_pRec->m_bHasRefSams;
    m_bHasLevVars = m_pRec->m_bHasLevVars;
    // Without group information both counts are 0, which disables grouping by variables and by
    // subgroups in EnableGroups.
    m_nMainGroups = m_pRec->m_pGroupInfo ? m_pRec->m_pGroupInfo->CalcNumMainGroups() : 0;
    m_nSubgroups = m_pRec->m_pGroupInfo ? m_pRec->m_pGroupInfo->CalcNumSubgroups() : 0;
}

void CStatGroupsPage::TakeOver(IPlotSelRecord& record)
{
    auto* r = RecordAs<CSelStatPlot>(record, "CSelStatPlot::SetPlotSel");
    if (!r)
        return;
    if (m_bGeneral)
        r->SetPlotSel(SStatGenPage{Outcome(), m_nPlot, m_nPlotType, m_groups});
    else
        r->SetPlotSel(SStatCompPage{Outcome(), m_groups});
}

void CStatGroupsPage::InitSelTable()
{
    // Compressed page keys: 0 for one group, 1 for several, 2 for none.
    if (!m_bGeneral) {
        m_plotUtil.AddSelItem(0, PV_DOUBLE, 39, 38, 0, 0);
        m_plotUtil.AddSelItem(1, PV_DOUBLE, 1039, 1038, 0, 0);
        m_plotUtil.AddSelItem(2, PV_DOUBLE, 0, 0, 0, 0);
        return;
    }
    // Each pair is a key and its plot id. The key adds 1, 2, 4, 8 or 16 for the statistic, 32 for
    // line or 64 for matrix with the first two statistics, 128 for two or more groups and 256 for
    // none. So 33 = 1 + 32 gives plot 34, 161 = 33 + 128 gives 1034, and 289 = 33 + 256 gives plot
    // id 0. Matrix plots use the same id for one group and several: 65 and 193 both give 35.
    static constexpr int32_t rows[][2] = {{33, 34},    {34, 36}, {161, 1034}, {162, 1036}, {289, 0},
                                          {290, 0},    {65, 35}, {66, 37},    {193, 35},   {194, 37},
                                          {321, 0},    {322, 0}, {4, 38},     {8, 39},     {132, 1038},
                                          {136, 1039}, {260, 0}, {264, 0},    {16, 79}};
    for (const auto& r : rows)
        m_plotUtil.AddSelItem(r[0], PV_SINGLE, r[1], 0, 0, 0);
}

// The count behind both the text on the page and the table key. It works from the members, so
// callers read the controls first.
int32_t CStatGroupsPage::NumGroupsSelected() const
{
    // A matrix plot ignores the ticks and the grouping: 3 main groups and 2 subgroups count as 3 +
    // 2 + 4 = 9.
    if (m_bGeneral && m_bMatrix)
        return m_nMainGroups + m_nSubgroups + 4;
    int32_t n = int32_t(m_groups.bDesign) + int32_t(m_groups.bCenter) + int32_t(m_groups.bRef) +
                int32_t(m_groups.bAll);
    // Without level variables only the ticked sample boxes count, one each.
    if (!m_bHasLevVars)
        return n;
    if (m_groups.nGroupDef == 0) {
        // The typed variables are first cut down to the level variables; others in the text add no
        // groups. Invalid text adds none either.
        if (m_pRec)
            n += m_pRec->VarsToMainGroups(Common(SetOf(m_groups.sGroupVars), m_LevVarSet)).GetSize();
    } else if (m_groups.nGroupDef == 1) {
        // Subgroups are not chosen one by one: selecting them counts all of them.
        n += m_nSubgroups;
    } else {
        VCHECK_EXPR(false, "FALSE",
                    m_bGeneral ? "CStatGenPage::GenNumGroupsSelected"
                               : "CStatCompPage::GenNumGroupsSelected");
    }
    return n;
}

// For example, statistic 1 as a line plot with three groups gives 2 + 32 + 128 = 162, which the
// table maps to plot 1036.
void CStatGroupsPage::MapSelToPlot()
{
    const int32_t nGroups = NumGroupsSelected();
    if (!m_bGeneral) {
        // No groups gives 2, one group 0, and more than one 1; the two terms cannot both apply.
        m_plotUtil.SetPlotsFromSelTable((nGroups > 1 ? 1 : 0) + (nGroups == 0 ? 2 : 0));
        return;
    }
    int32_t nKey = 0;
    if (m_nPlot >= 0 && m_nPlot <= 4)
        nKey = 1 << m_nPlot;
    else
        VCHECK_EXPR(false, "FALSE", "CStatGenPage::MapSelToPlots");
    if (m_nPlot == 0 || m_nPlot == 1) {
        if (m_nPlotType == 0)
            nKey += 32;
        else if (m_nPlotType == 1)
            nKey += 64;
        else
            VCHECK_EXPR(false, "FALSE", "CStatGenPage::MapSelToPlots");
    }
    // Statistic 4 has the single key 16, so the number of groups must not be added to it.
    if (m_nPlot != 4) {
        if (nGroups >= 2)
            nKey += 128;
        if (nGroups == 0)
            nKey += 256;
    }
    m_plotUtil.SetPlotsFromSelTable(nKey);
}

void CStatGroupsPage::CreateControls()
{
    for (int32_t id : {IDC_ST_SAMPLE_BOX, IDC_ST_VAR_BOX, IDC_ST_VARS, IDC_ST_VAR_SELECT, IDC_ST_VAR_ALL,
                       IDC_ST_COUNT_BOX, IDC_ST_COUNT_LABEL, IDC_ST_COUNT, IDC_ST_GROUP_BOX, IDC_ST_DESIGN,
                       IDC_ST_CENTER, IDC_ST_REFERENCE, IDC_ST_ALL, IDC_ST_BY_VARS, IDC_ST_SUBGROUPS,
                       IDC_ST_GROUP_VARS, IDC_ST_GROUP_SELECT, IDC_ST_GROUP_ALL})
        Make(id);
    // Only the General page has these buttons, which is why ExchangeData and OnCommand test
    // m_bGeneral before using them.
    if (m_bGeneral)
        for (int32_t id : {IDC_ST_MEAN, IDC_ST_SDEV, IDC_ST_MEANSDEV, IDC_ST_PERCENTILES, IDC_ST_PRECISION,
                           IDC_ST_LINE, IDC_ST_MATRIX})
            Make(id);
}

void CStatGroupsPage::ExchangeData(bool bSave)
{
    CControlSupport& c = Controls();
    if (bSave) {
        m_groups.bDesign = c.GetCheck(0, IDC_ST_DESIGN) != 0;
        m_groups.bCenter = c.GetCheck(0, IDC_ST_CENTER) != 0;
        m_groups.bRef = c.GetCheck(0, IDC_ST_REFERENCE) != 0;
        m_groups.bAll = c.GetCheck(0, IDC_ST_ALL) != 0;
        // When neither button is ticked the grouping keeps its value; the statistic and the plot
        // type below are treated the same way. m_bMatrix is not updated here but in OnCommand and
        // OnStatistic.
        if (c.GetCheck(0, IDC_ST_BY_VARS))
            m_groups.nGroupDef = 0;
        else if (c.GetCheck(0, IDC_ST_SUBGROUPS))
            m_groups.nGroupDef = 1;
        m_groups.sGroupVars = c.GetText(0, IDC_ST_GROUP_VARS);
        m_sVariables = c.GetText(0, IDC_ST_VARS);
        if (m_bGeneral) {
            for (int32_t k = 0; k < 5; ++k)
                if (c.GetCheck(0, StatRadio(k)))
                    m_nPlot = k;
            if (c.GetCheck(0, IDC_ST_LINE))
                m_nPlotType = 0;
            else if (c.GetCheck(0, IDC_ST_MATRIX))
                m_nPlotType = 1;
        }
        return;
    }
    c.SetCheck(0, IDC_ST_DESIGN, m_groups.bDesign ? 1 : 0);
    c.SetCheck(0, IDC_ST_CENTER, m_groups.bCenter ? 1 : 0);
    c.SetCheck(0, IDC_ST_REFERENCE, m_groups.bRef ? 1 : 0);
    c.SetCheck(0, IDC_ST_ALL, m_groups.bAll ? 1 : 0);
    c.SetCheck(0, IDC_ST_BY_VARS, m_groups.nGroupDef == 0 ? 1 : 0);
    c.SetCheck(0, IDC_ST_SUBGROUPS, m_groups.nGroupDef == 1 ? 1 : 0);
    c.SetText(0, IDC_ST_GROUP_VARS, m_groups.sGroupVars);
    c.SetText(0, IDC_ST_VARS, m_sVariables);
    if (m_bGeneral) {
        for (int32_t k = 0; k < 5; ++k)
            c.SetCheck(0, StatRadio(k), k == m_nPlot ? 1 : 0);
        c.SetCheck(0, IDC_ST_LINE, m_nPlotType == 0 ? 1 : 0);
        c.SetCheck(0, IDC_ST_MATRIX, m_nPlotType == 1 ? 1 : 0);
    }
}

// The argument is only a request: on the General page a matrix plot keeps the group controls
// disabled even when true is passed. m_bMatrix and m_groups must therefore be current before the
// call.
void CStatGroupsPage::EnableGroups(bool bEnable)
{
    CControlSupport& c = Controls();
    const bool e = bEnable && !(m_bGeneral && m_bMatrix);
    c.Enable(0, IDC_ST_GROUP_BOX, e);
    // With design data, centre samples need to exist for their box, and the boxes for reference
    // samples and for all samples both depend on reference samples. Without design data only the
    // box for all samples can be used.
    if (m_bDesign) {
        c.Enable(0, IDC_ST_DESIGN, e);
        c.Enable(0, IDC_ST_CENTER, e && m_bHasCenter);
        c.Enable(0, IDC_ST_REFERENCE, e && m_bHasRef);
        c.Enable(0, IDC_ST_ALL, e && m_bHasRef);
    } else {
        for (int32_t id : {IDC_ST_DESIGN, IDC_ST_CENTER, IDC_ST_REFERENCE})
            c.Enable(0, id, false);
        c.Enable(0, IDC_ST_ALL, e);
    }
    const bool bMain = m_nMainGroups > 0;
    c.Enable(0, IDC_ST_BY_VARS, e && bMain);
    // The variable field and its two buttons serve grouping by variables, so choosing subgroups
    // disables them.
    for (int32_t id : {IDC_ST_GROUP_VARS, IDC_ST_GROUP_SELECT, IDC_ST_GROUP_ALL})
        c.Enable(0, id, e && bMain && m_groups.nGroupDef != 1);
    c.Enable(0, IDC_ST_SUBGROUPS, e && m_nSubgroups > 0);
    // A matrix plot disables the choice of groups but still has a count to show. For statistic 4
    // both parts are false and the count is disabled too.
    const bool bCount = e || (m_bGeneral && m_bMatrix);
    for (int32_t id : {IDC_ST_COUNT, IDC_ST_COUNT_LABEL, IDC_ST_COUNT_BOX})
        c.Enable(0, id, bCount);
}

void CStatGroupsPage::ShowCount()
{
    Controls().SetText(0, IDC_ST_COUNT, "Groups: " + NumText(NumGroupsSelected()));
}

void CStatGroupsPage::OnInitDialog()
{
    CStatPageBase::OnInitDialog();
    CControlSupport& c = Controls();
    EnableGroups(!m_bGeneral);
    if (m_bDesign) {
        // Ticks taken from the record are dropped where the data has no such samples; a disabled
        // box would otherwise still add to the group count.
        m_groups.bCenter = m_groups.bCenter && m_bHasCenter;
        m_groups.bRef = m_groups.bRef && m_bHasRef;
        m_groups.bAll = m_groups.bAll && m_bHasRef;
    } else {
        // Without design data the page always starts with all samples ticked, whatever the record
        // held.
        m_groups.bDesign = m_groups.bCenter = m_groups.bRef = false;
        m_groups.bAll = true;
    }
    // The corrected ticks have to reach the controls before the next read, which would bring the
    // old ones back.
    ShowMembers();
    InitSelTable();
    MapSelToPlot();
    if (m_bGeneral) {
        // OnStatistic sets up the controls that depend on the statistic, and does so only for a
        // number that has a button.
        if (StatRadio(m_nPlot) != 0)
            OnStatistic(m_nPlot);
        else
            VCHECK_EXPR(false, "FALSE", "CStatGenPage::OnInitDialog");
    } else {
        EnableGroups(true);
    }
    ShowCount();
    c.SetText(0, IDC_ST_BY_VARS, m_bDesign ? kStatByDesignVarText : kStatByCategoryVarText);
    // The variables come from the options; their box is not shown.
    for (int32_t id : {IDC_ST_VAR_BOX, IDC_ST_VARS, IDC_ST_VAR_SELECT, IDC_ST_VAR_ALL})
        c.Show(0, id, false);
    if (m_bGeneral)
        c.Enable(0, IDC_ST_PRECISION, false);
}

// Brings the dependent controls in line with a statistic. It does not map or redraw; OnCommand
// does that after the call.
void CStatGroupsPage::OnStatistic(int32_t nStatistic)
{
    CControlSupport& c = Controls();
    m_nPlot = nStatistic;
    const bool bLineOrMatrix = nStatistic == 0 || nStatistic == 1;
    // Only statistics 0 and 1 offer a matrix plot. For the others the type goes back to line
    // first, since EnableGroups and ShowCount below still follow m_bMatrix.
    if (!bLineOrMatrix) {
        m_nPlotType = 0;
        m_bMatrix = false;
        ShowMembers();
    }
    c.Enable(0, IDC_ST_LINE, bLineOrMatrix);
    c.Enable(0, IDC_ST_MATRIX, bLineOrMatrix);
    m_bPrecision = nStatistic == 4;
    EnableGroups(!m_bPrecision);
    ShowCount();
}

void CStatGroupsPage::OnCommand(int32_t nId)
{
    // Everything below works from the members, so the controls are read before the switch. Cases
    // that break go on to the mapping and redraw at the end, while those that return leave the
    // preview as it is.
    TakeControls();
    CControlSupport& c = Controls();
    switch (nId) {
    case IDC_ST_MEAN:
    case IDC_ST_SDEV:
    case IDC_ST_MEANSDEV:
    case IDC_ST_PERCENTILES:
    case IDC_ST_PRECISION:
        if (!m_bGeneral)
            return;
        for (int32_t k = 0; k < 5; ++k)
            if (StatRadio(k) == nId)
                OnStatistic(k);
        break;
    case IDC_ST_LINE:
    case IDC_ST_MATRIX:
        if (!m_bGeneral)
            return;
        // Set ahead of EnableGroups and ShowCount, which both depend on it.
        m_bMatrix = nId == IDC_ST_MATRIX;
        EnableGroups(!m_bMatrix);
        ShowCount();
        break;
    case IDC_ST_DESIGN:
    case IDC_ST_CENTER:
    case IDC_ST_REFERENCE:
    case IDC_ST_ALL:
        ShowCount();
        break;
    case IDC_ST_BY_VARS:
    case IDC_ST_SUBGROUPS:
        EnableGroups(true);
        ShowCount();
        break;
    case IDC_ST_GROUP_SELECT: {
        std::vector<std::string> names;
        CSet keptOut;
        // The selection list runs from 1 to the highest level variable; numbers that are not level
        // variables are blank and kept out.
        NamesOver(m_LevVarSet, m_LevVarNames, names, keptOut);
        CSet chosen = SetOf(m_groups.sGroupVars);
        // A cancelled selection leaves the text, the count and the preview unchanged.
        if (!PlotDlgRequests().SelectVariables("Select Variables", names, 1, keptOut, chosen))
            return;
        // The choice is written to the field and then read back, so that control and member agree
        // before the groups are counted.
        c.SetText(0, IDC_ST_GROUP_VARS, Common(chosen, m_LevVarSet).GetIntervalString(-1));
        TakeControls();
        ShowCount();
        break;
    }
    case IDC_ST_GROUP_ALL:
        c.SetText(0, IDC_ST_GROUP_VARS, m_LevVarSet.GetIntervalString(-1));
        TakeControls();
        ShowCount();
        break;
    case IDC_ST_VAR_ALL:
        // The variables do not enter the table key, so the preview needs no redraw.
        c.SetText(0, IDC_ST_VARS, m_VarSet.GetIntervalString(-1));
        TakeControls();
        return;
    default:
        return;
    }
    MapSelToPlot();
    RedrawPreview();
}

int CStatGroupsPage::PerformCheck(int32_t nId)
{
    if (nId == IDC_ST_VARS || nId == IDC_ST_GROUP_VARS) {
        if (!ValidateSetEdit(nId, nId == IDC_ST_VARS ? m_VarSet : m_LevVarSet)) {
            Focus(nId);
            return 0;
        }
        // New grouping variables can change the number of groups, and with it the count shown and
        // the plot id. The plotted variables affect neither.
        if (nId == IDC_ST_GROUP_VARS) {
            TakeControls();
            ShowCount();
            MapSelToPlot();
            RedrawPreview();
        }
        return 1;
    }
    return UnknownControl(m_bGeneral ? "CStatGenPage" : "CStatCompPage", nId);
}

bool CStatGroupsPage::OnPageOK()
{
    // A grouping text the field refuses would count no groups and plot none of them.
    if (Controls().IsEnabled(0, IDC_ST_GROUP_VARS) && !ValidateSetEdit(IDC_ST_GROUP_VARS, m_LevVarSet)) {
        Focus(IDC_ST_GROUP_VARS);
        return false;
    }
    TakeControls();
    // The number of groups plays no part for statistic 4, so it may be confirmed with none. In
    // other cases OK in the message means plotting all samples instead, and another answer returns
    // to the page.
    if ((!m_bGeneral || m_nPlot != 4) && NumGroupsSelected() < 1) {
        if (plat::Hooks().MessageBox(kStatNoGroupsText, plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION, 0) !=
            plat::IDOK) {
            Focus(IDC_ST_ALL);
            return false;
        }
        // The tick brings the count to at least 1. ShowMembers copies it to the control, or a
        // later read of the controls would clear it again.
        m_groups.bAll = true;
        ShowMembers();
        MapSelToPlot();
        RedrawPreview();
        ShowCount();
    }
    return true;
}

// ---- Group --------------------------------------------------------------------------------------

CStatGroupPage::CStatGroupPage() : CStatPageBase(IDD_STAT_GROUP, "Group") {}

void CStatGroupPage::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                                int32_t nLayout1V, int32_t nLayoutMat)
{
    CStatPageBase::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    if (!VCHECK_EXPR(m_pRec != nullptr, "pSel", "CStatGroupPage::Initialize"))
        return;
    m_anVar = m_pRec->m_nGroupPageVar;
    m_nFirstLevVar = m_pRec->m_nFirstLevVar;
    m_nLastLevVar = m_pRec->m_nLastLevVar;
    m_LevVarNames = m_pRec->m_lLevVarNames;
}

void CStatGroupPage::TakeOver(IPlotSelRecord& record)
{
    if (auto* r = RecordAs<CSelStatPlot>(record, "CSelStatPlot::SetPlotSel"))
        r->SetPlotSel(SStatGroupPage{Outcome(), m_anVar});
}

void CStatGroupPage::InitSelTable()
{
    // Key 0 is for at most one group in total, key 1 for more; the four panes use the same plot
    // id.
    m_plotUtil.AddSelItem(0, PV_QUAD, 38, 38, 38, 38);
    m_plotUtil.AddSelItem(1, PV_QUAD, 1038, 1038, 1038, 1038);
}

int32_t CStatGroupPage::NumGroupsSelected() const
{
    int32_t n = 0;
    if (!m_pRec)
        return n;
    // The groups of the four variables are added up, so a variable chosen in two lists counts
    // twice. Four variables with one group each give 4 and therefore key 1.
    for (int32_t v : m_anVar)
        n += m_pRec->VarsToMainGroups(CSet(v, v)).GetSize();
    return n;
}

void CStatGroupPage::MapSelToPlot()
{
    m_plotUtil.SetPlotsFromSelTable(NumGroupsSelected() > 1 ? 1 : 0);
}

void CStatGroupPage::CreateControls()
{
    for (int32_t id : {IDC_ST_SAMPLE_BOX, IDC_ST_VAR_BOX, IDC_ST_VARS, IDC_ST_VAR_SELECT, IDC_ST_VAR_ALL,
                       IDC_ST_COUNT_BOX, IDC_ST_COUNT_LABEL, IDC_ST_COUNT})
        Make(id);
    for (int32_t id : kGroupLists)
        Make(id);
}

void CStatGroupPage::ExchangeData(bool bSave)
{
    CControlSupport& c = Controls();
    if (bSave) {
        for (size_t k = 0; k < 4; ++k) {
            // A list position becomes a variable number by adding the first level variable: with 5
            // as the first, position 2 is variable 7. Without a selection the position is negative
            // and the old variable stays.
            const int32_t n = c.GetCurSel(0, kGroupLists[k]);
            if (n >= 0)
                m_anVar[k] = m_nFirstLevVar + n;
        }
        m_sVariables = c.GetText(0, IDC_ST_VARS);
        return;
    }
    for (size_t k = 0; k < 4; ++k)
        c.SetCurSel(0, kGroupLists[k], m_anVar[k] - m_nFirstLevVar);
    c.SetText(0, IDC_ST_VARS, m_sVariables);
}

void CStatGroupPage::ShowCount()
{
    Controls().SetText(0, IDC_ST_COUNT, "Groups: " + NumText(NumGroupsSelected()));
}

void CStatGroupPage::OnInitDialog()
{
    CStatPageBase::OnInitDialog();
    CControlSupport& c = Controls();
    // The lists need their names and selection before TakeControls reads the positions back.
    for (size_t k = 0; k < 4; ++k)
        CPlotUtil::InitVarNameList(c, 0, kGroupLists[k], m_nFirstLevVar, m_LevVarNames, m_anVar[k], CSet());
    TakeControls();
    InitSelTable();
    MapSelToPlot();
    ShowCount();
    for (int32_t id : {IDC_ST_VAR_BOX, IDC_ST_VARS, IDC_ST_VAR_SELECT, IDC_ST_VAR_ALL})
        c.Show(0, id, false);
}

void CStatGroupPage::OnCommand(int32_t nId)
{
    // The four lists alone determine the groups, so other controls change nothing here.
    if (std::find(kGroupLists.begin(), kGroupLists.end(), nId) == kGroupLists.end())
        return;
    TakeControls();
    ShowCount();
    MapSelToPlot();
    RedrawPreview();
}

int CStatGroupPage::PerformCheck(int32_t nId)
{
    if (nId == IDC_ST_VARS) {
        if (ValidateSetEdit(nId, m_VarSet))
            return 1;
        Focus(nId);
        return 0;
    }
    return UnknownControl("CStatGroupPage", nId);
}

// ---- Scatter ------------------------------------------------------------------------------------

CStatScatPage::CStatScatPage() : CStatPageBase(IDD_STAT_SCATTER, "Scatter") {}

void CStatScatPage::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                               int32_t nLayout1V, int32_t nLayoutMat)
{
    CStatPageBase::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    m_sSamples = dep.GetSamples();
    CPlotUtil::EnsureNonEmpty(m_sSamples, 1);
    if (!VCHECK_EXPR(m_pRec != nullptr, "pSel", "CStatScatPage::Initialize"))
        return;
    m_nFirstSam = m_pRec->m_nFirstSam;
    m_nLastSam = m_pRec->m_nLastSam;
    m_SamSet = m_pRec->m_SamSet;
    m_KeptOutSams = m_pRec->m_KeepOutSamSet;
    // The samples that may be plotted. The check of the field, the button for all samples and the
    // result of the selection list are all held to this set.
    m_UsableSams = m_SamSet - m_KeptOutSams;
}

void CStatScatPage::TakeOver(IPlotSelRecord& record)
{
    if (auto* r = RecordAs<CSelStatPlot>(record, "CSelStatPlot::SetPlotSel"))
        r->SetPlotSel(SStatScatPage{Outcome(), m_sSamples});
}

// Replaces the base method: this page hands on its samples and leaves the X variables in the
// options alone.
void CStatScatPage::SetResDepOpt(CResDepOpt& dep)
{
    dep.m_sSamples = m_sSamples;
}

void CStatScatPage::InitSelTable()
{
    // The page has one plot, so key 0 is the only key, and a change of samples needs no new
    // mapping.
    m_plotUtil.AddSelItem(0, PV_SINGLE, 78, 0, 0, 0);
}

void CStatScatPage::MapSelToPlot()
{
    m_plotUtil.SetPlotsFromSelTable(0);
}

void CStatScatPage::CreateControls()
{
    for (int32_t id : {IDC_SC_SAMPLES, IDC_SC_SELECT, IDC_SC_ALL})
        Make(id);
}

void CStatScatPage::ExchangeData(bool bSave)
{
    if (bSave)
        m_sSamples = Controls().GetText(0, IDC_SC_SAMPLES);
    else
        Controls().SetText(0, IDC_SC_SAMPLES, m_sSamples);
}

void CStatScatPage::OnInitDialog()
{
    CStatPageBase::OnInitDialog();
    InitSelTable();
    MapSelToPlot();
}

void CStatScatPage::OnCommand(int32_t nId)
{
    CControlSupport& c = Controls();
    if (nId == IDC_SC_ALL) {
        c.SetText(0, IDC_SC_SAMPLES, m_UsableSams.GetIntervalString(-1));
        TakeControls();
        return;
    }
    if (nId != IDC_SC_SELECT || !m_pResData)
        return;
    const auto view = ResultView(*m_pResData, 1);
    if (!VCHECK_EXPR(view != nullptr, "pMI != NULL", "CStatScatPage::OnSelect"))
        return;
    // The selection list starts from the text now in the field; an invalid text starts it empty.
    CSet chosen = SetOf(c.GetText(0, IDC_SC_SAMPLES));
    if (PlotDlgRequests().SelectVariables("Select Samples", RowNameTexts(*view), m_nFirstSam, m_KeptOutSams,
                                          chosen)) {
        // Cut to the usable samples, so the field holds only numbers that PerformCheck accepts.
        c.SetText(0, IDC_SC_SAMPLES, Common(chosen, m_UsableSams).GetIntervalString(-1));
        TakeControls();
    }
}

int CStatScatPage::PerformCheck(int32_t nId)
{
    if (nId == IDC_SC_SAMPLES) {
        if (ValidateSetEdit(nId, m_UsableSams))
            return 1;
        Focus(nId);
        return 0;
    }
    return UnknownControl("CStatScatPage", nId);
}

bool CStatScatPage::OnPageOK()
{
    // An empty selection is dealt with first, and the field is filled again from m_sSamples before
    // it gets the focus.
    if (!CPlotUtil::ValidateAtLeastOneSel(m_sSamples, "sample")) {
        ShowMembers();
        Focus(IDC_SC_SAMPLES);
        return false;
    }
    // Checked again as when the field is left: kept-out or unknown samples are not plotted.
    if (!ValidateSetEdit(IDC_SC_SAMPLES, m_UsableSams)) {
        Focus(IDC_SC_SAMPLES);
        return false;
    }
    TakeControls();
    return true;
}

// ---- Cross-Correlation --------------------------------------------------------------------------

CStatCorrPage::CStatCorrPage() : CStatPageBase(IDD_STAT_CROSSCORR, "Cross-Correlation") {}

void CStatCorrPage::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                               int32_t nLayout1V, int32_t nLayoutMat)
{
    CStatPageBase::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    // Both plots are chosen at each start; the record's earlier choice is not read.
    m_bTable = m_bMatrix = true;
}

void CStatCorrPage::TakeOver(IPlotSelRecord& record)
{
    if (auto* r = RecordAs<CSelStatPlot>(record, "CSelStatPlot::SetPlotSel"))
        r->SetPlotSel(SStatCorrPage{Outcome(), m_bTable, m_bMatrix});
}

void CStatCorrPage::InitSelTable()
{
    // The key is 1 for the matrix (plot 45) plus 2 for the table (plot 40). Both together make 3,
    // a double format with the matrix in the first pane.
    m_plotUtil.AddSelItem(1, PV_SINGLE, 45, 0, 0, 0);
    m_plotUtil.AddSelItem(2, PV_SINGLE, 40, 0, 0, 0);
    m_plotUtil.AddSelItem(3, PV_DOUBLE, 45, 40, 0, 0);
}

void CStatCorrPage::MapSelToPlot()
{
    m_plotUtil.SetPlotsFromSelTable((m_bMatrix ? 1 : 0) + (m_bTable ? 2 : 0));
}

void CStatCorrPage::CreateControls()
{
    Make(IDC_CC_TABLE);
    Make(IDC_CC_MATRIX);
}

void CStatCorrPage::ExchangeData(bool bSave)
{
    CControlSupport& c = Controls();
    if (bSave) {
        m_bTable = c.GetCheck(0, IDC_CC_TABLE) != 0;
        m_bMatrix = c.GetCheck(0, IDC_CC_MATRIX) != 0;
        return;
    }
    c.SetCheck(0, IDC_CC_TABLE, m_bTable ? 1 : 0);
    c.SetCheck(0, IDC_CC_MATRIX, m_bMatrix ? 1 : 0);
}

void CStatCorrPage::OnInitDialog()
{
    // Neither box ticked would give key 0, which has no row in the table.
    if (!m_bTable && !m_bMatrix)
        m_bTable = m_bMatrix = true;
    CStatPageBase::OnInitDialog();
    InitSelTable();
    MapSelToPlot();
}

void CStatCorrPage::OnCommand(int32_t nId)
{
    if (nId != IDC_CC_TABLE && nId != IDC_CC_MATRIX)
        return;
    // The box clicked keeps its state, the other is ticked: one always stays.
    const bool bState = Controls().GetCheck(0, nId) != 0;
    // Clearing the table box gives false for the table and true for the matrix, so key 1, even if
    // the matrix was not ticked before. Ticking a box leaves both ticked, key 3.
    m_bTable = nId == IDC_CC_TABLE ? bState : true;
    m_bMatrix = nId == IDC_CC_MATRIX ? bState : true;
    // The members go to the controls before they are read back; the other way round the forced
    // tick would be lost.
    ShowMembers();
    TakeControls();
    MapSelToPlot();
    RedrawPreview();
}

int CStatCorrPage::PerformCheck(int32_t nId)
{
    // This page has only the two tick boxes and no field to validate, so a call with whatever id
    // is reported.
    VCHECK_EXPR(false, "nId", "CStatCrossCorrelationPage::OnPerformAction");
    return UnknownControl("CStatCrossCorrelationPage", nId);
}
