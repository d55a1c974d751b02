#pragma once
// The editor document of one data table (two-way, three-way or designed): it owns the table and
// the grid data over its matrix, creates new tables, opens a native data file with its companion
// files and stored editor state, keeps the data file and its notes, log and defaults companions
// locked against other instances while it shows them, saves without risk and asks before it
// closes with unsaved changes.

#include "base/FileLock.h"
#include "editing/EditorDoc.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDataEvent;
class CEditorTaskManager;
class CEditorTask;
class CSet;
class CName;
class COleDataObject;
class CVarProps;
class CGridRenderer;
class CEditorImpInterface;
struct CSize;
struct STransCommand;

/// What the K-means sheet hands back after OK: the variables and samples used (kept-out ones
/// removed), the number of clusters, the result form (1 category variable, 2 continuous variable,
/// 3 indicator variables, 4 both of the last two), the distance type, one cluster value per
/// sample used and the sum of distances.
struct SClusterOutcome {
    CSet vars;
    CSet sams;
    int32_t nClusters = 0;
    int32_t nForm = 1;
    int32_t nDistance = 0;
    std::vector<float> values;
    float fSumOfDistances = 0.0f;
};
class CStdEditorDoc;
/// Runs the K-means sheet for a document; true after OK with the outcome filled.
using ClusterSheetRunner = std::function<bool(CStdEditorDoc&, SClusterOutcome& outcome)>;
/// The notice shown when an opened table holds missing values: answers OK (true) with the choice
/// (0 nothing, 1 the Fill Missing dialog, 2 set up automatic filling); bDontShow comes in as the
/// stored switch and goes out as the user left it.
using FillMissInfoAsker = std::function<bool(bool& bDontShow, int32_t& nChoice)>;
/// The set-up of automatic filling: true after OK, with the "Automatically fill in Missing Data"
/// choice in bAutoFill.
using AutoFillSetupAsker = std::function<bool(bool& bAutoFill)>;

/// The small dialogs of the insert, append and delete commands and the questions around them,
/// answered with plain values. Without an asker the dialogs answer Cancel, except the smart
/// question, which becomes a Yes/No box without the check box.
struct SStructAskers {
    /// A Yes/No question with the check box "&In the future, do not show this message".
    std::function<int(const std::string& sText, bool& bDontShow)> smartYesNo;
    /// Opens the set editor on the document's user-defined sample sets.
    std::function<void(CStdEditorDoc&)> samSetEditor;
    /// The data on the clipboard now, or null.
    std::function<std::unique_ptr<COleDataObject>()> clipboard;
};
SStructAskers& StructAskers();

/// Directory of the stored editor state in the table's data defaults.
inline constexpr const char* DIR_E_FLUSHED_EDITOR_DEFAULTS = "FLUSHED_EDITOR_DEFAULTS";

/// The format number of the older table format a Save As may choose.
inline constexpr int32_t OLDER_TABLE_FORMAT = 13;

/// What a Save As asks the user: the proposed name and folder, the table and its lock state; the
/// chooser answers the format in `nSaveFormat`.
struct SSaveAsRequest {
    std::string sName;
    std::string sFolder;
    const CRawData* pTable = nullptr;
    bool bIsUnlocked = true;
    int32_t nSaveFormat = -1; ///< 0: the older table format was chosen; -1: the current one
};
/// Answers a Save As with the chosen path (false: cancelled).
using SaveAsChooser = std::function<bool(SSaveAsRequest&, std::string& sPath)>;

class CStdEditorDoc : public CEditorDoc {
public:
    CStdEditorDoc();
    ~CStdEditorDoc() override;

    /// The chooser every Save As asks (the file dialog; tests set their own). Without one a Save
    /// As is cancelled. Returns the one it replaces.
    static SaveAsChooser SetSaveAsChooser(SaveAsChooser chooser);

