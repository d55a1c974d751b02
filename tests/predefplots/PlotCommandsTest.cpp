// The Plot-menu commands with scripted dialogs: the pages offered, the records aligned, the
// significance level of the classification table, the numeric options and Cancel.

#include "SelFixture.h"
#include "ViewerFixture.h"

#include "base/Codes.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotting/Plot.h"
#include "plotting/SubView.h"
#include "predefplots/DocHost.h"
#include "predefplots/PlotCommands.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "viewer/PreViewerDoc.h"
#include "viewing/PaneSwitches.h"

#include <gtest/gtest.h>

namespace {

/// A dialog that answers as scripted and confirms the record's choice of the chosen page.
class CScriptedDialog : public IPlotDialogUI {
public:
    // Shared by each dialog of a session, which holds it by reference, so a test can change the
    // answers between two commands and read afterwards which sheets were offered.
    struct SScript {
        bool bOk = true;
        int32_t nPage = -2; ///< -2: the page the sheet opens on
        std::vector<SPlotSheet> seen;
        bool bChangeOptions = false;
    };
    CScriptedDialog(const SPlotSheet& sheet, SScript& script) : m_Sheet(sheet), m_S(script)
    {
        // Recorded at construction, before Run answers, so a cancelled dialog leaves its sheet
        // behind too.
        m_S.seen.push_back(sheet);
    }
    void Initialize(IPlotSelRecord*, CSubOpt& opt, CResDepOpt&, int32_t& nSubView, int32_t&,
                    int32_t&) override
    {
        m_nSubView = nSubView;
        // What a dialog shows: it may edit the options it was handed.
        if (m_S.bChangeOptions)
            opt.Set_bShowPlotID(!opt.Get_bShowPlotID());
    }
    bool Run() override { return m_S.bOk; }
    // The script's page wins unless it is -2: nPage 1 accepts page 1, while -2 accepts the sheet's
    // nInitialPage.
    int32_t AcceptedPage() const override { return m_S.nPage == -2 ? m_Sheet.nInitialPage : m_S.nPage; }
    void TakeOver(IPlotSelRecord& r) override
    {
        // The record takes the choice first; the format is then asked of the updated record and
        // kept for GetSelection.
        TakeRecordChoice(r, m_Sheet, AcceptedPage());
        m_nFormat = FormatOfPage(r, m_Sheet, AcceptedPage());
        // Other records fail the cast, and PlotChoice then answers -1.
        if (auto* c = dynamic_cast<CSelClassPlot*>(&r))
            m_nChoice = c->GetClassPlot();
    }
    void GetSelection(CSubOpt&, CResDepOpt&, int32_t& nSubView, int32_t&, int32_t&) override
    {
        // The pane handed to Initialize is turned into the first pane of the chosen format. In the
        // Scores test below a two-plot format ends on pane 1.
        nSubView = FirstPaneOf(m_nFormat, m_nSubView);
    }
    int32_t PlotChoice() const override { return m_nChoice; }

private:
    SPlotSheet m_Sheet;
    SScript& m_S;
    int32_t m_nSubView = 0;
    int32_t m_nFormat = 1;
    int32_t m_nChoice = -1;
};

// A document over one result, with the hooks, the registrations and the scripted dialog maker set
// up before the document is created. The dialog maker is global, so the destructor puts back the
// one it replaced.
struct SSession {
    explicit SSession(std::unique_ptr<CResData> res)
    {
        hooks.SetContinueOnInternalError(true);
        RegisterPlotSelRecords();
        RegisterPredefinedPlots();
        // The lambda captures this, so the session has to stay where it was built. The maker in
        // force before is returned and kept for the destructor.
        old = SetPlotDialogMaker(
            [this](const SPlotSheet& s) { return std::make_unique<CScriptedDialog>(s, script); });
        // The document takes ownership of the result and must have it before OnNewDocument runs.
        doc.SetResultDataPtr(std::move(res));
        // A constructor cannot use the ASSERT macros, which return from the function, so a failure
        // here is reported and the test goes on.
        EXPECT_TRUE(doc.OnNewDocument("RESULT1"));
    }
    ~SSession() { SetPlotDialogMaker(old); }
    // Runs a command with one pane as both the viewed and the active split pane, and without a
    // redraw callback.
    SPlotCommandResult Run(int32_t nCommand, int32_t nPane = 0)
    {
        SPlotCommandCall call;
        call.nCommand = nCommand;
        call.nViewPane = nPane;
        call.nActiveSplitPane = nPane;
        return RunPlotCommand(doc, call);
    }
    // Captions of the last sheet offered. It calls back() on the list, so at least one dialog must
    // have been made before.
    std::vector<std::string> Captions() const
    {
        std::vector<std::string> v;
        for (const SPlotPageInfo& p : script.seen.back().pages)
            v.push_back(p.sCaption);
        return v;
    }
    test::ScriptedHooks hooks;
    CScriptedDialog::SScript script;
    PlotDialogMaker old;
    // Declared last and so destroyed first, while the hooks and the script still exist.
    CPreViewerDoc doc;
};

using S = std::vector<std::string>;

} // namespace

