// The response-surface plot dialogs as a user meets them: a full factorial of three variables run
// through Task > Response Surface..., then Plot > Response Surface on both tabs with an equal-axes
// refusal, "Configure..." and "Include Tables", and Plot > Response Surface Overview. A picture of
// each step (build/test-screens/plotdlgs-rs-*.png).

#include "../../setup/DesignSheetFixture.h"
#include "PlotSheetFixture.h"

#include "appcore/ProgramClasses.h"
#include "editing/StdEditorDoc.h"
#include "plotdlgs/RespSurfDlgs.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelDesigned.h"
#include "plotselect/SelOverviews.h"
#include "plotting/Graph3DLayout.h"
#include "plotting/SubView.h"
#include "setup/SheetModel.h"
#include "support/ui/UserWalk.h"
#include "ui/plotdlgs/PlotSheetWx.h"
#include "ui/setup/AnaSheetWnd.h"
#include "ui/viewer/ViewerTableWx.h"
#include "ui/viewer/ViewerWindows.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/docmdi.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

namespace test {
namespace {

// Both tests drive the real menus and dialogs of the main frame. A modal dialog runs its own event
// loop, so each ModalAnswer is set up before the menu command that opens its dialog; the test then
// pumps events until the answer is done, and only after that reads the selection record, the panes
// and the collected message boxes.
class RespSurfUiTest : public PlotSheetFixture {
protected:
    RespSurfUiTest() : PlotSheetFixture("plotdlgs-rs-") { InstallSetupSheetsWx(); }
    // The runner is static state of CSheetModel and outlives the fixture, so it is emptied here
    // and does not carry over into the next test of the same process.
    ~RespSurfUiTest() override { CSheetModel::SetRunner({}); }

