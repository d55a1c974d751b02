// The calibration and prediction results against R (tests/reference/calc_references.R wrote the
// reference values): Hotelling's T² and its limits of a PCA of the autoscaled oliveoil chemical
// data, and a PLS1 model of yarn density that predicts the test spectra.

// The reference program has no fixture object of its own: it compiles the unit tests' fixture.
#include "../CalcFixture.cpp"

#include "base/MissingValue.h"
#include "calc/CalibrationCalc.h"
#include "calc/ModelCalc.h"
#include "engine/CsvExpect.h"
#include "matrix/DimensionKinds.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace calc_test;

namespace {

test::SCsv LoadRef(const std::string& name)
{
    return test::ExpectCsv(VELTRANE_TEST_DATA_DIR, name);
}

/// The value of a prediction matrix for sample s and Y variable 1 at `plane` (from 1).
float Predicted(const CMatrix& m, int32_t s, int32_t plane)
{
    return m.GetColKind() == DK_SAMPLES ? Cell(m, s, 1, plane) : Cell(m, 1, s, plane);
}

TEST(CalcReference, OliveoilPcaHotellingT2AndLimits)
{
    test::ScriptedHooks hooks;
    int rows = 0, cols = 0;
    const std::vector<float> x = LoadEngineCsv("oliveoil_x.csv", rows, cols);
    ASSERT_EQ(rows, 16);
    ASSERT_EQ(cols, 5);
    std::vector<std::string> names;
    for (const char* g :
         {"G1", "G2", "G3", "G4", "G5", "I1", "I2", "I3", "I4", "I5", "S1", "S2", "S3", "S4", "S5", "S6"})
        names.emplace_back(g);
    auto table = MakeTable(rows, cols, x, names);
    for (int v = 1; v <= cols; ++v)
        SetWeight(*table, v, WC_SDEV);
    CResPCACalc calc;
    calc.Initialize();
    calc.GetModel().SetCalibrationMethod(CM_PCA);
    calc.GetModel().SetNumPCs(3);
    calc.GetModel().SetCenteringMethod(MC_MEAN);
    calc.GetModel().SetValidationMethod(VAL_METHOD_LEVERAGE);
    calc.SetWarningsInMemory(true);
    SSel s;
    s.sams = CSet("1-16");
    s.xvars = CSet("1-5");
    s.yvars = CSet("");
    ASSERT_TRUE(Drive(calc, *table, s));

    const CMatrix* pT2 = calc.FindResultMatrix(RM_HOTELLING_T2);
    const CMatrix* pLim = calc.FindResultMatrix(RM_HOTELLING_T2_LIM);
    ASSERT_NE(pT2, nullptr);
    ASSERT_NE(pLim, nullptr);
    const test::SCsv T2 = LoadRef("oliveoil_t2.csv"), L = LoadRef("oliveoil_t2lim.csv");
    // Sample G1 as quoted, then every sample.
    EXPECT_NEAR(Cell(*pT2, 1, 1), 1.80043, 2e-4);
    EXPECT_NEAR(Cell(*pT2, 1, 2), 6.65070, 5e-4);
    EXPECT_NEAR(Cell(*pT2, 1, 3), 7.00873, 5e-4);
    for (int32_t i = 1; i <= 16; ++i)
        for (int32_t a = 1; a <= 3; ++a)
            EXPECT_NEAR(Cell(*pT2, i, a), T2.at(i - 1, a - 1), 1e-4 * std::max(1.0f, T2.at(i - 1, a - 1)))
                << "sample " << i << ", PCs " << a;
    const double quoted[6] = {17.6241, 11.4729, 9.2258, 4.8270, 3.2653, 1.5216};
    for (int32_t j = 1; j <= 6; ++j) {
        EXPECT_NEAR(Cell(*pLim, j, 1), quoted[j - 1], 1e-4 * quoted[j - 1]) << "level " << j;
        for (int32_t a = 1; a <= 3; ++a)
            EXPECT_NEAR(Cell(*pLim, j, a), L.at(a - 1, j - 1), 1e-4 * L.at(a - 1, j - 1)) << j << "," << a;
    }
    EXPECT_NEAR(Cell(*pLim, 1, 3), 37.5473, 4e-3);
    EXPECT_NEAR(Cell(*pLim, 6, 3), 5.6828, 6e-4);
}

/// The yarn table (28 spectra, 268 wavelengths, then density) and a PLS1 model of the 21
/// training spectra with X weighted 1/sd, saved to `path`.
struct SYarn {
    std::unique_ptr<CRawData> table;
    int nX = 0;
};

SYarn YarnTable()
{
    SYarn y;
    int rows = 0, cols = 0, yr = 0, yc = 0;
    std::vector<float> v = LoadEngineCsv("yarn_x.csv", rows, cols);
    const std::vector<float> d = LoadEngineCsv("yarn_y.csv", yr, yc);
    EXPECT_EQ(rows, 28);
    EXPECT_EQ(yr, 28);
    v.insert(v.end(), d.begin(), d.end());
    y.table = MakeTable(rows, cols + 1, v);
    y.nX = cols;
    return y;
}

TEST(CalcReference, YarnPls1PredictsTheTestSpectraAsR)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    RegisterResultClasses();
    RegisterCalibrationResultClasses();
    SYarn yarn = YarnTable();
    for (int v = 1; v <= yarn.nX; ++v)
        SetWeight(*yarn.table, v, WC_SDEV);
    const std::string xs = "1-" + std::to_string(yarn.nX), ys = std::to_string(yarn.nX + 1);

    CResPLS1Calc cal;
    cal.Initialize();
    CModel& m = cal.GetModel();
    m.SetCalibrationMethod(CM_PLS1);
    m.SetNumPCs(4);
    m.SetCenteringMethod(MC_MEAN);
    m.SetValidationMethod(VAL_METHOD_LEVERAGE);
    cal.SetWarningsInMemory(true);
    SSel s;
    s.sams = CSet("1-21");
    s.xvars = CSet(xs.c_str());
    s.yvars = CSet(ys.c_str());
    ASSERT_TRUE(Drive(cal, *yarn.table, s));
    const std::string path = dir.File("yarn.41D");
    cal.SaveToFile(path);

    CResPredictionCalc pred;
    pred.Initialize();
    pred.GetModelUsed().SetFromResult(cal, cal.GetModel());
    pred.GetModelUsed().SetNumPCsUsed(4);
    pred.SetSkipPretreatment(true);
    pred.SetWarningsInMemory(true);
    SSel t;
    t.sams = CSet("22-28");
    t.xvars = CSet(xs.c_str());
    t.yvars = CSet("");
    ASSERT_TRUE(Drive(pred, *yarn.table, t)) << pred.GetMsg();
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_EQ(pred.GetCurrentModel(), nullptr);
    const CMatrix* pY = pred.FindResultMatrix(RM_YPREDICTED);
    ASSERT_NE(pY, nullptr);
    const double expected[7] = {50.8743, 50.8127, 31.9807, 34.7902, 30.5977, 19.9232, 19.4864};
    const test::SCsv R = LoadRef("yarn_pred4.csv");
    for (int32_t i = 1; i <= 7; ++i) {
        EXPECT_NEAR(Predicted(*pY, i, 4), expected[i - 1], 2e-3) << "sample " << i;
        EXPECT_NEAR(Predicted(*pY, i, 4), R.at(i - 1, 0), 1e-4 * std::fabs(R.at(i - 1, 0))) << "sample " << i;
    }
}

} // namespace
