// The model-based results and their calculators: one model open at a time, the open model's run
// codes and matrices, re-applied transformations, the images, classification with several models,
// old classification files, and the failure paths (unreadable or foreign model files, requests
// beyond a stored matrix, failed pretreatments, models with different transformations).

#include "CalcFixture.h"

#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "calc/CalibrationCalc.h"
#include "calc/ModelCalc.h"
#include "engine/EngineHost.h"
#include "eventlog/PretreatEvents.h"
#include "eventlog/ScatterEvents.h"
#include "eventlog/ValueTransEvents.h"
#include "matrix/DimensionKinds.h"
#include "numeric/FloatArray.h"
#include "store/Record.h"
#include "store/SAQueue.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

using namespace calc_test;

namespace {

// 10 samples, 4 X variables and one response.
const std::vector<float> kValues = {
    1.0f, 2.0f, 3.0f, 4.0f, 5.0f,  6.0f,  7.0f,  8.5f,  9.0f,  10.5f, // x1
    2.0f, 1.5f, 3.5f, 3.0f, 6.0f,  5.5f,  8.0f,  7.0f,  9.5f,  9.0f,  // x2
    0.5f, 0.1f, 0.9f, 0.3f, 0.8f,  0.2f,  0.7f,  0.4f,  0.6f,  0.5f,  // x3
    9.0f, 7.0f, 8.0f, 5.0f, 6.0f,  3.0f,  4.0f,  1.0f,  2.0f,  0.5f,  // x4
    3.1f, 3.9f, 6.2f, 7.1f, 10.9f, 11.8f, 15.2f, 16.1f, 18.0f, 20.2f, // y
};

// The user recorded in the events. One test gives its second model another user, to show that this
// does not make transformations differ.
CUser User()
{
    return CUser("Anna Berg", "AB", "", 0);
}

// Gives each test a table of 10 samples and a saved PLS1 model of samples 1-8, which leaves
// samples 9 and 10 as new data. Further models are added with MakeModel, and a prediction or
// classification gets at them through the descriptors.
class ModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterResultClasses();
        RegisterCalibrationResultClasses();
        table = MakeTable(10, 5, kValues);
        // Keeping sample 4 out leaves seven used samples of eight; the tests of the run codes and
        // of the model distance names count on that.
        modelPath = MakeModel(CM_PLS1, "pls.41D", CSet("4"));
    }

    /// A calibration of samples 1-8 (with `keptSams` kept out) saved to `name`.
    std::string MakeModel(int32_t nMethod, const std::string& name, const CSet& keptSams)
    {
        // Both calculators are driven through their common base. Every method other than CM_PCA
        // gets the PLS1 calculator.
        std::unique_ptr<CResPxxData> cal;
        if (nMethod == CM_PCA)
            cal = std::make_unique<CResPCACalc>();
        else
            cal = std::make_unique<CResPLS1Calc>();
        cal->Initialize();
        cal->GetModel().SetCalibrationMethod(nMethod);
        cal->GetModel().SetNumPCs(2);
        cal->GetModel().SetCenteringMethod(MC_MEAN);
        cal->GetModel().SetValidationMethod(VAL_METHOD_LEVERAGE);
        cal->SetWarningsInMemory(true);
        SSel s;
        s.sams = CSet("1-8");
        s.xvars = CSet("1-4");
        // A PCA has no response, so its Y set stays empty; otherwise column 5 is the response.
        s.yvars = CSet(nMethod == CM_PCA ? "" : "5");
        s.keptSams = keptSams;
        // This cannot be an ASSERT, because a fatal GoogleTest assertion needs a function that
        // returns void.
        EXPECT_TRUE(Drive(*cal, *table, s));
        const std::string path = dir.File(name);
        cal->SaveToFile(path);
        descriptors.push_back(std::make_unique<CModel>());
        // The descriptor must be taken after the save: that is where the result gets the path
        // which the descriptor then carries as its name.
        descriptors.back()->SetFromResult(*cal, cal->GetModel());
        descriptors.back()->SetNumPCsUsed(2);
        return path;
    }

    // Prints the collected internal errors when a test has failed, as they often are the cause; a
    // passing test prints nothing.
    void TearDown() override
    {
        if (HasFailure())
            for (const auto& e : hooks.internalErrors)
                std::cerr << "internal error shown: " << e << "\n";
    }

    // Selects the two samples that the models of MakeModel have not seen. The empty Y set means
    // that no reference values are given; a test that wants them sets yvars to "5".
    SSel NewSamples() const
    {
        SSel s;
        s.sams = CSet("9-10");
        s.xvars = CSet("1-4");
        s.yvars = CSet("");
        return s;
    }

    // Assigns descriptor n to the prediction, after which a test can change the name, the method
    // or the events of the model used.
    void UseModel(CResPredData& pred, size_t n = 0) { pred.GetModelUsed() = *descriptors[n]; }

    // Members are destroyed in reverse order, so the hooks outlive the table, the descriptors and
    // the temporary folder.
    test::ScriptedHooks hooks;
    test::TempDir dir;
    std::unique_ptr<CRawData> table;
    std::string modelPath;
    // One entry for each call of MakeModel, in the order of the calls; entry 0 is the PLS1 model
    // from SetUp.
    std::vector<std::unique_ptr<CModel>> descriptors;
};

