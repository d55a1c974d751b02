// Statistics, effects and curve-resolution results as a user meets them: each
// result is written by its calculator into build/test-data, opened in the program and shown on
// its default plot; then the Plot menu of the viewer is walked by its visible labels, with a
// picture of the screen after each step (build/test-screens/mainroad-*).

#include "MainRoad.h"

#include "../../calc/StatsTable.h"
#include "tests/results/AnalysisFixture.h"
#include "tests/ui/StatisticsResult.h"

// The designed-experiment results of the table-plot tests, with their data.
#undef VELTRANE_TEST_DATA_DIR
#define VELTRANE_TEST_DATA_DIR VELTRANE_SOURCE_DIR "/tests/tableplots/data"
#include "../../tableplots/DesignFixture.h"

#include "appcore/AppCore.h"
#include "calc/McrCalc.h"
#include "calc/ResStatsCalc.h"
#include "engine/EngineHost.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelDesigned.h"
#include "plotselect/SelOverviews.h"
#include "plotselect/SelStatChoices.h"
#include "plotselect/SelStatistics.h"
#include "plotting/SubView.h"
#include "results/McrLibrary.h"
#include "support/ui/UiTest.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/Shell.h"
#include "ui/viewer/ViewerWindows.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/PreViewerDoc.h"

#include <wx/checkbox.h>

#include <cmath>
#include <filesystem>

