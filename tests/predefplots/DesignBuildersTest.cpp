// The builders of statistics, analysis of variance, effects, response surfaces and curve
// resolution: record state in, recorded pane requests and plot-data choices out.

#include "RecordingDoc.h"
#include "SelFixture.h"
#include "ViewerFixture.h"

#include "../calc/StatsTable.h"

// The designed-experiment results of the table-plot tests, with their data.
#undef VELTRANE_TEST_DATA_DIR
// The fixture included next finds its data files through this macro, so it has to be redefined
// before that include and not after it. From here to the end of the file the macro names the
// table-plot data. The two parts join as adjacent literals, which requires VELTRANE_SOURCE_DIR to
// be a string literal too.
#define VELTRANE_TEST_DATA_DIR VELTRANE_SOURCE_DIR "/tests/tableplots/data"
#include "../tableplots/DesignFixture.h"

#include "calc/ResStatsCalc.h"
#include "engine/EngineHost.h"
#include "plotting/SubView.h"
#include "predefplots/DocHost.h"
#include "results/ResAnOfEffData.h"
#include "results/ResMCRData.h"
#include "viewer/PreViewerDoc.h"

#include "plotselect/SelDesigned.h"
#include "plotselect/SelStatChoices.h"
#include "plotselect/SelStatistics.h"
#include "plotting/PlotTypes.h"
#include "predefplots/Builders.h"
#include "support/ScriptedHooks.h"
#include "tableplots/TablePlots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace predef_test;
using V = std::vector<int32_t>;

namespace {

struct SContinue {
    SContinue() { hooks.SetContinueOnInternalError(true); }
    // The search is for a part of the text, and the number at its end names the check that failed:
    // "DoPlotStatistics 1" tells that check from the others of the same builder.
    bool Reported(const std::string& s) const
    {
        for (const std::string& t : hooks.internalErrors)
            if (t.find(s) != std::string::npos)
                return true;
        return false;
    }
    test::ScriptedHooks hooks;
};

V Types(const CRecordingDoc& d)
{
    V v;
    for (const SReq& q : d.reqs)
        v.push_back(q.type);
    return v;
}

V Codes(const SReq& q)
{
    V v;
    for (const SVec& s : q.vecs)
        v.push_back(s.code);
    return v;
}

// The outcome a dialog page would leave behind: template, format and the plot number of the first
// place only. The other places keep their defaults.
SPlotOutcome Out(int32_t nTemplate, int32_t nFormat, int32_t nPlotId = 0)
{
    SPlotOutcome o;
    o.nTemplateId = nTemplate;
    o.nPlotFormat = nFormat;
    o.anPlotId[0] = nPlotId;
    return o;
}

/// A statistics record on a page, its vectors told apart by their matrix codes: means 59 + group,
/// deviations 63 + group, percentiles 70, precision 71, scatter 1, cross-correlations 72.
CSelStatPlot& StatRecord(CRecordingDoc& d, int32_t nPage, int32_t nPlot = 0, int32_t nType = 0)
{
    auto& r = d.Make<CSelStatPlot>(ESelRecord::Statistics);
    // The type of the page handed to SetPlotSel decides what the builder will draw, so each page
    // number needs its own structure here. The default branch serves the cross-correlation page.
    switch (nPage) {
    case IDD_STAT_GENERAL: {
        SStatGenPage p;
        p.out = Out(nPage, PV_SINGLE, 34);
        r.SetPlotSel(p);
        break;
    }
    case IDD_STAT_COMPRESSED:
        r.SetPlotSel(SStatCompPage{Out(nPage, PV_DOUBLE), {}});
        break;
    case IDD_STAT_GROUP:
        r.SetPlotSel(SStatGroupPage{Out(nPage, PV_QUAD), {}});
        break;
    case IDD_STAT_SCATTER:
        r.SetPlotSel(SStatScatPage{Out(nPage, PV_SINGLE), "2"});
        break;
    default:
        r.SetPlotSel(SStatCorrPage{Out(nPage, PV_SINGLE), true, true});
        break;
    }
    // Written after SetPlotSel, so that these values stand whatever the selection of the page has
    // put there.
    r.m_nGenPlot = nPlot;
    r.m_nGenPT = nType == 0 ? PT_1V : PT_MAT;
    // Gives the four groups codes that never overlap: means 59 to 62, deviations 63 to 66. A
    // vector taken from the wrong group or the wrong statistic therefore shows up in the codes.
    for (int32_t k = 0; k < 4; ++k) {
        r.m_MeanSpec[size_t(k)].MatrixCode = 59 + k;
        r.m_SDevSpec[size_t(k)].MatrixCode = 63 + k;
    }
    r.m_PercentileSpec.MatrixCode = 70;
    r.m_PrecisionSpec.MatrixCode = 71;
    r.m_RawSpec.MatrixCode = 1;
    r.m_CorrSpec.MatrixCode = 72;
    r.m_sSubgroupVars = "dose";
    return r;
}

} // namespace

