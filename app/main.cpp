// Veltrane: start-up. The shell (ui/shell) brings the program up; main answers the version switch
// and installs the program's services (Wiring.h) around it.

#include "Wiring.h"

#include "platform/UserHooks.h"
#include "ui/shell/Shell.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

wxIMPLEMENT_APP_NO_MAIN(CMainApp);

namespace {

/// Without a session bus the toolkit's settings service cannot store anything and warns on every
/// change (a file chooser stores its size): keep its settings in memory then. A desktop session
/// (a bus address, or the bus socket in the runtime folder) and a backend the user chose stay.
void KeepToolkitSettingsInMemoryWithoutSessionBus()
{
    if (std::getenv("GSETTINGS_BACKEND") || std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        return;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR")) {
        struct stat st {};
        if (stat((std::string(run) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode))
            return;
    }
    setenv("GSETTINGS_BACKEND", "memory", 0);
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Veltrane %s\n", VELTRANE_VERSION);
            return 0;
        }
    }
    KeepToolkitSettingsInMemoryWithoutSessionBus();
    InstallProgramServices();
    const int rc = wxEntry(argc, argv);
    RemoveProgramServices();
    // A start that failed returns non-zero; one that ended as asked (a hand-over, a cancelled
    // login) returns 0, as does a normal exit.
    return CMainApp::GetExitCode() != 0 ? CMainApp::GetExitCode() : (rc == 0 ? 0 : CMainApp::GetExitCode());
}
