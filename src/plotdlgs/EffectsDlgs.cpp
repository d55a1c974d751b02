/*
 * Implements three pages that choose the plots of an analysis of effects: an overview, the details
 * of one response and the details of an effect. The base Initialize reads the record into members,
 * fills the page's table of pane layouts and maps the choices to a key in it; TakeOver writes the
 * members back. In between, the handlers take the controls into the members, apply the enabling
 * rules and show the members again. The method list is filled in OnInitDialog from the analysis,
 * and a pick in it reaches m_nMethod only on OK.
 */
#include "plotdlgs/EffectsDlgs.h"

#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/Codes.h"
#include "numeric/Text.h"
#include "platform/UserHooks.h"
#include "plotselect/SelDesigned.h"
#include "plotting/ResDepOpt.h"
#include "results/ResAnOfEffData.h"
#include "store/SubOpt.h"

#include <algorithm>

// ---- what the pages share -----------------------------------------------------------------------

CEffectPageBase::CEffectPageBase(int32_t nTemplate, std::string sCaption, const char* sClass)
    : CPlotPageModel(nTemplate, std::move(sCaption)), m_sClass(sClass)
{}

void CEffectPageBase::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                                 int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const auto* r = RecordAs<CSelEffectPlot>(pRecord, (std::string(m_sClass) + "::Initialize").c_str());
    if (!r)
        return;
    // The record must be read before the mapping, since the detail pages build their key from the
    // members set here.
    ReadRecord(*r, dep);
    InitSelTable();
    MapSelToPlot();
}

void CEffectPageBase::TakeOver(IPlotSelRecord& record)
{
    if (auto* r = RecordAs<CSelEffectPlot>(record, "CSelEffectPlot::SetPlotSel"))
        WriteRecord(*r);
}

void CEffectPageBase::InitValMethodList()
{
    VCHECK_EXPR(m_nFTC == FTC_RES_ANALYSIS_OF_EFFECTS, "(m_nFTC == FTC_RES_ANALYSIS_OF_EFFECTS)",
                "CEffectPage::InitValMethodList");
    // Packs the methods the analysis computed to the front, with -1 in the rest, so that a list
    // row and its place in m_anMethods agree. With methods 2 and 4 computed the array starts 2, 4,
    // and a stored method 4 selects row 1. Without effect data nothing is added and the check
    // below reports the empty list.
    m_anMethods.fill(-1);
    const auto* pEff = dynamic_cast<const CResAnOfEffData*>(m_pResData);
    size_t n = 0;
    for (int32_t k = 1; k <= 5 && pEff; ++k)
        if (pEff->GetValMethodFlag(k))
            m_anMethods[n++] = k;
    CControlSupport& c = Controls();
    c.ResetContent(0, IDC_EF_METHOD);
    for (size_t i = 0; i < n; ++i) {
        std::string s;
        SignifTestMethod2Str(m_anMethods[i], s);
        c.AddItem(0, IDC_EF_METHOD, s, m_anMethods[i]);
    }
    // A method the analysis did not compute selects the first one offered.
    m_nMethodIndex = 0;
    for (size_t i = 0; i < n; ++i)
        if (m_anMethods[i] == m_nMethod) {
            m_nMethodIndex = static_cast<int32_t>(i);
            break;
        }
    if (VCHECK_EXPR(n > 0, "(nErr != CB_ERR)", "CEffectPage::InitValMethodList"))
        c.SetCurSel(0, IDC_EF_METHOD, m_nMethodIndex);
}

// Reads the list and not just the member, so that the rules can follow a pick before OK; without a
// valid row it returns the stored method.
int32_t CEffectPageBase::SelectedMethod() const
{
    const int32_t n = Controls().GetCurSel(0, IDC_EF_METHOD);
    return n >= 0 && n < 5 && m_anMethods[static_cast<size_t>(n)] > 0 ? m_anMethods[static_cast<size_t>(n)]
                                                                      : m_nMethod;
}

