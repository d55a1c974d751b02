// The end of a session (a logout or a shutdown) with unsaved work: a changed table and a result
// never saved. Whether the main window closes unasked (SIGTERM) or a box is up at that moment, the
// work is kept in files of its own, the windows are stored naming them, and the next start reopens
// them and says in one box what was kept where. A full disk keeps nothing, shows no box at the end,
// and the next start says what was not kept and why. A paste cancelled at its method question
// leaves nothing for the close or the end of the session to write.

#include "MainRoad.h"

#include "../shell/ShellFixture.h"

#include "app/WxHooks.h"
#include "appcore/StartupContext.h"
#include "editing/EditorCmdRules.h"
#include "editing/EditorTask.h"
#include "editing/StdEditorDoc.h"
#include "matrix/Matrix.h"
#include "platform/File.h"
#include "platform/UserHooks.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "support/ui/MessageBoxWalk.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/editor/EditorTaskWx.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/Shell.h"
#include "ui/shell/ShellSmallDlgs.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/PreViewerDoc.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

namespace test {
namespace {

namespace fs = std::filesystem;

class SessionEndWalk : public MainRoad {
protected:
    SessionEndWalk() : m_oldFolder(fs::current_path())
    {
        // Save As proposes the working folder for a result never saved: the test's own.
        fs::create_directory(tmp.File("work"));
        fs::current_path(tmp.File("work"));
    }
    ~SessionEndWalk() override
    {
        plat::SetWriteFailureUnder("", 0);
        fs::current_path(m_oldFolder);
    }

    /// A saved table of the working folder, open, with a Statistics result of it made through the
    /// menus (never saved); then the table in front again with a changed value.
    void MakeUnsavedWork(const std::string& sTable, const std::string& sPath = {})
    {
        table = sPath.empty() ? tmp.File("work/" + sTable) : sPath;
        ASSERT_NO_FATAL_FAILURE(SaveSmallTable(table));
        tableBytes = ReadFileBytes(table);
        ASSERT_TRUE(OpenInFront(table));
        {
            ModalAnswer sheet("Statistics", [&](wxDialog& d) { ClickLabel(d, "OK"); });
            ModalAnswer progress(
                "Statistics Progress", [&](wxDialog& d) { ClickLabel(d, "View"); }, &RunFinished);
            ASSERT_TRUE(ChooseMenu(*frame, {"Task", "Statistics..."}));
            PumpUntil([&] { return progress.Done() && ActiveViewer() != nullptr; });
        }
        ASSERT_NE(ActiveViewer(), nullptr);
        resultTitle = ActiveViewer()->GetModel()->GetViewer().GetTitle();
        // File > Open of a file open already brings its tab to the front.
        ASSERT_NE(frame->OpenFile(table), nullptr);
        PumpEvents(10);
        CStdEditorDoc* doc = ActiveTable();
        ASSERT_NE(doc, nullptr);
        CMatrix* m = doc->GetRawData()->GetRawDataMatrix();
        m->SetValue(42.0f, 1, 1, m->GetStartPln());
        doc->SetModified(MODIFY_VALUES);
        PumpEvents();
    }

