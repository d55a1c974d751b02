#pragma once
// The grid dialog "Editor": a resizable modal dialog that shows a grid selector's renderer in a
// grid window (dialog mode: no document, no drops, no popup beyond selecting) over the
// "&Current:" row, which shows the picked vectors' numbers, and OK, Cancel and Help.

#include <wx/dialog.h>

#include <cstdint>
#include <functional>

class CEditorWnd;
class CGridDlgRenderer;
class wxTextCtrl;

class CEditorDlg : public wxDialog {
public:
    /// The renderer is the caller's and outlives the dialog.
    CEditorDlg(wxWindow* pParent, CGridDlgRenderer& renderer);
    CEditorWnd* GetEditorWnd() const { return m_pEditorWnd; }
    wxTextCtrl* GetCurrentText() const { return m_pCurrent; }
    /// "&Current:": the numbers of the selected vectors into the field.
    void OnCurrent();

private:
    CGridDlgRenderer& m_renderer;
    CEditorWnd* m_pEditorWnd = nullptr;
    wxTextCtrl* m_pCurrent = nullptr;
};

/// The help of the dialog (its context), when the shell has a help book.
void SetEditorDlgHelp(std::function<void(int32_t nContext)> help);
/// The editor's dialogs' Help: the book at the dialog template's context; false without help.
bool ShowEditorDialogHelp(int32_t nDialogId);

/// Installs the dialog as the grid selectors' dialog (SetGridDlgRunner) and the grid selector as
/// the scopes' (SetGridSelectorRunner).
void InstallEditorDlgWx();
