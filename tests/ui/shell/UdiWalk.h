#pragma once
// The steps the walks through the import libraries share: a private copy of the scripted test
// library, and the click on the first entry of a library list.

#include "support/TempDir.h"
#include "support/ui/UiTest.h"

#include <sys/stat.h>
#include <wx/listbox.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <string>

namespace test {

/// Copies the scripted test library into `tmp`/libs, in folders only its owner may change, as a
/// registered library must lie; answers its path.
inline std::string InstallTestLibrary(const TempDir& tmp)
{
    chmod(tmp.path().c_str(), 0755);
    std::filesystem::create_directories(tmp.path() / "libs");
    chmod((tmp.path() / "libs").c_str(), 0755);
    const std::string lib = tmp.File("libs/libtestudi.so");
    std::filesystem::copy_file(VELT_TESTUDI_LIB, lib);
    chmod(lib.c_str(), 0644);
    return lib;
}

/// Clicks the first entry of a list box, as a user does.
inline void ClickFirstEntry(wxListBox& list)
{
    wxUIActionSimulator sim;
    sim.MouseMove(list.ClientToScreen(wxPoint(20, 10)));
    PumpEvents(3);
    sim.MouseClick();
    PumpEvents(5);
}

} // namespace test
