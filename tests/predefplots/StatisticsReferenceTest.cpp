// Plot > Statistics and Plot > Analysis of Variance on real results in a result viewer, against R:
// the oliveoil means and standard deviations (tests/reference/predefplots_statistics.R) and the
// ToothGrowth analysis of variance (tests/reference/calc_design_effects.R).

#include "ResultViewer.h"
#include "SelFixture.h"
#include "ViewerFixture.h"

#include "../calc/CalcFixture.h"
#include "../calc/StatsTable.h"

// The ToothGrowth result of the table-plot tests, with its data.
#undef VELTRANE_TEST_DATA_DIR
// The two adjacent literals join at compile time, so VELTRANE_SOURCE_DIR has to be a string
// literal itself. The #undef above makes room for a different value, and both must stay ahead of
// the DesignFixture.h include to apply to it.
#define VELTRANE_TEST_DATA_DIR VELTRANE_SOURCE_DIR "/tests/tableplots/data"
#include "../tableplots/DesignFixture.h"

#include "calc/ResStatsCalc.h"
#include "engine/EngineHost.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelDesigned.h"
#include "plotselect/SelStatChoices.h"
#include "plotselect/SelStatistics.h"
#include "plotting/Plot.h"
#include "plotting/PlotVector.h"
#include "plotting/SubView.h"
#include "predefplots/DocHost.h"
#include "results/ResAnOfEffData.h"
#include "support/ScriptedHooks.h"
#include "tableplots/DesignTables.h"
#include "tableplots/TablePlots.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>

namespace {

// Runs the statistics calculation on the whole olive oil table and hands over the finished result;
// ownership passes to the caller.
std::unique_ptr<CResData> OliveOilStatistics()
{
    int rows = 0, cols = 0;
    const std::vector<float> v = calc_test::LoadEngineCsv("oliveoil_x.csv", rows, cols);
    // InitAnalysis gets only a bare pointer to the table, so static storage keeps the table alive
    // after this function returns. A second call would destroy the table of the first result.
    static std::unique_ptr<CRawData> table;
    table = calc_test::MakeTable(rows, cols, v);
    auto calc = std::make_unique<CResStatsCalc>();
    // Covers the whole run. At the return it is destroyed after calc has been moved into the
    // return value, so the object it points to is still there.
    CEngineRun host(calc.get());
    calc->Initialize();
    calc->SetNumGroups(calc_test::CountGroups(*table, false));
    // All rows and all columns are used; the five empty sets leave out Y variables and kept-out
    // items.
    calc->InitAnalysis(table.get(), CSet(1, rows), CSet(1, cols), CSet(), CSet(), CSet(), CSet(), CSet());
    // An EXPECT, since the ASSERT macros return without a value and cannot stand in a function
    // that returns a result.
    EXPECT_TRUE(calc->RunAnalysis());
    calc->ExitAnalysis(true);
    return calc;
}

/// The named rows of a reference file: a name, then its values.
std::map<std::string, std::vector<double>> ReadNamed(const std::string& path)
{
    // A file that cannot be opened gives an empty map; the caller's ref.at() then throws, which
    // fails the test.
    std::ifstream in(path);
    std::map<std::string, std::vector<double>> out;
    std::string line;
    // A line without a comma is skipped, and a repeated name replaces the earlier row. Parsing
    // starts just after the first comma: in "F,1,2" the comma is at 1, so the key is "F" and the
    // numbers are read from position 2.
    while (std::getline(in, line))
        if (const size_t c = line.find(','); c != std::string::npos)
            out[line.substr(0, c)] = design_test::Numbers(line, c + 1);
    return out;
}

using SViewer = predef_test::SResultViewer;

} // namespace

