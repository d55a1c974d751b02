/*
 * Serves both the two-way and the three-way regression overview with one class, where m_b3D
 * decides the record type, the extra radio buttons and some captions. Initialize reads the record
 * through Take and the Y variable from the CResDepOpt, OnInitDialog builds the pane captions and
 * fills the controls, and OnOK validates before TakeOver writes back. The four plots depend only
 * on the spectra and Y variable flags, which MapSelToPlot combines into a table key.
 */
#include "plotdlgs/RegOverviewDlg.h"

#include "plotdlgs/PageOptions.h"
#include "plotselect/SelOverviews.h"
#include "plotting/ResDepOpt.h"
#include "store/SubOpt.h"

CRegOviewDlg::CRegOviewDlg(bool b3D) : CYVarPlotDlg(b3D ? 14052 : 14028, "Regression Overview"), m_b3D(b3D) {}

// A template because the two record types are read through getters of the same names. A getter
// added here must exist on both.
template <class R>
void CRegOviewDlg::Take(const R& r)
{
    m_nFirstPC = r.GetFirstPC();
    m_nLastPC = r.GetLastPC();
    m_PCSet = r.GetPCSet();
    m_nOptimalPC = r.GetSuggestedPC();
    TakeYVars(r);
    m_sVector1 = r.GetScoresPC1();
    m_sVector2 = r.GetScoresPC2();
    m_sPvsM = r.GetPvsMPC();
    m_bSpectra = r.GetSpectra();
    m_bBiPlot = r.IsBiPlotDialog();
    m_bRegCoef = r.GetShowRegCoef();
    m_bWeighted = r.GetWeighted();
}

void CRegOviewDlg::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                              int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    if (m_b3D) {
        const auto* r = RecordAs<CSelRegOviewPlot3D>(pRecord, "CRegOviewDlg3D::Initialize");
        if (!r)
            return;
        Take(*r);
    } else {
        const auto* r = RecordAs<CSelRegOviewPlot>(pRecord, "CRegOviewDlg::Initialize");
        if (!r)
            return;
        Take(*r);
    }
    // False in the two-way dialog, so its second pane reads "Loadings" unless regression
    // coefficients are shown.
    m_bLoadWeights = m_b3D;
    m_sCompCaption = ComponentsCaption(m_nOptimalPC);
    // The option can only switch the flag on; a false option leaves the present value as it is.
    if (opt.Get_bYVariables())
        m_bYVariables = true;
    m_sYVarNo = dep.GetYVariables();
    CPlotUtil::FirstInRange(m_sYVarNo, 1);
}

void CRegOviewDlg::TakeOver(IPlotSelRecord& record)
{
    if (m_b3D) {
        auto* r = RecordAs<CSelRegOviewPlot3D>(record, "CSelRegOviewPlot3D::SetPlotSel");
        if (!r)
            return;
        // The bi-plot flag is read before SetPlotSel and put back afterwards, so the record keeps
        // it whatever SetPlotSel does to it. The two-way branch below does the same.
        const bool bBi = r->IsBiPlotDialog();
        r->SetPlotSel(SRegOviewDlg3D{Outcome(), m_nXVarMode, m_sYVarNo, m_sVector1, m_sVector2, m_sPvsM});
        r->SetBiPlotDialog(bBi);
        return;
    }
    auto* r = RecordAs<CSelRegOviewPlot>(record, "CSelRegOviewPlot::SetPlotSel");
    if (!r)
        return;
    const bool bBi = r->IsBiPlotDialog();
    r->SetPlotSel(SRegOviewDlg{Outcome(), m_sYVarNo, m_sVector1, m_sVector2, m_sPvsM});
    r->SetBiPlotDialog(bBi);
}

void CRegOviewDlg::SetSubOpt(CSubOpt& opt)
{
    CPlotUtil::SetSubOptCalVal(opt, true, true);
    // The option counts from 1 where the member counts from 0: primary 0 becomes 1 and secondary 1
    // becomes 2.
    if (m_b3D)
        opt.Set_nXVarMode(m_nXVarMode == 0 ? 1 : 2);
}

void CRegOviewDlg::SetResDepOpt(CResDepOpt& dep)
{
    CPlotUtil::SetResDepYVariables(dep, m_sYVarNo);
}

void CRegOviewDlg::InitSelTable()
{
    // The keys 0 to 3 combine two flags. Rows 2 and 3 are equal, so with spectra the Y variable
    // flag makes no difference to the plots, but both rows are needed because both keys can occur.
    AddSelRows({{0, PV_QUAD, 2, 6, 12013, 31},
                {1, PV_QUAD, 2, 8, 12013, 31},
                {2, PV_QUAD, 2, 4, 12013, 31},
                {3, PV_QUAD, 2, 4, 12013, 31}});
}

