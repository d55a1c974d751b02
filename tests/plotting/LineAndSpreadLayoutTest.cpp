// The line-plot forms, the spread layouts and the distribution layouts on the recording surface:
// bar geometry, stacked bars, curves broken by missing values, box figures by sample count,
// histogram bars, statistics and the normal curve against R, and the normal probability labels.

#include "LayoutFixture.h"

#include "plotting/DistributionLayouts.h"
#include "plotting/OneVectorLayout.h"
#include "plotting/SpreadLayouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

using namespace plotting_test;

namespace {

// Short form for the value tables below, where a missing element stands between ordinary numbers.
constexpr float m = fMissing;

/// A layout that also keeps the plot-unit rectangles it reports to the browser list and knows
/// which records of the surface its Plot step made.
template <class T>
class CCapture : public T {
public:
    // Remembers the record count before and after the real Plot step. The counters below look only
    // at this stretch, so the clearing, the frame and anything drawn after the step do not disturb
    // the numbers. Without a surface both ends are 0 and nothing is counted.
    void Plot() override
    {
        from = pSurface ? pSurface->records.size() : 0;
        T::Plot();
        to = pSurface ? pSurface->records.size() : 0;
    }
    /// Lines of the Plot step in a colour.
    size_t LinesIn(PlotColor c) const
    {
        size_t n = 0;
        for (size_t i = from; pSurface && i < to; ++i)
            n += pSurface->records[i].kind == Kind::Line && pSurface->records[i].pen.color == c;
        return n;
    }
    // Only solid rectangles count; one with a hollow brush is left out even if its colour matches.
    size_t FilledIn(PlotColor c) const
    {
        size_t n = 0;
        for (size_t i = from; pSurface && i < to; ++i)
            n += pSurface->records[i].kind == Kind::Rectangle && pSurface->records[i].brush.bSolid &&
                 pSurface->records[i].brush.color == c;
        return n;
    }
    // Has to be set before DrawPlot, otherwise the counters return 0.
    const CRecordingSurface* pSurface = nullptr;
    size_t from = 0, to = 0;
    struct SBar {
        int32_t plot, element;
        CFloatRect r;
    };
    // Keeps the rectangle in plot units, before any conversion to device units. Calls without a
    // plot or a rectangle are not kept, but every call is passed on so that the browser list is
    // filled as usual.
    void UpdateBrInfoRect(const CPlot* pPlot, int32_t nPlot, int32_t nIdx, const CFloatRect* pRect,
                          const SDevRect* pAdjust) override
    {
        if (pPlot && pRect)
            bars.push_back({nPlot, nIdx, *pRect});
        T::UpdateBrInfoRect(pPlot, nPlot, nIdx, pRect, pAdjust);
    }
    std::vector<SBar> bars;
};

/// Plots of one type drawn through the whole template by layout L.
template <class P, class L>
struct SPlots {
    // Builds one plot per vector and sets the pane to their common range. The limits start at 0,
    // so the range contains the base line of the bars even when all values have the same sign.
    explicit SPlots(const std::vector<std::vector<float>>& vectors, int32_t nLayout = PL_1V_BARS)
    {
        float lo = 0.0f, hi = 0.0f;
        int32_t n = 0, k = 0;
        for (const auto& v : vectors) {
            auto p = std::make_unique<P>();
            p->SetPlotVector(1, Vec(v));
            // Plot numbers start at 0 and select the curve colour, which LinesIn uses to tell the
            // plots apart.
            p->m_nPlotNo = k++;
            p->CalculatePlot();
            // Missing values are counted too: the browser list gets a record for each element of
            // each plot.
            n += static_cast<int32_t>(v.size());
            // Missing values must not enter the limits, or the marker value itself would stretch
            // the axis.
            for (float f : v)
                if (!IsMiss(f)) {
                    lo = std::min(lo, f);
                    hi = std::max(hi, f);
                }
            // The list holds plain pointers, while owned keeps the plots alive. Moving the
            // unique_ptr does not move the plot, so the pointer stays good.
            d.plots.push_back(p.get());
            owned.push_back(std::move(p));
        }
        // The first vector alone sets the length of the abscissa; with no vectors it runs from 1
        // to 1.
        d.pane.SetRanges(1.0f, static_cast<float>(vectors.empty() ? 1 : vectors[0].size()), lo, hi);
        d.pane.MakeBrowserList(n);
        d.opt.Initialize(PT_1V);
        // These settings follow Initialize so that its defaults for the plot type cannot replace
        // them.
        d.opt.Set_nPlotLayout(nLayout);
        d.opt.Set_bShowPlotID(false);
        d.opt.Set_bPlotHeader(false);
        // Bind copies the size of the plot list, so it comes after the list is complete.
        d.Bind(l);
        l.pSurface = &d.surface;
    }
    bool Draw() { return l.DrawPlot(&d.dc, nullptr, nullptr); }
    /// Lines the plotting drew in a plot's colour.
    size_t LinesIn(int32_t nPlotNo) const { return l.LinesIn(CUserDC::GetColor(CURVE_COLOR(nPlotNo))); }

