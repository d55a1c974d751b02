/*
 * Paints the multiple comparison, main-effect and interaction graphs from plot objects that hold
 * the finished means. In each layout PreInitPlot resolves the typed plot pointer, and InitPlotView
 * turns character sizes into x positions and writes the texts below the plot area. DrawFrame then
 * puts the plot's viewport and window in place for DrawGrid and Plot. These later steps read the
 * positions InitPlotView stored, so they have to run after it. The legends leave the plot area
 * while they draw and put its viewport and window back at the end.
 */
#include "tableplots/EffectLayouts.h"

#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/MissingValue.h"
#include "numeric/MathUtils.h"
#include "numeric/Text.h"
#include "plotting/DocData.h"
#include "plotting/PaneFactories.h"
#include "plotting/Plot.h"
#include "plotting/PlotTypes.h"
#include "plotting/UserDC.h"
#include "store/SubOpt.h"
#include "tableplots/EffectPlots.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

/// Palette entry of the multiple comparison's circle outline.
constexpr int32_t kCircleOutline = 86;

// Strips leading blanks and keeps trailing ones; an empty or all-blank text gives an empty string.
std::string Trimmed(std::string s)
{
    const size_t i = s.find_first_not_of(' ');
    return i == std::string::npos ? std::string() : s.substr(i);
}

std::string LevelText(int32_t nLevel)
{
    std::string s;
    SignifLevel2Str(nLevel, s);
    return s;
}

/// Device width of a width in window units.
int32_t DevWidth(CUserDC& dc, float w)
{
    // A size is mapped and not a point, so the window's origin does not matter, and abs keeps the
    // width positive if the mapping reverses the direction. A narrow width can come out as 0,
    // which is why the symbol sizes are raised to at least 1 afterwards.
    return std::abs(dc.WindowToDevice(CFloatSize(w, 0.0f)).x);
}

} // namespace

// --- shared steps ---

bool CEffectGraphLayout::PreInitCommon(const char* sTag)
{
    if (m_pSubOpt)
        m_pSubOpt->Set_nMarkerLayout(3);
    // The pointer stays untyped here; each PreInitPlot casts it to its own plot class.
    m_pFirst = FirstPlot();
    return VCHECK_EXPR(m_pFirst != nullptr, "m_pPlot != NULL", sTag);
}

// Leaves the full viewport, the unit window and the font active at the end, because the
// InitPlotView methods measure and place texts right after this call.
void CEffectGraphLayout::InitCommon(const char* sTag)
{
    m_fTopSpace = 0.0f;
    // A wrong plot count is reported, but the layout goes on with the first plot.
    VCHECK_EXPR(m_nNoOfPlots == 1, "m_nNoOfPlots == 1", sTag);
    if (m_pDC->IsPrinter())
        m_pDC->DrawViewportFrame();
    if (CSubViewState* st = State())
        for (size_t ax = 0; ax < 2; ++ax)
            m_fViewRange[ax] = {st->m_fCurMin[ax], st->m_fCurMax[ax]};
    // A pane without ranges of its own shows the plot's Y range.
    if (m_pFirst && m_fViewRange[1][0] == m_fViewRange[1][1] && m_pFirst->m_fMin[1] != m_pFirst->m_fMax[1])
        m_fViewRange[1] = {m_pFirst->m_fMin[1], m_pFirst->m_fMax[1]};
    // The font call fills in the character width and height measured in the current window, so the
    // unit window has to be set first. The tick lengths and bands below are multiples of these two
    // sizes.
    m_pDC->SetViewport(GetFullViewport());
    m_pDC->SetWindow(0.0f, 0.0f, 1.0f, 1.0f);
    m_pDC->SetTextFont(m_fCharWidth, m_fCharHeight, 1);
    m_fMarginFactor = {m_fCharWidth, m_fCharHeight, 0.0f};
    m_fOrdMinorTick = 0.15f * m_fCharWidth;
    m_fOrdMajorTick = 0.4f * m_fCharWidth;
    m_fAbsMajorTick = 0.4f * m_fCharHeight;
    m_fAbsMinorTick = 0.15f * m_fCharHeight;
    m_fPIDHeight = (m_pSubOpt && m_pSubOpt->Get_bShowPlotID()) ? 1.1f * m_fCharHeight : 0.0f;
    // The abscissa band is capped at half the pane: a character height of 0.04 gives 0.1, while
    // 0.3 would give 0.75 and is cut to 0.5.
    m_fAbsHeight = std::min(2.5f * m_fCharHeight, 0.5f);
    OrdinateAxis();
    // x is in pane units across the plot area.
    m_fAxisStart[0] = m_fOrdWidth;
    // The x axis ends at 1 and starts at the ordinate's width without a margin, so an x position
    // means the same in the plot window and in the full pane. The legends rely on this when they
    // use m_fHighX under the full viewport.
    m_fAxisEnd[0] = 1.0f;
    m_fMargin[0] = 0.0f;
    m_fNiceRange[0] = {m_fOrdWidth, 1.0f};
    // Viewport, window and font are set once more after the ordinate, so that callers do not
    // depend on the state OrdinateAxis leaves.
    m_pDC->SetViewport(GetFullViewport());
    m_pDC->SetWindow(0.0f, 0.0f, 1.0f, 1.0f);
    m_pDC->SetTextFont(m_fCharWidth, m_fCharHeight, 1);
}

