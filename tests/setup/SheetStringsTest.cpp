// The shared string functions of the sheets.

#include "setup/SheetStrings.h"

#include "base/StringTable.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

TEST(SheetStrings, GetStrGivesTheTextAsItStandsAndReportsAnUnknownId)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    static const SStringEntry entries[] = {{64991, "Only %s here.\n\n%i left"}};
    RegisterStrings(entries);
    // The %s and %i must come back unfilled, since GetStr only looks up the text and formats
    // nothing.
    EXPECT_EQ(GetStr(64991), "Only %s here.\n\n%i left");
    EXPECT_TRUE(hooks.internalErrors.empty());
    // An unknown id gives an empty string as well as the internal error, so a caller that goes on
    // has a valid text.
    EXPECT_EQ(GetStr(64992), "");
    EXPECT_NE(hooks.LastInternalError().find("GetStr()-1"), std::string::npos);
}

TEST(SheetStrings, WeightLinesShowTheConstantsWithTwoDecimals)
{
    // With code 2 a zero second constant drops the bracket: 1.0 and 0.0 give "All 1.00/SDev".
    // Codes 1, 3 and 4 have fixed texts, so the 1e-7 never shows.
    const struct {
        int32_t nCode;
        float fA, fB;
        const char* sText;
    } cases[] = {
        {1, 1.0f, 0.0f, "All 1.0"},
        {2, 1.0f, 0.0f, "All 1.00/SDev"},
        {2, 2.5f, 0.3f, "All 2.50/(SDev + 0.30)"},
        {3, 0.0f, 0.0f, "Set Individually"},
        {4, 1e-7f, 0.0f, "All Passified"},
        {5, 0.5f, 0.0f, "All 0.50"},
        {0, 1.0f, 0.0f, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WeightSummaryLine(c.nCode, c.fA, c.fB), c.sText) << c.nCode;
}
