// Value and order edits: category split and fill, mixture fill, sorting and reorganising, scope
// validation, transformation buffers, derived tables, sets and default sets.

#include "TableFixture.h"

#include "base/Codes.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "numeric/FloatArray.h"

#include <gtest/gtest.h>

using namespace dt_test;

namespace {

/// Makes variable v a category response variable with the given level texts and cell values.
void MakeCategory(CRawData& t, int v, std::vector<const char*> levels, std::vector<float> cells)
{
    // Variables and samples count from 1 here, while the cells vector counts from 0. A cell holds
    // the index of its level, also from 0: with levels A, B, C the value 1 means B.
    CVarProps* p = t.GetXVarProps(v);
    p->SetDataType(DT_CATEGORY);
    p->SetVarLevelType(2);
    for (const char* l : levels)
        p->AddCatLevel(l);
    CMatrix* m = t.GetRawDataMatrix();
    // Samples past the end of the vector keep the value MakeTable gave them, so pass one cell per
    // sample; more cells than samples would write outside the table.
    for (size_t s = 0; s < cells.size(); ++s)
        m->SetValue(cells[s], v, int32_t(s) + 1, m->GetStartPln());
}

// --- category split -----------------------------------------------------------------------------

TEST(CategorySplit, ThreeLevelsBecomeThreeIndicators)
{
    struct Case {
        bool replace;
        // The net growth of the table: three indicators are added, and with replace the category
        // variable's own column is given up, so 3 - 1 = 2.
        int newVars;
        // Where to look for the category variable afterwards. The indicators take 4 to 6, so a
        // kept category moves to 7; when replaced, its place is that of the last indicator, 6.
        int catAt;
    } cases[] = {{false, 3, 7}, {true, 2, 6}};
    for (const Case& c : cases) {
        // Declared before the table so that it is destroyed after it.
        test::ScriptedHooks hooks;
        auto t = MakeTable(5, 3);
        AddUserSet(*t, true, "WithCat", "4-5");
        MakeCategory(*t, 4, {"A", "B", "C"}, {1.0f, fMissing, 2.0f});
        t->SplitCategoryVariable(4, c.replace);
        ASSERT_TRUE(TableInvariants(*t));
        EXPECT_EQ(t->GetNumVar(), 5 + c.newVars);
        EXPECT_EQ(VarName(*t, 4), "A");
        EXPECT_EQ(VarName(*t, 5), "B");
        EXPECT_EQ(VarName(*t, 6), c.replace ? "C" : "C");
        // Sample 1 holds level 1 (B); sample 2 is missing.
        EXPECT_EQ(Value(*t, 4, 1), 0.0f);
        EXPECT_EQ(Value(*t, 5, 1), 1.0f);
        EXPECT_EQ(Value(*t, 6, 1), 0.0f);
        // Sample 3 holds level 2, so only the third indicator, C, is 1 for it.
        EXPECT_EQ(Value(*t, 6, 3), 1.0f);
        // A missing category must stay missing in each indicator; a 0 would claim that the sample
        // is known not to have that level.
        for (int v = 4; v <= 6; ++v)
            EXPECT_TRUE(IsMiss(Value(*t, v, 2))) << v;
        const CVarProps* cat = t->GetXVarProps(c.catAt);
        if (c.replace) {
            EXPECT_EQ(cat->GetNumLevels(), 0);
            EXPECT_EQ(cat->GetDataType(), DT_CONTINUOUS);
        } else {
            EXPECT_EQ(cat->GetNumLevels(), 3);
            // The kept variable still holds level indices, not text: sample 1 has index 1, moved
            // from column 4 to column 7 with the variable.
            EXPECT_EQ(Value(*t, 7, 1), 1.0f);
        }
        EXPECT_EQ(t->GetXVarProps(4)->GetDataType(), DT_CONTINUOUS);
        // The set held the category and V5. Kept, they now stand at 7 and 8; replaced, the last
        // indicator at 6 stands in for the category and V5 is at 7.
        EXPECT_EQ(SetText(*t, true, "WithCat"), c.replace ? "6-7" : "7-8");
    }
}

// With two levels the indices 0 and 1 already form an indicator, so a single column is enough.
// Keeping the category puts a continuous copy in front of it under the same name; replacing it
// changes the variable in place and the table does not grow.
TEST(CategorySplit, TwoLevelsGiveOneCopyOrAContinuousVariable)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(2, 2);
    MakeCategory(*t, 2, {"no", "yes"}, {0.0f, 1.0f});
    t->SplitCategoryVariable(2, false);
    ASSERT_TRUE(TableInvariants(*t));
    EXPECT_EQ(t->GetNumVar(), 3);
    EXPECT_EQ(VarName(*t, 2), "V2");
    EXPECT_EQ(Value(*t, 2, 2), 1.0f);
    EXPECT_EQ(t->GetXVarProps(3)->GetNumLevels(), 2);

