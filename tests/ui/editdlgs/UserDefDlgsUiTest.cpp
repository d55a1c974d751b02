// Modify > Transform > User-defined... with the registered sample component: the dialog, the
// component's own parameter form in the helper process, the table changed, Undo and the history.
// The parameter form also once in this process. A PNG of each step goes to build/test-screens/.

#include "EditDlgFixture.h"

#include "base/MissingValue.h"
#include "datatable/DataEventLog.h"
#include "datatable/Raw3DData.h"
#include "editdlgs/UserDefAnalysisDlg.h"
#include "editdlgs/UserDefDlgs.h"
#include "editing/EditorTask.h"
#include "editing/StdEditorDoc.h"
#include "matrix/Matrix.h"
#include "plugins/scaleshift/ui/ModParm.h"
#include "scopes/RawDataScopeInfo.h"
#include "support/ContinuousTable.h"
#include "support/ui/ForeignWindows.h"
#include "support/ui/UserWalk.h"
#include "udplugin/ComponentDrv.h"
#include "udplugin/ComponentRegistry.h"
#include "ui/editdlgs/TransformDlgsWx.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

// After the toolkit: Xlib defines macros (None, Bool, Status) its headers would meet.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace test {
namespace {

// Types into a window of another process (the helper's parameter form): waits for the top-level
// window titled `title`, takes a picture of the screen, gives it the focus and types `keys` (a
// '\t' is Tab, '\n' Return).
class ForeignTyping {
public:
    // The thread starts inside the constructor. The strings are moved into its lambda, so the
    // worker owns them and does not depend on the caller's arguments.
    ForeignTyping(std::string title, std::string keys, std::string png)
        : m_thread([this, title = std::move(title), keys = std::move(keys), png = std::move(png)] {
              Run(title, keys, png);
          })
    {}
    // The stop flag is set before the join, because WaitFor watches it and the wait for a window
    // that never comes can then end early. The join is required: destroying a thread that is still
    // joinable ends the program.
    ~ForeignTyping()
    {
        m_stop = true;
        m_thread.join();
    }
    // Becomes true only after the last key was sent; it stays false if the display did not open or
    // the window was not found. Read it while the object still lives.
    bool Typed() const { return m_typed; }

private:
    void Run(const std::string& title, const std::string& keys, const std::string& png)
    {
        // The worker opens a display connection of its own and does not touch the toolkit's, which
        // belongs to the main thread.
        CForeignDisplay d;
        if (!d.IsOpen())
            return;
        // Waits at most 20 seconds. A zero result means there is no window to type into, and
        // m_typed stays false.
        const unsigned long w = d.WaitFor(title, false, std::chrono::seconds(20), m_stop);
        if (!w)
            return;
        // A window can exist before it is drawn and ready for keys, so the picture and the typing
        // wait a little.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        // An empty name skips the picture, and a picture that fails does not stop the typing.
        if (!png.empty())
            m_pictured = !SaveScreenshotOfDisplay(png).empty();
        d.Focus(w);
        // Digits and letters need no table, since their X key symbols equal their character codes
        // ('2' is 0x32). Tab and Return have symbols outside that range and must be translated.
        for (char c : keys)
            d.Key(c == '\t'   ? XK_Tab
                  : c == '\n' ? XK_Return
                  : c == '.'  ? XK_period
                  : c == '-'  ? XK_minus
                              : KeySym(c));
        m_typed = true;
    }

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_typed{false};
    std::atomic<bool> m_pictured{false};
    // Declared last on purpose of order: members are initialized in the order they are declared,
    // so the flags above exist before the thread that uses them starts.
    std::thread m_thread;
};

// Gives each test its own list of components and the host that runs them in the helper program,
// and puts the former host back at the end. A test that needs the sample component calls
// RegisterScaleShift before it opens the dialog; the others start with nothing registered. Tables
// are compared through Cells, which flattens them sample by sample.
class UserDefDlgsUiTest : public EditDlgFixture {
protected:
    UserDefDlgsUiTest()
    {
        InstallEditDialogsWx();
        // Lets other users read and enter the temporary folder, while writing stays with the
        // owner.
        chmod(tmp.path().c_str(), 0755);
        // The list lives in the temporary folder, so tests do not see or change each other's
        // registrations.
        udplugin::SetComponentsFilePath(tmp.File("config/components"));
        // The setter returns the host it replaces, which is kept for the destructor.
        pOldHost = SetUserDefComponentHost(&udplugin::ProgramComponentHost());
    }
    ~UserDefDlgsUiTest() override
    {
        ClearEditDlgRunners();
        SetUserDefComponentHost(pOldHost);
        udplugin::SetComponentsFilePath("");
        if (CStdEditorDoc* d = frame->GetActiveEditorDoc())
            d->ClearModified();
    }
    /// A private copy of the sample component, registered.
    void RegisterScaleShift()
    {
        const fs::path dst = tmp.path() / "libs" / "libscaleshift.so";
        fs::create_directories(dst.parent_path());
        chmod(dst.parent_path().c_str(), 0755);
        // Overwriting is allowed, so a copy already in place is no error.
        fs::copy_file(VELT_SCALESHIFT_LIB, dst, fs::copy_options::overwrite_existing);
        chmod(dst.c_str(), 0644);
        udplugin::SRegisterOutcome o =
            udplugin::RegisterComponent(udplugin::ComponentKind::Transformation, dst.string());
        // A failure here ends only this helper, not the test that called it; the outcome's message
        // tells the reason.
        ASSERT_TRUE(o.bRegistered) << o.message;
    }
    std::vector<float> Cells(CStdEditorDoc& doc) const
    {
        const CMatrix* m = doc.GetRawData()->GetRawDataMatrix();
        std::vector<float> out;
        // Samples are the outer loop, so a 2 by 2 table comes out as V1 and V2 of sample 1, then
        // V1 and V2 of sample 2. The expected lists in the tests use this order.
        for (int32_t s = 1; s <= doc.GetRawData()->GetNumSam(); ++s)
            for (int32_t v = 1; v <= doc.GetRawData()->GetNumVar(); ++v)
                out.push_back(m->GetValue(v, s, m->GetStartPln()));
        return out;
    }
    // Hands back the picture's path without checking it, so a failed picture does not fail a test
    // here.
    static std::string Shot(const std::string& s) { return SaveScreenshot("editdlgs-userdef-" + s); }

