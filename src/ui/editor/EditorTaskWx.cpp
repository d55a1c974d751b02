/*
 * Binds the document's task commands to a frame and installs the dialogs these commands and the
 * opening of a table need. One table of command ids drives both the menu handlers and the menu
 * states, and both ask the same rule whether a command is enabled, so menu and action agree. Undo
 * and Redo first look at the keyboard focus, because a value box keeps them for itself. The askers
 * at the end are plain functions without captured state that the document class calls when it has
 * a question.
 */
#include "ui/editor/EditorTaskWx.h"

#include "ui/editdlgs/TransformDlgsWx.h"

#include "editing/EditorCmdRules.h"
#include "editing/StdEditorDoc.h"
#include "platform/UserHooks.h"
#include "ui/editor/EditorWx.h"
#include "ui/editor/ReorgDlgsWx.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textentry.h>

#include <charconv>
#include <cstdio>
#include <string>

// The two target ranges do not overlap, so no two commands share a menu id: 39010 gives 26010 and
// 2005 gives 22005. The upper bounds are exclusive, and a command outside both ranges, 40000 for
// instance, gives wxID_NONE.
int EditorTaskMenuId(int32_t nCommand)
{
    if (nCommand >= 39000 && nCommand < 40000)
        return nCommand - 39000 + 26000;
    if (nCommand >= 2000 && nCommand < 3000)
        return nCommand + 20000;
    return wxID_NONE;
}

// ---- the commands on a frame --------------------------------------------------------------------

namespace {

// A command missing from this list gets neither a handler nor a menu state on the frame.
const int32_t kTaskCommands[] = {
    ID_MODIFY_UNDO,
    ID_MODIFY_REDO,
    ID_MODIFY_TRANSFORM_SMOOTHING_MOVINGAVERAGE,
    ID_MODIFY_TRANSFORM_SMOOTHING_SGOLAY,
    ID_MODIFY_TRANSFORM_SMOOTHING_MEDIANFILTER,
    ID_MODIFY_TRANSFORM_SMOOTHING_GAUSSIANFILTER,
    ID_MODIFY_TRANSFORM_NORMALIZE,
    ID_MODIFY_TRANSFORM_SPECTROSCOPIC,
    ID_MODIFY_TRANSFORM_MSC,
    ID_MODIFY_TRANSFORM_NOISE,
    ID_MODIFY_TRANSFORM_DERIVATION_NORRIS,
    ID_MODIFY_TRANSFORM_DERIVATION_NORRISGAP,
    ID_MODIFY_TRANSFORM_DERIVATION_GAPSEGMENT,
    ID_MODIFY_TRANSFORM_DERIVATION_SGOLAY,
    ID_MODIFY_TRANSFORM_BASELINE,
    ID_MODIFY_TRANSFORM_SNV,
    ID_MODIFY_TRANSFORM_CENTERSCALE,
    ID_EDIT_FILL_MISSING,
    ID_TASK_CLUSTERING,
    ID_TASK_PCA,
    ID_TASK_REGRESSION,
    ID_TASK_PREDICT,
    ID_TASK_CLASSIFY,
    ID_TASK_STATISTICS,
    ID_TASK_MCR,
    ID_TASK_RESPONSESURFACE,
    ID_TASK_ANALYSISOFEFFECTS,
    ID_MODIFY_TRANSFORM_REDUCE,
    ID_MODIFY_TRANSFORM_TRANSPOSE,
    ID_MODIFY_SORTSAMPLES,
    ID_MODIFY_SORTSAMPLESBYSETS,
    ID_MODIFY_SORTVARIABLESBYSETS,
    ID_MODIFY_SHIFTVARIABLES,
    ID_MODIFY_TRANSFORM_USERDEFINED,
    ID_MODIFY_TRANSFORM_USERDEFINED_ANALYSIS,
    ID_MODIFY_REVERSESAMPLEORDER,
    ID_MODIFY_REVERSEVARIABLEORDER,
    ID_MODIFY_SWAP3DLAYOUT,
    ID_MODIFY_SWAP_PRIVAR_SAM,
    ID_MODIFY_SWAP_SECVAR_SAM,
    ID_MODIFY_SWAP_PRIVAR_SECVAR,
    ID_MODIFY_SWAP_PRISAM_SECSAM,
    ID_MODIFY_SWAP_PRISAM_VAR,
    ID_MODIFY_SWAP_SECSAM_VAR,
    ID_MODIFY_TOGGLE3DLAYOUTS,
    ID_FILE_DUPLICATE_ASNONDESIGN,
    ID_FILE_DUPLICATE_AS2D,
    ID_FILE_DUPLICATE_AS3D,
    ID_FILE_CONVERTVECTORTODATATABLE,
};

/// The value box that has the focus, or null.
wxTextEntry* FocusedEntry()
{
    // wxTextEntry is a mix-in beside wxWindow and not derived from it, hence the dynamic cast. It
    // finds text fields and editable combo boxes alike, and a null focus stays null.
    return dynamic_cast<wxTextEntry*>(wxWindow::FindFocus());
}

/// Undo or Redo typed while a value box has the focus act on the box.
bool KeptInEntry(int32_t nId)
{
    // Returns true whenever a box has the focus, even if the box has nothing left to undo.
    // Otherwise one Ctrl+Z too many in a box would undo a change in the table behind it.
    wxTextEntry* e = FocusedEntry();
    if (!e)
        return false;
    if (nId == ID_MODIFY_UNDO && e->CanUndo())
        e->Undo();
    else if (nId == ID_MODIFY_REDO && e->CanRedo())
        e->Redo();
    return true;
}

// Checks the state at the moment of running. Alt+Backspace gets here without passing through a
// menu item, so a disabled menu entry alone would not stop it.
void RunIfEnabled(CEditorWxView* pView, int32_t nId)
{
    CStdEditorDoc* d = pView->GetModel();
    if (!d || !IsEditorTaskCommandEnabled(nId, EditorCmdState(*d)))
        return;
    d->OnEditorTaskCommand(nId);
}

} // namespace

