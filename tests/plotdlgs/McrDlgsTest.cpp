// The curve-resolution dialog and pages: the components field and its checks, the profiles as
// the record counts them, the residual kinds, the options, and the four commands that open them.

#include "PageHarness.h"
#include "SelFixture.h"
#include "ViewerFixture.h"

#include "plotdlgs/McrDlgs.h"
#include "plotdlgs/PlotSheet.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelOverviews.h"
#include "predefplots/DocHost.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

using pdlg_test::SPageOn;

// The user counts profiles from 1 and the record from 0, so OK lowers each number by one. A single
// profile becomes an interval with equal ends: "3" is stored as "2-2".
TEST(McrProfilesPage, ChosenProfilesAreCountedFromZero)
{
    struct SCase {
        const char* sTyped;
        const char* sStored;
    };
    // One interval keeps its two ends; a set with gaps is converted member by member.
    const SCase cases[] = {{"2-4", "1-3"}, {"3", "2-2"}, {"1,3", "0,2"}, {"1-2,4", "0-1,3"}, {"1-3", "0-2"}};
    for (const SCase& k : cases) {
        // Each case needs a new page, because OK writes the converted text back into the field. A
        // second OK after "2-4" would read "1-3" as typed and shift it again.
        SPageOn<CMcrProfilesPage, CSelMcrOviewPlot> o(psel_test::MakeMcr(), false);
        o.Open();
        // The components go first: typing them refills the profiles field, which would overwrite
        // the case's text. Four are needed for the cases that name profile 4.
        o.Type(IDC_MCR_COMPONENTS, "4");
        o.C().UserSetText(0, IDC_MCR_PROFILES, k.sTyped);
        ASSERT_TRUE(o.page.OnOK()) << k.sTyped;
        EXPECT_EQ(o.page.m_sProfiles, k.sStored) << k.sTyped;
        EXPECT_EQ(o.C().GetText(0, IDC_MCR_PROFILES), k.sStored) << k.sTyped;
        o.page.TakeOver(o.rec);
        // The columns of the concentrations are numbered from 0 as well.
        EXPECT_EQ(CSet(o.rec.GetConcSpec().sIndexRange1), CSet(k.sStored)) << k.sTyped;
        // A page made with false writes concentrations; the next test passes true and gets
        // spectra.
        EXPECT_TRUE(o.rec.GetConc());
    }
}

// Follows one page through a chain of edits, so each step starts from the fields the step before
// it left.
TEST(McrProfilesPage, ComponentsLeadTheProfilesAndOkChecksBoth)
{
    SPageOn<CMcrProfilesPage, CSelMcrOviewPlot> o(psel_test::MakeMcr(), true);
    o.Open();
    // The suggested number of the result, all its profiles.
    EXPECT_EQ(o.C().GetText(0, IDC_MCR_COMPONENTS), "3");
    EXPECT_EQ(o.C().GetText(0, IDC_MCR_PROFILES), "1-3");
    EXPECT_EQ(o.C().GetText(0, PLOT_IDC_SUGGESTED), "Suggested no. of components is 3");
    EXPECT_EQ(o.page.Util().GetPlotFormat(), PV_SINGLE);
    EXPECT_EQ(o.page.Util().GetPlotID(0), 4);
    struct SStep {
        const char* sComponents;
        const char* sProfiles;
    };
    const SStep steps[] = {{"5", "1-5"}, {"1", "1"}, {"2", "1-2"}};
    for (const SStep& s : steps) {
        // Type also sends the text change, and that makes the page rewrite the profiles. One
        // component gives "1", not "1-1".
        o.Type(IDC_MCR_COMPONENTS, s.sComponents);
        EXPECT_EQ(o.C().GetText(0, IDC_MCR_PROFILES), s.sProfiles) << s.sComponents;
    }
    // A profile past the model of two components is refused and keeps the focus.
    o.req.bNumberOk = false;
    o.C().UserSetText(0, IDC_MCR_PROFILES, "1-3");
    EXPECT_FALSE(o.page.OnOK());
    EXPECT_EQ(o.view.nFocus, IDC_MCR_PROFILES);
    // The last step left two components, so 1-2 is both the permitted range and the proposal for
    // the typed 1-3.
    EXPECT_EQ(o.req.Last(), "set 1-3 of 1-2 proposed 1-2");
    // No profile at all.
    o.C().UserSetText(0, IDC_MCR_PROFILES, "");
    EXPECT_FALSE(o.page.OnOK());
    EXPECT_EQ(o.req.Last(), "14505 At least one profile must be selected.");
    // A components number of 0 or past the model does not reach the record.
    for (const char* s : {"0", "7"}) {
        // Cleared on each pass, so the focus found afterwards was set by this refusal and not by
        // the one before.
        o.view.nFocus = 0;
        o.C().UserSetText(0, IDC_MCR_COMPONENTS, s);
        EXPECT_FALSE(o.page.OnOK()) << s;
        // The profiles field was last emptied, yet the focus goes to the components: their number
        // is checked first.
        EXPECT_EQ(o.view.nFocus, IDC_MCR_COMPONENTS) << s;
    }
    o.C().UserSetText(0, IDC_MCR_COMPONENTS, "2");
    // All fills the profiles from the components field, here 1-2, which the record holds as 0-1.
    o.page.OnCommand(IDC_MCR_ALL);
    ASSERT_TRUE(o.page.OnOK());
    // 1 means ended by OK and 2 by cancel; it is a state, not a count.
    EXPECT_EQ(o.nEnded, 1);
    o.page.TakeOver(o.rec);
    EXPECT_TRUE(o.rec.GetSpec());
    // The number of components is a count and is stored as typed; only the profile numbers are
    // shifted.
    EXPECT_EQ(o.rec.GetNumComp(), "2");
    EXPECT_EQ(o.rec.GetSpecSpec().sIndexRange1, "0-1");
}

