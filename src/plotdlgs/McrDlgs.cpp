/*
 * Carries a curve-resolution plot choice from the selection record to the controls and back.
 * Initialize copies component limits, flags and the suggested number out of a CSelMcrOviewPlot,
 * ExchangeData moves the members to and from the controls, and TakeOver hands the choice back as a
 * struct whose type picks the SetPlotSel overload. CMcrPageBase owns the OK sequence, which
 * derived pages extend through OnPageOK and ChecksComponents. Initialize has to come before
 * OnInitDialog, which sets the range of the components field from the copied limits.
 */
#include "plotdlgs/McrDlgs.h"

#include "base/Assert.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "platform/UserHooks.h"
#include "plotselect/SelOverviews.h"
#include "plotting/ResDepOpt.h"
#include "results/ResMCRData.h"
#include "store/SubOpt.h"

namespace {

// Matrix asked for in ComponentsChanged, where its width gives the number of profiles.
constexpr int32_t kConcMatrix = 157;

} // namespace

// ---- common -------------------------------------------------------------------------------------

CMcrPageBase::CMcrPageBase(int32_t nTemplate, std::string sCaption)
    : CPlotPageModel(nTemplate, std::move(sCaption))
{}

void CMcrPageBase::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                              int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const auto* r = RecordAs<CSelMcrOviewPlot>(pRecord, "CMcrOviewDlg::Initialize");
    // With another kind of record the members keep their defaults, whose range of 1 to 0 admits no
    // component number.
    if (!r)
        return;
    m_nFirstPC = r->GetFirstPC();
    m_nLastPC = r->GetLastPC();
    m_nSuggestedPC = r->GetOptPC();
    m_bLayoutKey = r->GetGuessConc();
    m_bNumbering = r->GetInitialGuess();
    m_sSuggested = SuggestedPCsText(m_nSuggestedPC);
    m_sComponents = NumText(m_nSuggestedPC);
    CPlotUtil::FirstInRange(m_sComponents, 2);
}

void CMcrPageBase::SetSubOpt(CSubOpt& opt)
{
    CPlotUtil::SetSubOptCalVal(opt, true, true);
}

// Only the overview shifts the number: with m_bNumbering clear, a field of "4" is stored as "3".
// The other pages store the text as it stands.
void CMcrPageBase::SetResDepOpt(CResDepOpt& dep)
{
    if (IsOverview() && !m_bNumbering)
        dep.m_sComponents = NumText(LeadingNumber(m_sComponents) - 1);
    else
        dep.m_sComponents = m_sComponents;
}

void CMcrPageBase::InitSelTable()
{
    // Both keys need an entry, because MapSelToPlot looks up 1 or 0 depending on m_bLayoutKey.
    for (int32_t nKey : {0, 1}) {
        if (IsOverview())
            m_plotUtil.AddSelItem(nKey, PV_QUAD, 4, 4, 4, 4);
        else
            m_plotUtil.AddSelItem(nKey, PV_SINGLE, 4, 0, 0, 0);
    }
}

void CMcrPageBase::MapSelToPlot()
{
    m_plotUtil.SetPlotsFromSelTable(m_bLayoutKey ? 1 : 0);
}

void CMcrPageBase::CreateControls()
{
    for (int32_t id : {PLOT_IDC_SUGGESTED, IDC_MCR_COMPONENTS})
        Make(id);
}

void CMcrPageBase::ExchangeData(bool bSave)
{
    CControlSupport& c = Controls();
    // Only the components field is read back; the suggested text is output and never changes a
    // member.
    if (bSave) {
        m_sComponents = c.GetText(0, IDC_MCR_COMPONENTS);
        return;
    }
    c.SetText(0, IDC_MCR_COMPONENTS, m_sComponents);
    c.SetText(0, PLOT_IDC_SUGGESTED, m_sSuggested);
}

void CMcrPageBase::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    Controls().SetRange(0, IDC_MCR_COMPONENTS, m_nFirstPC, m_nLastPC);
    // The table has to be filled before MapSelToPlot can pick a layout from it.
    InitSelTable();
    MapSelToPlot();
}

int CMcrPageBase::PerformCheck(int32_t nId)
{
    if (nId == IDC_MCR_COMPONENTS)
        return CheckNum(nId);
    return UnknownControl("CMcrOviewDlg", nId);
}

