// One plot pane: ranges and zoom, allowed commands, the stored image, browser records and hit
// tests, titles, sample groups and pages, with plots and layouts of the test's own.

#include "plotting/SubView.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/File.h"
#include "plotting/DocData.h"
#include "plotting/MatrixLookUp.h"
#include "plotting/PaneFactories.h"
#include "plotting/Plot.h"
#include "plotting/PlotVector.h"
#include "plotting/RecordingSurface.h"
#include "plotting/UserDC.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

/// What the next test plot reads: its ranges, element count and answer.
struct SPlotScript {
    // The third axis is empty (0..0) by default, so plots of two vectors compare equal on it
    // without extra setup.
    std::array<float, 3> mn{0.0f, 0.0f, 0.0f};
    std::array<float, 3> mx{10.0f, 10.0f, 0.0f};
    int32_t nElements = 5;
    // Initialize hands this back as its result. With 0 the plot is accepted; another value makes
    // DoPlot fail and shows up as the pane's fail reason.
    int32_t nCode = 0;
    int nMade = 0;
};
// Shared by all scripted plots and read at the moment a plot is initialized. A test must therefore
// fill it before DoPlot. A plot made earlier keeps its old data until RedoPlot initializes it
// again, and then it takes whatever the script holds by that time.
SPlotScript g_script;

// Derives from the real plot class, so type, vector count and everything else stay genuine, and
// replaces the step that would read data from the document.
template <class Base>
class CScriptedPlot : public Base {
public:
    int32_t Initialize(CDocData* pDocData, int32_t nPlotNo) override
    {
        this->m_pDocData = pDocData;
        this->m_nPlotNo = nPlotNo;
        // The selection is copied when the plot is made, so a test can change the document's
        // matrix codes between two DoPlot calls and get two plots with different specs.
        if (pDocData)
            this->m_aSelVector = pDocData->m_aSelVector;
        this->m_fMin = g_script.mn;
        this->m_fMax = g_script.mx;
        this->m_nElements = g_script.nElements;
        // Element numbers count from 1, so a script of 5 elements covers 1..5.
        this->m_fFirstSetIdx = 1.0f;
        this->m_fLastSetIdx = static_cast<float>(g_script.nElements);
        // Vectors running from the minimum to the maximum of their axis.
        const int32_t n = std::max(1, g_script.nElements);
        // Vectors are numbered from 1 while the script arrays start at 0, hence v - 1 below. The
        // arrays have three entries, so a base class with more than three vectors would read past
        // them.
        for (int32_t v = 1; v <= NoOfVectors(this->GetType()); ++v) {
            CFloatArray a(n, 1);
            // The values are evenly spaced with both ends included: 5 elements over 0..10 give 0,
            // 2.5, 5, 7.5 and 10. With one element the divisor is held at 1 instead of 0, and the
            // single value is the minimum.
            for (int32_t i = 0; i < n; ++i)
                a(i, 0) =
                    g_script.mn[static_cast<size_t>(v - 1)] +
                    (g_script.mx[static_cast<size_t>(v - 1)] - g_script.mn[static_cast<size_t>(v - 1)]) *
                        static_cast<float>(i) / static_cast<float>(std::max(1, n - 1));
            auto* p = new CPlotVector;
            *p = a;
            this->SetPlotVector(v, p);
        }
        ++g_script.nMade;
        return g_script.nCode;
    }
};

/// A layout that draws nothing and counts its drawings.
class CQuietLayout : public CLayout {
public:
    void CalcPlotRange() override {}
    bool PreInitPlot() override { return true; }
    void InitPlotView() override {}
    void PlotIDLine() override {}
    void DrawFrame() override {}
    void Plot() override {}
    void PostPlot() override {}
};

// Stands in for the application document. It owns the data block the pane points to and remembers
// one modified flag, so a test can see that plotting marked the document as changed.
class CTestDoc : public IViewerDocument {
public:
    void SetModifiedState(int32_t nKind, bool b) override
    {
        // Changes of another kind are dropped, and GetModifiedState answers false for them, so
        // bModified reflects kind 2 alone.
        if (nKind == 2)
            bModified = b;
    }
    bool GetModifiedState(int32_t nKind) const override { return nKind == 2 && bModified; }
    bool IsRestoringPlots() const override { return false; }
    CDocData& GetDocData() override { return dd; }
    CDocData dd;
    bool bModified = false;
};

/// Test plots and quiet layouts for the scatter, line and matrix types while a test runs.
struct SFactories {
    SFactories()
        : p2(PT_2V, [] { return std::make_unique<CScriptedPlot<C2VPlot>>(); }),
          p1(PT_1V, [] { return std::make_unique<CScriptedPlot<C1VPlot>>(); }),
          pm(PT_MAT, [] { return std::make_unique<CScriptedPlot<CMatPlot>>(); }),
          l2(
              PT_2V, PL_ANY, [] { return std::make_unique<CQuietLayout>(); }, true),
          l1(
              PT_1V, PL_ANY, [] { return std::make_unique<CQuietLayout>(); }, true),
          lm(
              PT_MAT, PL_ANY, [] { return std::make_unique<CQuietLayout>(); }, false)
    {
        // The fixture is built anew for each test, so a script left behind by the previous test is
        // put back to its defaults here before anything is plotted.
        g_script = SPlotScript();
    }
    CScopedPlotEntry p2, p1, pm;
    CScopedLayoutEntry l2, l1, lm;
};

// Members are destroyed in reverse order: the pane goes before the document whose data it points
// to, and both go before the factory entries and the hooks. Keep this order when adding members.
class SubViewTest : public ::testing::Test {
protected:
    test::ScriptedHooks hooks;
    SFactories factories;
    CTestDoc doc;
    CSubView pane;

    void SetUp() override
    {
        // The document type is set before the pane gets the data, so nothing the pane reads from
        // the document sees an unset type.
        doc.dd.m_nDocumentType = PM_GENERAL;
        pane.SetDocData(&doc.dd);
    }
    void TearDown() override
    {
        // Reported errors are printed after the test, from the text behind the first blank line
        // on, so a failure in the log comes with the message that led to it.
        for (const std::string& e : hooks.internalErrors)
            std::cerr << "internal error: " << e.substr(e.find("\n\n") + 2) << "\n";
    }
    /// One scatter plot over x 0..10, y -5..3.
    void PlotScatter()
    {
        // A fatal assertion needs a function returning void, which is why this is a helper without
        // a result. The y range crosses 0 and is not symmetric, so a mix-up of minimum and maximum
        // or of the axes would show.
        g_script.mn = {0.0f, -5.0f, 0.0f};
        g_script.mx = {10.0f, 3.0f, 0.0f};
        ASSERT_TRUE(pane.DoPlot(PT_2V, false, doc));
    }
};

// Gives the pane's stored image as bytes, which the tests compare, damage and feed to Load.
std::vector<uint8_t> Store(CSubView& pane)
{
    plat::CMemFile f;
    {
        // The archive lives in a block of its own and is closed there, so that all it has buffered
        // has reached the memory file before the bytes are taken out.
        plat::CArchive ar(&f, plat::CArchive::store);
        pane.Serialize(ar, pane.GetDocData());
        ar.Close();
    }
    return f.Detach();
}

// Reads an image into an existing pane. An archive exception is passed on to the caller, which is
// what the tests with damaged images wait for.
void Load(CSubView& pane, const std::vector<uint8_t>& bytes, CDocData* pDocData)
{
    plat::CMemFile f(bytes);
    plat::CArchive ar(&f, plat::CArchive::load);
    pane.Serialize(ar, pDocData);
}

// --- plots, layouts and ranges ---

TEST_F(SubViewTest, DoPlotMakesPlotLayoutRecordsAndTitle)
{
    PlotScatter();
    EXPECT_EQ(pane.GetDrawState(), SV_DRAW_READY);
    EXPECT_EQ(pane.GetNoOfPlots(), 1);
    // One record per element of the plot: the script's default is 5.
    EXPECT_EQ(pane.m_State.GetNoOfBrowserRecords(), 5);
    EXPECT_TRUE(pane.m_State.m_bHasMarkers);
    EXPECT_EQ(pane.m_State.m_sTitle, "2D Scatter Plot");
    EXPECT_TRUE(doc.bModified);
    // The shown range equals the scripted range exactly, with no margin or rounding to nicer
    // limits, and the unused third axis stays 0..0.
    EXPECT_EQ(pane.m_State.m_fCurMin, (std::array<float, 3>{0.0f, -5.0f, 0.0f}));
    EXPECT_EQ(pane.m_State.m_fCurMax, (std::array<float, 3>{10.0f, 3.0f, 0.0f}));
    EXPECT_TRUE(pane.m_State.m_bAutoScaled);
    EXPECT_FALSE(pane.m_State.m_bZoomed);
    // The layout is bound to the pane, its plots and options.
    ASSERT_NE(pane.m_pPlotLayout, nullptr);
    // The layout works through these pointers, so they must lead to this very pane and its own
    // list. The tests for loading and copying check the same binding, where a pointer to the
    // source pane would be the likely slip.
    EXPECT_EQ(pane.m_pPlotLayout->m_pSV, &pane);
    EXPECT_EQ(pane.m_pPlotLayout->m_pPlotList, &pane.m_PlotList);
    EXPECT_EQ(pane.m_pPlotLayout->m_nPlotType, PT_2V);
}

// A type that cannot be made must fail before the pane gives up what it shows: type, plot and
// title are still those of the scatter plot afterwards.
TEST_F(SubViewTest, UnregisteredTypeSaysNotImplementedAndKeepsThePane)
{
    PlotScatter();
    const std::string title = pane.m_State.m_sTitle;
    EXPECT_FALSE(pane.DoPlot(PT_CONTOUR_CUBE, false, doc));
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Not Implemented");
    EXPECT_EQ(pane.GetCurPlotType(), PT_2V);
    EXPECT_EQ(pane.GetNoOfPlots(), 1);
    EXPECT_EQ(pane.m_State.m_sTitle, title);
}

