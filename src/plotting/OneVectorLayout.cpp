/*
 * Draws the first vector of each plot in the list against its element number, as bars, a curve,
 * symbols or accumulated bars, and passes the position of the drawn elements on for browsing.
 * PreInitPlot has to run before Plot, because it settles the label type and, except for the curve,
 * whether sample groups are told apart by colour or symbol, in members that Plot reads. The Plot
 * methods set a curve colour, skip missing values and leave early when CheckAbort says so. The
 * curve layout adds a second stage that looks for a free place for each curve's number once the
 * curves are drawn. The object information goes the other way, from a browsed element back to its
 * plot and value.
 */
#include "plotting/OneVectorLayout.h"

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

// A null plot or one without a vector reads as missing, so the drawing loops need no test beyond
// IsMiss.
float ValueAt(const CPlot* p, int32_t j)
{
    return p && p->m_pVector1 ? p->m_pVector1->GetValue(j) : fMissing;
}

// The index limits are kept as floats and rounded here to whole element numbers. Unlike ValueAt,
// this needs a plot that is not null.
int32_t FirstOf(const CPlot* p)
{
    return nint(p->m_fFirstSetIdx);
}

int32_t LastOf(const CPlot* p)
{
    return nint(p->m_fLastSetIdx);
}

} // namespace

// --- C1VLayout -----------------------------------------------------------------------------------

C1VLayout::C1VLayout()
{
    m_nPlotType = PT_1V;
    m_bZeroLines = true;
}

C1VLayout::~C1VLayout() = default;

// A bar counts as narrow when it is thinner than the width GetFivePixelSize gives; it is then
// filled without a frame. Without a device context no bar is narrow.
C1VLayout::SBars C1VLayout::BarGeometry(float w) const
{
    SBars g;
    g.w = w;
    g.bNarrow = m_pDC && w < GetFivePixelSize().cx;
    return g;
}

// Takes the label type from the options and falls back to LL_VALUE when there are none or the
// number lies outside LL_VALUE to LL_NONE.
void C1VLayout::PrepareAbscissa()
{
    m_nLabelType[AX_X] = m_pSubOpt ? m_pSubOpt->Get_nLabelLayout() : LL_VALUE;
    if (m_nLabelType[AX_X] < LL_VALUE || m_nLabelType[AX_X] > LL_NONE)
        m_nLabelType[AX_X] = LL_VALUE;
    bool bDone = false, bConst = false;
    float fDist = 0.0f;
    ConstNameDiff(AX_X, m_nLabelType[AX_X], &bDone, &bConst, &fDist);
    // The constant distance counts only if ConstNameDiff both finished and found it constant;
    // otherwise the flag is false.
    m_bConstNameDiff[0] = bDone && bConst;
    m_fConstLabDist[0] = fDist;
}

// Decides how sample groups are told apart: by colour if the options ask for it, else by symbol
// where the layout draws symbols. Both can't be on together when bSymbols is true. With bSymbols
// false, m_bSepWithSymb is not touched. The options are told whether grouping is possible at all.
void C1VLayout::TakeSampleGrouping(bool bSymbols)
{
    m_bSampleGrouping = TrySampleGrouping();
    m_bSepWithColor = m_bSampleGrouping && m_pSubOpt && m_pSubOpt->Get_bSGSepWithColor();
    if (bSymbols)
        m_bSepWithSymb = m_bSampleGrouping && !m_bSepWithColor;
    if (m_pSubOpt) {
        m_pSubOpt->Set_bSGEnable(m_bSampleGrouping);
        if (bSymbols && m_bSampleGrouping)
            m_pSubOpt->Set_bSGSepWithColor(m_bSepWithColor);
    }
}

// Plot numbers count from 1 in list order. A number below 1 or past the end, or an absent list, is
// reported under sTag and gives null.
const CPlot* C1VLayout::PlotNumber(int32_t nPlotNo, const char* sTag) const
{
    int32_t k = 1;
    if (m_pPlotList)
        for (const CPlot* p : *m_pPlotList)
            if (k++ == nPlotNo)
                return p;
    VCHECK_EXPR(false, "FALSE", sTag);
    return nullptr;
}

