/*
 * Runs the response surface dialog: a general tab for layout, response and number of components,
 * and an X-variable tab for surface type, axes and fixed values. The dialog initializes both tabs
 * from one record, offers each command to the general tab first, and copies their choices into its
 * own members, from which Choice builds the result. The response links the tabs, because the
 * default axes depend on it; it is passed on when the user changes to the X-variables. OK checks
 * the general tab, then the axes, mixture sum and constraints. The X-variable tab works on the
 * record itself, so configured or corrected values reach it before TakeOver.
 */
#include "plotdlgs/RSurfaceDlg.h"

#include "base/ErrorMsg.h"
#include "datatable/RawDesignData.h"
#include "matrix/VarProps.h"
#include "platform/UserHooks.h"
#include "plotselect/SelDesigned.h"
#include "plotting/ResDepOpt.h"
#include "plotting/ViewerContext.h"
#include "store/SubOpt.h"
#include "store/UserDefs.h"

#include <algorithm>

namespace {

/// The response a dialog opens on: the first member of the options' Y-variables; a kept-out or
/// unknown response gives the first used one.
std::string StartYVar(const CResDepOpt& dep, int32_t nFirst, int32_t nLast, const CSet& used)
{
    std::string s = dep.GetYVariables();
    CPlotUtil::FirstInRange(s, 1);
    const int32_t n = LeadingNumber(s);
    // An empty used set means no restriction here, so the range alone decides. With used responses
    // 2 and 3, a start of 1 becomes 2; with an empty set and nFirst 0, an unknown response becomes
    // 1.
    if (n < nFirst || n > nLast || (!used.IsEmpty() && !used.HasMember(n)))
        s = NumText(used.IsEmpty() ? std::max(nFirst, 1) : used.GetMin());
    return s;
}

/// The used responses of a record: first..last without the kept-out ones.
CSet UsedYVars(int32_t nFirst, int32_t nLast, const CSet& keptOut)
{
    CSet all;
    // A reversed or negative range leaves the set empty, which StartYVar and ReplaceKeptOut take
    // as no restriction.
    if (nLast >= nFirst && nFirst >= 0)
        all.SetInterval(nFirst, nLast);
    return all - keptOut;
}

} // namespace

// ---- "Response Surface": General ----------------------------------------------------------------------

void CRSurfGeneralTab::Initialize(const CSelRSurfPlot& rec, const CResDepOpt& dep, int32_t& nLayoutMat)
{
    m_bUsesPCs = rec.m_bUsesPCs;
    // The clamp below needs an upper bound not under its lower one, so a component count below 1
    // is treated as 1.
    m_nMaxPCs = rec.m_nNumPCs;
    // The current number is kept within the model's components.
    m_nCurPCs = m_bUsesPCs ? std::clamp(rec.m_nNoPCs, 1, std::max(m_nMaxPCs, 1)) : 0;
    m_nFirstYVar = rec.m_nFirstYVar;
    m_nLastYVar = rec.m_nLastYVar;
    m_UsedY = UsedYVars(m_nFirstYVar, m_nLastYVar, rec.m_KeepOutYVarSet);
    m_YNames = rec.m_lYVarNames;
    // The layout goes in and out: bars, map and contour all become contour, and any other value
    // becomes landscape. The caller's variable then holds one of the two layouts this tab can
    // show.
    if (nLayoutMat == PL_MAT_BARS || nLayoutMat == PL_MAT_MAP || nLayoutMat == PL_MAT_CONTOUR) {
        nLayoutMat = PL_MAT_CONTOUR;
        m_nLayout = 0;
    } else {
        nLayoutMat = PL_MAT_LANDSCAPE;
        m_nLayout = 1;
    }
    m_dlg.Util().SetLayoutMat(nLayoutMat);
    m_sYVar = StartYVar(dep, m_nFirstYVar, m_nLastYVar, m_UsedY);
    m_sNoPCs = NumText(m_nCurPCs);
}

void CRSurfGeneralTab::CreateControls()
{
    for (int32_t id :
         {IDC_RS_CONTOUR, IDC_RS_LANDSCAPE, IDC_RS_YVAR, IDC_RS_YLIST, IDC_RS_PCS, IDC_RS_SUGGESTED})
        m_dlg.Controls().Create(0, id);
}

void CRSurfGeneralTab::OnInitDialog()
{
    CControlSupport& c = m_dlg.Controls();
    CPlotUtil::InitVarNameList(c, 0, IDC_RS_YLIST, m_nFirstYVar, m_YNames, m_sYVar, CSet());
    c.SetRange(0, IDC_RS_YVAR, m_nFirstYVar, m_nLastYVar);
    if (m_bUsesPCs) {
        c.Enable(0, IDC_RS_PCS, true);
        c.SetRange(0, IDC_RS_PCS, 1, std::max(m_nMaxPCs, 1));
        m_sNoPCs = NumText(m_nCurPCs);
        m_sSuggested = "Suggested no. of PCs is " + NumText(m_nCurPCs);
    } else {
        c.Enable(0, IDC_RS_PCS, false);
        m_sNoPCs = "0";
        m_sSuggested.clear();
    }
    if (m_nLayout != 0 && m_nLayout != 1) {
        VCHECK_EXPR(false, "0", "CRSurfaceDlg::OnInitDialog,2");
        m_nLayout = 0;
    }
    // The controls are filled first, because SetLayout ends by redrawing the preview through the
    // dialog.
    ExchangeData(false);
    SetLayout(m_nLayout);
}