TEST_F(SubViewTest, RefusedPlotCountsItsErrorAndKeepsNone)
{
    // The plot is constructed and then refuses in Initialize. The pane has to drop it again, count
    // one failure and keep the code 2 as the reason.
    g_script.nCode = 2;
    EXPECT_FALSE(pane.DoPlot(PT_2V, false, doc));
    EXPECT_EQ(pane.GetNumFailedPlots(), 1);
    EXPECT_EQ(pane.GetFailReason(), 2);
    EXPECT_EQ(pane.GetNoOfPlots(), 0);
    EXPECT_EQ(pane.GetDrawState(), 0);
}

// Each step halves or doubles the range about its centre: x 0..10 becomes 2.5..7.5, then
// 3.75..6.25, and back the same way. These values are exact in binary floating point, so the end
// can be compared with plain equality.
TEST_F(SubViewTest, ZoomInTwiceAndOutTwiceRestoresTheRange)
{
    PlotScatter();
    // Copies, not references: zooming rewrites the arrays in the state.
    const auto mn = pane.m_State.m_fCurMin, mx = pane.m_State.m_fCurMax;
    pane.ZoomIn();
    EXPECT_FLOAT_EQ(pane.m_State.m_fCurMin[0], 2.5f);
    EXPECT_FLOAT_EQ(pane.m_State.m_fCurMax[0], 7.5f);
    EXPECT_TRUE(pane.m_State.m_bZoomed);
    pane.ZoomIn();
    pane.ZoomOut();
    pane.ZoomOut();
    EXPECT_EQ(pane.m_State.m_fCurMin, mn);
    EXPECT_EQ(pane.m_State.m_fCurMax, mx);
    // Coming back to the full range by zooming counts as autoscaled again, although AutoScale was
    // not called.
    EXPECT_TRUE(pane.m_State.m_bAutoScaled);
    EXPECT_FALSE(pane.m_State.m_bZoomed);
}

TEST_F(SubViewTest, ZoomOutStopsAtFiveTimesTheFullRange)
{
    PlotScatter();
    EXPECT_TRUE(pane.IsAllowed(CMD_ZOOM_OUT));
    // Each call doubles the range, to 2, 4 and then 8 times the full one. The limit is tested
    // against the range already shown, so a step that starts at 4 may still end beyond 5.
    pane.ZoomOut();
    pane.ZoomOut();
    pane.ZoomOut(); // 8 times the full range
    EXPECT_FALSE(pane.IsAllowed(CMD_ZOOM_OUT));
    // The refusal is also written into the permission table, so a reader of the table sees the
    // same answer as a caller of IsAllowed.
    EXPECT_EQ(pane.m_AllowedCommands.Get(CMD_ZOOM_OUT), 0);
    pane.AutoScale();
    EXPECT_TRUE(pane.IsAllowed(CMD_ZOOM_OUT));
}

TEST_F(SubViewTest, MatrixPlotOfShownRangeOneRefusesZoomIn)
{
    // The y axis runs 1..2, a span of 1, while x spans 2. One axis that cannot be narrowed further
    // is enough to refuse the command.
    g_script.mn = {1.0f, 1.0f, 0.0f};
    g_script.mx = {3.0f, 2.0f, 9.0f};
    ASSERT_TRUE(pane.DoPlot(PT_MAT, false, doc));
    EXPECT_FALSE(pane.CanZoomIn());
    EXPECT_FALSE(pane.IsAllowed(CMD_ZOOM_IN));
    // Now y spans 1.5 and both axes are wider than 1, so zooming in is possible again.
    pane.SetCurRange(1.0f, 3.0f, 1.0f, 2.5f, 0.0f, 9.0f);
    EXPECT_TRUE(pane.CanZoomIn());
    // Zooming a matrix plot out beyond its data returns to the full range.
    pane.ZoomOut();
    EXPECT_TRUE(pane.m_State.m_bAutoScaled);
}

TEST_F(SubViewTest, SetCurRangeDecidesAutoScaledOrZoomed)
{
    PlotScatter();
    // The arguments are minimum and maximum per axis, in the order x, y, z.
    pane.SetCurRange(0.0f, 10.0f, -5.0f, 3.0f, 0.0f, 0.0f);
    EXPECT_TRUE(pane.m_State.m_bAutoScaled);
    EXPECT_FALSE(pane.m_State.m_bZoomed);
    // Just the third axis differs from the full range (0..1 against 0..0), and that alone makes
    // the pane zoomed: all three axes take part in the comparison.
    pane.SetCurRange(0.0f, 10.0f, -5.0f, 3.0f, 0.0f, 1.0f);
    EXPECT_FALSE(pane.m_State.m_bAutoScaled);
    EXPECT_TRUE(pane.m_State.m_bZoomed);
}

TEST_F(SubViewTest, AddedPlotWidensTheRangeOfAnAutoscaledPane)
{
    PlotScatter();
    // The first plot has already been initialized and keeps 0..10 by -5..3. The new script reaches
    // further on the left and at the top but not on the other two sides, so the union takes two
    // limits from each plot: x -2..10, y -5..8.
    g_script.mn = {-2.0f, 0.0f, 0.0f};
    g_script.mx = {4.0f, 8.0f, 0.0f};
    ASSERT_TRUE(pane.DoPlot(PT_2V, true, doc));
    EXPECT_EQ(pane.GetNoOfPlots(), 2);
    EXPECT_EQ(pane.m_State.m_fCurMin, (std::array<float, 3>{-2.0f, -5.0f, 0.0f}));
    EXPECT_EQ(pane.m_State.m_fCurMax, (std::array<float, 3>{10.0f, 8.0f, 0.0f}));
    EXPECT_EQ(pane.m_State.GetNoOfBrowserRecords(), 10);
}

/// A quiet layout that tells the pane its layout code.
std::unique_ptr<CLayout> QuietLayoutOf(int32_t nLayout)
{
    // The pane reads the layout code from the layout object to decide whether its bars stand on 0,
    // so a quiet layout without a code could not play this part.
    auto p = std::make_unique<CQuietLayout>();
    p->m_nLayout = nLayout;
    return p;
}

// Regression: means of 50 and 160 had their value axis start near 45, so the bars were cut.
TEST_F(SubViewTest, BarsFromZeroGetAValueAxisThatTakesInZero)
{
    // These entries last for this test and add to those of the fixture, which has no plots for
    // these two types. Layouts are registered with their codes because the rule under test depends
    // on the code.
    const CScopedPlotEntry mns(PT_MNS, [] { return std::make_unique<CScriptedPlot<CMnSPlot>>(); });
    const CScopedPlotEntry pwd(PT_PWD, [] { return std::make_unique<CScriptedPlot<CPwDPlot>>(); });
    const CScopedLayoutEntry bars(
        PT_1V, PL_1V_BARS, [] { return QuietLayoutOf(PL_1V_BARS); }, false);
    const CScopedLayoutEntry acc(
        PT_1V, PL_1V_ACC_BARS, [] { return QuietLayoutOf(PL_1V_ACC_BARS); }, false);
    const CScopedLayoutEntry curve(
        PT_1V, PL_1V_CURVE, [] { return QuietLayoutOf(PL_1V_CURVE); }, false);
    const CScopedLayoutEntry mas(
        PT_MNS, PL_ANY, [] { return QuietLayoutOf(PL_MAS); }, false);
    const CScopedLayoutEntry box(
        PT_PWD, PL_ANY, [] { return QuietLayoutOf(PL_PWD); }, false);
    struct SCase {
        int32_t nType, nLayout;
        float lo, hi;         // the plot's value range
        float fullLo, fullHi; // the pane's value range
    };
    // Zero is taken in by moving the nearer limit: 45..163 becomes 0..163, and -163..-45 becomes
    // -163..0. A range such as -2..3 already holds 0 and stays as it is.
    const SCase cases[] = {
        {PT_MNS, PL_MAS, 45.0f, 163.0f, 0.0f, 163.0f},
        {PT_MNS, PL_MAS, -163.0f, -45.0f, -163.0f, 0.0f},
        {PT_1V, PL_1V_BARS, 48.0f, 163.0f, 0.0f, 163.0f},
        {PT_1V, PL_1V_ACC_BARS, 48.0f, 163.0f, 0.0f, 163.0f},
        {PT_1V, PL_1V_BARS, -2.0f, 3.0f, -2.0f, 3.0f},
        // Curves and boxes around a prediction do not stand on 0.
        {PT_1V, PL_1V_CURVE, 48.0f, 163.0f, 48.0f, 163.0f},
        {PT_PWD, PL_PWD, 45.0f, 163.0f, 45.0f, 163.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.nType << ", layout " << c.nLayout << ", " << c.lo);
        g_script.mn = {1.0f, c.lo, 0.0f};
        g_script.mx = {2.0f, c.hi, 0.0f};
        g_script.nElements = 2;
        ASSERT_TRUE(pane.DoPlot(c.nType, false, doc));
        // A line plot has several layouts, so the wanted one is chosen as an option and put in
        // place by ChangeLayout, which must also recompute the ranges. The other types have one
        // entry for any layout and get it from DoPlot.
        if (c.nType == PT_1V) {
            pane.m_SubOpt.Set_nPlotLayout(c.nLayout);
            pane.ChangeLayout();
        }
        ASSERT_NE(pane.m_pPlotLayout, nullptr);
        // Stops here if another layout was picked, since the range checks below would then test
        // the wrong rule.
        ASSERT_EQ(pane.m_pPlotLayout->m_nLayout, c.nLayout);
        EXPECT_EQ(pane.m_State.m_fFullMin[1], c.fullLo);
        EXPECT_EQ(pane.m_State.m_fFullMax[1], c.fullHi);
        // Autoscaled, the pane shows that whole range.
        EXPECT_EQ(pane.m_State.m_fCurMin[1], c.fullLo);
        EXPECT_EQ(pane.m_State.m_fCurMax[1], c.fullHi);
        EXPECT_TRUE(pane.m_State.m_bAutoScaled);
    }
    // From bars back to a curve the range leaves 0 out again.
    g_script.mn = {1.0f, 48.0f, 0.0f};
    g_script.mx = {2.0f, 163.0f, 0.0f};
    ASSERT_TRUE(pane.DoPlot(PT_1V, false, doc));
    pane.m_SubOpt.Set_nPlotLayout(PL_1V_BARS);
    pane.ChangeLayout();
    // The pane was autoscaled, so its shown range follows the full range when the layout changes.
    EXPECT_EQ(pane.m_State.m_fCurMin[1], 0.0f);
    pane.m_SubOpt.Set_nPlotLayout(PL_1V_CURVE);
    pane.ChangeLayout();
    EXPECT_EQ(pane.m_State.m_fFullMin[1], 48.0f);
    EXPECT_EQ(pane.m_State.m_fCurMin[1], 48.0f);
}