TEST(StatisticsBuilder, PagesFillTheirPanes)
{
    struct SCase {
        const char* what;
        int32_t nPage, nPlot, nType, nSubView;
        V panes, ids, types;
        std::vector<V> codes;
    };
    // On the general page `nPlot` picks the statistic and `nType` line or matrix, so the mean is
    // 34 or 35. The compressed page puts percentiles in pane 1 and mean with deviation in pane 2.
    // On the group page pane 3 + k takes the codes 59 + k and 63 + k: pane 5 has 61 and 65. The
    // scatter plot sets the mean, 59, against the raw values, 1.
    const SCase cases[] = {
        {"mean, line", IDD_STAT_GENERAL, 0, 0, 5, {5}, {34}, {PT_1V}, {{59}}},
        {"mean, matrix", IDD_STAT_GENERAL, 0, 1, 0, {0}, {35}, {PT_MAT}, {{59}}},
        {"deviation, matrix", IDD_STAT_GENERAL, 1, 1, 0, {0}, {37}, {PT_MAT}, {{63}}},
        {"mean and deviation", IDD_STAT_GENERAL, 2, 0, 0, {0}, {38}, {PT_MNS}, {{59, 63}}},
        {"percentiles", IDD_STAT_GENERAL, 3, 0, 0, {0}, {39}, {PT_BOX}, {{70}}},
        {"precision", IDD_STAT_GENERAL, 4, 0, 0, {0}, {79}, {PT_1V}, {{71}}},
        {"compressed", IDD_STAT_COMPRESSED, 0, 0, 1, {1, 2}, {39, 38}, {PT_BOX, PT_MNS}, {{70}, {59, 63}}},
        {"group",
         IDD_STAT_GROUP,
         0,
         0,
         3,
         {3, 4, 5, 6},
         {38, 38, 38, 38},
         {PT_MNS, PT_MNS, PT_MNS, PT_MNS},
         {{59, 63}, {60, 64}, {61, 65}, {62, 66}}},
        {"scatter", IDD_STAT_SCATTER, 0, 0, 0, {0}, {78}, {PT_2V}, {{59, 1}}},
    };
    for (const SCase& c : cases) {
        SContinue s;
        CRecordingDoc d;
        StatRecord(d, c.nPage, c.nPlot, c.nType);
        DoPlotStatistics(d, c.nSubView, false);
        EXPECT_EQ(d.Panes(), c.panes) << c.what;
        EXPECT_EQ(d.IDs(), c.ids) << c.what;
        EXPECT_EQ(Types(d), c.types) << c.what;
        // The checks above do not stop the test, so the loop is bounded by both lists: a builder
        // that makes too many or too few requests fails without a read past the end.
        for (size_t i = 0; i < d.reqs.size() && i < c.codes.size(); ++i) {
            EXPECT_EQ(Codes(d.reqs[i]), c.codes[i]) << c.what << " " << i;
            EXPECT_EQ((std::array<int32_t, 4>{d.reqs[i].c, d.reqs[i].x, d.reqs[i].v, d.reqs[i].r}),
                      (std::array<int32_t, 4>{0, 0, 0, 0}))
                << c.what;
        }
        // The subgroup variables have to reach the document's choices from each of these pages,
        // including those that show no groups.
        EXPECT_EQ(d.choices.sGroupText, "dose") << c.what;
        EXPECT_TRUE(s.hooks.internalErrors.empty()) << c.what << ": " << s.hooks.LastInternalError();
    }
}

