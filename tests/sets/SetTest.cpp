// Sets: construction, queries, iteration, adding and removing members with the term selection
// following, set types.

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

// Fixture for the set tests. GoogleTest builds a fresh object for each test, so the hooks start
// with no recorded reports. A test that provokes reports first switches on continuing after an
// internal error, then compares the recorded tags in order.
class SetCore : public ::testing::Test {
protected:
    test::ScriptedHooks hooks;
};

TEST_F(SetCore, DefaultAndNumberConstructors)
{
    CSet empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.GetSetName(), "");
    EXPECT_EQ(empty.GetSetType(), SET_ANY);
    EXPECT_EQ(empty.GetSpectraFlag(), 0);
    EXPECT_EQ(empty.GetSize(), 0);
    // Interval kinds as these tests see them: 1 for an empty set, 2 for a single number, 3 for one
    // range, and 4 for several intervals or a stepped run.
    EXPECT_EQ(empty.GetIntervalKind(), 1);

    EXPECT_EQ(CSet(4, 9).GetIntervalString(), "4-9");
    // With three numbers the step comes first, then the two bounds: step 3 from 2 up to 11 gives
    // 2, 5, 8, 11.
    EXPECT_EQ(CSet(3, 2, 11).GetIntervalString(), "2,5,8,11");
    EXPECT_EQ(CSet(3, 2, 11).GetIntervalKind(), 4);
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(SetCore, NumberConstructorChecks)
{
    hooks.SetContinueOnInternalError(true);
    // Reversed bounds are reported and then swapped, so the set is still usable as 4-9.
    CSet reversed(9, 4);
    EXPECT_EQ(reversed.GetIntervalString(), "4-9");
    EXPECT_EQ(Tags(hooks), std::vector<std::string>{"CSet::SetInterval-8"});

    hooks.internalErrors.clear();
    // A step of 1 is reported although the result is the plain range 3-6.
    CSet stepOne(1, 3, 6);
    EXPECT_EQ(stepOne.GetIntervalString(), "3-6");
    EXPECT_EQ(Tags(hooks), std::vector<std::string>{"CSet::SetInterval-10"});

    hooks.internalErrors.clear();
    // A step of 0 could not advance. It raises the same tag as step 1 but leaves just the first
    // number, 3.
    CSet noStep(0, 3, 6);
    EXPECT_EQ(noStep.GetIntervalString(), "3");
    EXPECT_EQ(Tags(hooks), std::vector<std::string>{"CSet::SetInterval-10"});
}

TEST_F(SetCore, MinMaxOfEmptySetAreReportedAndZero)
{
    hooks.SetContinueOnInternalError(true);
    CSet s;
    // Zero can also be a real member, so the returned value alone does not show that the set was
    // empty; the report does.
    EXPECT_EQ(s.GetMin(), 0);
    EXPECT_EQ(s.GetMax(), 0);
    EXPECT_EQ(Tags(hooks), (std::vector<std::string>{"CSet::GetMin-1", "CSet::GetMax-1"}));
}

TEST_F(SetCore, MembersAndPositions)
{
    CSet s(10, 20);
    // Positions count from 1, so 15 in 10-20 sits at 15 - 10 + 1 = 6. Position 0 is the answer for
    // a number that is not a member.
    EXPECT_EQ(s.GetIndexFromMember(15), 6);
    EXPECT_EQ(s.GetIndexFromMember(9), 0);
    EXPECT_EQ(s.GetIndexFromMember(21), 0);
    EXPECT_EQ(s.GetMemberFromIndex(11), 20);
    // 10-20 has 11 members, so position 12 lies past the end and gives 0.
    EXPECT_EQ(s.GetMemberFromIndex(12), 0);
    EXPECT_EQ(s.GetMemberFromIndex(1), 10);

    CSet g("2-4,9,20-21");
    // Positions run on across intervals: 2-4 take 1 to 3, 9 takes 4, and 20 and 21 take 5 and 6.
    EXPECT_EQ(g.GetIndexFromMember(9), 4);
    EXPECT_EQ(g.GetIndexFromMember(21), 6);
    EXPECT_EQ(g.GetIndexFromMember(10), 0);
    EXPECT_EQ(g.GetMemberFromIndex(5), 20);
    EXPECT_TRUE(g.HasMember(3));
    EXPECT_FALSE(g.HasMember(5));
    EXPECT_FALSE(g.HasMember(1));
    EXPECT_FALSE(g.HasMember(22));
    EXPECT_EQ(g.GetSize(), 6);
    EXPECT_EQ(g.GetMin(), 2);
    EXPECT_EQ(g.GetMax(), 21);
}

