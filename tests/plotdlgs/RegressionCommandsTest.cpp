// The regression Plot commands through their dialogs: OK leaves the choice in the record and plots
// into the panes the choice names; Cancel changes nothing.

#include "ScriptedRequests.h"
#include "SelFixture.h"
#include "ViewerFixture.h"

#include "plotdlgs/DialogDefaults.h"
#include "plotdlgs/PlotSheet.h"
#include "plotdlgs/PlotUtil.h"
#include "plotdlgs/RegressionDlgs.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelDesigned.h"
#include "plotselect/SelOverviews.h"
#include "plotselect/SelRegression.h"
#include "plotting/Plot.h"
#include "plotting/SubView.h"
#include "predefplots/DocHost.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "tableplots/TablePlots.h"
#include "viewer/PreViewerDoc.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// A document with an open result and the real plot dialogs installed, for commands run from start
// to end. Run answers the dialog in place of a user and Panes sums up what was plotted.
struct SViewer {
    explicit SViewer(std::unique_ptr<CResData> res)
    {
        // The records, the predefined plots and the dialog maker are registered before the
        // document opens, because opening it already draws the default plots.
        RegisterPlotSelRecords();
        RegisterPredefinedPlots();
        oldMaker = InstallPlotDialogs();
        doc.SetResultDataPtr(std::move(res));
        EXPECT_TRUE(doc.OnNewDocument("RESULT1"));
    }
    // The maker and the runner are shared by the whole program and would otherwise stay in force
    // for the tests that follow.
    ~SViewer()
    {
        SetPlotDialogMaker(oldMaker);
        CPlotSheetModel::SetRunner(oldRunner);
    }
    /// Runs a command whose one dialog the script answers (false: Cancel).
    SPlotCommandResult Run(int32_t nCommand, std::function<bool(CPlotPageModel&)> script,
                           int32_t nActivePane = 0)
    {
        // Replaces the modal loop. The script works on the first page's controls, and its return
        // value decides between OK and Cancel; the sheet's result goes back to the command.
        CPlotSheetModel::Runner old = CPlotSheetModel::SetRunner([&](CPlotSheetModel& s) {
            s.OnInitDialog();
            if (script(s.Page(0)))
                s.Page(0).OnOK();
            else
                s.Page(0).OnCancel();
            return s.GetResult();
        });
        // The runner found by the first call alone is kept. On a second call the previous runner
        // is this function's own lambda, which must not be the one restored at the end.
        if (!bKept) {
            oldRunner = old;
            bKept = true;
        }
        SPlotCommandCall call;
        call.nCommand = nCommand;
        call.nActiveSplitPane = nActivePane;
        return RunPlotCommand(doc, call);
    }
    /// Plot id and the first range of the first vector of each pane of a format.
    std::vector<std::string> Panes(int32_t nFormat)
    {
        std::vector<std::string> v;
        // Pane numbers run on through the formats: 0 is the single pane, 1 and 2 the double ones,
        // 3 to 6 the quad ones.
        const int32_t nFirst = nFormat == PV_QUAD ? 3 : (nFormat == PV_DOUBLE ? 1 : 0);
        const int32_t nLast = nFormat == PV_QUAD ? 6 : (nFormat == PV_DOUBLE ? 2 : 0);
        for (int32_t k = nFirst; k <= nLast; ++k) {
            auto* pane = dynamic_cast<CSubView*>(doc.GetSubView(k));
            const CPlot* p = pane && pane->GetNumPlots() > 0 ? pane->GetFirstPlot() : nullptr;
            // "43/1" means plot 43 whose first vector has the range "1". A pane without plots
            // gives the bare id, and a pane that is no CSubView gives "none".
            v.push_back(pane ? std::to_string(pane->GetPlotID()) +
                                   (p ? "/" + p->GetVectorSpec(1).sIndexRange1 : "")
                             : "none");
        }
        return v;
    }
    test::ScriptedHooks hooks;
    pdlg_test::ScriptedRequests req;
    PlotDialogMaker oldMaker;
    CPlotSheetModel::Runner oldRunner;
    bool bKept = false;
    CPreViewerDoc doc;
};

// Sets the text alone; unlike Choose and Tick it sends no command to the page.
void Set(CPlotPageModel& p, int32_t nId, const std::string& s)
{
    p.Controls().UserSetText(0, nId, s);
}

// Sets the whole radio group before the command is sent, so that the page never sees two buttons
// of one group checked.
void Choose(CPlotPageModel& p, int32_t nId, std::initializer_list<int32_t> group)
{
    for (int32_t id : group)
        p.Controls().UserSetCheck(0, id, id == nId ? 1 : 0);
    p.OnCommand(nId);
}