    CUserDefComponentHost* pOldHost = nullptr;
};

TEST_F(UserDefDlgsUiTest, ScaleShiftWithGain2Offset1ThroughTheMenuBar)
{
    RegisterScaleShift();
    // Laid out sample by sample through (i - 1) * 2 + j - 1: sample 2 of variable 1 is index 2,
    // the value 3, and the missing cell is the last.
    const float values[4] = {1, 2, 3, fMissing};
    CStdEditorDoc* doc = OpenSavedTable(
        "udt.00D", 2, 2, [&](int32_t j, int32_t i) { return values[(i - 1) * 2 + j - 1]; }, true);
    ASSERT_NE(doc, nullptr);
    bool bSeen = false, bTyped = false;
    ModalAnswer answer("User-Defined Transformation", [&](wxDialog& d) {
        bSeen = true;
        PumpEvents(5);
        // A cast to a reference throws if the dialog is of another class, so no null check is
        // needed.
        auto& dlg = dynamic_cast<CEditDlgWx&>(d);
        wxWindow* ok = d.FindWindow(wxID_OK);
        ASSERT_TRUE(ok);
        // With no function chosen there is nothing to run, so both OK and Parameters wait for an
        // entry in the list.
        EXPECT_FALSE(ok->IsEnabled());
        EXPECT_FALSE(dlg.Window(IDC_UDT_PARAMETERS)->IsEnabled());
        Shot("1-open");
        EXPECT_TRUE(ChooseListEntry(*dlg.Window(IDC_UDT_FUNCTION), "ScaleShift.Linear"));
        PumpEvents(5);
        EXPECT_TRUE(ok->IsEnabled());
        EXPECT_TRUE(dlg.Window(IDC_UDT_PARAMETERS)->IsEnabled());
        Shot("2-chosen");
        {
            // Started before the click, because the click is busy with the form until it closes
            // and this thread could not type meanwhile. The keys put 2 in the gain, go on with
            // Tab, put 1 in the offset and close with Return.
            ForeignTyping typing("ScaleShift.Linear UDT Sample", "2\t1\n", "editdlgs-userdef-3-modparm");
            EXPECT_TRUE(ClickLabel(d, "Parameters..."));
            PumpEvents(5);
            // Read before the closing brace, where the typing object is destroyed.
            bTyped = typing.Typed();
        }
        EXPECT_TRUE(bTyped);
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Modify", "Transform", "User-defined..."}));
    PumpEvents();
    EXPECT_TRUE(bSeen);
    // Every cell becomes 2 * x + 1, so 1, 2, 3 turn into 3, 5, 7, while the missing cell stays
    // missing and is not scaled.
    EXPECT_EQ(Cells(*doc), (std::vector<float>{3, 5, 7, fMissing}));
    ASSERT_EQ(doc->GetRawData()->GetEventLog().GetNumEvents(), 1);
    const std::string params = doc->GetRawData()->GetEventLog().GetEvent(0)->GetParameters();
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the text after it open.
    EXPECT_EQ(params.rfind("Gain= 2, Offset= 1; ", 0), 0u) << params;
    EXPECT_EQ(doc->GetTaskManager()->GetUndoName(), "ScaleShift.Linear");
    Shot("4-done");
    // The Undo item shows the task's name once the menus were updated.
    frame->DoMenuUpdates();
    ASSERT_TRUE(ChooseMenu(*frame, {"Modify", "Undo ScaleShift.Linear"}));
    PumpEvents();
    // Undo brings back the former numbers and keeps the missing cell as it was.
    EXPECT_EQ(Cells(*doc), (std::vector<float>{1, 2, 3, fMissing}));
    Shot("5-undone");
    ExpectNoMessage();
}

TEST_F(UserDefDlgsUiTest, ParameterFormReadsNumbersAsThePlainConversionDoes)
{
    // Built directly in this process, without the helper or a component, so the form's controls
    // can be read and not just typed into.
    scaleshift::ModParm dlg(frame, 2.5f, -0.5f);
    bool bSeen = false;
    ModalAnswer answer("ScaleShift.Linear UDT Sample", [&](wxDialog& d) {
        bSeen = true;
        PumpEvents(5);
        auto& form = dynamic_cast<scaleshift::ModParm&>(d);
        // The positive number carries a blank where a minus sign would stand, and the offset below
        // shows no zero before its point.
        EXPECT_EQ(form.GainCtrl()->GetValue(), " 2.5");
        EXPECT_EQ(form.OffsetCtrl()->GetValue(), "-.5");
        Shot("modparm-1-open");
        // Reading stops at the first character that does not belong to a number: "1,5" gives 1
        // because the comma is no decimal point, and "abc" gives 0. Neither is refused, so OK
        // closes the form.
        TypeInto(*form.GainCtrl(), "1,5");
        TypeInto(*form.OffsetCtrl(), "abc");
        PumpEvents(5);
        Shot("modparm-2-typed");
        ClickLabel(d, "OK");
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    EXPECT_TRUE(bSeen);
    EXPECT_EQ(dlg.Gain(), 1.0f);
    EXPECT_EQ(dlg.Offset(), 0.0f);
}

TEST_F(UserDefDlgsUiTest, WithoutRegisteredComponentsOnlyNoneAndOkStaysDisabled)
{
    const float values[4] = {1, 2, 3, 4};
    CStdEditorDoc* doc = OpenSavedTable(
        "none.00D", 2, 2, [&](int32_t j, int32_t i) { return values[(i - 1) * 2 + j - 1]; }, true);
    ASSERT_NE(doc, nullptr);
    bool bSeen = false;
    ModalAnswer answer("User-Defined Transformation", [&](wxDialog& d) {
        bSeen = true;
        PumpEvents(5);
        auto& dlg = dynamic_cast<CEditDlgWx&>(d);
        auto* choice = dynamic_cast<wxChoice*>(dlg.Window(IDC_UDT_FUNCTION));
        ASSERT_TRUE(choice);
        // The fixture's own list is empty here, so the placeholder is the only entry and OK has
        // nothing to run.
        EXPECT_EQ(choice->GetCount(), 1u);
        EXPECT_EQ(choice->GetStringSelection(), "(none)");
        EXPECT_FALSE(d.FindWindow(wxID_OK)->IsEnabled());
        Shot("none-1-open");
        ClickLabel(d, "Cancel");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Modify", "Transform", "User-defined..."}));
    PumpEvents();
    EXPECT_TRUE(bSeen);
    // Cancel leaves the cells as they were saved.
    EXPECT_EQ(Cells(*doc), (std::vector<float>{1, 2, 3, 4}));
}

// "&Locate..." through the file dialog: a file that is no component library is refused with a box
// that names the library and why; the sample component is registered with the box naming its class
// and the kind it now belongs to, and is offered in the list.
TEST_F(UserDefDlgsUiTest, LocateTellsWhatItRegisteredOrWhyNot)
{
    const fs::path libs = tmp.path() / "libs";
    fs::create_directories(libs);
    chmod(libs.c_str(), 0755);
    const fs::path bogus = libs / "libnotacomponent.so";
    // Plain text under a library's name: the file exists and can be read, but it cannot be loaded.
    WriteFileBytes(bogus.string(), "not a library");
    chmod(bogus.c_str(), 0644);
    const fs::path lib = libs / "libscaleshift.so";
    fs::copy_file(VELT_SCALESHIFT_LIB, lib, fs::copy_options::overwrite_existing);
    chmod(lib.c_str(), 0644);
    ASSERT_NE(OpenSavedTable(
                  "locate.00D", 2, 2, [](int32_t j, int32_t i) { return float(i + j); }, true),
              nullptr);
    // Filled inside the dialog and compared after it has closed, in the order the files were
    // offered.
    std::vector<std::string> texts;
    bool bListed = false;
    ModalAnswer answer("User-Defined Transformation", [&](wxDialog& d) {
        PumpEvents(5);
        auto& dlg = dynamic_cast<CEditDlgWx&>(d);
        // Both files go through the same open dialog, the bad one first, so this also shows that a
        // refusal does not hinder a later registration.
        for (const fs::path& p : {bogus, lib}) {
            const size_t n = hooks.boxes.size();
            // A second answer, for the file dialog that opens on top of this one. It is made anew
            // for each file because its lambda types that file's path.
            ModalAnswer file("Register User-Defined Transformation",
                             [&](wxDialog&) { TypeFilePath(p.string()); });
            ASSERT_TRUE(ClickLabel(d, "Locate..."));
            PumpUntil([&] { return hooks.boxes.size() > n; });
            // The wait above ends with any growth of the list; this check makes sure that it grew
            // by exactly one box.
            ASSERT_EQ(hooks.boxes.size(), n + 1);
            texts.push_back(hooks.boxes.back().text);
        }
        auto* choice = dynamic_cast<wxChoice*>(dlg.Window(IDC_UDT_FUNCTION));
        ASSERT_TRUE(choice);
        // Looked up in the dialog that is still open, so the list must have been refilled without
        // opening it again.
        bListed = choice->FindString("ScaleShift.Linear") != wxNOT_FOUND;
        Shot("locate-1-registered");
        ClickLabel(d, "Cancel");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Modify", "Transform", "User-defined..."}));
    PumpEvents();
    ASSERT_EQ(texts.size(), 2u);
    const std::string refused = "The library \"" + bogus.string() +
                                "\"\ndoesn't seem to be a proper Veltrane\nUser-Defined Transformation "
                                "component.\n\nRegistration cancelled!\n\n";
    EXPECT_EQ(texts[0].rfind(refused, 0), 0u) << texts[0];
    // The fixed part alone is not enough: the box must go on with the reason, whose wording is
    // left open.
    EXPECT_GT(texts[0].size(), refused.size()) << "the reason follows";
    EXPECT_EQ(texts[1], "The class \"ScaleShift.Linear\"\nwas successfully registered as belonging to the\n"
                        "User-Defined Transformation category.");
    EXPECT_TRUE(bListed);
}

TEST_F(UserDefDlgsUiTest, AnalysisDialogOfAThreeWayTable)
{
    // The table stays owned here, and the dialog and scope are given plain pointers to it. It is
    // declared first, so it is destroyed after both.
    auto t = ContinuousThreeWay(4, 3, 10, "s");
    CRawDataScopeInfo scope(t.get());
    CUserDefAnalysisDlg dlg;
    dlg.pScopeInfo = &scope;
    dlg.pXTable = t.get();
    dlg.sXTitle = "three";
    bool bSeen = false;
    ModalAnswer answer("User-Defined Analysis", [&](wxDialog& d) {
        bSeen = true;
        PumpEvents(5);
        auto& w = dynamic_cast<CEditDlgWx&>(d);
        auto* function = dynamic_cast<wxChoice*>(w.Window(IDC_UDA_FUNCTION));
        ASSERT_TRUE(function);
        EXPECT_EQ(function->GetStringSelection(), "(none)");
        EXPECT_FALSE(d.FindWindow(wxID_OK)->IsEnabled());
        EXPECT_FALSE(w.Window(IDC_UDT_PARAMETERS)->IsEnabled());
        // The intervals cover the whole table, which has 4 primary and 3 secondary variables.
        TypeInto(*w.Window(IDC_UDA_PRIMARY), "1-4");
        TypeInto(*w.Window(IDC_UDA_SECONDARY), "1-3");
        PumpEvents(5);
        Shot("analysis-1-open");
        ClickLabel(d, "Cancel");
    });
    // Runs the dialog without the menu bar; the result is false because the lambda cancels.
    EXPECT_FALSE(RunEditDlg(dlg));
    EXPECT_TRUE(bSeen);
}

TEST_F(UserDefDlgsUiTest, TaskUserDefinedAnalysisFromTheMenuBarOverAnOpenThreeWayTable)
{
    // The y data: a two-way table open beside the three-way one.
    CStdEditorDoc* y = OpenSavedTable(
        "y.00D", 2, 4, [](int32_t j, int32_t i) { return float(i + j); }, true);
    ASSERT_NE(y, nullptr);
    const std::string p =
        SaveThreeWayTable("cube.00D", 3, 2, 4, [](int32_t j, int32_t i) { return float(10 * i + j); });
    // Opened after the y table, so that this one becomes the active document, which the menu
    // command works on.
    ASSERT_NE(frame->OpenFile(p), nullptr);
    PumpEvents();
    CStdEditorDoc* x = frame->GetActiveEditorDoc();
    ASSERT_NE(x, nullptr);
    // Makes sure that the three-way file really opened as a document of its own, or the checks on
    // x and y would look at the same table.
    ASSERT_NE(x, y);
    ASSERT_TRUE(x->GetRawData()->Is3DDataSet());
    bool bSeen = false;
    ModalAnswer answer("User-Defined Analysis", [&](wxDialog& d) {
        bSeen = true;
        PumpEvents(5);
        auto& w = dynamic_cast<CEditDlgWx&>(d);
        auto* function = dynamic_cast<wxChoice*>(w.Window(IDC_UDA_FUNCTION));
        ASSERT_TRUE(function);
        // No analysis component is registered: nothing to run.
        EXPECT_EQ(function->GetStringSelection(), "(none)");
        EXPECT_FALSE(d.FindWindow(wxID_OK)->IsEnabled());
        auto* sheet = dynamic_cast<wxChoice*>(w.Window(IDC_UDA_DATASHEET));
        ASSERT_TRUE(sheet);
        // "(none)" and the open two-way table, which offers the y data.
        ASSERT_EQ(sheet->GetCount(), 2u);
        // Only the start of the entry is compared, so whatever follows the table's name does not
        // matter.
        EXPECT_EQ(sheet->GetString(1).utf8_string().rfind("y", 0), 0u) << sheet->GetString(1).utf8_string();
        TypeInto(*w.Window(IDC_UDA_PRIMARY), "1-3");
        TypeInto(*w.Window(IDC_UDA_SECONDARY), "1-2");
        PumpEvents(5);
        Shot("analysis-menu-1-open");
        ClickLabel(d, "Cancel");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Task", "User-defined Analysis..."}));
    PumpEvents();
    EXPECT_TRUE(bSeen);
    // Cancel runs nothing and changes neither table.
    EXPECT_FALSE(x->IsModified());
    EXPECT_FALSE(y->IsModified());
    Shot("analysis-menu-2-cancelled");
    ExpectNoMessage();
}

} // namespace
} // namespace test
