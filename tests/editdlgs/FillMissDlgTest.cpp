// Fill Missing without a window: the stored method and scaling, the refusals of scopes that cannot
// or need not be filled, and the questions about rows that are wholly or mostly missing.

#include "editdlgs/FillMissDlg.h"

#include "EditDlgsFixture.h"
#include "store/UserDefs.h"

using namespace editdlgs_test;

namespace {

// Drives the Fill Missing dialog on a table of 6 samples and 4 variables and checks what OK
// returns, stores and asks. Open() ties the fixture's defs to the dialog, so a test sets the
// stored defaults first, opens, acts on the controls and then compares the dialog's fields and
// defs. Refusals and questions are read from the scripted boxes.
class FillMissDlgs : public EditDlgs {
protected:
    FillMissDlgs() : EditDlgs(6, 4) { defs.Initialize(); }
    // The defaults are attached before the base Open(), since the controls already show the stored
    // method and scaling when it returns.
    void Open(CFillMissDlg& d) { d.pUserDefs = &defs, EditDlgs::Open(d); }
    CUserDefs defs;
};

} // namespace

TEST_F(FillMissDlgs, AStoredMethodOutsideTheListOpensUnselectedAndStoresNothing)
{
    SetMissing(1, 1);
    defs.SetFillMissMethod(2);
    defs.SetScaleData(false);
    CFillMissDlg d(table.get());
    Open(d);
    EXPECT_EQ(d.GetCurSel(IDC_FILL_METHOD), -1);
    EXPECT_FALSE(d.IsChecked(IDC_FILL_SCALE));
    ASSERT_TRUE(d.OnOK(true));
    EXPECT_EQ(d.nMethod, 1);
    EXPECT_EQ(defs.GetFillMissMethod(), 2);

    // The list runs against the stored numbers: stored 0 shows as index 1, and picking index 0
    // gives method 1.
    defs.SetFillMissMethod(0);
    CFillMissDlg rows(table.get());
    Open(rows);
    EXPECT_EQ(rows.GetCurSel(IDC_FILL_METHOD), 1);
    rows.OnComboSelect(IDC_FILL_METHOD, 0);
    rows.OnClicked(IDC_FILL_SCALE);
    ASSERT_TRUE(rows.OnOK(true));
    EXPECT_EQ(rows.nMethod, 1);
    EXPECT_TRUE(rows.bScaleData);
    EXPECT_EQ(defs.GetFillMissMethod(), 1);
    EXPECT_TRUE(defs.GetScaleData());
}

TEST_F(FillMissDlgs, RowsMostlyMissingAskAndNoAnswerStays)
{
    // Of four cells, 2 missing against 2 present is a tie and asks nothing; 3 against 1 asks.
    const struct {
        int nMissing; // cells of row 2 missing, of four variables
        size_t nQuestions;
        const char* question;
    } cases[] = {
        {1, 0, ""},
        {2, 0, ""},
        {3, 1, "One or more rows has more missing data than non-missing data. \n Do you want to continue?"},
        {4, 1,
         "One or more rows has complete missing data. \nThese rows cannot be filled, Do you want to "
         "continue?"},
    };
    for (const auto& c : cases) {
        // A new table for each count, or the missing cells of the last case would stay.
        MakeTable(6, 4);
        for (int v = 1; v <= c.nMissing; ++v)
            SetMissing(v, 2);
        CFillMissDlg d(table.get());
        Open(d);
        const size_t n = Boxes();
        hooks.AnswerNextBox(plat::IDNO);
        const bool bOk = d.OnOK(true);
        EXPECT_EQ(Boxes() - n, c.nQuestions) << c.nMissing;
        EXPECT_EQ(bOk, c.nQuestions == 0) << c.nMissing;
        if (c.nQuestions) {
            EXPECT_EQ(LastBox(), c.question);
        }
    }
}

TEST_F(FillMissDlgs, ScopesWithoutMissingOrWithLockedCellsAreRefused)
{
    CFillMissDlg none(table.get());
    Open(none);
    EXPECT_FALSE(none.OnOK(true));
    EXPECT_EQ(LastBox(), "The selected vector(s) doesn't contain any missing data");
    SetMissing(2, 2);
    // The lock on variable 3 refuses the dialog although the missing cell is in variable 2.
    scope->lockedVars = CSet("3");
    CFillMissDlg locked(table.get());
    Open(locked);
    EXPECT_FALSE(locked.OnOK(true));
    EXPECT_EQ(LastBox(),
              "The selected vector(s) contain locked cells or levelled/mixture variables.\nFill missing "
              "cannot be performed on such vectors");
}
