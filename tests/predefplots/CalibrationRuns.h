#pragma once
// Calibrations run by the calculators for the result-viewer and plot-dialog tests.

#include "tests/calc/CalcFixture.h"
#include "tests/viewer/ViewerFixture.h"

#include "calc/CalibrationCalc.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace predef_test {

/// A mean-centred calibration by nMethod of nPCs components with leverage correction, warnings in
/// memory, over the samples, X and Y variables `sams`, `xs` and `ys` of `table`. A weight code
/// above 0 is the weight summary the set-up records for X and Y (2 for scaled variables).
template <class Calc>
std::unique_ptr<CResData> LeverageCalibration(int32_t nMethod, int32_t nPCs, CRawData& table,
                                              const CSet& sams, const CSet& xs, const CSet& ys,
                                              int32_t nWeightCode = 0)
{
    auto calc = std::make_unique<Calc>();
    calc->Initialize();
    calc->GetModel().SetCalibrationMethod(nMethod);
    calc->GetModel().SetNumPCs(nPCs);
    calc->GetModel().SetCenteringMethod(MC_MEAN);
    calc->GetModel().SetValidationMethod(VAL_METHOD_LEVERAGE);
    calc->SetWarningsInMemory(true);
    if (nWeightCode > 0) {
        calc->SetXWeightCode(nWeightCode);
        calc->SetYWeightCode(nWeightCode);
    }
    calc_test::SSel s;
    s.sams = sams;
    s.xvars = xs;
    s.yvars = ys;
    EXPECT_TRUE(calc_test::Drive(*calc, table, s));
    return calc;
}

/// The calibration above over the sets named by the set texts.
template <class Calc>
std::unique_ptr<CResData> LeverageCalibration(int32_t nMethod, int32_t nPCs, CRawData& table,
                                              const std::string& sSams, const std::string& sXs,
                                              const std::string& sYs)
{
    return LeverageCalibration<Calc>(nMethod, nPCs, table, CSet(sSams), CSet(sXs), CSet(sYs));
}

/// The yarn PLS1 of the 21 training spectra, 6 components; nX: its number of X variables.
inline std::unique_ptr<CResData> YarnPls1(int& nX)
{
    viewer_test::RegisterClasses();
    int rows = 0, yr = 0, yc = 0;
    std::vector<float> v = calc_test::LoadEngineCsv("yarn_x.csv", rows, nX);
    const std::vector<float> d = calc_test::LoadEngineCsv("yarn_y.csv", yr, yc);
    v.insert(v.end(), d.begin(), d.end());
    auto table = calc_test::MakeTable(rows, nX + 1, v);
    return LeverageCalibration<CResPLS1Calc>(CM_PLS1, 6, *table, "1-21", "1-" + std::to_string(nX),
                                             std::to_string(nX + 1));
}

inline std::unique_ptr<CResData> YarnPls1()
{
    int nX = 0;
    return YarnPls1(nX);
}

} // namespace predef_test
