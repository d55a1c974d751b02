// Plot > Response Surface and Plot > Response Surface Overview through their dialogs on a
// response-surface result: the command is offered when a surface can be drawn, OK leaves the
// choice in the record and plots, Cancel changes nothing.

#include "ScriptedRequests.h"
#include "SelFixture.h"
#include "ViewerFixture.h"

#include "plotdlgs/PlotSheet.h"
#include "plotdlgs/RespSurfDlgs.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelDesigned.h"
#include "plotselect/SelOverviews.h"
#include "plotting/Layout.h"
#include "plotting/Plot.h"
#include "plotting/PlotTypes.h"
#include "plotting/RecordingSurface.h"
#include "plotting/SubView.h"
#include "predefplots/DocHost.h"
#include "support/ScriptedHooks.h"
#include "viewer/PreViewerDoc.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Registration comes before the document is opened, so the plot records, predefined plots and
// dialogs exist once a command runs. The dialog maker is process-wide, so the destructor puts the
// former one back for the tests that follow.
struct SViewer {
    explicit SViewer(std::unique_ptr<CResData> res = psel_test::MakeResponseSurface(true))
    {
        // Internal errors are collected in the hooks instead of stopping the run, so a test can
        // check at its end that the list is empty.
        hooks.SetContinueOnInternalError(true);
        RegisterPlotSelRecords();
        RegisterPredefinedPlots();
        oldMaker = InstallPlotDialogs();
        doc.SetResultDataPtr(std::move(res));
        EXPECT_TRUE(doc.OnNewDocument("RESULT1"));
    }
    ~SViewer()
    {
        SetPlotDialogMaker(oldMaker);
        CPlotSheetModel::SetRunner(oldRunner);
    }
    // Runs a plot command with the modal sheet replaced by a script. The script gets page 0 after
    // OnInitDialog, with its controls filled; returning true presses OK and false presses Cancel,
    // and the sheet's result then travels back through RunPlotCommand.
    SPlotCommandResult Run(int32_t nCommand, std::function<bool(CPlotPageModel&)> script)
    {
        oldRunner = CPlotSheetModel::SetRunner([&](CPlotSheetModel& s) {
            s.OnInitDialog();
            if (script(s.Page(0)))
                s.Page(0).OnOK();
            else
                s.Page(0).OnCancel();
            return s.GetResult();
        });
        SPlotCommandCall call;
        call.nCommand = nCommand;
        const SPlotCommandResult r = RunPlotCommand(doc, call);
        // The runner holds references to this call's script, so it must not stay installed once
        // the call returns.
        CPlotSheetModel::SetRunner(oldRunner);
        return r;
    }
    // Gives 0 for a pane that is no CSubView or has no plots, so a missing plot fails the
    // comparison instead of crashing the test.
    int32_t PlotIdOf(int32_t nPane)
    {
        auto* p = dynamic_cast<CSubView*>(doc.GetSubView(nPane));
        return p && p->GetNumPlots() > 0 ? p->GetPlotID() : 0;
    }
    test::ScriptedHooks hooks;
    pdlg_test::ScriptedRequests req;
    PlotDialogMaker oldMaker;
    CPlotSheetModel::Runner oldRunner;
    // Declared last and so destroyed first, while the hooks and scripted requests are still alive.
    CPreViewerDoc doc;
};

} // namespace

TEST(RespSurfCommands, ResponseSurfaceOkPlotsCancelKeeps)
{
    SViewer v;
    ASSERT_TRUE(IsPlotCommandEnabled(v.doc, 42611));
    auto* rec = GetSelRecordAs<CSelRSurfPlot>(v.doc, ESelRecord::ResponseSurface);
    ASSERT_NE(rec, nullptr);
    const int32_t nAxis1 = rec->m_nAxis1;
    // Cancel runs first on the same viewer, so the later OK also shows that a cancelled dialog
    // does not block the next one.
    const SPlotCommandResult cancel = v.Run(42611, [](CPlotPageModel&) { return false; });
    EXPECT_FALSE(cancel.bRun);
    EXPECT_EQ(rec->m_nAxis1, nAxis1);

    const SPlotCommandResult r = v.Run(42611, [](CPlotPageModel& p) {
        auto& d = dynamic_cast<CRSurfaceDlg&>(p);
        EXPECT_EQ(d.Controls().GetItemCount(0, IDC_RS_AXIS1), 2);
        // Changing to tab 1 makes the page accept the "General" tab before OK, as a user moving
        // through both tabs would.
        EXPECT_TRUE(d.OnTabChanging(1));
        p.Controls().UserSetCheck(0, IDC_RS_INCTABLES, 1);
        p.OnCommand(IDC_RS_INCTABLES);
        return true;
    });
    ASSERT_TRUE(r.bRun);
    EXPECT_EQ(r.nFormat, PV_DOUBLE);
    // With the tables included the format is double and the surface stands in pane 1; without them
    // it is single and the surface is in pane 0, as the last test here checks.
    EXPECT_EQ(v.PlotIdOf(1), 53);
    EXPECT_EQ(rec->m_nSurfaceType, 2);
    // Axes are zero-based variable indexes. Surface type 2 has only two axes, so the third is -1.
    EXPECT_EQ((std::array<int32_t, 3>{rec->m_nAxis1, rec->m_nAxis2, rec->m_nAxis3}),
              (std::array<int32_t, 3>{0, 1, -1}));
    EXPECT_TRUE(rec->m_bIncTable);
    EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
}

