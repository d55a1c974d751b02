#include "ui/controls/ControlLogic.h"

#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

namespace test {
namespace {

TEST(ControlLogic, TypingFilterByDataType)
{
    struct Case {
        int type;
        int ch;
        const char* legal;
        bool accepted;
    };
    // A number field takes every character (its check refuses what is no number); Ctrl+V too.
    const Case cases[] = {
        {EXT_EDIT_NUM, '7', "", true},       {EXT_EDIT_NUM, '-', "", true},
        {EXT_EDIT_NUM, '-', "-", true},      {EXT_EDIT_NUM, 8, "", true}, // backspace
        {EXT_EDIT_NUM, 0x16, "", true},                                   // Ctrl+V
        {EXT_EDIT_NUM, 'a', "", true},       {EXT_EDIT_NUM, ',', "", true},
        {EXT_EDIT_NUM, '.', "", true},       {EXT_EDIT_NUM, ',', ",- ", true},
        {EXT_EDIT_TEXT, '?', "", true},      {EXT_EDIT_SET, ';', "", true},
        {EXT_EDIT_FILENAME, 'a', "", true},  {EXT_EDIT_FILENAME, '.', "", false},
        {EXT_EDIT_FILENAME, ' ', "", false}, {EXT_EDIT_FILENAME, '.', " .", true},
        {EXT_EDIT_FILENAME, '"', "", false}, {0, 'x', "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ctl::AcceptsChar(c.type, c.ch, c.legal), c.accepted) << c.type << " " << c.ch;
}

TEST(ControlLogic, TextToLongRemovesBlanksInside)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"  1 234  ", 1234},
        {"", 0},
        {"abc", 0},
        {"12ab", 12},
        {"-5", -5},
        {"1\xC2\xA0"
         "000",
         1000},
        {"99999999999", 2147483647},
    };
    for (const auto& [text, v] : cases)
        EXPECT_EQ(ctl::TextToLong(text), v) << text;
}

// What a whole-number field's check takes: the whole text one whole number as TextToLong reads it.
TEST(ControlLogic, IsLongTextTakesTheWholeTextOnly)
{
    const std::pair<const char*, bool> cases[] = {
        {"12", true},
        {" 1 234 ", true},
        {"-5", true},
        {"+5", true},
        {"1\xC2\xA0"
         "000",
         true},
        {"", false},
        {"-", false},
        {"12ab", false},
        {"2,5", false},
        {"2.5", false},
        {"1e3", false},
        {"--1", false},
    };
    for (const auto& [text, b] : cases)
        EXPECT_EQ(ctl::IsLongText(text), b) << text;
}

TEST(ControlLogic, DecimalCheckWidensToTheShownLimits)
{
    struct Case {
        const char* text;
        float min, max;
        int dec;
        ctl::SDecCheck::Kind kind;
        float value;
        const char* shown;
    };
    const Case cases[] = {
        {"0.33", 0.333f, 1.0f, 2, ctl::SDecCheck::Ok, 0.333f, "0.33"},
        {"0.32", 0.333f, 1.0f, 2, ctl::SDecCheck::Outside, 0.32f, ""},
        {"3e38", 0, 1, 2, ctl::SDecCheck::Illegal, 0, ""},
        {"", 0, 1, 2, ctl::SDecCheck::NoNumber, 0, ""},
        {"1,5", 0, 2, 2, ctl::SDecCheck::Illegal, 0, ""},
        {"   ", -1, 1, 2, ctl::SDecCheck::NoNumber, 0, ""},
        {"1.00", 0, 0.996f, 2, ctl::SDecCheck::Ok, 0.996f, "1.00"},
        {"1.01", 0, 0.996f, 2, ctl::SDecCheck::Outside, 1.01f, ""},
        {"2.5E0", 0, 5, 1, ctl::SDecCheck::Ok, 2.5f, "2.5"},
        {"inf", 0, 5, 1, ctl::SDecCheck::Illegal, 0, ""},
    };
    for (const Case& c : cases) {
        const ctl::SDecCheck r = ctl::CheckDecText(c.text, c.min, c.max, c.dec);
        EXPECT_EQ(r.kind, c.kind) << c.text;
        if (r.kind == ctl::SDecCheck::Ok || r.kind == ctl::SDecCheck::Outside) {
            EXPECT_FLOAT_EQ(r.value, c.value) << c.text;
        }
        if (r.kind == ctl::SDecCheck::Ok) {
            EXPECT_EQ(r.sShown, c.shown) << c.text;
        }
    }
}

TEST(ControlLogic, SetTextCheckedAgainstLegalMembers)
{
    ScriptedHooks hooks;
    const CSet legal("1-10");
    struct Case {
        const char* text;
        bool syntax;
        int32_t errPos;
        bool inside;
        const char* proposal;
    };
    const Case cases[] = {
        {"1-5, 8", true, 0, true, "1-5,8"}, {"1-5;8", false, 3, false, ""},
        {"12345678", false, 7, false, ""},  {"", true, 0, true, ""},
        {"3-", false, 2, false, ""},        {"5-12", true, 0, false, "5-10"},
    };
    for (const Case& c : cases) {
        const ctl::SSetCheck r = ctl::CheckSetText(c.text, legal);
        EXPECT_EQ(r.bSyntaxOk, c.syntax) << c.text;
        if (!c.syntax) {
            EXPECT_EQ(r.nErrPos, c.errPos) << c.text;
            continue;
        }
        EXPECT_EQ(r.bInside, c.inside) << c.text;
        EXPECT_EQ(r.sProposal, c.proposal) << c.text;
    }
}

TEST(ControlLogic, PositionsWithinTheTotalSet)
{
    const CSet total("3,5,7,9");
    const CSet legal("5-9");
    std::string s = "5,9";
    EXPECT_TRUE(CExtSet::ConvertToIndexInterval(&total, &legal, s));
    EXPECT_EQ(s, "2,4");
    EXPECT_TRUE(CExtSet::ConvertFromIndexInterval(&total, &legal, s));
    EXPECT_EQ(s, "5,9");
    // A member outside the legal set is lost, and said so.
    s = "3,5";
    EXPECT_FALSE(CExtSet::ConvertToIndexInterval(&total, &legal, s));
    EXPECT_EQ(s, "2");
    // A position beyond the total set is dropped.
    s = "4-6";
    EXPECT_FALSE(CExtSet::ConvertFromIndexInterval(&total, nullptr, s));
    EXPECT_EQ(s, "9");
    EXPECT_EQ(total.MembersToIndices(legal).GetIntervalString(), "2-4");
}

TEST(ControlLogic, SetOperations)
{
    std::vector<int32_t> a;
    EXPECT_EQ(CopySetToArray(CSet("2-4,7"), a), 4);
    EXPECT_EQ(a, (std::vector<int32_t>{2, 3, 4, 7}));
    EXPECT_EQ(FindSetPosition(CSet("2-4,7"), 7), 4);
    EXPECT_EQ(FindSetPosition(CSet("2-4,7"), 5), 0);
    CSet out;
    EXPECT_FALSE(ContainsSet(CSet("1-10"), CSet("5-12"), out));
    EXPECT_EQ(out.GetIntervalString(), "11-12");
    EXPECT_TRUE(ContainsSet(CSet("1-10"), CSet("5-7"), out));
    CSet x("1-5");
    EXPECT_TRUE(SubtractSet(x, CSet("4-9")));
    EXPECT_EQ(x.GetIntervalString(), "1-3");
    EXPECT_FALSE(SubtractSet(x, CSet("7")));
    EXPECT_FALSE(IntersectSets(CSet("1-3"), CSet("5"), out));
    EXPECT_TRUE(IntersectSets(CSet("1-5"), CSet("5-6"), out));
    EXPECT_EQ(out.GetIntervalString(), "5");
}

TEST(ControlLogic, EntryColumnsKeepEmptyPlaces)
{
    EXPECT_EQ(ctl::SplitEntry("|a"), (std::vector<std::string>{" ", "a"}));
    EXPECT_EQ(ctl::SplitEntry("a||b"), (std::vector<std::string>{"a", " ", "b"}));
    EXPECT_EQ(ctl::SplitEntry("a|||b"), (std::vector<std::string>{"a", " ", " ", "b"}));
    EXPECT_EQ(ctl::SplitEntry("X Vars|[12]"), (std::vector<std::string>{"X Vars", "[12]"}));
    EXPECT_TRUE(ctl::SplitEntry("").empty());
}

TEST(ControlLogic, ColumnLayout)
{
    ctl::CColumnLayout l;
    l.SetAllEnds(300);
    ASSERT_TRUE(l.AppendColumn(0));
    ASSERT_TRUE(l.SetColumnEnd(0, 200));
    ASSERT_TRUE(l.AppendColumn(100));
    EXPECT_EQ(l.GetColumnEndPos(0), 95);
    EXPECT_EQ(l.GetColumnEndPos(1), 300);
    EXPECT_TRUE(l.SetRightAdjust(1, true));
    EXPECT_TRUE(l.IsRightAdjust(1));
    ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    EXPECT_FALSE(l.AppendColumn(50)); // before the previous start
    EXPECT_FALSE(l.SetColumnEnd(1, 10));
    EXPECT_FALSE(l.SetRightAdjust(5, true));
    for (int i = 2; i < ctl::CColumnLayout::kMaxColumns; ++i)
        EXPECT_TRUE(l.AppendColumn(100 + i));
    EXPECT_FALSE(l.AppendColumn(500)); // an eleventh column
    EXPECT_EQ(l.GetNumColumns(), ctl::CColumnLayout::kMaxColumns);
}

TEST(ControlLogic, BarsAndCutting)
{
    double p = 0;
    EXPECT_TRUE(ctl::ReadBarPercent("\\BAR:50", p));
    EXPECT_DOUBLE_EQ(p, 50);
    EXPECT_TRUE(ctl::ReadBarPercent("\\BAR:150", p));
    EXPECT_DOUBLE_EQ(p, 100);
    EXPECT_FALSE(ctl::ReadBarPercent("\\BAR:50x", p));
    EXPECT_FALSE(ctl::ReadBarPercent("\\BAR:", p));
    EXPECT_FALSE(ctl::ReadBarPercent("50", p));
    // Ten pixels a character: 35 pixels hold three.
    const auto measure = [](size_t n) { return static_cast<int>(n) * 10; };
    EXPECT_EQ(ctl::FitCharacters("abcdefgh", 35, measure), 3u);
    EXPECT_EQ(ctl::FitCharacters("abcdefgh", 40, measure), 4u); // no wider than the column
    EXPECT_EQ(ctl::FitCharacters("abc", 100, measure), 3u);
    EXPECT_EQ(ctl::FitCharacters("abc", 0, measure), 0u);
}

TEST(ControlLogic, SetItems)
{
    ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    EXPECT_EQ(ctl::FormatSetItem("All Samples", 30), "All Samples|[30]");
    EXPECT_EQ(ctl::Item2SetName("Cont Vars   |[8]"), "Cont Vars");
    EXPECT_EQ(ctl::Item2SetName("no separator"), "");
    EXPECT_EQ(hooks.internalErrors.size(), 1u);

    CSet a("1-30"), hidden("1-2"), empty(""), b("4,6");
    a.SetSetName("All Samples");
    hidden.SetSetName("$tmp$");
    empty.SetSetName("Nothing");
    b.SetSetName("Two");
    const std::vector<const CSet*> list = {&a, &hidden, &empty, &b};
    const auto offers = ctl::SetOffers(list, true, false);
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_EQ(offers[0].sText, "All Samples|[30]");
    EXPECT_EQ(offers[0].nPlace, 1);
    EXPECT_EQ(offers[1].sText, "Two|[2]");
    EXPECT_EQ(offers[1].nPlace, 4);
    EXPECT_EQ(ctl::SetOffers(list, false, false).size(), 3u);
}

TEST(ControlLogic, Letters)
{
    EXPECT_EQ(ctl::NumberToLetter(0), "A");
    EXPECT_EQ(ctl::NumberToLetter(1), "B");
    EXPECT_EQ(ctl::NumberToLetter(26), "BA");
    EXPECT_EQ(ctl::NumberToLetter(27), "BB");
    EXPECT_EQ(ctl::LetterToNumber("bb"), 27);
    EXPECT_EQ(ctl::LetterToNumber(" Z "), 25);
}

} // namespace
} // namespace test
