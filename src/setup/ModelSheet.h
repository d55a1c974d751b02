#pragma once
// What the set-up sheets that use stored models share (prediction and classification): finding
// and reading model files, the transformations a model re-applies to new data and the page of
// the variables they act on (page key 3), the checks of those variables and of the scatter-
// correction model files a model's log names, and the rewrite of a model file's log and
// selection after the user chose other transformations or re-pointed model files.

#include "results/Model.h"
#include "setup/AnaDlgs.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMatrix;
class CSelectTransDlg;

/// The page of the pretreatment variables of the model sheets.
inline constexpr int32_t PAGE_PRETREATVARS = 3;

/// Control ids of the model sheets.
enum EModelSheetControlId : int32_t {
    IDC_MODEL_NAME_LABEL = 1088,
    IDC_MODEL_NAME = 1089, ///< the same id as IDC_EXTRA_EDIT: checked through ValidateExtraEdit
    IDC_NUM_PCS_LABEL = 1091,
    IDC_FIND_MODEL = 1233,
    IDC_VARIANCE = 1237,
    IDC_PRETREAT = 1291,
    IDC_NUM_PRETREAT = 1296,
    IDC_NUM_PRETREAT_LABEL = 1297,
    IDC_NUM_PRETREAT_VARS = 1316,
    IDC_NUM_PRETREAT_VARS_LABEL = 1314,
    IDC_PICTURE = 1217,
    IDC_MODEL_KEEPOUT = 1272,
    IDC_SET_LABEL = 1017,
};

/// Registers the texts of the model sheets (once; the sheets do it themselves).
void RegisterModelSheetStrings();

/// The whole-vector transformations: with a missing value in their variables they cannot run.
bool IsFullSpectrumPretreatment(const std::string& sAction);

// --- model files -----------------------------------------------------------------------------

/// The calibration kinds a model file may hold, with their type codes and extensions.
struct SModelKind {
    const char* sKind; ///< "PLS1", "PLS2", "PCR", "PCA"
    const char* sExt;  ///< ".41D", ".42D", ".43D", ".11D"
    int32_t nFileTypeCode;
};
/// PLS1, PLS2, PCR (prediction's search order) and PCA.
const std::vector<SModelKind>& ModelKinds();

/// The descriptor of the model stored in a result file: only a regular file whose type code is
/// one of `acceptedCodes` (1011 and 1041 to 1043 when empty). The name becomes the path and
/// m_nModelSize the result's model size. False (nothing reported) when the file is missing,
/// foreign or unreadable; the reason's text in `psError` when given.
bool ReadModelFile(const std::string& sPath, CModel& model, const std::vector<int32_t>& acceptedCodes = {},
                   std::string* psError = nullptr);

/// The type code of a regular file, or 0 when it is none or cannot be read.
int32_t ModelFileTypeCode(const std::string& sPath);

/// The name a sheet shows for a model file: its base name without folder and extension.
std::string ModelDisplayName(const std::string& sPath);

/// Candidates for a model typed by name: one display line ("name|kind") and one path each.
struct SModelCandidates {
    std::vector<std::string> lines;
    std::vector<std::string> paths;
};

/// Tries the file sDir/sName+sExt: it exists, reads as a model and `fits` accepts it. A fitting
/// file is appended to `out` (line "sName|sKind"). Whether it fitted.
bool TryModelFile(const std::string& sName, const std::string& sDir, const std::string& sKind,
                  const std::string& sExt, const std::function<bool(const CModel&)>& fits,
                  SModelCandidates& out);

/// The folder a typed model name is looked up in before any model was loaded: the data root's
/// folder of the current user when the application core has one, else the process's current
/// folder.
std::string DefaultModelFolder();

// --- scatter-correction model files of a model's log -------------------------------------------

/// The model file an MSC or EMSC step of the log reads: its result file when the step is in
/// `resultFileSet` (event numbers from 1), else its existing-model file, else its result file.
std::string ScatterModelFileOf(const CDataEvent& event, int32_t nEventNo, const CSet& resultFileSet);

/// Whether `sPath` is a regular file of the scatter-correction result type of the event (MSC
/// 1050, EMSC 1051).
bool IsScatterModelFile(const std::string& sPath, bool bExtended);

/// The first selected MSC or EMSC step of the model whose model file is missing or not a
/// scatter-correction result of its kind; its path in `rsPath`. False when every one is usable.
bool FindMissingScatterModelFile(const CModel& model, const CSet& resultFileSet, std::string& rsPath);

/// The model's selection without the MSC and EMSC steps whose model files cannot be read (what a
/// run goes on with after the user agreed to go without them).
CSet UsableSelection(const CModel& model);

