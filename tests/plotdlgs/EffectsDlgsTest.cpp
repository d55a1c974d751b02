// The pages of the "Effects" sheet on two-level analyses of effects: the methods offered, the
// include-plot and significance rules, the panes of the response details, the design variables
// and their ranges of the effect details, and the command that opens the sheet.

#include "PageHarness.h"
#include "SelFixture.h"
#include "SheetHarness.h"
#include "ViewerFixture.h"

// The designed-experiment results of the table-plot tests, with their data.
#undef VELTRANE_TEST_DATA_DIR
#define VELTRANE_TEST_DATA_DIR VELTRANE_SOURCE_DIR "/tests/tableplots/data"
#include "../tableplots/DesignFixture.h"

#include "plotdlgs/EffectsDlgs.h"
#include "plotdlgs/PlotSheet.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelDesigned.h"
#include "predefplots/DocHost.h"
#include "results/ResAnOfEffData.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

using pdlg_test::SPageOn;

namespace {

/// npk: N, P, K with their cross terms; the higher-order interactions test the effects (HOIE only).
std::unique_ptr<CResData> Npk()
{
    viewer_test::RegisterClasses();
    return design_test::Npk();
}

/// A 2^2 design with its cross term and three centre samples: COSCIND and the centre samples.
std::unique_ptr<CResData> WithCentre()
{
    viewer_test::RegisterClasses();
    return design_test::TwoByTwo(3);
}

/// The list index of a method, -1 when the page does not offer it.
int32_t IndexOf(const CEffectPageBase& p, int32_t nMethod)
{
    // The slot number doubles as the index in the method list, which works because the list holds
    // one entry for each positive slot and those slots come first. Callers pass the result to
    // Pick, so a slot that stayed empty between two methods would shift the choice.
    for (int32_t i = 0; i < 5; ++i)
        if (p.m_anMethods[size_t(i)] == nMethod)
            return i;
    return -1;
}

using Detail = SPageOn<CEffectDetailPage, CSelEffectPlot>;
// The two plot types exclude each other, so Choose is given the whole group along with the one to
// check.
const std::initializer_list<int32_t> kPlotTypes{IDC_EF_LINE, IDC_EF_NORMPROB};

} // namespace

// Choosing COSCIND both clears and disables the F and p boxes. Going back to another method only
// enables them again; the checks that were lost do not return.
TEST(EffectDetailPage, CoscindClearsTheValuePlots)
{
    Detail o(WithCentre());
    o.Open();
    const int32_t nCoscind = IndexOf(o.page, STM_COSCIND);
    ASSERT_GE(nCoscind, 0);
    // The first slot that is not COSCIND: slot 1 when COSCIND sits in slot 0, otherwise slot 0.
    // The next check makes sure that this slot holds a method, since an unused slot is not
    // positive.
    const int32_t nOther = nCoscind == 0 ? 1 : 0;
    ASSERT_GT(o.page.m_anMethods[size_t(nOther)], 0) << "a second method";
    EXPECT_EQ(o.C().GetItemCount(0, IDC_EF_METHOD),
              int32_t(std::count_if(o.page.m_anMethods.begin(), o.page.m_anMethods.end(),
                                    [](int32_t m) { return m > 0; })));
    o.Choose(IDC_EF_LINE, kPlotTypes);
    o.Pick(IDC_EF_METHOD, nOther);
    o.Toggle(IDC_EF_FVALUES);
    o.Toggle(IDC_EF_PVALUES);
    // The quad format appears only when a value plot is on. It shows that the two toggles took
    // effect, without which the cleared boxes after COSCIND would prove nothing.
    EXPECT_EQ(o.page.Util().GetPlotFormat(), PV_QUAD);
    o.Pick(IDC_EF_METHOD, nCoscind);
    for (int32_t id : {IDC_EF_FVALUES, IDC_EF_PVALUES}) {
        EXPECT_EQ(o.C().GetCheck(0, id), 0) << id;
        EXPECT_FALSE(o.C().IsEnabled(0, id)) << id;
    }
    o.Pick(IDC_EF_METHOD, nOther);
    for (int32_t id : {IDC_EF_FVALUES, IDC_EF_PVALUES}) {
        EXPECT_EQ(o.C().GetCheck(0, id), 0) << id;
        EXPECT_TRUE(o.C().IsEnabled(0, id)) << id;
    }
    ASSERT_TRUE(o.page.OnOK());
    o.page.TakeOver(o.rec);
    // The record gets the method's code from m_anMethods, not its position in the list. The mode 1
    // below is the index of the Response Details page in the sheet.
    EXPECT_EQ(o.rec.m_nDetailMethod, o.page.m_anMethods[size_t(nOther)]);
    EXPECT_EQ(o.rec.GetMode(), 1);
}

