// The bands, axes, grid, frame and header of the two-dimensional layouts.

#include "plotting/Graph2DLayout.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "engine/AxisScale.h"
#include "numeric/MathUtils.h"
#include "plotting/Plot.h"
#include "plotting/UserDC.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

/// Ticks drawn along one axis at most; a scale that asks for more is damaged.
constexpr int32_t kMaxTicks = 100000;

} // namespace

void WidenRange(float& a, float& b)
{
    const float m = (a + b) / 2.0f;
    float lo = -0.00005f, hi = 0.00005f;
    if (m != 0.0f) {
        const float twice = 2.0f * std::fabs(m);
        hi = twice * 1.00005f / 2.00005f;
        lo = twice - hi;
        // The limits were computed for the absolute value. For a negative middle they are mirrored
        // and exchanged, so that lo stays below hi: -100.0025 and -99.9975 for -100.
        if (m < 0.0f) {
            const float l = lo;
            lo = -hi;
            hi = -l;
        }
    }
    if (b < a) {
        if (b > hi || a < lo) {
            a = lo;
            b = hi;
        }
    } else if (a > lo || b < hi) {
        a = lo;
        b = hi;
    }
}

C2DGraphLayout::C2DGraphLayout()
{
    m_bBarLayout = false;
}

C2DGraphLayout::~C2DGraphLayout() = default;

// Effect plots differ from the other types in several steps: AXSCALE gets a character size of 0,
// the data are not padded, the ordinate band has a limit, and the axes are lines along the scale
// instead of frame edges.
bool C2DGraphLayout::IsEffectPlot() const
{
    return m_nPlotType == PT_MULT_COMP || m_nPlotType == PT_MAIN_EFF || m_nPlotType == PT_INT_EFF;
}

// --- view set-up ---

void C2DGraphLayout::InitPlotView()
{
    if (m_pDC->IsPrinter())
        m_pDC->DrawViewportFrame();

    CSubViewState* st = State();
    if (m_nPlotType == PT_MAT) {
        if (st)
            SetColorRange(st->m_fCurMin[2], st->m_fCurMax[2]);
    } else {
        float fMin = 0.0f, fMax = 0.0f;
        // m_bColorScale has to be settled before the axes are computed, since CalcCoeff takes the
        // ordinate margin and the space at the top from it. Without limits of a variable there is
        // no colour scale.
        if (m_pSV && m_pSV->GetValOfVarLimits(&fMin, &fMax)) {
            m_bColorScale = m_pSubOpt && m_pSubOpt->Get_bSGSepWithColor() && m_bSepWithColor;
            SetColorRange(fMin, fMax);
        } else {
            m_bColorScale = false;
        }
    }

    // Without a view state the ranges stay 0 to 0; WidenRange opens the exact ranges later.
    std::array<std::array<float, 2>, 3> cur{};
    for (size_t ax = 0; ax < 3; ++ax)
        if (st)
            cur[ax] = {st->m_fCurMin[ax], st->m_fCurMax[ax]};
    if (m_nPlotType != PT_MAT) {
        m_fViewRange[0] = cur[0];
        m_fViewRange[1] = cur[1];
    } else {
        // The pane's X range holds matrix rows, its Y range columns; the first row is at the top.
        m_fViewRange[0] = cur[1];
        if (!m_bFloatAxes) {
            // Rows run downwards, so the range is stored descending: rows 1 to 10 give {10, 1}.
            // The first row is therefore read from the second element and the last row from the
            // first.
            m_fViewRange[1] = {cur[0][1], cur[0][0]};
            m_nRowFirst = nint(m_fViewRange[1][1]);
            m_nRowLast = nint(m_fViewRange[1][0]);
            m_nColFirst = nint(m_fViewRange[0][0]);
            m_nColLast = nint(m_fViewRange[0][1]);
        } else {
            // With float axes the range stays ascending in axis values, and the row at its upper
            // end becomes the first one. ToIntScale turns axis values into grid indices.
            m_fViewRange[1] = cur[0];
            m_nRowFirst = nint(ToIntScale(AX_Y, m_fViewRange[1][1]));
            m_nRowLast = nint(ToIntScale(AX_Y, m_fViewRange[1][0]));
            m_nColFirst = nint(ToIntScale(AX_X, m_fViewRange[0][0]));
            m_nColLast = nint(ToIntScale(AX_X, m_fViewRange[0][1]));
            CalcHalfCell();
        }
    }
    if (m_pSubOpt && m_pSubOpt->Get_bEqualScale())
        EqualScaling();

    m_pDC->SetTextFont(m_fCharWidth, m_fCharHeight, 1);
    // Both factors are set afresh at each set-up, because later steps divide them in place.
    // Without this, they would grow with every drawing.
    m_fMarginFactor[0] = m_fCharWidth;
    m_fMarginFactor[1] = m_fCharHeight;
    // Abscissa ticks are vertical and follow the character height, while ordinate ticks are
    // horizontal and follow its width.
    m_fAbsMinorTick = 0.15f * m_fCharHeight;
    m_fAbsMajorTick = 0.4f * m_fCharHeight;
    m_fOrdMinorTick = 0.15f * m_fCharWidth;
    m_fOrdMajorTick = 0.4f * m_fCharWidth;

    const int32_t tx = m_nLabelType[0];
    // Only labels that name elements may be turned, and names with a constant difference stay
    // horizontal because they are scaled like numbers.
    m_bVertAbsLabels =
        m_pSubOpt && m_pSubOpt->Get_nOrientation() == 11 &&
        (((tx == LL_NAME || tx == LL_POS_ON_FILE) && !m_bConstNameDiff[0]) || tx == LL_LEVEL_IND);
    m_fPIDHeight = (m_pSubOpt && m_pSubOpt->Get_bShowPlotID()) ? 1.1f * m_fCharHeight : 0.0f;

    // The abscissa band is computed first, since everything about the ordinate depends on the
    // height left over. If turned labels would take more than 0.8 of the pane, the band is
    // computed again with horizontal ones.
    CalcAbscissaStuff();
    if (m_bVertAbsLabels && m_fAbsHeight + m_fPIDHeight > 0.8f) {
        m_bVertAbsLabels = false;
        CalcAbscissaStuff();
    }
    VCHECK_EXPR(m_fAbsHeight + m_fPIDHeight < 0.8f, "m_fAbsHeight + m_fPIDHeight < 0.8f",
                "C2DGraphLayout::InitPlotView");
    // From here on the factor is a share of the plot area's height, not of the pane's. A character
    // height of 0.05 with bands of 0.2 gives 0.05 / 0.8 = 0.0625.
    m_fMarginFactor[1] /= 1.0f - (m_fPIDHeight + m_fAbsHeight);

    CalcOrdinateStuff();
    // The ordinate comes first because it sets m_fOrdWidth, from which AbscissaAxis takes the
    // width left for its own scale.
    OrdinateAxis();
    AbscissaAxis();
}

