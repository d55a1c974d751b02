// Go To (two-way and three-way, where the unfolded number and its primary and secondary vector
// follow each other) and Layout (decimals bounded by the format, the sample captions).

#include "editdlgs/GridDlgs.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

namespace editdlgs_test {
namespace {

// Runs the Go To dialogs and the Layout dialog on scripted hooks, with no table behind them. A
// test fills the public fields, calls OnInitDialog(), sends text changes, clicks or spin steps as
// a user would, and compares the field texts with the members after OK. Message boxes collect in
// hooks, and Message() hands them over as one text and empties the list, so an empty result shows
// that a correction was made silently.
class GridDlgs : public ::testing::Test {
protected:
    std::string Message()
    {
        std::string s;
        for (const auto& b : hooks.boxes)
            s += (s.empty() ? "" : " | ") + b.text;
        hooks.boxes.clear();
        return s;
    }
    test::ScriptedHooks hooks;
};

TEST_F(GridDlgs, GotoHoldsTheTargetToTheGridAndItsSpinsCoverIt)
{
    struct Case {
        const char *sCol, *sRow;
        int32_t nCol, nRow;
    };
    // A number outside the grid is moved to the nearest end: 0 becomes 1 and 41 of 40 columns
    // becomes 40, while 100000 is the last row and stays.
    const Case cases[] = {{"0", "3", 1, 3}, {"41", "0", 40, 1}, {"17", "100000", 17, 100000}};
    for (const Case& k : cases) {
        CGotoDlg d;
        d.m_nNumCols = 40;
        d.m_nNumRows = 100000;
        d.m_nCol = 2;
        d.m_nRow = 5;
        d.OnInitDialog();
        EXPECT_EQ(d.GetText(IDC_GOTO_COL), "2");
        EXPECT_EQ(d.Control(IDC_GOTO_ROW_SPIN)->nMax, 100000) << "no 16-bit cap";
        d.OnTextChanged(IDC_GOTO_COL, k.sCol);
        d.OnTextChanged(IDC_GOTO_ROW, k.sRow);
        ASSERT_TRUE(d.OnOK(true)) << k.sCol;
        EXPECT_EQ(d.m_nCol, k.nCol) << k.sCol;
        EXPECT_EQ(d.m_nRow, k.nRow) << k.sRow;
        EXPECT_EQ(d.GetText(IDC_GOTO_COL), std::to_string(k.nCol));
    }
    // The boxes of all three cases are still collected here, so none of the corrections may have
    // shown a message.
    EXPECT_EQ(Message(), "");
}

TEST_F(GridDlgs, GotoThreeWayLinksTheUnfoldedNumberAndItsPair)
{
    struct Case {
        const char* what;
        int32_t nLayout;
        std::vector<std::pair<int32_t, const char*>> typed;
        int32_t nRow, nCol, nPri, nSec;
        std::string sMessage;
    };
    // The unfolded number is (primary - 1) * secondaries + secondary. With 3 secondaries, row 7 is
    // (3 - 1) * 3 + 1, so primary 3 and secondary 1; primary 2 with secondary 3 gives 1 * 3 + 3 =
    // 6; column 8 is 2 * 3 + 2. Unlike in the two-way dialog, a number out of range brings a
    // message, and the fields end at 1.
    const Case cases[] = {
        {"row 7 of three secondaries", kGotoLayoutO2V, {{IDC_GOTO_ROW, "7"}}, 7, 1, 3, 1, ""},
        {"primary 2, secondary 3",
         kGotoLayoutO2V,
         {{IDC_GOTO_PRI, "2"}, {IDC_GOTO_SEC, "3"}},
         6,
         1,
         2,
         3,
         ""},
        {"a column under OV2", kGotoLayoutOV2, {{IDC_GOTO_COL, "8"}}, 1, 8, 3, 2, ""},
        {"column 41 of 40",
         kGotoLayoutOV2,
         {{IDC_GOTO_COL, "41"}},
         1,
         1,
         1,
         1,
         "Please enter a number between 1 and 40"},
        {"zero",
         kGotoLayoutO2V,
         {{IDC_GOTO_SEC, "0"}},
         1,
         1,
         1,
         1,
         "Please enter a number greater than Zero"},
        {"the row under OV2 links nothing", kGotoLayoutOV2, {{IDC_GOTO_ROW, "9"}}, 9, 1, 1, 1, ""},
    };
    for (const Case& k : cases) {
        CGoto3DDlg d;
        d.m_nLayout = k.nLayout;
        // The layout decides which direction is unfolded, the columns under OV2 and the rows under
        // O2V; the other direction has no pair.
        const bool bVars = k.nLayout == kGotoLayoutOV2;
        d.m_nNumSec = 3;
        d.m_nNumPri = bVars ? 13 : 10;
        d.m_nNumCols = bVars ? 40 : 4;
        d.m_nNumRows = bVars ? 12 : 30;
        d.OnInitDialog();
        EXPECT_EQ(d.GetText(IDC_GOTO_PRI_LABEL), bVars ? "Primary Var" : "Primary Sam") << k.what;
        EXPECT_EQ(d.GetText(IDC_GOTO_SEC_LABEL), bVars ? "Secondary Var" : "Secondary Sam") << k.what;
        for (const auto& [nId, sText] : k.typed)
            d.OnTextChanged(nId, sText);
        EXPECT_EQ(Message(), k.sMessage) << k.what;
        EXPECT_EQ(d.GetText(IDC_GOTO_ROW), std::to_string(k.nRow)) << k.what;
        EXPECT_EQ(d.GetText(IDC_GOTO_COL), std::to_string(k.nCol)) << k.what;
        EXPECT_EQ(d.GetText(IDC_GOTO_PRI), std::to_string(k.nPri)) << k.what;
        EXPECT_EQ(d.GetText(IDC_GOTO_SEC), std::to_string(k.nSec)) << k.what;
        ASSERT_TRUE(d.OnOK(true)) << k.what;
        EXPECT_EQ(d.m_nRow, k.nRow) << k.what;
        EXPECT_EQ(d.m_nCol, k.nCol) << k.what;
    }
    // An emptied field waits for a number.
    CGoto3DDlg d;
    d.m_nNumSec = 3;
    d.m_nNumPri = 4;
    d.m_nNumCols = 12;
    d.m_nNumRows = 2;
    d.m_nCol = 5;
    d.OnInitDialog();
    d.OnTextChanged(IDC_GOTO_COL, "");
    EXPECT_EQ(d.m_nCol, 0);
    EXPECT_EQ(d.GetText(IDC_GOTO_PRI), "1") << "the pair stays until a number is typed";
}

TEST_F(GridDlgs, LayoutBoundsTheDecimalsByTheFormatAndShowsTheSamples)
{
    CLayoutDlg d;
    d.OnInitDialog();
    EXPECT_FALSE(d.IsChecked(IDC_LAYOUT_AUTO) || d.IsChecked(IDC_LAYOUT_FIXED) ||
                 d.IsChecked(IDC_LAYOUT_EXP));
    EXPECT_EQ(d.Control(IDC_LAYOUT_DECIMALS_SPIN)->nMin, 0);
    EXPECT_EQ(d.GetText(IDC_LAYOUT_FIXED), "12345.6787");
    EXPECT_EQ(d.GetText(IDC_LAYOUT_EXP), "1,23457E+04") << "the template's caption until a spin step";

    struct Step {
        const char* what;
        int32_t nClick;     ///< 0: none
        const char* sTyped; ///< null: nothing typed; then the field is left
        std::string sDecimals;
        int32_t nMin;
    };
    // The steps act on one dialog, so each starts from the decimals and format the last one left.
    // Auto fit needs at least 4 decimals: the 2 is lifted to 4 at the click, and a typed 1 goes
    // back to 4. The upper bound of 7 holds at each step.
    const Step steps[] = {
        {"2 typed, left", 0, "2", "2", 0},   {"auto fit lifts 2 to 4", IDC_LAYOUT_AUTO, nullptr, "4", 4},
        {"1 with auto fit", 0, "1", "4", 4}, {"fixed keeps 4, allows 0", IDC_LAYOUT_FIXED, nullptr, "4", 0},
        {"9 becomes 7", 0, "9", "7", 0},     {"exponent allows 0", IDC_LAYOUT_EXP, "0", "0", 0},
    };
    for (const Step& k : steps) {
        // The click comes before the text, since the format sets the lower bound the typed number
        // is held to.
        if (k.nClick)
            d.OnClicked(k.nClick);
        if (k.sTyped) {
            d.OnTextChanged(IDC_LAYOUT_DECIMALS, k.sTyped);
            EXPECT_TRUE(d.OnLeaveField(IDC_LAYOUT_DECIMALS)) << k.what;
        }
        EXPECT_EQ(d.GetText(IDC_LAYOUT_DECIMALS), k.sDecimals) << k.what;
        EXPECT_EQ(d.Control(IDC_LAYOUT_DECIMALS_SPIN)->nMin, k.nMin) << k.what;
        EXPECT_EQ(d.Control(IDC_LAYOUT_DECIMALS_SPIN)->nMax, 7) << k.what;
    }
    d.OnTextChanged(IDC_LAYOUT_DECIMALS, "5");
    d.OnSpin(IDC_LAYOUT_DECIMALS_SPIN, 1);
    EXPECT_EQ(d.GetText(IDC_LAYOUT_DECIMALS), "6");
    // At 6 decimals the sample shows the digits of a single-precision value, whose steps near
    // 12345 are about 0.001, so 12345.6787 goes on as 12345.678711.
    EXPECT_EQ(d.GetText(IDC_LAYOUT_FIXED), "12345.678711");
    EXPECT_EQ(d.GetText(IDC_LAYOUT_EXP), "1.234568e+04");
    ASSERT_TRUE(d.OnOK(true));
    EXPECT_EQ(d.nFormat, 2);
    EXPECT_EQ(d.nDecimals, 6);
    EXPECT_EQ(Message(), "");
}

} // namespace
} // namespace editdlgs_test