    /// The program ends without writing anything more (as a signal ends it) and starts again for
    /// the same user: the windows of the last session reopen, the first show, the tip of the day,
    /// and after what else the start shows the box that says what the end of the last session kept
    /// (its picture taken as sShot). Returns the box's text; with sShot empty no box is expected.
    std::string StartAgain(const std::string& sShot)
    {
        {
            ScriptedHooks quiet;
            if (shell->GetMainFrame() && wxTopLevelWindows.Find(frame)) {
                frame->CloseAllChildFrames();
                PumpEvents();
                frame->Destroy();
                PumpEvents();
            }
            shell.reset();
        }
        plat::InstallHooks(nullptr);
        hooks.reset();
        pAppCore = nullptr;
        core.reset();
        LoginShell(root, core, shell, frame);
        hooks = std::make_unique<WxHooks>(frame);
        plat::InstallHooks(hooks.get());
        frame->SetSize(40, 30, 1180, 820);
        LoadStartupContext(*core, true);
        // As the program's start does: the first show, then the tip of the day.
        std::string sText;
        std::unique_ptr<MessageBoxWalk> box;
        auto tip = std::make_unique<ModalAnswer>("Tip of the Day", [&](wxDialog& d) {
            // A moment with the tip up, as a person reads it: nothing comes over it.
            PumpEvents(20);
            EXPECT_FALSE(box && box->Done()) << "the box came over the tip";
            EndDialog(d, false);
        });
        if (!sShot.empty())
            box = std::make_unique<MessageBoxWalk>([&](wxMessageDialog& b) {
                // Alone: after the tip, not over it.
                EXPECT_TRUE(tip->Done()) << "the tip first";
                sText = b.GetMessage().utf8_string();
                Shot(sShot);
                RespondToBox(b, -5);
            });
        frame->InitialShowWindow();
        frame->CallAfter([this] { ShowTipAtStartup(frame, *core); });
        frame->Raise();
        if (box) {
            EXPECT_TRUE(WaitFor("the note of the last session's end", [&] { return box->Closed(); }));
        }
        EXPECT_TRUE(WaitFor("the tip of the day", [&] { return tip->Done(); }));
        PumpEvents(10);
        return sText;
    }

    /// The files the reopened windows show.
    std::set<std::string> ReopenedFiles() const
    {
        std::set<std::string> files;
        for (wxMDIChildFrame* f : frame->GetChildrenByActivation())
            if (const CCoreDoc* doc = CMainFrame::CoreDocOf(f))
                files.insert(fs::weakly_canonical(doc->GetPathName()).string());
        return files;
    }

    /// The table of the reopened windows.
    CStdEditorDoc* ReopenedTable() const
    {
        for (wxMDIChildFrame* f : frame->GetChildrenByActivation())
            if (auto* t = dynamic_cast<CStdEditorDoc*>(CMainFrame::CoreDocOf(f)))
                return t;
        return nullptr;
    }

    /// The path of a file of the working folder as the program names it.
    std::string Work(const std::string& name) const
    {
        return fs::weakly_canonical(tmp.File("work/" + name)).string();
    }

    /// A file of the data root as the program names it.
    std::string Data(const std::string& name) const { return Canonical(root) + "/" + name; }
    static std::string Canonical(const std::string& path)
    {
        std::string s = fs::weakly_canonical(path).string();
        while (s.size() > 1 && s.back() == '/')
            s.pop_back();
        return s;
    }

    std::vector<std::string> WorkFiles() const
    {
        std::vector<std::string> v;
        for (const auto& e : fs::directory_iterator(tmp.File("work")))
            v.push_back(e.path().filename().string());
        std::sort(v.begin(), v.end());
        return v;
    }

    /// Each file of the working folder as it is: a file written anew (a save renames a new file
    /// over it) has another inode.
    std::string WorkFolderState() const
    {
        std::string s;
        for (const std::string& name : WorkFiles()) {
            struct stat st {};
            ::stat(tmp.File("work/" + name).c_str(), &st);
            s += name + ":" + std::to_string(st.st_ino) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
                 std::to_string(st.st_mtim.tv_nsec) + " ";
        }
        return s;
    }

