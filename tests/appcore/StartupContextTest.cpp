/*
 * Runs the core through several starts in one process and checks what one run hands to the next:
 * windows, current folder, recent files, main window placement, dock layout, bar states and the
 * account of work kept at a session's end. Most tests log in, store something, start a new core
 * and compare what comes back. A run that ends well saves the user's defaults first, while a bare
 * core.reset() stands for one that was cut off, so the two show what had already reached the disk.
 * Two recording templates take the place of real windows and share one log. The tests at the end
 * feed tables of inputs to functions that need little or no stored state.
 */
#include "CoreFixture.h"

#include "appcore/StartupContext.h"
#include "platform/File.h"
#include "store/Directory.h"
#include "store/User.h"
#include "store/UserDefs.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace test {
namespace {

// Texts with nothing to say are passed as "", since the pointers are assigned to the fields
// without a null check.
SKeptWork Kept(SKeptWork::EKept e, const char* sDocument, const char* sFile, const char* sOriginal,
               const char* sReason)
{
    SKeptWork w;
    w.eKept = e;
    w.sDocument = sDocument;
    w.sFile = sFile;
    w.sOriginal = sOriginal;
    w.sReason = sReason;
    return w;
}

// Makes the smallest file the tests need for a document to be recognised: 260 zero bytes with the
// type code at bytes 80 to 83 in the machine's byte order. Files with code 1000 open as data
// tables in these tests, and one with code 1011 opens as a result.
void WriteTypedFile(const std::string& path, int32_t code)
{
    std::string bytes(260, '\0');
    std::memcpy(bytes.data() + 80, &code, 4);
    WriteFileBytes(path, bytes);
}

/// A template that records the order of the files it opened and the placement each got.
class RecordingTemplate : public CKestMultiDocTemplate {
public:
    using CKestMultiDocTemplate::CKestMultiDocTemplate;
    // Not owned; it stays null until the fixture points it at its own list, so OnPathSet checks it
    // first.
    std::vector<std::string>* log = nullptr;
    std::vector<std::string> placements;

protected:
    // Makes no window, but reports success so that opening carries on to OnPathSet. A null
    // placement is recorded as "<default>", which keeps "no usable placement" apart from any
    // string that was really passed.
    bool CreateFrame(CCoreDoc& doc, const std::string* pPlacement, bool) override
    {
        (void)doc;
        placements.push_back(pPlacement ? *pPlacement : "<default>");
        return true;
    }
    // Logs the path and then hands it on, so the base class still does its own work with it.
    void OnPathSet(const std::string& sPath) override
    {
        if (log)
            log->push_back(sPath);
        CKestMultiDocTemplate::OnPathSet(sPath);
    }
};

// The templates are members whose addresses are handed to the core, while the core itself belongs
// to the base class. Members of a derived class are destroyed before those of its base, so the
// core has to be released in this destructor, while the templates still exist.
class StartupContextTest : public CoreFixture {
protected:
    StartupContextTest()
        : editor("Data Table"), viewer("Predefined Plot"), cwd(std::filesystem::current_path())
    {
        // One log for both templates makes the order of opening visible across tables and results,
        // which two separate logs could not show.
        editor.log = viewer.log = &opened;
    }
    // Puts the process's current folder back first, because loading a startup context changes it
    // and later tests run in the same process. The null check covers a test that ends after
    // core.reset().
    ~StartupContextTest() override
    {
        std::filesystem::current_path(cwd);
        if (core)
            core->SaveCurUserDefs();
        core.reset();
    }

    /// Starts a core, logs Anna in and installs the templates.
    TestCore& Start()
    {
        // Templates are installed before the login, so they are in place before any test loads a
        // context. EXPECT is used instead of ASSERT because a fatal assertion cannot return from a
        // function with a result.
        TestCore& c = StartCore();
        c.InstallStdEditorDocTemplate(&editor);
        c.InstallPreViewerDocTemplate(&viewer);
        EXPECT_TRUE(c.LoginUser("Anna Berg"));
        return c;
    }
    /// Saves the user's defaults (the end of a run) and starts again.
    TestCore& Restart()
    {
        // Without this save the next start would see only what was written directly during the
        // run. The records are cleared as well, so expectations after a restart count only what
        // the new run opened. Tests go on with the returned reference, as the old one belongs to
        // the run that ended.
        core->SaveCurUserDefs();
        opened.clear();
        editor.placements.clear();
        viewer.placements.clear();
        return Start();
    }
    // The path is made canonical because tests compare it as text with paths the core reports, and
    // a temporary folder reached through a link could be spelled in two ways. The file is written
    // first, since canonical() fails for a name that does not exist.
    std::string File(const std::string& name, int32_t code)
    {
        const std::string p = tmp.File(name);
        WriteTypedFile(p, code);
        return std::filesystem::canonical(p).string();
    }
    // Each n gives a different string, so a recorded placement tells which window it came from.
    // For n = 10 the rectangle is left 10, top 10, right 310, bottom 210.
    static std::string Placement(int n)
    {
        SWindowPlacement wp;
        wp.showCmd = 1;
        wp.left = n;
        wp.top = n;
        wp.right = n + 300;
        wp.bottom = n + 200;
        return WindowPlacementToString(wp);
    }

