// The transformation kernels against values computed independently by
// tests/reference/kernels_transforms.py.

#include "kernels/TransformKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

#include "TransformsReference.inc"

// Long one-sided windows of high order made the normal equations on raw positions lose every
// digit (a 13-point one-sided window of order 12 was off by 1 %, a 31-point one by 26 %).
TEST(SavitzkyGolayReference, CoefficientsOfLongAndOneSidedWindowsAgreeWithExactOnes)
{
    for (const SSGolayReference& r : kSGolayReference) {
        std::vector<float> coef(r.coef.size(), -99.0f);
        ASSERT_EQ(SGolayCoefficients(r.nl, r.nr, r.m, r.ld, coef.data()), 0);
        double scale = 0.0;
        for (double c : r.coef)
            scale = std::max(scale, std::fabs(c));
        for (size_t k = 0; k < coef.size(); ++k)
            ASSERT_NEAR(coef[k], r.coef[k], 1e-6 * scale)
                << "nl " << r.nl << ", nr " << r.nr << ", order " << r.m << ", derivative " << r.ld
                << ", position " << int(k) - r.nl;
    }
}

} // namespace