    auto u = MakeTable(2, 2);
    MakeCategory(*u, 2, {"no", "yes"}, {0.0f, 1.0f});
    u->SplitCategoryVariable(2, true);
    EXPECT_EQ(u->GetNumVar(), 2);
    EXPECT_EQ(u->GetXVarProps(2)->GetDataType(), DT_CONTINUOUS);
    EXPECT_EQ(Value(*u, 2, 2), 1.0f);
}

// The category comes from a property record that is not a variable of the table, and its
// indicators go in front of the table's own variables, so V1 moves from 1 to 4.
TEST(CategorySplit, SecondFormReadsTheRecordsValuesAndAddsASuffix)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(2, 3);
    CVarProps clusters;
    clusters.Initialize();
    clusters.SetDataType(DT_CATEGORY);
    for (const char* l : {"K1", "K2", "K3"})
        clusters.AddCatLevel(l);
    // One level index per sample: sample 1 belongs to K3, sample 2 to K1 and sample 3 to K2. Hence
    // indicator 3 is 1 for sample 1 and indicator 1 is 1 for sample 2.
    float members[3] = {2.0f, 0.0f, 1.0f};
    clusters.SetColData(members);
    t->SplitCategoryVariable(&clusters, false, "_c");
    ASSERT_TRUE(TableInvariants(*t));
    EXPECT_EQ(t->GetNumVar(), 5);
    EXPECT_EQ(VarName(*t, 1), "K1_c");
    EXPECT_EQ(Value(*t, 3, 1), 1.0f);
    EXPECT_EQ(Value(*t, 1, 2), 1.0f);
    EXPECT_EQ(VarName(*t, 4), "V1");
}

TEST(CategoryFill, SampleSetsNamedLikeTheLevelsGiveTheLevelIndices)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(2, 4);
    // All cells start missing, so a level found afterwards can only come from a sample set. Set
    // and level names match without regard to case, and sample 4, which is in neither set, stays
    // missing.
    MakeCategory(*t, 2, {"Good", "Bad"}, {fMissing, fMissing, fMissing, fMissing});
    AddUserSet(*t, false, "good", "1-2");
    AddUserSet(*t, false, "BAD", "3");
    t->FillCatVarSetLevels(2);
    EXPECT_EQ(Value(*t, 2, 1), 0.0f);
    EXPECT_EQ(Value(*t, 2, 2), 0.0f);
    EXPECT_EQ(Value(*t, 2, 3), 1.0f);
    EXPECT_TRUE(IsMiss(Value(*t, 2, 4)));
}

// --- mixtures -------------------------------------------------------------------------------------