// The colour is also kept in m_nColor, so that code which changes it for a group or a deviation
// bar can set it back.
void C1VLayout::UseCurveColor(const CPlot* pPlot)
{
    m_nColor = CURVE_COLOR(pPlot->m_nPlotNo);
    m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
}

// Fills the bar, frames it unless it is narrow, and records its rectangle. A group colour applies
// to this bar alone: the curve colour is set again at the end.
void C1VLayout::DrawBar(const CPlot* pPlot, int32_t k, int32_t i, const CFloatRect& r, const SBars& g,
                        bool bGroupColor)
{
    if (bGroupColor)
        SetColorSG(pPlot, i);
    m_pDC->FillRect(r, 0, 0, g.RightMargin(), 0);
    if (!g.bNarrow)
        m_pDC->DrawRectFrame(r);
    // The browser rectangle gets the same right margin as the fill, so the area that responds
    // matches the painted one.
    const SDevRect adjust{0, 0, g.RightMargin(), 0};
    UpdateBrInfoRect(pPlot, k, i, &r, &adjust);
    if (bGroupColor)
        m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
}

// Draws the range v - d to v + d over a bar that reaches from 0 to v: background colour for the
// part inside the bar, foreground colour for the part outside, so both stay visible. With v = 3
// and d = 1, the line from 3 to 2 and its cap at 2 are inside, the line from 3 to 4 and its cap
// outside. Foreground stays set on return.
void C1VLayout::DrawDeviationBar(float v, float d, float x1, float x2)
{
    if (IsMiss(v) || IsMiss(d) || IsMiss(x1) || IsMiss(x2))
        return;
    const float xm = (x1 + x2) / 2.0f, up = v + d, down = v - d;
    m_pDC->SetColor(GetBkColor(), CUserDC::GetCurBkColor());
    if (v >= 0.0f) {
        if (v > d)
            m_pDC->DrawLine(x1, down, x2, down);
        m_pDC->DrawLine(xm, v, xm, std::max(down, 0.0f));
    } else {
        if (up < 0.0f)
            m_pDC->DrawLine(x1, up, x2, up);
        m_pDC->DrawLine(xm, std::min(up, 0.0f), xm, v);
    }
    m_pDC->SetColor(GetFgColor(), CUserDC::GetCurBkColor());
    if (v >= 0.0f) {
        m_pDC->DrawLine(x1, up, x2, up);
        m_pDC->DrawLine(xm, up, xm, v);
        // The range crosses zero here and comes out at the other end of the bar. With v = 1 and d
        // = 2, the inner line stops at 0, and the part from 0 to -1 with its cap is drawn in
        // foreground colour.
        if (v < d) {
            m_pDC->DrawLine(x1, down, x2, down);
            m_pDC->DrawLine(xm, 0.0f, xm, down);
        }
    } else {
        m_pDC->DrawLine(x1, down, x2, down);
        m_pDC->DrawLine(xm, v, xm, down);
        if (up > 0.0f) {
            m_pDC->DrawLine(x1, up, x2, up);
            m_pDC->DrawLine(xm, 0.0f, xm, up);
        }
    }
}

// Adds the number and name entries as label and text in turn, and returns the plot so that the
// caller can add more. Null means that nothing was added.
const CPlot* C1VLayout::ObjectNumberAndName(const CBrowserInfo* pInfo, std::vector<std::string>* pList,
                                            const char* sTag, bool bDirection)
{
    if (!pInfo || !pList)
        return nullptr;
    const CPlot* pPlot = PlotNumber(pInfo->m_nPlotNo, sTag);
    if (!pPlot)
        return nullptr;
    const int32_t j = pInfo->m_nElement;
    std::string sNumber = std::to_string(j), sCalVal;
    if (pPlot->GetCalValText(j, sCalVal))
        sNumber += " (" + sCalVal + ")";
    pList->push_back("Number:");
    pList->push_back(sNumber);
    pList->push_back("Name:");
    pList->push_back(pPlot->GetCellName(0, j, bDirection ? 1 : 0));
    return pPlot;
}

