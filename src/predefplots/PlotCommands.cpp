// The Plot-menu commands: sheets, the take-over of the accepted page, plotting and the record
// alignment.

#include "predefplots/PlotCommands.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelDesigned.h"
#include "plotselect/SelStatistics.h"
#include "plotting/PlotTypes.h"
#include "plotting/SubView.h"
#include "plotting/ViewerContext.h"
#include "predefplots/Builders.h"
#include "store/ViewerDefs.h"
#include "viewer/PreViewerDoc.h"
#include "viewer/ViewerMenus.h"
#include "viewing/PaneSwitches.h"

#include <algorithm>
#include <array>

namespace {

using R = ESelRecord;

// The function-local static is built on first use, so a maker can be set during start-up of other
// units. It stays empty until SetPlotDialogMaker is called, and then each command runs on the
// record's own choice.
PlotDialogMaker& Maker()
{
    static PlotDialogMaker m;
    return m;
}

// The session is not owned and may be null. Whoever sets it has to clear it through
// SetPlotCommandSession before the session is destroyed. The reference to the pointer lets the
// setter assign through it.
CViewerSession*& Session()
{
    static CViewerSession* p = nullptr;
    return p;
}

constexpr int32_t kLoadingsCommand = 42601;

/// The take-over of a family without a dialog: the record's own choice of the page.
class CRecordChoice : public IPlotDialogUI {
public:
    explicit CRecordChoice(const SPlotSheet& sheet) : m_Sheet(sheet) {}
    void Initialize(IPlotSelRecord*, CSubOpt&, CResDepOpt&, int32_t& nSubView, int32_t&, int32_t&) override
    {
        // Only the pane is kept. Options and layouts are left as they come in, so a command
        // without a dialog plots with the values prepared by RunPlotCommand.
        m_nSubView = nSubView;
    }
    // There is nobody to cancel, so the run always counts as accepted.
    bool Run() override { return true; }
    int32_t AcceptedPage() const override { return m_Sheet.nInitialPage; }
    void TakeOver(IPlotSelRecord& r) override
    {
        // The record takes its page first, because FormatOfPage reads the record's state for
        // several commands and would otherwise answer for the earlier choice.
        TakeRecordChoice(r, m_Sheet, m_Sheet.nInitialPage);
        m_nFormat = FormatOfPage(r, m_Sheet, m_Sheet.nInitialPage);
        if (auto* p = dynamic_cast<CSelRegPredPlot*>(&r))
            m_sComponents = p->GetComponents();
        else if (auto* p3 = dynamic_cast<CSelRegCoefPlot3D*>(&r))
            m_sComponents = p3->GetGenParam(0);
        else if (auto* c = dynamic_cast<CSelClassPlot*>(&r))
            m_nChoice = c->GetClassPlot();
    }
    void GetSelection(CSubOpt&, CResDepOpt&, int32_t& nSubView, int32_t&, int32_t&) override
    {
        // This relies on TakeOver having set the format; before that, m_nFormat is single and the
        // pane stays as it is. With a four-pane format, a command given in pane 5 starts at pane
        // 3.
        nSubView = FirstPaneOf(m_nFormat, m_nSubView);
    }
    std::string ComponentsText() const override { return m_sComponents; }
    int32_t PlotChoice() const override { return m_nChoice; }

private:
    // The sheet is held as a copy, so the object does not depend on the lifetime of the caller's
    // sheet.
    SPlotSheet m_Sheet;
    int32_t m_nSubView = 0;
    int32_t m_nFormat = PV_SINGLE;
    std::string m_sComponents;
    // No choice is -1, which cannot match the classification choice 3 that RunPlotCommand looks
    // for.
    int32_t m_nChoice = -1;
};

SPlotSheet Sheet(int32_t nCommand, const char* sCaption, R e, std::vector<SPlotPageInfo> pages)
{
    SPlotSheet s;
    s.nCommand = nCommand;
    s.sCaption = sCaption;
    s.eRecord = e;
    s.pages = std::move(pages);
    // This is set provisionally; PlotSheetOf replaces it once it has looked the record up.
    s.bHasRecord = true;
    return s;
}

template <class T>
const T* As(const IPlotSelRecord& r)
{
    // A record of another class gives null, and callers use that as their test of the record's
    // type.
    return dynamic_cast<const T*>(&r);
}

/// The plot ID of a residual plot kind of the general page for its variables choice (0 X, 1 Y,
/// 2 X and Y), for a page confirmed without a dialog.
int32_t ResidPlotID(int32_t nKind, int32_t nXYVars)
{
    // A choice of 2 sets both flags, but only kind 3 has a number of its own for both (24). The
    // other paired kinds then take the X plot: kind 5 gives 16 for choices 0 and 2, and 17 for
    // choice 1.
    const bool bX = nXYVars != 1, bY = nXYVars != 0;
    switch (nKind) {
    case 0:
        return 27;
    case 1:
        return 29;
    case 2:
        return 28;
    case 3:
        return bX && bY ? 24 : (bX ? 22 : 23);
    case 4:
        return bX ? 25 : 26;
    case 5:
        return bX ? 16 : 17;
    case 6:
        return bX ? 18 : 19;
    default:
        return bX ? 20 : 21;
    }
}

/// The component counts a three-way record offers.
void ComponentRange(const IPlotSelRecord& r, int32_t& nLo, int32_t& nHi)
{
    // The last component is the first plus the count less one: first 1 and count 4 give 1 to 4. A
    // record of none of these classes leaves nLo and nHi as the caller set them.
    if (const auto* p = As<CSelRegCoefPlot3D>(r)) {
        nLo = p->GetFirstComp();
        nHi = p->GetFirstComp() + p->GetNumComp() - 1;
    } else if (const auto* q = As<CSelImpVar3DPlot>(r)) {
        nLo = q->GetFirstComp();
        nHi = q->GetFirstComp() + q->GetNumComp() - 1;
    } else if (const auto* t = As<CSelRegPredPlot>(r)) {
        nLo = t->GetFirstPC();
        nHi = t->GetLastPC();
    }
}

} // namespace

