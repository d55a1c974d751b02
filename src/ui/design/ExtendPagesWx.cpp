// The existing-design, extension-type and extension pages of the design wizard in wxWidgets.

#include "ui/design/DesignPageWx.h"

#include "design/DesignDlgs.h"
#include "designwiz/ExtendPages.h"
#include "ui/filedlg/FileChooserWx.h"

#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace designwx {
namespace {

/// The position of "Designed Data" among File > Open's types.
constexpr int32_t kDesignedDataType = 4;

// Page that names an existing design file and shows its summary. Leaving the edit, Enter, Next and
// Back lead to CommitFields, and Browse to OnBrowsed; either way the model takes the name, then
// Refresh and ApplyButtons bring its state back to the controls.
class CSelExiDesignWx : public CDesPageWx {
public:
    CSelExiDesignWx(CCommonWizard* w, CDesignDlgs& r)
        : CDesPageWx(w, std::make_unique<CSelExiDesignModel>(&r))
    {
        // The controls below start from the model's instruction and file name, so the model is
        // initialised before they are made.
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
        // This order becomes the order of m_pValues and must match the values array in Refresh,
        // which has four entries and is indexed up to m_pValues.size().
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
            // While the text differs from the model's name, Next is on for non-empty text, so that
            // Next itself can start the check. Refresh uses ChangeValue, which raises no text
            // event, so the model's own updates do not come here.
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
        // A message box opened during the check can move the focus and queue another CommitFields;
        // that inner call leaves at once and the outer one finishes the work.
        if (m_bChecking)
            return true;
        m_bChecking = true;
        // Guard reports an exception and returns, so m_bChecking is cleared on failure too.
        Guard([&] { M().OnFileEdited(s); });

        m_bChecking = false;
        Refresh();
        ApplyButtons();
        // Next asks the model again; Back hands the name over as it is.
        return true;
    }
    void Refresh() override
    {
        // Writing only on a difference keeps the caret where the user left it.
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
        // The chooser opens at the current file: run1.dat in folder data is split into that folder
        // and "run1.dat". With no file both stay empty. Cancelling leaves the model as it was.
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

// Radio page for the purpose of an extension. The model decides which options are shown, enabled
// and checked; a click goes to Choose, and Refresh then sets the options from the model.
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
        // Array order is the order on the page. Two ids share the Central Composite caption, so an
        // option is told by its id, not its label.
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
                // Refresh runs even when Choose throws, so the checked button returns to the
                // model's option.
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
            // The result of FindWindow is used untested, so each id listed here needs a button
            // from the constructor.
            wxWindow* b = FindWindow(id);
            b->Show(M().IsShown(id));
            b->Enable(M().IsEnabled(id));
        }
        // With CheckedOption at 0 the hidden button 1240 is checked, which clears the visible ones
        // in its group. SetValue raises no event, so Choose is not called again.
        if (auto* b =
                dynamic_cast<wxRadioButton*>(FindWindow(M().CheckedOption() ? M().CheckedOption() : 1240)))
            b->SetValue(true);
        if (CCommonWizard* w = GetWizard())
            w->SetActiveTabText(WizardPageCaption(w->GetCaption(), M().GetTitle()));
        // Sizers skip hidden windows, so a new layout closes the gaps left by the Show calls
        // above.
        Layout();
        CDesPageWx::Refresh();
    }
};

// Read-only page of the experiment count, resolution and confounding pattern. Refresh writes what
// the model has and, when the pattern is pending, queues ComputePattern and another Refresh, so
// the page can appear before the computation starts.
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
        // A count of 0 or less shows as an empty field, 16 as "16".
        m_pExp->ChangeValue(M().m_nExperiments > 0 ? W(std::to_string(M().m_nExperiments)) : wxString());
        m_pRes->SetLabel(W(M().m_sResolution));
        m_pConf->ChangeValue(Lines(M().m_sConfPatt));
        m_pInfo->ChangeValue(Lines(M().m_sInfo));
        // m_bScheduled keeps a single computation in the queue however often Refresh runs.
        if (M().IsPatternPending() && !m_bScheduled) {
            m_bScheduled = true;
            CallAfter([this] {
                // Cleared before the visibility test: if the user has turned the page meanwhile,
                // nothing is computed and a later Refresh can queue it again.
                m_bScheduled = false;
                if (!IsShownOnScreen())
                    return;
                Guard([this] { M().ComputePattern(); });
                // Shows the result. ComputePattern has to end the pending state, since this call
                // would otherwise queue another round.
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

// One check box over the model's m_bInclude. A click changes the model and then rewrites just the
// information pane; SetValue in Refresh raises no event, so it does not call SetInclude back.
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

} // namespace

// The header declares these constants extern, which makes them visible to the table of templates.
// The page constructors take no template id, so MakePage uses its two-argument form and ignores
// nTemplate. The initialisers are constant addresses, set before dynamic initialisation, so a
// table in another source file can copy them at start-up.
const PageMaker NewSelExiDesignPage = MakePage<CSelExiDesignWx>;
const PageMaker NewTypeOfExtendPage = MakePage<CTypeOfExtendWx>;
const PageMaker NewExtFracFactTypePage = MakePage<CExtFracFactTypeWx>;
const PageMaker NewRandDetailsExtPage = MakePage<CRandDetailsExtWx>;

} // namespace designwx
