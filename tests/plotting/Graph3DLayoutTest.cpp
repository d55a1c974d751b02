// The three-dimensional layouts on the recording surface: the base's scaling, projection, face test
// and tick count; the scales and arrows by viewpoint; what rotation leaves drawn; the bar order and
// floor grid; the three-variable scatter's grouping; the landscape's line direction, colour bands
// and an all-missing surface.

#include "CaptureLayout.h"
#include "LayoutFixture.h"

#include "plotting/Graph3DLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

using namespace plotting_test;

namespace {

constexpr float m = fMissing;

void SetRanges(CTestPane& pane, const std::array<float, 3>& lo, const std::array<float, 3>& hi)
{
    pane.state.m_fCurMin = pane.state.m_fDataMin = pane.state.m_fFullMin = lo;
    pane.state.m_fCurMax = pane.state.m_fDataMax = pane.state.m_fFullMax = hi;
}

/// A matrix drawn by layout L at a viewpoint.
template <class L>
struct SMatrix3D {
    SMatrix3D(const std::vector<std::vector<float>>& rows, float z0, float z1, int32_t nRight = -25,
              int32_t nUp = 35)
    {
        plot.SetPlotVector(1, Matrix(rows));
        plot.m_nNoOfRows = static_cast<int32_t>(rows.size());
        plot.m_nNoOfCols = static_cast<int32_t>(rows[0].size());
        plot.CalculatePlot();
        plot.m_nRightAngle = nRight;
        plot.m_nUpAngle = nUp;
        d.plots = {&plot};
        SetRanges(d.pane, {1.0f, 1.0f, z0},
                  {static_cast<float>(rows.size()), static_cast<float>(rows[0].size()), z1});
        d.pane.MakeBrowserList(plot.m_nNoOfRows * plot.m_nNoOfCols);
        d.opt.Initialize(PT_MAT);
        d.opt.Set_bShowPlotID(false);
        d.opt.Set_bPlotHeader(false);
        d.Bind(l);
        l.pSurface = &d.surface;
    }
    bool Draw() { return l.DrawPlot(&d.dc, nullptr, nullptr); }
    std::vector<Rec> Made(Kind k) const { return l.Made(k); }
    SDrawing d{500, 400};
    CCapture<L> l;
    CMatPlot plot;
};

/// A bare base on a 1000 x 1000 unit box at a viewpoint.
struct SBase : C3DGraphLayout {
    bool PreInitPlot() override { return true; }
    void Plot() override {}
};

} // namespace

