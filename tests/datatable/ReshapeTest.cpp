// Changing the table's shape: append, insert, delete, update, transpose, reduce, shift; after
// every operation the table invariants hold, and a refused operation changes nothing.

#include "TableFixture.h"

#include "base/Codes.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace dt_test;

namespace {

// Every TEST_P below runs once with the matrix in memory and once in a scratch file, because the
// operations have to give the same table in both.
class Reshape : public ::testing::TestWithParam<int32_t> {
protected:
    // Lives as long as the test. As no test here lets internal errors continue, a refused
    // operation throws CInternErrException and its text can be read from the hooks.
    test::ScriptedHooks hooks;
};

INSTANTIATE_TEST_SUITE_P(Storage, Reshape, ::testing::Values(MDS_MEMORY, MDS_SCRATCHFILE),
                         [](const auto& info) { return info.param == MDS_MEMORY ? "Memory" : "Scratch"; });

TEST_P(Reshape, CreatedTableHasThePredefinedSetsAndMissingFreeValues)
{
    auto t = MakeTable(3, 2, GetParam());
    EXPECT_TRUE(TableInvariants(*t));
    EXPECT_EQ(t->FindSamSetByType(SET_ALLSAMS)->GetSetName(), "All Samples");
    EXPECT_EQ(t->FindVarSetByType(SET_ALLVARS)->GetSetName(), "All Variables");
    EXPECT_EQ(t->FindVarSetByType(SET_ALLVARS)->GetIntervalString(), "1-3");
    // The lookup by type finds no user set in a new table and reports that with a null pointer.
    EXPECT_EQ(t->FindSamSetByType(SET_ANYSAMS), nullptr);
    EXPECT_EQ(t->GetRawDataMatrix()->GetName(), "RawData");
    EXPECT_EQ(Value(*t, 3, 2), Cell(3, 2));
}

TEST_P(Reshape, InsertingVariablesMovesUserSetsAndFillsMissing)
{
    auto t = MakeTable(10, 4, GetParam());
    AddUserSet(*t, true, "U", "2-5");
    auto rec = std::make_unique<CVarProps>();
    rec->Initialize();
    rec->SetFormatPrecision(2);
    // Kept before the move, to see below that the table takes over this very object for the first
    // new variable and makes separate records with the same settings for the other two.
    CVarProps* pFirst = rec.get();
    // Three variables go in front of variable 1, so every old number rises by 3: the set 2-5
    // becomes 5-8 and V10 becomes variable 13. Null values mean missing cells.
    t->InsertVars(1, std::move(rec), "new", nullptr, 3);
    ASSERT_TRUE(TableInvariants(*t));
    EXPECT_EQ(t->GetNumVar(), 13);
    EXPECT_EQ(SetText(*t, true, "U"), "5-8");
    EXPECT_EQ(t->FindVarSetByType(SET_ALLVARS)->GetIntervalString(), "1-13");
    EXPECT_EQ(t->GetXVarProps(1), pFirst);
    EXPECT_NE(t->GetXVarProps(2), pFirst);
    EXPECT_EQ(t->GetXVarProps(3)->GetFormatPrecision(), 2);
    for (int v = 1; v <= 3; ++v) {
        EXPECT_EQ(VarName(*t, v), "new");
        EXPECT_TRUE(IsMiss(Value(*t, v, 4)));
    }
    EXPECT_EQ(VarName(*t, 4), "V1");
    EXPECT_EQ(Value(*t, 13, 4), Cell(10, 4));
}

TEST_P(Reshape, InsertedValuesAreLaidOutPerVector)
{
    auto t = MakeTable(3, 2, GetParam());
    // Read variable by variable: the first new variable gets 1, 2 and the second 3, 4.
    const float vars[] = {1, 2, 3, 4}; // two columns of two samples
    t->InsertVars(2, std::make_unique<CVarProps>(), "x", vars, 2);
    EXPECT_EQ(Value(*t, 2, 1), 1.0f);
    EXPECT_EQ(Value(*t, 3, 2), 4.0f);
    EXPECT_EQ(Value(*t, 4, 1), Cell(2, 1));
    // For samples the array is read sample by sample, and it needs a value for each of the five
    // variables the table has after the insertion above.
    const float sams[] = {7, 8, 9, 10, 11}; // one row of five variables
    t->InsertSams(2, std::make_unique<CSamProps>(), "s", sams, 1);
    ASSERT_TRUE(TableInvariants(*t));
    EXPECT_EQ(Value(*t, 1, 2), 7.0f);
    EXPECT_EQ(Value(*t, 5, 2), 11.0f);
    EXPECT_EQ(Value(*t, 5, 3), Cell(3, 2));
}

TEST_P(Reshape, InsertedSamplesTakeTheNeighboursDesignPointType)
{
    struct Case {
        // New samples take the type of the sample before them: at 5 that is sample 4 with type 7,
        // not sample 5 with type 1. At 1 nothing stands before, so the old first sample gives its
        // type 3.
        int at;
        int expectedType;
    } cases[] = {{1, 3}, {5, 7}};
    for (const Case& c : cases) {
        auto t = MakeTable(2, 6, GetParam());
        t->GetSamProps(1)->SetSampleType(3);
        t->GetSamProps(4)->SetSampleType(7);
        t->GetSamProps(5)->SetSampleType(1);
        AddUserSet(*t, false, "Q", "1,5-6");
        t->InsertSams(c.at, std::make_unique<CSamProps>(), "n", nullptr, 2);
        ASSERT_TRUE(TableInvariants(*t));
        EXPECT_EQ(t->GetSamProps(c.at)->GetSampleType(), c.expectedType) << c.at;
        EXPECT_EQ(t->GetSamProps(c.at + 1)->GetSampleType(), c.expectedType) << c.at;
        // Only members at or behind the insertion point move by 2: at 1 the set 1,5-6 becomes
        // 3,7-8, while at 5 its member 1 stays.
        EXPECT_EQ(SetText(*t, false, "Q"), c.at == 1 ? "3,7-8" : "1,7-8");
    }
}

TEST_P(Reshape, AppendingKeepsTheTemplateAndFillsMissing)
{
    auto t = MakeTable(2, 3, GetParam());
    CVarProps tmpl;
    tmpl.Initialize();
    tmpl.SetDataType(DT_CATEGORY);
    tmpl.SetVarLevelType(2);
    tmpl.AddCatLevel("lo");
    tmpl.AddCatLevel("hi");
    // The template is passed by reference and must survive: both it and the new variable 4 have
    // two levels afterwards.
    t->ExpandWidth(2, tmpl, "c");
    CSamProps st;
    st.SetTestSampleCode(-1);
    t->ExpandHeight(1, st, "extra");
    ASSERT_TRUE(TableInvariants(*t));
    EXPECT_EQ(tmpl.GetNumLevels(), 2);
    EXPECT_EQ(t->GetXVarProps(4)->GetNumLevels(), 2);
    EXPECT_EQ(t->GetSamProps(4)->GetTestSampleCode(), -1);
    EXPECT_EQ(SamName(*t, 4), "extra");
    // The new sample is missing in old and new variables alike; the loop after this one covers the
    // new variable in the old samples.
    for (int v = 1; v <= 4; ++v)
        EXPECT_TRUE(IsMiss(Value(*t, v, 4))) << v;
    for (int s = 1; s <= 3; ++s)
        EXPECT_TRUE(IsMiss(Value(*t, 3, s))) << s;
    EXPECT_EQ(Value(*t, 2, 3), Cell(2, 3));
}

TEST_P(Reshape, DeletingRenumbersUserSets)
{
    auto t = MakeTable(5, 3, GetParam());
    AddUserSet(*t, true, "All5", "1-5");
    AddUserSet(*t, true, "Gone", "2,4");
    AddUserSet(*t, true, "Top", "5");
    // Variables 1, 3 and 5 remain and become 1, 2 and 3. The set 1-5 shrinks to 1-3 and 5 turns
    // into 3, while a set that loses all its members stays in the table, empty.
    t->DeleteVars(CSet("2,4"));
    ASSERT_TRUE(TableInvariants(*t));
    EXPECT_EQ(SetText(*t, true, "All5"), "1-3");
    EXPECT_EQ(SetText(*t, true, "Gone"), "");
    EXPECT_EQ(SetText(*t, true, "Top"), "3");
    EXPECT_EQ(VarName(*t, 2), "V3");
    EXPECT_EQ(Value(*t, 3, 2), Cell(5, 2));

    AddUserSet(*t, false, "Last", "3");
    t->DeleteSam(1);
    ASSERT_TRUE(TableInvariants(*t));
    EXPECT_EQ(SetText(*t, false, "Last"), "2");
    EXPECT_EQ(Value(*t, 1, 1), Cell(1, 2));
}

TEST_P(Reshape, DeletingEveryVariableIsRefusedAndChangesNothing)
{
    auto t = MakeTable(3, 2, GetParam());
    AddUserSet(*t, true, "U", "1-3");
    // A table must keep at least one variable. The check has to come before sets, records or cells
    // are touched, which the lines below verify.
    EXPECT_THROW(t->DeleteVars(CSet("1-3")), CInternErrException);
    EXPECT_NE(hooks.LastInternalError().find("CRawData::DeleteVars-2"), std::string::npos);
    EXPECT_EQ(t->GetNumVar(), 3);
    EXPECT_EQ(SetText(*t, true, "U"), "1-3");
    EXPECT_EQ(Value(*t, 3, 2), Cell(3, 2));
    EXPECT_TRUE(TableInvariants(*t));
}

TEST_P(Reshape, UpdatingAVariableKeepsItsRecordObject)
{
    auto t = MakeTable(3, 2, GetParam());
    // Others may hold this pointer, so an update has to write into the existing record and not
    // replace it.
    CVarProps* rec = t->GetXVarProps(2);
    CVarProps p;
    p.Initialize();
    p.SetKeptOut(true);
    // Null values mean that only the record changes; the cells stay. The second call passes a
    // column and overwrites them.
    t->UpdateVar(2, p, nullptr);
    EXPECT_EQ(t->GetXVarProps(2), rec);
    EXPECT_TRUE(rec->IsKeptOut());
    EXPECT_EQ(Value(*t, 2, 1), Cell(2, 1));
    const float col[] = {5, 6};
    t->UpdateVar(2, p, col);
    EXPECT_EQ(Value(*t, 2, 2), 6.0f);
}

TEST_P(Reshape, UpdateMatrixClipsUserSetsToTheNewTable)
{
    auto t = MakeTable(6, 6, GetParam());
    AddUserSet(*t, true, "V", "2-6");
    AddUserSet(*t, false, "S", "5-6");
    CVarPropsList vars;
    CSamPropsList sams;
    for (int i = 0; i < 3; ++i)
        vars.push_back(std::make_unique<CVarProps>());
    for (int i = 0; i < 2; ++i)
        sams.push_back(std::make_unique<CSamProps>());
    // Laid out variable by variable for 3 variables and 2 samples, so variable 2 starts with 3.
    const float values[6] = {1, 2, 3, 4, 5, 6};
    // Set members beyond the new size are dropped: 2-6 is cut to 2-3, and 5-6 ends up empty as
    // only two samples are left.
    t->UpdateMatrix(values, 3, 2, std::move(vars), std::move(sams), {}, {});
    ASSERT_TRUE(TableInvariants(*t));
    EXPECT_EQ(SetText(*t, true, "V"), "2-3");
    EXPECT_EQ(SetText(*t, false, "S"), "");
    EXPECT_EQ(Value(*t, 2, 1), 3.0f);
}

TEST(ReshapeDataFile, AReshapeOfATableReadInPlaceIsRefused)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto t = MakeTable(3, 2);
    std::string path = dir.File("t.00D");
    t->SaveToFile(path);
    // Declared after dir and therefore destroyed before it, as the table reads its values from a
    // file in that directory.
    CRawData in;
    in.Initialize();
    in.FastLoadFromFile(path.c_str(), MDS_DATAFILE, true, true, false);
    // With MDS_DATAFILE the values stay in the saved file, so a change of shape is refused and the
    // table remains readable as it was.
    EXPECT_THROW(in.ExpandWidth(1, CVarProps(), "x"), CInternErrException);
    EXPECT_EQ(in.GetNumVar(), 3);
    EXPECT_EQ(Value(in, 3, 2), Cell(3, 2));
    EXPECT_TRUE(TableInvariants(in));
}