void CEffectGraphLayout::DrawFrame()
{
    // From here on y is in response units, which DrawGrid needs since it is called at the end of
    // this method.
    m_pDC->SetViewport(GetPlotViewport());
    m_pDC->SetWindow(GetPlotWindow());
    m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
    m_pDC->SetTextAlign(UDC_LEFT, UDC_MIDDLE);
    if (CSubViewState* st = State()) {
        // The same rectangle is stored twice, in device units and in plot units, so the view state
        // holds both sides of the mapping.
        const CFloatRect cur = m_pDC->GetWindow();
        st->m_rcFrame = m_pDC->WindowToDevice(cur);
        st->m_DataFrame = {cur.left, cur.top, cur.right, cur.bottom};
        st->m_nFontSize = m_pDC->GetDefaultFontSize();
    }
    DrawGrid();
}

// Spaces the dots about a twelfth of an inch apart. At 96 pixels per inch the step is 8 pixels; a
// window 800 pixels wide that runs from 0.2 to an xEnd of 1.0 gets 100 steps of 0.008.
float CEffectGraphLayout::DotDistance(float xEnd, const char* sTag)
{
    const CFloatRect w = GetPlotWindow();
    const int32_t px = DevWidth(*m_pDC, w.right - w.left);
    // The lower bounds of 1 here and for nx keep both divisions away from zero on coarse or very
    // small surfaces.
    const int32_t step = std::max(m_pDC->Surface().PpiX() / 12, 1);
    const int32_t nx = std::max(px / step, 1);
    const float d = (xEnd - w.left) / static_cast<float>(nx);
    // A result of 0 tells DottedLine to draw nothing.
    return VCHECK_EXPR(d > 0.0f, "fDotDistX > 0.0f", sTag) ? d : 0.0f;
}

void CEffectGraphLayout::DottedLine(float y, float xEnd, float fDist)
{
    // Missing means may be passed in without a check by the caller; they draw no line.
    if (fDist <= 0.0f || IsMiss(y))
        return;
    const float x0 = GetPlotWindow().left;
    const int32_t fg = m_nColor;
    // Counted steps: no float accumulation past the end.
    const int64_t n = static_cast<int64_t>(std::floor((xEnd - x0) / fDist + 1e-4f));
    // The bound is inclusive, so a line from 0.2 to 1.0 with distance 0.008 has n = 100 and 101
    // dots. The small addend in the floor keeps the last dot when rounding puts the quotient just
    // below 100. An xEnd left of the start makes n negative and draws nothing.
    for (int64_t k = 0; k <= n; ++k)
        m_pDC->SetPixel(CFloatPoint(x0 + static_cast<float>(k) * fDist, y), fg);
}

int32_t CEffectGraphLayout::CircleSize()
{
    const int32_t d = std::max(DevWidth(*m_pDC, 1.1f * m_fCharWidth), 1);
    // Integer half: a circle 9 pixels wide gets a tolerance of 4.
    m_nBrTolerance = d / 2;
    if (CSubViewState* st = State())
        st->m_nPickTolerance = d / 2;
    return d;
}

// --- multiple comparison ---

CMultCompLayout::CMultCompLayout()
{
    m_nPlotType = PT_MULT_COMP;
    m_nLayout = PL_MULT_COMP;
}

// Copies the base part only. The plot pointer and the positions are set again by PreInitPlot and
// InitPlotView, and m_nReportedLevel keeps the target's own value. A source of another layout type
// is reported and leaves the target as it was.
CLayout& CMultCompLayout::operator=(const CLayout& src)
{
    if (VCHECK_EXPR(src.m_nLayout == PL_MULT_COMP, "ASrc.GetLayoutType() == PL_MULT_COMP",
                    "CMultCompLayout::operator=") &&
        &src != this)
        CLayout::operator=(src);
    return *this;
}