TEST(RespSurfCommands, EqualAxesKeepTheDialogOpen)
{
    SViewer v;
    int nOks = 0;
    const SPlotCommandResult r = v.Run(42611, [&](CPlotPageModel& p) {
        // List position 0 is the variable axis 1 already holds, which makes both axes equal.
        p.Controls().UserSetCurSel(0, IDC_RS_AXIS2, 0);
        p.OnCommand(IDC_RS_AXIS2);
        nOks += p.OnOK() ? 1 : 0;
        // The refused OK leaves the dialog open, so the script has to leave it through Cancel;
        // that is why the command reports no run.
        return false;
    });
    EXPECT_EQ(nOks, 0);
    EXPECT_FALSE(r.bRun);
    ASSERT_FALSE(v.hooks.boxes.empty());
    EXPECT_EQ(v.hooks.LastBoxText().find(kRSurfSameAxes), 0u) << v.hooks.LastBoxText();
}

TEST(RespSurfCommands, OverviewTakesTheResponse)
{
    SViewer v;
    // Two responses go in, but an overview plots one: the dialog opens on the first, and OK
    // replaces "1-2" by "1" in the options.
    v.doc.GetResDepOpt().m_sYVariables = "1-2";
    const SPlotCommandResult r = v.Run(42624, [](CPlotPageModel& p) {
        EXPECT_EQ(p.Controls().GetText(0, IDC_REG_YVAR), "1");
        return true;
    });
    ASSERT_TRUE(r.bRun);
    EXPECT_EQ(r.nFormat, PV_QUAD);
    EXPECT_EQ(v.doc.GetResDepOpt().GetYVariables(), "1");
    EXPECT_EQ(GetSelRecordAs<CSelRSOviewPlot>(v.doc, ESelRecord::RSOverview)->GetYVar(), 1);
    EXPECT_EQ(v.PlotIdOf(5), 53);
}

TEST(RespSurfCommands, OfferedOnAPlsResultWithoutDesignVariables)
{
    SViewer v(psel_test::MakePls(1, true));
    const auto* rec = GetSelRecordAs<CSelRSurfPlot>(v.doc, ESelRecord::ResponseSurface);
    ASSERT_NE(rec, nullptr);
    // Availability does not hang on design variables: the flag is false here, yet the surface is
    // available and the command enabled.
    EXPECT_FALSE(rec->m_bDesignVars);
    EXPECT_TRUE(rec->m_bSurfaceAvailable);
    EXPECT_TRUE(IsPlotCommandEnabled(v.doc, 42611));
}

// A regression on a table without design variables: the surface spans X variables of unequal
// ranges, and both matrix layouts draw all of it without an internal error.
TEST(RespSurfCommands, APlsSurfaceOverUnequalRangesDraws)
{
    for (const int32_t nLayoutId : {IDC_RS_LANDSCAPE, IDC_RS_CONTOUR}) {
        // A new viewer for each layout keeps the choice of the first round out of the second.
        SViewer v(psel_test::MakePls(1, true));
        const SPlotCommandResult r = v.Run(42611, [&](CPlotPageModel& p) {
            // UserSetCheck changes one control only, so the other radio button has to be cleared
            // explicitly.
            for (const int32_t id : {IDC_RS_LANDSCAPE, IDC_RS_CONTOUR})
                p.Controls().UserSetCheck(0, id, id == nLayoutId ? 1 : 0);
            p.OnCommand(nLayoutId);
            return true;
        });
        ASSERT_TRUE(r.bRun) << nLayoutId;
        EXPECT_EQ(r.nFormat, PV_SINGLE);
        auto* pane = dynamic_cast<CSubView*>(v.doc.GetSubView(0));
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->GetPlotID(), 53);
        const auto* pMat = dynamic_cast<const CMatPlot*>(pane->GetFirstPlot());
        ASSERT_NE(pMat, nullptr);
        ASSERT_TRUE(pMat->m_bRespSurf);
        // The two axis variables do not share a range.
        EXPECT_NE(pMat->m_afRangeRS[0], pMat->m_afRangeRS[2]);
        ASSERT_NE(pane->GetLayout(), nullptr);
        EXPECT_EQ(pane->GetLayout()->m_nLayout,
                  nLayoutId == IDC_RS_LANDSCAPE ? PL_MAT_LANDSCAPE : PL_MAT_CONTOUR);
        CRecordingSurface surface(800, 600);
        EXPECT_TRUE(pane->Draw(surface));
        EXPECT_TRUE(v.hooks.internalErrors.empty()) << nLayoutId << ": " << v.hooks.LastInternalError();
        const CLayout& l = *pane->GetLayout();
        // Rows and columns must both cover the full grid, 1 to RESP_SURF_DIM, even though the axes
        // differ in range.
        EXPECT_EQ((std::array<int32_t, 4>{l.m_nRowFirst, l.m_nRowLast, l.m_nColFirst, l.m_nColLast}),
                  (std::array<int32_t, 4>{1, RESP_SURF_DIM, 1, RESP_SURF_DIM}))
            << nLayoutId;
    }
}
