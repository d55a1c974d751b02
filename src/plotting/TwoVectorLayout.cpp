/*
 * Draws plots that pair two vectors point by point, the first giving x and the second y, together
 * with their guide lines, ellipses and statistics. PreInitPlot settles how sample groups are told
 * apart, and Plot then uses that choice while it draws. For each drawn point Plot also updates a
 * browser record, and GetObjectInfo later turns such a record back into text through its plot
 * number and element index. Helpers that change the pen colour put it back or leave the foreground
 * colour set, because the drawing context is shared by all of them.
 */
#include "plotting/TwoVectorLayout.h"

#include "base/Assert.h"
#include "base/Format.h"
#include "base/MissingValue.h"
#include "datatable/Data.h"
#include "numeric/MathUtils.h"
#include "plotting/DocData.h"
#include "plotting/Plot.h"
#include "plotting/PlotTypes.h"
#include "plotting/PlotVector.h"
#include "plotting/UserDC.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int32_t kFtc3DPls = 1044;
/// Segments of an ellipse drawn as a polyline, so that it is cut at the plot frame.
constexpr int32_t kEllipseSegments = 128;

// Indices as used below: 0 to 2 are the RMSE-type error, the SE-type error and the bias; 3 to 5
// are slope, offset and correlation. A plot of another class gives the missing value, which
// callers must expect.
float StatOf(const CPlot* pPlot, size_t k)
{
    const auto* p = dynamic_cast<const C2VPlot*>(pPlot);
    return p ? p->m_afStat[k] : fMissing;
}

} // namespace

C2VLayout::C2VLayout()
{
    m_nPlotType = PT_2V;
    m_nLayout = PL_2V;
    m_bZeroLines = true;
}

C2VLayout::~C2VLayout() = default;

bool C2VLayout::PreInitPlot()
{
    m_bSampleGrouping = TrySampleGrouping();
    if (m_bSampleGrouping) {
        // Groups are separated by colour only when there is a single plot, because with several
        // plots colour already tells the plots apart; symbols take over then.
        m_bSepWithColor = m_nNoOfPlots < 2 && m_pSubOpt && m_pSubOpt->Get_bSGSepWithColor();
        m_bSepWithSymb = !m_bSepWithColor;
    } else {
        m_bSepWithColor = m_bSepWithSymb = false;
    }
    if (m_pSubOpt) {
        m_pSubOpt->Set_bSGEnable(m_bSampleGrouping);
        // The choice is written back only while grouping is in effect, so a plot without groups
        // leaves the user's colour setting alone.
        if (m_bSampleGrouping)
            m_pSubOpt->Set_bSGSepWithColor(m_bSepWithColor);
    }
    return true;
}

