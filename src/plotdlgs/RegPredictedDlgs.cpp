/*
 * Keeps the state and rules of two regression dialogs that show predicted values. Initialize
 * copies the record and the options into members, OnInitDialog then sets ranges, fills the
 * selection table and maps the first layout, and commands that alter the layout go through Remap.
 * MapSelToPlot reduces the current choices to one integer key, so the table has to be filled
 * before it is called. The calibration and validation ticks live in Shared(), not in the dialogs,
 * and the keys depend on them. OnOK runs its checks in order and reaches Confirm only when all of
 * them pass.
 */
#include "plotdlgs/RegPredictedDlgs.h"

#include "base/Codes.h"
#include "plotdlgs/PageOptions.h"
#include "plotselect/SelRegression.h"
#include "plotting/ResDepOpt.h"
#include "results/ResData.h"
#include "store/SubOpt.h"

void CPredictedPlotDlg::SetSubOpt(CSubOpt& opt)
{
    SetSubOptSharedCalVal(opt, Shared());
}

void CPredictedPlotDlg::SetResDepOpt(CResDepOpt& dep)
{
    SetResDepYAndComponents(dep, m_sYVarNo, m_sComponents);
}

// The order matters: the key is built from members, so the controls must be read first, and the
// preview can show the new layout only after the key is mapped.
void CPredictedPlotDlg::Remap()
{
    TakeControls();
    MapSelToPlot();
    RedrawPreview();
}

// ---- Predicted vs Measured ----------------------------------------------------------------------

CPvsMDlg::CPvsMDlg() : CPredictedPlotDlg(14016, "Predicted vs Measured") {}

void CPvsMDlg::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                          int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const auto* r = RecordAs<CSelPvsMPlot>(pRecord, "CPvsMDlg::Initialize");
    // Without a matching record the members keep their defaults, among them a plot type of -1 that
    // MapSelToPlot reports.
    if (!r)
        return;
    m_nPlotType = r->GetPlotChoice();
    // Only 1 counts as "with table"; any other value of the record becomes 0.
    m_nIncludeTable = r->GetTable() == 1 ? 1 : 0;
    // This record gives the suggested number as text, hence the conversion; CRegPredDlg passes its
    // number straight on.
    TakeComponents(*r, LeadingNumber(r->GetSuggestedPC()));
    m_bValAvailable = r->GetHasValidation();
    // Starts as all Y variables of the record; with result data the kept-out ones are removed.
    // From 1 to 4 with 3 kept out, 1, 2 and 4 remain. OnOK tests the chosen number against this
    // set.
    m_UsableY = m_YVarSet;
    if (m_pResData)
        m_UsableY = m_YVarSet - m_pResData->GetKeepOutYVarSet();
    Shared().bCalibration = opt.Get_bCalibration();
    // The option alone does not tick the box: the record must have validation results too,
    // otherwise OnInitDialog also disables the sample controls.
    Shared().bValidation = m_bValAvailable && opt.Get_bValidation();
    m_sComponents = dep.GetComponents();
    // Components stored in the record win over those of the options; an empty text there leaves
    // the options' choice in place.
    if (!r->GetComponents().empty())
        m_sComponents = r->GetComponents();
    CPlotUtil::FirstInRange(m_sComponents, 1);
    m_sYVarNo = dep.GetYVariables();
    CPlotUtil::FirstInRange(m_sYVarNo, 1);
}

void CPvsMDlg::TakeOver(IPlotSelRecord& record)
{
    if (auto* r = RecordAs<CSelPvsMPlot>(record, "CSelPvsMPlot::SetPlotSel"))
        r->SetPlotSel(SPvsMDlg{Outcome(), m_sComponents, m_nIncludeTable, m_nPlotType, m_sYVarNo});
}

void CPvsMDlg::InitSelTable()
{
    // Keys: 1 vs, 2 and; plus 4 with the table, plus 8 without samples.
    AddSelRows({{1, PV_SINGLE, 31, 0, 0, 0},
                {2, PV_SINGLE, 51, 0, 0, 0},
                {5, PV_DOUBLE, 31, 50, 0, 0},
                {6, PV_DOUBLE, 51, 50, 0, 0},
                {9, PV_SINGLE, 0, 0, 0, 0},
                {10, PV_SINGLE, 0, 0, 0, 0},
                {13, PV_DOUBLE, 0, 0, 0, 0},
                {14, PV_DOUBLE, 0, 0, 0, 0}});
}

