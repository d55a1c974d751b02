#include "ui/editor/CatMixCommandsWx.h"

#include "base/ErrorMsg.h"
#include "base/MissingValue.h"
#include "editing/CatMixCommands.h"
#include "editing/EditTasks.h"
#include "editing/StdEditorDoc.h"
#include "numeric/Text.h"
#include "ui/controls/ExtControls.h"
#include "ui/editor/EditorTaskWx.h"
#include "ui/editor/EditorWx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <exception>
#include <sstream>

namespace {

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

std::string Text(const wxTextCtrl* p)
{
    return p->GetValue().utf8_string();
}

std::string Trimmed(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return std::string();
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

bool AskCatVar(SCatVarWizardRequest& q)
{
    CForm dlg(q.sCaption);
    auto* name = new wxTextCtrl(&dlg, wxID_ANY, "*");
    dlg.AddRow("Variable &name:", name);
    dlg.Add(new wxStaticText(&dlg, wxID_ANY, "&Levels (one per line):"));
    auto* levels = new wxTextCtrl(&dlg, wxID_ANY, "", wxDefaultPosition, wxSize(320, 120), wxTE_MULTILINE);
    dlg.Add(levels, 1);
    wxCheckBox* sets = nullptr;
    if (!q.samSetNames.empty()) {
        sets = new wxCheckBox(&dlg, wxID_ANY, "Levels from the &sample sets");
        dlg.Add(sets);
        sets->Bind(wxEVT_CHECKBOX, [&q, levels, sets](wxCommandEvent&) {
            levels->Enable(!sets->GetValue());
            if (sets->GetValue()) {
                std::string s;
                for (const std::string& n : q.samSetNames)
                    s += n + "\n";
                levels->ChangeValue(wxString::FromUTF8(s));
            }
        });
    }
    dlg.Finish();
    dlg.Bind(
        wxEVT_BUTTON,
        [&](wxCommandEvent& e) {
            SCatVarWizardRequest a = q;
            a.sName = Trimmed(Text(name));
            a.levels.clear();
            std::istringstream in(Text(levels));
            for (std::string line; std::getline(in, line);)
                if (!Trimmed(line).empty())
                    a.levels.push_back(Trimmed(line));
            a.bLevelsFromSets = sets && sets->GetValue();
            const std::string sWhy = CatVarWizardRefusal(a);
            if (!sWhy.empty()) {
                wxMessageBox(wxString::FromUTF8(sWhy), dlg.GetTitle(), wxOK | wxICON_INFORMATION, &dlg);
                return;
            }
            q = a;
            e.Skip();
        },
        wxID_OK);
    return dlg.ShowModal() == wxID_OK;
}

bool AskConvertToCat(SConvertToCatVarRequest& q)
{
    CForm dlg("Convert to Category Variable(s)");
    wxArrayString a;
    a.Add("New levels based upon &individual values");
    a.Add("New levels based upon &ranges of values");
    auto* box = new wxRadioBox(&dlg, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, a, 1, wxRA_SPECIFY_COLS);
    box->SetSelection(q.nMethod);
    dlg.Add(box);
    dlg.Finish();
    if (dlg.ShowModal() != wxID_OK)
        return false;
    q.nMethod = box->GetSelection();
    return true;
}

/// Equal ranges over each variable's values, as many as the user asks for.
bool AskRanges(std::vector<SContToCatVarInfo>& vars)
{
    CForm dlg("Define Ranges for Category Variable Levels");
    std::vector<wxSpinCtrl*> counts;
    for (const SContToCatVarInfo& v : vars) {
        const std::string s = v.nDistinct == 0 ? v.sName + " (no values)"
                                               : v.sName + " (" + FormatFloat(v.fMin, 1, 3) + " to " +
                                                     FormatFloat(v.fMax, 1, 3) + ")";
        auto* spin = new wxSpinCtrl(&dlg, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                    wxSP_ARROW_KEYS, 1, CTrans3DContToCatVarTask::kMaxLevels, 2);
        counts.push_back(spin);
        dlg.AddRow((s + ", ranges:").c_str(), spin);
    }
    dlg.Finish();
    if (dlg.ShowModal() != wxID_OK)
        return false;
    for (size_t i = 0; i < vars.size(); ++i) {
        SContToCatVarInfo& v = vars[i];
        v.levels.clear();
        if (v.nDistinct == 0)
            continue;
        const int n = counts[i]->GetValue();
        const float fStep = (v.fMax - v.fMin) / float(n);
        for (int k = 0; k < n; ++k) {
            SCatVarLevelInfo l;
            l.fLow = v.fMin + fStep * float(k);
            l.fHigh = k + 1 == n ? v.fMax : v.fMin + fStep * float(k + 1);
            l.sName = FormatFloat(l.fLow, 1, 3) + "-" + FormatFloat(l.fHigh, 1, 3);
            v.levels.push_back(l);
        }
    }
    return true;
}

bool AskConvertToMix(SConvertToMixVarsRequest& q)
{
    CForm dlg("Convert to Mixture Variables");
    auto* sets = new wxChoice(&dlg, wxID_ANY);
    for (const std::string& s : q.setNames)
        sets->Append(wxString::FromUTF8(s));
    if (!q.setNames.empty())
        sets->SetSelection(0);
    dlg.AddRow("&Variables:", sets);
    auto* sum = new wxTextCtrl(&dlg, wxID_ANY, wxString::FromUTF8(FormatFloat(q.fMixSum, 1, 3)));
    dlg.AddRow("Mixture &sum:", sum);
    dlg.Finish();
    dlg.Bind(
        wxEVT_BUTTON,
        [&](wxCommandEvent& e) {
            char* end = nullptr;
            const std::string s = Trimmed(Text(sum));
            const double d = std::strtod(s.c_str(), &end);
            if (sets->GetSelection() < 0 || s.empty() || *end != 0 || !(d > 0)) {
                wxMessageBox("Choose a variable set and enter a mixture sum above 0", dlg.GetTitle(),
                             wxOK | wxICON_INFORMATION, &dlg);
                return;
            }
            q.sSetName = q.setNames[size_t(sets->GetSelection())];
            q.fMixSum = float(d);
            e.Skip();
        },
        wxID_OK);
    return dlg.ShowModal() == wxID_OK;
}

} // namespace

void BindCatMixCommands(wxWindow* pFrame, CEditorWxView* pView)
{
    for (int32_t id : kCommands) {
        const int menuId = EditorTaskMenuId(id);
        pFrame->Bind(
            wxEVT_MENU,
            [pView, id](wxCommandEvent&) {
                try {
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
                CStdEditorDoc* d = pView->GetModel();
                e.Enable(d && IsCatMixCommandEnabled(id, CatMixCmdState(*d)));
            },
            menuId);
    }
}

void InstallCatMixDialogsWx()
{
    SetCatVarWizard(&AskCatVar);
    SetConvertToCatVarDialog(&AskConvertToCat);
    SetCatRangesDialog(&AskRanges);
    SetConvertToMixVarsDialog(&AskConvertToMix);
}