TEST_F(SetCore, MemberFromIndexBelowOneReportsAndGivesLargest)
{
    hooks.SetContinueOnInternalError(true);
    // A position below 1 is reported, unlike one past the end, and yields the largest member: 7
    // for 3-7, or 0 when the set is empty.
    EXPECT_EQ(S("3-7").GetMemberFromIndex(0), 7);
    EXPECT_EQ(CSet().GetMemberFromIndex(-1), 0);
    EXPECT_EQ(Tags(hooks),
              (std::vector<std::string>{"CSet::GetMemberFromIndex-1", "CSet::GetMemberFromIndex-1"}));
}

TEST_F(SetCore, SizeWithTermsCountsTheTerms)
{
    CSet s("1-4");
    // The term array stores each term as a run of member positions closed by a 0. Here positions 1
    // and 2 form a cross term, and the repeated 3 forms a square term.
    SetTerms(s, {1, 2, 0, 3, 3, 0});
    EXPECT_EQ(s.GetSize(), 4);
    // With the flag set, terms are counted on top of members: 4 members + 2 terms = 6.
    EXPECT_EQ(s.GetSize(true), 6);
    EXPECT_EQ(s.GetNumIntSquTerms(), 2);
    EXPECT_TRUE(s.HasIntSquTerms());
    s.RemoveIntSquTerms();
    EXPECT_FALSE(s.HasIntSquTerms());
}

TEST_F(SetCore, IterationUpAndDown)
{
    CSet s("1-3,7");
    std::vector<int32_t> up;
    // GetNext returns the member at the position and moves the position on, so the loop needs no
    // increment. The null test comes before each read, which also covers an empty set.
    for (SETPOS pos = s.GetHeadPosition(); !pos.IsNull();) {
        up.push_back(s.GetNext(pos));
    }
    EXPECT_EQ(up, (std::vector<int32_t>{1, 2, 3, 7}));

    std::vector<int32_t> down;
    for (SETPOS pos = s.GetTailPosition(); !pos.IsNull();) {
        down.push_back(s.GetPrev(pos));
    }
    EXPECT_EQ(down, (std::vector<int32_t>{7, 3, 2, 1}));

    SETPOS pos = s.GetHeadPosition();
    // GetAt does not move the position, so a second read gives the same member.
    EXPECT_EQ(s.GetAt(pos), 1);
    EXPECT_EQ(s.GetAt(pos), 1);

    CSet empty;
    SETPOS end = empty.GetHeadPosition();
    EXPECT_TRUE(end.IsNull());
    // Reading at a null position gives 0 and leaves the position null.
    EXPECT_EQ(empty.GetNext(end), 0);
    EXPECT_TRUE(end.IsNull());
    EXPECT_EQ(empty.GetAt(end), 0);
}

TEST_F(SetCore, IterationIncludesMemberZero)
{
    // Member 0 looks the same as the value read at a null position. A loop therefore has to test
    // the position; one that stopped at the value 0 would lose this member.
    CSet s("0-1");
    std::vector<int32_t> up;
    for (SETPOS pos = s.GetHeadPosition(); !pos.IsNull();) {
        up.push_back(s.GetNext(pos));
    }
    EXPECT_EQ(up, (std::vector<int32_t>{0, 1}));
}

// One Add: the set text before, the number added, and the expected text and interval kind after
// it.
struct AddCase {
    const char* before;
    int32_t n;
    const char* after;
    int32_t kind;
};