void BindEditorTaskCommands(wxWindow* pFrame, CEditorWxView* pView)
{
    for (int32_t id : kTaskCommands) {
        const int menuId = EditorTaskMenuId(id);
        pFrame->Bind(
            wxEVT_MENU,
            [pView, id](wxCommandEvent&) {
                // Menu clicks and accelerator keys both arrive as wxEVT_MENU, so the focus decides
                // for both.
                if ((id == ID_MODIFY_UNDO || id == ID_MODIFY_REDO) && KeptInEntry(id))
                    return;
                RunIfEnabled(pView, id);
            },
            menuId);
        pFrame->Bind(
            wxEVT_UPDATE_UI,
            [pView, id](wxUpdateUIEvent& e) {
                CStdEditorDoc* d = pView->GetModel();
                if (!d) {
                    e.Enable(false);
                    return;
                }
                // One snapshot of the state serves the enabling and the caption, so the two cannot
                // disagree within an update.
                const SEditorCmdState s = EditorCmdState(*d);
                e.Enable(IsEditorTaskCommandEnabled(id, s));
                if (id == ID_MODIFY_UNDO)
                    e.SetText(wxString::FromUTF8(UndoMenuText(s)));
                else if (id == ID_MODIFY_REDO)
                    e.SetText(wxString::FromUTF8(RedoMenuText(s)));
            },
            menuId);
    }
    // Alt+Backspace is Undo too, outside value boxes.
    pFrame->Bind(wxEVT_CHAR_HOOK, [pView](wxKeyEvent& e) {
        // The modifiers are compared for equality, so Ctrl+Alt+Backspace does not count. With a
        // value box in focus the key is skipped and reaches the box.
        if (e.GetKeyCode() == WXK_BACK && e.GetModifiers() == wxMOD_ALT && !FocusedEntry()) {
            RunIfEnabled(pView, ID_MODIFY_UNDO);
            // Leaving without Skip consumes the key, even when Undo is disabled at the moment.
            return;
        }
        e.Skip();
    });
}

// ---- the generic form ---------------------------------------------------------------------------

// ---- the notice after opening -------------------------------------------------------------------

CFillMissInfoDlg::CFillMissInfoDlg(wxWindow* pParent, bool bDontShow)
    : wxDialog(pParent, wxID_ANY, "Information")
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY,
                              "The loaded data table contains missing values. Not all calculations in "
                              "Veltrane can handle missing data."),
             0, wxALL, 10);
    top->Add(new wxStaticText(this, wxID_ANY, "How do you want to proceed?"), 0, wxLEFT | wxRIGHT | wxBOTTOM,
             10);
    // The order of the entries is the meaning of GetChoice: the selected index, 0 to 2, goes to
    // the document as it is. Moving an entry changes what the document does.
    wxArrayString items;
    items.Add("Do Nothing");
    items.Add("Open fill missing dialogue this time only");
    items.Add("Configure automatic filling of missing data");
    m_pChoice = new wxRadioBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, items, 1,
                               wxRA_SPECIFY_COLS);
    top->Add(m_pChoice, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    m_pDontShow = new wxCheckBox(this, wxID_ANY, "In the future, do not show this message");
    m_pDontShow->SetValue(bDontShow);
    top->Add(m_pDontShow, 0, wxALL, 10);
    top->Add(CreateButtonSizer(wxOK), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);
    CentreOnParent();
}

int32_t CFillMissInfoDlg::GetChoice() const
{
    return m_pChoice->GetSelection();
}

bool CFillMissInfoDlg::GetDontShow() const
{
    return m_pDontShow->GetValue();
}

void InstallEditorTaskDialogs()
{
    // These two installers have no counterpart in RemoveEditorTaskDialogs, which resets just the
    // two askers set below.
    InstallEditDialogsWx();
    InstallReorgDialogsWx();
    CStdEditorDoc::SetFillMissInfoAsker([](bool& bDontShow, int32_t& nChoice) {
        CFillMissInfoDlg dlg(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, bDontShow);
        // The tick and the choice are handed back even if the notice was not ended with OK, so the
        // caller must look at the returned flag before it acts on them. Reading them after
        // ShowModal works because the dialog object and its controls live until the lambda
        // returns.
        const bool bOK = dlg.ShowModal() == wxID_OK;
        bDontShow = dlg.GetDontShow();
        nChoice = dlg.GetChoice();
        return bOK;
    });
    CStdEditorDoc::SetAutoFillSetupAsker([](bool& bAutoFill) {
        wxDialog dlg(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, wxID_ANY, "System Setup");
        auto* top = new wxBoxSizer(wxVERTICAL);
        auto* box = new wxCheckBox(&dlg, wxID_ANY, "Automatically fill in Missing Data");
        box->SetValue(bAutoFill);
        top->Add(box, 0, wxALL, 10);
        top->Add(dlg.CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
        dlg.SetSizerAndFit(top);
        // Cancel leaves the caller's setting as it was.
        if (dlg.ShowModal() != wxID_OK)
            return false;
        bAutoFill = box->GetValue();
        return true;
    });
}

void RemoveEditorTaskDialogs()
{
    // An empty function replaces the lambda, so the document no longer opens a window from here.
    // Call this before the wx side goes away if documents may still be opened afterwards.
    CStdEditorDoc::SetFillMissInfoAsker({});
    CStdEditorDoc::SetAutoFillSetupAsker({});
}
