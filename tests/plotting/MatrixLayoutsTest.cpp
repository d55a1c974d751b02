// The matrix map and contour layouts on the recording surface: cell colours by band and the
// browser entries of present and missing cells, contour segments, markers and labels, the one-row
// refusal, and the response-surface clipping, mixture texts and border.

#include "CaptureLayout.h"
#include "LayoutFixture.h"

#include "plotting/MatrixLayouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace plotting_test;

namespace {

constexpr float m = fMissing;

/// CCapture with the counts of the map and contour tests.
template <class T>
class CMapCapture : public CCapture<T> {
public:
    using CCapture<T>::Made;
    size_t LinesIn(PlotColor c) const
    {
        size_t n = 0;
        for (const Rec& r : Made(Kind::Line))
            n += r.pen.color == c;
        return n;
    }
    /// The grid points (row, column) with marker pixels in a colour at their centre.
    std::set<std::pair<int32_t, int32_t>> MarkedIn(PlotColor c) const
    {
        std::set<std::pair<int32_t, int32_t>> out;
        for (int32_t r = this->m_nRowFirst; r <= this->m_nRowLast; ++r)
            for (int32_t col = this->m_nColFirst; col <= this->m_nColLast; ++col) {
                const SDevPoint p =
                    this->m_pDC->WindowToDevice(CFloatPoint(static_cast<float>(col), static_cast<float>(r)));
                for (const Rec& rec : Made(Kind::Pixel))
                    if (rec.color == c && std::abs(rec.pts[0].x - p.x) <= 2 &&
                        std::abs(rec.pts[0].y - p.y) <= 2)
                        out.insert({r, col});
            }
        return out;
    }
    size_t DottedLines() const
    {
        size_t n = 0;
        for (const Rec& r : Made(Kind::Line))
            n += r.pen.style == EPenStyle::Dot;
        return n;
    }
};

/// A pane that also records the stopped timer.
class CTimerPane : public CTestPane {
public:
    void KillDrawTimer(int32_t nId) override { killed.push_back(nId); }
    std::vector<int32_t> killed;
};

/// One matrix drawn through the whole template by layout L, with the shown rows, columns and z range.
template <class L>
struct SMatrix {
    SMatrix(const std::vector<std::vector<float>>& rows, float z0, float z1)
    {
        plot.SetPlotVector(1, Matrix(rows));
        plot.m_nNoOfRows = static_cast<int32_t>(rows.size());
        plot.m_nNoOfCols = static_cast<int32_t>(rows[0].size());
        plot.CalculatePlot();
        d.plots = {&plot};
        Shown(1.0f, static_cast<float>(rows.size()), 1.0f, static_cast<float>(rows[0].size()), z0, z1);
        d.pane.MakeBrowserList(plot.m_nNoOfRows * plot.m_nNoOfCols);
        d.opt.Initialize(PT_MAT);
        d.opt.Set_bShowPlotID(false);
        d.opt.Set_bPlotHeader(false);
        d.Bind(l);
        l.pSurface = &d.surface;
    }
    /// The pane's X range holds rows, Y columns, Z values.
    void Shown(float r0, float r1, float c0, float c1, float z0, float z1)
    {
        d.pane.SetRanges(r0, r1, c0, c1);
        auto& s = d.pane.state;
        s.m_fCurMin[2] = s.m_fDataMin[2] = s.m_fFullMin[2] = z0;
        s.m_fCurMax[2] = s.m_fDataMax[2] = s.m_fFullMax[2] = z1;
    }
    bool Draw(void* pView = nullptr, int32_t* pTimer = nullptr) { return l.DrawPlot(&d.dc, pView, pTimer); }
    PlotColor Scale(int32_t k) const { return CUserDC::GetColor(SCALE_COLOR(k)); }

    SDrawing d{500, 400};
    CMapCapture<L> l;
    CMatPlot plot;
};

} // namespace

