// The transformations of a selection on values near the single-precision limit: every cell they
// write is a number or the missing-value marker, never an infinity or NaN.

#include "PretreatTestUtil.h"

#include <cmath>
#include <string>

namespace {

using namespace ptest;

struct SLimitOp {
    const char* name;
    Op op;
};

const SLimitOp kLimitOps[] = {
    {"moving average",
     [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.SmoothMovingAverage(c, r, p, 3); }},
    {"S. Golay smoothing",
     [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.SmoothSGolay(c, r, p, 2, 2, 2); }},
    {"S. Golay 2nd derivative", [](CMatrix& m, const CSet& c, const CSet& r,
                                   int32_t p) { return m.DerivateSGolay(c, r, p, 2, 2, 2, 2); }},
    {"Norris",
     [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.DerivateNorris(c, r, p, 3, 2); }},
    {"Norris gap 1",
     [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.DerivateNorrisGap(c, r, p, 1, 1); }},
    {"Norris gap 4",
     [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.DerivateNorrisGap(c, r, p, 4, 0); }},
    {"gap-segment", [](CMatrix& m, const CSet& c, const CSet& r,
                       int32_t p) { return m.DerivateGapSegment(c, r, p, 1, 1, 2); }},
    {"median",
     [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.MedianFilter(c, r, p, 3); }},
    {"Gaussian",
     [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.GuassianFilter(c, r, p, 5); }},
    {"area", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.NormalizeArea(c, r, p); }},
    {"unit vector",
     [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.NormalizeUnitVector(c, r, p); }},
    {"mean", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.NormalizeMean(c, r, p); }},
    {"maximum",
     [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.NormalizeMaximum(c, r, p); }},
    {"range", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.NormalizeRange(c, r, p); }},
    {"peak", [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.NormalizePeak(c, r, p, 3); }},
    {"Kubelka-Munk",
     [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.SpectroscopicRef2KM(c, r, p); }},
    {"baseline offset",
     [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.BaselineOffset(c, r, p); }},
    {"linear baseline",
     [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.LinearBaselineCorr(c, r, p, 1, 9); }},
    {"SNV",
     [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.StandardNormalVariate(c, r, p); }},
    {"center and scale",
     [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) { return m.CenterScale(c, r, p, 2); }},
};

// The moving average, the Norris, Norris-gap and gap-segment derivatives and the baseline offset
// stored infinities or NaN where their single-precision sums overflowed.
TEST_F(PretreatTest, ValuesNearTheLimitGiveNumbersOrMissingValues)
{
    const float b = 3.0e38f;
    const Rows rows = {
        {b, b, b, b, b, b, b, b, b},
        {-b, b, -b, b, -b, b, -b, b, -b},
        {b, -b, 1, 2, 3, 4, 5, -b, b},
    };
    for (const SLimitOp& o : kLimitOps) {
        auto m = MakeTable(rows);
        ASSERT_EQ(o.op(*m, All(9), All(3), 1), CMatrix::PRETREAT_DONE) << o.name;
        for (int32_t r = 1; r <= 3; ++r)
            for (int32_t c = 1; c <= 9; ++c) {
                const float v = m->GetValue(c, r, 1);
                EXPECT_TRUE(std::isfinite(v)) << o.name << ": row " << r << ", column " << c << " is " << v;
            }
    }
}

} // namespace
