// Three-way PLS from the regression sheet to a calculated result against the R implementation of
// tests/reference/results_npls.R: the synthetic 20 x 6 x 8 array (primary x secondary), its y as
// the Y table, centred, not weighted, leave-one-out cross validation, 3 components.

#include "../ThreeWayFixture.h"

#include "appcore/ResDataRun.h"
#include "engine/EngineHost.h"
#include "results/Res3DPLSData.h"
#include "setup/Ana3DRegDlg.h"
#include "setup/Ana3DTasks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

// Sets up a three-way regression through its sheet, then runs the calculation directly on the
// engine and compares the cross-validated predictions with R. The sheet's choices reach the
// calculator by way of the information manager, whose sets and tables are passed to
// `Init3DAnalysis`. The launch must come before that call, since it is what fills the manager.
// After it the runner is cleared, because its lambda refers to local variables of the test.
const std::string kData = std::string(VELTRANE_SOURCE_DIR) + "/tests/results/reference/data/";

std::vector<std::vector<double>> ReadRows(const std::string& sName)
{
    std::vector<std::vector<double>> rows;
    std::ifstream in(kData + sName);
    // A missing file is recorded as a failure here but still returns no rows; the caller's ASSERT
    // on the row count then ends the test.
    EXPECT_TRUE(in.good()) << sName;
    std::string line;
    while (std::getline(in, line)) {
        std::stringstream ss(line);
        std::string cell;
        std::vector<double> r;
        while (std::getline(ss, cell, ','))
            r.push_back(std::stod(cell));
        // Blank lines give no cells and are skipped, so the row index stays equal to the sample
        // index.
        if (!r.empty())
            rows.push_back(r);
    }
    return rows;
}

class CQuietDlg : public CEngineProgressDlg {};

} // namespace

TEST(ThreeWayPlsReference, TheSheetsLeaveOneOutRunMatchesR)
{
    using namespace setup_test;
    test::ScriptedHooks hooks;
    Register3DResultClasses();
    const auto X = ReadRows("npls_syn_x.csv"), Y = ReadRows("npls_syn_y.csv"),
               loo = ReadRows("npls_syn_loo.csv");
    ASSERT_EQ(X.size(), 20u);
    // Each file row holds one sample's 6 x 8 slab with the secondary index running fastest.
    // Primary 2, secondary 1 is column 8, and primary 6, secondary 8 is column 47, the last.
    auto x = Make3DTable(
        20, 6, 8, [&](int n, int p, int s) { return float(X[size_t(n - 1)][size_t((p - 1) * 8 + s - 1)]); });
    std::vector<float> yv;
    for (const auto& r : Y)
        yv.push_back(float(r[0]));
    auto y = MakeTable(20, 1, yv);
    y->SetFileName("/data/syn_y.00D");
    OpenTables open({{"SYN_Y", "/data/syn_y.00D", y.get(), nullptr}});

    CAna3DRegDlg sheet(x.get());
    CSheetModel::SetRunner([&](CSheetModel& m) {
        m.OnInitDialog();
        // Selecting entry 0 picks the only open table, SYN_Y. A selection set from code needs the
        // change notice sent by hand for the sheet to take it up.
        sheet.Controls().UserSetCurSel(PAGE3D_YVARS, IDC3D_YDATA, 0);
        sheet.OnCommand(PAGE3D_YVARS, IDC3D_YDATA, SN_SELCHANGE);
        sheet.GetCrossValidation().SetMethod(SS_FULL);
        sheet.Controls().UserSetText(0, IDC3D_NUM_PCS, "3");
        m.OnCommand(0, SHEET_IDOK, SN_CLICKED);
        return m.GetResult();
    });
    CStd3DAnalInfoManager manager(&sheet, x.get(), "SYN");
    ASSERT_EQ(manager.LaunchAnalysisDialog(), 1);
    CSheetModel::SetRunner({});
    auto* run = dynamic_cast<CResDataRun*>(manager.GetResData());
    ASSERT_NE(run, nullptr);
    run->Init3DAnalysis(manager.m_pRawData, manager.m_pRawYData, manager.GetSamSet(), manager.GetXVarSet(),
                        manager.GetSecXVarSet(), manager.GetYVarSet(), manager.GetKeepOutSamSet(),
                        manager.GetKeepOutXVarSet(), manager.GetSecKeepOutXVarSet(),
                        manager.GetKeepOutYVarSet(), CSet());
    // A cast to a reference throws `std::bad_cast` if the sheet had produced another kind of
    // calculator, so no null check follows.
    auto& calc = dynamic_cast<CRes3DPLSData&>(run->GetCalculator());
    // Leave-one-out on 20 samples gives 20 segments of one sample each.
    EXPECT_EQ(calc.GetModel().GetNumCVS(), 20);
    CQuietDlg dlg;
    bool ok = false;
    {
        // The engine run lives only in this block, so it has ended before `ExitAnalysis` is
        // called.
        CEngineRun engine(&calc, &dlg);
        ok = calc.RunAnalysis();
    }
    // Called with the outcome either way, before the ASSERT can leave the test.
    calc.ExitAnalysis(ok);
    ASSERT_TRUE(ok);
    CMatrix* pv = calc.FindResultMatrix(46);
    ASSERT_NE(pv, nullptr);
    pv->SetDataStorage(MDS_MEMORY);
    // The matrix counts samples and components from 1 and the reference rows from 0. Below a
    // reference size of 1 the tolerance is absolute, 0.001.
    for (int s = 1; s <= 20; ++s)
        for (int a = 1; a <= 3; ++a)
            EXPECT_NEAR(pv->GetValue(1, s, a), loo[size_t(s - 1)][size_t(a - 1)],
                        1e-3 * std::max(1.0, std::fabs(loo[size_t(s - 1)][size_t(a - 1)])))
                << "sample " << s << " component " << a;
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}
