// The path helpers: parts of a path, joining, shortening to a width, and the volume's name limits.

#include "base/PathParts.h"

#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

struct SPartsCase {
    const char* sPath;
    bool bDir, bName, bExt;
    const char* sExpected;
};

class ExtractPathPartsTest : public ::testing::TestWithParam<SPartsCase> {};

TEST_P(ExtractPathPartsTest, RebuildsThePathFromTheChosenParts)
{
    const SPartsCase& c = GetParam();
    std::string s = c.sPath;
    EXPECT_TRUE(ExtractPathParts(s, c.bDir, c.bName, c.bExt));
    EXPECT_EQ(s, c.sExpected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExtractPathPartsTest,
    ::testing::Values(SPartsCase{"/data/models/fat.41D", false, true, false, "fat"},
                      SPartsCase{"/data/models/fat.41D", true, true, false, "/data/models/fat"},
                      SPartsCase{"/data/models/fat.41D", true, false, false, "/data/models"},
                      SPartsCase{"/data/models/fat.41D", false, false, true, ".41D"},
                      SPartsCase{"/data/models/fat.41D", true, true, true, "/data/models/fat.41D"},
                      SPartsCase{"/data/models/fat", false, true, false, "fat"},
                      SPartsCase{"/data/my.models/fat", false, true, true, "fat"},
                      SPartsCase{"/data/my.models/fat", true, false, true, "/data/my.models"},
                      SPartsCase{"fat.41D", true, true, false, "fat"},
                      SPartsCase{"/fat.41D", true, false, false, "/"},
                      SPartsCase{"/fat.41D", true, true, false, "/fat"},
                      SPartsCase{"a.b.c", false, true, false, "a.b"}));

TEST(PathPartsTest, AnEmptyPathIsAFailedCheckAndStaysEmpty)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    std::string s;
    EXPECT_FALSE(ExtractPathParts(s, true, true, true));
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(hooks.internalErrors.size(), 1u);
}

struct SJoinCase {
    const char* sDir;
    const char* sName;
    const char* sExpected;
};

class JoinPathTest : public ::testing::TestWithParam<SJoinCase> {};

TEST_P(JoinPathTest, OneSeparatorBetweenFolderAndName)
{
    const SJoinCase& c = GetParam();
    EXPECT_EQ(JoinPath(c.sDir, c.sName), c.sExpected);
    std::string out = "old";
    JoinPath(out, c.sDir, c.sName);
    EXPECT_EQ(out, c.sExpected);
}

INSTANTIATE_TEST_SUITE_P(Table, JoinPathTest,
                         ::testing::Values(SJoinCase{"/data/models", "fat.41D", "/data/models/fat.41D"},
                                           SJoinCase{"/data/models/", "fat.41D", "/data/models/fat.41D"},
                                           SJoinCase{"/", "fat.41D", "/fat.41D"},
                                           SJoinCase{"", "fat.41D", "fat.41D"}));

TEST(PathPartsTest, ShortenPathDropsOneFolderLevelPerStep)
{
    std::string s = "/home/anna/models/fat.41D";
    ASSERT_TRUE(ShortenPath(s));
    EXPECT_EQ(s, "/.../anna/models/fat.41D");
    ASSERT_TRUE(ShortenPath(s));
    EXPECT_EQ(s, "/.../models/fat.41D");
    ASSERT_TRUE(ShortenPath(s));
    EXPECT_EQ(s, "/.../fat.41D");
    EXPECT_FALSE(ShortenPath(s));
    EXPECT_EQ(s, "/.../fat.41D");

    std::string rel = "models/old/fat.41D";
    ASSERT_TRUE(ShortenPath(rel));
    EXPECT_EQ(rel, ".../old/fat.41D");
    ASSERT_TRUE(ShortenPath(rel));
    EXPECT_EQ(rel, ".../fat.41D");
    EXPECT_FALSE(ShortenPath(rel));

    std::string name = "fat.41D";
    EXPECT_FALSE(ShortenPath(name));
    EXPECT_EQ(name, "fat.41D");
}

TEST(PathPartsTest, FitPathToWidthShortensUntilItFits)
{
    const TextWidthFn chars = [](const std::string& s) { return static_cast<int64_t>(s.size()); };
    std::string s = "/home/anna/models/fat.41D";
    EXPECT_TRUE(FitPathToWidth(s, chars, 100));
    EXPECT_EQ(s, "/home/anna/models/fat.41D");
    EXPECT_TRUE(FitPathToWidth(s, chars, 21));
    EXPECT_EQ(s, "/.../models/fat.41D");
}

TEST(PathPartsTest, FitPathToWidthStopsWhenEvenTheShortFormDoesNotFit)
{
    int nCalls = 0;
    const TextWidthFn chars = [&nCalls](const std::string& s) {
        ++nCalls;
        return static_cast<int64_t>(s.size());
    };
    std::string s = "/home/anna/models/fat.41D";
    EXPECT_FALSE(FitPathToWidth(s, chars, 5));
    EXPECT_EQ(s, "/.../fat.41D");
    EXPECT_EQ(nCalls, 4);
}

TEST(PathPartsTest, MaxNameLengthOfALongNameVolume)
{
    test::TempDir dir;
    int64_t nPath = 0, nName = 0;
    bool bLong = false;
    ASSERT_TRUE(GetMaxNameLength(dir.path().string(), nPath, nName, bLong));
    EXPECT_GE(nPath, 256);
    EXPECT_GE(nName, 255);
    EXPECT_TRUE(bLong);
    // A file that does not exist yet is asked through its folder.
    ASSERT_TRUE(GetMaxNameLength(dir.File("new.41D"), nPath, nName, bLong));
    EXPECT_GE(nName, 255);
}

TEST(PathPartsTest, AnUnreachableVolumeIsToldWithItsPath)
{
    test::ScriptedHooks hooks;
    int64_t nPath = 0, nName = 0;
    bool bLong = false;
    EXPECT_FALSE(GetMaxNameLength("/no/such/folder/x", nPath, nName, bLong));
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("/no/such/folder\nYou do not have permission"), std::string::npos);
}

} // namespace
