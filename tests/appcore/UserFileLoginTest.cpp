// A user's file of defaults that the user may not read, or cannot read now, at the login: another
// account's copy, a file of the superuser's, a named pipe or a folder at its name, reads that fail
// on a network file system, entries that are not as the program writes them, a newer program's file.
// Nobody is kept out, nothing of such a file is read, renamed or written over, and no logout ends in
// an error because of it.

#include "CoreFixture.h"

#include "appcore/DataRootRights.h"
#include "appcore/StartupContext.h"
#include "appcore/SystemSetup.h"
#include "platform/File.h"
#include "store/Directory.h"
#include "store/FIB.h"
#include "store/Record.h"
#include "store/UserDefs.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kOther = 4242; // an account the account database does not know
constexpr gid_t kOtherGroup = 4343;

class UserFileLoginTest : public CoreFixture {
protected:
    ~UserFileLoginTest() override { plat::SetReadFailureUnder("", 0); }

    std::string Initials()
    {
        if (m_initials.empty())
            m_initials = (core ? *core : StartCore()).GetUserInitials("Anna Berg");
        return m_initials;
    }
    std::string UserFile() { return root + "SYSTEM/USERDEFS." + Initials(); }

    /// A user's file that reads, written by a login and a logout of Anna Berg with 7 recent files.
    std::string WriteGoodUserFile()
    {
        TestCore& c = StartCore();
        EXPECT_TRUE(c.LoginUser("Anna Berg"));
        c.GetCurUserDefs()->SetGnMRUSize(7);
        c.SaveCurUserDefs();
        return ReadFileBytes(UserFile());
    }

    /// The names of the system folder that begin with the user's file's name.
    std::vector<std::string> UserFileNames()
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(root + "SYSTEM"))
            if (e.path().filename().string().starts_with("USERDEFS."))
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    /// What stands at the user's file's name: its type, owner, mode and bytes.
    std::string Stands()
    {
        struct stat st = {};
        if (::lstat(UserFile().c_str(), &st) != 0)
            return "nothing";
        std::string s = std::to_string(st.st_mode) + " " + std::to_string(st.st_uid);
        if (S_ISREG(st.st_mode))
            s += " " + ReadFileBytes(UserFile());
        return s;
    }

    /// Gives the data root, its folders and files and the state folder to the account kOther and
    /// its group (the superuser's file within it is given back to the superuser by the caller).
    void GiveDataRootToTheOtherAccount()
    {
        for (const auto& e : fs::recursive_directory_iterator(root))
            ASSERT_EQ(::lchown(e.path().c_str(), kOther, kOtherGroup), 0);
        ASSERT_EQ(::chown(root.c_str(), kOther, kOtherGroup), 0);
        ASSERT_EQ(::chown(stateHome.path().c_str(), kOther, kOtherGroup), 0);
    }

    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& b : hooks.boxes)
            texts.push_back(b.text);
        return texts;
    }

private:
    std::string m_initials;
};

/// Runs `body` in a child process of the account kOther, in the group kOtherGroup alone; its answer,
/// or what went wrong.
std::string AsAnotherAccount(const std::function<std::string()>& body)
{
    int out[2];
    if (::pipe(out) != 0)
        return "(no pipe)";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        const gid_t g = kOtherGroup;
        std::string answer = "(not that account)";
        if (::setgroups(1, &g) == 0 && ::setgid(g) == 0 && ::setuid(kOther) == 0) {
            try {
                answer = body();
            } catch (...) {
                answer = "(an exception)";
            }
        }
        for (size_t done = 0; done < answer.size();) {
            const ssize_t w = ::write(out[1], answer.data() + done, answer.size() - done);
            if (w <= 0)
                break;
            done += size_t(w);
        }
        ::_exit(0);
    }
    ::close(out[1]);
    std::string answer;
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        answer.append(buf, size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return answer;
}

