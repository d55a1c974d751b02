// The design wizard's sheet and pages in wxWidgets. Every page shows its model and passes the
// user's actions to it; Back and Next first commit the page's fields, then ask the model, whose
// answer vetoes the change and shows the page of that template id, keeps the page, or ends the
// sheet.

#include "ui/design/DesignWizardWx.h"

#include "appcore/AppCore.h"
#include "base/ErrorMsg.h"
#include "datatable/RawDesignData.h"
#include "design/BaseDesign.h"
#include "design/DesignDlgs.h"
#include "designwiz/BuildPages.h"
#include "designwiz/ConstrPages.h"
#include "designwiz/DesVarDlg.h"
#include "designwiz/ExtDesVarPage.h"
#include "designwiz/ExtendPages.h"
#include "designwiz/FracPages.h"
#include "designwiz/GenPage.h"
#include "designwiz/MixPages.h"
#include "designwiz/RunPages.h"
#include "designwiz/VarPages.h"
#include "options/IntSqrEffects.h"
#include "platform/UserHooks.h"
#include "scopes/RawDataScopeInfo.h"
#include "sets/Set.h"
#include "store/UserDefs.h"
#include "ui/controls/ExtControls.h"
#include "ui/controls/Wizard.h"
#include "ui/design/DesignHelpWx.h"
#include "ui/design/LabReportDlgWx.h"
#include "ui/filedlg/FileChooserWx.h"
#include "ui/setup/OptionDlgsWx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <map>

namespace {

wxString W(const std::string& s)
{
    return wxString::FromUTF8(s);
}

std::string U(const wxString& s)
{
    return std::string(s.utf8_str());
}

/// Text of the record for a multi-line pane.
wxString Lines(const std::string& s)
{
    wxString t = W(s);
    t.Replace("\r\n", "\n");
    return t;
}

/// Ids of the wizard's own controls.
enum : int {
    IDC_INFO = 1010,
    IDC_VARLIST = 1061,
    IDC_NEW = 1055,
    IDC_DELETE = 1056,
    IDC_PROPERTIES = 1051,
    IDC_STAR = 1105,
    IDC_STAR_DEFAULT = 1165,
    IDC_NONDES_LIST = 1015,
    IDC_NONDES_NEW = 1057,
    IDC_NONDES_DELETE = 1058,
    IDC_NONDES_PROPERTIES = 1052,
    IDC_REPLICATES = 1096,
    IDC_CENTER = 1097,
    IDC_REFLIST = 1100,
    IDC_REFNAME = 1025,
    IDC_REFREPS = 1101,
    IDC_REF_NEW = 1102,
    IDC_REF_DELETE = 1048,
    IDC_KEEPREF = 1123,
    IDC_KEPT = 1125,
    IDC_AVAILABLE = 1117,
    IDC_SELECT = 1127,
    IDC_UNSELECT = 1126,
    IDC_RERANDOMIZE = 1178,
    IDC_LABREPORT = 1179,
    IDC_PREVIEW = 1180,
    IDC_ADJUST_SIMPLEX = 1200,
    IDC_CONSTRAINTS = 1199,
    IDC_MIXSUM = 1194,
};

// ---- the page base ----------------------------------------------------------------------------------

class CDesPageWx : public CCommonPage {
public:
    CDesPageWx(CCommonWizard* w, std::unique_ptr<CGenPageModel> m)
        : CCommonPage(w, m->GetTitle()), m_pModel(std::move(m))
    {
        auto* top = new wxBoxSizer(wxVERTICAL);
        m_pBody = new wxBoxSizer(wxVERTICAL);
        top->Add(m_pBody, 1, wxEXPAND | wxALL, 4);
        top->Add(new wxStaticText(this, wxID_ANY, "In&formation"), 0, wxLEFT | wxTOP, 4);
        m_pInfo = new wxTextCtrl(this, IDC_INFO, "", wxDefaultPosition, wxSize(520, 90),
                                 wxTE_MULTILINE | wxTE_READONLY);
        top->Add(m_pInfo, 0, wxEXPAND | wxALL, 4);
        SetSizer(top);
        Bind(wxEVT_WIZARD_PAGE_CHANGING, &CDesPageWx::OnChanging, this);
        Bind(wxEVT_WIZARD_CANCEL, &CDesPageWx::OnCancel, this);
    }
    CGenPageModel& Model() { return *m_pModel; }
    int TemplateId() const { return m_pModel->GetTemplateId(); }

    bool OnSetActive() override
    {
        SetCaptionText(m_pModel->GetTitle());
        if (!CCommonPage::OnSetActive())
            return false;
        CCommonWizard* w = GetWizard();
        m_pModel->m_bFirstInSheet = w && w->GetPageIndex(this) == 0;
        if (!Guard([&] { m_pModel->OnSetActive(); }))
            return false;
        SetCaptionText(m_pModel->GetTitle());
        Show();
        ApplyButtons();
        Refresh();
        return true;
    }
    /// Writes the model's state into the controls.
    virtual void Refresh() { ShowInfo(); }
    /// The model's information text in the pane.
    void ShowInfo() { m_pInfo->ChangeValue(Lines(m_pModel->m_sInfo)); }
    /// Commits the fields before the page is left; false keeps the page.
    virtual bool CommitFields() { return true; }

    /// Runs a model action; an exception is reported ("Unable to proceed") and gives false.
    static bool Guard(const std::function<void()>& f)
    {
        try {
            f();
            return true;
        } catch (...) {
            ReportCaughtException("Unable to proceed", std::current_exception());
            return false;
        }
    }

