#pragma once
// The editor's task commands in wxWidgets: their menu handlers and states on an editor frame and
// the notice about missing values after opening (the transformation dialogs live in ui/editdlgs).

#include <wx/dialog.h>

#include <cstdint>
#include <vector>

class CEditorWxView;
class wxCheckBox;
class wxChoice;
class wxRadioBox;
class wxStaticText;
class wxWindow;

/// The menu id of an editor command: 39000 to 39999 take 26000 to 26999, 2000 to 2999 take
/// 22000 to 22999 (the shell's menus use the same ids).
int EditorTaskMenuId(int32_t nCommand);

/// Binds the task commands (Undo, Redo, Modify > Transform, Fill Missing, Clustering) and their
/// menu states to the frame of a view. Ctrl+Z and Ctrl+Y (and Alt+Backspace) in a value box stay
/// in the box.
void BindEditorTaskCommands(wxWindow* pFrame, CEditorWxView* pView);

/// The notice shown when a loaded table holds missing values.
class CFillMissInfoDlg : public wxDialog {
public:
    CFillMissInfoDlg(wxWindow* pParent, bool bDontShow);
    /// 0 do nothing, 1 the Fill Missing dialog this time, 2 set up automatic filling.
    int32_t GetChoice() const;
    bool GetDontShow() const;

private:
    wxRadioBox* m_pChoice = nullptr;
    wxCheckBox* m_pDontShow = nullptr;
};

/// Installs the transformation dialogs, the notice and the set-up of automatic filling as the
/// editor's dialogs.
void InstallEditorTaskDialogs();
/// Takes back the askers that InstallEditorTaskDialogs shows on their own (the missing-value notice
/// on opening a table, the automatic-filling question): the headless defaults again.
void RemoveEditorTaskDialogs();
