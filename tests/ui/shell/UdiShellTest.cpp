// File > UDI as the supervisor (Register New UDI... with the scripted test library, the messages of
// a duplicate, Unregister UDI...), then File > Import > User Defined Import (UDI)... as a user:
// the library is chosen in its dialog and its table imported; File > Import > BFF3... through a
// reader in the program's plug-in place gives the three sets; with the BFF-3 reader itself, its
// "Brimrose Import" in the helper process opens its help by F1 and by Help, and Cancel with the
// help open imports nothing. A PNG of each dialog goes to build/test-screens/.

#include "ShellFixture.h"
#include "UdiWalk.h"

#include "../../plugins/bff3/core/Bff3Fixture.h"

#include "appcore/ProgramClasses.h"
#include "datatable/RawData.h"
#include "editing/StdEditorDoc.h"
#include "impexp/ImpExpHandler.h"
#include "platform/plughost/Loader.h"
#include "store/System.h"
#include "store/UDIDllProps.h"
#include "support/ui/ForeignWindows.h"
#include "support/ui/UserWalk.h"
#include "udplugin/UdiHandlers.h"
#include "udplugin/UdiRegistry.h"
#include "ui/editor/UdiDlgWx.h"
#include "ui/shell/UdiDlgsWx.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <fstream>
#include <thread>

// After the toolkit: Xlib defines macros (None, Bool, Status) its headers would meet.
#include <X11/keysym.h>

namespace fs = std::filesystem;

namespace test {
namespace {

class UdiShellTest : public LoginShellFixture {
protected:
    UdiShellTest()
    {
        lib = InstallTestLibrary(tmp);
        std::ofstream(tmp.File("script.txt")) << "samples 2\nvariables 3\nvalue 1 2 m\n";
        setenv("VELT_TESTUDI_SCRIPT", tmp.File("script.txt").c_str(), 1);
        RegisterProgramClasses();
        InstallUdiHandlers();
        InstallUdiImportDialog();
        CreateImpExpHandlers();
    }
    ~UdiShellTest() override
    {
        Stop();
        DestroyImpExpHandlers();
        SetUdiLibraryChooser(nullptr);
        SetBff3LibraryPath("");
        SetHandlerFactory(EHandlerTable::Import, 32, nullptr);
        SetHandlerFactory(EHandlerTable::Import, 35, nullptr);
        unsetenv("VELT_TESTUDI_SCRIPT");
    }
    static void Shot(const std::string& s) { EXPECT_FALSE(SaveScreenshot("udi-" + s).empty()); }
    std::vector<const CUDIDllProps*> Registered() const
    {
        return udi::Records(core->GetSystem()->GetUDIDllList());
    }

    DialogWatchdog watchdog;
    std::string lib;
};

TEST_F(UdiShellTest, TheSupervisorRegistersTheTestLibraryAndUnregistersIt)
{
    Start(CAppCore::SUPERVISOR_NAME);
    ASSERT_TRUE(core->UserIsSupervisor());
    {
        ModalAnswer reg("Register New UDI", [&](wxDialog& d) {
            PumpEvents(5);
            ASSERT_TRUE(TypeInto(*d.FindWindow(IDC_UDI_PATH), lib));
            ASSERT_TRUE(TypeInto(*d.FindWindow(IDC_UDI_TITLE), "Test tables"));
            ASSERT_TRUE(Click(*d.FindWindow(IDC_UDI_DESCRIPTION)));
            wxUIActionSimulator().Text("Scripted test library");
            PumpEvents(3);
            Shot("1-register");
            ASSERT_TRUE(ClickLabel(d, "Register"));
            PumpEvents(5);
            // Registered: the fields are empty for the next one.
            EXPECT_TRUE(dynamic_cast<wxTextCtrl*>(d.FindWindow(IDC_UDI_PATH))->GetValue().empty());
            // The same file name again is a duplicate.
            ASSERT_TRUE(TypeInto(*d.FindWindow(IDC_UDI_PATH), "/elsewhere/libtestudi.so"));
            ASSERT_TRUE(TypeInto(*d.FindWindow(IDC_UDI_TITLE), "Other"));
            ASSERT_TRUE(ClickLabel(d, "Register"));
            PumpEvents(5);
            ClickLabel(d, "Cancel");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "UDI", "Register New UDI..."}));
        EXPECT_TRUE(reg.Done());
    }
    ASSERT_EQ(hooks.boxes.size(), 2u);
    EXPECT_EQ(hooks.boxes[0].text, lib + "     Successfully registered");
    EXPECT_EQ(hooks.boxes[1].text, "DLL has been already registered");
    ASSERT_EQ(Registered().size(), 1u);
    EXPECT_EQ(Registered()[0]->GetName(), "Test tables");
    // Saved with the file's hash.
    {
        CSystem s;
        s.Initialize();
        s.LoadFromFile(root + "SYSTEM/VELTRANE.SYS");
        EXPECT_EQ(udi::Records(s.GetUDIDllList()).size(), 1u);
        EXPECT_EQ(udi::ReadHashList(root + "SYSTEM/" + udi::kHashFileName).at(lib),
                  plughost::FileSha256(lib));
    }

