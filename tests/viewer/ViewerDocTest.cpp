// The viewer document base with fake panes: plot outcome messages, the active pane, projections of
// a three-dimensional plot and the selected vectors.

#include "ViewerFixture.h"

#include "support/ScriptedHooks.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

using namespace viewer_test;

namespace {

class ViewerDocTest : public ::testing::Test {
protected:
    // The factory is replaced before the document is made, so the document's panes are fakes.
    // panes lists them in order of creation, and the tests use that index as the pane number.
    ViewerDocTest()
    {
        m_old = CViewerDoc::SetPaneFactory([this] {
            auto p = std::make_unique<CFakePane>();
            panes.push_back(p.get());
            return p;
        });
        doc = std::make_unique<CPreViewerDoc>();
    }
    // The factory lambda captures this, so it must not stay set once the fixture is gone.
    ~ViewerDocTest() override { CViewerDoc::SetPaneFactory(m_old); }
    test::ScriptedHooks hooks;
    // Borrowed pointers: the factory gives the panes away, so these last only as long as the
    // panes' owner.
    std::vector<CFakePane*> panes;
    std::unique_ptr<CPreViewerDoc> doc;

private:
    CViewerDoc::PaneFactory m_old;
};

TEST_F(ViewerDocTest, CheckDonePlotsMessages)
{
    // The expected count is plots less failed: 5 plots with 2 failed give 3. The texts number
    // views from 1, so pane 4 is "View no.5"; for reasons 2 and 4 pane 0 gets no such suffix, for
    // reason 8 it does. A null text means that no box may appear.
    const struct {
        int32_t pane, failed, reason, plots, done;
        const char* text;
    } cases[] = {
        {0, 0, 2, 3, 3, nullptr},
        {0, 1, 2, 1, 0, "All elements are missing"},
        {2, 1, 2, 1, 0, "All elements are missing (View no.3)"},
        {0, 2, 2, 5, 3, "All elements were missing in 2 out of 5 plots"},
        {4, 2, 2, 5, 3, "All elements were missing in 2 out of 5 plots (View no.5)"},
        {0, 1, 4, 2, 1, "Multiple comparisons acceptance value is\nmissing for current significance level"},
        {1, 1, 4, 2, 1,
         "Multiple comparisons acceptance value is\nmissing for current significance level (View no.2)"},
        {0, 1, 8, 3, 2, "1 out of 3 plot(s) failed (View no.1)"},
        {6, 3, 1, 4, 1, nullptr}, // reason 1 is never shown
    };
    for (const auto& c : cases) {
        hooks.boxes.clear();
        panes[static_cast<size_t>(c.pane)]->m_nFailed = c.failed;
        panes[static_cast<size_t>(c.pane)]->m_nReason = c.reason;
        EXPECT_EQ(doc->CheckDonePlots(c.plots, c.pane), c.done);
        if (c.text) {
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].text, c.text);
        } else {
            EXPECT_TRUE(hooks.boxes.empty());
        }
    }
    // Without messages the count still subtracts.
    hooks.boxes.clear();
    doc->SetShowPlotMessages(false);
    panes[0]->m_nFailed = 1;
    panes[0]->m_nReason = 2;
    EXPECT_EQ(doc->CheckDonePlots(1, 0), 0);
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST_F(ViewerDocTest, ActivePaneAndModifiedStates)
{
    // Neither 7 nor -1 may displace the 3 set first.
    doc->SetActiveSubView(3);
    doc->SetActiveSubView(7);
    doc->SetActiveSubView(-1);
    EXPECT_EQ(doc->GetActiveSubView(), 3);
    doc->SetModifiedState(2, true);
    EXPECT_TRUE(doc->GetModifiedState(2));
    EXPECT_FALSE(doc->GetModifiedState(3));
}

// A selection with just a matrix code. It is marked complete because an incomplete one in slot 2
// is filled from slot 1 instead of being used as given, as PlotSelectionSlots shows.
CSelVector Vec(int32_t code)
{
    CSelVector v;
    v.m_Spec.MatrixCode = code;
    v.m_bComplete = true;
    return v;
}