TEST_F(ModelTest, APredictionOpensOneModelAndClosesIt)
{
    CResPredictionCalc pred;
    pred.Initialize();
    UseModel(pred);
    pred.SetSkipPretreatment(true);
    pred.SetWarningsInMemory(true);
    std::unique_ptr<CProgressDlgModel> dlg;
    ASSERT_TRUE(Drive(pred, *table, NewSamples(), &dlg)) << pred.GetMsg();
    EXPECT_TRUE(hooks.boxes.empty());
    // The run must leave no model open, and the number then goes back to -1.
    EXPECT_EQ(pred.GetCurrentModel(), nullptr);
    EXPECT_EQ(pred.GetCurrentModelNo(), -1);
    ASSERT_NE(pred.FindResultMatrix(RM_YPREDICTED), nullptr);
    ASSERT_NE(pred.FindResultMatrix(RM_YDEVIATION), nullptr);
    EXPECT_EQ(dynamic_cast<CProgressPercentModel*>(dlg.get())->m_sCaption, "Prediction Progress");
    EXPECT_EQ(pred.GetDimSize(DK_MODELS), 1);
    CStringList info;
    pred.BuildSpecificObjectInfo(&info);
    // The information is compared by whole lines, so the number of blanks in each text counts.
    EXPECT_NE(std::find(info.begin(), info.end(), "   Number of PCs Used in Prediction: 2"), info.end());
    EXPECT_NE(std::find(info.begin(), info.end(), "   Calibration Method:               PLS1"), info.end());
    EXPECT_NE(std::find(info.begin(), info.end(), "Y-reference is Not Included"), info.end());

    // One model at a time.
    pred.OpenModel(1);
    EXPECT_NE(pred.GetCurrentModel(), nullptr);
    // Opening is refused while a model is open, even if it is the same one. Once it is closed, its
    // variable names can no longer be asked for.
    EXPECT_THROW(pred.OpenModel(1), CInternErrException);
    pred.CloseModel();
    EXPECT_THROW(pred.GetModelXVarName(1), CInternErrException);
}

TEST_F(ModelTest, RunCodesGiveZeroForKeptOutSamplesUnlessUsedOnly)
{
    CResPredData pred;
    pred.Initialize();
    UseModel(pred);
    pred.OpenModel(1);
    // The buffers start with -5, which is no run code, so that an element left unwritten would
    // show. Eight elements stand for samples 1-8, seven for those without sample 4.
    std::vector<int32_t> all(8, -5), used(7, -5);
    pred.GetSampleRunCodes(all.data(), 8, false);
    pred.GetSampleRunCodes(used.data(), 7, true);
    EXPECT_EQ(all, (std::vector<int32_t>{1, 1, 1, 0, 1, 1, 1, 1}));
    EXPECT_EQ(used, std::vector<int32_t>(7, 1));
    // With the last argument true there are seven codes, so a request for eight is refused,
    // although eight is the right size without it.
    EXPECT_THROW(pred.GetSampleRunCodes(used.data(), 8, true), CInternErrException);
    // Names are asked for by position within X or Y, counted from 1: the single response is Y
    // variable 1, and its name is that of table column 5.
    EXPECT_EQ(pred.GetModelXVarName(2), "V2");
    EXPECT_EQ(pred.GetModelYVarName(1), "V5");
    pred.CloseModel();
}

TEST_F(ModelTest, ARequestBeyondTheStoredMatrixIsRefusedAsAModelFileError)
{
    CResPredData pred;
    pred.Initialize();
    UseModel(pred);
    pred.OpenModel(1);
    int32_t r0, r1, c0, c1, p0, p1;
    pred.LoadResultMatrixDim(30, r0, r1, c0, c1, p0, p1);
    // The limits are inclusive, so r1 - r0 + 1 rows are stored. The buffer has room for one row
    // and one column more, which the oversized request below needs, and -7 marks what has not been
    // written.
    std::vector<float> buf(size_t((r1 - r0 + 2) * (c1 - c0 + 2)), -7.0f);
    pred.LoadResultMatrix(30, buf.data(), r1 - r0 + 1, c1 - c0 + 1, r0, r1, c0, c1, p0, false, false, false);
    EXPECT_FALSE(pred.HadModelFileError());
    EXPECT_NE(buf[0], -7.0f);
    // One row and one column beyond the stored matrix must end in an exception, and the flag that
    // was still false after the exact request must then be set.
    EXPECT_THROW(pred.LoadResultMatrix(30, buf.data(), r1 - r0 + 2, c1 - c0 + 2, r0, r1 + 1, c0, c1 + 1, p0,
                                       false, false, false),
                 CExtFileException);
    EXPECT_TRUE(pred.HadModelFileError());
    pred.CloseModel();
}

// A way to spoil the model path: a text for the failure message and a function that prepares the
// path in the test's folder. The function also receives the path of the good model.
struct SBadPath {
    const char* what;
    std::function<std::string(test::TempDir&, const std::string&)> make;
};

class BadModelPathTest : public ModelTest, public testing::WithParamInterface<SBadPath> {};

