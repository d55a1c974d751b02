#pragma once
// The editor's category and mixture variable commands: insert and append a category variable or
// mixture variables, convert variables to category or mixture variables, split a category
// variable and correct mixture components. The category variable wizard and the conversion
// dialogs are the models of editdlgs/CatVarDlgs.h and editdlgs/MixVarsDlg.h run through their
// runners; the others are reached through runners that take and give plain values. Without a
// runner a dialog answers Cancel.

#include "editing/EditorCmdRules.h"
#include "matrix/VarProps.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CStdEditorDoc;

// ---- dialogs -------------------------------------------------------------------------------------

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