TEST(Mixture, FillingRestoresTheMixtureSum)
{
    // Variables a and b are filled while c is held. They share what c leaves of the sum 1 in their
    // old proportions: 0.2 and 0.2 beside 0.1 share 0.9 as 0.45 each. Two zeros have no
    // proportions and share equally. A missing c takes nothing, so 0.2 and 0.6 become 0.2 / 0.8 =
    // 0.25 and 0.75.
    struct Case {
        float a, b, c;
        float expectA, expectB;
    } cases[] = {
        {0.2f, 0.2f, 0.1f, 0.45f, 0.45f},
        {0.0f, 0.0f, 0.1f, 0.45f, 0.45f},
        {0.2f, 0.6f, fMissing, 0.25f, 0.75f},
    };
    for (const Case& c : cases) {
        test::ScriptedHooks hooks;
        auto t = MakeTable(4, 1);
        for (int v = 1; v <= 3; ++v)
            t->GetXVarProps(v)->SetDataType(DT_MIXTURE);
        CMatrix* m = t->GetRawDataMatrix();
        m->SetValue(c.a, 1, 1, 0);
        m->SetValue(c.b, 2, 1, 0);
        m->SetValue(c.c, 3, 1, 0);
        EXPECT_EQ(t->GetNumMixVars(), 3);
        EXPECT_EQ(t->GetMixVarSet().GetIntervalString(), "1-3");
        t->FillMixVars(CSet("1-2"));
        EXPECT_NEAR(Value(*t, 1, 1), c.expectA, 1e-6);
        EXPECT_NEAR(Value(*t, 2, 1), c.expectB, 1e-6);
        // Variable 4 is no mixture variable and must keep its 401.
        EXPECT_EQ(Value(*t, 4, 1), Cell(4, 1));
    }
}

TEST(Mixture, SettingTheSumCanMoveTheLastLevel)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(2, 1);
    for (int v = 1; v <= 2; ++v) {
        CVarProps* p = t->GetXVarProps(v);
        p->SetDataType(DT_MIXTURE);
        p->GetLevels().push_back(std::make_unique<CVarLevelCont>());
        p->GetLevels().push_back(std::make_unique<CVarLevelCont>());
        // The unchecked cast holds because the level pushed just above is a CVarLevelCont; the
        // later casts rely on the same.
        static_cast<CVarLevelCont*>(p->GetLevels().back().get())->SetValue(1.0f);
    }
    t->SetMixSum(100.0f, false);
    EXPECT_EQ(static_cast<CVarLevelCont*>(t->GetXVarProps(1)->GetLevels().back().get())->GetValue(), 1.0f);
    // The sum is the same as in the call before, yet the last level must still go from 1 to 100:
    // the flag alone decides whether levels move.
    t->SetMixSum(100.0f, true);
    EXPECT_EQ(static_cast<CVarLevelCont*>(t->GetXVarProps(2)->GetLevels().back().get())->GetValue(), 100.0f);
}

TEST(SampleGroups, LevelCodesSelectTheSamples)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(2, 4);
    MakeCategory(*t, 1, {"a", "b"}, {1.0f, 0.0f, 1.0f, 0.0f});
    // The first code asks for level index 1 of variable 1, which samples 1 and 3 hold; -1 puts no
    // condition on a variable, so two of them select all samples.
    EXPECT_EQ(t->MakeGroupSampleSet({1, -1})->GetIntervalString(), "1,3");
    EXPECT_EQ(t->MakeGroupSampleSet({-1, -1})->GetIntervalString(), "1-4");
}

// --- sorting and reorganising ---------------------------------------------------------------------

std::string Order(const CPermutation& p)
{
    // Entry k of a permutation is the old place, from 0 within the selection, of the member that
    // goes to place k. An empty permutation gives an empty text.
    std::string s;
    for (uint32_t e : p) {
        if (!s.empty())
            s += ',';
        s += std::to_string(e);
    }
    return s;
}

TEST(Sort, ByNamesIgnoresCaseAndKeepsTies)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(1, 4);
    const char* names[] = {"b", "A", "a", "C"};
    for (int s = 0; s < 4; ++s)
        t->GetRawDataMatrix()->GetRowNames()[size_t(s)]->SetName(names[s]);
    EXPECT_EQ(Order(t->SortSamplesByNames(CSet("1-4"), true)), "1,2,0,3");
    // Descending is not the ascending order reversed: "A" and "a" are equal, so they keep their
    // original order, 1 before 2, in both directions.
    EXPECT_EQ(Order(t->SortSamplesByNames(CSet("1-4"), false)), "3,0,1,2");
}

