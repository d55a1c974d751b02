/*
 * Holds the behaviour of the regression plot dialogs, from overview and coefficients to
 * predictions and outliers. Each class follows one cycle: Initialize copies the record and options
 * into members, InitSelTable registers pane layouts under integer keys, MapSelToPlot turns the
 * current choices into such a key, and OnOK validates the edits before Confirm. ExchangeData
 * carries values between controls and members in either direction, so code that decides from
 * members has to call TakeControls first and ShowMembers after changing them. TakeOver then hands
 * the choices to the record, while the option setters write the parts that the options hold.
 */
#include "plotdlgs/RegressionDlgs.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "platform/UserHooks.h"
#include "plotdlgs/PageOptions.h"
#include "plotselect/SelDesigned.h"
#include "plotselect/SelOverviews.h"
#include "plotselect/SelRegression.h"
#include "plotting/ResDepOpt.h"
#include "results/ResData.h"
#include "store/SubOpt.h"

#include <algorithm>

namespace {

// Builds the tag for a failed check on an unexpected control: class "CPvsMDlg" and id 7 give
// "CPvsMDlg::OnPerformAction(7)".
std::string PerformTag(const char* sClass, int32_t nId)
{
    return std::string(sClass) + "::OnPerformAction(" + NumText(nId) + ")";
}

/// The members of a set text in ascending order; none for a text that is no set.
std::vector<int32_t> Members(const std::string& s)
{
    std::vector<int32_t> out;
    // The text is tested before a CSet is built from it, so callers can pass whatever stands in an
    // edit and need only handle an empty result.
    if (!CSet::IsValid(std::string_view(s)))
        return out;
    const CSet set(s);
    SETPOS pos = set.GetHeadPosition();
    // GetNext moves pos on by itself; the loop is bounded by the size of the set, not by the
    // position.
    for (int32_t i = 0; i < set.GetSize(); ++i)
        out.push_back(set.GetNext(pos));
    return out;
}

/// The first member of a set text, 0 when it has none.
std::string FirstMemberOr0(const std::string& s)
{
    // Members come in ascending order, so "first" means the lowest: a set of 5, 2 and 9 gives "2".
    // An ill-formed text gives "0", as an empty set does.
    const std::vector<int32_t> m = Members(s);
    return NumText(m.empty() ? 0 : m.front());
}

// Going through a CSet drops order and repeats: 4, 1, 4 becomes the set of 1 and 4. Callers that
// need a fixed count must test for repeats beforehand.
std::string IntervalOf(const std::vector<int32_t>& numbers)
{
    CSet set;
    for (int32_t n : numbers)
        set.Add(n);
    return set.GetIntervalString(-1);
}

} // namespace

std::string ComponentsCaption(int32_t nSuggested)
{
    if (nSuggested > 0)
        return "Components (Suggested no. is " + NumText(nSuggested) + ")";
    return "Components (No PC is validated)";
}

// ---- Y variable -----------------------------------------------------------------------------------

void CYVarPlotDlg::MakeYControls()
{
    Make(IDC_REG_YVAR);
    Make(IDC_REG_YLIST);
}

void CYVarPlotDlg::InitYControls()
{
    // Uses the names, the first number and m_sYVarNo, so Initialize must have filled them before a
    // dialog calls this from OnInitDialog.
    CPlotUtil::InitVarNameList(Controls(), 0, IDC_REG_YLIST, m_nFirstYVar, m_YNames, m_sYVarNo, CSet());
    Controls().SetRange(0, IDC_REG_YVAR, m_nFirstYVar, m_nLastYVar);
}

int CYVarPlotDlg::CheckYVar(const char* sTag)
{
    if (!ValidateNum(IDC_REG_YVAR)) {
        Focus(IDC_REG_YVAR);
        return 0;
    }
    // The member takes the text only after it has passed the range check; a refused text has
    // already returned with the focus back on the edit.
    TakeControls();
    // List entries start at the first Y variable, so number 7 with a first number of 5 is index 2.
    // An index outside the list fails the check and leaves the selection as it is.
    const int32_t nIndex = LeadingNumber(Controls().GetText(0, IDC_REG_YVAR)) - m_nFirstYVar;
    if (VCHECK_EXPR(nIndex >= 0 && nIndex < Controls().GetItemCount(0, IDC_REG_YLIST), "(nErr != CB_ERR)",
                    sTag))
        Controls().SetCurSel(0, IDC_REG_YLIST, nIndex);
    return 1;
}

void CYVarPlotDlg::OnCommand(int32_t nId)
{
    // Other ids are ignored, so derived dialogs can pass on whatever they do not handle
    // themselves.
    if (nId != IDC_REG_YLIST)
        return;
    const int32_t n = Controls().GetCurSel(0, IDC_REG_YLIST);
    // A negative index means that no entry is selected. Member and edit both get the number, so a
    // later TakeControls reads the same value back.
    if (n >= 0) {
        m_sYVarNo = NumText(m_nFirstYVar + n);
        Controls().SetText(0, IDC_REG_YVAR, m_sYVarNo);
    }
}

// ---- Regression Overview ----------------------------------------------------------------------

CRegOviewDlg::CRegOviewDlg(bool b3D) : CYVarPlotDlg(b3D ? 14052 : 14028, "Regression Overview"), m_b3D(b3D) {}

// The static local gives one flag to all objects of this class, apart from the flags of the other
// dialogs, which use the same pattern.
bool& CRegOviewDlg::BusyFlag()
{
    static bool s_bBusy = false;
    return s_bBusy;
}

void CRegOviewDlg::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                              int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    // The two record types are cast separately but offer getters of the same names, so one generic
    // lambda reads either of them. A getter added here must exist in both.
    const auto take = [&](const auto& r) {
        m_nFirstPC = r.GetFirstPC();
        m_nLastPC = r.GetLastPC();
        m_PCSet = r.GetPCSet();
        m_nOptimalPC = r.GetSuggestedPC();
        m_nFirstYVar = r.GetFirstYVar();
        m_nLastYVar = r.GetLastYVar();
        m_YVarSet = r.GetYVarSet();
        m_YNames = r.GetYVarNames();
        m_sVector1 = r.GetScoresPC1();
        m_sVector2 = r.GetScoresPC2();
        m_sPvsM = r.GetPvsMPC();
        m_bSpectra = r.GetSpectra();
        m_bBiPlot = r.IsBiPlotDialog();
        m_bRegCoef = r.GetShowRegCoef();
        m_bWeighted = r.GetWeighted();
    };
    // The flag given to the constructor fixes which record type is accepted. A record of the other
    // type is reported and the members keep their defaults.
    if (m_b3D) {
        const auto* r = dynamic_cast<const CSelRegOviewPlot3D*>(pRecord);
        if (!VCHECK_EXPR(r != nullptr, "pSel", "CRegOviewDlg3D::Initialize"))
            return;
        take(*r);
        m_bLoadWeights = true;
    } else {
        const auto* r = dynamic_cast<const CSelRegOviewPlot*>(pRecord);
        if (!VCHECK_EXPR(r != nullptr, "pSel", "CRegOviewDlg::Initialize"))
            return;
        take(*r);
        m_bLoadWeights = false;
    }
    m_sCompCaption = ComponentsCaption(m_nOptimalPC);
    // The option can only switch this flag on; nothing here clears it. It adds 1 to the key in
    // MapSelToPlot.
    if (opt.Get_bYVariables())
        m_bYVariables = true;
    m_sYVarNo = dep.GetYVariables();
    CPlotUtil::FirstInRange(m_sYVarNo, 1);
}

void CRegOviewDlg::TakeOver(IPlotSelRecord& record)
{
    if (m_b3D) {
        auto* r = dynamic_cast<CSelRegOviewPlot3D*>(&record);
        if (!VCHECK_EXPR(r != nullptr, "pSel", "CSelRegOviewPlot3D::SetPlotSel"))
            return;
        // The bi-plot flag is read before SetPlotSel and set again afterwards, so the record ends
        // up with its old value whatever that call does to it.
        const bool bBi = r->IsBiPlotDialog();
        r->SetPlotSel(SRegOviewDlg3D{Outcome(), m_nXVarMode, m_sYVarNo, m_sVector1, m_sVector2, m_sPvsM});
        r->SetBiPlotDialog(bBi);
        return;
    }
    auto* r = dynamic_cast<CSelRegOviewPlot*>(&record);
    if (!VCHECK_EXPR(r != nullptr, "pSel", "CSelRegOviewPlot::SetPlotSel"))
        return;
    const bool bBi = r->IsBiPlotDialog();
    r->SetPlotSel(SRegOviewDlg{Outcome(), m_sYVarNo, m_sVector1, m_sVector2, m_sPvsM});
    r->SetBiPlotDialog(bBi);
}

void CRegOviewDlg::SetSubOpt(CSubOpt& opt)
{
    CPlotUtil::SetSubOptCalVal(opt, true, true);
    // The member counts from 0 and the option from 1: primary X goes out as 1, secondary X as 2.
    if (m_b3D)
        opt.Set_nXVarMode(m_nXVarMode == 0 ? 1 : 2);
}

void CRegOviewDlg::SetResDepOpt(CResDepOpt& dep)
{
    // Only the Y variable goes to these options; the score vectors and the component for predicted
    // vs measured travel in the struct of TakeOver.
    CPlotUtil::SetResDepYVariables(dep, m_sYVarNo);
}

