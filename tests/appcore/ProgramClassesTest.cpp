#include "appcore/ProgramClasses.h"

#include "base/Codes.h"
#include "datatable/RawData.h"
#include "datatable/RawDesignData.h"
#include "design/FullFactDsg.h"
#include "design/SimplexDsg.h"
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

TEST(ProgramClassesTest, DesignedTablesOpenAsTheirDesignClassEvenAfterTheTableClassesAreRegisteredAgain)
{
    test::ScriptedHooks hooks;
    RegisterProgramClasses();
    // Opening a table registers the table classes again; that must not demote the design classes.
    RegisterDataTableClasses();
    std::unique_ptr<CFIB> full = CQORAStdFile::NewFileableObject(FTC_DATA_DES_FULLFACTORIAL);
    EXPECT_NE(dynamic_cast<CFullFactDsg*>(full.get()), nullptr);
    std::unique_ptr<CFIB> lattice = CQORAStdFile::NewFileableObject(FTC_DATA_DES_LATTICE);
    EXPECT_NE(dynamic_cast<CLatticeDsg*>(lattice.get()), nullptr);
    // A combined design has no class of its own and still opens as a designed table.
    std::unique_ptr<CFIB> combined = CQORAStdFile::NewFileableObject(FTC_DATA_DES_COMBINED);
    EXPECT_NE(dynamic_cast<CRawDesignData*>(combined.get()), nullptr);
}

} // namespace
