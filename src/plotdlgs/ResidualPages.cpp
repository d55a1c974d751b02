/*
 * Runs the residual plot dialog pages without windows: a General page with eight plot kinds, a
 * three-way variant of it, and one class that serves both Outliers and Patterns. Initialize copies
 * bounds, names and remembered options from the record into members. A command then reads the
 * controls into those members, adjusts the dependent controls, and turns the choices into a
 * numeric key that picks a row of the selection table. The table must therefore be filled by
 * InitSelTable before MapSelToPlot runs. OnOK validates, maps once more and confirms, while
 * TakeOver, SetSubOpt and SetResDepOpt write the choices back. The variables choice and the
 * calibration and validation flags live in Shared(), so a page reads them afresh when it becomes
 * active.
 */
#include "plotdlgs/ResidualPages.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "plotdlgs/LoadingsPages.h"
#include "plotdlgs/PageOptions.h"
#include "plotselect/SelResiduals.h"
#include "plotting/ResDepOpt.h"
#include "results/ResData.h"
#include "store/SubOpt.h"
#include "viewer/ViewerDoc.h"

// The position is the plot number that the General pages keep in m_nPlotType and test by value: 3
// is the influence plot, 4 the variance per sample, 5 the variable residuals. Reordering the texts
// would detach them from those rules.
const std::array<const char*, 8> kResidPlotTexts = {
    "Y-residuals vs Predicted Y", "Normal Probability Y-residuals",
    "Y-residuals vs Score",       "Influence Plot",
    "Variance per Sample",        "Variable Residuals",
    "Sample Residuals",           "Sample and Variable Residuals"};

namespace {

// Three-way PLS counts only if the caller passes b3D. For a type that gives false here,
// ComponentsChosen lets the page through without looking at the components text.
bool IsComponentModel(int32_t nFTC, bool b3D)
{
    return nFTC == FTC_RES_PCA || nFTC == FTC_RES_PLS1 || nFTC == FTC_RES_PLS2 || nFTC == FTC_RES_PCR ||
           (b3D && nFTC == FTC_RES_3DPLS);
}

/// The remembered components text of the record wins when it names something.
std::string ComponentsOf(const CResDepOpt& dep, const std::string& sRemembered)
{
    return sRemembered.empty() ? dep.GetComponents() : sRemembered;
}

/// The variables choice of the options asking for X (bX), Y or both.
int32_t VarsOfOptions(bool bX, bool bY)
{
    // The codes are the radio positions: 0 is X, 1 is Y, 2 is both. With neither flag set the
    // result is 1, the same as for Y, so callers test bX || bY first.
    return bX && bY ? 2 : (bX ? 0 : 1);
}

// The radio ids as a vector, in plot order, so that the position found by Radio() is the plot
// number itself.
const std::vector<int32_t> kPlotRadioIds(kResidPlotRadios.begin(), kResidPlotRadios.end());

} // namespace

// ---- what the pages share -----------------------------------------------------------------------

CResidPageBase::CResidPageBase(int32_t nTemplate, std::string sCaption, std::string sTag)
    : CPlotPageModel(nTemplate, std::move(sCaption)), m_sTag(std::move(sTag))
{}

// Both calls reach the page's own overrides. The table has to be filled first, because the mapping
// looks its key up there.
int CResidPageBase::PrepareSelection()
{
    m_nRequestId = 0;
    InitSelTable();
    MapSelToPlot();
    return 0;
}

// Takes what the General, Outliers and Patterns pages need alike from the record. X bounds are
// left out because two-way and three-way records name them differently; ReadXVars reads those.
void CResidPageBase::ReadBounds(const CSelResidBase& r)
{
    m_nFirstPC = r.GetFirstPC();
    m_nLastPC = r.GetLastPC();
    m_CompSet = r.GetPCSet();
    m_nOptimalPC = r.GetSuggestedPC();
    m_nFirstYVar = r.GetFirstYVar();
    m_nLastYVar = r.GetLastYVar();
    m_YNames = r.GetYVarNames();
}

void CResidPageBase::EnableIds(std::initializer_list<int32_t> ids, bool b)
{
    for (int32_t id : ids)
        Controls().Enable(0, id, b);
}

// Sets range, caption, number and name list together, so a box that changes from one kind of
// variable to another never keeps the limits or names of the former kind.
void CResidPageBase::FillBox(const SResidNumBox& box, int32_t nFirst, int32_t nLast,
                             const std::vector<std::string>& names, const char* sCaption,
                             const std::string& sValue)
{
    CControlSupport& c = Controls();
    c.SetRange(0, box.nEdit, nFirst, nLast);
    c.SetText(0, box.nBox, sCaption);
    c.SetText(0, box.nEdit, sValue);
    CPlotUtil::InitVarNameList(c, 0, box.nList, nFirst, names, sValue, CSet());
}

// rValue must be a reference to the member behind the edit: TakeControls refreshes that member
// after the number check, and the list is then set to the new number. A copy would select the old
// entry. A failed list selection is reported but the check still returns 1.
int CResidPageBase::CheckBox(const SResidNumBox& box, const std::string& rValue, const char* sWhat)
{
    if (!CheckNum(box.nEdit))
        return 0;
    TakeControls();
    if (!Controls().SelectByData(0, box.nList, LeadingNumber(rValue)))
        VCHECK_EXPR(false, "(nErr != CB_ERR)", (Tagged(sWhat) + " - combo box error").c_str());
    return 1;
}

// The reverse of CheckBox: the entry picked in the list gives the number, which goes to the edit
// and from there into the members. If no number can be had from the list, the edit keeps its text.
void CResidPageBase::ListToBox(const SResidNumBox& box, int32_t nFirst)
{
    int32_t n = 0;
    if (!CPlotUtil::GetMatIndexFromName(Controls(), 0, box.nList, nFirst, n))
        return;
    Controls().SetText(0, box.nEdit, NumText(n));
    TakeControls();
}

void CResidPageBase::AllComponents(const CSet& set)
{
    Controls().SetText(0, IDC_RES_COMPONENTS, set.GetIntervalString(-1));
    TakeControls();
}

// Passes at once for results without a component choice and for a compacted page, whose components
// box is hidden. Otherwise the text must pass the page's check and also name at least one
// component.
bool CResidPageBase::ComponentsChosen(bool b3D)
{
    if (!IsComponentModel(m_nFTC, b3D) || m_bCompact)
        return true;
    return CheckComponents() && SomeChosen(m_sComponents, "component", IDC_RES_COMPONENTS);
}

// Called at the end of OnInitDialog. The m_bCompact flag outlives the hiding: SetComponentsMode
// reads it to keep the buttons hidden, and the component checks read it to pass without a box.
void CResidPageBase::CompactIf(bool bCompact, std::initializer_list<int32_t> ids)
{
    if (!bCompact) {
        Focus(IDC_RES_COMPONENTS);
        return;
    }
    // Without components the block goes and the page shortens.
    m_bCompact = true;
    for (int32_t id : ids)
        Controls().Show(0, id, false);
    Focus(IDC_RES_VARIABLE);
}

// The mapping comes first, since the preview is drawn from the plots it has just set.
void CResidPageBase::Replot()
{
    MapSelToPlot();
    RedrawPreview();
}

// ---- General ------------------------------------------------------------------------------------

CResidGenPage::CResidGenPage() : CResidGenPage(14012, "CResidGenPage", (1u << 1) | (1u << 7)) {}

