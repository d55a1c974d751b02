// The model descriptor: its image, the theoretical maximum of components and the engine's view.

#include "ResFixture.h"

#include "engine/ModelDesc.h"
#include "store/Record.h"
#include "store/SAQueue.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace res_test;

namespace {

// Returns a copy of the bytes the model writes for a format number. The model is not const because
// MakeChunk can change it: an input count of 0 is filled in on the way.
std::vector<uint8_t> ModelImage(CModel& m, int32_t nFormat = 999)
{
    CSAQueue q(MDS_MEMORY, nFormat);
    uint8_t* p = nullptr;
    m.MakeChunk(&p, &q);
    std::vector<uint8_t> out(p, p + CModel::STRUCT_SIZE);
    // MakeChunk leaves the block to the caller, and it belongs to the C heap, so free and not
    // delete releases it. The copy above has to come first.
    std::free(p);
    return out;
}

// Writes text as two-byte characters, low byte first; "AL" at 576 gives 'A', 0, 'L', 0 in bytes
// 576 to 579. It suits plain ASCII only, writes no terminator (the zeroed buffer supplies it) and
// does not check that the text fits.
void PutText(std::vector<uint8_t>& img, size_t off, const std::string& s)
{
    for (size_t i = 0; i < s.size(); ++i) {
        img[off + 2 * i] = static_cast<uint8_t>(s[i]);
        img[off + 2 * i + 1] = 0;
    }
}

// Writes four bytes, lowest first, whatever the byte order of the machine: 1700000000 is
// 0x6553F100 and becomes 00 F1 53 65. The cast to unsigned gives negative values a defined bit
// pattern before the shift.
void PutInt(std::vector<uint8_t>& img, size_t off, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        img[off + size_t(i)] = static_cast<uint8_t>(uint32_t(v) >> (8 * i));
}

// A model with its fields filled in, shared by the layout, older-format and result tests. Their
// expected numbers are taken from here, so a change to one value has to be followed there.
CModel SampleModel()
{
    CModel m;
    m.Initialize();
    m.SetName("/data/model.11D");
    m.GetUserTime().SetUserName("Ann Lee");
    m.GetUserTime().SetUserInitials("AL");
    m.GetUserTime().SetTime(1700000000);
    m.SetDataName("/data/table.00D");
    m.SetDataVersion(7);
    m.SetCalibrationMethod(CM_PLS1);
    m.SetNumPCs(4);
    m.SetSuggestedNumPCs(2);
    m.SetNumSam(20);
    m.SetNumXVar(12);
    m.SetNumYVar(1);
    m.SetNumUsedSam(18);
    m.SetNumUsedXVar(9);
    m.SetNumUsedYVar(1);
    m.SetNumTestSam(0);
    m.SetNumCalSam(18);
    m.SetNumCVS(6);
    m.SetStartNoise(1);
    m.SetValidationMethod(VAL_METHOD_CROSS);
    m.SetSegmentSelection(SS_RANDOM);
    m.SetTestSetSelection(0);
    m.SetCenteringMethod(MC_MEAN);
    m.SetNumPCsUsed(2);
    m.SetTheoreticalMaxNumPCs(11);
    m.SetNumMainXVar(10);
    m.SetNumUsedMainXVar(9);
    m.SetUseJackKnife(1);
    m.SetNumPCsInJackKnife(3);
    // Left at zero on purpose: writing the image must replace it by the main X count, 10.
    m.SetNumInputVars(0);
    return m;
}

} // namespace