void C2DGraphLayout::CalcAbscissaStuff()
{
    const int32_t tx = m_nLabelType[0];
    // Numeric labels need one line of text below the ticks, and DefineEquidistance chooses their
    // steps later. The rest of the method finds how many element names fit side by side.
    switch (tx) {
    case LL_VALUE:
    case LL_NUMBER:
    case LL_NONE:
        m_fAbsHeight = 1.1f * m_fAbsMajorTick + m_fCharHeight;
        return;
    case LL_NAME:
    case LL_LEVEL_IND:
    case LL_POS_ON_FILE:
        break;
    default:
        VCHECK_EXPR(false, "FALSE", "C2DGraphLayout::CalcAbscissaStuff");
        return;
    }
    const int32_t nNameLength = m_pSubOpt ? m_pSubOpt->Get_LabelName().nLength : 15;
    const float e = static_cast<float>(nNameLength) * m_fCharWidth;
    const int32_t ty = m_nLabelType[1];
    // The real width of the ordinate band is not known yet, so it is estimated: the full name
    // length for names, ten characters otherwise. With a character width of 0.01 and numbers, f =
    // 0.1 and o = 0.98 / 1.1, about 0.89 of the pane.
    const float f = (ty == LL_NAME || ty == LL_LEVEL_IND) ? e : 10.0f * m_fCharWidth;
    const float o = (1.0f - 2.0f * m_fMarginFactor[0]) * (1.0f - f / (f + 1.0f));
    const int32_t r = std::max(static_cast<int32_t>(m_fViewRange[0][1] - m_fViewRange[0][0]), 1);

    if (m_bVertAbsLabels) {
        m_pDC->SetRotatedFont(m_fCharWidth, m_fCharHeight, -90, 1);
        // A turned label takes one character height along the axis. With r = 100 and room for 20
        // lines the step is 5 and the count 21. If not even one line fits, one label with the
        // whole range as its step remains.
        int32_t nStep = r, nCount = 1;
        if (o > m_fCharHeight) {
            nStep = std::max(r / static_cast<int32_t>(std::max(o / m_fCharHeight, 1.0f)), 1);
            nCount = r / nStep + 1;
        }
        // For turned labels the text length becomes the height of the band.
        m_fAbsHeight = LengthOfWidestLabel(nStep, tx) + 2.0f * m_fAbsMajorTick;
        m_nNoOfLabels[0] = std::min(nCount, MAX_LABELS);
        m_fLabelStep[0] = static_cast<float>(nStep);
        m_pDC->SetTextFont(m_fCharWidth, m_fCharHeight, 1);
        return;
    }

    m_fAbsHeight = 1.1f * m_fAbsMajorTick + m_fCharHeight;
    // The first guess uses the nominal name length: r = 100 with room for 8 names gives step 12
    // and 9 labels. The loop then tries smaller steps with measured widths, because real names are
    // often shorter than the limit.
    int32_t n = r, A = 1;
    if (o > e && e > 0.0f) {
        n = std::max(r / static_cast<int32_t>(std::max(o / e, 1.0f)), 1);
        A = r / n + 1;
    }
    // The step shrinks while the labels still fit; the last fitting step and count stay.
    for (;;) {
        m_nNoOfLabels[0] = A;
        m_fLabelStep[0] = static_cast<float>(n);
        if (n == 1)
            break;
        // The step falls by one per round, so the loop ends at step 1 at the latest. A label
        // counts with a fifth of a character as its gap.
        --n;
        const float w = LengthOfWidestLabel(n, tx);
        A = r / n + 1;
        if (!(static_cast<float>(A) * (w + 0.2f * m_fCharWidth) < o))
            break;
    }
    m_pDC->SetTextFont(m_fCharWidth, m_fCharHeight, 1);
    m_nNoOfLabels[0] = std::min(m_nNoOfLabels[0], MAX_LABELS);
}

void C2DGraphLayout::CalcOrdinateStuff()
{
    switch (m_nLabelType[1]) {
    case LL_VALUE:
    case LL_NUMBER:
    case LL_NONE:
        return;
    case LL_NAME:
    case LL_LEVEL_IND:
    case LL_POS_ON_FILE:
        break;
    default:
        VCHECK_EXPR(false, "FALSE", "C2DGraphLayout::CalcOrdinateStuff");
        return;
    }
    // The range of matrix rows may be descending, so its ends are sorted before the length is
    // taken.
    const float lo = std::min(m_fViewRange[1][0], m_fViewRange[1][1]);
    const float hi = std::max(m_fViewRange[1][0], m_fViewRange[1][1]);
    const int32_t r = std::max(static_cast<int32_t>(hi - lo), 1);
    const float o = 1.0f - (m_fPIDHeight + m_fAbsHeight) - 2.0f * m_fMarginFactor[1];
    int32_t nStep = r, nCount = 1;
    if (m_fCharHeight < o) {
        // One line of text per label: with r = 50 and room for 16 lines the step is 3 and the
        // count 50 / 3 + 1 = 17. The inner max keeps the divisor at 1 or more.
        nStep = std::max(r / static_cast<int32_t>(std::max(o / m_fCharHeight, 1.0f)), 1);
        nCount = r / nStep + 1;
    }
    m_nNoOfLabels[1] = std::min(nCount, MAX_LABELS);
    m_fLabelStep[1] = static_cast<float>(nStep);
}

// --- scales ---

