#pragma once
// The Plot menu of an editor frame in wxWidgets: its commands bound to the frame's document, the
// 3-D matrix plot dialog (one sample or variable), and the interaction editor's template. The set
// questions are the scope dialogs of ui/sets.

#include "editing/DataPlots.h"
#include "ui/editor/EditorWx.h"

#include <wx/dialog.h>

class wxChoice;
class wxSpinCtrl;
class wxTextCtrl;
class wxView;

/// Binds the Plot commands of an editor frame to its view's document: each runs when its rule
/// offers it, and the rule decides the menu item's state.
void BindDataPlotCommands(wxWindow* pFrame, wxView* pView);

/// Installs the dialog below as the answer of the 3-D matrix plot's question.
void InstallDataPlotDialogs();

/// Dialog 9064 "3-D Matrix Plot": the number of a sample (OV2) or variable (O2V), its name shown.
class CPlot3DMatrixWxDlg : public wxDialog {
public:
    CPlot3DMatrixWxDlg(wxWindow* pParent, const SPlot3DMatrixRequest& request);
    int32_t GetVecNo() const;

private:
    void ShowName();
    const SPlot3DMatrixRequest& m_Request;
    wxSpinCtrl* m_pNumber = nullptr;
    wxTextCtrl* m_pName = nullptr;
};

/// The template of the interaction editors: editor frames over the data of a result.
class CIntEditorWxTemplate : public CEditorWxTemplate {
public:
    explicit CIntEditorWxTemplate(wxDocManager* pManager) : CEditorWxTemplate(pManager) {}

protected:
    std::unique_ptr<CCoreDoc> NewDocument() override;
};
