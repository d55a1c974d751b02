// A given reference with its stored mean, applied with omitted variables other than those of its
// model: the fit is centred by the reference's mean over the included variables. The stored mean
// of all variables gave slopes short of least squares (here a few per cent, and values of 1e5
// where the included part of the reference is nearly flat).

#include "engine/Msc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(MscGivenReference, IsCentredOverTheIncludedVariables)
{
    const int32_t m = 50;
    std::vector<float> r(m);
    float storedMean = 0.0f; // the mean of the model's variables: all of them
    for (int32_t j = 0; j < m; ++j) {
        r[j] = std::exp(-((j - 15.0f) / 4.0f) * ((j - 15.0f) / 4.0f)) + 0.1f;
        storedMean += r[j] / float(m);
    }
    struct SCase {
        const char* name;
        int32_t type, omitFrom, omitTo; // omitted variables omitFrom..omitTo - 1
        float a, b;
    } const cases[] = {
        {"full, the first ten omitted", MSC_TYPE_FULL, 0, 10, 0.3f, 1.5f},
        {"full, the flat tail fitted alone", MSC_TYPE_FULL, 0, 25, 0.3f, 1.5f},
        {"offset only, the last twenty omitted", MSC_TYPE_OFFSET, 30, 50, 0.3f, 1.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> x(m), ref = r;
        std::vector<int32_t> vf(m, 0);
        for (int32_t j = 0; j < m; ++j) {
            x[j] = c.a + c.b * r[j];
            vf[j] = j >= c.omitFrom && j < c.omitTo ? 1 : 0;
        }
        float mean = storedMean;
        int32_t status = -1;
        MSCTRANS(x.data(), 1, m, MSC_REF_GIVEN, c.type, nullptr, vf.data(), mean, ref.data(), status);
        ASSERT_EQ(status, MSC_STATUS_OK);
        for (int32_t j = 0; j < m; ++j)
            EXPECT_NEAR(x[j], r[j], 1e-3f) << j;
    }
}

} // namespace
