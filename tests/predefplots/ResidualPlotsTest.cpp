// The Y-residuals against predicted Y of regression results with calibration and validation: the
// validation series shows the validation residuals. tests/reference/predefplots_validation_residuals.R
// wrote the table and the reference values.

#include "ResultViewer.h"
#include "tests/calc/CalcFixture.h"

#include "base/MissingValue.h"
#include "calc/CalibrationCalc.h"
#include "calc/ResMLRCalc.h"
#include "engine/CsvExpect.h"
#include "plotselect/SelResiduals.h"
#include "plotting/Plot.h"
#include "plotting/PlotVector.h"
#include "predefplots/Builders.h"
#include "predefplots/PlotFrame.h"
#include "results/Model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kSams = 10;

test::SCsv ReadData(const char* name)
{
    return test::ExpectCsv(VELTRANE_TEST_DATA_DIR, name);
}

/// The ten samples of x1 to x4, y1 and y2.
std::unique_ptr<CRawData> Table()
{
    const test::SCsv c = ReadData("residuals_table.csv");
    EXPECT_EQ(c.rows, kSams);
    EXPECT_EQ(c.cols, 6);
    return calc_test::MakeTable(c.rows, c.cols, c.v);
}

/// R's validation residuals of the samples in column `col` of the reference file (missing: not
/// validated).
std::vector<float> RValidationResiduals(int32_t col)
{
    const test::SCsv c = ReadData("residuals_validation.csv");
    std::vector<float> v;
    for (int32_t r = 0; r < c.rows && col < c.cols; ++r)
        v.push_back(c.at(r, col));
    return v;
}

/// A mean-centred calibration of 2 components on x1 to x4 with the given validation; full cross
/// validation puts every sample in a segment of its own, the test set is samples 8 to 10. A scaled
/// y1 has the weight 1/SDev.
template <class Calc>
std::unique_ptr<CResData> Calibrate(int32_t nMethod, int32_t nValidation, const char* sYs,
                                    bool bScaledY = false)
{
    viewer_test::RegisterClasses();
    auto table = Table();
    auto calc = std::make_unique<Calc>();
    if (bScaledY) {
        calc_test::SetWeight(*table, 5, WC_SDEV);
        calc->SetYWeightCode(2);
    }
    calc->Initialize();
    calc->GetModel().SetCalibrationMethod(nMethod);
    calc->GetModel().SetNumPCs(2);
    calc->GetModel().SetCenteringMethod(MC_MEAN);
    calc->GetModel().SetValidationMethod(nValidation);
    calc->SetWarningsInMemory(true);
    if (nValidation == VAL_METHOD_CROSS) {
        for (size_t i = 0; i < kSams; ++i)
            table->GetSamPropsList()[i]->SetCrossValSegment(static_cast<int32_t>(i) + 1);
        calc->GetModel().SetNumCVS(kSams);
    }
    if (nValidation == VAL_METHOD_TESTSET)
        for (size_t i = 7; i < kSams; ++i)
            table->GetSamPropsList()[i]->SetTestSampleCode(-1);
    calc_test::SSel s;
    s.sams = CSet("1-10");
    s.xvars = CSet("1-4");
    s.yvars = CSet(sYs);
    EXPECT_TRUE(calc_test::Drive(*calc, *table, s));
    return calc;
}

/// The MLR of y1 on x1 to x4 with full cross validation.
std::unique_ptr<CResData> MlrFullCross()
{
    viewer_test::RegisterClasses();
    auto table = Table();
    auto calc = std::make_unique<CResMLRCalc>();
    calc->Initialize();
    calc->GetModel().SetValidationMethod(VAL_METHOD_CROSS);
    calc->SetWarningsInMemory(true);
    calc_test::SSel s;
    s.sams = CSet("1-10");
    s.xvars = CSet("1-4");
    s.yvars = CSet("5");
    EXPECT_TRUE(calc_test::Drive(*calc, *table, s));
    return calc;
}

/// The values of a plot's vector, missing ones as fMissing.
std::vector<float> Values(const CPlot& p, int32_t nVector)
{
    std::vector<float> v;
    const CPlotVector* pv = p.GetPlotVector(nVector);
    if (!pv)
        return v;
    for (int32_t i = pv->GetFirstSetIdx(D_ROW); i <= pv->GetLastSetIdx(D_ROW); ++i)
        v.push_back(pv->GetValue(i));
    return v;
}

/// Y residuals against predicted Y of Y variable sYVar in pane 6 of a viewer, with the calibration
/// series and, when bVal, the validation series; sPCs empty keeps the record's components text.
CSubView& PlotResidualsVsPredicted(predef_test::SResultViewer& v, const char* sYVar, const char* sPCs,
                                   bool bVal)
{
    constexpr int32_t n = 6;
    auto* r = GetSelRecordAs<CSelResidPlot>(v.doc, ESelRecord::Residuals);
    EXPECT_NE(r, nullptr);
    if (r) {
        SResidGenPage page = r->GetGenPage();
        page.nPlot = 0;
        page.out.anPlotId[0] = 27;
        page.sYVar = sYVar;
        if (*sPCs)
            page.sComponents = sPCs;
        page.nXYVars = 1;
        page.nYResid = 0;
        r->SetPlotSel(page);
    }
    CSubOpt& opt = v.doc.GetSubOpt();
    opt.Set_bCalibration(true);
    opt.Set_bValidation(bVal);
    opt.Set_bXVariables(false);
    opt.Set_bYVariables(true);
    opt.Set_nResiduals(1);
    CDocHost host(v.doc);
    CPlotFrame frame(host);
    DoPlotResiduals(frame, n, false);
    return v.Pane(n);
}

