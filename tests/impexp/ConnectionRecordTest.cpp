// The record of the account's own database connections: a text recorded is held, any other is
// not; the record and its key are this account's alone; a record, a key or a folder that another
// account could have written or read counts for nothing, and the next record starts anew.

#include "impexp/ConnectionRecord.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const std::string& path)
{
    struct stat st = {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

TEST(ConnectionRecord, ATextRecordedIsHeldAndNothingElseIs)
{
    test::TempDir dir;
    const std::string folder = dir.File("state");
    const CConnectionRecord record(folder);
    EXPECT_FALSE(record.Holds("DSN=lab;"));
    std::string why;
    ASSERT_TRUE(record.Add("DSN=lab;", &why)) << why;
    ASSERT_TRUE(record.Add("DRIVER=SQLite3;Database=/lab/y.db;"));
    EXPECT_TRUE(record.Holds("DSN=lab;"));
    EXPECT_TRUE(record.Holds("DRIVER=SQLite3;Database=/lab/y.db;"));
    for (const char* other : {"DSN=lab", "DSN=lab;SERVER=evil;PORT=1;", "dsn=lab;", "", "DSN=lab; "})
        EXPECT_FALSE(record.Holds(other)) << other;
    // The folder made for this account alone; both files its alone; no text in them.
    EXPECT_EQ(ModeOf(folder), 0700u);
    for (const char* name : {kConnectionRecordFile, kConnectionKeyFile}) {
        EXPECT_EQ(ModeOf(folder + "/" + name), 0600u) << name;
        EXPECT_EQ(test::ReadFileBytes(folder + "/" + name).find("lab"), std::string::npos) << name;
    }
    // Another account's record (its own key) holds the same text under another digest.
    const CConnectionRecord theirs(dir.File("theirs"));
    ASSERT_TRUE(theirs.Add("DSN=other;"));
    fs::copy_file(dir.File("theirs") + "/" + kConnectionRecordFile, folder + "/" + kConnectionRecordFile,
                  fs::copy_options::overwrite_existing);
    EXPECT_FALSE(record.Holds("DSN=other;"));
    EXPECT_FALSE(record.Holds("DSN=lab;"));
}

TEST(ConnectionRecord, TheLatestTextsAreKept)
{
    test::TempDir dir;
    const CConnectionRecord record(dir.File("state"));
    ASSERT_TRUE(record.Add("DSN=first;"));
    ASSERT_TRUE(record.Add("DSN=kept;"));
    for (size_t i = 0; i + 1 < kMostConnections; ++i)
        ASSERT_TRUE(record.Add("DSN=n" + std::to_string(i) + ";"));
    // Recorded again, an old text is the latest.
    ASSERT_TRUE(record.Add("DSN=kept;"));
    ASSERT_TRUE(record.Add("DSN=last;"));
    EXPECT_FALSE(record.Holds("DSN=first;"));
    EXPECT_TRUE(record.Holds("DSN=kept;"));
    EXPECT_TRUE(record.Holds("DSN=last;"));
    EXPECT_FALSE(record.Holds("DSN=n0;"));
    EXPECT_TRUE(record.Holds("DSN=n1;"));
}

// What another account could have written or read counts for nothing: the text is not held; the
// next record makes the files anew, for this account alone, and holds that text only.
TEST(ConnectionRecord, FilesOthersCouldChangeOrReadCountForNothing)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& folder)> spoil;
        bool bRoot = false;
    };
    const auto record = [](const std::string& f) { return f + "/" + kConnectionRecordFile; };
    const auto key = [](const std::string& f) { return f + "/" + kConnectionKeyFile; };
    const Case cases[] = {
        {"the record writable for its group",
         [&](const std::string& f) { ::chmod(record(f).c_str(), 0620); }},
        {"the record writable for all", [&](const std::string& f) { ::chmod(record(f).c_str(), 0606); }},
        {"the key readable for its group", [&](const std::string& f) { ::chmod(key(f).c_str(), 0640); }},
        {"the key readable for all", [&](const std::string& f) { ::chmod(key(f).c_str(), 0604); }},
        {"the record a link to a record",
         [&](const std::string& f) {
             fs::rename(record(f), f + "/elsewhere");
             fs::create_symlink(f + "/elsewhere", record(f));
         }},
        {"the key a link to a key",
         [&](const std::string& f) {
             fs::rename(key(f), f + "/elsewhere");
             fs::create_symlink(f + "/elsewhere", key(f));
         }},
        {"the key cut short", [&](const std::string& f) { ASSERT_EQ(::truncate(key(f).c_str(), 16), 0); }},
        {"the record's first line not its own",
         [&](const std::string& f) {
             const std::string bytes = test::ReadFileBytes(record(f));
             test::WriteFileBytes(record(f), "x" + bytes);
         }},
        {"the folder writable for its group", [](const std::string& f) { ::chmod(f.c_str(), 0770); }},
        {"the record another account's",
         [&](const std::string& f) { ASSERT_EQ(::chown(record(f).c_str(), 65534, 65534), 0); }, true},
        {"the key another account's",
         [&](const std::string& f) { ASSERT_EQ(::chown(key(f).c_str(), 65534, 65534), 0); }, true},
        {"the folder another account's",
         [](const std::string& f) { ASSERT_EQ(::chown(f.c_str(), 65534, 65534), 0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.bRoot && ::geteuid() != 0)
            continue; // another account's file needs root to be made
        test::TempDir dir;
        const std::string folder = dir.File("state");
        const CConnectionRecord r(folder);
        ASSERT_TRUE(r.Add("DSN=lab;"));
        ASSERT_TRUE(r.Holds("DSN=lab;"));
        c.spoil(folder);
        EXPECT_FALSE(r.Holds("DSN=lab;"));
        if (std::string(c.what) == "the folder another account's")
            continue; // this account cannot take it back
        std::string why;
        ASSERT_TRUE(r.Add("DSN=new;", &why)) << why;
        EXPECT_TRUE(r.Holds("DSN=new;"));
        EXPECT_EQ(ModeOf(record(folder)), 0600u);
        EXPECT_EQ(ModeOf(key(folder)), 0600u);
        EXPECT_EQ(ModeOf(folder) & 022, 0u);
    }
}

// Where no folder of this account's own can be had, nothing is recorded and the reason is given.
TEST(ConnectionRecord, AFolderThatCannotBeHadIsNamed)
{
    test::TempDir dir;
    fs::create_directory_symlink(dir.path(), dir.File("link"));
    std::string why;
    EXPECT_FALSE(CConnectionRecord(dir.File("link")).Add("DSN=lab;", &why));
    EXPECT_EQ(why, "the state folder " + dir.File("link") + " cannot be used: it is a symbolic link");
    EXPECT_FALSE(CConnectionRecord(dir.File("link")).Holds("DSN=lab;"));
    test::WriteFileBytes(dir.File("file"), "x");
    EXPECT_FALSE(CConnectionRecord(dir.File("file")).Add("DSN=lab;", &why));
    EXPECT_EQ(why, "the state folder " + dir.File("file") + " cannot be used: it is not a folder");
}

} // namespace
