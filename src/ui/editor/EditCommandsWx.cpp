#include "ui/editor/EditCommandsWx.h"

#include "datatable/Raw3DData.h"
#include "editing/StdEditorDoc.h"
#include "grid/GridCommands.h"
#include "sets/Set.h"
#include "store/KestStdFile.h"
#include "ui/controls/ExtControls.h"
#include "ui/editor/EditorTaskWx.h"
#include "ui/editor/EditorWx.h"
#include "ui/editor/GridWnd.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textentry.h>

#include <sstream>

int EditorCommandMenuId(int32_t nCommand)
{
    if (nCommand >= 56000 && nCommand < 57000)
        return nCommand - 40000;
    return EditorTaskMenuId(nCommand);
}

namespace {

const int32_t kViewCommands[] = {gridcmd::GoTo,       gridcmd::SelectSamples, gridcmd::SelectVariables,
                                 gridcmd::SelectAll,  gridcmd::AdjustWidth,   gridcmd::SampleNames,
                                 gridcmd::PointNames, gridcmd::XYNumbering,   gridcmd::LevelIndices};
const int32_t kDocCommands[] = {kEditCutId,          kEditFillId,     kModifyComputeId,
                                kModifyPropertiesId, kModifyLayoutId, kModifyEditSetId};

SViewTableInfo TableInfo(const CEditorDoc* d)
{
    SViewTableInfo t;
    const CRawData* raw = d ? d->GetRawData() : nullptr;
    if (!raw)
        return t;
    t.bDesigned = IsDesignFileType(raw->GetFileTypeCode());
    if (const auto* t3 = dynamic_cast<const CRaw3DData*>(raw)) {
        t.bThreeWay = true;
        t.bO2V = t3->IsO2VDataLayout();
    }
    return t;
}

/// Cut and Select All typed into a text box act on the box.
bool KeptInEntry(int32_t nId)
{
    auto* e = dynamic_cast<wxTextEntry*>(wxWindow::FindFocus());
    if (!e || (nId != kEditCutId && nId != gridcmd::SelectAll))
        return false;
    if (nId == kEditCutId)
        e->Cut();
    else
        e->SelectAll();
    return true;
}

void RunViewCommand(CEditorWxView& v, int32_t id)
{
    CEditorWnd* w = v.GetEditorWnd();
    CEditorDoc* d = v.GetEditorModel();
    if (!w || !d || !v.GetRenderer())
        return;
    CGridController& c = w->Controller();
    switch (id) {
    case gridcmd::SelectSamples:
    case gridcmd::SelectVariables: {
        CSet set;
        int32_t nMethod = 3;
        if (AskSelection(*d, *v.GetRenderer(), id == gridcmd::SelectSamples, set, nMethod))
            c.SelectFromDialog(set, nMethod, d->GetRawData());
        break;
    }
    case gridcmd::SampleNames:
        c.SetSamNameMode(0);
        break;
    case gridcmd::PointNames:
        c.SetSamNameMode(1);
        break;
    case gridcmd::XYNumbering:
        c.ToggleShowPrefixes();
        break;
    case gridcmd::LevelIndices:
        c.ToggleShowLevelIndices();
        break;
    default:
        c.OnCommand(id);
        break;
    }
}

} // namespace

