// The two- and three-vector plots: scatter plots of two vectors, means with their spread, values
// with their deviations, and the three-vector plot.

#include "plotting/Plot.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "datatable/Data.h"
#include "engine/ExtraVal.h"
#include "matrix/Matrix.h"
#include "platform/Archive.h"
#include "plotting/DocData.h"
#include "plotting/PlotParts.h"
#include "plotting/PlotVector.h"
#include "results/ResData.h"

#include <algorithm>

using namespace plot_parts;

namespace {

// Readies plots of two or three vectors for drawing: Initialize reads the vectors, merges their
// flags and ends in CalculatePlot, which finds the axis extents and counts present and missing
// elements. The result is 0 when something can be plotted, 1 without a document and 2 without
// vectors or present values. The scatter plot also keeps seven statistics of its pairs, while the
// two spread plots share one routine that widens the vertical axis by the deviations. Serialize
// and the assignments do the base part first, and values must be loaded in the order they were
// stored.
constexpr int32_t kYRaw = 2, kYWeight = 6, kFiy = 38, kYPredCal = 45, kYPredVal = 46;

/// The element of a matrix at a column and row counted from the matrix's own starts, on its
/// first plane; missing outside the matrix.
float CellAt(const CMatrix& m, int32_t nColFromStart, int32_t nRowFromStart)
{
    if (nColFromStart < 0 || nColFromStart >= m.GetWidth() || nRowFromStart < 0 ||
        nRowFromStart >= m.GetHeight() || m.GetDepth() < 1)
        return fMissing;
    return m.GetValue(m.GetStartCol() + nColFromStart, m.GetStartRow() + nRowFromStart, m.GetStartPln());
}

/// The Y residuals `res` plotted against the predicted Y `pred` of one Y variable: a sample without
/// a prediction has no residual beside it. Against the validated predictions they are the
/// validation residuals, measured minus validated Y, in the units of the stored residuals (those
/// of the weighted Y, so the weight of the variable multiplies them); missing where either is.
void MatchResidualsToPredictions(CData* pData, const CPlotVector* pPred, CPlotVector* pRes)
{
    // Anything but residuals against one of the two kinds of prediction is left unchanged, so the
    // caller can pass any pair.
    if (!pData || !pPred || !pRes || pRes->GetMatrixCode() != kFiy)
        return;
    const int32_t code = pPred->GetMatrixCode();
    if (code != kYPredCal && code != kYPredVal)
        return;
    const CFloatArray& resData = pRes->GetData();
    const int32_t first = pRes->GetFirstSetIdx(D_ROW), n = resData.Rows();
    // Both vectors must cover the same rows, with one stored residual for each, because k below is
    // the offset into both. With any other shape the residuals stay as they are.
    if (pRes->IsMatrix() || pPred->IsMatrix() || !pRes->HasSamples() || resData.Cols() != 1 ||
        resData.IsTransposed() || n < 1 || first != pPred->GetFirstSetIdx(D_ROW) ||
        pRes->GetLastSetIdx(D_ROW) != first + n - 1 || pPred->GetLastSetIdx(D_ROW) != first + n - 1)
        return;
    const CMatrix* pPredMat = pData->FindMatrix(code);
    const CMatrix* pMeasured = pData->FindMatrix(kYRaw);
    const CMatrix* pWeight = pData->FindMatrix(kYWeight);
    const bool bVal = code == kYPredVal;
    if (bVal && (!pPredMat || !pMeasured))
        return;
    // The Y variable as an offset from the first column of the predictions. CellAt adds each
    // matrix's own start, so one offset serves the measured values and the weights too.
    const int32_t nYCol = bVal ? pPred->GetCurYVar() - pPredMat->GetStartCol() : 0;
    float w = 1.0f;
    // Without a weight matrix, or with a missing weight, the factor stays 1.
    if (bVal && pWeight && !IsMiss(CellAt(*pWeight, nYCol, 0)))
        w = CellAt(*pWeight, nYCol, 0);
    CFloatArray out = resData;
    for (int32_t k = 0; k < n; ++k) {
        const float p = pPred->GetValue(first + k);
        // Where the predictions are not the validated ones, only residuals without a prediction
        // are blanked; the rest keep their stored values.
        if (IsMiss(p)) {
            out(k, 0) = fMissing;
        } else if (bVal) {
            const int32_t nRow = pPred->GetRawNoAt(k, D_ROW) - pPredMat->GetStartRow();
            const float y = CellAt(*pMeasured, nYCol, nRow);
            // Measured 5.0, validated 4.5 and weight 2 give a residual of 1.0. A row the measured
            // matrix lacks comes back missing from CellAt and stays missing.
            out(k, 0) = IsMiss(y) ? fMissing : (y - p) * w;
        }
    }
    pRes->SetData(out);
}

} // namespace

