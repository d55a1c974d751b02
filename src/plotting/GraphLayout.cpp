/*
 * Draws the text and sample-group parts of a plot layout through the device context m_pDC: the
 * identification line, the axis label texts, the colour scale and the marker with its label beside
 * each point. ScaleByConstNames works out a name-based axis, and EditAxis later turns those values
 * into label strings and measures them. NoOfLevels and the range m_fColorMin to m_fColorMax are
 * shared by DrawColorScale and SliceBar, and SliceBar in turn gives SetColorSG and WriteSymbolSG
 * the level of a sample's value. MeasureText must run before labels are written beside points,
 * because it sets the gap they use.
 */
#include "plotting/GraphLayout.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "datatable/Data.h"
#include "engine/AxisScale.h"
#include "matrix/Matrix.h"
#include "numeric/MathUtils.h"
#include "numeric/Text.h"
#include "plotting/DocData.h"
#include "plotting/Plot.h"
#include "plotting/PlotVector.h"
#include "plotting/UserDC.h"
#include "results/ResData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Compared with the data file's type code to choose the three-way branches in GetB0Text and
// PlotIDLine.
constexpr int32_t kFtc3DPls = 1044;
// Used as an absolute tolerance, not scaled to the values compared, so for numbers above 1 it
// accepts only exact equality.
constexpr float kFltEpsilon = 1.1920929e-07f;

std::string Int(int32_t n)
{
    return std::to_string(n);
}

/// "%f" of a value, locale-free.
std::string Fixed6(float f)
{
    // The largest float has 39 digits before the point; with sign, point and six decimals that is
    // 47 characters, so 64 cannot overflow and r.ec needs no test.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(f), std::chars_format::fixed, 6);
    return std::string(buf, r.ptr);
}

std::string TrimLeft(const std::string& s)
{
    // Strips spaces only, not tabs; a string of nothing but spaces becomes empty.
    const size_t b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b);
}

} // namespace

CGraphLayout::CGraphLayout() : m_saLabels(MAX_LABELS) {}

CGraphLayout::~CGraphLayout() = default;

int32_t CGraphLayout::ScaleColor(int32_t i)
{
    // Levels count from 1, as SliceBar returns them, while SCALE_COLOR counts from 0.
    return SCALE_COLOR(i - 1);
}

bool CGraphLayout::PlotHasSampleGroups(const CPlot* pPlot)
{
    // Accepts a null plot or a plot without a first vector, so callers can test before they touch
    // either.
    return pPlot && pPlot->m_pVector1 && pPlot->m_pVector1->HasSamples();
}

// --- identification line ---

std::string CGraphLayout::GetIDYVarText(const CPlot* pPlot) const
{
    std::string s;
    if (pPlot)
        pPlot->GetSelYVarName(s, 1);
    // The parenthesis opened here is closed by GetIDComponentText; the two must be written as a
    // pair, with the plot names between them.
    return "(" + s + ",";
}

std::string CGraphLayout::GetIDComponentText() const
{
    return ", " + Int(m_pSV ? m_pSV->GetNoOfComp() : 0) + ")";
}

// Besides building the text, this leaves a font selected in the device context: italic if
// FormatIDType9 reports a total, normal otherwise. The caller must write the returned text before
// asking for the next one, and reset the font after the last. pPlot must not be null.
std::string CGraphLayout::GetIDPlotText(const CPlot* pPlot, const std::string& sElementName)
{
    std::string sY;
    pPlot->GetSelYVarName(sY, 1);
    const int32_t nY = pPlot->GetIndexYVar(1), nX = pPlot->GetIndexXVar(1);
    const std::string sSuffix = (m_pSV && m_pSV->IsCalPlot(pPlot)) ? " c." : " v.";
    bool bTotal = false;
    std::string s;
    if (m_pSubOpt && m_pSubOpt->Get_bYVariables())
        s = FormatIDType9({nY, -1, -1}, {sY, "", ""}, sSuffix, &bTotal, m_nPlotType);
    else
        s = FormatIDType9({nX, -1, -1}, {sElementName, "", ""}, sSuffix, &bTotal, m_nPlotType);
    if (bTotal)
        m_pDC->SetItalicFont(m_fCharWidth, m_fCharHeight, 1);
    else
        m_pDC->SetTextFont(m_fCharWidth, m_fCharHeight, 1);
    return s;
}