// Bit n of nSinglePlots tells that plot n takes one component number instead of a set. The two-way
// page passes bits 1 and 7, which is 130; the three-way page passes bits 1, 5, 6 and 7, which is
// 226.
CResidGenPage::CResidGenPage(int32_t nTemplate, const char* sTag, uint32_t nSinglePlots)
    : CResidPageBase(nTemplate, "General", sTag), m_nSinglePlots(nSinglePlots)
{
    Shared().bCalibration = Shared().bValidation = false;
    // -1 stands for no choice yet. Initialize replaces it, and the range tests in MapSelToPlot and
    // VarsChoice report it if it is still there.
    Shared().nXYVars = -1;
    Shared().nVariance = -1;
}

void CResidGenPage::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                               int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    // Virtual, because the three-way page needs another record type. Null means that the record
    // does not fit, and the rest of the members keep their defaults.
    const CSelResidBase* r = ReadXVars(pRecord);
    if (!r)
        return;
    m_nPlotType = r->GetGenPlot();
    ReadBounds(*r);
    // The same components as m_CompSet's upper bound allows, but starting from 0, for plots that
    // accept component 0. A last component of 7 gives 0 to 7; a negative one gives the empty set.
    m_CompSet0 = m_nLastPC >= 0 ? CSet(0, m_nLastPC) : CSet();
    m_sComponentsTitle = m_nOptimalPC > 0 ? "Components (Suggested no. is " + NumText(m_nOptimalPC) + ")"
                                          : std::string("Components (No PC is validated)");
    m_nFirstSam = r->GetFirstSam();
    m_nLastSam = r->GetLastSam();
    m_bNoResidMatrices = r->GetNoResidMatrices();
    m_bHasX = r->GetXResiduals();
    m_bHasY = r->GetYResiduals();
    m_bXResCombined = r->GetXResidValCode5();
    m_bYPredCombined = r->GetYPredValCode5();
    m_bHasValidation = r->GetHasValidation();
    // The result data decides when it is at hand; the record's own flag is the fallback.
    m_bHasComponents = m_pResData ? m_pResData->HasComponents() : r->GetHasPCs();

    Shared().bCalibration = opt.Get_bCalibration();
    // A remembered validation option does not count when the result was not validated, so the flag
    // cannot ask for samples that do not exist.
    Shared().bValidation = m_bHasValidation && opt.Get_bValidation();
    // The options count from 1 while the radio group counts from 0, so 1 becomes 0 (explained) and
    // 2 becomes 1 (residual). Another value is reported and the present choice stays.
    switch (opt.Get_nVariance()) {
    case 1:
        Shared().nVariance = 0;
        break;
    case 2:
        Shared().nVariance = 1;
        break;
    default:
        VCHECK_EXPR(false, "nVariance", Tagged("Initialize").c_str());
        break;
    }
    // Without components the choice is fixed to residual variance, and EnableVariance keeps the
    // group disabled.
    if (!m_bHasComponents)
        Shared().nVariance = 1;
    // The same shift by one as for the variance: 1 becomes 0 (plain residuals) and 2 becomes 1
    // (studentized).
    switch (opt.Get_nResiduals()) {
    case 1:
        m_nResidualKind = 0;
        break;
    case 2:
        m_nResidualKind = 1;
        break;
    default:
        VCHECK_EXPR(false, "nResiduals", Tagged("Initialize").c_str());
        break;
    }
    m_sSample = dep.GetSamples();
    m_sXVariable = dep.GetXVariables();
    m_sYVariable = dep.GetYVariables();
    m_sComponents = ComponentsOf(dep, r->GetComponents());
    // Each of these boxes takes one number, so a remembered set has to be reduced to a single
    // entry. The components may stay a set and only need to be non-empty.
    CPlotUtil::FirstInRange(m_sSample, 1);
    CPlotUtil::FirstInRange(m_sXVariable, 1);
    CPlotUtil::FirstInRange(m_sYVariable, 1);
    CPlotUtil::EnsureNonEmpty(m_sComponents, 1);
    // Component 0 is the one entry that fits a result without components. RemovePC0 leaves it
    // alone in that case, so it survives until the choices are stored.
    if (!m_bHasComponents)
        m_sComponents = "0";
    // Before the texts: the variables choice by the result's kinds.
    ChooseVars(opt);
}

// Returns null for a record that is not a two-way residual plot, which stops Initialize. The
// members filled here feed the X side of the shared variable box.
const CSelResidBase* CResidGenPage::ReadXVars(IPlotSelRecord* pRecord)
{
    const auto* r = RecordAs<CSelResidPlot>(pRecord, "CResidGenPage::Initialize");
    if (r) {
        m_nFirstXVar = r->GetFirstXVar();
        m_nLastXVar = r->GetLastXVar();
        m_XNames = r->GetXVarNames();
    }
    return r;
}

// A result with one kind of residuals leaves no choice: Y alone gives 1, everything else gives 0.
// Only with both kinds do the options count, and options that ask for neither are reported without
// changing the choice.
void CResidGenPage::ChooseVars(const CSubOpt& opt)
{
    if (!m_bHasX || !m_bHasY) {
        Shared().nXYVars = m_bHasY ? 1 : 0;
        return;
    }
    const bool bX = opt.Get_bXVariables(), bY = opt.Get_bYVariables();
    if (VCHECK_EXPR(bX || bY, "bX || bY", (Tag() + "::" + Tag() + "() - invalid x & y vars").c_str()))
        Shared().nXYVars = VarsOfOptions(bX, bY);
}

void CResidGenPage::TakeOver(IPlotSelRecord& record)
{
    if (auto* r = RecordAs<CSelResidPlot>(record, "CSelResidPlot::SetPlotSel"))
        r->SetPlotSel(SResidGenPage{Outcome(), m_nPlotType, m_sComponents, m_sSample, m_sXVariable,
                                    m_sYVariable, m_nResidualKind, Shared().nXYVars});
}

void CResidGenPage::SetSubOpt(CSubOpt& opt)
{
    SetSubOptSharedCalVal(opt, Shared());
    CPlotUtil::SetSubOptXYVars(opt, Shared().nXYVars);
    CPlotUtil::SetSubOptVariance(opt, Shared().nVariance);
    CPlotUtil::SetSubOptResiduals(opt, m_nResidualKind);
}

// Component 0 is taken out before the text is remembered, because not every plot that reads it
// later accepts 0.
void CResidGenPage::SetResDepOpt(CResDepOpt& dep)
{
    dep.m_sSamples = m_sSample;
    CPlotUtil::SetResDepXVariables(dep, m_sXVariable);
    CPlotUtil::SetResDepYVariables(dep, m_sYVariable);
    dep.m_sComponents = RemovePC0(m_sComponents);
}

// Removes component 0 from a components text and never returns an empty set. With components, 0 to
// 3 becomes 1 to 3, while a lone 0 or an empty set becomes 1. Without components, 0 stays and an
// empty set becomes 0.
std::string CResidGenPage::RemovePC0(const std::string& s) const
{
    // Text that does not parse goes back unchanged, so the user's typing stays in the box for
    // CheckComponents to judge.
    if (!CSet::IsValid(std::string_view(s)))
        return s;
    CSet set(s);
    if (set.IsEmpty())
        return m_bHasComponents ? "1" : "0";
    if (!m_bHasComponents)
        return set.GetIntervalString(-1);
    if (set.GetMin() == 0) {
        set = set - CSet(0, 0);
        if (set.IsEmpty())
            return "1";
    }
    return set.GetIntervalString(-1);
}

