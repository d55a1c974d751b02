/*
 * Serves six pages with one class: two plots, four plots or bi-plots, each with loadings or with
 * loading weights. m_eKind and m_bWeights select the template, edits, record type and plot table.
 * Initialize reads the component texts into m_sVec and, on pages with choices, the sample and
 * variable kinds into Shared(); ExchangeData moves both to and from the controls. MapSelToPlot
 * turns the shared choices into a key of the table built by InitSelTable, and TakeOver and
 * SetSubOpt write the results back.
 */
#include "plotdlgs/BiPlotPages.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "plotdlgs/PageOptions.h"
#include "plotdlgs/ScoresPages.h"
#include "plotselect/SelBiPlots.h"
#include "results/ResData.h"
#include "store/SubOpt.h"
#include "viewer/ViewerDoc.h"

namespace {

constexpr int32_t kTwoEdits[] = {IDC_SCORES_VEC1, IDC_SCORES_VEC2};
// Page order: the first vector of both plots, then the second vector of both. m_sVec uses the same
// index as this array.
constexpr int32_t kFourEdits[] = {kScatterVec1Ids[0], kScatterVec1Ids[1], kScatterVec2Ids[0],
                                  kScatterVec2Ids[1]};

/// The records' four texts by edit: scores with loadings keep them in the page's order; scores
/// with loading weights keep plot 1's pair, then plot 2's.
constexpr size_t kWtFourOrder[] = {0, 2, 1, 3};

const char* Caption(CScrLdPage::EKind e)
{
    return e == CScrLdPage::TwoPlots ? "Two Plots" : (e == CScrLdPage::FourPlots ? "Four Plots" : "Bi-plots");
}

int32_t Template(CScrLdPage::EKind e, bool bWeights)
{
    // Relies on the order of EKind: the four-plot page is 14032 + 1 = 14033 with loadings and
    // 14055 + 1 = 14056 with weights.
    return (bWeights ? 14055 : 14032) + static_cast<int32_t>(e);
}

} // namespace

// Clears the shared choices, so nothing chosen on an earlier page carries over. The -1 means no
// variable kind yet; MapSelToPlot reports it, so Initialize has to replace it first.
CScrLdPage::CScrLdPage(EKind eKind, bool bWeights)
    : CPlotPageModel(Template(eKind, bWeights), Caption(eKind)), m_eKind(eKind), m_bWeights(bWeights)
{
    if (HasChoices()) {
        Shared().bCalibration = Shared().bValidation = false;
        Shared().nXYVars = -1;
    }
    if (bWeights)
        Shared().nXVarMode = 0;
}

std::string CScrLdPage::Tag() const
{
    // Indexed by m_eKind, so the names must keep the order of the enum.
    static const char* const names[] = {"2PlotPage", "4PlotPage", "BiPlotPage"};
    return std::string(m_bWeights ? "CScrLdWt" : "CScrLd") + names[m_eKind];
}

const int32_t* CScrLdPage::EditIds() const
{
    return m_eKind == FourPlots ? kFourEdits : kTwoEdits;
}

bool& CScrLdPage::BusyFlag()
{
    // One flag per page class.
    static bool s_bBusy[6] = {};
    // Loadings pages use slots 0 to 2 and weights pages 3 to 5; the four-plot page with weights
    // has 1 + 3 = 4. Pages of the same kind share a slot.
    return s_bBusy[static_cast<size_t>(m_eKind) + (m_bWeights ? 3 : 0)];
}

