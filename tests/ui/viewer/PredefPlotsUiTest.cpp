// The predefined plots in the viewer window: a PCA result opens on its overview, Plot > Scores
// of the two-plot page replots the halves, and the Right arrow steps the scores' horizontal
// component. A picture of each.

#include "ui/viewer/ViewerWx.h"

#include "ViewerWindowFixture.h"

#include "../../calc/CalcFixture.h"
#include "../../calc/StatsTable.h"
#include "../../viewer/ViewerFixture.h"

#include "appcore/AppCore.h"
#include "calc/CalibrationCalc.h"
#include "calc/ResStatsCalc.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotting/DocData.h"
#include "plotting/Plot.h"
#include "plotting/SubView.h"
#include "predefplots/DocHost.h"
#include "predefplots/PCStep.h"
#include "results/ResMLRData.h"
#include "results/ResPxxData.h"
#include "store/User.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/viewer/ViewerWindows.h"

#include <gtest/gtest.h>
#include <wx/docmdi.h>
#include <wx/notebook.h>

namespace test {
namespace {

// Puts small computed results into a viewer window and checks which plots land in which panes,
// with which components and axis ranges. Two builders run a calculation on a table written out in
// code; the fixture drives the window with synthetic menu and key events, and the tests read the
// panes back through the document's model. Result classes are registered before a result is built,
// predefined plots and selection records before a document is opened. A command that opens a
// dialog needs its scripted answer in place first.
std::unique_ptr<CResData> Pca3()
{
    RegisterResultClasses();
    RegisterCalibrationResultClasses();
    const std::vector<float> v = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 2.5f, 7.0f, 2.0f, 1.5f,
                                  3.5f, 3.0f, 6.0f, 5.5f, 8.0f, 4.5f, 0.5f, 0.1f, 0.9f, 0.3f,
                                  0.8f, 0.2f, 0.6f, 0.4f, 9.0f, 7.0f, 8.0f, 6.5f, 5.0f, 4.0f,
                                  6.0f, 2.0f, 3.0f, 1.0f, 4.0f, 2.0f, 5.0f, 3.0f, 1.0f, 6.0f};
    // The 40 values go in variable by variable, eight samples at a time, in the same order as the
    // statistics table below.
    auto table = calc_test::MakeTable(8, 5, v);
    auto calc = std::make_unique<CResPCACalc>();
    calc->Initialize();
    calc->GetModel().SetCalibrationMethod(CM_PCA);
    calc->GetModel().SetNumPCs(3);
    calc->GetModel().SetCenteringMethod(MC_MEAN);
    calc->GetModel().SetValidationMethod(VAL_METHOD_LEVERAGE);
    calc->SetWarningsInMemory(true);
    calc_test::SSel s;
    s.sams = CSet("1-8");
    s.xvars = CSet("1-5");
    s.yvars = CSet("");
    // EXPECT is used because a fatal assertion needs a function that returns void. A failed
    // calculation is reported and the object is still returned.
    EXPECT_TRUE(calc_test::Drive(*calc, *table, s));
    return calc;
}

/// Statistics of two variables whose means are about 50 and 160.
std::unique_ptr<CResData> MeansOf50And160()
{
    RegisterResultClasses();
    RegisterMLRAndStatsResultClasses();
    // The first six values sum to 300 and the last six to 960, so over six samples the means are
    // exactly 50 and 160.
    const std::vector<float> v = {48.0f,  52.0f,  50.0f,  49.0f,  51.0f,  50.0f,
                                  158.0f, 163.0f, 161.0f, 157.0f, 162.0f, 159.0f};
    // The static keeps the table alive after the function returns, unlike the local table in Pca3.
    // A second call replaces it and frees the earlier one.
    static std::unique_ptr<CRawData> table;
    table = calc_test::MakeTable(6, 2, v);
    auto calc = std::make_unique<CResStatsCalc>();
    calc->Initialize();
    calc->SetNumGroups(calc_test::CountGroups(*table, false));
    calc_test::SSel s;
    s.sams = CSet("1-6");
    s.xvars = CSet("1-2");
    EXPECT_TRUE(calc_test::Drive(*calc, *table, s));
    return calc;
}

// The helpers look up the active view at each call, so they follow the tab that is in front at
// that moment.
class PredefUiTest : public ViewerWindowFixture {
protected:
    PredefUiTest() : ViewerWindowFixture(wxSize(900, 640)), plots(ScopedPredefinedPlots())
    {
        RegisterPlotSelRecords();
    }
    // The tabs close while the plots are still registered.
    ~PredefUiTest() override { CloseWindow(); }
    // Sends the menu event straight to the handler of the plot window's parent, so no menu has to
    // be opened. ProcessEvent runs the handler before it returns; the pumping lets queued work
    // follow.
    void Command(int nCommand)
    {
        wxWindow* panel = ActiveView()->GetPlotWindow()->GetParent();
        wxCommandEvent e(wxEVT_MENU, ViewerMenuId(nCommand));
        e.SetEventObject(panel);
        panel->GetEventHandler()->ProcessEvent(e);
        PumpEvents();
    }
    // Press and release are separate calls, so a test can look at the state while the key is down.
    // The ASSERT leaves just this helper; the calling test goes on.
    void Key(wxEventType type, int nKey)
    {
        CPaneWnd* w = ActiveView()->GetSplit()->GetActivePaneWnd();
        ASSERT_NE(w, nullptr);
        wxKeyEvent e(type);
        e.m_keyCode = nKey;
        e.SetEventObject(w);
        w->GetEventHandler()->ProcessEvent(e);
        PumpEvents();
    }
    // The cast to a reference throws std::bad_cast if the pane is of another type, so a wrong pane
    // fails the test at once.
    CSubView& Pane(int32_t n)
    {
        return dynamic_cast<CSubView&>(*ActiveView()->GetModel()->GetViewer().GetSubView(n));
    }
    // Gives the horizontal and vertical component as text, such as "1/2". A pane without a plot
    // gives "none", which makes a failed comparison readable instead of following a null pointer.
    std::string PCs(int32_t n)
    {
        const CPlot* p = Pane(n).GetFirstPlot();
        return p ? std::to_string(p->GetVectorSpec(1).nIndex1) + "/" +
                       std::to_string(p->GetVectorSpec(2).nIndex1)
                 : "none";
    }
    // Refresh just marks the area as dirty and Update paints it at once; a screenshot taken
    // without them could show an older state.
    void Redraw()
    {
        ActiveView()->GetSplit()->Refresh();
        ActiveView()->GetSplit()->Update();
        PumpEvents(20);
    }