// Brings the plot to the document's significance level before anything is laid out, since a change
// of level regroups the means and so changes the number of columns.
bool CMultCompLayout::PreInitPlot()
{
    if (!PreInitCommon("CMultCompLayout::PreInitPlot 1"))
        return false;
    // The base hands the plot out as const, but RecalculatePlot changes it, so the const is cast
    // away. A plot of another class gives null and ends in the report below.
    m_pPlot = const_cast<CMultCompPlot*>(dynamic_cast<const CMultCompPlot*>(m_pFirst));
    if (!VCHECK_EXPR(m_pPlot != nullptr, "m_pPlot != NULL", "CMultCompLayout::PreInitPlot 1"))
        return false;
    // The document's level takes precedence; without a document the plot's own level is used.
    const int32_t nLevel = m_pDocData ? m_pDocData->m_nSignificanceLevel : m_pPlot->m_nSigLevel;
    const int32_t nRet = m_pPlot->RecalculatePlot(nLevel);
    if (nRet == PERR_NO_ACCEPTANCE) {
        // The draw timer is stopped because no drawing follows, and the ID is cleared through the
        // pointer so that its owner also sees it as gone.
        if (m_pTimerID && *m_pTimerID != 0) {
            if (m_pSV)
                m_pSV->KillDrawTimer(*m_pTimerID);
            *m_pTimerID = 0;
        }
        const std::string sText =
            "Multiple comparisons acceptance value is\nmissing for significance level " + LevelText(nLevel);
        // The reason stays in the pane; the box comes once per level, after the paint.
        m_pDC->SetViewport(GetFullViewport());
        // InitPlotView has not run for this paint, so the message uses the whole pane and measures
        // its own font; w and h are filled by the font call.
        m_pDC->SetWindow(0.0f, 0.0f, 1.0f, 1.0f);
        m_pDC->EraseWindow(true);
        float w = 0.0f, h = 0.0f;
        m_pDC->SetTextFont(w, h, 1);
        m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
        m_pDC->SetTextAlign(UDC_CENTER, UDC_MIDDLE);
        // The text holds one line break. Its halves are written as two centred lines, 0.6
        // character heights above and below the middle of the pane.
        const size_t nl = sText.find('\n');
        m_pDC->TextOut(CFloatPoint(0.5f, 0.5f + 0.6f * h), sText.substr(0, nl));
        m_pDC->TextOut(CFloatPoint(0.5f, 0.5f - 0.6f * h), sText.substr(nl + 1));
        // A repaint at the same level still writes the text in the pane but does not ask for the
        // box again.
        if (nLevel != m_nReportedLevel) {
            m_nReportedLevel = nLevel;
            if (m_pSV)
                m_pSV->ShowInfoAfterDraw(sText);
        }
        return false;
    }
    // Success clears the memory, so returning later to a level without a value brings the box up
    // again.
    m_nReportedLevel = -1;
    // Other error codes are reported and the layout still goes on.
    VCHECK_EXPR(nRet == 0, "nRet == PERR_OK", "CMultCompLayout::PreInitPlot 2");
    return true;
}

// Divides the width from right to left: level labels, reference circles, then the group columns.
// With an ordinate of 0.2 and a character width of 0.02, avail is 0.8, the labels start at 0.8,
// the references sit at 0.76 and the groups run from 0.24 to 0.72. Four groups then get columns of
// 0.12.
void CMultCompLayout::InitPlotView()
{
    InitCommon("CMultCompLayout::InitPlotView 1");
    const float w = m_fCharWidth, h = m_fCharHeight;
    const float avail = 1.0f - m_fOrdWidth;
    m_fLabelX = 1.0f - std::min(0.4f * avail, 10.0f * w);
    m_fRefX = m_fLabelX - 0.05f * avail;
    m_fGroupsLeft = m_fOrdWidth + 0.05f * avail;
    m_fGroupsRight = m_fRefX - 0.05f * avail;
    m_nGroups = m_pPlot ? static_cast<int32_t>(m_pPlot->m_GroupList.size()) : 0;
    // Without groups only the texts are drawn.
    m_fGroupWidth = m_nGroups > 0 ? (m_fGroupsRight - m_fGroupsLeft) / static_cast<float>(m_nGroups) : 0.0f;
    // The box is 1.3 characters wide, but at most 0.8 of its column, so neighbouring boxes keep a
    // gap when there are many groups.
    m_fBoxWidth = std::min(1.3f * w, 0.8f * m_fGroupWidth);

    if (!m_pPlot)
        return;
    const float top = 1.5f * h + m_fPIDHeight + m_fAbsHeight;
    // Window and viewport get the same numbers, so the positions below can be given as fractions
    // of the pane.
    m_pDC->SetViewport(m_fOrdWidth, m_fPIDHeight, 1.0f, top);
    m_pDC->SetWindow(m_fOrdWidth, m_fPIDHeight, 1.0f, top);
    m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
    m_pDC->SetTextAlign(UDC_LEFT, UDC_BOTTOM);
    // The plot stores a negative number for a missing count, which is shown as "m".
    const std::string sObs = m_pPlot->m_nNumObs < 0 ? std::string("m") : std::to_string(m_pPlot->m_nNumObs);
    const std::string lines[3] = {"Mean Value for " + m_pPlot->m_sYVarName +
                                      " (p-Value = " + Trimmed(FormatFloat(m_pPlot->m_fPValue, 8, 3)) + ")",
                                  "Number of Observations pr. " + m_pPlot->m_sXVarName + " level = " + sObs,
                                  "Significance level = " + LevelText(m_pPlot->m_nSigLevel)};
    // The first line stands one character height below the top of the band, and each further line
    // goes 1.1 heights lower.
    float y = 0.5f * h + m_fPIDHeight + m_fAbsHeight;
    for (const std::string& s : lines) {
        m_pDC->TextOut(CFloatPoint(m_fOrdWidth, y), s);
        y -= 1.1f * h;
    }
}

