// The dialogs that fix where new data goes: New Data Table and Import 3-D (labels and fields by
// layout, the partner counts, OK's checks in order with the field that gets the focus), Import
// Target (presets and disabled choices), the insert method (texts and proposal) and the
// non-numeric import (texts by kind, start values).

#include "editdlgs/ImportDlgs.h"

#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

namespace {

/// The 3-D import with its field texts open to the test (written without the partner following).
struct Import3DTexts : CImport3DDlg {
    using CEditScopeDlg::SetText;
    using CImport3DDlg::CImport3DDlg;
};

// Enters a text as a user does, the change first and then leaving the field. The result of
// OnLeaveField() is dropped, so a test that expects a refusal has to look at the boxes or the
// focus.
void Type(CEditScopeDlg& d, int32_t nId, const std::string& s)
{
    d.OnTextChanged(nId, s);
    d.OnLeaveField(nId);
}

// The four counts in the order of the 3-D import constructor's last four arguments, as texts, so
// that a shown "0" and an empty field stay different.
std::vector<std::string> Counts(const CEditScopeDlg& d)
{
    return {d.GetText(IDC_NEWTAB_PRIVARS), d.GetText(IDC_NEWTAB_SECVARS), d.GetText(IDC_NEWTAB_PRISAMS),
            d.GetText(IDC_NEWTAB_SECSAMS)};
}

// Empty when no box was shown, which lets a case with an accepted OK expect "" as its message.
std::string LastBox(const test::ScriptedHooks& h)
{
    return h.boxes.empty() ? std::string() : h.boxes.back().text;
}

// Goes through the formats twice: first what a click on a format changes in labels and enabled
// fields, then what OK accepts and returns. The product limit is 999999, so 1000 * 1000 = 1000000
// is refused and 999 * 1001 = 999999 just passes.
TEST(NewDataTableDlg, TheFormatSetsLabelsAndFieldsAndOkChecksTheProducts)
{
    test::ScriptedHooks hooks;
    CNewDataTableDlg d(true);
    ASSERT_TRUE(d.OnInitDialog());
    EXPECT_EQ(d.GetCaption(), "New Data Table");
    EXPECT_EQ(Counts(d), (std::vector<std::string>{"25", "1", "25", "1"}));
    struct Case {
        int32_t nRadio;
        const char *sVars, *sSams;
        bool bSecVars, bSecSams;
    } cases[] = {
        {IDC_NEWTAB_OV2, "Primary &variables:", "&Samples:", true, false},
        {IDC_NEWTAB_O2V, "&Variables:", "Primary &samples:", false, true},
        {IDC_NEWTAB_PLAIN, "&Variables:", "&Samples:", false, false},
    };
    // All clicks go to one dialog, so O2V also has to switch off the secondary variables that OV2
    // enabled, and the plain format the secondary samples.
    for (const Case& c : cases) {
        d.OnClicked(c.nRadio);
        EXPECT_EQ(d.GetText(IDC_NEWTAB_PRIVARS_LABEL), c.sVars) << c.nRadio;
        EXPECT_EQ(d.GetText(IDC_NEWTAB_PRISAMS_LABEL), c.sSams) << c.nRadio;
        EXPECT_EQ(d.IsEnabled(IDC_NEWTAB_SECVARS), c.bSecVars) << c.nRadio;
        EXPECT_EQ(d.IsEnabled(IDC_NEWTAB_SECVARS_SPIN), c.bSecVars) << c.nRadio;
        EXPECT_EQ(d.IsEnabled(IDC_NEWTAB_SECSAMS), c.bSecSams) << c.nRadio;
    }

    // OK by format and counts: the message, and after a refusal the field with its text selected.
    struct Ok {
        int32_t nRadio;
        const char *sPriVars, *sSecVars, *sPriSams, *sSecSams;
        bool bOk;
        const char* sMessage;
        int32_t nFocus;
        std::vector<int32_t> want; ///< the four counts after OK
    } oks[] = {
        {IDC_NEWTAB_OV2,
         "1000",
         "1000",
         "5",
         "1",
         false,
         "The number of primary variables times the number of secondary variables must not exceed 999999",
         IDC_NEWTAB_PRIVARS,
         {}},
        {IDC_NEWTAB_OV2, "999", "1001", "5", "1", true, "", 0, {999, 1001, 5, 0}},
        {IDC_NEWTAB_O2V,
         "3",
         "1",
         "1000",
         "1000",
         false,
         "The number of primary samples times the number of secondary samples must not exceed 999999",
         IDC_NEWTAB_PRISAMS,
         {}},
        {IDC_NEWTAB_O2V, "3", "1", "7", "2", true, "", 0, {3, 0, 7, 2}},
        {IDC_NEWTAB_PLAIN, "4", "1", "6", "1", true, "", 0, {4, 0, 6, 0}},
        {IDC_NEWTAB_PLAIN,
         "0",
         "1",
         "6",
         "1",
         false,
         "Please enter an integer between 1 and 999999.",
         IDC_NEWTAB_PRIVARS,
         {}},
        {IDC_NEWTAB_OV2, "2", "", "6", "1", false, "Please enter an integer.", IDC_NEWTAB_SECVARS, {}},
    };
    // A new dialog for each case, so that no text or focus request carries over from the last one.
    for (const Ok& c : oks) {
        CNewDataTableDlg o(true);
        ASSERT_TRUE(o.OnInitDialog());
        // The format is clicked before the texts are entered, because a change of format can
        // rewrite a secondary field, as the plain format does further down.
        o.OnClicked(c.nRadio);
        o.OnTextChanged(IDC_NEWTAB_PRIVARS, c.sPriVars);
        o.OnTextChanged(IDC_NEWTAB_PRISAMS, c.sPriSams);
        o.OnTextChanged(IDC_NEWTAB_SECVARS, c.sSecVars);
        o.OnTextChanged(IDC_NEWTAB_SECSAMS, c.sSecSams);
        // Cleared after the entries, so the box compared below comes from OK.
        hooks.boxes.clear();
        EXPECT_EQ(o.OnOK(true), c.bOk) << c.sPriVars << " " << c.sSecVars;
        EXPECT_EQ(LastBox(hooks), c.sMessage);
        EXPECT_EQ(o.GetFocusRequest(), c.nFocus);
        if (c.bOk) {
            // A secondary direction the format does not have is returned as 0, although its field
            // was filled with 1: the plain format gives 4, 0, 6, 0.
            EXPECT_EQ(
                (std::vector<int32_t>{o.m_nNumPriVars, o.m_nNumSecVars, o.m_nNumPriSams, o.m_nNumSecSams}),
                c.want);
        } else if (c.nFocus) {
            // From 0 to -1 is the Windows edit control's way to select the whole text.
            EXPECT_EQ(o.GetFocusSelFrom(), 0);
            EXPECT_EQ(o.GetFocusSelTo(), -1);
        }
    }
    // The plain format ignores what a secondary field showed; a focus held by a field stops OK.
    CNewDataTableDlg p(true);
    ASSERT_TRUE(p.OnInitDialog());
    p.OnClicked(IDC_NEWTAB_OV2);
    p.OnTextChanged(IDC_NEWTAB_SECVARS, "7");
    p.OnClicked(IDC_NEWTAB_PLAIN);
    // Leaving OV2 resets the 7 to 1 at once, so the field does not show a count that no longer
    // applies.
    EXPECT_EQ(p.GetText(IDC_NEWTAB_SECVARS), "1");
    EXPECT_FALSE(p.OnOK(false));
    ASSERT_TRUE(p.OnOK(true));
    EXPECT_EQ(p.m_nNumSecVars, 0);
    EXPECT_EQ(p.m_nNumSecSams, 0);
    // Without three-way tables only the plain format is offered.
    CNewDataTableDlg two(false);
    ASSERT_TRUE(two.OnInitDialog());
    EXPECT_FALSE(two.IsEnabled(IDC_NEWTAB_OV2));
    EXPECT_FALSE(two.IsEnabled(IDC_NEWTAB_O2V));
    EXPECT_TRUE(two.IsChecked(IDC_NEWTAB_PLAIN));
}

// A source that is three-way itself (a MAT array of planes) is not called two-way.
TEST(Import3DDlg, AThreeWaySourceIsCalledWhatItIs)
{
    test::ScriptedHooks hooks;
    // The arguments are columns, rows, then primary and secondary variables and primary and
    // secondary samples: 2 * 3 covers the 6 columns and 4 the rows.
    CImport3DDlg d(6, 4, 2, 3, 4, 1);
    d.m_bThreeWaySource = true;
    ASSERT_TRUE(d.OnInitDialog());
    EXPECT_EQ(d.GetText(IDC_IMP3D_TEXT),
              "You have just selected a 3-D import data source, read as 4 rows and 6 columns. "
              "Now select how to map these data into a 3-D data table.");
    // The secondary samples were passed as 1 but show 0, as this layout splits the variables
    // alone.
    EXPECT_EQ(Counts(d), (std::vector<std::string>{"2", "3", "4", "0"}));
}

// Covers both layouts of the split. The source's size is a lower bound: the partner field takes
// the quotient rounded up, so that each column or row finds a place, and some places may be left
// over.
TEST(Import3DDlg, TheSplitFollowsTheSourceAndOkChecksInOrder)
{
    test::ScriptedHooks hooks;
    // A source of 7 rows and 10 columns, the importer's defaults.
    CImport3DDlg d(10, 7, 10, 1, 7, 1);
    ASSERT_TRUE(d.OnInitDialog());
    EXPECT_EQ(d.GetText(IDC_IMP3D_TEXT),
              "You have just selected a 2-D import data source with 7 rows and 10 columns. "
              "Now select how to map these data into a 3-D data table.");
    EXPECT_EQ(Counts(d), (std::vector<std::string>{"10", "1", "7", "0"}));
    EXPECT_FALSE(d.IsEnabled(IDC_NEWTAB_SECSAMS));
    // 10 columns over 4 primaries need 10 / 4 rounded up = 3 secondaries; 4 * 3 = 12 covers them,
    // 4 * 2 = 8 would not.
    Type(d, IDC_NEWTAB_PRIVARS, "4");
    EXPECT_EQ(d.GetText(IDC_NEWTAB_SECVARS), "3");
    // The split also works backwards: 5 secondaries leave 10 / 5 = 2 primaries, so the field typed
    // last sets the other.
    Type(d, IDC_NEWTAB_SECVARS, "5");
    EXPECT_EQ(d.GetText(IDC_NEWTAB_PRIVARS), "2");
    // There is no quotient by 0, so the partner keeps its 5 until a usable number is typed.
    Type(d, IDC_NEWTAB_PRIVARS, "0");
    EXPECT_EQ(d.GetText(IDC_NEWTAB_SECVARS), "5") << "0 changes nothing";
    Type(d, IDC_NEWTAB_PRIVARS, "4");
    hooks.boxes.clear();
    ASSERT_TRUE(d.OnOK(true));
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_EQ(d.m_nNumPriVars, 4);
    EXPECT_EQ(d.m_nNumSecVars, 3);
    EXPECT_EQ(d.m_nNumPriSams, 7);
    EXPECT_EQ(d.m_nNumSecSams, 0);

    // O²V: the samples split; an emptied samples field says so and computes nothing.
    CImport3DDlg o(10, 7, 10, 1, 7, 1);
    ASSERT_TRUE(o.OnInitDialog());
    o.OnClicked(IDC_NEWTAB_O2V);
    // The change of layout moves the unused 0 from the secondary samples to the secondary
    // variables.
    EXPECT_EQ(Counts(o), (std::vector<std::string>{"10", "0", "7", "1"}));
    EXPECT_EQ(o.GetText(IDC_NEWTAB_PRIVARS_LABEL), "&Variables:");
    EXPECT_EQ(o.GetText(IDC_NEWTAB_PRISAMS_LABEL), "Primary &samples:");
    // 7 rows over 3 primaries need 3 secondaries, 9 places in all. The partner follows the typing
    // itself, before the field is left.
    o.OnTextChanged(IDC_NEWTAB_PRISAMS, "3");
    EXPECT_EQ(o.GetText(IDC_NEWTAB_SECSAMS), "3");
    hooks.boxes.clear();
    o.OnTextChanged(IDC_NEWTAB_PRISAMS, "");
    EXPECT_EQ(LastBox(hooks), "Please enter an integer.");
    EXPECT_EQ(o.GetText(IDC_NEWTAB_SECSAMS), "3");
    o.OnTextChanged(IDC_NEWTAB_PRISAMS, "3");

    // OK's refusals: one message each, the field that gets the focus.
    struct Ok {
        // 0 splits the variables, 1 the samples; the unused secondary field holds 0 in each case
        // and must not draw a message of its own.
        int32_t nLayout;
        const char *sPriVars, *sSecVars, *sPriSams, *sSecSams;
        const char* sMessage;
        int32_t nFocus;
    } oks[] = {
        {0, "4", "3", "6", "0", "The number of samples must be equal to or larger than 7",
         IDC_NEWTAB_PRISAMS},
        {0, "3", "3", "7", "0",
         "The number of primary variables times the number of secondary variables must be equal to or larger "
         "than 10",
         IDC_NEWTAB_PRIVARS},
        {0, "1000", "1000", "7", "0",
         "The number of primary variables times the number of secondary variables must not exceed 999999",
         IDC_NEWTAB_PRIVARS},
        {1, "10", "0", "2", "3",
         "The number of primary samples times the number of secondary samples must be equal to or larger "
         "than 7",
         IDC_NEWTAB_PRISAMS},
        {1, "9", "0", "7", "1", "The number of variables must be equal to or larger than 10",
         IDC_NEWTAB_PRIVARS},
    };
    for (const Ok& c : oks) {
        // SetText() is called here without OnTextChanged(), so the partner is not recomputed and
        // products such as 3 * 3 = 9 for 10 columns can reach OK at all.
        Import3DTexts k(10, 7, 10, 1, 7, 1);
        ASSERT_TRUE(k.OnInitDialog());
        if (c.nLayout == 1)
            k.OnClicked(IDC_NEWTAB_O2V);
        k.SetText(IDC_NEWTAB_PRIVARS, c.sPriVars);
        k.SetText(IDC_NEWTAB_SECVARS, c.sSecVars);
        k.SetText(IDC_NEWTAB_PRISAMS, c.sPriSams);
        k.SetText(IDC_NEWTAB_SECSAMS, c.sSecSams);
        hooks.boxes.clear();
        EXPECT_FALSE(k.OnOK(true)) << c.sMessage;
        ASSERT_EQ(hooks.boxes.size(), 1u) << c.sMessage;
        EXPECT_EQ(hooks.boxes[0].text, c.sMessage);
        EXPECT_EQ(k.GetFocusRequest(), c.nFocus) << c.sMessage;
    }
    // A remembered three-way split presets its layout and counts; one row and one column in the text.
    CImport3DDlg r(1, 1, 1, 1, 1, 1);
    // Has to be set before OnInitDialog(), which checks the format by it; a source of 1 by 1 also
    // needs the singular words.
    r.m_nLayout = 1;
    ASSERT_TRUE(r.OnInitDialog());
    EXPECT_TRUE(r.IsChecked(IDC_NEWTAB_O2V));
    EXPECT_EQ(r.GetText(IDC_IMP3D_TEXT),
              "You have just selected a 2-D import data source with 1 row and 1 column. Now "
              "select how to map these data into a 3-D data table.");
}

// Each place has its own conditions: a new table needs the first flag, the cursor and the origin
// each need their own flag and a table that is not locked. A preset that is not offered moves to
// another choice: 0 in a borrowed table becomes 1, and 1 with a locked cursor cell becomes 2.
TEST(ImportTargetDlg, PresetsMoveOffTheChoicesTheDocumentRefuses)
{
    struct Case {
        const char* what;
        bool bOwns, bCursor, bOrigin, bLocked;
        int32_t nPreset;
        int32_t nShown;
        bool bNew, bAtCursor, bAtOrigin;
    } cases[] = {
        {"own table, both", true, true, true, false, 0, 0, true, true, true},
        {"locked own table", true, true, true, true, 0, 0, true, false, false},
        {"borrowed table", false, true, true, false, 1, 1, false, true, true},
        {"borrowed, preset 0", false, true, true, false, 0, 1, false, true, true},
        {"cursor cell locked", true, false, true, false, 1, 2, true, false, true},
        {"origin locked", true, true, false, false, 2, 1, true, true, false},
    };
    for (const Case& c : cases) {
        CImportTargetDlg d(c.bOwns, c.bCursor, c.bOrigin, c.bLocked);
        d.m_nTarget = c.nPreset;
        ASSERT_TRUE(d.OnInitDialog());
        EXPECT_EQ(d.GetCaption(), "Import Target");
        // Indexed by the target number: 0 new table, 1 cursor, 2 origin.
        const int32_t ids[] = {IDC_IMPTGT_NEW, IDC_IMPTGT_CURSOR, IDC_IMPTGT_ORIGIN};
        // With the origin locked, preset 2 goes to the cursor and not to the new table, although
        // that is enabled as well.
        EXPECT_TRUE(d.IsChecked(ids[c.nShown])) << c.what;
        EXPECT_EQ(d.IsEnabled(IDC_IMPTGT_NEW), c.bNew) << c.what;
        EXPECT_EQ(d.IsEnabled(IDC_IMPTGT_CURSOR), c.bAtCursor) << c.what;
        EXPECT_EQ(d.IsEnabled(IDC_IMPTGT_ORIGIN), c.bAtOrigin) << c.what;
        ASSERT_TRUE(d.OnOK(true)) << c.what;
        EXPECT_EQ(d.m_nTarget, c.nShown) << c.what;
    }
}

// The proposal takes the direction with fewer insertions: 1 column by 3 rows gives method 0
// (columns), 5 columns by 1 row gives method 1 (rows). A fixed orientation overrides this:
// orientation 1 proposes columns for 5 by 1 and disables the rows. Where the table takes no
// columns, 1 by 3 falls to rows, and where it takes neither, the proposal is overwriting, method
// 2.
TEST(ImportMethodDlg, TextsAndTheProposalFollowTheBlockAndTheTable)
{
    struct Case {
        int32_t nOrientation, nMode, nCols, nRows;
        bool bNoCols, bNoRows;
        const char *sCaption, *sCols, *sRows;
        int32_t nMethod;
        bool bColsOn, bRowsOn;
    } cases[] = {
        {0, 1, 1, 3, false, false, "Select Paste Method", "Insert as 1 new &column", "Insert as 3 new &rows",
         0, true, true},
        {0, 2, 5, 1, false, false, "Select Drop Method", "Insert as 5 new &columns", "Insert as 1 new &row",
         1, true, true},
        {0, 1, 2, 2, true, true, "Select Paste Method", "Insert as 2 new &columns", "Insert as 2 new &rows",
         2, false, false},
        {1, 1, 5, 1, false, false, "Select Paste Method", "Insert as 5 new &columns", "Insert as 1 new &row",
         0, true, false},
        {2, 1, 1, 3, false, false, "Select Paste Method", "Insert as 1 new &column", "Insert as 3 new &rows",
         1, false, true},
        {0, 1, 1, 3, true, false, "Select Paste Method", "Insert as 1 new &column", "Insert as 3 new &rows",
         1, false, true},
    };
    for (const Case& c : cases) {
        CImportMethodDlg d(c.nOrientation, c.nMode, c.nCols, c.nRows, c.bNoCols, c.bNoRows);
        ASSERT_TRUE(d.OnInitDialog());
        // The caption follows the mode, 1 for pasting and 2 for dropping.
        EXPECT_EQ(d.GetCaption(), c.sCaption);
        EXPECT_EQ(d.GetText(IDC_IMPMETH_COLS), c.sCols);
        EXPECT_EQ(d.GetText(IDC_IMPMETH_ROWS), c.sRows);
        EXPECT_EQ(d.GetText(IDC_IMPMETH_OVERWRITE), "&Overwrite existing data");
        EXPECT_EQ(d.IsEnabled(IDC_IMPMETH_COLS), c.bColsOn) << c.sCols;
        EXPECT_EQ(d.IsEnabled(IDC_IMPMETH_ROWS), c.bRowsOn) << c.sRows;
        ASSERT_TRUE(d.OnOK(true));
        EXPECT_EQ(d.m_nMethod, c.nMethod) << c.sCols << " " << c.sRows;
    }
    // The user's choice is what OK returns.
    CImportMethodDlg d(0, 1, 1, 3, false, false);
    ASSERT_TRUE(d.OnInitDialog());
    d.OnClicked(IDC_IMPMETH_OVERWRITE);
    ASSERT_TRUE(d.OnOK(true));
    EXPECT_EQ(d.m_nMethod, 2);
}

// The constructor's first argument selects the wording, category or continuous, and the second is
// the variable number shown in the text.
TEST(NonNumericImportDlg, TextsFollowTheKindAndTheStartValuesAreLevelsNotForAll)
{
    CNonNumericImportDlg cat(true, 4);
    ASSERT_TRUE(cat.OnInitDialog());
    EXPECT_EQ(cat.GetText(IDC_NONNUM_TEXT),
              "Non-numeric data is being imported into variable no. 4. This is a "
              "category variable, capable of holding non-numeric data as levels.");
    EXPECT_EQ(cat.GetText(IDC_NONNUM_LEVELS),
              "&Interpret non-numeric data as new levels for this category variable");
    EXPECT_EQ(cat.GetText(IDC_NONNUM_ALL),
              "&Handle all category variables receiving non-numeric data this way");
    EXPECT_EQ(cat.GetText(IDC_NONNUM_MISSING),
              "&Replace all new non-numeric data in this variable with 'missing'");
    EXPECT_TRUE(cat.IsChecked(IDC_NONNUM_LEVELS));
    EXPECT_FALSE(cat.IsChecked(IDC_NONNUM_ALL));

    CNonNumericImportDlg cont(false, 2);
    ASSERT_TRUE(cont.OnInitDialog());
    EXPECT_EQ(cont.GetText(IDC_NONNUM_TEXT),
              "Non-numeric data is being imported into variable no. 2. This is "
              "currently a continuous variable, capable of holding numeric data only.");
    EXPECT_EQ(cont.GetText(IDC_NONNUM_LEVELS),
              "&Make this a category variable and interpret all current numeric "
              "and new non-numeric data as levels");
    EXPECT_EQ(cont.GetText(IDC_NONNUM_ALL),
              "&Handle all continuous variables receiving non-numeric data this way");
    // Replacing by missing takes over from the levels and is returned as action 0; the check for
    // all variables is a separate choice that goes out beside it.
    cont.OnClicked(IDC_NONNUM_MISSING);
    cont.OnClicked(IDC_NONNUM_ALL);
    ASSERT_TRUE(cont.OnOK(true));
    EXPECT_EQ(cont.m_nAction, 0);
    EXPECT_TRUE(cont.m_bHandleAll);
}

} // namespace
