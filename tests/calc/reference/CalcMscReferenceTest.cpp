// A prediction that re-applies a saved MSC model against R: PLS1 of yarn density on the
// MSC-corrected training spectra (X weighted 1/sd, 4 components); the test spectra are corrected
// with the saved model (reference: the training mean) before they are predicted, as
// predict(plsr(density ~ msc(NIR), 4, data = train, method = "oscorespls", scale = TRUE), test)
// (tests/reference/calc_references.R).

// The fixture is compiled once, by CalcReferenceTest.cpp.
#include "../CalcFixture.h"

#include "calc/CalibrationCalc.h"
#include "calc/ModelCalc.h"
#include "engine/Csv.h"
#include "eventlog/ScatterEvents.h"
#include "eventlog/StoredModelApply.h"
#include "matrix/DimensionKinds.h"
#include "results/ResMSCData.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace calc_test;

namespace {

TEST(CalcMscReference, APredictionReappliesTheSavedMscModel)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    RegisterResultClasses();
    RegisterCalibrationResultClasses();
    RegisterScatterResultClasses();
    int rows = 0, nX = 0, yr = 0, yc = 0;
    const std::vector<float> x = LoadEngineCsv("yarn_x.csv", rows, nX);
    const std::vector<float> d = LoadEngineCsv("yarn_y.csv", yr, yc);
    ASSERT_EQ(rows, 28);
    const int nTrain = 21;
    auto at = [&](int s, int v) { return x[size_t(v) * size_t(rows) + size_t(s)]; };

    // The raw table: 28 spectra and the density.
    std::vector<float> all = x;
    all.insert(all.end(), d.begin(), d.end());
    auto raw = MakeTable(rows, nX + 1, all);

    // The MSC model of the training spectra: the reference is their mean spectrum.
    std::vector<float> ref(static_cast<size_t>(nX), 0.0f);
    double refSum = 0.0;
    for (int v = 0; v < nX; ++v) {
        double s = 0.0;
        for (int i = 0; i < nTrain; ++i)
            s += at(i, v);
        ref[size_t(v)] = static_cast<float>(s / nTrain);
        refSum += ref[size_t(v)];
    }
    const std::string xs = "1-" + std::to_string(nX);
    const std::string modelPath = dir.File("yarn_msc.50D");
    {
        CResMSCData m;
        m.SetModelType(MSC_FULL_MODEL);
        m.Initialize();
        m.SetResultType(MSC_RES_COMPLETE);
        m.InitAnalysis(raw.get(), CSet("1-21"), CSet(xs.c_str()), CSet(), CSet(), CSet(), CSet(), CSet());
        const float mean = static_cast<float>(refSum / nX);
        std::vector<float> a(size_t(nTrain), 0.0f), b(size_t(nTrain), 1.0f);
        m.SaveResultMatrix(98, &mean, 1, 1, 1, 1, 0);
        m.SaveResultMatrix(99, ref.data(), 1, nX, 1, nX, 0);
        m.SaveResultMatrix(100, a.data(), nTrain, 1, nTrain, 1, 0);
        m.SaveResultMatrix(101, b.data(), nTrain, 1, nTrain, 1, 0);
        m.ExitAnalysis(true);
        m.SaveToFile(modelPath);
    }

    // The correction as the table's log records it: computed by the run, its model saved.
    CDataEventLog log;
    log.AddEvent(std::make_unique<CDataTransMSCEvent>(CUser("Anna Berg", "AB", "", 0), 1709820300,
                                                      CSet(xs.c_str()), CSet("1-21"), modelPath,
                                                      MSC_FULL_MODEL, 1, CSet(), CSet(), ""));

    // The corrected training table: the saved model re-applied to the training spectra.
    std::vector<float> train(size_t(nTrain) * size_t(nX + 1));
    for (int v = 0; v < nX; ++v)
        for (int i = 0; i < nTrain; ++i)
            train[size_t(v) * nTrain + size_t(i)] = at(i, v);
    {
        CMatrix block(train.data(), nX, nTrain, 1, SEQ_COLUMNVISE, false);
        block.SetStartCol(1);
        block.SetStartRow(1);
        ASSERT_EQ(ApplyStoredTransformations(log, block, CSet(xs.c_str())), CMatrix::PRETREAT_DONE);
    }
    for (int i = 0; i < nTrain; ++i)
        train[size_t(nX) * nTrain + size_t(i)] = d[size_t(i)];
    auto corrected = MakeTable(nTrain, nX + 1, train);
    for (int v = 1; v <= nX; ++v)
        SetWeight(*corrected, v, WC_SDEV);

    CResPLS1Calc cal;
    cal.Initialize();
    cal.GetModel().SetCalibrationMethod(CM_PLS1);
    cal.GetModel().SetNumPCs(4);
    cal.GetModel().SetCenteringMethod(MC_MEAN);
    cal.GetModel().SetValidationMethod(VAL_METHOD_LEVERAGE);
    cal.SetWarningsInMemory(true);
    SSel s;
    s.sams = CSet("1-21");
    s.xvars = CSet(xs.c_str());
    s.yvars = CSet(std::to_string(nX + 1).c_str());
    ASSERT_TRUE(Drive(cal, *corrected, s));
    const std::string calPath = dir.File("yarn_msc_pls.41D");
    cal.SaveToFile(calPath);

    CResPredictionCalc pred;
    pred.Initialize();
    CModel& model = pred.GetModelUsed();
    model.SetFromResult(cal, cal.GetModel());
    model.SetNumPCsUsed(4);
    model.SetDataEventLog(log);
    model.SetSelTransSet(CSet("1"));
    model.SetNumInputVars(nX);
    pred.SetSkipPretreatment(false);
    pred.SetPretreatVarSet(CSet(xs.c_str()));
    pred.SetPretreatMatrix(*raw->GetRawDataMatrix());
    pred.SetWarningsInMemory(true);
    SSel t;
    t.sams = CSet("22-28");
    t.xvars = CSet(xs.c_str());
    t.yvars = CSet("");
    ASSERT_TRUE(Drive(pred, *raw, t)) << pred.GetMsg();
    const CMatrix* pY = pred.FindResultMatrix(RM_YPREDICTED);
    ASSERT_NE(pY, nullptr);
    const double expected[7] = {50.7044, 49.8567, 32.0539, 33.5066, 29.4330, 20.6577, 18.7483};
    for (int32_t i = 1; i <= 7; ++i) {
        const float v = pY->GetColKind() == DK_SAMPLES ? Cell(*pY, i, 1, 4) : Cell(*pY, 1, i, 4);
        EXPECT_NEAR(v, expected[i - 1], 2e-3 * std::max(1.0, std::fabs(expected[i - 1]) / 10.0))
            << "sample " << i;
    }
}

} // namespace
