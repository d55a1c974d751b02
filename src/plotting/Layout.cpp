/*
 * Implements the plot base class: DrawPlot drives the virtual steps, and the const helpers turn
 * members those steps and the layouts fill (plot type, axis ranges, margins, strip heights) into
 * windows, viewports and cell coordinates. Init must supply the links and the axis type table
 * before any of this is used. DrawPlot stores the device context first, because the steps and
 * GetPlotWindow read it from m_pDC. GetScaleType is the switch on which both the plot window and
 * the plot viewport depend.
 */
#include "plotting/Layout.h"

#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "base/MissingValue.h"
#include "platform/UserHooks.h"
#include "plotting/DocData.h"
#include "plotting/UserDC.h"
#include "plotting/ViewerContext.h"
#include "store/UserDefs.h"

#include <algorithm>
#include <exception>

namespace {

// Axis data types per plot type (X, Y, Z): 1 value axis, 2 index axis, 3 none.
constexpr std::array<std::array<int32_t, 3>, 23> kAxisDataType{
    {{2, 1, 3}, {1, 1, 3}, {1, 1, 1}, {1, 2, 3}, {2, 2, 1}, {1, 1, 3}, {2, 1, 3}, {2, 1, 3},
     {2, 1, 3}, {3, 3, 3}, {2, 2, 2}, {2, 2, 3}, {3, 3, 3}, {3, 3, 3}, {3, 3, 3}, {3, 3, 3},
     {3, 3, 3}, {3, 3, 3}, {3, 3, 3}, {1, 3, 3}, {1, 3, 3}, {1, 3, 3}, {2, 2, 3}}};

/// Clears a flag when the scope ends.
class CFlagScope {
public:
    // The flag is cleared at scope end rather than restored, so a nested scope on the same flag
    // would clear it too early; DrawPlot tests the flag before building one.
    explicit CFlagScope(bool& b) : m_b(b) { m_b = true; }
    ~CFlagScope() { m_b = false; }
    CFlagScope(const CFlagScope&) = delete;
    CFlagScope& operator=(const CFlagScope&) = delete;

private:
    bool& m_b;
};

} // namespace

bool IsBrowserDisabled(int64_t nElements)
{
    // The size test comes first, so the user defaults are looked up only for large models; without
    // defaults the browser stays enabled.
    if (nElements <= 5000)
        return false;
    const CUserDefs* p = ViewerCurUserDefs();
    return p && p->GetVwDisableBrowserForLargeModels();
}

namespace {

void MaskedInto(const std::string& sName, const CNameDisplay& mask, std::string& out)
{
    // The output is emptied before the name is read, so the two must not be the same string. With
    // only positions 0 and 2 switched on, "ABCD" gives "AC"; characters from the 16th on are
    // dropped whatever the mask says.
    out.clear();
    const size_t n = std::min<size_t>(sName.size(), 15);
    for (size_t i = 0; i < n; ++i)
        if (mask.bPos[i])
            out += sName[i];
}

std::string Masked(const std::string& sName, const CNameDisplay& mask)
{
    std::string out;
    MaskedInto(sName, mask, out);
    return out;
}

} // namespace

std::string CLayout::MaskLabelName(const std::string& sName) const
{
    return m_pSubOpt ? Masked(sName, m_pSubOpt->Get_LabelName()) : sName;
}

void CLayout::MaskMarkerNameInto(const std::string& sName, std::string& sOut) const
{
    if (!m_pSubOpt) {
        // Without options the name passes through whole, not even cut to 15 characters.
        sOut = sName;
        return;
    }
    // These cases must stay in step with MaskMarkerName, which makes the same choice but returns a
    // new string.
    switch (m_pSubOpt->Get_nSGMarkerOpt()) {
    case 3:
        MaskedInto(sName, m_pSubOpt->Get_SGName2(), sOut);
        break;
    case 5:
        MaskedInto(sName, m_pSubOpt->Get_SGName3(), sOut);
        break;
    default:
        MaskedInto(sName, m_pSubOpt->Get_MarkerName(), sOut);
        break;
    }
}

