#pragma once
// The editor's category and mixture variable commands: insert and append a category variable or
// mixture variables, convert variables to category or mixture variables, split a category
// variable and correct mixture components. Their dialogs are reached
// through runners that take and give plain values; without a runner a dialog answers Cancel.

#include "editing/EditorCmdRules.h"
#include "matrix/VarProps.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CStdEditorDoc;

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
/// "Insert Mixture Variables" / "Append Mixture Variables": how many, from nMin to nMax (starts at
/// nMin).
struct SAddVarsRequest {
    std::string sCaption;
    int32_t nMin = 1;
    int32_t nMax = 1;
    int32_t nNumber = 1;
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
using AddVarsDialogRunner = std::function<bool(SAddVarsRequest&)>;
using ConvertToCatVarDialogRunner = std::function<bool(SConvertToCatVarRequest&)>;
using ConvertToMixVarsDialogRunner = std::function<bool(SConvertToMixVarsRequest&)>;
void SetCatVarWizard(CatVarWizardRunner runner);
void SetAddVarsDialog(AddVarsDialogRunner runner);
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

/// Runs one of the commands of ECatMixCommand (false for other ids); their availability is in
/// EditorCmdRules.h.
bool OnCatMixCommand(CStdEditorDoc& doc, int32_t nId);
