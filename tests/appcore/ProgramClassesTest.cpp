#include "appcore/ProgramClasses.h"

#include "base/Codes.h"
#include "store/FIB.h"
#include "store/KestStdFile.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramClassesTest, EveryBuiltResultKindOpensByItsFileType)
{
    test::ScriptedHooks hooks;
    RegisterProgramClasses();
    for (int32_t code :
         {FTC_RES_STATISTICS, FTC_RES_PCA, FTC_RES_MCR, FTC_RES_PREDICTION, FTC_RES_CLASSIFICATION,
          FTC_RES_MLR, FTC_RES_PLS1, FTC_RES_PLS2, FTC_RES_PCR, FTC_RES_MSC, FTC_RES_EMSC}) {
        SCOPED_TRACE(code);
        std::unique_ptr<CFIB> p = CQORAStdFile::NewFileableObject(code);
        ASSERT_NE(p, nullptr);
        p->Initialize();
        EXPECT_EQ(p->GetFileTypeCode(), code);
    }
    EXPECT_TRUE(hooks.internalErrors.empty());
}

} // namespace
