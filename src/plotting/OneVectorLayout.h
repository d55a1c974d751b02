#pragma once
// The line plot: one vector per plot drawn element by element along the abscissa, every plot of
// the pane in its own colour, as side-by-side bars, a curve with numbered curve labels, symbols, or
// bars stacked per element. The base also gives the element's object information and the
// deviation bar of the bar forms and of the spread layouts built on it.

#include "plotting/Graph2DLayout.h"

#include <cstdint>
#include <string>
#include <vector>

class C1VLayout : public C2DGraphLayout {
public:
    C1VLayout();
    ~C1VLayout() override;

    void GetObjectInfo(const CBrowserInfo* pInfo, std::vector<std::string>* pList) override;
    /// A vertical error bar of +-d about v between x1 and x2: inside a bar from 0 in the background
    /// colour, outside it in the foreground colour; nothing when a value is missing.
    void DrawDeviationBar(float v, float d, float x1, float x2);

    /// Bar width of one plot and whether bars that narrow get no outline (and a fill one pixel
    /// narrower on the right).
    struct SBars {
        float w = 0.8f;
        bool bNarrow = false;
        int32_t RightMargin() const { return bNarrow ? -1 : 0; }
    };
    SBars BarGeometry(float w) const;

protected:
    /// The label type of X and its constant-step analysis.
    void PrepareAbscissa();
    /// Sample grouping of the bar forms (bSymbols: also grouping by symbols).
    void TakeSampleGrouping(bool bSymbols);
    /// Plot nPlotNo (from 1) of the list, or null after the check `sTag`.
    const CPlot* PlotNumber(int32_t nPlotNo, const char* sTag) const;
    /// Draws from now on in the plot's curve colour (kept in m_nColor).
    void UseCurveColor(const CPlot* pPlot);
    /// Fills a bar and outlines it unless narrow; reports it to the browser list.
    void DrawBar(const CPlot* pPlot, int32_t k, int32_t i, const CFloatRect& r, const SBars& g,
                 bool bGroupColor);
    /// The common start of the object information: number (with "Cal"/"Val") and name.
    const CPlot* ObjectNumberAndName(const CBrowserInfo* pInfo, std::vector<std::string>* pList,
                                     const char* sTag, bool bDirection);
};

class C1VBarsLayout : public C1VLayout {
public:
    C1VBarsLayout();
    bool PreInitPlot() override;
    void Plot() override;
};

/// Where a curve's number label stands.
struct CCurveLabel {
    int32_t nIndex = -1;
    float fRoomAbove = -1.0f;
    float fRoomBelow = -1.0f;
    int32_t nHAlign = 0;
    int32_t nVAlign = 0;
    bool bNone = true;
};

class C1VCurveLayout : public C1VLayout {
public:
    C1VCurveLayout();
    ~C1VCurveLayout() override;
    bool PreInitPlot() override;
    void Plot() override;

    /// The numbers 1, 2, ... of the plots at the points PlaceCurveLabels chose (CurveID on).
    void DrawCurveLabels();
    void PlaceCurveLabels();
    /// Whether element j of plot m may carry its label inside `band`; measures the room above and
    /// below it among the other curves.
    bool TestLabelPoint(size_t m, int32_t j, const CFloatRect& band);
    /// Whether the label of plot m is placed at element j (some rules only in the second pass).
    bool ChooseLabelSide(size_t m, int32_t j, bool bFirstPass);

    std::vector<CCurveLabel> m_CurveLabels;
    float m_fRoomAbove = 0.0f, m_fRoomBelow = 0.0f;
    float m_fMinLabelGap = 0.0f;
    float m_fLabelCharWidth = 0.0f, m_fLabelCharHeight = 0.0f;
    bool m_bFreeAbove = true, m_bFreeBelow = true;

private:
    std::vector<const CPlot*> PlotVector() const;
};

class C1VSymbolsLayout : public C1VLayout {
public:
    C1VSymbolsLayout();
    bool PreInitPlot() override;
    void Plot() override;
};

class C1VAccBarsLayout : public C1VLayout {
public:
    C1VAccBarsLayout();
    bool PreInitPlot() override;
    void Plot() override;
};