TEST_F(SetCore, AddMergesNeighbours)
{
    // Add joins a number to any interval it touches. Adding 4 to 1-3,5-7 closes the gap, so two
    // intervals become 1-7 and the kind falls from 4 to 3. Adding 1 to 3-5 touches nothing and
    // makes a new interval.
    const AddCase cases[] = {
        {"1-3,5-7", 4, "1-7", 3},
        {"1-7", 9, "1-7,9", 4},
        {"", 5, "5", 2},
        {"3-5", 2, "2-5", 3},
        {"3-5", 6, "3-6", 3},
        {"3-5", 1, "1,3-5", 4},
        {"3-5", 4, "3-5", 3},
        {"1,5", 3, "1,3,5", 4},
        // among many items: before the first, between, joining two, inside, after the last
        {"1,3,5,7,9", 0, "0-1,3,5,7,9", 4},
        {"1,3,5,7,9", 6, "1,3,5-7,9", 4},
        {"1,3,5,7,9", 8, "1,3,5,7-9", 4},
        {"1,3,5,7,9", 10, "1,3,5,7,9-10", 4},
        {"1,3,5,7,9", 12, "1,3,5,7,9,12", 4},
        {"1-2,10-12,20", 15, "1-2,10-12,15,20", 4},
        {"1-2,10-12,20", 11, "1-2,10-12,20", 4},
        {"1-2,10-12,20", 13, "1-2,10-13,20", 4},
    };
    for (const AddCase& c : cases) {
        CSet s(c.before);
        s.Add(c.n);
        EXPECT_EQ(s.GetIntervalString(), c.after) << c.before << " + " << c.n;
        EXPECT_EQ(s.GetIntervalKind(), c.kind) << c.before << " + " << c.n;
    }
}

// Members added in a scrambled order make the same set as added in order.
TEST_F(SetCore, AddInAnyOrderMakesTheSameItems)
{
    std::vector<int32_t> members;
    // 7919 leaves 4 when divided by 5, so the first test keeps numbers ending in 0, 4, 5 or 9,
    // which gives pairs such as 4-5 and 9-10. The second test keeps whole blocks such as 0-49 and
    // 150-199. Together they give 1800 members in both short and long runs.
    for (int32_t n = 0; n < 3000; ++n)
        if ((n * 7919) % 5 < 2 || (n / 50) % 3 == 0)
            members.push_back(n);
    CSet inOrder, scrambled;
    for (const int32_t n : members)
        inOrder.Add(n);
    // The stride 7907 shares no factor with the 1800 members, so k * 7907 modulo the size visits
    // each index exactly once: 0, 707, 1414, 321 and so on. A stride with a common factor would
    // skip members and the two sets would differ.
    for (size_t k = 0; k < members.size(); ++k)
        scrambled.Add(members[(k * 7907) % members.size()]);
    EXPECT_EQ(scrambled.GetIntervalString(), inOrder.GetIntervalString());
    std::vector<int32_t> got;
    for (SETPOS pos = scrambled.GetHeadPosition(); !pos.IsNull();)
        got.push_back(scrambled.GetNext(pos));
    // Walking the scrambled set against the source list also catches a mistake that both sets
    // share, which comparing their texts would miss.
    EXPECT_EQ(got, members);
}

// One AddInterval: the set before, both bounds of the added interval, and the expected text and
// kind.
struct AddIntervalCase {
    const char* before;
    int32_t a;
    int32_t b;
    const char* after;
    int32_t kind;
};

TEST_F(SetCore, AddIntervalKeepsAnAdjacentAppendApart)
{
    // An interval that starts right after the largest member is appended unmerged, so 1-3 plus 4-6
    // stays 1-3,4-6, whereas Add joins such a neighbour. Overlaps do merge: 2-21 bridges 1-3, 5-8
    // and 20-25 into 1-25.
    const AddIntervalCase cases[] = {
        {"1-3", 4, 6, "1-3,4-6", 4}, {"5-8", 1, 10, "1-10", 3},         {"1-3,5-8,20-25", 2, 21, "1-25", 3},
        {"", 2, 4, "2-4", 3},        {"1-10", 3, 5, "1-10", 3},         {"5-8", 2, 6, "2-8", 3},
        {"5-8", 7, 9, "5-9", 3},     {"5-8,20", 1, 2, "1-2,5-8,20", 4}, {"5-8,20", 10, 12, "5-8,10-12,20", 4},
    };
    for (const AddIntervalCase& c : cases) {
        CSet s(c.before);
        s.AddInterval(c.a, c.b);
        EXPECT_EQ(s.GetIntervalString(), c.after) << c.before << " + " << c.a << "-" << c.b;
        EXPECT_EQ(s.GetIntervalKind(), c.kind) << c.before << " + " << c.a << "-" << c.b;
    }
    // The two touching intervals behave as one set of members.
    CSet s("1-3");
    s.AddInterval(4, 6);
    EXPECT_EQ(s.GetSize(), 6);
    // The count crosses the seam between the touching intervals: three members from 1-3, then 4
    // and 5, so 5 is at position 5.
    EXPECT_EQ(s.GetIndexFromMember(5), 5);
    // Equality goes by members, not by how the intervals are split, so 1-3,4-6 equals 1-6 although
    // their texts differ.
    EXPECT_EQ(s, S("1-6"));
}

