// The remembered panes of a result viewer: what a save stores, what the next opening rebuilds for
// a user who remembers plot settings, the range tests and checks of the stored numbers, and the
// results that never restore.

#include "ViewerFixture.h"

#include "base/Codes.h"
#include "base/MatrixNames.h"
#include "plotting/DrawObjects.h"
#include "plotting/Plot.h"
#include "plotting/SubView.h"
#include "plotting/ViewerContext.h"
#include "store/Directory.h"
#include "store/UserDefs.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "viewer/PlotDispatch.h"
#include "viewer/PreViewerDoc.h"

#include "plotting/PlotTypes.h"

#include <gtest/gtest.h>

#include <optional>

using namespace viewer_test;

namespace {

/// The scores of two components of a result over its samples, as a stored pane's rebuild makes them.
CVectorSpec Scores(CPreViewerDoc& doc, int32_t pc)
{
    SStoredPane p;
    p.nPlotID = 1;
    p.sVector1 = std::to_string(pc);
    doc.DeriveRebuild(p);
    EXPECT_EQ(p.nVectors, 1);
    return CVectorSpec(p.aVectors[0]);
}

/// Plot 1 of the Plot menu: the scores of components 1 and 3 in the chosen pane, with validation.
CScopedRegistration ScoresBuilder()
{
    return ScopedPlotBuilder(1, RC_ANY, [](CPreViewerDoc& d, int32_t nSubView, bool bAdd) {
        const CVectorSpec s[2] = {Scores(d, 1), Scores(d, 3)};
        d.GetSubView(nSubView)->SetPlotID(2);
        d.GetSubView(nSubView)->GetSubOpt().Set_bValidation(true);
        d.GetSubView(nSubView)->GetSubOpt().Set_SGRange(3, 7);
        d.DoPrePlot(PT_2V, s, 2, nSubView, bAdd, true);
        return PV_SINGLE;
    });
}

/// Records each rebuild of a remembered scores pane and makes it from the derived vectors.
struct SRestorer {
    SRestorer()
        : scope(ScopedPaneRestorer(2, [this](CPreViewerDoc& d, int32_t n, const SStoredPane& p) {
              seen.push_back(p);
              CVectorSpec s[2] = {CVectorSpec(p.aVectors[0]), CVectorSpec(p.aVectors[1])};
              d.GetSubView(n)->SetPlotID(p.nPlotID);
              return d.DoPrePlot(PT_2V, s, 2, n, false, true);
          }))
    {}
    std::vector<SStoredPane> seen;
    CScopedRegistration scope;
};

/// Counts the default plots of a result class.
struct SDefault {
    explicit SDefault(int32_t nClass)
        : scope(ScopedDefaultPlot(nClass, [this](CPreViewerDoc&, int32_t pane, int32_t, int32_t) {
              panes.push_back(pane);
              return PV_QUAD;
          }))
    {}
    std::vector<int32_t> panes;
    CScopedRegistration scope;
};

std::string PanePath(int32_t n)
{
    return "VIEWER_DEFAULTS\\SETTINGS\\SUBVIEW" + std::to_string(n);
}

TEST(ViewerSettings, ASavedScoresPaneComesBackForAUserWhoRemembers)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    const std::string path = dir.File("oil.11D");
    auto builder = ScoresBuilder();
    {
        CPlotSettingsUser user(true);
        CPreViewerDoc doc;
        doc.SetResultDataPtr(MakeOliveOilPca());
        ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
        int32_t format = 0;
        ASSERT_TRUE(doc.PerformPlot(1, 1, false, format));
        ASSERT_TRUE(doc.OnSaveDocument(path));
        doc.OnCloseDocument();
    }
    {
        // The stored pane, as written (the opening rewrites only the plot identities and the active
        // pane, in memory).
        CPreViewerDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path));
        const CDirectory& d = doc.GetResult()->GetDefaultsDirectory();
        std::string v1, v2;
        bool bVal = false;
        int32_t sgColor = 0;
        EXPECT_TRUE(d.GetDirItemStr(PanePath(1), "Vector1", v1));
        EXPECT_TRUE(d.GetDirItemStr(PanePath(1), "Vector2", v2));
        EXPECT_TRUE(d.GetDirItemBool(PanePath(1), "Validation", bVal));
        EXPECT_TRUE(d.GetDirItemInt(PanePath(1), "SGColor", sgColor));
        EXPECT_EQ(v1, "1");
        EXPECT_EQ(v2, "3");
        EXPECT_TRUE(bVal);
        EXPECT_EQ(sgColor, 3);
        EXPECT_FALSE(doc.GetModifiedState(1));
        doc.OnCloseDocument();
    }
    {
        CPlotSettingsUser user(true);
        SRestorer restorer;
        SDefault overview(1);
        CPreViewerDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path));
        EXPECT_TRUE(overview.panes.empty());
        // Pane 0 (the first plot) and pane 1 held scores plots.
        ASSERT_EQ(restorer.seen.size(), 2u);
        const SStoredPane& p = restorer.seen[1];
        EXPECT_EQ(p.nSubView, 1);
        EXPECT_TRUE(p.bValidation);
        EXPECT_EQ(p.nSGColor, 3);
        ASSERT_EQ(p.nVectors, 2);
        EXPECT_EQ(p.aVectors[1].MatrixCode, 30);
        EXPECT_EQ(p.aVectors[1].dim[0].sIndexRange, "3");
        EXPECT_EQ(p.aVectors[1].dim[1].sIndexRange, "1-16");
        EXPECT_EQ(doc.GetPlotSV(), 1);
        auto& pane = dynamic_cast<CSubView&>(*doc.GetSubView(1));
        ASSERT_EQ(pane.GetNoOfPlots(), 1);
        EXPECT_EQ(pane.GetFirstPlot()->GetIndexPC(2), 3);
        EXPECT_EQ(pane.GetPlotID(), 2);
        // Nothing changed since the opening: closing writes nothing.
        EXPECT_FALSE(doc.GetModifiedState(1));
    }
    {
        // A user who remembers, but no stored pane can be rebuilt: the default plot, not an empty
        // viewer.
        CPlotSettingsUser user(true);
        SDefault overview(1);
        CPreViewerDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path));
        EXPECT_EQ(overview.panes, std::vector<int32_t>{3});
        EXPECT_EQ(doc.GetPlotSV(), 3);
    }
    {
        // A user who does not remember plot settings sees the PCA overview.
        CPlotSettingsUser user(false);
        SRestorer restorer;
        SDefault overview(1);
        CPreViewerDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path));
        EXPECT_TRUE(restorer.seen.empty());
        EXPECT_EQ(overview.panes, std::vector<int32_t>{3});
        EXPECT_EQ(doc.GetPlotSV(), 3);
    }
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

