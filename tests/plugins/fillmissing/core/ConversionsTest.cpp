/*
 * Checks the conversions between float blocks, where a marker value stands for a missing entry,
 * and matrices, where NaN does. Reading a block is column-major and tolerant: values close to the
 * marker count as missing. Writing a matrix is also column-major but exact: a NaN becomes
 * precisely the marker, and the block gets its size and data from the call. A list of cells
 * becomes one block with a page per cell, this time row by row.
 */
#include "plugins/fillmissing/core/Conversions.h"

#include "TestMatrices.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <memory>

using namespace fillmiss;
using matrt::Matrix;
using test::NaN;

namespace {

// Frees the data that a conversion allocated when the test ends. It stays an aggregate so that a
// test can start it with chosen sizes.
struct OwnedBlock {
    FloatMatrixBlock b;
    ~OwnedBlock() { FreeBlockData(b); }
};

} // namespace

TEST(BlockConversion, MarkerIsTheFloatNearestToMinus9973e23)
{
    EXPECT_EQ(std::bit_cast<uint32_t>(kBlockMissingMarker), 0xE7532FBEu);
    // Widening to double keeps the float's rounding, about 1.6e16 away from -9.973e23. That is far
    // inside the 5e19 window that reading allows.
    EXPECT_EQ(static_cast<double>(kBlockMissingMarker), -9.973000157998267e23);
}

TEST(BlockConversion, ReadingTurnsValuesNearTheMarkerIntoNaN)
{
    const double m = kBlockMissingMarker;
    float values[] = {1.5f,
                      kBlockMissingMarker,
                      static_cast<float>(m + 4.9e19),
                      static_cast<float>(m - 5.1e19),
                      std::numeric_limits<float>::quiet_NaN(),
                      -2.0f};
    FloatMatrixBlock block{2, 3, 1, values}; // 3 rows, 2 columns
    // The values run down the columns, so values[3] lands in (0, 1) and values[4] in (1, 1).
    Matrix x = BlockToMatrix(block);
    ASSERT_EQ(x.rows(), 3);
    ASSERT_EQ(x.cols(), 2);
    EXPECT_EQ(x(0, 0), 1.5);
    EXPECT_TRUE(std::isnan(x(1, 0)));
    EXPECT_TRUE(std::isnan(x(2, 0))) << "within 5e19 of the marker";
    EXPECT_EQ(x(0, 1), static_cast<double>(values[3])) << "farther than 5e19 is a number";
    EXPECT_TRUE(std::isnan(x(1, 1))) << "a NaN stays NaN";
    EXPECT_EQ(x(2, 1), -2.0);

    // Unusable shapes give a 0 x 0 matrix and no exception. Even the case with no rows loses its 2
    // columns.
    struct Case {
        const char* name;
        FloatMatrixBlock block;
        matrt::Index rows, cols;
    } cases[] = {
        {"no page count is one page", {2, 3, 0, values}, 3, 2},
        {"two pages give nothing", {2, 3, 2, values}, 0, 0},
        {"a negative page count reads as a large unsigned one", {2, 3, -1, values}, 0, 0},
        {"no rows", {2, 0, 1, values}, 0, 0},
        {"negative columns", {-2, 3, 1, values}, 0, 0},
    };
    for (const auto& c : cases) {
        Matrix r = BlockToMatrix(c.block);
        EXPECT_EQ(r.rows(), c.rows) << c.name;
        EXPECT_EQ(r.cols(), c.cols) << c.name;
    }
}

TEST(BlockConversion, WritingTurnsEveryNaNIntoTheMarker)
{
    OwnedBlock out;
    const double inf = std::numeric_limits<double>::infinity();
    // The sign of a NaN must not matter, and 1e300, too large for a float, is expected as infinity
    // and not as a missing value.
    MatrixToBlock(Matrix::FromRows({{1, -NaN, inf}, {NaN, 1e300, -2.5}}), out.b);
    EXPECT_EQ(out.b.nRows, 2);
    EXPECT_EQ(out.b.nCols, 3);
    EXPECT_EQ(out.b.nPages, 1);
    const float expected[] = {1.0f,
                              kBlockMissingMarker,
                              kBlockMissingMarker,
                              std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::infinity(),
                              -2.5f};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(out.b.pData[k], expected[k]) << k;

    // A value left missing as the widened marker is the marker again.
    OwnedBlock back;
    MatrixToBlock(Matrix::Scalar(static_cast<double>(kBlockMissingMarker)), back.b);
    EXPECT_EQ(back.b.pData[0], kBlockMissingMarker);

    // Unlike an unusable block on reading, an empty matrix keeps its column count on writing.
    OwnedBlock empty;
    MatrixToBlock(Matrix(0, 4), empty.b);
    EXPECT_EQ(empty.b.nRows, 0);
    EXPECT_EQ(empty.b.nCols, 4);
    EXPECT_EQ(empty.b.pData, nullptr);
}

TEST(BlockConversion, CellsBecomePagesInRowMajorOrder)
{
    OwnedBlock out;
    CellsToBlock(
        {Matrix::FromRows({{1, 2}, {3, 4}}), Matrix::FromRows({{5, 6, 7}, {8, 9, 10}, {11, 12, 13}})}, out.b);
    EXPECT_EQ(out.b.nRows, 3);
    EXPECT_EQ(out.b.nCols, 3);
    EXPECT_EQ(out.b.nPages, 2);
    const float M = kBlockMissingMarker;
    // Each page is as large as the largest cell, here 3 x 3, and short cells are padded with the
    // marker. The first page thus reads 1 2 M, 3 4 M, M M M, and the second starts at index 9.
    const float expected[] = {1, 2, M, 3, 4, M, M, M, M, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    for (int k = 0; k < 18; ++k)
        EXPECT_EQ(out.b.pData[k], expected[k]) << k;

    // An empty cell still takes up a page, which then holds nothing but markers. A NaN inside a
    // cell gives the same marker as padding, so the two can't be told apart afterwards.
    OwnedBlock withEmpty;
    CellsToBlock({Matrix(), Matrix::FromRows({{1, NaN}})}, withEmpty.b);
    EXPECT_EQ(withEmpty.b.nPages, 2);
    const float expected2[] = {M, M, 1, M};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(withEmpty.b.pData[k], expected2[k]) << k;

    // Starts with leftover sizes to show that an empty list resets them.
    OwnedBlock none{{7, 9, 3, nullptr}};
    CellsToBlock({}, none.b);
    EXPECT_EQ(none.b.nPages, 0);
    EXPECT_EQ(none.b.nRows, 0) << "no page, no size";
    EXPECT_EQ(none.b.pData, nullptr);
}