void CPvsMDlg::MapSelToPlot()
{
    // A plot type other than 0 or 1 adds nothing to the key, and the sums left over (0, 4, 8, 12)
    // have no row in the table.
    int32_t nKey = 0;
    if (m_nPlotType == 0)
        nKey = 1;
    else if (m_nPlotType == 1)
        nKey = 2;
    else
        VCHECK_EXPR(false, "FALSE", "CPvsMDlg::MapSelToPlots");
    // Example: "and" with the table and no sample kind ticked gives 2 + 8 + 4 = 14, a double
    // layout.
    if (!Shared().bCalibration && !Shared().bValidation)
        nKey += 8;
    if (m_nIncludeTable)
        nKey += 4;
    m_plotUtil.SetPlotsFromSelTable(nKey);
}

void CPvsMDlg::CreateControls()
{
    MakeYControls();
    for (int32_t id : {IDC_PVM_TYPE_BOX, IDC_PVM_VS, IDC_PVM_AND, IDC_PVM_TABLE, IDC_PVM_YVAR_BOX,
                       IDC_PVM_COMP_BOX, PLOT_IDC_SUGGESTED, IDC_PVM_COMPONENTS, IDC_PVM_SAMPLES_BOX,
                       PLOT_IDC_CALIBRATION, PLOT_IDC_VALIDATION})
        Make(id);
}

void CPvsMDlg::ExchangeData(bool bSave)
{
    // One list serves both directions of the exchange. The radio ids stand in the order of the
    // m_nPlotType values, 0 then 1, so they must not be swapped.
    Exchange(bSave,
             {Text(IDC_PVM_COMPONENTS, m_sComponents), Check(IDC_PVM_TABLE, m_nIncludeTable),
              Radio({IDC_PVM_VS, IDC_PVM_AND}, m_nPlotType), Text(IDC_REG_YVAR, m_sYVarNo),
              Label(PLOT_IDC_SUGGESTED, m_sSuggested), Check(PLOT_IDC_CALIBRATION, Shared().bCalibration),
              Check(PLOT_IDC_VALIDATION, Shared().bValidation)});
}

void CPvsMDlg::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    Controls().SetRange(0, IDC_PVM_COMPONENTS, m_nFirstPC, m_nLastPC);
    InitYControls();
    InitSelTable();
    MapSelToPlot();
    // Results without components need no component edit. m_bCompact makes OnOK skip the check of
    // the hidden edit, which the user could not correct. Missing result data takes the other
    // branch.
    if (m_pResData && !m_pResData->HasComponents()) {
        m_bCompact = true;
        for (int32_t id : {IDC_PVM_COMP_BOX, PLOT_IDC_SUGGESTED, IDC_PVM_COMPONENTS})
            Controls().Show(0, id, false);
        Focus(IDC_REG_YVAR);
    } else {
        Focus(IDC_PVM_COMPONENTS);
    }
    if (!m_bValAvailable)
        for (int32_t id : {IDC_PVM_SAMPLES_BOX, PLOT_IDC_CALIBRATION, PLOT_IDC_VALIDATION})
            Controls().Enable(0, id, false);
}

void CPvsMDlg::OnCommand(int32_t nId)
{
    switch (nId) {
    case IDC_PVM_VS:
    case IDC_PVM_AND:
    case IDC_PVM_TABLE:
    case PLOT_IDC_CALIBRATION:
    case PLOT_IDC_VALIDATION:
        Remap();
        break;
    default:
        // A pick in the list of Y names only changes the number edit; no remapping follows,
        // because the key does not depend on the Y variable.
        CYVarPlotDlg::OnCommand(nId);
        break;
    }
}

int CPvsMDlg::PerformCheck(int32_t nId)
{
    if (nId == IDC_REG_YVAR)
        return CheckYVar("CPvsMDlg::ActionKillFocusVariables - combo box error");
    if (nId == IDC_PVM_COMPONENTS)
        return CheckNum(nId);
    return UnknownControl("CPvsMDlg", nId);
}