TEST(PlotCommands, ResidualsPagesByResult)
{
    struct SCase {
        const char* what;
        // A factory rather than a result, because each session takes ownership of the one it is
        // given.
        std::function<std::unique_ptr<CResData>()> make;
        S pages;
    };
    const SCase cases[] = {
        {"PCA", [] { return viewer_test::MakeOliveOilPca(); }, {"General"}},
        {"PLS1", [] { return viewer_test::MakePls1(); }, {"General", "Outliers", "Patterns"}},
        {"PCR", [] { return viewer_test::MakePcr(); }, {"General", "Outliers", "Patterns"}},
        {"MLR without Eix and Fiy", [] { return viewer_test::MakeEmptyResult(FTC_RES_MLR); }, {"General"}},
    };
    for (const SCase& c : cases) {
        SSession s(c.make());
        // Cancel is enough here: the pages are read from the sheet, which is recorded before the
        // dialog answers.
        s.script.bOk = false;
        s.Run(42603);
        ASSERT_FALSE(s.script.seen.empty()) << c.what;
        EXPECT_EQ(s.Captions(), c.pages) << c.what;
    }
}

// Entry 6 follows the pane's calibration switch and entry 5 its validation switch. With bVal false
// the command leaves 1 and 0, with bVal true 1 and 1.
TEST(PlotCommands, ResidualsSetTheDocumentsSourceSwitches)
{
    for (bool bVal : {false, true}) {
        SSession s(viewer_test::MakePls1());
        // Pane 3 of the regression overview has a plot: its options are the document's at the command.
        IViewerPane& pane = *s.doc.GetSubView(3);
        ASSERT_GT(pane.GetNumPlots(), 0);
        pane.GetSubOpt().Set_bCalibration(true);
        pane.GetSubOpt().Set_bValidation(bVal);
        s.Run(42603, 3);
        EXPECT_EQ(s.doc.m_DocData.m_anPlotOption[6], 1);
        EXPECT_EQ(s.doc.m_DocData.m_anPlotOption[5], bVal ? 1 : 0);
    }
}

TEST(PlotCommands, RegressionAndPredictionAlignsFiveRecords)
{
    SSession s(viewer_test::MakePls1());
    const SPlotCommandResult r = s.Run(42621);
    EXPECT_TRUE(r.bRun);
    for (ESelRecord e : {ESelRecord::Scores, ESelRecord::PredMeas, ESelRecord::RegPred, ESelRecord::RegCoef,
                         ESelRecord::Loadings})
        EXPECT_EQ(s.doc.GetSelRecord(e)->GetMode(), 1) << static_cast<int>(e);
    // The Scores sheet then opens on its two-plot page.
    s.script.bOk = false;
    // The same session runs on, so the initial page reflects the mode 1 that the first command
    // gave the Scores record.
    s.Run(42600);
    EXPECT_EQ(s.script.seen.back().nInitialPage, 1);
}

TEST(PlotCommands, ScoresTwoPlotPageFillsTheHalvesAndRedrawsAll)
{
    SSession s(viewer_test::MakeOliveOilPca());
    s.script.nPage = 1;
    // Both start at values the checks reject, so a callback that is not called fails the test.
    bool bAll = false;
    int32_t nRedrawn = -1;
    // Built by hand because SSession::Run offers no way to pass a redraw callback.
    SPlotCommandCall call;
    call.nCommand = 42600;
    call.redraw = [&](int32_t n, bool b, int32_t) {
        nRedrawn = n;
        bAll = b;
    };
    const SPlotCommandResult r = RunPlotCommand(s.doc, call);
    EXPECT_TRUE(r.bRun);
    EXPECT_EQ(r.nFormat, PV_DOUBLE);
    EXPECT_EQ(nRedrawn, 1);
    EXPECT_TRUE(bAll);
    // The cast is to a reference, so a pane of another class throws instead of giving null.
    for (int32_t k : {1, 2})
        EXPECT_EQ(dynamic_cast<CSubView&>(*s.doc.GetSubView(k)).GetPlotID(), 2) << k;
    // Accepting page 1 does not leave the record in mode 1: it reads 0 after the command.
    EXPECT_EQ(s.doc.GetSelRecord(ESelRecord::Scores)->GetMode(), 0);
}