TEST(StatisticsBuilder, CrossCorrelationsCorrelationAndBadChoices)
{
    struct SCase {
        const char* what;
        bool bTable, bMatrix;
        V panes, ids, types;
    };
    // When both are wanted the table goes to pane 2 with number 76 and the matrix to the pane that
    // asked, with number 40. When only one is wanted it takes the asking pane and number 40, so
    // for this plot the type, not the number, tells table from matrix.
    const SCase cases[] = {
        {"both", true, true, {2, 4}, {76, 40}, {PT_NUM_CROSSCORR, PT_MAT}},
        {"table", true, false, {4}, {40}, {PT_NUM_CROSSCORR}},
        {"matrix", false, true, {4}, {40}, {PT_MAT}},
        {"neither", false, false, {}, {}, {}},
    };
    for (const SCase& c : cases) {
        CRecordingDoc d;
        auto& r = StatRecord(d, IDD_STAT_CROSSCORR);
        r.m_bCorrTable = c.bTable;
        r.m_bCorrMatrix = c.bMatrix;
        DoPlotStatistics(d, 4, false);
        EXPECT_EQ(d.Panes(), c.panes) << c.what;
        EXPECT_EQ(d.IDs(), c.ids) << c.what;
        EXPECT_EQ(Types(d), c.types) << c.what;
        if (c.bMatrix) {
            // The matrix is requested last in both cases that have one, so the last request is the
            // one to look at.
            const SReq& q = d.reqs.back();
            EXPECT_EQ((V{q.c, q.x, q.v, q.r}), (V{1, 2, 0, 0}));
            EXPECT_EQ(Codes(q), V{72});
        }
    }
    // The correlation page says it is not implemented; a statistic outside 0 to 4 is reported.
    {
        CRecordingDoc d;
        auto& r = StatRecord(d, IDD_STAT_GENERAL);
        // This replaces the general page set by StatRecord. The structure is that of the
        // cross-correlation page; only the template number makes it the correlation page.
        r.SetPlotSel(SStatCorrPage{Out(kStatCorrelationPage, PV_SINGLE), true, true});
        EXPECT_EQ(DoPlotStatistics(d, 0, false), PV_SINGLE);
        EXPECT_TRUE(d.reqs.empty());
        EXPECT_EQ(d.notices, std::vector<std::string>{kPlotNotImplemented});
    }
    SContinue s;
    CRecordingDoc d;
    // Statistic 7 lies outside 0 to 4. It ends in a reported check and no request, whereas the
    // correlation page above gives a notice to the user.
    StatRecord(d, IDD_STAT_GENERAL, 7);
    DoPlotStatistics(d, 0, false);
    EXPECT_TRUE(d.reqs.empty());
    EXPECT_TRUE(s.Reported("CPreViewerDoc::DoPlotStatistics 1"));
}

TEST(AnovaBuilder, TableComparisonsAndOtherChoices)
{
    struct SCase {
        int32_t nPlot;
        V ids, types;
    };
    // Plot 0 is the table and plot 1 the multiple comparisons. Any other value, here 2, gives no
    // request and, unlike the statistics, no report either.
    const SCase cases[] = {{0, {41}, {PT_NUM_ANOVA}}, {1, {42}, {PT_MULT_COMP}}, {2, {}, {}}};
    for (const SCase& c : cases) {
        SContinue s;
        CRecordingDoc d;
        auto& r = d.Make<CSelVarPlot>(ESelRecord::Anova);
        r.m_nPlot = c.nPlot;
        r.m_nXVarNo = 2;
        r.m_nYVarNo = 3;
        r.m_sRefSams = "61-63";
        // The 9s differ from the record's 2 and 3, so a choice the builder leaves alone can be
        // told from one it writes. The table sets the response only; the comparisons also set the
        // X variable and the reference samples.
        d.choices.nXVar = 9;
        d.choices.nResponse = 9;
        EXPECT_EQ(DoPlotAnalysisOfVariance(d, 0, true), PV_SINGLE);
        EXPECT_EQ(d.IDs(), c.ids) << c.nPlot;
        EXPECT_EQ(Types(d), c.types) << c.nPlot;
        for (const SReq& q : d.reqs)
            EXPECT_FALSE(q.add) << c.nPlot;
        EXPECT_EQ(d.choices.nResponse, c.nPlot < 2 ? 3 : 9) << c.nPlot;
        EXPECT_EQ(d.choices.nXVar, c.nPlot == 1 ? 2 : 9) << c.nPlot;
        EXPECT_EQ(d.choices.sRefSamples, c.nPlot == 1 ? "61-63" : "") << c.nPlot;
        EXPECT_TRUE(s.hooks.internalErrors.empty()) << c.nPlot;
    }
}