std::string CGraphLayout::GetB0Text(const CPlot* pPlot) const
{
    if (!pPlot)
        return {};
    // The value is looked up in matrix 40 or 43, depending on whether the plot's first vector
    // comes from B or BW. Any other matrix gives an empty string, which callers read as "no B0 for
    // this plot".
    const int32_t nVectors = NoOfVectors(m_nPlotType);
    const CVectorSpec spec = pPlot->GetVectorSpec(1);
    int32_t nMatrix = 0;
    if (spec.MatrixName == "B")
        nMatrix = 40;
    else if (spec.MatrixName == "BW")
        nMatrix = 43;
    else
        return {};
    int32_t nCol = 0, nRow = 0, nPln = 0;
    // Later vectors override earlier ones, and an index of zero or less leaves the previous choice
    // standing. With selection type 3 the row comes from the vector specification instead of the Y
    // index.
    for (int32_t v = 1; v <= nVectors; ++v) {
        if (const int32_t x = pPlot->GetIndexXVar(v); x > 0)
            nCol = x;
        if (spec.matSelType == 3)
            nRow = spec.nIndex1;
        else if (const int32_t y = pPlot->GetIndexYVar(v); y > 0)
            nRow = y;
        if (const int32_t pc = pPlot->GetIndexPC(v); pc > 0)
            nPln = pc;
    }
    CData* pData = m_pDocData ? m_pDocData->FileData() : nullptr;
    // Three-way files ignore the column and plane gathered above: the column is the component
    // count less one, so 3 components read column 2, always in plane 1. The row is kept.
    if (pData && pData->GetFileTypeCode() == kFtc3DPls) {
        nCol = (m_pSV ? m_pSV->GetNoOfComp() : 0) - 1;
        nPln = 1;
    }
    CResData* pRes = m_pDocData ? m_pDocData->ResData() : nullptr;
    CMatrix* pMat = pRes ? pRes->FindMatrix(nMatrix) : nullptr;
    if (!pMat)
        return {};
    return Fixed6(pMat->GetValue(nCol, nRow, nPln));
}

void CGraphLayout::AppendB0(const CPlot* pPlot, std::string& sText)
{
    // Cleared first so that the member never keeps the text of an earlier plot when this one has
    // no B0.
    m_sB0Text.clear();
    const std::string sValue = GetB0Text(pPlot);
    if (sValue.empty())
        return;
    // A non-empty value proves that pPlot is not null and that its matrix is B or BW, so two
    // prefixes are enough. A value of 1.25 gives "B0 = 1.250000".
    m_sB0Text = (pPlot->GetVectorSpec(1).MatrixName == "B" ? "B0 = " : "B0W = ") + sValue;
    sText += m_sB0Text;
}

