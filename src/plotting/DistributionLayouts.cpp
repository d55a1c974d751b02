/*
 * Draws two views of how values are distributed: a histogram with a fitted normal curve and
 * statistics, and a normal probability plot whose vertical axis is spaced by normal score but
 * labelled in percent. While drawing, both fill browser entries, from which GetObjectInfo later
 * builds the text for a picked bar or point. In the probability plot, OrdinateAxis sets the plot,
 * the counts and the label step first; the label search and the grid depend on these.
 */
#include "plotting/DistributionLayouts.h"

#include "base/Assert.h"
#include "base/Format.h"
#include "base/MissingValue.h"
#include "numeric/MathUtils.h"
#include "plotting/Plot.h"
#include "plotting/PlotTypes.h"
#include "plotting/PlotVector.h"
#include "plotting/UserDC.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Pads to at least six characters, so 2.5 becomes two spaces and "2.50", and the decimals of the
// labels line up.
std::string Percent62(float p)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%6.2f", static_cast<double>(p));
    return buf;
}

// Reads column 0 and gives the missing value for a row outside the array, so callers need just one
// test for both cases.
float At(const CFloatArray& a, int32_t i)
{
    return i >= 0 && i < a.Rows() && a.Cols() >= 1 ? a(i, 0) : fMissing;
}

} // namespace

// --- histogram -----------------------------------------------------------------------------------------

CHisLayout::CHisLayout()
{
    m_nPlotType = PT_HIS;
    m_nLayout = PL_HIS;
    m_bZeroLines = true;
    m_bBarLayout = false;
}

void CHisLayout::Plot()
{
    // Cleared before the first return, so no curve from an earlier drawing remains when there is
    // nothing to plot.
    m_NormalCurve.clear();
    VCHECK_EXPR(m_nNoOfPlots == 1, "m_nNoOfPlots == 1", "CHisLayout::Plot");
    const auto* p =
        m_pPlotList && !m_pPlotList->empty() ? dynamic_cast<const CHisPlot*>(m_pPlotList->front()) : nullptr;
    if (!p)
        return;
    m_nColor = CURVE_COLOR(p->m_nPlotNo);
    // The same adjustment goes to FillRect and to the browser entry, so the area that can be
    // picked matches the filled bar.
    const SDevRect adjust{0, 0, -1, 0};
    float x = p->m_fMin[0];
    // The right edge of a bar becomes the left edge of the next: with minimum 2 and width 0.5 the
    // bars cover 2 to 2.5, 2.5 to 3 and so on. The second limit keeps the index inside the count
    // array.
    for (int32_t b = 0; b < p->m_nNoOfBars && b < CHisPlot::MAX_BARS; ++b) {
        const float right = x + p->m_fBarWidth;
        const float h = static_cast<float>(p->m_anBarCount[static_cast<size_t>(b)]);
        const CFloatRect r(x, 0.0f, right, h);
        m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
        m_pDC->FillRect(r, 0, 0, -1, 0);
        UpdateBrInfoRect(p, 0, b, &r, &adjust);
        m_pDC->DrawRectFrame(r);
        x = right;
    }
    // A normal curve needs a positive variance. It must be drawn before the statistics, which
    // replace m_nColor, because the curve takes its colour from m_nColor + 1.
    if (p->m_bMomentsValid && p->m_fVariance > 0.0f)
        DrawNormalCurve();
    DrawHistogramStatistics();
}

// Samples the curve at 201 evenly spaced points over the whole X axis; on an axis from 0 to 10,
// point 50 lies at 2.5. The points drawn are also kept in m_NormalCurve.
void CHisLayout::DrawNormalCurve()
{
    m_NormalCurve.clear();
    const auto* p =
        m_pPlotList && !m_pPlotList->empty() ? dynamic_cast<const CHisPlot*>(m_pPlotList->front()) : nullptr;
    if (!p)
        return;
    const float x0 = m_fAxisStart[AX_X], x1 = m_fAxisEnd[AX_X];
    auto eval = [&](int32_t i, CFloatPoint& pt) {
        const float x = x0 + (x1 - x0) * static_cast<float>(i) / 200.0f;
        int ok = 0;
        const float d = NormalDensity(x, p->m_fMean, p->m_fVariance, &ok);
        if (!ok || IsMiss(d))
            return false;
        // The density has area 1, so the factor stretches the curve to the area m_fTotalArea, on
        // the scale of the bars.
        pt = CFloatPoint(x, p->m_fTotalArea * d);
        return true;
    };
    CFloatPoint pt;
    if (!eval(0, pt))
        return;
    const int32_t nOld = CUserDC::GetCurColor();
    m_pDC->MoveTo(pt);
    m_NormalCurve.push_back(pt);
    m_pDC->SetColor(m_nColor + 1, CUserDC::GetCurBkColor());
    // The curve ends at the first point that can't be computed; a failure at point 0 has already
    // returned without drawing.
    for (int32_t i = 1; i <= 200; ++i) {
        if (!eval(i, pt))
            break;
        m_pDC->LineTo(pt);
        m_NormalCurve.push_back(pt);
    }
    m_pDC->SetColor(nOld, CUserDC::GetCurBkColor());
}