// --- transposing ----------------------------------------------------------------------------------

TEST_P(Reshape, TransposeSwapsValuesNamesAndSetSides)
{
    auto t = MakeTable(3, 4, GetParam());
    AddUserSet(*t, false, "SamSet", "2-4");
    AddUserSet(*t, true, "VarSet", "1,3");
    t->SetDefXVarSet("VarSet");
    // Set to a value that must not survive: the new samples come from the variables, and the code
    // is 1 after transposing.
    t->GetSamProps(1)->SetTestSampleCode(-1);
    CVarProps tmpl;
    tmpl.Initialize();
    // The new variables were samples and have no variable records, so their settings come from
    // this template.
    tmpl.SetPixelWidth(75);
    t->Transpose(tmpl);
    ASSERT_TRUE(TableInvariants(*t));
    EXPECT_EQ(t->GetNumVar(), 4);
    EXPECT_EQ(t->GetNumSam(), 3);
    EXPECT_EQ(Value(*t, 4, 2), Cell(2, 4));
    EXPECT_EQ(VarName(*t, 1), "S1");
    EXPECT_EQ(SamName(*t, 3), "V3");
    EXPECT_EQ(SetText(*t, true, "SamSet"), "2-4");
    // The set changes its type along with its side, or it would be a sample set in the list of
    // variable sets.
    EXPECT_EQ(t->GetVarSet("SamSet")->GetSetType(), SET_ANYVARS);
    EXPECT_EQ(SetText(*t, false, "VarSet"), "1,3");
    EXPECT_EQ(t->GetXVarProps(2)->GetPixelWidth(), 75);
    EXPECT_EQ(t->GetSamProps(1)->GetTestSampleCode(), 1);
    // The default X set left the variable sets: it falls back to the all-variables set.
    EXPECT_EQ(t->GetVarSets()[size_t(t->GetDefXVarSet() - 1)]->GetSetType(), SET_ALLVARS);
}

