// The matrix plots: a matrix of values over two axes, with its scales and ranges.

#include "plotting/Plot.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "datatable/Data.h"
#include "engine/AxisScale.h"
#include "numeric/MathUtils.h"
#include "platform/Archive.h"
#include "plotting/DocData.h"
#include "plotting/Layout.h"
#include "plotting/PlotParts.h"
#include "plotting/PlotVector.h"

#include <algorithm>

using namespace plot_parts;

// Returns 1 when there is no document; otherwise the result is that of CalculatePlot. The row and
// column counts come from the vector in slot 1, so they can only be taken once it has been read
// and installed.
int32_t C2DMatrixPlot::Initialize(CDocData* pDocData, int32_t nPlotNo)
{
    CPlot::Initialize(pDocData, nPlotNo);
    if (!VCHECK_EXPR(m_pDocData != nullptr, "m_pDocData", "C2DMatrixPlot::Initialize 1"))
        return 1;
    SetPlotVector(1, ReadNewVector(0, "C2DMatrixPlot::Initialize 2", "C2DMatrixPlot::Initialize 3", false));
    m_nNoOfRows = m_pVector1->GetLength(D_ROW);
    m_nNoOfCols = m_pVector1->GetLength(D_COL);
    OrFlags(*this, {m_pVector1});
    return CalculatePlot();
}

CMatPlot::CMatPlot()
{
    m_nPlotType = PT_MAT;
}

CMatPlot::~CMatPlot() = default;

// Fills slot 1 from one of two sources: the response surface held by the document, or the selected
// matrix read from the result file. Returns 1 without a document, 2 when no surface exists or no
// value is present, and 0 when the plot can be drawn.
int32_t CMatPlot::Initialize(CDocData* pDocData, int32_t nPlotNo)
{
    CPlot::Initialize(pDocData, nPlotNo);
    if (!VCHECK_EXPR(m_pDocData != nullptr, "m_pDocData", "CMatPlot::Initialize 1"))
        return 1;
    CDocData& dd = *m_pDocData;
    m_bRespSurf = dd.m_bPlotRS;
    // The surface data is copied into the plot, so later drawing, copying and storing work on the
    // plot's own members and not on the document.
    if (m_bRespSurf) {
        m_nSurfaceTypeRS = dd.m_nSurfaceTypeRS;
        m_afGridToValueRS = dd.m_afGridToValueRS;
        m_afBorderRS = dd.m_afBorderRS;
        m_pMissRS = std::make_unique<MissTable>();
        // The document is asked with indices from 0 and the table is stored the same way. IsMissRS
        // of this class takes indices from 1 and subtracts one, so cell (0, 0) here is cell (1, 1)
        // there.
        for (int32_t r = 0; r < RESP_SURF_DIM; ++r)
            for (int32_t c = 0; c < RESP_SURF_DIM; ++c)
                (*m_pMissRS)[static_cast<size_t>(r)][static_cast<size_t>(c)] = dd.IsMissRS(r, c);
        m_asVarNamesRS.insert(m_asVarNamesRS.end(), dd.m_asVarNamesRS.begin(), dd.m_asVarNamesRS.end());
        // The order is fixed: three axis names, three ranges, then minimum and maximum of each
        // axis in turn. Serialize writes the twelve strings in this order without a count, so a
        // change here also changes the meaning of stored plots.
        m_asLabelRS = {dd.m_sAxis1NameRS, dd.m_sAxis2NameRS, dd.m_sAxis3NameRS, dd.GetRangeRS1(),
                       dd.GetRangeRS2(),  dd.GetRangeRS3(),  dd.GetMinRS1(),    dd.GetMaxRS1(),
                       dd.GetMinRS2(),    dd.GetMaxRS2(),    dd.GetMinRS3(),    dd.GetMaxRS3()};
        if (!InitPlotMatrix()) {
            InfoBox("No Response Surface available");
            return 2;
        }
    } else {
        CData* pData = dd.FileData();
        auto p = std::make_unique<CPlotVector>(m_aSelVector[0].m_Spec);
        // For the two three-way file types the component count has to be on the vector before
        // ReadVector runs.
        if (pData && (pData->GetFileTypeCode() == 1044 || pData->GetFileTypeCode() == 1032))
            p->SetNoOfComp(m_nReadParam);
        // A failed read is reported but does not end the set-up. The vector is installed all the
        // same, and CalculatePlot returns 2 if it holds no present value.
        VCHECK_EXPR(p->ReadVector(pData), "m_pVector1->Initialize( pDD->FileData() )",
                    "C2DMatrixPlot::Initialize 3");
        SetPlotVector(1, p.release());
    }
    m_nNoOfRows = m_pVector1->GetLength(D_ROW);
    m_nNoOfCols = m_pVector1->GetLength(D_COL);
    OrFlags(*this, {m_pVector1});
    return CalculatePlot();
}

