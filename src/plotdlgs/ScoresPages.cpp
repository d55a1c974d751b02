/*
 * Three dialog pages that turn a choice of score vectors and sample kinds into a plot format and
 * plot ids. Initialize loads members from the selection record and the options, OnInitDialog
 * enables controls and fills the selection table, and commands then read the controls back,
 * compute a table key and redraw the preview. OnOK validates the entries before Confirm, while
 * TakeOver and SetSubOpt hand the choice to the record and the options. The calibration and
 * validation flags sit in Shared(). The table must be filled before MapSelToPlot looks up a key.
 */
#include "plotdlgs/ScoresPages.h"

#include "base/Assert.h"
#include "plotdlgs/PageOptions.h"
#include "plotselect/SelComponents.h"
#include "results/ResData.h"
#include "store/SubOpt.h"
#include "viewer/ViewerDoc.h"

namespace {

/// The result offers its sample kinds apart only with test-set validation.
bool SamplesOffered(const CResData* pRes)
{
    // A null result gives false, so both sample boxes are then disabled.
    return pRes && pRes->GetValidationMethod() == 2;
}

} // namespace

// ---- General ------------------------------------------------------------------------------------

CScoresGenPage::CScoresGenPage() : CGenVectorsPage(14003, 0)
{
    // These are only starting values: Initialize replaces them from the options once the record
    // has proved to be a scores record.
    Shared().bCalibration = true;
    Shared().bValidation = true;
}

void CScoresGenPage::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                                int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    // With a record of another type the page keeps the vectors and flags it already has, because
    // nothing below is read.
    const auto* r = RecordAs<CSelScoresPlot>(pRecord, "CScoresGenPage::Initialize");
    if (!r)
        return;
    TakeVectors(*r);
    Shared().bCalibration = opt.Get_bCalibration();
    Shared().bValidation = opt.Get_bValidation();
}

SScoresGenPage CScoresGenPage::Choice() const
{
    return GeneralChoice<SScoresGenPage>();
}

void CScoresGenPage::TakeOver(IPlotSelRecord& record)
{
    if (auto* r = RecordAs<CSelScoresPlot>(record, "CSelScoresPlot::SetPlotSel"))
        r->SetPlotSel(Choice());
}

void CScoresGenPage::SetSubOpt(CSubOpt& opt)
{
    SetSubOptSharedCalVal(opt, Shared());
}

// A key is one bit for the plot type (1, 2 or 4) plus 8 when neither sample kind is ticked. Keys
// 9, 10 and 12 are those combinations; they keep the single format but carry plot id 0, so nothing
// is plotted.
void CScoresGenPage::InitSelTable()
{
    m_plotUtil.AddSelItem(1, PV_SINGLE, kScoresLine, 0, 0, 0);
    m_plotUtil.AddSelItem(2, PV_SINGLE, kScores2D, 0, 0, 0);
    m_plotUtil.AddSelItem(4, PV_SINGLE, kScores3D, 0, 0, 0);
    for (int32_t nKey : {9, 10, 12})
        m_plotUtil.AddSelItem(nKey, PV_SINGLE, 0, 0, 0, 0);
}

// For example, the 2-D type gives key 2 and so kScores2D; with both sample boxes clear it becomes
// 2 + 8 = 10, the row with plot id 0. One ticked box is enough to stay at 2.
void CScoresGenPage::MapSelToPlot()
{
    int32_t nKey = 0;
    switch (m_nPlotType) {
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
        VCHECK_EXPR(false, "m_nPlotType", "CScoresGenPage::MapSelToPlots");
        break;
    }
    if (!Shared().bCalibration && !Shared().bValidation)
        nKey += 8;
    m_plotUtil.SetPlotsFromSelTable(nKey);
}

void CScoresGenPage::CreateControls()
{
    for (int32_t id : {IDC_SCORES_LINE, IDC_SCORES_2D, IDC_SCORES_3D, PLOT_IDC_SUGGESTED, IDC_SCORES_LABEL1,
                       IDC_SCORES_LABEL2, IDC_SCORES_LABEL3, PLOT_IDC_CALIBRATION, PLOT_IDC_VALIDATION})
        Make(id);
    MakeVectorEdits();
}

void CScoresGenPage::ExchangeData(bool bSave)
{
    ExchangeVectors(bSave);
    Exchange(bSave, {Check(PLOT_IDC_CALIBRATION, Shared().bCalibration),
                     Check(PLOT_IDC_VALIDATION, Shared().bValidation)});
}

