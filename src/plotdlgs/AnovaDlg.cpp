/*
 * Lets the user choose between the table (m_nPlot 0) and the multiple comparisons (m_nPlot 1).
 * Initialize copies the selection record and the variable texts of the dependent options into
 * members, and ExchangeData carries the editable ones to and from the controls. Edits and combo
 * boxes mirror each other: a combo pick writes the number into its edit, and a checked edit moves
 * its combo. OnOK checks the entries the chosen plot needs before it confirms, while TakeOver and
 * SetResDepOpt hand the members back to the record and the options.
 */
#include "plotdlgs/AnovaDlg.h"

#include "base/Assert.h"
#include "matrix/MatrixInfo.h"
#include "plotselect/SelDesigned.h"
#include "plotting/ResDepOpt.h"
#include "results/ResData.h"
#include "viewer/ViewerDoc.h"

CVarDlg::CVarDlg() : CPlotPageModel(14023, "Analysis of Variance") {}

void CVarDlg::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                         int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    // A record of another class ends the set-up here, so the members below keep their defaults and
    // m_nPlot stays -1.
    const auto* r = RecordAs<CSelVarPlot>(pRecord, "CVarDlg::Initialize");
    if (!r)
        return;
    m_nPlot = r->m_nPlot;
    m_bMultComp = r->m_bMultComp;
    m_sRefSams = r->m_sRefSams;
    m_SamSet = r->m_RefSamSet;
    m_KeptOutSams = r->m_KeepOutRefSamSet;
    // Samples that may serve as references: with 1-10 in the record and 3 kept out, 1-2 and 4-10
    // remain. If nothing remains, m_bRefSamsAvailable is false, which keeps the reference controls
    // disabled and makes OnOK skip their check.
    m_UsedSams = m_SamSet - m_KeptOutSams;
    m_bRefSamsAvailable = !m_UsedSams.IsEmpty();
    m_nFirstSam = r->m_nFirstRefSam;
    m_nFirstXVar = r->m_nFirstXVar;
    m_nLastXVar = r->m_nLastXVar;
    m_XNames = r->m_lXVarNames;
    m_nFirstYVar = r->m_nFirstYVar;
    m_nLastYVar = r->m_nLastYVar;
    m_YNames = r->m_lYVarNames;
    m_sXVar = dep.GetXVariables();
    m_sYVar = dep.GetYVariables();
    m_nSignificanceLevelType = dep.Get_nSignificanceLevelType();
    CPlotUtil::FirstInRange(m_sXVar, 1);
    CPlotUtil::FirstInRange(m_sYVar, 1);
}

void CVarDlg::TakeOver(IPlotSelRecord& record)
{
    auto* r = RecordAs<CSelVarPlot>(record, "CSelVarPlot::SetPlotSel");
    if (!r)
        return;
    r->SetPlotSel(SVarDlg{Outcome(), m_nPlot, m_sXVar, m_sYVar, m_sRefSams});
}

void CVarDlg::SetResDepOpt(CResDepOpt& dep)
{
    CPlotUtil::SetResDepXVariables(dep, m_sXVar);
    CPlotUtil::SetResDepYVariables(dep, m_sYVar);
}

// The keys are m_nPlot + 1, as MapSelToPlot computes them; a new plot kind needs a row here and a
// value there.
void CVarDlg::InitSelTable()
{
    m_plotUtil.AddSelItem(1, PV_SINGLE, kAnovaTable, 0, 0, 0);
    m_plotUtil.AddSelItem(2, PV_SINGLE, kAnovaMultComp, 0, 0, 0);
}

void CVarDlg::MapSelToPlot()
{
    int32_t nKey = 0;
    if (m_nPlot == 0 || m_nPlot == 1)
        nKey = m_nPlot + 1;
    else
        VCHECK_EXPR(false, "m_nPlot", "CVarDlg::MapSelToPlots");
    m_plotUtil.SetPlotsFromSelTable(nKey);
}

void CVarDlg::CreateControls()
{
    for (int32_t id :
         {IDC_ANOVA_TABLE, IDC_ANOVA_MULTCOMP, IDC_ANOVA_TABLE_TEXT, IDC_ANOVA_PLOT_BOX, IDC_ANOVA_VARS_BOX,
          IDC_ANOVA_XLABEL, IDC_ANOVA_XCOMBO, IDC_ANOVA_YLABEL, IDC_ANOVA_YCOMBO, IDC_ANOVA_REF_BOX,
          IDC_ANOVA_REFSAMS, IDC_ANOVA_SELECT, IDC_ANOVA_ALL})
        Make(id);
    // The limits are copied when the controls are made, so Initialize must have read the variable
    // ranges before.
    SControlState& x = Make(IDC_ANOVA_X);
    x.nMin = m_nFirstXVar;
    x.nMax = m_nLastXVar;
    SControlState& y = Make(IDC_ANOVA_Y);
    y.nMin = m_nFirstYVar;
    y.nMax = m_nLastYVar;
    Controls().Show(0, IDC_ANOVA_TABLE_TEXT, false);
}

