// The data object as a component sees it through the member table.
#include "base/MissingValue.h"
#include "udplugin/DataArrayOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using udplugin::AsComponentData;
using udplugin::DataArrayOps;

// Columns {2, 5, 9} of a table of 12 variables, 5 rows, value 10 * column + row.
CVeltDataArrayDrv Block(bool bCols = true, bool bRows = true)
{
    // The columns are table variable numbers with gaps between them, so a test can tell a position
    // in the block from a number in the table: position 1 is variable 5.
    std::vector<int32_t> cols = {2, 5, 9}, rows = {1, 2, 3, 4, 5};
    std::vector<float> v;
    // Rows form the outer loop because the block takes its values row by row. Row 4 of variable 2
    // holds 10 x 2 + 4 = 24 and is read back as Cell(3, 0), row position first.
    for (int32_t r : rows)
        for (int32_t c : cols)
            v.push_back(float(10 * c + r));
    // 12 and 5 are the size of the whole table, which is wider than the block. The two flags
    // permit structural changes to columns and rows.
    return CVeltDataArrayDrv(cols, rows, v, 12, 5, bCols, bRows, {"a", "b", "c"});
}

TEST(DataArray, DimensionsAndIndexChecks)
{
    CVeltDataArrayDrv d = Block();
    const VeltDataArrayOps& ops = DataArrayOps();
    VeltDataArray* p = AsComponentData(d);
    int32_t nc = 0, nr = 0;
    EXPECT_EQ(ops.GetDimensions(p, &nc, &nr), VELT_S_OK);
    EXPECT_EQ(nc, 3);
    EXPECT_EQ(nr, 5);
    double v = 0;
    // The valid corner must stay last, since the value it leaves in v is checked after the loop.
    struct Case {
        int32_t c, r, expected;
    } cases[] = {{3, 0, VELT_E_INVALIDARG},
                 {0, 5, VELT_E_INVALIDARG},
                 {-1, 0, VELT_E_INVALIDARG},
                 {0, -1, VELT_E_INVALIDARG},
                 {2, 4, VELT_S_OK}};
    for (const Case& c : cases)
        EXPECT_EQ(ops.GetValue(p, c.c, c.r, &v), c.expected) << c.c << "," << c.r;
    EXPECT_EQ(v, 95.0); // column 2 is table variable 9
    EXPECT_EQ(ops.GetValue(p, 0, 0, nullptr), VELT_E_POINTER);
    double m = 0;
    EXPECT_EQ(ops.GetMissing(p, &m), VELT_S_OK);
    EXPECT_EQ(float(m), fMissing);
}

TEST(DataArray, SetValueStoresNonFiniteAsMissing)
{
    CVeltDataArrayDrv d = Block();
    const VeltDataArrayOps& ops = DataArrayOps();
    VeltDataArray* p = AsComponentData(d);
    // 1e300 is finite as a double but beyond the range of float, so it has to end as missing too.
    const double special[] = {std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), std::nan(""), 1e300};
    for (double s : special) {
        EXPECT_EQ(ops.SetValue(p, 1, 1, s), VELT_S_OK);
        EXPECT_EQ(d.Cell(1, 1), fMissing) << s;
    }
    EXPECT_EQ(ops.SetValue(p, 1, 1, 2.5), VELT_S_OK);
    EXPECT_EQ(d.Cell(1, 1), 2.5f);
    EXPECT_TRUE(d.Changes().bValuesChanged);
}

TEST(DataArray, VectorRuns)
{
    CVeltDataArrayDrv d = Block();
    const VeltDataArrayOps& ops = DataArrayOps();
    VeltDataArray* p = AsComponentData(d);
    double buf[10] = {};
    int32_t nRead = -1;
    // Reads are cut to what is left: from row position 3 of 5, a request for ten yields two.
    EXPECT_EQ(ops.GetColumnVector(p, 0, 3, 10, buf, &nRead), VELT_S_OK);
    EXPECT_EQ(nRead, 2);
    EXPECT_EQ(buf[0], 24.0);
    EXPECT_EQ(buf[1], 25.0);
    const double w[3] = {-1, -2, -3};
    // Writes are not cut. Three values from position 3 would pass the fifth row, so the whole call
    // is refused.
    EXPECT_EQ(ops.SetColumnVector(p, 0, 3, 3, w), VELT_E_INVALIDARG);
    EXPECT_EQ(d.Cell(3, 0), 24.0f); // nothing written
    EXPECT_EQ(ops.SetColumnVector(p, 0, 0, 0, w), VELT_E_INVALIDARG);
    EXPECT_FALSE(d.Changes().bValuesChanged);
    // From row position 2 a count of zero is accepted, unlike from 0 above, and it marks the
    // values as changed. The flag must therefore be checked as false before this call.
    EXPECT_EQ(ops.SetColumnVector(p, 0, 2, 0, w), VELT_S_OK);
    EXPECT_TRUE(d.Changes().bValuesChanged);
    EXPECT_EQ(ops.GetColumnVector(p, 0, 0, -1, buf, &nRead), VELT_E_INVALIDARG);
    // Along a row: no run passes the last column.
    EXPECT_EQ(ops.GetRowVector(p, 1, 0, 5, buf, &nRead), VELT_S_OK);
    EXPECT_EQ(nRead, 2);
    EXPECT_EQ(ops.SetRowVector(p, 1, 0, 3, w), VELT_E_INVALIDARG);
    EXPECT_EQ(ops.SetRowVector(p, 1, 0, 2, w), VELT_S_OK);
    EXPECT_EQ(d.Cell(0, 2), -2.0f);
}