void CMultCompLayout::DrawGrid()
{
    if (!m_pSubOpt || !m_pSubOpt->Get_bGrid() || !m_pPlot)
        return;
    // Read again because the plot window is now active and the sizes of InitPlotView belong to the
    // unit window. The lines stop half a character before the labels.
    float cw = 0.0f, ch = 0.0f;
    m_pDC->GetCharSize(cw, ch);
    const float xEnd = m_fLabelX - cw / 2.0f;
    const float d = DotDistance(xEnd, "CMultCompLayout::DrawGrid()");
    for (const MEANLEVEL& m : m_pPlot->m_pMeans)
        DottedLine(m.fMean, xEnd, d);
    for (int32_t i = 0; i < m_pPlot->m_Refs.Rows(); ++i)
        DottedLine(m_pPlot->m_Refs(i, 0), xEnd, d);
}

void CMultCompLayout::Plot()
{
    if (!m_pPlot)
        return;
    const int32_t nRef = REFERENCE_COLOR(), nDesign = DESIGN_COLOR(), nBox = CURVE_COLOR(14);
    const int32_t bk = CUserDC::GetCurBkColor();
    float cw = 0.0f, ch = 0.0f;
    m_pDC->GetCharSize(cw, ch);
    // Numbers the circles in the order in which GetCellName looks them up: the members group by
    // group, then the references. The two orders must stay the same, or the browser shows the
    // wrong names.
    int32_t nPoint = 0;

    m_pDC->SetColor(nDesign, bk);
    m_pDC->SetTextAlign(UDC_LEFT, UDC_MIDDLE);
    // The labels come from the list of means and not from the groups, so a level that belongs to
    // several groups is labelled once. Level numbers start at 1, hence the shifted index.
    for (const MEANLEVEL& m : m_pPlot->m_pMeans)
        if (m.nLevel >= 1 && m.nLevel <= static_cast<int32_t>(m_pPlot->m_LevelNames.size()))
            m_pDC->TextOut(CFloatPoint(m_fLabelX, m.fMean), m_pPlot->m_LevelNames[size_t(m.nLevel - 1)]);

    const int32_t boxPx = DevWidth(*m_pDC, m_fBoxWidth);
    // Box and symbol must differ by an even number of pixels to have equal margins: a 21-pixel box
    // with a 14-pixel symbol shrinks the symbol to 13, which leaves 4 pixels on each side.
    int32_t symPx = DevWidth(*m_pDC, 0.7f * m_fBoxWidth);
    if ((boxPx - symPx) % 2 != 0)
        --symPx;
    // Comes after the parity step, which can bring a tiny symbol to 0 or below.
    symPx = std::max(symPx, 1);
    // Has to be set before the loops, because UpdateBrInfoPoint builds its hit rectangle from it.
    m_nBrTolerance = symPx / 2;
    if (CSubViewState* st = State())
        st->m_nPickTolerance = symPx / 2;

    int32_t i = 0;
    for (const CSet& g : m_pPlot->m_GroupList) {
        // The middle of the group's column: with a left edge of 0.24 and columns of 0.12, the
        // second group sits at 0.24 + 1.5 * 0.12 = 0.42.
        const float x = m_fGroupsLeft + (static_cast<float>(i) + 0.5f) * m_fGroupWidth;
        // Counted before the skip below, so a group without usable means still takes up its
        // column.
        ++i;
        // The start values are reversed on purpose: if no mean is found, lo stays above hi and the
        // group is skipped.
        float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
        for (int32_t k = 1; k <= g.GetSize(); ++k) {
            const float f = m_pPlot->GetMeanValue(g.GetMemberFromIndex(k));
            if (IsMiss(f))
                continue;
            lo = std::min(lo, f);
            hi = std::max(hi, f);
        }
        if (lo > hi)
            continue;
        // The box reaches 1 / 1.2 of a character height beyond the outermost means, so that their
        // circles lie inside it.
        const SDevPoint a = m_pDC->WindowToDevice(CFloatPoint(x, hi + ch / 1.2f));
        const SDevPoint b = m_pDC->WindowToDevice(CFloatPoint(x, lo - ch / 1.2f));
        // Device y may run against response y, so top and bottom are sorted instead of assumed.
        const SDevRect r{a.x - boxPx / 2, std::min(a.y, b.y), a.x + boxPx / 2, std::max(a.y, b.y)};
        m_pDC->SetColor(nBox, bk);
        m_pDC->DrawRoundRect(r, boxPx / 2, boxPx / 2, true, true, true);
        m_pDC->SetColor(nDesign, bk);
        // A second pass over the same members, because the box has to be drawn before the circles
        // that lie on it.
        for (int32_t k = 1; k <= g.GetSize(); ++k) {
            const float f = m_pPlot->GetMeanValue(g.GetMemberFromIndex(k));
            if (IsMiss(f))
                continue;
            m_pDC->DrawColorCircle(symPx, CFloatPoint(x, f), nDesign, kCircleOutline);
            UpdateBrInfoPoint(nPoint++, x, f);
        }
    }

    m_pDC->SetColor(nRef, bk);
    m_pDC->SetTextAlign(UDC_LEFT, UDC_MIDDLE);
    for (int32_t j = 0; j < m_pPlot->m_Refs.Rows(); ++j) {
        const float y = m_pPlot->m_Refs(j, 0);
        if (IsMiss(y))
            continue;
        m_pDC->DrawCircle(CFloatPoint(m_fRefX, y), symPx, true, true);
        UpdateBrInfoPoint(nPoint++, m_fRefX, y);
        // The circle is drawn even if there is no name for it.
        if (static_cast<size_t>(j) < m_pPlot->m_RefNames.size())
            m_pDC->TextOut(CFloatPoint(m_fLabelX, y), m_pPlot->m_RefNames[size_t(j)]);
    }
    m_pDC->SetColor(m_nColor, bk);
}

