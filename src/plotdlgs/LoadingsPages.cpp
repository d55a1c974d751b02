/*
 * Runs the General, 2 * 2D and 4 * 2D pages for loadings and, by a constructor flag, for three-way
 * loading weights. A page takes its vectors from the record and the X or Y choice from the
 * options, and turns the choice into a bit key for its plot table. OnOK checks the entries, and
 * TakeOver and SetSubOpt write them back. The X or Y choice sits in Shared(), so one page sees
 * what another has chosen, and the General page has to correct it for a line plot. Each table must
 * be filled before a key is looked up.
 */
#include "plotdlgs/LoadingsPages.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "plotdlgs/ScoresPages.h"
#include "plotselect/SelComponents.h"
#include "store/SubOpt.h"
#include "viewer/ViewerDoc.h"

namespace {

constexpr const char* kInvalidXY = "CLoadGenPage::CLoadGenPage() - invalid x & y vars";

/// The variables radio group to and from the shared value.
void ExchangeXY(CControlSupport& c, int32_t& nXYVars, bool bSave)
{
    // The position in this array is the stored value: 0 for X, 1 for Y, 2 for both. The order must
    // stay, since the key shifts and the tests against 1 and 2 rely on it. With no button checked,
    // saving leaves the value alone.
    const int32_t ids[] = {IDC_LOAD_X, IDC_LOAD_Y, IDC_LOAD_XY};
    for (int32_t i = 0; i < 3; ++i) {
        if (bSave && c.GetCheck(0, ids[i]) != 0)
            nXYVars = i;
        if (!bSave)
            c.SetCheck(0, ids[i], nXYVars == i ? 1 : 0);
    }
}

/// Without Y loadings the pages offer X only.
void OfferY(CControlSupport& c, bool bYAvailable, int32_t& nXYVars)
{
    if (bYAvailable)
        return;
    // Changes the value but not the button marks, so callers run ShowMembers afterwards.
    nXYVars = 0;
    c.Enable(0, IDC_LOAD_Y, false);
    c.Enable(0, IDC_LOAD_XY, false);
}

} // namespace

// Turns the two option flags into the group's value: both give 2, X alone 0, Y alone 1. With
// neither set the error is reported and nXYVars keeps what it had.
bool XYVarsOfOptions(const CSubOpt& opt, int32_t& nXYVars)
{
    const bool bX = opt.Get_bXVariables(), bY = opt.Get_bYVariables();
    if (!VCHECK_EXPR(bX || bY, "bX || bY", kInvalidXY))
        return false;
    nXYVars = bX && bY ? 2 : (bX ? 0 : 1);
    return true;
}

// For a FTC_RES_3DPLS result the choice ends as X whatever the options say. For another type the
// options' choice stands and the type is reported. Unlike in XYVarsOfOptions, options with neither
// flag are not an error here.
void XYVarsOf3DWeights(const CSubOpt& opt, int32_t nFTC, int32_t& nXYVars)
{
    const bool bX = opt.Get_bXVariables(), bY = opt.Get_bYVariables();
    if (bX || bY)
        nXYVars = bX && bY ? 2 : (bX ? 0 : 1);
    if (nFTC == FTC_RES_3DPLS)
        nXYVars = 0;
    else
        VCHECK_EXPR(false, "nFTC", "CLoadWtGenPage::CLoadWtGenPage() - invalid x & y vars");
}

// ---- General ------------------------------------------------------------------------------------

CLoadGenPage::CLoadGenPage(bool b3DWeights) : CGenVectorsPage(14006, 1), m_b3DWeights(b3DWeights) {}

bool& CLoadGenPage::BusyFlag()
{
    // One flag per variant, so the loadings page and the weights page do not block each other.
    static bool s_bBusy[2] = {};
    return s_bBusy[m_b3DWeights ? 1 : 0];
}