    RecordingTemplate editor;
    RecordingTemplate viewer;
    std::vector<std::string> opened;
    std::filesystem::path cwd;
};

// Loading with nothing stored must not create the startup directory either, or a later start could
// take it for a saved context.
TEST_F(StartupContextTest, AFirstStartSetsTheFolderToTheDataRootOnly)
{
    TestCore& c = Start();
    LoadStartupContext(c, true);
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(c.GetDataRoot()));
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(c.GetCurUserDefs()->GetContextDir().DirectoryExists(CTXT_E_STARTUP));
    EXPECT_FALSE(RestoreControlBars(c));
}

TEST_F(StartupContextTest, WindowsComeBackInActivationOrderSkippingWhatCannotOpen)
{
    TestCore& c = Start();
    // The file res2 holds the result code 1011 but is listed below as a data table, so the kind in
    // the list and the kind in the file disagree.
    const std::string a = File("a.00D", 1000), b = File("b.11D", 1011), gone = File("gone.00D", 1000),
                      res2 = File("r.12D", 1011), top = File("top.00D", 1000), t3 = File("t3.00D", 1000);
    // Room for eight entries lets all six files fit, so a file missing from the list later was
    // taken out and not pushed off its end.
    c.GetCurUserDefs()->SetGnMRUSize(8);
    c.GetRecentFileList()->SetSize(8);
    // The file a is added last and so leads the list that is saved. Finding top in front after the
    // restart therefore shows that reopening the windows reordered the list.
    for (const std::string& f : {t3, res2, gone, top, b, a})
        c.GetRecentFileList()->Add(f);
    SStartupState s;
    s.mainPlacement.showCmd = 3;
    s.mainPlacement.right = 800;
    s.mainPlacement.bottom = 600;
    s.sDockLayout = "layout2|name=General;caption=General|";
    // Seven entries, of which three open. Entry a opens with its own placement; b has a placement
    // that does not parse and opens with the default one; top opens last and ends in front. The
    // others fail for one reason each: a deleted file, an unknown type 3, a type that does not
    // match the file, and an empty path.
    s.documents = {{CTXT_DOC_DATATABLE, a, Placement(10)},    {CTXT_DOC_RESULT, b, "not a placement"},
                   {CTXT_DOC_DATATABLE, gone, Placement(20)}, {3, t3, Placement(25)},
                   {CTXT_DOC_DATATABLE, res2, Placement(27)}, {CTXT_DOC_DATATABLE, "", Placement(28)},
                   {CTXT_DOC_DATATABLE, top, Placement(30)}};
    // The folder that is current at the moment of saving is the one stored, so it has to be
    // changed before the save.
    std::filesystem::current_path(tmp.path());
    SaveStartupContext(c, s);
    // Deleted only after the save, so the stored list still names it and the next start has to
    // cope with the missing file.
    std::filesystem::remove(gone);

    TestCore& c2 = Restart();
    LoadStartupContext(c2, true);
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(tmp.path()));
    // Bottom first; the deleted table, type 3 and a result as a table are skipped.
    EXPECT_EQ(opened, (std::vector<std::string>{a, b, top}));
    EXPECT_EQ(editor.placements, (std::vector<std::string>{Placement(10), Placement(30)}));
    EXPECT_EQ(viewer.placements, (std::vector<std::string>{"<default>"}));
    // The top window's file leads the recent list; the skipped files have left it.
    CMainRecentFileList& mru = *c2.GetRecentFileList();
    EXPECT_EQ(mru[0], top);
    EXPECT_EQ(mru[1], b);
    EXPECT_EQ(mru[2], a);
    EXPECT_EQ(mru.FindFile(gone), -1);
    EXPECT_EQ(mru.FindFile(t3), -1);
    EXPECT_EQ(mru.FindFile(res2), -1);

    SWindowPlacement wp;
    ASSERT_TRUE(ReadMainWindowPlacement(c2, wp));
    EXPECT_EQ(wp.showCmd, 3u);
    EXPECT_EQ(wp.right, 800);
    std::string layout;
    ASSERT_TRUE(ReadDockLayout(c2, layout));
    EXPECT_EQ(layout, s.sDockLayout);
}

// A table of the window list whose name holds a named pipe or a folder now is not reopened, and the
// start's note names it; one that is gone is left out quietly, as ever.
TEST_F(StartupContextTest, AWindowWhoseFileIsNoFileNowIsNamedInTheNote)
{
    TestCore& c = Start();
    const std::string pipe = File("pipe.00D", 1000), folder = File("folder.00D", 1000),
                      gone = File("gone.00D", 1000), kept = File("kept.00D", 1000);
    SStartupState s;
    s.documents = {{CTXT_DOC_DATATABLE, pipe, Placement(10)},
                   {CTXT_DOC_DATATABLE, folder, Placement(20)},
                   {CTXT_DOC_DATATABLE, gone, Placement(30)},
                   {CTXT_DOC_DATATABLE, kept, Placement(40)}};
    SaveStartupContext(c, s);
    // mkfifo fails when the name exists, so the file is removed first. A pipe is a telling case
    // because opening one for reading waits for a writer: a start that simply tried to open it
    // would hang.
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::remove(folder);
    std::filesystem::create_directory(folder);
    std::filesystem::remove(gone);
    TestCore& c2 = Restart();
    LoadStartupContext(c2, true);
    EXPECT_EQ(opened, std::vector<std::string>{kept});
    // The exact text shows that the deleted file is not mentioned, while the pipe and the folder
    // appear in window order, each with what its name holds now.
    EXPECT_EQ(SessionEndNoteText(PendingSessionEndNote(c2)),
              "Not reopened from the last session:\n- " + pipe +
                  ": its name holds a named pipe now, not the file\n- " + folder +
                  ": its name holds a folder now, not the file");
    // Told once; the session's end stores the windows it has.
    ForgetSessionEndNote(c2);
    SStartupState now;
    now.documents = {{CTXT_DOC_DATATABLE, kept, Placement(40)}};
    SaveStartupContext(c2, now);
    TestCore& c3 = Restart();
    LoadStartupContext(c3, true);
    EXPECT_TRUE(PendingSessionEndNote(c3).empty()) << "the window list of the last session has them no more";
}