    SDrawing d{500, 400};
    CCapture<L> l;
    std::vector<std::unique_ptr<P>> owned;
};

using SBars = SPlots<C1VPlot, C1VBarsLayout>;

TEST(OneVectorLayouts, BarsShareTheElementBetweenThePlots)
{
    // The plots share a width of 0.8 around each element: four plots get 0.2 each.
    const struct {
        int32_t plots;
        float width;
    } kCases[] = {{1, 0.8f}, {2, 0.4f}, {4, 0.2f}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.plots);
        SBars s(std::vector<std::vector<float>>(static_cast<size_t>(c.plots), {1.0f, -2.0f, 3.0f}));
        ASSERT_TRUE(s.Draw());
        // Three values per plot and none missing, so there are three bars per plot.
        ASSERT_EQ(s.l.bars.size(), static_cast<size_t>(3 * c.plots));
        for (const auto& b : s.l.bars) {
            EXPECT_NEAR(b.r.right - b.r.left, c.width, 1e-6f);
            // The element counts from 1 and the plot from 0. With two plots, the second bar of
            // element 2 starts at 2 - 0.4 + 1 x 0.4 = 2.0.
            EXPECT_NEAR(b.r.left, static_cast<float>(b.element) - 0.4f + static_cast<float>(b.plot) * c.width,
                        1e-6f);
            // Bars start at 0 and end at the value.
            const float v = b.element == 2 ? -2.0f : static_cast<float>(b.element);
            // Compared through min and max, because a negative value may give a rectangle whose
            // bottom and top are exchanged.
            EXPECT_FLOAT_EQ(std::min(b.r.bottom, b.r.top), std::min(0.0f, v));
            EXPECT_FLOAT_EQ(std::max(b.r.bottom, b.r.top), std::max(0.0f, v));
        }
    }
    // Plot 4 of four stands at i + 0.2.
    SBars four(std::vector<std::vector<float>>(4, {1.0f, 1.0f}));
    ASSERT_TRUE(four.Draw());
    // The last bar belongs to element 2 of the plot with index 3: 2 - 0.4 + 3 x 0.2 = 2.2.
    EXPECT_NEAR(four.l.bars.back().r.left, 2.2f, 1e-6f);
    EXPECT_TRUE(four.d.hooks.internalErrors.empty()) << four.d.hooks.LastInternalError();
}

