// The effect graphs on the recording surface: group boxes of the multiple comparison, the grid,
// the missing-acceptance reason, the main-effect points and the interaction's labels and legend.

#include "../plotting/LayoutFixture.h"

#include "tableplots/EffectLayouts.h"
#include "tableplots/EffectPlots.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace plotting_test;

namespace {

// Draws multiple-comparison, main-effect and interaction graphs on a recording surface, then
// checks the recorded shapes, texts and error boxes. A test fills a plot by hand, calculates it,
// wraps it in SGraph and draws it through a layout. The calculation has to come first, because
// SGraph takes the value range and the number of browser points from the plot. One test draws
// nothing and checks the legend position as a plain function. Positions are compared in device
// pixels, with a tolerance for rounding.
void FillMultComp(CMultCompPlot& p, const std::vector<float>& means, float fAcceptance)
{
    p.m_nXVar = 1;
    p.m_sXVarName = "dose";
    p.m_nNumLevels = static_cast<int32_t>(means.size());
    p.m_nNumObs = 20;
    p.m_sYVarName = "len";
    p.m_LevelNames.clear();
    p.m_pMeans.clear();
    for (size_t i = 0; i < means.size(); ++i) {
        p.m_LevelNames.push_back("L" + std::to_string(i + 1));
        p.m_pMeans.push_back({means[i], static_cast<int32_t>(i) + 1});
    }
    // Levels get their numbers before the sort, so each number still finds its name afterwards:
    // means {10, 3, 1, 2} come out as levels 3, 4, 2, 1. MakeGroups looks for runs in the
    // ascending means and so needs the sorted list.
    SortLevelMeans(p.m_pMeans);
    // Index 4 is the level shown as "5%". It equals the document's level in SGraph, so drawing
    // needs no acceptance value for another level.
    p.m_nSigLevel = 4;
    p.m_fPValue = 0.25f;
    p.m_fAcceptance = fAcceptance;
    p.MakeGroups();
    ASSERT_EQ(p.CalculatePlot(), 0);
}

// Holds the drawing environment for one plot. It keeps only a pointer to the plot, so the plot
// must outlive it.
struct SGraph {
    explicit SGraph(CPlot* p, int32_t nType)
    {
        d.opt.Initialize(nType);
        d.plots.push_back(p);
        d.pane.SetRanges(0.0f, 1.0f, p->m_fMin[1], p->m_fMax[1]);
        // A plot without elements still gets a browser list of length one.
        d.pane.MakeBrowserList(std::max(p->m_nElements, 1));
        d.doc.m_nDocumentType = PM_PREDEFINED;
        d.doc.m_nSignificanceLevel = 4;
    }
    bool Draw(CLayout& l)
    {
        d.Bind(l);
        return l.DrawPlot(&d.dc, nullptr, &timer);
    }
    SDrawing d;
    int32_t timer = 0;
};

} // namespace

TEST(EffectLayouts, MultipleComparisonBoxesAndTexts)
{
    CMultCompPlot p;
    FillMultComp(p, {1, 2, 3, 10}, 1.5f);
    SGraph g(&p, PT_MULT_COMP);
    CMultCompLayout l;
    ASSERT_TRUE(g.Draw(l)) << g.d.hooks.LastInternalError();
    // Three groups: shadow and box each.
    const auto boxes = g.d.surface.Of(Kind::RoundRect);
    // The boxes are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(boxes.size(), 6u);
    EXPECT_EQ(l.m_nGroups, 3);
    // Level circles: 2 + 2 + 1.
    EXPECT_EQ(g.d.surface.Of(Kind::Ellipse).size(), 5u);
    EXPECT_TRUE(g.d.HasText("Mean Value for len (p-Value = 0.250)"));
    EXPECT_TRUE(g.d.HasText("Number of Observations pr. dose level = 20"));
    EXPECT_TRUE(g.d.HasText("Significance level = 5%"));
    for (const char* s : {"L1", "L2", "L3", "L4"})
        EXPECT_TRUE(g.d.HasText(s)) << s;
    // The group {10} has one level: its box runs ch / 1.2 above and below the circle (13-pixel
    // characters: 2 x 10.8 pixels) and is centred on it.
    const Rec& single = boxes[5];
    const Rec circle = g.d.surface.Of(Kind::Ellipse)[4]; // (a copy: Of gives a new list)
    const int32_t cy = (circle.rect.top + circle.rect.bottom) / 2;
    // The expected height is 2 x 13 / 1.2 = 21.7 pixels. The 1 is taken off because the bottom
    // edge of the rectangle lies one past the last pixel.
    EXPECT_NEAR(single.rect.bottom - 1 - single.rect.top, 2.0 * 13.0 / 1.2, 2.0);
    EXPECT_NEAR((single.rect.top + single.rect.bottom - 1) / 2, cy, 1.5);
    // Browser points: members then no references; names by level.
    EXPECT_EQ(g.d.pane.state.m_BrowserList[0]->m_sName, "L1");
    // A level has one point for each group it is in. The groups 1-2, 2-3 and 4 give the points L1,
    // L2, L2, L3, L4, so index 4 is L4.
    EXPECT_EQ(g.d.pane.state.m_BrowserList[4]->m_sName, "L4");
    std::vector<std::string> info;
    l.GetObjectInfo(g.d.pane.state.m_BrowserList[4].get(), &info);
    EXPECT_EQ(info, (std::vector<std::string>{"Level:", "L4", "Mean Value:", FormatPlotValue(10.0f)}));
}