TEST_F(StartupContextTest, AFileOnTheCommandLineReopensNothingButRestoresTheRest)
{
    TestCore& c = Start();
    const std::string a = File("a.00D", 1000);
    c.GetRecentFileList()->Add(a);
    std::filesystem::current_path(tmp.path());
    SaveStartupContext(c, {{}, "", {{CTXT_DOC_DATATABLE, a, Placement(1)}}});

    TestCore& c2 = Restart();
    // Emptied before loading, so that finding the file in front afterwards proves it came from the
    // stored context and not from a list the user's defaults had already filled.
    c2.GetRecentFileList()->EmptyList();
    // The false argument stands for a start with a file on the command line: the stored windows
    // stay closed, while the recent list and the current folder are still restored.
    LoadStartupContext(c2, false);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ((*c2.GetRecentFileList())[0], a);
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(tmp.path()));
}

TEST_F(StartupContextTest, SupervisorOrSaveContextOffSavesAndRestoresNothing)
{
    TestCore& c = Start();
    const std::string a = File("a.00D", 1000);
    SaveStartupContext(c, {{}, "", {{CTXT_DOC_DATATABLE, a, ""}}});
    // Switching the setting off must stop saving as well as loading. The empty save that follows
    // would wipe the stored documents if it went through, and the check after switching it on
    // again would then find nothing.
    c.GetCurUserDefs()->SetGnSaveContext(false);
    SaveStartupContext(c, {{}, "", {}}); // does not replace the stored documents
    TestCore& c2 = Restart();
    LoadStartupContext(c2, true);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(RestoreControlBars(c2));
    // On again: the first save is still there.
    c2.GetCurUserDefs()->SetGnSaveContext(true);
    LoadStartupContext(c2, true);
    EXPECT_EQ(opened, std::vector<std::string>{a});

    // The user's run is finished properly before the supervisor logs in on a new core, so the
    // supervisor's checks start from a closed session.
    c2.SaveCurUserDefs();
    core.reset();
    TestCore& sup = StartCore();
    sup.newPasswords = {"boss42"};
    ASSERT_TRUE(sup.LoginUser("Supervisor"));
    EXPECT_FALSE(IsStartupContextKept(sup));
    // Both calls must do nothing for the supervisor. The placement read afterwards would succeed
    // if the save had stored anything.
    SaveStartupContext(sup, {{}, "x", {}});
    LoadStartupContext(sup, true);
    SWindowPlacement wp;
    EXPECT_FALSE(ReadMainWindowPlacement(sup, wp));
}

TEST_F(StartupContextTest, WithNobodyLoggedInNothingIsStoredForTheNextUser)
{
    const std::string a = File("a.00D", 1000);
    TestCore& guest = StartCore();
    ASSERT_TRUE(guest.IsNoUserLogin());
    EXPECT_FALSE(IsStartupContextKept(guest));
    // A plausible window rectangle is used, so that anything stored by mistake would be readable
    // after the next login and would fail the test.
    SWindowPlacement wp;
    wp.left = 10;
    wp.top = 20;
    wp.right = 810;
    wp.bottom = 620;
    SaveStartupContext(guest, {wp, "layout", {{CTXT_DOC_DATATABLE, a, ""}}});
    LoadStartupContext(guest, true);
    EXPECT_TRUE(opened.empty());
    core.reset();

    // The next user who logs in finds nothing the guest run left behind.
    TestCore& c = Start();
    LoadStartupContext(c, true);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(ReadMainWindowPlacement(c, wp));
    // The directory itself must be absent. A save with no open documents creates it empty, so its
    // presence alone would show that the guest's run had stored something.
    EXPECT_FALSE(c.GetCurUserDefs()->GetContextDir().DirectoryExists(CTXT_E_STARTUP_OPENDOCUMENTS));
}