// Regression: Si vs Hi of a classification autoscaled to its points, so limits beyond them were never seen.
TEST_F(SubViewTest, ClassificationLimitLinesStayInsideTheAutoscaledRange)
{
    // One row per model, counted from 0, so model 2 is row 1. Row 0 is left alone.
    doc.dd.m_HiMax.SetSize(2, 1);
    doc.dd.m_SMax.SetSize(2, 1);
    doc.dd.m_HiMax(1, 0) = 0.6f; // model 2
    doc.dd.m_SMax(1, 0) = 0.32f;
    doc.dd.m_aSelVector[0].m_Spec.MatrixCode = 1201; // leverage of model 2
    doc.dd.m_aSelVector[1].m_Spec.MatrixCode = 93;   // Si
    // Says which model the Si vector belongs to, counted from 1, and so which row of the limit
    // arrays applies.
    doc.dd.m_aSelVector[1].m_Spec.nIndex1 = 2;
    struct SCase {
        int32_t nPlotID, nLevel;
        float hiLimit;
        std::array<float, 2> xRange, yRange;
    };
    // The points cover x 0.09..0.41 and y 0..0.26. In the first case the limits 0.6 and 0.32 lie
    // beyond both maxima and replace them. In the third, -1 must not be taken as a value, or x
    // would start at -1; the limit on y still counts there.
    const SCase cases[] = {
        {57, 4, 0.6f, {0.09f, 0.6f}, {0.0f, 0.32f}},
        // A limit inside the points widens nothing.
        {57, 4, 0.2f, {0.09f, 0.41f}, {0.0f, 0.32f}},
        // A failed F quantile (-1) draws no line to keep in sight.
        {57, 4, -1.0f, {0.09f, 0.41f}, {0.0f, 0.32f}},
        // Without a significance level, or in a plot without limit lines, the points alone.
        {57, 0, 0.6f, {0.09f, 0.41f}, {0.0f, 0.26f}},
        {22, 4, 0.6f, {0.09f, 0.41f}, {0.0f, 0.26f}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "plot " << c.nPlotID << ", level " << c.nLevel << ", Hi " << c.hiLimit);
        doc.dd.m_nSignificanceLevel = c.nLevel;
        doc.dd.m_HiMax(1, 0) = c.hiLimit;
        // The plot number decides whether limit lines belong to the plot, so it has to be set
        // before DoPlot works out the ranges.
        pane.SetPlotID(c.nPlotID);
        g_script.mn = {0.09f, 0.0f, 0.0f};
        g_script.mx = {0.41f, 0.26f, 0.0f};
        ASSERT_TRUE(pane.DoPlot(PT_2V, false, doc));
        EXPECT_FLOAT_EQ(pane.m_State.m_fCurMin[0], c.xRange[0]);
        EXPECT_FLOAT_EQ(pane.m_State.m_fCurMax[0], c.xRange[1]);
        EXPECT_FLOAT_EQ(pane.m_State.m_fCurMin[1], c.yRange[0]);
        EXPECT_FLOAT_EQ(pane.m_State.m_fCurMax[1], c.yRange[1]);
        EXPECT_TRUE(pane.m_State.m_bAutoScaled);
    }
    // Another level moves the limit: recomputing the ranges follows it.
    doc.dd.m_nSignificanceLevel = 4;
    doc.dd.m_HiMax(1, 0) = 0.6f;
    pane.SetPlotID(57);
    ASSERT_TRUE(pane.DoPlot(PT_2V, false, doc));
    // Changing the document does not touch the pane by itself. CalculateMinMax reads the limit
    // again, and since 0.5 lies above the points' 0.26 it becomes the new maximum.
    doc.dd.m_SMax(1, 0) = 0.5f;
    pane.CalculateMinMax();
    EXPECT_FLOAT_EQ(pane.m_State.m_fCurMax[1], 0.5f);
}

// Regression: a rebuild appended the new plot's records to the old ones.
TEST_F(SubViewTest, RedoPlotKeepsOneRecordPerPoint)
{
    PlotScatter();
    // The second plot gets 7 points while the first keeps its 5, which gives 12 records. RedoPlot
    // initializes both from the current script, so both have 7 afterwards.
    g_script.nElements = 7;
    ASSERT_TRUE(pane.DoPlot(PT_2V, true, doc));
    ASSERT_EQ(pane.m_State.GetNoOfBrowserRecords(), 12);
    // Repeated on purpose: records left over from one rebuild would add up and make the count grow
    // with each round.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(pane.RedoPlot());
    EXPECT_EQ(pane.m_State.GetNoOfBrowserRecords(), 14); // the first plot now has 7 points too
    EXPECT_EQ(pane.GetNoOfPlots(), 2);
}

/// A layout that turns the dragged rectangle into x 2..4 and y -1..1.
class CRangeLayout : public CQuietLayout {
public:
    // Writes the result straight into the pane's state, which is how a layout hands over the range
    // it derives from the dragged rectangle. The pane then has to notice that the range is no
    // longer the full one.
    void CalcPlotRange() override
    {
        ++nCalls;
        CSubViewState* st = m_pSV->GetState();
        st->m_fCurMin = {2.0f, -1.0f, 0.0f};
        st->m_fCurMax = {4.0f, 1.0f, 0.0f};
    }
    // Static because the pane gets its layout from a factory and the test holds no object to ask.
    // The count outlives the layout, so a test sets it to 0 before use.
    static inline int nCalls = 0;
};

TEST_F(SubViewTest, DraggedRectangleBecomesTheShownRangeOnce)
{
    // Must be registered before the plot is made, since DoPlot creates the layout. It takes the
    // place of the fixture's quiet layout for the same type.
    CScopedLayoutEntry range(
        PT_2V, PL_ANY, [] { return std::make_unique<CRangeLayout>(); }, true);
    PlotScatter();
    CRecordingSurface surface(300, 200);
    CRangeLayout::nCalls = 0;
    ASSERT_TRUE(pane.Draw(surface));
    EXPECT_EQ(CRangeLayout::nCalls, 0);
    pane.m_State.m_rcZoomFrame = {10, 10, 60, 40};
    // The flag, not the rectangle, asks for the conversion. Draw clears it when done, so the next
    // drawing does not apply the same rectangle a second time to a range that has already changed.
    pane.m_State.m_bRangePending = true;
    ASSERT_TRUE(pane.Draw(surface));
    EXPECT_EQ(CRangeLayout::nCalls, 1);
    EXPECT_FALSE(pane.m_State.m_bRangePending);
    EXPECT_TRUE(pane.m_State.m_bZoomed);
    EXPECT_FLOAT_EQ(pane.m_State.m_fCurMax[0], 4.0f);
    ASSERT_TRUE(pane.Draw(surface));
    EXPECT_EQ(CRangeLayout::nCalls, 1);
}

// --- companion plots ---

/// The first vector's matrix of every plot, in list order.
std::vector<int32_t> FirstMatrices(const CSubView& pane)
{
    // A compact picture of the plot list, so that insertions, copies and removals can be checked
    // in one comparison, order included.
    std::vector<int32_t> out;
    for (const CPlot* p : pane.m_PlotList)
        out.push_back(p->GetVectorSpec(1).MatrixCode);
    return out;
}

TEST_F(SubViewTest, PredictedAndMeasuredKeepsOneMeasuredPlot)
{
    // Matrix 19 is a calibration matrix whose validation twin is 20; matrix 2 (the measured Y)
    // is neither.
    CMatrixLookUp& lu = doc.dd.m_MatrixLookUp;
    lu.Init(nullptr, 5, 1);
    // The pair is set up by hand: both matrices are marked as existing, and their codes 1 and 3
    // tell the calibration one from its validation twin.
    lu.Find(19)->m_bExists = true;
    lu.Find(19)->m_nValCalCode = 1;
    lu.Find(20)->m_bExists = true;
    lu.Find(20)->m_nValCalCode = 3;
    // Both start from the plots {20, 2}. Adding puts 19 before 20 and repeats 2, giving {19, 20,
    // 2, 2}. Plot 50 keeps this; plot 51 allows one plot on matrix 2 and ends with {19, 20, 2}.
    const struct {
        int32_t plotID;
        std::vector<int32_t> added, removed;
    } kCases[] = {
        // The measured plot gets a copy of itself like every plot after a changed one; on plot 51
        // the fourth plot on the measured Y is dropped again, and so is the third after a removal.
        {51, {19, 20, 2}, {20, 2}},
        {50, {19, 20, 2, 2}, {20, 2, 2}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.plotID);
        // The first DoPlot replaces the plots left by the previous case and the second adds to it,
        // so each case starts from the same two plots.
        bool bAdd = false;
        for (int32_t code : {20, 2}) {
            doc.dd.m_aSelVector[0].m_Spec.MatrixCode = code;
            ASSERT_TRUE(pane.DoPlot(PT_1V, bAdd, doc));
            bAdd = true;
        }
        // Set after the plots are made, because the calls that add and remove companions look at
        // the number to choose their rule.
        pane.SetPlotID(c.plotID);
        ASSERT_EQ(FirstMatrices(pane), (std::vector<int32_t>{20, 2}));
        pane.AddCalibrationPlots();
        EXPECT_EQ(FirstMatrices(pane), c.added);
        // On plot 51 the surplus plot is put back by hand, so that the removal has something to
        // drop besides matrix 19: {19, 20, 2, 2} becomes {20, 2}.
        if (c.plotID == 51) {
            // Four plots, the last on the measured Y: removing the calibration plot leaves three.
            doc.dd.m_aSelVector[0].m_Spec.MatrixCode = 2;
            ASSERT_TRUE(pane.DoPlot(PT_1V, true, doc));
            ASSERT_EQ(FirstMatrices(pane), (std::vector<int32_t>{19, 20, 2, 2}));
        }
        pane.RemoveCalibrationPlots();
        EXPECT_EQ(FirstMatrices(pane), c.removed);
        // Each plot has 5 elements, so the records must shrink along with the plots.
        EXPECT_EQ(pane.m_State.GetNoOfBrowserRecords(), static_cast<int32_t>(5 * c.removed.size()));
    }
    EXPECT_TRUE(hooks.internalErrors.empty());
}

