#pragma once
// When the editor's task commands and its category and mixture variable commands are available:
// pure functions of a small state read from the document at the moment a menu needs it. They never
// change anything.

#include <cstdint>
#include <string>

class CStdEditorDoc;

/// Command ids of the editor's task commands.
enum EEditorTaskCommand : int32_t {
    ID_MODIFY_UNDO = 39035,
    ID_MODIFY_REDO = 39022,
    ID_MODIFY_TRANSFORM_SMOOTHING_MOVINGAVERAGE = 39031,
    ID_MODIFY_TRANSFORM_SMOOTHING_SGOLAY = 39032,
    ID_MODIFY_TRANSFORM_SMOOTHING_MEDIANFILTER = 39113,
    ID_MODIFY_TRANSFORM_SMOOTHING_GAUSSIANFILTER = 39114,
    ID_MODIFY_TRANSFORM_NORMALIZE = 39028,
    ID_MODIFY_TRANSFORM_SPECTROSCOPIC = 39033,
    ID_MODIFY_TRANSFORM_MSC = 39029,
    ID_MODIFY_TRANSFORM_NOISE = 39027,
    ID_MODIFY_TRANSFORM_DERIVATION_NORRIS = 39025,
    ID_MODIFY_TRANSFORM_DERIVATION_NORRISGAP = 39108,
    ID_MODIFY_TRANSFORM_DERIVATION_GAPSEGMENT = 39109,
    ID_MODIFY_TRANSFORM_DERIVATION_SGOLAY = 39026,
    ID_MODIFY_TRANSFORM_BASELINE = 39071,
    ID_MODIFY_TRANSFORM_SNV = 39104,
    ID_MODIFY_TRANSFORM_CENTERSCALE = 2000,
    ID_MODIFY_COMPUTE_GENERAL = 39088,
    ID_EDIT_FILL_MISSING = 39111,
    ID_TASK_CLUSTERING = 39116,
    ID_TASK_PCA = 39044,
    ID_TASK_REGRESSION = 39046,
    ID_TASK_PREDICT = 39045,
    ID_TASK_CLASSIFY = 39043,
    ID_TASK_STATISTICS = 39048,
    ID_TASK_MCR = 39105,
    ID_TASK_RESPONSESURFACE = 39047,
    ID_TASK_ANALYSISOFEFFECTS = 39042,
    ID_MODIFY_TRANSFORM_REDUCE = 39030,
    ID_MODIFY_TRANSFORM_TRANSPOSE = 39034,
    ID_MODIFY_SORTSAMPLES = 39024,
    ID_MODIFY_SORTSAMPLESBYSETS = 39086,
    ID_MODIFY_SORTVARIABLESBYSETS = 39087,
    ID_MODIFY_SHIFTVARIABLES = 39023,
    ID_MODIFY_TRANSFORM_USERDEFINED = 39076,
    ID_MODIFY_TRANSFORM_USERDEFINED_ANALYSIS = 39083,
    ID_MODIFY_REVERSESAMPLEORDER = 39084,
    ID_MODIFY_REVERSEVARIABLEORDER = 39085,
    ID_MODIFY_SWAP3DLAYOUT = 39077,
    ID_MODIFY_SWAP_PRIVAR_SAM = 39096,
    ID_MODIFY_SWAP_SECVAR_SAM = 39097,
    ID_MODIFY_SWAP_PRIVAR_SECVAR = 39098,
    ID_MODIFY_SWAP_PRISAM_SECSAM = 39099,
    ID_MODIFY_SWAP_PRISAM_VAR = 39100,
    ID_MODIFY_SWAP_SECSAM_VAR = 39101,
    ID_MODIFY_TOGGLE3DLAYOUTS = 39102,
    ID_FILE_DUPLICATE_ASNONDESIGN = 39015,
    ID_FILE_DUPLICATE_AS2D = 39082,
    ID_FILE_DUPLICATE_AS3D = 39107,
    ID_FILE_CONVERTVECTORTODATATABLE = 39079,
};

