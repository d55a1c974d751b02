// A saved result's panes as a user meets them in the program's main window: a PLS2 of more
// responses than components, an RMSE pane of every response and a variance pane of the total and
// every response chosen through Plot > Variances and RMSEP, saved, closed and opened again with
// File > Open; then a pane changed on the reopened result, which the tab marks with "*" and Save
// writes, and a change left at the close, which the close writes. A picture of each step
// (build/test-screens/plotdlgs-remembered-*.png).

#include "PlotSheetFixture.h"

#include "SelFixture.h"

#include "plotdlgs/VariancePages.h"
#include "plotting/Plot.h"
#include "plotting/PlotVector.h"
#include "plotting/SubView.h"
#include "support/ui/UserWalk.h"
#include "ui/plotdlgs/PlotSheetWx.h"
#include "ui/shell/MainFrame.h"
#include "ui/viewer/ViewerWindows.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>
#include <sstream>
#include <wx/checkbox.h>
#include <wx/docmdi.h>
#include <wx/menu.h>
#include <wx/notebook.h>

namespace test {
namespace {

class RememberedPanesUiTest : public PlotSheetFixture {
protected:
    RememberedPanesUiTest() : PlotSheetFixture("plotdlgs-remembered-")
    {
        installed.Install(CPreViewerDoc::SetSaveAsPrompt,
                          [this](const std::string&, const std::string&, std::string& out) {
                              out = m_sPath;
                              return true;
                          });
        installed.Install(CMainFrame::SetOpenFileChooser, [this](wxWindow*, std::string& s) {
            s = m_sPath;
            return true;
        });
    }

    /// Window > Go To: pane n becomes the active one.
    void GoTo(int32_t n) { ASSERT_TRUE(ChooseMenu(*frame, {"Window", "Go To", std::to_string(n + 1)})); }
    /// Plot > Variances and RMSEP on the page `sTab`, where `edit` makes the user's choices, then OK.
    void Variances(const std::string& sTab, const std::string& sShot,
                   const std::function<void(CPlotPageWnd&)>& edit)
    {
        AnswerSheet("Variances and RMSEP", {"Plot", "Variances and RMSEP"}, [&](CPlotSheetWnd& s) {
            ASSERT_TRUE(ClickTab(*s.GetNotebook(), sTab));
            PumpEvents(10);
            CPlotPageWnd& page = *s.GetPageWnd(s.GetNotebook()->GetSelection());
            edit(page);
            PumpEvents(5);
            Shot(sShot);
            ClickLabel(page, "OK");
        });
    }
    /// What every pane of the viewer in front shows: its plot, title and each curve's vector.
    std::vector<std::string> Panes()
    {
        std::vector<std::string> out;
        CPreViewerDoc* doc = Viewer();
        for (int32_t k = 0; doc && k < 7; ++k) {
            std::ostringstream o;
            o << "pane " << k << ":";
            if (auto* p = dynamic_cast<CSubView*>(doc->GetSubView(k)); p && p->HasPlot()) {
                o << " plot " << p->GetPlotID() << " '" << p->m_State.m_sTitle << "'";
                for (int32_t i = 1; i <= p->GetNumPlots(); ++i)
                    if (const CPlotVector* v = p->GetPlot(i)->GetPlotVector(1)) {
                        o << " | m" << v->GetMatrixCode() << " "
                          << p->GetPlot(i)->GetVectorSpec(1).sIndexRange1;
                        for (int32_t r = 0; r < v->GetData().Rows(); ++r)
                            o << ' ' << v->GetData()(r, 0);
                    }
            }
            out.push_back(o.str());
        }
        return out;
    }
    /// The text of the tab in front.
    std::string TabText() const
    {
        wxMDIChildFrame* child = frame->GetActiveChild();
        return child ? child->GetTitle().utf8_string() : std::string();
    }
    /// Whether File > Save of the tab in front is enabled, as its menu shows it when it opens.
    bool SaveEnabled() const
    {
        wxMenuItem* item = FindMenuPath(*frame, {"File", "Save"});
        if (!item)
            return false;
        item->GetMenu()->UpdateUI();
        return item->IsEnabled();
    }
    /// Window > Close Current with no question, then File > Open of the saved result: the viewer
    /// document in front, or null.
    CPreViewerDoc* CloseAndOpen()
    {
        hooks.boxes.clear();
        EXPECT_TRUE(ChooseMenu(*frame, {"Window", "Close Current"}));
        PumpEvents(10);
        EXPECT_TRUE(frame->GetChildrenByActivation().empty());
        for (const auto& b : hooks.boxes)
            ADD_FAILURE() << "asked at the close: " << b.text;
        EXPECT_TRUE(ChooseMenu(*frame, {"File", "Open..."}));
        PumpEvents(10);
        frame->Raise();
        frame->SetFocus();
        PumpEvents(5);
        return Viewer();
    }

