#pragma once
// The plot dialog and pages of curve-resolution results, without windows: the overview (four
// panes), the estimated concentrations and spectra (one pane of chosen profiles) and the two
// residual pages (the fit of the resolution and of the PCA). All take the number of components;
// the profile pages also the profiles, the residual pages the residual kind.

#include "plotdlgs/PlotPage.h"
#include "sets/Set.h"

#include <string>

inline constexpr int32_t IDC_MCR_COMPONENTS = 44060, IDC_MCR_PROFILES = 44061, IDC_MCR_ALL = 44031,
                         IDC_MCR_PLOT_BOX = 44071, IDC_MCR_TOTAL_TEXT = 44036, IDC_MCR_PROFILE_BOX = 44074,
                         IDC_MCR_PROFILE_LABEL = 44141, IDC_MCR_VARRESID = 44106, IDC_MCR_SAMRESID = 44107,
                         IDC_MCR_TOTRESID = 44140;
inline constexpr const char* kMcrAllMissingText = "All elements are missing";

/// What the five share: the components field with its range and suggested text, the two flags the
/// record copies from the result, and the checks of OK.
class CMcrPageBase : public CPlotPageModel {
public:
    CMcrPageBase(int32_t nTemplate, std::string sCaption);
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void SetSubOpt(CSubOpt& opt) override;
    void SetResDepOpt(CResDepOpt& dep) override;
    int32_t GetTemplateId() const override { return GetTemplate(); }
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    bool OnOK() override;
    std::string ComponentsText() const override { return m_sComponents; }

    int32_t m_nFirstPC = 1, m_nLastPC = 0, m_nSuggestedPC = 0;
    std::string m_sComponents, m_sSuggested;
    /// Chooses the selection key (both keys give the same layout).
    bool m_bLayoutKey = false;
    /// Set: the components option is the components text; clear: that number minus 1.
    bool m_bNumbering = true;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override { return ClassBusy<CMcrPageBase>(); }
    /// The page's own checks and choices after the components were accepted; false keeps it open.
    virtual bool OnPageOK() { return true; }
    /// Whether OK checks the components field (not while it is disabled).
    virtual bool ChecksComponents() const { return true; }
    bool IsOverview() const { return GetTemplate() == 14070; }
};

/// "MCR Overview" (14070).
class CMcrOviewDlg : public CMcrPageBase {
public:
    CMcrOviewDlg();
    void TakeOver(IPlotSelRecord& record) override;
};

/// "Estimated Concentrations" (14071) or "Estimated Spectra" (14072).
class CMcrProfilesPage : public CMcrPageBase {
public:
    explicit CMcrProfilesPage(bool bSpectra);
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;
    void OnTextChanged(int32_t nId) override;
    /// The chosen profiles (numbered from 1) counted from 0: one interval stays "first-last",
    /// other sets convert each member.
    static std::string ProfilesFromZero(const CSet& chosen);

    int32_t m_nFirstProfile = 1, m_nNumProfiles = 0;
    CSet m_ProfileSet;
    /// The profiles handed to the record, counted from 0.
    std::string m_sProfiles;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool OnPageOK() override;

private:
    /// The components text changed: the profiles follow it, and their set that of the model of
    /// that many components.
    void ComponentsChanged();
    void SelectAllProfiles();
    bool m_bSpectra;
    std::string m_sProfileField;
};

/// "MCR Fitting" (14073) or "PCA Fitting" (14074).
class CMcrFittingPage : public CMcrPageBase {
public:
    explicit CMcrFittingPage(bool bPca);
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;

    bool m_bVarResid = false, m_bSamResid = true, m_bTotResid = false;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    bool ChecksComponents() const override { return !m_bTotResid; }
    bool OnPageOK() override;

private:
    void ComponentsState();
    bool m_bPca;
};