void CRSurfGeneralTab::ExchangeData(bool bSave)
{
    CControlSupport& c = m_dlg.Controls();
    // Only the landscape button is read, so contour is also the result when neither button is
    // checked.
    if (bSave) {
        m_nLayout = c.GetCheck(0, IDC_RS_LANDSCAPE) ? 1 : 0;
        m_sYVar = c.GetText(0, IDC_RS_YVAR);
        m_sNoPCs = c.GetText(0, IDC_RS_PCS);
        return;
    }
    c.SetCheck(0, IDC_RS_CONTOUR, m_nLayout == 0 ? 1 : 0);
    c.SetCheck(0, IDC_RS_LANDSCAPE, m_nLayout == 1 ? 1 : 0);
    c.SetText(0, IDC_RS_YVAR, m_sYVar);
    c.SetText(0, IDC_RS_PCS, m_sNoPCs);
    // The label keeps its place when there is no suggestion.
    c.SetText(0, IDC_RS_SUGGESTED, m_sSuggested.empty() ? " " : m_sSuggested);
}

void CRSurfGeneralTab::SetLayout(int32_t n)
{
    m_nLayout = n;
    m_dlg.Util().SetLayoutMat(n == 0 ? PL_MAT_CONTOUR : PL_MAT_LANDSCAPE);
    m_dlg.UpdatePreview();
}

// Swaps a kept-out response for the number that the check leaves in n. Only the member changes;
// callers write the field and the list themselves.
void CRSurfGeneralTab::ReplaceKeptOut()
{
    int32_t n = LeadingNumber(m_sYVar);
    if (!m_UsedY.IsEmpty() && !CPlotUtil::ValidateUsedVector(2, n, m_UsedY))
        m_sYVar = NumText(n);
}

// Returns whether the control belongs to this tab. The dialog passes a command on to the
// X-variable tab only after false, so a handled command must return true even when nothing
// changed.
bool CRSurfGeneralTab::OnCommand(int32_t nId)
{
    CControlSupport& c = m_dlg.Controls();
    if (nId == IDC_RS_CONTOUR || nId == IDC_RS_LANDSCAPE) {
        ExchangeData(true);
        SetLayout(nId == IDC_RS_LANDSCAPE ? 1 : 0);
        return true;
    }
    if (nId != IDC_RS_YLIST)
        return false;
    const int32_t nSel = c.GetCurSel(0, IDC_RS_YLIST);
    if (nSel < 0)
        return true;
    m_sYVar = NumText(m_nFirstYVar + nSel);
    ReplaceKeptOut();
    c.SetText(0, IDC_RS_YVAR, m_sYVar);
    // Selected again because ReplaceKeptOut may have moved the response away from the clicked
    // line.
    c.SetCurSel(0, IDC_RS_YLIST, LeadingNumber(m_sYVar) - m_nFirstYVar);
    return true;
}

bool CRSurfGeneralTab::ActionKillFocusVar()
{
    if (!m_dlg.ValidateNumber(IDC_RS_YVAR)) {
        m_dlg.Focus(IDC_RS_YVAR);
        return false;
    }
    // The member is read only after the number has passed its check, so a refused entry does not
    // get into m_sYVar.
    ExchangeData(true);
    const std::string sBefore = m_sYVar;
    ReplaceKeptOut();
    if (m_sYVar != sBefore)
        m_dlg.Controls().SetText(0, IDC_RS_YVAR, m_sYVar);
    const int32_t nIndex = LeadingNumber(m_sYVar) - m_nFirstYVar;
    if (VCHECK_EXPR(nIndex >= 0 && nIndex < m_dlg.Controls().GetItemCount(0, IDC_RS_YLIST),
                    "(nErr != CB_ERR)", "CRSurfGeneralTabDlg::ActionKillFocusVar - combo box error"))
        m_dlg.Controls().SetCurSel(0, IDC_RS_YLIST, nIndex);
    return true;
}

bool CRSurfGeneralTab::ActionKillFocusPCs()
{
    // Without components the field is disabled and shows 0, which lies outside the range 1 and up
    // used otherwise, so it is not checked.
    if (!m_bUsesPCs)
        return true;
    if (m_dlg.ValidateNumber(IDC_RS_PCS))
        return true;
    m_dlg.Focus(IDC_RS_PCS);
    return false;
}

void CRSurfGeneralTab::GetSelections(std::string& sYVariable, int32_t& nNoPCs) const
{
    sYVariable = m_sYVar;
    nNoPCs = m_bUsesPCs ? LeadingNumber(m_sNoPCs) : 0;
}