void C2DGraphLayout::DefineEquidistance(int32_t nAx, float fMin, float fMax)
{
    if (!VCHECK_EXPR(nAx == AX_X || nAx == AX_Y, "FALSE", "C2DGraphLayout::DefineEquidistance 1"))
        return;
    // Chooses the rounded axis in one of three ways: AXSCALE for numbers, ScaleByConstNames for
    // names with a constant difference, and whole element steps for other names and level indices.
    // The label steps found by CalcAbscissaStuff and CalcOrdinateStuff are needed in the last
    // case.
    const size_t a = static_cast<size_t>(nAx);
    m_nPrefNoOfEqui[a] = PreferredNoOfEqui(nAx);
    const int32_t nType = m_nLabelType[a];
    const bool bNameType = nType == LL_NAME || nType == LL_POS_ON_FILE;
    if (nType == LL_VALUE || nType == LL_NUMBER || nType == LL_NONE) {
        if (m_pSV && m_pSV->GetPlotID() == 56)
            fMin = 0.0f;
        int32_t nMajor = 0, nDigits = 0;
        const float fChar = IsEffectPlot() ? 0.0f : m_fMarginFactor[a];
        AXSCALE(fMin, fMax, m_fAxisStart[a], m_fAxisEnd[a], m_fMajorStep[a], nMajor, m_fMinorStep[a],
                m_nPrefNoOfEqui[a], m_bUseInteger[a] ? 1 : 0, nDigits, fChar);
        m_nNoOfMajor[a] = nMajor;
        m_nDecimals[a] = nDigits;
        // Numeric labels stand at the major ticks, which include both ends, hence one label more
        // than there are major steps.
        m_nNoOfLabels[a] = std::min(nMajor + 1, MAX_LABELS);
        m_fLabelStep[a] = m_fMajorStep[a];
    } else if (bNameType && m_bConstNameDiff[a]) {
        if (fMin > fMax)
            std::swap(fMin, fMax);
        ScaleByConstNames(nAx, nType, fMin, fMax);
    } else if (bNameType || nType == LL_LEVEL_IND) {
        if (fMin > fMax)
            std::swap(fMin, fMax);
        int32_t lo = nint(fMin), hi = nint(fMax);
        // A single element would give an axis of no length: element 5 alone becomes 4 to 6.
        if (lo == hi) {
            --lo;
            ++hi;
        }
        m_fAxisStart[a] = static_cast<float>(lo);
        const int32_t range = hi - lo;
        const int32_t nPref = std::max(m_nPrefNoOfEqui[a], 1);
        // The major step is raised to a multiple of the label step, so that every major tick falls
        // on a label position. A range of 50 with 6 preferred parts gives 9, and a label step of 4
        // makes it 12.
        int32_t major = range / nPref + 1;
        const int32_t step = std::max(static_cast<int32_t>(m_fLabelStep[a]), 1);
        if (major > step) {
            if (major % step != 0)
                major += step - major % step;
        } else if (major < step) {
            major = step;
        }
        m_fMajorStep[a] = static_cast<float>(major);
        // A remainder adds one more step, so the axis may end past the last element: a range of 50
        // in steps of 12 takes 5 steps and ends 60 above its start.
        m_nNoOfMajor[a] = range / major + (range % major != 0 ? 1 : 0);
        m_fAxisEnd[a] = static_cast<float>(m_nNoOfMajor[a] * major) + m_fAxisStart[a];
        // Minor ticks mark single elements while the major step is at most 10, and label positions
        // above that.
        m_fMinorStep[a] = major > 10 ? static_cast<float>(step) : 1.0f;
        m_nDecimals[a] = 0;
    } else {
        VCHECK_EXPR(false, "FALSE", "C2DGraphLayout::DefineEquidistance 3");
    }
}

// Picks the number of major steps from the axis length in pixels. It aims at a third of an inch
// per step on short axes, two thirds on middle ones and a whole inch on long ones. At 96 pixels
// per inch, lengths of 150, 400 and 960 pixels give 4, 6 and 10.
int32_t C2DGraphLayout::PreferredNoOfEqui(int32_t nAx)
{
    if (!VCHECK_EXPR(nAx == AX_X || nAx == AX_Y, "FALSE", "C2DGraphLayout::PreferredNoOfEqui"))
        return 1;
    int32_t n = 0, d = 1;
    if (nAx == AX_X) {
        // Reads m_fOrdWidth, which OrdinateAxis sets before the abscissa is scaled.
        const float len = (1.0f - 2.0f * m_fMarginFactor[0]) * (1.0f - m_fOrdWidth);
        n = m_pDC->ViewportToDevice(CFloatSize(len, 0.0f)).x;
        d = m_pDC->Surface().PpiX();
    } else {
        const float len = (1.0f - 2.0f * m_fMarginFactor[1]) * (1.0f - m_fAbsHeight - m_fPIDHeight);
        n = m_pDC->ViewportToDevice(CFloatSize(0.0f, len)).y;
        d = m_pDC->Surface().PpiY();
    }
    n = std::abs(n);
    // At least 3, so that the third of an inch below is not 0 as a divisor.
    d = std::max(d, 3);
    const int32_t t = d / 3;
    if (n / t < 5)
        return std::max(n / t, 1);
    if (n / d < 6)
        return std::max(n / ((t + d) / 2), 1);
    return std::max(n / d, 1);
}

bool C2DGraphLayout::ScaleEnds(int32_t nAx, float& fLo, float& fHi, const char* sTag) const
{
    const size_t a = static_cast<size_t>(nAx);
    // Scale type 1 uses the rounded axis from DefineEquidistance, types 2 and 4 the exact range in
    // m_fNiceRange. For another type both ends are 0 and the result is false.
    switch (GetScaleType()) {
    case 1:
        fLo = m_fAxisStart[a];
        fHi = m_fAxisEnd[a];
        return true;
    case 2:
    case 4:
        fLo = m_fNiceRange[a][0];
        fHi = m_fNiceRange[a][1];
        return true;
    default:
        VCHECK_EXPR(false, "FALSE", sTag);
        fLo = fHi = 0.0f;
        return false;
    }
}

