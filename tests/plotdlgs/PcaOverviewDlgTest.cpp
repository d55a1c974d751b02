// The PCA overview dialog: the loadings quarter by the spectra flag, the three component edits, the
// options after OK, and the PCA result's default plot through the dialog without a window.

#include "ScriptedRequests.h"
#include "SelFixture.h"
#include "ViewerFixture.h"

#include "plotdlgs/PcaOverviewDlg.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelOverviews.h"
#include "plotting/Plot.h"
#include "plotting/SubView.h"
#include "predefplots/DocHost.h"
#include "support/ScriptedHooks.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

namespace {

/// The plot and its first two vectors' first indices of each quarter.
std::vector<std::string> Quarters(CPreViewerDoc& doc)
{
    std::vector<std::string> v;
    for (int32_t k = 3; k <= 6; ++k) {
        auto* pane = dynamic_cast<CSubView*>(doc.GetSubView(k));
        const CPlot* p = pane ? pane->GetFirstPlot() : nullptr;
        std::string s = pane ? std::to_string(pane->GetPlotID()) : "none";
        // Scores and loadings show two components, the influence and variance one range.
        if (p)
            for (int32_t i = 1; i <= (k <= 4 ? 2 : 1); ++i)
                s += "/" + p->GetVectorSpec(i).sIndexRange1;
        v.push_back(s);
    }
    return v;
}

} // namespace

TEST(PcaOverviewDlg, LoadingsQuarterEditsAndOptions)
{
    test::ScriptedHooks hooks;
    pdlg_test::ScriptedRequests req;
    for (bool bSpectra : {false, true}) {
        auto pca = psel_test::MakePca(5);
        pca->GetXVarSet().SetSpectraFlag(bSpectra ? 1 : 0);
        CSelPcaOviewPlot rec;
        rec.ReInit("pca", pca.get());
        CSubOpt opt;
        opt.Set_bCalibration(false);
        opt.Set_bValidation(false);
        CResDepOpt dep;
        dep.m_sComponents = "2";
        CPcaOviewDlg dlg;
        bool bEnded = false;
        dlg.SetEndHandler([&](bool b) { bEnded = b; });
        dlg.Initialize(&rec, opt, dep, 4, PL_1V_CURVE, PL_MAT_MAP);
        dlg.OnInitDialog();
        EXPECT_EQ(dlg.Util().GetPlotFormat(), PV_QUAD);
        EXPECT_EQ(dlg.Util().GetPlotID(1), bSpectra ? 4 : 8) << bSpectra;
        EXPECT_EQ(dlg.Controls().GetText(0, IDC_OVIEW_INFL_LABEL), "Influence: ");
        EXPECT_EQ(dlg.Controls().GetText(0, IDC_OVIEW_VEC2), "2");
        // The influence edit takes any component, independently of the vectors; 6 is none.
        dlg.Controls().UserSetText(0, IDC_OVIEW_INFLUENCE, "6");
        dlg.RequestAction(IDC_OVIEW_INFLUENCE);
        EXPECT_EQ(dlg.PerformAction(), 0);
        EXPECT_EQ(dlg.Controls().GetText(0, IDC_OVIEW_INFLUENCE), "5");
        dlg.Controls().UserSetText(0, IDC_OVIEW_VEC1, "2");
        EXPECT_TRUE(dlg.OnOK());
        EXPECT_TRUE(bEnded);
        int32_t nPane = 4, n1V = 0, nMat = 0;
        dlg.GetSelection(opt, dep, nPane, n1V, nMat);
        EXPECT_TRUE(opt.Get_bCalibration() && opt.Get_bValidation());
        EXPECT_EQ(dep.m_sComponents, "2");
        EXPECT_EQ(nPane, 3);
        dlg.TakeOver(rec);
        EXPECT_EQ(rec.GetScoresPC1() + rec.GetScoresPC2() + rec.GetInfluencePC(), "225");
    }
}

TEST(PcaOverviewDlg, TheDefaultPlotThroughTheDialog)
{
    test::ScriptedHooks hooks;
    RegisterPlotSelRecords();
    RegisterPredefinedPlots();
    CPreViewerDoc own;
    own.SetResultDataPtr(viewer_test::MakeOliveOilPca());
    ASSERT_TRUE(own.OnNewDocument("RESULT1"));
    const DefaultPlotMaker old = RegisterPlotDialogDefaults();
    CPreViewerDoc viaDialog;
    viaDialog.SetResultDataPtr(viewer_test::MakeOliveOilPca());
    ASSERT_TRUE(viaDialog.OnNewDocument("RESULT1"));
    RegisterDefaultPlot(1, old);
    // The same overview from the record's defaults.
    EXPECT_EQ(Quarters(viaDialog), Quarters(own));
    EXPECT_EQ(Quarters(viaDialog)[0], "2/1/2");
    // Where they differ the dialog's choice holds: the record keeps the dialog's plots.
    const auto* r = GetSelRecordAs<CSelPcaOviewPlot>(viaDialog, ESelRecord::PcaOverview);
    EXPECT_EQ(r->GetPlotFormat(), PV_QUAD);
    EXPECT_EQ(r->GetPlotId(1), 8);
    EXPECT_EQ(r->GetPlotId(3), 2012);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}
