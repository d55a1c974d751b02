// The result image, the data-set records, loading and saving with the companion files.

#include "ResFixture.h"

#include "base/Exceptions.h"
#include "datatable/DataDefs.h"
#include "store/KestFile.h"
#include "store/Record.h"
#include "store/SAQueue.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace res_test;

namespace {

// Each test starts from a calculator that has already run on the mixed table and holds one model
// descriptor. It saves that calculator or takes its image, then checks the bytes or reads them
// into a second calculator.
class ResImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterResultClasses();
        table = MakeMixedTable();
        table->SetFileName(dir.File("mixed.00D"));
        calc.Initialize();
        calc.m_bDesign = true;
        // Compact differs from Full, which is what an unusable stored size reads as, so a lost
        // model size shows up in the tests.
        calc.SetModelSize(MS_COMPACT);
        // A failed run is fatal here, so the test body is not entered with a half-filled
        // calculator.
        ASSERT_TRUE(RunCalc(calc, *table, MixedSelection()));
        // The model is made after the run because it copies its counts from the finished
        // calculator: 5 samples less the kept-out sample 2 give the 4 used samples RoundTrip
        // expects.
        auto m = std::make_unique<CModel>();
        m->Initialize();
        calc.CopyDataSetInfoToModel(*m);
        m->SetCalibrationMethod(CM_PCA);
        calc.m_Models.push_back(std::move(m));
    }
    // Reads a file into a new calculator. Exceptions of the load pass through to the caller, which
    // the damaged-file test relies on.
    std::unique_ptr<CTestCalc> Load(const std::string& path)
    {
        auto r = std::make_unique<CTestCalc>();
        r->Initialize();
        r->FastLoadFromFile(path.c_str(), MDS_MEMORY, true, true, false);
        return r;
    }
    // Members are destroyed in reverse order, so the calculator and the table go before the
    // directory and the hooks.
    test::ScriptedHooks hooks;
    test::TempDir dir;
    std::unique_ptr<CRawData> table;
    CTestCalc calc;
};

// The four bytes at the offset must lie inside the string; ImageOffsets checks the size before it
// reads.
int32_t I32(const std::string& b, size_t off)
{
    return rec::GetI32(reinterpret_cast<const uint8_t*>(b.data()), off);
}

// Reads two-byte characters by their low byte and stops at a zero low byte or after `units`
// characters, so it suits plain ASCII paths only.
std::string Text(const std::string& b, size_t off, size_t units)
{
    std::string s;
    for (size_t i = 0; i < units && b[off + 2 * i]; ++i)
        s += b[off + 2 * i];
    return s;
}

} // namespace

TEST_F(ResImageTest, ImageOffsets)
{
    const std::string path = dir.File("res.11D");
    calc.SaveToFile(path);
    const std::string b = test::ReadFileBytes(path);
    // Fatal, because the reads below index the fixed part without checks of their own.
    ASSERT_GE(b.size(), size_t(CTestCalc::STRUCT_SIZE));
    EXPECT_EQ(int64_t(b.size()), calc.GetChunkSize(true));
    // Counts: samples, X with terms, Y, level variables, reference samples, main X.
    const int32_t counts[] = {5, 7, 1, 2, 1, 5};
    // Six adjacent integers, from 1140 to 1160. The 5 samples include the kept-out one, and 7 X
    // are the 5 main variables plus the two terms.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(I32(b, 1140 + 4 * i), counts[i]) << i;
    EXPECT_EQ(I32(b, 16616), MS_COMPACT);
    EXPECT_EQ(Text(b, 408, 256), dir.File("mixed.00D"));
    // Each row is the offset of a head, its record number and its entry size. A head is four
    // integers: number, key, count, entry size. The key at +4 is not compared.
    const int32_t heads[][3] = {{1060, 13, 128}, {1076, 14, 92},   {1092, 14, 92},   {1108, 14, 92},
                                {1124, 13, 128}, {16584, 35, 340}, {16620, 23, 1200}};
    // Expected counts in the order of the heads; the last 1 is the model added in SetUp.
    const int32_t n[] = {5, 7, 1, 2, 1, 1, 1};
    for (size_t i = 0; i < std::size(heads); ++i) {
        EXPECT_EQ(I32(b, size_t(heads[i][0])), heads[i][1]) << heads[i][0];
        EXPECT_EQ(I32(b, size_t(heads[i][0]) + 8), n[i]) << heads[i][0];
        EXPECT_EQ(I32(b, size_t(heads[i][0]) + 12), heads[i][2]) << heads[i][0];
    }
}

