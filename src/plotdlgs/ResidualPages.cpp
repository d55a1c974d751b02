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

const std::array<const char*, 8> kResidPlotTexts = {
    "Y-residuals vs Predicted Y", "Normal Probability Y-residuals",
    "Y-residuals vs Score",       "Influence Plot",
    "Variance per Sample",        "Variable Residuals",
    "Sample Residuals",           "Sample and Variable Residuals"};

namespace {

std::string Tagged(const char* sClass, const char* sWhat)
{
    return std::string(sClass) + "::" + sWhat;
}

/// A radio group to and from its value (-1: none ticked leaves the value).
void ExchangeRadios(CControlSupport& c, const int32_t* ids, int32_t n, int32_t& nValue, bool bSave)
{
    for (int32_t i = 0; i < n; ++i) {
        if (bSave && c.GetCheck(0, ids[i]) != 0)
            nValue = i;
        if (!bSave)
            c.SetCheck(0, ids[i], nValue == i ? 1 : 0);
    }
}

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

} // namespace

// ---- General ------------------------------------------------------------------------------------

CResidGenPage::CResidGenPage() : CResidGenPage(14012) {}

CResidGenPage::CResidGenPage(int32_t nTemplate) : CPlotPageModel(nTemplate, "General")
{
    Shared().bCalibration = Shared().bValidation = false;
    Shared().nXYVars = -1;
    Shared().nVariance = -1;
}

bool CResidGenPage::InitCommon(const CSelResidBase& r, CSubOpt& opt, CResDepOpt& dep,
                               const std::string& sRemembered)
{
    m_nPlotType = r.GetGenPlot();
    m_nFirstPC = r.GetFirstPC();
    m_nLastPC = r.GetLastPC();
    m_CompSet = r.GetPCSet();
    m_nOptimalPC = r.GetSuggestedPC();
    m_CompSet0 = m_nLastPC >= 0 ? CSet(0, m_nLastPC) : CSet();
    m_sComponentsTitle = m_nOptimalPC > 0 ? "Components (Suggested no. is " + NumText(m_nOptimalPC) + ")"
                                          : std::string("Components (No PC is validated)");
    m_nFirstYVar = r.GetFirstYVar();
    m_nLastYVar = r.GetLastYVar();
    m_YNames = r.GetYVarNames();
    m_nFirstSam = r.GetFirstSam();
    m_nLastSam = r.GetLastSam();
    m_bNoResidMatrices = r.GetNoResidMatrices();
    m_bHasX = r.GetXResiduals();
    m_bHasY = r.GetYResiduals();
    m_bXResCombined = r.GetXResidValCode5();
    m_bYPredCombined = r.GetYPredValCode5();
    m_bHasValidation = r.GetHasValidation();
    m_bHasComponents = m_pResData ? m_pResData->HasComponents() : r.GetHasPCs();

    Shared().bCalibration = opt.Get_bCalibration();
    Shared().bValidation = m_bHasValidation && opt.Get_bValidation();
    switch (opt.Get_nVariance()) {
    case 1:
        Shared().nVariance = 0;
        break;
    case 2:
        Shared().nVariance = 1;
        break;
    default:
        VCHECK_EXPR(false, "nVariance", Tagged(Tag(), "Initialize").c_str());
        break;
    }
    if (!m_bHasComponents)
        Shared().nVariance = 1;
    switch (opt.Get_nResiduals()) {
    case 1:
        m_nResidualKind = 0;
        break;
    case 2:
        m_nResidualKind = 1;
        break;
    default:
        VCHECK_EXPR(false, "nResiduals", Tagged(Tag(), "Initialize").c_str());
        break;
    }
    m_sSample = dep.GetSamples();
    m_sXVariable = dep.GetXVariables();
    m_sYVariable = dep.GetYVariables();
    m_sComponents = ComponentsOf(dep, sRemembered);
    CPlotUtil::FirstInRange(m_sSample, 1);
    CPlotUtil::FirstInRange(m_sXVariable, 1);
    CPlotUtil::FirstInRange(m_sYVariable, 1);
    CPlotUtil::EnsureNonEmpty(m_sComponents, 1);
    if (!m_bHasComponents)
        m_sComponents = "0";
    return true;
}

void CResidGenPage::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                               int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const auto* r = RecordAs<CSelResidPlot>(pRecord, "CResidGenPage::Initialize");
    if (!r)
        return;
    m_nFirstXVar = r->GetFirstXVar();
    m_nLastXVar = r->GetLastXVar();
    m_XNames = r->GetXVarNames();
    InitCommon(*r, opt, dep, r->GetComponents());
    // Before the texts: the variables choice by the result's kinds.
    if (m_bHasX && m_bHasY) {
        const bool bX = opt.Get_bXVariables(), bY = opt.Get_bYVariables();
        if (VCHECK_EXPR(bX || bY, "bX || bY", "CResidGenPage::CResidGenPage() - invalid x & y vars"))
            Shared().nXYVars = bX && bY ? 2 : (bX ? 0 : 1);
    } else {
        Shared().nXYVars = m_bHasY ? 1 : 0;
    }
}

