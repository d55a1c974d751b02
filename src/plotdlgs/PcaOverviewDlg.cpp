/*
 * Holds the choice of the PCA overview and makes the default PCA overview plot from it. The
 * component texts travel from a CSelPcaOviewPlot through the members and controls, and return to
 * the record as one SPcaOviewDlg. The default plot maker takes the same path without controls:
 * Initialize, PrepareSelection, TakeOver, then the drawing.
 */
#include "plotdlgs/PcaOverviewDlg.h"

#include "base/Assert.h"
#include "plotselect/SelOverviews.h"
#include "predefplots/Builders.h"
#include "predefplots/DocHost.h"
#include "store/SubOpt.h"
#include "viewer/PreViewerDoc.h"

CPcaOviewDlg::CPcaOviewDlg() : CPlotPageModel(14031, "PCA Overview") {}

void CPcaOviewDlg::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                              int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const auto* r = RecordAs<CSelPcaOviewPlot>(pRecord, "CPcaOviewDlg::Initialize");
    if (!r)
        return;
    m_nFirstPC = r->GetFirstPC();
    m_nLastPC = r->GetLastPC();
    m_nOptimalPC = r->GetSuggestedPC();
    m_sSuggestedPCs = SuggestedPCsText(m_nOptimalPC);
    m_sVector1 = r->GetScoresPC1();
    m_sVector2 = r->GetScoresPC2();
    m_sInfluence = r->GetInfluencePC();
    m_bXSpectra = r->GetSpectra();
    m_sScrLdLabel = "Scores and Loadings: ";
    m_sInflLabel = "Influence: ";
}

SPcaOviewDlg CPcaOviewDlg::Choice() const
{
    return {Outcome(), m_sVector1, m_sVector2, m_sInfluence};
}

void CPcaOviewDlg::TakeOver(IPlotSelRecord& record)
{
    if (auto* r = RecordAs<CSelPcaOviewPlot>(record, "CSelPcaOviewPlot::SetPlotSel"))
        r->SetPlotSel(Choice());
}

void CPcaOviewDlg::SetSubOpt(CSubOpt& opt)
{
    // Both sample kinds are switched on regardless of the dialog, which has no control for them.
    CPlotUtil::SetSubOptCalVal(opt, true, true);
}

void CPcaOviewDlg::InitSelTable()
{
    // The two entries differ only in the second plot, 8 or 4; m_bXSpectra selects the one with 4
    // through key 1.
    m_plotUtil.AddSelItem(0, PV_QUAD, 2, 8, 22, 2012);
    m_plotUtil.AddSelItem(1, PV_QUAD, 2, 4, 22, 2012);
    m_bTableFilled = true;
}

void CPcaOviewDlg::MapSelToPlot()
{
    m_plotUtil.SetPlotsFromSelTable(m_bXSpectra ? 1 : 0);
}

// Fills the table only once, so both OnInitDialog and the default plot maker can call this without
// adding the entries twice.
void CPcaOviewDlg::PrepareSelection()
{
    if (!m_bTableFilled)
        InitSelTable();
    MapSelToPlot();
}

void CPcaOviewDlg::CreateControls()
{
    for (int32_t id : {PLOT_IDC_SUGGESTED, IDC_OVIEW_SCRLD_LABEL, IDC_OVIEW_INFL_LABEL})
        Make(id);
    for (int32_t id : {IDC_OVIEW_VEC1, IDC_OVIEW_VEC2, IDC_OVIEW_INFLUENCE}) {
        SControlState& s = Make(id);
        // The limits are copied when the control is made, so Initialize must have set them by
        // then.
        s.nMin = m_nFirstPC;
        s.nMax = m_nLastPC;
    }
}

void CPcaOviewDlg::ExchangeData(bool bSave)
{
    CControlSupport& c = Controls();
    // Texts and ids are paired by index, so both arrays must keep the same order. The labels
    // further down are written only.
    std::string* texts[] = {&m_sVector1, &m_sVector2, &m_sInfluence};
    const int32_t ids[] = {IDC_OVIEW_VEC1, IDC_OVIEW_VEC2, IDC_OVIEW_INFLUENCE};
    for (size_t i = 0; i < 3; ++i) {
        if (bSave)
            *texts[i] = c.GetText(0, ids[i]);
        else
            c.SetText(0, ids[i], *texts[i]);
    }
    if (bSave)
        return;
    c.SetText(0, PLOT_IDC_SUGGESTED, m_sSuggestedPCs);
    c.SetText(0, IDC_OVIEW_SCRLD_LABEL, m_sScrLdLabel);
    c.SetText(0, IDC_OVIEW_INFL_LABEL, m_sInflLabel);
}

void CPcaOviewDlg::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    PrepareSelection();
}

int CPcaOviewDlg::PerformCheck(int32_t nId)
{
    if (nId != IDC_OVIEW_VEC1 && nId != IDC_OVIEW_VEC2 && nId != IDC_OVIEW_INFLUENCE) {
        VCHECK_EXPR(false, "nId", ("CPcaOviewDlg::OnPerformAction(" + NumText(nId) + ")").c_str());
        // An id that is not one of the three fields is reported but returns 1, the same result as
        // a valid field.
        return 1;
    }
    if (ValidateNum(nId))
        return 1;
    Focus(nId);
    return 0;
}

bool CPcaOviewDlg::OnOK()
{
    m_nRequestId = 0;
    TakeControls();
    // Stops at the first field that fails and puts the focus there, so the user corrects one field
    // at a time.
    for (int32_t id : {IDC_OVIEW_VEC1, IDC_OVIEW_VEC2, IDC_OVIEW_INFLUENCE})
        if (!ValidateNum(id)) {
            Focus(id);
            return false;
        }
    // Reads the controls again after validation, so that Confirm works with their present texts.
    TakeControls();
    return Confirm();
}

DefaultPlotMaker RegisterPlotDialogDefaults()
{
    return RegisterDefaultPlot(1, [](CPreViewerDoc& doc, int32_t, int32_t nLayout1V, int32_t nLayoutMat) {
        // The dialog without a window: initialised from the record, its choice taken back.
        if (IPlotSelRecord* r = doc.GetSelRecord(ESelRecord::PcaOverview)) {
            CPcaOviewDlg dlg;
            CSubOpt opt = doc.GetSubOpt();
            CResDepOpt dep = doc.GetResDepOpt();
            dlg.Initialize(r, opt, dep, 3, nLayout1V, nLayoutMat);
            // Does the layout step of OnInitDialog, which is not run here. OnOK is not run either,
            // so the texts from the record go back without the range check.
            dlg.PrepareSelection();
            dlg.TakeOver(*r);
        }
        // The plot is made even if the document has no PCA overview record; only the dialog step
        // is skipped then.
        CDocHost host(doc);
        CPlotFrame frame(host);
        const int32_t nFormat = DoPlotPCAOverview(frame, 3, false);
        doc.SetInitialSV(3);
        return nFormat;
    });
}
