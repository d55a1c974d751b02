#pragma once
// The response-surface plot dialogs without windows: "Response Surface" (a frame with the
// "Include Tables" box and two tabs: "General" with the layout, the response and the number of
// components, and "X-variables" with the surface type, the axes and their ranges, "Configure..."
// and the checks of the plot region), the "Configure" dialog of the axes' ranges and the fixed
// values of the other design variables, and "Response Surface Overview" (the response of the four
// fixed panes). The mixture-sum test and its correction are pure functions.

#include "plotdlgs/PlotPage.h"
#include "plotdlgs/RegressionDlgs.h"
#include "plotselect/SelDesignChoices.h"
#include "sets/Set.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class CSelRSurfPlot;
class CVarProps;
struct CVarNameRec;
struct CVarValueRec;

// ---- the mixture sum ------------------------------------------------------------------------------

/// A fixed mixture value with the plot range it must stay in.
struct SMixFixed {
    float fValue = 0.0f;
    float fLow = 0.0f, fHigh = 0.0f;
};

/// Whether fixed mixture values summing to fSum differ from the mixture sum by more than 0.0001
/// (beyond the rounding of their float form).
bool MixtureSumDiffers(float fSum, float fMixSum);

/// Scales the values so that they sum to the mixture sum: a value that would leave its range is
/// held at the bound and the others are scaled again until none leaves. False, with the values
/// unchanged, when that cannot be done: the values sum to 0, the free values are all 0, or the
/// bounds do not allow the sum.
bool CorrectMixtureSum(std::vector<SMixFixed>& values, float fMixSum);

/// Whether the mixture plot region is empty: the low sum above the mixture sum - 0.001 or the high
/// sum below the mixture sum + 0.001.
bool MixtureRegionEmpty(float fLowSum, float fHighSum, float fMixSum);

/// "<low> to <high>", each bound with one decimal, in percent (x 100 and "%") when bPercent.
std::string RSurfRangeText(float fLow, float fHigh, bool bPercent);

/// The float value of a fixed-value record.
float SettingValue(const CVarNameRec& r);
void SetSettingValue(CVarNameRec& r, float f);

// ---- "Configure" ------------------------------------------------------------------------------------

inline constexpr int32_t IDD_CONFIGVARS = 14500;
inline constexpr int32_t IDC_CV_AXIS1 = 44135, IDC_CV_AXIS2 = 44136, IDC_CV_AXIS3 = 44169,
                         IDC_CV_MIN1 = 44184, IDC_CV_MAX1 = 44186, IDC_CV_PCT1 = 44243, IDC_CV_MIN2 = 44185,
                         IDC_CV_MAX2 = 44187, IDC_CV_PCT2 = 44244, IDC_CV_LABEL3 = 44168, IDC_CV_MIN3 = 44188,
                         IDC_CV_MAX3 = 44189, IDC_CV_PCT3 = 44245, IDC_CV_GROUP = 44070,
                         IDC_CV_MINHEAD = 44198, IDC_CV_MAXHEAD = 44199, IDC_CV_VARHEAD = 44075,
                         IDC_CV_LEVELHEAD = 44173, IDC_CV_VALUEHEAD = 44183, IDC_CV_LIST = 44144,
                         IDC_CV_FIXGROUP = 44072, IDC_CV_VARLABEL = 44143, IDC_CV_LEVEL = 44180,
                         IDC_CV_VALUE = 44017, IDC_CV_LEVELLIST = 44197, IDC_CV_VALUEPCT = 44246;

/// The ids of one axis row: its list, minimum, maximum and percent sign.
struct SConfigRow {
    int32_t nList, nMin, nMax, nPercent;
};
inline constexpr std::array<SConfigRow, 3> kConfigRows{
    {{IDC_CV_AXIS1, IDC_CV_MIN1, IDC_CV_MAX1, IDC_CV_PCT1},
     {IDC_CV_AXIS2, IDC_CV_MIN2, IDC_CV_MAX2, IDC_CV_PCT2},
     {IDC_CV_AXIS3, IDC_CV_MIN3, IDC_CV_MAX3, IDC_CV_PCT3}}};
inline constexpr const char* kMixSumExceeded =
    "The sum of fixed mixture values exceeds the total\nmixture sum. Please enter a lower value.";