// Sets the tick rather than inverting it, so the box ends up on whatever its state was before.
void Tick(CPlotPageModel& p, int32_t nId)
{
    p.Controls().UserSetCheck(0, nId, 1);
    p.OnCommand(nId);
}

} // namespace

TEST(RegressionCommands, XYRelationOutliersInTwoPanes)
{
    SViewer v(psel_test::MakePls(1, true));
    ASSERT_TRUE(IsPlotCommandEnabled(v.doc, 42609));
    const SPlotCommandResult r = v.Run(42609, [](CPlotPageModel& p) {
        // The two-pane layout is chosen before the component fields are filled; each pane then
        // takes its component from its own field.
        Choose(p, IDC_RO_DOUBLE, {IDC_RO_SINGLE, IDC_RO_DOUBLE, IDC_RO_QUAD});
        Set(p, kRegOutEditIds[0], "1");
        Set(p, kRegOutEditIds[1], "3");
        return true;
    });
    ASSERT_TRUE(r.bRun);
    EXPECT_EQ(r.nFormat, PV_DOUBLE);
    // The same plot, 43, in both panes: component 1 in the first and component 3 in the second.
    EXPECT_EQ(v.Panes(PV_DOUBLE), (std::vector<std::string>{"43/1", "43/3"}));
    const auto* rec = GetSelRecordAs<CSelRegOutPlot>(v.doc, ESelRecord::RegOutliers);
    // The record joins the fields of the two panes into one list, "1,3", and index 1 of the specs
    // below is the second pane.
    EXPECT_EQ(rec->m_sPCs, "1,3");
    EXPECT_EQ(rec->m_TSpec[1].MatrixName, "Tai");
    EXPECT_EQ(rec->m_USpec[1].MatrixName, "Uai");
    // The streamed text is evaluated when the expectation fails, that is when the list has an
    // entry, so front() is not called on an empty list.
    EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.internalErrors.front();
}

TEST(RegressionCommands, OkPlotsAndCancelKeeps)
{
    struct SCase {
        const char* sName;
        // A plain function pointer, which the captureless lambdas below convert to; each case
        // makes its own result when its turn comes.
        std::unique_ptr<CResData> (*make)();
        int32_t nCommand;
        std::function<bool(CPlotPageModel&)> script;
        int32_t nFormat;
        std::vector<std::string> panes;
    };
    // The pane texts are beginnings to compare with, and an empty one leaves that pane unchecked.
    // Ticking t and p values adds plots 46 and 65 to the coefficients, 32; three plots need the
    // quad format, whose last pane stays at plot 0. The table tick likewise gives two panes, plot
    // 31 for Y 2 and the table, 50.
    const SCase cases[] = {
        {"MLR t and p",
         [] { return psel_test::MakeMlr(); },
         42606,
         [](CPlotPageModel& p) {
             Tick(p, IDC_RC_TVALUES);
             Tick(p, IDC_RC_PVALUES);
             return true;
         },
         PV_QUAD,
         {"32/0", "46/1", "65/1", "0"}},
        {"PLS raw matrix",
         [] { return psel_test::MakePls(2, true); },
         42606,
         [](CPlotPageModel& p) {
             Choose(p, IDC_RC_RAW, {IDC_RC_WEIGHTED, IDC_RC_RAW});
             Choose(p, IDC_RC_MATRIX, {IDC_RC_LINE, IDC_RC_MATRIX});
             return true;
         },
         PV_SINGLE,
         {"33"}},
        {"table",
         [] { return psel_test::MakePls(2, true); },
         42605,
         [](CPlotPageModel& p) {
             Tick(p, IDC_PVM_TABLE);
             Set(p, IDC_REG_YVAR, "2");
             return true;
         },
         PV_DOUBLE,
         {"31/2", "50"}},
        {"overview Y 2",
         [] { return psel_test::MakePls(2, true); },
         42623,
         [](CPlotPageModel& p) {
             Set(p, IDC_REG_YVAR, "2");
             Set(p, IDC_ROV_PVSM, "1");
             return true;
         },
         PV_QUAD,
         {"2/1", "", "", "31"}},
    };
    for (const SCase& k : cases) {
        // A fresh viewer for each case, so that choices stored in the record do not reach the next
        // one.
        SViewer v(k.make());
        const SPlotCommandResult r = v.Run(k.nCommand, k.script);
        ASSERT_TRUE(r.bRun) << k.sName;
        EXPECT_EQ(r.nFormat, k.nFormat) << k.sName;
        const std::vector<std::string> panes = v.Panes(k.nFormat);
        ASSERT_EQ(panes.size(), k.panes.size()) << k.sName;
        for (size_t i = 0; i < panes.size(); ++i) {
            if (!k.panes[i].empty()) {
                // Compares as many characters as the expected text has, so "31" also accepts a
                // pane that goes on with a range, such as "31/2".
                EXPECT_EQ(panes[i].substr(0, k.panes[i].size()), k.panes[i]) << k.sName << " pane " << i;
            }
        }
        EXPECT_TRUE(v.hooks.internalErrors.empty()) << k.sName << v.hooks.internalErrors.front();
    }
    // Cancel: the record and the options stay as they were.
    SViewer v(psel_test::MakePls(1, true));
    auto* rec = GetSelRecordAs<CSelRegCoefPlot>(v.doc, ESelRecord::RegCoef);
    // Copies of the texts, taken before the command runs, because the record and the options are
    // compared with themselves afterwards.
    const std::string sBefore = rec->GetComponents();
    const std::string sDepBefore = v.doc.GetResDepOpt().m_sComponents;
    // The script changes a radio button and a field and then cancels, so there is something that
    // could wrongly reach the record.
    const SPlotCommandResult r = v.Run(42606, [](CPlotPageModel& p) {
        Choose(p, IDC_RC_MATRIX, {IDC_RC_LINE, IDC_RC_MATRIX});
        Set(p, IDC_RC_COMPONENTS, "1");
        return false;
    });
    EXPECT_FALSE(r.bRun);
    EXPECT_EQ(rec->GetComponents(), sBefore);
    // Still the line plot, 0, although Matrix was chosen in the dialog.
    EXPECT_EQ(rec->GetPlotChoice(), 0);
    EXPECT_EQ(v.doc.GetResDepOpt().m_sComponents, sDepBefore);
}

