#pragma once
// The dialogs of Modify > Transform > MSC/EMSC without windows: "Multiplicative Scatter
// Correction" (the scope, an existing model file or a new model with its test samples and omitted
// variables, the page "MSC" with the function and "Enable EMSC", the page "EMSC" with the model
// terms and the background information) and "Background Information setup" (reference, good and
// bad spectra, their subtraction weights, the channel weights and the number of reweightings,
// remembered in the table's defaults).
//
// Test samples and omitted variables are typed as positions within the chosen sample or variable
// set; the background spectra as sample numbers of the table. A successful OK of CMSCDlg leaves
// the calculator of the run (MSC or EMSC) filled for the caller to take.

#include "editdlgs/EditScopeDlg.h"
#include "numeric/FloatArray.h"
#include "results/ResMSCData.h"
#include "sets/Set.h"
#include "store/SmallRecords.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CRawData;
class CWeightsDlg;

/// Control ids of the two dialogs.
enum EMSCDlgControl : int32_t {
    // "Multiplicative Scatter Correction"
    IDC_MSC_USE_EXISTING = 38126,
    IDC_MSC_MODEL_FILE = 38051,
    IDC_MSC_FIND = 38015,
    IDC_MSC_COMPUTE_NEW = 38093,
    IDC_MSC_TEST_LABEL = 38173,
    IDC_MSC_TEST_SAMS = 38078,
    IDC_MSC_SELECT_TEST = 38022,
    IDC_MSC_OMIT_LABEL = 38166,
    IDC_MSC_OMIT_VARS = 38065,
    IDC_MSC_SELECT_OMIT = 38021,
    // page "MSC"
    IDC_MSC_FUNCTION_GROUP = 38157,
    IDC_MSC_FULL = 38104,
    IDC_MSC_OFFSET = 38092,
    IDC_MSC_AMPLIFICATION = 38091,
    IDC_MSC_FULL_TEXT = 38156,
    IDC_MSC_OFFSET_TEXT = 38149,
    IDC_MSC_AMPLIFICATION_TEXT = 38148,
    IDC_MSC_ENABLE_EMSC = 38393,
    // page "EMSC"
    IDC_EMSC_HEAD_SUBTRACT = 38437,
    IDC_EMSC_HEAD_MODEL = 38438,
    IDC_EMSC_HEAD_UNUSED = 38439,
    IDC_EMSC_CHANNEL_LABEL = 38440,
    IDC_EMSC_SQCHANNEL_LABEL = 38441,
    IDC_EMSC_SQSPECTRUM_LABEL = 38442,
    IDC_EMSC_CHANNEL_SUBTRACT = 38290,
    IDC_EMSC_CHANNEL_MODEL = 38429,
    IDC_EMSC_CHANNEL_UNUSED = 38291,
    IDC_EMSC_SQCHANNEL_SUBTRACT = 38292,
    IDC_EMSC_SQCHANNEL_MODEL = 38425,
    IDC_EMSC_SQCHANNEL_UNUSED = 38426,
    IDC_EMSC_SQSPECTRUM_SUBTRACT = 38427,
    IDC_EMSC_SQSPECTRUM_MODEL = 38428,
    IDC_EMSC_SQSPECTRUM_UNUSED = 38430,
    IDC_EMSC_BACKGROUND = 38394,
    IDC_EMSC_SETUP = 38433,
    // "Background Information setup"
    IDC_SETUP_REF = 38443,
    IDC_SETUP_GOOD = 38444,
    IDC_SETUP_BAD = 38445,
    IDC_SETUP_SELECT_REF = 38434,
    IDC_SETUP_SELECT_GOOD = 38435,
    IDC_SETUP_SELECT_BAD = 38436,
    IDC_SETUP_GOOD_WEIGHT = 38446,
    IDC_SETUP_BAD_WEIGHT = 38447,
    IDC_SETUP_WEIGHTS = 1160,
    IDC_SETUP_WEIGHT_SUMMARY = 1159,
    IDC_SETUP_REWEIGHTINGS = 38448,
};