TEST_P(BadModelPathTest, OnlyANativeFileOfTheModelsTypeIsOpened)
{
    const std::string path = GetParam().make(dir, modelPath);
    CResPredictionCalc pred;
    pred.Initialize();
    // Apart from the name set next, the descriptor is that of a good model, so a refusal can only
    // come from the path.
    UseModel(pred);
    pred.GetModelUsed().SetName(path);
    // The model's terms are read at the start of the run: the file is refused there.
    try {
        pred.OpenModel(1);
        ADD_FAILURE() << GetParam().what << " was opened";
    } catch (const CFileException&) {
    }
    EXPECT_TRUE(pred.HadModelFileError());
    EXPECT_EQ(pred.GetCurrentModel(), nullptr);
    EXPECT_EQ(pred.GetCurrentModelNo(), -1);
    // Starting an analysis meets the same path and must throw as well; the failed attempt before
    // it must not have left a model half open.
    EXPECT_THROW(
        pred.InitAnalysis(table.get(), CSet("9-10"), CSet("1-4"), CSet(""), CSet(), CSet(), CSet(), CSet()),
        CFileException);
    EXPECT_EQ(pred.GetCurrentModel(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, BadModelPathTest,
    testing::Values(SBadPath{"missing",
                             [](test::TempDir& d, const std::string&) { return d.File("none.41D"); }},
                    SBadPath{"folder", [](test::TempDir& d, const std::string&) { return d.File(""); }},
                    SBadPath{"text file", [](test::TempDir& d, const std::string&) {
                                 const std::string p = d.File("text.41D");
                                 // The stream is a temporary that is closed at the end of this
                                 // statement, so the text is in the file before the path is
                                 // returned.
                                 std::ofstream(p) << "not a model";
                                 return p;
                             }}));

TEST_F(ModelTest, ADescriptorOfAnotherMethodRefusesTheFile)
{
    CResPredData pred;
    pred.Initialize();
    UseModel(pred);
    // The name still points to the good PLS1 file; the method in the descriptor is the one thing
    // that no longer agrees with it.
    pred.GetModelUsed().SetCalibrationMethod(CM_PCR);
    // The exception is caught by hand because its cause and the file it names are checked, which
    // EXPECT_THROW does not allow.
    try {
        pred.OpenModel(1);
        ADD_FAILURE() << "a PLS1 file was opened as a PCR model";
    } catch (const CExtFileException& e) {
        EXPECT_EQ(e.m_cause, FE_WRONG_FILE_TYPE);
        EXPECT_EQ(e.m_sExtInfo, modelPath);
    }
    EXPECT_EQ(pred.GetCurrentModel(), nullptr);
}

TEST_F(ModelTest, AModelFileThatFailsDuringThePredictionIsNamedInTheMessage)
{
    CResPredictionCalc pred;
    pred.Initialize();
    UseModel(pred);
    pred.SetSkipPretreatment(true);
    pred.SetWarningsInMemory(true);
    // The steps are called one by one here instead of through Drive, since the file has to
    // disappear between the start of the analysis and the run. The start itself needs the file.
    pred.InitAnalysis(table.get(), CSet("9-10"), CSet("1-4"), CSet(""), CSet(), CSet(), CSet(), CSet());
    // The file goes away after the start of the run.
    std::filesystem::remove(modelPath);
    bool ok = true;
    {
        // The failure comes back as the return value of RunAnalysis; no exception is expected to
        // leave the run.
        CEngineRun run(&pred);
        ok = pred.RunAnalysis();
    }
    pred.ExitAnalysis(ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(pred.GetStatus(), ES_MODEL_FILE) << pred.GetMsg();
    ASSERT_EQ(hooks.boxes.size(), 1u);
    // A search from the end that may only match at position 0 tests the beginning of the text;
    // what follows it is left open.
    EXPECT_EQ(hooks.boxes[0].text.rfind("A file error occurred accessing a model file:", 0), 0u)
        << hooks.boxes[0].text;
}

TEST_F(ModelTest, SelectedTransformationsAreReappliedAndComputedOnesSkipped)
{
    CResPredData pred;
    pred.Initialize();
    UseModel(pred);
    CModel& m = pred.GetModelUsed();
    // The number must fit the four columns of the block passed to ApplyModelEvents.
    m.SetNumInputVars(4);
    CDataEventLog log;
    log.AddEvent(
        std::make_unique<CDataTransComputeEvent>(User(), 1709820300, CSet("1-4"), CSet("1-8"), "X=0"));
    log.AddEvent(std::make_unique<CDataTransSNVEvent>(User(), 1709820300, CSet("1-4"), CSet("1-8")));
    m.SetDataEventLog(log);
    // The selection counts the events of the log from 1: 1 is the computed transformation, 2 is
    // the SNV. With only the first selected the call succeeds, but the data stay as they are.
    m.SetSelTransSet(CSet("1"));
    // The values are stored variable by variable, so sample 1 is 1, 3, 5, 7 and sample 2 is 2, 4,
    // 6, 9.
    std::vector<float> block = {1, 2, 3, 4, 5, 6, 7, 9}; // 2 samples x 4 variables
    const std::vector<float> before = block;
    EXPECT_TRUE(pred.ApplyModelEvents(block.data(), 2, 4, 1));
    EXPECT_EQ(block, before);

    // Now the SNV takes part. Sample 1 has mean 4 and standard deviation sqrt(20 / 3) = 2.582, so
    // its first value goes from 1 to -1.162.
    m.SetSelTransSet(CSet("1-2"));
    EXPECT_TRUE(pred.ApplyModelEvents(block.data(), 2, 4, 1));
    // SNV: each sample (row) has mean 0 and standard deviation 1 over the four variables.
    for (int r = 0; r < 2; ++r) {
        double s = 0, ss = 0;
        for (int c = 0; c < 4; ++c)
            s += block[size_t(c * 2 + r)];
        for (int c = 0; c < 4; ++c)
            ss += std::pow(block[size_t(c * 2 + r)] - s / 4, 2);
        EXPECT_NEAR(s / 4, 0.0, 1e-5);
        // The standard deviation divides by 3, one less than the number of variables.
        EXPECT_NEAR(std::sqrt(ss / 3), 1.0, 1e-4);
    }

    // Skipping pretreatment leaves the data alone.
    pred.SetSkipPretreatment(true);
    const std::vector<float> after = block;
    EXPECT_TRUE(pred.ApplyModelEvents(block.data(), 2, 4, 1));
    EXPECT_EQ(block, after);
}

TEST_F(ModelTest, AnUnreadableModelFileAppliesNothing)
{
    CResPredData pred;
    pred.Initialize();
    UseModel(pred);
    CModel& m = pred.GetModelUsed();
    m.SetNumInputVars(4);
    CDataEventLog log;
    log.AddEvent(std::make_unique<CDataTransSNVEvent>(User(), 1709820300, CSet("1-4"), CSet("1-8")));
    m.SetDataEventLog(log);
    // The SNV is selected and would change the block, so unchanged values show that the missing
    // file stopped it.
    m.SetSelTransSet(CSet("1"));
    m.SetName(dir.File("gone.41D"));
    std::vector<float> block = {1, 2, 3, 4, 5, 6, 7, 9};
    const std::vector<float> before = block;
    // The missing file is reported by the return value and one message box, not by an exception,
    // and the block must not be left partly transformed.
    EXPECT_FALSE(pred.ApplyModelEvents(block.data(), 2, 4, 1));
    EXPECT_EQ(block, before);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("Unable to open file"), std::string::npos);
}

TEST_F(ModelTest, AFailedPretreatmentStopsThePredictionWithItsText)
{
    CResPredictionCalc pred;
    pred.Initialize();
    UseModel(pred);
    CModel& m = pred.GetModelUsed();
    m.SetNumInputVars(4);
    CDataEventLog log;
    // A scatter correction whose saved model is gone cannot be re-applied.
    log.AddEvent(std::make_unique<CDataTransMSCEvent>(User(), 1709820300, CSet("1-4"), CSet("1-8"),
                                                      dir.File("gone.50D"), 1, 1, CSet(), CSet(), ""));
    m.SetDataEventLog(log);
    m.SetSelTransSet(CSet("1"));
    // Pretreatment has to be switched on, with its variables and its data given before the run, or
    // the failing event would not be reached.
    pred.SetSkipPretreatment(false);
    pred.SetPretreatVarSet(CSet("1-4"));
    pred.SetPretreatMatrix(*table->GetRawDataMatrix());
    pred.SetWarningsInMemory(true);
    EXPECT_FALSE(Drive(pred, *table, NewSamples()));
    EXPECT_EQ(pred.GetStatus(), ES_PRETREATMENT);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "One or more pretreatments could not be performed.\n\nThe calculation was "
                                   "terminated.\nThe results were not saved.");
}

TEST_F(ModelTest, PretreatmentTransformsOnlyThePretreatmentVariables)
{
    CResPredictionCalc pred;
    pred.Initialize();
    UseModel(pred);
    CModel& m = pred.GetModelUsed();
    // The model has four X variables but only the first two are input to the transformations,
    // which is why x3 and x4 must come through unchanged.
    m.SetNumInputVars(2);
    CDataEventLog log;
    log.AddEvent(std::make_unique<CDataTransSNVEvent>(User(), 1709820300, CSet("1-2"), CSet("1-8")));
    m.SetDataEventLog(log);
    m.SetSelTransSet(CSet("1"));
    pred.SetSkipPretreatment(false);
    pred.SetPretreatVarSet(CSet("1-2"));
    pred.SetPretreatMatrix(*table->GetRawDataMatrix());
    // The analysis is started without being run, so that PretreatModelData can be called on its
    // own and its output looked at.
    pred.InitAnalysis(table.get(), CSet("9-10"), CSet("1-4"), CSet(""), CSet(), CSet(), CSet(), CSet());
    CFloatArray x;
    CEngineRun run(&pred);
    ASSERT_TRUE(PretreatModelData(pred, x));
    ASSERT_EQ(x.Rows(), 2);
    ASSERT_EQ(x.Cols(), 4);
    // Sample 9: x1 9.0, x2 9.5 -> SNV over the two: -0.7071, 0.7071; x3, x4 as they stand.
    EXPECT_NEAR(x.GetBuffer()[0], -0.70711f, 1e-4);
    EXPECT_NEAR(x.GetBuffer()[2], 0.70711f, 1e-4);
    EXPECT_FLOAT_EQ(x.GetBuffer()[4], 0.6f);
    EXPECT_FLOAT_EQ(x.GetBuffer()[6], 2.0f);
    // False is passed because no analysis was run that could have results to keep.
    pred.ExitAnalysis(false);
}

TEST_F(ModelTest, ImagesOfPredictionAndClassification)
{
    CResPredData pred;
    pred.Initialize();
    UseModel(pred);
    // Set so that the image read back below carries a value that was chosen here.
    pred.SetIncludeYRef(true);
    EXPECT_EQ(pred.GetStructSize(), 16640);
    CSAQueue q(MDS_MEMORY, 999);
    uint8_t* p = nullptr;
    pred.MakeChunk(&p, &q);
    std::vector<uint8_t> img(p, p + 16640);
    // MakeChunk leaves the buffer to the caller, who releases it with free; the bytes are copied
    // first because they are used further on.
    std::free(p);
    EXPECT_EQ(rec::GetI32(img.data(), 16620), 23);
    EXPECT_EQ(rec::GetI32(img.data(), 16628), 1);
    EXPECT_EQ(rec::GetI32(img.data(), 16632), 1200);
    EXPECT_EQ(rec::GetI32(img.data(), 16636), 1);
    CResPredData back;
    back.Initialize();
    // Reading gets a queue of its own, so nothing that the writing side put in the first one can
    // help it.
    CSAQueue qr(MDS_MEMORY, 999);
    back.UseChunk(img.data(), &qr);
    EXPECT_TRUE(back.GetIncludeYRef());

    CResClassData cls;
    cls.Initialize();
    EXPECT_EQ(cls.GetStructSize(), 16636);
    EXPECT_TRUE(cls.GetModelList().empty());
    uint8_t* pc = nullptr;
    CSAQueue qc(MDS_MEMORY, 999);
    cls.MakeChunk(&pc, &qc);
    std::vector<uint8_t> cimg(pc, pc + 16636);
    std::free(pc);
    // Four integers fill the end of the image, at 16620, 16624, 16628 and 16632; with no models in
    // the list they are all 0.
    for (size_t off = 16620; off < 16636; off += 4)
        EXPECT_EQ(rec::GetI32(cimg.data(), off), 0);
    // Without a model there is no number of components to give, hence -1.
    EXPECT_EQ(cls.GetDimSize(DK_PCS), -1);
}

TEST_F(ModelTest, AStoredPredictionReadsBackWithItsModel)
{
    RegisterModelResultClasses();
    CResPredictionCalc pred;
    pred.Initialize();
    UseModel(pred);
    pred.SetSkipPretreatment(true);
    pred.SetIncludeYRef(true);
    pred.SetWarningsInMemory(true);
    SSel s = NewSamples();
    // Column 5 supplies reference values for the new samples, which the matrix checked below
    // depends on.
    s.yvars = CSet("5");
    ASSERT_TRUE(Drive(pred, *table, s)) << pred.GetMsg();
    const CMatrix* pRef = pred.FindResultMatrix(RM_YREFPRED);
    ASSERT_NE(pRef, nullptr);
    const std::string path = dir.File("pred.30D");
    pred.SaveToFile(path);
    CResPredData back;
    back.Initialize();
    back.FastLoadFromFile(path.c_str(), MDS_MEMORY, true, true, false);
    EXPECT_TRUE(back.GetIncludeYRef());
    // The descriptor is stored within the prediction, so the result read back still knows the path
    // of its model file.
    ASSERT_EQ(back.GetModelList().size(), 1u);
    EXPECT_EQ(back.GetModelUsed().GetName(), modelPath);
    EXPECT_NE(back.FindResultMatrix(RM_YPREDICTED), nullptr);
}

// A prediction file whose list of models was damaged (none left) is a file error naming the file.
TEST_F(ModelTest, APredictionFileWithoutItsModelIsAFileError)
{
    RegisterModelResultClasses();
    CResPredictionCalc pred;
    pred.Initialize();
    UseModel(pred);
    pred.SetSkipPretreatment(true);
    pred.SetWarningsInMemory(true);
    ASSERT_TRUE(Drive(pred, *table, NewSamples())) << pred.GetMsg();
    const std::string path = dir.File("pred.30D");
    pred.SaveToFile(path);
    std::string bytes = test::ReadFileBytes(path);
    // The head of the model list follows the result's own record.
    const size_t at = size_t(CResData::STRUCT_SIZE);
    // Makes sure that a list head really stands at this place; otherwise clearing the bytes would
    // damage something else and the test would prove nothing.
    ASSERT_FALSE(rec::GetHead(reinterpret_cast<const uint8_t*>(bytes.data()), at).IsEmpty());
    // Clearing all 16 bytes of the head makes the list read as empty while the rest of the file
    // stays whole.
    std::fill(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + 16), '\0');
    const std::string damaged = dir.File("nomodel.30D");
    // The damaged copy gets a name of its own, so the name in the exception can be told from that
    // of the good file.
    test::WriteFileBytes(damaged, bytes);
    CResPredData back;
    back.Initialize();
    try {
        back.FastLoadFromFile(damaged.c_str(), MDS_MEMORY, true, true, false);
        ADD_FAILURE() << "loaded";
    } catch (const CExtFileException& e) {
        EXPECT_EQ(e.m_sExtInfo, damaged);
    }
    // A damaged file is the file's fault, so it must not be reported as an internal error too.
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST_F(ModelTest, ThreeClassModelsClassifyTogether)
{
    const std::string second = MakeModel(CM_PCA, "pca2.11D", CSet());
    const std::string third = MakeModel(CM_PCA, "pca3.11D", CSet("1"));
    CResClassificationCalc cls;
    cls.Initialize();
    // The list owns copies of the descriptors, in the order in which the models were made: the
    // PLS1 model first, then the two PCA models.
    for (size_t k = 0; k < 3; ++k)
        cls.GetModelList().push_back(std::make_unique<CModel>(*descriptors[k]));
    cls.GetModelList()[0]->SetCalibrationMethod(CM_PLS1);
    cls.SetSkipPretreatment(true);
    cls.SetWarningsInMemory(true);
    std::unique_ptr<CProgressDlgModel> dlg;
    ASSERT_TRUE(Drive(cls, *table, NewSamples(), &dlg)) << cls.GetMsg();
    EXPECT_EQ(dynamic_cast<CProgressPercentModel*>(dlg.get())->m_sCaption, "Classification Progress");
    const CMatrix* pMembers = cls.FindResultMatrix(RM_MEMBERS);
    ASSERT_NE(pMembers, nullptr);
    EXPECT_EQ(pMembers->GetDepth(), 6);
    // One membership column per model image passed.
    EXPECT_EQ(pMembers->GetColKind() == DK_MODELS ? pMembers->GetWidth() : pMembers->GetHeight(), 3);
    for (int32_t k = 0; k < 3; ++k)
        EXPECT_NE(cls.FindResultMatrix(RM_HICLASS_FIRST + k), nullptr) << k;
    EXPECT_EQ(cls.GetDimSize(DK_MODELS), 3);
    EXPECT_EQ(cls.GetCurrentModel(), nullptr);
}

TEST_F(ModelTest, ModelsWithDifferentTransformationsAreRefused)
{
    MakeModel(CM_PCA, "pca2.11D", CSet());
    CResClassificationCalc cls;
    cls.Initialize();
    for (size_t k = 0; k < 2; ++k) {
        auto m = std::make_unique<CModel>(*descriptors[k]);
        m->SetNumInputVars(4);
        CDataEventLog log;
        // Both models have one event with the same variables and samples and select number 1, so
        // the kind of transformation is what sets them apart.
        if (k == 0)
            log.AddEvent(std::make_unique<CDataTransSNVEvent>(User(), 1709820300, CSet("1-4"), CSet("1-8")));
        else
            log.AddEvent(std::make_unique<CDataTransComputeEvent>(User(), 1709820300, CSet("1-4"),
                                                                  CSet("1-8"), "X=0"));
        m->SetDataEventLog(log);
        m->SetSelTransSet(CSet("1"));
        cls.GetModelList().push_back(std::move(m));
    }
    // The transformations are to be re-applied in this run, so they have to agree between the
    // models.
    cls.SetSkipPretreatment(false);
    cls.SetPretreatVarSet(CSet("1-4"));
    cls.SetPretreatMatrix(*table->GetRawDataMatrix());
    cls.SetWarningsInMemory(true);
    EXPECT_FALSE(Drive(cls, *table, NewSamples()));
    EXPECT_EQ(cls.GetStatus(), ES_TRANSFORMS_DIFFER);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, cls.GetMsg());
}

