// The analysis-of-variance dialog: the compact dialog of a result with the table alone, the two
// plot kinds of a multi-level analysis and what each enables, the refused entries, and Plot >
// Analysis of Variance with a scripted view.

#include "ScriptedRequests.h"
#include "SelFixture.h"
#include "SheetHarness.h"
#include "ViewerFixture.h"

#include "plotdlgs/AnovaDlg.h"
#include "plotdlgs/PlotSheet.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelDesigned.h"
#include "plotting/ResDepOpt.h"
#include "predefplots/DocHost.h"
#include "store/SubOpt.h"
#include "support/ScriptedHooks.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

namespace {

// Keeps the control that last asked for the focus, which the tests read back through nFocus; 0
// means no request has arrived.
struct SFocus : IPlotPageView {
    void FocusControl(int32_t nId) override { nFocus = nId; }
    void RedrawPreview() override {}
    int32_t nFocus = 0;
};

/// A multi-level record: two design variables, one response, samples 1-12 of which 11-12 are
/// kept out.
void MultiLevel(CSelVarPlot& r, bool bAllKeptOut = false)
{
    // The default record leaves 1-10 usable, that is 1-12 less the kept-out 11-12, and the
    // refused-entry test relies on exactly that set. With bAllKeptOut nothing is left to choose as
    // a reference.
    r.m_bMultComp = true;
    r.m_nPlot = 0;
    r.m_nFirstRefSam = 1;
    r.m_nLastRefSam = 12;
    r.m_RefSamSet = CSet(1, 12);
    r.m_KeepOutRefSamSet = bAllKeptOut ? CSet(1, 12) : CSet(11, 12);
    r.m_nFirstXVar = 1;
    r.m_nLastXVar = 2;
    r.m_lXVarNames = {"supp", "dose"};
    r.m_nFirstYVar = 1;
    r.m_nLastYVar = 3;
    r.m_lYVarNames = {"len", "wt", "ht"};
}

// Opens a dialog on the caller's record, which must outlive it. Member order matters: hooks, req,
// the options and view are declared before dlg, so they exist before it is built and are destroyed
// after it.
struct SDlg {
    explicit SDlg(CSelVarPlot& r, const std::string& sX = "2-3", const std::string& sY = "")
    {
        dep.m_sXVariables = sX;
        dep.m_sYVariables = sY;
        int32_t nPane = 0;
        dlg.Initialize(&r, opt, dep, nPane, PL_1V_CURVE, PL_MAT_MAP);
        // Attached before OnInitDialog, so that a focus request made while the dialog opens is
        // recorded.
        dlg.AttachView(&view);
        // nEnded stays 0 while the dialog is open, then becomes 1 for an end with true and 2 for
        // an end with false.
        dlg.SetEndHandler([this](bool b) { nEnded = b ? 1 : 2; });
        dlg.OnInitDialog();
    }
    CControlSupport& C() { return dlg.Controls(); }
    test::ScriptedHooks hooks;
    pdlg_test::ScriptedRequests req;
    CSubOpt opt;
    CResDepOpt dep;
    SFocus view;
    CVarDlg dlg;
    int nEnded = 0;
};

// Imitates a click on one of the two plot kinds. Both checks are written first, so exactly one is
// on when OnCommand runs; nId must be one of the two.
void Click(CVarDlg& d, int32_t nId)
{
    d.Controls().UserSetCheck(0, IDC_ANOVA_TABLE, nId == IDC_ANOVA_TABLE);
    d.Controls().UserSetCheck(0, IDC_ANOVA_MULTCOMP, nId == IDC_ANOVA_MULTCOMP);
    d.OnCommand(nId);
}

} // namespace

TEST(AnovaDlg, PlotKindsEnableTheirEntries)
{
    CSelVarPlot r;
    MultiLevel(r);
    SDlg d(r);
    CControlSupport& c = d.C();
    EXPECT_FALSE(d.dlg.IsCompact());
    // The first members of the options' sets; an empty set gives 1.
    EXPECT_EQ(c.GetText(0, IDC_ANOVA_X), "2");
    EXPECT_EQ(c.GetText(0, IDC_ANOVA_Y), "1");
    // The list index counts from 0 while variables count from 1: "2-3" gives variable 2, so index
    // 1, "dose".
    EXPECT_EQ(c.GetCurSel(0, IDC_ANOVA_XCOMBO), 1);
    EXPECT_EQ(d.view.nFocus, IDC_ANOVA_Y);
    struct SCase {
        int32_t nClick;
        int32_t nPlot;
        bool bX, bRef;
    };
    // The table comes second, so its case shows that entries enabled by the first click are
    // switched off again.
    const SCase cases[] = {{IDC_ANOVA_MULTCOMP, kAnovaMultComp, true, true},
                           {IDC_ANOVA_TABLE, kAnovaTable, false, false}};
    for (const SCase& k : cases) {
        Click(d.dlg, k.nClick);
        EXPECT_EQ(d.dlg.Util().GetPlotID(0), k.nPlot) << k.nClick;
        EXPECT_EQ(c.IsEnabled(0, IDC_ANOVA_X), k.bX) << k.nClick;
        for (int32_t id : {IDC_ANOVA_REF_BOX, IDC_ANOVA_REFSAMS, IDC_ANOVA_SELECT, IDC_ANOVA_ALL})
            EXPECT_EQ(c.IsEnabled(0, id), k.bRef) << k.nClick << " " << id;
    }
    // All samples kept out: the reference samples stay off in both kinds.
    CSelVarPlot all;
    MultiLevel(all, true);
    SDlg a(all);
    Click(a.dlg, IDC_ANOVA_MULTCOMP);
    EXPECT_FALSE(a.C().IsEnabled(0, IDC_ANOVA_REFSAMS));
    EXPECT_TRUE(a.C().IsEnabled(0, IDC_ANOVA_X));
    EXPECT_TRUE(d.hooks.internalErrors.empty()) << d.hooks.LastInternalError();
}