/// The section of the table's defaults that keeps the set-up's entries.
inline constexpr const char* kSetupInfoSection = "DIALOG\\SETUPINFO";

/// Picks the model file of "&Find...": the preferred number of X variables; true with the path.
using MSCModelChooser = std::function<bool(int32_t nNumXVars, std::string& sPath)>;
void SetMSCModelChooser(MSCModelChooser chooser);
/// Runs "Set Weights" over the set-up's private weights; true after OK.
using EMSCWeightsRunner = std::function<bool(CWeightsDlg&)>;
void SetEMSCWeightsRunner(EMSCWeightsRunner runner);

/// The number at the start of a text ("2.5x" 2.5); 0 when it begins with none ("", "m").
float LeadingNumber(const std::string& s);

// ---- "Background Information setup" --------------------------------------------------------------

class CEMSCSetupInfoDlg : public CEditScopeDlg {
public:
    /// The table must be given ("CEMSCSetupInfoDlg::CEMSCSetupInfoDlg 1"); the sets are those
    /// chosen in the MSC/EMSC dialog (not owned; may be null).
    CEMSCSetupInfoDlg(CRawData* pTable, CScopeInfo* pScope, const CSet* pSamSet, const CSet* pVarSet);

    /// One weight per member of the variable set, in its order; empty: all 1.0.
    CFloatArray m_ChannelWeights;
    CSet m_RefSet, m_GoodSet, m_BadSet;
    int32_t m_nNumReweightings = 0;
    /// The background samples that lie in the chosen sample set (interval text).
    std::string m_sKeptOut;

    std::string GetGoodWeighting() const { return m_sGoodWeighting; }
    std::string GetBadWeighting() const { return m_sBadWeighting; }
    const CSet* GetSamSet() const { return m_pChosenSams; }
    const CSet* GetVarSet() const { return m_pChosenVars; }
    /// Cancel: the table's stored entries go back to what they were at opening.
    void OnCancel();

protected:
    void InitOwn() override;
    void OnEditChange(int32_t nId) override;
    void OnFieldLeft(int32_t nId) override;
    void OnOwnClick(int32_t nId) override;
    bool DoOK() override;

private:
    CSet* SetOf(int32_t nEditId);
    /// Enables the weight edit of good or bad spectra exactly when their text is not empty.
    void ApplyWeightRule(int32_t nEditId, bool bDefaultWhenEmpty);
    bool ValidateSetEdit(int32_t nEditId);
    bool ValidateWeighting(int32_t nSpectraId, int32_t nWeightId, const char* sRefusal);
    void SaveSetupInfo();
    /// True when two background sets share a sample; fills the kept-out text.
    bool CheckSpectraOverlap();
    void OnSelect(int32_t nButtonId);
    void OnWeights();
    void ShowWeightSummary();

    CRawData* m_pTable;
    const CSet* m_pChosenSams;
    const CSet* m_pChosenVars;
    std::string m_sGoodWeighting = "0.00";
    std::string m_sBadWeighting = "1.00";
    std::string m_sReweighting = "0";
    /// Private copies of the table's variable weights (the weighting dialog edits these).
    std::vector<CWeight> m_Weights;
    /// The stored entries at opening (field, text; absent fields not listed) and whether the
    /// section existed.
    std::vector<std::pair<std::string, std::string>> m_StoredAtOpening;
    bool m_bSectionExisted = false;
};

// ---- "Multiplicative Scatter Correction" -----------------------------------------------------------

class CMSCDlg : public CEditScopeDlg {
public:
    /// The table must be given ("CMSCDlg::CMSCDlg-1").
    explicit CMSCDlg(CRawData* pTable);
    ~CMSCDlg() override;

    /// The test samples as table sample numbers (the opener presets them).
    CSet m_TestSamSet;

    // --- what the caller reads after OK ---
    /// The calculator of the run (null before a successful OK).
    CResMSCData* GetResData() const { return m_pCalc.get(); }
    std::unique_ptr<CResMSCData> TakeResData() { return std::move(m_pCalc); }
    const CSet* GetSamSet() const { return m_pSamSet; }
    const CSet* GetVarSet() const { return m_pVarSet; }
    const CSet& GetKeptOutSet() const { return m_KeptOutSet; }
    std::string GetOmittedVarsText() const { return m_sOmittedVars; }
    /// With an existing model chosen and named: its file is an EMSC model; otherwise "Enable EMSC"
    /// is checked.
    bool IsEMSC() const;

