#pragma once
// The design plot of a designed experiment: three design variables as the edges of a cube (two as
// the sides of a square), each corner at the variables' low and high levels showing the mean
// response of the runs made there or their number, and the centre runs at the cube's centre.
// The low and high levels are the design's where runs lie at them, else the extremes of the cube
// runs, else of all runs. Runs at other levels (star points, other levels of a variable) lie on no
// corner; the plot says how many. The response, the axes, what the corners show and the decimals are the
// choices the design builder leaves in the document data: the response in m_nSelYVar, the axes in m_nSelXVar,
// m_nRSVar1 and m_nRSVar2 (0: none), the corners and the decimals in the plot parameters 0 and 1.

#include "numeric/FloatArray.h"
#include "plotting/Layout.h"
#include "plotting/Plot.h"

#include <array>
#include <cstdint>
#include <string>

/// Layout code of the design plot.
inline constexpr int32_t PL_DESIGN = 29;

/// The runs at the corners of a cube (or square) of design variables.
struct SCubeCells {
    /// Corner c has axis k at its high level when bit k of c is set; 4 corners for a square.
    std::array<float, 8> afMean{};
    std::array<int32_t, 8> anRuns{};
    float fCentreMean = 0.0f;
    int32_t nCentreRuns = 0;
    /// Runs at neither a corner nor the centre, and runs with a missing value of an axis.
    int32_t nOtherRuns = 0;
};

/// Where each run lies: a value within a ten-thousandth of the level span of the low or high
/// level is there, one at the middle of the two is at the centre. The mean of the runs' responses
/// (missing ones skipped; missing where no response is left). nAxes is 2 or 3; the columns hold
/// one value per run.
SCubeCells CubeCells(const std::array<const CFloatArray*, 3>& axes, int32_t nAxes, const CFloatArray& y,
                     const std::array<float, 3>& low, const std::array<float, 3>& high);

class CDesignPlot : public CPlot {
    DECLARE_SERIAL(CDesignPlot)

public:
    CDesignPlot();

    /// Reads the runs from the result: 0, or 2 (nothing to draw: no result, an axis or the
    /// response the result lacks, an axis without two levels).
    int32_t Initialize(CDocData* pDocData, int32_t nPlotNo) override;
    CPlot& operator=(const CPlot& src) override;
    int32_t GetVectorProperty(int32_t) const override { return 0; }
    int32_t GetIndexPC(int32_t) const override { return 0; }
    void GetSelXVarName(std::string& sOut, int32_t) const override { sOut = m_asAxisName[0]; }
    void GetSelYVarName(std::string& sOut, int32_t) const override { sOut = m_sYVarName; }
    int32_t CalculatePlot() override;
    /// Loads into a new plot and takes it over only when the whole image was read.
    void Serialize(plat::CArchive& ar) override;

    /// The text of a corner (0 to 7) or, with -1, of the centre: the mean with the plot's
    /// decimals or the number of runs; "-" where no run lies.
    std::string CellText(int32_t nCorner) const;

    int32_t m_nYVar = 0;
    std::string m_sYVarName;
    int32_t m_nAxes = 3;
    std::array<int32_t, 3> m_anAxis{};
    std::array<std::string, 3> m_asAxisName, m_asLowName, m_asHighName;
    std::array<float, 3> m_afLow{}, m_afHigh{};
    int32_t m_nShow = 0; ///< 0 the mean response, 1 the number of runs
    int32_t m_nDecimals = 1;
    SCubeCells m_Cells;
};

class CDesignLayout : public CLayout {
public:
    CDesignLayout();
    CLayout& operator=(const CLayout& src) override;
    void CalcPlotRange() override {}
    /// The pane's one design plot; false (nothing drawn) without one.
    bool PreInitPlot() override;
    /// Fonts, the identification band and the header.
    void InitPlotView() override;
    void PlotIDLine() override;
    void DrawFrame() override {}
    /// The cube (hidden edges dotted), the corner texts, the centre, the axes' legend and the count
    /// of runs that lie elsewhere.
    void Plot() override;
    void PostPlot() override {}

    /// The corner points in the plot's window (filled by Plot): corner c at m_aCorner[c].
    std::array<CFloatPoint, 8> m_aCorner{};
    CFloatPoint m_Centre;

private:
    const CDesignPlot* m_pPlot = nullptr;
    float m_fHeaderHeight = 0.0f;
};

/// Registers the design plot and its layout with the pane's tables.
void RegisterDesignPlot();
