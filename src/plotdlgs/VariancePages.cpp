/*
 * Drives the dialog pages that pick variance and RMSE plots, for two-way and three-way results.
 * Initialize copies ranges, kept-out sets and totals from the record, and the option objects
 * supply the remaining starting choices. While a page is open, its controls are read into members,
 * MapSelToPlot packs those members into a bit key, and the key selects a row that InitSelTable has
 * added earlier. OnOK checks the fields before confirming, and TakeOver and the option setters
 * pass the result on. Calibration, validation and the variance type live in Shared() rather than
 * in members of the single page.
 */
#include "plotdlgs/VariancePages.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "datatable/Raw3DData.h"
#include "grid/GridSelector.h"
#include "matrix/MatrixInfo.h"
#include "plotdlgs/PageOptions.h"
#include "plotselect/SelVariance.h"
#include "plotting/ResDepOpt.h"
#include "results/Res3DData.h"
#include "results/ResData.h"
#include "scopes/ScopeInfo.h"
#include "store/SubOpt.h"
#include "viewer/ViewerDoc.h"

#include <algorithm>

namespace {

/// The sample part of a plot id: calibration 0, validation 1000, both 2000.
int32_t SampleOffset(bool bCal, bool bVal)
{
    return bCal && bVal ? 2000 : (bVal ? 1000 : 0);
}

} // namespace

// Builds a plot id by adding a variance part, a sample part and a base. Explained X variance in
// total for calibration gives 100000 + 0 + 12 = 100012; residual X for both sample kinds, total
// and variables, gives 2000 + 11012 = 13012.
int32_t VariancePlotId(bool bX, bool bExplained, bool bCal, bool bVal, bool bTotal, bool bVars)
{
    // Id 0 stands for no plot: without a sample kind, or with neither the total nor variables,
    // there is nothing to draw. The key tables rely on this to hold rows for incomplete choices
    // too.
    if ((!bCal && !bVal) || (!bTotal && !bVars))
        return 0;
    const int32_t t = SampleOffset(bCal, bVal);
    // The preview knows the residual Y per variable of both kinds as 2016.
    if (!bX && !bExplained && !bTotal && bCal && bVal)
        return 2016;
    // Each Y base is one above its X base: 12 and 13 for the total, 14 and 15 for variables, 11012
    // and 11013 for both together. The residual Y case returned above would otherwise come out as
    // 2000 + 15 = 2015.
    const int32_t nBase = bTotal && bVars ? (bX ? 11012 : 11013) : bTotal ? (bX ? 12 : 13) : (bX ? 14 : 15);
    return (bExplained ? 100000 : 0) + t + nBase;
}

// ---- base ---------------------------------------------------------------------------------------

CErrPageBase::SKind CErrPageBase::Kind(int32_t nFirst, int32_t nLast, const CSet& all, const CSet& keptOut,
                                       std::vector<std::string> names)
{
    SKind k;
    k.nFirst = nFirst;
    k.nLast = nLast;
    k.all = all;
    k.keptOut = keptOut;
    // The legal set is derived once here, so the edit check and the All buttons work with the same
    // members. With 1 to 5 in all and 3 kept out, it holds 1, 2, 4 and 5.
    k.legal = all - keptOut;
    k.names = std::move(names);
    return k;
}

// The option counts the variance type from 1 while the shared state counts from 0, so option value
// 1 becomes 0, which VarianceKey turns into 64. With bVariance false the shared type stays as it
// is; the RMSE page uses this because its key has no variance part.
void CErrPageBase::SharedFromOptions(const CSubOpt& opt, bool bVariance)
{
    Shared().bCalibration = opt.Get_bCalibration();
    Shared().bValidation = opt.Get_bValidation();
    if (bVariance)
        Shared().nVariance = opt.Get_nVariance() - 1;
}

// Common path after a control has changed. PerformAction has to succeed first; on 0 the controls
// are not read and plot and preview are not renewed. The order matters: the key is built from
// members, so they must be read before mapping, and the preview comes after the mapping.
void CErrPageBase::Refresh()
{
    if (PerformAction() == 0)
        return;
    TakeControls();
    MapSelToPlot();
    RedrawPreview();
}

// Serves pages with a single variables edit. Returning 0 before TakeControls keeps text that
// failed the check from being read into the members here; 1 means that the text was accepted and
// that the plot choice and preview already follow it.
int CErrPageBase::CheckVariablesEdit(int32_t nId, const SKind& k, const char* sClass)
{
    if (nId != IDC_ERR_VARIABLES)
        return UnknownControl(sClass, nId);
    if (!CheckSet(nId, k))
        return 0;
    TakeControls();
    MapSelToPlot();
    RedrawPreview();
    return 1;
}

// Last step of OnOK on pages whose one edit serves several kinds. rKept refers to the page's
// stored text of the kind shown, so the edit's text is copied there before it is validated, and
// TakeOver later finds both in agreement. A failed validation puts the focus on the edit and
// returns false.
bool CErrPageBase::ConfirmVariables(bool bTotal, std::string& rKept, const std::string& sShown, bool bX)
{
    rKept = sShown;
    if (!CPlotUtil::ValidateVars(bTotal, rKept, bX)) {
        Focus(IDC_ERR_VARIABLES);
        return false;
    }
    MapSelToPlot();
    return Confirm();
}

int CErrPageBase::CheckSet(int32_t nId, const SKind& k)
{
    return CheckSetEdit(nId, k.legal);
}

// Gives the variance bits of the key: 64 for type 0, which the tables read as explained, and 128
// for type 1, residual. Other values yield 0, and the variance tables have no row without one of
// these two bits.
int32_t CErrPageBase::VarianceKey(const char* sTag)
{
    const int32_t n = Shared().nVariance;
    if (n == 0)
        return 64;
    if (n == 1)
        return 128;
    VCHECK_EXPR(false, "g_nVariance", sTag);
    return 0;
}

// Reads the column names from the result matrix; the pages ask for matrix 1 for X and 2 for Y.
// Missing results or a missing view give an empty list, which Select fills up with numbers.
std::vector<std::string> CErrPageBase::ResultNames(int32_t nMatrix) const
{
    if (!m_pResData)
        return {};
    const auto view = ResultView(*m_pResData, nMatrix);
    if (!VCHECK_EXPR(view != nullptr, "pMI != NULL", "CSetEdit::Select"))
        return {};
    return ColNameTexts(*view);
}