void CRegOviewDlg::InitSelTable()
{
    // The rows differ in the second pane only. Without spectra the Y-variable flag changes its
    // code from 6 to 8; with spectra, keys 2 and 3 both use 4, so the flag makes no difference.
    m_plotUtil.AddSelItem(0, PV_QUAD, 2, 6, 12013, 31);
    m_plotUtil.AddSelItem(1, PV_QUAD, 2, 8, 12013, 31);
    m_plotUtil.AddSelItem(2, PV_QUAD, 2, 4, 12013, 31);
    m_plotUtil.AddSelItem(3, PV_QUAD, 2, 4, 12013, 31);
}

void CRegOviewDlg::MapSelToPlot()
{
    // Spectra with Y variables gives 2 + 1 = 3. The four possible sums, 0 to 3, all have a row.
    m_plotUtil.SetPlotsFromSelTable((m_bSpectra ? 2 : 0) + (m_bYVariables ? 1 : 0));
}

void CRegOviewDlg::CreateControls()
{
    MakeYControls();
    for (int32_t id :
         {IDC_ROV_PANE1, IDC_ROV_PANE2, IDC_ROV_COMP_BOX, IDC_ROV_VEC1, IDC_ROV_VEC2, IDC_ROV_PVSM})
        Make(id);
    // The X-mode radios exist in the three-way dialog only. ExchangeData and this method must keep
    // the same condition, or controls would be used that were not made.
    if (m_b3D)
        for (int32_t id : {IDC_ROV_PRIMARY, IDC_ROV_SECONDARY})
            Make(id);
}

void CRegOviewDlg::ExchangeData(bool bSave)
{
    CControlSupport& c = Controls();
    // Saving reads back only the fields a user can change. The pane and components captions are
    // written in the other direction alone.
    if (bSave) {
        m_sYVarNo = c.GetText(0, IDC_REG_YVAR);
        m_sVector1 = c.GetText(0, IDC_ROV_VEC1);
        m_sVector2 = c.GetText(0, IDC_ROV_VEC2);
        m_sPvsM = c.GetText(0, IDC_ROV_PVSM);
        // One radio of the pair is enough to decide: anything but a checked "secondary" counts as
        // primary.
        if (m_b3D)
            m_nXVarMode = c.GetCheck(0, IDC_ROV_SECONDARY) ? 1 : 0;
        return;
    }
    c.SetText(0, IDC_REG_YVAR, m_sYVarNo);
    c.SetText(0, IDC_ROV_VEC1, m_sVector1);
    c.SetText(0, IDC_ROV_VEC2, m_sVector2);
    c.SetText(0, IDC_ROV_PVSM, m_sPvsM);
    c.SetText(0, IDC_ROV_COMP_BOX, m_sCompCaption);
    c.SetText(0, IDC_ROV_PANE1, m_sPane1);
    c.SetText(0, IDC_ROV_PANE2, m_sPane2);
    if (m_b3D) {
        c.SetCheck(0, IDC_ROV_PRIMARY, m_nXVarMode == 0 ? 1 : 0);
        c.SetCheck(0, IDC_ROV_SECONDARY, m_nXVarMode == 1 ? 1 : 0);
    }
}

void CRegOviewDlg::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    InitYControls();
    for (int32_t id : {IDC_ROV_VEC1, IDC_ROV_VEC2, IDC_ROV_PVSM})
        Controls().SetRange(0, id, m_nFirstPC, m_nLastPC);
    // The pane captions are worded here and not in Initialize, so they reach the controls only
    // through the ShowMembers call further down.
    m_sPane1 = m_bBiPlot ? "Bi-Plot" : "Scores";
    const char* sCoef = m_bWeighted ? "Regression Coefficients (BW)" : "Regression Coefficients (B)";
    // Regression coefficients take precedence in either dialog. Failing that, the three-way dialog
    // names loading weights without asking m_bLoadWeights, while the two-way one lets that flag
    // choose.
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
    // The X mode is not part of the table key, so the plots need no remapping; SetSubOpt and
    // TakeOver pass the mode on.
    if (nId == IDC_ROV_PRIMARY || nId == IDC_ROV_SECONDARY) {
        m_nXVarMode = nId == IDC_ROV_SECONDARY ? 1 : 0;
        return;
    }
    CYVarPlotDlg::OnCommand(nId);
}

int CRegOviewDlg::PerformCheck(int32_t nId)
{
    const char* sClass = m_b3D ? "CRegOviewDlg3D" : "CRegOviewDlg";
    if (nId == IDC_REG_YVAR)
        return CheckYVar(m_b3D ? "CRegOviewDlg3D::ActionKillFocusVariables - combo box error"
                               : "CRegOviewDlg::ActionKillFocusVariables - combo box error");
    // The three component edits share one rule, a single number in the range set by OnInitDialog.
    // 0 refuses the text after putting the focus back.
    if (nId == IDC_ROV_VEC1 || nId == IDC_ROV_VEC2 || nId == IDC_ROV_PVSM) {
        if (ValidateNum(nId))
            return 1;
        Focus(nId);
        return 0;
    }
    // An id that belongs to none of the edits is reported, yet 1 is returned, so it counts as
    // accepted.
    VCHECK_EXPR(false, "nId", PerformTag(sClass, nId).c_str());
    return 1;
}

bool CRegOviewDlg::OnOK()
{
    m_nRequestId = 0;
    TakeControls();
    // Stops at the first edit that fails, so the focus lands on the earliest one in this order and
    // the later ones are not examined.
    for (int32_t id : {IDC_REG_YVAR, IDC_ROV_VEC1, IDC_ROV_VEC2, IDC_ROV_PVSM})
        if (!ValidateNum(id)) {
            Focus(id);
            return false;
        }
    // Validation works on the controls, so they are read once more to keep the members equal to
    // the validated texts. No remapping is needed, because none of these edits enters the key.
    TakeControls();
    return Confirm();
}

// ---- Regression Coefficients --------------------------------------------------------------------

CRegCoefDlg::CRegCoefDlg() : CYVarPlotDlg(14017, "Regression Coefficients") {}

bool& CRegCoefDlg::BusyFlag()
{
    static bool s_bBusy = false;
    return s_bBusy;
}

// Also false when there is no result data at all. Initialize then sets the components to "0", and
// the All and up-down controls stay hidden.
bool CRegCoefDlg::HasPCs() const
{
    return m_pResData && m_pResData->HasComponents();
}

void CRegCoefDlg::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                             int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const auto* r = dynamic_cast<const CSelRegCoefPlot*>(pRecord);
    if (!VCHECK_EXPR(r != nullptr, "pSel", "CRegCoefDlg::Initialize"))
        return;
    m_nFirstPC = r->GetFirstPC();
    m_nLastPC = r->GetLastPC();
    // The suggested number comes as text in this record and has to be converted for the caption.
    m_nOptimalPC = LeadingNumber(r->GetSuggestedPC());
    m_AllPCs = r->GetPCSet();
    m_nFirstYVar = r->GetFirstYVar();
    m_nLastYVar = r->GetLastYVar();
    m_YVarSet = r->GetYVarSet();
    m_YNames = r->GetYVarNames();
    m_nPlotType = r->GetPlotChoice();
    m_bWeighted = r->GetWeighted();
    // Only MLR results read the three statistics flags. For other types they keep their default
    // false, so a line plot starts with key 8, the coefficients alone.
    if (m_nFTC == FTC_RES_MLR) {
        m_bTValues = r->GetTValues();
        m_bPValues = r->GetPValues();
        m_bStdError = r->GetStdError();
    }
    m_sCompCaption = ComponentsCaption(m_nOptimalPC);
    // The component text is settled in steps: the options' value, then the record's if it has one,
    // then a guaranteed entry. The "0" for results without components comes last because it must
    // replace all of these.
    m_sComponents = dep.GetComponents();
    if (!r->GetComponents().empty())
        m_sComponents = r->GetComponents();
    CPlotUtil::EnsureNonEmpty(m_sComponents, 1);
    m_sYVarNo = dep.GetYVariables();
    CPlotUtil::FirstInRange(m_sYVarNo, 1);
    if (!HasPCs())
        m_sComponents = "0";
    m_bUnweighted = r->GetUnweighted();
}

// Works from the members and does not look at the controls, so pending edits have to be taken over
// before this is called.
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
    // The check sits in the condition of the if, so a record of another type is reported and then
    // left unchanged.
    if (auto* r = dynamic_cast<CSelRegCoefPlot*>(&record);
        VCHECK_EXPR(r != nullptr, "pSel", "CSelRegCoefPlot::SetPlotSel"))
        r->SetPlotSel(Choice());
}

void CRegCoefDlg::SetResDepOpt(CResDepOpt& dep)
{
    SetResDepYAndComponents(dep, m_sYVarNo, m_sComponents);
}

