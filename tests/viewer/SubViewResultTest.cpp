// Plot panes over real results: the result viewer's first plot, the scores and loadings positions
// against R, titles of predefined plots, and the X- and Y-variable companion plots.

#include "PaneSteps.h"
#include "ViewerFixture.h"

#include "base/Codes.h"
#include "base/MatrixNames.h"
#include "base/MissingValue.h"
#include "engine/CsvExpect.h"
#include "matrix/Matrix.h"
#include "plotting/PaneFactories.h"
#include "plotting/Plot.h"
#include "plotting/PlotVector.h"
#include "plotting/RecordingSurface.h"
#include "plotting/SubView.h"
#include "support/ScriptedHooks.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

using namespace viewer_test;

namespace {

test::SCsv ReadReference(const char* name)
{
    return test::ExpectCsv(VELTRANE_TEST_DATA_DIR, name);
}

/// The plot's x and y values agree with two reference columns up to the sign of each column.
void ExpectPositionsAgree(const CPlot& plot, const test::SCsv& ref, int32_t n)
{
    ASSERT_NE(plot.m_pVector1, nullptr);
    ASSERT_NE(plot.m_pVector2, nullptr);
    const CPlotVector* v[2] = {plot.m_pVector1, plot.m_pVector2};
    for (int32_t c = 0; c < 2; ++c) {
        ASSERT_EQ(v[c]->GetLength(D_ROW), n);
        const double sign = (v[c]->GetValue(1) < 0) == (ref.at(0, c) < 0) ? 1.0 : -1.0;
        for (int32_t i = 1; i <= n; ++i) {
            const double r = ref.at(i - 1, c);
            EXPECT_NEAR(sign * v[c]->GetValue(i), r, 1e-5 * std::max(1.0, std::fabs(r)))
                << "axis " << c << ", " << i;
        }
    }
}

/// Draws the pane and compares the plot-unit positions its drawing recorded, element by element,
/// with two reference columns up to the sign of each column.
void ExpectDrawnPositionsAgree(CSubView& pane, const test::SCsv& ref, int32_t n)
{
    CRecordingSurface surface(800, 600);
    ASSERT_TRUE(pane.Draw(surface));
    std::vector<const CBrowserInfo*> drawn(static_cast<size_t>(n) + 1, nullptr);
    for (int32_t k = 0; k < pane.m_State.GetNoOfBrowserRecords(); ++k) {
        const CBrowserInfo* e = pane.m_State.BrowserAt(k);
        ASSERT_NE(e, nullptr);
        ASSERT_FALSE(e->m_bHidden) << k;
        ASSERT_TRUE(e->m_nElement >= 1 && e->m_nElement <= n) << k;
        drawn[static_cast<size_t>(e->m_nElement)] = e;
    }
    for (int32_t c = 0; c < 2; ++c) {
        auto at = [&](int32_t i) {
            const CBrowserInfo* e = drawn[static_cast<size_t>(i)];
            return static_cast<double>(c == 0 ? e->m_fPlotX : e->m_fPlotY);
        };
        ASSERT_NE(drawn[1], nullptr);
        const double sign = (at(1) < 0) == (ref.at(0, c) < 0) ? 1.0 : -1.0;
        for (int32_t i = 1; i <= n; ++i) {
            ASSERT_NE(drawn[static_cast<size_t>(i)], nullptr) << i;
            const double r = ref.at(i - 1, c);
            EXPECT_NEAR(sign * at(i), r, 1e-5 * std::max(1.0, std::fabs(r))) << "axis " << c << ", " << i;
        }
    }
}

struct SViewer {
    explicit SViewer(std::unique_ptr<CResData> res)
    {
        doc.SetResultDataPtr(std::move(res));
        EXPECT_TRUE(doc.OnNewDocument("RESULT1"));
    }
    CSubView& Pane(int32_t k) { return dynamic_cast<CSubView&>(*doc.GetSubView(k)); }
    test::ScriptedHooks hooks;
    SScatterLayout layout;
    CPreViewerDoc doc;
};

TEST(SubViewResult, PcaResultOpensWithTheScoresOfComponentsOneAndTwo)
{
    SViewer v(MakeOliveOilPca());
    CSubView& pane = v.Pane(0);
    EXPECT_EQ(pane.GetCurPlotType(), PT_2V);
    EXPECT_EQ(pane.GetPlotID(), 2);
    EXPECT_EQ(pane.GetDrawState(), SV_DRAW_READY);
    ASSERT_EQ(pane.GetNoOfPlots(), 1);
    EXPECT_EQ(pane.m_State.m_sTitle, "Scores");
    EXPECT_EQ(pane.m_State.m_asAxisTitle[0], "PC1");
    EXPECT_EQ(pane.m_State.m_asAxisTitle[1], "PC2");
    EXPECT_EQ(pane.GetSubOpt().Get_nMarkerLayout(), 1);
    EXPECT_EQ(pane.m_State.GetNoOfBrowserRecords(), 16);
    const CPlot& plot = *pane.GetFirstPlot();
    EXPECT_EQ(plot.GetVectorSpec(1).MatrixCode, 30);
    EXPECT_EQ(plot.GetCellName(0, 1, 0), "G1");
    // The document's selection is the one plotted.
    EXPECT_EQ(v.doc.m_DocData.m_aSelVector[1].m_Spec.nIndex1, 2);
    EXPECT_TRUE(v.hooks.boxes.empty());
    // The other panes stay empty.
    EXPECT_EQ(v.Pane(1).GetNoOfPlots(), 0);
    // Its Source popup offers what a scores pane offers.
    v.doc.SetupViewMenu(0);
    std::vector<std::string> labels;
    for (const SMenuItem& i : v.doc.GetSourceMenu())
        labels.push_back(i.bSeparator ? "-" : i.sLabel);
    ASSERT_EQ(labels.size(), 11u);
    EXPECT_EQ(labels[0], "&Calibration");
    EXPECT_EQ(labels[1], "&Validation");
    EXPECT_EQ(labels[3], "&Explained Variance");
    EXPECT_EQ(labels[4], "&Residual Variance");
    EXPECT_EQ(labels[7], "Next Vertical PC");
}

TEST(SubViewResult, IdentificationLineOfTheScoresNamesTheResultAndTheExplainedVariances)
{
    SViewer v(MakeOliveOilPca());
    CSubView& pane = v.Pane(0);
    pane.GetSubOpt().Set_bShowPlotID(true);
    CRecordingSurface surface(800, 600);
    ASSERT_TRUE(pane.Draw(surface));
    std::string line;
    for (const auto& r : surface.Of(CRecordingSurface::EKind::Text))
        line += r.text;
    // Explained X variance of components 1 and 2: R's 58.5195 % and 82.0784 - 58.5195 %.
    EXPECT_NE(line.find(" RESULT1, X-expl: 59%,24%"), std::string::npos) << line;
    EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
}

TEST(SubViewResult, ScoresAndLoadingsPositionsAgreeWithR)
{
    SViewer v(MakeOliveOilPca());
    ExpectPositionsAgree(*v.Pane(0).GetFirstPlot(), ReadReference("oliveoil_scores.csv"), 16);
    ExpectDrawnPositionsAgree(v.Pane(0), ReadReference("oliveoil_scores.csv"), 16);

    CSubView& pane = v.Pane(1);
    v.doc.m_DocData.m_aSelVector[0] = ComponentSel(*v.doc.GetResult(), 27, 1);
    v.doc.m_DocData.m_aSelVector[1] = ComponentSel(*v.doc.GetResult(), 27, 2);
    pane.SetPlotID(6);
    ASSERT_TRUE(pane.DoPlot(PT_2V, false, v.doc));
    ExpectPositionsAgree(*pane.GetFirstPlot(), ReadReference("oliveoil_loadings.csv"), 5);
    ExpectDrawnPositionsAgree(pane, ReadReference("oliveoil_loadings.csv"), 5);
    EXPECT_EQ(pane.m_State.m_asAxisTitle[0], "PC1");
}

/// Checks that every drawn point of the pane and every text naming a point lie inside the plot
/// frame, clear of its lines by at least `nGap` pixels, and clear of the plot header's texts (the
/// title and the two axis titles).
void ExpectPointsAndLabelsInsideTheFrame(CSubView& pane, int32_t nW, int32_t nH, int32_t nGap)
{
    CRecordingSurface surface(nW, nH);
    ASSERT_TRUE(pane.Draw(surface));
    SDevRect f = pane.m_State.m_rcFrame;
    if (f.top > f.bottom)
        std::swap(f.top, f.bottom);
    ASSERT_LT(f.left, f.right);
    auto inside = [&](const SDevRect& r) {
        return r.left >= f.left + nGap && r.right <= f.right - nGap && r.top >= f.top + nGap &&
               r.bottom <= f.bottom - nGap;
    };
    auto rectOf = [&](const CRecordingSurface::SRecord& t) {
        int32_t cx = 0, cy = 0;
        surface.TextExtent(t.text, t.font, cx, cy);
        return SDevRect{t.pts[0].x, t.pts[0].y, t.pts[0].x + cx, t.pts[0].y + cy};
    };
    auto meet = [](const SDevRect& a, const SDevRect& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    std::vector<std::pair<std::string, SDevRect>> header;
    const std::set<std::string> headerTexts = {pane.m_State.m_sTitle, pane.GetVectorText(0),
                                               pane.GetVectorText(1)};
    for (const auto& t : surface.Of(CRecordingSurface::EKind::Text))
        if (!t.text.empty() && headerTexts.count(t.text)) {
            const SDevRect r = rectOf(t);
            // The header lies inside the frame; the axis labels outside it.
            if (r.top >= f.top && r.bottom <= f.bottom && r.left >= f.left && r.right <= f.right)
                header.emplace_back(t.text, r);
        }
    auto clearOfHeader = [&](const std::string& what, const SDevRect& r) {
        for (const auto& [text, h] : header)
            EXPECT_FALSE(meet(r, h)) << what << " at " << r.left << "," << r.top << ".." << r.right << ","
                                     << r.bottom << " meets the header text " << text << " at " << h.left
                                     << "," << h.top << ".." << h.right << "," << h.bottom;
    };
    std::set<std::string> names;
    for (int32_t k = 0; k < pane.m_State.GetNoOfBrowserRecords(); ++k) {
        const CBrowserInfo* e = pane.m_State.BrowserAt(k);
        ASSERT_NE(e, nullptr);
        names.insert(e->m_sName);
        EXPECT_TRUE(inside(e->m_rcHit))
            << e->m_sName << " at " << e->m_nPointX << "," << e->m_nPointY << " in " << f.left << ".."
            << f.right << " x " << f.top << ".." << f.bottom;
        clearOfHeader(e->m_sName, e->m_rcHit);
    }
    int32_t nLabels = 0;
    for (const auto& t : surface.Of(CRecordingSurface::EKind::Text)) {
        if (!names.count(t.text))
            continue;
        ++nLabels;
        const SDevRect r = rectOf(t);
        EXPECT_TRUE(inside(r)) << "label " << t.text << " at " << r.left << "," << r.top;
        clearOfHeader("label " + t.text, r);
    }
    EXPECT_EQ(nLabels, static_cast<int32_t>(names.size()));
}

TEST(SubViewResult, AutoscaleKeepsTheOutermostPointsAndTheirLabelsOffTheFrame)
{
    // The small scores plot of the main window's tests (its last sample lies just past the last
    // tick), the olive oil scores and loadings (whose first variable lies at the upper left, under
    // the ordinate's title), in a whole pane and in a quarter; each in the normal scale (scale
    // mode 1) and the exact one (mode 2, OK in Exact Min/Max on the autoscale range), with and
    // without the plot header.
    using Make = std::unique_ptr<CResData> (*)();
    const Make small = &MakeSmallPca;
    const Make olive = [] { return MakeOliveOilPca(); };
    const struct {
        Make make;
        bool bLoadings;
        int32_t w, h;
    } cases[] = {{small, false, 800, 600}, {small, false, 400, 300}, {olive, false, 800, 600},
                 {olive, false, 400, 300}, {olive, true, 800, 600},  {olive, true, 560, 300}};
    for (const auto& c : cases)
        for (int32_t nMode : {1, 2})
            for (bool bHeader : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << c.w << "x" << c.h << (c.bLoadings ? " loadings" : " scores") << " mode "
                             << nMode << " header " << bHeader);
                SViewer v(c.make());
                CSubView& pane = v.Pane(c.bLoadings ? 1 : 0);
                if (c.bLoadings) {
                    v.doc.m_DocData.m_aSelVector[0] = ComponentSel(*v.doc.GetResult(), 27, 1);
                    v.doc.m_DocData.m_aSelVector[1] = ComponentSel(*v.doc.GetResult(), 27, 2);
                    pane.SetPlotID(6);
                    ASSERT_TRUE(pane.DoPlot(PT_2V, false, v.doc));
                }
                ASSERT_EQ(pane.GetCurPlotType(), PT_2V);
                pane.GetSubOpt().Set_nMarkerLayout(1); // names beside the symbols
                pane.GetSubOpt().Set_bPlotHeader(bHeader);
                pane.m_State.m_nScaleMode = nMode;
                ASSERT_TRUE(pane.m_State.m_bAutoScaled);
                ExpectPointsAndLabelsInsideTheFrame(pane, c.w, c.h, 2);
                EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
            }
}

/// Draws the pane and checks that every point it shows lies strictly inside the plot frame with
/// its whole symbol (nGlyph pixels on each side of its place), every bar (its rectangle) too, and
/// every name beside a point ends inside the frame.
void ExpectEveryPointBarAndNameInside(CSubView& pane, int32_t nW, int32_t nH, bool bBars, int32_t nPpi = 0)
{
    // The 11-pixel screen symbol around its middle pixel; a printer's is an eighth of an inch.
    const int32_t nGlyph = nPpi > 0 ? nPpi / 16 : 5;
    CRecordingSurface surface(nW, nH, nPpi > 0 ? nPpi : 96, nPpi > 0);
    ASSERT_TRUE(pane.Draw(surface));
    SDevRect f = pane.m_State.m_rcFrame;
    if (f.top > f.bottom)
        std::swap(f.top, f.bottom);
    ASSERT_LT(f.left, f.right);
    auto inside = [&](const SDevRect& r) {
        return r.left > f.left && r.right < f.right && r.top > f.top && r.bottom < f.bottom;
    };
    auto show = [](const SDevRect& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + ".." + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    };
    std::map<std::string, std::vector<SDevPoint>> points;
    int32_t nShown = 0;
    for (int32_t k = 0; k < pane.m_State.GetNoOfBrowserRecords(); ++k) {
        const CBrowserInfo* e = pane.m_State.BrowserAt(k);
        ASSERT_NE(e, nullptr);
        if (e->m_bHidden)
            continue;
        ++nShown;
        points[e->m_sName].push_back({e->m_nPointX, e->m_nPointY});
        // A bar's record holds its rectangle; a point's its place.
        const SDevRect r = bBars ? e->m_rcHit
                                 : SDevRect{e->m_nPointX - nGlyph, e->m_nPointY - nGlyph,
                                            e->m_nPointX + nGlyph, e->m_nPointY + nGlyph};
        EXPECT_TRUE(inside(r)) << (bBars ? "bar " : "point ") << e->m_sName << " at " << show(r)
                               << " in the frame " << show(f);
    }
    EXPECT_GT(nShown, 0);
    // A name beside a point: centred on the point's height, near it.
    for (const auto& t : surface.Of(CRecordingSurface::EKind::Text)) {
        const auto it = points.find(t.text);
        if (it == points.end() || t.text.empty())
            continue;
        int32_t cx = 0, cy = 0;
        surface.TextExtent(t.text, t.font, cx, cy);
        const SDevRect r{t.pts[0].x, t.pts[0].y, t.pts[0].x + cx, t.pts[0].y + cy};
        const bool bBeside = std::any_of(it->second.begin(), it->second.end(), [&](const SDevPoint& q) {
            return std::abs((r.top + r.bottom) / 2 - q.y) <= 2 &&
                   (std::abs(r.left - q.x) <= nGlyph + 4 || std::abs(r.right - q.x) <= nGlyph + 4);
        });
        if (bBeside) {
            EXPECT_TRUE(inside(r)) << "name " << t.text << " at " << show(r) << " in the frame " << show(f);
        }
    }
}

// Autoscaled line plots (curve, symbols, bars, accumulated bars) and scatter plots with names, in
// the normal scale and the exact one (OK in Exact Min/Max on the autoscale range), with and without
// the plot header, in panes down to a small quarter: no symbol touches the frame, no bar reaches
// or crosses it, and every name ends inside it.
TEST(SubViewResult, AutoscaledPointsBarsAndNamesStayInsideTheFrameInEveryScale)
{
    using Make = std::unique_ptr<CResData> (*)();
    const Make small = &MakeSmallPca;
    const Make olive = [] { return MakeOliveOilPca(); };
    const struct {
        const char* sName;
        Make make;
        int32_t nPlotType, nLayout, nCode;
    } plots[] = {
        {"scores curve", olive, PT_1V, PL_1V_CURVE, 30},
        {"loadings curve", small, PT_1V, PL_1V_CURVE, 27},
        {"scores symbols", small, PT_1V, PL_1V_SYMBOLS, 30},
        {"scores bars", olive, PT_1V, PL_1V_BARS, 30},
        {"loadings bars", small, PT_1V, PL_1V_BARS, 27},
        {"accumulated bars", olive, PT_1V, PL_1V_ACC_BARS, 27},
        {"scores", small, PT_2V, 0, 30},
        {"loadings", olive, PT_2V, 0, 27},
    };
    const struct {
        int32_t w, h, ppi;
    } sizes[] = {{800, 600, 0}, {400, 300, 0}, {300, 150, 0}, {2400, 1800, 300}, {1200, 900, 300}};
    for (const auto& c : plots)
        for (const auto& [w, h, ppi] : sizes)
            for (int32_t nMode : {1, 2})
                for (bool bHeader : {true, false}) {
                    SCOPED_TRACE(testing::Message() << c.sName << " " << w << "x" << h << " ppi " << ppi
                                                    << " mode " << nMode << " header " << bHeader);
                    SViewer v(c.make());
                    CSubView& pane = v.Pane(1);
                    v.doc.m_DocData.m_aSelVector[0] = ComponentSel(*v.doc.GetResult(), c.nCode, 1);
                    v.doc.m_DocData.m_aSelVector[1] = ComponentSel(*v.doc.GetResult(), c.nCode, 2);
                    pane.SetPlotID(c.nPlotType == PT_2V ? (c.nCode == 27 ? 6 : 2) : (c.nCode == 27 ? 4 : 1));
                    ASSERT_TRUE(pane.DoPlot(c.nPlotType, false, v.doc));
                    if (c.nPlotType == PT_1V) {
                        pane.GetSubOpt().Set_nPlotLayout(c.nLayout);
                        pane.ChangeLayout();
                        ASSERT_EQ(pane.m_pPlotLayout->m_nLayout, c.nLayout);
                    }
                    pane.GetSubOpt().Set_nMarkerLayout(1); // names beside the symbols
                    pane.GetSubOpt().Set_bPlotHeader(bHeader);
                    pane.m_State.m_nScaleMode = nMode;
                    ASSERT_TRUE(pane.m_State.m_bAutoScaled);
                    ExpectEveryPointBarAndNameInside(
                        pane, w, h, c.nLayout == PL_1V_BARS || c.nLayout == PL_1V_ACC_BARS, ppi);
                    EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
                }
}

TEST(SubViewResult, ANameBesideAPointNearTheRightEdgeGoesToItsLeftBeforeItReachesTheFrame)
{
    // Over many pane widths the rightmost names come near the frame in every distance; each
    // stays at least 2 pixels off it.
    for (const bool bOlive : {false, true}) {
        SViewer v(bOlive ? MakeOliveOilPca() : MakeSmallPca());
        CSubView& pane = v.Pane(0);
        pane.GetSubOpt().Set_nMarkerLayout(1);
        for (int32_t w = 300; w <= 700; w += 3) {
            SCOPED_TRACE(w);
            CRecordingSurface surface(w, 300);
            ASSERT_TRUE(pane.Draw(surface));
            SDevRect f = pane.m_State.m_rcFrame;
            std::set<std::string> names;
            for (int32_t k = 0; k < pane.m_State.GetNoOfBrowserRecords(); ++k)
                names.insert(pane.m_State.BrowserAt(k)->m_sName);
            for (const auto& t : surface.Of(CRecordingSurface::EKind::Text)) {
                if (!names.count(t.text))
                    continue;
                int32_t cx = 0, cy = 0;
                surface.TextExtent(t.text, t.font, cx, cy);
                EXPECT_LE(t.pts[0].x + cx, f.right - 2) << t.text;
                EXPECT_GE(t.pts[0].x, f.left + 2) << t.text;
            }
        }
    }
}

TEST(SubViewResult, PcrLoadingWeightsPlotIsTitledLoadings)
{
    SViewer v(MakePcr());
    CSubView& pane = v.Pane(1);
    pane.GetSubOpt().Set_bXVariables(true);
    pane.GetSubOpt().Set_bYVariables(true);
    pane.SetPlotID(70);
    pane.SetupPredefinedHeader();
    EXPECT_EQ(pane.m_State.m_sTitle, "X- and Y-loadings");
    pane.GetSubOpt().Set_bYVariables(false);
    pane.SetupPredefinedHeader();
    EXPECT_EQ(pane.m_State.m_sTitle, "X-loadings");
}

TEST(SubViewResult, AVarianceTitleOfCalibrationAndValidationKeepsSingleBlanks)
{
    SViewer v(MakePcr());
    CSubView& pane = v.Pane(1);
    pane.GetSubOpt().Set_bCalibration(true);
    pane.GetSubOpt().Set_bValidation(true);
    pane.SetPlotID(12);
    struct Case {
        int32_t nVariance;
        const char* title;
    };
    for (const Case& c : {Case{0, "Residual Variance"}, Case{1, "Explained Variance"}}) {
        pane.GetSubOpt().Set_nVariance(c.nVariance);
        pane.SetupPredefinedHeader();
        EXPECT_EQ(pane.m_State.m_sTitle, c.title);
    }
    pane.GetSubOpt().Set_bCalibration(false);
    pane.SetupPredefinedHeader();
    EXPECT_EQ(pane.m_State.m_sTitle, "Explained Validation Variance");
}

/// Y-loadings plots of the PLS1 result for the component pairs given.
void PlotYLoadings(SViewer& v, CSubView& pane, std::initializer_list<std::pair<int32_t, int32_t>> pairs)
{
    pane.SetPlotID(7);
    bool bAdd = false;
    for (auto [a, b] : pairs) {
        v.doc.m_DocData.m_aSelVector[0] = ComponentSel(*v.doc.GetResult(), 29, a);
        v.doc.m_DocData.m_aSelVector[1] = ComponentSel(*v.doc.GetResult(), 29, b);
        ASSERT_TRUE(pane.DoPlot(PT_2V, bAdd, v.doc));
        bAdd = true;
    }
}

/// "X1" or "Y2": the side and first component of each plot.
std::vector<std::string> Order(const CSubView& pane)
{
    std::vector<std::string> out;
    for (const CPlot* p : pane.m_PlotList)
        out.push_back((p->GetVectorSpec(1).MatrixCode == 29 ? "Y" : "X") + std::to_string(p->GetIndexPC(1)));
    return out;
}

TEST(SubViewResult, XVariableCompanionsGoBeforeTheFollowingPlot)
{
    for (bool bJK : {false, true}) {
        SViewer v(MakePls1());
        CSubView& pane = v.Pane(1);
        PlotYLoadings(v, pane, {{1, 2}, {2, 1}});
        ASSERT_EQ(Order(pane), (std::vector<std::string>{"Y1", "Y2"}));
        pane.GetSubOpt().Set_bJackKnifeSegments(bJK);
        pane.AddXVarPlots();
        const std::vector<std::string> want = bJK ? std::vector<std::string>{"X1", "Y1", "X2", "Y2"}
                                                  : std::vector<std::string>{"X2", "Y1", "X1", "Y2"};
        EXPECT_EQ(Order(pane), want) << "JackKnifeSegments " << bJK;
        EXPECT_EQ(pane.GetPlotID(), 8);
        // Plots renumbered, one record per point, current plot the last.
        int32_t k = 0;
        for (const CPlot* p : pane.m_PlotList)
            EXPECT_EQ(p->m_nPlotNo, k++);
        EXPECT_EQ(pane.m_State.GetNoOfBrowserRecords(), 2 * 1 + 2 * 4);
        EXPECT_EQ(pane.m_pCurPlot, pane.m_PlotList.back());
        // Removing the Y side returns to the X-loadings.
        pane.RemoveYVarPlots();
        EXPECT_EQ(Order(pane).size(), 2u);
        EXPECT_EQ(pane.GetPlotID(), 6);
    }
}

TEST(SubViewResult, ToggleTurnsYLoadingsIntoXLoadings)
{
    SViewer v(MakePls1());
    CSubView& pane = v.Pane(1);
    PlotYLoadings(v, pane, {{1, 2}});
    pane.ZoomIn();
    pane.ToggleXYPlots(true);
    EXPECT_EQ(Order(pane), (std::vector<std::string>{"X1"}));
    EXPECT_EQ(pane.GetPlotID(), 6);
    // A change of companions does not keep the zoom.
    EXPECT_TRUE(pane.m_State.m_bAutoScaled);
    EXPECT_EQ(pane.m_State.GetNoOfBrowserRecords(), 4);
}

TEST(SubViewResult, StoredPaneOfAResultLoadsBackIntoTheDocument)
{
    SViewer v(MakeOliveOilPca());
    CSubView& pane = v.Pane(0);
    pane.AllocSamGrArrays();
    pane.m_State.m_SamGrIndex[3] = 2;
    pane.m_State.m_SamGrNames = {"a", "b", "c"};
    plat::CMemFile f;
    {
        plat::CArchive ar(&f, plat::CArchive::store);
        pane.Serialize(ar, &v.doc.m_DocData);
        ar.Close();
    }
    const std::vector<uint8_t> bytes = f.Detach();
    CSubView loaded;
    {
        plat::CMemFile in(bytes);
        plat::CArchive ar(&in, plat::CArchive::load);
        loaded.Serialize(ar, &v.doc.m_DocData);
    }
    EXPECT_EQ(loaded.GetNoOfPlots(), 1);
    EXPECT_EQ(loaded.GetPlotID(), 2);
    EXPECT_EQ(loaded.m_State.m_SamGrIndex.size(), 16u);
    EXPECT_EQ(loaded.m_State.m_SamGrIndex[3], 2);
    ExpectPositionsAgree(*loaded.GetFirstPlot(), ReadReference("oliveoil_scores.csv"), 16);
    // Groups stored for another number of samples than the document's are a damaged pane.
    CDocData other;
    other.m_nDocumentType = PM_PREDEFINED;
    other.m_nNumSam = 15;
    CSubView refused;
    plat::CMemFile in(bytes);
    plat::CArchive ar(&in, plat::CArchive::load);
    EXPECT_THROW(refused.Serialize(ar, &other), plat::CArchiveException);
    EXPECT_EQ(refused.GetNoOfPlots(), 0);
}

TEST(SubViewResult, HotellingEllipseHalfAxesAgreeWithR)
{
    SViewer v(MakeOliveOilPca());
    CSubView& pane = v.Pane(0);
    ASSERT_EQ(pane.GetPlotID(), 2);
    ASSERT_TRUE(pane.AllowHotEllipse());
    const test::SCsv ref = ReadReference("oliveoil_ellipse.csv");
    pane.m_State.m_bShowHotEllipse = true;
    pane.UpdateHotellingT2Ellipse();
    const auto& e = pane.m_State.m_afEllipse;
    for (int32_t c = 0; c < 2; ++c) {
        const float half = ref.at(0, c);
        EXPECT_NEAR(e[static_cast<size_t>(c) + 2], half, 1e-5f * half) << c;
        EXPECT_EQ(e[static_cast<size_t>(c)], -e[static_cast<size_t>(c) + 2]);
    }
    // The axis ranges hold the ellipse, and the layout gets its rectangle.
    EXPECT_LE(pane.m_State.m_fDataMin[0], e[0]);
    EXPECT_GE(pane.m_State.m_fDataMax[1], e[3]);
    CFloatRect r;
    EXPECT_TRUE(pane.GetHotEllipse(r));
    EXPECT_FLOAT_EQ(r.right, e[2]);
    EXPECT_FLOAT_EQ(r.top, e[3]);
    // Fewer than 3 samples leave the F distribution without degrees of freedom: no ellipse.
    EXPECT_TRUE(IsMiss(pane.GetHotEllipseAxis(1, 2, pane.GetFirstPlot()->m_pVector1)));
    EXPECT_FALSE(IsMiss(pane.GetHotEllipseAxis(1, 3, pane.GetFirstPlot()->m_pVector1)));
    EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
}

TEST(SubViewResult, UnderTestSetValidationOnlyCalibrationScoresCount)
{
    SViewer v(MakeOliveOilPca("", "", true));
    CSubView& pane = v.Pane(0);
    const CPlotVector* t1 = pane.GetFirstPlot()->m_pVector1;
    ASSERT_NE(t1, nullptr);
    // 12 calibration samples: F(2, 10); the sum over the vector's calibration elements only.
    double S = 0.0;
    int32_t nCal = 0;
    for (int32_t i = 1; i <= 16; ++i)
        if (t1->GetPropTestFlag(i, D_ROW) == 0 && !IsMiss(t1->GetValue(i))) {
            S += double(t1->GetValue(i)) * t1->GetValue(i);
            ++nCal;
        }
    ASSERT_EQ(nCal, 12);
    const double F = ReadReference("oliveoil_ellipse.csv").at(2, 0);
    const double f = 12.0, k = 2.0 * (f * f - 1.0) / ((f - 1.0) * f) * F;
    EXPECT_NEAR(pane.GetHotEllipseAxis(1, 16, t1), std::sqrt(S / (f - 1.0) * k), 1e-5 * std::sqrt(S));
}

TEST(SubViewResult, AnInfluencePlotFollowsTheVariableOptions)
{
    SViewer v(MakePls1());
    CSubView& pane = v.Pane(1);
    v.doc.m_DocData.m_aSelVector[0] = ComponentSel(*v.doc.GetResult(), 33, 1);
    v.doc.m_DocData.m_aSelVector[1] = ComponentSel(*v.doc.GetResult(), 19, 1);
    pane.SetPlotID(22);
    pane.SetInfluenceFlag(true);
    pane.GetSubOpt().Set_bXVariables(true);
    ASSERT_TRUE(pane.DoPlot(PT_2V, false, v.doc));
    const CLayout* pLayout = pane.m_pPlotLayout.get();
    const struct {
        bool x, y;
        int32_t id, code2;
    } kCases[] = {
        {false, true, 23, 21}, // residual Y-variance
        {true, false, 22, 19}, // residual X-variance
        {false, false, 23, 21},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.id);
        pane.GetSubOpt().Set_bXVariables(c.x);
        pane.GetSubOpt().Set_bYVariables(c.y);
        if (c.y)
            pane.AddYVarPlots();
        else
            pane.RemoveYVarPlots();
        ASSERT_EQ(pane.GetNoOfPlots(), 1);
        EXPECT_EQ(pane.GetFirstPlot()->GetVectorSpec(1).MatrixCode, 33);
        EXPECT_EQ(pane.GetFirstPlot()->GetVectorSpec(2).MatrixCode, c.code2);
        EXPECT_EQ(pane.GetCurPlotType(), PT_2V);
        EXPECT_EQ(pane.GetPlotID(), c.id);
        // The two-dimensional layout in use stays.
        EXPECT_EQ(pane.m_pPlotLayout.get(), pLayout);
    }
    EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
}

} // namespace
