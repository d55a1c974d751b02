// Plot-vector queries over the value array (extremes by row, column and block, contiguity, the
// address of a run, percentile direction, model numbers) and data-table vectors that take their
// members from a named sample or variable set.

#include "base/MissingValue.h"
#include "datatable/RawData.h"
#include "matrix/Matrix.h"
#include "matrix/NameList.h"
#include "plotting/PlotVector.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A 4 x 3 block of value 10 r + c (from 0), one missing value at (1, 1).
CPlotVector Block()
{
    CFloatArray a(4, 3);
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 3; ++c)
            a(r, c) = float(10 * r + c);
    a(1, 1) = fMissing;
    CPlotVector v;
    v = a;
    return v;
}

TEST(PlotVectorQueries, ExtremesOfRowsColumnsAndBlocks)
{
    test::ScriptedHooks hooks;
    const CPlotVector v = Block();
    ASSERT_TRUE(v.IsMatrix());
    struct Case {
        int32_t dir, index;
        float min, max;
    };
    for (const Case& c : {Case{D_ROW, 0, 0.0f, 2.0f}, Case{D_ROW, 1, 10.0f, 12.0f},
                          Case{D_COL, 1, 1.0f, 31.0f}, Case{D_COL, 2, 2.0f, 32.0f}}) {
        SCOPED_TRACE(c.dir * 10 + c.index);
        EXPECT_FLOAT_EQ(v.GetMin(c.dir, c.index), c.min);
        EXPECT_FLOAT_EQ(v.GetMax(c.dir, c.index), c.max);
    }
    // Outside the array: missing, no report.
    EXPECT_TRUE(IsMiss(v.GetMin(D_ROW, 4)));
    EXPECT_TRUE(IsMiss(v.GetMax(D_COL, -1)));
    // Blocks by set indices (from 1): rows 2-3, columns 1-2 skip the missing value.
    EXPECT_FLOAT_EQ(v.GetRangeMin(2, 3, 1, 2), 10.0f);
    EXPECT_FLOAT_EQ(v.GetRangeMax(2, 3, 1, 2), 21.0f);
    EXPECT_FLOAT_EQ(v.GetRangeMax(1, 4, 3, 3), 32.0f);
    EXPECT_TRUE(IsMiss(v.GetRangeMin(2, 2, 2, 2)));
    EXPECT_TRUE(IsMiss(v.GetRangeMin(0, 2, 1, 1)));
    EXPECT_TRUE(IsMiss(v.GetRangeMax(1, 5, 1, 1)));
    EXPECT_TRUE(IsMiss(v.GetRangeMax(3, 2, 1, 1)));
    EXPECT_TRUE(hooks.internalErrors.empty());
    EXPECT_TRUE(v.IsContiguous(D_ROW));
    EXPECT_TRUE(v.IsContiguous(D_COL));
}

TEST(PlotVectorQueries, OffsetGivesARunOfAVectorOnly)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    CFloatArray a(5, 1);
    for (int32_t r = 0; r < 5; ++r)
        a(r, 0) = float(r + 1);
    CPlotVector v;
    v = a;
    const float* p = v.Offset(2);
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p[0], 2.0f);
    EXPECT_FLOAT_EQ(p[3], 5.0f);
    for (int32_t bad : {0, 6}) {
        EXPECT_EQ(v.Offset(bad), nullptr);
        EXPECT_NE(
            hooks.LastInternalError().find(bad == 0 ? "CPlotVector::Offset 2" : "CPlotVector::Offset 3"),
            std::string::npos);
    }
    EXPECT_EQ(Block().Offset(1), nullptr);
    EXPECT_NE(hooks.LastInternalError().find("CPlotVector::Offset 1"), std::string::npos);
}

// A description of matrix `code`; a block is fixed at plane 1 over rows and columns.
CVectorSpec Spec(int32_t code, int32_t sel)
{
    CVectorSpec s;
    s.nFileType = FT_RESULT;
    s.MatrixCode = code;
    s.matSelType = sel;
    if (sel == MST_SUB_MATRIX) {
        s.nFixedDim = M_PLN;
        s.nFixedIndex = 1;
        s.nDim1 = M_ROW;
        s.nLength1 = 2;
        s.nDim2 = M_COL;
        s.nLength2 = 2;
    }
    return s;
}