void CRegCoefDlg::InitSelTable()
{
    // Both PrepareSelection and OnInitDialog call this on the same object; the flag keeps the
    // second call from adding every row again.
    if (m_bTableFilled)
        return;
    m_bTableFilled = true;
    // Keys 8 to 15 are 8 plus 1 for t-values, 2 for p-values and 4 for the standard error; 16 is
    // the matrix. In the four-pane rows each statistic keeps its place, 46 second, 65 third and 66
    // fourth, with 0 where one is not ticked. The two-pane rows put the single statistic second.
    m_plotUtil.AddSelItem(8, PV_SINGLE, 32, 0, 0, 0);
    m_plotUtil.AddSelItem(9, PV_DOUBLE, 32, 46, 0, 0);
    m_plotUtil.AddSelItem(10, PV_DOUBLE, 32, 65, 0, 0);
    m_plotUtil.AddSelItem(12, PV_DOUBLE, 32, 66, 0, 0);
    m_plotUtil.AddSelItem(11, PV_QUAD, 32, 46, 65, 0);
    m_plotUtil.AddSelItem(13, PV_QUAD, 32, 46, 0, 66);
    m_plotUtil.AddSelItem(14, PV_QUAD, 32, 0, 65, 66);
    m_plotUtil.AddSelItem(15, PV_QUAD, 32, 46, 65, 66);
    m_plotUtil.AddSelItem(16, PV_SINGLE, 33, 0, 0, 0);
}

void CRegCoefDlg::MapSelToPlot()
{
    // A line with t-values and standard error gives 8 + 1 + 4 = 13. A matrix gives 16 whatever is
    // ticked, so the ticks may stay set while it is shown. Other plot types leave 0, which has no
    // row.
    int32_t nKey = 0;
    if (m_nPlotType == 0)
        nKey = 8 + (m_bTValues ? 1 : 0) + (m_bPValues ? 2 : 0) + (m_bStdError ? 4 : 0);
    else if (m_nPlotType == 1)
        nKey = 16;
    else
        VCHECK_EXPR(false, "FALSE", "CRegCoefDlg::MapSelToPlots");
    m_plotUtil.SetPlotsFromSelTable(nKey);
}

// Maps the plots from the members alone, without reading a control, so it can follow Initialize
// directly when the dialog is not opened.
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

void CRegCoefDlg::ExchangeData(bool bSave)
{
    CControlSupport& c = Controls();
    if (bSave) {
        m_sComponents = c.GetText(0, IDC_RC_COMPONENTS);
        m_bTValues = c.GetCheck(0, IDC_RC_TVALUES) != 0;
        m_bPValues = c.GetCheck(0, IDC_RC_PVALUES) != 0;
        m_bStdError = c.GetCheck(0, IDC_RC_STDERR) != 0;
        m_sYVarNo = c.GetText(0, IDC_REG_YVAR);
        // If neither radio is checked, the plot type keeps its former value instead of falling
        // back to one of the two.
        if (c.GetCheck(0, IDC_RC_LINE))
            m_nPlotType = 0;
        else if (c.GetCheck(0, IDC_RC_MATRIX))
            m_nPlotType = 1;
        return;
    }
    c.SetText(0, IDC_RC_COMPONENTS, m_sComponents);
    c.SetCheck(0, IDC_RC_TVALUES, m_bTValues ? 1 : 0);
    c.SetCheck(0, IDC_RC_PVALUES, m_bPValues ? 1 : 0);
    c.SetCheck(0, IDC_RC_STDERR, m_bStdError ? 1 : 0);
    c.SetText(0, IDC_REG_YVAR, m_sYVarNo);
    c.SetText(0, IDC_RC_COMP_BOX, m_sCompCaption);
    c.SetCheck(0, IDC_RC_LINE, m_nPlotType == 0 ? 1 : 0);
    c.SetCheck(0, IDC_RC_MATRIX, m_nPlotType == 1 ? 1 : 0);
    // The weighting radios are only written here. OnCommand sets m_bWeighted from the clicked id,
    // so reading the controls leaves that choice alone.
    c.SetCheck(0, IDC_RC_WEIGHTED, m_bWeighted ? 1 : 0);
    c.SetCheck(0, IDC_RC_RAW, m_bWeighted ? 0 : 1);
}

void CRegCoefDlg::SetComponentMode(bool bMatrix)
{
    CControlSupport& c = Controls();
    // Remembered for later checks: in single mode CheckComponents expects one number instead of a
    // set, and OnCommand ignores the All button.
    m_bSingleMode = bMatrix;
    // A matrix takes one component, so the field is cut to its lowest member: components 2 and 5
    // become "2", and an ill-formed text becomes "0".
    if (bMatrix)
        c.SetText(0, IDC_RC_COMPONENTS, FirstMemberOr0(c.GetText(0, IDC_RC_COMPONENTS)));
    else
        c.SetText(0, IDC_RC_COMPONENTS, m_sComponents);
    // The All button belongs to a set and the up-down to a single number, so at most one of them
    // shows. Without components neither does.
    c.Show(0, IDC_RC_ALL, !bMatrix && HasPCs());
    c.Show(0, IDC_RC_UPDOWN, bMatrix && HasPCs());
}

void CRegCoefDlg::OnPlotType(bool bLine)
{
    // Has to precede TakeControls, which copies the component field into m_sComponents; the member
    // then holds the text that fits the new plot type.
    SetComponentMode(!bLine);
    TakeControls();
    MapSelToPlot();
    // A matrix shows every Y variable and no statistics; the ticks stay for a later Line.
    for (int32_t id :
         {IDC_REG_YVAR, IDC_REG_YLIST, IDC_RC_YVAR_BOX, IDC_RC_TVALUES, IDC_RC_PVALUES, IDC_RC_STDERR})
        Controls().Enable(0, id, bLine);
    RedrawPreview();
}

// Hides or disables what the result type does not use. In OnInitDialog it must follow OnPlotType,
// because that call sets the visibility and the enabled state of some of the same controls.
void CRegCoefDlg::Reformat()
{
    CControlSupport& c = Controls();
    const auto hide = [&c](std::initializer_list<int32_t> ids) {
        for (int32_t id : ids)
            c.Show(0, id, false);
    };
    switch (m_nFTC) {
    // MLR keeps its statistics but has no components to choose, and the weighting cannot be
    // changed.
    case FTC_RES_MLR:
        hide({IDC_RC_COMP_BOX, IDC_RC_COMPONENTS, IDC_RC_ALL, IDC_RC_UPDOWN});
        for (int32_t id : {IDC_RC_WEIGHTED, IDC_RC_RAW, IDC_RC_PLOT_BOX})
            c.Enable(0, id, false);
        break;
    // Response surface results lose both the statistics and the component controls, which leaves
    // the plot type and the Y variable to choose.
    case FTC_RES_RESPONSE_SURFACE:
        hide({IDC_RC_STAT_BOX, IDC_RC_COEF_LABEL, IDC_RC_TVALUES, IDC_RC_PVALUES, IDC_RC_STDERR,
              IDC_RC_COMP_BOX, IDC_RC_COMPONENTS, IDC_RC_ALL, IDC_RC_UPDOWN});
        for (int32_t id : {IDC_RC_WEIGHTED, IDC_RC_RAW, IDC_RC_PLOT_BOX})
            c.Enable(0, id, false);
        break;
    // The component models keep the component controls and the weighting choice; only the
    // statistics go.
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
    // OnPlotType brings the component field, the enabled state of the Y and statistics controls
    // and the preview in line with the type from the record. Other values are reported and this
    // step is left out.
    if (m_nPlotType == 0 || m_nPlotType == 1)
        OnPlotType(m_nPlotType == 0);
    else
        VCHECK_EXPR(false, "FALSE", "CRegCoefDlg::OnInitDialog");
    Reformat();
    // Unweighted results allow raw coefficients only, so the choice is forced and both radios are
    // locked.
    if (m_bUnweighted) {
        m_bWeighted = false;
        Controls().Enable(0, IDC_RC_WEIGHTED, false);
        Controls().Enable(0, IDC_RC_RAW, false);
    }
    // The radios were last written before m_bWeighted could be cleared above, so they are set
    // again here.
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
        // A statistics tick changes the key, so it has to be read into the members before the
        // plots are mapped and drawn again.
        TakeControls();
        MapSelToPlot();
        RedrawPreview();
        break;
    case IDC_RC_WEIGHTED:
    case IDC_RC_RAW:
        // TakeControls does not read this pair, so the new value survives it. Reading the other
        // fields first keeps ShowMembers from overwriting texts typed since the last exchange.
        m_bWeighted = nId == IDC_RC_WEIGHTED;
        TakeControls();
        ShowMembers();
        break;
    case IDC_RC_ALL:
        // In single mode the field may hold one number only, so the full set is not written into
        // it.
        if (!m_bSingleMode)
            Controls().SetText(0, IDC_RC_COMPONENTS, m_AllPCs.GetIntervalString(-1));
        break;
    default:
        CYVarPlotDlg::OnCommand(nId);
        break;
    }
}

int CRegCoefDlg::CheckComponents()
{
    // The mode left by the last OnPlotType decides the rule: a single number for a matrix, a
    // subset of the record's components for a line. 0 means refused, with the focus back on the
    // edit.
    const int n =
        m_bSingleMode ? ValidateNum(IDC_RC_COMPONENTS) : ValidateSetEdit(IDC_RC_COMPONENTS, m_AllPCs);
    if (n == 0)
        Focus(IDC_RC_COMPONENTS);
    return n;
}

