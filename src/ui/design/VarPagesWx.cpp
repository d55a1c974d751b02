// The variable pages of the design wizard in wxWidgets: design variables (new and extended, with
// "Delete Design Variable") and non-design variables.

#include "ui/design/DesignPageWx.h"

#include "design/DesignDlgs.h"
#include "designwiz/DesVarDlg.h"
#include "designwiz/ExtDesVarPage.h"
#include "designwiz/VarPages.h"
#include "platform/UserHooks.h"
#include "ui/controls/ExtControls.h"
#include "ui/design/DesignHelpWx.h"
#include "ui/design/DesignWizardWx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace designwx {
namespace {

class CDefDesVarsWx : public CDesPageWx {
public:
    CDefDesVarsWx(CCommonWizard* w, CDesignDlgs& r, int nTemplate)
        : CDefDesVarsWx(w, r, std::make_unique<CDefDesVarsModel>(&r, nTemplate == 6033, nTemplate))
    {}
    CDefDesVarsWx(CCommonWizard* w, CDesignDlgs& r, std::unique_ptr<CDefDesVarsModel> model)
        : CDesPageWx(w, std::move(model)), m_r(r)
    {
        const bool bMix = TemplateId() == 6033 || TemplateId() == 6034;
        if (!bMix) {
            auto* t =
                new wxStaticText(this, 1235,
                                 "You are now ready to specify your process variables. Click New to enter a "
                                 "new variable. Click Properties to modify an existing variable.");
            t->Wrap(500);
            m_pBody->Add(t, 0, wxALL, 4);
        }
        m_pBody->Add(Headings(this, {{"&ID", 40},
                                     {"Name", 140},
                                     {bMix ? "LB" : "Data Type", 100},
                                     {bMix ? "UB" : "Levels", 200}}),
                     0, wxLEFT, 6);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        m_pList = MakeList(this, IDC_VARLIST, {0, 40, 180, 280}, wxSize(420, 150));
        row->Add(m_pList, 1, wxEXPAND | wxALL, 3);
        auto* buttons = new wxBoxSizer(wxVERTICAL);
        AddButton(this, buttons, IDC_NEW, "N&ew...");
        AddButton(this, buttons, IDC_DELETE, "&Delete");
        AddButton(this, buttons, IDC_PROPERTIES, "&Properties...");
        if (bMix)
            AddButton(this, buttons, IDC_ADJUST_SIMPLEX, "Adjust to &Simplex");
        row->Add(buttons, 0);
        m_pBody->Add(row, 1, wxEXPAND);
        auto* star = new wxBoxSizer(wxHORIZONTAL);
        m_pStarLabel = new wxStaticText(this, 1104, "St&ar Points Distance from Center with 0 Variables:");
        m_pStar = new wxTextCtrl(this, IDC_STAR, "", wxDefaultPosition, wxSize(80, -1));
        m_pStar->SetMaxLength(11);
        star->Add(m_pStarLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
        star->Add(m_pStar, 0, wxALL, 3);
        AddButton(this, star, IDC_STAR_DEFAULT, "Def&ault");
        m_pBody->Add(star, 0);
        auto* mix = new wxBoxSizer(wxHORIZONTAL);
        if (bMix) {
            mix->Add(new wxStaticText(this, 1195, "Mi&x Sum:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
            m_pMixSum = new wxTextCtrl(this, IDC_MIXSUM, "", wxDefaultPosition, wxSize(80, -1));
            m_pMixSum->SetMaxLength(11);
            mix->Add(m_pMixSum, 0, wxALL, 3);
            mix->Add(new wxStaticText(this, 1196, "%"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
            mix->AddSpacer(24);
            m_pMixSum->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
                e.Skip();
                float f = 0.0f;
                if (m_pMixSum->IsModified() && ParseLevelValue(U(m_pMixSum->GetValue()), f) &&
                    M().SetMixSum(f)) {
                    m_pMixSum->DiscardEdits();
                    CallAfter([this] { Refresh(); });
                }
            });
        }
        m_pConstr = new wxCheckBox(this, IDC_CONSTRAINTS, "&Multi-linear Constraints");
        mix->Add(m_pConstr, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
        m_pBody->Add(mix, 0);
        M().m_RunVarDlg = [this](CVar& v, bool bAdd, int32_t nTemplate) {
            return RunDesignVarDialog(this, m_r, v, bAdd, nTemplate);
        };
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { Act([this] { M().OnNew(); }); }, IDC_NEW);
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { Act([this] { M().OnDelete(); }); }, IDC_DELETE);
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { Act([this] { M().OnProperties(); }); }, IDC_PROPERTIES);
        Bind(
            wxEVT_BUTTON,
            [this](wxCommandEvent&) {
                if (CommitFields())
                    Act([this] { M().OnAdjustSimplex(); });
            },
            IDC_ADJUST_SIMPLEX);
        m_pConstr->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            const bool b = m_pConstr->GetValue();
            Act([this, b] { M().OnConstraintCheck(b); });
        });
        m_pList->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) {
            if (M().m_bDoubleClickOpens)
                Act([this] { M().OnProperties(); });
        });
        m_pList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
            Act([this] { M().OnSelectionChanged(m_pList->GetSelection()); });
        });
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { Act([this] { M().OnStarDefault(); }); },
            IDC_STAR_DEFAULT);
    }
    CDefDesVarsModel& M() { return static_cast<CDefDesVarsModel&>(Model()); }
    void Act(const std::function<void()>& f)
    {
        Guard(f);
        Refresh();
    }
    bool CommitFields() override
    {
        if (m_pMixSum && m_pMixSum->IsModified()) {
            float f = 0.0f;
            if (!ParseLevelValue(U(m_pMixSum->GetValue()), f) || !M().SetMixSum(f)) {
                plat::Hooks().MessageBox(m_r.m_MixAndDOptDes.m_bPercent
                                             ? "Enter a number between 0.0 and 100.0."
                                             : "Enter a number between 0.00 and 1.00.",
                                         plat::MB_OK | plat::MB_ICONWARNING, 0);
                m_pMixSum->SetFocus();
                return false;
            }
            m_pMixSum->DiscardEdits();
        }
        if (!M().m_bStarShown || !m_pStar->IsModified())
            return true;
        float f = 0.0f;
        if (!ParseLevelValue(U(m_pStar->GetValue()), f) || !M().SetStarDistance(f)) {
            plat::Hooks().MessageBox("Enter a number between 1.00 and " + FormatDec(M().m_fStarMax, 2) + ".",
                                     plat::MB_OK | plat::MB_ICONWARNING, 0);
            m_pStar->SetFocus();
            return false;
        }
        m_pStar->DiscardEdits();
        return true;
    }
    void Refresh() override
    {
        FillList(m_pList, M().m_Rows, M().m_nSel);
        FindWindow(IDC_NEW)->Show(M().m_bNewShown);
        FindWindow(IDC_NEW)->Enable(M().m_bNewEnabled);
        FindWindow(IDC_DELETE)->SetLabel(W(M().m_sDeleteText));
        FindWindow(IDC_DELETE)->Enable(M().m_bDeleteEnabled);
        FindWindow(IDC_PROPERTIES)->Enable(M().m_bPropertiesEnabled);
        EnableWizardButton(wxID_FORWARD, M().m_bNextEnabled);
        const bool bStar = M().m_bStarShown;
        for (int id : {1104, int(IDC_STAR), int(IDC_STAR_DEFAULT)})
            FindWindow(id)->Show(bStar);
        if (bStar) {
            m_pStarLabel->SetLabel(W(M().m_sStarLabel));
            m_pStar->ChangeValue(W(FormatDec(M().GetStarDistance(), 2)));
        }
        if (m_pMixSum) {
            const bool bPercent = m_r.m_MixAndDOptDes.m_bPercent;
            m_pMixSum->ChangeValue(W(FormatDec(M().GetMixSumShown(), bPercent ? 1 : 2)));
            FindWindow(1196)->Show(bPercent);
            FindWindow(IDC_ADJUST_SIMPLEX)->SetLabel(W(M().m_sAdjustText));
        }
        // The box leads to the constraint page: without one in the sheet it stays off.
        m_pConstr->Show(M().m_bConstraintShown);
        m_pConstr->Enable(M().m_bConstraintEnabled && FindPage(6035, true) != nullptr);
        m_pConstr->SetValue(M().m_bConstraintChecked);
        Layout();
        CDesPageWx::Refresh();
    }