TEST(OneVectorLayouts, StackedBarsSplitPositiveAndNegativeValues)
{
    SPlots<C1VPlot, C1VAccBarsLayout> s({{2.0f, m}, {-1.0f, m}, {1.0f, m}}, PL_1V_ACC_BARS);
    // The constructor took -1 to 2 from the single values, but the stack reaches 2 + 1 = 3, so the
    // range is widened before drawing.
    s.d.pane.SetRanges(1.0f, 2.0f, -1.0f, 3.0f);
    ASSERT_TRUE(s.Draw());
    ASSERT_EQ(s.l.bars.size(), 3u);
    // Positive and negative values are stacked apart. The 2 goes from 0 to 2, the -1 down from 0,
    // and the final 1 continues on the 2, not on the sum 1, and so goes from 2 to 3.
    const float expected[3][2] = {{0.0f, 2.0f}, {-1.0f, 0.0f}, {2.0f, 3.0f}};
    for (size_t k = 0; k < 3; ++k) {
        const auto& b = s.l.bars[k];
        EXPECT_EQ(b.element, 1);
        // Stacked bars do not share the width: each takes the full 0.8 around element 1.
        EXPECT_FLOAT_EQ(b.r.left, 0.6f);
        EXPECT_FLOAT_EQ(b.r.right, 1.4f);
        EXPECT_FLOAT_EQ(b.r.bottom, expected[k][0]) << k;
        EXPECT_FLOAT_EQ(b.r.top, expected[k][1]) << k;
    }
    // Element 2 is missing in every plot: no bar.
    EXPECT_TRUE(std::none_of(s.l.bars.begin(), s.l.bars.end(), [](const auto& b) { return b.element == 2; }));
}

TEST(OneVectorLayouts, ACurveIsBrokenByMissingValues)
{
    // A segment needs two present neighbours. In 1, 2, missing, 3 only the first two are joined,
    // and the gap is not bridged; four present values give three segments.
    const struct {
        std::vector<float> v;
        size_t lines;
    } kCases[] = {
        {{1, m, 2, m, 3}, 0}, // alternating: dots only
        {{1, 2, m, 3}, 1},    // one pair of neighbours: one segment
        {{1, 2, 3, 4}, 3},
    };
    for (const auto& c : kCases) {
        SPlots<C1VPlot, C1VCurveLayout> s({c.v}, PL_1V_CURVE);
        ASSERT_TRUE(s.Draw());
        EXPECT_EQ(s.LinesIn(0), c.lines);
    }
}

TEST(OneVectorLayouts, CurveLabelsOnlyWithCurveIdentification)
{
    // The third curve consists of missing values only, to show what happens to a plot that has no
    // place for a label.
    SPlots<C1VPlot, C1VCurveLayout> off({{1, 2, 3}, {3, 2, 1}, {m, m, m}}, PL_1V_CURVE);
    ASSERT_TRUE(off.Draw());
    EXPECT_TRUE(off.l.m_CurveLabels.empty());
    SPlots<C1VPlot, C1VCurveLayout> on({{1, 2, 3}, {3, 2, 1}, {m, m, m}}, PL_1V_CURVE);
    on.d.opt.Set_bCurveID(true);
    ASSERT_TRUE(on.Draw());
    // Each plot has an entry, even the one without values; its bNone flag keeps the entries in
    // step with the plot list.
    ASSERT_EQ(on.l.m_CurveLabels.size(), 3u);
    // Numbered by position in the list; a plot without values gets none.
    EXPECT_TRUE(on.d.HasText("1"));
    EXPECT_TRUE(on.d.HasText("2"));
    EXPECT_TRUE(on.l.m_CurveLabels[2].bNone);
    EXPECT_FALSE(on.l.m_CurveLabels[0].bNone);
}

TEST(OneVectorLayouts, ObjectInformationOfALinePlot)
{
    SBars s({{1.5f, 2.5f}});
    ASSERT_TRUE(s.Draw());
    // Asks for the information on one browser record and compares the whole list of label and
    // value strings, so an extra or missing pair fails as well.
    const auto expect = [&](int32_t plotID, std::vector<std::string> pairs) {
        s.d.pane.plotID = plotID;
        CBrowserInfo e;
        // Browser records count plots and elements from 1, unlike the captured bars, whose plot
        // index starts at 0. The record therefore means the first plot and its second value, 2.5.
        e.m_nPlotNo = 1;
        e.m_nElement = 2;
        std::vector<std::string> out;
        s.l.GetObjectInfo(&e, &out);
        EXPECT_EQ(out, pairs);
    };
    expect(4, {"Number:", "2", "Name:", s.owned[0]->GetCellName(0, 2, 0), "Value:", FormatPlotValue(2.5f)});
    std::string sel;
    s.owned[0]->GetSelectName(sel, 0);
    // Under plot ID 0 the same record gets one more pair with the name of the selection; ID 4
    // leaves it out.
    expect(0, {"Number:", "2", "Name:", s.owned[0]->GetCellName(0, 2, 0), "Value:", FormatPlotValue(2.5f),
               "Sample name:", sel});
}

