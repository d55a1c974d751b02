/*
 * Checks the stages of filling a table with holes one by one, then the driver that joins them. The
 * mean fill, the scaling and the iterative principal component fill run on small tables whose
 * results can be worked out by hand or are known from the way the data was built. The driver tests
 * cover the whole chain: finding missing entries, setting aside rows without data, scaling,
 * filling and scaling back, together with the warnings and the mask. Two tests share the low-rank
 * table and its hole positions, so a change there affects both. The last test compares the fills
 * with included reference numbers.
 */
#include "plugins/fillmissing/core/Fill.h"

#include "TestMatrices.h"
#include "platform/matrt/Ops.h"

#include "support/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace fillmiss;
using matrt::Index;
using matrt::Mask;
using matrt::Matrix;
using test::MatrixNear;
using test::NaN;

namespace {

// Builds a mask from literal rows. The first row sets the width, so the list needs at least one
// row and all rows must have the same length.
Mask MaskOf(std::initializer_list<std::initializer_list<bool>> rows)
{
    Index nr = static_cast<Index>(rows.size());
    Index nc = static_cast<Index>(rows.begin()->size());
    Mask m(nr, nc);
    Index r = 0;
    for (const auto& row : rows) {
        Index c = 0;
        for (bool b : row)
            m.Set(r, c++, b);
        ++r;
    }
    return m;
}

} // namespace

// The expected estimates can be worked out as row mean plus column mean, less the average mean of
// the columns present in that row. For {4, NaN, 6} in the table with an empty row this is 5 + 2 -
// (2.5 + 4.5) / 2 = 3.5.
TEST(FillMissingMeanFill, WorkedExamples)
{
    const double eps = matrt::kEps;
    // With a NaN marker, a measured kEps is treated as a hole: in {eps, 1} it becomes 1 + 4 - 1.5
    // = 3.5. It still counts as the smallest value, though, which is why {3, NaN} in the next case
    // gets (3 + eps) / 2 and not 3.
    struct Case {
        const char* name;
        Matrix x;
        double c;
        Matrix y;
    } cases[] = {
        {"row and column means", Matrix::FromRows({{1, 4}, {2, 5}, {3, NaN}}), NaN,
         Matrix::FromRows({{1, 4}, {2, 5}, {3, 5.5}})},
        {"nothing missing", Matrix::FromRows({{1, 2}, {3, 4}}), -1, Matrix::FromRows({{1, 2}, {3, 4}})},
        {"NaN marker, no NaN", Matrix::FromRows({{1, 2}, {3, 4}}), NaN, Matrix::FromRows({{1, 2}, {3, 4}})},
        {"numeric marker", Matrix::FromRows({{1, -1}, {2, 5}}), -1, Matrix::FromRows({{1, 4.5}, {2, 5}})},
        {"marker and NaN both missing", Matrix::FromRows({{1, -1}, {2, NaN}, {3, 4}}), -1,
         Matrix::FromRows({{1, 3}, {2, 4}, {3, 4}})},
        {"single column", Matrix::Column({1, NaN, 4}), NaN, Matrix::Column({1, 2.5, 4})},
        {"single row takes the midrange", Matrix::FromRows({{2, NaN, 8}}), NaN,
         Matrix::FromRows({{2, 5, 8}})},
        {"column all missing", Matrix::FromRows({{1, NaN}, {2, NaN}, {3, NaN}}), NaN,
         Matrix::FromRows({{1, 1}, {2, 2}, {3, 3}})},
        {"row all missing", Matrix::FromRows({{1, 2, 3}, {NaN, NaN, NaN}, {4, NaN, 6}}), NaN,
         Matrix::FromRows({{1, 2, 3}, {NaN, NaN, NaN}, {4, 3.5, 6}})},
        {"an observed 2^-52 is replaced under a NaN marker", Matrix::FromRows({{eps, 1}, {3, NaN}, {5, 2}}),
         NaN, Matrix::FromRows({{3.5, 1}, {3, 0.5}, {5, 2}})},
        {"an observed 2^-52 still counts in the range", Matrix::FromRows({{eps, NaN}, {3, NaN}}), NaN,
         Matrix::FromRows({{NaN, NaN}, {3, (3 + eps) / 2}})},
        {"nothing observed", Matrix::FromRows({{NaN, NaN}, {NaN, NaN}}), NaN, Matrix(2, 2, NaN)},
        {"empty", Matrix(), NaN, Matrix()},
    };
    // Some expected tables contain NaN, so this comparison has to accept NaN against NaN in the
    // same place.
    for (const auto& c : cases)
        EXPECT_TRUE(MatrixNear(vmeanfill(c.x, c.c), c.y)) << c.name;
}