// What the program may not read at the user's file's name: one box names the file, its owner and
// the command that puts it right; the user logs in with the program's defaults; the file is
// neither read, renamed nor written over, at the login or the logout, and nothing else shows.
TEST_F(UserFileLoginTest, AFileTheUserMayNotReadIsHeldAndNamedWithTheCommandThatPutsItRight)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "files of another account need the superuser";
    const std::string good = WriteGoodUserFile();
    const std::string file = UserFile();
    const struct {
        const char* sWhat;
        std::function<void()> make;
        std::string sBox;
    } cases[] = {
        {"another account's 0600 copy",
         [&] {
             WriteFileBytes(file, good);
             ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
             ASSERT_EQ(::chown(file.c_str(), kOther, kOtherGroup), 0);
         },
         "The user defaults file\n" + file +
             "\nis a file of another account (user id 4242), which this data root does not serve: the "
             "program neither reads nor replaces it.\n\nAnna Berg begins with the program's default "
             "settings, which are not saved in that file this session. To put it right, the system "
             "administrator gives it to this account (root):\n    chown root " +
             file},
        {"a named pipe of this account", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
         "The user defaults file\n" + file +
             "\nis a named pipe of this account, not a file: the program neither reads nor replaces "
             "it.\n\nAnna Berg begins with the program's default settings, which are not saved in that "
             "file this session. To put it right, the system administrator removes it:\n    rm " +
             file},
        {"another account's named pipe",
         [&] {
             ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
             ASSERT_EQ(::chown(file.c_str(), kOther, kOtherGroup), 0);
         },
         "The user defaults file\n" + file +
             "\nis a named pipe of user id 4242, not a file: the program neither reads nor replaces "
             "it.\n\nAnna Berg begins with the program's default settings, which are not saved in that "
             "file this session. To put it right, its owner (user id 4242) or the system administrator "
             "removes it:\n    rm " +
             file},
        {"another account's folder",
         [&] {
             ASSERT_EQ(::mkdir(file.c_str(), 0700), 0);
             WriteFileBytes(file + "/theirs.txt", "a colleague's");
             ASSERT_EQ(::chown(file.c_str(), kOther, kOtherGroup), 0);
         },
         "The user defaults file\n" + file +
             "\nis a folder of user id 4242, not a file: the program neither reads nor replaces it.\n\n"
             "Anna Berg begins with the program's default settings, which are not saved in that file this "
             "session. To put it right, its owner (user id 4242) or the system administrator moves it "
             "out of the way:\n    mv " +
             file + " " + file + ".not-a-file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sWhat);
        fs::remove_all(file);
        c.make();
        const std::string before = Stands();
        const std::vector<std::string> names = UserFileNames();
        hooks.boxes.clear();
        TestCore& core2 = StartCore();
        ASSERT_TRUE(core2.LoginUser("Anna Berg")) << "nobody is kept out";
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.sBox});
        EXPECT_TRUE(core2.IsUserFileHeld());
        EXPECT_EQ(core2.GetCurUserDefs()->GetGnMRUSize(), 4) << "the program's defaults";
        // The session's work goes on; its end writes nothing over the file and shows nothing.
        core2.GetCurUserDefs()->SetGnMRUSize(9);
        SKeptWork w;
        w.eKept = SKeptWork::EKept::NewFile;
        w.sDocument = "the data table wine";
        w.sFile = root + "wine-2.00D";
        StoreSessionEndNote(core2, {w});
        EXPECT_NO_THROW(WriteSessionEndNote(core2));
        core2.SaveCurUserDefs();
        EXPECT_EQ(hooks.boxes.size(), 1u) << hooks.boxes.back().text;
        EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
        EXPECT_EQ(Stands(), before) << "neither read, renamed nor written over";
        EXPECT_EQ(UserFileNames(), names);
        // The next login says it again, and what the end of the session kept is told from the
        // user's state folder.
        hooks.boxes.clear();
        TestCore& core3 = StartCore();
        ASSERT_TRUE(core3.LoginUser("Anna Berg"));
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.sBox});
        const std::vector<SKeptWork> note = PendingSessionEndNote(core3);
        ASSERT_EQ(note.size(), 1u);
        EXPECT_EQ(note[0].sFile, w.sFile);
        ForgetSessionEndNote(core3);
        core3.SaveCurUserDefs();
        EXPECT_EQ(Stands(), before);
        core.reset();
    }

    // Put right, the file reads again and the session's settings are saved in it.
    fs::remove_all(file);
    WriteFileBytes(file, good);
    hooks.boxes.clear();
    TestCore& fixed = StartCore();
    ASSERT_TRUE(fixed.LoginUser("Anna Berg"));
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_FALSE(fixed.IsUserFileHeld());
    EXPECT_EQ(fixed.GetCurUserDefs()->GetGnMRUSize(), 7);
}

