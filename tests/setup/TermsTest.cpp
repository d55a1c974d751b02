// Interaction and square terms in the sheets: the term members of the X set, the values of the
// terms beside the table's, and the keep-out of the terms of kept-out main variables.

#include "SetupFixture.h"

#include "numeric/FloatArray.h"
#include "platform/UserHooks.h"
#include "sets/InteractionTermSet.h"

#include <gtest/gtest.h>

using namespace setup_test;

namespace {

/// Variables 1-5 of an 8-variable table with the terms 1*2, 2*3 and 2**2 (positions in the set).
int32_t AddTermSet(CRawData& t)
{
    CSet x("1-5");
    CInteractionTermSet terms;
    terms.Initialize(CSet("1-5"), 5);
    // The two kinds of term count differently: cross terms take positions from 0, so (0, 1) is
    // 1*2, while AddSquareTerm takes positions from 1, so 2 is 2**2.
    terms.GetCrossTerms().AddTail(CVarWord(0, 1));
    terms.GetCrossTerms().AddTail(CVarWord(1, 2));
    terms.AddSquareTerm(2);
    x.SetIntSquTerms(terms);
    // Adds a plain set to get a place in the table. Assigning x over it brings in the terms but
    // also replaces the name and type, which is why both are set again afterwards.
    const int32_t nPos = AddSet(t, true, "Five", "1-5");
    *t.GetVarSets()[size_t(nPos - 1)] = x;
    t.GetVarSets()[size_t(nPos - 1)]->SetSetName("Five");
    t.GetVarSets()[size_t(nPos - 1)]->SetSetType(SET_ANYVARS);
    // Makes the sheet open with this set selected.
    t.SetDefXVarSet(nPos);
    return nPos;
}

} // namespace

TEST(Terms, TheXSetCarriesOneMemberPerTermAndItsValuesComeFromTheExtension)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(4, 8);
    AddTermSet(*t);
    TestSheet s(*t);
    s.OnInitDialog();
    ASSERT_EQ(s.GetXSet().GetNumIntSquTerms(), 3);
    // Term members are numbered after the table's last variable: with eight variables the three
    // terms become 9, 10 and 11, though the set itself ends at 5.
    EXPECT_EQ(s.GetXSet().GetIntervalString(), "1-5,9-11");
    EXPECT_EQ(s.Controls().GetCurSelName(PAGE_XVARS, IDC_SET_COMBO), "Five");
    const auto& items = s.Controls().Get(PAGE_XVARS, IDC_SET_COMBO)->items;
    EXPECT_EQ(items.back().sText, "Five|[5+3]");

    // Holds the terms alone, one row per sample and one column per term; the table's own values
    // are not repeated in it.
    std::unique_ptr<CFloatArray> ext = s.CreateMatrixWithIntSquEffectsOnly();
    ASSERT_NE(ext, nullptr);
    EXPECT_EQ(ext->Rows(), 4);
    EXPECT_EQ(ext->Cols(), 3);
    // Member 10 is the second term, thus column 10 - 8 - 1 = 1 of the extension.
    const std::vector<float> col10 = s.GetMatrixData(ext.get(), true, 10, nullptr);
    ASSERT_EQ(col10.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(col10[size_t(i)], (*ext)(i, 1));
    // Mixes a table variable with a term, so one row has to be put together from both sources in
    // member order.
    const CSet restrict("2,9");
    const std::vector<float> row3 = s.GetMatrixData(ext.get(), false, 3, & restrict);
    ASSERT_EQ(row3.size(), 2u);
    EXPECT_EQ(row3[0], 23.0f); // table column 2, sample 3
    EXPECT_EQ(row3[1], (*ext)(2, 0));
    const std::vector<float> fullRow = s.GetMatrixData(ext.get(), false, 1, nullptr);
    // Without a restriction the row covers the eight table variables and the three terms, not just
    // the members of the set.
    EXPECT_EQ(fullRow.size(), 11u);
}

