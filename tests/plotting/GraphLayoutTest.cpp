// The graph layouts on the recording surface (7 x 13 pixel characters): colour levels, group
// symbols and colours, axis labels, the axis scale and bands, the grid, a rectangle chosen on the
// screen, markers and point identification, and the two-vector scatter with its lines and
// statistics.

#include "base/MissingValue.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "plotting/DocData.h"
#include "plotting/Graph2DLayout.h"
#include "plotting/Graph3DLayout.h"
#include "plotting/Plot.h"
#include "plotting/PlotVector.h"
#include "plotting/RecordingSurface.h"
#include "plotting/TwoVectorLayout.h"
#include "plotting/UserDC.h"
#include "plotting/ViewerContext.h"
#include "store/UserDefs.h"
#include "support/ScriptedHooks.h"

#include "LayoutFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace plotting_test;
// Stands for the missing value inside the data lists, so a case can leave out one coordinate, cell
// or grouping value.
constexpr float m = fMissing;

/// A two-dimensional layout of any plot type that draws its points as markers.
class CTestLayout : public C2DGraphLayout {
public:
    // The type and layout are set straight on the members, since no real plot picks them here.
    // With an empty Plot() a test can call one step of the layout at a time and see only what that
    // step records.
    explicit CTestLayout(int32_t nPlotType = PT_2V, int32_t nLayout = PL_2V)
    {
        m_nPlotType = nPlotType;
        m_nLayout = nLayout;
    }
    bool PreInitPlot() override { return true; }
    void Plot() override {}
};

/// The pixels of glyph nSymbol drawn alone at (x, y).
std::set<std::pair<int32_t, int32_t>> GlyphAt(int32_t x, int32_t y, int32_t nSymbol)
{
    // The glyph goes on a surface of its own, so nothing else can be among its pixels. The window
    // has one unit per pixel, and the point is found by converting the pixel back, which keeps the
    // direction of the y axis out of the expectation. The set drops drawing order and repeated
    // pixels, so two drawings compare by shape and place alone.
    CRecordingSurface s(400, 300);
    CUserDC dc(s, false, 400, 300, 1, 0);
    dc.SetWindow(0.0f, 0.0f, 400.0f, 300.0f);
    dc.SetViewport(0.0f, 0.0f, 1.0f, 1.0f);
    const CFloatPoint p = dc.DeviceToWindow(SDevPoint{x, y});
    dc.DrawSymbol(p, nSymbol);
    std::set<std::pair<int32_t, int32_t>> out;
    for (const Rec& r : s.Of(Kind::Pixel))
        out.insert({r.pts[0].x, r.pts[0].y});
    return out;
}

// --- colour levels ---