void C1VLayout::GetObjectInfo(const CBrowserInfo* pInfo, std::vector<std::string>* pList)
{
    const CPlot* pPlot = ObjectNumberAndName(pInfo, pList, "C1VLayout::GetObjectInfo", false);
    if (!pPlot)
        return;
    const float v = ValueAt(pPlot, pInfo->m_nElement);
    VCHECK_EXPR(!IsMiss(v), "! IsMiss( fY )", "C1VLayout::GetObjectInfo");
    pList->push_back("Value:");
    pList->push_back(FormatPlotValue(v));
    // Without a predefined plot the selected vector is named too. A sample-oriented plot runs over
    // the samples, so what was selected is a variable, and the other way round.
    if (m_pSV && m_pSV->GetPlotID() == pidUNDEFINED) {
        std::string s;
        pPlot->GetSelectName(s, 0);
        pList->push_back(pPlot->IsSampleOriented() ? "Variable name:" : "Sample name:");
        pList->push_back(s);
    }
}

// --- bars ----------------------------------------------------------------------------------------------

C1VBarsLayout::C1VBarsLayout()
{
    m_nLayout = PL_1V_BARS;
    m_bBarLayout = true;
}

// Bars have no symbols, so grouping is asked for with false and can show by colour only.
bool C1VBarsLayout::PreInitPlot()
{
    PrepareAbscissa();
    TakeSampleGrouping(false);
    return true;
}

void C1VBarsLayout::Plot()
{
    // The bars of one element share 0.8 of a unit. With two plots w is 0.4, and at element 3 they
    // cover 2.6 to 3.0 and 3.0 to 3.4. The lower bound of 1 prevents a division by zero.
    const SBars g = BarGeometry(0.8f / static_cast<float>(std::max(m_nNoOfPlots, 1)));
    const CSubViewState* st = State();
    const bool bLimits = st && st->m_bShowJKLimits;
    int32_t k = 0;
    // The conditional yields a temporary list that lives as long as the loop; an absent plot list
    // becomes an empty one.
    for (const CPlot* p : m_pPlotList ? *m_pPlotList : std::list<CPlot*>{}) {
        if (CheckAbort())
            return;
        UseCurveColor(p);
        for (int32_t i = FirstOf(p); i <= LastOf(p); ++i) {
            const float v = ValueAt(p, i);
            if (IsMiss(v)) {
                // A missing element is still passed on, with no plot and no rectangle, under its
                // own list position and index.
                UpdateBrInfoRect(nullptr, k, i, nullptr, nullptr);
                continue;
            }
            const float left = static_cast<float>(i) - 0.4f + static_cast<float>(k) * g.w;
            // The bar spans zero to v whichever sign v has, so the lower edge is the smaller of
            // the two.
            const CFloatRect r(left, std::min(0.0f, v), left + g.w, std::max(0.0f, v));
            DrawBar(p, k, i, r, g, m_bSepWithColor);
            if (bLimits) {
                // The limit takes the middle half of the bar: from 2.6 to 3.0, the caps reach from
                // 2.7 to 2.9.
                DrawDeviationBar(v, m_pSV->GetUncertaintyLimit(i), left + g.w / 4.0f,
                                 left + g.w - g.w / 4.0f);
                // DrawDeviationBar leaves the foreground colour set, and the next bar needs the
                // curve colour again.
                m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
            }
        }
        ++k;
    }
}

// --- curve ----------------------------------------------------------------------------------------------

C1VCurveLayout::C1VCurveLayout()
{
    m_nLayout = PL_1V_CURVE;
    m_bBarLayout = false;
}

C1VCurveLayout::~C1VCurveLayout() = default;

bool C1VCurveLayout::PreInitPlot()
{
    PrepareAbscissa();
    return true;
}

// Gives the list access by index; position m here belongs to entry m of m_CurveLabels.
std::vector<const CPlot*> C1VCurveLayout::PlotVector() const
{
    std::vector<const CPlot*> v;
    if (m_pPlotList)
        v.assign(m_pPlotList->begin(), m_pPlotList->end());
    return v;
}