/// What the opener hands the "Configure" dialog. The lists and tables are borrowed for the run;
/// the dialog edits `pRanges` and `pSettings` (copies the opener takes back on OK only).
struct SConfigVarsSetup {
    bool bLevelMode = false;
    int32_t nSurfaceType = 2;
    std::array<int32_t, 3> anAxisIdx{-1, -1, -1}; ///< positions in the axes' variables
    int32_t nVars = 0;                            ///< the variables the tables describe
    const CSet* pUsedVars = nullptr;
    std::array<const CSet*, 3> apAxisVars{};
    const std::vector<std::string>* pNames = nullptr;
    const std::vector<const CVarProps*>* pProps = nullptr;
    const std::vector<CVarValueRec>* pDesignRanges = nullptr;
    std::vector<CVarValueRec>* pRanges = nullptr;
    std::vector<CVarNameRec>* pSettings = nullptr;
    float fMixSum = 1.0f;
    bool bPercent = false;
};

class CConfigVarsDlg : public CPlotPageModel {
public:
    /// Shows the dialog modally: true for OK. Without a runner the dialog is cancelled.
    using Runner = std::function<bool(CConfigVarsDlg&)>;
    static Runner SetRunner(Runner runner);

    CConfigVarsDlg();
    /// Null used, first or second axis variables, lists or tables are internal errors; the dialog
    /// then offers nothing. Two axes empty the third axis's variables and its position.
    bool Initialize(const SConfigVarsSetup& setup);
    /// Runs the dialog through the runner; true after OK.
    bool DoModal();
    void TakeOver(IPlotSelRecord& /*record*/) override {}
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;
    bool OnOK() override;

    int32_t GetNumAxes() const { return m_nAxes; }
    /// The three axis positions handed back (the third -1 with two axes).
    std::array<int32_t, 3> GetAxisIndexes() const { return m_anAxisIdx; }
    bool IsLevelMode() const { return m_bLevelMode; }
    /// The variable of the selected list line (from 0), -1 without one.
    int32_t SelectedVar() const;
    bool IsOnAxis(int32_t v) const;
    bool IsFixable(int32_t v) const;
    /// The list line of a fixed and of a varied variable ("|" between the columns).
    std::string FixedLine(int32_t v) const;
    std::string VariedLine(int32_t v) const;
    /// The position (from 1) of the last level of v equal to x; -1 when none is.
    int32_t CheckForLevelMatch(float x, int32_t v) const;

    /// The limits of a float field.
    struct SDecField {
        float fMin = -2e38f, fMax = 2e38f;
        int nDec = 0;
    };
    const SDecField* DecField(int32_t nId) const;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override;

private:
    const CVarProps* Props(int32_t v) const;
    bool IsMixture(int32_t v) const { return m_Mixture.HasMember(v + 1); }
    bool Percent(int32_t v) const { return m_bPercent && IsMixture(v); }
    /// The variable of an axis row (from 0), -1 without one.
    int32_t RowVar(int32_t nRow) const;
    void SetDec(int32_t nId, float fMin, float fMax, int nDec);
    /// The float field's check: 1 passed (the value read), 0 refused (the focus went back).
    int ValidateDec(int32_t nId, float& fValue);
    void InitVarListBox();
    void SetLine(int32_t v, bool bAxis);
    void SetAxisRange(int32_t nRow);
    void SetVarEditBox();
    void RestoreListSelection();
    bool MixtureFits(int32_t v, float fValue) const;
    int ActionKillFocusLevel();
    int ActionKillFocusValue();
    int ActionKillFocusRange(int32_t nId);
    void OnAxisChanged(int32_t nRow);
    void OnLevelListChanged();

    std::array<int32_t, 3> m_anAxisIdx{-1, -1, -1};
    std::array<std::string, 3> m_asMin, m_asMax;
    std::string m_sVarLabel, m_sLevel, m_sValue;
    int32_t m_nListIdx = -1;
    bool m_bPercent = false;
    bool m_bLevelMode = false;
    int32_t m_nSurfaceType = -1;
    float m_fMixSum = -1.0f;
    int32_t m_nAxes = 2;
    int32_t m_nVars = 0;
    std::vector<std::string> m_names;
    std::vector<const CVarProps*> m_props;
    CSet m_Mixture;
    std::array<CSet, 3> m_AxisVars;
    CSet m_Used;
    const std::vector<CVarValueRec>* m_pDesignRanges = nullptr;
    std::vector<CVarValueRec>* m_pRanges = nullptr;
    std::vector<CVarNameRec>* m_pSettings = nullptr;
    std::map<int32_t, SDecField> m_dec;
    bool m_bReady = false;
};

