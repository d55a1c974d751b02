/*
 * Builds the pages of a plot dialog from template ids and runs them as one sheet. MakePlotDialog
 * creates the pages and hands them to a CPlotSheetModel, which links them to one set of shared
 * values and to its End method. Run gives the sheet to an installed runner, which shows it; a
 * page's OK or Cancel arrives at End and fixes the result. Afterwards the first page that was
 * confirmed answers for the whole sheet, so TakeOver, GetSelection and the other readers go
 * through AcceptedPage.
 */
#include "plotdlgs/PlotSheet.h"

#include "base/Assert.h"
#include "platform/UserHooks.h"
#include "plotdlgs/AnovaDlg.h"
#include "plotdlgs/BiPlotPages.h"
#include "plotdlgs/DesignPlotDlg.h"
#include "plotdlgs/EffectsDlgs.h"
#include "plotdlgs/ImportanceDlg.h"
#include "plotdlgs/LeverageDlg.h"
#include "plotdlgs/LoadingsPages.h"
#include "plotdlgs/McrDlgs.h"
#include "plotdlgs/PcaOverviewDlg.h"
#include "plotdlgs/PredictionDlgs.h"
#include "plotdlgs/RegressionDlgs.h"
#include "plotdlgs/ResidualPages.h"
#include "plotdlgs/RespSurfDlgs.h"
#include "plotdlgs/ScoresPages.h"
#include "plotdlgs/StatisticsDlgs.h"
#include "plotdlgs/VariancePages.h"

namespace {

// A function-local static is built on first use, so SetRunner also works during the start-up of
// other static objects.
CPlotSheetModel::Runner& TheRunner()
{
    static CPlotSheetModel::Runner r;
    return r;
}

} // namespace

// Hands back the earlier runner so that a caller can put it back later.
CPlotSheetModel::Runner CPlotSheetModel::SetRunner(Runner runner)
{
    Runner old = std::move(TheRunner());
    TheRunner() = std::move(runner);
    return old;
}

// Takes ownership of the pages. Their end handlers capture this, so the sheet has to stay at its
// address as long as a page can call them.
CPlotSheetModel::CPlotSheetModel(const SPlotSheet& sheet, std::vector<std::unique_ptr<CPlotPageModel>> pages)
    : m_sheet(sheet), m_pages(std::move(pages))
{
    for (auto& p : m_pages) {
        p->AttachShared(&m_shared);
        p->SetEndHandler([this](bool bOk) { End(bOk); });
    }
    // An initial page out of range falls back to the first: with three pages, 2 is kept but 3 or
    // -1 gives 0.
    m_nActive = sheet.nInitialPage >= 0 && sheet.nInitialPage < GetPageCount() ? sheet.nInitialPage : 0;
}

void CPlotSheetModel::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t& nSubView,
                                 int32_t& nLayout1V, int32_t& nLayoutMat)
{
    // Every page gets the record, since the user may confirm any of them. Pane and layouts go in
    // by value, so no page can change what the next one receives.
    for (auto& p : m_pages)
        p->Initialize(pRecord, opt, dep, nSubView, nLayout1V, nLayoutMat);
}

bool CPlotSheetModel::Run()
{
    // Zero means undecided, and End accepts a result only in that state, so it has to be reset
    // before the runner starts.
    m_nResult = 0;
    const Runner& r = TheRunner();
    // With no runner installed the sheet counts as cancelled.
    const int n = r ? r(*this) : plat::IDCANCEL;
    // A result set through End takes precedence; the runner's return value counts only when no
    // page ended the sheet, and anything but IDOK becomes a cancel.
    if (m_nResult == 0)
        m_nResult = n == plat::IDOK ? plat::IDOK : plat::IDCANCEL;
    // OK alone is not enough: a runner that returns IDOK without a page having been confirmed
    // still yields false.
    return m_nResult == plat::IDOK && AcceptedPage() >= 0;
}

// Goes by page order and not by the active page; -1 tells the readers below that nothing was
// confirmed.
int32_t CPlotSheetModel::AcceptedPage() const
{
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i]->IsChosen())
            return static_cast<int32_t>(i);
    return -1;
}

void CPlotSheetModel::TakeOver(IPlotSelRecord& record)
{
    const int32_t n = AcceptedPage();
    if (n >= 0)
        m_pages[static_cast<size_t>(n)]->TakeOver(record);
}

