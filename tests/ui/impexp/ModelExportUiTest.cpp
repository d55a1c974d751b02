// The model exports' dialogs on a PLS1 result, walked through the menu bar by label: the viewer's
// File > Export Model > ASCII-MOD..., V5 Model..., NSAS... and Tracker... each open their dialog,
// a refused field keeps it open, OK writes the file, which is read back; Results > Regression...
// with Export asks "Export Model" and its "&NSAS" choice opens the sheet. A PNG of each step goes
// to build/test-screens/.

#include "FormatWalk.h"

#include "../../setup/PredFixture.h"
#include "appcore/ProgramClasses.h"
#include "datatable/RawData.h"
#include "eventlog/PretreatEvents.h"
#include "impexp/ExportModChoice.h"
#include "impexp/ImpExpHandler.h"
#include "impexpdlg/ModelExportDlgs.h"
#include "matrix/Matrix.h"
#include "platform/UserHooks.h"
#include "support/ui/UserWalk.h"
#include "ui/impexp/ModelExportDlgsWx.h"
#include "ui/setup/PredSheetsWx.h"
#include "ui/shell/ShellServices.h"

#include <gtest/gtest.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace test {
namespace {

// Copies two bytes out in host byte order, so any offset works whatever its alignment. Nothing
// checks the range: the caller must know that off + 2 bytes are there, which is why the NSAS test
// asserts the file size first.
int16_t Word(const std::string& b, size_t off)
{
    int16_t w = 0;
    std::memcpy(&w, b.data() + off, 2);
    return w;
}

// Each test starts from a freshly saved three-component model, with the real export dialogs
// installed as the choosers. The choosers are set through the shell namespace rather than held
// here, so the destructor has to empty them again.
class ModelExportUiTest : public ShellFixture {
protected:
    ModelExportUiTest()
    {
        RegisterProgramClasses();
        CreateImpExpHandlers();
        shell::SetModelExportChoosers(ModelExportDialogs());
        // A PLS1 of four X variables named as wavelengths, so that every format takes it.
        std::unique_ptr<CRawData> table = pred_test::MakeModelTable();
        CMatrix* m = table->GetRawDataMatrix();
        // Gives the names 1100, 1102, 1104 and 1106; the Tracker check later looks for the first
        // of them in the written file.
        for (int j = 0; j < 4; ++j)
            m->GetColNames()[size_t(j)]->SetName(std::to_string(1100 + 2 * j));
        m->GetColNames()[4]->SetName("Fat");
        // The stem "wheat" comes back in the names the dialogs suggest and in the written files:
        // wheat.AMO, C00wheat.VTM, wheat.CA and wheat.INP.
        model = tmp.File("wheat.41D");
        pred_test::SModelSpec spec;
        // Sets the upper bound in the refusal "between 1 and 3", so the walks type 9 or 7 to be
        // refused and 2 to be accepted.
        spec.nNumPCs = 3;
        EXPECT_TRUE(pred_test::SaveModel(*table, model, spec));
    }
    ~ModelExportUiTest() override
    {
        // The windows go first, and their pending events are handled while the handlers and
        // choosers still exist.
        frame->CloseAllChildFrames();
        PumpEvents();
        shell::SetModelExportChoosers({});
        // The last test's chooser holds references to that test's locals, which are gone by now,
        // so it must not stay installed.
        shell::SetResultsChooser({});
        DestroyImpExpHandlers();
    }
    // Opens whatever path model holds at the time; a test shows another result by assigning model
    // first. The frame is raised and focused because the menus and keys that follow are driven
    // like a user's. A failed assertion returns from this helper only, not from the test.
    void OpenViewer()
    {
        ASSERT_NE(core->OpenViewerDocument(model), nullptr);
        PumpEvents(10);
        frame->Raise();
        frame->SetFocus();
        PumpEvents(5);
    }
    static void Shot(const std::string& s) { EXPECT_FALSE(SaveScreenshot("modexp-" + s).empty()); }
    // Gives null when the control is not a text control, and the callers dereference the result
    // directly, so pass only ids of text fields.
    static wxTextCtrl* Field(CModelExportDlgWx& d, int nId)
    {
        return dynamic_cast<wxTextCtrl*>(d.Window(nId));
    }
    // Empty before the first box, so it can be polled while waiting for one. It keeps returning an
    // old text until another box comes, so a repeat of the same message shows only in the number
    // of boxes.
    std::string LastBox() const { return hooks.boxes.empty() ? std::string() : hooks.boxes.back().text; }