/// A PCA viewer whose stored state the test writes before calling the restore.
struct SStored {
    SStored() : user(true)
    {
        doc.SetResultDataPtr(MakeOliveOilPca());
        EXPECT_TRUE(doc.OnNewDocument("RESULT1"));
    }
    CDirectory& Dir() { return doc.GetResult()->GetDefaultsDirectory(); }
    test::ScriptedHooks hooks;
    CPlotSettingsUser user;
    SRestorer restorer;
    CPreViewerDoc doc;
};

TEST(ViewerSettings, StoredValuesOutOfRangeAreReplacedAndAbsentKeysStartAfresh)
{
    SStored s;
    CDirectory& d = s.Dir();
    for (int32_t n = 0; n < 7; ++n)
        d.SetDirItemInt(PanePath(n), "PlotID", 0);
    d.SetDirItemInt(PanePath(2), "PlotID", 2);
    d.SetDirItemInt(PanePath(2), "SGColor", 0);
    d.SetDirItemInt(PanePath(2), "SGSymbol", 11);
    d.SetDirItemInt(PanePath(2), "PlotLayout", 7);
    d.SetDirItemInt(PanePath(2), "Variance", 3);
    d.SetDirItemInt(PanePath(2), "SGGroupBy", 0);
    d.SetDirItemStr(PanePath(2), "Vector3", "");
    d.SetDirItemStr(PanePath(2), "Vector1", "2");
    d.SetDirItemStr(PanePath(2), "Vector2", "3");
    d.SetDirItemBool(PanePath(2), "SGEnable", true);
    // Pane 3 stores none of these: it starts from the defaults, not from pane 2's values.
    d.SetDirItemInt(PanePath(3), "PlotID", 2);
    d.DeleteField(PanePath(3), "Vector1");
    d.DeleteField(PanePath(3), "Vector2");
    ASSERT_TRUE(s.doc.RestoreViewerSettings());
    ASSERT_EQ(s.restorer.seen.size(), 2u);
    const SStoredPane& p = s.restorer.seen[0];
    EXPECT_EQ(p.nSGColor, 5);
    EXPECT_EQ(p.nSGSymbol, 10);
    EXPECT_EQ(p.nPlotLayout, 3);
    EXPECT_EQ(p.nVariance, 1);
    EXPECT_EQ(p.nSGGroupBy, 5);
    EXPECT_EQ(p.sVector3, "4");
    EXPECT_TRUE(p.bSGEnable);
    const SStoredPane& q = s.restorer.seen[1];
    EXPECT_EQ(q.nSubView, 3);
    EXPECT_EQ(q.sVector1, "1");
    EXPECT_EQ(q.sVector2, "2");
    EXPECT_FALSE(q.bSGEnable);
    EXPECT_EQ(q.nSGColor, 5);
    // The options the restore put into the document are reset after each pane.
    EXPECT_FALSE(s.doc.GetSubOpt().Get_bSGEnable());
    EXPECT_EQ(s.doc.GetSubOpt().Get_SGRange(false), 5);
    EXPECT_EQ(s.doc.GetSubOpt().Get_SGRange(true), 10);
}