void C2DGraphLayout::CalcCoeff(int32_t nAx, const CFloatRect& rect)
{
    if (!VCHECK_EXPR(nAx == AX_X || nAx == AX_Y, "FALSE", "C2DGraphLayout::CalcCoeff 1"))
        return;
    const size_t a = static_cast<size_t>(nAx);
    // This must come before ScaleEnds, because it widens the m_fNiceRange that ScaleEnds reads for
    // this type.
    if (GetScaleType() == 4)
        PadExactRange(nAx);
    float lo = 0.0f, hi = 0.0f;
    ScaleEnds(nAx, lo, hi, "C2DGraphLayout::CalcCoeff 2");
    float range = hi - lo;
    // A map draws a cell for each index, so indices 1 to 10 span 10 cells and not 9. A descending
    // range grows in its own direction: -9 becomes -10.
    if (m_nLayout == PL_MAT_MAP && GetAxisDataType(nAx) != 1)
        range = range > 0.0f ? range + 1.0f : range - 1.0f;
    m_fMargin[a] = range * m_fMarginFactor[a];
    if (nAx == AX_Y)
        m_fMargin[a] *= m_bColorScale ? 1.8f : 1.6f;
    m_fMargin[a] += m_fExtraMargin[a];
    // Runs last, because PadDataRange only raises the margin it finds and so needs the extra
    // margin to be in it already.
    if (GetScaleType() == 1)
        PadDataRange(nAx, lo, hi);
    if (nAx == AX_Y)
        m_fTopSpace = m_bColorScale ? range * 2.4f * m_fCharHeight : 0.0f;
    // The band is b of the s available, so the rest, s - b, corresponds to the scale and its
    // margins. With s = 1, b = 0.2 and a window of 10 units the band is 10 * 0.2 / 0.8 = 2.5,
    // which is a fifth of the 12.5 units in all.
    const float b = nAx == AX_X ? m_fOrdWidth : m_fAbsHeight;
    const float s = nAx == AX_X ? rect.Width() : rect.Height();
    // The band in window units of the plot area, whose window spans the scale and both margins
    // (a map's extra cell is in its margins already).
    m_fLabelBand[a] = s - b != 0.0f ? ((2.0f * m_fMargin[a] + (hi - lo)) * b) / (s - b) : 0.0f;
}

bool C2DGraphLayout::PadsData(int32_t nAx, float& fLo, float& fHi, bool bExact) const
{
    // An autoscaled graph shows all its points. Effects and a range the user chose keep their
    // scale; bars keep their margins in the normal scale, which hold half a bar at each end.
    const CSubViewState* st = State();
    // On this return fLo and fHi are not set, so callers may read them only after a true result.
    if (!st || !st->m_bAutoScaled || (m_bBarLayout && !bExact) || IsEffectPlot())
        return false;
    const size_t a = static_cast<size_t>(nAx);
    fLo = std::min(m_fViewRange[a][0], m_fViewRange[a][1]);
    fHi = std::max(m_fViewRange[a][0], m_fViewRange[a][1]);
    return std::isfinite(fLo) && std::isfinite(fHi) && fHi >= fLo;
}

bool C2DGraphLayout::HeaderInBands() const
{
    // The plot header's axis titles stand in the bands above and below the scale, half a margin
    // from the frame (a colour scale puts them beside its legend instead).
    return m_pSubOpt && m_pSubOpt->Get_bPlotHeader() && AxesShown() && !m_bColorScale;
}

void C2DGraphLayout::PadDataRange(int32_t nAx, float fLo, float fHi)
{
    // The frame stands a share of the data's range beyond the outermost points, so that no symbol
    // or name touches it; with the plot header, the points also stay clear of the axis titles.
    float vlo = 0.0f, vhi = 0.0f;
    if (!(fHi > fLo) || !PadsData(nAx, vlo, vhi, false))
        return;
    const size_t a = static_cast<size_t>(nAx);
    // The longer of data range and scale decides the share, so the padding does not shrink when
    // one of them is short.
    const float pad = kDataRangePad * std::max(vhi - vlo, fHi - fLo);
    // How far the data stick out beyond the scale, negative when the scale holds them with room to
    // spare. A scale of 0 to 10 with data from -1 to 9 gives 1, and the margin must be at least
    // that plus the pad.
    const float reach = std::max(fLo - vlo, vhi - fHi);
    float m = std::max(m_fMargin[a], reach + pad);
    // The condition below has m on both sides and is solved for it. With reach 1, a scale of 10
    // and k cf = 0.05, m = 1.5 / 0.9, about 1.67: the window is then 13.33 and the point stands
    // 0.67 from the frame, 0.05 of the window.
    const float cf = m_fMarginFactor[a];
    // However small the pane, a symbol and half a name's line fit between the outermost point and
    // the frame: the point lies m - reach from the frame, which is kSymbolRoom characters of cf of
    // the window (the scale and both margins): m >= reach + k cf (fHi - fLo + 2 m).
    if (cf > 0.0f && 2.0f * kSymbolRoom * cf < kMaxSymbolRoomShare)
        m = std::max(m, (reach + kSymbolRoom * cf * (fHi - fLo)) / (1.0f - 2.0f * kSymbolRoom * cf));
    if (nAx == AX_Y && HeaderInBands() && cf > 0.0f && cf < kMaxHeaderCharShare) {
        // A title's middle lies m / 2 from the frame and the outermost point m - reach: between
        // them kHeaderRoom characters, each cf of the window, whose height is the scale and both
        // margins: m >= 2 reach + 2 k cf (fHi - fLo + 2 m).
        const float k = kHeaderRoom;
        m = std::max(m, (2.0f * reach + 2.0f * k * cf * (fHi - fLo)) / (1.0f - 4.0f * k * cf));
    }
    m_fMargin[a] = m;
}

void C2DGraphLayout::PadExactRange(int32_t nAx)
{
    // The exact scale's window is its range itself: an autoscaled one widens it by the share of
    // the data's range, and with the plot header by the room of the axis titles, whose middle lies
    // 0.8 cf of the window from the frame (half the exact scale's margin of 1.6 cf).
    float vlo = 0.0f, vhi = 0.0f;
    if (!PadsData(nAx, vlo, vhi, true))
        return;
    const size_t a = static_cast<size_t>(nAx);
    auto& r = m_fNiceRange[a];
    // Remembered because the ends are sorted for the arithmetic and put back in this order at the
    // end.
    const bool bDown = r[0] > r[1];
    // A bar stands half its place beyond its element on either side, as the normal scale's
    // margins give it.
    const float half = m_bBarLayout ? std::max(m_fExtraMargin[a], 0.0f) : 0.0f;
    vlo -= half;
    vhi += half;
    float lo = std::min(r[0], r[1]), hi = std::max(r[0], r[1]);
    const float range = std::max(hi - lo, vhi - vlo);
    if (!(range > 0.0f))
        return;
    // The room g is a share of the widened window, g = k cf (range + 2 g), solved for g in the two
    // cases below. With k cf = 0.1 and a range of 8, g = 0.8 / 0.8 = 1, a tenth of the resulting
    // 10.
    float g = kDataRangePad * range;
    const float cf = m_fMarginFactor[a];
    // The room of a symbol and half a name's line, kSymbolRoom characters of the window.
    if (cf > 0.0f && 2.0f * kSymbolRoom * cf < kMaxSymbolRoomShare)
        g = std::max(g, kSymbolRoom * cf * range / (1.0f - 2.0f * kSymbolRoom * cf));
    if (nAx == AX_Y && HeaderInBands() && cf > 0.0f && cf < kMaxHeaderCharShare) {
        const float k = 0.8f + kHeaderRoom;
        g = std::max(g, k * cf * range / (1.0f - 2.0f * k * cf));
    }
    // The range can only grow: an end that already lies further out than the padded data is kept.
    lo = std::min(lo, vlo - g);
    hi = std::max(hi, vhi + g);
    r = bDown ? std::array<float, 2>{hi, lo} : std::array<float, 2>{lo, hi};
}

