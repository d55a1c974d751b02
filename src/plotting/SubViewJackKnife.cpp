// The jack-knife overlays of a pane: one plot per cross-validation segment over a scores or
// loadings plot, the uncertainty limits of the regression coefficients, and the X-variables whose
// jack-knife p-value is significant.

#include "base/Assert.h"
#include "base/MatrixNames.h"
#include "base/MissingValue.h"
#include "datatable/Data.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "plotting/DocData.h"
#include "plotting/Plot.h"
#include "plotting/SubView.h"
#include "plotting/VectorSpec.h"
#include "results/ResData.h"

#include <algorithm>
#include <cmath>

namespace {

// Overlays a pane's first plot with one plot per jack-knife segment, turns coefficient variances
// into uncertainty limits and picks X-variables by p-value. For the segments, GetSegmentPlotSpecs
// supplies two vector specs and a segment range, and UpdateJackKnifeSegments feeds them through
// the document's selections 1 and 2 into CreatePlot. The limits are kept in m_State, where
// GetUncertaintyLimit reads them and CalculateMinMax uses them to widen the value axis. Both
// update methods act on flags in m_State, so the flag has to be set before the call.
// GetJKSignificantXVars reads the result directly and leaves the pane as it is.
constexpr const char* kSegments = "CSubView::UpdateJackKnifeSegments()";
constexpr const char* kSpecs = "GetSegmentPlotSpecs";
constexpr const char* kLimits = "CSubView::UpdateJackKnifeLimits()";
constexpr const char* kSignif = "CSubView::GetJKSignificantXVars";
constexpr int32_t kJackRotWax = 107, kJackRotPax = 108, kJackRotQay = 109, kJackRotTai = 110;
constexpr int32_t kJackVarBw = 116, kJackSignifB = 120;
/// Element kinds: Y-variables, samples, X-variables, jack-knife components.
constexpr int32_t kKindY = 2, kKindSam = 3, kKindX = 27, kKindJackPC = 35;
/// The significance level of the p-values.
constexpr double kAlpha = 0.05;

// Joins method and number, so Tag(kSpecs, 4) gives "GetSegmentPlotSpecs-4". The string is a
// temporary: its c_str() is valid until the end of the full expression, so callers use it inside
// the check and must not store the pointer.
std::string Tag(const char* sMethod, int32_t n)
{
    return std::string(sMethod) + "-" + std::to_string(n);
}

} // namespace

// Brings the plot list in line with m_bShowJKSegments: set, it appends a plot for each segment;
// cleared, it cuts the list back.
void CSubView::UpdateJackKnifeSegments()
{
    VCHECK_EXPR(AllowJackKnifeSegments(), "AllowJackKnifeSegments()", Tag(kSegments, 1).c_str());
    const bool bPair = m_State.m_ePlotID == 8 || m_State.m_ePlotID == 72;
    if (m_State.m_bShowJKSegments) {
        VCHECK_EXPR(GetNoOfPlots() <= 2, "GetNoOfPlots() <= 2", Tag(kSegments, 2).c_str());
        if (bPair)
            RemoveYVarPlots();
        std::array<CVectorSpec, 2> specs;
        // This range is empty, so the loop below makes no plot if GetSegmentPlotSpecs returns
        // early.
        int32_t nFirst = 1, nLast = 0;
        GetSegmentPlotSpecs(specs.data(), &nFirst, &nLast);
        if (m_pDocData) {
            // The document's selections are the pane's again afterwards.
            const CVectorSpec keep1 = m_pDocData->m_aSelVector[0].m_Spec;
            const CVectorSpec keep2 = m_pDocData->m_aSelVector[1].m_Spec;
            for (int32_t s = nFirst; s <= nLast; ++s) {
                // Both axes must show the same segment, so one plane number goes into both specs.
                specs[0].nFixedIndex = specs[1].nFixedIndex = s;
                m_pDocData->SetVectorSpec(1, specs[0]);
                m_pDocData->SetVectorSpec(2, specs[1]);
                // The explicit 2 is the plot number handed to Initialize; -1 would number each
                // segment plot by the growing plot count instead.
                CreatePlot(2); // a refused segment is counted in the error count and mask
            }
            m_pDocData->m_aSelVector[0].m_Spec = keep1;
            m_pDocData->m_aSelVector[1].m_Spec = keep2;
        }
        if (bPair)
            AddYVarPlots();
        else
            UpdatePlotList();
    } else {
        const size_t nKeep = bPair ? 2 : 1;
        // The pane owns the plots through raw pointers, so each one is deleted before its entry is
        // popped.
        while (m_PlotList.size() > nKeep) {
            delete m_PlotList.back();
            m_PlotList.pop_back();
        }
        // The current plot may have been one of those just deleted, so the pointer is taken afresh
        // from the list.
        m_pCurPlot = m_PlotList.empty() ? nullptr : m_PlotList.back();
        UpdatePlotList();
    }
    m_State.m_bRemark = true;
}

