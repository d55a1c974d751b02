#pragma once
// What the graph layouts' files share beside their classes: the scale of an axis whose names are
// numbers with a constant step, and the statistics box of label and value lines.

#include "base/Assert.h"
#include "engine/AxisScale.h"
#include "numeric/MathUtils.h"
#include "plotting/GraphLayout.h"
#include "plotting/UserDC.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace graph_parts {

/// "%3d" of a count.
inline std::string Count3(int32_t n)
{
    std::string s = std::to_string(n);
    if (s.size() < 3)
        s.insert(0, 3 - s.size(), ' ');
    return s;
}

/// Scales axis nAx (X or Y) of label type nType by its names, numbers with a constant step: the
/// name scale over the names of fMin..fMax, carried over to the axis by the names' step.
inline void ScaleByConstNames(CGraphLayout& l, int32_t nAx, int32_t nType, float fMin, float fMax)
{
    const size_t a = static_cast<size_t>(nAx);
    l.m_fFirstConstName[a] = l.GetFirstConstName(nAx, nType, nint(fMin));
    l.m_fLastConstName[a] = l.GetLastConstName(nAx, nType, nint(fMax));
    int32_t nMajor = 0, nDigits = 0;
    AXSCALE(l.m_fFirstConstName[a], l.m_fLastConstName[a], l.m_fNameStart[a], l.m_fNameEnd[a],
            l.m_fNameMajor[a], nMajor, l.m_fNameMinor[a], l.m_nPrefNoOfEqui[a], l.m_bUseInteger[a] ? 1 : 0,
            nDigits, l.m_fMarginFactor[a]);
    l.m_nNoOfMajor[a] = nMajor;
    l.m_nDecimals[a] = nDigits;
    float fDist = l.m_fConstLabDist[a];
    if (!VCHECK_EXPR(fDist != 0.0f, "m_fConstLabDist != 0", "C2DGraphLayout::DefineEquidistance 0"))
        fDist = 1.0f;
    l.m_fAxisStart[a] = (l.m_fNameStart[a] - l.m_fFirstConstName[a]) / fDist + fMin;
    l.m_fAxisEnd[a] = (l.m_fNameEnd[a] - l.m_fLastConstName[a]) / fDist + fMax;
    l.m_fMajorStep[a] = std::fabs(l.m_fNameMajor[a] / fDist);
    l.m_fMinorStep[a] = std::fabs(l.m_fNameMinor[a] / fDist);
    l.m_nNoOfLabels[a] = std::min(nMajor + 1, CGraphLayout::MAX_LABELS);
    l.m_fLabelStep[a] = l.m_fMajorStep[a];
}

/// Draws a statistics box of nLines lines at `box`: its bottom taken down to the lines and its
/// right to the widest label and a value of ten digits, erased and framed (bLowered), then each
/// label left-aligned and its value right-aligned in colour nColor. The viewport and window are
/// left on the box.
template <class Labels, class Values>
void DrawStatisticsLines(CUserDC& dc, CFloatRect box, bool bLowered, const Labels& labels,
                         const Values& values, size_t nLines, int32_t nColor, float fCharWidth,
                         float fCharHeight)
{
    float fWidest = 0.0f;
    for (size_t i = 0; i < nLines; ++i)
        fWidest = std::max(fWidest, dc.GetTextExtentVP(labels[i]).cx);
    box.bottom = std::max(box.bottom, box.top - (static_cast<float>(nLines) + 0.4f) * fCharHeight);
    box.right = std::min(1.0f, box.left + fWidest + dc.GetTextExtentVP("9999999999").cx + fCharWidth / 2.0f);
    dc.SetViewport(box);
    dc.SetWindow(box);
    dc.SetColor(GetFgColor(), CUserDC::GetCurBkColor());
    dc.EraseWindow(false);
    dc.DrawWindowFrame(bLowered, true, true, false);
    dc.SetColor(nColor, CUserDC::GetCurBkColor());
    float y = box.top - 0.1f * fCharHeight;
    for (size_t i = 0; i < nLines; ++i, y -= fCharHeight) {
        dc.SetTextAlign(UDC_LEFT, UDC_TOP);
        dc.TextOut(CFloatPoint(box.left + fCharWidth / 3.0f, y), labels[i]);
        dc.SetTextAlign(UDC_RIGHT, UDC_TOP);
        dc.TextOut(CFloatPoint(box.right - fCharWidth / 3.0f, y), values[i]);
    }
}

} // namespace graph_parts
