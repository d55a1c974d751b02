// The layout template: the order of the drawing steps, Esc between them, declined and failed
// drawings; the float-axis scale and the scale types.

#include "plotting/Layout.h"
#include "base/Exceptions.h"
#include "plotting/RecordingSurface.h"
#include "plotting/UserDC.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

/// A layout that logs its steps and can fail or decline.
class CStepLayout : public CLayout {
public:
    void CalcPlotRange() override { steps.push_back("CalcPlotRange"); }
    bool PreInitPlot() override
    {
        // The step is logged before it declines, so a declined drawing still shows one entry.
        steps.push_back("PreInitPlot");
        return bPreInit;
    }
    void InitPlotView() override { steps.push_back("InitPlotView"); }
    void PlotIDLine() override { steps.push_back("PlotIDLine"); }
    void DrawFrame() override { steps.push_back("DrawFrame"); }
    void Plot() override
    {
        // The name is logged before the hook runs; if the hook throws, "Plot" is still the last
        // step in the list.
        steps.push_back("Plot");
        if (onPlot)
            onPlot();
    }
    void PostPlot() override { steps.push_back("PostPlot"); }

    std::vector<std::string> steps;
    bool bPreInit = true;
    // Left empty, it is not called. Tests use it to throw or to start a second drawing from inside
    // the Plot step.
    std::function<void()> onPlot;
};

struct Drawing {
    Drawing() : surface(200, 100), scope(ODEV_SCREEN), dc(surface, false, 200, 100, 1, 0)
    {
        // Pane, document data and options may be null here because the logging steps use none of
        // them. The layout keeps the address of plots, so a Drawing must stay where it was built.
        layout.Init(nullptr, nullptr, &plots, nullptr);
    }
    test::ScriptedHooks hooks;
    CRecordingSurface surface;
    COutDeviceScope scope;
    CUserDC dc;
    // The braces make a list with one element that is a null pointer, not an empty list.
    std::list<CPlot*> plots{nullptr};
    CStepLayout layout;
};

TEST(LayoutTemplate, EscBetweenEverySteps)
{
    const std::vector<std::string> all = {"PreInitPlot", "InitPlotView", "PlotIDLine",
                                          "DrawFrame",   "Plot",         "PostPlot"};
    // Esc at poll n stops after the step that precedes poll n (poll 1 follows the clearing).
    const struct {
        int esc;
        size_t stepsRun;
    } cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {0, 6}};
    for (const auto& c : cases) {
        // A new Drawing for each case, since the step log and the poll count would otherwise run
        // on.
        Drawing d;
        d.hooks.PressEscAtPoll(c.esc);
        // An aborted drawing still returns true and shows no message box; m_bAborted is what tells
        // it from a finished one.
        EXPECT_TRUE(d.layout.DrawPlot(&d.dc, nullptr, nullptr));
        EXPECT_EQ(d.layout.m_bAborted, c.esc != 0) << c.esc;
        EXPECT_EQ(d.layout.steps,
                  std::vector<std::string>(all.begin(), all.begin() + static_cast<long>(c.stepsRun)))
            << c.esc;
        EXPECT_TRUE(d.hooks.boxes.empty());
    }
}

TEST(LayoutTemplate, EscDuringDrawFrameSkipsPlot)
{
    Drawing d;
    d.hooks.PressEscAtPoll(4); // the poll after DrawFrame
    EXPECT_TRUE(d.layout.DrawPlot(&d.dc, nullptr, nullptr));
    EXPECT_TRUE(d.layout.m_bAborted);
    EXPECT_EQ(d.layout.steps.back(), "DrawFrame");
}

TEST(LayoutTemplate, DeclinedPreInitDrawsNothing)
{
    Drawing d;
    d.layout.bPreInit = false;
    EXPECT_FALSE(d.layout.DrawPlot(&d.dc, nullptr, nullptr));
    EXPECT_FALSE(d.layout.m_bAborted);
    // Not even the clearing rectangle is recorded, so PreInitPlot has to be asked before the
    // output is touched.
    EXPECT_TRUE(d.surface.records.empty());
    EXPECT_TRUE(d.hooks.boxes.empty());
    EXPECT_EQ(d.layout.steps, std::vector<std::string>{"PreInitPlot"});
}

TEST(LayoutTemplate, AFileErrorInPlotGivesOneBox)
{
    Drawing d;
    d.layout.onPlot = [] { throw CExtFileException(plat::CFileException::fileNotFound, "/data/gone.11D"); };
    // DrawPlot catches the exception itself. The pair of false and m_bAborted set marks a failure:
    // Esc returns true, and a declined drawing leaves m_bAborted false.
    EXPECT_FALSE(d.layout.DrawPlot(&d.dc, nullptr, nullptr));
    EXPECT_TRUE(d.layout.m_bAborted);
    ASSERT_EQ(d.hooks.boxes.size(), 1u);
    const std::string& t = d.hooks.boxes[0].text;
    const std::string tail = "Unable to complete drawing";
    // Checked with ASSERT because a shorter text would make the unsigned subtraction below wrap
    // around and substr throw.
    ASSERT_GE(t.size(), tail.size());
    EXPECT_EQ(t.substr(t.size() - tail.size()), tail);
    EXPECT_NE(t.find("/data/gone.11D"), std::string::npos);
    EXPECT_EQ(d.layout.steps.back(), "Plot");
}

