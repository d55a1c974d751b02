#include "platform/TempFiles.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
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
