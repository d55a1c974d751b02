/*
 * Draws three kinds of value-and-spread plot on shared bar geometry and lists the figures of a
 * picked element as label and text pairs. Each Plot walks the pane's plots in list order and gives
 * plot k, element i a bar inside a band 0.8 wide centred on i. Elements without a value get an
 * empty browser entry, so the picking records stay keyed by the same plot and element numbers as
 * the drawing. Missing input travels as the missing value through the small accessors, and the
 * drawing code decides from it what to leave out.
 */
#include "plotting/SpreadLayouts.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "numeric/MathUtils.h"
#include "plotting/Plot.h"
#include "plotting/PlotTypes.h"
#include "plotting/PlotVector.h"
#include "plotting/UserDC.h"

#include <algorithm>
#include <list>

namespace {

// A plot without this vector reads as missing at each index, so callers need only the IsMiss test
// and no null check of their own.
float V1(const CPlot* p, int32_t i)
{
    return p->m_pVector1 ? p->m_pVector1->GetValue(i) : fMissing;
}

float V2(const CPlot* p, int32_t i)
{
    return p->m_pVector2 ? p->m_pVector2->GetValue(i) : fMissing;
}

/// Element z of a one-column (or one-row) array, missing beyond it.
float At(const CFloatArray& a, int32_t z)
{
    // The column form is tried first. In a 1 x 5 array z = 0 is answered here as a(0, 0), while z
    // = 3 fails the row test and is read as a(0, 3) below.
    if (z >= 0 && z < a.Rows() && a.Cols() >= 1)
        return a(z, 0);
    if (z >= 0 && a.Rows() == 1 && z < a.Cols())
        return a(0, z);
    return fMissing;
}

/// The bars of the plots side by side within 0.8 of an element.
C1VLayout::SBars SideBySide(const C1VLayout& l)
{
    // The floor of 1 keeps the division defined when the layout counts no plots. With 4 plots the
    // geometry is asked for bars 0.2 wide.
    return l.BarGeometry(0.8f / static_cast<float>(std::max(l.m_nNoOfPlots, 1)));
}

/// The left edge of the bar of plot k at element i.
float BarLeft(const C1VLayout::SBars& g, int32_t i, int32_t k)
{
    // With w = 0.2, plot k = 1 at element i = 3 starts at 3 - 0.4 + 0.2 = 2.8, and its bar ends at
    // the element's centre, 3.0.
    return static_cast<float>(i) - 0.4f + static_cast<float>(k) * g.w;
}

const std::list<CPlot*>& Plots(const std::list<CPlot*>* p)
{
    // Static, because the function returns a reference that has to outlive the call; a null list
    // then simply gives a loop with no turns.
    static const std::list<CPlot*> none;
    return p ? *p : none;
}

} // namespace

// --- predicted with deviation -------------------------------------------------------------------------

CPwDLayout::CPwDLayout()
{
    m_nPlotType = PT_PWD;
    // CSubView::BindLayout takes the layout code from the pane's options only while this field is
    // 0, so a nonzero code set in the constructor stays.
    m_nLayout = PL_PWD;
    m_bBarLayout = true;
}

bool CPwDLayout::PreInitPlot()
{
    PrepareAbscissa();
    return true;
}

void CPwDLayout::Plot()
{
    const SBars g = SideBySide(*this);
    // The same right margin goes to FillRect below, so the picking rectangle gets the same
    // correction at its right edge as the painted box.
    const SDevRect adjust{0, 0, g.RightMargin(), 0};
    int32_t k = 0;
    for (const CPlot* p : Plots(m_pPlotList)) {
        // Tested once per plot, so a stop takes effect between plots and not in the middle of one.
        if (CheckAbort())
            return;
        m_nColor = CURVE_COLOR(p->m_nPlotNo);
        const auto* pwd = dynamic_cast<const CPwDPlot*>(p);
        // A plot of another class has no minimum deviation; its boxes are still drawn, only the
        // centre lines for r are left out.
        const float r = pwd ? pwd->m_fMinDeviation : fMissing;
        // The set bounds are floats holding element numbers; they are rounded, and both ends are
        // included.
        for (int32_t i = nint(p->m_fFirstSetIdx); i <= nint(p->m_fLastSetIdx); ++i) {
            const float v = V1(p, i);
            float d = V2(p, i);
            if (IsMiss(v)) {
                UpdateBrInfoRect(nullptr, k, i, nullptr, nullptr);
                continue;
            }
            // A value without a deviation is kept: the box shrinks to zero height and the line at
            // v still marks it.
            if (IsMiss(d))
                d = 0.0f;
            const float left = BarLeft(g, i, k), right = left + g.w;
            const float xm = left + g.w / 2.0f;
            const CFloatRect box(left, v - d, right, v + d);
            m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
            m_pDC->FillRect(box, 0, 0, g.RightMargin(), 0);
            UpdateBrInfoRect(p, k, i, &box, &adjust);
            // The value line crosses the filled box, so it takes the background colour to stand
            // out from the fill.
            m_pDC->SetColor(GetBkColor(), CUserDC::GetCurBkColor());
            m_pDC->DrawLine(left, v, right, v);
            if (!g.bNarrow)
                m_pDC->DrawRectFrame(box);
            if (!IsMiss(r)) {
                // Compares the plot's overall deviation r with the element's own d. For v = 5, d =
                // 2, r = 3 the background line runs from 3 to 7 inside the box, and foreground
                // pieces continue from 7 to 8 and from 3 to 2. With r = 1 only the inner line from
                // 4 to 6 is drawn.
                const float u = std::min(d, r);
                m_pDC->SetColor(GetBkColor(), CUserDC::GetCurBkColor());
                m_pDC->DrawLine(xm, v - u, xm, v + u);
                if (r > d) {
                    m_pDC->SetColor(GetFgColor(), CUserDC::GetCurBkColor());
                    m_pDC->DrawLine(xm, v + d, xm, v + r);
                    m_pDC->DrawLine(xm, v - d, xm, v - r);
                }
            }
        }
        ++k;
    }
}

