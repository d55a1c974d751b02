#include "ui/editdlgs/UserDefDlgsWx.h"

#include "platform/UserHooks.h"
#include "udplugin/ComponentDrv.h"
#include "udplugin/ComponentRegistry.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

namespace {

/// The user's registered transformation components; Locate registers a library chosen by file.
class CRegisteredComponents : public IUserDefCatalog {
public:
    std::vector<SUserDefComponentEntry> Scan() override
    {
        std::vector<SUserDefComponentEntry> out;
        for (const udplugin::SComponentRecord& r :
             udplugin::ListComponents(udplugin::ComponentKind::Transformation))
            out.push_back({r.name, r.classId});
        return out;
    }
    std::unique_ptr<CVeltTransformationDrv> Create(const SUserDefComponentEntry& e,
                                                   std::string& sError) override
    {
        auto r = udplugin::FindComponent(udplugin::ComponentKind::Transformation, e.classId);
        if (!r) {
            sError = "The component is no longer registered";
            return nullptr;
        }
        return udplugin::CComponentTransDrv::Create(*r, sError);
    }
    void Locate() override
    {
        wxFileDialog dlg(wxTheApp ? wxTheApp->GetTopWindow() : nullptr,
                         "Register User-Defined Transformation", wxEmptyString, wxEmptyString,
                         "Component libraries (*.so)|*.so", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        if (dlg.ShowModal() != wxID_OK)
            return;
        const std::string path = dlg.GetPath().utf8_string();
        udplugin::SRegisterOutcome o =
            udplugin::RegisterComponent(udplugin::ComponentKind::Transformation, path);
        const std::string name = o.bRegistered ? o.record.name : path;
        const std::string text =
            o.bRegistered
                ? "The class \"" + name +
                      "\"\nwas successfully registered as belonging to the\nUser-Defined Transformation "
                      "category."
                : "The class \"" + name +
                      "\"\ndoesn't seem to be a proper The Veltrane/Pathwise+\nUser-Defined Transformation "
                      "component, or you do not\nhave the proper access privileges to update the "
                      "Registry.\n\nRegistration cancelled!\n\n" +
                      o.message;
        plat::Hooks().MessageBox(text, plat::MB_OK | plat::MB_ICONINFORMATION, 0);
    }
};

} // namespace

CUserDefTransDlgWx::CUserDefTransDlgWx(wxWindow* pParent, CUserDefTransDlg& model)
    : CEditDlgWx(pParent, model)
{
    const int b = FromDIP(4);
    wxStaticBoxSizer* function = AddGroup(Params(), "&Function");
    wxWindow* p = function->GetStaticBox();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    wxWindow* choice = AddChoice(p, IDC_UDT_FUNCTION);
    choice->SetMinSize(wxSize(FromDIP(220), -1));
    row->Add(choice, 1, wxALIGN_CENTER_VERTICAL | wxALL, b);
    row->Add(AddButton(p, IDC_UDT_PARAMETERS, "&Parameters..."), 0, wxALIGN_CENTER_VERTICAL | wxALL, b);
    row->Add(AddButton(p, IDC_UDT_LOCATE, "&Locate..."), 0, wxALIGN_CENTER_VERTICAL | wxALL, b);
    function->Add(row, 0, wxEXPAND);
    // OK follows the model: enabled only for a component that accepts the scope.
    if (wxWindow* ok = FindWindow(wxID_OK))
        Register(IDC_EDLG_OK, ok);
    Finish();
}

void InstallUserDefDlgsWx()
{
    SetEditDlgRunner<CUserDefTransDlg>([](CUserDefTransDlg& m) {
        CUserDefTransDlgWx w(EditDlgParent(m), m);
        return w.ShowModal() == wxID_OK;
    });
    static CRegisteredComponents s_components;
    if (!GetUserDefCatalog())
        SetUserDefCatalog(&s_components);
}
