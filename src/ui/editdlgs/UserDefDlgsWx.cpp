/*
 * Connects the user-defined transformation and analysis dialogs to the registered plugin
 * components. Two catalogs list the components of their kind, create a driver from a chosen entry
 * and register a library picked from disk. The windows themselves hold little: both end in
 * FinishWithFunction(), which adds the component choice and its buttons. InstallUserDefDlgsWx()
 * sets the runners and supplies the catalogs where none is set yet.
 */
#include "ui/editdlgs/UserDefDlgsWx.h"

#include "platform/UserHooks.h"
#include "udplugin/ComponentDrv.h"
#include "udplugin/ComponentRegistry.h"
#include "ui/filedlg/FileChooserWx.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

/// Lets the user choose a component library and registers it under its kind.
void LocateComponent(udplugin::ComponentKind kind)
{
    // The dialog gets no parent when there is no application object or no top window. The filter
    // offers shared libraries (*.so), and the file has to exist.
    wxFileDialog dlg(wxTheApp ? wxTheApp->GetTopWindow() : nullptr,
                     wxString::FromUTF8("Register " + ComponentKindName(kind)), wxEmptyString, wxEmptyString,
                     "Component libraries (*.so)|*.so", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    AddPlaceShortcuts(dlg);
    // Cancelling returns before anything is registered and shows no message.
    if (dlg.ShowModal() != wxID_OK)
        return;
    const std::string path = dlg.GetPath().utf8_string();
    // The outcome is not returned to the caller. Success and failure are both reported in the
    // message below, whose text is made from the outcome, the kind and the path.
    const udplugin::SRegisterOutcome o = udplugin::RegisterComponent(kind, path);
    plat::Hooks().MessageBox(LocateOutcomeText(kind, o, path), plat::MB_OK | plat::MB_ICONINFORMATION, 0);
}

/// The registered components of the kind, as the dialogs list them.
std::vector<SUserDefComponentEntry> Entries(udplugin::ComponentKind kind)
{
    // Built anew from the registry on each call, so a component registered through Locate()
    // appears at the next Scan(). An entry carries just the name and the class id; Create() uses
    // the id to find the full record again.
    std::vector<SUserDefComponentEntry> out;
    for (const udplugin::SComponentRecord& r : udplugin::ListComponents(kind))
        out.push_back({r.name, r.classId});
    return out;
}

/// The user's registered transformation components; Locate registers a library chosen by file.
class CRegisteredComponents : public IUserDefCatalog {
public:
    std::vector<SUserDefComponentEntry> Scan() override
    {
        return Entries(udplugin::ComponentKind::Transformation);
    }
    std::unique_ptr<CVeltTransformationDrv> Create(const SUserDefComponentEntry& e,
                                                   std::string& sError) override
    {
        // The entry may come from an earlier Scan() and its component may have gone since, so the
        // class id is looked up again. If it is not found, sError gets the reason and the result
        // is null.
        auto r = udplugin::FindComponent(udplugin::ComponentKind::Transformation, e.classId);
        if (!r) {
            sError = "The component is no longer registered";
            return nullptr;
        }
        return udplugin::CComponentTransDrv::Create(*r, sError);
    }
    void Locate() override { LocateComponent(udplugin::ComponentKind::Transformation); }
};

/// A registered analysis component behind the dialog's driver interface.
class CRegisteredAnalysis : public IUserDefAnalysisDrv {
public:
    // Takes ownership of the driver. The methods use m_p without a check, so p must not be null;
    // CRegisteredAnalyses::Create() tests this before it wraps a driver.
    explicit CRegisteredAnalysis(std::unique_ptr<udplugin::CComponentAnalysisDrv> p) : m_p(std::move(p)) {}
    std::string GetName() const override { return m_p->GetName(); }
    int32_t ModifyParameters(int32_t nPri, int32_t nSec, int32_t nSams, const std::string& sSams,
                             const std::string& sPri, const std::string& sSec, const std::string& sY,
                             const std::string& sSize) override
    {
        return m_p->ModifyParameters(nPri, nSec, nSams, sSams, sPri, sSec, sY, sSize);
    }
    int32_t ApplyOn(const udplugin::CVeltDataArrayDrv3D& x, const CVeltDataArrayDrv& y) override
    {
        return m_p->ApplyOn(x, y);
    }
    // The result of the component's own Share() goes into a new adapter, which the caller owns.
    // What the two drivers have in common is decided by the component, not here.
    std::unique_ptr<IUserDefAnalysisDrv> Share() const override
    {
        return std::make_unique<CRegisteredAnalysis>(m_p->Share());
    }

private:
    std::unique_ptr<udplugin::CComponentAnalysisDrv> m_p;
};

class CRegisteredAnalyses : public IUserDefAnalysisCatalog {
public:
    std::vector<SUserDefComponentEntry> Scan() override
    {
        return Entries(udplugin::ComponentKind::Analysis3D);
    }
    // Works like the transformation catalog, but looks among the Analysis3D components, so an
    // entry of the other catalog is not found under this kind.
    std::unique_ptr<IUserDefAnalysisDrv> Create(const SUserDefComponentEntry& e, std::string& sError) override
    {
        auto r = udplugin::FindComponent(udplugin::ComponentKind::Analysis3D, e.classId);
        if (!r) {
            sError = "The component is no longer registered";
            return nullptr;
        }
        auto p = udplugin::CComponentAnalysisDrv::Create(*r, sError);
        // A driver that could not be created is passed on as null, not as an adapter around
        // nothing, so the caller can test the result. Create() was given sError for the reason.
        return p ? std::make_unique<CRegisteredAnalysis>(std::move(p)) : nullptr;
    }
    // A library located from this dialog is registered as an analysis, so that it is listed here.
    void Locate() override { LocateComponent(udplugin::ComponentKind::Analysis3D); }
};

} // namespace

