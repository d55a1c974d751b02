/*
 * Runs two dialogs that choose what a regression coefficients plot shows, the second with primary
 * and secondary X variables in place of the first's statistics. In both, Initialize fills the
 * members from the selection record and the saved options, OnInitDialog puts them into the
 * controls and OnCommand follows the user. OnOK reads the controls back, checks them and confirms,
 * and TakeOver hands the choice to the record. The plot itself is picked by a numeric key:
 * MapSelToPlot builds it from the members and looks it up among the rows of InitSelTable, so the
 * rows have to be added first.
 */
#include "plotdlgs/RegCoefDlgs.h"

#include "base/Codes.h"
#include "plotdlgs/PageOptions.h"
#include "plotselect/SelRegression.h"
#include "plotting/ResDepOpt.h"
#include "results/ResData.h"
#include "store/SubOpt.h"

// ---- Regression Coefficients --------------------------------------------------------------------

CRegCoefDlg::CRegCoefDlg() : CYVarPlotDlg(14017, "Regression Coefficients") {}

// Missing result data counts as having no components. The three-way dialog decides the other way
// round: there only result data that reports no components turns them off.
bool CRegCoefDlg::HasPCs() const
{
    return m_pResData && m_pResData->HasComponents();
}

// Values from the record win over those of the saved options. The base call goes first because the
// rest reads m_nFTC and m_pResData, which this method does not set itself.
void CRegCoefDlg::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                             int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const auto* r = RecordAs<CSelRegCoefPlot>(pRecord, "CRegCoefDlg::Initialize");
    if (!r)
        return;
    m_nFirstPC = r->GetFirstPC();
    m_nLastPC = r->GetLastPC();
    m_nOptimalPC = LeadingNumber(r->GetSuggestedPC());
    m_AllPCs = r->GetPCSet();
    TakeYVars(*r);
    m_nPlotType = r->GetPlotChoice();
    m_bWeighted = r->GetWeighted();
    // The record's statistics flags are taken for MLR results only. For the other types Reformat
    // hides the three boxes, so a flag taken from the record could not be unticked by the user.
    if (m_nFTC == FTC_RES_MLR) {
        m_bTValues = r->GetTValues();
        m_bPValues = r->GetPValues();
        m_bStdError = r->GetStdError();
    }
    m_sCompCaption = ComponentsCaption(m_nOptimalPC);
    m_sComponents = dep.GetComponents();
    // The record's own components replace the saved ones only if it has some; an empty text leaves
    // the saved choice in place.
    if (!r->GetComponents().empty())
        m_sComponents = r->GetComponents();
    CPlotUtil::EnsureNonEmpty(m_sComponents, 1);
    m_sYVarNo = dep.GetYVariables();
    CPlotUtil::FirstInRange(m_sYVarNo, 1);
    // Comes after the defaulting above, so that a result without components ends with "0" whatever
    // the record or the saved options held.
    if (!HasPCs())
        m_sComponents = "0";
    m_bUnweighted = r->GetUnweighted();
}

SRegCoefDlg CRegCoefDlg::Choice() const
{
    SRegCoefDlg d;
    d.out = Outcome();
    d.sComponents = m_sComponents;
    d.bTValues = m_bTValues;
    d.bPValues = m_bPValues;
    d.bStdError = m_bStdError;
    d.sYVar = m_sYVarNo;
    d.nPlotType = m_nPlotType;
    d.bWeighted = IsWeighted();
    return d;
}

void CRegCoefDlg::TakeOver(IPlotSelRecord& record)
{
    if (auto* r = RecordAs<CSelRegCoefPlot>(record, "CSelRegCoefPlot::SetPlotSel"))
        r->SetPlotSel(Choice());
}

void CRegCoefDlg::SetResDepOpt(CResDepOpt& dep)
{
    SetResDepYAndComponents(dep, m_sYVarNo, m_sComponents);
}