void CGraphLayout::PlotIDLine()
{
    if (!m_pSubOpt || !m_pSubOpt->Get_bShowPlotID() || (State() && State()->m_bRotateMode))
        return;
    const CFloatRect strip(0.0f, 0.0f, 1.0f, m_fPIDHeight);
    // Viewport and window get the same rectangle, so the coordinates used below are fractions of
    // the whole area, with y running from 0 to m_fPIDHeight.
    m_pDC->SetViewport(strip);
    m_pDC->SetWindow(strip);
    m_nColor = GetFgColor();
    m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
    m_pDC->DrawWindowFrame(true, false, false, false);
    m_pDC->SetTextAlign(UDC_LEFT, UDC_BOTTOM);

    std::string sSyntax;
    // A true result means the line has already been written, and all the writing below is skipped.
    const bool bWritten = GetIDSyntax(sSyntax, 0.0f, m_fPIDHeight, 1.0f, 0.0f);
    const int32_t pid = m_pSV ? m_pSV->GetPlotID() : 0;
    // These plots show the component count after the syntax text, for example "(3)".
    if (pid == 89 || pid == 90 || pid == 91 || pid == 93 || pid == 94 || pid == 96)
        sSyntax += "(" + Int(m_pSV ? m_pSV->GetNoOfComp() : 0) + ")";
    if (!bWritten) {
        float x = 0.0f;
        WriteIDText(sSyntax, x, 0.0f, m_nColor);
        CData* pData = m_pDocData ? m_pDocData->FileData() : nullptr;
        const bool b3DPls = pData && pData->GetFileTypeCode() == kFtc3DPls;
        if (b3DPls && pid == 32 && m_pPlotList && !m_pPlotList->empty()) {
            // Three-way regression coefficients: the Y-variable, each plot's name, the component.
            WriteIDText(GetIDYVarText(m_pPlotList->front()), x, 0.0f, CURVE_COLOR(0));
            for (const CPlot* p : *m_pPlotList) {
                std::string s;
                p->GetSelectName(s, 0);
                WriteIDText(s + " ", x, 0.0f, CURVE_COLOR(p->m_nPlotNo));
            }
            std::string sClose = GetIDComponentText();
            // Only the last plot supplies the B0 value, and it follows the closing parenthesis, as
            // in ", 3)B0 = 1.250000".
            AppendB0(m_pPlotList->back(), sClose);
            WriteIDText(sClose, x, 0.0f, CURVE_COLOR(0));
        } else if (b3DPls && (pid == 12 || pid == 14) && m_pPlotList) {
            for (const CPlot* p : *m_pPlotList) {
                std::string s;
                p->GetSelectName(s, 0);
                const std::string sItem = GetIDPlotText(p, s);
                WriteIDText(sItem, x, 0.0f, CURVE_COLOR(p->m_nPlotNo));
            }
            // GetIDPlotText may have left the italic font selected.
            m_pDC->SetTextFont(m_fCharWidth, m_fCharHeight, 1);
        } else if (m_pPlotList) {
            for (const CPlot* p : *m_pPlotList) {
                if (!VCHECK_EXPR(p != nullptr, "pPlot", "CGraphLayout::PlotIDLine"))
                    continue;
                int32_t nColor = m_nColor;
                // Items take the colour of their own curve, except in these three plot types,
                // which keep the foreground colour.
                if (m_nPlotType != PT_MULT_COMP && m_nPlotType != PT_MAIN_EFF && m_nPlotType != PT_INT_EFF)
                    nColor = CURVE_COLOR(p->m_nPlotNo);
                std::string sItem = GetPlotID(p, true, true);
                if (pid == 32 || pid == 33)
                    AppendB0(p, sItem);
                WriteIDText(sItem, x, 0.0f, nColor);
            }
        }
    }
    // The items above were written in curve colours; later drawing expects the foreground colour
    // in both the member and the device context.
    m_nColor = GetFgColor();
    m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
}

// --- axis labels ---

float CGraphLayout::EditAxis(int32_t nAx, int32_t& nLongest)
{
    // Fills m_saLabels for one axis, returns the largest label extent and reports the longest
    // label in characters. The labels are measured in whatever font is current, so the caller must
    // select the axis font first.
    nLongest = 0;
    float fWidest = 0.0f;
    const size_t a = static_cast<size_t>(nAx);
    // m_saLabels holds MAX_LABELS strings and is shared by all axes, so each call overwrites the
    // labels of the one before.
    const int32_t n = std::min(m_nNoOfLabels[a], MAX_LABELS);
    for (int32_t i = 0; i < n; ++i) {
        std::string& sLabel = m_saLabels[static_cast<size_t>(i)];
        // Computed from the index rather than summed step by step, so rounding errors do not build
        // up. Start 10 and step 5 put label 3 at 25.
        const float v = static_cast<float>(i) * m_fLabelStep[a] + m_fAxisStart[a];
        const int32_t nType = m_nLabelType[a];
        switch (nType) {
        case LL_VALUE:
            if (m_bUseInteger[a]) {
                sLabel = Int(nint(v));
            } else {
                char buf[32];
                int32_t len = 0;
                AFORM(m_fLabelStep[a], m_fAxisStart[a], i, len, m_nDecimals[a], buf);
                // The text is taken by length, and the clamp keeps the copy inside buf whatever
                // length comes back.
                sLabel.assign(buf, static_cast<size_t>(std::clamp(len, 0, 16)));
            }
            break;
        case LL_NAME:
        case LL_POS_ON_FILE:
            // When names differ by a constant amount, the label is calculated from the name scale
            // that ScaleByConstNames stored, not looked up. It can therefore show a round number
            // that falls between two objects. The axis test comes first because it guards the
            // array index.
            if (nAx < 2 && m_bConstNameDiff[a]) {
                const float w = static_cast<float>(i) * m_fNameMajor[a] + m_fNameStart[a];
                if (m_bUseInteger[a]) {
                    sLabel = Int(nint(w));
                } else {
                    char buf[32];
                    int32_t len = 0;
                    AFORM(m_fNameMajor[a], m_fNameStart[a], i, len, m_nDecimals[a], buf);
                    sLabel.assign(buf, static_cast<size_t>(std::clamp(len, 0, 16)));
                }
            } else {
                // Axis positions may be fractional, so the nearest whole index is looked up. Only
                // names go through the mask; file positions are shown whole.
                sLabel = GetVectorLabel(nAx, 0, nint(v), nType);
                if (nType == LL_NAME)
                    sLabel = MaskLabelName(sLabel);
            }
            break;
        case LL_NUMBER:
        case LL_LEVEL_IND:
            sLabel = GetVectorLabel(nAx, 0, nint(v), nType);
            break;
        case LL_NONE:
            sLabel.clear();
            break;
        default:
            VCHECK_EXPR(false, "FALSE", "CGraphLayout::EditAxis");
            break;
        }
        nLongest = std::max(nLongest, static_cast<int32_t>(sLabel.size()));
        const CFloatSize size = m_pDC->GetTextExtentVP(sLabel);
        // Vertical X labels are rotated, so their height is the extent that counts there.
        fWidest = std::max(fWidest, (nAx == AX_X && m_bVertAbsLabels) ? size.cy : size.cx);
    }
    return fWidest;
}

