// The pane's context menu as items: Go To by the document's panes, Source and Mark in the result
// viewer only, the context-menu key's point, and the modes that opening it ends.

#include "ViewingFakes.h"

#include "plotting/PlotTypes.h"
#include "support/ScriptedHooks.h"
#include "viewing/PaneContextMenu.h"
#include "viewing/PaneInteraction.h"

#include <gtest/gtest.h>

namespace {

// Checks which popups the menu builder returns, where the menu opens and what opening it does to a
// running pointer mode. The first test works on the returned item list alone and finds popups by
// their titles, while the last drives an interaction object over a host that only remembers the
// mouse capture.
TEST(PaneContextMenu, ByDocumentAndPanes)
{
    const CMenuItems source = {
        {false, 0, 42514, "&Calibration"}, {true, 0, 0, ""}, {false, 0, 42515, "&Validation"}};
    struct SCase {
        int32_t nDocType, nPanes;
        bool bGoTo, bSource, bMark, bPlot;
    };
    for (const SCase& c :
         {SCase{PM_PREDEFINED, 7, true, true, true, false}, SCase{PM_PREDEFINED, 1, false, true, true, false},
          SCase{PM_GENERAL, 7, true, false, false, true}, SCase{PM_DATA, 1, false, false, false, false}}) {
        // The same Source items are passed in all four cases, yet the popup is expected only for
        // PM_PREDEFINED: the document type decides, not the pointer.
        const auto items = PaneContextMenu(c.nDocType, c.nPanes, &source);
        // The general viewer's Plot popup comes first, with its six plots.
        const SContextItem* plot = FindContextPopup(items, "P&lot");
        EXPECT_EQ(plot != nullptr, c.bPlot);
        if (plot) {
            // Compares addresses, so the popup must be found inside the list itself, and items
            // must outlive the pointers taken from it.
            EXPECT_EQ(&items.front(), plot);
            ASSERT_EQ(plot->sub.size(), 6u);
            EXPECT_EQ(plot->sub[1].nId, 42631);
        }
        const SContextItem* go = FindContextPopup(items, "Go To");
        EXPECT_EQ(go != nullptr, c.bGoTo) << c.nDocType << " " << c.nPanes;
        if (go) {
            ASSERT_EQ(go->sub.size(), 7u);
            EXPECT_EQ(go->sub[0].nId, 42800);
            // Labels count from 1 and indexes from 0, so index 6 carries the text 7.
            EXPECT_EQ(go->sub[6].sText, "7");
        }
        const SContextItem* src = FindContextPopup(items, "&Source");
        EXPECT_EQ(src != nullptr, c.bSource);
        if (src) {
            ASSERT_EQ(src->sub.size(), 3u);
            EXPECT_TRUE(src->sub[1].bSeparator);
        }
        EXPECT_EQ(FindContextPopup(items, "&Mark") != nullptr, c.bMark);
        // Neither separator before a missing Source or Mark.
        const SContextItem* edit = FindContextPopup(items, "&Edit");
        const SContextItem* view = FindContextPopup(items, "&View");
        // Ends the test if either popup is absent, because the next checks dereference both.
        ASSERT_TRUE(edit && view);
        EXPECT_FALSE(edit->sub.back().bSeparator);
        EXPECT_FALSE(view->sub.back().bSeparator);
        EXPECT_EQ(items.back().nId, 973);
    }
}

TEST(PaneContextMenu, TheKeyOpensItAtTenTen)
{
    // Windows sends (-1, -1) when the menu is asked for from the keyboard, so there is no pointer
    // position to use.
    EXPECT_EQ(ContextMenuClientPoint(-1, -1), (std::array<int32_t, 2>{10, 10}));
    EXPECT_EQ(ContextMenuClientPoint(40, 7), (std::array<int32_t, 2>{40, 7}));
}

class CNullHost : public IPointerHost {
public:
    void CaptureMouse() override { b = true; }
    void ReleaseMouse() override { b = false; }
    bool HasCapture() const override { return b; }
    void SetCursor(int32_t) override {}
    void DrawBand(const SDevRect*, const SDevRect*) override {}
    void Repaint() override {}
    bool b = false;
};

TEST(PaneContextMenu, OpeningItEndsEveryMode)
{
    test::ScriptedHooks hooks;
    viewing_test::SViewerWindow w;
    CNullHost host;
    CViewerMarkDocument doc(*w.doc, {});
    CPaneInteraction pi(w.View(0), host, doc);
    // One interaction object serves all four passes, so a mode left half ended would disturb the
    // next one.
    for (int nMode = 0; nMode < 4; ++nMode) {
        if (nMode == 0)
            pi.StartRotation();
        else if (nMode == 1)
            pi.StartFrame(1);
        else if (nMode == 2)
            pi.StartMarkWithRectangle();
        else
            pi.StartMarkOneByOne();
        // Without this, a mode that failed to start would let the checks below pass for nothing.
        ASSERT_TRUE(pi.IsInSpecialMode());
        pi.OnContextMenu();
        EXPECT_FALSE(pi.IsInSpecialMode()) << nMode;
        EXPECT_FALSE(host.b);
    }
}

} // namespace