void C1VCurveLayout::Plot()
{
    int32_t k = 0;
    for (const CPlot* p : m_pPlotList ? *m_pPlotList : std::list<CPlot*>{}) {
        if (CheckAbort())
            return;
        UseCurveColor(p);
        bool bConnected = false;
        const int32_t last = LastOf(p);
        for (int32_t j = FirstOf(p); j <= last; ++j) {
            const float v = ValueAt(p, j);
            if (IsMiss(v)) {
                UpdateBrInfoPoint(nullptr, k, j, 0.0f, 0.0f);
                // A missing value breaks the line: the next present element starts anew with
                // MoveTo. For 1, missing, 3, 4 this gives a dot, a gap and one line.
                bConnected = false;
                continue;
            }
            UpdateBrInfoPoint(p, k, j, static_cast<float>(j), v);
            const CFloatPoint pt(static_cast<float>(j), v);
            if (bConnected) {
                m_pDC->LineTo(pt);
            } else {
                // An element with no present neighbour to its right is a dot.
                if (j >= last || IsMiss(ValueAt(p, j + 1)))
                    m_pDC->DrawSymbol(pt, 33);
                m_pDC->MoveTo(pt);
            }
            bConnected = true;
        }
        ++k;
    }
    // Labels come last because their colours, font and moves would disturb the curves. An aborted
    // plot gets none.
    DrawCurveLabels();
}

void C1VCurveLayout::DrawCurveLabels()
{
    if (!m_pSubOpt || !m_pSubOpt->Get_bCurveID())
        return;
    m_CurveLabels.assign(static_cast<size_t>(std::max(m_nNoOfPlots, 0)), CCurveLabel{});
    PlaceCurveLabels();
    m_pDC->SetTextFont(m_fCharWidth, m_fCharHeight, 1);
    const std::vector<const CPlot*> plots = PlotVector();
    // Both bounds are needed, since the labels are sized by m_nNoOfPlots and the plots by the
    // list.
    for (size_t m = 0; m < m_CurveLabels.size() && m < plots.size(); ++m) {
        const CCurveLabel& c = m_CurveLabels[m];
        if (c.bNone)
            continue;
        UseCurveColor(plots[m]);
        m_pDC->SetTextAlign(c.nHAlign, c.nVAlign);
        const CFloatPoint at(static_cast<float>(c.nIndex), ValueAt(plots[m], c.nIndex));
        m_pDC->MoveTo(at);
        m_pDC->TextOut(at, std::to_string(m + 1));
    }
}

// Chooses an element and a side for each curve's number in up to two passes, the first with a
// stricter band. Curves without a present value are left out.
void C1VCurveLayout::PlaceCurveLabels()
{
    const std::vector<const CPlot*> plots = PlotVector();
    for (size_t m = 0; m < m_CurveLabels.size() && m < plots.size(); ++m) {
        CCurveLabel& c = m_CurveLabels[m];
        c = CCurveLabel{};
        c.nHAlign = UDC_CENTER;
        c.nVAlign = UDC_BOTTOM;
        // The first present element is the starting position, so a curve has a label even if
        // neither pass finds a better place.
        for (int32_t j = FirstOf(plots[m]); j <= LastOf(plots[m]); ++j)
            if (!IsMiss(ValueAt(plots[m], j))) {
                c.nIndex = j;
                c.bNone = false;
                break;
            }
    }
    // A tenth of the Y axis: for an axis from 0 to 50, a side needs more than 5 free to be taken
    // between other curves.
    m_fMinLabelGap = 0.1f * (m_fAxisEnd[AX_Y] - m_fAxisStart[AX_Y]);
    const CFloatRect window = GetPlotWindow();
    m_pDC->GetCharSize(m_fLabelCharWidth, m_fLabelCharHeight);
    const float h = m_fLabelCharHeight;
    for (size_t m = 0; m < m_CurveLabels.size() && m < plots.size(); ++m) {
        CCurveLabel& c = m_CurveLabels[m];
        if (c.bNone)
            continue;
        const int32_t start = c.nIndex, last = LastOf(plots[m]);
        bool bPlaced = false;
        const CFloatRect first(m_fAxisStart[AX_X], window.bottom + 2.0f * h, m_fAxisEnd[AX_X],
                               window.top - 2.0f * h);
        for (int32_t j = start; j <= last && !bPlaced; ++j) {
            // Running past the right end of the axis ends the search for good: the position
            // recorded so far stands and the second pass is skipped.
            if (static_cast<float>(j) > first.right) {
                bPlaced = true;
                break;
            }
            // TestLabelPoint only clears these flags, so they must be set again for each element.
            m_bFreeAbove = m_bFreeBelow = true;
            if (TestLabelPoint(m, j, first) && ChooseLabelSide(m, j, true))
                bPlaced = true;
        }
        if (bPlaced)
            continue;
        // Second pass: the whole window less one character height at top and bottom.
        const CFloatRect second(window.left, window.bottom + h, window.right, window.top - h);
        // A room of -1 is below any measured one, so the first usable element of this pass can
        // become the fallback. The search restarts at the first present element, not where the
        // first pass left the label.
        c.fRoomAbove = c.fRoomBelow = -1.0f;
        for (int32_t j = start; j <= last; ++j) {
            if (static_cast<float>(j) > second.right)
                break;
            m_bFreeAbove = m_bFreeBelow = true;
            if (TestLabelPoint(m, j, second) && ChooseLabelSide(m, j, false))
                break;
        }
    }
}

