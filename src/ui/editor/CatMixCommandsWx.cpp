/*
 * Connects the category and mixture variable commands to the menu of an editor frame. Each command
 * gets a handler that runs it and one that enables its menu item, and both ask the same test on
 * the state of the current document. The editing itself is done by OnCatMixCommand, whose dialogs
 * have to be installed separately.
 */
#include "ui/editor/CatMixCommandsWx.h"

#include "base/ErrorMsg.h"
#include "base/MissingValue.h"
#include "editing/CatMixCommands.h"
#include "editing/EditTasks.h"
#include "editing/StdEditorDoc.h"
#include "numeric/Text.h"
#include "ui/controls/ExtControls.h"
#include "ui/editdlgs/CatVarDlgsWx.h"
#include "ui/editdlgs/MixVarsDlgWx.h"
#include "ui/editor/EditorTaskWx.h"
#include "ui/editor/EditorWx.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <exception>

namespace {

// The commands that get both handlers. An id added here is bound without further code.
constexpr int32_t kCommands[] = {ID_EDIT_INSERT_CATVAR,  ID_EDIT_APPEND_CATVAR,   ID_EDIT_INSERT_MIXVAR,
                                 ID_EDIT_APPEND_MIXVAR,  ID_EDIT_CONVERTTOCATVAR, ID_EDIT_SPLITCATVAR,
                                 ID_EDIT_CORRECTMIXCOMP, ID_EDIT_CONVERTTOMIXVARS};

/// A dialog with a vertical sizer; Finish adds OK and Cancel and fits it.
class CForm : public wxDialog {
public:
    explicit CForm(const std::string& sTitle)
        : wxDialog(ActiveParent(), wxID_ANY, wxString::FromUTF8(sTitle), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
          m_pTop(new wxBoxSizer(wxVERTICAL))
    {}
    void AddRow(const char* sLabel, wxWindow* pField)
    {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(this, wxID_ANY, sLabel), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
        row->Add(pField, 1, wxEXPAND);
        m_pTop->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    }
    void Add(wxWindow* p, int nProportion = 0)
    {
        m_pTop->Add(p, nProportion, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    }
    void Finish()
    {
        m_pTop->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
        SetSizerAndFit(m_pTop);
        CentreOnParent();
    }

private:
    wxBoxSizer* m_pTop;
};

} // namespace

void BindCatMixCommands(wxWindow* pFrame, CEditorWxView* pView)
{
    // The handlers capture the id and the view pointer by value, so the view must live as long as
    // the frame can send these events.
    for (int32_t id : kCommands) {
        const int menuId = EditorTaskMenuId(id);
        pFrame->Bind(
            wxEVT_MENU,
            [pView, id](wxCommandEvent&) {
                try {
                    // The document is fetched at each event, not at binding, so a view without one
                    // does nothing. The enabling is tested again because a command can arrive
                    // before the menu state was refreshed.
                    CStdEditorDoc* d = pView->GetModel();
                    if (d && IsCatMixCommandEnabled(id, CatMixCmdState(*d)))
                        OnCatMixCommand(*d, id);
                } catch (...) {
                    ReportCaughtException("Unable to proceed", std::current_exception());
                }
            },
            menuId);
        pFrame->Bind(
            wxEVT_UPDATE_UI,
            [pView, id](wxUpdateUIEvent& e) {
                // Without a document the item is greyed; the left side of the condition also keeps
                // the null pointer from being dereferenced.
                CStdEditorDoc* d = pView->GetModel();
                e.Enable(d && IsCatMixCommandEnabled(id, CatMixCmdState(*d)));
            },
            menuId);
    }
}

void InstallCatMixDialogsWx()
{
    InstallCatVarDialogsWx();
    InstallMixVarsDialogWx();
}