TEST(GraphLayout, SliceBarCutsTheColourRange)
{
    // With 5 colours over 0..10 each level is 2 wide, so a bar from 0 to 4.5 is cut at 2 and 4 and
    // ends at 4.5 in colour 3. A bar of no height at the bottom still gets one slice, one that
    // starts at the top gets none, and a range without extent takes the middle colour, 3 of 5.
    SDrawing d;
    CTestLayout l;
    d.Bind(l);
    // Makes SliceBar count in colour levels, the 5 set below, and not in symbol levels.
    l.m_bColorScale = true;
    d.opt.Set_SGRange(5, 10);
    const struct {
        float lo, hi, from, to;
        int32_t n;
        std::vector<float> bounds;
        std::vector<int32_t> colors;
    } cases[] = {
        {0, 10, 0, 4.5f, 3, {0, 2, 4, 4.5f}, {1, 2, 3}},
        {0, 10, 0, 0, 1, {0, 0}, {1}},
        {0, 10, 10, 10, 0, {10}, {}},
        {7, 7, 7, 7, 1, {7}, {3}},
        {0, 10, 0, 10, 5, {0, 2, 4, 6, 8, 10}, {1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        l.SetColorRange(c.lo, c.hi);
        // n slices have n + 1 bounds, hence one slot more than for the colours.
        float bounds[11] = {};
        int32_t colors[10] = {};
        ASSERT_EQ(l.SliceBar(c.from, c.to, bounds, colors, 10), c.n) << c.from << ".." << c.to;
        // Only the listed bounds are compared: the case of a range without extent returns one
        // slice but lists just its first bound.
        for (size_t i = 0; i < c.bounds.size(); ++i)
            EXPECT_FLOAT_EQ(bounds[i], c.bounds[i]) << c.to << " bound " << i;
        for (size_t i = 0; i < c.colors.size(); ++i)
            EXPECT_EQ(colors[i], c.colors[i]) << c.to << " colour " << i;
    }
    EXPECT_TRUE(d.hooks.internalErrors.empty());
}

TEST(GraphLayout, StoredLevelCountsAreKeptToWhatTheOptionsOffer)
{
    // A count of 0 gives 5 levels of either kind and a negative one gives 1. Counts that are too
    // large end at 5 colours but at 10 symbols, so the two kinds have different limits.
    SDrawing d;
    CTestLayout l;
    d.Bind(l);
    const struct {
        int32_t colors, symbols, wantColors, wantSymbols;
    } cases[] = {{0, 0, 5, 5}, {3, 8, 3, 8}, {50, 99, 5, 10}, {-7, -2, 1, 1}};
    for (const auto& c : cases) {
        d.opt.Set_SGRange(c.colors, c.symbols);
        EXPECT_EQ(l.NoOfLevels(true), c.wantColors);
        EXPECT_EQ(l.NoOfLevels(false), c.wantSymbols);
    }
    // A damaged count of 99 levels still fills no more than the 10 slots of the symbol tables.
    d.opt.Set_SGRange(99, 99);
    // Without the colour scale the symbol limit of 10 applies. The bar runs to 1000, far past the
    // range's end at 99, and the result must still fit the 10 colours and 11 bounds passed in.
    l.m_bColorScale = false;
    l.SetColorRange(0.0f, 99.0f);
    float bounds[11];
    int32_t colors[10];
    EXPECT_EQ(l.SliceBar(0.0f, 1000.0f, bounds, colors, 10), 10);
    EXPECT_TRUE(d.hooks.internalErrors.empty());
}

// --- group symbols and colours ---

struct SGroupCase {
    // The drawing and the layout are given the addresses of this struct's own members, so a case
    // has to be built in place and not copied.
    SGroupCase()
    {
        // The first number of a sample is its segment, which the SG_CVS cases group by: 3, -4, 1
        // and -99 cover an ordinary, a frozen, the first and an extreme segment. The first vector
        // carries the samples, the second has values only.
        plot.SetPlotVector(1, Vec({1, 2, 3, 4}, {{"A1", 3, 1}, {"A2", -4, 2}, {"A3", 1, 3}, {"A4", -99, 1}}));
        plot.SetPlotVector(2, Vec({1, 2, 3, 4}));
        d.plots = {&plot};
        d.Bind(l);
        // One window unit is one pixel, and the axes below span the same area, so coordinates
        // passed to the layout can be compared with recorded pixels directly.
        d.dc.SetWindow(0.0f, 0.0f, 400.0f, 300.0f);
        d.dc.SetViewport(0.0f, 0.0f, 1.0f, 1.0f);
        l.m_fAxisStart = {0.0f, 0.0f, 0.0f};
        l.m_fAxisEnd = {400.0f, 300.0f, 0.0f};
        d.opt.Set_bSGEnable(true);
        d.opt.Set_nSGMarkerLayout(1);
        // Grouping needs the option above and these flags of the layout; symbols and colours are
        // separate choices, and both are on here.
        l.m_bSampleGrouping = true;
        l.m_bSepWithSymb = true;
        l.m_bSepWithColor = true;
    }
    SDrawing d;
    CTestLayout l;
    C2VPlot plot;
};

TEST(GraphLayout, GroupSymbolsFollowTheGrouping)
{
    const struct {
        int32_t groupBy;
        int32_t element;
        float value;
        int32_t symbol;
    } cases[] = {
        {SG_CVS, 1, 0.0f, 43},       // segment 3
        {SG_REFERENCE, 1, 0.0f, 42}, // not a reference sample
        {1, 2, 0.0f, 62},            // validation sample
        {SG_VALOFVAR, 1, m, 34},     // missing grouping value
        {SG_VALOFVAR, 1, 4.5f, 43},  // third of five levels
    };
    // The symbol 34 passed to WriteSymbolSG is the one for an ungrouped point, and it comes back
    // when the grouping value is missing. For the value 4.5 in 0..10 with five levels, 4.5 / 2 =
    // 2.25 lies in the third level, which shares symbol 43 with segment 3.
    for (const auto& c : cases) {
        SGroupCase g;
        g.d.opt.Set_nSGGroupBy(c.groupBy);
        g.d.opt.Set_SGRange(5, 5);
        // Every element gets the same value, so the result does not depend on which entry is
        // looked up.
        g.d.pane.groupValues = {c.value, c.value, c.value, c.value};
        g.l.SetColorRange(0.0f, 10.0f);
        g.l.WriteSymbolSG(&g.plot, c.element, 100.0f, 150.0f, 34);
        // The sets must be equal, so a second symbol or a stray pixel fails the case just as a
        // wrong glyph does.
        EXPECT_EQ(g.d.Pixels(), GlyphAt(100, 150, c.symbol)) << c.groupBy;
        EXPECT_TRUE(g.d.HasText("A" + std::to_string(c.element))) << c.groupBy;
    }
}

TEST(GraphLayout, GroupColoursFollowTheGrouping)
{
    const struct {
        bool printer;
        int32_t groupBy;
        int32_t element;
        float value;
        // Segments count from 1, so segment 1 takes index 0 of the 30 curve colours, which start
        // at 2. For segment -99 the index is -100; C++ gives -100 % 30 = -10, adding 30 makes 20,
        // and the colour is 22. Without the added 30 the index would be negative.
        int32_t color;
    } cases[] = {
        {false, SG_CVS, 2, 0.0f, 39},                          // frozen segment -4: the both colour
        {false, SG_CVS, 3, 0.0f, 2},                           // segment 1: curve colour 0
        {true, SG_CVS, 3, 0.0f, 45},                           // the same on a printer
        {false, SG_CVS, 4, 0.0f, 2 + ((-100 % 30) + 30) % 30}, // segment -99 stays in the table
        {false, SG_VALOFVAR, 1, m, 42},                        // missing value colour
        {false, SG_VALOFVAR, 1, 4.5f, 34},                     // scale colour 3
    };
    for (const auto& c : cases) {
        SGroupCase g;
        // The printer case needs its own device context, because the colour numbers differ there:
        // the expected 45 is the screen's 2 plus the 43 passed to the constructor below.
        if (c.printer) {
            // Rebuild on a printer page.
            CRecordingSurface page(400, 300, 600, true);
            COutDeviceScope scope(ODEV_PRINTER);
            CUserDC dc(page, true, 400, 300, 44, 43);
            g.l.m_pDC = &dc;
            g.d.opt.Set_nSGGroupBy(c.groupBy);
            g.l.SetColorSG(&g.plot, c.element);
            EXPECT_EQ(CUserDC::GetCurColor(), c.color);
            // The layout must point at the drawing's own context again before dc is destroyed at
            // the end of this block.
            g.l.m_pDC = &g.d.dc;
            continue;
        }
        g.d.opt.Set_nSGGroupBy(c.groupBy);
        g.d.opt.Set_SGRange(5, 5);
        g.d.pane.groupValues = {c.value, c.value, c.value, c.value};
        // The scale colours are counted in colour levels, so 4.5 falls in level 3 as it does for
        // the symbols.
        g.l.m_bColorScale = true;
        g.l.SetColorRange(0.0f, 10.0f);
        g.l.SetColorSG(&g.plot, c.element);
        EXPECT_EQ(CUserDC::GetCurColor(), c.color) << c.groupBy << " " << c.element;
    }
}

// The vectors carry no samples, so there is nothing to group by. WriteSymbolSG then clears all
// three flags and returns without drawing, not even the symbol it was passed.
TEST(GraphLayout, PlotsWithoutSampleGroupsTurnGroupingOff)
{
    SDrawing d;
    CTestLayout l;
    C2VPlot plot;
    plot.SetPlotVector(1, Vec({1, 2}));
    plot.SetPlotVector(2, Vec({1, 2}));
    d.plots = {&plot};
    d.Bind(l);
    // All three are switched on first, so that finding them off afterwards can only come from the
    // call.
    l.m_bSampleGrouping = l.m_bSepWithSymb = l.m_bSepWithColor = true;
    l.WriteSymbolSG(&plot, 1, 0.5f, 0.5f, 34);
    EXPECT_FALSE(l.m_bSampleGrouping || l.m_bSepWithSymb || l.m_bSepWithColor);
    EXPECT_TRUE(d.surface.records.empty());
}

// --- labels ---

TEST(GraphLayout, EditAxisWritesAtMostOneHundredLabels)
{
    // EditAxis is called without the rest of the set-up, so the font, the label type, the start
    // and the step are filled in by hand.
    SDrawing d;
    CTestLayout l;
    d.Bind(l);
    d.dc.SetTextFont(l.m_fCharWidth, l.m_fCharHeight, 1);
    l.m_nLabelType[0] = LL_VALUE;
    l.m_bUseInteger[0] = true;
    // More labels than the limit of 100. Label i reads i * 10, so the last one kept is 99 * 10 =
    // 990.
    l.m_nNoOfLabels[0] = 250;
    l.m_fAxisStart[0] = 0.0f;
    l.m_fLabelStep[0] = 10.0f;
    int32_t nLongest = 0;
    const float w = l.EditAxis(AX_X, nLongest);
    EXPECT_EQ(l.m_saLabels.size(), 100u);
    EXPECT_EQ(l.m_saLabels[99], "990");
    EXPECT_EQ(nLongest, 3);
    // The width is that of the longest label as a share of the surface: 3 characters of 7 pixels
    // are 21 of 400 pixels.
    EXPECT_FLOAT_EQ(w, 21.0f / 400.0f);
    // Without a label type the slots stay but their texts are empty, and the longest length goes
    // back to 0 instead of keeping the 3 from before.
    l.m_nLabelType[0] = LL_NONE;
    l.EditAxis(AX_X, nLongest);
    EXPECT_EQ(l.m_saLabels[5], "");
    EXPECT_EQ(nLongest, 0);
}

TEST(GraphLayout, ALabelThatWouldCrossTheRightEdgeGoesLeft)
{
    // The label A1 is 2 x 7 = 14 pixels wide. Right of the second marker it would run from 398 to
    // 412, past the edge at 400, so it has to end at 395 - 3 = 392 instead and start at 378.
    SGroupCase g;
    g.d.opt.Set_nSGGroupBy(SG_CVS);
    g.l.m_fLabelOffset = 3.0f;
    g.l.WriteSymbolSG(&g.plot, 1, 100.0f, 150.0f, 34);
    g.l.WriteSymbolSG(&g.plot, 1, 395.0f, 150.0f, 34);
    const auto texts = g.d.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].pts[0].x, 103);      // left-aligned right of the marker
    EXPECT_EQ(texts[1].pts[0].x, 392 - 14); // right-aligned left of it
}

