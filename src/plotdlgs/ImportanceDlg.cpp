/*
 * Runs the choice of one response and one number of components for a two-pane plot, in a plain and
 * a three-way variant told apart by m_b3D. Initialize fills the members from the record and the
 * options, ExchangeData moves them to and from the controls, and TakeOver and SetResDepOpt hand
 * them back. The variant decides which record class Initialize and TakeOver cast to, so a dialog
 * must be given its own kind of record. The primary or secondary choice is not a member but sits
 * in Shared().
 */
#include "plotdlgs/ImportanceDlg.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "plotselect/SelRegression.h"
#include "plotting/ResDepOpt.h"
#include "viewer/ViewerDoc.h"

CImpVarDlg::CImpVarDlg(bool b3D) : CPlotPageModel(b3D ? 14060 : 14030, "Important Variables"), m_b3D(b3D)
{
    // Every showing of the three-way dialog starts on Primary.
    if (b3D)
        Shared().nXVarMode = 0;
}

bool& CImpVarDlg::BusyFlag()
{
    // One flag per variant, common to its instances, so a busy three-way dialog does not mark the
    // plain one as busy.
    static bool s_bBusy[2] = {};
    return s_bBusy[m_b3D ? 1 : 0];
}

void CImpVarDlg::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                            int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const std::string sTag = std::string(Tag()) + "::Initialize";
    if (m_b3D) {
        const auto* r = dynamic_cast<const CSelImpVar3DPlot*>(pRecord);
        if (!VCHECK_EXPR(r != nullptr, "pSel", sTag.c_str()))
            return;
        m_nFirstPC = r->GetFirstComp();
        // This record gives a count instead of a last number: first 1 with 5 components ends at 1
        // + 5 - 1 = 5.
        m_nLastPC = r->GetFirstComp() + r->GetNumComp() - 1;
        m_nOptimalPC = r->GetSuggestedPC();
        m_nFirstYVar = r->GetFirstYVar();
        m_nLastYVar = r->GetLastYVar();
        m_YVarNames = r->GetYVarNames();
        m_bWeighted = r->GetWeighted();
        m_bUnweighted = r->GetUnweighted();
        m_sLoadWtLabel = "Loading Weights";
    } else {
        const auto* r = dynamic_cast<const CSelImpVarPlot*>(pRecord);
        if (!VCHECK_EXPR(r != nullptr, "pSel", sTag.c_str()))
            return;
        m_nFirstPC = r->GetFirstPC();
        m_nLastPC = r->GetLastPC();
        m_nOptimalPC = r->GetSuggestedPC();
        m_nFirstYVar = r->GetFirstYVar();
        m_nLastYVar = r->GetLastYVar();
        m_YVarNames = r->GetYVarNames();
        m_bWeighted = r->GetWeighted();
        m_bUnweighted = r->GetUnweighted();
        m_sLoadWtLabel = m_nFTC == FTC_RES_PCR ? "Loadings" : "Loading Weights";
    }
    // Not final: OnInitDialog changes the label to (B) when the record is also unweighted.
    m_sRegCoefLabel = m_bWeighted ? "Regression Coefficients (BW)" : "Regression Coefficients (B)";
    m_sSuggestedPCs = SuggestedPCsText(m_nOptimalPC);
    m_sComponents = dep.GetComponents();
    // The options may hold a set, but the dialog edits a single number, so the text is cut down to
    // one. The response below is treated the same way.
    CPlotUtil::FirstInRange(m_sComponents, 1);
    m_sYVariable = dep.GetYVariables();
    CPlotUtil::FirstInRange(m_sYVariable, 1);
}

void CImpVarDlg::TakeOver(IPlotSelRecord& record)
{
    if (m_b3D) {
        if (auto* r = RecordAs<CSelImpVar3DPlot>(record, "CSelImpVar3DPlot::SetPlotSel"))
            r->SetPlotSel(SImpVar3DDlg{Outcome(), m_sComponents, m_sYVariable, Shared().nXVarMode});
        return;
    }
    if (auto* r = RecordAs<CSelImpVarPlot>(record, "CSelImpVarPlot::SetPlotSel"))
        r->SetPlotSel(SImpVarDlg{Outcome(), m_sComponents, m_sYVariable});
}

void CImpVarDlg::SetResDepOpt(CResDepOpt& dep)
{
    CPlotUtil::SetResDepYVariables(dep, m_sYVariable);
    dep.m_sComponents = m_sComponents;
}

void CImpVarDlg::InitSelTable()
{
    // No choice in this dialog alters the layout, so one entry under key 0 is enough, and
    // MapSelToPlot looks up that key.
    m_plotUtil.AddSelItem(0, PV_DOUBLE, 32, 4, 0, 0);
}

void CImpVarDlg::MapSelToPlot()
{
    m_plotUtil.SetPlotsFromSelTable(0);
}