TEST(RegressionCommands, DefaultPlotsGoThroughTheDialogs)
{
    test::ScriptedHooks hooks;
    pdlg_test::ScriptedRequests req;
    RegisterPlotSelRecords();
    RegisterPredefinedPlots();
    // Registered after the predefined plots, so that the defaults made through the dialogs are the
    // ones in force when a document opens.
    RegisterDialogDefaultPlots();
    test::TempDir dir;
    struct SCase {
        const char* sName;
        std::unique_ptr<CResData> res;
        std::vector<int32_t> panes, ids;
    };
    // The panes list which subviews to look at and the ids what they must show. An id of 0, as for
    // pane 4 of PLS2, asks just that the pane exists.
    SCase cases[] = {
        {"PLS2", psel_test::MakePls(2, true), {3, 4, 6}, {2, 0, 31}},
        {"MLR", psel_test::MakeMlr(), {1, 2}, {31, 32}},
        {"response surface", psel_test::MakeResponseSurface(true), {3, 4, 5, 6}, {41, 29, 53, 53}},
        {"prediction", psel_test::MakePrediction(dir), {1, 2}, {63, 81}},
        {"classification", psel_test::MakeClassification(dir, 2), {0}, {62}},
    };
    // Not const, because the result is moved into the document.
    for (SCase& k : cases) {
        CPreViewerDoc doc;
        doc.SetResultDataPtr(std::move(k.res));
        ASSERT_TRUE(doc.OnNewDocument("RESULT1")) << k.sName;
        for (size_t i = 0; i < k.panes.size(); ++i) {
            IViewerPane* p = doc.GetSubView(k.panes[i]);
            ASSERT_NE(p, nullptr) << k.sName;
            if (k.ids[i] != 0) {
                EXPECT_EQ(p->GetPlotID(), k.ids[i]) << k.sName << " pane " << k.panes[i];
            }
        }
        EXPECT_TRUE(hooks.internalErrors.empty()) << k.sName << hooks.LastInternalError();
    }
    // Registers the predefined plots again, so that the dialog defaults do not stay in force for
    // later tests.
    RegisterPredefinedPlots();
}