    hooks.AnswerNextBox(plat::IDYES);
    {
        ModalAnswer unreg("UnRegister UDI", [&](wxDialog& d) {
            PumpEvents(5);
            auto* list = dynamic_cast<wxListBox*>(d.FindWindow(IDC_UDI_LIST));
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->GetCount(), 1u);
            ClickFirstEntry(*list);
            PumpEvents(5);
            EXPECT_EQ(dynamic_cast<wxTextCtrl*>(d.FindWindow(IDC_UDI_PATH))->GetValue().utf8_string(), lib);
            Shot("2-unregister");
            ASSERT_TRUE(ClickLabel(d, "UnRegister"));
            PumpEvents(5);
            EXPECT_EQ(list->GetCount(), 0u);
            ClickLabel(d, "Cancel");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "UDI", "Unregister UDI..."}));
        EXPECT_TRUE(unreg.Done());
    }
    EXPECT_EQ(hooks.boxes.back().text, "Are you sure you want to delete UDI Test tables?");
    EXPECT_EQ(plat::DefaultButton(hooks.boxes.back().type), plat::IDNO) << "Return keeps the library";
    EXPECT_TRUE(Registered().empty());
    EXPECT_TRUE(udi::ReadHashList(root + "SYSTEM/" + udi::kHashFileName).empty());
}

TEST_F(UdiShellTest, AUserImportsThroughTheRegisteredLibrary)
{
    {
        CSystem s;
        s.Initialize();
        s.LoadFromFile(root + "SYSTEM/VELTRANE.SYS");
        s.GetUDIDllList().push_back(
            std::make_unique<CUDIDllProps>("Test tables", lib.c_str(), "Scripted", false));
        s.SaveToFile(root + "SYSTEM/VELTRANE.SYS", nullptr, nullptr, false);
        std::ofstream(root + "SYSTEM/" + udi::kHashFileName)
            << udi::HashListText({{lib, plughost::FileSha256(lib)}});
    }
    Start("Anna Berg");
    {
        ModalAnswer choose("User Defined Import (UDI)", [&](wxDialog& d) {
            PumpEvents(5);
            EXPECT_FALSE(d.FindWindow(IDC_UDIDLG_IMPORT)->IsEnabled());
            auto* list = dynamic_cast<wxListBox*>(d.FindWindow(IDC_UDIDLG_LIST));
            ASSERT_NE(list, nullptr);
            ClickFirstEntry(*list);
            PumpEvents(5);
            EXPECT_TRUE(d.FindWindow(IDC_UDIDLG_IMPORT)->IsEnabled());
            const std::string info =
                dynamic_cast<wxTextCtrl*>(d.FindWindow(IDC_UDIDLG_INFO))->GetValue().utf8_string();
            EXPECT_EQ(info, "Location:\t" + lib + "\n\nDescription:\tScripted\n\nIs System UDI:\tNo");
            Shot("3-choose");
            ClickLabel(d, "Import");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "User Defined Import (UDI)..."}));
        EXPECT_TRUE(choose.Done());
    }
    PumpEvents(10);
    CStdEditorDoc* doc = frame->GetActiveEditorDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetRawData()->GetNumSam(), 2);
    EXPECT_EQ(doc->GetRawData()->GetNumVar(), 3);
    Shot("4-imported");
}

TEST_F(UdiShellTest, TheBff3ImportGivesTheThreeSets)
{
    fs::create_directories(tmp.path() / "libs" / "plugins");
    chmod((tmp.path() / "libs" / "plugins").c_str(), 0755);
    const std::string reader = tmp.File("libs/plugins/BffReader.so");
    fs::copy_file(lib, reader);
    chmod(reader.c_str(), 0644);
    SetBff3LibraryPath(reader);
    std::ofstream(tmp.File("script.txt")) << "samples 3\nvariables 6\ngroups 2 1 3\n";
    Start("Anna Berg");
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "BFF3..."}));
    PumpEvents(10);
    CStdEditorDoc* doc = frame->GetActiveEditorDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetRawData()->GetNumSam(), 3);
    EXPECT_EQ(doc->GetRawData()->GetNumVar(), 6);
    std::vector<std::string> names;
    for (const auto& set : doc->GetVarSets())
        names.push_back(set->GetSetName());
    for (const char* n : {"Ingredients", "Sensors", "Spectra"})
        EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
    Shot("5-bff3");
}