// Without a confirmed page all arguments keep the values the caller passed in.
void CPlotSheetModel::GetSelection(CSubOpt& opt, CResDepOpt& dep, int32_t& nSubView, int32_t& nLayout1V,
                                   int32_t& nLayoutMat)
{
    const int32_t n = AcceptedPage();
    if (n >= 0)
        m_pages[static_cast<size_t>(n)]->GetSelection(opt, dep, nSubView, nLayout1V, nLayoutMat);
}

std::string CPlotSheetModel::ComponentsText() const
{
    const int32_t n = AcceptedPage();
    return n >= 0 ? m_pages[static_cast<size_t>(n)]->ComponentsText() : std::string();
}

int32_t CPlotSheetModel::PlotChoice() const
{
    const int32_t n = AcceptedPage();
    return n >= 0 ? m_pages[static_cast<size_t>(n)]->PlotChoice() : -1;
}

void CPlotSheetModel::OnInitDialog()
{
    // Each page is set up once, as a property sheet activates every page before it shows.
    for (auto& p : m_pages)
        if (!p->IsInitialised())
            p->OnInitDialog();
    // ActivePage needs at least one page, hence the test for an empty sheet.
    if (!m_pages.empty())
        ActivePage().OnSetActive();
}

// Returns false when the switch is refused, either for an index out of range or because the
// current page's pending check failed. Asking for the page already shown succeeds without running
// that check.
bool CPlotSheetModel::ChangePage(int32_t n)
{
    if (n < 0 || n >= GetPageCount())
        return false;
    if (n == m_nActive)
        return true;
    // Only 0 holds the user on the page; 1 (passed or nothing pending) and -1 (a check is already
    // running) both let the change go on.
    if (ActivePage().PerformAction() == 0)
        return false;
    // The old page's controls must be stored before the new page is shown, because the new one may
    // display the shared values just edited.
    ActivePage().OnKillActive();
    m_nActive = n;
    ActivePage().OnSetActive();
    return true;
}

void CPlotSheetModel::End(bool bOk)
{
    // The first ending wins: a cancel that follows an OK, for instance while the window closes,
    // changes nothing and does not call the handler again.
    if (m_nResult != 0)
        return;
    m_nResult = bOk ? plat::IDOK : plat::IDCANCEL;
    if (m_end)
        m_end(m_nResult);
}