TEST_P(Reshape, TransposeWorksInTheMatrixOwnStorageAndTheDefaultSetsChangeSidesWithTheirSets)
{
    auto t = MakeTable(3, 4, GetParam());
    AddUserSet(*t, false, "SamSet", "2-4");
    AddUserSet(*t, true, "VarSet", "1,3");
    AddUserSet(*t, true, "YSet", "2");
    t->SetDefSamSet("SamSet");
    t->SetDefXVarSet("VarSet");
    t->SetDefYVarSet("YSet");
    // Held to show that the matrix is transposed in place and not exchanged for another object.
    const CMatrix* pMatrix = t->GetRawDataMatrix();
    const std::vector<float> before = AllValues(*t);
    CVarProps tmpl;
    tmpl.Initialize();
    t->Transpose(tmpl);
    ASSERT_TRUE(TableInvariants(*t));
    // The same matrix object, in the same storage, transposed.
    EXPECT_EQ(t->GetRawDataMatrix(), pMatrix);
    EXPECT_EQ(t->GetRawDataMatrix()->GetDataStorage(), GetParam());
    // AllValues lists 4 samples per variable, so old cell (v, s) is at (v - 1) * 4 + s - 1; for v
    // = 2, s = 3 that is 6.
    for (int v = 1; v <= 3; ++v)
        for (int s = 1; s <= 4; ++s)
            EXPECT_EQ(Value(*t, s, v), before[size_t((v - 1) * 4 + (s - 1))]) << v << "," << s;
    auto defName = [](const CSetList& list, int32_t n) {
        return n >= 1 && size_t(n) <= list.size() ? list[size_t(n - 1)]->GetSetName() : std::string("<none>");
    };
    // The defaults follow their sets to the other side: the X set becomes the sample default and
    // the sample set the X default. The Y default has no counterpart among the samples, so it
    // falls back to the set of all variables.
    EXPECT_EQ(defName(t->GetSamSets(), t->GetDefSamSet()), "VarSet");
    EXPECT_EQ(defName(t->GetVarSets(), t->GetDefXVarSet()), "SamSet");
    EXPECT_EQ(t->GetVarSets()[size_t(t->GetDefYVarSet() - 1)]->GetSetType(), SET_ALLVARS);
}

