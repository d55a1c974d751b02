// The three-way PLS result and prediction on the yarn spectra as a three-way table of one primary
// variable, against R's pls package (tests/reference/results_npls.R).

#include "../ResFixture.h"
#include "datatable/Raw3DData.h"
#include "engine/EngineHost.h"
#include "results/Res3DPLSData.h"
#include "results/Res3DPredData.h"
#include "support/ContinuousTable.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace res_test;

namespace {

// Calibrates a three-way PLS result on 21 yarn spectra, saves it, loads it into a second result
// and predicts the other 7 spectra from that copy. ReadRows supplies both the measured data and
// the reference numbers, and YarnTable wraps the spectra as a three-way table. With a single
// primary variable the three-way model comes down to ordinary PLS, which is why the two-way
// reference applies. The order matters: the prediction uses the model file, so calibration and
// saving must come first.
std::vector<std::vector<double>> ReadRows(const std::string& name)
{
    std::vector<std::vector<double>> rows;
    std::ifstream f(std::string(VELTRANE_TEST_DATA_DIR) + "/" + name);
    EXPECT_TRUE(f.good()) << name;
    std::string line;
    while (std::getline(f, line)) {
        std::stringstream ss(line);
        std::string cell;
        std::vector<double> row;
        // Every cell must be a number, since stod throws otherwise; the files therefore carry no
        // heading row.
        while (std::getline(ss, cell, ','))
            row.push_back(std::stod(cell));
        if (!row.empty())
            rows.push_back(row);
    }
    return rows;
}

// The 28 yarn spectra as a table of one primary variable "P" and 268 secondary variables.
std::unique_ptr<CRaw3DData> YarnTable(const std::vector<std::vector<double>>& x)
{
    // Sample and variable numbers start at 1 and the rows at 0, hence the subtractions. The width
    // is taken from the first row, so x must not be empty.
    return test::ThreeWayTable(
        1, int(x[0].size()), int(x.size()), [](int, int s) { return "P-w" + std::to_string(s); },
        [](int n) { return "y" + std::to_string(n); },
        [&x](int, int s, int n) { return float(x[size_t(n - 1)][size_t(s - 1)]); });
}

// CEngineRun needs a progress dialog; the base class behaviour is enough here.
class CQuietDlg : public CEngineProgressDlg {};

} // namespace

