#pragma once
// The editor commands that change cell values in place (Cut, Fill, Compute General) and the
// properties and number layout of the selected vectors, with their availability. Dialogs are
// reached through runners that take and give plain values; without a runner a dialog answers
// Cancel.

#include "matrix/SamProps.h"
#include "matrix/VarProps.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CEditorDoc;
class CGridRenderer;
class CSet;
class CStdEditorDoc;

// ---- Fill ----------------------------------------------------------------------------------------

/// "Fill" (editdlgs/EditValueDlgs.h's CFillDlg) over the selected columns or rows: a value, the
/// missing value or a level of the leading levelled column, as one undoable step.
void OnEditFill(CStdEditorDoc& doc);

// ---- Cut -----------------------------------------------------------------------------------------

/// Copy (the clipboard command) then Delete on the same selection; nothing is deleted unless the
/// copy succeeded. A copy reports its own failures.
using CopyCommand = std::function<bool(CEditorDoc&)>;
void OnEditCut(CStdEditorDoc& doc, const CopyCommand& copy);

// ---- Compute General -----------------------------------------------------------------------------

/// "Compute": the dialog over the document (the chosen sets, the expression checked by the
/// engine), then the compute task.
void OnModifyCompute(CStdEditorDoc& doc);

// ---- Properties and Layout -----------------------------------------------------------------------

/// "Variable Properties": a copy of the record and the name; on OK the edited ones.
struct SVarPropsRequest {
    CVarProps props;
    std::string sName;
    std::string sCaption;
    bool bNameEditable = false;
    bool bLevelsEditable = false;
    bool bCheckLevels = false;
    bool bDesigned = false;
    /// For each level, the index it had when the dialog opened (-1: added); the opener moves the
    /// cells along it (a cell of a deleted level becomes missing).
    std::vector<int32_t> levelOrigins;
};
/// The variable properties form over a request's copy: the texts it shows, the two-column level
/// list ("%8ld|%s"), and Add, Delete and the editing of one level's value.
class CVarPropsForm {
public:
    explicit CVarPropsForm(SVarPropsRequest& q);
    /// The variable type ("Designed", "Response", ...) in a designed table, else "Non-design".
    std::string DesignTypeText() const;
    /// "Category", "Continuous", "Mixture", else the number.
    std::string DataTypeText() const;
    /// Level kind 3 (real values) has no levels.
    bool LevelsAllowed() const { return m_q.props.GetVarLevelType() != 3; }
    bool ListEnabled() const { return m_q.bLevelsEditable && LevelsAllowed(); }
    bool CanAdd() const;
    bool CanDelete(int32_t nSel) const;
    /// Characters the value edit takes: 15 for a category variable, else 29.
    int32_t ValueLimit() const { return m_q.props.IsCategoryVar() ? 15 : 29; }
    /// A level's value with the decimals for a continuous or mixture variable, else its text.
    std::string LevelString(int32_t nIdx, int32_t nDecimals) const;
    std::vector<std::string> LevelEntries() const;
    /// Appends "<New Level n>" or, for a continuous variable, the value n; the new level's index.
    int32_t AddLevel();
    /// Removes a level; the index to select afterwards (-1 when the list is empty).
    int32_t DeleteLevel(int32_t nIdx);
    /// Stores a typed value; -1 when taken, else the position of the character not understood
    /// (a continuous value that is no number; nothing changes).
    int32_t SetLevelValue(int32_t nIdx, const std::string& sText);
    /// The message that keeps the form open on OK, or "".
    std::string OkRefusal() const;

private:
    SVarPropsRequest& m_q;
};
/// "Sample Properties".
struct SSamPropsRequest {
    CSamProps props;
    std::string sName;
    std::string sCaption;
    bool bNameEditable = false;
    bool bDesigned = false;
};
/// The sample's design point type ("Non-design", "Cube", ..., else the number).
std::string SamPropsTypeText(const SSamPropsRequest& q);
/// The new level index of each old one after the dialog (-1: the level was deleted).
std::vector<int32_t> LevelIndexMap(const SVarPropsRequest& q, int32_t nOldLevels);
using VarPropsDialogRunner = std::function<bool(SVarPropsRequest&)>;
using SamPropsDialogRunner = std::function<bool(SSamPropsRequest&)>;
void SetVarPropsDialog(VarPropsDialogRunner runner);
void SetSamPropsDialog(SamPropsDialogRunner runner);
/// Properties of the selected variables (or, without selected columns, samples).
void OnModifyProperties(CEditorDoc& doc);
/// The number layout of the selected variables ("Layout", editdlgs/GridDlgs.h's CLayoutDlg).
void OnModifyLayout(CEditorDoc& doc);
/// "Edit Set": the set editor on the document's sets, showing the primary-variable sets of a
/// three-way table, the sample sets while rows are selected, else the variable sets.
void OnModifyEditset(CEditorDoc& doc);

// ---- Select Samples and Select Variables ---------------------------------------------------------

/// "Select Samples" / "Select Variables": CSelectSamsDlg over the view's grid renderer or
/// CSelectVarsDlg, over an editor scope of the document. True on OK with the dialog's set of grid
/// numbers (a variable set selects columns, any other rows) and its method.
bool AskSelection(CEditorDoc& doc, CGridRenderer& r, bool bSamples, CSet& rSet, int32_t& nMethod);

// ---- availability --------------------------------------------------------------------------------

/// Command ids answered here.
inline constexpr int32_t kEditCutId = 56290;
inline constexpr int32_t kEditFillId = 39005;
inline constexpr int32_t kModifyComputeId = 39088;
inline constexpr int32_t kModifyPropertiesId = 39021;
inline constexpr int32_t kModifyLayoutId = 39020;
inline constexpr int32_t kModifyEditSetId = 39019;

struct SEditCmdState {
    bool bView = false;
    bool bUnlocked = true;
    bool bStdDoc = false;
    int32_t nFileTypeCode = 1000;
    uint32_t nAllowed = 0;
    int32_t nNumCols = 0;
    int32_t nNumRows = 0;
    int32_t nSelCols = 0;
    int32_t nSelRows = 0;
    bool b3D = false;  ///< the table is three-way
    bool bOV2 = false; ///< ... in the layout of primary and secondary variables side by side
};
SEditCmdState EditCmdState(CEditorDoc& doc);
/// Whether one of the commands above is enabled (other ids: false).
bool IsEditCommandEnabled(int32_t nId, const SEditCmdState& s);
/// Runs one of them (false for other ids); Cut takes the copy command.
bool OnEditCommand(CEditorDoc& doc, int32_t nId, const CopyCommand& copy);