TEST(RegressionCommands, AResponseSurfaceOverviewShowsTheOptionsResponseInTableAndSurfaces)
{
    // The table and the surfaces of one response: the one the result's options name (the second,
    // set by an earlier plot), or without such a choice the first the model used.
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    pdlg_test::ScriptedRequests req;
    RegisterPlotSelRecords();
    RegisterTablePlots();
    RegisterPredefinedPlots();
    RegisterDialogDefaultPlots();
    // In the first case batch, response 1, is kept out and nothing is chosen, so the first used
    // response is number 2, "y". The other two cases keep both responses in and name one in the
    // options, "2" or "1", which must then win.
    struct SCase {
        const char* sName;
        psel_test::ERsBatch batch;
        const char* sOptionsY; ///< null: as the result opens
        int32_t nY;
        const char* sY;
    } cases[] = {{"batch kept out", psel_test::ERsBatch::KeptOut, nullptr, 2, "y"},
                 {"y chosen", psel_test::ERsBatch::Used, "2", 2, "y"},
                 {"batch chosen", psel_test::ERsBatch::Used, "1", 1, "batch"}};
    for (const SCase& c : cases) {
        CPreViewerDoc doc;
        doc.SetResultDataPtr(psel_test::MakeResponseSurface(true, c.batch));
        ASSERT_TRUE(doc.OnNewDocument("RESULT1")) << c.sName;
        // The document has already drawn its defaults when it opened, so a changed option shows up
        // after DoDefaultPlot draws them again. Without an option the plots from opening are the
        // ones checked.
        if (c.sOptionsY) {
            CPlotUtil::SetResDepYVariables(doc.GetResDepOpt(), c.sOptionsY);
            doc.DoDefaultPlot();
        }
        psel_test::ExpectOverviewOfResponse(doc, c.nY, c.sY, c.sName);
        // No message box is expected, so each one counts as a failure with its text. The list is
        // then emptied, or the next case would report the same boxes again.
        for (const auto& b : hooks.boxes)
            ADD_FAILURE() << c.sName << ": " << b.text;
        hooks.boxes.clear();
        EXPECT_TRUE(hooks.internalErrors.empty()) << c.sName << hooks.LastInternalError();
        doc.OnCloseDocument();
    }
    RegisterPredefinedPlots();
}

TEST(RegressionCommands, PredictedVsMeasuredFromATablePaneIsDrawnAsAPlot)
{
    // The command copies the active pane first: the numeric display a user chose stays, a table's
    // own display does not turn the scatter into numbers.
    struct SCase {
        const char* sName;
        bool bResponseSurface;
        bool bUserNumeric;
        bool bShowsPlot;
    } cases[] = {{"from the surface overview's table", true, false, true},
                 {"from a scatter shown as numbers", false, true, false},
                 {"from a scatter", false, false, true}};
    for (const SCase& c : cases) {
        // The table plots must be known before the viewer opens the result, because the response
        // surface overview starts with a table in pane 3.
        RegisterTablePlots();
        SViewer v(c.bResponseSurface ? psel_test::MakeResponseSurface(true) : psel_test::MakePls(1, true));
        // Pane 3 is the first of the quad panes; the command is run with it active, so its display
        // is what gets copied.
        const int32_t nActive = 3;
        auto* from = dynamic_cast<CSubView*>(v.doc.GetSubView(nActive));
        ASSERT_NE(from, nullptr) << c.sName;
        // The table, plot 41, shows numbers by its own nature and not by a user's choice. The next
        // branch reaches the same display from a scatter by ShowNumeric, and the two must be told
        // apart.
        if (c.bResponseSurface) {
            ASSERT_EQ(from->GetPlotID(), 41) << c.sName;
            EXPECT_FALSE(from->IsShowingLayout()) << c.sName;
        } else if (c.bUserNumeric) {
            ASSERT_TRUE(from->IsShowingLayout()) << c.sName;
            ASSERT_TRUE(from->ShowNumeric()) << c.sName;
            ASSERT_FALSE(from->IsShowingLayout()) << c.sName;
        }
        // The dialog is accepted unchanged, so any difference in the new plot comes from the
        // active pane.
        const SPlotCommandResult r = v.Run(
            42605, [](CPlotPageModel&) { return true; }, nActive);
        ASSERT_TRUE(r.bRun) << c.sName;
        // The new plot has the single format and therefore lands in pane 0, not in the pane it was
        // copied from.
        auto* to = dynamic_cast<CSubView*>(v.doc.GetSubView(0));
        ASSERT_NE(to, nullptr) << c.sName;
        EXPECT_EQ(to->GetPlotID(), 31) << c.sName;
        // Numbers are expected in the user's case alone; from the table and from the plain
        // scatter, plot 31 must be drawn.
        EXPECT_EQ(to->IsShowingLayout(), c.bShowsPlot) << c.sName;
        EXPECT_TRUE(v.hooks.internalErrors.empty()) << c.sName << v.hooks.internalErrors.front();
    }
}