std::string CLayout::MaskMarkerName(const std::string& sName) const
{
    if (!m_pSubOpt)
        return sName;
    switch (m_pSubOpt->Get_nSGMarkerOpt()) {
    case 3:
        return Masked(sName, m_pSubOpt->Get_SGName2());
    case 5:
        return Masked(sName, m_pSubOpt->Get_SGName3());
    default:
        return Masked(sName, m_pSubOpt->Get_MarkerName());
    }
}

float ChangeScale(float fValue, float fOldMin, float fOldMax, float fNewMin, float fNewMax)
{
    if (!VCHECK_EXPR(fOldMax != fOldMin, "fOldMax != fOldMin", "ChangeScale"))
        return fNewMax;
    // Measured back from the upper ends, so fOldMax maps exactly to fNewMax. Either range may run
    // downwards: 2 in 0..10 carried to 25..1 gives 1 - 8 * (-24) / 10 = 20.2. Values outside the
    // old range are extrapolated, not clamped.
    return fNewMax - (fOldMax - fValue) * (fNewMax - fNewMin) / (fOldMax - fOldMin);
}

CLayout::CLayout() = default;
CLayout::~CLayout() = default;

CLayout& CLayout::operator=(const CLayout& src)
{
    if (this == &src)
        return *this;
    // Links are copied as pointers, so both layouts then refer to the same pane, options, data and
    // plot list. The device context, axis scales, margins and the drawing and abort flags keep the
    // target's own values; a new member that must survive a layout change needs a line here.
    m_pSV = src.m_pSV;
    m_pSubOpt = src.m_pSubOpt;
    m_pDocData = src.m_pDocData;
    m_pPlotList = src.m_pPlotList;
    m_nLayout = src.m_nLayout;
    m_nPlotType = src.m_nPlotType;
    m_bZeroLines = src.m_bZeroLines;
    m_bColorScale = src.m_bColorScale;
    m_bBarLayout = src.m_bBarLayout;
    m_nLabelType = src.m_nLabelType;
    m_nAxisDataType = src.m_nAxisDataType;
    m_fHalfCell = src.m_fHalfCell;
    m_bConstNameDiff = src.m_bConstNameDiff;
    m_fConstLabDist = src.m_fConstLabDist;
    m_fFirstConstName = src.m_fFirstConstName;
    m_fLastConstName = src.m_fLastConstName;
    m_bFloatAxes = src.m_bFloatAxes;
    m_nFloatAxesMode = src.m_nFloatAxesMode;
    m_fFloatRange = src.m_fFloatRange;
    return *this;
}

void CLayout::Init(ILayoutPane* pSV, CDocData* pDocData, std::list<CPlot*>* pPlotList, CSubOpt* pSubOpt)
{
    m_pSV = pSV;
    m_pDocData = pDocData;
    m_pPlotList = pPlotList;
    m_pSubOpt = pSubOpt;
    m_fHalfCell = {0.0f, 0.0f};
    // Each layout holds its own copy of the table, and this resets it; until then its entries are
    // zero, which is none of the three type codes.
    m_nAxisDataType = kAxisDataType;
}

void ILayoutPane::ShowInfoAfterDraw(const std::string& sText)
{
    plat::Hooks().PostMessageBox(sText, plat::MB_OK | plat::MB_ICONINFORMATION);
}