// A stored pane whose numbers do not fit the result is left out alone: the default plot shows in
// its place and every other stored pane comes back.
TEST(ViewerSettings, AStoredPaneBeyondTheResultIsLeftOutAlone)
{
    const struct {
        const char* key;
        const char* text;
        int32_t value;
        int32_t plotId;
    } kCases[] = {
        {"Vector2", "9", 0, 2},                                      // the PCA has 3 components
        {"Vector1", "x", 0, 2},                                      // not a number
        {"Vector1", "0", 0, 1},                                      // scores count from 1
        {"Vector1", "6", 0, 14},                                     // 5 X-variables
        {"VertPC", nullptr, 4, 82},       {"X-Var", nullptr, 6, 16}, // 5 X-variables
        {"SampleIndex", nullptr, 17, 18},                            // 16 samples
        {"ActiveView", nullptr, 7, 2},    {"PlotID", nullptr, pidNoOfPlots, pidNoOfPlots},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.key);
        SStored s;
        SDefault overview(1);
        CDirectory& d = s.Dir();
        // The first plot (scores in pane 0) is stored; pane 4 holds numbers the result has not.
        d.SetDirItemInt(PanePath(4), "PlotID", c.plotId);
        if (c.text)
            d.SetDirItemStr(PanePath(4), c.key, c.text);
        else
            d.SetDirItemInt(PanePath(4), c.key, c.value);
        EXPECT_TRUE(s.doc.RestoreViewerSettings());
        ASSERT_EQ(s.restorer.seen.size(), 1u);
        EXPECT_EQ(s.restorer.seen[0].nSubView, 0);
        EXPECT_EQ(s.doc.GetSubView(0)->GetPlotID(), 2);
        EXPECT_EQ(overview.panes, std::vector<int32_t>{3});
        // The window opens on the stored pane.
        EXPECT_EQ(s.doc.GetPlotSV(), 0);
    }
    {
        // The pane the window showed is the one left out: it opens on the default plot.
        SStored s;
        SDefault overview(1);
        CDirectory& d = s.Dir();
        d.SetDirItemStr(PanePath(0), "Vector2", "9");
        d.SetDirItemInt(PanePath(4), "PlotID", 2);
        EXPECT_TRUE(s.doc.RestoreViewerSettings());
        ASSERT_EQ(s.restorer.seen.size(), 1u);
        EXPECT_EQ(s.restorer.seen[0].nSubView, 4);
        EXPECT_EQ(overview.panes, std::vector<int32_t>{3});
        EXPECT_EQ(s.doc.GetPlotSV(), 3);
    }
    {
        // No stored pane fits: nothing changes, the caller makes the default plot.
        SStored s;
        CDirectory& d = s.Dir();
        d.SetDirItemStr(PanePath(0), "Vector2", "9");
        const int32_t before = s.doc.GetSubView(0)->GetNumPlots();
        EXPECT_FALSE(s.doc.RestoreViewerSettings());
        EXPECT_TRUE(s.restorer.seen.empty());
        EXPECT_EQ(s.doc.GetSubView(0)->GetNumPlots(), before);
    }
}

