#pragma once
// The dialog of Plot > Leverage: the leverage of each sample for chosen components as a line
// plot, or over all components as a matrix plot, for calibration samples, validation samples or
// both. A result without components shows no Components block.

#include "plotdlgs/PlotPage.h"
#include "sets/Set.h"

#include <string>

inline constexpr int32_t IDC_LEV_LINE = 44001, IDC_LEV_MATRIX = 44058, IDC_LEV_PLOTTYPE_BOX = 44069,
                         IDC_LEV_COMP_BOX = 44074, IDC_LEV_COMPONENTS = 44060, IDC_LEV_ALL = 44031,
                         IDC_LEV_SAMPLES_BOX = 44162;

/// Plot ids of the leverage family: 30 the line plot, 45 the matrix plot.
inline constexpr int32_t kLeverageLine = 30, kLeverageMatrix = 45;

class CLeverageDlg : public CPlotPageModel {
public:
    CLeverageDlg();
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void SetSubOpt(CSubOpt& opt) override;
    void SetResDepOpt(CResDepOpt& dep) override;
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;
    bool OnOK() override;
    /// Whether the dialog hides its Components block (a result without components).
    bool IsCompact() const { return m_bCompact; }

    std::string m_sComponents;
    std::string m_sSuggestedPCs;
    int32_t m_nPlotType = -1; ///< 0 "Line", 1 "Matrix"
    int32_t m_nFirstPC = 0, m_nLastPC = 0, m_nOptimalPC = 0;
    CSet m_CompSet;
    bool m_bSamplesFixed = false;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override { return ClassBusy<CLeverageDlg>(); }

private:
    void OnLine(bool bLine);
    bool m_bCompact = false;
};