bool CPvsMDlg::OnOK()
{
    m_nRequestId = 0;
    TakeControls();
    if (!NumsValid({IDC_REG_YVAR}))
        return false;
    // The edit is hidden in compact mode, so its text must not block OK.
    if (!m_bCompact && !NumsValid({IDC_PVM_COMPONENTS}))
        return false;
    if (!CalValChosen())
        return false;
    TakeControls();
    int32_t n = LeadingNumber(m_sYVarNo);
    // An empty usable set skips this test. On refusal the value in n goes back to the edit and its
    // list entry is selected: n = 5 with a first Y variable of 3 selects index 2. The dialog then
    // stays open.
    if (!m_UsableY.IsEmpty() && !CPlotUtil::ValidateUsedVector(2, n, m_UsableY)) {
        m_sYVarNo = NumText(n);
        ShowMembers();
        Controls().SetCurSel(0, IDC_REG_YLIST, n - m_nFirstYVar);
        Focus(IDC_REG_YVAR);
        return false;
    }
    ShowMembers();
    MapSelToPlot();
    return Confirm();
}

// ---- Regression and Prediction ------------------------------------------------------------------

CRegPredDlg::CRegPredDlg() : CPredictedPlotDlg(14026, "Regression and Prediction") {}

void CRegPredDlg::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                             int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const auto* r = RecordAs<CSelRegPredPlot>(pRecord, "CRegPredDlg::Initialize");
    if (!r)
        return;
    TakeComponents(*r, r->GetSuggestedPC());
    m_bWeighted = r->GetWeighted();
    // Only these two result types read the t- and p-value flags from the record. For the others
    // the flags keep their default false, and the key is then 0 or 4, the double layouts.
    m_bTandP = m_nFTC == FTC_RES_MLR || m_nFTC == FTC_RES_RESPONSE_SURFACE;
    m_bSamplesEditable = m_nFTC != FTC_RES_RESPONSE_SURFACE;
    if (m_bTandP) {
        m_bTValues = r->GetTValues();
        m_bPValues = r->GetPValues();
    }
    m_sCoefLabel = m_bWeighted ? "Regression Coefficients (BW)" : "Regression Coefficients (B)";
    // Response surface results have fixed samples: calibration on and validation off, whatever the
    // options say. OnInitDialog disables the boxes to match.
    if (m_bSamplesEditable) {
        Shared().bCalibration = opt.Get_bCalibration();
        Shared().bValidation = opt.Get_bValidation();
    } else {
        Shared().bCalibration = true;
        Shared().bValidation = false;
    }
    m_sComponents = dep.GetComponents();
    CPlotUtil::EnsureNonEmpty(m_sComponents, 1);
    m_sYVarNo = dep.GetYVariables();
    CPlotUtil::FirstInRange(m_sYVarNo, 1);
    // Comes after the options' text has been taken, because "0" has to replace it for results
    // without components.
    if (m_pResData && !m_pResData->HasComponents())
        m_sComponents = "0";
    m_bUnweighted = r->GetUnweighted();
}

void CRegPredDlg::TakeOver(IPlotSelRecord& record)
{
    if (auto* r = RecordAs<CSelRegPredPlot>(record, "CSelRegPredPlot::SetPlotSel"))
        r->SetPlotSel(SRegPredDlg{Outcome(), m_bTValues, m_bPValues, m_sYVarNo, m_sComponents});
}

void CRegPredDlg::InitSelTable()
{
    // Keys: 1 t-values, 2 p-values; 4 without samples.
    AddSelRows({{0, PV_DOUBLE, 31, 32, 0, 0},
                {1, PV_QUAD, 31, 32, 46, 0},
                {2, PV_QUAD, 31, 32, 0, 65},
                {3, PV_QUAD, 31, 32, 46, 65},
                {4, PV_DOUBLE, 0, 0, 0, 0},
                {5, PV_QUAD, 0, 0, 0, 0},
                {6, PV_QUAD, 0, 0, 0, 0},
                {7, PV_QUAD, 0, 0, 0, 0}});
}

void CRegPredDlg::MapSelToPlot()
{
    // All eight sums have a row. Both statistics ticked without any samples gives 1 + 2 + 4 = 7.
    const int32_t nKey = (m_bTValues ? 1 : 0) + (m_bPValues ? 2 : 0) +
                         (!Shared().bCalibration && !Shared().bValidation ? 4 : 0);
    m_plotUtil.SetPlotsFromSelTable(nKey);
}

void CRegPredDlg::CreateControls()
{
    MakeYControls();
    for (int32_t id : {IDC_RP_PLOT_BOX, IDC_RP_COEF_LABEL, IDC_RP_TVALUES, IDC_RP_PVALUES, IDC_RP_YVAR_BOX,
                       IDC_RP_COMP_BOX, PLOT_IDC_SUGGESTED, IDC_RP_COMPONENTS, IDC_RP_ALL, IDC_RP_SAMPLES_BOX,
                       PLOT_IDC_CALIBRATION, PLOT_IDC_VALIDATION})
        Make(id);
}

