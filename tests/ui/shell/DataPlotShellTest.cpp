// The Plot menu of a table's tab opens data viewer tabs that follow the table; a result's data
// open in an interaction editor tab; the two plot dialogs.

#include "HelpWalk.h"
#include "ShellFixture.h"

#include "editing/DataPlots.h"
#include "editing/EditorScopeInfo.h"
#include "editing/IntEditorDoc.h"
#include "editing/StatsScope.h"
#include "plotting/Graph3DLayout.h"
#include "plotting/GraphLayout.h"
#include "plotting/PaneFactories.h"
#include "plotting/Plot.h"
#include "plotting/SubView.h"
#include "plotting/ViewerContext.h"
#include "store/SubOpt.h"
#include "store/UserDefs.h"
#include "store/ViewerDefs.h"
#include "support/ScriptedScopeDlgs.h"
#include "support/ui/UserWalk.h"
#include "ui/editdlgs/VecChoiceDlgsWx.h"
#include "ui/editor/DataPlotsWx.h"
#include "ui/editor/GridWnd.h"
#include "ui/sets/ScopeDlgsWx.h"
#include "ui/viewer/ViewerWindows.h"
#include "ui/viewer/ViewerWx.h"
#include "viewing/ViewerOptions.h"
#include "viewing/ViewerView.h"

#include <wx/aui/auibar.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <set>

namespace test {
namespace {

// Opens a small table in the real frame, selects columns or rows, runs a plot command and checks
// the tab that comes to the front, its pane and what the pane has drawn. Renderer and ViewerView
// both start from the active tab, so the first gives null while a viewer is in front and the
// second while a table is; tests therefore fetch table objects before plotting, or close the
// viewer before they plot again. The default plot layout is shared state read through
// ViewerCurViewerDefs, so it is set before a plot is opened and set again at the end. The last
// tests turn to a result's interaction editor and to dialogs built directly on their models.
class DataPlotShellTest : public ShellFixture {
protected:
    // Set before anything is opened. The tests that close a table or a result expect the tabs
    // opened on it to go as well.
    DataPlotShellTest() { core->GetCurUserDefs()->SetGnKillSubwinsOnClose(true); }
    // The body runs before the members are destroyed, so the plot dialogs are installed while
    // scopeDlgs still exists.
    ~DataPlotShellTest() override { InstallDataPlotDialogs(); }
    ScriptedScopeDlgs scopeDlgs;