TEST(MatrixMap, CellsTakeTheirBandColourAndMissingCellsAnEmptyEntry)
{
    // Z shown 0..10 in five bands of 2; -5 lies below the scale's minimum.
    SMatrix<CMapLayout> s({{-5.0f, 1.0f, 2.0f}, {3.0f, m, 10.0f}}, 0.0f, 10.0f);
    ASSERT_TRUE(s.Draw());
    std::vector<PlotColor> fills;
    for (const Rec& r : s.l.Made(Kind::Rectangle))
        if (r.brush.bSolid)
            fills.push_back(r.brush.color);
    const std::vector<PlotColor> expected{s.Scale(0), s.Scale(0), s.Scale(1), s.Scale(1), s.Scale(4)};
    EXPECT_EQ(fills, expected);
    const auto& list = s.d.pane.state.m_BrowserList;
    ASSERT_EQ(list.size(), 6u);
    // Row-major: the cell below the minimum has its entry, the missing cell (2, 2) an empty one.
    EXPECT_FALSE(list[0]->m_bHidden);
    EXPECT_TRUE(list[0]->m_bInside);
    EXPECT_EQ(list[0]->m_nElement, CBrowserInfo::CellElement(1, 1));
    EXPECT_TRUE(list[4]->m_bHidden);
    EXPECT_FALSE(list[5]->m_bHidden);
    EXPECT_EQ(list[5]->m_nElement, CBrowserInfo::CellElement(2, 3));

    std::vector<std::string> info;
    s.l.GetObjectInfo(list[5].get(), &info);
    ASSERT_EQ(info.size(), 6u);
    EXPECT_EQ(info[0], "Row:");
    EXPECT_EQ(info[2], "Col:");
    EXPECT_EQ(info[4], "Value:");
    EXPECT_EQ(info[5], FormatPlotValue(10.0f));
    EXPECT_TRUE(s.d.hooks.internalErrors.empty()) << s.d.hooks.LastInternalError();
}