    /// A full factorial of A, B, C with Y1 and Y2, analysed by Task > Response Surface... and viewed.
    CPreViewerDoc* RunResponseSurface()
    {
        auto design = design_sheet_test::MakeDesign({IDCD_FULLFACT, 3, 0, 3, 0, 0});
        EXPECT_NE(design, nullptr);
        // The function returns a pointer, so gtest's ASSERT macros, which return void, cannot be
        // used here. EXPECT records the failure and this check leaves with null, which the callers
        // assert on.
        if (!design)
            return nullptr;
        const std::string p = tmp.File("factorial.02D");
        {
            // The inner scope closes and destroys the editor document before the frame opens the
            // same file. The design is moved into the document, so `design` is null from here on.
            CStdEditorDoc doc;
            doc.CreateGridData(std::move(design));
            EXPECT_TRUE(doc.OnSaveDocument(p));
            doc.PrepareClose();
        }
        EXPECT_NE(frame->OpenFile(p), nullptr);
        PumpEvents();
        {
            // Both answers exist before the command is chosen, because the progress dialog follows
            // the first one without the test getting control in between.
            ModalAnswer sheet("Response Surface", [&](wxDialog& d) { ClickLabel(d, "OK"); });
            ModalAnswer progress(
                "Response Surface Progress", [&](wxDialog& d) { ClickLabel(d, "View"); }, &RunFinished);
            EXPECT_TRUE(ChooseMenu(*frame, {"Task", "Response Surface..."}));
            // Two conditions: the progress dialog has been answered, and a viewer document has
            // come to the front. Waiting for the dialog alone could return before the viewer is
            // there.
            PumpUntil([&] { return progress.Done() && Viewer() != nullptr; });
        }
        PumpEvents(10);
        return Viewer();
    }
    static std::string Label(CPlotPageWnd& page, int32_t nId)
    {
        // The cast gives null for a missing control as well as for one of another type. Both yield
        // an empty string, so a caller's comparison fails instead of crashing.
        auto* t = dynamic_cast<wxStaticText*>(page.FindControl(nId));
        return t ? t->GetLabel().utf8_string() : std::string();
    }
    /// Plot > Response Surface with the given layout radio, the other choices as offered.
    void PlotSurface(int32_t nLayoutRadio)
    {
        ModalAnswer dlg("Response Surface", [&](wxDialog& d) {
            auto* s = dynamic_cast<CPlotSheetWnd*>(&d);
            // An ASSERT in this handler leaves only the handler, and one in PlotSurface leaves
            // only PlotSurface. The calling test goes on, so it has to check the pane itself
            // afterwards.
            ASSERT_NE(s, nullptr);
            CPlotPageWnd& page = *s->GetPageWnd(0);
            wxWindow* radio = page.FindControl(nLayoutRadio);
            ASSERT_NE(radio, nullptr);
            Click(*radio);
            PumpEvents(5);
            ClickLabel(page, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Plot", "Response Surface"}));
        PumpUntil([&] { return dlg.Done(); });
        PumpEvents(20);
    }
    /// Moves the pointer well away from where it clicked in a pane.
    static void MoveOff(wxWindow& w)
    {
        wxUIActionSimulator sim;
        const wxSize size = w.GetClientSize();
        // The simulator takes screen coordinates, hence the conversion. The target is an eighth in
        // from the top left corner: in a pane of 400 by 240 that is (50, 30).
        sim.MouseMove(w.ClientToScreen(wxPoint(size.x / 8, size.y / 8)));
        PumpEvents(10);
    }
    /// Opens the right-click menu of every shown pane, takes its picture and closes it.
    void RightClickEveryPane(const std::string& sKind)
    {
        CViewerWxView* v = View();
        ASSERT_NE(v, nullptr);
        for (int32_t n = 0; n < 7; ++n) {
            CPaneWnd* w = v->GetSplit()->GetPaneWnd(n);
            // Panes that do not exist or are hidden at the moment are passed over, so the number
            // of pictures depends on the layout in front.
            if (!w || !w->IsShownOnScreen())
                continue;
            // The labels are copied out while the menu is open, because they are checked after it
            // has closed. If no menu appears the list stays empty and the check for "View" fails.
            std::vector<std::string> labels;
            {
                PopupAnswer menu([&](wxMenu& m) {
                    labels = MenuLabels(m);
                    Shot(sKind + "-pane-" + std::to_string(n + 1) + "-menu");
                });
                // The click also makes the pane active, so after this loop the last shown pane is
                // the active one and receives the next plot.
                Click(*w, 3);
                PumpUntil([&] { return menu.Done(); });
                PumpEvents(5);
            }
            EXPECT_NE(std::find(labels.begin(), labels.end(), "View"), labels.end()) << sKind << " " << n + 1;
        }
    }
};

} // namespace

TEST_F(RespSurfUiTest, ResponseSurfaceDialogsOnAFullFactorial)
{
    CPreViewerDoc* doc = RunResponseSurface();
    ASSERT_NE(doc, nullptr);
    Shot("1-viewed");
    // The record is fetched once and kept. The checks after the dialog read this same object, so
    // they show what OK wrote into it.
    auto* rec = GetSelRecordAs<CSelRSurfPlot>(*doc, ESelRecord::ResponseSurface);
    ASSERT_NE(rec, nullptr);
    ASSERT_TRUE(rec->m_bSurfaceAvailable);
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << "message shown: " << b.text;
    for (const auto& e : hooks.internalErrors)
        ADD_FAILURE() << "internal error: " << e;
    // Emptied so that the refusal looked for below can only come from a box raised by this dialog.
    hooks.boxes.clear();

    // Set inside the handlers and checked after the dialog, so a handler that never ran, or
    // stopped early, shows as a failure.
    bool bRefused = false, bConfigured = false;
    {
        ModalAnswer dlg("Response Surface", [&](wxDialog& d) {
            auto* s = dynamic_cast<CPlotSheetWnd*>(&d);
            ASSERT_NE(s, nullptr);
            CPlotPageWnd& page = *s->GetPageWnd(0);
            auto* contour = dynamic_cast<wxRadioButton*>(page.FindControl(IDC_RS_CONTOUR));
            ASSERT_NE(contour, nullptr);
            EXPECT_TRUE(contour->GetValue() ||
                        dynamic_cast<wxRadioButton*>(page.FindControl(IDC_RS_LANDSCAPE))->GetValue());
            Shot("2-general");
            // This notebook lies inside the page; it is not the sheet's own one, of which the page
            // is number 0.
            wxNotebook* book = FindNotebook(page);
            ASSERT_NE(book, nullptr);
            ASSERT_TRUE(ClickTab(*book, "X-variables"));
            PumpEvents(10);
            EXPECT_EQ(book->GetSelection(), 1);
            EXPECT_EQ(Label(page, IDC_RS_RANGE1), "10.0 to 20.0");
            Shot("3-xvariables");
            // Both axes on A: OK is refused and the dialog stays on "X-variables".
            ASSERT_TRUE(ChooseListEntry(*page.FindControl(IDC_RS_AXIS1), "A"));
            ASSERT_TRUE(ChooseListEntry(*page.FindControl(IDC_RS_AXIS2), "A"));
            ClickLabel(page, "OK");
            PumpEvents(10);
            // The empty test comes first because back() on an empty vector is undefined.
            bRefused =
                !hooks.boxes.empty() && hooks.boxes.back().text.find("are the same") != std::string::npos;
            EXPECT_EQ(book->GetSelection(), 1);
            Shot("4-equal-axes-refused");
            // The axes now differ, A and C, which leaves B as the variable on neither axis.
            ASSERT_TRUE(ChooseListEntry(*page.FindControl(IDC_RS_AXIS2), "C"));
            {
                // A dialog within a dialog: this answer is set up and waited for while the outer
                // handler is still running, and the outer page is used again once it is done.
                ModalAnswer cfg("Configure", [&](wxDialog& c) {
                    auto* list = dynamic_cast<wxListCtrl*>(wxWindow::FindWindowByName("list44144", &c));
                    ASSERT_NE(list, nullptr);
                    EXPECT_EQ(list->GetItemCount(), 3);
                    // Rows count from 0 in the order A, B, C. Row 2 is C, an axis, so it has no
                    // fixed value; row 1 is B, which is held at one value.
                    EXPECT_EQ(list->GetItemText(2, 2).utf8_string(), "(Varied)");
                    EXPECT_EQ(list->GetItemText(1, 2).utf8_string(), "15.00000");
                    Shot("5-configure");
                    ClickLabel(c, "OK");
                    bConfigured = true;
                });
                ClickLabel(page, "Configure...");
                PumpUntil([&] { return cfg.Done(); });
            }
            PumpEvents(10);
            ClickLabel(page, "Include Tables");
            PumpEvents(5);
            Shot("6-tables");
            ClickLabel(page, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Plot", "Response Surface"}));
        PumpUntil([&] { return dlg.Done(); });
    }
    PumpEvents(20);
    EXPECT_TRUE(bRefused);
    EXPECT_TRUE(bConfigured);
    // The axes are stored as positions from 0: A is 0 and C is 2.
    EXPECT_EQ(rec->m_nAxis1, 0);
    EXPECT_EQ(rec->m_nAxis2, 2);
    EXPECT_TRUE(rec->m_bIncTable);
    EXPECT_EQ(PlotIn(*doc, 1), 53);
    Shot("7-plotted");

    hooks.boxes.clear();
    {
        ModalAnswer dlg("Response Surface Overview", [&](wxDialog& d) {
            auto* s = dynamic_cast<CPlotSheetWnd*>(&d);
            ASSERT_NE(s, nullptr);
            CPlotPageWnd& page = *s->GetPageWnd(0);
            Shot("8-overview");
            ASSERT_TRUE(ChooseListEntry(*page.FindControl(IDC_REG_YLIST), "Y2"));
            ClickLabel(page, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Plot", "Response Surface Overview"}));
        PumpUntil([&] { return dlg.Done(); });
    }
    PumpEvents(20);
    EXPECT_EQ(GetSelRecordAs<CSelRSOviewPlot>(*doc, ESelRecord::RSOverview)->GetYVar(), 2);
    // The document's option holds the response as text, so the same choice is 2 in the record and
    // "2" here.
    EXPECT_EQ(doc->GetResDepOpt().GetYVariables(), "2");
    Shot("9-overview-plotted");
    // The overview again on the same response: the table of variance is drawn again and shown,
    // also while the toolkit holds queued calls (as it may after a menu and a modal dialog until
    // the pointer moves).
    {
        // The destructor resumes the calls however the block is left, also when an ASSERT returns
        // from the test; otherwise the application would stay suspended for later tests. Declared
        // before the answer, it is destroyed after it.
        struct SHeldCalls {
            SHeldCalls() { wxTheApp->SuspendProcessingOfPendingEvents(); }
            ~SHeldCalls() { wxTheApp->ResumeProcessingOfPendingEvents(); }
        } held;
        ModalAnswer dlg("Response Surface Overview", [&](wxDialog& d) { ClickLabel(d, "OK"); });
        ASSERT_TRUE(ChooseMenu(*frame, {"Plot", "Response Surface Overview"}));
        PumpUntil([&] { return dlg.Done(); });
        PumpEvents(20);
        CPaneWnd* pane = View()->GetSplit()->GetPaneWnd(3);
        ASSERT_NE(pane, nullptr);
        // Checked while the calls are still held: a table shown only by a queued call would not be
        // visible yet and would fail here.
        EXPECT_TRUE(pane->GetTableWnd() && pane->GetTableWnd()->IsShown());
    }
    PumpEvents(20);
    Shot("9-overview-again");
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << "message shown: " << b.text;
}

} // namespace test

namespace test {

TEST_F(RespSurfUiTest, AContourKeepsItsDesignRangesAndALandscapeTurns)
{
    CPreViewerDoc* doc = RunResponseSurface();
    ASSERT_NE(doc, nullptr);
    hooks.boxes.clear();
    PlotSurface(IDC_RS_CONTOUR);
    // The pane that shows the surface.
    auto surfacePane = [&] {
        // Gives the first pane with the surface, or -1 when there is none, which the caller
        // asserts against before using it as an index.
        for (int32_t n = 0; n < 7; ++n)
            if (PlotIn(*doc, n) == 53)
                return n;
        return -1;
    };
    int32_t nPane = surfacePane();
    ASSERT_GE(nPane, 0);
    auto* pane = dynamic_cast<CSubView*>(doc->GetSubView(nPane));
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->m_pPlotLayout, nullptr);
    EXPECT_EQ(pane->m_pPlotLayout->m_nLayout, PL_MAT_CONTOUR);
    EXPECT_TRUE(pane->m_pPlotLayout->m_bFloatAxes);
    CViewerWxView* view = View();
    ASSERT_NE(view, nullptr);
    CPaneWnd* wnd = view->GetSplit()->GetPaneWnd(nPane);
    ASSERT_NE(wnd, nullptr);
    Click(*wnd);
    PumpEvents(10);
    ASSERT_EQ(view->GetSplit()->GetUtil().ActivePane(), nPane);
    // The click shows the nearest point's information; moving off closes it.
    MoveOff(*wnd);
    Shot("10-contour");

    // A response surface keeps its design ranges: the rectangle and the zoom are not offered.
    for (const std::vector<std::string>& path : {std::vector<std::string>{"View", "Scaling", "Frame"},
                                                 {"View", "Scaling", "Exact Frame"},
                                                 {"View", "Zoom In"}}) {
        wxMenuItem* item = FindMenuPath(*frame, path);
        ASSERT_NE(item, nullptr) << path.back();
        // The enabled state is brought up to date first, as on opening the menu; without it
        // IsEnabled could report an older state.
        item->GetMenu()->UpdateUI();
        EXPECT_FALSE(item->IsEnabled()) << path.back();
    }
    wxUIActionSimulator sim;
    RightClickEveryPane("11-contour");

    // A landscape of the same surface turns by View > Rotate and a click right of the middle.
    // The new plot goes into the active pane (the last one right-clicked).
    PlotSurface(IDC_RS_LANDSCAPE);
    // The active pane is asked for instead of surfacePane(), which would stop at the first surface
    // and could find the contour. The pane, layout and window are all fetched again, since the
    // earlier pointers belong to the contour's pane.
    nPane = view->GetSplit()->GetUtil().ActivePane();
    ASSERT_EQ(PlotIn(*doc, nPane), 53);
    pane = dynamic_cast<CSubView*>(doc->GetSubView(nPane));
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->m_pPlotLayout, nullptr);
    // The layout stays owned by the pane. The raw pointer is good here because no new plot is made
    // before its last use.
    auto* layout = dynamic_cast<C3DGraphLayout*>(pane->m_pPlotLayout.get());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->m_nLayout, PL_MAT_LANDSCAPE);
    wnd = view->GetSplit()->GetPaneWnd(nPane);
    ASSERT_NE(wnd, nullptr);
    Click(*wnd);
    PumpEvents(10);
    MoveOff(*wnd);
    Shot("13-landscape");
    const int nRight = layout->GetRightAngle();
    ASSERT_TRUE(ChooseMenu(*frame, {"View", "Rotate"}));
    PumpEvents(10);
    ASSERT_TRUE(pane->m_State.m_bRotateMode);
    const wxSize size = wnd->GetClientSize();
    // Multiplying before dividing matters, as 8 / 10 alone is 0 in integers. A pane 500 by 300
    // gives (400, 150), right of the middle at 250.
    sim.MouseMove(wnd->ClientToScreen(wxPoint(size.x * 8 / 10, size.y / 2)));
    PumpEvents(5);
    sim.MouseClick();
    PumpEvents(10);
    // One click right of the middle takes 10 off the angle read before the mode was entered, for
    // example 40 to 30.
    EXPECT_EQ(layout->GetRightAngle(), nRight - 10);
    Shot("14-landscape-turning");
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_RETURN;
    key.SetEventObject(wnd);
    // The key goes straight to the pane's handler, so the result does not depend on which window
    // has the keyboard focus.
    wnd->GetEventHandler()->ProcessEvent(key);
    PumpEvents(10);
    EXPECT_FALSE(pane->m_State.m_bRotateMode);
    Shot("15-landscape-turned");
    RightClickEveryPane("16-landscape");
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << "message shown: " << b.text;
    // Only the boxes were emptied at the start of this test, so this also covers internal errors
    // recorded during the analysis run.
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

} // namespace test