/// "Brimrose Import" in the helper process as a person works it, from a thread of the test while
/// the program waits for the helper: F1 in the dialog and Esc in the help it opens, then Alt+H
/// (its Help button) and Esc in the dialog, the help still open. A PNG of each step.
class BrimroseHelpWalk {
public:
    BrimroseHelpWalk() : m_thread([this] { Run(); }) {}
    ~BrimroseHelpWalk() { Join(); }
    void Join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    bool bDialog = false;
    /// The titles of the help window each time it opened, and what was wrong with its place.
    std::vector<std::string> helpTitles;
    std::vector<std::string> faults;
    bool bEscClosedTheHelp = false;
    bool bAllGone = false;

private:
    void Run()
    {
        using namespace std::chrono_literals;
        CForeignDisplay d;
        if (!d.IsOpen())
            return;
        const std::atomic<bool> never{false};
        const unsigned long dlg = d.WaitFor("Brimrose Import", false, 30s, never);
        if (!(bDialog = dlg != 0))
            return;
        std::this_thread::sleep_for(700ms);
        SaveScreenshotOfDisplay("udi-bff3-1-dialog");
        d.Focus(dlg);
        d.Key(XK_F1);
        if (const unsigned long help = Help(d, dlg, "udi-bff3-2-f1")) {
            d.Focus(help);
            d.Key(XK_Escape);
            bEscClosedTheHelp = d.WaitGone("Veltrane Help", true, 10s, never);
        }
        d.Focus(dlg);
        d.Key(XK_h, XK_Alt_L);
        Help(d, dlg, "udi-bff3-3-button");
        d.Focus(dlg);
        d.Key(XK_Escape);
        bAllGone =
            d.WaitGone("Brimrose Import", false, 20s, never) && d.WaitGone("Veltrane Help", true, 10s, never);
    }
    /// The help window once it shows, its title kept and its place checked: whole on the screen,
    /// off the dialog.
    unsigned long Help(CForeignDisplay& d, unsigned long dlg, const std::string& sShot)
    {
        using namespace std::chrono_literals;
        const std::atomic<bool> never{false};
        const unsigned long help = d.WaitFor("Veltrane Help", true, 20s, never);
        if (!help) {
            faults.push_back(sShot + ": no help window");
            return 0;
        }
        std::this_thread::sleep_for(1s);
        helpTitles.push_back(d.Title(help));
        SaveScreenshotOfDisplay(sShot);
        const SForeignRect r = d.Rect(help), dr = d.Rect(dlg);
        if (!d.Screen().Contains(r))
            faults.push_back(sShot + ": the help is not whole on the screen");
        if (r.Intersects(dr))
            faults.push_back(sShot + ": the help covers the dialog");
        return help;
    }

    std::thread m_thread;
};

TEST_F(UdiShellTest, TheBrimroseImportOpensItsHelpByF1AndHelpAndCancelWithTheHelpOpenImportsNothing)
{
    // The reader itself in the program's plug-in place, and a folder of BFF-3 files where its
    // dialog opens.
    fs::create_directories(tmp.path() / "libs" / "plugins");
    chmod((tmp.path() / "libs" / "plugins").c_str(), 0755);
    const std::string reader = tmp.File("libs/plugins/BffReader.so");
    fs::copy_file(VELT_BFF3_LIB, reader);
    chmod(reader.c_str(), 0644);
    SetBff3LibraryPath(reader);
    fs::create_directories(tmp.path() / "spectra");
    bff3_test::Write(tmp.File("spectra/MILK01.DAT"), bff3_test::File{}, 3);
    bff3_test::Write(tmp.File("spectra/MILK02.DAT"), bff3_test::File{}, 2);
    fs::create_directories(tmp.path() / "config" / "veltrane");
    std::ofstream(tmp.File("config/veltrane/bff3-folder")) << tmp.File("spectra") << "\n";
    setenv("XDG_CONFIG_HOME", tmp.File("config").c_str(), 1);
    Start("Anna Berg");
    {
        BrimroseHelpWalk walk;
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "BFF3..."}));
        PumpEvents(10);
        walk.Join();
        EXPECT_TRUE(walk.bDialog);
        EXPECT_EQ(walk.helpTitles, (std::vector<std::string>(2, "Veltrane Help: Importing and exporting")));
        EXPECT_EQ(walk.faults, std::vector<std::string>());
        EXPECT_TRUE(walk.bEscClosedTheHelp);
        EXPECT_TRUE(walk.bAllGone);
    }
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(frame->GetActiveEditorDoc(), nullptr);
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes.front().text;
    Shot("6-bff3-cancelled");
}

} // namespace
} // namespace test