// Counts from 0, unlike the response number in the field. The X-variable tab uses it to look up
// the default axes.
int32_t CRSurfGeneralTab::GetYVariableIndex() const
{
    return LeadingNumber(m_sYVar) - m_nFirstYVar;
}

// ---- "Response Surface": X-variables --------------------------------------------------------------------

void CRSurfXTab::Initialize(CSelRSurfPlot& rec, const CResDepOpt& dep, bool bPercent)
{
    // The record is held by pointer and not copied. Configure and the mixture correction write
    // through it, so it must outlive the tab.
    m_pRec = &rec;
    m_bDesignVars = rec.m_bDesignVars;
    m_bPercent = bPercent;
    m_nFirstXVar = rec.m_nFirstXVar;
    m_nLastMainXVar = rec.m_nLastMainXVar;
    m_nLastXVar = rec.m_nLastXVar;
    // The main variables not kept out, and among them the mixture and the process variables.
    m_Mixture = CSet();
    m_Process = CSet();
    m_Used = CSet();
    for (int32_t v = m_nFirstXVar; v <= m_nLastMainXVar; ++v) {
        // Sets hold the variable number v, while the record's property table is read by its
        // distance from the first variable.
        const size_t i = size_t(v - m_nFirstXVar);
        if (rec.m_KeepOutXVarSet.HasMember(v))
            continue;
        m_Used += v;
        const CVarProps* p = i < rec.m_xVarProps.size() ? rec.m_xVarProps[i] : nullptr;
        // A variable without properties stays in m_Used but joins neither group, so no axis offers
        // it.
        if (!p)
            continue;
        if (p->GetDataType() == DT_MIXTURE)
            m_Mixture += v;
        else if (p->GetDataType() == DT_CONTINUOUS && (!m_bDesignVars || p->GetVarType() == VAR_DESIGNED))
            m_Process += v;
    }
    const CSet usedY = UsedYVars(rec.m_nFirstYVar, rec.m_nLastYVar, rec.m_KeepOutYVarSet);
    m_nYIndex = LeadingNumber(StartYVar(dep, rec.m_nFirstYVar, rec.m_nLastYVar, usedY)) - rec.m_nFirstYVar;
    m_nSurfaceType = rec.m_nSurfaceType >= 0 && rec.m_nSurfaceType <= 2 ? rec.m_nSurfaceType : 2;
    // A type the variables cannot give falls back to one they can.
    if (m_nSurfaceType != 2 && m_Mixture.IsEmpty())
        m_nSurfaceType = 2;
    // Runs after the fallback above, which may just have set type 2. With neither mixture nor
    // process variables the type stays 2, the axes stay at -1 and ValidateConfiguration refuses
    // the plot.
    if (m_nSurfaceType != 0 && m_Process.IsEmpty() && !m_Mixture.IsEmpty())
        m_nSurfaceType = 0;
    std::array<int32_t, 3> axes{rec.m_nAxis1, rec.m_nAxis2, rec.m_nAxis3};
    const std::array<int32_t, 3> def = DefaultAxes();
    // Defaults replace only the axes that the record leaves open; an axis it names is kept.
    for (size_t k = 0; k < 3; ++k)
        if (axes[k] < 0)
            axes[k] = def[k];
    SetAxes(axes);
}

// Gives the variables that axis k may take under the current surface type. The positions in
// m_anPos count within these sets, so they lose their meaning when the type changes and must be
// set anew with SetAxes.
CSet CRSurfXTab::Candidates(int32_t k) const
{
    switch (m_nSurfaceType) {
    case 0:
        return m_Mixture;
    case 1:
        return k == 0 ? m_Mixture : (k == 1 ? m_Process : CSet());
    case 2:
        return k < 2 ? m_Process : CSet();
    default:
        return CSet();
    }
}

std::array<int32_t, 3> CRSurfXTab::DefaultAxes() const
{
    return m_pRec ? m_pRec->DefaultAxes(m_nSurfaceType, m_nYIndex) : std::array<int32_t, 3>{-1, -1, -1};
}

// Turns variable indexes (from 0) into positions (from 0) within the candidates, whose members and
// set indexes count from 1. With candidates 2, 4 and 5, axis value 3 means member 4, the second
// one, and gives position 1.
void CRSurfXTab::SetAxes(const std::array<int32_t, 3>& axes)
{
    for (int32_t k = 0; k < 3; ++k) {
        const CSet cand = Candidates(k);
        m_anPos[size_t(k)] =
            k < NumAxes() && axes[size_t(k)] >= 0 ? cand.GetIndexFromMember(axes[size_t(k)] + 1) - 1 : -1;
    }
    // An axis without a known variable takes the first of its variables that no other axis holds.
    for (int32_t k = 0; k < NumAxes(); ++k) {
        if (m_anPos[size_t(k)] >= 0)
            continue;
        const CSet cand = Candidates(k);
        for (int32_t p = 0; p < cand.GetSize() && m_anPos[size_t(k)] < 0; ++p) {
            const int32_t v = cand.GetMemberFromIndex(p + 1);
            bool bTaken = false;
            for (int32_t j = 0; j < NumAxes(); ++j)
                if (j != k && m_anPos[size_t(j)] >= 0 &&
                    Candidates(j).GetMemberFromIndex(m_anPos[size_t(j)] + 1) == v)
                    bTaken = true;
            if (!bTaken)
                m_anPos[size_t(k)] = p;
        }
        // Reached when the other axes hold all the candidates. With a single process variable and
        // type 2, both axes get position 0; ValidateConfiguration later refuses the equal axes.
        if (m_anPos[size_t(k)] < 0 && cand.GetSize() > 0)
            m_anPos[size_t(k)] = 0;
    }
}