void CRegCoefDlg::InitSelTable()
{
    // Both PrepareSelection and OnInitDialog come here, so the flag keeps the rows from being
    // added twice to the same dialog.
    if (m_bTableFilled)
        return;
    m_bTableFilled = true;
    // Line keys: 8 plus 1 t-values, 2 p-values, 4 standard errors; the matrix 16.
    AddSelRows({{8, PV_SINGLE, 32, 0, 0, 0},
                {9, PV_DOUBLE, 32, 46, 0, 0},
                {10, PV_DOUBLE, 32, 65, 0, 0},
                {12, PV_DOUBLE, 32, 66, 0, 0},
                {11, PV_QUAD, 32, 46, 65, 0},
                {13, PV_QUAD, 32, 46, 0, 66},
                {14, PV_QUAD, 32, 0, 65, 66},
                {15, PV_QUAD, 32, 46, 65, 66},
                {16, PV_SINGLE, 33, 0, 0, 0}});
}

// Turns the plot type and the ticked statistics into a row key. A line with t-values and standard
// errors gives 8 + 1 + 4 = 13, whose row holds 32, 46, 0 and 66: the unticked p-values leave their
// place at 0. The matrix ignores the ticks and gives 16.
void CRegCoefDlg::MapSelToPlot()
{
    int32_t nKey = 0;
    if (m_nPlotType == 0)
        nKey = 8 + (m_bTValues ? 1 : 0) + (m_bPValues ? 2 : 0) + (m_bStdError ? 4 : 0);
    else if (m_nPlotType == 1)
        nKey = 16;
    else
        VCHECK_EXPR(false, "FALSE", "CRegCoefDlg::MapSelToPlots");
    m_plotUtil.SetPlotsFromSelTable(nKey);
}

// Settles the plot from the members alone, with no control read or written, so it needs Initialize
// but not OnInitDialog.
int CRegCoefDlg::PrepareSelection()
{
    m_nRequestId = 0;
    InitSelTable();
    MapSelToPlot();
    return 0;
}

void CRegCoefDlg::CreateControls()
{
    MakeYControls();
    for (int32_t id :
         {IDC_RC_PLOT_BOX, IDC_RC_WEIGHTED, IDC_RC_RAW, IDC_RC_STAT_BOX, IDC_RC_COEF_LABEL, IDC_RC_TVALUES,
          IDC_RC_PVALUES, IDC_RC_STDERR, IDC_RC_TYPE_BOX, IDC_RC_LINE, IDC_RC_MATRIX, IDC_RC_YVAR_BOX,
          IDC_RC_COMP_BOX, IDC_RC_COMPONENTS, IDC_RC_UPDOWN, IDC_RC_ALL})
        Make(id);
}

// Moves the members to the controls, or back when bSave is true. The order of the radio ids gives
// the plot type: 0 for the line, 1 for the matrix.
void CRegCoefDlg::ExchangeData(bool bSave)
{
    Exchange(bSave, {Text(IDC_RC_COMPONENTS, m_sComponents), Check(IDC_RC_TVALUES, m_bTValues),
                     Check(IDC_RC_PVALUES, m_bPValues), Check(IDC_RC_STDERR, m_bStdError),
                     Text(IDC_REG_YVAR, m_sYVarNo), Label(IDC_RC_COMP_BOX, m_sCompCaption),
                     Radio({IDC_RC_LINE, IDC_RC_MATRIX}, m_nPlotType)});
    // The weighting buttons are shown but not read back; m_bWeighted changes in OnCommand, which
    // must therefore set it itself.
    if (bSave)
        return;
    Controls().SetCheck(0, IDC_RC_WEIGHTED, m_bWeighted ? 1 : 0);
    Controls().SetCheck(0, IDC_RC_RAW, m_bWeighted ? 0 : 1);
}

// A matrix takes one component, a line takes a set. Going to the matrix cuts the field down to its
// first member and offers the up-down control; going to the line writes m_sComponents into the
// field and offers the "all" button. Neither button shows when the result has no components.
void CRegCoefDlg::SetComponentMode(bool bMatrix)
{
    CControlSupport& c = Controls();
    m_bSingleMode = bMatrix;
    if (bMatrix)
        c.SetText(0, IDC_RC_COMPONENTS, CPlotUtil::FirstMemberOr0(c.GetText(0, IDC_RC_COMPONENTS)));
    else
        c.SetText(0, IDC_RC_COMPONENTS, m_sComponents);
    c.Show(0, IDC_RC_ALL, !bMatrix && HasPCs());
    c.Show(0, IDC_RC_UPDOWN, bMatrix && HasPCs());
}

