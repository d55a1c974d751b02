// The main of every GUI test program: starts wxWidgets on the display (Xvfb under `make test`),
// runs the tests inside it and shuts it down.

#include "support/ui/UiTest.h"
#include "ui/controls/DialogRules.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/init.h>

namespace {

class CTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
    /// An exception that left an event handler: the boundary a test installed, else the default.
    bool OnExceptionInMainLoop() override
    {
        if (const auto& f = test::HandlerExceptionBoundary())
            return f();
        return wxApp::OnExceptionInMainLoop();
    }
    /// The queued events and later calls go through the same boundary.
    void ProcessPendingEvents() override
    {
        const auto& f = test::HandlerExceptionBoundary();
        if (!f) {
            wxApp::ProcessPendingEvents();
            return;
        }
        try {
            wxApp::ProcessPendingEvents();
        } catch (...) {
            f();
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    // The toolkit keeps its settings in memory: no settings service is started for the tests.
    setenv("GSETTINGS_BACKEND", "memory", 0);
    wxApp::SetInstance(new CTestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        fprintf(stderr, "wxWidgets could not start (no display?)\n");
        return 1;
    }
    // A toolkit assertion fails the running test (its own box would wait for a click).
    wxSetAssertHandler(
        [](const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
            ADD_FAILURE_AT(file.utf8_string().c_str(), line)
                << "wxWidgets assertion in " << func.utf8_string() << ": " << cond.utf8_string() << " "
                << msg.utf8_string();
        });
    // Every dialog follows the program's dialog rules (as wide as its title, Return accepts).
    InstallDialogRules();
    const int rc = RUN_ALL_TESTS();
    RemoveDialogRules();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
