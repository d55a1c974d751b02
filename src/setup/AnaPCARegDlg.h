#pragma once
// The set-up sheet of the bilinear calibrations without windows: PCA (CPCADlg) and, through the
// regression sheet, PCR, PLS1, PLS2 and MLR. Beside the base's sets and keep-outs it holds the
// validation method with its cross-validation and test-set schemes, the uncertainty test, the
// frozen calibration samples, the number of components with its live upper limit, centring,
// start noise, warnings and the model size; its OK checks the set-up against the data, creates
// the method's calculator and fills its model.

#include "options/CrossValidation.h"
#include "options/SamPropsList.h"
#include "options/TestSetValidation.h"
#include "options/VarPropsList.h"
#include "results/ResData.h"
#include "setup/AnaDlgs.h"
#include "setup/PreAnalysisScans.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CFloatArray;
class CModel;
class CObjectWarnLimits;

/// Control ids of the PCA and regression sheets' own part (page 0) and of their pages.
enum EPCARegControlId : int32_t {
    IDC_LEVERAGE = 1021,
    IDC_CROSSVAL = 1049,
    IDC_TESTSET = 1034,
    IDC_CV_SETUP = 1287,
    IDC_TS_SETUP = 1288,
    IDC_SIMPLE_SETUP = 1232,
    IDC_JACKKNIFE = 1298,
    IDC_JK_LABEL = 1305,
    IDC_JK_PCS = 1303,
    IDC_MODELSIZE_LABEL = 1306,
    IDC_MODELSIZE = 1307,
    IDC_NUMPCS_LABEL = 1039,
    IDC_CENTER = 1161,
    IDC_STARTNOISE = 1054,
};

/// Analysis methods of the sheets.
inline constexpr int32_t METHOD_PCA = 1, METHOD_PCR = 2, METHOD_PLS1 = 3, METHOD_PLS2 = 4, METHOD_MLR = 5;

/// Sections of the run-time context the two sheets remember their table in.
inline constexpr const char* DIR_PCA_ANALYSIS = "DIALOG\\PCA_ANALYSIS";
inline constexpr const char* DIR_REG_ANALYSIS = "DIALOG\\REG_ANALYSIS";

class CAnaPCARegDlg;

// The sheet's working copies are either the table's record vectors or the option lists; these
// reach both alike.
inline void MergeInto(opt::CVarPropsList& dst, const ::CVarPropsList& src)
{
    dst.RemoveAll();
    dst.MergeLists(&src);
}
inline void MergeInto(opt::CSamPropsList& dst, const ::CSamPropsList& src)
{
    dst.RemoveAll();
    dst.MergeLists(&src);
}
inline void MergeInto(opt::CVarPropsList& dst, const opt::CVarPropsList& src)
{
    ::CVarPropsList copy;
    src.CopyTo(copy);
    MergeInto(dst, copy);
}
inline void MergeInto(opt::CSamPropsList& dst, const opt::CSamPropsList& src)
{
    ::CSamPropsList copy;
    src.CopyTo(copy);
    MergeInto(dst, copy);
}
inline int32_t CountOf(const ::CSamPropsList& l)
{
    return static_cast<int32_t>(l.size());
}
inline int32_t CountOf(const opt::CSamPropsList& l)
{
    return l.GetNumOfElements();
}
/// Sample n (from 1), or null.
inline CSamProps* SamPropsAt(::CSamPropsList& l, int32_t n)
{
    return n >= 1 && n <= CountOf(l) ? l[static_cast<size_t>(n - 1)].get() : nullptr;
}
inline CSamProps* SamPropsAt(opt::CSamPropsList& l, int32_t n)
{
    return n >= 1 && n <= CountOf(l) ? l.GetSamProps(n) : nullptr;
}

/// The dialogs a PCA or regression sheet opens; the window layer installs them. Each is optional.
struct SPCARegDialogs {
    /// The leverage-correction notice; answers whether "do not show again" was ticked.
    std::function<bool()> leverageNotice;
    /// The model-size question with its do-not-show-again box: IDOK or IDCANCEL.
    std::function<int(const std::string& sText, bool& bDontShowAgain)> smartMsgBox;
    /// Edits a copy of the scheme: IDOK takes it.
    std::function<int(CAnaPCARegDlg&, CCrossValidation&)> crossValSetup;
    std::function<int(CAnaPCARegDlg&, CTestSetValidation&)> testSetSetup;
    /// The number of PCs of the uncertainty test's rotation (-1: the optimal number) under nMax.
    std::function<int(CAnaPCARegDlg&, int32_t& nNumPCs, int32_t nMax)> jackKnife;
    /// The warning limits offered (mask) and the option value.
    std::function<int(CAnaPCARegDlg&, unsigned nLimits, unsigned nOptions, CObjectWarnLimits&)> warningLimits;
    /// Picks frozen calibration samples among `offered` (table numbers); IDOK with the choice.
    std::function<int(CAnaPCARegDlg&, const CSet& offered, CSet& chosen)> frozenSelect;
};

/// Whether the leverage-correction notice is switched off for the rest of the run.
bool& LeverageNoticeOff();

class CAnaPCARegDlg : public CAnaDlgs {
public:
    static void SetDialogs(SPCARegDialogs d);
    static const SPCARegDialogs& Dialogs();

    CAnaPCARegDlg(CRawData* pRawData, std::string sCaption, bool bUseDataDefaults, bool bSimpleMode,
                  int32_t nSelectPage);
    ~CAnaPCARegDlg() override;