int CRegCoefDlg::PerformCheck(int32_t nId)
{
    if (nId == IDC_REG_YVAR)
        return CheckYVar("CRegOviewDlg::ActionKillFocusVariables - combo box error");
    if (nId == IDC_RC_COMPONENTS)
        return CheckComponents();
    VCHECK_EXPR(false, "nId", PerformTag("CRegCoefDlg", nId).c_str());
    return 1;
}

bool CRegCoefDlg::OnOK()
{
    m_nRequestId = 0;
    TakeControls();
    if (!ValidateNum(IDC_REG_YVAR)) {
        Focus(IDC_REG_YVAR);
        return false;
    }
    // Without components the edit is hidden and its value is the "0" from Initialize, so there is
    // nothing for the user to correct.
    if (HasPCs() && !CheckComponents())
        return false;
    // Asked in either case, after the format check, so that an empty choice does not get as far as
    // Confirm.
    if (!SomeChosen(m_sComponents, "component", IDC_RC_COMPONENTS))
        return false;
    MapSelToPlot();
    return Confirm();
}

// ---- Three-way Regression Coefficients ---------------------------------------------------------

CRegCoefDlg3D::CRegCoefDlg3D() : CPlotPageModel(14058, "Regression Coefficients") {}

bool& CRegCoefDlg3D::BusyFlag()
{
    static bool s_bBusy = false;
    return s_bBusy;
}

void CRegCoefDlg3D::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                               int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const auto* r = dynamic_cast<const CSelRegCoefPlot3D*>(pRecord);
    if (!VCHECK_EXPR(r != nullptr, "pSel", "CRegCoefDlg3D::Initialize"))
        return;
    m_nFirstPC = r->GetFirstComp();
    // The record gives a start and a count, not an end: first 2 with 4 components gives 2 + 4 - 1
    // = 5.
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
    // As in the two-way dialog, components stored in the record win over those of the options when
    // there are any.
    if (!r->GetComp().empty())
        m_sComponents = r->GetComp();
    CPlotUtil::EnsureNonEmpty(m_sComponents, 1);
    m_sYVar = dep.GetYVariables();
    CPlotUtil::FirstInRange(m_sYVar, 1);
    m_sPriXVar = dep.GetXVariables();
    CPlotUtil::FirstInRange(m_sPriXVar, 1);
    // The options supply the Y and the primary X variable; the secondary X variable starts at 1.
    m_sSecXVar = "1";
    // This "0" survives the cut to one component below, since FirstMemberOr0 gives "0" both for a
    // set holding only 0 and for a text without members.
    if (m_pResData && !m_pResData->HasComponents())
        m_sComponents = "0";
    m_bUnweighted = r->GetUnweighted();
    // The line opens along the primary variables, the matrix on its first slice.
    m_nLineXVars = 0;
    m_nSlice = 0;
    // Line and matrix plot one component.
    m_sComponents = FirstMemberOr0(m_sComponents);
}

void CRegCoefDlg3D::TakeOver(IPlotSelRecord& record)
{
    auto* r = dynamic_cast<CSelRegCoefPlot3D*>(&record);
    if (!VCHECK_EXPR(r != nullptr, "pSel", "CSelRegCoefPlot3D::SetPlotSel"))
        return;
    SRegCoefDlg3D d;
    d.out = Outcome();
    d.sComponents = m_sComponents;
    d.sYVar = m_sYVar;
    d.sPriXVar = m_sPriXVar;
    d.sSecXVar = m_sSecXVar;
    d.nPlotType = m_nPlotType;
    d.nLineXVars = m_nLineXVars;
    // The slice number goes out under another name: 0 is primary by secondary, 1 primary by Y and
    // 2 secondary by Y, as the radios in ExchangeData show.
    d.nMatrixPair = m_nSlice;
    d.bWeighted = m_bWeighted;
    r->SetPlotSel(d);
}

void CRegCoefDlg3D::SetResDepOpt(CResDepOpt& dep)
{
    // Only the Y variable and the component go to these options; both X variables reach the record
    // through TakeOver.
    SetResDepYAndComponents(dep, m_sYVar, m_sComponents);
}

void CRegCoefDlg3D::InitSelTable()
{
    // Key 0 is the row that MapSelToPlot falls back to when the plot type is neither line nor
    // matrix: one pane with zero codes.
    m_plotUtil.AddSelItem(0, PV_SINGLE, 0, 0, 0, 0);
    m_plotUtil.AddSelItem(8, PV_SINGLE, 32, 0, 0, 0);
    m_plotUtil.AddSelItem(16, PV_SINGLE, 33, 0, 0, 0);
}

void CRegCoefDlg3D::MapSelToPlot()
{
    // Neither the slice nor the direction of the line enters the key; they travel as separate
    // fields in TakeOver.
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
    CControlSupport& c = Controls();
    if (bSave) {
        m_sComponents = c.GetText(0, IDC_RC3_COMPONENTS);
        m_sYVar = c.GetText(0, IDC_RC3_YVAR);
        m_sPriXVar = c.GetText(0, IDC_RC3_PRIX);
        m_sSecXVar = c.GetText(0, IDC_RC3_SECX);
        if (c.GetCheck(0, IDC_RC3_LINE))
            m_nPlotType = 0;
        else if (c.GetCheck(0, IDC_RC3_MATRIX))
            m_nPlotType = 1;
        // Only the direction of the line is read back. m_nSlice and m_bWeighted are set by the
        // click handlers, so a read of the controls does not touch them.
        m_nLineXVars = c.GetCheck(0, IDC_RC3_LINE_SEC) ? 1 : 0;
        return;
    }
    c.SetText(0, IDC_RC3_COMPONENTS, m_sComponents);
    c.SetText(0, IDC_RC3_YVAR, m_sYVar);
    c.SetText(0, IDC_RC3_PRIX, m_sPriXVar);
    c.SetText(0, IDC_RC3_SECX, m_sSecXVar);
    c.SetText(0, IDC_RC3_COMP_BOX, m_sCompCaption);
    c.SetCheck(0, IDC_RC3_LINE, m_nPlotType == 0 ? 1 : 0);
    c.SetCheck(0, IDC_RC3_MATRIX, m_nPlotType == 1 ? 1 : 0);
    c.SetCheck(0, IDC_RC3_LINE_PRI, m_nLineXVars == 0 ? 1 : 0);
    c.SetCheck(0, IDC_RC3_LINE_SEC, m_nLineXVars == 1 ? 1 : 0);
    c.SetCheck(0, IDC_RC3_PRI_SEC, m_nSlice == 0 ? 1 : 0);
    c.SetCheck(0, IDC_RC3_PRI_Y, m_nSlice == 1 ? 1 : 0);
    c.SetCheck(0, IDC_RC3_SEC_Y, m_nSlice == 2 ? 1 : 0);
    c.SetCheck(0, IDC_RC3_WEIGHTED, m_bWeighted ? 1 : 0);
    c.SetCheck(0, IDC_RC3_RAW, m_bWeighted ? 0 : 1);
}

// Box, edit and list of a variable form one group and are shown or hidden together.
void CRegCoefDlg3D::ShowGroups(bool bY, bool bPri, bool bSec)
{
    for (int32_t id : {IDC_RC3_Y_BOX, IDC_RC3_YVAR, IDC_RC3_YLIST})
        Controls().Show(0, id, bY);
    for (int32_t id : {IDC_RC3_PRI_BOX, IDC_RC3_PRIX, IDC_RC3_PRILIST})
        Controls().Show(0, id, bPri);
    for (int32_t id : {IDC_RC3_SEC_BOX, IDC_RC3_SECX, IDC_RC3_SECLIST})
        Controls().Show(0, id, bSec);
}

void CRegCoefDlg3D::OnPlotType(bool bLine)
{
    CControlSupport& c = Controls();
    // One component either way: the field keeps the first of its text.
    c.SetText(0, IDC_RC3_COMPONENTS, FirstMemberOr0(c.GetText(0, IDC_RC3_COMPONENTS)));
    c.Show(0, IDC_RC3_ALL, false);
    // The up-down stays when there is no result data; it is hidden only when the data says that it
    // has no components.
    c.Show(0, IDC_RC3_UPDOWN, m_pResData == nullptr || m_pResData->HasComponents());
    // Comes after the cut of the component text, so m_sComponents receives a single number, and
    // before the mapping, which needs the plot type from the radios.
    TakeControls();
    MapSelToPlot();
    ShowGroups(true, false, false);
    // Exactly one set of radios is visible: the two directions for a line, or the three slices for
    // a matrix.
    c.Show(0, IDC_RC3_LINE_PRI, bLine);
    c.Show(0, IDC_RC3_LINE_SEC, bLine);
    for (int32_t id : {IDC_RC3_PRI_SEC, IDC_RC3_PRI_Y, IDC_RC3_SEC_Y})
        c.Show(0, id, !bLine);
    RedrawPreview();
}

void CRegCoefDlg3D::OnSlice(int32_t nSlice)
{
    m_nSlice = nSlice;
    // The variable that the slice does not span needs a fixed number, so only its group shows: Y
    // for slice 0, secondary X for 1 and primary X for 2.
    if (nSlice == 0)
        ShowGroups(true, false, false);
    else if (nSlice == 1)
        ShowGroups(false, false, true);
    else
        ShowGroups(false, true, false);
}