void CHisLayout::DrawHistogramStatistics()
{
    if (!m_pSubOpt || !m_pSubOpt->Get_bShowPlotStat())
        return;
    const auto* p =
        m_pPlotList && !m_pPlotList->empty() ? dynamic_cast<const CHisPlot*>(m_pPlotList->front()) : nullptr;
    if (!p)
        return;
    m_pDC->SetTextFont(m_fCharWidth, m_fCharHeight, 1);
    // Saved here and put back at the end, so drawing the box doesn't change the coordinates for
    // what is drawn next.
    const CFloatRect viewport = m_pDC->GetViewport(), window = m_pDC->GetWindow();
    static const std::string kLabels[] = {
        "Elements:", "Skewness:", "Kurtosis:", "Mean:", "Variance:", "SDev:"};
    bool bLowered = false;
    const CFloatRect box = StatisticsBoxRect(true, bLowered);
    const std::string values[] = {StrFormat("%3d", static_cast<int>(p->m_nPresent)),
                                  FormatPlotValue(p->m_fSkewness),
                                  FormatPlotValue(p->m_fKurtosis),
                                  FormatPlotValue(p->m_fMean),
                                  FormatPlotValue(p->m_fVariance),
                                  FormatPlotValue(p->m_fSDev)};
    // Without valid moments just the first line is shown. The element count must therefore stay
    // first in both arrays, which are matched by index.
    DrawStatisticsLines(box, bLowered, kLabels, values, p->m_bMomentsValid ? 6 : 1,
                        CURVE_COLOR(p->m_nPlotNo));
    m_nColor = GetFgColor();
    m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
    m_pDC->SetViewport(viewport);
    m_pDC->SetWindow(window);
}

void CHisLayout::UpdateBrInfoRect(const CPlot* pPlot, int32_t nPlotNo, int32_t nBar, const CFloatRect* pRect,
                                  const SDevRect* pAdjust)
{
    CSubViewState* st = State();
    if (!VCHECK_EXPR(m_nBrIdx >= 0, "m_nBrIdx >= 0", "CHisLayout::UpdateBrInfoRect") ||
        !VCHECK_EXPR(nPlotNo == 0, "nPlotNo == 0", "CHisLayout::UpdateBrInfoRect") || !st)
        return;
    // The index advances even if the bar turns out hidden or outside, so entries stay in step with
    // the bars.
    CBrowserInfo* e = st->BrowserAt(m_nBrIdx++);
    if (!e)
        return;
    const auto* p = dynamic_cast<const CHisPlot*>(pPlot);
    if (!p || !pRect) {
        e->m_bHidden = true;
        return;
    }
    e->m_bHidden = false;
    const SDevRect adj = pAdjust ? *pAdjust : SDevRect{};
    SDevRect hit{};
    e->m_bInside = m_pDC->GetDeviceRect(hit, *pRect, adj.left, adj.top, adj.right, adj.bottom);
    // An entry outside the device area keeps its older position and label, so m_bInside has to be
    // tested before they are used.
    if (!e->m_bInside)
        return;
    e->m_rcHit = hit;
    e->m_nPointX = (hit.left + hit.right) / 2;
    e->m_nPointY = (hit.top + hit.bottom) / 2;
    // Bars are counted from 0 in the loop but from 1 in the entry, which is the number
    // GetObjectInfo shows.
    e->m_nElement = nBar + 1;
    e->m_nPlotNo = 1;
    e->m_sName.clear();
    const int32_t n = nBar >= 0 && nBar < CHisPlot::MAX_BARS ? p->m_anBarCount[static_cast<size_t>(nBar)] : 0;
    e->m_sLabel = FormatPlotValue(pRect->left) + " - " + FormatPlotValue(pRect->right) +
                  (n == 1 ? " (1 Element)" : " (" + std::to_string(n) + " Elements)");
}