void CErrPageBase::Select(int32_t nId, const SKind& k, const char* sCaption)
{
    if (PerformAction() == 0)
        return;
    std::string s = Controls().GetText(0, nId);
    // Text that does not parse as a set starts the selection empty instead of stopping the user
    // here.
    CSet chosen = CSet::IsValid(std::string_view(s)) ? CSet(s) : CSet();
    std::vector<std::string> names = k.names;
    // Members without a name are offered by number, so the list covers the whole range. With first
    // 1, last 5 and three names, "4" and "5" are appended. The max keeps an empty range such as 0
    // to -1 from becoming a negative count, which would turn huge as size_t.
    if (names.size() < static_cast<size_t>(std::max(0, k.nLast - k.nFirst + 1)))
        for (int32_t n = k.nFirst + static_cast<int32_t>(names.size()); n <= k.nLast; ++n)
            names.push_back(NumText(n));
    // A false result leaves the edit's text as it was; only an accepted choice goes on to Refresh.
    if (!PlotDlgRequests().SelectVariables(sCaption, names, k.nFirst, k.keptOut, chosen))
        return;
    // Kept-out members are taken away once more from the returned choice, so the text written to
    // the edit cannot name one.
    Controls().SetText(0, nId, (chosen - k.keptOut).GetIntervalString(-1));
    Refresh();
}

// Three-way counterpart of Select: the choice is made in a grid over the raw X data, with bPrimary
// deciding whether primary or secondary variables are picked. The result is written to the edit in
// the same interval form that Select uses.
void CErrPageBase::Select3D(int32_t nId, const SKind& k, bool bPrimary, const char* sTag)
{
    if (PerformAction() == 0)
        return;
    // The cast yields null both for absent results and for results that are not three-way, so one
    // check covers both. The view is asked for only once the cast has succeeded.
    auto* pRes = dynamic_cast<CRes3DData*>(m_pResData);
    if (!VCHECK_EXPR(pRes != nullptr && ResultView(*pRes, 1) != nullptr, "pMI != NULL", sTag))
        return;
    // The whole X data: every sample, primary and secondary variable.
    CRaw3DData table;
    table.Initialize();
    pRes->RestoreRawData(&table, CSet(1, pRes->GetNumSam()), CSet(1, pRes->GetNumPriXVar()),
                         CSet(1, pRes->GetNumXVar()));
    // The kept-out members as positions among those offered.
    std::vector<int32_t> offered;
    k.all.FillArray(offered);
    CSet excluded;
    // The request wants positions counted from 1, not variable numbers. If 2, 4 and 7 are offered
    // and 4 is kept out, index 1 matches and position 2 is added to the excluded set.
    for (size_t i = 0; i < offered.size(); ++i)
        if (k.keptOut.HasMember(offered[i]))
            excluded.Add(static_cast<int32_t>(i) + 1);
    SGridSelectRequest r;
    // The request holds plain pointers to the local table and excluded set and to the set inside
    // k, so they must stay alive until RunGridSelectorRequest returns.
    r.pTable = &table;
    r.bThreeWay = true;
    r.nCandidateSetType = bPrimary ? SET_ANYPRIVARS : SET_ANYSECVARS;
    r.nOrientation = 1;
    r.pCandidates = &k.all;
    r.pExcluded = &excluded;
    r.bVecNumbers = true;
    const std::string s = Controls().GetText(0, nId);
    CSet chosen = CSet::IsValid(std::string_view(s)) ? CSet(s) : CSet();
    if (!RunGridSelectorRequest(r, chosen))
        return;
    Controls().SetText(0, nId, (chosen - k.keptOut).GetIntervalString(-1));
    // The edit is registered with RequestAction before Refresh, because Refresh begins with
    // PerformAction.
    RequestAction(nId);
    Refresh();
}

// ---- X- or Y-variance of either kind -------------------------------------------------------------

CErrKindPage::CErrKindPage(int32_t nTemplate, std::vector<int32_t> kindIds, const char* sTag)
    : CErrPageBase(nTemplate, "X- or Y-variance"), m_kindIds(std::move(kindIds)), m_sTag(sTag)
{
    // Starts from a cleared shared state. The type -1 is neither of the values VarianceKey
    // accepts, so TakeRecord has to load the options before a key can be built.
    Shared().bCalibration = Shared().bValidation = false;
    Shared().nVariance = -1;
}

// Common part of Initialize for the pages with kind buttons. Both stored texts are loaded
// whichever kind comes up, so that switching kinds later finds the other text ready; m_sVariables
// is a copy of the one belonging to the kind shown.
void CErrKindPage::TakeRecord(const CSelErrPlot& r, const CSubOpt& opt, const CResDepOpt& dep)
{
    m_bTotal = r.GetTotal();
    m_bYExists = r.GetHasY();
    m_Y = Kind(r.GetFirstYVar(), r.GetLastYVar(), r.GetYVarSet(), r.GetKeepOutYVarSet());
    m_sXVariables = dep.GetXVariables();
    m_sYVariables = dep.GetYVariables();
    SharedFromOptions(opt, true);
    // Y comes up only if the results have Y and the options ask for it; a Y option left from other
    // results falls back to X.
    if (m_bYExists && opt.Get_bYVariables()) {
        m_nVarType = YKind();
        m_bXShown = false;
        m_sVariables = m_sYVariables;
    } else {
        m_nVarType = 0;
        m_bXShown = true;
        m_sVariables = m_sXVariables;
    }
}

// The sample kinds and the variance type are written the same way for both page forms; only the
// choice of X or Y differs and is left to SetSubOptKind.
void CErrKindPage::SetSubOpt(CSubOpt& opt)
{
    SetSubOptSharedCalVal(opt, Shared());
    SetSubOptKind(opt);
    CPlotUtil::SetSubOptVariance(opt, Shared().nVariance);
}