void CResidGenPage::InitSelTable()
{
    // Key: bit n plot n, 256 << the variables choice, 2048 no sample kind; the plot id.
    const int32_t rows[][2] = {{1, 27},   {2, 29},   {4, 28},   {264, 22}, {520, 23}, {1032, 24}, {272, 25},
                               {528, 26}, {288, 16}, {544, 17}, {320, 18}, {576, 19}, {384, 20},  {640, 21},
                               {2049, 0}, {2050, 0}, {2052, 0}, {2320, 0}, {2576, 0}, {2336, 0},  {2592, 0},
                               {2368, 0}, {2624, 0}, {2432, 0}, {2688, 0}};
    // As examples, 264 is 8 + 256, plot 3 with X, and gives plot 22; 528 is 16 + 512, plot 4 with
    // Y, and gives plot 26. 2320 is 2048 + 256 + 16, plot 4 with X and no sample kind, and gives
    // id 0. A new combination in MapSelToPlot needs its own row here.
    for (const auto& r : rows)
        m_plotUtil.AddSelItem(r[0], PV_SINGLE, r[1], 0, 0, 0);
}

// Builds the key from the plot, the variables choice and the sample kinds. Plot 5 on Y with
// calibration on gives 32 + 512 = 544, the row of plot 17. A value out of range is reported and
// adds nothing to the key.
void CResidGenPage::MapSelToPlot()
{
    const std::string sTag = Tagged("MapSelToPlots");
    int32_t nKey = 0;
    if (m_nPlotType >= 0 && m_nPlotType <= 7)
        nKey += 1 << m_nPlotType;
    else
        VCHECK_EXPR(false, "m_nPlotType", sTag.c_str());
    // Plots 0 to 2 show Y-residuals only, so their rows carry no variables bits. Adding the bits
    // for them would miss the table.
    if (m_nPlotType >= 3 && m_nPlotType <= 7) {
        if (Shared().nXYVars >= 0 && Shared().nXYVars <= 2)
            nKey += 256 << Shared().nXYVars;
        else
            VCHECK_EXPR(false, "g_nXYVars", sTag.c_str());
    }
    // The influence plot is left out because the table has no row that joins its bit 8 with 2048.
    if (m_nPlotType != 3 && !Shared().bCalibration && !Shared().bValidation)
        nKey += 2048;
    m_plotUtil.SetPlotsFromSelTable(nKey);
}

void CResidGenPage::CreateControls()
{
    for (int32_t id : kResidPlotRadios)
        Make(id);
    for (int32_t id : {IDC_RES_SAMPLE_BOX,  IDC_RES_SAMPLE,
                       IDC_RES_VAR_BOX,     IDC_RES_VARIABLE,
                       IDC_RES_VAR_COMBO,   IDC_RES_COMP_BOX,
                       IDC_RES_COMPONENTS,  IDC_RES_ALL,
                       IDC_RES_SAMPLES_BOX, PLOT_IDC_CALIBRATION,
                       PLOT_IDC_VALIDATION, IDC_RES_VARS_BOX,
                       IDC_RES_X,           IDC_RES_Y,
                       IDC_RES_XY,          IDC_RES_VARIANCE_BOX,
                       IDC_RES_EXPLAINED,   IDC_RES_RESIDUAL,
                       IDC_RES_YRES_BOX,    IDC_RES_RESIDUALS,
                       IDC_RES_STUDENTIZED, IDC_RES_UPDOWN})
        Make(id);
    // The variance group is never shown.
    for (int32_t id : {IDC_RES_VARIANCE_BOX, IDC_RES_EXPLAINED, IDC_RES_RESIDUAL}) {
        Controls().Show(0, id, false);
        Controls().Enable(0, id, false);
    }
}

// With bSave the controls go into the members, otherwise the members go to the controls. X and Y
// share one variable box, so m_bXVarBox must still name the kind on display when this saves;
// changed too early, an X number would be stored as the Y-variable.
void CResidGenPage::ExchangeData(bool bSave)
{
    SPageShared& sh = Shared();
    Exchange(bSave,
             {Radio(kPlotRadioIds, m_nPlotType), Radio({IDC_RES_X, IDC_RES_Y, IDC_RES_XY}, sh.nXYVars),
              Radio({IDC_RES_EXPLAINED, IDC_RES_RESIDUAL}, sh.nVariance),
              Radio({IDC_RES_RESIDUALS, IDC_RES_STUDENTIZED}, m_nResidualKind),
              Text(IDC_RES_SAMPLE, m_sSample), Text(IDC_RES_VARIABLE, m_sVariable),
              Text(IDC_RES_COMPONENTS, m_sComponents), Label(IDC_RES_COMP_BOX, m_sComponentsTitle),
              Check(PLOT_IDC_CALIBRATION, sh.bCalibration), Check(PLOT_IDC_VALIDATION, sh.bValidation)});
    // The box's number is the last one of its kind.
    if (bSave)
        (m_bXVarBox ? m_sXVariable : m_sYVariable) = m_sVariable;
}

// Replaces the box's number by the remembered one of the other kind without storing what was
// there; SwitchVarBox does the storing. It returns early when the kind is already shown, so a
// caller that wants a refill first sets m_bXVarBox to the opposite.
void CResidGenPage::ShowVarBox(bool bX)
{
    if (m_bXVarBox == bX)
        return;
    m_bXVarBox = bX;
    m_sVariable = bX ? m_sXVariable : m_sYVariable;
    if (!bX) {
        FillBox(kResidVarBox, m_nFirstYVar, m_nLastYVar, m_YNames, "Y-variable", m_sVariable);
        return;
    }
    // The caption and the step after the fill are hooks: the three-way page names the box by its X
    // mode and fills the secondary box as well.
    FillBox(kResidVarBox, m_nFirstXVar, m_nLastXVar, m_XNames, XCaption(), m_sVariable);
    XShown();
}

// Keeps the number of the kind being left. With X 4 on display and Y 2 remembered, switching to Y
// stores 4 as the X-variable and shows 2; switching back brings 4 again.
void CResidGenPage::SwitchVarBox(bool bX)
{
    if (m_bXVarBox != bX)
        (m_bXVarBox ? m_sXVariable : m_sYVariable) = m_sVariable;
    ShowVarBox(bX);
}

int32_t CResidGenPage::VarsChoice(const char* sWhere)
{
    const int32_t xy = Shared().nXYVars;
    if (xy >= 0 && xy <= 2)
        return xy;
    VCHECK_EXPR(false, "g_nXYVars", Tagged(sWhere).c_str());
    return -1;
}

// Besides enabling the box, this records the state in m_bVarRangeOn, which OnX, OnY and
// OnSetActive read to decide whether the box must follow the variables choice. With both kinds
// chosen the box keeps the kind it has.
void CResidGenPage::EnableVarRange(bool b)
{
    m_bVarRangeOn = b;
    EnableBox(kResidVarBox, b);
    if (!b)
        return;
    const int32_t xy = VarsChoice("EnableVarRange");
    if (xy == 0 || xy == 1)
        SwitchVarBox(xy == 0);
}

void CResidGenPage::EnableSampleRange(bool b)
{
    EnableIds({IDC_RES_SAMPLE_BOX, IDC_RES_SAMPLE}, b);
}

