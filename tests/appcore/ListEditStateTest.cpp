/*
 * Checks the two decisions taken when the editing of a list cell ends. NextCell turns the ending
 * key and the current cell into the cell to edit next, or says there is none. CheckCell judges the
 * typed text by a set of rules and gives a message and, for a number out of range, a replacement.
 * Both get all they need as arguments, so tables of cases suffice.
 */
#include "appcore/ListEditState.h"

#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

namespace listedit {
namespace {

TEST(ListEdit, NextCellAfterEachEndingKey)
{
    struct Case {
        int32_t action, row, col;
        bool moves;
        int32_t nextRow, nextCol;
    } cases[] = {
        {LE_CANCEL, 1, 1, false, 0, 0},    {LE_ENTER, 1, 1, false, 0, 0}, {LE_TAB, 0, 0, true, 0, 1},
        {LE_TAB, 0, 2, true, 1, 0},        {LE_TAB, 3, 2, false, 0, 0},   {LE_SHIFT_TAB, 1, 0, true, 0, 2},
        {LE_SHIFT_TAB, 0, 0, false, 0, 0}, {LE_UP, 0, 1, false, 0, 0},    {LE_UP, 2, 1, true, 1, 1},
        {LE_DOWN, 3, 1, false, 0, 0},      {LE_DOWN, 1, 1, true, 2, 1},
    };
    // The list has 4 rows and 3 columns: Tab at 0,2 wraps to 1,0, but at 3,2, the last cell, it
    // goes nowhere.
    for (const Case& c : cases) {
        int32_t r = -9, k = -9;
        EXPECT_EQ(NextCell(c.action, c.row, c.col, 4, 3, r, k), c.moves)
            << c.action << " " << c.row << "," << c.col;
        if (c.moves) {
            EXPECT_EQ(r, c.nextRow);
            EXPECT_EQ(k, c.nextCol);
        }
    }
    test::ScriptedHooks hooks;
    // Set before the call so that the internal error raised for the unknown action 9 is recorded
    // and NextCell can return false.
    hooks.SetContinueOnInternalError(true);
    int32_t r = 0, k = 0;
    EXPECT_FALSE(NextCell(9, 0, 0, 4, 3, r, k));
    EXPECT_NE(hooks.LastInternalError().find("CExtListCtrl::PreTranslateMessage-3"), std::string::npos);
}

TEST(ListEdit, CellChecks)
{
    SCellRules num;
    num.bNumeric = true;
    num.nMin = 1;
    // Out of range, the nearest bound is offered: 12 gives "10", -3 gives "1", and twenty nines
    // count as too large. Blank text is refused without a message.
    num.nMax = 10;
    SCellRules names;
    names.bCheckNames = true;
    // Names are compared without regard to case or surrounding blanks, so " hIGH " collides with
    // "High".
    names.names = {"Low", "High"};
    struct Case {
        const SCellRules* rules;
        const char* text;
        bool ok;
        const char* message;
        const char* replacement;
    } cases[] = {
        {&num, "5", true, "", ""},
        {&num, "12", false, "The value must be within the range 1 - 10", "10"},
        {&num, "-3", false, "The value must be within the range 1 - 10", "1"},
        {&num, "  ", false, "", ""},
        {&num, "99999999999999999999", false, "The value must be within the range 1 - 10", "10"},
        // Read as far as they go, these would be 2 and 5: refused as no whole number.
        {&num, "2,5", false, "Illegal number specified.", ""},
        {&num, "5x", false, "Illegal number specified.", ""},
        {&num, "+", false, "Illegal number specified.", ""},
        {&names, "medium", true, "", ""},
        {&names, " hIGH ", false, "This name already exists", ""},
        {&names, "   ", false, "You have not entered a name", ""},
    };
    for (const Case& c : cases) {
        const SCellCheck r = CheckCell(c.text, *c.rules);
        EXPECT_EQ(r.bOk, c.ok) << c.text;
        EXPECT_EQ(r.sMessage, c.message) << c.text;
        EXPECT_EQ(r.sReplacement, c.replacement) << c.text;
    }
    EXPECT_TRUE(CheckCell("anything", SCellRules{}).bOk);
}

} // namespace
} // namespace listedit