TEST(EffectsBuilder, OverviewAndResponseDetailsByFormat)
{
    struct SCase {
        const char* what;
        int32_t nFormat, nPlotType;
        bool bF, bP, bTable;
        V panes, ids;
    };
    // A single format shows the effects alone, whatever is ticked. In a double format the second
    // pane holds one thing: the table if it is wanted, otherwise F and p together (67) or p alone
    // (68). In a quad format the places are fixed: with p alone, pane 4 gets no request and p
    // stays in pane 5.
    const SCase cases[] = {
        {"single, normal probability", PV_SINGLE, 1, true, true, true, {5}, {48}},
        {"double, F and p", PV_DOUBLE, 0, true, true, false, {1, 2}, {47, 67}},
        {"double, F, p and table", PV_DOUBLE, 0, true, true, true, {1, 2}, {47, 49}},
        {"double, p", PV_DOUBLE, 0, false, true, false, {1, 2}, {47, 68}},
        {"double, nothing more", PV_DOUBLE, 0, false, false, false, {1}, {47}},
        {"quad, all", PV_QUAD, 0, true, true, true, {3, 4, 5, 6}, {47, 67, 68, 49}},
        {"quad, p", PV_QUAD, 0, false, true, false, {3, 5}, {47, 68}},
    };
    for (const SCase& c : cases) {
        SContinue s;
        CRecordingDoc d;
        auto& r = d.Make<CSelEffectPlot>(ESelRecord::Effects);
        r.SetPlotSel(SEffectDetailPage{Out(14039, c.nFormat), "2", c.nPlotType, c.bF, c.bP, c.bTable, 3});
        EXPECT_EQ(DoPlotEffects(d, 5, false), c.nFormat) << c.what;
        EXPECT_EQ(d.Panes(), c.panes) << c.what;
        EXPECT_EQ(d.IDs(), c.ids) << c.what;
        // The response and the method matter to the table only. In a single format the table is
        // ticked but not drawn, so that case is left out here.
        if (c.bTable && c.nFormat != PV_SINGLE) {
            EXPECT_EQ(d.choices.nResponse, 2) << c.what;
            EXPECT_EQ(d.choices.nMethod, 3) << c.what;
            EXPECT_EQ(d.reqs.back().type, PT_NUM_EFF_DETAIL) << c.what;
        }
        // The plot type affects the first pane: 0 is the line plot, 1 the normal probability plot,
        // which in the single format also has a number of its own, 48 instead of 47.
        EXPECT_EQ(d.reqs[0].type, c.nPlotType == 0 ? PT_1V : PT_CND) << c.what;
        EXPECT_TRUE(s.hooks.internalErrors.empty()) << c.what << ": " << s.hooks.LastInternalError();
    }
    // The overview: the table of the record's method.
    CRecordingDoc d;
    auto& r = d.Make<CSelEffectPlot>(ESelRecord::Effects);
    r.SetPlotSel(SEffectOviewPage{Out(14038, PV_SINGLE), 4});
    DoPlotEffects(d, 0, false);
    EXPECT_EQ(d.IDs(), V{80});
    EXPECT_EQ(Types(d), V{PT_NUM_EFF_OVERVIEW});
    EXPECT_EQ(d.choices.nMethod, 4);
    // Another mode is reported and plots nothing.
    SContinue s;
    r.SetMode(3);
    // The document still holds the request for the overview table; without clearing it the check
    // for no requests would fail.
    d.reqs.clear();
    DoPlotEffects(d, 0, false);
    EXPECT_TRUE(d.reqs.empty());
    EXPECT_TRUE(s.Reported("CPreViewerDoc::DoPlotEffects 2"));
}