    HookScope installed;
    std::string m_sPath = tmp.File("wide.42D");
};

} // namespace

TEST_F(RememberedPanesUiTest, APls2OfMoreResponsesThanComponentsComesBackWithItsPanes)
{
    // 20 samples, 6 X variables, 6 responses, 5 components.
    ASSERT_NE(OpenViewer(psel_test::MakeWidePls2(6, 5), "wide"), nullptr);
    Shot("pls2-overview");
    // The RMSE of every response in the upper right quarter.
    GoTo(4);
    Variances("RMSE", "pls2-rmse-page",
              [](CPlotPageWnd& page) { EXPECT_TRUE(TypeInto(*page.FindControl(IDC_ERR_VARIABLES), "1-6")); });
    EXPECT_EQ(PlotIn(*Viewer(), 4), 69);
    // The Y variance, the total and every response, in the lower left quarter.
    GoTo(5);
    Variances("X- or Y-variance", "pls2-variance-page", [](CPlotPageWnd& page) {
        ClickLabel(page, "Y");
        PumpEvents(5);
        if (auto* total = dynamic_cast<wxCheckBox*>(page.FindControl(IDC_ERR_TOTAL));
            total && !total->IsChecked())
            ClickLabel(page, "Total");
        EXPECT_TRUE(TypeInto(*page.FindControl(IDC_ERR_VARIABLES), "1-6"));
    });
    EXPECT_EQ(PlotIn(*Viewer(), 5), 15);
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "Save As..."}));
    PumpEvents(10);
    const std::vector<std::string> saved = Panes();
    Shot("pls2-saved");
    ASSERT_NE(CloseAndOpen(), nullptr);
    EXPECT_EQ(Panes(), saved);
    // The window opens on the pane of the last plot.
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->GetSplit()->GetUtil().ActivePane(), 5);
    Shot("pls2-reopened");
    // Nothing changed since the opening: nothing to save.
    EXPECT_EQ(TabText(), "wide");
    EXPECT_FALSE(SaveEnabled());
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST_F(RememberedPanesUiTest, APaneChangedOnAReopenedResultIsAChangeThatSaveAndTheCloseWrite)
{
    ASSERT_NE(OpenViewer(psel_test::MakeWidePls2(6, 5), "wide"), nullptr);
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "Save As..."}));
    PumpEvents(10);
    ASSERT_NE(CloseAndOpen(), nullptr);
    EXPECT_EQ(TabText(), "wide");
    EXPECT_FALSE(SaveEnabled());
    // The RMSE in the upper left quarter: the tab shows the change, Save is offered.
    GoTo(3);
    Variances("RMSE", "change-rmse-page", [](CPlotPageWnd& page) {
        EXPECT_TRUE(TypeInto(*page.FindControl(IDC_ERR_VARIABLES), "2,4-6"));
    });
    EXPECT_EQ(PlotIn(*Viewer(), 3), 69);
    EXPECT_EQ(TabText(), "*wide");
    EXPECT_TRUE(SaveEnabled());
    Shot("changed");
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "Save"}));
    PumpEvents(10);
    EXPECT_EQ(TabText(), "wide");
    EXPECT_FALSE(SaveEnabled());
    Shot("changed-saved");
    const std::vector<std::string> saved = Panes();
    ASSERT_NE(CloseAndOpen(), nullptr);
    EXPECT_EQ(Panes(), saved);
    // A change left at the close: the close writes it without a question.
    GoTo(6);
    Variances("X- or Y-variance", "change-variance-page", [](CPlotPageWnd& page) {
        ClickLabel(page, "Y");
        PumpEvents(5);
        EXPECT_TRUE(TypeInto(*page.FindControl(IDC_ERR_VARIABLES), "3-6"));
    });
    EXPECT_EQ(TabText(), "*wide");
    const std::vector<std::string> left = Panes();
    ASSERT_NE(CloseAndOpen(), nullptr);
    EXPECT_EQ(Panes(), left);
    Shot("left-at-close-reopened");
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

} // namespace test
