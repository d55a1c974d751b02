// Writes tests/predefplots/data/layout79b5/wide.42D and wide.42P: a PLS2 result with remembered
// panes, saved by the program of commit 79b528ca. Not built here; see tests/reference/README.md.
//
//   git worktree add /tmp/old-79b528ca 79b528ca
//   cp tests/reference/viewer_old_layout.cpp /tmp/old-79b528ca/tests/predefplots/OldLayoutWriter.cpp
//   cd /tmp/old-79b528ca && cmake -S . -B build-gen -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-gen --target predefplots_tests
//   export VELTRANE_WRITE_OLD_LAYOUT=$REPO/tests/predefplots/data/layout79b5
//   build-gen/src/predefplots/predefplots_tests --gtest_filter='OldLayoutWriter.*'

#include "ViewerFixture.h"

#include "../calc/CalcFixture.h"
#include "calc/CalibrationCalc.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelVariance.h"
#include "plotting/SubView.h"
#include "predefplots/Builders.h"
#include "predefplots/DocHost.h"
#include "predefplots/PlotFrame.h"
#include "support/ScriptedHooks.h"
#include "tableplots/TablePlots.h"
#include "tests/predefplots/CalibrationRuns.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

/// 20 samples of 6 X variables and 3 responses made from them (the wide PLS2 of the tests).
std::unique_ptr<CRawData> Table()
{
    const int n = 20, nY = 3;
    std::vector<float> v;
    for (int j = 1; j <= 6; ++j)
        for (int i = 1; i <= n; ++i)
            v.push_back(static_cast<float>(std::sin(0.37 * i * j) + 0.5 * std::cos(1.3 * i + j) +
                                           0.1 * i * (j % 3) + 0.05 * j));
    for (int k = 0; k < nY; ++k)
        for (int i = 0; i < n; ++i)
            v.push_back(2.0f * v[size_t(i)] - v[size_t(2 * n + i)] + (k + 1) * v[size_t(4 * n + i)] +
                        0.01f * float((i * (k + 3)) % 5));
    return calc_test::MakeTable(n, 6 + nY, v);
}

/// Pane n shows the Y variance (bTotal with the total first) of the responses sVars, or their RMSE.
void Variance(CPreViewerDoc& doc, int32_t n, bool bRmse, bool bTotal, const std::string& sVars)
{
    auto* r = GetSelRecordAs<CSelErrPlot>(doc, ESelRecord::ErrorMeasures);
    ASSERT_NE(r, nullptr);
    if (bRmse) {
        SErrRmsePage page = r->GetRmsePage();
        page.sYVarSet = sVars;
        r->SetPlotSet(page);
    } else {
        SErrXorYPage page = r->GetXorYPage();
        page.nXorY = 1;
        page.bTotal = bTotal;
        page.sVariables = page.sYVarSet = sVars;
        r->SetPlotSet(page);
    }
    CDocHost host(doc);
    host.DocOpt().Set_bXVariables(false);
    host.DocOpt().Set_bYVariables(true);
    CPlotFrame frame(host);
    DoPlotErrorMeasures(frame, n, false);
}

} // namespace

TEST(OldLayoutWriter, SavesAPls2WithVariancePanes)
{
    const char* out = std::getenv("VELTRANE_WRITE_OLD_LAYOUT");
    if (!out)
        GTEST_SKIP();
    test::ScriptedHooks hooks;
    RegisterPlotSelRecords();
    RegisterPredefinedPlots();
    RegisterTablePlots();
    viewer_test::RegisterClasses();
    viewer_test::CPlotSettingsUser user(true);
    auto table = Table();
    CPreViewerDoc doc;
    doc.SetResultDataPtr(
        predef_test::LeverageCalibration<CResPLS2Calc>(CM_PLS2, 3, *table, "1-20", "1-6", "7-9"));
    ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
    // The overview in panes 3 to 6; pane 4 becomes the RMSE of responses 1 and 3, pane 1 the total
    // with responses 1-3, pane 2 responses 2-3 without the total (the last plot).
    Variance(doc, 4, true, false, "1,3");
    Variance(doc, 1, false, true, "1-3");
    Variance(doc, 2, false, false, "2-3");
    std::filesystem::create_directories(out);
    ASSERT_TRUE(doc.OnSaveDocument((std::filesystem::path(out) / "wide.42D").string()));
    doc.OnCloseDocument();
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}
