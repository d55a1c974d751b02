// The three-way table: creation and predefined sets, conversions, the image, layout changes and
// exchanges, the two-way shape operations and the primary and secondary vector operations.

#include "Raw3DTestSupport.h"
#include "TableFixture.h"

#include "base/Codes.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "store/Record.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace dt_test;

namespace {

// Stands for a missing cell in the expected rows below. Those rows are compared with ==, so this
// works only while the missing value equals itself, which a NaN would not.
const float m = fMissing;

std::string SetOfType(const CSetList& list, int32_t nType)
{
    for (const auto& s : list)
        if (s->GetSetType() == nType)
            return s->GetSetName() + " " + s->GetIntervalString();
    return "<none>";
}

// Covers the four combinations of secondary counts: variables only, samples only, neither and
// both. The secondary count multiplies the side it belongs to, so 3 x 4 variables give 12 columns
// and 10 x 2 samples give 20 rows.
TEST(Raw3D, CreationLayoutsAndPredefinedSets)
{
    test::ScriptedHooks hooks;
    auto t = Make3D(3, 4, 10);
    EXPECT_EQ(t->GetRawDataMatrix()->GetWidth(), 12);
    EXPECT_EQ(t->GetRawDataMatrix()->GetHeight(), 10);
    EXPECT_EQ(t->GetDataLayout(), DL_OV2);
    EXPECT_EQ(SetOfType(t->GetVarSets(), SET_ALLPRIVARS), "All Primary Variables 1-3");
    EXPECT_EQ(SetOfType(t->GetVarSets(), SET_ALLSECVARS), "All Secondary Variables 1-4");
    EXPECT_TRUE(TableInvariants(*t));
    EXPECT_EQ(t->GetFileTypeCode(), FTC_DATA_3D);
    EXPECT_TRUE(t->Is3DDataSet());

    auto o = std::make_unique<CRaw3DData>();
    o->Initialize();
    o->CreateMatrix(3, 0, 10, 2, CVarProps(), CSamProps(), CNameList(), CNameList());
    EXPECT_EQ(o->GetRawDataMatrix()->GetWidth(), 3);
    EXPECT_EQ(o->GetRawDataMatrix()->GetHeight(), 20);
    EXPECT_EQ(o->GetDataLayout(), DL_O2V);
    EXPECT_EQ(SetOfType(o->GetSamSets(), SET_ALLPRISAMS), "All Primary Samples 1-10");
    EXPECT_EQ(SetOfType(o->GetSamSets(), SET_ALLSECSAMS), "All Secondary Samples 1-2");
    EXPECT_TRUE(TableInvariants(*o));
    EXPECT_TRUE(hooks.internalErrors.empty());

    // From here on internal errors are expected, so the hooks must let the code run on after them;
    // the check just above has already shown that the two regular creations raised none.
    hooks.SetContinueOnInternalError(true);
    auto z = std::make_unique<CRaw3DData>();
    z->Initialize();
    z->CreateMatrix(3, 0, 10, 0, CVarProps(), CSamProps(), CNameList(), CNameList());
    EXPECT_EQ(hooks.internalErrors.size(), 2u); // checks 5 and 6
    EXPECT_EQ(z->GetRawDataMatrix()->GetWidth(), 3);
    // With both secondary counts zero the two layout predicates hold at once, so they do not
    // exclude each other. GetDataLayout still has to give one answer, and that is DL_O2V.
    EXPECT_TRUE(z->IsOV2DataLayout() && z->IsO2VDataLayout());
    EXPECT_EQ(z->GetDataLayout(), DL_O2V);
    EXPECT_TRUE(TableInvariants(*z));

    auto both = std::make_unique<CRaw3DData>();
    both->Initialize();
    // Secondary variables and secondary samples together are refused: the call returns null and
    // the table is left without a matrix, so a caller has to test the result before using it.
    EXPECT_EQ(both->CreateMatrix(3, 2, 10, 2, CVarProps(), CSamProps(), CNameList(), CNameList()), nullptr);
    EXPECT_EQ(both->GetRawDataMatrix(), nullptr);
}

// All numbers are 1-based. With S secondary variables, column c belongs to primary (c - 1) / S + 1
// and secondary (c - 1) % S + 1. For S = 4, column 8 gives 7 / 4 + 1 = 2 and 7 % 4 + 1 = 4, while
// column 9 starts the block of primary 3.
TEST(Raw3D, VectorNumberConversions)
{
    test::ScriptedHooks hooks;
    auto t = Make3D(3, 4, 2);
    EXPECT_EQ(t->Col2PriVar(8), 2);
    EXPECT_EQ(t->Col2SecVar(8), 4);
    EXPECT_EQ(t->Col2PriVar(9), 3);
    EXPECT_EQ(t->Col2SecVar(9), 1);
    EXPECT_EQ(t->PriVar2Col(3), 9);
    // The target set starts with member 1 to show that the conversion adds to it and does not
    // clear it: secondary 2 yields columns 2, 6 and 10, and the 1 is still there.
    CSet cols("1");
    t->SecVarSet2ColSet(CSet("2"), &cols);
    EXPECT_EQ(cols.GetIntervalString(), "1-2,6,10");
    CSet block;
    t->PriVarSet2ColSet(CSet("2"), &block);
    EXPECT_EQ(block.GetIntervalString(), "5-8");
    CSet pri, sec;
    // Columns 4, 5 and 12 are the pairs (1,4), (2,1) and (3,4). Each conversion keeps one half of
    // the pairs and merges duplicates, so secondary 4 appears once although two columns have it.
    t->ColSet2PriVarSet(CSet("4-5,12"), &pri);
    t->ColSet2SecVarSet(CSet("4-5,12"), &sec);
    EXPECT_EQ(pri.GetIntervalString(), "1-3");
    EXPECT_EQ(sec.GetIntervalString(), "1,4");

    // An O2V table: S = 0 never divides.
    t->SetDataLayout(DL_O2V);
    // The table now has 3 columns and 2 x 4 = 8 rows. A column is a primary variable by itself,
    // with secondary number 1. Row 5 is the first row of sample 2, because 4 / 4 + 1 = 2 and 4 % 4
    // + 1 = 1.
    EXPECT_EQ(t->Col2PriVar(3), 3);
    EXPECT_EQ(t->Col2SecVar(3), 1);
    EXPECT_EQ(t->Row2PriSam(5), 2);
    EXPECT_EQ(t->Row2SecSam(5), 1);
    EXPECT_EQ(t->PriSam2Row(2), 5);
}

TEST(Raw3D, ImageRoundTripAndDamagedCounts)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto t = Make3D(2, 3, 4);
    // Set to a nonzero value so that the zeros expected further down prove something: neither the
    // file nor the copy constructor carries this default over.
    t->SetDefSecXVarSet(2);
    AddUserSet(*t, true, "Firsts", "1,4");
    std::string a = dir.File("a.00D"), b = dir.File("b.00D");
    t->SaveToFile(a);
    std::string bytes = test::ReadFileBytes(a);
    // The size the table announces must equal what it writes. This is an assertion that stops the
    // test, since the reads at fixed offsets below rely on the buffer being complete.
    ASSERT_EQ(int64_t(bytes.size()), int64_t(t->GetChunkSize(true)));
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    EXPECT_EQ(rec::GetI32(p, 80), FTC_DATA_3D);
    // The four counts lie side by side in the order primary variables, secondary variables,
    // primary samples, secondary samples. The damage cases further down overwrite these same
    // offsets.
    EXPECT_EQ(rec::GetI32(p, 768), 2);
    EXPECT_EQ(rec::GetI32(p, 772), 3);
    EXPECT_EQ(rec::GetI32(p, 776), 4);
    EXPECT_EQ(rec::GetI32(p, 780), 0);