// Turns the document's surface values into the plot vector. An empty value matrix gives false
// before anything in the plot is changed, which Initialize reports as a missing surface.
bool CMatPlot::InitPlotMatrix()
{
    const CDocData& dd = *m_pDocData;
    if (dd.m_afValuesRS.GetNumElements() == 0)
        return false;
    auto p = std::make_unique<CPlotVector>();
    *p = dd.m_afValuesRS; // set indices 1 to 25 along both directions
    SetPlotVector(1, p.release());
    // Elements 0 and 1 are the limits of the first surface axis (columns), 2 and 3 those of the
    // second (rows). ToFloatScale, ToIntScale and CalculatePlot rely on this layout.
    m_afRangeRS = {dd.m_fMin1RS, dd.m_fMax1RS, dd.m_fMin2RS, dd.m_fMax2RS};
    m_sAxis1NameRS = dd.m_sAxis1NameRS;
    m_sAxis2NameRS = dd.m_sAxis2NameRS;
    return true;
}

// Self-assignment and a source of another plot type leave the plot unchanged. The type check must
// come before the static_cast, which does no check of its own.
CPlot& CMatPlot::operator=(const CPlot& src)
{
    if (this == &src || !CheckSameType(src, PT_MAT, "CMatPlot::operator=", "ASrc.GetType() == PT_MAT"))
        return *this;
    CPlot::operator=(src);
    const auto& m = static_cast<const CMatPlot&>(src);
    m_nNoOfRows = m.m_nNoOfRows;
    m_nNoOfCols = m.m_nNoOfCols;
    m_nUpAngle = m.m_nUpAngle;
    m_nRightAngle = m.m_nRightAngle;
    m_bRespSurf = m.m_bRespSurf;
    m_nSurfaceTypeRS = m.m_nSurfaceTypeRS;
    m_afGridToValueRS = m.m_afGridToValueRS;
    m_afBorderRS = m.m_afBorderRS;
    m_asVarNamesRS = m.m_asVarNamesRS;
    m_asLabelRS = m.m_asLabelRS;
    m_afRangeRS = m.m_afRangeRS;
    m_sAxis1NameRS = m.m_sAxis1NameRS;
    m_sAxis2NameRS = m.m_sAxis2NameRS;
    // The missing-cell table has a single owner, so the copy gets a table of its own. A table left
    // from an earlier surface is dropped when the source has none or is not a surface.
    if (m_bRespSurf && m.m_pMissRS)
        m_pMissRS = std::make_unique<MissTable>(*m.m_pMissRS);
    else
        m_pMissRS.reset();
    return *this;
}

// On a surface, axis 0 is the row direction and carries the second surface axis, so its name is
// the second one. This agrees with the ranges CalculatePlot puts at index 0 and 1; nVec plays no
// part there.
void CMatPlot::GetVectorName(std::string& sOut, int32_t nVec, int32_t nAxis) const
{
    if (m_bRespSurf) {
        sOut = nAxis != 0 ? m_sAxis1NameRS : m_sAxis2NameRS;
        return;
    }
    CPlot::GetVectorName(sOut, nVec, nAxis);
}

