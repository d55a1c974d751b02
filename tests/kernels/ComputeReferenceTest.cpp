// The compute language applied to a 4 x 4 block against an independent evaluator
// (tests/reference/kernels_compute.py): values to single precision, missing exactly where the
// reference is missing, and the refused texts with their codes.

#include "kernels/ComputeExpr.h"

#include "base/MissingValue.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

#include "ComputeReference.inc"

// A sample or variable number beyond 32 bits wrapped onto a selected one: V4294967297 was V1,
// S8589934594 was S2.
TEST(ComputeReference, ExpressionsAgreeWithAnIndependentEvaluator)
{
    std::vector<int32_t> samples{1, 2, 3, 4}, vars{1, 2, 3, 4};
    for (const SComputeReference& r : kComputeReference) {
        std::vector<float> x(std::begin(kComputeBlock), std::end(kComputeBlock));
        int32_t pos = 0, code = 0, flag = 0;
        EDTCOMPU(x.data(), nullptr, 4, 4, 0, r.text, static_cast<int32_t>(std::strlen(r.text)), 2,
                 samples.data(), vars.data(), nullptr, pos, code, flag);
        if (r.code != 0) {
            EXPECT_EQ(flag, 1) << r.text;
            EXPECT_EQ(code, r.code) << r.text;
            if (r.code == compu::COMPU_ERR_OVERFLOW)
                continue;
            for (size_t k = 0; k < x.size(); ++k) {
                EXPECT_EQ(std::bit_cast<uint32_t>(x[k]), std::bit_cast<uint32_t>(kComputeBlock[k]))
                    << r.text << ", cell " << k;
            }
            continue;
        }
        ASSERT_EQ(flag, 0) << r.text << ": code " << code << " at " << pos;
        for (size_t k = 0; k < x.size(); ++k) {
            const float want = r.cells[k];
            if (IsMiss(want) || IsMiss(x[k]))
                EXPECT_EQ(IsMiss(x[k]), IsMiss(want)) << r.text << ", cell " << k << ": " << x[k];
            else
                EXPECT_LE(std::fabs(x[k] - want), 4e-7 * std::fabs(want) + 1e-37f)
                    << r.text << ", cell " << k << ": " << x[k] << " instead of " << want;
        }
    }
}

} // namespace