void BindEditorEditCommands(wxWindow* pFrame, CEditorWxView* pView, CopyCommand copy)
{
    for (int32_t id : kViewCommands) {
        const int menuId = EditorCommandMenuId(id);
        pFrame->Bind(
            wxEVT_MENU,
            [pView, id](wxCommandEvent&) {
                if (KeptInEntry(id))
                    return;
                if (pView->GetRenderer() &&
                    ViewCommandUi(id, *pView->GetRenderer(), TableInfo(pView->GetEditorModel())).bEnabled)
                    RunViewCommand(*pView, id);
            },
            menuId);
        pFrame->Bind(
            wxEVT_UPDATE_UI,
            [pView, id](wxUpdateUIEvent& e) {
                if (!pView->GetRenderer()) {
                    e.Enable(false);
                    return;
                }
                const SCommandUi ui =
                    ViewCommandUi(id, *pView->GetRenderer(), TableInfo(pView->GetEditorModel()));
                e.Enable(ui.bEnabled);
                if (e.IsCheckable())
                    e.Check(ui.bChecked);
                if (!ui.sText.empty())
                    e.SetText(wxString::FromUTF8(ui.sText));
            },
            menuId);
    }
    for (int32_t id : kDocCommands) {
        const int menuId = EditorCommandMenuId(id);
        pFrame->Bind(
            wxEVT_MENU,
            [pView, id, copy](wxCommandEvent&) {
                if (KeptInEntry(id))
                    return;
                if (CEditorDoc* d = pView->GetEditorModel())
                    OnEditCommand(*d, id, copy);
            },
            menuId);
        pFrame->Bind(
            wxEVT_UPDATE_UI,
            [pView, id](wxUpdateUIEvent& e) {
                CEditorDoc* d = pView->GetEditorModel();
                e.Enable(d && IsEditCommandEnabled(id, EditCmdState(*d)));
            },
            menuId);
    }
    // The popup menus' commands go where the menus' would.
    if (CEditorWnd* w = pView->GetEditorWnd())
        w->SetCommandRouter([pFrame](int32_t nCommand) {
            const int menuId = EditorCommandMenuId(nCommand);
            if (menuId == wxID_NONE)
                return;
            pFrame->CallAfter([pFrame, menuId] {
                wxCommandEvent e(wxEVT_MENU, menuId);
                e.SetEventObject(pFrame);
                pFrame->ProcessWindowEvent(e);
            });
        });
}

// ---- dialogs ----------------------------------------------------------------------------------------

namespace {

wxWindow* EditParent()
{
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

/// "Variable Properties": name, variable and data type, and the level list with the value of the
/// level being edited, Add and Delete. Controls are named by their numbers.
class CVarPropsDlg : public wxDialog {
public:
    CVarPropsDlg(wxWindow* pParent, SVarPropsRequest& q)
        : wxDialog(pParent, wxID_ANY, wxString::FromUTF8(q.sCaption)), m_q(q), m_form(q)
    {
        auto* top = new wxBoxSizer(wxVERTICAL);
        auto* general = new wxStaticBoxSizer(wxVERTICAL, this, "General");
        auto* g = new wxFlexGridSizer(2, 6, 8);
        g->AddGrowableCol(1, 1);
        wxWindow* box = general->GetStaticBox();
        auto label = [&](const char* s) {
            g->Add(new wxStaticText(box, wxID_ANY, s), 0, wxALIGN_CENTER_VERTICAL);
        };
        label("&Name:");
        m_pName = new wxTextCtrl(box, wxID_ANY, wxString::FromUTF8(q.sName), wxDefaultPosition,
                                 wxSize(220, -1), 0, wxDefaultValidator, "38081");
        m_pName->SetMaxLength(kNameEditLimit);
        m_pName->Enable(q.bNameEditable);
        g->Add(m_pName, 1, wxEXPAND);
        label("Type:");
        g->Add(new wxStaticText(box, wxID_ANY, wxString::FromUTF8(m_form.DesignTypeText()), wxDefaultPosition,
                                wxDefaultSize, 0, "38177"));
        label("Data:");
        g->Add(new wxStaticText(box, wxID_ANY, wxString::FromUTF8(m_form.DataTypeText()), wxDefaultPosition,
                                wxDefaultSize, 0, "38153"));
        general->Add(g, 0, wxALL | wxEXPAND, 4);
        top->Add(general, 0, wxALL | wxEXPAND, 8);

        auto* levels = new wxStaticBoxSizer(wxVERTICAL, this, "Levels");
        box = levels->GetStaticBox();
        auto* heads = new wxBoxSizer(wxHORIZONTAL);
        heads->Add(new wxStaticText(box, wxID_ANY, "&Level", wxDefaultPosition, wxSize(kValueColumn, -1)));
        heads->Add(new wxStaticText(box, wxID_ANY, "Value"));
        levels->Add(heads, 0, wxLEFT | wxRIGHT | wxTOP, 4);
        m_pList = new CExtListBox(box, wxID_ANY, wxDefaultPosition, wxSize(260, 140), wxBORDER_SUNKEN);
        m_pList->SetName("38084");
        m_pList->SetColumnPos(0);
        m_pList->SetColumnPos(kValueColumn);
        levels->Add(m_pList, 1, wxALL | wxEXPAND, 4);
        auto* edit = new wxBoxSizer(wxHORIZONTAL);
        m_pNumber =
            new wxStaticText(box, wxID_ANY, "", wxDefaultPosition, wxSize(40, -1), wxALIGN_RIGHT, "38152");
        m_pValue = new wxTextCtrl(box, wxID_ANY, "", wxDefaultPosition, wxSize(140, -1), wxTE_PROCESS_ENTER,
                                  wxDefaultValidator, "38047");
        m_pValue->SetMaxLength(m_form.ValueLimit());
        m_pAdd = new wxButton(box, wxID_ANY, "&Add", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                              "38001");
        m_pDelete = new wxButton(box, wxID_ANY, "&Delete", wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, "38011");
        edit->Add(m_pNumber, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
        edit->Add(m_pValue, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
        edit->Add(m_pAdd, 0, wxRIGHT, 4);
        edit->Add(m_pDelete, 0);
        levels->Add(edit, 0, wxALL | wxEXPAND, 4);
        top->Add(levels, 1, wxLEFT | wxRIGHT | wxEXPAND, 8);
        top->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 8);
        SetSizerAndFit(top);

        FillLevelList();
        m_pList->Enable(m_form.ListEnabled());
        m_pValue->Enable(m_form.ListEnabled());
        m_pAdd->Enable(m_form.CanAdd());
        m_pDelete->Enable(false);
        m_pList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSelchangeListLevels(); });
        m_pValue->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
            e.Skip();
            TakeValue();
        });
        m_pValue->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { TakeValue(); });
        m_pAdd->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); });
        m_pDelete->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); });
    }

    bool TransferDataFromWindow() override
    {
        // The focus check of OK: a refused value keeps the focus in its edit, with no message.
        if (!TakeValue())
            return false;
        const std::string sRefusal = m_form.OkRefusal();
        if (!sRefusal.empty()) {
            wxMessageBox(wxString::FromUTF8(sRefusal), GetTitle(), wxOK | wxICON_INFORMATION, this);
            return false;
        }
        m_q.sName = Trimmed(m_pName->GetValue().utf8_string());
        return true;
    }