// Checks run from the shared field to the page's own choices, and the first refusal returns false
// before Confirm is reached. The controls are read first, so that the checks on m_sComponents see
// what is now in the field.
bool CMcrPageBase::OnOK()
{
    m_nRequestId = 0;
    TakeControls();
    if (ChecksComponents()) {
        // Every page checks its number: a start value of 0 or a typed one past the model is refused.
        if (!ValidateNum(IDC_MCR_COMPONENTS)) {
            Focus(IDC_MCR_COMPONENTS);
            return false;
        }
        if (!SomeChosen(m_sComponents, "component", IDC_MCR_COMPONENTS))
            return false;
        // The number 1 can lie within the field's range, as m_nFirstPC may be 1, so it needs this
        // separate refusal with its own message.
        if (LeadingNumber(m_sComponents) == 1) {
            plat::Hooks().MessageBox(kMcrAllMissingText, plat::MB_OK | plat::MB_ICONINFORMATION, 0);
            return false;
        }
    }
    // Runs after the components were accepted, or were skipped because ChecksComponents is false,
    // so a page may rely on them only in the first case.
    if (!OnPageOK())
        return false;
    MapSelToPlot();
    return Confirm();
}

// ---- overview -----------------------------------------------------------------------------------

CMcrOviewDlg::CMcrOviewDlg() : CMcrPageBase(14070, "MCR Overview") {}

void CMcrOviewDlg::TakeOver(IPlotSelRecord& record)
{
    if (auto* r = RecordAs<CSelMcrOviewPlot>(record, "CSelMcrOviewPlot::SetPlotSel"))
        r->SetPlotSel(SMcrOviewDlg{Outcome(), m_sComponents});
}

// ---- concentrations and spectra -----------------------------------------------------------------

CMcrProfilesPage::CMcrProfilesPage(bool bSpectra)
    : CMcrPageBase(bSpectra ? 14072 : 14071, "General"), m_bSpectra(bSpectra)
{}

void CMcrProfilesPage::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                                  int32_t nLayout1V, int32_t nLayoutMat)
{
    CMcrPageBase::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    // The base call has already put the same pointer through RecordAs, so a plain cast is enough
    // here; on a mismatch the profile members keep their defaults.
    const auto* r = dynamic_cast<const CSelMcrOviewPlot*>(pRecord);
    if (!r)
        return;
    m_nFirstProfile = 1;
    m_nNumProfiles = r->GetMaxProfile();
    // With the first profile at 1, a count of 3 gives the set 1 to 3. A count of 0 must give an
    // empty set, not an interval that ends before it starts.
    m_ProfileSet = m_nNumProfiles >= 1 ? CSet(m_nFirstProfile, m_nNumProfiles) : CSet();
    m_sProfileField = m_ProfileSet.GetIntervalString(-1);
    m_sProfiles = r->GetProfiles();
}

void CMcrProfilesPage::TakeOver(IPlotSelRecord& record)
{
    auto* r = RecordAs<CSelMcrOviewPlot>(record, "CSelMcrOviewPlot::SetPlotSel");
    if (!r)
        return;
    if (m_bSpectra)
        r->SetPlotSel(SMcrEstimSpecDlg{Outcome(), m_sComponents, m_sProfiles});
    else
        r->SetPlotSel(SMcrEstimConcDlg{Outcome(), m_sComponents, m_sProfiles});
}

void CMcrProfilesPage::CreateControls()
{
    CMcrPageBase::CreateControls();
    for (int32_t id : {IDC_MCR_PROFILE_BOX, IDC_MCR_PROFILES, IDC_MCR_ALL})
        Make(id);
}

void CMcrProfilesPage::ExchangeData(bool bSave)
{
    CMcrPageBase::ExchangeData(bSave);
    if (bSave)
        m_sProfileField = Controls().GetText(0, IDC_MCR_PROFILES);
    else
        Controls().SetText(0, IDC_MCR_PROFILES, m_sProfileField);
}

// Sets member and control together, so that a later save or load of the controls does not bring
// back an older text.
void CMcrProfilesPage::SelectAllProfiles()
{
    m_sProfileField = m_ProfileSet.GetIntervalString(-1);
    Controls().SetText(0, IDC_MCR_PROFILES, m_sProfileField);
}