/// One box plot element from its five statistics and sample count.
struct SBox {
    // Sets the statistics straight into the plot instead of calculating them, so a test can
    // combine any five values with any sample count. The single value given as vector 1 does not
    // have to fit them.
    SBox(std::array<float, 5> stats, float n)
    {
        plot.SetPlotVector(1, Vec({1.0f}));
        // What a calculation would have left behind is filled in by hand: one element, present, at
        // set index 1.
        plot.m_fFirstSetIdx = plot.m_fLastSetIdx = 1.0f;
        plot.m_nElements = plot.m_nPresent = 1;
        // The order has to match the five statistics: minimum, lower quartile, median, upper
        // quartile, maximum.
        CFloatArray* a[5] = {&plot.m_PercMin, &plot.m_Perc25, &plot.m_PercMedium, &plot.m_Perc75,
                             &plot.m_PercMax};
        for (size_t i = 0; i < 5; ++i) {
            // Each array needs its one cell before the value can be written.
            a[i]->SetSize(1, 1);
            (*a[i])(0, 0) = stats[i];
        }
        plot.m_StatNSamp.SetSize(1, 1);
        plot.m_StatNSamp(0, 0) = n;
        d.plots = {&plot};
        // The ordinate runs exactly from the minimum to the maximum, so the whole figure lies
        // inside the range.
        d.pane.SetRanges(1.0f, 1.0f, stats[0], stats[4]);
        d.pane.MakeBrowserList(1);
        d.opt.Set_bShowPlotID(false);
        d.Bind(l);
        l.pSurface = &d.surface;
    }
    /// Lines of the plotting in the plot's colour, the background and the foreground colour.
    std::array<size_t, 3> Lines() const
    {
        // The order of plot colour, background and foreground is the one the expected numbers in
        // the tests use.
        return {l.LinesIn(CUserDC::GetColor(CURVE_COLOR(0))), l.LinesIn(CUserDC::GetColor(GetBkColor())),
                l.LinesIn(CUserDC::GetColor(GetFgColor()))};
    }
    SDrawing d{500, 400};
    CCapture<CBoxLayout> l;
    CBoxPlot plot;
};

TEST(SpreadLayouts, TheBoxFigureFollowsTheSampleCount)
{
    // Few samples are drawn as plain lines in the plot's colour. With 9 samples that colour is
    // used for the filled box only: lines inside it take the background colour so that they stand
    // out, and those outside the foreground colour.
    const struct {
        float n;
        std::array<size_t, 3> lines; // plot colour, background, foreground
        size_t filled;
    } kCases[] = {
        {1, {1, 0, 0}, 0}, // the median only
        {2, {3, 0, 0}, 0}, // maximum, minimum and the line between
        {3, {4, 0, 0}, 0},
        {9, {0, 2, 4}, 1}, // the full box: median and centre inside, limits and whiskers outside
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.n);
        SBox b({1.0f, 2.0f, 3.0f, 4.0f, 5.0f}, c.n);
        ASSERT_TRUE(b.l.DrawPlot(&b.d.dc, nullptr, nullptr));
        const auto lines = b.Lines();
        EXPECT_EQ(lines[0], c.lines[0]);
        EXPECT_EQ(lines[1], c.lines[1]);
        // For 9 samples this makes 4 + 4 = 8 foreground lines.
        EXPECT_EQ(lines[2], c.lines[2] + (c.filled ? 4 : 0)); // the outline is 4 foreground lines
        EXPECT_EQ(b.l.FilledIn(CUserDC::GetColor(CURVE_COLOR(0))), c.filled);
        EXPECT_TRUE(b.d.hooks.internalErrors.empty()) << b.d.hooks.LastInternalError();
    }
    // Both quartiles equal the median, so the box has no height although the sample count asks for
    // the full figure.
    SBox flat({1.0f, 3.0f, 3.0f, 3.0f, 5.0f}, 9);
    ASSERT_TRUE(flat.l.DrawPlot(&flat.d.dc, nullptr, nullptr));
    // A box without height: lines in the foreground colour, nothing filled.
    EXPECT_EQ(flat.Lines()[2], 4u);
    std::vector<std::string> info;
    CBrowserInfo e;
    e.m_nPlotNo = 1;
    e.m_nElement = 1;
    flat.l.GetObjectInfo(&e, &info);
    // Seven pairs of label and value, with the value right after its label. The maximum comes
    // before the minimum, as in the figure from top to bottom.
    ASSERT_EQ(info.size(), 14u);
    EXPECT_EQ(info[4], "Max:");
    EXPECT_EQ(info[5], FormatPlotValue(5.0f));
    EXPECT_EQ(info[12], "Min:");
}