void CRegCoefDlg3D::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    CControlSupport& c = Controls();
    CPlotUtil::InitVarNameList(c, 0, IDC_RC3_YLIST, m_nFirstYVar, m_YNames, m_sYVar, CSet());
    CPlotUtil::InitVarNameList(c, 0, IDC_RC3_PRILIST, m_nFirstPriX, m_PriXNames, m_sPriXVar, CSet());
    CPlotUtil::InitVarNameList(c, 0, IDC_RC3_SECLIST, m_nFirstSecX, m_SecXNames, m_sSecXVar, CSet());
    // Each edit gets the range of its own variable, which ValidateNum then applies in
    // CheckVariable and OnOK.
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
    // Must follow OnPlotType, which shows the Y group regardless of the slice.
    OnSlice(m_nSlice);
    m_nLineXVars = 0;
    // Unweighted results force the raw choice and lock both radios; the ShowMembers call at the
    // end puts the changed members on the controls.
    if (m_bUnweighted) {
        m_bWeighted = false;
        c.Enable(0, IDC_RC3_WEIGHTED, false);
        c.Enable(0, IDC_RC3_RAW, false);
    }
    ShowMembers();
}

void CRegCoefDlg3D::OnCommand(int32_t nId)
{
    CControlSupport& c = Controls();
    switch (nId) {
    case IDC_RC3_LINE:
    case IDC_RC3_MATRIX:
        OnPlotType(nId == IDC_RC3_LINE);
        break;
    case IDC_RC3_PRI_SEC:
    case IDC_RC3_PRI_Y:
    case IDC_RC3_SEC_Y:
        // Relies on the three radio ids being consecutive in this order, since their distance from
        // the first one is the slice number.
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
        c.SetText(0, IDC_RC3_COMPONENTS, m_CompSet.GetIntervalString(-1));
        break;
    // The three lists work alike: a negative index is no selection, otherwise the number is the
    // index plus the first variable. With a first primary X of 10, index 3 writes 13. Only the
    // edit changes; the member follows at the next TakeControls.
    case IDC_RC3_YLIST:
        if (c.GetCurSel(0, nId) >= 0)
            c.SetText(0, IDC_RC3_YVAR, NumText(m_nFirstYVar + c.GetCurSel(0, nId)));
        break;
    case IDC_RC3_PRILIST:
        if (c.GetCurSel(0, nId) >= 0)
            c.SetText(0, IDC_RC3_PRIX, NumText(m_nFirstPriX + c.GetCurSel(0, nId)));
        break;
    case IDC_RC3_SECLIST:
        if (c.GetCurSel(0, nId) >= 0)
            c.SetText(0, IDC_RC3_SECX, NumText(m_nFirstSecX + c.GetCurSel(0, nId)));
        break;
    default:
        break;
    }
}

int CRegCoefDlg3D::CheckVariable(int32_t nEdit)
{
    if (!ValidateNum(nEdit)) {
        Focus(nEdit);
        return 0;
    }
    // One method serves three edits, with the secondary X variable as the last alternative of both
    // choices. A caller must therefore pass one of the three edit ids, as PerformCheck does.
    const int32_t nList =
        nEdit == IDC_RC3_YVAR ? IDC_RC3_YLIST : (nEdit == IDC_RC3_PRIX ? IDC_RC3_PRILIST : IDC_RC3_SECLIST);
    const int32_t nFirst =
        nEdit == IDC_RC3_YVAR ? m_nFirstYVar : (nEdit == IDC_RC3_PRIX ? m_nFirstPriX : m_nFirstSecX);
    // The list starts at the first variable of its kind, so the distance from it is the index. A
    // failed check here leaves the selection but still accepts the number.
    const int32_t nIndex = LeadingNumber(Controls().GetText(0, nEdit)) - nFirst;
    if (VCHECK_EXPR(nIndex >= 0 && nIndex < Controls().GetItemCount(0, nList), "(nErr != CB_ERR)",
                    "CRegCoefDlg3D::ActionKillFocusVariables - combo box error"))
        Controls().SetCurSel(0, nList, nIndex);
    return 1;
}

int CRegCoefDlg3D::PerformCheck(int32_t nId)
{
    if (nId == IDC_RC3_YVAR || nId == IDC_RC3_PRIX || nId == IDC_RC3_SECX)
        return CheckVariable(nId);
    if (nId == IDC_RC3_COMPONENTS) {
        if (ValidateNum(nId))
            return 1;
        Focus(nId);
        return 0;
    }
    VCHECK_EXPR(false, "nId", PerformTag("CRegCoefDlg3D", nId).c_str());
    return 1;
}

bool CRegCoefDlg3D::OnOK()
{
    m_nRequestId = 0;
    TakeControls();
    // The component is a single number in this dialog, so the same range check covers it along
    // with the three variables.
    for (int32_t id : {IDC_RC3_YVAR, IDC_RC3_PRIX, IDC_RC3_SECX, IDC_RC3_COMPONENTS})
        if (!ValidateNum(id)) {
            Focus(id);
            return false;
        }
    if (!SomeChosen(m_sComponents, "component", IDC_RC3_COMPONENTS))
        return false;
    MapSelToPlot();
    return Confirm();
}

// ---- Predicted vs Measured ----------------------------------------------------------------------

CPvsMDlg::CPvsMDlg() : CYVarPlotDlg(14016, "Predicted vs Measured") {}

bool& CPvsMDlg::BusyFlag()
{
    static bool s_bBusy = false;
    return s_bBusy;
}

void CPvsMDlg::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                          int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const auto* r = dynamic_cast<const CSelPvsMPlot*>(pRecord);
    if (!VCHECK_EXPR(r != nullptr, "pSel", "CPvsMDlg::Initialize"))
        return;
    m_nPlotType = r->GetPlotChoice();
    // Any value other than 1 is stored as 0, which keeps the flag usable directly as a check
    // state.
    m_nIncludeTable = r->GetTable() == 1 ? 1 : 0;
    m_nFirstPC = r->GetFirstPC();
    m_nLastPC = r->GetLastPC();
    m_nOptimalPC = LeadingNumber(r->GetSuggestedPC());
    m_PCSet = r->GetPCSet();
    m_nFirstYVar = r->GetFirstYVar();
    m_nLastYVar = r->GetLastYVar();
    m_YVarSet = r->GetYVarSet();
    m_YNames = r->GetYVarNames();
    m_bValAvailable = r->GetHasValidation();
    // Without result data every Y variable of the record counts as usable. With it, the kept-out
    // ones are taken away, and OnOK works with what remains.
    m_UsableY = m_YVarSet;
    if (m_pResData)
        m_UsableY = m_YVarSet - m_pResData->GetKeepOutYVarSet();
    m_sSuggested = SuggestedPCsText(m_nOptimalPC);
    Shared().bCalibration = opt.Get_bCalibration();
    // Both the record and the option must agree before validation samples start ticked.
    Shared().bValidation = m_bValAvailable && opt.Get_bValidation();
    m_sComponents = dep.GetComponents();
    // A choice stored in the record replaces the one from the options. The result then goes
    // through FirstInRange in either case.
    if (!r->GetComponents().empty())
        m_sComponents = r->GetComponents();
    CPlotUtil::FirstInRange(m_sComponents, 1);
    m_sYVarNo = dep.GetYVariables();
    CPlotUtil::FirstInRange(m_sYVarNo, 1);
}

void CPvsMDlg::TakeOver(IPlotSelRecord& record)
{
    if (auto* r = dynamic_cast<CSelPvsMPlot*>(&record);
        VCHECK_EXPR(r != nullptr, "pSel", "CSelPvsMPlot::SetPlotSel"))
        r->SetPlotSel(SPvsMDlg{Outcome(), m_sComponents, m_nIncludeTable, m_nPlotType, m_sYVarNo});
}

void CPvsMDlg::SetSubOpt(CSubOpt& opt)
{
    SetSubOptSharedCalVal(opt, Shared());
}

void CPvsMDlg::SetResDepOpt(CResDepOpt& dep)
{
    SetResDepYAndComponents(dep, m_sYVarNo, m_sComponents);
}

void CPvsMDlg::InitSelTable()
{
    // The table tick adds code 50 as a second pane, which is why keys 5 and 6 are double where 1
    // and 2 are single. The rows from 9 on have the same splits with zero codes, for the state
    // with no samples ticked.
    m_plotUtil.AddSelItem(1, PV_SINGLE, 31, 0, 0, 0);
    m_plotUtil.AddSelItem(2, PV_SINGLE, 51, 0, 0, 0);
    m_plotUtil.AddSelItem(5, PV_DOUBLE, 31, 50, 0, 0);
    m_plotUtil.AddSelItem(6, PV_DOUBLE, 51, 50, 0, 0);
    m_plotUtil.AddSelItem(9, PV_SINGLE, 0, 0, 0, 0);
    m_plotUtil.AddSelItem(10, PV_SINGLE, 0, 0, 0, 0);
    m_plotUtil.AddSelItem(13, PV_DOUBLE, 0, 0, 0, 0);
    m_plotUtil.AddSelItem(14, PV_DOUBLE, 0, 0, 0, 0);
}