// Makes one page per entry, in the sheet's order, which is also the order of the page indexes.
// Related templates share a class and differ by a constructor flag.
std::vector<std::unique_ptr<CPlotPageModel>> MakePlotPages(const SPlotSheet& sheet)
{
    std::vector<std::unique_ptr<CPlotPageModel>> pages;
    const bool bResid3D = sheet.eRecord == ESelRecord::Residuals3D;
    for (const SPlotPageInfo& info : sheet.pages) {
        std::unique_ptr<CPlotPageModel> p;
        switch (info.nTemplateId) {
        case 14070:
            p = std::make_unique<CMcrOviewDlg>();
            break;
        case 14071:
        case 14072:
            p = std::make_unique<CMcrProfilesPage>(info.nTemplateId == 14072);
            break;
        case 14073:
        case 14074:
            p = std::make_unique<CMcrFittingPage>(info.nTemplateId == 14074);
            break;
        case IDD_STAT_GENERAL:
        case IDD_STAT_COMPRESSED:
            p = std::make_unique<CStatGroupsPage>(info.nTemplateId == IDD_STAT_GENERAL);
            break;
        case IDD_STAT_GROUP:
            p = std::make_unique<CStatGroupPage>();
            break;
        case IDD_STAT_SCATTER:
            p = std::make_unique<CStatScatPage>();
            break;
        case IDD_STAT_CROSSCORR:
            p = std::make_unique<CStatCorrPage>();
            break;
        case 14038:
            p = std::make_unique<CEffectOviewPage>();
            break;
        case 14039:
            p = std::make_unique<CEffectDetailPage>();
            break;
        case 14065:
            p = std::make_unique<CEffectEffectPage>();
            break;
        case 14012:
            // The same template id serves two record kinds, so the sheet's record decides which
            // class is made.
            if (bResid3D)
                p = std::make_unique<CResidGen3DPage>();
            else
                p = std::make_unique<CResidGenPage>();
            break;
        case 14032:
        case 14033:
        case 14034:
        case 14055:
        case 14056:
        case 14057: {
            const bool bWeights = info.nTemplateId >= 14055;
            // Both id runs map to kinds 0 to 2: 14033 gives 1 without weights and 14056 gives 1
            // with weights. The values of EKind have to keep this order.
            const int32_t n = info.nTemplateId - (bWeights ? 14055 : 14032);
            p = std::make_unique<CScrLdPage>(static_cast<CScrLdPage::EKind>(n), bWeights);
            break;
        }
        case 14023:
            p = std::make_unique<CVarDlg>();
            break;
        case 14030:
        case 14060:
            p = std::make_unique<CImpVarDlg>(info.nTemplateId == 14060);
            break;
        case 14010:
            p = std::make_unique<CErrXorYPage>();
            break;
        case 14009:
            p = std::make_unique<CErrXandYPage>();
            break;
        case 14011:
            p = std::make_unique<CErrRmsePage>();
            break;
        case 14061:
            p = std::make_unique<CErrXorYPage3D>();
            break;
        case 14064:
            p = std::make_unique<CErrX1andX2Page>();
            break;
        case 14013:
        case 14014:
            p = std::make_unique<CResidPairPage>(info.nTemplateId == 14014, bResid3D);
            break;
        case 14003:
            p = std::make_unique<CScoresGenPage>();
            break;
        case 14004:
            p = std::make_unique<CScores2D2Page>();
            break;
        case 14005:
            p = std::make_unique<CScores2D4Page>();
            break;
        case 14015:
            p = std::make_unique<CLeverageDlg>();
            break;
        case 14002:
            p = std::make_unique<CDesignPlotDlg>();
            break;
        case 14006:
            p = std::make_unique<CLoadGenPage>(sheet.eRecord == ESelRecord::LoadingWeights3D);
            break;
        case 14053:
            p = std::make_unique<CLoad2D2Page>(true);
            break;
        case 14054:
            p = std::make_unique<CLoad2D4Page>(true);
            break;
        case 14031:
            p = std::make_unique<CPcaOviewDlg>();
            break;
        case 14007:
            p = std::make_unique<CLoad2D2Page>();
            break;
        case 14008:
            p = std::make_unique<CLoad2D4Page>();
            break;
        case 14028:
        case 14052:
            p = std::make_unique<CRegOviewDlg>(info.nTemplateId == 14052);
            break;
        case 14017:
            p = std::make_unique<CRegCoefDlg>();
            break;
        case 14058:
            p = std::make_unique<CRegCoefDlg3D>();
            break;
        case 14016:
            p = std::make_unique<CPvsMDlg>();
            break;
        case 14026:
            p = std::make_unique<CRegPredDlg>();
            break;
        case 14024:
            p = std::make_unique<CRegOutDialog>();
            break;
        case 14029:
            p = std::make_unique<CSampOutDlg>();
            break;
        case 14035:
            p = std::make_unique<CPredPredPage>();
            break;
        case 14036:
        case 14066:
            p = std::make_unique<CPredResidPage>(info.nTemplateId == 14066);
            break;
        case 14040:
            p = std::make_unique<CClassifDlg>();
            break;
        case IDD_RSURF:
            p = std::make_unique<CRSurfaceDlg>();
            break;
        case IDD_RSOVIEW:
            p = std::make_unique<CRSOviewDlg>();
            break;
        default:
            break;
        }
        // One unknown template id discards the pages already made and returns an empty list, so a
        // sheet is never shown with a page left out.
        if (!p)
            return {};
        pages.push_back(std::move(p));
    }
    return pages;
}

std::unique_ptr<IPlotDialogUI> MakePlotDialog(const SPlotSheet& sheet)
{
    // Null tells the caller that there is no dialog, here for a sheet without a record and below
    // when no pages could be made.
    if (!sheet.bHasRecord)
        return nullptr;
    auto pages = MakePlotPages(sheet);
    if (pages.empty())
        return nullptr;
    return std::make_unique<CPlotSheetModel>(sheet, std::move(pages));
}

PlotDialogMaker InstallPlotDialogs()
{
    return SetPlotDialogMaker(&MakePlotDialog);
}