/// What the rules look at.
struct SEditorCmdState {
    bool bView = false;           ///< the document has a current view
    bool bUnlocked = true;        ///< not locked by File > Lock
    bool bBorrowed = false;       ///< the document shows borrowed data
    int32_t nFileTypeCode = 1000; ///< the table's file type code
    bool bThreeWay = false;
    bool bOV2 = false;          ///< three-way without secondary samples
    bool bO2V = false;          ///< three-way without secondary variables
    uint32_t nAllowed = 0xFFFF; ///< the grid's allowed-modification mask
    int32_t nNumDone = 0;       ///< performed tasks
    int32_t nNumTasks = 0;      ///< kept tasks
    bool bUndoChangesDims = false;
    bool bRedoChangesDims = false;
    std::string sUndoName;
    std::string sRedoName;
    bool bClusteringAvailable = false;      ///< the K-means sheet is there
    bool bMscAvailable = false;             ///< the MSC/EMSC command is there
    bool bPcaAvailable = false;             ///< the PCA sheet is there
    bool bRegressionAvailable = false;      ///< the two-way regression sheet is there
    bool bPredictAvailable = false;         ///< the two-way prediction sheet is there
    bool bClassifyAvailable = false;        ///< the classification sheet is there
    bool bStatisticsAvailable = false;      ///< the statistics sheet is there
    bool bMcrAvailable = false;             ///< the curve-resolution sheet is there
    bool bResponseSurfaceAvailable = false; ///< the response-surface sheet is there
    bool bEffectsAvailable = false;         ///< the analysis-of-effects sheet is there
};

/// The state of a document now.
SEditorCmdState EditorCmdState(const CStdEditorDoc& doc);

/// Whether a command of the list above is enabled (other ids: false).
bool IsEditorTaskCommandEnabled(int32_t nId, const SEditorCmdState& s);
/// The menu text of Undo or Redo: "&Undo " + name (+ "\tCtrl+Z" unless the data are borrowed).
std::string UndoMenuText(const SEditorCmdState& s);
std::string RedoMenuText(const SEditorCmdState& s);
/// Whether an id is one of the commands above.
bool IsEditorTaskCommand(int32_t nId);

// ---- category and mixture variable commands ------------------------------------------------------

/// Command ids.
enum ECatMixCommand : int32_t {
    ID_EDIT_INSERT_CATVAR = 39007,
    ID_EDIT_APPEND_CATVAR = 39001,
    ID_EDIT_INSERT_MIXVAR = 39072,
    ID_EDIT_APPEND_MIXVAR = 39073,
    ID_EDIT_CONVERTTOCATVAR = 39080,
    ID_EDIT_SPLITCATVAR = 39013,
    ID_EDIT_CORRECTMIXCOMP = 39074,
    ID_EDIT_CONVERTTOMIXVARS = 39075,
};

/// The most columns a table may have.
inline constexpr int32_t kMaxEditorCols = 999999;

/// What their rules look at.
struct SCatMixCmdState {
    bool bView = false;
    bool bUnlocked = true;
    bool bDesign = false;
    bool bThreeWay = false;
    bool bO2V = false;
    uint32_t nAllowed = 0;
    int32_t nNumCols = 0;
    int32_t nSelCols = 0;
    /// Convert to Category Variable's scan of the selected columns.
    bool bConvertScan = false;
    /// The one selected column holds a category variable.
    bool bSelectedIsCategory = false;
    /// The screen selection is not empty and holds mixture variables only.
    bool bSelectionIsMixture = false;
};
SCatMixCmdState CatMixCmdState(CStdEditorDoc& doc);
/// Whether an id is one of ECatMixCommand.
bool IsCatMixCommand(int32_t nId);
/// Whether one of ECatMixCommand is enabled (other ids: false).
bool IsCatMixCommandEnabled(int32_t nId, const SCatMixCmdState& s);