// Adds the rows for the keys MapKey can build. Bits 1 and 2 hold the kind, 4 calibration, 8
// validation, 16 total, 32 variables, 64 or 128 the variance type. Key 85 = 1 + 4 + 16 + 64 on the
// two-way page is explained total X variance for calibration, id 100012.
void CErrKindPage::AddKindTable(int32_t nXType, int32_t nYType)
{
    for (int32_t nKey = 0; nKey < 256; ++nKey) {
        const int32_t nType = nKey & 3, nVar = nKey & 192;
        // Keys with a foreign kind, with no variance bit or with both of them cannot come from a
        // valid choice and get no row. Keys without samples or without anything to plot do get
        // one, with plot id 0.
        if ((nType != nXType && nType != nYType) || nVar == 0 || nVar == 192)
            continue;
        const int32_t nId = VariancePlotId(nType == nXType, nVar == 64, (nKey & 4) != 0, (nKey & 8) != 0,
                                           (nKey & 16) != 0, (nKey & 32) != 0);
        m_plotUtil.AddSelItem(nKey, PV_SINGLE, nId, 0, 0, 0);
    }
}

// Completes the kind part of the key with the remaining bits, which must match the layout
// AddKindTable decodes. Variables count as chosen as soon as the text is not empty, so typing
// "1-3" next to a ticked total turns key 85 into 117 and plot 100012 into 111012.
void CErrKindPage::MapKey(int32_t nKindKey)
{
    int32_t nKey = nKindKey + VarianceKey(Tagged("MapSelToPlots").c_str());
    nKey += (Shared().bCalibration ? 4 : 0) + (Shared().bValidation ? 8 : 0) + (m_bTotal ? 16 : 0) +
            (m_sVariables.empty() ? 0 : 32);
    m_plotUtil.SetPlotsFromSelTable(nKey);
}

void CErrKindPage::CreateControls()
{
    // The kind buttons come from the list given to the constructor. The position in that list is
    // also the value of m_nVarType, so changing its order changes the meaning of every comparison
    // with that member.
    for (int32_t id : m_kindIds)
        Make(id);
    for (int32_t id : {IDC_ERR_VARIABLES, IDC_ERR_SELECT, IDC_ERR_ALL, IDC_ERR_TOTAL, PLOT_IDC_CALIBRATION,
                       PLOT_IDC_VALIDATION})
        Make(id);
}

void CErrKindPage::ExchangeData(bool bSave)
{
    // The window writes every button of the group: one is checked.
    Exchange(bSave, {Check(PLOT_IDC_CALIBRATION, Shared().bCalibration),
                     Check(PLOT_IDC_VALIDATION, Shared().bValidation), Check(IDC_ERR_TOTAL, m_bTotal),
                     Text(IDC_ERR_VARIABLES, m_sVariables), Radio(m_kindIds, m_nVarType)});
}

void CErrKindPage::OnCommand(int32_t nId)
{
    // Kind buttons are matched first, since their ids differ from page to page; the position found
    // is handed on as the new kind.
    const auto kind = std::find(m_kindIds.begin(), m_kindIds.end(), nId);
    if (kind != m_kindIds.end()) {
        OnKindButton(static_cast<int32_t>(kind - m_kindIds.begin()));
        return;
    }
    switch (nId) {
    case PLOT_IDC_CALIBRATION:
    case PLOT_IDC_VALIDATION:
    case IDC_ERR_TOTAL:
        Refresh();
        break;
    case IDC_ERR_SELECT:
        OnSelect();
        break;
    case IDC_ERR_ALL:
        // All writes the legal set, so kept-out variables are not part of it.
        Controls().SetText(0, IDC_ERR_VARIABLES, Shown().legal.GetIntervalString(-1));
        Refresh();
        break;
    default:
        break;
    }
}

int CErrKindPage::PerformCheck(int32_t nId)
{
    return CheckVariablesEdit(nId, Shown(), m_sTag.c_str());
}

// ---- X- or Y-variance ---------------------------------------------------------------------------

CErrXorYPage::CErrXorYPage() : CErrKindPage(14010, {IDC_ERR_X, IDC_ERR_Y}, "CErrXorYPage") {}

void CErrXorYPage::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                              int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const auto* r = RecordAs<CSelErrPlot>(pRecord, "CErrXorYPage::Initialize");
    if (!r)
        return;
    m_X = Kind(r->GetFirstXVar(), r->GetLastXVar(), r->GetXVarSet(), r->GetKeepOutXVarSet());
    TakeRecord(*r, opt, dep);
}

// Hands over the shown text together with both stored texts. For the shown kind they agree after a
// successful OnOK, because ConfirmVariables copies the edit's text into the stored one.
void CErrXorYPage::TakeOver(IPlotSelRecord& record)
{
    auto* r = RecordAs<CSelErrPlot>(record, "CSelErrPlot::SetPlotSet");
    if (!r)
        return;
    SErrXorYPage page;
    page.out = Outcome();
    page.nXorY = m_nVarType;
    page.bTotal = m_bTotal;
    page.sVariables = m_sVariables;
    page.sXVarSet = m_sXVariables;
    page.sYVarSet = m_sYVariables;
    page.nVarianceType = Shared().nVariance;
    r->SetPlotSet(page);
}

void CErrXorYPage::SetSubOptKind(CSubOpt& opt)
{
    CPlotUtil::SetSubOptXY(opt, m_nVarType != 1, m_nVarType == 1);
}

// Only the kind shown is written; the other kind's variables in dep are not touched here.
void CErrXorYPage::SetResDepOpt(CResDepOpt& dep)
{
    if (m_nVarType == 0)
        CPlotUtil::SetResDepXVariables(dep, m_sVariables);
    else if (m_nVarType == 1)
        CPlotUtil::SetResDepYVariables(dep, m_sVariables);
    else
        VCHECK_EXPR(false, "m_nVarType", "CErrXorYPage::SetResDepOpt - bad switch value");
}

void CErrXorYPage::InitSelTable()
{
    // Kinds 1 and 2 are m_nVarType + 1 as MapSelToPlot computes it; both places have to change
    // together.
    AddKindTable(1, 2);
}

void CErrXorYPage::MapSelToPlot()
{
    int32_t nKey = 0;
    if (m_nVarType == 0 || m_nVarType == 1)
        nKey += m_nVarType + 1;
    else
        VCHECK_EXPR(false, "m_nVarType", "CErrXorYPage::MapSelToPlots");
    MapKey(nKey);
}

