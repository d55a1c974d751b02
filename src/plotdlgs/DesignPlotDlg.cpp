/*
 * Carries the design plot's choices from the plot record to the controls and back. Initialize
 * copies them into m_anChoice, whose slots are the response counted from 0, three design variables
 * counted from 1 (0 for none), means 0 or runs 1, and the decimals. ExchangeData and ReadControls
 * move them between that array and the controls, and TakeOver hands the array to the record.
 * m_ResponseAxes remembers the axes per response, so a change of response must store the old axes
 * before it loads the new ones.
 */
#include "plotdlgs/DesignPlotDlg.h"

#include "base/Assert.h"
#include "numeric/Text.h"
#include "platform/UserHooks.h"
#include "plotselect/SelDesigned.h"
#include "plotselect/SelPreDefPlot.h"
#include "plotting/PlotTypes.h"
#include "store/SubOpt.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int32_t kAxisIds[3] = {IDC_DP_XAXIS, IDC_DP_YAXIS, IDC_DP_ZAXIS};

} // namespace

CDesignPlotDlg::CDesignPlotDlg() : CPlotPageModel(14002, "Plot Dialog Base") {}

void CDesignPlotDlg::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                                int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const auto* r = RecordAs<CSelDesignPlot>(pRecord, "CDesignPlotDlg::Initialize");
    if (!r)
        return;
    m_anChoice = r->GetDialog().anChoice;
    m_YNames = r->m_lYVarNames;
    m_XNames = r->m_lXVarNames;
    m_Candidates = r->AxisCandidates();
    const int32_t nY = r->m_nLastYVar - r->m_nFirstYVar + 1;
    // One entry per response, indexed from 0: variables 3 to 5 give three entries. The current
    // response takes its axes from the choices, the others ask the record.
    m_ResponseAxes.clear();
    for (int32_t y = 0; y < nY; ++y)
        m_ResponseAxes.push_back(y == m_anChoice[0]
                                     ? std::array<int32_t, 3>{m_anChoice[1], m_anChoice[2], m_anChoice[3]}
                                     : r->AxesOf(y, {0, 0, 0}));
}

void CDesignPlotDlg::TakeOver(IPlotSelRecord& record)
{
    if (auto* r = RecordAs<CSelDesignPlot>(record, "CSelDesignPlot::SetPlotSel"))
        r->SetPlotSel(SDesignPlotDlg{Outcome(), m_anChoice});
}

void CDesignPlotDlg::InitSelTable()
{
    m_plotUtil.AddSelItem(1, PV_SINGLE, pidDesignPlot, 0, 0, 0);
}

void CDesignPlotDlg::MapSelToPlot()
{
    m_plotUtil.SetPlotsFromSelTable(1);
}

void CDesignPlotDlg::CreateControls()
{
    for (int32_t id :
         {IDC_DP_RESPONSE_BOX, IDC_DP_RESPONSE, IDC_DP_AXES_BOX, IDC_DP_XAXIS, IDC_DP_YAXIS, IDC_DP_ZAXIS,
          IDC_DP_SHOW_BOX, IDC_DP_MEANS, IDC_DP_RUNS, IDC_DP_DECIMALS_LABEL, IDC_DP_DECIMALS})
        Make(id);
    Controls().SetRange(0, IDC_DP_DECIMALS, 0, 6);
}

void CDesignPlotDlg::FillAxes()
{
    CControlSupport& c = Controls();
    for (size_t k = 0; k < 3; ++k) {
        const int32_t id = kAxisIds[k];
        c.ResetContent(0, id);
        // The item data is the variable number, which counts from 1, so variable 3 shows
        // m_XNames[2]; a number without a name shows as digits.
        for (int32_t v : m_Candidates)
            c.AddItem(0, id, v >= 1 && size_t(v) <= m_XNames.size() ? m_XNames[size_t(v - 1)] : NumText(v),
                      v);
    }
    // With two design variables the third axis is none: the plot is the square of the two.
    if (m_Candidates.size() < 3)
        c.AddItem(0, IDC_DP_ZAXIS, "(none)", 0);
}

// With bResponse false the response slot keeps the response being left, although the list already
// shows the new one, so the axes are stored under the old one at the end. A list without a
// selection or unreadable decimals leave the choice as it was; decimals of 9 become 6.
void CDesignPlotDlg::ReadControls(bool bResponse)
{
    CControlSupport& c = Controls();
    int32_t n = 0;
    if (bResponse && c.GetCurSelData(0, IDC_DP_RESPONSE, n))
        m_anChoice[0] = n;
    for (size_t k = 0; k < 3; ++k)
        if (c.GetCurSelData(0, kAxisIds[k], n))
            m_anChoice[k + 1] = n;
    m_anChoice[4] = c.GetCheck(0, IDC_DP_RUNS) ? 1 : 0;
    int32_t d = 0;
    if (ReadWholeNumber32(c.GetText(0, IDC_DP_DECIMALS), d))
        m_anChoice[5] = std::clamp(d, 0, 6);
    if (m_anChoice[0] >= 0 && size_t(m_anChoice[0]) < m_ResponseAxes.size())
        m_ResponseAxes[size_t(m_anChoice[0])] = {m_anChoice[1], m_anChoice[2], m_anChoice[3]};
}