// --- allowed commands ---

TEST_F(SubViewTest, AllowedCommandsFollowThePlotType)
{
    struct Case {
        int32_t type, layout, cmd;
        bool allowed;
    };
    const Case cases[] = {
        {PT_HIS, 0, CMD_SELECT_BARS, true},
        {PT_HIS, 0, CMD_MARK, false},
        {PT_HIS, 0, CMD_MARK_TEST_SAMPLES, false},
        {PT_2V, 0, CMD_SELECT_BARS, false},
        {PT_MAT, PL_MAT_LANDSCAPE, CMD_ROTATE, true},
        {PT_MAT, PL_MAT_MAP, CMD_ROTATE, false},
        {PT_MAT, PL_MAT_BARS, CMD_SCALE_FRAME, false},
        {PT_3V, 0, CMD_PROJECTED, true},
        {PT_3V, 0, CMD_SCALE_EXACT_FRAME, false},
        {PT_CND, 0, CMD_SCALE_MINMAX, false},
        {PT_2V, 0, CMD_DRAW, true},
    };
    for (const Case& c : cases) {
        // The table is filled directly and the type set by hand, so types without a test plot,
        // such as histograms, can be checked without plotting. Table and type must agree, since
        // both stand for the same plot.
        pane.m_AllowedCommands.SetForPlotType(c.type, c.layout);
        pane.m_nCurPlotType = c.type;
        EXPECT_EQ(pane.IsAllowed(c.cmd), c.allowed) << "type " << c.type << " command " << c.cmd;
    }
}

TEST_F(SubViewTest, NumericViewRefusesGraphicCommandsButKeepsGraphical)
{
    // The data stays plotted; the view alone changes to numbers. Commands that act on a drawing
    // are refused, but the one that leads back to the graphic must stay open or the user could not
    // return.
    PlotScatter();
    pane.m_State.m_bGraphic = false;
    EXPECT_FALSE(pane.IsAllowed(CMD_DRAW));
    EXPECT_FALSE(pane.IsAllowed(CMD_SCALE_MINMAX));
    EXPECT_TRUE(pane.IsAllowed(CMD_VIEW_GRAPHIC));
}

TEST_F(SubViewTest, PlotFiftyThreeRefusesMinMaxAndFrame)
{
    // Both axes span 8, so the refusal of zooming in below comes from the plot number and not from
    // the rule about a shown range of one.
    g_script.mn = {1.0f, 1.0f, 0.0f};
    g_script.mx = {9.0f, 9.0f, 1.0f};
    ASSERT_TRUE(pane.DoPlot(PT_MAT, false, doc));
    pane.SetPlotID(53);
    EXPECT_FALSE(pane.IsAllowed(CMD_SCALE_MINMAX));
    EXPECT_FALSE(pane.IsAllowed(CMD_SCALE_FRAME));
    EXPECT_FALSE(pane.IsAllowed(CMD_ZOOM_IN));
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(SubViewTest, UnknownCommandNumbersReportAndAnswerFalse)
{
    // Lets the run go on after an internal error, so that the answer can be checked as well as the
    // report.
    hooks.SetContinueOnInternalError(true);
    for (int32_t n : {23, 32}) {
        // The count is taken anew for each number, so one report per call is proved, not just some
        // report in total.
        const size_t before = hooks.internalErrors.size();
        EXPECT_FALSE(pane.IsAllowed(n));
        ASSERT_EQ(hooks.internalErrors.size(), before + 1);
        EXPECT_NE(hooks.LastInternalError().find("CSubView::IsAllowed 3"), std::string::npos);
    }
}

// Fixes the stored order of the permissions, which older and newer images share. Five slots get
// distinct values, so a shifted or swapped slot would be seen at once.
TEST_F(SubViewTest, StoredPermissionsAreThirtyFiveValuesInOrder)
{
    CAllowedCommands c;
    c.Set(CMD_VIEW_GRAPHIC, 11);
    c.Set(CMD_SCALE_EXACT_MINMAX, 12);
    c.Set(CMD_MARK_OUTLIERS, 13);
    c.Set(CMD_SOURCE_STUD_RES, 14);
    c.Set(MENU_SOURCE_RESIDUALS, 15);
    plat::CMemFile f;
    {
        plat::CArchive ar(&f, plat::CArchive::store);
        c.Serialize(ar);
        ar.Close();
    }
    const std::vector<uint8_t> b = f.Detach();
    ASSERT_EQ(b.size(), 35u * 4);
    // Reads the k-th stored value. Copying the bytes avoids reading an int through a pointer that
    // may not be aligned; k = 34 takes bytes 136 to 139, the last of 140.
    auto at = [&b](size_t k) {
        int32_t v = 0;
        std::memcpy(&v, &b[k * 4], 4);
        return v;
    };
    EXPECT_EQ(at(0), 11);
    EXPECT_EQ(at(5), 12);
    EXPECT_EQ(at(15), 13); // the marking base
    EXPECT_EQ(at(30), 14);
    EXPECT_EQ(at(34), 15);
    // The marking commands share one slot: the value set through CMD_MARK_OUTLIERS is read back
    // through CMD_MARK.
    EXPECT_EQ(c.Get(CMD_MARK), 13);
}

// --- stored image ---

TEST_F(SubViewTest, PaneWithoutPlotsStoresZeroCountAndLoadsEmpty)
{
    pane.m_State.m_sTitle = "T";
    const std::vector<uint8_t> b = Store(pane);
    CSubView loaded;
    // A different title beforehand proves that loading replaces the state and does not merely
    // leave defaults in place.
    loaded.m_State.m_sTitle = "old";
    Load(loaded, b, &doc.dd);
    EXPECT_EQ(loaded.m_State.m_sTitle, "T");
    EXPECT_EQ(loaded.GetNoOfPlots(), 0);
    EXPECT_EQ(loaded.GetDrawState(), 0);
    EXPECT_EQ(loaded.m_pPlotLayout, nullptr);
    // Plot count, draw-object count and an empty uncertainty array end the image.
    // Stored again, the same image up to the uncertainty array (whose own form is not ours).
    const std::vector<uint8_t> b2 = Store(loaded);
    ASSERT_EQ(b2.size(), b.size());
    // The compared part ends after the two 16-bit counts: the plot count at 344 and the draw
    // object count at 346, so the uncertainty array starts at 348.
    EXPECT_TRUE(std::equal(b.begin(), b.begin() + 348, b2.begin()));
    EXPECT_EQ(b[344], 0); // plot count
    EXPECT_EQ(b[345], 0);
}

TEST_F(SubViewTest, StoredPaneComesBackWithDefaultBrowserRecords)
{
    PlotScatter();
    pane.SetPlotID(0);
    pane.m_State.m_sTitle = "Scores";
    pane.m_State.m_asAxisTitle = {"PC1", "PC2", ""};
    pane.m_State.m_MarkerNames = {"a", "b"};
    // The records are given values that differ from the defaults. After loading they are back at
    // -1 and unmarked, because the image does not carry them; the pane makes 5 new ones from its
    // plot.
    for (auto& r : pane.m_State.m_BrowserList) {
        r->m_nPointX = 17;
        r->m_bMarked = true;
    }
    const std::vector<uint8_t> b = Store(pane);
    CSubView loaded;
    Load(loaded, b, &doc.dd);
    EXPECT_EQ(loaded.GetNoOfPlots(), 1);
    EXPECT_EQ(loaded.GetCurPlotType(), PT_2V);
    EXPECT_EQ(loaded.GetDrawState(), SV_DRAW_READY);
    EXPECT_EQ(loaded.m_State.m_sTitle, "Scores");
    EXPECT_EQ(loaded.m_State.m_asAxisTitle[1], "PC2");
    EXPECT_EQ(loaded.m_State.m_MarkerNames, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(loaded.m_State.m_fCurMax, pane.m_State.m_fCurMax);
    ASSERT_EQ(loaded.m_State.GetNoOfBrowserRecords(), 5);
    EXPECT_EQ(loaded.m_State.m_BrowserList[0]->m_nPointX, -1);
    EXPECT_FALSE(loaded.m_State.m_BrowserList[0]->m_bMarked);
    ASSERT_NE(loaded.m_pPlotLayout, nullptr);
    EXPECT_EQ(loaded.m_pPlotLayout->m_pSV, &loaded);
    EXPECT_EQ(loaded.m_pPlotLayout->m_pPlotList, &loaded.m_PlotList);
}

TEST_F(SubViewTest, DamagedImageIsAFileErrorAndChangesNothing)
{
    PlotScatter();
    const std::vector<uint8_t> good = Store(pane);
    CSubView target;
    // The same target goes through all the damaged images, so a single field taken over from any
    // of them would be noticed.
    target.m_State.m_sTitle = "kept";

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // Half an image ends in the middle of the data, so the archive runs out of bytes while
    // reading.
    cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)});
    {
        // The plot type follows 35 permissions, 3 axes of 6 floats and an empty title, 2 rects,
        // 12 flags, two 16-bit codes with empty strings, 4 ints and 4 floats.
        pane.m_State.m_sTitle.clear();
        pane.m_State.m_asAxisTitle = {};
        std::vector<uint8_t> b = Store(pane);
        // With empty titles the offset is fixed: 140 + 75 + 32 + 48 + 6 + 16 + 16 = 333. A new
        // field stored before the plot type moves it, and this sum must then follow.
        const size_t k = 35 * 4 + 3 * (24 + 1) + 32 + 12 * 4 + 2 * (2 + 1) + 4 * 4 + 4 * 4;
        int32_t type = -1;
        std::memcpy(&type, &b[k], 4);
        // Checks the offset before anything is overwritten, so a changed image format fails here
        // and not through damage done to some other field.
        ASSERT_EQ(type, PT_2V);
        const int32_t bad = 99;
        std::memcpy(&b[k], &bad, 4);
        cases.push_back({"plot type", b});
    }
    {
        // A draw object count: the two bytes before the uncertainty array.
        std::vector<uint8_t> b = good;
        plat::CMemFile f;
        CFloatArray empty;
        {
            plat::CArchive ar(&f, plat::CArchive::store);
            empty.Serialize(ar);
            ar.Close();
        }
        // The size of an empty array is measured, not written down, and the count is then found by
        // going back from the end of the image.
        const size_t tail = f.Detach().size();
        // Sets the low byte of the count to 1. The image now promises an item, but what follows is
        // the uncertainty array, and reading it as an item must fail.
        b[b.size() - tail - 2] = 1;
        cases.push_back({"draw objects", b});
    }
    for (const Case& c : cases) {
        // The pane may take over what it read just when the whole image has proved good, so after
        // an exception both the title and the empty plot list are unchanged.
        EXPECT_THROW(Load(target, c.bytes, &doc.dd), plat::CArchiveException) << c.what;
        EXPECT_EQ(target.m_State.m_sTitle, "kept") << c.what;
        EXPECT_EQ(target.GetNoOfPlots(), 0) << c.what;
    }
}

