#pragma once
// The graphs of a designed experiment's effects. The multiple comparison draws each group of
// levels that do not differ as a rounded box in its own column with the level means as circles,
// the level names at their means in a label column, the reference means as circles at the right
// and three lines of facts under the plot. The main-effect graph joins the mean responses at a
// variable's low and high levels (the centre mean is a point of its own); the interaction graph
// draws one line per level of the second variable over the first variable's levels. Both show the
// effect and its p-value in a legend box. x runs in pane units, y in response units.

#include "plotting/Graph2DLayout.h"

#include <array>
#include <cstdint>
#include <string>

class CMultCompPlot;
class CMainEffPlot;
class CIntEffPlot;

inline constexpr int32_t PL_MULT_COMP = 25, PL_MAIN_EFF = 26, PL_INT_EFF = 27;

/// What the three effect graphs share: the symbol marker layout, the one plot they draw, the
/// ordinate, and a frame without frame lines.
class CEffectGraphLayout : public C2DGraphLayout {
public:
    void DrawFrame() override;

protected:
    /// Marker layout 3 and the pane's first plot; false (after the report sTag) without one.
    bool PreInitCommon(const char* sTag);
    /// Steps shared by every InitPlotView: one plot, the print frame, the ranges, fonts, ticks,
    /// the identification and abscissa bands and the ordinate.
    void InitCommon(const char* sTag);
    /// Single pixels in the foreground colour at y from the plot's left to xEnd.
    void DottedLine(float y, float xEnd, float fDist);
    /// The dot distance over [x minimum, xEnd]; 0 after the report sTag.
    float DotDistance(float xEnd, const char* sTag);
    /// The device size of the mean circles (1.1 character widths, at least a pixel); half of it
    /// becomes the pane's pick tolerance.
    int32_t CircleSize();
    const CPlot* m_pFirst = nullptr;
};

class CMultCompLayout : public CEffectGraphLayout {
public:
    CMultCompLayout();
    CLayout& operator=(const CLayout& src) override;
    void GetObjectInfo(const CBrowserInfo* pInfo, std::vector<std::string>* pList) override;
    /// False (nothing drawn) when the document's level has no acceptance value: the pane then shows
    /// the reason and the box comes once per level change, after the paint.
    bool PreInitPlot() override;
    void InitPlotView() override;
    void Plot() override;
    void DrawGrid() override;
    using CEffectGraphLayout::UpdateBrInfoPoint;
    void UpdateBrInfoPoint(int32_t nIdx, float x, float y);

    CMultCompPlot* m_pPlot = nullptr;
    float m_fLabelX = 0.0f;
    float m_fRefX = 0.0f;
    float m_fGroupsLeft = 0.0f, m_fGroupsRight = 0.0f;
    float m_fGroupWidth = 0.0f;
    float m_fBoxWidth = 0.0f;
    int32_t m_nGroups = 0;
    /// The significance level whose missing acceptance value was last reported (-1: none).
    int32_t m_nReportedLevel = -1;
};

class CMainEffLayout : public CEffectGraphLayout {
public:
    CMainEffLayout();
    CLayout& operator=(const CLayout& src) override;
    bool PreInitPlot() override;
    void InitPlotView() override;
    void Plot() override;
    void DrawGrid() override;
    void DrawLegend();

    CMainEffPlot* m_pPlot = nullptr;
    float m_fLowX = 0.0f, m_fHighX = 0.0f, m_fCenterX = 0.0f;
    float m_fLegendWidth = 0.0f;
    std::array<std::string, 2> m_asLegend;
};

class CIntEffLayout : public CEffectGraphLayout {
public:
    CIntEffLayout();
    CLayout& operator=(const CLayout& src) override;
    bool PreInitPlot() override;
    void InitPlotView() override;
    void Plot() override;
    void DrawGrid() override;
    void DrawLegend();

    CIntEffPlot* m_pPlot = nullptr;
    float m_fLowX = 0.0f, m_fHighX = 0.0f;
    float m_fLegendWidth = 0.0f;
    /// Centre height of the legend box in viewport units.
    float m_fLegendY = 0.0f;
    std::array<std::string, 2> m_asLegend;
};

/// The centre of the interaction legend: the middle of the largest of the gaps above the upper
/// line end, between the two ends and below the lower one (response units).
float LegendCentre(float fTop, float fEnd1, float fEnd2, float fBottom);

/// Registers the three effect layouts with the pane.
void RegisterEffectLayouts();
