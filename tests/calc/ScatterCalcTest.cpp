// The scatter-correction calculators: MSC through the engine, EMSC through the library (the real
// one and scripted ones for the failure paths).

#include "calc/ScatterCalc.h"

#include "base/MissingValue.h"
#include "datatable/RawData.h"
#include "engine/EngineHost.h"
#include "engine/Msc.h"
#include "matrix/NameList.h"
#include "support/ContinuousTable.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kVars = 6;
const float kRef[kVars] = {1.0f, 2.0f, 4.0f, 3.0f, 6.0f, 5.0f};

// n samples x m variables from column-major values, names V1.. and S1...
std::unique_ptr<CRawData> MakeTable(int nSams, int nVars, const std::vector<float>& values)
{
    auto t = test::ContinuousTable(test::Numbered("V", nVars), nSams, values);
    t->SetupVarDataBufs();
    return t;
}

// Spectra a_i + b_i r_j of the first nVars channels.
std::vector<float> Spectra(const std::vector<float>& a, const std::vector<float>& b, int nVars = kVars)
{
    // The channel loop is the outer one, so the values of all samples for one channel lie
    // together. With the fixture's a and b, the first two values are 0.5 + 1 * 1 = 1.5 and -1 + 2
    // * 1 = 1.
    std::vector<float> v;
    for (int j = 0; j < nVars; ++j)
        for (size_t i = 0; i < a.size(); ++i)
            v.push_back(a[i] + b[i] * kRef[j]);
    return v;
}

// Takes a calculator through one whole analysis and returns what RunAnalysis returned. The caller
// makes its settings beforehand; afterwards the calculator still holds its results, so the tests
// can read matrices or save it as a model.
template <class Calc>
bool RunCalc(Calc& c, CRawData& table, const CSet& sams, const CSet& vars, const CSet& keptSams = CSet())
{
    c.InitAnalysis(&table, sams, vars, CSet(), keptSams, CSet(), CSet(), CSet());
    bool ok = false;
    {
        // The engine run lives only in this block, so it has ended before ExitAnalysis is called
        // with the outcome.
        CEngineRun run(&c);
        ok = c.RunAnalysis();
    }
    c.ExitAnalysis(ok);
    return ok;
}

// A library that answers as scripted and records what it was given.
class CFakeEmsc : public VeltEMSCNs::VeltEMSCTrans {
public:
    // A value other than 0 makes the run return before it writes any output.
    int32_t nStatus = 0;
    int32_t nOutRows = -1; // -1: as many rows as given
    // Only the record is copied, not the values its pointer refers to. After a run the dimensions
    // can be read, but the data belongs to the caller and may be gone.
    FloatArrayRec in;
    // These are copied element by element, so they stay readable after the caller's parameters are
    // gone.
    std::vector<float> testSamples, omitted;
    int32_t nSlopeTerm = -9;
    // Owns the values that the returned record points to. They last until the next successful run
    // or the end of the fake.
    std::vector<float> output;

    void Run(const FloatArrayRec* pIn, VeltEMSCNs::EMSCParams* params, FloatArrayRec* out,
             int32_t* status) override
    {
        RunWithCoefficients(pIn, params, out, status, nullptr);
    }
    // Answers with the input plus 100, which makes a transformed cell easy to tell from an
    // untouched one. nDim1 counts channels and nDim2 samples, with the samples of one channel
    // lying together. The input is therefore stepped by nDim2 and the output by its own row count,
    // which differ when nOutRows is set.
    void RunWithCoefficients(const FloatArrayRec* pIn, VeltEMSCNs::EMSCParams* params, FloatArrayRec* out,
                             int32_t* status, FloatArrayRec** coefficients) override
    {
        in = *pIn;
        testSamples.assign(params->testSamples.aData, params->testSamples.aData + params->testSamples.nDim1);
        omitted.assign(params->omittedVars.aData, params->omittedVars.aData + params->omittedVars.nDim1);
        nSlopeTerm = params->nSlopeTerm;
        *status = nStatus;
        // Cleared before the status is looked at, so the caller gets a defined pointer on failure
        // too.
        if (coefficients)
            *coefficients = nullptr;
        if (nStatus != 0)
            return;
        const int32_t rows = nOutRows < 0 ? pIn->nDim2 : nOutRows;
        output.assign(size_t(rows) * pIn->nDim1, 0.0f);
        for (int32_t c = 0; c < pIn->nDim1; ++c)
            for (int32_t r = 0; r < rows && r < pIn->nDim2; ++r)
                output[size_t(c) * rows + r] = pIn->aData[size_t(c) * pIn->nDim2 + r] + 100.0f;
        *out = FloatArrayRec{pIn->nDim1, rows, 1, output.data()};
    }
};

