// Not-a-number arguments of the psi significances: refused with status 1, never a probability.

#include "base/MissingValue.h"
#include "numeric/MathUtils.h"

#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(MathUtilsNan, PsiOfNotANumberIsRefused)
{
    test::ScriptedHooks hooks; // a failed check would throw
    using Psi = double (*)(double, int32_t, int*);
    const struct {
        const char* what;
        Psi psi;
    } cases[] = {
        {"table and bound", COSCINDPsiP}, // gave probability 1 with status 0
        {"table", COSCINDTablePsiP},      // gave probability 1 with status 0
        {"bound", COSCINDCochPsiP},       // failed its range checks
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int status = 0;
        EXPECT_EQ(c.psi(std::nan(""), 10, &status), static_cast<double>(fMissing));
        EXPECT_EQ(status, 1);
    }
    EXPECT_TRUE(hooks.internalErrors.empty());
}

} // namespace