// The reverse of SetAxes: positions become variable indexes from 0. Unused axes and axes without a
// variable give -1.
std::array<int32_t, 3> CRSurfXTab::GetAxesUsed2All() const
{
    std::array<int32_t, 3> axes{-1, -1, -1};
    for (int32_t k = 0; k < NumAxes(); ++k) {
        const int32_t p = m_anPos[size_t(k)];
        if (p >= 0)
            axes[size_t(k)] = Candidates(k).GetMemberFromIndex(p + 1) - 1;
    }
    return axes;
}

void CRSurfXTab::GetSelections(int32_t& nSurfaceType, int32_t& nAxis1, int32_t& nAxis2, int32_t& nAxis3) const
{
    const std::array<int32_t, 3> a = GetAxesUsed2All();
    nSurfaceType = m_nSurfaceType;
    nAxis1 = a[0];
    nAxis2 = a[1];
    nAxis3 = a[2];
}

void CRSurfXTab::CreateControls()
{
    for (int32_t id : {IDC_RS_MIX, IDC_RS_MIXPROC, IDC_RS_PROC, IDC_RS_CONFIGURE})
        m_dlg.Controls().Create(0, id);
    for (size_t k = 0; k < 3; ++k) {
        m_dlg.Controls().Create(0, kRSurfAxisIds[k]);
        m_dlg.Controls().Create(0, kRSurfRangeIds[k]);
    }
}

void CRSurfXTab::ExchangeData(bool bSave)
{
    CControlSupport& c = m_dlg.Controls();
    const std::array<int32_t, 3> radios{IDC_RS_MIX, IDC_RS_MIXPROC, IDC_RS_PROC};
    if (bSave) {
        for (int32_t k = 0; k < 3; ++k)
            if (c.GetCheck(0, radios[size_t(k)]))
                m_nSurfaceType = k;
        // Only the axes in use are read back; the position of an unused axis is left as it was.
        for (int32_t k = 0; k < NumAxes(); ++k)
            m_anPos[size_t(k)] = c.GetCurSel(0, kRSurfAxisIds[size_t(k)]);
        return;
    }
    for (int32_t k = 0; k < 3; ++k)
        c.SetCheck(0, radios[size_t(k)], k == m_nSurfaceType ? 1 : 0);
    for (int32_t k = 0; k < 3; ++k) {
        if (k < NumAxes())
            c.SetCurSel(0, kRSurfAxisIds[size_t(k)], m_anPos[size_t(k)]);
        // A label keeps its place while it has nothing to say.
        c.SetText(0, kRSurfRangeIds[size_t(k)], m_asRange[size_t(k)].empty() ? " " : m_asRange[size_t(k)]);
    }
}

void CRSurfXTab::OnInitDialog()
{
    CControlSupport& c = m_dlg.Controls();
    InitAxisLists();
    if (m_Mixture.IsEmpty()) {
        for (int32_t id : {IDC_RS_MIX, IDC_RS_MIXPROC, IDC_RS_PROC})
            c.Enable(0, id, false);
    } else {
        // A process plot needs a variable for each of its two axes. With a mixture but no process
        // variables all three buttons end up disabled, since Initialize has already settled on
        // type 0.
        c.Enable(0, IDC_RS_PROC, m_Process.GetSize() >= 2);
        c.Enable(0, IDC_RS_MIXPROC, !m_Process.IsEmpty());
        // Three mixture components make a triangle.
        c.Enable(0, IDC_RS_MIX, !m_Process.IsEmpty() && m_Mixture.GetSize() >= 3);
    }
}

void CRSurfXTab::InitAxisLists()
{
    CControlSupport& c = m_dlg.Controls();
    // The lists are filled by exclusion, so the interval must run to the last X-variable and not
    // just the last main one. Terms beyond the main variables, and kept-out variables, then fall
    // into both excluded sets and do not appear.
    CSet all;
    if (m_nLastXVar >= m_nFirstXVar)
        all.SetInterval(m_nFirstXVar, m_nLastXVar);
    const CSet nonMix = all - m_Mixture, nonProc = all - m_Process;
    // Fetched before the lists are refilled, because the loop below overwrites the positions these
    // indexes are derived from.
    const std::array<int32_t, 3> axes = GetAxesUsed2All();
    const std::vector<std::string>& names = m_pRec ? m_pRec->m_lXVarNames : std::vector<std::string>{};
    const bool bMix = m_nSurfaceType == 0;
    c.Enable(0, IDC_RS_AXIS3, bMix);
    c.Show(0, IDC_RS_RANGE3, bMix);
    if (!bMix) {
        c.SetCurSel(0, IDC_RS_AXIS3, -1);
        m_asRange[2].clear();
    }
    for (int32_t k = 0; k < NumAxes(); ++k) {
        const bool bMixAxis = m_nSurfaceType == 0 || (m_nSurfaceType == 1 && k == 0);
        CPlotUtil::InitVarNameList(c, 0, kRSurfAxisIds[size_t(k)], 1, names, axes[size_t(k)] + 1,
                                   bMixAxis ? nonMix : nonProc);
        // Taken back from the list, so that position and visible selection agree even if the
        // wanted variable was not found.
        m_anPos[size_t(k)] = c.GetCurSel(0, kRSurfAxisIds[size_t(k)]);
    }
    FormatRanges();
}