private:
    CDesignDlgs& m_r;
    CExtListBox* m_pList;
    wxStaticText* m_pStarLabel;
    wxTextCtrl* m_pStar;
    wxTextCtrl* m_pMixSum = nullptr;
    wxCheckBox* m_pConstr;
};

/// "Delete Design Variable": which level's experiments of a fraction stay.
class CDeleteDesVarDlgWx : public wxDialog {
public:
    CDeleteDesVarDlgWx(wxWindow* pParent, CVar& v)
        : wxDialog(pParent, wxID_ANY, "Delete Design Variable"), m_model(&v)
    {
        m_model.OnInitDialog();
        auto* top = new wxBoxSizer(wxVERTICAL);
        top->Add(new wxStaticText(this, wxID_ANY, "Keep selected level:"), 0, wxALL, 6);
        top->Add(Headings(this, {{"&Level", 50}, {"Value", 150}}), 0, wxLEFT | wxRIGHT, 8);
        m_pList = MakeList(this, 1074, {0, 50}, wxSize(240, 110));
        FillList(m_pList, m_model.m_Rows, m_model.m_nSel);
        top->Add(m_pList, 1, wxEXPAND | wxLEFT | wxRIGHT, 6);
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, 4);
        buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
        buttons->Add(new wxButton(this, wxID_HELP, "Help"), 0, wxALL, 4);
        top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);
        SetSizerAndFit(top);
        m_pList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { m_model.m_nSel = m_pList->GetSelection(); });
        Bind(
            wxEVT_BUTTON,
            [this](wxCommandEvent&) {
                bool bOk = false;
                CDesPageWx::Guard([&] { bOk = m_model.OnOK(); });
                if (bOk)
                    EndModal(wxID_OK);
            },
            wxID_OK);
        Bind(
            wxEVT_BUTTON, [](wxCommandEvent&) { ShowDesignHelp(DesignDialogHelpContext(6032)); }, wxID_HELP);
        CentreOnParent();
    }

