// The term selection: renumbering, derived selections and sets, and the exchange with term sets.

#include "sets/VarInteractions.h"
#include "sets/InteractionTermSet.h"

#include "SetTestUtil.h"

#include <gtest/gtest.h>

using settest::S;
using settest::T;
using settest::Tags;

namespace {

// Fills the raw term array without any check, so tests can also build incomplete or broken terms.
CVarInteractions VI(std::initializer_list<uint32_t> terms)
{
    CVarInteractions v;
    v.GetTermArray().assign(terms);
    return v;
}

// Fixture with fresh hooks for each test of the term selection.
class VarInteractionsTest : public ::testing::Test {
protected:
    test::ScriptedHooks hooks;
};

TEST_F(VarInteractionsTest, CountCopyCompare)
{
    CVarInteractions a = VI({1, 2, 0, 3, 3, 0});
    EXPECT_EQ(a.GetNumSelected(), 2);
    // The selection also holds a bit set of main variables beside the terms. It is copied along
    // with them but has no part in the comparison.
    a.SetSelectionSubSet(S("1-3"));
    CVarInteractions b(a);
    EXPECT_EQ(b.GetTermArray(), a.GetTermArray());
    EXPECT_EQ(b.GetSelectionSubSet()->GetNumSet(), 3);
    EXPECT_TRUE(a == b);
    b.SetSelectionSubSet(S("7"));
    EXPECT_TRUE(a == b); // the bit sets are not compared
    EXPECT_FALSE(a == VI({1, 2, 0}));
    // RemoveAll empties the terms and leaves the main variables in place, so three are still set.
    a.RemoveAll();
    EXPECT_EQ(a.GetNumSelected(), 0);
    EXPECT_EQ(a.GetSelectionSubSet()->GetNumSet(), 3);

    CSet sub;
    b.GetSelectionSubSet(&sub);
    EXPECT_EQ(sub.GetIntervalString(), "7");
}

// The term array before, the position removed, and the array expected after.
struct ShiftCase {
    T before;
    int32_t n;
    T after;
};

TEST_F(VarInteractionsTest, InsertRemoveAndShiftLeft)
{
    // Removing position 2 drops each term that uses it and lowers higher entries by one. The term
    // 1,2 goes, 1,3 becomes 1,2 and 3,3 becomes 2,2. Position 5 lies above the entries 1,2, so
    // nothing changes there.
    const ShiftCase removes[] = {
        {{1, 2, 0, 1, 3, 0, 3, 3, 0}, 2, {1, 2, 0, 2, 2, 0}}, {{1, 2, 0}, 5, {1, 2, 0}}, {{2, 2, 0}, 2, {}}};
    for (const ShiftCase& c : removes) {
        CVarInteractions v;
        v.GetTermArray() = c.before;
        v.RemoveShift(c.n);
        EXPECT_EQ(v.GetTermArray(), c.after);
    }
    CVarInteractions ins = VI({1, 2, 0, 3, 3, 0});
    // Entries from the inserted position upwards rise by one: 2 becomes 3 and 3 becomes 4, while 1
    // stays.
    ins.InsertShift(2);
    EXPECT_EQ(ins.GetTermArray(), (T{1, 3, 0, 4, 4, 0}));

    CVarInteractions left = VI({1, 3, 0, 3, 4, 0, 2, 2, 0});
    // Each entry is lowered by 2, and a term with an entry that would fall below 1 is dropped.
    // Just 3,4 survives, as 1,2.
    left.ShiftLeft(2);
    EXPECT_EQ(left.GetTermArray(), (T{1, 2, 0}));
    CVarInteractions right = VI({1, 3, 0});
    right.ShiftRight(5);
    EXPECT_EQ(right.GetTermArray(), (T{1, 3, 0}));

    hooks.SetContinueOnInternalError(true);
    CVarInteractions v = VI({1, 2, 0});
    // Positions start at 1, so 0 is reported by all three methods.
    v.InsertShift(0);
    v.RemoveShift(0);
    v.ShiftLeft(0);
    EXPECT_EQ(Tags(hooks),
              (std::vector<std::string>{"CVarInteractions::InsertShift-1", "CVarInteractions::RemoveShift-1",
                                        "CVarInteractions::ShiftLeft-1"}));
}

TEST_F(VarInteractionsTest, SubSetAndMappings)
{
    const CVarInteractions v = VI({1, 2, 0, 2, 3, 0, 3, 3, 0});
    // The arguments are the numbers of the first and last term, counted from 1 and both included.
    EXPECT_EQ(v.GetSubSet(2, 3).GetTermArray(), (T{2, 3, 0, 3, 3, 0}));

    // Entries as members of S = {4, 6, 9}.
    EXPECT_EQ(VI({4, 9, 0, 4, 5, 0}).MapToSetIndices(S("4,6,9")).GetTermArray(), (T{1, 3, 0}));
    // With an empty target set no entry can be mapped, so no term remains. In the line above, the
    // term 4,5 goes for the same reason, since 5 is not a member.
    EXPECT_EQ(VI({4, 9, 0}).MapToSetIndices(CSet()).GetTermArray(), T{});

    // Positions in A = {3,5,7,9} mapped into B = {1,5,9}.
    const CVarInteractions ab = VI({2, 4, 0, 1, 2, 0, 4, 4, 0, 2, 5, 0});
    // Each entry goes from position to member in the first set, then to that member's position in
    // the second. 2,4 means 5 and 9, which are 2 and 3 in the second set. 1,2 is dropped because 3
    // is missing there, and 2,5 because the first set has just four members.
    EXPECT_EQ(ab.MapBetweenSets(S("3,5,7,9"), S("1,5,9")).GetTermArray(), (T{2, 3, 0, 3, 3, 0}));
    EXPECT_EQ(ab.MapBetweenSets(CSet(), S("1")).GetTermArray(), T{});

    // CopyShift: terms 1 and 3, entries become positions in S.
    const CVarInteractions c = VI({2, 5, 0, 2, 3, 0, 5, 5, 0});
    EXPECT_EQ(c.CopyShift(S("2,5"), S("1,3")).GetTermArray(), (T{1, 2, 0, 2, 2, 0}));

    hooks.SetContinueOnInternalError(true);
    // The second argument picks terms 2 and 3. Term 2 uses entry 3, which is not in the set 2,5,
    // so it is reported and skipped; term 3 is still copied.
    EXPECT_EQ(c.CopyShift(S("2,5"), S("2-3")).GetTermArray(), (T{2, 2, 0}));
    EXPECT_EQ(Tags(hooks), std::vector<std::string>{"CVarInteractions::CopyShift-1"});

    hooks.internalErrors.clear();
    (void)v.GetSubSet(0, 3);
    (void)v.GetSubSet(3, 2);
    EXPECT_EQ(Tags(hooks),
              (std::vector<std::string>{"CVarInteractions::GetSubSet-1", "CVarInteractions::GetSubSet-3"}));
}

TEST_F(VarInteractionsTest, DerivedSets)
{
    const CVarInteractions v = VI({1, 2, 0, 2, 3, 0, 3, 3, 0});
    // Touching asks for at least one entry in the given set; within asks for all of them. Variable
    // 3 touches terms 2 and 3, but term 3 alone lies within the set holding just 3.
    EXPECT_EQ(v.GetTermsTouching(S("3")).GetIntervalString(), "2-3");
    EXPECT_EQ(v.GetTermsWithin(S("2-3")).GetIntervalString(), "2-3");
    EXPECT_EQ(v.GetTermsWithin(S("3")).GetIntervalString(), "3");
    EXPECT_EQ(v.GetTermVariables().GetIntervalString(), "1-3");
    EXPECT_TRUE(v.GetTermsWithin(CSet()).IsEmpty());
    EXPECT_TRUE(CVarInteractions().GetTermVariables().IsEmpty());
}

TEST_F(VarInteractionsTest, IncompleteTrailingTermIsIgnored)
{
    // The final 3 has no closing 0, so it does not count as a term.
    CVarInteractions v = VI({1, 2, 0, 3});
    EXPECT_EQ(v.GetNumSelected(), 1);
    // No complete term is affected by position 5, yet rewriting the array drops the unfinished
    // tail.
    v.RemoveShift(5);
    EXPECT_EQ(v.GetTermArray(), (T{1, 2, 0}));
}

TEST_F(VarInteractionsTest, ReadAndWriteTermSets)
{
    const CVarInteractions v = VI({1, 2, 0, 3, 3, 0});
    CInteractionTermSet terms;
    // This selection has no main variables of its own, so the count 4 supplies them as 1-4.
    v.ReadSelectedInteractions(4, &terms);
    EXPECT_EQ(terms.GetSubSet().GetIntervalString(), "1-4");
    EXPECT_EQ(terms.GetNumMainVars(), 4);
    ASSERT_EQ(terms.GetCrossTerms().GetCount(), 1);
    // Bit 0 stands for the first main variable, so the cross term 1,2 has the mask 11 in binary.
    // Square terms share one word, where variable 3 sets bit 2.
    EXPECT_EQ(terms.GetCrossTerms().GetHead().GetMask(), 0b11u);
    EXPECT_EQ(terms.GetSquareTerms().GetMask(), 0b100u);

    CVarInteractions back;
    back.WriteSelectedInteractions(terms);
    EXPECT_EQ(back.GetTermArray(), (T{1, 2, 0, 3, 3, 0}));
    EXPECT_EQ(CSet(*back.GetSelectionSubSet()).GetIntervalString(), "1-4");

    // With the selection's own main variables.
    CVarInteractions own = VI({2, 5, 0, 5, 5, 0, 2, 3, 5, 0});
    // The selection's own main variables take precedence over the count 6 passed below. They get
    // letters by place: 2 is A, 3 is B and 5 is C, so the term 2,5 reads AC.
    own.SetSelectionSubSet(S("2-3,5"));
    CInteractionTermSet t2;
    own.ReadSelectedInteractions(6, &t2);
    EXPECT_EQ(t2.GetSubSet().GetIntervalString(), "2-3,5");
    ASSERT_EQ(t2.GetCrossTerms().GetCount(), 2);
    EXPECT_EQ(t2.GetCrossTerms().GetHead().GetVarString(), "AC"); // cross terms come sorted
    EXPECT_EQ(t2.GetCrossTerms().GetTail().GetVarString(), "ABC");
    EXPECT_EQ(t2.GetSquareTerms().GetVarString(), "C");
    CVarInteractions own2;
    own2.WriteSelectedInteractions(t2);
    // Writing back turns letters into the original numbers again. Cross terms come first in their
    // sorted order and squares last, so the terms return in a different order than they started.
    EXPECT_EQ(own2.GetTermArray(), (T{2, 5, 0, 2, 3, 5, 0, 5, 5, 0}));
}

TEST_F(VarInteractionsTest, ManyMainVariablesTakeThoseInTheTerms)
{
    const CVarInteractions v = VI({10, 40, 0, 65, 65, 0});
    CInteractionTermSet terms;
    // A word has bits for variables 0 to 63, so 70 main variables cannot each have one. The
    // variables used in the terms become the main variables instead: 10, 40 and 65 turn into A, B
    // and C.
    v.ReadSelectedInteractions(70, &terms);
    EXPECT_EQ(terms.GetSubSet().GetIntervalString(), "10,40,65");
    EXPECT_EQ(terms.GetCrossTerms().GetHead().GetVarString(), "AB");
    EXPECT_EQ(terms.GetSquareTerms().GetVarString(), "C");
}

TEST_F(VarInteractionsTest, EmptySelectionGivesMainVariablesOnly)
{
    CInteractionTermSet terms;
    // A leftover term in the target shows that reading an empty selection clears old terms and
    // still sets the main variables.
    terms.GetCrossTerms().AddTail(CVarWord("AB"));
    CVarInteractions().ReadSelectedInteractions(3, &terms);
    EXPECT_EQ(terms.GetSubSet().GetIntervalString(), "1-3");
    EXPECT_EQ(terms.GetNumTerms(), 0);
    EXPECT_EQ(CVarInteractions().GetNumSelected(), 0);
}

TEST_F(VarInteractionsTest, BrokenTermsAreReported)
{
    hooks.SetContinueOnInternalError(true);
    CInteractionTermSet terms;
    // The entry 1 comes back after 2, which fits neither a cross term nor a square. The first
    // report is compared, so later ones do not matter.
    VI({1, 2, 1, 0}).ReadSelectedInteractions(3, &terms);
    EXPECT_FALSE(Tags(hooks).empty());
    EXPECT_EQ(Tags(hooks).front(), "CVarInteractions::ReadSelectedInteractions,4");

    hooks.internalErrors.clear();
    VI({1, 2, 0}).ReadSelectedInteractions(3, nullptr);
    EXPECT_EQ(Tags(hooks), std::vector<std::string>{"CVarInteractions::ReadSelectedInteractions,1"});
}

TEST_F(VarInteractionsTest, MovedFromSetsStayUsable)
{
    CSet a("1-3");
    a.GetVarInteractions().SetSelectionSubSet(S("1-3"));
    a.GetVarInteractions().GetTermArray() = {1, 2, 0};
    CSet b(std::move(a));
    EXPECT_EQ(b.GetVarInteractions().GetSelectionSubSet()->GetNumSet(), 3);
    // The moved-from set is given new content. Its selection must work again afterwards, for the
    // terms as well as for the main variables.
    a = CSet("4-5");
    a.GetVarInteractions().GetTermArray() = {1, 2, 0};
    CInteractionTermSet terms;
    a.GetIntSquTerms(&terms);
    // The main variables are positions, not members: the set 4-5 has two members, hence 1-2.
    EXPECT_EQ(terms.GetSubSet().GetIntervalString(), "1-2");
    EXPECT_EQ(terms.GetCrossTerms().GetCount(), 1);
    CSet c(a);
    // The copy has a bit set that can be asked for its count even though no main variable was
    // chosen.
    EXPECT_EQ(c.GetVarInteractions().GetSelectionSubSet()->GetNumSet(), 0);
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(VarInteractionsTest, SetExchangesTermsWithATermSet)
{
    CSet vars("5,7,9");
    vars.GetVarInteractions().GetTermArray() = {2, 3, 0};
    CInteractionTermSet terms;
    vars.GetIntSquTerms(&terms);
    EXPECT_EQ(terms.GetNumMainVars(), 3);
    // The term names positions 2 and 3 of the set, so it reads BC whatever the members 7 and 9
    // are.
    EXPECT_EQ(terms.GetCrossTerms().GetHead().GetVarString(), "BC");
    // Square terms are added by the variable's number counted from 1, so this becomes the entry
    // pair 1,1 behind the cross term.
    terms.AddSquareTerm(1);
    vars.SetIntSquTerms(terms);
    EXPECT_EQ(vars.GetVarInteractions().GetTermArray(), (T{2, 3, 0, 1, 1, 0}));
}

} // namespace
