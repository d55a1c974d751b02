// K-means through the clustering sheet against Bio.Cluster.kcluster
// (tests/reference/setup_kmeans_usarrests.py): the scaled USArrests data with sample 5 and
// variable 4 kept out, three clusters, 100 passes; the same partition up to relabelling and the
// same total distance (for the correlation distance the library's centres are means of the
// standardised samples; the script recomputes that total for kcluster's partition).

#include "../SetupFixture.h"

#include "setup/ClusterDlg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

using namespace setup_test;

namespace {

std::vector<std::vector<double>> ReadCsv(const std::string& sPath)
{
    std::vector<std::vector<double>> rows;
    std::ifstream in(sPath);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<double> row;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, ','))
            row.push_back(std::stod(cell));
        if (!row.empty())
            rows.push_back(row);
    }
    return rows;
}

/// Whether two labellings make the same partition.
bool SamePartition(const std::vector<int>& a, const std::vector<int>& b)
{
    if (a.size() != b.size())
        return false;
    std::map<int, int> ab, ba;
    for (size_t i = 0; i < a.size(); ++i) {
        if (ab.emplace(a[i], b[i]).first->second != b[i])
            return false;
        if (ba.emplace(b[i], a[i]).first->second != a[i])
            return false;
    }
    return true;
}

} // namespace

class KMeansReference : public testing::TestWithParam<std::pair<int32_t, char>> {};

TEST_P(KMeansReference, UsArrestsAsBioCluster)
{
    const auto [nDistance, cName] = GetParam();
    const auto scaled = ReadCsv(std::string(VELTRANE_TEST_DATA_DIR) + "/kmeans_usarrests_scaled.csv");
    const auto ref = ReadCsv(std::string(VELTRANE_TEST_DATA_DIR) + "/kmeans_usarrests_" + cName + ".csv");
    ASSERT_EQ(scaled.size(), 50u);
    ASSERT_EQ(ref.size(), 51u); // 49 clusters and two totals
    std::vector<float> values;
    for (int v = 0; v < 4; ++v)
        for (int s = 0; s < 50; ++s)
            values.push_back(float(scaled[size_t(s)][size_t(v)]));
    auto t = MakeTable(50, 4, values);
    test::ScriptedHooks hooks;
    CClusterDlg dlg(t.get(), false, 0, 0);
    dlg.OnInitDialog();
    dlg.Controls().UserSetText(PAGE_SAMPLES, IDC_KEEPOUT_EDIT, "5");
    dlg.OnCommand(PAGE_SAMPLES, IDC_KEEPOUT_EDIT, SN_CHANGE);
    ASSERT_EQ(dlg.PerformAction(), 1);
    dlg.Controls().UserSetText(PAGE_XVARS, IDC_KEEPOUT_EDIT, "4");
    dlg.OnCommand(PAGE_XVARS, IDC_KEEPOUT_EDIT, SN_CHANGE);
    dlg.Controls().UserSetText(0, IDC_NUM_CLUSTERS, "3");
    dlg.Controls().UserSetText(0, IDC_NUM_ITERATIONS, "100");
    dlg.Controls().UserSetCurSel(0, IDC_DISTANCE_TYPE, nDistance);
    dlg.OnCommand(0, SHEET_IDOK, SN_CLICKED);
    ASSERT_TRUE(dlg.IsEnded()) << (hooks.boxes.empty() ? "" : hooks.boxes[0].text);
    ASSERT_EQ(dlg.m_ClusterIds.size(), 49u);
    std::vector<int> ours, theirs;
    for (size_t i = 0; i < 49; ++i) {
        ours.push_back(int(dlg.m_ClusterIds[i]));
        theirs.push_back(int(ref[i][0]));
    }
    EXPECT_TRUE(SamePartition(ours, theirs));
    const double fRef = ref[50][0];
    EXPECT_NEAR(dlg.m_fTotalDistance, fRef, 1e-5 * std::fabs(fRef));
}

INSTANTIATE_TEST_SUITE_P(Distances, KMeansReference,
                         testing::Values(std::pair<int32_t, char>{0, 'e'}, std::pair<int32_t, char>{1, 'b'},
                                         std::pair<int32_t, char>{2, 'c'}));