// --- reducing -----------------------------------------------------------------------------------------

TEST_P(Reshape, ReducingVariablesAveragesGroupsAndNamesThemByTheMiddleMember)
{
    // Variables 1-10 are grouped, 11 and 12 stay. Factor 4 gives 1-4, 5-8 and the short group
    // 9-10, each named by its second member: V2, V6, V10. With factor 3 the last group is V10
    // alone, which keeps its name. The number of variables is the number of groups plus 2.
    struct Case {
        int factor;
        std::vector<std::string> keptNames;
        int numVars;
    } cases[] = {
        {4, {"V2", "V6", "V10", "V11", "V12"}, 5},
        {3, {"V2", "V5", "V8", "V10", "V11", "V12"}, 6},
        {5, {"V3", "V8", "V11", "V12"}, 4},
        {2, {"V1", "V3", "V5", "V7", "V9", "V11", "V12"}, 7},
    };
    for (const Case& c : cases) {
        auto t = MakeTable(12, 3, GetParam());
        // Reducing works only on a matrix in memory, so the scratch run changes the storage first;
        // ReduceStorage below covers the refusal.
        if (GetParam() != MDS_MEMORY)
            t->GetRawDataMatrix()->SetDataStorage(MDS_MEMORY);
        // Variable 3 falls into the first group for factors 3 and up, but into the second, 3-4,
        // for factor 2; the set must follow it there.
        AddUserSet(*t, true, "Three", "3");
        CMatrix* m = t->GetRawDataMatrix();
        m->SetValue(fMissing, 2, 1, m->GetStartPln());
        t->ReduceVars(CSet("1-10"), CSet("1-2"), c.factor);
        ASSERT_TRUE(TableInvariants(*t)) << c.factor;
        ASSERT_EQ(t->GetNumVar(), c.numVars) << c.factor;
        for (size_t i = 0; i < c.keptNames.size(); ++i)
            EXPECT_EQ(VarName(*t, int(i) + 1), c.keptNames[i]) << c.factor;
        // The first group's mean over the samples of the scope; sample 3 keeps its value.
        float sum = 0;
        int n = 0;
        // The missing cell of variable 2 counts neither in the sum nor in the divisor, so factor 4
        // averages three values.
        for (int v = 1; v <= c.factor; ++v)
            if (v != 2) {
                sum += Cell(v, 1);
                ++n;
            }
        EXPECT_FLOAT_EQ(Value(*t, 1, 1), sum / float(n)) << c.factor;
        EXPECT_EQ(Value(*t, 1, 3), Cell(1, 3)) << c.factor;
        EXPECT_EQ(SetText(*t, true, "Three"), c.factor >= 3 ? "1" : "2") << c.factor;
    }
}