bool C2DGraphLayout::MayDrawAxis(float fValue, int32_t nAx)
{
    if (!VCHECK_EXPR(nAx == AX_X || nAx == AX_Y, "FALSE", "C2DGraphLayout::MayDrawAxis 1"))
        return false;
    float lo = 0.0f, hi = 0.0f;
    ScaleEnds(nAx, lo, hi, "C2DGraphLayout::MayDrawAxis 2");
    if (lo > hi)
        std::swap(lo, hi);
    // Just under half a character margin is tolerated, so a tick that rounding has put slightly
    // outside is still drawn. For 0 to 10 with a factor of 0.05 the tolerance is 0.225, so 10.2 is
    // drawn and 10.3 is not. With an exact scale this drops the ticks of the rounded axis that lie
    // outside the range.
    const float tol = (hi - lo) * m_fMarginFactor[static_cast<size_t>(nAx)] * 0.45f;
    return !(fValue < lo - tol || fValue > hi + tol);
}

// Both axes get the smallest range that holds the two: 2 to 8 and 0 to 5 both become 0 to 8.
void C2DGraphLayout::EqualScaling()
{
    const float lo = std::min(m_fViewRange[0][0], m_fViewRange[1][0]);
    const float hi = std::max(m_fViewRange[0][1], m_fViewRange[1][1]);
    m_fViewRange[0] = {lo, hi};
    m_fViewRange[1] = {lo, hi};
}

// --- axes ---

void C2DGraphLayout::DrawTicksAndLabels(int32_t nAx, float fBase)
{
    const size_t a = static_cast<size_t>(nAx);
    const bool bY = nAx == AX_Y;
    // fBase: the band edge the ticks stand on (the ordinate band's right edge, the abscissa
    // band's top edge).
    auto at = [&](float v, float d) { return bY ? CFloatPoint(fBase - d, v) : CFloatPoint(v, fBase - d); };
    const float major = bY ? m_fOrdMajorTick : m_fAbsMajorTick;
    const float minor = bY ? m_fOrdMinorTick : m_fAbsMinorTick;
    const float fLabelGap = bY ? 1.5f * m_fOrdMajorTick : 1.1f * m_fAbsMajorTick;
    const int32_t nLabels = std::min(m_nNoOfLabels[a], MAX_LABELS);
    // m_saLabels serves both axes, so it must hold the labels of nAx at this moment. Positions are
    // multiplied out from the start instead of summed, which keeps rounding errors from adding up.
    for (int32_t i = 0; i < nLabels; ++i) {
        const float v = static_cast<float>(i) * m_fLabelStep[a] + m_fAxisStart[a];
        if (MayDrawAxis(v, nAx))
            m_pDC->TextOut(at(v, fLabelGap), m_saLabels[static_cast<size_t>(i)]);
    }
    // The labels alone are turned; text drawn after them expects the horizontal font again.
    if (!bY && m_bVertAbsLabels)
        m_pDC->SetTextFont(m_fCharWidth, m_fCharHeight, 1);
    const int32_t nMajor = std::min(m_nNoOfMajor[a], kMaxTicks);
    for (int32_t i = 0; i <= nMajor; ++i) {
        const float v = static_cast<float>(i) * m_fMajorStep[a] + m_fAxisStart[a];
        if (MayDrawAxis(v, nAx)) {
            const CFloatPoint p = at(v, major), q = at(v, 0.0f);
            m_pDC->DrawLine(p.x, p.y, q.x, q.y);
        }
    }
    // A minor step of the wrong sign or none would never reach the end.
    const float step = m_fMinorStep[a];
    if (!(step > 0.0f) || !(m_fAxisEnd[a] > m_fAxisStart[a]))
        return;
    // Starts at 1 because a major tick already stands at the axis start. The loop ends at the
    // first position that is not below the axis end, and kMaxTicks limits it when the step is
    // tiny.
    for (int32_t i = 1; i <= kMaxTicks; ++i) {
        const float v = static_cast<float>(i) * step + m_fAxisStart[a];
        if (MayDrawAxis(v, nAx)) {
            const CFloatPoint p = at(v, minor), q = at(v, 0.0f);
            m_pDC->DrawLine(p.x, p.y, q.x, q.y);
        }
        if (!(v < m_fAxisEnd[a]))
            break;
    }
}