TEST(Graph3DBase, ScalingProjectionFacesAndTicks)
{
    SDrawing d(400, 300);
    SBase b;
    b.m_nPlotType = PT_3V;
    b.m_nLayout = PL_3V;
    d.Bind(b);
    b.m_fViewRange = {{{0.0f, 1.0f}, {-5.0f, 2.0f}, {3.0f, 4.0f}}};
    b.EqualScaling();
    for (const auto& r : b.m_fViewRange) {
        EXPECT_EQ(r[0], -5.0f);
        EXPECT_EQ(r[1], 4.0f);
    }

    // A z range of no width: the Z scale factor falls back to Lz itself.
    b.m_fAxisStart = {0.0f, 0.0f, 2.0f};
    b.m_fAxisEnd = {10.0f, 10.0f, 2.0f};
    b.SetView(0, 0, 0.0f, false);
    EXPECT_FLOAT_EQ(b.m_Transform[2][2], 1000.0f);
    EXPECT_FLOAT_EQ(b.m_Transform[0][0], 100.0f);

    // Right 0, up 0: the eye on the positive x axis; a point in the eye plane keeps its eye
    // coordinates, one behind the eye is not visible.
    b.ResetMatrices();
    b.SetViewAngles(0, 0, 100.0f, 100.0f);
    float x = 0.0f, y = 0.0f;
    bool bVisible = false;
    b.ProjectPoint(100.0f, 7.0f, 3.0f, x, y, bVisible);
    EXPECT_TRUE(bVisible);
    EXPECT_NEAR(x, 7.0f, 1e-4f);
    EXPECT_NEAR(y, 3.0f, 1e-4f);
    b.ProjectPoint(150.0f, 7.0f, 3.0f, x, y, bVisible);
    EXPECT_FALSE(bVisible);
    b.ProjectPoint(50.0f, 7.0f, 3.0f, x, y, bVisible);
    EXPECT_TRUE(bVisible);
    EXPECT_NEAR(x, 14.0f, 1e-4f);

    // Faces by winding: the face x = 0 wound towards the eye is seen at atan(1/100) from its
    // normal, wound the other way it turns its back; an edge-on face (the plane z = 0 holds the
    // eye) is hidden in both windings, and so is a degenerate one.
    const float fNear = std::atan(1.0f / 100.0f) * 180.0f / 3.14159265f;
    const struct {
        SPoint3 a, b, c;
        float fAngle;
        bool bVisible;
    } kFaces[] = {
        {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, fNear, true},
        {{0, 1, 1}, {0, 1, 0}, {0, 0, 0}, 180.0f - fNear, false},
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, 90.0f, false},
        {{1, 1, 0}, {1, 0, 0}, {0, 0, 0}, 90.0f, false},
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 90.0f, false},
    };
    for (const auto& f : kFaces) {
        SCOPED_TRACE(f.fAngle);
        EXPECT_NEAR(b.FaceAngle(f.a, f.b, f.c), f.fAngle, 1e-3f);
        EXPECT_EQ(b.IsFaceVisible(f.a, f.b, f.c), f.bVisible);
    }

    // Ticks by the drawing area's diagonal: 20 inches and 1 inch.
    const struct {
        int32_t w, h, ppi, expected;
    } kSizes[] = {{1152, 864, 72, 10}, {48, 36, 60, 1}};
    for (const auto& s : kSizes) {
        CRecordingSurface surface(s.w, s.h, s.ppi);
        CUserDC dc(surface, false, s.w, s.h, 1, 0);
        b.m_pDC = &dc;
        EXPECT_EQ(b.PreferredNoOfEqui(AX_X), s.expected) << s.w;
    }
    b.m_pDC = &d.dc;
    EXPECT_TRUE(d.hooks.internalErrors.empty()) << d.hooks.LastInternalError();
}

TEST(Graph3DBase, TheUnitBoxCornersProjectAsTheReferenceComputes)
{
    // tests/reference/plotting_unit_box.py: right, up, corner x, y, z, projected x, y, visible.
    std::ifstream in(std::string(VELTRANE_TEST_DATA_DIR) + "/unit_box_corners.csv");
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    SDrawing d(400, 300);
    SBase b;
    b.m_nPlotType = PT_3V;
    b.m_nLayout = PL_3V;
    d.Bind(b);
    b.m_fAxisStart = {0.0f, 0.0f, 0.0f};
    b.m_fAxisEnd = {1.0f, 1.0f, 1.0f};
    int nRows = 0;
    while (std::getline(in, line)) {
        std::vector<double> v;
        for (size_t p = 0; p <= line.size();) {
            const size_t e = std::min(line.find(',', p), line.size());
            double x = 0;
            std::from_chars(line.data() + p, line.data() + e, x);
            v.push_back(x);
            p = e + 1;
        }
        ASSERT_EQ(v.size(), 8u) << line;
        b.SetView(int32_t(v[0]), int32_t(v[1]), 0.0f, false);
        float x = 0, y = 0;
        bool bVisible = false;
        b.ProjectPoint(float(v[2]), float(v[3]), float(v[4]), x, y, bVisible);
        EXPECT_NEAR(x, v[5], 0.01) << line;
        EXPECT_NEAR(y, v[6], 0.01) << line;
        EXPECT_EQ(bVisible, v[7] != 0) << line;
        ++nRows;
    }
    EXPECT_EQ(nRows, 24);
    EXPECT_TRUE(d.hooks.internalErrors.empty()) << d.hooks.LastInternalError();
}

