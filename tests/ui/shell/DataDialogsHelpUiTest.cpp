// Help in the dialogs that decide where new data go, as a person asks for it: File > New's "New Data
// Table", File > Import's "Import Target" and Edit > Paste's "Select Paste Method", each reached
// through the menus by their labels; F1 and the Help button open the section of the book that
// tells of that dialog (they opened the general "The editor's dialogs", which says nothing of
// them), beside the dialog. A PNG of each book goes to build/test-screens/data-help-*.png.

#include "HelpWalk.h"
#include "ShellFixture.h"

#include "appcore/ProgramClasses.h"
#include "editing/StdEditorDoc.h"
#include "grid/EditorSnapshot.h"
#include "impexp/AsciiHandler.h"
#include "impexp/DataCntrImpInterface.h"
#include "impexp/ImpExpHandler.h"
#include "support/ui/UserWalk.h"
#include "ui/editdlgs/EditDlgWx.h"
#include "ui/editor/AsciiDlgsWx.h"
#include "ui/editor/ClipWx.h"
#include "ui/editor/EditorStructWx.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace test {
namespace {

class DataDialogsHelpUiTest : public ShellFixture {
protected:
    DataDialogsHelpUiTest()
    {
        // The imports, the paste's formats and their dialogs, as the program installs them.
        RegisterProgramClasses();
        CreateImpExpHandlers();
        InstallEditorStructDialogs();
        InstallAsciiDialogs();
        InstallEditorClipboard();
        // As the program wires it: Help and F1 show the book at the dialog's context.
        SetEditDlgHelp([this](int32_t n) { frame->GetHelp().DisplayContext(n); });
    }
    ~DataDialogsHelpUiTest() override
    {
        SetEditDlgHelp({});
        SetAsciiOptionsChooser(nullptr);
        if (CStdEditorDoc* d = frame->GetActiveEditorDoc())
            d->ClearModified();
        frame->CloseAllChildFrames();
        PumpEvents();
        SetEditorClipboard(nullptr);
        DestroyImpExpHandlers();
        // The editor's questions go with the test that installed them.
        ImportAskers() = {};
        StructAskers() = {};
    }

    /// In the dialog titled sTitle that `menu` opens, the pages F1 and Help open; the dialog is
    /// cancelled.
    std::pair<std::string, std::string> HelpOfDialogFrom(const std::vector<std::string>& menu,
                                                         const char* sTitle, const char* sShot)
    {
        std::pair<std::string, std::string> pages;
        ModalAnswer dlg(sTitle, [&](wxDialog& d) {
            pages = HelpOf(*frame, d, sShot);
            ClickLabel(d, "Cancel");
        });
        EXPECT_TRUE(ChooseMenu(*frame, menu)) << sTitle;
        EXPECT_TRUE(PumpUntil([&] { return dlg.Done(); })) << sTitle;
        PumpEvents(5);
        return pages;
    }

    DialogWatchdog watchdog{180000};
};

TEST_F(DataDialogsHelpUiTest, NewDataTableImportTargetAndSelectPasteMethodOpenTheirOwnSections)
{
    const auto newTable = HelpOfDialogFrom({"File", "New..."}, "New Data Table", "data-help-new-table");
    EXPECT_EQ(newTable.first, "editor.html#newtable") << "F1";
    EXPECT_EQ(newTable.second, "editor.html#newtable") << "Help";
    EXPECT_EQ(frame->GetActiveEditorDoc(), nullptr) << "Cancel makes no table";

    CStdEditorDoc* doc = OpenSavedTable(
        "target.00D", 4, 6, [](int32_t j, int32_t i) { return float(10 * j + i); }, true);
    ASSERT_NE(doc, nullptr);
    const auto target =
        HelpOfDialogFrom({"File", "Import", "ASCII..."}, "Import Target", "data-help-import-target");
    EXPECT_EQ(target.first, "editor.html#importtarget") << "F1";
    EXPECT_EQ(target.second, "editor.html#importtarget") << "Help";

    EXPECT_FALSE(doc->ShowsModified()) << "Cancel imports nothing";
    // A block of two by two cells from another program, pasted at the cursor: the text's options
    // first, then the method.
    ASSERT_TRUE(ClipboardFromXclip("1.5\t2\n3\t4\n"));
    std::pair<std::string, std::string> method;
    {
        ModalAnswer text("Import ASCII", [&](wxDialog& d) { ClickLabel(d, "OK"); });
        method = HelpOfDialogFrom({"Edit", "Paste"}, "Select Paste Method", "data-help-paste-method");
    }
    EXPECT_EQ(method.first, "editor.html#pastemethod") << "F1";
    EXPECT_EQ(method.second, "editor.html#pastemethod") << "Help";
    EXPECT_EQ(doc->GetRawData()->GetNumVar(), 4) << "Cancel pastes nothing";
    EXPECT_EQ(doc->GetRawData()->GetNumSam(), 6);
    EXPECT_FALSE(doc->ShowsModified()) << "no change to ask about";
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes.front().text;
}

} // namespace
} // namespace test
