/*
 * Draws a two-level experimental design as a square or a cube, with a mean response or a run count
 * at the corners and at the centre. CDesignPlot::Initialize reads the response and two or three
 * factor columns from the result, settles a low and a high value per axis, and lets CubeCells sort
 * the runs into cells before CalculatePlot derives the value range. CDesignLayout then draws from
 * those stored cells without going back to the result. Its PreInitPlot must find the plot first,
 * and InitPlotView must run before PlotIDLine and Plot, because it sets the colour and the band
 * heights they use. Bit k of a corner index means "axis k is high" in the calculation and in the
 * drawing alike.
 */
#include "tableplots/DesignPlot.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "matrix/SamProps.h"
#include "matrix/VarLevel.h"
#include "matrix/VarProps.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "plotting/DocData.h"
#include "plotting/PaneFactories.h"
#include "plotting/PlotTypes.h"
#include "plotting/UserDC.h"
#include "results/ResData.h"
#include "store/SubOpt.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

IMPLEMENT_SERIAL(CDesignPlot, plat::CObject, 0)

namespace {

// Dimension kinds and matrix ids of the result's catalogue read here.
constexpr int32_t K_NONE = 0, K_YVARS = 2, K_SAMPLES = 3, K_XVARS2 = 27;
// Factor columns are read from ID_XRAW with K_XVARS2, the response from ID_YRAW with K_YVARS.
constexpr int32_t ID_XRAW = 1, ID_YRAW = 2;
/// Initialize's answer when there is nothing to draw.
constexpr int32_t kNothing = 2;

// Reads one column over the samples, so row r of any column read this way belongs to the same run;
// CubeCells pairs factors and response by that row number.
bool ReadColumn(CResData& res, int32_t nId, int32_t nCol, int32_t kc, CFloatArray& out)
{
    return CPlot::ReadResultData(&res, nId, 0, 0, K_SAMPLES, nCol, kc, 0, K_NONE, &out);
}

// A row outside the column, or a column without cells, reads as missing, so callers can loop over
// the rows of one array while indexing another.
float At(const CFloatArray& a, int32_t i)
{
    return i >= 0 && i < a.Rows() && a.Cols() > 0 ? a(i, 0) : fMissing;
}

/// Level i of design variable nVar (from 1): of the result's level-variable list, else of its
/// X-variable properties; null when neither has it.
const CVarLevel* LevelOf(CResData& res, int32_t nVar, size_t i)
{
    // The second list is also tried when the first one knows the variable but has no level i. For
    // nVar 2 and i 1 this looks at entry 1 of each list and its level 1. The pointer returned
    // still belongs to the list.
    for (CVarPropsList* list : {&res.GetLVarPropsList(), &res.GetXVarPropsList()}) {
        if (nVar < 1 || static_cast<size_t>(nVar) > list->size() || !(*list)[size_t(nVar - 1)])
            continue;
        const CVarLevelList& levels = (*list)[size_t(nVar - 1)]->GetLevels();
        if (i < levels.size())
            return levels[i].get();
    }
    return nullptr;
}

/// Whether column n is a column of the result matrix.
bool HasColumn(CResData& res, int32_t nId, int32_t n)
{
    std::unique_ptr<CMatrixInfo> mi = res.GetResultMatrixInfo(nId);
    if (!mi)
        return false;
    // The matrix reference is used only while mi is alive, since mi owns the matrix info it comes
    // from.
    const CMatrix& m = mi->GetMatrix();
    return n >= m.GetStartCol() && n <= m.GetEndCol();
}

std::string ColumnName(CResData& res, int32_t nId, int32_t n)
{
    std::unique_ptr<CMatrixInfo> mi = res.GetResultMatrixInfo(nId);
    return mi ? mi->GetColName(n) : std::string();
}

/// The value with the decimals, locale-free.
std::string Fixed(float f, int32_t nDecimals)
{
    // 64 characters are enough for a float here: the largest has 39 digits before the point, and
    // sign, point and at most 6 decimals bring that to 47. Should the conversion fail all the
    // same, the general number format takes over.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, double(f), std::chars_format::fixed, nDecimals);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : FormatPlotValue(f);
}

// The order of the fields is the stored format; ReadCells must take them back in exactly this
// order.
void WriteCells(plat::CArchive& ar, const SCubeCells& c)
{
    for (size_t i = 0; i < 8; ++i)
        ar << c.afMean[i] << c.anRuns[i];
    ar << c.fCentreMean << c.nCentreRuns << c.nOtherRuns;
}

void ReadCells(plat::CArchive& ar, SCubeCells& c)
{
    for (size_t i = 0; i < 8; ++i)
        ar >> c.afMean[i] >> c.anRuns[i];
    ar >> c.fCentreMean >> c.nCentreRuns >> c.nOtherRuns;
    // Counts can be zero but not negative, so a negative one marks a damaged record and ends the
    // load with an exception.
    const auto bad = [](int32_t n) { return n < 0; };
    if (std::any_of(c.anRuns.begin(), c.anRuns.end(), bad) || bad(c.nCentreRuns) || bad(c.nOtherRuns))
        throw plat::CArchiveException(plat::CArchiveException::badIndex);
}

} // namespace

