#pragma once
// The dialog of Plot > PCA Overview: the scores, the loadings, the influence and the residual
// variance in the quarters; the user chooses the two components of the scores and loadings and
// the components of the influence plot. A PCA result's default plot uses it without a window.

#include "plotdlgs/PlotPage.h"
#include "viewer/PlotDispatch.h"

#include <string>

inline constexpr int32_t IDC_OVIEW_VEC1 = 44018, IDC_OVIEW_VEC2 = 44019, IDC_OVIEW_INFLUENCE = 44020,
                         IDC_OVIEW_SCRLD_LABEL = 44075, IDC_OVIEW_INFL_LABEL = 44173;

class CPcaOviewDlg : public CPlotPageModel {
public:
    CPcaOviewDlg();
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    /// Both sample kinds on: the overview plots calibration and validation samples.
    void SetSubOpt(CSubOpt& opt) override;
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    bool OnOK() override;
    /// The choice as the record reads it; without a window after `Initialize` and
    /// `PrepareSelection`.
    SPcaOviewDlg Choice() const;
    /// Fills the selection table once and maps the choice (the windowless use).
    void PrepareSelection();

    std::string m_sSuggestedPCs, m_sScrLdLabel, m_sInflLabel;
    std::string m_sVector1, m_sVector2, m_sInfluence;
    int32_t m_nFirstPC = 0, m_nLastPC = 0, m_nOptimalPC = 0;
    bool m_bXSpectra = false;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override { return ClassBusy<CPcaOviewDlg>(); }

private:
    bool m_bTableFilled = false;
};

/// Registers the PCA result's default plot through the dialog above (used without a window);
/// returns the previous maker.
DefaultPlotMaker RegisterPlotDialogDefaults();