TEST_F(ResImageTest, RoundTrip)
{
    const std::string path = dir.File("res.11D");
    calc.SaveToFile(path);
    auto r = Load(path);
    // Load problems that do not throw would be recorded by the hooks, so they are checked first.
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    EXPECT_EQ(r->GetNumSam(), 5);
    EXPECT_EQ(r->GetNumXVar(), 7);
    EXPECT_EQ(r->GetNumMainXVar(), 5);
    EXPECT_EQ(r->GetModelSize(), MS_COMPACT);
    EXPECT_EQ(r->GetKeepOutSamSet().GetIntervalString(), "2");
    EXPECT_EQ(r->GetKeepOutXVarSet().GetIntervalString(), "5");
    EXPECT_EQ(r->GetXVarSet().GetNumIntSquTerms(), 2);
    // The main X entries are the first X entries, as the same objects.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(r->GetMainXVarPropsList()[size_t(i)], r->GetXVarPropsList()[size_t(i)].get());
    ASSERT_EQ(r->GetMainXVarNameList().size(), 5u);
    // Index 3 is the fourth variable, dv, whose name comes back with "(D)" appended.
    EXPECT_EQ(r->GetMainXVarNameList()[3]->GetName(), "dv(D)");
    ASSERT_EQ(r->m_Models.size(), 1u);
    EXPECT_EQ(r->m_Models[0]->GetNumUsedSam(), 4);
    EXPECT_EQ(r->GetDataSetInfo().GetDataName(), dir.File("mixed.00D"));
    const CMatrix* x = r->FindResultMatrix(1);
    ASSERT_NE(x, nullptr);
    // Column 4 is dv, which takes only the values 10 and 20.
    EXPECT_EQ(Cell(*x, 4, 2), 20.0f);
    EXPECT_TRUE(r->IsXVarDesignLevelVar());
    // Deleting the loaded result deletes the shared records once (checked by the sanitizers).
    r.reset();
}

TEST_F(ResImageTest, DamagedModelHeadIsRefused)
{
    const std::string path = dir.File("res.11D");
    calc.SaveToFile(path);
    // This result stays loaded while the damaged files are tried, to show that a refused load
    // leaves other results alone.
    auto open = Load(path);
    const std::string good = test::ReadFileBytes(path);
    // Entry size 1199, entries past the end of the file, a key that names no record.
    struct SCase {
        // With the head at 16620, the key is at 16624, the count at 16628 and the entry size at
        // 16632.
        size_t off;
        int32_t value;
        int32_t cause;
    } cases[] = {{16620 + 12, 1199, FE_NOT_KEST_FILE},
                 {16620 + 8, 40, FE_NOT_KEST_FILE},
                 {16620 + 4, 99999, FE_INVALID_SA_LINK}};
    for (const SCase& c : cases) {
        // A fresh copy for each case, so exactly one field is wrong at a time.
        std::string bad = good;
        rec::PutI32(reinterpret_cast<uint8_t*>(bad.data()), c.off, c.value);
        const std::string badPath = dir.File("bad.11D");
        test::WriteFileBytes(badPath, bad);
        try {
            Load(badPath);
            // Reached only when the load returned normally; the remaining cases still run.
            ADD_FAILURE() << "offset " << c.off << " value " << c.value;
        } catch (const CExtFileException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << c.off;
        }
        EXPECT_EQ(open->GetNumSam(), 5);
        EXPECT_EQ(open->m_Models.size(), 1u);
    }
}