void CResidGenPage::TakeOver(IPlotSelRecord& record)
{
    auto* r = RecordAs<CSelResidPlot>(record, "CSelResidPlot::SetPlotSel");
    if (!r)
        return;
    SResidGenPage page;
    page.out = Outcome();
    page.nPlot = m_nPlotType;
    page.sComponents = m_sComponents;
    page.sSample = m_sSample;
    page.sXVar = m_sXVariable;
    page.sYVar = m_sYVariable;
    page.nYResid = m_nResidualKind;
    page.nXYVars = Shared().nXYVars;
    r->SetPlotSel(page);
}

void CResidGenPage::SetSubOpt(CSubOpt& opt)
{
    SetSubOptSharedCalVal(opt, Shared());
    CPlotUtil::SetSubOptXYVars(opt, Shared().nXYVars);
    CPlotUtil::SetSubOptVariance(opt, Shared().nVariance);
    CPlotUtil::SetSubOptResiduals(opt, m_nResidualKind);
}

void CResidGenPage::SetResDepOpt(CResDepOpt& dep)
{
    dep.m_sSamples = m_sSample;
    CPlotUtil::SetResDepXVariables(dep, m_sXVariable);
    CPlotUtil::SetResDepYVariables(dep, m_sYVariable);
    dep.m_sComponents = RemovePC0(m_sComponents);
}

std::string CResidGenPage::RemovePC0(const std::string& s) const
{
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

int CResidGenPage::PrepareSelection()
{
    m_nRequestId = 0;
    InitSelTable();
    MapSelToPlot();
    return 0;
}

void CResidGenPage::InitSelTable()
{
    const int32_t rows[][2] = {{1, 27},   {2, 29},   {4, 28},   {264, 22}, {520, 23}, {1032, 24}, {272, 25},
                               {528, 26}, {288, 16}, {544, 17}, {320, 18}, {576, 19}, {384, 20},  {640, 21},
                               {2049, 0}, {2050, 0}, {2052, 0}, {2320, 0}, {2576, 0}, {2336, 0},  {2592, 0},
                               {2368, 0}, {2624, 0}, {2432, 0}, {2688, 0}};
    for (const auto& r : rows)
        m_plotUtil.AddSelItem(r[0], PV_SINGLE, r[1], 0, 0, 0);
}

void CResidGenPage::MapSelToPlot()
{
    const std::string sTag = Tagged(Tag(), "MapSelToPlots");
    int32_t nKey = 0;
    if (m_nPlotType >= 0 && m_nPlotType <= 7)
        nKey += 1 << m_nPlotType;
    else
        VCHECK_EXPR(false, "m_nPlotType", sTag.c_str());
    if (m_nPlotType >= 3 && m_nPlotType <= 7) {
        if (Shared().nXYVars >= 0 && Shared().nXYVars <= 2)
            nKey += 256 << Shared().nXYVars;
        else
            VCHECK_EXPR(false, "g_nXYVars", sTag.c_str());
    }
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

void CResidGenPage::ExchangeData(bool bSave)
{
    CControlSupport& c = Controls();
    const int32_t xy[] = {IDC_RES_X, IDC_RES_Y, IDC_RES_XY};
    const int32_t variance[] = {IDC_RES_EXPLAINED, IDC_RES_RESIDUAL};
    const int32_t resid[] = {IDC_RES_RESIDUALS, IDC_RES_STUDENTIZED};
    ExchangeRadios(c, kResidPlotRadios.data(), 8, m_nPlotType, bSave);
    ExchangeRadios(c, xy, 3, Shared().nXYVars, bSave);
    ExchangeRadios(c, variance, 2, Shared().nVariance, bSave);
    ExchangeRadios(c, resid, 2, m_nResidualKind, bSave);
    if (bSave) {
        m_sSample = c.GetText(0, IDC_RES_SAMPLE);
        m_sVariable = c.GetText(0, IDC_RES_VARIABLE);
        m_sComponents = c.GetText(0, IDC_RES_COMPONENTS);
        Shared().bCalibration = c.GetCheck(0, PLOT_IDC_CALIBRATION) != 0;
        Shared().bValidation = c.GetCheck(0, PLOT_IDC_VALIDATION) != 0;
        // The box's number is the last one of its kind.
        (m_bXVarBox ? m_sXVariable : m_sYVariable) = m_sVariable;
        return;
    }
    c.SetText(0, IDC_RES_SAMPLE, m_sSample);
    c.SetText(0, IDC_RES_VARIABLE, m_sVariable);
    c.SetText(0, IDC_RES_COMPONENTS, m_sComponents);
    c.SetText(0, IDC_RES_COMP_BOX, m_sComponentsTitle);
    c.SetCheck(0, PLOT_IDC_CALIBRATION, Shared().bCalibration ? 1 : 0);
    c.SetCheck(0, PLOT_IDC_VALIDATION, Shared().bValidation ? 1 : 0);
}

void CResidGenPage::FillVarBox(int32_t nFirst, int32_t nLast, const std::vector<std::string>& names,
                               const char* sCaption)
{
    CControlSupport& c = Controls();
    c.SetRange(0, IDC_RES_VARIABLE, nFirst, nLast);
    c.SetText(0, IDC_RES_VAR_BOX, sCaption);
    c.SetText(0, IDC_RES_VARIABLE, m_sVariable);
    CPlotUtil::InitVarNameList(c, 0, IDC_RES_VAR_COMBO, nFirst, names, m_sVariable, CSet());
}

void CResidGenPage::ShowXVariables()
{
    if (m_bXVarBox)
        return;
    m_bXVarBox = true;
    m_sVariable = m_sXVariable;
    FillVarBox(m_nFirstXVar, m_nLastXVar, m_XNames, "X-variable");
}

void CResidGenPage::ShowYVariables()
{
    if (!m_bXVarBox)
        return;
    m_bXVarBox = false;
    m_sVariable = m_sYVariable;
    FillVarBox(m_nFirstYVar, m_nLastYVar, m_YNames, "Y-variable");
}

void CResidGenPage::SwitchToX()
{
    if (!m_bXVarBox)
        m_sYVariable = m_sVariable;
    ShowXVariables();
}

void CResidGenPage::SwitchToY()
{
    if (m_bXVarBox)
        m_sXVariable = m_sVariable;
    ShowYVariables();
}

void CResidGenPage::EnableVarRange(bool b)
{
    m_bVarRangeOn = b;
    for (int32_t id : {IDC_RES_VAR_BOX, IDC_RES_VARIABLE, IDC_RES_VAR_COMBO})
        Controls().Enable(0, id, b);
    if (!b)
        return;
    switch (Shared().nXYVars) {
    case 0:
        SwitchToX();
        break;
    case 1:
        SwitchToY();
        break;
    case 2:
        break;
    default:
        VCHECK_EXPR(false, "g_nXYVars", Tagged(Tag(), "EnableVarRange").c_str());
        break;
    }
}

void CResidGenPage::EnableSampleRange(bool b)
{
    Controls().Enable(0, IDC_RES_SAMPLE_BOX, b);
    Controls().Enable(0, IDC_RES_SAMPLE, b);
}

void CResidGenPage::EnableVarType(bool x, bool y, bool xy)
{
    CControlSupport& c = Controls();
    const bool bBoth = m_bHasX && m_bHasY;
    c.Enable(0, IDC_RES_VARS_BOX, bBoth && (x || y || xy));
    c.Enable(0, IDC_RES_X, bBoth && x);
    c.Enable(0, IDC_RES_Y, bBoth && y);
    c.Enable(0, IDC_RES_XY, bBoth && xy);
}

void CResidGenPage::EnableSamples(bool b)
{
    b = b && m_bHasValidation;
    for (int32_t id : {IDC_RES_SAMPLES_BOX, PLOT_IDC_CALIBRATION, PLOT_IDC_VALIDATION})
        Controls().Enable(0, id, b);
}

void CResidGenPage::EnableResiduals(bool b)
{
    for (int32_t id : {IDC_RES_YRES_BOX, IDC_RES_RESIDUALS, IDC_RES_STUDENTIZED})
        Controls().Enable(0, id, b);
}

void CResidGenPage::EnableVariance(bool b)
{
    b = b && m_bHasComponents;
    for (int32_t id : {IDC_RES_VARIANCE_BOX, IDC_RES_EXPLAINED, IDC_RES_RESIDUAL})
        Controls().Enable(0, id, b);
}

void CResidGenPage::SetCalVal(bool bCal, bool bVal)
{
    Shared().bCalibration = bCal;
    Shared().bValidation = m_bHasValidation && bVal;
}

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
    TakeControls();
}

void CResidGenPage::EnablePC0()
{
    const int32_t xy = Shared().nXYVars;
    bool bAllowed = false;
    if (!m_bHasComponents) {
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
            VCHECK_EXPR(false, "Unknown Plot Type!", Tagged(Tag(), "EnablePC0").c_str());
            break;
        }
    }
    m_bPC0Allowed = bAllowed;
    CControlSupport& c = Controls();
    if (bAllowed) {
        c.SetRange(0, IDC_RES_COMPONENTS, 0, m_nLastPC);
        return;
    }
    c.SetText(0, IDC_RES_COMPONENTS, RemovePC0(c.GetText(0, IDC_RES_COMPONENTS)));
    c.SetRange(0, IDC_RES_COMPONENTS, m_nFirstPC, m_nLastPC);
    m_sComponents = RemovePC0(m_sComponents);
}

