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

/// A number edit in its box with its list of names.
struct SResidNumBox {
    int32_t nBox, nEdit, nList;
};
inline constexpr SResidNumBox kResidVarBox{IDC_RES_VAR_BOX, IDC_RES_VARIABLE, IDC_RES_VAR_COMBO};
inline constexpr SResidNumBox kResidSecBox{IDC_RES_SEC_BOX, IDC_RES_SEC_VARIABLE, IDC_RES_SEC_COMBO};

/// What every residual page shares: the components and Y-variable bounds of the record, the
/// number boxes with their name lists, the components block and the tag its internal errors carry.
class CResidPageBase : public CPlotPageModel {
public:
    int32_t GetTemplateId() const override { return GetTemplate(); }
    /// Prepares the choice without a window (the component stepping of the viewer).
    int PrepareSelection();
    /// Whether the Components block is hidden (a result without components).
    bool IsCompact() const { return m_bCompact; }

    std::string m_sComponents, m_sYVariable;
    int32_t m_nFirstPC = 0, m_nLastPC = 0, m_nOptimalPC = 0;
    CSet m_CompSet;
    int32_t m_nFirstYVar = 0, m_nLastYVar = 0;
    std::vector<std::string> m_YNames;
    bool m_bHasX = false;
    bool m_bXResCombined = false;

protected:
    CResidPageBase(int32_t nTemplate, std::string sCaption, std::string sTag);
    /// The page's class name in its internal errors, and "<class>::<what>".
    const std::string& Tag() const { return m_sTag; }
    std::string Tagged(const char* sWhat) const { return m_sTag + "::" + sWhat; }
    /// The components and Y-variable bounds and names of the record.
    void ReadBounds(const CSelResidBase& r);
    void EnableIds(std::initializer_list<int32_t> ids, bool b);
    void EnableBox(const SResidNumBox& box, bool b) { EnableIds({box.nBox, box.nEdit, box.nList}, b); }
    /// The box's caption, range, number and names.
    void FillBox(const SResidNumBox& box, int32_t nFirst, int32_t nLast,
                 const std::vector<std::string>& names, const char* sCaption, const std::string& sValue);
    /// A left number edit of a box: the range check (refused: the focus back, 0), then the list
    /// selects the number of `rValue` as the controls give it; `sWhat` names the list's error.
    int CheckBox(const SResidNumBox& box, const std::string& rValue, const char* sWhat);
    /// The list's choice into the box's number edit (names numbered from nFirst), and the members.
    void ListToBox(const SResidNumBox& box, int32_t nFirst);
    /// "All": the set into the components edit, and the members.
    void AllComponents(const CSet& set);
    /// The components edit's check (none while compact): 1 valid, 0 refused (focus back).
    virtual int CheckComponents() { return m_bCompact ? 1 : CheckSetEdit(IDC_RES_COMPONENTS, m_CompSet); }
    /// OK's components check for the component models (b3D: three-way PLS is one): the edit's
    /// check, then some component chosen.
    bool ComponentsChosen(bool b3D);
    /// After the page's set-up: without components the block is hidden (the ids) and the page
    /// compact, the focus on the variable; else on the components.
    void CompactIf(bool bCompact, std::initializer_list<int32_t> ids);
    /// The plots mapped and the preview drawn again.
    void Replot();

    bool m_bCompact = false;

private:
    std::string m_sTag;
};

/// "General" of two-way results; the three-way page extends it.
class CResidGenPage : public CResidPageBase {
public:
    CResidGenPage();
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void SetSubOpt(CSubOpt& opt) override;
    void SetResDepOpt(CResDepOpt& dep) override;
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnSetActive() override;
    void OnCommand(int32_t nId) override;
    bool OnOK() override;
    /// Whether the components edit takes one number.
    bool IsSingleComponent() const { return m_bSingleComp; }
    /// Whether component 0 is offered.
    bool IsPC0Allowed() const { return m_bPC0Allowed; }
    /// Component 0 out of a components text (see the page's rule); an invalid text is kept.
    std::string RemovePC0(const std::string& s) const;

    int32_t m_nPlotType = -1;
    std::string m_sComponentsTitle, m_sSample, m_sVariable;
    int32_t m_nResidualKind = -1; ///< 0 "Residuals", 1 "Studentized"
    std::string m_sXVariable;
    CSet m_CompSet0;
    int32_t m_nFirstXVar = 0, m_nLastXVar = 0;
    std::vector<std::string> m_XNames;
    int32_t m_nFirstSam = 0, m_nLastSam = 0;
    bool m_bNoResidMatrices = false, m_bHasY = false, m_bXVarBox = false;
    bool m_bYPredCombined = false, m_bVarRangeOn = true;
    bool m_bHasValidation = false, m_bHasComponents = true;

protected:
    /// The page of one dimension: its template, its class name, and the plots whose components
    /// edit takes one number (bit n for plot n).
    CResidGenPage(int32_t nTemplate, const char* sTag, uint32_t nSinglePlots);
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override { return ClassBusy<CResidGenPage>(); }

