#pragma once
// The pages of Plot > Residuals: "General" (one of eight residual plots of X or Y, with its
// variable, sample or components), "Outliers" (the influence plot beside Y-residuals against
// predicted Y) and "Patterns" (the normal probability of the Y-residuals beside the Y-residuals
// against the scores), for two-way and three-way results. The variables choice and the sample kinds
// are shared by the pages of the sheet. Component 0, the model without components, is offered
// only where the plot allows it.

#include "plotdlgs/PlotPage.h"
#include "sets/Set.h"

#include <array>
#include <string>
#include <vector>

class CSelResidBase;

/// Control ids of the residual pages.
inline constexpr int32_t IDC_RES_SAMPLE_BOX = 44145, IDC_RES_SAMPLE = 44110, IDC_RES_VAR_BOX = 44146,
                         IDC_RES_VARIABLE = 44059, IDC_RES_VAR_COMBO = 44163, IDC_RES_COMP_BOX = 44159,
                         IDC_RES_COMPONENTS = 44061, IDC_RES_ALL = 44039, IDC_RES_SAMPLES_BOX = 44162,
                         IDC_RES_VARS_BOX = 44144, IDC_RES_X = 44004, IDC_RES_Y = 44007, IDC_RES_XY = 44014,
                         IDC_RES_OUT_XY = 44010, IDC_RES_VARIANCE_BOX = 44161, IDC_RES_EXPLAINED = 44047,
                         IDC_RES_RESIDUAL = 44049, IDC_RES_YRES_BOX = 44160, IDC_RES_RESIDUALS = 44041,
                         IDC_RES_STUDENTIZED = 44044;
/// The up-down arrows of the components edit (shown while it takes one number).
inline constexpr int32_t IDC_RES_UPDOWN = 45061;
/// The three-way page's X-variable mode and secondary variable.
inline constexpr int32_t IDC_RES_XMODE_BOX = 44249, IDC_RES_PRIMARY = 44247, IDC_RES_SECONDARY = 44248,
                         IDC_RES_SEC_BOX = 44250, IDC_RES_SEC_VARIABLE = 44251, IDC_RES_SEC_COMBO = 44252;
/// The plot radios in the order of the plot types 0 to 7.
inline constexpr std::array<int32_t, 8> kResidPlotRadios = {44100, 44101, 44102, 44103,
                                                            44105, 44106, 44107, 44108};
/// The plot radios' texts.
extern const std::array<const char*, 8> kResidPlotTexts;

/// "General" of two-way results; the three-way page extends it.
class CResidGenPage : public CPlotPageModel {
public:
    CResidGenPage();
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void SetSubOpt(CSubOpt& opt) override;
    void SetResDepOpt(CResDepOpt& dep) override;
    int32_t GetTemplateId() const override { return GetTemplate(); }
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnSetActive() override;
    void OnCommand(int32_t nId) override;
    bool OnOK() override;
    /// Prepares the choice without a window (the component stepping of the viewer).
    int PrepareSelection();
    /// Whether the Components block is hidden (a result without components).
    bool IsCompact() const { return m_bCompact; }
    /// Whether the components edit takes one number.
    bool IsSingleComponent() const { return m_bSingleComp; }
    /// Whether component 0 is offered.
    bool IsPC0Allowed() const { return m_bPC0Allowed; }
    /// Component 0 out of a components text (see the page's rule); an invalid text is kept.
    std::string RemovePC0(const std::string& s) const;

    int32_t m_nPlotType = -1;
    std::string m_sComponents, m_sComponentsTitle, m_sSample, m_sVariable;
    int32_t m_nResidualKind = -1; ///< 0 "Residuals", 1 "Studentized"
    std::string m_sXVariable, m_sYVariable;
    int32_t m_nFirstPC = 0, m_nLastPC = 0, m_nOptimalPC = 0;
    CSet m_CompSet, m_CompSet0;
    int32_t m_nFirstXVar = 0, m_nLastXVar = 0;
    std::vector<std::string> m_XNames;
    int32_t m_nFirstYVar = 0, m_nLastYVar = 0;
    std::vector<std::string> m_YNames;
    int32_t m_nFirstSam = 0, m_nLastSam = 0;
    bool m_bNoResidMatrices = false, m_bHasX = false, m_bHasY = false, m_bXVarBox = false;
    bool m_bXResCombined = false, m_bYPredCombined = false, m_bVarRangeOn = true;
    bool m_bHasValidation = false, m_bHasComponents = true;

protected:
    CResidGenPage(int32_t nTemplate);
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override { return ClassBusy<CResidGenPage>(); }

