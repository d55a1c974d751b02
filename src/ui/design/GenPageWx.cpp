// The D-optimal generation page of the design wizard in wxWidgets.

#include "ui/design/DesignPageWx.h"

#include "design/DesignDlgs.h"
#include "designwiz/GenPage.h"
#include "ui/controls/WholeSpin.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace designwx {
namespace {

// Lets the user choose between the full factorial and a D-optimal selection, start the selection
// and pick one of up to two solutions. The model holds every choice except the number of points,
// which stays in the spin control until Generate reads it.
class CGenerateDesignWx : public CDesPageWx {
public:
    CGenerateDesignWx(CCommonWizard* w, CDesignDlgs& r)
        : CDesPageWx(w, std::make_unique<CGenerateDesignModel>(&r))
    {
        // Four columns give each kind of design one row: its radio button, its number, the label
        // of the number and the replicates.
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
        // The limits given here only hold until the first Refresh puts in the model's own maximum.
        m_pPoints =
            new wxSpinCtrl(this, 1222, "", wxDefaultPosition, wxSize(150, -1), wxSP_ARROW_KEYS, 1, 10000, 1);
        TakeEveryKey(*m_pPoints);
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
        AddIntro(W(r.IsExtend()
                       ? "Above you can choose the number of new points for your design.  Then press "
                         "the Generate button to start generating D-optimal design."
                       : "Above you can choose the number of points for your design.  Then press the "
                         "Generate button to start generating D-optimal design."),
                 1243);
        AddButton(this, m_pBody, 1224, "&Generate");
        m_pBody->Add(new wxStaticText(this, 1242, "Select a Design to Use:"), 0, wxLEFT | wxTOP, 6);
        // The group style starts a second radio group. Without it, picking a solution would clear
        // the choice between full factorial and D-optimal above.
        m_pSol1 = new wxRadioButton(this, IDC_GEN_SOL1, "", wxDefaultPosition, wxSize(360, -1), wxRB_GROUP);
        m_pSol2 = new wxRadioButton(this, IDC_GEN_SOL2, "", wxDefaultPosition, wxSize(360, -1));
        m_pBody->Add(m_pSol1, 0, wxALL, 3);
        m_pBody->Add(m_pSol2, 0, wxALL, 3);
        m_pRef = new wxStaticText(this, 1250, "", wxDefaultPosition, wxSize(500, -1));
        m_pBody->Add(m_pRef, 0, wxALL, 6);
        // Each handler takes its own copy of this helper, because the local variable is gone once
        // the constructor returns. The model is changed first and Refresh then shows the outcome.
        auto act = [this](const std::function<void()>& f) {
            Guard(f);
            Refresh();
        };
        m_pFull->Bind(wxEVT_RADIOBUTTON, [this, act](wxCommandEvent&) {
            // A selection event that arrives while the page is hidden is ignored, so it cannot
            // switch the model to the full factorial without a choice by the user.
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
                // The number is read before the model runs, since the Refresh inside the helper
                // may put another value into the control when the limits change.
                const int n = m_pPoints->GetValue();
                // The page and the wizard wait while the selection runs.
                wxWindow* top = wxGetTopLevelParent(this);
                wxBusyCursor busy;
                // With the top window disabled, no click can start a second run or leave the page
                // during the first. The window is enabled again only after Refresh has shown the
                // result.
                if (top)
                    top->Disable();
                act([this, n] { M().OnGenerate(n); });
                if (top)
                    top->Enable();
                // A number below the model's least was raised; the page's text says why.
                if (M().m_nPointsUsed > 0 && M().m_nPointsUsed != n)
                    m_pPoints->SetValue(M().m_nPointsUsed);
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
        // The number of combinations, its label and its replicates are enabled or disabled as one
        // row.
        for (int id : {1244, 1245, 1246})
            FindWindow(id)->Enable(M().m_bCountEnabled);
        // A negative number of combinations means there is none to show and leaves the field
        // blank, while 0 would be shown as a number.
        m_pCount->ChangeValue(M().m_nCombination >= 0 ? W(std::to_string(M().m_nCombination)) : wxString());
        m_pRepsFull->SetLabel(W(M().m_sReplicates));
        m_pRepsDopt->SetLabel(W(M().m_sReplicates));
        m_pPoints->Enable(M().m_bGenerateEnabled);
        FindWindow(1224)->Enable(M().m_bGenerateEnabled);
        // The control takes any number from 1, so that a typed number below the model's least
        // reaches Generate, which raises it and says why instead of the control changing it unseen.
        if (m_nShownMin != M().m_nPointsMin || m_pPoints->GetMax() != M().m_nPointsMax) {
            // The limits and the number are set only when the model's limits have changed. Doing
            // it on every Refresh would overwrite a number the user has typed as soon as a radio
            // button is clicked.
            m_nShownMin = M().m_nPointsMin;
            // The range goes first because the control holds its value within the range. With an
            // old maximum of 50 and a new one of 200, setting 120 before the range would not keep
            // 120.
            m_pPoints->SetRange(1, M().m_nPointsMax);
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
        // A solution can be picked only when the choice as a whole is open and this solution
        // itself is allowed.
        m_pSol1->Enable(M().m_bSolutionsEnabled && M().m_bSol1Enabled);
        m_pSol2->Enable(M().m_bSolutionsEnabled && M().m_bSol2Enabled);
        // Any other value of the choice leaves both buttons as they are.
        if (M().m_nChosen == 1)
            m_pSol1->SetValue(true);
        else if (M().m_nChosen == 2)
            m_pSol2->SetValue(true);
        m_pRef->SetLabel(W(M().m_sConditionRef));
        // The model decides whether the user may go on; this is evaluated again after each action
        // on the page.
        EnableWizardButton(wxID_FORWARD, M().m_bNextEnabled);
        // Texts have changed and solutions may have appeared or gone, so the sizers have to place
        // the controls again.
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
    // The model's least number when the limits were last set. It is kept here because the
    // control's own minimum is always 1 and cannot show that the model's has changed. It starts at
    // -1, so that a real least number counts as a change on the first Refresh.
    int m_nShownMin = -1;
};

} // namespace

const PageMaker NewGenerateDesignPage = MakePage<CGenerateDesignWx>;

} // namespace designwx