// Sorts each run into one corner, the centre or "other", and averages the response per cell. A
// corner's index is the sum of the bits of its high axes: X high, Y low, Z high gives 1 + 4 = 5.
// With two axes the indices stay within 0 to 3, and cells 4 to 7 keep zero runs and a missing
// mean.
SCubeCells CubeCells(const std::array<const CFloatArray*, 3>& axes, int32_t nAxes, const CFloatArray& y,
                     const std::array<float, 3>& low, const std::array<float, 3>& high)
{
    SCubeCells c;
    nAxes = std::clamp(nAxes, 1, 3);
    std::array<double, 8> sum{};
    // Valued runs are counted apart from all runs, because a run without a response still counts
    // in its cell but must not lower the mean. Responses 4, 6 and missing give 3 runs and a mean
    // of 5.
    std::array<int32_t, 8> nValued{};
    double centreSum = 0.0;
    int32_t nCentreValued = 0;
    const int32_t nRuns = y.Rows();
    for (int32_t r = 0; r < nRuns; ++r) {
        int32_t corner = 0;
        int32_t nCentre = 0, nCorner = 0;
        for (int32_t k = 0; k < nAxes; ++k) {
            const CFloatArray* a = axes[size_t(k)];
            const float v = a ? At(*a, r) : fMissing;
            const float lo = low[size_t(k)], hi = high[size_t(k)];
            // The tolerance scales with the axis: for levels 10 and 20 it is 0.001, so 10.0005
            // still counts as low and 15 as the midpoint. It absorbs float rounding without
            // merging neighbouring settings.
            const float tol = 1e-4f * std::fabs(hi - lo);
            // Leaving the loop keeps both counters below nAxes, so a run with a missing factor
            // value ends up among the other runs.
            if (IsMiss(v))
                break;
            if (std::fabs(v - lo) <= tol) {
                ++nCorner;
            } else if (std::fabs(v - hi) <= tol) {
                ++nCorner;
                corner |= 1 << k;
            } else if (std::fabs(v - (lo + hi) / 2.0f) <= tol) {
                ++nCentre;
            }
        }
        const float fy = At(y, r);
        // A run must be at a level on every axis to be a corner, or at the midpoint on every axis
        // to be the centre. A mixture, such as X low and Y at its midpoint, belongs to neither and
        // is counted as another run.
        if (nCorner == nAxes) {
            ++c.anRuns[size_t(corner)];
            if (!IsMiss(fy)) {
                sum[size_t(corner)] += fy;
                ++nValued[size_t(corner)];
            }
        } else if (nCentre == nAxes) {
            ++c.nCentreRuns;
            if (!IsMiss(fy)) {
                centreSum += fy;
                ++nCentreValued;
            }
        } else {
            ++c.nOtherRuns;
        }
    }
    // An empty cell, or one whose runs all lack a response, gets the missing value instead of a
    // division by zero.
    for (size_t i = 0; i < 8; ++i)
        c.afMean[i] = nValued[i] > 0 ? float(sum[i] / nValued[i]) : fMissing;
    c.fCentreMean = nCentreValued > 0 ? float(centreSum / nCentreValued) : fMissing;
    return c;
}

// --- the plot ---

CDesignPlot::CDesignPlot()
{
    m_nPlotType = PT_DESIGN;
}