TEST(Sort, ByValuesWithMissingAndSecondaryKeys)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(2, 4);
    CMatrix* m = t->GetRawDataMatrix();
    const float prim[] = {3, fMissing, 1, 3}, sec[] = {5, 0, 7, 2};
    for (int s = 0; s < 4; ++s) {
        m->SetValue(prim[s], 1, s + 1, 0);
        m->SetValue(sec[s], 2, s + 1, 0);
    }
    // Missing sorts below any value, so sample 2 comes first and sample 3 with value 1 next.
    // Samples 1 and 4 tie at 3, and the secondary values 5 and 2 put sample 4 first. Descending
    // turns both keys round and puts the missing value last.
    EXPECT_EQ(Order(t->SortSamplesByValues(CSet("1-4"), 1, 2, true)), "1,2,3,0");
    EXPECT_EQ(Order(t->SortSamplesByValues(CSet("1-4"), 1, 2, false)), "0,3,2,1");
}

TEST(Sort, CategoryKeysSortByLevelText)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(1, 2);
    MakeCategory(*t, 1, {"Low", "High"}, {0.0f, 1.0f});
    // "High" comes before "Low" as text; sorting by the level indices would have given "0,1".
    EXPECT_EQ(Order(t->SortSamplesByValues(CSet("1-2"), 1, 1, true)), "1,0");
}

TEST(Sort, BySetsInNameOrder)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(1, 6);
    AddUserSet(*t, false, "Beta", "2,4");
    AddUserSet(*t, false, "Alpha", "4-5");
    // Alpha goes first by name though it was added second, giving samples 4 and 5. Beta then adds
    // only sample 2, since 4 is already placed, and samples 1, 3 and 6, in no set, follow in their
    // old order.
    EXPECT_EQ(Order(t->SortSamplesBySets(CSet("1-6"), nullptr)), "3,4,1,0,2,5");
}

TEST(Reorganise, ReversingTurnsSamplesAndSetsUpsideDown)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(2, 5);
    AddUserSet(*t, false, "Top", "1-2");
    t->GetSamProps(1)->SetTestSampleCode(-1);
    // This only computes the order; the table is unchanged until ReorganiseSams applies it.
    CPermutation p = t->ReverseSamOrder(CSet("1-5"));
    EXPECT_EQ(Order(p), "4,3,2,1,0");
    t->ReorganiseSams(CSet("1-5"), p);
    ASSERT_TRUE(TableInvariants(*t));
    // The set still means S1 and S2, which now stand at 5 and 4; the test sample code moves with
    // S1 in the same way.
    EXPECT_EQ(SetText(*t, false, "Top"), "4-5");
    EXPECT_EQ(SamName(*t, 1), "S5");
    EXPECT_EQ(Value(*t, 2, 1), Cell(2, 5));
    EXPECT_EQ(t->GetSamProps(5)->GetTestSampleCode(), -1);
}

TEST(Reorganise, APermutationOfASelectionMovesOnlyItsMembers)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(10, 1);
    AddUserSet(*t, true, "Nine", "9");
    // The entries are places within the selection 3, 5, 9, not variable numbers: place 3 takes
    // member 2 (V9), place 5 member 0 (V3) and place 9 member 1 (V5).
    t->ReorganiseVars(CSet("3,5,9"), CPermutation{2, 0, 1});
    ASSERT_TRUE(TableInvariants(*t));
    EXPECT_EQ(VarName(*t, 3), "V9");
    EXPECT_EQ(VarName(*t, 5), "V3");
    EXPECT_EQ(VarName(*t, 9), "V5");
    EXPECT_EQ(Value(*t, 3, 1), Cell(9, 1));
    EXPECT_EQ(SetText(*t, true, "Nine"), "3");
}

TEST(Reorganise, ABrokenPermutationIsRefusedAndChangesNothing)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(3, 1);
    // Place 0 occurs twice and place 2 not at all, so applying this would double V1 and lose V3.
    EXPECT_THROW(t->ReorganiseVars(CSet("1-3"), CPermutation{0, 0, 1}), CInternErrException);
    EXPECT_EQ(VarName(*t, 2), "V2");
}

// --- scope, buffers, derived tables --------------------------------------------------------------