TEST_F(ModelTest, AnOldClassificationFileGainsMembersWithSixPlanes)
{
    MakeModel(CM_PCA, "pca2.11D", CSet());
    CResClassificationCalc cls;
    cls.Initialize();
    for (size_t k = 0; k < 2; ++k)
        cls.GetModelList().push_back(std::make_unique<CModel>(*descriptors[k]));
    cls.SetSkipPretreatment(true);
    cls.SetWarningsInMemory(true);
    ASSERT_TRUE(Drive(cls, *table, NewSamples()));
    // As an old file: MoSiHi instead of Members.
    auto& list = cls.GetMatrixList();
    // An old file is made from a fresh run by taking Members out and putting an MoSiHi matrix in,
    // which leaves the other matrices as a real classification gives them.
    std::erase_if(list, [](const std::unique_ptr<CMatrix>& m) { return m->GetMatrixId() == RM_MEMBERS; });
    auto broker = cls.CreateMatrixBroker();
    list.push_back(broker->MakeInstance(RM_MOSIHI, MDS_MEMORY));
    ASSERT_NE(list.back(), nullptr);
    // The conversion has to replace the old matrix: MoSiHi must be gone afterwards, not kept
    // beside Members.
    cls.ConvertOldMembership();
    EXPECT_EQ(cls.FindResultMatrix(RM_MOSIHI), nullptr);
    const CMatrix* pMembers = cls.FindResultMatrix(RM_MEMBERS);
    ASSERT_NE(pMembers, nullptr);
    EXPECT_EQ(pMembers->GetDepth(), 6);
    for (int32_t j = 1; j <= 6; ++j)
        for (int32_t k = 1; k <= 2; ++k)
            for (int32_t i = 1; i <= 2; ++i) {
                // The loops run over 2 models, 2 samples and 6 planes, each counted from 1.
                const float v = Cell(*pMembers, k, i, j);
                // A cell holds -1, 0 or 1, or the missing value; any other number would mean that
                // a figure was taken over unconverted.
                EXPECT_TRUE(IsMiss(v) || v == -1.0f || v == 0.0f || v == 1.0f) << v;
            }
}

} // namespace

