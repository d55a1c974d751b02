// Zoom, ranges, the viewpoint's reset, the histogram bars' limit and the models of the range,
// viewpoint and bars dialogs.

#include "ViewingFakes.h"

#include "plotting/Layout.h"
#include "plotting/PlotTypes.h"
#include "support/ScriptedHooks.h"
#include "viewing/PaneDialogs.h"
#include "viewing/PointerRules.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using viewing_test::SViewerWindow;

// ZoomAxis keeps the centre and changes only the width: 0 to 8 has centre 4, zooming in leaves 4 -
// 2 to 4 + 2, and zooming out from 2 to 6 gives 0 to 8 again.
TEST(Zoom, HalvesAndDoublesAboutTheCentre)
{
    float lo = 0.0f, hi = 8.0f;
    ASSERT_TRUE(ZoomAxis(lo, hi, true));
    EXPECT_EQ(lo, 2.0f);
    EXPECT_EQ(hi, 6.0f);
    ASSERT_TRUE(ZoomAxis(lo, hi, false));
    EXPECT_EQ(lo, 0.0f);
    EXPECT_EQ(hi, 8.0f);
    // No width or a limit that is no number: the range stays, the step is refused.
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct SCase {
        float lo, hi;
    };
    // The last case has two finite limits, but their distance of 6e38 is above the largest float,
    // about 3.4e38, so the width overflows. It is refused in both directions like the infinite
    // limit.
    for (const SCase& c : {SCase{3.0f, 3.0f}, SCase{0.0f, inf}, SCase{nan, 1.0f}, SCase{-3e38f, 3e38f}}) {
        for (bool bIn : {true, false}) {
            float a = c.lo, b = c.hi;
            EXPECT_FALSE(ZoomAxis(a, b, bIn)) << c.lo << " " << c.hi;
            // NaN is unequal even to itself, so an untouched NaN limit has to be recognised by
            // isnan on both sides.
            EXPECT_TRUE((std::isnan(c.lo) && std::isnan(a)) || a == c.lo);
            EXPECT_EQ(b, c.hi);
        }
    }
}

// Each test starts from a pane that has been painted once. The hooks are declared before the
// window, so they exist while the window is built and outlive it.
class ScalingPane : public testing::Test {
protected:
    ScalingPane() { w.Window(0).Paint(); }
    CSubView& Pane() { return w.Pane(0); }
    test::ScriptedHooks hooks;
    SViewerWindow w;
};

TEST_F(ScalingPane, TwiceInAndOutRestoresTheAutoscale)
{
    CSubView& p = Pane();
    AutoScalePane(p);
    ASSERT_TRUE(p.IsAutoScaled());
    // Copies, not references: the zoom steps below change the pane's state, and the limits are
    // compared with these afterwards.
    const auto lo = p.m_State.m_fCurMin, hi = p.m_State.m_fCurMax;
    ASSERT_TRUE(CanZoomPane(p, true));
    ASSERT_TRUE(ZoomPane(p, true));
    ASSERT_TRUE(ZoomPane(p, true));
    EXPECT_FALSE(p.m_State.m_bAutoScaled);
    ASSERT_TRUE(CanZoomPane(p, false));
    ASSERT_TRUE(ZoomPane(p, false));
    ASSERT_TRUE(ZoomPane(p, false));
    EXPECT_EQ(p.m_State.m_fCurMin, lo);
    EXPECT_EQ(p.m_State.m_fCurMax, hi);
    // The flag is not lost for good by zooming in: it comes back once the steps out have reached
    // the autoscale range again.
    EXPECT_TRUE(p.m_State.m_bAutoScaled);
    // Out to four times the autoscale width, still offered; at eight no further.
    ASSERT_TRUE(ZoomPane(p, false));
    ASSERT_TRUE(ZoomPane(p, false));
    EXPECT_TRUE(CanZoomPane(p, false));
    ASSERT_TRUE(ZoomPane(p, false));
    EXPECT_FALSE(CanZoomPane(p, false));
}

