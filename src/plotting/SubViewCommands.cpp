// Which commands a pane allows, and its small queries about plots and layouts.

#include "base/Assert.h"
#include "base/Codes.h"
#include "plotting/DocData.h"
#include "plotting/Plot.h"
#include "plotting/PlotVector.h"
#include "plotting/SubView.h"
#include "results/ResData.h"
#include "results/ResPxxData.h"

#include <algorithm>

namespace {

// Covers PCA as well as the regression methods; IsPcrPls below is the same test without PCA.
// Commands that also make sense without a Y side use this one.
bool IsPcaPcrPls(int32_t ftc)
{
    return ftc == FTC_RES_PCA || ftc == FTC_RES_PCR || ftc == FTC_RES_PLS1 || ftc == FTC_RES_PLS2;
}

// Regression results alone. Marking significant variables and the jackknife limits depend on this
// test, so a PCA result is refused there even when its model carries uncertainty data.
bool IsPcrPls(int32_t ftc)
{
    return ftc == FTC_RES_PCR || ftc == FTC_RES_PLS1 || ftc == FTC_RES_PLS2;
}

/// The result's model carries uncertainty-test data.
bool HasUncertaintyData(const CDocData* pDocData)
{
    // The cast gives null both when there is no result and when the result is of another class, so
    // either case ends as false and GetModel() is reached only on a CResPxxData.
    const auto* pRes = pDocData ? dynamic_cast<const CResPxxData*>(pDocData->ResData()) : nullptr;
    return pRes && pRes->GetModel().GetUseJackKnife() != 0;
}

} // namespace

// Not const, because a query can write: the zoom cases and the test-sample case store their answer
// in m_AllowedCommands. Most other cases combine the stored permission with the current graphic
// state. A command without a case fails the check and is refused.
bool CSubView::IsAllowed(int32_t nCmd)
{
    const bool bGraphic = m_State.m_bGraphic;
    auto perm = [this](int32_t c) { return m_AllowedCommands.Has(c); };
    switch (nCmd) {
    case CMD_VIEW_GRAPHIC:
    case CMD_VIEW_NUMERIC:
        return perm(nCmd);
    case CMD_RESERVED_3:
    case CMD_ROTATE:
    case CMD_VIEWPOINT_CHANGE:
    case CMD_VIEWPOINT_RESET:
    case CMD_RESERVED_11:
    case CMD_SELECT_BARS:
    case CMD_RESERVED_13:
    case CMD_PROJECTED:
    case CMD_DRAW:
    case CMD_SCALE_EXACT_MINMAX:
    case CMD_SCALE_EXACT_FRAME:
    case CMD_SOURCE_CAL:
    case CMD_SOURCE_VAL:
    case CMD_SOURCE_EXPL_VAR:
    case CMD_SOURCE_RES_VAR:
    case CMD_SOURCE_YRES:
    case CMD_SOURCE_STUD_RES:
    case CMD_RESERVED_40:
    case CMD_SOURCE_XY_TOGETHER:
        return perm(nCmd) && bGraphic;
    case CMD_SCALE_MINMAX:
    case CMD_SCALE_FRAME:
        // Plot 53 refuses both scale commands whatever the stored permission says; the check
        // records that such a plot is expected to be a matrix plot.
        if (m_State.m_ePlotID == 53) {
            VCHECK_EXPR(m_nCurPlotType == PT_MAT, "m_nCurPlotType == PT_MAT",
                        nCmd == CMD_SCALE_MINMAX ? "CSubView::IsAllowed 1" : "CSubView::IsAllowed 2");
            return false;
        }
        return perm(nCmd) && bGraphic;
    case CMD_ZOOM_IN:
    case CMD_ZOOM_OUT: {
        // Zooming ignores the stored permission. The answer is worked out afresh and then written
        // back, so that code reading m_AllowedCommands directly sees the same result.
        const bool b = nCmd == CMD_ZOOM_IN ? CanZoomIn() : CanZoomOut();
        m_AllowedCommands.Set(nCmd, b ? 1 : 0);
        return b;
    }
    case CMD_MARK:
    case CMD_MARK_OUTLIERS: {
        // Both mark commands share the permission CMDBASE_MARK; their own codes are not looked up.
        if (!perm(CMDBASE_MARK) || !IsResultDoc())
            return false;
        // A three-way PLS result can be marked without any sample or variable plot if its variant
        // is nonzero, but plot 32 is refused even when such plots exist.
        if (ResultFTC() == FTC_RES_3DPLS)
            return (HasSamplePlot() || HasVarPlot() || m_State.m_nPlotIDVariant != 0) &&
                   m_State.m_ePlotID != 32;
        return HasSamplePlot() || HasVarPlot();
    }
    case CMD_MARK_TEST_SAMPLES:
        if (!perm(CMDBASE_MARK_TEST) || !IsResultDoc())
            return false;
        // m_pDocData is used without a null test, so the IsResultDoc() test above has to stay
        // first. Any validation kind other than 2 clears the permission, and later calls then stop
        // at that first test until the permission is set again.
        if (m_pDocData->m_nValidation == 2)
            return HasSamplePlot();
        m_AllowedCommands.Set(CMDBASE_MARK_TEST, 0);
        return false;
    case CMD_MARK_EVENLY:
        return AllowMarkSamplesAdvanced();
    case CMD_MARK_SIGN_VARS:
        return AllowMarkSignVars();
    case CMD_SOURCE_XVAR:
    case CMD_SOURCE_YVAR:
        if (ResultFTC() == FTC_RES_3DPLS && (m_State.m_ePlotID == 18 || m_State.m_ePlotID == 19))
            return false;
        return perm(nCmd) && bGraphic;
    default:
        VCHECK_EXPR(false, "FALSE", "CSubView::IsAllowed 3");
        return false;
    }
}

