// The calibration results and calculators: runs through the engine, Hotelling's T², the image,
// truncation, the recommended number of PCs and the model sizes.

#include "CalcFixture.h"

#include "base/MissingValue.h"
#include "calc/CalibrationCalc.h"
#include "engine/Calibrat.h"
#include "engine/EngineHost.h"
#include "matrix/DimensionKinds.h"
#include "store/Record.h"
#include "store/SAQueue.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

using namespace calc_test;

namespace {

// 8 samples, 4 X variables and 2 responses.
const std::vector<float> kValues = {
    1.0f, 2.0f, 3.0f, 4.0f, 5.0f,  6.0f,  7.0f,  8.5f,  // x1
    2.0f, 1.5f, 3.5f, 3.0f, 6.0f,  5.5f,  8.0f,  7.0f,  // x2
    0.5f, 0.1f, 0.9f, 0.3f, 0.8f,  0.2f,  0.7f,  0.4f,  // x3
    9.0f, 7.0f, 8.0f, 5.0f, 6.0f,  3.0f,  4.0f,  1.0f,  // x4
    3.1f, 3.9f, 6.2f, 7.1f, 10.9f, 11.8f, 15.2f, 16.1f, // y1
    1.0f, 0.0f, 2.0f, 1.0f, 3.0f,  2.5f,  4.0f,  3.5f,  // y2
};

// Sample and variable numbers in these sets count from 1. Column 5 (y1) is the default response;
// with bY2 the set becomes "5-6" and y2 joins it, which the PLS2 case asks for.
SSel Selection(bool bY2 = false)
{
    SSel s;
    s.sams = CSet("1-8");
    s.xvars = CSet("1-4");
    s.yvars = CSet(bY2 ? "5-6" : "5");
    return s;
}

// Leaves the calculator initialised and configured but not started, so a test can still change its
// model size or model settings before Drive or InitAnalysis. The default leverage validation runs
// without segment numbers on the samples; a test that passes VAL_METHOD_CROSS sets those on the
// table itself.
template <class TCalc>
void Prepare(TCalc& calc, int32_t nMethod, int32_t nPCs, int32_t nValidation = VAL_METHOD_LEVERAGE)
{
    calc.Initialize();
    CModel& m = calc.GetModel();
    m.SetCalibrationMethod(nMethod);
    m.SetNumPCs(nPCs);
    m.SetCenteringMethod(MC_MEAN);
    m.SetValidationMethod(nValidation);
    calc.SetWarningsInMemory(true);
}

// Pairs a calibration method with the file type code its calculator must report after the run.
struct SMethodCase {
    int32_t method;
    int32_t ftc;
};

class CalibrationRunTest : public testing::TestWithParam<SMethodCase> {};

// Returns the calculator through the common base, so one test body can serve the four methods.
// CM_PLS2 has no case of its own: it lands in the default, as would any code not listed above it.
std::unique_ptr<CResPxxData> MakeCalc(int32_t nMethod)
{
    switch (nMethod) {
    case CM_PCA:
        return std::make_unique<CResPCACalc>();
    case CM_PCR:
        return std::make_unique<CResPCRCalc>();
    case CM_PLS1:
        return std::make_unique<CResPLS1Calc>();
    default:
        return std::make_unique<CResPLS2Calc>();
    }
}

// Drives one complete run per method and then reads the results back by matrix number. The later
// checks rely on the run asking for 3 PCs over 8 samples.
TEST_P(CalibrationRunTest, TheFourOperationsRunTheEngineAndAddHotellingT2)
{
    // Declared first and therefore destroyed last, so the hooks are still in place while the
    // table, calculator and dialog go away.
    test::ScriptedHooks hooks;
    const SMethodCase c = GetParam();
    auto table = MakeTable(8, 6, kValues);
    auto calc = MakeCalc(c.method);
    Prepare(*calc, c.method, 3);
    std::unique_ptr<CProgressDlgModel> dlg;
    // PCA receives the y set as well and has to leave it out of its results, which the check on
    // matrix 2 near the end confirms. Drive also hands the progress dialog back, so its state can
    // be read after the run.
    ASSERT_TRUE(Drive(*calc, *table, Selection(c.method == CM_PLS2), &dlg));
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_EQ(calc->GetFileTypeCode(), c.ftc);
    EXPECT_EQ(calc->GetRunStatus(), 0);
    // The dialog arrives as its base type; the cast proves that the calculator created the
    // calibration kind, and the null check must stop the test before the members are read.
    auto* pCal = dynamic_cast<CCalStatusModel*>(dlg.get());
    ASSERT_NE(pCal, nullptr);
    EXPECT_EQ(pCal->m_sVarianceTitle, c.method == CM_PCA ? "X-Validation Variance" : "Y-Validation Variance");
    EXPECT_FALSE(pCal->m_lines.empty());

    CMatrix* pT = calc->FindResultMatrix(30);
    CMatrix* pT2 = calc->FindResultMatrix(RM_HOTELLING_T2);
    CMatrix* pLim = calc->FindResultMatrix(RM_HOTELLING_T2_LIM);
    ASSERT_NE(pT, nullptr);
    ASSERT_NE(pT2, nullptr);
    ASSERT_NE(pLim, nullptr);
    // T² is laid out with one row per number of PCs and one column per sample. The fixture's Cell
    // therefore takes the sample first and the PC count second, both from 1: Cell(*pT2, 8, 3) is
    // the last sample with three PCs.
    EXPECT_EQ(pT2->GetHeight(), 3);
    EXPECT_EQ(pT2->GetWidth(), 8);
    EXPECT_EQ(pLim->GetHeight(), 3);
    // The six columns are the significance levels, so a limit is addressed as (level, number of
    // PCs).
    EXPECT_EQ(pLim->GetWidth(), 6);
    // T² with all PCs sums to (n - 1) * A over the samples; it grows with the PCs.
    double sum = 0.0;
    // A further PC adds a squared, scaled score to a sample's T², which cannot be negative; the
    // 1e-6 only absorbs float rounding.
    for (int32_t i = 1; i <= 8; ++i) {
        sum += Cell(*pT2, i, 3);
        EXPECT_LE(Cell(*pT2, i, 1), Cell(*pT2, i, 2) + 1e-6f);
    }
    // Dividing squared scores by their variance makes each component contribute n - 1 over the
    // calibration samples. Here that is 7 for one PC and 7 * 3 = 21 for three.
    EXPECT_NEAR(sum, 7.0 * 3, 1e-3);
    // Limits fall with the significance level.
    for (int32_t j = 1; j < 6; ++j)
        EXPECT_GT(Cell(*pLim, j, 1), Cell(*pLim, j + 1, 1));
    // Matrix 2 belongs to the methods with a response, so its presence must flip with PCA.
    EXPECT_EQ(calc->FindResultMatrix(2) != nullptr, c.method != CM_PCA);
    EXPECT_GE(calc->GetModel().GetSuggestedNumPCs(), 0);
}

INSTANTIATE_TEST_SUITE_P(Methods, CalibrationRunTest,
                         testing::Values(SMethodCase{CM_PCA, FTC_RES_PCA}, SMethodCase{CM_PCR, FTC_RES_PCR},
                                         SMethodCase{CM_PLS1, FTC_RES_PLS1},
                                         SMethodCase{CM_PLS2, FTC_RES_PLS2}));

// States what a model of the given size must still hold: yRaw stands for matrix 2, and t2 for both
// the Hotelling T² values and their limits.
struct SSizeCase {
    int32_t size;
    bool yRaw;
    bool t2;
};

class ModelSizeTest : public testing::TestWithParam<SSizeCase> {};

// The size is set after Prepare and before the run, because the matrices are checked straight
// after Drive with no separate reduction step. The T² values and limits must come or go together.
TEST_P(ModelSizeTest, SmallModelsKeepLess)
{
    test::ScriptedHooks hooks;
    const SSizeCase c = GetParam();
    auto table = MakeTable(8, 6, kValues);
    CResPLS1Calc calc;
    Prepare(calc, CM_PLS1, 2);
    calc.SetModelSize(c.size);
    ASSERT_TRUE(Drive(calc, *table, Selection()));
    EXPECT_EQ(calc.FindResultMatrix(2) != nullptr, c.yRaw);
    EXPECT_EQ(calc.FindResultMatrix(RM_HOTELLING_T2) != nullptr, c.t2);
    EXPECT_EQ(calc.FindResultMatrix(RM_HOTELLING_T2_LIM) != nullptr, c.t2);
}

// The sizes drop results in steps: full and compact keep the three matrices, minimum loses T² and
// its limits, and micro loses matrix 2 as well.
INSTANTIATE_TEST_SUITE_P(Sizes, ModelSizeTest,
                         testing::Values(SSizeCase{MS_FULL, true, true}, SSizeCase{MS_COMPACT, true, true},
                                         SSizeCase{MS_MINIMUM, true, false},
                                         SSizeCase{MS_MICRO, false, false}));

TEST(Calibration, PassifiedXReachesTheEngineAsConstantWeight)
{
    test::ScriptedHooks hooks;
    // The weight is set on the table, so comparing two kinds of weight takes two tables with the
    // same values.
    auto t1 = MakeTable(8, 6, kValues), t2 = MakeTable(8, 6, kValues);
    SetWeight(*t1, 2, WC_PASSIFIED, 0.25f, 0.0f);
    SetWeight(*t2, 2, WC_CONSTANT, 0.25f, 0.0f);
    CResPCACalc a, b;
    Prepare(a, CM_PCA, 2);
    Prepare(b, CM_PCA, 2);
    ASSERT_TRUE(Drive(a, *t1, Selection()));
    ASSERT_TRUE(Drive(b, *t2, Selection()));
    // Equal scores are the evidence here: the runs differ in nothing but the weight kind, so any
    // other treatment of the 0.25 would show in the first component.
    const CMatrix* pa = a.FindResultMatrix(30);
    const CMatrix* pb = b.FindResultMatrix(30);
    ASSERT_TRUE(pa && pb);
    for (int32_t i = 1; i <= 8; ++i)
        EXPECT_FLOAT_EQ(Cell(*pa, i, 1), Cell(*pb, i, 1));
}

TEST(Calibration, TruncateModelShrinksTheComponentDimension)
{
    test::ScriptedHooks hooks;
    auto table = MakeTable(8, 6, kValues);
    CResPLS1Calc calc;
    Prepare(calc, CM_PLS1, 3);
    // The dialog receives the address of this flag, so the flag is declared before it and outlives
    // it.
    int32_t nAbort = 0;
    auto dlg = calc.CreateAnalysisProgressDialog("t", &nAbort);
    // The steps that Drive would bundle are written out, because the truncation has to fall after
    // RunAnalysis and before ExitAnalysis.
    calc.InitAnalysis(table.get(), CSet("1-8"), CSet("1-4"), CSet("5"), CSet(), CSet(), CSet(), CSet());
    {
        // The inner block ends the engine run before the matrices are measured and cut.
        CEngineRun run(&calc, dlg.get());
        ASSERT_TRUE(calc.RunAnalysis());
    }
    ASSERT_EQ(calc.FindResultMatrix(30)->GetHeight(), 3);
    // Width and height per matrix number, taken before the cut. They must be copied out, since
    // TruncateModel changes the sizes of the matrices in the list.
    std::map<int32_t, std::pair<int32_t, int32_t>> before;
    for (const auto& m : calc.GetMatrixList())
        before[m->GetMatrixId()] = {m->GetWidth(), m->GetHeight()};
    // Going from 3 PCs to 2 must change the model, the dimension size and the matrices together; a
    // result where these disagree would be read with wrong bounds.
    calc.TruncateModel(2);
    EXPECT_EQ(calc.GetModel().GetNumPCs(), 2);
    EXPECT_TRUE(calc.IsModelTruncated());
    EXPECT_EQ(calc.GetDimSize(DK_PCS), 2);
    EXPECT_EQ(calc.FindResultMatrix(30)->GetHeight(), 2);
    // Every component dimension loses one component (those with a row for 0 PCs keep it).
    for (const auto& m : calc.GetMatrixList()) {
        // A matrix number that was not in the list before yields 0 by 0 here, so a matrix added by
        // the truncation would fail the size checks.
        const auto [w, h] = before[m->GetMatrixId()];
        // Testing for one less, not for 2, covers both layouts: 3 components become 2, and a
        // dimension that also counts 0 PCs goes from 4 to 3. Dimensions of another kind must stay
        // as they were.
        EXPECT_EQ(m->GetWidth(), m->GetColKind() == DK_PCS ? w - 1 : w) << m->GetMatrixId();
        EXPECT_EQ(m->GetHeight(), m->GetRowKind() == DK_PCS ? h - 1 : h) << m->GetMatrixId();
    }
    calc.ExitAnalysis(true);
}

struct SRecCase {
    int32_t suggested, pcs, theoMax, expected;
};

class RecommendedPCTest : public testing::TestWithParam<SRecCase> {};

// The recommendation follows from three numbers in the model, so a bare result object is enough
// and no engine run is needed.
TEST_P(RecommendedPCTest, Cases)
{
    const SRecCase c = GetParam();
    CResPCAData r;
    r.Initialize();
    r.GetModel().SetSuggestedNumPCs(c.suggested);
    r.GetModel().SetNumPCs(c.pcs);
    r.GetModel().SetTheoreticalMaxNumPCs(c.theoMax);
    EXPECT_EQ(r.GetRecommendedPC(), c.expected);
}

// With no suggestion the answer is 1, or 0 if the model has no PCs. A suggestion equal to the
// theoretical maximum is lowered by one, so 4 of 4 gives 3, but not below 1. A suggestion under
// the maximum, such as 2 of 4, is taken as it is.
INSTANTIATE_TEST_SUITE_P(Table, RecommendedPCTest,
                         testing::Values(SRecCase{0, 5, 7, 1}, SRecCase{0, 0, 7, 0}, SRecCase{4, 5, 4, 3},
                                         SRecCase{1, 5, 1, 1}, SRecCase{2, 5, 4, 2}));

TEST(Calibration, TheImageIs17820BytesWithTheModelBehindTheBase)
{
    test::ScriptedHooks hooks;
    auto table = MakeTable(8, 6, kValues);
    CResPLS1Calc calc;
    Prepare(calc, CM_PLS1, 2);
    ASSERT_TRUE(Drive(calc, *table, Selection()));
    // The model takes the last 1,200 bytes: 16,620 + 1,200 = 17,820.
    EXPECT_EQ(calc.GetStructSize(), 17820);
    CSAQueue q(MDS_MEMORY, 999);
    uint8_t* p = nullptr;
    // MakeChunk allocates the image and passes ownership to the caller. The bytes are copied into
    // a vector first, and the block is then released with std::free, not delete.
    calc.MakeChunk(&p, &q);
    std::vector<uint8_t> img(p, p + 17820);
    std::free(p);
    // Offsets 1104 and 1108 count from the start of the model, so the method sits at byte 17,724
    // of the image and the number of PCs at 17,728.
    EXPECT_EQ(rec::GetI32(img.data(), 16620 + 1104), CM_PLS1);
    EXPECT_EQ(rec::GetI32(img.data(), 16620 + 1108), 2);

    // Format 14 reads the model at 16,620; format 13 at 3,012.
    for (int32_t nFormat : {14, 13}) {
        std::vector<uint8_t> b = img;
        if (nFormat == 13) {
            // The old layout is imitated by moving the model to 3,012. Clearing its usual place
            // matters: a reader that still looked there would find 0 PCs instead of 2 and fail,
            // rather than pass on leftover bytes.
            std::memcpy(b.data() + 3012, img.data() + 16620, 1200);
            std::memset(b.data() + 16620, 0, 1200);
        }
        CResPLS1Data r;
        r.Initialize();
        // The queue carries the format number, and that is what tells UseChunk where the model
        // lies.
        CSAQueue qr(MDS_MEMORY, nFormat);
        r.UseChunk(b.data(), &qr);
        EXPECT_EQ(r.GetModel().GetCalibrationMethod(), CM_PLS1) << nFormat;
        EXPECT_EQ(r.GetModel().GetNumPCs(), 2) << nFormat;
    }
}

TEST(Calibration, AStoredResultReadsBackWithItsModelAndT2)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    RegisterResultClasses();
    RegisterCalibrationResultClasses();
    auto table = MakeTable(8, 6, kValues);
    CResPCRCalc calc;
    Prepare(calc, CM_PCR, 2);
    ASSERT_TRUE(Drive(calc, *table, Selection()));
    const std::string path = dir.File("pcr.43D");
    calc.SaveToFile(path);
    // Saving also renames the model to the path of its file, and the loaded result must show the
    // same name.
    EXPECT_EQ(calc.GetModel().GetName(), path);