namespace test {
namespace {

std::string TestDataPath(const std::string& name)
{
    std::filesystem::create_directories(VELTRANE_TEST_OUTPUT_DIR);
    return std::string(VELTRANE_TEST_OUTPUT_DIR) + "/" + name;
}

/// Descriptive statistics of the ToothGrowth lengths on its designed table: supp and dose are its
/// levelled variables.
std::unique_ptr<CResData> GroupedStatistics()
{
    const auto data = design_test::ReadTable("toothgrowth_data.csv");
    std::vector<float> values;
    for (size_t c = 0; c < 3; ++c)
        for (const auto& r : data)
            values.push_back(float(r[c]));
    const int n = int(data.size());
    CRawData& t = design_test::MultiLevelTable(n, {"supp", "dose", "len"}, values);
    calc_test::MakeCategory(t, 0, {"OJ", "VC"});
    calc_test::MakeCategory(t, 1, {"0.5", "1", "2"});
    t.GetVarPropsList()[0]->SetVarType(VAR_DESIGNED);
    t.GetVarPropsList()[1]->SetVarType(VAR_DESIGNED);
    auto calc = std::make_unique<CResStatsCalc>();
    CEngineRun host(calc.get());
    calc->Initialize();
    calc->SetNumGroups(calc_test::CountGroups(t, false));
    calc->InitAnalysis(&t, CSet(1, n), CSet("3"), CSet(), CSet(), CSet(), CSet(), CSet());
    EXPECT_TRUE(calc->RunAnalysis());
    calc->ExitAnalysis(true);
    return calc;
}

/// A curve resolution of ten mixtures of two spectra, computed by the library.
std::unique_ptr<CResData> CurveResolution()
{
    static auto table = calc_test::MakeTable(10, {"v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8"},
                                             analysis_test::TwoSpectraMixtures());
    mcrlib::CScopedFactory real(mcrlib::LibraryFactory());
    auto calc = std::make_unique<CResMCRCalc>();
    CEngineRun host(calc.get());
    calc->Initialize();
    calc->SetNonNegConc(1);
    calc->SetNonNegSpectra(1);
    calc->SetSensitivity(20);
    calc->InitAnalysis(table.get(), CSet("1-10"), CSet("1-8"), CSet(), CSet(), CSet(), CSet(), CSet());
    const bool ok = calc->RunAnalysis();
    EXPECT_TRUE(ok);
    calc->ExitAnalysis(ok);
    return calc;
}

class PlotsLeft : public MainRoad {
protected:
    /// Saves a result into build/test-data and opens it as File > Open would.
    CPreViewerDoc* Open(std::unique_ptr<CResData> res, const std::string& name)
    {
        EXPECT_TRUE(res);
        if (!res)
            return nullptr;
        const std::string path = TestDataPath(name);
        std::filesystem::remove(path);
        res->SaveToFile(path);
        EXPECT_NE(core->OpenDocument(path), nullptr) << name;
        PumpEvents(20);
        // The window takes the keyboard as after a click on its title.
        frame->Raise();
        frame->SetFocus();
        PumpEvents(5);
        CViewerWxView* v = ActiveViewer();
        EXPECT_NE(v, nullptr) << name;
        return v ? &v->GetModel()->GetViewer() : nullptr;
    }
    static int32_t PlotID(CPreViewerDoc& doc, int32_t n) { return doc.GetSubView(n)->GetPlotID(); }
    static int32_t Plots(CPreViewerDoc& doc, int32_t n) { return doc.GetSubView(n)->GetNumPlots(); }
    void Plot(const std::string& sLabel, const std::string& sShot)
    {
        EXPECT_TRUE(ChoosePlot(sLabel, sShot)) << sLabel;
        PumpEvents(20);
        Shot(sShot);
    }
};

} // namespace

TEST_F(PlotsLeft, StatisticsAndEffectsOpenOnTheirPlots)
{
    // Statistics: the compressed page in the halves, again from the Plot menu.
    CPreViewerDoc* doc = Open(FourVariableStatistics(), "plotsleft-stats.10D");
    ASSERT_NE(doc, nullptr);
    Shot("plotsleft-stats-default");
    EXPECT_EQ(PlotID(*doc, 1), 39);
    EXPECT_EQ(PlotID(*doc, 2), 38);
    EXPECT_GT(Plots(*doc, 1), 0);
    EXPECT_GT(Plots(*doc, 2), 0);
    EXPECT_EQ(MenuItems("Plot"), std::vector<std::string>{"Statistics"});
    dynamic_cast<CSubView&>(*doc->GetSubView(1)).RemoveAllPlots();
    Plot("Statistics", "plotsleft-stats-compressed");
    EXPECT_EQ(PlotID(*doc, 1), 39);
    EXPECT_GT(Plots(*doc, 1), 0);

    // Effects of a 2^3 design: the overview table; then the response details in four panes.
    doc = Open(design_test::Npk(), "plotsleft-npk.20D");
    ASSERT_NE(doc, nullptr);
    Shot("plotsleft-effects-default");
    EXPECT_EQ(PlotID(*doc, 0), 80);
    auto* eff = GetSelRecordAs<CSelEffectPlot>(*doc, ESelRecord::Effects);
    ASSERT_NE(eff, nullptr);
    SEffectDetailPage page = eff->GetDetailPage();
    page.out.nPlotFormat = PV_QUAD;
    page.bFValues = page.bPValues = page.bTable = true;
    eff->SetPlotSel(page);
    Plot("Effects", "plotsleft-effects-quad");
    const int32_t quad[] = {47, 67, 68, 49};
    for (int32_t k = 3; k <= 6; ++k) {
        EXPECT_EQ(PlotID(*doc, k), quad[k - 3]) << k;
        EXPECT_GT(Plots(*doc, k), 0) << k;
    }
}

TEST_F(PlotsLeft, StatisticsGroupsFillTheFourPanes)
{
    CPreViewerDoc* doc = Open(GroupedStatistics(), "plotsleft-stats-groups.10D");
    ASSERT_NE(doc, nullptr);
    auto* st = GetSelRecordAs<CSelStatPlot>(*doc, ESelRecord::Statistics);
    ASSERT_NE(st, nullptr);
    ASSERT_TRUE(st->OffersGroupPage());
    // The Group page: supp, dose, supp, dose.
    SStatGroupPage page;
    page.out.nTemplateId = IDD_STAT_GROUP;
    page.out.nPlotFormat = PV_QUAD;
    page.anVar = {1, 2, 1, 2};
    st->SetPlotSel(page);
    Plot("Statistics", "plotsleft-stats-groups");
    for (int32_t k = 3; k <= 6; ++k) {
        EXPECT_EQ(PlotID(*doc, k), 38) << k;
        EXPECT_GT(Plots(*doc, k), 0) << k;
    }
    EXPECT_TRUE(EmptyShownPanes().empty());
}

TEST_F(PlotsLeft, CurveResolutionOpensOnItsOverview)
{
    CPreViewerDoc* doc = Open(CurveResolution(), "plotsleft-mcr.12D");
    ASSERT_NE(doc, nullptr);
    Shot("plotsleft-mcr-default");
    const int32_t overview[] = {89, 90, 91, 92};
    for (int32_t k = 3; k <= 6; ++k) {
        EXPECT_EQ(PlotID(*doc, k), overview[k - 3]) << k;
        EXPECT_GT(Plots(*doc, k), 0) << k;
    }
    EXPECT_TRUE(EmptyShownPanes().empty());
    const std::vector<std::string> entries{"MCR Overview", "Estimated Concentrations", "Estimated Spectra",
                                           "Residuals"};
    EXPECT_EQ(MenuItems("Plot"), entries);

    // Each entry as the user picks it; Residuals replaces the overview with the sample residuals.
    Plot("Estimated Concentrations", "plotsleft-mcr-concentrations");
    EXPECT_EQ(PlotID(*doc, doc->GetInitialSV()), 89);
    Plot("Estimated Spectra", "plotsleft-mcr-spectra");
    Plot("Residuals", "plotsleft-mcr-residuals");
    EXPECT_EQ(PlotID(*doc, 3), 91);
    EXPECT_GT(Plots(*doc, 3), 0);
    Plot("MCR Overview", "plotsleft-mcr-overview");
    for (int32_t k = 3; k <= 6; ++k)
        EXPECT_EQ(PlotID(*doc, k), overview[k - 3]) << k;
}

TEST_F(PlotsLeft, TheToolbarsDialogShowsAndHidesABarAtOnce)
{
    CPreViewerDoc* doc = Open(FourVariableStatistics(), "plotsleft-bars.10D");
    ASSERT_NE(doc, nullptr);
    CCtrlBarInfo& draw = pAppCore->GetCtrlBar(CAppCore::VwDrawToolBar);
    const bool bDrawShown = draw.IsVisible();
    EXPECT_TRUE(pAppCore->GetCtrlBar(CAppCore::VwMarkingToolBar).IsVisible());
    bool bTicked = false, bAfterFirst = false, bAfterSecond = false;
    ModalAnswer answer("Viewer Toolbars", [&](wxDialog& dlg) {
        auto* box = dynamic_cast<wxCheckBox*>(FindByLabel(dlg, "Draw Toolbar"));
        auto* marking = dynamic_cast<wxCheckBox*>(FindByLabel(dlg, "Marking Toolbar"));
        ASSERT_NE(box, nullptr);
        ASSERT_NE(marking, nullptr);
        bTicked = box->GetValue();
        EXPECT_TRUE(marking->GetValue());
        Shot("plotsleft-toolbars-dialog");
        Click(*box);
        PumpEvents(10);
        bAfterFirst = draw.IsVisible();
        Shot("plotsleft-toolbars-toggled");
        Click(*box);
        PumpEvents(10);
        bAfterSecond = draw.IsVisible();
        ClickLabel(dlg, "Close");
    });
    EXPECT_TRUE(ChooseMenu(*frame, {"View", "Toolbars..."}));
    PumpEvents(10);
    EXPECT_TRUE(answer.Done());
    EXPECT_EQ(bTicked, bDrawShown);
    EXPECT_EQ(bAfterFirst, !bDrawShown);
    EXPECT_EQ(bAfterSecond, bDrawShown);
    EXPECT_EQ(draw.IsVisible(), bDrawShown);
    Shot("plotsleft-toolbars-closed");
}

} // namespace test