void CErrXorYPage::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    VCHECK_EXPR(m_nVarType == 0 || m_nVarType == 1, "!\"Illegal variable type!\"",
                "CErrXorYPage::OnInitDialog,1");
    // Without Y there is nothing to choose between: the page is fixed on X and both buttons are
    // locked. ShowMembers is needed because m_nVarType was changed after the base class had run.
    if (!m_bYExists) {
        m_nVarType = 0;
        Controls().Enable(0, IDC_ERR_X, false);
        Controls().Enable(0, IDC_ERR_Y, false);
        ShowMembers();
    }
    // The table must be filled before the first lookup, and the lookup must precede the first
    // preview.
    InitSelTable();
    MapSelToPlot();
    RedrawPreview();
}

void CErrXorYPage::OnKind(bool bX)
{
    // The edit belongs to the kind shown: leaving a kind keeps its text.
    if (PerformAction() == 0 || m_bXShown == bX)
        return;
    // The radio was written by the window: the text read is the kind left.
    const std::string sText = Controls().GetText(0, IDC_ERR_VARIABLES);
    // TakeControls may already read the new radio button into m_nVarType, so m_bXShown is what
    // tells which kind the text belongs to. With X at "1-3" and Y at "2", a click on Y stores
    // "1-3" in m_sXVariables and puts "2" into m_sVariables.
    TakeControls();
    m_bXShown = bX;
    m_nVarType = bX ? 0 : 1;
    if (bX) {
        m_sYVariables = sText;
        m_sVariables = m_sXVariables;
    } else {
        m_sXVariables = sText;
        m_sVariables = m_sYVariables;
    }
    // The edit has to show the new kind's text before anything reads the controls again; otherwise
    // the old text would be taken for the new kind.
    ShowMembers();
    MapSelToPlot();
    RedrawPreview();
}

void CErrXorYPage::OnSelect()
{
    if (m_nVarType == 0 || m_nVarType == 1) {
        SKind k = Shown();
        // The names are fetched into a local copy at the moment of selecting. Kind 0 reads matrix
        // 1 and kind 1 reads matrix 2.
        k.names = ResultNames(m_nVarType + 1);
        Select(IDC_ERR_VARIABLES, k, m_nVarType == 0 ? "X-Variables" : "Y-Variables");
    } else {
        VCHECK_EXPR(false, "m_nVarType", "CErrXorYPage::OnSelectButton,1");
    }
}

bool CErrXorYPage::OnOK()
{
    m_nRequestId = 0;
    TakeControls();
    if (!CheckSet(IDC_ERR_VARIABLES, Shown()))
        return false;
    // The controls are read again after the check, so the members hold the text as the check left
    // it.
    TakeControls();
    if (!CalValChosen())
        return false;
    // The stored text is passed by reference and receives the shown one, so the conditional must
    // name the member that belongs to the current kind.
    return ConfirmVariables(m_bTotal, m_nVarType == 1 ? m_sYVariables : m_sXVariables, m_sVariables,
                            m_nVarType != 1);
}

// ---- X- and Y-variance --------------------------------------------------------------------------

CErrXandYPage::CErrXandYPage() : CErrXandYPage(14009, "X- and Y-variance") {}

CErrXandYPage::CErrXandYPage(int32_t nTemplate, const char* sCaption) : CErrPageBase(nTemplate, sCaption)
{
    Shared().bCalibration = Shared().bValidation = false;
    Shared().nVariance = -1;
}

// Each row has its own total, set and text, so both are loaded side by side and no text has to be
// swapped as on the page with kind buttons.
void CErrXandYPage::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                               int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const auto* r = RecordAs<CSelErrPlot>(pRecord, "CErrXandYPage::Initialize");
    if (!r)
        return;
    m_bXTotal = r->GetXTotal();
    m_bYTotal = r->GetYTotal();
    m_bYExists = r->GetHasY();
    m_X = Kind(r->GetFirstXVar(), r->GetLastXVar(), r->GetXVarSet(), r->GetKeepOutXVarSet());
    m_Y = Kind(r->GetFirstYVar(), r->GetLastYVar(), r->GetYVarSet(), r->GetKeepOutYVarSet());
    m_sYVariables = dep.GetYVariables();
    m_sXVariables = dep.GetXVariables();
    SharedFromOptions(opt, true);
}

void CErrXandYPage::TakeOver(IPlotSelRecord& record)
{
    auto* r = RecordAs<CSelErrPlot>(record, "CSelErrPlot::SetPlotSet");
    if (!r)
        return;
    r->SetPlotSet(
        SErrXandYPage{Outcome(), m_bXTotal, m_bYTotal, m_sXVariables, m_sYVariables, Shared().nVariance});
}

void CErrXandYPage::SetSubOpt(CSubOpt& opt)
{
    SetSubOptSharedCalVal(opt, Shared());
    // X is flagged unconditionally, since this page plots it in any case; Y is flagged only if the
    // results have it.
    CPlotUtil::SetSubOptXY(opt, true, m_bYExists);
    CPlotUtil::SetSubOptVariance(opt, Shared().nVariance);
}

void CErrXandYPage::SetResDepOpt(CResDepOpt& dep)
{
    CPlotUtil::SetResDepXVariables(dep, m_sXVariables);
    CPlotUtil::SetResDepYVariables(dep, m_sYVariables);
}

// Here bits 1 and 2 are calibration and validation, 4 and 8 the totals of the first and second
// row, 16 and 32 their variables, 64 or 128 the variance type. Key 77 = 1 + 4 + 8 + 64 gives plots
// 100012 and 100013. Keys with no variance bit or with both are left out.
void CErrXandYPage::AddPairTable()
{
    for (int32_t nKey = 0; nKey < 256; ++nKey) {
        const int32_t nVar = nKey & 192;
        if (nVar == 0 || nVar == 192)
            continue;
        const bool bExpl = nVar == 64, bCal = (nKey & 1) != 0, bVal = (nKey & 2) != 0;
        const bool bXTot = (nKey & 4) != 0, bYTot = (nKey & 8) != 0, bXVars = (nKey & 16) != 0,
                   bYVars = (nKey & 32) != 0;
        const bool bX = bXTot || bXVars, bY = bYTot || bYVars;
        int32_t nIdX = 0, nIdY = 0;
        // If no sample kind or neither row is chosen, both ids stay 0. The row is still added, so
        // that the lookup finds an entry for every valid variance type.
        if ((bCal || bVal) && (bX || bY)) {
            if (!bY) {
                nIdX = VariancePlotId(true, bExpl, bCal, bVal, true, false);
            } else if (!bX) {
                nIdY = VariancePlotId(false, bExpl, bCal, bVal, true, false);
            } else {
                // The X row's kind decides both plots.
                nIdX = VariancePlotId(true, bExpl, bCal, bVal, bXTot, bXVars);
                nIdY = VariancePlotId(false, bExpl, bCal, bVal, bXTot, bXVars);
            }
        }
        m_plotUtil.AddSelItem(nKey, PV_DOUBLE, nIdX, nIdY, 0, 0);
    }
}