std::string CRSurfXTab::FormatRange(int32_t v) const
{
    if (!m_pRec || v < 0 || v >= m_nLastXVar - m_nFirstXVar + 1)
        return {};
    // Design variables show the ranges in m_pVarValues, others the plot ranges in m_pVarRanges.
    // The table may be shorter than the variable range, hence the second size test.
    const std::vector<CVarValueRec>& table = m_bDesignVars ? m_pRec->m_pVarValues : m_pRec->m_pVarRanges;
    if (size_t(v) >= table.size())
        return {};
    return RSurfRangeText(table[size_t(v)].f1, table[size_t(v)].f2, m_bPercent && m_Mixture.HasMember(v + 1));
}

// Ends by writing all of the tab's controls from the members. A caller reacting to a user's change
// must read the controls first, or the new selection is overwritten by the old one.
void CRSurfXTab::FormatRanges()
{
    const std::array<int32_t, 3> axes = GetAxesUsed2All();
    for (int32_t k = 0; k < 3; ++k)
        m_asRange[size_t(k)] = k < NumAxes() ? FormatRange(axes[size_t(k)]) : std::string();
    ExchangeData(false);
}

bool CRSurfXTab::OnCommand(int32_t nId)
{
    if (nId == IDC_RS_MIX || nId == IDC_RS_MIXPROC || nId == IDC_RS_PROC) {
        ExchangeData(true);
        // Works only while the three button ids are consecutive in the order mixture, mixture with
        // process, process, matching the types 0, 1 and 2.
        m_nSurfaceType = nId - IDC_RS_MIX;
        SetAxes(DefaultAxes());
        InitAxisLists();
        return true;
    }
    if (nId == IDC_RS_AXIS1 || nId == IDC_RS_AXIS2 || nId == IDC_RS_AXIS3) {
        ExchangeData(true);
        FormatRanges();
        return true;
    }
    if (nId == IDC_RS_CONFIGURE) {
        OnConfigure();
        return true;
    }
    return false;
}

// A new response brings its own default axes and so replaces the axes chosen by hand; the same
// response leaves them alone. The lists need no refill, since the candidates depend on the surface
// type and not on the response.
void CRSurfXTab::SetYVariable(int32_t nYIndex)
{
    if (nYIndex == m_nYIndex)
        return;
    m_nYIndex = nYIndex;
    SetAxes(DefaultAxes());
    ExchangeData(false);
    FormatRanges();
}

void CRSurfXTab::OnConfigure()
{
    if (!m_pRec)
        return;
    ExchangeData(true);
    const int32_t n = NumMain();
    // The dialog edits this copy. Cancel or a failed Initialize returns before TakeConfigure, so
    // the record keeps its ranges and settings.
    SRSurfConfigure copy = m_pRec->BeginConfigure();
    // The setup holds only pointers to these sets, so they must live until the dialog has
    // finished.
    const std::array<CSet, 3> cand{Candidates(0), Candidates(1), Candidates(2)};
    SConfigVarsSetup s;
    s.bLevelMode = m_bDesignVars;
    s.nSurfaceType = m_nSurfaceType;
    s.anAxisIdx = m_anPos;
    s.nVars = n;
    s.pUsedVars = &m_Used;
    s.apAxisVars = {&cand[0], &cand[1], m_nSurfaceType == 0 ? &cand[2] : nullptr};
    s.pNames = &m_pRec->m_lXVarNames;
    s.pProps = &m_pRec->m_xVarProps;
    s.pDesignRanges = &m_pRec->m_pVarValues;
    s.pRanges = &copy.ranges;
    s.pSettings = &copy.settings;
    s.fMixSum = m_pRec->m_fMixSum;
    s.bPercent = m_bPercent;
    CConfigVarsDlg dlg;
    if (!dlg.Initialize(s) || !dlg.DoModal())
        return;
    const std::array<int32_t, 3> pos = dlg.GetAxisIndexes();
    // Positions can be copied straight back because the dialog was given the same candidate sets.
    for (int32_t k = 0; k < NumAxes(); ++k)
        m_anPos[size_t(k)] = pos[size_t(k)];
    ExchangeData(false);
    // The record takes the copy before the range texts are built, because FormatRange reads the
    // record's tables.
    m_pRec->TakeConfigure(copy);
    FormatRanges();
}