TEST_F(ResImageTest, OlderLayoutIsRead)
{
    CSAQueue qw(MDS_MEMORY, 999);
    uint8_t* p = nullptr;
    calc.MakeChunk(&p, &qw);
    // Only the fixed part is kept. The block from MakeChunk belongs to the caller and is released
    // with free.
    std::vector<uint8_t> img(p, p + CTestCalc::STRUCT_SIZE);
    std::free(p);
    // The layout of format 13: 600-byte sets from 1176, then the mixture head, the warning limits
    // and the model size.
    std::vector<uint8_t> old(img.begin(), img.begin() + 1176);
    // Three sets of 600 bytes from 1176 end at 2976, and the model size takes 3008 to 3011. The
    // added bytes are zero, which also ends the texts written below.
    old.resize(3012 + 16, 0);
    // In a set of this layout the kind is at +80 and the interval text, one byte per character, at
    // +88.
    auto putSet = [&](size_t off, const char* text) {
        std::memcpy(old.data() + off + 88, text, std::strlen(text));
        rec::PutI32(old.data(), off + 80, SET_ANYSAMS);
    };
    putSet(1176, "1-3");
    putSet(1776, "2-4");
    putSet(2376, "");
    rec::PutI32(old.data(), 3008, MS_MINIMUM);
    struct SCase {
        int32_t nFormat;
        int32_t nSize;
    } cases[] = {{13, MS_MINIMUM}, {12, MS_FULL}};
    // Both cases read the same bytes, with Minimum at 3008; under format 12 that value is not
    // taken and the size is Full.
    for (const SCase& c : cases) {
        CTestCalc r;
        r.Initialize();
        std::vector<uint8_t> buf = old;
        // Padded to the present image size, so a read at an offset of the present layout stays
        // inside the buffer.
        buf.resize(CTestCalc::STRUCT_SIZE, 0);
        CSAQueue q(MDS_MEMORY, c.nFormat);
        r.UseChunk(buf.data(), &q);
        EXPECT_EQ(r.GetSamSet().GetIntervalString(), "1-3");
        EXPECT_EQ(r.GetXVarSet().GetIntervalString(), "2-4");
        EXPECT_EQ(r.GetModelSize(), c.nSize);
    }
    // A stored model size outside 0..3 reads as Full.
    rec::PutI32(img.data(), 16616, 7);
    CTestCalc r;
    r.Initialize();
    CSAQueue q(MDS_MEMORY, 999);
    r.UseChunk(img.data(), &q);
    EXPECT_EQ(r.GetModelSize(), MS_FULL);
}

TEST_F(ResImageTest, DataSetRecordGoldenBytes)
{
    CResDataSetInfo info;
    info.Initialize();
    info.SetRawData(*table);
    CSAQueue q(MDS_MEMORY, 999);
    uint8_t* p = nullptr;
    info.MakeChunk(&p, &q);
    std::vector<uint8_t> img(p, p + CResDataSetInfo::STRUCT_SIZE);
    std::free(p);
    std::vector<uint8_t> golden(640, 0);
    const std::string name = dir.File("mixed.00D");
    // The name takes two bytes per character, low byte first; the field ends at 512, where the
    // data version follows.
    for (size_t i = 0; i < name.size(); ++i)
        golden[2 * i] = static_cast<uint8_t>(name[i]);
    rec::PutI32(golden.data(), 512, table->GetDataVersion());
    // The two directories' records as they write them.
    std::memcpy(golden.data() + 516, img.data() + 516, 32);
    // The 32 bytes at 516 were copied from the image itself, so the comparison checks only what
    // lies around them, such as this value at 548.
    rec::PutI32(golden.data(), 548, FTC_DATA);
    EXPECT_EQ(img, golden);
    // The defaults and instrument records are directory records.
    EXPECT_EQ(rec::GetI32(img.data(), 516) == 0 || rec::GetI32(img.data(), 516) == SID_DIRECTORY, true);
    // These are the entry sizes that ImageOffsets finds in the heads at 16584 and 16620.
    EXPECT_EQ(CResMixDesignInfo().GetStructSize(), 340);
    EXPECT_EQ(CModel().GetStructSize(), 1200);
}