void CErrXandYPage::InitSelTable()
{
    AddPairTable();
}

// Packs the bits in the layout AddPairTable decodes, which differs from that of the pages with
// kind buttons: calibration is 1 here and 4 there.
void CErrXandYPage::MapSelToPlot()
{
    int32_t nKey = VarianceKey((std::string(Tag()) + "::MapSelToPlots").c_str());
    nKey += (Shared().bCalibration ? 1 : 0) + (Shared().bValidation ? 2 : 0) + (m_bXTotal ? 4 : 0) +
            (m_bYTotal ? 8 : 0) + (m_sXVariables.empty() ? 0 : 16) + (m_sYVariables.empty() ? 0 : 32);
    m_plotUtil.SetPlotsFromSelTable(nKey);
}

void CErrXandYPage::CreateControls()
{
    for (int32_t id :
         {IDC_ERR_XVARS, IDC_ERR_XSELECT, IDC_ERR_XALL, IDC_ERR_XTOTAL, IDC_ERR_YVARS, IDC_ERR_YSELECT,
          IDC_ERR_YALL, IDC_ERR_YTOTAL, PLOT_IDC_CALIBRATION, PLOT_IDC_VALIDATION})
        Make(id);
}

void CErrXandYPage::ExchangeData(bool bSave)
{
    Exchange(bSave, {Check(PLOT_IDC_CALIBRATION, Shared().bCalibration),
                     Check(PLOT_IDC_VALIDATION, Shared().bValidation), Text(IDC_ERR_XVARS, m_sXVariables),
                     Text(IDC_ERR_YVARS, m_sYVariables), Check(IDC_ERR_XTOTAL, m_bXTotal),
                     Check(IDC_ERR_YTOTAL, m_bYTotal)});
}

void CErrXandYPage::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    InitSelTable();
    MapSelToPlot();
    RedrawPreview();
}

void CErrXandYPage::OnCommand(int32_t nId)
{
    switch (nId) {
    case PLOT_IDC_CALIBRATION:
    case PLOT_IDC_VALIDATION:
    case IDC_ERR_XTOTAL:
    case IDC_ERR_YTOTAL:
        Refresh();
        break;
    case IDC_ERR_XSELECT: {
        SKind k = m_X;
        if (k.names.empty())
            k.names = ResultNames(1);
        Select(IDC_ERR_XVARS, k, "X-Variables");
        break;
    }
    case IDC_ERR_YSELECT: {
        SKind k = m_Y;
        if (k.names.empty())
            k.names = ResultNames(2);
        Select(IDC_ERR_YVARS, k, "Y-Variables");
        break;
    }
    case IDC_ERR_XALL:
        Controls().SetText(0, IDC_ERR_XVARS, m_X.legal.GetIntervalString(-1));
        Refresh();
        break;
    case IDC_ERR_YALL:
        Controls().SetText(0, IDC_ERR_YVARS, m_Y.legal.GetIntervalString(-1));
        Refresh();
        break;
    default:
        break;
    }
}

int CErrXandYPage::PerformCheck(int32_t nId)
{
    if (nId != IDC_ERR_XVARS && nId != IDC_ERR_YVARS)
        return UnknownControl(Tag(), nId);
    // Each edit is checked against the legal set of its own row, so a number valid for X can be
    // refused for Y.
    if (!CheckSet(nId, nId == IDC_ERR_XVARS ? m_X : m_Y))
        return 0;
    TakeControls();
    MapSelToPlot();
    RedrawPreview();
    return 1;
}

bool CErrXandYPage::OnOK()
{
    m_nRequestId = 0;
    TakeControls();
    // The second row is checked only after the first has passed, so one OK stops at one field.
    if (!CheckSet(IDC_ERR_XVARS, m_X) || !CheckSet(IDC_ERR_YVARS, m_Y))
        return false;
    TakeControls();
    if (!CalValChosen())
        return false;
    // The second row holds secondary X variables on the three-way page.
    const bool bSecondX = GetTemplate() == 14064;
    // Each row is validated with its own total, and the focus goes to the row that failed.
    if (!CPlotUtil::ValidateVars(m_bXTotal, m_sXVariables, true)) {
        Focus(IDC_ERR_XVARS);
        return false;
    }
    if (!CPlotUtil::ValidateVars(m_bYTotal, m_sYVariables, bSecondX)) {
        Focus(IDC_ERR_YVARS);
        return false;
    }
    MapSelToPlot();
    return Confirm();
}

// ---- RMSE ---------------------------------------------------------------------------------------

CErrRmsePage::CErrRmsePage() : CErrPageBase(14011, "RMSE")
{
    Shared().bCalibration = Shared().bValidation = false;
}

void CErrRmsePage::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                              int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const auto* r = RecordAs<CSelErrPlot>(pRecord, "CErrRmsePage::Initialize");
    if (!r)
        return;
    m_bYExists = r->GetHasY();
    VCHECK_EXPR(m_bYExists, "m_bYExists", "CErrRmsePage::Initialize");
    m_Y = Kind(r->GetFirstYVar(), r->GetLastYVar(), r->GetYVarSet(), r->GetKeepOutYVarSet());
    m_sVariables = dep.GetYVariables();
    // OnOK insists on at least one y-variable through SomeChosen, so the text is given a starting
    // value here, with 1 as the default.
    CPlotUtil::EnsureNonEmpty(m_sVariables, 1);
    SharedFromOptions(opt, false);
}

void CErrRmsePage::TakeOver(IPlotSelRecord& record)
{
    auto* r = RecordAs<CSelErrPlot>(record, "CSelErrPlot::SetPlotSet");
    if (!r)
        return;
    r->SetPlotSet(SErrRmsePage{Outcome(), m_sVariables});
}

