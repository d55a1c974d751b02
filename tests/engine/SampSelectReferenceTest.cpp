// Sample selection on scores against the two rules written out in R with single-precision
// arithmetic (tests/reference/engine_sampsel_rules.R): classes and extremes over several
// components, missing scores, ties, class boundaries and more pairs than half the samples.

#include "base/MissingValue.h"
#include "engine/SampSelect.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

const float M = fMissing;

struct SSelCase {
    const char* what;
    int32_t nc, rule;
    std::vector<float> scores; // nc x ns, column-major
    std::vector<int32_t> counts, marks;
    int32_t status;
};

const SSelCase kCases[] = {
#include "SampSelectReference.inc"
};

} // namespace

TEST(SampleSelectionReference, RulesAgainstR)
{
    test::ScriptedHooks hooks;
    for (const SSelCase& c : kCases) {
        SCOPED_TRACE(c.what);
        const int32_t ns = static_cast<int32_t>(c.scores.size()) / c.nc;
        std::vector<int32_t> marks(static_cast<size_t>(ns), -1);
        const std::vector<float> scores = c.scores;
        int32_t status = -1;
        SAMPSELECT(c.counts.data(), marks.data(), scores.data(), c.nc, ns, c.rule, status);
        EXPECT_EQ(marks, c.marks);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(scores, c.scores); // the caller's scores stay
    }
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST(SampleSelectionReference, InfiniteScoresFallInTheLastClass)
{
    test::ScriptedHooks hooks;
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        std::vector<float> scores;
        std::vector<int32_t> marks;
    } cases[] = {
        {"an infinite score", {0, 1, 2, inf}, {1, 0, 1, 1}},
        {"a range beyond the largest float", {-3e38f, 0, 3e38f}, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int32_t> marks(c.scores.size(), -1);
        const int32_t count = 2;
        int32_t status = -1;
        SAMPSELECT(&count, marks.data(), c.scores.data(), 1, static_cast<int32_t>(c.scores.size()), 1,
                   status);
        EXPECT_EQ(marks, c.marks);
    }
}