TEST(GraphLayout, NoIdentificationLineWhenOffOrRotating)
{
    const struct {
        bool bShow, bRotate;
        bool bDrawn;
    } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
    for (const auto& c : cases) {
        // Each case has a fresh surface, so a record found at the end comes from this case's
        // PlotIDLine.
        SDrawing d;
        CTestLayout l;
        C2VPlot plot;
        plot.SetPlotVector(1, Vec({1, 2}, {{"P1"}, {"P2"}}));
        plot.SetPlotVector(2, Vec({1, 2}));
        d.plots = {&plot};
        d.Bind(l);
        d.opt.Set_bShowPlotID(c.bShow);
        d.pane.state.m_bRotateMode = c.bRotate;
        d.dc.SetTextFont(l.m_fCharWidth, l.m_fCharHeight, 1);
        // The line is drawn on its own here, so its height has to be given beforehand.
        l.m_fPIDHeight = 1.1f * l.m_fCharHeight;
        l.PlotIDLine();
        EXPECT_EQ(!d.surface.records.empty(), c.bDrawn) << c.bShow << c.bRotate;
    }
}

TEST(Graph2DLayout, ASingleElementNameAxisGetsOneElementEachSide)
{
    SDrawing d;
    CTestLayout l(PT_1V, PL_1V_CURVE);
    d.Bind(l);
    l.m_nLabelType[0] = LL_NAME;
    l.m_fLabelStep[0] = 1.0f;
    // The limits arrive in reverse order and lie less than one element apart. Both belong to
    // element 4, and the axis must open to at least 3..5 to have any length.
    l.DefineEquidistance(AX_X, 4.2f, 3.8f);
    EXPECT_FLOAT_EQ(l.m_fAxisStart[0], 3.0f);
    EXPECT_GE(l.m_fAxisEnd[0], 5.0f);
    // Elements are whole numbers, so a major step with a fraction would put ticks between them.
    EXPECT_FLOAT_EQ(std::fmod(l.m_fMajorStep[0], 1.0f), 0.0f);
    // A label step of 4 makes the major step a multiple of it.
    l.m_fLabelStep[0] = 4.0f;
    l.DefineEquidistance(AX_X, 1.0f, 1000.0f);
    EXPECT_EQ(static_cast<int32_t>(l.m_fMajorStep[0]) % 4, 0);
    EXPECT_GE(l.m_fAxisEnd[0], 1000.0f);
}

// --- the scale and bands ---

/// A line plot whose elements 1..10 are named 400, 402, ..., 418.
class CStepNamedPlot : public C1VPlot {
public:
    // The values are all alike because only the names matter. Names rise by a constant 2 from
    // element to element, the condition for scaling an axis in names.
    CStepNamedPlot() { SetPlotVector(1, Vec(std::vector<float>(10, 1.0f))); }
    std::string GetCellName(int32_t, int32_t nIndex, int32_t) const override
    {
        // Elements count from 1, so element 2 is named 402 and element 9 is named 416.
        return std::to_string(400 + 2 * (nIndex - 1));
    }
    int32_t GetFirstSetIndex(int32_t, int32_t) const override { return 1; }
    int32_t GetLastSetIndex(int32_t, int32_t) const override { return 10; }
};

TEST(GraphLayout, ANameAxisOfConstantStepIsScaledInNamesInTwoAndThreeDimensions)
{
    // The layouts live through both rounds and are bound to a new drawing each time, so
    // DefineEquidistance must overwrite what the previous round left in them.
    CTestLayout l2(PT_1V, PL_1V_CURVE);
    C3VLayout l3;
    for (float fDist : {2.0f, 0.0f}) {
        for (CGraphLayout* l : {static_cast<CGraphLayout*>(&l2), static_cast<CGraphLayout*>(&l3)}) {
            SDrawing d;
            // The step of 0 raises an internal error. The call has to go on after it, since the
            // scale it then produces is checked as well.
            d.hooks.SetContinueOnInternalError(true);
            CStepNamedPlot plot;
            d.plots = {&plot};
            d.Bind(*l);
            l->m_nLabelType[0] = LL_NAME;
            l->m_bConstNameDiff[0] = true;
            l->m_fConstLabDist[0] = fDist;
            l->DefineEquidistance(AX_X, 2.0f, 9.0f);
            EXPECT_FLOAT_EQ(l->m_fFirstConstName[0], 402.0f);
            EXPECT_FLOAT_EQ(l->m_fLastConstName[0], 416.0f);
            EXPECT_LE(l->m_fNameStart[0], 402.0f);
            EXPECT_GE(l->m_fNameEnd[0], 416.0f);
            // The names' scale carried over to the elements; no step counts as a step of 1.
            const float fStep = fDist != 0.0f ? fDist : 1.0f;
            // Start and end are converted from names to elements, each from its own anchor. With a
            // step of 2, a name scale starting at 400 would start at element (400 - 402) / 2 + 2 =
            // 1.
            EXPECT_FLOAT_EQ(l->m_fAxisStart[0], (l->m_fNameStart[0] - 402.0f) / fStep + 2.0f);
            EXPECT_FLOAT_EQ(l->m_fAxisEnd[0], (l->m_fNameEnd[0] - 416.0f) / fStep + 9.0f);
            EXPECT_FLOAT_EQ(l->m_fMajorStep[0], l->m_fNameMajor[0] / fStep);
            EXPECT_FLOAT_EQ(l->m_fLabelStep[0], l->m_fMajorStep[0]);
            // Both ends of the scale carry a label, so there is one more label than there are
            // major steps.
            EXPECT_EQ(l->m_nNoOfLabels[0], l->m_nNoOfMajor[0] + 1);
            if (fDist != 0.0f) {
                EXPECT_TRUE(d.hooks.internalErrors.empty()) << d.hooks.LastInternalError();
            } else {
                // Exactly one report is expected for the zero step, and it carries the same
                // function name for the three-dimensional layout too.
                ASSERT_EQ(d.hooks.internalErrors.size(), 1u);
                EXPECT_NE(d.hooks.LastInternalError().find("C2DGraphLayout::DefineEquidistance 0"),
                          std::string::npos)
                    << d.hooks.LastInternalError();
            }
        }
    }
}

