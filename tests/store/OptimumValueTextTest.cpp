// The text form of a preferred optimum read back: white space and a '+' before each number.

#include "store/SmallRecords.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

namespace {

struct SOptimumText {
    const char* text;
    bool ok;
    int32_t type;
    float value;
    int32_t ref;
};

} // namespace

TEST(OptimumValueText, SignsAndSpacesBeforeEachNumber)
{
    const SOptimumText cases[] = {
        {" +2, +3.5e1,\t+4", true, 2, 35.0f, 4},
        {"\n7,-0.25,\r 9", true, 7, -0.25f, 9},
        // A float where a whole number stands stops the reading at the point.
        {"2.5,1,1", false, 2, 0.0f, 1},
        {"3,+,4", false, 3, 0.0f, 1},
        {"3, 1.5,x", false, 3, 1.5f, 1},
    };
    for (const auto& c : cases) {
        test::ScriptedHooks hooks;
        hooks.SetContinueOnInternalError(true);
        COptimumValue o; // 1, 0.0, 1
        EXPECT_EQ(o.UseDefaultsString(c.text), c.ok) << c.text;
        EXPECT_EQ(o.GetOptValueType(), c.type) << c.text;
        EXPECT_EQ(o.GetOptValue(), c.value) << c.text;
        EXPECT_EQ(o.GetRefPointNo(), c.ref) << c.text;
        EXPECT_EQ(hooks.internalErrors.empty(), c.ok) << c.text;
    }
}
