// The plot dialogs of curve-resolution, statistics and effects results as a user meets them:
// the four entries of an MCR result's Plot menu, Plot > Statistics on a statistics result with
// its tabs, and Plot > Effects on a two-level analysis of effects. A picture of each step
// (build/test-screens/plotdlgs-res-*.png).

#include "PlotSheetFixture.h"

#include "../calc/StatsTable.h"
#include "SelFixture.h"
#include "ViewerFixture.h"
#include "tests/ui/StatisticsResult.h"

// The designed-experiment results of the table-plot tests, with their data.
#undef VELTRANE_TEST_DATA_DIR
// Macros expand where they are used, so this definition has to stand before the include below to
// count for that header. The #undef comes first because redefining a macro with a different value
// is an error, while undefining one that was never set is harmless.
#define VELTRANE_TEST_DATA_DIR VELTRANE_SOURCE_DIR "/tests/tableplots/data"
#include "../tableplots/DesignFixture.h"

#include "appcore/ProgramClasses.h"
#include "calc/ResStatsCalc.h"
#include "engine/EngineHost.h"
#include "plotdlgs/EffectsDlgs.h"
#include "plotdlgs/McrDlgs.h"
#include "plotdlgs/StatisticsDlgs.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelDesigned.h"
#include "plotselect/SelOverviews.h"
#include "plotselect/SelStatistics.h"
#include "plotting/ViewerContext.h"
#include "store/ViewerDefs.h"
#include "support/ui/UserWalk.h"
#include "ui/plotdlgs/PlotSheetWx.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/docmdi.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <cmath>
#include <functional>

namespace test {
namespace {

/// Descriptive statistics of 12 samples of four variables (with their cross-correlations).
std::unique_ptr<CResData> Statistics()
{
    viewer_test::RegisterClasses();
    return FourVariableStatistics();
}

// Drives each result's Plot menu through one round: Walk opens the dialog and hands its sheet to a
// lambda, the lambda types, clicks and ends on OK or Cancel, and the test then reads the selection
// record and the panes. The record pointer is fetched from the document and read again after later
// dialogs, so the tests count on the dialogs updating that record in place.
class ResultPlotsUiTest : public PlotSheetFixture {
protected:
    ResultPlotsUiTest() : PlotSheetFixture("plotdlgs-res-") {}

