/*
 * Turns the choice of line or matrix plot, components and sample kinds into a key of the plot
 * table. Initialize loads the choice from the record and the options, and OnInitDialog then fills
 * the table, maps the choice and locks or hides what the result does not offer. The sample flags
 * sit in Shared() and return through SetSubOpt, while the plot type and the components return
 * through TakeOver. The table must be filled before the first mapping.
 */
#include "plotdlgs/LeverageDlg.h"

#include "base/Assert.h"
#include "plotdlgs/PageOptions.h"
#include "plotselect/SelRegression.h"
#include "plotting/ResDepOpt.h"
#include "results/ResData.h"
#include "store/SubOpt.h"
#include "viewer/ViewerDoc.h"

CLeverageDlg::CLeverageDlg() : CPlotPageModel(14015, "Leverage")
{
    // The flags are not members of this dialog, so they are cleared here; if Initialize then stops
    // at a wrong record, both stay off.
    Shared().bCalibration = false;
    Shared().bValidation = false;
}

void CLeverageDlg::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                              int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const auto* r = RecordAs<CSelLevPlot>(pRecord, "CLeverageDlg::Initialize");
    if (!r)
        return;
    m_nPlotType = r->GetPlotChoice();
    m_nFirstPC = r->GetFirstPC();
    m_nLastPC = r->GetLastPC();
    m_nOptimalPC = r->GetSuggestedPC();
    m_CompSet = r->GetPCSet();
    m_sSuggestedPCs = SuggestedPCsText(m_nOptimalPC);
    // Code 5 turns both kinds on and locks the boxes, and code 6 takes the flags from the options
    // and leaves the boxes free. Another code is reported and changes nothing.
    switch (r->GetHiValCode()) {
    case 5:
        Shared().bCalibration = Shared().bValidation = true;
        m_bSamplesFixed = true;
        break;
    case 6:
        Shared().bCalibration = opt.Get_bCalibration();
        Shared().bValidation = opt.Get_bValidation();
        m_bSamplesFixed = false;
        break;
    default:
        VCHECK_EXPR(false, "nValCode", "CLeverageDlg::Initialize");
        break;
    }
    // Comes after the switch so that it wins: code 5 without validation ends with calibration
    // alone, still locked.
    if (!r->GetHasValidation()) {
        Shared().bValidation = false;
        m_bSamplesFixed = true;
    }
    m_sComponents = dep.GetComponents();
    // Several components are allowed here, so the text is only kept from being empty and not cut
    // to one number.
    CPlotUtil::EnsureNonEmpty(m_sComponents, 1);
}

void CLeverageDlg::TakeOver(IPlotSelRecord& record)
{
    if (auto* r = RecordAs<CSelLevPlot>(record, "CSelLevPlot::SetPlotSel"))
        r->SetPlotSel(SLeverageDlg{Outcome(), m_sComponents, m_nPlotType});
}

void CLeverageDlg::SetSubOpt(CSubOpt& opt)
{
    SetSubOptSharedCalVal(opt, Shared());
}

void CLeverageDlg::SetResDepOpt(CResDepOpt& dep)
{
    dep.m_sComponents = m_sComponents;
}

void CLeverageDlg::InitSelTable()
{
    // Keys 1 and 2 are the line and the matrix plot. Keys 5 and 6 are the same choices plus 4, for
    // no sample kind chosen, and leave the pane empty.
    m_plotUtil.AddSelItem(1, PV_SINGLE, kLeverageLine, 0, 0, 0);
    m_plotUtil.AddSelItem(2, PV_SINGLE, kLeverageMatrix, 0, 0, 0);
    m_plotUtil.AddSelItem(5, PV_SINGLE, 0, 0, 0, 0);
    m_plotUtil.AddSelItem(6, PV_SINGLE, 0, 0, 0, 0);
}

void CLeverageDlg::MapSelToPlot()
{
    int32_t nKey = 0;
    if (m_nPlotType == 0)
        nKey = 1;
    else if (m_nPlotType == 1)
        nKey = 2;
    else
        VCHECK_EXPR(false, "m_nPlotType", "CLeverageDlg::MapSelToPlots");
    // Matrix with both boxes cleared gives 2 + 4 = 6.
    if (!Shared().bCalibration && !Shared().bValidation)
        nKey += 4;
    m_plotUtil.SetPlotsFromSelTable(nKey);
}

void CLeverageDlg::CreateControls()
{
    for (int32_t id :
         {IDC_LEV_LINE, IDC_LEV_MATRIX, IDC_LEV_PLOTTYPE_BOX, IDC_LEV_COMP_BOX, PLOT_IDC_SUGGESTED,
          IDC_LEV_COMPONENTS, IDC_LEV_ALL, IDC_LEV_SAMPLES_BOX, PLOT_IDC_CALIBRATION, PLOT_IDC_VALIDATION})
        Make(id);
}