    // --- new tables ---
    /// A new two-way table of missing (bFillMissing) or zero cells, every name "*".
    void CreateGridData(int32_t nNumCols, int32_t nNumRows, bool bFillMissing);
    /// A new three-way table: P primary and S secondary variables, N primary and T secondary
    /// samples (S or T is 0). Unfolded names are "*-*".
    void Create3DGridData(int32_t nNumPriVars, int32_t nNumSecVars, int32_t nNumPriSams, int32_t nNumSecSams,
                          bool bFillMissing);
    /// A new three-way table shaped from the rows and columns of a source table. Its names come
    /// from the source (unfolded names must hold a '-', otherwise all become "*-*" after a
    /// message); with bCopyData the selected block fills the top-left corner, every other cell
    /// is missing.
    void Create3DGridData(CRawData* pSource, const CSet* pSamSet, const CSet* pVarSet, int32_t nNumPriVars,
                          int32_t nNumSecVars, int32_t nNumPriSams, int32_t nNumSecSams, bool bCopyData);
    /// Takes the table over.
    void CreateGridData(std::unique_ptr<CRawData> pRawData);

    // --- CCoreDoc ---
    /// Takes over a table handed to the document (its object) when it has none yet; marks every
    /// kind modified.
    bool OnNewDocument() override;
    bool OnOpenDocument(const std::string& sPath) override;
    /// The close question; false keeps the table open. Changes the close keeps silently are saved
    /// without a question, and a silent save that fails (told in its one box) refuses the close.
    bool SaveModified() override;
    /// Before a close that cannot be refused (the end of the session): changes the close would
    /// keep silently are saved so; any other change (a table never saved, changes the close
    /// question asks about) is saved whole, without a question or a file dialog, under a free name
    /// taken exclusively (TakeFreeFileName) of the name and folder Save As proposes, so the table's
    /// own file is never written over without the user's word. A table opened read-only is kept
    /// only with changes the close would ask about, and then where a new table's Save As proposes,
    /// never in the folder of its file; the log of its analyses alone is not kept, and said so.
    /// A document that could not be kept stays modified. Afterwards SaveModified asks nothing.
    /// With `sFolder` the new file goes there (never the folder of a read-only table's file).
    SKeptWork KeepForForcedClose(const std::string& sFolder) override;
    /// Modified, unless closing would keep every change without asking.
    bool ShowsModified() const override;
    /// Releases the files, then the base's preparation.
    void PrepareClose() override;

    // --- saving ---
    /// Writes the table with its companions to the path; false after telling the user.
    bool OnSaveDocument(const std::string& sPath);
    void OnFileSave();
    /// Save As; true when the table was saved.
    virtual bool OnFileSaveas();
    /// File > Duplicate: a new table from this one in a new document (this one stays as it was).
    virtual void OnFileDuplicateAsnondesign();
    virtual void OnFileDuplicateAs2D();
    /// The request's layout and counts; the new table takes the chosen samples and variables.
    virtual void OnFileDuplicateAs3D();
    /// Modify > Transform > MSC/EMSC: runs what the set-up library registered for the command id
    /// (nothing while none is registered).
    virtual void OnModifyTransformMSC();
    /// File > Convert Vector to Data Table.
    void OnFileConvertvectortodatatable();
    /// Writes only the companion files whose parts changed; false after a failure (told, and the
    /// document still modified).
    bool SilentSave();
    /// Whether the changes recorded in `mods` are kept without asking when the table closes.
    bool SavesSilently(uint32_t mods) const;
    /// The least format number the table's history needs: 16, 18, 19 or 20.
    int32_t GetMinFormatNumber() const;

    // --- stored editor state ---
    void FlushEditorDefaults();
    void UnFlushEditorDefaults();

    // --- history ---
    /// Appends the event to the table's log and records the log kind. Checks
    /// "CEditorDoc::AddLogEntry-1" (a table) and "-2" (an event).
    CDataEvent* AddLogEntry(std::unique_ptr<CDataEvent> pEvent);
    void RemoveLogEntry(const CDataEvent* pEvent);

