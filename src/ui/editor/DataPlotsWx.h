#pragma once
// The Plot menu of an editor frame in wxWidgets: its commands bound to the frame's document, the
// 3-D matrix plot dialog (one sample or variable), and the interaction editor's template. The set
// questions are the scope dialogs of ui/sets.

#include "editing/DataPlots.h"
#include "ui/editor/EditorWx.h"

#include <wx/dialog.h>

class wxView;

/// Binds the Plot commands of an editor frame to its view's document: each runs when its rule
/// offers it, and the rule decides the menu item's state.
void BindDataPlotCommands(wxWindow* pFrame, wxView* pView);

/// Installs the "3-D Matrix Plot" window (ui/editdlgs/VecChoiceDlgsWx.h) as the answer of the
/// 3-D matrix plot's question.
void InstallDataPlotDialogs();

/// The template of the interaction editors: editor frames over the data of a result.
class CIntEditorWxTemplate : public CEditorWxTemplate {
public:
    explicit CIntEditorWxTemplate(wxDocManager* pManager) : CEditorWxTemplate(pManager) {}

protected:
    std::unique_ptr<CCoreDoc> NewDocument() override;
};