float CGraphLayout::LengthOfWidestLabel(int32_t nStep, int32_t nLabelType)
{
    VCHECK_EXPR(nLabelType == LL_NAME || nLabelType == LL_LEVEL_IND || nLabelType == LL_POS_ON_FILE, "FALSE",
                "CGraphLayout::LengthOfWidestLabel");
    // Selects the font itself, unlike EditAxis, and leaves it selected on return.
    if (m_bVertAbsLabels)
        m_pDC->SetRotatedFont(m_fCharWidth, m_fCharHeight, -90, 1);
    else
        m_pDC->SetTextFont(m_fCharWidth, m_fCharHeight, 1);
    // A step of zero or less would keep the loop below from ending.
    nStep = std::max(nStep, 1);
    float fWidest = 0.0f;
    const int32_t kLast = static_cast<int32_t>(m_fViewRange[0][1]);
    // Looks only at the labels that a step would show: a view from 1 to 10 with step 3 measures 1,
    // 4, 7 and 10.
    for (int32_t k = static_cast<int32_t>(m_fViewRange[0][0]); k <= kLast; k += nStep) {
        std::string s = GetVectorLabel(AX_X, 0, k, nLabelType);
        if (nLabelType == LL_NAME)
            s = MaskLabelName(s);
        const CFloatSize size = m_pDC->GetTextExtentVP(s);
        fWidest = std::max(fWidest, m_bVertAbsLabels ? size.cy : size.cx);
    }
    return fWidest;
}

void CGraphLayout::MeasureText()
{
    m_pDC->SetSymbolFont(m_fCharWidth, m_fCharHeight);
    m_pDC->SetTextAlign(UDC_CENTER, UDC_BASELINE);
    float cw = 0.0f, ch = 0.0f;
    m_pDC->GetCharSize(cw, ch);
    // Half a symbol's width is the gap that WriteLabelBesideAt leaves between a point and its
    // label. It depends on the character size, so it must be measured again when that changes.
    m_fLabelOffset = cw / 2.0f;
}

// --- colour scale ---

int32_t CGraphLayout::NoOfLevels(bool bColorScale) const
{
    int32_t n = m_pSubOpt ? m_pSubOpt->Get_SGRange(!bColorScale) : 0;
    // Zero stands for "not set" and gives five levels.
    if (n == 0)
        n = 5;
    // A stored value beyond what the options page offers would run past the level tables.
    return std::clamp(n, 1, bColorScale ? MAX_COLOR_LEVELS : MAX_SYMBOL_LEVELS);
}