// What the end of a session kept is told at the next start, once, whether or not the windows are
// kept; two ends before a start are told together.
TEST_F(StartupContextTest, TheEndOfTheSessionsAccountIsToldOnceAtTheNextStart)
{
    using E = SKeptWork::EKept;
    // The four entries cover the kinds of account: a new file without an original, a new file
    // beside its original, work not kept with its reason, and nothing to tell.
    const SKeptWork result = Kept(E::NewFile, "the Statistics result RESULT1", "/lab/RESULT1-2.10D", "", "");
    const SKeptWork table = Kept(E::NewFile, "the data table wine", "/lab/wine-2.00D", "/lab/wine.00D", "");
    const SKeptWork lost = Kept(E::NotKept, "the data table gasoline", "", "", "it was open read-only");
    const SKeptWork silent = Kept(E::Nothing, "the data table oil", "", "", "");
    TestCore& c = Start();
    // Switched off to show that the account does not depend on the setting that governs the
    // windows.
    c.GetCurUserDefs()->SetGnSaveContext(false);
    // Entries of the kind Nothing are dropped on the way. Two of these three remain, and the one
    // stored by the next run is added behind them, which gives the three told, in order.
    StoreSessionEndNote(c, {result, silent, table});
    TestCore& c2 = Restart();
    StoreSessionEndNote(c2, {lost});
    TestCore& c3 = Restart();
    const std::vector<SKeptWork> told = PendingSessionEndNote(c3);
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[0].sFile, result.sFile);
    EXPECT_EQ(told[1].sOriginal, table.sOriginal);
    EXPECT_EQ(told[2].eKept, E::NotKept);
    EXPECT_EQ(told[2].sReason, lost.sReason);
    EXPECT_EQ(PendingSessionEndNote(c3).size(), 3u) << "kept until told";
    // The program ends before the box was read: told at the next start again.
    core.reset();
    TestCore& c3again = Start();
    EXPECT_EQ(PendingSessionEndNote(c3again).size(), 3u);
    // Forgetting has to reach the disk by itself: the core is dropped right after it without a
    // save, and the next start must still find nothing.
    ForgetSessionEndNote(c3again);
    EXPECT_TRUE(PendingSessionEndNote(c3again).empty());
    core.reset(); // ended without writing anything more
    TestCore& c4 = Start();
    EXPECT_TRUE(PendingSessionEndNote(c4).empty()) << "told once";

    // Entries are grouped by whether they were kept. The wording "beside its file" belongs to a
    // new file in its original's folder, here /lab for both.
    EXPECT_EQ(SessionEndNoteText(told),
              "The last session ended (a logout or a shutdown) with work unsaved.\n\n"
              "Kept in new files:\n"
              "- the Statistics result RESULT1 as /lab/RESULT1-2.10D\n"
              "- the data table wine as /lab/wine-2.00D, beside its file /lab/wine.00D, which is as it was"
              "\n\nNot kept:\n"
              "- the data table gasoline: it was open read-only");
    // Here the new file and its original lie in different folders, so the line names the original
    // separately. In the next check the reason given with a kept file appears in brackets.
    EXPECT_EQ(
        KeptWorkLine(Kept(E::NewFile, "the data table gasoline", "/home/ann/gasoline.00D",
                          "/lab/shared/gasoline.00D", "")),
        "the data table gasoline as /home/ann/gasoline.00D; its file /lab/shared/gasoline.00D is as it was");
    EXPECT_EQ(KeptWorkLine(Kept(E::NewFile, "the PCA result RESULT2", "/data/RESULT2.11D", "",
                                "not in /home/bob/lab: Permission denied")),
              "the PCA result RESULT2 as /data/RESULT2.11D (not in /home/bob/lab: Permission denied)");
    // With nothing worth telling the text is empty, with no heading either, so a caller can test
    // it to see whether there is anything to show.
    EXPECT_EQ(SessionEndNoteText({silent}), "");

    // The supervisor has no file of user defaults: its account is kept in the state note, for the
    // supervisor alone, until told.
    c4.SaveCurUserDefs();
    core.reset();
    TestCore& sup = StartCore();
    sup.newPasswords = {"boss42"};
    ASSERT_TRUE(sup.LoginUser("Supervisor"));
    StoreSessionEndNote(sup, {result, silent});
    ASSERT_EQ(PendingSessionEndNote(sup).size(), 1u);
    EXPECT_EQ(PendingSessionEndNote(sup)[0].sFile, result.sFile);
    sup.SaveCurUserDefs();
    // Logs the ordinary user in between the supervisor's two sessions. Start() puts a new core in
    // place, which is why the save that follows goes through core and not through sup.
    EXPECT_TRUE(PendingSessionEndNote(Start()).empty()) << "not the user's";
    core->SaveCurUserDefs();
    TestCore& sup2 = StartCore();
    // The supervisor's password was chosen at the earlier login, so this one is answered with the
    // existing password and no new one is set.
    sup2.passwords = {"boss42"};
    ASSERT_TRUE(sup2.LoginUser("Supervisor"));
    ASSERT_EQ(PendingSessionEndNote(sup2).size(), 1u);
    ForgetSessionEndNote(sup2);
    EXPECT_TRUE(PendingSessionEndNote(sup2).empty());
}