// Appends captions and values in turn and doesn't clear the list, so the caller decides what
// stands before them.
void CHisLayout::GetObjectInfo(const CBrowserInfo* pInfo, std::vector<std::string>* pList)
{
    if (!pInfo || !pList)
        return;
    pList->push_back("Bar Number:");
    pList->push_back(std::to_string(pInfo->m_nElement));
    pList->push_back("Interval:");
    pList->push_back(pInfo->m_sLabel);
}

// --- normal probability --------------------------------------------------------------------------------

CCNDLayout::CCNDLayout()
{
    m_nPlotType = PT_CND;
    m_nLayout = PL_CND;
    m_bZeroLines = false;
    m_bBarLayout = false;
}

// Groups are told apart either by colour or by symbol, never both; with grouping on but no options
// object, symbols are used. The outcome of the attempt is written back to the options.
bool CCNDLayout::PreInitPlot()
{
    m_bSampleGrouping = TrySampleGrouping();
    m_bSepWithColor = m_bSampleGrouping && m_pSubOpt && m_pSubOpt->Get_bSGSepWithColor();
    m_bSepWithSymb = m_bSampleGrouping && !m_bSepWithColor;
    if (m_pSubOpt)
        m_pSubOpt->Set_bSGEnable(m_bSampleGrouping);
    return true;
}

// Takes a position in sorted order, counted from 0, and needs m_pPlot to be set. A plot of another
// class gives the missing value.
float CCNDLayout::Ordinate(int32_t i) const
{
    const auto* p = dynamic_cast<const CCNDPlot*>(m_pPlot);
    return p ? At(p->m_NormScore, i) : fMissing;
}

float CCNDLayout::Percent(int32_t i) const
{
    const auto* p = dynamic_cast<const CCNDPlot*>(m_pPlot);
    return p ? At(p->m_CumPercent, i) : fMissing;
}

// Position 0 corresponds to the first set index of the vector, hence the offset. Both the value
// and its score must be there.
bool CCNDLayout::Present(int32_t i) const
{
    return m_pPlot && m_pPlot->m_pVector1 &&
           !IsMiss(m_pPlot->m_pVector1->GetValue(nint(m_pPlot->m_fFirstSetIdx) + i)) && !IsMiss(Ordinate(i));
}

// Gives the position just before the first positive score, which may itself be zero: scores -1, 0,
// 1 give position 1. The result is -1, and the check fails, if no score is positive or the first
// one already is.
int32_t CCNDLayout::SmallestNegativeOrd() const
{
    int32_t nIdx = -1;
    for (int32_t i = 0; i < m_nPositionCount; ++i)
        if (Present(i) && Ordinate(i) > 0.0f) {
            nIdx = i - 1;
            break;
        }
    VCHECK_EXPR(nIdx >= 0, "nIdx >= 0", "CCNDLayout::SmallestNegativeOrd");
    return nIdx;
}

// Finds how many present positions to skip between labels and stores this as the divisor
// m_nLabelDiv. With 50 values the divisor is 16 and the step 49 / 16 = 3, so every fourth value is
// a candidate.
void CCNDLayout::CalcLabelStep()
{
    const int32_t N = m_nPresentCount, L = m_nPositionCount;
    m_nLabelDiv = N >= 200 ? 11 : N >= 160 ? 12 : N >= 140 ? 13 : N >= 120 ? 14 : N >= 100 ? 15 : 16;
    if (N == 1)
        return;
    int32_t f = (N - 1) / m_nLabelDiv;
    const int32_t f0 = f;
    // The position before the first positive ordinate; without one the step stays.
    const int32_t d = SmallestNegativeOrd();
    const float range = m_fAxisEnd[AX_Y] - m_fAxisStart[AX_Y];
    if (d >= 0 && range != 0.0f && m_fCharHeight > 0.0f) {
        // Normal scores lie closest together around zero, so the spacing is tested there. The step
        // grows until two labels are 1.2 character heights apart: with a range of 5 and a height
        // of 0.03 they must differ by 0.18.
        while (d + f + 1 < L) {
            const float a = Ordinate(d), b = Ordinate(d + f + 1);
            if (!IsMiss(a) && !IsMiss(b) && std::fabs(a - b) / range / m_fCharHeight >= 1.2f)
                break;
            ++f;
        }
    }
    // Turned back into a divisor because LabelledPositions derives its step from it: a step of 5
    // with 50 values gives 49 / 5 = 9, and 49 / 9 is 5 again. A step above N - 1 gives 0, which
    // means no labels.
    if (f > f0 && f > 0)
        m_nLabelDiv = (N - 1) / f;
}