void CScrLdPage::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                            int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const auto* s = dynamic_cast<const CSelScrLdPlot*>(pRecord);
    const auto* w = dynamic_cast<const CSelScrLdWtPlot*>(pRecord);
    // Both casts are tried, but only the one that suits m_bWeights must succeed; the other pointer
    // may be null and is not used below.
    if (!VCHECK_EXPR(m_bWeights ? w != nullptr : s != nullptr, "pSel", (Tag() + "::Initialize").c_str()))
        return;
    if (m_bWeights) {
        const auto& two = w->Get2PC();
        const auto& four = w->Get4PC();
        const auto& bi = w->GetBiPC();
        // The weights record keeps its texts plot by plot, the page by vector. A record of A, B,
        // C, D fills the edits as A, C, B, D.
        if (m_eKind == FourPlots)
            for (size_t i = 0; i < 4; ++i)
                m_sVec[i] = four[kWtFourOrder[i]];
        else
            for (size_t i = 0; i < 2; ++i)
                m_sVec[i] = m_eKind == TwoPlots ? two[i] : bi[i];
        m_bHasYLoadings = w->GetHasY();
        m_nFirstPC = w->GetFirstPC();
        m_nLastPC = w->GetLastPC();
        m_nOptimalPC = w->GetSuggestedPC();
    } else {
        if (m_eKind == FourPlots)
            for (size_t i = 0; i < 4; ++i)
                m_sVec[i] = s->GetFourPC()[i];
        else
            for (size_t i = 0; i < 2; ++i)
                m_sVec[i] = m_eKind == TwoPlots ? s->GetTwoPC()[i] : s->GetBiPC()[i];
        m_bHasYLoadings = s->GetHasY();
        m_nFirstPC = s->GetFirstPC();
        m_nLastPC = s->GetLastPC();
        m_nOptimalPC = s->GetSuggestedPC();
    }
    m_sSuggestedPCs = SuggestedPCsText(m_nOptimalPC);
    if (!HasChoices())
        return;
    Shared().bCalibration = opt.Get_bCalibration();
    Shared().bValidation = opt.Get_bValidation();
    const bool bX = opt.Get_bXVariables(), bY = opt.Get_bYVariables();
    // Codes are 0 for X, 1 for Y and 2 for both, the same order as the radio buttons and the rows
    // of the selection table. With neither option set the value is left for the code below.
    if (bX || bY)
        Shared().nXYVars = bX && bY ? 2 : (bX ? 0 : 1);
    if (m_bWeights) {
        // For this result type the weights page starts with X whatever the options ask for.
        if (m_nFTC == FTC_RES_3DPLS)
            Shared().nXYVars = 0;
        else
            VCHECK_EXPR(false, "nFTC", "CLoadGenPage::CLoadGenPage() - invalid x & y vars");
    } else if (!bX && !bY) {
        // Options asking for neither kind (stored so, or the kind asked for is not in this
        // result) have no table entry: X is shown.
        Shared().nXYVars = 0;
    }
}

void CScrLdPage::TakeOver(IPlotSelRecord& record)
{
    const SPlotOutcome out = Outcome();
    if (m_bWeights) {
        auto* w = RecordAs<CSelScrLdWtPlot>(record, "CSelScrLdWtPlot::SetPlotSel");
        if (!w)
            return;
        const int32_t nMode = Shared().nXVarMode;
        if (m_eKind == FourPlots) {
            SScrLdWt4PlotPage page{out, {}, nMode};
            // The order table only swaps places 1 and 2, so it is its own inverse and serves for
            // writing as for reading: edits A, C, B, D go back as A, B, C, D.
            for (size_t i = 0; i < 4; ++i)
                page.asPC[kWtFourOrder[i]] = m_sVec[i];
            w->SetPlotSel(page);
        } else if (m_eKind == TwoPlots) {
            w->SetPlotSel(SScrLdWt2PlotPage{out, {m_sVec[0], m_sVec[1]}, nMode});
        } else {
            w->SetPlotSel(SScrLdWtBiPlotPage{out, {m_sVec[0], m_sVec[1]}, nMode});
        }
        return;
    }
    auto* s = RecordAs<CSelScrLdPlot>(record, "CSelScrLdPlot::SetPlotSel");
    if (!s)
        return;
    // No reordering here: this record keeps the four texts in page order.
    if (m_eKind == FourPlots)
        s->SetPlotSel(SScrLd4PlotPage{out, m_sVec});
    else if (m_eKind == TwoPlots)
        s->SetPlotSel(SScrLd2PlotPage{out, {m_sVec[0], m_sVec[1]}});
    else
        s->SetPlotSel(SScrLdBiPlotPage{out, {m_sVec[0], m_sVec[1]}});
}

void CScrLdPage::SetSubOpt(CSubOpt& opt)
{
    // Pages without these choices leave the sample and variable options untouched.
    if (HasChoices()) {
        SetSubOptSharedCalVal(opt, Shared());
        CPlotUtil::SetSubOptXYVars(opt, Shared().nXYVars);
    }
    if (m_bWeights)
        CPlotUtil::SetSubOptXVarMode(opt, Shared().nXVarMode);
}