TEST(MatrixContour, SegmentsMarkersAndLabels)
{
    const struct {
        const char* name;
        std::vector<std::vector<float>> rows;
        float z0, z1;
        size_t lines, labels;
        std::set<std::pair<int32_t, int32_t>> markers;
    } kCases[] = {
        // Four crossings at every level: no segment, no label; both corners at 10 are marked.
        {"saddle", {{0.0f, 10.0f}, {10.0f, 0.0f}}, 0.0f, 10.0f, 0, 0, {{1, 2}, {2, 1}}},
        // No width: no level is crossed; every point equal to the maximum is marked.
        {"flat range", {{4.0f, 4.0f}, {1.0f, 4.0f}}, 4.0f, 4.0f, 0, 0, {{1, 1}, {1, 2}, {2, 2}}},
        // One segment per level and cell row.
        {"ramp", {{0.0f, 10.0f}, {0.0f, 10.0f}}, 0.0f, 10.0f, 10, 10, {{1, 2}, {2, 2}}},
        // Levels above the data have no segment and no label.
        {"levels above the data", {{0.0f, 10.0f}, {0.0f, 10.0f}}, 0.0f, 20.0f, 5, 5, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SMatrix<CContourLayout> s(c.rows, c.z0, c.z1);
        ASSERT_TRUE(s.Draw());
        size_t lines = 0;
        for (int32_t k = 0; k < 5; ++k)
            lines += s.l.LinesIn(s.Scale(k));
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(s.l.m_ContourLabels.size(), c.labels);
        EXPECT_EQ(s.l.MarkedIn(s.Scale(4)), c.markers);
        EXPECT_TRUE(s.d.hooks.internalErrors.empty()) << s.d.hooks.LastInternalError();
    }

    // Levels 2i and 2i + 1 share scale colour i.
    SMatrix<CContourLayout> ramp({{0.0f, 10.0f}, {0.0f, 10.0f}}, 0.0f, 10.0f);
    ASSERT_TRUE(ramp.Draw());
    for (int32_t k = 0; k < 5; ++k)
        EXPECT_EQ(ramp.l.LinesIn(ramp.Scale(k)), 2u) << k;
}

TEST(MatrixContour, ALevelIsLabelledOnceAtItsFlattestCell)
{
    // Levels 0.25, 0.75, 1.25, ...: 1.25 crosses the first column's cells of rows 1 to 3, and the
    // cell of row 1 is the flattest.
    SMatrix<CContourLayout> s({{0.0f, 2.0f}, {0.0f, 2.0f}, {0.0f, 8.0f}, {0.0f, 8.0f}}, 0.0f, 5.0f);
    ASSERT_TRUE(s.Draw());
    const auto it = std::find_if(s.l.m_ContourLabels.begin(), s.l.m_ContourLabels.end(),
                                 [](const CContourLabel& l) { return l.fLevel == 1.25f; });
    ASSERT_NE(it, s.l.m_ContourLabels.end());
    EXPECT_FLOAT_EQ(it->fX, 1.625f);
    EXPECT_FLOAT_EQ(it->fY, 1.5f);
    EXPECT_EQ(std::abs(it->nAngle), 90);
    EXPECT_EQ(CContourLayout::LabelText(1.25f), " 1.250 ");
    // The labels come after everything else, each on an opaque box of the background colour.
    const std::vector<Rec> texts = s.l.Made(Kind::Text);
    ASSERT_EQ(texts.size(), s.l.m_ContourLabels.size());
    const bool bFound =
        std::any_of(texts.begin(), texts.end(), [](const Rec& r) { return r.text == " 1.250 "; });
    EXPECT_TRUE(bFound);
    size_t last = 0, boxes = 0;
    for (size_t i = s.l.from; i < s.l.to; ++i) {
        const Rec& r = s.d.surface.records[i];
        if (r.kind == Kind::Line || r.kind == Kind::Pixel)
            last = i;
        if ((r.kind == Kind::Polygon || r.kind == Kind::Rectangle) && r.brush.bSolid &&
            r.brush.color == CUserDC::GetBkgndColor())
            ++boxes;
    }
    EXPECT_EQ(boxes, texts.size());
    for (size_t i = s.l.from; i < last; ++i)
        EXPECT_NE(s.d.surface.records[i].kind, Kind::Text);
    EXPECT_TRUE(s.d.hooks.internalErrors.empty()) << s.d.hooks.LastInternalError();
}

TEST(MatrixContour, OneShownRowIsRefusedAfterThePaint)
{
    SMatrix<CContourLayout> s({{0.0f, 1.0f, 2.0f}, {3.0f, 4.0f, 5.0f}}, 0.0f, 5.0f);
    CTimerPane pane;
    pane.MakeBrowserList(6);
    s.l.Init(&pane, &s.d.doc, &s.d.plots, &s.d.opt);
    pane.SetRanges(2.0f, 2.0f, 1.0f, 3.0f);
    pane.state.m_fCurMin[2] = 0.0f;
    pane.state.m_fCurMax[2] = 5.0f;
    int32_t nTimer = 7, nView = 0;
    ASSERT_TRUE(s.Draw(&nView, &nTimer));
    ASSERT_EQ(s.d.hooks.boxes.size(), 1u);
    EXPECT_EQ(s.d.hooks.boxes[0].text, "Can't plot contour of a matrix with only 1 row");
    EXPECT_EQ(pane.killed, std::vector<int32_t>{7});
    EXPECT_EQ(nTimer, 0);
    EXPECT_TRUE(s.l.Made(Kind::Line).empty());
    EXPECT_TRUE(s.l.Made(Kind::Pixel).empty());
}

namespace {

/// A 25 x 25 response surface z = column over real axes 0..1, with row 1 outside the region and a
/// square feasible polygon (clockwise, in cell units from 0, b upwards).
struct SSurface : SMatrix<CContourLayout> {
    explicit SSurface(int32_t nKind) : SMatrix<CContourLayout>(Grid(), 0.0f, 25.0f)
    {
        plot.m_bRespSurf = true;
        plot.m_nSurfaceTypeRS = nKind;
        plot.m_afRangeRS = {0.0f, 1.0f, 0.0f, 1.0f};
        plot.m_pMissRS = std::make_unique<CMatPlot::MissTable>();
        for (auto& cell : (*plot.m_pMissRS)[0])
            cell = true;
        plot.m_afBorderRS.SetSize(4, 2);
        const float sq[4][2] = {{4, 4}, {4, 20}, {20, 20}, {20, 4}};
        for (int32_t k = 0; k < 4; ++k) {
            plot.m_afBorderRS(k, 0) = sq[k][0];
            plot.m_afBorderRS(k, 1) = sq[k][1];
        }
        plot.m_asLabelRS = {"A", "B", "C", "[0:1]", "[0:0.5]", "[0.1:1]", "0", "1", "0", "0.5", "0.1", "1"};
        // The pane's X holds the rows' real range, Y the columns'.
        Shown(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 25.0f);
    }
    static std::vector<std::vector<float>> Grid()
    {
        std::vector<std::vector<float>> g(25, std::vector<float>(25));
        for (auto& row : g)
            for (size_t c = 0; c < 25; ++c)
                row[c] = static_cast<float>(c + 1);
        return g;
    }
    /// The clipping polygon: the background-filled polygon of the Plot step.
    std::vector<SDevPoint> Clip() const
    {
        for (const Rec& r : l.Made(Kind::Polygon))
            if (r.brush.bSolid && r.brush.color == CUserDC::GetBkgndColor() && r.pts.size() > 4)
                return r.pts;
        return {};
    }
};

/// The winding number of a closed device polygon about a point.
int32_t Winding(const std::vector<SDevPoint>& pts, double x, double y)
{
    int32_t w = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const SDevPoint a = pts[i], b = pts[(i + 1) % pts.size()];
        const double cross = (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y);
        if (a.y <= y && b.y > y && cross > 0)
            ++w;
        else if (a.y > y && b.y <= y && cross < 0)
            --w;
    }
    return w;
}

} // namespace