TEST(EffectsBuilder, InteractionSelectsTheEffectOfBothLetters)
{
    struct SCase {
        const char* what;
        std::vector<std::string> names;
        int32_t nFirst, nSecond;
        int32_t nXVar;
    };
    const std::vector<std::string> abc = {"Temp (A)", "Press (B)", "Conc (C)", "AC", "AB"};
    // A variable is known by the letter after its opening bracket, or by the name itself when
    // there are no brackets. Variables 1 and 2 of the first list are A and B, and "AB" is the
    // fifth name, so the X variable becomes 5. The letters may stand in either order, in the name
    // or in the choice. Whenever a letter or the joint name cannot be found, the old X variable
    // stays.
    const SCase cases[] = {
        {"AB", abc, 1, 2, 5},
        {"BA", {"Temp (A)", "Press (B)", "BA"}, 1, 2, 3},
        {"reversed variables", abc, 2, 1, 5},
        {"names without brackets", {"A", "B", "AB"}, 1, 2, 3},
        {"no match keeps the X variable", {"Temp (A)", "Press (B)", "AC"}, 1, 2, 7},
        {"a variable past the list keeps it", abc, 1, 9, 7},
        {"a variable 0 keeps it", abc, 0, 2, 7},
        {"a name ending at its bracket keeps it", {"Temp (", "Press (B)", "AB"}, 1, 2, 7},
        {"an empty name keeps it", {"", "Press (B)", "AB"}, 1, 2, 7},
    };
    for (const SCase& c : cases) {
        SContinue s;
        CRecordingDoc d;
        auto& r = d.Make<CSelEffectPlot>(ESelRecord::Effects);
        // The page counts the design variables from 0 and the document's choices from 1, hence the
        // subtraction. Variable 0 of a case therefore reaches the record as -1.
        r.SetPlotSel(SEffectEffectPage{Out(14065, PV_SINGLE), c.nFirst - 1, c.nSecond - 1, "1", 1, 2});
        r.m_asEffectNames = c.names;
        // No list here has seven names, so a 7 afterwards can only mean that no effect was
        // selected.
        d.choices.nXVar = 7;
        DoPlotEffects(d, 0, false);
        EXPECT_EQ(d.choices.nXVar, c.nXVar) << c.what;
        // The plot is requested and the other choices are set even when no name matched; only the
        // X variable depends on the search.
        EXPECT_TRUE(d.choices.bInteraction) << c.what;
        EXPECT_EQ(d.choices.nDesignVar1, c.nFirst) << c.what;
        EXPECT_EQ(d.choices.nDesignVar2, c.nSecond) << c.what;
        EXPECT_EQ(d.choices.nMethod, 2) << c.what;
        EXPECT_EQ(d.IDs(), V{87}) << c.what;
        EXPECT_EQ(Types(d), V{PT_INT_EFF}) << c.what;
        EXPECT_TRUE(s.hooks.internalErrors.empty()) << c.what;
    }
    // Main effects afterwards: the first design variable, and the interaction flag stays set.
    CRecordingDoc d;
    auto& r = d.Make<CSelEffectPlot>(ESelRecord::Effects);
    r.m_asEffectNames = abc;
    r.SetPlotSel(SEffectEffectPage{Out(14065, PV_SINGLE), 0, 1, "1", 1, 2});
    DoPlotEffects(d, 0, false);
    // The same document is used again on purpose, to see what the first plot leaves behind. The
    // page's variable 2, counted from 0, becomes X variable 3, and the number changes from 87 to
    // 86.
    r.SetPlotSel(SEffectEffectPage{Out(14065, PV_SINGLE), 2, 1, "1", 0, 2});
    DoPlotEffects(d, 0, false);
    EXPECT_EQ(d.IDs(), (V{87, 86}));
    EXPECT_EQ(d.choices.nXVar, 3);
    EXPECT_TRUE(d.choices.bInteraction);
}