    /// The page of a template id in the direction of the move, or null.
    CDesPageWx* FindPage(int nTemplate, bool bForward);
    /// Text of a routing target that is not in the sheet.
    static void ShowMissingPage(int nTemplate);

protected:
    void ApplyButtons()
    {
        EnableWizardButton(wxID_BACKWARD, m_pModel->m_bBackEnabled);
        EnableWizardButton(wxID_FORWARD, m_pModel->m_bNextEnabled);
        SetButtonText(wxID_FORWARD, W(m_pModel->m_sNextText));
    }
    wxBoxSizer* m_pBody;
    wxTextCtrl* m_pInfo;
    std::unique_ptr<CGenPageModel> m_pModel;
    bool m_bRouting = false;

private:
    void OnChanging(wxWizardEvent& e);
    void OnCancel(wxWizardEvent& e)
    {
        bool bClose = true;
        Guard([&] { bClose = m_pModel->OnQueryCancel(); });
        if (!bClose)
            e.Veto();
    }
};

CDesPageWx* CDesPageWx::FindPage(int nTemplate, bool bForward)
{
    CCommonWizard* w = GetWizard();
    if (!w)
        return nullptr;
    const int me = w->GetPageIndex(this);
    auto at = [&](int i) { return dynamic_cast<CDesPageWx*>(w->GetPage(i)); };
    if (bForward) {
        for (int i = me + 1; i < w->GetPageCount(); ++i)
            if (at(i) && at(i)->TemplateId() == nTemplate)
                return at(i);
    } else {
        for (int i = me - 1; i >= 0; --i)
            if (at(i) && at(i)->TemplateId() == nTemplate)
                return at(i);
    }
    for (int i = 0; i < w->GetPageCount(); ++i)
        if (at(i) && at(i)->TemplateId() == nTemplate)
            return at(i);
    return nullptr;
}

void CDesPageWx::ShowMissingPage(int nTemplate)
{
    plat::Hooks().MessageBox("This step of the design wizard (page " + std::to_string(nTemplate) +
                                 ") is not available in this version.",
                             plat::MB_OK | plat::MB_ICONINFORMATION, 0);
}

void CDesPageWx::OnChanging(wxWizardEvent& e)
{
    if (e.GetPage() != this || m_bRouting) {
        e.Skip();
        return;
    }
    const bool bForward = e.GetDirection();
    int32_t nAnswer = -1;
    if (!CommitFields() ||
        !Guard([&] { nAnswer = bForward ? m_pModel->OnWizardNext() : m_pModel->OnWizardBack(); })) {
        e.Veto();
        return;
    }
    CCommonWizard* w = GetWizard();
    if (m_pModel->m_nEndCode != 0) {
        e.Veto();
        const int nCode = m_pModel->m_nEndCode;
        if (w)
            w->CallAfter([w, nCode] { w->DialogEnd(nCode); });
        return;
    }
    if (nAnswer == 0) {
        if (bForward ? !GetNext() : !GetPrev())
            e.Veto();
        return;
    }
    e.Veto();
    if (nAnswer < 0)
        return;
    CDesPageWx* target = FindPage(nAnswer, bForward);
    if (!target) {
        ShowMissingPage(nAnswer);
        return;
    }
    if (w)
        w->CallAfter([this, w, target, bForward] {
            // The move the model asked for is not asked again.
            m_bRouting = true;
            w->ShowPage(target, bForward);
            m_bRouting = false;
        });
}

wxButton* AddButton(wxWindow* p, wxSizer* s, int id, const char* label)
{
    auto* b = new wxButton(p, id, label);
    s->Add(b, 0, wxALL, 3);
    return b;
}

void FillList(CExtListBox* list, const std::vector<std::string>& rows, int nSel)
{
    list->DeleteAll();
    for (const std::string& r : rows)
        list->AddString(r);
    list->SetSelection(nSel >= 0 && nSel < int(rows.size()) ? nSel : wxNOT_FOUND);
    list->Refresh();
}

CExtListBox* MakeList(wxWindow* p, int id, std::initializer_list<int> cols, wxSize size)
{
    auto* l = new CExtListBox(p, id, wxDefaultPosition, size, wxBORDER_SUNKEN);
    for (int c : cols)
        l->SetColumnPos(c);
    return l;
}

wxSizer* Headings(wxWindow* p, std::initializer_list<std::pair<const char*, int>> heads)
{
    auto* s = new wxBoxSizer(wxHORIZONTAL);
    for (auto [label, w] : heads) {
        auto* t = new wxStaticText(p, wxID_ANY, label, wxDefaultPosition, wxSize(w, -1), wxST_NO_AUTORESIZE);
        s->Add(t, 0);
    }
    return s;
}

// ---- build-mode and design-type pages ----------------------------------------------------------------

class CHowToBuildWx : public CDesPageWx {
public:
    explicit CHowToBuildWx(CCommonWizard* w, CDesignDlgs& r)
        : CDesPageWx(w, std::make_unique<CHowToBuildModel>(&r))
    {
        m_pBody->Add(new wxStaticText(this, wxID_ANY, "How would you like to build your design?"), 0, wxALL,
                     6);
        const std::pair<int, const char*> opts[] = {{IDC_FROM_SCRATCH, "From &Scratch"},
                                                    {IDC_MODIFY_EXISTING, "&Modify Existing Design"},
                                                    {IDC_EXTEND_EXISTING, "&Extend Existing Design"}};
        bool bFirst = true;
        for (auto [id, label] : opts) {
            auto* b =
                new wxRadioButton(this, id, label, wxDefaultPosition, wxDefaultSize, bFirst ? wxRB_GROUP : 0);
            bFirst = false;
            m_pBody->Add(b, 0, wxALL, 6);
            b->Bind(wxEVT_RADIOBUTTON, [this, id](wxCommandEvent&) {
                M().Choose(id);
                Refresh();
            });
        }
        FindWindow(IDC_MODIFY_EXISTING)->Enable(r.m_bModifyIsAllowed);
        FindWindow(IDC_EXTEND_EXISTING)->Enable(r.m_bExtendIsAllowed);
    }
    CHowToBuildModel& M() { return static_cast<CHowToBuildModel&>(Model()); }
    void Refresh() override
    {
        if (!FindWindow(M().GetChoice())->IsEnabled())
            M().Choose(IDC_FROM_SCRATCH);
        static_cast<wxRadioButton*>(FindWindow(M().GetChoice()))->SetValue(true);
        CDesPageWx::Refresh();
    }
};

class CDesTypeWx : public CDesPageWx {
public:
    CDesTypeWx(CCommonWizard* w, CDesignDlgs& r) : CDesPageWx(w, std::make_unique<CDesTypeModel>(&r))
    {
        auto* t =
            new wxStaticText(this, wxID_ANY,
                             "Select the type of design you want to build. Check that you have chosen the "
                             "appropriate type by reading the contents of the Information field.");
        t->Wrap(500);
        m_pBody->Add(t, 0, wxALL, 6);
        const std::pair<int, const char*> opts[] = {
            {IDCD_FRACTFACT, "F&ractional Factorial"}, {IDCD_FULLFACT, "F&ull Factorial"},
            {IDCD_CENCOMP, "C&entral Composite"},      {IDCD_PLACKETTBURMAN, "&Plackett-Burman"},
            {IDCD_BOXBEHNKEN, "B&ox Behnken"},         {IDCD_D_OPTIMAL_NON_MIX, "&D-Optimal Non-mixture"},
            {IDCD_MIXTURE, "&Mixture Design"}};
        auto* grid = new wxGridSizer(2, 4, 12);
        bool bFirst = true;
        for (auto [id, label] : opts) {
            auto* b =
                new wxRadioButton(this, id, label, wxDefaultPosition, wxDefaultSize, bFirst ? wxRB_GROUP : 0);
            bFirst = false;
            grid->Add(b, 0, wxALL, 3);
            b->Bind(wxEVT_RADIOBUTTON, [this, id](wxCommandEvent&) {
                M().Choose(id);
                Refresh();
            });
        }
        m_pBody->Add(grid, 0, wxALL, 6);
    }
    CDesTypeModel& M() { return static_cast<CDesTypeModel&>(Model()); }
    void Refresh() override
    {
        wxWindow* b = FindWindow(M().m_nDesType);
        if (!b || !b->IsEnabled()) {
            M().Choose(IDCD_FULLFACT);
            b = FindWindow(IDCD_FULLFACT);
        }
        static_cast<wxRadioButton*>(b)->SetValue(true);
        CDesPageWx::Refresh();
    }
};

// ---- variable pages -------------------------------------------------------------------------------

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

// ---- details, randomisation, summary ----------------------------------------------------------------

class CDetailsWx : public CDesPageWx {
public:
    CDetailsWx(CCommonWizard* w, CDesignDlgs& r, int nTemplate)
        : CDesPageWx(w, std::make_unique<CDetailsModel>(&r, nTemplate))
    {
        auto* g = new wxFlexGridSizer(2, 4, 8);
        g->Add(new wxStaticText(this, wxID_ANY, "Number of &Replicates:"), 0, wxALIGN_CENTER_VERTICAL);
        m_pReps = new wxSpinCtrl(this, IDC_REPLICATES, "", wxDefaultPosition, wxSize(130, -1),
                                 wxSP_ARROW_KEYS, 1, 26, 1);
        g->Add(m_pReps);
        g->Add(new wxStaticText(this, 1095, "Number of &Center Samples:"), 0, wxALIGN_CENTER_VERTICAL);
        m_pCenter = new wxSpinCtrl(this, IDC_CENTER, "", wxDefaultPosition, wxSize(130, -1), wxSP_ARROW_KEYS,
                                   0, 0, 0);
        g->Add(m_pCenter);
        m_pBody->Add(g, 0, wxALL, 6);
        m_pBody->Add(new wxStaticText(this, wxID_ANY, "Reference Samples:"), 0, wxLEFT | wxTOP, 6);
        m_pBody->Add(
            Headings(this, {{"N&ame", 180}, {nTemplate == 6017 ? "New Replicates" : "Replicates", 100}}), 0,
            wxLEFT, 6);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        m_pList = MakeList(this, IDC_REFLIST, {0, 180}, wxSize(300, 90));
        row->Add(m_pList, 0, wxALL, 3);
        auto* side = new wxBoxSizer(wxVERTICAL);
        AddButton(this, side, IDC_REF_NEW, "N&ew");
        AddButton(this, side, IDC_REF_DELETE, "&Delete");
        row->Add(side);
        m_pBody->Add(row);
        auto* edits = new wxBoxSizer(wxHORIZONTAL);
        m_pName = new wxTextCtrl(this, IDC_REFNAME, "", wxDefaultPosition, wxSize(180, -1));
        m_pName->SetMaxLength(15);
        m_pRefReps = new wxSpinCtrl(this, IDC_REFREPS, "", wxDefaultPosition, wxSize(130, -1),
                                    wxSP_ARROW_KEYS, 1, 26, 1);
        edits->Add(m_pName, 0, wxALL, 3);
        edits->Add(m_pRefReps, 0, wxALL, 3);
        m_pBody->Add(edits);
        m_pReps->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent& e) {
            M().SetReplicates(e.GetPosition());
            ShowInfo();
        });
        m_pReps->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            M().SetReplicates(m_pReps->GetValue());
            ShowInfo();
        });
        m_pCenter->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent& e) {
            M().SetCenter(e.GetPosition());
            ShowInfo();
        });
        m_pCenter->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            if (m_pCenter->GetValue() != M().m_nCenter)
                M().SetCenter(m_pCenter->GetValue());
            ShowInfo();
        });
        Bind(
            wxEVT_BUTTON,
            [this](wxCommandEvent&) {
                if (CommitFields()) {
                    Guard([this] { M().OnNewRef(); });
                    Refresh();
                    m_pName->SetFocus();
                    m_pName->SelectAll();
                }
            },
            IDC_REF_NEW);
        Bind(
            wxEVT_BUTTON,
            [this](wxCommandEvent&) {
                Guard([this] { M().OnDeleteRef(); });
                Refresh();
            },
            IDC_REF_DELETE);
        m_pList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
            const int n = m_pList->GetSelection();
            if (CommitFields())
                M().m_nSel = n;
            Refresh();
        });
    }
    CDetailsModel& M() { return static_cast<CDetailsModel&>(Model()); }
    bool CommitFields() override
    {
        if (M().m_nSel < 0)
            return true;
        if (m_pName->IsModified()) {
            if (!M().SetRefName(U(m_pName->GetValue()))) {
                m_pName->SetFocus();
                return false;
            }
            m_pName->DiscardEdits();
        }
        M().SetRefReplicates(m_pRefReps->GetValue());
        return true;
    }
    void Refresh() override
    {
        m_pReps->SetRange(M().m_nRepMin, M().m_nRepMax);
        m_pReps->SetValue(M().m_nReplicates);
        m_pReps->Enable(M().m_bRepEnabled);
        m_pCenter->SetRange(M().m_nCenterMin, M().m_nCenterMax);
        m_pCenter->SetValue(M().m_nCenter);
        m_pCenter->Enable(M().m_bCenterEnabled);
        FindWindow(1095)->Enable(M().m_bCenterEnabled);
        FillList(m_pList, M().RefRows(), M().m_nSel);
        const bool bSel = M().m_nSel >= 0;
        m_pName->Enable(bSel);
        m_pRefReps->Enable(bSel);
        FindWindow(IDC_REF_DELETE)->Enable(bSel);
        if (bSel) {
            const CDesRefPoint& p = M().MainObj()->m_RefPointArray[size_t(M().m_nSel)];
            m_pName->ChangeValue(W(p.GetName()));
            m_pRefReps->SetValue(p.GetNumber() - (p.m_bIsNew ? 0 : p.m_nOrgNumber));
        } else {
            m_pName->ChangeValue("");
        }
        CDesPageWx::Refresh();
    }

private:
    wxSpinCtrl* m_pReps;
    wxSpinCtrl* m_pCenter;
    CExtListBox* m_pList;
    wxTextCtrl* m_pName;
    wxSpinCtrl* m_pRefReps;
};