// Cuts the stretch from fFrom to fTo at the level limits of the colour range. It returns k slices,
// with their 1-based levels in pColors and their k + 1 limits in pBounds, which needs room for
// nCapacity + 1 values. With a range of 0 to 10 and five levels, 0 to 5 gives levels 1, 2, 3 and
// limits 0, 2, 4, 5.
int32_t CGraphLayout::SliceBar(float fFrom, float fTo, float* pBounds, int32_t* pColors, int32_t nCapacity)
{
    int32_t nLevels = NoOfLevels(m_bColorScale);
    if (!VCHECK_EXPR(nCapacity >= nLevels, "nCapacity >= nLevels", "CGraphLayout::SliceBar"))
        nLevels = std::max(nCapacity, 0);
    if (nLevels == 0)
        return 0;
    pBounds[0] = fFrom;
    // When range and bar have both shrunk to one value, the level width is zero and the loop would
    // find no slice. The middle level is used instead, 3 of 5.
    if (std::fabs(m_fColorMax - m_fColorMin) < kFltEpsilon && std::fabs(m_fColorMin - fFrom) < kFltEpsilon &&
        std::fabs(fTo - fFrom) < kFltEpsilon) {
        pColors[0] = nLevels / 2 + 1;
        return 1;
    }
    const float fLevel = (m_fColorMax - m_fColorMin) / static_cast<float>(nLevels);
    int32_t k = 0;
    for (int32_t i = 1; i <= nLevels; ++i) {
        const float b = static_cast<float>(i) * fLevel + m_fColorMin;
        // Both tests are strict, so a value exactly on a limit belongs to the level above it. An
        // fTo beyond the range ends in the top level, and an fFrom at or above the maximum gives
        // no slices.
        if (fFrom < b) {
            ++k;
            pColors[k - 1] = i;
            if (fTo < b) {
                pBounds[k] = fTo;
                return k;
            }
            pBounds[k] = b;
        }
    }
    return k;
}

void CGraphLayout::DrawColorScale()
{
    if (!m_bColorScale)
        return;
    const int32_t nLevels = NoOfLevels(true);
    const CFloatRect w = m_pDC->GetWindow();
    const float W = w.right - w.left;
    // The scale takes the middle 80% of the window: at width 100 with five levels, each box is 16
    // wide and they run from 10 to 90.
    const float s = 0.8f * W / static_cast<float>(nLevels);
    const float x0 = w.left + 0.1f * W;
    float cw = 0.0f, ch = 0.0f;
    m_pDC->GetCharSize(cw, ch);
    const float y1 = w.top - 1.4f * ch, y2 = w.top - 1.1f * ch, y3 = w.top - 1.6f * ch;
    m_pDC->SetTextAlign(UDC_CENTER, UDC_BOTTOM);
    m_pDC->SetColor(GetFgColor(), CUserDC::GetCurBkColor());
    // One tick more than there are boxes, since both ends are marked: five levels over 0 to 10
    // show 0, 2, 4, 6, 8 and 10.
    for (int32_t i = 0; i <= nLevels; ++i) {
        const float x = x0 + static_cast<float>(i) * s;
        m_pDC->DrawLine(x, y1, x, y2);
        const float v =
            m_fColorMin + static_cast<float>(i) * (m_fColorMax - m_fColorMin) / static_cast<float>(nLevels);
        // Text is centred on the tick, so leading blanks from the fixed-width format would push
        // the number to the right.
        m_pDC->TextOut(CFloatPoint(x, y2), TrimLeft(FormatFloat(v, 8, 3)));
    }
    m_pDC->MoveTo(CFloatPoint(x0, y1));
    for (int32_t i = 0; i < nLevels; ++i) {
        const float x = x0 + static_cast<float>(i) * s;
        m_pDC->SetColor(ScaleColor(i + 1), CUserDC::GetCurBkColor());
        m_pDC->FillRect(CFloatRect(x, y1, x + s, y2));
        // Contour plots add two short lines in the level's colour, at a quarter and three quarters
        // of each box.
        if (m_nLayout == PL_MAT_CONTOUR) {
            m_pDC->DrawLine(x + s / 4.0f, y1, x + s / 4.0f, y3);
            m_pDC->DrawLine(x + s - s / 4.0f, y1, x + s - s / 4.0f, y3);
        }
    }
}

// --- sample groups ---

