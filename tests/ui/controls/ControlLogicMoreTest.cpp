// The window-free rules of the letter edit, the buddy pairs, the import formats, the
// number-or-set edit and the bitmap button.

#include "ui/controls/ControlLogic.h"

#include <gtest/gtest.h>

namespace {

TEST(LetterSteps, StepThroughTheSequence)
{
    struct Case {
        const char* from;
        int64_t n;
        int nMax;
        const char* to;
    };
    const Case cases[] = {
        {"A", 1, 0, "B"},  {"Z", 1, 0, "AA"},  {"AZ", 1, 0, "BA"},    {"AA", -1, 0, "Z"},  {"A", -1, 0, "A"},
        {"B", -5, 0, "A"}, {"ZZ", 1, 2, "ZZ"}, {"ZY", 3, 2, "ZZ"},    {"az", 1, 0, "BA"},  {"A", 26, 0, "AA"},
        {"", 1, 0, "A"},   {"C", 0, 0, "C"},   {"ZZZ", -1, 0, "ZZY"}, {"BA", -1, 3, "AZ"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ctl::StepLetters(c.from, c.n, c.nMax), c.to) << c.from << " " << c.n;
}

TEST(LetterSteps, TypingAndTheCheck)
{
    const std::string legal = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int ch : std::initializer_list<int>{'A', 'z', 'q', ctl::kBackspace})
        EXPECT_TRUE(ctl::LetterEditAccepts(ch, legal)) << ch;
    for (int ch : std::initializer_list<int>{'1', '-', ' ', 0x16, 0xE9})
        EXPECT_FALSE(ctl::LetterEditAccepts(ch, legal)) << ch;
    EXPECT_EQ(ctl::FirstIllegalChar("ABC", legal), std::string::npos);
    EXPECT_EQ(ctl::FirstIllegalChar("AB1C", legal), 2u);
    EXPECT_EQ(ctl::FirstIllegalChar("aB", legal), 0u);
    EXPECT_EQ(ctl::LetterRefusal("1"), "1 \n is not allowed. \n Only letters is allowed.");
}

TEST(Buddies, SelectionAndNumberFollowEachOther)
{
    EXPECT_EQ(ctl::BuddyTextForSelection(0, 1), "1");
    EXPECT_EQ(ctl::BuddyTextForSelection(4, 10), "14");
    EXPECT_EQ(ctl::BuddyTextForSelection(-1, 1), "");
    EXPECT_EQ(ctl::BuddySelectionForText("1", 1, 5), 0);
    EXPECT_EQ(ctl::BuddySelectionForText(" 14 ", 10, 5), 4);
    EXPECT_EQ(ctl::BuddySelectionForText("15", 10, 5), -1); // past the last entry
    EXPECT_EQ(ctl::BuddySelectionForText("0", 1, 5), -1);   // before the first
    EXPECT_EQ(ctl::BuddySelectionForText("", 1, 5), -1);
    EXPECT_EQ(ctl::BuddySelectionForText("x", 0, 5), -1);
    for (int sel = 0; sel < 5; ++sel)
        EXPECT_EQ(ctl::BuddySelectionForText(ctl::BuddyTextForSelection(sel, -2), -2, 5), sel);
}

TEST(ImportFormats, FifteenFormatsWithTheirCommands)
{
    const auto& f = ctl::ImportFormats();
    ASSERT_EQ(f.size(), 15u);
    EXPECT_STREQ(f[0].sText, "Pathwise Results...");
    EXPECT_EQ(f[0].nCommand, 56208);
    EXPECT_STREQ(f[10].sText, "NSAS..");
    EXPECT_STREQ(f[14].sText, "MVACDF...");
    for (size_t i = 0; i < f.size(); ++i)
        EXPECT_EQ(f[i].nCommand, 56208 + static_cast<int32_t>(i));
}

TEST(NumSetEdit, NumberModeTakesTheSmallestMember)
{
    EXPECT_EQ(ctl::SetTextToNumberText("4-6,9"), "4");
    EXPECT_EQ(ctl::SetTextToNumberText(" 9, 2 "), "2");
    EXPECT_EQ(ctl::SetTextToNumberText(""), "0");
    EXPECT_EQ(ctl::SetTextToNumberText("3-"), "0");
}

TEST(BitmapButton, LatchedButtonsLookPushedOnlyAsTold)
{
    struct Case {
        bool bLatched, bLatchedPushed, bMouseDown, bFocused, bEnabled, bHasDisabled;
        bool bPushed, bFocus, bDisabledImage;
    };
    const Case cases[] = {
        {true, false, true, true, true, false, false, true, false},    // the mouse does not push it
        {true, true, false, false, true, false, true, false, false},   // the owner does
        {false, true, true, false, true, false, true, false, false},   // a plain one follows the mouse
        {false, false, false, true, true, false, false, true, false},  // focused
        {false, false, true, true, false, false, false, false, false}, // disabled, no image of its own
        {false, false, false, false, false, true, false, false, true}, // disabled image
    };
    for (const Case& c : cases) {
        const ctl::SBitmapButtonLook l = ctl::BitmapButtonLook(c.bLatched, c.bLatchedPushed, c.bMouseDown,
                                                               c.bFocused, c.bEnabled, c.bHasDisabled);
        EXPECT_EQ(l.bPushed, c.bPushed);
        EXPECT_EQ(l.bFocused, c.bFocus);
        EXPECT_EQ(l.bDisabledImage, c.bDisabledImage);
    }
}

} // namespace