    // --- CSheetModel / CAnaDlgs ---
    bool OnInitDialog() override;
    void OnCommand(int32_t nPage, int32_t nId, int32_t nNotify) override;
    void OnOK() override;
    int ApplyKeepOutEdit(int32_t nKey, bool& bChanged) override;

    // --- components ---
    /// min(|used X|, calibration samples - centring - largest segment); 99 from 100 on.
    int32_t GetMaxNumPCs();
    /// The permitted range of the component edit; the limit (0: none possible). With bFitTheNumber
    /// a number outside the range, or a blank field, becomes the limit.
    int32_t UpdateMaxNumPCs(bool bFitTheNumber = true);
    int32_t GetComputedPCLimit() const { return m_nComputedPCLimit; }
    /// The value of the component edit (0 when it holds no number).
    int32_t GetNumPCsValue() const;
    void SetNumPCsValue(int32_t n);

    // --- validation ---
    /// VM_LEVERAGE, VM_TESTSET or VM_CROSSVAL by the checked radio.
    int32_t GetValidationMethod() const;
    void SetValidationMethod(int32_t nMethod);
    void OnValidationMethodChanged();
    CCrossValidation& GetCrossValidation() { return m_CrossValidation; }
    CTestSetValidation& GetTestSet() { return m_TestSet; }
    /// The cross validation's check; a fallback it asked for switches to leverage correction.
    bool CheckCrossValidation(CCrossValidation& cv, uint32_t nFlags, bool bAllowChange, bool bSilent);
    void OnSetupCrossValidation();
    void OnSetupTestSet();
    const CSet& GetFrozenCalSamples() const { return m_FrozenCalSamples; }
    const CSet& GetMarkedFrozenSamples() const { return m_MarkedFrozenSamples; }
    void UpdateFrozenSamples();
    void OnSelectFrozenSamples();

    // --- uncertainty test ---
    bool IsJackKnifeOn();
    int32_t GetNumPCsInJackKnife() const { return m_nNumPCsInJackKnife; }
    void OnJackKnifePCs();
    void OnWarningLimits();

    // --- the checks before a calculator is made ---
    /// 0 stop (told the user), 1 passed, 2 members were kept out: check again.
    int CheckAll(const CFloatArray* pExt);
    /// The repair question: 0 cancelled, 1 go on with them, 2 kept out.
    int AskToKeepOut(int32_t nKey, const std::string& sMessage, CSet& used, CSet& keptOut, const CSet& found,
                     bool bConstant);

    /// Used samples: sample set minus kept-out samples.
    CSet GetUsedSamples() const { return m_SamSet - m_KeptOutSamSet; }

protected:
    // --- CAnaDlgs ---
    void OnInitPage(int32_t nKey) override;
    void OnSetChanged(int32_t nKey) override;
    bool ValidateFrozenSamples() override;
    bool ValidateNumPCs() override;
    bool UsesIntSquEffects() const override { return true; }
    std::vector<int32_t> GetCalibrationFlags() override;

    /// The settings of the table and the run-time context; the base part reads the five
    /// check-box keys when the sheet was built with the use-data-defaults flag.
    virtual bool ReadContextDir();
    virtual void WriteContextDir();
    /// Creates the main part's controls (the derived sheets add theirs).
    virtual void CreateMainControls();
    /// The model fields of the set-up.
    void SetModelParameters(CModel& model);
    /// The calculator of the method (null when it cannot be created).
    std::unique_ptr<CResData> CreateCalculator() const;
    /// Reads the stored component count: clamped to 1..99.
    static int32_t ClampStoredNumPCs(int32_t n);
    /// Reads the stored model size: 0 .. nLast, else 0.
    static int32_t ClampStoredModelSize(int32_t n, int32_t nLast);
    /// The index of the last model-size item (2 for PCA, 3 with "Micro").
    virtual int32_t GetLastModelSizeIndex() const { return 2; }

    CCrossValidation m_CrossValidation;
    CTestSetValidation m_TestSet;
    int32_t m_nComputedPCLimit = 0;
    bool m_bLeverageWarningOff = false;
    CSet m_FrozenCalSamples;
    CSet m_MarkedFrozenSamples;
    int32_t m_nNumPCsInJackKnife = -1;
    int32_t m_nStoredNumPCs = 20; ///< simple mode: the stored count (the edit is not shown)
    /// The property lists the validation schemes work on: brought up to date from the sheet's
    /// copies before each use; the codes they write go back into the sheet's copies.
    opt::CVarPropsList m_SchemeVarProps;
    opt::CSamPropsList m_SchemeSamProps;

    /// The schemes' lists from the sheet's copies.
    void SyncSchemeLists();
    /// The segment and test codes of the schemes' sample list into the sheet's copies.
    void TakeSchemeSampleCodes();

private:
    void GiveSamplesToSchemes();
    int32_t NumTestSamples();
    bool CheckConstantVariables(int32_t nKey, const CSet& usedVars, const CSet& cal,
                                const setup::IVectorSource& src, int& ok);
    CSet& UsedSetOfKey(int32_t nKey);
};

/// The PCA sheet.
class CPCADlg : public CAnaPCARegDlg {
public:
    CPCADlg(CRawData* pRawData, bool bUseDataDefaults, bool bSimpleMode, int32_t nSelectPage);

protected:
    bool GetPredefinedSetName(int32_t nKey, std::string& sName) override;
    bool IsSetAllowed(const CSet& set, int32_t nKey) override;
    int ValidateKeepOut(const CSet& set, CSet& keptOut, int32_t nKey, bool bEditing) override;
    void OnSetChanged(int32_t nKey) override;
    bool ReadContextDir() override;
    void WriteContextDir() override;
};