TEST(Scope, EachFlagRefusesItsKindOfCell)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(3, 3);
    t->GetRawDataMatrix()->SetValue(fMissing, 2, 2, 0);
    t->GetXVarProps(3)->SetDataType(DT_MIXTURE);
    t->GetXVarProps(1)->SetLockLevel(2);
    t->GetSamProps(1)->SetLockLevel(1);
    t->GetSamProps(3)->SetLockLevel(1);
    t->GetXVarProps(2)->SetLockLevel(1);
    // Variable 2 is missing in sample 2, and the first flag being false refuses missing cells.
    EXPECT_FALSE(t->IsValidScope(CSet("2"), CSet("1-3"), false, true, true, true));
    EXPECT_TRUE(t->IsValidScope(CSet("2"), CSet("1-3"), true, true, true, false)); // 1 + 1 is no lock
    // Only the third flag is false here, and it refuses variable 3 as a mixture variable.
    EXPECT_FALSE(t->IsValidScope(CSet("3"), CSet("1"), true, true, false, true));
    // With the last flag false, lock level 2 of the variable and 1 of the sample together refuse
    // the cell; level 2 beside an unlocked sample, as in the next check, does not.
    EXPECT_FALSE(t->IsValidScope(CSet("1"), CSet("1"), true, true, true, false));
    EXPECT_TRUE(t->IsValidScope(CSet("1"), CSet("2"), true, true, true, false));
}

TEST(Buffers, AnUnchangedBufferWrittenBackChangesNothing)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(4, 5);
    CNameList names;
    auto a = t->MakeTransformationBuffer(CSet("2-3"), CSet("1,4-5"), &names);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Rows(), 3);
    EXPECT_EQ(a->Cols(), 2);
    // The samples of one variable lie side by side in the buffer, so element 1 is the second
    // selected sample, 4, of variable 2.
    EXPECT_EQ(a->GetBuffer()[1], Cell(2, 4));
    // The list has a name for each of the table's four variables, not just the two selected, and
    // begins with the last. Handed back as it is, it must leave V1 in first place.
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names.front()->GetName(), "V4");
    // One changed cell, variable 2 in sample 1, shows that the buffer really is written back.
    a->GetBuffer()[0] = -1.0f;
    t->UseTransformationBuffer(a.get(), CSet("2-3"), CSet("1,4-5"), &names);
    EXPECT_EQ(Value(*t, 2, 1), -1.0f);
    EXPECT_EQ(Value(*t, 3, 5), Cell(3, 5));
    EXPECT_EQ(VarName(*t, 1), "V1");
}

TEST(DerivedTables, FromAVariableRowByRow)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(2, 10);
    CNameList vn, sn;
    for (int i = 0; i < 4; ++i)
        vn.push_back(MakeName("c"));
    for (int i = 0; i < 3; ++i)
        sn.push_back(MakeName("r"));
    // Ten samples go into 4 x 3 = 12 cells, filled row by row: variable v of sample s takes old
    // sample 4(s - 1) + v. So (4, 2) is sample 8 and (2, 3) is sample 10, while (3, 3) would need
    // an eleventh and is missing.
    auto d = t->CreateRawDataFromVar(2, 4, 3, CVarProps(), CSamProps(), std::move(vn), std::move(sn));
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(TableInvariants(*d));
    EXPECT_EQ(Value(*d, 1, 1), Cell(2, 1));
    EXPECT_EQ(Value(*d, 4, 2), Cell(2, 8));
    EXPECT_EQ(Value(*d, 2, 3), Cell(2, 10));
    EXPECT_TRUE(IsMiss(Value(*d, 3, 3)));
}

TEST(XRawMatrix, SelectedRowsAndColumnsWithRoomForTerms)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(4, 5);
    CSet x("2,4");
    // Terms name places within the set, not variable numbers: 1 and 2 are V2 and V4, and the 0
    // ends the term. The one term adds a third column, named "V2*V4".
    x.GetVarInteractions().GetTermArray() = {1, 2, 0};
    auto m = t->SetupXRawIntMatrix(CSet("1,3"), x);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetWidth(), 3);
    EXPECT_EQ(m->GetHeight(), 2);
    EXPECT_EQ(m->GetValue(2, 2, 0), Cell(4, 3));
    EXPECT_EQ(m->GetValue(3, 1, 0), 0.0f);
    EXPECT_EQ(m->GetColNames()[2]->GetName(), "V2*V4");
    // The two functions leave the term column in different states: zeros from SetupXRawIntMatrix,
    // missing values from this call.
    auto c = t->CreateXRawIntMatrix(CSet("1,3"), x, false);
    EXPECT_TRUE(IsMiss(c->GetValue(3, 2, 0)));
}