void CScoresGenPage::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    CControlSupport& c = Controls();
    const bool bSamples = SamplesOffered(m_pResData);
    c.Enable(0, PLOT_IDC_CALIBRATION, bSamples);
    c.Enable(0, PLOT_IDC_VALIDATION, bSamples);
    // The handler called below would otherwise renumber the second and third vectors, losing those
    // taken from the record.
    m_bSkipAutoFill = true;
    // The number of components available limits the plot type: components 1 to 2 give n = 2, which
    // allows 2-D but not 3-D. With a single component the type falls back to the line plot,
    // whatever the record held.
    const int32_t n = m_nLastPC - m_nFirstPC + 1;
    if (n == 1)
        m_nPlotType = 0;
    c.Enable(0, IDC_SCORES_2D, n >= 2);
    c.Enable(0, IDC_SCORES_3D, n >= 3);
    // The controls must show the members before the switch, since each handler starts by reading
    // the controls back and would undo the type chosen above.
    ShowMembers();
    InitSelTable();
    switch (m_nPlotType) {
    case 0:
        OnLine();
        break;
    case 1:
        On2D();
        break;
    case 2:
        On3D();
        break;
    default:
        VCHECK_EXPR(false, "m_nPlotType", "CScoresGenPage::OnInitDialog");
        break;
    }
    // From here on the following vectors count as not set by the user, so a change of the first
    // one moves them along.
    m_bVector2Set = false;
    m_bVector3Set = false;
}

void CScoresGenPage::OnLine()
{
    TakeControls();
    // The line plot fills no vector itself, but the next switch to 2-D or 3-D may do so.
    m_bSkipAutoFill = false;
    MapSelToPlot();
    for (int32_t id : {IDC_SCORES_VEC2, IDC_SCORES_LABEL2, IDC_SCORES_VEC3, IDC_SCORES_LABEL3})
        Controls().Enable(0, id, false);
    RedrawPreview();
}

// The skip flag works once: the call from OnInitDialog keeps the stored second vector, and later
// clicks fill it from the first unless the user has set it. ShowMembers then puts the filled
// number in its field, where the next TakeControls will find it.
void CScoresGenPage::On2D()
{
    TakeControls();
    MapSelToPlot();
    for (int32_t id : {IDC_SCORES_VEC2, IDC_SCORES_LABEL2})
        Controls().Enable(0, id, true);
    for (int32_t id : {IDC_SCORES_VEC3, IDC_SCORES_LABEL3})
        Controls().Enable(0, id, false);
    if (!m_bSkipAutoFill)
        Next(0, m_bVector2Set);
    m_bSkipAutoFill = false;
    ShowMembers();
    RedrawPreview();
}

void CScoresGenPage::On3D()
{
    TakeControls();
    MapSelToPlot();
    for (int32_t id : {IDC_SCORES_VEC2, IDC_SCORES_LABEL2, IDC_SCORES_VEC3, IDC_SCORES_LABEL3})
        Controls().Enable(0, id, true);
    if (!m_bSkipAutoFill) {
        // The second vector is filled before the third, which follows from it.
        Next(0, m_bVector2Set);
        Next(1, m_bVector3Set);
    }
    m_bSkipAutoFill = false;
    ShowMembers();
    RedrawPreview();
}

void CScoresGenPage::OnCommand(int32_t nId)
{
    switch (nId) {
    case IDC_SCORES_LINE:
        OnLine();
        break;
    case IDC_SCORES_2D:
        On2D();
        break;
    case IDC_SCORES_3D:
        On3D();
        break;
    case PLOT_IDC_CALIBRATION:
    case PLOT_IDC_VALIDATION:
        // A refused entry may have left the flag set; ticking a sample box ends that state.
        m_bSkipAutoFill = false;
        TakeControls();
        MapSelToPlot();
        RedrawPreview();
        break;
    default:
        break;
    }
}

// Returns 1 for an accepted field and 0 for a refused one. Each failed validation breaks out of
// the switch to the shared refusal at the end, which puts the focus back on the field.
int CScoresGenPage::PerformCheck(int32_t nId)
{
    switch (nId) {
    case IDC_SCORES_VEC1:
        if (!ValidateNum(nId))
            break;
        TakeControls();
        if (m_nPlotType == 1 || m_nPlotType == 2)
            Next(0, m_bVector2Set);
        // A second vector set by the user did not move with the first, so the third has no reason
        // to move either.
        if (m_nPlotType == 2 && !m_bVector2Set)
            Next(1, m_bVector3Set);
        ShowMembers();
        return 1;
    case IDC_SCORES_VEC2:
        // Marked before validation, so even a refused entry counts as the user's own and is not
        // overwritten by a later fill.
        m_bVector2Set = true;
        if (!ValidateNum(nId))
            break;
        TakeControls();
        if (m_nPlotType == 2)
            Next(1, m_bVector3Set);
        ShowMembers();
        return 1;
    case IDC_SCORES_VEC3:
        m_bVector3Set = true;
        if (!ValidateNum(nId))
            break;
        return 1;
    default:
        return UnknownControl("CScoresGenPage", nId);
    }
    // Keeps On2D and On3D from refilling the vectors while the refused number is still to be
    // corrected.
    m_bSkipAutoFill = true;
    Focus(nId);
    return 0;
}

bool CScoresGenPage::OnOK()
{
    // Both vectors count as set from now on, so that no automatic fill changes the numbers being
    // confirmed.
    m_bVector2Set = m_bVector3Set = true;
    m_nRequestId = 0;
    TakeControls();
    if (!NumsValid({IDC_SCORES_VEC1, IDC_SCORES_VEC2, IDC_SCORES_VEC3}))
        return false;
    TakeControls();
    if (!CalValChosen())
        return false;
    return Confirm();
}