void CResidGenPage::OnPlot(int32_t nPlot)
{
    if (!VCHECK_EXPR(nPlot >= 0 && nPlot <= 7, "m_nPlotType", Tagged(Tag(), "OnInitDialog-5").c_str()))
        return;
    TakeControls();
    m_nPlotType = nPlot;
    int32_t& xy = Shared().nXYVars;
    // The variables choice.
    if (nPlot <= 2) {
        xy = 1;
        SwitchToY();
        EnableVarType(false, false, false);
    } else if (IsYOnlyKind()) {
        xy = 1;
        SwitchToY();
        EnableVarType(false, false, false);
    } else if (nPlot == 3) {
        EnableVarType(true, true, true);
    } else {
        if (xy == 2) {
            xy = 0;
            SwitchToX();
        }
        EnableVarType(true, true, false);
    }
    EnableVarRange(nPlot <= 2 || nPlot == 5);
    EnableSampleRange(nPlot == 6);
    EnableResiduals(nPlot <= 2 || (nPlot >= 5 && xy == 1));
    EnableVariance(nPlot == 3 || nPlot == 4);
    // The sample kinds.
    if (nPlot == 3) {
        SetCalVal(true, false);
        EnableSamples(false);
    } else if (nPlot == 4) {
        EnableSamples(true);
    } else {
        const bool bCombined = nPlot == 0 ? m_bYPredCombined : m_bXResCombined;
        if (bCombined)
            SetCalVal(true, true);
        EnableSamples(!bCombined);
    }
    EnablePC0();
    ShowMembers();
    SetComponentsMode(nPlot == 1 || nPlot == 7);
    MapSelToPlot();
    RedrawPreview();
}