// The arguments tell which radios the plot permits. They count only if the result has both X- and
// Y-residuals, since otherwise ChooseVars has already fixed the choice.
void CResidGenPage::EnableVarType(bool x, bool y, bool xy)
{
    CControlSupport& c = Controls();
    const bool bBoth = m_bHasX && m_bHasY;
    c.Enable(0, IDC_RES_VARS_BOX, bBoth && (x || y || xy));
    c.Enable(0, IDC_RES_X, bBoth && x);
    c.Enable(0, IDC_RES_Y, bBoth && y);
    c.Enable(0, IDC_RES_XY, bBoth && xy);
}

// Without validation there is just calibration to show, so the group stays disabled whatever the
// plot asks.
void CResidGenPage::EnableSamples(bool b)
{
    EnableIds({IDC_RES_SAMPLES_BOX, PLOT_IDC_CALIBRATION, PLOT_IDC_VALIDATION}, b && m_bHasValidation);
}

void CResidGenPage::EnableResiduals(bool b)
{
    EnableIds({IDC_RES_YRES_BOX, IDC_RES_RESIDUALS, IDC_RES_STUDENTIZED}, b);
}

// CreateControls hides this group, so only its enabled state changes here and nothing appears on
// the page.
void CResidGenPage::EnableVariance(bool b)
{
    EnableIds({IDC_RES_VARIANCE_BOX, IDC_RES_EXPLAINED, IDC_RES_RESIDUAL}, b && m_bHasComponents);
}

// Validation is masked by what the result holds: asking for both on a result without validation
// leaves calibration alone.
void CResidGenPage::SetCalVal(bool bCal, bool bVal)
{
    Shared().bCalibration = bCal;
    Shared().bValidation = m_bHasValidation && bVal;
}

// Settles the sample kinds for the two variance plots and returns true if it did. Plot 3 is locked
// to calibration; plot 4 leaves the user's choice as it is. For the other plots the caller goes on
// with its own rule.
bool CResidGenPage::VarianceSamples(int32_t nPlot)
{
    if (nPlot == 3) {
        SetCalVal(true, false);
        EnableSamples(false);
        return true;
    }
    if (nPlot == 4) {
        EnableSamples(true);
        return true;
    }
    return false;
}

// Where calibration and validation are combined, both flags are set and locked. Otherwise the
// present choice stays and the user may change it.
void CResidGenPage::CombinedSamples(bool bCombined)
{
    if (bCombined)
        SetCalVal(true, true);
    EnableSamples(!bCombined);
}

// Shows the All button for a set of components or the up-down arrows for one number, and neither
// on a compacted page. Going to a single number cuts 3 to 5 down to 3, while text that does not
// parse is left for the check.
void CResidGenPage::SetComponentsMode(bool bSingle)
{
    m_bSingleComp = bSingle;
    CControlSupport& c = Controls();
    c.Show(0, IDC_RES_ALL, !m_bCompact && !bSingle);
    c.Show(0, IDC_RES_UPDOWN, !m_bCompact && bSingle);
    if (!IsInitialised())
        return;
    // One number: the smallest of the set typed.
    if (bSingle && !m_bCompact) {
        std::string s = c.GetText(0, IDC_RES_COMPONENTS);
        if (CSet::IsValid(std::string_view(s)) && !CSet(s).IsEmpty()) {
            CPlotUtil::FirstInRange(s, m_nFirstPC);
            c.SetText(0, IDC_RES_COMPONENTS, s);
        }
    }
    // The edit's text may have been shortened above, so it is read back to keep m_sComponents in
    // step with the control.
    TakeControls();
}

// Decides whether component 0 may be chosen now. The answer depends on the plot, the variables
// choice and the residual kind, so it must run again after a change of any of these. The All
// button and CheckComponents use the m_bPC0Allowed it leaves.
void CResidGenPage::EnablePC0()
{
    const int32_t xy = Shared().nXYVars;
    bool bAllowed = false;
    if (!m_bHasComponents) {
        // Studentized residuals with Y involved rule out component 0 even for plots that otherwise
        // allow it.
        bAllowed = true;
    } else if ((xy == 1 || xy == 2) && m_nResidualKind == 1) {
        bAllowed = false;
    } else {
        switch (m_nPlotType) {
        case 0:
        case 2:
        case 3:
            bAllowed = false;
            break;
        case 1:
        case 4:
        case 5:
        case 6:
        case 7:
            bAllowed = true;
            break;
        default:
            VCHECK_EXPR(false, "Unknown Plot Type!", Tagged("EnablePC0").c_str());
            break;
        }
    }
    m_bPC0Allowed = bAllowed;
    CControlSupport& c = Controls();
    if (bAllowed) {
        c.SetRange(0, IDC_RES_COMPONENTS, 0, m_nLastPC);
        return;
    }
    // Both the control and the member lose component 0. If only the control did, the next
    // ShowMembers would write the old text back.
    c.SetText(0, IDC_RES_COMPONENTS, RemovePC0(c.GetText(0, IDC_RES_COMPONENTS)));
    c.SetRange(0, IDC_RES_COMPONENTS, m_nFirstPC, m_nLastPC);
    m_sComponents = RemovePC0(m_sComponents);
}

// The order matters. The controls are read before the rules change anything, EnablePC0 needs the
// new plot and variables choice, and ShowMembers writes the result out. SetComponentsMode follows
// because it works on the text in the control, and the preview comes last.
void CResidGenPage::OnPlot(int32_t nPlot)
{
    if (!VCHECK_EXPR(nPlot >= 0 && nPlot <= 7, "m_nPlotType", Tagged("OnInitDialog-5").c_str()))
        return;
    TakeControls();
    m_nPlotType = nPlot;
    PlotRules(nPlot);
    EnablePC0();
    ShowMembers();
    // The shift binds tighter than the mask. With 130, plot 7 gives 130 >> 7 = 1 and so a single
    // number, while plot 3 gives 16, whose lowest bit is 0, and so a set.
    SetComponentsMode((m_nSinglePlots >> nPlot & 1u) != 0);
    Replot();
}

void CResidGenPage::PlotRules(int32_t nPlot)
{
    // A reference to the shared choice: the changes below are stored at once, and the enabling
    // rules further down already see the new value.
    int32_t& xy = Shared().nXYVars;
    // The variables choice.
    if (nPlot <= 2 || IsYOnlyKind()) {
        xy = 1;
        SwitchToY();
        EnableVarType(false, false, false);
    } else if (nPlot == 3) {
        EnableVarType(true, true, true);
    } else {
        // Plots 4 to 7 have table rows for X and for Y but none for both, so a choice of both left
        // over from the influence plot falls back to X.
        if (xy == 2) {
            xy = 0;
            SwitchToX();
        }
        EnableVarType(true, true, false);
    }
    EnableVarRange(nPlot <= 2 || nPlot == 5);
    EnableSampleRange(nPlot == 6);
    // The choice between plain and studentized residuals applies to Y, so plots 5 to 7 offer it
    // only while Y is chosen.
    EnableResiduals(nPlot <= 2 || (nPlot >= 5 && xy == 1));
    EnableVariance(nPlot == 3 || nPlot == 4);
    // The sample kinds.
    if (!VarianceSamples(nPlot))
        CombinedSamples(nPlot == 0 ? m_bYPredCombined : m_bXResCombined);
}

// EnablePC0 may rewrite m_sComponents, so it runs before the members are shown and the plot is
// mapped.
void CResidGenPage::Refresh()
{
    EnablePC0();
    ShowMembers();
    Replot();
}