    CResPCRData r;
    r.Initialize();
    r.FastLoadFromFile(path.c_str(), MDS_MEMORY, true, true, false);
    EXPECT_EQ(r.GetModel().GetName(), path);
    // The PCs used in prediction and the input variables come back from the defaults companion.
    int32_t nUsed = -1, nInputs = -1;
    EXPECT_TRUE(
        r.GetDefaultsDirectory().GetDirItemInt(DIR_FLUSHED_RESULT_DEFAULTS, "nNumPCsInClassPred", nUsed));
    EXPECT_TRUE(
        r.GetDefaultsDirectory().GetDirItemInt(DIR_FLUSHED_RESULT_DEFAULTS, "nNumInputVars", nInputs));
    // The stored count has to match on both sides, in the calculator that wrote it and in the
    // model that was read back.
    EXPECT_EQ(nUsed, calc.GetModel().GetNumPCsUsed());
    EXPECT_EQ(r.GetModel().GetNumPCsUsed(), nUsed);
    EXPECT_EQ(nInputs, 4);
    EXPECT_EQ(r.GetModel().GetNumPCs(), 2);
    EXPECT_EQ(r.GetModel().GetCalibrationMethod(), CM_PCR);
    CMatrix* pT2 = r.FindResultMatrix(RM_HOTELLING_T2);
    ASSERT_NE(pT2, nullptr);
    EXPECT_FLOAT_EQ(Cell(*pT2, 3, 2), Cell(*calc.FindResultMatrix(RM_HOTELLING_T2), 3, 2));