void CResidGenPage::OnX()
{
    TakeControls();
    if (Shared().nXYVars == 1)
        return;
    EnableResiduals(false);
    if (m_bVarRangeOn)
        SwitchToX();
    EnablePC0();
    ShowMembers();
    MapSelToPlot();
    RedrawPreview();
}

void CResidGenPage::OnY()
{
    TakeControls();
    if (Shared().nXYVars == 0)
        return;
    if (m_nPlotType >= 5 && m_nPlotType <= 7)
        EnableResiduals(true);
    if (m_bVarRangeOn)
        SwitchToY();
    EnablePC0();
    ShowMembers();
    MapSelToPlot();
    RedrawPreview();
}

void CResidGenPage::OnChoice()
{
    TakeControls();
    EnablePC0();
    ShowMembers();
    MapSelToPlot();
    RedrawPreview();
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
        Controls().SetText(0, IDC_RES_COMPONENTS,
                           (m_bPC0Allowed ? m_CompSet0 : m_CompSet).GetIntervalString(-1));
        TakeControls();
        break;
    case IDC_RES_X:
        OnX();
        break;
    case IDC_RES_Y:
        OnY();
        break;
    case IDC_RES_VAR_COMBO: {
        int32_t n = 0;
        if (CPlotUtil::GetMatIndexFromName(Controls(), 0, IDC_RES_VAR_COMBO, 1, n)) {
            Controls().SetText(0, IDC_RES_VARIABLE, NumText(n));
            TakeControls();
        }
        break;
    }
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
    if (Shared().nXYVars == 0)
        ShowXVariables();
    else
        ShowYVariables();
    c.SetRange(0, IDC_RES_COMPONENTS, m_nFirstPC, m_nLastPC);
    if (!m_bHasX || !m_bHasY)
        EnableVarType(false, false, false);
    const std::string sCheck = Tagged(Tag(), "OnInitDialog-");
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
    if (!m_bHasComponents) {
        // Without components the block goes and the page shortens.
        m_bCompact = true;
        for (int32_t id : {IDC_RES_COMP_BOX, IDC_RES_COMPONENTS, IDC_RES_ALL, IDC_RES_UPDOWN})
            c.Show(0, id, false);
        Focus(IDC_RES_VARIABLE);
    } else {
        Focus(IDC_RES_COMPONENTS);
    }
}

void CResidGenPage::OnSetActive()
{
    if (m_bVarRangeOn) {
        switch (Shared().nXYVars) {
        case 0:
            ShowXVariables();
            break;
        case 1:
            ShowYVariables();
            break;
        case 2:
            break;
        default:
            VCHECK_EXPR(false, "g_nXYVars", Tagged(Tag(), "OnSetActive,1").c_str());
            break;
        }
    }
    CPlotPageModel::OnSetActive();
    if (m_nPlotType >= 0 && m_nPlotType <= 7)
        OnPlot(m_nPlotType);
    else
        VCHECK_EXPR(false, "m_nPlotType", Tagged(Tag(), "OnSetActive,2").c_str());
}

int CResidGenPage::CheckNumber(int32_t nId)
{
    if (ValidateNum(nId))
        return 1;
    Focus(nId);
    return 0;
}

int CResidGenPage::CheckVariable()
{
    if (!CheckNumber(IDC_RES_VARIABLE))
        return 0;
    TakeControls();
    const int32_t n = LeadingNumber(m_sVariable);
    if (!Controls().SelectByData(0, IDC_RES_VAR_COMBO, n))
        VCHECK_EXPR(false, "(nErr != CB_ERR)",
                    Tagged(Tag(), "ActionKillFocusVariables - combo box error").c_str());
    return 1;
}

int CResidGenPage::CheckComponents()
{
    if (m_bCompact)
        return 1;
    const int nOk = m_bSingleComp
                        ? ValidateNum(IDC_RES_COMPONENTS)
                        : ValidateSetEdit(IDC_RES_COMPONENTS, m_bPC0Allowed ? m_CompSet0 : m_CompSet);
    if (nOk)
        return 1;
    Focus(IDC_RES_COMPONENTS);
    return 0;
}

int CResidGenPage::PerformCheck(int32_t nId)
{
    switch (nId) {
    case IDC_RES_VARIABLE:
        return CheckVariable();
    case IDC_RES_COMPONENTS:
        return CheckComponents();
    case IDC_RES_SAMPLE:
        return CheckNumber(IDC_RES_SAMPLE);
    default:
        VCHECK_EXPR(false, "nId", (std::string(Tag()) + "::OnPerformAction(" + NumText(nId) + ")").c_str());
        return 1;
    }
}

bool CResidGenPage::FinishOK()
{
    if (IsComponentModel(m_nFTC, GetTemplate() == 14059) && !m_bCompact) {
        if (!CheckComponents())
            return false;
        if (!SomeChosen(m_sComponents, "component", IDC_RES_COMPONENTS))
            return false;
    }
    if (!CalValChosen())
        return false;
    MapSelToPlot();
    return Confirm();
}

bool CResidGenPage::OnOK()
{
    m_nRequestId = 0;
    TakeControls();
    if (!CheckNumber(IDC_RES_SAMPLE) || !CheckNumber(IDC_RES_VARIABLE))
        return false;
    TakeControls();
    return FinishOK();
}