std::string CGraphLayout::GroupLabel(const CPlot* pPlot, int32_t nIdx, bool bSegments) const
{
    // nIdx counts samples from 1. An empty result means the point gets no label text.
    const int32_t dir = 0;
    switch (m_pSubOpt->Get_nSGMarkerLayout()) {
    case 1:
        return MaskMarkerName(pPlot->GetCellName(0, nIdx, dir));
    case 2:
        return pPlot->GetCellNumSet(0, nIdx, dir);
    case 3:
        // Segment names apply only when the caller groups by cross-validation segment; with other
        // groupings this layout has the symbol alone.
        if (bSegments && m_pDocData)
            return MaskMarkerName(m_pDocData->GetCVSName(pPlot->GetPropCVS(nIdx)));
        return {};
    case 4:
        return pPlot->GetCellLevelName(0, nIdx, dir);
    case 5:
        return pPlot->GetCellNumRaw(0, nIdx, dir);
    case ML_VALUE_OF_VAR:
        // Marker names held by m_pSV count from 0, hence nIdx - 1.
        if (m_pSV && m_pSV->HasMarkerNames())
            return MaskMarkerName(m_pSV->GetMarkerName(nIdx - 1));
        return MaskMarkerName(pPlot->GetCellName(0, nIdx, dir));
    default:
        return {};
    }
}

void CGraphLayout::WriteLabelBeside(const std::string& sLabel, float x, float y)
{
    WriteLabelBesideAt(sLabel, x, m_pDC->WindowToDevice(CFloatPoint(x, y)).y);
}

CGraphLayout::CLabelRun::CLabelRun(CGraphLayout& layout) : m_Layout(layout), m_bOuter(!layout.m_bLabelRun)
{
    // Only the outermost run sets up the shared values and only its destructor ends the run, so
    // runs may be nested. The right edge is read once here, so the plot window must not change
    // while a run is active.
    if (m_bOuter) {
        layout.m_fLabelRight = layout.GetPlotWindow().right;
        // Clears every width, so none measured under an earlier scale or font is taken over.
        layout.m_LabelWidths.fill(std::numeric_limits<float>::quiet_NaN());
        layout.m_bLabelRun = true;
    }
}

CGraphLayout::CLabelRun::~CLabelRun()
{
    if (m_bOuter)
        m_Layout.m_bLabelRun = false;
}

float CGraphLayout::LabelWidthOf(int32_t cx) const
{
    return m_pDC->DeviceToWindowCX(cx);
}

void CGraphLayout::WriteLabelBesideAt(std::string_view sLabel, float x, int32_t nDevY)
{
    m_pDC->SetTextFont(m_fCharWidth, m_fCharHeight, 1);
    const float fRight = m_bLabelRun ? m_fLabelRight : GetPlotWindow().right;
    // Measured once: the width decides the side, the extent places the text.
    int32_t cx = 0, cy = 0;
    m_pDC->GetDeviceTextExtent(sLabel, cx, cy);
    // Within a run the conversion to window units goes through the stored widths, keyed by the
    // device width.
    const float fWidth = m_bLabelRun ? LabelRunWidth(cx) : m_pDC->DeviceToWindowCX(cx);
    // A name that would come within the offset of the frame goes to the point's left.
    if (x + 2.0f * m_fLabelOffset + fWidth > fRight) {
        m_pDC->SetTextAlign(UDC_RIGHT, UDC_MIDDLE);
        m_pDC->TextOutAt(SDevPoint{m_pDC->WindowToDeviceX(x - m_fLabelOffset), nDevY}, sLabel, cx, cy);
    } else {
        m_pDC->SetTextAlign(UDC_LEFT, UDC_MIDDLE);
        m_pDC->TextOutAt(SDevPoint{m_pDC->WindowToDeviceX(x + m_fLabelOffset), nDevY}, sLabel, cx, cy);
    }
}