void CMcrProfilesPage::OnInitDialog()
{
    CMcrPageBase::OnInitDialog();
    // The field opens with every profile in m_ProfileSet; the record's own choice stays in
    // m_sProfiles and is not shown.
    SelectAllProfiles();
}

void CMcrProfilesPage::OnCommand(int32_t nId)
{
    if (nId == IDC_MCR_ALL)
        SelectAllProfiles();
}

void CMcrProfilesPage::OnTextChanged(int32_t nId)
{
    if (nId == IDC_MCR_COMPONENTS)
        ComponentsChanged();
}

// Typing "4" rewrites the profile field to "1-4", and "1" gives plain "1" rather than "1-1". Blank
// text changes nothing, so the profiles survive while the user clears the field to type a new
// number.
void CMcrProfilesPage::ComponentsChanged()
{
    TakeControls();
    const std::string s = m_sComponents;
    if (s.find_first_not_of(' ') == std::string::npos)
        return;
    m_sProfileField = s == "1" ? std::string("1") : "1-" + s;
    Controls().SetText(0, IDC_MCR_PROFILES, m_sProfileField);
    // The profiles offered are those of the model of that many components.
    const int32_t n = LeadingNumber(s);
    auto* pMcr = dynamic_cast<CResMCRData*>(m_pResData);
    // Past this point a model is looked up, so the number must lie within the limits. Otherwise
    // m_ProfileSet stays that of the last model found, although the profile text has already
    // followed the typing.
    if (!pMcr || n < m_nFirstPC || n > m_nLastPC)
        return;
    // The info object is held here while its matrix is read; only the width is kept after the
    // return.
    const std::unique_ptr<CMatrixInfo> info = pMcr->GetCompMatrixInfo(n, kConcMatrix);
    if (!VCHECK_EXPR(info != nullptr, "pMatrixInfo", "CSelMcrOviewPlot::ReInit - null CMatrixInfo") ||
        !VCHECK_EXPR(info->GetMatrixPtr() != nullptr, "pMatrix", "CSelMcrOviewPlot::ReInit - null CMatrix"))
        return;
    m_nNumProfiles = info->GetMatrix().GetWidth();
    m_ProfileSet = m_nNumProfiles >= 1 ? CSet(m_nFirstProfile, m_nNumProfiles) : CSet();
}

int CMcrProfilesPage::PerformCheck(int32_t nId)
{
    if (nId == IDC_MCR_PROFILES) {
        // Returns 1 when the text fits m_ProfileSet; otherwise the focus goes back to the field
        // and 0 reports the refusal.
        if (ValidateSetEdit(nId, m_ProfileSet))
            return 1;
        Focus(nId);
        return 0;
    }
    return CMcrPageBase::PerformCheck(nId);
}

std::string CMcrProfilesPage::ProfilesFromZero(const CSet& chosen)
{
    if (chosen.IsEmpty())
        return {};
    const int32_t nMin = chosen.GetMin(), nMax = chosen.GetMax();
    // A set without gaps has as many members as its span: 2, 3, 4 spans 4 - 2 + 1 = 3 and gives
    // "1-3", while a lone 3 gives "2-2". For 1 and 3 the span is 3 but the size 2, so the loop
    // below builds the set 0 and 2. The empty set has returned earlier, as it has no minimum or
    // maximum.
    if (nMax - nMin + 1 == chosen.GetSize())
        return NumText(nMin - 1) + "-" + NumText(nMax - 1);
    CSet out;
    for (SETPOS pos = chosen.GetHeadPosition(); !pos.IsNull();)
        out.Add(chosen.GetNext(pos) - 1);
    return out.GetIntervalString(-1);
}

bool CMcrProfilesPage::OnPageOK()
{
    // The profiles are checked as when the field is left: a text that names none or others stays.
    if (!ValidateSetEdit(IDC_MCR_PROFILES, m_ProfileSet)) {
        Focus(IDC_MCR_PROFILES);
        return false;
    }
    if (!SomeChosen(m_sProfileField, "profile", IDC_MCR_PROFILES))
        return false;
    // The field counts from 1 and the record from 0, so "1-4" becomes "0-3" in m_sProfiles, which
    // TakeOver passes on.
    m_sProfiles = ProfilesFromZero(CSet(m_sProfileField));
    m_sProfileField = m_sProfiles;
    Controls().SetText(0, IDC_MCR_PROFILES, m_sProfileField);
    return true;
}

