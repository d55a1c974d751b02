// The choosers of the Results commands and of the set-up sheets' models, walked in the main
// window by menu labels: Results > Regression... with its panel's Export, the model's format and
// the file it is written to; Task > Predict... and Task > Classify... choosing stored models, one
// that does not fit refused; a PNG per step.

#include "FileChooserWalk.h"

#include "../../setup/PredFixture.h"

#include "appcore/AppCore.h"
#include "calc/CalibrationCalc.h"
#include "datatable/ObjectWarnings.h"
#include "filedlg/DlgRules.h"
#include "results/ResData.h"
#include "results/ResMLRData.h"
#include "setup/ClassDlg.h"
#include "setup/ModelSheet.h"
#include "store/FIB.h"
#include "support/TempDir.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/controls/ExtControls.h"
#include "ui/setup/AnaSheetWnd.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/Shell.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <dlfcn.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace test {
namespace {

// Drives the program's file choosers through its menus and checks what they list, enable, refuse
// and write. Each test puts models and tables into one temporary folder, sets up the answers to
// the expected dialogs by title, and only then chooses the menu command that shows them. The
// answers run with the open dialog, nest where one dialog opens another, and copy what they see
// into locals that the test checks after the dialogs have closed. Where wx has no call for a step,
// the helpers look up the GTK function by name and use the dialog's native handle.
class TaskChoosersWalk : public FileChooserWalk {
protected:
    TaskChoosersWalk()
    {
        // The files get a folder of their own, so the row numbers that SelectRows takes depend
        // only on what the fixture and the test write there.
        folder = tmp.File("models");
        std::filesystem::create_directory(folder);
        table = pred_test::MakeModelTable();
        // Made by the user the program logs in: the panel lets its maker rename it.
        table->GetCreated().SetUserName("Anna Berg");
        tablePath = folder + "/fat.00D";
        table->SaveToFile(tablePath);
    }
    /// A model calibrated on the table's variables `sXVars`.
    std::string Model(const std::string& sName, const std::string& sXVars, int32_t nMethod = CM_PLS1)
    {
        pred_test::SModelSpec spec;
        spec.sXVars = sXVars;
        spec.nMethod = nMethod;
        const std::string p = folder + "/" + sName;
        // EXPECT rather than ASSERT, because a fatal assertion can only return from a void
        // function and this one returns the path.
        EXPECT_TRUE(pred_test::SaveModel(*table, p, spec)) << sName;
        return p;
    }
    /// The table opened as File > Open does it, in front.
    void OpenTable()
    {
        ASSERT_NE(frame->OpenFile(tablePath), nullptr);
        PumpUntil([&] { return ActiveTable() != nullptr; });
        // A fatal failure here ends only this helper; the calling test goes on with its next line.
        ASSERT_NE(ActiveTable(), nullptr);
    }
    /// Selects files in the shown chooser's list, as clicks on them do.
    static void SelectInList(wxDialog& d, const std::vector<std::string>& paths)
    {
        using SelectFn = int (*)(void*, const char*);
        using UnselectFn = void (*)(void*);
        // dlsym searches the libraries already loaded into the process, so the test needs no GTK
        // headers. The static keeps the pointer, and the lookup runs once; a name that is not
        // found gives null and fails the assertion below.
        static auto select =
            reinterpret_cast<SelectFn>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_select_filename"));
        static auto none = reinterpret_cast<UnselectFn>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_unselect_all"));
        ASSERT_TRUE(select && none);
        // Cleared first, so a call replaces the selection instead of adding to it. With an empty
        // list of paths this is all that happens, which is how the Find test starts from a chooser
        // with nothing selected.
        none(d.GetHandle());
        // GTK takes a selection only once the folder is loaded: the second round finds it loaded.
        for (int nRound = 0; nRound < 2; ++nRound) {
            for (const std::string& p : paths)
                select(d.GetHandle(), p.c_str());
            PumpEvents(20);
        }
    }
    /// Selects rows of the chooser's file list (GTK's tree view) as Ctrl+clicks do.
    static bool SelectRows(wxDialog& d, const std::vector<int>& rows)
    {
        using SelectionFn = void* (*)(void*);
        using PathFn = void* (*)(int, ...);
        using SelectPathFn = void (*)(void*, void*);
        using FreePathFn = void (*)(void*);
        auto sym = [](const char* name) { return dlsym(RTLD_DEFAULT, name); };
        auto selection = reinterpret_cast<SelectionFn>(sym("gtk_tree_view_get_selection"));
        auto pathOf = reinterpret_cast<PathFn>(sym("gtk_tree_path_new_from_indices"));
        auto selectPath = reinterpret_cast<SelectPathFn>(sym("gtk_tree_selection_select_path"));
        auto freePath = reinterpret_cast<FreePathFn>(sym("gtk_tree_path_free"));
        // A false return, for a missing function here or a missing list below, leaves it to the
        // caller to fail the test with ASSERT_TRUE.
        if (!selection || !pathOf || !selectPath || !freePath)
            return false;
        void* tree = ListView(d);
        if (!tree)
            return false;
        for (int r : rows) {
            // The GTK function takes a variable number of indices and reads on until it meets -1,
            // so row 1 is passed as (1, -1). PathFn is declared variadic to match that calling
            // convention. Rows count from 0 in the order shown.
            void* path = pathOf(r, -1);
            // Nothing is unselected here: in a list that allows several rows each call adds one,
            // so {0, 1} ends with both selected, along with whatever was selected before.
            selectPath(selection(tree), path);
            // The selection only reads the path and the caller owns it, so each one is freed in
            // its own round.
            freePath(path);
        }
        PumpEvents(10);
        return true;
    }
    /// A button of GTK's own pressed (no wx window): -3 accepts, -6 cancels.
    static void Respond(wxDialog& d, int nResponse)
    {
        using ResponseFn = void (*)(void*, int);
        static auto respond = reinterpret_cast<ResponseFn>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
        ASSERT_NE(respond, nullptr);
        // gtk_dialog_response emits the response whether or not the button is enabled. The
        // supervisor's test depends on this to get past a greyed button.
        respond(d.GetHandle(), nResponse);
    }
    static void Accept(wxDialog& d) { Respond(d, -3); }
    /// File > Open on the models' folder with the table focused: `step` runs with the chooser,
    /// then the chooser is cancelled.
    void InOpenChooserOnTable(const std::function<void(wxDialog&)>& step)
    {
        // Declared before the menu command, since the chooser comes up while that command runs.
        // Events are pumped before the folder is set, so that the chooser is up, and again after
        // it, so that the folder is shown before the table is selected in it.
        ModalAnswer open("Open File", [&](wxDialog& d) {
            PumpEvents(20);
            if (auto* fd = dynamic_cast<wxFileDialog*>(&d))
                fd->SetDirectory(wxString::FromUTF8(folder));
            PumpEvents(20);
            SelectInList(d, {tablePath});
            // The step must leave the chooser open, because the cancel below still needs it. A
            // fatal assertion inside the step returns only from the step, so the chooser is closed
            // in that case too.
            step(d);
            PumpEvents(20);
            Respond(d, -6); // Cancel
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Open..."}));
        PumpUntil([&] { return open.Done(); });
    }
    /// The panel's Rename of the chooser once the focused file has made it enabled (null without
    /// the button).
    static wxWindow* RenameOf(wxDialog& d)
    {
        wxWindow* rename = FindByLabel(d, "Rename");
        // The panel enables the button only after it has handled the selection. The result of the
        // wait is dropped, so callers read IsEnabled() themselves to learn whether it happened.
        if (rename)
            PumpUntil([&] { return rename->IsEnabled(); });
        return rename;
    }
    /// The file focused in a chooser's list.
    static std::string fileDialogSelection(wxDialog& d)
    {
        auto* fd = dynamic_cast<wxFileDialog*>(&d);
        // Empty when no file is selected as well as when the dialog is no wxFileDialog, so a
        // caller can poll until the text is no longer empty.
        return fd ? fd->GetCurrentlySelectedFilename().utf8_string() : std::string();
    }

    /// A PLS1 model on variables 1-4 with warnings on and its warnings companion holding the
    /// numbers given.
    std::string ModelWithWarnings(const std::string& sName, const std::vector<int32_t>& numbers)
    {
        CResPLS1Calc cal;
        cal.Initialize();
        cal.GetModel().SetCalibrationMethod(CM_PLS1);
        cal.GetModel().SetNumPCs(2);
        cal.GetModel().SetCenteringMethod(MC_MEAN);
        cal.GetModel().SetValidationMethod(VAL_METHOD_LEVERAGE);
        cal.SetWarningsOn(true);
        const std::string p = folder + "/" + sName;
        // The model has to be calculated before it is saved below; a failed calculation is
        // reported here, but the function still goes on to return a path.
        EXPECT_TRUE(
            pred_test::Drive(cal, *table, CSet("1-8"), CSet("1-4"), CSet("5"), CSet(), CSet(), CSet()));
        cal.SaveToFile(p);
        std::string bytes;
        // Each number becomes one record of RECORD_SIZE bytes, written by OBJWARNING itself so
        // that the layout is defined in one place. The numbers {121, 350} give two records one
        // after the other, which the warnings list then counts as "Warning 1 of 2".
        for (int32_t n : numbers) {
            OBJWARNING w;
            w.nWarning = n;
            w.nSamNo = 2;
            uint8_t rec[OBJWARNING::RECORD_SIZE];
            w.Write(rec);
            bytes.append(reinterpret_cast<const char*>(rec), sizeof rec);
        }
        // CFIB derives the companion's name from the model's path, so the two files belong
        // together by name alone and the model itself is not touched.
        test::WriteFileBytes(CFIB::GetObjWarnFileName(p), bytes);
        return p;
    }
    /// Waits until GTK, which fills its list in the background, lists `sName` in the shown chooser.
    static void WaitListed(wxDialog& d, const std::string& sName)
    {
        // The name is compared whole, extension included, as in "fat.00D". A name that never turns
        // up is reported but does not stop the caller.
        EXPECT_TRUE(PumpUntil([&] {
            const std::vector<std::string> names = ListedNames(d);
            return std::find(names.begin(), names.end(), sName) != names.end();
        })) << sName;
        PumpEvents(10);
    }
    /// The folder's path typed into the shown chooser, whose list then shows the folder with the
    /// file `sListed`.
    static void GoToFolder(wxDialog& d, const std::string& sFolder, const std::string& sListed)
    {
        // The slash at the end makes the text a folder to go into; without it the path would name
        // an entry to be chosen.
        TypeFilePath(sFolder + "/");
        // Waiting for a file known to be in the folder tells its list from the one shown before.
        WaitListed(d, sListed);
    }
    /// Whether GTK's accept button of the shown chooser takes clicks.
    static bool AcceptSensitive(wxDialog& d)
    {
        using GetFn = void* (*)(void*, int);
        using FlagFn = int (*)(void*);
        static auto get = reinterpret_cast<GetFn>(dlsym(RTLD_DEFAULT, "gtk_dialog_get_widget_for_response"));
        static auto sensitive = reinterpret_cast<FlagFn>(dlsym(RTLD_DEFAULT, "gtk_widget_is_sensitive"));
        // The accept button is found by its response number, so its label does not matter. False
        // also comes back when a function is missing or the dialog has no such button.
        void* b = get && sensitive ? get(d.GetHandle(), -3) : nullptr;
        return b && sensitive(b);
    }
    /// Logs the user out and the supervisor in, giving the supervisor's first password.
    void LoginSupervisor()
    {
        // This saves the settings of the current user, so it has to run before LoginUser makes the
        // supervisor the current one.
        core->SaveCurUserDefs();
        // Set up before LoginUser, because the supervisor's first login asks for a password before
        // that call returns. Both fields must get the same text, the second one being the check on
        // the first.
        ModalAnswer password("Change Password", [&](wxDialog& d) {
            PumpEvents(5);
            wxWindow* fresh = FieldAfterLabel(d, "New password:");
            wxWindow* verify = FieldAfterLabel(d, "Verify new password:");
            ASSERT_TRUE(fresh && verify);
            EXPECT_TRUE(TypeInto(*fresh, "boss42"));
            EXPECT_TRUE(TypeInto(*verify, "boss42"));
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(core->LoginUser(CAppCore::SUPERVISOR_NAME));
        ASSERT_TRUE(core->UserIsSupervisor());
    }

    // The path of the fixture's table on disk, which is what the choosers and the program work on.
    std::string folder, tablePath;
    // The table in memory, on which Model() calibrates and from which tests save further files.
    // Changing it does not alter fat.00D; a change reaches a chooser only through another
    // SaveToFile.
    std::unique_ptr<CRawData> table;
};

TEST_F(TaskChoosersWalk, ResultsViewsATableAndExportsAModelFromThePanel)
{
    // The names decide the rows: fat.41D sorts before lean.41D, so they are rows 0 and 1 of the
    // list below.
    const std::string model = Model("fat.41D", "1-4");
    const std::string other = Model("lean.41D", "1-3");

    // Results > Regression...: the chooser on "Regression" with the panel; Export waits for a
    // model; two models selected keep it off; the model focused alone enables it; Export, the
    // format, the file written.
    bool bExportOffAtFirst = false, bExportOnForModel = false, bExportOffForTwo = false;
    std::vector<std::string> types;
    const std::string out = folder + "/fat-model";
    {
        ModalAnswer results("Results", [&](wxDialog& d) {
            PumpEvents(20);
            types = ListedTypes(d);
            EXPECT_EQ(ShownType(d), "Regression");
            auto* exportButton = dynamic_cast<wxButton*>(FindByLabel(d, "Export"));
            ASSERT_NE(exportButton, nullptr);
            bExportOffAtFirst = !exportButton->IsEnabled();
            Snap("results-chooser");
            // The two rows of the list (fat.41D, lean.41D), as a click and a Ctrl+click do.
            SelectInList(d, {model});
            // Selecting by path just before has also brought the chooser to the models' folder;
            // rows 0 and 1 would otherwise belong to whichever folder was shown. As SelectRows
            // does not clear, fat.41D stays selected and lean.41D joins it.
            ASSERT_TRUE(SelectRows(d, {0, 1}));
            PumpEvents(10);
            bExportOffForTwo = !exportButton->IsEnabled();
            Snap("results-two-models");
            // SelectInList clears the two rows before it selects the model, so the panel is back
            // to a single file when Export is read and clicked.
            SelectInList(d, {model});
            bExportOnForModel = exportButton->IsEnabled();
            Snap("results-model-focused");
            Click(*exportButton);
        });
        ModalAnswer format("Export Model", [&](wxDialog& d) {
            PumpEvents(5);
            Snap("results-export-model");
            ClickLabel(d, "OK");
        });
        // Declared before the options answer, which refers to it: the Browse... button there opens
        // this chooser, and the options wait until it is done.
        ModalAnswer file("Ascii-Mod", [&](wxDialog& d) {
            PumpEvents(10);
            EXPECT_EQ(ShownType(d), "Ascii-Mod files");
            Snap("results-ascii-mod-chooser");
            TypeFilePath(out);
        });
        // The format's dialog: Browse... asks the file, OK writes it.
        ModalAnswer options("Export ASCII-MOD", [&](wxDialog& d) {
            PumpEvents(5);
            ASSERT_TRUE(ClickLabel(d, "Browse..."));
            PumpUntil([&] { return file.Done(); });
            PumpEvents(5);
            auto* name = dynamic_cast<wxTextCtrl*>(FieldAfterLabel(d, "Name:"));
            ASSERT_NE(name, nullptr);
            // The extension is in the field while the options are still open, so it is added on
            // choosing the name and not only on writing: "fat-model" typed becomes "fat-model.AMO"
            // here.
            EXPECT_EQ(name->GetValue().utf8_string(), out + ".AMO");
            Snap("results-ascii-mod-options");
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Results", "Regression..."}));
        // The wait covers the file itself as well as the chooser, as OK in the options comes after
        // the chooser is done. It has to stay inside this block, because the answers live only
        // until its end.
        PumpUntil([&] { return file.Done() && std::filesystem::exists(out + ".AMO"); });
    }
    // Asserted before the list is indexed: index 21 exists only with at least 22 entries, and a
    // chooser that never ran would leave the list empty.
    ASSERT_GE(types.size(), 22u);
    EXPECT_EQ(types[0], "All");
    EXPECT_EQ(types[21], "MCR");
    EXPECT_TRUE(bExportOffAtFirst);
    EXPECT_TRUE(bExportOffForTwo);
    EXPECT_TRUE(bExportOnForModel);
    // The name typed without extension got the format's.
    EXPECT_TRUE(std::filesystem::is_regular_file(out + ".AMO"));
    EXPECT_EQ(ActiveTable(), nullptr); // exported, nothing opened
    Snap("results-exported");

    // Results > Data Table...: "All Data"; a text file is refused and the chooser comes back; the
    // table typed then opens in the editor.
    const std::string text = folder + "/notes.txt";
    {
        std::FILE* f = std::fopen(text.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("not a table", f);
        std::fclose(f);
    }
    std::string sRefusal, sTypeAgain;
    {
        // The chooser that comes back has the same title as the first one, so its answer is
        // created only when the refusal shows; set up earlier, it would compete for the first
        // chooser. It is declared first and so destroyed last, which keeps it alive for the
        // lambdas that refer to it.
        std::optional<ModalAnswer> again;
        ModalAnswer results("Results", [&](wxDialog& d) {
            PumpEvents(20);
            EXPECT_EQ(ShownType(d), "All Data");
            TypeFilePath(text);
        });
        MessageBoxAnswer refusal([&](const std::string& sText) {
            sRefusal = sText;
            Snap("results-refused");
            // Created while the message box is still up, so that the answer is ready when the box
            // closes and the chooser returns.
            again.emplace("Results", [&](wxDialog& r) {
                PumpEvents(20);
                sTypeAgain = ShownType(r);
                Snap("results-again");
                TypeFilePath(tablePath);
            });
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Results", "Data Table..."}));
        // The table opens only at the end of the whole chain of chooser, refusal and second
        // chooser, so this one condition waits for all of it.
        PumpUntil([&] { return ActiveTable() != nullptr; });
    }
    EXPECT_NE(sRefusal.find("The above file is not a viewable result file."), std::string::npos) << sRefusal;
    EXPECT_EQ(sTypeAgain, "All Data");
    ASSERT_NE(ActiveTable(), nullptr);
    Snap("results-table-opened");
}

TEST_F(TaskChoosersWalk, ThePanelPrintsShowsVarianceAndPropertiesAndFinds)
{
    const std::string model = Model("fat.41D", "1-4");
    const std::string printed = folder + "/fat-info.txt";
    // Each flag starts at the value that the checks at the end reject, so an answer that never
    // runs or stops early fails the test.
    bool bPrintOn = false, bVarianceOn = false, bPropertiesOn = false, bFound = false, bPictureShown = false;
    std::string sPrinted, sFoundFocus;
    std::vector<std::string> found;
    ASSERT_TRUE(ChooseMenuAnswered(*frame, {"Results", "Regression..."}, "Results", [&](wxDialog& d) {
        PumpEvents(20);
        SelectInList(d, {model});
        wxWindow* print = FindByLabel(d, "Print");
        wxWindow* variance = FindByLabel(d, "Variance");
        wxWindow* properties = FindByLabel(d, "Properties");
        ASSERT_TRUE(print && variance && properties);
        bPrintOn = print->IsEnabled();
        bVarianceOn = variance->IsEnabled();
        // The model's explained variance drawn beside its button.
        wxWindow* picture = wxWindow::FindWindowByName("variancePicture", &d);
        bPictureShown = picture && picture->IsShownOnScreen();
        bPropertiesOn = properties->IsEnabled();
        Snap("panel-model-focused");
        // Print: to a file, Notes and Details as stored.
        {
            ModalAnswer info("Print Information", [&](wxDialog& p) {
                PumpEvents(5);
                // "File:" is clicked as a choice first and then used as the label by which the
                // text field is found. The events pumped in between let the dialog react before
                // the field is typed into.
                ClickLabel(p, "File:");
                PumpEvents(5);
                wxWindow* field = FieldAfterLabel(p, "File:");
                ASSERT_NE(field, nullptr);
                EXPECT_TRUE(TypeInto(*field, printed));
                PumpEvents(5);
                Snap("panel-print-information");
                ClickLabel(p, "OK");
            });
            Click(*print);
            PumpUntil([&] { return info.Done(); });
        }
        // Variance: the model's explained variance.
        ViewAndCancel(*variance, "Variance", "panel-variance");
        // Properties: the result file's sheet.
        ViewAndCancel(*properties, "fat - Properties", "panel-properties");
        // Find...: "fa*" below the folder finds the model; OK selects it in the list.
        SelectInList(d, {});
        {
            ModalAnswer find("Find File", [&](wxDialog& f) {
                // A fatal assertion inside FindFiles returns only from FindFiles; the wrapper
                // passes it on, so that OK is not clicked on a search that failed.
                ASSERT_NO_FATAL_FAILURE(FindFiles(f, folder, "fa*", &found));
                Snap("panel-find-found");
                ClickLabel(f, "OK");
            });
            ClickLabel(d, "Find...");
            bFound = PumpUntil([&] { return find.Done(); });
        }
        // The chooser takes over the found file some time after the Find dialog has closed. The
        // selection was cleared before the search, so any name that appears now comes from Find.
        PumpUntil([&] { return !fileDialogSelection(d).empty(); });
        sFoundFocus = fileDialogSelection(d);
        Snap("panel-find-selected");
        Respond(d, -6);
    }));
    EXPECT_TRUE(bPrintOn);
    EXPECT_TRUE(bVarianceOn);
    EXPECT_TRUE(bPictureShown);
    EXPECT_TRUE(bPropertiesOn);
    ASSERT_TRUE(std::filesystem::is_regular_file(printed));
    sPrinted = test::ReadFileBytes(printed);
    EXPECT_NE(sPrinted.find("PLS1"), std::string::npos) << sPrinted;
    EXPECT_NE(sPrinted.find("Result Name: fat"), std::string::npos) << sPrinted;
    EXPECT_TRUE(bFound);
    // Find lists results without the extension, while the chooser's own selection is the full
    // file, so the two checks expect "fat" and "fat.41D". The printed fat-info.txt lies in the
    // same folder and also fits "fa*", yet must not be listed.
    EXPECT_EQ(found, (std::vector<std::string>{folder + "/fat"}));
    EXPECT_EQ(sFoundFocus, model);
}

TEST_F(TaskChoosersWalk, OpensPanelRenamesATableWithItsNotes)
{
    {
        // Notes are written before the chooser opens, so that the rename has a companion file to
        // take along.
        std::FILE* f = std::fopen(CFIB::GetNotesFileName(tablePath).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("harvest 2026", f);
        std::fclose(f);
    }
    const std::string renamed = folder + "/wheat.00D";
    bool bRenameOn = false;
    InOpenChooserOnTable([&](wxDialog& d) {
        wxWindow* rename = RenameOf(d);
        ASSERT_NE(rename, nullptr);
        bRenameOn = rename->IsEnabled();
        Snap("open-table-focused");
        ModalAnswer name("Rename", [&](wxDialog& r) {
            PumpEvents(5);
            wxWindow* field = FieldAfterLabel(r, "New Name");
            ASSERT_NE(field, nullptr);
            // Only the stem is typed; the table's extension is kept, so "wheat" gives wheat.00D.
            EXPECT_TRUE(TypeInto(*field, "wheat"));
            PumpEvents(5);
            Snap("rename-dialog");
            ClickLabel(r, "OK");
        });
        Click(*rename);
        // Waits for the renamed file and not just for the dialog, so that the picture and the
        // cancel that follow see the finished rename.
        PumpUntil([&] { return name.Done() && std::filesystem::exists(renamed); });
        PumpEvents(20);
        Snap("open-after-rename");
    });
    EXPECT_TRUE(bRenameOn);
    EXPECT_TRUE(std::filesystem::is_regular_file(renamed));
    // The old names are checked along with the new ones, for the table and for its notes, because
    // a copy would also produce the new files.
    EXPECT_FALSE(std::filesystem::exists(tablePath));
    EXPECT_TRUE(std::filesystem::is_regular_file(CFIB::GetNotesFileName(renamed)));
    EXPECT_FALSE(std::filesystem::exists(CFIB::GetNotesFileName(tablePath)));
    EXPECT_EQ(ActiveTable(), nullptr);
}

TEST_F(TaskChoosersWalk, OpensPanelTellsThatATableToRenameIsOpenInItsTab)
{
    // The table must be open in its tab before the chooser comes up, since that is the state the
    // refusal is about.
    OpenTable();
    bool bRenameOn = false;
    std::string sBox;
    InOpenChooserOnTable([&](wxDialog& d) {
        wxWindow* rename = RenameOf(d);
        ASSERT_NE(rename, nullptr);
        bRenameOn = rename->IsEnabled();
        // Only a message box is answered here and no Rename dialog: the refusal comes straight
        // after the click, before a new name is asked for.
        MessageBoxAnswer refusal([&](const std::string& sText) {
            sBox = sText;
            Snap("rename-open-table-refused");
        });
        Click(*rename);
        PumpUntil([&] { return refusal.Done(); });
    });
    // An open file does not grey the button; the reason is told only when it is clicked.
    EXPECT_TRUE(bRenameOn);
    // The box says that this program has the table open, in its tab, not another process.
    EXPECT_NE(
        sBox.find("The file is open in Veltrane, in the tab \"fat\"; close the tab to rename the file:\n" +
                  tablePath),
        std::string::npos)
        << sBox;
    EXPECT_EQ(sBox.find("another process"), std::string::npos) << sBox;
    EXPECT_TRUE(std::filesystem::is_regular_file(tablePath));
    EXPECT_NE(ActiveTable(), nullptr);
}

TEST_F(TaskChoosersWalk, OpensPanelSavesNotesAndDeletesATableWithItsCompanions)
{
    const std::string other = folder + "/old.00D";
    // A second file of the same table is the one deleted, which leaves fat.00D in place for the
    // notes and for the check that nothing else was removed.
    table->SaveToFile(other);
    // The table's path without its last letter. A companion's name differs only in that letter, so
    // "T" gives old.00T beside old.00D.
    const std::string stem = folder + "/old.00";
    // Notes, log and defaults go with a table; a table has no warnings file, so "W" is not its.
    for (const char* c : {"T", "L", "W", "P"})
        test::WriteFileBytes(stem + c, "companion");
    const std::string notes = CFIB::GetNotesFileName(tablePath);
    std::string sDeleteAsked;
    // bTablePicture starts true, so a panel without the picture window fails the check at the end
    // instead of passing unseen.
    bool bNotesEditable = false, bTablePicture = true;
    InOpenChooserOnTable([&](wxDialog& d) {
        if (wxWindow* picture = wxWindow::FindWindowByName("variancePicture", &d))
            bTablePicture = picture->IsShown();
        // Notes: typed into the panel, saved when the focus leaves the field.
        ASSERT_TRUE(ClickLabel(d, "Notes"));
        PumpEvents(5);
        // If no field follows that label, the loops climb from the "Notes" button through its
        // parents and take a multi-line text field among the direct children of the first level
        // that has one. With neither, the assertion below ends the step.
        auto* text = dynamic_cast<wxTextCtrl*>(FieldAfterLabel(d, "Information:"));
        if (!text)
            for (wxWindow* w = FindByLabel(d, "Notes"); w && !text; w = w->GetParent())
                for (wxWindow* c : w->GetChildren())
                    if (auto* t = dynamic_cast<wxTextCtrl*>(c); t && t->IsMultiLine())
                        text = t;
        ASSERT_NE(text, nullptr);
        bNotesEditable = text->IsEditable();
        EXPECT_TRUE(TypeInto(*text, "dried at 60 C"));
        Snap("open-notes-typed");
        // This click takes the focus away from the notes field, which is the event that saves
        // them; the notes file checked at the end depends on it.
        ASSERT_TRUE(ClickLabel(d, "Extracted"));
        PumpEvents(10);
        Snap("open-notes-saved");
        // Delete: asked, then the table goes with the companions it has.
        SelectInList(d, {other});
        PumpEvents(10);
        wxWindow* del = FindByLabel(d, "Delete");
        ASSERT_NE(del, nullptr);
        EXPECT_TRUE(del->IsEnabled());
        {
            // The response is given explicitly because the deletion goes ahead only on Yes.
            MessageBoxAnswer asked(
                [&](const std::string& sText) {
                    sDeleteAsked = sText;
                    Snap("open-delete-asked");
                },
                -8 /* Yes */);
            Click(*del);
            PumpUntil([&] { return asked.Done(); });
        }
        // The file is removed after the box has closed, so the chooser is kept open until it is
        // gone.
        PumpUntil([&] { return !std::filesystem::exists(other); });
        PumpEvents(20);
        Snap("open-after-delete");
    });
    EXPECT_TRUE(bNotesEditable);
    EXPECT_FALSE(bTablePicture); // a table has no explained variance
    ASSERT_TRUE(std::filesystem::is_regular_file(notes));
    EXPECT_NE(test::ReadFileBytes(notes).find("dried at 60 C"), std::string::npos);
    EXPECT_EQ(sDeleteAsked, "Delete file: old ?");
    // The "W" file is left out on purpose and must still exist below: a deletion by the pattern
    // old.00* would take it too, one by the table's own companions does not.
    for (const std::string& f : {other, stem + "T", stem + "L", stem + "P"})
        EXPECT_FALSE(std::filesystem::exists(f)) << f;
    EXPECT_TRUE(std::filesystem::exists(stem + "W"));
    EXPECT_TRUE(std::filesystem::is_regular_file(tablePath));
    EXPECT_EQ(ActiveTable(), nullptr);
}

TEST_F(TaskChoosersWalk, AnAcceptedChooserKeepsItsInformationModeForTheNextOne)
{
    // False stands for a missing button as well as for one that is not chosen, so a false result
    // alone does not prove that the panel was there.
    auto checked = [](wxDialog& d, const char* sLabel) {
        auto* r = dynamic_cast<wxRadioButton*>(FindByLabel(d, sLabel));
        return r && r->GetValue();
    };
    // File > Open...: Notes chosen, the table opened.
    {
        ModalAnswer open("Open File", [&](wxDialog& d) {
            PumpEvents(20);
            if (auto* fd = dynamic_cast<wxFileDialog*>(&d))
                fd->SetDirectory(wxString::FromUTF8(folder));
            PumpEvents(20);
            // The mode has to be chosen before the path, because typing the path accepts the
            // chooser and closes it.
            ASSERT_TRUE(ClickLabel(d, "Notes"));
            PumpEvents(5);
            TypeFilePath(tablePath);
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Open..."}));
        PumpUntil([&] { return ActiveTable() != nullptr; });
    }
    ASSERT_NE(ActiveTable(), nullptr);
    // The next Open starts on Notes; Export, which shows no notes, on Extracted.
    bool bOpenNotes = false, bExportExtracted = false, bExportNotes = true;
    {
        ModalAnswer again("Open File", [&](wxDialog& d) {
            PumpEvents(20);
            bOpenNotes = checked(d, "Notes");
            Snap("open-again-notes");
            Respond(d, -6);
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Open..."}));
        PumpUntil([&] { return again.Done(); });
    }
    const std::string out = folder + "/fat-export.csv";
    {
        ModalAnswer file("Export", [&](wxDialog& d) {
            PumpEvents(20);
            // The type is chosen before the name, as it decides which format's options follow;
            // here those are answered by "Export ASCII" below.
            EXPECT_TRUE(ChooseFileType(d, "ASCII Files"));
            PumpEvents(10);
            TypeFilePath(out);
        });
        ModalAnswer options("Export ASCII", [&](wxDialog& d) {
            PumpEvents(10);
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Export..."}));
        PumpUntil([&] { return options.Done(); });
    }
    ASSERT_TRUE(std::filesystem::is_regular_file(out));
    {
        // The first Export was accepted and the Open before it cancelled, so this chooser follows
        // an accepted one of its own kind, as the second Open did.
        ModalAnswer again("Export", [&](wxDialog& d) {
            PumpEvents(20);
            // Both buttons are read: "Extracted" being chosen proves that the panel is there,
            // which "Notes" being off could not.
            bExportExtracted = checked(d, "Extracted");
            bExportNotes = checked(d, "Notes");
            Snap("export-again-extracted");
            Respond(d, -6);
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Export..."}));
        PumpUntil([&] { return again.Done(); });
    }
    EXPECT_TRUE(bOpenNotes);
    EXPECT_TRUE(bExportExtracted);
    EXPECT_FALSE(bExportNotes);
}

TEST_F(TaskChoosersWalk, SaveAsOfAResultListsResultsAndItsKind)
{
    const std::string model = Model("fat.41D", "1-4");
    {
        // A model opened through File > Open comes up in a result viewer and not in the table
        // editor, hence the wait for ActiveViewer().
        ModalAnswer open("Open File", [&](wxDialog&) { TypeFilePath(model); });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Open..."}));
        PumpUntil([&] { return ActiveViewer() != nullptr; });
    }
    ASSERT_NE(ActiveViewer(), nullptr);
    PumpEvents(30);
    // The result's tab clicked: the keys go to its window.
    EXPECT_TRUE(ClickTab(*frame->GetClientWindow(), "fat"));
    PumpEvents(10);
    Snap("result-opened");
    std::vector<std::string> types;
    std::string sShown;
    const std::string copy = folder + "/fat-copy";
    {
        ModalAnswer save("Save As", [&](wxDialog& d) {
            PumpEvents(20);
            types = ListedTypes(d);
            sShown = ShownType(d);
            Snap("result-save-as");
            TypeFilePath(copy);
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Save As..."}));
    }
    // The whole list is compared, so a type for tables or for another kind of result would fail
    // the test.
    EXPECT_EQ(types, (std::vector<std::string>{"Results", "PLS1"}));
    EXPECT_EQ(sShown, "PLS1");
    // The name typed has no extension; the shown type PLS1 supplies .41D, so "fat-copy" becomes
    // fat-copy.41D.
    EXPECT_TRUE(std::filesystem::is_regular_file(copy + ".41D"));
}

TEST_F(TaskChoosersWalk, PredictWithASavedMlrModelIsRefusedWithItsReason)
{
    // An MLR result saved beside the table: the chooser lists PCR, PLS1 and PLS2 only, a typed
    // name of the MLR file is refused with the reason.
    const std::string mlr = folder + "/loss-mlr.40D";
    {
        // Initialised and saved without any calculation: the refusal goes by the kind of the
        // result, so the model needs no contents.
        CResMLRData r;
        r.Initialize();
        r.SaveToFile(mlr);
    }
    OpenTable();
    std::string sRefusal;
    bool bAgain = false;
    {
        // Filled only when the refusal shows, as the second chooser has the same title as the
        // first. It is declared outside the sheet's answer, so it outlives the answers that refer
        // to it.
        std::optional<ModalAnswer> again;
        ModalAnswer sheet("Prediction", [&](wxDialog& s) {
            // The number in the title is the size of the sheet's chosen X-variable set, which is 4
            // for this table.
            ModalAnswer find("Get Model with 4 X-Variables", [&](wxDialog&) {
                PumpEvents(20);
                TypeFilePath(mlr);
            });
            MessageBoxAnswer refusal([&](const std::string& sText) {
                sRefusal = sText;
                Snap("predict-mlr-refused");
                again.emplace("Get Model with 4 X-Variables", [&](wxDialog& d) {
                    bAgain = true;
                    EndDialog(d, false);
                });
            });
            ClickLabel(s, "Find...");
            // The optional is empty until the refusal has come, so it is tested before Done() is
            // called on it. The sheet stays open meanwhile and is cancelled only after the chooser
            // has gone.
            PumpUntil([&] { return again && again->Done(); });
            PumpEvents(10);
            ClickLabel(s, "Cancel");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Task", "Predict..."}));
        PumpUntil([&] { return sheet.Done(); });
    }
    // The text is compared whole. It gives the file's name without its folder, the kinds that are
    // accepted and the kind that was found.
    EXPECT_EQ(sRefusal,
              "loss-mlr.40D\nThe above file is not an accepted model.\nA prediction takes PCR, PLS1 and "
              "PLS2 models only.\nIt is a result of the kind MLR.");
    EXPECT_TRUE(bAgain);
}

TEST_F(TaskChoosersWalk, PredictAndClassifyChooseOnlyModelsThatFit)
{
    const std::string fits = Model("fat.41D", "1-4");
    // Calibrated on one variable fewer than the table's set, so that 3 against 4 brings the
    // refusal.
    const std::string three = Model("three.41D", "1-3");
    // A PCA model is offered by Classify but not by Predict. In the list it sorts between fat.41D
    // and three.41D, so rows 0 and 1 are the two models with 4 X-variables.
    const std::string pca = Model("pca.11D", "1-4", CM_PCA);
    OpenTable();

    // Task > Predict...: Find... opens the chooser of regression models for 4 X-variables; the
    // model of 3 is refused, the chooser comes back, the model of 4 is taken.
    std::vector<std::string> predTypes;
    std::string sRefusal, sModelName;
    {
        std::optional<ModalAnswer> again;
        ModalAnswer sheet("Prediction", [&](wxDialog& s) {
            ModalAnswer find("Get Model with 4 X-Variables", [&](wxDialog& d) {
                PumpEvents(20);
                predTypes = ListedTypes(d);
                Snap("predict-find-chooser");
                TypeFilePath(three);
            });
            MessageBoxAnswer refusal([&](const std::string& sText) {
                sRefusal = sText;
                Snap("predict-refused");
                again.emplace("Get Model with 4 X-Variables", [&](wxDialog&) {
                    PumpEvents(20);
                    TypeFilePath(fits);
                });
            });
            ClickLabel(s, "Find...");
            PumpUntil([&] { return again && again->Done(); });
            PumpEvents(10);
            // The name is read while the sheet is open, since its controls go with it. If the
            // sheet or the control is not found, sModelName stays empty and the check against
            // "fat" fails.
            auto* wnd = dynamic_cast<CAnaSheetWnd*>(&s);
            if (auto* name = wnd ? dynamic_cast<wxTextCtrl*>(wnd->FindControl(0, IDC_MODEL_NAME)) : nullptr)
                sModelName = name->GetValue().utf8_string();
            Snap("predict-model-taken");
            ClickLabel(s, "Cancel");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Task", "Predict..."}));
        PumpUntil([&] { return sheet.Done(); });
    }
    EXPECT_EQ(predTypes, (std::vector<std::string>{"All", "PCR", "PLS1", "PLS2"}));
    EXPECT_EQ(sRefusal,
              "three.41D\nThe above file is not an accepted model.\nIts model has 3 X-variables; the "
              "chosen X-variable set has 4.");
    EXPECT_EQ(sModelName, "fat");

    // Task > Classify...: Add Model... opens the chooser of class models; two chosen at once.
    std::vector<std::string> classTypes;
    // Starts at -1, which tells a list that was never found from one that is empty and would give
    // 0.
    int nListed = -1;
    ASSERT_TRUE(ChooseMenuAnswered(*frame, {"Task", "Classify..."}, "Classification", [&](wxDialog& s) {
        ModalAnswer add("Get Centered Models with 4 X-Variables", [&](wxDialog& d) {
            PumpEvents(20);
            classTypes = ListedTypes(d);
            EXPECT_NE(d.GetWindowStyle() & wxFD_MULTIPLE, 0);
            if (auto* fd = dynamic_cast<wxFileDialog*>(&d))
                fd->SetDirectory(wxString::FromUTF8(folder));
            PumpEvents(20);
            {
                using MultiFn = int (*)(void*);
                // The wx style above only shows what the program asked for; this asks the GTK
                // chooser itself whether it lets several files be selected.
                auto multi =
                    reinterpret_cast<MultiFn>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_select_multiple"));
                EXPECT_TRUE(multi && multi(d.GetHandle()));
            }
            // The first two rows of the list (fat.41D, pca.11D) selected, as a click and a
            // Ctrl+click on them do.
            SelectInList(d, {fits});
            ASSERT_TRUE(SelectRows(d, {0, 1}));
            Snap("classify-two-models");
            // Accepted by GTK's response, because typing a path would choose that single file and
            // lose the two selected rows.
            Accept(d);
        });
        ClickLabel(s, "Add Model...");
        PumpUntil([&] { return add.Done(); });
        PumpEvents(10);
        auto* wnd = dynamic_cast<CAnaSheetWnd*>(&s);
        if (auto* list =
                wnd ? dynamic_cast<CExtListBox*>(wnd->FindControl(0, IDC_CLASS_MODEL_LIST)) : nullptr)
            nListed = list->GetCount();
        Snap("classify-models-added");
        ClickLabel(s, "Cancel");
    }));
    EXPECT_EQ(classTypes, (std::vector<std::string>{"All", "PCA", "PCR", "PLS1", "PLS2", "Three Way PLS"}));
    EXPECT_EQ(nListed, 2);
}

TEST_F(TaskChoosersWalk, ThePanelsWarningsShowTheResultsTextWarnings)
{
    // The numbers only have to be two entries; the test looks at how many warnings are counted and
    // not at their texts.
    const std::string model = ModelWithWarnings("fat.41D", {121, 350});
    bool bWarningsOn = false;
    std::string sCounter;
    ASSERT_TRUE(ChooseMenuAnswered(*frame, {"Results", "Regression..."}, "Results", [&](wxDialog& d) {
        PumpEvents(20);
        SelectInList(d, {model});
        wxWindow* warnings = FindByLabel(d, "Warnings");
        ASSERT_NE(warnings, nullptr);
        bWarningsOn = warnings->IsEnabled();
        Snap("panel-warnings-focused");
        {
            ModalAnswer list("Text Warning List", [&](wxDialog& w) {
                PumpEvents(10);
                // The counter has no label before it to search by, so it is recognised among the
                // window's direct children by the start of its own text.
                for (wxWindow* c : w.GetChildren())
                    if (auto* t = dynamic_cast<wxStaticText*>(c); t && t->GetLabel().StartsWith("Warning "))
                        sCounter = t->GetLabel().utf8_string();
                Snap("panel-text-warnings");
                EndDialog(w, false);
            });
            Click(*warnings);
            PumpUntil([&] { return list.Done(); });
        }
        Respond(d, -6);
    }));
    EXPECT_TRUE(bWarningsOn);
    EXPECT_EQ(sCounter, "Warning 1 of 2");
}

TEST_F(TaskChoosersWalk, FindTellsOfAFileThatMineOnlyHides)
{
    // A table of another user beside Anna's own.
    table->GetCreated().SetUserName("Bob Other");
    // Saved after the maker was changed in memory, while fat.00D on disk keeps its first one, so
    // the folder now holds a file of each user.
    const std::string other = folder + "/bobs.00D";
    table->SaveToFile(other);
    std::string sTold, sFolder;
    ASSERT_TRUE(ChooseMenuAnswered(*frame, {"File", "Open..."}, "Open File", [&](wxDialog& d) {
        PumpEvents(20);
        auto* mine = dynamic_cast<wxCheckBox*>(FindByLabel(d, "Mine only"));
        ASSERT_NE(mine, nullptr);
        // Clicked only when it is off: the box keeps its state from an earlier accepted chooser,
        // and a click without this test could untick it.
        if (!mine->GetValue())
            Click(*mine);
        PumpEvents(5);
        EXPECT_TRUE(mine->GetValue());
        {
            ModalAnswer find("Find File", [&](wxDialog& f) {
                // Find itself lists the other user's table although the box hides it; the message
                // comes only when OK hands the file to the chooser.
                ASSERT_NO_FATAL_FAILURE(FindFiles(f, folder, "bo*"));
                Snap("find-other-users-table");
                ClickLabel(f, "OK");
            });
            MessageBoxAnswer told([&](const std::string& sText) {
                sTold = sText;
                Snap("find-not-accepted");
            });
            ClickLabel(d, "Find...");
            // The message follows the closing of the Find dialog, so both are waited for before
            // the chooser's folder is read.
            PumpUntil([&] { return find.Done() && told.Done(); });
        }
        PumpEvents(10);
        if (auto* fd = dynamic_cast<wxFileDialog*>(&d))
            sFolder = fd->GetDirectory().utf8_string();
        Snap("find-chooser-in-folder");
        Respond(d, -6);
    }));
    EXPECT_EQ(sTold, other + "\nThe above file name is not accepted by the current filter conditions.");
    // The chooser has gone to the found file's folder.
    EXPECT_EQ(sFolder, folder);
}

TEST_F(TaskChoosersWalk, MineOnlyListsAndOpensOnlyTheUsersOwnFiles)
{
    // A table of another user beside Anna's own.
    table->GetCreated().SetUserName("Bob Other");
    const std::string other = folder + "/bobs.00D";
    table->SaveToFile(other);
    // The expected lists are in the order shown, by name, since they are compared whole with what
    // the chooser lists.
    const std::vector<std::string> both{"bobs.00D", "fat.00D"}, mine{"fat.00D"};

    // File > Open... in the folder: both tables; "Mine only" ticked leaves Anna's, unticked both
    // again; ticked, Bob's typed path is refused and the chooser comes back, still with Anna's
    // alone, which opens.
    std::vector<std::string> atFirst, ticked, unticked, again;
    bool bTickedAtFirst = true;
    std::string sTold;
    {
        // Declared before the two answers that lead to it, so it outlives them, and filled only at
        // the refusal because both choosers are titled "Open File".
        std::optional<ModalAnswer> reopened;
        MessageBoxAnswer told([&](const std::string& sText) {
            sTold = sText;
            Snap("mine-only-refused");
            reopened.emplace("Open File", [&](wxDialog& d) {
                PumpEvents(20);
                again = ListedNames(d);
                Snap("mine-only-chooser-again");
                TypeFilePath(tablePath);
            });
        });
        ModalAnswer open("Open File", [&](wxDialog& d) {
            PumpEvents(10);
            // The list is read only once fat.00D is in it; GTK loads a folder in the background,
            // and an early look could find it empty or half filled.
            GoToFolder(d, folder, "fat.00D");
            atFirst = ListedNames(d);
            auto* box = dynamic_cast<wxCheckBox*>(FindByLabel(d, "Mine only"));
            ASSERT_NE(box, nullptr);
            bTickedAtFirst = box->GetValue();
            Snap("mine-only-unticked");
            EXPECT_TRUE(Click(*box));
            // The list is filtered again while events are handled, so it is read only after
            // pumping, here and after the clicks below.
            PumpEvents(20);
            ticked = ListedNames(d);
            Snap("mine-only-ticked");
            EXPECT_TRUE(Click(*box));
            PumpEvents(20);
            unticked = ListedNames(d);
            EXPECT_TRUE(Click(*box));
            PumpEvents(20);
            // The third click has left the box ticked. A typed path does not go through the list,
            // so this shows that the filter also applies to the name that is accepted.
            TypeFilePath(other);
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Open..."}));
        PumpUntil([&] { return ActiveTable() != nullptr; });
        // The table could also have opened straight from the first chooser; this makes sure that
        // it came through the refusal and the second one.
        EXPECT_TRUE(reopened && reopened->Done());
    }
    EXPECT_FALSE(bTickedAtFirst);
    EXPECT_EQ(atFirst, both);
    EXPECT_EQ(ticked, mine);
    EXPECT_EQ(unticked, both);
    EXPECT_EQ(sTold, FileNotAcceptedText(other));
    EXPECT_EQ(again, mine);
    ASSERT_NE(ActiveTable(), nullptr);
    // Compares the files themselves and not the text of the paths, so a different spelling of the
    // same path still passes.
    EXPECT_TRUE(std::filesystem::equivalent(ActiveTable()->GetPathName(), tablePath));

    // The next File > Open... starts with the box ticked and Anna's table alone.
    bool bTickedNext = false;
    // The box was ticked when the last chooser was accepted, and this chooser has to start from
    // that state without a click.
    std::vector<std::string> next;
    ASSERT_TRUE(ChooseMenuAnswered(*frame, {"File", "Open..."}, "Open File", [&](wxDialog& d) {
        // It opens in the folder last chosen.
        WaitListed(d, "fat.00D");
        next = ListedNames(d);
        if (auto* box = dynamic_cast<wxCheckBox*>(FindByLabel(d, "Mine only")))
            bTickedNext = box->GetValue();
        Snap("mine-only-next-open");
        Respond(d, -6);
    }));
    EXPECT_TRUE(bTickedNext);
    EXPECT_EQ(next, mine);
}

TEST_F(TaskChoosersWalk, TheSupervisorsResultsChooserViewsNothing)
{
    // Made while the first user is still logged in, so that the folder has a model for the
    // supervisor's chooser to select.
    const std::string model = Model("fat.41D", "1-4");
    LoginSupervisor();
    // The first three start true and the last one false, each the opposite of what is expected, so
    // an answer that never runs fails the test.
    bool bViewOn = true, bAnyInfoOn = true, bMineOnlyOn = true, bPictureShown = false;
    std::string sRefusal;
    {
        std::optional<ModalAnswer> again;
        ModalAnswer results("Results", [&](wxDialog& d) {
            PumpEvents(20);
            SelectInList(d, {model});
            PumpEvents(20);
            bViewOn = AcceptSensitive(d);
            // Reset just before the loop, which gathers the buttons with "or": one enabled button
            // is enough to make it true, and a button that is not found counts as off.
            bAnyInfoOn = false;
            for (const char* label : {"Print", "Warnings", "Variance", "Properties", "Export"})
                if (wxWindow* b = FindByLabel(d, label))
                    bAnyInfoOn = bAnyInfoOn || b->IsEnabled();
            if (wxWindow* mine = FindByLabel(d, "Mine only"))
                bMineOnlyOn = mine->IsEnabled();
            if (wxWindow* picture = wxWindow::FindWindowByName("variancePicture", &d))
                bPictureShown = picture->IsShownOnScreen();
            Snap("supervisor-results-view-greyed");
            // GTK's response without the button: the chooser refuses and comes back.
            Accept(d);
        });
        MessageBoxAnswer refusal([&](const std::string& sText) {
            sRefusal = sText;
            Snap("supervisor-results-refused");
            again.emplace("Results", [&](wxDialog& r) {
                PumpEvents(10);
                Respond(r, -6);
            });
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Results", "Regression..."}));
        // The second chooser proves that the refusal did not end the command; it is cancelled, so
        // the command closes without a file.
        PumpUntil([&] { return again && again->Done(); });
    }
    EXPECT_FALSE(bViewOn);
    EXPECT_FALSE(bAnyInfoOn);
    EXPECT_FALSE(bMineOnlyOn);
    EXPECT_TRUE(bPictureShown); // the picture shows, its button stays off
    EXPECT_EQ(sRefusal, "Supervisor is not allowed to view any files.");
    // Checked last: after the refusal and the cancel no result may have come up in a viewer.
    EXPECT_EQ(ActiveViewer(), nullptr);
}

} // namespace
} // namespace test