TEST(Graph3DAxes, ArrowsAndScalesFollowTheRightAngle)
{
    SBase b;
    const SPoint3 lo{0.0f, 10.0f, 100.0f}, hi{4.0f, 20.0f, 200.0f};
    const struct {
        int32_t right;
        const char *xArrow, *yArrow;
        float cornerX, cornerY, zEdgeX, zEdgeY;
    } kCases[] = {
        {0, "X", "Y", 0.0f, 10.0f, 4.0f, 10.0f},
        {-100, "-X", "-Y", 4.0f, 20.0f, 0.0f, 20.0f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.right);
        b.PlaceAxes(c.right, lo, hi);
        EXPECT_EQ(b.m_strXArrow, c.xArrow);
        EXPECT_EQ(b.m_strYArrow, c.yArrow);
        EXPECT_EQ(b.m_fCornerX, c.cornerX);
        EXPECT_EQ(b.m_fCornerY, c.cornerY);
        EXPECT_EQ(b.m_fZEdgeX, c.zEdgeX);
        EXPECT_EQ(b.m_fZEdgeY, c.zEdgeY);
    }
}

namespace {

/// A three-variable scatter of n points, in one or two plots.
struct SScatter {
    explicit SScatter(int32_t nPlots, int32_t n = 5)
    {
        for (int32_t p = 0; p < nPlots; ++p) {
            auto plot = std::make_unique<C3VPlot>();
            std::vector<float> xs, ys, zs;
            for (int32_t i = 0; i < n; ++i) {
                xs.push_back(static_cast<float>(i));
                ys.push_back(static_cast<float>(2 * i));
                zs.push_back(static_cast<float>(i * i));
            }
            plot->SetPlotVector(1, Vec(xs));
            plot->SetPlotVector(2, Vec(ys));
            plot->SetPlotVector(3, Vec(zs));
            plot->m_nPlotNo = p;
            plot->CalculatePlot();
            d.plots.push_back(plot.get());
            owned.push_back(std::move(plot));
        }
        SetRanges(d.pane, {0.0f, 0.0f, 0.0f},
                  {static_cast<float>(n - 1), 2.0f * (n - 1), float((n - 1) * (n - 1))});
        d.pane.MakeBrowserList(n * nPlots);
        d.opt.Initialize(PT_3V);
        d.opt.Set_bShowPlotID(false);
        d.opt.Set_bPlotHeader(false);
        d.Bind(l);
        l.pSurface = &d.surface;
    }
    bool Draw() { return l.DrawPlot(&d.dc, nullptr, nullptr); }
    SDrawing d{500, 400};
    CCapture<C3VLayout> l;
    std::vector<std::unique_ptr<C3VPlot>> owned;
};

} // namespace

TEST(Graph3DAxes, RotatingDrawsTheBoxAndTheReadOutOnly)
{
    for (bool bRotating : {false, true}) {
        SCOPED_TRACE(bRotating);
        SScatter s(1);
        s.d.pane.state.m_bRotateMode = bRotating;
        ASSERT_TRUE(s.Draw());
        EXPECT_EQ(s.d.HasText("Up Angle:"), bRotating);
        EXPECT_EQ(s.d.HasText("Right Angle:"), bRotating);
        EXPECT_EQ(s.d.HasText("-15"), bRotating);
        EXPECT_EQ(s.d.HasText("-Y"), !bRotating);
        // The markers are the data: no point is placed while rotating.
        size_t inside = 0;
        for (const auto& e : s.d.pane.state.m_BrowserList)
            inside += e->m_bInside;
        EXPECT_EQ(inside, bRotating ? 0u : 5u);
        EXPECT_TRUE(s.d.hooks.internalErrors.empty()) << s.d.hooks.LastInternalError();
    }
}

TEST(Graph3DAxes, MoreThanAHundredIntervalsWriteAHundredLabelsAndEveryTick)
{
    SBase b;
    SDrawing d(500, 400);
    b.m_nPlotType = PT_3V;
    b.m_nLayout = PL_3V;
    d.Bind(b);
    d.dc.SetWindow(-1000.0f, -1000.0f, 1000.0f, 1000.0f);
    b.m_bShowScale = {0, 0, 1};
    b.m_nNoOfMajor[2] = 150;
    b.m_nNoOfLabels[2] = 151;
    b.m_fMajorStep[2] = 1.0f;
    b.m_fLabelStep[2] = 1.0f;
    b.m_fAxisStart[2] = 0.0f;
    b.m_bUseInteger[2] = true;
    b.m_saLabels.assign(CGraphLayout::MAX_LABELS, "");
    b.m_fAxisEnd = {1.0f, 1.0f, 150.0f};
    b.SetView(-25, 35, 0.0f, false);
    b.PlaceAxes(-25, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 150.0f});
    const size_t before = d.surface.records.size();
    b.AxisScaleXYZ();
    size_t lines = 0, texts = 0;
    for (size_t i = before; i < d.surface.records.size(); ++i) {
        lines += d.surface.records[i].kind == Kind::Line;
        texts += d.surface.records[i].kind == Kind::Text;
    }
    EXPECT_EQ(lines, 151u);
    EXPECT_EQ(texts, 100u);
}