void CVarDlg::ExchangeData(bool bSave)
{
    CControlSupport& c = Controls();
    if (bSave) {
        // With neither button checked, m_nPlot keeps its value.
        if (c.GetCheck(0, IDC_ANOVA_TABLE))
            m_nPlot = 0;
        else if (c.GetCheck(0, IDC_ANOVA_MULTCOMP))
            m_nPlot = 1;
        m_sRefSams = c.GetText(0, IDC_ANOVA_REFSAMS);
        m_sXVar = c.GetText(0, IDC_ANOVA_X);
        m_sYVar = c.GetText(0, IDC_ANOVA_Y);
        return;
    }
    c.SetCheck(0, IDC_ANOVA_TABLE, m_nPlot == 0 ? 1 : 0);
    c.SetCheck(0, IDC_ANOVA_MULTCOMP, m_nPlot == 1 ? 1 : 0);
    c.SetText(0, IDC_ANOVA_REFSAMS, m_sRefSams);
    c.SetText(0, IDC_ANOVA_X, m_sXVar);
    c.SetText(0, IDC_ANOVA_Y, m_sYVar);
}

void CVarDlg::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    CControlSupport& c = Controls();
    CPlotUtil::InitVarNameList(c, 0, IDC_ANOVA_XCOMBO, m_nFirstXVar, m_XNames, m_sXVar, CSet());
    CPlotUtil::InitVarNameList(c, 0, IDC_ANOVA_YCOMBO, m_nFirstYVar, m_YNames, m_sYVar, CSet());
    // The selection table has to be filled before MapSelToPlot looks up a key in it.
    InitSelTable();
    MapSelToPlot();
    // OnPlotKind is reused here so that the X and reference controls start enabled or disabled to
    // suit the plot from the record.
    if (m_bMultComp) {
        if (m_nPlot == 0 || m_nPlot == 1)
            OnPlotKind(m_nPlot);
        else
            VCHECK_EXPR(false, "m_nPlot", "CVarDlg::OnInitDialog");
        Focus(m_bRefSamsAvailable && m_nPlot == 1 ? IDC_ANOVA_REFSAMS : IDC_ANOVA_Y);
        return;
    }
    // The table alone: the plot named, the Y row only; the dialog shortens.
    m_bCompact = true;
    // Also switches off the sample logic elsewhere: EnableRefSamples can no longer enable the
    // controls, and a failed sample check would put the focus on Y, not on a hidden field.
    m_bRefSamsAvailable = false;
    for (int32_t id : {IDC_ANOVA_TABLE, IDC_ANOVA_MULTCOMP, IDC_ANOVA_XLABEL, IDC_ANOVA_X, IDC_ANOVA_XCOMBO,
                       IDC_ANOVA_REFSAMS, IDC_ANOVA_SELECT, IDC_ANOVA_ALL, IDC_ANOVA_REF_BOX})
        c.Show(0, id, false);
    c.Show(0, IDC_ANOVA_TABLE_TEXT, true);
    c.SetText(0, IDC_ANOVA_TABLE_TEXT, "ANOVA Table");
    Focus(IDC_ANOVA_Y);
}

void CVarDlg::EnableRefSamples(bool b)
{
    // A request to enable is granted only when usable reference samples exist; a request to
    // disable always holds.
    b = b && m_bRefSamsAvailable;
    for (int32_t id : {IDC_ANOVA_REF_BOX, IDC_ANOVA_REFSAMS, IDC_ANOVA_SELECT, IDC_ANOVA_ALL})
        Controls().Enable(0, id, b);
}

void CVarDlg::OnPlotKind(int32_t nPlot)
{
    const bool bMult = nPlot == 1;
    for (int32_t id : {IDC_ANOVA_XLABEL, IDC_ANOVA_X, IDC_ANOVA_XCOMBO})
        Controls().Enable(0, id, bMult);
    EnableRefSamples(bMult);
    TakeControls();
    // Set after TakeControls, so that the argument decides even if the buttons have not followed
    // yet, and before MapSelToPlot, which derives the key from it.
    m_nPlot = nPlot;
    MapSelToPlot();
    RedrawPreview();
}