namespace {

TEST_F(ModelTest, ClassificationInformationListsModelsAndTheFirstHundredSamples)
{
    MakeModel(CM_PCA, "a_rather_long_model_name.11D", CSet());
    // 105 new samples around the calibration samples.
    std::vector<float> v;
    for (int c = 0; c < 5; ++c)
        for (int s = 0; s < 105; ++s)
            v.push_back(kValues[size_t(c * 10 + s % 10)] + 0.01f * float(s / 10));
    auto big = MakeTable(105, 5, v);
    // The two sizes test the limit of the list: 105 samples leave 5 out, while 100 just fit and
    // must not bring up the line about the cut.
    for (size_t nSams : {105u, 100u}) {
        CResClassificationCalc cls;
        cls.Initialize();
        for (size_t k = 0; k < 2; ++k)
            cls.GetModelList().push_back(std::make_unique<CModel>(*descriptors[k]));
        cls.SetSkipPretreatment(true);
        cls.SetWarningsInMemory(true);
        SSel s;
        s.sams = CSet(("1-" + std::to_string(nSams)).c_str());
        s.xvars = CSet("1-4");
        s.yvars = CSet("");
        ASSERT_TRUE(Drive(cls, *big, s)) << cls.GetMsg();
        CStringList l;
        cls.BuildSpecificObjectInfo(&l);
        auto has = [&](const std::string& t) { return std::find(l.begin(), l.end(), t) != l.end(); };
        EXPECT_TRUE(has("   #1: PLS1 pls                2 PCs used"));
        // The long name is cut after 16 characters and marked with an asterisk; the heading of the
        // sample list has room for only 8.
        EXPECT_TRUE(has("   #2: PCA  a_rather_long_mo*  2 PCs used"));
        EXPECT_TRUE(has("Significance =  5.0%"));
        EXPECT_TRUE(has("  No Sample          pls      a_rather "));
        EXPECT_EQ(has("List cut at 100 samples. To view results for the remaining 5 samples,"), nSams == 105);
        // Counts the sample lines by their layout: a number that ends in the fourth character,
        // then a blank and a name beginning with S.
        const auto rows = std::count_if(l.begin(), l.end(), [](const std::string& t) {
            // The cast is needed because isdigit is undefined for negative character values.
            return t.size() > 20 && std::isdigit(static_cast<unsigned char>(t[3])) &&
                   t.compare(4, 2, " S") == 0;
        });
        // Both passes list 100 samples, the longer one because of the cut.
        EXPECT_EQ(rows, 100);
    }
}

TEST_F(ModelTest, PredictionDetailsListPredictedValueAndDeviationPerSample)
{
    CResPredictionCalc pred;
    pred.Initialize();
    UseModel(pred);
    pred.SetSkipPretreatment(true);
    pred.SetWarningsInMemory(true);
    ASSERT_TRUE(Drive(pred, *table, NewSamples()));
    CStringList l;
    pred.BuildDetailedObjectInfo(&l);
    const auto it =
        std::find(l.begin(), l.end(), std::string(21, ' ') + "Predicted            Deviation            ");
    ASSERT_NE(it, l.end());
    // The heading must not be the last line, as the line after it is read next.
    ASSERT_NE(std::next(it), l.end());
    EXPECT_EQ(*std::next(it), "Samples              V5             /   1 V5             /   1 ");
    // The blank after S9 keeps a longer name that begins the same way from matching.
    const auto s1 =
        std::find_if(l.begin(), l.end(), [](const std::string& t) { return t.rfind("S9 ", 0) == 0; });
    ASSERT_NE(s1, l.end());
    // One name column and two value columns, each 21 characters wide, make 63.
    EXPECT_EQ(s1->size(), 21u + 2 * 21);
}

} // namespace