void CPvsMDlg::MapSelToPlot()
{
    int32_t nKey = 0;
    if (m_nPlotType == 0)
        nKey = 1;
    else if (m_nPlotType == 1)
        nKey = 2;
    else
        VCHECK_EXPR(false, "FALSE", "CPvsMDlg::MapSelToPlots");
    // The extra 8 applies only when both sample ticks are off; either one alone keeps the normal
    // rows. "Vs" with the table is 1 + 4 = 5, and 13 without samples.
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
    CControlSupport& c = Controls();
    if (bSave) {
        m_sComponents = c.GetText(0, IDC_PVM_COMPONENTS);
        m_nIncludeTable = c.GetCheck(0, IDC_PVM_TABLE) ? 1 : 0;
        // With neither radio checked the old plot type stays, including the -1 a dialog has before
        // a record is read.
        if (c.GetCheck(0, IDC_PVM_VS))
            m_nPlotType = 0;
        else if (c.GetCheck(0, IDC_PVM_AND))
            m_nPlotType = 1;
        m_sYVarNo = c.GetText(0, IDC_REG_YVAR);
        // The sample ticks are stored in Shared() and not in a member, so the choice is not kept
        // by this dialog itself.
        Shared().bCalibration = c.GetCheck(0, PLOT_IDC_CALIBRATION) != 0;
        Shared().bValidation = c.GetCheck(0, PLOT_IDC_VALIDATION) != 0;
        return;
    }
    c.SetText(0, IDC_PVM_COMPONENTS, m_sComponents);
    c.SetCheck(0, IDC_PVM_TABLE, m_nIncludeTable);
    c.SetCheck(0, IDC_PVM_VS, m_nPlotType == 0 ? 1 : 0);
    c.SetCheck(0, IDC_PVM_AND, m_nPlotType == 1 ? 1 : 0);
    c.SetText(0, IDC_REG_YVAR, m_sYVarNo);
    c.SetText(0, PLOT_IDC_SUGGESTED, m_sSuggested);
    c.SetCheck(0, PLOT_IDC_CALIBRATION, Shared().bCalibration ? 1 : 0);
    c.SetCheck(0, PLOT_IDC_VALIDATION, Shared().bValidation ? 1 : 0);
}

void CPvsMDlg::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    Controls().SetRange(0, IDC_PVM_COMPONENTS, m_nFirstPC, m_nLastPC);
    InitYControls();
    InitSelTable();
    MapSelToPlot();
    // Hides the component controls when the results have none and moves the focus to the Y
    // variable instead. m_bCompact records this for OnOK.
    if (m_pResData && !m_pResData->HasComponents()) {
        m_bCompact = true;
        for (int32_t id : {IDC_PVM_COMP_BOX, PLOT_IDC_SUGGESTED, IDC_PVM_COMPONENTS})
            Controls().Show(0, id, false);
        Focus(IDC_REG_YVAR);
    } else {
        Focus(IDC_PVM_COMPONENTS);
    }
    // Initialize has already cleared the validation tick in this case; disabling the group keeps
    // both ticks as they are.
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
        // Each of these controls enters the key, so the members are refreshed first, then the
        // layout, then the preview.
        TakeControls();
        MapSelToPlot();
        RedrawPreview();
        break;
    default:
        CYVarPlotDlg::OnCommand(nId);
        break;
    }
}

int CPvsMDlg::PerformCheck(int32_t nId)
{
    if (nId == IDC_REG_YVAR)
        return CheckYVar("CPvsMDlg::ActionKillFocusVariables - combo box error");
    if (nId == IDC_PVM_COMPONENTS) {
        if (ValidateNum(nId))
            return 1;
        Focus(nId);
        return 0;
    }
    VCHECK_EXPR(false, "nId", PerformTag("CPvsMDlg", nId).c_str());
    return 1;
}

bool CPvsMDlg::OnOK()
{
    m_nRequestId = 0;
    TakeControls();
    if (!ValidateNum(IDC_REG_YVAR)) {
        Focus(IDC_REG_YVAR);
        return false;
    }
    // In compact mode the component edit is hidden, and a refusal would put the focus on a control
    // the user cannot see.
    if (!m_bCompact && !ValidateNum(IDC_PVM_COMPONENTS)) {
        Focus(IDC_PVM_COMPONENTS);
        return false;
    }
    if (!CalValChosen())
        return false;
    // Read again after the checks, so the number tested below is the one now standing in the edit.
    TakeControls();
    int32_t n = LeadingNumber(m_sYVarNo);
    // An empty usable set means there is nothing to compare with. On refusal the number in n is
    // written to the edit and selected in the list at n minus the first Y variable, and the dialog
    // stays open for another try.
    if (!m_UsableY.IsEmpty() && !CPlotUtil::ValidateUsedVector(2, n, m_UsableY)) {
        m_sYVarNo = NumText(n);
        ShowMembers();
        Controls().SetCurSel(0, IDC_REG_YLIST, n - m_nFirstYVar);
        Focus(IDC_REG_YVAR);
        return false;
    }
    // Shows the accepted values before the final mapping, so the controls and the confirmed plots
    // agree.
    ShowMembers();
    MapSelToPlot();
    return Confirm();
}

// ---- Regression and Prediction ------------------------------------------------------------------

CRegPredDlg::CRegPredDlg() : CYVarPlotDlg(14026, "Regression and Prediction") {}

bool& CRegPredDlg::BusyFlag()
{
    static bool s_bBusy = false;
    return s_bBusy;
}

void CRegPredDlg::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                             int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const auto* r = dynamic_cast<const CSelRegPredPlot*>(pRecord);
    if (!VCHECK_EXPR(r != nullptr, "pSel", "CRegPredDlg::Initialize"))
        return;
    m_nFirstPC = r->GetFirstPC();
    m_nLastPC = r->GetLastPC();
    m_nOptimalPC = r->GetSuggestedPC();
    m_PCSet = r->GetPCSet();
    m_nFirstYVar = r->GetFirstYVar();
    m_nLastYVar = r->GetLastYVar();
    m_YVarSet = r->GetYVarSet();
    m_YNames = r->GetYVarNames();
    m_bWeighted = r->GetWeighted();
    // The result type sets two rules: statistics are read for MLR and response surface only, and
    // the samples can be changed for all types but response surface.
    m_bTandP = m_nFTC == FTC_RES_MLR || m_nFTC == FTC_RES_RESPONSE_SURFACE;
    m_bSamplesEditable = m_nFTC != FTC_RES_RESPONSE_SURFACE;
    if (m_bTandP) {
        m_bTValues = r->GetTValues();
        m_bPValues = r->GetPValues();
    }
    m_sCoefLabel = m_bWeighted ? "Regression Coefficients (BW)" : "Regression Coefficients (B)";
    m_sSuggested = SuggestedPCsText(m_nOptimalPC);
    if (m_bSamplesEditable) {
        Shared().bCalibration = opt.Get_bCalibration();
        Shared().bValidation = opt.Get_bValidation();
    } else {
        // The shared ticks are overwritten here without asking the options, since the disabled
        // boxes would give the user no way to change them.
        Shared().bCalibration = true;
        Shared().bValidation = false;
    }
    m_sComponents = dep.GetComponents();
    CPlotUtil::EnsureNonEmpty(m_sComponents, 1);
    m_sYVarNo = dep.GetYVariables();
    CPlotUtil::FirstInRange(m_sYVarNo, 1);
    // Placed after the options' text and its non-empty guarantee, both of which it has to
    // override.
    if (m_pResData && !m_pResData->HasComponents())
        m_sComponents = "0";
    m_bUnweighted = r->GetUnweighted();
}

void CRegPredDlg::TakeOver(IPlotSelRecord& record)
{
    if (auto* r = dynamic_cast<CSelRegPredPlot*>(&record);
        VCHECK_EXPR(r != nullptr, "pSel", "CSelRegPredPlot::SetPlotSel"))
        r->SetPlotSel(SRegPredDlg{Outcome(), m_bTValues, m_bPValues, m_sYVarNo, m_sComponents});
}

void CRegPredDlg::SetSubOpt(CSubOpt& opt)
{
    SetSubOptSharedCalVal(opt, Shared());
}

void CRegPredDlg::SetResDepOpt(CResDepOpt& dep)
{
    SetResDepYAndComponents(dep, m_sYVarNo, m_sComponents);
}

void CRegPredDlg::InitSelTable()
{
    // Codes 31 and 32 fill the first two panes. T-values always take the third pane and p-values
    // the fourth, so p-values alone leave the third pane at 0 instead of moving up.
    m_plotUtil.AddSelItem(0, PV_DOUBLE, 31, 32, 0, 0);
    m_plotUtil.AddSelItem(1, PV_QUAD, 31, 32, 46, 0);
    m_plotUtil.AddSelItem(2, PV_QUAD, 31, 32, 0, 65);
    m_plotUtil.AddSelItem(3, PV_QUAD, 31, 32, 46, 65);
    m_plotUtil.AddSelItem(4, PV_DOUBLE, 0, 0, 0, 0);
    for (int32_t k : {5, 6, 7})
        m_plotUtil.AddSelItem(k, PV_QUAD, 0, 0, 0, 0);
}