    // --- the document's answers ---
    std::string GetIdentityText() const override;
    CRawData* GetRawData() const override { return m_pRawData; }
    CRawData* GetAllRawData() override { return m_pRawData; }
    CInstrumentInfo& GetInstrumentInfo() override;
    CSetList& GetSamSets() override;
    CSetList& GetVarSets() override;
    int32_t GetDefSamSet() const override;
    int32_t GetDefXVarSet() const override;
    int32_t GetDefYVarSet() const override;
    void SetDefSamSet(int32_t n) override;
    void SetDefXVarSet(int32_t n) override;
    void SetDefYVarSet(int32_t n) override;
    bool Is3DDataSet() const override;

    bool IsUndoAllowed() const { return m_bUndoAllowed; }
    void SetUndoAllowed(bool b);
    /// The undoable flag: FALSE also empties the undo history.
    void SetUndoable(bool b) { SetUndoAllowed(b); }

    // --- tasks and undo ---
    CEditorTaskManager* GetTaskManager() const { return m_pTaskManager.get(); }
    void DeleteUndoHistory() override;
    /// Whether the document only shows data it borrows (no keys in the Undo/Redo texts).
    virtual bool IsBorrowedDataDoc() const { return false; }
    /// The grid follows the table's shape; every view rebuilds its layout.
    void RecalcLayoutInAllViews();
    /// The selection the user has now goes into the vectors' selected flags, where a re-layout
    /// after a change of the table takes it from: else it brings back a selection stored there
    /// earlier (by a save, an open or an insert). Called before every task, Undo and Redo.
    void KeepSelectionWithVectors();
    /// Submits a task and reports a failure with the action phrase; true when it was performed.
    bool SubmitTask(std::unique_ptr<CEditorTask> pTask, const char* sAction);
    void OnModifyUndo();
    void OnModifyRedo();

    // --- Modify > Transform ---
    void OnModifyTransformSmoothingMovingaverage();
    void OnModifyTransformSmoothingSgolay();
    void OnModifyTransformSmoothingMedianFilter();
    void OnModifyTransformSmoothingGaussianFilter();
    void OnModifyTransformNormalize();
    void OnModifyTransformSpectroscopic();
    void OnModifyTransformNoise();
    void OnModifyTransformDerivationNorris();
    void OnModifyTransformDerivationNorrisGap();
    void OnModifyTransformDerivationGapSegment();
    void OnModifyTransformDerivationSgolay();
    void OnModifyTransformBaseline();
    void OnModifyTransformCenterScale();
    void OnModifyTransformSNV();
    // --- Modify: reduce, transpose and the reorganising commands ---
    void OnModifyTransformReduce();
    void OnModifyTransformTranspose();
    void OnModifySortsamples();
    void OnModifySortsamplesbysets();
    void OnModifySortvariablesbysets();
    void OnModifyShiftvariables();
    /// Modify > Transform > User-defined...: a registered component on a scope, as one task.
    void OnModifyTransformUserdefined();
    /// Task > User-defined Analysis...: a registered three-way analysis on this table and a y table.
    void OnModifyTransformUserdefinedAnalysis();
    void OnModifyReversesampleorder();
    void OnModifyReversevariableorder();
    void OnModifySwap3dlayout();
    /// One of the six Swap Samples & Variables commands (39096 to 39101).
    void OnModifySwapSamsVars(int32_t nCommandId);
    void OnModifyToggle3dlayouts();
    /// The three-way arrangement last reached: 0 none yet, 1 or 5 a layout, else a swap option.
    int32_t GetToggleLayout() const { return m_nToggleLayout; }
    void SetToggleLayout(int32_t n) { m_nToggleLayout = n; }
    bool IsToggleSwapped() const { return m_bToggleSwapped; }

    /// Runs the command of an id of EEditorTaskCommand; false for other ids.
    bool OnEditorTaskCommand(int32_t nId);