private:
    static constexpr int kValueColumn = 70;

    static std::string Trimmed(const std::string& s)
    {
        const size_t a = s.find_first_not_of(" \t");
        return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(" \t") - a + 1);
    }
    /// The value edit's text, not counted as typed.
    void SetValueText(const wxString& s)
    {
        m_pValue->ChangeValue(s);
        m_pValue->DiscardEdits();
    }
    void FillLevelList()
    {
        m_pList->DeleteAll();
        for (const std::string& e : m_form.LevelEntries())
            m_pList->AddString(e);
        m_pList->SetSelection(wxNOT_FOUND);
    }
    void OnSelchangeListLevels()
    {
        const int n = m_pList->GetSelection();
        m_nCurLevelIdx = n;
        if (n == wxNOT_FOUND) {
            m_pNumber->SetLabel("");
            SetValueText("");
            m_pDelete->Enable(false);
            return;
        }
        m_pNumber->SetLabel(wxString::Format("%d", n + 1));
        SetValueText(wxString::FromUTF8(m_form.LevelString(n, 2)));
        m_pValue->SetFocus();
        m_pValue->SelectAll();
        m_pDelete->Enable(m_form.CanDelete(n));
    }
    /// The typed value into the level; false when it is no number (its character selected).
    bool TakeValue()
    {
        if (m_nCurLevelIdx < 0 || !m_pValue->IsModified())
            return true;
        const std::string sText = m_pValue->GetValue().utf8_string();
        const int nPos = m_form.SetLevelValue(m_nCurLevelIdx, sText);
        if (nPos >= 0) {
            // One beep per refused text: leaving the edit for OK must not beep twice.
            if (sText != m_sRefused)
                wxBell();
            m_sRefused = sText;
            m_pValue->CallAfter([v = m_pValue, nPos] {
                v->SetFocus();
                v->SetSelection(nPos, nPos + 1);
            });
            return false;
        }
        m_sRefused.clear();
        FillLevelList();
        m_pNumber->SetLabel("");
        SetValueText("");
        m_pDelete->Enable(false);
        return true;
    }
    void OnAdd()
    {
        if (!TakeValue())
            return;
        if (m_form.AddLevel() < 0)
            return;
        FillLevelList();
        m_pList->SetSelection(m_pList->GetCount() - 1);
        OnSelchangeListLevels();
        m_pAdd->Enable(m_form.CanAdd());
    }
    void OnDelete()
    {
        const int n = m_pList->GetSelection();
        if (n == wxNOT_FOUND)
            return;
        m_nCurLevelIdx = -1;
        const int32_t next = m_form.DeleteLevel(n);
        FillLevelList();
        m_pList->SetSelection(next);
        OnSelchangeListLevels();
        m_pAdd->Enable(m_form.CanAdd());
    }

    SVarPropsRequest& m_q;
    CVarPropsForm m_form;
    wxTextCtrl* m_pName = nullptr;
    CExtListBox* m_pList = nullptr;
    wxStaticText* m_pNumber = nullptr;
    wxTextCtrl* m_pValue = nullptr;
    wxButton* m_pAdd = nullptr;
    wxButton* m_pDelete = nullptr;
    int m_nCurLevelIdx = -1;
    std::string m_sRefused;
};