void C2VLayout::Plot()
{
    CSubViewState* st = State();
    const int32_t pid = m_pSV ? m_pSV->GetPlotID() : 0;
    const bool bJK = st && st->m_bShowJKSegments;
    const CPlot* pFirstPlot = nullptr;
    const CPlot* pSecondPlot = nullptr;
    CFloatPoint prev(0.0f, 0.0f);
    int32_t nCircle = 0;
    // The circle size is an eighth of an inch on a printer, such as 75 pixels at 600 ppi, and a
    // fixed 11 pixels otherwise.
    if (bJK && pid == 2)
        nCircle = m_pDC->IsPrinter() ? m_pDC->Surface().PpiX() / 8 : 11;

    MeasureText();
    if (m_pSubOpt && m_pSubOpt->Get_bTargetLine())
        DrawTargetLine();

    CData* pData = m_pDocData ? m_pDocData->FileData() : nullptr;
    const bool b3DPls = pData && pData->GetFileTypeCode() == kFtc3DPls;
    int32_t k = 0;
    // The other arm of the conditional is a temporary, so the loop walks a copy of the pointer
    // list; a null list simply gives no passes.
    for (const CPlot* pPlot : m_pPlotList ? *m_pPlotList : std::list<CPlot*>{}) {
        if (CheckAbort())
            return;
        if (!pPlot || !pPlot->m_pVector1 || !pPlot->m_pVector2) {
            // Skipped plots are counted too, so that k stays the plot's position in the list,
            // which the browser records are updated by.
            ++k;
            continue;
        }
        const int32_t nColorIdx = pPlot->m_nPlotNo;
        if (bJK) {
            // Plots 0 and 1 are remembered as the targets that plots 2 and 3 draw their segment
            // lines to. They must come earlier in the list, or pTarget stays null and no lines are
            // drawn.
            if (nColorIdx == 0) {
                VCHECK_EXPR(pFirstPlot == nullptr, "pFirstPlot == NULL", "C2VLayout::Plot() 1");
                pFirstPlot = pPlot;
            } else if (nColorIdx == 1) {
                VCHECK_EXPR(pSecondPlot == nullptr, "pSecondPlot == NULL", "C2VLayout::Plot() 2");
                pSecondPlot = pPlot;
            }
        }
        DrawSignificanceLimits(pPlot);

        // For plot ID 7 the curve colours are shifted by one, so plot 0 takes colour 1, except for
        // files with the type code above.
        m_nColor = CURVE_COLOR(b3DPls ? nColorIdx : nColorIdx + (pid == 7 ? 1 : 0));
        m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
        const int32_t nPlotColor = m_nColor;

        if (m_pSubOpt && m_pSubOpt->Get_bRegressionLine())
            DrawRegressionLine(StatOf(pPlot, 3), StatOf(pPlot, 4));

        const bool bConnect = m_pSV && m_pSV->DrawConnectionLine();
        const CPlot* pTarget = nColorIdx == 2 ? pFirstPlot : nColorIdx == 3 ? pSecondPlot : nullptr;
        const int32_t nFixed = pPlot->GetVectorSpec(1).nFixedIndex;
        const CLabelRun labels(*this);
        int32_t n = 0;
        const int32_t first = nint(pPlot->m_fFirstSetIdx), last = nint(pPlot->m_fLastSetIdx);
        // Plain points (no lines, segments or group colours) go in one run.
        if (m_bPointRuns && !bConnect && !bJK && !m_bSepWithColor &&
            PlotPointRun(pPlot, k, first, last, 34, n)) {
            // The run has handled the whole plot. When it returns false, the loop below goes
            // through the points from first on instead.
            ++k;
            continue;
        }
        for (int32_t j = first; j <= last; ++j) {
            const float x = pPlot->m_pVector1->GetValue(j);
            const float y = pPlot->m_pVector2->GetValue(j);
            // A point with either value missing gets no record update or marker and leaves prev
            // alone, so a connection line bridges the gap: with point 2 missing, 1 is joined to 3.
            if (IsMiss(x) || IsMiss(y))
                continue;
            // One conversion for the point's record, marker and label.
            const SDevPoint d = m_pDC->WindowToDevice(CFloatPoint(x, y));
            UpdateBrInfoPoint(pPlot, k, j, x, y, d);
            ++n;
            // prev lives across plots while n restarts at 0 for each, so this test keeps a plot's
            // first point from being joined to the plot before it.
            if (bConnect && n > 1)
                m_pDC->DrawLine(prev.x, prev.y, x, y);
            prev = CFloatPoint(x, y);
            if (m_bSepWithColor)
                SetColorSG(pPlot, j);
            WriteMarker(pPlot, j, x, y, 34, d);
            if (bJK && pid == 2 && pPlot != pFirstPlot && pPlot != pSecondPlot) {
                // Circles the samples whose segment is the one this plot stands for.
                if (pPlot->GetPropCVS(j) == nFixed)
                    m_pDC->DrawColorCircle(nCircle, CFloatPoint(x, y), -1, -1);
                if (pTarget && pTarget->m_pVector1 && pTarget->m_pVector2) {
                    const float tx = pTarget->m_pVector1->GetValue(j);
                    const float ty = pTarget->m_pVector2->GetValue(j);
                    if (!IsMiss(tx) && !IsMiss(ty)) {
                        m_pDC->SetColor(GetFgColor(), CUserDC::GetCurBkColor());
                        m_pDC->DrawLine(x, y, tx, ty);
                        // The line to the target used the foreground colour; the next point needs
                        // the plot's own colour again.
                        m_pDC->SetColor(nPlotColor, CUserDC::GetCurBkColor());
                    }
                }
            }
        }
        ++k;
    }

    CFloatRect r;
    if (st && st->m_bShowHotEllipse && m_pSV->GetHotEllipse(r))
        DrawOverlayEllipse(r);
    if (st && st->m_bShowCorrLoadings) {
        // The inner ring has radius 0.707, so a point on it has x² + y² = 0.5, against 1 on the
        // outer ring: half and all of the variance explained.
        const float h = std::numbers::sqrt2_v<float> / 2.0f;
        DrawOverlayEllipse(CFloatRect(-1.0f, -1.0f, 1.0f, 1.0f));
        DrawOverlayEllipse(CFloatRect(-h, -h, h, h));
    }
    DrawPlotStatistics();
}