void CImpVarDlg::CreateControls()
{
    for (int32_t id : {IDC_IMP_REGCOEF_LABEL, IDC_IMP_LOADWT_LABEL, PLOT_IDC_SUGGESTED, IDC_IMP_YCOMBO})
        Make(id);
    // The limits are copied from the members here, so Initialize has to run before the controls
    // are made.
    SControlState& c = Make(IDC_IMP_COMPONENTS);
    c.nMin = m_nFirstPC;
    c.nMax = m_nLastPC;
    SControlState& y = Make(IDC_IMP_YVAR);
    y.nMin = m_nFirstYVar;
    y.nMax = m_nLastYVar;
    if (m_b3D)
        for (int32_t id : {IDC_IMP_MODE_BOX, IDC_IMP_PRIMARY, IDC_IMP_SECONDARY})
            Make(id);
}

void CImpVarDlg::ExchangeData(bool bSave)
{
    CControlSupport& c = Controls();
    if (bSave) {
        m_sComponents = c.GetText(0, IDC_IMP_COMPONENTS);
        m_sYVariable = c.GetText(0, IDC_IMP_YVAR);
        if (m_b3D) {
            // With neither button checked the shared mode keeps its value.
            if (c.GetCheck(0, IDC_IMP_PRIMARY))
                Shared().nXVarMode = 0;
            else if (c.GetCheck(0, IDC_IMP_SECONDARY))
                Shared().nXVarMode = 1;
        }
        return;
    }
    c.SetText(0, IDC_IMP_REGCOEF_LABEL, m_sRegCoefLabel);
    c.SetText(0, IDC_IMP_LOADWT_LABEL, m_sLoadWtLabel);
    c.SetText(0, IDC_IMP_COMPONENTS, m_sComponents);
    c.SetText(0, PLOT_IDC_SUGGESTED, m_sSuggestedPCs);
    c.SetText(0, IDC_IMP_YVAR, m_sYVariable);
    if (m_b3D) {
        c.SetCheck(0, IDC_IMP_PRIMARY, Shared().nXVarMode == 0 ? 1 : 0);
        c.SetCheck(0, IDC_IMP_SECONDARY, Shared().nXVarMode == 1 ? 1 : 0);
    }
}

void CImpVarDlg::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    // The list and the lookup in OnCommand must be given the same first number, or a picked name
    // would yield the number of another response.
    CPlotUtil::InitVarNameList(Controls(), 0, IDC_IMP_YCOMBO, m_nFirstYVar, m_YVarNames, m_sYVariable,
                               CSet());
    InitSelTable();
    MapSelToPlot();
    if (m_bUnweighted) {
        m_sRegCoefLabel = "Regression Coefficients (B)";
        ShowMembers();
    }
}

void CImpVarDlg::OnCommand(int32_t nId)
{
    switch (nId) {
    case IDC_IMP_YCOMBO: {
        int32_t n = 0;
        // A failed lookup leaves the edit as it was. After a hit TakeControls is needed too,
        // because SetText changes the control but not m_sYVariable.
        if (CPlotUtil::GetMatIndexFromName(Controls(), 0, IDC_IMP_YCOMBO, m_nFirstYVar, n)) {
            Controls().SetText(0, IDC_IMP_YVAR, NumText(n));
            TakeControls();
        }
        break;
    }
    case IDC_IMP_PRIMARY:
    case IDC_IMP_SECONDARY:
        // The mode does not change the layout.
        if (m_b3D)
            Shared().nXVarMode = nId == IDC_IMP_PRIMARY ? 0 : 1;
        break;
    default:
        break;
    }
}

// Refuses a bad number and puts the focus back; a good one also moves the name list to the
// matching response. A number without a list entry is reported as an internal error but still
// passes.
int CImpVarDlg::CheckYVar()
{
    if (!ValidateNum(IDC_IMP_YVAR)) {
        Focus(IDC_IMP_YVAR);
        return 0;
    }
    // Must come before the selection below, which reads the number from m_sYVariable and not from
    // the edit.
    TakeControls();
    if (!Controls().SelectByData(0, IDC_IMP_YCOMBO, LeadingNumber(m_sYVariable)))
        VCHECK_EXPR(false, "(nErr != CB_ERR)",
                    (std::string(Tag()) + "::ActionKillFocusVariables - combo box error").c_str());
    return 1;
}

int CImpVarDlg::CheckComponents()
{
    if (ValidateNum(IDC_IMP_COMPONENTS))
        return 1;
    Focus(IDC_IMP_COMPONENTS);
    return 0;
}

int CImpVarDlg::PerformCheck(int32_t nId)
{
    if (nId == IDC_IMP_YVAR)
        return CheckYVar();
    if (nId == IDC_IMP_COMPONENTS)
        return CheckComponents();
    // An unknown control is reported but answered with 1, so it does not count as refused input.
    VCHECK_EXPR(false, "nId", (std::string(Tag()) + "::OnPerformAction(" + NumText(nId) + ")").c_str());
    return 1;
}

bool CImpVarDlg::OnOK()
{
    m_nRequestId = 0;
    TakeControls();
    // The response is checked first and a refusal stops there, so the focus stays on the first bad
    // edit.
    if (!CheckYVar() || !CheckComponents())
        return false;
    if (!SomeChosen(m_sComponents, "component", IDC_IMP_COMPONENTS))
        return false;
    return Confirm();
}