namespace {

TEST_F(ModelTest, APredictionTakesTheModelsTermsAndExpandsTheNewData)
{
    // The table holds the cross term x1*x2 and the square x1**2 of its first two variables.
    for (int i = 0; i < 2; ++i) {
        // Each term needs an entry in the table's list of interaction variables, so two are added
        // before the terms are used.
        auto p = std::make_unique<CVarProps>();
        p->Initialize();
        p->SetVarLevelType(VL_REAL_VALUE);
        table->GetIntVarPropsList().push_back(std::move(p));
    }
    CInteractionTermSet terms;
    // Variables 1 and 2 of the four can be crossed, which gives one cross term; the square of
    // variable 1 is the second term.
    terms.Initialize(CSet("1-2"), 4);
    terms.AddAllCrossTerms();
    terms.AddSquareTerm(1);
    CSet xs("1-4");
    // The terms travel with the X set, so the calibration gets them through its selection.
    xs.SetIntSquTerms(terms);

    CResPLS1Calc cal;
    cal.Initialize();
    cal.GetModel().SetCalibrationMethod(CM_PLS1);
    cal.GetModel().SetNumPCs(3);
    cal.GetModel().SetCenteringMethod(MC_MEAN);
    cal.GetModel().SetValidationMethod(VAL_METHOD_LEVERAGE);
    cal.SetWarningsInMemory(true);
    SSel s;
    s.sams = CSet("1-10");
    s.xvars = xs;
    s.yvars = CSet("5");
    ASSERT_TRUE(Drive(cal, *table, s));
    // Four variables of the table and two terms.
    ASSERT_EQ(cal.GetNumXVar(), 6);
    cal.SaveToFile(dir.File("terms.41D"));

    CResPredictionCalc pred;
    pred.Initialize();
    pred.GetModelUsed().SetFromResult(cal, cal.GetModel());
    pred.GetModelUsed().SetNumPCsUsed(3);
    pred.SetSkipPretreatment(true);
    pred.SetWarningsInMemory(true);
    // The samples are the same as in the calibration, which lets the predictions be compared with
    // its fitted values; only the response is taken away.
    SSel t = s;
    t.yvars = CSet("");
    ASSERT_TRUE(Drive(pred, *table, t)) << pred.GetMsg();
    // The model's two terms and their names were taken over.
    EXPECT_EQ(pred.GetNumXVar(), 6);
    EXPECT_EQ(pred.GetNumTerms(), 2);
    ASSERT_EQ(pred.GetXVarNameList().size(), 6u);
    // Names 0 to 3 belong to the table's own variables, so name 4 is that of the first term.
    EXPECT_FALSE(pred.GetXVarNameList()[4]->GetName().empty());
    // Predicting the calibration samples gives the calibration's fitted values.
    const CMatrix* pY = pred.FindResultMatrix(RM_YPREDICTED);
    const CMatrix* pFit = cal.FindResultMatrix(45);
    ASSERT_NE(pY, nullptr);
    ASSERT_NE(pFit, nullptr);
    for (int32_t i = 1; i <= 10; ++i) {
        // The samples may lie along the columns or the rows, so the indices are swapped to suit.
        // Plane 3 is read on both sides, as three components were calculated and used.
        const float p = pY->GetColKind() == DK_SAMPLES ? Cell(*pY, i, 1, 3) : Cell(*pY, 1, i, 3);
        const float f = pFit->GetColKind() == DK_SAMPLES ? Cell(*pFit, i, 1, 3) : Cell(*pFit, 1, i, 3);
        // The tolerance grows with the fitted value above 1: a fit of 20 allows 0.02.
        EXPECT_NEAR(p, f, 1e-3f * std::max(1.0f, std::fabs(f))) << "sample " << i;
    }
}

} // namespace