TEST_F(ResImageTest, CompanionFilesAreWrittenTogether)
{
    calc.SetWarningsOn(true);
    // A run with warnings on keeps its temporary warnings file until the result is saved.
    CTestCalc run;
    run.Initialize();
    run.SetWarningsOn(true);
    // InitAnalysis and ExitAnalysis suffice here: the test needs a warnings file, not computed
    // results.
    run.InitAnalysis(table.get(), CSet("1-4,6"), MixedSelection().xvars, CSet("6"), CSet(), CSet(), CSet(),
                     CSet());
    OBJWARNING w;
    w.nWarning = 121;
    w.nSamNo = 1;
    run.IssueObjectWarning(w);
    run.ExitAnalysis(true);
    const std::string sTemp = run.GetTempObjWarnFileName();
    ASSERT_TRUE(CKestFile::FileExists(sTemp));
    run.GetSelTransSet() = CSet("1");
    const std::string path = dir.File("res.11D");
    run.SaveToFile(path);
    // Companions share the result's name, with the last letter of the extension changed from D to
    // P or W.
    EXPECT_TRUE(CKestFile::FileExists(dir.File("res.11P")));
    EXPECT_EQ(test::ReadFileBytes(dir.File("res.11W")).size(), size_t(OBJWARNING::RECORD_SIZE));
    EXPECT_FALSE(CKestFile::FileExists(sTemp));
    CDataDefs defs;
    defs.Initialize();
    defs.LoadFromFile(dir.File("res.11P"));
    EXPECT_TRUE(defs.GetDirectory().DirectoryExists(DIR_FLUSHED_RESULT_DEFAULTS));
    // Saving under another name copies the warnings of the first name.
    run.SaveToFile(dir.File("copy.11D"));
    // The temporary file is already gone, so these bytes can come only from the first saved
    // companion.
    EXPECT_EQ(test::ReadFileBytes(dir.File("copy.11W")).size(), size_t(OBJWARNING::RECORD_SIZE));
    auto r = Load(path);
    EXPECT_EQ(r->GetNumObjWarnings(), 1);
    EXPECT_EQ(r->GetNumTextWarnings(), 1);
}

TEST_F(ResImageTest, DefaultsCompanionErrors)
{
    const std::string path = dir.File("res.11D");
    // 2 differs from the 4 a new result starts with, so the value tells whether the companion was
    // read.
    calc.SetSignificanceLevelType(2);
    calc.SaveToFile(path);
    // Missing: not reported.
    std::remove(dir.File("res.11P").c_str());
    auto r = Load(path);
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_EQ(r->GetSignificanceLevelType(), 4);
    EXPECT_TRUE(r->GetDefaultsLoadError().empty());
    // Damaged: reported, the defaults kept.
    calc.SaveToFile(path);
    test::WriteFileBytes(dir.File("res.11P"), "not a defaults file");
    auto d = Load(path);
    // The load itself succeeds; the error is kept as text and shown in a box.
    EXPECT_FALSE(d->GetDefaultsLoadError().empty());
    EXPECT_FALSE(hooks.boxes.empty());
    EXPECT_EQ(d->GetSignificanceLevelType(), 4);
    // Present: read back.
    calc.SaveToFile(path);
    EXPECT_EQ(Load(path)->GetSignificanceLevelType(), 2);
}

TEST_F(ResImageTest, LongPathIsRefused)
{
    // The file name alone has 264 characters, so the limit is passed however short the directory
    // is.
    std::string longName = dir.File(std::string(260, 'n') + ".11D");
    try {
        calc.SaveToFile(longName);
        ADD_FAILURE() << "a path over 255 characters must be refused";
    } catch (const CExtFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::badPath);
    }
    // The calculator was never saved before, so a refused save must leave its name empty.
    EXPECT_TRUE(calc.GetFileName().empty());
}