    /// The parts of Initialize both pages share (record values, shared values, texts).
    bool InitCommon(const CSelResidBase& r, CSubOpt& opt, CResDepOpt& dep, const std::string& sRemembered);
    virtual const char* Tag() const { return "CResidGenPage"; }
    virtual void OnPlot(int32_t nPlot);
    virtual void OnX();
    virtual void OnY();
    void OnChoice();
    virtual void ShowXVariables();
    void ShowYVariables();
    void SwitchToX();
    void SwitchToY();
    void EnableVarRange(bool b);
    void EnableSampleRange(bool b);
    void EnableVarType(bool x, bool y, bool xy);
    void EnableSamples(bool b);
    void EnableResiduals(bool b);
    void EnableVariance(bool b);
    void SetCalVal(bool bCal, bool bVal);
    void SetComponentsMode(bool bSingle);
    void EnablePC0();
    /// The checks of a left number edit and of the components edit: 1 valid, 0 refused (focus back).
    int CheckVariable();
    int CheckComponents();
    int CheckNumber(int32_t nId);
    /// The variable box from the names and range of one kind.
    void FillVarBox(int32_t nFirst, int32_t nLast, const std::vector<std::string>& names,
                    const char* sCaption);
    /// The checks of OK after the edits: components (for component models), sample kinds.
    bool FinishOK();
    /// Whether the result has no X variables (MLR, effects, response surface).
    bool IsYOnlyKind() const { return !m_bHasX; }

    bool m_bCompact = false;
    bool m_bSingleComp = false;
    bool m_bPC0Allowed = true;
};

/// "General" of three-way results: an X-variable mode (primary, secondary or both) and a
/// secondary X variable beside the two-way page's controls.
class CResidGen3DPage : public CResidGenPage {
public:
    CResidGen3DPage();
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;
    bool OnOK() override;

    bool m_bPrimary = false, m_bSecondary = false;
    std::string m_sSecVariable, m_sSecXVariable;
    int32_t m_nFirstSecXVar = 0, m_nLastSecXVar = 0;
    std::vector<std::string> m_SecXNames;
    int32_t m_nValidationMethod = 0;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override { return ClassBusy<CResidGen3DPage>(); }
    const char* Tag() const override { return "CResidGen3DPage"; }
    void OnPlot(int32_t nPlot) override;
    void OnX() override;
    void OnY() override;
    void ShowXVariables() override;

private:
    void EnableSecVarRange(bool b);
    void EnableXVarMode(bool b);
    /// The secondary box from the secondary names and range.
    void FillSecBox();
    int CheckSecVariable();
    bool m_bMapping = false;
};

/// "Outliers" (bPatterns false) and "Patterns" of two-way and three-way results: two fixed plots,
/// their Y variable and components.
class CResidPairPage : public CPlotPageModel {
public:
    CResidPairPage(bool bPatterns, bool b3D);
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void SetSubOpt(CSubOpt& opt) override;
    void SetResDepOpt(CResDepOpt& dep) override;
    int32_t GetTemplateId() const override { return GetTemplate(); }
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnSetActive() override;
    void OnCommand(int32_t nId) override;
    bool OnOK() override;
    int PrepareSelection();
    bool IsCompact() const { return m_bCompact; }

    std::string m_sComponents, m_sSuggestedPCs, m_sYVariable;
    int32_t m_nFirstPC = 0, m_nLastPC = 0, m_nOptimalPC = 0;
    CSet m_CompSet;
    int32_t m_nFirstYVar = 0, m_nLastYVar = 0;
    std::vector<std::string> m_YNames;
    bool m_bHasX = false;
    bool m_bXResCombined = false;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override { return ClassBusy<CResidPairPage>(); }

private:
    std::string Tag() const;
    int CheckVariable();
    bool m_bPatterns;
    bool m_b3D;
    bool m_bCompact = false;
};