namespace {

TEST_F(ModelTest, ModelsWithTheSameTransformationsRecordedAtOtherTimesClassifyTogether)
{
    MakeModel(CM_PCA, "pca2.11D", CSet());
    CResClassificationCalc cls;
    cls.Initialize();
    for (size_t k = 0; k < 2; ++k) {
        auto m = std::make_unique<CModel>(*descriptors[k]);
        m->SetNumInputVars(4);
        CDataEventLog log;
        const CUser who = k == 0 ? User() : CUser("Bo Lind", "BL", "", 0);
        log.AddEvent(
            std::make_unique<CDataTransSNVEvent>(who, 1709820300 + 86400 * int(k), CSet("1-4"), CSet("1-8")));
        m->SetDataEventLog(log);
        m->SetSelTransSet(CSet("1"));
        cls.GetModelList().push_back(std::move(m));
    }
    // The comparison is tested by itself first, then as part of a whole classification with
    // pretreatment.
    EXPECT_TRUE(SameModelTransformations(cls.GetModelList()));
    cls.SetSkipPretreatment(false);
    cls.SetPretreatVarSet(CSet("1-4"));
    cls.SetPretreatMatrix(*table->GetRawDataMatrix());
    cls.SetWarningsInMemory(true);
    EXPECT_TRUE(Drive(cls, *table, NewSamples())) << cls.GetMsg();
    EXPECT_TRUE(hooks.boxes.empty());
}

} // namespace