void CErrRmsePage::SetSubOpt(CSubOpt& opt)
{
    SetSubOptSharedCalVal(opt, Shared());
    CPlotUtil::SetSubOptXY(opt, false, true);
}

void CErrRmsePage::SetResDepOpt(CResDepOpt& dep)
{
    CPlotUtil::SetResDepYVariables(dep, m_sVariables);
}

void CErrRmsePage::InitSelTable()
{
    // The key is calibration 1 plus validation 2, and the ids follow the same sample steps as the
    // variance plots: 69, 1069 and 2069 for both. Key 0 keeps a row with no plot for the moment
    // when both boxes are unticked.
    AddSelRows({{0, PV_SINGLE, 0, 0, 0, 0},
                {1, PV_SINGLE, 69, 0, 0, 0},
                {2, PV_SINGLE, 1069, 0, 0, 0},
                {3, PV_SINGLE, 2069, 0, 0, 0}});
}

void CErrRmsePage::MapSelToPlot()
{
    m_plotUtil.SetPlotsFromSelTable((Shared().bCalibration ? 1 : 0) + (Shared().bValidation ? 2 : 0));
}

void CErrRmsePage::CreateControls()
{
    for (int32_t id :
         {IDC_ERR_VARIABLES, IDC_ERR_SELECT, IDC_ERR_ALL, PLOT_IDC_CALIBRATION, PLOT_IDC_VALIDATION})
        Make(id);
}

void CErrRmsePage::ExchangeData(bool bSave)
{
    Exchange(bSave,
             {Check(PLOT_IDC_CALIBRATION, Shared().bCalibration),
              Check(PLOT_IDC_VALIDATION, Shared().bValidation), Text(IDC_ERR_VARIABLES, m_sVariables)});
}

void CErrRmsePage::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    InitSelTable();
    MapSelToPlot();
}

void CErrRmsePage::OnCommand(int32_t nId)
{
    switch (nId) {
    case PLOT_IDC_CALIBRATION:
    case PLOT_IDC_VALIDATION:
        Refresh();
        break;
    case IDC_ERR_SELECT: {
        SKind k = m_Y;
        k.names = ResultNames(2);
        Select(IDC_ERR_VARIABLES, k, "Y-Variables");
        break;
    }
    case IDC_ERR_ALL:
        Controls().SetText(0, IDC_ERR_VARIABLES, m_Y.legal.GetIntervalString(-1));
        // Reading the member is enough here, because the variables are not part of this page's key
        // and the plot choice stays the same.
        TakeControls();
        break;
    default:
        break;
    }
}

int CErrRmsePage::PerformCheck(int32_t nId)
{
    if (nId != IDC_ERR_VARIABLES)
        return UnknownControl("CErrRmsePage", nId);
    return CheckSet(nId, m_Y);
}

bool CErrRmsePage::OnOK()
{
    m_nRequestId = 0;
    TakeControls();
    if (!CheckSet(IDC_ERR_VARIABLES, m_Y))
        return false;
    if (!SomeChosen(m_sVariables, "y-variable", IDC_ERR_VARIABLES))
        return false;
    if (!CalValChosen())
        return false;
    MapSelToPlot();
    return Confirm();
}

// ---- three-way X- or Y-variance -----------------------------------------------------------------

CErrXorYPage3D::CErrXorYPage3D()
    : CErrKindPage(14061, {IDC_ERR_X, IDC_ERR_PRIX, IDC_ERR_SECX, IDC_ERR_Y}, "CErrXorYPage3D")
{
    // The kinds follow the button list: 0 is the whole X, 1 the primary variables, 2 the secondary
    // ones and 3 Y.
    m_nVarType = 0;
}

void CErrXorYPage3D::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                                int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const auto* r = RecordAs<CSelErrPlot>(pRecord, "CErrXorYPage3D::Initialize");
    if (!r)
        return;
    // Names for the primary and secondary variables come with the record, while those for Y are
    // fetched from the results in OnSelect.
    m_Pri =
        Kind(r->GetFirstXVar(), r->GetLastXVar(), r->GetXVarSet(), r->GetKeepOutXVarSet(), r->GetXVarNames());
    m_Sec = Kind(r->GetFirstSecXVar(), r->GetLastSecXVar(), r->GetSecXVarSet(), r->GetKeepOutSecXVarSet(),
                 r->GetSecXVarNames());
    m_sSecXVariables = "1";
    m_sPriXVarNo = dep.GetXVariables();
    CPlotUtil::FirstInRange(m_sPriXVarNo, 1);
    m_sSecXVarNo = "1";
    TakeRecord(*r, opt, dep);
}

void CErrXorYPage3D::TakeOver(IPlotSelRecord& record)
{
    auto* r = RecordAs<CSelErrPlot>(record, "CSelErrPlot::SetPlotSet");
    if (!r)
        return;
    SErrXorYPage3D page;
    page.out = Outcome();
    page.nVarType = m_nVarType;
    page.bTotal = m_bTotal;
    page.sVariables = m_sVariables;
    page.sPriXVarNo = m_sPriXVarNo;
    page.sSecXVarNo = m_sSecXVarNo;
    // A negative plot type is handed over as 0, the value OnInitDialog sets.
    page.nPlotType = m_nPlotType < 0 ? 0 : m_nPlotType;
    page.sXVarSet = m_sXVariables;
    page.sYVarSet = m_sYVariables;
    page.nVarianceType = Shared().nVariance;
    r->SetPlotSet(page);
}

void CErrXorYPage3D::SetSubOptKind(CSubOpt& opt)
{
    CPlotUtil::SetSubOptXYVars(opt, m_nVarType);
}

void CErrXorYPage3D::SetResDepOpt(CResDepOpt& dep)
{
    if (m_nVarType >= 0 && m_nVarType <= 2)
        CPlotUtil::SetResDepXVariables(dep, m_sVariables);
    else if (m_nVarType == 3)
        CPlotUtil::SetResDepYVariables(dep, m_sVariables);
    else
        VCHECK_EXPR(false, "m_nVarType", "CErrXorYPage3D::SetResDepOpt - bad switch value");
}

void CErrXorYPage3D::InitSelTable()
{
    // The X keys are those of the two-way page lowered by one.
    AddKindTable(0, 2);
}