TEST(Graph3DLayouts, BarsSortByViewpointOnlyAndCoverFourTimesTheirExtent)
{
    // One bar shown of a 2 x 2 matrix: the dotted floor grid runs two cells out on every side.
    SMatrix3D<C3DBarsLayout> one({{5.0f, 1.0f}, {1.0f, 1.0f}}, 0.0f, 10.0f);
    SetRanges(one.d.pane, {1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 10.0f});
    one.d.opt.Set_bGrid(true);
    ASSERT_TRUE(one.Draw());
    ASSERT_EQ(one.l.m_Rows.size(), 1u);
    std::set<std::pair<int32_t, int32_t>> dots;
    for (const Rec& r : one.Made(Kind::Pixel))
        dots.insert({r.pts[0].x, r.pts[0].y});
    // The ends of the middle lines, two cells out, wherever they fall on the surface.
    size_t checked = 0;
    for (const auto& end :
         {std::pair{-1.0f, 1.0f}, std::pair{3.0f, 1.0f}, std::pair{1.0f, -1.0f}, std::pair{1.0f, 3.0f}}) {
        int32_t px = 0, py = 0;
        bool v = false;
        one.l.ToPixel(end.first, end.second, one.l.m_fAxisStart[2], px, py, v);
        ASSERT_TRUE(v);
        if (px < 0 || px > 500)
            continue;
        ++checked;
        EXPECT_TRUE(dots.count({px, py})) << end.first << ", " << end.second;
    }
    EXPECT_GE(checked, 2u);
    int32_t px = 0, py = 0;
    bool v = false;
    one.l.ToPixel(4.0f, 4.0f, one.l.m_fAxisStart[2], px, py, v);
    EXPECT_FALSE(dots.count({px, py}));
    EXPECT_TRUE(one.d.hooks.internalErrors.empty()) << one.d.hooks.LastInternalError();

    SMatrix3D<C3DBarsLayout> s({{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}}, 0.0f, 10.0f);
    ASSERT_TRUE(s.Draw());
    EXPECT_EQ(s.l.m_nSorts, 1);
    // Farthest first: the eye at right angle -25 looks from +x, -y; the far bar is row 1, column 3.
    EXPECT_EQ(s.l.m_Rows.front(), 1);
    EXPECT_EQ(s.l.m_Columns.front(), 3);
    EXPECT_EQ(s.l.m_Rows.back(), 2);
    EXPECT_EQ(s.l.m_Columns.back(), 1);
    s.d.pane.state.m_fCurMax[2] = 20.0f;
    ASSERT_TRUE(s.Draw());
    EXPECT_EQ(s.l.m_nSorts, 1);
    s.plot.m_nRightAngle = 40;
    ASSERT_TRUE(s.Draw());
    EXPECT_EQ(s.l.m_nSorts, 2);
    EXPECT_TRUE(s.d.hooks.internalErrors.empty()) << s.d.hooks.LastInternalError();
}

TEST(Graph3DLayouts, AScatterOfTwoPlotsNeverColoursByGroup)
{
    for (int32_t nPlots : {1, 2}) {
        SScatter s(nPlots);
        s.d.opt.Set_bSGEnable(true);
        s.d.opt.Set_bSGSepWithColor(true);
        s.l.m_nNoOfPlots = nPlots;
        ASSERT_TRUE(s.l.PreInitPlot());
        EXPECT_EQ(s.l.m_bSepWithColor, nPlots == 1) << nPlots;
        EXPECT_EQ(s.l.m_bSepWithSymb, nPlots == 2) << nPlots;
    }
}

