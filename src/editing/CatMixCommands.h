#pragma once
// The editor's category and mixture variable commands: insert and append a category variable or
// mixture variables, convert variables to category or mixture variables, split a category
// variable and correct mixture components; their availability. The category variable wizard and
// the conversion dialogs are the models of editdlgs/CatVarDlgs.h and editdlgs/MixVarsDlg.h run
// through their runners; the
// others are reached through runners that take and give plain values. Without a runner a dialog
// answers Cancel.

#include "matrix/VarProps.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CStdEditorDoc;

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

// ---- dialogs -------------------------------------------------------------------------------------

/// "Insert Mixture Variables" / "Append Mixture Variables": how many, from nMin to nMax (starts at
/// nMin).
struct SAddVarsRequest {
    std::string sCaption;
    int32_t nMin = 1;
    int32_t nMax = 1;
    int32_t nNumber = 1;
};
using AddVarsDialogRunner = std::function<bool(SAddVarsRequest&)>;
void SetAddVarsDialog(AddVarsDialogRunner runner);
/// The properties of a new mixture variable: response role, mixture data type, real values, the
/// continuous levels 0.0 and the mixture sum.
CVarProps NewMixtureVarProps(float fMixSum);

// ---- commands ------------------------------------------------------------------------------------

void OnEditInsertCatvar(CStdEditorDoc& doc);
void OnEditAppendCatvar(CStdEditorDoc& doc);
void OnEditInsertMixvar(CStdEditorDoc& doc);
void OnEditAppendMixvar(CStdEditorDoc& doc);
void OnEditConverttocatvar(CStdEditorDoc& doc);
void OnEditSplitcatvar(CStdEditorDoc& doc);
void OnEditCorrectmixcomp(CStdEditorDoc& doc);
void OnEditConverttomixvars(CStdEditorDoc& doc);

// ---- availability --------------------------------------------------------------------------------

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
bool IsCatMixCommand(int32_t nId);
/// Whether one of the commands above is enabled (other ids: false).
bool IsCatMixCommandEnabled(int32_t nId, const SCatMixCmdState& s);
/// Runs one of them (false for other ids).
bool OnCatMixCommand(CStdEditorDoc& doc, int32_t nId);