void CPwDLayout::GetObjectInfo(const CBrowserInfo* pInfo, std::vector<std::string>* pList)
{
    const CPlot* p = ObjectNumberAndName(pInfo, pList, "CPwDLayout::GetObjectInfo 1", false);
    if (!p)
        return;
    const int32_t j = pInfo->m_nElement;
    // Value and deviation are listed even when missing, unlike in CMnSLayout; only the RMSEP pair
    // depends on there being a figure.
    pList->push_back("YPred:");
    pList->push_back(FormatPlotValue(V1(p, j)));
    pList->push_back("YDev:");
    pList->push_back(FormatPlotValue(V2(p, j)));
    if (const auto* pwd = dynamic_cast<const CPwDPlot*>(p); pwd && !IsMiss(pwd->m_fMinDeviation)) {
        pList->push_back("RMSEP:");
        pList->push_back(FormatPlotValue(pwd->m_fMinDeviation));
    }
}

// --- mean and deviation ------------------------------------------------------------------------------

CMnSLayout::CMnSLayout()
{
    m_nPlotType = PT_MNS;
    m_nLayout = PL_MAS;
    m_bBarLayout = true;
}

bool CMnSLayout::PreInitPlot()
{
    PrepareAbscissa();
    TakeSampleGrouping(false);
    return true;
}

void CMnSLayout::Plot()
{
    const SBars g = SideBySide(*this);
    int32_t k = 0;
    for (const CPlot* p : Plots(m_pPlotList)) {
        if (CheckAbort())
            return;
        m_nColor = CURVE_COLOR(p->m_nPlotNo);
        m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
        for (int32_t i = nint(p->m_fFirstSetIdx); i <= nint(p->m_fLastSetIdx); ++i) {
            const float m = V1(p, i), s = V2(p, i);
            if (IsMiss(m)) {
                UpdateBrInfoRect(nullptr, k, i, nullptr, nullptr);
                continue;
            }
            const float left = BarLeft(g, i, k), right = left + g.w;
            // The bar spans zero to the mean, with the limits ordered for either sign: a mean of
            // -2 gives -2 to 0, a mean of 3 gives 0 to 3.
            DrawBar(p, k, i, CFloatRect(left, std::min(0.0f, m), right, std::max(0.0f, m)), g, false);
            if (!IsMiss(s)) {
                // The deviation bar is inset by a quarter of the width on each side: a bar from
                // 2.6 to 3.4 gets a deviation bar from 2.8 to 3.2.
                DrawDeviationBar(m, s, left + g.w / 4.0f, right - g.w / 4.0f);
                // The plot's colour is otherwise set only once, before the element loop, so it is
                // set again for the elements that follow.
                m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
            }
        }
        ++k;
    }
}

void CMnSLayout::GetObjectInfo(const CBrowserInfo* pInfo, std::vector<std::string>* pList)
{
    const CPlot* p = ObjectNumberAndName(pInfo, pList, "CMnSLayout::GetObjectInfo 1", false);
    if (!p)
        return;
    const int32_t j = pInfo->m_nElement;
    if (const float m = V1(p, j); !IsMiss(m)) {
        pList->push_back("Mean:");
        pList->push_back(FormatPlotValue(m));
    }
    if (const float s = V2(p, j); !IsMiss(s)) {
        pList->push_back("SDev:");
        pList->push_back(FormatPlotValue(s));
    }
}

// --- box plot ----------------------------------------------------------------------------------------------

CBoxLayout::CBoxLayout()
{
    m_nPlotType = PT_BOX;
    m_nLayout = PL_BOX;
    m_bBarLayout = true;
}

bool CBoxLayout::PreInitPlot()
{
    PrepareAbscissa();
    TakeSampleGrouping(false);
    return true;
}