TEST_F(SetCore, RemoveSplitsAndDropsIntervals)
{
    CSet s(1, 10);
    // Removing an inner member splits its interval in two.
    s.Remove(5);
    EXPECT_EQ(s.GetIntervalString(), "1-4,6-10");
    // Removing a number that is not a member changes nothing.
    s.Remove(12);
    EXPECT_EQ(s.GetIntervalString(), "1-4,6-10");
    // Removing an end member shortens the interval: 1-4 becomes 2-4, and 6-10 becomes 6-9.
    s.Remove(1);
    s.Remove(10);
    EXPECT_EQ(s.GetIntervalString(), "2-4,6-9");
    CSet one("3,7");
    // An interval that loses its sole member disappears. One single number remains, so the kind
    // goes from 4 to 2.
    one.Remove(3);
    EXPECT_EQ(one.GetIntervalString(), "7");
    EXPECT_EQ(one.GetIntervalKind(), 2);
}

TEST_F(SetCore, NegativeNumbersAreReported)
{
    hooks.SetContinueOnInternalError(true);
    CSet s("1");
    // The four calls give six reports. += reports in its own check and goes on into Add, which
    // reports again, while AddInterval reports twice by itself. The expected list fixes this
    // order.
    s += -1;
    s -= -1;
    s.Add(-2);
    s.AddInterval(-3, -3);
    EXPECT_EQ(Tags(hooks),
              (std::vector<std::string>{"CSet::operator+=-4", "CSet::Add-1", "CSet::operator-=-1",
                                        "CSet::Add-1", "CSet::AddInterval-2", "CSet::AddInterval-3"}));
}

TEST_F(SetCore, TermSelectionFollowsAddAndRemove)
{
    // Members 1,2,4,5 with one term on the members 2 and 4 (positions 2 and 3).
    CSet s("1-2,4-5");
    SetTerms(s, {2, 3, 0});
    // The new 3 takes position 3 and pushes member 4 to position 4, so the entries 2,3 become 2,4
    // and still name members 2 and 4.
    s.Add(3);
    EXPECT_EQ(Terms(s), (T{2, 4, 0}));
    // Member 2 belongs to the term, so the whole term goes; a term is not kept with one of its
    // members missing.
    s.Remove(2);
    EXPECT_EQ(Terms(s), T{});

    CSet t("1-2,4-5");
    SetTerms(t, {2, 3, 0, 4, 4, 0});
    t.Add(6); // a new largest member moves no position
    EXPECT_EQ(Terms(t), (T{2, 3, 0, 4, 4, 0}));
    // No term uses position 1, so both survive and each entry drops by one.
    t.Remove(1);
    EXPECT_EQ(Terms(t), (T{1, 2, 0, 3, 3, 0}));
}

TEST_F(SetCore, TermSelectionFollowsAddInterval)
{
    // Members 1, 5 and 10 (positions 1..3); term on 5 and 10.
    CSet s("1,5,10");
    SetTerms(s, {2, 3, 0});
    // Member 5 moves from position 2 to 4 and member 10 from 3 to 5, so the term keeps naming 5
    // and 10.
    s.AddInterval(2, 3); // new positions 2 and 3
    EXPECT_EQ(s.GetIntervalString(), "1-3,5,10");
    EXPECT_EQ(Terms(s), (T{4, 5, 0}));
    s.AddInterval(4, 8); // 4, 6, 7, 8 are new; 5 stays at 5, 10 moves to 9
    EXPECT_EQ(Terms(s), (T{5, 9, 0}));
    s.AddInterval(11, 12); // appended after the largest member
    EXPECT_EQ(Terms(s), (T{5, 9, 0}));
}

