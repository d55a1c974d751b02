#pragma once
// The base of the layouts that draw in a plane: the bands of the output (identification line at
// the bottom, abscissa band above it, ordinate band at the left, plot area in the rest), both axes
// with their scales, labels and ticks, the dotted grid, the zero lines, the recorded frame, the
// colour-scale legend and the plot header; a rectangle chosen on the screen becomes the shown
// ranges. Markers with their labels and the point-identification entries of every drawn point,
// bar or cell are here too.

#include "plotting/GraphLayout.h"
#include "plotting/PlotSurface.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class CBrowserInfo;

class C2DGraphLayout : public CGraphLayout {
public:
    C2DGraphLayout();
    ~C2DGraphLayout() override;

    // --- drawing steps ---
    void CalcPlotRange() override;
    void InitPlotView() override;
    void DrawFrame() override;
    void PostPlot() override;

    // --- axes ---
    void DefineEquidistance(int32_t nAx, float fMin, float fMax) override;
    int32_t PreferredNoOfEqui(int32_t nAx) override;
    void EqualScaling() override;
    virtual void OrdinateAxis();
    void AbscissaAxis();
    void CalcAbscissaStuff();
    void CalcOrdinateStuff();
    /// The margins and the label band of an axis; `rect` is the part of the output the axis spans.
    void CalcCoeff(int32_t nAx, const CFloatRect& rect);
    /// Widens the margin of an autoscaled axis of the normal scale, whose scale runs from fLo to
    /// fHi, so that the plot window reaches kDataRangePad of the data's range beyond its outermost
    /// values, and with the plot header past the room of the axis titles.
    void PadDataRange(int32_t nAx, float fLo, float fHi);
    /// The same for the exact scale, whose window is its range: the range widens.
    void PadExactRange(int32_t nAx);
    /// Whether the axis's window keeps the outermost points off the frame (an autoscaled graph
    /// that is no effect plot, and no bars in the normal scale); the data's range in increasing
    /// order.
    bool PadsData(int32_t nAx, float& fLo, float& fHi, bool bExact) const;
    /// Whether the plot header's axis titles stand inside the plot window above and below.
    bool HeaderInBands() const;
    /// The share of the data's range between the outermost values and the frame of an autoscaled
    /// graph.
    static constexpr float kDataRangePad = 0.05f;
    /// Characters between the outermost point and the frame at least: half a symbol (the printer's
    /// eighth of an inch is a little wider than a character of its 8-point text) and half a name.
    static constexpr float kSymbolRoom = 1.2f;
    /// Above this share of the plot area for the rooms of both ends they are not made.
    static constexpr float kMaxSymbolRoomShare = 0.8f;
    /// Character heights between an axis title's middle and the outermost point: half the title,
    /// half a symbol (taller than a name) and some room.
    static constexpr float kHeaderRoom = 1.5f;
    /// Above this share of the plot area per character the header's room is not made.
    static constexpr float kMaxHeaderCharShare = 0.1f;
    /// Whether a label or tick at fValue lies within the scale (0.45 character sizes of slack).
    bool MayDrawAxis(float fValue, int32_t nAx);
    virtual void DrawGrid();
    void GridDivisions(int32_t& nXDots, int32_t& nYDots);
    /// The plot header: title and axis titles inside the plot window.
    virtual void DrawAnnotations();

    // --- markers and point identification ---
    /// Draws the marker and label of element nIdx (from 1) at (x, y) in window units.
    void WriteMarker(const CPlot* pPlot, int32_t nIdx, float x, float y, int32_t nSymbol);
    /// The same with d the device point of (x, y).
    void WriteMarker(const CPlot* pPlot, int32_t nIdx, float x, float y, int32_t nSymbol, const SDevPoint& d);
    /// Passive colour of a dimmed variable: kind 1 X-variable, 2 Y-variable.
    static PlotColor GetPassiveColor(int32_t nKind);
    /// 1 when a passified X-variable of the result has this name, 2 a passified Y-variable, else 0.
    int32_t GetPassiveKind(const std::string& sName) const;
    /// 5 x 5 output pixels in window units.
    CFloatSize GetFivePixelSize() const;
    virtual void UpdateBrInfoPoint(const CPlot* pPlot, int32_t nPlot, int32_t nIdx, float x, float y);
    /// The same with d the device point of (x, y).
    void UpdateBrInfoPoint(const CPlot* pPlot, int32_t nPlot, int32_t nIdx, float x, float y,
                           const SDevPoint& d);
    virtual void UpdateBrInfoRect(const CPlot* pPlot, int32_t nPlot, int32_t nIdx, const CFloatRect* pRect,
                                  const SDevRect* pAdjust);
    void UpdateBrInfoCell(const CPlot* pPlot, const CFloatRect* pRect, int32_t nRow, int32_t nCol);
    /// The entry for element nIdx of plot nPlot (from 0), or null when there is none.
    virtual CBrowserInfo* GetBrowserInfoObject(int32_t nPlot, int32_t nIdx);

    /// False: every point goes through the single calls, never a run (PlotPointRun); the tests
    /// compare the two.
    bool m_bPointRuns = true;
    /// The runs PlotPointRun has drawn.
    int32_t m_nPointRunsDrawn = 0;

    float m_fAbsMinorTick = 0.0f;
    float m_fAbsMajorTick = 0.0f;
    float m_fOrdMinorTick = 0.0f;
    float m_fOrdMajorTick = 0.0f;

protected:
    /// Axes are drawn with labels and ticks unless float axes without annotations are shown.
    bool AxesShown() const { return !m_bFloatAxes || m_nFloatAxesMode != 0; }
    bool IsEffectPlot() const;
    /// The scale ends of an axis by the scale type (axis scale or nice range).
    bool ScaleEnds(int32_t nAx, float& fLo, float& fHi, const char* sTag) const;
    /// Label, major and minor ticks of one axis; bOrdinate selects the Y form.
    void DrawTicksAndLabels(int32_t nAx, float fBase);
    /// The rectangle of a statistics box in output fractions, from the plot viewport's top; with
    /// bMayLower its top goes below the header and colour scale when they are shown (bLowered).
    CFloatRect StatisticsBoxRect(bool bMayLower, bool& bLowered) const;
    /// Draws a statistics box of nLines lines at `box`: its bottom taken down to the lines and its
    /// right to the widest label and a value of ten digits, erased and framed (bLowered), then each
    /// label left-aligned and its value right-aligned in colour nColor. The viewport and window are
    /// left on the box.
    void DrawStatisticsLines(CFloatRect box, bool bLowered, const std::string* labels,
                             const std::string* values, size_t nLines, int32_t nColor);
    /// Writes a marker label beside (x, y), in the passive colour when it is set.
    void WriteMarkerLabel(const std::string& sLabel, float x, float y, PlotColor passive, bool bPassive);
    /// The same with nDevY the device row of the point's y.
    void WriteMarkerLabel(std::string_view sLabel, float x, int32_t nDevY, PlotColor passive, bool bPassive);
    /// Records and draws the elements first..last of plot pPlot (the k-th of the list, from 0) in
    /// one run inside a CLabelRun, giving what UpdateBrInfoPoint and then WriteMarker with symbol
    /// nSymbol give for each element with both values present. False, with nothing done, when the
    /// plot, the options or the device need the element-by-element path; nDrawn counts the
    /// elements drawn.
    bool PlotPointRun(const CPlot* pPlot, int32_t k, int32_t first, int32_t last, int32_t nSymbol,
                      int32_t& nDrawn);

private:
    /// Reused text buffers of the per-point marker and label work.
    std::string m_sNameBuf, m_sLabelBuf;
};
