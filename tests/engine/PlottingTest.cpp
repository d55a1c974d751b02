// Sample selection on scores, axis scaling, tick labels and the normal-probability table.

#include "base/MissingValue.h"
#include "engine/AxisScale.h"
#include "engine/SampSelect.h"
#include "support/Numeric.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the selection, scaling, labelling and table routines with small inputs whose results can
// be worked out by hand, one table of cases per routine. Each loop resets its output variables
// before the call and names the case in the trace. The routines answer through reference or
// pointer arguments, so the starting values serve to expose an output left unwritten. Where an
// internal error is expected, the hooks are told to carry on and the last message is searched for
// the reporting routine.
const float M = fMissing;

// The number of samples is the size divided by nc, so nc must not be 0; the test without
// components calls SAMPSELECT directly for that reason. Marks start at -1, which differs from both
// valid marks, 0 and 1.
std::vector<int32_t> Select(const std::vector<float>& scores, int32_t nc, const std::vector<int32_t>& counts,
                            int32_t rule, int32_t& status)
{
    const int32_t ns = static_cast<int32_t>(scores.size()) / nc;
    std::vector<int32_t> marks(static_cast<size_t>(ns), -1);
    SAMPSELECT(counts.data(), marks.data(), scores.data(), nc, ns, rule, status);
    return marks;
}