    // The model descriptor restores the result of its method.
    std::unique_ptr<CResData> restored = r.GetModel().RestoreFromFile();
    ASSERT_NE(dynamic_cast<CResPCRData*>(restored.get()), nullptr);
}

TEST(Calibration, AFailedCalibrationShowsItsTextInAnInformationBox)
{
    test::ScriptedHooks hooks;
    // One sample is too few for a calibration.
    auto table = MakeTable(8, 6, kValues);
    CResPLS1Calc calc;
    Prepare(calc, CM_PLS1, 2);
    SSel s = Selection();
    // Overrides the sample set that Selection gave; the variables stay unchanged.
    s.sams = CSet("1");
    // The engine reports the case; going on gives its status.
    hooks.SetContinueOnInternalError(true);
    EXPECT_FALSE(Drive(calc, *table, s));
    // Must stop the test if there is no box, because the next lines index the first one.
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].type, plat::MB_OK | plat::MB_ICONINFORMATION);
    // Ties the box to the run status through the shared message function; the check after it then
    // pins down which status it is.
    EXPECT_EQ(hooks.boxes[0].text, CalibrationStatusMessage(calc.GetRunStatus()));
    EXPECT_EQ(calc.GetRunStatus(), ES_TOO_FEW_SAMPLES);
}

} // namespace

