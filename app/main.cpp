// Veltrane: start-up. The shell (ui/shell) brings the program up; main answers the usage and
// version switches before the toolkit starts (so they need no display) and installs the
// program's services (Wiring.h) around the shell.

#include "Wiring.h"

#include "appcore/CommandLine.h"
#include "kernels/LargeBlocks.h"
#include "platform/UserHooks.h"
#include "ui/shell/Shell.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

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
    const std::vector<std::string> args =
        argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
    switch (EarlyAnswer(args)) {
    case EEarlyAnswer::Usage: {
        const std::string name = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "";
        std::fputs(CommandLineUsage(name).c_str(), stdout);
        return 0;
    }
    case EEarlyAnswer::Version:
        std::printf("Veltrane %s\n", VELTRANE_VERSION);
        return 0;
    case EEarlyAnswer::None:
        break;
    }
    KeepToolkitSettingsInMemoryWithoutSessionBus();
    KeepFreedMemoryForReuse();
    InstallProgramServices();
    const int rc = wxEntry(argc, argv);
    RemoveProgramServices();
    // A toolkit that could not start (no display) fails the start; so does a start that failed
    // on its own. One that ended as asked (a hand-over, a cancelled login) returns 0, as does a
    // normal exit.
    if (!CMainApp::StartUpRan())
        return rc != 0 ? rc : 1;
    return CMainApp::GetExitCode() != 0 ? CMainApp::GetExitCode() : (rc == 0 ? 0 : CMainApp::GetExitCode());
}
