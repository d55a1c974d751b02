// "Duplicate As 3D Table": the sizes follow the layout and the chosen sets, the partner count
// follows a typed one, and OK's checks in their order with the field that gets the focus.

#include "EditDlgsFixture.h"

#include "editdlgs/Dup3DDlg.h"

namespace editdlgs_test {
namespace {

/// The dialog with its control texts open to the test.
struct Texts : CDup3DDlg {
    using CEditScopeDlg::SetText;
};

// Seven samples and ten variables: the counts differ, so a mix-up of the two kinds shows in the
// expected sizes.
class Dup3D : public EditDlgs {
protected:
    Dup3D() : EditDlgs(7, 10) {}
    // Runs both handlers of an edit, the change and the leaving of the field, so the partner count
    // follows and a zero is corrected. Tests that need the raw texts use SetText instead.
    static void Type(CEditScopeDlg& d, int32_t nId, const std::string& s)
    {
        d.OnTextChanged(nId, s);
        d.OnLeaveField(nId);
    }
    // The order is primary and secondary variables, then primary and secondary samples. The
    // secondary count of the kind that the layout does not split reads "0".
    static std::vector<std::string> Sizes(const CEditScopeDlg& d)
    {
        return {d.GetText(IDC_DUP_PRIVARS), d.GetText(IDC_DUP_SECVARS), d.GetText(IDC_DUP_PRISAMS),
                d.GetText(IDC_DUP_SECSAMS)};
    }
};

TEST_F(Dup3D, TheLayoutSetsTheLabelsTheEnabledFieldsAndTheSizes)
{
    CDup3DDlg d;
    Open(d);
    EXPECT_EQ(d.m_nSetVars, 10);
    EXPECT_EQ(d.m_nSetSams, 7);
    // The dialog opens with the variables split: 10 times 1 variables, and the 7 samples whole.
    EXPECT_EQ(Sizes(d), (std::vector<std::string>{"10", "1", "7", "0"}));
    EXPECT_EQ(d.GetText(IDC_DUP_PRIVARS_LABEL), "Primary &variables:");
    EXPECT_EQ(d.GetText(IDC_DUP_PRISAMS_LABEL), "&Samples:");
    EXPECT_TRUE(d.IsEnabled(IDC_DUP_SECVARS));
    EXPECT_FALSE(d.IsEnabled(IDC_DUP_SECSAMS));
    EXPECT_FALSE(d.IsEnabled(IDC_DUP_SECSAMS_SPIN));
    Type(d, IDC_DUP_PRIVARS, "3");
    d.OnClicked(IDC_DUP_O2V);
    // The typed 3 is gone: a change of layout starts again from the counts of the chosen sets.
    EXPECT_EQ(Sizes(d), (std::vector<std::string>{"10", "0", "7", "1"}));
    EXPECT_EQ(d.GetText(IDC_DUP_PRIVARS_LABEL), "&Variables:");
    EXPECT_EQ(d.GetText(IDC_DUP_PRISAMS_LABEL), "Primary &samples:");
    EXPECT_FALSE(d.IsEnabled(IDC_DUP_SECVARS));
    EXPECT_TRUE(d.IsEnabled(IDC_DUP_SECSAMS));
    // Another set applies the layout again with its count.
    AddSamSet("Four", "1-4");
    d.SamCombo().ResetContent();
    // The combo was filled when the dialog opened, so it must be filled again before the new set
    // can be selected.
    scope->FillSamSetCombo(&d.SamCombo());
    d.OnSetComboChange(IDC_EDLG_SAMSET_COMBO, d.SamCombo().SelectString(-1, "Four|"));
    EXPECT_EQ(d.m_nSetSams, 4);
    EXPECT_EQ(d.GetText(IDC_DUP_PRISAMS), "4");
}

// The partner is the size of the set divided by the typed count, rounded up so that the product
// covers the set. With 10 variables, 3 gives 4 (12 places) and 4 gives 3; with 7 samples, 2 gives
// 4. A typed 0 becomes 1, and the partner takes the full count. A count of the unsplit kind, such
// as 9 samples in layout 0, changes nothing else.
TEST_F(Dup3D, ATypedCountGivesItsPartnerAndZeroBecomesOne)
{
    struct SCase {
        int32_t nLayout;
        int32_t nId;
        const char* sTyped;
        std::vector<std::string> sizes;
    };
    const SCase cases[] = {
        {0, IDC_DUP_PRIVARS, "3", {"3", "4", "7", "0"}},  {0, IDC_DUP_PRIVARS, "4", {"4", "3", "7", "0"}},
        {0, IDC_DUP_SECVARS, "3", {"4", "3", "7", "0"}},  {0, IDC_DUP_PRIVARS, "0", {"1", "10", "7", "0"}},
        {0, IDC_DUP_PRISAMS, "9", {"10", "1", "9", "0"}}, {1, IDC_DUP_PRISAMS, "2", {"10", "0", "2", "4"}},
        {1, IDC_DUP_SECSAMS, "2", {"10", "0", "4", "2"}}, {1, IDC_DUP_SECSAMS, "0", {"10", "0", "7", "1"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.nId) + ": " + c.sTyped);
        CDup3DDlg d;
        Open(d);
        d.OnClicked(c.nLayout ? IDC_DUP_O2V : IDC_DUP_OV2);
        Type(d, c.nId, c.sTyped);
        EXPECT_EQ(Sizes(d), c.sizes);
    }
}

// Each refused row breaks one rule only. 1000 times 1000 is one over the limit, while 999 times
// 1001 is exactly 999999 and passes. 3 times 3 is 9 and cannot hold 10 variables; 2 times 3 is 6
// and cannot hold 7 samples. A product larger than the set is fine: 2 times 4 for 7 samples is
// accepted.
TEST_F(Dup3D, OkChecksTheProductsAndCountsInOrderAndStoresZeroForTheOtherKind)
{
    struct SCase {
        int32_t nLayout;
        const char *sPriVars, *sSecVars, *sPriSams, *sSecSams;
        const char* sMessage; // null: accepted
        int32_t nFocus;
    };
    const SCase cases[] = {
        {0, "1000", "1000", "7", "",
         "The number of primary variables times the number of secondary variables must not exceed 999999",
         IDC_DUP_PRIVARS},
        {0, "999", "1001", "7", "", nullptr, 0},
        {0, "3", "3", "7", "",
         "The number of primary variables times the number of secondary variables must be equal to or larger "
         "than 10",
         IDC_DUP_PRIVARS},
        {0, "4", "3", "6", "", "The number of samples must be equal to or larger than 7", IDC_DUP_PRISAMS},
        {1, "10", "", "1000", "1000",
         "The number of primary samples times the number of secondary samples must not exceed 999999",
         IDC_DUP_PRISAMS},
        {1, "10", "", "2", "3",
         "The number of primary samples times the number of secondary samples must be equal to or larger "
         "than 7",
         IDC_DUP_PRISAMS},
        {1, "9", "", "2", "4", "The number of variables must be equal to or larger than 10", IDC_DUP_PRIVARS},
        {1, "10", "", "2", "4", nullptr, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.sMessage ? c.sMessage : "accepted");
        // The hooks outlive the rows. Without this, an accepted row would still see the message of
        // the row before.
        hooks.boxes.clear();
        Texts d;
        Open(d);
        d.OnClicked(c.nLayout ? IDC_DUP_O2V : IDC_DUP_OV2);
        // The texts are put in place, so that no partner follows.
        d.SetText(IDC_DUP_PRIVARS, c.sPriVars);
        d.SetText(IDC_DUP_PRISAMS, c.sPriSams);
        // Only the secondary field of the split kind is filled; the other keeps what the layout
        // put there.
        if (c.nLayout == 0)
            d.SetText(IDC_DUP_SECVARS, c.sSecVars);
        else
            d.SetText(IDC_DUP_SECSAMS, c.sSecSams);
        const bool bOk = d.OnOK(true);
        EXPECT_EQ(bOk, c.sMessage == nullptr);
        EXPECT_EQ(LastBox(), c.sMessage ? c.sMessage : "");
        EXPECT_EQ(d.GetFocusRequest(), c.nFocus);
        if (bOk) {
            // The zero tells the two layouts apart after OK: no secondary samples when the
            // variables are split, no secondary variables when the samples are.
            EXPECT_EQ(c.nLayout == 0 ? d.m_nSecSams : d.m_nSecVars, 0);
            EXPECT_EQ(d.sSamSetName, "All Samples");
            EXPECT_EQ(d.sVarSetName, "All Variables");
        }
    }
}

} // namespace
} // namespace editdlgs_test