void CEffectPageBase::TakeMethod()
{
    const int32_t n = Controls().GetCurSel(0, IDC_EF_METHOD);
    if (n >= 0)
        m_nMethodIndex = n;
    m_nMethod = SelectedMethod();
}

// ---- Overview -----------------------------------------------------------------------------------

CEffectOviewPage::CEffectOviewPage() : CEffectPageBase(14038, "Overview", "CEffectOviewPage") {}

void CEffectOviewPage::ReadRecord(const CSelEffectPlot& r, const CResDepOpt& /*dep*/)
{
    m_nMethod = r.m_nOviewMethod;
}

void CEffectOviewPage::WriteRecord(CSelEffectPlot& r)
{
    r.SetPlotSel(SEffectOviewPage{Outcome(), m_nMethod});
}

void CEffectOviewPage::InitSelTable()
{
    // The rows go in only once; another call on a filled table must not double them.
    if (m_plotUtil.GetSelTable().GetCount() == 0)
        AddSelRows({{0, PV_SINGLE, 80, 0, 0, 0}});
}

void CEffectOviewPage::MapSelToPlot()
{
    m_plotUtil.SetPlotsFromSelTable(0);
}

void CEffectOviewPage::CreateControls()
{
    Make(IDC_EF_METHOD_BOX);
    Make(IDC_EF_METHOD);
}

void CEffectOviewPage::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    InitValMethodList();
}

int CEffectOviewPage::PerformCheck(int32_t nId)
{
    return UnknownControl(ClassName(), nId);
}

bool CEffectOviewPage::OnOK()
{
    m_nRequestId = 0;
    TakeMethod();
    return Confirm();
}

// ---- response -----------------------------------------------------------------------------------

void CEffectResponsePage::SetResDepOpt(CResDepOpt& dep)
{
    CPlotUtil::SetResDepYVariables(dep, m_sYVarNo);
}

// The record gives the range and the names of the responses, but the chosen response comes from
// the options.
void CEffectResponsePage::ReadResponses(const CSelEffectPlot& r, const CResDepOpt& dep)
{
    m_nFirstYVar = r.m_nFirstYVar;
    m_nLastYVar = r.m_nLastYVar;
    m_YVarSet = r.m_YVarSet;
    m_YNames = r.m_lYVarNames;
    m_sYVarNo = dep.GetYVariables();
    CPlotUtil::FirstInRange(m_sYVarNo, 1);
}

void CEffectResponsePage::MakeControls(std::initializer_list<int32_t> ids)
{
    for (int32_t id : ids)
        Make(id);
    for (int32_t id : {IDC_EF_Y_BOX, IDC_EF_YVAR, IDC_EF_YLIST, IDC_EF_METHOD_BOX, IDC_EF_METHOD})
        Make(id);
}

void CEffectResponsePage::InitResponseControls()
{
    CControlSupport& c = Controls();
    CPlotUtil::InitVarNameList(c, 0, IDC_EF_YLIST, m_nFirstYVar, m_YNames, m_sYVarNo, CSet());
    c.SetRange(0, IDC_EF_YVAR, m_nFirstYVar, m_nLastYVar);
}

int CEffectResponsePage::CheckResponse()
{
    if (!CheckNumWithList(IDC_EF_YVAR, IDC_EF_YLIST, m_nFirstYVar, "CEffectPage::ActionKillFocusVariables"))
        return 0;
    m_sYVarNo = Controls().GetText(0, IDC_EF_YVAR);
    return 1;
}

void CEffectResponsePage::ResponseFromList()
{
    const int32_t n = Controls().GetCurSel(0, IDC_EF_YLIST);
    if (n < 0)
        return;
    // Rows count from 0 and responses from m_nFirstYVar: with a first response of 3, row 2 is
    // response 5.
    m_sYVarNo = NumText(m_nFirstYVar + n);
    Controls().SetText(0, IDC_EF_YVAR, m_sYVarNo);
}

