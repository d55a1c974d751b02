#include "ui/editor/EditorTaskWx.h"

#include "editing/EditorCmdRules.h"
#include "editing/StdEditorDoc.h"
#include "platform/UserHooks.h"
#include "ui/editor/EditorWx.h"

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

const int32_t kTaskCommands[] = {
    ID_MODIFY_UNDO,
    ID_MODIFY_REDO,
    ID_MODIFY_TRANSFORM_SMOOTHING_MOVINGAVERAGE,
    ID_MODIFY_TRANSFORM_SMOOTHING_SGOLAY,
    ID_MODIFY_TRANSFORM_SMOOTHING_MEDIANFILTER,
    ID_MODIFY_TRANSFORM_SMOOTHING_GAUSSIANFILTER,
    ID_MODIFY_TRANSFORM_NORMALIZE,
    ID_MODIFY_TRANSFORM_SPECTROSCOPIC,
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
};

/// The value box that has the focus, or null.
wxTextEntry* FocusedEntry()
{
    return dynamic_cast<wxTextEntry*>(wxWindow::FindFocus());
}

/// Undo or Redo typed while a value box has the focus act on the box.
bool KeptInEntry(int32_t nId)
{
    wxTextEntry* e = FocusedEntry();
    if (!e)
        return false;
    if (nId == ID_MODIFY_UNDO && e->CanUndo())
        e->Undo();
    else if (nId == ID_MODIFY_REDO && e->CanRedo())
        e->Redo();
    return true;
}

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
        if (e.GetKeyCode() == WXK_BACK && e.GetModifiers() == wxMOD_ALT && !FocusedEntry()) {
            RunIfEnabled(pView, ID_MODIFY_UNDO);
            return;
        }
        e.Skip();
    });
}

// ---- the generic form ---------------------------------------------------------------------------

namespace {

wxString FromUtf8(const std::string& s)
{
    return wxString::FromUTF8(s);
}

std::string NumberText(double v)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

} // namespace

CTransDlgForm::CTransDlgForm(wxWindow* pParent, CTransDlg& dlg)
    : wxDialog(pParent, wxID_ANY, FromUtf8(dlg.sCaption), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      m_dlg(dlg)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
    grid->AddGrowableCol(1);
    auto choice = [&](const char* sLabel, const std::vector<std::string>& names, const std::string& chosen) {
        grid->Add(new wxStaticText(this, wxID_ANY, sLabel), 0, wxALIGN_CENTER_VERTICAL);
        auto* c = new wxChoice(this, wxID_ANY);
        for (const std::string& n : names)
            c->Append(FromUtf8(n));
        c->SetStringSelection(FromUtf8(chosen));
        grid->Add(c, 1, wxEXPAND);
        return c;
    };
    if (dlg.bSamSet)
        m_pSams = choice("&Samples:", dlg.samSetNames, dlg.sSamSetName);
    m_pVars = choice("&Variables:", dlg.varSetNames, dlg.sVarSetName);
    top->Add(grid, 0, wxEXPAND | wxALL, 10);

    auto* fields = new wxFlexGridSizer(2, wxSize(8, 6));
    for (const SDlgField& f : dlg.fields) {
        wxWindow* w = nullptr;
        wxStaticText* name = nullptr;
        switch (f.kind) {
        case SDlgField::Int: {
            fields->Add(new wxStaticText(this, wxID_ANY, FromUtf8(f.sLabel)), 0, wxALIGN_CENTER_VERTICAL);
            auto* s = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                     wxSP_ARROW_KEYS, int(f.fMin), int(f.fMax), int(f.fValue));
            if (f.bVarPosition) {
                auto* row = new wxBoxSizer(wxHORIZONTAL);
                row->Add(s);
                name = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(160, -1));
                row->Add(name, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
                fields->Add(row);
                s->Bind(wxEVT_SPINCTRL, [this](wxCommandEvent&) { UpdateEnabling(); });
            } else {
                fields->Add(s);
            }
            w = s;
            break;
        }
        case SDlgField::Float: {
            fields->Add(new wxStaticText(this, wxID_ANY, FromUtf8(f.sLabel)), 0, wxALIGN_CENTER_VERTICAL);
            auto* t = new wxTextCtrl(this, wxID_ANY, FromUtf8(NumberText(f.fValue)));
            fields->Add(t);
            w = t;
            break;
        }
        case SDlgField::Check: {
            fields->AddSpacer(0);
            auto* c = new wxCheckBox(this, wxID_ANY, FromUtf8(f.sLabel));
            c->SetValue(f.fValue != 0);
            c->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateEnabling(); });
            fields->Add(c);
            w = c;
            break;
        }
        case SDlgField::Radio: {
            wxArrayString items;
            for (const std::string& s : f.choices)
                items.Add(FromUtf8(s));
            fields->AddSpacer(0);
            auto* r = new wxRadioBox(this, wxID_ANY, FromUtf8(f.sLabel), wxDefaultPosition, wxDefaultSize,
                                     items, 1, wxRA_SPECIFY_COLS);
            r->SetSelection(int(f.fValue));
            r->Bind(wxEVT_RADIOBOX, [this](wxCommandEvent&) { UpdateEnabling(); });
            fields->Add(r);
            w = r;
            break;
        }
        }
        m_controls.push_back(w);
        m_names.push_back(name);
    }
    m_pVars->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { UpdateEnabling(); });
    top->Add(fields, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    top->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);
    UpdateEnabling();
    CentreOnParent();
}

