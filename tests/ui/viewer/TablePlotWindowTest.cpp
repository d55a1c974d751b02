// The table plots in the viewer window: a prediction table and a classification table plotted into
// a pane of their results, the numerical view of a scores pane and the print preview of a 60-row
// table, each with a picture of the screen.

#include "ui/viewer/ViewerOutputWx.h"
#include "ui/viewer/ViewerTableWx.h"
#include "ui/viewer/ViewerWindows.h"
#include "ui/viewer/ViewerWx.h"

#include "ViewerWindowFixture.h"

#include <wx/dcclient.h>

#include "../../plotselect/SelFixture.h"

#include "appcore/AppCore.h"
#include "base/MissingValue.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotting/SubView.h"
#include "predefplots/DocHost.h"
#include "store/User.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "support/ui/UiTest.h"
#include "tableplots/PlotChoices.h"
#include "tableplots/ResultTableLayouts.h"
#include "tableplots/ResultTables.h"
#include "tableplots/TableLayout.h"
#include "tableplots/TablePlots.h"
#include "viewing/ViewCommands.h"
#include "viewing/ViewerTable.h"

#include <gtest/gtest.h>
#include <wx/docmdi.h>
#include <wx/print.h>

#include <memory>

namespace test {
namespace {

// Draws results as tables in a viewer window and checks the table windows that appear in the
// panes. A test opens a result in a new tab, and may set choices such as component or level in the
// document's data before it plots or redraws. The layout then builds the table, and the pane's
// table window is asked for its size, labels and cells. A redraw can replace that window, so its
// pointer is fetched again afterwards, while the layout object stays and shows by its version or
// level that it was rebuilt.
class TablePlotWindowTest : public ViewerWindowFixture {
protected:
    TablePlotWindowTest() : ViewerWindowFixture(wxSize(900, 640), 1)
    {
        viewer_test::RegisterClasses();
        RegisterTablePlots();
    }
    // The asker is set through a free function and would outlive the test that installs it.
    // Clearing it here also covers a test that ends early through a failed ASSERT or a skip.
    ~TablePlotWindowTest() override { SetPrintChoiceAsker({}); }
    /// Opens a result in a new viewer tab and returns its view.
    CViewerWxView* Open(std::unique_ptr<CResData> result, const char* sName)
    {
        // The function returns a value, so a fatal assertion cannot be used here; callers test the
        // returned view for null themselves. The result's ownership moves to the new document.
        EXPECT_NE(core->NewViewerDocument(std::move(result), sName), nullptr);
        PumpEvents();
        return ActiveView();
    }
    static CSubView& Pane(CViewerWxView& v, int32_t n) { return *v.GetSplit()->GetUtil().GetSubView(n); }
    static CPaneWnd& PaneWnd(CViewerWxView& v, int32_t n) { return *v.GetSplit()->GetPaneWnd(n); }
    /// Plots a table plot type into pane 0 and lets it draw.
    CViewerTableWnd* PlotTable(CViewerWxView& v, int32_t nPlotType, int32_t nPlotID)
    {
        CViewerDoc& doc = v.GetModel()->GetViewer();
        Pane(v, 0).SetPlotID(nPlotID);
        // Lets the plot run on after an internal error, so that the loop below can report each
        // recorded one as a failure of its own.
        hooks.SetContinueOnInternalError(true);
        EXPECT_TRUE(Pane(v, 0).DoPlot(nPlotType, false, doc));
        for (const std::string& s : hooks.internalErrors)
            ADD_FAILURE() << s;
        // The redraw is what builds the table and its window, so the window is asked for after it.
        // The returned pointer can be null, and callers check it before use.
        v.GetActivePaneView()->RedrawOne(0, 4);
        PumpEvents(10);
        return PaneWnd(v, 0).GetTableWnd();
    }
};

TEST_F(TablePlotWindowTest, PredictionTableInItsPane)
{
    CViewerWxView* v = Open(psel_test::MakePrediction(tmp), "prediction");
    ASSERT_NE(v, nullptr);
    CDocData& dd = v->GetModel()->GetViewer().GetDocData();
    // The chosen variable and component are read from the document's data when the table is built,
    // so they are set before the plot is made.
    tableplots::SetSelYVar(dd, 1);
    tableplots::SetSelPC(dd, 2);
    CViewerTableWnd* wnd = PlotTable(*v, PT_NUM_PREDICTION, 81);
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(wnd->IsShown());
    EXPECT_EQ(wnd->GetNumberRows(), 5);
    EXPECT_EQ(wnd->GetNumberCols(), 2);
    EXPECT_EQ(wnd->GetColLabelValue(0), "Predicted");
    EXPECT_EQ(wnd->GetColLabelValue(1), "Deviation");
    // The sample names are row labels and their heading sits in the corner, which is why the table
    // has two columns and not three.
    EXPECT_EQ(wnd->GetCornerLabelValue(), "Sample");
    // Pins the length of the formatted text and leaves the number itself open.
    EXPECT_EQ(wnd->GetCellValue(0, 0).size(), 10u);
    // The table sits below the header line, inside the pane.
    EXPECT_GT(wnd->GetPosition().y, 0);
    // The streamed part is evaluated only when the check fails, so boxes[0] is not read while the
    // list is empty.
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    EXPECT_FALSE(SaveScreenshot("table-prediction").empty());
}

TEST_F(TablePlotWindowTest, PredictionResultsOpenOnThePredictionsWithTheirTable)
{
    RegisterPlotSelRecords();
    // These registrations are local to the test, so they end before the fixture's destructor runs.
    // The window is therefore closed by hand in the last line.
    auto plots = ScopedPredefinedPlots();
    const struct {
        const char* what;
        std::unique_ptr<CResData> (*make)(test::TempDir&);
    } cases[] = {{"prediction", &psel_test::MakePrediction},
                 {"three-way prediction", &psel_test::Make3DPrediction}};
    // Each case opens a further tab in the same window, and Open returns the view of the newest
    // one. The screenshot after the loop thus shows the three-way prediction.
    for (const auto& c : cases) {
        CViewerWxView* v = Open(c.make(tmp), c.what);
        ASSERT_NE(v, nullptr) << c.what;
        // The deviation plot in the upper half, the prediction table below it.
        EXPECT_EQ(Pane(*v, 1).GetPlotID(), 63) << c.what;
        EXPECT_TRUE(Pane(*v, 1).HasPlot()) << c.what;
        EXPECT_EQ(Pane(*v, 2).GetPlotID(), 81) << c.what;
        EXPECT_EQ(Pane(*v, 2).GetCurPlotType(), PT_NUM_PREDICTION) << c.what;
        EXPECT_TRUE(Pane(*v, 2).HasPlot()) << c.what;
        v->GetSplit()->Refresh();
        v->GetSplit()->Update();
        PumpEvents(20);
        for (const auto& b : hooks.boxes)
            ADD_FAILURE() << c.what << ": " << b.text;
        EXPECT_TRUE(hooks.internalErrors.empty()) << c.what << ": " << hooks.LastInternalError();
    }
    EXPECT_FALSE(SaveScreenshot("prediction-default-plot").empty());
    CloseWindow();
}

TEST_F(TablePlotWindowTest, FullScreenBuildsTheTableInTheDialogAndAfterIt)
{
    CViewerWxView* v = Open(psel_test::MakePrediction(tmp), "prediction");
    ASSERT_NE(v, nullptr);
    CDocData& dd = v->GetModel()->GetViewer().GetDocData();
    tableplots::SetSelYVar(dd, 1);
    tableplots::SetSelPC(dd, 2);
    ASSERT_NE(PlotTable(*v, PT_NUM_PREDICTION, 81), nullptr);
    // The same layout serves the pane and the full-screen dialog, so one pointer can follow the
    // builds in both.
    auto* layout = dynamic_cast<CNumericLayout*>(Pane(*v, 0).FindLayout());
    ASSERT_NE(layout, nullptr);
    // The version rises with a build. If it is 3 here, it must be at least 4 after the dialog and
    // at least 5 once the pane has its table back.
    const uint32_t v0 = layout->GetTableVersion();
    int nRows = -1;
    bool bShown = false;
    // Queued before the dialog opens, because ShowFullScreen returns only after the dialog has
    // closed. The lambda runs in the dialog's event loop, which keeps the captured locals alive
    // while it works.
    frame->CallAfter([&] {
        PumpEvents(10);
        // The cast gives null both when no window has that name and when it is of another type;
        // bShown and nRows then keep their starting values and the checks below fail.
        auto* dlg = dynamic_cast<CFullScreenDlg*>(wxWindow::FindWindowByName("viewerFullScreen"));
        if (dlg) {
            if (CViewerTableWnd* t = dlg->GetTableWnd()) {
                // The values are copied out now because the dialog's table cannot be asked once
                // the dialog is gone.
                bShown = t->IsShown();
                nRows = t->GetNumberRows();
            }
            SaveScreenshot("table-full-screen");
            // A left click closes the full-screen dialog, and that lets ShowFullScreen return.
            wxMouseEvent click(wxEVT_LEFT_DOWN);
            click.SetEventObject(dlg);
            dlg->GetEventHandler()->ProcessEvent(click);
        }
    });
    ShowFullScreen(frame, *v->GetActivePaneView());
    EXPECT_TRUE(bShown);
    EXPECT_EQ(nRows, 5);
    EXPECT_GT(layout->GetTableVersion(), v0);
    // Taken before any events are pumped, so that the pane's own rebuild is told apart from the
    // one in the dialog.
    const uint32_t v1 = layout->GetTableVersion();
    PumpEvents(10);
    // Back in the pane the table is built again for the pane's window.
    EXPECT_GT(layout->GetTableVersion(), v1);
    ASSERT_NE(PaneWnd(*v, 0).GetTableWnd(), nullptr);
    EXPECT_TRUE(PaneWnd(*v, 0).GetTableWnd()->IsShown());
    EXPECT_EQ(PaneWnd(*v, 0).GetTableWnd()->GetNumberRows(), 5);
}

TEST_F(TablePlotWindowTest, ClassificationTableFollowsTheLevel)
{
    CViewerWxView* v = Open(viewer_test::MakeOliveOilClassification(tmp.path().string(), 2), "classes");
    ASSERT_NE(v, nullptr);
    CDocData& dd = v->GetModel()->GetViewer().GetDocData();
    dd.m_nSignificanceLevel = 4;
    CViewerTableWnd* wnd = PlotTable(*v, PT_NUM_CLASS, 62);
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(wnd->GetNumberRows(), 16);
    EXPECT_EQ(wnd->GetNumberCols(), 2);
    EXPECT_FALSE(SaveScreenshot("table-classification").empty());
    auto* layout = dynamic_cast<CClassTabLayout*>(Pane(*v, 0).FindLayout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->GetBuiltSigLevel(), 4);
    // Copied as a string because the redraw below replaces the window it comes from.
    const std::string rowName = wnd->GetRowLabelValue(0).utf8_string();
    dd.m_nSignificanceLevel = 6;
    // Changing the level in the data does not rebuild the table by itself; the redraw finds the
    // new level and builds again.
    v->GetActivePaneView()->RedrawOne(0, 4);
    PumpEvents(10);
    EXPECT_EQ(layout->GetBuiltSigLevel(), 6);
    // The new build has a window of its own, with the same rows.
    wnd = PaneWnd(*v, 0).GetTableWnd();
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(wnd->IsShown());
    EXPECT_EQ(wnd->GetNumberRows(), 16);
    EXPECT_EQ(wnd->GetRowLabelValue(0).utf8_string(), rowName);
    // Goes through all 16 rows and 2 columns: every cell has to hold one of four one-character
    // marks, and a blank is a valid one.
    for (int r = 0; r < wnd->GetNumberRows(); ++r)
        for (int c = 0; c < 2; ++c) {
            const std::string s = wnd->GetCellValue(r, c).utf8_string();
            EXPECT_TRUE(s == "*" || s == " " || s == "?" || s == "m") << s;
        }
}

TEST_F(TablePlotWindowTest, NumericalViewOfTheScores)
{
    CViewerWxView* v = Open(viewer_test::MakeOliveOilPca(), "oliveoil");
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(Pane(*v, 0).HasPlot());
    // The numerical layout is already there beside the graphical one before the view is switched.
    ASSERT_NE(dynamic_cast<CTableLayout*>(Pane(*v, 0).m_pNumLayout.get()), nullptr);
    ASSERT_TRUE(v->RunCommand(ID_VIEW_NUMERICAL));
    PaneWnd(*v, 0).Invalidate(true);
    PumpEvents(10);
    CViewerTableWnd* wnd = PaneWnd(*v, 0).GetTableWnd();
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(wnd->IsShown());
    EXPECT_EQ(wnd->GetNumberRows(), 16);
    EXPECT_EQ(wnd->GetNumberCols(), 2);
    {
        // No column header is cut: each column is at least as wide as its name.
        wxClientDC dc(wnd);
        // Text width depends on the font, and a new device context does not start with the grid's
        // label font, so the measure would be wrong without this.
        dc.SetFont(wnd->GetLabelFont());
        for (int c = 0; c < wnd->GetNumberCols(); ++c)
            EXPECT_GE(wnd->GetColSize(c), dc.GetTextExtent(wnd->GetColLabelValue(c)).x) << c;
    }
    // The document's marked samples are highlighted in the columns over samples.
    v->GetModel()->GetViewer().GetMarkedSams() = CSet("3");
    v->GetActivePaneView()->RedrawOne(0, 4);
    PumpEvents(10);
    CViewerTable* table = PaneTable(Pane(*v, 0));
    ASSERT_NE(table, nullptr);
    // Samples count from 1 and rows from 0: marked sample 3 is row 2, while row 1, sample 2, stays
    // unmarked.
    EXPECT_TRUE(table->IsMarked(2, 1));
    EXPECT_FALSE(table->IsMarked(1, 1));
    EXPECT_FALSE(SaveScreenshot("table-numerical").empty());
    ASSERT_TRUE(v->RunCommand(ID_VIEW_GRAPHICAL));
    PumpEvents();
    // Going back to the graphical view takes the table window away, so pointers to it must not be
    // used after the command.
    EXPECT_EQ(PaneWnd(*v, 0).GetTableWnd(), nullptr);
}

TEST_F(TablePlotWindowTest, PrintPreviewOfASixtyRowTable)
{
    CViewerWxView* v = Open(viewer_test::MakeOliveOilPca(), "oliveoil");
    ASSERT_NE(v, nullptr);
    // A prediction table of 60 rows put into pane 0 by hand.
    CSubView& pane = Pane(*v, 0);
    // Created with new because the pane's plot list holds raw pointers that are released with
    // delete, as the loop below does for the old plots.
    auto* plot = new CPredTabPlot;
    plot->m_nRows = 60;
    plot->m_nCols = 3;
    plot->m_ColNames = {"Sample", "Predicted", "Deviation"};
    plot->m_PredTab.SetSize(60, 3);
    // The first value column runs from 50 to 64.75 in steps of 0.25, the second repeats 0 to 0.06
    // every seven rows, and the third is missing throughout.
    for (int32_t r = 0; r < 60; ++r) {
        plot->m_RowNames.push_back("Sample " + std::to_string(r + 1));
        plot->m_PredTab(r, 0) = 50.0f + 0.25f * float(r);
        plot->m_PredTab(r, 1) = 0.01f * float(r % 7);
        plot->m_PredTab(r, 2) = fMissing;
    }
    // The old plots are freed before the list is overwritten, as their pointers would be lost
    // otherwise. The current plot is then set anew, since it may point to one of them.
    for (CPlot* p : pane.m_PlotList)
        delete p;
    pane.m_PlotList = {plot};
    pane.m_pCurPlot = plot;
    // No DoPlot runs in this test, so the plot type, ID, view state and allowed commands are set
    // by hand to agree with the new plot.
    pane.m_nCurPlotType = PT_NUM_PREDICTION;
    pane.SetPlotID(81);
    pane.m_State.m_bGraphic = false;
    pane.m_AllowedCommands.SetForPlotType(PT_NUM_PREDICTION, 0);
    auto layout = std::make_unique<CPredTabLayout>();
    // The layout receives the address of the pane's own list, which must already hold the new plot
    // when the redraw builds the table.
    layout->Init(&pane, &v->GetModel()->GetViewer().GetDocData(), &pane.m_PlotList, &pane.GetSubOpt());
    pane.m_pPlotLayout = std::move(layout);
    // This layout was made for the scores plot that has just been deleted.
    pane.m_pNumLayout.reset();
    v->GetActivePaneView()->RedrawOne(0, 4);
    PumpEvents(10);
    EXPECT_NE(PaneTableLayout(pane), nullptr);
    EXPECT_FALSE(pane.m_State.m_bGraphic);
    ASSERT_NE(PaneWnd(*v, 0).GetTableWnd(), nullptr);
    EXPECT_EQ(PaneWnd(*v, 0).GetTableWnd()->GetNumberRows(), 60);

    // Answers the print choice in code, so that no dialog waits for a user.
    SetPrintChoiceAsker([](wxWindow*, bool& bAll) {
        bAll = false;
        return true;
    });
    CViewerView* pv = v->GetActivePaneView();
    ASSERT_NE(pv, nullptr);
    // Null is an accepted outcome here: the test is then skipped, not failed.
    wxWindow* preview = PreviewViewerPane(frame, *pv);
    if (!preview)
        GTEST_SKIP() << "no print preview without printer settings";
    PumpEvents(20);
    auto* pf = dynamic_cast<wxPreviewFrame*>(preview);
    ASSERT_NE(pf, nullptr);
    EXPECT_FALSE(SaveScreenshot("table-print-preview").empty());
    // True means the close cannot be vetoed. The frame is destroyed later from the event loop, so
    // events are pumped before the test ends.
    preview->Close(true);
    PumpEvents();
}

} // namespace
} // namespace test