PlotDialogMaker SetPlotDialogMaker(PlotDialogMaker make)
{
    // The earlier maker is handed back so that a caller can install its own for a while and
    // restore the old one afterwards.
    PlotDialogMaker old = std::move(Maker());
    Maker() = std::move(make);
    return old;
}

CViewerSession* SetPlotCommandSession(CViewerSession* pSession)
{
    CViewerSession* old = Session();
    Session() = pSession;
    return old;
}

// Layouts of several panes begin at a fixed pane, 1 for two panes and 3 for four, whichever pane
// the command came from. A single plot stays in that pane.
int32_t FirstPaneOf(int32_t nFormat, int32_t nViewPane)
{
    if (nFormat == PV_DOUBLE)
        return 1;
    if (nFormat == PV_QUAD)
        return 3;
    return nViewPane;
}

// The position of a page in the list is its page number for nInitialPage, TakeRecordChoice and
// FormatOfPage, so reordering or inserting pages here changes what those choose. The template ID
// stays the same wherever the page stands.
SPlotSheet PlotSheetOf(const CPreViewerDoc& doc, int32_t nCommand)
{
    const int32_t kind = doc.GetResultClass();
    const bool b3D = kind == 10;
    SPlotSheet s;
    switch (nCommand) {
    case 42600:
        s = Sheet(nCommand, "Scores", R::Scores,
                  {{14003, "General"}, {14004, "2 * 2D Scatter"}, {14005, "4 * 2D Scatter"}});
        break;
    case 42601:
        s = Sheet(nCommand, "Loadings", R::Loadings,
                  {{14006, "General"}, {14007, "2 * 2D Scatter"}, {14008, "4 * 2D Scatter"}});
        break;
    case 42615:
        if (b3D)
            s = Sheet(nCommand, "Loading Weights", R::LoadingWeights3D,
                      {{14006, "General"}, {14053, "2 * 2D Scatter"}, {14054, "4 * 2D Scatter"}});
        else
            s = Sheet(nCommand, "Loading Weights", R::LoadingWeights,
                      {{14006, "General"}, {14007, "2 * 2D Scatter"}, {14008, "4 * 2D Scatter"}});
        break;
    case 42602: {
        s = Sheet(nCommand, "Variances and RMSEP", R::ErrorMeasures,
                  {{b3D ? 14061 : 14010, "X- or Y-variance"}});
        const auto* r = As<CSelErrPlot>(*doc.GetSelRecord(R::ErrorMeasures));
        // Without Y only the first page exists. The two-variance page has to come directly after
        // it, since FormatOfPage gives two panes to page 1 of this sheet.
        if (r && r->GetHasY()) {
            s.pages.push_back(b3D ? SPlotPageInfo{14064, "X1- and X2-variance"}
                                  : SPlotPageInfo{14009, "X- and Y-variance"});
            s.pages.push_back({14011, "RMSE"});
        }
        break;
    }
    case 42603: {
        s = Sheet(nCommand, "Residuals", b3D ? R::Residuals3D : R::Residuals, {{14012, "General"}});
        const IPlotSelRecord* p = doc.GetSelRecord(s.eRecord);
        const auto* r = p ? dynamic_cast<const CSelResidBase*>(p) : nullptr;
        // Outliers and Patterns need Y residuals and the residual matrices; Patterns is further
        // limited to result kinds 2, 3 and 10. Both are drawn in two panes, as FormatOfPage does
        // for page 1 and above.
        if (r && r->GetYResiduals() && !r->GetNoResidMatrices()) {
            s.pages.push_back({14013, "Outliers"});
            if (kind == 2 || kind == 3 || b3D)
                s.pages.push_back({14014, "Patterns"});
        }
        break;
    }
    case 42604:
        s = Sheet(nCommand, "", R::Leverage, {{14015, "Leverage"}});
        break;
    case 42605:
        s = Sheet(nCommand, "", R::PredMeas, {{14016, "Predicted vs Measured"}});
        break;
    case 42606:
        s = Sheet(nCommand, "", b3D ? R::RegCoef3D : R::RegCoef,
                  {{b3D ? 14058 : 14017, "Regression Coefficients"}});
        break;
    case 42613:
        if (kind == 11)
            s = Sheet(nCommand, "Prediction (Three-Way PLS)", R::Prediction,
                      {{14035, "Predicted"}, {14066, "Residuals/Leverage"}});
        else
            s = Sheet(nCommand, "Prediction", R::Prediction,
                      {{14035, "Predicted"}, {14036, "Residuals/Leverage"}});
        break;
    case 42614:
        s = Sheet(nCommand, "", R::Classification, {{14040, "Classification"}});
        break;
    case 42620:
        s = Sheet(nCommand, "Scores and Loadings", R::ScoresLoadings,
                  {{14032, "Two Plots"}, {14033, "Four Plots"}, {14034, "Bi-plots"}});
        break;
    case 42621:
        s = Sheet(nCommand, "", R::RegPred, {{14026, "Regression and Prediction"}});
        break;
    case 42622:
        s = Sheet(nCommand, "", R::PcaOverview, {{14031, "PCA Overview"}});
        break;
    case 42623:
        s = Sheet(nCommand, "", b3D ? R::RegOverview3D : R::RegOverview,
                  {{b3D ? 14052 : 14028, "Regression Overview"}});
        break;
    case 42624:
        s = Sheet(nCommand, "", R::RSOverview, {{14027, "Response Surface Overview"}});
        break;
    case 42611:
        s = Sheet(nCommand, "", R::ResponseSurface, {{14042, "Response Surface"}});
        break;
    case 42625:
        s = Sheet(nCommand, "", R::SampleOutliers, {{14029, "Sample Outliers"}});
        break;
    case 42609:
        s = Sheet(nCommand, "", R::RegOutliers, {{14024, "X-Y Relation Outliers"}});
        break;
    case 42626:
        s = Sheet(nCommand, "", b3D ? R::ImportantVariables3D : R::ImportantVariables,
                  {{b3D ? 14060 : 14030, "Important Variables"}});
        break;
    case 42628:
        s = Sheet(nCommand, "Scores and Loading Weights", R::ScoresLoadingWeights,
                  {{14055, "Two Plots"}, {14056, "Four Plots"}, {14057, "Bi-plots"}});
        break;
    case 42607: {
        s = Sheet(nCommand, "Statistics", R::Statistics, {{14018, "General"}, {14019, "Compressed"}});
        const auto* r = As<CSelStatPlot>(*doc.GetSelRecord(R::Statistics));
        // The optional Group page shifts those after it: Scatter is page 3 with it and page 2
        // without. For this reason the statistics choices are matched by template ID and not by
        // position.
        if (r && r->OffersGroupPage())
            s.pages.push_back({14020, "Group"});
        s.pages.push_back({14022, "Scatter"});
        if (r && r->OffersCrossCorrelationPage())
            s.pages.push_back({14067, "Cross-Correlation"});
        break;
    }
    case 42608:
        s = Sheet(nCommand, "", R::Anova, {{14023, "Analysis of Variance"}});
        break;
    case 42612:
        s = Sheet(nCommand, "", R::Design, {{14002, "Plot Dialog Base"}});
        break;
    case 42610:
        s = Sheet(nCommand, "Effects", R::Effects,
                  {{14038, "Overview"}, {14039, "Response Details"}, {14065, "Effect Details"}});
        break;
    case 42706:
        s = Sheet(nCommand, "", R::McrOverview, {{14070, "MCR Overview"}});
        break;
    case 42707:
        // The curve resolution commands share one record and differ only in the template IDs of
        // their pages, by which TakeMcrPage tells them apart.
        s = Sheet(nCommand, "Estimated Concentrations", R::McrOverview, {{14071, "General"}});
        break;
    case 42708:
        s = Sheet(nCommand, "Estimated Spectra", R::McrOverview, {{14072, "General"}});
        break;
    case 42709:
        s = Sheet(nCommand, "Residuals", R::McrOverview, {{14073, "MCR Fitting"}, {14074, "PCA Fitting"}});
        break;
    default:
        // Families whose records and dialogs come with their issues.
        s.nCommand = nCommand;
        return s;
    }
    const IPlotSelRecord* pRec = doc.GetSelRecord(s.eRecord);
    s.bHasRecord = pRec != nullptr;
    // The sheet opens on the page accepted last (Loading Weights: that of the Loadings sheet).
    int32_t nMode = pRec ? pRec->GetMode() : 0;
    if (nCommand == 42615 && !b3D)
        if (const IPlotSelRecord* l = doc.GetSelRecord(R::Loadings))
            nMode = l->GetMode();
    // The statistics sheet opens on the page accepted last, the overview dialog and the single
    // pages of curve resolution on their one page.
    if (nCommand == 42607) {
        const auto* r = pRec ? As<CSelStatPlot>(*pRec) : nullptr;
        // The record's mode is discarded here, because a stored position could point to another
        // page once the optional pages come or go. If the ID is not in the list, the sheet opens
        // on its first page.
        nMode = 0;
        for (size_t i = 0; r && i < s.pages.size(); ++i)
            if (s.pages[i].nTemplateId == r->GetPageId())
                nMode = static_cast<int32_t>(i);
    }
    // The scores and loadings sheets: the page their dialogs confirmed last (the builders reset
    // the mode after a two- or four-plot page).
    if (nCommand == 42600 || nCommand == 42601 || (nCommand == 42615 && !b3D)) {
        // Loadings and Loading Weights both look at the Loadings record. When its page ID is not
        // on this sheet, the mode found above stands.
        const IPlotSelRecord* pLast = nCommand == 42600 ? pRec : doc.GetSelRecord(R::Loadings);
        if (const auto* r = pLast ? dynamic_cast<const CSelPreDefPlot*>(pLast) : nullptr)
            for (size_t i = 0; i < s.pages.size(); ++i)
                if (s.pages[i].nTemplateId == r->GetPageId())
                    nMode = static_cast<int32_t>(i);
    }
    // A remembered page may be gone: a mode of 2 on a variance sheet that now has only its first
    // page falls back to 0.
    s.nInitialPage = nMode >= 0 && nMode < static_cast<int32_t>(s.pages.size()) ? nMode : 0;
    return s;
}