TEST(Graph2DLayout, PreferredIntervalsFollowTheAxisLength)
{
    // The count does not simply grow with the length: 150 pixels give 4 intervals and 160 only 2,
    // and past 500 it stays at 7 in these cases.
    const struct {
        int32_t pixels, intervals;
    } cases[] = {{150, 4}, {160, 2}, {500, 7}, {700, 7}};
    for (const auto& c : cases) {
        // A square surface, so that both axes must give the same answer.
        SDrawing d(c.pixels, c.pixels);
        CTestLayout l;
        d.Bind(l);
        EXPECT_EQ(l.PreferredNoOfEqui(AX_X), c.intervals) << c.pixels;
        EXPECT_EQ(l.PreferredNoOfEqui(AX_Y), c.intervals) << c.pixels;
    }
}

TEST(Graph2DLayout, EqualScalingTakesTheUnion)
{
    CTestLayout l;
    // The lower limit comes from the second axis and the upper one from the first, so copying
    // either range whole would fail.
    l.m_fViewRange[0] = {0.0f, 10.0f};
    l.m_fViewRange[1] = {-5.0f, 3.0f};
    l.EqualScaling();
    EXPECT_EQ(l.m_fViewRange[0], (std::array<float, 2>{-5.0f, 10.0f}));
    EXPECT_EQ(l.m_fViewRange[1], (std::array<float, 2>{-5.0f, 10.0f}));
}

TEST(Graph2DLayout, PlotFiftySixStartsAtZero)
{
    SDrawing d;
    CTestLayout l;
    d.Bind(l);
    // The same range is scaled twice and only the plot ID changes. Under 56 the axis begins at 0
    // although the data start at 3.2; under 2 it begins above 0.
    d.pane.plotID = 56;
    l.m_fMarginFactor[1] = 0.02f; // a character height
    l.DefineEquidistance(AX_Y, 3.2f, 9.7f);
    EXPECT_FLOAT_EQ(l.m_fAxisStart[1], 0.0f);
    EXPECT_GE(l.m_fAxisEnd[1], 9.7f);
    d.pane.plotID = 2;
    l.DefineEquidistance(AX_Y, 3.2f, 9.7f);
    EXPECT_GT(l.m_fAxisStart[1], 0.0f);
}

TEST(Graph2DLayout, ARectangleOnALinePlotBecomesWholeElements)
{
    // The axes run 0..10 over 100 pixels, 10 pixels to a unit. Pixels 24 and 76 are 2.4 and 7.6
    // and become elements 2 and 8. Pixels 50 and 52 both belong to element 5, which gets one
    // neighbour on each side. -50 and 150 lie outside and are held to 1 and 10.
    const struct {
        SDevRect rect;
        float lo, hi;
    } cases[] = {
        {{24, 10, 76, 90}, 2.0f, 8.0f}, {{-50, 10, 150, 90}, 1.0f, 10.0f}, {{50, 10, 52, 90}, 4.0f, 6.0f}};
    for (const auto& c : cases) {
        SDrawing d(100, 100);
        CTestLayout l(PT_1V, PL_1V_CURVE);
        d.Bind(l);
        // The data range, not the axis, limits the choice: the axis starts at 0, but the lowest
        // element is 1.
        d.pane.SetRanges(1.0f, 10.0f, 0.0f, 10.0f);
        l.m_fAxisStart = {0.0f, 0.0f, 0.0f};
        l.m_fAxisEnd = {10.0f, 10.0f, 0.0f};
        d.pane.state.m_rcZoomFrame = c.rect;
        l.CalcPlotRange();
        EXPECT_FLOAT_EQ(d.pane.state.m_fCurMin[0], c.lo);
        EXPECT_FLOAT_EQ(d.pane.state.m_fCurMax[0], c.hi);
        // The value axis takes the rectangle as it is.
        EXPECT_NEAR(d.pane.state.m_fCurMin[1], 1.0f, 1e-5);
        EXPECT_NEAR(d.pane.state.m_fCurMax[1], 9.0f, 1e-5);
    }
}

TEST(Graph2DLayout, TicksOutsideTheScaleAreNotDrawn)
{
    // MayDrawAxis needs only the scale and the margin factor, so nothing is bound. The values lie
    // 0.01 on either side of the tolerance, at both ends of the axis.
    CTestLayout l;
    l.m_fAxisStart[0] = 0.0f;
    l.m_fAxisEnd[0] = 10.0f;
    l.m_fMarginFactor[0] = 0.1f; // tolerance 0.45
    EXPECT_TRUE(l.MayDrawAxis(10.44f, AX_X));
    EXPECT_FALSE(l.MayDrawAxis(10.46f, AX_X));
    EXPECT_TRUE(l.MayDrawAxis(-0.44f, AX_X));
    EXPECT_FALSE(l.MayDrawAxis(-0.46f, AX_X));
}

TEST(Graph2DLayout, VerticalLabelsThatTakeTooMuchRoomFallBack)
{
    // The surface is only 60 pixels high. The longest names have 15 characters, 105 pixels when
    // written upright, so vertical labels cannot fit.
    SDrawing d(400, 60);
    CTestLayout l(PT_1V, PL_1V_CURVE);
    C1VPlot plot;
    std::vector<float> v(30, 1.0f);
    std::vector<SSample> names;
    for (int i = 0; i < 30; ++i)
        names.push_back({"AVeryLongName" + std::to_string(i), 1, 1});
    plot.SetPlotVector(1, Vec(v, names));
    // The plot is calculated before it is bound and laid out; 0 means that this succeeded.
    ASSERT_EQ(plot.CalculatePlot(), 0);
    d.plots = {&plot};
    d.Bind(l);
    d.opt.Set_nOrientation(11);
    d.opt.Set_LabelName(CNameDisplay::Full());
    l.m_nLabelType[0] = LL_NAME;
    d.pane.SetRanges(1.0f, 30.0f, 0.0f, 2.0f);
    d.dc.SetWindow(0.0f, 0.0f, 1.0f, 1.0f);
    l.InitPlotView();
    // Asking for vertical labels is only a wish: InitPlotView clears the flag when they take too
    // much room. Labels and identification line together must then leave at least a fifth of the
    // height to the plot.
    EXPECT_FALSE(l.m_bVertAbsLabels);
    EXPECT_LT(l.m_fAbsHeight + l.m_fPIDHeight, 0.8f);
}