TEST(Terms, KeepingOutAMainVariableKeepsOutItsTerms)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(4, 8);
    AddTermSet(*t);
    TestSheet s(*t);
    s.OnInitDialog();
    CSet kept("2");
    // The result tells whether anything was added. Variable 2 is part of all three terms, so 9 to
    // 11 join it.
    EXPECT_TRUE(s.AddTermsOfKeptOutMainVars(s.GetXSet(), kept));
    EXPECT_EQ(kept, CSet("2,9-11"));
    CSet keptTerm("10");
    // The rule works in one direction: a kept-out term does not keep out its main variables.
    EXPECT_FALSE(s.AddTermsOfKeptOutMainVars(s.GetXSet(), keptTerm));
    EXPECT_EQ(keptTerm, CSet("10"));

    // Through the edit: positions 1 and 3 (variables 1 and 3) bring the terms 1*2 and 2*3.
    s.Controls().UserSetText(PAGE_XVARS, IDC_KEEPOUT_EDIT, "1,3");
    s.ExtendKeepOutWithTerms(s.GetXSet(), PAGE_XVARS, false);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text,
              "Some interaction and square effects were added to the keep out set because "
              "their corresponding main variables were kept out.");
    // The edit counts positions in the set 1-5,9-11, where the terms stand at 6, 7 and 8. The
    // square of variable 2 at position 8 stays in, as variable 2 is not kept out.
    EXPECT_EQ(s.Controls().GetText(PAGE_XVARS, IDC_KEEPOUT_EDIT), "1,3,6-7");
}

TEST(Terms, OkLeavesTheTermsInTheTablesInteractionSetWithoutTermMembers)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(4, 8);
    AddTermSet(*t);
    TestSheet s(*t);
    ScriptedRunner runner([](CSheetModel& m) { m.OnCommand(0, SHEET_IDOK, SN_CLICKED); });
    ASSERT_EQ(s.DoModal(), plat::IDOK);
    // The members 9-11 exist only while the sheet is open. After OK the set names real table
    // columns again, and the terms are found in the table's interaction set.
    EXPECT_EQ(s.GetXSet().GetIntervalString(), "1-5");
    EXPECT_EQ(t->GetIntVarSet().GetNumIntSquTerms(), 3);
    EXPECT_EQ(t->GetIntVarPropsList().size(), 3u);
}

TEST(Terms, ChosenTermsReplaceTheTablesSetAndACancelChangesNothing)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(4, 8);
    const int32_t nOdd = AddSet(*t, true, "Odd", "1,3,5");
    t->SetDefXVarSet(nOdd);
    TestSheet s(*t);
    s.OnInitDialog();
    // Even with a valid selection on show, a refused choice must leave the flags, and with them
    // the table's set, untouched.
    CAnaDlgs::SetIntSquSelector([](CAnaDlgs&, CSet&) { return false; });
    EXPECT_FALSE(s.SelectIntSquEff());
    EXPECT_EQ(s.GetResultFlags(), 0);
    EXPECT_FALSE(t->GetVarSets()[size_t(nOdd - 1)]->HasIntSquTerms());

    CAnaDlgs::SetIntSquSelector([](CAnaDlgs&, CSet& x) {
        EXPECT_EQ(x.GetIntervalString(), "1,3,5");
        CInteractionTermSet terms;
        // Terms are built on positions in the set: three members give 1-3, and the square of
        // position 1 is that of variable 1.
        terms.Initialize(CSet("1-3"), 3);
        terms.AddSquareTerm(1);
        x.SetIntSquTerms(terms);
        return true;
    });
    EXPECT_TRUE(s.SelectIntSquEff());
    CAnaDlgs::SetIntSquSelector({});
    EXPECT_EQ(s.GetResultFlags(), SHEET_SETS_CHANGED);
    EXPECT_EQ(t->GetVarSets()[size_t(nOdd - 1)]->GetNumIntSquTerms(), 1);
    EXPECT_EQ(t->GetVarSets()[size_t(nOdd - 1)]->GetSetName(), "Odd");
    // One term gives one extra member, 8 + 1 = 9. The selector wrote to a set of the sheet, and
    // the sheet brought the change into both the table and its own X set.
    EXPECT_EQ(s.GetXSet().GetIntervalString(), "1,3,5,9");
    EXPECT_EQ(s.Controls().GetCurSelName(PAGE_XVARS, IDC_SET_COMBO), "Odd");
}