namespace {

/// Records whose pages are the general, two-plot and four-plot choices.
template <class R>
bool TakePcPages(IPlotSelRecord& r, int32_t nPage)
{
    // R names the record class here and hides the file's alias R for ESelRecord. A record of
    // another class returns false, so that TakeRecordChoice goes on to the next candidate.
    auto* p = dynamic_cast<R*>(&r);
    if (!p)
        return false;
    if (nPage == 0)
        p->SetPlotSel(p->GetGenPage());
    else if (nPage == 1)
        p->SetPlotSel(p->GetTwoPlotPage());
    else
        p->SetPlotSel(p->GetFourPlotPage());
    return true;
}

/// Residual records: the general page (its plot ID from the choice when none is set), the
/// outliers page (plot 22 to 24) and the patterns page.
template <class R>
bool TakeResidualPages(IPlotSelRecord& r, int32_t nPage)
{
    auto* p = dynamic_cast<R*>(&r);
    if (!p)
        return false;
    if (nPage == 0) {
        // The page is a copy, so filling in the plot ID does not touch the record until
        // SetPlotSel. An ID of 0 counts as not set; one that is already there is kept.
        auto page = p->GetGenPage();
        if (page.out.anPlotId[0] == 0)
            page.out.anPlotId[0] = ResidPlotID(page.nPlot, page.nXYVars);
        p->SetPlotSel(page);
    } else if (nPage == 1) {
        auto page = p->GetOutliersPage();
        // A plot ID left over from another page, such as 27, is outside 22 to 24 and becomes 22.
        if (page.out.anPlotId[0] < 22 || page.out.anPlotId[0] > 24)
            page.out.anPlotId[0] = 22;
        p->SetPlotSet(page);
    } else {
        p->SetPlotSet(p->GetPatternsPage());
    }
    return true;
}

/// Scores-and-loadings records: two plots, four plots and bi-plots.
template <class R>
bool TakeBiPlotPages(IPlotSelRecord& r, int32_t nPage)
{
    // The page order differs from that of TakePcPages: page 0 is already the two-plot page, and
    // the last page is the bi-plot.
    auto* p = dynamic_cast<R*>(&r);
    if (!p)
        return false;
    if (nPage == 0)
        p->SetPlotSel(p->GetTwoPlotPage());
    else if (nPage == 1)
        p->SetPlotSel(p->GetFourPlotPage());
    else
        p->SetPlotSel(p->GetBiPlotPage());
    return true;
}

/// Records of one dialog, tried in the order given.
template <class... R>
bool TakeDialog(IPlotSelRecord& r)
{
    const auto take = [](auto* p) {
        if (!p)
            return false;
        p->SetPlotSel(p->GetDialog());
        return true;
    };
    // The fold stops at the first class that matches, so one record is taken over once. A failed
    // cast reaches the lambda as null and only moves on to the next class.
    return (take(dynamic_cast<R*>(&r)) || ...);
}

/// Regression overviews keep whether their dialog shows the bi-plot.
template <class R>
bool TakeOverviewDialog(IPlotSelRecord& r)
{
    auto* p = dynamic_cast<R*>(&r);
    if (!p)
        return false;
    // The flag is read before SetPlotSel and written again after it, so it survives whatever that
    // call does to the record.
    const bool bBi = p->IsBiPlotDialog();
    p->SetPlotSel(p->GetDialog());
    p->SetBiPlotDialog(bBi);
    return true;
}

bool TakeErrorPage(IPlotSelRecord& r, int32_t nTemplateId)
{
    auto* p = dynamic_cast<CSelErrPlot*>(&r);
    if (!p)
        return false;
    // The template ID decides and not the page number, since the page list varies with Y and with
    // three-way results. An ID not named here takes the RMSE page.
    if (nTemplateId == 14010)
        p->SetPlotSet(p->GetXorYPage());
    else if (nTemplateId == 14061)
        p->SetPlotSet(p->GetXorYPage3D());
    else if (nTemplateId == 14009)
        p->SetPlotSet(p->GetXandYPage());
    else if (nTemplateId == 14064)
        p->SetPlotSet(p->GetX1andX2Page());
    else
        p->SetPlotSet(p->GetRmsePage());
    return true;
}

bool TakePredictionPage(IPlotSelRecord& r, int32_t nPage)
{
    auto* p = dynamic_cast<CSelPredPlot*>(&r);
    if (!p)
        return false;
    if (nPage == 0)
        p->SetPlotSel(p->GetPredPage());
    else if (p->GetFTC() == FTC_RES_3DPREDICTION)
        p->SetPlotSel(p->GetResidPage3D());
    else
        p->SetPlotSel(p->GetResidPage());
    return true;
}

/// The plot ID of the general statistics page's choice.
int32_t StatGeneralPlotID(int32_t nPlot, int32_t nPlotType)
{
    // Only the first two choices have both a line and another form: choice 1 gives 36 as a line
    // and 37 otherwise. The remaining choices ignore the plot type.
    const bool bLine = nPlotType == 0;
    switch (nPlot) {
    case 0:
        return bLine ? 34 : 35;
    case 1:
        return bLine ? 36 : 37;
    case 2:
        return 38;
    case 3:
        return 39;
    default:
        return 79;
    }
}

// The outcome is passed by value: plot IDs and other settings carry over from the one given, and
// only the template and the format are replaced.
SPlotOutcome Outcome(SPlotOutcome out, int32_t nTemplateId, int32_t nFormat)
{
    out.nTemplateId = nTemplateId;
    out.nPlotFormat = nFormat;
    return out;
}

bool TakeStatPage(IPlotSelRecord& r, int32_t id)
{
    auto* p = dynamic_cast<CSelStatPlot*>(&r);
    if (!p)
        return false;
    // Each statistics page starts from the outcome of the general page, also where its other
    // fields come from its own stored page.
    const SPlotOutcome out = p->GetGenPage().out;
    switch (id) {
    case IDD_STAT_GENERAL: {
        SStatGenPage page = p->GetGenPage();
        page.out = Outcome(out, id, PV_SINGLE);
        // The plot ID has to be set after the outcome is assigned, because that assignment
        // replaces the whole of page.out, IDs included.
        page.out.anPlotId[0] = StatGeneralPlotID(page.nPlot, page.nPlotType);
        p->SetPlotSel(page);
        break;
    }
    case IDD_STAT_COMPRESSED: {
        SStatCompPage page = p->GetCompPage();
        page.out = Outcome(out, id, PV_DOUBLE);
        p->SetPlotSel(page);
        break;
    }
    case IDD_STAT_GROUP:
        p->SetPlotSel(SStatGroupPage{Outcome(out, id, PV_QUAD), p->m_nGroupPageVar});
        break;
    case IDD_STAT_SCATTER:
        // The sample number is at least 1, so a stored 0 becomes the text "1".
        p->SetPlotSel(SStatScatPage{Outcome(out, id, PV_SINGLE), NumText(std::max(1, p->m_nFirstSam))});
        break;
    // An ID not listed above is taken as the cross-correlation page.
    default:
        p->SetPlotSel(SStatCorrPage{Outcome(out, id, PV_SINGLE), p->m_bCorrTable, p->m_bCorrMatrix});
        break;
    }
    return true;
}

bool TakeEffectPage(IPlotSelRecord& r, int32_t nPage)
{
    // Effects pages are told apart by position, which works because this sheet has the same three
    // pages in each case.
    auto* p = dynamic_cast<CSelEffectPlot*>(&r);
    if (!p)
        return false;
    if (nPage == 0)
        p->SetPlotSel(p->GetOviewPage());
    else if (nPage == 1)
        p->SetPlotSel(p->GetDetailPage());
    else
        p->SetPlotSel(p->GetEffectPage());
    return true;
}

/// Curve resolution: the overview (four panes), the concentrations, the spectra and the two
/// residual pages share one record.
bool TakeMcrPage(IPlotSelRecord& r, int32_t id)
{
    auto* p = dynamic_cast<CSelMcrOviewPlot*>(&r);
    if (!p)
        return false;
    // The format written into each page has to agree with FormatOfPage, which gives four panes to
    // command 42706 and one pane to the other curve resolution commands.
    switch (id) {
    case 14070: {
        SMcrOviewDlg dlg = p->GetOverviewDialog();
        dlg.out = Outcome(dlg.out, id, PV_QUAD);
        p->SetPlotSel(dlg);
        break;
    }
    case 14071: {
        SMcrEstimConcDlg dlg = p->GetConcDialog();
        dlg.out = Outcome(dlg.out, id, PV_SINGLE);
        p->SetPlotSel(dlg);
        break;
    }
    case 14072: {
        SMcrEstimSpecDlg dlg = p->GetSpecDialog();
        dlg.out = Outcome(dlg.out, id, PV_SINGLE);
        p->SetPlotSel(dlg);
        break;
    }
    case 14073: {
        SMcrFitting page = p->GetFittingPage();
        page.out = Outcome(page.out, id, PV_SINGLE);
        p->SetPlotSel(page);
        break;
    }
    default: {
        SMcrPcaFitting page = p->GetPcaFittingPage();
        page.out = Outcome(page.out, id, PV_SINGLE);
        p->SetPlotSel(page);
        break;
    }
    }
    return true;
}

} // namespace