int CEffectResponsePage::PerformCheck(int32_t nId)
{
    if (nId == IDC_EF_YVAR)
        return CheckResponse();
    return UnknownControl(ClassName(), nId);
}

// Last step of OK on the pages with a response. The number is checked first, so a bad one ends
// here with the method and the layout untouched; the mapping comes after the members are taken, so
// that it fits them.
bool CEffectResponsePage::ConfirmResponse()
{
    if (!CheckNum(IDC_EF_YVAR))
        return false;
    TakeControls();
    TakeMethod();
    MapSelToPlot();
    return Confirm();
}

// ---- Response Details ---------------------------------------------------------------------------

CEffectDetailPage::CEffectDetailPage() : CEffectResponsePage(14039, "Response Details", "CEffectDetailPage")
{}

void CEffectDetailPage::ReadRecord(const CSelEffectPlot& r, const CResDepOpt& dep)
{
    m_nPlotType = r.m_nDetailPlotType;
    m_bFValues = r.m_bDetailFValues;
    m_bPValues = r.m_bDetailPValues;
    m_bTable = r.m_bDetailTable;
    m_nMethod = r.m_nDetailMethod;
    ReadResponses(r, dep);
}

void CEffectDetailPage::WriteRecord(CSelEffectPlot& r)
{
    r.SetPlotSel(
        SEffectDetailPage{Outcome(), m_sYVarNo, m_nPlotType, m_bFValues, m_bPValues, m_bTable, m_nMethod});
}

void CEffectDetailPage::InitSelTable()
{
    if (m_plotUtil.GetSelTable().GetCount() != 0)
        return;
    // Key: 1 line (4 F-values, 8 p-values) or 2 normal probability, 16 the table.
    AddSelRows({{1, PV_SINGLE, 47, 0, 0, 0},
                {5, PV_DOUBLE, 47, 67, 0, 0},
                {9, PV_DOUBLE, 47, 68, 0, 0},
                {13, PV_QUAD, 47, 67, 68, 0},
                {17, PV_DOUBLE, 47, 49, 0, 0},
                {21, PV_QUAD, 47, 67, 0, 49},
                {25, PV_QUAD, 47, 0, 68, 49},
                {29, PV_QUAD, 47, 67, 68, 49},
                {2, PV_SINGLE, 48, 0, 0, 0},
                {18, PV_DOUBLE, 48, 49, 0, 0}});
}

// Builds the key by addition: a line plot with F-values and the table is 1 + 4 + 16 = 21, the row
// of plots 47, 67 and 49. The F and p flags do not count for normal probability, which gives 2 or
// 18, the two rows the table has for it.
void CEffectDetailPage::MapSelToPlot()
{
    int32_t nKey = 0;
    if (m_nPlotType == 0)
        nKey = 1 + (m_bFValues ? 4 : 0) + (m_bPValues ? 8 : 0);
    else if (m_nPlotType == 1)
        nKey = 2;
    else
        VCHECK_EXPR(false, "FALSE", "CEffectDetailPage::MapSelToPlots");
    if (m_bTable)
        nKey += 16;
    m_plotUtil.SetPlotsFromSelTable(nKey);
}

void CEffectDetailPage::CreateControls()
{
    MakeControls({IDC_EF_PLOT_BOX, IDC_EF_LINE, IDC_EF_NORMPROB, IDC_EF_INCLUDE_BOX, IDC_EF_FVALUES,
                  IDC_EF_PVALUES, IDC_EF_TABLE});
}

// The position in the radio group is the plot type, so line is 0 and normal probability 1, as
// MapSelToPlot expects. The method list is not exchanged here; TakeMethod reads it.
void CEffectDetailPage::ExchangeData(bool bSave)
{
    Exchange(bSave, {Radio({IDC_EF_LINE, IDC_EF_NORMPROB}, m_nPlotType), Check(IDC_EF_FVALUES, m_bFValues),
                     Check(IDC_EF_PVALUES, m_bPValues), Check(IDC_EF_TABLE, m_bTable),
                     Text(IDC_EF_YVAR, m_sYVarNo)});
}

