#pragma once
// What every layout that draws a plot as a graph with axes shares: the identification line with the
// regression constant, the tick-label texts of an axis, a marker label's offset, the colour scale
// of a grouping by the value of a variable (its levels and legend bar), and the symbol and colour
// of a sample by its sample group.

#include "plotting/Layout.h"
#include "plotting/SubViewState.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// Widens a range narrower than the single-precision band around its centre to that band; either
/// order of the ends.
void WidenRange(float& a, float& b);

class CGraphLayout : public CLayout {
public:
    static constexpr int32_t MAX_LABELS = 100;
    /// The level counts the options offer: colour-scale levels and symbol levels.
    static constexpr int32_t MAX_COLOR_LEVELS = 5, MAX_SYMBOL_LEVELS = 10;

    CGraphLayout();
    ~CGraphLayout() override;

    // --- the two- and three-dimensional forms ---
    virtual void DefineEquidistance(int32_t nAx, float fMin, float fMax) = 0;
    /// Fills m_saLabels for axis nAx; returns the widest label across the axis as a fraction of
    /// the output, and in nLongest the largest number of characters.
    virtual float EditAxis(int32_t nAx, int32_t& nLongest);
    /// Selects the symbol font and sets m_fLabelOffset.
    virtual void MeasureText();
    virtual int32_t PreferredNoOfEqui(int32_t nAx) = 0;
    virtual void EqualScaling() = 0;

    void PlotIDLine() override;

    /// The widest X label when every nStep-th element is labelled (name label types only).
    float LengthOfWidestLabel(int32_t nStep, int32_t nLabelType);
    void SetColorRange(float fMin, float fMax)
    {
        m_fColorMin = fMin;
        m_fColorMax = fMax;
    }
    /// The number of colour levels while a colour scale is on (bColorScale) or of symbol levels
    /// otherwise, from the options; 0 counts as 5, and the count is kept to what the options offer.
    int32_t NoOfLevels(bool bColorScale) const;
    /// Cuts the colour range into equal levels and returns how many lie between fFrom and fTo, with
    /// their upper bounds (bounds[0] = fFrom) and scale colours (counted from 1). The arrays hold
    /// nCapacity + 1 bounds and nCapacity colours.
    int32_t SliceBar(float fFrom, float fTo, float* pBounds, int32_t* pColors, int32_t nCapacity);
    /// The colour-scale legend above the plot (only with m_bColorScale).
    void DrawColorScale();
    /// Draws element nIdx (from 1) with its group symbol or group text and its label.
    void WriteSymbolSG(const CPlot* pPlot, int32_t nIdx, float x, float y, int32_t nSymbol);
    /// Makes the colour of element nIdx's sample group current.
    void SetColorSG(const CPlot* pPlot, int32_t nIdx);
    /// The regression constant of a regression-coefficient plot ("%f"), or "".
    std::string GetB0Text(const CPlot* pPlot) const;
    std::string GetIDYVarText(const CPlot* pPlot) const;
    std::string GetIDComponentText() const;
    std::string GetIDPlotText(const CPlot* pPlot, const std::string& sElementName);

    /// Whether a plot's elements carry sample groups.
    static bool PlotHasSampleGroups(const CPlot* pPlot);
    /// A scale colour counted from 1.
    static int32_t ScaleColor(int32_t i);

    float m_fLabelOffset = 0.0f;
    /// The right edge of a run of labels (CLabelRun) while m_bLabelRun.
    float m_fLabelRight = 0.0f;
    bool m_bLabelRun = false;
    /// The widths in plot units of the label extents 0 to 255 pixels met in the run (NaN: not yet).
    std::array<float, 256> m_LabelWidths{};
    float m_fColorMin = 0.0f;
    float m_fColorMax = 0.0f;
    std::string m_sB0Text;
    std::vector<std::string> m_saLabels;

protected:
    /// The pane's state record, or null without a pane.
    CSubViewState* State() const { return m_pSV ? m_pSV->GetState() : nullptr; }
    /// Scales axis nAx (X or Y) of label type nType by its names, numbers with a constant step:
    /// the name scale over the names of fMin..fMax, carried over to the axis by the names' step.
    void ScaleByConstNames(int32_t nAx, int32_t nType, float fMin, float fMax);
    /// The label of an element by the options' group marker layout (nSGMarkerLayout).
    std::string GroupLabel(const CPlot* pPlot, int32_t nIdx, bool bSegments) const;
    /// Writes a marker label beside (x, y): right of the symbol, or left when it would cross the
    /// plot window's right edge.
    void WriteLabelBeside(const std::string& sLabel, float x, float y);
    /// The same with nDevY the device row of the point's y (its WindowToDevice y).
    void WriteLabelBesideAt(std::string_view sLabel, float x, int32_t nDevY);
    /// The width in plot units of a label extent of `cx` pixels, kept in m_LabelWidths for a run.
    float LabelRunWidth(int32_t cx)
    {
        if (cx < 0 || static_cast<size_t>(cx) >= m_LabelWidths.size())
            return LabelWidthOf(cx);
        float& w = m_LabelWidths[static_cast<size_t>(cx)];
        if (w != w)
            w = LabelWidthOf(cx);
        return w;
    }
    /// A label extent of `cx` pixels in plot units.
    float LabelWidthOf(int32_t cx) const;
    /// For the scope of one run of markers their labels take the plot window's right edge and the
    /// scaling as they are at the start (nothing in the run changes them).
    class CLabelRun {
    public:
        explicit CLabelRun(CGraphLayout& layout);
        ~CLabelRun();
        CLabelRun(const CLabelRun&) = delete;
        CLabelRun& operator=(const CLabelRun&) = delete;

    private:
        CGraphLayout& m_Layout;
        const bool m_bOuter;
    };
    /// The regression-constant text of a plot appended to sText ("B0 = " or "B0W = ").
    void AppendB0(const CPlot* pPlot, std::string& sText);
};