class CRandDetailsWx : public CDesPageWx {
public:
    CRandDetailsWx(CCommonWizard* w, CDesignDlgs& r) : CDesPageWx(w, std::make_unique<CRandDetailsModel>(&r))
    {
        m_pKeepRef = new wxCheckBox(this, IDC_KEEPREF, "Keep Reference Samples &Together");
        m_pBody->Add(m_pKeepRef, 0, wxALL, 6);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* left = new wxBoxSizer(wxVERTICAL);
        left->Add(new wxStaticText(this, wxID_ANY, "Do N&ot Randomize on:"));
        m_pKept =
            new wxListBox(this, IDC_KEPT, wxDefaultPosition, wxSize(180, 120), 0, nullptr, wxLB_EXTENDED);
        left->Add(m_pKept);
        auto* mid = new wxBoxSizer(wxVERTICAL);
        AddButton(this, mid, IDC_SELECT, "<<<");
        AddButton(this, mid, IDC_UNSELECT, ">>>");
        auto* right = new wxBoxSizer(wxVERTICAL);
        right->Add(new wxStaticText(this, wxID_ANY, "&Available Variables:"));
        m_pAvail = new wxListBox(this, IDC_AVAILABLE, wxDefaultPosition, wxSize(180, 120), 0, nullptr,
                                 wxLB_EXTENDED);
        right->Add(m_pAvail);
        row->Add(left, 0, wxALL, 4);
        row->Add(mid, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
        row->Add(right, 0, wxALL, 4);
        m_pBody->Add(row);
        auto* groups = new wxBoxSizer(wxHORIZONTAL);
        groups->Add(new wxStaticText(this, 1114, "Number of Sub-groups:"), 0, wxALL, 4);
        m_pGroups = new wxStaticText(this, 1115, "0", wxDefaultPosition, wxSize(60, -1));
        groups->Add(m_pGroups, 0, wxALL, 4);
        m_pBody->Add(groups);
        auto move = [this](wxListBox* from, bool bSelect) {
            wxArrayInt sel;
            from->GetSelections(sel);
            const std::vector<int32_t>& src = bSelect ? M().m_Available : M().m_Kept;
            std::vector<int32_t> idx;
            for (int i : sel)
                if (i >= 0 && size_t(i) < src.size())
                    idx.push_back(src[size_t(i)]);
            Guard([&] { bSelect ? M().Select(idx) : M().UnSelect(idx); });
            Refresh();
        };
        Bind(
            wxEVT_BUTTON, [this, move](wxCommandEvent&) { move(m_pAvail, true); }, IDC_SELECT);
        Bind(
            wxEVT_BUTTON, [this, move](wxCommandEvent&) { move(m_pKept, false); }, IDC_UNSELECT);
        m_pAvail->Bind(wxEVT_LISTBOX_DCLICK, [this, move](wxCommandEvent&) { move(m_pAvail, true); });
        m_pKept->Bind(wxEVT_LISTBOX_DCLICK, [this, move](wxCommandEvent&) { move(m_pKept, false); });
        m_pKeepRef->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
            M().SetKeepRefTogether(e.IsChecked());
            ShowInfo();
        });
    }
    CRandDetailsModel& M() { return static_cast<CRandDetailsModel&>(Model()); }
    void Refresh() override
    {
        auto fill = [this](wxListBox* l, const std::vector<int32_t>& v) {
            l->Clear();
            for (int32_t i : v)
                l->Append(W(M().VarName(i)));
        };
        fill(m_pKept, M().m_Kept);
        fill(m_pAvail, M().m_Available);
        m_pKeepRef->SetValue(M().m_bKeepRefTogether);
        m_pKeepRef->Enable(M().m_bRefCheckEnabled);
        m_pGroups->SetLabel(W(M().m_sSubGroups));
        EnableWizardButton(wxID_FORWARD, M().m_bNextEnabled);
        CDesPageWx::Refresh();
    }

private:
    wxCheckBox* m_pKeepRef;
    wxListBox* m_pKept;
    wxListBox* m_pAvail;
    wxStaticText* m_pGroups;
};

/// The summary model of a template: the extension's counts its new samples.
std::unique_ptr<CGenPageModel> MakeSummaryModel(CDesignDlgs& r, int nTemplate)
{
    if (nTemplate == 6028)
        return std::make_unique<CExtSummaryModel>(&r);
    return std::make_unique<CSummaryModel>(&r, nTemplate);
}

class CSummaryWx : public CDesPageWx {
public:
    CSummaryWx(CCommonWizard* w, CDesignDlgs& r, int nTemplate)
        : CDesPageWx(w, MakeSummaryModel(r, nTemplate)), m_bExt(nTemplate == 6028)
    {
        m_pType = new wxStaticText(this, 1186, "", wxDefaultPosition, wxSize(400, -1));
        m_pBody->Add(m_pType, 0, wxALL, 6);
        auto* g = new wxFlexGridSizer(2, 3, 16);
        auto add = [&](int idLabel, const char* label) {
            auto* l = new wxStaticText(this, idLabel, label);
            auto* v = new wxStaticText(this, idLabel + 1, "0", wxDefaultPosition, wxSize(60, -1));
            g->Add(l);
            g->Add(v);
        };
        if (m_bExt) {
            add(1106, "New Cube Experiments:");
            add(1108, "New Star Experiments:");
            add(1110, "New Center Experiments:");
            add(1112, "Total New Experiments:");
            add(1114, "New Reference Samples:");
            add(1116, "Total New Samples:");
            add(1143, "Total Samples:");
        } else {
            add(1106, "Cube Experiments:");
            add(1108, "Star Experiments:");
            add(1110, "Center Experiments:");
            add(1112, "Total Experiments:");
            add(1114, "Reference Samples:");
            add(1116, "Total Samples:");
            add(1228, "Mixture Variables:");
            add(1118, "Design Variables:");
            add(1120, "Non-design Variables:");
        }
        add(1181, "Number of variables sorted on:");
        m_pBody->Add(g, 0, wxALL, 6);
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        AddButton(this, buttons, IDC_RERANDOMIZE, "&Re-randomize");
        AddButton(this, buttons, IDC_LABREPORT, "&Lab Report...");
        AddButton(this, buttons, IDC_PREVIEW, "&Preview...");
        m_pBody->Add(buttons, 0, wxALL, 6);
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { Guard([this] { OnPreview(); }); }, IDC_PREVIEW);
        Bind(
            wxEVT_BUTTON,
            [this](wxCommandEvent&) {
                Guard([this] {
                    if (CBaseDesign* d = M().MainObj()->GetNewDesign())
                        RunLabReportDialog(this, *d, true);
                });
            },
            IDC_LABREPORT);
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { Guard([this] { M().OnRerandomize(); }); },
            IDC_RERANDOMIZE);
    }
    CSummaryModel& M() { return static_cast<CSummaryModel&>(Model()); }
    /// The experiments of the new design in its run order, in the grid dialog.
    void OnPreview()
    {
        CBaseDesign* d = M().MainObj()->GetNewDesign();
        if (!d || d->GetNumSam() < 1)
            return;
        CRawDataScopeInfo scope(d);
        scope.SetParentWindow(this);
        const CSet all(1, d->GetNumSam());
        const CSet excluded("");
        CSet selection("");
        scope.SelectFromEditorDlg(2, true, all, selection, &excluded, true, d->IsDesignDataSet() ? 1 : 0);
    }
    void Set(int id, int64_t n)
    {
        static_cast<wxStaticText*>(FindWindow(id))->SetLabel(W(std::to_string(n)));
    }
    void Refresh() override
    {
        m_pType->SetLabel(W(M().m_sDesignName));
        static_cast<wxStaticText*>(FindWindow(1106))->SetLabel(W(M().m_sCubeLabel));
        Set(1107, M().m_nCube);
        Set(1109, M().m_nStar);
        FindWindow(1108)->Enable(M().m_bStarEnabled);
        FindWindow(1109)->Enable(M().m_bStarEnabled);
        Set(1111, M().m_nCenter);
        FindWindow(1110)->Enable(M().m_bCenterEnabled);
        FindWindow(1111)->Enable(M().m_bCenterEnabled);
        Set(1113, M().m_nTotalExp);
        Set(1115, M().m_nRef);
        Set(1117, M().m_nTotalSam);
        if (m_bExt) {
            Set(1144, static_cast<CExtSummaryModel&>(M()).m_nAllSamples);
        } else {
            FindWindow(1228)->Show(M().m_bMixShown);
            FindWindow(1229)->Show(M().m_bMixShown);
            Set(1229, M().m_nMixVars);
            static_cast<wxStaticText*>(FindWindow(1118))->SetLabel(W(M().m_sDesVarsLabel));
            Set(1119, M().m_nDesVars);
            Set(1121, M().m_nNonDesVars);
        }
        Set(1182, M().m_nSortedOn);
        Layout();
        CDesPageWx::Refresh();
    }

private:
    wxStaticText* m_pType;
    bool m_bExt;
};

// ---- fraction page ---------------------------------------------------------------------------------

/// A cube with the corners the selected kind of design runs: all eight for the full factorial,
/// every other one for a fraction.
class CFracPicture : public wxPanel {
public:
    explicit CFracPicture(wxWindow* p)
        : wxPanel(p, 1079, wxDefaultPosition, wxSize(120, 110), wxBORDER_SUNKEN)
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &CFracPicture::OnPaint, this);
    }
    /// 0 blank, 1 fraction, 2 full factorial.
    void SetKind(int n)
    {
        m_nKind = n;
        Refresh();
    }