void CRegOviewDlg::MapSelToPlot()
{
    // Spectra counts 2 and Y variables 1, so both together give key 3 and Y variables alone key 1.
    m_plotUtil.SetPlotsFromSelTable((m_bSpectra ? 2 : 0) + (m_bYVariables ? 1 : 0));
}

void CRegOviewDlg::CreateControls()
{
    MakeYControls();
    for (int32_t id :
         {IDC_ROV_PANE1, IDC_ROV_PANE2, IDC_ROV_COMP_BOX, IDC_ROV_VEC1, IDC_ROV_VEC2, IDC_ROV_PVSM})
        Make(id);
    if (m_b3D)
        for (int32_t id : {IDC_ROV_PRIMARY, IDC_ROV_SECONDARY})
            Make(id);
}

void CRegOviewDlg::ExchangeData(bool bSave)
{
    Exchange(bSave,
             {Text(IDC_REG_YVAR, m_sYVarNo), Text(IDC_ROV_VEC1, m_sVector1), Text(IDC_ROV_VEC2, m_sVector2),
              Text(IDC_ROV_PVSM, m_sPvsM), Label(IDC_ROV_COMP_BOX, m_sCompCaption),
              Label(IDC_ROV_PANE1, m_sPane1), Label(IDC_ROV_PANE2, m_sPane2)});
    // The radio buttons exist only in the three-way dialog, so the two-way one must leave before
    // they are exchanged.
    if (!m_b3D)
        return;
    // Reading just the secondary button keeps the mode at 0 or 1, even when neither button is
    // checked.
    if (bSave)
        m_nXVarMode = Controls().GetCheck(0, IDC_ROV_SECONDARY) ? 1 : 0;
    else
        Exchange(false, {Radio({IDC_ROV_PRIMARY, IDC_ROV_SECONDARY}, m_nXVarMode)});
}

void CRegOviewDlg::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    InitYControls();
    for (int32_t id : {IDC_ROV_VEC1, IDC_ROV_VEC2, IDC_ROV_PVSM})
        Controls().SetRange(0, id, m_nFirstPC, m_nLastPC);
    // The captions have to be ready before ShowMembers below puts the members into the controls.
    // Regression coefficients take precedence in the second pane, with (BW) for weighted and (B)
    // for unweighted ones.
    m_sPane1 = m_bBiPlot ? "Bi-Plot" : "Scores";
    const char* sCoef = m_bWeighted ? "Regression Coefficients (BW)" : "Regression Coefficients (B)";
    if (m_b3D)
        m_sPane2 = m_bRegCoef ? sCoef : "Loading Weights";
    else if (m_bRegCoef)
        m_sPane2 = sCoef;
    else
        m_sPane2 = m_bLoadWeights ? "Loading Weights" : "Loadings";
    // The three-way dialog opens on the primary variables every time.
    m_nXVarMode = 0;
    ShowMembers();
    InitSelTable();
    MapSelToPlot();
}

void CRegOviewDlg::OnCommand(int32_t nId)
{
    if (nId == IDC_ROV_PRIMARY || nId == IDC_ROV_SECONDARY) {
        // The mode changes no table key, so the preview needs no new mapping here. SetSubOpt and
        // TakeOver pick the mode up later.
        m_nXVarMode = nId == IDC_ROV_SECONDARY ? 1 : 0;
        return;
    }
    CYVarPlotDlg::OnCommand(nId);
}

int CRegOviewDlg::PerformCheck(int32_t nId)
{
    // The Y variable has its own check, CheckYVar, whose message names the dialog variant; the
    // component fields share CheckNum.
    if (nId == IDC_REG_YVAR)
        return CheckYVar(m_b3D ? "CRegOviewDlg3D::ActionKillFocusVariables - combo box error"
                               : "CRegOviewDlg::ActionKillFocusVariables - combo box error");
    if (nId == IDC_ROV_VEC1 || nId == IDC_ROV_VEC2 || nId == IDC_ROV_PVSM)
        return CheckNum(nId);
    return UnknownControl(m_b3D ? "CRegOviewDlg3D" : "CRegOviewDlg", nId);
}

bool CRegOviewDlg::OnOK()
{
    m_nRequestId = 0;
    TakeControls();
    // One invalid field is enough to refuse OK, and Confirm is then not reached. The controls are
    // read again after the checks so that the members match what they hold at that point.
    if (!NumsValid({IDC_REG_YVAR, IDC_ROV_VEC1, IDC_ROV_VEC2, IDC_ROV_PVSM}))
        return false;
    TakeControls();
    return Confirm();
}
