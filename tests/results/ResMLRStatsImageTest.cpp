// The regression and statistics results: their images, old layouts and group dimensions.

#include "ResFixture.h"

#include "base/Codes.h"
#include "matrix/DimensionKinds.h"
#include "results/ResMLRData.h"
#include "results/ResStatsData.h"
#include "store/KestStdFile.h"
#include "store/Record.h"
#include "store/SAQueue.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

using namespace res_test;

namespace {

// Saves regression and statistics results as byte images and checks them at fixed offsets, then
// reads the images back and compares the fields. The MLR fixture runs one small analysis, and its
// tests share that finished result. The remaining tests need no analysis: they set fields or fill
// a zeroed image by hand and pass it to UseChunk. The format number in the CSAQueue decides which
// layout is read, so the same queue or an equal format must serve both sides.
int32_t I32(const std::string& b, size_t off)
{
    return rec::GetI32(reinterpret_cast<const uint8_t*>(b.data()), off);
}

// MakeChunk takes the address of a pointer, so it gets a local copy and buf still owns the memory.
// The buffer starts zeroed, so bytes that are not written compare equal between two models.
std::vector<uint8_t> ModelImage(CModel& m)
{
    std::vector<uint8_t> buf(CModel::STRUCT_SIZE, 0);
    uint8_t* p = buf.data();
    CSAQueue q(MDS_MEMORY, 999);
    m.MakeChunk(&p, &q);
    return buf;
}

class MLRImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterResultClasses();
        RegisterMLRAndStatsResultClasses();
        table = MakeMixedTable();
        table->SetFileName(dir.File("mixed.00D"));
        res.Initialize();
        res.GetModel().SetValidationMethod(VAL_METHOD_TESTSET);
        const SSelection s = MixedSelection();
        res.InitAnalysis(table.get(), s.sams, s.xvars, s.yvars, s.keptSams, s.keptX, s.keptY, s.keptRef);
        res.GetModel().SetNumTestSam(2);
        res.GetModel().SetNumCalSam(2);
        // A fatal failure in SetUp keeps the test body from running, so no test inspects a result
        // whose analysis did not finish.
        ASSERT_TRUE(res.RunAnalysis());
        res.ExitAnalysis(true);
    }
    // Members are destroyed in reverse order: res goes before the table it was initialised from,
    // and the hooks outlive both.
    test::ScriptedHooks hooks;
    test::TempDir dir;
    std::unique_ptr<CRawData> table;
    CResMLRData res;
};

TEST_F(MLRImage, RoundTripKeepsTheModel)
{
    EXPECT_EQ(res.GetStructSize(), 17820);
    EXPECT_EQ(res.GetFileTypeCode(), FTC_RES_MLR);
    EXPECT_EQ(res.GetModel().GetUserTime().GetTime(), res.GetCreated().GetTime());
    const std::string path = dir.File("mlr.40D");
    res.SaveToFile(path);
    const std::string b = test::ReadFileBytes(path);
    EXPECT_EQ(int64_t(b.size()), res.GetChunkSize(true));
    // The model's part starts at 16620 in this layout, so the calibration method is read at 17724
    // and the validation method at 17776.
    EXPECT_EQ(I32(b, 16620 + 1104), CM_MLR);
    EXPECT_EQ(I32(b, 16620 + 1156), VAL_METHOD_TESTSET);
    EXPECT_EQ(I32(b, 16620 + 1140), 2);

    CResMLRData loaded;
    loaded.Initialize();
    loaded.FastLoadFromFile(path.c_str(), MDS_MEMORY, true, true, false);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    EXPECT_EQ(loaded.GetModel().GetName(), path);
    EXPECT_EQ(loaded.GetValidationMethod(), VAL_METHOD_TESTSET);
    // Comparing the two model images covers fields that have no check of their own here.
    EXPECT_EQ(ModelImage(loaded.GetModel()), ModelImage(res.GetModel()));
    EXPECT_EQ(loaded.GetNumSam(), res.GetNumSam());

    // The native file layer makes the class from the type code.
    auto made = CQORAStdFile::NewFileableObject(FTC_RES_MLR);
    EXPECT_NE(dynamic_cast<CResMLRData*>(made.get()), nullptr);
}

