// An unsaved result closed as a person closes it, at the toolkit's own box: Ctrl+F4 on its tab and
// File > Exit ask "Do you want to save the Statistics result in RESULT1?" with Yes the default, so
// that Return brings Save As, and the result stays open when Save As is cancelled. The end of the
// session (SIGTERM, which the program takes as a close that cannot be refused) asks nothing and
// keeps the result in a file of its own beside where Save As would have put it. A read-only
// table's question about the log it cannot keep comes once per close.

#include "MainRoad.h"

#include "editing/StdEditorDoc.h"
#include "grid/GridData.h"
#include "results/ResData.h"
#include "support/TempDir.h"
#include "support/ui/MessageBoxWalk.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/Shell.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/PreViewerDoc.h"

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

namespace test {

TEST_F(MainRoad, ReturnAtTheClosingQuestionKeepsAnUnsavedResult)
{
    // Save As proposes the working folder for a result never saved: the test's own.
    const std::filesystem::path oldFolder = std::filesystem::current_path();
    std::filesystem::create_directory(tmp.File("work"));
    std::filesystem::current_path(tmp.File("work"));
    struct SBack {
        std::filesystem::path p;
        ~SBack() { std::filesystem::current_path(p); }
    } back{oldFolder};

    const std::string table = tmp.File("weights.00D");
    ASSERT_NO_FATAL_FAILURE(SaveSmallTable(table));
    const std::string tableBytes = ReadFileBytes(table);
    ASSERT_TRUE(OpenInFront(table));
    ASSERT_NE(ActiveTable(), nullptr);
    {
        ModalAnswer sheet("Statistics", [&](wxDialog& d) { ClickLabel(d, "OK"); });
        ModalAnswer progress(
            "Statistics Progress", [&](wxDialog& d) { ClickLabel(d, "View"); }, &RunFinished);
        ASSERT_TRUE(ChooseMenu(*frame, {"Task", "Statistics..."}));
        PumpUntil([&] { return progress.Done() && ActiveViewer() != nullptr; });
    }
    CViewerWxView* viewer = ActiveViewer();
    ASSERT_NE(viewer, nullptr);
    CPreViewerDoc& doc = viewer->GetModel()->GetViewer();
    ASSERT_TRUE(doc.GetResult()->GetFileName().empty());
    ASSERT_TRUE(doc.GetModifiedState(1));
    const std::string sTitle = doc.GetTitle();
    Shot("closing-result-made");

    const struct {
        const char* sName;
        std::function<void()> close;
    } roads[] = {
        {"ctrl-f4", [] { wxUIActionSimulator().Char(WXK_F4, wxMOD_CONTROL); }},
        {"file-exit",
         [&] {
             ChooseMenu(*frame, {"File", "Exit"});
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.sName);
        std::string sText;
        std::vector<SBoxButton> buttons;
        bool bSaveAsShown = false;
        {
            ModalAnswer saveAs("Save As", [&](wxDialog& d) {
                bSaveAsShown = true;
                Shot(std::string("closing-") + road.sName + "-save-as");
                EndDialog(d, false);
            });
            MessageBoxWalk box([&](wxMessageDialog& b) {
                sText = b.GetMessage().utf8_string();
                buttons = BoxButtons(b);
                Shot(std::string("closing-") + road.sName + "-question");
                wxUIActionSimulator().Char(WXK_RETURN);
            });
            frame->Raise();
            PumpEvents();
            road.close();
            EXPECT_TRUE(WaitFor("the question answered and Save As cancelled",
                                [&] { return box.Closed() && saveAs.Done(); }));
        }
        PumpEvents(10);
        EXPECT_EQ(sText, "Do you want to save the Statistics result in " + sTitle + "?");
        // The toolkit's order; Yes is the default.
        std::string sShown, sDefault;
        for (const SBoxButton& b : buttons) {
            sShown += (sShown.empty() ? "" : " ") + b.sLabel;
            if (b.bDefault)
                sDefault += b.sLabel;
        }
        EXPECT_EQ(sShown, "No Cancel Yes");
        EXPECT_EQ(sDefault, "Yes") << "Return keeps the result";
        EXPECT_TRUE(bSaveAsShown);
        // The program and the result are still there, unsaved.
        EXPECT_EQ(shell->GetMainFrame(), frame);
        EXPECT_EQ(ActiveViewer(), viewer);
        EXPECT_TRUE(doc.GetModifiedState(1));
        Shot(std::string("closing-") + road.sName + "-kept");
    }

    // The end of the session: no box, no file dialog (the modal watch fails a test on either), and
    // the result in a file of its own in the folder Save As proposes.
    const wxWeakRef<wxWindow> main(frame);
    ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
    EXPECT_TRUE(WaitFor("the main window gone", [&] { return !main; }));
    const std::string kept = tmp.File("work/" + sTitle + ".10D");
    EXPECT_TRUE(std::filesystem::is_regular_file(kept)) << kept;
    for (const char* companion : {".10L", ".10P", ".10T"})
        EXPECT_TRUE(std::filesystem::is_regular_file(tmp.File("work/" + sTitle + companion))) << companion;
    EXPECT_FALSE(SaveScreenshot("mainroad-closing-session-ended").empty());
    // Nothing was written over the table's file.
    EXPECT_EQ(ReadFileBytes(table), tableBytes);
}

// A table opened read-only with the log of an analysis run on it: each close asks once whether to
// close it anyway (the log cannot be saved with it), never again while its window goes. No keeps
// the table open on File > Exit, Window > Close Current and Window > Close All; Yes closes its tab.
TEST_F(MainRoad, TheCloseQuestionOfAReadOnlyTableComesOncePerClose)
{
    std::filesystem::create_directory(tmp.File("lab"));
    const std::string table = tmp.File("lab/lead.00D");
    ASSERT_NO_FATAL_FAILURE(SaveSmallTable(table));
    ASSERT_EQ(::chmod(table.c_str(), 0444), 0);
    struct SWritable {
        std::string path;
        ~SWritable() { ::chmod(path.c_str(), 0644); }
    } writable{table};
    const std::string sQuestion = "'lead' was opened read-only: the log entries of the analyses run on it "
                                  "cannot be saved and will be lost.\n\nDo you want to close it anyway?";
    const wxWeakRef<wxWindow> main(frame);
    // Opens the table read-only and runs Statistics on it; the result goes unsaved.
    const auto openWithLog = [&](const std::string& sShot) {
        {
            MessageBoxWalk open([&](wxMessageDialog& b) {
                Shot(sShot + "-open-question");
                RespondToBox(b, -8);
            });
            ASSERT_TRUE(OpenInFront(table));
            EXPECT_TRUE(WaitFor("the open question answered", [&] { return open.Closed(); }));
        }
        CStdEditorDoc* doc = ActiveTable();
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(doc->IsReadOnly());
        {
            ModalAnswer sheet("Statistics", [&](wxDialog& d) { ClickLabel(d, "OK"); });
            ModalAnswer progress(
                "Statistics Progress", [&](wxDialog& d) { ClickLabel(d, "View"); }, &RunFinished);
            ASSERT_TRUE(ChooseMenu(*frame, {"Task", "Statistics..."}));
            PumpUntil([&] { return progress.Done() && ActiveViewer() != nullptr; });
        }
        {
            MessageBoxWalk save([&](wxMessageDialog& b) { RespondToBox(b, -9); });
            ASSERT_TRUE(ChooseMenu(*frame, {"Window", "Close Current"}));
            EXPECT_TRUE(WaitFor("the result closed", [&] { return save.Closed() && ActiveTable() == doc; }));
        }
        PumpEvents(10);
        ASSERT_TRUE(doc->GetGridData()->IsModified(MODIFY_LOG));
    };
    const std::vector<std::string> exit = {"File", "Exit"}, current = {"Window", "Close Current"},
                                   all = {"Window", "Close All"};
    const struct {
        const char* sName;
        std::vector<std::vector<std::string>> refused; ///< answered No
        std::vector<std::string> closed;               ///< answered Yes
    } walks[] = {
        {"close-current", {exit, current}, current},
        {"close-all", {all}, all},
    };
    for (const auto& walk : walks) {
        SCOPED_TRACE(walk.sName);
        ASSERT_NO_FATAL_FAILURE(openWithLog(std::string("read-only-") + walk.sName));
        CStdEditorDoc* doc = ActiveTable();
        std::vector<std::pair<std::vector<std::string>, int>> closes;
        for (const auto& path : walk.refused)
            closes.emplace_back(path, -9);
        closes.emplace_back(walk.closed, -8);
        for (const auto& [path, nResponse] : closes) {
            SCOPED_TRACE(path.front() + " > " + path.back() + (nResponse == -8 ? ", Yes" : ", No"));
            std::vector<std::string> texts;
            {
                MessageBoxWalk box([&](wxMessageDialog& b) {
                    texts.push_back(b.GetMessage().utf8_string());
                    Shot(std::string("read-only-") + walk.sName + "-question");
                    RespondToBox(b, nResponse);
                });
                ChooseMenu(*frame, path);
                EXPECT_TRUE(WaitFor("the question answered", [&] { return box.Closed(); }));
            }
            // A second question would be up unanswered here (the modal watch fails the test on one).
            PumpEvents(30);
            EXPECT_EQ(ModalDialog(), nullptr);
            EXPECT_EQ(texts, std::vector<std::string>{sQuestion});
            ASSERT_TRUE(main);
            EXPECT_EQ(ActiveTable(), nResponse == -8 ? nullptr : doc);
        }
    }
    Shot("read-only-closed");
}
} // namespace test

namespace test {

// File > Exit with two tables of one name, grain.csv imported twice (neither saved), ended by Return
// at every box: each table's question ("Do you want to save changes in grain?", Yes the default),
// then its Save As, which proposes the title for the first and, with the first just saved there, a
// name no file of the folder bears for the second. No "Replace?" comes (its No, the default, would
// bring Save As back round after round), both tables are saved and the program ends.
TEST_F(MainRoad, FileExitWithTwoTablesOfOneNameEndsByReturnAtEveryBox)
{
    const std::filesystem::path oldFolder = std::filesystem::current_path();
    std::filesystem::create_directory(tmp.File("work"));
    std::filesystem::current_path(tmp.File("work"));
    struct SBack {
        std::filesystem::path p;
        ~SBack() { std::filesystem::current_path(p); }
    } back{oldFolder};

    const std::string csvPath = std::string(VELTRANE_TEST_DATA_DIR) + "/grain.csv";
    for (int i = 0; i < 2; ++i) {
        ModalAnswer file("Import", [&](wxDialog&) { TypeFilePath(csvPath); });
        ModalAnswer options("Import ASCII", [&](wxDialog& d) { ClickLabel(d, "OK"); });
        // With a table in front the import asks where to: "New data table", its first choice.
        std::unique_ptr<ModalAnswer> target;
        if (i == 1)
            target = std::make_unique<ModalAnswer>("Import Target", [&](wxDialog& d) {
                EXPECT_TRUE(dynamic_cast<wxRadioButton*>(FindByLabel(d, "New data table")) &&
                            dynamic_cast<wxRadioButton*>(FindByLabel(d, "New data table"))->GetValue());
                ClickLabel(d, "OK");
            });
        const size_t nBefore = frame->GetChildrenByActivation().size();
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "ASCII..."}));
        ASSERT_TRUE(WaitFor("the import's tab", [&] {
            return frame->GetChildrenByActivation().size() > nBefore && ActiveTable() != nullptr;
        }));
    }
    std::vector<std::string> titles;
    for (wxMDIChildFrame* f : frame->GetChildrenByActivation())
        if (auto* t = dynamic_cast<CStdEditorDoc*>(CMainFrame::CoreDocOf(f)))
            titles.push_back(t->GetTitle());
    ASSERT_EQ(titles, (std::vector<std::string>{"grain", "grain"}));
    Shot("exit-two-tables-of-one-name");

    // Return at every box until the program has ended: each table's question, then its Save As;
    // each answer is made ready while the box before it is up.
    std::vector<std::string> questions, proposals;
    std::unique_ptr<MessageBoxWalk> firstQuestion, secondQuestion;
    std::unique_ptr<ModalAnswer> firstSaveAs, secondSaveAs;
    std::function<void(wxDialog&)> saveAs;
    const std::function<void(wxMessageDialog&)> question = [&](wxMessageDialog& b) {
        questions.push_back(b.GetMessage().utf8_string());
        if (questions.size() == 2)
            secondSaveAs = std::make_unique<ModalAnswer>("Save As", saveAs);
        std::string sDefault;
        for (const SBoxButton& button : BoxButtons(b))
            if (button.bDefault)
                sDefault += button.sLabel;
        EXPECT_EQ(sDefault, "Yes");
        Shot("exit-two-tables-question-" + std::to_string(questions.size()));
        wxUIActionSimulator().Char(WXK_RETURN);
    };
    saveAs = [&](wxDialog& d) {
        auto* fd = dynamic_cast<wxFileDialog*>(&d);
        proposals.push_back(fd ? fd->GetFilename().utf8_string() : std::string("(no file dialog)"));
        PumpEvents(10);
        Shot("exit-two-tables-save-as-" + std::to_string(proposals.size()));
        if (proposals.size() == 1)
            secondQuestion = std::make_unique<MessageBoxWalk>(question);
        wxUIActionSimulator().Char(WXK_RETURN);
    };
    firstQuestion = std::make_unique<MessageBoxWalk>(question);
    firstSaveAs = std::make_unique<ModalAnswer>("Save As", saveAs);
    const wxWeakRef<wxWindow> main(frame);
    frame->Raise();
    PumpEvents();
    ChooseMenu(*frame, {"File", "Exit"});
    EXPECT_TRUE(WaitFor("the program ended", [&] { return !main; }));
    firstQuestion.reset();
    firstSaveAs.reset();
    secondQuestion.reset();
    secondSaveAs.reset();
    // The tabs tell the two apart.
    EXPECT_EQ(questions, (std::vector<std::string>{"Do you want to save changes in grain?",
                                                   "Do you want to save changes in grain (2)?"}));
    EXPECT_EQ(proposals, (std::vector<std::string>{"grain.00D", "grain-2.00D"}));
    for (const char* name : {"grain.00D", "grain-2.00D"})
        EXPECT_TRUE(std::filesystem::is_regular_file(tmp.File("work/" + std::string(name)))) << name;
    EXPECT_FALSE(SaveScreenshot("mainroad-exit-two-tables-ended").empty());
}

} // namespace test
