/*
 * Turns a plot selection record into dialog state and back for two outlier dialogs. Initialize
 * copies the record's values into members, OnInitDialog sets up the controls and the preview, OnOK
 * checks the edits, and TakeOver hands the result to the record. Values live both in members and
 * in controls, so TakeControls has to run before code reads a member the user may have changed.
 * InitSelTable must fill the selection table before MapSelToPlot looks up a row by its key.
 */
#include "plotdlgs/RegOutlierDlgs.h"

#include "platform/UserHooks.h"
#include "plotdlgs/PageOptions.h"
#include "plotselect/SelDesigned.h"
#include "plotselect/SelOverviews.h"
#include "plotting/ResDepOpt.h"
#include "store/SubOpt.h"

#include <algorithm>

namespace {

/// The members of a set text in ascending order; none for a text that is no set.
std::vector<int32_t> Members(const std::string& s)
{
    // An invalid text yields an empty vector, so Initialize then keeps its default edit values.
    std::vector<int32_t> out;
    if (!CSet::IsValid(std::string_view(s)))
        return out;
    const CSet set(s);
    SETPOS pos = set.GetHeadPosition();
    for (int32_t i = 0; i < set.GetSize(); ++i)
        out.push_back(set.GetNext(pos));
    return out;
}

// The order of the edits is not kept: 3 and 1 are stored as one set, and Members later returns
// them as 1 and 3.
std::string IntervalOf(const std::vector<int32_t>& numbers)
{
    CSet set;
    for (int32_t n : numbers)
        set.Add(n);
    return set.GetIntervalString(-1);
}

} // namespace

// ---- X-Y Relation Outliers ----------------------------------------------------------------------

CRegOutDialog::CRegOutDialog() : CPlotPageModel(14024, "X-Y Relation Outliers") {}

void CRegOutDialog::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                               int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    // If the record is not of the expected type, the members keep their defaults, including plot
    // kind -1, which MapSelToPlot and OnOK report through VCHECK_EXPR.
    const auto* r = RecordAs<CSelRegOutPlot>(pRecord, "CRegOutDialog::Initialize");
    if (!r)
        return;
    m_nPlotKind = r->m_nPlotKind;
    m_sComponents = r->m_sPCs;
    m_nFirstPC = r->m_nFirstPC;
    m_nLastPC = r->m_nLastPC;
    m_nOptimalPC = r->m_nOptimalPC;
    m_sSuggested = SuggestedPCsText(m_nOptimalPC);
    // Defaults are consecutive numbers, so a first component of 1 gives 1, 2, 3, 4. They can run
    // past m_nLastPC, but only in edits that the kind chosen below leaves disabled.
    for (size_t i = 0; i < 4; ++i)
        m_asEdit[i] = NumText(m_nFirstPC + static_cast<int32_t>(i));
    // The window-free use plots what the record holds: its components fill the edits.
    const std::vector<int32_t> m = Members(m_sComponents);
    // The third and fourth edits are filled only from a set of at least four. With a first
    // component of 1, members 2, 5 and 7 give the edits 2, 5, 3, 4.
    for (size_t i = 0; i < m.size() && i < 4; ++i)
        if (i < 2 || m.size() >= 4)
            m_asEdit[i] = NumText(m[i]);
    // The kind must not need more components than exist. With three components a stored Quadruple
    // becomes Single, not Double, because the second test only concerns kind 1.
    const int32_t n = m_nLastPC - m_nFirstPC + 1;
    if (n < 4 && m_nPlotKind == 2)
        m_nPlotKind = 0;
    if (n < 2 && m_nPlotKind == 1)
        m_nPlotKind = 0;
}

void CRegOutDialog::TakeOver(IPlotSelRecord& record)
{
    // m_sComponents is still the record's own text until OnOK succeeds, since ExchangeData does
    // not touch it and only OnOK builds it from the edits.
    if (auto* r = RecordAs<CSelRegOutPlot>(record, "CSelRegOutPlot::SetPlotSel"))
        r->SetPlotSel(SRegOutDlg{Outcome(), m_nPlotKind, m_sComponents});
}