    /// Chooses Plot > sMenu and answers its dialog (titled sTitle) with `answer`, which ends with
    /// the click that closes it.
    void Walk(const char* sMenu, const char* sTitle, std::function<void(CPlotSheetWnd&)> answer)
    {
        AnswerSheet(sTitle, {"Plot", sMenu}, answer, false);
    }
    // ASSERT_NE leaves only this helper, not the lambda that called it: with a control missing the
    // failure names its id and the remaining clicks still run, so the dialog can still be closed.
    static void Type(CPlotPageWnd& page, int32_t nId, const std::string& s)
    {
        wxWindow* w = page.FindControl(nId);
        ASSERT_NE(w, nullptr) << nId;
        EXPECT_TRUE(TypeInto(*w, s));
    }
    // Reads the window's label, not the value of an edit field. A missing control gives an empty
    // string, which fails both the comparison with a fixed text and the check that a text is not
    // empty.
    static std::string TextOf(CPlotPageWnd& page, int32_t nId)
    {
        wxWindow* w = page.FindControl(nId);
        return w ? std::string(w->GetLabel().utf8_str()) : std::string();
    }
    /// Whether a pane shows plot nPlotId.
    static bool Shows(CPreViewerDoc& doc, int32_t nPlotId)
    {
        // The last sub-view is included in the search. A matching plot number is not enough: the
        // sub-view must also hold at least one plot, so a pane that was given the number but drew
        // nothing does not count.
        for (int32_t k = doc.GetFirstSV(); k <= doc.GetLastSV(); ++k)
            if (PlotIn(doc, k) == nPlotId && doc.GetSubView(k)->GetNumPlots() > 0)
                return true;
        return false;
    }
};

} // namespace

TEST_F(ResultPlotsUiTest, CurveResolutionPlotMenu)
{
    // The four dialogs run on one viewer and one record, so their order matters: the check that no
    // spectra were chosen, for instance, relies on no earlier step having chosen them.
    CPreViewerDoc* doc = OpenViewer(psel_test::MakeMcr(), "mcr");
    ASSERT_NE(doc, nullptr);
    const auto* m = GetSelRecordAs<CSelMcrOviewPlot>(*doc, ESelRecord::McrOverview);
    ASSERT_NE(m, nullptr);

    Walk("MCR Overview", "MCR Overview", [&](CPlotSheetWnd& s) {
        EXPECT_EQ(s.GetNotebook(), nullptr) << "a dialog of one page has no tabs";
        CPlotPageWnd& page = *s.GetPageWnd(0);
        Shot("overview");
        Type(page, IDC_MCR_COMPONENTS, "4");
        ClickLabel(page, "OK");
    });
    EXPECT_EQ(m->GetNumComp(), "4");
    // Panes 3 to 6 must each have some plot; which one is left open, as only a number above 0 is
    // asked for.
    for (int32_t k = 3; k <= 6; ++k)
        EXPECT_GT(PlotIn(*doc, k), 0) << k;
    Shot("overview-plotted");

    Walk("Estimated Concentrations", "Estimated Concentrations", [&](CPlotSheetWnd& s) {
        CPlotPageWnd& page = *s.GetPageWnd(0);
        Shot("concentrations");
        // Typing a number of components offers its profiles.
        Type(page, IDC_MCR_COMPONENTS, "5");
        PumpEvents(5);
        // The profiles field follows the number of components once the events are handled: 5 typed
        // above gives "1-5". A failed ASSERT here would leave the lambda before the click on OK
        // that closes the dialog.
        auto* profiles = dynamic_cast<wxTextCtrl*>(page.FindControl(IDC_MCR_PROFILES));
        ASSERT_NE(profiles, nullptr);
        EXPECT_EQ(std::string(profiles->GetValue().utf8_str()), "1-5");
        Type(page, IDC_MCR_PROFILES, "2,4");
        Shot("concentrations-typed");
        ClickLabel(page, "OK");
    });
    EXPECT_TRUE(m->GetConc());
    // The user counts profiles from 1 and the record counts from 0, so "2,4" typed is stored as
    // "1,3". Comparing as CSet compares the selections rather than their spelling.
    EXPECT_EQ(CSet(m->GetConcSpec().sIndexRange1), CSet("1,3"));
    EXPECT_TRUE(Shows(*doc, 89));
    Shot("concentrations-plotted");

    // One component: the information box, the dialog stays; then Cancel.
    hooks.boxes.clear();
    Walk("Estimated Spectra", "Estimated Spectra", [&](CPlotSheetWnd& s) {
        CPlotPageWnd& page = *s.GetPageWnd(0);
        Type(page, IDC_MCR_COMPONENTS, "1");
        ClickLabel(page, "OK");
        // The box list was emptied before this dialog, so its first entry can only come from this
        // OK. Waiting for it makes sure that the refusal has happened before the dialog is tested
        // for still being open.
        EXPECT_TRUE(WaitFor("the information box", [&] { return !hooks.boxes.empty(); }));
        Shot("all-missing");
        EXPECT_TRUE(s.IsShown());
        ClickLabel(page, "Cancel");
    });
    // An ASSERT, since the next line reads the first box and must not run on an empty list.
    // Exactly one box also means that Cancel brought up no second one.
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, kMcrAllMissingText);
    // Neither the refused OK nor the Cancel may leave spectra chosen in the record.
    EXPECT_FALSE(m->GetSpec());

    Walk("Residuals", "Residuals", [&](CPlotSheetWnd& s) {
        ASSERT_NE(s.GetNotebook(), nullptr);
        Shot("residuals");
        EXPECT_TRUE(ClickTab(*s.GetNotebook(), "PCA Fitting"));
        PumpEvents(5);
        // Pages are numbered from 0 in tab order, so "PCA Fitting" is page 1, and the mode stored
        // after OK is that same 1.
        CPlotPageWnd& page = *s.GetPageWnd(1);
        ClickLabel(page, "Total Residuals");
        PumpEvents(5);
        // Total residuals take no number of components, so choosing them must disable that field.
        // The events are pumped first to let the page react to the click.
        EXPECT_FALSE(page.FindControl(IDC_MCR_COMPONENTS)->IsEnabled());
        Shot("residuals-pca-total");
        ClickLabel(page, "OK");
    });
    EXPECT_EQ(m->GetMode(), 1);
    EXPECT_TRUE(m->GetTotResid());
    EXPECT_FALSE(m->GetSamResid());
    Shot("residuals-plotted");
}

/// Every push button in `w`, however deep: each shows its label with a margin on either side.
void ExpectButtonsFitTheirLabels(wxWindow& w)
{
    // Goes through the children only, so `w` itself is not measured. IsShown tells a button's own
    // state and not that of its parents: a hidden button is skipped, but one on a notebook page
    // that is not in front is still measured.
    for (wxWindow* c : w.GetChildren()) {
        if (auto* b = dynamic_cast<wxButton*>(c); b && b->IsShown()) {
            // GetLabelText leaves out the mnemonic mark, so "&OK" is measured as the "OK" on the
            // screen. The button must exceed the text by 12 DIP across and 8 DIP down, which for a
            // centred label is 6 at either side and 4 above and below. FromDIP scales this to the
            // display: at double density 12 becomes 24 pixels.
            const wxSize text = b->GetTextExtent(b->GetLabelText());
            const wxSize size = b->GetSize();
            EXPECT_GE(size.x, text.x + b->FromDIP(12)) << b->GetLabelText();
            EXPECT_GE(size.y, text.y + b->FromDIP(8)) << b->GetLabelText();
        }
        ExpectButtonsFitTheirLabels(*c);
    }
}