TEST_F(SubViewTest, CountsBeyondSixteenBitsAreRefusedOnSave)
{
    PlotScatter();
    // 70000 more records take the count past 65535, the most a 16-bit count can hold. Saving must
    // refuse it, since a wrapped count would produce an image that reads back wrongly.
    pane.CreateBrowserList(70000);
    plat::CMemFile f;
    plat::CArchive ar(&f, plat::CArchive::store);
    EXPECT_THROW(pane.Serialize(ar, &doc.dd), plat::CArchiveException);
    // The image was broken off by the exception, so the archive is abandoned and not closed in the
    // normal way.
    ar.Abort();
}

TEST_F(SubViewTest, CopyDuplicatesPlotsLayoutAndRecords)
{
    PlotScatter();
    pane.m_State.m_BrowserList[2]->m_sName = "S3";
    CSubView copy;
    copy = pane;
    EXPECT_EQ(copy.GetNoOfPlots(), 1);
    // The copy has plots of its own. Its current plot must then come from its own list, since a
    // pointer into the source would dangle once the source is gone.
    EXPECT_NE(copy.m_PlotList.front(), pane.m_PlotList.front());
    EXPECT_EQ(copy.m_pCurPlot, copy.m_PlotList.front());
    EXPECT_EQ(copy.m_State.m_BrowserList[2]->m_sName, "S3");
    ASSERT_NE(copy.m_pPlotLayout, nullptr);
    EXPECT_EQ(copy.m_pPlotLayout->m_pSV, &copy);
    // Plots and layout are there, but the copy has not been prepared for drawing, so the ready
    // state is not copied with them.
    EXPECT_EQ(copy.GetDrawState(), 0);
}

// --- browser records and hit tests ---

struct SHitScene {
    CSubView pane;
    /// A visible symbol at (x, y) with a hit rectangle of +-5 pixels.
    CBrowserInfo& Add(int32_t x, int32_t y, int32_t half = 5)
    {
        // Appends one record, so the new one is at the back and its index is the number of records
        // added before it. The tests rely on this when they name the expected hit. The reference
        // returned stays good, because records do not move as the list grows.
        pane.CreateBrowserList(1);
        CBrowserInfo& r = *pane.m_State.m_BrowserList.back();
        r.m_nPointX = x;
        r.m_nPointY = y;
        r.m_rcHit = {x - half, y - half, x + half, y + half};
        r.m_bInside = true;
        return r;
    }
};

TEST(SubViewHitTest, PointModePicksTheNearerSymbolAndMovesTheClick)
{
    SHitScene s;
    s.pane.m_State.m_bHasMarkers = true;
    s.pane.m_State.m_nPickTolerance = 9;
    s.Add(100, 100);
    s.Add(110, 100);
    // Squared distances are 36 + 1 = 37 to the first symbol and 16 + 1 = 17 to the second, so the
    // second is found and the click moves onto its centre.
    int32_t x = 106, y = 101;
    EXPECT_EQ(s.pane.FindBrowserInfo(x, y), 1);
    EXPECT_EQ(x, 110);
    EXPECT_EQ(y, 100);
    // Both coordinates are set again because the hit before has changed them. At 105 each symbol
    // is 5 pixels away.
    x = 105; // equal distance: the earlier record
    y = 100;
    EXPECT_EQ(s.pane.FindBrowserInfo(x, y), 0);
}

TEST(SubViewHitTest, NothingBeyondTheSquareRootOfThirtyThousandPixels)
{
    SHitScene s;
    s.pane.m_State.m_bHasMarkers = true;
    s.pane.m_State.m_nPickTolerance = 0;
    // A hit rectangle of 400 pixels each way rules out the rectangle as the reason for the miss;
    // the distance limit alone decides. 173 squared is below 30000 and 174 squared is above.
    s.Add(0, 0, 400);
    int32_t x = 173, y = 0; // 29929
    EXPECT_EQ(s.pane.FindBrowserInfo(x, y), 0);
    x = 174; // 30276
    y = 0;
    EXPECT_EQ(s.pane.FindBrowserInfo(x, y), -1);
}

TEST(SubViewHitTest, RightAndBottomEdgesAreOutside)
{
    SHitScene s;
    s.pane.m_State.m_bHasMarkers = false;
    s.Add(10, 10); // 5..15
    struct Case {
        int32_t x, y, found;
    };
    // The rectangle 5..15 is half open: 5 and 14 hit, while 4 and 15 miss. Two rectangles that
    // share an edge thus never both claim the same pixel.
    for (const Case& c :
         {Case{5, 5, 0}, Case{14, 14, 0}, Case{15, 10, -1}, Case{10, 15, -1}, Case{4, 10, -1}}) {
        int32_t x = c.x, y = c.y;
        EXPECT_EQ(s.pane.FindBrowserInfo(x, y), c.found) << c.x << "," << c.y;
    }
}

TEST(SubViewHitTest, AreaModeTakesTheFirstAndSkipsHiddenAndOutside)
{
    SHitScene s;
    s.pane.m_State.m_bHasMarkers = false;
    s.Add(10, 10, 20).m_bHidden = true;
    s.Add(12, 12, 20).m_bInside = false;
    // The record at 14 is expected, although the one after it lies exactly under the click: in
    // area mode list order decides and distance plays no part.
    s.Add(14, 14, 20);
    s.Add(10, 10, 20);
    int32_t x = 10, y = 10;
    EXPECT_EQ(s.pane.FindBrowserInfo(x, y), 2);
    EXPECT_EQ(x, 10); // not moved in area mode
}

TEST(SubViewHitTest, SavedSizesComeBackAfterAnotherDrawing)
{
    SHitScene s;
    s.Add(30, 40);
    s.pane.m_State.m_rcFrame = {1, 2, 301, 202};
    s.pane.m_State.m_DataFrame = {0.0f, 10.0f, 10.0f, 0.0f};
    // Positions and frame are put aside before a drawing of another size, such as the 5000 unit
    // frame below, overwrites them.
    ASSERT_TRUE(s.pane.SaveSizeStuff());
    s.pane.m_State.m_BrowserList[0]->m_nPointX = 999;
    s.pane.m_State.m_rcFrame = {0, 0, 5000, 5000};
    s.pane.RestoreSizeStuff();
    EXPECT_EQ(s.pane.m_State.m_BrowserList[0]->m_nPointX, 30);
    EXPECT_EQ(s.pane.m_State.m_rcFrame, (SDevRect{1, 2, 301, 202}));
    // The factors follow from the restored frames: 300 pixels over 0..10 give 30 per unit, and 200
    // pixels over 10..0 give -20, negative because device y grows downwards.
    EXPECT_FLOAT_EQ(s.pane.m_State.m_fConvFactor[0], 30.0f);
    EXPECT_FLOAT_EQ(s.pane.m_State.m_fConvFactor[1], -20.0f);
    // The numeric view saves nothing.
    s.pane.m_State.m_bGraphic = false;
    EXPECT_FALSE(s.pane.SaveSizeStuff());
}

// --- pages, groups, bi-plot ---

TEST(SubViewPages, TablePagesByRowsAndColumns)
{
    struct Case {
        int32_t rows, cols, lines, colsPerPage, pages;
    };
    // The expected counts work out with 20 rows and 3 columns to a page of 22 lines and 4 columns.
    // So 45 x 7 needs 3 x 3 = 9 pages, 20 x 3 just fits one, and one more row and column make 2 x
    // 2 = 4.
    for (const Case& c : {Case{45, 7, 22, 4, 9}, Case{20, 3, 22, 4, 1}, Case{21, 4, 22, 4, 4},
                          // a page without room below its header: one page (no division by 0)
                          Case{45, 7, 2, 4, 1}, Case{45, 7, 22, 1, 1}}) {
        EXPECT_EQ(CSubView::PagesFor(c.rows, c.cols, c.lines, c.colsPerPage), c.pages)
            << c.rows << "x" << c.cols << " at " << c.lines << "/" << c.colsPerPage;
    }
}

// Builds a one-column array from a list, the form in which the bi-plot scaling takes its vectors.
CFloatArray Column(std::initializer_list<float> v)
{
    CFloatArray a(static_cast<int32_t>(v.size()), 1);
    int32_t i = 0;
    for (float f : v)
        a(i++, 0) = f;
    return a;
}