// Pins the stored layout byte by byte, then has the engine read the same bytes and compares its
// view with the model's own.
TEST(ModelTest, GoldenBytes)
{
    test::ScriptedHooks hooks;
    CModel m = SampleModel();
    const std::vector<uint8_t> img = ModelImage(m);
    // Zero-filled, so the unused tail of each text field must be zero in the written image too.
    std::vector<uint8_t> golden(1200, 0);
    PutText(golden, 0, "/data/model.11D");
    PutText(golden, 512, "Ann Lee");
    PutText(golden, 576, "AL");
    PutInt(golden, 584, 1700000000);
    PutText(golden, 588, "/data/table.00D");
    // The 25 integers stand in file order and fill bytes 1100 to 1199, the end of the 1200-byte
    // image. The version 7 is at 1100 and the calibration method at 1104; the last 10 is the input
    // count that was set as 0.
    const int32_t ints[] = {7, CM_PLS1, 4, 2, 20, 12, 1,  18, 9, 1, 0, 18, 6,
                            1, 3,       1, 0, 1,  2,  11, 10, 9, 1, 3, 10};
    for (size_t i = 0; i < std::size(ints); ++i)
        PutInt(golden, 1100 + 4 * i, ints[i]);
    // Equal sizes are needed before the loop may index both buffers with the same i.
    ASSERT_EQ(img.size(), golden.size());
    for (size_t i = 0; i < img.size(); ++i)
        ASSERT_EQ(img[i], golden[i]) << "byte " << i;
    EXPECT_EQ(m.GetNumInputVars(), 10) << "an unset input count becomes the main X count";

    // The engine reads the same descriptor from the image.
    int32_t desc[64] = {};
    // Entry 0 of the engine's model table is read next, so the call has to succeed first.
    ASSERT_EQ(CLASSINIT(-1, -1, 1, img.data(), 2, desc), 0);
    const SOpenModel& e = OpenModelTable().models[0];
    const SOpenModel o = m.ToOpenModel();
    EXPECT_EQ(e.name, o.name);
    EXPECT_EQ(e.dataName, o.dataName);
    EXPECT_EQ(e.user, o.user);
    // The first pair is written out because it fixes the element type of the list; the braced
    // pairs after it are converted to that type.
    for (auto [a, b] : {std::pair{e.method, o.method},
                        {e.pcsComputed, o.pcsComputed},
                        {e.pcsSuggested, o.pcsSuggested},
                        {e.pcsUsed, o.pcsUsed},
                        {e.usedSamples, o.usedSamples},
                        {e.calSamples, o.calSamples},
                        {e.testSamples, o.testSamples},
                        {e.keptOutSamples, o.keptOutSamples},
                        {e.usedX, o.usedX},
                        {e.usedY, o.usedY},
                        {e.validation, o.validation},
                        {e.segmentSel, o.segmentSel},
                        {e.testSel, o.testSel},
                        {e.segments, o.segments},
                        {e.centring, o.centring},
                        {e.centred, o.centred},
                        {e.startNoise, o.startNoise}})
        EXPECT_EQ(a, b);
}

// Reads one and the same image under four format numbers. The reader goes by the number in the
// queue and not by the bytes, so fields newer than that format must be ignored although they are
// present.
TEST(ModelTest, ReadsOlderFormats)
{
    CModel src = SampleModel();
    const std::vector<uint8_t> img = ModelImage(src);
    struct SCase {
        int32_t nFormat;
        // At format 5 the main X counts come from the plain ones (12 and 9), jack-knifing is off
        // and the input count follows as 12. At format 2 the theoretical maximum is not read
        // either.
        int32_t theoMax, mainX, usedMainX, jack, input;
    } cases[] = {
        {999, 11, 10, 9, 1, 10}, {15, 11, 10, 9, 1, 10}, {5, 11, 12, 9, 0, 12}, {2, -5, 12, 9, 0, 12}};
    for (const SCase& c : cases) {
        CModel m;
        // A marker no image contains; finding -5 afterwards proves that reading left the field
        // alone.
        m.SetTheoreticalMaxNumPCs(-5);
        CSAQueue q(MDS_MEMORY, c.nFormat);
        m.UseChunk(img.data(), &q);
        EXPECT_EQ(m.GetTheoreticalMaxNumPCs(), c.theoMax) << c.nFormat;
        EXPECT_EQ(m.GetNumMainXVar(), c.mainX) << c.nFormat;
        EXPECT_EQ(m.GetNumUsedMainXVar(), c.usedMainX) << c.nFormat;
        EXPECT_EQ(m.GetUseJackKnife(), c.jack) << c.nFormat;
        EXPECT_EQ(m.GetNumInputVars(), c.input) << c.nFormat;
        EXPECT_EQ(m.GetName(), "/data/model.11D");
    }
}

