#pragma once
// The classification set-up sheet without windows: the samples to classify and
// one or more stored class models (PCA, PCR, PLS1 or PLS2 result files) that
// fit the X-variable set, kept in two lists (models that were not centred,
// centred models) of which the "Centered Models" box shows one; the components
// each model uses, the transformations of the models re-applied to the
// pretreatment variables (page 3). OK checks that the models agree and leaves a
// filled classification calculator for the manager.

#include "results/Model.h"
#include "setup/GraphicsSupport.h"
#include "setup/ModelSheet.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CVarInteractions;

/// Control ids of the classification sheet's own part.
enum EClassControlId : int32_t {
    IDC_CLASS_MODEL_LABEL = 1089,
    IDC_CLASS_MODEL_LIST = 1090,
    IDC_ADD_MODEL = 1234,
    IDC_REMOVE_MODEL = 1236,
    IDC_CENTERED_MODELS = 1263,
    IDC_CLASS_INPUT_VARS = 1317,
};

/// Settings section of the classification sheet in the run-time and user
/// contexts.
inline constexpr const char* DIR_DIALOG_CLASSIFICATION = "DIALOG\\CLASSIFICATION";

struct SModelPrefs;

/// The dialogs the classification sheet opens; the window layer installs them.
struct SClassDialogs {
    /// "Add Model...": the title, the folder to start in and what the models must fit (counts,
    /// centring); IDOK with the chosen files' paths.
    std::function<int(const std::string& sTitle, const std::string& sFolder, const SModelPrefs& prefs,
                      std::vector<std::string>& paths)>
        addModels;
};

class CClassDlg : public CModelSheet {
public:
    static void SetDialogs(SClassDialogs d);
    static const SClassDialogs& Dialogs();

    /// One list of models: parallel arrays in the order the models were added.
    struct SModelList {
        std::vector<std::string> names;   ///< base name without folder and extension
        std::vector<std::string> paths;   ///< full path
        std::vector<std::string> methods; ///< "PCA", "PLS1", "PLS2", "PCR"
        std::vector<CModel> models;       ///< the sheet's own copies
    };

    CClassDlg(CRawData* pRawData, bool bRecalculate, int32_t nVariant, int32_t nSelectPage);
    ~CClassDlg() override;

    /// Recalculation only, before DoModal: the result's models.
    void SetModel(const std::vector<CModel>& models);
    /// Puts a model (its name holds its file path) into the list in use when it
    /// fits; false when it does not (nothing is told).
    bool AddModel(CModel& model);
    /// The interaction selection of model i's X set when it has terms (null
    /// otherwise).
    std::unique_ptr<CVarInteractions> GetVarInteractionsForModel(int32_t nModel);

    // --- CSheetModel / CAnaDlgs ---
    bool OnInitDialog() override;
    void OnCommand(int32_t nPage, int32_t nId, int32_t nNotify) override;
    void OnOK() override;
    CSet GetKeptOutXSet() const override { return m_KeepOutXVarSet; }
    CSet GetKeptOutYSet() const override { return CSet(); }

    /// 1 the calculator may be made, 0 not (the user was told).
    int CheckAll();
    bool CheckModelPretreatments();
    bool CheckModelIntSquEffects();
    /// Appends duplicates of the model's selected transformations to the log.
    static void GetSelectedTransformations(const CModel& model, CDataEventLog& log);

    void OnAddModel();
    void OnRemoveModel();
    void OnCenteredModels();
    void OnVariance() override;
    void OnPretreat() override;
    void OnSelChangeModelList();

    // --- state ---
    /// nList -1: the list in use.
    SModelList& GetList(int32_t nList = -1);
    const SModelList& GetList(int32_t nList = -1) const;
    bool IsCenteredModels() const { return m_bCenteredModels; }
    int32_t GetNumXVars() const { return m_nNumXVars; }
    bool ModelHasIntSquEffects() const { return m_bModelHasIntSquEffects; }
    /// The list line of model i: "%s|%s|%i|%i|%i|%i".
    std::string ModelLine(int32_t i) const;
    /// The selected model (-1: none).
    int32_t GetSelectedModel() const;
    /// The thumbnail of the selected model's file.
    void DrawPicture(IThumbSurface& s, const SThumbRect& rect);

protected:
    void OnInitPage(int32_t nKey) override;
    bool IsSetAllowed(const CSet& set, int32_t nKey) override;
    int ValidateKeepOut(const CSet& set, CSet& keptOut, int32_t nKey, bool bEditing) override;
    void OnSetChanged(int32_t nKey) override;
    bool ValidateNumPCs() override;

private:
    void RefillListBox(int32_t nSelect);
    void RefreshLine(int32_t i);
    /// m_KeepOutXVarSet follows the first model of the list in use; 1272 shows
    /// it.
    void UpdateModelKeepOut();
    bool SelectedTransformationsOfFirst() const;

    int32_t m_nNumXVars = 0;
    bool m_bCenteredModels = true;
    SModelList m_Lists[2];
    std::vector<CModel> m_RecalcModels;
    bool m_bModelHasIntSquEffects = false;
    CSet m_KeepOutXVarSet;
    /// The kept-out interval text last shown in 1272.
    std::string m_sShownKeepOut;
    CGraphicsSupport m_Picture;
};

/// Task > Classify builds this sheet (registered with the editor).
void RegisterClassifySheet();