struct SCase {
    const char* sName;
    std::unique_ptr<CResData> (*make)();
    const char* sYVar;
    /// The components text; empty for a result without components.
    const char* sPCs;
    /// The column of R's validation residuals.
    int32_t nRefColumn;
    /// The samples without a fitted value (test samples).
    std::vector<int> unfitted;
};

class YResidualsVsPredicted : public testing::TestWithParam<SCase> {};

TEST_P(YResidualsVsPredicted, TheValidationSeriesShowsMeasuredMinusValidatedY)
{
    const SCase& c = GetParam();
    predef_test::SResultViewer v(c.make());
    v.hooks.SetContinueOnInternalError(true);
    CSubView& pane = PlotResidualsVsPredicted(v, c.sYVar, c.sPCs, true);
    ASSERT_EQ(pane.GetNumPlots(), 2);
    const CPlot* cal = pane.GetPlot(1);
    const CPlot* val = pane.GetPlot(2);
    ASSERT_TRUE(cal && val);
    ASSERT_EQ(cal->GetPlotVector(1)->GetMatrixCode(), 45);
    ASSERT_EQ(val->GetPlotVector(1)->GetMatrixCode(), 46);
    const std::vector<float> calPred = Values(*cal, 1), calRes = Values(*cal, 2);
    const std::vector<float> valPred = Values(*val, 1), valRes = Values(*val, 2);
    const std::vector<float> ref = RValidationResiduals(c.nRefColumn);
    ASSERT_EQ(ref.size(), static_cast<size_t>(kSams));
    ASSERT_EQ(valRes.size(), static_cast<size_t>(kSams));
    ASSERT_EQ(calRes.size(), static_cast<size_t>(kSams));
    for (size_t i = 0; i < kSams; ++i) {
        if (IsMiss(ref[i])) {
            EXPECT_TRUE(IsMiss(valPred[i])) << i + 1;
            EXPECT_TRUE(IsMiss(valRes[i])) << "no validated prediction, no validation residual: " << i + 1;
        } else {
            EXPECT_NEAR(valRes[i], ref[i], 2e-4f) << i + 1;
        }
        // A sample without a fitted value has no calibration residual beside it.
        const bool bFitted = std::find(c.unfitted.begin(), c.unfitted.end(), int(i) + 1) == c.unfitted.end();
        EXPECT_EQ(IsMiss(calPred[i]), !bFitted) << i + 1;
        EXPECT_EQ(IsMiss(calRes[i]), !bFitted) << i + 1;
    }
    EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
}

// The validation series added to a calibration pane by the pane's source command.
TEST(YResidualsVsPredictedSource, AValidationSeriesAddedLaterShowsTheValidationResiduals)
{
    predef_test::SResultViewer v(Calibrate<CResPLS1Calc>(CM_PLS1, VAL_METHOD_CROSS, "5"));
    v.hooks.SetContinueOnInternalError(true);
    CSubView& pane = PlotResidualsVsPredicted(v, "1", "2", false);
    ASSERT_EQ(pane.GetNumPlots(), 1);
    pane.GetSubOpt().Set_bValidation(true);
    pane.AddValidationPlots();
    ASSERT_EQ(pane.GetNumPlots(), 2);
    ASSERT_EQ(pane.GetPlot(2)->GetPlotVector(1)->GetMatrixCode(), 46);
    const std::vector<float> valRes = Values(*pane.GetPlot(2), 2), ref = RValidationResiduals(0);
    ASSERT_EQ(valRes.size(), ref.size());
    for (size_t i = 0; i < valRes.size(); ++i)
        EXPECT_NEAR(valRes[i], ref[i], 2e-4f) << i + 1;
    EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
}

INSTANTIATE_TEST_SUITE_P(
    Validations, YResidualsVsPredicted,
    testing::Values(SCase{"Pls1FullCross",
                          [] { return Calibrate<CResPLS1Calc>(CM_PLS1, VAL_METHOD_CROSS, "5"); },
                          "1",
                          "2",
                          0,
                          {}},
                    // The residuals of a weighted Y are those of the weighted values, for validation too.
                    SCase{"Pls1FullCrossScaledY",
                          [] { return Calibrate<CResPLS1Calc>(CM_PLS1, VAL_METHOD_CROSS, "5", true); },
                          "1",
                          "2",
                          1,
                          {}},
                    // Leverage correction: the residual over one minus the leverage.
                    SCase{"Pls2LeverageSecondY",
                          [] { return Calibrate<CResPLS2Calc>(CM_PLS2, VAL_METHOD_LEVERAGE, "5-6"); },
                          "2",
                          "2",
                          2,
                          {}},
                    SCase{"MlrFullCross", MlrFullCross, "1", "", 3, {}},
                    SCase{"Pls1TestSet",
                          [] { return Calibrate<CResPLS1Calc>(CM_PLS1, VAL_METHOD_TESTSET, "5"); },
                          "1",
                          "2",
                          4,
                          {8, 9, 10}}),
    [](const testing::TestParamInfo<SCase>& i) { return std::string(i.param.sName); });

} // namespace