bool CLayout::DrawPlot(CUserDC* pDC, void* pViewerView, int32_t* pTimerID)
{
    // A window handler running inside CheckAbort must not start this layout's drawing again.
    if (m_bDrawing)
        return false;
    // Clears the flag on every way out, including the early returns and exceptions; otherwise one
    // failed drawing would block all later ones.
    CFlagScope drawing(m_bDrawing);
    m_bAborted = false;
    m_pViewerView = pViewerView;
    m_pTimerID = pTimerID;
    try {
        m_nNoOfPlots = m_pPlotList ? static_cast<int32_t>(m_pPlotList->size()) : 0;
        VCHECK_EXPR(m_nNoOfPlots > 0, "m_nNoOfPlots > 0", "CLayout::DrawPlot");
        m_pDC = pDC;
        if (!VCHECK_EXPR(pDC != nullptr, "pDC", "CLayout::DrawPlot"))
            return false;
        m_nColor = GetFgColor();
        if (!PreInitPlot())
            return false;
        if (m_pSV && m_pSV->HasPendingRange())
            CalcPlotRange();
        // Window and viewport both span the full unit square, so the erase covers the whole pane
        // whatever PreInitPlot left set.
        m_pDC->SetWindow(0.0f, 0.0f, 1.0f, 1.0f);
        m_pDC->SetViewport(GetFullViewport());
        m_pDC->EraseWindow(true);
        if (CheckAbort())
            return true;
        InitPlotView();
        if (CheckAbort())
            return true;
        PlotIDLine();
        if (CheckAbort())
            return true;
        DrawFrame();
        if (CheckAbort())
            return true;
        // Restarts the browser index together with the pane's entries just before Plot; an Esc
        // stop at an earlier check returns without reaching this reset.
        m_nBrIdx = 0;
        m_nBrTolerance = m_pSV ? m_pSV->ResetBrowserEntries() : 0;
        Plot();
        if (CheckAbort())
            return true;
        PostPlot();
        return true;
    } catch (const std::exception& e) {
        ReportCaughtException("Unable to complete drawing", e);
    } catch (...) {
        ReportCaughtException("Unable to complete drawing", std::current_exception());
    }
    // Only the two catch paths arrive here. False with m_bAborted set therefore marks a failure,
    // while true with it set marks an Esc stop.
    m_bAborted = true;
    return false;
}

bool CLayout::CheckAbort()
{
    // The hook lets paint and timer events run and holds back every other input, so no command can
    // close the pane or start a new plot while this one draws.
    if (plat::Hooks().PollDrawingEscape()) {
        m_bAborted = true;
        return true;
    }
    // False speaks for this poll alone: an Esc seen by an earlier call remains recorded in
    // m_bAborted, which DrawPlot clears at its start.
    return false;
}

int32_t CLayout::GetScaleType() const
{
    if (m_nPlotType == PT_3V)
        return 3;
    if (m_nPlotType == PT_MAT)
        return (m_nLayout == PL_MAT_LANDSCAPE || m_nLayout == PL_MAT_BARS) ? 3 : 2;
    // The override matters only for plot types not settled above. An override of 2 gives type 4
    // even when the pane's mode is 1; an unknown mode is reported and treated as 1.
    const int32_t mode =
        m_nScaleModeOverride != 0 ? m_nScaleModeOverride : (m_pSV ? m_pSV->GetScaleMode() : 1);
    if (mode == 2)
        return 4;
    VCHECK_EXPR(mode == 1, "FALSE", "CLayout::GetScaleType()");
    return 1;
}

CFloatRect CLayout::GetPlotWindow() const
{
    // Types 1 and 2 widen their ranges by the margins on both sides and add the top space above
    // only. Type 4 takes the nice ranges exactly, and type 3 depends on the window currently set
    // in the device context.
    switch (GetScaleType()) {
    case 1:
        return CFloatRect(m_fAxisStart[0] - m_fMargin[0], m_fAxisStart[1] - m_fMargin[1],
                          m_fAxisEnd[0] + m_fMargin[0], m_fAxisEnd[1] + m_fMargin[1] + m_fTopSpace);
    case 2:
        return CFloatRect(m_fNiceRange[0][0] - m_fMargin[0], m_fNiceRange[1][0] - m_fMargin[1],
                          m_fNiceRange[0][1] + m_fMargin[0], m_fNiceRange[1][1] + m_fMargin[1] + m_fTopSpace);
    case 3:
        return m_pDC ? m_pDC->GetWindow() : CFloatRect();
    case 4:
        return CFloatRect(m_fNiceRange[0][0], m_fNiceRange[1][0], m_fNiceRange[0][1], m_fNiceRange[1][1]);
    default:
        VCHECK_EXPR(false, "FALSE", "CLayout::GetPlotWindow");
        return CFloatRect();
    }
}

