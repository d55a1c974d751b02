/*
 * Connects the set models to their windows by registering runner functions, so the models can open
 * dialogs without knowing wx.
 */
#include "ui/sets/SetDialogsWx.h"

#include "appcore/AppCore.h"
#include "editing/StdEditorDoc.h"
#include "options/IntSqrEffects.h"
#include "scopes/ModifySet.h"
#include "scopes/SetEditor.h"
#include "scopes/SetEditorScope.h"
#include "scopes/SortSets.h"
#include "store/UserDefs.h"
#include "ui/sets/ModifySetWx.h"
#include "ui/sets/SetEditorWx.h"
#include "ui/sets/SortSetsWx.h"
#include "ui/setup/OptionDlgsWx.h"

void InstallSetDialogsWx()
{
    SetSetEditorRunner(&RunSetEditorModel);
    CSetEditorDlg::SetRunner(&ShowSetEditorDlg);
    CSetEditorDlg::SetConfirmDeletion([] {
        const CUserDefs* defs = pAppCore ? pAppCore->GetCurUserDefs() : nullptr;
        // Without an application core or user defaults, deletions are confirmed.
        return defs == nullptr || defs->GetGnConfirmDeletion();
    });
    CModifySetDlg::SetRunner(&ShowModifySetDlg);
    CModifySetDlg::SetEffectsSelector([](CScopeInfo& scope, CSet& set) {
        CIntAndSqrEffectsSelection model;
        model.Initialize(&set, ScopeVarNames(scope, set), scope.IsDesignDataSet());
        // Picking a subset goes back to the scope's own editor. Capturing the scope by reference
        // works because the selector's model ends with this call.
        model.chooseSubSet = [&scope](const CSet& members, CSet& chosen) {
            return scope.SelectFromEditorDlg(1, true, members, chosen, nullptr, true, 0);
        };
        return ShowIntSqrEffectsDlg(ActiveParent(), model) == wxID_OK;
    });
    CSortSamSetsDlg::SetRunner(&ShowSortSetsDlg);
    StructAskers().samSetEditor = [](CStdEditorDoc& doc) {
        // The editor needs a place for a set name, but the name is not used afterwards.
        std::string sName;
        doc.LaunchSetEditor(SET_ANYSAMS, sName);
    };
}
