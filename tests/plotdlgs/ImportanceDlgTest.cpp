// The important-variables dialogs: the names of the two plots by the result, the starting
// components and Y variable, the name list beside the Y number, the refused entries, and the
// three-way X-variable mode.

#include "ScriptedRequests.h"
#include "SelFixture.h"
#include "SheetHarness.h"
#include "ViewerFixture.h"

#include "plotdlgs/ImportanceDlg.h"
#include "plotdlgs/PlotSheet.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelRegression.h"
#include "plotting/ResDepOpt.h"
#include "predefplots/DocHost.h"
#include "store/SubOpt.h"
#include "support/ScriptedHooks.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

namespace {

// Opens the important-variables sheet of command 42626 on a result. The components and Y variable
// go into the options before MakeSheet, because the dialog takes its starting values from them.
struct SImp : pdlg_test::SSheetOn {
    SImp(std::unique_ptr<CResData> res, const std::string& sComponents, const std::string& sYVar)
    {
        EXPECT_TRUE(OpenResult(std::move(res)));
        dep.m_sComponents = sComponents;
        dep.m_sYVariables = sYVar;
        MakeSheet(42626, EViews::First);
    }
    CPlotPageModel& Dlg() { return sheet->Page(0); }
    CControlSupport& C() { return sheet->Page(0).Controls(); }
};

} // namespace

TEST(ImportanceDlg, NamesAndStartingValues)
{
    struct SCase {
        const char* what;
        std::function<std::unique_ptr<CResData>()> make;
        const char* sComponents;
        const char* sYVar;
        const char* sRegCoef;
        const char* sLoadWt;
        const char* sShownPCs;
        const char* sShownY;
    };
    // The dialog shows one component, so the set 2-4 starts on 2, and an empty component or Y text
    // starts on 1. Only the weighted PLS names its coefficients BW, and only the PCR speaks of
    // Loadings in place of Loading Weights.
    const SCase cases[] = {
        {"PCR", [] { return psel_test::MakePcr(); }, "2-4", "", "Regression Coefficients (B)", "Loadings",
         "2", "1"},
        {"weighted PLS", [] { return psel_test::MakePls(2, true); }, "", "2", "Regression Coefficients (BW)",
         "Loading Weights", "1", "2"},
        {"unweighted PLS", [] { return psel_test::MakePls(1, false); }, "3", "1",
         "Regression Coefficients (B)", "Loading Weights", "3", "1"},
    };
    for (const SCase& k : cases) {
        SCOPED_TRACE(k.what);
        SImp s(k.make(), k.sComponents, k.sYVar);
        ASSERT_TRUE(s.sheet);
        EXPECT_EQ(s.C().GetText(0, IDC_IMP_REGCOEF_LABEL), k.sRegCoef);
        EXPECT_EQ(s.C().GetText(0, IDC_IMP_LOADWT_LABEL), k.sLoadWt);
        EXPECT_EQ(s.C().GetText(0, IDC_IMP_COMPONENTS), k.sShownPCs);
        EXPECT_EQ(s.C().GetText(0, IDC_IMP_YVAR), k.sShownY);
        // The labels change with the result, but the layout stays a double with plots 32 and 4 in
        // each case.
        EXPECT_EQ(s.Dlg().Util().GetPlotFormat(), PV_DOUBLE);
        EXPECT_EQ(s.Dlg().Util().GetPlotID(0), 32);
        EXPECT_EQ(s.Dlg().Util().GetPlotID(1), 4);
        EXPECT_TRUE(s.hooks.internalErrors.empty()) << s.hooks.LastInternalError();
    }
}

TEST(ImportanceDlg, EntriesAndOk)
{
    SImp s(psel_test::MakePls(2, true), "2", "1");
    ASSERT_TRUE(s.sheet);
    CControlSupport& c = s.C();
    // A name chosen shows its number; a typed number selects its name.
    c.UserSetCurSel(0, IDC_IMP_YCOMBO, 1);
    // Setting the selection changes the control alone; the page copies the number into the field
    // when it gets the command. List index 1 is Y variable 2.
    s.Dlg().OnCommand(IDC_IMP_YCOMBO);
    EXPECT_EQ(c.GetText(0, IDC_IMP_YVAR), "2");
    c.UserSetText(0, IDC_IMP_YVAR, "1");
    // A typed number is checked in two steps: RequestAction notes the field and PerformAction does
    // the work, returning 1 when the entry stands and 0 when it was refused.
    s.Dlg().RequestAction(IDC_IMP_YVAR);
    EXPECT_EQ(s.Dlg().PerformAction(), 1);
    EXPECT_EQ(c.GetCurSel(0, IDC_IMP_YCOMBO), 0);
    // The result has two Y variables, so 3 is refused with the range 1-2 and the focus returns to
    // the field.
    c.UserSetText(0, IDC_IMP_YVAR, "3");
    s.Dlg().RequestAction(IDC_IMP_YVAR);
    EXPECT_EQ(s.Dlg().PerformAction(), 0);
    EXPECT_EQ(s.req.Last(), "number 1-2 refused 3");
    EXPECT_EQ(s.view.nFocus, IDC_IMP_YVAR);
    // Blanks: at least one component.
    c.UserSetText(0, IDC_IMP_COMPONENTS, " ");
    // From here the scripted number request answers no, so the blank component text makes OK fail
    // and keeps the dialog open.
    s.req.bNumberOk = false;
    EXPECT_FALSE(s.Dlg().OnOK());
    EXPECT_EQ(s.view.nFocus, IDC_IMP_COMPONENTS);
    c.UserSetText(0, IDC_IMP_COMPONENTS, "3");
    ASSERT_TRUE(s.Dlg().OnOK());
    CSubOpt opt;
    // Cleared beforehand so that a dialog writing this option would show up in the last check.
    opt.Set_bCalibration(false);
    CResDepOpt dep;
    int32_t nPane = 0, n1V = 0, nMat = 0;
    s.sheet->GetSelection(opt, dep, nPane, n1V, nMat);
    EXPECT_EQ(dep.m_sComponents, "3");
    // The 3 typed above was refused and replaced by the proposed 2, and this is the value that OK
    // passes on.
    EXPECT_EQ(dep.m_sYVariables, "2");
    EXPECT_FALSE(opt.Get_bCalibration()) << "the plot options stay";
}

TEST(ImportanceDlg, ThreeWayStartsOnPrimary)
{
    SImp s(psel_test::Make3DPls(4, 3, 1), "2", "1");
    ASSERT_TRUE(s.sheet);
    EXPECT_EQ(s.Dlg().GetTemplate(), 14060);
    EXPECT_EQ(s.C().GetCheck(0, IDC_IMP_PRIMARY), 1);
    EXPECT_EQ(s.C().GetText(0, IDC_IMP_LOADWT_LABEL), "Loading Weights");
    // Primary and Secondary are set as a pair before the command, as a click on a radio button
    // would do.
    s.C().UserSetCheck(0, IDC_IMP_PRIMARY, 0);
    s.C().UserSetCheck(0, IDC_IMP_SECONDARY, 1);
    s.Dlg().OnCommand(IDC_IMP_SECONDARY);
    ASSERT_TRUE(s.Dlg().OnOK());
    EXPECT_EQ(s.sheet->ComponentsText(), "2");
    s.sheet->TakeOver(*s.pRecord);
    // Secondary arrives in the record as 1, and the record for a three-way result is the 3D class.
    EXPECT_EQ(dynamic_cast<CSelImpVar3DPlot*>(s.pRecord)->GetXVarMode(), 1);
}
