// Result files damaged in ways the fuzzing found: the load ends in a file error, never in a failed
// internal check.

#include "ResFixture.h"

#include "base/Codes.h"
#include "base/Exceptions.h"
#include "results/ResMSCData.h"
#include "results/ResPredData.h"
#include "results/ResPxxData.h"
#include "store/KestStdFile.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>

TEST(ResDamagedFile, AnUnknownStructureInAnObjectListIsAFileError)
{
    test::ScriptedHooks hooks;
    RegisterScatterResultClasses();
    // The matrix list of the result (its directory entry and its record, structure 11 under key
    // 1000) names structure 21, which no class has: unknown however many classes are registered.
    std::string bytes = test::ReadFileBytes(std::string(VELTRANE_TEST_DATA_DIR) + "/damaged_struct_id.50D");
    const auto le32 = [](int32_t v) {
        std::string b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[size_t(i)] = char(uint32_t(v) >> (8 * i) & 0xFF);
        return b;
    };
    const std::string head = le32(11) + le32(1000);
    int nPatched = 0;
    for (size_t at = bytes.find(head); at != std::string::npos; at = bytes.find(head, at + 1), ++nPatched)
        bytes.replace(at, 4, le32(21));
    ASSERT_EQ(nPatched, 2);
    test::TempDir dir;
    const std::string path = dir.File("unknown_struct.50D");
    test::WriteFileBytes(path, bytes);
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

TEST(ResDamagedFile, AClassificationWithoutItsMembershipsIsAFileError)
{
    test::ScriptedHooks hooks;
    RegisterScatterResultClasses();
    RegisterModelResultClasses();
    // A result of another class under the classification's type code (as the fuzz input was):
    // no membership matrix, so nothing the result's information text lists.
    std::string bytes = test::ReadFileBytes(std::string(VELTRANE_SOURCE_DIR) +
                                            "/tests/results/reference/data/oliveoil_result.11D");
    ASSERT_EQ(bytes.substr(0x50, 4), std::string("\xF3\x03\x00\x00", 4));
    bytes.replace(0x50, 4, std::string("\x07\x04\x00\x00", 4));
    test::TempDir dir;
    const std::string path = dir.File("no_members.31D");
    test::WriteFileBytes(path, bytes);
    ASSERT_EQ(CKestStdFile::GetFileTypeCode(path), FTC_RES_CLASSIFICATION);
    std::unique_ptr<CFIB> doc = CQORAStdFile::NewFileableObject(FTC_RES_CLASSIFICATION);
    auto* res = dynamic_cast<CResData*>(doc.get());
    ASSERT_NE(res, nullptr);
    res->Initialize();
    EXPECT_THROW(
        {
            res->FastLoadFromFile(path.c_str(), MDS_MEMORY, true, false, false);
            CStringList text;
            res->BuildSpecificObjectInfo(&text);
        },
        CExtFileException);
    EXPECT_EQ(hooks.LastInternalError(), "");
}

TEST(ResDamagedFile, TheInformationTextCountsValidationSamplesOfAnyModelCounts)
{
    // A fuzz input's model said -2147483648 calibration samples: the difference is counted wide.
    test::ScriptedHooks hooks;
    RegisterResultClasses();
    RegisterCalibrationResultClasses();
    const std::string path =
        std::string(VELTRANE_SOURCE_DIR) + "/tests/results/reference/data/oliveoil_result.11D";
    std::unique_ptr<CFIB> doc = CQORAStdFile::NewFileableObject(FTC_RES_PCA);
    auto* res = dynamic_cast<CResPxxData*>(doc.get());
    ASSERT_NE(res, nullptr);
    res->Initialize();
    res->FastLoadFromFile(path.c_str(), MDS_MEMORY, true, false, false);
    res->GetModel().SetNumUsedSam(5);
    res->GetModel().SetNumCalSam(INT32_MIN);
    CStringList text;
    res->BuildSpecificObjectInfo(&text);
    EXPECT_NE(std::find(text.begin(), text.end(), "Number of Validation Samples:  2147483653"), text.end());
    EXPECT_EQ(hooks.LastInternalError(), "");
}

TEST(ResDamagedFile, AnOldModelWhoseCountsDoNotFitItsSamplesIsAFileError)
{
    // A fuzz input: a result of the oldest formats whose model counts another number of samples
    // than the file holds, or names a validation method there is not.
    RegisterResultClasses();
    RegisterCalibrationResultClasses();
    const std::string path =
        std::string(VELTRANE_SOURCE_DIR) + "/tests/results/reference/data/oliveoil_result.11D";
    const struct {
        const char* what;
        int32_t nSamDiff;
        int32_t nValidation;
        bool bDamaged;
    } cases[] = {
        {"whole", 0, VAL_METHOD_NONE, false},
        {"another sample count", 1, VAL_METHOD_NONE, true},
        {"an unknown validation method", 0, 77, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScriptedHooks hooks;
        std::unique_ptr<CFIB> doc = CQORAStdFile::NewFileableObject(FTC_RES_PCA);
        auto* res = dynamic_cast<CResPxxData*>(doc.get());
        ASSERT_NE(res, nullptr);
        res->Initialize();
        res->FastLoadFromFile(path.c_str(), MDS_MEMORY, true, false, false);
        // The counts of an old image's model: one per sample record, then the damage.
        res->GetModel().SetNumSam(int32_t(res->GetSamPropsList().size()) + c.nSamDiff);
        res->GetModel().SetValidationMethod(c.nValidation);
        res->GetModel().SetCenteringMethod(MC_MEAN);
        res->SetFormatNumber(2);
        res->GetMainXVarPropsList().clear();
        res->GetMainXVarNameList().clear();
        try {
            res->PostLoadFromFile("old.11D");
            EXPECT_FALSE(c.bDamaged) << "no file error";
        } catch (const CExtFileException& e) {
            EXPECT_TRUE(c.bDamaged);
            EXPECT_EQ(e.m_sExtInfo, "old.11D");
        }
        EXPECT_EQ(hooks.LastInternalError(), "");
    }
}