TEST(AnovaDlg, RefusedEntriesAndOk)
{
    CSelVarPlot r;
    MultiLevel(r);
    SDlg d(r);
    CControlSupport& c = d.C();
    // The reference samples can be entered in this kind only.
    Click(d.dlg, IDC_ANOVA_MULTCOMP);
    // A typed Y moves the names; one outside the responses is refused and the focus stays.
    c.UserSetText(0, IDC_ANOVA_Y, "3");
    d.dlg.RequestAction(IDC_ANOVA_Y);
    // RequestAction names the entry to check and PerformAction checks it, giving 1 when accepted
    // and 0 when refused. Response 3 is "ht", index 2 in the list.
    EXPECT_EQ(d.dlg.PerformAction(), 1);
    EXPECT_EQ(c.GetCurSel(0, IDC_ANOVA_YCOMBO), 2);
    c.UserSetText(0, IDC_ANOVA_Y, "4");
    d.dlg.RequestAction(IDC_ANOVA_Y);
    EXPECT_EQ(d.dlg.PerformAction(), 0);
    EXPECT_EQ(d.req.Last(), "number 1-3 refused 4");
    EXPECT_EQ(d.view.nFocus, IDC_ANOVA_Y);
    // Kept-out reference samples are refused.
    c.UserSetText(0, IDC_ANOVA_REFSAMS, "1-12");
    d.req.bNumberOk = false;
    // 1-12 contains the kept-out 11 and 12, so OK fails, the focus moves to the entry and the end
    // handler is not called.
    EXPECT_FALSE(d.dlg.OnOK());
    EXPECT_EQ(d.req.Last(), "set 1-12 of 1-10 proposed 1-10");
    EXPECT_EQ(d.view.nFocus, IDC_ANOVA_REFSAMS);
    EXPECT_EQ(d.nEnded, 0);
    // Fills in the usable samples, which lets the second OK pass.
    d.dlg.OnCommand(IDC_ANOVA_ALL);
    EXPECT_EQ(c.GetText(0, IDC_ANOVA_REFSAMS), "1-10");
    ASSERT_TRUE(d.dlg.OnOK());
    EXPECT_EQ(d.nEnded, 1);
    // Fresh options, so the values checked below can only come from the dialog. X is the single
    // variable 2, no longer the "2-3" passed in, and Y is the accepted 3, not the refused 4.
    CSubOpt opt;
    CResDepOpt dep;
    int32_t nPane = 0, n1V = 0, nMat = 0;
    d.dlg.GetSelection(opt, dep, nPane, n1V, nMat);
    EXPECT_EQ(dep.m_sXVariables, "2");
    EXPECT_EQ(dep.m_sYVariables, "3");
    d.dlg.TakeOver(r);
    EXPECT_EQ(r.m_nXVarNo, 2);
    EXPECT_EQ(r.m_nYVarNo, 3);
    EXPECT_EQ(r.m_sRefSams, "1-10");
}

TEST(AnovaDlg, TheTableAloneThroughTheCommand)
{
    pdlg_test::SSheetOn t;
    ASSERT_TRUE(t.OpenResult(psel_test::MakeResponseSurface(true)));
    CPreViewerDoc& doc = t.doc;
    test::ScriptedHooks& hooks = t.hooks;
    bool bCompact = false, bTableShown = false;
    int32_t nFocus = 0;
    SFocus view;
    // The callback drives the sheet in place of a user. What it sees is copied to locals, because
    // the checks run after the command has returned.
    const SPlotCommandResult r = pdlg_test::RunCommandWith(doc, 42608, [&](CPlotSheetModel& s) {
        s.Page(0).AttachView(&view);
        s.OnInitDialog();
        // The reference cast throws if page 0 is of another type.
        auto& d = dynamic_cast<CVarDlg&>(s.Page(0));
        bCompact = d.IsCompact();
        // In the compact dialog the entries are hidden, whereas the full dialog only disables them
        // for the table.
        bTableShown = d.Controls().IsVisible(0, IDC_ANOVA_TABLE_TEXT) &&
                      !d.Controls().IsVisible(0, IDC_ANOVA_X) &&
                      !d.Controls().IsVisible(0, IDC_ANOVA_REF_BOX);
        // Read before OnOK, so that a later focus request cannot replace the one from opening.
        nFocus = view.nFocus;
        d.OnOK();
        return s.GetResult();
    });
    EXPECT_TRUE(bCompact);
    EXPECT_TRUE(bTableShown);
    EXPECT_EQ(nFocus, IDC_ANOVA_Y);
    // Fetched from the document after the command, to show that OK stored the table kind and
    // response 1 there.
    const auto* rec = GetSelRecordAs<CSelVarPlot>(doc, ESelRecord::Anova);
    EXPECT_EQ(rec->GetPlotId(0), kAnovaTable);
    EXPECT_EQ(rec->m_nYVarNo, 1);
    (void)r;
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}