bool CRSurfXTab::OnAxis(int32_t v, const std::array<int32_t, 3>& axes) const
{
    for (int32_t k = 0; k < NumAxes(); ++k)
        if (axes[size_t(k)] == v)
            return true;
    return false;
}

// Checks in turn that the axes are filled and distinct, that the mixture can reach its sum, and
// that the fixed values keep the constraints. The first failure is reported and ends the check. It
// can change the record: an accepted mixture correction is written to the settings, and the
// constraint test then uses the corrected values.
bool CRSurfXTab::ValidateConfiguration()
{
    if (!m_pRec)
        return false;
    ExchangeData(true);
    const std::array<int32_t, 3> axes = GetAxesUsed2All();
    const int32_t n = NumMain();
    for (int32_t k = 0; k < NumAxes(); ++k)
        if (axes[size_t(k)] < 0) {
            KestErrorMsg(nullptr, ("There is no X-variable to put on axis " + NumText(k + 1) +
                                   ".\nThe response surface cannot be plotted.")
                                      .c_str());
            return false;
        }
    // The third axis is compared only when it is in use.
    if (axes[0] == axes[1] || (NumAxes() == 3 && (axes[0] == axes[2] || axes[1] == axes[2]))) {
        KestErrorMsg(nullptr, kRSurfSameAxes);
        return false;
    }
    std::vector<CVarValueRec>& ranges = m_pRec->m_pVarRanges;
    std::vector<CVarNameRec>& settings = m_pRec->m_pVarSettings;
    const auto inTables = [&](int32_t i) {
        return i >= 0 && i < n && size_t(i) < ranges.size() && size_t(i) < settings.size();
    };
    // A variable on an axis adds its range to the two sums, a fixed one adds its value to both.
    // With type 2 the axes carry process variables only, so both sums equal the total of the fixed
    // mixture values.
    if (!m_Mixture.IsEmpty()) {
        double fLowSum = 0.0, fHighSum = 0.0;
        std::vector<int32_t> fixed;
        SETPOS pos = m_Mixture.GetHeadPosition();
        for (int32_t j = 0; j < m_Mixture.GetSize(); ++j) {
            const int32_t i = m_Mixture.GetNext(pos) - 1;
            if (!inTables(i))
                continue;
            if (OnAxis(i, axes)) {
                fLowSum += ranges[size_t(i)].f1;
                fHighSum += ranges[size_t(i)].f2;
            } else {
                const float f = SettingValue(settings[size_t(i)]);
                fLowSum += f;
                fHighSum += f;
                fixed.push_back(i);
            }
        }
        const float fMixSum = m_pRec->m_fMixSum;
        // The values are changed only after a yes; any other answer refuses the configuration.
        // With mixture sum 1, two fixed values of 0.3 with ranges 0 to 1 total 0.6 and become 0.5
        // each.
        if (m_nSurfaceType == 2 && MixtureSumDiffers(static_cast<float>(fLowSum), fMixSum)) {
            if (plat::Hooks().MessageBox(kRSurfMixQuestion, plat::MB_YESNO | plat::MB_ICONEXCLAMATION, 0) !=
                plat::IDYES)
                return false;
            std::vector<SMixFixed> values;
            for (int32_t i : fixed)
                values.push_back(
                    {SettingValue(settings[size_t(i)]), ranges[size_t(i)].f1, ranges[size_t(i)].f2});
            if (!CorrectMixtureSum(values, fMixSum)) {
                KestErrorMsg(nullptr, kRSurfMixUncorrectable);
                return false;
            }
            // The values were collected in the order of the fixed list, so index k links each
            // result to its setting.
            for (size_t k = 0; k < fixed.size(); ++k) {
                SetSettingValue(settings[size_t(fixed[k])], values[k].fValue);
                settings[size_t(fixed[k])].n1 = -1;
            }
        } else if (m_nSurfaceType == 0 &&
                   MixtureRegionEmpty(static_cast<float>(fLowSum), static_cast<float>(fHighSum), fMixSum)) {
            KestErrorMsg(nullptr, kRSurfRegionEmpty);
            return false;
        }
    }
    const CMatrix* ml = m_pRec->m_pMLConstraints;
    if (ml && !ml->IsEmpty()) {
        // A column of the matrix is one constraint: n rows of coefficients, one for each main
        // variable, and a last row with the constant. Another height would make the row offsets
        // below wrong.
        if (!VCHECK_EXPR(ml->GetHeight() == n + 1, "m_pMLConstraints->GetHeight() == n + 1",
                         "CRSurfXTabDlg::ValidateConfiguration,1"))
            return false;
        // Holds variable indexes from 0, unlike m_Mixture, whose members count from 1.
        CSet varied;
        for (int32_t k = 0; k < NumAxes(); ++k)
            varied += axes[size_t(k)];
        // With type 1 the mixture variables off the axes count as varied too, so a constraint that
        // involves any of them is not tested against the fixed values.
        if (m_nSurfaceType == 1) {
            SETPOS pos = m_Mixture.GetHeadPosition();
            for (int32_t j = 0; j < m_Mixture.GetSize(); ++j)
                varied += m_Mixture.GetNext(pos) - 1;
        }
        const int32_t r0 = ml->GetStartRow(), pln = ml->GetStartPln();
        for (int32_t col = ml->GetStartCol(); col < ml->GetStartCol() + ml->GetWidth(); ++col) {
            bool bVaried = false;
            for (int32_t i = 0; i < n && !bVaried; ++i)
                bVaried = varied.HasMember(i) && ml->GetValue(col, r0 + i, pln) != 0.0f;
            // A constraint with a nonzero coefficient on a varied variable cannot be decided from
            // the fixed values alone and is skipped.
            if (bVaried)
                continue;
            // The constraint holds when constant plus coefficients times values is not negative,
            // with 0.0001 allowed for rounding. Coefficients 1 and 1, constant -0.5 and values 0.2
            // and 0.2 give -0.1, which is refused.
            double value = ml->GetValue(col, r0 + n, pln);
            for (int32_t i = 0; i < n; ++i)
                if (inTables(i))
                    value += double(ml->GetValue(col, r0 + i, pln)) * SettingValue(settings[size_t(i)]);
            if (value < -0.0001) {
                const CUserDefs* u = ViewerCurUserDefs();
                const std::string s =
                    "The fixed variable values are inconsistent with the following\nmulti-linear "
                    "constraint:\n\n" +
                    CRawDesignData::BuildMLConstraintString(*ml, col, u ? u->GetEdMixCompUnit() : 0) +
                    "\n\nClick Configure to edit the fixed values";
                KestErrorMsg(nullptr, s.c_str());
                return false;
            }
        }
    }
    return true;
}

