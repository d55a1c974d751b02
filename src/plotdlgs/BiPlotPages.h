#pragma once
// The pages of Plot > Scores and Loadings and of Plot > Scores and Loading Weights (three-way):
// "Two Plots" (a scores plot above a loadings plot of the same two components), "Four Plots" (two
// such columns) and "Bi-plots" (scores and loadings in one plot). The two- and four-plot pages
// also choose the sample kinds and the loadings shown (X, Y, X and Y); the three-way pages choose
// the loadings mode (primary or secondary X variables). These choices are shared by the pages of
// a sheet.

#include "plotdlgs/PlotPage.h"

#include <array>
#include <string>

/// Control ids of the scores-and-loadings pages (the vector edits are those of the scores pages).
inline constexpr int32_t IDC_SCRLD_LOAD_BOX = 44146, IDC_SCRLD_X = 44004, IDC_SCRLD_Y = 44007,
                         IDC_SCRLD_XY = 44010, IDC_SCRLD_SAMPLES_BOX = 44162, IDC_SCRLD_MODE_BOX = 44249,
                         IDC_SCRLD_PRIMARY = 44247, IDC_SCRLD_SECONDARY = 44248;

class CScrLdPage : public CPlotPageModel {
public:
    enum EKind { TwoPlots, FourPlots, BiPlots };
    /// bWeights: the three-way pages of the loading weights.
    CScrLdPage(EKind eKind, bool bWeights);
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void SetSubOpt(CSubOpt& opt) override;
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;
    bool OnOK() override;
    EKind GetKind() const { return m_eKind; }
    /// The vector edits in the page's order (Four Plots: plots 1 and 3 vector 1, plots 2 and 4
    /// vector 1, then the vectors 2).
    const int32_t* EditIds() const;
    size_t EditCount() const { return m_eKind == FourPlots ? 4 : 2; }

    std::string m_sSuggestedPCs;
    /// The vector texts in the order of EditIds.
    std::array<std::string, 4> m_sVec;
    int32_t m_nFirstPC = 0, m_nLastPC = 0, m_nOptimalPC = 0;
    bool m_bHasYLoadings = false;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override;

private:
    std::string Tag() const;
    bool HasChoices() const { return m_eKind != BiPlots; }
    void EnableMode(bool b);
    EKind m_eKind;
    bool m_bWeights;
};