void CLoadGenPage::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                              int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    // A generic lambda, because the two record classes are handled by the same steps but reach
    // them as different types.
    const auto take = [this](const auto& r) {
        TakeVectors(r);
        // A line plot accepts a set in the first edit, while a scatter plot needs one number
        // there, so a set is cut down.
        if (m_nPlotType != 0)
            CPlotUtil::FirstInRange(m_sVector[0], 1);
        m_bYAvailable = r.GetHasY();
        m_CompSet = r.GetPCSet();
    };
    if (m_b3DWeights) {
        const auto* r = RecordAs<CSelLoadWtPlot>(pRecord, "CLoadWtGenPage::Initialize");
        if (!r)
            return;
        take(*r);
        XYVarsOf3DWeights(opt, m_nFTC, Shared().nXYVars);
        return;
    }
    const auto* r = RecordAs<CSelLoadPlot>(pRecord, "CLoadGenPage::Initialize");
    if (!r)
        return;
    take(*r);
    XYVarsOfOptions(opt, Shared().nXYVars);
}

SLoadGenPage CLoadGenPage::Choice() const
{
    return GeneralChoice<SLoadGenPage>();
}

void CLoadGenPage::TakeOver(IPlotSelRecord& record)
{
    // Both variants hand over the same general choice, but in the structure that their own record
    // class expects.
    if (m_b3DWeights) {
        if (auto* w = RecordAs<CSelLoadWtPlot>(record, "CSelLoadWtPlot::SetPlotSel"))
            w->SetPlotSel(GeneralChoice<SLoadWtGenPage>());
        return;
    }
    if (auto* r = RecordAs<CSelLoadPlot>(record, "CSelLoadPlot::SetPlotSel"))
        r->SetPlotSel(Choice());
}

void CLoadGenPage::SetSubOpt(CSubOpt& opt)
{
    CPlotUtil::SetSubOptXYVars(opt, Shared().nXYVars);
    // This page has no control for the primary or secondary mode; it passes on the shared value,
    // which the scatter pages let the user change.
    if (m_b3DWeights)
        CPlotUtil::SetSubOptXVarMode(opt, Shared().nXVarMode);
}

void CLoadGenPage::InitSelTable()
{
    // Each key adds a plot type bit (1 line, 2 for 2D, 4 for 3D) to a variable bit (8 X, 16 Y, 32
    // both). So 34 = 2 + 32 is 2D with X and Y. There is no row for 33, because a line plot does
    // not show both.
    const int32_t rows[][2] = {{9, 4}, {17, 5}, {10, 6}, {18, 7}, {34, 8}, {12, 9}, {20, 10}, {36, 11}};
    // The three-way weights show two panes (the second empty for Y alone).
    for (const auto& r : rows) {
        // Bit 16 marks Y alone: keys 17, 18 and 20 get 0 in the second pane, while 9 or 34 repeat
        // their plot there.
        if (m_b3DWeights)
            m_plotUtil.AddSelItem(r[0], PV_DOUBLE, r[1], (r[0] & 16) ? 0 : r[1], 0, 0);
        else
            m_plotUtil.AddSelItem(r[0], PV_SINGLE, r[1], 0, 0, 0);
    }
}

void CLoadGenPage::MapSelToPlot()
{
    // 3D with Y gives 4 + 16 = 20, which is plot 10. A value out of range is reported and adds
    // nothing, so the key then matches no row.
    int32_t nKey = 0;
    if (m_nPlotType >= 0 && m_nPlotType <= 2)
        nKey += 1 << m_nPlotType;
    else
        VCHECK_EXPR(false, "m_nPlotType", (std::string(Tag()) + "::MapSelToPlots").c_str());
    if (Shared().nXYVars >= 0 && Shared().nXYVars <= 2)
        nKey += 8 << Shared().nXYVars;
    else
        VCHECK_EXPR(false, "g_nXYVars", (std::string(Tag()) + "::MapSelToPlots").c_str());
    m_plotUtil.SetPlotsFromSelTable(nKey);
}

void CLoadGenPage::CreateControls()
{
    for (int32_t id : {IDC_SCORES_LINE, IDC_SCORES_2D, IDC_SCORES_3D, PLOT_IDC_SUGGESTED, IDC_SCORES_LABEL1,
                       IDC_SCORES_LABEL2, IDC_SCORES_LABEL3, IDC_LOAD_X, IDC_LOAD_Y, IDC_LOAD_XY,
                       IDC_LOAD_ALL, IDC_LOAD_UPDOWN})
        Make(id);
    MakeVectorEdits();
}