/// "Sample Properties": the name and the design point type. Controls are named by their numbers.
class CSamPropsDlg : public wxDialog {
public:
    CSamPropsDlg(wxWindow* pParent, SSamPropsRequest& q)
        : wxDialog(pParent, wxID_ANY, wxString::FromUTF8(q.sCaption), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE, "9027"),
          m_q(q)
    {
        auto* top = new wxBoxSizer(wxVERTICAL);
        auto* general = new wxStaticBoxSizer(wxVERTICAL, this, "General");
        wxWindow* box = general->GetStaticBox();
        auto* g = new wxFlexGridSizer(2, 6, 8);
        g->AddGrowableCol(1, 1);
        g->Add(new wxStaticText(box, wxID_ANY, "&Name:"), 0, wxALIGN_CENTER_VERTICAL);
        m_pName = new wxTextCtrl(box, wxID_ANY, wxString::FromUTF8(q.sName), wxDefaultPosition,
                                 wxSize(220, -1), 0, wxDefaultValidator, "38070");
        m_pName->SetMaxLength(kNameEditLimit);
        m_pName->Enable(q.bNameEditable);
        g->Add(m_pName, 1, wxEXPAND);
        g->Add(new wxStaticText(box, wxID_ANY, "Type:"), 0, wxALIGN_CENTER_VERTICAL);
        g->Add(new wxStaticText(box, wxID_ANY, wxString::FromUTF8(SamPropsTypeText(q)), wxDefaultPosition,
                                wxDefaultSize, 0, "38170"));
        general->Add(g, 0, wxALL | wxEXPAND, 4);
        top->Add(general, 0, wxALL | wxEXPAND, 8);
        top->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 8);
        SetSizerAndFit(top);
    }

    bool TransferDataFromWindow() override
    {
        if (m_pName->IsModified())
            m_q.sName = Trimmed(m_pName->GetValue().utf8_string());
        return true;
    }

private:
    static std::string Trimmed(const std::string& s)
    {
        const size_t a = s.find_first_not_of(" \t");
        return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(" \t") - a + 1);
    }

    SSamPropsRequest& m_q;
    wxTextCtrl* m_pName = nullptr;
};

bool RunVarProps(SVarPropsRequest& q)
{
    // The form edits a copy; Cancel leaves the request as it came.
    SVarPropsRequest work = q;
    CVarPropsDlg dlg(EditParent(), work);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    q = work;
    return true;
}

bool RunSamProps(SSamPropsRequest& q)
{
    SSamPropsRequest work = q;
    CSamPropsDlg dlg(EditParent(), work);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    q = work;
    return true;
}

} // namespace

void InstallEditorEditDialogs()
{
    SetVarPropsDialog(RunVarProps);
    SetSamPropsDialog(RunSamProps);
}