void C2VLayout::DrawOverlayEllipse(const CFloatRect& r)
{
    const int32_t nOld = CUserDC::GetCurColor();
    if (m_pDC->IsPrinter()) {
        const CSubViewState* st = State();
        if (!st)
            return;
        const auto& f = st->m_DataFrame; // left, top, right, bottom
        // On a printer the ellipse is drawn whole or not at all. With a frame from -1.2 to 1.2 on
        // both axes the unit circle is drawn; zoomed to 0 to 1 it is left out.
        if (std::min(r.left, r.right) >= f[0] && std::max(r.left, r.right) <= f[2] &&
            std::min(r.bottom, r.top) >= f[3] && std::max(r.bottom, r.top) <= f[1])
            m_pDC->DrawEllipse(r, true);
        return;
    }
    // On the screen the ellipse is cut at the plot frame: a polyline through the line clipping.
    m_pDC->SetColor(GetFgColor(), CUserDC::GetCurBkColor());
    const float cx = (r.left + r.right) / 2.0f, cy = (r.bottom + r.top) / 2.0f;
    const float rx = std::fabs(r.right - r.left) / 2.0f, ry = std::fabs(r.top - r.bottom) / 2.0f;
    // Starts at angle 0, and the last step, i = 128, comes back to the full turn and closes the
    // ring; i = 32 is the top, at cy + ry. The halved absolute differences make the order of the
    // rectangle's corners irrelevant.
    float px = cx + rx, py = cy;
    for (int32_t i = 1; i <= kEllipseSegments; ++i) {
        const double a = 2.0 * std::numbers::pi * i / kEllipseSegments;
        const float x = cx + rx * static_cast<float>(std::cos(a));
        const float y = cy + ry * static_cast<float>(std::sin(a));
        m_pDC->DrawLine(px, py, x, y);
        px = x;
        py = y;
    }
    m_pDC->SetColor(nOld, CUserDC::GetCurBkColor());
}

void C2VLayout::DrawTargetLine()
{
    if (!m_pSV || !m_pSV->AllowTargetLine())
        return;
    const int32_t nOld = CUserDC::GetCurColor();
    m_pDC->SetColor(GetFgColor(), CUserDC::GetCurBkColor());
    // Both coordinates come from the x axis, so this is the line y = x even when the y axis has
    // another range.
    m_pDC->DrawLine(m_fAxisStart[0], m_fAxisStart[0], m_fAxisEnd[0], m_fAxisEnd[0]);
    m_pDC->SetColor(nOld, CUserDC::GetCurBkColor());
}

void C2VLayout::DrawRegressionLine(float fSlope, float fOffset)
{
    if (!m_pSV || !m_pSV->AllowRegressionLine() || IsMiss(fSlope))
        return;
    // Two points fix the line: slope 0.9 and offset 0.5 on an axis from 0 to 10 give (0, 0.5) to
    // (10, 9.5). It is drawn in the current colour, which Plot has just set to the plot's own.
    const float x1 = m_fAxisStart[0], x2 = m_fAxisEnd[0];
    m_pDC->DrawLine(x1, fSlope * x1 + fOffset, x2, fSlope * x2 + fOffset);
}

