// The plot sheets as a user meets them in the program's main window: Plot > Scores chosen by its
// label on an oliveoil PCA, a page switch, a refused entry that keeps the focus, the vectors typed
// and OK, and the panes that show the new plots. A picture of the screen after each step
// (build/test-screens/plotdlgs-*.png).

#include "PlotSheetFixture.h"

#include "ViewerFixture.h"

#include "appcore/ProgramClasses.h"
#include "plotdlgs/LoadingsPages.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotting/Plot.h"
#include "plotting/SubView.h"
#include "support/ui/UserWalk.h"
#include "ui/plotdlgs/PlotErrorDlgsWx.h"
#include "ui/plotdlgs/PlotSheetWx.h"
#include "ui/viewer/ViewerWindows.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/docmdi.h>
#include <wx/notebook.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace test {
namespace {

// Drives the Scores, Loadings and PCA Overview sheets and the selection error dialogs by menu,
// click and key, then reads the viewer's panes to see what was plotted. A ModalAnswer is set up
// before the step that brings its dialog up, since its handler has to work while that dialog is
// modal. The handlers check some things on the spot and leave others in locals of the test, which
// are compared once the dialog is done. PCs() and TextOf() reduce a pane and a field to short
// strings for those comparisons.
class PlotDlgsUiTest : public PlotSheetFixture {
protected:
    PlotDlgsUiTest() : PlotSheetFixture("plotdlgs-") {}

    // Gives a pane as "plot ID:first component/second component", so "2:1/3" is plot 2 with
    // components 1 and 3. The components come from vector specs 1 and 2 of the pane's first plot.
    // A pane that is no CSubView, or has no plot yet, gives "none", so a comparison fails with a
    // readable text instead of a null access.
    static std::string PCs(CViewerWxView& v, int32_t nPane)
    {
        auto* pane = dynamic_cast<CSubView*>(v.GetModel()->GetViewer().GetSubView(nPane));
        const CPlot* p = pane ? pane->GetFirstPlot() : nullptr;
        return p ? std::to_string(pane->GetPlotID()) + ":" + std::to_string(p->GetVectorSpec(1).nIndex1) +
                       "/" + std::to_string(p->GetVectorSpec(2).nIndex1)
                 : "none";
    }
};

// Text of a field, or "?" if the window is null or no text control. The mark keeps a missing
// control apart from a field that is merely empty.
std::string TextOf(wxWindow* w)
{
    auto* t = dynamic_cast<wxTextCtrl*>(w);
    return t ? t->GetValue().utf8_string() : "?";
}

} // namespace