TEST_F(ScalingPane, AZeroWidthRangeRefusesZoomAndRanges)
{
    CSubView& p = Pane();
    // Only the second axis loses its width. One such axis is enough to refuse the zoom for the
    // whole pane, and the other axes must not move either.
    p.m_State.m_fCurMin[1] = p.m_State.m_fCurMax[1] = 1.5f;
    const auto before = p.m_State.m_fCurMin;
    EXPECT_FALSE(CanZoomPane(p, true));
    EXPECT_FALSE(CanZoomPane(p, false));
    EXPECT_FALSE(ZoomPane(p, true));
    EXPECT_EQ(p.m_State.m_fCurMin, before);
    // The six values are From and To of each axis in turn, so here the second axis runs from 2 to
    // 2.
    EXPECT_FALSE(SetPaneRanges(p, {0.0f, 1.0f, 2.0f, 2.0f, 0.0f, 0.0f}, false));
    EXPECT_FALSE(
        SetPaneRanges(p, {0.0f, std::numeric_limits<float>::infinity(), 0.0f, 1.0f, 0.0f, 0.0f}, false));
    EXPECT_EQ(p.m_State.m_fCurMin, before);
    // The third pair, 9 to 9, has no width and is still accepted: this pane's ranges are judged by
    // the first two axes.
    ASSERT_TRUE(SetPaneRanges(p, {-1.0f, 1.0f, -2.0f, 2.0f, 9.0f, 9.0f}, false));
    EXPECT_EQ(p.m_State.m_fCurMax[1], 2.0f);
    EXPECT_FALSE(p.m_State.m_bAutoScaled);
}

TEST_F(ScalingPane, AMatrixPlotZoomedOutPastItsIndexRangeAutoscales)
{
    CSubView& p = Pane();
    const int32_t nType = p.m_nCurPlotType;
    // The pane only poses as a matrix plot: type and limits are set by hand, and the real type is
    // put back at the end.
    p.m_nCurPlotType = PT_MAT;
    p.m_State.m_fFullMin = {1.0f, 1.0f, 0.0f};
    p.m_State.m_fFullMax = {20.0f, 10.0f, 5.0f};
    p.m_State.m_fCurMin = {1.0f, 2.0f, 0.0f};
    p.m_State.m_fCurMax = {10.0f, 5.0f, 5.0f};
    EXPECT_TRUE(CanZoomPane(p, true));
    // Doubling 1 to 10 about 5.5 would give -3.5 to 14.5, which starts before the first index 1,
    // so the pane takes its full range instead.
    ASSERT_TRUE(ZoomPane(p, false));
    EXPECT_TRUE(p.m_State.m_bAutoScaled);
    EXPECT_EQ(p.m_State.m_fCurMax, p.m_State.m_fFullMax);
    // Not wider than 1 on an axis: no zoom in.
    p.m_State.m_fCurMin = {1.0f, 2.0f, 0.0f};
    // The first axis is still 9 wide; the second, from 2 to 3, blocks the step alone.
    p.m_State.m_fCurMax = {10.0f, 3.0f, 5.0f};
    EXPECT_FALSE(CanZoomPane(p, true));
    p.m_nCurPlotType = nType;
}

TEST(Viewpoint, ResetByLayoutAndTheDialogsLimits)
{
    SViewAngles a{60, 100};
    ASSERT_TRUE(ResetViewpoint(PL_3V, a));
    EXPECT_EQ(a, (SViewAngles{15, -15}));
    ASSERT_TRUE(ResetViewpoint(PL_MAT_LANDSCAPE, a));
    EXPECT_EQ(a, (SViewAngles{35, -25}));
    // A layout without a viewpoint of its own returns false and leaves the angles of the previous
    // call.
    EXPECT_FALSE(ResetViewpoint(PL_2V, a));
    EXPECT_EQ(a, (SViewAngles{35, -25}));

    CViewpointModel m(10, 20, -90, 90);
    // Numbers beyond the limits are clamped, not refused: 120 becomes 90 by the limits given to
    // the constructor, -200 becomes -180, which is not one of them.
    EXPECT_TRUE(m.Ok("120", "-200"));
    EXPECT_EQ(m.Up(), 90);
    EXPECT_EQ(m.Right(), -180);
    // Text that is no whole number is refused, and so is an empty edit.
    EXPECT_FALSE(m.Ok("1.5", "3"));
    EXPECT_FALSE(m.Ok("", "3"));
    EXPECT_EQ(m.UpRange(), (std::array<int32_t, 2>{-90, 90}));
}

TEST(SelectBars, LimitRangeTextAndSpin)
{
    EXPECT_EQ(SelectBarsLimit(30), 30);
    EXPECT_EQ(SelectBarsLimit(500), 100);
    CSelectBarsModel m(10, 50);
    EXPECT_EQ(m.RangeText(), "< 1, 50 >");
    ASSERT_TRUE(m.Ok("80"));
    EXPECT_EQ(m.Bars(), 50u);
    // Both ends clamp: 80 fell to the limit 50, and 0 rises to 1, so at least one bar is left.
    ASSERT_TRUE(m.Ok("0"));
    EXPECT_EQ(m.Bars(), 1u);
    EXPECT_FALSE(m.Ok("x"));
    // The spin control's range ends at 32767, the largest signed 16-bit number. The edit is not
    // bound by that, so 39000 typed below a limit of 40000 is kept.
    EXPECT_EQ(CSelectBarsModel(10, 40000).SpinRange(), (std::array<int32_t, 2>{1, 32767}));
    CSelectBarsModel big(10, 40000);
    ASSERT_TRUE(big.Ok("39000"));
    EXPECT_EQ(big.Bars(), 39000u);
}