// Order matters: the component field is put into its new form first, then the controls are read,
// and only then is the key built, since MapSelToPlot works from the members and not from bLine.
void CRegCoefDlg::OnPlotType(bool bLine)
{
    SetComponentMode(!bLine);
    TakeControls();
    MapSelToPlot();
    // A matrix shows every Y variable and no statistics; the ticks stay for a later Line.
    for (int32_t id :
         {IDC_REG_YVAR, IDC_REG_YLIST, IDC_RC_YVAR_BOX, IDC_RC_TVALUES, IDC_RC_PVALUES, IDC_RC_STDERR})
        Controls().Enable(0, id, bLine);
    RedrawPreview();
}

// Fits the dialog to the result type: MLR keeps the statistics but loses components and weighting,
// a response surface loses all three, and PLS and PCR lose only the statistics. OnPlotType merely
// enables or disables the statistics boxes, so those hidden here stay hidden when the user changes
// the plot type.
void CRegCoefDlg::Reformat()
{
    CControlSupport& c = Controls();
    const auto hide = [&c](std::initializer_list<int32_t> ids) {
        for (int32_t id : ids)
            c.Show(0, id, false);
    };
    switch (m_nFTC) {
    case FTC_RES_MLR:
        hide({IDC_RC_COMP_BOX, IDC_RC_COMPONENTS, IDC_RC_ALL, IDC_RC_UPDOWN});
        for (int32_t id : {IDC_RC_WEIGHTED, IDC_RC_RAW, IDC_RC_PLOT_BOX})
            c.Enable(0, id, false);
        break;
    case FTC_RES_RESPONSE_SURFACE:
        hide({IDC_RC_STAT_BOX, IDC_RC_COEF_LABEL, IDC_RC_TVALUES, IDC_RC_PVALUES, IDC_RC_STDERR,
              IDC_RC_COMP_BOX, IDC_RC_COMPONENTS, IDC_RC_ALL, IDC_RC_UPDOWN});
        for (int32_t id : {IDC_RC_WEIGHTED, IDC_RC_RAW, IDC_RC_PLOT_BOX})
            c.Enable(0, id, false);
        break;
    case FTC_RES_PLS1:
    case FTC_RES_PLS2:
    case FTC_RES_PCR:
        hide({IDC_RC_STAT_BOX, IDC_RC_COEF_LABEL, IDC_RC_TVALUES, IDC_RC_PVALUES, IDC_RC_STDERR});
        break;
    default:
        VCHECK_EXPR(false, "FALSE", "CRegCoefDlg::OnInitDialog - bad result file type");
        break;
    }
    Focus(IDC_REG_YVAR);
}

void CRegCoefDlg::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    InitYControls();
    Controls().SetRange(0, IDC_RC_COMPONENTS, m_nFirstPC, m_nLastPC);
    InitSelTable();
    MapSelToPlot();
    if (m_nPlotType == 0 || m_nPlotType == 1)
        OnPlotType(m_nPlotType == 0);
    else
        VCHECK_EXPR(false, "FALSE", "CRegCoefDlg::OnInitDialog");
    // Follows OnPlotType, which may show component controls that the result type has to hide
    // again.
    Reformat();
    // A record marked unweighted forces the raw choice and locks both buttons. The buttons are set
    // again below because m_bWeighted may just have changed.
    if (m_bUnweighted) {
        m_bWeighted = false;
        Controls().Enable(0, IDC_RC_WEIGHTED, false);
        Controls().Enable(0, IDC_RC_RAW, false);
    }
    Controls().SetCheck(0, IDC_RC_WEIGHTED, m_bWeighted ? 1 : 0);
    Controls().SetCheck(0, IDC_RC_RAW, m_bWeighted ? 0 : 1);
}