void CDesignPlotDlg::ExchangeData(bool bSave)
{
    CControlSupport& c = Controls();
    if (bSave) {
        ReadControls(true);
        return;
    }
    // A response missing from the list falls back to the first row; an axis missing from its list
    // shows no selection.
    if (!c.SelectByData(0, IDC_DP_RESPONSE, m_anChoice[0]) && c.GetItemCount(0, IDC_DP_RESPONSE) > 0)
        c.SetCurSel(0, IDC_DP_RESPONSE, 0);
    for (size_t k = 0; k < 3; ++k)
        if (!c.SelectByData(0, kAxisIds[k], m_anChoice[k + 1]))
            c.SetCurSel(0, kAxisIds[k], -1);
    c.SetCheck(0, IDC_DP_MEANS, m_anChoice[4] == 0 ? 1 : 0);
    c.SetCheck(0, IDC_DP_RUNS, m_anChoice[4] == 1 ? 1 : 0);
    c.SetText(0, IDC_DP_DECIMALS, NumText(m_anChoice[5]));
    // The decimals are those of the means.
    c.Enable(0, IDC_DP_DECIMALS, m_anChoice[4] == 0);
    c.Enable(0, IDC_DP_DECIMALS_LABEL, m_anChoice[4] == 0);
}

void CDesignPlotDlg::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    CControlSupport& c = Controls();
    c.ResetContent(0, IDC_DP_RESPONSE);
    for (size_t y = 0; y < m_YNames.size(); ++y)
        c.AddItem(0, IDC_DP_RESPONSE, m_YNames[y], int32_t(y));
    FillAxes();
    ShowMembers();
    InitSelTable();
    MapSelToPlot();
    RedrawPreview();
}

void CDesignPlotDlg::OnCommand(int32_t nId)
{
    if (nId == IDC_DP_RESPONSE) {
        // The choices so far stay with the response left; the axes shown become the new one's.
        int32_t n = 0;
        if (Controls().GetCurSelData(0, IDC_DP_RESPONSE, n) && n >= 0 && size_t(n) < m_ResponseAxes.size()) {
            // The order matters: going from response 0 on axes 1, 2, 3 to response 1 with 2, 3, 4
            // stored, this saves {1, 2, 3} in entry 0, and only then do the slots take 1 and {2,
            // 3, 4}.
            ReadControls(false);
            m_anChoice[0] = n;
            const std::array<int32_t, 3>& a = m_ResponseAxes[size_t(n)];
            std::copy(a.begin(), a.end(), m_anChoice.begin() + 1);
            ShowMembers();
        }
        return;
    }
    if (nId == IDC_DP_MEANS || nId == IDC_DP_RUNS) {
        TakeControls();
        ShowMembers();
    }
}

int CDesignPlotDlg::PerformCheck(int32_t nId)
{
    // Returns 1 to accept and 0 to refuse; an id other than the decimals is reported but accepted.
    if (nId != IDC_DP_DECIMALS) {
        VCHECK_EXPR(false, "nId", ("CDesignPlotDlg::OnPerformAction(" + NumText(nId) + ")").c_str());
        return 1;
    }
    if (ValidateNum(nId))
        return 1;
    Focus(nId);
    return 0;
}

bool CDesignPlotDlg::OnOK()
{
    m_nRequestId = 0;
    // The decimals are disabled while the corners show runs, so their text cannot block OK then.
    if (Controls().IsEnabled(0, IDC_DP_DECIMALS) && !ValidateNum(IDC_DP_DECIMALS)) {
        Focus(IDC_DP_DECIMALS);
        return false;
    }
    TakeControls();
    if (m_Candidates.size() < 2) {
        plat::Hooks().MessageBox(kDesignPlotNoAxesText, plat::MB_OK | plat::MB_ICONEXCLAMATION, 0);
        return false;
    }
    // Each axis a variable of its own; the third may be none only for a design of two.
    for (size_t k = 0; k < 3; ++k) {
        const int32_t v = m_anChoice[k + 1];
        const auto first = m_anChoice.begin() + 1;
        // Looks only at the axes before this one: {2, 5, 2} fails at k = 2 and the focus goes to
        // the Z axis. Zero is left to bNone, which accepts it only on the third axis with fewer
        // than three candidates.
        const bool bSame = v != 0 && std::find(first, first + long(k), v) != first + long(k);
        const bool bNone = v == 0 && !(k == 2 && m_Candidates.size() < 3);
        if (bSame || bNone) {
            plat::Hooks().MessageBox(kDesignPlotSameAxesText, plat::MB_OK | plat::MB_ICONEXCLAMATION, 0);
            Focus(kAxisIds[k]);
            return false;
        }
    }
    MapSelToPlot();
    return Confirm();
}
