#include "platform/TempFiles.h"
#include "platform/InstanceLock.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
mode_t ModeOf(const std::string& path)
{
    struct stat st = {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 0777;
}
} // namespace

TEST(TempFiles, PrivateFolderAndFilesAreForThisUserOnly)
{
    const std::string folder = plat::TempFolder();
    EXPECT_EQ(folder, plat::TempFolder());
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_EQ(fs::path(folder).filename().string().rfind(plat::TempFolderStem(::getpid()), 0), 0u);

    plat::CTempFile t = plat::CreateTempFile();
    EXPECT_EQ(fs::path(t.path).parent_path().string(), folder);
    EXPECT_EQ(ModeOf(t.path), 0600u);
    const std::string name = fs::path(t.path).filename().string();
    EXPECT_EQ(name.rfind("CTF", 0), 0u);
    EXPECT_EQ(name.substr(name.size() - 4), ".TMP");
    t.file->Write("abc", 3);
    EXPECT_EQ(t.file->GetLength(), 3u);

    const std::string kept = plat::MakeTempFileName(true);
    EXPECT_TRUE(fs::exists(kept));
    const std::string gone = plat::MakeTempFileName(false);
    EXPECT_FALSE(gone.empty());
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_NE(kept, gone);

    plat::RemoveTempFolder();
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_NE(plat::TempFolder(), folder);
}

TEST(TempFiles, LeftoversOfEndedProcessesGoOthersStay)
{
    test::TempDir base;
    // A process that has ended.
    const pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0)
        ::_exit(0);
    // A process that still runs, until the test ends.
    const pid_t alive = ::fork();
    ASSERT_GE(alive, 0);
    if (alive == 0) {
        ::pause();
        ::_exit(0);
    }
    const std::string aliveStem = plat::TempFolderStem(alive);
    ::waitpid(dead, nullptr, 0);
    ASSERT_FALSE(aliveStem.empty());
    const std::string ownStem = plat::TempFolderStem(::getpid());

    const std::string deadFolder = base.File("veltrane-" + std::to_string(dead) + "-12345-aaaaaa");
    const std::string aliveFolder = base.File(aliveStem + "bbbbbb");
    const std::string ownFolder = base.File(ownStem + "cccccc");
    // This process's number with another start time: the number was reused.
    const std::string reusedFolder = base.File("veltrane-" + std::to_string(::getpid()) + "-1-dddddd");
    const std::string otherName = base.File("veltrane-notes");
    for (const auto& d : {deadFolder, aliveFolder, ownFolder, reusedFolder, otherName}) {
        fs::create_directory(d);
        test::WriteFileBytes(d + "/CTF1234.TMP", "x");
    }
    // A link with a leftover's name is not followed nor removed.
    const std::string linkName = base.File("veltrane-" + std::to_string(dead) + "-12345-link");
    fs::create_directory_symlink(otherName, linkName);

    EXPECT_EQ(plat::RemoveTempLeftovers(base.path().string()), 2);
    EXPECT_FALSE(fs::exists(deadFolder));
    EXPECT_FALSE(fs::exists(reusedFolder));
    EXPECT_TRUE(fs::exists(aliveFolder + "/CTF1234.TMP"));
    EXPECT_TRUE(fs::exists(ownFolder + "/CTF1234.TMP"));
    EXPECT_TRUE(fs::exists(otherName + "/CTF1234.TMP"));
    EXPECT_TRUE(fs::is_symlink(linkName));

    ::kill(alive, SIGKILL);
    ::waitpid(alive, nullptr, 0);
    EXPECT_EQ(plat::RemoveTempLeftovers(base.path().string()), 1);
    EXPECT_FALSE(fs::exists(aliveFolder));
}

TEST(TempFiles, FolderIsRemovedAtNormalExit)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child makes its own folder and ends through exit().
        const std::string folder = plat::TempFolder();
        plat::CreateTempFile();
        (void)!::write(fds[1], folder.c_str(), folder.size());
        ::close(fds[1]);
        std::exit(0);
    }
    ::close(fds[1]);
    std::string folder;
    char buf[256];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof(buf))) > 0;)
        folder.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder, plat::TempFolder());
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(fs::exists(plat::TempFolder())); // the child left the parent's folder alone
}

