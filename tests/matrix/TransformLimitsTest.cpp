// The transformations of a selection on values near the single-precision limit: every cell they
// write is a number or the missing-value marker, never an infinity or NaN.

#include "PretreatTestUtil.h"

#include <cmath>

namespace {

using namespace ptest;

struct SLimitOp {
    const char* name;
    Op op;
};

#define LIMIT_OP(call) [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.call; }

const SLimitOp kLimitOps[] = {
    {"moving average", LIMIT_OP(SmoothMovingAverage(c, r, p, 3))},
    {"S. Golay smoothing", LIMIT_OP(SmoothSGolay(c, r, p, 2, 2, 2))},
    {"S. Golay 2nd derivative", LIMIT_OP(DerivateSGolay(c, r, p, 2, 2, 2, 2))},
    {"S. Golay 2nd derivative of 3 points", LIMIT_OP(DerivateSGolay(c, r, p, 2, 1, 1, 2))},
    {"S. Golay 4th derivative", LIMIT_OP(DerivateSGolay(c, r, p, 4, 2, 2, 4))},
    {"Norris", LIMIT_OP(DerivateNorris(c, r, p, 3, 2))},
    {"Norris gap 1", LIMIT_OP(DerivateNorrisGap(c, r, p, 1, 1))},
    {"Norris gap 4", LIMIT_OP(DerivateNorrisGap(c, r, p, 4, 0))},
    {"gap-segment", LIMIT_OP(DerivateGapSegment(c, r, p, 1, 1, 2))},
    {"median", LIMIT_OP(MedianFilter(c, r, p, 3))},
    {"Gaussian", LIMIT_OP(GuassianFilter(c, r, p, 5))},
    {"area", LIMIT_OP(NormalizeArea(c, r, p))},
    {"unit vector", LIMIT_OP(NormalizeUnitVector(c, r, p))},
    {"mean", LIMIT_OP(NormalizeMean(c, r, p))},
    {"maximum", LIMIT_OP(NormalizeMaximum(c, r, p))},
    {"range", LIMIT_OP(NormalizeRange(c, r, p))},
    {"peak", LIMIT_OP(NormalizePeak(c, r, p, 3))},
    {"Kubelka-Munk", LIMIT_OP(SpectroscopicRef2KM(c, r, p))},
    {"baseline offset", LIMIT_OP(BaselineOffset(c, r, p))},
    {"linear baseline", LIMIT_OP(LinearBaselineCorr(c, r, p, 1, 9))},
    {"SNV", LIMIT_OP(StandardNormalVariate(c, r, p))},
    {"center and scale", LIMIT_OP(CenterScale(c, r, p, 2))},
};

#undef LIMIT_OP

// The moving average, the Norris, Norris-gap, gap-segment and Savitzky-Golay derivatives and the
// baseline offset stored infinities or NaN where their single-precision sums overflowed. On all
// rows and on every other row (which the Savitzky-Golay filter reads in the matrix itself).
TEST_F(PretreatTest, ValuesNearTheLimitGiveNumbersOrMissingValues)
{
    const float b = 3.0e38f;
    const Rows rows = {
        {b, b, b, b, b, b, b, b, b}, {-b, b, -b, b, -b, b, -b, b, -b}, {b, -b, 1, 2, 3, 4, 5, -b, b},
        {1, 2, 3, 4, 5, 6, 7, 8, 9}, {b, b, b, b, b, b, b, b, b},      {-b, b, -b, b, -b, b, -b, b, -b},
    };
    for (const SLimitOp& o : kLimitOps)
        for (const CSet& sel : {All(6), CSet(2, 1, 6)}) {
            auto m = MakeTable(rows);
            ASSERT_EQ(o.op(*m, All(9), sel, 1), CMatrix::PRETREAT_DONE) << o.name;
            for (int32_t r = 1; r <= 6; ++r)
                for (int32_t c = 1; c <= 9; ++c) {
                    const float v = m->GetValue(c, r, 1);
                    EXPECT_TRUE(std::isfinite(v)) << o.name << " on " << sel.GetSize() << " rows: row " << r
                                                  << ", column " << c << " is " << v;
                }
        }
}

} // namespace