void CLoadGenPage::ExchangeData(bool bSave)
{
    ExchangeXY(Controls(), Shared().nXYVars, bSave);
    ExchangeVectors(bSave);
}

void CLoadGenPage::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    CControlSupport& c = Controls();
    m_bValidationFailed = false;
    const int32_t n = m_nLastPC - m_nFirstPC + 1;
    // One component can only be shown as a line.
    if (n <= 1)
        m_nPlotType = 0;
    c.Enable(0, IDC_SCORES_2D, n > 1);
    c.Enable(0, IDC_SCORES_3D, n > 2);
    OfferY(c, m_bYAvailable, Shared().nXYVars);
    // Must come before OnLine and OnScatter. Both read the controls back, and without this they
    // would undo the plot type and the X choice that were just corrected.
    ShowMembers();
    InitSelTable();
    if (m_nPlotType == 0)
        OnLine();
    else if (m_nPlotType == 1 || m_nPlotType == 2)
        OnScatter(m_nPlotType);
    else
        VCHECK_EXPR(false, "m_nPlotType", "CLoadGenPage::OnInitDialog");
    // PerformCheck sets these flags once the second or third edit has been checked, and Next is
    // handed them. The page opens with neither counted as entered.
    m_bVector2Set = m_bVector3Set = false;
}

void CLoadGenPage::OnSetActive()
{
    // "X and Y" chosen on a two- or four-plot page: a line plot shows one kind. The kind is
    // taken back before the activation maps the choice (Line with X and Y has no entry).
    const bool bLineOfBoth = m_nPlotType == 0 && Shared().nXYVars == 2;
    if (bLineOfBoth)
        Shared().nXYVars = 0;
    CPlotPageModel::OnSetActive();
    // The condition was kept in a flag because the shared value is already 0 by now. OnLine also
    // brings the enabled controls and the preview into step.
    if (bLineOfBoth)
        OnLine();
}

void CLoadGenPage::OnLine()
{
    TakeControls();
    CControlSupport& c = Controls();
    for (int32_t id : {IDC_SCORES_VEC2, IDC_SCORES_LABEL2, IDC_SCORES_VEC3, IDC_SCORES_LABEL3})
        c.Enable(0, id, false);
    // The All button writes the whole component set into the first edit, which only a line plot
    // accepts, so it changes places with the up-down control.
    c.Show(0, IDC_LOAD_ALL, true);
    c.Show(0, IDC_LOAD_UPDOWN, false);
    // From here on ValidateVector1 checks the first edit as a set against m_CompSet and no longer
    // as a single number.
    m_bVector1Set = true;
    // TakeControls has just read the buttons, so X and Y may have come back. It would give key 1 +
    // 32 = 33, which has no row; ShowMembers below moves the mark to X.
    if (Shared().nXYVars == 2)
        Shared().nXYVars = 0;
    c.Enable(0, IDC_LOAD_XY, false);
    ShowMembers();
    MapSelToPlot();
    RedrawPreview();
}