void C2VLayout::DrawSignificanceLimits(const CPlot* pPlot)
{
    if (!m_pSV || !m_pSV->HasSignificanceLimits() || !m_pDocData || m_pDocData->m_nSignificanceLevel <= 0)
        return;
    const auto* p = dynamic_cast<const C2VPlot*>(pPlot);
    if (!p)
        return;
    const int32_t pid = m_pSV->GetPlotID();
    const int32_t nOld = CUserDC::GetCurColor();
    m_pDC->SetColor(GetFgColor(), CUserDC::GetCurBkColor());
    // Each limit is optional and drawn by itself. The lines start at zero and run to the axis end,
    // so they cover only the positive side of the other axis.
    if (const float xl = p->GetXLimit(pid); !IsMiss(xl))
        m_pDC->DrawLine(xl, 0.0f, xl, m_fAxisEnd[1]);
    if (const float yl = p->GetYLimit(pid); !IsMiss(yl))
        m_pDC->DrawLine(0.0f, yl, m_fAxisEnd[0], yl);
    m_pDC->SetColor(nOld, CUserDC::GetCurBkColor());
}

// --- statistics ---

void C2VLayout::DrawPlotStatistics()
{
    if (!m_pSubOpt || !m_pSubOpt->Get_bShowPlotStat() || !m_pSV || !m_pSV->AllowRegressionLine())
        return;
    m_pDC->SetTextFont(m_fCharWidth, m_fCharHeight, 1);
    // Saved because the table maps viewport and window to its own box; without the restore, later
    // drawing would land in that box.
    const CFloatRect viewport = m_pDC->GetViewport(), window = m_pDC->GetWindow();
    if (m_nNoOfPlots == 1)
        DrawStatisticsBox();
    else
        DrawStatisticsTable();
    m_pDC->SetViewport(viewport);
    m_pDC->SetWindow(window);
}

void C2VLayout::DrawStatisticsBox()
{
    const CPlot* pPlot = m_pPlotList && !m_pPlotList->empty() ? m_pPlotList->front() : nullptr;
    if (!pPlot)
        return;
    const bool bPredef = m_pDocData && m_pDocData->GetDocType() == PM_PREDEFINED;
    const int32_t pid = m_pSV ? m_pSV->GetPlotID() : 0;
    std::vector<std::string> labels = {"Elements:", "Slope:", "Offset:", "Correlation:"};
    if (bPredef) {
        // Calibration names are used only for plot ID 31 with calibration on and validation off;
        // all other predefined cases get the prediction names.
        const bool bCalOnly =
            pid == 31 && m_pSubOpt && m_pSubOpt->Get_bCalibration() && !m_pSubOpt->Get_bValidation();
        labels.push_back(bCalOnly ? "RMSEC:" : "RMSEP:");
        labels.push_back(bCalOnly ? "SEC:" : "SEP:");
    } else {
        labels.push_back("RMSED:");
        labels.push_back("SED:");
    }
    labels.push_back("Bias:");
    // The first four lines are common to all cases. The error and bias lines are added for plot
    // IDs 31 and 64, and for each document that is not predefined.
    const size_t nLines = (pid == 31 || pid == 64 || !bPredef) ? 7 : 4;

    bool bLowered = false;
    const CFloatRect box = StatisticsBoxRect(true, bLowered);
    // Must stay in the order of the labels above, which differs from the order of the statistics
    // array. All seven are built, and nLines cuts off what is not shown.
    const std::vector<std::string> values = {StrFormat("%3d", static_cast<int>(pPlot->m_nPresent)),
                                             FormatPlotValue(StatOf(pPlot, 3)),
                                             FormatPlotValue(StatOf(pPlot, 4)),
                                             FormatPlotValue(StatOf(pPlot, 5)),
                                             FormatPlotValue(StatOf(pPlot, 0)),
                                             FormatPlotValue(StatOf(pPlot, 1)),
                                             FormatPlotValue(StatOf(pPlot, 2))};
    DrawStatisticsLines(box, bLowered, labels.data(), values.data(), nLines, CURVE_COLOR(pPlot->m_nPlotNo));
    m_nColor = GetFgColor();
    m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
}