TEST(PlotCommands, ClassificationTableNeedsASignificanceLevel)
{
    // Declared before the session, so the folder outlives the document whose result was made with
    // its path.
    test::TempDir dir;
    SSession s(viewer_test::MakeOliveOilClassification(dir.path().string()));
    s.doc.SetSignificanceLevel(0);
    auto* r = GetSelRecordAs<CSelClassPlot>(s.doc, ESelRecord::Classification);
    ASSERT_NE(r, nullptr);
    // A precondition: the record already stands on choice 3, which the scripted dialog passes on
    // through PlotChoice.
    ASSERT_EQ(r->GetClassPlot(), 3);
    EXPECT_TRUE(s.Run(42614).bRun);
    // The command itself replaced the level 0 set above with 4; the scripted dialog does not touch
    // it.
    EXPECT_EQ(s.doc.m_DocData.m_nSignificanceLevel, 4);
}

TEST(PlotCommands, NumericOptionsKeptOnlyByTheTableFamilies)
{
    struct SCase {
        int32_t nCommand;
        bool bKept;
    };
    const SCase cases[] = {{42602, true},  {42608, true},  {42610, true},
                           {42604, false}, {42600, false}, {42622, false}};
    for (const SCase& c : cases) {
        // A new session for each command, so options cleared by one case cannot decide the next.
        SSession s(viewer_test::MakeOliveOilPca());
        // All seven panes are switched to numeric, though the command runs on pane 0. Checking
        // pane 6 as well shows that the effect reaches beyond the command's own pane.
        for (int32_t k = 0; k <= 6; ++k)
            s.doc.GetSubView(k)->GetSubOpt().Set_bNumeric(true);
        s.Run(c.nCommand);
        EXPECT_EQ(s.doc.GetSubView(0)->GetSubOpt().Get_bNumeric(), c.bKept) << c.nCommand;
        EXPECT_EQ(s.doc.GetSubView(6)->GetSubOpt().Get_bNumeric(), c.bKept) << c.nCommand;
    }
}

TEST(PlotCommands, CancelChangesNothing)
{
    SSession s(viewer_test::MakeOliveOilPca());
    auto* scores = GetSelRecordAs<CSelScoresPlot>(s.doc, ESelRecord::Scores);
    auto* resid = GetSelRecordAs<CSelResidPlot>(s.doc, ESelRecord::Residuals);
    scores->SetPlotSel(SScores2D2Page{{}, {"1", "3", "2", "3"}});
    scores->SetMode(2);
    const std::string sResid = resid->GetComponents();
    IViewerPane& pane = *s.doc.GetSubView(1);
    // The pane and the document start with opposite values, so a flipped switch in either, or the
    // pane's value copied to the document, would fail the checks after Cancel.
    pane.GetSubOpt().Set_bShowPlotID(true);
    s.doc.GetSubOpt().Set_bShowPlotID(false);
    s.script.bOk = false;
    s.script.bChangeOptions = true;
    EXPECT_FALSE(s.Run(42600, 1).bRun);
    EXPECT_EQ(scores->GetMode(), 2);
    EXPECT_EQ(resid->GetMode(), 0);
    EXPECT_EQ(resid->GetComponents(), sResid);
    EXPECT_TRUE(pane.GetSubOpt().Get_bShowPlotID());
    EXPECT_FALSE(s.doc.GetSubOpt().Get_bShowPlotID());
    // OK commits the same preparation and aligns the records.
    s.script.bOk = true;
    s.script.bChangeOptions = false;
    // Page 0 is named outright so that it differs from the Scores record's mode 2; the residuals
    // record's mode then tells which of the two it followed.
    s.script.nPage = 0;
    EXPECT_TRUE(s.Run(42600, 1).bRun);
    // The related records follow the Scores record's mode as it was when the sheet opened.
    EXPECT_EQ(resid->GetMode(), 2);
    EXPECT_EQ(resid->GetComponents(), "2");
}

TEST(PlotCommands, XYRelationOutliersShowTAgainstUScores)
{
    SSession s(viewer_test::MakePls1());
    EXPECT_TRUE(s.Run(42609).bRun);
    auto& pane = dynamic_cast<CSubView&>(*s.doc.GetSubView(0));
    EXPECT_EQ(pane.GetPlotID(), 43);
    // Guards the GetFirstPlot calls below, whose result is used without a null check.
    ASSERT_EQ(pane.GetNoOfPlots(), 1);
    EXPECT_EQ(pane.GetFirstPlot()->GetVectorSpec(1).MatrixCode, 30);
    EXPECT_EQ(pane.GetFirstPlot()->GetVectorSpec(2).MatrixCode, 31);
    EXPECT_TRUE(s.hooks.boxes.empty());
}