    /// Initialize's steps of each dimension: the record's X variables (null: another family's
    /// record, reported), and the variables choice after the shared values.
    virtual const CSelResidBase* ReadXVars(IPlotSelRecord* pRecord);
    virtual void ChooseVars(const CSubOpt& opt);
    /// A plot chosen: the dimension's rules for the variables, the boxes and the samples.
    virtual void PlotRules(int32_t nPlot);
    /// OK's checks after the sample and variable numbers.
    virtual bool MoreNumsValid() { return true; }
    /// The variable box's caption while it shows X; called once it shows them.
    virtual const char* XCaption() const { return "X-variable"; }
    virtual void XShown() {}
    void OnPlot(int32_t nPlot);
    virtual void OnX();
    virtual void OnY();
    /// The choice read, component 0 offered or not, the members shown, the plots mapped and drawn.
    void OnChoice();
    void Refresh();
    void ShowXVariables() { ShowVarBox(true); }
    void ShowYVariables() { ShowVarBox(false); }
    /// The variable box for X (bX) or Y, filled when it changes kind.
    void ShowVarBox(bool bX);
    /// The same after the box's number went back to the kind it showed.
    void SwitchToX() { SwitchVarBox(true); }
    void SwitchToY() { SwitchVarBox(false); }
    void SwitchVarBox(bool bX);
    /// The shared variables choice 0 X, 1 Y or 2 both; another fails under `sWhere`, -1.
    int32_t VarsChoice(const char* sWhere);
    void EnableVarRange(bool b);
    void EnableSampleRange(bool b);
    void EnableVarType(bool x, bool y, bool xy);
    void EnableSamples(bool b);
    void EnableResiduals(bool b);
    void EnableVariance(bool b);
    void SetCalVal(bool bCal, bool bVal);
    /// The sample kinds of the variance plots: the influence plot (3) takes calibration alone, the
    /// variance per sample (4) lets the user choose; false for the other plots.
    bool VarianceSamples(int32_t nPlot);
    /// Combined calibration and validation residuals take both, and the user chooses none.
    void CombinedSamples(bool bCombined);
    void SetComponentsMode(bool bSingle);
    void EnablePC0();
    int CheckVariable();
    int CheckComponents() override;
    /// The checks of OK after the edits: components (for component models), sample kinds.
    bool FinishOK();
    /// Whether the result has no X variables (MLR, effects, response surface).
    bool IsYOnlyKind() const { return !m_bHasX; }

    bool m_bSingleComp = false;
    bool m_bPC0Allowed = true;

private:
    uint32_t m_nSinglePlots;
};

/// "General" of three-way results: an X-variable mode (primary, secondary or both) and a
/// secondary X variable beside the two-way page's controls.
class CResidGen3DPage : public CResidGenPage {
public:
    CResidGen3DPage();
    void TakeOver(IPlotSelRecord& record) override;
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;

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
    const CSelResidBase* ReadXVars(IPlotSelRecord* pRecord) override;
    void ChooseVars(const CSubOpt& opt) override;
    void PlotRules(int32_t nPlot) override;
    bool MoreNumsValid() override;
    const char* XCaption() const override;
    void XShown() override;
    void OnX() override;
    void OnY() override;

private:
    void EnableXVarMode(bool b);
    /// The secondary box from the secondary names and range.
    void FillSecBox();
    int CheckSecVariable();
    bool m_bMapping = false;
};

/// "Outliers" (bPatterns false) and "Patterns" of two-way and three-way results: two fixed plots,
/// their Y variable and components.
class CResidPairPage : public CResidPageBase {
public:
    CResidPairPage(bool bPatterns, bool b3D);
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void SetSubOpt(CSubOpt& opt) override;
    void SetResDepOpt(CResDepOpt& dep) override;
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnSetActive() override;
    void OnCommand(int32_t nId) override;
    bool OnOK() override;

    std::string m_sSuggestedPCs;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override { return ClassBusy<CResidPairPage>(); }

private:
    int CheckVariable() { return CheckBox(kResidVarBox, m_sYVariable, "ActionKillFocusVariables"); }
    bool m_bPatterns;
    bool m_b3D;
};