    // --- the pages ---
    bool IsEMSCPageShown() const { return m_bEMSCPage; }
    /// 0 the page "MSC", 1 the page "EMSC".
    int GetActivePage() const { return m_nActivePage; }
    void SetActivePage(int n) { m_nActivePage = n == 1 && m_bEMSCPage ? 1 : 0; }

    /// Checks a model file against the chosen variable set; an accepted one sets the function and
    /// the omitted variables from the model.
    bool UpdateMSCDetails(const std::string& sFileName);
    /// The table's values of the samples of an interval text (rows) over the chosen variable set.
    void GetSpectraMatrix(CFloatArray& out, const std::string& sSamples) const;
    /// The channel weights of the chosen variable set from the table's variable weights.
    void RebuildChannelWeights(CFloatArray& out) const;
    /// Rebuilds the kept-out text from the background texts; true when a background sample lies in
    /// the chosen sample set.
    bool GetKeptOutSpectra();

    // --- the EMSC page's state (read by tests and the window) ---
    const std::string& GetRefText() const { return m_sRefText; }
    const std::string& GetGoodText() const { return m_sGoodText; }
    const std::string& GetBadText() const { return m_sBadText; }
    const std::string& GetPageKeptOut() const { return m_sPageKeptOut; }
    float GetGoodWeight() const { return m_fGoodWeight; }
    float GetBadWeight() const { return m_fBadWeight; }
    const CFloatArray& GetChannelWeights() const { return m_ChannelWeights; }
    bool IsSetupDone() const { return m_bSetupDone; }

protected:
    void InitOwn() override;
    void OnFieldLeft(int32_t nId) override;
    void OnOwnClick(int32_t nId) override;
    void OnVarSetChanged() override;
    void OnSamSetChanged() override;
    bool DoOK() override;

private:
    void UseExisting();
    void ComputeNew();
    void ShowEMSCPage(bool bShow);
    void EnableMSCPage(bool b);
    void EnableNewModelControls(bool b);
    void UpdateTestSamples();
    void UpdateOmittedVars();
    void CheckModelVarCount();
    bool LeaveIntervalField(int32_t nId, const char* sRefusal);
    void OnSelect(int32_t nButtonId);
    void OnFind();
    void OnSetup();
    const CSet* CurSamSet() const;
    const CSet* CurVarSet() const;
    bool RefuseAll(const CSet& positions, const CSet* pSet) const;

    CRawData* m_pTable;
    // fields of the dialog
    std::string m_sModelFileName;
    std::string m_sOmittedVars;
    std::string m_sTestSamples;
    int32_t m_nModelChoice = 1;
    int32_t m_nMSCFunction = 0;
    std::array<int32_t, 3> m_aTermCodes{1, 1, 0};
    bool m_bEMSCEnabled = false;
    int32_t m_nModelVarCount = 0;
    std::unique_ptr<CResMSCData> m_pCalc;
    CSet m_KeptOutSet;
    std::string m_sKeptOut;
    // page "MSC"
    int32_t m_nPageFunction = 0;
    // page "EMSC"
    bool m_bEMSCPage = false;
    int m_nActivePage = 0;
    std::array<int32_t, 3> m_aTermIdx{0, 0, 2};
    bool m_bBackground = false;
    std::string m_sRefText, m_sGoodText, m_sBadText, m_sPageKeptOut;
    float m_fGoodWeight = 0.0f;
    float m_fBadWeight = 1.0f;
    int32_t m_nNumReweightings = 0;
    CFloatArray m_ChannelWeights;
    bool m_bSetupDone = false;
    /// The sets given to the last set-up dialog (copies: Define... may replace the table's).
    CSet m_SetupSamSet, m_SetupVarSet;
    bool m_bSetupSets = false;
};