// STM_COSCIND clears both flags, while normal probability only disables their boxes and keeps the
// flags for a return to the line plot. Call this after TakeControls, which supplies the plot type,
// and before ShowMembers, so that cleared flags reach the boxes.
void CEffectDetailPage::IncludePlotRule()
{
    const bool bCoscind = SelectedMethod() == STM_COSCIND;
    if (bCoscind)
        m_bFValues = m_bPValues = false;
    const bool bEnable = m_nPlotType != 1 && !bCoscind;
    for (int32_t id : {IDC_EF_INCLUDE_BOX, IDC_EF_FVALUES, IDC_EF_PVALUES})
        Controls().Enable(0, id, bEnable);
}

void CEffectDetailPage::SignificanceRule()
{
    // The method is disabled only for normal probability without the table; adding the table or
    // going back to the line enables it.
    const bool bEnable = !(m_nPlotType == 1 && !m_bTable);
    Controls().Enable(0, IDC_EF_METHOD_BOX, bEnable);
    Controls().Enable(0, IDC_EF_METHOD, bEnable);
}

void CEffectDetailPage::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    InitResponseControls();
    TakeControls();
    // The list must be filled before IncludePlotRule, which asks it for the selected method.
    // ShowMembers has to follow the rule, as that may have cleared the F and p flags.
    InitValMethodList();
    IncludePlotRule();
    // The method box follows the plot and the table from the start.
    SignificanceRule();
    ShowMembers();
    MapSelToPlot();
}

void CEffectDetailPage::OnCommand(int32_t nId)
{
    // Each case runs the rules its control affects: the plot type both, the table the significance
    // rule, the method the rule for the included plots. Picking a response returns early, since
    // the layout key does not depend on it.
    switch (nId) {
    case IDC_EF_LINE:
    case IDC_EF_NORMPROB:
        TakeControls();
        IncludePlotRule();
        SignificanceRule();
        ShowMembers();
        break;
    case IDC_EF_FVALUES:
    case IDC_EF_PVALUES:
        TakeControls();
        break;
    case IDC_EF_TABLE:
        TakeControls();
        SignificanceRule();
        ShowMembers();
        break;
    case IDC_EF_METHOD:
        TakeControls();
        IncludePlotRule();
        ShowMembers();
        break;
    case IDC_EF_YLIST:
        ResponseFromList();
        return;
    default:
        return;
    }
    MapSelToPlot();
    RedrawPreview();
}

bool CEffectDetailPage::OnOK()
{
    m_nRequestId = 0;
    TakeControls();
    return ConfirmResponse();
}

// ---- Effect Details -----------------------------------------------------------------------------

CEffectEffectPage::CEffectEffectPage() : CEffectResponsePage(14065, "Effect Details", "CEffectEffectPage") {}

// Keeps an index among the main variables: with 4 of them, 7 becomes 3 and -1 becomes 0. Without
// main variables it returns -1, which stands for no selection.
int32_t CEffectEffectPage::ClampIndex(int32_t n) const
{
    const int32_t nMain = m_MainVarSet.GetSize();
    return nMain <= 0 ? -1 : std::clamp(n, 0, nMain - 1);
}