    /// A saved table of 3 variables and 6 samples whose cell (c, r) holds 10 c + r, open in a tab.
    CStdEditorDoc* OpenTable()
    {
        // The value names its cell: column 2, row 3 holds 23, and no two cells are alike, so a
        // plot that read the wrong column or row would show it.
        return OpenSavedTable(
            "wine.00D", 3, 6, [](int32_t c, int32_t r) { return float(10 * c + r); }, false);
    }
    CGridRenderer* Renderer() const
    {
        // The cast of the view is tried only when there is a child frame, so an empty main window
        // gives null too.
        auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
        auto* view = child ? dynamic_cast<CEditorWxView*>(child->GetView()) : nullptr;
        return view ? view->GetRenderer() : nullptr;
    }
    CViewerWxView* ViewerView() const
    {
        auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
        return child ? dynamic_cast<CViewerWxView*>(child->GetView()) : nullptr;
    }
    // False both for a disabled item and for one that is not in the main frame's menu bar.
    bool MenuEnabled(int32_t nCommand)
    {
        // The items' states are brought up to date first; otherwise the answer could be that of an
        // earlier selection.
        frame->DoMenuUpdates();
        wxMenuItem* item = frame->GetMenuBar()->FindItem(shell::MenuId(nCommand));
        return item && item->IsEnabled();
    }
    /// Selects the table's columns nFirst..nLast, chooses Plot > sPlot and hands out the viewer
    /// tab's view and its first pane.
    void PlotColumns(int32_t nFirst, int32_t nLast, const std::string& sPlot, CViewerWxView*& view,
                     CSubView*& pane)
    {
        // A failed ASSERT leaves only this helper, which is why it returns void and hands its
        // results out by reference. Callers wrap it in ASSERT_NO_FATAL_FAILURE so that they stop
        // as well and do not use null pointers.
        ASSERT_NE(Renderer(), nullptr);
        // Replacing drops any selection left by an earlier plot, so the number of selected columns
        // is just nLast - nFirst + 1.
        Renderer()->SelectCols(nFirst, nLast, SEL_REPLACE);
        ASSERT_TRUE(ChooseMenu(*frame, {"Plot", sPlot}));
        PumpEvents();
        // The viewer's tab is in front from here on, so Renderer gives null until that tab is
        // closed.
        view = ViewerView();
        ASSERT_NE(view, nullptr);
        pane = dynamic_cast<CSubView*>(view->GetViewer()->GetSubView(0));
        ASSERT_NE(pane, nullptr);
    }
    /// Closes the active data viewer's tab and waits until no data viewer is left.
    void CloseViewer()
    {
        // The command closes whichever tab is current, so the viewer must be in front. The wait is
        // for an empty list of viewers and suits tests that have one viewer open at a time.
        EXPECT_TRUE(frame->RunCommand(shell::ID_WINDOW_CLOSE_CURRENT));
        PumpUntil([&] { return shell->GetDatViewerTemplate().GetDocuments().empty(); });
    }
    /// Clicks the right-hand zone of a pane's plot (8/10 across, half-way down), which must lie in
    /// the plot's frame: the turning pointer turns the box from there.
    void ClickRightHandZone(wxWindow& wnd, const CSubView& pane)
    {
        // Worked out from the client area: in a window of 500 by 400 pixels the click lands at
        // (400, 200).
        const wxSize size = wnd.GetClientSize();
        const SDevRect& frameRect = pane.m_State.m_rcFrame;
        const int x = size.x * 8 / 10, y = size.y / 2;
        // The frame rectangle comes from the pane's last drawing, so the plot must have been drawn
        // before this is called. A point outside it would make the later angle check meaningless,
        // so the test stops here.
        ASSERT_TRUE(RectContains(frameRect, x, y))
            << frameRect.left << " " << frameRect.right << " " << size.x;
        ClickAt(wnd, x, y);
    }
};

TEST_F(DataPlotShellTest, TwoSelectedColumnsOpenAScatterPlotThatFollowsTheTable)
{
    CStdEditorDoc* table = OpenTable();
    ASSERT_NE(table, nullptr);
    // Kept now, because the plot's tab becomes the active one and the table's tab is needed again
    // for the late events and for the closing.
    wxMDIChildFrame* tableTab = frame->GetActiveChild();
    CGridRenderer* r = Renderer();
    ASSERT_NE(r, nullptr);
    // Also taken before plotting: the grid window is reached through this view once its tab is
    // hidden.
    auto* tableView = dynamic_cast<CEditorWxView*>(dynamic_cast<wxDocMDIChildFrame*>(tableTab)->GetView());
    ASSERT_NE(tableView, nullptr);

    // Nothing selected: no plot is offered.
    EXPECT_FALSE(MenuEnabled(ID_PLOT_LINE));
    // The command itself must refuse as well, not only its menu item look disabled.
    EXPECT_FALSE(frame->RunCommand(ID_PLOT_2DSCATTER));
    // Two columns are enough for a line and a 2D scatter plot, but one short of a 3D scatter.
    r->SelectCols(1, 2, SEL_REPLACE);
    EXPECT_TRUE(MenuEnabled(ID_PLOT_2DSCATTER));
    EXPECT_TRUE(MenuEnabled(ID_PLOT_LINE));
    EXPECT_FALSE(MenuEnabled(ID_PLOT_3DSCATTER));
    EXPECT_FALSE(MenuEnabled(ID_PLOT_MATRIX3D));

    EXPECT_TRUE(frame->RunCommand(ID_PLOT_2DSCATTER));
    PumpEvents();
    ASSERT_EQ(shell->GetDatViewerTemplate().GetDocuments().size(), 1u);
    wxMDIChildFrame* plotTab = frame->GetActiveChild();
    // The plot must open in a tab of its own and not take over the table's.
    ASSERT_NE(plotTab, tableTab);
    EXPECT_EQ(plotTab->GetTitle(), "wine - 2D Scatter Plot");
    CViewerWxView* view = ViewerView();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->GetText().find("Data table: wine"), std::string::npos) << view->GetText();
    EXPECT_EQ(view->GetReadOnlyText(), "R");
    auto* dv = dynamic_cast<CDatViewerDoc*>(view->GetCoreDoc());
    ASSERT_NE(dv, nullptr);
    auto* pane = dynamic_cast<CSubView*>(dv->GetSubView(0));
    ASSERT_NE(pane, nullptr);
    // The two columns make one plot, one drawn against the other.
    ASSERT_EQ(pane->GetNoOfPlots(), 1);
    // Ready to draw, or drawn once its tab was painted.
    EXPECT_TRUE(pane->GetDrawState() == SV_DRAW_READY || pane->GetDrawState() == REDRAW_COPY);
    // The table's status panes do not stay up on the viewer's tab, which shows only its read-only
    // state: a data viewer is always "R".
    wxStatusBar* bar = frame->GetStatusBar();
    ASSERT_NE(bar, nullptr);
    // The expected text of each status field: "R" in the one at NUM_PANES + 1 and nothing in the
    // others.
    auto viewerPane = [](int i) { return i == CMainFrame::NUM_PANES + 1 ? "R" : ""; };
    // Starts at NUM_PANES, so the main frame's own fields before it are left out of the check.
    for (int i = CMainFrame::NUM_PANES; i < bar->GetFieldsCount(); ++i)
        EXPECT_EQ(bar->GetStatusText(i), viewerPane(i)) << i;
    // Nor do they come back from the hidden table: a late activation or pointer crossing of its grid
    // (the display delivers them when it can) leaves them empty.
    {
        // The events are made by hand and handed straight to their windows, so the case is tested
        // at each run and does not wait for the display to produce it.
        wxActivateEvent late(wxEVT_ACTIVATE, true, tableTab->GetId());
        late.SetEventObject(tableTab);
        tableTab->GetEventHandler()->ProcessEvent(late);
        wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
        leave.SetEventObject(tableView->GetEditorWnd());
        tableView->GetEditorWnd()->GetEventHandler()->ProcessEvent(leave);
        PumpEvents();
        // The late activation must not bring the table back to the front either.
        EXPECT_EQ(frame->GetActiveChild(), plotTab);
        for (int i = CMainFrame::NUM_PANES; i < bar->GetFieldsCount(); ++i)
            EXPECT_EQ(bar->GetStatusText(i), viewerPane(i)) << i;
    }
    EXPECT_FALSE(SaveScreenshot("data-viewer-2d-scatter").empty());
    // The viewer tab has no Plot commands of its own.
    EXPECT_FALSE(frame->RunCommand(ID_PLOT_LINE));

    // A plotted cell changes: the plot reads it again.
    table->GetRawData()->GetRawDataMatrix()->SetValue(-5.0f, 2, 3, 0);
    // The value was written straight into the matrix, so the test sends the notification itself.
    // The cell is given row first here, (3, 2), where SetValue took column 2 and then row 3.
    table->GetDocLinkHandler()->NOTIFY_ValueChanged(table->GetDocLinkHandler(), 3, 2);
    PumpEvents();
    ASSERT_EQ(pane->GetNoOfPlots(), 1);
    // Plot vectors are counted from 1 and their buffers from 0, so this is the second column's
    // third sample: 23 before the change, -5 after it. The vector is fetched again after the
    // events were handled, as the update may have rebuilt it.
    EXPECT_EQ(pane->GetFirstPlot()->GetPlotVector(2)->GetData().GetBuffer()[2], -5.0f);