// ---- three-way General --------------------------------------------------------------------------

CResidGen3DPage::CResidGen3DPage() : CResidGenPage(14059) {}

void CResidGen3DPage::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                                 int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const auto* r = RecordAs<CSelResid3DPlot>(pRecord, "CResidGen3DPage::Initialize");
    if (!r)
        return;
    m_nFirstXVar = r->GetFirstPriXVar();
    m_nLastXVar = r->GetLastPriXVar();
    m_XNames = r->GetPriXVarNames();
    m_nFirstSecXVar = r->GetFirstSecXVar();
    m_nLastSecXVar = r->GetLastSecXVar();
    m_SecXNames = r->GetSecXVarNames();
    m_nValidationMethod = m_pResData ? m_pResData->GetValidationMethod() : 0;
    InitCommon(*r, opt, dep, r->GetComponents());
    const bool bX = opt.Get_bXVariables(), bY = opt.Get_bYVariables();
    if (m_bHasX && m_bHasY) {
        if (bX || bY)
            Shared().nXYVars = bX && bY ? 2 : (bX ? 0 : 1);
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
    auto* r = RecordAs<CSelResid3DPlot>(record, "CSelResid3DPlot::SetPlotSel");
    if (!r)
        return;
    SResidGen3DPage page;
    page.out = Outcome();
    page.nPlot = m_nPlotType;
    page.sComponents = m_sComponents;
    page.sSample = m_sSample;
    page.sVariable = m_sXVariable;
    page.nYResid = m_nResidualKind;
    page.bPrimary = m_bPrimary;
    page.bSecondary = m_bSecondary;
    page.sSecXVar = m_sSecXVariable;
    page.sYVar = m_sYVariable;
    page.nXYVars = Shared().nXYVars;
    r->SetPlotSel(page);
}

void CResidGen3DPage::InitSelTable()
{
    CResidGenPage::InitSelTable();
    m_plotUtil.AddSelItem(4384, PV_SINGLE, 1016, 0, 0, 0);
    m_plotUtil.AddSelItem(6432, PV_SINGLE, 0, 0, 0, 0);
}

void CResidGen3DPage::MapSelToPlot()
{
    if (m_bMapping)
        return;
    if (IsInitialised())
        TakeControls();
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

void CResidGen3DPage::ExchangeData(bool bSave)
{
    CResidGenPage::ExchangeData(bSave);
    CControlSupport& c = Controls();
    if (bSave) {
        m_bPrimary = c.GetCheck(0, IDC_RES_PRIMARY) != 0;
        m_bSecondary = c.GetCheck(0, IDC_RES_SECONDARY) != 0;
        m_sSecVariable = c.GetText(0, IDC_RES_SEC_VARIABLE);
        m_sSecXVariable = m_sSecVariable;
        return;
    }
    c.SetCheck(0, IDC_RES_PRIMARY, m_bPrimary ? 1 : 0);
    c.SetCheck(0, IDC_RES_SECONDARY, m_bSecondary ? 1 : 0);
    c.SetText(0, IDC_RES_SEC_VARIABLE, m_sSecVariable);
}

void CResidGen3DPage::ShowXVariables()
{
    if (m_bXVarBox)
        return;
    m_bXVarBox = true;
    // The variable box always holds primary numbers when it shows X; the secondary box follows.
    m_sVariable = m_sXVariable;
    FillVarBox(m_nFirstXVar, m_nLastXVar, m_XNames,
               m_bPrimary || m_bSecondary ? "Primary X-variable" : "X-variable");
    if (m_bSecondary)
        FillSecBox();
}

void CResidGen3DPage::FillSecBox()
{
    CControlSupport& c = Controls();
    m_sSecVariable = m_sSecXVariable;
    c.SetRange(0, IDC_RES_SEC_VARIABLE, m_nFirstSecXVar, m_nLastSecXVar);
    c.SetText(0, IDC_RES_SEC_BOX, "Secondary X-variable");
    c.SetText(0, IDC_RES_SEC_VARIABLE, m_sSecVariable);
    CPlotUtil::InitVarNameList(c, 0, IDC_RES_SEC_COMBO, m_nFirstSecXVar, m_SecXNames, m_sSecVariable, CSet());
}

void CResidGen3DPage::EnableSecVarRange(bool b)
{
    // Only the secondary box: the shared flag stays with the variable box.
    for (int32_t id : {IDC_RES_SEC_BOX, IDC_RES_SEC_VARIABLE, IDC_RES_SEC_COMBO})
        Controls().Enable(0, id, b);
}

void CResidGen3DPage::EnableXVarMode(bool b)
{
    for (int32_t id : {IDC_RES_XMODE_BOX, IDC_RES_PRIMARY, IDC_RES_SECONDARY})
        Controls().Enable(0, id, b);
}

void CResidGen3DPage::OnPlot(int32_t nPlot)
{
    if (!VCHECK_EXPR(nPlot >= 0 && nPlot <= 7, "m_nPlotType", "CResidGen3DPage::OnInitDialog-5"))
        return;
    TakeControls();
    m_nPlotType = nPlot;
    int32_t& xy = Shared().nXYVars;
    CControlSupport& c = Controls();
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
        xy = 0;
        EnableVarType(true, true, false);
    } else {
        EnableVarType(false, false, false);
    }
    // The variable box filled anew for the plot's kind (the texts were read above).
    m_bXVarBox = xy == 1;
    if (xy == 1)
        ShowYVariables();
    else
        ShowXVariables();
    const bool bVarOn = nPlot <= 2 || ((nPlot == 5 || nPlot == 6) && (xy == 1 || m_bPrimary));
    for (int32_t id : {IDC_RES_VAR_BOX, IDC_RES_VARIABLE, IDC_RES_VAR_COMBO})
        c.Enable(0, id, bVarOn);
    m_bVarRangeOn = bVarOn;
    EnableSecVarRange(nPlot == 5 && xy == 0 && m_bSecondary);
    EnableXVarMode(nPlot == 5 && xy == 0);
    EnableSampleRange(nPlot == 6);
    EnableResiduals(nPlot <= 2 || ((nPlot == 5 || nPlot == 6) && xy == 1));
    EnableVariance(nPlot == 3 || nPlot == 4);
    for (int32_t id : {IDC_RES_COMP_BOX, IDC_RES_COMPONENTS})
        c.Enable(0, id, nPlot != 7);
    if (nPlot == 7)
        c.Enable(0, IDC_RES_VARS_BOX, false);
    // The sample kinds.
    if (nPlot == 0) {
        if (m_bYPredCombined)
            SetCalVal(true, true);
        EnableSamples(!m_bYPredCombined);
    } else if (nPlot == 3) {
        SetCalVal(true, false);
        EnableSamples(false);
    } else if (nPlot == 4) {
        EnableSamples(true);
    } else {
        // Test-set validation alone lets the user choose.
        SetCalVal(true, true);
        EnableSamples((nPlot == 1 || nPlot == 2 || nPlot == 5) && m_nValidationMethod == 2);
    }
    EnablePC0();
    ShowMembers();
    SetComponentsMode(nPlot == 1 || nPlot >= 5);
    MapSelToPlot();
    RedrawPreview();
}