void CVarDlg::OnCommand(int32_t nId)
{
    switch (nId) {
    case IDC_ANOVA_TABLE:
    case IDC_ANOVA_MULTCOMP:
        OnPlotKind(nId == IDC_ANOVA_MULTCOMP ? 1 : 0);
        break;
    case IDC_ANOVA_ALL:
        // Built from m_UsedSams, so "all" leaves out the kept-out samples.
        Controls().SetText(0, IDC_ANOVA_REFSAMS, m_UsedSams.GetIntervalString(-1));
        TakeControls();
        break;
    case IDC_ANOVA_SELECT: {
        if (!m_pResData)
            break;
        const auto view = ResultView(*m_pResData, 4);
        if (!VCHECK_EXPR(view != nullptr, "pMI != NULL", "CVarDlg::OnSelectButton,1"))
            break;
        const std::string s = Controls().GetText(0, IDC_ANOVA_REFSAMS);
        // Text that is no valid set opens the selector with nothing preselected.
        CSet chosen = CSet::IsValid(std::string_view(s)) ? CSet(s) : CSet();
        if (PlotDlgRequests().SelectVariables("Reference Samples", RowNameTexts(*view), m_nFirstSam,
                                              m_KeptOutSams, chosen)) {
            // Kept-out samples are subtracted again, so the field receives none whatever the
            // selector returned.
            Controls().SetText(0, IDC_ANOVA_REFSAMS, (chosen - m_KeptOutSams).GetIntervalString(-1));
            // The text was set by code, not typed, so its check is requested and performed at
            // once.
            RequestAction(IDC_ANOVA_REFSAMS);
            PerformAction();
        }
        break;
    }
    case IDC_ANOVA_XCOMBO:
    case IDC_ANOVA_YCOMBO: {
        const bool bX = nId == IDC_ANOVA_XCOMBO;
        int32_t n = 0;
        // The edit changes only when the name is found; n is then the variable's number, counted
        // from the first one of its range.
        if (CPlotUtil::GetMatIndexFromName(Controls(), 0, nId, bX ? m_nFirstXVar : m_nFirstYVar, n)) {
            Controls().SetText(0, bX ? IDC_ANOVA_X : IDC_ANOVA_Y, NumText(n));
            TakeControls();
        }
        break;
    }
    default:
        break;
    }
}

// Returns 1 when the edit holds an acceptable number and 0 after moving the focus back to it. On
// success the members are refreshed and the combo follows the edit.
int CVarDlg::CheckVariable(int32_t nEdit, int32_t nCombo)
{
    if (!ValidateNum(nEdit)) {
        Focus(nEdit);
        return 0;
    }
    TakeControls();
    // A combo without an entry for this number is reported but does not fail the check, since the
    // edit itself is valid.
    if (!Controls().SelectByData(0, nCombo, LeadingNumber(Controls().GetText(0, nEdit))))
        VCHECK_EXPR(false, "(nErr != CB_ERR)", "CVarDlg::ActionKillFocusVariables - combo box error");
    return 1;
}

int CVarDlg::CheckRefSamples()
{
    if (ValidateSetEdit(IDC_ANOVA_REFSAMS, m_UsedSams))
        return 1;
    // Without usable samples the reference field is disabled, so the focus goes to Y.
    Focus(m_bRefSamsAvailable ? IDC_ANOVA_REFSAMS : IDC_ANOVA_Y);
    return 0;
}

int CVarDlg::PerformCheck(int32_t nId)
{
    switch (nId) {
    case IDC_ANOVA_X:
        return CheckVariable(IDC_ANOVA_X, IDC_ANOVA_XCOMBO);
    case IDC_ANOVA_Y:
        return CheckVariable(IDC_ANOVA_Y, IDC_ANOVA_YCOMBO);
    case IDC_ANOVA_REFSAMS:
        return CheckRefSamples();
    default:
        // An id without a check is reported and passes, so it cannot hold the user in the dialog.
        VCHECK_EXPR(false, "nId", ("CVarDlg::OnPerformAction(" + NumText(nId) + ")").c_str());
        return 1;
    }
}

bool CVarDlg::OnOK()
{
    // Every entry the plot reads is checked, not only the one left last.
    m_nRequestId = 0;
    // Brings m_nPlot up to date first, because it decides which checks follow: plot 0 needs Y
    // alone, plot 1 needs X, Y and, where available, the reference samples.
    TakeControls();
    if (m_nPlot == 1 && !CheckVariable(IDC_ANOVA_X, IDC_ANOVA_XCOMBO))
        return false;
    if (!CheckVariable(IDC_ANOVA_Y, IDC_ANOVA_YCOMBO))
        return false;
    if (m_nPlot == 1 && m_bRefSamsAvailable && !CheckRefSamples())
        return false;
    TakeControls();
    MapSelToPlot();
    return Confirm();
}