void CGraphLayout::WriteSymbolSG(const CPlot* pPlot, int32_t nIdx, float x, float y, int32_t nSymbol)
{
    // A plot without groups switches grouping off for the whole layout, not just for this point,
    // and draws nothing here.
    if (!PlotHasSampleGroups(pPlot)) {
        m_bSampleGrouping = m_bSepWithColor = m_bSepWithSymb = false;
        return;
    }
    VCHECK_EXPR(m_bSepWithSymb, "m_bSepWithSymb", "CGraphLayout::WriteSymbolSG 1");
    const int32_t nGroupBy = m_pSubOpt ? m_pSubOpt->Get_nSGGroupBy() : 0;
    std::string sGroupText;
    // Picks the symbol for the sample's group; the nSymbol passed in stays in force where no case
    // replaces it.
    switch (nGroupBy) {
    case 1:
        switch (pPlot->GetPropCalVal(nIdx)) {
        case 1:
            nSymbol = 61;
            break;
        case 2:
            nSymbol = 62;
            break;
        case 3:
            nSymbol = 63;
            break;
        default:
            VCHECK_EXPR(false, "FALSE", "CGraphLayout::WriteSymbolSG 2");
            break;
        }
        break;
    case SG_CVS:
        // Segment 3 gives symbol 43.
        nSymbol = 40 + pPlot->GetPropCVS(nIdx);
        break;
    case SG_REFERENCE:
        nSymbol = pPlot->GetPropRefSample(nIdx) > 0 ? 64 : 42;
        break;
    case SG_DESIGN:
        sGroupText = m_pSV ? m_pSV->GetSamGrName(nIdx - 1) : std::string();
        // Design groups are shown by their name instead of a symbol; the sample's own name stands
        // in when the group has none.
        if (sGroupText.empty()) {
            VCHECK_EXPR(m_pSubOpt->Get_nNameSource() == AX_X, "FALSE", "CGraphLayout::WriteSymbolSG 3");
            sGroupText = pPlot->GetCellName(0, nIdx, 0);
        }
        break;
    case SG_VALOFVAR: {
        const float v = m_pSV ? m_pSV->GetSamGrValue(nIdx - 1) : fMissing;
        if (IsMiss(v)) {
            nSymbol = 34;
        } else if (State() && State()->m_nGroupFlag != 0) {
            // With the group flag set, the value is itself a group number counted from 0, so it is
            // rounded and not sliced.
            nSymbol = nint(v) + 41;
        } else {
            float bounds[MAX_SYMBOL_LEVELS + 1];
            int32_t colors[MAX_SYMBOL_LEVELS];
            // Slicing from the minimum up to v makes the number of slices the level of v: with 0
            // to 10 in five levels, 5 falls in level 3 and gets symbol 43.
            nSymbol = 40 + SliceBar(m_fColorMin, v, bounds, colors, MAX_SYMBOL_LEVELS);
        }
        break;
    }
    default:
        break;
    }

    const int32_t nLayout = m_pSubOpt ? m_pSubOpt->Get_nSGMarkerLayout() : 1;
    // Layout 3 draws the symbol even when a group name is written as well; in the other layouts
    // the name replaces it.
    if (nLayout == 3)
        m_pDC->DrawSymbol(CFloatPoint(x, y), nSymbol);
    std::string sLabel = GroupLabel(pPlot, nIdx, nGroupBy == SG_CVS);
    if (!sGroupText.empty() && nLayout != 3)
        sLabel = std::string(sGroupText.size() + 5, ' ') + sLabel;
    if (!sGroupText.empty()) {
        m_pDC->SetBoldFont(m_fCharWidth, m_fCharHeight, 0);
        m_pDC->TextOut(CFloatPoint(x, y), sGroupText);
    } else if (nLayout != 3) {
        m_pDC->DrawSymbol(CFloatPoint(x, y), nSymbol);
    }
    // Also selects the normal text font, so the bold face used for a group name does not carry
    // over to the label.
    WriteLabelBeside(sLabel, x, y);
}