// The factory is a plain function without arguments, so the fake it hands out has to be reached
// through a global. The fixture keeps ownership.
CFakeEmsc* g_pFake = nullptr;
VeltEMSCNs::VeltEMSCTrans* FakeFactory()
{
    return g_pFake;
}

// Gives each test a fresh table of five spectra, all of the form a + b r with the same r. Since
// they differ only in offset and slope, a full correction must bring them all onto one spectrum,
// which is what the tests look for. Message boxes are read from hooks, and files go to the
// temporary directory.
class ScatterCalcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterScatterResultClasses();
        RegisterScatterCalcStrings();
        table = MakeTable(5, kVars, Spectra(a, b));
        table->SetFileName(dir.File("spectra.00D"));
        g_pFake = &fake;
    }
    // The fake dies with the fixture, so the global must not keep pointing at it.
    void TearDown() override { g_pFake = nullptr; }

    // Every row is the reference A + B r (a spectrum of the same family).
    void ExpectRowsAreReference(const CFloatArray& x, float tol = 1e-4f, float A = 0.0f, float B = 1.0f)
    {
        for (int32_t i = 0; i < x.Rows(); ++i)
            for (int32_t j = 0; j < x.Cols(); ++j)
                EXPECT_NEAR(x(i, j), A + B * kRef[j], tol) << i << "," << j;
    }

    test::ScriptedHooks hooks;
    test::TempDir dir;
    std::vector<float> a{0.5f, -1.0f, 2.0f, 0.0f, 1.5f}, b{1.0f, 2.0f, 0.5f, 1.5f, 3.0f};
    std::unique_ptr<CRawData> table;
    CFakeEmsc fake;
};

} // namespace

TEST_F(ScatterCalcTest, MSCModelCorrectsAndStoresTheModel)
{
    // Sample 2 is a test sample and variable 6 is omitted: both are still corrected.
    table->GetSamPropsList()[1]->SetTestSampleCode(SRC_TEST_SAMPLE);
    // A corrected value can be followed by hand. Sample 1 is 0.5 + r, which against the reference
    // 1 + 1.5 r has slope 2/3 and offset -1/6. Its first channel, 1.5, becomes (1.5 + 1/6) / (2/3)
    // = 2.5, the reference's own first value.
    CResMSCCalc c;
    c.SetModelType(MSC_FULL_MODEL);
    c.Initialize();
    // GetVarSet holds the variables left out of the fit, not the ones to correct; those are passed
    // to RunCalc.
    c.GetVarSet() = CSet("6");
    ASSERT_TRUE(RunCalc(c, *table, CSet("1-5"), CSet("1-6")));
    EXPECT_TRUE(hooks.boxes.empty());
    ASSERT_NE(c.GetCorrectedX(), nullptr);
    // The reference is the mean of samples 1, 3, 4 and 5: a = 1, b = 1.5.
    ExpectRowsAreReference(*c.GetCorrectedX(), 1e-4f, 1.0f, 1.5f);
    for (int id : {98, 99, 100, 101})
        EXPECT_NE(c.FindResultMatrix(id), nullptr) << id;
    EXPECT_EQ(c.GetStructSize(), 21764);
}

TEST_F(ScatterCalcTest, CoefficientsOnlyReadTheUsedModel)
{
    CResMSCCalc model;
    model.Initialize();
    ASSERT_TRUE(RunCalc(model, *table, CSet("1-5"), CSet("1-6")));
    const std::string path = dir.File("model.50D");
    model.SaveToFile(path);

    // These spectra have a mean of their own, about 0.417 + 1.917 r. It differs clearly from the
    // model's, so the check below fails if the reference is formed from the new data instead of
    // read from the file.
    auto other = MakeTable(3, kVars, Spectra({3.0f, -2.0f, 0.25f}, {0.5f, 4.0f, 1.25f}));
    CResMSCCalc c;
    c.Initialize();
    c.SetResultType(MSC_RES_COEFFS_ONLY);
    c.SetUsedMSCModelFileName(path);
    ASSERT_TRUE(RunCalc(c, *other, CSet("1-3"), CSet("1-6")));
    // The text is streamed only when the check fails, and then there is at least one box, so the
    // index is valid.
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
    // The model's reference: the mean of its five spectra, a = 0.6, b = 1.6.
    ExpectRowsAreReference(*c.GetCorrectedX(), 1e-4f, 0.6f, 1.6f);
    // After the run the calculator no longer gives access to the model. It stores the new slopes
    // (101) but no reference (99) of its own.
    EXPECT_EQ(c.GetUsedMSCModel(), nullptr);
    EXPECT_EQ(c.FindResultMatrix(99), nullptr);
    EXPECT_NE(c.FindResultMatrix(101), nullptr);
}