// Takes row and column from 1 to RESP_SURF_DIM. The checks stand to the left of "&& bOk", so each
// one runs and reports even after an earlier one failed. A bad index or an absent table gives
// false, that is, not missing.
bool CMatPlot::IsMissRS(int32_t nRow, int32_t nCol) const
{
    bool bOk = VCHECK_EXPR(nRow >= 1, "nRow >= 0", "CMatPlot::IsMissRS-1");
    bOk = VCHECK_EXPR(nRow <= RESP_SURF_DIM, "nRow < RESP_SURF_DIM", "CMatPlot::IsMissRS-2") && bOk;
    bOk = VCHECK_EXPR(nCol >= 1, "nCol >= 0", "CMatPlot::IsMissRS-3") && bOk;
    bOk = VCHECK_EXPR(nCol <= RESP_SURF_DIM, "nCol < RESP_SURF_DIM", "CMatPlot::IsMissRS-4") && bOk;
    if (!bOk || !m_pMissRS)
        return false;
    return (*m_pMissRS)[static_cast<size_t>(nRow - 1)][static_cast<size_t>(nCol - 1)];
}

// The surface's table goes before the vector: a marked cell reads as missing whatever number the
// vector holds there.
float CMatPlot::GetMatValue(int32_t nRow, int32_t nCol) const
{
    if (m_bRespSurf && IsMissRS(nRow, nCol))
        return fMissing;
    if (!m_pVector1)
        return fMissing;
    return (*m_pVector1)(nRow, nCol);
}

// Converts a grid position from 1 to 25 into an axis value. Axis 0 rises with the position, axis 1
// falls, because row 1 lies at the maximum. With limits 0 and 48, position 7 gives 48 - 48 * 18 /
// 24 = 12 on axis 0, but 48 - 48 * 6 / 24 = 36 on axis 1.
float CMatPlot::ToFloatScale(int32_t nAxis, float fPos) const
{
    const float min0 = m_afRangeRS[0], max0 = m_afRangeRS[1], min1 = m_afRangeRS[2], max1 = m_afRangeRS[3];
    if (nAxis == 0)
        return max0 - (max0 - min0) * (25.0f - fPos) / 24.0f;
    if (nAxis == 1)
        return max1 - (max1 - min1) * (1.0f - fPos) / (1.0f - 25.0f);
    VCHECK_EXPR(false, "FALSE", "CMatPlot::ToFloatScale");
    return 0.0f;
}

// The way back from ToFloatScale, with the target ends swapped for axis 1 to keep row 1 at the
// maximum. The result is still a fraction; callers round it with nint to get an index.
float CMatPlot::ToIntScale(int32_t nAxis, float fValue) const
{
    if (nAxis != 0 && nAxis != 1) {
        VCHECK_EXPR(false, "FALSE", "CMatPlot::ToIntScale");
        return 0.0f;
    }
    const float lo = m_afRangeRS[static_cast<size_t>(2 * nAxis)],
                hi = m_afRangeRS[static_cast<size_t>(2 * nAxis + 1)];
    return nAxis == 0 ? ChangeScale(fValue, lo, hi, 1.0f, 25.0f) : ChangeScale(fValue, lo, hi, 25.0f, 1.0f);
}

void CMatPlot::ToFloatRect(CFloatRect& r) const
{
    r.left = ToFloatScale(0, r.left);
    r.right = ToFloatScale(0, r.right);
    r.top = ToFloatScale(1, r.top);
    r.bottom = ToFloatScale(1, r.bottom);
}

void CMatPlot::ToFloatPoint(float& x, float& y) const
{
    x = ToFloatScale(0, x);
    y = ToFloatScale(1, y);
}