// Writes one point into the pane's single browser record, so each call replaces the point before
// it. The caller must have set m_pPlot and the tolerance.
void CMultCompLayout::UpdateBrInfoPoint(int32_t nIdx, float x, float y)
{
    if (!VCHECK_EXPR(!IsMiss(x, y), "! IsMiss( fX, fY )", "CMultCompLayout::UpdateBrInfoPoint 1"))
        return;
    CBrowserInfo* e = GetBrowserInfoObject(0, 0);
    if (!e)
        return;
    e->m_nPlotNo = 1;
    e->m_bHidden = false;
    e->m_nElement = nIdx;
    e->m_nProperty = 0;
    e->m_fPlotX = x;
    e->m_fPlotY = y;
    const CFloatPoint p(x, y);
    // A point outside the window keeps its plot coordinates but gets no new device position.
    e->m_bInside = m_pDC->IsInWindow(p);
    if (!e->m_bInside)
        return;
    const SDevPoint d = m_pDC->WindowToDevice(p);
    e->m_nPointX = d.x;
    e->m_nPointY = d.y;
    // A square around the circle's centre: with x = 100 and a tolerance of 4 it spans 96 to 104.
    e->m_rcHit = {d.x - m_nBrTolerance, d.y - m_nBrTolerance, d.x + m_nBrTolerance, d.y + m_nBrTolerance};
    // The name search and number formatting are skipped while the browser is disabled.
    if (!IsBrowserDisabled(State() ? State()->GetNoOfBrowserRecords() : 0)) {
        e->m_sName = m_pPlot->GetCellName(nIdx);
        e->m_sLabel = FormatPlotValue(y);
    }
}

void CMultCompLayout::GetObjectInfo(const CBrowserInfo* pInfo, std::vector<std::string>* pList)
{
    if (!pInfo || !pList || !m_pPlot)
        return;
    const int32_t idx = pInfo->m_nElement;
    if (!VCHECK_EXPR(idx >= 0, "nIdxBI >= 0", "CPlot::GetObjectInfo 1"))
        return;
    // The references are the last r of the n elements: with 9 elements and 2 references, 0 to 6
    // are levels, 7 and 8 are references, and anything higher is reported.
    const int32_t n = m_pPlot->m_nElements, r = m_pPlot->m_nNumRefs;
    if (idx < n - r)
        pList->push_back("Level:");
    else if (idx < n)
        pList->push_back("Reference:");
    else {
        VCHECK_EXPR(false, "FALSE", "CPlot::GetObjectInfo 2");
        return;
    }
    pList->push_back(pInfo->m_sName);
    pList->push_back("Mean Value:");
    pList->push_back(pInfo->m_sLabel);
}

// --- main effect ---

CMainEffLayout::CMainEffLayout()
{
    m_nPlotType = PT_MAIN_EFF;
    m_nLayout = PL_MAIN_EFF;
}

// As in the multiple comparison, only the base part is copied; the plot pointer, positions and
// legend texts are set again before drawing.
CLayout& CMainEffLayout::operator=(const CLayout& src)
{
    if (VCHECK_EXPR(src.m_nLayout == PL_MAIN_EFF, "ASrc.GetLayoutType() == PL_MAIN_EFF",
                    "CMainEffLayout::operator=") &&
        &src != this)
        CLayout::operator=(src);
    return *this;
}

bool CMainEffLayout::PreInitPlot()
{
    if (!PreInitCommon("CMainEffLayout::PreInitPlot 1"))
        return false;
    m_pPlot = const_cast<CMainEffPlot*>(dynamic_cast<const CMainEffPlot*>(m_pFirst));
    return VCHECK_EXPR(m_pPlot != nullptr, "m_pPlot != NULL", "CMainEffLayout::PreInitPlot 1");
}