int32_t CTwoVectorPlot::Initialize(CDocData* pDocData, int32_t nPlotNo)
{
    CPlot::Initialize(pDocData, nPlotNo);
    if (!VCHECK_EXPR(m_pDocData != nullptr, "m_pDocData", "CTwoVectorPlot::Initialize 1"))
        return 1;
    if (m_pDocData->m_bBiPlot) {
        CPlotVector* p1 = nullptr;
        CPlotVector* p2 = nullptr;
        m_pDocData->GetBiPlotVector(p1, p2);
        SetPlotVector(1, p1);
        SetPlotVector(2, p2);
    } else {
        SetPlotVector(
            1, ReadNewVector(0, "CTwoVectorPlot::Initialize 2", "CTwoVectorPlot::Initialize 4", false));
        SetPlotVector(
            2, ReadNewVector(1, "CTwoVectorPlot::Initialize 3", "CTwoVectorPlot::Initialize 5", false));
        // Done before the extents, so that CalculatePlot already leaves out the blanked samples.
        // Order counts: predictions are looked for in the first vector, residuals in the second.
        MatchResidualsToPredictions(m_pDocData->FileData(), m_pVector1, m_pVector2);
    }
    OrFlags(*this, {m_pVector1, m_pVector2});
    return CalculatePlot();
}

int32_t CThreeVectorPlot::Initialize(CDocData* pDocData, int32_t nPlotNo)
{
    CPlot::Initialize(pDocData, nPlotNo);
    if (!VCHECK_EXPR(m_pDocData != nullptr, "m_pDocData", "CTwoVectorPlot::Initialize 1"))
        return 1;
    SetPlotVector(1, ReadNewVector(0, "CTwoVectorPlot::Initialize 2", "CTwoVectorPlot::Initialize 5", false));
    SetPlotVector(2, ReadNewVector(1, "CTwoVectorPlot::Initialize 3", "CTwoVectorPlot::Initialize 6", false));
    SetPlotVector(3, ReadNewVector(2, "CTwoVectorPlot::Initialize 4", "CTwoVectorPlot::Initialize 7", false));
    OrFlags(*this, {m_pVector1, m_pVector2, m_pVector3});
    return CalculatePlot();
}

C2VPlot::C2VPlot()
{
    m_nPlotType = PT_2V;
}

CPlot& C2VPlot::operator=(const CPlot& src)
{
    // The type test must come before the cast further down; a plot of another type is refused and
    // this one stays unchanged.
    if (this == &src || !CheckSameType(src, PT_2V, "C2VPlot::operator=", "ASrc.GetType() == PT_2V"))
        return *this;
    CPlot::operator=(src);
    m_afStat = static_cast<const C2VPlot&>(src).m_afStat;
    return *this;
}