// Rewrites the first plot's two vector specs to read a three-way jack-knife matrix: rows are
// components, columns are samples or variables, and the plane is the segment. pRotSpec must point
// to two specs. The range is inclusive and is left at 1 to 0 when there is no plot, document data
// or matrix.
void CSubView::GetSegmentPlotSpecs(CVectorSpec pRotSpec[2], int32_t* pnFirst, int32_t* pnLast)
{
    VCHECK_EXPR(m_State.m_bShowJKSegments, "m_bShowJKSegments", Tag(kSpecs, 1).c_str());
    VCHECK_EXPR(GetNoOfPlots() <= 2, "GetNoOfPlots() <= 2", Tag(kSpecs, 2).c_str());
    if (!VCHECK_EXPR(pRotSpec != nullptr && pnFirst != nullptr && pnLast != nullptr, "pRotSpec != NULL",
                     Tag(kSpecs, 3).c_str()))
        return;
    // No segments unless the matrix is found.
    *pnFirst = 1;
    *pnLast = 0;
    const CPlot* pOrg = GetFirstPlot();
    if (!pOrg)
        return;
    int32_t nMatrix = 0, nKind = 0;
    // The plot id decides both the matrix and the kind of its columns. An unlisted id leaves
    // nMatrix at 0, which later stops the matrix lookup and so keeps the range empty.
    switch (m_State.m_ePlotID) {
    case 2:
        nMatrix = kJackRotTai;
        nKind = kKindSam;
        break;
    case 6:
    case 8:
        VCHECK_EXPR(pOrg->IsXVarOriented(), "OrgPlot.IsXVarOriented()", Tag(kSpecs, 4).c_str());
        nMatrix = kJackRotPax;
        nKind = kKindX;
        break;
    case 7:
        nMatrix = kJackRotQay;
        nKind = kKindY;
        break;
    case 71:
    case 72:
        VCHECK_EXPR(pOrg->IsXVarOriented(), "OrgPlot.IsXVarOriented()", Tag(kSpecs, 5).c_str());
        nMatrix = kJackRotWax;
        nKind = kKindX;
        break;
    default:
        VCHECK_EXPR(false, "FALSE", Tag(kSpecs, 6).c_str());
        break;
    }
    for (int32_t v = 0; v < 2; ++v) {
        // The index ranges come from the matching axis of the original plot, so the segment points
        // cover the same component and the same objects as the points they overlay.
        const CVectorSpec base = pOrg->GetVectorSpec(v + 1);
        CVectorSel sel;
        sel.FileName = base.FileName;
        sel.nFileType = FT_RESULT;
        sel.MatrixName = MatrixID2Name(nMatrix);
        sel.MatrixCode = nMatrix;
        sel.matSelType = MST_VECTOR;
        sel.nFixedDim = M_PLN;
        // The plane stays open here; UpdateJackKnifeSegments fills it in for each segment.
        sel.nFixedIndex = -1;
        sel.dim[0] = {M_ROW, base.sIndexRange1, kKindJackPC};
        sel.dim[1] = {M_COL, base.sIndexRange2, nKind};
        sel.dim[2] = {0, "", 0};
        pRotSpec[v].SetFromSel(sel);
    }
    CData* pData = m_pDocData && nMatrix != 0 ? m_pDocData->FileData() : nullptr;
    const std::unique_ptr<CMatrixInfo> pMI = pData ? pData->CreateMatrixInfo(nMatrix, false) : nullptr;
    if (!VCHECK_EXPR(pMI != nullptr, "pMI != NULL", Tag(kSpecs, 3).c_str()))
        return;
    *pnFirst = pMI->GetMatrix().GetStartPln();
    *pnLast = pMI->GetMatrix().GetDepth() - *pnFirst + 1;
}

// Recomputes the limits for the first plot's Y-variable. The old ones are freed first, so
// switching the limits off or failing to read them leaves an empty array, which CalcMinMax takes
// as no limit on any point.
void CSubView::UpdateJackKnifeLimits()
{
    VCHECK_EXPR(AllowJackKnifeLimits(), "AllowJackKnifeLimits()", Tag(kLimits, 1).c_str());
    CFloatArray& lim = m_State.m_UncertaintyLimits;
    lim.FreeArray();
    if (m_State.m_bShowJKLimits) {
        CResData* pRes = m_pDocData ? m_pDocData->ResData() : nullptr;
        const CPlot* pFirst = GetFirstPlot();
        const int32_t y = pFirst ? pFirst->GetIndexYVar(1) : -1;
        CFloatArray read;
        const bool bRet =
            pRes && CPlot::ReadResultData(pRes, kJackVarBw, 1, y, kKindY, 0, kKindX, 0, 0, &read);
        if (VCHECK_EXPR(bRet, "bRet", Tag(kLimits, 3).c_str())) {
            lim = read;
            float* p = lim.GetBuffer();
            // The limit is twice the square root of the variance: 0.0225 gives 2 * 0.15 = 0.3. The
            // absolute value keeps a negative number from turning into NaN, and missing elements
            // stay missing.
            for (int64_t k = 0; k < lim.GetNumElements(); ++k)
                if (!IsMiss(p[k]))
                    p[k] = static_cast<float>(2.0 * std::sqrt(std::fabs(static_cast<double>(p[k]))));
        }
    }
    // Needed in both cases: the value axis has to widen for new limits and narrow again when they
    // go.
    CalculateMinMax();
}

