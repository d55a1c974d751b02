// Veltrane: start-up. Until the application shell exists this opens the main window only.

#include "WxHooks.h"

#include "engine/SvdNipals.h"
#include "eventlog/EventClasses.h"
#include "numeric/SvdArray.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

class CMainFrame : public wxFrame {
public:
    CMainFrame() : wxFrame(nullptr, wxID_ANY, "Veltrane", wxDefaultPosition, wxSize(900, 600))
    {
        auto* file = new wxMenu;
        file->Append(wxID_EXIT, "E&xit");
        auto* help = new wxMenu;
        help->Append(wxID_ABOUT, "&About Veltrane...");
        auto* bar = new wxMenuBar;
        bar->Append(file, "&File");
        bar->Append(help, "&Help");
        SetMenuBar(bar);
        CreateStatusBar();
        SetStatusText("For Help, press F1");
        Bind(
            wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, wxID_EXIT);
        Bind(
            wxEVT_MENU,
            [this](wxCommandEvent&) {
                wxMessageBox("Veltrane " VELTRANE_VERSION "\nMultivariate analysis of measured data",
                             "About Veltrane", wxOK | wxICON_INFORMATION, this);
            },
            wxID_ABOUT);
    }
};

class CMainApp : public wxApp {
public:
    bool OnInit() override
    {
        // The SVD array decomposes by the engine's NIPALS when asked to.
        SetSvdNipalsRoutine(&SVDNIPALS);
        // Tables' histories are read by class name.
        RegisterDataEventClasses();
        auto* frame = new CMainFrame;
        m_hooks = std::make_unique<WxHooks>(frame);
        plat::InstallHooks(m_hooks.get());
        frame->Show();
        return true;
    }
    int OnExit() override
    {
        plat::InstallHooks(nullptr);
        return wxApp::OnExit();
    }

private:
    std::unique_ptr<WxHooks> m_hooks;
};

} // namespace

wxIMPLEMENT_APP_NO_MAIN(CMainApp);

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Veltrane %s\n", VELTRANE_VERSION);
            return 0;
        }
    }
    return wxEntry(argc, argv);
}