bool TakeRecordChoice(IPlotSelRecord& r, const SPlotSheet& sheet, int32_t nPage)
{
    // The range check comes before the cast to size_t, where a negative page would turn into a
    // huge index. A refused page leaves the record as it was.
    if (nPage < 0 || nPage >= static_cast<int32_t>(sheet.pages.size()))
        return false;
    const int32_t id = sheet.pages[static_cast<size_t>(nPage)].nTemplateId;
    // Each helper returns false for a record that is not its own, so the chain ends with the first
    // one that takes it. Statistics, curve resolution and error records get the template ID,
    // because their pages vary or share a record; the others get the page number or just the
    // record.
    return TakeStatPage(r, id) || TakeEffectPage(r, nPage) || TakeMcrPage(r, id) ||
           TakePcPages<CSelScoresPlot>(r, nPage) || TakePcPages<CSelLoadPlot>(r, nPage) ||
           TakePcPages<CSelLoadWtPlot>(r, nPage) || TakeErrorPage(r, id) ||
           TakeResidualPages<CSelResidPlot>(r, nPage) || TakeResidualPages<CSelResid3DPlot>(r, nPage) ||
           TakePredictionPage(r, nPage) || TakeBiPlotPages<CSelScrLdPlot>(r, nPage) ||
           TakeBiPlotPages<CSelScrLdWtPlot>(r, nPage) ||
           TakeDialog<CSelLevPlot, CSelPvsMPlot, CSelRegCoefPlot, CSelRegCoefPlot3D, CSelClassPlot,
                      CSelRegPredPlot, CSelPcaOviewPlot>(r) ||
           TakeOverviewDialog<CSelRegOviewPlot>(r) || TakeOverviewDialog<CSelRegOviewPlot3D>(r) ||
           TakeDialog<CSelRSOviewPlot, CSelSampOutPlot, CSelImpVarPlot, CSelImpVar3DPlot, CSelVarPlot,
                      CSelRegOutPlot, CSelRSurfPlot>(r);
}