    std::string table, tableBytes, resultTitle;

private:
    fs::path m_oldFolder;
};

TEST_F(SessionEndWalk, ABoxUpAtTheEndKeepsTheWorkAndTheNextStartReopensItAndSaysWhere)
{
    MakeUnsavedWork("wine.00D");
    Shot("session-end-work-unsaved");
    // The table's close question is up when the session ends (the toolkit's end of the session; a
    // signal meets the box the same way): the windows cannot go under the box, and nothing is asked.
    {
        MessageBoxWalk box([&](wxMessageDialog& b) {
            Shot("session-end-box-up");
            wxCloseEvent end(wxEVT_END_SESSION);
            wxTheApp->ProcessEvent(end);
            RespondToBox(b, -6);
        });
        ChooseMenu(*frame, {"Window", "Close Current"});
        EXPECT_TRUE(WaitFor("the box answered", [&] { return box.Closed(); }));
    }
    PumpEvents();
    const std::string keptTable = Work("wine-2.00D"), keptResult = Work(resultTitle + ".10D");
    EXPECT_TRUE(fs::is_regular_file(keptTable));
    EXPECT_TRUE(fs::is_regular_file(keptResult));
    EXPECT_EQ(ReadFileBytes(table), tableBytes) << "the table's own file is as it was";

    // Nothing else is written (a signal ends the program here): the next start reopens the kept
    // versions and says what was kept where, once.
    const std::string sText = StartAgain("session-end-next-start-note");
    EXPECT_EQ(ReopenedFiles(), (std::set<std::string>{keptTable, keptResult}));
    // The documents in the order their windows were last activated.
    EXPECT_EQ(sText,
              "The last session ended (a logout or a shutdown) with work unsaved.\n\nKept in new files:\n"
              "- the Statistics result " +
                  resultTitle + " as " + keptResult + "\n- the data table wine as " + keptTable +
                  ", beside its file " + Work("wine.00D") + ", which is as it was");
    CStdEditorDoc* doc = ReopenedTable();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(CellValue(*doc, 1, 1), 42.0f) << "the kept version";
    Shot("session-end-next-start-reopened");

    EXPECT_EQ(StartAgain(""), "");
    EXPECT_EQ(ModalDialog(), nullptr) << "told once";
}

// Cancel in "Select Paste Method" leaves a saved table as it was, walked through the menus: the tab
// shows no change and there is nothing to undo, and neither Window > Close Current nor the end of
// the session (SIGTERM) writes anything of it, so that a full disk at that moment shows no box and
// the next start has nothing to tell.
TEST_F(SessionEndWalk, ACancelledPasteLeavesNothingForTheCloseOrTheEndOfTheSession)
{
    table = tmp.File("work/tin.00D");
    ASSERT_NO_FATAL_FAILURE(SaveSmallTable(table));
    const auto files = [&] { return WorkFolderState(); };
    const std::string before = files();
    const auto pasteCancelled = [&](const std::string& sShot) {
        ASSERT_TRUE(OpenInFront(table));
        CStdEditorDoc* doc = ActiveTable();
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(wxTheClipboard->Open());
        wxTheClipboard->SetData(new wxTextDataObject("1\t2\n3\t4\n"));
        wxTheClipboard->Close();
        {
            ModalAnswer text("Import ASCII", [&](wxDialog& d) { ClickLabel(d, "OK"); });
            ModalAnswer method("Select Paste Method", [&](wxDialog& d) {
                Shot(sShot + "-method");
                ClickLabel(d, "Cancel");
            });
            ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Paste"}));
            PumpUntil([&] { return text.Done() && method.Done(); });
        }
        PumpEvents(10);
        Shot(sShot + "-cancelled");
        EXPECT_FALSE(doc->IsModified()) << std::hex << doc->GetGridData()->GetModified();
        EXPECT_EQ(frame->GetActiveChild()->GetTitle(), "tin") << "no change shown";
        EXPECT_EQ(doc->GetTaskManager()->GetNumDone(), 0) << "nothing to undo";
        // Modify > Undo, as its menu shows it: greyed, naming no step.
        wxUpdateUIEvent undo(EditorTaskMenuId(ID_MODIFY_UNDO));
        frame->GetActiveChild()->ProcessWindowEvent(undo);
        EXPECT_FALSE(undo.GetEnabled());
        EXPECT_EQ(VisibleLabel(undo.GetText().utf8_string()), "Undo ");
    };

    // Window > Close Current on a full disk: no box (the modal watch fails a test on one).
    ASSERT_NO_FATAL_FAILURE(pasteCancelled("paste-cancel-close"));
    plat::SetWriteFailureUnder(tmp.File("work"), ENOSPC);
    ASSERT_TRUE(ChooseMenu(*frame, {"Window", "Close Current"}));
    EXPECT_TRUE(WaitFor("the tab closed", [&] { return ActiveTable() == nullptr; }));
    EXPECT_EQ(ModalDialog(), nullptr);
    plat::SetWriteFailureUnder("", 0);
    EXPECT_EQ(files(), before) << "the close wrote nothing";

    // SIGTERM on a full disk: nothing kept or written, and the next start says nothing.
    ASSERT_NO_FATAL_FAILURE(pasteCancelled("paste-cancel-session-end"));
    plat::SetWriteFailureUnder(tmp.File("work"), ENOSPC);
    const wxWeakRef<wxWindow> main(frame);
    ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
    EXPECT_TRUE(WaitFor("the main window gone", [&] { return !main; }));
    EXPECT_EQ(ModalDialog(), nullptr);
    plat::SetWriteFailureUnder("", 0);
    EXPECT_EQ(files(), before) << "the end of the session wrote nothing";
    EXPECT_EQ(StartAgain(""), "");
    EXPECT_EQ(ReopenedFiles(), std::set<std::string>{Work("tin.00D")});
    Shot("paste-cancel-next-start");
}

// A saved table whose only change is one the close saves silently (Edit > Select All, Edit >
// Adjust Width; later Edit > UnSelect All), closed on a full disk by each road a person takes: one
// box names the failed silent save, and the table stays open and modified with its files as they
// were (no second box for the same failure, no crash while the window goes). With room again
// Window > Close Current saves silently and closes. SIGTERM on a full disk shows no box and the
// next start says what was not kept.
TEST_F(SessionEndWalk, AFailedSilentSaveShowsOneBoxAndKeepsTheTableOpenOnEveryRoadOfAClose)
{
    table = tmp.File("work/tin.00D");
    ASSERT_NO_FATAL_FAILURE(SaveSmallTable(table));
    const auto viewChanged = [&](const std::string& sShot) {
        ASSERT_TRUE(OpenInFront(table));
        CStdEditorDoc* doc = ActiveTable();
        ASSERT_NE(doc, nullptr);
        // A table saved with every vector selected opens so: its item reads "UnSelect All".
        const std::vector<std::string> edit = MenuItems("Edit");
        if (std::find(edit.begin(), edit.end(), "Select All") != edit.end()) {
            ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Select All"}));
            ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Adjust Width"}));
        } else {
            ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "UnSelect All"}));
        }
        PumpEvents(10);
        Shot(sShot);
        ASSERT_TRUE(doc->IsModified());
        ASSERT_FALSE(doc->ShowsModified()) << std::hex << doc->GetGridData()->GetModified();
        EXPECT_EQ(frame->GetActiveChild()->GetTitle(), "tin") << "a change the close saves silently";
    };
    ASSERT_NO_FATAL_FAILURE(viewChanged("silent-save-view-changed"));
    CStdEditorDoc* doc = ActiveTable();
    const uint32_t mods = doc->GetGridData()->GetModified();
    const std::string before = WorkFolderState();
    const std::string sFailure =
        "The disk is full:\n" + Work("tin.00P") + "\n\nUnable to perform silent save";

    const wxWeakRef<wxWindow> main(frame);
    plat::SetWriteFailureUnder(tmp.File("work"), ENOSPC);
    const struct {
        const char* sName;
        std::function<void()> close;
    } roads[] = {
        {"close-current",
         [&] {
             ChooseMenu(*frame, {"Window", "Close Current"});
         }},
        {"ctrl-f4", [] { wxUIActionSimulator().Char(WXK_F4, wxMOD_CONTROL); }},
        {"close-all",
         [&] {
             ChooseMenu(*frame, {"Window", "Close All"});
         }},
        {"file-exit",
         [&] {
             ChooseMenu(*frame, {"File", "Exit"});
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.sName);
        std::vector<std::string> texts;
        {
            MessageBoxWalk box([&](wxMessageDialog& b) {
                texts.push_back(b.GetMessage().utf8_string());
                Shot(std::string("silent-save-") + road.sName + "-box");
                RespondToBox(b, -5);
            });
            road.close();
            EXPECT_TRUE(WaitFor("the box answered", [&] { return box.Closed(); }));
        }
        // A second box would be up unanswered here (the modal watch fails the test on one).
        PumpEvents(30);
        EXPECT_EQ(ModalDialog(), nullptr);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].find(sFailure), std::string::npos) << texts[0];
        ASSERT_TRUE(main) << "the program still runs";
        ASSERT_EQ(ActiveTable(), doc) << "the table stays open";
        EXPECT_EQ(doc->GetGridData()->GetModified(), mods);
        EXPECT_EQ(frame->GetActiveChild()->GetTitle(), "tin");
        EXPECT_EQ(WorkFolderState(), before) << "nothing written";
    }
    Shot("silent-save-refused-closes");

    // Room again: the close saves the widths silently and the tab goes, with no box.
    plat::SetWriteFailureUnder("", 0);
    ASSERT_TRUE(ChooseMenu(*frame, {"Window", "Close Current"}));
    EXPECT_TRUE(WaitFor("the tab closed", [&] { return ActiveTable() == nullptr; }));
    PumpEvents(10);
    EXPECT_EQ(ModalDialog(), nullptr);
    EXPECT_NE(WorkFolderState(), before) << "the defaults written";

    // SIGTERM on a full disk: no box, the program ends, and the next start names what was lost.
    ASSERT_NO_FATAL_FAILURE(viewChanged("silent-save-session-end"));
    const std::string atEnd = WorkFolderState();
    plat::SetWriteFailureUnder(tmp.File("work"), ENOSPC);
    ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
    EXPECT_TRUE(WaitFor("the main window gone", [&] { return !main; }));
    EXPECT_EQ(ModalDialog(), nullptr);
    plat::SetWriteFailureUnder("", 0);
    EXPECT_EQ(WorkFolderState(), atEnd);
    const std::string sText = StartAgain("silent-save-next-start-note");
    EXPECT_EQ(sText, "The last session ended (a logout or a shutdown) with work unsaved.\n\nNot kept:\n- the "
                     "data table tin: The disk is full: " +
                         Work("tin.00P"));
    EXPECT_EQ(ReopenedFiles(), std::set<std::string>{Work("tin.00D")});
}