// TakeControls runs while m_bXVarBox still names the old kind, so the number typed for Y is kept
// before the box turns to X. If the choice read back is Y, nothing is done.
void CResidGenPage::OnX()
{
    TakeControls();
    if (Shared().nXYVars == 1)
        return;
    EnableResiduals(false);
    if (m_bVarRangeOn)
        SwitchToX();
    Refresh();
}

void CResidGenPage::OnY()
{
    TakeControls();
    if (Shared().nXYVars == 0)
        return;
    // Plot 4 lets the user choose Y too, but it shows variances, so the residual kind stays
    // disabled there.
    if (m_nPlotType >= 5 && m_nPlotType <= 7)
        EnableResiduals(true);
    if (m_bVarRangeOn)
        SwitchToY();
    Refresh();
}

void CResidGenPage::OnChoice()
{
    TakeControls();
    Refresh();
}

void CResidGenPage::OnCommand(int32_t nId)
{
    for (int32_t i = 0; i < 8; ++i)
        if (nId == kResidPlotRadios[static_cast<size_t>(i)]) {
            OnPlot(i);
            return;
        }
    switch (nId) {
    case IDC_RES_ALL:
        // All includes component 0 exactly when the current plot accepts it, which is the same set
        // CheckComponents tests against.
        AllComponents(m_bPC0Allowed ? m_CompSet0 : m_CompSet);
        break;
    case IDC_RES_X:
        OnX();
        break;
    case IDC_RES_Y:
        OnY();
        break;
    case IDC_RES_VAR_COMBO:
        ListToBox(kResidVarBox, 1);
        break;
    case PLOT_IDC_CALIBRATION:
    case PLOT_IDC_VALIDATION:
    case IDC_RES_RESIDUALS:
    case IDC_RES_STUDENTIZED:
    case IDC_RES_EXPLAINED:
    case IDC_RES_RESIDUAL:
    case IDC_RES_XY:
        OnChoice();
        break;
    default:
        break;
    }
}

void CResidGenPage::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    CControlSupport& c = Controls();
    c.SetRange(0, IDC_RES_SAMPLE, m_nFirstSam, m_nLastSam);
    // The variable box starts on the kind chosen.
    m_bXVarBox = Shared().nXYVars != 0;
    ShowVarBox(Shared().nXYVars == 0);
    c.SetRange(0, IDC_RES_COMPONENTS, m_nFirstPC, m_nLastPC);
    if (!m_bHasX || !m_bHasY)
        EnableVarType(false, false, false);
    const std::string sCheck = Tagged("OnInitDialog-");
    // Without residual matrices only the influence plot and the variance per sample can be drawn.
    // A remembered plot outside these is reported and replaced by the influence plot.
    if (m_bNoResidMatrices) {
        for (int32_t i : {0, 1, 2, 5, 6, 7})
            c.Enable(0, kResidPlotRadios[static_cast<size_t>(i)], false);
        if (!VCHECK_EXPR(m_nPlotType == 3 || m_nPlotType == 4, "(m_nPlotType == 3) || (m_nPlotType == 4)",
                         (sCheck + "1").c_str()))
            m_nPlotType = 3;
    } else if (!m_bHasY) {
        for (int32_t i : {0, 1, 2})
            c.Enable(0, kResidPlotRadios[static_cast<size_t>(i)], false);
        const char* exprs[] = {"m_nPlotType != 0", "m_nPlotType != 1", "m_nPlotType != 2"};
        // Plots 0 to 2 need Y-residuals. Once one of the tests has set the type to 3, the
        // remaining ones pass, so one wrong plot is reported once.
        for (int32_t i = 0; i < 3; ++i)
            if (!VCHECK_EXPR(m_nPlotType != i, exprs[i], (sCheck + NumText(i + 2)).c_str()))
                m_nPlotType = 3;
    }
    if (!m_bHasComponents)
        c.Enable(0, kResidPlotRadios[2], false);
    ShowMembers();
    InitSelTable();
    MapSelToPlot();
    if (m_nPlotType >= 0 && m_nPlotType <= 7)
        OnPlot(m_nPlotType);
    else
        VCHECK_EXPR(false, "m_nPlotType", (sCheck + "5").c_str());
    // Comes after OnPlot, whose SetComponentsMode shows one of the two component buttons. Hidden
    // earlier, without m_bCompact set, that button would reappear.
    CompactIf(!m_bHasComponents, {IDC_RES_COMP_BOX, IDC_RES_COMPONENTS, IDC_RES_ALL, IDC_RES_UPDOWN});
}

// The shared variables choice may differ from what the box showed last, so the box is brought in
// line before OnPlot reads the controls. Otherwise its number would be stored under the wrong
// kind. OnPlot then applies all plot rules again.
void CResidGenPage::OnSetActive()
{
    if (m_bVarRangeOn) {
        const int32_t xy = VarsChoice("OnSetActive,1");
        if (xy == 0 || xy == 1)
            ShowVarBox(xy == 0);
    }
    CPlotPageModel::OnSetActive();
    if (m_nPlotType >= 0 && m_nPlotType <= 7)
        OnPlot(m_nPlotType);
    else
        VCHECK_EXPR(false, "m_nPlotType", Tagged("OnSetActive,2").c_str());
}

int CResidGenPage::CheckVariable()
{
    return CheckBox(kResidVarBox, m_sVariable, "ActionKillFocusVariables");
}

// A compacted page has no components box and passes. In single mode the text must be one number;
// otherwise it is a set checked against the components allowed, with or without 0.
int CResidGenPage::CheckComponents()
{
    if (m_bCompact)
        return 1;
    return m_bSingleComp ? CheckNum(IDC_RES_COMPONENTS)
                         : CheckSetEdit(IDC_RES_COMPONENTS, m_bPC0Allowed ? m_CompSet0 : m_CompSet);
}

int CResidGenPage::PerformCheck(int32_t nId)
{
    switch (nId) {
    case IDC_RES_VARIABLE:
        return CheckVariable();
    case IDC_RES_COMPONENTS:
        return CheckComponents();
    case IDC_RES_SAMPLE:
        return CheckNum(IDC_RES_SAMPLE);
    default:
        return UnknownControl(Tag().c_str(), nId);
    }
}

bool CResidGenPage::FinishOK()
{
    // 14059 is the template of the three-way page, so three-way PLS results must name their
    // components there as well.
    if (!ComponentsChosen(GetTemplate() == 14059) || !CalValChosen())
        return false;
    MapSelToPlot();
    return Confirm();
}

// The checks run on the controls, hence the second reading before FinishOK works with the members.
// MoreNumsValid is the hook through which the three-way page adds its secondary variable.
bool CResidGenPage::OnOK()
{
    m_nRequestId = 0;
    TakeControls();
    if (!NumsValid({IDC_RES_SAMPLE, IDC_RES_VARIABLE}) || !MoreNumsValid())
        return false;
    TakeControls();
    return FinishOK();
}

// ---- three-way General --------------------------------------------------------------------------

CResidGen3DPage::CResidGen3DPage()
    : CResidGenPage(14059, "CResidGen3DPage", (1u << 1) | (1u << 5) | (1u << 6) | (1u << 7))
{}