void CScrLdPage::InitSelTable()
{
    // Without choices there is one fixed layout under key 0, which MapSelToPlot asks for directly.
    if (!HasChoices()) {
        m_plotUtil.AddSelItem(0, PV_SINGLE, 99926, 0, 0, 0);
        return;
    }
    const int32_t loads[] = {6, 7, 8};
    for (int32_t i = 0; i < 3; ++i) {
        // Each variable kind owns a pair of keys: 2 and 3 for X, 4 and 5 for Y, 8 and 9 for both.
        // The even key holds the real plots, the odd one the same layout with zero plot ids, used
        // when no sample kind is checked.
        const int32_t nKey = 2 << i;
        if (m_eKind == TwoPlots) {
            m_plotUtil.AddSelItem(nKey, PV_DOUBLE, 2, loads[i], 0, 0);
            m_plotUtil.AddSelItem(nKey + 1, PV_DOUBLE, 0, 0, 0, 0);
        } else {
            m_plotUtil.AddSelItem(nKey, PV_QUAD, 2, 2, loads[i], loads[i]);
            m_plotUtil.AddSelItem(nKey + 1, PV_QUAD, 0, 0, 0, 0);
        }
    }
}

void CScrLdPage::MapSelToPlot()
{
    if (!HasChoices()) {
        m_plotUtil.SetPlotsFromSelTable(0);
        return;
    }
    // Must mirror the keys of InitSelTable: both variable kinds give 2 << 2 = 8, and with neither
    // calibration nor validation checked 8 + 1 = 9.
    int32_t nKey = 0;
    if (Shared().nXYVars >= 0 && Shared().nXYVars <= 2)
        nKey = 2 << Shared().nXYVars;
    else
        VCHECK_EXPR(false, "g_nXYVars", (Tag() + "::MapSelToPlots").c_str());
    if (!Shared().bCalibration && !Shared().bValidation)
        nKey += 1;
    m_plotUtil.SetPlotsFromSelTable(nKey);
}

void CScrLdPage::CreateControls()
{
    Make(PLOT_IDC_SUGGESTED);
    Make(IDC_SCORES_LABEL1);
    Make(IDC_SCORES_LABEL2);
    for (size_t i = 0; i < EditCount(); ++i) {
        // The component limits come from the record, so Initialize must run before the controls
        // are made.
        SControlState& s = Make(EditIds()[i]);
        s.nMin = m_nFirstPC;
        s.nMax = m_nLastPC;
    }
    if (HasChoices())
        for (int32_t id : {IDC_SCRLD_SAMPLES_BOX, PLOT_IDC_CALIBRATION, PLOT_IDC_VALIDATION,
                           IDC_SCRLD_LOAD_BOX, IDC_SCRLD_X, IDC_SCRLD_Y, IDC_SCRLD_XY})
            Make(id);
    if (m_bWeights)
        for (int32_t id : {IDC_SCRLD_MODE_BOX, IDC_SCRLD_PRIMARY, IDC_SCRLD_SECONDARY})
            Make(id);
}

void CScrLdPage::ExchangeData(bool bSave)
{
    CControlSupport& c = Controls();
    // The position in this array is the value of nXYVars, both when saving and when showing.
    const int32_t xy[] = {IDC_SCRLD_X, IDC_SCRLD_Y, IDC_SCRLD_XY};
    if (bSave) {
        for (size_t i = 0; i < EditCount(); ++i)
            m_sVec[i] = c.GetText(0, EditIds()[i]);
        if (HasChoices()) {
            Shared().bCalibration = c.GetCheck(0, PLOT_IDC_CALIBRATION) != 0;
            Shared().bValidation = c.GetCheck(0, PLOT_IDC_VALIDATION) != 0;
            // If no button is checked, the earlier choice stays; the mode buttons below behave
            // alike.
            for (int32_t i = 0; i < 3; ++i)
                if (c.GetCheck(0, xy[i]))
                    Shared().nXYVars = i;
        }
        if (m_bWeights) {
            if (c.GetCheck(0, IDC_SCRLD_PRIMARY))
                Shared().nXVarMode = 0;
            else if (c.GetCheck(0, IDC_SCRLD_SECONDARY))
                Shared().nXVarMode = 1;
        }
        return;
    }
    c.SetText(0, PLOT_IDC_SUGGESTED, m_sSuggestedPCs);
    for (size_t i = 0; i < EditCount(); ++i)
        c.SetText(0, EditIds()[i], m_sVec[i]);
    if (HasChoices()) {
        c.SetCheck(0, PLOT_IDC_CALIBRATION, Shared().bCalibration ? 1 : 0);
        c.SetCheck(0, PLOT_IDC_VALIDATION, Shared().bValidation ? 1 : 0);
        for (int32_t i = 0; i < 3; ++i)
            c.SetCheck(0, xy[i], Shared().nXYVars == i ? 1 : 0);
    }
    if (m_bWeights) {
        c.SetCheck(0, IDC_SCRLD_PRIMARY, Shared().nXVarMode == 0 ? 1 : 0);
        c.SetCheck(0, IDC_SCRLD_SECONDARY, Shared().nXVarMode == 1 ? 1 : 0);
    }
}