TEST(FillMissingScale, WorkedExampleAndEdgeCases)
{
    // Scaling only divides by the deviation; the mean is reported but not subtracted. Column one
    // has mean 3 and deviation 2, so 1, 3, 5 become 0.5, 1.5, 2.5. The second column has two
    // values, and its variance is (9 + 9) / 1 = 18.
    Scaled s = vscale(Matrix::FromRows({{1, 2}, {3, NaN}, {5, 8}}), NaN,
                      MaskOf({{false, false}, {false, true}, {false, false}}));
    EXPECT_TRUE(MatrixNear(s.meanx, Matrix::FromRows({{3, 5}})));
    EXPECT_TRUE(MatrixNear(s.stdx, Matrix::FromRows({{2, std::sqrt(18.0)}})));
    EXPECT_TRUE(MatrixNear(
        s.y, Matrix::FromRows({{0.5, 2 / std::sqrt(18.0)}, {1.5, NaN}, {2.5, 8 / std::sqrt(18.0)}})));

    // A deviation of 0 means that the column is not divided, which would otherwise give infinities
    // or NaN. A column without data reports 0 for both mean and deviation, and its markers pass
    // through unchanged.
    struct Case {
        const char* name;
        Matrix data;
        double mis;
        Matrix y, meanx, stdx;
    } cases[] = {
        {"constant and single-entry columns stay undivided", Matrix::FromRows({{4, -9}, {4, 3}, {4, -9}}), -9,
         Matrix::FromRows({{4, -9}, {4, 3}, {4, -9}}), Matrix::FromRows({{4, 3}}),
         Matrix::FromRows({{0, 0}})},
        {"a column with nothing present", Matrix::FromRows({{-9, 1}, {-9, 3}}), -9,
         Matrix::FromRows({{-9, 1 / std::sqrt(2.0)}, {-9, 3 / std::sqrt(2.0)}}), Matrix::FromRows({{0, 2}}),
         Matrix::FromRows({{0, std::sqrt(2.0)}})},
        {"one row", Matrix::FromRows({{2, -9, 5}}), -9, Matrix::FromRows({{2, -9, 5}}),
         Matrix::FromRows({{2, 0, 5}}), Matrix::FromRows({{0, 0, 0}})},
        {"a NaN marker equals nothing", Matrix::FromRows({{1, NaN}, {3, 2}}), NaN,
         Matrix::FromRows({{1 / std::sqrt(2.0), NaN}, {3 / std::sqrt(2.0), NaN}}),
         Matrix::FromRows({{2, NaN}}), Matrix::FromRows({{std::sqrt(2.0), NaN}})},
    };
    for (const auto& c : cases) {
        // Without a mask, missing entries are found by comparison with the marker. NaN compares
        // unequal even to itself, so in the last case the NaN enters the mean and spreads through
        // its column.
        Scaled r = vscale(c.data, c.mis);
        EXPECT_TRUE(MatrixNear(r.y, c.y)) << c.name;
        EXPECT_TRUE(MatrixNear(r.meanx, c.meanx)) << c.name;
        EXPECT_TRUE(MatrixNear(r.stdx, c.stdx)) << c.name;
    }

    // A given mask is used as it stands: an entry equal to the marker that it does not flag is data.
    Scaled flagged = vscale(Matrix::FromRows({{-9, 1}, {1, 3}}), -9, MaskOf({{false, false}, {true, false}}));
    EXPECT_TRUE(MatrixNear(flagged.meanx, Matrix::FromRows({{-9, 2}})));
    EXPECT_EQ(flagged.y(1, 0), -9);
    // The mask must have the shape of the data; a mismatch throws.
    EXPECT_THROW(vscale(Matrix(2, 2), 0, Mask(3, 2)), matrt::Error);
}