int32_t FormatOfPage(const IPlotSelRecord& r, const SPlotSheet& sheet, int32_t nPage)
{
    // Some formats follow from the page number alone, others from what the record holds, so the
    // answer is right only after the record has taken over the page.
    switch (sheet.nCommand) {
    case 42600:
    case 42601:
    case 42615:
        return nPage == 1 ? PV_DOUBLE : (nPage == 2 ? PV_QUAD : PV_SINGLE);
    case 42620:
    case 42628:
        // These sheets have no general page in front, so the numbers are one lower than above:
        // page 0 has two panes, page 1 has four, and the bi-plot on page 2 has one.
        return nPage == 0 ? PV_DOUBLE : (nPage == 1 ? PV_QUAD : PV_SINGLE);
    case 42602:
        return nPage == 1 ? PV_DOUBLE : PV_SINGLE;
    case 42603:
        return nPage >= 1 ? PV_DOUBLE : PV_SINGLE;
    case 42622:
    case 42623:
    case 42625:
    case 42624:
    case 42706:
        return PV_QUAD;
    case 42607:
    case 42610:
        // Only a two- or four-pane format is taken from the record; any other value falls back to
        // a single pane.
        if (const auto* p = dynamic_cast<const CSelPreDefPlot*>(&r))
            if (p->GetPlotFormat() == PV_DOUBLE || p->GetPlotFormat() == PV_QUAD)
                return p->GetPlotFormat();
        return PV_SINGLE;
    case 42626:
        return PV_DOUBLE;
    case 42609:
        if (const auto* p = As<CSelRegOutPlot>(r))
            return p->m_nPlotKind == 2 ? PV_QUAD : (p->m_nPlotKind == 1 ? PV_DOUBLE : PV_SINGLE);
        return PV_SINGLE;
    case 42611:
        if (const auto* p = As<CSelRSurfPlot>(r))
            return p->m_bIncTable ? PV_DOUBLE : PV_SINGLE;
        return PV_SINGLE;
    case 42605:
        if (const auto* p = As<CSelPvsMPlot>(r))
            return p->GetTable() == 1 ? PV_DOUBLE : PV_SINGLE;
        return PV_SINGLE;
    case 42613:
        if (const auto* p = As<CSelPredPlot>(r))
            return nPage == 0 && p->GetIncludeTable() ? PV_DOUBLE : PV_SINGLE;
        return PV_SINGLE;
    case 42621:
        // Either t-values or p-values are enough to go from two panes to four.
        if (const auto* p = As<CSelRegPredPlot>(r))
            return p->GetTValues() || p->GetPValues() ? PV_QUAD : PV_DOUBLE;
        return PV_DOUBLE;
    case 42606:
        if (const auto* p = dynamic_cast<const CSelPreDefPlot*>(&r))
            if (p->GetPlotFormat() == PV_DOUBLE || p->GetPlotFormat() == PV_QUAD)
                return p->GetPlotFormat();
        return PV_SINGLE;
    default:
        return PV_SINGLE;
    }
}