TEST(PlotVectorQueries, PercentileDirectionFollowsTheStoredLayout)
{
    test::ScriptedHooks hooks;
    // A vector running over percentiles.
    CVectorSpec s = Spec(60, MST_VECTOR);
    s.nDim2 = M_ROW;
    s.nElementType2 = VEC_PERCENTILES;
    s.nLength2 = 5;
    s.nDim1 = M_COL;
    s.nElementType1 = VEC_XVARS;
    s.nIndex1 = 2;
    s.nFixedDim = M_PLN;
    s.nFixedIndex = 1;
    int32_t dir = -1;
    EXPECT_TRUE(CPlotVector(s).GetPercentileDir(&dir));
    EXPECT_EQ(dir, 0);
    // Blocks: percentiles along D_COL of a block fixed at a column are stored as columns. A
    // result's block fixed at a row runs its columns (here the percentiles) along D_COL, stored as
    // rows (the block is swapped); a data table's runs them along D_ROW, stored as columns.
    CVectorSpec b = Spec(60, MST_SUB_MATRIX);
    b.nFixedDim = M_COL;
    b.nFixedIndex = 1;
    b.nDim1 = M_ROW;
    b.nElementType1 = VEC_GROUPS;
    b.nLength1 = 2;
    b.nDim2 = M_PLN;
    b.nElementType2 = VEC_PERCENTILES;
    b.nLength2 = 5;
    dir = -1;
    EXPECT_TRUE(CPlotVector(b).GetPercentileDir(&dir));
    EXPECT_EQ(dir, 1);
    b.nFixedDim = M_ROW;
    b.nDim1 = M_COL;
    b.nElementType1 = VEC_PERCENTILES;
    b.nElementType2 = VEC_GROUPS;
    dir = -1;
    EXPECT_TRUE(CPlotVector(b).GetPercentileDir(&dir));
    EXPECT_EQ(dir, 0);
    EXPECT_EQ(CPlotVector(b).GetVecType(D_COL), VEC_PERCENTILES);
    CVectorSpec t = b;
    t.nFileType = FT_DATASET;
    dir = -1;
    EXPECT_TRUE(CPlotVector(t).GetPercentileDir(&dir));
    EXPECT_EQ(dir, 1);
    EXPECT_EQ(CPlotVector(t).GetVecType(D_ROW), VEC_PERCENTILES);
    b.nElementType1 = VEC_GROUPS;
    dir = -1;
    EXPECT_FALSE(CPlotVector(b).GetPercentileDir(&dir));
    EXPECT_EQ(dir, -1);
}

TEST(PlotVectorQueries, ModelNumberFromTheMatrixCode)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    struct Case {
        int32_t code, model;
    };
    for (const Case& c : {Case{1000, 1}, Case{1057, 58}, Case{1150, 51}, Case{1299, 100}}) {
        int32_t n = -1;
        EXPECT_TRUE(CPlotVector(Spec(c.code, MST_SUB_MATRIX)).GetModelIndex(&n)) << c.code;
        EXPECT_EQ(n, c.model) << c.code;
    }
    EXPECT_TRUE(hooks.internalErrors.empty());
    for (int32_t code : {999, 1300, 96}) {
        int32_t n = 7;
        EXPECT_FALSE(CPlotVector(Spec(code, MST_SUB_MATRIX)).GetModelIndex(&n));
        EXPECT_EQ(n, 7);
    }
    EXPECT_EQ(hooks.internalErrors.size(), 3u);
    // Model pairs only for a discrimination-power vector.
    int32_t a = 0, b = 0;
    EXPECT_FALSE(CPlotVector(Spec(1057, MST_SUB_MATRIX)).GetModelIndices(&a, &b));
    EXPECT_NE(hooks.LastInternalError().find("CPlotVector::GetModelIndices 1"), std::string::npos);
}

// A table of 6 samples (S1 ...) by 5 variables (V1 ...), value 10 s + v; sample set "Odd" (1, 3,
// 5), an empty sample set "Nobody" and variable set "Pair" (2, 3).
class NamedSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDataTableClasses();
        t.Initialize();
        CNameList vn, sn;
        for (int v = 1; v <= 5; ++v)
            vn.push_back(MakeName("V" + std::to_string(v)));
        for (int s = 1; s <= 6; ++s)
            sn.push_back(MakeName("S" + std::to_string(s)));
        CVarProps vp;
        vp.Initialize();
        CSamProps sp;
        sp.Initialize();
        t.CreateMatrix(5, 6, vp, sp, std::move(vn), std::move(sn));
        CMatrix* m = t.GetRawDataMatrix();
        m->SetDataStorage(MDS_MEMORY);
        for (int v = 1; v <= 5; ++v)
            for (int s = 1; s <= 6; ++s)
                m->SetValue(float(10 * s + v), v, s, m->GetStartPln());
        t.SetupVarDataBufs();
        Add(t.GetSamSets(), "Odd", "1,3,5");
        Add(t.GetSamSets(), "Nobody", "");
        Add(t.GetVarSets(), "Pair", "2-3");
    }
    static void Add(CSetList& list, const char* name, const char* members)
    {
        auto s = std::make_unique<CSet>();
        s->SetSetName(name);
        if (*members)
            s->SetInterval(members);
        list.push_back(std::move(s));
    }
    // A vector along the rows (samples) at variable nVar, or along the columns at sample nVar.
    CVectorSpec Spec(bool bAlongRows, int32_t nAt, const std::string& sSet1, const std::string& sName1)
    {
        const CMatrix* m = t.GetRawDataMatrix();
        CVectorSpec s;
        s.FileName = "table.00D";
        s.nFileType = FT_DATASET;
        s.MatrixCode = 0;
        s.matSelType = MST_VECTOR;
        s.nDim2 = bAlongRows ? M_ROW : M_COL;
        s.nElementType2 = bAlongRows ? VEC_SAMPLES : VEC_XVARS;
        s.nLength2 = 1;
        s.nDim1 = bAlongRows ? M_COL : M_ROW;
        s.nElementType1 = bAlongRows ? VEC_XVARS : VEC_SAMPLES;
        s.nIndex1 = nAt;
        s.nFixedDim = M_PLN;
        s.nFixedIndex = m->GetStartPln();
        s.Set1 = sSet1;
        s.SetName1 = sName1;
        return s;
    }
    test::ScriptedHooks hooks;
    CRawData t;
};