TEST(SubViewBiPlot, ScoresReachOneAndLoadingsTheScoresBox)
{
    CFloatArray t0 = Column({2.0f, -4.0f}), t1 = Column({1.0f, 0.5f}), p0 = Column({0.5f, 0.25f}),
                p1 = Column({-0.1f, 0.2f});
    // Scales all four arrays in place. The largest absolute values are a0 = 4 and a1 = 1 for the
    // scores, b0 = 0.5 and b1 = 0.2 for the loadings. Scores are divided by their own maximum.
    // Both loadings share the factor that makes them just fit the scores' box, here 5 from y, so x
    // ends at 0.5 * 5 / 4 = 0.625.
    CSubView::ScaleBiPlot(t0, t1, p0, p1);
    EXPECT_FLOAT_EQ(t0(1, 0), -1.0f);
    EXPECT_FLOAT_EQ(t1(0, 0), 1.0f);
    // a0/a1 = 4 > b0/b1 = 2.5: loadings x by a1/(a0 b1) = 1.25, y by 1/b1 = 5.
    EXPECT_FLOAT_EQ(p0(0, 0), 0.625f);
    EXPECT_FLOAT_EQ(p1(1, 0), 1.0f);
}

TEST(SubViewBiPlot, AllZeroOrMissingVectorStaysUnscaled)
{
    // The first score vector has maximum 0 and the first loading has no valid value at all, so
    // neither gives a divisor. The other two must still be scaled by their own maxima, 2 and 0.5.
    CFloatArray t0 = Column({0.0f, 0.0f}), t1 = Column({2.0f, 1.0f}), p0 = Column({fMissing, fMissing}),
                p1 = Column({0.5f, -0.25f});
    CSubView::ScaleBiPlot(t0, t1, p0, p1);
    EXPECT_EQ(t0(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(t1(0, 0), 1.0f);
    EXPECT_EQ(p0(0, 0), fMissing);
    EXPECT_FLOAT_EQ(p1(0, 0), 1.0f);
    // A division by 0 or a missing value used as a number would spread from the bad vectors into
    // the good ones; this check would catch it there.
    for (float f : {t0(1, 0), t1(1, 0), p1(1, 0)})
        EXPECT_TRUE(std::isfinite(f));
}

TEST_F(SubViewTest, ValueOfVariableLimitsWithEveryValueMissingFallBackToModeOne)
{
    // With no valid value there are no limits to group by, so the call answers false and changes
    // the grouping option itself, not just the result.
    pane.m_State.m_SamGrValues = {fMissing, fMissing};
    pane.m_State.m_SamGrIndex = {0, 0};
    pane.GetSubOpt().Set_nSGGroupBy(5);
    pane.GetSubOpt().Set_bSGEnable(true);
    float lo = 0.0f, hi = 0.0f;
    EXPECT_FALSE(pane.GetValOfVarLimits(&lo, &hi));
    EXPECT_EQ(pane.GetSubOpt().Get_nSGGroupBy(), 1);
    pane.m_State.m_SamGrValues = {3.0f, fMissing, -1.5f};
    // Mode 5 has to be chosen again, since the failed call above switched it to 1. The missing
    // value in the middle is then passed over and the limits are -1.5 and 3.
    pane.GetSubOpt().Set_nSGGroupBy(5);
    EXPECT_TRUE(pane.GetValOfVarLimits(&lo, &hi));
    EXPECT_EQ(lo, -1.5f);
    EXPECT_EQ(hi, 3.0f);
}

TEST_F(SubViewTest, UndefinedPlotTitlesByPlotType)
{
    struct Case {
        int32_t type;
        const char* title;
    };
    // The line plot comes last on purpose: the axis title checked after the loop belongs to the
    // plot made in the final round.
    for (const Case& c : {Case{PT_2V, "2D Scatter Plot"}, Case{PT_MAT, "Matrix Plot"}, Case{PT_1V, ""}}) {
        ASSERT_TRUE(pane.DoPlot(c.type, false, doc));
        EXPECT_EQ(pane.m_State.m_sTitle, c.title);
    }
    // A line plot of variables.
    EXPECT_EQ(pane.m_State.m_asAxisTitle[0], "Variables");
}

TEST_F(SubViewTest, BrowserRecordsStayInPlaceAsTheListGrows)
{
    // A pane of its own, which hides the fixture's, so that the list starts empty.
    CSubView pane;
    auto& list = pane.m_State.m_BrowserList;
    pane.CreateBrowserList(3);
    // This pointer is held while the list grows in three different ways: by appending, by taking
    // over a record made elsewhere and by an empty slot. Comparing it later proves that the record
    // was not moved.
    CBrowserInfo* first = pane.m_State.BrowserAt(0);
    ASSERT_NE(first, nullptr);
    first->m_sName = "S1";
    pane.CreateBrowserList(2);
    auto own = std::make_unique<CBrowserInfo>();
    own->m_nElement = 42;
    CBrowserInfo* owned = own.get();
    list.push_back(std::move(own));
    // A slot without a record still counts towards the size. BrowserAt answers null both for it
    // and for an index past the end, so a caller needs one check for both.
    list.emplace_back();
    ASSERT_EQ(pane.m_State.GetNoOfBrowserRecords(), 7);
    EXPECT_EQ(pane.m_State.BrowserAt(0), first);
    EXPECT_EQ(first->m_sName, "S1");
    for (int32_t k = 1; k < 5; ++k) {
        const CBrowserInfo* r = pane.m_State.BrowserAt(k);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->m_nElement, -1);
        EXPECT_TRUE(r->m_sName.empty());
        EXPECT_FALSE(r->m_bMarked);
    }
    EXPECT_EQ(pane.m_State.BrowserAt(5), owned);
    EXPECT_EQ(owned->m_nElement, 42);
    EXPECT_EQ(pane.m_State.BrowserAt(6), nullptr); // the empty slot
    EXPECT_FALSE(list.back());
    EXPECT_EQ(pane.m_State.BrowserAt(7), nullptr);
    list.clear();
    EXPECT_EQ(pane.m_State.GetNoOfBrowserRecords(), 0);
}

// What a drawing's reset and a run of points leave in the records, read back through the list.
TEST(BrowserList, ARunKeepsWhatItWritesAndTheResetReachesTheRest)
{
    // Includes runs that start at, end at or miss the ends of the list, an empty run (3..3), which
    // leaves the whole list to the reset, and a run without a reset, where the records outside it
    // must keep their old values.
    const struct Case {
        bool bReset;
        size_t first, end; ///< the records the run writes
    } cases[] = {{true, 0, 6}, {true, 0, 4}, {true, 2, 4}, {true, 2, 6}, {true, 3, 3}, {false, 1, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bReset << " " << c.first << ".." << c.end);
        CBrowserList list;
        list.Append(6);
        // Each field gets a value the reset would change, so that a record the reset missed can be
        // told from one it reached. m_nPointX is the exception: it must survive.
        for (size_t i = 0; i < 6; ++i) {
            list[i]->m_bHidden = false;
            list[i]->m_bInside = true;
            list[i]->m_nProperty = 7;
            list[i]->m_fPlotX = list[i]->m_fPlotY = 1.0f;
            list[i]->m_nPointX = 3;
        }
        if (c.bReset)
            list.ResetAll();
        // A run goes in three steps: RunSlots names the first record and gives direct access, the
        // caller fills the records, and RunWritten says where it stopped. In between the list does
        // not know what has been written, so RunWritten must follow before records are read
        // through the list.
        const CBrowserList::CSlot* slots = list.RunSlots(c.first);
        // What lies below the run is reset before it starts.
        for (size_t i = 0; i < c.first; ++i)
            EXPECT_EQ(slots[i].Raw()->m_bHidden, c.bReset) << i;
        for (size_t i = c.first; i < c.end; ++i) {
            // Access through the slot bypasses the list's own reading, so the caller must set
            // every field the reset covers, as is done here.
            CBrowserInfo* r = slots[i].Raw();
            r->m_bHidden = false;
            r->m_bInside = i % 2 == 0;
            r->m_nProperty = 10 + static_cast<int32_t>(i);
            r->m_fPlotX = static_cast<float>(i);
            r->m_fPlotY = -static_cast<float>(i);
        }
        // From the given end on, the pending reset still applies. A wrong end would either wipe
        // records just written or leave old ones standing.
        list.RunWritten(c.end);
        for (size_t i = 0; i < 6; ++i) {
            const CBrowserInfo& r = *list[i];
            EXPECT_EQ(r.m_nPointX, 3) << i; // not a field of the reset
            if (i >= c.first && i < c.end) {
                EXPECT_FALSE(r.m_bHidden) << i;
                EXPECT_EQ(r.m_bInside, i % 2 == 0) << i;
                EXPECT_EQ(r.m_nProperty, 10 + static_cast<int32_t>(i)) << i;
                EXPECT_EQ(r.m_fPlotX, static_cast<float>(i)) << i;
                EXPECT_EQ(r.m_fPlotY, -static_cast<float>(i)) << i;
            } else if (c.bReset) {
                EXPECT_TRUE(r.m_bHidden) << i;
                EXPECT_FALSE(r.m_bInside) << i;
                EXPECT_EQ(r.m_nProperty, 0) << i;
                EXPECT_EQ(r.m_fPlotX, fMissing) << i;
                EXPECT_EQ(r.m_fPlotY, fMissing) << i;
            } else {
                EXPECT_FALSE(r.m_bHidden) << i;
                EXPECT_TRUE(r.m_bInside) << i;
                EXPECT_EQ(r.m_nProperty, 7) << i;
                EXPECT_EQ(r.m_fPlotX, 1.0f) << i;
            }
        }
        // A record written after the reset was reached keeps what it was given.
        list[5]->m_bHidden = false;
        EXPECT_FALSE(list.back()->m_bHidden);
    }
    // Records appended after a reset are new ones, those before are reset.
    CBrowserList list;
    list.Append(2);
    list.ResetAll();
    // The reset is carried out late, but it is bound to the records present when it was called:
    // the two appended now must not become hidden.
    list.Append(2);
    auto it = list.begin();
    EXPECT_TRUE(it[0]->m_bHidden);
    EXPECT_TRUE(it[1]->m_bHidden);
    EXPECT_FALSE(it[2]->m_bHidden);
    EXPECT_FALSE(it[3]->m_bHidden);
}

// Records a run reaches before they are made are made from the points it leaves, when read.
TEST(BrowserList, RecordsNotMadeYetComeFromTheRunsPoints)
{
    using SRun = CBrowserList::SRun;
    using SRunPoint = CBrowserList::SRunPoint;
    // Kept outside the loop so that it outlives each list: labels are put together from it when a
    // record is read, not when the run is written.
    const SBrowserTextSource source{}; // no plot: a name reads empty
    const struct Case {
        const char* what;
        size_t secondFirst;   ///< the slot the second run starts at
        bool bResetAfter;     ///< a drawing's reset after the runs
        bool bAppendAfter;    ///< records appended after the runs
        size_t keptFromFirst; ///< what the second run's RunSlots gives as the first unmade slot
    } cases[] = {
        {"runs one after the other", 3, false, false, 3},
        {"a gap between the runs", 4, false, false, 4},
        {"reset after the runs", 3, true, false, 3},
        {"appended after the runs", 3, false, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBrowserList list;
        // Appending alone makes no records yet, as the first run shows by naming slot 0 as the
        // first unmade one.
        list.Append(7);
        // Run 1: slots 0..2 of plot 1; run 2: two slots of plot 2 from secondFirst.
        size_t unmade = 99;
        SRunPoint* points = nullptr;
        // The run carries what its points have in common: plot number, pick tolerance, the x and y
        // limits and whether labels are wanted. That way a point needs to hold just its own
        // numbers.
        list.RunSlots(0, SRun{1, 2, 0.0f, 10.0f, 0.0f, 10.0f, true, nullptr}, unmade, points);
        ASSERT_EQ(unmade, 0u);
        ASSERT_NE(points, nullptr);
        list.SetRunSource(&source);
        points[0] = {5, 1, 1.0f, 2.0f, 10, 20};
        points[1] = {6, 0, 11.0f, 2.0f, 30, 40}; // outside
        // This point lies exactly on two limits, x = 10 and y = 0, and counts as inside.
        points[2] = {7, 2, 10.0f, 0.0f, 50, 60};
        list.RunWritten(3);
        // Gives a new place for points, so the pointer from the first run is no longer used. With
        // a gap, slot 3 belongs to no run and must read as a default record.
        list.RunSlots(c.secondFirst, SRun{2, 1, -1.0f, 1.0f, -1.0f, 1.0f, false, nullptr}, unmade, points);
        ASSERT_EQ(unmade, c.keptFromFirst);
        points[0] = {8, 3, 0.5f, -0.5f, 70, 80};
        points[1] = {9, 0, 0.5f, 1.5f, 90, 100}; // outside
        list.RunWritten(c.secondFirst + 2);
        if (c.bResetAfter)
            list.ResetAll();
        if (c.bAppendAfter)
            list.Append(2);
        ASSERT_EQ(list.size(), c.bAppendAfter ? 9u : 7u);

        struct Want {
            int32_t nPlotNo, nElement, nProperty;
            float x, y;
            bool bInside;
            int32_t px, py, tol;
            const char* label;
        };
        // What a record looks like that no run reached; points outside the limits share its
        // position and empty hit rectangle.
        const Want none{-1, -1, 0, fMissing, fMissing, false, -1, -1, 0, ""};
        std::vector<Want> want(list.size(), none);
        // The label is the element number, a colon and the name, and the name is empty here. The
        // hit rectangle is the position plus and minus the tolerance, so 10, 20 with 2 gives 8,
        // 18, 12, 22.
        want[0] = {1, 5, 1, 1.0f, 2.0f, true, 10, 20, 2, "5: "};
        want[1] = {1, 6, 0, 11.0f, 2.0f, false, -1, -1, 0, ""};
        want[2] = {1, 7, 2, 10.0f, 0.0f, true, 50, 60, 2, "7: "};
        want[c.secondFirst] = {2, 8, 3, 0.5f, -0.5f, true, 70, 80, 1, ""};
        want[c.secondFirst + 1] = {2, 9, 0, 0.5f, 1.5f, false, -1, -1, 0, ""};
        for (size_t i = 0; i < list.size(); ++i) {
            SCOPED_TRACE(i);
            const Want& w = want[i];
            // Reading through the list is what turns a stored point into a record, so all checks
            // below see freshly made ones.
            const CBrowserInfo& r = *list[i];
            // The reset hides the record and clears its property and plot values, but element
            // number, position, hit rectangle and label stay as the run left them.
            const bool bReset = c.bResetAfter && i < 7;
            EXPECT_EQ(r.m_nPlotNo, w.nPlotNo);
            EXPECT_EQ(r.m_nElement, w.nElement);
            EXPECT_EQ(r.m_bHidden, bReset);
            EXPECT_EQ(r.m_bInside, w.bInside && !bReset);
            EXPECT_EQ(r.m_nProperty, bReset ? 0 : w.nProperty);
            EXPECT_EQ(r.m_fPlotX, bReset ? fMissing : w.x);
            EXPECT_EQ(r.m_fPlotY, bReset ? fMissing : w.y);
            EXPECT_EQ(r.m_nPointX, w.px);
            EXPECT_EQ(r.m_nPointY, w.py);
            const SDevRect hit =
                w.px < 0 ? SDevRect{} : SDevRect{w.px - w.tol, w.py - w.tol, w.px + w.tol, w.py + w.tol};
            EXPECT_EQ(r.m_rcHit.left, hit.left);
            EXPECT_EQ(r.m_rcHit.top, hit.top);
            EXPECT_EQ(r.m_rcHit.right, hit.right);
            EXPECT_EQ(r.m_rcHit.bottom, hit.bottom);
            EXPECT_EQ(r.m_sLabel.str(), w.label);
            EXPECT_EQ(r.m_nSpare, -1);
        }
    }
}

// A run over records already made writes them; one over records not made yet leaves points.
TEST(BrowserList, ARunWritesMadeRecordsAndLeavesPointsForTheOthers)
{
    CBrowserList list;
    list.Append(3);
    list[0]->m_nPointX = 4; // reading makes the records
    list.Append(3);
    size_t unmade = 0;
    CBrowserList::SRunPoint* points = nullptr;
    const CBrowserList::CSlot* slots =
        list.RunSlots(1, CBrowserList::SRun{1, 0, 0.0f, 1.0f, 0.0f, 1.0f, false, nullptr}, unmade, points);
    // Slots 1 and 2 have records already, so the run that starts at 1 meets its first unmade slot
    // at 3.
    EXPECT_EQ(unmade, 3u);
    // Slots are counted from the start of the list, whereas points are counted from the first
    // unmade slot: slots[1] is record 1, but points[0] is record 3.
    slots[1].Raw()->m_nElement = 11;
    slots[2].Raw()->m_nElement = 12;
    points[0] = {13, 0, 0.0f, 0.0f, 1, 1};
    list.RunWritten(4);
    EXPECT_EQ(list[0]->m_nPointX, 4);
    EXPECT_EQ(list[1]->m_nElement, 11);
    EXPECT_EQ(list[2]->m_nElement, 12);
    EXPECT_EQ(list[3]->m_nElement, 13);
    // The run ended at 4, so this slot got no point and reads as a default record.
    EXPECT_EQ(list[4]->m_nElement, -1);
    // Everything is made now: a new run writes the records.
    list.ResetAll();
    list.RunSlots(0, CBrowserList::SRun{1, 0, 0.0f, 1.0f, 0.0f, 1.0f, false, nullptr}, unmade, points);
    // The size of the list as first unmade slot means that none is left, and no room for points is
    // given.
    EXPECT_EQ(unmade, list.size());
    EXPECT_EQ(points, nullptr);
    // An empty run at the start changes nothing, so the pending reset reaches all the records. The
    // element number is not part of the reset and stays 13.
    list.RunWritten(0);
    EXPECT_TRUE(list[3]->m_bHidden);
    EXPECT_EQ(list[3]->m_nElement, 13);
}

// Records that came to hold texts in any way give them back when the list goes.
TEST(BrowserList, RecordsFreeTheTextsTheyCameToHold)
{
    // Long enough that a string has to take memory from the heap; a short one could be kept inside
    // the string object and a leak would not show.
    const std::string sLong(4000, 'n');
    // Four ways for a record to come by a text: assignment, writing into its buffer, a move and a
    // copy. The list must notice each of them to know which records need their texts released.
    const struct Case {
        const char* what;
        std::function<void(CBrowserInfo& r, std::vector<CBrowserInfo>& older)> give;
    } cases[] = {
        {"set", [&](CBrowserInfo& r, std::vector<CBrowserInfo>&) { r.m_sLabel = sLong; }},
        {"written", [&](CBrowserInfo& r, std::vector<CBrowserInfo>&) { r.m_sName.Buffer() = sLong; }},
        {"moved in from an older record",
         [&](CBrowserInfo& r, std::vector<CBrowserInfo>& older) {
             r = std::move(older.back()), older.pop_back();
         }},
        {"copied", [&](CBrowserInfo& r, std::vector<CBrowserInfo>& older) { r = older.back(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Bytes in use on the heap, taken before the block. Everything made inside is gone when it
        // is read again, so what is left over was not given back.
        const size_t before = mallinfo2().uordblks;
        {
            // Records with texts made before the list.
            std::vector<CBrowserInfo> older(200);
            for (CBrowserInfo& r : older)
                r.m_sName = sLong;
            CBrowserList list;
            // More records than texts, so records with and without texts are released side by
            // side. The 200 rounds below match the 200 older records, so the moving case never
            // takes from an empty vector.
            list.Append(300);
            for (size_t i = 0; i < 200; ++i)
                c.give(*list[i], older);
        }
        // 200 texts of 4000 bytes would stay behind.
        EXPECT_LT(mallinfo2().uordblks, before + 100000);
    }
}

} // namespace

// --- draw objects ---

TEST_F(SubViewTest, DrawObjectsAreStoredWithThePaneAndReadBack)
{
    PlotScatter();
    CDrawObject* l = pane.AddDrawing(drawLine);
    ASSERT_NE(l, nullptr);
    // Left, top, right and bottom in axis units. Since y grows upwards on the axis, top is the
    // larger value.
    l->m_WorldRect = {1.0f, 2.0f, 4.0f, -1.0f};
    l->m_nLineWidth = 2;
    auto* t = dynamic_cast<CDrawText*>(pane.AddDrawing(drawText));
    ASSERT_NE(t, nullptr);
    t->m_strText = "peak";
    t->m_WorldRect = {5.0f, 1.0f, 6.0f, 0.5f};
    // An ellipse goes out as a plain object of kind 1.
    CDrawObject* e = pane.AddDrawing(drawEllipse);
    ASSERT_NE(e, nullptr);
    e->m_WorldRect = {0.5f, 0.5f, 1.5f, -0.5f};
    // For these kinds the answer is null without an internal error, so a caller has to check the
    // pointer.
    EXPECT_EQ(CSubView::NewDrawing(drawRectangle), nullptr);
    EXPECT_EQ(CSubView::NewDrawing(drawFree), nullptr);
    EXPECT_TRUE(hooks.internalErrors.empty());

    const std::vector<uint8_t> b = Store(pane);
    CSubView loaded;
    Load(loaded, b, &doc.dd);
    ASSERT_EQ(loaded.GetNoOfDrawings(), 3);
    EXPECT_EQ(loaded.GetNoOfPlots(), 1);
    auto it = loaded.m_Drawings.begin();
    const auto* l2 = dynamic_cast<const CDrawLine*>(it->get());
    ASSERT_NE(l2, nullptr);
    EXPECT_EQ(l2->m_WorldRect, l->m_WorldRect);
    EXPECT_EQ(l2->m_nLineWidth, 2);
    const auto* t2 = dynamic_cast<const CDrawText*>((++it)->get());
    ASSERT_NE(t2, nullptr);
    EXPECT_EQ(t2->m_strText, "peak");
    // Although stored under the common class, the item comes back as an ellipse: the kind in its
    // data, not the class name, decides what is made.
    EXPECT_NE(dynamic_cast<const CDrawEllipse*>((++it)->get()), nullptr);
    // The items go out again as they came: the image from the count before the first item on.
    const std::vector<uint8_t> b2 = Store(loaded);
    const std::string name = "CDrawLine";
    const auto p1 = std::search(b.begin(), b.end(), name.begin(), name.end());
    const auto p2 = std::search(b2.begin(), b2.end(), name.begin(), name.end());
    // Makes sure that there are 8 bytes before the name in both images, since the comparison steps
    // back over them: the item count and the start of the first class record.
    ASSERT_TRUE(p1 != b.end() && p2 != b2.end() && p1 - b.begin() >= 8 && p2 - b2.begin() >= 8);
    // Count, then per item its class record (new: tag, schema, name) and fields: 206 bytes.
    const size_t n = 8 + 9 + 46 + (6 + 9 + 46 + 4 + 5 + 6 + 4) + (6 + 11 + 46);
    ASSERT_GE(b.end() - p1, static_cast<std::ptrdiff_t>(n - 8));
    ASSERT_GE(b2.end() - p2, static_cast<std::ptrdiff_t>(n - 8));
    EXPECT_EQ(std::vector<uint8_t>(p1 - 8, p1 - 8 + static_cast<std::ptrdiff_t>(n)),
              std::vector<uint8_t>(p2 - 8, p2 - 8 + static_cast<std::ptrdiff_t>(n)));

    // A copy of the pane copies its items.
    CSubView copy;
    copy = pane;
    EXPECT_EQ(copy.GetNoOfDrawings(), 3);
    // Different addresses show that the items were cloned and that the two panes do not share one.
    EXPECT_NE(copy.m_Drawings.front().get(), pane.m_Drawings.front().get());
}

TEST_F(SubViewTest, DamagedDrawObjectsAreAFileErrorAndChangeNothing)
{
    PlotScatter();
    pane.AddDrawing(drawLine)->m_WorldRect = {1.0f, 2.0f, 4.0f, -1.0f};
    const std::vector<uint8_t> good = Store(pane);
    // The line's style follows its kind, four floats, four ints and the width.
    std::vector<uint8_t> style = good;
    const std::vector<uint8_t> name = {'C', 'D', 'r', 'a', 'w', 'L', 'i', 'n', 'e'};
    const auto at = std::search(style.begin(), style.end(), name.begin(), name.end());
    ASSERT_NE(at, style.end());
    // The data of the item starts right behind the class name, with its kind first.
    const size_t nKind = static_cast<size_t>(at - style.begin()) + name.size();
    // Byte 38 of the item's data, 2 + 16 + 16 + 4, gets a style that is not accepted.
    style[nKind + 2 + 16 + 16 + 4] = 9;
    std::vector<uint8_t> kind = good;
    // The class record still says line while the kind now says text. Either value is fine by
    // itself, so the reader has to compare the two.
    kind[nKind] = drawText;
    for (const auto& bytes : {style, kind}) {
        CSubView target;
        target.m_State.m_sTitle = "kept";
        EXPECT_THROW(Load(target, bytes, &doc.dd), plat::CArchiveException);
        EXPECT_EQ(target.m_State.m_sTitle, "kept");
        EXPECT_EQ(target.GetNoOfDrawings(), 0);
    }
}

TEST_F(SubViewTest, DrawObjectsWidenALinePlotsRangeNotAMatrixPlots)
{
    for (int32_t nType : {PT_1V, PT_MAT}) {
        g_script.mn = {0.0f, 0.0f, 0.0f};
        g_script.mx = {10.0f, 10.0f, 5.0f};
        ASSERT_TRUE(pane.DoPlot(nType, false, doc));
        // Taken after plotting and before the item is added, as the value to which the range must
        // return.
        const float fMax = pane.m_State.m_fFullMax[1];
        pane.AddDrawing(drawLine)->m_WorldRect = {2.0f, 30.0f, 4.0f, 1.0f};
        // The rectangle is set after the item was added, so the pane has to be told to take it
        // into account.
        pane.UpdateFullRange(true);
        if (nType == PT_MAT) {
            EXPECT_EQ(pane.m_State.m_fFullMax[1], fMax);
        } else {
            EXPECT_EQ(pane.m_State.m_fFullMax[1], 30.0f);
            // An autoscaled pane shows the widened range.
            EXPECT_EQ(pane.m_State.m_fCurMax[1], 30.0f);
        }
        // Deleting the item narrows the full range again.
        pane.DeleteDrawing(pane.m_Drawings.front().get());
        // Here the range is right again without a call to UpdateFullRange: deleting an item
        // recomputes it.
        EXPECT_EQ(pane.m_State.m_fFullMax[1], fMax);
        EXPECT_EQ(pane.GetNoOfDrawings(), 0);
    }
}

TEST_F(SubViewTest, ItemsInsideTheFrameDrawThemselvesAfterThePlot)
{
    PlotScatter();
    COutDeviceScope device(ODEV_SCREEN);
    // Frame 100..300 x 50..250 showing x 0..10 and y 3..-5.
    pane.m_State.m_rcFrame = {100, 50, 300, 250};
    pane.m_State.m_DataFrame = {0.0f, 3.0f, 10.0f, -5.0f};
    // The frame gives 20 pixels per x unit and 25 per y unit. So (1, 2) lands on 120, 75 and (4,
    // -1) on 180, 150.
    pane.AddDrawing(drawLine)->m_WorldRect = {1.0f, 2.0f, 4.0f, -1.0f};
    // Starts at x = -5, left of the shown range. Such an item is left out as a whole and not
    // clipped, and its device rectangle stays empty so that it cannot be hit.
    pane.AddDrawing(drawLine)->m_WorldRect = {-5.0f, 2.0f, 4.0f, -1.0f};
    CRecordingSurface surface(400, 300);
    pane.DrawDrawings(surface);
    const auto lines = surface.Of(CRecordingSurface::EKind::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].pts, (std::vector<SDevPoint>{{120, 75}, {180, 150}}));
    EXPECT_EQ(pane.m_Drawings.back()->m_DevRect.left, 0);
    // At x = 150 the line passes through y = 112.5, so the first point is on it. The second lies
    // within the line's bounding box but about 18 pixels below it, which shows that the test
    // follows the line and not the box.
    EXPECT_EQ(pane.HitTestDrawing(150, 112), pane.m_Drawings.front().get());
    EXPECT_EQ(pane.HitTestDrawing(150, 130), nullptr);
}

TEST_F(SubViewTest, DrawItemsOfARememberedPaneComeBackAndDamageChangesNothing)
{
    PlotScatter();
    // Without items there are no bytes at all, not an image with a count of 0.
    EXPECT_TRUE(pane.StoreDrawings().empty());
    auto* t = dynamic_cast<CDrawText*>(pane.AddDrawing(drawText));
    ASSERT_NE(t, nullptr);
    t->m_strText = "peak";
    pane.AddDrawing(drawLine)->m_WorldRect = {1.0f, 2.0f, 4.0f, -1.0f};
    std::vector<uint8_t> bytes = pane.StoreDrawings();
    ASSERT_FALSE(bytes.empty());
    // The image starts with the item count, low byte first.
    EXPECT_EQ(bytes[0], 2);
    // Padding after the items (whole 4-byte units) is not read.
    bytes.resize((bytes.size() + 3) / 4 * 4, 0);
    CSubView other;
    other.SetDocData(&doc.dd);
    ASSERT_TRUE(other.LoadDrawings(bytes));
    ASSERT_EQ(other.GetNoOfDrawings(), 2);
    EXPECT_EQ(dynamic_cast<const CDrawText&>(*other.m_Drawings.front()).m_strText, "peak");
    // Cut short, or with a count past the bytes: refused, the items as they were.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
    std::vector<uint8_t> count = bytes;
    // Announces 200 items where the bytes hold 2, so reading runs out after the second.
    count[0] = 200;
    for (const auto& b : {cut, count}) {
        // Damage is answered with false here and not with an exception as when a whole pane is
        // loaded. The two items from the earlier load must still be there, so the new ones may
        // replace them just after all have been read.
        EXPECT_FALSE(other.LoadDrawings(b));
        EXPECT_EQ(other.GetNoOfDrawings(), 2);
    }
}