TEST(StatisticsReference, MeansAndDeviationsAgreeWithR)
{
    SViewer v(OliveOilStatistics());
    std::ifstream in(VELTRANE_SOURCE_DIR "/tests/predefplots/data/oliveoil_stats.csv");
    std::vector<std::vector<double>> ref;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            ref.push_back(design_test::Numbers(line));
    // The value loop reads ref[0] to ref[4], so a short or missing file has to stop the test here.
    ASSERT_EQ(ref.size(), 5u);
    auto* r = GetSelRecordAs<CSelStatPlot>(v.doc, ESelRecord::Statistics);
    ASSERT_NE(r, nullptr);
    // One plot to check: the choice made on the page, the plot ID that must appear in the pane,
    // and the reference column with its values.
    struct SCase {
        int32_t nPlot, nID;
        size_t col;
    };
    // Both cases run in the same viewer, so the second one also shows that a new page replaces the
    // earlier selection and its plot.
    for (const SCase& c : {SCase{0, 34, 0}, SCase{1, 36, 1}}) {
        SStatGenPage page;
        page.out.nTemplateId = IDD_STAT_GENERAL;
        page.out.anPlotId[0] = c.nID;
        page.nPlot = c.nPlot;
        page.nPlotType = 0;
        r->SetPlotSel(page);
        int32_t nFormat = 0;
        // Fatal on failure, because the lines below read the pane this call fills.
        ASSERT_TRUE(v.doc.PerformPlot(8, 0, false, nFormat)) << c.nID;
        ASSERT_EQ(v.Pane(0).GetPlotID(), c.nID);
        const CPlot* p = v.Pane(0).GetFirstPlot();
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->m_pVector1, nullptr);
        ASSERT_EQ(p->m_pVector1->GetLength(D_ROW), 5) << c.nID;
        for (int32_t j = 1; j <= 5; ++j) {
            // Plot vectors count from 1 and the reference rows from 0, so variable 1 is compared
            // with ref[0].
            const double want = ref[size_t(j - 1)][c.col];
            // The tolerance is relative, one millionth of the reference value, so large and small
            // variables are held to the same number of digits.
            EXPECT_NEAR(p->m_pVector1->GetValue(j), want, 1e-6 * std::fabs(want))
                << c.nID << ", variable " << j;
        }
    }
    EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
}

TEST(StatisticsReference, ToothGrowthAnalysisOfVarianceAgreesWithR)
{
    SViewer v(design_test::ToothGrowth());
    const auto ref = ReadNamed(VELTRANE_SOURCE_DIR "/tests/calc/reference/data/design_toothgrowth_ref.csv");
    // The record is changed in place through the pointer; PerformPlot then works from the
    // document's own record.
    auto* r = GetSelRecordAs<CSelVarPlot>(v.doc, ESelRecord::Anova);
    ASSERT_NE(r, nullptr);
    r->m_nPlot = 0;
    int32_t nFormat = 0;
    ASSERT_TRUE(v.doc.PerformPlot(9, 0, false, nFormat));
    ASSERT_EQ(v.Pane(0).GetPlotID(), 41);
    // GetFirstPlot returns the general plot type, while the table cells are reached through
    // CANOVATabPlot. The cast gives null if another kind of plot was built, which the next line
    // catches.
    const auto* t = dynamic_cast<const CANOVATabPlot*>(v.Pane(0).GetFirstPlot());
    ASSERT_NE(t, nullptr);
    // A negative row would become a huge index in the size_t casts below.
    ASSERT_GE(t->m_nFirstVarRow, 0);
    // supp, dose and their interaction, in the order of the model's terms.
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t row = t->m_nFirstVarRow + k;
        // ref is const, so at() is needed; a name missing from the file throws instead of yielding
        // an empty row.
        const double F = ref.at("F")[size_t(k)], pv = ref.at("p")[size_t(k)];
        EXPECT_NEAR(t->AnovaTab(row, 3), F, 1e-4 * F) << t->m_RowNames[size_t(row)];
        // Column 3 holds F and column 4 its p-value. The added 1e-12 keeps a tiny p from needing
        // near-exact agreement: for p = 1e-15 the relative part alone would be 1e-18.
        EXPECT_NEAR(t->AnovaTab(row, 4), pv, 1e-3 * pv + 1e-12) << t->m_RowNames[size_t(row)];
    }
    EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
}
