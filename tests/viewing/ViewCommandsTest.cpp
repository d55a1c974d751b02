// The view's command table: enable rules by pane state, rows whose handlers are not built, the
// display radios, help numbers and the typed document getters.

#include "ViewingFakes.h"

#include "plotting/Plot.h"
#include "plotting/PlotTypes.h"
#include "support/ScriptedHooks.h"
#include "viewing/ViewCommands.h"

#include <gtest/gtest.h>

namespace {

using viewing_test::CFakePaneWindow;
using viewing_test::SViewerWindow;

SViewCommandState Plotted(bool bGraphical = true, int32_t nPlotID = 2, int32_t nPane = 0)
{
    SViewCommandState s;
    s.nDocType = PM_PREDEFINED;
    s.bHasPlot = true;
    s.bGraphical = bGraphical;
    s.nPlotID = nPlotID;
    s.nFirstPlotType = PT_2V;
    s.nPane = nPane;
    s.allowed.set();
    return s;
}

TEST(ViewCommands, RulesByPaneState)
{
    const SViewCommandState none;
    const SViewCommandState graph = Plotted(), table53 = Plotted(false, 53), graph53 = Plotted(true, 53),
                            quarter = Plotted(true, 2, 4), numericQuarter = Plotted(false, 2, 4);
    SViewCommandState tableType = Plotted();
    tableType.nFirstPlotType = PT_NUM_EFF_DETAIL;
    SViewCommandState scatter3D = Plotted(), notProjected = Plotted();
    scatter3D.nFirstPlotType = notProjected.nFirstPlotType = PT_3V;
    notProjected.allowed.reset(14);
    struct SCase {
        int32_t id;
        const SViewCommandState& s;
        bool enabled;
    };
    const SCase cases[] = {
        // Without a plot: no printing, preview, full screen, options, help, saving, copying.
        {ID_VIEW_PRINT, none, false},
        {ID_VIEW_PRINT_PREVIEW, none, false},
        {ID_VIEW_FULL_SCREEN, none, false},
        {ID_VIEW_OPTIONS, none, false},
        {ID_VIEW_WHATS_THIS, none, false},
        {ID_VIEW_SAVE_PLOT, none, false},
        {ID_VIEW_COPY, none, false},
        {ID_VIEW_CLEAR, none, false},
        {ID_VIEW_PRINT, graph, true},
        {ID_VIEW_FULL_SCREEN, graph, true},
        {ID_VIEW_OPTIONS, graph, true},
        // A response surface shown as a table prints and copies nothing.
        {ID_VIEW_PRINT, table53, false},
        {ID_VIEW_PRINT_PREVIEW, table53, false},
        {ID_VIEW_COPY, table53, false},
        {ID_VIEW_CUT, table53, false},
        {ID_VIEW_PRINT, graph53, true},
        {ID_VIEW_CLEAR, table53, true},
        // Copy All from a half or quarter shown as a graph only.
        {ID_VIEW_COPY_ALL, graph, false},
        {ID_VIEW_COPY_ALL, quarter, true},
        {ID_VIEW_COPY_ALL, numericQuarter, false},
        // No options for a table type.
        {ID_VIEW_OPTIONS, tableType, false},
        // Projected: a 3-D scatter plot whose pane allows it.
        {42705, scatter3D, true},
        {42705, notProjected, false},
        {42705, graph, false},
        {42705, none, false},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(ViewCommandRule(c.id, c.s), c.enabled) << c.id;
}

TEST(ViewCommands, OnlyBuiltHandlersAreEnabled)
{
    SViewCommandState s = Plotted();
    s.bAutoScaled = false;
    s.allowed.set(20);
    // Previous Vertical PC: its rule holds, its handler has not come yet; Options and Save Plot
    // have come.
    EXPECT_TRUE(ViewCommandRule(42531, s));
    EXPECT_FALSE(IsViewCommandEnabled(42531, s));
    EXPECT_TRUE(IsViewCommandEnabled(ID_VIEW_OPTIONS, s));
    EXPECT_TRUE(IsViewCommandEnabled(ID_VIEW_SAVE_PLOT, s));
    s.nFirstPlotType = PT_3V;
    EXPECT_TRUE(IsViewCommandEnabled(42705, s)) << "Projected";
    s.nFirstPlotType = PT_2V;
    // Draw items: Line with the code; Delete Item only with a selected item.
    EXPECT_TRUE(IsViewCommandEnabled(42409, s));
    EXPECT_FALSE(IsViewCommandEnabled(42412, s));
    s.bSelectedDrawItem = true;
    EXPECT_TRUE(IsViewCommandEnabled(42412, s));
    s.bGraphical = false;
    EXPECT_FALSE(IsViewCommandEnabled(42409, s));
    EXPECT_TRUE(IsViewCommandEnabled(42502, s));
    EXPECT_TRUE(IsViewCommandEnabled(ID_VIEW_COPY, s));
    EXPECT_FALSE(IsViewCommandEnabled(12345, s));
    // Every row has a rule and a distinct id.
    std::set<int32_t> ids;
    for (const SViewCommand& c : ViewCommands()) {
        EXPECT_NE(c.pEnabled, nullptr) << c.nId;
        EXPECT_TRUE(ids.insert(c.nId).second) << c.nId;
        EXPECT_EQ(c.eMark != EMark::None, c.pMarked != nullptr) << c.nId;
    }
}

TEST(ViewCommands, TheDisplayRadios)
{
    SViewCommandState s = Plotted(false);
    EXPECT_TRUE(IsViewCommandMarked(ID_VIEW_NUMERICAL, s));
    EXPECT_FALSE(IsViewCommandMarked(ID_VIEW_GRAPHICAL, s));
    EXPECT_TRUE(IsViewCommandEnabled(ID_VIEW_GRAPHICAL, s));
    s.allowed.reset(2);
    EXPECT_FALSE(IsViewCommandEnabled(ID_VIEW_GRAPHICAL, s));
    EXPECT_FALSE(IsViewCommandEnabled(ID_VIEW_NUMERICAL, s));
}

/// A general viewer of one pane whose histogram is the test's.
class CGeneralDoc : public CViewerDoc {
public:
    CGeneralDoc()
    {
        m_nDocType = PM_GENERAL;
        m_nNoOfSV = 1;
        m_apSubView[0] = std::make_unique<CSubView>();
    }
};

TEST(ViewCommands, HelpNumbersAndTypedDocuments)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    SViewerWindow w;
    // A result viewer: the plot identity + 2000; no plot, no help.
    EXPECT_EQ(w.View(0).GetHelpContext(), 2002);
    EXPECT_EQ(w.View(1).GetHelpContext(), 0);
    EXPECT_FALSE(w.View(1).CanShowHelp());
    w.View(0).SetContextMenuOpen(true);
    EXPECT_FALSE(w.View(0).CanShowHelp());
    EXPECT_EQ(w.View(0).GetPreDocument(), w.doc.get());
    EXPECT_TRUE(hooks.internalErrors.empty());
    // The wrong kind is reported and gives no document.
    EXPECT_EQ(w.View(0).GetGenDocument(), nullptr);
    EXPECT_EQ(w.View(0).GetDatDocument(), nullptr);
    EXPECT_EQ(hooks.internalErrors.size(), 2u);

    // A general viewer: the plot type + 1900.
    CGeneralDoc doc;
    auto& pane = dynamic_cast<CSubView&>(*doc.GetSubView(0));
    pane.m_nCurPlotType = PT_HIS;
    pane.m_PlotList.push_back(CSubView::NewPlot(PT_HIS));
    CFakePaneWindow window;
    CViewerView view(doc, window);
    CViewerFrameUtil frame;
    ASSERT_TRUE(view.Initialize(&frame, false, kViewContextMenu, 0));
    EXPECT_EQ(view.GetHelpContext(), 1903);
    EXPECT_EQ(view.GetGenDocument(), &doc);
    EXPECT_EQ(view.GetPreDocument(), nullptr);
    EXPECT_EQ(hooks.internalErrors.size(), 3u);
    // A pane outside 0 to 6, or one the document has not, is refused.
    CViewerView stray(doc, window);
    EXPECT_FALSE(stray.Initialize(&frame, false, kViewContextMenu, 7));
    EXPECT_FALSE(stray.Initialize(&frame, false, kViewContextMenu, 3));
}

TEST(ViewCommands, TheStateReadsThePane)
{
    SViewerWindow w;
    const SViewCommandState s = ViewCommandState(w.View(0));
    EXPECT_TRUE(s.bHasPlot);
    EXPECT_TRUE(s.bGraphical);
    EXPECT_EQ(s.nPlotID, 2);
    EXPECT_EQ(s.nFirstPlotType, PT_2V);
    // Without a numeric display the Numerical command has nothing to show.
    EXPECT_FALSE(s.allowed[2]);
    const SViewCommandState empty = ViewCommandState(w.View(5));
    EXPECT_FALSE(empty.bHasPlot);
    EXPECT_EQ(empty.nPane, 5);
}

} // namespace