// Another account, whose data root holds a file of the superuser's with the rights 0600 (restored as
// root under umask 077): the account may not read it, logs in with the defaults after one box, and
// leaves the file as it is.
TEST_F(UserFileLoginTest, ASuperusersFileOfRights0600IsHeldForTheAccountThatMayNotReadIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as another account needs the superuser";
    const std::string good = WriteGoodUserFile();
    const std::string file = UserFile();
    core.reset();
    // The data root, its state folder and the home are the other account's; the user's file root's.
    ASSERT_NO_FATAL_FAILURE(GiveDataRootToTheOtherAccount());
    ASSERT_EQ(::chown(file.c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    const std::string answer = AsAnotherAccount([&] {
        hooks.boxes.clear();
        TestCore c;
        pAppCore = &c;
        c.SetInstalledPath(root);
        if (!c.Initialize())
            return std::string("(no start)");
        const bool bIn = c.LoginUser("Anna Berg");
        const int mru = bIn ? c.GetCurUserDefs()->GetGnMRUSize() : -1;
        c.SaveCurUserDefs();
        std::string s = std::string(bIn ? "in" : "out") + " " + std::to_string(mru);
        for (const auto& b : hooks.boxes)
            s += "\n--\n" + b.text;
        pAppCore = nullptr;
        return s;
    });
    EXPECT_EQ(answer,
              "in 4\n--\nThe user defaults file\n" + file +
                  "\nis a file of root (mode 0600) that gives this account (user id 4242) no right to "
                  "read it: the program neither reads nor replaces it.\n\nAnna Berg begins with the "
                  "program's default settings, which are not saved in that file this session. To put "
                  "it right, the system administrator gives it to this account (user id 4242):\n    "
                  "chown 4242 " +
                  file);
    struct stat st = {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(ReadFileBytes(file), good);
}

// Reads of a healthy user's file that fail as a network file system fails them: one stale handle is
// read again and the login is as ever; a read that times out every time is named by its own name,
// the file is left as it is (never set aside as damaged) and the logout does not write over it.
TEST_F(UserFileLoginTest, AReadThatFailsIsTriedAgainAndOneThatKeepsFailingIsNamedNotSetAside)
{
    const std::string good = WriteGoodUserFile();
    const std::string file = UserFile();
    const struct {
        const char* sWhat;
        int err, nTimes;
        std::string sBox; // "" for none
    } cases[] = {
        {"a stale handle once", ESTALE, 1, ""},
        {"no lock once", ENOLCK, 1, ""},
        {"a time-out every time", ETIMEDOUT, -1,
         "The user defaults file\n" + file +
             "\ncould not be read: The file system did not answer in time (Connection timed out, 4 tries). "
             "The file is left as it is.\n\nAnna Berg begins with the program's default settings, which are "
             "not saved in that file this session; the next login reads it again."},
        {"a stale handle every time", ESTALE, -1,
         "The user defaults file\n" + file +
             "\ncould not be read: The network file system's handle of the file is stale (Stale file "
             "handle, 4 tries). The file is left as it is.\n\nAnna Berg begins with the program's default "
             "settings, which are not saved in that file this session; the next login reads it again."},
        {"a failing disk", EIO, -1,
         "The user defaults file\n" + file +
             "\ncould not be read: There was a hardware error (Input/output error, 1 try). The file is left "
             "as "
             "it is.\n\nAnna Berg begins with the program's default settings, which are not saved in that "
             "file "
             "this session; the next login reads it again."},
        {"no memory every time", ENOMEM, -1,
         "The user defaults file\n" + file +
             "\ncould not be read: The system had no memory left for the read (Cannot allocate memory, 4 "
             "tries). The file is left as it is.\n\nAnna Berg begins with the program's default settings, "
             "which are not saved in that file this session; the next login reads it again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sWhat);
        hooks.boxes.clear();
        TestCore& c2 = StartCore();
        plat::SetReadFailureUnder(file, c.err, c.nTimes);
        ASSERT_TRUE(c2.LoginUser("Anna Berg"));
        plat::SetReadFailureUnder("", 0);
        EXPECT_EQ(BoxTexts(), c.sBox.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.sBox});
        EXPECT_EQ(c2.GetCurUserDefs()->GetGnMRUSize(), c.sBox.empty() ? 7 : 4);
        EXPECT_EQ(c2.IsUserFileHeld(), !c.sBox.empty());
        c2.GetCurUserDefs()->SetGnMRUSize(c.sBox.empty() ? 7 : 9);
        c2.SaveCurUserDefs();
        EXPECT_EQ(UserFileNames(), std::vector<std::string>{"USERDEFS." + Initials()}) << "nothing set aside";
        EXPECT_EQ(hooks.boxes.size(), c.sBox.empty() ? 0u : 1u);
        core.reset();
        // Whatever happened, the next login reads the user's own settings.
        hooks.boxes.clear();
        TestCore& c3 = StartCore();
        ASSERT_TRUE(c3.LoginUser("Anna Berg"));
        EXPECT_TRUE(hooks.boxes.empty());
        EXPECT_EQ(c3.GetCurUserDefs()->GetGnMRUSize(), 7);
        c3.SaveCurUserDefs();
        core.reset();
    }
    (void)good;
}

// A plot option of the right kind but out of range is named in the login's one box with the
// other entries that take the program's value, never in a box of its own that names neither the
// file nor the entry; the logout writes the value taken, and the next login is quiet.
TEST_F(UserFileLoginTest, APlotOptionOutOfRangeIsNamedInTheLoginsOneBox)
{
    TestCore& c = StartCore();
    ASSERT_TRUE(c.LoginUser("Anna Berg"));
    c.GetCurUserDefs()->GetViewerDefs().Set_nOrientation(12, PT_1V);
    c.SaveCurUserDefs();
    hooks.boxes.clear();
    TestCore& c2 = StartCore();
    ASSERT_TRUE(c2.LoginUser("Anna Berg"));
    ASSERT_EQ(hooks.boxes.size(), 1u) << hooks.boxes.back().text;
    const std::string& text = hooks.boxes[0].text;
    EXPECT_TRUE(text.starts_with("The user defaults file\n" + UserFile() +
                                 "\nholds entries that are not as the program writes them:\n"))
        << text;
    EXPECT_NE(text.find("\n    Viewer\\LinePlot\\Orientation\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("maintainers"), std::string::npos);
    EXPECT_EQ(c2.GetCurUserDefs()->GetViewerDefs().GetOptions(PT_1V).Get_nOrientation(), 10);
    c2.SaveCurUserDefs();
    hooks.boxes.clear();
    TestCore& c3 = StartCore();
    ASSERT_TRUE(c3.LoginUser("Anna Berg"));
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_EQ(c3.GetCurUserDefs()->GetViewerDefs().GetOptions(PT_1V).Get_nOrientation(), 10);
}

/// The bytes of `file` with the kind of the first field named `name` set to `kind`.
std::string WithFieldKind(const std::string& bytes, const std::string& name, int32_t kind)
{
    std::string utf16;
    for (const char ch : name) {
        utf16 += ch;
        utf16 += '\0';
    }
    utf16 += std::string(2, '\0');
    const size_t at = bytes.find(utf16);
    if (at == std::string::npos)
        return {};
    std::string out = bytes;
    rec::PutI32(reinterpret_cast<uint8_t*>(out.data()), at + 80, kind);
    return out;
}

// A damaged user's file that still loads: entries of another kind than the program writes (the plot
// option that once stopped File > Exit with an internal error, a setting of the General page) and a
// number out of its range take their defaults, one box names them, and the logout writes the file
// anew without an internal error; the next login is quiet and keeps the rest of the settings.
TEST_F(UserFileLoginTest, EntriesThatAreNotAsTheProgramWritesThemTakeTheirDefaultsAndAreNamed)
{
    TestCore& c = StartCore();
    ASSERT_TRUE(c.LoginUser("Anna Berg"));
    c.GetCurUserDefs()->SetEdGridVisible(false);
    c.GetCurUserDefs()->SetEdDecimals(99);
    CDirectory& ctx = c.GetCurUserDefs()->GetContextDir();
    ASSERT_TRUE(ctx.CreateDirectory("Startup\\ControlBarState"));
    ASSERT_TRUE(ctx.SetDirItemStr("Startup\\ControlBarState", "GnToolBar", "on"));
    ASSERT_TRUE(ctx.CreateDirectory("FillMissInfo"));
    ASSERT_TRUE(ctx.SetDirItemInt("FillMissInfo", "LoadData", 2));
    c.SaveCurUserDefs();
    std::string bytes = ReadFileBytes(UserFile());
    bytes = WithFieldKind(bytes, "Residuals", DFT_BOOL);
    ASSERT_FALSE(bytes.empty());
    bytes = WithFieldKind(bytes, "MRUSize", DFT_BOOL);
    ASSERT_FALSE(bytes.empty());
    WriteFileBytes(UserFile(), bytes);

    hooks.boxes.clear();
    TestCore& c2 = StartCore();
    ASSERT_TRUE(c2.LoginUser("Anna Berg"));
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(
        hooks.boxes[0].text,
        "The user defaults file\n" + UserFile() +
            "\nholds entries that are not as the program writes them:\n    General\\MRUSize\n    "
            "Editor\\Decimals\n    Viewer\\LinePlot\\Residuals\n    Startup\\ControlBarState\\GnToolBar\n    "
            "FillMissInfo\\LoadData\n\nEach of them takes the program's "
            "default, which is saved in the file at the end of the session; the rest of Anna Berg's "
            "settings are read as they were.");
    EXPECT_EQ(c2.GetCurUserDefs()->GetGnMRUSize(), 4);
    EXPECT_EQ(c2.GetCurUserDefs()->GetEdDecimals(), 4);
    EXPECT_FALSE(c2.GetCurUserDefs()->GetEdGridVisible()) << "the rest as it was";
    // What reads those entries again goes on without an internal error: the bars at the start, the
    // sheet's OK.
    RestoreControlBars(c2);
    CSystemSetup sheet(c2, SSetupServices{});
    EXPECT_TRUE(sheet.OK(CSystemSetup::General));
    // The logout (File > Exit) writes every entry again: no internal error, no box.
    c2.SaveCurUserDefs();
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    EXPECT_EQ(hooks.boxes.size(), 1u);
    hooks.boxes.clear();
    TestCore& c3 = StartCore();
    ASSERT_TRUE(c3.LoginUser("Anna Berg"));
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_FALSE(c3.GetCurUserDefs()->GetEdGridVisible());
    int32_t n = 0;
    EXPECT_TRUE(c3.GetCurUserDefs()->GetContextDir().GetDirItemInt("Viewer\\LinePlot", "Residuals", n));

    // The options alone, saved over a field of another kind, replace it.
    CDirectory dir;
    dir.Initialize();
    CViewerDefs defs;
    defs.SaveToContextDir(dir);
    ASSERT_TRUE(dir.DeleteField("Viewer\\BoxPlot", "Grid"));
    ASSERT_TRUE(dir.SetDirItemStr("Viewer\\BoxPlot", "Grid", "yes"));
    defs.SaveToContextDir(dir);
    bool b = false;
    EXPECT_TRUE(dir.GetDirItemBool("Viewer\\BoxPlot", "Grid", b));
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

// A newer program's user's file (a later version, with a longer top record or a record of a kind
// this program does not know, or neither) is not read and not written over: it is set aside whole
// as ".newer-<date>", and the user logs in with the program's defaults after one box that says so.
// Only the version says that a file is newer: this version's file with a longer top record or a
// record no reader asks for (doubled bytes of its last record) is damaged, and set aside as such.
TEST_F(UserFileLoginTest, ANewerProgramsFileIsSetAsideWholeAsNewerAndADamagedOneAsDamaged)
{
    const std::string good = WriteGoodUserFile();
    const auto later = [](std::string bytes) {
        rec::PutI32(reinterpret_cast<uint8_t*>(bytes.data()), 92, CFIB::CREATOR_VERSION + 1);
        return bytes;
    };
    std::string longer = good;
    rec::PutI32(reinterpret_cast<uint8_t*>(longer.data()), 252, CUserDefs::STRUCT_SIZE + 8);
    longer.insert(CUserDefs::STRUCT_SIZE, std::string(8, '\0'));
    std::string unknown = good;
    {
        uint8_t rec[rec::RECORD_HEAD_SIZE + 4] = {};
        rec::PutHead(rec, 0, rec::SRecordHead{9999, 1, 1, 4});
        unknown.append(reinterpret_cast<const char*>(rec), sizeof rec);
    }
    // The last record's bytes once more: its head is there twice, the second never read.
    std::string doubled = good;
    {
        size_t pos = CUserDefs::STRUCT_SIZE, last = pos;
        while (pos + rec::RECORD_HEAD_SIZE <= good.size()) {
            const rec::SRecordHead head = rec::GetHead(reinterpret_cast<const uint8_t*>(good.data()), pos);
            last = pos;
            pos += rec::RECORD_HEAD_SIZE + size_t(head.nNumEntries) * size_t(head.nStructSize);
        }
        ASSERT_EQ(pos, good.size());
        ASSERT_GT(last, size_t(CUserDefs::STRUCT_SIZE));
        doubled += good.substr(last);
    }
    struct {
        const char* what;
        std::string bytes;
        bool bNewer;
    } cases[] = {
        {"a later version", later(good), true},
        {"a later version with a longer top record", later(longer), true},
        {"a later version with a record of an unknown kind", later(unknown), true},
        {"this version with a longer top record", longer, false},
        {"this version with a record of an unknown kind", unknown, false},
        {"this version with its last record doubled", doubled, false},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.what);
        for (const auto& e : fs::directory_iterator(root + "SYSTEM"))
            if (e.path().filename().string().starts_with("USERDEFS." + Initials() + "."))
                fs::remove(e.path());
        WriteFileBytes(UserFile(), cs.bytes);
        hooks.boxes.clear();
        TestCore& c = StartCore();
        ASSERT_TRUE(c.LoginUser("Anna Berg"));
        const std::string kind = cs.bNewer ? ".newer-" : ".damaged-";
        std::vector<std::string> aside;
        for (const auto& e : fs::directory_iterator(root + "SYSTEM"))
            if (e.path().filename().string().starts_with("USERDEFS." + Initials() + "."))
                aside.push_back(e.path().string());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(aside[0].find(kind), std::string::npos) << aside[0];
        EXPECT_EQ(ReadFileBytes(aside[0]), cs.bytes) << "whole";
        EXPECT_EQ(c.GetCurUserDefs()->GetGnMRUSize(), 4);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(
            hooks.boxes[0].text,
            "The user defaults file\n" + UserFile() + "\ncannot be read (" +
                (cs.bNewer ? "a newer version of the program wrote it, with what this version does not know"
                           : "The file is damaged: its records are not as the version of the program "
                             "that wrote it writes them") +
                "). It is set aside as\n" + aside[0] +
                "\n\nAnna Berg begins with the program's default settings. " +
                (cs.bNewer ? "The file is kept whole under that name: the newer program reads it again once "
                             "it has its name back."
                           : "Lost with the file: the defaults Anna Berg set, the note of what the end of "
                             "the last session kept, and the list of the windows it left open."));
        c.SaveCurUserDefs();
        EXPECT_EQ(ReadFileBytes(aside[0]), cs.bytes);
        core.reset();
    }
    // This program's own file reads as ever.
    WriteFileBytes(UserFile(), good);
    hooks.boxes.clear();
    ASSERT_TRUE(StartCore().LoginUser("Anna Berg"));
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_EQ(core->GetCurUserDefs()->GetGnMRUSize(), 7);
}

// This account's own file whose mode refuses what a session does with it: the mode is judged as for
// any account, the superuser too (who could read and write it all the same). No right to read it:
// held, one box with the command that puts it right; read but no right to write it: read and held,
// one box saying so. Either way the logout writes nothing over it and ends without a box of its own.
TEST_F(UserFileLoginTest, AnOwnFileWhoseModeRefusesTheReadOrTheWriteIsHeldWhoeverTheAccountIs)
{
    const std::string good = WriteGoodUserFile();
    const std::string file = UserFile();
    const std::string me = dataroot::AccountName(::geteuid());
    const auto noRead = [&](const char* mode) {
        return "The user defaults file\n" + file + "\nis a file of this account (mode " + mode +
               ") that gives this account (" + me +
               ") no right to read it: the program neither reads nor replaces it.\n\nAnna Berg begins with "
               "the program's default settings, which are not saved in that file this session. To put it "
               "right, this account gives itself the right to read and write it:\n    chmod u+rw " +
               file;
    };
    const auto noWrite = [&](const char* mode) {
        return "The user defaults file\n" + file + "\nis a file of this account (mode " + mode +
               ") that gives this account (" + me +
               ") no right to write it: the program reads it but does not replace it.\n\nAnna Berg begins "
               "with the settings in it, and what changes this session is not saved in that file. To put "
               "it right, this account gives itself the right to read and write it:\n    chmod u+rw " +
               file;
    };
    const struct {
        mode_t mode;
        std::string sBox;
        int32_t nMRU; // what the session begins with: 7 read from the file, 4 the defaults
    } cases[] = {
        {0000, noRead("0000"), 4},
        {0200, noRead("0200"), 4},
        {0400, noWrite("0400"), 7},
        {0500, noWrite("0500"), 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        WriteFileBytes(file, good);
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        hooks.boxes.clear();
        TestCore& in = StartCore();
        ASSERT_TRUE(in.LoginUser("Anna Berg"));
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.sBox});
        EXPECT_TRUE(in.IsUserFileHeld());
        EXPECT_EQ(in.GetCurUserDefs()->GetGnMRUSize(), c.nMRU);
        in.GetCurUserDefs()->SetGnMRUSize(9);
        EXPECT_NO_THROW(WriteSessionEndNote(in));
        EXPECT_NO_THROW(in.SaveCurUserDefs());
        EXPECT_EQ(hooks.boxes.size(), 1u) << "no box at the logout";
        EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
        struct stat st = {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
        EXPECT_EQ(ReadFileBytes(file), good) << "never written over";
        core.reset();
    }
}

// A read the system refuses although the file's mode lets this account read it (an access control
// list, a network file system that maps the superuser to nobody): the box says so and names what
// can put it right; no change of the mode is offered, since none can.
TEST_F(UserFileLoginTest, AReadRefusedAlthoughTheModeAllowsItAdvisesNoChangeOfTheMode)
{
    const std::string good = WriteGoodUserFile();
    const std::string file = UserFile();
    // A file of the mode 0400 is read-only besides: the refused read is its one box all the same.
    const struct {
        mode_t mode;
        const char* sMode;
    } modes[] = {{0600, "0600"}, {0400, "0400"}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.sMode);
        ASSERT_EQ(::chmod(file.c_str(), m.mode), 0);
        hooks.boxes.clear();
        TestCore& c = StartCore();
        plat::SetReadFailureUnder(file, EACCES);
        ASSERT_TRUE(c.LoginUser("Anna Berg"));
        plat::SetReadFailureUnder("", 0);
        EXPECT_EQ(
            BoxTexts(),
            std::vector<std::string>{
                "The user defaults file\n" + file + "\nis a file of this account (mode " + m.sMode +
                ") whose mode lets this account (" + dataroot::AccountName(::geteuid()) +
                ") read it, and the system refused the read all the same (Permission denied): the "
                "program neither reads nor replaces it.\n\nAnna Berg begins with the program's default "
                "settings, which are not saved in that file this session. To put it right, the system "
                "administrator finds what refuses the read, which no change of its mode can put right: "
                "an access control list on the file, which\n    getfacl " +
                file + "\nshows and its owner removes with\n    setfacl -b " + file +
                "\nor a network file system that maps this account to another (its root squash maps the "
                "superuser to an account of no rights), which the file server's export of the folder "
                "decides."});
        EXPECT_TRUE(c.IsUserFileHeld());
        EXPECT_EQ(c.GetCurUserDefs()->GetGnMRUSize(), 4);
        c.GetCurUserDefs()->SetGnMRUSize(9);
        c.SaveCurUserDefs();
        ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
        EXPECT_EQ(ReadFileBytes(file), good);
        core.reset();
    }
}

// An access control list on a file of the superuser's in a data root shared through its group, whose
// mode (0660) lets the account read and write it: the list refuses what the mode allows. One box
// names the list and the command that puts it right (no change of the mode, which it already has);
// nothing is written over the file; the command in the box makes the next login read it.
TEST_F(UserFileLoginTest, AnAccessListThatRefusesWhatTheModeAllowsIsNamedInOneBoxWithItsCommand)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "an access control list refuses only an account that is not the superuser";
    const std::string good = WriteGoodUserFile();
    const std::string file = UserFile();
    core.reset();
    // The data root is the other account's, shared with its group; the user's file the superuser's.
    ASSERT_NO_FATAL_FAILURE(GiveDataRootToTheOtherAccount());
    ASSERT_EQ(::chmod(root.c_str(), 02770), 0);
    ASSERT_EQ(::chmod((root + "SYSTEM").c_str(), 02770), 0);
    const auto setfacl = [&](const std::string& args) {
        return std::system(("setfacl " + args + " " + file + " 2>&1").c_str());
    };
    // The login of Anna Berg as the other account, its boxes and the logout's, and what it read.
    const auto login = [&] {
        return AsAnotherAccount([&] {
            hooks.boxes.clear();
            TestCore c;
            pAppCore = &c;
            c.SetInstalledPath(root);
            if (!c.Initialize())
                return std::string("(no start)");
            const bool bIn = c.LoginUser("Anna Berg");
            std::string s = std::string(bIn ? "in " : "out ") +
                            (bIn ? std::to_string(c.GetCurUserDefs()->GetGnMRUSize()) : "-") +
                            (c.IsUserFileHeld() ? " held" : "");
            c.SaveCurUserDefs();
            for (const auto& b : hooks.boxes)
                s += "\n--\n" + b.text;
            pAppCore = nullptr;
            return s;
        });
    };
    const std::string fix = "setfacl -m u:4242:rw " + file;
    const std::string remedy = "To put it right, the system administrator gives this account (user id 4242) "
                               "the right to read and write it in the list, which\n    getfacl " +
                               file + "\nshows and no change of its mode can put right:\n    " + fix;
    const std::string readRefused =
        "in 4 held\n--\nThe user defaults file\n" + file +
        "\nis a file of root (mode 0660) whose mode lets this account (user id 4242) read it, and whose "
        "access control list refuses it the read: the program neither reads nor replaces it.\n\nAnna Berg "
        "begins with the program's default settings, which are not saved in that file this session. " +
        remedy;
    const struct {
        const char* sEntry; // what setfacl -m adds
        std::string sAnswer;
    } cases[] = {
        {"u:4242:---", readRefused},
        // The entry of a group of the account's decides before the others' bits (the mode 0666).
        {"g:4343:---", readRefused},
        {"u:4242:r--",
         "in 7 held\n--\nThe user defaults file\n" + file +
             "\nis a file of root (mode 0660) whose mode lets this account (user id 4242) write it, and "
             "whose access control list refuses it the write: the program reads it but does not replace "
             "it.\n\nAnna Berg begins with the settings in it, and what changes this session is not saved "
             "in that file. " +
             remedy},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sEntry);
        const bool bGroupEntry = c.sEntry[0] == 'g';
        fs::remove_all(file);
        WriteFileBytes(file, good);
        ASSERT_EQ(::chown(file.c_str(), 0, bGroupEntry ? 0 : kOtherGroup), 0);
        ASSERT_EQ(::chmod(file.c_str(), bGroupEntry ? 0666 : 0660), 0);
        ASSERT_EQ(setfacl(std::string("-m ") + c.sEntry), 0) << "setfacl (Debian's acl) on " << file;
        std::string answer = c.sAnswer;
        if (bGroupEntry) {
            const std::string from = "(mode 0660)";
            answer.replace(answer.find(from), from.size(), "(mode 0666)");
        }
        EXPECT_EQ(login(), answer);
        EXPECT_EQ(ReadFileBytes(file), good) << "never written over";
        // The command of the box, and the next login reads the file quietly.
        ASSERT_EQ(std::system((fix + " 2>&1").c_str()), 0);
        EXPECT_EQ(login(), "in 7");
    }
}

// Settings changed in System Setup while the user's file is held hold for the session, and the sheet
// says at once that they are not saved and why; nothing is written over the file.
TEST_F(UserFileLoginTest, SettingsChangedWhileTheUserFileIsHeldAreSaidNotToBeSaved)
{
    const std::string good = WriteGoodUserFile();
    const std::string file = UserFile();
    ASSERT_EQ(::chmod(file.c_str(), 0000), 0);
    TestCore& c = StartCore();
    ASSERT_TRUE(c.LoginUser("Anna Berg"));
    ASSERT_TRUE(c.IsUserFileHeld());
    hooks.boxes.clear();
    {
        CSystemSetup sheet(c, SSetupServices{});
        sheet.m_general.m_nMRUSize = 9;
        sheet.m_general.SetModified();
        ASSERT_TRUE(sheet.OK(CSystemSetup::General));
    }
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"These settings hold for the rest of this session, and they "
                                       "are not saved: the user defaults file\n" +
                                       file +
                                       "\nis not written this session (the box at the login "
                                       "said why and how to put it right). Once the file is put "
                                       "right, set them again after the next login."});
    EXPECT_EQ(c.GetCurUserDefs()->GetGnMRUSize(), 9) << "the session uses them";
    // A sheet that changes nothing says nothing.
    hooks.boxes.clear();
    {
        CSystemSetup sheet(c, SSetupServices{});
        ASSERT_TRUE(sheet.OK(CSystemSetup::General));
    }
    EXPECT_TRUE(hooks.boxes.empty());
    c.SaveCurUserDefs();
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    EXPECT_EQ(ReadFileBytes(file), good);
}

} // namespace
} // namespace test