void C2DGraphLayout::OrdinateAxis()
{
    float lo = m_fViewRange[1][0], hi = m_fViewRange[1][1];
    float extra = 0.0f;
    const bool bMapNoCont = m_nLayout == PL_MAT_MAP && GetAxisDataType(AX_Y) != 1;
    // A cell reaches half its size beyond its grid point. Axes of data type 1 widen the range
    // itself by that half cell, the others take it as extra margin. That margin is negative here
    // because the row range descends and its length is negative.
    if (m_nLayout == PL_MAT_MAP) {
        if (!bMapNoCont) {
            lo -= m_fHalfCell[1];
            hi += m_fHalfCell[1];
        } else {
            extra = -0.4999f;
        }
    }
    m_fExtraMargin[1] = extra;
    m_fNiceRange[1] = m_fViewRange[1];
    // The descending range is passed with its ends exchanged, so WidenRange sees {10, 1} as 1 to
    // 10 and the stored order survives.
    if (bMapNoCont)
        WidenRange(m_fNiceRange[1][1], m_fNiceRange[1][0]);
    else
        WidenRange(m_fNiceRange[1][0], m_fNiceRange[1][1]);

    m_bUseInteger[1] = GetAxisDataType(AX_Y) == 2;
    DefineEquidistance(AX_Y, lo, hi);
    // The order matters: the axis from DefineEquidistance feeds the margins here, and the band
    // width follows from the labels that EditAxis measures.
    CalcCoeff(AX_Y, CFloatRect(0.0f, m_fPIDHeight + m_fAbsHeight, 1.0f, 1.0f));
    int32_t nLongest = 0;
    const float w = EditAxis(AX_Y, nLongest);
    // Labels end 1.5 major ticks from the band's right edge, so two ticks in all leave half a tick
    // free at the left of the widest label.
    m_fOrdWidth = 2.0f * m_fOrdMajorTick + w;
    if (IsEffectPlot())
        m_fOrdWidth = std::min(m_fOrdWidth + 3.0f * m_fCharWidth, 0.2f);

    const CFloatRect plot = GetPlotWindow();
    // Horizontally the window equals the viewport, so tick lengths and label gaps keep their unit
    // of pane shares; vertically it carries the plot's values, so ticks line up with the data
    // beside them.
    m_pDC->SetViewport(0.0f, m_fPIDHeight + m_fAbsHeight, m_fOrdWidth, 1.0f);
    m_pDC->SetWindow(0.0f, plot.bottom, m_fOrdWidth, plot.top);
    m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
    if (IsEffectPlot())
        m_pDC->DrawLine(m_fOrdWidth, m_fAxisStart[1], m_fOrdWidth, m_fAxisEnd[1]);
    else if (AxesShown())
        m_pDC->DrawWindowFrame(false, true, false, false);
    if (AxesShown()) {
        m_pDC->SetTextAlign(UDC_RIGHT, UDC_MIDDLE);
        DrawTicksAndLabels(AX_Y, m_fOrdWidth);
    }
}

void C2DGraphLayout::AbscissaAxis()
{
    // As for the ordinate, the factor becomes a share of the plot area, here of the width left
    // beside the ordinate band.
    m_fMarginFactor[0] /= 1.0f - m_fOrdWidth;
    float lo = m_fViewRange[0][0], hi = m_fViewRange[0][1];
    float extra = 0.0f;
    // Without a view state the graph counts as autoscaled, so bars still get their room.
    const bool bAutoScaled = State() ? State()->m_bAutoScaled : true;
    if (bAutoScaled && m_bBarLayout) {
        // Bars need room beyond the outermost elements: a whole place when there are few, as for
        // elements 1 to 5, and about half a place for longer ranges such as 1 to 20.
        extra = hi - lo < 7.0f ? 1.0f : 0.4999f;
    } else if (m_nLayout == PL_MAT_MAP) {
        if (GetAxisDataType(AX_X) == 1) {
            lo -= m_fHalfCell[0];
            hi += m_fHalfCell[0];
        } else {
            extra = 0.4999f;
        }
    }
    m_fExtraMargin[0] = extra;
    m_fNiceRange[0] = m_fViewRange[0];
    WidenRange(m_fNiceRange[0][0], m_fNiceRange[0][1]);

    m_bUseInteger[0] = GetAxisDataType(AX_X) == 2;
    DefineEquidistance(AX_X, lo, hi);
    CalcCoeff(AX_X, GetFullViewport());
    int32_t nLongest = 0;
    EditAxis(AX_X, nLongest);

    const float bottom = m_fPIDHeight, top = m_fPIDHeight + m_fAbsHeight;
    const CFloatRect plot = GetPlotWindow();
    m_pDC->SetViewport(0.0f, bottom, 1.0f, top);
    // The window begins one label band to the left of the plot, as the viewport spans the ordinate
    // band too. This puts each abscissa value right below its place in the plot.
    m_pDC->SetWindow(plot.left - m_fLabelBand[0], bottom, plot.right, top);
    m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
    const bool bIDLine = m_fPIDHeight > 0.0f;
    if (IsEffectPlot()) {
        if (bIDLine)
            m_pDC->DrawWindowFrame(false, false, true, false);
        m_pDC->DrawLine(m_fAxisStart[0], top, m_fAxisEnd[0], top);
    } else {
        m_pDC->DrawWindowFrame(AxesShown(), false, bIDLine, false);
    }
    if (m_bVertAbsLabels) {
        m_pDC->SetRotatedFont(m_fCharWidth, m_fCharHeight, -90, 1);
        m_pDC->SetTextAlign(UDC_LEFT, UDC_MIDDLE);
    } else {
        m_pDC->SetTextAlign(UDC_CENTER, UDC_TOP);
    }
    // DrawTicksAndLabels sets the horizontal font again after turned labels; when the axes are
    // hidden it is not called, so the font has to be reset here.
    if (AxesShown())
        DrawTicksAndLabels(AX_X, top);
    else if (m_bVertAbsLabels)
        m_pDC->SetTextFont(m_fCharWidth, m_fCharHeight, 1);
}

// --- frame ---

void C2DGraphLayout::DrawFrame()
{
    const CFloatRect w = GetPlotWindow();
    m_pDC->SetWindow(w);
    m_pDC->SetViewport(GetPlotViewport());
    m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
    DrawGrid();
    // The zero lines are drawn along the rounded axis, from its start to its end.
    if (m_bZeroLines) {
        m_pDC->DrawLine(m_fAxisStart[0], 0.0f, m_fAxisEnd[0], 0.0f);
        float x = 0.0f;
        // With constant name differences the axis counts elements, so the place of name value 0 is
        // interpolated. An axis of 1 to 11 for names -5 to 5 gives (1 * 5 + 11 * 5) / 10 = 6, the
        // middle.
        if (m_bConstNameDiff[0] && m_fNameEnd[0] != m_fNameStart[0])
            x = (m_fAxisStart[0] * m_fNameEnd[0] - m_fAxisEnd[0] * m_fNameStart[0]) /
                (m_fNameEnd[0] - m_fNameStart[0]);
        m_pDC->DrawLine(x, m_fAxisStart[1], x, m_fAxisEnd[1]);
    }
    m_pDC->SetTextAlign(UDC_CENTER, UDC_MIDDLE);
    // Records the frame in pixels together with the plot values at its edges, both taken from the
    // window now set, so that the two describe the same rectangle.
    if (CSubViewState* st = State()) {
        const CFloatRect cur = m_pDC->GetWindow();
        st->m_rcFrame = m_pDC->WindowToDevice(cur);
        st->m_DataFrame = {cur.left, cur.top, cur.right, cur.bottom};
        st->m_nFontSize = m_pDC->GetDefaultFontSize();
    }
    DrawColorScale();
}

