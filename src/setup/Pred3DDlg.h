#pragma once
// The set-up sheet of prediction with a stored three-way PLS model, without windows: the
// three-way base's pages (the variable pages show the keep-out the model imposes), an optional
// Y-reference table, the model found by path or by name in the current folder and checked against
// the chosen sets, its number of components, and the prediction calculator filled on OK.

#include "results/Model3D.h"
#include "setup/Ana3DDlgs.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CPred3DDlg;

inline constexpr const char* DIR_DIALOG_3DPRED = "DIALOG\\3D_PREDICTION";

/// Control ids of the sheet's own part and of its pages.
inline constexpr int32_t IDC3P_MODEL_LABEL = 1088, IDC3P_FIND = 1233, IDC3P_NUM_PCS_LABEL = 1091,
                         IDC3P_PICTURE = 1217, IDC3P_VARIANCE = 1237, IDC3P_INCLUDE_YREF = 1087,
                         IDC3P_MODEL_KEEPOUT = 1272;

struct SModelPrefs;

/// Dialogs the sheet opens (the window layer installs them; tests script them).
struct S3DPredDialogs {
    /// "&Find...": the title and what the model must fit; IDOK with the chosen file's path.
    std::function<int(const std::string& sTitle, const SModelPrefs& prefs, std::string& rsPath)> findModel;
    /// Picks one of several candidates ("name|3DPLS" lines): IDOK with the index.
    std::function<int(const std::vector<std::string>& lines, int32_t& nSelected)> chooseModel;
};

class CPred3DDlg : public CAna3DDlgs {
public:
    static void SetDialogs(S3DPredDialogs d);
    static const S3DPredDialogs& Dialogs();

    /// From the editor, or from the viewer recalculating (bRecalc, the Y table).
    CPred3DDlg(CRaw3DData* pRawXData, CRawData* pRawYData = nullptr, bool bRecalc = false,
               int32_t nSelectPage = 0);
    ~CPred3DDlg() override;

    /// Recalculation only, before the sheet runs: the result's one model.
    void SetModel(const std::vector<C3DModel>& models);
    /// Loads the model (a path with bIsPath, else a name looked up in the current folder), checks
    /// that it fits the chosen sets and shows it; nNumPCs -1 keeps its own number used.
    bool SetModel(const std::string& sModel, bool bIsPath, int32_t nNumPCs);

    bool OnInitDialog() override;
    void OnCommand(int32_t nPage, int32_t nId, int32_t nNotify) override;
    void OnOK() override;

    const CSet& GetYVarSet() const override { return m_bIncludeYRef ? m_YVarSet : m_setEmpty; }
    const CSet& GetSecKeepOut() const override { return m_setSecXKeepOut; }
    const CSet& GetPriKeepOut() const override { return m_setPriXKeepOut; }
    const CSet& GetYKeepOut() const override { return m_setEmpty; }
    CRawData* GetAnalysisYData() const override { return m_bIncludeYRef ? m_pRawYData : nullptr; }

    const C3DModel* GetModel() const { return m_pModel.get(); }
    const std::string& GetModelFile() const { return m_sModelFile; }
    bool IsYRefIncluded() const { return m_bIncludeYRef; }
    void OnFind();
    void OnVariance();

protected:
    void OnInitPage(int32_t nKey) override;
    bool IsYIncluded() const override { return m_bIncludeYRef; }
    bool IsSetAllowed(const CSet& set, int32_t nKey) override;
    int CheckSetSelection(const CSet& set, CSet& keepOut, bool bHasEdit, int32_t nKey,
                          bool bEditing) override;
    void OnSetChanged(int32_t nKey) override;
    bool ValidateExtraEdit() override;
    bool ValidateNumPCs() override;
    void LoadContext() override;
    void SaveContext() override;

private:
    void OnIncludeYRef();
    void EnableModelControls();
    void RecountSets();
    /// The model of the file when it is a three-way PLS result that fits the sets; null otherwise.
    std::unique_ptr<C3DModel> LoadFitting(const std::string& sPath) const;
    bool Fits(const C3DModel& m) const;
    bool CheckOk();

    int32_t m_nNumPriXVars = 0;
    int32_t m_nNumSecXVars = 0;
    int32_t m_nNumYVars = 0;
    bool m_bIncludeYRef = false;
    std::string m_sModelName;
    std::string m_sModelFile;
    int32_t m_nNumPCs = -1;
    std::unique_ptr<C3DModel> m_pModel;
    C3DModel m_Model;
    CSet m_setEmpty;
    CSet m_setPriXKeepOut;
    CSet m_setSecXKeepOut;
};

/// Registers the three-way prediction sheet with Task > Predict.
void Register3DPredictionSheet();