TEST(Graph3DLayouts, LandscapeDirectionBandsAndMissingSurface)
{
    const struct {
        int32_t right;
        bool alongX;
    } kAngles[] = {{45, false}, {135, false}, {46, true}, {134, true}, {-90, true}, {0, false}};
    for (const auto& a : kAngles) {
        CLandscapeLayout l;
        l.m_nRightAngle = a.right;
        EXPECT_EQ(l.LinesAlongX(), a.alongX) << a.right;
    }

    SMatrix3D<CLandscapeLayout> s({{1.0f, 2.0f}, {3.0f, 4.0f}}, 0.0f, 10.0f);
    ASSERT_TRUE(s.Draw());
    // A segment above the colour range draws nothing; one across it is cut into its bands.
    SPoint3 ends[CLandscapeLayout::NO_OF_COLORS + 2];
    int32_t colors[CLandscapeLayout::NO_OF_COLORS + 1];
    EXPECT_EQ(s.l.SliceLine({1, 1, 11.0f}, {1, 2, 15.0f}, ends, colors, 6), 0);
    ASSERT_EQ(s.l.SliceLine({1, 1, 9.0f}, {1, 2, 1.0f}, ends, colors, 6), 5);
    EXPECT_FLOAT_EQ(ends[0].z, 1.0f);
    EXPECT_FLOAT_EQ(ends[1].z, 2.0f);
    EXPECT_FLOAT_EQ(ends[5].z, 9.0f);
    EXPECT_EQ(colors[0], SCALE_COLOR(0));
    EXPECT_EQ(colors[4], SCALE_COLOR(4));

    // All missing: the floor edges of the visible walls, the scales and the colour scale only.
    SMatrix3D<CLandscapeLayout> missing({{m, m}, {m, m}}, 0.0f, 10.0f);
    ASSERT_TRUE(missing.Draw());
    EXPECT_TRUE(missing.Made(Kind::Polygon).empty());
    EXPECT_TRUE(missing.Made(Kind::Line).size() > 0); // scale ticks
    EXPECT_FALSE(missing.Made(Kind::Pixel).empty());
    EXPECT_FALSE(missing.Made(Kind::Text).empty());
    size_t scale = 0;
    for (const Rec& r : missing.Made(Kind::Rectangle))
        scale += r.brush.bSolid;
    EXPECT_EQ(scale, 5u);
    EXPECT_TRUE(missing.d.hooks.internalErrors.empty()) << missing.d.hooks.LastInternalError();
}

namespace {

/// A 25 x 25 response surface over two variables of unequal ranges: columns 0 .. 120 (the X
/// variable), rows 34 down to 10 (the Y variable), the value r + c at row r and column c.
struct SSurface3D {
    explicit SSurface3D(int32_t nRight = -25)
    {
        std::vector<std::vector<float>> rows(RESP_SURF_DIM, std::vector<float>(RESP_SURF_DIM));
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                rows[r][c] = static_cast<float>(r + c);
        s = std::make_unique<SMatrix3D<CLandscapeLayout>>(rows, 0.0f, 50.0f, nRight);
        CMatPlot& p = s->plot;
        p.m_bRespSurf = true;
        p.m_nSurfaceTypeRS = 2;
        p.m_afRangeRS = {0.0f, 120.0f, 10.0f, 34.0f};
        p.m_sAxis1NameRS = "Temp";
        p.m_sAxis2NameRS = "Time";
        p.m_afBorderRS.SetSize(4, 2);
        const float corners[4][2] = {{0, 0}, {0, 24}, {24, 24}, {24, 0}};
        for (int32_t k = 0; k < 4; ++k)
            for (int32_t j = 0; j < 2; ++j)
                p.m_afBorderRS(k, j) = corners[k][j];
        p.CalculatePlot();
        // The pane holds the rows' values along x and the columns' along y, as the plot gives them.
        SetRanges(s->d.pane, {p.m_fMin[0], p.m_fMin[1], 0.0f}, {p.m_fMax[0], p.m_fMax[1], 50.0f});
    }
    std::unique_ptr<SMatrix3D<CLandscapeLayout>> s;
};

} // namespace