namespace {

// Compares whole lines, so the padding inside an expected text counts as well: a changed column
// width in the report fails the test.
bool Has(const CStringList& l, const std::string& s)
{
    return std::find(l.begin(), l.end(), s) != l.end();
}

TEST(Calibration, ObjectInformationNamesMethodValidationSizeAndCounts)
{
    test::ScriptedHooks hooks;
    auto table = MakeTable(8, 6, kValues);
    CResPCACalc calc;
    Prepare(calc, CM_PCA, 2);
    calc.SetModelSize(MS_COMPACT);
    ASSERT_TRUE(Drive(calc, *table, Selection()));
    CStringList l;
    calc.BuildSpecificObjectInfo(&l);
    EXPECT_TRUE(Has(l, "Calibration Method: PCA"));
    EXPECT_TRUE(Has(l, "Validation Method:  Leverage Correction"));
    EXPECT_TRUE(Has(l, "Model Size:         Compact"));
    EXPECT_TRUE(Has(l, "Number of Calibration Samples:    8"));
    // Leverage correction validates on the calibration samples themselves, hence 8 calibration
    // samples and 0 for validation.
    EXPECT_TRUE(Has(l, "Number of Validation Samples:     0"));
    EXPECT_TRUE(Has(l, "Data is Centered"));
    EXPECT_TRUE(Has(l, "Number of PCs Calculated:         2"));
}

} // namespace