CFloatRect CLayout::GetPlotViewport() const
{
    CFloatRect r = GetFullViewport();
    if (GetScaleType() == 3) {
        r.bottom += m_fPIDHeight;
        return r;
    }
    // Strips are fractions of the pane, with y growing upwards. Heights of 0.05 and 0.1 and a
    // width of 0.12 leave left 0.12 and bottom 0.15, with right and top at 1.
    r.bottom += m_fPIDHeight + m_fAbsHeight;
    r.left += m_fOrdWidth;
    return r;
}

int32_t CLayout::GetAxisDataType(int32_t nAx) const
{
    // Checked before the casts, since a negative index would become a huge unsigned one. The 23 is
    // the row count of kAxisDataType and must change with it.
    if (!VCHECK_EXPR(m_nPlotType >= 0 && m_nPlotType < 23 && nAx >= 0 && nAx < 3, "FALSE",
                     "CLayout::GetAxisDataType"))
        return 3;
    return m_nAxisDataType[static_cast<size_t>(m_nPlotType)][static_cast<size_t>(nAx)];
}

float CLayout::ToIntScale(int32_t nAx, float fValue) const
{
    if (nAx == AX_X)
        return ChangeScale(fValue, m_fFloatRange[0][0], m_fFloatRange[0][1], 1.0f, 25.0f);
    if (nAx == AX_Y)
        return ChangeScale(fValue, m_fFloatRange[1][0], m_fFloatRange[1][1], 25.0f, 1.0f);
    VCHECK_EXPR(false, "FALSE", "CLayout::ToIntScale");
    return 0.0f;
}

void CLayout::CalcHalfCell()
{
    // First and last are cell centres, so n cells span n - 1 steps: columns 1 to 5 over 0..8 lie 2
    // apart, giving a half cell of 1. A single row or column counts as one step, which avoids
    // dividing by zero.
    const int32_t dc = std::max(1, m_nColLast - m_nColFirst);
    const int32_t dr = std::max(1, m_nRowLast - m_nRowFirst);
    m_fHalfCell[0] = (m_fFloatRange[0][1] - m_fFloatRange[0][0]) * 0.5f / static_cast<float>(dc);
    m_fHalfCell[1] = (m_fFloatRange[1][1] - m_fFloatRange[1][0]) * 0.5f / static_cast<float>(dr);
}

bool CLayout::TrySampleGrouping() const
{
    const bool bEnabled = m_pSubOpt && m_pSubOpt->Get_bSGEnable();
    switch (m_nPlotType) {
    case PT_1V:
    case PT_MNS:
    case PT_BOX:
    case PT_TABLE:
        // A predefined document groups samples only when exactly one plot is shown; other
        // documents have no such limit.
        if (m_pDocData && m_pDocData->GetDocType() == PM_PREDEFINED)
            return bEnabled && m_pPlotList && m_pPlotList->size() == 1;
        return bEnabled;
    case PT_2V:
    case PT_3V:
    case PT_CND:
        return bEnabled;
    case PT_HIS:
    case PT_MAT:
    case PT_PWD:
    case PT_DESIGN:
    case PT_CONTOUR_CUBE:
        return false;
    default:
        VCHECK_EXPR(false, "FALSE", "CLayout::TrySampleGrouping");
        return bEnabled;
    }
}

bool CLayout::DirectionFlag(int32_t nAx, bool bWithTable) const
{
    // Maps and contours set the flag for X only, bars and landscapes for Y only, and box plots for
    // every axis. bWithTable makes a table count as a map.
    const bool bMapLike =
        m_nLayout == PL_MAT_MAP || m_nLayout == PL_MAT_CONTOUR || (bWithTable && m_nLayout == PL_TAB);
    return (bMapLike && nAx == AX_X) ||
           ((m_nLayout == PL_MAT_BARS || m_nLayout == PL_MAT_LANDSCAPE) && nAx == AX_Y) ||
           m_nLayout == PL_BOX;
}