void CResidGen3DPage::OnX()
{
    TakeControls();
    if (Shared().nXYVars == 1)
        return;
    CControlSupport& c = Controls();
    EnableResiduals(false);
    const bool b56 = m_nPlotType == 5 || m_nPlotType == 6;
    if (m_nPlotType == 6)
        m_bPrimary = true;
    if (b56) {
        SetComponentsMode(true);
        for (int32_t id : {IDC_RES_VAR_BOX, IDC_RES_VARIABLE, IDC_RES_VAR_COMBO})
            c.Enable(0, id, m_bPrimary);
        EnableSecVarRange(m_nPlotType == 5 && m_bSecondary);
    }
    EnableXVarMode(m_nPlotType == 5);
    if (m_bVarRangeOn || b56)
        SwitchToX();
    if (b56)
        c.SetText(0, IDC_RES_VAR_BOX, "Primary X-variable");
    EnablePC0();
    ShowMembers();
    MapSelToPlot();
    RedrawPreview();
}

void CResidGen3DPage::OnY()
{
    TakeControls();
    CControlSupport& c = Controls();
    EnableXVarMode(false);
    EnableSecVarRange(false);
    const bool b56 = m_nPlotType == 5 || m_nPlotType == 6;
    if (b56)
        SetComponentsMode(false);
    if (Shared().nXYVars == 0)
        return;
    if (m_nPlotType >= 5 && m_nPlotType <= 7)
        EnableResiduals(true);
    if (b56) {
        m_bPrimary = m_bSecondary = false;
        for (int32_t id : {IDC_RES_VAR_BOX, IDC_RES_VARIABLE, IDC_RES_VAR_COMBO})
            c.Enable(0, id, true);
        m_bVarRangeOn = true;
    }
    if (m_bVarRangeOn)
        SwitchToY();
    EnablePC0();
    ShowMembers();
    MapSelToPlot();
    RedrawPreview();
}

void CResidGen3DPage::OnCommand(int32_t nId)
{
    switch (nId) {
    case IDC_RES_PRIMARY:
        TakeControls();
        for (int32_t id : {IDC_RES_VAR_BOX, IDC_RES_VARIABLE, IDC_RES_VAR_COMBO})
            Controls().Enable(0, id, m_bPrimary);
        m_bVarRangeOn = m_bPrimary;
        MapSelToPlot();
        RedrawPreview();
        break;
    case IDC_RES_SECONDARY:
        TakeControls();
        EnableSecVarRange(m_bSecondary);
        if (m_bSecondary)
            FillSecBox();
        Controls().SetText(0, IDC_RES_VAR_BOX, "Primary X-variable");
        MapSelToPlot();
        RedrawPreview();
        break;
    case IDC_RES_SEC_COMBO: {
        int32_t n = 0;
        if (CPlotUtil::GetMatIndexFromName(Controls(), 0, IDC_RES_SEC_COMBO, 1, n)) {
            Controls().SetText(0, IDC_RES_SEC_VARIABLE, NumText(n));
            TakeControls();
        }
        break;
    }
    default:
        CResidGenPage::OnCommand(nId);
        break;
    }
}

void CResidGen3DPage::OnInitDialog()
{
    m_sSecVariable = m_sSecXVariable;
    CResidGenPage::OnInitDialog();
    FillSecBox();
    Controls().Show(0, kResidPlotRadios[7], false);
}