    auto in = std::make_unique<CRaw3DData>();
    in->Initialize();
    in->FastLoadFromFile(a.c_str(), MDS_MEMORY, true, true, false);
    EXPECT_EQ(in->GetNumPriVars(), 2);
    EXPECT_EQ(in->GetNumSecVars(), 3);
    EXPECT_EQ(in->GetNumPriSams(), 4);
    EXPECT_EQ(in->GetNumSecSams(), 0);
    EXPECT_EQ(in->GetDefSecXVarSet(), 0);
    EXPECT_TRUE(TableInvariants(*in));
    EXPECT_EQ(Rows(*in), Rows(*t));
    EXPECT_EQ(SetText(*in, true, "Firsts"), "1,4");
    CRaw3DData copy(*t);
    EXPECT_EQ(copy.GetDefSecXVarSet(), 0);
    EXPECT_EQ(copy.GetNumSecVars(), 3);

    // Counts that do not fit the matrix make the file a damaged one.
    struct Damage {
        size_t off;
        int32_t value;
    };
    // The matrix is 6 columns by 4 rows. The cases claim 3 x 3 = 9 columns, a negative secondary
    // count, secondary samples beside secondary variables (4 x 2 = 8 rows), and zero samples.
    for (const Damage& d : {Damage{768, 3}, Damage{772, -3}, Damage{780, 2}, Damage{776, 0}}) {
        // Starts again from the good bytes, so a single count is wrong in each case and a refusal
        // can be put down to it.
        std::string bad = bytes;
        rec::PutI32(reinterpret_cast<uint8_t*>(bad.data()), d.off, d.value);
        test::WriteFileBytes(b, bad);
        auto x = std::make_unique<CRaw3DData>();
        x->Initialize();
        try {
            x->FastLoadFromFile(b.c_str(), MDS_MEMORY, true, true, false);
            ADD_FAILURE() << "loaded counts damaged at " << d.off;
        } catch (const CExtFileException& e) {
            // The cause matters as well as the type: bad counts must be reported as a file of the
            // wrong kind, not as some other read error.
            EXPECT_EQ(e.m_cause, FE_NOT_KEST_FILE);
        }
    }
}