// ---- "Response Surface" -------------------------------------------------------------------------------

CRSurfaceDlg::CRSurfaceDlg() : CPlotPageModel(IDD_RSURF, "Response Surface") {}

void CRSurfaceDlg::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                              int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    auto* r = dynamic_cast<CSelRSurfPlot*>(pRecord);
    // Stays false until both tabs are set up. After a record of the wrong type the dialog still
    // opens with a preview, but it ignores commands and OK is refused.
    m_bReady = false;
    if (!VCHECK_EXPR(r != nullptr, "pSel", "CRSurfaceDlg::Initialize"))
        return;
    // Percent also applies when there are no user settings or their unit is unknown; only
    // fractions switch it off.
    m_bPercent = true;
    if (const CUserDefs* u = ViewerCurUserDefs()) {
        const int32_t nUnit = u->GetEdMixCompUnit();
        if (nUnit == MCU_FRACTIONS)
            m_bPercent = false;
        else
            VCHECK_EXPR(nUnit == MCU_PERCENTAGES, "0", "CRSurfaceDlg::Initialize,1");
    }
    m_xvars.Initialize(*r, dep, m_bPercent);
    // A copy, because the general tab overwrites its argument with contour or landscape.
    int32_t nMat = nLayoutMat;
    m_general.Initialize(*r, dep, nMat);
    m_sYVariable = dep.GetYVariables();
    CPlotUtil::FirstInRange(m_sYVariable, 1);
    // Complete without a window: the tabs' current choice.
    m_xvars.GetSelections(m_nSurfaceType, m_nAxis1, m_nAxis2, m_nAxis3);
    m_general.GetSelections(m_sYVariable, m_nNoPCs);
    m_bIncludeTables = false;
    m_bReady = true;
}

void CRSurfaceDlg::TakeOver(IPlotSelRecord& record)
{
    auto* r = RecordAs<CSelRSurfPlot>(record, "CSelRSurfPlot::SetPlotSel");
    if (!r)
        return;
    r->SetPlotSel(Choice());
}

SRSurfaceDlg CRSurfaceDlg::Choice() const
{
    // Built from the dialog's members and not from the tabs. They are refreshed in Initialize and
    // OnOK, so a change in a tab counts only once OK has collected it.
    SRSurfaceDlg d;
    d.out = Outcome();
    d.nSurfaceType = m_nSurfaceType;
    d.bIncTable = m_bIncludeTables;
    d.nAxis1 = m_nAxis1;
    d.nAxis2 = m_nAxis2;
    d.nAxis3 = m_nAxis3;
    d.nNoPCs = m_nNoPCs;
    d.sYVar = m_sYVariable;
    return d;
}

void CRSurfaceDlg::InitSelTable()
{
    m_plotUtil.AddSelItem(1, PV_SINGLE, 53, 0, 0, 0);
    m_plotUtil.AddSelItem(2, PV_SINGLE, 54, 0, 0, 0);
    m_plotUtil.AddSelItem(5, PV_DOUBLE, 53, 50, 0, 0);
    m_plotUtil.AddSelItem(6, PV_DOUBLE, 54, 50, 0, 0);
}

void CRSurfaceDlg::MapSelToPlot()
{
    // The keys must match rows added by InitSelTable: 5 is a double view for the plot with tables,
    // 1 the single view.
    m_plotUtil.SetPlotsFromSelTable(m_bIncludeTables ? 5 : 1);
}

void CRSurfaceDlg::UpdatePreview()
{
    MapSelToPlot();
    RedrawPreview();
}