TEST_F(MLRImage, ObjectInfoNamesTheValidation)
{
    CStringList lines;
    res.BuildSpecificObjectInfo(&lines);
    // Lines must match in full, so the padding between label and value is checked too.
    auto has = [&](const std::string& s) {
        for (const auto& l : lines)
            if (l == s)
                return true;
        return false;
    };
    EXPECT_TRUE(has("Number of Test Samples:           2"));
    EXPECT_TRUE(has("Number of Calibration Samples:    2"));
    EXPECT_TRUE(has("Validation Method:             Test Set"));
}

TEST(ResMLRData, OldLayoutReadsTheModelAt3012)
{
    test::ScriptedHooks hooks;
    // Format 13 puts the model at 3012 and format 14 at 16620. The rest of the image stays zero,
    // so reading at the wrong place would yield 0 segments instead of 7.
    for (int32_t format : {13, 14}) {
        CModel m;
        m.Initialize();
        m.SetCalibrationMethod(CM_MLR);
        m.SetValidationMethod(VAL_METHOD_CROSS);
        m.SetNumCVS(7);
        std::vector<uint8_t> image(CResMLRData::STRUCT_SIZE, 0);
        uint8_t* p = image.data() + (format < 14 ? 3012 : 16620);
        CSAQueue q(MDS_MEMORY, format);
        m.MakeChunk(&p, &q);
        CResMLRData res;
        res.Initialize();
        res.UseChunk(image.data(), &q);
        EXPECT_EQ(res.GetModel().GetValidationMethod(), VAL_METHOD_CROSS) << format;
        EXPECT_EQ(res.GetModel().GetNumCVS(), 7) << format;
        // The segment dimension follows the model's number of cross-validation segments.
        EXPECT_EQ(res.GetDimSize(DK_SEGMENTS), 7) << format;
    }
}

TEST(ResStatsData, ImageFieldsAndOldLayout)
{
    test::ScriptedHooks hooks;
    RegisterResultClasses();
    RegisterMLRAndStatsResultClasses();
    CResStatsData res;
    res.Initialize();
    EXPECT_EQ(res.GetStructSize(), 16636);
    EXPECT_EQ(res.GetFileTypeCode(), FTC_RES_STATISTICS);
    res.SetSubgroupFlag(1);
    res.SetReserved1(0);
    res.SetReserved2(5);
    res.SetNumGroups(9);
    // With a null pointer MakeChunk provides the memory itself, and this test releases it with
    // std::free once the copy has been read back.
    uint8_t* p = nullptr;
    CSAQueue q(MDS_MEMORY, 999);
    res.MakeChunk(&p, &q);
    ASSERT_NE(p, nullptr);
    // The words follow each other from 16620 in steps of 4. The group count at 16632 is the last
    // one and ends at 16636, the struct size checked above.
    EXPECT_EQ(rec::GetI32(p, 16620), 1);
    EXPECT_EQ(rec::GetI32(p, 16628), 5);
    EXPECT_EQ(rec::GetI32(p, 16632), 9);
    CResStatsData back;
    back.Initialize();
    back.UseChunk(p, &q);
    EXPECT_EQ(back.GetSubgroupFlag(), 1);
    EXPECT_EQ(back.GetReserved2(), 5);
    EXPECT_EQ(back.GetNumGroups(), 9);
    EXPECT_EQ(back.GetDimSize(DK_GROUPS), 9);
    std::free(p);

    std::vector<uint8_t> old(CResStatsData::STRUCT_SIZE, 0);
    // The old layout has the same spacing from 3012, so the group count is at 3012 + 12 = 3024.
    rec::PutI32(old.data(), 3012, 1);
    rec::PutI32(old.data(), 3024, 6);
    CSAQueue q13(MDS_MEMORY, 13);
    CResStatsData fromOld;
    fromOld.Initialize();
    fromOld.UseChunk(old.data(), &q13);
    EXPECT_EQ(fromOld.GetSubgroupFlag(), 1);
    EXPECT_EQ(fromOld.GetNumGroups(), 6);
    auto made = CQORAStdFile::NewFileableObject(FTC_RES_STATISTICS);
    EXPECT_NE(dynamic_cast<CResStatsData*>(made.get()), nullptr);
}

} // namespace
