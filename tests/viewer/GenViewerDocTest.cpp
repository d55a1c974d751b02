// The general viewer with fake panes: the plots its vectors' ranges make in one pane, adding to or
// replacing the pane's plots, and the types it does not plot.

#include "ViewerFixture.h"

#include "plotting/Plot.h"
#include "plotting/PlotTypes.h"
#include "support/ScriptedHooks.h"
#include "viewer/GenViewerDoc.h"

#include <gtest/gtest.h>

using namespace viewer_test;

namespace {

class GenViewerDocTest : public ::testing::Test {
protected:
    GenViewerDocTest() { doc = std::make_unique<CGenViewerDoc>(); }

    /// Sets the document's vectors to rows of plane 2 of a result's matrix, one range text each.
    void Select(std::initializer_list<const char*> ranges)
    {
        std::array<CSelVector, 3> v;
        size_t i = 0;
        for (const char* r : ranges) {
            CSelVector& s = v[i++];
            s.m_Spec.FileName = "/data/r.11d";
            s.m_Spec.nFileType = FT_RESULT;
            s.m_Spec.MatrixCode = 1;
            s.m_Spec.matSelType = MST_VECTOR;
            s.m_Spec.nFixedDim = M_PLN;
            s.m_Spec.nFixedIndex = 2;
            s.m_Spec.nDim1 = M_ROW;
            s.m_Spec.nDim2 = M_COL;
            s.m_Spec.sIndexRange1 = r;
            s.m_bComplete = true;
        }
        doc->SetPlotSel(&v[0], &v[1], &v[2]);
    }
    /// The rows of each plot in pane n: one text per plot, the vectors' rows joined by ",".
    std::vector<std::string> Plots(int n) const
    {
        std::vector<std::string> out;
        for (const auto& p : fake.made[static_cast<size_t>(n)]->m_plots) {
            std::string s;
            for (int k = 0; k < NoOfVectors(fake.made[static_cast<size_t>(n)]->m_nPlotType); ++k) {
                s += (k ? "," : "") + std::to_string(p[static_cast<size_t>(k)].m_Spec.nIndex1);
                // The plane stays the vector's own.
                EXPECT_EQ(p[static_cast<size_t>(k)].m_Spec.nFixedIndex, 2);
            }
            out.push_back(s);
        }
        return out;
    }

