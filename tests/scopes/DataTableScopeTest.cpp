// The data-table scopes: what they answer from the table, the category-level sets, and the set
// editor and grid selector through their runners.

#include "base/Exceptions.h"
#include "scopes/RawDataScopeInfo.h"
#include "scopes/Scope3DInfo.h"
#include "support/ScriptedHooks.h"

#include "ScopesFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace scopes_test;

namespace {

// Writes the sets from index from (counted from 0) to the end of the list as "name=interval". A
// test notes the list's size before an action and passes it here, so that just the sets added
// since are compared, in the order they were added.
std::vector<std::string> SetNames(const CSetList& list, size_t from)
{
    std::vector<std::string> out;
    for (size_t i = from; i < list.size(); ++i)
        out.push_back(list[i]->GetSetName() + "=" + list[i]->GetIntervalString());
    return out;
}

} // namespace

TEST(DataTableScope, AnswersFromTheTable)
{
    test::ScriptedHooks hooks;
    auto t = TwoWay(5, 3);
    CRawDataScopeInfo scope(t.get());
    EXPECT_EQ(scope.GetMaxCol(), 3);
    EXPECT_EQ(scope.GetMaxRow(), 5);
    EXPECT_TRUE(scope.HasData());
    EXPECT_FALSE(scope.Is3D());
    EXPECT_FALSE(scope.IsDesignDataSet());
    EXPECT_EQ(scope.GetNumDesignVars(), 0);
    EXPECT_EQ(scope.CreateSelectionSet(), nullptr);
    // Starts with a value of its own, so that the check after the refusal can tell an untouched
    // result from a cleared one.
    CSet result("2");
    EXPECT_FALSE(scope.IsValidColName(CSet("1-3"), CSet("1-5"), result));
    EXPECT_EQ(result.GetIntervalString(), "2");
    EXPECT_EQ(scope.GetVarSet("all variables"), t->GetVarSets().front().get());
    EXPECT_EQ(scope.GetSamSet("No such"), nullptr);
    // An interval text that rebuilds to 4999 characters fits, 5000 do not.
    std::string s;
    // Odd numbers have no neighbours in the set, so they cannot be joined into ranges such as
    // "1-5" and the text keeps its length when the set is rebuilt.
    for (int n = 1; s.size() < 4999; n += 2)
        s += (s.empty() ? "" : ",") + std::to_string(n);
    // The cut may leave a trailing comma, removed below, or the first digits of a number. The text
    // is therefore rebuilt through CSet before its length is checked, and the check asks for less
    // than 5000 rather than for exactly 4999.
    s.resize(4999);
    while (!s.empty() && s.back() == ',')
        s.pop_back();
    const std::string fits = CSet(s).GetIntervalString();
    ASSERT_LT(fits.size(), 5000u);
    EXPECT_TRUE(scope.CanSaveSetInterval(fits.c_str()));
    std::string tooLong = fits;
    // The loop measures the rebuilt text, since a number already in the set would lengthen the raw
    // text alone. Every pass adds seven characters, which changes the last digit of the next
    // number: a length of 4995 appends 999995, and the following 5002 would append 999992.
    while (CSet(tooLong).GetIntervalString().size() < 5000)
        tooLong += ",99999" + std::to_string(tooLong.size() % 10);
    EXPECT_FALSE(scope.CanSaveSetInterval(tooLong.c_str()));
}

