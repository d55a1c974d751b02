// The choosers of the editor's and the design wizard's own commands, walked in the main window by
// menu labels: MSC/EMSC's Find... lists the scatter-correction models and refuses one of other
// variables; the wizard's Browse... opens File > Open's chooser on "Designed Data"; the Open
// chooser's Lab Report prints a design's report; a PNG per step.

#include "FileChooserWalk.h"

#include "../design/WizardWalk.h"

#include "calc/ScatterCalc.h"
#include "datatable/RawData.h"
#include "design/DesignDlgs.h"
#include "editdlgs/MSCDlg.h"
#include "editing/StdEditorDoc.h"
#include "engine/EngineHost.h"
#include "matrix/Matrix.h"
#include "sets/Set.h"
#include "store/FIB.h"
#include "support/Fifo.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "tests/design/RecordFixture.h"
#include "ui/editdlgs/EditDlgWx.h"
#include "ui/shell/MainFrame.h"

#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <dlfcn.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace test {
namespace {

constexpr int32_t kSams = 6, kVars = 8;

class CallerChoosersWalk : public FileChooserWalk {
protected:
    CallerChoosersWalk()
    {
        folder = tmp.File("spectra");
        std::filesystem::create_directory(folder);
        RegisterScatterResultClasses();
        RegisterScatterCalcStrings();
    }
    /// Offsets and slopes over one shape: a table of kSams spectra.
    std::string SpectraTable()
    {
        const float r[kVars] = {1, 2, 4, 3, 5, 7, 6, 8};
        const std::string p = folder + "/spectra.00D";
        CStdEditorDoc doc;
        doc.CreateGridData(kVars, kSams, false);
        CMatrix* m = doc.GetRawData()->GetRawDataMatrix();
        for (int32_t i = 1; i <= kSams; ++i)
            for (int32_t j = 1; j <= kVars; ++j)
                m->SetValue(0.5f * float(i) + float(i) * r[j - 1], j, i, m->GetStartPln());
        EXPECT_TRUE(doc.OnSaveDocument(p));
        doc.PrepareClose();
        return p;
    }
    /// A full MSC model of the first nVars variables of the open table, saved.
    std::string MSCModel(const std::string& sName, int32_t nVars)
    {
        CResMSCCalc c;
        c.SetModelType(MSC_FULL_MODEL);
        c.Initialize();
        c.InitAnalysis(ActiveTable()->GetRawData(), CSet("1-" + std::to_string(kSams)),
                       CSet("1-" + std::to_string(nVars)), CSet(), CSet(), CSet(), CSet(), CSet());
        bool ok = false;
        {
            CEngineRun run(&c);
            ok = c.RunAnalysis();
        }
        c.ExitAnalysis(ok);
        EXPECT_TRUE(ok) << sName;
        const std::string p = folder + "/" + sName;
        c.SaveToFile(p);
        return p;
    }
    std::string folder;
};

TEST_F(CallerChoosersWalk, MSCFindListsTheModelsOfTheVariableSet)
{
    ASSERT_NE(frame->OpenFile(SpectraTable()), nullptr);
    PumpUntil([&] { return ActiveTable() != nullptr; });
    ASSERT_NE(ActiveTable(), nullptr);
    const std::string fits = MSCModel("fits.50D", kVars);
    const std::string narrow = MSCModel("narrow.50D", 5);

    // Modify > Transform > MSC/EMSC..., "Use existing", Find...: the models' chooser; the model of
    // five variables is refused and the chooser comes back; the model of eight is taken.
    std::vector<std::string> types;
    std::string sRefusal, sTaken, sTypeAgain;
    {
        ModalAnswer msc("Multiplicative Scatter Correction", [&](wxDialog& d) {
            PumpEvents(5);
            ClickLabel(d, "Use existing MSC or EMSC model:");
            PumpEvents(5);
            std::optional<ModalAnswer> again;
            ModalAnswer find("Get Model", [&](wxDialog& c) {
                PumpEvents(20);
                types = ListedTypes(c);
                Snap("msc-find-chooser");
                TypeFilePath(narrow);
            });
            MessageBoxAnswer refusal([&](const std::string& sText) {
                sRefusal = sText;
                Snap("msc-find-refused");
                again.emplace("Get Model", [&](wxDialog& c) {
                    PumpEvents(20);
                    sTypeAgain = ShownType(c);
                    TypeFilePath(fits);
                });
            });
            ClickLabel(d, "Find...");
            PumpUntil([&] { return again && again->Done(); });
            PumpEvents(10);
            if (auto* t = dynamic_cast<wxTextCtrl*>(dynamic_cast<CEditDlgWx&>(d).Window(IDC_MSC_MODEL_FILE)))
                sTaken = t->GetValue().utf8_string();
            Snap("msc-model-taken");
            ClickLabel(d, "Cancel");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Modify", "Transform", "MSC/EMSC..."}));
        PumpUntil([&] { return msc.Done(); });
    }
    EXPECT_EQ(types, (std::vector<std::string>{"MSC", "EMSC"}));
    EXPECT_EQ(sRefusal, "narrow.50D\nThe above file is not an accepted model.");
    EXPECT_FALSE(sTypeAgain.empty());
    EXPECT_EQ(sTaken, fits);
}

TEST_F(CallerChoosersWalk, DesignBrowseOpensTheChooserOnDesignedData)
{
    CDesignDlgs r;
    rec_test::FillTwoLevel(r, IDCD_FRACTFACT, 4);
    r.m_nNumCubeSamples = 8;
    ASSERT_TRUE(r.CreateNewDesign(true));
    const std::string design = folder + "/screening.01D";
    r.TakeNewDesign()->SaveToFile(design);

    // File > New Design..., "Modify Existing Design", Browse...: the chooser titled for the page on
    // "Designed Data"; the design chosen fills the page.
    std::string sType, sField, sKind;
    {
        ModalAnswer mode("Design Wizard - Select Method to Use", [&](wxDialog& w) {
            ASSERT_TRUE(ChooseOption(w, "Modify Existing Design"));
            PumpEvents();
            Click(*w.FindWindow(wxID_FORWARD));
        });
        ModalAnswer existing("Design Wizard - Select Existing Design", [&](wxDialog& w) {
            PumpEvents();
            ModalAnswer browse("Select Design to Modify", [&](wxDialog& c) {
                PumpEvents(20);
                sType = ShownType(c);
                Snap("design-browse-chooser");
                TypeFilePath(design);
            });
            ClickLabel(Page(w), "Browse...");
            PumpUntil([&] { return browse.Done(); });
            PumpUntil([&] {
                auto* t = dynamic_cast<wxStaticText*>(Page(w).FindWindow(1186));
                return t && !t->GetLabel().empty();
            });
            if (auto* t = dynamic_cast<wxTextCtrl*>(Page(w).FindWindow(1176)))
                sField = t->GetValue().utf8_string();
            if (auto* t = dynamic_cast<wxStaticText*>(Page(w).FindWindow(1186)))
                sKind = t->GetLabel().utf8_string();
            Snap("design-browsed");
            MessageBoxAnswer discard([](const std::string&) {}, -8); // "Discard all changes?" Yes
            Click(*w.FindWindow(wxID_CANCEL));
            PumpUntil([&] { return discard.Done(); });
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "New Design..."}));
        PumpUntil([&] { return existing.Done(); });
    }
    EXPECT_EQ(sType, "Designed Data");
    EXPECT_EQ(sField, design);
    EXPECT_EQ(sKind, "Fractional Factorial Design");
}

TEST_F(CallerChoosersWalk, OpensPanelPrintsTheLabReportOfADesign)
{
    CDesignDlgs r;
    rec_test::FillTwoLevel(r, IDCD_FRACTFACT, 4);
    r.m_nNumCubeSamples = 8;
    ASSERT_TRUE(r.CreateNewDesign(true));
    const std::string design = folder + "/screening.01D";
    r.TakeNewDesign()->SaveToFile(design);

    // File > Open..., the design focused: Lab Report opens "Print Lab Report" over the file.
    bool bLabOn = false, bReport = false;
    std::string sType;
    {
        ModalAnswer open("Open File", [&](wxDialog& d) {
            PumpEvents(20);
            // The folder, and the type "Designed Data" chosen in the type box.
            if (auto* fd = dynamic_cast<wxFileDialog*>(&d)) {
                fd->SetDirectory(wxString::FromUTF8(folder));
                fd->SetFilterIndex(4);
            }
            PumpEvents(20);
            sType = ShownType(d);
            using SelectFn = int (*)(void*, const char*);
            auto select = reinterpret_cast<SelectFn>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_select_filename"));
            ASSERT_NE(select, nullptr);
            for (int nRound = 0; nRound < 2; ++nRound) {
                select(d.GetHandle(), design.c_str());
                PumpEvents(20);
            }
            wxWindow* lab = FindByLabel(d, "Lab Report");
            ASSERT_NE(lab, nullptr);
            bLabOn = lab->IsEnabled();
            Snap("open-design-focused");
            {
                ModalAnswer report("Print Lab Report", [&](wxDialog& l) {
                    PumpEvents(20);
                    bReport = true;
                    Snap("open-lab-report");
                    ClickLabel(l, "Cancel");
                });
                Click(*lab);
                PumpUntil([&] { return report.Done(); });
            }
            using ResponseFn = void (*)(void*, int);
            auto respond = reinterpret_cast<ResponseFn>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
            ASSERT_NE(respond, nullptr);
            respond(d.GetHandle(), -6); // Cancel
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Open..."}));
        PumpUntil([&] { return open.Done(); });
    }
    EXPECT_EQ(sType, "Designed Data");
    EXPECT_TRUE(bLabOn);
    EXPECT_TRUE(bReport);
    EXPECT_EQ(ActiveTable(), nullptr);
}

// Notes at a named pipe (a lab member's shared folder, or /tmp) froze the program at the first
// click of the design in File > Open with the notes shown: the panel, Print and Lab Report read
// them as a plain file, which waits for a writer for ever. None of them reads a pipe now.
TEST_F(CallerChoosersWalk, NotesAtANamedPipeHoldNeitherThePanelNorPrintNorTheLabReport)
{
    CDesignDlgs r;
    rec_test::FillTwoLevel(r, IDCD_FRACTFACT, 4);
    r.m_nNumCubeSamples = 8;
    ASSERT_TRUE(r.CreateNewDesign(true));
    const std::string design = folder + "/ben.01D";
    r.TakeNewDesign()->SaveToFile(design);
    std::filesystem::remove(CFIB::GetNotesFileName(design)); // in place of the notes the save wrote
    // A reader that waits on the pipe is let go at the walks' limit: the walk then fails.
    WatchedFifo fifo(CFIB::GetNotesFileName(design), kWaitLimit);
    ASSERT_TRUE(fifo.Made());

    std::string sNotes;
    bool bEditable = true, bPrinted = false, bReport = false;
    {
        ModalAnswer open("Open File", [&](wxDialog& d) {
            PumpEvents(20);
            if (auto* fd = dynamic_cast<wxFileDialog*>(&d)) {
                fd->SetDirectory(wxString::FromUTF8(folder));
                fd->SetFilterIndex(4); // Designed Data
            }
            PumpEvents(20);
            ASSERT_TRUE(ClickLabel(d, "Notes"));
            PumpEvents(5);
            // The design clicked in the list.
            using SelectFn = int (*)(void*, const char*);
            auto select = reinterpret_cast<SelectFn>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_select_filename"));
            ASSERT_NE(select, nullptr);
            for (int nRound = 0; nRound < 2; ++nRound) {
                select(d.GetHandle(), design.c_str());
                PumpEvents(20);
            }
            // The panel's text beside its mode buttons.
            wxTextCtrl* text = nullptr;
            for (wxWindow* w = FindByLabel(d, "Notes"); w && !text; w = w->GetParent())
                for (wxWindow* c : w->GetChildren())
                    if (auto* t = dynamic_cast<wxTextCtrl*>(c); t && t->IsMultiLine())
                        text = t;
            ASSERT_NE(text, nullptr);
            sNotes = text->GetValue().utf8_string();
            bEditable = text->IsEditable();
            Snap("pipe-notes-panel");
            wxWindow* print = FindByLabel(d, "Print");
            wxWindow* lab = FindByLabel(d, "Lab Report");
            ASSERT_TRUE(print && lab);
            {
                ModalAnswer info("Print Information", [&](wxDialog& p) {
                    PumpEvents(10);
                    bPrinted = true;
                    Snap("pipe-notes-print-information");
                    ClickLabel(p, "Cancel");
                });
                Click(*print);
                PumpUntil([&] { return info.Done(); });
            }
            {
                ModalAnswer report("Print Lab Report", [&](wxDialog& l) {
                    PumpEvents(20);
                    bReport = true;
                    Snap("pipe-notes-lab-report");
                    ClickLabel(l, "Cancel");
                });
                Click(*lab);
                PumpUntil([&] { return report.Done(); });
            }
            using ResponseFn = void (*)(void*, int);
            auto respond = reinterpret_cast<ResponseFn>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
            ASSERT_NE(respond, nullptr);
            respond(d.GetHandle(), -6); // Cancel
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Open..."}));
        PumpUntil([&] { return open.Done(); });
    }
    EXPECT_EQ(fifo.Waited(), 0) << "a reader waited on the pipe until the walk's limit";
    EXPECT_EQ(sNotes, "The notes file is not a regular file (a named pipe or a device), which is not read.");
    EXPECT_FALSE(bEditable); // nothing is written over the pipe either
    EXPECT_TRUE(bPrinted);
    EXPECT_TRUE(bReport);
    struct stat st {};
    ASSERT_EQ(::stat(CFIB::GetNotesFileName(design).c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(ActiveTable(), nullptr);
}

} // namespace
} // namespace test