TEST_F(NamedSetTest, VectorsTakeTheMembersOfTheNamedSet)
{
    struct Case {
        bool bRows;
        int32_t at;
        const char *set1, *name1;
        std::vector<int32_t> members;
    };
    const Case cases[] = {
        {true, 2, "", "odd", {1, 3, 5}},              // the set of that name, letter case ignored
        {true, 2, "", "Missing", {1, 2, 3, 4, 5, 6}}, // no such set: the whole dimension
        {true, 2, "", "", {1, 2, 3, 4, 5, 6}},
        {true, 4, "2,6", "Odd", {2, 6}},        // an interval text comes first
        {false, 3, "", "PAIR", {2, 3}},         // along the variables: the variable sets
        {false, 3, "", "Odd", {1, 2, 3, 4, 5}}, // a sample set does not name variables
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.set1) + "/" + c.name1 + (c.bRows ? " rows" : " columns"));
        CPlotVector v(Spec(c.bRows, c.at, c.set1, c.name1));
        ASSERT_TRUE(v.ReadVector(&t));
        ASSERT_EQ(v.GetLength(D_ROW), int32_t(c.members.size()));
        for (size_t k = 0; k < c.members.size(); ++k) {
            const int32_t m = c.members[k];
            const int32_t set = v.GetSetNoAt(int32_t(k), D_ROW);
            EXPECT_EQ(v.GetRawNoAt(int32_t(k), D_ROW), m);
            EXPECT_FLOAT_EQ(v.GetValue(set), c.bRows ? float(10 * m + c.at) : float(10 * c.at + m));
            EXPECT_EQ(v.GetElementName(set, D_ROW), (c.bRows ? "S" : "V") + std::to_string(m));
        }
        EXPECT_EQ(v.IsContiguous(D_ROW),
                  c.members.back() - c.members.front() + 1 == int32_t(c.members.size()));
    }
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST_F(NamedSetTest, AnEmptyNamedSetLeavesNothingToRead)
{
    hooks.SetContinueOnInternalError(true);
    CPlotVector v(Spec(true, 2, "", "Nobody"));
    EXPECT_FALSE(v.ReadVector(&t));
    EXPECT_NE(hooks.LastInternalError().find("CPlotVector::SetSize 1"), std::string::npos);
    EXPECT_EQ(v.GetData().GetNumElements(), 0);
    // A set outside the table is refused before anything is copied.
    CPlotVector w(Spec(true, 2, "5-9", ""));
    EXPECT_FALSE(w.ReadVector(&t));
    EXPECT_NE(hooks.LastInternalError().find("CPlotVector::ReadVector 4"), std::string::npos);
}

TEST(PlotVectorQueries, AnArrayMadeVectorAndItsCopyAnswerWithDefaultRecords)
{
    CFloatArray a(3, 1);
    for (int32_t i = 0; i < 3; ++i)
        a(i, 0) = float(i + 1);
    CPlotVector v;
    v = a;
    const CPlotVector copy(v);
    for (const CPlotVector* p : {static_cast<const CPlotVector*>(&v), &copy}) {
        EXPECT_EQ(p->GetLength(D_ROW), 3);
        for (int32_t i = 1; i <= 3; ++i) {
            EXPECT_EQ(p->GetValue(i), float(i));
            EXPECT_EQ(p->GetElementName(i, D_ROW), "");
            std::string s;
            p->GetProperty(2, s, i, D_ROW);
            EXPECT_EQ(s, "(0)");
            p->GetProperty(3, s, i, D_ROW);
            EXPECT_EQ(s, "0");
            EXPECT_EQ(p->GetPropCalVal(i, D_ROW), 0);
            EXPECT_EQ(p->GetPropCVS(i, D_ROW), 0);
            EXPECT_FALSE(p->GetPropRefSample(i, D_ROW));
            EXPECT_EQ(p->GetPropPointType(i, D_ROW), 0);
            EXPECT_EQ(p->GetPropTestFlag(i, D_ROW), 0);
            EXPECT_EQ(p->GetRawNoAt(i - 1, D_ROW), 0);
        }
        // Outside the elements: no name and no record.
        std::string s = "x";
        p->GetProperty(0, s, 4, D_ROW);
        EXPECT_EQ(s, "");
        s = "x";
        p->GetProperty(0, s, 0, D_ROW);
        EXPECT_EQ(s, "");
    }
}

} // namespace