namespace {

/// Keeps the model of two components once two are computed.
class CKeepTwo : public CEngineProgressDlg {
public:
    // Zero lets the calculation go on to the next component; the 2 returned at component 2 ends it
    // there, before the third one that the model asks for.
    int32_t CalRunPC(int32_t pc, int32_t, int32_t, float, float, int32_t) override { return pc == 2 ? 2 : 0; }
};

TEST(Calibration, ASkippedUncertaintyTestKeepsTheResultAndSaysSo)
{
    test::ScriptedHooks hooks;
    auto table = MakeTable(8, 6, kValues);
    // Samples 1 to 8 get segments 1, 2, 3, 4, 1, 2, 3, 4. The highest number has to agree with the
    // 4 given to SetNumCVS below.
    for (size_t i = 0; i < 8; ++i)
        table->GetSamPropsList()[i]->SetCrossValSegment(static_cast<int32_t>(i % 4) + 1);
    CResPLS1Calc calc;
    Prepare(calc, CM_PLS1, 3, VAL_METHOD_CROSS);
    calc.GetModel().SetNumCVS(4);
    calc.GetModel().SetUseJackKnife(1);
    calc.GetModel().SetNumPCsInJackKnife(-1);
    calc.InitAnalysis(table.get(), CSet("1-8"), CSet("1-4"), CSet("5"), CSet(), CSet(), CSet(), CSet());
    // Lives outside the block, so it outlasts the engine run that holds a pointer to it.
    CKeepTwo dlg;
    bool ok = false;
    {
        CEngineRun run(&calc, &dlg);
        ok = calc.RunAnalysis();
    }
    calc.ExitAnalysis(ok);
    // This status is not a failure: RunAnalysis returns true with it, and the scores and T² of the
    // shortened model remain.
    ASSERT_EQ(calc.GetRunStatus(), ES_UNCERTAINTY_SKIPPED);
    EXPECT_TRUE(ok);
    EXPECT_EQ(calc.GetModel().GetNumPCs(), 2);
    EXPECT_NE(calc.FindResultMatrix(30), nullptr);
    EXPECT_NE(calc.FindResultMatrix(RM_HOTELLING_T2), nullptr);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].type, plat::MB_OK | plat::MB_ICONINFORMATION);
    EXPECT_NE(hooks.boxes[0].text.find("uncertainty test was skipped"), std::string::npos);
}