TEST_F(SetCore, CopyAndAssignment)
{
    CSet a("1-5");
    a.SetSetName("Mine");
    a.SetSetType(SET_ANYVARS);
    a.SetSpectraFlag(1);
    SetTerms(a, {1, 2, 0});
    // A copy carries the members together with name, type, flag and terms.
    CSet b(a);
    EXPECT_EQ(b.GetSetName(), "Mine");
    EXPECT_EQ(b.GetSetType(), SET_ANYVARS);
    EXPECT_EQ(b.GetSpectraFlag(), 1);
    EXPECT_EQ(Terms(b), (T{1, 2, 0}));

    CSet c("9");
    SetTerms(c, {1, 1, 0});
    c = CSet("2-3");
    EXPECT_EQ(Terms(c), T{}); // no terms in the source: emptied
    EXPECT_EQ(c.GetIntervalString(), "2-3");

    // Assigning a text keeps name, type and flag and empties the terms.
    b = "7-8";
    EXPECT_EQ(b.GetIntervalString(), "7-8");
    EXPECT_EQ(b.GetSetName(), "Mine");
    EXPECT_EQ(Terms(b), T{});

    // A set from a bit set.
    CBitSet bits(1, 10);
    bits.Set(2);
    bits.Set(3);
    bits.Set(9);
    EXPECT_EQ(CSet(bits).GetIntervalString(), "2-3,9");
    // Assigning a bit set works like assigning a text: the members are replaced, the name stays,
    // and the earlier term is emptied because its positions belonged to the old members.
    a = bits;
    EXPECT_EQ(a.GetIntervalString(), "2-3,9");
    EXPECT_EQ(a.GetSetName(), "Mine");
    EXPECT_EQ(Terms(a), T{});
}

TEST_F(SetCore, SetIntervalFromVectorProperties)
{
    // Minimal element type whose two member functions are passed to SetInterval as selection
    // tests.
    struct Props {
        bool sel;
        bool kept;
        bool IsSelected() const { return sel; }
        bool IsKeptOut() const { return kept; }
    };
    const std::vector<Props> props{{true, false}, {true, true}, {false, true}, {true, true}, {true, true}};
    CSet s;
    // Members are places in the vector counted from 1. Elements 0, 1, 3 and 4 are selected, giving
    // 1-2,4-5.
    s.SetInterval(props, &Props::IsSelected);
    EXPECT_EQ(s.GetIntervalString(), "1-2,4-5");
    // With two tests an element must pass both. Element 0 fails the second and element 2 the
    // first, which leaves 2,4-5.
    s.SetInterval(props, &Props::IsSelected, &Props::IsKeptOut);
    EXPECT_EQ(s.GetIntervalString(), "2,4-5");

    // A vector of pointers works too. Numbering follows the vector that is passed, so props[0], in
    // second place here, becomes member 2.
    std::vector<const Props*> pointers{&props[2], &props[0]};
    s.SetInterval(pointers, &Props::IsSelected);
    EXPECT_EQ(s.GetIntervalString(), "2");
}

struct TypeCase {
    int32_t type;
    const char* name;
};

TEST_F(SetCore, SetTypeBringsTheDisplayName)
{
    const TypeCase cases[] = {
        {SET_ALLSAMS, "All Samples"},
        {SET_ALLVARS, "All Variables"},
        {SET_CUBECENTER, "Cube & Center Samples"},
        {SET_BEFOREEXTENDSAMS, "Samples before Extend"},
        {SET_ORIGSECXVARS, "Original Sec-X Variables"},
        {SET_ANYSECVARS, "Any Secondary Variables"},
    };
    for (const TypeCase& c : cases) {
        CSet s;
        s.SetSetName("Mine");
        // A predefined type replaces the name set just before it. A type such as SET_ANYVARS,
        // tested below, leaves the user's name alone.
        s.SetSetType(c.type);
        EXPECT_EQ(s.GetSetName(), c.name);
        EXPECT_TRUE(s.IsPredefined());
    }
    CSet user;
    user.SetSetName("Mine");
    user.SetSetType(SET_ANYVARS);
    EXPECT_EQ(user.GetSetName(), "Mine");
    EXPECT_FALSE(user.IsPredefined());
}

TEST_F(SetCore, UnknownSetTypeIsReportedAndEmptiesTheName)
{
    hooks.SetContinueOnInternalError(true);
    // An unknown type is reported and empties the name, yet the number is still stored as the
    // set's type.
    for (int32_t type : {31, 32, -1, 40}) {
        hooks.internalErrors.clear();
        CSet s;
        s.SetSetName("Mine");
        s.SetSetType(type);
        EXPECT_EQ(s.GetSetName(), "");
        EXPECT_EQ(s.GetSetType(), type);
        // front() on an empty vector is undefined, so the test has to stop here if nothing was
        // reported. Just the first tag is checked, which leaves room for further reports.
        ASSERT_FALSE(hooks.internalErrors.empty());
        EXPECT_EQ(Tags(hooks).front(), "CSet::SetSetType-1");
    }
}

