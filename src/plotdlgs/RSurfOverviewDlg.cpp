/*
 * Lets the user pick the one response that the overview plots show. Initialize takes the range,
 * the names and the kept-out responses from the record and the starting response from the options.
 * The list handler, the field check and OK each test the number against the used set, and TakeOver
 * and SetResDepOpt then pass the text in m_sYVarNo on. That text is the shared state, so the
 * handlers bring it up to date with the controls before they test it.
 */
#include "plotdlgs/RSurfOverviewDlg.h"

#include "plotselect/SelOverviews.h"
#include "plotting/ResDepOpt.h"
#include "store/SubOpt.h"

// ---- "Response Surface Overview" ------------------------------------------------------------------------

CRSOviewDlg::CRSOviewDlg() : CYVarPlotDlg(IDD_RSOVIEW, "Response Surface Overview") {}

void CRSOviewDlg::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                             int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const auto* r = RecordAs<CSelRSOviewPlot>(pRecord, "CRSOviewDlg::Initialize");
    if (!r)
        return;
    m_nFirstYVar = r->GetFirstYVar();
    m_nLastYVar = r->GetLastYVar();
    m_YVarSet = r->GetYVarSet();
    // If this set comes out empty, the tests against it are skipped and a response is not refused
    // as kept out.
    m_UsedY = m_YVarSet - r->GetKeepOutYVarSet();
    m_YNames = r->GetYVarNames();
    // A kept-out response named by the options is caught by OK.
    m_sYVarNo = dep.GetYVariables();
    CPlotUtil::FirstInRange(m_sYVarNo, 1);
}

void CRSOviewDlg::TakeOver(IPlotSelRecord& record)
{
    auto* r = RecordAs<CSelRSOviewPlot>(record, "CSelRSOviewPlot::SetPlotSel");
    if (!r)
        return;
    r->SetPlotSel(SRSOviewDlg{Outcome(), m_sYVarNo});
}

void CRSOviewDlg::SetResDepOpt(CResDepOpt& dep)
{
    CPlotUtil::SetResDepYVariables(dep, m_sYVarNo);
}

void CRSOviewDlg::InitSelTable()
{
    m_plotUtil.AddSelItem(0, PV_QUAD, 41, 29, 4001, 4002);
}

void CRSOviewDlg::MapSelToPlot()
{
    m_plotUtil.SetPlotsFromSelTable(0);
}

void CRSOviewDlg::ExchangeData(bool bSave)
{
    if (bSave)
        m_sYVarNo = Controls().GetText(0, IDC_REG_YVAR);
    else
        Controls().SetText(0, IDC_REG_YVAR, m_sYVarNo);
}

void CRSOviewDlg::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    InitYControls();
    ShowMembers();
    InitSelTable();
    MapSelToPlot();
}

void CRSOviewDlg::OnCommand(int32_t nId)
{
    CYVarPlotDlg::OnCommand(nId);
    if (nId != IDC_REG_YLIST)
        return;
    // Read after the base class has handled the list. When the check refuses n, the number it
    // leaves in n replaces the response, and both field and list are moved to it.
    int32_t n = LeadingNumber(m_sYVarNo);
    if (!m_UsedY.IsEmpty() && !CPlotUtil::ValidateUsedVector(2, n, m_UsedY)) {
        m_sYVarNo = NumText(n);
        ShowMembers();
        Controls().SetCurSel(0, IDC_REG_YLIST, n - m_nFirstYVar);
    }
}

int CRSOviewDlg::PerformCheck(int32_t nId)
{
    if (nId != IDC_REG_YVAR)
        return UnknownControl("CRSOviewDlg", nId);
    if (!CheckNum(IDC_REG_YVAR))
        return 0;
    TakeControls();
    int32_t n = LeadingNumber(m_sYVarNo);
    if (!m_UsedY.IsEmpty() && !CPlotUtil::ValidateUsedVector(2, n, m_UsedY)) {
        m_sYVarNo = NumText(n);
        ShowMembers();
    }
    SelectNamed(IDC_REG_YVAR, IDC_REG_YLIST, m_nFirstYVar,
                "CRSOviewDlg::ActionKillFocusVariables - combo box error");
    return 1;
}

bool CRSOviewDlg::OnOK()
{
    m_nRequestId = 0;
    TakeControls();
    if (!NumsValid({IDC_REG_YVAR}))
        return false;
    // Read again after the number check, so that the test below sees the fields as they now stand.
    TakeControls();
    int32_t n = LeadingNumber(m_sYVarNo);
    // A replaced response also stops OK: the dialog stays open with the new number shown, and a
    // second OK can accept it.
    if (!m_UsedY.IsEmpty() && !CPlotUtil::ValidateUsedVector(2, n, m_UsedY)) {
        m_sYVarNo = NumText(n);
        ShowMembers();
        Controls().SetCurSel(0, IDC_REG_YLIST, n - m_nFirstYVar);
        Focus(IDC_REG_YVAR);
        return false;
    }
    MapSelToPlot();
    return Confirm();
}