// ---- "Response Surface" -----------------------------------------------------------------------------

inline constexpr int32_t IDD_RSURF = 14042, IDD_RSURF_GENERAL = 14043, IDD_RSURF_XVARS = 14044;
inline constexpr int32_t IDC_RS_INCTABLES = 44062, IDC_RS_TABS = 44236;
// General
inline constexpr int32_t IDC_RS_CONTOUR = 44013, IDC_RS_LANDSCAPE = 44015, IDC_RS_YVAR = IDC_REG_YVAR,
                         IDC_RS_YLIST = IDC_REG_YLIST, IDC_RS_PCS = 44061, IDC_RS_SUGGESTED = 44235;
// X-variables
inline constexpr int32_t IDC_RS_MIX = 44237, IDC_RS_MIXPROC = 44238, IDC_RS_PROC = 44239,
                         IDC_RS_AXIS1 = 44135, IDC_RS_AXIS2 = 44136, IDC_RS_AXIS3 = 44169,
                         IDC_RS_RANGE1 = 44240, IDC_RS_RANGE2 = 44241, IDC_RS_RANGE3 = 44242,
                         IDC_RS_CONFIGURE = 44131;
inline constexpr std::array<int32_t, 3> kRSurfAxisIds{IDC_RS_AXIS1, IDC_RS_AXIS2, IDC_RS_AXIS3};
inline constexpr std::array<int32_t, 3> kRSurfRangeIds{IDC_RS_RANGE1, IDC_RS_RANGE2, IDC_RS_RANGE3};

inline constexpr const char* kRSurfSameAxes =
    "The selected X-variables are the same.\nYou must select different X-variables";
inline constexpr const char* kRSurfMixQuestion =
    "The sum of fixed mixture values is not equal to the constant\nmixture sum. Do you want them to be "
    "automatically corrected?";
inline constexpr const char* kRSurfMixUncorrectable =
    "The fixed mixture values cannot be corrected to the mixture sum.\nClick Configure to edit the fixed "
    "values.";
inline constexpr const char* kRSurfRegionEmpty =
    "The values of fixed variables and ranges of varied variables\nare not consistent. The plot region is "
    "empty. Click Configure\nto edit the variable setup.";

class CRSurfaceDlg;

/// The "General" tab: layout, response and number of components.
class CRSurfGeneralTab {
public:
    explicit CRSurfGeneralTab(CRSurfaceDlg& dlg) : m_dlg(dlg) {}
    /// The caller's matrix layout: bars, map or contour become contour (layout 0), any other is
    /// landscape (layout 1).
    void Initialize(const CSelRSurfPlot& rec, const CResDepOpt& dep, int32_t& nLayoutMat);
    void CreateControls();
    void OnInitDialog();
    void ExchangeData(bool bSave);
    /// Handles the tab's controls; false for another id.
    bool OnCommand(int32_t nId);
    /// The Y-variable field's check (a kept-out number is replaced by the first used one).
    bool ActionKillFocusVar();
    bool ActionKillFocusPCs();
    void GetSelections(std::string& sYVariable, int32_t& nNoPCs) const;
    /// The chosen response's index (number - first).
    int32_t GetYVariableIndex() const;
    bool UsesPCs() const { return m_bUsesPCs; }
    bool IsUsedY(int32_t n) const { return m_UsedY.HasMember(n); }
    int32_t GetLayout() const { return m_nLayout; }

private:
    void SetLayout(int32_t n);
    void ReplaceKeptOut();

    CRSurfaceDlg& m_dlg;
    int32_t m_nLayout = -1;
    bool m_bUsesPCs = false;
    int32_t m_nMaxPCs = 0, m_nCurPCs = 0;
    std::string m_sNoPCs, m_sSuggested;
    int32_t m_nFirstYVar = 0, m_nLastYVar = -1;
    CSet m_UsedY;
    std::vector<std::string> m_YNames;
    std::string m_sYVar;
};