// The first pane holds the line plot (47) or the normal probability plot (48). Any value plot
// brings the quad format with fixed places: F (67) second, p (68) third, the table (49) last, and
// 0 where a choice is off. Without value plots the table moves up to the second pane of a double,
// or a single pane remains. Line, F and table without p thus give 47, 67, 0, 49.
TEST(EffectDetailPage, PanesOfTheChoice)
{
    struct SCase {
        bool bNormal, bF, bP, bTable;
        int32_t nFormat;
        std::array<int32_t, 4> ids;
        bool bMethod; ///< the method box enabled
    };
    const SCase cases[] = {
        {false, true, true, true, PV_QUAD, {47, 67, 68, 49}, true},
        {false, true, true, false, PV_QUAD, {47, 67, 68, 0}, true},
        {false, false, false, true, PV_DOUBLE, {47, 49, 0, 0}, true},
        {false, true, false, true, PV_QUAD, {47, 67, 0, 49}, true},
        {true, false, false, true, PV_DOUBLE, {48, 49, 0, 0}, true},
        {true, false, false, false, PV_SINGLE, {48, 0, 0, 0}, false},
    };
    for (const SCase& k : cases) {
        // A new dialog for each case keeps the boxes of one row from carrying over into the next.
        Detail o(WithCentre());
        o.Open();
        // COSCIND is avoided because it would disable the F and p boxes that the rows need to set.
        o.Pick(IDC_EF_METHOD, IndexOf(o.page, STM_COSCIND) == 0 ? 1 : 0);
        o.Choose(IDC_EF_LINE, kPlotTypes);
        // Toggle flips a box, so it is called only where the present state differs from the row.
        // The loop therefore does not depend on which boxes the page checks at the start.
        for (const auto& [nId, bOn] : {std::pair{IDC_EF_FVALUES, k.bF}, std::pair{IDC_EF_PVALUES, k.bP},
                                       std::pair{IDC_EF_TABLE, k.bTable}})
            if ((o.C().GetCheck(0, nId) != 0) != bOn)
                o.Toggle(nId);
        // The normal probability plot is chosen last because it disables the F box, and the
        // toggles above need the boxes open.
        if (k.bNormal)
            o.Choose(IDC_EF_NORMPROB, kPlotTypes);
        EXPECT_EQ(o.page.Util().GetPlotFormat(), k.nFormat);
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_EQ(o.page.Util().GetPlotID(i), k.ids[size_t(i)]) << i;
        // The method box closes only in the last row, where the normal probability plot stands
        // alone; adding the table is enough to keep it open.
        EXPECT_EQ(o.C().IsEnabled(0, IDC_EF_METHOD), k.bMethod);
        EXPECT_EQ(o.C().IsEnabled(0, IDC_EF_FVALUES), !k.bNormal);
    }
}

TEST(EffectDetailPage, ResponseOutOfRangeKeepsThePage)
{
    Detail o(Npk());
    // With no Y variable in the options the page falls back on response 1, in the number field as
    // well as in the name list.
    o.dep.m_sYVariables = "";
    o.Open();
    // One method computed: one entry, selected.
    EXPECT_EQ(o.C().GetItemCount(0, IDC_EF_METHOD), 1);
    EXPECT_EQ(o.C().GetCurSel(0, IDC_EF_METHOD), 0);
    EXPECT_EQ(o.C().GetText(0, IDC_EF_YVAR), "1");
    EXPECT_EQ(o.C().GetCurSel(0, IDC_EF_YLIST), 0);
    // The scripted number request now answers no. The data have a single response, so 2 is one
    // past the end: OK fails, the focus goes to the number field and the dialog is not ended.
    o.req.bNumberOk = false;
    o.C().UserSetText(0, IDC_EF_YVAR, "2");
    EXPECT_FALSE(o.page.OnOK());
    EXPECT_EQ(o.view.nFocus, IDC_EF_YVAR);
    EXPECT_EQ(o.nEnded, 0);
}