TEST(McrPages, OneComponentIsRefusedOnEveryPage)
{
    // A generic lambda, since the three pages are different types that share only the harness.
    const auto refused = [](auto& o) {
        o.Open();
        o.Type(IDC_MCR_COMPONENTS, "1");
        EXPECT_FALSE(o.page.OnOK()) << o.page.GetTemplate();
        // The whole list is compared, so exactly one box may appear.
        EXPECT_EQ(o.Boxes(), std::vector<std::string>{kMcrAllMissingText}) << o.page.GetTemplate();
        EXPECT_EQ(o.nEnded, 0);
    };
    SPageOn<CMcrOviewDlg, CSelMcrOviewPlot> a(psel_test::MakeMcr());
    refused(a);
    SPageOn<CMcrProfilesPage, CSelMcrOviewPlot> b(psel_test::MakeMcr(), false);
    refused(b);
    SPageOn<CMcrFittingPage, CSelMcrOviewPlot> c(psel_test::MakeMcr(), true);
    refused(c);
}

TEST(McrOviewDlg, FourPanesAndTheComponentsOption)
{
    struct SCase {
        bool bNumbering;
        const char* sOption;
    };
    // The typed 4 reaches the record either way, but the components option only with m_bNumbering
    // set. Otherwise the option is 3, the number the result suggests.
    const SCase cases[] = {{false, "3"}, {true, "4"}};
    for (const SCase& k : cases) {
        SPageOn<CMcrOviewDlg, CSelMcrOviewPlot> o(psel_test::MakeMcr());
        o.Open();
        EXPECT_EQ(o.page.Util().GetPlotFormat(), PV_QUAD);
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_EQ(o.page.Util().GetPlotID(i), 4);
        o.page.m_bNumbering = k.bNumbering;
        o.C().UserSetText(0, IDC_MCR_COMPONENTS, "4");
        ASSERT_TRUE(o.page.OnOK());
        int32_t nPane = 0, n1 = 0, n2 = 0;
        o.page.GetSelection(o.opt, o.dep, nPane, n1, n2);
        EXPECT_EQ(o.dep.GetComponents(), k.sOption) << k.bNumbering;
        // The overview's quarters are panes 3 to 6, so the selection names the first of them
        // whatever pane was passed in.
        EXPECT_EQ(nPane, 3);
        EXPECT_TRUE(o.opt.Get_bCalibration());
        EXPECT_TRUE(o.opt.Get_bValidation());
        o.page.TakeOver(o.rec);
        EXPECT_TRUE(o.rec.GetOverview());
        EXPECT_EQ(o.rec.GetNumComp(), "4");
    }
}

TEST(McrFittingPage, TotalResidualsTakeEveryNumberOfComponents)
{
    SPageOn<CMcrFittingPage, CSelMcrOviewPlot> o(psel_test::MakeMcr(), false);
    // Changes a copy of the stored page and puts it back before Open, because the page takes its
    // first state from the record.
    SMcrFitting stored = o.rec.GetFittingPage();
    stored.bSamResid = false;
    stored.bTotResid = true;
    o.rec.SetPlotSel(stored);
    o.Open();
    EXPECT_EQ(o.C().GetCheck(0, IDC_MCR_TOTRESID), 1);
    EXPECT_FALSE(o.C().IsEnabled(0, IDC_MCR_COMPONENTS));
    const std::initializer_list<int32_t> radios{IDC_MCR_VARRESID, IDC_MCR_SAMRESID, IDC_MCR_TOTRESID};
    o.Choose(IDC_MCR_VARRESID, radios);
    EXPECT_TRUE(o.C().IsEnabled(0, IDC_MCR_COMPONENTS));
    o.Choose(IDC_MCR_TOTRESID, radios);
    EXPECT_FALSE(o.C().IsEnabled(0, IDC_MCR_COMPONENTS));
    // The number left in the disabled field is not asked for.
    o.C().UserSetText(0, IDC_MCR_COMPONENTS, "1");
    ASSERT_TRUE(o.page.OnOK());
    EXPECT_TRUE(o.Boxes().empty());
    o.page.TakeOver(o.rec);
    EXPECT_TRUE(o.rec.GetTotResid());
    EXPECT_FALSE(o.rec.GetSamResid());
    EXPECT_EQ(o.rec.GetMode(), 0);
}