// Walks from both ends towards the middle, so the labels are symmetric and the extremes come
// first. With 50 values at 1, 3, 5 to 99 percent and step 3, the lower half gives 1, 9, 17, 25, 33
// and 41.
std::vector<int32_t> CCNDLayout::LabelledPositions() const
{
    std::vector<int32_t> out;
    const int32_t N = m_nPresentCount, L = m_nPositionCount;
    if (N == 1 || m_nLabelDiv <= 0)
        return out;
    const int32_t f = (N - 1) / m_nLabelDiv;
    const float m = 100.0f / static_cast<float>(N);
    int32_t t = 1, u = 0, skip = 0;
    while (t <= N / 2 && u != L) {
        if (Present(u)) {
            if (skip < 1) {
                // Drops a label closer to 50 percent than half a step; in the example 49 fails
                // against a limit of about 3. The factor is slightly below one half so that
                // rounding doesn't drop a label exactly at the limit.
                if (50.0f - Percent(u) >= m * 0.499999f * static_cast<float>(f))
                    out.push_back(u);
                skip = f;
            } else {
                --skip;
            }
            ++t;
        }
        ++u;
    }
    out.push_back(-1); // end of the lower half
    t = N;
    u = L - 1;
    skip = 0;
    while (t >= N / 2 && u != -1) {
        if (Present(u)) {
            if (skip < 1) {
                if (Percent(u) - 50.0f >= m * 0.499999f * static_cast<float>(f))
                    out.push_back(u);
                skip = f;
            } else {
                --skip;
            }
            --t;
        }
        --u;
    }
    return out;
}

// Must run before DrawGrid, which uses the label step and counts set here. The range is taken over
// without rounding to even steps, since the labels sit at data positions.
void CCNDLayout::OrdinateAxis()
{
    m_pPlot = m_pPlotList && !m_pPlotList->empty() ? m_pPlotList->front() : nullptr;
    if (!VCHECK_EXPR(m_pPlot != nullptr, "m_pPlot != NULL", "CCNDLayout::OrdinateAxis"))
        return;
    const auto* cnd = dynamic_cast<const CCNDPlot*>(m_pPlot);
    m_nPresentCount = m_pPlot->m_nPresent;
    m_nPositionCount = cnd ? cnd->m_NormScore.Rows() : 0;
    m_fNiceRange[1] = m_fViewRange[1];
    m_fAxisStart[1] = m_fViewRange[1][0];
    m_fAxisEnd[1] = m_fViewRange[1][1];
    CFloatRect axis(0.0f, m_fPIDHeight + m_fAbsHeight, 1.0f, 1.0f);
    CalcCoeff(AX_Y, axis);
    // Keeps the divisions by the count below from dividing by zero; a count of 1 also means no
    // labelled positions.
    if (m_nPresentCount == 0)
        m_nPresentCount = 1;
    CalcLabelStep();
    const int32_t N = m_nPresentCount;
    // From about 10000 values on, the top percentage rounds to 100.00 and needs one more digit of
    // width.
    const char* sTemplate = 100.0f - 50.0f / static_cast<float>(N) >= 99.995f ? " 88.888" : " 88.88";
    m_fOrdWidth = 2.0f * m_fOrdMajorTick + m_pDC->GetTextExtentVP(sTemplate).cx;
    axis.right = axis.left + m_fOrdWidth;
    const CFloatRect plot = GetPlotWindow();
    m_pDC->SetViewport(axis);
    // Horizontally the window equals the viewport, while vertically it takes the limits of the
    // plot, so a tick at a score lines up with its point.
    m_pDC->SetWindow(axis.left, plot.bottom, axis.right, plot.top);
    m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
    m_pDC->DrawWindowFrame(false, true, false, false);
    m_pDC->SetTextAlign(UDC_RIGHT, UDC_MIDDLE);
    const float right = axis.right, tick = m_fOrdMajorTick;
    // Ends up as the lower label nearest to the middle; the -1 in the list marks the change to the
    // upper half.
    float fLastLower = 0.0f;
    bool bLower = true;
    for (int32_t u : LabelledPositions()) {
        if (u < 0) {
            bLower = false;
            continue;
        }
        const float o = Ordinate(u), p = Percent(u);
        m_pDC->TextOut(CFloatPoint(right - 1.5f * tick, o), Percent62(p));
        m_pDC->DrawLine(right - tick, o, right, o);
        if (bLower)
            fLastLower = o;
    }
    // An odd count has a middle value at score 0, so a tick is drawn there. The text 50.00 is
    // added just if the nearest lower label leaves 1.2 character heights of room.
    if (N % 2 == 1) {
        m_pDC->DrawLine(right - tick, 0.0f, right, 0.0f);
        const float range = plot.top - plot.bottom;
        if (range != 0.0f && std::fabs(fLastLower) / range >= 1.2f * m_fCharHeight)
            m_pDC->TextOut(CFloatPoint(right - 1.5f * tick, 0.0f), Percent62(50.0f));
    }
}