TEST(ViewerSettings, PcrMlrAndStatisticsResultsNeverRestore)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    CPlotSettingsUser user(true);
    SRestorer restorer;
    const struct {
        int32_t cls;
        std::unique_ptr<CResData> (*make)();
    } kCases[] = {
        {2, [] { return MakePcr(); }},
        {4, [] { return MakeEmptyResult(FTC_RES_MLR); }},
        {0, [] { return MakeEmptyResult(FTC_RES_STATISTICS); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.cls);
        SDefault def(c.cls);
        auto res = c.make();
        CDirectory& d = res->GetDefaultsDirectory();
        d.CreateDirectory("VIEWER_DEFAULTS\\SETTINGS");
        for (int32_t n = 0; n < 7; ++n) {
            d.CreateDirectory(PanePath(n));
            d.SetDirItemInt(PanePath(n), "PlotID", 2);
        }
        CPreViewerDoc doc;
        doc.SetResultDataPtr(std::move(res));
        ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
        EXPECT_EQ(def.panes.size(), 1u);
        EXPECT_FALSE(doc.RestoreViewerSettings());
        doc.SaveViewerSettings();
        EXPECT_FALSE(doc.GetResult()->GetDefaultsDirectory().FieldExists(PanePath(0), "Calibration"));
    }
    EXPECT_TRUE(restorer.seen.empty());
}

TEST(ViewerSettings, DrawItemsOfAResultThatRemembersNoPanesStayWithTheirPlot)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    const std::string path = dir.File("pcr.11D");
    CPlotSettingsUser user(true);
    // The default plot of a PCR result: scores in pane 3, shown as the plot identity chosen here.
    int32_t nShownID = 2;
    auto def = ScopedDefaultPlot(2, [&nShownID](CPreViewerDoc& d, int32_t pane, int32_t, int32_t) {
        const CVectorSpec s[2] = {Scores(d, 1), Scores(d, 2)};
        d.GetSubView(pane)->SetPlotID(nShownID);
        d.DoPrePlot(PT_2V, s, 2, pane, false, true);
        return PV_SINGLE;
    });
    SWorldRect placed;
    {
        CPreViewerDoc doc;
        doc.SetResultDataPtr(MakePcr());
        ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
        auto& pane = dynamic_cast<CSubView&>(*doc.GetSubView(3));
        ASSERT_EQ(pane.GetPlotID(), 2);
        CDrawObject* p = pane.AddDrawing(drawLine);
        ASSERT_NE(p, nullptr);
        p->m_WorldRect = {0.5f, 1.0f, 1.5f, -1.0f};
        placed = p->m_WorldRect;
        // An item placed is a change to save.
        doc.SaveViewerSettings();
        EXPECT_TRUE(doc.GetModifiedState(1));
        ASSERT_TRUE(doc.OnSaveDocument(path));
        doc.OnCloseDocument();
    }
    {
        CPreViewerDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path));
        auto& pane = dynamic_cast<CSubView&>(*doc.GetSubView(3));
        ASSERT_EQ(pane.GetNoOfDrawings(), 1);
        EXPECT_EQ(pane.m_Drawings.front()->GetObjectType(), drawLine);
        EXPECT_EQ(pane.m_Drawings.front()->m_WorldRect, placed);
        // The other panes hold none, and the opening changed nothing.
        EXPECT_EQ(dynamic_cast<CSubView&>(*doc.GetSubView(4)).GetNoOfDrawings(), 0);
        EXPECT_FALSE(doc.GetModifiedState(1));
        doc.OnCloseDocument();
    }
    {
        // A default plot that shows another plot in the pane does not take its items, and a save
        // then keeps them with the plot they belong to.
        nShownID = 6;
        CPreViewerDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path));
        EXPECT_EQ(dynamic_cast<CSubView&>(*doc.GetSubView(3)).GetNoOfDrawings(), 0);
        doc.SaveViewerSettings();
        doc.SetModifiedState(1, true); // another change makes the save write the viewer's state
        ASSERT_TRUE(doc.OnSaveDocument(path));
        doc.OnCloseDocument();
    }
    {
        // The pane shows that plot again: its items are back where they were.
        nShownID = 2;
        CPreViewerDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path));
        auto& pane = dynamic_cast<CSubView&>(*doc.GetSubView(3));
        ASSERT_EQ(pane.GetNoOfDrawings(), 1);
        EXPECT_EQ(pane.m_Drawings.front()->GetObjectType(), drawLine);
        EXPECT_EQ(pane.m_Drawings.front()->m_WorldRect, placed);
        // Saved with the plot they belong to, they are not kept twice.
        doc.SaveViewerSettings();
        EXPECT_FALSE(doc.GetResult()->GetDefaultsDirectory().FieldExists(PanePath(3), "KeptDrawItems"));
        doc.OnCloseDocument();
    }
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    EXPECT_TRUE(hooks.boxes.empty());
}

} // namespace