// A finished result that waits at its save question when the session ends is kept beside its table,
// and the next start says where.
TEST_F(SessionEndWalk, AResultAtItsSaveQuestionIsKeptAndTheNextStartSaysWhere)
{
    MakeUnsavedWork("beer.00D");
    ASSERT_NE(frame->OpenFile(table), nullptr);
    PumpEvents(10);
    const std::vector<std::string> before = WorkFiles();
    {
        ModalAnswer sheet("Statistics", [&](wxDialog& d) { ClickLabel(d, "OK"); });
        ModalAnswer progress(
            "Statistics Progress", [&](wxDialog& d) { ClickLabel(d, "Close"); }, &RunFinished);
        MessageBoxWalk question([&](wxMessageDialog& b) {
            EXPECT_EQ(b.GetMessage().utf8_string(), "Do you want to save your Statistics result?");
            Shot("session-end-result-question");
            wxCloseEvent end(wxEVT_END_SESSION);
            wxTheApp->ProcessEvent(end);
            RespondToBox(b, -9);
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Task", "Statistics..."}));
        EXPECT_TRUE(WaitFor("the question answered", [&] { return question.Closed(); }));
    }
    PumpEvents();
    std::vector<std::string> added;
    for (const std::string& f : WorkFiles())
        if (std::find(before.begin(), before.end(), f) == before.end() && f.ends_with(".10D") &&
            f != resultTitle + ".10D") // the result of the viewer is kept too
            added.push_back(f);
    ASSERT_EQ(added.size(), 1u) << "the waiting result kept in the table's folder";
    const std::string sText = StartAgain("session-end-result-note");
    EXPECT_NE(sText.find("- the Statistics result " + added[0].substr(0, added[0].size() - 4) + " as " +
                         Work(added[0])),
              std::string::npos)
        << sText;
}

// A table opened read-only from a colleague's folder, a Statistics result of it waiting at its save
// question when the session ends: the colleague's folder does not take the result, the data root
// does, as it takes a viewed result, and the next start names it there.
TEST_F(SessionEndWalk, AWaitingResultOfAColleaguesTableIsKeptInTheDataRoot)
{
    const std::string bob = tmp.File("bob");
    fs::create_directory(bob);
    table = bob + "/beer.00D";
    ASSERT_NO_FATAL_FAILURE(SaveSmallTable(table));
    // Bob's table, in Bob's folder, which gives others no right to write (as the superuser runs
    // the tests, the refusal of that folder is given by an injected failure).
    fs::permissions(table, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    std::vector<std::string> bobFiles;
    for (const auto& e : fs::directory_iterator(bob))
        bobFiles.push_back(e.path().filename().string());
    {
        MessageBoxWalk readOnly([&](wxMessageDialog& b) {
            EXPECT_NE(b.GetMessage().utf8_string().find("open the file as read-only?"), std::string::npos);
            RespondToBox(b, -8);
        });
        ASSERT_TRUE(OpenInFront(table));
    }
    ASSERT_NE(ActiveTable(), nullptr);
    EXPECT_TRUE(ActiveTable()->IsReadOnly());
    {
        ModalAnswer sheet("Statistics", [&](wxDialog& d) { ClickLabel(d, "OK"); });
        ModalAnswer progress(
            "Statistics Progress", [&](wxDialog& d) { ClickLabel(d, "Close"); }, &RunFinished);
        MessageBoxWalk question([&](wxMessageDialog& b) {
            Shot("session-end-colleague-question");
            plat::SetWriteFailureUnder(bob, EACCES);
            wxCloseEvent end(wxEVT_END_SESSION);
            wxTheApp->ProcessEvent(end);
            plat::SetWriteFailureUnder("", 0);
            RespondToBox(b, -9);
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Task", "Statistics..."}));
        EXPECT_TRUE(WaitFor("the question answered", [&] { return question.Closed(); }));
    }
    PumpEvents();
    std::vector<std::string> now;
    for (const auto& e : fs::directory_iterator(bob))
        now.push_back(e.path().filename().string());
    EXPECT_EQ(now, bobFiles) << "nothing left in Bob's folder";
    std::vector<std::string> kept;
    for (const auto& e : fs::directory_iterator(root))
        if (e.path().extension() == ".10D")
            kept.push_back(e.path().filename().string());
    ASSERT_EQ(kept.size(), 1u) << "the waiting result in the data root";
    // (Bob lets the table be written meanwhile: it reopens without the read-only question.)
    fs::permissions(table, fs::perms::owner_write, fs::perm_options::add);
    const std::string sText = StartAgain("session-end-colleague-note");
    const std::string title = kept[0].substr(0, kept[0].size() - 4);
    EXPECT_NE(
        sText.find("- the Statistics result " + title + " as " + Data(kept[0]) + " (not in " + bob + ": "),
        std::string::npos)
        << sText;
}

// The folder of the work is full at SIGTERM: the work goes into the data root instead, no box
// shows, and the next start reopens it and says where and why there.
TEST_F(SessionEndWalk, AFullDiskAtTheEndShowsNoBoxAndKeepsTheWorkInTheDataRoot)
{
    MakeUnsavedWork("oil.00D");
    const std::vector<std::string> before = WorkFiles();
    plat::SetWriteFailureUnder(tmp.File("work"), ENOSPC);
    // SIGTERM: no box and no file dialog (the modal watch fails a test on either).
    const wxWeakRef<wxWindow> main(frame);
    ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
    EXPECT_TRUE(WaitFor("the main window gone", [&] { return !main; }));
    EXPECT_EQ(ModalDialog(), nullptr);
    plat::SetWriteFailureUnder("", 0);
    EXPECT_EQ(WorkFiles(), before) << "no file left behind";
    EXPECT_EQ(ReadFileBytes(table), tableBytes);
    const std::string keptTable = Data("oil.00D"), keptResult = Data(resultTitle + ".10D");
    EXPECT_TRUE(fs::is_regular_file(keptTable));
    EXPECT_TRUE(fs::is_regular_file(keptResult));

    const std::string sText = StartAgain("session-end-full-disk-note");
    EXPECT_EQ(ReopenedFiles(), (std::set<std::string>{keptTable, keptResult}));
    const std::string full = "(not in " + Work("") + ": The disk is full";
    EXPECT_TRUE(sText.starts_with("The last session ended (a logout or a shutdown) with work unsaved.\n\n"
                                  "Kept in new files:\n- the Statistics result " +
                                  resultTitle + " as " + keptResult + " " + full))
        << sText;
    EXPECT_NE(sText.find("\n- the data table oil as " + keptTable + "; its file " + Work("oil.00D") +
                         " is as it was " + full),
              std::string::npos)
        << sText;
}

// The data root is full too at SIGTERM (the work in it, and the user's file): the work goes into
// the user's own state folder, and so does the account; the exit's own writes fail unseen, and the
// next start says where the work is.
TEST_F(SessionEndWalk, AFullDataRootKeepsTheWorkAndTheAccountInTheUsersStateFolder)
{
    fs::current_path(root);
    MakeUnsavedWork("oil.00D", root + "oil.00D");
    const std::string userFile = root + "SYSTEM/USERDEFS." + core->GetCurUser()->GetInitials();
    const std::string userBytes = ReadFileBytes(userFile);
    plat::SetWriteFailureUnder(root, ENOSPC);
    const wxWeakRef<wxWindow> main(frame);
    ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
    EXPECT_TRUE(WaitFor("the main window gone", [&] { return !main; }));
    // The exit's writes after the end of the session: the user's file fails, and nothing shows.
    EXPECT_FALSE(SaveAtExit(*core));
    PumpEvents(10);
    EXPECT_EQ(ModalDialog(), nullptr);
    plat::SetWriteFailureUnder("", 0);
    EXPECT_EQ(ReadFileBytes(userFile), userBytes) << "the full data root took nothing";
    EXPECT_EQ(ReadFileBytes(table), tableBytes);
    const std::string kept = tmp.File(".local/state/veltrane/kept");
    const std::string keptTable = kept + "/oil.00D", keptResult = kept + "/" + resultTitle + ".10D";
    EXPECT_TRUE(fs::is_regular_file(keptTable));
    EXPECT_TRUE(fs::is_regular_file(keptResult));

    // The window list stayed as the user's file had it: the note names the files.
    const std::string sText = StartAgain("session-end-full-data-root-note");
    const std::string full = "(not in " + Canonical(root) + ": The disk is full";
    EXPECT_TRUE(sText.starts_with("The last session ended (a logout or a shutdown) with work unsaved.\n\n"
                                  "Kept in new files:\n- the Statistics result " +
                                  resultTitle + " as " + keptResult + " " + full))
        << sText;
    EXPECT_NE(sText.find("\n- the data table oil as " + keptTable + "; its file " + Canonical(root) +
                         "/oil.00D is as it was " + full),
              std::string::npos)
        << sText;
    EXPECT_EQ(StartAgain(""), "") << "told once";
}

} // namespace
} // namespace test