int CResidGen3DPage::CheckSecVariable()
{
    if (!ValidateNum(IDC_RES_SEC_VARIABLE)) {
        Focus(IDC_RES_SEC_VARIABLE);
        return 0;
    }
    TakeControls();
    if (!Controls().SelectByData(0, IDC_RES_SEC_COMBO, LeadingNumber(m_sSecVariable)))
        VCHECK_EXPR(false, "(nErr != CB_ERR)",
                    "CResidGen3DPage::ActionKillFocusSecVariables - combo box error");
    return 1;
}

int CResidGen3DPage::PerformCheck(int32_t nId)
{
    if (nId == IDC_RES_SEC_VARIABLE)
        return CheckSecVariable();
    return CResidGenPage::PerformCheck(nId);
}

bool CResidGen3DPage::OnOK()
{
    m_nRequestId = 0;
    TakeControls();
    if (!CheckNumber(IDC_RES_SAMPLE) || !CheckNumber(IDC_RES_VARIABLE))
        return false;
    if (m_nPlotType == 5 && m_bSecondary && !CheckSecVariable())
        return false;
    TakeControls();
    return FinishOK();
}

// ---- Outliers and Patterns ----------------------------------------------------------------------

CResidPairPage::CResidPairPage(bool bPatterns, bool b3D)
    : CPlotPageModel(bPatterns ? 14014 : 14013, bPatterns ? "Patterns" : "Outliers"), m_bPatterns(bPatterns),
      m_b3D(b3D)
{
    if (!bPatterns)
        Shared().nXYVars = -1;
}

std::string CResidPairPage::Tag() const
{
    return std::string(m_bPatterns ? "CResidPat" : "CResidOut") + (m_b3D ? "3DPage" : "Page");
}

void CResidPairPage::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                                int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const auto* r = dynamic_cast<const CSelResidBase*>(pRecord);
    const bool bKind = m_b3D ? dynamic_cast<const CSelResid3DPlot*>(pRecord) != nullptr
                             : dynamic_cast<const CSelResidPlot*>(pRecord) != nullptr;
    if (!VCHECK_EXPR(r != nullptr && bKind, "pSel", (Tag() + "::Initialize").c_str()))
        return;
    m_nFirstPC = r->GetFirstPC();
    m_nLastPC = r->GetLastPC();
    m_CompSet = r->GetPCSet();
    m_nOptimalPC = r->GetSuggestedPC();
    m_sSuggestedPCs = SuggestedPCsText(m_nOptimalPC);
    m_nFirstYVar = r->GetFirstYVar();
    m_nLastYVar = r->GetLastYVar();
    m_YNames = r->GetYVarNames();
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
                Shared().nXYVars = bX && bY ? 2 : (bX ? 0 : 1);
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
    const SPlotOutcome out = Outcome();
    const std::string sTag = m_b3D ? "CSelResid3DPlot::SetPlotSet" : "CSelResidPlot::SetPlotSet";
    if (m_b3D) {
        auto* r = dynamic_cast<CSelResid3DPlot*>(&record);
        if (!VCHECK_EXPR(r != nullptr, "pSel", sTag.c_str()))
            return;
        if (m_bPatterns)
            r->SetPlotSet(SResidPat3DPage{out, {m_sComponents, m_sYVariable}});
        else
            r->SetPlotSet(SResidOut3DPage{out, {m_sComponents, m_sYVariable}});
        return;
    }
    auto* r = dynamic_cast<CSelResidPlot*>(&record);
    if (!VCHECK_EXPR(r != nullptr, "pSel", sTag.c_str()))
        return;
    if (m_bPatterns)
        r->SetPlotSet(SResidPatPage{out, {m_sComponents, m_sYVariable}});
    else
        r->SetPlotSet(SResidOutPage{out, {m_sComponents, m_sYVariable}});
}

