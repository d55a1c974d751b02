// veltrane-plughost: runs one use of one outside library, so that its faults end only this
// run, which ends with the program; the process started keeps the run and the library runs in a
// child of it (Keeper.h). With a display the toolkit is started first: a library's own dialogs
// run in it.
#include "platform/plughost/Helper.h"
#include "platform/plughost/Keeper.h"
#include "udplugin/ComponentHelper.h"

#include <wx/app.h>
#include <wx/html/htmlwin.h>
#include <wx/init.h>

#include <cstdlib>

// The toolkit's HTML window, which a library's dialog may show (the BFF-3 reader's help): named
// here, its library loads with this program, before the toolkit starts, and the toolkit starts its
// modules with its others. Loaded only with an outside library, after the start, its modules stay
// off, and the window has no tag handlers.
extern const wxClassInfo* const g_pHtmlWindowClass;
const wxClassInfo* const g_pHtmlWindowClass = wxCLASSINFO(wxHtmlWindow);

int main(int argc, char** argv)
{
    if (!plughost::BindHelperToProgram(argc, argv))
        return 2;
    const char* display = std::getenv("DISPLAY");
    bool started = false;
    if (display && *display) {
        wxApp::SetInstance(new wxApp);
        started = wxEntryStart(argc, argv);
    }
    const int rc = argc > 1 && udplugin::IsComponentOperation(argv[1])
                       ? udplugin::ComponentHelperMain(argc, argv)
                       : plughost::HelperMain(argc, argv);
    if (started)
        wxEntryCleanup();
    return rc;
}
