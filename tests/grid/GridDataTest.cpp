/*
 * Puts two small in-memory tables side by side in one grid and checks what the grid answers about
 * columns, locks, masks, scopes, names and copied data. Grid columns 1 to 3 come from the first
 * table, 4 and 5 from the second. The fixture is built afresh for each test, so a test may change
 * cells, names and lock levels freely. Cell values encode their own position, so a wrong mapping
 * shows in the number itself.
 */
#include "grid/GridData.h"

#include "base/MissingValue.h"
#include "datatable/RawData.h"
#include "numeric/FloatArray.h"
#include "sets/Set.h"
#include "store/SAQueue.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

namespace test {
namespace {

/// A table of n columns and m rows whose cell (c, r) holds 10 c + r, held in memory.
std::unique_ptr<CRawData> Table(int32_t nCols, int32_t nRows, const char* sPrefix)
{
    auto t = std::make_unique<CRawData>();
    t->Initialize();
    CVarProps v;
    v.Initialize();
    CSamProps s;
    s.Initialize();
    CNameList vn, sn;
    for (int32_t c = 1; c <= nCols; ++c)
        vn.push_back(MakeName(std::string(sPrefix) + std::to_string(c)));
    for (int32_t r = 1; r <= nRows; ++r)
        sn.push_back(MakeName("s" + std::string(sPrefix) + std::to_string(r)));
    t->CreateMatrix(nCols, nRows, v, s, std::move(vn), std::move(sn));
    t->GetRawDataMatrix()->SetDataStorage(MDS_MEMORY);
    float* buf = t->GetRawDataMatrix()->GetDataBuf();
    // Values lie column after column: column 2, row 3 of a four-row table is index 1 * 4 + 2 = 6
    // and holds 23.
    for (int32_t c = 0; c < nCols; ++c)
        for (int32_t r = 0; r < nRows; ++r)
            buf[c * nRows + r] = float(10 * (c + 1) + r + 1);
    t->SetupVarDataBufs();
    return t;
}

class GridDataTest : public testing::Test {
protected:
    GridDataTest() : a(Table(3, 4, "a")), b(Table(2, 4, "b")), grid(4, 1)
    {
        grid.Initialize();
        grid.AddSubGrid(a->CreateMatrixInfo(0, false), "X");
        grid.AddSubGrid(b->CreateMatrixInfo(0, false), "Y");
    }
    ScriptedHooks hooks;
    // Declared before the grid, so that the tables are destroyed after the grid built on them.
    std::unique_ptr<CRawData> a, b;
    CGridData grid;
};

TEST_F(GridDataTest, SubGridsLieSideBySideAndShareTheFirstOnesRows)
{
    EXPECT_EQ(grid.GetNumCols(), 5);
    EXPECT_EQ(grid.GetNumRows(), 4);
    int32_t local = 0;
    // Column 4 is the first one past the three of the first table, so it is local column 1 of the
    // second sub-grid, which has index 1.
    EXPECT_EQ(grid.FindColumn(4, &local), grid.GetSubGrid(1));
    EXPECT_EQ(local, 1);
    EXPECT_EQ(grid.GetColName(4)->GetName(), "b1");
    EXPECT_EQ(grid.GetColName(3)->GetName(), "a3");
    EXPECT_EQ(grid.GetRowName(2)->GetName(), "sa2");
    EXPECT_EQ(grid.GetColProps(6), nullptr);
    EXPECT_EQ(grid.GetSubGrid(1)->GetPrefix(), "Y");
}

TEST_F(GridDataTest, SelectionAxesAndModifyMasks)
{
    EXPECT_TRUE(grid.CanSelect(1));
    EXPECT_TRUE(grid.CanSelect(2));
    grid.SetSelectAxes(2);
    EXPECT_FALSE(grid.CanSelect(1));
    EXPECT_TRUE(grid.CanSelect(2));
    EXPECT_TRUE(grid.IsSelectMode(1));

    grid.SetModifyBits(MODIFY_READONLY);
    EXPECT_FALSE(grid.CanModify(0x0002));
    EXPECT_TRUE(grid.CanModify(0x0044));
    // 0x0046 is the allowed 0x0044 plus the refused 0x0002; one refused bit refuses the whole
    // mask.
    EXPECT_FALSE(grid.CanModify(0x0046));
    grid.SetIsModified(0x0040);
    EXPECT_TRUE(grid.IsModified(0x0040));
    hooks.SetContinueOnInternalError(true);
    grid.SetIsModified(0x0002); // not allowed: refused and reported
    EXPECT_EQ(grid.GetModified(), 0x0040u);
    EXPECT_NE(hooks.LastInternalError().find("CGridData::SetIsModified-1"), std::string::npos);
}

TEST_F(GridDataTest, LockLevelsOfDesignedColumns)
{
    // Design variables (1, 2) at level 2, everything else at 1.
    for (int32_t c = 1; c <= 5; ++c)
        grid.GetColProps(c)->SetLockLevel(c <= 2 ? 2 : 1);
    for (int32_t r = 1; r <= 4; ++r)
        grid.GetRowProps(r)->SetLockLevel(1);
    // The levels add up: 2 + 1 locks cell (1, 1), while 1 + 1 leaves (3, 1) open.
    EXPECT_TRUE(grid.IsCellLocked(1, 1));
    EXPECT_FALSE(grid.IsCellLocked(3, 1));
    EXPECT_EQ(grid.GetLockedVarSet()->GetIntervalString(), "1-2");
    EXPECT_EQ(grid.GetLockedSamSet()->GetIntervalString(), "1-4");
    // Row 3 now gives at least 1 + 3 = 4 in every column, and one locked cell is enough to list a
    // column.
    grid.GetRowProps(3)->SetLockLevel(3);
    EXPECT_EQ(grid.GetLockedVarSet()->GetIntervalString(), "1-5");
}

TEST_F(GridDataTest, ScopeValidity)
{
    CSet vars("2-3"), sams("1-4");
    EXPECT_TRUE(grid.IsValidScope(vars, sams, false, false, false, false));
    a->GetRawDataMatrix()->GetDataBuf()[1 * 4 + 2] = fMissing; // column 2, row 3
    EXPECT_FALSE(grid.IsValidScope(vars, sams, false, true, true, true));
    // The first flag lets the missing value pass; it is the one argument that differs from the
    // refused call above.
    EXPECT_TRUE(grid.IsValidScope(vars, sams, true, true, true, true));
    grid.GetColProps(3)->SetLockLevel(2);
    grid.GetRowProps(4)->SetLockLevel(1);
    // Cell (3, 4) is now at 2 + 1 and the last flag is false, so the lock decides.
    EXPECT_FALSE(grid.IsValidScope(vars, sams, true, true, true, false));
    grid.GetColProps(2)->SetVarLevelType(2);
    // The last flag is true again, so the lock no longer counts; the false second flag meets the
    // level type 2 of column 2.
    EXPECT_FALSE(grid.IsValidScope(vars, sams, true, false, true, true));
}

TEST_F(GridDataTest, ColumnNamesMustBePositiveNumbers)
{
    // The whole text has to be a number above zero. A leading blank and an exponent are accepted,
    // a trailing blank is not.
    const struct {
        const char* name;
        bool valid;
    } cases[] = {{"1100", true}, {"1102.5", true}, {" 7", true},   {"0", false}, {"-3", false},
                 {"", false},    {"12 ", false},   {"abc", false}, {"1e3", true}};
    for (const auto& c : cases) {
        grid.GetColName(1)->SetName(c.name);
        CSet invalid;
        EXPECT_EQ(grid.IsValidColName(CSet("1"), CSet("1"), invalid), c.valid) << '"' << c.name << '"';
        EXPECT_EQ(invalid.HasMember(1), !c.valid) << c.name;
    }
}

TEST_F(GridDataTest, VectorsOfTwoSubGridsCopyInDataOrder)
{
    // Grid columns 2 and 4 become array columns 0 and 1, and rows 1 and 3 become array rows 0 and
    // 1. Column 4 is column 1 of the second table, hence 11 and 13.
    std::unique_ptr<CFloatArray> arr = grid.CopyVectorsToFloatArray(CSet("2,4"), CSet("1,3"));
    ASSERT_NE(arr, nullptr);
    ASSERT_EQ(arr->Rows(), 2);
    ASSERT_EQ(arr->Cols(), 2);
    EXPECT_EQ(arr->ElementAt(0, 0), 21.0f); // sub-grid 1 column 2, row 1
    EXPECT_EQ(arr->ElementAt(1, 0), 23.0f);
    EXPECT_EQ(arr->ElementAt(0, 1), 11.0f); // sub-grid 2 column 1
    EXPECT_EQ(arr->ElementAt(1, 1), 13.0f);
}

TEST(GridData3D, ThreeWayCountsMustFitTheMatrix)
{
    ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    auto t = Table(12, 10, "v");
    CGridData grid(4, 1);
    grid.AddSubGrid(t->CreateMatrixInfo(0, false), "", 4, 3, 10, 0);
    EXPECT_TRUE(grid.GetSubGrid(0)->Is3D());
    EXPECT_EQ(grid.GetSubGrid(0)->GetNumSecVars(), 3);
    // The counts given above fit, as 4 * 3 makes the 12 columns. Four with no secondary variables
    // does not, so this call is reported and the earlier counts stay.
    grid.Set3DProps(4, 0, 10, 0);
    EXPECT_NE(hooks.LastInternalError().find("CSubGrid::Set3DProps-1"), std::string::npos);
    EXPECT_EQ(grid.GetSubGrid(0)->GetNumSecVars(), 3);
}

} // namespace
} // namespace test