bool CSubView::IsIncludedMenu(int32_t nGroup) const
{
    // The range test relies on the four source groups having consecutive codes, as do GetMenuSetup
    // and SetMenuSetup, which reach them as MENU_SOURCE_XY + 0 to + 3.
    if (nGroup < MENU_SOURCE_XY || nGroup > MENU_SOURCE_RESIDUALS) {
        VCHECK_EXPR(false, "FALSE", "CSubView::IsIncludedMenu");
        return false;
    }
    return m_AllowedCommands.Has(nGroup);
}

SPaneMenuSetup CSubView::GetMenuSetup() const
{
    SPaneMenuSetup s;
    for (int32_t g = 0; g < 4; ++g)
        s.m_abIncluded[static_cast<size_t>(g)] = m_AllowedCommands.Has(MENU_SOURCE_XY + g);
    return s;
}

void CSubView::SetMenuSetup(const SPaneMenuSetup& setup)
{
    for (int32_t g = 0; g < 4; ++g)
        m_AllowedCommands.Set(MENU_SOURCE_XY + g, setup.m_abIncluded[static_cast<size_t>(g)] ? 1 : 0);
}

// Position is the contract: a[0] sets CMD_SOURCE_XVAR, a[10] sets MENU_SOURCE_XY. The order must
// stay identical to the one in GetSourceCommands, or an array read there and restored here would
// put values on the wrong commands.
void CSubView::SetSourceCommands(const std::array<int32_t, 14>& a)
{
    static constexpr std::array<int32_t, 14> kOrder{
        CMD_SOURCE_XVAR,      CMD_SOURCE_YVAR,      CMD_SOURCE_XY_TOGETHER, CMD_SOURCE_CAL,
        CMD_SOURCE_VAL,       CMD_RESERVED_40,      CMD_SOURCE_RES_VAR,     CMD_SOURCE_EXPL_VAR,
        CMD_SOURCE_YRES,      CMD_SOURCE_STUD_RES,  MENU_SOURCE_XY,         MENU_SOURCE_CALVAL,
        MENU_SOURCE_VARIANCE, MENU_SOURCE_RESIDUALS};
    for (size_t i = 0; i < kOrder.size(); ++i)
        m_AllowedCommands.Set(kOrder[i], a[i]);
}

std::array<int32_t, 14> CSubView::GetSourceCommands() const
{
    static constexpr std::array<int32_t, 14> kOrder{
        CMD_SOURCE_XVAR,      CMD_SOURCE_YVAR,      CMD_SOURCE_XY_TOGETHER, CMD_SOURCE_CAL,
        CMD_SOURCE_VAL,       CMD_RESERVED_40,      CMD_SOURCE_RES_VAR,     CMD_SOURCE_EXPL_VAR,
        CMD_SOURCE_YRES,      CMD_SOURCE_STUD_RES,  MENU_SOURCE_XY,         MENU_SOURCE_CALVAL,
        MENU_SOURCE_VARIANCE, MENU_SOURCE_RESIDUALS};
    std::array<int32_t, 14> a{};
    // Reads the stored number with Get rather than the yes/no answer of Has, so SetSourceCommands
    // can put back the same value.
    for (size_t i = 0; i < kOrder.size(); ++i)
        a[i] = m_AllowedCommands.Get(kOrder[i]);
    return a;
}

bool CSubView::BothRepresentationsAllowed()
{
    return IsAllowed(CMD_VIEW_GRAPHIC) && IsAllowed(CMD_VIEW_NUMERIC);
}

