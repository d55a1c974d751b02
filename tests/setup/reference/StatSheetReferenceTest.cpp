// One statistics set-up from sheet to stored result, against R (tests/reference/calc_mlr_stats.R
// wrote PlantGrowth and its group statistics): the statistics sheet over weight and the three-level
// group variable, run by the application core through the analysis information manager; the mean,
// standard deviation and quartiles of all samples and of each group.

#include "../PcaRegFixture.h"
#include "../SetupFixture.h"
#include "NamedRows.h"

#include "base/Codes.h"
#include "matrix/VarLevel.h"
#include "platform/UserHooks.h"
#include "setup/StatDlg.h"
#include "setup/StdAnalInfoManager.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

using namespace setup_test;

namespace {

// Rebuilds the PlantGrowth table from its data file, presses OK on a statistics sheet and compares
// the calculated matrices with named rows of R output. The manager carries the run: it launches
// the sheet, is handed to the core for the calculation and then gives up the result. Box answers
// are queued before the launch, because the boxes come up while the manager and the core are at
// work. On a failed launch or run, the text of the last box becomes the failure message.
const std::string kData = std::string(VELTRANE_SOURCE_DIR) + "/tests/calc/reference/data/";

TEST(StatSheetReference, PlantGrowthFromTheSheetAgreesWithR)
{
    test::ScriptedHooks hooks;
    pcareg_test::CoreScope scope;
    std::vector<float> weight, group;
    {
        std::ifstream in(kData + "stats_plantgrowth_data.csv");
        std::string line;
        while (std::getline(in, line)) {
            const size_t c = line.find(',');
            ASSERT_NE(c, std::string::npos);
            double w = 0.0, g = 0.0;
            // `from_chars` ignores the locale and leaves its target unchanged when it finds no
            // number, so a malformed cell would read as 0.
            std::from_chars(line.data(), line.data() + c, w);
            std::from_chars(line.data() + c + 1, line.data() + line.size(), g);
            weight.push_back(float(w));
            // The file numbers the groups from 1 and the levels count from 0, so group 3 becomes
            // level 2, "trt2".
            group.push_back(float(g - 1)); // level index
        }
    }
    ASSERT_EQ(weight.size(), 30u);
    std::vector<float> cells = weight;
    // The cells are stored variable by variable: 30 weights, then the 30 level indexes.
    cells.insert(cells.end(), group.begin(), group.end());
    auto table = MakeTable(30, 2, cells);
    CVarProps& g = *table->GetVarPropsList()[1];
    g.SetDataType(DT_CATEGORY);
    g.SetVarLevelType(VL_N_LEVEL);
    // The order of these names gives the stored indexes their meaning and must match `groups`
    // below.
    for (const char* s : {"ctrl", "trt1", "trt2"})
        g.GetLevels().push_back(std::make_unique<CVarLevelCat>(s));
    AddSet(*table, true, "", "1", SET_CONTNONDESVARS);
    table->SetDefXVarSet(0); // the sheet takes "Cont Non-Design Vars"

    CStatDlg sheet(table.get(), false, false, 0);
    ScriptedRunner runner([](CSheetModel& m) { m.OnCommand(0, SHEET_IDOK, SN_CLICKED); });
    hooks.AnswerNextBox(plat::IDNO); // do not view the result
    hooks.AnswerNextBox(plat::IDNO); // nor save it
    CStdAnalInfoManager manager(&sheet, table.get(), "PlantGrowth");
    ASSERT_EQ(manager.LaunchAnalysisDialog(), plat::IDOK)
        << (hooks.boxes.empty() ? std::string() : hooks.boxes.back().text);
    scope.core.DoAnalysis(&manager);
    ASSERT_EQ(manager.m_nRunStatus, 1) << (hooks.boxes.empty() ? std::string() : hooks.boxes.back().text);
    // Ownership passes to the test, so the result does not depend on the manager any longer.
    const std::unique_ptr<CResData> result = manager.ReleaseResult();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(hooks.internalErrors.empty());

    auto ref = ReadNamed(kData + "stats_plantgrowth_ref.csv");
    const CMatrix* mean = result->FindResultMatrix(59);
    const CMatrix* sdev = result->FindResultMatrix(60);
    const CMatrix* perc = result->FindResultMatrix(62);
    ASSERT_TRUE(mean && sdev && perc);
    // The tolerance is purely relative: an expected 5.0 allows 0.0005, and an expected 0 would
    // demand an exact match.
    const auto near = [](double a, double e) { EXPECT_NEAR(a, e, 1e-4 * std::fabs(e)); };
    near(Cell(*mean, 0, 0, 0), ref["AllMean"].at(0));
    near(Cell(*sdev, 0, 0, 0), ref["AllSDev"].at(0));
    // Five percentiles run along the first index; the quartiles are among them.
    for (int32_t r = 0; r < 5; ++r)
        near(Cell(*perc, r, 0, 0), ref["AllPercentiles"].at(size_t(r)));
    const char* groups[] = {"ctrl", "trt1", "trt2"};
    for (int32_t k = 0; k < 3; ++k) {
        const std::string name = groups[k];
        // Index 0 holds all samples and the three groups sit at 4, 5 and 6. Means and deviations
        // take the group in the first index, but the percentile matrix takes it in the last,
        // because its first index already selects the percentile.
        near(Cell(*mean, 4 + k, 0, 0), ref[name + "Mean"].at(0));
        near(Cell(*sdev, 4 + k, 0, 0), ref[name + "SDev"].at(0));
        for (int32_t r = 0; r < 5; ++r)
            near(Cell(*perc, r, 0, 4 + k), ref[name + "Percentiles"].at(size_t(r)));
    }
}

} // namespace