int32_t C2VPlot::CalculatePlot()
{
    if (!VCHECK_EXPR(m_pVector1 && m_pVector2, "m_pVector1 && m_pVector2", "C2VPlot::CalculatePlot"))
        return 2;
    const CPlotVector& x = *m_pVector1;
    const CPlotVector& y = *m_pVector2;
    // Only indices both vectors have can be paired: rows 1 to 20 and 5 to 30 give 5 to 20, 16
    // elements. Ranges that do not meet give 0 elements.
    m_fFirstSetIdx = static_cast<float>(std::max(x.GetFirstSetIdx(D_ROW), y.GetFirstSetIdx(D_ROW)));
    m_fLastSetIdx = static_cast<float>(std::min(x.GetLastSetIdx(D_ROW), y.GetLastSetIdx(D_ROW)));
    const int32_t first = static_cast<int32_t>(m_fFirstSetIdx), last = static_cast<int32_t>(m_fLastSetIdx);
    m_nElements = std::max(0, last - first + 1);
    // Starting inside out lets the first value set both ends.
    m_fMin[0] = m_fMin[1] = kFltMax;
    m_fMax[0] = m_fMax[1] = -kFltMax;
    m_nMissing = m_nPresent = 0;
    const float* xs = first <= last ? x.ValuesOfRun(first, last) : nullptr;
    const float* ys = first <= last ? y.ValuesOfRun(first, last) : nullptr;
    // When both vectors lie in one run of memory, a single EXTRAVAL call yields extent, count and
    // statistics. Otherwise the loop finds extent and counts, and CalcStatistics follows.
    if (xs && ys) {
        // The extent and the statistics; x is the reference.
        const SMissingFloats miss = MissingFloats();
        SPairExtent e{miss.lo, miss.hi, {m_fMin[0], m_fMin[1]}, {m_fMax[0], m_fMax[1]}, 0};
        std::array<float, 9> stat{};
        stat.fill(fMissing);
        EXTRAVAL(xs, ys, m_nElements, stat.data(), 1, 1, 1, e);
        m_fMin[0] = e.fMin[0];
        m_fMax[0] = e.fMax[0];
        m_fMin[1] = e.fMin[1];
        m_fMax[1] = e.fMax[1];
        m_nPresent = e.nPresent;
        m_nMissing = m_nElements - e.nPresent;
        // Left before the copy, so m_afStat keeps its earlier values when no pair is complete.
        if (m_nPresent < 1)
            return 2;
        m_fMin[2] = m_fMax[2] = 0.0f;
        std::copy(stat.begin(), stat.begin() + 7, m_afStat.begin());
        return 0;
    } else {
        for (int32_t i = first; i <= last; ++i) {
            const float a = x.GetValue(i), b = y.GetValue(i);
            // A pair with one missing half widens neither axis, not even by the half that is
            // there.
            if (IsMiss(a) || IsMiss(b)) {
                ++m_nMissing;
                continue;
            }
            Widen(a, m_fMin[0], m_fMax[0]);
            Widen(b, m_fMin[1], m_fMax[1]);
            ++m_nPresent;
        }
    }
    if (m_nPresent < 1)
        return 2;
    VCHECK_EXPR(m_nElements == m_nMissing + m_nPresent, "m_nElements == m_nMissing + m_nPresent",
                "C2VPlot::CalculatePlot");
    m_fMin[2] = m_fMax[2] = 0.0f;
    CalcStatistics();
    return 0;
}

void C2VPlot::CalcStatistics()
{
    const int32_t first = static_cast<int32_t>(m_fFirstSetIdx);
    const int32_t last = first + m_nElements - 1;
    // The values straight from the vectors when they lie in one run each, else copied.
    const float* px = m_nElements > 0 ? m_pVector1->ValuesOfRun(first, last) : nullptr;
    const float* py = m_nElements > 0 ? m_pVector2->ValuesOfRun(first, last) : nullptr;
    std::vector<float> x, y;
    // One vector in pieces is enough to copy both. The copies must live until EXTRAVAL has run,
    // since px and py then point into them.
    if (!px || !py) {
        x.resize(static_cast<size_t>(m_nElements));
        y.resize(static_cast<size_t>(m_nElements));
        for (int32_t k = 0; k < m_nElements; ++k) {
            x[static_cast<size_t>(k)] = m_pVector1->GetValue(first + k);
            y[static_cast<size_t>(k)] = m_pVector2->GetValue(first + k);
        }
        px = x.data();
        py = y.data();
    }
    std::array<float, 9> out{};
    // A statistic that EXTRAVAL does not set is thus kept as missing.
    out.fill(fMissing);
    // x is the horizontal vector (the reference), y the vertical one.
    EXTRAVAL(px, py, m_nElements, out.data(), 1, 1, 1);
    std::copy(out.begin(), out.begin() + 7, m_afStat.begin());
}