/// The "X-variables" tab: surface type, axes and their ranges, "Configure..." and the checks.
class CRSurfXTab {
public:
    explicit CRSurfXTab(CRSurfaceDlg& dlg) : m_dlg(dlg) {}
    void Initialize(CSelRSurfPlot& rec, const CResDepOpt& dep, bool bPercent);
    void CreateControls();
    void OnInitDialog();
    void ExchangeData(bool bSave);
    bool OnCommand(int32_t nId);
    /// Surface type and the axes as variable indexes (from 0; -1 none).
    void GetSelections(int32_t& nSurfaceType, int32_t& nAxis1, int32_t& nAxis2, int32_t& nAxis3) const;
    std::array<int32_t, 3> GetAxesUsed2All() const;
    /// The checks of OK, each telling the user: true when the plot may be drawn.
    bool ValidateConfiguration();
    /// The response changed: its default axes.
    void SetYVariable(int32_t nYIndex);

    int32_t GetSurfaceType() const { return m_nSurfaceType; }
    const CSet& Mixture() const { return m_Mixture; }
    const CSet& Process() const { return m_Process; }
    const CSet& Used() const { return m_Used; }
    /// The variables axis k may take (none for the third axis of two).
    CSet Candidates(int32_t k) const;
    int32_t NumAxes() const { return m_nSurfaceType == 0 ? 3 : 2; }

private:
    std::array<int32_t, 3> DefaultAxes() const;
    void SetAxes(const std::array<int32_t, 3>& axes);
    void InitAxisLists();
    void FormatRanges();
    std::string FormatRange(int32_t v) const;
    void OnConfigure();
    int32_t NumMain() const { return m_nLastMainXVar - m_nFirstXVar + 1; }
    bool OnAxis(int32_t v, const std::array<int32_t, 3>& axes) const;

    CRSurfaceDlg& m_dlg;
    CSelRSurfPlot* m_pRec = nullptr;
    int32_t m_nSurfaceType = 2;
    std::array<int32_t, 3> m_anPos{-1, -1, -1};
    std::array<std::string, 3> m_asRange;
    bool m_bPercent = false;
    bool m_bDesignVars = false;
    CSet m_Mixture, m_Process, m_Used;
    int32_t m_nFirstXVar = 1, m_nLastMainXVar = 0, m_nLastXVar = 0;
    int32_t m_nYIndex = -1;
};

/// "Response Surface" (14042).
class CRSurfaceDlg : public CPlotPageModel {
public:
    CRSurfaceDlg();
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;
    bool OnOK() override;

    /// The user chose another tab: the pending check, and for "X-variables" the response's check;
    /// false keeps the tab.
    bool OnTabChanging(int32_t nTab);
    int32_t GetActiveTab() const { return m_nTab; }
    /// Brings a tab to the front.
    void ActivateTab(int32_t nTab);
    void UpdatePreview();
    bool IsPercent() const { return m_bPercent; }
    int ValidateNumber(int32_t nId) { return ValidateNum(nId); }
    CRSurfGeneralTab& General() { return m_general; }
    CRSurfXTab& XVars() { return m_xvars; }
    SRSurfaceDlg Choice() const;

    int32_t m_nSurfaceType = 2;
    bool m_bIncludeTables = false;
    std::string m_sYVariable;
    int32_t m_nAxis1 = -1, m_nAxis2 = -1, m_nAxis3 = -1;
    int32_t m_nNoPCs = 0;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override;

private:
    CRSurfGeneralTab m_general{*this};
    CRSurfXTab m_xvars{*this};
    int32_t m_nTab = 0;
    bool m_bPercent = true;
    bool m_bReady = false;
};

// ---- "Response Surface Overview" --------------------------------------------------------------------

inline constexpr int32_t IDD_RSOVIEW = 14027;

class CRSOviewDlg : public CYVarPlotDlg {
public:
    CRSOviewDlg();
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void SetResDepOpt(CResDepOpt& dep) override;
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;
    bool OnOK() override;

    CSet m_UsedY;

protected:
    void CreateControls() override { MakeYControls(); }
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override;
};
