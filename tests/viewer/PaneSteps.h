#pragma once
// Steps of the viewer tests that plot on real panes: a layout that draws nothing, the scatter
// plot type given a layout, the element kind of a matrix dimension, and the selection of one
// component of a result matrix.

#include "base/Codes.h"
#include "base/MatrixNames.h"
#include "matrix/Matrix.h"
#include "plotting/Layout.h"
#include "plotting/PaneFactories.h"
#include "plotting/VectorSpec.h"
#include "results/ResData.h"

#include <gtest/gtest.h>

#include <memory>

namespace viewer_test {

/// A layout that draws nothing, for plot types whose layouts the library does not register.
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

/// Makes sure the scatter plot type has a layout (the library's when it has one).
struct SScatterLayout {
    SScatterLayout()
    {
        if (!FindLayoutEntry(PT_2V, PL_ANY) && !FindLayoutEntry(PT_2V, PL_2V))
            quiet = std::make_unique<CScopedLayoutEntry>(
                PT_2V, PL_ANY, [] { return std::make_unique<CQuietLayout>(); }, true);
    }
    std::unique_ptr<CScopedLayoutEntry> quiet;
};

/// The element kind along dimension `d` of `m`.
inline int32_t Kind(const CMatrix& m, int32_t d)
{
    return d == M_ROW ? m.GetRowKind() : d == M_COL ? m.GetColKind() : m.GetPlnKind();
}

/// The selection of component `pc` of result matrix `code` over the elements of the other kind.
inline CSelVector ComponentSel(CResData& res, int32_t code, int32_t pc)
{
    const CMatrix* m = res.FindResultMatrix(code);
    EXPECT_NE(m, nullptr);
    CSelVector sel;
    sel.Reset(false);
    CVectorSpec& s = sel.m_Spec;
    s.nFileType = FT_RESULT;
    s.MatrixCode = code;
    s.MatrixName = MatrixID2Name(code);
    s.matSelType = MST_VECTOR;
    for (int32_t d = M_ROW; d <= M_COL; ++d) {
        if (Kind(*m, d) == VEC_PCS)
            s.nDim1 = d;
        else
            s.nDim2 = d;
    }
    s.nFixedDim = M_PLN;
    s.nFixedIndex = m->GetStartPln();
    s.nIndex1 = pc;
    s.nLength1 = 1;
    s.nElementType1 = VEC_PCS;
    s.nElementType2 = Kind(*m, s.nDim2);
    s.nLength2 = 1;
    sel.m_bComplete = true;
    return sel;
}

} // namespace viewer_test
