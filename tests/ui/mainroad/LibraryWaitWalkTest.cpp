// Hostile import libraries walked through File > Import > User Defined Import (UDI)... in the
// program as its main starts it: a library that never returns shows the "Please Wait" box, whose
// Stop ends it; a library that crashes, or whose process stops before it has answered, is named
// in the program's message box. After each the program goes on with the table it had; a library
// whose process stops once it has answered gives its table. A PNG of each step goes to
// build/test-screens/.

#include "../shell/UdiWalk.h"
#include "MainRoad.h"
#include "MessageBoxAnswer.h"

#include "appcore/AppCore.h"
#include "datatable/RawData.h"
#include "editing/StdEditorDoc.h"
#include "platform/plughost/Loader.h"
#include "store/System.h"
#include "store/UDIDllProps.h"
#include "support/Processes.h"
#include "support/ui/UiTest.h"
#include "udplugin/UdiRegistry.h"
#include "ui/editor/UdiDlgWx.h"
#include "ui/shell/LibraryWaitWx.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/Shell.h"

#include <gtest/gtest.h>
#include <wx/docview.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace test {
namespace {

class LibraryWaitWalk : public MainRoad {
protected:
    LibraryWaitWalk()
    {
        // Registered with its hash, as the supervisor's Register New UDI does.
        lib = InstallTestLibrary(tmp);
        Script("samples 4\nvariables 120\n");
        core->GetSystem()->GetUDIDllList().push_back(
            std::make_unique<CUDIDllProps>("Test tables", lib.c_str(), "Scripted", false));
        std::ofstream(core->GetSystemDir() + udi::kHashFileName)
            << udi::HashListText({{lib, plughost::FileSha256(lib)}});
    }
    ~LibraryWaitWalk() override { unsetenv("VELT_TESTUDI_SCRIPT"); }

    /// The library's script; the processes of its use are noted in pids.txt.
    void Script(const std::string& text)
    {
        fs::remove(tmp.File("pids.txt"));
        std::ofstream(tmp.File("script.txt")) << "pids " << tmp.File("pids.txt") << "\n" << text;
        setenv("VELT_TESTUDI_SCRIPT", tmp.File("script.txt").c_str(), 1);
    }

    /// File > Import > User Defined Import (UDI)..., the registered library chosen and imported;
    /// while a table is open, into that table from its origin.
    void ImportThroughTheLibrary()
    {
        std::unique_ptr<ModalAnswer> target;
        if (ActiveTable())
            target = std::make_unique<ModalAnswer>("Import Target", [](wxDialog& d) {
                ClickLabel(d, "Current data table (from origin)");
                ClickLabel(d, "OK");
            });
        ModalAnswer choose("User Defined Import (UDI)", [&](wxDialog& d) {
            PumpEvents(5);
            auto* list = dynamic_cast<wxListBox*>(d.FindWindow(IDC_UDIDLG_LIST));
            ASSERT_NE(list, nullptr);
            ClickFirstEntry(*list);
            ClickLabel(d, "Import");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "User Defined Import (UDI)..."}));
        EXPECT_TRUE(choose.Done());
        PumpEvents(10);
    }

    /// The open tables and their first table's size and last cell, as the user sees them.
    std::string Tables() const
    {
        wxDocManager* docs = wxDocManager::GetDocumentManager();
        std::string s = std::to_string(docs ? docs->GetDocuments().GetCount() : 0);
        if (CStdEditorDoc* doc = ActiveTable()) {
            const CRawData* t = doc->GetRawData();
            s += " " + std::to_string(t->GetNumSam()) + "x" + std::to_string(t->GetNumVar()) + " " +
                 std::to_string(CellValue(*doc, t->GetNumVar(), t->GetNumSam()));
        }
        return s;
    }

    std::string lib;
};

TEST_F(LibraryWaitWalk, StopEndsALibraryThatNeverReturnsAndACrashNamesTheLibrary)
{
    ImportThroughTheLibrary();
    ASSERT_NE(ActiveTable(), nullptr);
    const std::string before = Tables();
    EXPECT_NE(before.find(" 4x120 3.119"), std::string::npos) << before;
    Shot("library-table");

    // A library whose dialog never returns: the box names it; Stop ends it.
    Script("samples 4\nvariables 120\nloop importDataUI\n");
    std::string boxText;
    bool bFrameHeld = false;
    ModalAnswer wait(CLibraryWaitBox::kCaption, [&](wxDialog& d) {
        PumpEvents(5);
        for (wxWindow* w : d.GetChildren())
            if (auto* t = dynamic_cast<wxStaticText*>(w))
                boxText = t->GetLabel().utf8_string();
        bFrameHeld = !frame->IsEnabled();
        Shot("library-wait");
        ClickLabel(d, "Stop");
    });
    ImportThroughTheLibrary();
    EXPECT_TRUE(wait.Done());
    EXPECT_EQ(boxText, "Waiting for the import library:\n" + lib);
    EXPECT_TRUE(bFrameHeld);
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_EQ(Tables(), before);
    EXPECT_FALSE(NotedPids(tmp.File("pids.txt")).empty());
    EXPECT_EQ(StillRunning(NotedPids(tmp.File("pids.txt"))), std::vector<pid_t>{});
    Shot("library-stopped");

    // A library that crashes: the program names it in a box and goes on. Retry runs the library
    // again, which crashes again; Cancel ends the import.
    Script("samples 4\nvariables 120\ncrash getData\n");
    {
        MessageBoxesAnswered boxes;
        boxes.firstButton = {true, false};
        boxes.onFirst = [&] { Shot("library-crash-message"); };
        ImportThroughTheLibrary();
        PumpUntil([&] { return boxes.texts.size() >= 2; });
        PumpEvents(10);
        // A box for each run, naming the library: the editor adds none of its own.
        const std::string crashed = "The import library crashed:\n" + lib + "\n\nUnable to proceed";
        EXPECT_EQ(boxes.texts, (std::vector<std::string>{crashed, crashed}));
    }
    EXPECT_EQ(Tables(), before);
    EXPECT_EQ(NotedPids(tmp.File("pids.txt")).size(), 2u);
    EXPECT_EQ(StillRunning(NotedPids(tmp.File("pids.txt"))), std::vector<pid_t>{});
    Shot("library-crashed");

    // A library whose process stops before it has answered: named in a box, Cancel ends the
    // import; one whose process stops once it has answered gives its table.
    Script("samples 4\nvariables 120\nhalt getData\n");
    {
        MessageBoxesAnswered boxes;
        boxes.onFirst = [&] { Shot("library-halted-message"); };
        ImportThroughTheLibrary();
        PumpUntil([&] { return !boxes.texts.empty(); });
        PumpEvents(10);
        EXPECT_EQ(boxes.texts, std::vector<std::string>{"The process of the import library was halted:\n" +
                                                        lib + "\n\nUnable to proceed"});
    }
    EXPECT_EQ(Tables(), before);
    EXPECT_EQ(StillRunning(NotedPids(tmp.File("pids.txt"))), std::vector<pid_t>{});
    Script("samples 4\nvariables 120\nvalue 3 119 7.5\nhalt unload\n");
    ImportThroughTheLibrary();
    const std::string after = Tables();
    EXPECT_NE(after.find(" 4x120 7.5"), std::string::npos) << after;
    EXPECT_EQ(StillRunning(NotedPids(tmp.File("pids.txt"))), std::vector<pid_t>{});
    Shot("library-halted-after-answer");
}

} // namespace
} // namespace test