// A used sample in no cross-validation segment (its code 0, as a damaged table or an old scheme
// leaves it) stops the run before the engine, naming the sample.
TEST(Calibration, ASampleInNoSegmentStopsTheRunNamingIt)
{
    test::ScriptedHooks hooks;
    auto table = MakeTable(8, 6, kValues);
    for (size_t i = 0; i < 8; ++i)
        table->GetSamPropsList()[i]->SetCrossValSegment(static_cast<int32_t>(i % 4) + 1);
    // Index 5 is the sixth sample, hence "Sample 6 (S6)" in the expected message. The loop before
    // gave it segment 2; the other seven keep valid segments.
    table->GetSamPropsList()[5]->SetCrossValSegment(0);
    CResPLS1Calc calc;
    Prepare(calc, CM_PLS1, 2, VAL_METHOD_CROSS);
    calc.GetModel().SetNumCVS(4);
    calc.InitAnalysis(table.get(), CSet("1-8"), CSet("1-4"), CSet("5"), CSet(), CSet(), CSet(), CSet());
    // Starts as true, so the false expected below can only come from RunAnalysis.
    bool ok = true;
    {
        CEngineRun run(&calc);
        ok = calc.RunAnalysis();
    }
    calc.ExitAnalysis(ok);
    EXPECT_FALSE(ok);
    // An empty list shows that the case was caught by a check with a message for the user, not by
    // an internal error.
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("Sample 6 (S6) is in no cross-validation segment"), std::string::npos)
        << hooks.boxes[0].text;
}

} // namespace

namespace {

TEST(Calibration, DetailedInformationListsVariancesPerNumberOfPCs)
{
    test::ScriptedHooks hooks;
    auto table = MakeTable(8, 6, kValues);
    // One method without a response and one with it, since the report has a different heading and
    // different columns for the two.
    for (int32_t nMethod : {CM_PCA, CM_PLS1}) {
        auto calc = MakeCalc(nMethod);
        Prepare(*calc, nMethod, 2);
        ASSERT_TRUE(Drive(*calc, *table, Selection()));
        CStringList l;
        calc->BuildDetailedObjectInfo(&l);
        const bool bY = nMethod != CM_PCA;
        EXPECT_TRUE(Has(l, bY ? "Number      X(res)      Y(res)      X(res)      Y(res)"
                              : "Number      X(res)                  X(res)"));
        EXPECT_TRUE(Has(l, "Explained Variance in %:"));
        // Rows for 0, 1 and 2 PCs in both tables; with 0 PCs nothing is explained.
        int nZeroRows = 0;
        // Searching backwards from position 0 can match only at the start of a line, so this is a
        // prefix test. One matching row in each of the two tables gives the expected 2.
        for (const auto& s : l)
            if (s.rfind("   0    ", 0) == 0 || s.rfind("   0      ", 0) == 0)
                ++nZeroRows;
        EXPECT_EQ(nZeroRows, 2) << nMethod;
        EXPECT_TRUE(std::any_of(l.begin(), l.end(), [](const std::string& s) {
            return s.rfind("   0        0.0", 0) == 0;
        })) << nMethod;
    }
}

} // namespace