    // Members are destroyed after the destructor's body and before the base class, which is why
    // the window has to be closed in that body.
    std::vector<CScopedRegistration> plots;
};

} // namespace

TEST_F(PredefUiTest, PcaOverviewPlotMenuAndArrowStep)
{
    ASSERT_NE(core->NewViewerDocument(Pca3(), "oil"), nullptr);
    PumpEvents();
    ASSERT_NE(ActiveView(), nullptr);
    CPreViewerDoc& doc = ActiveView()->GetModel()->GetViewer();
    const int32_t ids[] = {2, 6, 22, 12};
    // Pane k is compared with ids[k - 3]: pane 3 holds plot 2, the scores, and pane 6 holds plot
    // 12.
    for (int32_t k = 3; k <= 6; ++k)
        EXPECT_EQ(Pane(k).GetPlotID(), ids[k - 3]) << k;
    EXPECT_EQ(ActiveView()->GetSplit()->GetUtil().ActivePane(), 3);
    Redraw();
    EXPECT_FALSE(SaveScreenshot("predef-pca-overview").empty());

    // Plot > Scores on the two-plot page: the halves.
    doc.GetSelRecord(ESelRecord::Scores)->SetMode(1);
    {
        // The sheet opens on that page; its OK confirms the record's vectors.
        ModalAnswer sheet("Scores", [](wxDialog& d) {
            wxNotebook* book = FindNotebook(d);
            ASSERT_NE(book, nullptr);
            // Pages count from 0, so this is the second page, matching the mode set on the record
            // above.
            EXPECT_EQ(book->GetSelection(), 1);
            ClickLabel(*book->GetCurrentPage(), "OK");
        });
        Command(42600);
        PumpUntil([&] { return sheet.Done(); });
    }
    EXPECT_EQ(Pane(1).GetPlotID(), 2);
    EXPECT_EQ(Pane(2).GetPlotID(), 2);
    const auto* pScores = GetSelRecordAs<CSelScoresPlot>(doc, ESelRecord::Scores);
    ASSERT_NE(pScores, nullptr);
    // The record holds two components for each half: entries 0 and 1 are the axes of pane 1,
    // entries 2 and 3 those of pane 2.
    const auto& two = pScores->GetTwoPlotPC();
    EXPECT_EQ(PCs(1), two[0] + "/" + two[1]);
    EXPECT_EQ(PCs(2), two[2] + "/" + two[3]);
    EXPECT_EQ(ActiveView()->GetSplit()->GetUtil().ActivePane(), 1);
    Redraw();
    EXPECT_FALSE(SaveScreenshot("predef-scores-two-plot").empty());

    // Plot > PCA Overview again, then the Right arrow on the scores: component 1 to 2.
    {
        // The overview's dialog: OK plots the record's components.
        ModalAnswer dialog("PCA Overview", [](wxDialog& d) { ClickLabel(d, "OK"); });
        Command(42622);
        PumpUntil([&] { return dialog.Done(); });
    }
    // Keys go to the active pane, so the scores pane is activated before the arrow is sent.
    ActiveView()->GetSplit()->GetUtil().WindowGoto(3);
    PumpEvents();
    EXPECT_EQ(PCs(3), "1/2");
    Key(wxEVT_KEY_DOWN, WXK_RIGHT);
    // The step leaves the vertical component alone and may make both axes equal: 1/2 becomes 2/2.
    EXPECT_EQ(PCs(3), "2/2");
    EXPECT_TRUE(IsStepKeyHeld());
    // While the key is held the menu command waits.
    Command(42529);
    EXPECT_EQ(PCs(3), "2/2");
    Key(wxEVT_KEY_UP, WXK_RIGHT);
    EXPECT_FALSE(IsStepKeyHeld());
    Redraw();
    EXPECT_FALSE(SaveScreenshot("predef-arrow-step").empty());
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

// Regression: the limits of Si vs Hi lay beyond its autoscaled range, so no limit line was seen.
TEST_F(PredefUiTest, SiVsHiShowsItsLeverageAndDistanceLimits)
{
    viewer_test::RegisterClasses();
    TempDir tmp;
    ASSERT_NE(
        core->NewViewerDocument(viewer_test::MakeOliveOilClassification(tmp.path().string()), "classes"),
        nullptr);
    PumpEvents();
    ASSERT_NE(ActiveView(), nullptr);
    {
        ModalAnswer dialog("Classification", [](wxDialog& d) {
            ClickLabel(d, "Si vs Hi");
            ClickLabel(d, "OK");
        });
        Command(42614);
        PumpUntil([&] { return dialog.Done(); });
    }
    CSubView& pane = Pane(ActiveView()->GetSplit()->GetUtil().ActivePane());
    ASSERT_EQ(pane.GetPlotID(), 57);
    const CDocData& dd = ActiveView()->GetModel()->GetViewer().GetDocData();
    ASSERT_GT(dd.m_nSignificanceLevel, 0);
    const float hi = dd.GetHiMax(1), si = dd.GetSMax(1);
    // A limit of 0 would lie inside a range such as 0 to 1 and the checks below would prove
    // nothing, so both limits must be positive first.
    ASSERT_GT(hi, 0.0f);
    ASSERT_GT(si, 0.0f);
    // Both lines lie within the shown range.
    EXPECT_LE(pane.m_State.m_fCurMin[0], hi);
    // Index 0 is the horizontal axis with the leverage limit, index 1 the vertical axis with the
    // distance limit.
    EXPECT_GE(pane.m_State.m_fCurMax[0], hi);
    EXPECT_LE(pane.m_State.m_fCurMin[1], si);
    EXPECT_GE(pane.m_State.m_fCurMax[1], si);
    // The range has to include the limits by autoscaling itself, not through a range set by hand.
    EXPECT_TRUE(pane.m_State.m_bAutoScaled);
    Redraw();
    EXPECT_FALSE(SaveScreenshot("predef-classification-si-vs-hi").empty());
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

// Regression: the value axis of the means started near the smaller mean, so the bars were cut.
TEST_F(PredefUiTest, MeanAndSdevBarsOfAStatisticsResultStandWholeOnZero)
{
    ASSERT_NE(core->NewViewerDocument(MeansOf50And160(), "means"), nullptr);
    PumpEvents();
    ASSERT_NE(ActiveView(), nullptr);
    CSubView* pMeans = nullptr;
    // Searches panes 0 to 6 without relying on the layout. HasPlot is asked first so that an empty
    // pane is passed over; with several matches the last one is kept.
    for (int32_t n = 0; n <= 6; ++n)
        if (Pane(n).HasPlot() && Pane(n).GetCurPlotType() == PT_MNS)
            pMeans = &Pane(n);
    ASSERT_NE(pMeans, nullptr);
    // The start must be exactly zero: on an axis from 45, the bars for 50 and 160 would stand 5
    // and 115 high, a ratio of 23 instead of 3.2.
    EXPECT_EQ(pMeans->m_State.m_fCurMin[1], 0.0f);
    EXPECT_GE(pMeans->m_State.m_fCurMax[1], 160.0f);
    EXPECT_TRUE(pMeans->m_State.m_bAutoScaled);
    Redraw();
    EXPECT_FALSE(SaveScreenshot("predef-statistics-mean-and-sdev").empty());
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

} // namespace test