void CGraphLayout::SetColorSG(const CPlot* pPlot, int32_t nIdx)
{
    if (!PlotHasSampleGroups(pPlot)) {
        m_bSampleGrouping = m_bSepWithColor = m_bSepWithSymb = false;
        return;
    }
    VCHECK_EXPR(m_bSepWithColor, "m_bSepWithColor", "CGraphLayout::SetColorSG 1");
    // Stays negative when no case finds a colour, and the current colour is then left alone.
    int32_t nColor = -1;
    switch (m_pSubOpt ? m_pSubOpt->Get_nSGGroupBy() : 0) {
    case 1:
        switch (pPlot->GetPropCalVal(nIdx)) {
        case 1:
            nColor = CALIBRATION_COLOR();
            break;
        case 2:
            nColor = VALIDATION_COLOR();
            break;
        case 3:
            nColor = BOTH_CALVAL_COLOR();
            break;
        default:
            break;
        }
        break;
    case SG_CVS: {
        const int32_t s = pPlot->GetPropCVS(nIdx);
        // Segments count from 1 and curve colours from 0; -4 is the one segment value with a
        // colour of its own.
        nColor = s == -4 ? BOTH_CALVAL_COLOR() : CURVE_COLOR(s - 1);
        break;
    }
    case SG_REFERENCE:
        nColor = pPlot->GetPropRefSample(nIdx) > 0 ? REFERENCE_COLOR() : DESIGN_COLOR();
        break;
    case SG_DESIGN: {
        const int32_t g = m_pSV ? m_pSV->GetSamGrIndex(nIdx - 1) : -1;
        // A negative index means that the sample belongs to no group.
        nColor = g < 0 ? GetFgColor() : CURVE_COLOR(g);
        break;
    }
    case SG_VALOFVAR: {
        const float v = m_pSV ? m_pSV->GetSamGrValue(nIdx - 1) : fMissing;
        if (IsMiss(v)) {
            nColor = MISSING_VALOFVAR_COLOR();
        } else if (State() && State()->m_nGroupFlag != 0) {
            nColor = CURVE_COLOR(nint(v));
        } else if (VCHECK_EXPR(m_bColorScale, "m_bColorScale", "CGraphLayout::SetColorSG 2")) {
            float bounds[MAX_SYMBOL_LEVELS + 1];
            int32_t colors[MAX_SYMBOL_LEVELS];
            // The last slice ends at v, so its level is the level of v. A v below the minimum
            // still gets level 1, and one above the maximum gets the top level.
            const int32_t k = SliceBar(m_fColorMin, v, bounds, colors, MAX_SYMBOL_LEVELS);
            if (k > 0)
                nColor = ScaleColor(colors[k - 1]);
        }
        break;
    }
    default:
        break;
    }
    if (nColor >= 0) {
        // Member and device context are set together, so code that reads m_nColor sees the colour
        // in use.
        m_nColor = nColor;
        m_pDC->SetColor(nColor, CUserDC::GetCurBkColor());
    }
}

void CGraphLayout::ScaleByConstNames(int32_t nAx, int32_t nType, float fMin, float fMax)
{
    const size_t a = static_cast<size_t>(nAx);
    // Chooses round limits in name units, then converts them to axis positions. Suppose positions
    // 1 to 10 carry names 1005 to 1095, 10 apart, and AXSCALE returns 1000 to 1100 with step 20.
    // The axis then runs from (1000 - 1005) / 10 + 1 = 0.5 to 10.5 with step 2, and label 1 reads
    // 1020 at position 2.5.
    m_fFirstConstName[a] = GetFirstConstName(nAx, nType, nint(fMin));
    m_fLastConstName[a] = GetLastConstName(nAx, nType, nint(fMax));
    int32_t nMajor = 0, nDigits = 0;
    AXSCALE(m_fFirstConstName[a], m_fLastConstName[a], m_fNameStart[a], m_fNameEnd[a], m_fNameMajor[a],
            nMajor, m_fNameMinor[a], m_nPrefNoOfEqui[a], m_bUseInteger[a] ? 1 : 0, nDigits,
            m_fMarginFactor[a]);
    m_nNoOfMajor[a] = nMajor;
    m_nDecimals[a] = nDigits;
    float fDist = m_fConstLabDist[a];
    // The distance divides everything below, so a zero is replaced by 1.
    if (!VCHECK_EXPR(fDist != 0.0f, "m_fConstLabDist != 0", "C2DGraphLayout::DefineEquidistance 0"))
        fDist = 1.0f;
    m_fAxisStart[a] = (m_fNameStart[a] - m_fFirstConstName[a]) / fDist + fMin;
    m_fAxisEnd[a] = (m_fNameEnd[a] - m_fLastConstName[a]) / fDist + fMax;
    // The distance is negative when names fall as positions rise; steps along the axis must stay
    // positive.
    m_fMajorStep[a] = std::fabs(m_fNameMajor[a] / fDist);
    m_fMinorStep[a] = std::fabs(m_fNameMinor[a] / fDist);
    // Five major intervals have six labels, capped at the size of m_saLabels.
    m_nNoOfLabels[a] = std::min(nMajor + 1, MAX_LABELS);
    m_fLabelStep[a] = m_fMajorStep[a];
}