namespace {

// Ten samples of two latent profiles plus column offsets: exactly rank 2 after centring.
Matrix LowRankTable()
{
    Matrix t = Matrix::FromRows(
        {{3, 1}, {-2, 4}, {5, -3}, {1, 1}, {-4, -2}, {2, 6}, {-1, -5}, {6, 2}, {-3, 3}, {0, -4}});
    Matrix p = Matrix::FromRows({{10, 4, -3, 7, 2, 5}, {-2, 6, 8, 1, -5, 3}});
    // A 10 x 2 matrix times a 2 x 6 matrix has rank 2 at most, so two components can describe the
    // table completely and the values under the holes can be recovered.
    Matrix x = t * p;
    // The offsets 10, 20 and so on up to 60 are constant within a column, so centring takes them
    // out again.
    for (Index j = 0; j < x.cols(); ++j)
        for (Index i = 0; i < x.rows(); ++i)
            x(i, j) += 10.0 * static_cast<double>(j + 1);
    return x;
}

// Row and column of each hole. No two share a row or a column, which leaves nine measured values
// per column and at least five per row to estimate from.
const Index kHoles[][2] = {{0, 1}, {2, 4}, {5, 0}, {7, 3}, {9, 5}, {4, 2}};

} // namespace

TEST(FillMissingHoleFill, IteratesUntilTheEstimatesOfLowRankDataSettle)
{
    // Columns standardised, so that the eigenvalue criterion sees two components.
    Matrix x = LowRankTable();
    // The deviations come from the complete table, before the holes are made, so x stays the exact
    // answer on the same scale.
    Matrix sd = matrt::Std(x, 1);
    for (Index j = 0; j < x.cols(); ++j)
        for (Index i = 0; i < x.rows(); ++i)
            x(i, j) /= sd[j];
    Matrix holes = x;
    Mask misindex(x.rows(), x.cols());
    for (auto [r, c] : kHoles) {
        holes(r, c) = NaN;
        misindex.Set(r, c, true);
    }

    HoleFillResult r = vfillholespca(holes, NaN, misindex, 1);
    EXPECT_TRUE(r.converged);
    EXPECT_EQ(r.AoptimalNew, 2);
    // The estimates are approached by iteration and agree only to a tolerance, while the measured
    // entries below are compared exactly.
    for (auto [i, j] : kHoles)
        ExpectNearRel(r.xfill(i, j), x(i, j), 1e-5);
    // Entries that were present come back as they were.
    for (Index k = 0; k < x.numel(); ++k) {
        if (!misindex[k]) {
            EXPECT_EQ(r.xfill[k], x[k]);
        }
    }
}

TEST(FillMissingDriver, PrincipalComponentFillRecoversLowRankData)
{
    Matrix x = LowRankTable();
    Matrix holes = x;
    for (auto [r, c] : kHoles)
        holes(r, c) = NaN;
    // The holes are NaN in both rounds. With -1e6 as marker, which occurs nowhere in the table,
    // they must still be recognised as missing.
    for (double mis : {NaN, -1e6}) {
        FillMissingResult r = vfillmissing(holes, mis, 1, 1, 1);
        for (auto [i, j] : kHoles)
            ExpectNearRel(r.xfill(i, j), x(i, j), 1e-5);
        EXPECT_EQ(r.misindex.Count(), 6);
    }
}

TEST(FillMissingHoleFill, EdgeCases)
{
    Matrix x = Matrix::FromRows({{1, 2, 3, 4}, {2, 4, 7, 8}, {3, 7, 5, 6}, {5, 1, 2, 9}});
    // With no entry flagged there is nothing to estimate: the input comes back and the result
    // counts as converged.
    HoleFillResult none = vfillholespca(x, NaN, Mask(4, 4), 1);
    EXPECT_TRUE(MatrixNear(none.xfill, x));
    EXPECT_TRUE(none.converged);

    // Two columns: the model reproduces the matrix, the estimates stay those of the mean fill.
    Matrix two = Matrix::FromRows({{1, 4}, {2, 5}, {3, NaN}, {5, 1}});
    Mask m(4, 2);
    m.Set(2, 1, true);
    HoleFillResult r = vfillholespca(two, NaN, m, 1);
    // The mean fill gives the hole 3 + 10/3 - 2.75, about 3.583, and the iterations must leave it
    // there.
    EXPECT_TRUE(MatrixNear(r.xfill, vmeanfill(two, NaN), 1e-10));
    EXPECT_EQ(r.AoptimalNew, 2);
    EXPECT_THROW(vfillholespca(two, NaN, Mask(3, 2), 1), matrt::Error);
}