void CRegOutDialog::InitSelTable()
{
    // The first number of each row is the key that MapSelToPlot computes, so the two must change
    // together.
    AddSelRows({{1, PV_SINGLE, 43, 0, 0, 0}, {2, PV_DOUBLE, 43, 43, 0, 0}, {4, PV_QUAD, 43, 43, 43, 43}});
}

void CRegOutDialog::MapSelToPlot()
{
    // Kinds 0, 1 and 2 give the keys 1, 2 and 4. Any other kind is reported and leaves key 0, for
    // which the table has no row.
    int32_t nKey = 0;
    if (m_nPlotKind >= 0 && m_nPlotKind <= 2)
        nKey = 1 << m_nPlotKind;
    else
        VCHECK_EXPR(false, "FALSE", "CRegOutDialog::MapSelToPlots");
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
    Exchange(bSave, {Label(PLOT_IDC_SUGGESTED, m_sSuggested),
                     Radio({IDC_RO_SINGLE, IDC_RO_DOUBLE, IDC_RO_QUAD}, m_nPlotKind),
                     Text(kRegOutEditIds[0], m_asEdit[0]), Text(kRegOutEditIds[1], m_asEdit[1]),
                     Text(kRegOutEditIds[2], m_asEdit[2]), Text(kRegOutEditIds[3], m_asEdit[3])});
}

void CRegOutDialog::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    for (int32_t id : kRegOutEditIds)
        Controls().SetRange(0, id, m_nFirstPC, m_nLastPC);
    const int32_t n = m_nLastPC - m_nFirstPC + 1;
    // These limits match the ones Initialize uses to lower the kind, so a disabled button is not
    // the selected one after loading.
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
    // OnOK derives the same count of 1, 2 or 4, so that exactly the enabled edits are checked.
    // Change both places together.
    const int32_t nEnabled = m_nPlotKind == 2 ? 4 : (m_nPlotKind == 1 ? 2 : 1);
    for (int32_t i = 0; i < 4; ++i)
        Controls().Enable(0, kRegOutEditIds[static_cast<size_t>(i)], i < nEnabled);
    MapSelToPlot();
    RedrawPreview();
}

void CRegOutDialog::OnCommand(int32_t nId)
{
    if (nId == IDC_RO_SINGLE || nId == IDC_RO_DOUBLE || nId == IDC_RO_QUAD) {
        // The new kind has to reach m_nPlotKind first, because ApplyKind reads only the member.
        TakeControls();
        ApplyKind();
    }
}

int CRegOutDialog::PerformCheck(int32_t nId)
{
    if (std::find(kRegOutEditIds.begin(), kRegOutEditIds.end(), nId) == kRegOutEditIds.end())
        return UnknownControl("CRegOutDialog", nId);
    return CheckNum(nId);
}

bool CRegOutDialog::OnOK()
{
    m_nRequestId = 0;
    TakeControls();
    if (m_nPlotKind < 0 || m_nPlotKind > 2) {
        VCHECK_EXPR(false, "FALSE", "CRegOutDialog::OnOK");
        return false;
    }
    const size_t nEdits = m_nPlotKind == 2 ? 4 : (m_nPlotKind == 1 ? 2 : 1);
    std::vector<int32_t> v;
    // Disabled edits are skipped, so a leftover or out-of-range number in them cannot block OK.
    // The first edit that fails its check ends the attempt.
    for (size_t i = 0; i < nEdits; ++i) {
        if (!CheckNum(kRegOutEditIds[i]))
            return false;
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
        // Each flag compares an edit with those before it, and the focus goes to the last one that
        // repeats a number. For 1, 2, 1, 2 that is the fourth edit; for 1, 1, 2, 3 it is the
        // second.
        const bool b4 = v[3] == v[0] || v[3] == v[1] || v[3] == v[2];
        const bool b3 = v[2] == v[0] || v[2] == v[1];
        if (b4 || b3 || v[1] == v[0]) {
            plat::Hooks().MessageBox("Four distinct components must be selected.",
                                     plat::MB_OK | plat::MB_ICONINFORMATION, 0);
            Focus(kRegOutEditIds[b4 ? 3 : (b3 ? 2 : 1)]);
            return false;
        }
    }
    // Written only after all checks have passed, so a refused OK leaves the earlier component text
    // in place.
    m_sComponents = IntervalOf(v);
    MapSelToPlot();
    return Confirm();
}

