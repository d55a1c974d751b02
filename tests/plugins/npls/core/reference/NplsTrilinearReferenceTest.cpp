// The calibration and prediction of the tri-linear PLS against an R implementation of our own
// (tests/reference/npls_trilinear.R): PLS1 and PLS2, centred and not, each X mode and Y weighted,
// cross validation, a test set, no validation, and new samples with a missing value.

#include "plugins/npls/core/Npls.h"
#include "plugins/npls/core/NplsBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace npls;

namespace {

using npls_test::ToMat;

constexpr double kNA = std::numeric_limits<double>::quiet_NaN();

/// A reference block: 'V' a calibration result, 'B' coefficient entry `index`, 'E' the X residuals
/// after `index` components, 'P' a prediction output, 'Q' the new samples' X residuals.
struct RefBlock {
    char kind;
    int32_t id, index;
    std::vector<double> v;
};

struct RefCase {
    const char* name;
    int32_t M, A, validation, centre, scalePri, scaleSec, scaleY;
    bool missingNew;
    std::vector<int32_t> codes;
    std::vector<RefBlock> blocks;
};

#include "NplsTrilinearReference.inc"

// Rows [first, first + rows) of the first `cols` columns of a column-major 16-row array, in float.
MatrixXd Take(const std::vector<double>& v, int32_t first, int32_t rows, int32_t cols)
{
    const int32_t total = kRefN + kRefNew;
    MatrixXd m(rows, cols);
    for (int32_t c = 0; c < cols; ++c)
        for (int32_t r = 0; r < rows; ++r)
            m(r, c) = static_cast<double>(static_cast<float>(v[static_cast<size_t>(c * total + first + r)]));
    return m;
}

// Same missing values, and the others within 1e-5 of the block's largest magnitude.
void ExpectBlock(const Block& b, const RefBlock& r)
{
    SCOPED_TRACE(std::string(1, r.kind) + " " + std::to_string(r.id) + "/" + std::to_string(r.index));
    ASSERT_EQ(b.v.size(), r.v.size());
    double scale = 1e-9;
    for (double x : r.v)
        if (!std::isnan(x))
            scale = std::max(scale, std::fabs(x));
    for (size_t i = 0; i < r.v.size(); ++i) {
        ASSERT_EQ(std::isnan(b.v[i]), std::isnan(r.v[i])) << "element " << i;
        if (!std::isnan(r.v[i])) {
            EXPECT_NEAR(b.v[i], r.v[i], 1e-5 * scale) << "element " << i;
        }
    }
}

} // namespace

TEST(NplsTrilinearReference, CalibrationAndPredictionMatchTheRImplementation)
{
    for (const RefCase& c : kRefCases) {
        SCOPED_TRACE(c.name);
        const int32_t m = kRefJ * kRefK;
        CalibInput in;
        in.X = Take(kRefX, 0, kRefN, m);
        in.Y = Take(kRefY, 0, kRefN, c.M);
        in.J = kRefJ;
        in.K = kRefK;
        in.codes = c.codes;
        in.A = c.A;
        in.validation = c.validation;
        in.centre = c.centre != 0;
        in.scalePri = c.scalePri != 0;
        in.scaleSec = c.scaleSec != 0;
        in.scaleY = c.scaleY != 0;
        const CalibOutput out = Calibrate(in);
        ASSERT_EQ(out.A, c.A);

        PredModel md = npls_test::ModelOf(out, ToMat(out.values.at(130)));
        MatrixXd Xn = Take(kRefX, kRefN, kRefNew, m);
        if (c.missingNew)
            Xn(1, 4) = kNA;
        const MatrixXd Yn = Take(kRefY, kRefN, kRefNew, c.M);
        const PredOutput p = Predict(md, Xn, kRefJ, kRefK, Yn, true, c.A);
        const Block* const pred[] = {&p.yPredicted, &p.yDeviation, &p.hi,  &p.resXValSamp,
                                     &p.resXValTot, &p.expXValTot, &p.tai, &p.extraValPred};
        const int32_t predIds[] = {86, 87, 33, 20, 12, 142, 30, 90};

        for (const RefBlock& r : c.blocks) {
            switch (r.kind) {
            case 'V':
                ExpectBlock(out.values.at(r.id), r);
                break;
            case 'B':
            case 'E':
                ExpectBlock(out.arrays.at(r.id).at(static_cast<size_t>(r.index)), r);
                break;
            case 'Q':
                ExpectBlock(p.eix.at(static_cast<size_t>(r.index)), r);
                break;
            default:
                for (size_t k = 0; k < 8; ++k)
                    if (predIds[k] == r.id)
                        ExpectBlock(*pred[k], r);
            }
        }
    }
}