TEST(DataTableScope, CategoryNamesAndLevelSets)
{
    test::ScriptedHooks hooks;
    auto t = TwoWay(6, 3);
    CRawDataScopeInfo scope(t.get());
    CSet result;
    // Without a category variable the answer is null, not an empty list, and the result set is
    // left empty.
    EXPECT_EQ(scope.GetCatVarNameList(&result), nullptr);
    EXPECT_TRUE(result.IsEmpty());

    // The values are level indexes from 0, one per sample. Samples 1 and 5 hold 0 (Low), sample 3
    // holds 1 (Mid) and sample 2 holds 2 (High); sample 4 with -1 and sample 6 with 7 match no
    // level.
    MakeCategory(*t, 2, {"Low", "Mid", "High"}, {0, 2, 1, -1, 0, 7});
    const CStringArrayPtr names = scope.GetCatVarNameList(&result);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(*names, std::vector<std::string>{"V2 (2)"});
    EXPECT_EQ(result.GetIntervalString(), "2");

    // The level sets are appended, so the first call fills n0 to n0 + 2 and the second one starts
    // at n0 + 3.
    const size_t n0 = t->GetSamSets().size();
    scope.CreateSamSetsFromCatVarLevels(2);
    // Missing values and numbers that are no level are in no set.
    EXPECT_EQ(SetNames(t->GetSamSets(), n0), (std::vector<std::string>{"Low=1,5", "Mid=3", "High=2"}));
    // Again: the new sets get free names, so a look-up by name finds each.
    scope.CreateSamSetsFromCatVarLevels(2);
    EXPECT_EQ(SetNames(t->GetSamSets(), n0 + 3),
              (std::vector<std::string>{"Low (2)=1,5", "Mid (2)=3", "High (2)=2"}));
    // The look-up ignores case: "low (2)" finds the set named "Low (2)".
    EXPECT_EQ(scope.GetSamSet("low (2)"), t->GetSamSets()[n0 + 3].get());
    EXPECT_EQ(scope.GetSamSet("Low")->GetSetType(), SET_ANYSAMS);

    // Beyond the table, or not a category variable: reported, nothing added.
    hooks.SetContinueOnInternalError(true);
    const size_t n1 = t->GetSamSets().size();
    // Column 4 lies beyond the three columns, while column 1 exists but has no levels; the two
    // reports below carry different numbers for these cases. Because the hooks are told to
    // continue, both calls return after reporting instead of throwing.
    scope.CreateSamSetsFromCatVarLevels(4);
    scope.CreateSamSetsFromCatVarLevels(1);
    EXPECT_EQ(t->GetSamSets().size(), n1);
    ASSERT_EQ(hooks.internalErrors.size(), 2u);
    EXPECT_NE(hooks.internalErrors[0].find("CRawDataScopeInfo::CreateSamSetsFromCatVarLevels-2"),
              std::string::npos);
    EXPECT_NE(hooks.internalErrors[1].find("CRawDataScopeInfo::CreateSamSetsFromCatVarLevels-4"),
              std::string::npos);
}

TEST(DataTableScope, RunSetEditorTypesNamesAndFailures)
{
    test::ScriptedHooks hooks;
    auto t = TwoWay(4, 2);
    CRawDataScopeInfo scope(t.get());
    ScriptedSetEditor editor;
    // Passed in as the default name; it must also come back unchanged when the editor is
    // cancelled, which is what an editor without a script does.
    std::string name = "All Samples";
    EXPECT_FALSE(scope.RunSetEditor(SET_ANYSAMS, name)); // cancelled
    EXPECT_EQ(name, "All Samples");
    ASSERT_EQ(editor.requests.size(), 1u);
    EXPECT_EQ(editor.requests[0].sDefaultSetName, "All Samples");

    editor.SetScript([](const SSetEditorRequest&, SSetEditorAnswer& a) {
        a.sChosenSetName = "";
        return true;
    });
    // Accepting with an empty name still counts as OK, and the empty name overwrites the one
    // passed in.
    EXPECT_TRUE(scope.RunSetEditor(SET_ANYVARS, name));
    EXPECT_EQ(name, "");

    // Any other type is a broken precondition.
    EXPECT_THROW(scope.RunSetEditor(SET_ANYPRIVARS, name), CInternErrException);
    // The hooks were not told to continue in this test, so the broken precondition throws, and its
    // report is recorded as well.
    EXPECT_NE(hooks.LastInternalError().find("CRawDataScopeInfo::RunSetEditor-1"), std::string::npos);

    // A failure inside the editor is reported and answers false.
    editor.SetScript(
        [](const SSetEditorRequest&, SSetEditorAnswer&) -> bool { throw std::runtime_error("x"); });
    // A known name, so that the check after the failure shows that the exception left it alone.
    // The box count is taken next to prove that exactly one message was added.
    name = "kept";
    const size_t nBoxes = hooks.boxes.size();
    EXPECT_FALSE(scope.RunSetEditor(SET_ANYSAMS, name));
    EXPECT_EQ(name, "kept");
    ASSERT_EQ(hooks.boxes.size(), nBoxes + 1);
    EXPECT_NE(hooks.boxes.back().text.find("Unable to launch set editor"), std::string::npos);
}