TEST_F(ViewerDocTest, ProjectPlotMakesThreeProjectionsPerPlot)
{
    CFakePane& src = *panes[0];
    src.m_nPlotType = PT_3V;
    src.m_nPlotID = 3;
    // The six codes all differ, so the codes a pane records tell which two selections it was
    // given.
    src.m_plots.push_back({Vec(30), Vec(31), Vec(27)});
    src.m_plots.push_back({Vec(33), Vec(34), Vec(35)});
    panes[4]->m_opt.Set_bCalibration(false);
    doc->ProjectPlot(0);
    EXPECT_EQ(panes[4]->m_plots.size(), 2u);
    // Each projection takes two of the three selections: pane 3 the first and second, pane 5 the
    // first and third, pane 6 the second and third. Codes 30, 31, 27 thus give pane 5 the pair 30,
    // 27. The first plot replaces the pane's content and the second is added to it.
    const struct {
        size_t pane;
        int32_t first[2], second[2];
    } expect[] = {{3, {30, 31}, {33, 34}}, {5, {30, 27}, {33, 35}}, {6, {31, 27}, {34, 35}}};
    for (const auto& e : expect) {
        const CFakePane& p = *panes[e.pane];
        ASSERT_EQ(p.m_calls.size(), 2u) << e.pane;
        EXPECT_EQ(p.m_calls[0].type, PT_2V);
        EXPECT_FALSE(p.m_calls[0].add);
        EXPECT_TRUE(p.m_calls[1].add);
        EXPECT_EQ(p.m_calls[0].code1, e.first[0]);
        EXPECT_EQ(p.m_calls[0].code2, e.first[1]);
        EXPECT_EQ(p.m_calls[1].code1, e.second[0]);
        EXPECT_EQ(p.m_calls[1].code2, e.second[1]);
        EXPECT_EQ(p.m_nPlotID, 2);
        EXPECT_EQ(p.m_nAutoScale, 1);
    }
    EXPECT_EQ(panes[4]->m_nAutoScale, 1);
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(ViewerDocTest, InfluenceProjections)
{
    CFakePane& p4 = *panes[4];
    p4.m_nPlotType = PT_3V;
    p4.m_nPlotID = 24;
    p4.m_plots.push_back({Vec(33), Vec(15), Vec(17)});
    doc->ProjectPlot(4);
    EXPECT_EQ(panes[3]->m_nPlotID, 22);
    EXPECT_TRUE(panes[3]->m_bInfluence);
    EXPECT_EQ(panes[5]->m_nPlotID, 23);
    EXPECT_EQ(panes[6]->m_nPlotID, 83);
    EXPECT_FALSE(panes[6]->m_menu.m_abIncluded[0]);
    EXPECT_TRUE(panes[5]->m_menu.m_abIncluded[0]);
}

TEST_F(ViewerDocTest, PlotSelectionSlots)
{
    CSelVector a = Vec(30), b;
    b.m_Spec.MatrixCode = 27;
    b.m_bLinked = true; // not complete: filled from slot 1 with its own linked flag
    doc->SetPlotSel(&a, &b, nullptr);
    // Vec gives no name, so SetPlotSel must have derived it from code 30.
    EXPECT_EQ(doc->m_DocData.m_aSelVector[0].m_Spec.MatrixName, "Tai");
    CSelVector o1, o2;
    // Code 27 of b must not survive: slot 2 comes back with the 30 of slot 1, but with b's own
    // linked flag.
    doc->GetPlotSel(&o1, &o2, nullptr);
    EXPECT_EQ(o2.m_Spec.MatrixCode, 30);
    EXPECT_TRUE(o2.m_bLinked);
    CSelVector c = Vec(29);
    doc->SetPlotSel(&a, &c, nullptr);
    doc->GetPlotSel(&o1, &o2, nullptr);
    EXPECT_EQ(o2.m_Spec.MatrixCode, 29);
}

} // namespace