TEST_F(ScatterCalcTest, MSCFailuresShowTheirText)
{
    // A model of four variables for data of six, and a file that is no model.
    auto narrow = MakeTable(5, 4, Spectra(a, b, 4));
    // Made by a normal, successful run, so the file itself is a proper model and only its number
    // of variables disagrees with the data.
    CResMSCCalc small;
    small.Initialize();
    ASSERT_TRUE(RunCalc(small, *narrow, CSet("1-5"), CSet("1-4")));
    small.SaveToFile(dir.File("narrow.50D"));
    test::WriteFileBytes(dir.File("text.50D"), std::string(400, 'x'));
    struct Case {
        std::string path;
        std::string cause;
    };
    for (const Case& k : {Case{dir.File("narrow.50D"), "The end of file was reached"},
                          Case{dir.File("text.50D"), "Wrong file type"}}) {
        hooks.boxes.clear();
        CResMSCCalc c;
        c.Initialize();
        c.SetResultType(MSC_RES_COEFFS_ONLY);
        c.SetUsedMSCModelFileName(k.path);
        // The run fails, yet the corrected matrix exists and holds the input: row 1, column 2 is
        // -1 + 2 * 4 = 7.
        EXPECT_FALSE(RunCalc(c, *table, CSet("1-5"), CSet("1-6")));
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text, "A file error occurred during the calculations:\n" + k.cause +
                                           ".\nThe results were not saved.");
        EXPECT_EQ(hooks.boxes[0].type, unsigned(plat::MB_ICONEXCLAMATION | plat::MB_OK));
        // Nothing was corrected.
        EXPECT_EQ((*c.GetCorrectedX())(1, 2), a[1] + b[1] * kRef[2]);
    }
}

TEST_F(ScatterCalcTest, MSCWithoutSolution)
{
    // Flat spectra: the reference has no spread, so no slope can be formed.
    auto flat = MakeTable(3, kVars, std::vector<float>(3 * kVars, 2.0f));
    CResMSCCalc c;
    c.Initialize();
    // The mean of the three spectra is 2 in every channel, so its deviations from its own mean are
    // all zero and a slope would need a division by zero.
    EXPECT_FALSE(RunCalc(c, *flat, CSet("1-3"), CSet("1-6")));
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "No MSC solution was found");
}

TEST_F(ScatterCalcTest, MSCStatusTexts)
{
    CResMSCCalc c;
    // The second argument is a file error code that supplies the cause in the text for status 4.
    // For status 7 a code is given as well, but the text does not mention it.
    EXPECT_EQ(c.GetStatusMessage(0, 0), "The calculation completed successfully.");
    EXPECT_EQ(c.GetStatusMessage(5, 0),
              "Not enough memory for the calculation buffers.\nThe results were not saved.");
    EXPECT_EQ(c.GetStatusMessage(4, 1002), "A file error occurred during the calculations:\nThe file could "
                                           "not be located.\nThe results were not "
                                           "saved.");
    EXPECT_EQ(c.GetStatusMessage(7, 101),
              "An internal error occured during the calculations.\nThe results were not saved.");
    EXPECT_EQ(c.GetStatusMessage(6, 0),
              "An error of unknown type occured during the calculations.\nThe results were not saved.");
}

