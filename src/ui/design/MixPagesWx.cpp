// The model, purpose and mixture-type pages of the design wizard in wxWidgets.

#include "ui/design/DesignPageWx.h"

#include "design/DesignDlgs.h"
#include "designwiz/MixPages.h"
#include "options/IntSqrEffects.h"
#include "ui/setup/OptionDlgsWx.h"

#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace designwx {
namespace {

// Builds three wizard pages: the model terms of a mixture design, its purpose, and its type with
// degree and number of points. Each page is a view over its own model. The constructor creates the
// controls and binds their events, a handler passes the user's change to the model inside Guard,
// and Refresh then copies the model's state back into the controls. What the user sees is
// therefore what the model accepted, not what was clicked. Refresh finds many controls by number
// with FindWindow and does not test the result, so the ids there must match those given in the
// constructor.
class CDefineModelWx : public CDesPageWx {
public:
    CDefineModelWx(CCommonWizard* w, CDesignDlgs& r) : CDesPageWx(w, std::make_unique<CDefineModelModel>(&r))
    {
        AddIntro("Your model automatically includes all linear effects (main effects). You may select "
                 "interaction and square effects to be included in addition.");
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* boxes = new wxBoxSizer(wxVERTICAL);
        const std::pair<int, const char*> opts[] = {{IDC_MIX_INT_SQU, "Mi&xture Interactions and Squares"},
                                                    {IDC_PROC_INT, "Process &Interactions"},
                                                    {IDC_PROC_SQU, "Process &Squares"},
                                                    {IDC_MIX_PROC_INT, "Mixture &and Process Interactions"}};
        for (auto [id, label] : opts) {
            // The third state is for the program only: without wxCHK_ALLOW_3RD_STATE_FOR_USER a
            // click moves between checked and unchecked, while Refresh can still set the
            // undetermined state, which needs this style.
            auto* b = new wxCheckBox(this, id, label, wxDefaultPosition, wxDefaultSize, wxCHK_3STATE);
            boxes->Add(b, 0, wxALL, 4);
            // The lambda keeps its own copy of id, so each box reports its own class of effects.
            // Only the id is passed on, not the new tick: the model works out the state and
            // Refresh then overwrites what the click drew.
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
        // Gives the model a way to open the term dialog without knowing any window. The dialog
        // gets the address of the caller's set, and true goes back only when it was closed with
        // OK.
        M().m_RunTermDlg = [this](CSet& set, const std::vector<std::string>& names, int32_t nMix) {
            CIntAndSqrEffectsSelection dlg;
            dlg.Initialize(&set, names, true);
            dlg.SetNumMixVars(nMix);
            return ShowIntSqrEffectsDlg(this, dlg) == wxID_OK;
        };
        // Button events travel up from child to parent, so the page can catch the click itself;
        // the id at the end limits the handler to the Modify button.
        Bind(
            wxEVT_BUTTON,
            [this](wxCommandEvent&) {
                Guard([this] { M().OnModify(); });
                Refresh();
            },
            1173);
    }
    // The cast holds because the constructor hands the base class exactly this model type. Change
    // both together.
    CDefineModelModel& M() { return static_cast<CDefineModelModel&>(Model()); }
    void Refresh() override
    {
        for (int id : {IDC_MIX_INT_SQU, IDC_PROC_INT, IDC_PROC_SQU, IDC_MIX_PROC_INT}) {
            auto* b = static_cast<wxCheckBox*>(FindWindow(id));
            b->Enable(M().BoxEnabled(id));
            // Any state other than checked or unchecked is shown as undetermined.
            const int32_t n = M().BoxState(id);
            b->Set3StateValue(n == BOX_CHECKED     ? wxCHK_CHECKED
                              : n == BOX_UNCHECKED ? wxCHK_UNCHECKED
                                                   : wxCHK_UNDETERMINED);
        }
        // The list is rebuilt from the model's terms on each Refresh, so a highlighted line does
        // not survive it.
        m_pTerms->Clear();
        for (const std::string& s : M().m_Terms)
            m_pTerms->Append(W(s));
        CDesPageWx::Refresh();
    }

private:
    wxListBox* m_pTerms;
};

// One radio group whose three buttons stand for three calls of the model. Refresh selects the
// button again from the model's purpose, so a choice the model did not take does not stay on
// screen if another purpose is in force.
class CDesignPurposeWx : public CDesPageWx {
public:
    CDesignPurposeWx(CCommonWizard* w, CDesignDlgs& r)
        : CDesPageWx(w, std::make_unique<CDesignPurposeModel>(&r))
    {
        m_pBody->Add(new wxStaticText(this, wxID_ANY, "What is the purpose of your design?"), 0, wxALL, 6);
        AddRadioGroup(
            this, m_pBody,
            {{IDC_PURPOSE_COVERAGE,
              "Generate &different samples covering the mixture region uniformly (e.g.calibration)"},
             {IDC_PURPOSE_SCREENING, "&Screening of mixture variables (linear mixture model)"},
             {IDC_PURPOSE_OPTIMIZATION,
              "&Optimization of mixture variables (the model includes mixture interactions and squares)"}},
            6, [this](int id) {
                // The last branch takes any id that is not one of the first two. A fourth button
                // in the group would need its own branch, or it would count as optimization.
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
    CDesignPurposeModel& M() { return static_cast<CDesignPurposeModel&>(Model()); }
    void Refresh() override
    {
        // Coverage and optimization can be switched off by the model; the screening button is not
        // touched here.
        FindWindow(IDC_PURPOSE_COVERAGE)->Enable(M().m_bCoverageEnabled);
        FindWindow(IDC_PURPOSE_OPTIMIZATION)->Enable(M().m_bOptimizationEnabled);
        const int32_t n = M().Purpose();
        // A purpose that matches none of the three gives id 0, and the buttons are then left as
        // they are. Selecting a button with SetValue sends no radio event, so Refresh does not run
        // the group's handler again.
        const int id = n == MIXPURPOSE_COVERAGE       ? IDC_PURPOSE_COVERAGE
                       : n == MIXPURPOSE_SCREENING    ? IDC_PURPOSE_SCREENING
                       : n == MIXPURPOSE_OPTIMIZATION ? IDC_PURPOSE_OPTIMIZATION
                                                      : 0;
        if (id != 0)
            static_cast<wxRadioButton*>(FindWindow(id))->SetValue(true);
        CDesPageWx::Refresh();
    }
};

// Combines the model's limits and enabled flags with the settings themselves, which Refresh reads
// directly from the wizard's shared design data through m_r: degree, interior points and end
// points.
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
        // Read-only: the number of points changes through the spin button or Reset, and Refresh
        // writes the result here.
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
        // wxRB_GROUP starts a group that the centroid and axial buttons join because they are
        // created later without the flag. Another button with the flag between them would split
        // the group.
        m_pLattice = new wxRadioButton(this, IDC_MIXTYPE_LATTICE, "Simplex-&Lattice Design, Degree",
                                       wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
        g->Add(m_pLattice, 0, wxALIGN_CENTER_VERTICAL);
        auto* deg = new wxBoxSizer(wxHORIZONTAL);
        m_pDegree = new wxTextCtrl(this, 1206, "", wxDefaultPosition, wxSize(40, -1), wxTE_RIGHT);
        // One character at most, so the user can type only a single digit as degree.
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
        // Runs a change and then refreshes the whole page. The handlers capture it by value, since
        // this local is gone once the constructor returns.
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
        // Follows the typing. Text that is not a number is ignored: when the user deletes "2" to
        // type "3", the empty field changes nothing, and the "3" then calls OnDegree(3).
        m_pDegree->Bind(wxEVT_TEXT, [this, act](wxCommandEvent&) {
            // Text set while Refresh fills the page, or while the page is hidden, is not the
            // user's input. Passing it on would change the model and start another Refresh from
            // within the first.
            if (m_bFilling || !IsShownOnScreen())
                return;
            const wxString s = m_pDegree->GetValue();
            long n = 0;
            if (s.ToLong(&n))
                act([this, n] { M().OnDegree(int32_t(n)); });
        });
        // Capturing the event by reference is sound only because act runs the function at once,
        // before the handler returns.
        m_pDegreeSpin->Bind(
            wxEVT_SPIN, [this, act](wxSpinEvent& e) { act([this, &e] { M().OnDegree(e.GetPosition()); }); });
        m_pSpin->Bind(wxEVT_SPIN, [this, act](wxSpinEvent& e) {
            // The focus moves to the points field first, so it has left any other field, such as
            // the degree, before the model changes and the page is filled again.
            m_pPoints->SetFocus();
            act([this, &e] { M().OnSpin(e.GetPosition()); });
        });
        Bind(
            wxEVT_BUTTON, [this, act](wxCommandEvent&) { act([this] { M().OnReset(); }); }, 1216);
    }
    CMixDesTypeModel& M() { return static_cast<CMixDesTypeModel&>(Model()); }
    // Takes over the degree still standing in the field, but does not hold the user back: the
    // result is true in each case. A blank, unreadable or out-of-range entry leaves the model's
    // degree alone. With limits 2 to 4, "3" is taken and "7" is skipped. ToLong must come before
    // the range tests because it fills n.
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
        // Marks the following changes as the program's own, for the text handler of the degree
        // field.
        m_bFilling = true;
        m_pRecommended->ChangeValue(W(M().m_sRecommended));
        m_pPoints->ChangeValue(W(std::to_string(M().m_nPoints)));
        m_pLattice->Enable(M().m_bLatticeEnabled);
        m_pDegree->Enable(M().m_bDegreeEnabled);
        m_pDegreeSpin->Enable(M().m_bDegreeEnabled);
        // The range is set before the value, so the degree is placed within the new limits and not
        // measured against the old ones. The points spin button below follows the same order.
        m_pDegreeSpin->SetRange(M().m_nDegreeMin, M().m_nDegreeMax);
        m_pDegreeSpin->SetValue(mx.m_nLatticeDegree);
        // The degree is blank while its edit is off.
        m_pDegree->ChangeValue(M().m_bDegreeEnabled ? W(std::to_string(mx.m_nLatticeDegree)) : wxString());
        m_pCentroid->Enable(M().m_bCentroidEnabled);
        m_pInterior->Enable(M().m_bInteriorEnabled);
        // The tick shows the stored setting even while the box is disabled; the same goes for the
        // end points.
        m_pInterior->SetValue(mx.m_bInteriorPoints);
        m_pAxial->Enable(M().m_bAxialEnabled);
        m_pEnd->Enable(M().m_bEndPointsEnabled);
        m_pEnd->SetValue(mx.m_bEndPoints);
        m_pSpin->Enable(M().m_bSpinEnabled);
        m_pSpin->SetRange(M().m_nSpinMin, M().m_nSpinMax);
        m_pSpin->SetValue(M().m_nSpinPos);
        // A kind other than these three leaves the radio buttons unchanged.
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
    // A reference to the wizard's data, not a copy, so it must outlive the page.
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
    // True only while Refresh writes into the controls.
    bool m_bFilling = false;
};

} // namespace

// The page classes are local to this file; these makers are how the wizard reaches them.
const PageMaker NewDefineModelPage = MakePage<CDefineModelWx>;
const PageMaker NewDesignPurposePage = MakePage<CDesignPurposeWx>;
const PageMaker NewMixDesTypePage = MakePage<CMixDesTypeWx>;

} // namespace designwx