// The form drawn depends on the number of samples behind the element: one gives a median line, two
// a range without median, three or four both, and other counts the quartile box with whiskers.
void CBoxLayout::Plot()
{
    const SBars g = SideBySide(*this);
    const SDevRect adjust{0, 0, g.RightMargin(), 0};
    int32_t k = 0;
    for (const CPlot* p : Plots(m_pPlotList)) {
        if (CheckAbort())
            return;
        const auto* box = dynamic_cast<const CBoxPlot*>(p);
        m_nColor = CURVE_COLOR(p->m_nPlotNo);
        m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
        const int32_t first = nint(p->m_fFirstSetIdx);
        for (int32_t i = first; i <= nint(p->m_fLastSetIdx); ++i) {
            // The percentile arrays start at the plot's first element, not at zero: with a first
            // element of 5, element 7 reads entry 2.
            const int32_t z = i - first;
            const float lo = box ? At(box->m_PercMin, z) : fMissing;
            const float hi = box ? At(box->m_PercMax, z) : fMissing;
            if (IsMiss(lo) || IsMiss(hi)) {
                UpdateBrInfoRect(nullptr, k, i, nullptr, nullptr);
                continue;
            }
            const float f25 = At(box->m_Perc25, z), med = At(box->m_PercMedium, z),
                        f75 = At(box->m_Perc75, z);
            // Minimum and maximum being present, the quartiles and the median must be too. A
            // failed check ends the whole drawing, not just this element.
            if (!VCHECK_EXPR(!IsMiss(f25) && !IsMiss(med) && !IsMiss(f75), "! IsMiss( f25, fMed, f75 )",
                             "CBoxLayout::Plot 1"))
                return;
            const float left = BarLeft(g, i, k), right = left + g.w;
            const float xa = left + g.w / 4.0f, xb = right - g.w / 4.0f, xm = left + g.w / 2.0f;
            const CFloatRect rect(left, f25, right, f75);
            // Registered before the sample count is looked at, so the area between the quartiles
            // is what gets picked even where no box is drawn.
            UpdateBrInfoRect(p, k, i, &rect, &adjust);
            const float fN = At(box->m_StatNSamp, z);
            if (!VCHECK_EXPR(!IsMiss(fN), "!IsMiss( pPlot->m_StatNSamp[ z ] )", "CBoxLayout::Plot 2"))
                return;
            const int32_t n = nint(fN);
            auto minMax = [&] {
                m_pDC->DrawLine(xa, hi, xb, hi);
                m_pDC->DrawLine(xa, lo, xb, lo);
                m_pDC->DrawLine(xm, lo, xm, hi);
            };
            if (n == 1) {
                m_pDC->DrawLine(xa, med, xb, med);
            } else if (n == 2) {
                minMax();
            } else if (n == 3 || n == 4) {
                m_pDC->DrawLine(xa, med, xb, med);
                minMax();
            } else {
                // The box is measured in device units first. Without any pixel width or height it
                // cannot carry marks in the background colour, so the median and range are drawn
                // in the foreground colour instead.
                const SDevRect dev = m_pDC->WindowToDevice(rect);
                if (dev.right == dev.left || dev.bottom == dev.top) {
                    m_pDC->SetColor(GetFgColor(), CUserDC::GetCurBkColor());
                    m_pDC->DrawLine(xa, med, xb, med);
                    minMax();
                } else {
                    m_pDC->FillRect(rect, 0, 0, g.RightMargin(), 0);
                    if (!g.bNarrow)
                        m_pDC->DrawRectFrame(rect);
                    // Marks inside the filled box use the background colour. The whiskers after
                    // them use the foreground colour and stop at the quartiles, so they do not run
                    // across the box.
                    m_pDC->SetColor(GetBkColor(), CUserDC::GetCurBkColor());
                    m_pDC->DrawLine(xa, med, xb, med);
                    m_pDC->DrawLine(xm, f25, xm, f75);
                    m_pDC->SetColor(GetFgColor(), CUserDC::GetCurBkColor());
                    m_pDC->DrawLine(xa, hi, xb, hi);
                    m_pDC->DrawLine(xa, lo, xb, lo);
                    m_pDC->DrawLine(xm, hi, xm, f75);
                    m_pDC->DrawLine(xm, lo, xm, f25);
                }
                // The branches for one to four samples draw in whatever colour is current, so the
                // plot's colour has to be back before the next element.
                m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
            }
        }
        ++k;
    }
}

void CBoxLayout::GetObjectInfo(const CBrowserInfo* pInfo, std::vector<std::string>* pList)
{
    const CPlot* p = ObjectNumberAndName(pInfo, pList, "CBoxLayout::GetObjectInfo", true);
    // The cast of a null pointer is null as well, so the one test below covers both no plot found
    // and a plot of another class.
    const auto* box = dynamic_cast<const CBoxPlot*>(p);
    if (!box)
        return;
    // Picked elements are numbered as in Plot, so the first element is subtracted again to index
    // the percentile arrays. An index outside them lists the missing value.
    const int32_t z = pInfo->m_nElement - nint(box->m_fFirstSetIdx);
    const std::pair<const char*, const CFloatArray*> rows[] = {{"Max:", &box->m_PercMax},
                                                               {"75%:", &box->m_Perc75},
                                                               {"Median:", &box->m_PercMedium},
                                                               {"25%:", &box->m_Perc25},
                                                               {"Min:", &box->m_PercMin}};
    for (const auto& [label, a] : rows) {
        pList->push_back(label);
        pList->push_back(FormatPlotValue(At(*a, z)));
    }
}