TEST(PlotCommands, EveryPlotCommandOfPcaAndPlsResultsPlots)
{
    const int32_t pca[] = {42600, 42601, 42602, 42603, 42604, 42620, 42622, 42625};
    const int32_t pls[] = {42600, 42601, 42602, 42603, 42604, 42605, 42606,
                           42609, 42615, 42620, 42621, 42623, 42625, 42626};
    for (bool bPls : {false, true}) {
        SSession s(bPls ? viewer_test::MakePls1() : viewer_test::MakeOliveOilPca());
        // Set after the document is created, so the stricter setting applies to the commands
        // alone.
        s.hooks.SetContinueOnInternalError(false);
        // Both branches build a vector because the two arrays differ in length (8 and 14) and a
        // conditional needs one common type. The commands share a session, so each starts from the
        // panes and records the previous ones left.
        for (int32_t c : bPls ? std::vector<int32_t>(std::begin(pls), std::end(pls))
                              : std::vector<int32_t>(std::begin(pca), std::end(pca))) {
            s.hooks.boxes.clear();
            // A throw is caught and reported with the command number, and the loop goes on to the
            // next command.
            EXPECT_NO_THROW(EXPECT_TRUE(s.Run(c).bRun) << c) << c;
        }
        EXPECT_TRUE(s.hooks.internalErrors.empty()) << s.hooks.LastInternalError();
    }
}

TEST(PlotCommands, ThreeWayPlsCommands)
{
    struct SCase {
        int32_t nCommand;
        // Parallel lists: ids[i] is the plot expected in panes[i]. Command 42623 puts plots 2, 72,
        // 13 and 31 in panes 3, 4, 5 and 6.
        std::vector<int32_t> panes, ids;
    };
    const SCase cases[] = {
        {42600, {0}, {2}},         {42615, {1, 2}, {71, 71}}, {42623, {3, 4, 5, 6}, {2, 72, 13, 31}},
        {42626, {1, 2}, {33, 70}}, {42628, {1, 2}, {2, 71}},  {42603, {0}, {27}},
    };
    for (const SCase& c : cases) {
        SSession s(psel_test::Make3DPls(10, 6, 1));
        // Drops whatever creating the document reported, so the checks below concern the command
        // alone.
        s.hooks.internalErrors.clear();
        s.hooks.boxes.clear();
        EXPECT_TRUE(s.Run(c.nCommand).bRun) << c.nCommand;
        for (size_t i = 0; i < c.panes.size(); ++i)
            EXPECT_EQ(s.doc.GetSubView(c.panes[i])->GetPlotID(), c.ids[i])
                << c.nCommand << " pane " << c.panes[i];
        EXPECT_TRUE(s.hooks.internalErrors.empty()) << c.nCommand << ": " << s.hooks.LastInternalError();
        // Matrix plots (the coefficients of Important Variables) have not landed: they say so.
        for (const auto& b : s.hooks.boxes)
            EXPECT_EQ(b.text, "Not Implemented") << c.nCommand;
    }
}

TEST(PlotCommands, LoadingsRebuiltWithoutTheDialogBringBackCorrelationLoadings)
{
    SSession s(viewer_test::MakeOliveOilPca());
    CViewerSession session;
    CViewerSession* pOld = SetPlotCommandSession(&session);
    // Position 6 alone is marked; position 5 serves as the control and must come back without
    // correlation loadings.
    session.SetCorrLoadings(6, true);
    const auto shows = [&](int32_t k) {
        return dynamic_cast<CSubView&>(*s.doc.GetSubView(k)).m_State.m_bShowCorrLoadings;
    };
    // Without a dialog: the record's choice is plotted and position 6 shows correlation loadings.
    PlotDialogMaker scripted = SetPlotDialogMaker({});
    ASSERT_TRUE(s.Run(42601, 6).bRun);
    ASSERT_TRUE(s.Run(42601, 5).bRun);
    EXPECT_EQ(dynamic_cast<CSubView&>(*s.doc.GetSubView(6)).GetPlotID(), 6);
    EXPECT_TRUE(shows(6));
    EXPECT_FALSE(shows(5));
    // The dialog forgets every position, even when cancelled.
    SetPlotDialogMaker(std::move(scripted));
    s.script.bOk = false;
    EXPECT_FALSE(s.Run(42601, 6).bRun);
    EXPECT_FALSE(session.CorrLoadings(6));
    SetPlotDialogMaker({});
    // The same call as the first one, now without correlation loadings, because the cancelled
    // dialog cleared the mark for position 6.
    ASSERT_TRUE(s.Run(42601, 6).bRun);
    EXPECT_FALSE(shows(6));
    // The installed pointer refers to a local of this test, so the previous one goes back.
    SetPlotCommandSession(pOld);
}