void CCNDLayout::DrawGrid()
{
    if (!m_pSubOpt || !m_pSubOpt->Get_bGrid())
        return;
    m_pDC->SetViewport(GetPlotViewport());
    m_pDC->SetWindow(GetPlotWindow());
    // The clamp bounds the loop if the number of major steps is negative or extremely large.
    for (int32_t i = 0; i <= std::clamp(m_nNoOfMajor[AX_X], 0, 100000); ++i) {
        const float x = m_fAxisStart[AX_X] + static_cast<float>(i) * m_fMajorStep[AX_X];
        m_pDC->DrawLine(x, m_fAxisStart[AX_Y], x, m_fAxisEnd[AX_Y]);
    }
    // Horizontal lines follow the labelled percentages and are unevenly spaced; the separator -1
    // is skipped. The line at score 0 is added separately below.
    for (int32_t u : LabelledPositions())
        if (u >= 0)
            m_pDC->DrawLine(m_fAxisStart[AX_X], Ordinate(u), m_fAxisEnd[AX_X], Ordinate(u));
    m_pDC->DrawLine(m_fAxisStart[AX_X], 0.0f, m_fAxisEnd[AX_X], 0.0f);
}

void CCNDLayout::Plot()
{
    VCHECK_EXPR(m_nNoOfPlots == 1, "m_nNoOfPlots == 1", "CCNDLayout::Plot");
    if (!m_pPlot)
        m_pPlot = m_pPlotList && !m_pPlotList->empty() ? m_pPlotList->front() : nullptr;
    const auto* p = dynamic_cast<const CCNDPlot*>(m_pPlot);
    if (!p || !p->m_pVector1)
        return;
    MeasureText();
    m_nColor = CURVE_COLOR(p->m_nPlotNo);
    m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
    const int32_t first = nint(p->m_fFirstSetIdx), last = nint(p->m_fLastSetIdx);
    for (int32_t j = first; j <= last; ++j) {
        const int32_t i = j - first;
        const float x = p->m_pVector1->GetValue(j);
        // A missing value gets no marker but still makes its browser call, with a null plot, so
        // there is one call per position.
        if (IsMiss(x)) {
            UpdateBrInfoPoint(nullptr, 0, j, 0.0f, 0.0f);
            continue;
        }
        const float y = Ordinate(i);
        // The position i follows the sorted order, while s is the set number in the original data.
        // Colour, marker and browser entry use s so that a point is traced back to its own sample.
        const int32_t s = nint(At(p->m_OrgSetSeq, i));
        if (m_bSepWithColor)
            SetColorSG(p, s);
        WriteMarker(p, s, x, y, 35);
        UpdateBrInfoPoint(p, 0, s, x, y);
    }
}

void CCNDLayout::GetObjectInfo(const CBrowserInfo* pInfo, std::vector<std::string>* pList)
{
    if (!pInfo || !pList)
        return;
    const auto* p =
        m_pPlotList && !m_pPlotList->empty() ? dynamic_cast<const CCNDPlot*>(m_pPlotList->front()) : nullptr;
    if (!p)
        return;
    const int32_t j = pInfo->m_nElement;
    std::string sNumber = std::to_string(j), sCalVal;
    if (p->GetCalValText(j, sCalVal))
        sNumber += " (" + sCalVal + ")";
    pList->push_back("Number:");
    pList->push_back(sNumber);
    pList->push_back("Name:");
    pList->push_back(p->GetCellName(0, j, 0));
    int32_t z = -1;
    // Goes back from the original set number to the sorted position, because the percentages are
    // stored in sorted order. If none matches, the value is shown as missing.
    for (int32_t i = 0; i < p->m_OrgSetSeq.Rows(); ++i)
        if (nint(At(p->m_OrgSetSeq, i)) == j) {
            z = i;
            break;
        }
    VCHECK_EXPR(z >= 0, "z >= 0", "CCNDLayout::GetObjectInfo");
    pList->push_back("Value:");
    pList->push_back(FormatPlotValue(z >= 0 ? At(p->m_CumPercent, z) : fMissing));
}