// Measures the room above and below curve m at element j, first to the band edges and then to the
// nearest other curve. With v = 5, a band from 1 to 9 and other curves at 7 and 2, the room is 2
// above and 3 below, and neither side is free. False means that j cannot carry a label.
bool C1VCurveLayout::TestLabelPoint(size_t m, int32_t j, const CFloatRect& band)
{
    const std::vector<const CPlot*> plots = PlotVector();
    const float v = ValueAt(plots[m], j);
    if (static_cast<float>(j) < band.left || IsMiss(v) || v < band.bottom || v > band.top)
        return false;
    m_fRoomAbove = band.top - v;
    m_fRoomBelow = v - band.bottom;
    const CFloatRect window = GetPlotWindow();
    for (size_t o = 0; o < plots.size(); ++o) {
        if (o == m || j < FirstOf(plots[o]) || j > LastOf(plots[o]))
            continue;
        const float f = ValueAt(plots[o], j);
        if (IsMiss(f))
            continue;
        if (v <= f && f <= window.top) {
            // A curve with the same value leaves the side above marked free but cuts its room to
            // 0.
            if (f > v)
                m_bFreeAbove = false;
            m_fRoomAbove = std::min(m_fRoomAbove, f - v);
        } else if (window.bottom <= f && f < v) {
            m_bFreeBelow = false;
            m_fRoomBelow = std::min(m_fRoomBelow, v - f);
        }
    }
    return true;
}

// Tries the sides from best to worst: free above, free below, then enough room above or below. In
// the first pass only free above ends the search; the others are recorded and may be replaced
// further right. In the second pass these four all end it. UDC_BOTTOM sets the text above the
// point, UDC_TOP below.
bool C1VCurveLayout::ChooseLabelSide(size_t m, int32_t j, bool bFirstPass)
{
    CCurveLabel& c = m_CurveLabels[m];
    const float h = m_fLabelCharHeight;
    auto place = [&](int32_t nVAlign, bool bNow) {
        c.nIndex = j;
        c.nVAlign = nVAlign;
        return bNow;
    };
    if (m_bFreeAbove && m_fRoomBelow > h / 2.0f)
        return place(UDC_BOTTOM, true);
    if (m_bFreeBelow && m_fRoomAbove > h / 2.0f)
        return place(UDC_TOP, !bFirstPass);
    if (m_fRoomAbove > m_fMinLabelGap && m_fRoomBelow > h / 2.0f)
        return place(UDC_BOTTOM, !bFirstPass);
    if (m_fRoomBelow > m_fMinLabelGap && m_fRoomAbove > h / 2.0f)
        return place(UDC_TOP, !bFirstPass);
    // No side fits, so the element with the largest single room so far is kept while the search
    // goes on.
    if (std::max(m_fRoomAbove, m_fRoomBelow) > std::max(c.fRoomAbove, c.fRoomBelow)) {
        c.fRoomAbove = m_fRoomAbove;
        c.fRoomBelow = m_fRoomBelow;
        c.nIndex = j;
    }
    return false;
}

