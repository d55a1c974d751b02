#pragma once
// The editor's category and mixture variable commands: insert and append a category variable or
// mixture variables, convert variables to category or mixture variables, split a category
// variable and correct mixture components; their availability. Their dialogs are reached
// through runners that take and give plain values; without a runner a dialog answers Cancel.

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

/// The category variable wizard ("Insert Category Variable" / "Append Category Variable"): the
/// user sample sets it may offer as levels; on Finish the variable's name, its levels (names) and
/// whether the levels are those sample sets (each sample then gets the level of its set).
struct SCatVarWizardRequest {
    std::string sCaption;
    std::vector<std::string> samSetNames;
    std::string sName;
    std::vector<std::string> levels;
    bool bLevelsFromSets = false;
};
/// "Convert to Category Variable(s)": 0 "New levels based upon &individual values", 1 "New levels
/// based upon &ranges of values".
struct SConvertToCatVarRequest {
    int32_t nMethod = 0;
};
/// "Convert to Mixture Variables": the variable sets offered (by name), the number of mixture
/// variables the table has and its mixture sum; on OK the set chosen and the mixture sum entered.
struct SConvertToMixVarsRequest {
    std::vector<std::string> setNames;
    int32_t nNumMixVars = 0;
    float fMixSum = 1.0f;
    std::string sSetName;
};
using CatVarWizardRunner = std::function<bool(SCatVarWizardRequest&)>;
using ConvertToCatVarDialogRunner = std::function<bool(SConvertToCatVarRequest&)>;
using ConvertToMixVarsDialogRunner = std::function<bool(SConvertToMixVarsRequest&)>;
void SetCatVarWizard(CatVarWizardRunner runner);
void SetConvertToCatVarDialog(ConvertToCatVarDialogRunner runner);
void SetConvertToMixVarsDialog(ConvertToMixVarsDialogRunner runner);
/// Checks what a wizard answered: "" when usable, else the refusal to show (no levels, a level
/// name twice, more than 20 levels).
std::string CatVarWizardRefusal(const SCatVarWizardRequest& q);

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
