#pragma once
// The distribution of one vector: the histogram with the normal density of the same mean and
// variance and a box of its statistics, and the normal probability plot, each value against the
// standard normal quantile of its rank with an ordinate labelled in cumulative percent.

#include "numeric/FloatGeometry.h"
#include "plotting/Graph2DLayout.h"

#include <cstdint>
#include <string>
#include <vector>

class CHisLayout : public C2DGraphLayout {
public:
    CHisLayout();
    bool PreInitPlot() override { return true; }
    void Plot() override;
    void GetObjectInfo(const CBrowserInfo* pInfo, std::vector<std::string>* pList) override;
    /// The bars' entries: the bar's rectangle, element b + 1, and its interval with its count.
    void UpdateBrInfoRect(const CPlot* pPlot, int32_t nPlotNo, int32_t nBar, const CFloatRect* pRect,
                          const SDevRect* pAdjust) override;

    /// The density times the number of present values times the bar width at 201 points across the
    /// abscissa axis; drawn in the plot's colour index + 1.
    void DrawNormalCurve();
    void DrawHistogramStatistics();

    /// The points of the normal curve of the last drawing, in plot units.
    std::vector<CFloatPoint> m_NormalCurve;
};

class CCNDLayout : public C2DGraphLayout {
public:
    CCNDLayout();
    bool PreInitPlot() override;
    void Plot() override;
    void OrdinateAxis() override;
    void DrawGrid() override;
    void GetObjectInfo(const CBrowserInfo* pInfo, std::vector<std::string>* pList) override;

    /// How many points lie between two percent labels, so that labels near 50 % stay 1.2
    /// character heights apart.
    void CalcLabelStep();
    /// The position before the first one whose ordinate is above 0; -1 (after the check
    /// "nIdx >= 0") when there is none or when position 0 already is above 0.
    int32_t SmallestNegativeOrd() const;
    /// The sorted positions OrdinateAxis labels (and DrawGrid draws a line at), lower half first.
    std::vector<int32_t> LabelledPositions() const;

    const CPlot* m_pPlot = nullptr;
    int32_t m_nLabelDiv = 16;
    int32_t m_nPresentCount = 1;
    int32_t m_nPositionCount = 0;

private:
    float Ordinate(int32_t i) const;
    float Percent(int32_t i) const;
    bool Present(int32_t i) const;
};