// ---- Sample Outliers ----------------------------------------------------------------------------

CSampOutDlg::CSampOutDlg() : CPlotPageModel(14029, "Sample Outliers") {}

void CSampOutDlg::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                             int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const auto* r = RecordAs<CSelSampOutPlot>(pRecord, "CSampOutDlg::Initialize");
    if (!r)
        return;
    m_nFirstPC = r->GetFirstPC();
    m_nLastPC = r->GetLastPC();
    m_nOptimalPC = r->GetSuggestedPC();
    m_PCSet = r->GetPCSet();
    m_sSuggested = SuggestedPCsText(m_nOptimalPC);
    m_bHasY = r->GetHasY();
    m_sVector1 = r->GetScoresPC1();
    m_sVector2 = r->GetScoresPC2();
    // This value comes from dep and not from the record. SetResDepOpt writes it back to a
    // CResDepOpt, while TakeOver also passes it to the record.
    m_sInfluence = dep.GetComponents();
    CPlotUtil::FirstInRange(m_sInfluence, 1);
}

void CSampOutDlg::TakeOver(IPlotSelRecord& record)
{
    if (auto* r = RecordAs<CSelSampOutPlot>(record, "CSelSampOutPlot::SetPlotSel"))
        r->SetPlotSel(SSampOutDlg{Outcome(), m_sVector1, m_sVector2, m_sInfluence});
}

void CSampOutDlg::SetSubOpt(CSubOpt& opt)
{
    CPlotUtil::SetSubOptCalVal(opt, true, true);
    CPlotUtil::SetSubOptXY(opt, true, m_bHasY);
}

void CSampOutDlg::SetResDepOpt(CResDepOpt& dep)
{
    dep.m_sComponents = m_sInfluence;
}

void CSampOutDlg::InitSelTable()
{
    // Row 0 is for results with Y and row 1 for those without. Row 1 has another second plot and a
    // zero in the last slot, as the Single row of the other dialog has in its unused slots.
    AddSelRows({{0, PV_QUAD, 2, 24, 25, 26}, {1, PV_QUAD, 2, 22, 25, 0}});
}

void CSampOutDlg::MapSelToPlot()
{
    // The key runs against the flag: true selects row 0, false row 1.
    m_plotUtil.SetPlotsFromSelTable(m_bHasY ? 0 : 1);
}

void CSampOutDlg::CreateControls()
{
    for (int32_t id : {PLOT_IDC_SUGGESTED, IDC_SO_VEC1, IDC_SO_VEC2, IDC_SO_INFLUENCE, IDC_SO_YRESID_LABEL})
        Make(id);
}

void CSampOutDlg::ExchangeData(bool bSave)
{
    Exchange(bSave, {Label(PLOT_IDC_SUGGESTED, m_sSuggested), Text(IDC_SO_VEC1, m_sVector1),
                     Text(IDC_SO_VEC2, m_sVector2), Text(IDC_SO_INFLUENCE, m_sInfluence)});
}

void CSampOutDlg::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    for (int32_t id : {IDC_SO_VEC1, IDC_SO_VEC2, IDC_SO_INFLUENCE})
        Controls().SetRange(0, id, m_nFirstPC, m_nLastPC);
    InitSelTable();
    MapSelToPlot();
    // Without Y the table row has no fourth plot, so its label is hidden too.
    if (!m_bHasY)
        Controls().Show(0, IDC_SO_YRESID_LABEL, false);
}

int CSampOutDlg::PerformCheck(int32_t nId)
{
    if (nId != IDC_SO_VEC1 && nId != IDC_SO_VEC2 && nId != IDC_SO_INFLUENCE)
        return UnknownControl("CSampOutDlg", nId);
    return CheckNum(nId);
}

bool CSampOutDlg::OnOK()
{
    m_nRequestId = 0;
    TakeControls();
    // All three numbers are checked on their own; the two vectors are not compared with each other
    // here.
    if (!NumsValid({IDC_SO_VEC1, IDC_SO_VEC2, IDC_SO_INFLUENCE}))
        return false;
    TakeControls();
    return Confirm();
}