// The whole X, primary and secondary kinds share key part 0; total and variables tell the whole X
// apart from the others. A primary variable with calibration and type 0 gives 0 + 4 + 32 + 64 =
// 100, which the table maps to 100014.
void CErrXorYPage3D::MapSelToPlot()
{
    int32_t nKey = 0;
    if (m_nVarType == 3)
        nKey = 2;
    else if (m_nVarType < 0 || m_nVarType > 3)
        VCHECK_EXPR(false, "m_nVarType", "CErrXorYPage3D::MapSelToPlots");
    MapKey(nKey);
}

// Mode 4 locks the variables edit, its two buttons and the total; mode 5 opens them again and lets
// the primary and secondary buttons follow whether Y exists. Other values do nothing.
void CErrXorYPage3D::EnableVarControls(int32_t nMode)
{
    CControlSupport& c = Controls();
    if (nMode == 4) {
        for (int32_t id : {IDC_ERR_VARIABLES, IDC_ERR_SELECT, IDC_ERR_ALL, IDC_ERR_TOTAL})
            c.Enable(0, id, false);
    } else if (nMode == 5) {
        for (int32_t id : {IDC_ERR_VARIABLES, IDC_ERR_SELECT, IDC_ERR_ALL, IDC_ERR_TOTAL})
            c.Enable(0, id, true);
        c.Enable(0, IDC_ERR_PRIX, m_bYExists);
        c.Enable(0, IDC_ERR_SECX, m_bYExists);
    }
}

void CErrXorYPage3D::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    // The whole X has only a total, so its text is cleared and the total set before the members
    // are shown.
    if (m_nVarType == 0) {
        m_sVariables.clear();
        m_bTotal = true;
    } else if (m_nVarType < 0 || m_nVarType > 3) {
        VCHECK_EXPR(false, "!\"Illegal variable type!\"", "CErrXorYPage3D::OnInitDialog,1");
    }
    CControlSupport& c = Controls();
    if (!m_bYExists) {
        // Without Y only the whole X is offered.
        m_nVarType = 0;
        for (int32_t id : {IDC_ERR_PRIX, IDC_ERR_SECX, IDC_ERR_Y})
            c.Enable(0, id, false);
    }
    ShowMembers();
    if (m_nVarType == 0)
        EnableVarControls(4);
    InitSelTable();
    MapSelToPlot();
    m_nPlotType = 0;
    RedrawPreview();
}

void CErrXorYPage3D::OnKind(int32_t nType)
{
    if (PerformAction() == 0)
        return;
    const std::string sText = Controls().GetText(0, IDC_ERR_VARIABLES);
    TakeControls();
    m_nVarType = nType;
    switch (nType) {
    case 0:
        // The whole X is plotted in total only, so the total is forced on and its box locked
        // together with the edit.
        m_bTotal = true;
        EnableVarControls(4);
        m_bXShown = true;
        m_sVariables.clear();
        break;
    case 1:
    case 2:
        m_bTotal = false;
        EnableVarControls(5);
        // Must come after EnableVarControls(5), which opens the total box again; primary and
        // secondary variables are plotted without a total.
        Controls().Enable(0, IDC_ERR_TOTAL, false);
        if (!m_bXShown)
            m_sYVariables = sText;
        // Primary variables begin at "1" on each click, whatever X text was stored before.
        if (nType == 1)
            m_sXVariables = "1";
        m_bXShown = true;
        m_sVariables = nType == 1 ? m_sXVariables : m_sSecXVariables;
        break;
    default:
        EnableVarControls(5);
        // If Y is already shown, the edit holds its text and there is nothing to swap; going on
        // would replace it by the stored text.
        if (!m_bXShown)
            return;
        m_bXShown = false;
        m_sVariables = m_sYVariables;
        break;
    }
    ShowMembers();
    MapSelToPlot();
    RedrawPreview();
}

void CErrXorYPage3D::OnSelect()
{
    if (m_nVarType == 1 || m_nVarType == 2) {
        // Primary and secondary variables go through the grid, Y through the name list. For the
        // whole X nothing happens, as there is no single variable to pick.
        Select3D(IDC_ERR_VARIABLES, Shown(), m_nVarType == 1, "CErrXorYPage3D::OnSelectButton,2");
    } else if (m_nVarType == 3) {
        SKind k = m_Y;
        k.names = ResultNames(2);
        Select(IDC_ERR_VARIABLES, k, "Y-Variables");
    } else if (m_nVarType != 0) {
        VCHECK_EXPR(false, "m_nVarType", "CErrXorYPage3D::OnSelectButton,1");
    }
}

bool CErrXorYPage3D::OnOK()
{
    m_nRequestId = 0;
    TakeControls();
    // The whole X has an empty, locked edit, so there is no set to check.
    if (m_nVarType != 0 && !CheckSet(IDC_ERR_VARIABLES, Shown()))
        return false;
    TakeControls();
    if (!CalValChosen())
        return false;
    if (m_nVarType < 0 || m_nVarType > 3) {
        VCHECK_EXPR(false, "m_nVarType", "CErrXorYPage3D::OnOK");
        return false;
    }
    return ConfirmVariables(m_bTotal, m_nVarType == 3 ? m_sYVariables : m_sXVariables, m_sVariables,
                            m_nVarType != 3);
}

// ---- X1- and X2-variance ------------------------------------------------------------------------

CErrX1andX2Page::CErrX1andX2Page() : CErrXandYPage(14064, "X1- and X2-variance") {}

void CErrX1andX2Page::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                                 int32_t nLayout1V, int32_t nLayoutMat)
{
    // Calls CPlotPageModel directly instead of CErrXandYPage, whose Initialize would fill the
    // second row with Y variables. The members m_Y, m_bYTotal and m_sYVariables hold secondary X
    // variables from here on, which lets the inherited key, exchange and checks work unchanged.
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const auto* r = RecordAs<CSelErrPlot>(pRecord, "CErrX1andX2Page::Initialize");
    if (!r)
        return;
    // The first row holds the primary, the second the secondary X variables.
    m_bXTotal = r->GetPriXTotal();
    m_bYTotal = r->GetSecXTotal();
    m_bYExists = r->GetHasY();
    m_X =
        Kind(r->GetFirstXVar(), r->GetLastXVar(), r->GetXVarSet(), r->GetKeepOutXVarSet(), r->GetXVarNames());
    m_Y = Kind(r->GetFirstSecXVar(), r->GetLastSecXVar(), r->GetSecXVarSet(), r->GetKeepOutSecXVarSet(),
               r->GetSecXVarNames());
    m_sXVariables = dep.GetXVariables();
    m_sYVariables = "1";
    m_sPriXVarNo = m_sXVariables;
    CPlotUtil::FirstInRange(m_sPriXVarNo, 1);
    m_sSecXVarNo = "1";
    SharedFromOptions(opt, true);
}

