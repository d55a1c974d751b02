/*
 * Checks two steppers that move a position up or down and write it out as text: letters counted
 * like spreadsheet columns, and plain integers. Reset returns to the starting text.
 */
#include "numeric/TextStepper.h"

#include <gtest/gtest.h>

// The letters have no zero, so Z is followed by AA and AZ by BA. An empty text steps up to A, and
// stepping down stops at A: B less 2 is still A.
TEST(LetterStepper, StepsLikeSpreadsheetColumns)
{
    struct Case {
        const char* from;
        int up; // > 0 increments, < 0 decrements
        const char* to;
    } cases[] = {
        {"A", 1, "B"},  {"Z", 1, "AA"},  {"AZ", 1, "BA"},  {"ZZ", 1, "AAA"}, {"", 1, "A"},
        {"Y", 3, "AB"}, {"az", 1, "BA"}, {"AA", -1, "Z"},  {"BA", -1, "AZ"}, {"AAA", -1, "ZZ"},
        {"B", -2, "A"}, {"A", -1, "A"},  {"AB", -1, "AA"}, {"C", -1, "B"},
    };
    for (const auto& c : cases) {
        CLetterStepper s(c.from);
        if (c.up > 0)
            s.Increment(c.up);
        else
            s.Decrement(-c.up);
        std::string text;
        s.GetText(text);
        EXPECT_EQ(text, c.to) << c.from << " " << c.up;
    }
}

// Input is read in either case, and `false` selects lower case for stepped texts. Reset gives back
// "Az" exactly as it was typed.
TEST(LetterStepper, LowerCaseAndReset)
{
    CLetterStepper s("Az", false);
    s.Increment(1);
    std::string text;
    s.GetText(text);
    EXPECT_EQ(text, "ba");
    s.Decrement(2);
    s.GetText(text);
    EXPECT_EQ(text, "ay");
    s.Reset();
    s.GetText(text);
    EXPECT_EQ(text, "Az");
}

// Unlike the letters, numbers have no lower stop: 8 less 10 is -2.
TEST(NumberStepper, AddsAndSubtracts)
{
    CNumberStepper n(5);
    n.Increment(3);
    std::string text;
    n.GetText(text);
    EXPECT_EQ(text, "8");
    n.Decrement(10);
    n.GetText(text);
    EXPECT_EQ(text, "-2");
    n.Reset();
    n.GetText(text);
    EXPECT_EQ(text, "5");
}