// A full data root at the end of the session: the user's file cannot take the account, the user's
// own state folder does, and the next start tells it from there, once. A note that is not this
// user's for this data root, or not such a note at all, tells nothing.
TEST_F(StartupContextTest, AnAccountTheFullDataRootCannotTakeIsKeptInTheUsersStateFolder)
{
    using E = SKeptWork::EKept;
    // The reason contains a line break, a tab and a backslash on purpose. The state note separates
    // entries by lines and fields by tabs, so these characters survive only if they are escaped on
    // writing and restored on reading.
    const SKeptWork table =
        Kept(E::NewFile, "the data table wine", "/home/ann/.local/state/veltrane/kept/wine.00D",
             "/lab/wine.00D", "not in /lab: The disk is full\nand\tmore \\ text");
    const SKeptWork lost = Kept(E::NotKept, "the Statistics result RESULT1", "", "", "The disk is full");
    TestCore& c = Start();
    const std::string userFile = root + "SYSTEM/USERDEFS." + c.GetCurUser()->GetInitials();
    // Taken before the account is stored, so the comparison after the failed write shows whether
    // the user's file was changed or cut short.
    const std::string before = ReadFileBytes(userFile);
    StoreSessionEndNote(c, {table, lost});
    // From here writes under the data root fail as on a full disk, while the state folder lies
    // outside it and still takes the note. The failure is lifted before the next start, which has
    // to write in the data root again.
    plat::SetWriteFailureUnder(root, ENOSPC);
    EXPECT_NO_THROW(WriteSessionEndNote(c));
    plat::SetWriteFailureUnder("", 0);
    EXPECT_EQ(ReadFileBytes(userFile), before) << "the full data root took nothing";
    const std::string note = SessionEndStateNotePath(c);
    ASSERT_TRUE(note.starts_with(stateHome.path().string() + "/veltrane/session-end-")) << note;
    ASSERT_TRUE(std::filesystem::is_regular_file(note));
    core.reset(); // ended as a signal ends it

    TestCore& c2 = Start();
    const std::vector<SKeptWork> told = PendingSessionEndNote(c2);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].sReason, table.sReason);
    EXPECT_EQ(told[0].sOriginal, table.sOriginal);
    EXPECT_EQ(told[1].eKept, E::NotKept);
    // A later end of a session with room keeps both accounts in the user's file; the note goes.
    StoreSessionEndNote(c2, {Kept(E::NotKept, "the data table oil", "", "", "it was open read-only")});
    // The next start finds three entries: the two read from the note and the one added here. The
    // note may go only because the user's file now holds them all; had it stayed, the same work
    // would be told twice.
    WriteSessionEndNote(c2);
    EXPECT_FALSE(std::filesystem::exists(note));
    core.reset();
    TestCore& c3 = Start();
    EXPECT_EQ(PendingSessionEndNote(c3).size(), 3u);
    ForgetSessionEndNote(c3);
    core.reset();
    EXPECT_TRUE(PendingSessionEndNote(Start()).empty());

    // A note that does not read (damaged, cut short, another data root's or another user's under
    // this name) is named, with why, and kept whole beside itself; told once.
    std::string canonicalRoot = plat::CanonicalPath(root);
    while (canonicalRoot.ends_with('/'))
        canonicalRoot.pop_back();
    const std::string good = "Veltrane session end 1\nroot\t" + canonicalRoot + "\nuser\t" +
                             core->GetCurUser()->GetInitials() + "\nentry\t2\tthe data table oil\t\t\tfull\n";
    const std::string twoEntries = good + "entry\t2\tthe data table oil\t\t\tfull again\n";
    // Each text is the good note with one change. Cutting 8 bytes removes three tabs, "full" and
    // the line break, which leaves an entry with too few fields. Inserting "\x" 3 bytes before the
    // end turns the reason into "fu\xll", an unknown escape. The last text adds 4 MiB, or
    // 4,194,304 bytes, to a note that would otherwise be good up to there, and none of its entries
    // are told.
    const struct {
        const char* what;
        std::string text;
        const char* why; // nullptr: read as it is
        size_t nBefore;  // the entries read before the damage (all where it reads)
    } cases[] = {
        {"this user's for this data root", good, nullptr, 1},
        {"damaged after two entries", twoEntries + "entry\t2\tthe data", "line 6 is no entry of such a note",
         2},
        {"another data root's", std::string(good).replace(good.find("root\t") + 5, 0, "/elsewhere"),
         "line 2 does not name this data root", 0},
        {"another user's", std::string(good).replace(good.find("user\t") + 5, 2, "ZZ"),
         "line 3 does not name this user", 0},
        {"cut short in an entry", good.substr(0, good.size() - 8), "line 4 is no entry of such a note", 0},
        {"a bad escape", std::string(good).replace(good.size() - 3, 0, "\\x"), "line 4 does not read", 0},
        {"an unknown kind", std::string(good).replace(good.find("entry\t") + 6, 1, "7"),
         "line 4 is no entry of such a note", 0},
        {"another head", "Veltrane session end 2" + good.substr(good.find('\n')),
         "its first line is not that of a note of this program's", 0},
        {"cut short in its head", good.substr(0, good.find("user\t")), "it ends before its entries", 0},
        {"empty", "", "it is empty", 0},
        {"larger than a note", good + std::string(size_t(4) << 20, 'x'),
         "it is larger than a note of the program's", 0},
    };
    // Reads the folder anew at each call, so it can be used both to clear old copies and to find
    // the one just made.
    const auto asides = [&] {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(note).parent_path()))
            if (e.path().string().starts_with(note + ".damaged-"))
                out.push_back(e.path().string());
        return out;
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.what);
        // Copies from the case before are removed, so that exactly one copy afterwards belongs to
        // this case.
        for (const std::string& a : asides())
            std::filesystem::remove(a);
        WriteFileBytes(note, cs.text);
        // The same core is used for all cases; the note is read from the disk at this call, so no
        // restart is needed after rewriting it.
        const std::vector<SKeptWork> told = PendingSessionEndNote(*core);
        // A damaged note yields the entries read before the damage plus one entry about the damage
        // itself. Two good entries and a broken one give 3, an empty file gives 1, and the good
        // note gives just its 1.
        ASSERT_EQ(told.size(), cs.nBefore + (cs.why ? 1 : 0));
        for (size_t k = 0; k < cs.nBefore; ++k)
            EXPECT_EQ(told[k].sDocument, "the data table oil");
        if (!cs.why) {
            EXPECT_TRUE(asides().empty());
            continue;
        }
        const std::vector<std::string> aside = asides();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFileBytes(aside[0]), cs.text) << "kept whole";
        const SKeptWork& named = told.back();
        EXPECT_EQ(named.eKept, E::NotKept);
        // The wording depends on how much could be read: "from that line on" when entries came
        // before the damage, otherwise all the work of that session.
        EXPECT_EQ(KeptWorkLine(named),
                  "the note of the last session's end " + note + ": it is damaged (" + cs.why +
                      "), so what it said " +
                      (cs.nBefore ? "from that line on" : "of the work that session did not keep") +
                      " cannot be told here; it is kept as " + aside[0]);
        EXPECT_NE(SessionEndNoteText(told).find("- the note of the last session's end "), std::string::npos);
        // Told until the box was read, then once only; the damaged note stays aside.
        EXPECT_EQ(PendingSessionEndNote(*core).size(), cs.nBefore + 1);
        ForgetSessionEndNote(*core);
        EXPECT_TRUE(PendingSessionEndNote(*core).empty());
        EXPECT_EQ(ReadFileBytes(aside[0]), cs.text);
    }
    // A pipe at its name is not read.
    std::filesystem::remove(note);
    // No process writes to this pipe, so an attempt to read it would block the test instead of
    // failing it.
    ASSERT_EQ(::mkfifo(note.c_str(), 0600), 0);
    EXPECT_TRUE(PendingSessionEndNote(*core).empty());
}