// The argument, 1 for 2D and 2 for 3D, steers the enabling and the following vectors. The mapped
// type is m_nPlotType, read from the buttons by TakeControls, so the button must already be
// checked.
void CLoadGenPage::OnScatter(int32_t nType)
{
    CControlSupport& c = Controls();
    c.Enable(0, IDC_SCORES_VEC2, true);
    c.Enable(0, IDC_SCORES_LABEL2, true);
    c.Enable(0, IDC_SCORES_VEC3, nType == 2);
    c.Enable(0, IDC_SCORES_LABEL3, nType == 2);
    c.Show(0, IDC_LOAD_ALL, false);
    c.Show(0, IDC_LOAD_UPDOWN, true);
    // A number edit again: the smallest member of the set it held.
    if (m_bVector1Set) {
        // Done in the edit and before TakeControls, so that the member receives the single number:
        // a line plot of components 3 to 5 goes on as 3.
        std::string s = c.GetText(0, IDC_SCORES_VEC1);
        CPlotUtil::FirstInRange(s, 0);
        c.SetText(0, IDC_SCORES_VEC1, s);
    }
    m_bVector1Set = false;
    TakeControls();
    // After a refused entry the other vectors are not derived from it. The flag is cleared right
    // after, so one failure holds back one switch only.
    if (!m_bValidationFailed) {
        Next(0, m_bVector2Set);
        if (nType == 2)
            Next(1, m_bVector3Set);
    }
    m_bValidationFailed = false;
    // Takes back the disabling done by OnLine, but only where Y loadings exist; otherwise it would
    // undo OfferY.
    if (m_bYAvailable)
        c.Enable(0, IDC_LOAD_XY, true);
    ShowMembers();
    MapSelToPlot();
    RedrawPreview();
}

void CLoadGenPage::OnCommand(int32_t nId)
{
    switch (nId) {
    case IDC_SCORES_LINE:
        OnLine();
        break;
    case IDC_SCORES_2D:
    case IDC_SCORES_3D:
        OnScatter(nId == IDC_SCORES_2D ? 1 : 2);
        break;
    case IDC_LOAD_ALL:
        Controls().SetText(0, IDC_SCORES_VEC1, m_CompSet.GetIntervalString(-1));
        break;
    case IDC_LOAD_X:
    case IDC_LOAD_Y:
    case IDC_LOAD_XY:
        m_bValidationFailed = false;
        TakeControls();
        MapSelToPlot();
        RedrawPreview();
        break;
    default:
        break;
    }
}

int CLoadGenPage::ValidateVector1()
{
    // The first edit has two forms, a set for a line plot and a number for a scatter plot, and is
    // checked in the form it has now.
    return m_bVector1Set ? ValidateSetEdit(IDC_SCORES_VEC1, m_CompSet) : ValidateNum(IDC_SCORES_VEC1);
}

int CLoadGenPage::PerformCheck(int32_t nId)
{
    int nValid = 1;
    switch (nId) {
    case IDC_SCORES_VEC1:
        nValid = ValidateVector1();
        if (nValid) {
            TakeControls();
            if (m_nPlotType == 1 || m_nPlotType == 2)
                Next(0, m_bVector2Set);
            // Once the second vector has been entered, a change of the first no longer reaches the
            // third.
            if (m_nPlotType == 2 && !m_bVector2Set)
                Next(1, m_bVector3Set);
            ShowMembers();
        }
        break;
    case IDC_SCORES_VEC2:
        // Set before the check, so even a refused number counts as entered.
        m_bVector2Set = true;
        nValid = ValidateNum(nId);
        if (nValid) {
            TakeControls();
            if (m_nPlotType == 2)
                Next(1, m_bVector3Set);
            ShowMembers();
        }
        break;
    case IDC_SCORES_VEC3:
        m_bVector3Set = true;
        nValid = ValidateNum(nId);
        break;
    default:
        return UnknownControl(Tag(), nId);
    }
    if (!nValid) {
        // Remembered for OnScatter, which may run next if the user left the edit by clicking 2D or
        // 3D.
        m_bValidationFailed = true;
        Focus(nId);
    }
    return nValid;
}

bool CLoadGenPage::OnOK()
{
    m_bVector2Set = m_bVector3Set = true;
    m_nRequestId = 0;
    TakeControls();
    // The first edit is checked apart from the others because it may hold a set; the other two are
    // plain numbers.
    if (!ValidateVector1()) {
        Focus(IDC_SCORES_VEC1);
        return false;
    }
    if (!SomeChosen(m_sVector[0], "component", IDC_SCORES_VEC1))
        return false;
    if (!NumsValid({IDC_SCORES_VEC2, IDC_SCORES_VEC3}))
        return false;
    TakeControls();
    return Confirm();
}

// ---- 2 * 2D and 4 * 2D ------------------------------------------------------------------------