float C2VPlot::Limit(int32_t nVecNo, int32_t nPlotId) const
{
    // A limit exists only for these three plots and the matrix codes below; everything else gets
    // the missing value.
    if (nPlotId != 56 && nPlotId != 57 && nPlotId != 58)
        return fMissing;
    if (!m_pDocData)
        return fMissing;
    const CVectorSpec spec = GetVectorSpec(nVecNo);
    if (spec.MatrixCode == 93)
        return m_pDocData->GetSMax(spec.nIndex1);
    if (spec.MatrixCode == 94)
        return m_pDocData->GetSiS0Max(spec.nIndex1);
    // Codes count from 1200, the argument from 1: 1200 asks for 1 and 1299 for 100.
    if (spec.MatrixCode >= 1200 && spec.MatrixCode <= 1299)
        return m_pDocData->GetHiMax(spec.MatrixCode - 1199);
    return fMissing;
}

float C2VPlot::GetXLimit(int32_t nPlotId) const
{
    return Limit(1, nPlotId);
}

float C2VPlot::GetYLimit(int32_t nPlotId) const
{
    return Limit(2, nPlotId);
}

void C2VPlot::Serialize(plat::CArchive& ar)
{
    CPlot::Serialize(ar);
    if (ar.IsStoring()) {
        for (float f : m_afStat)
            ar << f;
        return;
    }
    // Read into a local array first, so that an exception halfway leaves m_afStat whole.
    std::array<float, 7> s{};
    for (float& f : s)
        ar >> f;
    m_afStat = s;
}

namespace {

/// Range and counts of a value with a spread around it (means with SDs, predictions with deviations).
int32_t SpreadPlot(CPlot& p, const char* sTag, float fFloor, bool bFloor)
{
    if (!VCHECK_EXPR(p.m_pVector1 && p.m_pVector2, "m_pVector1 && m_pVector2", sTag))
        return 2;
    const CPlotVector& m = *p.m_pVector1;
    const CPlotVector& s = *p.m_pVector2;
    const std::string t = sTag;
    // Unequal ranges are reported but do not stop the plot: the loop runs over the range of the
    // values, and a deviation outside its own range counts as missing.
    VCHECK_EXPR(m.GetFirstSetIdx(D_ROW) == s.GetFirstSetIdx(D_ROW),
                "m_pVector1->GetFirstSetIdx() == m_pVector2->GetFirstSetIdx()", (t + " 1").c_str());
    VCHECK_EXPR(m.GetLastSetIdx(D_ROW) == s.GetLastSetIdx(D_ROW),
                "m_pVector1->GetLastSetIdx() == m_pVector2->GetLastSetIdx()", (t + " 2").c_str());
    // The horizontal axis is the index itself, so its extent is known without looking at the
    // values.
    p.m_fFirstSetIdx = p.m_fMin[0] = static_cast<float>(m.GetFirstSetIdx(D_ROW));
    p.m_fLastSetIdx = p.m_fMax[0] = static_cast<float>(m.GetLastSetIdx(D_ROW));
    p.m_fMin[2] = p.m_fMax[2] = 0.0f;
    p.m_fMin[1] = kFltMax;
    p.m_fMax[1] = -kFltMax;
    p.m_nMissing = p.m_nPresent = 0;
    const int32_t first = static_cast<int32_t>(p.m_fFirstSetIdx),
                  last = static_cast<int32_t>(p.m_fLastSetIdx);
    const int32_t lastS = s.GetLastSetIdx(D_ROW), firstS = s.GetFirstSetIdx(D_ROW);
    for (int32_t i = first; i <= last; ++i) {
        const float v = m.GetValue(i);
        const float d = (i >= firstS && i <= lastS) ? s.GetValue(i) : fMissing;
        // Only the value decides whether an element is present; a missing deviation does not
        // remove it.
        if (IsMiss(v)) {
            ++p.m_nMissing;
            continue;
        }
        if (bFloor) {
            // The deviation is never taken below the floor, and a missing one becomes the floor:
            // value 10 with deviation 0.2 and floor 0.5 spans 9.5 to 10.5.
            const float dev = (!IsMiss(d) && d > fFloor) ? d : fFloor;
            Widen(v + dev, p.m_fMin[1], p.m_fMax[1]);
            Widen(v - dev, p.m_fMin[1], p.m_fMax[1]);
        } else if (IsMiss(d)) {
            // Without a floor, a missing deviation leaves just the value itself to widen the axis.
            Widen(v, p.m_fMin[1], p.m_fMax[1]);
        } else {
            Widen(v + d, p.m_fMin[1], p.m_fMax[1]);
            Widen(v - d, p.m_fMin[1], p.m_fMax[1]);
        }
        ++p.m_nPresent;
    }
    if (p.m_nPresent < 1)
        return 2;
    p.m_nElements = p.m_nMissing + p.m_nPresent;
    return 0;
}

} // namespace