namespace {

/// The abscissa of the effect graphs: the axis line, ticks and the level texts over their role.
void DrawEffectAbscissa(CUserDC& dc, float fLeft, float fPID, float fAbs, float w, float h, int32_t nColor,
                        const std::vector<std::pair<float, std::array<std::string, 2>>>& ticks)
{
    (void)w;
    // The axis line is the top edge of this band, which lies above the identification band.
    const float yAxis = 0.5f * h + fPID + fAbs;
    dc.SetViewport(fLeft, fPID, 1.0f, yAxis);
    dc.SetWindow(fLeft, fPID, 1.0f, yAxis);
    dc.SetColor(nColor, CUserDC::GetCurBkColor());
    dc.SetTextAlign(UDC_LEFT, UDC_BOTTOM);
    dc.DrawLine(fLeft, yAxis, 1.0f, yAxis);
    // The first text row starts 1.5 character heights below the axis, which leaves room for the
    // tick of 0.4. With fPID 0, fAbs 0.1 and h 0.04 the axis is at 0.12 and the rows are at 0.06
    // and 0.02.
    const float y1 = yAxis - 1.5f * h;
    for (const auto& [x, texts] : ticks) {
        dc.DrawLine(x, yAxis, x, yAxis - 0.4f * h);
        for (size_t k = 0; k < 2; ++k) {
            // The alignment is left, so each text is centred on its tick by half its own width.
            const float tw = dc.GetTextExtent(texts[k]).cx;
            dc.TextOut(CFloatPoint(x - tw / 2.0f, y1 - static_cast<float>(k) * h), texts[k]);
        }
    }
}

float LegendWidth(CUserDC& dc, const std::array<std::string, 2>& legend, float w)
{
    // Room for half a character, the longer label and ten digits, capped at 0.8 of the pane.
    const float a = std::max(dc.GetTextExtent(legend[0]).cx, dc.GetTextExtent(legend[1]).cx);
    return std::min(w / 2.0f + a + dc.GetTextExtent("9999999999").cx, 0.8f);
}

/// A response value in viewport units of the plot area.
float ToViewportY(const CFloatRect& win, const CFloatRect& vp, float y)
{
    // A linear map: with a window from 10 to 20 and a viewport from 0.2 to 0.9, the value 15 lands
    // at 0.55. A window without height gives the bottom edge instead of a division by zero.
    const float span = win.top - win.bottom;
    return span == 0.0f ? vp.bottom : vp.bottom + (y - win.bottom) / span * (vp.top - vp.bottom);
}

/// The legend box at (left, right, top) in viewport units: frame, labels and values.
void DrawLegendBox(CUserDC& dc, float left, float right, float top, float fPlotBottom, float w, float h,
                   int32_t nFg, int32_t nTextColor, const std::array<std::string, 2>& legend, float fEffect,
                   float fPValue)
{
    const CFloatRect oldWin = dc.GetWindow(), oldVp = dc.GetViewport();
    // The box is 2.4 character heights tall but does not reach below the plot area.
    const float bottom = std::max(fPlotBottom, top - 2.4f * h);
    dc.SetViewport(left, bottom, right, top);
    dc.SetWindow(left, bottom, right, top);
    dc.SetColor(nFg, CUserDC::GetCurBkColor());
    // The legend comes after the curves, so its ground is erased before the frame and texts are
    // drawn.
    dc.EraseWindow(false);
    dc.DrawWindowFrame(true, true, true, true);
    dc.SetColor(nTextColor, CUserDC::GetCurBkColor());
    dc.SetTextAlign(UDC_LEFT, UDC_TOP);
    dc.TextOut(CFloatPoint(left + w / 3.0f, top - 0.2f * h), legend[0]);
    dc.TextOut(CFloatPoint(left + w / 3.0f, top - 1.2f * h), legend[1]);
    dc.SetTextAlign(UDC_RIGHT, UDC_TOP);
    dc.TextOut(CFloatPoint(right - w / 3.0f, top - 0.2f * h), FormatPlotValue(fEffect));
    dc.TextOut(CFloatPoint(right - w / 3.0f, top - 1.2f * h), FormatPlotValue(fPValue));
    dc.SetColor(nFg, CUserDC::GetCurBkColor());
    dc.SetWindow(oldWin);
    dc.SetViewport(oldVp);
}

} // namespace

void CMainEffLayout::InitPlotView()
{
    InitCommon("CMainEffLayout::InitPlotView 1");
    const float w = m_fCharWidth, h = m_fCharHeight;
    const float avail = 1.0f - m_fOrdWidth;
    m_asLegend = {"Main Eff:", "p-Value:"};
    m_fLegendWidth = LegendWidth(*m_pDC, m_asLegend, w);
    // The points keep 8 % of the free width from the ordinate and from the legend. With an
    // ordinate of 0.2 and a legend of 0.3, low is 0.264, high is 0.616 and the centre is 0.44.
    m_fLowX = m_fOrdWidth + 0.08f * avail;
    m_fHighX = 0.98f - m_fLegendWidth - 0.08f * avail;
    m_fCenterX = (m_fLowX + m_fHighX) / 2.0f;
    if (!m_pPlot)
        return;
    std::vector<std::pair<float, std::array<std::string, 2>>> ticks = {
        {m_fLowX, {m_pPlot->m_sLowName, "(Low)"}}, {m_fHighX, {m_pPlot->m_sHighName, "(High)"}}};
    if (m_pPlot->m_bHasCenter)
        ticks.push_back({m_fCenterX, {m_pPlot->m_sCenterName, "(Center)"}});
    DrawEffectAbscissa(*m_pDC, m_fOrdWidth, m_fPIDHeight, m_fAbsHeight, w, h, m_nColor, ticks);
}