void CResidPairPage::SetSubOpt(CSubOpt& opt)
{
    if (m_bPatterns) {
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

int CResidPairPage::PrepareSelection()
{
    m_nRequestId = 0;
    InitSelTable();
    MapSelToPlot();
    return 0;
}

void CResidPairPage::InitSelTable()
{
    if (m_bPatterns) {
        m_plotUtil.AddSelItem(0, PV_DOUBLE, 29, 28, 0, 0);
        m_plotUtil.AddSelItem(1, PV_DOUBLE, 0, 0, 0, 0);
        return;
    }
    m_plotUtil.AddSelItem(1, PV_DOUBLE, 22, 27, 0, 0);
    m_plotUtil.AddSelItem(2, PV_DOUBLE, 23, 27, 0, 0);
    m_plotUtil.AddSelItem(4, PV_DOUBLE, 24, 27, 0, 0);
}

void CResidPairPage::MapSelToPlot()
{
    if (m_bPatterns) {
        m_plotUtil.SetPlotsFromSelTable(Shared().bCalibration || Shared().bValidation ? 0 : 1);
        return;
    }
    const int32_t xy = Shared().nXYVars;
    int32_t nKey = 0;
    if (xy >= 0 && xy <= 2)
        nKey = 1 << xy;
    else
        VCHECK_EXPR(false, "g_nXYVars", (Tag() + "::MapSelToPlots").c_str());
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

void CResidPairPage::ExchangeData(bool bSave)
{
    CControlSupport& c = Controls();
    if (m_bPatterns) {
        if (bSave) {
            Shared().bCalibration = c.GetCheck(0, PLOT_IDC_CALIBRATION) != 0;
            Shared().bValidation = c.GetCheck(0, PLOT_IDC_VALIDATION) != 0;
        } else {
            c.SetCheck(0, PLOT_IDC_CALIBRATION, Shared().bCalibration ? 1 : 0);
            c.SetCheck(0, PLOT_IDC_VALIDATION, Shared().bValidation ? 1 : 0);
        }
    } else {
        const int32_t xy[] = {IDC_RES_X, IDC_RES_Y, IDC_RES_OUT_XY};
        ExchangeRadios(c, xy, 3, Shared().nXYVars, bSave);
    }
    if (bSave) {
        m_sComponents = c.GetText(0, IDC_RES_COMPONENTS);
        m_sYVariable = c.GetText(0, IDC_RES_VARIABLE);
        return;
    }
    c.SetText(0, PLOT_IDC_SUGGESTED, m_sSuggestedPCs);
    c.SetText(0, IDC_RES_COMPONENTS, m_sComponents);
    c.SetText(0, IDC_RES_VARIABLE, m_sYVariable);
}

void CResidPairPage::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    CControlSupport& c = Controls();
    CPlotUtil::InitVarNameList(c, 0, IDC_RES_VAR_COMBO, m_nFirstYVar, m_YNames, m_sYVariable, CSet());
    c.SetRange(0, IDC_RES_VARIABLE, m_nFirstYVar, m_nLastYVar);
    if (m_bPatterns) {
        if (m_bXResCombined) {
            for (int32_t id : {IDC_RES_SAMPLE_BOX, PLOT_IDC_CALIBRATION, PLOT_IDC_VALIDATION})
                c.Enable(0, id, false);
            Shared().bCalibration = Shared().bValidation = true;
        }
    } else if (!m_bHasX) {
        for (int32_t id : {IDC_RES_VARS_BOX, IDC_RES_X, IDC_RES_Y, IDC_RES_OUT_XY})
            c.Enable(0, id, false);
    }
    ShowMembers();
    InitSelTable();
    MapSelToPlot();
    if (m_pResData && !m_pResData->HasComponents()) {
        m_bCompact = true;
        for (int32_t id : {IDC_RES_COMP_BOX, PLOT_IDC_SUGGESTED, IDC_RES_COMPONENTS, IDC_RES_ALL})
            c.Show(0, id, false);
        Focus(IDC_RES_VARIABLE);
    } else {
        Focus(IDC_RES_COMPONENTS);
    }
}

void CResidPairPage::OnSetActive()
{
    CPlotPageModel::OnSetActive();
    Focus(IDC_RES_VARIABLE);
    if (m_bPatterns && m_bXResCombined) {
        Shared().bCalibration = Shared().bValidation = true;
        ShowMembers();
        MapSelToPlot();
        RedrawPreview();
    }
}

void CResidPairPage::OnCommand(int32_t nId)
{
    switch (nId) {
    case IDC_RES_ALL:
        Controls().SetText(0, IDC_RES_COMPONENTS, m_CompSet.GetIntervalString(-1));
        TakeControls();
        break;
    case IDC_RES_VAR_COMBO: {
        int32_t n = 0;
        if (CPlotUtil::GetMatIndexFromName(Controls(), 0, IDC_RES_VAR_COMBO, m_nFirstYVar, n)) {
            Controls().SetText(0, IDC_RES_VARIABLE, NumText(n));
            TakeControls();
        }
        break;
    }
    case IDC_RES_X:
    case IDC_RES_Y:
    case IDC_RES_OUT_XY:
    case PLOT_IDC_CALIBRATION:
    case PLOT_IDC_VALIDATION:
        TakeControls();
        MapSelToPlot();
        RedrawPreview();
        break;
    default:
        break;
    }
}

int CResidPairPage::CheckVariable()
{
    if (!ValidateNum(IDC_RES_VARIABLE)) {
        Focus(IDC_RES_VARIABLE);
        return 0;
    }
    TakeControls();
    if (!Controls().SelectByData(0, IDC_RES_VAR_COMBO, LeadingNumber(m_sYVariable)))
        VCHECK_EXPR(false, "(nErr != CB_ERR)",
                    (Tag() + "::ActionKillFocusVariables - combo box error").c_str());
    return 1;
}

int CResidPairPage::PerformCheck(int32_t nId)
{
    switch (nId) {
    case IDC_RES_VARIABLE:
        return CheckVariable();
    case IDC_RES_COMPONENTS:
        if (m_bCompact || ValidateSetEdit(nId, m_CompSet))
            return 1;
        Focus(nId);
        return 0;
    default:
        VCHECK_EXPR(false, "nId", (Tag() + "::OnPerformAction(" + NumText(nId) + ")").c_str());
        return 1;
    }
}

bool CResidPairPage::OnOK()
{
    m_nRequestId = 0;
    TakeControls();
    if (!CheckVariable())
        return false;
    if (IsComponentModel(m_nFTC, false) && !m_bCompact) {
        if (!ValidateSetEdit(IDC_RES_COMPONENTS, m_CompSet)) {
            Focus(IDC_RES_COMPONENTS);
            return false;
        }
        if (!SomeChosen(m_sComponents, "component", IDC_RES_COMPONENTS))
            return false;
    }
    if (m_bPatterns && !CPlotUtil::ValidateCalVal(*this, Shared().bCalibration, Shared().bValidation)) {
        Focus(PLOT_IDC_CALIBRATION);
        return false;
    }
    MapSelToPlot();
    return Confirm();
}