TEST(EffectEffectPage, InteractionOfOneVariableIsRefused)
{
    SPageOn<CEffectEffectPage, CSelEffectPlot> o(Npk());
    o.Open();
    ASSERT_TRUE(o.page.InteractionPossible());
    // The main variables only: N, P, K.
    EXPECT_EQ(o.C().GetItemCount(0, IDC_EF_X1), 3);
    // The two lists start on different variables, so the page opens with an interaction that can
    // be plotted.
    EXPECT_EQ(o.C().GetCurSel(0, IDC_EF_X1), 0);
    EXPECT_EQ(o.C().GetCurSel(0, IDC_EF_X2), 1);
    EXPECT_EQ(o.C().GetText(0, IDC_EF_RANGE1), "-1.0 to 1.0");
    // An index beyond the design variables gives an empty text, not an error.
    EXPECT_EQ(o.page.FormatVarRange(99), "");
    const std::initializer_list<int32_t> kinds{IDC_EF_MAIN, IDC_EF_INTERACTION};
    // A main effect needs one variable, so the second list closes and the plot is 86. The
    // interaction opens the list again and switches to plot 87.
    o.Choose(IDC_EF_MAIN, kinds);
    EXPECT_FALSE(o.C().IsEnabled(0, IDC_EF_X2));
    EXPECT_EQ(o.page.Util().GetPlotID(0), 86);
    o.Choose(IDC_EF_INTERACTION, kinds);
    EXPECT_TRUE(o.C().IsEnabled(0, IDC_EF_X2));
    EXPECT_EQ(o.page.Util().GetPlotID(0), 87);
    // Both lists now stand on the first variable. The message comes at once on the pick and a
    // second time from OK, which explains the count of two boxes below.
    o.Pick(IDC_EF_X2, 0);
    EXPECT_EQ(o.Boxes(), std::vector<std::string>{kEffNoInteractionText});
    EXPECT_FALSE(o.page.OnOK());
    EXPECT_EQ(o.Boxes().size(), 2u);
    EXPECT_EQ(o.nEnded, 0);
    o.Pick(IDC_EF_X2, 2);
    ASSERT_TRUE(o.page.OnOK());
    o.page.TakeOver(o.rec);
    EXPECT_EQ(o.rec.m_nEffKind, 1);
    // The record numbers variables from 1 while the lists count from 0: index 0 becomes 1 and
    // index 2 becomes 3.
    EXPECT_EQ(o.rec.m_nEffXVar1, 1);
    EXPECT_EQ(o.rec.m_nEffXVar2, 3);
    EXPECT_EQ(o.rec.GetMode(), 2);
}

TEST(EffectsCommand, TheSheetOpensOnItsPageAndPlots)
{
    test::ScriptedHooks hooks;
    pdlg_test::ScriptedRequests req;
    RegisterPlotSelRecords();
    RegisterPredefinedPlots();
    const PlotDialogMaker oldMaker = InstallPlotDialogs();
    CPreViewerDoc doc;
    doc.SetResultDataPtr(Npk());
    ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
    const auto* eff = GetSelRecordAs<CSelEffectPlot>(doc, ESelRecord::Effects);
    ASSERT_NE(eff, nullptr);
    // The mode is kept before any run because it decides the page on which the first sheet opens.
    const int32_t nStart = eff->GetMode();
    struct SCase {
        int32_t nPage, nPlotId;
    };
    // Both runs use the same document, so the order matters. The first run confirms page 0 and
    // leaves mode 0 in the record, and the second sheet must therefore open on page 0 before the
    // script moves it to page 2.
    for (const SCase k : {SCase{0, 80}, SCase{2, 86}}) {
        int32_t nOpenedOn = -1;
        std::vector<std::string> tabs;
        const SPlotCommandResult r = pdlg_test::RunCommandWith(doc, 42610, [&](CPlotSheetModel& s) {
            for (int32_t i = 0; i < s.GetPageCount(); ++i)
                tabs.push_back(s.Page(i).GetCaption());
            // Read before ChangePage, which would replace the page the sheet chose for itself.
            nOpenedOn = s.GetActivePage();
            s.OnInitDialog();
            EXPECT_TRUE(s.ChangePage(k.nPage));
            if (k.nPage == 2) {
                // UserSetCheck changes one box only, so both members of the pair are set by hand
                // before OnCommand lets the page react. The main effect is what leads to plot 86;
                // the interaction would give 87.
                s.ActivePage().Controls().UserSetCheck(0, IDC_EF_INTERACTION, 0);
                s.ActivePage().Controls().UserSetCheck(0, IDC_EF_MAIN, 1);
                s.ActivePage().OnCommand(IDC_EF_MAIN);
            }
            s.ActivePage().OnOK();
            return s.GetResult();
        });
        EXPECT_EQ(tabs, (std::vector<std::string>{"Overview", "Response Details", "Effect Details"}));
        EXPECT_EQ(nOpenedOn, k.nPage == 0 ? nStart : 0);
        ASSERT_TRUE(r.bRun);
        EXPECT_EQ(doc.GetSubView(r.nSubView)->GetPlotID(), k.nPlotId);
        EXPECT_EQ(eff->GetMode(), k.nPage);
    }
    SetPlotDialogMaker(oldMaker);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}