// --- symbols --------------------------------------------------------------------------------------------

C1VSymbolsLayout::C1VSymbolsLayout()
{
    m_nLayout = PL_1V_SYMBOLS;
    m_bBarLayout = false;
}

bool C1VSymbolsLayout::PreInitPlot()
{
    PrepareAbscissa();
    // True lets groups show as different symbols when colour is not chosen.
    TakeSampleGrouping(true);
    return true;
}

void C1VSymbolsLayout::Plot()
{
    MeasureText();
    m_pDC->SetSymbolFont(m_fCharWidth, m_fCharHeight);
    int32_t k = 0;
    for (const CPlot* p : m_pPlotList ? *m_pPlotList : std::list<CPlot*>{}) {
        if (CheckAbort())
            return;
        UseCurveColor(p);
        for (int32_t j = FirstOf(p); j <= LastOf(p); ++j) {
            const float v = ValueAt(p, j);
            if (IsMiss(v)) {
                UpdateBrInfoPoint(nullptr, k, j, 0.0f, 0.0f);
                continue;
            }
            // Set for each point, as neighbours may belong to different groups; UseCurveColor
            // resets it for the next plot.
            if (m_bSepWithColor)
                SetColorSG(p, j);
            if (m_bSepWithSymb)
                WriteMarker(p, j, static_cast<float>(j), v, 34);
            else
                m_pDC->DrawSymbol(CFloatPoint(static_cast<float>(j), v), 33);
            UpdateBrInfoPoint(p, k, j, static_cast<float>(j), v);
        }
        ++k;
    }
}

// --- accumulated bars -----------------------------------------------------------------------------------

C1VAccBarsLayout::C1VAccBarsLayout()
{
    m_nLayout = PL_1V_ACC_BARS;
    m_bBarLayout = true;
}

bool C1VAccBarsLayout::PreInitPlot()
{
    PrepareAbscissa();
    TakeSampleGrouping(false);
    return true;
}

// Elements form the outer loop, because the pieces of one element are stacked on each other.
// Positive values pile up from zero in P, negative ones downwards in N: 2, -1 and 3 give pieces 0
// to 2, -1 to 0 and 2 to 5.
void C1VAccBarsLayout::Plot()
{
    const SBars g = BarGeometry(0.8f);
    const SDevRect adjust{0, 0, -1, 0};
    const CSubViewState* st = State();
    if (!st || !m_pPlotList)
        return;
    for (int32_t i = nint(st->m_fDataMin[0]); i <= nint(st->m_fDataMax[0]); ++i) {
        if (CheckAbort())
            return;
        const float left = static_cast<float>(i) - 0.4f, right = left + 0.8f;
        float P = 0.0f, N = 0.0f;
        int32_t k = 0;
        for (const CPlot* p : *m_pPlotList) {
            // Outside its index range a plot adds nothing, not even an empty browser entry, but k
            // still advances so that it stays the plot's position in the list.
            if (i >= FirstOf(p) && i <= LastOf(p)) {
                const float v = ValueAt(p, i);
                if (IsMiss(v)) {
                    UpdateBrInfoRect(nullptr, k, i, nullptr, nullptr);
                } else {
                    // Neighbouring pieces belong to different plots, so the colour is set per
                    // piece; this also undoes a group colour.
                    UseCurveColor(p);
                    CFloatRect piece;
                    if (v >= 0.0f) {
                        piece = CFloatRect(left, P, right, P + v);
                        P += v;
                    } else {
                        piece = CFloatRect(left, N + v, right, N);
                        N += v;
                    }
                    if (m_bSepWithColor)
                        SetColorSG(p, i);
                    m_pDC->FillRect(piece, 0, 0, -1, 0);
                    UpdateBrInfoRect(p, k, i, &piece, &adjust);
                }
            }
            ++k;
        }
        // One frame goes round the whole positive stack and one round the negative; a stack of
        // height zero gets none.
        if (!g.bNarrow) {
            if (P > 0.0f)
                m_pDC->DrawRectFrame(CFloatRect(left, 0.0f, right, P));
            if (N < 0.0f)
                m_pDC->DrawRectFrame(CFloatRect(left, N, right, 0.0f));
        }
    }
}