TEST(EffectLayouts, GridDrawsDottedLinesOnlyWhenOn)
{
    for (bool bGrid : {false, true}) {
        CMultCompPlot p;
        FillMultComp(p, {1, 2, 3, 10}, 1.5f);
        SGraph g(&p, PT_MULT_COMP);
        g.d.opt.Set_bGrid(bGrid);
        CMultCompLayout l;
        ASSERT_TRUE(g.Draw(l));
        // Dots right of the ordinate (the axis ticks end in single pixels at the ordinate).
        const int32_t ordX = g.d.dc.WindowToDevice(CFloatPoint(l.m_fOrdWidth, 0.0f)).x;
        int32_t nDots = 0, xMax = 0;
        for (const Rec& r : g.d.surface.Of(Kind::Pixel))
            if (r.pts[0].x > ordX + 2) {
                ++nDots;
                xMax = std::max(xMax, r.pts[0].x);
            }
        // Checked in both directions: dots must appear with the grid on and be absent with it off.
        EXPECT_EQ(nDots > 0, bGrid) << bGrid;
        if (bGrid) {
            // Every dotted line ends before the label column.
            const int32_t labelX = g.d.dc.WindowToDevice(CFloatPoint(l.m_fLabelX, 0.0f)).x;
            EXPECT_LT(xMax, labelX);
        }
    }
}

TEST(EffectLayouts, NoGroupsDrawsTheTextsOnly)
{
    CMultCompPlot p;
    FillMultComp(p, {1, 2}, 1.0f);
    p.m_GroupList.clear();
    // Calculated again after the groups are cleared and before SGraph is made, so that the element
    // count and range it reads fit the empty list.
    p.CalculatePlot();
    SGraph g(&p, PT_MULT_COMP);
    CMultCompLayout l;
    ASSERT_TRUE(g.Draw(l));
    EXPECT_TRUE(g.d.surface.Of(Kind::RoundRect).empty());
    EXPECT_TRUE(g.d.HasText("L1"));
    EXPECT_TRUE(g.d.hooks.internalErrors.empty()) << g.d.hooks.LastInternalError();
}

TEST(EffectLayouts, MissingAcceptanceShowsOneBoxPerLevelChange)
{
    CMultCompPlot p;
    FillMultComp(p, {1, 2, 3}, 1.5f);
    // Set after the groups are made, so the plot's level (2) differs from the document's (4) and
    // the draw has to ask for a recalculation.
    p.m_nSigLevel = 2;
    SGraph g(&p, PT_MULT_COMP);
    // Any value other than 0 will do; it lets the check below show that a failed draw clears the
    // timer.
    g.timer = 7;
    // No result: level 5% has no acceptance value.
    CMultCompLayout l;
    EXPECT_FALSE(g.Draw(l));
    EXPECT_FALSE(g.Draw(l));
    // Two failed draws for the same level give one message box; the text in the pane carries the
    // reason from then on.
    ASSERT_EQ(g.d.hooks.boxes.size(), 1u);
    EXPECT_EQ(g.d.hooks.boxes[0].text,
              "Multiple comparisons acceptance value is\nmissing for significance level 5%");
    EXPECT_EQ(g.timer, 0);
    EXPECT_TRUE(g.d.surface.Of(Kind::RoundRect).empty());
    EXPECT_TRUE(g.d.HasText("missing for significance level 5%"));
    // The failed recalculation leaves the plot at its old level.
    EXPECT_EQ(p.m_nSigLevel, 2);
    // Another missing level reports again.
    g.d.doc.m_nSignificanceLevel = 5;
    EXPECT_FALSE(g.Draw(l));
    EXPECT_EQ(g.d.hooks.boxes.size(), 2u);
}

