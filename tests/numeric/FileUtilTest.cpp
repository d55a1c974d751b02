/*
 * Checks the file helpers against real files in temporary folders: opening, removing by mask,
 * copying, and the version and platform queries. Each test builds its own folder contents, runs
 * the helper and looks at what is left on disk. Bad arguments are checked through ScriptedHooks,
 * which records the tag of a failed check; the call then throws, or returns once continuing has
 * been switched on.
 */
#include "numeric/FileUtil.h"

#include "base/Exceptions.h"

#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// RemoveFiles and CopyFiles report a folder name without a trailing slash as an error, and a
// path's string() does not end in one here.
std::string Slash(const fs::path& p)
{
    return p.string() + "/";
}

} // namespace

TEST(FileUtil, WaitOpenFileSucceedsOrGivesUp)
{
    test::TempDir dir;
    test::WriteFileBytes(dir.path() / "a.txt", "abc");
    plat::CFile f;
    EXPECT_TRUE(WaitOpenFile(&f, dir.File("a.txt").c_str(), plat::CFile::modeRead, 0, nullptr));
    EXPECT_TRUE(f.IsOpen());

    plat::CFile g;
    plat::CFileException error;
    // A null error pointer is accepted above; here the object passed in has to carry the cause of
    // the failed open.
    EXPECT_FALSE(WaitOpenFile(&g, dir.File("missing.txt").c_str(), plat::CFile::modeRead, 0, &error));
    EXPECT_EQ(error.m_cause, plat::CFileException::fileNotFound);

    test::ScriptedHooks hooks;
    EXPECT_THROW(WaitOpenFile(nullptr, "x", 0, 0, nullptr), CInternErrException);
    EXPECT_NE(hooks.LastInternalError().find("\nWaitOpenFile-1\n"), std::string::npos);
}

TEST(FileUtil, RemoveFilesByMask)
{
    test::TempDir dir;
    // One name for each rule of the mask: b.TMP matches regardless of case, c.txt does not match,
    // and .hidden.tmp is left alone although its ending fits. The folder sub.tmp made below must
    // survive too.
    for (const char* name : {"a.tmp", "b.TMP", "c.txt", ".hidden.tmp"})
        test::WriteFileBytes(dir.path() / name, "x");
    fs::create_directory(dir.path() / "sub.tmp");
    RemoveFiles(Slash(dir.path()).c_str(), "*.tmp");
    EXPECT_FALSE(fs::exists(dir.path() / "a.tmp"));
    EXPECT_FALSE(fs::exists(dir.path() / "b.TMP"));
    EXPECT_TRUE(fs::exists(dir.path() / "c.txt"));
    EXPECT_TRUE(fs::exists(dir.path() / ".hidden.tmp"));
    EXPECT_TRUE(fs::exists(dir.path() / "sub.tmp"));
}

TEST(FileUtil, RemoveFilesDeletesNothingWhenOneIsInUse)
{
    test::TempDir dir;
    for (const char* name : {"1.tmp", "2.tmp", "3.tmp"})
        test::WriteFileBytes(dir.path() / name, "x");
    // The exclusive handle puts the file in use in the middle of the set. Since 1.tmp has to
    // survive as well, all files must be tested before the first is deleted. The holder stays open
    // until the test ends.
    plat::CFile holder(dir.File("2.tmp"), plat::CFile::modeRead | plat::CFile::shareExclusive);
    try {
        RemoveFiles(Slash(dir.path()).c_str(), "*.tmp");
        ADD_FAILURE() << "no exception";
    } catch (const plat::CFileException& e) {
        EXPECT_EQ(e.m_cause, plat::CFileException::sharingViolation);
    }
    for (const char* name : {"1.tmp", "2.tmp", "3.tmp"})
        EXPECT_TRUE(fs::exists(dir.path() / name)) << name;
}

TEST(FileUtil, RemoveFilesChecksItsArguments)
{
    test::ScriptedHooks hooks;
    // Without this the first failed check would throw, and the second bad call and the look at
    // a.tmp would not be reached.
    hooks.SetContinueOnInternalError(true);
    test::TempDir dir;
    test::WriteFileBytes(dir.path() / "a.tmp", "x");
    RemoveFiles(dir.path().string().c_str(), "*.tmp"); // no trailing '/'
    EXPECT_NE(hooks.LastInternalError().find("\nRemoveFiles-3\n"), std::string::npos);
    RemoveFiles(Slash(dir.path()).c_str(), "");
    EXPECT_NE(hooks.LastInternalError().find("\nRemoveFiles-5\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir.path() / "a.tmp"));
}

TEST(FileUtil, CopyFilesFlatAndRecursive)
{
    test::TempDir src, dst, dst2;
    test::WriteFileBytes(src.path() / "a.dat", "alpha");
    test::WriteFileBytes(src.path() / ".skip", "s");
    fs::create_directory(src.path() / "sub");
    test::WriteFileBytes(src.path() / "sub" / "b.dat", "beta");

    // The flat copy takes a.dat but leaves out both the dot file and the subfolder.
    EXPECT_TRUE(CopyFiles(Slash(src.path()).c_str(), Slash(dst.path()).c_str(), false));
    EXPECT_EQ(test::ReadFileBytes(dst.path() / "a.dat"), "alpha");
    EXPECT_FALSE(fs::exists(dst.path() / ".skip"));
    EXPECT_FALSE(fs::exists(dst.path() / "sub"));

    // A second, empty target is needed: dst already holds a.dat, and a name that exists makes
    // CopyFiles return false.
    EXPECT_TRUE(CopyFiles(Slash(src.path()).c_str(), Slash(dst2.path()).c_str(), true));
    EXPECT_EQ(test::ReadFileBytes(dst2.path() / "sub" / "b.dat"), "beta");

    // Never over an existing file.
    test::WriteFileBytes(dst.path() / "a.dat", "kept");
    EXPECT_FALSE(CopyFiles(Slash(src.path()).c_str(), Slash(dst.path()).c_str(), false));
    EXPECT_EQ(test::ReadFileBytes(dst.path() / "a.dat"), "kept");

    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    EXPECT_FALSE(CopyFiles(src.path().string().c_str(), Slash(dst.path()).c_str(), false));
    EXPECT_NE(hooks.LastInternalError().find("\nCopyFiles-3\n"), std::string::npos);
    // An empty target has its own tag, so a caller can tell it from the missing slash of the
    // source above.
    EXPECT_FALSE(CopyFiles(Slash(src.path()).c_str(), "", false));
    EXPECT_NE(hooks.LastInternalError().find("\nCopyFiles-5\n"), std::string::npos);
}

TEST(FileUtil, VersionsAndPlatform)
{
    // The shell has no Windows version resource to compare, and the answer expected for such a
    // file is -2.
    EXPECT_EQ(CompareFileVersion("/bin/sh", 0x00040000, 950), -2);
    EXPECT_EQ(GetWindowsPlatform(), 1);
    EXPECT_TRUE(IsWindows4OrLater());
    EXPECT_TRUE(IsDragFullWindows());

    test::ScriptedHooks hooks;
    // These hooks were not told to continue, so the null name throws after its tag has been
    // recorded.
    EXPECT_THROW(CompareFileVersion(nullptr, 0, 0), CInternErrException);
    EXPECT_NE(hooks.LastInternalError().find("\n::CompareFileVersion-1\n"), std::string::npos);
}