private:
    CDeleteDesVarDlgModel m_model;
    CExtListBox* m_pList;
};

class CExtDefDesVarsWx : public CDefDesVarsWx {
public:
    CExtDefDesVarsWx(CCommonWizard* w, CDesignDlgs& r, int nTemplate)
        : CDefDesVarsWx(w, r, std::make_unique<CExtDefDesVarsModel>(&r, nTemplate == 6034, nTemplate))
    {
        auto& m = static_cast<CExtDefDesVarsModel&>(M());
        if (auto* t = dynamic_cast<wxStaticText*>(FindWindow(1235))) {
            t->SetLabel(W(m.m_sIntro));
            t->Wrap(500);
        }
        m.m_RunDeleteDlg = [this](CVar& v) {
            CDeleteDesVarDlgWx dlg(this, v);
            return dlg.ShowModal() == wxID_OK;
        };
    }
};

class CDefNonDesVarsWx : public CDesPageWx {
public:
    CDefNonDesVarsWx(CCommonWizard* w, CDesignDlgs& r, int nTemplate)
        : CDesPageWx(w, std::make_unique<CDefNonDesVarsModel>(&r, nTemplate)), m_r(r)
    {
        m_pBody->Add(Headings(this, {{"N&o", 40}, {"Name", 160}, {"Type", 100}, {"Data Type", 100}}), 0,
                     wxLEFT, 6);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        m_pList = MakeList(this, IDC_NONDES_LIST, {0, 40, 200, 300}, wxSize(420, 170));
        row->Add(m_pList, 1, wxEXPAND | wxALL, 3);
        auto* buttons = new wxBoxSizer(wxVERTICAL);
        AddButton(this, buttons, IDC_NONDES_NEW, "N&ew...");
        AddButton(this, buttons, IDC_NONDES_DELETE, "&Delete");
        AddButton(this, buttons, IDC_NONDES_PROPERTIES, "&Properties...");
        row->Add(buttons, 0);
        m_pBody->Add(row, 1, wxEXPAND);
        M().m_RunVarDlg = [this](CVar& v, bool bAdd, int32_t nTemplate) {
            return RunDesignVarDialog(this, m_r, v, bAdd, nTemplate);
        };
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { Act([this] { M().OnNew(); }); }, IDC_NONDES_NEW);
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { Act([this] { M().OnDelete(); }); }, IDC_NONDES_DELETE);
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { Act([this] { M().OnProperties(); }); },
            IDC_NONDES_PROPERTIES);
        m_pList->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { Act([this] { M().OnProperties(); }); });
        m_pList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
            Act([this] { M().OnSelectionChanged(m_pList->GetSelection()); });
        });
    }
    CDefNonDesVarsModel& M() { return static_cast<CDefNonDesVarsModel&>(Model()); }
    void Act(const std::function<void()>& f)
    {
        Guard(f);
        Refresh();
    }
    void Refresh() override
    {
        FillList(m_pList, M().m_Rows, M().m_nSel);
        FindWindow(IDC_NONDES_DELETE)->Enable(M().m_bDeleteEnabled);
        FindWindow(IDC_NONDES_PROPERTIES)->Enable(M().m_bPropertiesEnabled);
        CDesPageWx::Refresh();
    }

private:
    CDesignDlgs& m_r;
    CExtListBox* m_pList;
};

} // namespace

CDesPageWx* NewDefDesVarsPage(CCommonWizard* w, CDesignDlgs& r, int32_t nTemplate)
{
    return new CDefDesVarsWx(w, r, nTemplate);
}

CDesPageWx* NewExtDefDesVarsPage(CCommonWizard* w, CDesignDlgs& r, int32_t nTemplate)
{
    return new CExtDefDesVarsWx(w, r, nTemplate);
}

CDesPageWx* NewDefNonDesVarsPage(CCommonWizard* w, CDesignDlgs& r, int32_t nTemplate)
{
    return new CDefNonDesVarsWx(w, r, nTemplate);
}

} // namespace designwx