TEST(SpreadLayouts, PredictionBoxesWithDeviationAndRmsep)
{
    // The predicted value is 2 in each case and the box reaches one deviation to each side: 2 - 1
    // = 1 to 2 + 1 = 3. Without a deviation it shrinks to the line at 2. An RMSEP of 0.5 then
    // sticks out above and below, which gives two foreground lines; inside a box of deviation 1 it
    // gives none.
    const struct {
        float dev, rmsep;
        float lo, hi;       // the filled box
        size_t centreLines; // vertical centre lines: background, foreground
        size_t fgLines;
    } kCases[] = {
        {m, 0.5f, 2.0f, 2.0f, 1, 2},    // no deviation: a box of no height, the RMSEP beyond it
        {1.0f, 0.5f, 1.0f, 3.0f, 1, 0}, // RMSEP inside the box only
        {1.0f, m, 1.0f, 3.0f, 0, 0},    // no RMSEP: no centre line
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.dev);
        SDrawing d{500, 400};
        CCapture<CPwDLayout> l;
        CPwDPlot plot;
        plot.SetPlotVector(1, Vec({2.0f}));
        // Vector 1 holds the predicted value and vector 2 its deviation, which may be missing.
        plot.SetPlotVector(2, Vec({c.dev}));
        plot.m_fFirstSetIdx = plot.m_fLastSetIdx = 1.0f;
        // The plot carries the RMSEP in this field; a missing value turns the centre line off.
        plot.m_fMinDeviation = c.rmsep;
        d.plots = {&plot};
        d.pane.SetRanges(1.0f, 1.0f, 0.0f, 4.0f);
        d.pane.MakeBrowserList(1);
        d.opt.Set_bShowPlotID(false);
        d.Bind(l);
        l.pSurface = &d.surface;
        ASSERT_TRUE(l.DrawPlot(&d.dc, nullptr, nullptr));
        ASSERT_EQ(l.bars.size(), 1u);
        EXPECT_FLOAT_EQ(l.bars[0].r.bottom, c.lo);
        EXPECT_FLOAT_EQ(l.bars[0].r.top, c.hi);
        // The line across the box and the centre line in the background, the RMSEP beyond the box
        // and the outline in the foreground.
        EXPECT_EQ(l.LinesIn(CUserDC::GetColor(GetBkColor())), 1 + c.centreLines);
        // Four lines are the outline, which is drawn even around a box without height.
        EXPECT_EQ(l.LinesIn(CUserDC::GetColor(GetFgColor())), 4 + c.fgLines);
        std::vector<std::string> info;
        CBrowserInfo e;
        e.m_nPlotNo = 1;
        e.m_nElement = 1;
        l.GetObjectInfo(&e, &info);
        // Without an RMSEP its pair of label and value is left out: 8 strings instead of 10.
        EXPECT_EQ(info.size(), IsMiss(c.rmsep) ? 8u : 10u);
        // A missing deviation keeps its place in the list and is shown as "m".
        EXPECT_EQ(info[7], IsMiss(c.dev) ? "m" : FormatPlotValue(c.dev));
    }
}