TEST_F(ResultPlotsUiTest, TheButtonsOfTheCurveResolutionAndStatisticsPagesFitTheirLabels)
{
    ASSERT_NE(OpenViewer(psel_test::MakeMcr(), "mcr"), nullptr);
    // Each name serves as menu entry, dialog title and trace text, so a failure tells which of the
    // two dialogs it came from.
    for (const char* sMenu : {"Estimated Concentrations", "Estimated Spectra"})
        Walk(sMenu, sMenu, [&](CPlotSheetWnd& s) {
            SCOPED_TRACE(sMenu);
            CPlotPageWnd& page = *s.GetPageWnd(0);
            ASSERT_NE(page.FindControl(IDC_MCR_ALL), nullptr);
            // Position 10 is the first letter after "Estimated " (nine letters and a space): 'C'
            // for concentrations, 'S' for spectra. Another menu name in the list would need this
            // test looked at again.
            Shot(std::string("buttons-") + (sMenu[10] == 'C' ? "concentrations" : "spectra"));
            ExpectButtonsFitTheirLabels(s);
            ClickLabel(page, "Cancel");
        });
    ASSERT_NE(OpenViewer(Statistics(), "stats"), nullptr);
    Walk("Statistics", "Statistics", [&](CPlotSheetWnd& s) {
        ASSERT_NE(s.GetNotebook(), nullptr);
        // Each tab is brought to the front before it is measured, so that its page has been shown
        // and laid out at its real size.
        for (const char* sTab : {"General", "Compressed", "Scatter", "Cross-Correlation"}) {
            SCOPED_TRACE(sTab);
            EXPECT_TRUE(ClickTab(*s.GetNotebook(), sTab));
            PumpEvents(5);
            Shot(std::string("buttons-stats-") + sTab);
            ExpectButtonsFitTheirLabels(s);
        }
        // The loop ends on Cross-Correlation, the fourth tab, so the Cancel that can be clicked is
        // the one on page 3.
        ClickLabel(*s.GetPageWnd(3), "Cancel");
    });
}

TEST_F(ResultPlotsUiTest, StatisticsSheet)
{
    CPreViewerDoc* doc = OpenViewer(Statistics(), "stats");
    ASSERT_NE(doc, nullptr);
    CViewerDefs& defs = ViewerCurViewerDefs();
    // Taken before the first plot, to be compared after it: plotting in bars must not change the
    // default layouts.
    const int32_t nLayout1V = defs.GetDefaultLayout(PT_1V), nLayoutMat = defs.GetDefaultLayout(PT_MAT);
    Walk("Statistics", "Statistics", [&](CPlotSheetWnd& s) {
        ASSERT_NE(s.GetNotebook(), nullptr);
        EXPECT_EQ(s.GetNotebook()->GetPageCount(), 4u) << "General, Compressed, Scatter, Cross-Correlation";
        // Clicked although it is the first tab, so the steps below do not depend on which page the
        // sheet opens with.
        EXPECT_TRUE(ClickTab(*s.GetNotebook(), "General"));
        PumpEvents(5);
        CPlotPageWnd& page = *s.GetPageWnd(0);
        // Not designed: only "All", and the category wording.
        EXPECT_EQ(TextOf(page, IDC_ST_BY_VARS), kStatByCategoryVarText);
        EXPECT_FALSE(page.FindControl(IDC_ST_DESIGN)->IsEnabled());
        EXPECT_TRUE(dynamic_cast<wxCheckBox*>(page.FindControl(IDC_ST_ALL))->GetValue());
        EXPECT_FALSE(page.FindControl(IDC_ST_PRECISION)->IsEnabled());
        Shot("stats-general");
        ClickLabel(page, "Mean");
        ClickLabel(page, "Line");
        PumpEvents(5);
        Shot("stats-general-mean");
        ClickLabel(page, "OK");
    });
    const auto* st = GetSelRecordAs<CSelStatPlot>(*doc, ESelRecord::Statistics);
    EXPECT_EQ(st->GetPageId(), IDD_STAT_GENERAL);
    // "Mean" is held as 0 in the record.
    EXPECT_EQ(st->m_nGenPlot, 0);
    EXPECT_TRUE(Shows(*doc, 34));
    // The plot came in bars; the user's own layouts stay for later plots.
    EXPECT_EQ(defs.GetDefaultLayout(PT_1V), nLayout1V);
    EXPECT_EQ(defs.GetDefaultLayout(PT_MAT), nLayoutMat);
    Shot("stats-mean-plotted");

    Walk("Statistics", "Statistics", [&](CPlotSheetWnd& s) {
        EXPECT_EQ(s.GetNotebook()->GetSelection(), 0) << "the page accepted last";
        EXPECT_TRUE(ClickTab(*s.GetNotebook(), "Cross-Correlation"));
        PumpEvents(5);
        CPlotPageWnd& page = *s.GetPageWnd(3);
        Shot("stats-crosscorr");
        // This click takes the tick off "Matrix". The table must be ticked afterwards, so the page
        // still has something to plot, and the record ends with the table on and the matrix off.
        ClickLabel(page, "Matrix");
        PumpEvents(5);
        EXPECT_TRUE(dynamic_cast<wxCheckBox*>(page.FindControl(IDC_CC_TABLE))->GetValue());
        Shot("stats-crosscorr-table");
        ClickLabel(page, "OK");
    });
    EXPECT_TRUE(st->m_bCorrTable);
    EXPECT_FALSE(st->m_bCorrMatrix);
    Shot("stats-crosscorr-plotted");

    Walk("Statistics", "Statistics", [&](CPlotSheetWnd& s) {
        EXPECT_TRUE(ClickTab(*s.GetNotebook(), "Scatter"));
        PumpEvents(5);
        CPlotPageWnd& page = *s.GetPageWnd(2);
        Type(page, IDC_SC_SAMPLES, "3-4");
        Shot("stats-scatter");
        ClickLabel(page, "OK");
    });
    EXPECT_EQ(st->GetPageId(), IDD_STAT_SCATTER);
    // The sample range is kept with the document's options, not in the statistics record, and as
    // the text typed, still counted from 1.
    EXPECT_EQ(doc->GetResDepOpt().GetSamples(), "3-4");
    Shot("stats-scatter-plotted");
}