    // --- missing values and clustering ---
    /// Edit > Fill Missing with its dialog.
    void OnEditFillMissing();
    /// Whether the selected columns (all without a selection) hold a missing value.
    bool HasMissingValues();
    /// Fills every missing value with the user's default method, as one task.
    void FillMissingData();
    /// Task > Clustering: the K-means sheet, then its outcome as one task.
    void DoClusterAnalysis();
    static void SetClusterSheet(ClusterSheetRunner runner);
    static const ClusterSheetRunner* GetClusterSheet();
    /// Task > PCA and Task > Regression: run what the set-up library registered for the command
    /// id (nothing while none is registered). Subclasses may replace them.
    virtual void OnTaskPca();
    virtual void OnTaskRegression();
    virtual void OnTaskPredict();
    using AnalysisTaskRunner = std::function<void(CStdEditorDoc&)>;
    static void SetAnalysisTask(int32_t nId, AnalysisTaskRunner runner);
    /// Null when none is registered for the id.
    static const AnalysisTaskRunner* GetAnalysisTask(int32_t nId);
    /// Installs the handler; returns the one it replaces.
    static FillMissInfoAsker SetFillMissInfoAsker(FillMissInfoAsker asker);
    /// Installs the handler; returns the one it replaces.
    static AutoFillSetupAsker SetAutoFillSetupAsker(AutoFillSetupAsker asker);
    /// The check after a table was opened: the lock message, automatic filling or the notice.
    void CheckMissingValuesOnOpen();
    int32_t GetCompareMode() const { return m_nCompareMode; }
    void SetCompareMode(int32_t n) { m_nCompareMode = n; }
    int32_t GetSamNamePixWidth() const { return m_nSamNamePixWidth; }

    // --- structural edits: delete, insert, append (one undoable task each) ---
    void DeleteSamples(const CSet& ArSelectedSams);
    void DeleteVariables(const CSet& ArSelectedVars);
    void DeletePriSamples(const CSet& ArSelectedPriSams);
    void DeleteSecSamples(const CSet& ArSelectedSecSams);
    void DeletePriVariables(const CSet& ArSelectedPriVars);
    void DeleteSecVariables(const CSet& ArSelectedSecVars);
    /// Whether a sample may be inserted above screen row AnBelowRowNo (a refusal is shown).
    bool CanInsertSample(int32_t AnBelowRowNo);
    /// Whether a variable may be inserted left of screen column AnRightColNo.
    bool CanInsertVariable(int32_t AnRightColNo);
    void InsertSample(int32_t AnBelowRowNo);
    void InsertPriSample(int32_t AnBelowRowNo);
    void InsertSecSample(int32_t AnBelowRowNo);
    /// Takes over the properties and the name (either may be null).
    void InsertVariable(int32_t AnRightColNo, std::unique_ptr<CVarProps> ApVarProps,
                        std::unique_ptr<CName> ApName, bool AbMakeLevelSets);
    void InsertVariables(int32_t AnNumVars, int32_t AnRightColNo, std::unique_ptr<CVarProps> ApVarProps,
                         std::unique_ptr<CName> ApName, bool AbMakeLevelSets);
    void InsertPriVariable(int32_t AnRightColNo);
    void InsertSecVariable(int32_t AnRightColNo);
    void ExpandHeight(int32_t AnNumSams);
    void AppendPriSamples(int32_t AnNumPriSams);
    void AppendSecSamples(int32_t AnNumSecSams);
    /// Copies the properties and the name (either may be null).
    void ExpandWidth(int32_t AnNumVars, const CVarProps* ApVarProps, const CName* ApName,
                     bool AbMakeLevelSets);
    void AppendPriVariables(int32_t AnNumPriVars);
    void AppendSecVariables(int32_t AnNumSecVars);

    // --- Edit > Insert, Append, Delete ---
    void OnEditInsertSample();
    void OnEditInsertVariable();
    void OnEditAppendSamples();
    void OnEditAppendVariables();
    void OnEditDelete();