TEST(ViewCommands, MarkingTasksNeedAPlotThatAllowsMarking)
{
    struct SCase {
        int32_t nFTC;
        bool bPlot, bMark, bSamples;
        bool bKeepOut, bPassify;
    };
    const SCase cases[] = {
        {1041, false, true, false, false, false}, // no plot
        {1041, true, false, false, false, false}, // a pane without marking
        {1041, true, true, true, true, false},    // PLS1 score plot
        {1041, true, true, false, true, true},    // PLS1 loadings
        {1011, true, true, false, true, true},    // PCA loadings
        {1040, true, true, false, true, false},   // MLR
        {1030, true, true, false, true, false},   // prediction
    };
    for (const SCase& c : cases) {
        SViewCommandState s;
        s.nDocType = PM_PREDEFINED;
        s.nFTC = c.nFTC;
        s.bHasPlot = c.bPlot;
        s.allowed[15] = c.bMark;
        s.bSamplePlot = c.bSamples;
        SCOPED_TRACE(c.nFTC);
        for (int32_t id : {42700, 42701, 42702, 42703})
            EXPECT_EQ(IsViewCommandEnabled(id, s), c.bKeepOut) << id;
        for (int32_t id : {970, 971})
            EXPECT_EQ(IsViewCommandEnabled(id, s), c.bPassify) << id;
    }
    SViewCommandState g;
    g.nDocType = PM_GENERAL;
    g.bHasPlot = true;
    g.allowed[15] = true;
    EXPECT_FALSE(ViewCommandRule(42702, g));
    EXPECT_EQ(std::string(FindViewCommand(42702)->sLabel), "Extract Data &From Marked...");
}