TEST_F(ResultPlotsUiTest, EffectsSheet)
{
    CPreViewerDoc* doc = OpenViewer(design_test::Npk(), "npk");
    ASSERT_NE(doc, nullptr);
    const auto* eff = GetSelRecordAs<CSelEffectPlot>(*doc, ESelRecord::Effects);
    ASSERT_NE(eff, nullptr);
    Walk("Effects", "Effects", [&](CPlotSheetWnd& s) {
        ASSERT_NE(s.GetNotebook(), nullptr);
        Shot("effects");
        EXPECT_TRUE(ClickTab(*s.GetNotebook(), "Response Details"));
        PumpEvents(5);
        CPlotPageWnd& page = *s.GetPageWnd(1);
        ClickLabel(page, "Line");
        PumpEvents(5);
        // The two choices are clicked only where the page offers them; the checks after OK do not
        // depend on them.
        if (page.FindControl(IDC_EF_FVALUES)->IsEnabled()) {
            ClickLabel(page, "F-Values");
            ClickLabel(page, "p-Values");
        }
        auto* table = dynamic_cast<wxCheckBox*>(page.FindControl(IDC_EF_TABLE));
        // A click toggles the box, so it is made only when the box is empty; clicking a ticked one
        // would take the table away.
        if (!table->GetValue())
            ClickLabel(page, "Include Table");
        PumpEvents(5);
        Shot("effects-details");
        ClickLabel(page, "OK");
    });
    // The mode is the index of the page accepted: 1 for "Response Details" here, 2 for "Effect
    // Details" after the second dialog.
    EXPECT_EQ(eff->GetMode(), 1);
    EXPECT_EQ(eff->m_nDetailPlotType, 0);
    EXPECT_TRUE(eff->m_bDetailTable);
    EXPECT_TRUE(Shows(*doc, 47));
    Shot("effects-details-plotted");

    Walk("Effects", "Effects", [&](CPlotSheetWnd& s) {
        EXPECT_EQ(s.GetNotebook()->GetSelection(), 1) << "the page accepted last";
        EXPECT_TRUE(ClickTab(*s.GetNotebook(), "Effect Details"));
        PumpEvents(5);
        CPlotPageWnd& page = *s.GetPageWnd(2);
        ClickLabel(page, "Interaction");
        PumpEvents(5);
        // An interaction involves two variables, so the second variable's field must come alive
        // with this choice, and the range text must be filled in.
        EXPECT_TRUE(page.FindControl(IDC_EF_X2)->IsEnabled());
        EXPECT_FALSE(TextOf(page, IDC_EF_RANGE1).empty());
        Shot("effects-interaction");
        ClickLabel(page, "OK");
    });
    EXPECT_EQ(eff->GetMode(), 2);
    EXPECT_EQ(eff->m_nEffKind, 1);
    EXPECT_TRUE(Shows(*doc, 87));
    Shot("effects-interaction-plotted");
}

} // namespace test