TEST(ResponseSurfaceContour, KindsClipDrawTheirDetailsAndKeepLabelsInside)
{
    const struct {
        int32_t kind;
        bool clip, triangle, border, labelInRow1;
    } kCases[] = {
        {1, false, false, false, true},
        {2, true, false, true, false},
        {0, true, true, true, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.kind);
        SSurface s(c.kind);
        ASSERT_TRUE(s.Draw());
        const std::vector<SDevPoint> clip = s.Clip();
        EXPECT_EQ(!clip.empty(), c.clip);
        EXPECT_EQ(s.d.HasText("A=1"), c.triangle);
        EXPECT_EQ(s.d.HasText("C [0.1:1]"), c.triangle);
        EXPECT_EQ(s.l.DottedLines(), c.border ? 4u : 0u);
        ASSERT_FALSE(s.l.m_ContourLabels.empty());
        // Every cell is as steep as any other: the first crossing cell wins unless it touches row 1.
        const float fRow1 = s.plot.ToFloatScale(1, 1.5f);
        for (const CContourLabel& label : s.l.m_ContourLabels)
            EXPECT_EQ(std::fabs(label.fY - fRow1) < 1e-5f, c.labelInRow1) << label.fLevel;
        if (!clip.empty()) {
            // The clockwise feasible square stays unpainted, the plot window around it is blanked.
            const SDevPoint in = s.d.dc.WindowToDevice(
                CFloatPoint(s.plot.ToFloatScale(0, 13.0f), s.plot.ToFloatScale(1, 13.0f)));
            const SDevPoint out = s.d.dc.WindowToDevice(
                CFloatPoint(s.plot.ToFloatScale(0, 2.0f), s.plot.ToFloatScale(1, 23.0f)));
            EXPECT_EQ(Winding(clip, in.x + 0.5, in.y + 0.5), 0);
            EXPECT_NE(Winding(clip, out.x + 0.5, out.y + 0.5), 0);
        }
        // Component texts after the clipping, the level labels last.
        size_t clipAt = 0, textA = 0, firstLabel = 0;
        for (size_t i = s.l.from; i < s.l.to; ++i) {
            const Rec& r = s.d.surface.records[i];
            if (r.kind == Kind::Polygon && r.pts.size() > 4 && !clipAt)
                clipAt = i;
            if (r.kind == Kind::Text && r.text == "A=1")
                textA = i;
            if (r.kind == Kind::Text && r.text.front() == ' ' && !firstLabel)
                firstLabel = i;
        }
        if (c.triangle) {
            EXPECT_GT(textA, clipAt);
            EXPECT_GT(firstLabel, textA);
        }
        EXPECT_TRUE(s.d.hooks.internalErrors.empty()) << s.d.hooks.LastInternalError();
    }
}

namespace {

/// A 25 x 25 response surface over real axes X 10..20 (columns) and Y 0..1 (rows), drawn by L.
template <class L>
struct SFloatAxes : SMatrix<L> {
    SFloatAxes() : SMatrix<L>(SSurface::Grid(), 0.0f, 25.0f)
    {
        this->plot.m_bRespSurf = true;
        this->plot.m_nSurfaceTypeRS = 1;
        this->plot.m_afRangeRS = {10.0f, 20.0f, 0.0f, 1.0f};
        this->plot.m_pMissRS = std::make_unique<CMatPlot::MissTable>();
        this->Shown(0.0f, 1.0f, 10.0f, 20.0f, 0.0f, 25.0f);
    }
    /// Drags a rectangle between two points given in axis values and draws again.
    bool Zoom(float x0, float y0, float x1, float y1)
    {
        CUserDC& dc = this->d.dc;
        dc.SetViewport(this->l.GetPlotViewport());
        dc.SetWindow(this->l.GetPlotWindow());
        const SDevPoint a = dc.WindowToDevice(CFloatPoint(x0, y0));
        const SDevPoint b = dc.WindowToDevice(CFloatPoint(x1, y1));
        this->d.pane.state.m_rcZoomFrame = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                                            std::max(a.y, b.y)};
        this->l.CalcPlotRange();
        return this->Draw();
    }
};