void C2DGraphLayout::GridDivisions(int32_t& nXDots, int32_t& nYDots)
{
    const SDevPoint sx = m_pDC->WindowToDevice(CFloatSize(m_fAxisEnd[0] - m_fAxisStart[0], 0.0f));
    const SDevPoint sy = m_pDC->WindowToDevice(CFloatSize(0.0f, m_fAxisEnd[1] - m_fAxisStart[1]));
    // Dots stand about a twelfth of an inch apart: 8 pixels at 96 per inch, so an axis of 400
    // pixels gets 50 divisions. Both the spacing and the result are kept at 1 or more, as they are
    // used as divisors.
    const int32_t gx = std::max(m_pDC->Surface().PpiX() / 12, 1);
    const int32_t gy = std::max(m_pDC->Surface().PpiY() / 12, 1);
    nXDots = std::max(std::abs(sx.x) / gx, 1);
    nYDots = std::max(std::abs(sy.y) / gy, 1);
}

void C2DGraphLayout::DrawGrid()
{
    if (!m_pSubOpt || !m_pSubOpt->Get_bGrid() || m_nLayout == PL_MAT_MAP || m_nLayout == PL_MAT_CONTOUR)
        return;
    m_pDC->SetWindow(GetPlotWindow());
    m_pDC->SetViewport(GetPlotViewport());
    int32_t nXDots = 1, nYDots = 1;
    GridDivisions(nXDots, nYDots);
    const int32_t nMajorX = std::clamp(m_nNoOfMajor[0], 0, kMaxTicks);
    const int32_t nMajorY = std::clamp(m_nNoOfMajor[1], 0, kMaxTicks);
    // Whole divisions per major step, so that the dots of crossing grid lines meet at the major
    // ticks. 50 divisions over 5 major steps give 10 dots per step.
    const int32_t kx =
        std::max(nint(static_cast<float>(nXDots) / static_cast<float>(std::max(nMajorX, 1))), 1);
    const int32_t ky =
        std::max(nint(static_cast<float>(nYDots) / static_cast<float>(std::max(nMajorY, 1))), 1);
    const float dx = m_fMajorStep[0] / static_cast<float>(kx);
    const float dy = m_fMajorStep[1] / static_cast<float>(ky);

    // One-pixel dots gathered into one batch: the same pixels on every surface, no dash pattern.
    std::vector<SDevPoint> dots;
    auto dot = [&](float x, float y) {
        const CFloatPoint p(x, y);
        if (m_pDC->IsInWindow(p))
            dots.push_back(m_pDC->WindowToDevice(p));
    };
    // Puts dots from start to end. A step that is not positive draws nothing, and kMaxTicks bounds
    // the work for a very small one.
    auto run = [&](float start, float end, float step, auto&& put) {
        if (!(step > 0.0f))
            return;
        for (int32_t j = 0; j <= kMaxTicks; ++j) {
            const float v = start + static_cast<float>(j) * step;
            if (v > end)
                break;
            put(v);
        }
    };
    for (int32_t i = 0; i <= nMajorX; ++i) {
        const float x = static_cast<float>(i) * m_fMajorStep[0] + m_fAxisStart[0];
        run(m_fAxisStart[1], m_fAxisEnd[1], dy, [&](float y) { dot(x, y); });
    }
    for (int32_t i = 0; i <= nMajorY; ++i) {
        const float y = static_cast<float>(i) * m_fMajorStep[1] + m_fAxisStart[1];
        run(m_fAxisStart[0], m_fAxisEnd[0], dx, [&](float x) { dot(x, y); });
    }
    // Rounding can carry the last step just past the end, so the corner is added by itself.
    dot(m_fAxisEnd[0], m_fAxisEnd[1]);
    // Only the dots within the clip rectangle and the output area reach the surface.
    const SDevRect& c = m_pDC->GetClipRect();
    const SDevRect area = m_pDC->DeviceArea();
    const int32_t l = std::max(c.left, area.left), t = std::max(c.top, area.top);
    const int32_t r = std::min(c.right, area.right), b = std::min(c.bottom, area.bottom);
    std::erase_if(dots, [&](const SDevPoint& p) { return p.x < l || p.x > r || p.y < t || p.y > b; });
    if (!dots.empty())
        m_pDC->Surface().Pixels(dots.data(), dots.size(), CUserDC::GetColor(m_nColor));
}

// --- header ---

void C2DGraphLayout::PostPlot()
{
    DrawAnnotations();
}

void C2DGraphLayout::DrawAnnotations()
{
    if (!m_pSubOpt || !m_pSubOpt->Get_bPlotHeader() || !AxesShown())
        return;
    // Window and viewport are set again, because the drawing between the frame and the header may
    // have changed them.
    const CFloatRect w = GetPlotWindow();
    m_pDC->SetWindow(w);
    m_pDC->SetViewport(GetPlotViewport());
    m_pDC->SetItalicFont(m_fCharWidth, m_fCharHeight, 1);
    float cw = 0.0f, ch = 0.0f;
    m_pDC->GetCharSize(cw, ch);
    const std::string sTitle = State() ? State()->m_sTitle : std::string();
    const std::string sX = m_pSV ? m_pSV->GetVectorText(AX_X) : std::string();
    const std::string sY = m_pSV ? m_pSV->GetVectorText(AX_Y) : std::string();
    m_pDC->SetColor(GetFgColor(), CUserDC::GetCurBkColor());
    float yx = 0.0f, yt = 0.0f;
    // Without a colour scale the titles sit half a margin from the frame, the place for which
    // PadDataRange and PadExactRange keep room. With one, they hug the lower edge and the
    // underside of the space reserved at the top.
    if (m_bColorScale) {
        yx = w.bottom + ch / 2.0f;
        yt = w.top - m_fTopSpace - ch / 2.0f;
    } else {
        yx = w.bottom + m_fMargin[1] / 2.0f;
        yt = w.top - m_fMargin[1] / 2.0f;
    }
    m_pDC->SetTextAlign(UDC_RIGHT, UDC_MIDDLE);
    m_pDC->TextOut(CFloatPoint(w.right - cw / 2.0f, yx), sX);
    m_pDC->SetTextAlign(UDC_LEFT, UDC_MIDDLE);
    m_pDC->TextOut(CFloatPoint(w.left + cw / 2.0f, yt), sY);
    // The title is centred unless the ordinate's text, which starts on the same line at the left,
    // reaches into it; then it starts one character after that text. In a window of 0 to 100 a
    // title 40 wide starts at 30, but a text 35 long moves it to 35 + cw.
    float x = (w.left + w.right - m_pDC->GetTextExtent(sTitle).cx) / 2.0f;
    const float fYEnd = w.left + m_pDC->GetTextExtent(sY).cx;
    if (fYEnd > x)
        x = fYEnd + cw;
    m_pDC->TextOut(CFloatPoint(x, yt), sTitle);
}

