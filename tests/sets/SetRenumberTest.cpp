// Renumbering sets: deleting, inserting, remapping, grouping and shifting vectors; sub-sets.

#include "sets/Set.h"

#include "SetTestUtil.h"

#include <gtest/gtest.h>

using settest::Members;
using settest::S;
using settest::SetTerms;
using settest::T;
using settest::Tags;
using settest::Terms;

namespace {

class SetRenumber : public ::testing::Test {
protected:
    test::ScriptedHooks hooks;
};

// The text of a set before and after vector n is removed or inserted.
struct ShiftCase {
    const char* before;
    int32_t n;
    const char* after;
};

// Removing a vector takes it out of the set and moves higher members down by one. Taking 4 from
// "1-3,5-7" turns 5-7 into 4-6, which joins 1-3 to give "1-6"; a number above the highest member
// changes nothing.
TEST_F(SetRenumber, RemoveShiftOfOneVector)
{
    const ShiftCase cases[] = {{"1-10", 5, "1-9"}, {"1-10", 1, "1-9"}, {"1-10", 12, "1-10"},
                               {"3", 3, ""},       {"4,10", 4, "9"},   {"1-3,5-7", 4, "1-6"},
                               {"", 3, ""},        {"5-7", 2, "4-6"}};
    for (const ShiftCase& c : cases) {
        CSet s(c.before);
        s.SetSetName("Mine");
        s.SetSetType(SET_ANYVARS);
        s.RemoveShift(c.n);
        EXPECT_EQ(s.GetIntervalString(), c.after) << c.before << " - " << c.n;
        EXPECT_EQ(s.GetSetName(), "Mine");
    }
}

TEST_F(SetRenumber, RemoveShiftKeepsOrDropsTerms)
{
    CSet s("1-3,5-7");
    SetTerms(s, {1, 4, 0});
    // Position 4 named the member 5 and now names 4, the same vector under its new number, so the
    // term stays as it is.
    s.RemoveShift(4); // no member: positions stay
    EXPECT_EQ(Terms(s), (T{1, 4, 0}));

    CSet t("1-3");
    SetTerms(t, {2, 3, 0});
    t.RemoveShift(2);
    EXPECT_EQ(t.GetIntervalString(), "1-2");
    EXPECT_EQ(Terms(t), T{});

    CSet u("1-5");
    SetTerms(u, {1, 2, 0, 1, 3, 0, 3, 4, 0, 5, 5, 0});
    u.RemoveShift(2);
    // Position 2 leaves, and with it the term 1, 2. In the others, positions above 2 drop by one:
    // 1, 3 becomes 1, 2, then 3, 4 becomes 2, 3, and 5, 5 becomes 4, 4.
    EXPECT_EQ(Terms(u), (T{1, 2, 0, 2, 3, 0, 4, 4, 0}));

    CSet alone("3");
    SetTerms(alone, {1, 1, 0});
    alone.RemoveShift(3);
    EXPECT_TRUE(alone.IsEmpty());
    EXPECT_EQ(Terms(alone), T{});
}

// Members from n upward move up by one and the new vector does not join the set, so "1-8" with 8
// inserted gives "1-7,9". Number and order of the members stay the same, and so do the terms'
// positions.
TEST_F(SetRenumber, InsertShift)
{
    const ShiftCase cases[] = {
        {"1-3,5-7", 4, "1-3,6-8"}, {"1-3", 1, "2-4"}, {"1-8", 8, "1-7,9"}, {"1-8", 9, "1-8"}, {"", 1, ""}};
    for (const ShiftCase& c : cases) {
        CSet s(c.before);
        SetTerms(s, {1, 2, 0});
        s.InsertShift(c.n);
        EXPECT_EQ(s.GetIntervalString(), c.after) << c.before << " + " << c.n;
        EXPECT_EQ(Terms(s), (T{1, 2, 0})) << c.before << " + " << c.n;
    }
}

TEST_F(SetRenumber, ShiftChecksReport)
{
    // Lets a failed check report and return instead of throwing, so that the three calls run and
    // their tags are recorded in order.
    hooks.SetContinueOnInternalError(true);
    CSet s("1-3");
    s.RemoveShift(0);
    s.InsertShift(0);
    s.RemoveShift(CBitSet());
    EXPECT_EQ(Tags(hooks), (std::vector<std::string>{"CSet::RemoveShift-2", "CSet::InsertShift-1",
                                                     "CSet::RemoveShift-1"}));
}

TEST_F(SetRenumber, RemoveShiftOfSeveralVectors)
{
    CBitSet deleted(1, 10);
    deleted.Set(2);
    deleted.Set(5);
    CSet a(1, 10);
    a.SetSetName("Mine");
    a.RemoveShift(deleted);
    EXPECT_EQ(a.GetIntervalString(), "1-8");
    EXPECT_EQ(a.GetSetName(), "Mine");

    CSet b("1,3,6");
    b.RemoveShift(deleted);
    // 3 has one deleted vector below it and becomes 2; 6 has two and becomes 4.
    EXPECT_EQ(b.GetIntervalString(), "1-2,4");

    // Terms on members 1&3, 2&6, 5&6 of 1-6 (positions equal members).
    CSet c(1, 6);
    SetTerms(c, {1, 3, 0, 2, 6, 0, 4, 6, 0});
    c.RemoveShift(deleted);
    EXPECT_EQ(c.GetIntervalString(), "1-4");
    // Position 3 becomes 2, 4 becomes 3 and 6 becomes 4. The term 2, 6 goes because vector 2 is
    // deleted.
    EXPECT_EQ(Terms(c), (T{1, 2, 0, 3, 4, 0}));
}

TEST_F(SetRenumber, RemapMovesMembersToTheirPositionsInTheMap)
{
    const std::vector<uint32_t> map{3, 1, 2}; // new position 1 holds the old vector 3
    CSet s("1,3");
    s.SetSetName("Mine");
    SetTerms(s, {1, 2, 0});
    s.Remap(map);
    // The old vector 3 is found at position 1 and the old 1 at position 2. Name and members
    // survive a remap; the terms are dropped.
    EXPECT_EQ(s.GetIntervalString(), "1-2");
    EXPECT_EQ(s.GetSetName(), "Mine");
    EXPECT_EQ(Terms(s), T{});

    CSet one("2");
    one.Remap(map);
    EXPECT_EQ(one.GetIntervalString(), "3");

    // A member found at several places takes all of them.
    CSet dup("1");
    dup.Remap({1, 2, 1});
    EXPECT_EQ(dup.GetIntervalString(), "1,3");

    CSet empty;
    empty.Remap(map);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(hooks.internalErrors.empty());
}

// The map holds 1 to 3, so member 4 has no new position. It is reported and left out, which leaves
// the set empty.
TEST_F(SetRenumber, RemapOutsideTheMapIsReported)
{
    hooks.SetContinueOnInternalError(true);
    CSet s("4");
    s.Remap({3, 1, 2});
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(Tags(hooks), std::vector<std::string>{"CSet::Remap-2"});
}

TEST_F(SetRenumber, RemapForwardTurnsScreenNumbersIntoDataNumbers)
{
    const std::vector<uint32_t> map{3, 1, 2}; // screen row 1 shows data row 3
    CSet s("1,3");
    // A member is used as a 1-based index into the map: 1 gives 3 and 3 gives 2. Remap goes the
    // other way and searches the map for the member.
    s.RemapForward(map);
    EXPECT_EQ(s.GetIntervalString(), "2-3");

    // The two directions undo each other for a permutation.
    const std::vector<uint32_t> perm{4, 2, 5, 1, 3};
    CSet t("1,3-4");
    CSet u(t);
    u.RemapForward(perm);
    EXPECT_EQ(u.GetIntervalString(), "1,4-5");
    u.Remap(perm);
    EXPECT_EQ(u, t);

    hooks.SetContinueOnInternalError(true);
    CSet out("2,7");
    out.RemapForward(map);
    // 2 gives 1, while 7 lies beyond the three entries and is reported and left out; the valid
    // member is still converted.
    EXPECT_EQ(out.GetIntervalString(), "1");
    EXPECT_EQ(Tags(hooks), std::vector<std::string>{"CSet::RemapForward-2"});
}

// Vectors within 1-6 are grouped in threes and replaced by the first of their group: 1-3 by 1 and
// 4-6 by 4. Members outside the range, such as 7 and 8, stay as they are, and the terms are
// dropped.
TEST_F(SetRenumber, Segmentize)
{
    const std::pair<const char*, const char*> cases[] = {
        {"2,6", "1,4"}, {"1,5", "1,4"}, {"7", "7"}, {"", ""}, {"1-8", "1,4,7-8"}};
    for (const auto& [before, after] : cases) {
        CSet s(before);
        SetTerms(s, {1, 1, 0});
        s.Segmentize(S("1-6"), 3);
        EXPECT_EQ(s.GetIntervalString(), after) << before;
        if (!s.IsEmpty()) {
            EXPECT_EQ(Terms(s), T{}) << before;
        }
    }
    hooks.SetContinueOnInternalError(true);
    CSet s("1-3");
    // A group size of 1 is reported and the set stays unchanged.
    s.Segmentize(S("1-6"), 1);
    EXPECT_EQ(s.GetIntervalString(), "1-3");
    EXPECT_EQ(Tags(hooks), std::vector<std::string>{"CSet::Segmentize-1"});
}

TEST_F(SetRenumber, ShiftLeftAndRight)
{
    CSet s("2-5,8");
    s.ShiftLeft(3);
    // 2 and 3 would fall below 1 and leave the set; 4, 5 and 8 become 1, 2 and 5.
    EXPECT_EQ(s.GetIntervalString(), "1-2,5");
    CSet t("2-5,8");
    t.ShiftRight(3);
    EXPECT_EQ(t.GetIntervalString(), "5-8,11");
    CSet gone("1-3");
    gone.ShiftLeft(5);
    EXPECT_TRUE(gone.IsEmpty());
}

TEST_F(SetRenumber, ShiftLeftKeepsEachTermWithItsMembers)
{
    // Members 2,3,4,5,8 (positions 1..5). Terms: 2*4 (1,3), 4*5 (3,4), 5*8 (4,5), 8^2 (5,5).
    CSet s("2-5,8");
    SetTerms(s, {1, 3, 0, 3, 4, 0, 4, 5, 0, 5, 5, 0});
    s.ShiftLeft(3); // 2 and 3 leave; 4,5,8 become 1,2,5 at positions 1,2,3
    EXPECT_EQ(s.GetIntervalString(), "1-2,5");
    // Positions 1 and 2 are gone, so the term 1, 3 is dropped and the others are lowered by 2.
    EXPECT_EQ(Terms(s), (T{1, 2, 0, 2, 3, 0, 3, 3, 0}));
    // Every kept term still names the members it was built from.
    EXPECT_EQ(s.GetMemberFromIndex(1), 4 - 3);
    EXPECT_EQ(s.GetMemberFromIndex(3), 8 - 3);

    // No member falls below 1 here, so the positions and the term stay.
    CSet noneLeaving("5-6");
    SetTerms(noneLeaving, {1, 2, 0});
    noneLeaving.ShiftLeft(2);
    EXPECT_EQ(noneLeaving.GetIntervalString(), "3-4");
    EXPECT_EQ(Terms(noneLeaving), (T{1, 2, 0}));

    CSet right("2-5");
    SetTerms(right, {1, 4, 0});
    right.ShiftRight(10);
    EXPECT_EQ(Terms(right), (T{1, 4, 0}));
}

TEST_F(SetRenumber, SubSetTakesTypeAndTermsWithin)
{
    CSet s("1-5,7-10");
    s.SetSetType(SET_ALLVARS);
    const CSet sub = s.GetSubSet(3, 8);
    EXPECT_EQ(sub.GetIntervalString(), "3-5,7-8");
    // No name was set; it comes with the type. A name given by the user is not passed on, as the
    // check on "Mine" below shows, but type and spectra flag are.
    EXPECT_EQ(sub.GetSetName(), "All Variables");
    EXPECT_EQ(sub.GetSetType(), SET_ALLVARS);

    const CSet none = s.GetSubSet(11, 20);
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_FALSE(none.HasIntSquTerms());

    CSet user("1-5,7-10");
    user.SetSetName("Mine");
    user.SetSetType(SET_ANYVARS);
    user.SetSpectraFlag(1);
    EXPECT_EQ(user.GetSubSet(3, 8).GetSetName(), "");
    EXPECT_EQ(user.GetSubSet(3, 8).GetSpectraFlag(), 1);

    // Positions of 1-5,7-10: 3->3, 5->5, 7->6, 8->7. Terms 3*7 (3,6), 1*3 (1,3), 5^2 (5,5), 8*9 (7,8).
    SetTerms(user, {3, 6, 0, 1, 3, 0, 5, 5, 0, 7, 8, 0});
    const CSet withTerms = user.GetSubSet(3, 8);
    // Within the sub-set 3,4,5,7,8 the members 3, 5 and 7 are at positions 1, 3 and 4.
    EXPECT_EQ(Terms(withTerms), (T{1, 4, 0, 3, 3, 0}));
}

} // namespace
