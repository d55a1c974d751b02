#include "base/Assert.h"
#include "base/MissingValue.h"

#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

TEST(Assert, DeclinedCheckThrowsAndShowsTagFileAndLine)
{
    test::ScriptedHooks hooks;
    EXPECT_THROW(ReportAssertion("p != NULL", "CFileLock::Lock-1", "/src/FileLock.cpp", 327),
                 CInternErrException);
    ASSERT_EQ(hooks.internalErrors.size(), 1u);
    EXPECT_EQ(hooks.internalErrors[0],
              "An internal error has occurred.\nPlease contact the Veltrane maintainers and supply the "
              "following information:\n\n"
              "CFileLock::Lock-1\n(/src/FileLock.cpp, 327)\n\n"
              "If you continue, the program may become unstable.\nDo you want to continue this operation?");
}

TEST(Assert, ContinuedCheckReturnsFalseAndGoesOn)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    int x = 0;
    bool ok = VCHECK(x > 0, "Test-1");
    EXPECT_FALSE(ok);
    EXPECT_TRUE(VCHECK(x == 0, "Test-2"));
    EXPECT_EQ(hooks.internalErrors.size(), 1u);
}

TEST(Assert, ReportWithoutSourceFollowsHeaderDirectly)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    EXPECT_EQ(ReportInternalError("DOPREDICT 1"), 0);
    EXPECT_EQ(hooks.LastInternalError(),
              "An internal error has occurred.\nPlease contact the Veltrane maintainers and supply the "
              "following information:\n\n"
              "DOPREDICT 1\n\nIf you continue, the program may become unstable.\nDo you want to continue "
              "this operation?");
}

TEST(MissingValue, MarkerAndTolerance)
{
    EXPECT_TRUE(IsMiss(fMissing));
    EXPECT_TRUE(IsMiss(-9.973e23 + 4e19));
    EXPECT_FALSE(IsMiss(-9.973e23 + 6e19));
    EXPECT_FALSE(IsMiss(std::nan("")));
    EXPECT_TRUE(IsMiss(1.0, fMissing));
    EXPECT_FALSE(IsMiss(1.0, 2.0));
}