TEST_P(Reshape, ReducingSamplesAveragesDownTheColumns)
{
    auto t = MakeTable(2, 5, GetParam());
    if (GetParam() != MDS_MEMORY)
        t->GetRawDataMatrix()->SetDataStorage(MDS_MEMORY);
    // Groups are 1-2, 3-4 and 5. The last has a single member, whose value is its own mean.
    t->ReduceSams(CSet("1"), CSet("1-5"), 2);
    ASSERT_TRUE(TableInvariants(*t));
    ASSERT_EQ(t->GetNumSam(), 3);
    EXPECT_FLOAT_EQ(Value(*t, 1, 2), (Cell(1, 3) + Cell(1, 4)) / 2);
    EXPECT_FLOAT_EQ(Value(*t, 1, 3), Cell(1, 5));
    // Outside the scope nothing is averaged: the second group takes the value of its first member,
    // sample 3.
    EXPECT_EQ(Value(*t, 2, 2), Cell(2, 3)); // not in the variable scope
}

TEST(ReduceStorage, ReducingAScratchTableIsReportedFirst)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(4, 2, MDS_SCRATCHFILE);
    // The storage is checked before anything is changed, so the table still has its four
    // variables.
    EXPECT_THROW(t->ReduceVars(CSet("1-4"), CSet("1-2"), 2), CInternErrException);
    EXPECT_NE(hooks.LastInternalError().find("CRawData::ReduceVars-4"), std::string::npos);
    EXPECT_EQ(t->GetNumVar(), 4);
}

// --- shifting ----------------------------------------------------------------------------------------

TEST_P(Reshape, ShiftingMovesTheSelectedVariablesAgainstTheOthers)
{
    // The table grows by the shift of 2, and one side moves down by it. Shifting up leaves the
    // selected variables in rows 1-10 and puts the others in 3-12; shifting down does the reverse.
    struct Case {
        bool up;
        int firstOldRowOfSelected; // table row holding the selected variables' old sample 1
        int firstOldRowOfOthers;
    } cases[] = {{true, 1, 3}, {false, 3, 1}};
    for (const Case& c : cases) {
        auto t = MakeTable(4, 10, GetParam());
        AddUserSet(*t, false, "First", "1");
        CSamProps tmpl;
        if (c.up)
            t->ShiftUpVars(CSet("2-3"), 2, tmpl, "shift");
        else
            t->ShiftDownVars(CSet("2-3"), 2, tmpl, "shift");
        ASSERT_TRUE(TableInvariants(*t));
        ASSERT_EQ(t->GetNumSam(), 12);
        for (int s = 1; s <= 10; ++s) {
            EXPECT_EQ(Value(*t, 2, c.firstOldRowOfSelected + s - 1), Cell(2, s));
            EXPECT_EQ(Value(*t, 1, c.firstOldRowOfOthers + s - 1), Cell(1, s));
        }
        // The rows that a variable does not reach are missing: after shifting up, row 11 for the
        // selected variable 3 and row 1 for the unselected variable 4.
        EXPECT_TRUE(IsMiss(Value(*t, 3, c.up ? 11 : 1)));
        EXPECT_TRUE(IsMiss(Value(*t, 4, c.up ? 1 : 11)));
        // Shifting up adds the new samples in front, so the set holding sample 1 moves to 3;
        // shifting down adds them at the end and the set stays.
        EXPECT_EQ(SamName(*t, c.up ? 1 : 12), "shift");
        EXPECT_EQ(SetText(*t, false, "First"), c.up ? "3" : "1");
    }
}

} // namespace