void CRegCoefDlg::OnCommand(int32_t nId)
{
    switch (nId) {
    case IDC_RC_LINE:
    case IDC_RC_MATRIX:
        OnPlotType(nId == IDC_RC_LINE);
        break;
    case IDC_RC_TVALUES:
    case IDC_RC_PVALUES:
    case IDC_RC_STDERR:
        TakeControls();
        MapSelToPlot();
        RedrawPreview();
        break;
    case IDC_RC_WEIGHTED:
    case IDC_RC_RAW:
        // Set before the controls are read, as ExchangeData does not take this choice from the
        // buttons; ShowMembers then ticks one button and clears the other.
        m_bWeighted = nId == IDC_RC_WEIGHTED;
        TakeControls();
        ShowMembers();
        break;
    case IDC_RC_ALL:
        // Only the field's text changes here; m_sComponents follows when the controls are next
        // read. With a matrix the click does nothing, since one component is all it can take.
        if (!m_bSingleMode)
            Controls().SetText(0, IDC_RC_COMPONENTS, m_AllPCs.GetIntervalString(-1));
        break;
    default:
        CYVarPlotDlg::OnCommand(nId);
        break;
    }
}

// A matrix's single number is checked as a number, a line's text as a set against the components
// in m_AllPCs. Zero means the check failed, as OnOK relies on.
int CRegCoefDlg::CheckComponents()
{
    return m_bSingleMode ? CheckNum(IDC_RC_COMPONENTS) : CheckSetEdit(IDC_RC_COMPONENTS, m_AllPCs);
}

int CRegCoefDlg::PerformCheck(int32_t nId)
{
    if (nId == IDC_REG_YVAR)
        return CheckYVar("CRegOviewDlg::ActionKillFocusVariables - combo box error");
    if (nId == IDC_RC_COMPONENTS)
        return CheckComponents();
    return UnknownControl("CRegCoefDlg", nId);
}

// The controls are read first because the later steps use the members. Each failed check returns
// false before the key is built, so Confirm is reached only with a choice that passed them all.
bool CRegCoefDlg::OnOK()
{
    m_nRequestId = 0;
    TakeControls();
    if (!NumsValid({IDC_REG_YVAR}))
        return false;
    // Without components the text is the "0" set by Initialize, not a number the user picked, so
    // the field's own check is left out.
    if (HasPCs() && !CheckComponents())
        return false;
    if (!SomeChosen(m_sComponents, "component", IDC_RC_COMPONENTS))
        return false;
    MapSelToPlot();
    return Confirm();
}

// ---- Three-way Regression Coefficients ---------------------------------------------------------

CRegCoefDlg3D::CRegCoefDlg3D() : CPlotPageModel(14058, "Regression Coefficients") {}

void CRegCoefDlg3D::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                               int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const auto* r = RecordAs<CSelRegCoefPlot3D>(pRecord, "CRegCoefDlg3D::Initialize");
    if (!r)
        return;
    m_nFirstPC = r->GetFirstComp();
    // The record gives a first number and a count, so the last is inclusive: first 1 with 5
    // components gives 1 + 5 - 1 = 5.
    m_nLastPC = r->GetFirstComp() + r->GetNumComp() - 1;
    m_nOptimalPC = r->GetSuggestedPC();
    m_CompSet = r->GetCompSet();
    m_nFirstYVar = r->GetFirstYVar();
    m_nLastYVar = r->GetLastYVar();
    m_YNames = r->GetYVarNames();
    m_nFirstPriX = r->GetFirstPriXVar();
    m_nLastPriX = r->GetLastPriXVar();
    m_PriXNames = r->GetPriXVarNames();
    m_nFirstSecX = r->GetFirstSecXVar();
    m_nLastSecX = r->GetLastSecXVar();
    m_SecXNames = r->GetSecXVarNames();
    m_nPlotType = r->GetPlotKind();
    m_bWeighted = r->GetWeighted();
    m_sCompCaption = ComponentsCaption(m_nOptimalPC);
    m_sComponents = dep.GetComponents();
    if (!r->GetComp().empty())
        m_sComponents = r->GetComp();
    CPlotUtil::EnsureNonEmpty(m_sComponents, 1);
    m_sYVar = dep.GetYVariables();
    CPlotUtil::FirstInRange(m_sYVar, 1);
    m_sPriXVar = dep.GetXVariables();
    CPlotUtil::FirstInRange(m_sPriXVar, 1);
    // Unlike the Y and primary variables, the secondary one is not taken from the saved options
    // and starts at 1 each time.
    m_sSecXVar = "1";
    if (m_pResData && !m_pResData->HasComponents())
        m_sComponents = "0";
    m_bUnweighted = r->GetUnweighted();
    // The line opens along the primary variables, the matrix on its first slice.
    m_nLineXVars = 0;
    m_nSlice = 0;
    // Line and matrix plot one component.
    m_sComponents = CPlotUtil::FirstMemberOr0(m_sComponents);
}