// Returns kNothing when there is nothing to draw, else the 0 of CalculatePlot. An early return
// leaves the members set up to that point as they are and does not recalculate the cells.
int32_t CDesignPlot::Initialize(CDocData* pDocData, int32_t nPlotNo)
{
    CPlot::Initialize(pDocData, nPlotNo);
    CResData* pRes = pDocData ? pDocData->ResData() : nullptr;
    if (!VCHECK_EXPR(pRes != nullptr, "m_pDocData->ResData()", "CDesignPlot::Initialize 0"))
        return kNothing;
    m_nYVar = pDocData->m_nSelYVar;
    m_anAxis = {pDocData->m_nSelXVar, pDocData->m_nRSVar1, pDocData->m_nRSVar2};
    // The third axis is optional: a variable number of 0 or less gives the flat, two-axis square.
    m_nAxes = m_anAxis[2] > 0 ? 3 : 2;
    m_nShow = pDocData->m_anPlotParam[0] == 1 ? 1 : 0;
    // A negative parameter selects one decimal, and anything above 6 is cut to 6, the same limit
    // Serialize enforces on loading.
    m_nDecimals = pDocData->m_anPlotParam[1] < 0 ? 1 : std::min(pDocData->m_anPlotParam[1], 6);
    // A response or an axis the result lacks (a record of another result) draws nothing.
    CFloatArray y;
    // The column is checked against the matrix bounds before it is read, so a stale selection ends
    // here.
    if (!HasColumn(*pRes, ID_YRAW, m_nYVar) || !ReadColumn(*pRes, ID_YRAW, m_nYVar, K_YVARS, y))
        return kNothing;
    m_sYVarName = ColumnName(*pRes, ID_YRAW, m_nYVar);
    std::array<CFloatArray, 3> x;
    for (size_t k = 0; k < size_t(m_nAxes); ++k) {
        const int32_t v = m_anAxis[k];
        if (!HasColumn(*pRes, ID_XRAW, v) || !ReadColumn(*pRes, ID_XRAW, v, K_XVARS2, x[k]))
            return kNothing;
        m_asAxisName[k] = ColumnName(*pRes, ID_XRAW, v);
        // The design's low and high levels where runs lie at both; else the least and largest
        // value of the cube runs, else of all runs (a category variable's codes, a table whose
        // levels its values do not use).
        const CVarLevel* l0 = LevelOf(*pRes, v, 0);
        const CVarLevel* l1 = LevelOf(*pRes, v, 1);
        const auto* c0 = dynamic_cast<const CVarLevelCont*>(l0);
        const auto* c1 = dynamic_cast<const CVarLevelCont*>(l1);
        const CSamPropsList& sams = pRes->GetSamPropsList();
        // Sample types are used only if the list has one entry per row; otherwise entry r could
        // describe a different run. The max keeps a negative row count from turning into a huge
        // unsigned number.
        const bool bTyped = sams.size() == size_t(std::max(x[k].Rows(), 0));
        bool bAny = false, bCube = false, bAtLow = false, bAtHigh = false;
        float lo = 0.0f, hi = 0.0f, cubeLo = 0.0f, cubeHi = 0.0f;
        for (int32_t r = 0; r < x[k].Rows(); ++r) {
            const float f = At(x[k], r);
            if (IsMiss(f))
                continue;
            lo = bAny ? std::min(lo, f) : f;
            hi = bAny ? std::max(hi, f) : f;
            bAny = true;
            if (bTyped && sams[size_t(r)] && sams[size_t(r)]->GetSampleType() == DPT_CUBE) {
                cubeLo = bCube ? std::min(cubeLo, f) : f;
                cubeHi = bCube ? std::max(cubeHi, f) : f;
                bCube = true;
            }
            // The comparison is exact, and both levels must occur in the data. With levels 10 and
            // 20 but values from 12 to 18, neither flag is set and the range comes from the runs
            // instead, so that corners can be filled.
            bAtLow = bAtLow || (c0 && f == c0->GetValue());
            bAtHigh = bAtHigh || (c1 && f == c1->GetValue());
        }
        if (!bAny)
            return kNothing;
        const bool bLevels = c0 && c1 && bAtLow && bAtHigh;
        m_afLow[k] = bLevels ? c0->GetValue() : bCube ? cubeLo : lo;
        m_afHigh[k] = bLevels ? c1->GetValue() : bCube ? cubeHi : hi;
        // A category variable keeps its level texts (its cells hold the levels' codes in order).
        const bool bCategory = dynamic_cast<const CVarLevelCat*>(l0) && dynamic_cast<const CVarLevelCat*>(l1);
        // The level texts describe the level values. Once the range comes from the runs of a
        // continuous variable they no longer fit, so the pointers are dropped and the numbers
        // themselves become the names.
        if (!bLevels && !bCategory)
            l0 = l1 = nullptr;
        // Rejects a constant column and levels in reverse order. With equal ends the tolerance in
        // CubeCells would be 0 and the high branch could never be reached.
        if (!(m_afLow[k] < m_afHigh[k]))
            return kNothing;
        const auto name = [](const CVarLevel* l, float f) {
            std::string s;
            if (l)
                l->GetStrValue(&s);
            return s.empty() ? FormatPlotValue(f) : s;
        };
        m_asLowName[k] = name(l0, m_afLow[k]);
        m_asHighName[k] = name(l1, m_afHigh[k]);
    }
    // With two axes x[2] is still empty, but CubeCells does not look beyond the first m_nAxes
    // columns.
    m_Cells = CubeCells({&x[0], &x[1], &x[2]}, m_nAxes, y, m_afLow, m_afHigh);
    return CalculatePlot();
}

