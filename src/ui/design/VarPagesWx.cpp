// The variable pages of the design wizard in wxWidgets: design variables (new and extended, with
// "Delete Design Variable") and non-design variables.

#include "ui/design/DesignPageWx.h"

#include "design/DesignDlgs.h"
#include "designwiz/DesVarDlg.h"
#include "designwiz/ExtDesVarPage.h"
#include "designwiz/VarPages.h"
#include "numeric/Text.h"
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

/// Binds a variable page's New, Delete and Properties (`ids` in that order), its list's clicks
/// and its variable dialog to the page's model.
template <class TPage>
void BindVarList(TPage* page, CExtListBox* list, CDesignDlgs& r, const int (&ids)[3])
{
    // The model opens the variable dialog through this hook, and the dialog works on the caller's
    // variable by reference. The hook keeps the page pointer and a reference to r, so both must
    // live as long as it can be called.
    page->M().m_RunVarDlg = [page, &r](CVar& v, bool bAdd, int32_t nTemplate) {
        return RunDesignVarDialog(page, r, v, bAdd, nTemplate);
    };
    // Works for any page class that has M, Act and OpensOnDoubleClick. The ids are read only while
    // binding, so the caller may pass a temporary array, but their order decides which button does
    // what.
    page->Bind(
        wxEVT_BUTTON, [page](wxCommandEvent&) { page->Act([page] { page->M().OnNew(); }); }, ids[0]);
    page->Bind(
        wxEVT_BUTTON, [page](wxCommandEvent&) { page->Act([page] { page->M().OnDelete(); }); }, ids[1]);
    page->Bind(
        wxEVT_BUTTON, [page](wxCommandEvent&) { page->Act([page] { page->M().OnProperties(); }); }, ids[2]);
    list->Bind(wxEVT_LISTBOX_DCLICK, [page](wxCommandEvent&) {
        // Asked at each double click and not once at binding, so the answer can follow the model's
        // present state.
        if (page->OpensOnDoubleClick())
            page->Act([page] { page->M().OnProperties(); });
    });
    list->Bind(wxEVT_LISTBOX, [page, list](wxCommandEvent&) {
        // The row is read from the list before the Refresh inside Act fills it again from the
        // model.
        page->Act([page, list] { page->M().OnSelectionChanged(list->GetSelection()); });
    });
}