void CRegCoefDlg3D::TakeOver(IPlotSelRecord& record)
{
    auto* r = RecordAs<CSelRegCoefPlot3D>(record, "CSelRegCoefPlot3D::SetPlotSel");
    if (!r)
        return;
    SRegCoefDlg3D d;
    d.out = Outcome();
    d.sComponents = m_sComponents;
    d.sYVar = m_sYVar;
    d.sPriXVar = m_sPriXVar;
    d.sSecXVar = m_sSecXVar;
    d.nPlotType = m_nPlotType;
    d.nLineXVars = m_nLineXVars;
    // The slice travels as the matrix pair: 0 is primary by secondary, 1 primary by Y, 2 secondary
    // by Y.
    d.nMatrixPair = m_nSlice;
    d.bWeighted = m_bWeighted;
    r->SetPlotSel(d);
}

void CRegCoefDlg3D::SetResDepOpt(CResDepOpt& dep)
{
    SetResDepYAndComponents(dep, m_sYVar, m_sComponents);
}

void CRegCoefDlg3D::InitSelTable()
{
    AddSelRows({{0, PV_SINGLE, 0, 0, 0, 0}, {8, PV_SINGLE, 32, 0, 0, 0}, {16, PV_SINGLE, 33, 0, 0, 0}});
}

// There are no statistics here, so the plot type alone decides between 8 for the line and 16 for
// the matrix. The line's direction and the slice do not affect the key; they reach the record
// through TakeOver.
void CRegCoefDlg3D::MapSelToPlot()
{
    int32_t nKey = 0;
    if (m_nPlotType == 0)
        nKey = 8;
    else if (m_nPlotType == 1)
        nKey = 16;
    else
        VCHECK_EXPR(false, "FALSE", "CRegCoefDlg3D::MapSelToPlots");
    m_plotUtil.SetPlotsFromSelTable(nKey);
}

void CRegCoefDlg3D::CreateControls()
{
    for (int32_t id :
         {IDC_RC3_WEIGHTED,  IDC_RC3_RAW,        IDC_RC3_PLOT_BOX, IDC_RC3_LINE,    IDC_RC3_MATRIX,
          IDC_RC3_XVARS_BOX, IDC_RC3_LINE_PRI,   IDC_RC3_LINE_SEC, IDC_RC3_PRI_SEC, IDC_RC3_PRI_Y,
          IDC_RC3_SEC_Y,     IDC_RC3_Y_BOX,      IDC_RC3_YVAR,     IDC_RC3_YLIST,   IDC_RC3_PRI_BOX,
          IDC_RC3_PRIX,      IDC_RC3_PRILIST,    IDC_RC3_SEC_BOX,  IDC_RC3_SECX,    IDC_RC3_SECLIST,
          IDC_RC3_COMP_BOX,  IDC_RC3_COMPONENTS, IDC_RC3_UPDOWN,   IDC_RC3_ALL})
        Make(id);
}