TEST(FillMissingDriver, MarksScalesFillsAndWarns)
{
    const double mis = -99;
    // The table mixes both kinds of missing entry: a row full of markers and a single NaN. That
    // makes 4 missing out of 15, too few for the second warning.
    Matrix x = Matrix::FromRows({{1, 2, 7}, {mis, mis, mis}, {3, NaN, 8}, {5, 6, 7}, {2, 9, 9}});
    test::WarningRecorder warnings;
    FillMissingResult r = vfillmissing(x, mis, 0, 1, 1);
    EXPECT_EQ(r.errorCode, 0);
    EXPECT_TRUE(warnings.saw("Rows with all data missing will not be filled"));
    EXPECT_FALSE(warnings.saw("Data table has more missing than non-missing entries"));
    for (Index j = 0; j < 3; ++j)
        EXPECT_EQ(r.xfill(1, j), mis) << "a row without data keeps the marker";
    EXPECT_TRUE(r.misindex(1, 0) && r.misindex(2, 1) && !r.misindex(0, 0));
    EXPECT_EQ(r.misindex.Count(), 4);

    // The mean fill of the scaled data rows, multiplied back by the column deviations.
    Matrix rows = Matrix::FromRows({{1, 2, 7}, {3, mis, 8}, {5, 6, 7}, {2, 9, 9}});
    Scaled s = vscale(rows, mis);
    Matrix expected = vmeanfill(s.y, mis);
    ExpectNearRel(r.xfill(2, 1), expected(1, 1) * s.stdx[1], 1e-12);
    // A measured value is divided and multiplied by the same deviation, which can cost a rounding
    // error, so exact equality would be too strict.
    ExpectNearRel(r.xfill(3, 2), 7.0, 1e-14);
}