// Runs each command through the whole path: the dialog is made, a scripted runner takes the place
// of the user, and the plot lands in a pane.
TEST(McrCommands, TheFourEntriesOpenTheirDialogsAndPlot)
{
    test::ScriptedHooks hooks;
    pdlg_test::ScriptedRequests req;
    RegisterPlotSelRecords();
    RegisterPredefinedPlots();
    // The dialog maker is shared by the whole program, so the old one is kept and put back at the
    // end.
    const PlotDialogMaker oldMaker = InstallPlotDialogs();
    struct SCase {
        int32_t nCommand;
        const char* sCaption;
        std::vector<int32_t> templates;
        int32_t nPage;
        int32_t nPlotId; ///< of the first pane plotted
    };
    const SCase cases[] = {{42706, "", {14070}, 0, 89},
                           {42707, "Estimated Concentrations", {14071}, 0, 89},
                           {42708, "Estimated Spectra", {14072}, 0, 90},
                           {42709, "Residuals", {14073, 14074}, 1, 94}};
    for (const SCase& k : cases) {
        CPreViewerDoc doc;
        doc.SetResultDataPtr(psel_test::MakeMcr());
        ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
        std::string sCaption;
        std::vector<int32_t> templates;
        // The runner holds references to this pass's locals, so it is replaced by the old one as
        // soon as the command returns.
        const auto oldRunner = CPlotSheetModel::SetRunner([&](CPlotSheetModel& s) {
            sCaption = s.GetCaption();
            for (int32_t i = 0; i < s.GetPageCount(); ++i)
                templates.push_back(s.Page(i).GetTemplate());
            s.OnInitDialog();
            // Page 0 is already the active one in the first three cases, and asking for it again
            // must still succeed.
            EXPECT_TRUE(s.ChangePage(k.nPage));
            s.ActivePage().OnOK();
            return s.GetResult();
        });
        SPlotCommandCall call;
        call.nCommand = k.nCommand;
        const SPlotCommandResult r = RunPlotCommand(doc, call);
        CPlotSheetModel::SetRunner(oldRunner);
        EXPECT_EQ(sCaption, k.sCaption) << k.nCommand;
        EXPECT_EQ(templates, k.templates) << k.nCommand;
        ASSERT_TRUE(r.bRun) << k.nCommand;
        // The overview fills four panes and is checked at the first, 3; the other commands report
        // the pane they used.
        const int32_t nPane = k.nCommand == 42706 ? 3 : r.nSubView;
        EXPECT_EQ(doc.GetSubView(nPane)->GetPlotID(), k.nPlotId) << k.nCommand;
        const auto* m = GetSelRecordAs<CSelMcrOviewPlot>(doc, ESelRecord::McrOverview);
        EXPECT_EQ(m->GetNumComp(), "3") << k.nCommand;
        // The residuals were confirmed on the second page of their sheet, which the record keeps
        // as mode 1.
        if (k.nCommand == 42709) {
            EXPECT_EQ(m->GetMode(), 1);
        }
    }
    // Cancel leaves the record and the panes.
    {
        CPreViewerDoc doc;
        doc.SetResultDataPtr(psel_test::MakeMcr());
        ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
        const auto* m = GetSelRecordAs<CSelMcrOviewPlot>(doc, ESelRecord::McrOverview);
        // Copies are needed: m points to the live record, so reading it later would compare the
        // record with itself.
        const std::string sBefore = m->GetConcSpec().sIndexRange1;
        const bool bOverview = m->GetOverview();
        const auto oldRunner = CPlotSheetModel::SetRunner([&](CPlotSheetModel& s) {
            s.OnInitDialog();
            // On OK this would have been stored as "1-1", so a leak past Cancel would show in the
            // range.
            s.ActivePage().Controls().UserSetText(0, IDC_MCR_PROFILES, "2");
            s.ActivePage().OnCancel();
            return s.GetResult();
        });
        SPlotCommandCall call;
        call.nCommand = 42707;
        EXPECT_FALSE(RunPlotCommand(doc, call).bRun);
        CPlotSheetModel::SetRunner(oldRunner);
        EXPECT_EQ(m->GetConcSpec().sIndexRange1, sBefore);
        EXPECT_EQ(m->GetOverview(), bOverview);
    }
    SetPlotDialogMaker(oldMaker);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}