// An entry of 200,000 characters in the state note: the next start's box shows its start and its
// end around an ellipsis, whole characters only, and the note keeps it whole until told.
TEST_F(StartupContextTest, ALongEntryIsShortenedInTheBoxAndKeptWholeInTheNote)
{
    using E = SKeptWork::EKept;
    std::string reason;
    // The phrase is 12 bytes long, as the letter ä takes two. It is added 16,667 times, giving
    // 200,004 bytes, and the ending brings the reason to 200,014. Two-byte letters throughout make
    // it likely that a cut at a plain byte count would split one.
    while (reason.size() < 200000)
        reason += "a dis\xC3\xA4ster ";
    reason += "at the end";
    TestCore& c = Start();
    StoreSessionEndNote(c, {Kept(E::NotKept, "the data table wine", "", "", reason.c_str())});
    plat::SetWriteFailureUnder(root, ENOSPC);
    EXPECT_NO_THROW(WriteSessionEndNote(c));
    plat::SetWriteFailureUnder("", 0);
    ASSERT_TRUE(std::filesystem::is_regular_file(SessionEndStateNotePath(c)));
    core.reset();
    TestCore& c2 = Start();
    const std::vector<SKeptWork> told = PendingSessionEndNote(c2);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].sReason, reason) << "whole";
    const std::string line = BoxLineOfKeptWork(told[0]);
    // The ellipsis takes three bytes and its two spaces one each, so these 5 bytes fit in the 8
    // allowed above the limit.
    EXPECT_LE(line.size(), kMostBoxLineBytes + 8);
    EXPECT_TRUE(line.starts_with("the data table wine: a dis\xC3\xA4ster a dis")) << line.substr(0, 40);
    EXPECT_TRUE(line.ends_with("at the end")) << line.substr(line.size() - 40);
    EXPECT_NE(line.find(" \xE2\x80\xA6 "), std::string::npos);
    // Whole UTF-8 characters on both sides of the ellipsis.
    for (size_t i = 0; i < line.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(line[i]);
        // Gets a character's length from its first byte: 0xC3 gives 2 and 0xE2, which starts the
        // ellipsis, gives 3. A continuation byte such as 0xA4 gives 0 and fails, which is how a
        // character cut at its front is found. Four-byte characters also give 0, and the text
        // contains none.
        const size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 0;
        ASSERT_NE(n, 0u) << "at " << i;
        // A character cut off at the end of the line is caught too: reading at the string's size
        // yields a zero byte, which is not a continuation byte.
        for (size_t k = 1; k < n; ++k)
            ASSERT_EQ(static_cast<unsigned char>(line[i + k]) & 0xC0, 0x80) << "at " << i + k;
        // Steps to the character's last byte; the loop's own increment then moves on to the next
        // character.
        i += n - 1;
    }
    const std::string text = SessionEndNoteText(told);
    EXPECT_NE(text.find("\n- " + line), std::string::npos);
    EXPECT_LT(text.size(), kMostBoxLineBytes + 200);
    // A short line is as it was.
    const SKeptWork brief = Kept(E::NotKept, "the data table oil", "", "", "full");
    EXPECT_EQ(BoxLineOfKeptWork(brief), KeptWorkLine(brief));
}

