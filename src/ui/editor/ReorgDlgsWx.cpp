#include "ui/editor/ReorgDlgsWx.h"

#include "editing/DuplicateCommands.h"
#include "numeric/Msg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <functional>
#include <string>
#include <vector>

namespace {

wxWindow* Parent()
{
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

/// One form: rows of a label and a control, then OK and Cancel; OK reads the controls into the
/// request and asks its check.
class CRequestForm : public wxDialog {
public:
    explicit CRequestForm(const char* sTitle) : wxDialog(Parent(), wxID_ANY, sTitle)
    {
        m_pGrid = new wxFlexGridSizer(2, 6, 10);
        m_pGrid->AddGrowableCol(1);
    }
    wxChoice* AddSetChoice(const char* sLabel, const std::vector<std::string>& names, const std::string& sSel)
    {
        auto* c = new wxChoice(this, wxID_ANY);
        for (const std::string& s : names)
            c->Append(wxString::FromUTF8(s));
        c->SetStringSelection(wxString::FromUTF8(sSel));
        Row(sLabel, c);
        return c;
    }
    wxRadioBox* AddRadio(const char* sLabel, std::vector<const char*> items, int nSel)
    {
        wxArrayString a;
        for (const char* s : items)
            a.Add(wxString::FromUTF8(s));
        auto* r =
            new wxRadioBox(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, a, 0, wxRA_SPECIFY_COLS);
        r->SetSelection(nSel);
        Row(sLabel, r);
        return r;
    }
    wxSpinCtrl* AddSpin(const char* sLabel, int nMin, int nMax, int nValue)
    {
        auto* s = new wxSpinCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, nMin,
                                 nMax, nValue);
        Row(sLabel, s);
        return s;
    }
    /// Lays the form out; `read` fills the request, `refusal` checks it.
    bool Run(std::function<void()> read, std::function<std::string()> refusal)
    {
        auto* top = new wxBoxSizer(wxVERTICAL);
        top->Add(m_pGrid, 1, wxEXPAND | wxALL, 10);
        top->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
        SetSizerAndFit(top);
        CentreOnParent();
        Bind(
            wxEVT_BUTTON,
            [this, read, refusal](wxCommandEvent&) {
                read();
                // A refusal keeps the form open.
                if (const std::string s = refusal(); !s.empty()) {
                    InformationMsg("%s", s.c_str());
                    return;
                }
                EndModal(wxID_OK);
            },
            wxID_OK);
        return ShowModal() == wxID_OK;
    }

private:
    void Row(const char* sLabel, wxWindow* w)
    {
        m_pGrid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(sLabel)), 0,
                     wxALIGN_CENTER_VERTICAL);
        m_pGrid->Add(w, 1, wxEXPAND);
    }
    wxFlexGridSizer* m_pGrid;
};

std::string Chosen(wxChoice* c)
{
    return c->GetSelection() == wxNOT_FOUND ? std::string() : c->GetStringSelection().utf8_string();
}

bool RunDup3D(SDup3DRequest& q)
{
    CRequestForm f("Duplicate As 3D Table");
    wxChoice* sams = f.AddSetChoice("&Samples:", q.samSetNames, q.sSamSetName);
    wxChoice* vars = f.AddSetChoice("&Variables:", q.varSetNames, q.sVarSetName);
    wxRadioBox* layout = f.AddRadio(
        "Layout",
        {"O&V\u00B2 (objects x variables x variables)", "&O\u00B2V (objects x objects x variables)"},
        q.nLayout);
    wxSpinCtrl* priVars = f.AddSpin("Primary &variables:", 1, 999999, q.nPriVars);
    wxSpinCtrl* secVars = f.AddSpin("Secondary va&riables:", 0, 999999, q.nSecVars);
    wxSpinCtrl* priSams = f.AddSpin("Primary &samples:", 1, 999999, q.nPriSams);
    wxSpinCtrl* secSams = f.AddSpin("Secondary sa&mples:", 0, 999999, q.nSecSams);
    auto show = [&] {
        priVars->SetValue(q.nPriVars);
        secVars->SetValue(q.nSecVars);
        priSams->SetValue(q.nPriSams);
        secSams->SetValue(q.nSecSams);
        secVars->Enable(q.nLayout == 0);
        secSams->Enable(q.nLayout == 1);
    };
    show();
    layout->Bind(wxEVT_RADIOBOX, [&](wxCommandEvent&) {
        q.nLayout = layout->GetSelection();
        q.ApplyLayout();
        show();
    });
    // The secondary count follows the primary one of the kind that is split.
    auto follow = [&](wxSpinEvent&) {
        q.nPriVars = priVars->GetValue();
        q.nPriSams = priSams->GetValue();
        q.SecondaryFromPrimary();
        show();
    };
    priVars->Bind(wxEVT_SPINCTRL, follow);
    priSams->Bind(wxEVT_SPINCTRL, follow);
    return f.Run(
        [&] {
            q.sSamSetName = Chosen(sams);
            q.sVarSetName = Chosen(vars);
            q.nLayout = layout->GetSelection();
            q.nPriVars = priVars->GetValue();
            q.nSecVars = q.nLayout == 0 ? secVars->GetValue() : 0;
            q.nPriSams = priSams->GetValue();
            q.nSecSams = q.nLayout == 1 ? secSams->GetValue() : 0;
        },
        [&] { return q.check ? q.check(q) : std::string(); });
}

bool RunConvertVector(SConvertVectorRequest& q)
{
    CRequestForm f("Convert Vector to Data Table");
    wxRadioBox* kind = f.AddRadio("Vector", {"&Variable", "&Sample"}, q.bColumn ? 0 : 1);
    wxSpinCtrl* no = f.AddSpin("&Number:", 1, std::max(1, std::max(q.nTableVars, q.nTableSams)), q.nVecNo);
    wxSpinCtrl* nVars = f.AddSpin("V&ariables:", 1, 999999, q.nNumVars);
    wxSpinCtrl* nSams = f.AddSpin("Sa&mples:", 1, 999999, q.nNumSams);
    return f.Run(
        [&] {
            q.bColumn = kind->GetSelection() == 0;
            q.nVecNo = no->GetValue();
            q.nNumVars = nVars->GetValue();
            q.nNumSams = nSams->GetValue();
        },
        [&] {
            std::string s = q.check ? q.check(q) : std::string();
            if (s.empty())
                if (const std::string w = q.SizeWarning(); !w.empty())
                    InformationMsg("%s", w.c_str());
            return s;
        });
}

} // namespace

void InstallReorgDialogsWx()
{
    SetDup3DDialog(&RunDup3D);
    SetConvertVectorDialog(&RunConvertVector);
}