namespace {

TEST_F(ModelTest, ModelDistanceNamesReadOnlyANativeModelFile)
{
    CResClassData cls;
    cls.Initialize();
    cls.GetModelList().push_back(std::make_unique<CModel>(*descriptors[0]));
    // The analysis is started but not run: creating the matrix is enough to have the names read
    // from the model file.
    cls.InitAnalysis(table.get(), CSet("9-10"), CSet("1-4"), CSet(""), CSet(), CSet(), CSet(), CSet());
    // The distances of model 1 are named after its calibration samples (sample 4 kept out).
    std::unique_ptr<CMatrix> p = cls.CreateResultMatrix(RM_MODDIST_FIRST);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->GetColNames().size(), 7u);
    // Sample 4 has no distance, so the fourth of the seven names is S5.
    EXPECT_EQ(p->GetColNames()[3]->GetName(), "S5");
    // A descriptor naming a file that is not a native model is refused.
    const std::string text = dir.File("text.41D");
    std::ofstream(text) << "not a model";
    // The name is changed after the start of the analysis, so the refusal must come when the
    // matrix is created and the file is opened again.
    cls.GetModelList()[0]->SetName(text);
    EXPECT_THROW(cls.CreateResultMatrix(RM_MODDIST_FIRST), CFileException);
    cls.ExitAnalysis(false);
}

} // namespace
