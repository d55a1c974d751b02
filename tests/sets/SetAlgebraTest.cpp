// Set algebra: equality, subsets, union, difference, intersection and the mapping between members
// and positions.

#include "sets/Set.h"

#include "SetTestUtil.h"

#include <gtest/gtest.h>

using settest::S;
using settest::SetTerms;
using settest::T;
using settest::Tags;
using settest::Terms;

namespace {

// The fixture gives every test fresh hooks, so the reports it compares are its own.
class SetAlgebra : public ::testing::Test {
protected:
    test::ScriptedHooks hooks;
};

TEST_F(SetAlgebra, Equality)
{
    // The two sets differ in name and type and still compare equal; only members and terms count.
    CSet a("1-3");
    CSet b("1-3");
    a.SetSetName("A");
    b.SetSetName("B");
    b.SetSetType(SET_ANYVARS);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_FALSE(S("1-3") == S("1-4"));
    EXPECT_FALSE(S("1-3") == S("1-3,5"));
    EXPECT_TRUE(S("") == CSet());
    // Terms are lists of member positions, each closed by a 0, so this is one term over the first
    // two members. Equal members are then no longer enough.
    SetTerms(b, {1, 2, 0});
    EXPECT_FALSE(a == b);
    SetTerms(a, {1, 2, 0});
    EXPECT_TRUE(a == b);
}

// Both operands and the expected result are written as interval text; an empty text is the empty
// set.
struct BinaryCase {
    const char* a;
    const char* b;
    const char* result;
};

TEST_F(SetAlgebra, UnionDifferenceIntersection)
{
    const BinaryCase unions[] = {{"1-3", "4-6", "1-6"},   {"1-3", "", "1-3"},      {"", "", ""},
                                 {"5,9", "1-5", "1-5,9"}, {"1-10", "3-4", "1-10"}, {"2", "20", "2,20"}};
    // Each case runs through the operator and its in-place form, which must agree. Intervals that
    // merely touch are joined, as 1-3 and 4-6 are into 1-6.
    for (const BinaryCase& c : unions) {
        EXPECT_EQ((S(c.a) + S(c.b)).GetIntervalString(), c.result) << c.a << " + " << c.b;
        CSet inPlace(c.a);
        inPlace += S(c.b);
        EXPECT_EQ(inPlace.GetIntervalString(), c.result) << c.a << " += " << c.b;
    }
    const BinaryCase differences[] = {{"1-10", "4-6", "1-3,7-10"},
                                      {"1-10", "", "1-10"},
                                      {"", "1-3", ""},
                                      {"1-3", "1-3", ""},
                                      {"1-5,8", "0-2,8-100", "3-5"}};
    for (const BinaryCase& c : differences) {
        EXPECT_EQ((S(c.a) - S(c.b)).GetIntervalString(), c.result) << c.a << " - " << c.b;
        CSet inPlace(c.a);
        inPlace -= S(c.b);
        EXPECT_EQ(inPlace.GetIntervalString(), c.result) << c.a << " -= " << c.b;
    }
    const BinaryCase intersections[] = {{"1-10", "5-20", "5-10"},
                                        {"1-10", "", ""},
                                        {"1-3", "7-9", ""},
                                        {"1-3,5-9,12", "2-6,9-12", "2-3,5-6,9,12"}};
    for (const BinaryCase& c : intersections) {
        CSet x(c.a);
        // The left operand gets a name and a type to show that an intersection carries over
        // neither, unlike a union.
        x.SetSetName("X");
        x.SetSetType(SET_ANYVARS);
        const CSet r = CSet::Intersection(x, S(c.b));
        EXPECT_EQ(r.GetIntervalString(), c.result) << c.a << " & " << c.b;
        EXPECT_EQ(r.GetSetName(), "");
        EXPECT_EQ(r.GetSetType(), 0);
    }
}

TEST_F(SetAlgebra, UnionTakesNameAndTypeOfTheLeftOperand)
{
    CSet a("1-3");
    a.SetSetName("A");
    a.SetSetType(SET_ANYVARS);
    a.SetSpectraFlag(1);
    SetTerms(a, {1, 2, 0});
    CSet b("5");
    b.SetSetName("B");
    // Name, type and spectra flag come from the left operand, but its terms are dropped.
    const CSet u = a + b;
    EXPECT_EQ(u.GetSetName(), "A");
    EXPECT_EQ(u.GetSetType(), SET_ANYVARS);
    EXPECT_EQ(u.GetSpectraFlag(), 1);
    EXPECT_FALSE(u.HasIntSquTerms());

    CSet p("1-3");
    p.SetSetType(SET_ALLVARS);
    p.SetSetName("renamed");
    CSet q("4");
    q.SetSetType(SET_ALLVARS);
    // For this type the result bears the fixed name, although the left operand was given another
    // one.
    EXPECT_EQ((p + q).GetSetName(), "All Variables");

    const CSet plus = a + 7;
    EXPECT_EQ(plus.GetIntervalString(), "1-3,7");
    EXPECT_EQ(plus.GetSetName(), "A");
    EXPECT_EQ(plus.GetSetType(), SET_ANYVARS);
    EXPECT_FALSE(plus.HasIntSquTerms());
}

TEST_F(SetAlgebra, DifferenceKeepsTermsThatSurvive)
{
    CSet a(1, 10);
    a.SetSetName("A");
    // The term uses positions 2 and 5, which are also members 2 and 5 here. Removing 4-6 takes
    // member 5, and the whole term goes with it.
    SetTerms(a, {2, 5, 0});
    const CSet r = a - S("4-6");
    EXPECT_EQ(r.GetSetName(), "A");
    EXPECT_EQ(Terms(r), T{});

    // Members 2 and 8 both survive. What is left is 1-3,7-10, where 8 is the fifth member, so the
    // term becomes 2,5.
    SetTerms(a, {2, 8, 0});
    const CSet r2 = a - S("4-6");
    EXPECT_EQ(Terms(r2), (T{2, 5, 0}));

    const CSet r3 = a - 8;
    EXPECT_EQ(r3.GetIntervalString(), "1-7,9-10");
    EXPECT_EQ(Terms(r3), T{});
}

TEST_F(SetAlgebra, DifferenceIntervalByInterval)
{
    // One removed interval across many of this set's, several inside one, at the edges.
    const BinaryCase cases[] = {{"1-3,5-7,9-11", "2-10", "1,11"},
                                {"1-20", "2,4,6-8,19-30", "1,3,5,9-18"},
                                {"0-5,2147483640-2147483647", "0,2147483647", "1-5,2147483640-2147483646"},
                                {"1-5,10-15", "6-9", "1-5,10-15"},
                                {"1-5,10-15", "5-10", "1-4,11-15"},
                                {"3", "1-2,4-5", "3"}};
    // One case has 0 and the largest 32-bit number as ends, where stepping one past an interval's
    // end would overflow.
    for (const BinaryCase& c : cases) {
        CSet a;
        a.BuildParseTree(c.a);
        CSet b;
        b.BuildParseTree(c.b);
        a -= b;
        EXPECT_EQ(a.GetIntervalString(), c.result) << c.a << " - " << c.b;
    }

    // 1,001 intervals minus a removal of nearly ten million numbers, and the terms of the members
    // that survive follow their positions.
    CSet many;
    // This makes 1,001 intervals of ten numbers with gaps of ten between them, 10,010 members in
    // all.
    for (int32_t i = 0; i <= 1000; ++i) {
        many.AddInterval(20 * i + 1, 20 * i + 10);
    }
    many.AddInterval(10000000, 10000001);
    ASSERT_EQ(many.GetItems().size(), 1002u);
    // The two large members take positions 10011 and 10012. The first term also uses member 1,
    // which is removed, so it is lost; the second keeps both members and moves to positions 1 and
    // 2.
    SetTerms(many, {1, 10011, 0, 10011, 10012, 0});
    CSet all;
    all.BuildParseTree("1-9999999");
    many -= all;
    EXPECT_EQ(many.GetIntervalString(), "10000000-10000001");
    EXPECT_EQ(Terms(many), (T{1, 2, 0}));
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(SetAlgebra, NegativeOperandsAreReported)
{
    // The reports must not stop the test: adding -1 gives two of them, one from the operator and
    // one from Add, and subtracting -1 gives one.
    hooks.SetContinueOnInternalError(true);
    (void)(S("1") + (-1));
    (void)(S("1") - (-1));
    EXPECT_EQ(Tags(hooks),
              (std::vector<std::string>{"CSet::operator+-4", "CSet::Add-1", "CSet::operator--2"}));
}

TEST_F(SetAlgebra, UnionInPlaceShiftsTerms)
{
    // Members 1-3 and 7 with a term on 3 and 7 (positions 3 and 4).
    CSet s("1-3,7");
    SetTerms(s, {3, 4, 0});
    // Member 7 moves from position 4 to position 7 when 4-6 come in before it, so the term must
    // change from 3,4 to 3,7 to keep the same members.
    s += S("4-6");
    EXPECT_EQ(s.GetIntervalString(), "1-7");
    EXPECT_EQ(Terms(s), (T{3, 7, 0}));
    // Here the operand is the object being changed, so both members and terms must come through
    // unharmed.
    s += s;
    EXPECT_EQ(s.GetIntervalString(), "1-7");
    EXPECT_EQ(Terms(s), (T{3, 7, 0}));
}

TEST_F(SetAlgebra, SubsetTest)
{
    EXPECT_TRUE(S("2-4").IsSubSetOf(S("1-10")));
    EXPECT_FALSE(S("2-4,12").IsSubSetOf(S("1-10")));
    // The empty set is a subset of itself, while a set with members is not a subset of the empty
    // one.
    EXPECT_TRUE(CSet().IsSubSetOf(CSet()));
    EXPECT_FALSE(S("5").IsSubSetOf(CSet()));
    EXPECT_TRUE(S("1-6").IsSubSetOf(S("1-3,4-6")));
    // Both ends lie near members of the larger set, but 5 falls into its gap, so looking at the
    // outer limits alone would give a wrong answer.
    EXPECT_FALSE(S("3-5").IsSubSetOf(S("1-4,6")));
}

TEST_F(SetAlgebra, MembersToIndicesAndBack)
{
    const CSet s(10, 20);
    // Positions count from 1, so 12 is the third member of 10-20 and 15 the sixth. Numbers that
    // are not members, 5 and 25, are left out.
    EXPECT_EQ(s.MembersToIndices(S("5,12,15,25")).GetIntervalString(), "3,6");
    // The way back is lenient too: position 30 is past the eleven members and is ignored, as is
    // position 0 in the next check.
    EXPECT_EQ(s.IndicesToMembers(S("2,5,30")).GetIntervalString(), "11,14");
    EXPECT_EQ(s.IndicesToMembers(S("0-2")).GetIntervalString(), "10-11");

    // The members 2, 3, 4, 9, 20, 21 have positions 1 to 6, so positions run on across the gaps
    // and 20 is the fifth.
    const CSet g("2-4,9,20-21");
    EXPECT_EQ(g.MembersToIndices(S("1-30")).GetIntervalString(), "1-6");
    EXPECT_EQ(g.MembersToIndices(S("4,20")).GetIntervalString(), "3,5");
    EXPECT_EQ(g.IndicesToMembers(S("3-5")).GetIntervalString(), "4,9,20");
    // Mapping there and back returns the same numbers, because 3, 9 and 21 are all members.
    EXPECT_EQ(g.IndicesToMembers(g.MembersToIndices(S("3,9,21"))).GetIntervalString(), "3,9,21");
    EXPECT_TRUE(CSet().MembersToIndices(S("1-3")).IsEmpty());
}

} // namespace