// Takes the value range from the corner means alone; the centre mean does not enter it. m_nMissing
// counts corners without a mean, not runs: a cube with 6 valued corners gives 6 present and 2
// missing. Without any valued corner the range stays 0 to 0.
int32_t CDesignPlot::CalculatePlot()
{
    m_fMin = {0.0f, 0.0f, 0.0f};
    m_fMax = {0.0f, 0.0f, 0.0f};
    const int32_t nCorners = m_nAxes == 3 ? 8 : 4;
    m_nPresent = 0;
    bool bAny = false;
    for (int32_t i = 0; i < nCorners; ++i) {
        const float f = m_Cells.afMean[size_t(i)];
        if (IsMiss(f))
            continue;
        ++m_nPresent;
        m_fMin[1] = bAny ? std::min(m_fMin[1], f) : f;
        m_fMax[1] = bAny ? std::max(m_fMax[1], f) : f;
        bAny = true;
    }
    m_nElements = nCorners;
    m_nMissing = nCorners - m_nPresent;
    return 0;
}

// A negative index asks for the centre. A corner the plot does not have gives an empty text,
// whereas an existing one without data gives "-". A mean of 12.34 with one decimal reads "12.3".
std::string CDesignPlot::CellText(int32_t nCorner) const
{
    const bool bCentre = nCorner < 0;
    // This check also keeps the index within the eight cells before the arrays are read.
    if (!bCentre && (nCorner > 7 || (m_nAxes == 2 && nCorner > 3)))
        return {};
    const int32_t nRuns = bCentre ? m_Cells.nCentreRuns : m_Cells.anRuns[size_t(nCorner)];
    const float fMean = bCentre ? m_Cells.fCentreMean : m_Cells.afMean[size_t(nCorner)];
    if (m_nShow == 1)
        return nRuns > 0 ? std::to_string(nRuns) : "-";
    return IsMiss(fMean) ? "-" : Fixed(fMean, m_nDecimals);
}

// A source of another type, or the plot itself, leaves this plot unchanged. A member added to the
// class must be copied here too, because loading ends in this kind of assignment.
CPlot& CDesignPlot::operator=(const CPlot& src)
{
    if (!CheckSameType(src, PT_DESIGN, "CDesignPlot::operator=", "ASrc.GetType() == PT_DESIGN") ||
        &src == this)
        return *this;
    const auto* p = dynamic_cast<const CDesignPlot*>(&src);
    if (!p)
        return *this;
    CPlot::operator=(src);
    m_nYVar = p->m_nYVar;
    m_sYVarName = p->m_sYVarName;
    m_nAxes = p->m_nAxes;
    m_anAxis = p->m_anAxis;
    m_asAxisName = p->m_asAxisName;
    m_asLowName = p->m_asLowName;
    m_asHighName = p->m_asHighName;
    m_afLow = p->m_afLow;
    m_afHigh = p->m_afHigh;
    m_nShow = p->m_nShow;
    m_nDecimals = p->m_nDecimals;
    m_Cells = p->m_Cells;
    return *this;
}