template <class L>
void ExpectZoomInAxisValues()
{
    SFloatAxes<L> s;
    ASSERT_TRUE(s.Draw());
    EXPECT_EQ(s.l.m_nRowFirst, 1);
    EXPECT_EQ(s.l.m_nRowLast, 25);
    ASSERT_TRUE(s.Zoom(12.0f, 0.8f, 16.0f, 0.2f));
    // The pane's X range (rows) holds Y values, its Y range (columns) X values.
    const CSubViewState& st = s.d.pane.state;
    const float tolY = 0.01f, tolX = 0.1f; // a pixel or two
    EXPECT_NEAR(st.m_fCurMin[0], 0.2f, tolY);
    EXPECT_NEAR(st.m_fCurMax[0], 0.8f, tolY);
    EXPECT_NEAR(st.m_fCurMin[1], 12.0f, tolX);
    EXPECT_NEAR(st.m_fCurMax[1], 16.0f, tolX);
    // The next drawing shows the grid points inside: columns at 12 and 16 are 5.8 and 15.4, rows
    // at 0.8 and 0.2 are 5.8 and 20.2.
    EXPECT_EQ(s.l.m_nColFirst, 6);
    EXPECT_EQ(s.l.m_nColLast, 15);
    EXPECT_EQ(s.l.m_nRowFirst, 6);
    EXPECT_EQ(s.l.m_nRowLast, 20);
    EXPECT_NEAR(s.l.m_fViewRange[0][0], 12.0f, tolX);
    EXPECT_NEAR(s.l.m_fViewRange[0][1], 16.0f, tolX);
    // A second rectangle inside the first narrows further.
    ASSERT_TRUE(s.Zoom(13.0f, 0.6f, 15.0f, 0.4f));
    EXPECT_NEAR(st.m_fCurMin[0], 0.4f, tolY);
    EXPECT_NEAR(st.m_fCurMax[0], 0.6f, tolY);
    EXPECT_NEAR(st.m_fCurMin[1], 13.0f, tolX);
    EXPECT_NEAR(st.m_fCurMax[1], 15.0f, tolX);
    EXPECT_TRUE(s.d.hooks.internalErrors.empty()) << s.d.hooks.LastInternalError();
}

} // namespace

TEST(ResponseSurfaceZoom, ARectangleOnAMapBecomesRangesInAxisValues)
{
    ExpectZoomInAxisValues<CMapLayout>();
}

TEST(ResponseSurfaceZoom, ARectangleOnAContourBecomesRangesInAxisValues)
{
    ExpectZoomInAxisValues<CContourLayout>();
}

TEST(MatrixMap, AbscissaLabelsStandUnderTheirCells)
{
    for (int32_t nCols : {2, 5, 12}) {
        SCOPED_TRACE(nCols);
        std::vector<std::vector<float>> rows(2, std::vector<float>(static_cast<size_t>(nCols)));
        for (auto& row : rows)
            for (int32_t c = 0; c < nCols; ++c)
                row[static_cast<size_t>(c)] = static_cast<float>(c);
        SMatrix<CMapLayout> s(rows, 0.0f, static_cast<float>(nCols));
        s.d.opt.Set_nLabelLayout(LL_VALUE);
        ASSERT_TRUE(s.Draw());
        // The cells of the first row, left to right.
        std::vector<double> cells;
        for (const Rec& r : s.l.Made(Kind::Rectangle))
            if (r.brush.bSolid && cells.size() < static_cast<size_t>(nCols))
                cells.push_back((r.rect.left + r.rect.right) / 2.0);
        ASSERT_EQ(cells.size(), static_cast<size_t>(nCols));
        std::sort(cells.begin(), cells.end());
        // The abscissa's labels: the lowest row of texts, centred on their positions.
        int32_t yLow = 0;
        for (const Rec& r : s.d.Texts())
            yLow = std::max(yLow, r.pts[0].y);
        // Label k (the column's number) stands over the centre of column k.
        size_t nLabels = 0;
        for (const Rec& r : s.d.Texts()) {
            if (r.pts[0].y != yLow)
                continue;
            const int32_t k = std::stoi(r.text);
            ASSERT_GE(k, 1) << r.text;
            ASSERT_LE(k, nCols) << r.text;
            EXPECT_NEAR(r.pts[0].x + 3.5 * static_cast<double>(r.text.size()),
                        cells[static_cast<size_t>(k - 1)], 1.0)
                << r.text;
            ++nLabels;
        }
        EXPECT_GE(nLabels, 2u);
    }
}