/// A histogram of the values drawn through the whole template.
struct SHistogram {
    // Calculates the histogram and copies its limits to the pane, as the program would have them
    // before drawing.
    explicit SHistogram(const std::vector<float>& v)
    {
        plot.SetPlotVector(1, Vec(v));
        // This comes before SetRanges and MakeBrowserList, which use its results. EXPECT is used
        // because the ASSERT macros return from the function and are not allowed in a constructor.
        EXPECT_EQ(plot.CalculatePlot(), 0);
        d.plots = {&plot};
        d.pane.SetRanges(plot.m_fMin[0], plot.m_fMax[0], 0.0f, plot.m_fMax[1]);
        d.pane.MakeBrowserList(plot.GetNoOfBrowserRecords());
        d.opt.Initialize(PT_HIS);
        d.opt.Set_bShowPlotID(false);
        d.opt.Set_bPlotHeader(false);
        // The statistics block is switched on here, since the tests look for its labels.
        d.opt.Set_bShowPlotStat(true);
        d.Bind(l);
    }
    bool Draw() { return l.DrawPlot(&d.dc, nullptr, nullptr); }
    SDrawing d{500, 400};
    CHisLayout l;
    CHisPlot plot;
};

// Reads a comma-separated table of numbers and skips the heading line. A file that cannot be
// opened gives no rows, and a cell that does not start with a number makes std::stod throw.
std::vector<std::vector<double>> ReadTable(const std::string& name)
{
    std::ifstream in(std::string(VELTRANE_TEST_DATA_DIR) + "/" + name);
    std::vector<std::vector<double>> rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<double> cells;
        std::stringstream ss(line);
        std::string c;
        while (std::getline(ss, c, ','))
            cells.push_back(std::stod(c));
        rows.push_back(cells);
    }
    return rows;
}

TEST(DistributionLayouts, TheNormalCurveAgreesWithR)
{
    std::vector<float> v;
    for (const auto& row : ReadTable("histogram_values.csv"))
        v.push_back(static_cast<float>(row[0]));
    // The call to at throws if the table is empty, so a file that cannot be read ends the test
    // instead of leaving the reference values undefined.
    const auto ref = ReadTable("histogram_curve.csv").at(0); // mean, sd, n, width
    SHistogram h(v);
    ASSERT_TRUE(h.Draw());
    EXPECT_EQ(h.plot.m_nNoOfBars, 11);
    // 200 equal steps need 201 points; the first and the last lie on the ends of the axis.
    ASSERT_EQ(h.l.m_NormalCurve.size(), 201u);
    EXPECT_FLOAT_EQ(h.l.m_NormalCurve.front().x, h.l.m_fAxisStart[AX_X]);
    EXPECT_FLOAT_EQ(h.l.m_NormalCurve.back().x, h.l.m_fAxisEnd[AX_X]);
    const double mean = ref[0], sd = ref[1], n = ref[2], width = ref[3];
    for (const CFloatPoint& p : h.l.m_NormalCurve) {
        const double z = (p.x - mean) / sd;
        // The normal density has area 1. Multiplied by the count and the bar width it gets the
        // area of the bars and can be compared with their heights.
        const double y = std::exp(-0.5 * z * z) / (sd * std::sqrt(2.0 * 3.14159265358979323846)) * n * width;
        // The tolerance is relative for values above 1 and a fixed 1e-5 below, where a relative
        // one would become too strict in the tails.
        EXPECT_NEAR(p.y, y, 1e-5 * std::max(1.0, y)) << p.x;
    }
    for (const char* label : {"Elements:", "Skewness:", "Kurtosis:", "Mean:", "Variance:", "SDev:"})
        EXPECT_TRUE(h.d.HasText(label)) << label;
    // The count is padded to three characters, so 40 has one leading space.
    EXPECT_TRUE(h.d.HasText(" 40"));
    EXPECT_TRUE(h.d.hooks.internalErrors.empty()) << h.d.hooks.LastInternalError();
}