// Moves the four limits to the nearest grid lines by converting to positions, rounding and
// converting back. Since rows run against axis 1, its high limit is the small position and is held
// at 1 or above, while its low limit is held at RESP_SURF_DIM or below.
void CMatPlot::AdjustRanges(float& fAxis1Low, float& fAxis1High, float& fAxis0Low, float& fAxis0High) const
{
    if (!VCHECK_EXPR(m_bRespSurf, "m_bRespSurf", "CMatPlot::AdjustRanges"))
        return;
    const int32_t p1High = std::max(1, nint(ToIntScale(1, fAxis1High)));
    const int32_t p1Low = std::min(RESP_SURF_DIM, nint(ToIntScale(1, fAxis1Low)));
    const int32_t p0Low = std::max(1, nint(ToIntScale(0, fAxis0Low)));
    const int32_t p0High = std::min(RESP_SURF_DIM, nint(ToIntScale(0, fAxis0High)));
    fAxis1High = ToFloatScale(1, static_cast<float>(p1High));
    fAxis1Low = ToFloatScale(1, static_cast<float>(p1Low));
    fAxis0Low = ToFloatScale(0, static_cast<float>(p0Low));
    fAxis0High = ToFloatScale(0, static_cast<float>(p0High));
}

// Finds the smallest and largest present value in a window; f1 and f2 bound the rows, f3 and f4
// the columns. On a surface the row limits change places: with axis 1 from 0 to 48, f1 = 0 and f2
// = 36 become rows 7 to 25.
void CMatPlot::GetZRange(float f1, float f2, float f3, float f4, float* pMin, float* pMax) const
{
    int32_t r1, r2, c1, c2;
    if (m_bRespSurf) {
        r1 = nint(ToIntScale(1, f2));
        r2 = nint(ToIntScale(1, f1));
        c1 = nint(ToIntScale(0, f3));
        c2 = nint(ToIntScale(0, f4));
    } else {
        r1 = nint(f1);
        r2 = nint(f2);
        c1 = nint(f3);
        c2 = nint(f4);
    }
    float lo = fMissing, hi = fMissing;
    bool bAny = false;
    if (m_pVector1) {
        // Clipping to the set indices keeps the reads inside the vector. If nothing overlaps, the
        // loops do not run and both results stay missing.
        const int32_t rFirst = std::max(r1, m_pVector1->GetFirstSetIdx(D_ROW));
        const int32_t rLast = std::min(r2, m_pVector1->GetLastSetIdx(D_ROW));
        const int32_t cFirst = std::max(c1, m_pVector1->GetFirstSetIdx(D_COL));
        const int32_t cLast = std::min(c2, m_pVector1->GetLastSetIdx(D_COL));
        for (int32_t r = rFirst; r <= rLast; ++r)
            for (int32_t c = cFirst; c <= cLast; ++c) {
                const float x = (*m_pVector1)(r, c);
                if (IsMiss(x))
                    continue;
                // bAny makes the first present value replace both limits; comparing with the
                // initial fMissing would give a wrong range.
                if (!bAny || x < lo)
                    lo = x;
                if (!bAny || x > hi)
                    hi = x;
                bAny = true;
            }
    }
    if (pMin)
        *pMin = lo;
    if (pMax)
        *pMax = hi;
}

// Sets the limits for rows (index 0), columns (1) and values (2), then the element counts. Slot 1
// must be filled first; without a vector, or with no present value, the result is 2.
int32_t CMatPlot::CalculatePlot()
{
    if (!VCHECK_EXPR(m_pVector1 != nullptr, "m_pVector1", "CMatPlot::CalculatePlot"))
        return 2;
    if (m_bRespSurf) {
        // The limits start inverted, so the first present cell sets both. Cells are read through
        // GetMatValue so that the ones marked missing do not widen the range.
        m_fMin[2] = kFltMax;
        m_fMax[2] = -kFltMax;
        for (int32_t r = 1; r <= RESP_SURF_DIM; ++r)
            for (int32_t c = 1; c <= RESP_SURF_DIM; ++c) {
                const float x = GetMatValue(r, c);
                if (!IsMiss(x))
                    Widen(x, m_fMin[2], m_fMax[2]);
            }
        m_fMin[0] = m_afRangeRS[2];
        m_fMax[0] = m_afRangeRS[3];
        m_fMin[1] = m_afRangeRS[0];
        m_fMax[1] = m_afRangeRS[1];
    } else {
        PresentMinMax(*m_pVector1, m_fMin[2], m_fMax[2]);
        m_fMin[0] = static_cast<float>(m_pVector1->GetFirstSetIdx(D_ROW));
        m_fMax[0] = static_cast<float>(m_pVector1->GetLastSetIdx(D_ROW));
        m_fMin[1] = static_cast<float>(m_pVector1->GetFirstSetIdx(D_COL));
        m_fMax[1] = static_cast<float>(m_pVector1->GetLastSetIdx(D_COL));
    }
    m_nMissing = m_pVector1->GetNoOfMissing();
    m_nPresent = m_pVector1->GetNoOfValues();
    m_nElements = m_nMissing + m_nPresent;
    return m_nPresent <= 0 ? 2 : 0;
}