void CLeverageDlg::ExchangeData(bool bSave)
{
    CControlSupport& c = Controls();
    if (bSave) {
        Shared().bCalibration = c.GetCheck(0, PLOT_IDC_CALIBRATION) != 0;
        Shared().bValidation = c.GetCheck(0, PLOT_IDC_VALIDATION) != 0;
        m_sComponents = c.GetText(0, IDC_LEV_COMPONENTS);
        // With neither button checked the type is kept, so an unset -1 stays -1.
        if (c.GetCheck(0, IDC_LEV_LINE))
            m_nPlotType = 0;
        else if (c.GetCheck(0, IDC_LEV_MATRIX))
            m_nPlotType = 1;
        return;
    }
    c.SetCheck(0, PLOT_IDC_CALIBRATION, Shared().bCalibration ? 1 : 0);
    c.SetCheck(0, PLOT_IDC_VALIDATION, Shared().bValidation ? 1 : 0);
    c.SetText(0, IDC_LEV_COMPONENTS, m_sComponents);
    c.SetText(0, PLOT_IDC_SUGGESTED, m_sSuggestedPCs);
    c.SetCheck(0, IDC_LEV_LINE, m_nPlotType == 0 ? 1 : 0);
    c.SetCheck(0, IDC_LEV_MATRIX, m_nPlotType == 1 ? 1 : 0);
}

void CLeverageDlg::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    // The table comes first, since both MapSelToPlot and OnLine look up a key in it.
    InitSelTable();
    MapSelToPlot();
    if (m_nPlotType == 0 || m_nPlotType == 1)
        OnLine(m_nPlotType == 0);
    else
        VCHECK_EXPR(false, "m_nPlotType", "CLeverageDlg::OnInitDialog");
    // Without components the block goes and the dialog shortens; the choice is component 0.
    if (m_pResData && !m_pResData->HasComponents()) {
        // Tells OnOK to skip the set check, because the 0 chosen below need not be a member of
        // m_CompSet.
        m_bCompact = true;
        for (int32_t id : {IDC_LEV_COMP_BOX, PLOT_IDC_SUGGESTED, IDC_LEV_COMPONENTS, IDC_LEV_ALL})
            Controls().Show(0, id, false);
        // ShowMembers has to follow, or the TakeControls in OnOK would read the old text back from
        // the hidden edit.
        m_sComponents = "0";
        ShowMembers();
    }
    // The boxes are disabled but stay visible, and ExchangeData still reads the flags from them.
    if (m_bSamplesFixed) {
        for (int32_t id : {IDC_LEV_SAMPLES_BOX, PLOT_IDC_CALIBRATION, PLOT_IDC_VALIDATION})
            Controls().Enable(0, id, false);
        ShowMembers();
    }
}

// The argument steers only the enabling of the component controls. The plot type comes from the
// buttons through TakeControls, so the right button must already be checked.
void CLeverageDlg::OnLine(bool bLine)
{
    TakeControls();
    MapSelToPlot();
    // A matrix plot shows every component.
    Controls().Enable(0, IDC_LEV_COMPONENTS, bLine);
    Controls().Enable(0, IDC_LEV_ALL, bLine);
    RedrawPreview();
}

void CLeverageDlg::OnCommand(int32_t nId)
{
    switch (nId) {
    case IDC_LEV_LINE:
    case IDC_LEV_MATRIX:
        OnLine(nId == IDC_LEV_LINE);
        break;
    case IDC_LEV_ALL:
        // Fills the edit alone; m_sComponents follows at the next TakeControls.
        Controls().SetText(0, IDC_LEV_COMPONENTS, m_CompSet.GetIntervalString(-1));
        break;
    default:
        // A sample box is mapped at the next Line, Matrix or OK.
        break;
    }
}

int CLeverageDlg::PerformCheck(int32_t nId)
{
    if (nId != IDC_LEV_COMPONENTS) {
        VCHECK_EXPR(false, "nId", ("CLeverageDlg::OnPerformAction(" + NumText(nId) + ")").c_str());
        return 1;
    }
    if (ValidateSetEdit(nId, m_CompSet))
        return 1;
    Focus(nId);
    return 0;
}

bool CLeverageDlg::OnOK()
{
    m_nRequestId = 0;
    TakeControls();
    if (!m_bCompact && !ValidateSetEdit(IDC_LEV_COMPONENTS, m_CompSet)) {
        Focus(IDC_LEV_COMPONENTS);
        return false;
    }
    if (!SomeChosen(m_sComponents, "component", IDC_LEV_COMPONENTS))
        return false;
    if (!CalValChosen())
        return false;
    // If Line was mapped with both boxes cleared, key 5 is still in force after a box is ticked;
    // mapping again moves it to key 1.
    MapSelToPlot();
    return Confirm();
}
