// Result files damaged in ways the fuzzing found: the load ends in a file error, never in a failed
// internal check.

#include "ResFixture.h"

#include "base/Codes.h"
#include "base/Exceptions.h"
#include "results/ResMSCData.h"
#include "store/KestStdFile.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <memory>

TEST(ResDamagedFile, AnUnknownStructureInAnObjectListIsAFileError)
{
    test::ScriptedHooks hooks;
    RegisterScatterResultClasses();
    const std::string path = std::string(VELTRANE_TEST_DATA_DIR) + "/damaged_struct_id.50D";
    ASSERT_EQ(CKestStdFile::GetFileTypeCode(path), FTC_RES_MSC);
    std::unique_ptr<CFIB> doc = CQORAStdFile::NewFileableObject(FTC_RES_MSC);
    auto* res = dynamic_cast<CResData*>(doc.get());
    ASSERT_NE(res, nullptr);
    res->Initialize();
    EXPECT_THROW(
        {
            CResMSCData::CheckModelFile(path, FTC_RES_MSC);
            res->FastLoadFromFile(path.c_str(), MDS_MEMORY, true, false, false);
        },
        plat::CException);
    EXPECT_EQ(hooks.LastInternalError(), "");
}