CMnSPlot::CMnSPlot()
{
    m_nPlotType = PT_MNS;
}

int32_t CMnSPlot::CalculatePlot()
{
    return SpreadPlot(*this, "CMnSPlot::CalculatePlot()", 0.0f, false);
}

void CMnSPlot::Serialize(plat::CArchive& ar)
{
    CPlot::Serialize(ar);
}

CPwDPlot::CPwDPlot() : m_fMinDeviation(fMissing)
{
    m_nPlotType = PT_PWD;
}

int32_t CPwDPlot::Initialize(CDocData* pDocData, int32_t nPlotNo)
{
    CResData* pRes = pDocData ? pDocData->ResData() : nullptr;
    const int32_t ftc = pRes ? pRes->GetFileTypeCode() : 0;
    VCHECK_EXPR(ftc == 1030 || ftc == 1032, "( pDD->ResData() )->GetFileTypeCode() == FTC_RES_PREDICTION",
                "CPwDPlot::Initialize 7");
    const bool bYRef = pRes && pRes->GetIncludeYRef();
    CPlot::Initialize(pDocData, nPlotNo);
    if (!VCHECK_EXPR(m_pDocData != nullptr, "m_pDocData", "CPwDPlot::Initialize 1"))
        return 1;
    for (int32_t k = 0; k < 2; ++k) {
        auto p = std::make_unique<CPlotVector>(m_aSelVector[static_cast<size_t>(k)].m_Spec);
        VCHECK_EXPR(p->ReadVector(pRes),
                    k == 0 ? "m_pVector1->Initialize( pDD->ResData() )"
                           : "m_pVector2->Initialize( pDD->ResData() )",
                    k == 0 ? "CPwDPlot::Initialize 5" : "CPwDPlot::Initialize 6");
        // After release the unique_ptr no longer deletes the vector handed to the plot.
        SetPlotVector(k + 1, p.release());
    }
    // The smallest deviation is read for the component and Y variable of the first vector, so the
    // vectors must be set before. It also has to come before CalculatePlot, which uses it as the
    // floor. If the read fails or returns nothing, the earlier value stays, which is missing in a
    // new plot.
    if (bYRef) {
        CFloatArray a;
        const bool bRet =
            ReadResultData(pRes, 90, 1, m_pVector1->GetCurPC(), 4, 0, 21, m_pVector1->GetCurYVar(), 2, &a);
        if (VCHECK_EXPR(bRet, "bRet", "CPwDPlot::Initialize 7") && a.GetNumElements() > 0)
            m_fMinDeviation = a(0, 0);
    }
    OrFlags(*this, {m_pVector1, m_pVector2});
    return CalculatePlot();
}