// ---- 2 * 2D and 4 * 2D ------------------------------------------------------------------------

template <size_t N>
CScoresScatterPage<N>::CScoresScatterPage()
    : CScatterPairsPage<N>(N == 2 ? 14004 : 14005, N == 2 ? "2 * 2D Scatter" : "4 * 2D Scatter")
{
    this->Shared().bCalibration = true;
    this->Shared().bValidation = true;
}

template <size_t N>
void CScoresScatterPage<N>::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                                       int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const auto* r = CPlotPageModel::RecordAs<CSelScoresPlot>(pRecord, N == 2 ? "CScores2D2Page::Initialize"
                                                                             : "CScores2D4Page::Initialize");
    if (!r)
        return;
    this->TakeVectors(*r);
    this->Shared().bCalibration = opt.Get_bCalibration();
    this->Shared().bValidation = opt.Get_bValidation();
}

template <size_t N>
void CScoresScatterPage<N>::TakeOver(IPlotSelRecord& record)
{
    if (auto* r = CPlotPageModel::RecordAs<CSelScoresPlot>(record, "CSelScoresPlot::SetPlotSel"))
        this->template GiveChoice<SScores2D2Page, SScores2D4Page>(*r);
}

template <size_t N>
void CScoresScatterPage<N>::SetSubOpt(CSubOpt& opt)
{
    SetSubOptSharedCalVal(opt, this->Shared());
}

// Key 0 puts a 2-D scatter plot in each pane, key 1 puts plot id 0 there. The format has to match
// the number of panes, hence the separate rows for two and four.
template <size_t N>
void CScoresScatterPage<N>::InitSelTable()
{
    if constexpr (N == 2)
        this->AddSelRows({{0, PV_DOUBLE, kScores2D, kScores2D, 0, 0}, {1, PV_DOUBLE, 0, 0, 0, 0}});
    else
        this->AddSelRows(
            {{0, PV_QUAD, kScores2D, kScores2D, kScores2D, kScores2D}, {1, PV_QUAD, 0, 0, 0, 0}});
}

// The key depends on the sample boxes alone: both clear gives 1, one or both ticked gives 0.
template <size_t N>
void CScoresScatterPage<N>::MapSelToPlot()
{
    this->m_plotUtil.SetPlotsFromSelTable(!this->Shared().bCalibration && !this->Shared().bValidation ? 1
                                                                                                      : 0);
}

template <size_t N>
void CScoresScatterPage<N>::CreateControls()
{
    for (int32_t id : {PLOT_IDC_SUGGESTED, PLOT_IDC_CALIBRATION, PLOT_IDC_VALIDATION})
        this->Make(id);
    this->MakeVectorEdits();
}

template <size_t N>
void CScoresScatterPage<N>::ExchangeData(bool bSave)
{
    this->ExchangeVectors(bSave);
    this->Exchange(bSave, {CPlotPageModel::Check(PLOT_IDC_CALIBRATION, this->Shared().bCalibration),
                           CPlotPageModel::Check(PLOT_IDC_VALIDATION, this->Shared().bValidation),
                           CPlotPageModel::Label(PLOT_IDC_SUGGESTED, this->m_sSuggestedPCs)});
}

template <size_t N>
void CScoresScatterPage<N>::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    const bool bSamples = SamplesOffered(this->m_pResData);
    this->Controls().Enable(0, PLOT_IDC_CALIBRATION, bSamples);
    this->Controls().Enable(0, PLOT_IDC_VALIDATION, bSamples);
    this->ShowMembers();
    InitSelTable();
    MapSelToPlot();
}

template <size_t N>
void CScoresScatterPage<N>::OnCommand(int32_t nId)
{
    // Other controls do not enter the table key, so they need no new mapping or preview here.
    if (nId != PLOT_IDC_CALIBRATION && nId != PLOT_IDC_VALIDATION)
        return;
    this->TakeControls();
    MapSelToPlot();
    this->RedrawPreview();
}

template <size_t N>
int CScoresScatterPage<N>::PerformCheck(int32_t nId)
{
    // A negative result means the id is not one of the vector fields; 0 and 1 are passed on as
    // refused and accepted.
    const int n = this->CheckVector(nId);
    return n >= 0 ? n : CPlotPageModel::UnknownControl(N == 2 ? "CScores2D2Page" : "CScores2D4Page", nId);
}

template <size_t N>
bool CScoresScatterPage<N>::OnOK()
{
    this->m_bVector2Set.fill(true);
    this->m_nRequestId = 0;
    this->TakeControls();
    if (!this->VectorsValid())
        return false;
    this->TakeControls();
    if (!this->CalValChosen())
        return false;
    return this->Confirm();
}

// The member bodies are in this source file, so the two sizes in use have to be instantiated here.
// Another size would not link, and the N == 2 choices above would treat it as the four-plot page.
template class CScoresScatterPage<2>;
template class CScoresScatterPage<4>;