TEST(EffectLayouts, MainEffectPoints)
{
    for (bool bCenter : {false, true}) {
        CMainEffPlot p;
        p.m_sLowName = "-1";
        p.m_sHighName = "1";
        p.m_sCenterName = "0";
        p.m_bHasCenter = bCenter;
        p.m_fMeanLow = 4.0f;
        p.m_fMeanHigh = 9.0f;
        // The centre mean lies between the other two, so the range stays 4 to 9 with or without
        // the centre point.
        p.m_fMeanCenter = 8.0f;
        p.m_fEffect = 5.0f;
        p.m_fPValue = 0.01f;
        ASSERT_EQ(p.CalculatePlot(), 0);
        EXPECT_FLOAT_EQ(p.m_fMin[1], 4.0f);
        EXPECT_FLOAT_EQ(p.m_fMax[1], 9.0f);
        SGraph g(&p, PT_MAIN_EFF);
        CMainEffLayout l;
        ASSERT_TRUE(g.Draw(l)) << g.d.hooks.LastInternalError();
        EXPECT_EQ(g.d.surface.Of(Kind::Ellipse).size(), bCenter ? 3u : 2u);
        EXPECT_EQ(g.d.HasText("(Center)"), bCenter);
        EXPECT_TRUE(g.d.HasText("(Low)") && g.d.HasText("(High)"));
        EXPECT_TRUE(g.d.HasText("Main Eff:") && g.d.HasText(FormatPlotValue(5.0f)));
        EXPECT_TRUE(g.d.hooks.internalErrors.empty()) << g.d.hooks.LastInternalError();
    }
}

TEST(EffectLayouts, InteractionLegendSitsInTheLargestGap)
{
    struct Case {
        float top, e1, e2, bottom, centre;
    };
    // The two line ends cut the range into three gaps, and the legend goes to the middle of the
    // largest. First case: gaps 0.5, 0.1 and 9.4, so the centre is 9.4 / 2 = 4.7. Second: 10.5,
    // 0.5 and 1, so (20 + 9.5) / 2 = 14.75. Third: 1, 8 and 1, so (9 + 1) / 2 = 5.
    const Case cases[] = {
        {10, 9.5f, 9.4f, 0, 4.7f},   // below both ends
        {20, 9.5f, 9.0f, 8, 14.75f}, // above both ends
        {10, 9.0f, 1.0f, 0, 5.0f},   // between them
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(LegendCentre(c.top, c.e1, c.e2, c.bottom), c.centre);
}

TEST(EffectLayouts, InteractionLabelsSitHalfACharacterAboveTheirLineEnds)
{
    CIntEffPlot p;
    p.m_sXVar2Name = "B";
    p.m_sLowName1 = "0";
    p.m_sHighName1 = "1";
    p.m_sLowName2 = "lo";
    p.m_sHighName2 = "hi";
    p.m_fCellMean = {1, 2, 3, 8};
    p.m_fEffect = 4.0f;
    p.m_fPValue = 0.02f;
    ASSERT_EQ(p.CalculatePlot(), 0);
    SGraph g(&p, PT_INT_EFF);
    CIntEffLayout l;
    ASSERT_TRUE(g.Draw(l)) << g.d.hooks.LastInternalError();
    const auto circles = g.d.surface.Of(Kind::Ellipse);
    ASSERT_EQ(circles.size(), 4u);
    // Kept in a variable because label points into it; a pointer into a temporary list would
    // dangle after the loop.
    const std::vector<Rec> texts = g.d.Texts();
    const Rec* label = nullptr;
    for (const Rec& r : texts)
        if (r.text == "B = hi (High)")
            label = &r;
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(g.d.HasText("B = lo (Low)"));
    // The high/high end is the fourth circle; the label's middle is 6.5 pixels above it.
    const int32_t cy = (circles[3].rect.top + circles[3].rect.bottom) / 2;
    // The recorded y is the top of the text, so adding half of the 13-pixel character height gives
    // its middle.
    EXPECT_NEAR(label->pts[0].y + 6.5, cy - 6.5, 2.0);
    EXPECT_TRUE(g.d.HasText("Interaction:"));
}