// Going from OV2 to O2V moves the secondary mode from the columns to the rows: 6 x 4 becomes 2 x
// 12. Names are split or joined to match, so column "A-u" and row "s1" become column "A" and row
// "s1-u".
TEST(Raw3D, SetDataLayoutMovesValuesNamesAndSets)
{
    test::ScriptedHooks hooks;
    auto t = Make3D(2, 3, 4);
    AddUserSet(*t, true, "Cols", "1-4,6");
    AddUserSet(*t, false, "Rows", "2-4");
    const auto before = Rows(*t);
    const auto colsBefore = ColNames(*t), rowsBefore = RowNames(*t);
    t->SetDataLayout(DL_O2V);
    ASSERT_TRUE(TableInvariants(*t));
    EXPECT_EQ(t->GetRawDataMatrix()->GetWidth(), 2);
    EXPECT_EQ(t->GetRawDataMatrix()->GetHeight(), 12);
    // Row 8 is sample 3, secondary 2 (7 / 3 + 1 and 7 % 3 + 1), and column 2 is primary 2. In the
    // old layout that was column (2 - 1) * 3 + 2 = 5 of row 3, value 322.
    EXPECT_EQ(Value(*t, 2, 8), before[2][4]); // column 5, row 3
    EXPECT_EQ(ColNames(*t), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(RowNames(*t)[0], "s1-u");
    EXPECT_EQ(RowNames(*t)[4], "s2-v");
    // A variable set shrinks to the primaries its columns belonged to: columns 1-3 are primary 1,
    // columns 4 and 6 are primary 2.
    EXPECT_EQ(SetText(*t, true, "Cols"), "1-2");
    // A sample set keeps its numbers as they are; it is not spread over the rows 4-12 that samples
    // 2-4 now occupy.
    EXPECT_EQ(SetText(*t, false, "Rows"), "2-4");
    EXPECT_EQ(SetOfType(t->GetVarSets(), SET_ALLPRIVARS), "<none>");
    t->SetDataLayout(DL_O2V); // already: nothing
    t->SetDataLayout(DL_OV2);
    ASSERT_TRUE(TableInvariants(*t));
    // Values and names survive the round trip. The user sets are not compared, because 1-4,6 was
    // reduced to 1-2 and no longer tells which columns were in it.
    EXPECT_EQ(Rows(*t), before);
    EXPECT_EQ(ColNames(*t), colsBefore);
    EXPECT_EQ(RowNames(*t), rowsBefore);
    EXPECT_TRUE(hooks.internalErrors.empty());
}

// Modes 2 to 4 exchange within OV2 and modes 6 to 8 within O2V, and each is its own inverse. The
// three dimensions 2, 3 and 4 all differ, so a mixed-up count shows in the shape or the values.
TEST(Raw3D, EachExchangeAppliedTwiceRestores)
{
    test::ScriptedHooks hooks;
    for (int mode : {2, 3, 4, 6, 7, 8}) {
        auto t = Make3D(2, 3, 4);
        if (mode >= 6)
            t->SetDataLayout(DL_O2V);
        AddUserSet(*t, true, "V", "1-2");
        AddUserSet(*t, false, "S", "1,3");
        const auto values = Rows(*t);
        const auto cols = ColNames(*t), rows = RowNames(*t);
        for (int i = 0; i < 2; ++i) {
            if (mode <= 4)
                t->Swap3DOV2Layout(mode);
            else
                t->Swap3DO2VLayout(mode);
            // Checked after the first exchange too, since a broken intermediate table could still
            // come back right after the second.
            ASSERT_TRUE(TableInvariants(*t)) << mode;
        }
        EXPECT_EQ(Rows(*t), values) << mode;
        EXPECT_EQ(ColNames(*t), cols) << mode;
        EXPECT_EQ(RowNames(*t), rows) << mode;
    }
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST(Raw3D, ExchangeNamesAndUserSets)
{
    test::ScriptedHooks hooks;
    auto t = Make3D(2, 3, 4);
    // Three names that do not split into two proper parts: no hyphen, an empty first part and an
    // empty second part. The exchange swaps the parts around the hyphen and puts "*" where one is
    // lacking, while the regular "B-u" simply becomes "u-B".
    t->GetRawDataMatrix()->GetColNames()[0]->SetName("Cx");
    t->GetRawDataMatrix()->GetColNames()[1]->SetName("-x");
    t->GetRawDataMatrix()->GetColNames()[2]->SetName("A-");
    AddUserSet(*t, true, "Second", "2,5");
    t->Swap3DOV2Layout(2);
    // New column (s, p) = (s - 1) P + p.
    EXPECT_EQ(ColNames(*t)[0], "Cx-*");
    EXPECT_EQ(ColNames(*t)[2], "x-*");
    EXPECT_EQ(ColNames(*t)[4], "*-A");
    EXPECT_EQ(ColNames(*t)[1], "u-B");
    EXPECT_EQ(SetText(*t, true, "Second"), "3-4"); // old 2 = (1, 2) -> 3, old 5 = (2, 2) -> 4

    auto u = Make3D(2, 3, 4);
    AddUserSet(*u, false, "Late", "2-4");
    AddUserSet(*u, true, "Wide", "1-6");
    // Mode 3 exchanges primary variables with samples, so 2 x 3 columns by 4 rows becomes 4 x 3 =
    // 12 columns by 2 rows. User sets keep their numbers and lose those beyond the new size: of
    // samples 2-4 just 2 is left, while 1-6 still fits.
    u->Swap3DOV2Layout(3);
    EXPECT_EQ(u->GetNumPriVars(), 4);
    EXPECT_EQ(u->GetNumPriSams(), 2);
    EXPECT_EQ(u->GetRawDataMatrix()->GetWidth(), 12);
    EXPECT_EQ(SetText(*u, false, "Late"), "2");
    EXPECT_EQ(SetText(*u, true, "Wide"), "1-6");
    EXPECT_TRUE(TableInvariants(*u));

    // Mode 6 renumbers the user sample sets by its permutation: row (n, t) goes to (t, n).
    auto o = Make3D(2, 3, 2);
    o->SetDataLayout(DL_O2V); // N = 2, T = 3: rows (1,1) (1,2) (1,3) (2,1) (2,2) (2,3)
    AddUserSet(*o, false, "Pair", "2,4");
    o->Swap3DO2VLayout(6); // new rows (t, n) = (t - 1) 2 + n
    // Old row 2 is (1,2) and goes to (2 - 1) * 2 + 1 = 3; old row 4 is (2,1) and goes to (1 - 1) *
    // 2 + 2 = 2. Hence 2,4 turns into 2-3.
    EXPECT_EQ(SetText(*o, false, "Pair"), "2-3");
    EXPECT_TRUE(TableInvariants(*o));

    hooks.SetContinueOnInternalError(true);
    auto before = Rows(*u);
    u->Swap3DO2VLayout(6); // wrong family: refused
    u->Swap3DOV2Layout(6); // wrong mode: refused
    EXPECT_EQ(hooks.internalErrors.size(), 2u);
    EXPECT_EQ(Rows(*u), before);
}

// A plain insert or delete is allowed on the side that has no secondary count. On the other side a
// single row or column would break the blocks, so the call is reported and leaves the table alone.
// In OV2 the free side is the samples, in O2V the variables.
TEST(Raw3D, TwoWayShapeOperationsActOnTheFoldedModeOnly)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    auto t = Make3D(2, 3, 4);
    t->ExpandHeight(2, CSamProps(), "new");
    EXPECT_EQ(t->GetNumPriSams(), 6);
    t->DeleteSams(CSet("1,6"));
    EXPECT_EQ(t->GetNumPriSams(), 4);
    EXPECT_TRUE(TableInvariants(*t));
    const auto before = Rows(*t);
    t->ExpandWidth(1, CVarProps(), "x"); // unfolded: refused
    t->DeleteVar(1);
    EXPECT_EQ(hooks.internalErrors.size(), 2u);
    EXPECT_EQ(Rows(*t), before);
    EXPECT_TRUE(TableInvariants(*t));

    t->SetDataLayout(DL_O2V);
    t->InsertVar(1, std::make_unique<CVarProps>(), "first", nullptr);
    EXPECT_EQ(t->GetNumPriVars(), 3);
    EXPECT_TRUE(TableInvariants(*t));
    t->InsertSam(1, std::make_unique<CSamProps>(), "s", nullptr);
    EXPECT_EQ(hooks.internalErrors.size(), 3u);
    EXPECT_TRUE(TableInvariants(*t));
}

TEST(Raw3D, PrimaryAndSecondaryVariables)
{
    test::ScriptedHooks hooks;
    auto t = Make3D(3, 4, 2);
    // Two new primaries bring a full block of 4 columns each, so columns 13-20 are added and
    // filled with missing values, and the predefined set grows to 1-5.
    t->AppendPriVar(2, CVarProps(), "*");
    EXPECT_EQ(t->GetRawDataMatrix()->GetWidth(), 20);
    EXPECT_TRUE(IsMiss(Value(*t, 13, 1)) && IsMiss(Value(*t, 20, 2)));
    EXPECT_EQ(SetOfType(t->GetVarSets(), SET_ALLPRIVARS), "All Primary Variables 1-5");
    EXPECT_TRUE(TableInvariants(*t));

    auto u = Make3D(3, 2, 2);
    AddUserSet(*u, true, "Three", "3");
    CVarProps cat;
    cat.Initialize();
    cat.SetDataType(DT_CATEGORY);
    cat.AddCatLevel("lo");
    cat.AddCatLevel("hi");
    *u->GetXVarProps(1) = cat;
    CVarProps templ;
    templ.Initialize();
    // A new secondary adds one column at the end of each block: S goes from 2 to 3 and the new
    // columns are 3, 6 and 9. Old column 3, the pair (2,1), moves to (2 - 1) * 3 + 1 = 4, and its
    // value 121 and the user set follow it.
    u->AppendSecVar(1, templ, "*");
    EXPECT_EQ(u->GetRawDataMatrix()->GetWidth(), 9);
    for (int c : {3, 6, 9})
        EXPECT_TRUE(IsMiss(Value(*u, c, 1))) << c;
    EXPECT_EQ(Value(*u, 4, 1), 121.0f);
    EXPECT_EQ(SetText(*u, true, "Three"), "4");
    EXPECT_EQ(SetOfType(u->GetVarSets(), SET_ALLSECVARS), "All Secondary Variables 1-3");
    // Column 1 was made a category variable, and the new column of its block takes over that type
    // with both levels. Column 6, in a block without categories, does not, and the caller's
    // template stays unchanged.
    EXPECT_TRUE(u->GetXVarProps(3)->IsCategoryVar());
    EXPECT_EQ(u->GetXVarProps(3)->GetNumLevels(), 2);
    EXPECT_FALSE(u->GetXVarProps(6)->IsCategoryVar());
    EXPECT_FALSE(templ.IsCategoryVar());
    EXPECT_TRUE(TableInvariants(*u));

    auto v = Make3D(2, 3, 2);
    auto rec = std::make_unique<CVarProps>();
    rec->Initialize();
    // Kept for comparing addresses, as ownership passes to the table. The first column of the new
    // block must hold this very object and the next one an object of its own; sharing one would
    // give it two owners.
    const CVarProps* pGiven = rec.get();
    v->InsertPriVar(2, std::move(rec), "*");
    EXPECT_EQ(v->GetXVarProps(4), pGiven);
    EXPECT_NE(v->GetXVarProps(5), pGiven);
    EXPECT_TRUE(IsMiss(Value(*v, 4, 1)) && IsMiss(Value(*v, 6, 2)));
    EXPECT_EQ(Value(*v, 7, 1), 121.0f);
    EXPECT_TRUE(TableInvariants(*v));

    auto w = Make3D(2, 2, 1);
    w->InsertSecVar(1, std::make_unique<CVarProps>(), "*");
    // Inserting before secondary 1 puts a missing column in front of each block, not just at the
    // start of the table.
    EXPECT_EQ(Rows(*w), (std::vector<std::vector<float>>{{m, 111, 112, m, 121, 122}}));
    EXPECT_TRUE(TableInvariants(*w));

    auto d = Make3D(3, 2, 1);
    d->DeletePriVar(CSet("2"));
    EXPECT_EQ(Rows(*d), (std::vector<std::vector<float>>{{111, 112, 131, 132}}));
    EXPECT_EQ(d->GetNumPriVars(), 2);
    EXPECT_TRUE(TableInvariants(*d));

    auto e = Make3D(2, 3, 1);
    AddUserSet(*e, true, "All", "1-6");
    // Secondary 1 is columns 1 and 4, one from each block. The set that covered all six columns
    // closes up to 1-4.
    e->DeleteSecVar(CSet("1"));
    EXPECT_EQ(Rows(*e), (std::vector<std::vector<float>>{{112, 113, 122, 123}}));
    EXPECT_EQ(SetText(*e, true, "All"), "1-4");
    EXPECT_TRUE(TableInvariants(*e));
    EXPECT_TRUE(hooks.internalErrors.empty());
}

// Six edits, each breaking one precondition. The error count shows that every one was reported,
// and the comparisons that none had already changed values or names before it was refused.
TEST(Raw3D, RefusedVectorEditsChangeNothing)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    auto t = Make3D(3, 2, 2);
    const auto before = Rows(*t);
    const auto names = ColNames(*t);
    t->DeletePriVar(CSet("1-3"));                           // nothing would remain
    t->InsertPriVar(5, std::make_unique<CVarProps>(), "*"); // beyond P
    t->InsertSecVar(0, std::make_unique<CVarProps>(), "*"); // before the first
    t->AppendPriSam(1, CSamProps(), "*");                   // layout
    t->DeleteSecVar(CSet("3"));                             // beyond S
    t->AppendSecVar(0, CVarProps(), "*");                   // count
    EXPECT_EQ(hooks.internalErrors.size(), 6u);
    EXPECT_EQ(Rows(*t), before);
    EXPECT_EQ(ColNames(*t), names);
    EXPECT_TRUE(TableInvariants(*t));
}