    FakePanes fake;
    test::ScriptedHooks hooks;
    std::unique_ptr<CGenViewerDoc> doc;
};

TEST_F(GenViewerDocTest, SevenPanesOfTheGeneralKind)
{
    ASSERT_EQ(fake.made.size(), 7u);
    EXPECT_EQ(doc->GetDocType(), PM_GENERAL);
    EXPECT_EQ(doc->m_DocData.m_nDocumentType, PM_GENERAL);
    EXPECT_EQ(doc->GetFirstSV(), 0);
    EXPECT_EQ(doc->GetLastSV(), 6);
    EXPECT_TRUE(doc->IsReadOnly());
    EXPECT_EQ(doc->GetViewFormat(), PV_SINGLE + PV_DOUBLE + PV_QUAD);
}

TEST_F(GenViewerDocTest, TheRangesMakeOnePlotPerMemberOrEveryCombination)
{
    const struct {
        int32_t type;
        std::initializer_list<const char*> ranges;
        std::vector<std::string> plots;
    } kCases[] = {
        {PT_2V, {"1-3", "5"}, {"1,5", "2,5", "3,5"}},
        // Vector 2 is the higher position: it runs in the outer loop.
        {PT_2V, {"1-2", "4-6"}, {"1,4", "2,4", "1,5", "2,5", "1,6", "2,6"}},
        {PT_2V, {"1-3", "4-6"}, {"1,4", "2,5", "3,6"}},
        {PT_2V, {"4-6", "1-2"}, {"4,1", "5,1", "6,1", "4,2", "5,2", "6,2"}},
        {PT_3V, {"1-2", "7", "4-6"}, {"1,7,4", "2,7,4", "1,7,5", "2,7,5", "1,7,6", "2,7,6"}},
        {PT_3V, {"2-4", "3", "1"}, {"2,3,1", "3,3,1", "4,3,1"}},
        {PT_1V, {"5"}, {"5"}},
        {PT_1V, {"3,5,9"}, {"3", "5", "9"}},
        // A histogram, matrix or normal probability plot takes a range as one plot.
        {PT_HIS, {"1-10"}, {"1"}},
        {PT_CND, {"2-4"}, {"2"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.plots.front());
        Select(c.ranges);
        EXPECT_TRUE(doc->PerformPlot(c.type, 3, false));
        EXPECT_EQ(Plots(3), c.plots);
        EXPECT_EQ(fake.made[3]->m_nPlotType, c.type);
        // Only the first plot replaces the pane's plots.
        ASSERT_FALSE(fake.made[3]->m_calls.empty());
        EXPECT_FALSE(fake.made[3]->m_calls.front().add);
        for (size_t k = 1; k < fake.made[3]->m_calls.size(); ++k)
            EXPECT_TRUE(fake.made[3]->m_calls[k].add);
        EXPECT_EQ(fake.made[3]->m_nAutoScale, 1);
        fake.made[3]->m_calls.clear();
        fake.made[3]->m_nAutoScale = 0;
    }
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST_F(GenViewerDocTest, AddingKeepsThePlotsOfTheSameTypeOnly)
{
    Select({"1", "2"});
    ASSERT_TRUE(doc->PerformPlot(PT_2V, 0, false));
    Select({"3", "4"});
    ASSERT_TRUE(doc->PerformPlot(PT_2V, 0, true));
    EXPECT_EQ(Plots(0), (std::vector<std::string>{"1,2", "3,4"}));
    // Another type replaces them, add flag or not; so do the types that take whole ranges.
    Select({"6"});
    ASSERT_TRUE(doc->PerformPlot(PT_1V, 0, true));
    EXPECT_EQ(Plots(0), (std::vector<std::string>{"6"}));
    Select({"7"});
    ASSERT_TRUE(doc->PerformPlot(PT_HIS, 0, true));
    Select({"8"});
    ASSERT_TRUE(doc->PerformPlot(PT_HIS, 0, true));
    EXPECT_EQ(Plots(0), (std::vector<std::string>{"8"}));
}

TEST_F(GenViewerDocTest, RefusedPlotsMakeNothingButTheViewIsStillRedrawn)
{
    hooks.SetContinueOnInternalError(true);
    int nRedraws = 0;
    doc->SetViewUpdater([&] { ++nRedraws; });
    // Three ranges at once: the failed check, no plot.
    Select({"1-2", "3-4", "5-6"});
    EXPECT_FALSE(doc->PerformPlot(PT_3V, 0, false));
    EXPECT_TRUE(fake.made[0]->m_plots.empty());
    ASSERT_EQ(hooks.internalErrors.size(), 1u);
    EXPECT_NE(hooks.internalErrors[0].find("CGenViewerDoc::GetRangeType"), std::string::npos);
    EXPECT_EQ(nRedraws, 1);
    // A type the viewer does not plot says so.
    Select({"1", "2"});
    EXPECT_FALSE(doc->PerformPlot(PT_PWD, 0, false));
    EXPECT_TRUE(fake.made[0]->m_plots.empty());
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Not Implemented");
    EXPECT_EQ(nRedraws, 2);
    // An index text that is no set is refused before any plot.
    Select({"1-", "2"});
    EXPECT_FALSE(doc->PerformPlot(PT_2V, 0, false));
    EXPECT_TRUE(fake.made[0]->m_plots.empty());
    EXPECT_EQ(hooks.internalErrors.size(), 2u);
}

TEST_F(GenViewerDocTest, VectorCountsPerPlotType)
{
    const std::pair<int32_t, int32_t> kCounts[] = {{PT_1V, 1},  {PT_2V, 2},  {PT_3V, 3},
                                                   {PT_HIS, 1}, {PT_MAT, 1}, {PT_CND, 1},
                                                   {PT_PWD, 2}, {PT_MNS, 2}, {PT_BOX, 1}};
    for (const auto& [type, n] : kCounts)
        EXPECT_EQ(NoOfVectors(type), n) << type;
    EXPECT_TRUE(hooks.internalErrors.empty());
    hooks.SetContinueOnInternalError(true);
    EXPECT_EQ(NoOfVectors(PT_DESIGN), 1);
    EXPECT_EQ(hooks.internalErrors.size(), 1u);
}

} // namespace