void CMainEffLayout::DrawGrid()
{
    if (!m_pSubOpt || !m_pSubOpt->Get_bGrid() || !m_pPlot)
        return;
    // One distance, taken over the full width, serves all the lines, though each ends at its own
    // point.
    const float d = DotDistance(GetPlotWindow().right, "CMainEffLayout::DrawGrid()");
    DottedLine(m_pPlot->m_fMeanLow, m_fLowX, d);
    DottedLine(m_pPlot->m_fMeanHigh, m_fHighX, d);
    if (m_pPlot->m_bHasCenter)
        DottedLine(m_pPlot->m_fMeanCenter, m_fCenterX, d);
}

void CMainEffLayout::Plot()
{
    if (!m_pPlot)
        return;
    const int32_t bk = CUserDC::GetCurBkColor();
    const int32_t d = CircleSize();
    const CMainEffPlot& p = *m_pPlot;
    m_pDC->SetColor(REFERENCE_COLOR(), bk);
    // The line needs both means; if one is missing, the other still gets its circle.
    if (!IsMiss(p.m_fMeanLow, p.m_fMeanHigh))
        m_pDC->DrawLine(m_fLowX, p.m_fMeanLow, m_fHighX, p.m_fMeanHigh);
    m_pDC->SetColor(m_nColor, bk);
    // Called after the line is drawn, so the circles lie on top of it.
    auto circle = [&](float x, float y) {
        if (!IsMiss(y))
            m_pDC->DrawColorCircle(d, CFloatPoint(x, y), DESIGN_COLOR(), m_nColor);
    };
    circle(m_fLowX, p.m_fMeanLow);
    circle(m_fHighX, p.m_fMeanHigh);
    if (p.m_bHasCenter)
        circle(m_fCenterX, p.m_fMeanCenter);
    DrawLegend();
}

void CMainEffLayout::DrawLegend()
{
    float w = 0.0f, h = 0.0f;
    const CFloatRect win = GetPlotWindow(), vp = GetPlotViewport();
    m_pDC->SetViewport(GetFullViewport());
    m_pDC->SetWindow(0.0f, 0.0f, 1.0f, 1.0f);
    m_pDC->SetTextFont(w, h, 1);
    // The upper end of the y axis is in response units and has to be converted, since the legend
    // is placed in pane units.
    const float top = ToViewportY(win, vp, m_fAxisEnd[1]);
    DrawLegendBox(*m_pDC, 0.98f - m_fLegendWidth, 0.98f, top, vp.bottom, w, h, m_nColor,
                  CURVE_COLOR(m_pPlot->m_nPlotNo), m_asLegend, m_pPlot->m_fEffect, m_pPlot->m_fPValue);
    // Back to the plot area, which this method left for the full pane.
    m_pDC->SetViewport(vp);
    m_pDC->SetWindow(win);
}

// --- interaction ---

float LegendCentre(float fTop, float fEnd1, float fEnd2, float fBottom)
{
    // With a top of 10, line ends at 8 and 3 and a bottom of 2, the gaps are 2, 5 and 1. The
    // middle one wins and the centre is 8 - 2.5 = 5.5.
    const float upper = std::max(fEnd1, fEnd2), lower = std::min(fEnd1, fEnd2);
    const float a = fTop - upper, b = upper - lower, c = lower - fBottom;
    // The comparisons are strict, so equal gaps go to the lower position.
    if (a > std::max(b, c))
        return fTop - a / 2.0f;
    if (b > c)
        return upper - b / 2.0f;
    return lower - c / 2.0f;
}

CIntEffLayout::CIntEffLayout()
{
    m_nPlotType = PT_INT_EFF;
    m_nLayout = PL_INT_EFF;
}

CLayout& CIntEffLayout::operator=(const CLayout& src)
{
    if (VCHECK_EXPR(src.m_nLayout == PL_INT_EFF, "ASrc.GetLayoutType() == PL_INT_EFF",
                    "CIntEffLayout::operator=") &&
        &src != this)
        CLayout::operator=(src);
    return *this;
}

bool CIntEffLayout::PreInitPlot()
{
    if (!PreInitCommon("CIntEffLayout::PreInitPlot 1"))
        return false;
    m_pPlot = const_cast<CIntEffPlot*>(dynamic_cast<const CIntEffPlot*>(m_pFirst));
    return VCHECK_EXPR(m_pPlot != nullptr, "m_pPlot != NULL", "CIntEffLayout::PreInitPlot 1");
}

void CIntEffLayout::InitPlotView()
{
    InitCommon("CIntEffLayout::InitPlotView 1");
    const float w = m_fCharWidth, h = m_fCharHeight;
    const float avail = 1.0f - m_fOrdWidth;
    m_asLegend = {"Interaction:", "p-Value:"};
    m_fLegendWidth = LegendWidth(*m_pDC, m_asLegend, w);
    if (!m_pPlot)
        return;
    // The line labels and the legend start at the same x, so the column must fit the wider of the
    // two. The row of nines stands in for a level name of eight characters.
    const float lw = std::min(
        std::max(m_fLegendWidth, m_pDC->GetTextExtent(m_pPlot->m_sXVar2Name + " = 99999999 (High)").cx),
        0.8f);
    m_fLowX = m_fOrdWidth + 0.08f * avail;
    m_fHighX = 0.98f - lw - 0.08f * avail;
    const CFloatRect win = GetPlotWindow(), vp = GetPlotViewport();
    // Cells 2 and 3 hold the means at the high level of the first variable, where the lines end
    // next to the legend.
    const float c = LegendCentre(m_fAxisEnd[1], m_pPlot->m_fCellMean[2], m_pPlot->m_fCellMean[3], win.bottom);
    m_fLegendY = ToViewportY(win, vp, c);
    DrawEffectAbscissa(
        *m_pDC, m_fOrdWidth, m_fPIDHeight, m_fAbsHeight, w, h, m_nColor,
        {{m_fLowX, {m_pPlot->m_sLowName1, "(Low)"}}, {m_fHighX, {m_pPlot->m_sHighName1, "(High)"}}});
}

