// Bit sets: ranges, membership, runs, walks and the conversions to and from sets.

#include "sets/BitSet.h"
#include "sets/Set.h"

#include "SetTestUtil.h"

#include <gtest/gtest.h>

using settest::S;
using settest::Tags;

namespace {

class BitSetTest : public ::testing::Test {
protected:
    test::ScriptedHooks hooks;
};

TEST_F(BitSetTest, FromASetAndBack)
{
    CBitSet b(S("3-7,10"));
    EXPECT_EQ(b.GetMin(), 3);
    EXPECT_EQ(b.GetMax(), 10);
    EXPECT_EQ(b.GetNumSet(), 6);
    EXPECT_EQ(b.GetIntervalKind(), 4);
    EXPECT_EQ(CSet(b).GetIntervalString(), "3-7,10");

    CBitSet e{CSet()};
    EXPECT_EQ(e.GetMin(), 1);
    EXPECT_EQ(e.GetMax(), 2);
    EXPECT_EQ(e.GetNumSet(), 0);
    EXPECT_TRUE(CSet(e).IsEmpty());

    CBitSet d;
    EXPECT_EQ(d.GetMin(), 1);
    EXPECT_EQ(d.GetMax(), 2);
}

TEST_F(BitSetTest, IntervalKinds)
{
    CBitSet b(1, 10);
    EXPECT_EQ(b.GetIntervalKind(), 1);
    b.Set(10);
    EXPECT_EQ(b.GetIntervalKind(), 2);
    for (int32_t n = 5; n <= 9; ++n) {
        b.Set(n);
    }
    EXPECT_EQ(b.GetIntervalKind(), 3);
    b.Set(1);
    EXPECT_EQ(b.GetIntervalKind(), 4);
}

TEST_F(BitSetTest, SetResetCountAcrossWords)
{
    CBitSet b(1, 100);
    for (int32_t n : {1, 31, 32, 33, 64, 65, 100}) {
        b.Set(n);
        b.Set(n); // a second time does not count
    }
    EXPECT_EQ(b.GetNumSet(), 7);
    b.Reset(32);
    b.Reset(32);
    b.Reset(2);
    EXPECT_EQ(b.GetNumSet(), 6);
    EXPECT_FALSE(b.HasMember(32));
    EXPECT_TRUE(b.HasMember(33));
    EXPECT_FALSE(b.HasMember(0));
    EXPECT_FALSE(b.HasMember(101));
    EXPECT_EQ(CSet(b).GetIntervalString(), "1,31,33,64-65,100");
}

TEST_F(BitSetTest, OutOfRangeIsReportedAndChangesNothing)
{
    hooks.SetContinueOnInternalError(true);
    CBitSet b(5, 10);
    b.Set(4);
    b.Set(11);
    b.Reset(11);
    EXPECT_EQ(b.GetNumSet(), 0);
    EXPECT_EQ(Tags(hooks),
              (std::vector<std::string>{"CBitSet::Set-1", "CBitSet::Set-1", "CBitSet::Reset-1"}));

    hooks.internalErrors.clear();
    CBitSet bad(5, 2);
    EXPECT_EQ(Tags(hooks), std::vector<std::string>{"CBitSet::CBitSet-3"});
    EXPECT_FALSE(bad.HasMember(3));
    bad.SetAll();
    EXPECT_EQ(bad.GetNumSet(), 0);
}

TEST_F(BitSetTest, NextRunAndWalk)
{
    CBitSet b(1, 20);
    for (int32_t n : {5, 6, 7, 8, 12}) {
        b.Set(n);
    }
    CSetItem item;
    int32_t pos = 5;
    b.GetNextSetItem(item, pos);
    EXPECT_EQ(item, CSetItem(5, 8));
    EXPECT_EQ(pos, 12);
    b.GetNextSetItem(item, pos);
    EXPECT_EQ(item, CSetItem(12, 12));
    EXPECT_EQ(pos, 0);

    std::vector<int32_t> walked;
    for (SETPOS p = b.GetHeadPosition(); !p.IsNull();) {
        walked.push_back(b.GetNext(p));
    }
    EXPECT_EQ(walked, (std::vector<int32_t>{5, 6, 7, 8, 12}));
    EXPECT_EQ(b.GetFirst(), 5);
    EXPECT_TRUE(CBitSet(1, 9).GetHeadPosition().IsNull());
    EXPECT_EQ(CBitSet(1, 9).GetFirst(), 0);
}

TEST_F(BitSetTest, WalkEndChecks)
{
    hooks.SetContinueOnInternalError(true);
    CBitSet b(1, 3);
    SETPOS end;
    EXPECT_EQ(b.GetNext(end), 0);
    CSetItem item;
    int32_t pos = 0;
    b.GetNextSetItem(item, pos);
    EXPECT_EQ(Tags(hooks), (std::vector<std::string>{"CBitSet::GetNext-1", "CBitSet::GetNextSetItem-1"}));
}

TEST_F(BitSetTest, AssignmentsKeepTheRange)
{
    CBitSet b(10, 20);
    b = S("1-100");
    EXPECT_EQ(b.GetNumSet(), 11);
    EXPECT_EQ(b.GetMin(), 10);
    EXPECT_EQ(b.GetMax(), 20);
    b -= S("15-30");
    EXPECT_EQ(b.GetNumSet(), 5);
    EXPECT_EQ(CSet(b).GetIntervalString(), "10-14");

    CBitSet wide(1, 40);
    wide.SetAll();
    EXPECT_EQ(wide.GetNumSet(), 40);
    CBitSet narrow(30, 35);
    narrow = wide;
    EXPECT_EQ(narrow.GetNumSet(), 6);
    EXPECT_EQ(narrow.GetMin(), 30);

    CBitSet copy(wide);
    EXPECT_EQ(copy.GetMax(), 40);
    EXPECT_EQ(copy.GetNumSet(), 40);

    copy.SetRange(3, 4);
    EXPECT_EQ(copy.GetNumSet(), 0);
    copy.Set(4);
    copy.ResetAll();
    EXPECT_EQ(copy.GetNumSet(), 0);
    EXPECT_FALSE(copy.HasMember(4));
}

} // namespace