TEST_F(SetCore, TypeTests)
{
    auto typed = [](int32_t type) {
        CSet s;
        s.SetSetType(type);
        return s;
    };
    // The numbers lie at edges of the type ranges: 20 still counts as a variable set, 21 and 37 as
    // sample sets, and 38 as neither.
    for (int32_t t : {-32, -31, 21, 37}) {
        EXPECT_TRUE(typed(t).IsSampleSet()) << t;
    }
    EXPECT_FALSE(typed(38).IsSampleSet());
    for (int32_t t : {1, 20}) {
        EXPECT_TRUE(typed(t).IsVariableSet()) << t;
    }
    EXPECT_FALSE(typed(38).IsVariableSet());
    EXPECT_FALSE(typed(39).IsVariableSet());
    EXPECT_TRUE(typed(SET_ALLPRISAMS).IsAllPriSecSet());
    EXPECT_FALSE(typed(SET_ANYPRIVARS).IsAllPriSecSet());
    EXPECT_TRUE(typed(SET_ANYPRIVARS).IsPriVarSet());
    EXPECT_TRUE(typed(SET_ALLSECVARS).IsSecVarSet());
    EXPECT_FALSE(typed(SET_ALLSECVARS).IsPriVarSet());

    // A set left at the default type SET_ANY cannot be classified, so both questions are reported
    // and answered with false.
    hooks.SetContinueOnInternalError(true);
    EXPECT_FALSE(CSet().IsVariableSet());
    EXPECT_FALSE(CSet().IsSampleSet());
    EXPECT_EQ(Tags(hooks), (std::vector<std::string>{"CSet::IsVariableSet-1", "CSet::IsSampleSet-1"}));
}

TEST_F(SetCore, HiddenNames)
{
    // A hidden name starts and ends with a dollar sign and has at least two characters, so "$$" is
    // hidden while "$" alone is not.
    const std::pair<const char*, bool> cases[] = {{"$", false}, {"$a", false}, {"$a$", true},
                                                  {"$$", true}, {"a$", false}, {"", false}};
    for (const auto& [name, hidden] : cases) {
        CSet s;
        s.SetSetName(name);
        EXPECT_EQ(s.IsHidden(), hidden) << name;
    }
}

TEST_F(SetCore, SameSet)
{
    // The type must be set before the name. The other way round, a predefined type would overwrite
    // the name and the comparisons below would test display names.
    auto make = [](int32_t type, const char* name) {
        CSet s;
        s.SetSetType(type);
        s.SetSetName(name);
        return s;
    };
    // For user types the name decides, case included, and SET_ANY matches SET_ANYVARS. For
    // predefined types the type alone decides. A predefined set does not match a user set even
    // under the same name, whichever side it is on.
    EXPECT_TRUE(make(SET_ANYVARS, "Wave").IsSameSet(make(SET_ANY, "Wave")));
    EXPECT_FALSE(make(SET_ANYVARS, "Wave").IsSameSet(make(SET_ANYVARS, "wave")));
    EXPECT_TRUE(make(SET_ALLVARS, "x").IsSameSet(make(SET_ALLVARS, "y")));
    EXPECT_FALSE(make(SET_ALLVARS, "All Variables").IsSameSet(make(SET_ANYVARS, "All Variables")));
    EXPECT_FALSE(make(SET_ANYVARS, "All Variables").IsSameSet(make(SET_ALLVARS, "All Variables")));
    EXPECT_FALSE(make(SET_ALLVARS, "x").IsSameSet(make(SET_ALLSAMS, "x")));
}

TEST_F(SetCore, FillArrayAndSet2Array)
{
    EXPECT_EQ(Members(S("2-4,9")), (std::vector<int32_t>{2, 3, 4, 9}));
    std::vector<int32_t> a(10, 7);
    // The first argument is the number that element 0 stands for, so with 1 the members 2 and 5
    // mark elements 1 and 4. Each other element is overwritten with 0, which is why the array
    // starts out filled with 7.
    S("2,5").Set2Array(1, a);
    EXPECT_EQ(a, (std::vector<int32_t>{0, 1, 0, 0, 1, 0, 0, 0, 0, 0}));

    hooks.SetContinueOnInternalError(true);
    std::vector<int32_t> small(3, 7);
    // Starting at 0, member 5 would need element 5 of a three-element array. It is reported and
    // left out, while member 1 is still marked.
    S("1,5").Set2Array(0, small);
    EXPECT_EQ(small, (std::vector<int32_t>{0, 1, 0}));
    EXPECT_EQ(Tags(hooks), std::vector<std::string>{"CResAoE2LCalc::Set2Array,3"});
}

} // namespace