/// The first selected transformation of the model that is re-applicable, not a computed
/// variable, valid as it stands and of the whole-vector kind; its display name in `rsName`.
bool FindFullSpectrumPretreatment(const CModel& model, std::string& rsName);

// --- the choice of transformations ------------------------------------------------------------

/// What the transformation dialog gave on OK.
struct STransChoice {
    CSet selTrans;                  ///< event numbers (from 1) to re-apply
    int32_t nNumInputVars = 0;      ///< variables the pretreatment expects
    CSet relocated;                 ///< MSC/EMSC steps given a new model path
    CSet relocatedResult;           ///< of those, the ones re-pointed through their result file
    std::vector<std::string> paths; ///< the new paths, in event order
};

/// Fills the dialog for a model: duplicates of its log's events, its selection, automatic-
/// pretreatment mode, its number of input variables.
void FillSelectTransDlg(CSelectTransDlg& dlg, const CModel& model);
/// The same from a log, a selection and a number of input variables (a result's properties).
void FillSelectTransDlg(CSelectTransDlg& dlg, const CDataEventLog& log, const CSet& selTrans,
                        int32_t nNumInputVars);
/// The dialog's answer on OK.
STransChoice ReadSelectTransDlg(const CSelectTransDlg& dlg);

/// Gives the model's MSC and EMSC steps named in `c.relocated` the new paths, in event order:
/// the model's list of scatter-correction model paths is replaced by `c.paths`, and each step
/// takes the next path of it as its result file (steps in `c.relocatedResult`) or as its
/// existing-model file.
void ApplyScatterPaths(CModel& model, const STransChoice& c);
/// The same for the MSC and EMSC steps of a log alone.
void ApplyScatterPaths(CDataEventLog& log, const STransChoice& c);

/// Rewrites the model file's companions together (through a save group): its event log from the
/// model's log and, with `bSelection`, the items "sSelTrans" and "nNumInputVars" of its defaults'
/// section "FLUSHED_RESULT_DEFAULTS". A result viewer of this process that holds the companions
/// lets go of them for the save and takes them again afterwards, whatever happened; after a
/// save the viewers showing the model take the new log and selection. A file held by anything
/// else refuses the save. The model file must be a regular model file and its defaults
/// readable. Throws the file error (nothing changed) otherwise.
void RewriteModelFile(const std::string& sModelPath, const CModel& model, bool bSelection);

/// "Pretreat..." for one model: runs the transformation dialog (CSelectTransDlg's runner) over
/// the model; on OK takes the input-variable count and the new scatter-correction paths, rewrites
/// the model file, and, when the selection changed, takes it. A failed rewrite is reported with
/// "Unable to save selected transformations to file"; the model keeps the choice. True when the
/// dialog ended with OK; `rbSelChanged` says whether the selection changed.
bool ChooseModelTransformations(CModel& model, const std::string& sModelPath, bool& rbSelChanged);

// --- the sheet base ----------------------------------------------------------------------------

class CModelSheet : public CAnaDlgs {
public:
    CModelSheet(CRawData* pRawData, std::string sCaption, bool bRecalculate, int32_t nSelectPage);
    ~CModelSheet() override;

    bool IsRecalculate() const { return m_bRecalculate; }

    /// "&Variance..." and "&Pretreat..." of the sheet's own part, after the pending check passed.
    void OnCommand(int32_t nPage, int32_t nId, int32_t nNotify) override;
    virtual void OnVariance() {}
    virtual void OnPretreat() {}

    /// A copy of the table's whole data matrix.
    void GetFullDataMatrix(CMatrix& rMatrix) const;
    /// Whether a used sample (sample set less kept-out samples) misses a value of one of the
    /// variables.
    bool PretreatVarsHaveMissing(const CSet& pretreatVars) const;
    /// Enables or disables the set controls of page 3.
    void EnablePretreatVarPage(bool bEnable);
    /// Fills page 3's combo with the table's variable sets (bInit: chooses the "Selected
    /// Variables" set, the default X set, the remembered one, else the first).
    void FillPretreatVarSetCombo(bool bInit);
    /// The pretreatment variables chosen on page 3.
    const CSet& GetPretreatVarSet() const { return m_YRefSet; }

    /// The folder a typed model name is looked up in: the folder of the model last loaded, else
    /// DefaultModelFolder().
    const std::string& GetModelFolder() const { return m_sModelFolder; }
    void SetModelFolder(const std::string& s) { m_sModelFolder = s; }

protected:
    void OnInitPage(int32_t nKey) override;

    bool m_bRecalculate;
    std::string m_sModelFolder;
};