TEST(ResponseSurfaceBuilder, SurfaceAndTablePanes)
{
    struct SCase {
        const char* what;
        int32_t nFormat, nKind, nSubView;
        bool bTable, bUsesPCs;
        V panes, ids;
        std::vector<std::string> kinds;
        const char* sReport;
        std::vector<std::string> notices;
    };
    // Kind 0 draws the surface, kind 1 only gives a notice, and another kind is reported. In the
    // double and quad formats the table follows in the next pane whatever became of the surface:
    // the quad contour cube still has its table in pane 4. A quad format with the table switched
    // off is reported, yet the table is drawn all the same.
    const SCase cases[] = {
        {"single", PV_SINGLE, 0, 5, false, false, {5}, {53}, {"matrix"}, nullptr, {}},
        {"contour cube", PV_SINGLE, 1, 0, false, false, {}, {}, {}, nullptr, {kContourCubeNotImplemented}},
        {"another kind",
         PV_SINGLE,
         4,
         0,
         false,
         false,
         {},
         {},
         {},
         "CPreViewerDoc::DoPlotResponseSurface 1",
         {}},
        {"double", PV_DOUBLE, 0, 1, true, true, {1, 2}, {53, 50}, {"matrix", "plot"}, nullptr, {}},
        {"quad without the table",
         PV_QUAD,
         0,
         3,
         false,
         false,
         {3, 4},
         {53, 50},
         {"matrix", "plot"},
         "CPreViewerDoc::DoPlotResponseSurface 4",
         {}},
        {"quad, contour cube",
         PV_QUAD,
         1,
         3,
         true,
         false,
         {4},
         {50},
         {"plot"},
         nullptr,
         {kContourCubeNotImplemented}},
    };
    for (const SCase& c : cases) {
        SContinue s;
        CRecordingDoc d;
        auto& r = d.Make<CSelRSurfPlot>(ESelRecord::ResponseSurface);
        SRSurfaceDlg dlg;
        dlg.out = Out(14042, c.nFormat);
        dlg.sYVar = "2";
        dlg.nNoPCs = 3;
        r.SetPlotSel(dlg);
        // Set after SetPlotSel, so that the case's kind, table and component flags hold over
        // anything the dialog's values lead to.
        r.m_nSurfaceKind = c.nKind;
        r.m_bIncTable = c.bTable;
        r.m_bUsesPCs = c.bUsesPCs;
        EXPECT_EQ(DoPlotResponseSurface(d, c.nSubView, false), c.nFormat) << c.what;
        EXPECT_EQ(d.Panes(), c.panes) << c.what;
        EXPECT_EQ(d.IDs(), c.ids) << c.what;
        std::vector<std::string> kinds;
        for (const SReq& q : d.reqs)
            kinds.push_back(q.kind);
        EXPECT_EQ(kinds, c.kinds) << c.what;
        EXPECT_EQ(d.notices, c.notices) << c.what;
        // One set-up is made for each call, with false, even when the contour cube or an unknown
        // kind leaves nothing to draw.
        EXPECT_EQ(d.rsSetups, std::vector<bool>{false}) << c.what;
        // The surface flag is on for the surface only.
        for (bool b : d.surfaceFlagAtMatrix)
            EXPECT_TRUE(b) << c.what;
        // The flag is up only while the surface is requested. By the time the builder returns it
        // has to be down again, or the plots that follow would find it on.
        EXPECT_FALSE(d.choices.bResponseSurface) << c.what;
        if (c.sReport) {
            EXPECT_TRUE(s.Reported(c.sReport)) << c.what;
        } else {
            EXPECT_TRUE(s.hooks.internalErrors.empty()) << c.what << ": " << s.hooks.LastInternalError();
        }
        // The test for an empty list comes first because `back` on an empty vector is undefined;
        // 50 as the last number means that the case ends with the table.
        if (!c.ids.empty() && c.ids.back() == 50) {
            const SReq& q = d.reqs.back();
            EXPECT_EQ(q.type, PT_NUM_MEAS_PRED) << c.what;
            EXPECT_EQ((V{q.c, q.x, q.v, q.r}), (V{1, 2, 0, 0})) << c.what;
            // The table is told the response, read from the text "2", and the number of
            // components. That number is the dialog's 3 only when the record uses components,
            // otherwise 0.
            EXPECT_EQ(d.table, (std::array<int32_t, 2>{2, c.bUsesPCs ? 3 : 0})) << c.what;
        }
    }
}