void CRegCoefDlg3D::ExchangeData(bool bSave)
{
    Exchange(bSave,
             {Text(IDC_RC3_COMPONENTS, m_sComponents), Text(IDC_RC3_YVAR, m_sYVar),
              Text(IDC_RC3_PRIX, m_sPriXVar), Text(IDC_RC3_SECX, m_sSecXVar),
              Label(IDC_RC3_COMP_BOX, m_sCompCaption), Radio({IDC_RC3_LINE, IDC_RC3_MATRIX}, m_nPlotType)});
    if (bSave) {
        // Reading one button is enough, as the line runs along either the primary or the secondary
        // variables.
        m_nLineXVars = Controls().GetCheck(0, IDC_RC3_LINE_SEC) ? 1 : 0;
        return;
    }
    // The slice is the dialog's own: its buttons are shown, never read.
    Exchange(false, {Radio({IDC_RC3_LINE_PRI, IDC_RC3_LINE_SEC}, m_nLineXVars),
                     Radio({IDC_RC3_PRI_SEC, IDC_RC3_PRI_Y, IDC_RC3_SEC_Y}, m_nSlice)});
    Controls().SetCheck(0, IDC_RC3_WEIGHTED, m_bWeighted ? 1 : 0);
    Controls().SetCheck(0, IDC_RC3_RAW, m_bWeighted ? 0 : 1);
}

void CRegCoefDlg3D::ShowGroups(bool bY, bool bPri, bool bSec)
{
    for (int32_t id : {IDC_RC3_Y_BOX, IDC_RC3_YVAR, IDC_RC3_YLIST})
        Controls().Show(0, id, bY);
    for (int32_t id : {IDC_RC3_PRI_BOX, IDC_RC3_PRIX, IDC_RC3_PRILIST})
        Controls().Show(0, id, bPri);
    for (int32_t id : {IDC_RC3_SEC_BOX, IDC_RC3_SECX, IDC_RC3_SECLIST})
        Controls().Show(0, id, bSec);
}

// Unlike the other dialog, both plot types take a single component, so the "all" button is hidden
// in either case. The line shows the two direction buttons, the matrix the three slice buttons.
void CRegCoefDlg3D::OnPlotType(bool bLine)
{
    CControlSupport& c = Controls();
    // One component either way: the field keeps the first of its text.
    c.SetText(0, IDC_RC3_COMPONENTS, CPlotUtil::FirstMemberOr0(c.GetText(0, IDC_RC3_COMPONENTS)));
    c.Show(0, IDC_RC3_ALL, false);
    c.Show(0, IDC_RC3_UPDOWN, m_pResData == nullptr || m_pResData->HasComponents());
    TakeControls();
    MapSelToPlot();
    ShowGroups(true, false, false);
    c.Show(0, IDC_RC3_LINE_PRI, bLine);
    c.Show(0, IDC_RC3_LINE_SEC, bLine);
    for (int32_t id : {IDC_RC3_PRI_SEC, IDC_RC3_PRI_Y, IDC_RC3_SEC_Y})
        c.Show(0, id, !bLine);
    RedrawPreview();
}

// A slice spans two of the three variable kinds, so the group left visible is the third, whose
// number has to be fixed. Slice 1, primary by Y, thus leaves the secondary variable to choose.
void CRegCoefDlg3D::OnSlice(int32_t nSlice)
{
    m_nSlice = nSlice;
    if (nSlice == 0)
        ShowGroups(true, false, false);
    else if (nSlice == 1)
        ShowGroups(false, false, true);
    else
        ShowGroups(false, true, false);
}

// Pairs an edit field with its name list and the number of the list's first entry. Any id other
// than the Y or primary field yields the secondary one, so callers must filter ids first, as
// PerformCheck does.
CRegCoefDlg3D::SPicker CRegCoefDlg3D::Picker(int32_t nEdit) const
{
    if (nEdit == IDC_RC3_YVAR)
        return {IDC_RC3_YVAR, IDC_RC3_YLIST, m_nFirstYVar};
    if (nEdit == IDC_RC3_PRIX)
        return {IDC_RC3_PRIX, IDC_RC3_PRILIST, m_nFirstPriX};
    return {IDC_RC3_SECX, IDC_RC3_SECLIST, m_nFirstSecX};
}

