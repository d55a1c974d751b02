// The identification line of a regression-coefficient plot of a PLS1 result made by the
// calculators: the regression constant closes the line.

#include "PaneSteps.h"
#include "ViewerFixture.h"

#include "matrix/Matrix.h"
#include "plotting/DocData.h"
#include "plotting/Graph2DLayout.h"
#include "plotting/Plot.h"
#include "plotting/PlotVector.h"
#include "plotting/RecordingSurface.h"
#include "plotting/UserDC.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

using namespace viewer_test;

namespace {

// First index of the matrix along direction d. Anything other than M_ROW or M_COL is taken as the
// plane direction, so a wrong d is not reported.
int32_t Start(const CMatrix& m, int32_t d)
{
    return d == M_ROW ? m.GetStartRow() : d == M_COL ? m.GetStartCol() : m.GetStartPln();
}

class CIDPane : public ILayoutPane {
public:
    int32_t GetHeaderCode() const override { return 0; }
    int32_t GetPlotID() const override { return 32; }
};

// Fixes plot type and curve layout in the constructor and stubs out the two drawing steps, so the
// test can call PlotIDLine by itself on a layout it has filled by hand.
class CLineLayout : public C2DGraphLayout {
public:
    CLineLayout()
    {
        m_nPlotType = PT_1V;
        m_nLayout = PL_1V_CURVE;
    }
    bool PreInitPlot() override { return true; }
    void Plot() override {}
};

TEST(GraphIDLine, RegressionConstantEndsTheLine)
{
    test::ScriptedHooks hooks;
    auto res = MakePls1();
    CMatrix* b = res->FindResultMatrix(40);
    ASSERT_NE(b, nullptr);
    // The coefficients over the X-variables of Y-variable 1 and component 2.
    CVectorSpec s;
    s.nFileType = FT_RESULT;
    s.MatrixCode = 40;
    s.matSelType = MST_VECTOR;
    int32_t dX = -1, dY = -1, dPC = -1;
    // Asks the matrix which direction holds what instead of assuming an order. If two directions
    // fell into the last branch, the later would win and dY or dPC would stay -1, which the
    // assertion below catches.
    for (int32_t d = M_ROW; d <= M_PLN; ++d) {
        const int32_t k = Kind(*b, d);
        if (k == VEC_YVARS)
            dY = d;
        else if (k == VEC_PCS)
            dPC = d;
        else
            dX = d; // the constant and the X-variables
    }
    ASSERT_TRUE(dX >= 0 && dY >= 0 && dPC >= 0);
    s.nDim2 = dX;
    s.nElementType2 = Kind(*b, dX);
    s.nLength2 = 1;
    s.nDim1 = dPC;
    s.nIndex1 = 2;
    s.nElementType1 = VEC_PCS;
    s.nFixedDim = dY;
    s.nFixedIndex = Start(*b, dY);
    auto* v = new CPlotVector(s);
    ASSERT_TRUE(v->ReadVector(res.get()));
    C1VPlot plot;
    plot.SetPlotVector(1, v);
    CVectorSpec named = s;
    named.MatrixName = "B";
    plot.m_aSelVector[0].m_Spec = named;
    ASSERT_EQ(plot.CalculatePlot(), 0);
    ASSERT_EQ(plot.GetIndexPC(1), 2);
    // A negative index from the plot is raised to 0 so that it can serve as a matrix index.
    const int32_t y = std::max(plot.GetIndexYVar(1), 0);
    // The constant sits before the first X-variable.
    std::array<int32_t, 3> cell{0, 0, 0};
    // The cell is filled by direction, while SetValue takes column, row and plane in that order,
    // hence the reordering when it is read.
    cell[static_cast<size_t>(dX)] = 0;
    cell[static_cast<size_t>(dY)] = y;
    cell[static_cast<size_t>(dPC)] = 2;
    b->SetValue(1.5f, cell[M_COL], cell[M_ROW], cell[M_PLN]);

    CDocData dd;
    dd.m_nDocumentType = PM_PREDEFINED;
    dd.m_pResData = res.get();
    dd.m_sFileName = "/data/pls1.00P";
    CSubOpt opt;
    opt.Initialize(PT_1V);
    opt.Set_bShowPlotID(true);
    std::list<CPlot*> plots{&plot};
    CIDPane pane;
    CRecordingSurface surface(600, 200);
    COutDeviceScope scope(ODEV_SCREEN);
    CUserDC dc(surface, false, 600, 200, 1, 0);
    CLineLayout l;
    l.Init(&pane, &dd, &plots, &opt);
    // The layout is driven without a pane drawing it, so device context, plot count, font and line
    // height are set here before PlotIDLine runs.
    l.m_pDC = &dc;
    l.m_nNoOfPlots = 1;
    dc.SetTextFont(l.m_fCharWidth, l.m_fCharHeight, 1);
    l.m_fPIDHeight = 1.1f * l.m_fCharHeight;
    l.PlotIDLine();
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    EXPECT_EQ(l.m_sB0Text, "B0 = 1.500000");
    const auto texts = surface.Of(CRecordingSurface::EKind::Text);
    ASSERT_FALSE(texts.empty());
    const std::string& last = texts.back().text;
    const std::string tail = "B0 = 1.500000";
    // Without this check the unsigned subtraction below would wrap for a text shorter than the
    // tail. Only the end of the last recorded text is compared; what precedes the constant is left
    // open.
    ASSERT_GE(last.size(), tail.size());
    EXPECT_EQ(last.substr(last.size() - tail.size()), tail) << last;
}

} // namespace