void CEffectEffectPage::ReadRecord(const CSelEffectPlot& r, const CResDepOpt& dep)
{
    m_nEffKind = r.m_nEffKind;
    m_nMethod = r.m_nEffMethod;
    ReadResponses(r, dep);
    m_nFirstXVar = r.m_nFirstXVar;
    m_nLastMainXVar = r.m_nLastMainXVar;
    m_nLastXVar = r.m_nLastXVar;
    m_XNames = r.m_lXVarNames;
    m_Ranges = r.m_pVarValues;
    m_sXVarNo = dep.GetXVariables();
    CPlotUtil::FirstInRange(m_sXVarNo, 1);
    // Has to be set before the ClampIndex calls below, which take its size as their limit. An
    // empty set makes both indices -1.
    m_MainVarSet = m_nLastMainXVar >= m_nFirstXVar ? CSet(m_nFirstXVar, m_nLastMainXVar) : CSet();
    // The record's positions count the main variables from 1; the indices from 0.
    m_nXVar1Index = ClampIndex(r.m_nEffXVar1 - 1);
    m_nXVar2Index = ClampIndex(r.m_nEffXVar2 - 1);
}

void CEffectEffectPage::WriteRecord(CSelEffectPlot& r)
{
    r.SetPlotSel(
        SEffectEffectPage{Outcome(), m_nXVar1Index, m_nXVar2Index, m_sYVarNo, m_nEffKind, m_nMethod});
}

void CEffectEffectPage::InitSelTable()
{
    if (m_plotUtil.GetSelTable().GetCount() == 0)
        AddSelRows({{1, PV_SINGLE, 86, 0, 0, 0}, {2, PV_SINGLE, 87, 0, 0, 0}});
}

void CEffectEffectPage::MapSelToPlot()
{
    int32_t nKey = 0;
    if (m_nEffKind == 0 || m_nEffKind == 1)
        nKey = m_nEffKind + 1;
    else
        VCHECK_EXPR(false, "FALSE", "CEffectEffectPage::MapSelToPlots");
    m_plotUtil.SetPlotsFromSelTable(nKey);
}

bool CEffectEffectPage::InteractionPossible() const
{
    // Names past the last main variable are interaction or square terms: a last main variable of 3
    // with 6 names allows an interaction, with 3 names it does not.
    return m_nLastMainXVar != static_cast<int32_t>(m_XNames.size());
}

std::string CEffectEffectPage::FormatVarRange(int32_t i) const
{
    // The argument is an offset from the first X variable, not a variable number. Outside the X
    // range or the stored values the text is empty.
    if (i < 0 || i >= m_nLastXVar - m_nFirstXVar + 1 || i >= static_cast<int32_t>(m_Ranges.size()))
        return {};
    const CVarValueRec& r = m_Ranges[static_cast<size_t>(i)];
    return FormatFloat(r.f1, 1, 1) + " to " + FormatFloat(r.f2, 1, 1);
}

void CEffectEffectPage::CreateControls()
{
    MakeControls({IDC_EF_PLOT_BOX, IDC_EF_MAIN, IDC_EF_INTERACTION, IDC_EF_X_BOX, IDC_EF_X1, IDC_EF_X2,
                  IDC_EF_RANGE1, IDC_EF_RANGE2});
}

void CEffectEffectPage::ExchangeData(bool bSave)
{
    Exchange(bSave, {Radio({IDC_EF_MAIN, IDC_EF_INTERACTION}, m_nEffKind), Text(IDC_EF_YVAR, m_sYVarNo)});
    CControlSupport& c = Controls();
    if (bSave) {
        // A list without a selection must not overwrite its index with -1. The range labels are
        // shown but not read back, so they come after the return.
        if (c.GetCurSel(0, IDC_EF_X1) >= 0) {
            m_nXVar1Index = c.GetCurSel(0, IDC_EF_X1);
            m_sXVarNo = c.GetCurSelName(0, IDC_EF_X1);
        }
        if (c.GetCurSel(0, IDC_EF_X2) >= 0)
            m_nXVar2Index = c.GetCurSel(0, IDC_EF_X2);
        return;
    }
    c.SetCurSel(0, IDC_EF_X1, m_nXVar1Index);
    c.SetCurSel(0, IDC_EF_X2, m_nXVar2Index);
    Exchange(bSave, {Label(IDC_EF_RANGE1, m_sRange1), Label(IDC_EF_RANGE2, m_sRange2)});
}

