// What the viewer shows around its panes: the identification bar's rows, the read-only and
// warnings panes of the status bar, and the rules of the lists, bars, Raw Data and model exports.

#include "ViewingFakes.h"

#include "base/Codes.h"
#include "base/MatrixNames.h"
#include "plotting/DocData.h"
#include "plotting/Plot.h"
#include "plotting/PlotTypes.h"
#include "plotting/PlotVector.h"
#include "results/ResData.h"
#include "support/ScriptedHooks.h"
#include "viewing/ResultPanes.h"
#include "viewing/ViewCommands.h"

#include <gtest/gtest.h>

namespace {

// Builds panes from made-up plots and checks the rows that PlotIdentRows derives from them, then
// the status bar texts and the rules that enable or mark commands. The made-up vectors carry a
// file name and a matrix name that differ from the pane's own, so a row shows which source it was
// taken from. The command rules are mostly checked on a hand-filled SViewCommandState, and the
// last test reads that state from a real view to tie the two together.
constexpr int32_t kMatrix = 5;

/// A valid vector description: the first score vector of the oliveoil PCA.
const CVectorSpec& Template()
{
    // The viewer window is built once, on first use. The lambda returns the description by value,
    // so it outlives the window, which is gone when the lambda returns.
    static const CVectorSpec spec = [] {
        viewing_test::SViewerWindow w;
        return w.Pane(0).GetFirstPlot()->GetVectorSpec(1);
    }();
    return spec;
}

/// A pane of nPlots plots of a type whose vectors come from a result, or from a data table.
struct SPane {
    SPane(int32_t nType, int32_t nPlotID, int32_t nPlots, int32_t nDocType = PM_PREDEFINED,
          int32_t nFileType = FT_RESULT)
    {
        data.m_nDocumentType = nDocType;
        data.m_sFileName = "/results/oil/PCA1.res";
        pane.SetDocData(&data);
        pane.m_nCurPlotType = nType;
        pane.m_State.m_ePlotID = nPlotID;
        // NoOfVectors reports an internal error for a type without listed vectors, as PT_DESIGN
        // shows below, so types above PT_BOX get one vector without asking it.
        const int32_t nVectors = nType <= PT_BOX ? NoOfVectors(nType) : 1;
        for (int32_t k = 0; k < nPlots; ++k) {
            // The table types have plots of their own kind: a line plot stands in for them.
            CPlot* p = CSubView::NewPlot(nType <= PT_BOX ? nType : PT_1V);
            // Vector numbers start at 1.
            for (int32_t i = 1; i <= nVectors; ++i) {
                CVectorSpec s = Template();
                // Plots get files Oil0, Oil1 and so on, while the document's file is PCA1. The
                // source column thus tells which of the two was used.
                s.FileName = "/tables/own/Oil" + std::to_string(k) + ".dat";
                s.nFileType = nFileType;
                // The code and the stored name disagree: a row must show the name looked up from
                // the code, and "old name" would fail the comparison.
                s.MatrixCode = kMatrix;
                s.MatrixName = "old name";
                s.SetName1 = "All Samples";
                p->SetPlotVector(i, new CPlotVector(s));
            }
            pane.m_PlotList.push_back(p);
        }
    }
    // Declared before pane, which is given its address, so it is built first and destroyed last.
    CDocData data;
    CSubView pane;
};

// Collects one column of the rows as text: k = 0 is the plot number, 1 the axis and 2 the source.
std::vector<std::string> Column(const std::vector<SPlotIdentRow>& rows, int32_t k)
{
    std::vector<std::string> v;
    for (const SPlotIdentRow& r : rows)
        v.push_back(PlotIdentCell(r, k));
    return v;
}

TEST(PlotIdentification, RowsPerPlotAndVector)
{
    test::ScriptedHooks hooks;
    const std::string m = MatrixID2Name(kMatrix);
    {
        SCOPED_TRACE("a 2-D scatter of three plots");
        SPane p(PT_2V, 2, 3);
        const auto rows = PlotIdentRows(p.pane);
        // Three plots of two vectors each give six rows, and the plot number is repeated on both
        // rows of a plot. The size is asserted because rows[0] is read below.
        ASSERT_EQ(rows.size(), 6u);
        EXPECT_EQ(Column(rows, 0), (std::vector<std::string>{"  1", "  1", "  2", "  2", "  3", "  3"}));
        EXPECT_EQ(Column(rows, 1), (std::vector<std::string>{"Abscissa", "Ordinate", "Abscissa", "Ordinate",
                                                             "Abscissa", "Ordinate"}));
        // The result viewer names the pane's own source; the matrix by its internal name.
        EXPECT_EQ(rows[0].sSource, "PCA1");
        EXPECT_EQ(rows[0].sMatrix, m);
    }
    {
        SCOPED_TRACE("a 3-D scatter");
        SPane p(PT_3V, 3, 1);
        EXPECT_EQ(Column(PlotIdentRows(p.pane), 1), (std::vector<std::string>{"X-axis", "Y-axis", "Z-axis"}));
    }
    // One row per plot with an empty Axis for the one-vector types.
    for (int32_t t : {PT_1V, PT_HIS, PT_MAT, PT_CND, PT_BOX}) {
        SCOPED_TRACE(t);
        SPane p(t, 1, 2);
        EXPECT_EQ(Column(PlotIdentRows(p.pane), 1), (std::vector<std::string>{"", ""}));
    }
    // Tables, effects and response surfaces list nothing.
    for (int32_t t = PT_NUM_ANOVA; t <= PT_NUM_CROSSCORR; ++t) {
        SPane p(t, 1, 1);
        EXPECT_TRUE(PlotIdentRows(p.pane).empty()) << t;
    }
    // PT_MAT lists a row for plot ID 1 above, so here the plot's identity overrides its type.
    for (int32_t id : {53, 54}) {
        SPane p(PT_MAT, id, 1);
        EXPECT_TRUE(PlotIdentRows(p.pane).empty()) << id;
    }
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST(PlotIdentification, SpecialIdentitiesAndSources)
{
    test::ScriptedHooks hooks;
    const std::string m = MatrixID2Name(kMatrix);
    {
        // For this plot ID the matrix name is put in parentheses.
        SPane p(PT_2V, 82, 1);
        EXPECT_EQ(PlotIdentRows(p.pane)[0].sMatrix, "(" + m + ")");
    }
    {
        SPane p(PT_2V, 5, 1);
        // With correlation loadings shown, the ordinate's matrix name gets a suffix.
        p.pane.m_State.m_bShowCorrLoadings = true;
        EXPECT_EQ(PlotIdentRows(p.pane)[1].sMatrix, m + " (Corr)");
    }
    // For these two IDs the second vector's axis cell holds a number padded to three places
    // instead of "Ordinate".
    for (int32_t id : {38, 63}) {
        SPane p(PT_2V, id, 1);
        const auto rows = PlotIdentRows(p.pane);
        EXPECT_EQ(rows[0].sAxis, "Abscissa");
        EXPECT_EQ(rows[1].sAxis, "  1");
    }
    {
        // A general viewer names each vector's own file; a table's vector its set.
        SPane p(PT_1V, 1, 2, PM_GENERAL, FT_DATASET);
        const auto rows = PlotIdentRows(p.pane);
        EXPECT_EQ(Column(rows, 2), (std::vector<std::string>{"Oil0", "Oil1"}));
        EXPECT_EQ(rows[0].sMatrix, "All Samples");
    }
    // A pane without plots or document data gives no rows and reports no error.
    EXPECT_TRUE(PlotIdentRows(CSubView()).empty());
    // Backslash paths are cut as well, and just the last extension goes, so "run.2.res" keeps its
    // ".2".
    EXPECT_EQ(GetSourceDisplayName("C:\\data\\run.2.res"), "run.2");
    EXPECT_EQ(GetSourceDisplayName("plain"), "plain");
    EXPECT_TRUE(hooks.internalErrors.empty());
    // A type that draws no listed vectors is reported and counts one.
    hooks.SetContinueOnInternalError(true);
    EXPECT_EQ(NoOfVectors(PT_DESIGN), 1);
    EXPECT_EQ(hooks.internalErrors.size(), 1u);
}

TEST(ResultPanes, StatusTexts)
{
    test::ScriptedHooks hooks;
    viewing_test::SViewerWindow w;
    EXPECT_EQ(ReadOnlyPaneText(*w.doc), "R/W");
    // A result opened read-only.
    struct CReadOnlyResult : CPreViewerDoc {
        // Overriding this one answer is enough to turn the pane's text from "R/W" to "R".
        bool IsReadOnly() const override { return true; }
    } readOnly;
    EXPECT_EQ(ReadOnlyPaneText(readOnly), "R");
    CViewerDoc general;
    EXPECT_EQ(ReadOnlyPaneText(general), "R");
    EXPECT_FALSE(WarningsPaneText(general).has_value());

    EXPECT_EQ(WarningsCountText(0), "0 Warnings");
    EXPECT_EQ(WarningsCountText(1), "1 Warning");
    EXPECT_EQ(WarningsCountText(3), "3 Warnings");
    // A reference to the document's own result, so switching its warnings on or off shows in the
    // pane text at once.
    CResData& r = *w.doc->GetResult();
    r.SetWarningsOn(false);
    // Warnings switched off give no text at all, which is different from "0 Warnings".
    EXPECT_FALSE(WarningsPaneText(*w.doc).has_value());
    r.SetWarningsOn(true);
    // Asserted first because the next line dereferences the optional.
    ASSERT_TRUE(WarningsPaneText(*w.doc).has_value());
    EXPECT_EQ(*WarningsPaneText(*w.doc), WarningsCountText(r.GetNumTextWarnings()));
}

TEST(ResultPanes, ListBarAndRawDataRules)
{
    SViewCommandState s;
    s.nDocType = PM_PREDEFINED;
    s.nFTC = FTC_RES_PCA;
    EXPECT_FALSE(IsViewCommandEnabled(ID_VIEW_OUTLIER_LIST, s));
    EXPECT_FALSE(IsViewCommandEnabled(ID_WINDOW_WARNING_LIST, s));
    EXPECT_FALSE(IsViewCommandEnabled(ID_VIEW_MCR_LIST, s));
    // One flag enables both lists, while the mark on the warning list follows whether its bar is
    // shown.
    s.bObjectWarnings = true;
    s.bWarnBarShown = true;
    EXPECT_TRUE(IsViewCommandEnabled(ID_VIEW_OUTLIER_LIST, s));
    EXPECT_TRUE(IsViewCommandEnabled(ID_WINDOW_WARNING_LIST, s));
    EXPECT_TRUE(IsViewCommandMarked(ID_WINDOW_WARNING_LIST, s));
    // The MCR list depends on the kind of result, not on the warnings set above.
    s.nFTC = FTC_RES_MCR;
    EXPECT_TRUE(IsViewCommandEnabled(ID_VIEW_MCR_LIST, s));
    // Identification: always, marked while its bar is shown; Raw Data marked while open.
    EXPECT_TRUE(IsViewCommandEnabled(ID_WINDOW_IDENTIFICATION, s));
    EXPECT_FALSE(IsViewCommandMarked(ID_WINDOW_IDENTIFICATION, s));
    s.bIdentBarShown = true;
    EXPECT_TRUE(IsViewCommandMarked(ID_WINDOW_IDENTIFICATION, s));
    EXPECT_TRUE(IsViewCommandEnabled(ID_VIEW_RAW_DATA, s));
    EXPECT_FALSE(IsViewCommandMarked(ID_VIEW_RAW_DATA, s));
    s.bRawDataOpen = true;
    EXPECT_TRUE(IsViewCommandMarked(ID_VIEW_RAW_DATA, s));
    // Other viewers: no lists.
    s.nDocType = PM_GENERAL;
    for (int32_t id : {ID_VIEW_OUTLIER_LIST, ID_VIEW_MCR_LIST, ID_WINDOW_WARNING_LIST, ID_VIEW_RAW_DATA})
        EXPECT_FALSE(IsViewCommandEnabled(id, s)) << id;
    EXPECT_TRUE(IsViewCommandEnabled(ID_WINDOW_IDENTIFICATION, s));
}

TEST(ResultPanes, ModelExportOffers)
{
    // The offers are collected in this order, so each case must list its commands in the same
    // order to compare equal.
    const int32_t all[] = {ID_EXPORT_ASCIIMOD, ID_EXPORT_V5, ID_EXPORT_NSAS, ID_EXPORT_VISION,
                           ID_EXPORT_TRACKER};
    struct SCase {
        int32_t nFTC;
        bool bMainXOnly;
        std::vector<int32_t> offered;
    };
    const SCase cases[] = {
        {FTC_RES_PCA, true, {ID_EXPORT_ASCIIMOD, ID_EXPORT_V5, ID_EXPORT_TRACKER}},
        {FTC_RES_MLR, true, {ID_EXPORT_ASCIIMOD, ID_EXPORT_NSAS, ID_EXPORT_VISION}},
        {FTC_RES_PLS1, true, {all[0], all[1], all[2], all[3], all[4]}},
        {FTC_RES_PLS2, true, {all[0], all[1], all[2], all[3], all[4]}},
        {FTC_RES_PCR, true, {all[0], all[1], all[2], all[3], all[4]}},
        // Interaction or square terms: nothing.
        {FTC_RES_PLS1, false, {}},
        {FTC_RES_STATISTICS, true, {}},
        {FTC_RES_ANALYSIS_OF_EFFECTS, true, {}},
        {FTC_RES_RESPONSE_SURFACE, true, {}},
        {FTC_RES_PREDICTION, true, {}},
        {FTC_RES_CLASSIFICATION, true, {}},
        {FTC_RES_MCR, true, {}},
        {FTC_RES_3DPLS, true, {}},
        {FTC_RES_MSC, true, {}},
    };
    for (const SCase& c : cases) {
        SViewCommandState s;
        s.nDocType = PM_PREDEFINED;
        s.nFTC = c.nFTC;
        s.bMainXOnly = c.bMainXOnly;
        std::vector<int32_t> got;
        for (int32_t id : all)
            if (IsViewCommandEnabled(id, s))
                got.push_back(id);
        EXPECT_EQ(got, c.offered) << c.nFTC;
        // Never in the general and data viewers.
        for (int32_t t : {PM_GENERAL, PM_DATA}) {
            // The kind of result and bMainXOnly stay as the case set them, so the document type
            // alone takes the offers away.
            s.nDocType = t;
            for (int32_t id : all)
                EXPECT_FALSE(IsViewCommandEnabled(id, s)) << id;
        }
    }
}

TEST(ResultPanes, TheStateReadsTheResult)
{
    test::ScriptedHooks hooks;
    viewing_test::SViewerWindow w;
    // The state is read from a view on a real PCA result. V5 offered and NSAS refused agrees with
    // the PCA row of the table above.
    const SViewCommandState s = ViewCommandState(w.View(0));
    EXPECT_EQ(s.nFTC, FTC_RES_PCA);
    EXPECT_TRUE(s.bMainXOnly);
    EXPECT_TRUE(IsViewCommandEnabled(ID_EXPORT_V5, s));
    EXPECT_FALSE(IsViewCommandEnabled(ID_EXPORT_NSAS, s));
}

} // namespace