// ---- residuals ----------------------------------------------------------------------------------

CMcrFittingPage::CMcrFittingPage(bool bPca)
    : CMcrPageBase(bPca ? 14074 : 14073, bPca ? "PCA Fitting" : "MCR Fitting"), m_bPca(bPca)
{}

void CMcrFittingPage::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                                 int32_t nLayout1V, int32_t nLayoutMat)
{
    CMcrPageBase::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const auto* r = dynamic_cast<const CSelMcrOviewPlot*>(pRecord);
    if (!r)
        return;
    m_bVarResid = r->GetVarResid();
    m_bSamResid = r->GetSamResid();
    m_bTotResid = r->GetTotResid();
    // One kind: the radio buttons show one of them.
    if (m_bVarResid + m_bSamResid + m_bTotResid != 1) {
        // m_bSamResid wins when it is set or when no flag is; otherwise m_bVarResid wins over
        // m_bTotResid. For example, m_bVarResid and m_bTotResid both set leaves only m_bVarResid.
        // The order of the three lines matters, since each later one reads the flags already
        // settled.
        m_bSamResid = m_bVarResid + m_bSamResid + m_bTotResid == 0 || m_bSamResid;
        m_bVarResid = m_bVarResid && !m_bSamResid;
        m_bTotResid = !m_bVarResid && !m_bSamResid;
    }
}

void CMcrFittingPage::TakeOver(IPlotSelRecord& record)
{
    auto* r = RecordAs<CSelMcrOviewPlot>(record, "CSelMcrOviewPlot::SetPlotSel");
    if (!r)
        return;
    if (m_bPca)
        r->SetPlotSel(SMcrPcaFitting{Outcome(), m_sComponents, m_bVarResid, m_bSamResid, m_bTotResid});
    else
        r->SetPlotSel(SMcrFitting{Outcome(), m_sComponents, m_bVarResid, m_bSamResid, m_bTotResid});
}

void CMcrFittingPage::CreateControls()
{
    CMcrPageBase::CreateControls();
    for (int32_t id : {IDC_MCR_VARRESID, IDC_MCR_SAMRESID, IDC_MCR_TOTRESID})
        Make(id);
}

void CMcrFittingPage::ExchangeData(bool bSave)
{
    CMcrPageBase::ExchangeData(bSave);
    CControlSupport& c = Controls();
    if (bSave) {
        m_bVarResid = c.GetCheck(0, IDC_MCR_VARRESID) != 0;
        m_bSamResid = c.GetCheck(0, IDC_MCR_SAMRESID) != 0;
        m_bTotResid = c.GetCheck(0, IDC_MCR_TOTRESID) != 0;
        return;
    }
    c.SetCheck(0, IDC_MCR_VARRESID, m_bVarResid ? 1 : 0);
    c.SetCheck(0, IDC_MCR_SAMRESID, m_bSamResid ? 1 : 0);
    c.SetCheck(0, IDC_MCR_TOTRESID, m_bTotResid ? 1 : 0);
}

// Uses the same condition as ChecksComponents; the two must change together, or OK would check a
// field the user cannot edit.
void CMcrFittingPage::ComponentsState()
{
    Controls().Enable(0, IDC_MCR_COMPONENTS, !m_bTotResid);
}

void CMcrFittingPage::OnInitDialog()
{
    CMcrPageBase::OnInitDialog();
    // The components field follows the kind from the start: total residuals take every number.
    ComponentsState();
}

void CMcrFittingPage::OnCommand(int32_t nId)
{
    if (nId != IDC_MCR_VARRESID && nId != IDC_MCR_SAMRESID && nId != IDC_MCR_TOTRESID)
        return;
    // The flags must be read from the buttons first, because ComponentsState looks at m_bTotResid
    // and not at the control.
    TakeControls();
    ComponentsState();
}

// Adds no refusal of its own; it only brings the three kind flags up to date for TakeOver.
bool CMcrFittingPage::OnPageOK()
{
    TakeControls();
    return true;
}
