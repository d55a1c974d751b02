// Veltrane: start-up. The shell (ui/shell) brings the program up; main answers the version switch
// and installs the program's services (Wiring.h) around it.

#include "Wiring.h"

#include "platform/UserHooks.h"
#include "ui/shell/Shell.h"

#include <cstdio>
#include <cstring>

wxIMPLEMENT_APP_NO_MAIN(CMainApp);

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Veltrane %s\n", VELTRANE_VERSION);
            return 0;
        }
    }
    InstallProgramServices();
    const int rc = wxEntry(argc, argv);
    RemoveProgramServices();
    // A start that failed returns non-zero; one that ended as asked (a hand-over, a cancelled
    // login) returns 0, as does a normal exit.
    return CMainApp::GetExitCode() != 0 ? CMainApp::GetExitCode() : (rc == 0 ? 0 : CMainApp::GetExitCode());
}
