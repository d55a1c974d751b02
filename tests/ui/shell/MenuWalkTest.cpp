// The menu walk of the GUI tests: an item found by its labels in the menu bar and opened by keys.

#include "ShellFixture.h"

#include "appcore/ImportFilters.h"
#include "editing/EditorExport.h"
#include "impexp/ImpExpHandler.h"
#include "support/ui/UserWalk.h"
#include "ui/filedlg/FileChooserWx.h"

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/menu.h>

namespace test {
namespace {

using MenuWalkTest = ShellFixture;

TEST_F(MenuWalkTest, MenuBarAndPopupItemsAreReachedByTheirLabels)
{
    {
        ModalAnswer about("", [&](wxDialog& d) {
            SaveScreenshot("menuwalk-about");
            d.EndModal(wxID_OK);
        });
        EXPECT_TRUE(ChooseMenu(*frame, {"Help", "About..."}));
        EXPECT_TRUE(about.Done());
    }

    // A submenu item whose mnemonic another item shares is reached by the arrow keys.
    CreateImpExpHandlers();
    InstallFileChoosers();
    {
        ModalAnswer chooser("Import", [&](wxDialog& d) {
            SaveScreenshot("menuwalk-import-ascii");
            d.EndModal(wxID_CANCEL);
        });
        EXPECT_TRUE(ChooseMenu(*frame, {"File", "Import", "ASCII..."}));
    }
    SetImportFileChooser({});
    SetExportFileChooser({});
    DestroyImpExpHandlers();

    // A context menu, walked by keys from within its loop.
    {
        auto* plain = new wxFrame(nullptr, wxID_ANY, "Popup", wxPoint(100, 100), wxSize(400, 300));
        plain->Show();
        PumpEvents();
        wxMenu menu;
        menu.Append(5001, "&First");
        menu.AppendSeparator();
        menu.Append(5002, "&Second");
        int nChosen = 0;
        plain->Bind(
            wxEVT_MENU, [&](wxCommandEvent& e) { nChosen = e.GetId(); }, 5001, 5002);
        PopupAnswer answer([&](wxMenu& m) {
            EXPECT_EQ(MenuLabels(m), (std::vector<std::string>{"First", "Second"}));
            EXPECT_TRUE(ChoosePopupItem(m, {"Second"}));
        });
        plain->PopupMenu(&menu, 100, 100);
        PumpEvents();
        EXPECT_EQ(nChosen, 5002);
        plain->Destroy();
        PumpEvents();
    }

    std::string sWhy;
    EXPECT_EQ(FindMenuPath(*frame, {"File", "Nothing"}, &sWhy), nullptr);
    EXPECT_NE(sWhy.find("\"New...\""), std::string::npos) << sWhy;
}

} // namespace
} // namespace test