void CRegCoefDlg3D::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    CControlSupport& c = Controls();
    CPlotUtil::InitVarNameList(c, 0, IDC_RC3_YLIST, m_nFirstYVar, m_YNames, m_sYVar, CSet());
    CPlotUtil::InitVarNameList(c, 0, IDC_RC3_PRILIST, m_nFirstPriX, m_PriXNames, m_sPriXVar, CSet());
    CPlotUtil::InitVarNameList(c, 0, IDC_RC3_SECLIST, m_nFirstSecX, m_SecXNames, m_sSecXVar, CSet());
    c.SetRange(0, IDC_RC3_YVAR, m_nFirstYVar, m_nLastYVar);
    c.SetRange(0, IDC_RC3_PRIX, m_nFirstPriX, m_nLastPriX);
    c.SetRange(0, IDC_RC3_SECX, m_nFirstSecX, m_nLastSecX);
    c.SetRange(0, IDC_RC3_COMPONENTS, m_nFirstPC, m_nLastPC);
    InitSelTable();
    MapSelToPlot();
    if (m_nPlotType == 0 || m_nPlotType == 1)
        OnPlotType(m_nPlotType == 0);
    else
        VCHECK_EXPR(false, "FALSE", "CRegCoefDlg3D::OnInitDialog");
    // Follows OnPlotType, which shows the Y group for either type, so the slice has the last word
    // on the visible group.
    OnSlice(m_nSlice);
    // Reading the controls in OnPlotType may have set this from the buttons; the line is put back
    // to the primary variables before ShowMembers displays it.
    m_nLineXVars = 0;
    if (m_bUnweighted) {
        m_bWeighted = false;
        c.Enable(0, IDC_RC3_WEIGHTED, false);
        c.Enable(0, IDC_RC3_RAW, false);
    }
    ShowMembers();
}

void CRegCoefDlg3D::OnCommand(int32_t nId)
{
    switch (nId) {
    case IDC_RC3_LINE:
    case IDC_RC3_MATRIX:
        OnPlotType(nId == IDC_RC3_LINE);
        break;
    case IDC_RC3_PRI_SEC:
    case IDC_RC3_PRI_Y:
    case IDC_RC3_SEC_Y:
        // The slice is the button's distance from the first one, so the three ids must stay
        // consecutive and in this order.
        OnSlice(nId - IDC_RC3_PRI_SEC);
        break;
    case IDC_RC3_LINE_PRI:
    case IDC_RC3_LINE_SEC:
        m_nLineXVars = nId == IDC_RC3_LINE_SEC ? 1 : 0;
        break;
    case IDC_RC3_WEIGHTED:
    case IDC_RC3_RAW:
        m_bWeighted = nId == IDC_RC3_WEIGHTED;
        TakeControls();
        ShowMembers();
        break;
    case IDC_RC3_ALL:
        Controls().SetText(0, IDC_RC3_COMPONENTS, m_CompSet.GetIntervalString(-1));
        break;
    case IDC_RC3_YLIST:
        ListToEdit(nId, IDC_RC3_YVAR, m_nFirstYVar);
        break;
    case IDC_RC3_PRILIST:
        ListToEdit(nId, IDC_RC3_PRIX, m_nFirstPriX);
        break;
    case IDC_RC3_SECLIST:
        ListToEdit(nId, IDC_RC3_SECX, m_nFirstSecX);
        break;
    default:
        break;
    }
}

int CRegCoefDlg3D::PerformCheck(int32_t nId)
{
    if (nId == IDC_RC3_YVAR || nId == IDC_RC3_PRIX || nId == IDC_RC3_SECX) {
        const SPicker p = Picker(nId);
        return CheckNumWithList(p.nEdit, p.nList, p.nFirst,
                                "CRegCoefDlg3D::ActionKillFocusVariables - combo box error");
    }
    if (nId == IDC_RC3_COMPONENTS)
        return CheckNum(nId);
    return UnknownControl("CRegCoefDlg3D", nId);
}

// All three variable numbers are checked, including those whose group is hidden at the moment,
// since TakeOver passes on every one of them.
bool CRegCoefDlg3D::OnOK()
{
    m_nRequestId = 0;
    TakeControls();
    if (!NumsValid({IDC_RC3_YVAR, IDC_RC3_PRIX, IDC_RC3_SECX, IDC_RC3_COMPONENTS}))
        return false;
    if (!SomeChosen(m_sComponents, "component", IDC_RC3_COMPONENTS))
        return false;
    MapSelToPlot();
    return Confirm();
}