TEST(Graph2DLayout, GridDotsOnEveryMajorTickOnlyOutsideMaps)
{
    // A pane of a page lies anywhere on it: the last case draws at an origin right of and below
    // the pane's own size.
    const struct {
        int32_t nLayout;
        SDevPoint origin;
    } kCases[] = {{PL_2V, {0, 0}}, {PL_MAT_MAP, {0, 0}}, {PL_2V, {300, 250}}};
    for (const auto& [nLayout, origin] : kCases) {
        SDrawing d(200, 200);
        // The origin is set before anything is drawn. The expected pixels are converted through
        // the same context, so they move with it.
        d.dc.SetOrigin(origin.x, origin.y);
        CTestLayout l(PT_2V, nLayout);
        d.Bind(l);
        d.opt.Set_bGrid(true);
        l.m_fAxisStart = {0.0f, 0.0f, 0.0f};
        l.m_fAxisEnd = {10.0f, 10.0f, 0.0f};
        l.m_fMajorStep = {5.0f, 5.0f, 0.0f};
        // Two steps of 5 give three lines in each direction, at 0, 5 and 10.
        l.m_nNoOfMajor = {2, 2, 0};
        l.DrawGrid();
        const auto px = d.Pixels();
        if (nLayout == PL_MAT_MAP) {
            EXPECT_TRUE(px.empty());
            continue;
        }
        // 200 pixels a side, 8 pixels per dot: 25 dots, 12 per major step of 100 pixels.
        std::set<int32_t> cols, rows;
        for (float v : {0.0f, 5.0f, 10.0f}) {
            cols.insert(d.dc.WindowToDevice(CFloatPoint(v, 0.0f)).x);
            rows.insert(d.dc.WindowToDevice(CFloatPoint(0.0f, v)).y);
        }
        const SDevPoint mid = d.dc.WindowToDevice(CFloatPoint(5.0f, 5.0f));
        // The crossing of the two middle lines must itself carry a dot.
        EXPECT_TRUE(px.count({mid.x, mid.y}));
        int32_t nOnMiddleColumn = 0;
        for (const auto& p : px) {
            // A dot has to lie on a tick's column or row; one that is on neither is a line drawn
            // between the major ticks.
            EXPECT_TRUE(cols.count(p.first) || rows.count(p.second)) << p.first << "," << p.second;
            nOnMiddleColumn += p.first == mid.x;
        }
        // One dot more or less than 25 is allowed for rounding at the ends.
        EXPECT_GE(nOnMiddleColumn, 24);
        EXPECT_LE(nOnMiddleColumn, 26);
    }
}

// --- point identification ---

class CTestUser : public IViewerContext {
public:
    // Gives out its own settings, so a test can change them without touching those of another
    // context.
    CUserDefs* GetCurUserDefs() override { return &defs; }
    int32_t GetCurFileTypeCode() override { return 0; }
    CUserDefs defs;
};

TEST(Graph2DMarkers, PointsFillTheirEntries)
{
    SDrawing d(100, 100);
    CTestLayout l;
    C2VPlot plot;
    plot.SetPlotVector(1, Vec({1, 2, 3}, {{"P1"}, {"P2"}, {"P3"}}));
    plot.SetPlotVector(2, Vec({1, 2, 3}));
    d.plots = {&plot};
    d.Bind(l);
    d.pane.MakeBrowserList(3);
    // The tolerance becomes the half width of the hit rectangle: a point at pixel 50 is hit from
    // 46 to 54.
    d.pane.state.m_nPickTolerance = 4;
    d.dc.SetWindow(0.0f, 0.0f, 10.0f, 10.0f);
    // The entry counter starts at 0 and moves on only when a point takes an entry, so the three
    // calls below must come in this order.
    l.m_nBrIdx = 0;
    l.m_nBrTolerance = d.pane.ResetBrowserEntries();
    l.UpdateBrInfoPoint(&plot, 0, 1, 5.0f, m);     // missing: no entry taken
    l.UpdateBrInfoPoint(&plot, 0, 2, 5.0f, 5.0f);  // inside
    l.UpdateBrInfoPoint(&plot, 0, 3, 50.0f, 5.0f); // outside the window
    // The missing first point took no entry, so entry 0 belongs to element 2; an entry's index is
    // not its element number less one. The plot is passed as 0 and stored as 1.
    const CBrowserInfo& a = *d.pane.state.m_BrowserList[0];
    EXPECT_FALSE(a.m_bHidden);
    EXPECT_TRUE(a.m_bInside);
    EXPECT_EQ(a.m_nElement, 2);
    EXPECT_EQ(a.m_nPlotNo, 1);
    EXPECT_EQ(a.m_nPointX, 50);
    EXPECT_EQ(a.m_nPointY, 50);
    EXPECT_EQ(a.m_rcHit, (SDevRect{46, 46, 54, 54}));
    EXPECT_EQ(a.m_sLabel, "2: P2");
    // A point outside the window does use an entry, but it is marked as not inside and gets no
    // label.
    const CBrowserInfo& b = *d.pane.state.m_BrowserList[1];
    EXPECT_FALSE(b.m_bInside);
    EXPECT_EQ(b.m_nElement, 3);
    EXPECT_EQ(b.m_sLabel, "");
    // Only two of the three points took an entry, so the last one stays hidden.
    EXPECT_TRUE(d.pane.state.m_BrowserList[2]->m_bHidden);
}

TEST(Graph2DMarkers, LinePlotEntriesLiePlotAfterPlot)
{
    SDrawing d(100, 100);
    CTestLayout l(PT_1V, PL_1V_CURVE);
    C1VPlot p1, p2;
    p1.SetPlotVector(1, Vec(std::vector<float>(10, 1.0f)));
    p2.SetPlotVector(1, Vec(std::vector<float>(10, 1.0f)));
    ASSERT_EQ(p1.CalculatePlot(), 0);
    ASSERT_EQ(p2.CalculatePlot(), 0);
    d.plots = {&p1, &p2};
    d.Bind(l);
    d.pane.MakeBrowserList(20);
    l.m_nBrIdx = 0;
    // Entries lie plot after plot, 10 to each. Element 4 of the second plot is at 10 + 4 - 1 = 13,
    // and the counter then points to the entry behind it.
    EXPECT_EQ(l.GetBrowserInfoObject(1, 4), d.pane.state.m_BrowserList[13].get());
    EXPECT_EQ(l.m_nBrIdx, 14);
    // Past the list: no entry, nothing written outside it.
    d.hooks.SetContinueOnInternalError(true);
    EXPECT_EQ(l.GetBrowserInfoObject(1, 40), nullptr);
}

TEST(Graph2DMarkers, LargeModelsGetNoNamesWhenTheUserSaysSo)
{
    CTestUser user;
    user.defs.SetVwDisableBrowserForLargeModels(true);
    // The previous context is kept and put back at the end, because user is a local object that
    // later tests must not find.
    IViewerContext* old = SetViewerContext(&user);
    // Either side of the limit: 5000 entries still get names, 5001 do not. The length of the list
    // decides, since the plot has a single point both times.
    for (int32_t n : {5000, 5001}) {
        SDrawing d(100, 100);
        CTestLayout l;
        C2VPlot plot;
        plot.SetPlotVector(1, Vec({1}, {{"P1"}}));
        plot.SetPlotVector(2, Vec({1}));
        d.plots = {&plot};
        d.Bind(l);
        d.pane.MakeBrowserList(n);
        d.dc.SetWindow(0.0f, 0.0f, 10.0f, 10.0f);
        l.m_nBrIdx = 0;
        l.UpdateBrInfoPoint(&plot, 0, 1, 5.0f, 5.0f);
        const CBrowserInfo& e = *d.pane.state.m_BrowserList[0];
        // Only the name is left out; the position is still recorded.
        EXPECT_TRUE(e.m_bInside);
        EXPECT_EQ(e.m_nPointX, 50);
        EXPECT_EQ(e.m_sLabel, n > 5000 ? "" : "1: P1") << n;
    }
    SetViewerContext(old);
}

