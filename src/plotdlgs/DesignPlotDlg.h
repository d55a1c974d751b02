#pragma once
// The dialog of the design plot (Plot > Design of a result on designed data): the response, the
// three design variables on the cube's axes (two, and a square, when the design has only two),
// whether the corners show the mean response or the number of runs, and the decimals of the
// means. Each response keeps the axes chosen for it last.

#include "plotdlgs/PlotPage.h"

#include <array>
#include <string>
#include <vector>

inline constexpr int32_t IDC_DP_RESPONSE = 44300, IDC_DP_XAXIS = 44301, IDC_DP_YAXIS = 44302,
                         IDC_DP_ZAXIS = 44303, IDC_DP_MEANS = 44304, IDC_DP_RUNS = 44305,
                         IDC_DP_DECIMALS = 44306, IDC_DP_RESPONSE_BOX = 44307, IDC_DP_AXES_BOX = 44308,
                         IDC_DP_SHOW_BOX = 44309, IDC_DP_DECIMALS_LABEL = 44310;

/// "Choose a different design variable for each axis."
inline constexpr const char* kDesignPlotSameAxesText = "Choose a different design variable for each axis.";
/// "The result has fewer than two design variables to place on the axes."
inline constexpr const char* kDesignPlotNoAxesText =
    "The result has fewer than two design variables to place on the axes.";

class CDesignPlotDlg : public CPlotPageModel {
public:
    CDesignPlotDlg();
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;
    bool OnOK() override;

    /// The six choice fields (see SDesignPlotDlg): response, three axes, corners, decimals.
    std::array<int32_t, 6> m_anChoice{0, 0, 0, 0, 0, 1};
    std::vector<std::string> m_YNames, m_XNames;
    /// The X variables the axes offer (1-based) and each response's axes.
    std::vector<int32_t> m_Candidates;
    std::vector<std::array<int32_t, 3>> m_ResponseAxes;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override { return ClassBusy<CDesignPlotDlg>(); }

private:
    void FillAxes();
    /// The controls into the choices (the response too when bResponse), the axes kept with the
    /// response.
    void ReadControls(bool bResponse);
};