private:
    void OnPaint(wxPaintEvent&)
    {
        wxPaintDC dc(this);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        if (m_nKind == 0)
            return;
        const wxSize sz = GetClientSize();
        const int e = std::min(sz.x, sz.y) * 5 / 9, d = e / 3;
        const int x0 = (sz.x - e - d) / 2, y0 = (sz.y - e - d) / 2 + d;
        const wxPoint c[8] = {{x0, y0 + e},     {x0 + e, y0 + e},     {x0, y0},
                              {x0 + e, y0},     {x0 + d, y0 + e - d}, {x0 + e + d, y0 + e - d},
                              {x0 + d, y0 - d}, {x0 + e + d, y0 - d}};
        dc.SetPen(wxPen(wxColour(90, 90, 90)));
        const int edges[12][2] = {{0, 1}, {0, 2}, {1, 3}, {2, 3}, {4, 5}, {4, 6},
                                  {5, 7}, {6, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
        for (auto [a, b] : edges)
            dc.DrawLine(c[a], c[b]);
        dc.SetBrush(wxBrush(wxColour(200, 30, 30)));
        for (int i = 0; i < 8; ++i) {
            const bool bEven = ((i & 1) + ((i >> 1) & 1) + ((i >> 2) & 1)) % 2 == 0;
            if (m_nKind == 2 || bEven)
                dc.DrawCircle(c[i], 5);
        }
    }
    int m_nKind = 0;
};

class CFracFactTypeWx : public CDesPageWx {
public:
    CFracFactTypeWx(CCommonWizard* w, CDesignDlgs& r)
        : CDesPageWx(w, std::make_unique<CFracFactTypeModel>(&r))
    {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* radios = new wxBoxSizer(wxVERTICAL);
        const std::pair<int, const char*> opts[] = {{IDC_FRAC_PB, "&Plackett-Burman"},
                                                    {IDC_FRAC_RES3, "F&ractional Factorial Resolution III"},
                                                    {IDC_FRAC_RES4, "Fr&actional Factorial Resolution IV"},
                                                    {IDC_FRAC_RES5, "Fra&ctional Factorial Resolution V"},
                                                    {IDC_FRAC_RESHIGH, "Frac&tional Factorial Resolution"},
                                                    {IDC_FRAC_FULL, "F&ull Factorial"}};
        bool bFirst = true;
        for (auto [id, label] : opts) {
            auto* b =
                new wxRadioButton(this, id, label, wxDefaultPosition, wxDefaultSize, bFirst ? wxRB_GROUP : 0);
            bFirst = false;
            if (id == IDC_FRAC_RESHIGH) {
                auto* h = new wxBoxSizer(wxHORIZONTAL);
                h->Add(b, 0, wxALIGN_CENTER_VERTICAL);
                m_pHigh = new wxStaticText(this, 1092, "...", wxDefaultPosition, wxSize(50, -1));
                h->Add(m_pHigh, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 4);
                radios->Add(h, 0, wxALL, 3);
            } else {
                radios->Add(b, 0, wxALL, 3);
            }
            if (id == IDC_FRAC_PB || id == IDC_FRAC_RESHIGH)
                continue;
            const int32_t nRes = id == IDC_FRAC_RES3   ? 3
                                 : id == IDC_FRAC_RES4 ? 4
                                 : id == IDC_FRAC_RES5 ? 5
                                                       : -1;
            b->Bind(wxEVT_RADIOBUTTON, [this, nRes](wxCommandEvent&) {
                Guard([&] { M().SelectResolution(nRes); });
                Refresh();
            });
        }
        row->Add(radios, 0, wxALL, 4);
        auto* side = new wxBoxSizer(wxVERTICAL);
        side->Add(new wxStaticText(this, wxID_ANY, "Number of Experiments:"), 0, wxBOTTOM, 2);
        auto* num = new wxBoxSizer(wxHORIZONTAL);
        m_pExp =
            new wxTextCtrl(this, 1031, "", wxDefaultPosition, wxSize(80, -1), wxTE_READONLY | wxTE_RIGHT);
        m_pSpin = new wxSpinButton(this, 1091, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
        m_pSpin->SetRange(0, CFracFactTypeModel::kRows - 1);
        num->Add(m_pExp, 0, wxALIGN_CENTER_VERTICAL);
        num->Add(m_pSpin, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 2);
        side->Add(num, 0, wxBOTTOM, 8);
        m_pPicture = new CFracPicture(this);
        side->Add(m_pPicture, 0);
        row->Add(side, 0, wxALL, 4);
        m_pBody->Add(row, 0);
        m_pBody->Add(new wxStaticText(this, wxID_ANY, "Confounding Pattern:"), 0, wxLEFT | wxTOP, 4);
        m_pConf = new wxTextCtrl(this, 1041, "", wxDefaultPosition, wxSize(520, 110),
                                 wxTE_MULTILINE | wxTE_READONLY);
        m_pBody->Add(m_pConf, 1, wxEXPAND | wxALL, 4);
        m_pSpin->Bind(wxEVT_SPIN, [this](wxSpinEvent& e) {
            m_pExp->SetFocus();
            Guard([&] { M().OnSpin(e.GetPosition()); });
            Refresh();
        });
    }
    CFracFactTypeModel& M() { return static_cast<CFracFactTypeModel&>(Model()); }
    bool OnSetActive() override
    {
        if (!CDesPageWx::OnSetActive())
            return false;
        SchedulePattern();
        return true;
    }
    void Refresh() override
    {
        for (int id :
             {IDC_FRAC_PB, IDC_FRAC_RES3, IDC_FRAC_RES4, IDC_FRAC_RES5, IDC_FRAC_RESHIGH, IDC_FRAC_FULL})
            FindWindow(id)->Enable(M().IsRadioEnabled(id));
        m_pHigh->Enable(M().IsRadioEnabled(IDC_FRAC_RESHIGH));
        m_pHigh->SetLabel(W(M().m_sHigherLabel));
        if (auto* b = dynamic_cast<wxRadioButton*>(FindWindow(M().CheckedRadio())))
            b->SetValue(true);
        m_pExp->ChangeValue(M().GetSel() >= 0 ? W(std::to_string(M().Experiments())) : wxString());
        m_pSpin->Enable(M().GetSel() >= 0);
        if (M().GetSel() >= 0)
            m_pSpin->SetValue(M().GetSel());
        m_pPicture->SetKind(M().CheckedRadio() == 0 ? 0 : M().CheckedRadio() == IDC_FRAC_FULL ? 2 : 1);
        m_pConf->ChangeValue(Lines(M().m_sConfPatt));
        m_pInfo->ChangeValue(Lines(M().m_sInfo));
        SchedulePattern();
    }

private:
    /// The pattern is computed on a later turn, once the page shows "Calculating confoundings...".
    void SchedulePattern()
    {
        if (!M().IsPatternPending() || m_bScheduled)
            return;
        m_bScheduled = true;
        CallAfter([this] {
            m_bScheduled = false;
            if (!IsShownOnScreen())
                return; // computed when the page shows again
            Guard([this] { M().ComputePattern(); });
            m_pConf->ChangeValue(Lines(M().m_sConfPatt));
            m_pInfo->ChangeValue(Lines(M().m_sInfo));
        });
    }
    wxTextCtrl* m_pExp;
    wxSpinButton* m_pSpin;
    wxStaticText* m_pHigh;
    CFracPicture* m_pPicture;
    wxTextCtrl* m_pConf;
    bool m_bScheduled = false;
};

// ---- model, purpose and mixture type pages -----------------------------------------------------------

class CDefineModelWx : public CDesPageWx {
public:
    CDefineModelWx(CCommonWizard* w, CDesignDlgs& r) : CDesPageWx(w, std::make_unique<CDefineModelModel>(&r))
    {
        auto* t =
            new wxStaticText(this, wxID_ANY,
                             "Your model automatically includes all linear effects (main effects). You may "
                             "select interaction and square effects to be included in addition.");
        t->Wrap(500);
        m_pBody->Add(t, 0, wxALL, 6);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* boxes = new wxBoxSizer(wxVERTICAL);
        const std::pair<int, const char*> opts[] = {{IDC_MIX_INT_SQU, "Mi&xture Interactions and Squares"},
                                                    {IDC_PROC_INT, "Process &Interactions"},
                                                    {IDC_PROC_SQU, "Process &Squares"},
                                                    {IDC_MIX_PROC_INT, "Mixture &and Process Interactions"}};
        for (auto [id, label] : opts) {
            auto* b = new wxCheckBox(this, id, label, wxDefaultPosition, wxDefaultSize, wxCHK_3STATE);
            boxes->Add(b, 0, wxALL, 4);
            b->Bind(wxEVT_CHECKBOX, [this, id](wxCommandEvent&) {
                Guard([&] { M().OnEffectClass(id); });
                Refresh();
            });
        }
        AddButton(this, boxes, 1173, "&Modify...");
        row->Add(boxes, 0, wxALL, 4);
        auto* right = new wxBoxSizer(wxVERTICAL);
        right->Add(new wxStaticText(this, wxID_ANY, "Interaction and Square Effects:"), 0, wxBOTTOM, 2);
        m_pTerms = new wxListBox(this, 1211, wxDefaultPosition, wxSize(240, 170));
        right->Add(m_pTerms, 1, wxEXPAND);
        row->Add(right, 1, wxEXPAND | wxALL, 4);
        m_pBody->Add(row, 1, wxEXPAND);
        M().m_RunTermDlg = [this](CSet& set, const std::vector<std::string>& names, int32_t nMix) {
            CIntAndSqrEffectsSelection dlg;
            dlg.Initialize(&set, names, true);
            dlg.SetNumMixVars(nMix);
            return ShowIntSqrEffectsDlg(this, dlg) == wxID_OK;
        };
        Bind(
            wxEVT_BUTTON,
            [this](wxCommandEvent&) {
                Guard([this] { M().OnModify(); });
                Refresh();
            },
            1173);
    }
    CDefineModelModel& M() { return static_cast<CDefineModelModel&>(Model()); }
    void Refresh() override
    {
        for (int id : {IDC_MIX_INT_SQU, IDC_PROC_INT, IDC_PROC_SQU, IDC_MIX_PROC_INT}) {
            auto* b = static_cast<wxCheckBox*>(FindWindow(id));
            b->Enable(M().BoxEnabled(id));
            const int32_t n = M().BoxState(id);
            b->Set3StateValue(n == BOX_CHECKED     ? wxCHK_CHECKED
                              : n == BOX_UNCHECKED ? wxCHK_UNCHECKED
                                                   : wxCHK_UNDETERMINED);
        }
        m_pTerms->Clear();
        for (const std::string& s : M().m_Terms)
            m_pTerms->Append(W(s));
        CDesPageWx::Refresh();
    }

private:
    wxListBox* m_pTerms;
};

class CDesignPurposeWx : public CDesPageWx {
public:
    CDesignPurposeWx(CCommonWizard* w, CDesignDlgs& r)
        : CDesPageWx(w, std::make_unique<CDesignPurposeModel>(&r))
    {
        m_pBody->Add(new wxStaticText(this, wxID_ANY, "What is the purpose of your design?"), 0, wxALL, 6);
        const std::pair<int, const char*> opts[] = {
            {IDC_PURPOSE_COVERAGE,
             "Generate &different samples covering the mixture region uniformly (e.g.calibration)"},
            {IDC_PURPOSE_SCREENING, "&Screening of mixture variables (linear mixture model)"},
            {IDC_PURPOSE_OPTIMIZATION,
             "&Optimization of mixture variables (the model includes mixture interactions and squares)"}};
        bool bFirst = true;
        for (auto [id, label] : opts) {
            auto* b =
                new wxRadioButton(this, id, label, wxDefaultPosition, wxDefaultSize, bFirst ? wxRB_GROUP : 0);
            bFirst = false;
            m_pBody->Add(b, 0, wxALL, 6);
            b->Bind(wxEVT_RADIOBUTTON, [this, id](wxCommandEvent&) {
                Guard([&] {
                    if (id == IDC_PURPOSE_COVERAGE)
                        M().OnCoverage();
                    else if (id == IDC_PURPOSE_SCREENING)
                        M().OnScreening();
                    else
                        M().OnOptimization();
                });
                Refresh();
            });
        }
    }
    CDesignPurposeModel& M() { return static_cast<CDesignPurposeModel&>(Model()); }
    void Refresh() override
    {
        FindWindow(IDC_PURPOSE_COVERAGE)->Enable(M().m_bCoverageEnabled);
        FindWindow(IDC_PURPOSE_OPTIMIZATION)->Enable(M().m_bOptimizationEnabled);
        const int32_t n = M().Purpose();
        const int id = n == MIXPURPOSE_COVERAGE       ? IDC_PURPOSE_COVERAGE
                       : n == MIXPURPOSE_SCREENING    ? IDC_PURPOSE_SCREENING
                       : n == MIXPURPOSE_OPTIMIZATION ? IDC_PURPOSE_OPTIMIZATION
                                                      : 0;
        if (id != 0)
            static_cast<wxRadioButton*>(FindWindow(id))->SetValue(true);
        CDesPageWx::Refresh();
    }
};

class CMixDesTypeWx : public CDesPageWx {
public:
    CMixDesTypeWx(CCommonWizard* w, CDesignDlgs& r)
        : CDesPageWx(w, std::make_unique<CMixDesTypeModel>(&r)), m_r(r)
    {
        auto* top = new wxFlexGridSizer(2, 6, 12);
        top->Add(new wxStaticText(this, wxID_ANY, "Recommended Design:"), 0, wxALIGN_CENTER_VERTICAL);
        m_pRecommended = new wxTextCtrl(this, 1214, "", wxDefaultPosition, wxSize(280, -1), wxTE_READONLY);
        top->Add(m_pRecommended);
        top->Add(new wxStaticText(this, wxID_ANY, "Number of Mixture &Points"), 0, wxALIGN_CENTER_VERTICAL);
        auto* pts = new wxBoxSizer(wxHORIZONTAL);
        m_pPoints =
            new wxTextCtrl(this, 1205, "", wxDefaultPosition, wxSize(80, -1), wxTE_READONLY | wxTE_RIGHT);
        m_pSpin = new wxSpinButton(this, 1227, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
        pts->Add(m_pPoints, 0, wxALIGN_CENTER_VERTICAL);
        pts->Add(m_pSpin, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 2);
        pts->AddSpacer(16);
        AddButton(this, pts, 1216, "&Reset");
        top->Add(pts);
        m_pBody->Add(top, 0, wxALL, 6);
        auto* g = new wxFlexGridSizer(2, 6, 16);
        m_pLattice = new wxRadioButton(this, IDC_MIXTYPE_LATTICE, "Simplex-&Lattice Design, Degree",
                                       wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
        g->Add(m_pLattice, 0, wxALIGN_CENTER_VERTICAL);
        auto* deg = new wxBoxSizer(wxHORIZONTAL);
        m_pDegree = new wxTextCtrl(this, 1206, "", wxDefaultPosition, wxSize(40, -1), wxTE_RIGHT);
        m_pDegree->SetMaxLength(1);
        m_pDegreeSpin = new wxSpinButton(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
        deg->Add(m_pDegree, 0, wxALIGN_CENTER_VERTICAL);
        deg->Add(m_pDegreeSpin, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 2);
        g->Add(deg);
        m_pCentroid = new wxRadioButton(this, IDC_MIXTYPE_CENTROID, "Simplex-&Centroid Design");
        g->Add(m_pCentroid, 0, wxALIGN_CENTER_VERTICAL);
        m_pInterior = new wxCheckBox(this, 1218, "Include &Interior Points");
        g->Add(m_pInterior, 0, wxALIGN_CENTER_VERTICAL);
        m_pAxial = new wxRadioButton(this, IDC_MIXTYPE_AXIAL, "&Axial Design");
        g->Add(m_pAxial, 0, wxALIGN_CENTER_VERTICAL);
        m_pEnd = new wxCheckBox(this, 1221, "Include &End Points");
        g->Add(m_pEnd, 0, wxALIGN_CENTER_VERTICAL);
        m_pBody->Add(g, 0, wxALL, 6);
        auto act = [this](const std::function<void()>& f) {
            Guard(f);
            Refresh();
        };
        m_pLattice->Bind(wxEVT_RADIOBUTTON,
                         [this, act](wxCommandEvent&) { act([this] { M().OnLattice(); }); });
        m_pCentroid->Bind(wxEVT_RADIOBUTTON,
                          [this, act](wxCommandEvent&) { act([this] { M().OnCentroid(); }); });
        m_pAxial->Bind(wxEVT_RADIOBUTTON, [this, act](wxCommandEvent&) { act([this] { M().OnAxial(); }); });
        m_pInterior->Bind(wxEVT_CHECKBOX, [this, act](wxCommandEvent&) {
            act([this] { M().OnInterior(m_pInterior->GetValue()); });
        });
        m_pEnd->Bind(wxEVT_CHECKBOX,
                     [this, act](wxCommandEvent&) { act([this] { M().OnEndPoints(m_pEnd->GetValue()); }); });
        m_pDegree->Bind(wxEVT_TEXT, [this, act](wxCommandEvent&) {
            if (m_bFilling || !IsShownOnScreen())
                return;
            const wxString s = m_pDegree->GetValue();
            long n = 0;
            if (s.ToLong(&n))
                act([this, n] { M().OnDegree(int32_t(n)); });
        });
        m_pDegreeSpin->Bind(
            wxEVT_SPIN, [this, act](wxSpinEvent& e) { act([this, &e] { M().OnDegree(e.GetPosition()); }); });
        m_pSpin->Bind(wxEVT_SPIN, [this, act](wxSpinEvent& e) {
            m_pPoints->SetFocus();
            act([this, &e] { M().OnSpin(e.GetPosition()); });
        });
        Bind(
            wxEVT_BUTTON, [this, act](wxCommandEvent&) { act([this] { M().OnReset(); }); }, 1216);
    }
    CMixDesTypeModel& M() { return static_cast<CMixDesTypeModel&>(Model()); }
    bool CommitFields() override
    {
        long n = 0;
        if (m_pDegree->IsEnabled() && m_pDegree->GetValue().ToLong(&n) && n >= M().m_nDegreeMin &&
            n <= M().m_nDegreeMax)
            Guard([&] { M().OnDegree(int32_t(n)); });
        return true;
    }
    void Refresh() override
    {
        const CMixAndDOptDes& mx = m_r.m_MixAndDOptDes;
        m_bFilling = true;
        m_pRecommended->ChangeValue(W(M().m_sRecommended));
        m_pPoints->ChangeValue(W(std::to_string(M().m_nPoints)));
        m_pLattice->Enable(M().m_bLatticeEnabled);
        m_pDegree->Enable(M().m_bDegreeEnabled);
        m_pDegreeSpin->Enable(M().m_bDegreeEnabled);
        m_pDegreeSpin->SetRange(M().m_nDegreeMin, M().m_nDegreeMax);
        m_pDegreeSpin->SetValue(mx.m_nLatticeDegree);
        // The degree is blank while its edit is off.
        m_pDegree->ChangeValue(M().m_bDegreeEnabled ? W(std::to_string(mx.m_nLatticeDegree)) : wxString());
        m_pCentroid->Enable(M().m_bCentroidEnabled);
        m_pInterior->Enable(M().m_bInteriorEnabled);
        m_pInterior->SetValue(mx.m_bInteriorPoints);
        m_pAxial->Enable(M().m_bAxialEnabled);
        m_pEnd->Enable(M().m_bEndPointsEnabled);
        m_pEnd->SetValue(mx.m_bEndPoints);
        m_pSpin->Enable(M().m_bSpinEnabled);
        m_pSpin->SetRange(M().m_nSpinMin, M().m_nSpinMax);
        m_pSpin->SetValue(M().m_nSpinPos);
        const int32_t k = M().Kind();
        if (k == MIXDES_LATTICE)
            m_pLattice->SetValue(true);
        else if (k == MIXDES_CENTROID)
            m_pCentroid->SetValue(true);
        else if (k == MIXDES_AXIAL)
            m_pAxial->SetValue(true);
        m_bFilling = false;
        CDesPageWx::Refresh();
    }

private:
    CDesignDlgs& m_r;
    wxTextCtrl* m_pRecommended;
    wxTextCtrl* m_pPoints;
    wxSpinButton* m_pSpin;
    wxRadioButton* m_pLattice;
    wxTextCtrl* m_pDegree;
    wxSpinButton* m_pDegreeSpin;
    wxRadioButton* m_pCentroid;
    wxCheckBox* m_pInterior;
    wxRadioButton* m_pAxial;
    wxCheckBox* m_pEnd;
    bool m_bFilling = false;
};

// ---- existing-design, extension-type and extension pages ------------------------------------------------

/// The position of "Designed Data" among File > Open's types.
constexpr int32_t kDesignedDataType = 4;

class CSelExiDesignWx : public CDesPageWx {
public:
    CSelExiDesignWx(CCommonWizard* w, CDesignDlgs& r)
        : CDesPageWx(w, std::make_unique<CSelExiDesignModel>(&r))
    {
        M().OnInitDialog();
        m_pInstruction = new wxStaticText(this, 1185, W(M().m_sInstruction));
        m_pInstruction->Wrap(500);
        m_pBody->Add(m_pInstruction, 0, wxALL, 6);
        m_pBody->Add(new wxStaticText(this, wxID_ANY, "&Design Data File:"), 0, wxLEFT | wxTOP, 6);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        m_pFile = new wxTextCtrl(this, 1176, W(M().m_sDesignFile), wxDefaultPosition, wxSize(400, -1),
                                 wxTE_PROCESS_ENTER);
        m_pFile->SetMaxLength(255);
        row->Add(m_pFile, 1, wxALL | wxALIGN_CENTER_VERTICAL, 4);
        AddButton(this, row, 1128, "B&rowse...");
        m_pBody->Add(row, 0, wxEXPAND);
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Summary File");
        auto* grid = new wxFlexGridSizer(2, 4, 12);
        const std::pair<int, const char*> labels[] = {{1186, "Design Type:"},
                                                      {1187, "Design Variables:"},
                                                      {1188, "Non-design Variables:"},
                                                      {1189, "Samples:"}};
        for (auto [id, label] : labels) {
            grid->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, label));
            m_pValues.push_back(new wxStaticText(box->GetStaticBox(), id, "", wxDefaultPosition,
                                                 wxSize(260, -1), wxST_NO_AUTORESIZE));
            grid->Add(m_pValues.back());
        }
        box->Add(grid, 0, wxALL, 6);
        m_pBody->Add(box, 0, wxEXPAND | wxALL, 6);
        // Checked once the focus has settled (a message box must not open inside the focus change).
        m_pFile->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
            e.Skip();
            CallAfter([this] { CommitFields(); });
        });
        m_pFile->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { CommitFields(); });
        // A changed name is checked when the edit is left or before Next; Next waits for that.
        m_pFile->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            if (U(m_pFile->GetValue()) != M().m_sDesignFile)
                EnableWizardButton(wxID_FORWARD, !m_pFile->IsEmpty());
        });
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); }, 1128);
    }
    CSelExiDesignModel& M() { return static_cast<CSelExiDesignModel&>(Model()); }
    bool CommitFields() override
    {
        const std::string s = U(m_pFile->GetValue());
        if (m_bChecking)
            return true;
        m_bChecking = true;
        Guard([&] { M().OnFileEdited(s); });

        m_bChecking = false;
        Refresh();
        ApplyButtons();
        // Next asks the model again; Back hands the name over as it is.
        return true;
    }
    void Refresh() override
    {
        if (U(m_pFile->GetValue()) != M().m_sDesignFile)
            m_pFile->ChangeValue(W(M().m_sDesignFile));
        const std::string* values[] = {&M().m_sType, &M().m_sDesVars, &M().m_sNonDesVars, &M().m_sSamples};
        for (size_t i = 0; i < m_pValues.size(); ++i)
            m_pValues[i]->SetLabel(W(*values[i]));
        CDesPageWx::Refresh();
    }