// Reading must follow the order of writing exactly, as the stream holds no field names. Loading
// goes through local variables, so an exception on the way leaves this class's own members as they
// were; the base part has been read by then.
void CMatPlot::Serialize(plat::CArchive& ar)
{
    CPlot::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_nNoOfRows << m_nNoOfCols << m_nUpAngle << m_nRightAngle;
        ar.WriteBool32(m_bRespSurf);
        ar << m_nSurfaceTypeRS;
        for (const auto& s : m_asLabelRS)
            ar << s;
        for (float f : m_afRangeRS)
            ar << f;
        ar << m_sAxis1NameRS << m_sAxis2NameRS;
        m_afGridToValueRS.Serialize(ar);
        m_afBorderRS.Serialize(ar);
        ar << static_cast<int32_t>(m_asVarNamesRS.size());
        for (const auto& s : m_asVarNamesRS)
            ar << s;
        // The missing-cell grid travels with the plot, so a reloaded surface hides the same cells.
        ar.WriteBool32(m_pMissRS != nullptr);
        // The cells are stored row by row as one byte each without their number, so the reader
        // depends on the same table size.
        if (m_pMissRS)
            for (const auto& row : *m_pMissRS)
                for (bool b : row)
                    ar << static_cast<uint8_t>(b ? 1 : 0);
        return;
    }
    int32_t nRows = 0, nCols = 0, nUp = 0, nRight = 0, nType = 0;
    ar >> nRows >> nCols >> nUp >> nRight;
    const bool bRS = ar.ReadBool32();
    ar >> nType;
    std::array<std::string, 12> labels;
    for (auto& s : labels)
        s = ar.ReadString();
    std::array<float, 4> range{};
    for (float& f : range)
        ar >> f;
    std::string a1 = ar.ReadString(), a2 = ar.ReadString();
    CFloatMatrix grid, border;
    grid.Serialize(ar);
    border.Serialize(ar);
    int32_t nNames = 0;
    ar >> nNames;
    // A negative count, or one larger than the file has bytes, is refused before the loop starts
    // to read and store names.
    if (nNames < 0 || static_cast<uint64_t>(nNames) > ar.GetFile()->GetLength())
        throw plat::CArchiveException(plat::CArchiveException::badIndex);
    std::vector<std::string> names;
    for (int32_t i = 0; i < nNames; ++i)
        names.push_back(ar.ReadString());
    std::unique_ptr<MissTable> miss;
    if (ar.ReadBool32()) {
        miss = std::make_unique<MissTable>();
        for (auto& row : *miss)
            for (bool& b : row) {
                uint8_t v = 0;
                ar >> v;
                b = v != 0;
            }
    }
    m_nNoOfRows = nRows;
    m_nNoOfCols = nCols;
    m_nUpAngle = nUp;
    m_nRightAngle = nRight;
    m_bRespSurf = bRS;
    m_nSurfaceTypeRS = nType;
    m_asLabelRS = labels;
    m_afRangeRS = range;
    m_sAxis1NameRS = a1;
    m_sAxis2NameRS = a2;
    m_afGridToValueRS = grid;
    m_afBorderRS = border;
    m_asVarNamesRS = std::move(names);
    // Stays null when the stored flag was false, and IsMissRS then reports no cell as missing.
    m_pMissRS = std::move(miss);
}