TEST(DistributionLayouts, AHistogramOfOneValueHasOnlyItsCount)
{
    // Only one of the three values is present. It has no spread, so the curve and the other
    // statistics are left out, and the count is 1, not 3.
    SHistogram h({2.5f, m, m});
    ASSERT_TRUE(h.Draw());
    EXPECT_TRUE(h.l.m_NormalCurve.empty());
    EXPECT_TRUE(h.d.HasText("Elements:"));
    EXPECT_FALSE(h.d.HasText("Skewness:"));
    EXPECT_FALSE(h.d.HasText("Mean:"));
    EXPECT_TRUE(h.d.HasText("  1"));
}

TEST(DistributionLayouts, BarsNameTheirIntervalAndCount)
{
    SHistogram h({1.0f, 2.0f, 2.1f, 2.2f, 9.0f, 10.0f});
    // Set after the constructor has calculated the plot and sized the browser list, but before the
    // drawing that makes the bars.
    h.plot.SetNoOfBars(3);
    ASSERT_TRUE(h.Draw());
    std::map<int32_t, std::string> labels;
    // Hidden records are passed over; what remains are the records of the bars drawn.
    for (const auto& e : h.d.pane.state.m_BrowserList)
        if (!e->m_bHidden)
            labels[e->m_nElement] = e->m_sLabel;
    ASSERT_EQ(labels.size(), 3u);
    // Start and width are read from the plot, so the expected texts do not depend on how it chose
    // its limits.
    const float w = h.plot.m_fBarWidth, x0 = h.plot.m_fMin[0];
    // The values 1, 2, 2.1 and 2.2 fall into the first bar, none into the second, and 9 and 10
    // into the third. The empty bar still has its record and label.
    EXPECT_EQ(labels[1], FormatPlotValue(x0) + " - " + FormatPlotValue(x0 + w) + " (4 Elements)");
    EXPECT_EQ(labels[2], FormatPlotValue(x0 + w) + " - " + FormatPlotValue(x0 + 2 * w) + " (0 Elements)");
    EXPECT_EQ(labels[3], FormatPlotValue(x0 + 2 * w) + " - " + FormatPlotValue(x0 + 3 * w) + " (2 Elements)");
    // Here each bar holds one value, which calls for the singular form of the label.
    SHistogram one({1.0f, 5.0f, 9.0f});
    one.plot.SetNoOfBars(3);
    ASSERT_TRUE(one.Draw());
    EXPECT_NE(one.d.pane.state.m_BrowserList[0]->m_sLabel.find(" (1 Element)"), std::string::npos);
    std::vector<std::string> info;
    one.l.GetObjectInfo(one.d.pane.state.m_BrowserList[0].get(), &info);
    EXPECT_EQ(info, (std::vector<std::string>{"Bar Number:", "1",
                                              "Interval:", one.d.pane.state.m_BrowserList[0]->m_sLabel}));
}

/// A normal probability plot of the values.
struct SProbability {
    // Both axes take their limits from the calculated plot, so CalculatePlot has to run before
    // SetRanges.
    explicit SProbability(const std::vector<float>& v)
    {
        plot.SetPlotVector(1, Vec(v));
        EXPECT_EQ(plot.CalculatePlot(), 0);
        d.plots = {&plot};
        d.pane.SetRanges(plot.m_fMin[0], plot.m_fMax[0], plot.m_fMin[1], plot.m_fMax[1]);
        d.pane.MakeBrowserList(plot.GetNoOfBrowserRecords());
        d.opt.Initialize(PT_CND);
        d.opt.Set_bShowPlotID(false);
        d.opt.Set_bPlotHeader(false);
        d.Bind(l);
    }
    SDrawing d{500, 400};
    CCNDLayout l;
    CCNDPlot plot;
};