TEST(RangeDialog, KindsByPlotType)
{
    struct SCase {
        int32_t type;
        bool rs;
        ERangeDialog kind;
    };
    // The flag matters for the matrix plot here: the same type gives ColRow without it and Titled
    // with it.
    for (const SCase& c :
         {SCase{PT_3V, false, ERangeDialog::XYZ}, SCase{PT_2V, false, ERangeDialog::Scatter2D},
          SCase{PT_HIS, false, ERangeDialog::FloatInt}, SCase{PT_1V, false, ERangeDialog::IntFloat},
          SCase{PT_BOX, false, ERangeDialog::IntFloat}, SCase{PT_MAT, false, ERangeDialog::ColRow},
          SCase{PT_MAT, true, ERangeDialog::Titled}, SCase{PT_CND, false, ERangeDialog::None}})
        EXPECT_EQ(RangeDialogFor(c.type, c.rs), c.kind) << c.type;
    EXPECT_STREQ(ScalingCaption(2), "Exact Scaling");
    EXPECT_EQ(ScalingHelpId(1, true), 12031);
    EXPECT_EQ(ScalingHelpId(2, false), 12047);
}

TEST(RangeDialog, ChecksInOrderAndRefusesAReversedRange)
{
    CAxisRangeModel m = CAxisRangeModel::Make(ERangeDialog::XYZ, {0, 1, 0, 1, 0, 1}, 1);
    ASSERT_EQ(m.Groups().size(), 3u);
    EXPECT_EQ(m.Groups()[2].sTitle, "Z Range");
    EXPECT_EQ(m.EditText(0, true), "1.00");
    // From 5, To 3: the message and the focus on X To; the other groups wait.
    SRangeCheck c = m.Check({"5", "3", "7", "1", "0", "1"});
    EXPECT_FALSE(c.bOk);
    EXPECT_EQ(c.sMessage, "Illegal Range:  5 : 3");
    EXPECT_EQ(c.nGroup, 0);
    EXPECT_TRUE(c.bTo);
    // A failed check stores nothing; the values given to Make remain.
    EXPECT_EQ(m.Values()[0], 0.0f);
    // Each edit's own check first: an empty edit, an unreadable one.
    c = m.Check({"1", "2", "3", "4", "5", ""});
    EXPECT_EQ(c.sMessage, "No number specified.");
    EXPECT_EQ(c.nGroup, 2);
    c = m.Check({"1", "2e", "3", "4", "5", "6"});
    EXPECT_EQ(c.sMessage, "Illegal number specified.");
    EXPECT_EQ(c.nGroup, 0);
    // From = To is accepted.
    c = m.Check({"2", "2", "-1", "4.5", "0", "1e3"});
    // All six texts are taken over together, and an exponent is read too: 1e3 becomes 1000.
    ASSERT_TRUE(c.bOk);
    EXPECT_EQ(m.Values(), (std::array<float, 6>{2, 2, -1, 4.5f, 0, 1000}));

    // Whole-number axes show the nearest integer and read whole numbers only.
    CAxisRangeModel h = CAxisRangeModel::Make(ERangeDialog::IntFloat, {2.5f, 0.05f, -2.5f, 1.0f, 0, 0}, 2);
    EXPECT_EQ(h.Caption(), "Exact Scaling");
    EXPECT_EQ(h.EditText(0, false), "3");
    EXPECT_EQ(h.EditText(0, true), "0");
    EXPECT_EQ(h.EditText(1, false), "-2.50");
    EXPECT_EQ(h.Check({"1.5", "3", "0", "1"}).sMessage, "Illegal number specified.");
    // The column and row dialog keeps to the caller's limits.
    CAxisRangeModel cr = CAxisRangeModel::Make(ERangeDialog::ColRow, {1, 5, 1, 3, 0, 0}, 1, {1, 10, 1, 4});
    EXPECT_EQ(cr.Groups()[0].sTitle, "Column Range");
    EXPECT_EQ(cr.Check({"1", "11", "1", "2"}).nGroup, 0);
    EXPECT_TRUE(cr.Check({"1", "10", "2", "4"}).bOk);
}

} // namespace