// Adds the fields for the X and y data, then the shared function group. FinishWithFunction() comes
// last because it also finishes the window.
CUserDefAnalysisDlgWx::CUserDefAnalysisDlgWx(wxWindow* pParent, CUserDefAnalysisDlg& model)
    : CUserDefDlgWx(pParent, model)
{
    const int b = FromDIP(4);
    wxStaticBoxSizer* general = AddGroup(Params(), "General");
    wxWindow* p = general->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, b, FromDIP(6));
    grid->AddGrowableCol(1);
    grid->Add(AddStatic(p, 0, "X-Variables"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(p, wxID_ANY, "Enter the primary and secondary variable data"), 0,
              wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(p, wxID_ANY, "First variable mode:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(AddEdit(p, IDC_UDA_PRIMARY, 160, false), 1, wxEXPAND);
    grid->Add(new wxStaticText(p, wxID_ANY, "Second variable mode:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(AddEdit(p, IDC_UDA_SECONDARY, 160, false), 1, wxEXPAND);
    grid->Add(new wxStaticText(p, wxID_ANY, "y-variables"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(p, wxID_ANY, "Enter the name of the datasheet containing the y-data"), 0,
              wxALIGN_CENTER_VERTICAL);
    // The empty cell puts the datasheet choice in column 1, directly under the text that explains
    // it.
    grid->AddSpacer(0);
    grid->Add(AddChoice(p, IDC_UDA_DATASHEET), 1, wxEXPAND);
    grid->Add(new wxStaticText(p, wxID_ANY, "y-data"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(AddEdit(p, IDC_UDA_Y, 160, false), 1, wxEXPAND);
    general->Add(grid, 0, wxEXPAND | wxALL, b);
    general->Add(
        new wxStaticText(p, wxID_ANY, "Note: y-data samples should contain the same no. of rows as X data"),
        0, wxALL, b);
    FinishWithFunction(IDC_UDA_FUNCTION);
}

// A transformation has no data fields of its own, so the window consists of the shared function
// group.
CUserDefTransDlgWx::CUserDefTransDlgWx(wxWindow* pParent, CUserDefTransDlg& model)
    : CUserDefDlgWx(pParent, model)
{
    FinishWithFunction(IDC_UDT_FUNCTION);
}

// Both windows use the same ids for the two buttons, and only the id of the choice differs. The
// caller must add its own groups first: this one is placed below them, and Finish() ends the
// construction.
void CUserDefDlgWx::FinishWithFunction(int32_t nChoiceId)
{
    const int b = FromDIP(4);
    wxStaticBoxSizer* function = AddGroup(Params(), "&Function");
    wxWindow* p = function->GetStaticBox();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    wxWindow* choice = AddChoice(p, nChoiceId);
    choice->SetMinSize(wxSize(FromDIP(220), -1));
    row->Add(choice, 1, wxALIGN_CENTER_VERTICAL | wxALL, b);
    row->Add(AddButton(p, IDC_UDT_PARAMETERS, "&Parameters..."), 0, wxALIGN_CENTER_VERTICAL | wxALL, b);
    row->Add(AddButton(p, IDC_UDT_LOCATE, "&Locate..."), 0, wxALIGN_CENTER_VERTICAL | wxALL, b);
    function->Add(row, 0, wxEXPAND);
    // OK follows the model: enabled only for a component that accepts the scope.
    if (wxWindow* ok = FindWindow(wxID_OK))
        Register(IDC_EDLG_OK, ok);
    // Comes after the choice, the buttons and OK have their ids, because the model is opened here
    // and sets their state.
    Finish();
}

void InstallUserDefDlgsWx()
{
    // The window lives on the stack for one modal run and refers to the caller's model. The runner
    // returns true for OK and false for any other way of closing.
    SetEditDlgRunner<CUserDefTransDlg>([](CUserDefTransDlg& m) {
        CUserDefTransDlgWx w(EditDlgParent(m), m);
        return w.ShowModal() == wxID_OK;
    });
    SetEditDlgRunner<CUserDefAnalysisDlg>([](CUserDefAnalysisDlg& m) {
        CUserDefAnalysisDlgWx w(EditDlgParent(m), m);
        return w.ShowModal() == wxID_OK;
    });
    // The catalogs are handed over by address, so they are static and stay valid after this
    // function returns. A catalog that is already set is kept, and a second call changes nothing
    // here.
    static CRegisteredComponents s_components;
    if (!GetUserDefCatalog())
        SetUserDefCatalog(&s_components);
    static CRegisteredAnalyses s_analyses;
    if (!GetUserDefAnalysisCatalog())
        SetUserDefAnalysisCatalog(&s_analyses);
}
