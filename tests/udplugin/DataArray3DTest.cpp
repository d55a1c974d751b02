// The three-way data object as an analysis component sees it through its member table.
#include "udplugin/DataArray3D.h"
#include "base/MissingValue.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace udplugin;

// Value of the unfolded matrix: 100 x row + column.
float Cell(int32_t c, int32_t r)
{
    return float(100 * r + c);
}

TEST(DataArray3D, DimensionsUnfoldedColumnsAndIndexChecks)
{
    // Three primary by two secondary variables, four samples.
    CVeltDataArrayDrv3D d = MakeDataArray3D(Cell, 2, {1, 2, 3}, {1, 2}, {1, 2, 3, 4});
    const VeltDataArray3DOps& ops = DataArray3DOps();
    VeltDataArray3D* p = AsComponentData(d);
    int32_t a = 0, b = 0, c = 0;
    EXPECT_EQ(ops.GetDimensions(p, &a, &b, &c), VELT_S_OK);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 4);
    double v = 0;
    EXPECT_EQ(ops.GetValue(p, 1, 1, 0, &v), VELT_S_OK);
    EXPECT_EQ(v, 104.0); // the table's column of primary 2, secondary 2: (2 - 1) x 2 + 2
    EXPECT_EQ(ops.GetValue(p, 0, 2, 0, &v), VELT_E_INVALIDARG);
    EXPECT_EQ(ops.GetValue(p, -1, 0, 0, &v), VELT_E_INVALIDARG);
    int32_t numbers[3] = {};
    EXPECT_EQ(ops.GetPrimaryVariableVector(p, numbers, 3), VELT_S_OK);
    EXPECT_EQ(numbers[2], 3);
    EXPECT_EQ(ops.GetSamplesVector(p, numbers, 3), VELT_E_INVALIDARG); // four samples do not fit
}

TEST(DataArray3D, PartOfTheVariablesKeepsTheTablesColumns)
{
    // Primaries 1 and 3, secondary 2 of a table of three secondaries: primary 3, secondary 2 is
    // the table's column (3 - 1) x 3 + 2, whatever the sets hold.
    CVeltDataArrayDrv3D d = MakeDataArray3D(Cell, 3, {1, 3}, {2}, {1});
    double v = 0;
    EXPECT_EQ(DataArray3DOps().GetValue(AsComponentData(d), 1, 0, 0, &v), VELT_S_OK);
    EXPECT_EQ(v, 108.0);
    EXPECT_EQ(DataArray3DOps().GetValue(AsComponentData(d), 0, 0, 0, &v), VELT_S_OK);
    EXPECT_EQ(v, 102.0);
}

TEST(DataArray3D, RunsStopAtTheEndOfTheirMode)
{
    CVeltDataArrayDrv3D d = MakeDataArray3D(Cell, 2, {1, 2, 3}, {1, 2}, {1, 2, 3, 4});
    const VeltDataArray3DOps& ops = DataArray3DOps();
    VeltDataArray3D* p = AsComponentData(d);
    double buf[10] = {};
    int32_t nRead = -1;
    EXPECT_EQ(ops.GetColumnVector(p, 0, 0, 4, 5, buf, &nRead), VELT_S_OK);
    EXPECT_EQ(nRead, 0);
    EXPECT_EQ(ops.GetColumnVector(p, 0, 0, 3, 5, buf, &nRead), VELT_S_OK);
    EXPECT_EQ(nRead, 1);
    EXPECT_EQ(buf[0], 401.0);
    const double w[6] = {-1, -2, -3, -4, -5, -6};
    EXPECT_EQ(ops.SetColumnVector(p, 0, 0, 3, 2, w), VELT_E_INVALIDARG);
    EXPECT_EQ(ops.GetValue(p, 0, 0, 3, buf), VELT_S_OK);
    EXPECT_EQ(buf[0], 401.0); // nothing written
    // A row run from the last pair but one (primary 3, secondary 1) reads two values and no more.
    EXPECT_EQ(ops.GetRowVector(p, 2, 0, 0, 10, buf, &nRead), VELT_S_OK);
    EXPECT_EQ(nRead, 2);
    EXPECT_EQ(buf[0], 105.0);
    EXPECT_EQ(buf[1], 106.0);
    EXPECT_EQ(ops.SetRowVector(p, 2, 0, 0, 3, w), VELT_E_ABORT);
    EXPECT_EQ(ops.GetValue(p, 2, 0, 0, buf), VELT_S_OK);
    EXPECT_EQ(buf[0], 105.0); // refused whole
    EXPECT_EQ(ops.SetRowVector(p, 2, 0, 0, 2, w), VELT_S_OK);
    EXPECT_EQ(ops.GetValue(p, 2, 1, 0, buf), VELT_S_OK);
    EXPECT_EQ(buf[0], -2.0);
}

TEST(DataArray3D, AfterDetachOnlyDimensionsAndMissingAnswer)
{
    CVeltDataArrayDrv3D d = MakeDataArray3D(Cell, 3, {1, 2, 3}, {1, 2}, {1, 2, 3, 4});
    d.Detach();
    VeltDataArray3D* p = AsComponentData(d);
    int32_t a = 0, b = 0, c = 0;
    EXPECT_EQ(DataArray3DOps().GetDimensions(p, &a, &b, &c), VELT_S_OK);
    double buf[4] = {};
    int32_t nRead = 0, numbers[3] = {};
    EXPECT_EQ(DataArray3DOps().GetValue(p, 0, 0, 0, buf), VELT_E_UNEXPECTED);
    EXPECT_EQ(DataArray3DOps().GetColumnVector(p, 0, 0, 0, 2, buf, &nRead), VELT_E_UNEXPECTED);
    EXPECT_EQ(DataArray3DOps().GetPrimaryVariableVector(p, numbers, 3), VELT_E_UNEXPECTED);
    EXPECT_EQ(DataArray3DOps().GetMissing(p, buf), VELT_S_OK);
    // Over a bare matrix the number vectors are not there.
    CVeltDataArrayDrv3D m({1}, {1}, {1}, {1.0f}, false);
    EXPECT_EQ(DataArray3DOps().GetSamplesVector(AsComponentData(m), numbers, 3), VELT_E_UNEXPECTED);
}

TEST(DataArray3D, NonFiniteValuesAreStoredAsMissing)
{
    CVeltDataArrayDrv3D d({1}, {1}, {1}, {1.0f});
    EXPECT_EQ(DataArray3DOps().SetValue(AsComponentData(d), 0, 0, 0, std::numeric_limits<double>::infinity()),
              VELT_S_OK);
    EXPECT_EQ(d.Values()[0], fMissing);
}

} // namespace