// A state folder that is not this account's own (a symbolic link, another account's folder) is not
// used: the account of a full data root and the kept files go to the next place, the state folder
// of the home, and the next start names the folder passed over. This account's own folder that
// others could write is closed to them and used; a "kept" folder that is a link is not offered.
TEST_F(StartupContextTest, AStateFolderNotTheUsersOwnIsPassedOverAndNamedInTheNote)
{
    using E = SKeptWork::EKept;
    namespace fs = std::filesystem;
    const TempDir home, elsewhere;
    // Copied into a string because the pointer from getenv may no longer hold after setenv. The
    // optional keeps an unset HOME apart from an empty one, so the end of the test can restore
    // either.
    const std::optional<std::string> savedHome =
        std::getenv("HOME") ? std::optional<std::string>(std::getenv("HOME")) : std::nullopt;
    ::setenv("HOME", home.path().c_str(), 1);
    const std::string xdgState = stateHome.path().string() + "/veltrane";
    const std::string homeState = home.path().string() + "/.local/state/veltrane";
    // make() builds the first state folder in the condition under test. Giving a folder to another
    // account needs superuser rights, so that case is left out when the tests run without them.
    struct Case {
        const char* sWhat;
        std::function<void()> make;
        std::string sUsed;   // the state folder used
        std::string sPassed; // why the first was passed over; "" when it is used
        bool bNeedsSuperuser = false;
    };
    const Case cases[] = {
        {"a symbolic link", [&] { fs::create_directory_symlink(elsewhere.path(), xdgState); }, homeState,
         "it is a symbolic link"},
        {"another account's folder",
         [&] {
             fs::create_directory(xdgState);
             ASSERT_EQ(::chown(xdgState.c_str(), 4242, 4343), 0);
         },
         homeState, "it belongs to another account (user id 4242)", true},
        {"this account's, open to others",
         [&] {
             fs::create_directory(xdgState);
             fs::permissions(xdgState, fs::perms::all);
         },
         xdgState, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sWhat);
        if (k.bNeedsSuperuser && ::geteuid() != 0)
            continue;
        // Both possible state folders are removed, so no note or folder is left from the case
        // before. remove_all deletes a symbolic link itself and leaves its target, so the folder
        // elsewhere survives.
        fs::remove_all(xdgState);
        fs::remove_all(home.path() / ".local");
        k.make();
        TestCore& c = Start();
        // Two places are offered for keeping files, and the second is "kept" in the state folder
        // in use. For a linked folder that is the one under HOME, for the user's own folder the
        // first one.
        const std::vector<std::string> places = SessionEndKeepPlaces(c);
        ASSERT_EQ(places.size(), 2u);
        EXPECT_EQ(places[1], k.sUsed + "/kept");
        // The data root is full: the account goes to the state folder used.
        StoreSessionEndNote(c, {Kept(E::NotKept, "the data table oil", "", "", "The disk is full")});
        plat::SetWriteFailureUnder(root, ENOSPC);
        EXPECT_NO_THROW(WriteSessionEndNote(c));
        plat::SetWriteFailureUnder("", 0);
        EXPECT_TRUE(SessionEndStateNotePath(c).starts_with(k.sUsed + "/session-end-"))
            << SessionEndStateNotePath(c);
        EXPECT_TRUE(fs::is_regular_file(SessionEndStateNotePath(c)));
        EXPECT_TRUE(fs::is_empty(elsewhere.path())) << "nothing through the link";
        core.reset();
        // Dropping the core without a save leaves the state note as the account's only home. With
        // the first folder in use only that one entry is told; with it passed over the text must
        // also name the folder, the reason and the one used instead.
        const std::vector<SKeptWork> told = PendingSessionEndNote(Start());
        const std::string text = SessionEndNoteText(told);
        if (k.sPassed.empty()) {
            EXPECT_EQ(told.size(), 1u) << text;
            // The folder was made open to all; after use, the write bits for group and others must
            // be gone.
            EXPECT_EQ(fs::status(xdgState).permissions() & (fs::perms::group_write | fs::perms::others_write),
                      fs::perms::none)
                << "closed to others";
        } else {
            EXPECT_NE(text.find("- the state folder " + xdgState + ": " + k.sPassed +
                                ", so the program keeps nothing there; it uses " + homeState + " instead"),
                      std::string::npos)
                << text;
        }
        ForgetSessionEndNote(*core);
        core.reset();
    }
    // A "kept" folder that is a link is not offered to the end of the session.
    fs::remove_all(xdgState);
    fs::create_directory(xdgState);
    fs::create_directory_symlink(elsewhere.path(), xdgState + "/kept");
    // With the linked "kept" folder left out, only one place remains of the usual two.
    EXPECT_EQ(SessionEndKeepPlaces(Start()).size(), 1u);
    if (savedHome)
        ::setenv("HOME", savedHome->c_str(), 1);
    else
        ::unsetenv("HOME");
}

