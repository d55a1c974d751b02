// A pane's Hotelling T2 ellipse of a two-component scores plot, and the re-making of an influence
// plot when its X- and Y-variable options change.

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/MissingValue.h"
#include "kernels/Distributions.h"
#include "plotting/DocData.h"
#include "plotting/Plot.h"
#include "plotting/PlotTypes.h"
#include "plotting/PlotVector.h"
#include "plotting/SubView.h"
#include "results/Model.h"
#include "results/ResPxxData.h"

#include <cmath>

// Computes the half-axes of a 95 % ellipse centred on the origin from two score vectors, and swaps
// an influence plot for a new one when its variable options change. The ellipse is stored with a
// validity flag in the pane; the const overload of GetHotEllipse reads both back without
// recomputing. An influence plot is replaced in its own list slot, which hands ownership from the
// old plot to the new one. Failed VCHECK_EXPR tests do not by themselves leave a method; a return
// follows only where the result is tested.
void CSubView::UpdateHotellingT2Ellipse()
{
    VCHECK_EXPR(AllowHotEllipse(), "AllowHotEllipse()", "CSubView::UpdateHotellingT2Ellipse()-1");
    if (m_State.m_bShowHotEllipse)
        GetHotEllipse();
    CalculateMinMax();
}

void CSubView::GetHotEllipse()
{
    VCHECK_EXPR(m_State.m_ePlotID == 2, "m_ePlotID == pid02", "CSubView::GetHotEllipse");
    // Cleared first, so that an early return below leaves no ellipse of earlier data marked as
    // valid.
    m_bEllipseValid = false;
    const CPlot* p = HasPlot() ? GetFirstPlot() : nullptr;
    if (!p || !p->m_pVector1 || !p->m_pVector2 || !m_pDocData)
        return;
    const int32_t nSam = m_pDocData->GetNumSam();
    const float a = GetHotEllipseAxis(p->GetIndexPC(1), nSam, p->m_pVector1);
    const float b = GetHotEllipseAxis(p->GetIndexPC(2), nSam, p->m_pVector2);
    if (IsMiss(a) || IsMiss(b))
        return;
    // Stored as two opposite corners: half-axes 3 and 2 give {-3, -2, 3, 2}.
    m_State.m_afEllipse = {-a, -b, a, b};
    m_bEllipseValid = true;
}

// r is filled even when the result is false, so a caller must test the result before using it.
bool CSubView::GetHotEllipse(CFloatRect& r) const
{
    VCHECK_EXPR(m_State.m_ePlotID == 2, "m_ePlotID == pid02", "CSubView::GetHotEllipse");
    const auto& e = m_State.m_afEllipse;
    r = CFloatRect(e[0], e[1], e[2], e[3]);
    return m_State.m_bShowHotEllipse && m_bEllipseValid;
}

float CSubView::GetHotEllipseAxis(int32_t /*nPC*/, int32_t nSam, const CPlotVector* pVec) const
{
    VCHECK_EXPR(m_State.m_ePlotID == 2, "m_ePlotID == pid02", "CSubView::GetHotEllipseAxis 1");
    if (!pVec || !m_pDocData)
        return fMissing;
    const bool bTestSet = m_pDocData->m_nValidation == VAL_METHOD_TESTSET;
    int32_t n = nSam;
    // If the result data has another type, n stays at the full sample count.
    if (bTestSet)
        if (const auto* pRes = dynamic_cast<const CResPxxData*>(m_pDocData->ResData()))
            n = nSam - pRes->GetModel().GetNumTestSam();
    // Two samples or fewer leave the F distribution without denominator degrees of freedom.
    if (n < 3)
        return fMissing;
    const float f = static_cast<float>(n);
    const float p = 1.0f - 0.05f;
    int32_t nRet = 0;
    const float F = FINV(p, f - 2.0f, 2.0f, nRet);
    if (!VCHECK_EXPR(nRet == 0, "nRet == 0", "CSubView::GetHotEllipseAxis 2"))
        return fMissing;
    const float k = 2.0f * (f * f - 1.0f) / ((f - 1.0f) * f) * F;
    // The sum of squares of the present scores; under test-set validation of the calibration
    // samples only, by the vector's own test flags.
    double S = 0.0;
    const int32_t first = pVec->GetFirstSetIdx(D_ROW);
    const int32_t len = pVec->GetLength(D_ROW);
    for (int32_t i = 0; i < nSam && i < len; ++i) {
        const float t = pVec->GetValue(first + i);
        if (IsMiss(t))
            continue;
        if (bTestSet && pVec->GetPropTestFlag(first + i, D_ROW) != 0)
            continue;
        // No mean is subtracted, so the scores are taken as centred on zero: 1, -1 and a missing
        // value give S = 2.
        S += static_cast<double>(t) * static_cast<double>(t);
    }
    return static_cast<float>(std::sqrt(S / static_cast<double>(f - 1.0f) * static_cast<double>(k)));
}