private:
    void OnBrowse()
    {
        std::string sFolder, sName;
        if (!M().m_sDesignFile.empty()) {
            wxFileName fn(W(M().m_sDesignFile));
            sFolder = U(fn.GetPath());
            sName = U(fn.GetFullName());
        }
        // File > Open's chooser on "Designed Data".
        std::string sPath;
        if (!ChooseOpenFile(this, sPath, M().BrowseTitle(), kDesignedDataType, sFolder, sName))
            return;
        Guard([&] { M().OnBrowsed(sPath); });
        Refresh();
        ApplyButtons();
    }
    wxStaticText* m_pInstruction;
    wxTextCtrl* m_pFile;
    std::vector<wxStaticText*> m_pValues;
    bool m_bChecking = false;
};

class CTypeOfExtendWx : public CDesPageWx {
public:
    CTypeOfExtendWx(CCommonWizard* w, CDesignDlgs& r)
        : CDesPageWx(w, std::make_unique<CTypeOfExtendModel>(&r))
    {
        m_pBody->Add(new wxStaticText(this, wxID_ANY, "Select a purpose for your extension:"), 0, wxALL, 6);
        // A hidden option opens the group, so that no offered option is checked by the platform.
        auto* first = new wxRadioButton(this, 1240, "", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
        first->Hide();
        first->Disable();
        const std::pair<int, const char*> opts[] = {
            {IDC_EXT_TO_FULL, "Extend to F&ull Factorial Design"},
            {IDC_EXT_HIGHER_RES, "&Delete Design Variables"},
            {IDC_EXT_ADD_LEVELS_FULL, "&Delete Design Variables and Add More Levels"},
            {IDC_EXT_ADD_LEVELS_MIX, "A&dd More Levels"},
            {IDC_EXT_ADD_SAMPLES, "&Add Center and Reference Samples or Replicates"},
            {IDC_EXT_TO_CCD_FRAC, "Extend to C&entral Composite Design"},
            {IDC_EXT_TO_CCD_FULL, "Extend to C&entral Composite Design"},
            {IDC_EXT_INC_LATTICE, "&Increase Lattice Degree"},
            {IDC_EXT_TO_CENTROID, "Extend to &Centroid Design"},
            {IDC_EXT_TO_LATTICE, "Extend to &Lattice Design"},
            {IDC_EXT_ADD_ENDPOINTS, "Add &End Points"},
            {IDC_EXT_ADD_INTPOINTS, "Add &Interior Points"}};
        for (auto [id, label] : opts) {
            auto* b = new wxRadioButton(this, id, label);
            m_pBody->Add(b, 0, wxLEFT | wxTOP, 6);
            b->Bind(wxEVT_RADIOBUTTON, [this, id](wxCommandEvent&) {
                Guard([&] { M().Choose(id); });
                Refresh();
            });
        }
    }
    CTypeOfExtendModel& M() { return static_cast<CTypeOfExtendModel&>(Model()); }
    void Refresh() override
    {
        for (int id :
             {IDC_EXT_TO_FULL, IDC_EXT_HIGHER_RES, IDC_EXT_ADD_SAMPLES, IDC_EXT_TO_CCD_FRAC,
              IDC_EXT_ADD_LEVELS_FULL, IDC_EXT_TO_CCD_FULL, IDC_EXT_ADD_LEVELS_MIX, IDC_EXT_INC_LATTICE,
              IDC_EXT_TO_CENTROID, IDC_EXT_TO_LATTICE, IDC_EXT_ADD_ENDPOINTS, IDC_EXT_ADD_INTPOINTS}) {
            wxWindow* b = FindWindow(id);
            b->Show(M().IsShown(id));
            b->Enable(M().IsEnabled(id));
        }
        if (auto* b =
                dynamic_cast<wxRadioButton*>(FindWindow(M().CheckedOption() ? M().CheckedOption() : 1240)))
            b->SetValue(true);
        if (CCommonWizard* w = GetWizard())
            w->SetActiveTabText(WizardPageCaption(w->GetCaption(), M().GetTitle()));
        Layout();
        CDesPageWx::Refresh();
    }
};

class CExtFracFactTypeWx : public CDesPageWx {
public:
    CExtFracFactTypeWx(CCommonWizard* w, CDesignDlgs& r)
        : CDesPageWx(w, std::make_unique<CExtFracFactTypeModel>(&r))
    {
        auto* grid = new wxFlexGridSizer(2, 4, 12);
        grid->Add(new wxStaticText(this, wxID_ANY, "Number of Experiments:"), 0, wxALIGN_CENTER_VERTICAL);
        m_pExp =
            new wxTextCtrl(this, 1031, "", wxDefaultPosition, wxSize(80, -1), wxTE_READONLY | wxTE_RIGHT);
        grid->Add(m_pExp);
        grid->Add(new wxStaticText(this, 1153, "Resolution:"), 0, wxALIGN_CENTER_VERTICAL);
        m_pRes = new wxStaticText(this, 1151, "", wxDefaultPosition, wxSize(80, -1));
        grid->Add(m_pRes, 0, wxALIGN_CENTER_VERTICAL);
        m_pBody->Add(grid, 0, wxALL, 6);
        m_pBody->Add(new wxStaticText(this, wxID_ANY, "Confounding Pattern:"), 0, wxLEFT | wxTOP, 4);
        m_pConf = new wxTextCtrl(this, 1041, "", wxDefaultPosition, wxSize(520, 150),
                                 wxTE_MULTILINE | wxTE_READONLY);
        m_pBody->Add(m_pConf, 1, wxEXPAND | wxALL, 4);
    }
    CExtFracFactTypeModel& M() { return static_cast<CExtFracFactTypeModel&>(Model()); }
    void Refresh() override
    {
        m_pExp->ChangeValue(M().m_nExperiments > 0 ? W(std::to_string(M().m_nExperiments)) : wxString());
        m_pRes->SetLabel(W(M().m_sResolution));
        m_pConf->ChangeValue(Lines(M().m_sConfPatt));
        m_pInfo->ChangeValue(Lines(M().m_sInfo));
        if (M().IsPatternPending() && !m_bScheduled) {
            m_bScheduled = true;
            CallAfter([this] {
                m_bScheduled = false;
                if (!IsShownOnScreen())
                    return;
                Guard([this] { M().ComputePattern(); });
                Refresh();
            });
        }
    }

private:
    wxTextCtrl* m_pExp;
    wxStaticText* m_pRes;
    wxTextCtrl* m_pConf;
    bool m_bScheduled = false;
};

class CRandDetailsExtWx : public CDesPageWx {
public:
    CRandDetailsExtWx(CCommonWizard* w, CDesignDlgs& r)
        : CDesPageWx(w, std::make_unique<CRandDetailsExtModel>(&r))
    {
        m_pCheck = new wxCheckBox(this, 1171, "Include Not Yet Performed Previous Experiments");
        m_pBody->Add(m_pCheck, 0, wxALL, 8);
        m_pCheck->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            M().SetInclude(m_pCheck->GetValue());
            ShowInfo();
        });
    }
    CRandDetailsExtModel& M() { return static_cast<CRandDetailsExtModel&>(Model()); }
    void Refresh() override
    {
        m_pCheck->SetValue(M().m_bInclude);
        CDesPageWx::Refresh();
    }