void CRegPredDlg::ExchangeData(bool bSave)
{
    Exchange(bSave, {Check(IDC_RP_TVALUES, m_bTValues), Check(IDC_RP_PVALUES, m_bPValues),
                     Text(IDC_REG_YVAR, m_sYVarNo), Text(IDC_RP_COMPONENTS, m_sComponents),
                     Label(IDC_RP_COEF_LABEL, m_sCoefLabel), Label(PLOT_IDC_SUGGESTED, m_sSuggested),
                     Check(PLOT_IDC_CALIBRATION, Shared().bCalibration),
                     Check(PLOT_IDC_VALIDATION, Shared().bValidation)});
}

void CRegPredDlg::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    InitYControls();
    InitSelTable();
    MapSelToPlot();
    CControlSupport& c = Controls();
    // The result type decides which controls remain: the first group keeps the statistics and
    // loses the components, the second does the reverse. Three-way PLS loses the All button as
    // well, but its component edit stays.
    switch (m_nFTC) {
    case FTC_RES_MLR:
    case FTC_RES_RESPONSE_SURFACE:
        for (int32_t id : {IDC_RP_COMP_BOX, PLOT_IDC_SUGGESTED, IDC_RP_COMPONENTS, IDC_RP_ALL})
            c.Show(0, id, false);
        break;
    case FTC_RES_PLS1:
    case FTC_RES_PLS2:
    case FTC_RES_PCR:
    case FTC_RES_3DPLS:
        c.Show(0, IDC_RP_TVALUES, false);
        c.Show(0, IDC_RP_PVALUES, false);
        if (m_nFTC == FTC_RES_3DPLS)
            c.Show(0, IDC_RP_ALL, false);
        break;
    default:
        VCHECK_EXPR(false, "FALSE", "CRegPredDlg::OnInitDialog - bad result file type");
        break;
    }
    Focus(IDC_REG_YVAR);
    if (!m_bSamplesEditable)
        for (int32_t id : {IDC_RP_SAMPLES_BOX, PLOT_IDC_CALIBRATION, PLOT_IDC_VALIDATION})
            c.Enable(0, id, false);
    // Initialize worded the label from m_bWeighted; an unweighted record overrides that with (B),
    // and ShowMembers brings the new text to the control.
    if (m_bUnweighted) {
        m_sCoefLabel = "Regression Coefficients (B)";
        ShowMembers();
    }
}

void CRegPredDlg::OnCommand(int32_t nId)
{
    switch (nId) {
    case IDC_RP_TVALUES:
    case IDC_RP_PVALUES:
    case PLOT_IDC_CALIBRATION:
    case PLOT_IDC_VALIDATION:
        Remap();
        break;
    case IDC_RP_ALL:
        // The whole component set goes into the edit as text. The layout stays, since components
        // are not part of the key.
        Controls().SetText(0, IDC_RP_COMPONENTS, m_PCSet.GetIntervalString(-1));
        break;
    default:
        CYVarPlotDlg::OnCommand(nId);
        break;
    }
}

int CRegPredDlg::PerformCheck(int32_t nId)
{
    if (nId == IDC_REG_YVAR)
        return CheckYVar("CRegPredDlg::ActionKillFocusVariables - combo box error");
    if (nId == IDC_RP_COMPONENTS)
        return CheckSetEdit(nId, m_PCSet);
    return UnknownControl("CRegPredDlg", nId);
}

bool CRegPredDlg::OnOK()
{
    m_nRequestId = 0;
    TakeControls();
    if (!NumsValid({IDC_REG_YVAR}))
        return false;
    // The other result types that OnInitDialog knows hide the component edit, so its text is
    // checked only for the types listed here.
    const bool bComponents = m_nFTC == FTC_RES_PCA || m_nFTC == FTC_RES_PLS1 || m_nFTC == FTC_RES_PLS2 ||
                             m_nFTC == FTC_RES_PCR || m_nFTC == FTC_RES_3DPLS;
    if (bComponents) {
        if (!CheckSetEdit(IDC_RP_COMPONENTS, m_PCSet))
            return false;
        // Asked after the set check, so an ill-formed text is refused before the question whether
        // anything is chosen.
        if (!SomeChosen(m_sComponents, "component", IDC_RP_COMPONENTS))
            return false;
    }
    if (!CalValChosen())
        return false;
    MapSelToPlot();
    return Confirm();
}