TEST_F(PlotDlgsUiTest, ScoresFromThePlotMenu)
{
    CViewerWxView* v = OpenView(viewer_test::MakeOliveOilPca("", "", false, 4), "oliveoil");
    ASSERT_NE(v, nullptr);
    Shot("overview");
    // Filled in by the handlers below and checked after the sheet has closed. The two window
    // pointers serve for comparison only, as the field belongs to a sheet that is gone by then.
    bool bRefused = false;
    wxWindow* pFocusAfter = nullptr;
    wxWindow* pVec1 = nullptr;
    std::string sGeneral, sLetter;
    {
        // The braces end this ModalAnswer before a second one with the same title is set up
        // further down. A failed ASSERT inside the handler returns from the lambda only, not from
        // the test.
        ModalAnswer sheet("Scores", [&](wxDialog& d) {
            auto* s = dynamic_cast<CPlotSheetWnd*>(&d);
            ASSERT_NE(s, nullptr);
            // The window takes the keyboard as after a click on its title (there is no window
            // manager to give it).
            d.Raise();
            PumpEvents(5);
            // The sheet opens on the page last used: the overview's general page.
            EXPECT_EQ(s->GetNotebook()->GetSelection(), 0);
            // Components of vectors 1 and 2 as the sheet proposes them, expected as "1/2".
            sGeneral = TextOf(s->GetPageWnd(0)->FindControl(44018)) + "/" +
                       TextOf(s->GetPageWnd(0)->FindControl(44019));
            Shot("scores-general");
            ASSERT_TRUE(ClickTab(*s->GetNotebook(), "2 * 2D Scatter"));
            PumpEvents(10);
            EXPECT_EQ(s->GetNotebook()->GetSelection(), 1);
            Shot("scores-two-plots");
            CPlotPageWnd* page = s->GetPageWnd(1);
            pVec1 = page->FindControl(44027);
            ASSERT_NE(pVec1, nullptr);
            // A letter is no component: the number field takes the key (one dropped leaves another
            // number) and leaving the field refuses it, saying so; the field keeps it and the focus.
            ASSERT_TRUE(TypeInto(*pVec1, "x"));
            // Counted before the Tab key, so that the wait ends on a new message box and not on
            // one that was already recorded.
            const size_t nBoxes = hooks.boxes.size();
            wxUIActionSimulator().Char(WXK_TAB);
            PumpUntil([&] { return hooks.boxes.size() > nBoxes; });
            PumpEvents(10);
            // "refused" needs all three: the right message, the letter still in the field and the
            // focus still on it. Otherwise the field's text is kept, so the failing comparison
            // shows what the field held.
            sLetter = hooks.boxes.size() > nBoxes && hooks.boxes.back().text == "Illegal number specified." &&
                              TextOf(pVec1) == "x" && wxWindow::FindFocus() == pVec1
                          ? "refused"
                          : TextOf(pVec1);
            {
                // A component the result lacks: leaving the field shows the value-error dialog,
                // and the field has the focus again afterwards.
                ModalAnswer error("Error", [&](wxDialog& e) {
                    bRefused = true;
                    Shot("scores-refused");
                    ClickLabel(e, "Cancel");
                });
                // The error handler above must exist before Tab is sent, as leaving the field is
                // what opens the dialog. Component 9 is out of range here: the arrows on the
                // general page stop at 4.
                ASSERT_TRUE(TypeInto(*pVec1, "9"));
                wxUIActionSimulator().Char(WXK_TAB);
                PumpUntil([&] { return error.Done(); });
            }
            PumpEvents(20);
            // Read before the next fields are typed into, since typing there moves the focus away
            // from the refused field.
            pFocusAfter = wxWindow::FindFocus();
            Shot("scores-focus-back");
            // The first two fields belong to the first plot and the last two to the second. Typing
            // 1, 3, 2, 4 in this order therefore gives components 1/3 in pane 1 and 2/4 in pane 2.
            // It also replaces the refused 9, which would otherwise stand in the way of OK.
            for (const auto& [id, text] : std::vector<std::pair<int32_t, const char*>>{
                     {44027, "1"}, {44028, "3"}, {44023, "2"}, {44029, "4"}})
                ASSERT_TRUE(TypeInto(*page->FindControl(id), text));
            Shot("scores-two-plots-typed");
            ClickLabel(*page, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Plot", "Scores"}));
        // The wait stays inside the block, while the ModalAnswer and the locals its handler refers
        // to still exist.
        PumpUntil([&] { return sheet.Done(); });
    }
    EXPECT_EQ(sGeneral, "1/2");
    EXPECT_EQ(sLetter, "refused");
    EXPECT_TRUE(bRefused);
    EXPECT_EQ(pFocusAfter, pVec1) << "the refused field has the focus again";
    PumpEvents(20);
    EXPECT_EQ(PCs(*v, 1), "2:1/3");
    EXPECT_EQ(PCs(*v, 2), "2:2/4");
    Shot("scores-plotted");

    // Cancel on the general page changes nothing.
    std::string sStepped;
    {
        ModalAnswer sheet("Scores", [&](wxDialog& d) {
            auto* s = dynamic_cast<CPlotSheetWnd*>(&d);
            ASSERT_NE(s, nullptr);
            // The two-plot page was used last.
            EXPECT_EQ(s->GetNotebook()->GetSelection(), 1);
            ASSERT_TRUE(ClickTab(*s->GetNotebook(), "General"));
            PumpEvents(10);
            ClickLabel(*s->GetPageWnd(0), "3D Scatter");
            Shot("scores-general-3d");
            // The arrows beside vector 3 step its component, no further than the last.
            wxWindow* arrows = wxWindow::FindWindowByName("arrows44020", s->GetPageWnd(0));
            ASSERT_NE(arrows, nullptr);
            EXPECT_TRUE(arrows->IsShownOnScreen());
            wxWindow* vec3 = s->GetPageWnd(0)->FindControl(44020);
            // Two steps up are enough to show the limit: the first arrives at 4 and the second has
            // to stay there, which gives "4,4".
            for (int i = 0; i < 2; ++i) {
                // The event is built by hand and handled at once by the arrows' own handler. It
                // needs the arrows' id and object, because nothing else tells a handler which
                // control it came from.
                wxSpinEvent up(wxEVT_SPIN_UP, arrows->GetId());
                up.SetEventObject(arrows);
                arrows->GetEventHandler()->ProcessEvent(up);
                PumpEvents(3);
                sStepped += (i ? "," : "") + TextOf(vec3);
            }
            Shot("scores-general-stepped");
            ClickLabel(*s->GetPageWnd(0), "Cancel");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Plot", "Scores"}));
        PumpUntil([&] { return sheet.Done(); });
    }
    PumpEvents(10);
    EXPECT_EQ(sStepped, "4,4");
    // Same values as before the second visit, although that visit chose 3D Scatter and stepped a
    // vector: Cancel must discard both.
    EXPECT_EQ(PCs(*v, 1), "2:1/3");
    EXPECT_EQ(PCs(*v, 2), "2:2/4");
}

} // namespace test

namespace test {

// Walks from a sheet without any sample kind to a plot of validation samples only. OK is clicked
// twice on the sheet: the first click leads to the error dialog, the second plots.
TEST_F(PlotDlgsUiTest, NoSamplesTickedAsksForThem)
{
    // Validated with a test set, the scores offer both kinds of samples.
    CViewerWxView* v = OpenView(viewer_test::MakeOliveOilPca("", "", true), "oliveoil");
    ASSERT_NE(v, nullptr);
    bool bAsked = false;
    std::string sAfter;
    {
        ModalAnswer sheet("Scores", [&](wxDialog& d) {
            auto* s = dynamic_cast<CPlotSheetWnd*>(&d);
            ASSERT_NE(s, nullptr);
            CPlotPageWnd* page = s->GetPageWnd(0);
            // The preview is not reachable by its control id, only as a window named "preview".
            EXPECT_EQ(page->FindControl(PLOT_IDC_PREVIEW), nullptr);
            wxWindow* preview = wxWindow::FindWindowByName("preview", page);
            ASSERT_NE(preview, nullptr);
            EXPECT_EQ(preview->GetSize(), wxSize(187, 160));
            // A click toggles a check box. Both kinds start ticked, so one click on each leaves
            // none selected.
            ClickLabel(*page, "Calibration");
            ClickLabel(*page, "Validation");
            Shot("scores-no-samples");
            {
                // Ticking Validation here has to carry over to the sheet's own check box, which is
                // read after this dialog closes.
                ModalAnswer error("Error", [&](wxDialog& e) {
                    bAsked = FindByLabel(e, kCalValErrText) != nullptr;
                    ClickLabel(e, "Validation");
                    Shot("calval-error");
                    ClickLabel(e, "OK");
                });
                ClickLabel(*page, "OK");
                PumpUntil([&] { return error.Done(); });
            }
            PumpEvents(10);
            // The sheet stays open, showing the sample kind the user ticked in the error dialog.
            auto* val = dynamic_cast<wxCheckBox*>(page->FindControl(PLOT_IDC_VALIDATION));
            ASSERT_NE(val, nullptr);
            sAfter = val->GetValue() ? "ticked" : "clear";
            Shot("scores-validation-ticked");
            ClickLabel(*page, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Plot", "Scores"}));
        PumpUntil([&] { return sheet.Done(); });
    }
    EXPECT_TRUE(bAsked);
    EXPECT_EQ(sAfter, "ticked");
    PumpEvents(10);
    Shot("scores-validation-plotted");
    auto* pane = dynamic_cast<CSubView*>(v->GetModel()->GetViewer().GetSubView(3));
    ASSERT_NE(pane, nullptr);
    // The pane's options must match the choice made in the error dialog: calibration off,
    // validation on.
    EXPECT_FALSE(pane->GetSubOpt().Get_bCalibration());
    EXPECT_TRUE(pane->GetSubOpt().Get_bValidation());
}

TEST_F(PlotDlgsUiTest, TheOtherSelectionErrorDialogs)
{
    // Each row holds the template number and text given to the dialog, then the title and the
    // lines expected in it. The title also serves to find the dialog, so a wrong one leaves the
    // dialog unanswered.
    const struct {
        int32_t nTemplate;
        std::string sText;
        const char* sTitle;
        std::vector<std::string> lines;
    } cases[] = {
        {14503, VarSelErrText(false), "Dialog", {"No Y-variables have been selected", kVarSelErrHint}},
        {14504, "", "Error", {kMinMaxErrText1, kMinMaxErrText2}},
        {14505, AtLeastOneErrText("component"), "Error", {"At least one component must be selected."}},
    };
    for (const auto& c : cases) {
        CPlotErrorDlg dlg(frame, c.nTemplate, c.sText);
        EXPECT_EQ(dlg.GetTitle().utf8_string(), c.sTitle);
        bool bShown = false;
        // Set up before ShowModal(), which returns only after the handler's click on Cancel has
        // closed the dialog.
        ModalAnswer answer(c.sTitle, [&](wxDialog& d) {
            bShown = true;
            for (const std::string& l : c.lines)
                EXPECT_NE(FindByLabel(d, l), nullptr) << l;
            Shot("error-" + std::to_string(c.nTemplate));
            ClickLabel(d, "Cancel");
        });
        EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);
        EXPECT_TRUE(bShown);
    }
}

} // namespace test

namespace test {

TEST_F(PlotDlgsUiTest, LoadingsLineOfAllComponents)
{
    CViewerWxView* v = OpenView(viewer_test::MakeOliveOilPca(), "oliveoil");
    ASSERT_NE(v, nullptr);
    std::string sVector1, sTyped;
    // Each flag starts at the opposite of its expected value, so a handler that never ran, or
    // stopped early at an ASSERT, cannot pass for a success.
    bool bYOffered = true, bArrowsInScatter = false, bArrowsInLine = true;
    {
        ModalAnswer sheet("Loadings", [&](wxDialog& d) {
            auto* s = dynamic_cast<CPlotSheetWnd*>(&d);
            ASSERT_NE(s, nullptr);
            d.Raise();
            PumpEvents(5);
            CPlotPageWnd* page = s->GetPageWnd(0);
            EXPECT_EQ(s->GetNotebook()->GetSelection(), 0);
            // A PCA has no Y loadings.
            bYOffered = page->FindControl(44007)->IsEnabled();
            Shot("loadings-general");
            // A line takes a set of components: no arrows then, and the set's characters.
            wxWindow* arrows = page->FindControl(IDC_LOAD_UPDOWN);
            ASSERT_NE(arrows, nullptr);
            ClickLabel(*page, "2D Scatter");
            bArrowsInScatter = arrows->IsShown();
            ClickLabel(*page, "Line");
            bArrowsInLine = arrows->IsShown();
            ASSERT_TRUE(TypeInto(*page->FindControl(44018), "1,3"));
            // Read back before "All" overwrites the field. The list "1,3" has to survive as typed,
            // while "All" writes the three components as the range "1-3".
            sTyped = TextOf(page->FindControl(44018));
            Shot("loadings-line-typed");
            ClickLabel(*page, "All");
            sVector1 = TextOf(page->FindControl(44018));
            Shot("loadings-line-all");
            ClickLabel(*page, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Plot", "Loadings"}));
        PumpUntil([&] { return sheet.Done(); });
    }
    EXPECT_FALSE(bYOffered);
    EXPECT_TRUE(bArrowsInScatter);
    EXPECT_FALSE(bArrowsInLine);
    EXPECT_EQ(sTyped, "1,3");
    EXPECT_EQ(sVector1, "1-3");
    PumpEvents(20);
    // The plot goes to the active pane, so the pane number is asked for and not assumed.
    const int32_t nPane = v->GetSplit()->GetUtil().ActivePane();
    auto* pane = dynamic_cast<CSubView*>(v->GetModel()->GetViewer().GetSubView(nPane));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetPlotID(), 4);
    Shot("loadings-line-plotted");
}

} // namespace test

namespace test {

TEST_F(PlotDlgsUiTest, PcaOverviewWithOtherComponents)
{
    CViewerWxView* v = OpenView(viewer_test::MakeOliveOilPca(), "oliveoil");
    ASSERT_NE(v, nullptr);
    {
        ModalAnswer dlg("PCA Overview", [&](wxDialog& d) {
            auto* s = dynamic_cast<CPlotSheetWnd*>(&d);
            ASSERT_NE(s, nullptr);
            // This dialog is a single page without tabs, so page 0 is used directly.
            EXPECT_EQ(s->GetNotebook(), nullptr);
            d.Raise();
            PumpEvents(5);
            CPlotPageWnd* page = s->GetPageWnd(0);
            Shot("pca-overview-dialog");
            ASSERT_TRUE(TypeInto(*page->FindControl(44019), "3"));
            ASSERT_TRUE(TypeInto(*page->FindControl(44020), "2"));
            Shot("pca-overview-typed");
            ClickLabel(*page, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Plot", "PCA Overview"}));
        PumpUntil([&] { return dlg.Done(); });
    }
    PumpEvents(20);
    // Pane 3 shows the 3 typed into field 44019 as its second component; the first stays at 1.
    EXPECT_EQ(PCs(*v, 3), "2:1/3");
    Shot("pca-overview-plotted");
}

} // namespace test