/// A matrix of rows x columns with named rows and columns (built through the stored form).
CPlotVector* NamedMatrix(const std::vector<std::vector<float>>& rows,
                         const std::vector<std::string>& rowNames, const std::vector<std::string>& colNames)
{
    // The column count is taken from the first row, so there must be at least one row, and all
    // rows must be as long as it.
    const auto nRows = static_cast<int32_t>(rows.size()), nCols = static_cast<int32_t>(rows[0].size());
    CFloatArray a(nRows, nCols);
    for (int32_t r = 0; r < nRows; ++r)
        for (int32_t c = 0; c < nCols; ++c)
            a(r, c) = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
    CPlotVector v;
    // Assigning the array gives a matrix without names. The names are put in by storing it,
    // exchanging the property blocks in the bytes and loading the result.
    v = a;
    const std::vector<uint8_t> bytes = Store(v);
    auto props = [](const std::vector<std::string>& names) {
        std::vector<SSample> s;
        for (const std::string& n : names)
            s.push_back({n, 0, 0});
        return PropBytes(s);
    };
    // The bytes before the property blocks, copied as they are. This number depends on the stored
    // form and has to change with it.
    const size_t head = 88;
    // The length of the two blocks with empty names, as they stand in the stored bytes. It tells
    // how much to skip, since the blocks with names may have another length.
    const size_t blank = props(std::vector<std::string>(rowNames.size())).size() +
                         props(std::vector<std::string>(colNames.size())).size();
    std::vector<uint8_t> out(bytes.begin(), bytes.begin() + head);
    // Rows before columns, the order in which the blocks are read back.
    for (const auto& names : {rowNames, colNames}) {
        const std::vector<uint8_t> b = props(names);
        out.insert(out.end(), b.begin(), b.end());
    }
    out.insert(out.end(), bytes.begin() + static_cast<long>(head + blank), bytes.end());
    // The new vector is handed to the caller as a plain pointer; the tests pass it straight on to
    // SetPlotVector.
    auto* p = new CPlotVector;
    plat::CMemFile f(out);
    plat::CArchive ar(&f, plat::CArchive::load);
    p->Serialize(ar);
    return p;
}

TEST(Graph2DMarkers, AMatrixCellIsNamedByItsRowAndColumn)
{
    SDrawing d(100, 100);
    CTestLayout l(PT_MAT, PL_MAT_MAP);
    CMatPlot plot;
    plot.SetPlotVector(1, NamedMatrix({{1, 2, 3}, {4, 5, 6}, {7, 8.5f, m}, {10, 11, 12}},
                                      {"R1", "R2", "R3", "R4"}, {"C1", "C2", "C3"}));
    d.plots = {&plot};
    d.Bind(l);
    d.pane.MakeBrowserList(2);
    d.dc.SetWindow(0.0f, 0.0f, 10.0f, 10.0f);
    l.m_nBrIdx = 0;
    const CFloatRect cell(1.0f, 2.0f, 3.0f, 4.0f);
    // Row first, then column, both counted from 1: (3, 2) is the value 8.5.
    l.UpdateBrInfoCell(&plot, &cell, 3, 2);
    l.UpdateBrInfoCell(&plot, &cell, 3, 3); // a missing cell is hidden
    const CBrowserInfo& e = *d.pane.state.m_BrowserList[0];
    // A cell's number holds the row plus 65536 times the column: 3 + 2 * 65536 = 131075.
    EXPECT_EQ(e.m_nElement, 131075);
    EXPECT_EQ(e.m_nElement, CBrowserInfo::CellElement(3, 2));
    EXPECT_FALSE(e.m_bHidden);
    EXPECT_TRUE(e.m_bInside);
    EXPECT_EQ(e.m_sName, "( R3, C2 ) = ");
    EXPECT_EQ(e.m_sLabel, "( R3, C2 ) = " + FormatPlotValue(8.5f));
    // The point is the middle of the cell, (2, 3) in window units. At 10 pixels to a unit that is
    // x = 20, and y = 100 - 30 = 70 because the window's y axis points up.
    EXPECT_EQ(e.m_nPointX, 20);
    EXPECT_EQ(e.m_nPointY, 70);
    const CBrowserInfo& missing = *d.pane.state.m_BrowserList[1];
    // Unlike a missing point of a scatter, a missing cell does take an entry and keeps its number,
    // but is hidden.
    EXPECT_EQ(missing.m_nElement, 3 + 3 * 65536);
    EXPECT_TRUE(missing.m_bHidden);
    EXPECT_TRUE(d.hooks.internalErrors.empty()) << d.hooks.LastInternalError();
}

TEST(Graph2DMarkers, SymbolLayoutDrawsTheCurveSymbolAndNoLabel)
{
    SDrawing d;
    CTestLayout l;
    C2VPlot plot;
    plot.SetPlotVector(1, Vec({1}, {{"P1"}}));
    plot.SetPlotVector(2, Vec({1}));
    d.plots = {&plot};
    d.Bind(l);
    d.dc.SetWindow(0.0f, 0.0f, 400.0f, 300.0f);
    d.opt.Set_nMarkerLayout(3);
    // In this marker layout the symbol follows the curve colour, 4, and the 34 passed to
    // WriteMarker is not used.
    l.m_nColor = CURVE_COLOR(4);
    d.dc.SetColor(l.m_nColor, 0);
    l.WriteMarker(&plot, 1, 100.0f, 150.0f, 34);
    EXPECT_EQ(d.Pixels(), GlyphAt(100, 150, 4));
    EXPECT_TRUE(d.Texts().empty());
}

// --- the two-vector scatter ---

/// A scatter of known points drawn through the whole template.
struct SScatter {
    // All plots get the same data, so what is drawn for one is expected for the others too.
    SScatter(std::vector<float> x, std::vector<float> y, int32_t nPlots = 1)
    {
        for (int32_t k = 0; k < nPlots; ++k) {
            auto p = std::make_unique<C2VPlot>();
            std::vector<SSample> names;
            for (size_t i = 0; i < x.size(); ++i)
                names.push_back({"S" + std::to_string(i + 1)});
            p->SetPlotVector(1, Vec(x, names));
            p->SetPlotVector(2, Vec(y));
            p->m_nPlotNo = k;
            EXPECT_EQ(p->CalculatePlot(), 0);
            // The plain pointer stays good when the owner is moved into the list below, since the
            // plot itself does not move.
            d.plots.push_back(p.get());
            owned.push_back(std::move(p));
        }
        float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
        // Only complete pairs count towards the ranges: a point with one missing coordinate is not
        // drawn, so its other coordinate must not widen an axis.
        for (size_t i = 0; i < x.size(); ++i)
            if (!IsMiss(x[i]) && !IsMiss(y[i])) {
                x0 = std::min(x0, x[i]), x1 = std::max(x1, x[i]);
                y0 = std::min(y0, y[i]), y1 = std::max(y1, y[i]);
            }
        d.pane.SetRanges(x0, x1, y0, y1);
        // Room for every element of every plot, as each drawn point takes an entry.
        d.pane.MakeBrowserList(static_cast<int32_t>(x.size()) * nPlots);
        // The identification line and the header are off, so that they add no texts or lines to
        // those the tests look for.
        d.opt.Set_bShowPlotID(false);
        d.opt.Set_bPlotHeader(false);
        d.opt.Set_nMarkerLayout(1);
        d.Bind(l);
    }
    bool Draw() { return l.DrawPlot(&d.dc, nullptr, nullptr); }
    /// Plot units of a device point through the recorded frame.
    CFloatPoint ToPlot(int32_t px, int32_t py) const
    {
        // The frame is recorded by drawing, so Draw() must have run. Element 1 of the data frame
        // is the top and 3 the bottom, so the same formula serves both axes although pixels count
        // downwards.
        const SDevRect& r = d.pane.state.m_rcFrame;
        const auto& f = d.pane.state.m_DataFrame; // left, top, right, bottom
        const float x =
            f[0] + static_cast<float>(px - r.left) / static_cast<float>(r.right - r.left) * (f[2] - f[0]);
        const float y =
            f[1] + static_cast<float>(py - r.top) / static_cast<float>(r.bottom - r.top) * (f[3] - f[1]);
        return {x, y};
    }