// Storing and loading must name the same fields in the same order. Three axes are written even for
// a two-axis plot, which keeps the record layout fixed.
void CDesignPlot::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        CPlot::Serialize(ar);
        ar << m_nYVar << m_sYVarName << m_nAxes;
        for (size_t k = 0; k < 3; ++k)
            ar << m_anAxis[k] << m_asAxisName[k] << m_asLowName[k] << m_asHighName[k] << m_afLow[k]
               << m_afHigh[k];
        ar << m_nShow << m_nDecimals;
        WriteCells(ar, m_Cells);
        return;
    }
    // Loading fills a temporary plot, so an exception on a damaged record leaves this one as it
    // was. The qualified call reads just the base part; a plain p->Serialize would enter this
    // method again without end.
    auto p = std::make_unique<CDesignPlot>();
    p->CPlot::Serialize(ar);
    ar >> p->m_nYVar >> p->m_sYVarName >> p->m_nAxes;
    for (size_t k = 0; k < 3; ++k)
        ar >> p->m_anAxis[k] >> p->m_asAxisName[k] >> p->m_asLowName[k] >> p->m_asHighName[k] >>
            p->m_afLow[k] >> p->m_afHigh[k];
    ar >> p->m_nShow >> p->m_nDecimals;
    ReadCells(ar, p->m_Cells);
    // The number of axes is a loop bound over arrays of three and the decimals size the text in
    // Fixed, so values outside their ranges must not get through.
    if ((p->m_nAxes != 2 && p->m_nAxes != 3) || p->m_nShow < 0 || p->m_nShow > 1 || p->m_nDecimals < 0 ||
        p->m_nDecimals > 6)
        throw plat::CArchiveException(plat::CArchiveException::badIndex);
    static_cast<CPlot&>(*this) = static_cast<const CPlot&>(*p);
}

// --- the layout ---

CDesignLayout::CDesignLayout()
{
    m_nPlotType = PT_DESIGN;
    m_nLayout = PL_DESIGN;
}

CLayout& CDesignLayout::operator=(const CLayout& src)
{
    if (VCHECK_EXPR(src.m_nLayout == PL_DESIGN, "ASrc.GetLayoutType() == PL_DESIGN",
                    "CDesignLayout::operator=") &&
        &src != this)
        CLayout::operator=(src);
    return *this;
}

// Picks the first plot of the list without taking ownership. An empty list or a plot of another
// type leaves the pointer null and the result false; the drawing methods test for that null.
bool CDesignLayout::PreInitPlot()
{
    m_pPlot = nullptr;
    if (m_pPlotList && !m_pPlotList->empty())
        m_pPlot = dynamic_cast<const CDesignPlot*>(m_pPlotList->front());
    return VCHECK_EXPR(m_pPlot != nullptr, "m_pPlot != NULL", "CDesignLayout::PreInitPlot 1");
}

// Sets up a 1 by 1 window with y rising upwards and reserves the bands that Plot keeps clear:
// m_fPIDHeight at the bottom and m_fHeaderHeight at the top. With a character height of 0.03 the
// two title lines hang from 0.991 and 0.958, and the header takes 0.084.
void CDesignLayout::InitPlotView()
{
    m_pDC->SetWindow(0.0f, 0.0f, 1.0f, 1.0f);
    m_pDC->SetViewport(GetFullViewport());
    m_pDC->SetTextFont(m_fCharWidth, m_fCharHeight, 1);
    m_fPIDHeight = m_pSubOpt && m_pSubOpt->Get_bShowPlotID() ? 1.1f * m_fCharHeight : 0.0f;
    m_nColor = GetFgColor();
    m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
    m_fHeaderHeight = 0.0f;
    if (!m_pPlot)
        return;
    const float h = m_fCharHeight;
    m_pDC->SetTextAlign(UDC_CENTER, UDC_TOP);
    m_pDC->TextOut(CFloatPoint(0.5f, 1.0f - 0.3f * h), "Response: " + m_pPlot->m_sYVarName);
    m_pDC->TextOut(CFloatPoint(0.5f, 1.0f - 1.4f * h),
                   m_pPlot->m_nShow == 1 ? "Number of runs at each corner" : "Mean response at each corner");
    m_fHeaderHeight = 2.8f * h;
}