TEST(FailureReason, TheBoxesTextsWithoutTheirTitlesAndActions)
{
    // The title and the action line are dropped and line breaks become spaces. Two equal boxes
    // give their text once, while different ones are joined by "; ". Where a box has only a title
    // and an action, the action stays, as in "Unable to save document; Not enough room", so that
    // the reason is not lost.
    const struct {
        std::vector<std::string> boxes;
        const char* sWant;
    } cases[] = {
        {{}, ""},
        {{"File Error\n\nThe disk is full:\n/lab/RESULT1.10D\n\nUnable to save document"},
         "The disk is full: /lab/RESULT1.10D"},
        {{"File Error\n\nThe disk is full:\n/lab/w.00P\n\nUnable to perform silent save",
          "File Error\n\nThe disk is full:\n/lab/w.00P\n\nUnable to perform silent save"},
         "The disk is full: /lab/w.00P"},
        {{"Memory Error\n\nUnable to save document", "Not enough room"},
         "Unable to save document; Not enough room"},
        // Why the system refused it stays; what the box told of the document after the action goes.
        {{"File Error\n\nThe file could not be accessed:\n/ro/w.00D\n\nYou have no right to write in the "
          "folder "
          "/ro: it is read-only for your account.\n\nUnable to save document\n\nThe table stays open with "
          "its "
          "changes; File > Save As... can save it in another folder."},
         "The file could not be accessed: /ro/w.00D You have no right to write in the folder /ro: it is "
         "read-only "
         "for your account."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FailureReason(c.boxes), c.sWant);
}

TEST_F(StartupContextTest, FourRecentEntriesWithTwoFilledStoreFourFields)
{
    TestCore& c = Start();
    c.GetRecentFileList()->SetSize(4);
    const std::string a = File("a.00D", 1000), b = File("b.00D", 1000);
    c.GetRecentFileList()->Add(a);
    c.GetRecentFileList()->Add(b);
    SaveStartupContext(c, {});
    const CDirectory& ctx = c.GetCurUserDefs()->GetContextDir();
    // The number of fields follows the size of the list and not the files in it: the unused third
    // and fourth places are stored as empty strings.
    EXPECT_EQ(ctx.GetNumFields(CTXT_E_STARTUP_MRUFILES), 4);
    std::string v;
    ASSERT_TRUE(ctx.GetDirItemStr(CTXT_E_STARTUP_MRUFILES, "MRUFile4", v));
    EXPECT_EQ(v, "");
    // An empty window list is still stored as a directory with no fields, which tells "no windows
    // were open" apart from "nothing was ever saved".
    EXPECT_TRUE(ctx.DirectoryExists(CTXT_E_STARTUP_OPENDOCUMENTS));
    EXPECT_EQ(ctx.GetNumFields(CTXT_E_STARTUP_OPENDOCUMENTS), 0);
}

TEST_F(StartupContextTest, BarStatesRoundTripAndAClosedBarStaysOff)
{
    TestCore& c = Start();
    ApplyDefaultBarStates(c, ComputeDefaultBarLayout(1920, 300, 400, 200, 500));
    // Closed after the defaults are applied, so that the stored state differs from the default one
    // and the restart cannot pass by applying the defaults again.
    c.GetCtrlBar(CAppCore::EdPlotsToolBar).Disable();
    SaveStartupContext(c, {});
    TestCore& c2 = Restart();
    ASSERT_TRUE(RestoreControlBars(c2));
    for (int i = 0; i < CAppCore::NumCtrlBars; ++i) {
        const bool bOn = c2.GetCtrlBar(static_cast<CAppCore::CtrlBar>(i)).IsEnabled();
        // Four bars are expected off: the one closed above, and three that the test leaves as the
        // default states set them. The other bars must come back on.
        const bool bOff = i == CAppCore::EdPlotsToolBar || i == CAppCore::VwDrawToolBar ||
                          i == CAppCore::VwTextWarningsBar || i == CAppCore::VwPlotIdentificationBar;
        EXPECT_EQ(bOn, !bOff) << CtrlBarStateItems()[static_cast<size_t>(i)];
    }
}

TEST_F(StartupContextTest, DefaultLayoutByScreenWidth)
{
    // The bar widths stay the same and only the screen changes. At 1920 both bars share the
    // viewer's row, at 1000 the source bar stays and the plots bar is disabled, and at 700 both
    // are disabled. The draw bar is disabled at each width.
    struct Case {
        int screen;
        bool source, plots, plotsOff, sourceOff;
    } cases[] = {
        {1920, true, true, false, false}, {1000, true, false, true, false}, {700, false, false, true, true}};
    for (const Case& k : cases) {
        const SDefaultBarLayout l = ComputeDefaultBarLayout(k.screen, 200, 350, 120, 300);
        EXPECT_EQ(l.bSourceOnViewerRow, k.source) << k.screen;
        EXPECT_EQ(l.bPlotsOnViewerRow, k.plots) << k.screen;
        EXPECT_EQ(l.bPlotsDisabled, k.plotsOff) << k.screen;
        EXPECT_EQ(l.bSourceDisabled, k.sourceOff) << k.screen;
        EXPECT_TRUE(l.bDrawDisabled);
    }
}

TEST(DockLayoutBytes, PaddedToAMultipleOfFourAndOldBlobsRefused)
{
    // At least one zero byte always follows the text, even when its length is already a multiple
    // of four: "a" needs at least 4 bytes and "abcd" at least 8. Reading back relies on that
    // terminator to find the end.
    for (const std::string& s : {std::string("a"), std::string("abcd"), std::string("layout2|x=1|")}) {
        const std::vector<uint8_t> b = DockLayoutToBytes(s);
        EXPECT_EQ(b.size() % 4, 0u);
        EXPECT_GT(b.size(), s.size());
        std::string back;
        ASSERT_TRUE(DockLayoutFromBytes(b, back));
        EXPECT_EQ(back, s);
    }
    // Filled beforehand to show that a refused blob leaves the caller's string untouched.
    std::string out = "kept";
    EXPECT_FALSE(DockLayoutFromBytes({1, 0, 0, 0, 7, 0, 0, 0}, out)); // binary
    EXPECT_FALSE(DockLayoutFromBytes({'a', 'b', 'c', 'd'}, out));     // no terminator
    EXPECT_FALSE(DockLayoutFromBytes({'a', 0, 'b', 0}, out));         // data after the text
    EXPECT_FALSE(DockLayoutFromBytes({}, out));
    EXPECT_EQ(out, "kept");
}

TEST(ClampRectToArea, PlacementsOutsideTheScreenComeBack)
{
    const SRect screen{0, 0, 1920, 1080};
    // A rectangle keeps its size if it fits and is only moved. The second is 800 by 600, so its
    // left becomes 1920 - 800 = 1120 and its top 1080 - 600 = 480. The third lies beyond the upper
    // left and moves to 0, 0. The last is larger than the screen and is cut to it.
    struct Case {
        SRect in, out;
    } cases[] = {{{100, 100, 900, 700}, {100, 100, 900, 700}},
                 {{5000, 3000, 5800, 3600}, {1120, 480, 1920, 1080}},
                 {{-900, -50, -100, 550}, {0, 0, 800, 600}},
                 {{0, 0, 4000, 3000}, {0, 0, 1920, 1080}}};
    for (const Case& k : cases) {
        const SRect r = ClampRectToArea(k.in, screen);
        EXPECT_EQ(r.left, k.out.left);
        EXPECT_EQ(r.top, k.out.top);
        EXPECT_EQ(r.right, k.out.right);
        EXPECT_EQ(r.bottom, k.out.bottom);
    }
}

} // namespace
} // namespace test