TEST(SampleSelection, RulesOnScores)
{
    struct Case {
        const char* what;
        std::vector<float> scores; // one component
        int32_t count, rule, status;
        std::vector<int32_t> marks;
    };
    // In the second case the pair 5 (index 3) and -4 goes first, then the other 5 and -1, which
    // leaves 3 unmarked. Status 2 goes with an empty selection and 3 with a complete one.
    const Case cases[] = {
        {"extremes, one pair: the later of two equal largest", {3, -1, 5, 5, -4}, 1, 2, 0, {0, 0, 0, 1, 1}},
        {"extremes, two pairs", {3, -1, 5, 5, -4}, 2, 2, 0, {0, 1, 1, 1, 1}},
        {"classes: the largest value falls in the last class", {0, 1, 2, 3, 4}, 2, 1, 0, {1, 1, 1, 0, 1}},
        {"classes of equal values: the last sample", {2, 2, M, 2}, 1, 1, 0, {0, 0, 0, 1}},
        {"count 0 selects nothing", {1, 2, 3}, 0, 1, 2, {0, 0, 0}},
        {"every sample selected", {1, 2}, 1, 2, 3, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t status = -1;
        EXPECT_EQ(Select(c.scores, 1, {c.count}, c.rule, status), c.marks);
        EXPECT_EQ(status, c.status);
    }
}

TEST(SampleSelection, NoComponentsSelectNothing)
{
    test::ScriptedHooks hooks;
    for (const int32_t rule : {1, 2}) {
        SCOPED_TRACE(rule);
        std::vector<int32_t> marks(3, -1);
        int32_t status = -1;
        SAMPSELECT(nullptr, marks.data(), nullptr, 0, 3, rule, status);
        EXPECT_EQ(status, 2);
        EXPECT_EQ(marks, std::vector<int32_t>(3, 0));
    }
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST(SampleSelection, ManyClassesAreReportedAndStayInBounds)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    std::vector<float> scores(150);
    for (size_t i = 0; i < scores.size(); ++i)
        scores[i] = static_cast<float>(i);
    int32_t status = -1;
    // The values run from 0 to 149, so the marks of the first and last sample cover both ends of
    // the class range.
    std::vector<int32_t> marks = Select(scores, 1, {120}, 1, status);
    EXPECT_NE(hooks.LastInternalError().find("SAMPSELCLASS"), std::string::npos);
    EXPECT_EQ(marks.front(), 1);
    EXPECT_EQ(marks.back(), 1);
    Select(scores, 1, {1}, 7, status);
    EXPECT_NE(hooks.LastInternalError().find("ICMDOSEL"), std::string::npos);
}

struct AxisCase {
    const char* what;
    float min, max;
    int32_t wanted, flags;
    float margin;
    float first, last, step, minor;
    int32_t intervals;
};

TEST(AxisScale, ScalesOfTheRanges)
{
    // The wanted number of intervals is a wish: three wanted gives two steps of 5. In the fourth
    // case the axis starts at -3, 0.2 inside the data, which is less than 0.05 of the range 11.1.
    const AxisCase cases[] = {
        {"0 to 10, five intervals", 0, 10, 5, 0, 0.1f, 0, 10, 2, 0.5f, 5},
        {"0 to 10, three intervals", 0, 10, 3, 0, 0.1f, 0, 10, 5, 1, 2},
        {"-3.2 to 7.9, five intervals", -3.2f, 7.9f, 5, 0, 0.05f, -5, 10, 5, 1, 3},
        {"-3.2 to 7.9, four intervals", -3.2f, 7.9f, 4, 0, 0.05f, -3, 9, 3, 1, 4},
        {"0.3 to 0.7", 0.3f, 0.7f, 5, 0, 0.1f, 0.3f, 0.7f, 0.1f, 0.01f, 4},
        {"0.3 to 0.7 on an integer axis", 0.3f, 0.7f, 5, 1, 0.1f, 0, 1, 1, 0.5f, 1},
        {"10 to 0 runs downwards", 10, 0, 5, 0, 0.1f, 10, 0, -2, 0.5f, 5},
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(c.what);
        float first = 0, last = 0, step = 0, minor = 0;
        int32_t n = 0, digits = 0;
        AXSCALE(c.min, c.max, first, last, step, n, minor, c.wanted, c.flags, digits, c.margin);
        EXPECT_NEAR(first, c.first, 1e-5f);
        EXPECT_NEAR(last, c.last, 1e-5f);
        EXPECT_NEAR(step, c.step, 1e-6f);
        EXPECT_NEAR(minor, c.minor, 1e-6f);
        EXPECT_EQ(n, c.intervals);
        EXPECT_EQ(digits, -1);
    }
    // Equal ends would give an axis of no length. A value of 5 moves by 0.000125 each way, in
    // proportion to its size; 0 has no size to scale by and gets a fixed width.
    float lo = 5, hi = 5;
    AXWIDEN(lo, hi);
    ExpectNearRel(lo, 4.999875, 1e-6);
    ExpectNearRel(hi, 5.000125, 1e-6);
    lo = 0;
    hi = 0;
    AXWIDEN(lo, hi);
    EXPECT_FLOAT_EQ(hi, 5e-5f);
}

TEST(AxisScale, TickLabels)
{
    struct Case {
        float step, first;
        int32_t i, digits;
        const char* label;
    };
    // The labelled value is first + i * step, for instance -1 + 1 * 0.5 = -0.5.
    const Case cases[] = {
        {0.5f, 0, 3, -1, "1.5"},        {0.5f, 0, 0, -1, "0"},
        {0.5f, -1, 1, -1, "-0.5"},      {1e6f, 2.5e7f, 0, -1, "0.25E+08"},
        {1e7f, 2e7f, 0, -1, "0.2E+08"}, {100, 12300, 0, -1, "12300"},
        {0.1f, 0.3f, 2, -1, "0.5"},     {2, 0, 4, -1, "8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        char label[20];
        int32_t len = 0;
        AFORM(c.step, c.first, c.i, len, c.digits, label);
        EXPECT_EQ(std::string(label), c.label);
        EXPECT_EQ(len, static_cast<int32_t>(std::string(c.label).size()));
    }
    float s = 0;
    double d = 0;
    ROUNDSIG(12345.6f, 3, s, d);
    EXPECT_EQ(s, 12300.0f);
    EXPECT_EQ(d, 12300.0);
    EXPECT_EQ(EXP10(0.0f), 0);
    EXPECT_EQ(MANT2(2.22f), 22);
    // 999.9 rounds to 1000, which is 0.10 times 10 to the 4th, so the carry changes both the
    // exponent and the two mantissa digits.
    EXPECT_EQ(EXP10(999.9f), 4);
    EXPECT_EQ(MANT2(999.9f), 10);
}

TEST(AxisScale, NormalProbabilityTable)
{
    // A p of 0.00001 lies beyond the table and gets its last entry, 3.59, not the true quantile of
    // about 4.26.
    const struct {
        float p, q;
    } cases[] = {{0.025f, 1.96f},
                 {0.5f, 0.0f},
                 {0.00001f, 3.59f},
                 {0.1587f, 1.0f},
                 {0.0013f, 3.02f}}; // 0.0013 stands at 3.00 to 3.02: the last of them
    for (const auto& c : cases) {
        float q = -1;
        NORMPROBTAB(c.p, q);
        EXPECT_FLOAT_EQ(q, c.q) << c.p;
    }
}

} // namespace