TEST(FillMissingDriver, EdgeCases)
{
    {
        test::WarningRecorder warnings;
        // With nothing to estimate from, the table comes back as it was, with a warning and no
        // exception.
        Matrix all(2, 3, -1);
        FillMissingResult r = vfillmissing(all, -1, 1, 1, 1);
        EXPECT_TRUE(warnings.saw("Data table contains no data"));
        EXPECT_TRUE(MatrixNear(r.xfill, all));
    }
    {
        // A NaN marker becomes ceil(largest measured value) + 1; a row without data holds it.
        Matrix x = Matrix::FromRows({{1.5, 2, 3}, {NaN, NaN, NaN}, {4, NaN, 6.2}, {2, 2, 2}});
        FillMissingResult r = vfillmissing(x, NaN, 0, 1, 1);
        // The largest measured value is 6.2, so the marker is ceil(6.2) + 1 = 7 + 1 = 8, which
        // can't be mistaken for a measured value.
        for (Index j = 0; j < 3; ++j)
            EXPECT_EQ(r.xfill(1, j), 8.0);
        EXPECT_EQ(r.misindex.Count(), 4);
    }
    {
        // Exactly half missing: no warning about more missing than present.
        test::WarningRecorder warnings;
        Matrix x = Matrix::FromRows({{1, NaN}, {NaN, 2}, {3, NaN}, {NaN, 4}});
        vfillmissing(x, -1, 0, 0, 1);
        EXPECT_FALSE(warnings.saw("Data table has more missing than non-missing entries"));
        // Here 5 of 8 entries are missing, against 4 of 8 before. The recorder is shared, so the
        // check that no warning was seen has to come before this second run.
        Matrix more = Matrix::FromRows({{1, NaN}, {NaN, NaN}, {3, NaN}, {NaN, 4}});
        vfillmissing(more, -1, 0, 0, 1);
        EXPECT_TRUE(warnings.saw("Data table has more missing than non-missing entries"));
    }
    {
        // Without scaling the measured entries come back exactly; any method but 1 is the mean fill.
        Matrix x = Matrix::FromRows({{0.1, 0.7, 3}, {0.3, NaN, 1}, {0.7, 0.11, 9}, {0.2, 0.5, 4}});
        for (double method : {0.0, 2.0}) {
            FillMissingResult r = vfillmissing(x, -5, method, 0, 1);
            Matrix marked = x;
            marked(1, 1) = -5;
            // The tolerance is 0: without scaling, the driver must give the very numbers of the
            // mean fill called directly.
            EXPECT_TRUE(MatrixNear(r.xfill, vmeanfill(marked, -5), 0)) << method;
        }
    }
    {
        // A column whose measured entries are all equal is neither divided nor changed.
        Matrix x = Matrix::FromRows({{3, 1, 5}, {3, NaN, 2}, {NaN, 4, 7}, {3, 2, 1}, {3, 8, 1}});
        // The first column has deviation 0. Dividing by it would ruin the 3s, and multiplying back
        // by it would turn them into 0, so both steps must be skipped for this column.
        FillMissingResult r = vfillmissing(x, -1, 1, 1, 1);
        EXPECT_EQ(r.xfill(0, 0), 3);
        EXPECT_EQ(r.xfill(3, 0), 3);
        EXPECT_FALSE(std::isnan(r.xfill(2, 0)));
        EXPECT_FALSE(std::isnan(r.xfill(1, 1)));
    }
    {
        // A NaN marker and a table without NaN: nothing is missing, values kept to rounding.
        Matrix x = Matrix::FromRows({{1, 2}, {3, 5}, {4, 4}});
        // The NaN marker is replaced here too, by ceil(5) + 1 = 6, and no entry may be flagged
        // because of it.
        FillMissingResult r = vfillmissing(x, NaN, 1, 1, 1);
        EXPECT_EQ(r.misindex.Count(), 0);
        EXPECT_TRUE(MatrixNear(r.xfill, x, 1e-14));
    }
}

namespace {

#include "UsArrestsFillReference.inc"

// Reads the table as plain comma-separated numbers. A header or a text cell would make std::stod
// throw. A file that can't be opened gives no lines and hence a 0 x 0 matrix, which the caller's
// size checks catch.
Matrix UsArrests()
{
    std::ifstream in(std::string(VELTRANE_SOURCE_DIR) + "/tests/appcore/reference/data/usarrests.csv");
    std::vector<std::vector<double>> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<double> row;
        std::stringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, ','))
            row.push_back(std::stod(cell));
        rows.push_back(row);
    }
    // The width comes from the first line, so later lines need at least as many cells.
    Matrix x(static_cast<Index>(rows.size()), rows.empty() ? 0 : static_cast<Index>(rows[0].size()));
    for (Index i = 0; i < x.rows(); ++i)
        for (Index j = 0; j < x.cols(); ++j)
            x(i, j) = rows[static_cast<size_t>(i)][static_cast<size_t>(j)];
    return x;
}

} // namespace

// Every method, with and without scaling, and an uncentred principal component fill (whose
// estimates used to run away: the column means were added to a model that already held them).
TEST(FillMissingDriver, AgreesWithAnIndependentFillOfUsArrests)
{
    Matrix x = UsArrests();
    // These checks must stop the test before the hole positions are used as indices into the
    // table.
    ASSERT_EQ(x.rows(), 50);
    ASSERT_EQ(x.cols(), 4);
    for (auto [r, c] : kUsArrestsHoles)
        x(r, c) = NaN;
    for (const auto& c : kUsArrestsFills) {
        SCOPED_TRACE(testing::Message()
                     << "method " << c.method << ", scale " << c.scale << ", centre " << c.centre);
        FillMissingResult r = vfillmissing(x, NaN, c.method, c.scale, c.centre);
        // The reference values are read one after another, so each list of filled values must
        // follow the order of the hole positions.
        size_t k = 0;
        for (auto [i, j] : kUsArrestsHoles)
            ExpectNearRel(r.xfill(i, j), c.filled[k++], 1e-6);
        // No cell other than the punched holes may be counted as missing.
        EXPECT_EQ(r.misindex.Count(), 14);
    }
}