TEST(Npls3DRunReference, YarnCalibrationAndPredictionMatchPls)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    Register3DResultClasses();
    const auto x = ReadRows("../../../engine/reference/data/yarn_x.csv");
    const auto y = ReadRows("../../../engine/reference/data/yarn_y.csv");
    // Stops the test before YarnTable reads the first row of an empty list.
    ASSERT_EQ(x.size(), 28u);
    auto table = YarnTable(x);
    table->SetFileName(dir.File("yarn.00D"));
    std::vector<float> yv;
    for (const auto& r : y)
        yv.push_back(float(r[0]));
    auto ytable = MakePlainTable(28, 1, yv);
    ytable->SetFileName(dir.File("density.00D"));

    CRes3DPLSData r;
    r.Initialize();
    r.GetModel().SetCalibrationMethod(CM_3DPLS);
    r.GetModel().SetNumPCs(4);
    r.GetModel().SetValidationMethod(VAL_METHOD_CROSS);
    r.GetModel().SetCenteringMethod(MC_MEAN);
    r.GetModel().SetXVarScaling(1);
    r.GetModel().SetNumCVS(21);
    r.InitAnalysis(table.get(), ytable.get(), CSet("1-21"), CSet("1-268"), CSet("1"), CSet("1"), CSet(),
                   CSet(), CSet(), CSet(), CSet());
    // The segments are set on the result's own sample list, which is why this follows
    // InitAnalysis. Sample 1 gets segment 1 and sample 21 gets segment 21, so each segment leaves
    // out one sample.
    for (size_t i = 0; i < r.GetSamPropsList().size(); ++i)
        r.GetSamPropsList()[i]->SetCrossValSegment(int32_t(i) + 1);
    CQuietDlg dlg;
    bool ok = false;
    {
        // The inner block ends the engine run before ExitAnalysis is called.
        CEngineRun run(&r, &dlg);
        ok = r.RunAnalysis();
    }
    r.ExitAnalysis(ok);
    ASSERT_TRUE(ok);

    // Calibration and cross-validation errors for models of one to four components.
    const double rmsec[] = {8.4864, 2.3138, 1.6331, 0.8132}, rmsecv[] = {9.9164, 3.4466, 2.0415, 1.1275};
    CMatrix* c = r.FindResultMatrix(47);
    CMatrix* v = r.FindResultMatrix(48);
    ASSERT_TRUE(c && v);
    c->SetDataStorage(MDS_MEMORY);
    v->SetDataStorage(MDS_MEMORY);
    for (int a = 1; a <= 4; ++a) {
        EXPECT_NEAR(Cell(*c, 1, a), rmsec[a - 1], 1e-4);
        EXPECT_NEAR(Cell(*v, 1, a), rmsecv[a - 1], 1e-4);
    }
    // Rows are samples and columns are numbers of components, which in the result matrices is the
    // third index.
    const auto fitted = ReadRows("npls_yarn_fitted.csv"), cvpred = ReadRows("npls_yarn_cvpred.csv");
    CMatrix* pc = r.FindResultMatrix(45);
    CMatrix* pv = r.FindResultMatrix(46);
    ASSERT_TRUE(pc && pv);
    pc->SetDataStorage(MDS_MEMORY);
    pv->SetDataStorage(MDS_MEMORY);
    for (int s = 1; s <= 21; ++s)
        for (int a = 1; a <= 4; ++a) {
            EXPECT_NEAR(Cell(*pc, 1, s, a), fitted[size_t(s - 1)][size_t(a - 1)], 1e-3);
            EXPECT_NEAR(Cell(*pv, 1, s, a), cvpred[size_t(s - 1)][size_t(a - 1)], 1e-3);
        }
    const auto B = ReadRows("npls_yarn_B.csv");
    ASSERT_EQ(r.GetRegCoefList().size(), 4u);
    const CMatrix& b4 = *r.GetRegCoefList()[3];
    // The tolerance is relative, but coefficients near zero would make it too strict, so it never
    // drops below that of one hundredth of the largest coefficient. With a largest value of 10, a
    // coefficient of 0 may be off by 0.0002.
    double big = 0;
    for (double e : B[3])
        big = std::max(big, std::fabs(e));
    for (int j = 1; j <= 268; ++j)
        EXPECT_NEAR(Cell(b4, j, 1, 1), B[3][size_t(j - 1)],
                    2e-3 * std::max(std::fabs(B[3][size_t(j - 1)]), 0.01 * big));

    // The 7 test spectra through the stored model.
    const std::string path = dir.File("yarn.44D");
    r.SaveToFile(path);
    CRes3DPLSData model;
    model.Initialize();
    // The model is read back from the file, so the prediction also checks that saving and loading
    // keep what it needs.
    model.FastLoadFromFile(path.c_str(), MDS_MEMORY, true, true, false);
    CRes3DPredData p;
    p.Initialize();
    p.GetModelUsed() = model;
    p.SetNumPredPCs(4);
    // No Y table is passed: samples 22-28 are predicted without reference values.
    p.InitAnalysis(table.get(), nullptr, CSet("22-28"), CSet("1-268"), CSet("1"), CSet(), CSet(), CSet(),
                   CSet(), CSet(), CSet());
    {
        CEngineRun run(&p, &dlg);
        ok = p.RunAnalysis();
    }
    p.ExitAnalysis(ok);
    ASSERT_TRUE(ok) << p.GetRunMessage();
    const double expected[] = {50.8743, 50.8127, 31.9807, 34.7902, 30.5977, 19.9232, 19.4864};
    CMatrix* yp = p.FindResultMatrix(86);
    ASSERT_NE(yp, nullptr);
    yp->SetDataStorage(MDS_MEMORY);
    // Index 4 picks the predictions of the model with all four components.
    for (int s = 1; s <= 7; ++s)
        EXPECT_NEAR(Cell(*yp, 1, s, 4), expected[s - 1], 2e-3);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}