// pos must be the list position of pPlot, which is deleted here on success and on failure alike.
// If no new plot can be set up, the entry is erased and pos is no longer valid for the caller.
void CSubView::ChangeInfluencePlot(CPlot* pPlot, std::list<CPlot*>::iterator pos)
{
    VCHECK_EXPR(m_State.m_bIsInfluencePlot, "m_bIsInfluencePlot", "CSubView::ChangeInfluencePlot 1");
    if (!pPlot || !m_pDocData)
        return;
    const CVectorSpec s1 = pPlot->GetVectorSpec(1);
    CVectorSpec A = pPlot->GetVectorSpec(2);
    CVectorSpec B = A;
    bool bChanged = false;
    m_pDocData->m_MatrixLookUp.GetAssXvar(A, &bChanged, m_State.m_nPlotIDVariant != 0, -1);
    m_pDocData->m_MatrixLookUp.GetAssYvar(B, &bChanged);
    const bool bX = m_SubOpt.Get_bXVariables(), bY = m_SubOpt.Get_bYVariables();
    // These defaults are the Y-variable case, and they also serve when neither option is on.
    int32_t nType = PT_2V, nLayout = PL_2V, id = 23;
    std::vector<CVectorSpec> specs{s1, B};
    if (bX && bY) {
        nType = PT_3V;
        nLayout = PL_3V;
        id = 24;
        specs = {s1, A, B};
    } else if (bX) {
        id = 22;
        specs = {s1, A};
    }
    // The specs go to the document, numbered from 1, before the new plot is initialized from that
    // document.
    for (size_t i = 0; i < specs.size(); ++i)
        m_pDocData->SetVectorSpec(static_cast<int32_t>(i) + 1, specs[i]);
    m_State.m_ePlotID = id;
    // Ids 22 and 23 share the two-vector layout, so a change between them keeps the layouts; a
    // change to or from 24 rebuilds them.
    if (GetGraphicLayoutType() != nLayout) {
        m_pPlotLayout.reset();
        m_pNumLayout.reset();
        m_nCurPlotType = nType;
        m_pPlotLayout = NewLayout(nType);
        VCHECK_EXPR(m_pPlotLayout != nullptr, "m_pPlotLayout != NULL", "CSubView::ChangeInfluencePlot 2");
        m_State.m_bGraphic = IsAllowed(CMD_VIEW_GRAPHIC);
        if (!m_State.m_bGraphic)
            VCHECK_EXPR(IsAllowed(CMD_VIEW_NUMERIC), "IsAllowed( CMD_VIEW_NUMERIC )",
                        "CSubView::ChangeInfluencePlot 3");
        if (m_pPlotLayout)
            BindLayout(*m_pPlotLayout);
        if (BothRepresentationsAllowed())
            RecreateNumLayout();
    }
    CPlot* pNew = NewPlot(nType);
    if (VCHECK_EXPR(pNew != nullptr, "pNewPlot != NULL", "CSubView::ChangeInfluencePlot 4")) {
        pNew->m_nReadParam = pPlot->m_nReadParam;
        const int32_t code = pNew->Initialize(m_pDocData, pPlot->m_nPlotNo);
        if (code == 0) {
            *pos = pNew;
            // List slot and current plot are set before SetupPlotHeader, which reads the titles'
            // details from both.
            m_pCurPlot = pNew;
            SetupPlotHeader();
        } else {
            m_nErrorMask |= code;
            delete pNew;
            m_PlotList.erase(pos);
        }
    } else {
        m_PlotList.erase(pos);
    }
    // Still true when the replacement failed; without this step m_pCurPlot would point to the plot
    // deleted next.
    if (m_pCurPlot == pPlot)
        m_pCurPlot = m_PlotList.empty() ? nullptr : m_PlotList.front();
    delete pPlot;
}