    // Closing the table closes its viewer.
    tableTab->Activate();
    // Told to the frame directly as well, so that the close command meets the table as the current
    // tab even if the display's own activation event has not come yet.
    frame->OnChildActivated(tableTab);
    PumpEvents();
    EXPECT_TRUE(frame->RunCommand(shell::ID_WINDOW_CLOSE_CURRENT));
    // Waits for no tab at all, not just for the table's to go, since the viewer must leave with
    // it.
    PumpUntil([&] { return frame->GetActiveChild() == nullptr; });
    EXPECT_TRUE(shell->GetDatViewerTemplate().GetDocuments().empty());
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(DataPlotShellTest, ThePlotMenuAndButtonsFollowEveryChangeOfTheSelection)
{
    // Each selection as the user leaves it, then the Plot menu's items by their labels and the
    // Plots bar's buttons after an idle pass: enabled by how many columns or rows are selected.
    ASSERT_NE(OpenTable(), nullptr); // 3 columns, 6 rows
    // One pointer serves the whole test: no plot is opened, so the table's tab stays in front.
    CGridRenderer* r = Renderer();
    ASSERT_NE(r, nullptr);
    auto* bar = dynamic_cast<wxAuiToolBar*>(frame->GetBars().GetBar(CAppCore::EdPlotsToolBar));
    ASSERT_NE(bar, nullptr);
    const struct {
        const char* label;
        int32_t nCommand;
    } plots[] = {{"Line", ID_PLOT_LINE},
                 {"2D Scatter", ID_PLOT_2DSCATTER},
                 {"3D Scatter", ID_PLOT_3DSCATTER},
                 {"Matrix", ID_PLOT_MATRIX},
                 {"Normal Probability", ID_PLOT_NORMALPROBABILITY},
                 {"Histogram", ID_PLOT_HISTOGRAM},
                 {"Matrix 3-D", ID_PLOT_MATRIX3D}};
    // The set type makes the numbers mean samples, so SelectFromSet picks rows; the text may list
    // rows that are not neighbours.
    auto rows = [](const char* text) {
        CSet set(text);
        set.SetSetType(SET_ANYSAMS);
        return set;
    };
    // Each case changes the selection the case before it left, so their order matters. Rows 1 to 6
    // less 2 to 5 leave 1 and 6, taking 6 off leaves one, and adding 3 and 6 makes three. One
    // selected vector allows the probability plot and the histogram, two the 2D scatter, three the
    // 3D scatter; six leave only Line and Matrix. Matrix 3-D is expected in none of them.
    const struct {
        const char* what;
        std::function<void()> select;
        std::set<std::string> enabled;
    } cases[] = {
        {"nothing", [&] { r->ClearSelection(); }, {}},
        {"one column",
         [&] { r->SelectCol(2, SEL_REPLACE); },
         {"Line", "Matrix", "Normal Probability", "Histogram"}},
        {"a second column", [&] { r->SelectCol(3, SEL_ADD); }, {"Line", "2D Scatter", "Matrix"}},
        {"a third column", [&] { r->SelectCol(1, SEL_ADD); }, {"Line", "3D Scatter", "Matrix"}},
        {"the first of three off", [&] { r->SelectCol(1, SEL_REMOVE); }, {"Line", "2D Scatter", "Matrix"}},
        {"the last of two off",
         [&] { r->SelectCol(3, SEL_REMOVE); },
         {"Line", "Matrix", "Normal Probability", "Histogram"}},
        {"every row instead", [&] { r->SelectRows(1, 6, SEL_REPLACE); }, {"Line", "Matrix"}},
        {"rows 2 to 5 off", [&] { r->SelectRows(2, 5, SEL_REMOVE); }, {"Line", "2D Scatter", "Matrix"}},
        {"the last row off",
         [&] { r->SelectRow(6, SEL_REMOVE); },
         {"Line", "Matrix", "Normal Probability", "Histogram"}},
        {"rows 1, 3 and 6",
         [&] { r->SelectFromSet(rows("3,6"), SEL_ADD); },
         {"Line", "3D Scatter", "Matrix"}},
        {"all three off", [&] { r->SelectFromSet(rows("1,3,6"), SEL_REMOVE); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.select();
        // The tool bar's buttons are refreshed in idle time and the menu items by DoMenuUpdates,
        // so both are run before either is read.
        wxTheApp->ProcessIdle();
        frame->DoMenuUpdates();
        for (const auto& p : plots) {
            SCOPED_TRACE(p.label);
            // The expected sets hold menu labels, so a label here must be spelled exactly as in
            // the plots table above.
            const bool bEnabled = c.enabled.count(p.label) > 0;
            wxMenuItem* item = FindMenuPath(*frame, {"Plot", p.label});
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->IsEnabled(), bEnabled);
            // Matrix 3-D is checked in the menu only, the other plots in both places.
            if (p.nCommand != ID_PLOT_MATRIX3D) {
                EXPECT_EQ(bar->GetToolEnabled(shell::MenuId(p.nCommand)), bEnabled);
            }
        }
    }
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(DataPlotShellTest, ADataViewerHasItsOwnMenusAndSavesItsPlot)
{
    ASSERT_NE(OpenTable(), nullptr);
    ASSERT_NE(Renderer(), nullptr);
    Renderer()->SelectCols(1, 2, SEL_REPLACE);
    ASSERT_TRUE(ChooseMenu(*frame, {"Plot", "2D Scatter"}));
    PumpEvents();
    CViewerWxView* view = ViewerView();
    ASSERT_NE(view, nullptr);
    // Taken from the child frame, since an MDI child may carry its own menu bar, which stands in
    // for the main frame's while the child is active.
    wxMenuBar* bar = frame->GetActiveChild()->GetMenuBar();
    ASSERT_NE(bar, nullptr) << "the data viewer's tab has no menu bar of its own";
    EXPECT_EQ(bar->FindMenu("Plot"), wxNOT_FOUND);
    // The plain Save must be absent; the File menu offers Save Plot... in this tab.
    EXPECT_EQ(FindMenuPath(*frame, {"File", "Save"}), nullptr);
    const std::string png = tmp.File("data.png");
    {
        // Set up before the menu choice, because the path is typed while the file dialog is open.
        ModalAnswer save("Save Plot", [&](wxDialog&) {
            SaveScreenshot("data-viewer-save-plot-dialog");
            TypeFilePath(png);
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Save Plot..."}));
        PumpUntil([&] { return save.Done(); });
    }
    // Gives the saving that follows the dialog time to finish before the file is read.
    PumpEvents(5);
    wxImage img;
    ASSERT_TRUE(img.LoadFile(wxString::FromUTF8(png), wxBITMAP_TYPE_PNG));
    // The picture is as large as the plot's own window, so neither the tab's frame nor the bars
    // are part of it.
    EXPECT_EQ(img.GetSize(), view->GetPlotWindow()->GetClientSize());
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST_F(DataPlotShellTest, ADataViewersTabShowsTheViewerBarsWithItsPlotsBarAndAResultsTabItsSourceBar)
{
    // All viewer bars are enabled first, so one that stays hidden below does so because of the
    // kind of tab and not because it was switched off. The loop relies on these bars having
    // consecutive enumerator values.
    for (int i = CAppCore::VwGeneralToolBar; i <= CAppCore::VwMarkingToolBar; ++i)
        core->GetCtrlBar(static_cast<CAppCore::CtrlBar>(i)).Enable();
    auto shown = [&](CAppCore::CtrlBar n) { return frame->GetBars().GetPane(n).IsShown(); };
    ASSERT_NE(OpenTable(), nullptr);
    Renderer()->SelectCols(1, 3, SEL_REPLACE);
    ASSERT_TRUE(ChooseMenu(*frame, {"Plot", "3D Scatter"}));
    PumpEvents(5);
    ASSERT_NE(ViewerView(), nullptr);
    for (CAppCore::CtrlBar n : {CAppCore::VwGeneralToolBar, CAppCore::VwMainToolBar, CAppCore::VwPlotsToolBar,
                                CAppCore::VwDrawToolBar, CAppCore::VwMarkingToolBar})
        EXPECT_TRUE(shown(n)) << n;
    // A data viewer has no result behind it, so the source bar stays away, and the editor's bar
    // must have gone with the table's tab.
    EXPECT_FALSE(shown(CAppCore::VwSourceToolBar));
    EXPECT_FALSE(shown(CAppCore::EdMainToolBar));
    EXPECT_FALSE(SaveScreenshot("data-viewer-bars").empty());

    // The data viewer is still open behind the new result tab, so the bars must follow the active
    // tab and not the set of open ones: Source comes and Plots goes.
    ASSERT_NE(core->NewViewerDocument(SmallPca(), "source"), nullptr);
    PumpEvents(5);
    EXPECT_TRUE(shown(CAppCore::VwMainToolBar));
    EXPECT_TRUE(shown(CAppCore::VwSourceToolBar));
    EXPECT_FALSE(shown(CAppCore::VwPlotsToolBar));
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST_F(DataPlotShellTest, TheSelectedColumnsPlotAsAMatrixInEveryLayout)
{
    CStdEditorDoc* table = OpenTable();
    ASSERT_NE(table, nullptr);
    CViewerDefs& defs = ViewerCurViewerDefs();
    const struct {
        int32_t layout;
        const char* screen;
    } kCases[] = {{PL_MAT_MAP, "data-viewer-matrix-map"},
                  {PL_MAT_CONTOUR, "data-viewer-matrix-contour"},
                  {PL_MAT_BARS, "data-viewer-matrix-bars"},
                  {PL_MAT_LANDSCAPE, "data-viewer-matrix-landscape"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.screen);
        // The new pane takes its layout from this default, so it has to be set before the plot is
        // opened.
        defs.Set_nPlotLayout(c.layout, PT_MAT);
        CViewerWxView* view = nullptr;
        CSubView* pane = nullptr;
        ASSERT_NO_FATAL_FAILURE(PlotColumns(1, 3, "Matrix", view, pane));
        // The three columns together make one matrix plot, not one plot each.
        EXPECT_EQ(pane->GetNoOfPlots(), 1);
        ASSERT_NE(pane->m_pPlotLayout, nullptr);
        // Checked on the pane itself, so a fallback to another layout would not pass unnoticed.
        EXPECT_EQ(pane->m_pPlotLayout->m_nLayout, c.layout);
        EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
        EXPECT_FALSE(SaveScreenshot(c.screen).empty());
        // Brings the table back to the front; the next round's PlotColumns needs its grid.
        CloseViewer();
    }
    // Sets the default explicitly, so it does not depend on which layout the table of cases ends
    // with.
    defs.Set_nPlotLayout(PL_MAT_LANDSCAPE, PT_MAT);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST_F(DataPlotShellTest, EditOptionsLabelsAMatrixMapByPositionOnFileOrNotAtAll)
{
    CStdEditorDoc* table = OpenTable();
    ASSERT_NE(table, nullptr);
    CMatrix* m = table->GetRawData()->GetRawDataMatrix();
    // The samples are counted from 1 and the name list from 0, so "Wine1" goes to index 0 and
    // "Wine6" to index 5.
    for (int32_t r = 1; r <= 6; ++r)
        m->GetRowNames()[size_t(r - 1)]->SetName(("Wine" + std::to_string(r)).c_str());
    for (int32_t c = 1; c <= 3; ++c)
        m->GetColNames()[size_t(c - 1)]->SetName(("Acid" + std::to_string(c)).c_str());
    CViewerDefs& defs = ViewerCurViewerDefs();
    // Kept so that the end of the test can put the shared default back.
    const int32_t nOldLayout = defs.GetDefaultLayout(PT_MAT);
    defs.Set_nPlotLayout(PL_MAT_MAP, PT_MAT);
    CViewerWxView* view = nullptr;
    CSubView* pane = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlotColumns(1, 3, "Matrix", view, pane));
    ASSERT_NE(pane->m_pPlotLayout, nullptr);
    EXPECT_EQ(pane->m_pPlotLayout->m_nLayout, PL_MAT_MAP);
    EXPECT_FALSE(SaveScreenshot("data-viewer-matrix-labels-names").empty());

    // The abscissa's label texts of the pane's last drawing (the samples run along it).
    auto drawn = [&] {
        // The pending redraw must be through before the labels are read, or they would be those of
        // the previous setting.
        PumpEvents(10);
        std::set<std::string> out;
        // Empty texts are skipped and repeated ones fall together in the set, so a count is 1 for
        // a label that was drawn and 0 for one that was not. Another kind of layout gives an empty
        // set.
        if (auto* l = dynamic_cast<CGraphLayout*>(pane->m_pPlotLayout.get()))
            for (const std::string& t : l->m_saLabels)
                if (!t.empty())
                    out.insert(t);
        return out;
    };
    EXPECT_EQ(drawn().count("Wine6"), 1u);
    EXPECT_EQ(drawn().count("Wine1"), 1u);

    const struct {
        const char* radio;
        int32_t label;
        const char* screen;
        // The second step lists "(6)" as hidden because the first step showed it: switching labels
        // off must remove the positions as well as the names.
        std::vector<const char*> shown, hidden;
    } kSteps[] = {
        {"Position on File",
         LL_POS_ON_FILE,
         "data-viewer-matrix-labels-position-on-file",
         {"(1)", "(3)", "(6)"},
         {"Wine6", "Wine1"}},
        {"None", LL_NONE, "data-viewer-matrix-labels-none", {}, {"(6)", "Wine6", "Wine1"}},
    };
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.radio);
        // Both start as true, the wrong answer, so a handler that did not run or stopped early
        // fails the checks after the dialog.
        bool bLevelOffered = true, bPartsEnabled = true;
        {
            ModalAnswer ok("Options", [&](wxDialog& d) {
                // A matrix is never labelled by level names.
                wxWindow* level = FindByLabel(d, "Variable Level Indication Name");
                // A missing choice counts as not offered, just as a disabled one does.
                bLevelOffered = level && level->IsEnabled();
                ASSERT_TRUE(ClickLabel(d, step.radio));
                PumpEvents(5);
                // Only names are cut into parts.
                wxWindow* part = d.FindWindow(IDC_OPT_NAME_PART);
                ASSERT_NE(part, nullptr);
                bPartsEnabled = part->IsEnabled();
                SaveScreenshot(std::string(step.screen) + "-dialog");
                wxNotebook* book = FindNotebook(d);
                // When the dialog has a notebook, the button is searched on the page in front, so
                // that one of the same label on another page is not pressed instead.
                ClickLabel(book ? *book->GetCurrentPage() : static_cast<wxWindow&>(d), "OK");
            });
            ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Options..."}));
            PumpUntil([&] { return ok.Done(); });
            PumpEvents(10);
        }
        EXPECT_FALSE(bLevelOffered);
        EXPECT_FALSE(bPartsEnabled);
        // The stored option and, further down, the drawn texts are checked separately, so a
        // setting that is kept but not drawn is noticed too.
        EXPECT_EQ(pane->GetSubOpt().Get_nLabelLayout(), step.label);
        EXPECT_FALSE(SaveScreenshot(step.screen).empty());
        const std::set<std::string> texts = drawn();
        for (const char* t : step.shown)
            EXPECT_EQ(texts.count(t), 1u) << t;
        for (const char* t : step.hidden)
            EXPECT_EQ(texts.count(t), 0u) << t;
    }
    CloseViewer();
    defs.Set_nPlotLayout(nOldLayout, PT_MAT);
    // Names were the labels at the start of this test, so the label setting of matrix plots goes
    // back to them along with the layout.
    defs.Set_nLabelLayout(LL_NAME, PT_MAT);
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

// Edit > Options... of a data viewer: its Help opens the viewer's topic (it opened nothing), and F1
// opens the same.
TEST_F(DataPlotShellTest, TheOptionsHelpAndF1OpenTheViewersTopic)
{
    ASSERT_NE(OpenTable(), nullptr);
    CViewerWxView* view = nullptr;
    CSubView* pane = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlotColumns(1, 3, "Line", view, pane));
    std::pair<std::string, std::string> pages;
    {
        ModalAnswer options("Options", [&](wxDialog& d) {
            // HelpOf needs the dialog open, so it runs inside the handler and the result is
            // carried out in pages: first what F1 opened, second what the Help button opened.
            pages = HelpOf(*frame, d, "data-viewer-options-help");
            wxNotebook* book = FindNotebook(d);
            ClickLabel(book ? *book->GetCurrentPage() : static_cast<wxWindow&>(d), "Cancel");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Options..."}));
        PumpUntil([&] { return options.Done(); });
    }
    // Nothing follows the '#', so it is the page as a whole and not one of its sections.
    EXPECT_EQ(pages.first, "viewer.html#") << "F1";
    EXPECT_EQ(pages.second, "viewer.html#") << "Help";
    CloseViewer();
}

TEST_F(DataPlotShellTest, AContourZoomsToARectangleAndA3DScatterZoomsIn)
{
    CStdEditorDoc* table = OpenTable();
    ASSERT_NE(table, nullptr);
    CViewerDefs& defs = ViewerCurViewerDefs();
    const int32_t nOldLayout = defs.GetDefaultLayout(PT_MAT);
    defs.Set_nPlotLayout(PL_MAT_CONTOUR, PT_MAT);
    CViewerWxView* view = nullptr;
    CSubView* pane = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlotColumns(1, 3, "Matrix", view, pane));
    ASSERT_NE(pane->m_pPlotLayout, nullptr);
    EXPECT_EQ(pane->m_pPlotLayout->m_nLayout, PL_MAT_CONTOUR);
    wxWindow* wnd = view->GetSplit()->GetPaneWnd(0);
    ASSERT_NE(wnd, nullptr);
    EXPECT_FALSE(SaveScreenshot("data-viewer-contour").empty());

    // View > Scaling > Frame and a rectangle over the samples 2 to 5 of the variables 1 to 2.
    ASSERT_TRUE(ChooseMenu(*frame, {"View", "Scaling", "Frame"}));
    PumpEvents(5);
    // A copy, not a reference: the zoom redraws the pane and may move the frame, while all points
    // of the drag must be measured on the same one.
    const SDevRect f = pane->m_State.m_rcFrame;
    ASSERT_FALSE(f.IsEmpty());
    const int w = f.right - f.left, h = f.bottom - f.top;
    wxUIActionSimulator sim;
    // Taking samples 1 to 6 as spread evenly from edge to edge, w/6 is about 1.83 and 5w/6 about
    // 5.17, nearest to the whole samples 2 and 5. In the same way h/20 is 1.1 and 3h/5 is 2.2 on
    // variables 1 to 3, nearest to 1 and 2.
    sim.MouseMove(wnd->ClientToScreen(wxPoint(f.left + w / 6, f.top + h / 20)));
    PumpEvents(3);
    sim.MouseDown();
    PumpEvents(3);
    // A stop on the way, so the pane sees the pointer moving with the button held and not just a
    // jump to the last corner.
    sim.MouseMove(wnd->ClientToScreen(wxPoint(f.left + w / 2, f.top + h / 2)));
    PumpEvents(3);
    sim.MouseMove(wnd->ClientToScreen(wxPoint(f.left + 5 * w / 6, f.top + 3 * h / 5)));
    PumpEvents(3);
    sim.MouseUp();
    // The new range is applied after the button is released; reading the limits while it is
    // pending would give the old ones.
    PumpUntil([&] { return !pane->m_State.m_bRangePending; });
    PumpEvents(10);
    // Whole elements: rows (the pane's first range) are variables, columns samples.
    const CSubViewState& st = pane->m_State;
    // Exact comparison is right here, because the limits are whole element numbers, which a float
    // holds exactly.
    EXPECT_EQ(st.m_fCurMin[0], 1.0f);
    EXPECT_EQ(st.m_fCurMax[0], 2.0f);
    EXPECT_EQ(st.m_fCurMin[1], 2.0f);
    EXPECT_EQ(st.m_fCurMax[1], 5.0f);
    EXPECT_FALSE(SaveScreenshot("data-viewer-contour-zoomed").empty());
    {
        // The screenshot is taken in the callback, while the menu is still open.
        const std::vector<std::string> labels =
            PopupMenuLabels(*wnd, [&] { SaveScreenshot("data-viewer-contour-menu"); });
        EXPECT_NE(std::find(labels.begin(), labels.end(), "View"), labels.end());
    }
    PumpEvents(5);
    // The table has to be in front again before the next plot. The view and pane pointers are
    // stale from here until PlotColumns fills them anew.
    CloseViewer();
    defs.Set_nPlotLayout(nOldLayout, PT_MAT);

    // A 3-D scatter: View > Zoom In halves every range about its middle.
    ASSERT_NO_FATAL_FAILURE(PlotColumns(1, 3, "3D Scatter", view, pane));
    // Fetched again, since the earlier window belonged to the viewer that was closed.
    wnd = view->GetSplit()->GetPaneWnd(0);
    // The limits from before the zoom, against which the new ones are measured.
    const auto lo = pane->m_State.m_fCurMin, hi = pane->m_State.m_fCurMax;
    ASSERT_TRUE(ChooseMenu(*frame, {"View", "Zoom In"}));
    PumpEvents(10);
    for (size_t a = 0; a < 3; ++a) {
        SCOPED_TRACE(a);
        const float w0 = hi[a] - lo[a];
        // A range of 10 to 20 must become 12.5 to 17.5: the width falls from 10 to 5, while the
        // sum of the ends, twice the middle, stays 30. The tolerance grows with the range, so it
        // suits axes of different scale.
        EXPECT_NEAR(pane->m_State.m_fCurMax[a] - pane->m_State.m_fCurMin[a], w0 / 2.0f, w0 * 1e-4f);
        EXPECT_NEAR(pane->m_State.m_fCurMax[a] + pane->m_State.m_fCurMin[a], hi[a] + lo[a], w0 * 1e-4f);
    }
    EXPECT_FALSE(SaveScreenshot("data-viewer-3d-scatter-zoomed").empty());
    {
        const std::vector<std::string> labels =
            PopupMenuLabels(*wnd, [&] { SaveScreenshot("data-viewer-3d-scatter-menu"); });
        EXPECT_NE(std::find(labels.begin(), labels.end(), "View"), labels.end());
    }
    PumpEvents(5);
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST_F(DataPlotShellTest, ThreeSelectedColumnsMakeA3DScatterThatTheRotatePointerTurns)
{
    CStdEditorDoc* table = OpenTable();
    ASSERT_NE(table, nullptr);
    CViewerWxView* view = nullptr;
    CSubView* pane = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlotColumns(1, 3, "3D Scatter", view, pane));
    // The same layout object is read before, during and after the turning, so the turn must change
    // it in place.
    auto* layout = dynamic_cast<C3VLayout*>(pane->m_pPlotLayout.get());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(pane->GetNoOfPlots(), 1);
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
    EXPECT_EQ(layout->GetRightAngle(), -15);
    EXPECT_FALSE(SaveScreenshot("data-viewer-3d-scatter").empty());

    // The pane's popup View > Rotate, then a click in the right-hand zone of the plot turns the box
    // by 10 degrees (the eye moves the other way).
    wxWindow* wnd = view->GetSplit()->GetPaneWnd(0);
    ASSERT_NE(wnd, nullptr);
    {
        // The inner block keeps the answer alive from before the click that opens the popup until
        // the choice has been made.
        PopupAnswer popup([&](wxMenu& m) { EXPECT_TRUE(ChoosePopupItem(m, {"View", "Rotate"})); });
        Click(*wnd, 3);
        PumpUntil([&] { return popup.Done(); });
    }
    PumpEvents(10);
    // Outside this mode the next click would not turn the box, so the test stops here if the mode
    // is missing.
    ASSERT_TRUE(pane->m_State.m_bRotateMode);
    ASSERT_NO_FATAL_FAILURE(ClickRightHandZone(*wnd, *pane));
    // One click is one step: -15 - 10 = -25.
    EXPECT_EQ(layout->GetRightAngle(), -25);
    // A click does not end the turning, so several can follow one another.
    EXPECT_TRUE(pane->m_State.m_bRotateMode);
    EXPECT_FALSE(SaveScreenshot("data-viewer-3d-scatter-turning").empty());
    // Enter ends the turning; the points come back at the new viewpoint.
    PressKey(*wnd, WXK_RETURN);
    EXPECT_FALSE(pane->m_State.m_bRotateMode);
    // Leaving the mode must keep the angle, not go back to the one from before.
    EXPECT_EQ(layout->GetRightAngle(), -25);
    EXPECT_FALSE(SaveScreenshot("data-viewer-3d-scatter-turned").empty());
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST_F(DataPlotShellTest, TheDataViewersMenuBarTurnsA3DScatterByViewRotate)
{
    CStdEditorDoc* table = OpenTable();
    ASSERT_NE(table, nullptr);
    // A two-dimensional scatter offers no turning.
    Renderer()->SelectCols(1, 2, SEL_REPLACE);
    ASSERT_TRUE(ChooseMenu(*frame, {"Plot", "2D Scatter"}));
    PumpEvents();
    ASSERT_NE(frame->GetActiveChild()->GetMenuBar(), nullptr);
    wxMenuItem* rotate = FindMenuPath(*frame, {"View", "Rotate"});
    ASSERT_NE(rotate, nullptr);
    // Refreshes the menu as opening it would, so that the item's state belongs to the pane as it
    // is now.
    rotate->GetMenu()->UpdateUI();
    EXPECT_FALSE(rotate->IsEnabled());
    CloseViewer();

    CViewerWxView* view = nullptr;
    CSubView* pane = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlotColumns(1, 3, "3D Scatter", view, pane));
    auto* layout = dynamic_cast<C3VLayout*>(pane->m_pPlotLayout.get());
    ASSERT_NE(layout, nullptr);
    // Looked up again, because the first item belonged to the menu bar of the closed viewer.
    rotate = FindMenuPath(*frame, {"View", "Rotate"});
    ASSERT_NE(rotate, nullptr);
    rotate->GetMenu()->UpdateUI();
    EXPECT_TRUE(rotate->IsEnabled());
    // The menu bar's View > Rotate puts the pane into turning.
    ASSERT_TRUE(ChooseMenu(*frame, {"View", "Rotate"}));
    PumpEvents(10);
    ASSERT_TRUE(pane->m_State.m_bRotateMode);
    EXPECT_FALSE(SaveScreenshot("data-viewer-menu-rotate").empty());
    // A click in the right-hand zone of the plot turns the box.
    wxWindow* wnd = view->GetSplit()->GetPaneWnd(0);
    ASSERT_NE(wnd, nullptr);
    // Read here and not taken as -15, so the test checks only the size of the turn.
    const int nRight = layout->GetRightAngle();
    ASSERT_NO_FATAL_FAILURE(ClickRightHandZone(*wnd, *pane));
    EXPECT_EQ(layout->GetRightAngle(), nRight - 10);
    EXPECT_FALSE(SaveScreenshot("data-viewer-menu-rotate-turned").empty());
    // Enter ends the turning at the new viewpoint.
    PressKey(*wnd, WXK_RETURN);
    EXPECT_FALSE(pane->m_State.m_bRotateMode);
    EXPECT_EQ(layout->GetRightAngle(), nRight - 10);
    EXPECT_FALSE(SaveScreenshot("data-viewer-menu-rotate-ended").empty());
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST_F(DataPlotShellTest, ALinePlotOfSelectedSamplesAndItsTabClosingFirst)
{
    CStdEditorDoc* table = OpenTable();
    ASSERT_NE(table, nullptr);
    // Rows and not columns: samples 2, 3 and 4, which should give one line each.
    Renderer()->SelectRows(2, 4, SEL_REPLACE);
    EXPECT_TRUE(frame->RunCommand(ID_PLOT_LINE));
    PumpEvents();
    ASSERT_EQ(shell->GetDatViewerTemplate().GetDocuments().size(), 1u);
    EXPECT_EQ(frame->GetActiveChild()->GetTitle(), "wine - Line Plot");
    CViewerWxView* view = ViewerView();
    ASSERT_NE(view, nullptr);
    auto* pane = dynamic_cast<CSubView*>(view->GetViewer()->GetSubView(0));
    ASSERT_NE(pane, nullptr);
    // What is expected depends on whether this plot type is available: three lines, or an empty
    // pane and a single notice.
    if (IsPlotTypeImplemented(PT_1V)) {
        EXPECT_EQ(pane->GetNoOfPlots(), 3);
    } else {
        // Until the line layouts exist the pane stays empty after one notice.
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text, "Not Implemented");
        EXPECT_EQ(pane->GetNoOfPlots(), 0);
    }
    EXPECT_FALSE(SaveScreenshot("data-viewer-line").empty());

    // The viewer's tab closes first: the table stays and no longer lists it.
    CloseViewer();
    // Checked again, because CloseViewer does not report whether its wait succeeded.
    EXPECT_TRUE(shell->GetDatViewerTemplate().GetDocuments().empty());
    // The link must be gone from the table's side as well, or later changes would be sent to a
    // closed viewer.
    EXPECT_TRUE(table->GetDocLinkHandler()->GetDependencies().empty());
    EXPECT_EQ(shell->GetEditorTemplate().GetDocuments().size(), 1u);
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(DataPlotShellTest, AResultsDataOpenInAnInteractionEditorTab)
{
    CCoreDoc* result = core->NewViewerDocument(SmallPca(), "source");
    ASSERT_NE(result, nullptr);
    PumpEvents();

    // The editor is opened on the result's own document, which ties its life to the result's tab.
    CCoreDoc* raw = core->NewInteractionEditorDocument(result);
    PumpEvents();
    ASSERT_NE(raw, nullptr);
    wxMDIChildFrame* rawTab = frame->GetActiveChild();
    EXPECT_EQ(rawTab->GetTitle(), "RESULT1 - Raw Data");
    auto* doc = dynamic_cast<CIntEditorDoc*>(raw);
    ASSERT_NE(doc, nullptr);
    // Four columns by six rows is the size of the data the small model was made from.
    EXPECT_EQ(doc->GetGridData()->GetNumCols(), 4);
    EXPECT_EQ(doc->GetGridData()->GetNumRows(), 6);
    EXPECT_FALSE(SaveScreenshot("interaction-editor").empty());

    // Its statistics are offered, its plots and saving are not.
    EXPECT_TRUE(MenuEnabled(39059));
    EXPECT_FALSE(frame->RunCommand(shell::ID_FILE_SAVE));
    // Reached through the kept tab, so it does not matter which tab is active.
    auto* tabView = dynamic_cast<CEditorWxView*>(dynamic_cast<wxDocMDIChildFrame*>(rawTab)->GetView());
    ASSERT_NE(tabView, nullptr);
    // Two columns would allow a 2D scatter in an ordinary table, so the refusal that follows is
    // due to the kind of document and not to the selection.
    tabView->GetRenderer()->SelectCols(1, 2, SEL_REPLACE);
    EXPECT_FALSE(frame->RunCommand(ID_PLOT_2DSCATTER));
    EXPECT_TRUE(frame->RunCommand(39062));
    PumpEvents();
    // The statistics open as a document of their own on top of the interaction editor, and their
    // title extends its title.
    ASSERT_EQ(shell->GetQuickStatsTemplate().GetDocuments().size(), 1u);
    EXPECT_EQ(frame->GetActiveChild()->GetTitle(), "RESULT1 - Raw Data - Variable Statistics");

    // Closing the result viewer closes the documents opened on its data.
    for (wxMDIChildFrame* f : frame->GetChildrenByActivation())
        if (dynamic_cast<CViewerWxView*>(dynamic_cast<wxDocMDIChildFrame*>(f)->GetView())) {
            f->Activate();
            frame->OnChildActivated(f);
            break;
        }
    PumpEvents();
    // Queued before the command, because the question comes up while the command is running.
    hooks.AnswerNextBox(plat::IDNO); // the unsaved result goes unsaved
    EXPECT_TRUE(frame->RunCommand(shell::ID_WINDOW_CLOSE_CURRENT));
    // Only the result is closed by hand. That no tab is left shows that the raw data and the
    // statistics opened on them went with it.
    PumpUntil([&] { return frame->GetActiveChild() == nullptr; });
    EXPECT_TRUE(shell->GetIntEditorTemplate().GetDocuments().empty());
    EXPECT_TRUE(shell->GetQuickStatsTemplate().GetDocuments().empty());
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(DataPlotShellTest, TheMatrixPlotDialogs)
{
    CStdEditorDoc* doc = OpenTable();
    ASSERT_NE(doc, nullptr);
    auto reds = std::make_unique<CSet>("1,4");
    // Makes the numbers 1 and 4 mean samples, so the set belongs among the table's sample sets.
    reds->SetSetType(SET_ANYSAMS);
    reds->SetSetName("Reds");
    doc->GetSamSets().push_back(std::move(reds));
    // Sets are numbered from 1, so the size of the list is the number of the one just added at its
    // end. It is made the default before the scope is built on the document.
    doc->SetDefSamSet(int32_t(doc->GetSamSets().size()));
    CEditorScopeInfo scope(doc);
    CGetScopeDlg pair(&scope, "Matrix Plot");
    {
        // Shown without a modal loop, so the test can look at its controls in line. The block
        // destroys the dialog while the objects it was built on still exist.
        CScopeDlgWx dlg(frame, pair);
        dlg.Show();
        PumpEvents();
        EXPECT_EQ(dlg.GetTitle(), "Matrix Plot");
        ASSERT_NE(dlg.GetSamCombo(), nullptr);
        ASSERT_NE(dlg.GetVarCombo(), nullptr);
        // The sample list starts on the default set, while the variables, for which none was
        // chosen, start on all of them.
        EXPECT_EQ(dlg.GetSamCombo()->GetSelectedSetName(), "Reds");
        EXPECT_EQ(dlg.GetVarCombo()->GetSelectedSetName(), "All Variables");
        EXPECT_NE(dlg.FindWindow(ScopeDlgWindowId(IDC_SCOPE_DEFINE_SAMSET)), nullptr);
        EXPECT_FALSE(SaveScreenshot("editor-matrix-scope-dialog").empty());
    }
    // Declared before the model and the dialog, so the list outlives the pointer the model is
    // given.
    const std::vector<std::string> names = {"Alpha", "Beta", "Gamma"};
    CPlot3DMatrixChoice model(true, 2, 3, &names);
    {
        CPlot3DMatrixChoiceWx dlg(frame, model);
        dlg.Show();
        PumpEvents();
        EXPECT_EQ(dlg.GetTitle(), "3-D Matrix Plot");
        auto* name = dynamic_cast<wxTextCtrl*>(dlg.Window(IDC_VEC_NAME));
        auto* number = dynamic_cast<wxTextCtrl*>(dlg.Window(IDC_VEC_NO));
        ASSERT_NE(name, nullptr);
        ASSERT_NE(number, nullptr);
        // The dialog opens on number 2, and names are matched from 1, so 2 is "Beta" and not
        // "Gamma".
        EXPECT_EQ(number->GetValue(), "2");
        EXPECT_EQ(name->GetValue(), "Beta");
        // SetValue sends a text event just as typing does, so the name field must follow without
        // any other action.
        number->SetValue("3");
        PumpEvents();
        EXPECT_EQ(name->GetValue(), "Gamma");
        // An empty number stands for no vector, and the name must say so and not keep "Gamma".
        number->SetValue("");
        PumpEvents();
        EXPECT_EQ(name->GetValue(), "n/a");
        EXPECT_FALSE(SaveScreenshot("editor-3d-matrix-dialog").empty());
    }
}

} // namespace
} // namespace test