// The name field spans bytes 0 to 511, where the user name begins. That is 256 two-byte
// characters, so 255 remain beside the terminator and 300 must not run into the next field.
TEST(ModelTest, LongTextIsCut)
{
    CModel m;
    m.SetName(std::string(300, 'a'));
    const std::vector<uint8_t> img = ModelImage(m);
    CModel r;
    CSAQueue q(MDS_MEMORY, 999);
    r.UseChunk(img.data(), &q);
    EXPECT_EQ(r.GetName(), std::string(255, 'a'));
}

// The expected maximum is the smaller of the used X variables and the samples left for
// calibration, less one when the data are centred. Full cross validation leaves out one sample: 20
// - 1 - 1 = 18, or 19 uncentred. With segments the largest one counts: 11 - 4 - 1 = 6. An unknown
// validation method gives -1 and one report.
TEST(ModelTest, TheoreticalMaximum)
{
    test::ScriptedHooks hooks;
    // Lets the calculation carry on after a report, so that its result can be checked together
    // with the number of reports.
    hooks.SetContinueOnInternalError(true);
    struct SCase {
        int32_t validation, segSel, usedSam, calSam, usedX, centring, numCVS;
        std::vector<int32_t> segments; // one code per used sample (cross validation by count)
        int32_t expected;
        size_t nReports;
    } cases[] = {
        {VAL_METHOD_CROSS, SS_FULL, 20, 20, 50, MC_MEAN, 20, {}, 18, 0},
        {VAL_METHOD_CROSS, SS_FULL, 20, 20, 50, MC_ORIGO, 20, {}, 19, 0},
        {VAL_METHOD_TESTSET, 0, 12, 12, 5, MC_MEAN, 0, {}, 5, 0},
        {VAL_METHOD_CROSS, SS_RANDOM, 11, 11, 10, MC_MEAN, 3, {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3}, 6, 0},
        {VAL_METHOD_CROSS, SS_SYS_123123123, 11, 11, 4, MC_MEAN, 3, {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2}, 4, 0},
        // A segment code outside 1..3 is reported and not counted.
        {VAL_METHOD_CROSS, SS_MANUALLY, 11, 11, 10, MC_MEAN, 3, {1, 1, 1, 1, 2, 2, 2, 9, 3, 0, 3}, 6, 2},
        {7, 0, 11, 11, 10, MC_MEAN, 3, {}, -1, 1},
    };
    for (const SCase& c : cases) {
        // The hooks serve all cases, while nReports is the count for a single case.
        hooks.internalErrors.clear();
        CModel m;
        m.SetValidationMethod(c.validation);
        m.SetSegmentSelection(c.segSel);
        m.SetNumUsedSam(c.usedSam);
        // One more than the used samples, for the kept-out sample appended below.
        m.SetNumSam(c.usedSam + 1);
        m.SetNumCalSam(c.calSam);
        m.SetNumUsedXVar(c.usedX);
        m.SetCenteringMethod(c.centring);
        m.SetNumCVS(c.numCVS);
        CSamPropsList sams;
        for (int32_t i = 0; i < c.usedSam; ++i) {
            auto p = std::make_unique<CSamProps>();
            // A case with segment codes must list one for each used sample; a case without them
            // gives every used sample code 1.
            p->SetCrossValSegment(c.segments.empty() ? 1 : c.segments[size_t(i)]);
            sams.push_back(std::move(p));
        }
        // The kept-out sample carries code 1 to show that it is not counted. If it were, segment 1
        // of the fourth case would hold 5 samples and the maximum would drop from 6 to 5.
        auto kept = std::make_unique<CSamProps>();
        kept->SetKeptOut(true);
        kept->SetCrossValSegment(1);
        sams.push_back(std::move(kept));
        m.CalcTheoreticalMaxNumPCs(sams);
        EXPECT_EQ(m.GetTheoreticalMaxNumPCs(), c.expected)
            << c.validation << "/" << c.segSel << "/" << c.usedX;
        EXPECT_EQ(hooks.internalErrors.size(), c.nReports) << c.validation << "/" << c.segSel;
    }
}