void CScrLdPage::EnableMode(bool b)
{
    for (int32_t id : {IDC_SCRLD_MODE_BOX, IDC_SCRLD_PRIMARY, IDC_SCRLD_SECONDARY})
        Controls().Enable(0, id, b);
}

void CScrLdPage::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    CControlSupport& c = Controls();
    if (HasChoices()) {
        // Without Y loadings X is the only possible choice. It is forced before the mode is
        // enabled and the selection mapped, because both read nXYVars.
        if (!m_bHasYLoadings) {
            Shared().nXYVars = 0;
            for (int32_t id : {IDC_SCRLD_LOAD_BOX, IDC_SCRLD_X, IDC_SCRLD_Y, IDC_SCRLD_XY})
                c.Enable(0, id, false);
        }
        if (m_bWeights)
            EnableMode(Shared().nXYVars != 1);
        // Only a test set gives the user a choice of sample kinds.
        const bool bTestSet = m_pResData && m_pResData->GetValidationMethod() == 2;
        for (int32_t id : {IDC_SCRLD_SAMPLES_BOX, PLOT_IDC_CALIBRATION, PLOT_IDC_VALIDATION})
            c.Enable(0, id, bTestSet);
        // Shows the members again, since nXYVars may have been forced to X above and the buttons
        // must agree with it.
        ShowMembers();
    }
    InitSelTable();
    MapSelToPlot();
}

void CScrLdPage::OnCommand(int32_t nId)
{
    switch (nId) {
    case PLOT_IDC_CALIBRATION:
    case PLOT_IDC_VALIDATION:
    case IDC_SCRLD_X:
    case IDC_SCRLD_Y:
    case IDC_SCRLD_XY:
        if (!HasChoices())
            break;
        // The order matters: MapSelToPlot reads the shared choices, so they are taken from the
        // controls first, and the preview is redrawn after the plots are set.
        TakeControls();
        MapSelToPlot();
        RedrawPreview();
        // The mode is disabled while Y alone is shown. Sample kinds have no effect on it, so their
        // clicks are left out.
        if (m_bWeights && nId != PLOT_IDC_CALIBRATION && nId != PLOT_IDC_VALIDATION)
            EnableMode(nId != IDC_SCRLD_Y);
        break;
    case IDC_SCRLD_PRIMARY:
    case IDC_SCRLD_SECONDARY:
        // The mode does not change the layout.
        TakeControls();
        break;
    default:
        break;
    }
}

// Returns 1 to accept and 0 to refuse. Only the edits of this page kind count; another id is
// reported and accepted.
int CScrLdPage::PerformCheck(int32_t nId)
{
    for (size_t i = 0; i < EditCount(); ++i)
        if (EditIds()[i] == nId) {
            if (ValidateNum(nId))
                return 1;
            Focus(nId);
            return 0;
        }
    VCHECK_EXPR(false, "nId", (Tag() + "::OnPerformAction(" + NumText(nId) + ")").c_str());
    return 1;
}

bool CScrLdPage::OnOK()
{
    // Drops a pending check request, as each edit is checked below anyway.
    m_nRequestId = 0;
    TakeControls();
    // Stops at the first bad edit in page order and puts the focus there, so the user corrects one
    // field at a time.
    for (size_t i = 0; i < EditCount(); ++i)
        if (!ValidateNum(EditIds()[i])) {
            Focus(EditIds()[i]);
            return false;
        }
    TakeControls();
    if (HasChoices() && !CPlotUtil::ValidateCalVal(*this, Shared().bCalibration, Shared().bValidation)) {
        Focus(PLOT_IDC_CALIBRATION);
        return false;
    }
    // MapSelToPlot is not needed before this: the layout depends on the choices, not on the
    // component edits, and OnCommand maps each change of a choice as it happens.
    return Confirm();
}