// Turns the borrowed row members back into primary and secondary fields. The fixed variable
// numbers travel as their own fields beside the two sets.
void CErrX1andX2Page::TakeOver(IPlotSelRecord& record)
{
    auto* r = RecordAs<CSelErrPlot>(record, "CSelErrPlot::SetPlotSet");
    if (!r)
        return;
    SErrX1andX2Page page;
    page.out = Outcome();
    page.bPriXTotal = m_bXTotal;
    page.bSecXTotal = m_bYTotal;
    page.sPriXVarSet = m_sXVariables;
    page.sSecXVarSet = m_sYVariables;
    page.sPriXVarNo = m_sPriXVarNo;
    page.sSecXVarNo = m_sSecXVarNo;
    page.nVarianceType = Shared().nVariance;
    r->SetPlotSet(page);
}

void CErrX1andX2Page::SetResDepOpt(CResDepOpt& dep)
{
    // Only the primary set goes to dep. The inherited version would store the second row as Y
    // variables, although it holds secondary X numbers; those reach the record through TakeOver.
    CPlotUtil::SetResDepXVariables(dep, m_sXVariables);
}

void CErrX1andX2Page::CreateControls()
{
    CErrXandYPage::CreateControls();
    for (int32_t id :
         {IDC_ERR_PRI_BOX, IDC_ERR_PRINO, IDC_ERR_PRICOMBO, IDC_ERR_SEC_BOX, IDC_ERR_SECNO, IDC_ERR_SECCOMBO})
        Make(id);
}

void CErrX1andX2Page::ExchangeData(bool bSave)
{
    // The inherited controls are exchanged first, then the two number edits that only this page
    // has.
    CErrXandYPage::ExchangeData(bSave);
    Exchange(bSave, {Text(IDC_ERR_PRINO, m_sPriXVarNo), Text(IDC_ERR_SECNO, m_sSecXVarNo)});
}

void CErrX1andX2Page::OnInitDialog()
{
    // The base class brings up the rows and the plot choice; the lists and number ranges are added
    // afterwards from the names and limits Initialize took from the record.
    CErrXandYPage::OnInitDialog();
    CControlSupport& c = Controls();
    CPlotUtil::InitVarNameList(c, 0, IDC_ERR_PRICOMBO, m_X.nFirst, m_X.names, m_sPriXVarNo, CSet());
    c.SetRange(0, IDC_ERR_PRINO, m_X.nFirst, m_X.nLast);
    CPlotUtil::InitVarNameList(c, 0, IDC_ERR_SECCOMBO, m_Y.nFirst, m_Y.names, m_sSecXVarNo, CSet());
    c.SetRange(0, IDC_ERR_SECNO, m_Y.nFirst, m_Y.nLast);
}

void CErrX1andX2Page::OnCommand(int32_t nId)
{
    switch (nId) {
    case IDC_ERR_PRICOMBO:
    case IDC_ERR_SECCOMBO: {
        int32_t n = 0;
        const bool bPri = nId == IDC_ERR_PRICOMBO;
        // A choice in the list is written to the number edit beside it and read back into the
        // members. No new mapping follows, because the fixed numbers are not part of the key.
        if (CPlotUtil::GetMatIndexFromName(Controls(), 0, nId, bPri ? m_X.nFirst : m_Y.nFirst, n)) {
            Controls().SetText(0, bPri ? IDC_ERR_PRINO : IDC_ERR_SECNO, NumText(n));
            TakeControls();
        }
        break;
    }
    case IDC_ERR_XSELECT:
        // Both Select buttons are caught here, so the inherited list selection is not reached and
        // the grid is used instead. The remaining commands go to the base class.
        Select3D(IDC_ERR_XVARS, m_X, true, "CErrX1andX2Page::OnSelectButtonX,1");
        break;
    case IDC_ERR_YSELECT:
        Select3D(IDC_ERR_YVARS, m_Y, false, "CErrX1andX2Page::OnSelectButtonY,1");
        break;
    default:
        CErrXandYPage::OnCommand(nId);
        break;
    }
}

// The opposite direction of the list handling in OnCommand: a number that passes CheckNum is read
// and the list moved to the entry carrying it. A number out of range returns 0 before the list is
// touched.
int CErrX1andX2Page::CheckPicker(int32_t nEdit, int32_t nCombo)
{
    if (!CheckNum(nEdit))
        return 0;
    TakeControls();
    if (!Controls().SelectByData(0, nCombo, LeadingNumber(Controls().GetText(0, nEdit))))
        VCHECK_EXPR(false, "(nErr != CB_ERR)", "CErrX1andX2Page::ActionKillFocusVariables - combo box error");
    return 1;
}

int CErrX1andX2Page::PerformCheck(int32_t nId)
{
    // The number edits must be handled before the base class is called, since it reports every id
    // other than its two set edits as unknown.
    if (nId == IDC_ERR_PRINO)
        return CheckPicker(IDC_ERR_PRINO, IDC_ERR_PRICOMBO);
    if (nId == IDC_ERR_SECNO)
        return CheckPicker(IDC_ERR_SECNO, IDC_ERR_SECCOMBO);
    return CErrXandYPage::PerformCheck(nId);
}

bool CErrX1andX2Page::OnOK()
{
    // The fixed variables reach the record as numbers: they are checked here too.
    m_nRequestId = 0;
    // This comes before the inherited OnOK because that one checks the two sets only and ends by
    // confirming; a wrong fixed number has to stop the sheet earlier.
    if (!CheckPicker(IDC_ERR_PRINO, IDC_ERR_PRICOMBO) || !CheckPicker(IDC_ERR_SECNO, IDC_ERR_SECCOMBO))
        return false;
    return CErrXandYPage::OnOK();
}