void SyncPlotSelections(CPreViewerDoc& doc, int32_t nMode)
{
    // A record the document does not have is skipped, so one list of records can serve several
    // result types.
    const auto mode = [&](R e) {
        if (IPlotSelRecord* p = doc.GetSelRecord(e))
            p->SetMode(nMode);
    };
    auto* scores = GetSelRecordAs<CSelScoresPlot>(doc, R::Scores);
    auto* loads = GetSelRecordAs<CSelLoadPlot>(doc, R::Loadings);
    // The helper is generic because the records share no class with SetGenParam here. Null is
    // accepted, as not each result has the record.
    const auto vectors = [](auto* p) {
        if (p) {
            p->SetGenParam(0, "1", 0);
            p->SetGenParam(1, "2", 0);
        }
    };
    const auto scatter = [](auto* p) {
        if (p)
            p->SetGenParam(0, p->GetGenParam(0, 0), 3);
    };
    // The three regression records go back to the suggested number of components, each asked for
    // its own; the regression and prediction record takes it as text.
    const auto suggested = [&] {
        if (auto* p = GetSelRecordAs<CSelPvsMPlot>(doc, R::PredMeas))
            p->SetGenParam(p->GetSuggestedPC());
        if (auto* p = GetSelRecordAs<CSelRegPredPlot>(doc, R::RegPred))
            p->SetGenParam(p->GetSuggestedPCText());
        if (auto* p = GetSelRecordAs<CSelRegCoefPlot>(doc, R::RegCoef))
            p->SetGenParam(p->GetSuggestedPC());
    };
    switch (doc.GetFTC()) {
    case FTC_RES_PCA:
        mode(R::Scores);
        mode(R::Residuals);
        mode(R::Loadings);
        scatter(scores);
        scatter(loads);
        vectors(scores);
        vectors(loads);
        if (auto* p = GetSelRecordAs<CSelResidPlot>(doc, R::Residuals))
            p->SetGenParam("2");
        break;
    case FTC_RES_PLS1:
    case FTC_RES_PLS2:
    case FTC_RES_PCR:
        for (R e : {R::Scores, R::PredMeas, R::RegPred, R::RegCoef})
            mode(e);
        // For PCR the mode of the loadings is left alone, although its components are still set
        // back to 1 and 2 below.
        if (doc.GetFTC() != FTC_RES_PCR) {
            mode(R::Loadings);
            scatter(scores);
        }
        vectors(scores);
        vectors(loads);
        suggested();
        break;
    case FTC_RES_3DPLS: {
        mode(R::Scores);
        mode(R::LoadingWeights3D);
        scatter(scores);
        vectors(scores);
        vectors(GetSelRecordAs<CSelLoadWtPlot>(doc, R::LoadingWeights3D));
        break;
    }
    // Other result types have no selections to bring into line and are left untouched.
    default:
        break;
    }
}