    SDrawing d{500, 400};
    C2VLayout l;
    std::vector<std::unique_ptr<C2VPlot>> owned;
};

TEST(TwoVectorLayout, KnownPointsLandAtTheirPlotUnits)
{
    const std::vector<float> x = {-2.295214f, 0.5f, 1.75f, 3.0f, -1.0f};
    const std::vector<float> y = {2.390261f, -1.25f, 0.0f, 1.5f, -0.5f};
    SScatter s(x, y);
    ASSERT_TRUE(s.Draw());
    EXPECT_TRUE(s.d.hooks.internalErrors.empty()) << s.d.hooks.LastInternalError();
    // Plot units per pixel in x. The tolerances are given in it because a point is rounded to a
    // whole pixel.
    const float px = (s.d.pane.state.m_DataFrame[2] - s.d.pane.state.m_DataFrame[0]) /
                     static_cast<float>(s.d.pane.state.m_rcFrame.right - s.d.pane.state.m_rcFrame.left);
    for (size_t i = 0; i < x.size(); ++i) {
        // No value is missing here, so entry i belongs to element i + 1.
        const CBrowserInfo& e = *s.d.pane.state.m_BrowserList[i];
        ASSERT_TRUE(e.m_bInside) << i;
        EXPECT_EQ(e.m_nElement, static_cast<int32_t>(i + 1));
        EXPECT_EQ(e.m_sLabel, std::to_string(i + 1) + ": S" + std::to_string(i + 1));
        const CFloatPoint p = s.ToPlot(e.m_nPointX, e.m_nPointY);
        EXPECT_NEAR(p.x, x[i], 1.5f * px) << i;
        EXPECT_NEAR(p.y, y[i], 1.5f * px * 1.5f) << i;
        // The marker's glyph is centred on the point, its name beside it.
        EXPECT_TRUE(s.d.HasText("S" + std::to_string(i + 1)));
    }
    // The scales hold the data, and the tick labels name the major ticks.
    EXPECT_LE(s.l.m_fAxisStart[0], -2.295214f);
    EXPECT_GE(s.l.m_fAxisEnd[0], 3.0f);
    EXPECT_LE(s.l.m_fAxisStart[1], -1.25f);
    EXPECT_GE(s.l.m_fAxisEnd[1], 2.390261f);
    for (int32_t ax = 0; ax < 2; ++ax) {
        const size_t a = static_cast<size_t>(ax);
        // n major steps have n + 1 ticks, hence the <=.
        for (int32_t i = 0; i <= s.l.m_nNoOfMajor[a]; ++i) {
            const float v = s.l.m_fAxisStart[a] + static_cast<float>(i) * s.l.m_fMajorStep[a];
            // Only ticks at whole numbers are looked up, because their text is known without
            // asking how many decimals the axis uses.
            if (std::fabs(v - std::round(v)) < 1e-4f && std::fabs(v) < 100.0f) {
                EXPECT_TRUE(s.d.HasText(std::to_string(static_cast<int>(std::lround(v))))) << ax << " " << v;
            }
        }
    }
    // Zero lines cross at the origin.
    bool bZeroX = false, bZeroY = false;
    const SDevRect& fr = s.d.pane.state.m_rcFrame;
    for (const Rec& r : s.d.surface.Of(Kind::Line)) {
        const CFloatPoint a = s.ToPlot(r.pts[0].x, r.pts[0].y), b = s.ToPlot(r.pts[1].x, r.pts[1].y);
        // A line counts as a zero line if it is level, lies within two pixels of 0 and is long.
        // The data span about 5.3 units in x and 3.6 in y, so lengths of 4 and 2.5 rule out tick
        // marks.
        if (r.pts[0].y == r.pts[1].y && std::fabs(a.y) < 2 * px && r.pts[0].x >= fr.left)
            bZeroX = bZeroX || std::fabs(b.x - a.x) > 4.0f;
        if (r.pts[0].x == r.pts[1].x && std::fabs(a.x) < 2 * px && r.pts[0].y >= fr.top)
            bZeroY = bZeroY || std::fabs(b.y - a.y) > 2.5f;
    }
    EXPECT_TRUE(bZeroX);
    EXPECT_TRUE(bZeroY);
}

TEST(TwoVectorLayout, PointTextsAreThoseOfTheirDrawingWhenAndWhereverTheyAreRead)
{
    SScatter s({0.5f, 1.75f, 3.0f}, {-1.25f, 0.0f, 1.5f});
    ASSERT_TRUE(s.Draw());
    auto& list = s.d.pane.state.m_BrowserList;
    // A copy made before anything read the list holds the texts.
    CBrowserInfo copy = *list[1].Raw();
    EXPECT_EQ(copy.m_sLabel, "2: S2");
    // Zoomed so that the third point leaves the window: its record keeps its last texts.
    s.d.pane.state.m_fCurMin = {0.0f, -1.5f, 0.0f};
    s.d.pane.state.m_fCurMax = {2.0f, 1.0f, 0.0f};
    ASSERT_TRUE(s.Draw());
    EXPECT_FALSE(list[2]->m_bInside);
    EXPECT_EQ(list[2]->m_sName, "S3");
    EXPECT_EQ(list[2]->m_sLabel, "3: S3");
    EXPECT_EQ(list[0]->m_sLabel, "1: S1");
    // A copy keeps its texts after its plot is gone.
    CBrowserInfo later;
    // Copied by assignment, where the copy above was made by construction; both ways must carry
    // the texts along.
    later = *list[0].Raw();
    // The list of plain pointers is emptied first, so that it does not point at plots already
    // destroyed.
    s.d.plots.clear();
    s.owned.clear();
    EXPECT_EQ(copy.m_sName, "S2");
    EXPECT_EQ(later.m_sLabel, "1: S1");
}

TEST(TwoVectorLayout, AMissingSlopeDrawsNoRegressionLine)
{
    // Two scatters of the same data, one with its slope taken away, so any difference in the
    // number of lines is due to the slope.
    SScatter s({1, 2, 3}, {2, 4, 6});
    s.d.pane.regression = true;
    s.d.opt.Set_bRegressionLine(true);
    ASSERT_TRUE(s.Draw());
    const size_t nWith = s.d.surface.Of(Kind::Line).size();
    SScatter t({1, 2, 3}, {2, 4, 6});
    t.d.pane.regression = true;
    t.d.opt.Set_bRegressionLine(true);
    // Set after the constructor has calculated the statistics, or the calculation would fill it in
    // again.
    t.owned[0]->m_afStat[3] = m; // slope
    ASSERT_TRUE(t.Draw());
    EXPECT_EQ(t.d.surface.Of(Kind::Line).size() + 1, nWith);
}