private:
    wxCheckBox* m_pCheck;
};

class CGenerateDesignWx : public CDesPageWx {
public:
    CGenerateDesignWx(CCommonWizard* w, CDesignDlgs& r)
        : CDesPageWx(w, std::make_unique<CGenerateDesignModel>(&r))
    {
        auto* g = new wxFlexGridSizer(4, 6, 8);
        m_pFull = new wxRadioButton(this, IDC_GEN_FULLFACT, "&Full Factorial Combination:", wxDefaultPosition,
                                    wxDefaultSize, wxRB_GROUP);
        g->Add(m_pFull, 0, wxALIGN_CENTER_VERTICAL);
        m_pCount =
            new wxTextCtrl(this, 1244, "", wxDefaultPosition, wxSize(90, -1), wxTE_READONLY | wxTE_RIGHT);
        g->Add(m_pCount);
        g->Add(new wxStaticText(this, 1246, W(M().m_sPointsLabel)), 0, wxALIGN_CENTER_VERTICAL);
        m_pRepsFull = new wxStaticText(this, 1245, "x 1 Replicates");
        g->Add(m_pRepsFull, 0, wxALIGN_CENTER_VERTICAL);
        m_pDopt = new wxRadioButton(this, IDC_GEN_DOPT, "D-&Optimal:");
        g->Add(m_pDopt, 0, wxALIGN_CENTER_VERTICAL);
        m_pPoints =
            new wxSpinCtrl(this, 1222, "", wxDefaultPosition, wxSize(150, -1), wxSP_ARROW_KEYS, 1, 10000, 1);
        g->Add(m_pPoints);
        g->Add(new wxStaticText(this, 1237, W(M().m_sPointsLabel)), 0, wxALIGN_CENTER_VERTICAL);
        m_pRepsDopt = new wxStaticText(this, 1236, "x 1 Replicates");
        g->Add(m_pRepsDopt, 0, wxALIGN_CENTER_VERTICAL);
        m_pBody->Add(g, 0, wxALL, 6);
        auto* c = new wxBoxSizer(wxHORIZONTAL);
        m_pCenterLabel = new wxStaticText(this, 1238, W(M().m_sCenterLabel));
        c->Add(m_pCenterLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
        m_pCenter = new wxStaticText(this, 1223, "0", wxDefaultPosition, wxSize(50, -1));
        c->Add(m_pCenter, 0, wxALIGN_CENTER_VERTICAL);
        m_pBody->Add(c, 0, wxALL, 6);
        auto* t = new wxStaticText(this, 1243,
                                   W(r.IsExtend()
                                         ? "Above you can choose the number of new points for your design.  "
                                           "Then press the Generate button to start generating D-optimal "
                                           "design."
                                         : "Above you can choose the number of points for your design.  "
                                           "Then press the Generate button to start generating D-optimal "
                                           "design."));
        t->Wrap(500);
        m_pBody->Add(t, 0, wxALL, 6);
        AddButton(this, m_pBody, 1224, "&Generate");
        m_pBody->Add(new wxStaticText(this, 1242, "Select a Design to Use:"), 0, wxLEFT | wxTOP, 6);
        m_pSol1 = new wxRadioButton(this, IDC_GEN_SOL1, "", wxDefaultPosition, wxSize(360, -1), wxRB_GROUP);
        m_pSol2 = new wxRadioButton(this, IDC_GEN_SOL2, "", wxDefaultPosition, wxSize(360, -1));
        m_pBody->Add(m_pSol1, 0, wxALL, 3);
        m_pBody->Add(m_pSol2, 0, wxALL, 3);
        m_pRef = new wxStaticText(this, 1250, "", wxDefaultPosition, wxSize(500, -1));
        m_pBody->Add(m_pRef, 0, wxALL, 6);
        auto act = [this](const std::function<void()>& f) {
            Guard(f);
            Refresh();
        };
        m_pFull->Bind(wxEVT_RADIOBUTTON, [this, act](wxCommandEvent&) {
            if (IsShownOnScreen())
                act([this] { M().OnFullFactorial(true); });
        });
        m_pDopt->Bind(wxEVT_RADIOBUTTON,
                      [this, act](wxCommandEvent&) { act([this] { M().OnFullFactorial(false); }); });
        m_pSol1->Bind(wxEVT_RADIOBUTTON,
                      [this, act](wxCommandEvent&) { act([this] { M().OnSolution(1); }); });
        m_pSol2->Bind(wxEVT_RADIOBUTTON,
                      [this, act](wxCommandEvent&) { act([this] { M().OnSolution(2); }); });
        Bind(
            wxEVT_BUTTON,
            [this, act](wxCommandEvent&) {
                const int n = m_pPoints->GetValue();
                // The page and the wizard wait while the selection runs.
                wxWindow* top = wxGetTopLevelParent(this);
                wxBusyCursor busy;
                if (top)
                    top->Disable();
                act([this, n] { M().OnGenerate(n); });
                if (top)
                    top->Enable();
            },
            1224);
    }
    CGenerateDesignModel& M() { return static_cast<CGenerateDesignModel&>(Model()); }
    void Refresh() override
    {
        m_pFull->Enable(M().m_bFullEnabled);
        m_pDopt->Enable(M().m_bDoptEnabled);
        if (M().IsFullFactorial())
            m_pFull->SetValue(true);
        else
            m_pDopt->SetValue(true);
        for (int id : {1244, 1245, 1246})
            FindWindow(id)->Enable(M().m_bCountEnabled);
        m_pCount->ChangeValue(M().m_nCombination >= 0 ? W(std::to_string(M().m_nCombination)) : wxString());
        m_pRepsFull->SetLabel(W(M().m_sReplicates));
        m_pRepsDopt->SetLabel(W(M().m_sReplicates));
        m_pPoints->Enable(M().m_bGenerateEnabled);
        FindWindow(1224)->Enable(M().m_bGenerateEnabled);
        if (m_pPoints->GetMin() != M().m_nPointsMin || m_pPoints->GetMax() != M().m_nPointsMax) {
            m_pPoints->SetRange(M().m_nPointsMin, M().m_nPointsMax);
            m_pPoints->SetValue(M().m_nPoints);
        }
        m_pCenterLabel->SetLabel(W(M().m_sCenterLabel));
        m_pCenter->SetLabel(W(M().m_sCenter));
        for (int id : {1242, 1243})
            FindWindow(id)->Enable(M().m_bSolutionsEnabled);
        m_pSol1->SetLabel(W(M().m_sSol1));
        m_pSol2->SetLabel(W(M().m_sSol2));
        // A solution shows once it is offered.
        m_pSol1->Show(!M().m_sSol1.empty());
        m_pSol2->Show(!M().m_sSol2.empty());
        m_pSol1->Enable(M().m_bSolutionsEnabled && M().m_bSol1Enabled);
        m_pSol2->Enable(M().m_bSolutionsEnabled && M().m_bSol2Enabled);
        if (M().m_nChosen == 1)
            m_pSol1->SetValue(true);
        else if (M().m_nChosen == 2)
            m_pSol2->SetValue(true);
        m_pRef->SetLabel(W(M().m_sConditionRef));
        EnableWizardButton(wxID_FORWARD, M().m_bNextEnabled);
        Layout();
        CDesPageWx::Refresh();
    }

private:
    wxRadioButton* m_pFull;
    wxRadioButton* m_pDopt;
    wxTextCtrl* m_pCount;
    wxStaticText* m_pRepsFull;
    wxSpinCtrl* m_pPoints;
    wxStaticText* m_pRepsDopt;
    wxStaticText* m_pCenterLabel;
    wxStaticText* m_pCenter;
    wxRadioButton* m_pSol1;
    wxRadioButton* m_pSol2;
    wxStaticText* m_pRef;
};

// ---- constraint grid and page -----------------------------------------------------------------------

/// A grid of numeric cells over its model: headings, a current-cell box, keys and an in-cell edit
/// box that commits on Enter, Tab, the arrows up and down and a click elsewhere.
class CDataMatrixWx : public wxPanel {
public:
    CDataMatrixWx(wxWindow* p, int id, CDataMatrixModel& m)
        : wxPanel(p, id, wxDefaultPosition, wxSize(500, 110), wxBORDER_SUNKEN | wxWANTS_CHARS), m_m(m)
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        SetBackgroundColour(*wxWHITE);
        Bind(wxEVT_PAINT, &CDataMatrixWx::OnPaint, this);
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) { Hit(e.GetPosition(), false); });
        Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) { Hit(e.GetPosition(), true); });
        Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
            Refresh();
            e.Skip();
        });
        Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
            Refresh();
            e.Skip();
        });
        Bind(wxEVT_KEY_DOWN, &CDataMatrixWx::OnKeyDown, this);
        Bind(wxEVT_CHAR, &CDataMatrixWx::OnChar, this);
    }
    /// Commits an open edit; false (the edit stays open) when its text is refused.
    bool Commit(int32_t nMove = GRID_MOVE_NONE)
    {
        if (!m_pEdit)
            return true;
        int32_t nPos = 0;
        const std::string sText = U(m_pEdit->GetValue());
        if (!m_m.EndEdit(true, sText, nMove, &nPos)) {
            wxBell();
            m_pEdit->SetSelection(nPos, nPos + 1);
            m_pEdit->SetFocus();
            return false;
        }
        CloseEditor();
        return true;
    }
    void Cancel()
    {
        if (!m_pEdit)
            return;
        m_m.EndEdit(false, "", GRID_MOVE_NONE);
        CloseEditor();
    }
    bool IsEditing() const { return m_pEdit != nullptr; }
    wxTextCtrl* Editor() const { return m_pEdit; }
    /// Called after the model changed behind the grid.
    std::function<void()> m_OnChanged;

