#include "platform/SafeSave.h"

#include "platform/Archive.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>

namespace fs = std::filesystem;
using plat::CFile;
using plat::CFileException;

namespace {
size_t EntriesIn(const fs::path& dir)
{
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
        ++n;
    return n;
}
} // namespace

TEST(SafeSave, ReplacesTheTargetOnlyWhenTheWriterCompletes)
{
    test::TempDir dir;
    const std::string path = dir.File("table.00D");
    test::WriteFileBytes(path, "old contents");
    ::chmod(path.c_str(), 0640);

    EXPECT_THROW(plat::SafeSaveFile(path,
                                    [](CFile& f) {
                                        f.Write("new half", 8);
                                        throw std::runtime_error("writer failed");
                                    }),
                 std::runtime_error);
    EXPECT_EQ(test::ReadFileBytes(path), "old contents");
    EXPECT_EQ(EntriesIn(dir.path()), 1u) << "the new file is removed";

    plat::SafeSaveFile(path, [](CFile& f) {
        plat::CArchive ar(&f, plat::CArchive::store);
        ar << std::string("new");
        ar.Close();
    });
    EXPECT_EQ(test::ReadFileBytes(path), std::string("\x03new"));
    EXPECT_EQ(EntriesIn(dir.path()), 1u);
    struct stat st = {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the old file's permissions carry over";

    plat::SafeSaveBytes(dir.File("fresh.txt"), "hello");
    EXPECT_EQ(test::ReadFileBytes(dir.File("fresh.txt")), "hello");
}

TEST(SafeSave, ReadersOfTheOldFileKeepTheirData)
{
    test::TempDir dir;
    const std::string path = dir.File("r.bin");
    test::WriteFileBytes(path, "version 1");
    plat::CSafeSave save(path);
    save.File().Write("version 2", 9);
    save.Commit();
    EXPECT_TRUE(save.IsCommitted());
    EXPECT_EQ(save.File().GetFilePath(), save.TargetPath());
    EXPECT_EQ(test::ReadFileBytes(path), "version 2");
    EXPECT_FALSE(fs::exists(save.TempPath()));
}

TEST(SafeSave, RefusesBeforeWritingWhenTheTargetIsInUseOrReadOnly)
{
    test::TempDir dir;
    const std::string path = dir.File("busy.bin");
    test::WriteFileBytes(path, "in use");
    {
        CFile viewer(path, CFile::modeRead | CFile::shareDenyWrite);
        try {
            plat::CSafeSave save(path);
            ADD_FAILURE();
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
        }
        EXPECT_EQ(EntriesIn(dir.path()), 1u);
    }
    {
        // While a save runs, others cannot open the target.
        plat::CSafeSave save(path);
        CFile other;
        EXPECT_FALSE(other.Open(path, CFile::modeRead | CFile::shareDenyNone));
        save.Abandon();
        EXPECT_TRUE(other.Open(path, CFile::modeRead | CFile::shareDenyNone));
    }
    ::chmod(path.c_str(), 0444);
    try {
        plat::SafeSaveBytes(path, "x");
        ADD_FAILURE();
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    }
    EXPECT_EQ(test::ReadFileBytes(path), "in use");
    try {
        plat::SafeSaveBytes(dir.path().string(), "x");
        ADD_FAILURE();
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    }
}

TEST(SafeSave, WriterWithItsOwnFileObjectAndALinkedTarget)
{
    test::TempDir dir;
    const std::string real = dir.File("real.bin");
    const std::string link = dir.File("link.bin");
    test::WriteFileBytes(real, "old");
    fs::create_symlink(real, link);

    plat::CSafeSave save(link);
    EXPECT_EQ(save.TargetPath(), real);
    {
        CFile mine;
        save.OpenInto(mine);
        mine.Write("through my own object", 21);
        mine.Close();
    }
    save.Commit();
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(test::ReadFileBytes(link), "through my own object");
}

TEST(SafeSaveGroup, AllFilesReplaceTheirTargetsOrNone)
{
    test::TempDir dir;
    const std::string a = dir.File("run.00D"), b = dir.File("run.00L"), c = dir.File("run.00P");
    test::WriteFileBytes(a, "old table");
    test::WriteFileBytes(b, "old log");
    {
        // The last rename fails (its target became a folder): the two replaced files come back,
        // the file that did not exist before does not appear, nothing is left over.
        plat::CSafeSaveGroup group;
        group.Add(a).File().Write("new table", 9);
        group.Add(b).File().Write("new log", 7);
        group.Add(c).File().Write("new defaults", 12);
        fs::create_directory(c);
        fs::create_directory(fs::path(c) / "inside");
        bool bRan = false;
        group.AfterCommit([&] { bRan = true; });
        try {
            group.CommitAll();
            ADD_FAILURE();
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_strFileName, c);
        }
        EXPECT_FALSE(bRan);
        EXPECT_EQ(test::ReadFileBytes(a), "old table");
        EXPECT_EQ(test::ReadFileBytes(b), "old log");
        EXPECT_TRUE(fs::is_directory(c));
    }
    EXPECT_EQ(EntriesIn(dir.path()), 3u);

    fs::remove_all(c);
    test::WriteFileBytes(b, "old log");
    ::chmod(b.c_str(), 0600);
    {
        // A new file also appears where there was none (run.00P); the same group given up
        // without CommitAll changes nothing.
        plat::CSafeSaveGroup unused;
        unused.Add(a).File().Write("never", 5);
    }
    EXPECT_EQ(test::ReadFileBytes(a), "old table");
    plat::CSafeSaveGroup group;
    group.Add(a).File().Write("new table", 9);
    group.Add(b).File().Write("new log", 7);
    group.Add(c).File().Write("new defaults", 12);
    int nRan = 0;
    group.AfterCommit([&] { ++nRan; });
    group.CommitAll();
    EXPECT_EQ(nRan, 1);
    EXPECT_EQ(test::ReadFileBytes(a), "new table");
    EXPECT_EQ(test::ReadFileBytes(b), "new log");
    EXPECT_EQ(test::ReadFileBytes(c), "new defaults");
    struct stat st = {};
    ::stat(b.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(EntriesIn(dir.path()), 3u) << "no new or kept files are left";
}