void ClearNumericOptions(CPreViewerDoc& doc)
{
    for (int32_t i = doc.GetFirstSV(); i <= doc.GetLastSV(); ++i)
        if (IViewerPane* p = doc.GetSubView(i))
            p->GetSubOpt().Set_bNumeric(false);
}

bool IsPlotCommandEnabled(const CPreViewerDoc& doc, int32_t nCommand)
{
    switch (nCommand) {
    case 42608:
        return doc.HasAnovaTable();
    case 42611: {
        // A surface needs two process variables or three mixture components, and its builder.
        const auto* r = dynamic_cast<const CSelRSurfPlot*>(doc.GetSelRecord(R::ResponseSurface));
        return r && r->m_bSurfaceAvailable && FindPlotBuilder(14, doc.GetResultClass()) != nullptr;
    }
    case 42612:
        return doc.m_DocData.m_bIsDesign;
    default:
        // A command without a plot number stays disabled; RunPlotCommand returns at once for it by
        // the same test.
        return PlotIdOfCommand(nCommand) != 0;
    }
}

SPlotCommandResult RunPlotCommand(CPreViewerDoc& doc, const SPlotCommandCall& call)
{
    // The result starts as not run, and it is returned that way for an unknown command, a
    // cancelled dialog and a plot that fails.
    SPlotCommandResult out;
    const int32_t nCommand = call.nCommand;
    const int32_t nPlot = PlotIdOfCommand(nCommand);
    if (nPlot == 0)
        return out;
    const SPlotSheet sheet = PlotSheetOf(doc, nCommand);
    IPlotSelRecord* pRecord = sheet.bHasRecord ? doc.GetSelRecord(sheet.eRecord) : nullptr;
    const bool b3D = doc.GetResultClass() == 10;

    // Everything is prepared on copies: Cancel leaves the pane, the document and the records.
    IViewerPane* pPane = doc.GetSubView(std::clamp(call.nViewPane, doc.GetFirstSV(), doc.GetLastSV()));
    CViewerDefs& defs = ViewerCurViewerDefs();
    CSubOpt opt = pPane ? pPane->GetSubOpt() : doc.GetSubOpt();
    // An empty pane has no options worth keeping, so the copy starts from the defaults of a line
    // plot. The same defaults are written to the pane itself only after OK.
    if (pPane && pPane->GetNumPlots() == 0)
        defs.GetDefaultOptions(opt, PT_1V, true, true);
    CResDepOpt dep = doc.GetResDepOpt();
    int32_t nLayout1V = defs.GetDefaultLayout(PT_1V);
    int32_t nLayoutMat = defs.GetDefaultLayout(PT_MAT);
    int32_t nSubView = call.nViewPane;

    std::unique_ptr<IPlotDialogUI> pDlg;
    if (Maker())
        pDlg = Maker()(sheet);
    const bool bDialog = pDlg != nullptr;
    // The record's own choice stands in both when no maker is installed and when the maker has no
    // dialog for this sheet. bDialog was read before this line and still tells the two ways apart.
    if (!pDlg)
        pDlg = std::make_unique<CRecordChoice>(sheet);
    // The Loadings dialog starts every position without correlation loadings.
    if (nCommand == kLoadingsCommand && bDialog && Session())
        Session()->ForgetCorrLoadings();
    pDlg->Initialize(pRecord, opt, dep, nSubView, nLayout1V, nLayoutMat);
    if (!pDlg->Run())
        return out;

    // OK: the preparation is committed, then the take-over.
    if (pPane && pPane->GetNumPlots() == 0)
        defs.GetDefaultOptions(pPane->GetSubOpt(), PT_1V, true, true);
    // Syncing comes before the take-over on purpose: it sets components back to 1 and 2, and in
    // the other order it would wipe out what the user has just chosen.
    if (nCommand == 42600 || nCommand == 42620 || nCommand == 42628)
        SyncPlotSelections(doc, pRecord ? pRecord->GetMode() : 0);
    if (nCommand == 42621)
        SyncPlotSelections(doc, 1);
    const int32_t nAccepted = pDlg->AcceptedPage();
    // A negative page means nothing was accepted. The take-over and the selection are then
    // skipped, and the plot goes ahead with the prepared options.
    if (pRecord && nAccepted >= 0) {
        pDlg->TakeOver(*pRecord);
        if (b3D && (nCommand == 42606 || nCommand == 42626 || nCommand == 42621))
            if (IViewerPane* p = doc.GetSubView(call.nViewPane)) {
                // The range starts out empty, 0 to -1, and ComponentRange fills it for the classes
                // it knows. The clamped count is stored as the pane's extra value, which component
                // stepping later reads as its starting point.
                int32_t nLo = 0, nHi = -1;
                ComponentRange(*pRecord, nLo, nHi);
                p->SetExtraValue(ClampComponents(pDlg->ComponentsText(), nLo, nHi));
            }
        // The three-way residual page: the pane steps from the first chosen component.
        if (doc.GetResultClass() == 11 && nCommand == 42613 && nAccepted == 1)
            if (IViewerPane* p = doc.GetSubView(call.nViewPane))
                if (const auto* r = As<CSelPredPlot>(*pRecord))
                    p->SetExtraValue(
                        ClampComponents(pDlg->ComponentsText(), r->GetFirstPC(), r->GetLastPC()));
        // The mode goes into the copy before GetSelection, which is handed the same options and so
        // has the last word.
        if (b3D && nCommand == 42615 && nAccepted == 0)
            opt.Set_nXVarMode(1);
        // This may move nSubView to the first pane of a layout with several panes, so the code
        // below uses nSubView for the plot and call.nViewPane only for where the command came
        // from.
        pDlg->GetSelection(opt, dep, nSubView, nLayout1V, nLayoutMat);
    }
    doc.GetSubOpt() = opt;
    doc.GetResDepOpt() = dep;
    // The statistics pages plot in their own (bar) layouts; the user's layouts stay for later plots.
    struct SRestoreLayouts {
        CViewerDefs& defs;
        bool bRestore;
        int32_t n1V, nMat;
        // The destructor runs on each way out, also when PerformPlot fails, so the statistics
        // layouts cannot stay behind as the user's defaults.
        ~SRestoreLayouts()
        {
            if (bRestore) {
                defs.SetDefaultLayout(n1V, PT_1V);
                defs.SetDefaultLayout(nMat, PT_MAT);
            }
        }
    } restore{defs, nCommand == 42607, defs.GetDefaultLayout(PT_1V), defs.GetDefaultLayout(PT_MAT)};
    // The old layouts were read into restore just above; moving these two calls ahead of it would
    // make it save and restore the new values instead.
    defs.SetDefaultLayout(nLayout1V, PT_1V);
    defs.SetDefaultLayout(nLayoutMat, PT_MAT);

    // The normal-probability plots read the document's calibration and validation switches.
    if (nCommand == 42603) {
        doc.m_DocData.m_anPlotOption[6] = opt.Get_bCalibration() ? 1 : 0;
        doc.m_DocData.m_anPlotOption[5] = opt.Get_bValidation() ? 1 : 0;
    }
    // Step group B before the plot.
    if (nCommand == 42614 && pDlg->PlotChoice() == 3 && doc.m_DocData.m_nSignificanceLevel == 0)
        doc.SetSignificanceLevel(4);
    if (nCommand == 42605 && call.nActiveSplitPane != nSubView)
        doc.CopySubView(call.nActiveSplitPane, nSubView);

    // PerformPlot reports the format it used through this variable, and the redraw and the result
    // go by that rather than by the sheet.
    int32_t nFormat = PV_SINGLE;
    // The options and the record's choice were committed before this point and stay in place when
    // the plot fails.
    if (!doc.PerformPlot(nPlot, nSubView, false, nFormat))
        return out;
    // Loadings rebuilt without the dialog show correlation loadings again where they were on.
    if (nCommand == kLoadingsCommand && !bDialog && Session()) {
        // The array owns the wrappers whose raw pointers the callback returns, and so keeps them
        // alive until ReapplyCorrLoadings is done. It is indexed by pane number, so the document's
        // pane numbers must stay below 7.
        std::array<std::unique_ptr<CSubViewSwitchPane>, 7> panes;
        ReapplyCorrLoadings(*Session(), [&](int32_t k) -> ISwitchPane* {
            auto* p = k >= doc.GetFirstSV() && k <= doc.GetLastSV()
                          ? dynamic_cast<CSubView*>(doc.GetSubView(k))
                          : nullptr;
            if (!p)
                return nullptr;
            panes[std::size_t(k)] = std::make_unique<CSubViewSwitchPane>(*p);
            return panes[std::size_t(k)].get();
        });
    }
    // After an overview the records are set to mode 0 and their starting components once more.
    // This follows the plot, so the overview itself is built from the records as the take-over
    // left them.
    if (nCommand == 42622 || nCommand == 42623)
        SyncPlotSelections(doc, 0);
    // These commands keep the numeric flag of the panes as the plot left it; for the others it is
    // cleared once the plot is done.
    const bool bKeepNumeric =
        nCommand == 42602 || nCommand == 42608 || nCommand == 42610 || nCommand == 42612 || nCommand == 42614;
    if (!bKeepNumeric)
        ClearNumericOptions(doc);
    if (nCommand == 42621) {
        const std::string s = pDlg->ComponentsText();
        // The sync before the take-over put both records on their suggested number. A chosen text
        // replaces it in both: with 3 suggested and "5" chosen, the regression coefficients also
        // open with 5. An empty text leaves the suggestion.
        if (!s.empty()) {
            if (auto* p = GetSelRecordAs<CSelRegPredPlot>(doc, R::RegPred))
                p->SetGenParam(s);
            if (auto* p = GetSelRecordAs<CSelRegCoefPlot>(doc, R::RegCoef))
                p->SetGenParam(s);
        }
    }
    // The callback is optional. Its second argument is true when the plot filled more than one
    // pane, so that the caller can redraw more than nSubView.
    if (call.redraw)
        call.redraw(nSubView, nFormat != PV_SINGLE, 4);
    out.bRun = true;
    out.nSubView = nSubView;
    out.nFormat = nFormat;
    return out;
}