// --- a rectangle chosen on the screen ---

void C2DGraphLayout::CalcPlotRange()
{
    CSubViewState* st = State();
    if (!st)
        return;
    // The rectangle was chosen on a plot drawn in the previous scale mode, so its pixels are
    // converted with that mode's window. The override covers these two calls and is cleared at
    // once, so that later calls see the current mode.
    m_nScaleModeOverride = st->m_nPrevScaleMode;
    const CFloatRect window = GetPlotWindow();
    const CFloatRect viewport = GetPlotViewport();
    m_nScaleModeOverride = 0;
    m_pDC->SetViewport(viewport);
    m_pDC->SetWindow(window);

    const SDevRect z = st->m_rcZoomFrame;
    const CFloatPoint lt = m_pDC->DeviceToWindow(SDevPoint{z.left, z.top});
    const CFloatPoint rb = m_pDC->DeviceToWindow(SDevPoint{z.right, z.bottom});
    const float left = lt.x, top = lt.y, right = rb.x, bottom = rb.y;
    std::array<std::array<float, 2>, 2> r{};
    if (m_nPlotType != PT_MAT) {
        r[0] = {left, right};
        r[1] = {bottom, top};
    } else if (!m_bFloatAxes) {
        // The pane's first range holds rows, which run down the screen, so the upper edge of the
        // rectangle gives the first row and the lower edge the last.
        r[0] = {top, bottom};
        r[1] = {left, right};
    } else {
        // Float axes keep the pane's ranges in axis values (InitPlotView and the z range convert
        // them to grid points), so the window values are stored as they are.
        r[0] = {bottom, top};
        r[1] = {left, right};
    }
    for (int32_t ax = 0; ax < 2; ++ax) {
        auto& e = r[static_cast<size_t>(ax)];
        if (GetAxisDataType(ax) == 2) {
            e[0] = static_cast<float>(nint(e[0]));
            e[1] = static_cast<float>(nint(e[1]));
            // A rectangle within one element would leave an empty range: 4.2 to 4.4 rounds to 4
            // and 4 and is opened to 3 and 5. The limits of the data are applied afterwards, since
            // this step may pass them.
            if (e[0] == e[1]) {
                e[0] -= 1.0f;
                e[1] += 1.0f;
            }
            const float dMin = st->m_fDataMin[static_cast<size_t>(ax)];
            const float dMax = st->m_fDataMax[static_cast<size_t>(ax)];
            // Whole steps of 1 towards the data, taken at once.
            if (e[0] < dMin)
                e[0] += std::ceil(dMin - e[0]);
            if (e[1] > dMax)
                e[1] -= std::ceil(e[1] - dMax);
        }
        st->m_fCurMin[static_cast<size_t>(ax)] = e[0];
        st->m_fCurMax[static_cast<size_t>(ax)] = e[1];
    }
}

CFloatRect C2DGraphLayout::StatisticsBoxRect(bool bMayLower, bool& bLowered) const
{
    const CFloatRect w = GetPlotWindow();
    const CFloatRect vp = GetPlotViewport();
    CFloatRect box = vp;
    bLowered = bMayLower && ((m_pSubOpt && m_pSubOpt->Get_bPlotHeader()) || m_bColorScale);
    if (bLowered && w.top != w.bottom) {
        // The box starts below the header and the colour scale. The window value is carried over
        // to the viewport in proportion: with a window of 0 to 10, 2 units taken off and a
        // viewport of 0.2 to 1, the top is 0.2 + 0.8 * 0.8 = 0.84.
        const float top = w.top - (m_fTopSpace + m_fMargin[1]);
        box.top = vp.bottom + (top - w.bottom) / (w.top - w.bottom) * (vp.top - vp.bottom);
    }
    return box;
}

void C2DGraphLayout::DrawStatisticsLines(CFloatRect box, bool bLowered, const std::string* labels,
                                         const std::string* values, size_t nLines, int32_t nColor)
{
    // Both arrays must hold nLines strings. The box is as wide as the longest label plus ten
    // digits for the value, but does not pass the pane's right edge.
    float fWidest = 0.0f;
    for (size_t i = 0; i < nLines; ++i)
        fWidest = std::max(fWidest, m_pDC->GetTextExtentVP(labels[i]).cx);
    // The height is the lines plus 0.4 of one for the borders. If that is more than the plot area
    // offers, the box stops at the area's lower edge.
    box.bottom = std::max(box.bottom, box.top - (static_cast<float>(nLines) + 0.4f) * m_fCharHeight);
    box.right =
        std::min(1.0f, box.left + fWidest + m_pDC->GetTextExtentVP("9999999999").cx + m_fCharWidth / 2.0f);
    // Window and viewport are the same rectangle, so the positions and character sizes below are
    // plain shares of the pane.
    m_pDC->SetViewport(box);
    m_pDC->SetWindow(box);
    m_pDC->SetColor(GetFgColor(), CUserDC::GetCurBkColor());
    // The plot's own drawing is cleared first, so it does not show through the text. The upper
    // edge is framed only for a lowered box, because otherwise the box touches the top of the plot
    // area.
    m_pDC->EraseWindow(false);
    m_pDC->DrawWindowFrame(bLowered, true, true, false);
    m_pDC->SetColor(nColor, CUserDC::GetCurBkColor());
    float y = box.top - 0.1f * m_fCharHeight;
    for (size_t i = 0; i < nLines; ++i, y -= m_fCharHeight) {
        m_pDC->SetTextAlign(UDC_LEFT, UDC_TOP);
        m_pDC->TextOut(CFloatPoint(box.left + m_fCharWidth / 3.0f, y), labels[i]);
        m_pDC->SetTextAlign(UDC_RIGHT, UDC_TOP);
        m_pDC->TextOut(CFloatPoint(box.right - m_fCharWidth / 3.0f, y), values[i]);
    }
}
