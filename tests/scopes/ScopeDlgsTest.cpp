// The scope dialogs' models over a data-table scope, shown through a scripted runner.

#include "scopes/ScopeDlgs.h"
#include "platform/UserHooks.h"
#include "scopes/RawDataScopeInfo.h"
#include "support/ScriptedHooks.h"

#include "ScopesFixture.h"

#include <gtest/gtest.h>

using namespace scopes_test;

namespace {

// The scope is built from a raw pointer to the table, so the table must stay declared before it:
// members are built in this order and destroyed in reverse. The dialog runner is not a member and
// would outlive the test, so the destructor clears it. Otherwise a lambda holding references to
// one test's locals could be called from the next.
class ScopeDlgs : public ::testing::Test {
protected:
    ~ScopeDlgs() override { SetScopeDlgRunner({}); }
    test::ScriptedHooks hooks;
    std::unique_ptr<CRawData> table = TwoWay(6, 4);
    CRawDataScopeInfo scope{table.get()};
};

} // namespace

TEST_F(ScopeDlgs, CaptionAndHelpContext)
{
    // Only the sample dialog's help context depends on the caption, and the match is exact:
    // "histogram plot" in lower case gets the general context, while "Histogram Plot" gets 4117.
    // An empty caption is shown as "n/a".
    struct Case {
        const char* caption;
        int32_t samHelp; // 9014
        const char* shown;
    } cases[] = {{"", HelpContextOfDialog(9014), "n/a"},
                 {"Histogram Plot", 4117, "Histogram Plot"},
                 {"Line Plot", 4114, "Line Plot"},
                 {"Normal Probability Plot", 4118, "Normal Probability Plot"},
                 {"histogram plot", HelpContextOfDialog(9014), "histogram plot"}};
    for (const Case& c : cases) {
        CGetSamScopeDlg sam(&scope, c.caption);
        CGetVarScopeDlg var(&scope, c.caption);
        EXPECT_TRUE(sam.OnInitDialog());
        var.OnInitDialog();
        EXPECT_EQ(sam.GetHelpContext(), c.samHelp) << c.caption;
        EXPECT_EQ(var.GetHelpContext(), HelpContextOfDialog(9015)) << c.caption;
        EXPECT_EQ(sam.GetWindowCaption(), c.shown);
        EXPECT_EQ(var.GetWindowCaption(), c.shown);
    }
    CGetScopeDlg both(&scope, "");
    both.OnInitDialog();
    EXPECT_EQ(both.GetHelpContext(), HelpContextOfDialog(9016));
    EXPECT_STREQ(both.SamLabel(), "&Samples:");
    EXPECT_STREQ(both.VarDefineLabel(), "D&efine...");
}

TEST_F(ScopeDlgs, MissingCaptionOrScopeIsReported)
{
    // Both constructors report an internal error here, and the test has to run on past them to
    // inspect the two records.
    hooks.SetContinueOnInternalError(true);
    CGetVarScopeDlg a(&scope, nullptr);
    CGetScopeDlg b(nullptr, "x");
    ASSERT_EQ(hooks.internalErrors.size(), 2u);
    EXPECT_NE(hooks.internalErrors[0].find("CGetVarScopeDlg::CGetVarScopeDlg-1"), std::string::npos);
    EXPECT_NE(hooks.internalErrors[1].find("CGetScopeDlg::CGetScopeDlg-2"), std::string::npos);
    EXPECT_FALSE(b.OnOK(true)); // no scope: nothing to take
}

TEST_F(ScopeDlgs, OkStoresTheDefaultSoTheNextDialogOpensOnIt)
{
    // AddSet returns the 1-based number of the set, the same numbering GetDefXVarSet uses below.
    const int32_t nMine = AddSet(table->GetVarSets(), "Mine", "2-3", SET_ANYVARS);
    int runs = 0;
    // One runner serves both dialogs through their common model type. The first run picks "Mine";
    // the second only checks that it is already selected, which shows that the choice travelled
    // through the table's default and not through the first dialog.
    SetScopeDlgRunner([&](CScopeDlgModel& m) {
        ++runs;
        m.OnInitDialog();
        if (runs == 1)
            m.VarCombo().SelectString(-1, "Mine");
        else
            EXPECT_EQ(m.VarCombo().GetSelectedSetName(), "Mine");
        return m.OnOK(true) ? plat::IDOK : plat::IDCANCEL;
    });
    CGetVarScopeDlg first(&scope, "Sample Statistics");
    ASSERT_EQ(first.DoModal(), plat::IDOK);
    EXPECT_EQ(first.m_sScopeSetName, "Mine");
    EXPECT_EQ(table->GetDefXVarSet(), nMine);
    CGetScopeDlg second(&scope, "Matrix Plot");
    ASSERT_EQ(second.DoModal(), plat::IDOK);
    EXPECT_EQ(second.m_sVarSetName, "Mine");
    // Only the variable default was changed, so the sample combo still opens on the predefined
    // set.
    EXPECT_EQ(second.m_sSamSetName, "All Samples");

    // Focus kept by a control: nothing happens; no runner: cancelled.
    CGetSamScopeDlg third(&scope, "x");
    third.OnInitDialog();
    EXPECT_FALSE(third.OnOK(false));
    EXPECT_TRUE(third.m_sScopeSetName.empty());
    SetScopeDlgRunner({});
    EXPECT_EQ(third.DoModal(), plat::IDCANCEL);
}

