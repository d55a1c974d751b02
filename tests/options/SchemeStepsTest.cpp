// The steps the validation schemes share: the random draw from a pool and a stored set read back.

#include "options/SchemeSteps.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/File.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace {

// Checks two helpers: one draws and removes a random number from a pool, the other reads a set
// back from an archive as text. The first test empties a pool of 1 to 10 and compares the sorted
// draws with the start. The second writes a valid and an invalid text and reads them in the same
// order.
TEST(SchemeStepsTest, RandomMembersEmptyThePoolOnceEach)
{
    std::vector<int32_t> pool(10);
    std::iota(pool.begin(), pool.end(), 1);
    // The standard fixes the sequence of this engine, so a constant seed repeats the run.
    std::mt19937 engine(12345u);
    std::vector<int32_t> drawn;
    while (!pool.empty()) {
        const size_t before = pool.size();
        const int32_t n = opt::TakeRandomMember(pool, engine);
        EXPECT_EQ(pool.size(), before - 1);
        EXPECT_EQ(std::count(pool.begin(), pool.end(), n), 0);
        drawn.push_back(n);
    }
    std::vector<int32_t> sorted = drawn;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int32_t> all(10);
    std::iota(all.begin(), all.end(), 1);
    EXPECT_EQ(sorted, all);
    EXPECT_NE(drawn, all); // the seed above does not draw in order
}

TEST(SchemeStepsTest, StoredSetsReadBackAndDamagedTextsThrow)
{
    test::TempDir dir;
    const std::string path = dir.File("SETS.ARC");
    {
        // The block ends the writing side before the file is opened for reading; closing the
        // archive first passes its buffered data on.
        plat::CFile f(path, plat::CFile::modeCreate | plat::CFile::modeWrite);
        plat::CArchive ar(&f, plat::CArchive::store);
        ar << CSet("3-5,9").GetIntervalString() << std::string("not a set");
        ar.Close();
    }
    plat::CFile f(path, plat::CFile::modeRead);
    plat::CArchive ar(&f, plat::CArchive::load);
    CSet good;
    opt::ReadStoredSet(ar, good);
    EXPECT_EQ(good.GetIntervalString(), CSet("3-5,9").GetIntervalString());
    EXPECT_EQ(good.GetSize(), 4);
    CSet bad;
    try {
        opt::ReadStoredSet(ar, bad);
        ADD_FAILURE() << "a damaged set text was taken";
    } catch (const plat::CArchiveException& e) {
        EXPECT_EQ(e.m_cause, plat::CArchiveException::badIndex);
    }
}

} // namespace