void C2VLayout::DrawStatisticsTable()
{
    const bool bPredef = m_pDocData && m_pDocData->GetDocType() == PM_PREDEFINED;
    bool bLowered = false;
    CFloatRect box = StatisticsBoxRect(bPredef, bLowered);
    // Ten digits set the width of a column. The three columns are right-aligned at x0 + W, x0 + 2W
    // and x0 + 3W.
    const float W = m_pDC->GetTextExtentVP("9999999999").cx;
    const float x0 = box.left + m_fCharWidth / 3.0f;
    box.right = std::min(1.0f, x0 + 3.0f * W + m_fCharWidth / 3.0f);
    // Room for the title row and one row per plot: three plots take 4.4 character heights. The box
    // never reaches below the bottom it was given.
    box.bottom = std::max(box.bottom, box.top - (static_cast<float>(m_nNoOfPlots) + 1.4f) * m_fCharHeight);

    m_pDC->SetViewport(box);
    // Window and viewport are the same rectangle, so the text positions below can be given
    // directly in viewport units, the units W was measured in.
    m_pDC->SetWindow(box);
    m_pDC->SetColor(GetFgColor(), CUserDC::GetCurBkColor());
    m_pDC->EraseWindow(false);
    m_pDC->DrawWindowFrame(bLowered, true, true, false);
    m_pDC->SetTextAlign(UDC_RIGHT, UDC_TOP);
    float y = box.top - 0.1f * m_fCharHeight;
    const char* titles[3] = {"Slope", "Offset", "Corr."};
    for (int32_t c = 0; c < 3; ++c)
        m_pDC->TextOut(CFloatPoint(x0 + static_cast<float>(c + 1) * W, y), titles[c]);
    if (m_pPlotList)
        for (const CPlot* p : *m_pPlotList) {
            if (!p)
                continue;
            m_pDC->SetColor(CURVE_COLOR(p->m_nPlotNo), CUserDC::GetCurBkColor());
            y -= m_fCharHeight;
            const float v[3] = {StatOf(p, 3), StatOf(p, 4), StatOf(p, 5)};
            for (int32_t c = 0; c < 3; ++c)
                m_pDC->TextOut(CFloatPoint(x0 + static_cast<float>(c + 1) * W, y), FormatPlotValue(v[c]));
        }
    m_nColor = GetFgColor();
    m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
}

// --- object information ---

void C2VLayout::GetObjectInfo(const CBrowserInfo* pInfo, std::vector<std::string>* pList)
{
    // The list receives label and value in turn, so entries must be added in pairs.
    if (!pInfo || !pList)
        return;
    const CPlot* pPlot = nullptr;
    int32_t k = 1;
    if (m_pPlotList)
        for (const CPlot* p : *m_pPlotList) {
            // Plot numbers count from 1 and null entries count as well, so the position matches
            // the list that was drawn.
            if (k++ == pInfo->m_nPlotNo) {
                pPlot = p;
                break;
            }
        }
    if (!VCHECK_EXPR(pPlot != nullptr, "pPlot != NULL", "C2VLayout::GetObjectInfo 1"))
        return;
    const int32_t j = pInfo->m_nElement;
    std::string sNumber = std::to_string(j), sCalVal;
    // With a calibration value the number reads like "12 (3.5)", otherwise just "12".
    if (pPlot->GetCalValText(j, sCalVal))
        sNumber += " (" + sCalVal + ")";
    pList->push_back("Number:");
    pList->push_back(sNumber);
    pList->push_back("Name:");
    pList->push_back(pPlot->GetCellName(0, j, 0));
    const float x = pPlot->m_pVector1 ? pPlot->m_pVector1->GetValue(j) : fMissing;
    const float y = pPlot->m_pVector2 ? pPlot->m_pVector2->GetValue(j) : fMissing;
    VCHECK_EXPR(!IsMiss(x, y), "! IsMiss( fX, fY )", "C2VLayout::GetObjectInfo 2");
    pList->push_back("Abscissa Value:");
    pList->push_back(FormatPlotValue(x));
    pList->push_back("Ordinate Value:");
    pList->push_back(FormatPlotValue(y));
    const CSubViewState* st = State();
    if (st && st->m_bShowJKSegments) {
        const CVectorSpec spec = pPlot->GetVectorSpec(1);
        // Only these matrix codes get a segment line; it shows the same fixed index that Plot
        // compares with each sample's segment to choose the circled points.
        if (spec.MatrixCode >= 107 && spec.MatrixCode <= 110) {
            pList->push_back("Segment:");
            pList->push_back(std::to_string(spec.nFixedIndex));
        }
    }
}