void CDesignLayout::PlotIDLine()
{
    if (!m_pSubOpt || !m_pSubOpt->Get_bShowPlotID() || !m_pPlot)
        return;
    const CFloatRect band(0.0f, 0.0f, 1.0f, m_fPIDHeight);
    // Viewport and window get the same rectangle, so a unit keeps its size inside the band. Both
    // are set back to the full view at the end.
    m_pDC->SetViewport(band);
    m_pDC->SetWindow(band);
    m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
    if (!m_pDC->IsPrinter())
        m_pDC->DrawWindowFrame(true, false, false, false);
    m_pDC->SetTextAlign(UDC_LEFT, UDC_BOTTOM);
    std::string s = "Design Plot, " + m_pPlot->m_sYVarName + ":";
    for (int32_t k = 0; k < m_pPlot->m_nAxes; ++k)
        s += (k == 0 ? " " : ", ") + m_pPlot->m_asAxisName[size_t(k)];
    m_pDC->TextOut(CFloatPoint(0.0f, 0.0f), s);
    m_pDC->SetViewport(GetFullViewport());
    m_pDC->SetWindow(0.0f, 0.0f, 1.0f, 1.0f);
}

void CDesignLayout::Plot()
{
    if (!m_pPlot)
        return;
    const CDesignPlot& p = *m_pPlot;
    m_pDC->SetWindow(0.0f, 0.0f, 1.0f, 1.0f);
    m_pDC->SetViewport(GetFullViewport());
    m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
    const float w = m_fCharWidth, h = m_fCharHeight;
    const bool b3 = p.m_nAxes == 3;

    // The legend of the axes and the runs elsewhere, from the bottom up.
    float yLegend = m_fPIDHeight + 0.4f * h;
    m_pDC->SetTextAlign(UDC_LEFT, UDC_BOTTOM);
    if (p.m_Cells.nOtherRuns > 0) {
        m_pDC->TextOut(CFloatPoint(w, yLegend), std::to_string(p.m_Cells.nOtherRuns) +
                                                    (p.m_Cells.nOtherRuns == 1 ? " run lies" : " runs lie") +
                                                    " on no corner and not at the centre");
        yLegend += 1.1f * h;
    }
    // Lines are stacked upwards, so the axes run backwards to leave X on top and the last axis at
    // the bottom.
    for (int32_t k = p.m_nAxes - 1; k >= 0; --k) {
        const size_t a = size_t(k);
        m_pDC->TextOut(CFloatPoint(w, yLegend), std::string(1, "XYZ"[a]) + ": " + p.m_asAxisName[a] + ", " +
                                                    p.m_asLowName[a] + " (low) to " + p.m_asHighName[a] +
                                                    " (high)");
        yLegend += 1.1f * h;
    }

    // The cube in the room left, square on the screen: lengths in pixels, then window units.
    const float devW = float(std::max(m_pDC->DevWidth(), 1)), devH = float(std::max(m_pDC->DevHeight(), 1));
    const float left = 4.0f * w, right = 1.0f - 6.0f * w;
    const float bottom = yLegend + 2.2f * h, top = 1.0f - m_fHeaderHeight - 1.6f * h;
    const float fDepthX = b3 ? 0.45f : 0.0f, fDepthY = b3 ? 0.32f : 0.0f;
    // The slanted depth widens the figure to 1.45 edges and raises it to 1.32, so the edge must
    // satisfy both directions. A room of 640 by 360 pixels allows 441 and 272 pixels, and the
    // smaller wins. The floor of 1 keeps the cube from turning inside out when text leaves no
    // room.
    const float sPx = std::max(
        1.0f, std::min((right - left) * devW / (1.0f + fDepthX), (top - bottom) * devH / (1.0f + fDepthY)));
    // One pixel length becomes two window lengths, because the window is 1 by 1 whatever the shape
    // of the device; a single length would stretch the square.
    const float sx = sPx / devW, sy = sPx / devH;
    const float dx = fDepthX * sx, dy = fDepthY * sy;
    // Half the total extent, depth included, is taken off the middle of the room, which centres
    // the whole figure and not just its front face.
    const float x0 = (left + right) / 2.0f - (sx + dx) / 2.0f, y0 = (bottom + top) / 2.0f - (sy + dy) / 2.0f;
    const int32_t nCorners = b3 ? 8 : 4;
    for (int32_t c = 0; c < nCorners; ++c)
        m_aCorner[size_t(c)] = CFloatPoint(x0 + float(c & 1) * sx + float((c >> 2) & 1) * dx,
                                           y0 + float((c >> 1) & 1) * sy + float((c >> 2) & 1) * dy);
    m_Centre = CFloatPoint(x0 + (sx + dx) / 2.0f, y0 + (sy + dy) / 2.0f);

    // The edges join corners one axis apart; those of the hidden back corner (X and Y low, Z high)
    // are dotted.
    for (int32_t c = 0; c < nCorners; ++c)
        for (int32_t k = 0; k < p.m_nAxes; ++k) {
            // Setting a bit that is already set gives the same corner, so each edge is drawn once,
            // from its low end: 12 for the cube, 4 for the square.
            const int32_t d = c | (1 << k);
            if (d == c)
                continue;
            const bool bHidden = b3 && (c == 4 || d == 4);
            const CFloatPoint& a = m_aCorner[size_t(c)];
            const CFloatPoint& b = m_aCorner[size_t(d)];
            m_pDC->DrawLine(a.x, a.y, b.x, b.y, !bHidden);
        }

    // The corners and their texts, each away from the corner's edges: on the side its X and Y
    // edges leave free, below rather than above where its depth edge rises there (the front top
    // right corner) and above rather than below where the depth edge falls there (the back bottom
    // left one).
    const int32_t nDot = std::max(3, int32_t(std::lround(0.5f * h * devH)));
    m_pDC->SetColor(CURVE_COLOR(p.m_nPlotNo), CUserDC::GetCurBkColor());
    for (int32_t c = 0; c < nCorners; ++c) {
        const CFloatPoint& pt = m_aCorner[size_t(c)];
        const bool bRight = (c & 1) != 0;
        bool bTop = ((c >> 1) & 1) != 0;
        if (b3 && (c == 3 || c == 4))
            bTop = !bTop;
        // The dot shows that runs exist, even if none has a response; the text is written for each
        // corner, so an empty one shows "-" without a dot.
        if (p.m_Cells.anRuns[size_t(c)] > 0)
            m_pDC->DrawCircle(pt, nDot, true, false);
        m_pDC->SetTextAlign(bRight ? UDC_LEFT : UDC_RIGHT, bTop ? UDC_BOTTOM : UDC_TOP);
        m_pDC->TextOut(CFloatPoint(pt.x + (bRight ? 0.6f : -0.6f) * w, pt.y + (bTop ? 0.3f : -0.3f) * h),
                       p.CellText(c));
    }
    if (p.m_Cells.nCentreRuns > 0) {
        m_pDC->DrawCircle(m_Centre, nDot, true, false);
        m_pDC->SetTextAlign(UDC_LEFT, UDC_MIDDLE);
        m_pDC->TextOut(CFloatPoint(m_Centre.x + 0.8f * w, m_Centre.y), p.CellText(-1));
    }

    // The axis names at the middle of their first edges.
    m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
    const auto mid = [&](int32_t a, int32_t b) {
        return CFloatPoint((m_aCorner[size_t(a)].x + m_aCorner[size_t(b)].x) / 2.0f,
                           (m_aCorner[size_t(a)].y + m_aCorner[size_t(b)].y) / 2.0f);
    };
    CFloatPoint q = mid(0, 1);
    m_pDC->SetTextAlign(UDC_CENTER, UDC_TOP);
    m_pDC->TextOut(CFloatPoint(q.x, q.y - 0.4f * h), p.m_asAxisName[0]);
    q = mid(0, 2);
    m_pDC->SetTextAlign(UDC_RIGHT, UDC_MIDDLE);
    m_pDC->TextOut(CFloatPoint(q.x - 0.8f * w, q.y), p.m_asAxisName[1]);
    if (b3) {
        // The Z name sits at the depth edge from corner 1 to 5, at the lower right, since the one
        // from corner 0 leads to the hidden corner and is dotted.
        q = mid(1, 5);
        m_pDC->SetTextAlign(UDC_LEFT, UDC_TOP);
        m_pDC->TextOut(CFloatPoint(q.x + 0.6f * w, q.y - 0.2f * h), p.m_asAxisName[2]);
    }
}

// Ties the plot type to its two factories; each call creates a new object that the caller owns.
void RegisterDesignPlot()
{
    RegisterPlot(PT_DESIGN, [] { return std::make_unique<CDesignPlot>(); });
    RegisterLayout(
        PT_DESIGN, PL_ANY, [] { return std::make_unique<CDesignLayout>(); }, false);
}