// The floor's x runs along the matrix rows (the plot's Y variable) and its y along the columns (the
// X variable): every value lands on the grid position that holds it, whatever the two ranges.
TEST(Graph3DLayouts, AResponseSurfaceOverUnequalRangesFillsTheGrid)
{
    SSurface3D f;
    auto& s = *f.s;
    ASSERT_TRUE(s.Draw());
    EXPECT_TRUE(s.d.hooks.internalErrors.empty()) << s.d.hooks.LastInternalError();
    EXPECT_TRUE(s.l.m_bFloatAxes);
    EXPECT_EQ((std::array<int32_t, 4>{s.l.m_nRowFirst, s.l.m_nRowLast, s.l.m_nColFirst, s.l.m_nColLast}),
              (std::array<int32_t, 4>{1, RESP_SURF_DIM, 1, RESP_SURF_DIM}));
    for (const int32_t pos : {1, 7, 13, 25}) {
        const float fp = static_cast<float>(pos);
        EXPECT_NEAR(s.l.FloatToBox(0, s.plot.ToFloatScale(1, fp)), fp, 1e-4f) << "row " << pos;
        EXPECT_NEAR(s.l.FloatToBox(1, s.plot.ToFloatScale(0, fp)), fp, 1e-4f) << "column " << pos;
    }
    EXPECT_FALSE(s.Made(Kind::Line).empty());
    // The scale labels are the variables' own values: the rows' 10 .. 34 and the columns' 0 .. 120.
    EXPECT_TRUE(s.d.HasText("120"));
    EXPECT_TRUE(s.d.HasText("34") || s.d.HasText("30"));
}

// A vertex (a, b) of the feasible region, a along the abscissa and b upwards, lies on column a + 1
// and row 25 - b, as in the contour layout.
TEST(Graph3DLayouts, ALandscapeBorderVertexLiesOnItsCell)
{
    SSurface3D f;
    auto& s = *f.s;
    ASSERT_TRUE(s.Draw());
    const struct {
        int32_t k;
        float row, col;
    } kCases[] = {{0, 25.0f, 1.0f}, {1, 1.0f, 1.0f}, {2, 1.0f, 25.0f}, {3, 25.0f, 25.0f}};
    for (const auto& c : kCases) {
        const SPoint3 p = s.l.BorderPoint(c.k, 0.0f);
        EXPECT_FLOAT_EQ(p.x, c.row) << c.k;
        EXPECT_FLOAT_EQ(p.y, c.col) << c.k;
    }
    s.plot.m_afBorderRS(1, 0) = 6.0f;
    s.plot.m_afBorderRS(1, 1) = 20.0f;
    const SPoint3 p = s.l.BorderPoint(1, 2.5f);
    EXPECT_FLOAT_EQ(p.x, 5.0f);
    EXPECT_FLOAT_EQ(p.y, 7.0f);
    EXPECT_FLOAT_EQ(p.z, 2.5f);
    EXPECT_TRUE(s.d.hooks.internalErrors.empty()) << s.d.hooks.LastInternalError();
}

// A landscape drawn in a pane of a page (the lower right of "All plots" or "Copy All") is the
// same drawing moved to the pane's origin: the hidden-line horizon counts the pane's own columns.
TEST(Graph3DLayouts, ALandscapeAtAnOriginIsTheSameDrawingMoved)
{
    SSurface3D home, moved;
    const SDevPoint o{500, 400};
    moved.s->d.dc.SetOrigin(o.x, o.y);
    ASSERT_TRUE(home.s->Draw());
    ASSERT_TRUE(moved.s->Draw());
    const auto& a = home.s->d.surface.records;
    const auto& b = moved.s->d.surface.records;
    EXPECT_GT(home.s->d.surface.Of(Kind::Pixel).size(), 100u);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].kind, b[i].kind) << i;
        ASSERT_EQ(a[i].pts.size(), b[i].pts.size()) << i;
        for (size_t k = 0; k < a[i].pts.size(); ++k)
            EXPECT_EQ((SDevPoint{a[i].pts[k].x + o.x, a[i].pts[k].y + o.y}), b[i].pts[k]) << i;
    }
    EXPECT_TRUE(moved.s->d.hooks.internalErrors.empty()) << moved.s->d.hooks.LastInternalError();
}