// --- sets and default sets -------------------------------------------------------------------------

TEST(Sets, LookupsAddingAndRemoving)
{
    test::ScriptedHooks hooks;
    // Lets a call that reports an internal error carry on and return, so that its result can be
    // checked as well as the report.
    hooks.SetContinueOnInternalError(true);
    auto t = MakeTable(3, 3);
    AddUserSet(*t, false, "Mixture", "1");
    EXPECT_NE(t->GetSamSet("mixture"), nullptr);
    auto pre = std::make_unique<CSet>();
    pre->SetSetType(SET_ALLSAMS);
    // The table already has its set of all samples and refuses a second one; 0 is the refusal.
    EXPECT_EQ(t->AddSamSet(std::move(pre)), 0);
    auto dup = std::make_unique<CSet>("2");
    dup->SetSetType(SET_ANYSAMS);
    dup->SetSetName("MIXTURE");
    EXPECT_EQ(t->AddSamSet(std::move(dup)), 0);
    EXPECT_EQ(t->RemoveVarSet("nothing"), nullptr);
    // Three calls were refused but only two internal errors are expected, so one kind of refusal
    // is silent.
    EXPECT_EQ(hooks.internalErrors.size(), 2u);
}

TEST(Sets, DefaultSetsFollowTheirSetsNotTheirPositions)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(4, 4);
    AddUserSet(*t, true, "A", "1");
    AddUserSet(*t, true, "B", "2");
    AddUserSet(*t, true, "C", "3");
    t->SetDefXVarSet("b");
    t->SetDefYVarSet("C");
    // Set positions count from 1 and the set of all variables comes first, so A, B and C are at 2,
    // 3 and 4.
    EXPECT_EQ(t->GetDefXVarSet(), 3);
    // B and C each move down one place, so the stored default positions must be corrected or they
    // would point at the wrong sets.
    auto removed = t->RemoveVarSet("A");
    EXPECT_EQ(t->GetVarSets()[size_t(t->GetDefXVarSet() - 1)]->GetSetName(), "B");
    EXPECT_EQ(t->GetVarSets()[size_t(t->GetDefYVarSet() - 1)]->GetSetName(), "C");
    // C is the default Y set itself; with it gone the default falls back to the set of all
    // variables.
    t->RemoveVarSet("C");
    EXPECT_EQ(t->GetVarSets()[size_t(t->GetDefYVarSet() - 1)]->GetSetType(), SET_ALLVARS);
    t->DeleteVar(1);
    EXPECT_EQ(t->GetVarSets()[size_t(t->GetDefXVarSet() - 1)]->GetSetName(), "B");
}

TEST(Sets, TheAllSetsCannotBeRemoved)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(3, 4);
    AddUserSet(*t, false, "One", "2");
    AddUserSet(*t, true, "Two", "1-2");
    // Position 1 is the set of all samples, or of all variables, so the defaults also show that
    // the refused removals disturbed nothing.
    t->SetDefSamSet(1);
    t->SetDefXVarSet(1);
    for (const char* name : {"All Samples", "all samples"})
        EXPECT_EQ(t->RemoveSamSet(name), nullptr) << name;
    EXPECT_EQ(t->RemoveVarSet("All Variables"), nullptr);
    ASSERT_NE(t->FindSamSetByType(SET_ALLSAMS), nullptr);
    ASSERT_NE(t->FindVarSetByType(SET_ALLVARS), nullptr);
    EXPECT_EQ(t->GetSamSets()[size_t(t->GetDefSamSet() - 1)]->GetSetType(), SET_ALLSAMS);
    EXPECT_EQ(t->GetVarSets()[size_t(t->GetDefXVarSet() - 1)]->GetSetType(), SET_ALLVARS);
    // User sets still go.
    EXPECT_NE(t->RemoveSamSet("One"), nullptr);
    EXPECT_NE(t->RemoveVarSet("two"), nullptr);
    // Refusing to remove these sets is an ordinary answer, not an internal error.
    EXPECT_TRUE(hooks.internalErrors.empty());
}

} // namespace
