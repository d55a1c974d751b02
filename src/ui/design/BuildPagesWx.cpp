// The build-mode and design-type pages of the design wizard in wxWidgets.

#include "ui/design/DesignPageWx.h"

#include "design/DesignDlgs.h"
#include "designwiz/BuildPages.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace designwx {
namespace {

// Neither page here holds an answer of its own: a click goes to the model's Choose, then Refresh
// reads the choice back, replaces one whose button is unavailable, sets the button and runs the
// base refresh last. The window id of a button is also the value of its choice.
class CHowToBuildWx : public CDesPageWx {
public:
    explicit CHowToBuildWx(CCommonWizard* w, CDesignDlgs& r)
        : CDesPageWx(w, std::make_unique<CHowToBuildModel>(&r))
    {
        m_pBody->Add(new wxStaticText(this, wxID_ANY, "How would you like to build your design?"), 0, wxALL,
                     6);
        AddRadioGroup(this, m_pBody,
                      {{IDC_FROM_SCRATCH, "From &Scratch"},
                       {IDC_MODIFY_EXISTING, "&Modify Existing Design"},
                       {IDC_EXTEND_EXISTING, "&Extend Existing Design"}},
                      6, [this](int id) {
                          M().Choose(id);
                          Refresh();
                      });
        // Availability is read once, at construction; Refresh relies on it to tell which choices
        // can stand.
        FindWindow(IDC_MODIFY_EXISTING)->Enable(r.m_bModifyIsAllowed);
        FindWindow(IDC_EXTEND_EXISTING)->Enable(r.m_bExtendIsAllowed);
    }
    CHowToBuildModel& M() { return static_cast<CHowToBuildModel&>(Model()); }
    void Refresh() override
    {
        // The model can hold a choice whose button is disabled: with m_bModifyIsAllowed false,
        // IDC_MODIFY_EXISTING becomes IDC_FROM_SCRATCH, the one button that is not disabled here.
        // The choice must be one of the three ids, since a button is expected to be found.
        if (!FindWindow(M().GetChoice())->IsEnabled())
            M().Choose(IDC_FROM_SCRATCH);
        // SetValue sends no radio event, so this does not lead back into Choose and Refresh.
        static_cast<wxRadioButton*>(FindWindow(M().GetChoice()))->SetValue(true);
        CDesPageWx::Refresh();
    }
};

class CDesTypeWx : public CDesPageWx {
public:
    CDesTypeWx(CCommonWizard* w, CDesignDlgs& r) : CDesPageWx(w, std::make_unique<CDesTypeModel>(&r))
    {
        AddIntro(
            "Select the type of design you want to build. Check that you have chosen the appropriate type "
            "by reading the contents of the Information field.");
        auto* grid = new wxGridSizer(2, 4, 12);
        AddRadioGroup(this, grid,
                      {{IDCD_FRACTFACT, "F&ractional Factorial"},
                       {IDCD_FULLFACT, "F&ull Factorial"},
                       {IDCD_CENCOMP, "C&entral Composite"},
                       {IDCD_PLACKETTBURMAN, "&Plackett-Burman"},
                       {IDCD_BOXBEHNKEN, "B&ox Behnken"},
                       {IDCD_D_OPTIMAL_NON_MIX, "&D-Optimal Non-mixture"},
                       {IDCD_MIXTURE, "&Mixture Design"}},
                      3, [this](int id) {
                          M().Choose(id);
                          Refresh();
                      });
        m_pBody->Add(grid, 0, wxALL, 6);
    }
    CDesTypeModel& M() { return static_cast<CDesTypeModel&>(Model()); }
    void Refresh() override
    {
        wxWindow* b = FindWindow(M().m_nDesType);
        // An m_nDesType with no button on the page is handled like a disabled one: both fall back
        // to full factorial, and the model is told before the button is set.
        if (!b || !b->IsEnabled()) {
            M().Choose(IDCD_FULLFACT);
            b = FindWindow(IDCD_FULLFACT);
        }
        static_cast<wxRadioButton*>(b)->SetValue(true);
        CDesPageWx::Refresh();
    }
};

} // namespace

// The page classes are local to this file, so other code creates them through these makers.
const PageMaker NewHowToBuildPage = MakePage<CHowToBuildWx>;
const PageMaker NewDesTypePage = MakePage<CDesTypeWx>;

} // namespace designwx
