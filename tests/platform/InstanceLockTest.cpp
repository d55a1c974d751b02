#include "platform/InstanceLock.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using plat::CInstanceLock;
using EState = plat::CInstanceLock::EState;

namespace {

constexpr uid_t kOther = 4242; // an account without a name

/// A child process that runs `hold` and then waits until it is ended; the parent goes on once
/// `hold` has run.
class CHolder {
public:
    explicit CHolder(const std::function<void()>& hold)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            hold();
            char c = 1;
            (void)!::write(ready[1], &c, 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char c = 0;
        (void)!::read(ready[0], &c, 1);
        ::close(ready[0]);
    }
    ~CHolder() { End(); }
    /// Ends the child at once (no destructor of its runs) and waits for it.
    void End()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
};

std::string ThisProgram()
{
    char buf[PATH_MAX] = {};
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? fs::path(std::string(buf, size_t(n))).filename().string() : std::string();
}

} // namespace

// The lock keeps every other holder out while it lives, also a process that ended without a word
// (a crash) lets it go, and the file stays in the folder.
TEST(InstanceLock, OneHolderAtATimeAndAnEndedProcessLetsItGo)
{
    test::TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0700), 0);
    {
        CInstanceLock first(dir.path().string());
        ASSERT_EQ(first.State(), EState::Held);
        EXPECT_EQ(first.Path(), dir.File("veltrane.lock"));
        CInstanceLock second(dir.path().string());
        EXPECT_EQ(second.State(), EState::HeldElsewhere);
    }
    EXPECT_TRUE(fs::is_regular_file(dir.File("veltrane.lock")));
    {
        CHolder child([&] { new CInstanceLock(dir.path().string()); });
        EXPECT_TRUE(CInstanceLock(dir.path().string()).IsHeldElsewhere());
        child.End();
        EXPECT_EQ(CInstanceLock(dir.path().string()).State(), EState::Held);
    }
}