// Four samples carry the codes 1, 2, 3 and 1. Three segments fit, and so do four although the
// fourth is empty; five exceed the number of samples. The last case checks that an absurdly large
// count is turned down as well.
TEST(ModelTest, AnOldModelFitsItsSamplesOnlyWithSegmentsTheyCanFill)
{
    struct SCase {
        int32_t numCVS;
        bool fits;
    } cases[] = {{3, true}, {4, true}, {5, false}, {2000000000, false}};
    for (const SCase& c : cases) {
        CModel m;
        m.SetValidationMethod(VAL_METHOD_CROSS);
        m.SetSegmentSelection(SS_MANUALLY);
        m.SetCenteringMethod(MC_MEAN);
        m.SetNumSam(4);
        m.SetNumUsedSam(4);
        m.SetNumCVS(c.numCVS);
        CSamPropsList sams;
        for (int32_t k : {1, 2, 3, 1}) {
            auto p = std::make_unique<CSamProps>();
            p->SetCrossValSegment(k);
            sams.push_back(std::move(p));
        }
        EXPECT_EQ(m.FitsSamples(sams), c.fits) << c.numCVS;
    }
}

// An unknown calibration method must give a null pointer and exactly one report; without the
// continue setting the report could end the call before it returns.
TEST(ModelTest, RestoreFromFileRefusesUnknownMethods)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    CModel m;
    m.SetCalibrationMethod(77);
    EXPECT_EQ(m.RestoreFromFile(), nullptr);
    EXPECT_EQ(hooks.internalErrors.size(), 1u);
}

TEST(ModelTest, FilledFromAResult)
{
    test::ScriptedHooks hooks;
    RegisterResultClasses();
    auto table = MakeMixedTable();
    CTestCalc calc;
    calc.Initialize();
    ASSERT_TRUE(RunCalc(calc, *table, MixedSelection()));
    calc.GetSelTransSet() = CSet("2");
    // Starts with 18 used samples, 9 used main X and 12 X variables, so the expected 4, 4 and 7
    // can only come from the copy.
    CModel embedded = SampleModel();
    calc.CopyDataSetInfoToModel(embedded);
    EXPECT_EQ(embedded.GetNumUsedSam(), 4);
    EXPECT_EQ(embedded.GetNumUsedMainXVar(), 4);
    EXPECT_EQ(embedded.GetNumXVar(), 7);
    CModel m;
    m.SetFromResult(calc, embedded);
    EXPECT_EQ(m.GetCalibrationMethod(), CM_PLS1);
    // The sample set still includes the kept-out sample 2: five samples less one gives the 4 used
    // samples checked above.
    EXPECT_EQ(m.GetSamSet().GetIntervalString(), "1-4,6");
    EXPECT_EQ(m.GetKeepOutSamSet().GetIntervalString(), "2");
    EXPECT_EQ(m.GetKeepOutMainXVarSet().GetIntervalString(), "5");
    // The counts agree with each other: 4 used main variables, 1 kept out and 2 interaction or
    // square terms make the 7 X variables.
    EXPECT_EQ(m.GetXVarSet().GetNumIntSquTerms(), 2);
    EXPECT_EQ(m.GetSelTransSet().GetIntervalString(), "2");
    EXPECT_TRUE(m.GetName().empty()) << "a result not yet saved has no file name";
}
