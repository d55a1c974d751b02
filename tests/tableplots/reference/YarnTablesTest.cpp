// The measured-and-predicted and prediction tables of a PLS1 model of the yarn data against R's pls
// package (tests/reference/tableplots_references.R): plsr(density ~ NIR, ncomp = 5) on rows 1-21,
// centred; fitted values at 3 components and predictions of rows 22-28.

#include "../../calc/CalcFixture.h"
#include "../TableFixture.h"

#include "calc/CalibrationCalc.h"
#include "calc/ModelCalc.h"
#include "results/ResPxxData.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include "tableplots/PlotChoices.h"
#include "tableplots/ResultTables.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::vector<std::vector<double>> Data(const char* name)
{
    return table_test::ReadCsv(std::string(VELTRANE_SOURCE_DIR) + "/tests/tableplots/data/" + name);
}

/// The yarn table: 28 samples, 268 NIR variables and the density.
std::unique_ptr<CRawData> YarnTable()
{
    const auto x = Data("yarn_x.csv"), y = Data("yarn_y.csv");
    EXPECT_EQ(x.size(), 28u);
    EXPECT_EQ(y.size(), 28u);
    // The size checks above do not stop the function, so the width is taken as 0 when no row was
    // read, and x[0] is never touched on an empty list.
    const size_t m = x.empty() ? 0 : x[0].size();
    std::vector<float> v;
    // Column order again: 268 runs of 28 NIR values, then the 28 densities, 7532 numbers in all.
    // That makes the density variable 269.
    for (size_t c = 0; c < m; ++c)
        for (const auto& r : x)
            v.push_back(static_cast<float>(r[c]));
    for (const auto& r : y)
        v.push_back(static_cast<float>(r[0]));
    return calc_test::MakeTable(28, static_cast<int>(m + 1), v);
}

// The tolerance scales with the reference: a value of 100 may be off by 0.01. A reference of 0
// would leave no tolerance at all.
void ExpectRelative(float f, double ref)
{
    EXPECT_NEAR(f, ref, 1e-4 * std::fabs(ref));
}

TEST(YarnTablesReference, FittedAndPredictedAtThreeComponents)
{
    test::ScriptedHooks hooks;
    viewer_test::RegisterClasses();
    auto table = YarnTable();
    const std::string sX = "1-268", sY = "269";
    auto cal = std::make_unique<CResPLS1Calc>();
    cal->Initialize();
    cal->GetModel().SetCalibrationMethod(CM_PLS1);
    // Five components are fitted but the tables are read at three. PLS components are extracted
    // one after another, so the first three do not depend on the later ones.
    cal->GetModel().SetNumPCs(5);
    // Centring has to match the reference model, or the fitted values would differ.
    cal->GetModel().SetCenteringMethod(MC_MEAN);
    cal->GetModel().SetValidationMethod(VAL_METHOD_LEVERAGE);
    cal->SetWarningsInMemory(true);
    calc_test::SSel s;
    s.sams = CSet("1-21");
    s.xvars = CSet(sX);
    s.yvars = CSet(sY);
    ASSERT_TRUE(calc_test::Drive(*cal, *table, s));

    table_test::SDoc d(cal.get(), 1, 3);
    CMeasPredPlot mp;
    EXPECT_EQ(mp.Initialize(&d.doc, 0), 0);
    ASSERT_EQ(mp.m_nRows, 21);
    EXPECT_EQ(mp.m_ColNames[2], "Predicted");
    const auto fitted = Data("yarn_fitted3.csv");
    ASSERT_EQ(fitted.size(), 21u);
    // Column 1 of the numbers is the predicted one, though its name sits at index 2: the names
    // have one more entry in front.
    for (int32_t i = 0; i < 21; ++i)
        ExpectRelative(mp.PredMeasTab(i, 1), fitted[size_t(i)][0]);
    // Two values are also written out here, so a changed reference file alone cannot make the test
    // pass.
    ExpectRelative(mp.PredMeasTab(0, 1), 99.6698);
    ExpectRelative(mp.PredMeasTab(1, 1), 79.3665);

    // The model predicts rows 22-28.
    test::TempDir dir;
    cal->SaveToFile(dir.File("yarn.41D"));
    auto* pxx = dynamic_cast<CResPxxData*>(cal.get());
    ASSERT_NE(pxx, nullptr);
    auto pred = std::make_unique<CResPredictionCalc>();
    pred->Initialize();
    pred->GetModelUsed().SetFromResult(*cal, pxx->GetModel());
    pred->GetModelUsed().SetNumPCsUsed(3);
    pred->SetSkipPretreatment(true);
    pred->SetWarningsInMemory(true);
    calc_test::SSel p;
    // These rows were left out of the calibration, so this checks true predictions and not fitted
    // values.
    p.sams = CSet("22-28");
    p.xvars = CSet(sX);
    p.yvars = CSet("");
    ASSERT_TRUE(calc_test::Drive(*pred, *table, p));
    table_test::SDoc dp(pred.get(), 1, 3);
    CPredTabPlot pt;
    EXPECT_EQ(pt.Initialize(&dp.doc, 0), 0);
    ASSERT_EQ(pt.m_nRows, 7);
    const auto ref = Data("yarn_pred3.csv");
    ASSERT_EQ(ref.size(), 7u);
    for (int32_t i = 0; i < 7; ++i)
        ExpectRelative(pt.PredTab(i, 0), ref[size_t(i)][0]);
    ExpectRelative(pt.PredTab(0, 0), 50.05527);
    ExpectRelative(pt.PredTab(1, 0), 50.56595);
    // Both calculations keep their warnings in memory, so no message box may have been asked for.
    EXPECT_TRUE(hooks.boxes.empty());
}

} // namespace