void CRegPredDlg::MapSelToPlot()
{
    // P-values without samples give 2 + 4 = 6, a four-pane row with zero codes. Every sum from 0
    // to 7 is in the table.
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
    CControlSupport& c = Controls();
    // The coefficient label and the suggested number are display texts, so they are written below
    // but not read here.
    if (bSave) {
        m_bTValues = c.GetCheck(0, IDC_RP_TVALUES) != 0;
        m_bPValues = c.GetCheck(0, IDC_RP_PVALUES) != 0;
        m_sYVarNo = c.GetText(0, IDC_REG_YVAR);
        m_sComponents = c.GetText(0, IDC_RP_COMPONENTS);
        Shared().bCalibration = c.GetCheck(0, PLOT_IDC_CALIBRATION) != 0;
        Shared().bValidation = c.GetCheck(0, PLOT_IDC_VALIDATION) != 0;
        return;
    }
    c.SetCheck(0, IDC_RP_TVALUES, m_bTValues ? 1 : 0);
    c.SetCheck(0, IDC_RP_PVALUES, m_bPValues ? 1 : 0);
    c.SetText(0, IDC_REG_YVAR, m_sYVarNo);
    c.SetText(0, IDC_RP_COMPONENTS, m_sComponents);
    c.SetText(0, IDC_RP_COEF_LABEL, m_sCoefLabel);
    c.SetText(0, PLOT_IDC_SUGGESTED, m_sSuggested);
    c.SetCheck(0, PLOT_IDC_CALIBRATION, Shared().bCalibration ? 1 : 0);
    c.SetCheck(0, PLOT_IDC_VALIDATION, Shared().bValidation ? 1 : 0);
}

void CRegPredDlg::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    InitYControls();
    InitSelTable();
    MapSelToPlot();
    CControlSupport& c = Controls();
    switch (m_nFTC) {
    // These types offer statistics but no choice of components.
    case FTC_RES_MLR:
    case FTC_RES_RESPONSE_SURFACE:
        for (int32_t id : {IDC_RP_COMP_BOX, PLOT_IDC_SUGGESTED, IDC_RP_COMPONENTS, IDC_RP_ALL})
            c.Show(0, id, false);
        break;
    // These types choose components and have no statistics. The All button is hidden for three-way
    // PLS, where the edit can still be filled by hand.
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
    // Replaces the label that Initialize derived from m_bWeighted, and shows it at once because
    // the controls have already been filled.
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
        TakeControls();
        MapSelToPlot();
        RedrawPreview();
        break;
    // Fills the edit with the complete component set. Neither the key nor the preview depends on
    // it, so nothing is mapped again.
    case IDC_RP_ALL:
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
    if (nId == IDC_RP_COMPONENTS) {
        // This dialog accepts several components, so the text is checked as a subset of m_PCSet
        // and not as one number.
        if (ValidateSetEdit(nId, m_PCSet))
            return 1;
        Focus(nId);
        return 0;
    }
    VCHECK_EXPR(false, "nId", PerformTag("CRegPredDlg", nId).c_str());
    return 1;
}

bool CRegPredDlg::OnOK()
{
    m_nRequestId = 0;
    TakeControls();
    if (!ValidateNum(IDC_REG_YVAR)) {
        Focus(IDC_REG_YVAR);
        return false;
    }
    // Decides by result type whether the component edit counts. MLR and response surface hide it,
    // so they go straight on to the sample check.
    const bool bComponents = m_nFTC == FTC_RES_PCA || m_nFTC == FTC_RES_PLS1 || m_nFTC == FTC_RES_PLS2 ||
                             m_nFTC == FTC_RES_PCR || m_nFTC == FTC_RES_3DPLS;
    if (bComponents) {
        if (!ValidateSetEdit(IDC_RP_COMPONENTS, m_PCSet)) {
            Focus(IDC_RP_COMPONENTS);
            return false;
        }
        if (!SomeChosen(m_sComponents, "component", IDC_RP_COMPONENTS))
            return false;
    }
    // The samples are checked for every type; where the boxes are disabled, the calibration tick
    // set in Initialize stands.
    if (!CalValChosen())
        return false;
    MapSelToPlot();
    return Confirm();
}

// ---- X-Y Relation Outliers ----------------------------------------------------------------------

CRegOutDialog::CRegOutDialog() : CPlotPageModel(14024, "X-Y Relation Outliers") {}

bool& CRegOutDialog::BusyFlag()
{
    static bool s_bBusy = false;
    return s_bBusy;
}

void CRegOutDialog::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                               int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const auto* r = dynamic_cast<const CSelRegOutPlot*>(pRecord);
    if (!VCHECK_EXPR(r != nullptr, "pSel", "CRegOutDialog::Initialize"))
        return;
    m_nPlotKind = r->m_nPlotKind;
    m_sComponents = r->m_sPCs;
    m_nFirstPC = r->m_nFirstPC;
    m_nLastPC = r->m_nLastPC;
    m_nOptimalPC = r->m_nOptimalPC;
    m_sSuggested = SuggestedPCsText(m_nOptimalPC);
    // The four edits start with consecutive components: a first component of 1 gives 1, 2, 3 and
    // 4.
    for (size_t i = 0; i < 4; ++i)
        m_asEdit[i] = NumText(m_nFirstPC + static_cast<int32_t>(i));
    // The window-free use plots what the record holds: its components fill the edits.
    const std::vector<int32_t> m = Members(m_sComponents);
    // Members of the record replace these defaults. The first two are taken whenever present, the
    // last two only from a set of at least four: 2, 5 and 6 over defaults 1 to 4 give 2, 5, 3, 4.
    for (size_t i = 0; i < m.size() && i < 4; ++i)
        if (i < 2 || m.size() >= 4)
            m_asEdit[i] = NumText(m[i]);
    // Counts the components with both ends included. A kind that needs more than exist falls back
    // to a single plot: with three components a four-pane request becomes single, not double,
    // while a request for two stays.
    const int32_t n = m_nLastPC - m_nFirstPC + 1;
    if (n < 4 && m_nPlotKind == 2)
        m_nPlotKind = 0;
    if (n < 2 && m_nPlotKind == 1)
        m_nPlotKind = 0;
}

void CRegOutDialog::TakeOver(IPlotSelRecord& record)
{
    if (auto* r = dynamic_cast<CSelRegOutPlot*>(&record);
        VCHECK_EXPR(r != nullptr, "pSel", "CSelRegOutPlot::SetPlotSel"))
        r->SetPlotSel(SRegOutDlg{Outcome(), m_nPlotKind, m_sComponents});
}

void CRegOutDialog::InitSelTable()
{
    // The key equals the number of panes, and every pane shows the same kind of plot, one for each
    // component.
    m_plotUtil.AddSelItem(1, PV_SINGLE, 43, 0, 0, 0);
    m_plotUtil.AddSelItem(2, PV_DOUBLE, 43, 43, 0, 0);
    m_plotUtil.AddSelItem(4, PV_QUAD, 43, 43, 43, 43);
}

void CRegOutDialog::MapSelToPlot()
{
    int32_t nKey = 0;
    // Translates the kinds 0, 1 and 2 into pane counts 1, 2 and 4. Any other kind is reported and
    // leaves 0, which has no row.
    switch (m_nPlotKind) {
    case 0:
        nKey = 1;
        break;
    case 1:
        nKey = 2;
        break;
    case 2:
        nKey = 4;
        break;
    default:
        VCHECK_EXPR(false, "FALSE", "CRegOutDialog::MapSelToPlots");
        break;
    }
    m_plotUtil.SetPlotsFromSelTable(nKey);
}

void CRegOutDialog::CreateControls()
{
    for (int32_t id : {PLOT_IDC_SUGGESTED, IDC_RO_SINGLE, IDC_RO_DOUBLE, IDC_RO_QUAD})
        Make(id);
    for (int32_t id : kRegOutEditIds)
        Make(id);
}

void CRegOutDialog::ExchangeData(bool bSave)
{
    CControlSupport& c = Controls();
    if (bSave) {
        if (c.GetCheck(0, IDC_RO_SINGLE))
            m_nPlotKind = 0;
        else if (c.GetCheck(0, IDC_RO_DOUBLE))
            m_nPlotKind = 1;
        else if (c.GetCheck(0, IDC_RO_QUAD))
            m_nPlotKind = 2;
        // All four edits are read, disabled ones too, so their numbers are still there when a
        // larger kind is chosen again.
        for (size_t i = 0; i < 4; ++i)
            m_asEdit[i] = c.GetText(0, kRegOutEditIds[i]);
        return;
    }
    c.SetText(0, PLOT_IDC_SUGGESTED, m_sSuggested);
    c.SetCheck(0, IDC_RO_SINGLE, m_nPlotKind == 0 ? 1 : 0);
    c.SetCheck(0, IDC_RO_DOUBLE, m_nPlotKind == 1 ? 1 : 0);
    c.SetCheck(0, IDC_RO_QUAD, m_nPlotKind == 2 ? 1 : 0);
    for (size_t i = 0; i < 4; ++i)
        c.SetText(0, kRegOutEditIds[i], m_asEdit[i]);
}

