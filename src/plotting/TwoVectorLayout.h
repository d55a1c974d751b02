#pragma once
// The two-vector scatter plot: every plot pairs two vectors of equal length, the first giving the
// abscissa and the second the ordinate of each element (scores, loadings, predicted versus
// measured, influence). Around the points: a connection line, the target line y = x, a regression
// line, significance limits, the jack-knife segment lines and circles of the stability plot, the
// Hotelling T2 ellipse, the correlation-loading circles and the regression statistics.

#include "plotting/Graph2DLayout.h"

#include <cstdint>
#include <string>
#include <vector>

class C2VPlot;

class C2VLayout : public C2DGraphLayout {
public:
    C2VLayout();
    ~C2VLayout() override;

    bool PreInitPlot() override;
    void Plot() override;
    void GetObjectInfo(const CBrowserInfo* pInfo, std::vector<std::string>* pList) override;

    void DrawTargetLine();
    void DrawRegressionLine(float fSlope, float fOffset);
    void DrawSignificanceLimits(const CPlot* pPlot);
    void DrawPlotStatistics();
    void DrawStatisticsBox();
    void DrawStatisticsTable();

private:
    /// A hollow ellipse in the foreground colour: on a page only when it lies wholly inside the
    /// data frame, on the screen cut at the plot frame.
    void DrawOverlayEllipse(const CFloatRect& r);
};