// nX counts from 1, so nX = 1 reads element 0. A number outside the stored limits, 0 included,
// yields fMissing.
float CSubView::GetUncertaintyLimit(int32_t nX) const
{
    VCHECK_EXPR(AllowJackKnifeLimits(), "AllowJackKnifeLimits()", "CSubView::GetUncertaintyLimit 1");
    const int64_t k = static_cast<int64_t>(nX) - 1;
    const CFloatArray& lim = m_State.m_UncertaintyLimits;
    if (!VCHECK_EXPR(k >= 0, "nX >= 0", "CSubView::GetUncertaintyLimit 2"))
        return fMissing;
    if (!VCHECK_EXPR(k < lim.GetNumElements(), "nX < m_UncertaintyLimits.GetNumElements()",
                     "CSubView::GetUncertaintyLimit 1"))
        return fMissing;
    return lim.GetBuffer()[k];
}

// Writes one 0/1 byte per X-variable and the last zero-based index to *pnLast, so 10 variables
// give 9. With a single Y-variable, or one shown in the first plot, that variable's p-values
// decide; otherwise an X-variable counts when it is significant for at least one Y-variable. False
// means that there was nothing to read or that a read failed.
bool CSubView::GetJKSignificantXVars(int32_t* pnLast, std::vector<uint8_t>* pSignificant) const
{
    CResData* pRes = m_pDocData ? m_pDocData->ResData() : nullptr;
    const int32_t nNumY = pRes ? pRes->GetNumYVar() : 0;
    const int32_t nNumX = m_pDocData ? m_pDocData->m_nNumXVar : 0;
    const bool bY = VCHECK_EXPR(nNumY > 0, "nNumY > 0", Tag(kSignif, 1).c_str());
    const bool bX = VCHECK_EXPR(nNumX > 0, "nNumX > 0", Tag(kSignif, 2).c_str());
    if (!VCHECK_EXPR(pSignificant != nullptr && pnLast != nullptr, "*pbSignificant != NULL",
                     Tag(kSignif, 3).c_str()))
        return false;
    pSignificant->assign(static_cast<size_t>(std::max(nNumX, 0)), 0);
    *pnLast = nNumX - 1;
    if (!bY || !bX)
        return false;
    // Ends as the highest Y index among the vectors the first plot has, or stays at -1 without a
    // plot.
    int32_t nY = -1;
    if (const CPlot* pFirst = GetFirstPlot())
        for (int32_t v = 1; v <= 3; ++v)
            if (pFirst->GetPlotVector(v))
                nY = std::max(nY, pFirst->GetIndexYVar(v));
    // The comparison is strict and made in double. A float holding 0.05 widens to slightly more
    // than 0.05 and so is not significant.
    const auto significant = [](float p) { return !IsMiss(p) && static_cast<double>(p) < kAlpha; };
    bool bAll = true;
    if (nNumY == 1 || nY > 0) {
        const int32_t y = nNumY == 1 ? 1 : nY;
        CFloatArray row;
        const bool bRet = CPlot::ReadResultData(pRes, kJackSignifB, 1, y, kKindY, 0, kKindX, 0, 0, &row);
        // A failed read leaves every variable not significant.
        bAll = VCHECK_EXPR(bRet, "bRet", Tag(kSignif, 4).c_str());
        // Bounded by the row count too, so a read shorter than nNumX leaves the remaining
        // variables at 0.
        for (int32_t k = 0; bRet && k < nNumX && k < row.Rows(); ++k)
            (*pSignificant)[static_cast<size_t>(k)] = significant(row(k, 0)) ? 1 : 0;
        return bAll;
    }
    // One read per X-variable, returning its p-values over the Y-variables. A failed read marks
    // that variable 0 and the loop goes on with the next.
    for (int32_t k = 1; k <= nNumX; ++k) {
        CFloatArray col;
        const bool bRet = CPlot::ReadResultData(pRes, kJackSignifB, 0, 0, kKindY, k, kKindX, 0, 0, &col);
        // The check stands left of bAll so that it still runs for later variables after one has
        // failed.
        bAll = VCHECK_EXPR(bRet, "bRet", Tag(kSignif, 5).c_str()) && bAll;
        bool bAny = false;
        for (int32_t r = 0; bRet && r < col.Rows(); ++r)
            bAny = bAny || significant(col(r, 0));
        (*pSignificant)[static_cast<size_t>(k - 1)] = bAny ? 1 : 0;
    }
    return bAll;
}