template <size_t N>
CLoadScatterPage<N>::CLoadScatterPage(bool b3DWeights)
    : CScatterPairsPage<N>(b3DWeights ? (N == 2 ? 14053 : 14054) : (N == 2 ? 14007 : 14008),
                           N == 2 ? "2 * 2D Scatter" : "4 * 2D Scatter"),
      m_b3DWeights(b3DWeights)
{
    // Resets the shared mode, so other pages that read it see Primary as well. The base class
    // depends on N, which is why its members need this-> throughout: a bare name would not be
    // looked up there.
    if (b3DWeights)
        this->Shared().nXVarMode = 0;
}

template <size_t N>
const char* CLoadScatterPage<N>::Tag() const
{
    if (m_b3DWeights)
        return N == 2 ? "CLoadWt2D2Page" : "CLoadWt2D4Page";
    return N == 2 ? "CLoad2D2Page" : "CLoad2D4Page";
}

template <size_t N>
bool& CLoadScatterPage<N>::BusyFlag()
{
    // Each N has its own copy of this static, so the two- and four-plot pages do not share a flag
    // either.
    static bool s_bBusy[2] = {};
    return s_bBusy[m_b3DWeights ? 1 : 0];
}

template <size_t N>
void CLoadScatterPage<N>::EnableXVarMode(bool b)
{
    for (int32_t id : {IDC_LOADWT_MODE_BOX, IDC_LOADWT_PRIMARY, IDC_LOADWT_SECONDARY})
        this->Controls().Enable(0, id, b);
}

template <size_t N>
void CLoadScatterPage<N>::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                                     int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const std::string sTag = std::string(Tag()) + "::Initialize";
    if (m_b3DWeights) {
        const auto* r = CPlotPageModel::RecordAs<CSelLoadWtPlot>(pRecord, sTag.c_str());
        if (!r)
            return;
        this->TakeVectors(*r);
        m_bYAvailable = r->GetHasY();
        XYVarsOf3DWeights(opt, this->m_nFTC, this->Shared().nXYVars);
        return;
    }
    const auto* r = CPlotPageModel::RecordAs<CSelLoadPlot>(pRecord, sTag.c_str());
    if (!r)
        return;
    this->TakeVectors(*r);
    m_bYAvailable = r->GetHasY();
    XYVarsOfOptions(opt, this->Shared().nXYVars);
}

template <size_t N>
void CLoadScatterPage<N>::TakeOver(IPlotSelRecord& record)
{
    // Only the weights record takes the X mode as well. The template keyword is needed because
    // GiveChoice is a member template of a base that depends on N.
    if (m_b3DWeights) {
        if (auto* w = CPlotPageModel::RecordAs<CSelLoadWtPlot>(record, "CSelLoadWtPlot::SetPlotSel"))
            this->template GiveChoice<SLoadWt2D2Page, SLoadWt2D4Page>(*w, this->Shared().nXVarMode);
        return;
    }
    if (auto* r = CPlotPageModel::RecordAs<CSelLoadPlot>(record, "CSelLoadPlot::SetPlotSel"))
        this->template GiveChoice<SLoad2D2Page, SLoad2D4Page>(*r);
}

template <size_t N>
void CLoadScatterPage<N>::SetSubOpt(CSubOpt& opt)
{
    CPlotUtil::SetSubOptXYVars(opt, this->Shared().nXYVars);
    if (m_b3DWeights)
        CPlotUtil::SetSubOptXVarMode(opt, this->Shared().nXVarMode);
}

template <size_t N>
void CLoadScatterPage<N>::InitSelTable()
{
    // The panes of a page show the same plot id. Key 2 puts plot 7 in two panes on the small page
    // and in four on the large one, where the small page passes 0 for the last two.
    const int32_t fmt = N == 2 ? PV_DOUBLE : PV_QUAD;
    const int32_t rows[][2] = {{1, 6}, {2, 7}, {4, 8}};
    for (const auto& r : rows)
        this->m_plotUtil.AddSelItem(r[0], fmt, r[1], r[1], N == 4 ? r[1] : 0, N == 4 ? r[1] : 0);
}