    // --- import into the document ---
    /// Whether the document can take imported data at the cursor or at the first cell.
    bool CanImport(bool* pbAtCursor, bool* pbAtOrigin);
    /// A new target over this document (the caller owns it); pStart: column and row from 0.
    std::unique_ptr<CEditorImpInterface> CreateImpInterface(int32_t nImportMode, const CSize* pStart);
    /// Makes room for a pasted or dropped block: rnOrientation in (0 none, 1 variables, 2 samples)
    /// and out (0 nothing inserted, 1 columns, 2 rows inserted); false when cancelled or refused,
    /// the table and its modified state untouched.
    bool PrepareImportTarget(int32_t& rnOrientation, int32_t nMode, const CSize& start, const CSize& count,
                             bool& rbInsert);
    void UndoPrepareImportTarget(int32_t nOrientation, const CSize& start, const CSize& count, bool bInsert);
    /// Whether a paste can be offered for the clipboard's present data.
    bool CanPasteFromClipboard();
    /// Imports a file of the Import menu's command into this table (or hands the command to the
    /// application for a new table).
    void DoFileImport(int32_t nCommandId);

    /// The renderer of the current view, or one over the grid data in standard order kept by the
    /// document while it has no view.
    CGridRenderer* GetCoreRenderer();

    // --- file locks ---
    const CFileLock& GetDataFileLock() const { return m_DataFileLock; }
    const CFileLock& GetNotesFileLock() const { return m_NotesFileLock; }
    const CFileLock& GetLogFileLock() const { return m_LogFileLock; }
    const CFileLock& GetDefaultsFileLock() const { return m_DefaultsFileLock; }

    /// The file of that exact name, or else one in its folder whose name differs only in letter
    /// case; "" when there is none.
    static std::string FindCompanionFile(const std::string& sExactName);

protected:
    /// A new, initialised table object for a file type code; null for codes the editor does not
    /// open.
    virtual std::unique_ptr<CRawData> NewTable(int32_t nFileTypeCode);
    CSetList& SamSetList() override;
    CSetList& VarSetList() override;

private:
    /// Save As with the path `choose` gives for the request.
    bool SaveAsChosen(const SaveAsChooser& choose);
    void SetTable(std::unique_ptr<CRawData> pTable);
    /// Takes a newly created table as the document's own, with the creator's stamp, and builds its
    /// grid from mi; the whole document is then modified.
    void InstallNewTable(std::unique_ptr<CRawData> pTable, std::unique_ptr<CMatrixInfo> pMI);
    void BuildGridData(std::unique_ptr<CMatrixInfo> pMI);
    void StampCreator();
    bool DoOpen(const std::string& sPath);
    /// Points each lock at its file (companions found ignoring letter case) and takes it; the
    /// kinds of missing companions are added to rKinds.
    void LockFiles(const std::string& sPath, uint32_t* pKinds);
    void UnlockCompanions();
    void UnlockAll();
    static void Relock(CFileLock& lock, const std::string& sFile);

    /// Runs a transformation dialog and submits the task it leads to (the common command body).
    void RunTransformCommand(STransCommand& cmd);
    /// The names of the grid's columns in order.
    std::vector<std::string> ColumnNames() const;
    void SortBySets(bool bSamples);
    void Reverse(bool bSamples);
    /// Swap 3-D Layout (option 0) or one Swap Samples & Variables; true when the task ran.
    bool RunSwapTask(int32_t nSwapOption);

    CRawData* m_pRawData = nullptr;
    std::unique_ptr<CEditorTaskManager> m_pTaskManager;
    CFileLock m_DataFileLock;
    CFileLock m_NotesFileLock;
    CFileLock m_LogFileLock;
    CFileLock m_DefaultsFileLock;
    int32_t m_nSamNamePixWidth = 75;
    bool m_bUndoAllowed = true;
    int32_t m_nCompareMode = 0;
    int32_t m_nToggleLayout = 0;
    bool m_bToggleSwapped = false;
    /// The end of the session has taken what could be kept: the close asks nothing.
    bool m_bKeptForForcedClose = false;
    uint64_t m_nIdentity;
    std::unique_ptr<CGridRenderer> m_pOwnRenderer;
    int32_t m_nOwnRendererCols = 0;
    int32_t m_nOwnRendererRows = 0;
};
