// Plot > Variances and RMSEP as a user meets it: the PLS2 sheet with its three pages, the Y kind
// chosen, variables picked with Select..., the X- and Y-variance page and OK, and the panes that
// show the plots; the three-way sheet with its primary and secondary X variables. A picture of
// each step (build/test-screens/plotdlgs-variances-*.png).

#include "PlotSheetFixture.h"

#include "SelFixture.h"
#include "ViewerFixture.h"

#include "appcore/ProgramClasses.h"
#include "plotdlgs/VariancePages.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelVariance.h"
#include "plotting/SubView.h"
#include "support/ui/UserWalk.h"
#include "ui/plotdlgs/PlotSheetWx.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>
#include <wx/checklst.h>
#include <wx/docmdi.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

namespace test {
namespace {

// Opens the Variances and RMSEP sheet on a PLS2 and on a three-way result, works its pages in a
// lambda and checks the selection record once the sheet has closed. Findings made inside the
// lambda go to locals that start at a failing value, such as false or 0, so a lambda that never
// ran cannot pass for a success. The layout test collects its complaints the same way and reports
// them at the end.
class VariancesUiTest : public PlotSheetFixture {
protected:
    VariancesUiTest() : PlotSheetFixture("plotdlgs-variances-") {}

    void Variances(const std::function<void(CPlotSheetWnd&)>& f)
    {
        AnswerSheet("Variances and RMSEP", {"Plot", "Variances and RMSEP"}, f);
    }
};

/// The first window of type T under w (w included).
template <class T>
T* FindOfType(wxWindow& w)
{
    // Searches depth first, so a match deep inside an earlier child is found before a later direct
    // child. The result is null when nothing matches, and the caller has to test for it.
    if (auto* t = dynamic_cast<T*>(&w))
        return t;
    for (wxWindow* c : w.GetChildren())
        if (T* t = FindOfType<T>(*c))
            return t;
    return nullptr;
}

std::string TextOf(wxWindow* w)
{
    // A null window and one that is no text field both give "?", which keeps them apart from a
    // field that is merely empty.
    auto* t = dynamic_cast<wxTextCtrl*>(w);
    return t ? t->GetValue().utf8_string() : "?";
}

} // namespace

TEST_F(VariancesUiTest, PlsVariablesPickedAndBothPlots)
{
    CViewerWxView* v = OpenView(psel_test::MakePls(2, false), "pls2");
    ASSERT_NE(v, nullptr);
    std::string sPicked;
    size_t nOffered = 0;
    Variances([&](CPlotSheetWnd& s) {
        ASSERT_EQ(s.GetNotebook()->GetPageCount(), 3u);
        CPlotPageWnd* page = s.GetPageWnd(0);
        Shot("pls-x-or-y");
        ClickLabel(*page, "Y");
        PumpEvents(5);
        {
            // Set up before the click on "Select...", because that click opens the dialog this
            // object has to answer.
            ModalAnswer pick("Y-Variables", [&](wxDialog& d) {
                auto* list = FindOfType<wxCheckListBox>(d);
                ASSERT_NE(list, nullptr);
                nOffered = list->GetCount();
                // List positions count from 0 and variables from 1: unticking position 0 and
                // ticking position 1 leaves variable 2, so the field must read "2" afterwards.
                list->Check(0, false);
                list->Check(1, true);
                Shot("pls-select");
                ClickLabel(d, "OK");
            });
            ClickLabel(*page, "Select...");
            PumpUntil([&] { return pick.Done(); });
        }
        PumpEvents(5);
        sPicked = TextOf(page->FindControl(IDC_ERR_VARIABLES));
        Shot("pls-y-picked");
        ASSERT_TRUE(ClickTab(*s.GetNotebook(), "X- and Y-variance"));
        PumpEvents(10);
        Shot("pls-x-and-y");
        ClickLabel(*s.GetPageWnd(1), "OK");
    });
    EXPECT_EQ(nOffered, 2u);
    EXPECT_EQ(sPicked, "2");
    const auto* r = GetSelRecordAs<CSelErrPlot>(v->GetModel()->GetViewer(), ESelRecord::ErrorMeasures);
    // OK was pressed on the second page, index 1, and the mode tells which page was accepted.
    EXPECT_EQ(r->GetMode(), 1);
    EXPECT_EQ(r->GetPlotFormat(), PV_DOUBLE);
    EXPECT_GT(PlotOf(*v, 1), 0);
    EXPECT_GT(PlotOf(*v, 2), 0);
    Shot("pls-plotted");
}

// Every page of the sheet: the labels, fields and buttons of each framed group keep clear of its frame.
TEST_F(VariancesUiTest, EveryGroupKeepsItsControlsClearOfItsFrame)
{
    CViewerWxView* v = OpenView(psel_test::MakePls(2, false), "pls2");
    ASSERT_NE(v, nullptr);
    std::vector<std::string> crowded;
    size_t nPages = 0;
    Variances([&](CPlotSheetWnd& s) {
        nPages = s.GetNotebook()->GetPageCount();
        for (size_t i = 0; i < nPages; ++i) {
            s.GetNotebook()->SetSelection(i);
            PumpEvents(10);
            CPlotPageWnd& page = *s.GetPageWnd(static_cast<int>(i));
            // Each finding gets its tab's name in front and is kept, so one run lists the crowded
            // controls of all pages instead of stopping at the first.
            for (const std::string& c : ControlsCrowdingTheirFrame(page, page.FromDIP(6)))
                crowded.push_back(s.GetNotebook()->GetPageText(i).utf8_string() + ": " + c);
            Shot("frames-" + std::to_string(i));
        }
        // The loop leaves the last page in front, so its Cancel is the one to click.
        ClickLabel(*s.GetPageWnd(static_cast<int>(nPages) - 1), "Cancel");
    });
    // Without this count, a sheet that had lost a page would pass with fewer pages examined.
    EXPECT_EQ(nPages, 3u);
    for (const std::string& c : crowded)
        ADD_FAILURE() << c;
}

TEST_F(VariancesUiTest, ThreeWayPrimaryAndSecondary)
{
    CViewerWxView* v = OpenView(psel_test::Make3DPls(4, 3, 1), "pls3");
    ASSERT_NE(v, nullptr);
    bool bTotalOff = false;
    Variances([&](CPlotSheetWnd& s) {
        CPlotPageWnd* page = s.GetPageWnd(0);
        ClickLabel(*page, "Pri X");
        PumpEvents(5);
        // Read at once, while "Pri X" is freshly chosen: the choice must switch the total off and
        // offer variable "1".
        bTotalOff = !page->FindControl(IDC_ERR_TOTAL)->IsEnabled();
        EXPECT_EQ(TextOf(page->FindControl(IDC_ERR_VARIABLES)), "1");
        Shot("3d-pri-x");
        ASSERT_TRUE(ClickTab(*s.GetNotebook(), "X1- and X2-variance"));
        PumpEvents(10);
        Shot("3d-x1-and-x2");
        // Leaves the first page and comes back before OK, so the primary X choice must survive the
        // change of tabs to reach the record as variable type 1.
        ASSERT_TRUE(ClickTab(*s.GetNotebook(), "X- or Y-variance"));
        PumpEvents(10);
        ClickLabel(*s.GetPageWnd(0), "OK");
    });
    EXPECT_TRUE(bTotalOff);
    const auto* r = GetSelRecordAs<CSelErrPlot>(v->GetModel()->GetViewer(), ESelRecord::ErrorMeasures);
    EXPECT_EQ(r->GetVarType(), 1);
    Shot("3d-plotted");
}

} // namespace test