template <size_t N>
void CLoadScatterPage<N>::MapSelToPlot()
{
    // The key is one bit per choice: X and Y is 1 << 2 = 4, which is plot 8. A value out of range
    // is reported and leaves key 0, which has no row.
    const int32_t n = this->Shared().nXYVars;
    int32_t nKey = 0;
    if (n >= 0 && n <= 2)
        nKey = 1 << n;
    else
        VCHECK_EXPR(false, "g_nXYVars",
                    m_b3DWeights ? "CLoadWt2D2Page::MapSelToPlots" : "CLoad2D2Page::MapSelToPlots");
    this->m_plotUtil.SetPlotsFromSelTable(nKey);
}

template <size_t N>
void CLoadScatterPage<N>::CreateControls()
{
    for (int32_t id : {PLOT_IDC_SUGGESTED, IDC_LOAD_X, IDC_LOAD_Y, IDC_LOAD_XY})
        this->Make(id);
    if (m_b3DWeights)
        for (int32_t id : {IDC_LOADWT_MODE_BOX, IDC_LOADWT_PRIMARY, IDC_LOADWT_SECONDARY})
            this->Make(id);
    this->MakeVectorEdits();
}

template <size_t N>
void CLoadScatterPage<N>::ExchangeData(bool bSave)
{
    CControlSupport& c = this->Controls();
    ExchangeXY(c, this->Shared().nXYVars, bSave);
    this->ExchangeVectors(bSave);
    this->Exchange(bSave, {CPlotPageModel::Label(PLOT_IDC_SUGGESTED, this->m_sSuggestedPCs)});
    if (m_b3DWeights)
        this->Exchange(bSave, {CPlotPageModel::Radio({IDC_LOADWT_PRIMARY, IDC_LOADWT_SECONDARY},
                                                     this->Shared().nXVarMode)});
}

template <size_t N>
void CLoadScatterPage<N>::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    m_bValidationFailed = false;
    // Comes first because it may turn the choice back to X, and the mode controls, the button
    // marks and the mapping below depend on that choice.
    OfferY(this->Controls(), m_bYAvailable, this->Shared().nXYVars);
    if (m_b3DWeights)
        EnableXVarMode(this->Shared().nXYVars != 1);
    this->ShowMembers();
    InitSelTable();
    MapSelToPlot();
}

template <size_t N>
void CLoadScatterPage<N>::OnCommand(int32_t nId)
{
    if (m_b3DWeights && (nId == IDC_LOADWT_PRIMARY || nId == IDC_LOADWT_SECONDARY)) {
        // The mode does not change the layout.
        this->Shared().nXVarMode = nId == IDC_LOADWT_PRIMARY ? 0 : 1;
        return;
    }
    if (nId != IDC_LOAD_X && nId != IDC_LOAD_Y && nId != IDC_LOAD_XY)
        return;
    m_bValidationFailed = false;
    this->TakeControls();
    MapSelToPlot();
    this->RedrawPreview();
    // Primary and secondary divide the X variables, so with Y alone there is nothing to choose
    // between.
    if (m_b3DWeights)
        EnableXVarMode(nId != IDC_LOAD_Y);
}

template <size_t N>
int CLoadScatterPage<N>::PerformCheck(int32_t nId)
{
    // Three outcomes: negative for a control that is not a vector edit, 0 for a refused number,
    // anything else for a valid one.
    const int n = this->CheckVector(nId);
    if (n < 0)
        return CPlotPageModel::UnknownControl(Tag(), nId);
    if (n == 0)
        m_bValidationFailed = true;
    return n;
}

template <size_t N>
bool CLoadScatterPage<N>::OnOK()
{
    // At OK the second vector of each pair counts as entered.
    this->m_bVector2Set.fill(true);
    this->m_nRequestId = 0;
    this->TakeControls();
    if (!this->VectorsValid())
        return false;
    this->TakeControls();
    return this->Confirm();
}

// The member definitions are in this source and not in the header, so other sources can link only
// the sizes instantiated here. A further size would also need its own template numbers, captions
// and tags, since the code treats whatever is not 2 as 4.
template class CLoadScatterPage<2>;
template class CLoadScatterPage<4>;