void CEffectEffectPage::UpdateXVarRanges()
{
    TakeControls();
    m_nXVar1Index = ClampIndex(m_nXVar1Index);
    m_nXVar2Index = ClampIndex(m_nXVar2Index);
    // The set turns an index into a variable number, its positions counting from 1, and the
    // subtraction turns that into an offset into the ranges. With a first variable of 1, index 2
    // is position 3, variable 3 and offset 2. A result of 0 or less gives an empty label.
    const int32_t v1 = m_MainVarSet.GetMemberFromIndex(m_nXVar1Index + 1);
    const int32_t v2 = m_MainVarSet.GetMemberFromIndex(m_nXVar2Index + 1);
    m_sRange1 = v1 > 0 ? FormatVarRange(v1 - m_nFirstXVar) : std::string();
    m_sRange2 = v2 > 0 ? FormatVarRange(v2 - m_nFirstXVar) : std::string();
    ShowMembers();
}

void CEffectEffectPage::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    CControlSupport& c = Controls();
    InitResponseControls();
    // The interaction and square terms are not offered as design variables.
    CSet terms;
    const int32_t nNames = static_cast<int32_t>(m_XNames.size());
    // With a last main variable of 3 and 6 names, terms 4 to 6 are left out of both lists; the max
    // keeps the set from starting below 1.
    if (m_nLastMainXVar < nNames)
        terms = CSet(std::max(m_nLastMainXVar + 1, 1), nNames);
    CPlotUtil::InitVarNameList(c, 0, IDC_EF_X1, m_nFirstXVar, m_XNames, m_nFirstXVar + m_nXVar1Index, terms);
    CPlotUtil::InitVarNameList(c, 0, IDC_EF_X2, m_nFirstXVar, m_XNames, m_nFirstXVar + m_nXVar2Index, terms);
    const bool bInteraction = InteractionPossible();
    if (!bInteraction) {
        m_nEffKind = 0;
        c.Enable(0, IDC_EF_INTERACTION, false);
    }
    c.Enable(0, IDC_EF_X2, bInteraction && m_nEffKind == 1);
    InitValMethodList();
    // Needs both variable lists filled, since it reads their selections to work out the ranges.
    UpdateXVarRanges();
    MapSelToPlot();
}

void CEffectEffectPage::OnCommand(int32_t nId)
{
    switch (nId) {
    case IDC_EF_MAIN:
    case IDC_EF_INTERACTION:
        TakeControls();
        Controls().Enable(0, IDC_EF_X2, nId == IDC_EF_INTERACTION);
        m_nEffKind = nId == IDC_EF_INTERACTION ? 1 : 0;
        MapSelToPlot();
        ShowMembers();
        break;
    case IDC_EF_X1:
        UpdateXVarRanges();
        return;
    case IDC_EF_X2:
        UpdateXVarRanges();
        // This only informs and leaves the pick in place; OnOK makes the same test for an
        // interaction and refuses.
        if (m_nXVar1Index == m_nXVar2Index)
            plat::Hooks().MessageBox(kEffNoInteractionText, plat::MB_OK | plat::MB_ICONINFORMATION, 0);
        return;
    case IDC_EF_METHOD:
        break;
    case IDC_EF_YLIST:
        ResponseFromList();
        return;
    default:
        return;
    }
    RedrawPreview();
}

bool CEffectEffectPage::OnOK()
{
    m_nRequestId = 0;
    TakeControls();
    // With main effects the second list is disabled and may hold the same index, so equality
    // counts only for an interaction.
    if (m_nEffKind == 1 && m_nXVar1Index == m_nXVar2Index) {
        plat::Hooks().MessageBox(kEffNoInteractionText, plat::MB_OK | plat::MB_ICONINFORMATION, 0);
        return false;
    }
    return ConfirmResponse();
}