TEST_F(ScopeDlgs, BothCombosWithoutAVariableSetStoreTheSampleDefaultFirst)
{
    // Every variable set hidden or empty: the variable combo stays empty.
    for (auto& p : table->GetVarSets())
        p->SetInterval("");
    const int32_t nSams = AddSet(table->GetSamSets(), "Some", "1-2", SET_ANYSAMS);
    CGetScopeDlg dlg(&scope, "Matrix Plot");
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.VarCombo().GetCount(), 0);
    dlg.SamCombo().SelectString(-1, "Some");
    // OnOK fails as a whole, yet the sample choice has already become the table's default. The two
    // halves are not undone together.
    EXPECT_FALSE(dlg.OnOK(true));
    EXPECT_EQ(table->GetDefSamSet(), nSams);
    // Stops the test here if no box was shown, because back() on an empty vector is undefined.
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_EQ(hooks.boxes.back().text, "Please select or define a variable set");
    EXPECT_TRUE(dlg.m_sVarSetName.empty());

    // A sample dialog with an empty combo only tells the user.
    for (auto& p : table->GetSamSets())
        p->SetInterval("");
    CGetSamScopeDlg sam(&scope, "x");
    sam.OnInitDialog();
    EXPECT_FALSE(sam.OnOK(true));
    EXPECT_EQ(hooks.boxes.back().text, "Please select or define a sample set");
}

TEST_F(ScopeDlgs, DefineSelectsTheNewSetAndRefreshesTheOtherCombo)
{
    ScriptedSetEditor editor([&](const SSetEditorRequest& r, SSetEditorAnswer& a) {
        // The set editor may change both kinds of set.
        AddSet(r.pScope->GetVarSets(), "New vars", "1-2", SET_ANYVARS);
        AddSet(r.pScope->GetSamSets(), "New sams", "3-4", SET_ANYSAMS);
        a.bSetsChanged = true;
        a.sChosenSetName = "New vars";
        return true;
    });
    CGetScopeDlg dlg(&scope, "Matrix Plot");
    dlg.OnInitDialog();
    // Counted before the editor runs, so that the one added sample set can be seen as a
    // difference.
    const int nSams = dlg.SamCombo().GetCount();
    dlg.OnDefine(IDC_SCOPE_DEFINE_VARSET);
    ASSERT_EQ(editor.requests.size(), 1u);
    EXPECT_EQ(editor.requests[0].nDefaultSetType, SET_ANYVARS);
    // The entry text carries the member count after the name: "1-2" has two members, hence "[2]".
    EXPECT_EQ(dlg.VarCombo().GetSelectedText(), "New vars|[2]");
    EXPECT_EQ(dlg.SamCombo().GetCount(), nSams + 1);
    // The other combo gains the new entry but keeps its own selection; the chosen name applies
    // only to the combo whose button was pressed.
    EXPECT_EQ(dlg.SamCombo().GetSelectedSetName(), "All Samples");
    ASSERT_TRUE(dlg.OnOK(true));
    EXPECT_EQ(dlg.m_sVarSetName, "New vars");

    // Cancel in the set editor changes neither combo.
    editor.SetScript({});
    // With an empty script the installed runner stays in place and answers Cancel.
    CGetSamScopeDlg sam(&scope, "x");
    sam.OnInitDialog();
    const auto before = Texts(sam.SamCombo());
    sam.OnDefine(IDC_SCOPE_DEFINE_SAMSET);
    EXPECT_EQ(Texts(sam.SamCombo()), before);
}
