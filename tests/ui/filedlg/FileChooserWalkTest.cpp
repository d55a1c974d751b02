// The program's file choosers as a user meets them in the main window: File > Open and File >
// Export chosen by their menu labels, GTK's chooser with the program's file types and the panel
// of the focused file, a path typed into it, the option dialog of the format; a PNG per step.

#include "FileChooserWalk.h"

#include "datatable/RawData.h"
#include "editing/StdEditorDoc.h"
#include "matrix/Matrix.h"
#include "support/TempDir.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/shell/MainFrame.h"

#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace test {
namespace {

/// A table of 3 variables and 4 samples saved at `path`.
void WriteWheatTable(const std::string& path)
{
    CRawData t;
    t.Initialize();
    CNameList vn, sn;
    for (const char* n : {"Moisture", "Protein", "Starch"})
        vn.push_back(MakeName(n));
    for (int s = 1; s <= 4; ++s)
        sn.push_back(MakeName("W" + std::to_string(s)));
    CVarProps vp;
    vp.Initialize();
    CSamProps sp;
    sp.Initialize();
    t.CreateMatrix(3, 4, vp, sp, std::move(vn), std::move(sn));
    CMatrix* m = t.GetRawDataMatrix();
    for (int v = 1; v <= 3; ++v)
        for (int s = 1; s <= 4; ++s)
            m->SetValue(float(10 * v + s), v, s, m->GetStartPln());
    t.SaveToFile(path);
}

TEST_F(FileChooserWalk, OpenATypedPathThenExportAsAsciiAndReadItBack)
{
    // A table of 3 variables and 4 samples in a folder of its own.
    const std::string folder = tmp.File("tables");
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/wheat.00D";
    WriteWheatTable(path);

    // File > Open...: the chooser on "Data" with the panel; the table's path typed.
    std::string sType;
    {
        ModalAnswer open("Open File", [&](wxDialog& d) {
            PumpEvents(20);
            sType = ShownType(d);
            EXPECT_NE(FindByLabel(d, "Information:"), nullptr);
            EXPECT_NE(FindByLabel(d, "Mine only"), nullptr);
            Snap("open-chooser");
            TypeFilePath(path);
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Open..."}));
        PumpUntil([&] { return ActiveTable() != nullptr; });
    }
    EXPECT_EQ(sType, "Data");
    CStdEditorDoc* table = ActiveTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(VariableNames(*table), (std::vector<std::string>{"Moisture", "Protein", "Starch"}));
    EXPECT_EQ(CellValue(*table, 2, 3), 23.0f);
    Snap("open-table");

    // File > Save As...: the chooser proposes the table's name; the older format chosen; a name
    // typed without extension gets the table's.
    const std::string copy = folder + "/wheat-copy";
    {
        ModalAnswer save("Save As", [&](wxDialog& d) {
            PumpEvents(20);
            EXPECT_EQ(ShownType(d), "All Data");
            EXPECT_EQ(ListedTypes(d), (std::vector<std::string>{"All Data", "Veltrane 7.8 Data"}));
            EXPECT_TRUE(ChooseFileType(d, "Veltrane 7.8 Data"));
            Snap("save-as-chooser");
            TypeFilePath(copy);
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Save As..."}));
    }
    ASSERT_TRUE(std::filesystem::is_regular_file(copy + ".00D"));
    {
        CRawData saved;
        saved.Initialize();
        saved.LoadFromFile(copy + ".00D");
        EXPECT_EQ(saved.GetNumVar(), 3);
    }
    Snap("save-as-saved");

    // File > Export...: the chooser, its type switched to "ASCII Files", a name typed; the
    // "Export ASCII" dialog; the file written and read back.
    const std::string out = folder + "/wheat-export.csv";
    std::string sProposed, sForType;
    {
        ModalAnswer file("Export", [&](wxDialog& d) {
            PumpEvents(20);
            sProposed = TypedName(d);
            EXPECT_TRUE(ChooseFileType(d, "ASCII Files"));
            PumpEvents(10);
            sForType = TypedName(d);
            Snap("export-chooser");
            TypeFilePath(out);
        });
        ModalAnswer options("Export ASCII", [&](wxDialog& d) {
            PumpEvents(10);
            Snap("export-ascii-dialog");
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Export..."}));
        PumpUntil([&] { return options.Done(); });
    }
    // The proposed name follows the type chosen.
    EXPECT_EQ(std::filesystem::path(sProposed).stem().string(), "wheat-copy") << sProposed;
    EXPECT_EQ(sForType, "wheat-copy.TXT");
    ASSERT_TRUE(std::filesystem::is_regular_file(out));
    const auto rows = ReadCsvWithPython(out);
    ASSERT_EQ(rows.size(), 5u);
    // An empty corner field above the sample names.
    EXPECT_EQ(rows[0], (std::vector<std::string>{"", "Moisture", "Protein", "Starch"}));
    for (size_t r = 1; r < rows.size(); ++r) {
        ASSERT_EQ(rows[r].size(), 4u) << r;
        EXPECT_EQ(rows[r][0], "W" + std::to_string(r));
        for (size_t v = 1; v <= 3; ++v)
            EXPECT_EQ(std::stod(rows[r][v]), double(10 * v + r)) << r << "," << v;
    }
    Snap("export-written");
}

TEST_F(FileChooserWalk, ARefusedNameKeepsTheChosenTypeAndFolder)
{
    const std::string folder = tmp.File("tables"), other = tmp.File("elsewhere");
    std::filesystem::create_directory(folder);
    std::filesystem::create_directory(other);
    const std::string path = folder + "/wheat.00D", pipe = other + "/refused.csv";
    WriteWheatTable(path);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_directory(other + "/refused.00D");
    {
        ModalAnswer open("Open File", [&](wxDialog&) { TypeFilePath(path); });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Open..."}));
        PumpUntil([&] { return ActiveTable() != nullptr; });
    }
    ASSERT_NE(ActiveTable(), nullptr);

    // The type chosen, a pipe's or a folder's path typed; the refusal; the chooser again.
    const struct {
        std::vector<std::string> menu;
        std::string sTitle, sType, sTyped, sRefused, sNameAgain;
    } cases[] = {
        {{"File", "Export..."}, "Export", "ASCII Files", pipe, pipe, "refused.csv"},
        {{"File", "Save As..."},
         "Save As",
         "Veltrane 7.8 Data",
         other + "/refused",
         other + "/refused.00D",
         "refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sTitle);
        std::string sTold, sTypeAgain, sFolderAgain, sNameAgain;
        bool bAgain = false;
        {
            MessageBoxAnswer box([&](const std::string& s) {
                sTold = s;
                Snap(c.sTitle + "-refused-message");
            });
            ModalAnswer again(
                c.sTitle,
                [&](wxDialog& d) {
                    bAgain = true;
                    PumpEvents(20);
                    Snap(c.sTitle + "-refused-chooser-again");
                    sTypeAgain = ShownType(d);
                    sFolderAgain = static_cast<wxFileDialog&>(d).GetDirectory().utf8_string();
                    sNameAgain = TypedName(d);
                    EndDialog(d, false);
                },
                [&](wxDialog&) { return box.Done(); });
            ModalAnswer file(c.sTitle, [&](wxDialog& d) {
                PumpEvents(20);
                EXPECT_TRUE(ChooseFileType(d, c.sType));
                PumpEvents(10);
                Snap(c.sTitle + "-refused-chooser");
                TypeFilePath(c.sTyped);
            });
            ASSERT_TRUE(ChooseMenu(*frame, c.menu));
            PumpUntil([&] { return again.Done(); });
        }
        EXPECT_EQ(sTold, c.sRefused + "\nThe above is not a file and cannot be replaced.");
        EXPECT_TRUE(bAgain);
        EXPECT_EQ(sTypeAgain, c.sType);
        EXPECT_EQ(sFolderAgain, other);
        EXPECT_EQ(sNameAgain, c.sNameAgain);
    }
    struct stat st {};
    ASSERT_EQ(stat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(std::filesystem::is_directory(other + "/refused.00D"));
}

TEST_F(FileChooserWalk, AFullNameTypedOverTheProposedStemIsSavedWithOneExtension)
{
    const std::string folder = tmp.File("tables");
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/wheat.00D";
    WriteWheatTable(path);
    {
        ModalAnswer open("Open File", [&](wxDialog&) { TypeFilePath(path); });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Open..."}));
        PumpUntil([&] { return ActiveTable() != nullptr; });
    }
    ASSERT_NE(ActiveTable(), nullptr);

    // GTK selects the stem of the proposed "wheat.00D": the user types the whole name over it.
    std::string sField;
    {
        ModalAnswer save("Save As", [&](wxDialog& d) {
            PumpEvents(20);
            wxUIActionSimulator sim;
            sim.Text("named.00D");
            PumpEvents(5);
            sField = TypedName(d);
            Snap("stem-typed-over");
            sim.Char(WXK_RETURN);
            PumpEvents(3);
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Save As..."}));
    }
    EXPECT_EQ(sField, "named.00D.00D");
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/named.00D"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/named.00D.00D"));
}

TEST_F(FileChooserWalk, EachMnemonicOfAChooserHasOneTargetAndItsOwnLetter)
{
    const std::string folder = tmp.File("tables");
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/wheat.00D";
    WriteWheatTable(path);
    // Open, then with the table in front Save As and Export, and the Results chooser.
    const struct {
        std::vector<std::string> menu;
        std::string sTitle;
    } choosers[] = {
        {{"File", "Open..."}, "Open File"},        {{"File", "Import", "ASCII..."}, "Import"},
        {{"File", "Save As..."}, "Save As"},       {{"File", "Export..."}, "Export"},
        {{"Results", "Regression..."}, "Results"},
    };
    for (const auto& c : choosers) {
        SCOPED_TRACE(c.sTitle);
        if (c.sTitle == "Save As") {
            ASSERT_TRUE(OpenInFront(path));
        }
        std::vector<std::string> faults;
        ASSERT_TRUE(ChooseMenuAnswered(*frame, c.menu, c.sTitle, [&](wxDialog& d) {
            PumpEvents(20);
            faults = MnemonicFaults(d);
            EndDialog(d, false);
        }));
        EXPECT_EQ(faults, std::vector<std::string>{}) << testing::PrintToString(faults);
    }
}

TEST_F(FileChooserWalk, AltFPressesFindAndAltIGoesToTheInformationInTheOpenChooser)
{
    const int nWarnings = GtkWarningCount();
    bool bFound = false, bInfoFocused = false;
    ASSERT_TRUE(ChooseMenuAnswered(*frame, {"File", "Open..."}, "Open File", [&](wxDialog& d) {
        PumpEvents(20);
        Snap("alt-f-open-chooser");
        {
            ModalAnswer find("Find File", [&](wxDialog& f) {
                bFound = true;
                PumpEvents(5);
                Snap("alt-f-find-file");
                ClickLabel(f, "Cancel");
            });
            wxUIActionSimulator().Char('f', wxMOD_ALT);
            PumpUntil([&] { return find.Done(); });
        }
        // Alt+I goes to the information box.
        PumpEvents(5);
        wxUIActionSimulator().Char('i', wxMOD_ALT);
        PumpEvents(5);
        // GTK's focus: wx does not follow it inside GTK's own dialog.
        using FocusFn = void* (*)(void*);
        static auto focus = reinterpret_cast<FocusFn>(dlsym(RTLD_DEFAULT, "gtk_window_get_focus"));
        wxWindow* info = FieldAfterLabel(d, "Information:");
        bInfoFocused = focus && info && focus(d.GetHandle()) == info->GetConnectWidget();
        EndDialog(d, false);
    }));
    EXPECT_TRUE(bFound);
    EXPECT_TRUE(bInfoFocused);
    EXPECT_EQ(GtkWarningCount(), nWarnings);
}

} // namespace
} // namespace test
