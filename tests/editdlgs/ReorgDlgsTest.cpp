// Reduce, Sort Samples and Shift Variables: what each shows at opening and after the user's
// actions, the bounds of their numbers, and the refusals of OK in their order.

#include "EditDlgsFixture.h"

#include "editdlgs/ReorgDlgs.h"
#include "platform/UserHooks.h"
#include "sets/InteractionTermSet.h"

#include <functional>

namespace editdlgs_test {
namespace {

class ReorgDlgs : public EditDlgs {
protected:
    ReorgDlgs() : EditDlgs(6, 10) {}
    ~ReorgDlgs() override { ClearEditDlgRunners(); }
    /// Chooses a sample set by name (-1 when it is not offered).
    static void ChooseSams(CEditScopeDlg& d, const std::string& sName)
    {
        d.OnSetComboChange(IDC_EDLG_SAMSET_COMBO, d.SamCombo().SelectString(-1, sName + "|"));
    }
    /// Types a field and leaves it.
    static void Type(CEditScopeDlg& d, int32_t nId, const std::string& s)
    {
        d.OnTextChanged(nId, s);
        d.OnLeaveField(nId);
    }
    const CSet* VarSet(const std::string& sName) const { return scope->GetVarSet(sName); }
};

// ---- reduce --------------------------------------------------------------------------------------

TEST_F(ReorgDlgs, ReduceOpensAlongVariablesAndSamplesSwapWhichComboIsFixed)
{
    CReduceDlg d;
    Open(d);
    EXPECT_TRUE(d.IsChecked(IDC_RED_ALONG_VARS));
    EXPECT_EQ(d.GetText(IDC_RED_FACTOR), "2");
    EXPECT_EQ(d.Control(IDC_RED_FACTOR_SPIN)->nMax, 10);
    EXPECT_EQ(d.SamCombo().GetSelectedSetName(), "All Samples");
    EXPECT_FALSE(d.IsEnabled(IDC_EDLG_SAMSET_COMBO));
    EXPECT_FALSE(d.IsEnabled(IDC_EDLG_DEFINE_SAMSET));
    EXPECT_TRUE(d.IsEnabled(IDC_EDLG_VARSET_COMBO));
    EXPECT_TRUE(d.IsEnabled(IDC_EDLG_DEFINE_VARSET));

    Type(d, IDC_RED_FACTOR, "9");
    d.OnClicked(IDC_RED_ALONG_SAMS);
    // Six samples: the factor follows the new bound.
    EXPECT_EQ(d.GetText(IDC_RED_FACTOR), "6");
    EXPECT_EQ(d.Control(IDC_RED_FACTOR_SPIN)->nMax, 6);
    EXPECT_EQ(d.VarCombo().GetSelectedSetName(), "All Variables");
    EXPECT_FALSE(d.IsEnabled(IDC_EDLG_VARSET_COMBO));
    EXPECT_FALSE(d.IsEnabled(IDC_EDLG_DEFINE_VARSET));
    EXPECT_TRUE(d.IsEnabled(IDC_EDLG_SAMSET_COMBO));
    EXPECT_TRUE(d.IsEnabled(IDC_EDLG_DEFINE_SAMSET));
    d.OnSpin(IDC_RED_FACTOR_SPIN, +1);
    EXPECT_EQ(d.GetText(IDC_RED_FACTOR), "6");
}

TEST_F(ReorgDlgs, ReduceFactorIsHeldToTheTablesBoundsOnLeavingTheField)
{
    struct SCase {
        int32_t nAlong;
        const char* sTyped;
        const char* sShown;
    };
    const SCase cases[] = {
        {0, "1", "2"}, {0, "0", "2"}, {0, "11", "10"}, {0, "7", "7"}, {1, "9", "6"}, {1, "3", "3"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.sTyped) + (c.nAlong ? " along samples" : " along variables"));
        CReduceDlg d;
        Open(d);
        d.OnClicked(c.nAlong ? IDC_RED_ALONG_SAMS : IDC_RED_ALONG_VARS);
        Type(d, IDC_RED_FACTOR, c.sTyped);
        EXPECT_EQ(d.GetText(IDC_RED_FACTOR), c.sShown);
    }
}

TEST_F(ReorgDlgs, ReduceOkRefusesInOrderAndKeepsTheDialogOpen)
{
    struct SCase {
        const char* what;
        std::function<void(TestScope&)> arrange;
        int32_t nAlong;
        const char *sVars, *sSams, *sFactor;
        const char* sText; ///< "" passes
    };
    const SCase cases[] = {
        {"exactly as many variables as the factor", {}, 0, "Three", "", "3", ""},
        {"one variable fewer",
         {},
         0,
         "Three",
         "",
         "4",
         "Your variable set is too small. It must contain more variables than the reduction factor"},
        {"too few samples",
         {},
         1,
         "",
         "Few",
         "3",
         "Your sample set is too small. It must contain more samples than the reduction factor"},
        {"no variable set", {}, 0, "-", "", "2", "Please select or define a variable set"},
        {"designed, set from 3 of 3 design variables", [](TestScope& s) { s.nDesignVars = 3; }, 0, "From3",
         "", "2",
         "Your variable set contains design variables. You are only allowed to reduce response variables"},
        {"designed, set from 4", [](TestScope& s) { s.nDesignVars = 3; }, 0, "From4", "", "2", ""},
        {"designed, along samples", [](TestScope& s) { s.nDesignVars = 3; }, 1, "", "All Samples", "2",
         "You are not allowed to reduce samples in a designed data table"},
        {"locked cell", [](TestScope& s) { s.lockedVars = CSet("2"); }, 0, "Three", "", "2",
         "The selected vector(s) contain locked cells and/or levelled/mixture variables.\nReduction can not "
         "be performed on such vectors"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        MakeTable(6, 10);
        AddVarSet("Three", "1-3");
        AddVarSet("From3", "3-6");
        AddVarSet("From4", "4-6");
        AddSamSet("Few", "2,5");
        hooks.boxes.clear();
        if (c.arrange)
            c.arrange(*scope);
        CReduceDlg d;
        Open(d, std::string(c.sVars) == "-" ? "" : c.sVars);
        d.OnClicked(c.nAlong ? IDC_RED_ALONG_SAMS : IDC_RED_ALONG_VARS);
        if (std::string(c.sVars) == "-")
            d.OnSetComboChange(IDC_EDLG_VARSET_COMBO, -1);
        else if (*c.sVars)
            d.OnSetComboChange(IDC_EDLG_VARSET_COMBO,
                               d.VarCombo().SelectString(-1, std::string(c.sVars) + "|"));
        if (*c.sSams)
            ChooseSams(d, c.sSams);
        Type(d, IDC_RED_FACTOR, c.sFactor);
        const bool bOk = d.OnOK(true);
        EXPECT_EQ(bOk, !*c.sText);
        EXPECT_EQ(LastBox(), c.sText);
        if (bOk) {
            EXPECT_EQ(d.m_nReductionFactor, std::stoi(c.sFactor));
            EXPECT_EQ(d.sVarSetName, c.nAlong ? "All Variables" : c.sVars);
        }
    }
}

TEST_F(ReorgDlgs, ReduceAsksBeforeDroppingInteractionTermsAndNoStays)
{
    const int32_t n = AddVarSet("Model", "1-4");
    CInteractionTermSet terms;
    terms.Initialize(CSet(1, 4), 10);
    terms.AddSquareTerm(1);
    table->GetVarSets()[size_t(n - 1)]->SetIntSquTerms(terms);
    AddVarSet("Rest", "7-10");
    struct SCase {
        const char* sVars;
        int nAnswer; ///< 0: no question
        bool bOk;
    };
    for (const SCase& c : {SCase{"All Variables", plat::IDNO, false},
                           SCase{"All Variables", plat::IDYES, true}, SCase{"Rest", 0, true}}) {
        SCOPED_TRACE(std::string(c.sVars) + " " + std::to_string(c.nAnswer));
        hooks.boxes.clear();
        if (c.nAnswer)
            hooks.AnswerNextBox(c.nAnswer);
        CReduceDlg d;
        Open(d, c.sVars);
        EXPECT_EQ(d.OnOK(true), c.bOk);
        if (c.nAnswer) {
            ASSERT_EQ(Boxes(), 1u);
            EXPECT_EQ(LastBox(),
                      "One or more variable sets will have their interaction & square effects\nremoved "
                      "when reducing on the selected variables\n\nDo you still want to reduce the "
                      "variables?");
            EXPECT_EQ(plat::DefaultButton(hooks.boxes.back().type), plat::IDNO) << "Return keeps the sets";
        } else {
            EXPECT_EQ(Boxes(), 0u);
        }
    }
}

TEST_F(ReorgDlgs, ReduceRefusesOkWhileTheFocusStaysInAField)
{
    CReduceDlg d;
    Open(d);
    EXPECT_FALSE(d.OnOK(false));
    EXPECT_EQ(Boxes(), 0u);
    EXPECT_TRUE(d.OnOK(true));
}

// ---- sort samples --------------------------------------------------------------------------------

TEST_F(ReorgDlgs, SortOpensOnTheCursorColumnAndTheKeysFollowTheirNames)
{
    CSortSamsDlg d;
    d.m_cVarNames = test::Numbered("V", 10);
    d.m_nInitKeyVar = 7;
    Open(d);
    EXPECT_EQ(d.GetText(IDC_SORT_FIRST), "7");
    EXPECT_EQ(d.GetText(IDC_SORT_SECOND), "7");
    EXPECT_EQ(d.GetText(IDC_SORT_FIRST_NAME), "V7");
    EXPECT_EQ(d.GetText(IDC_SORT_SECOND_NAME), "V7");
    EXPECT_TRUE(d.IsChecked(IDC_SORT_BY_VALUES));
    EXPECT_TRUE(d.IsChecked(IDC_SORT_ASCENDING));
    EXPECT_EQ(d.VarCombo().GetSelectedSetName(), "All Variables");
    EXPECT_FALSE(d.IsEnabled(IDC_EDLG_VARSET_COMBO));
    EXPECT_FALSE(d.IsEnabled(IDC_EDLG_DEFINE_VARSET));
    EXPECT_FALSE(d.IsEnabled(IDC_SORT_FIRST_NAME));

    struct SStep {
        const char* what;
        std::function<void(CSortSamsDlg&)> act;
        const char *sFirst, *sFirstName, *sSecond, *sSecondName;
    };
    const SStep steps[] = {
        {"first typed 0", [](CSortSamsDlg& x) { Type(x, IDC_SORT_FIRST, "0"); }, "1", "V1", "7", "V7"},
        {"second typed 11", [](CSortSamsDlg& x) { Type(x, IDC_SORT_SECOND, "11"); }, "1", "V1", "10", "V10"},
        {"second up at the end", [](CSortSamsDlg& x) { x.OnSpin(IDC_SORT_SECOND_SPIN, +1); }, "1", "V1", "10",
         "V10"},
        {"first up", [](CSortSamsDlg& x) { x.OnSpin(IDC_SORT_FIRST_SPIN, +1); }, "2", "V2", "10", "V10"},
        {"second down", [](CSortSamsDlg& x) { x.OnSpin(IDC_SORT_SECOND_SPIN, -1); }, "2", "V2", "9", "V9"},
    };
    for (const SStep& s : steps) {
        SCOPED_TRACE(s.what);
        s.act(d);
        EXPECT_EQ(d.GetText(IDC_SORT_FIRST), s.sFirst);
        EXPECT_EQ(d.GetText(IDC_SORT_FIRST_NAME), s.sFirstName);
        EXPECT_EQ(d.GetText(IDC_SORT_SECOND), s.sSecond);
        EXPECT_EQ(d.GetText(IDC_SORT_SECOND_NAME), s.sSecondName);
    }

    d.OnClicked(IDC_SORT_BY_NAMES);
    for (int32_t n : {IDC_SORT_KEYS_GROUP, IDC_SORT_FIRST_LABEL, IDC_SORT_FIRST_VAR_LABEL, IDC_SORT_FIRST,
                      IDC_SORT_FIRST_SPIN, IDC_SORT_SECOND_LABEL, IDC_SORT_SECOND_VAR_LABEL, IDC_SORT_SECOND,
                      IDC_SORT_SECOND_SPIN})
        EXPECT_FALSE(d.IsEnabled(n)) << n;
    d.OnClicked(IDC_SORT_BY_VALUES);
    for (int32_t n : {IDC_SORT_KEYS_GROUP, IDC_SORT_FIRST, IDC_SORT_FIRST_SPIN, IDC_SORT_SECOND_SPIN})
        EXPECT_TRUE(d.IsEnabled(n)) << n;
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(ReorgDlgs, SortOkRefusesADesignedTableBeforeTheCellTest)
{
    AddSamSet("Few", "2,5");
    struct SCase {
        const char* what;
        int32_t nDesignVars;
        const char* sLocked;
        const char* sSams;
        const char* sText;
    };
    const SCase cases[] = {
        {"plain", -1, "", "Few", ""},
        {"no sample set", -1, "", "-", "Please select or define a sample set"},
        {"designed and locked", 2, "3", "Few",
         "Sorting samples can not be performed on a designed data table"},
        {"locked", -1, "3", "Few",
         "The selected sample(s) contain locked cells.\nSorting can not be performed on such samples"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        hooks.boxes.clear();
        scope->nDesignVars = c.nDesignVars;
        scope->lockedVars = CSet(c.sLocked);
        CSortSamsDlg d;
        d.m_cVarNames = test::Numbered("V", 10);
        Open(d);
        if (std::string(c.sSams) == "-")
            d.OnSetComboChange(IDC_EDLG_SAMSET_COMBO, -1);
        else
            ChooseSams(d, c.sSams);
        d.OnClicked(IDC_SORT_DESCENDING);
        const bool bOk = d.OnOK(true);
        EXPECT_EQ(bOk, !*c.sText);
        EXPECT_EQ(LastBox(), c.sText);
        if (bOk) {
            EXPECT_EQ(d.sSamSetName, "Few");
            EXPECT_EQ(d.sVarSetName, "All Variables");
            EXPECT_EQ(d.m_nSortOrder, 1);
            EXPECT_EQ(d.m_nSortBy, 1);
        }
    }
}

// ---- shift variables -----------------------------------------------------------------------------

TEST_F(ReorgDlgs, ShiftUnitsAreHeldBetweenOneAnd32000)
{
    struct SCase {
        const char *sTyped, *sShown;
    };
    for (const SCase& c : {SCase{"0", "1"}, SCase{"-3", "1"}, SCase{"40000", "32000"}, SCase{"12", "12"}}) {
        SCOPED_TRACE(c.sTyped);
        CShiftVarsDlg d;
        Open(d);
        EXPECT_FALSE(d.HasSamCombo());
        EXPECT_EQ(d.GetText(IDC_SHIFT_UNITS), "1");
        EXPECT_TRUE(d.IsChecked(IDC_SHIFT_UP));
        Type(d, IDC_SHIFT_UNITS, c.sTyped);
        EXPECT_EQ(d.GetText(IDC_SHIFT_UNITS), c.sShown);
    }
    CShiftVarsDlg d;
    Open(d);
    d.OnTextChanged(IDC_SHIFT_UNITS, "abc");
    EXPECT_FALSE(d.OnLeaveField(IDC_SHIFT_UNITS));
    EXPECT_EQ(LastBox(), kEdlgNotInteger);
    EXPECT_EQ(d.GetFocusRequest(), IDC_SHIFT_UNITS);
}

TEST_F(ReorgDlgs, ShiftOkRefusesLockedCellsInAnySampleAndDesignedTablesFirst)
{
    const int32_t nSome = AddVarSet("Some", "2-4");
    // The default sample set leaves out sample 1; the test still covers every sample.
    scope->SetDefSamSet(AddSamSet("Late", "2-6"));
    struct SCase {
        const char* what;
        int32_t nDesignVars;
        const char* sLocked;
        const char* sVars;
        const char* sText;
    };
    const SCase cases[] = {
        {"plain", -1, "", "Some", ""},
        {"locked outside the set", -1, "7", "Some", ""},
        {"no variable set", -1, "", "-", "Please select or define a variable set"},
        {"designed and locked", 1, "3", "Some",
         "Shifting variables can not be performed on a designed data table"},
        {"locked", -1, "3", "Some",
         "The selected variable(s) contain locked cells.\nShift can not be performed on such variables"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        hooks.boxes.clear();
        scope->nDesignVars = c.nDesignVars;
        scope->lockedVars = CSet(c.sLocked);
        CShiftVarsDlg d;
        if (std::string(c.sVars) == "-") {
            Open(d);
            d.OnSetComboChange(IDC_EDLG_VARSET_COMBO, -1);
        } else {
            Open(d, c.sVars);
        }
        d.OnClicked(IDC_SHIFT_DOWN);
        Type(d, IDC_SHIFT_UNITS, "3");
        const bool bOk = d.OnOK(true);
        EXPECT_EQ(bOk, !*c.sText);
        EXPECT_EQ(LastBox(), c.sText);
        if (bOk) {
            EXPECT_EQ(d.sVarSetName, "Some");
            EXPECT_EQ(d.m_nShiftUnits, 3);
            EXPECT_EQ(d.m_nShiftDirection, 1);
            EXPECT_EQ(scope->GetDefXVarSet(), nSome);
        }
    }
}

} // namespace
} // namespace editdlgs_test
