/*
 * Declares two dialog models that share the CPlotPageModel life cycle but keep separate state. The
 * public members are the values between record and controls: Initialize loads them, ExchangeData
 * moves them to and from the controls, and TakeOver passes the choice on. Each class has its own
 * busy flag through ClassBusy.
 */
#pragma once
// The outlier dialogs of regression results without windows: X-Y Relation Outliers (one, two or
// four distinct components) and Sample Outliers (two score vectors and the component of the
// influence plot).

#include "plotdlgs/PlotPage.h"
#include "sets/Set.h"

#include <array>
#include <string>

// ---- X-Y Relation Outliers ----------------------------------------------------------------------

inline constexpr int32_t IDC_RO_SINGLE = 44091, IDC_RO_DOUBLE = 44092, IDC_RO_QUAD = 44093;
// The position in this array is the position in m_asEdit, and a plot kind uses the first 1, 2 or 4
// entries. The ids have gaps, so go through the array and do not add an index to the first id.
inline constexpr std::array<int32_t, 4> kRegOutEditIds{44220, 44221, 44223, 44225};

class CRegOutDialog : public CPlotPageModel {
public:
    CRegOutDialog();
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;
    bool OnOK() override;

    // Stays -1 until Initialize finds a matching record. It serves as the radio index and as the
    // shift that forms the table key.
    int32_t m_nPlotKind = -1; ///< 0 "Single", 1 "Double", 2 "Quadruple"
    // m_sComponents holds the confirmed set as text, while m_asEdit holds what the single edits
    // show.
    std::string m_sSuggested, m_sComponents;
    int32_t m_nFirstPC = 0, m_nLastPC = 0, m_nOptimalPC = 0;
    std::array<std::string, 4> m_asEdit;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override { return ClassBusy<CRegOutDialog>(); }

private:
    void ApplyKind();
};

// ---- Sample Outliers ----------------------------------------------------------------------------

inline constexpr int32_t IDC_SO_VEC1 = 44018, IDC_SO_VEC2 = 44019, IDC_SO_INFLUENCE = 44020,
                         IDC_SO_YRESID_LABEL = 44075;

class CSampOutDlg : public CPlotPageModel {
public:
    CSampOutDlg();
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void SetSubOpt(CSubOpt& opt) override;
    void SetResDepOpt(CResDepOpt& dep) override;
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    bool OnOK() override;

    std::string m_sSuggested, m_sVector1, m_sVector2, m_sInfluence;
    int32_t m_nFirstPC = 0, m_nLastPC = 0, m_nOptimalPC = 0;
    CSet m_PCSet;
    // Selects the table row, is passed on in SetSubOpt and decides whether the Y residual label
    // stays visible.
    bool m_bHasY = false;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override { return ClassBusy<CSampOutDlg>(); }
};