private:
    int ColWidth() const { return 80; }
    int RowHeight() const { return GetCharHeight() + 8; }
    wxRect CellRect(int32_t r, int32_t c) const
    {
        return wxRect(c * ColWidth(), (r + 1) * RowHeight(), ColWidth(), RowHeight());
    }
    void OnPaint(wxPaintEvent&)
    {
        wxPaintDC dc(this);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(GetFont());
        const wxColour grey(140, 140, 140);
        for (int32_t c = 0; c < m_m.GetNumCols(); ++c) {
            const wxRect h(c * ColWidth(), 0, ColWidth(), RowHeight());
            dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
            dc.SetPen(wxPen(grey));
            dc.DrawRectangle(h);
            dc.DrawLabel(W(m_m.GetColumnHeading(c)), h, wxALIGN_CENTER);
        }
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        for (int32_t r = 0; r < m_m.GetNumRows(); ++r)
            for (int32_t c = 0; c < m_m.GetNumCols(); ++c) {
                const wxRect rc = CellRect(r, c);
                dc.SetPen(wxPen(grey));
                dc.DrawRectangle(rc);
                dc.DrawLabel(W(m_m.GetText(r, c)), rc.Deflate(3, 0), wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
            }
        if (m_m.m_bEditable && HasFocus() && m_m.GetNumRows() > 0) {
            dc.SetPen(wxPen(*wxBLACK, 2));
            dc.DrawRectangle(CellRect(m_m.GetCurRow(), m_m.GetCurCol()).Deflate(1));
        }
    }
    void Hit(const wxPoint& pt, bool bEdit)
    {
        if (m_pEdit && !Commit())
            return;
        SetFocus();
        const int32_t r = pt.y / RowHeight() - 1, c = pt.x / ColWidth();
        if (r < 0 || r >= m_m.GetNumRows() || c < 0 || c >= m_m.GetNumCols())
            return;
        m_m.SetCurRow(r);
        m_m.SetCurCol(c);
        Refresh();
        if (bEdit && m_m.m_bEditable) {
            m_m.StartEdit();
            OpenEditor(m_m.GetText(r, c));
        }
    }
    void OnKeyDown(wxKeyEvent& e)
    {
        switch (e.GetKeyCode()) {
        case WXK_LEFT:
            m_m.OnKey(EGridKey::Left);
            break;
        case WXK_RIGHT:
            m_m.OnKey(EGridKey::Right);
            break;
        case WXK_UP:
            m_m.OnKey(EGridKey::Up);
            break;
        case WXK_DOWN:
            m_m.OnKey(EGridKey::Down);
            break;
        case WXK_TAB:
            m_m.OnKey(e.ShiftDown() ? EGridKey::ShiftTab : EGridKey::Tab);
            break;
        default:
            e.Skip();
            return;
        }
        Refresh();
    }
    void OnChar(wxKeyEvent& e)
    {
        std::string sInitial;
        const int ch = e.GetUnicodeKey() != WXK_NONE ? int(e.GetUnicodeKey()) : e.GetKeyCode();
        if (ch > 0 && ch < 128 && m_m.OnChar(ch, sInitial)) {
            OpenEditor(sInitial);
            return;
        }
        e.Skip();
    }
    void OpenEditor(const std::string& sText)
    {
        const wxRect rc = CellRect(m_m.GetCurRow(), m_m.GetCurCol());
        m_pEdit =
            new wxTextCtrl(this, 1000, "", rc.GetTopLeft() - wxPoint(0, 1), wxSize(rc.width, rc.height + 1),
                           wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB | wxTE_RIGHT);
        m_pEdit->SetMaxLength(20);
        m_pEdit->SetFocus();
        // The text goes in after the focus: the entry selects its text when it gets the focus.
        m_pEdit->ChangeValue(W(sText));
        m_pEdit->SetInsertionPointEnd();
        // The edit's keys never reach the wizard (Enter is its Next, Esc its Cancel).
        m_pEdit->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
            switch (e.GetKeyCode()) {
            case WXK_RETURN:
            case WXK_NUMPAD_ENTER:
                CallAfter([this] { Commit(GRID_MOVE_ENTER); });
                return;
            case WXK_TAB:
                CallAfter([this, b = e.ShiftDown()] { Commit(b ? GRID_MOVE_LEFT : GRID_MOVE_RIGHT); });
                return;
            case WXK_ESCAPE:
                CallAfter([this] { Cancel(); });
                return;
            case WXK_UP:
                CallAfter([this] { Commit(GRID_MOVE_UP); });
                return;
            case WXK_DOWN:
                CallAfter([this] { Commit(GRID_MOVE_DOWN); });
                return;
            default:
                e.Skip();
            }
        });
        // A click elsewhere commits a valid text.
        m_pEdit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
            e.Skip();
            CallAfter([this] {
                if (m_pEdit && !m_pEdit->HasFocus())
                    Commit();
            });
        });
    }
    void CloseEditor()
    {
        wxTextCtrl* p = m_pEdit;
        m_pEdit = nullptr;
        if (p)
            p->Destroy();
        SetFocus();
        Refresh();
        if (m_OnChanged)
            m_OnChanged();
    }
    CDataMatrixModel& m_m;
    wxTextCtrl* m_pEdit = nullptr;
};