    DialogWatchdog watchdog;
    std::string model;
};

// One viewer serves all four exports. Each block sets up its answer before choosing the menu
// entry, because the dialog is modal: the answer's callback does the typing and clicking while the
// menu choice is still in progress, and the file is read after it.
TEST_F(ModelExportUiTest, EachModelExportFromTheViewersMenuWritesItsFile)
{
    OpenViewer();
    // ASCII-MOD: a PC number out of range is refused as the field is left; OK writes the text model.
    const std::string amo = tmp.File("wheat.AMO");
    {
        // Set inside the callback and checked after the menu choice; without it, a dialog that
        // never opened would leave the checks inside it unrun and unnoticed.
        bool bSeen = false;
        ModalAnswer answer("Export ASCII-MOD", [&](wxDialog& dlg) {
            bSeen = true;
            // A cast to a reference throws if the dialog is of another class, so a wrong dialog
            // under the right title cannot pass.
            auto& d = dynamic_cast<CModelExportDlgWx&>(dlg);
            PumpEvents(5);
            // Here the suggestion is the full path, while the V5 and NSAS dialogs show just
            // "wheat" in this field.
            EXPECT_EQ(Field(d, IDC_MEXP_NAME)->GetValue().utf8_string(), amo);
            EXPECT_TRUE(d.Window(IDC_AMO_OLDFORM)->IsShown());
            Shot("1-asciimod");
            // Typed, then OK: the field's pending check refuses and keeps the dialog open.
            ASSERT_TRUE(TypeInto(*d.Window(IDC_MEXP_PCS), "9"));
            ClickLabel(d, "OK");
            EXPECT_TRUE(Becomes(
                "the box", [&] { return LastBox(); }, std::string("Please enter a PC no. between 1 and 3")));
            EXPECT_TRUE(WaitFor("the focus back in the PCs field",
                                [&] { return wxWindow::FindFocus() == d.Window(IDC_MEXP_PCS); }));
            // The accepted value is followed into the file, where it must appear as COMPONENTS=2.
            ASSERT_TRUE(TypeInto(*d.Window(IDC_MEXP_PCS), "2"));
            Shot("2-asciimod-pcs");
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Export Model", "ASCII-MOD..."}));
        EXPECT_TRUE(bSeen);
    }
    const std::string text = ReadAll(amo);
    EXPECT_NE(text.find("METHOD=PLS1"), std::string::npos) << text.substr(0, 200);
    EXPECT_NE(text.find("COMPONENTS=2"), std::string::npos);

    // V5 Model: the folder and the first five characters of the result's name.
    {
        ModalAnswer answer("Export V5 Model", [&](wxDialog& dlg) {
            auto& d = dynamic_cast<CModelExportDlgWx&>(dlg);
            PumpEvents(5);
            EXPECT_EQ(Field(d, IDC_MEXP_FOLDER)->GetValue().utf8_string(), tmp.File(""));
            EXPECT_EQ(Field(d, IDC_MEXP_NAME)->GetValue(), "wheat");
            Shot("3-v5model");
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Export Model", "V5 Model..."}));
    }
    // "wheat" has exactly five characters, so the whole stem stands between the C00 prefix and the
    // extension.
    EXPECT_TRUE(std::filesystem::is_regular_file(tmp.File("C00wheat.VTM")));

    // NSAS: the three pages; a segment size outside the spin's range keeps the sheet on Math.
    const std::string ca = tmp.File("wheat.CA");
    {
        ModalAnswer answer("NSAS Export", [&](wxDialog& dlg) {
            auto& d = dynamic_cast<CNsasSheetWx&>(dlg);
            PumpEvents(5);
            EXPECT_EQ(Field(d, IDC_MEXP_NAME)->GetValue(), "wheat");
            Shot("4-nsas-general");
            ASSERT_TRUE(ClickTab(*d.Notebook(), "Instrument Parameters"));
            PumpEvents(5);
            EXPECT_EQ(Field(d, IDC_NSAS_MODEL)->GetValue(), "6500");
            EXPECT_FALSE(d.Window(IDC_NSAS_TRANSPORT)->IsEnabled());
            Shot("5-nsas-instrument");
            ASSERT_TRUE(ClickTab(*d.Notebook(), "Math"));
            PumpEvents(5);
            // The table of ids counts from 0, so this is the third math row, still hidden while
            // the second has no treatment chosen.
            EXPECT_FALSE(d.Window(kNsasMathIds[2].nList)->IsShown());
            ASSERT_TRUE(ChooseListEntry(*d.Window(kNsasMathIds[1].nList), "1st derivative"));
            // The gap field appears in response to the choice in the list, so it is waited for
            // rather than checked at once.
            EXPECT_TRUE(WaitFor("the gap shown", [&] { return d.Window(kNsasMathIds[1].nGap)->IsShown(); }));
            // 70000 is above the limit of 100 and also more than 16 bits can hold; the refusal
            // must still name the range.
            ASSERT_TRUE(TypeInto(*d.Window(kNsasMathIds[1].nSegment), "70000"));
            ClickLabel(d, "OK");
            EXPECT_TRUE(Becomes(
                "the box", [&] { return LastBox(); },
                std::string("Please enter a segment size between 1 and 100")));
            // Pages count from 0: General, Instrument Parameters, Math. A refused OK must leave
            // the page with the bad field in front.
            EXPECT_EQ(d.Notebook()->GetSelection(), 2);
            Shot("6-nsas-math-refused");
            ASSERT_TRUE(TypeInto(*d.Window(kNsasMathIds[1].nSegment), "10"));
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Export Model", "NSAS..."}));
    }
    const std::string cal = ReadAll(ca);
    // Fatal, because Word does not check its offsets; the furthest read below ends at byte 396.
    ASSERT_GE(cal.size(), 512u);
    EXPECT_EQ(Word(cal, 0), 6500);
    // Only the size of the code is compared, so either sign passes.
    EXPECT_EQ(std::abs(Word(cal, 32)), 4); // math 2: 1st derivative
    // The segment size typed after the refusal, which shows that the 70000 did not reach the file.
    EXPECT_EQ(Word(cal, 34), 10);
    EXPECT_EQ(Word(cal, 36), 2);
    EXPECT_EQ(Word(cal, 394), 4); // X variables

    // Tracker: type CAL, the Y variable listed.
    {
        ModalAnswer answer("Export Tracker Model", [&](wxDialog& dlg) {
            auto& d = dynamic_cast<CModelExportDlgWx&>(dlg);
            PumpEvents(5);
            EXPECT_EQ(Field(d, IDC_TRK_TYPE)->GetValue(), "CAL");
            EXPECT_TRUE(d.Window(IDC_MEXP_YVAR)->IsShown());
            Shot("7-tracker");
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Export Model", "Tracker..."}));
    }
    // This overload of file_size throws when the file is missing, so a failed export shows up here
    // as an exception.
    EXPECT_GT(std::filesystem::file_size(tmp.File("wheat.INP")), 0u);
    EXPECT_NE(ReadAll(tmp.File("wheat.INP")).find("1100"), std::string::npos);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST_F(ModelExportUiTest, LeavingThePCsFieldWithTabChecksIt)
{
    // On a PCA (no Y variable) the Tracker dialog's PCs field is followed by a plain field, the
    // read-only type; the PLS1's sheet (NSAS takes no PCA) goes on to the Y variable.
    const std::string pls = model, pca = tmp.File("pca.11D");
    {
        std::unique_ptr<CRawData> table = pred_test::MakeModelTable();
        pred_test::SModelSpec spec;
        spec.nMethod = CM_PCA;
        spec.sYVars.clear();
        spec.nNumPCs = 3;
        ASSERT_TRUE(pred_test::SaveModel(*table, pca, spec));
    }
    // The cases hold references to pca and pls, not copies of the paths, so both strings must
    // outlive the loop.
    const struct {
        const std::string& sModel;
        const char* sItem;
        const char* sTitle;
        int nNext; ///< the control Tab goes on to from an accepted PC number (0: OK)
        const char* sFile;
    } cases[] = {
        {pca, "Tracker...", "Export Tracker Model", IDC_TRK_TYPE, "pca.INP"},
        {pca, "ASCII-MOD...", "Export ASCII-MOD", 0, "pca.AMO"},
        {pls, "NSAS...", "NSAS Export", IDC_MEXP_YVAR, "wheat.CA"},
    };
    // Two screenshots per case, so the three cases take the numbers 20 to 25.
    int nShot = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sTitle);
        model = c.sModel;
        OpenViewer();
        bool bSeen = false;
        ModalAnswer answer(c.sTitle, [&](wxDialog& dlg) {
            bSeen = true;
            auto& d = dynamic_cast<CModelExportDlgWx&>(dlg);
            // No window manager hands a new dialog the focus under Xvfb; a desktop's does.
            d.Raise();
            PumpEvents(5);
            wxWindow* pcs = d.Window(IDC_MEXP_PCS);
            ASSERT_TRUE(pcs && pcs->IsShownOnScreen());
            // Boxes are counted from here because all three cases raise the same message: in the
            // second and third, LastBox would already match before the field is left.
            const size_t nBoxes = hooks.boxes.size();
            ASSERT_TRUE(TypeInto(*pcs, "7"));
            // A simulated key press goes to the focused window, so the field is left the way a
            // user leaves it, through Tab navigation and the loss of focus.
            wxUIActionSimulator().Char(WXK_TAB);
            EXPECT_TRUE(
                WaitFor("the check as the field was left", [&] { return hooks.boxes.size() > nBoxes; }));
            // Exactly one: the box and the focus going back to the field must not set off the
            // check a second time.
            EXPECT_EQ(hooks.boxes.size(), nBoxes + 1);
            EXPECT_EQ(LastBox(), "Please enter a PC no. between 1 and 3");
            EXPECT_TRUE(
                WaitFor("the focus back in the PCs field", [&] { return wxWindow::FindFocus() == pcs; }));
            Shot(std::to_string(nShot++) + "-tab-refused");
            ASSERT_TRUE(TypeInto(*pcs, "2"));
            wxUIActionSimulator().Char(WXK_TAB);
            // A zero in nNext stands for the OK button, which is found by its standard id.
            wxWindow* next = c.nNext ? d.Window(c.nNext) : d.FindWindow(wxID_OK);
            EXPECT_TRUE(
                WaitFor("the focus on the next control", [&] { return wxWindow::FindFocus() == next; }));
            // Still one more than at the start, so leaving the field with 2 raised no box.
            EXPECT_EQ(hooks.boxes.size(), nBoxes + 1);
            Shot(std::to_string(nShot++) + "-tab-accepted");
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Export Model", c.sItem}));
        EXPECT_TRUE(bSeen);
        EXPECT_TRUE(std::filesystem::is_regular_file(tmp.File(c.sFile)));
        // The viewer is closed before the next case, so that the menu then acts on the next
        // model's viewer and not on this one.
        frame->CloseAllChildFrames();
        PumpEvents();
    }
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST_F(ModelExportUiTest, SelectAndLogShowTheModelsTransformations)
{
    // The model of a table that went through SNV, none of its steps chosen for export.
    InstallPredictionSheetsWx();
    {
        std::unique_ptr<CRawData> table = pred_test::MakeModelTable();
        CMatrix* m = table->GetRawDataMatrix();
        for (int j = 0; j < 4; ++j)
            m->GetColNames()[size_t(j)]->SetName(std::to_string(1100 + 2 * j));
        // The step is added before the model is saved, since the dialogs opened below show the log
        // of the saved model.
        table->GetEventLog().AddEvent(std::make_unique<CDataTransSNVEvent>(
            CUser("Anna Berg", "AB", "", 0), 1709820300, CSet("1-4"), CSet("1-10")));
        model = tmp.File("snv.41D");
        pred_test::SModelSpec spec;
        spec.nNumPCs = 3;
        ASSERT_TRUE(pred_test::SaveModel(*table, model, spec));
    }
    OpenViewer();
    const std::string amo = tmp.File("snv.AMO");
    {
        bool bListed = false;
        ModalAnswer answer("Export ASCII-MOD", [&](wxDialog& dlg) {
            auto& d = dynamic_cast<CModelExportDlgWx&>(dlg);
            PumpEvents(5);
            // The SNV step is counted but not chosen beforehand; the export takes it only after
            // the selection below.
            EXPECT_EQ(d.Window(IDC_AMO_SELCOUNT)->GetLabel(), "0 out of 1 selected");
            EXPECT_TRUE(d.Window(IDC_AMO_SELECT)->IsEnabled());
            ASSERT_TRUE(TypeInto(*d.Window(IDC_MEXP_PCS), "2"));
            // Select...: the log's one step, chosen with Select All.
            ModalAnswer select("Select Transformations", [&](wxDialog& t) {
                PumpEvents(5);
                // The list is looked up by its window name, which here is a number written as
                // text.
                auto* list = dynamic_cast<wxListBox*>(t.FindWindow("52064"));
                ASSERT_NE(list, nullptr);
                bListed = list->GetCount() == 1;
                wxArrayInt chosen;
                wxWindow* all = FindByLabel(t, "Select All");
                ASSERT_NE(all, nullptr);
                // The click is judged by its effect: GetSelections fills chosen and returns how
                // many entries are selected, here one.
                ASSERT_TRUE(
                    ClickUntil(*all, "the step chosen", [&] { return list->GetSelections(chosen) == 1; }));
                Shot("11-asciimod-select");
                // Queued before the click because the question comes up while OK is being handled.
                hooks.AnswerNextBox(plat::IDYES);
                ClickLabel(t, "OK");
            });
            ASSERT_TRUE(ClickLabel(d, "Select..."));
            // The label going from "0 out of 1" to "1 out of 1" shows that the inner dialog handed
            // its choice back to the export dialog.
            EXPECT_TRUE(Becomes(
                "the count", [&] { return d.Window(IDC_AMO_SELCOUNT)->GetLabel().utf8_string(); },
                std::string("1 out of 1 selected")));
            Shot("12-asciimod-selected");
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Export Model", "ASCII-MOD..."}));
        EXPECT_TRUE(bListed) << "the SNV step is listed";
    }
    const std::string text = ReadAll(amo);
    // The chosen step has to reach the file too, not just the label; on failure the start of the
    // file is printed.
    EXPECT_NE(text.find("NUMTRANS=1"), std::string::npos) << text.substr(0, 600);
    EXPECT_NE(text.find("COMPONENTS=2"), std::string::npos);

    // NSAS: the Math page's Log... shows the log with nothing to choose.
    {
        bool bLog = false;
        ModalAnswer answer("NSAS Export", [&](wxDialog& dlg) {
            auto& d = dynamic_cast<CNsasSheetWx&>(dlg);
            PumpEvents(5);
            ASSERT_TRUE(ClickTab(*d.Notebook(), "Math"));
            PumpEvents(5);
            ModalAnswer log("Log", [&](wxDialog& t) {
                bLog = true;
                PumpEvents(5);
                auto* list = dynamic_cast<wxListBox*>(t.FindWindow("52064"));
                ASSERT_NE(list, nullptr);
                EXPECT_EQ(list->GetCount(), 1u);
                wxWindow* all = t.FindWindow("52014");
                // The control must exist and be hidden: a missing one fails here, so the check on
                // IsShown cannot pass for lack of a window.
                ASSERT_NE(all, nullptr);
                EXPECT_FALSE(all->IsShown());
                Shot("13-nsas-log");
                ClickLabel(t, "OK");
            });
            ASSERT_TRUE(ClickLabel(d, "Log..."));
            // The log must be closed before the sheet is cancelled, or the click on Cancel would
            // come while the inner dialog is still open.
            EXPECT_TRUE(WaitFor("the log shown and closed", [&] { return log.Done(); }));
            ClickLabel(d, "Cancel");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Export Model", "NSAS..."}));
        EXPECT_TRUE(bLog);
    }
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST_F(ModelExportUiTest, ResultsExportAsksTheFormatThenTheNsasSheet)
{
    int nAsked = 0;
    // Stands in for the results dialog: the first call picks the model and asks for the export. A
    // second call cancels, so a command that asked again would end instead of exporting once more,
    // and the count checked at the end would show it.
    shell::SetResultsChooser([&](wxWindow*, int, std::vector<std::string>& files) {
        if (++nAsked > 1)
            return shell::kResultsCancel;
        files = {model};
        return shell::kResultsExport;
    });
    bool bSheet = false;
    // Both answers are in place before the menu entry is chosen, since the one command opens the
    // format question and then the NSAS sheet.
    ModalAnswer format("Export Model", [&](wxDialog& d) {
        PumpEvents(5);
        Shot("8-export-model");
        auto* b = dynamic_cast<wxRadioButton*>(FindByLabel(d, "NSAS"));
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(ClickUntil(*b, "NSAS chosen", [&] { return b->GetValue(); }));
        ClickLabel(d, "OK");
    });
    // The sheet's pages are laid out at their size before it shows: no box of the Math page is
    // placed inside a smaller one.
    int nWarnings = -1;
    ModalAnswer sheet("NSAS Export", [&](wxDialog& s) {
        bSheet = true;
        PumpEvents(5);
        Shot("9-results-nsas");
        ASSERT_TRUE(ClickTab(*FindNotebook(s), "Math"));
        PumpEvents(5);
        Shot("9-results-nsas-math");
        ClickLabel(s, "OK");
    });
    // Only the difference counts, so warnings from the start-up or from earlier tests do not fail
    // this one. Events are pumped before the second reading to let late ones in.
    const int nBefore = GtkWarningCount();
    ASSERT_TRUE(ChooseMenu(*frame, {"Results", "Regression..."}));
    PumpEvents(10);
    nWarnings = GtkWarningCount() - nBefore;
    EXPECT_TRUE(bSheet);
    EXPECT_EQ(nWarnings, 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(tmp.File("wheat.CA")));
    EXPECT_EQ(nAsked, 1);
}

} // namespace
} // namespace test
