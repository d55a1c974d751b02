#pragma once
// The prediction set-up sheet without windows: the samples to predict, one stored regression
// model (PLS1, PLS2 or PCR) that fits the chosen X (and Y-reference) sets, its number of
// components, the Y-reference switch, the transformations of the model re-applied to the
// pretreatment variables (page 3) and the warnings. OK checks the set-up and leaves a filled
// prediction calculator for the manager.

#include "results/Model.h"
#include "setup/ModelSheet.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

/// Analysis kinds of the model sheets.
inline constexpr int32_t ANALYSIS_KIND_PREDICTION = 6, ANALYSIS_KIND_CLASSIFICATION = 7;

/// Settings section of the prediction sheet in the run-time context.
inline constexpr const char* DIR_DIALOG_PREDICTION = "DIALOG\\PREDICTION";

struct SModelPrefs;

/// The dialogs the prediction sheet opens; the window layer installs them. Each is optional.
struct SPredDialogs {
    /// Picks one of several models typed by name ("name|kind" lines): IDOK with the index. Unset:
    /// "Select one Model" (CSelectDlg).
    std::function<int(const std::vector<std::string>& lines, int32_t& nSelected)> chooseModel;
    /// "Find...": the title, the folder and what the model must fit; IDOK with the chosen file's path.
    std::function<int(const std::string& sTitle, const std::string& sFolder, const SModelPrefs& prefs,
                      std::string& rsPath)>
        findModel;
    /// The warning limits of the mask (limits 0, 5, 8 and 13).
    std::function<int(unsigned nMask, CObjectWarnLimits& limits)> warningLimits;
};

class CPredDlg : public CModelSheet {
public:
    static void SetDialogs(SPredDialogs d);
    static const SPredDialogs& Dialogs();

    CPredDlg(CRawData* pRawData, bool bRecalculate, int32_t nVariant, int32_t nSelectPage);
    ~CPredDlg() override;

    /// Recalculation only, before DoModal: the result's one model.
    void SetModel(const std::vector<CModel>& models);
    /// Makes the named model the sheet's model (a path with bHasPath, else a name looked up in
    /// the model folder); nNumPCs -1 keeps the model's own number used. True with a model.
    bool SetModel(const std::string& sModelName, bool bHasPath, int32_t nNumPCs);

    // --- CSheetModel / CAnaDlgs ---
    bool OnInitDialog() override;
    void OnCommand(int32_t nPage, int32_t nId, int32_t nNotify) override;
    void OnOK() override;
    CSet GetYSet() const override;
    CSet GetKeptOutXSet() const override { return m_KeepOutXVarSet; }
    CSet GetKeptOutYSet() const override { return m_KeepOutYVarSet; }

    /// 1 the calculator may be made, 0 not (the user was told).
    int CheckAll();

    void OnFindModel();
    void OnVariance() override;
    void OnPretreat() override;
    void OnIncludeYRef();
    void OnWarningLimits();

    // --- state ---
    CModel* GetModel() const { return m_pModel.get(); }
    const std::string& GetModelName() const { return m_sModelName; }
    const std::string& GetModelPath() const { return m_sModelPath; }
    int32_t GetNumPCs() const { return m_nNumPCs; }
    bool IsYRefIncluded() const { return m_bIncludeYRef; }
    int32_t GetNumXVars() const { return m_nNumXVars; }
    int32_t GetNumYVars() const { return m_nNumYVars; }

protected:
    void OnInitPage(int32_t nKey) override;
    bool IsSetAllowed(const CSet& set, int32_t nKey) override;
    int ValidateKeepOut(const CSet& set, CSet& keptOut, int32_t nKey, bool bEditing) override;
    void OnSetChanged(int32_t nKey) override;
    bool ValidateExtraEdit() override; ///< the model name (1089)
    bool ValidateNumPCs() override;
    virtual void LoadContext();
    virtual void SaveContext();

private:
    void EnableModelControls();
    /// Whether a model fits the sheet's counts; bTyped: the Y count is compared whenever Y
    /// variables were counted.
    bool Fits(const CModel& m, bool bTyped) const;
    int32_t NumPretreatments() const;

    bool m_bIncludeYRef = false;
    int32_t m_nNumXVars = 0;
    int32_t m_nNumYVars = 0;
    std::string m_sModelName;
    std::string m_sModelPath;
    int32_t m_nNumPCs = -1;
    std::unique_ptr<CModel> m_pModel;
    CModel m_RecalcModel;
    CSet m_KeepOutYVarSet;
    CSet m_KeepOutXVarSet;
    /// The kept-out interval text last shown in 1272.
    std::string m_sShownKeepOut;
};

/// Task > Predict on two-way tables builds this sheet (registered with the editor).
void RegisterPredictionSheet();
