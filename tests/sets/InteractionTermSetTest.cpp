// Interaction and square terms: numbering, identifiers, names and the changes of the model.

#include "sets/InteractionTermSet.h"
#include "store/SmallRecords.h"

#include "SetTestUtil.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>

using settest::S;
using settest::Tags;

namespace {

std::vector<std::string> Texts(const CVarWordSet& set)
{
    std::vector<std::string> out;
    set.GetVarStrings(&out);
    return out;
}

/// Main variables 1..n, all in the subset.
CInteractionTermSet Model(int32_t n, std::initializer_list<const char*> cross, const char* squares)
{
    CInteractionTermSet t;
    // The subset must be in place before names are built, because a letter in a term means a
    // position in the subset.
    t.Initialize(CSet(1, n), n);
    // Terms are appended in the given order, and this order decides their column numbers after the
    // main variables.
    for (const char* w : cross) {
        t.GetCrossTerms().AddTail(CVarWord(w));
    }
    // A single word holds all the squares, one letter for each squared variable: "AC" means the
    // squares of A and C, not their product.
    if (squares != nullptr) {
        t.GetSquareTerms() = CVarWord(squares);
    }
    return t;
}

class TermSet : public ::testing::Test {
protected:
    test::ScriptedHooks hooks;
};

TEST_F(TermSet, EmptyTermSet)
{
    CInteractionTermSet t;
    // Both lists start with an old entry to show that the builders empty their output even when
    // there is nothing to write.
    std::vector<std::string> ids{"x"};
    std::vector<std::string> names{"x"};
    t.BuildInteractionIDList(&ids, -1);
    t.BuildInteractionNameList(&names, {}, 39, 4);
    EXPECT_TRUE(ids.empty());
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(t.GetNumTerms(), 0);
}

TEST_F(TermSet, NamesAndIdentifiers)
{
    // Two cross terms and the squares of A and C make four terms; the three main variables are not
    // counted.
    CInteractionTermSet t = Model(3, {"AB", "ABC"}, "AC");
    EXPECT_EQ(t.GetNumTerms(), 4);
    EXPECT_EQ(t.GetNumSquareTerms(), 2);
    const std::vector<std::string> names{"Temperature", "Pressure", "Time"};

    std::vector<std::string> out;
    // The third argument limits the whole name and the fourth the characters taken from each
    // variable name, with -1 for no such cut. "Pressure" becomes "Pres" and "Time" is short enough
    // to stay whole.
    t.BuildInteractionNameList(&out, names, 39, 4);
    EXPECT_EQ(out, (std::vector<std::string>{"Temp*Pres", "Temp*Pres*Time", "Temp**2", "Time**2"}));

    CInteractionTermSet greek = Model(3, {"ABC"}, nullptr);
    greek.BuildInteractionNameList(&out, {"Alpha", "Beta", "Gamma"}, 81, -1);
    EXPECT_EQ(out, std::vector<std::string>{"Alpha*Beta*Gamma"});

    // Each part of a cross term gets (limit - separators) / parts characters.
    CInteractionTermSet tight = Model(2, {"AB"}, "B");
    // At a limit of 9, each part of the cross term gets (9 - 1) / 2 = 4 characters. The square
    // needs three for "**2", which leaves 6, so "Uvwxyz" fits whole.
    tight.BuildInteractionNameList(&out, {"Abcdefgh", "Uvwxyz"}, 9, -1);
    EXPECT_EQ(out, (std::vector<std::string>{"Abcd*Uvwx", "Uvwxyz**2"}));
    // At 7 the parts get (7 - 1) / 2 = 3 characters and the square 7 - 3 = 4.
    tight.BuildInteractionNameList(&out, {"Abcdefgh", "Uvwxyz"}, 7, -1);
    EXPECT_EQ(out, (std::vector<std::string>{"Abc*Uvw", "Uvwx**2"}));
    // Characters, not bytes, are counted.
    tight.BuildInteractionNameList(&out, {"\xC3\x84rger", "\xC3\x9F\xC3\x9F"}, 39, 2);
    // The first part is two characters but three bytes long, so a cut by bytes would give a
    // different name.
    EXPECT_EQ(out, (std::vector<std::string>{"\xC3\x84r*\xC3\x9F\xC3\x9F", "\xC3\x9F\xC3\x9F**2"}));

    // Cross terms come first, and a square is written as its letter doubled.
    t.BuildInteractionIDList(&out, -1);
    EXPECT_EQ(out, (std::vector<std::string>{"AB", "ABC", "AA", "CC"}));
    // The limit turns ABC into AB, the same text as the term before it, so shortened identifiers
    // need not be unique.
    t.BuildInteractionIDList(&out, 2);
    EXPECT_EQ(out, (std::vector<std::string>{"AB", "AB", "AA", "CC"}));
}

TEST_F(TermSet, NamesFromANameList)
{
    std::list<std::unique_ptr<CName>> names;
    for (const char* n : {"Temperature", "Pressure"}) {
        names.push_back(std::make_unique<CName>(n));
    }
    CInteractionTermSet t = Model(2, {"AB"}, "B");
    std::vector<std::string> out;
    // This overload reads the names from a list of owned name records and gives the same results
    // as the one taking strings.
    t.BuildInteractionNameList(&out, names, 39, 4);
    EXPECT_EQ(out, (std::vector<std::string>{"Temp*Pres", "Pres**2"}));
}

TEST_F(TermSet, NamesFollowTheSubset)
{
    CInteractionTermSet t;
    // With the subset 2,4 the letter A means variable 2 and B means variable 4. AddSquareTerm
    // takes the variable's number, not its position in the subset.
    t.Initialize(S("2,4"), 5);
    t.GetCrossTerms().AddTail(CVarWord("AB"));
    t.AddSquareTerm(4);
    std::vector<std::string> out;
    t.BuildInteractionNameList(&out, {"v1", "v2", "v3", "v4", "v5"}, 39, -1);
    EXPECT_EQ(out, (std::vector<std::string>{"v2*v4", "v4**2"}));
}

TEST_F(TermSet, IdentifiersFromConfoundingPattern)
{
    CInteractionTermSet t = Model(4, {"AB", "AC"}, nullptr);
    CConfPatt patt;
    CVarWordSet g1;
    g1.SetFromString("AB=CD");
    CVarWordSet g2;
    g2.SetFromString("AC=BD");
    patt.AddTail(g1);
    patt.AddTail(g2);
    std::vector<std::string> ids;
    // With a pattern, a cross term is identified by the whole group of words it is confounded
    // with, so AB becomes "AB=CD". The limit then cuts that text, and 3 leaves "AB=".
    t.BuildInteractionIDList(&ids, -1, &patt);
    EXPECT_EQ(ids, (std::vector<std::string>{"AB=CD", "AC=BD"}));
    t.BuildInteractionIDList(&ids, 3, &patt);
    EXPECT_EQ(ids, (std::vector<std::string>{"AB=", "AC="}));
}

TEST_F(TermSet, LettersBeyondTheAlphabet)
{
    CInteractionTermSet t;
    t.Initialize(CSet(1, 60), 60);
    // The numbers count from 0: 26 and 27 are written as a and b, after the capitals, and 52 is
    // past the last small letter and shows as a question mark.
    t.GetSquareTerms() = CVarWord(26) | CVarWord(27) | CVarWord(52);
    t.GetCrossTerms().AddTail(CVarWord(26) | CVarWord(52));
    std::vector<std::string> ids;
    t.BuildInteractionIDList(&ids, -1);
    EXPECT_EQ(ids, (std::vector<std::string>{"a?", "aa", "bb", "??"}));
}

TEST_F(TermSet, EmptySubsetWithTermsIsReported)
{
    hooks.SetContinueOnInternalError(true);
    CInteractionTermSet t;
    // Terms are added without a subset, so their letters stand for no variable. Cross terms and
    // squares each give one report, and the old output entry is still removed.
    t.GetCrossTerms().AddTail(CVarWord("AB"));
    t.GetSquareTerms() = CVarWord("A");
    std::vector<std::string> names{"x"};
    t.BuildInteractionNameList(&names, {}, 39, 4);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(Tags(hooks), (std::vector<std::string>{"CInteractionTermSet::BuildInteractionNameList-2",
                                                     "CInteractionTermSet::BuildInteractionNameList-3"}));
}

TEST_F(TermSet, InitializeChecksTheSubset)
{
    hooks.SetContinueOnInternalError(true);
    CInteractionTermSet t;
    // Variable 5 is more than the 4 main variables. This is reported, yet the subset is stored, as
    // the check after RemoveAll shows.
    t.Initialize(S("1-5"), 4);
    EXPECT_EQ(Tags(hooks), std::vector<std::string>{"CInteractionTermSet::Initialize - 1"});
    // RemoveAll sets the number of main variables to 0 but leaves the subset alone.
    t.RemoveAll();
    EXPECT_EQ(t.GetNumMainVars(), 0);
    EXPECT_EQ(t.GetSubSet().GetIntervalString(), "1-5");
}

TEST_F(TermSet, ChangeSubSet)
{
    CInteractionTermSet t;
    t.Initialize(S("1-4"), 4);
    t.GetCrossTerms().AddTail(CVarWord("-AB"));
    t.GetCrossTerms().AddTail(CVarWord("BD"));
    t.GetSquareTerms() = CVarWord("CD");
    // AB contains variable 1 and goes with it. BD means variables 2 and 4, which are positions 1
    // and 3 of the new subset, so it becomes AC; the squares CD become BC in the same way. The
    // number of main variables stays 4.
    t.ChangeSubSet(S("2-4")); // variable 1 leaves
    EXPECT_EQ(Texts(t.GetCrossTerms()), std::vector<std::string>{"AC"});
    EXPECT_EQ(t.GetSquareTerms().GetVarString(), "BC");
    EXPECT_EQ(t.GetSubSet().GetIntervalString(), "2-4");
    EXPECT_EQ(t.GetNumMainVars(), 4);

    CInteractionTermSet neg;
    neg.Initialize(S("1-2"), 2);
    neg.GetCrossTerms().AddTail(CVarWord("-AB"));
    // The subset does not change here, yet the sign is dropped from the term.
    neg.ChangeSubSet(S("1-2"));
    EXPECT_EQ(Texts(neg.GetCrossTerms()), std::vector<std::string>{"AB"});
}

TEST_F(TermSet, InsertVariable)
{
    CInteractionTermSet t;
    t.Initialize(S("2-3"), 3);
    t.GetCrossTerms().AddTail(CVarWord("AB"));
    t.GetSquareTerms() = CVarWord("B");

    // The copy is taken before t changes, so both ways of inserting start from the same terms.
    CInteractionTermSet notAdded(t);
    // The new variable goes in front and moves 2-3 to 3-4. It stays out of the subset, so A and B
    // keep their positions and the terms their letters.
    notAdded.InsertVariable(0, false);
    EXPECT_EQ(notAdded.GetSubSet().GetIntervalString(), "3-4");
    EXPECT_EQ(Texts(notAdded.GetCrossTerms()), std::vector<std::string>{"AB"});
    EXPECT_EQ(notAdded.GetNumMainVars(), 4);

    // Now the new variable joins the subset and takes the letter A, so every older letter moves up
    // by one: AB becomes BC and the square B becomes C.
    t.InsertVariable(0, true);
    EXPECT_EQ(t.GetSubSet().GetIntervalString(), "1,3-4");
    EXPECT_EQ(Texts(t.GetCrossTerms()), std::vector<std::string>{"BC"});
    EXPECT_EQ(t.GetSquareTerms().GetVarString(), "C");
    EXPECT_EQ(t.GetNumMainVars(), 4);

    hooks.SetContinueOnInternalError(true);
    CInteractionTermSet full;
    full.Initialize(CSet(1, 62), 62);
    // A 63rd variable is reported but still inserted, so the subset grows to 63.
    full.InsertVariable(62, true);
    EXPECT_EQ(full.GetSubSet().GetSize(), 63);
    EXPECT_EQ(Tags(hooks), std::vector<std::string>{"CInteractionTermSet::InsertVariable, 1"});
}

TEST_F(TermSet, DependentTermsAndRemoval)
{
    // 4 main variables; cross terms AB (5), BC (6), CD (7); squares A (8), C (9).
    CInteractionTermSet t = Model(4, {"AB", "BC", "CD"}, "AC");
    CSet keepOut("2");
    // Variable 2 is B, which occurs in AB and BC, so their columns 5 and 6 are added to the given
    // set. The squares of A and C do not depend on it.
    t.AddDependentTerms(keepOut);
    EXPECT_EQ(keepOut.GetIntervalString(), "2,5-6");

    CSet squares("3");
    // Variable 3 is C: it occurs in BC (6) and CD (7) and has its own square in column 9.
    t.AddDependentTerms(squares);
    EXPECT_EQ(squares.GetIntervalString(), "3,6-7,9");

    // The set includes the dependent columns found above. A, C and D remain and take the letters
    // A, B and C, which leaves three main variables, one cross term and two squares.
    t.RemoveVariables(keepOut);
    EXPECT_EQ(t.GetNumMainVars(), 3);
    EXPECT_EQ(t.GetSubSet().GetIntervalString(), "1-3");
    EXPECT_EQ(Texts(t.GetCrossTerms()), std::vector<std::string>{"BC"}); // CD renumbered
    EXPECT_EQ(t.GetSquareTerms().GetVarString(), "AB");                  // A and C renumbered
    EXPECT_EQ(t.GetNumTerms(), 3);

    // Removing a square term by its column number alone.
    CInteractionTermSet u = Model(2, {}, "AB");
    // With two main variables and no cross terms, columns 3 and 4 are the squares of A and B.
    // Column 4 takes only the square away and B stays as a main variable.
    u.RemoveVariables(S("4"));
    EXPECT_EQ(u.GetSquareTerms().GetVarString(), "A");
    EXPECT_EQ(u.GetNumMainVars(), 2);

    CInteractionTermSet outside;
    // Variable 3 exists but is outside the subset, so no letter stands for it and no term can
    // depend on it.
    outside.Initialize(S("1-2"), 3);
    outside.GetCrossTerms().AddTail(CVarWord("AB"));
    CSet three("3");
    outside.AddDependentTerms(three);
    EXPECT_EQ(three.GetIntervalString(), "3");
}

TEST_F(TermSet, AllCrossTermsAndRemoval)
{
    CInteractionTermSet t;
    t.Initialize(S("1-3"), 3);
    // The pairs come out from the last to the first: BC, AC, AB.
    t.AddAllCrossTerms();
    EXPECT_EQ(Texts(t.GetCrossTerms()), (std::vector<std::string>{"BC", "AC", "AB"}));

    CInteractionTermSet four;
    four.Initialize(S("1-4"), 4);
    four.AddAllCrossTerms();
    // Four variables form 4 * 3 / 2 = 6 pairs.
    EXPECT_EQ(four.GetCrossTerms().GetCount(), 6);

    CConfPatt patt;
    for (const char* g : {"AB=CD", "A=BCD", "AC=BD"}) {
        CVarWordSet set;
        set.SetFromString(g);
        patt.AddTail(set);
    }
    // The pattern replaces the six pairs with the first word of each group. The group "A=BCD"
    // begins with a main variable and gives no cross term.
    four.AddAllCrossTerms(&patt);
    EXPECT_EQ(Texts(four.GetCrossTerms()), (std::vector<std::string>{"AB", "AC"}));

    CInteractionTermSet none;
    none.AddAllCrossTerms();
    EXPECT_EQ(none.GetCrossTerms().GetCount(), 0);

    t.RemoveCrossTerm(CVarWord("AC"));
    EXPECT_EQ(Texts(t.GetCrossTerms()), (std::vector<std::string>{"BC", "AB"}));
    CVarWordSet both;
    both.AddTail(CVarWord("AB"));
    both.AddTail(CVarWord("BC"));
    t.RemoveCrossTerms(both);
    EXPECT_TRUE(t.GetCrossTerms().IsEmpty());

    hooks.SetContinueOnInternalError(true);
    CInteractionTermSet s = Model(2, {"AB"}, nullptr);
    // The sign counts when a term is looked up: "-AB" does not match AB, so it is reported and the
    // term stays.
    s.RemoveCrossTerm(CVarWord("-AB"));
    EXPECT_EQ(s.GetCrossTerms().GetCount(), 1);
    EXPECT_EQ(Tags(hooks), std::vector<std::string>{"CInteractionTermSet::RemoveCrossTerm - 1"});
}

TEST_F(TermSet, QueriesAndColumnNumbers)
{
    // 3 main variables, cross terms AB (4) and BC (5), squares B (6) and C (7).
    CInteractionTermSet t = Model(3, {"AB", "BC"}, "BC");
    // One letter asks for the square of that variable and two letters ask for their cross term.
    EXPECT_TRUE(t.HasIntSqu(CVarWord("B")));
    EXPECT_FALSE(t.HasIntSqu(CVarWord("A")));
    EXPECT_TRUE(t.HasIntSqu(CVarWord("BC")));
    EXPECT_FALSE(t.HasIntSqu(CVarWord("AC")));

    int32_t a = 0;
    int32_t b = 0;
    // Columns 6 and 7 are squares, so both outputs receive the same variable. Column 5 is BC and
    // gives 2 and 3.
    t.ISIndexToMainIndices(6, &a, &b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    t.ISIndexToMainIndices(7, &a, &b);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 3);
    t.ISIndexToMainIndices(5, &a, &b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);

    hooks.SetContinueOnInternalError(true);
    // Column 2 is a main variable and column 8 lies past the last term, 7. Both are reported, and
    // so is the question about an empty word.
    t.ISIndexToMainIndices(2, &a, &b);
    t.ISIndexToMainIndices(8, &a, &b);
    EXPECT_FALSE(t.HasIntSqu(CVarWord()));
    EXPECT_EQ(Tags(hooks), (std::vector<std::string>{"CInteractionTermSet::ISIndexToMainIndices-1",
                                                     "CInteractionTermSet::ISIndexToMainIndices-3",
                                                     "CInteractionTermSet::HasIntSqu-1"}));
}

} // namespace