// On refusal the current representation stays as it was. On success only the flag changes; nothing
// is rebuilt here.
bool CSubView::ShowGraphic()
{
    if (!IsAllowed(CMD_VIEW_GRAPHIC))
        return false;
    m_State.m_bGraphic = true;
    return true;
}

bool CSubView::ShowNumeric()
{
    if (!IsAllowed(CMD_VIEW_NUMERIC))
        return false;
    m_State.m_bGraphic = false;
    return true;
}

bool CSubView::AllowMarkSamplesAdvanced() const
{
    if (!IsResultDoc())
        return false;
    return m_AllowedCommands.Has(CMDBASE_MARK_EVENLY) && HasSamplePlot() && IsPcaPcrPls(ResultFTC());
}

bool CSubView::AllowMarkSignVars() const
{
    if (!IsResultDoc())
        return false;
    return m_AllowedCommands.Has(CMDBASE_MARK_SIGN) && HasXVarPlot() && IsPcrPls(ResultFTC()) &&
           HasUncertaintyData(m_pDocData);
}

bool CSubView::AllowJackKnifeSegments() const
{
    // The segments and the correlation loadings exclude each other: this refuses while the
    // loadings overlay is shown, and AllowCorrelationLoadings refuses while the segments are
    // shown.
    if (!IsResultDoc() || m_State.m_bShowCorrLoadings)
        return false;
    const int32_t id = m_State.m_ePlotID;
    if (!(id == 2 || id == 6 || id == 7 || id == 8 || id == 71 || id == 72))
        return false;
    if (!IsPcaPcrPls(ResultFTC()) || !HasUncertaintyData(m_pDocData))
        return false;
    const auto* pRes = dynamic_cast<const CResPxxData*>(m_pDocData->ResData());
    const int32_t nJack = pRes ? pRes->GetModel().GetNumPCsInJackKnife() : 0;
    const CPlot* p = HasPlot() ? m_PlotList.front() : nullptr;
    // A missing plot or vector counts as component 0 and so passes the comparison. With 3
    // components in the jackknife, a plot of components 1 and 2 is allowed, while one of 2 and 4
    // is not, since 3 < 4.
    const int32_t pc1 = p && p->m_pVector1 ? p->m_pVector1->GetCurPC() : 0;
    const int32_t pc2 = p && p->m_pVector2 ? p->m_pVector2->GetCurPC() : 0;
    return nJack >= pc1 && nJack >= pc2;
}

bool CSubView::AllowJackKnifeLimits() const
{
    return IsResultDoc() && m_State.m_ePlotID == 32 && IsPcrPls(ResultFTC()) &&
           HasUncertaintyData(m_pDocData);
}

bool CSubView::AllowCorrelationLoadings() const
{
    if (!IsResultDoc() || m_State.m_bShowJKSegments)
        return false;
    const int32_t id = m_State.m_ePlotID;
    return (id == 6 || id == 7 || id == 8) && m_State.m_nPlotIDVariant == 0;
}

bool CSubView::AllowHotEllipse() const
{
    return IsResultDoc() && m_State.m_ePlotID == 2 && IsPcaPcrPls(ResultFTC());
}

bool CSubView::AllowRegressionLine() const
{
    if (!HasPlot() || !m_State.m_bGraphic || m_nCurPlotType != PT_2V)
        return false;
    // Outside a result document any two-vector graphic may have the line; for results it is
    // limited to the listed plots.
    if (!IsResultDoc())
        return true;
    const int32_t id = m_State.m_ePlotID;
    return id == 31 || id == 43 || id == 64 || id == 75;
}

bool CSubView::AllowTargetLine() const
{
    return AllowRegressionLine();
}

bool CSubView::AllowConnectionLine() const
{
    // Unlike AllowRegressionLine, this does not ask whether a plot exists; DrawConnectionLine adds
    // that test before drawing.
    if (!m_State.m_bGraphic || (m_nCurPlotType != PT_2V && m_nCurPlotType != PT_3V))
        return false;
    if (!IsResultDoc())
        return true;
    // A list of refusals, so a result plot with a new identifier gets the connection line unless
    // it is added here. AllowRegressionLine works the other way round.
    switch (m_State.m_ePlotID) {
    case 6:
    case 7:
    case 8:
    case 23:
    case 27:
    case 28:
    case 43:
    case 56:
    case 57:
    case 58:
    case 71:
    case 72:
    case 75:
    case 77:
        return false;
    default:
        return true;
    }
}

bool CSubView::DrawConnectionLine() const
{
    return HasPlot() && m_State.m_bGraphic && m_SubOpt.Get_bConnectionLine() && AllowConnectionLine();
}

bool CSubView::HasSignificanceLimits() const
{
    const int32_t id = m_State.m_ePlotID;
    return id == 56 || id == 57 || id == 58 || id == 62;
}