void CRegOutDialog::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    for (int32_t id : kRegOutEditIds)
        Controls().SetRange(0, id, m_nFirstPC, m_nLastPC);
    // The same count as in Initialize, so a kind that cannot be filled is neither preset nor open
    // to choice.
    const int32_t n = m_nLastPC - m_nFirstPC + 1;
    Controls().Enable(0, IDC_RO_QUAD, n >= 4);
    Controls().Enable(0, IDC_RO_DOUBLE, n >= 2);
    ShowMembers();
    InitSelTable();
    MapSelToPlot();
    if (m_nPlotKind < 0 || m_nPlotKind > 2)
        VCHECK_EXPR(false, "FALSE", "CRegOutDialog::OnInitDialog");
    ApplyKind();
}

void CRegOutDialog::ApplyKind()
{
    // Kind 2 opens four edits, kind 1 two and anything else one. The first edits are always the
    // ones in use, which OnOK relies on when it reads them by index.
    const int32_t nEnabled = m_nPlotKind == 2 ? 4 : (m_nPlotKind == 1 ? 2 : 1);
    for (int32_t i = 0; i < 4; ++i)
        Controls().Enable(0, kRegOutEditIds[static_cast<size_t>(i)], i < nEnabled);
    MapSelToPlot();
    RedrawPreview();
}

void CRegOutDialog::OnCommand(int32_t nId)
{
    if (nId == IDC_RO_SINGLE || nId == IDC_RO_DOUBLE || nId == IDC_RO_QUAD) {
        // The clicked radio has to reach m_nPlotKind before ApplyKind decides from it which edits
        // to open.
        TakeControls();
        ApplyKind();
    }
}

int CRegOutDialog::PerformCheck(int32_t nId)
{
    // Ids outside the four component edits are reported but accepted, so only a real edit can hold
    // the focus.
    if (std::find(kRegOutEditIds.begin(), kRegOutEditIds.end(), nId) == kRegOutEditIds.end()) {
        VCHECK_EXPR(false, "nId", PerformTag("CRegOutDialog", nId).c_str());
        return 1;
    }
    if (ValidateNum(nId))
        return 1;
    Focus(nId);
    return 0;
}

bool CRegOutDialog::OnOK()
{
    m_nRequestId = 0;
    TakeControls();
    // Tested first because the edit count below would treat an unknown kind as a single plot.
    if (m_nPlotKind < 0 || m_nPlotKind > 2) {
        VCHECK_EXPR(false, "FALSE", "CRegOutDialog::OnOK");
        return false;
    }
    const size_t nEdits = m_nPlotKind == 2 ? 4 : (m_nPlotKind == 1 ? 2 : 1);
    std::vector<int32_t> v;
    // Only the edits in use are checked and collected, so v has exactly nEdits entries and the
    // tests below may index it only under the matching count.
    for (size_t i = 0; i < nEdits; ++i) {
        if (!ValidateNum(kRegOutEditIds[i])) {
            Focus(kRegOutEditIds[i]);
            return false;
        }
        v.push_back(LeadingNumber(Controls().GetText(0, kRegOutEditIds[i])));
    }
    TakeControls();
    if (nEdits == 2 && v[0] == v[1]) {
        plat::Hooks().MessageBox("Two distinct components must be selected.",
                                 plat::MB_OK | plat::MB_ICONINFORMATION, 0);
        Focus(kRegOutEditIds[1]);
        return false;
    }
    if (nEdits == 4) {
        // Each flag says whether that edit repeats an earlier one. For 1, 2, 2, 5 only b3 is true
        // and the focus goes to the third edit; when several repeat, the last of them gets it.
        const bool b4 = v[3] == v[0] || v[3] == v[1] || v[3] == v[2];
        const bool b3 = v[2] == v[0] || v[2] == v[1];
        if (b4 || b3 || v[1] == v[0]) {
            plat::Hooks().MessageBox("Four distinct components must be selected.",
                                     plat::MB_OK | plat::MB_ICONINFORMATION, 0);
            Focus(kRegOutEditIds[b4 ? 3 : (b3 ? 2 : 1)]);
            return false;
        }
    }
    // A set cannot hold repeats, so without the tests above fewer components than panes could
    // result. Their order is lost too: edits 4 and 2 end up as the set of 2 and 4.
    m_sComponents = IntervalOf(v);
    MapSelToPlot();
    return Confirm();
}

// ---- Sample Outliers ----------------------------------------------------------------------------

CSampOutDlg::CSampOutDlg() : CPlotPageModel(14029, "Sample Outliers") {}

bool& CSampOutDlg::BusyFlag()
{
    static bool s_bBusy = false;
    return s_bBusy;
}

void CSampOutDlg::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                             int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const auto* r = dynamic_cast<const CSelSampOutPlot*>(pRecord);
    if (!VCHECK_EXPR(r != nullptr, "pSel", "CSampOutDlg::Initialize"))
        return;
    m_nFirstPC = r->GetFirstPC();
    m_nLastPC = r->GetLastPC();
    m_nOptimalPC = r->GetSuggestedPC();
    m_PCSet = r->GetPCSet();
    m_sSuggested = SuggestedPCsText(m_nOptimalPC);
    // This flag steers the rest of the dialog: the table key, the request for Y in the options and
    // the label of the Y residuals.
    m_bHasY = r->GetHasY();
    m_sVector1 = r->GetScoresPC1();
    m_sVector2 = r->GetScoresPC2();
    // The two score vectors come from the record, but the component for the influence plot comes
    // from the options.
    m_sInfluence = dep.GetComponents();
    CPlotUtil::FirstInRange(m_sInfluence, 1);
}

void CSampOutDlg::TakeOver(IPlotSelRecord& record)
{
    if (auto* r = dynamic_cast<CSelSampOutPlot*>(&record);
        VCHECK_EXPR(r != nullptr, "pSel", "CSelSampOutPlot::SetPlotSel"))
        r->SetPlotSel(SSampOutDlg{Outcome(), m_sVector1, m_sVector2, m_sInfluence});
}

void CSampOutDlg::SetSubOpt(CSubOpt& opt)
{
    CPlotUtil::SetSubOptCalVal(opt, true, true);
    // X is requested every time, Y only when the results have it.
    CPlotUtil::SetSubOptXY(opt, true, m_bHasY);
}

void CSampOutDlg::SetResDepOpt(CResDepOpt& dep)
{
    // Only the influence component is written here; the score vectors are passed on in TakeOver.
    dep.m_sComponents = m_sInfluence;
}

void CSampOutDlg::InitSelTable()
{
    // Key 0 is the layout with Y. Without Y the second pane uses code 22 instead of 24 and the
    // fourth is 0.
    m_plotUtil.AddSelItem(0, PV_QUAD, 2, 24, 25, 26);
    m_plotUtil.AddSelItem(1, PV_QUAD, 2, 22, 25, 0);
}

void CSampOutDlg::MapSelToPlot()
{
    m_plotUtil.SetPlotsFromSelTable(m_bHasY ? 0 : 1);
}

void CSampOutDlg::CreateControls()
{
    for (int32_t id : {PLOT_IDC_SUGGESTED, IDC_SO_VEC1, IDC_SO_VEC2, IDC_SO_INFLUENCE, IDC_SO_YRESID_LABEL})
        Make(id);
}

void CSampOutDlg::ExchangeData(bool bSave)
{
    CControlSupport& c = Controls();
    if (bSave) {
        m_sVector1 = c.GetText(0, IDC_SO_VEC1);
        m_sVector2 = c.GetText(0, IDC_SO_VEC2);
        m_sInfluence = c.GetText(0, IDC_SO_INFLUENCE);
        return;
    }
    c.SetText(0, PLOT_IDC_SUGGESTED, m_sSuggested);
    c.SetText(0, IDC_SO_VEC1, m_sVector1);
    c.SetText(0, IDC_SO_VEC2, m_sVector2);
    c.SetText(0, IDC_SO_INFLUENCE, m_sInfluence);
}

void CSampOutDlg::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    // The three edits share one component range, which PerformCheck and OnOK then apply through
    // ValidateNum.
    for (int32_t id : {IDC_SO_VEC1, IDC_SO_VEC2, IDC_SO_INFLUENCE})
        Controls().SetRange(0, id, m_nFirstPC, m_nLastPC);
    InitSelTable();
    MapSelToPlot();
    // Without Y the fourth pane has no plot code, so its label is hidden as well.
    if (!m_bHasY)
        Controls().Show(0, IDC_SO_YRESID_LABEL, false);
}

int CSampOutDlg::PerformCheck(int32_t nId)
{
    if (nId != IDC_SO_VEC1 && nId != IDC_SO_VEC2 && nId != IDC_SO_INFLUENCE) {
        VCHECK_EXPR(false, "nId", PerformTag("CSampOutDlg", nId).c_str());
        return 1;
    }
    if (ValidateNum(nId))
        return 1;
    Focus(nId);
    return 0;
}

bool CSampOutDlg::OnOK()
{
    m_nRequestId = 0;
    TakeControls();
    // Checks run in this order and end at the first refusal, with the focus on the edit concerned.
    for (int32_t id : {IDC_SO_VEC1, IDC_SO_VEC2, IDC_SO_INFLUENCE})
        if (!ValidateNum(id)) {
            Focus(id);
            return false;
        }
    // Brings the members in line with the validated texts. The plots need no new mapping, since
    // the key depends on m_bHasY alone and no control changes that.
    TakeControls();
    return Confirm();
}