TEST(McrBuilders, OverviewAndResiduals)
{
    auto res = psel_test::MakeMcr();
    struct SCase {
        const char* what;
        int32_t nPlot;  ///< 28 or 29
        int32_t nSetup; ///< 0 initial record, 1 concentrations, 2 spectra, 3 fitting, 4 PCA fitting
        std::string sComp;
        bool bVar, bSam, bTot;
        int32_t nSubView;
        V panes, ids;
        V numComp; ///< the count of panes 0 to 6 afterwards (-1 untouched)
    };
    // The overview asked from pane 1 fills panes 3 to 6 and gives its count of 3 to those panes
    // and to the asking one, so panes 0 and 2 keep -1. The other plots set the count of the asking
    // pane only, even when no curve is ticked. A text that does not begin with digits counts as 0,
    // and 99 is held at this result's limit of 6.
    const SCase cases[] = {
        {"initial overview",
         28,
         0,
         "",
         false,
         false,
         false,
         1,
         {3, 4, 5, 6},
         {89, 90, 91, 92},
         {-1, 3, -1, 3, 3, 3, 3}},
        {"concentrations", 28, 1, "2", false, false, false, 0, {0}, {89}, {2, -1, -1, -1, -1, -1, -1}},
        {"spectra", 28, 2, "2", false, false, false, 0, {0}, {90}, {2, -1, -1, -1, -1, -1, -1}},
        {"total and sample", 29, 3, "2", false, true, true, 0, {0, 0}, {92, 91}, {2, -1, -1, -1, -1, -1, -1}},
        {"PCA, all three",
         29,
         4,
         "2",
         true,
         true,
         true,
         0,
         {0, 0, 0},
         {95, 96, 94},
         {2, -1, -1, -1, -1, -1, -1}},
        {"no flag", 29, 3, "2", false, false, false, 2, {}, {}, {-1, -1, 2, -1, -1, -1, -1}},
        {"no digits", 29, 3, "x3", false, true, false, 0, {0}, {91}, {0, -1, -1, -1, -1, -1, -1}},
        {"past the components", 29, 3, "99", false, true, false, 0, {0}, {91}, {6, -1, -1, -1, -1, -1, -1}},
    };
    for (const SCase& c : cases) {
        SContinue s;
        CRecordingDoc d;
        auto& r = d.Make<CSelMcrOviewPlot>(ESelRecord::McrOverview, res.get());
        // The setup decides the mode of the record by the type handed to SetPlotSel. Fitting and
        // PCA fitting have the same fields but lead to different plots: 91 and 92 against 94 to
        // 96.
        switch (c.nSetup) {
        case 0:
            r.SetPlotSel(r.GetOverviewDialog());
            break;
        case 1:
            r.SetPlotSel(SMcrEstimConcDlg{Out(14071, PV_SINGLE), c.sComp, "0-1"});
            break;
        case 2:
            r.SetPlotSel(SMcrEstimSpecDlg{Out(14072, PV_SINGLE), c.sComp, "0-1"});
            break;
        case 3:
            r.SetPlotSel(SMcrFitting{Out(14073, PV_SINGLE), c.sComp, c.bVar, c.bSam, c.bTot});
            break;
        default:
            r.SetPlotSel(SMcrPcaFitting{Out(14074, PV_SINGLE), c.sComp, c.bVar, c.bSam, c.bTot});
            break;
        }
        // Drops whatever making and filling the record has reported, so that the check at the end
        // speaks for the builder alone.
        s.hooks.internalErrors.clear();
        (c.nPlot == 28 ? DoPlotMcrOverview : DoPlotMcrResiduals)(d, c.nSubView, true);
        EXPECT_EQ(d.Panes(), c.panes) << c.what;
        EXPECT_EQ(d.IDs(), c.ids) << c.what;
        for (size_t k = 0; k < 7; ++k)
            EXPECT_EQ(d.numComp[k], c.numComp[k]) << c.what << " pane " << k;
        for (const SReq& q : d.reqs) {
            EXPECT_EQ(q.type, PT_1V) << c.what;
            // Add stays false although true is passed in, and also when two or three curves are
            // requested for the same pane 0.
            EXPECT_FALSE(q.add) << c.what;
            EXPECT_EQ(q.vecs.size(), 1u) << c.what;
        }
        EXPECT_TRUE(s.hooks.internalErrors.empty()) << c.what << ": " << s.hooks.LastInternalError();
    }
    // Another mode of the residuals is reported; only the count changes.
    SContinue s;
    CRecordingDoc d;
    auto& r = d.Make<CSelMcrOviewPlot>(ESelRecord::McrOverview, res.get());
    r.SetPlotSel(SMcrFitting{Out(14073, PV_SINGLE), "2", false, true, false});
    // Has to come after SetPlotSel, which sets the mode itself; the record then holds fitting
    // values under a mode the residuals builder does not know.
    r.SetMode(2);
    DoPlotMcrResiduals(d, 0, false);
    EXPECT_TRUE(d.reqs.empty());
    // The count is written before the mode is looked at, so it has become 2 although no plot
    // follows.
    EXPECT_EQ(d.numComp[0], 2);
    EXPECT_TRUE(s.Reported("CPreViewerDoc::DoPlotMcrResiduals 1"));
}

