// Fill, the three-way Insert, Append and Delete choices, Append Samples and the variable count:
// what each shows at opening and after the user's typing, and what OK accepts or refuses.

#include "editdlgs/EditValueDlgs.h"
#include "sets/Set.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <limits>

namespace editdlgs_test {
namespace {

// As the bounds from -kBig to kBig it stands for a column without a limit of its own, since every
// finite float lies inside.
constexpr float kBig = std::numeric_limits<float>::max();

// These dialogs get their counts, sets and bounds directly, so the fixture needs no table or
// scope, only the hooks that catch the message boxes.
class EditValueDlgs : public ::testing::Test {
protected:
    ~EditValueDlgs() override { ClearEditDlgRunners(); }
    /// The one message shown since the last call ("" none), then forgotten.
    std::string Message()
    {
        // Several boxes are joined with " | ", so an unexpected second one makes the comparison
        // fail. Clearing them lets the next row start from nothing.
        std::string s;
        for (const auto& b : hooks.boxes)
            s += (s.empty() ? "" : " | ") + b.text;
        hooks.boxes.clear();
        return s;
    }
    test::ScriptedHooks hooks;
};

// A value is tested against the bounds of every column to be filled, and the message counts the
// columns that refuse it. 1.5 over five columns, two of them mixture columns from 0 to 1, gives 2.
// Missing data, typed as "m" or left empty, is refused by a mixture column but not by a plain one.
TEST_F(EditValueDlgs, FillChecksTheTypedValueAgainstTheMixtureBounds)
{
    const std::pair<float, float> mix{0.0f, 1.0f}, plain{-kBig, kBig};
    struct Case {
        const char* what;
        int32_t nClick;
        const char* sText;
        std::vector<std::pair<float, float>> bounds;
        bool bOk;
        std::string sMessage;
        // An end of -1 selects the whole text, used when the value is out of bounds. A text that
        // is no number selects only the bad character: in "1.5.2" that is the second point, from 3
        // to 4.
        long nSelFrom, nSelTo; ///< the refused field's selection
    };
    const Case cases[] = {
        {"a number", IDC_FILL_SPECIFIC, "2.5", {plain}, true, "", 0, 0},
        {"m into one mixture column",
         IDC_FILL_SPECIFIC,
         "m",
         {mix, plain},
         false,
         "The specified value exceeds the bounds of 1 variable(s). Please retype",
         0,
         -1},
        {"an empty text is missing too",
         IDC_FILL_SPECIFIC,
         "",
         {mix},
         false,
         "The specified value exceeds the bounds of 1 variable(s). Please retype",
         0,
         -1},
        {"outside two of five",
         IDC_FILL_SPECIFIC,
         "1.5",
         {plain, mix, plain, mix, plain},
         false,
         "The specified value exceeds the bounds of 2 variable(s). Please retype",
         0,
         -1},
        {"inside the mixture bounds", IDC_FILL_SPECIFIC, "0.5", {mix, mix}, true, "", 0, 0},
        {"two decimal points",
         IDC_FILL_SPECIFIC,
         "1.5.2",
         {plain},
         false,
         "You have typed an invalid value",
         3,
         4},
        {"missing data without a check", IDC_FILL_MISSING, "x", {mix}, true, "", 0, 0},
    };
    for (const Case& k : cases) {
        CFillDlg d;
        d.m_Bounds = k.bounds;
        d.OnInitDialog();
        EXPECT_EQ(d.m_nFillType, 0) << k.what;
        // No levels were given, so both level controls are off and the dialog starts on the typed
        // value.
        EXPECT_FALSE(d.IsEnabled(IDC_FILL_LEVEL_RADIO)) << k.what;
        EXPECT_FALSE(d.IsEnabled(IDC_FILL_LEVEL)) << k.what;
        EXPECT_EQ(d.GetInitialFocus(), IDC_FILL_VALUE) << k.what;
        d.OnClicked(k.nClick);
        // The value field is on only for a specific value. With missing data chosen its text is
        // not checked, so even "x" passes OK.
        EXPECT_EQ(d.IsEnabled(IDC_FILL_VALUE), k.nClick == IDC_FILL_SPECIFIC) << k.what;
        d.OnTextChanged(IDC_FILL_VALUE, k.sText);
        EXPECT_EQ(d.OnOK(true), k.bOk) << k.what;
        EXPECT_EQ(Message(), k.sMessage) << k.what;
        if (!k.bOk) {
            EXPECT_EQ(d.GetFocusRequest(), IDC_FILL_VALUE) << k.what;
            EXPECT_EQ(d.GetFocusSelFrom(), k.nSelFrom) << k.what;
            EXPECT_EQ(d.GetFocusSelTo(), k.nSelTo) << k.what;
        }
    }
    CFillDlg d;
    d.OnInitDialog();
    d.OnTextChanged(IDC_FILL_VALUE, "-12.25");
    ASSERT_TRUE(d.OnOK(true));
    EXPECT_EQ(d.GetValue(), -12.25f);
}

// m_nFillType is 0 for a typed value, 1 for missing data and 2 for a level. When there are levels,
// the typed value is switched off altogether.
TEST_F(EditValueDlgs, FillWithLevelsStartsOnTheFirstAndAnswersTheChosenIndex)
{
    CFillDlg d;
    d.m_Levels = {"Low", "Mid", "High"};
    d.OnInitDialog();
    EXPECT_EQ(d.m_nFillType, 2);
    EXPECT_TRUE(d.IsChecked(IDC_FILL_LEVEL_RADIO));
    EXPECT_FALSE(d.IsEnabled(IDC_FILL_SPECIFIC));
    EXPECT_FALSE(d.IsEnabled(IDC_FILL_VALUE));
    EXPECT_EQ(d.Control(IDC_FILL_LEVEL)->items, d.m_Levels);
    EXPECT_EQ(d.GetCurSel(IDC_FILL_LEVEL), 0);
    d.OnComboSelect(IDC_FILL_LEVEL, 2);
    EXPECT_TRUE(d.OnOK(true));
    EXPECT_EQ(d.m_nFillType, 2);
    // The answer is the index counted from 0, so 2 means "High".
    EXPECT_EQ(d.m_nLevel, 2);
    // Missing data switches the list off.
    d.OnClicked(IDC_FILL_MISSING);
    EXPECT_FALSE(d.IsEnabled(IDC_FILL_LEVEL));
    EXPECT_TRUE(d.OnOK(true));
    EXPECT_EQ(d.m_nFillType, 1);
}

// In a three-way table one new primary adds a row or column for each secondary, and one new
// secondary adds one for each primary. With 4 primary and 1 secondary samples that is 1 row or 4
// rows; with 2 and 5 variables a new primary adds 5 columns.
TEST_F(EditValueDlgs, ThreeWayChoicesNameTheRowsAndColumnsTheyAddOrRemove)
{
    CInsert3DDlg samples(true, 4, 1);
    samples.OnInitDialog();
    EXPECT_EQ(samples.GetCaption(), "Insert Sample");
    EXPECT_EQ(samples.GetText(IDC_3D_PRIMARY), "A new &primary sample, resulting in 1 new row.");
    EXPECT_EQ(samples.GetText(IDC_3D_SECONDARY), "A new &secondary sample, resulting in 4 new rows.");
    EXPECT_TRUE(samples.OnOK(true));
    EXPECT_TRUE(samples.m_bPrimary) << "OK untouched is the primary choice";
    // The choice is stored at the click, without another OK.
    samples.OnClicked(IDC_3D_SECONDARY);
    EXPECT_FALSE(samples.m_bPrimary);

    CInsert3DDlg vars(false, 2, 5);
    vars.OnInitDialog();
    EXPECT_EQ(vars.GetText(IDC_3D_PRIMARY), "A new &primary variable, resulting in 5 new columns.");

    // The first set has 12 members and the second 11. That one range more is enough for the label
    // to cut the list with "...".
    CSet pri, upTo17, sec;
    pri.SetInterval("1-5,7,9,11,13,15,17,19");
    upTo17.SetInterval("1-5,7,9,11,13,15,17");
    sec.SetInterval("2");
    CDelete3DDlg del(true, pri, sec, 20, 3);
    del.OnInitDialog();
    EXPECT_EQ(del.GetCaption(), "Delete Samples");
    // The count covers all members, also those the label leaves out: 12 primaries times 3
    // secondaries are 36 rows. The one secondary below goes with 20 primaries, hence 20 rows.
    EXPECT_EQ(del.GetText(IDC_3D_PRIMARY), "&Primary samples 1-5,7,9,11,13,15,..., removing 36 rows");
    EXPECT_EQ(del.GetText(IDC_3D_SECONDARY), "&Secondary sample 2, removing 20 rows");
    CDelete3DDlg delVars(false, upTo17, sec, 1, 1);
    delVars.OnInitDialog();
    EXPECT_EQ(delVars.GetText(IDC_3D_PRIMARY), "&Primary variables 1-5,7,9,11,13,15,17, removing 11 columns");
    EXPECT_EQ(delVars.GetText(IDC_3D_SECONDARY), "&Secondary variable 2, removing 1 column");
}

// The room is 999999 divided by the size of the other dimension, rounded down, less what is there.
// For 10 primaries and 1000 secondaries that leaves 999 - 10 = 989 new primaries and 99999 - 1000
// = 98999 new secondaries. 999999 new primaries over 5000 secondaries give 4999995000 columns,
// which the label must show without a 32-bit overflow.
TEST_F(EditValueDlgs, AppendThreeWayCountsStopAtTheGridLimit)
{
    struct Case {
        const char* what;
        bool bSamples;
        int32_t nPri, nSec;
        bool bSecondary;
        const char* sCount;
        bool bOk;
        std::string sMessage;
        std::string sPrimaryText; ///< "" not checked
    };
    const Case cases[] = {
        {"one over five secondaries", false, 2, 5, false, "1", true, "",
         "New &primary variable, resulting in 5 new columns"},
        {"two", false, 2, 5, false, "2", true, "", "New &primary variables, resulting in 10 new columns"},
        {"989 fit", false, 10, 1000, false, "989", true, "", ""},
        {"990 don't", false, 10, 1000, false, "990", false, "Maximum number of new primary variables is 989",
         ""},
        {"secondary room", true, 10, 1000, true, "99000", false,
         "Maximum number of new secondary samples is 98999", ""},
        {"products past 32 bits", false, 1, 5000, false, "999999", false,
         "Maximum number of new primary variables is 198",
         "New &primary variables, resulting in 4999995000 new columns"},
        {"an empty count", true, 2, 2, false, "", false, "Please enter an integer.", ""},
        {"a full dimension", true, 999999, 1, false, "1", false, "Maximum number of new primary samples is 0",
         ""},
    };
    for (const Case& k : cases) {
        CAppend3DDlg d(k.bSamples, k.nPri, k.nSec);
        d.OnInitDialog();
        EXPECT_EQ(d.GetText(IDC_3D_NUM_LABEL),
                  k.bSamples ? "&Number of new samples:" : "&Number of new variables:");
        // The upper end of the spin stays at 1 or more even for the full table, where neither
        // dimension has room.
        EXPECT_GE(d.Control(IDC_3D_NUM_NEW_SPIN)->nMax, 1) << k.what;
        if (k.bSecondary)
            d.OnClicked(IDC_3D_SECONDARY);
        d.OnTextChanged(IDC_3D_NUM_NEW, k.sCount);
        if (!std::string(k.sPrimaryText).empty()) {
            // The label follows the typing, before OK and even for a count that OK will refuse.
            EXPECT_EQ(d.GetText(IDC_3D_PRIMARY), k.sPrimaryText) << k.what;
        }
        EXPECT_EQ(d.OnOK(true), k.bOk) << k.what;
        EXPECT_EQ(Message(), k.sMessage) << k.what;
        if (!k.bOk) {
            EXPECT_EQ(d.GetFocusRequest(), IDC_3D_NUM_NEW) << k.what;
        } else {
            EXPECT_EQ(d.m_bPrimary, !k.bSecondary) << k.what;
        }
    }
    CAppend3DDlg d(false, 10, 1000);
    d.OnInitDialog();
    EXPECT_EQ(d.GetMaxNewPri(), 989);
    // One spin serves both choices, so its range can exceed the room of the chosen one; the exact
    // limit is applied at OK.
    EXPECT_EQ(d.Control(IDC_3D_NUM_NEW_SPIN)->nMax, 98999) << "the larger of the two rooms";
    // A zero is answered while typing, not at OK: the message appears and the field goes back to
    // "1".
    d.OnTextChanged(IDC_3D_NUM_NEW, "0");
    EXPECT_EQ(Message(), "Please enter a number greater than Zero");
    EXPECT_EQ(d.GetText(IDC_3D_NUM_NEW), "1");
    EXPECT_EQ(d.GetFocusSelTo(), -1) << "the whole text selected";
}

// Both ends of the range are accepted. A count below the minimum gets a message with the range,
// one above the maximum a message with a maximum.
TEST_F(EditValueDlgs, AppendSamplesAndTheVariableCountKeepTheirBounds)
{
    struct Case {
        const char* what;
        bool bSams;
        int32_t nMin, nMax;
        const char* sCount;
        bool bOk;
        std::string sMessage;
    };
    const Case cases[] = {
        {"no samples", true, 0, 10, "0", true, ""},
        {"negative", true, 0, 10, "-1", false, "Please enter a number between 0 and 10"},
        {"beyond the room", true, 0, 10, "11", false, "Maximum number of samples is 999999"},
        {"mixture lower bound", false, 2, 100, "1", false, "Please enter a number between 2 and 100"},
        {"beyond the variables' room", false, 2, 100, "101", false, "Maximum number of variables is 100"},
        {"inside", false, 2, 100, "2", true, ""},
    };
    for (const Case& k : cases) {
        CAppendSamsDlg sams;
        sams.nMaxNumSams = k.nMax;
        sams.nNumSams = 1;
        CAddVarsDlg vars("Insert Mixture Variables", k.nMin, k.nMax);
        vars.nNumVars = k.nMin;
        // Both dialogs are made for each row, but only the one bound here is opened. The cast
        // gives the two branches a common base type, so the reference binds to the dialog itself
        // and not to a copy.
        CEditScopeDlg& d = k.bSams ? static_cast<CEditScopeDlg&>(sams) : vars;
        const int32_t nEdit = k.bSams ? IDC_APPSAMS_NUM : IDC_ADDVARS_NUM;
        const int32_t nSpin = k.bSams ? IDC_APPSAMS_SPIN : IDC_ADDVARS_SPIN;
        d.OnInitDialog();
        EXPECT_EQ(d.GetText(nEdit), k.bSams ? "1" : std::to_string(k.nMin)) << k.what;
        // The spin gets the same bounds that OK applies to a typed count.
        EXPECT_EQ(d.Control(nSpin)->nMin, k.nMin) << k.what;
        EXPECT_EQ(d.Control(nSpin)->nMax, k.nMax) << k.what;
        d.OnTextChanged(nEdit, k.sCount);
        EXPECT_EQ(d.OnOK(true), k.bOk) << k.what;
        EXPECT_EQ(Message(), k.sMessage) << k.what;
        if (!k.bOk) {
            EXPECT_EQ(d.GetFocusRequest(), nEdit) << k.what;
        }
    }
    CAddVarsDlg d("Append Mixture Variables", 1, 5);
    EXPECT_EQ(d.GetCaption(), "Append Mixture Variables");
}

} // namespace
} // namespace editdlgs_test