TEST_F(ScatterCalcTest, EMSCWithTheLibrary)
{
    g_pFake = nullptr;
    // Replaces the factory for this test; clearing the global first means the fake cannot be
    // handed out by mistake.
    emsclib::CScopedFactory real(emsclib::LibraryFactory());
    CResEMSCCalc c;
    c.SetModelType(MSC_FULL_MODEL);
    c.Initialize();
    // Sample 4 is kept out of the transformation: its row stays as it was.
    c.KeptOutOfTransSamSet = CSet("4");
    ASSERT_TRUE(RunCalc(c, *table, CSet("1-5"), CSet("1-6")));
    EXPECT_TRUE(hooks.boxes.empty());
    const CFloatArray& x = *c.GetCorrectedX();
    for (int32_t j = 0; j < kVars; ++j) {
        // The comparison is exact, because an untouched row must hold the very value that Spectra
        // computed, here 0 + 1.5 r.
        EXPECT_EQ(x(3, j), a[3] + b[3] * kRef[j]);
        // Without a reference the mean spectrum is used: every corrected row is the same.
        EXPECT_NEAR(x(0, j), x(1, j), 1e-4f) << j;
        EXPECT_NEAR(x(0, j), x(4, j), 1e-4f) << j;
    }
    // The library's reference and the coefficients, with a missing row for the kept-out sample.
    EXPECT_NE(c.FindResultMatrix(153), nullptr);
    const CMatrix* slope = c.FindResultMatrix(152);
    ASSERT_NE(slope, nullptr);
    // Row offset 3 is sample 4: the matrix keeps a row for each table sample, so the rows still
    // match the table. fMissing is compared with ==, so it is an ordinary marker value and not a
    // NaN.
    EXPECT_EQ(slope->GetValue(slope->GetStartCol(), slope->GetStartRow() + 3, slope->GetStartPln()),
              fMissing);
    EXPECT_NE(slope->GetValue(slope->GetStartCol(), slope->GetStartRow(), slope->GetStartPln()), fMissing);
}

TEST_F(ScatterCalcTest, EMSCUsedModelSettingsWin)
{
    g_pFake = nullptr;
    emsclib::CScopedFactory real(emsclib::LibraryFactory());
    CResEMSCCalc model;
    model.SetModelType(MSC_FULL_MODEL);
    model.Initialize();
    // The model gets r itself as its reference. Corrected rows must then equal r, whereas the mean
    // of the model's five spectra would give 0.6 + 1.6 r.
    CFloatArray ref(1, kVars);
    for (int j = 0; j < kVars; ++j)
        ref(0, j) = kRef[j];
    ref.SetValid(true);
    model.SetRefSpectrum(ref);
    ASSERT_TRUE(RunCalc(model, *table, CSet("1-5"), CSet("1-6")));
    const std::string path = dir.File("model.51D");
    model.SaveToFile(path);

    // The dialog's own settings would not correct the slopes; the model's do.
    auto other = MakeTable(3, kVars, Spectra({3.0f, -2.0f, 0.25f}, {0.5f, 4.0f, 1.25f}));
    CResEMSCCalc c;
    // Differs from the saved model on purpose. With only offsets removed, the rows would keep
    // their slopes 0.5, 4 and 1.25 and could not all match r.
    c.SetModelType(MSC_COMMON_OFFSET);
    c.Initialize();
    c.SetResultType(MSC_RES_COEFFS_ONLY);
    c.SetUsedMSCModelFileName(path);
    ASSERT_TRUE(RunCalc(c, *other, CSet("1-3"), CSet("1-6")));
    ExpectRowsAreReference(*c.GetCorrectedX(), 1e-3f);
    // Unlike the MSC calculator, this one still holds the used model after the run, and the slope
    // term it reports is the model's.
    EXPECT_NE(c.GetUsedEMSCModel(), nullptr);
    EXPECT_EQ(c.GetSlopeTerm(), 1);
}

