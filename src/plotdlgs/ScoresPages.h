#pragma once
// The pages of Plot > Scores: "General" (one line, 2-D or 3-D scatter plot of scores), "2 * 2D
// Scatter" and "4 * 2D Scatter". Each takes the component numbers of its vectors, whether
// calibration and validation samples are plotted (shared by the three pages), and maps the choice
// to plot format and plot ids. A following vector takes the number after the one before it until
// the user sets it.

#include "plotdlgs/PlotPage.h"
#include "plotdlgs/ScatterPages.h"

#include <array>
#include <string>

/// Control ids of the scores pages.
inline constexpr int32_t IDC_SCORES_LABEL1 = 44026;
inline constexpr int32_t IDC_SCORES_LABEL2 = 44024;
inline constexpr int32_t IDC_SCORES_LABEL3 = 44025;

class CScoresGenPage : public CGenVectorsPage {
public:
    CScoresGenPage();
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void SetSubOpt(CSubOpt& opt) override;
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;
    bool OnOK() override;
    SScoresGenPage Choice() const;

    bool m_bSkipAutoFill = false;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override { return ClassBusy<CScoresGenPage>(); }

private:
    void OnLine();
    void On2D();
    void On3D();
};

/// The two-plot (n 2) and four-plot (n 4) pages.
template <size_t N>
class CScoresScatterPage : public CScatterPairsPage<N> {
public:
    CScoresScatterPage();
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void SetSubOpt(CSubOpt& opt) override;
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;
    bool OnOK() override;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override { return CPlotPageModel::ClassBusy<CScoresScatterPage>(); }
};

using CScores2D2Page = CScoresScatterPage<2>;
using CScores2D4Page = CScoresScatterPage<4>;

/// Plot ids of the scores family: 1 line, 2 2-D scatter, 3 3-D scatter.
inline constexpr int32_t kScoresLine = 1, kScores2D = 2, kScores3D = 3;