void CRSurfaceDlg::CreateControls()
{
    Make(IDC_RS_INCTABLES);
    Make(IDC_RS_TABS);
    m_general.CreateControls();
    m_xvars.CreateControls();
}

void CRSurfaceDlg::ExchangeData(bool bSave)
{
    // The tab control stands for the whole set: until it has been created there is nothing to read
    // or write, and the members keep their values.
    if (!Controls().Exists(0, IDC_RS_TABS))
        return;
    if (bSave) {
        m_bIncludeTables = Controls().GetCheck(0, IDC_RS_INCTABLES) != 0;
        m_general.ExchangeData(true);
        m_xvars.ExchangeData(true);
        return;
    }
    Controls().SetCheck(0, IDC_RS_INCTABLES, m_bIncludeTables ? 1 : 0);
    Controls().SetCurSel(0, IDC_RS_TABS, m_nTab);
    m_general.ExchangeData(false);
    m_xvars.ExchangeData(false);
}

void CRSurfaceDlg::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    // Must come before the tabs are initialized, because the general tab already updates the
    // preview, which looks up this table.
    InitSelTable();
    if (!m_bReady) {
        MapSelToPlot();
        return;
    }
    for (int32_t i = 0; i < 2; ++i)
        Controls().AddItem(0, IDC_RS_TABS, i == 0 ? "General" : "X-variables", i);
    m_nTab = 0;
    m_xvars.OnInitDialog();
    m_general.OnInitDialog();
    ShowMembers();
    MapSelToPlot();
}

void CRSurfaceDlg::OnCommand(int32_t nId)
{
    if (!m_bReady)
        return;
    if (nId == IDC_RS_INCTABLES) {
        // The check box is read first, because m_bIncludeTables decides which view the preview
        // maps to.
        TakeControls();
        UpdatePreview();
        return;
    }
    if (!m_general.OnCommand(nId))
        m_xvars.OnCommand(nId);
}

void CRSurfaceDlg::ActivateTab(int32_t nTab)
{
    // Changes the tab without any checks, so that OnOK can bring a refused field into view. A
    // change made by the user goes through OnTabChanging instead.
    m_nTab = nTab == 1 ? 1 : 0;
    Controls().SetCurSel(0, IDC_RS_TABS, m_nTab);
}

bool CRSurfaceDlg::OnTabChanging(int32_t nTab)
{
    if (nTab == m_nTab)
        return true;
    if (PerformAction() == 0)
        return false;
    if (nTab == 1) {
        // The response must be valid before the X-variables open, because their default axes are
        // looked up by its index. Going back to the general tab needs no such step.
        if (!m_general.ActionKillFocusVar())
            return false;
        m_xvars.SetYVariable(m_general.GetYVariableIndex());
    }
    m_nTab = nTab == 1 ? 1 : 0;
    Controls().SetCurSel(0, IDC_RS_TABS, m_nTab);
    return true;
}

int CRSurfaceDlg::PerformCheck(int32_t nId)
{
    if (nId == IDC_RS_YVAR)
        return m_general.ActionKillFocusVar() ? 1 : 0;
    if (nId == IDC_RS_PCS)
        return m_general.ActionKillFocusPCs() ? 1 : 0;
    // These controls have no content of their own to check, so they pass at once.
    if (nId == PLOT_IDOK || nId == IDC_RS_INCTABLES || nId == IDC_RS_YLIST)
        return 1;
    return UnknownControl("CRSurfaceDlg", nId);
}

bool CRSurfaceDlg::OnOK()
{
    m_nRequestId = 0;
    if (!m_bReady)
        return false;
    TakeControls();
    // The response and the number of components are checked here too: a field left by a change
    // of tab has not been checked.
    if (!ValidateNum(IDC_RS_YVAR)) {
        ActivateTab(0);
        Focus(IDC_RS_YVAR);
        return false;
    }
    if (!m_general.IsUsedY(LeadingNumber(Controls().GetText(0, IDC_RS_YVAR)))) {
        // The kept-out message and the first used response; the user looks again.
        ActivateTab(0);
        m_general.ActionKillFocusVar();
        Focus(IDC_RS_YVAR);
        return false;
    }
    if (!m_general.ActionKillFocusPCs()) {
        ActivateTab(0);
        Focus(IDC_RS_PCS);
        return false;
    }
    // The checks above may have rewritten the response field, so the controls are read again
    // before the choices are collected.
    TakeControls();
    m_xvars.GetSelections(m_nSurfaceType, m_nAxis1, m_nAxis2, m_nAxis3);
    m_general.GetSelections(m_sYVariable, m_nNoPCs);
    // The axes are checked last, and a refusal opens the X-variables tab, where the axes and
    // Configure are found.
    if (!m_xvars.ValidateConfiguration()) {
        ActivateTab(1);
        return false;
    }
    // The correction may have changed the record's values, not the choice.
    m_xvars.GetSelections(m_nSurfaceType, m_nAxis1, m_nAxis2, m_nAxis3);
    MapSelToPlot();
    return Confirm();
}