// Serves process variables and mixture variables alike, and is the base of the page for extended
// designs. Mixture templates get bounds, a mix sum and the simplex button; process templates get
// data types, levels and an introduction.
class CDefDesVarsWx : public CDesPageWx {
public:
    // Template 6033 is the mixture case here, and the model is told so by its second argument.
    CDefDesVarsWx(CCommonWizard* w, CDesignDlgs& r, int nTemplate)
        : CDefDesVarsWx(w, r, std::make_unique<CDefDesVarsModel>(&r, nTemplate == 6033, nTemplate))
    {}
    // Takes a ready-made model, so that a derived page can supply its own kind while the controls
    // are built once for both.
    CDefDesVarsWx(CCommonWizard* w, CDesignDlgs& r, std::unique_ptr<CDefDesVarsModel> model)
        : CDesPageWx(w, std::move(model)), m_r(r)
    {
        // 6034 reaches this point from the extended page, 6033 from the constructor above.
        const bool bMix = TemplateId() == 6033 || TemplateId() == 6034;
        if (!bMix)
            AddIntro(
                "You are now ready to specify your process variables. Click New to enter a new variable. "
                "Click Properties to modify an existing variable.",
                1235, 4);
        m_pBody->Add(Headings(this, {{"&ID", 40},
                                     {"Name", 140},
                                     {bMix ? "LB" : "Data Type", 100},
                                     {bMix ? "UB" : "Levels", 200}}),
                     0, wxLEFT, 6);
        // The column starts are the running sums of the heading widths above: 0, 40, 40 + 140 =
        // 180 and 180 + 100 = 280. Change a width and the starts after it must change too. The
        // call also sets m_pList, which the binding below needs.
        wxBoxSizer* buttons = AddVarList(this, m_pBody, m_pList, IDC_VARLIST, {0, 40, 180, 280},
                                         wxSize(420, 150), {IDC_NEW, IDC_DELETE, IDC_PROPERTIES});
        if (bMix)
            AddButton(this, buttons, IDC_ADJUST_SIMPLEX, "Adjust to &Simplex");
        auto* star = new wxBoxSizer(wxHORIZONTAL);
        // The star controls exist on each variant of the page; Refresh shows or hides them.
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
                // The control must still do its own focus handling.
                e.Skip();
                float f = 0.0f;
                // A good number is taken as soon as the user leaves the field. A bad one brings no
                // message here and stays marked as modified, so CommitFields finds it later and
                // reports it. The parse comes first because it fills f.
                if (m_pMixSum->IsModified() && ParseLevelValue(U(m_pMixSum->GetValue()), f) &&
                    M().SetMixSum(f)) {
                    m_pMixSum->DiscardEdits();
                    // Waits until the focus change is over before the page is filled and laid out
                    // again.
                    CallAfter([this] { Refresh(); });
                }
            });
        }
        m_pConstr = new wxCheckBox(this, IDC_CONSTRAINTS, "&Multi-linear Constraints");
        mix->Add(m_pConstr, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
        m_pBody->Add(mix, 0);
        BindVarList(this, m_pList, m_r, {IDC_NEW, IDC_DELETE, IDC_PROPERTIES});
        // Bound on process pages as well, where the button is not created and the handler has
        // nothing to answer.
        Bind(
            wxEVT_BUTTON,
            [this](wxCommandEvent&) {
                // A mix sum still in its field has to reach the model before the adjustment is
                // made; if it is refused, nothing is adjusted.
                if (CommitFields())
                    Act([this] { M().OnAdjustSimplex(); });
            },
            IDC_ADJUST_SIMPLEX);
        m_pConstr->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            const bool b = m_pConstr->GetValue();
            // Refresh sets the box from the model again, so the tick stays only if the model
            // agrees.
            Act([this, b] { M().OnConstraintCheck(b); });
        });
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { Act([this] { M().OnStarDefault(); }); },
            IDC_STAR_DEFAULT);
    }
    CDefDesVarsModel& M() { return static_cast<CDefDesVarsModel&>(Model()); }
    bool OpensOnDoubleClick() { return M().m_bDoubleClickOpens; }
    void Act(const std::function<void()>& f)
    {
        Guard(f);
        Refresh();
    }
    // Stores the typed mix sum, then the star distance. The first refusal shows a message, returns
    // the focus to its field and gives false; a mix sum accepted before a refused star distance
    // stays in the model. Fields the user has not changed are skipped.
    bool CommitFields() override
    {
        if (m_pMixSum && m_pMixSum->IsModified()) {
            float f = 0.0f;
            if (!ParseLevelValue(U(m_pMixSum->GetValue()), f) || !M().SetMixSum(f)) {
                // The wording follows the unit in use: up to 100.0 for percent, up to 1.00 for
                // fractions. The decision itself has been made by SetMixSum.
                plat::Hooks().MessageBox(LevelValueRefusal(m_r.m_MixAndDOptDes.m_bPercent
                                                               ? "Enter a number between 0.0 and 100.0."
                                                               : "Enter a number between 0.00 and 1.00.",
                                                           U(m_pMixSum->GetValue())),
                                         plat::MB_OK | plat::MB_ICONWARNING, 0);
                m_pMixSum->SetFocus();
                return false;
            }
            m_pMixSum->DiscardEdits();
        }
        // Text in a hidden star field is not examined, as the user could not correct it.
        if (!M().m_bStarShown || !m_pStar->IsModified())
            return true;
        float f = 0.0f;
        if (!ParseLevelValue(U(m_pStar->GetValue()), f) || !M().SetStarDistance(f)) {
            // The upper limit is read from the model for the message, so the text keeps up when
            // that limit changes.
            plat::Hooks().MessageBox(
                LevelValueRefusal("Enter a number between 1.00 and " + FormatDec(M().m_fStarMax, 2) + ".",
                                  U(m_pStar->GetValue())),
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
        // The casts give the braced list a single element type, which the loop needs to work out
        // its type.
        for (int id : {1104, int(IDC_STAR), int(IDC_STAR_DEFAULT)})
            FindWindow(id)->Show(bStar);
        if (bStar) {
            m_pStarLabel->SetLabel(W(M().m_sStarLabel));
            // ChangeValue sends no text event and clears the modified mark, so CommitFields takes
            // up only what is typed after this Refresh.
            m_pStar->ChangeValue(W(FormatDec(M().GetStarDistance(), 2)));
        }
        if (m_pMixSum) {
            const bool bPercent = m_r.m_MixAndDOptDes.m_bPercent;
            // One decimal for percent and two for fractions, so a full mixture reads 100.0 or
            // 1.00.
            m_pMixSum->ChangeValue(W(FormatDec(M().GetMixSumShown(), bPercent ? 1 : 2)));
            FindWindow(1196)->Show(bPercent);
            FindWindow(IDC_ADJUST_SIMPLEX)->SetLabel(W(M().m_sAdjustText));
        }
        // The box leads to the constraint page: without one in the sheet it stays off.
        m_pConstr->Show(M().m_bConstraintShown);
        m_pConstr->Enable(M().m_bConstraintEnabled && FindPage(6035, true) != nullptr);
        m_pConstr->SetValue(M().m_bConstraintChecked);
        // Hidden and shown controls and new label lengths change the space needed.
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
        // Has to come before FillList, which takes the rows and the selected level from the model.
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
        // The model follows each click, so OnOK finds the chosen level without asking the list.
        m_pList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { m_model.m_nSel = m_pList->GetSelection(); });
        Bind(
            wxEVT_BUTTON,
            [this](wxCommandEvent&) {
                bool bOk = false;
                // The dialog closes only if the model accepts the choice. As the handler does not
                // call Skip, the standard OK handling does not close it either. Cancel has no
                // handler here and keeps the standard one of wxDialog.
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
    // Holds the address of the caller's variable, which must exist until the dialog is gone.
    CDeleteDesVarDlgModel m_model;
    CExtListBox* m_pList;
};

// The same page over an extended model: only the introduction and the question asked on deletion
// are added.
class CExtDefDesVarsWx : public CDefDesVarsWx {
public:
    CExtDefDesVarsWx(CCommonWizard* w, CDesignDlgs& r, int nTemplate)
        : CDefDesVarsWx(w, r, std::make_unique<CExtDefDesVarsModel>(&r, nTemplate == 6034, nTemplate))
    {
        auto& m = static_cast<CExtDefDesVarsModel&>(M());
        // Mixture pages have no introduction, so the search finds nothing there; the cast then
        // gives null and the step is left out.
        if (auto* t = dynamic_cast<wxStaticText*>(FindWindow(1235))) {
            t->SetLabel(W(m.m_sIntro));
            // Wrap breaks the text now in the label, so it must follow SetLabel.
            t->Wrap(500);
        }
        // The dialog lives only for this call, and true means the user confirmed a level with OK.
        m.m_RunDeleteDlg = [this](CVar& v) {
            CDeleteDesVarDlgWx dlg(this, v);
            return dlg.ShowModal() == wxID_OK;
        };
    }
};

// The plainest of the variable pages: a list with its three buttons, and no fields of its own to
// commit.
class CDefNonDesVarsWx : public CDesPageWx {
public:
    CDefNonDesVarsWx(CCommonWizard* w, CDesignDlgs& r, int nTemplate)
        : CDesPageWx(w, std::make_unique<CDefNonDesVarsModel>(&r, nTemplate))
    {
        m_pBody->Add(Headings(this, {{"N&o", 40}, {"Name", 160}, {"Type", 100}, {"Data Type", 100}}), 0,
                     wxLEFT, 6);
        // One array serves both calls below, so the buttons and their handlers cannot get out of
        // step.
        constexpr int kButtons[3] = {IDC_NONDES_NEW, IDC_NONDES_DELETE, IDC_NONDES_PROPERTIES};
        // The starts again add up the heading widths: 0, 40, 40 + 160 = 200 and 200 + 100 = 300.
        AddVarList(this, m_pBody, m_pList, IDC_NONDES_LIST, {0, 40, 200, 300}, wxSize(420, 170), kButtons);
        BindVarList(this, m_pList, r, kButtons);
    }
    CDefNonDesVarsModel& M() { return static_cast<CDefNonDesVarsModel&>(Model()); }
    // Required by BindVarList; on this page a double click opens the properties without asking the
    // model.
    bool OpensOnDoubleClick() { return true; }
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
    CExtListBox* m_pList;
};

} // namespace

// Each maker hides the page class behind a common type, so the wizard needs none of these classes
// by name.
const PageMaker NewDefDesVarsPage = MakePage<CDefDesVarsWx>;
const PageMaker NewExtDefDesVarsPage = MakePage<CExtDefDesVarsWx>;
const PageMaker NewDefNonDesVarsPage = MakePage<CDefNonDesVarsWx>;

} // namespace designwx