void CIntEffLayout::DrawGrid()
{
    if (!m_pSubOpt || !m_pSubOpt->Get_bGrid() || !m_pPlot)
        return;
    const float d = DotDistance(GetPlotWindow().right, "CIntEffLayout::DrawGrid()");
    // Cells 0 and 1 belong to the low level of the first variable and 2 and 3 to its high level,
    // so the lines end at those x positions.
    const auto& m = m_pPlot->m_fCellMean;
    DottedLine(m[0], m_fLowX, d);
    DottedLine(m[1], m_fLowX, d);
    DottedLine(m[2], m_fHighX, d);
    DottedLine(m[3], m_fHighX, d);
}

void CIntEffLayout::Plot()
{
    if (!m_pPlot)
        return;
    const int32_t bk = CUserDC::GetCurBkColor();
    const int32_t d = CircleSize();
    const CIntEffPlot& p = *m_pPlot;
    const auto& m = p.m_fCellMean;
    m_pDC->SetColor(REFERENCE_COLOR(), bk);
    // Each line holds the second variable fixed: 0 to 2 at its low level, 1 to 3 at its high
    // level. Parallel lines mean that the variables do not interact.
    if (!IsMiss(m[0], m[2]))
        m_pDC->DrawLine(m_fLowX, m[0], m_fHighX, m[2]);
    if (!IsMiss(m[1], m[3]))
        m_pDC->DrawLine(m_fLowX, m[1], m_fHighX, m[3]);
    m_pDC->SetColor(m_nColor, bk);
    const float xs[4] = {m_fLowX, m_fLowX, m_fHighX, m_fHighX};
    for (size_t c = 0; c < 4; ++c)
        if (!IsMiss(m[c]))
            m_pDC->DrawColorCircle(d, CFloatPoint(xs[c], m[c]), DESIGN_COLOR(), m_nColor);

    // Line labels: half a character height above the line end, in response units.
    const CFloatRect win = GetPlotWindow(), vp = GetPlotViewport();
    float w = 0.0f, h = 0.0f;
    m_pDC->SetTextFont(w, h, 1);
    // Taken while the plot window is active, so h is in response units and can be added to a mean.
    m_pDC->GetCharSize(w, h);
    const float x = m_fHighX + 0.08f * (1.0f - m_fOrdWidth);
    m_pDC->SetTextAlign(UDC_LEFT, UDC_MIDDLE);
    if (!IsMiss(m[2]))
        m_pDC->TextOut(CFloatPoint(x, m[2] + h / 2.0f), p.m_sXVar2Name + " = " + p.m_sLowName2 + " (Low)");
    if (!IsMiss(m[3]))
        m_pDC->TextOut(CFloatPoint(x, m[3] + h / 2.0f), p.m_sXVar2Name + " = " + p.m_sHighName2 + " (High)");
    (void)win;
    (void)vp;
    DrawLegend();
}

void CIntEffLayout::DrawLegend()
{
    float w = 0.0f, h = 0.0f;
    const CFloatRect win = GetPlotWindow(), vp = GetPlotViewport();
    m_pDC->SetViewport(GetFullViewport());
    m_pDC->SetWindow(0.0f, 0.0f, 1.0f, 1.0f);
    m_pDC->SetTextFont(w, h, 1);
    const float left = m_fHighX + 0.08f * (1.0f - m_fOrdWidth);
    // The box is 2.4 character heights tall, so a top 1.2 heights above m_fLegendY puts its centre
    // there, unless the plot's bottom cuts it short.
    DrawLegendBox(*m_pDC, left, left + m_fLegendWidth, m_fLegendY + 1.2f * h, vp.bottom, w, h, m_nColor,
                  CURVE_COLOR(m_pPlot->m_nPlotNo), m_asLegend, m_pPlot->m_fEffect, m_pPlot->m_fPValue);
    m_pDC->SetViewport(vp);
    m_pDC->SetWindow(win);
}

// Has to run before a pane asks for one of these layouts. Each factory call returns a new layout
// that belongs to the caller.
void RegisterEffectLayouts()
{
    RegisterLayout(
        PT_MULT_COMP, PL_ANY, [] { return std::make_unique<CMultCompLayout>(); }, false);
    RegisterLayout(
        PT_MAIN_EFF, PL_ANY, [] { return std::make_unique<CMainEffLayout>(); }, false);
    RegisterLayout(
        PT_INT_EFF, PL_ANY, [] { return std::make_unique<CIntEffLayout>(); }, false);
}