// Primary X-variables go into the X members of the base page, so its variable box, checks and
// storing work on them unchanged. The secondary ones have their own members and box.
const CSelResidBase* CResidGen3DPage::ReadXVars(IPlotSelRecord* pRecord)
{
    const auto* r = RecordAs<CSelResid3DPlot>(pRecord, "CResidGen3DPage::Initialize");
    if (!r)
        return nullptr;
    m_nFirstXVar = r->GetFirstPriXVar();
    m_nLastXVar = r->GetLastPriXVar();
    m_XNames = r->GetPriXVarNames();
    m_nFirstSecXVar = r->GetFirstSecXVar();
    m_nLastSecXVar = r->GetLastSecXVar();
    m_SecXNames = r->GetSecXVarNames();
    m_nValidationMethod = m_pResData ? m_pResData->GetValidationMethod() : 0;
    return r;
}

void CResidGen3DPage::ChooseVars(const CSubOpt& opt)
{
    const bool bX = opt.Get_bXVariables(), bY = opt.Get_bYVariables();
    if (m_bHasX && m_bHasY) {
        if (bX || bY)
            Shared().nXYVars = VarsOfOptions(bX, bY);
        // A three-way PLS result with both kinds starts on X, whatever the options asked for.
        // Another result type is reported.
        if (m_nFTC == FTC_RES_3DPLS)
            Shared().nXYVars = 0;
        else
            VCHECK_EXPR(false, "nFTC", "CResidGen3DPage::CResidGen3DPage() - invalid x & y vars");
        if (m_nPlotType == 5 && bX)
            Shared().nXYVars = 0;
    } else {
        Shared().nXYVars = m_bHasY ? 1 : 0;
    }
    m_sSecXVariable = "1";
}

void CResidGen3DPage::TakeOver(IPlotSelRecord& record)
{
    if (auto* r = RecordAs<CSelResid3DPlot>(record, "CSelResid3DPlot::SetPlotSel"))
        r->SetPlotSel(SResidGen3DPage{Outcome(), m_nPlotType, m_sComponents, m_sSample, m_sXVariable,
                                      m_nResidualKind, m_bPrimary, m_bSecondary, m_sSecXVariable,
                                      m_sYVariable, Shared().nXYVars});
}

void CResidGen3DPage::InitSelTable()
{
    CResidGenPage::InitSelTable();
    // 4384 is 4096 + 256 + 32: plot 5 on X with exactly one of the two modes. 6432 is the same
    // with 2048 for no sample kind. With both modes on, the key is 288, which the base table
    // already holds.
    AddSelRows({{4384, PV_SINGLE, 1016, 0, 0, 0}, {6432, PV_SINGLE, 0, 0, 0, 0}});
}

void CResidGen3DPage::MapSelToPlot()
{
    // ShowMembers and EnableVarRange below run in the middle of a mapping; the flag stops a call
    // that comes back here from starting another.
    if (m_bMapping)
        return;
    if (IsInitialised())
        TakeControls();
    // The primary and secondary modes matter for plot 5 on X alone. All other choices use the key
    // of the base page.
    if (m_nPlotType != 5 || Shared().nXYVars != 0) {
        CResidGenPage::MapSelToPlot();
        return;
    }
    if (!m_bPrimary && !m_bSecondary) {
        // One mode is always chosen: Primary comes back, the last mapping stays.
        m_bPrimary = true;
        m_bMapping = true;
        ShowMembers();
        EnableVarRange(true);
        m_bMapping = false;
        return;
    }
    int32_t nKey = 32 + 256;
    // True when exactly one mode is on. Primary alone gives 288 + 4096 = 4384; primary and
    // secondary together leave 288.
    if (m_bPrimary != m_bSecondary)
        nKey += 4096;
    if (!Shared().bCalibration && !Shared().bValidation)
        nKey += 2048;
    m_plotUtil.SetPlotsFromSelTable(nKey);
}

void CResidGen3DPage::CreateControls()
{
    CResidGenPage::CreateControls();
    for (int32_t id : {IDC_RES_XMODE_BOX, IDC_RES_PRIMARY, IDC_RES_SECONDARY, IDC_RES_SEC_BOX,
                       IDC_RES_SEC_VARIABLE, IDC_RES_SEC_COMBO})
        Make(id);
}

// The secondary box shows a single kind, so its number can be stored on every save, unlike that of
// the shared variable box.
void CResidGen3DPage::ExchangeData(bool bSave)
{
    CResidGenPage::ExchangeData(bSave);
    Exchange(bSave, {Check(IDC_RES_PRIMARY, m_bPrimary), Check(IDC_RES_SECONDARY, m_bSecondary),
                     Text(IDC_RES_SEC_VARIABLE, m_sSecVariable)});
    if (bSave)
        m_sSecXVariable = m_sSecVariable;
}

const char* CResidGen3DPage::XCaption() const
{
    // The variable box always holds primary numbers when it shows X; the secondary box follows.
    return m_bPrimary || m_bSecondary ? "Primary X-variable" : "X-variable";
}

// Runs after the base page has filled its box with X-variables, so the secondary box is refreshed
// along with it while its mode is on.
void CResidGen3DPage::XShown()
{
    if (m_bSecondary)
        FillSecBox();
}

void CResidGen3DPage::FillSecBox()
{
    m_sSecVariable = m_sSecXVariable;
    FillBox(kResidSecBox, m_nFirstSecXVar, m_nLastSecXVar, m_SecXNames, "Secondary X-variable",
            m_sSecVariable);
}

void CResidGen3DPage::EnableXVarMode(bool b)
{
    EnableIds({IDC_RES_XMODE_BOX, IDC_RES_PRIMARY, IDC_RES_SECONDARY}, b);
}

// Replaces the base rules entirely. The X modes are settled first, because the variable boxes and
// their captions depend on them, then the variables choice, the boxes and the sample kinds.
void CResidGen3DPage::PlotRules(int32_t nPlot)
{
    int32_t& xy = Shared().nXYVars;
    // These plots have no X mode. Plot 5 needs at least one and gets Primary by default, while
    // plot 6 works with Primary alone.
    if (nPlot == 0 || nPlot == 1 || nPlot == 4)
        m_bPrimary = m_bSecondary = false;
    if (nPlot == 5 && !m_bPrimary && !m_bSecondary)
        m_bPrimary = true;
    if (nPlot == 6) {
        m_bPrimary = true;
        m_bSecondary = false;
    }
    ShowMembers();
    if (nPlot <= 2 || (nPlot == 3 && IsYOnlyKind())) {
        xy = 1;
        EnableVarType(false, false, false);
    } else if (nPlot == 3) {
        EnableVarType(true, true, true);
    } else if (nPlot <= 6) {
        // Choosing plot 4, 5 or 6 starts on X each time; the user may then go to Y through OnY.
        xy = 0;
        EnableVarType(true, true, false);
    } else {
        EnableVarType(false, false, false);
    }
    // The variable box filled anew for the plot's kind (the texts were read above).
    m_bXVarBox = xy == 1;
    ShowVarBox(xy != 1);
    // On X the box follows the primary mode: plot 5 with only Secondary on has this box disabled
    // and the secondary one enabled.
    const bool bVarOn = nPlot <= 2 || ((nPlot == 5 || nPlot == 6) && (xy == 1 || m_bPrimary));
    EnableBox(kResidVarBox, bVarOn);
    m_bVarRangeOn = bVarOn;
    EnableBox(kResidSecBox, nPlot == 5 && xy == 0 && m_bSecondary);
    EnableXVarMode(nPlot == 5 && xy == 0);
    EnableSampleRange(nPlot == 6);
    EnableResiduals(nPlot <= 2 || ((nPlot == 5 || nPlot == 6) && xy == 1));
    EnableVariance(nPlot == 3 || nPlot == 4);
    EnableIds({IDC_RES_COMP_BOX, IDC_RES_COMPONENTS}, nPlot != 7);
    if (nPlot == 7)
        Controls().Enable(0, IDC_RES_VARS_BOX, false);
    // The sample kinds; elsewhere test-set validation alone lets the user choose.
    if (nPlot == 0) {
        CombinedSamples(m_bYPredCombined);
    } else if (!VarianceSamples(nPlot)) {
        // Both kinds are the starting point each time the rules run, with validation dropped if
        // the result has none. The line below decides whether the user may change that.
        SetCalVal(true, true);
        EnableSamples((nPlot == 1 || nPlot == 2 || nPlot == 5) && m_nValidationMethod == 2);
    }
}