TEST(LayoutTemplate, NoNestedDrawingOfTheSameLayout)
{
    Drawing d;
    // Starts as true, so the false expected below can only come from the inner call.
    bool bNested = true;
    // The inner call has to be refused at once: if it ran its own Plot step, this hook would call
    // itself without end.
    d.layout.onPlot = [&] { bNested = d.layout.DrawPlot(&d.dc, nullptr, nullptr); };
    EXPECT_TRUE(d.layout.DrawPlot(&d.dc, nullptr, nullptr));
    EXPECT_FALSE(bNested);
    // Six entries are those of the outer drawing alone; the refused call logs nothing.
    EXPECT_EQ(d.layout.steps.size(), 6u);
}

TEST(LayoutTemplate, ClearsTheWholeOutputFirst)
{
    Drawing d;
    d.layout.DrawPlot(&d.dc, nullptr, nullptr);
    const auto fills = d.surface.Of(CRecordingSurface::EKind::Rectangle);
    ASSERT_EQ(fills.size(), 1u);
    // The rectangle reaches one unit past the 200 x 100 output on the right and at the bottom.
    EXPECT_EQ(fills[0].rect, (SDevRect{0, 0, 201, 101}));
    EXPECT_EQ(fills[0].brush.color, 0xFFFFFFu);
}

TEST(Layout, FloatAxisScaleAndChangeScale)
{
    test::ScriptedHooks hooks;
    CStepLayout l;
    // Both axes run from 0 to 10 and are mapped to 1 to 25. X rises with the value, while Y is
    // turned round, so its largest value gets 1.
    l.m_fFloatRange = {{{0.0f, 10.0f}, {0.0f, 10.0f}}};
    EXPECT_FLOAT_EQ(l.ToIntScale(AX_X, 10.0f), 25.0f);
    EXPECT_FLOAT_EQ(l.ToIntScale(AX_X, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(l.ToIntScale(AX_Y, 10.0f), 1.0f);
    EXPECT_FLOAT_EQ(l.ToIntScale(AX_Y, 0.0f), 25.0f);
    hooks.SetContinueOnInternalError(true);
    // There is no axis 2: the call reports an internal error and returns 0.
    EXPECT_FLOAT_EQ(l.ToIntScale(2, 5.0f), 0.0f);
    EXPECT_NE(hooks.LastInternalError().find("CLayout::ToIntScale"), std::string::npos);
    // The source range from 1 to 1 has no width to divide by. The failure is reported and the
    // result is 3, the end of the target range.
    EXPECT_FLOAT_EQ(ChangeScale(5.0f, 1.0f, 1.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_NE(hooks.LastInternalError().find("ChangeScale"), std::string::npos);
}

TEST(Layout, ScaleTypesAndViewports)
{
    test::ScriptedHooks hooks;
    CStepLayout l;
    // For a matrix plot the type depends on the layout as well: bars count as 3, the map as 2.
    const struct {
        int32_t type, layout, expect;
    } cases[] = {{PT_3V, 0, 3}, {PT_MAT, PL_MAT_BARS, 3}, {PT_MAT, PL_MAT_MAP, 2}, {PT_1V, PL_1V_CURVE, 1}};
    for (const auto& c : cases) {
        l.m_nPlotType = c.type;
        l.m_nLayout = c.layout;
        EXPECT_EQ(l.GetScaleType(), c.expect) << c.type;
    }
    l.m_nPlotType = PT_1V;
    l.m_fPIDHeight = 0.05f;
    l.m_fAbsHeight = 0.1f;
    l.m_fOrdWidth = 0.2f;
    const CFloatRect vp = l.GetPlotViewport();
    // The bottom adds the heights of the identification line and the abscissa, 0.05 + 0.1; the
    // left edge is the width of the ordinate.
    EXPECT_FLOAT_EQ(vp.bottom, 0.15f);
    EXPECT_FLOAT_EQ(vp.left, 0.2f);
    l.m_fAxisStart = {1.0f, 2.0f, 0.0f};
    l.m_fAxisEnd = {5.0f, 6.0f, 0.0f};
    // The margins widen the window on both sides: X from 1 - 0.5 to 5 + 0.5, Y from 2 - 0.25 to 6
    // + 0.25. The top space of 1 is added at the top only, which gives 7.25.
    l.m_fMargin = {0.5f, 0.25f};
    l.m_fTopSpace = 1.0f;
    const CFloatRect w = l.GetPlotWindow();
    EXPECT_FLOAT_EQ(w.left, 0.5f);
    EXPECT_FLOAT_EQ(w.bottom, 1.75f);
    EXPECT_FLOAT_EQ(w.right, 5.5f);
    EXPECT_FLOAT_EQ(w.top, 7.25f);
}

} // namespace