TEST(TwoVectorLayout, TheConnectionLineBridgesMissingPairs)
{
    // The third x is missing. The three points left need two joins, which the comparison with an
    // unconnected drawing counts.
    SScatter s({1, 2, m, 4}, {1, 2, 3, 4});
    s.d.pane.connect = true;
    ASSERT_TRUE(s.Draw());
    SScatter t({1, 2, m, 4}, {1, 2, 3, 4});
    ASSERT_TRUE(t.Draw());
    const auto withLines = s.d.surface.Of(Kind::Line), without = t.d.surface.Of(Kind::Line);
    ASSERT_EQ(withLines.size(), without.size() + 2);
    // The second added line joins the points of elements 2 and 4.
    const CBrowserInfo& e2 = *s.d.pane.state.m_BrowserList[1];
    // The missing pair took no entry, so element 4 is in the third one.
    const CBrowserInfo& e4 = *s.d.pane.state.m_BrowserList[2];
    bool bBridge = false;
    // The ends are compared in drawing order, from element 2 to element 4, with one pixel allowed
    // for rounding.
    for (const Rec& r : withLines)
        bBridge = bBridge ||
                  (std::abs(r.pts[0].x - e2.m_nPointX) <= 1 && std::abs(r.pts[0].y - e2.m_nPointY) <= 1 &&
                   std::abs(r.pts[1].x - e4.m_nPointX) <= 1 && std::abs(r.pts[1].y - e4.m_nPointY) <= 1);
    EXPECT_TRUE(bBridge);
}

TEST(TwoVectorLayout, TwoPlotsGiveTwoStatisticsLines)
{
    SScatter s({1, 2, 3}, {2, 4, 6.5f}, 2);
    s.d.pane.regression = true;
    s.d.opt.Set_bShowPlotStat(true);
    ASSERT_TRUE(s.Draw());
    EXPECT_TRUE(s.d.HasText("Slope") && s.d.HasText("Offset") && s.d.HasText("Corr."));
    int32_t nSlopes = 0;
    // Both plots hold the same data and so the same slope; its text must appear once for each.
    const std::string slope = FormatPlotValue(s.owned[0]->m_afStat[3]);
    for (const Rec& r : s.d.Texts())
        nSlopes += r.text == slope;
    EXPECT_EQ(nSlopes, 2);
    // With two plots the statistics are a table with one line per plot; the list form, which
    // begins with this label, is kept for a single plot.
    EXPECT_FALSE(s.d.HasText("Elements:"));

    SScatter one({1, 2, 3}, {2, 4, 6.5f});
    one.d.pane.regression = true;
    one.d.opt.Set_bShowPlotStat(true);
    ASSERT_TRUE(one.Draw());
    for (const char* label : {"Elements:", "Slope:", "Offset:", "Correlation:", "RMSED:", "SED:", "Bias:"})
        EXPECT_TRUE(one.d.HasText(label)) << label;
    // The number of elements is padded with blanks on the left.
    EXPECT_TRUE(one.d.HasText("  3"));
}

TEST(TwoVectorLayout, ObjectInformationNamesThePoint)
{
    SScatter s({1.5f, 2}, {3, 4});
    // This flag is what adds (Cal) to the number checked below.
    s.owned[0]->m_bPropCalVal = true; // the points are result samples
    ASSERT_TRUE(s.Draw());
    std::vector<std::string> info;
    s.l.GetObjectInfo(s.d.pane.state.m_BrowserList[0].get(), &info);
    // Labels and values alternate, so the 8 strings are 4 pairs with the values at the odd places.
    ASSERT_EQ(info.size(), 8u);
    EXPECT_EQ(info[0], "Number:");
    EXPECT_EQ(info[1], "1 (Cal)");
    EXPECT_EQ(info[3], "S1");
    EXPECT_EQ(info[4], "Abscissa Value:");
    EXPECT_EQ(info[5], FormatPlotValue(1.5f));
    EXPECT_EQ(info[7], FormatPlotValue(3.0f));
}

} // namespace

TEST(TwoVectorLayout, CorrelationCirclesAreCirclesInPlotUnitsUnderUnequalScaling)
{
    // x spans four times what y spans: the circles are ellipses in pixels, round in plot units.
    const std::vector<float> x = {-4.0f, 4.0f, 0.5f}, y = {-1.1f, 1.1f, 0.2f};
    SScatter plain(x, y);
    ASSERT_TRUE(plain.Draw());
    // A multiset, because the same line may be drawn more than once. Each line of the plain
    // drawing cancels one equal line of the other, and what is left over are the circles.
    std::multiset<std::array<int32_t, 4>> before;
    for (const Rec& r : plain.d.surface.Of(Kind::Line))
        before.insert({r.pts[0].x, r.pts[0].y, r.pts[1].x, r.pts[1].y});
    SScatter s(x, y);
    s.d.pane.state.m_bShowCorrLoadings = true;
    ASSERT_TRUE(s.Draw());
    const auto& f = s.d.pane.state.m_DataFrame;
    const SDevRect& fr = s.d.pane.state.m_rcFrame;
    const float pxX = (f[2] - f[0]) / static_cast<float>(fr.right - fr.left);
    const float pxY = std::fabs(f[1] - f[3]) / static_cast<float>(fr.bottom - fr.top);
    // Guards the test itself: were the scales nearly equal, circles drawn round in pixels would
    // pass as well.
    ASSERT_GT(pxX, 2.0f * pxY);
    // The radii are 1 and the square root of one half, about 0.707. The tolerance is one and a
    // half pixels on the coarser axis.
    const float tol = 1.5f * std::max(pxX, pxY), h = std::sqrt(2.0f) / 2.0f;
    int32_t nOuter = 0, nInner = 0;
    float xMax = 0, yMax = 0;
    for (const Rec& r : s.d.surface.Of(Kind::Line)) {
        auto it = before.find({r.pts[0].x, r.pts[0].y, r.pts[1].x, r.pts[1].y});
        if (it != before.end()) {
            before.erase(it);
            continue;
        }
        // Both ends of a leftover line must lie on one of the two circles, so no other extra line
        // is accepted.
        for (const auto& q : {r.pts[0], r.pts[1]}) {
            const CFloatPoint p = s.ToPlot(q.x, q.y);
            const float rad = std::hypot(p.x, p.y);
            const bool bOuter = std::fabs(rad - 1.0f) < tol, bInner = std::fabs(rad - h) < tol;
            EXPECT_TRUE(bOuter || bInner) << p.x << "," << p.y << ": " << rad;
            if (bOuter) {
                ++nOuter;
                xMax = std::max(xMax, std::fabs(p.x));
                yMax = std::max(yMax, std::fabs(p.y));
            }
            nInner += bInner ? 1 : 0;
        }
    }
    // Each line has two ends, so this asks for at least 100 lines to a circle.
    EXPECT_GE(nOuter, 2 * 100);
    EXPECT_GE(nInner, 2 * 100);
    // The outer circle reaches 1 on both axes.
    EXPECT_NEAR(xMax, 1.0f, tol);
    EXPECT_NEAR(yMax, 1.0f, tol);
    EXPECT_TRUE(s.d.hooks.internalErrors.empty()) << s.d.hooks.LastInternalError();
}