CPlot& CPwDPlot::operator=(const CPlot& src)
{
    if (this == &src || !CheckSameType(src, PT_PWD, "CPwDPlot::operator=", "ASrc.GetType() == PT_PWD"))
        return *this;
    CPlot::operator=(src);
    m_fMinDeviation = static_cast<const CPwDPlot&>(src).m_fMinDeviation;
    return *this;
}

int32_t CPwDPlot::CalculatePlot()
{
    // Without a stored minimum the floor is 0, so a missing or negative deviation widens the axis
    // by the value alone.
    const float f = IsMiss(m_fMinDeviation) ? 0.0f : m_fMinDeviation;
    return SpreadPlot(*this, "CPwDPlot::CalculatePlot()", f, true);
}

void CPwDPlot::Serialize(plat::CArchive& ar)
{
    CPlot::Serialize(ar);
    if (ar.IsStoring())
        ar << m_fMinDeviation;
    else
        ar >> m_fMinDeviation;
}

C3VPlot::C3VPlot()
{
    m_nPlotType = PT_3V;
}

CPlot& C3VPlot::operator=(const CPlot& src)
{
    if (this == &src || !CheckSameType(src, PT_3V, "C3VPlot::operator=", "ASrc.GetType() == PT_3V"))
        return *this;
    CPlot::operator=(src);
    return *this;
}

int32_t C3VPlot::CalculatePlot()
{
    if (!VCHECK_EXPR(m_pVector1 && m_pVector2 && m_pVector3, "m_pVector1 && m_pVector2 && m_pVector3",
                     "C3VPlot::CalculatePlot"))
        return 2;
    const CPlotVector* v[3] = {m_pVector1, m_pVector2, m_pVector3};
    int32_t first = v[0]->GetFirstSetIdx(D_ROW), last = v[0]->GetLastSetIdx(D_ROW);
    for (const CPlotVector* p : v) {
        // The overlap of all three: rows 1 to 20, 5 to 30 and 3 to 18 leave 5 to 18, 14 elements.
        first = std::max(first, p->GetFirstSetIdx(D_ROW));
        last = std::min(last, p->GetLastSetIdx(D_ROW));
    }
    m_fFirstSetIdx = static_cast<float>(first);
    m_fLastSetIdx = static_cast<float>(last);
    m_nElements = std::max(0, last - first + 1);
    // The third axis starts inside out as well, as here it carries the values of the third vector.
    m_fMin.fill(kFltMax);
    m_fMax.fill(-kFltMax);
    m_nMissing = m_nPresent = 0;
    for (int32_t i = first; i <= last; ++i) {
        const float a = v[0]->GetValue(i), b = v[1]->GetValue(i), c = v[2]->GetValue(i);
        // One missing coordinate drops the whole point, so it widens none of the axes.
        if (IsMiss(a) || IsMiss(b) || IsMiss(c)) {
            ++m_nMissing;
            continue;
        }
        Widen(a, m_fMin[0], m_fMax[0]);
        Widen(b, m_fMin[1], m_fMax[1]);
        Widen(c, m_fMin[2], m_fMax[2]);
        ++m_nPresent;
    }
    VCHECK_EXPR(m_nElements == m_nMissing + m_nPresent, "m_nElements == m_nMissing + m_nPresent",
                "C3VPlot::CalculatePlot");
    // With no complete point the extents are still inside out, which the 2 tells the caller.
    return m_nPresent < 1 ? 2 : 0;
}

void C3VPlot::Serialize(plat::CArchive& ar)
{
    CPlot::Serialize(ar);
}