// Where no private runtime folder is given, the program takes one of its own: in the shared
// temporary folder, or where another account (or anything else) holds that name, in the user's own
// state folder, one for each machine.
TEST(TempFiles, TheRuntimeFolderIsTheUsersAloneAndNeverAnothers)
{
    test::TempDir dir;
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedXdg = saved ? saved : "";
    const char* savedState = std::getenv("XDG_STATE_HOME");
    const std::string savedStateHome = savedState ? savedState : "";
    const std::string base = dir.File("tmp");
    fs::create_directory(base);
    const std::string name = base + "/veltrane-runtime-" + std::to_string(::getuid());
    ::setenv("XDG_STATE_HOME", dir.File("state").c_str(), 1);
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    const std::string own = dir.File("state") + "/veltrane/runtime-" + host;
    const std::string privateXdg = dir.File("xdg");
    fs::create_directory(privateXdg);
    ::chmod(privateXdg.c_str(), 0700);
    const std::string openXdg = dir.File("xdg-open");
    fs::create_directory(openXdg);
    ::chmod(openXdg.c_str(), 0755);
    struct SCase {
        const char* what;
        const char* xdg; // nullptr: unset
        std::function<void()> prepare;
        std::string want; // a private folder of this user's
    } cases[] = {
        {"a private runtime folder is used", privateXdg.c_str(), [] {}, privateXdg},
        {"one open to others is not", openXdg.c_str(), [] {}, name},
        {"without one, a new private folder", nullptr, [] {}, name},
        {"the folder made before", nullptr, [] {}, name},
        {"a folder others can enter: the user's own", nullptr, [&] { ::chmod(name.c_str(), 0755); }, own},
        {"the user's own once more", nullptr, [] {}, own},
        {"the user's own, opened to others, closed again", nullptr, [&] { ::chmod(own.c_str(), 0755); }, own},
        {"a file in its place", nullptr,
         [&] {
             fs::remove_all(name);
             test::WriteFileBytes(name, "x");
         },
         own},
        {"a link in its place", nullptr,
         [&] {
             fs::remove_all(name);
             fs::create_directory_symlink(privateXdg, name);
         },
         own},
        {"another account's folder in its place", nullptr,
         [&] {
             fs::remove_all(name);
             fs::create_directory(name);
             ::chmod(name.c_str(), 0700);
             if (::geteuid() == 0)
                 (void)::chown(name.c_str(), 65534, 65534);
             else
                 ::chmod(name.c_str(), 0777); // a stand-in: a folder this user cannot keep to itself
         },
         own},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.xdg)
            ::setenv("XDG_RUNTIME_DIR", c.xdg, 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        c.prepare();
        EXPECT_EQ(plat::PrivateRuntimeFolder(base), c.want);
        if (c.want == name || c.want == own) {
            EXPECT_EQ(ModeOf(c.want), 0700u);
        }
    }
    // Without a home nor a state folder of its own there is none.
    ::unsetenv("XDG_STATE_HOME");
    const char* savedHome = std::getenv("HOME");
    const std::string home = savedHome ? savedHome : "";
    ::setenv("HOME", dir.File("file").c_str(), 1);
    test::WriteFileBytes(dir.File("file"), "x");
    EXPECT_EQ(plat::PrivateRuntimeFolder(base), "");
    if (savedHome)
        ::setenv("HOME", home.c_str(), 1);
    if (!savedStateHome.empty())
        ::setenv("XDG_STATE_HOME", savedStateHome.c_str(), 1);
    if (saved)
        ::setenv("XDG_RUNTIME_DIR", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
}

// With no runtime folder of the system's, the temporary folder's name another account's and the
// state folder XDG_STATE_HOME names another's too, the runtime folder is in the state folder the
// program keeps this account's state in (the home's), so that a second start of the account finds
// the lock of the first there; where no state folder of its own can be had there is none.
TEST(TempFiles, TheRuntimeFolderFallsBackToTheOwnStateFolderThatTheNoteUses)
{
    test::TempDir dir;
    struct SEnv {
        const char* name;
        std::string value;
        bool set;
    } saved[] = {{"XDG_RUNTIME_DIR", "", false}, {"XDG_STATE_HOME", "", false}, {"HOME", "", false}};
    for (SEnv& e : saved)
        if (const char* v = std::getenv(e.name)) {
            e.value = v;
            e.set = true;
        }
    const std::string base = dir.File("tmp");
    fs::create_directory(base);
    // The temporary folder's name: a link, which is never this account's folder.
    fs::create_directory_symlink(dir.path(), base + "/veltrane-runtime-" + std::to_string(::getuid()));
    // XDG_STATE_HOME's folder: another account's where this one may give it away, else a link.
    fs::create_directories(dir.File("xdg"));
    const std::string theirs = dir.File("xdg") + "/veltrane";
    if (::geteuid() == 0) {
        fs::create_directory(theirs);
        ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    } else {
        fs::create_directory_symlink(dir.path(), theirs);
    }
    fs::create_directory(dir.File("home"));
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("XDG_STATE_HOME", dir.File("xdg").c_str(), 1);
    ::setenv("HOME", dir.File("home").c_str(), 1);
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    const std::string own = plat::OwnStateFolder();
    EXPECT_EQ(own, dir.File("home") + "/.local/state/veltrane");
    const std::string runtime = plat::PrivateRuntimeFolder(base);
    EXPECT_EQ(runtime, own + "/runtime-" + host);
    EXPECT_EQ(ModeOf(runtime), 0700u);
    {
        // Two starts of the account: the second finds the first's lock.
        plat::CInstanceLock first(plat::PrivateRuntimeFolder(base));
        plat::CInstanceLock second(plat::PrivateRuntimeFolder(base));
        EXPECT_EQ(first.State(), plat::CInstanceLock::EState::Held);
        EXPECT_TRUE(second.IsHeldElsewhere());
    }
    EXPECT_FALSE(fs::exists(theirs + "/runtime-" + std::string(host)));
    // The home's state folder a file: no state folder of its own, no runtime folder.
    ::setenv("HOME", dir.File("nohome").c_str(), 1);
    test::WriteFileBytes(dir.File("nohome"), "x");
    EXPECT_EQ(plat::PrivateRuntimeFolder(base), "");
    for (const SEnv& e : saved)
        if (e.set)
            ::setenv(e.name, e.value.c_str(), 1);
        else
            ::unsetenv(e.name);
}