// What is at the lock's name and is no regular file of this account is never followed, locked or
// taken as another instance: it is replaced by the program's own file; a folder that is not this
// account's alone is no place for the lock.
TEST(InstanceLock, WhatIsNotThisAccountsOwnFileAtTheNameIsReplacedAndNeverFollowed)
{
    const bool bRoot = ::geteuid() == 0; // giving a file to another account needs the superuser
    struct Case {
        const char* sWhat;
        std::function<void(const test::TempDir&)> make;
        bool bNeedsRoot = false;
    };
    const Case cases[] = {
        {"a link to a file elsewhere",
         [](const test::TempDir& d) {
             fs::create_symlink(d.File("elsewhere/target"), d.File("run/veltrane.lock"));
         }},
        {"a dangling link",
         [](const test::TempDir& d) { fs::create_symlink(d.File("nothing"), d.File("run/veltrane.lock")); }},
        {"an empty folder",
         [](const test::TempDir& d) { fs::create_directory(d.File("run/veltrane.lock")); }},
        {"a pipe",
         [](const test::TempDir& d) { ASSERT_EQ(::mkfifo(d.File("run/veltrane.lock").c_str(), 0600), 0); }},
        {"another account's file",
         [](const test::TempDir& d) {
             test::WriteFileBytes(d.File("run/veltrane.lock"), "1");
             ASSERT_EQ(::chown(d.File("run/veltrane.lock").c_str(), kOther, kOther), 0);
         },
         true},
        // Held by a process of that account: still not this account's instance.
        {"another account's file that a process of that account holds locked",
         [](const test::TempDir& d) {
             test::WriteFileBytes(d.File("run/veltrane.lock"), "1");
             ASSERT_EQ(::chown(d.File("run/veltrane.lock").c_str(), kOther, kOther), 0);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sWhat);
        if (c.bNeedsRoot && !bRoot)
            continue;
        test::TempDir d;
        fs::create_directory(d.File("run"));
        fs::create_directory(d.File("elsewhere"));
        ASSERT_EQ(::chmod(d.File("run").c_str(), 0700), 0);
        test::WriteFileBytes(d.File("elsewhere/target"), "kept");
        c.make(d);
        std::unique_ptr<CHolder> holder;
        if (std::string(c.sWhat).find("holds locked") != std::string::npos)
            holder = std::make_unique<CHolder>([&] {
                const int fd = ::open(d.File("run/veltrane.lock").c_str(), O_RDWR | O_CLOEXEC);
                if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::setuid(kOther) != 0)
                    ::_exit(2);
            });
        CInstanceLock lock(d.File("run"));
        EXPECT_EQ(lock.State(), EState::Held);
        struct stat st = {};
        ASSERT_EQ(::lstat(d.File("run/veltrane.lock").c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_uid, ::geteuid());
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(test::ReadFileBytes(d.File("elsewhere/target")), "kept");
        // And the next start of this account is kept out.
        EXPECT_TRUE(CInstanceLock(d.File("run")).IsHeldElsewhere());
    }

    // No place: no folder, a folder others can reach, a link as the folder, another account's.
    test::TempDir d;
    fs::create_directory(d.File("open"));
    ASSERT_EQ(::chmod(d.File("open").c_str(), 0755), 0);
    fs::create_directory(d.File("private"));
    ASSERT_EQ(::chmod(d.File("private").c_str(), 0700), 0);
    fs::create_directory_symlink(d.File("private"), d.File("link"));
    EXPECT_EQ(CInstanceLock("").State(), EState::NoPlace);
    EXPECT_EQ(CInstanceLock(d.File("missing")).State(), EState::NoPlace);
    EXPECT_EQ(CInstanceLock(d.File("open")).State(), EState::NoPlace);
    EXPECT_EQ(CInstanceLock(d.File("link")).State(), EState::NoPlace);
    EXPECT_FALSE(fs::exists(d.File("open/veltrane.lock")));
    EXPECT_FALSE(fs::exists(d.File("private/veltrane.lock")));
    if (bRoot) {
        ASSERT_EQ(::chown(d.File("private").c_str(), kOther, kOther), 0);
        EXPECT_EQ(CInstanceLock(d.File("private")).State(), EState::NoPlace);
    }
}

// The home folder's lock of an earlier build: kept (and in use) while its process runs the
// program; a leftover of an ended process goes; whatever else has the name stays.
TEST(InstanceLock, TheOldLockInTheHomeGoesOnceItsProcessHasEnded)
{
    test::TempDir home;
    const std::string old = home.File("veltrane-someone");
    const std::string program = ThisProgram();
    ASSERT_FALSE(program.empty());
    const auto pidText = [](pid_t pid) { return std::to_string(pid) + std::string(1, '\0'); };

    // Its process runs the program (a child of this test, the same executable).
    CHolder running([] {});
    test::WriteFileBytes(old, pidText(running.Pid()));
    EXPECT_TRUE(plat::OldInstanceLockInUse(old, program));
    EXPECT_TRUE(fs::exists(old));
    // The same process, taken for another program: a leftover.
    EXPECT_FALSE(plat::OldInstanceLockInUse(old, "another-program"));
    EXPECT_FALSE(fs::exists(old));
    // Its process has ended.
    const pid_t ended = running.Pid();
    running.End();
    test::WriteFileBytes(old, pidText(ended));
    EXPECT_FALSE(plat::OldInstanceLockInUse(old, program));
    EXPECT_FALSE(fs::exists(old));

    // Not an old lock: left as it is.
    struct Case {
        const char* sWhat;
        std::function<void()> make;
        bool bNeedsRoot = false;
    };
    const Case others[] = {
        {"a file of other contents", [&] { test::WriteFileBytes(old, "my notes"); }},
        {"a link to a lock file",
         [&] {
             test::WriteFileBytes(home.File("target"), pidText(ended));
             fs::create_symlink(home.File("target"), old);
         }},
        {"a folder", [&] { fs::create_directory(old); }},
        {"another account's lock file",
         [&] {
             test::WriteFileBytes(old, pidText(ended));
             ASSERT_EQ(::chown(old.c_str(), kOther, kOther), 0);
         },
         true},
    };
    for (const Case& c : others) {
        SCOPED_TRACE(c.sWhat);
        if (c.bNeedsRoot && ::geteuid() != 0)
            continue;
        c.make();
        EXPECT_FALSE(plat::OldInstanceLockInUse(old, program));
        EXPECT_TRUE(fs::exists(fs::symlink_status(old)));
        fs::remove_all(old);
    }
    EXPECT_FALSE(plat::OldInstanceLockInUse(home.File("nothing"), program));
}
