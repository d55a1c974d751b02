// Effect words, word sets, relation lists and confounding patterns.

#include "sets/VarWord.h"
#include "store/SmallRecords.h"

#include "SetTestUtil.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>

using settest::Tags;

namespace {

CVarWord W(const char* text)
{
    return CVarWord(text);
}

// Writes each word of a list as text, in list order, so that whole lists can be compared at once.
std::vector<std::string> Texts(const CVarWordSet& set)
{
    std::vector<std::string> out;
    set.GetVarStrings(&out);
    return out;
}

// Appends the words as given, without sorting. Tests of the methods for sorted lists must
// therefore pass them in order.
CVarWordSet WS(std::initializer_list<const char*> words)
{
    CVarWordSet set;
    for (const char* w : words) {
        set.AddTail(W(w));
    }
    return set;
}

// Fixture with fresh hooks for each word test.
class VarWordTest : public ::testing::Test {
protected:
    test::ScriptedHooks hooks;
};

TEST_F(VarWordTest, TextsReadAndWritten)
{
    // A text is read as a product: letters are put in order, a repeated letter cancels, and signs
    // multiply, so "-A-B" gives AB. An equals sign multiplies both sides, so "D=-ABC" gives -ABCD.
    // Blanks are skipped, and the word without letters is written as 1.
    const std::pair<const char*, const char*> cases[] = {
        {"", "1"},           {"1", "1"},         {"-1", "-1"},   {"AA", "1"},   {"BA", "AB"}, {"C=AB", "ABC"},
        {"D=-ABC", "-ABCD"}, {"1=ABCD", "ABCD"}, {"-A-B", "AB"}, {"a z", "az"}, {"+Z", "Z"},
    };
    for (const auto& [text, written] : cases) {
        EXPECT_EQ(W(text).GetVarString(), written) << text;
    }
    // Numbers 0 to 25 are the capitals and 26 to 51 the small letters, so 30 is e. Number 52 is a
    // valid variable without a letter and is written as a question mark.
    EXPECT_EQ(CVarWord(30).GetVarString(), "e");
    EXPECT_EQ(CVarWord(52).GetVarString(), "?");
    EXPECT_EQ(CVarWord('c').GetVarString(), "c");
    // Two numbers give a run of variables with both ends included: 2 to 4 is CDE.
    EXPECT_EQ(CVarWord(2, 4).GetVarString(), "CDE");
    EXPECT_EQ((-CVarWord()).GetVarString(), "-1");
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(VarWordTest, BadTextsAreReported)
{
    hooks.SetContinueOnInternalError(true);
    // More than one equals sign, an empty side, or a digit other than a plain 1 is rejected, each
    // with exactly one report.
    for (const char* text : {"A=B=C", "AB=", "=AB", "A2"}) {
        hooks.internalErrors.clear();
        (void)W(text);
        ASSERT_EQ(Tags(hooks).size(), 1u) << text;
        EXPECT_EQ(Tags(hooks)[0], "CVarWord::CVarWord(), 4") << text;
    }
    hooks.internalErrors.clear();
    // Variable numbers end at 63. A number beyond that, or a character that is no letter, is
    // reported and leaves a word without variables.
    EXPECT_EQ(CVarWord(64).GetLength(), 0);
    EXPECT_EQ(CVarWord('#').GetLength(), 0);
    CVarWord w;
    w = -1;
    EXPECT_EQ(Tags(hooks), (std::vector<std::string>{"CVarWord::CVarWord(), 1", "CVarWord::CVarWord(), 3",
                                                     "CVarWord::operator=(LONG), 1"}));
}

TEST_F(VarWordTest, Order)
{
    // Shorter words come first, then the earlier letters decide, so AC is before BC. With the same
    // letters, plus comes before minus. Equal words are not less than each other, as a sorted list
    // requires.
    EXPECT_TRUE(W("AB") < W("AC"));
    EXPECT_TRUE(W("AB") < W("BC"));
    EXPECT_TRUE(W("AC") < W("BC"));
    EXPECT_TRUE(W("C") < W("AB"));
    EXPECT_TRUE(W("A") < W("B"));
    EXPECT_TRUE(W("BC") < W("ABC"));
    EXPECT_TRUE(W("AB") < W("-AB"));
    EXPECT_FALSE(W("-AB") < W("AB"));
    EXPECT_FALSE(W("AB") < W("AB"));
    EXPECT_FALSE(W("AC") < W("AB"));
}

TEST_F(VarWordTest, Algebra)
{
    // In a product shared letters cancel and signs multiply: B drops out and two minus signs give
    // plus. A word times itself is therefore the word without letters.
    EXPECT_EQ(W("-AB") * W("-BC"), W("AC"));
    EXPECT_EQ(W("-AB") * W("BC"), W("-AC"));
    EXPECT_EQ(W("AB") * W("AB"), CVarWord());
    // Union, difference and intersection work on the letters, and here the result takes the sign
    // of the left word: removing -B from ABC leaves AC with a plus.
    EXPECT_EQ(W("-AB") | W("BC"), W("-ABC"));
    EXPECT_EQ(W("ABC") - W("-B"), W("AC"));
    EXPECT_EQ(W("-ABC") & W("BCD"), W("-BC"));
    EXPECT_EQ(W("ACD").GetLength(), 3);
    EXPECT_EQ(W("ACD").GetLastVarNo(), 3);
    EXPECT_EQ(CVarWord().GetLastVarNo(), -1);
    EXPECT_EQ(W("-ACD").GetLastVar(), W("D"));
    EXPECT_TRUE(W("ABC").HasVariables(W("AC")));
    EXPECT_FALSE(W("ABC").HasVariables(W("AD")));

    std::vector<int32_t> vars;
    int32_t n = -1;
    // The loop's whole state is in n, so the word can be rebuilt on each pass. Starting from -1,
    // each call moves n to the next higher variable. At the end it returns false and resets n to
    // -1, ready for another walk.
    while (W("BDz").GetNextVar(&n)) {
        vars.push_back(n);
    }
    EXPECT_EQ(vars, (std::vector<int32_t>{1, 3, 51}));
    EXPECT_EQ(n, -1);
    // 63 is the highest variable number, so nothing can follow it and the walk has to end here
    // too.
    n = 63;
    EXPECT_FALSE(W("A").GetNextVar(&n));
    EXPECT_EQ(n, -1);
}

TEST_F(VarWordTest, Renumbering)
{
    CVarWord w = W("ACD");
    // Deleting B, which ACD does not use, moves C and D down to B and C. Inserting at the same
    // place moves them back up.
    w.DeleteVariable(CVarWord(1));
    EXPECT_EQ(w, W("ABC"));
    w.InsertVariable(CVarWord(1));
    EXPECT_EQ(w, W("ACD"));
    CVarWord high(50);
    high.DeleteVariable(CVarWord(40));
    EXPECT_EQ(high, CVarWord(49));
    CVarWord top(63);
    // Inserting below the top variable would push it to 64, which has no place in a word.
    top.InsertVariable(CVarWord(10));
    EXPECT_EQ(top.GetLength(), 0); // variable 63 is lost
    CVarWord last(62);
    // Nothing lies above 63, so deleting it leaves the word as it was.
    last.DeleteVariable(CVarWord(63));
    EXPECT_EQ(last, CVarWord(62));

    // Deleting B and D from ACEF (0,2,4,5): C moves to B, E and F to C and D.
    CVarWord many = W("ACEF");
    many.DeleteVariables(W("BD"));
    EXPECT_EQ(many, W("ABCD"));

    hooks.SetContinueOnInternalError(true);
    CVarWord holds = W("AB");
    // A variable still used in the word may not be deleted; this is reported.
    holds.DeleteVariable(CVarWord(1));
    EXPECT_EQ(Tags(hooks), std::vector<std::string>{"CVarWord::DeleteVariable(),2"});
    hooks.internalErrors.clear();
    // Insertion takes a word of exactly one variable, so AB is reported.
    holds.InsertVariable(W("AB"));
    EXPECT_EQ(Tags(hooks), std::vector<std::string>{"CVarWord::InsertVariable(),1"});
}

TEST_F(VarWordTest, SortedInsertionAndMerge)
{
    CVarWordSet s;
    // Sorted insertion keeps duplicates: AB appears twice, followed by -AB, before the list goes
    // on to BC.
    for (const char* w : {"BC", "A", "-AB", "AB", "C", "AB"}) {
        s.AddSorted(W(w));
    }
    EXPECT_EQ(Texts(s), (std::vector<std::string>{"A", "C", "AB", "AB", "-AB", "BC"}));

    CVarWordSet a = WS({"A", "AB", "CD"});
    // Both lists must already be sorted. The merge takes each word once, so the common AB is not
    // doubled, and returns the place of the last word it added, or end() when it added none.
    auto last = a.MergeSorted(WS({"B", "AB", "BC", "ABC"}));
    EXPECT_EQ(Texts(a), (std::vector<std::string>{"A", "B", "AB", "BC", "CD", "ABC"}));
    ASSERT_NE(last, a.end());
    EXPECT_EQ(last->GetVarString(), "ABC");
    EXPECT_EQ(a.MergeSorted(WS({"A", "CD"})), a.end());

    EXPECT_TRUE(a.ContainsAnySorted(WS({"D", "CD"})));
    EXPECT_FALSE(a.ContainsAnySorted(WS({"D", "AC", "BD"})));
    EXPECT_TRUE(a.ContainsAny(WS({"ABC"})));
    // Membership includes the sign: the list holds ABC, not -ABC.
    EXPECT_FALSE(a.ContainsAny(WS({"-ABC"})));

    EXPECT_EQ(a.GetSuperVarSet(), W("ABCD"));
    EXPECT_EQ(a.GetMinLength(), 1);
    EXPECT_EQ(CVarWordSet().GetMinLength(), 0);
    a.RemoveLongerThan(1);
    EXPECT_EQ(Texts(a), (std::vector<std::string>{"A", "B"}));

    CVarWordSet u = WS({"A"});
    // AddUnique returns end() when the word is already present and leaves the list unchanged.
    EXPECT_EQ(u.AddUnique(W("A")), u.end());
    EXPECT_NE(u.AddUnique(W("B")), u.end());
    EXPECT_EQ(u.GetCount(), 2);
}

TEST_F(VarWordTest, StringsWithLimit)
{
    const CVarWordSet s = WS({"AB", "CD", "EF"});
    EXPECT_EQ(s.GetString(), "AB=CD=EF");
    // The whole text has 8 characters. At limit 7 the last word gives way to the ellipsis, at 5
    // the last two do, and at 8 everything fits.
    EXPECT_EQ(s.GetString(7), "AB=CD=" + std::string(kWordSetEllipsis));
    EXPECT_EQ(s.GetString(5), "AB=" + std::string(kWordSetEllipsis));
    EXPECT_EQ(s.GetString(8), "AB=CD=EF");

    CVarWordSet back;
    // False tells the caller that the text had been cut. The words before the ellipsis are still
    // read.
    EXPECT_FALSE(back.SetFromString(s.GetString(7)));
    EXPECT_EQ(Texts(back), (std::vector<std::string>{"AB", "CD"}));
    CVarWordSet whole;
    EXPECT_TRUE(whole.SetFromString("A=-BC=1"));
    EXPECT_EQ(Texts(whole), (std::vector<std::string>{"A", "-BC", "1"}));

    CVarWordSet added;
    // Reading stops at the first empty text, so D is not added.
    added.AddWords({"A", "BC", "", "D"});
    EXPECT_EQ(Texts(added), (std::vector<std::string>{"A", "BC"}));
}

TEST_F(VarWordTest, GenerateInteractions)
{
    CVarWordSet s;
    // Makes each product of one or two of the letters, shortest first. The later letters come
    // first within a length.
    s.GenerateInteractions(W("ABC"), 2);
    EXPECT_EQ(Texts(s), (std::vector<std::string>{"C", "B", "A", "BC", "AC", "AB"}));
    // A limit of 0 means no limit, so ABC joins the list. The earlier content is replaced, not
    // extended.
    s.GenerateInteractions(W("ABC"), 0);
    EXPECT_EQ(Texts(s), (std::vector<std::string>{"C", "B", "A", "BC", "AC", "AB", "ABC"}));

    // The products of two generators give the words of a defining relation.
    const CVarWordSet gens = WS({"ABD", "-ACE"});
    CVarWordSet rel;
    // A appears in both generators and cancels in their product, leaving BCDE with the minus sign
    // of the second.
    gens.GenerateInteractions(&rel, 2);
    EXPECT_EQ(Texts(rel), (std::vector<std::string>{"-ACE", "ABD", "-BCDE"}));

    CVarWordSet four;
    four.GenerateInteractions(W("ABCD"), 4);
    // Four letters have 2^4 - 1 = 15 non-empty combinations.
    EXPECT_EQ(four.GetCount(), 15);

    hooks.SetContinueOnInternalError(true);
    // A word without letters is reported, and the earlier content of the list is cleared all the
    // same.
    s.GenerateInteractions(CVarWord(), 2);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(Tags(hooks), std::vector<std::string>{"CVarWordSet::GenerateInteractions()"});
}

TEST_F(VarWordTest, SetRenumbering)
{
    CVarWordSet s = WS({"AC", "CD"});
    // Each word makes room at place 1: letters from B upwards move one on, so AC becomes AD and CD
    // becomes DE.
    s.InsertVariable(CVarWord(1));
    EXPECT_EQ(Texts(s), (std::vector<std::string>{"AD", "DE"}));
    s.DeleteVariable(CVarWord(1));
    EXPECT_EQ(Texts(s), (std::vector<std::string>{"AC", "CD"}));
}

TEST_F(VarWordTest, RelationLists)
{
    CRelationList rel;
    rel.AddTail(WS({"A", "BC"}));
    rel.AddTail(WS({"D", "ABCD"}));
    rel.AddTail(WS({"AB", "CD", "EF"}));
    std::vector<std::string> strings;
    rel.GetRelationStrings(&strings, -1);
    EXPECT_EQ(strings, (std::vector<std::string>{"A=BC", "D=ABCD", "AB=CD=EF"}));
    // D=ABCD has six characters, so at limit 3 the first word stays and the ellipsis replaces the
    // second.
    EXPECT_EQ(rel.GetRelationString(std::next(rel.begin()), 3), "D=" + std::string(kWordSetEllipsis));
    EXPECT_EQ(Texts(rel.GetFirstWords()), (std::vector<std::string>{"A", "D", "AB"}));
    // One shared word is enough: BC picks the first relation and CD the third.
    EXPECT_EQ(rel.GetRelationsWith(WS({"CD", "BC"})).GetCount(), 2);
    // Words of more than one letter are removed from each relation. The third relation has none
    // shorter and disappears as a whole.
    rel.RemoveLongerThan(1);
    rel.GetRelationStrings(&strings, -1);
    EXPECT_EQ(strings, (std::vector<std::string>{"A", "D"}));
    rel.RemoveLongerThan(0);
    EXPECT_TRUE(rel.IsEmpty());
}

TEST_F(VarWordTest, ConfoundingPatterns)
{
    CConfPatt patt;
    patt.IncludeConfounding(WS({"AB", "EF"}));
    patt.IncludeConfounding(WS({"CD", "GH"}));
    // This relation shares AB with the first and CD with the second, so all three become one
    // sorted relation.
    patt.IncludeConfounding(WS({"AB", "CD"}));
    ASSERT_EQ(patt.GetCount(), 1);
    EXPECT_EQ(patt.GetConfString(W("AB"), -1), "AB=CD=EF=GH");

    CConfPatt unsorted;
    unsorted.IncludeConfounding(WS({"EF", "AB"}), false);
    unsorted.IncludeConfounding(WS({"A"}), false);
    // Without sorting, words keep the order they came in. AB links this relation to the first one,
    // which gains just X, while A stays a relation of its own.
    unsorted.IncludeConfounding(WS({"AB", "X"}), false);
    ASSERT_EQ(unsorted.GetCount(), 2);
    EXPECT_EQ(unsorted.GetConfString(W("EF"), -1), "EF=AB=X");

    hooks.SetContinueOnInternalError(true);
    // A relation is looked up by its first word. CD is inside the joined relation but does not
    // lead it, so the lookup is reported and gives an empty text.
    EXPECT_EQ(patt.GetConfString(W("CD"), -1), "");
    EXPECT_EQ(Tags(hooks), std::vector<std::string>{"CConfPatt::GetConfString - 1"});
}

} // namespace

namespace {

TEST(ConfPattStrings, PatternFromStoredLines)
{
    test::ScriptedHooks hooks;
    std::list<std::unique_ptr<CConfPattern>> lines;
    // The third line ends with a mark for cut text. The words before it are taken over and the
    // mark is dropped.
    for (const char* text : {"A=BCD", "AB=CD", "AC=BD=EF=\xE2\x80\xA6"}) {
        auto line = std::make_unique<CConfPattern>();
        line->SetText(text);
        lines.push_back(std::move(line));
    }
    std::unique_ptr<CConfPatt> patt = CreateConfPattFromStrings(lines);
    // The pointer is used right below, so the test must stop here if it is null.
    ASSERT_NE(patt, nullptr);
    std::vector<std::string> strings;
    patt->GetRelationStrings(&strings, -1);
    EXPECT_EQ(strings, (std::vector<std::string>{"A=BCD", "AB=CD", "AC=BD=EF"}));
    EXPECT_EQ(patt->GetConfString(CVarWord("AB"), -1), "AB=CD");
    // The function also accepts a vector of plain records, not just a list of owning pointers.
    // Without lines it returns an empty pattern rather than null.
    EXPECT_TRUE(CreateConfPattFromStrings(std::vector<CConfPattern>())->IsEmpty());
}

} // namespace