void CResidGen3DPage::OnX()
{
    TakeControls();
    if (Shared().nXYVars == 1)
        return;
    EnableResiduals(false);
    const bool b56 = m_nPlotType == 5 || m_nPlotType == 6;
    if (m_nPlotType == 6)
        m_bPrimary = true;
    if (b56) {
        // On X, plots 5 and 6 take one component number; OnY turns them back to a set.
        SetComponentsMode(true);
        EnableBox(kResidVarBox, m_bPrimary);
        EnableBox(kResidSecBox, m_nPlotType == 5 && m_bSecondary);
    }
    EnableXVarMode(m_nPlotType == 5);
    if (m_bVarRangeOn || b56)
        SwitchToX();
    // OnY clears both modes, and XCaption would then give plain "X-variable". The caption is set
    // directly, since plot 5 gets Primary back only later, when Refresh reaches MapSelToPlot.
    if (b56)
        Controls().SetText(0, IDC_RES_VAR_BOX, "Primary X-variable");
    Refresh();
}

void CResidGen3DPage::OnY()
{
    TakeControls();
    // This part runs before the choice is tested, so the X modes and the secondary box are off
    // even if the handler returns early.
    EnableXVarMode(false);
    EnableBox(kResidSecBox, false);
    const bool b56 = m_nPlotType == 5 || m_nPlotType == 6;
    if (b56)
        SetComponentsMode(false);
    if (Shared().nXYVars == 0)
        return;
    if (m_nPlotType >= 5 && m_nPlotType <= 7)
        EnableResiduals(true);
    if (b56) {
        // The modes belong to X. With both cleared, the variable box is enabled for the Y number
        // regardless of what mode was on before.
        m_bPrimary = m_bSecondary = false;
        EnableBox(kResidVarBox, true);
        m_bVarRangeOn = true;
    }
    if (m_bVarRangeOn)
        SwitchToY();
    Refresh();
}

void CResidGen3DPage::OnCommand(int32_t nId)
{
    switch (nId) {
    case IDC_RES_PRIMARY:
        // The check boxes are read first, as the box's state follows the new m_bPrimary. If this
        // turned the last mode off, MapSelToPlot inside Replot switches Primary on again.
        TakeControls();
        EnableBox(kResidVarBox, m_bPrimary);
        m_bVarRangeOn = m_bPrimary;
        Replot();
        break;
    case IDC_RES_SECONDARY:
        TakeControls();
        EnableBox(kResidSecBox, m_bSecondary);
        // TakeControls has just stored the secondary number, so filling the box anew shows the
        // same number with its range and names.
        if (m_bSecondary)
            FillSecBox();
        Controls().SetText(0, IDC_RES_VAR_BOX, "Primary X-variable");
        Replot();
        break;
    case IDC_RES_SEC_COMBO:
        ListToBox(kResidSecBox, 1);
        break;
    default:
        CResidGenPage::OnCommand(nId);
        break;
    }
}

void CResidGen3DPage::OnInitDialog()
{
    // Must come before the base call, which reads and shows the controls: an empty m_sSecVariable
    // would be written out and then stored over the starting number.
    m_sSecVariable = m_sSecXVariable;
    CResidGenPage::OnInitDialog();
    FillSecBox();
    Controls().Show(0, kResidPlotRadios[7], false);
}

int CResidGen3DPage::CheckSecVariable()
{
    return CheckBox(kResidSecBox, m_sSecVariable, "ActionKillFocusSecVariables");
}

int CResidGen3DPage::PerformCheck(int32_t nId)
{
    if (nId == IDC_RES_SEC_VARIABLE)
        return CheckSecVariable();
    return CResidGenPage::PerformCheck(nId);
}

// The secondary number is tested only where it is used, on plot 5 with Secondary on, so a leftover
// text in a disabled box does not block OK.
bool CResidGen3DPage::MoreNumsValid()
{
    return m_nPlotType != 5 || !m_bSecondary || CheckSecVariable();
}

// ---- Outliers and Patterns ----------------------------------------------------------------------

CResidPairPage::CResidPairPage(bool bPatterns, bool b3D)
    : CResidPageBase(bPatterns ? 14014 : 14013, bPatterns ? "Patterns" : "Outliers",
                     std::string(bPatterns ? "CResidPat" : "CResidOut") + (b3D ? "3DPage" : "Page")),
      m_bPatterns(bPatterns), m_b3D(b3D)
{
    // The variables choice belongs to Outliers. Patterns works on Y alone and leaves the shared
    // value as it finds it.
    if (!bPatterns)
        Shared().nXYVars = -1;
}

void CResidPairPage::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                                int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const auto* r = dynamic_cast<const CSelResidBase*>(pRecord);
    // The common base alone is not enough: TakeOver later needs the exact two-way or three-way
    // type, so a record of the other kind is turned down here.
    const bool bKind = m_b3D ? dynamic_cast<const CSelResid3DPlot*>(pRecord) != nullptr
                             : dynamic_cast<const CSelResidPlot*>(pRecord) != nullptr;
    if (!VCHECK_EXPR(r != nullptr && bKind, "pSel", Tagged("Initialize").c_str()))
        return;
    ReadBounds(*r);
    m_sSuggestedPCs = SuggestedPCsText(m_nOptimalPC);
    if (m_bPatterns) {
        m_bXResCombined = r->GetXResidValCode5();
        Shared().bCalibration = opt.Get_bCalibration();
        Shared().bValidation = opt.Get_bValidation();
    } else {
        m_bHasX = r->GetXResiduals();
        const std::string sTag = Tag() + "::" + Tag() + "() - invalid x & y vars";
        if (!m_bHasX) {
            Shared().nXYVars = 1;
        } else {
            const bool bX = opt.Get_bXVariables(), bY = opt.Get_bYVariables();
            if (VCHECK_EXPR(bX || bY, "bX || bY", sTag.c_str()))
                Shared().nXYVars = VarsOfOptions(bX, bY);
            // For three-way PLS the choice ends as X or Y, never both: options asking for X and Y
            // give first 2, then 0, and finally 1 because Y was asked for.
            if (m_b3D) {
                if (m_nFTC == FTC_RES_3DPLS)
                    Shared().nXYVars = 0;
                else
                    VCHECK_EXPR(false, "nFTC", sTag.c_str());
                if (bY)
                    Shared().nXYVars = 1;
            }
        }
    }
    m_sComponents = ComponentsOf(dep, r->GetComponents());
    CPlotUtil::EnsureNonEmpty(m_sComponents, 1);
    m_sYVariable = dep.GetYVariables();
    CPlotUtil::FirstInRange(m_sYVariable, 1);
}