TEST_F(ScatterCalcTest, EMSCFailuresAreShown)
{
    emsclib::CScopedFactory scripted(&FakeFactory);
    struct Case {
        int32_t status, outRows;
        std::string text;
    };
    // The first three cases fail by status. The last reports success but returns 2 rows for the 5
    // given, which the calculator has to notice itself.
    const Case cases[] = {
        {8, -1, CResEMSCCalc::GetStatusMessage(8)},
        {3, -1, CResEMSCCalc::GetStatusMessage(3)},
        {5, -1, "Not enough memory for the calculation buffers.\nThe results were not saved."},
        {0, 2, CResEMSCCalc::GetStatusMessage(CResEMSCCalc::EMSC_STATUS_WRONG_OUTPUT)}};
    for (const Case& k : cases) {
        hooks.boxes.clear();
        fake.nStatus = k.status;
        fake.nOutRows = k.outRows;
        CResEMSCCalc c;
        c.Initialize();
        EXPECT_FALSE(RunCalc(c, *table, CSet("1-5"), CSet("1-6"))) << k.status;
        ASSERT_EQ(hooks.boxes.size(), 1u) << k.status;
        EXPECT_EQ(hooks.boxes[0].text, k.text);
        // Some expected texts come from GetStatusMessage itself, so an unknown status could give
        // an empty string on both sides and still compare equal.
        EXPECT_FALSE(k.text.empty());
        // The cell must be 0.5 + 1 * 1 = 1.5. In the last case the fake did write 101.5 for it, so
        // this also shows that output of the wrong size is not copied in part.
        EXPECT_EQ((*c.GetCorrectedX())(0, 0), a[0] + b[0] * kRef[0]);
    }
}

TEST_F(ScatterCalcTest, EMSCRecordsCountTheGivenRows)
{
    emsclib::CScopedFactory scripted(&FakeFactory);
    // Sample 3 is a test sample, sample 2 is kept out of the transformation, variable 5 omitted.
    table->GetSamPropsList()[2]->SetTestSampleCode(SRC_TEST_SAMPLE);
    CResEMSCCalc c;
    c.Initialize();
    c.KeptOutOfTransSamSet = CSet("2");
    c.GetVarSet() = CSet("5");
    ASSERT_TRUE(RunCalc(c, *table, CSet("1-5"), CSet("1-6")));
    EXPECT_EQ(fake.in.nDim1, kVars);
    // Samples 1, 3, 4 and 5 are given. All six variables are given too, the omitted one included,
    // so its number stays 5 while the sample numbers shift.
    EXPECT_EQ(fake.in.nDim2, 4);
    // Sample 3 is the second row given.
    EXPECT_EQ(fake.testSamples, std::vector<float>{2.0f});
    EXPECT_EQ(fake.omitted, std::vector<float>{5.0f});
    const CFloatArray& x = *c.GetCorrectedX();
    // The output rows have to be put back at their table positions. Sample 2 keeps -1 + 2 * 1 = 1,
    // and sample 3, second in the output, becomes 2 + 0.5 + 100 = 102.5.
    EXPECT_EQ(x(1, 0), a[1] + b[1] * kRef[0]);
    EXPECT_EQ(x(2, 0), a[2] + b[2] * kRef[0] + 100.0f);
}

TEST_F(ScatterCalcTest, EMSCKeepsTheCoefficientsOfEveryBackgroundSpectrum)
{
    g_pFake = nullptr;
    emsclib::CScopedFactory real(emsclib::LibraryFactory());
    CResEMSCCalc c;
    c.SetModelType(MSC_FULL_MODEL);
    c.Initialize();
    // Two interferents: a step and a peak.
    CFloatArray bad(2, kVars);
    // Neither shape can be built from a constant, the reference and the other shape, so the two
    // contributions can be told apart.
    const float step[kVars] = {0, 0, 0, 1, 1, 1}, peak[kVars] = {0, 1, 3, 1, 0, 0};
    for (int j = 0; j < kVars; ++j) {
        bad(0, j) = step[j];
        bad(1, j) = peak[j];
    }
    bad.SetValid(true);
    c.SetBadSpectra(bad);
    c.SetBadSpectraWeight(1.0f);
    ASSERT_TRUE(RunCalc(c, *table, CSet("1-5"), CSet("1-6")))
        << (hooks.boxes.empty() ? "" : hooks.boxes[0].text);
    const CMatrix* p = c.FindResultMatrix(150);
    ASSERT_NE(p, nullptr);
    // One column for each interferent. The table's spectra contain neither shape, so the next
    // check asks only that the second coefficient was stored, not how large it is.
    EXPECT_EQ(p->GetWidth(), 2);
    EXPECT_NE(p->GetValue(p->GetStartCol() + 1, p->GetStartRow(), p->GetStartPln()), fMissing);
    const CMatrix* s = c.FindResultMatrix(155);
    ASSERT_NE(s, nullptr);
    // The interferents are stored one per row: row offset 1, column offset 2 is the top of the
    // peak.
    EXPECT_EQ(s->GetValue(s->GetStartCol() + 2, s->GetStartRow() + 1, s->GetStartPln()), 3.0f);
}