TEST(DefaultPlots, StatisticsEffectsAndResponseSurfaces)
{
    struct SCase {
        const char* what;
        std::function<std::unique_ptr<CResData>()> make;
        int32_t nClass;
        V panes, ids;
        int32_t nInitial;
    };
    // The results are given as functions, so each is built only inside its own round, after the
    // registrations. The response surface lists four panes but one number: only its first pane is
    // compared, the others merely have to exist.
    const SCase cases[] = {
        {"statistics", calc_test::SmallStatistics, 0, {1, 2}, {39, 38}, 1},
        {"two-level effects", [] { return design_test::TwoByTwo(3); }, 5, {0}, {80}, 0},
        {"multi-level effects", design_test::PlantGrowth, 6, {0}, {41}, 0},
        {"response surface", [] { return psel_test::MakeResponseSurface(true); }, 7, {3, 4, 5, 6}, {41}, 3},
        {"curve resolution", psel_test::MakeMcr, 12, {3, 4, 5, 6}, {89, 90, 91, 92}, 3},
    };
    for (const SCase& c : cases) {
        test::ScriptedHooks hooks;
        hooks.SetContinueOnInternalError(true);
        // OnNewDocument makes the default plots, so the selection records, the result classes and
        // the table plots must all be known before it runs.
        RegisterPlotSelRecords();
        viewer_test::RegisterClasses();
        RegisterDesignResultClasses();
        RegisterMCRResultClasses();
        // The tables too: a response surface's analysis-of-variance table once read plane 0.
        RegisterTablePlots();
        // Held in a named object for the whole round and declared before the document, so it is
        // destroyed after it. As an unnamed temporary it would be gone before the document is
        // made.
        auto plots = ScopedPredefinedPlots();
        CPreViewerDoc doc;
        doc.SetResultDataPtr(c.make());
        ASSERT_TRUE(doc.OnNewDocument("RESULT1")) << c.what;
        EXPECT_EQ(doc.GetResultClass(), c.nClass) << c.what;
        for (size_t i = 0; i < c.panes.size(); ++i) {
            // The cast to a reference throws if the pane is of another type, so the round fails
            // here instead of going on with a null pointer.
            auto& p = dynamic_cast<CSubView&>(*doc.GetSubView(c.panes[i]));
            if (i < c.ids.size()) {
                EXPECT_EQ(p.GetPlotID(), c.ids[i]) << c.what << " pane " << c.panes[i];
            }
        }
        // The initial pane is the first one of the layout: 1 for two halves, 3 for four quarters
        // and 0 for a single plot.
        EXPECT_EQ(doc.GetInitialSV(), c.nInitial) << c.what;
        // The residual views once reported nameless dimensions while the overview was built, and a
        // multi-level effects result its design record and design flag.
        EXPECT_TRUE(hooks.internalErrors.empty()) << c.what << ": " << hooks.LastInternalError();
    }
}