TEST(Raw3D, PrimaryAndSecondarySamples)
{
    test::ScriptedHooks hooks;
    auto t = Make3D(2, 2, 2);
    t->SetDataLayout(DL_O2V); // P = 2, N = 2, T = 2
    // Rows 1 to 4 are the pairs (1,1), (1,2), (2,1) and (2,2). Row 3 keeps its default type, and
    // the set "Last" follows the pair (2,2) through all the edits below.
    t->GetSamProps(1)->SetSampleType(DPT_CUBE);
    t->GetSamProps(2)->SetSampleType(DPT_STAR);
    t->GetSamProps(4)->SetSampleType(DPT_CENTER);
    AddUserSet(*t, false, "Last", "4");
    t->AppendSecSam(1, CSamProps(), "*");
    EXPECT_EQ(t->GetNumSecSams(), 3);
    EXPECT_EQ(t->GetRawDataMatrix()->GetHeight(), 6);
    EXPECT_TRUE(IsMiss(Value(*t, 1, 3)) && IsMiss(Value(*t, 2, 6)));
    EXPECT_EQ(t->GetSamProps(3)->GetSampleType(), DPT_STAR); // the block's last row
    // Row 6 closes the last block. It gets the template's type although row 5 before it is a
    // centre point, unlike row 3, which copies its block.
    EXPECT_EQ(t->GetSamProps(6)->GetSampleType(), 0);        // the last block: the template
    EXPECT_EQ(SetText(*t, false, "Last"), "5");
    EXPECT_TRUE(TableInvariants(*t));

    t->InsertPriSam(1, std::make_unique<CSamProps>(), "*");
    EXPECT_EQ(t->GetNumPriSams(), 3);
    // The inserted block of three rows takes the type of the row that was first before the
    // insertion, not that of the record passed in.
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(t->GetSamProps(r)->GetSampleType(), DPT_CUBE) << r;
    EXPECT_TRUE(TableInvariants(*t));

    t->InsertSecSam(2, std::make_unique<CSamProps>(), "*");
    EXPECT_EQ(t->GetNumSecSams(), 4);
    EXPECT_TRUE(TableInvariants(*t));
    t->DeleteSecSam(CSet("2"));
    t->DeletePriSam(CSet("1"));
    EXPECT_EQ(t->GetNumPriSams(), 2);
    EXPECT_EQ(t->GetNumSecSams(), 3);
    // The set's row goes from 5 to 8 with the inserted sample, to 11 with the secondary inserted
    // at 2, back to 8 when that is deleted, and to 5 when sample 1 goes.
    EXPECT_EQ(SetText(*t, false, "Last"), "5");
    EXPECT_TRUE(TableInvariants(*t));
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST(Raw3D, PredefinedSetsGoByTypeAndObjectInfo)
{
    test::ScriptedHooks hooks;
    auto t = Make3D(3, 4, 10);
    // A user set under a predefined name must survive the update, which would overwrite it if it
    // searched by name.
    AddUserSet(*t, false, "All Primary Samples", "1-2");
    t->UpdatePredefinedSets();
    EXPECT_EQ(SetText(*t, false, "All Primary Samples"), "1-2");
    CStringList lines;
    t->BuildSpecificObjectInfo(&lines);
    // Guards the unsigned n - 5 below, which would wrap around on a shorter list. The lines are
    // counted from the end, so whatever is listed before them does not matter.
    ASSERT_GE(lines.size(), 5u);
    const size_t n = lines.size();
    EXPECT_EQ(lines[n - 5], " ");
    EXPECT_EQ(lines[n - 4], "Data Layout:           OV2");
    EXPECT_EQ(lines[n - 3], "Samples:                10");
    EXPECT_EQ(lines[n - 2], "Primary Variables:       3");
    EXPECT_EQ(lines[n - 1], "Secondary Variables:     4");

    auto two = t->CreateRaw2DData();
    EXPECT_FALSE(two->Is3DDataSet());
    EXPECT_EQ(two->GetFileTypeCode(), FTC_DATA);
    EXPECT_TRUE(TableInvariants(*two));
    EXPECT_EQ(SetOfType(two->GetVarSets(), SET_ALLPRIVARS), "<none>");
    auto three = two->CreateRaw3DData();
    // Going back to a three-way table does not restore the counts: the two-way table does not hold
    // them, so primary variables start at 0 until they are set.
    EXPECT_EQ(three->GetNumPriVars(), 0);
    EXPECT_EQ(three->GetFileTypeCode(), FTC_DATA_3D);
}

} // namespace