bool CSubView::UsesSignificanceLevel() const
{
    return m_State.m_ePlotID == 42 || HasSignificanceLimits();
}

int32_t CSubView::NoOfScaleAxes() const
{
    // Tested before the range below, so that a three-vector plot cannot be taken for one with two
    // axes. Types outside both tests, PT_CND among them, fail the check and give 0.
    if (m_nCurPlotType == PT_3V)
        return 3;
    if (m_nCurPlotType >= 0 && m_nCurPlotType < PT_DESIGN && m_nCurPlotType != PT_CND)
        return 2;
    VCHECK_EXPR(false, "FALSE", "CSubView::NoOfScaleAxes");
    return 0;
}

CPlot* CSubView::GetFirstPlot() const
{
    if (!VCHECK_EXPR(!m_PlotList.empty(), "!m_PlotList.IsEmpty()", "CSubView::GetFirstPlot"))
        return nullptr;
    return m_PlotList.front();
}

// k counts from 1, so GetPlot(1) is the front of the list, whereas GetPlotSelVector counts from 0.
// The pointer still belongs to the pane: adding, removing or swapping plots may delete it.
CPlot* CSubView::GetPlot(int32_t k) const
{
    if (!VCHECK_EXPR(!m_PlotList.empty(), "!m_PlotList.IsEmpty()", "CSubView::GetPlot 1"))
        return nullptr;
    if (!VCHECK_EXPR(k >= 1 && k <= GetNoOfPlots(), "k <= GetNoOfPlots()", "CSubView::GetPlot 2"))
        return nullptr;
    auto it = m_PlotList.begin();
    std::advance(it, k - 1);
    return *it;
}

bool CSubView::HasSamplePlot() const
{
    return std::any_of(m_PlotList.begin(), m_PlotList.end(),
                       [](const CPlot* p) { return p->IsSampleOriented(); });
}

bool CSubView::HasVarPlot() const
{
    return std::any_of(m_PlotList.begin(), m_PlotList.end(),
                       [](const CPlot* p) { return p->IsXVarOriented() || p->IsYVarOriented(); });
}

bool CSubView::HasXVarPlot() const
{
    return std::any_of(m_PlotList.begin(), m_PlotList.end(),
                       [](const CPlot* p) { return p->IsXVarOriented(); });
}

bool CSubView::ShowsPlotLayout() const
{
    // These numeric types use the plot layout although the pane is not graphic, so m_bGraphic
    // alone does not tell which layout is current.
    const bool bNumType = m_nCurPlotType >= PT_NUM_ANOVA && m_nCurPlotType <= PT_NUM_CLASS;
    return bNumType || m_nCurPlotType == PT_NUM_CROSSCORR || m_State.m_bGraphic;
}

CLayout* CSubView::FindLayout() const
{
    // May return null without complaint; GetLayout makes the same choice but checks that the
    // layout exists.
    return ShowsPlotLayout() ? m_pPlotLayout.get() : m_pNumLayout.get();
}

CLayout* CSubView::GetLayout() const
{
    if (ShowsPlotLayout()) {
        VCHECK_EXPR(m_pPlotLayout != nullptr, "m_pPlotLayout != NULL", "CSubView::GetLayout 1");
        return m_pPlotLayout.get();
    }
    VCHECK_EXPR(m_pNumLayout != nullptr, "m_pNumLayout != NULL", "CSubView::GetLayout 2");
    return m_pNumLayout.get();
}

int32_t CSubView::GetGraphicLayoutType() const
{
    // A missing layout gives 0 after the failed check, which a caller cannot tell from a layout
    // whose type is 0.
    if (!VCHECK_EXPR(m_pPlotLayout != nullptr, "m_pPlotLayout != NULL", "CSubView::GetGraphicLayoutType"))
        return 0;
    return m_pPlotLayout->m_nLayout;
}

std::string CSubView::GetVectorText(int32_t nAx) const
{
    if (!VCHECK_EXPR(nAx >= 0 && nAx <= 2, "nAx >= 0 && nAx <= 2", "CSubView::GetVectorText"))
        return {};
    return m_State.m_asAxisTitle[static_cast<size_t>(nAx)];
}

CSelVector CSubView::GetPlotSelVector(int32_t nPlot, int32_t nVecNo) const
{
    // A bad plot number is an ordinary case here: it gives an empty selection without a failed
    // check, as does a vector without a selection.
    if (nPlot < 0 || nPlot >= GetNoOfPlots())
        return {};
    auto it = m_PlotList.begin();
    std::advance(it, nPlot);
    const CSelVector* p = (*it)->GetSelVector(nVecNo);
    // Returned as a copy, so changes made by the caller do not reach the plot's own selection.
    return p ? *p : CSelVector();
}
