// The free name the end of a session takes for a document's unsaved work: made exclusively, so that
// programs ending at the same moment in one folder never choose the same name.

#include "store/KeptWork.h"

#include "base/Exceptions.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Files(const test::TempDir& dir)
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir.path()))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(KeptWork, TheFreeNamePassesOverFilesAndCompanionsInAnyLetterCase)
{
    const struct {
        const char* sCase;
        std::vector<std::string> present;
        const char* sWant;
    } cases[] = {
        {"an empty folder", {}, "RESULT1.11D"},
        {"the name taken", {"RESULT1.11D"}, "RESULT1-2.11D"},
        {"the name in other letters", {"result1.11d"}, "RESULT1-2.11D"},
        {"a companion left behind", {"RESULT1.11T"}, "RESULT1-2.11D"},
        {"a file, then another's notes", {"RESULT1.11D", "result1-2.11t"}, "RESULT1-3.11D"},
        {"a log and a defaults file", {"RESULT1.11L", "RESULT1-2.11P"}, "RESULT1-3.11D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sCase);
        test::TempDir dir;
        for (const std::string& f : c.present)
            test::WriteFileBytes(dir.path() / f, "there");
        // The name a Save As proposes is the one the end of a session takes, and makes no file.
        EXPECT_EQ(FreeFileName(dir.path().string(), "RESULT1", ".11D"), c.sWant);
        EXPECT_EQ(Files(dir).size(), c.present.size());
        CTakenFileName name = TakeFreeFileName(dir.path().string(), "RESULT1", ".11D");
        EXPECT_EQ(name.Path(), dir.File(c.sWant));
        EXPECT_TRUE(fs::is_regular_file(name.Path()));
        EXPECT_EQ(fs::file_size(name.Path()), 0u);
        for (const std::string& f : c.present)
            EXPECT_EQ(test::ReadFileBytes(dir.path() / f), "there") << f;
    }
}

TEST(KeptWork, TheProposedNameOfAFolderThatCannotBeReadIsTheTitle)
{
    test::TempDir dir;
    EXPECT_EQ(FreeFileName(dir.File("none"), "wine", ".00D"), "wine.00D");
}

TEST(KeptWork, ATakenNameLeavesNothingUnlessKept)
{
    test::TempDir dir;
    const std::string folder = dir.path().string();
    {
        CTakenFileName name = TakeFreeFileName(folder, "DATA1", ".00D");
        EXPECT_EQ(Files(dir), std::vector<std::string>{"DATA1.00D"});
    }
    EXPECT_TRUE(Files(dir).empty()) << "a save that failed leaves no file";
    {
        CTakenFileName name = TakeFreeFileName(folder, "DATA1", ".00D");
        test::WriteFileBytes(name.Path(), "a table");
        name.Keep();
    }
    {
        // A file that got contents otherwise stays too.
        CTakenFileName name = TakeFreeFileName(folder, "DATA1", ".00D");
        EXPECT_EQ(name.Path(), dir.File("DATA1-2.00D"));
        test::WriteFileBytes(name.Path(), "written");
    }
    EXPECT_EQ(Files(dir), (std::vector<std::string>{"DATA1-2.00D", "DATA1.00D"}));
    EXPECT_EQ(test::ReadFileBytes(dir.File("DATA1.00D")), "a table");
}

// Two programs of a lab ending at once (a shutdown) keep their results in one folder: each takes
// a name of its own, however their steps interleave.
TEST(KeptWork, ThreadsTakingANameAtTheSameMomentEachGetTheirOwn)
{
    test::TempDir dir;
    constexpr int kThreads = 8;
    std::atomic<int> ready{0};
    std::vector<std::optional<CTakenFileName>> names(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            ++ready;
            while (ready < kThreads) {
            }
            names[size_t(i)].emplace(TakeFreeFileName(dir.path().string(), "RESULT1", ".10D"));
        });
    for (std::thread& t : threads)
        t.join();
    std::set<std::string> paths;
    for (auto& n : names) {
        ASSERT_TRUE(n.has_value());
        paths.insert(n->Path());
        n->Keep();
    }
    EXPECT_EQ(paths.size(), size_t(kThreads));
    EXPECT_EQ(Files(dir).size(), size_t(kThreads));
    EXPECT_EQ(paths.count(dir.File("RESULT1.10D")), 1u);
}

TEST(KeptWork, AFolderThatCannotBeReadIsNamed)
{
    test::TempDir dir;
    const std::string missing = dir.File("gone");
    try {
        (void)TakeFreeFileName(missing, "DATA1", ".00D");
        ADD_FAILURE() << "no error";
    } catch (const CExtFileException& e) {
        EXPECT_EQ(e.m_sExtInfo, missing);
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    }
}