TEST(DistributionLayouts, ThreeValuesLabelEveryPoint)
{
    SProbability p({3.0f, 1.0f, 2.0f});
    ASSERT_TRUE(p.l.DrawPlot(&p.d.dc, nullptr, nullptr));
    EXPECT_EQ(p.l.m_nLabelDiv, 16);
    // The point at place i of n stands at (i - 0.5) / n: for three values 0.5 / 3 = 16.67, 1.5 / 3
    // = 50 and 2.5 / 3 = 83.33 percent.
    for (const char* label : {" 16.67", " 50.00", " 83.33"})
        EXPECT_TRUE(p.d.HasText(label)) << label;
    // Points are browsed by their place before sorting.
    std::vector<int32_t> elements;
    for (const auto& e : p.d.pane.state.m_BrowserList)
        elements.push_back(e->m_nElement);
    // Sorted, the values are 1, 2, 3; in the input 3, 1, 2 they stood at places 2, 3 and 1.
    EXPECT_EQ(elements, (std::vector<int32_t>{2, 3, 1}));
    std::vector<std::string> info;
    p.l.GetObjectInfo(p.d.pane.state.m_BrowserList[0].get(), &info);
    ASSERT_EQ(info.size(), 6u);
    // The last string is the probability of the lowest point, 100 / 6 = 16.67 percent.
    EXPECT_EQ(info[5], FormatPlotValue(100.0f / 6.0f));
    EXPECT_TRUE(p.d.hooks.internalErrors.empty()) << p.d.hooks.LastInternalError();
}

TEST(DistributionLayouts, AnEvenCountLabelsNoCentreButTheGridHasItsLine)
{
    // Four values stand at 12.5, 37.5, 62.5 and 87.5 percent, so no point lies at 50.
    SProbability p({4.0f, 1.0f, 3.0f, 2.0f});
    p.d.opt.Set_bGrid(true);
    ASSERT_TRUE(p.l.DrawPlot(&p.d.dc, nullptr, nullptr));
    EXPECT_FALSE(p.d.HasText(" 50.00"));
    EXPECT_TRUE(p.d.HasText(" 12.50"));
    EXPECT_TRUE(p.d.HasText(" 87.50"));
    // The grid's line at ordinate 0 crosses the plot.
    const SDevRect& f = p.d.pane.state.m_rcFrame;
    // Ordinate 0 is the normal score of 50 percent; its device row is what the grid line is
    // searched by.
    const int32_t y0 = p.d.dc.WindowToDevice(CFloatPoint(0.0f, 0.0f)).y;
    bool bZero = false;
    // Both ends must lie on that row, and the line must be longer than half the frame, which keeps
    // short marks on the axis from passing as the grid line.
    for (const Rec& r : p.d.surface.Of(Kind::Line))
        bZero = bZero || (r.pts[0].y == y0 && r.pts[1].y == y0 &&
                          std::abs(r.pts[1].x - r.pts[0].x) > (f.right - f.left) / 2);
    EXPECT_TRUE(bZero);
}

TEST(DistributionLayouts, NoPositiveOrdinateKeepsTheLabelStep)
{
    SProbability p({3.0f, 1.0f, 2.0f});
    p.d.hooks.SetContinueOnInternalError(true);
    // CalcLabelStep is called without a drawing, so the plot and the two counts it works with are
    // set by hand.
    p.l.m_pPlot = &p.plot;
    p.l.m_nPresentCount = 3;
    p.l.m_nPositionCount = 3;
    // All scores become negative, so the search for the ordinates next to the centre finds none on
    // the positive side.
    for (int32_t i = 0; i < 3; ++i)
        p.plot.m_NormScore(i, 0) = -1.0f;
    p.l.CalcLabelStep();
    // The failed search is reported once and the step stays at 16, so the labels can still be
    // drawn.
    EXPECT_EQ(p.l.m_nLabelDiv, 16);
    ASSERT_EQ(p.d.hooks.internalErrors.size(), 1u);
    EXPECT_NE(p.d.hooks.LastInternalError().find("CCNDLayout::SmallestNegativeOrd"), std::string::npos);
}

} // namespace
