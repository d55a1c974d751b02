#pragma once
// The "Configure" dialog of the response surface without windows: the axes' ranges and the fixed
// values of the other design variables, shown through a runner of its own.

#include "plotdlgs/PlotPage.h"
#include "plotdlgs/RSurfMixture.h"
#include "plotselect/SelDesignChoices.h"
#include "sets/Set.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class CVarProps;
struct CVarValueRec;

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
    bool& BusyFlag() override { return ClassBusy<CConfigVarsDlg>(); }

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