TEST(DataArray, InsertColumnsMovesTableNumbers)
{
    // New columns take the table numbers directly after the shown column nAfter, or directly
    // before the first shown one for -1. With {0, 1}, the new column becomes 3, and 5 and 9 move
    // to 6 and 10.
    struct Case {
        int32_t nAfter, nCount;
        std::vector<int32_t> expected;
    } cases[] = {{-1, 2, {2, 3, 4, 7, 11}}, {0, 1, {2, 3, 6, 10}}, {2, 1, {2, 5, 9, 10}}};
    for (const Case& c : cases) {
        CVeltDataArrayDrv d = Block();
        EXPECT_EQ(DataArrayOps().InsertColumns(AsComponentData(d), c.nAfter, c.nCount, "New"), VELT_S_OK);
        EXPECT_EQ(d.Columns(), c.expected) << c.nAfter;
        EXPECT_EQ(d.Changes().nColsInserted, c.nCount);
        // One call records one step, however many columns it inserts.
        ASSERT_EQ(d.Steps().size(), 1u);
        EXPECT_EQ(d.TableCols(), 12 + c.nCount);
    }
    // New columns hold missing values and the name; old values move with their columns.
    CVeltDataArrayDrv d = Block();
    DataArrayOps().InsertColumns(AsComponentData(d), 0, 1, "New");
    EXPECT_EQ(d.Cell(0, 1), fMissing);
    EXPECT_EQ(d.Cell(0, 2), 51.0f);
    EXPECT_EQ(d.ColumnNames()[1], "New");
    EXPECT_EQ(DataArrayOps().InsertColumns(AsComponentData(d), 0, 0, "x"), VELT_E_INVALIDARG);
}

TEST(DataArray, DeleteColumnsRemovesOnlyTheShownOnes)
{
    CVeltDataArrayDrv d = Block();
    VeltDataArray* p = AsComponentData(d);
    // The arguments are first and last position, both included, so 2 to 0 is a reversed range and
    // 0 to 2 removes three columns.
    EXPECT_EQ(DataArrayOps().DeleteColumns(p, 2, 0), VELT_E_INVALIDARG);
    EXPECT_EQ(DataArrayOps().DeleteColumns(p, 0, 2), VELT_S_OK);
    EXPECT_EQ(d.Changes().nColsDeleted, 3);
    ASSERT_EQ(d.Steps().size(), 1u);
    // The step keeps the table numbers from before the deletion.
    EXPECT_EQ(d.Steps()[0].members, (std::vector<int32_t>{2, 5, 9}));
    EXPECT_EQ(d.TableCols(), 9);
    EXPECT_EQ(d.GetNumCols(), 0);
}

TEST(DataArray, DeleteRowsMovesLaterRows)
{
    CVeltDataArrayDrv d = Block();
    // Positions 1 and 2 are rows 2 and 3. Rows 4 and 5 are renumbered to 2 and 3, so Cell(1, 0)
    // now shows the old row 4.
    EXPECT_EQ(DataArrayOps().DeleteRows(AsComponentData(d), 1, 2), VELT_S_OK);
    EXPECT_EQ(d.Rows(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(d.Cell(1, 0), 24.0f);
    // The table keeps one sample.
    EXPECT_EQ(DataArrayOps().DeleteRows(AsComponentData(d), 0, 2), VELT_E_INVALIDARG);
}

TEST(DataArray, StructureRefusedWithoutPermissionEvenForCountZero)
{
    CVeltDataArrayDrv d = Block(false, false);
    VeltDataArray* p = AsComponentData(d);
    // Permission is tested before the count: with permission, a zero count gives VELT_E_INVALIDARG
    // for this call.
    EXPECT_EQ(DataArrayOps().InsertColumns(p, 0, 0, "x"), VELT_E_ACCESSDENIED);
    EXPECT_EQ(DataArrayOps().InsertRows(p, 0, 0, "x"), VELT_E_ACCESSDENIED);
    EXPECT_EQ(DataArrayOps().DeleteColumns(p, 0, 0), VELT_E_ACCESSDENIED);
    EXPECT_EQ(DataArrayOps().DeleteRows(p, 0, 0), VELT_E_ACCESSDENIED);
    EXPECT_TRUE(d.Steps().empty());
}

TEST(DataArray, AfterDetachOnlyDimensionsAnswer)
{
    CVeltDataArrayDrv d = Block();
    d.Detach();
    VeltDataArray* p = AsComponentData(d);
    int32_t nc = 0, nr = 0;
    EXPECT_EQ(DataArrayOps().GetDimensions(p, &nc, &nr), VELT_S_OK);
    EXPECT_EQ(nc, 3);
    double v = 0;
    EXPECT_EQ(DataArrayOps().GetValue(p, 0, 0, &v), VELT_E_UNEXPECTED);
    EXPECT_EQ(DataArrayOps().GetMissing(p, &v), VELT_S_OK);
    char name[8];
    EXPECT_EQ(DataArrayOps().GetColumnName(p, 0, name, sizeof name), VELT_E_UNEXPECTED);
}

TEST(DataArray, ColumnNameCutToTheBuffer)
{
    std::vector<int32_t> cols = {1}, rows = {1};
    CVeltDataArrayDrv d(cols, rows, {1.0f}, 1, 1, false, false, {"Wavelength"});
    char name[5];
    // Cutting a name still counts as success: five bytes hold four characters and the terminator.
    EXPECT_EQ(DataArrayOps().GetColumnName(AsComponentData(d), 0, name, sizeof name), VELT_S_OK);
    EXPECT_STREQ(name, "Wave");
}

} // namespace