void CResidPairPage::TakeOver(IPlotSelRecord& record)
{
    // The outcome is the same for all four cases; the type of the page struct is what tells the
    // record whether it came from Outliers or Patterns.
    const SPlotOutcome out = Outcome();
    if (m_b3D) {
        auto* r = RecordAs<CSelResid3DPlot>(record, "CSelResid3DPlot::SetPlotSet");
        if (r && m_bPatterns)
            r->SetPlotSet(SResidPat3DPage{out, {m_sComponents, m_sYVariable}});
        else if (r)
            r->SetPlotSet(SResidOut3DPage{out, {m_sComponents, m_sYVariable}});
        return;
    }
    auto* r = RecordAs<CSelResidPlot>(record, "CSelResidPlot::SetPlotSet");
    if (r && m_bPatterns)
        r->SetPlotSet(SResidPatPage{out, {m_sComponents, m_sYVariable}});
    else if (r)
        r->SetPlotSet(SResidOutPage{out, {m_sComponents, m_sYVariable}});
}

void CResidPairPage::SetSubOpt(CSubOpt& opt)
{
    if (m_bPatterns) {
        // Patterns offers no variables radios and shows Y-residuals, so the options are set to Y
        // without X.
        CPlotUtil::SetSubOptXY(opt, false, true);
        SetSubOptSharedCalVal(opt, Shared());
    } else {
        CPlotUtil::SetSubOptXYVars(opt, Shared().nXYVars);
    }
}

void CResidPairPage::SetResDepOpt(CResDepOpt& dep)
{
    SetResDepYAndComponents(dep, m_sYVariable, m_sComponents);
}

// The ids are those of the General page. Patterns joins plots 29 and 28, its plots 1 and 2.
// Outliers joins the influence plot for X, Y or both (22, 23, 24) with plot 27, Y-residuals
// against predicted Y.
void CResidPairPage::InitSelTable()
{
    if (m_bPatterns)
        AddSelRows({{0, PV_DOUBLE, 29, 28, 0, 0}, {1, PV_DOUBLE, 0, 0, 0, 0}});
    else
        AddSelRows(
            {{1, PV_DOUBLE, 22, 27, 0, 0}, {2, PV_DOUBLE, 23, 27, 0, 0}, {4, PV_DOUBLE, 24, 27, 0, 0}});
}

void CResidPairPage::MapSelToPlot()
{
    if (m_bPatterns) {
        // The key needs only two values: 0 if some sample kind is chosen, 1 for the row with empty
        // plots.
        m_plotUtil.SetPlotsFromSelTable(Shared().bCalibration || Shared().bValidation ? 0 : 1);
        return;
    }
    const int32_t xy = Shared().nXYVars;
    int32_t nKey = 0;
    if (xy >= 0 && xy <= 2)
        nKey = 1 << xy;
    else
        VCHECK_EXPR(false, "g_nXYVars", Tagged("MapSelToPlots").c_str());
    m_plotUtil.SetPlotsFromSelTable(nKey);
}

void CResidPairPage::CreateControls()
{
    for (int32_t id : {IDC_RES_VAR_BOX, IDC_RES_VARIABLE, IDC_RES_VAR_COMBO, IDC_RES_COMP_BOX,
                       PLOT_IDC_SUGGESTED, IDC_RES_COMPONENTS, IDC_RES_ALL})
        Make(id);
    if (m_bPatterns) {
        for (int32_t id : {IDC_RES_SAMPLE_BOX, PLOT_IDC_CALIBRATION, PLOT_IDC_VALIDATION})
            Make(id);
    } else {
        for (int32_t id : {IDC_RES_VARS_BOX, IDC_RES_X, IDC_RES_Y, IDC_RES_OUT_XY})
            Make(id);
    }
}

// The first group differs because CreateControls makes the sample check boxes only for Patterns
// and the variables radios only for Outliers.
void CResidPairPage::ExchangeData(bool bSave)
{
    if (m_bPatterns)
        Exchange(bSave, {Check(PLOT_IDC_CALIBRATION, Shared().bCalibration),
                         Check(PLOT_IDC_VALIDATION, Shared().bValidation)});
    else
        Exchange(bSave, {Radio({IDC_RES_X, IDC_RES_Y, IDC_RES_OUT_XY}, Shared().nXYVars)});
    Exchange(bSave, {Label(PLOT_IDC_SUGGESTED, m_sSuggestedPCs), Text(IDC_RES_COMPONENTS, m_sComponents),
                     Text(IDC_RES_VARIABLE, m_sYVariable)});
}

void CResidPairPage::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    CControlSupport& c = Controls();
    CPlotUtil::InitVarNameList(c, 0, IDC_RES_VAR_COMBO, m_nFirstYVar, m_YNames, m_sYVariable, CSet());
    c.SetRange(0, IDC_RES_VARIABLE, m_nFirstYVar, m_nLastYVar);
    if (m_bPatterns) {
        // Combined residuals cannot be split by sample kind, so both flags are set and locked.
        // This precedes ShowMembers so that the boxes show it.
        if (m_bXResCombined) {
            EnableIds({IDC_RES_SAMPLE_BOX, PLOT_IDC_CALIBRATION, PLOT_IDC_VALIDATION}, false);
            Shared().bCalibration = Shared().bValidation = true;
        }
    } else if (!m_bHasX) {
        EnableIds({IDC_RES_VARS_BOX, IDC_RES_X, IDC_RES_Y, IDC_RES_OUT_XY}, false);
    }
    ShowMembers();
    InitSelTable();
    MapSelToPlot();
    // The component block goes only if the result data is there and says it has no components;
    // without result data the block stays.
    CompactIf(m_pResData && !m_pResData->HasComponents(),
              {IDC_RES_COMP_BOX, PLOT_IDC_SUGGESTED, IDC_RES_COMPONENTS, IDC_RES_ALL});
}

void CResidPairPage::OnSetActive()
{
    CPlotPageModel::OnSetActive();
    Focus(IDC_RES_VARIABLE);
    // The flags are shared and may have changed since this page was last active, so the combined
    // state is set again, shown and plotted.
    if (m_bPatterns && m_bXResCombined) {
        Shared().bCalibration = Shared().bValidation = true;
        ShowMembers();
        Replot();
    }
}

void CResidPairPage::OnCommand(int32_t nId)
{
    switch (nId) {
    case IDC_RES_ALL:
        AllComponents(m_CompSet);
        break;
    case IDC_RES_VAR_COMBO:
        ListToBox(kResidVarBox, m_nFirstYVar);
        break;
    case IDC_RES_X:
    case IDC_RES_Y:
    case IDC_RES_OUT_XY:
    case PLOT_IDC_CALIBRATION:
    case PLOT_IDC_VALIDATION:
        TakeControls();
        Replot();
        break;
    default:
        break;
    }
}

int CResidPairPage::PerformCheck(int32_t nId)
{
    switch (nId) {
    case IDC_RES_VARIABLE:
        return CheckVariable();
    case IDC_RES_COMPONENTS:
        return CheckComponents();
    default:
        return UnknownControl(Tag().c_str(), nId);
    }
}

bool CResidPairPage::OnOK()
{
    m_nRequestId = 0;
    TakeControls();
    // The checks stop at the first failure. The sample kinds are tested for Patterns alone,
    // because Outliers has no boxes for them.
    if (!CheckVariable() || !ComponentsChosen(false) || (m_bPatterns && !CalValChosen()))
        return false;
    MapSelToPlot();
    return Confirm();
}
