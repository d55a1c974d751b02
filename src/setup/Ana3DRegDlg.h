#pragma once
// The set-up sheet of three-way PLS regression, without windows: the three-way base's pages with
// the validation method (cross validation or test set, each with its set-up), the number of
// components bounded by the selection, centring, the checks of OK (Y samples, names, constant,
// missing and category vectors with their questions) and the calculator filled from the sheet.

#include "options/CrossValidation.h"
#include "options/TestSetValidation.h"
#include "setup/Ana3DDlgs.h"

#include <functional>

class C3DModel;
class CAna3DRegDlg;

/// Dialogs the sheet opens (the window layer installs them; tests script them).
struct S3DRegDialogs {
    /// Edits a copy of the scheme: IDOK takes it.
    std::function<int(CAna3DRegDlg&, CCrossValidation&)> crossValSetup;
    std::function<int(CAna3DRegDlg&, CTestSetValidation&)> testSetSetup;
    /// The Minimum-model notice with its do-not-show-again box: IDOK or IDCANCEL.
    std::function<int(const std::string& sText, bool& bDontShowAgain)> smartMsgBox;
};

/// Control ids of the sheet's own part.
inline constexpr int32_t IDC3R_LEVERAGE = 1021;
inline constexpr int32_t IDC3R_CROSSVAL = 1049;
inline constexpr int32_t IDC3R_TESTSET = 1034;
inline constexpr int32_t IDC3R_CV_SETUP = 1287;
inline constexpr int32_t IDC3R_TS_SETUP = 1288;
inline constexpr int32_t IDC3R_UNCERTAINTY = 1298;
inline constexpr int32_t IDC3R_JK_BUTTON = 1303;
inline constexpr int32_t IDC3R_OPT_PCS = 1305;
inline constexpr int32_t IDC3R_MODEL_SIZE_LABEL = 1306;
inline constexpr int32_t IDC3R_MODEL_SIZE = 1307;
inline constexpr int32_t IDC3R_NUM_PCS_LABEL = 1039;
inline constexpr int32_t IDC3R_START_NOISE = 1054;

class CAna3DRegDlg : public CAna3DDlgs {
public:
    static void SetDialogs(S3DRegDialogs d);
    static const S3DRegDialogs& Dialogs();

    /// From the editor (no Y table yet) or from the viewer recalculating (bRecalc, the Y table).
    CAna3DRegDlg(CRaw3DData* pRawXData, CRawData* pRawYData = nullptr, bool bRecalc = false,
                 int32_t nSelectPage = 0);
    ~CAna3DRegDlg() override;

    bool OnInitDialog() override;
    void OnCommand(int32_t nPage, int32_t nId, int32_t nNotify) override;
    void OnOK() override;

    /// The largest number of components the selections allow (may be 0 or negative).
    int32_t GetMaxNumPCs();
    /// Applies the limit to the edit 1042; the new limit (0 without the edit). With bFitTheNumber a
    /// number outside the range, or a blank field, becomes the limit.
    int32_t UpdateNumPCs(bool bFitTheNumber = true);
    bool CheckCrossValidation(CCrossValidation& cv, uint32_t nFlags, bool bAllowChange, bool bSilent);
    /// One pass of the OK checks: 1 accepted, 2 a keep-out changed (repeat), 0 stop.
    int ValidateSelections();
    /// The working samples without the test samples of a test-set validation.
    CSet CalibrationSamples(const CSet& working);
    void SetModelParameters(C3DModel& model);

    CCrossValidation& GetCrossValidation() { return m_CrossValidation; }
    CTestSetValidation& GetTestSetValidation() { return m_TestSetValidation; }
    int32_t GetNumPCsValue() const;
    bool IsCrossValidation() const;
    bool IsTestSet() const;
    /// Sample set minus kept-out samples.
    CSet GetWorkingSamples() const { return m_SamSet - m_SamKeepOut; }

protected:
    void OnInitPage(int32_t nKey) override;
    bool IsSetAllowed(const CSet& set, int32_t nKey) override;
    int CheckSetSelection(const CSet& set, CSet& keepOut, bool bHasEdit, int32_t nKey,
                          bool bEditing) override;
    void OnSetChanged(int32_t nKey) override;
    int ApplyKeepOutEdit(int32_t nKey, bool& bChanged) override;
    bool ValidateNumPCs() override;
    bool UsesIntSquTerms() const override { return true; }
    std::vector<int32_t> GetCalibrationSampleFlags() override;
    void LoadContext() override;
    void SaveContext() override;

private:
    void OnValidationMethod();
    void OnSetupCrossValidation();
    void OnSetupTestSet();
    void LoadWeightChoices();
    void SaveWeightChoices();
    /// The name walk of "By sample names": false to stop.
    bool MatchSampleNames();

    CCrossValidation m_CrossValidation;
    CTestSetValidation m_TestSetValidation;
    int32_t m_nMaxNumPCs = 0;
};

/// Registers the three-way regression sheet with Task > Regression.
void Register3DRegressionSheet();