class CDefMultiLinearConstWx : public CDesPageWx {
public:
    CDefMultiLinearConstWx(CCommonWizard* w, CDesignDlgs& r, bool bMixture)
        : CDesPageWx(w, std::make_unique<CDefMultiLinearConstModel>(&r, bMixture))
    {
        m_pLowerLabel = new wxStaticText(this, 1204, W(M().m_sLowerHeading));
        m_pBody->Add(m_pLowerLabel, 0, wxALL, 3);
        auto* lo = new wxBoxSizer(wxHORIZONTAL);
        m_pLower = new CDataMatrixWx(this, 1201, M().m_Lower);
        lo->Add(m_pLower, 1, wxEXPAND | wxALL, 3);
        auto* lb = new wxBoxSizer(wxVERTICAL);
        AddButton(this, lb, 1102, "N&ew...");
        AddButton(this, lb, 1048, "&Delete");
        lo->Add(lb);
        m_pBody->Add(lo, 1, wxEXPAND);
        m_pUpperLabel = new wxStaticText(this, 1249, W(M().m_sUpperHeading));
        m_pBody->Add(m_pUpperLabel, 0, wxALL, 3);
        auto* up = new wxBoxSizer(wxHORIZONTAL);
        m_pUpper = new CDataMatrixWx(this, 1202, M().m_Upper);
        up->Add(m_pUpper, 1, wxEXPAND | wxALL, 3);
        auto* ub = new wxBoxSizer(wxVERTICAL);
        AddButton(this, ub, 1248, "&New...");
        AddButton(this, ub, 1247, "D&elete");
        up->Add(ub);
        m_pBody->Add(up, 1, wxEXPAND);
        for (CDataMatrixWx* g : {m_pLower, m_pUpper})
            g->m_OnChanged = [this] {
                Guard([this] { M().OnCellsChanged(); });
                m_pInfo->ChangeValue(Lines(M().m_sInfo));
            };
        auto act = [this](const std::function<void()>& f) {
            if (!m_pLower->Commit() || !m_pUpper->Commit())
                return;
            Guard(f);
            Refresh();
        };
        Bind(
            wxEVT_BUTTON, [this, act](wxCommandEvent&) { act([this] { M().OnNewLower(); }); }, 1102);
        Bind(
            wxEVT_BUTTON, [this, act](wxCommandEvent&) { act([this] { M().OnDeleteLower(); }); }, 1048);
        Bind(
            wxEVT_BUTTON, [this, act](wxCommandEvent&) { act([this] { M().OnNewUpper(); }); }, 1248);
        Bind(
            wxEVT_BUTTON, [this, act](wxCommandEvent&) { act([this] { M().OnDeleteUpper(); }); }, 1247);
    }
    CDefMultiLinearConstModel& M() { return static_cast<CDefMultiLinearConstModel&>(Model()); }
    bool CommitFields() override { return m_pLower->Commit() && m_pUpper->Commit(); }
    void Refresh() override
    {
        const std::string& f = Model().MainObj()->GetConstraintFormula();
        m_pLowerLabel->SetLabel(W(M().m_sLowerHeading + (f.empty() ? "" : f + " >= A0 ")));
        m_pUpperLabel->SetLabel(W(M().m_sUpperHeading + (f.empty() ? "" : f + " <= A0 ")));
        FindWindow(1102)->Enable(M().m_bNewLowerEnabled);
        FindWindow(1048)->Enable(M().m_bDeleteLowerEnabled);
        FindWindow(1248)->Enable(M().m_bNewUpperEnabled);
        FindWindow(1247)->Enable(M().m_bDeleteUpperEnabled);
        m_pLower->Refresh();
        m_pUpper->Refresh();
        m_pInfo->ChangeValue(Lines(M().m_sInfo));
        Layout();
    }

private:
    wxStaticText* m_pLowerLabel;
    wxStaticText* m_pUpperLabel;
    CDataMatrixWx* m_pLower;
    CDataMatrixWx* m_pUpper;
};

// ---- the sheet -------------------------------------------------------------------------------------

class CDesignSheetWx : public IDesignSheet {
public:
    CDesignSheetWx(wxWindow* pParent, CDesignDlgs& r, std::shared_ptr<wxRect> placement)
        : m_r(r), m_placement(std::move(placement))
    {
        m_pWizard = new CCommonWizard(pParent, r.m_sCaption, 0, m_placement ? *m_placement : wxRect(), true);
        // Help opens the book at the shown page's topic.
        m_pWizard->Bind(wxEVT_WIZARD_HELP, [](wxWizardEvent& e) {
            if (auto* p = dynamic_cast<CDesPageWx*>(e.GetPage()))
                ShowDesignHelp(p->Model().GetHelpId());
        });
    }
    ~CDesignSheetWx() override
    {
        if (m_pWizard)
            m_pWizard->Destroy();
    }
    void AddGroup(int32_t nGroup) override
    {
        for (int32_t id : WizardPageGroup(nGroup)) {
            CDesPageWx* p = MakePage(id);
            m_templates.push_back(id);
            m_built.push_back(p != nullptr);
            if (p)
                m_pWizard->AddPage(p);
        }
    }
    int32_t GetPageCount() const override { return int32_t(m_templates.size()); }
    void SetStartPage(int32_t n) override { m_nStart = n; }
    int32_t Run() override
    {
        // The start index counts every page of the groups; the sheet holds the built ones.
        int nBuilt = 0;
        for (int32_t i = 0; i < int32_t(m_built.size()) && i < m_nStart; ++i)
            nBuilt += m_built[size_t(i)] ? 1 : 0;
        m_pWizard->SetFirstPage(nBuilt);
        m_pWizard->GetPageAreaSizer()->SetMinSize(wxSize(560, 420));
        const int nCode = m_pWizard->Run();
        if (m_placement)
            *m_placement = m_pWizard->GetPlacement();
        m_nLastPage = m_pWizard->m_nActivePageIndex;
        if (m_pWizard->GetPageCount() > 0)
            if (auto* h = dynamic_cast<CHowToBuildWx*>(m_pWizard->GetPage(0))) {
                m_bExtend = h->M().m_bExtend;
                m_bModify = h->M().m_bModify;
            }
        return nCode == WIZ_FINISHED || nCode == WIZ_BACK ? nCode : WIZ_CANCELLED;
    }
    int32_t GetLastPage() const override { return m_nLastPage; }
    bool ChoseExtend() const override { return m_bExtend; }
    bool ChoseModify() const override { return m_bModify; }

private:
    CDesPageWx* MakePage(int32_t id)
    {
        switch (id) {
        case 6024:
            return new CHowToBuildWx(m_pWizard, m_r);
        case 6021:
            return new CDesTypeWx(m_pWizard, m_r);
        case 6025:
            return new CSelExiDesignWx(m_pWizard, m_r);
        case 6026:
            return new CTypeOfExtendWx(m_pWizard, m_r);
        case 6019:
            return new CExtFracFactTypeWx(m_pWizard, m_r);
        case 6030:
            return new CRandDetailsExtWx(m_pWizard, m_r);
        case 6003:
        case 6033:
            return new CDefDesVarsWx(m_pWizard, m_r, id);
        case 6037:
            return new CDefineModelWx(m_pWizard, m_r);
        case 6038:
            return new CDesignPurposeWx(m_pWizard, m_r);
        case 6039:
            return new CMixDesTypeWx(m_pWizard, m_r);
        case 6013:
            return new CExtDefDesVarsWx(m_pWizard, m_r, id);
        case 6040:
            return new CGenerateDesignWx(m_pWizard, m_r);
        case 6035:
            // The first constraint page of a group is the mixture one, the second the process one.
            return new CDefMultiLinearConstWx(m_pWizard, m_r, m_nConstraintPages++ % 2 == 0);
        case 6004:
        case 6014:
            return new CDefNonDesVarsWx(m_pWizard, m_r, id);
        case 6007:
            return new CFracFactTypeWx(m_pWizard, m_r);
        case 6008:
        case 6017:
            return new CDetailsWx(m_pWizard, m_r, id);
        case 6029:
            return new CRandDetailsWx(m_pWizard, m_r);
        case 6027:
        case 6028:
            return new CSummaryWx(m_pWizard, m_r, id);
        default:
            return nullptr;
        }
    }
    CDesignDlgs& m_r;
    std::shared_ptr<wxRect> m_placement;
    CCommonWizard* m_pWizard = nullptr;
    std::vector<int32_t> m_templates;
    std::vector<bool> m_built;
    int32_t m_nStart = 0;
    int32_t m_nLastPage = 0;
    int32_t m_nConstraintPages = 0;
    bool m_bExtend = false;
    bool m_bModify = false;
};

} // namespace

DesignSheetFactory MakeDesignSheetFactory(wxWindow* pParent)
{
    auto placement = std::make_shared<wxRect>();
    return [pParent, placement](CDesignDlgs& r) -> std::unique_ptr<IDesignSheet> {
        return std::make_unique<CDesignSheetWx>(pParent, r, placement);
    };
}

int32_t RunNewDesignWizard(wxWindow* pParent, CAppCore& core)
{
    SDesignSession session;
    session.pUserDefs = core.GetCurUserDefs();
    // The last existing design is remembered for a logged-in user (not for the supervisor).
    if (CUserDefs* pDefs = core.GetCurUserDefs(); pDefs && !core.IsNoUserLogin() && !core.UserIsSupervisor())
        session.pContextDir = &pDefs->GetContextDir();
    CDesignDlgs r(session);
    r.SetSheetFactory(MakeDesignSheetFactory(pParent));
    if (r.CreateDesign(0, nullptr, false) != WIZ_FINISHED)
        return 0;
    if (!r.GetNewDesign())
        return 0;
    std::unique_ptr<CBaseDesign> pDesign = r.TakeNewDesign();
    const int32_t nCode = pDesign->GetFileTypeCode();
    if (!core.NewEditorDocument(std::move(pDesign)))
        return 0;
    return nCode;
}

int32_t RunModifiedDesignWizard(wxWindow* pParent, CAppCore& core, CRawDesignData& design)
{
    SDesignSession session;
    session.pUserDefs = core.GetCurUserDefs();
    CDesignDlgs r(session);
    r.SetSheetFactory(MakeDesignSheetFactory(pParent));
    if (r.ModifyDesign(&design) != WIZ_FINISHED || !r.GetNewDesign())
        return 0;
    std::unique_ptr<CBaseDesign> pDesign = r.TakeNewDesign();
    pDesign->ClearFileName();
    const int32_t nCode = pDesign->GetFileTypeCode();
    if (!core.NewEditorDocument(std::move(pDesign)))
        return 0;
    return nCode;
}