void CTransDlgForm::ReadInto(CTransDlg& d) const
{
    if (m_pSams)
        d.sSamSetName = m_pSams->GetStringSelection().utf8_string();
    d.sVarSetName = m_pVars->GetStringSelection().utf8_string();
    for (size_t i = 0; i < m_controls.size(); ++i) {
        SDlgField& f = d.fields[i];
        if (auto* s = dynamic_cast<wxSpinCtrl*>(m_controls[i]))
            f.fValue = s->GetValue();
        else if (auto* c = dynamic_cast<wxCheckBox*>(m_controls[i]))
            f.fValue = c->GetValue() ? 1 : 0;
        else if (auto* r = dynamic_cast<wxRadioBox*>(m_controls[i]))
            f.fValue = r->GetSelection();
        else if (auto* t = dynamic_cast<wxTextCtrl*>(m_controls[i])) {
            const std::string text = t->GetValue().utf8_string();
            double v = 0;
            const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
            f.fValue = res.ec == std::errc() && res.ptr == text.data() + text.size() ? v : std::nan("");
        }
    }
}

void CTransDlgForm::UpdateEnabling()
{
    CTransDlg d = m_dlg;
    ReadInto(d);
    for (size_t i = 0; i < m_controls.size(); ++i) {
        m_controls[i]->Enable(d.IsFieldEnabled(i));
        if (m_names[i]) {
            m_names[i]->SetLabel(FromUtf8(d.VarNameAt(int32_t(d.fields[i].fValue))));
            m_names[i]->Enable(d.IsFieldEnabled(i));
        }
    }
}

wxString CTransDlgForm::GetFieldVarName(size_t i) const
{
    return i < m_names.size() && m_names[i] ? m_names[i]->GetLabel() : wxString();
}

bool CTransDlgForm::TransferDataFromWindow()
{
    CTransDlg d = m_dlg;
    ReadInto(d);
    const std::string refusal = d.Validate();
    if (!refusal.empty()) {
        m_sLastRefusal = FromUtf8(refusal);
        plat::Hooks().MessageBox(refusal, plat::MB_OK | plat::MB_ICONINFORMATION, 0);
        return false;
    }
    m_dlg = std::move(d);
    return true;
}

bool RunTransDlgForm(CTransDlg& dlg)
{
    wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    CTransDlgForm form(parent, dlg);
    return form.ShowModal() == wxID_OK;
}

// ---- the notice after opening -------------------------------------------------------------------

CFillMissInfoDlg::CFillMissInfoDlg(wxWindow* pParent, bool bDontShow)
    : wxDialog(pParent, wxID_ANY, "Information")
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY,
                              "The loaded data table contains missing values. Not all calculations in The "
                              "Veltrane can handle missing data."),
             0, wxALL, 10);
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
    SetTransDlgRunner(&RunTransDlgForm);
    CStdEditorDoc::SetFillMissInfoAsker([](bool& bDontShow, int32_t& nChoice) {
        CFillMissInfoDlg dlg(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, bDontShow);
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
        if (dlg.ShowModal() != wxID_OK)
            return false;
        bAutoFill = box->GetValue();
        return true;
    });
}