TEST(DataTableScope, GridSelectorGetsTheCandidatesAndAnswers)
{
    test::ScriptedHooks hooks;
    auto t = TwoWay(4, 3);
    CRawDataScopeInfo scope(t.get());
    SGridSelectRequest seen;
    // The runner keeps a copy of the request for the checks after the call. It refers to a local
    // of this test, so it has to be removed before the test ends.
    SetGridSelectorRunner([&](const SGridSelectRequest& r, CSet& sel) {
        seen = r;
        sel = CSet("2");
        return true;
    });
    const CSet candidates("1-3");
    CSet sel("1");
    EXPECT_TRUE(scope.SelectFromEditorDlg(1, true, candidates, sel, nullptr, true, 0));
    EXPECT_EQ(sel.GetIntervalString(), "2");
    EXPECT_EQ(seen.pTable, t.get());
    // Compares addresses: the runner gets the caller's own candidate set, not a copy of it.
    EXPECT_EQ(seen.pCandidates, &candidates);
    EXPECT_EQ(seen.pSamSequence, nullptr);
    // Mode 1 needs a designed table.
    hooks.SetContinueOnInternalError(true);
    // The last argument is the mode. A plain two-way table is not a designed one, so the request
    // is reported and answered with false.
    EXPECT_FALSE(scope.SelectFromEditorDlg(2, true, candidates, sel, nullptr, true, 1));
    EXPECT_NE(hooks.LastInternalError().find("CRawDataScopeInfo::SelectFromEditorDlg-1"), std::string::npos);
    // Clears the runner, which also sets up the last check: without a runner the selection answers
    // false.
    SetGridSelectorRunner({});
    EXPECT_FALSE(scope.SelectFromEditorDlg(1, true, candidates, sel, nullptr, true, 0));
}

TEST(ThreeWayScope, CountsDefaultsAndTheYTable)
{
    test::ScriptedHooks hooks;
    // Two primary variables by three secondary ones over five samples, which gives 2 * 3 = 6
    // matrix columns.
    auto x = ThreeWay(2, 3, 5);
    auto y = TwoWay(5, 4);
    CRaw3DDataScopeInfo scope(x.get(), y.get());
    EXPECT_TRUE(scope.Is3D());
    EXPECT_EQ(scope.Get3DFlag(), 1);
    EXPECT_EQ(scope.GetMaxCol(), 3); // secondary variables, not the 6 matrix columns
    EXPECT_EQ(scope.GetNumPriVars(), 2);
    EXPECT_EQ(scope.GetNumYVars(), 4);
    EXPECT_EQ(scope.GetMaxRow(), 5);
    // The Y operations of the scope pass through to the second table, so the new default is read
    // back from y itself.
    scope.SetDefYVarSet(3);
    EXPECT_EQ(y->GetDefYVarSet(), 3);
    EXPECT_EQ(scope.GetYVarSet("all variables"), y->GetVarSets().front().get());
    // The same list object, so a set added through the scope appears in the Y table.
    EXPECT_EQ(&scope.GetYVarSets(), &y->GetVarSets());

    // Without a Y table the X operations answer as usual.
    CRaw3DDataScopeInfo xOnly(x.get(), nullptr);
    EXPECT_EQ(xOnly.GetNumYVars(), 0);
    EXPECT_EQ(xOnly.GetVarSet("All Variables"), x->GetVarSet("All Variables"));

    // Category level sets over any matrix column of X (column 5 > 3 secondary variables).
    MakeCategory(*x, 5, {"a", "b"}, {1, 1, 0, 0, 1});
    // The columns run through the secondary variables within each primary one: P2-S2 is (2 - 1) *
    // 3 + 2 = 5. The values 1, 1, 0, 0, 1 then put samples 3 and 4 into level a and samples 1, 2
    // and 5 into level b.
    const CStringArrayPtr names = scope.GetCatVarNameList(nullptr);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(*names, std::vector<std::string>{"P2-S2 (5)"});
    const size_t n0 = x->GetSamSets().size();
    scope.CreateSamSetsFromCatVarLevels(5);
    EXPECT_EQ(SetNames(x->GetSamSets(), n0), (std::vector<std::string>{"a=3-4", "b=1-2,5"}));

    // The set editor takes the three-way orientations and never offers Y sets on this path.
    ScriptedSetEditor editor([](const SSetEditorRequest&, SSetEditorAnswer& a) {
        a.sChosenSetName = "P";
        return true;
    });
    std::string name;
    EXPECT_TRUE(scope.RunSetEditor(SET_ANYSECVARS, name));
    EXPECT_EQ(name, "P");
    ASSERT_EQ(editor.requests.size(), 1u);
    // Off although this scope does have a Y table.
    EXPECT_FALSE(editor.requests[0].bYVarSetsEnabled);
    // SET_ALLVARS is not among the types this editor call accepts; the precondition throws, as the
    // hooks do not continue here.
    EXPECT_THROW(scope.RunSetEditor(SET_ALLVARS, name), CInternErrException);
    EXPECT_NE(hooks.LastInternalError().find("CRaw3DDataScopeInfo::RunSetEditor-1"), std::string::npos);
}
