// The design plot: where runs lie on a cube of design variables (corners, centre, elsewhere, with
// missing values), the npk cube's corner means against R (tests/reference/
// tableplots_design_effects.R), the square of a central composite design with its centre and star
// runs, the texts of the corners, the archive, and the drawing on the recording surface.

#include "../plotting/LayoutFixture.h"
#include "DesignFixture.h"

#include "base/MissingValue.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "support/ScriptedHooks.h"
#include "tableplots/DesignPlot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace design_test;

namespace {

CFloatArray Column(const std::vector<float>& v)
{
    CFloatArray a(int32_t(v.size()), 1);
    for (size_t i = 0; i < v.size(); ++i)
        a(int32_t(i), 0) = v[i];
    return a;
}

/// Document data choosing the response and the axes (0: none), the corners and the decimals.
void ChooseCube(CDocData& doc, CResData* pRes, int32_t nY, std::array<int32_t, 3> axes, int32_t nShow = 0,
                int32_t nDecimals = 1)
{
    Choose(doc, pRes, axes[0], nY);
    doc.m_nRSVar1 = axes[1];
    doc.m_nRSVar2 = axes[2];
    doc.m_anPlotParam[0] = nShow;
    doc.m_anPlotParam[1] = nDecimals;
}

} // namespace

TEST(DesignPlot, RunsAtCornersCentreAndElsewhere)
{
    // A 2^3 in -1/+1 with corner 7 twice, two centre runs, a star run, a run without a level of A,
    // a corner run whose response is missing and one whose A is missing.
    const float m = fMissing;
    const CFloatArray a = Column({-1, 1, -1, 1, -1, 1, -1, 1, 1, 0, 0, 1.68f, 0.5f, -1, m});
    const CFloatArray b = Column({-1, -1, 1, 1, -1, -1, 1, 1, 1, 0, 0, 0, 1, -1, 1});
    const CFloatArray c = Column({-1, -1, -1, -1, 1, 1, 1, 1, 1, 0, 0, 0, -1, -1, 1});
    const CFloatArray y = Column({10, 20, 30, 40, 50, 60, 70, 80, 90, 5, 7, 100, 100, m, 100});
    const SCubeCells cells = CubeCells({&a, &b, &c}, 3, y, {-1, -1, -1}, {1, 1, 1});
    EXPECT_EQ(cells.anRuns, (std::array<int32_t, 8>{2, 1, 1, 1, 1, 1, 1, 2}));
    const std::array<float, 8> means = {10, 20, 30, 40, 50, 60, 70, 85};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(cells.afMean[i], means[i]) << i;
    EXPECT_EQ(cells.nCentreRuns, 2);
    EXPECT_FLOAT_EQ(cells.fCentreMean, 6.0f);
    EXPECT_EQ(cells.nOtherRuns, 3);
    // A square of A and B: the C column is not read; corners 0-3 only.
    const SCubeCells square = CubeCells({&a, &b, nullptr}, 2, y, {-1, -1, 0}, {1, 1, 0});
    EXPECT_EQ(square.anRuns[0], 3);
    EXPECT_FLOAT_EQ(square.afMean[0], 30.0f);
    EXPECT_EQ(square.anRuns[4], 0);
    EXPECT_TRUE(IsMiss(square.afMean[4]));
    // A corner without a valued run shows no mean.
    const CFloatArray yMissing = Column({m, 20});
    const SCubeCells none = CubeCells({&a, &b, &c}, 3, yMissing, {-1, -1, -1}, {1, 1, 1});
    EXPECT_EQ(none.anRuns[0], 1);
    EXPECT_TRUE(IsMiss(none.afMean[0]));
}

TEST(DesignPlot, TheNpkCubeHasRsCornerMeans)
{
    test::ScriptedHooks hooks;
    auto ref = ReadRef();
    ASSERT_EQ(ref["NpkCubeCorners"].size(), 8u);
    auto res = Npk();
    ASSERT_TRUE(res) << hooks.LastInternalError();
    CDocData doc;
    ChooseCube(doc, res.get(), 1, {1, 2, 3}, 0, 2);
    CDesignPlot p;
    ASSERT_EQ(p.Initialize(&doc, 0), 0) << hooks.LastInternalError();
    EXPECT_EQ(p.m_nAxes, 3);
    EXPECT_EQ(p.m_asAxisName, (std::array<std::string, 3>{"N(A)", "P(B)", "K(C)"}));
    EXPECT_EQ(p.m_sYVarName, "yield");
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(p.m_Cells.afMean[i], ref["NpkCubeCorners"][i], 1e-4) << i;
        EXPECT_EQ(p.m_Cells.anRuns[i], 3) << i;
    }
    EXPECT_EQ(p.m_Cells.nOtherRuns, 0);
    EXPECT_EQ(p.CellText(1), "63.77");
    // The runs instead of the means.
    ChooseCube(doc, res.get(), 1, {3, 1, 2}, 1);
    CDesignPlot r;
    ASSERT_EQ(r.Initialize(&doc, 0), 0);
    EXPECT_EQ(r.CellText(5), "3");
    EXPECT_EQ(r.m_asAxisName[0], "K(C)");
    // A variable the result lacks: nothing to draw.
    ChooseCube(doc, res.get(), 1, {1, 2, 9});
    CDesignPlot q;
    EXPECT_EQ(q.Initialize(&doc, 0), 2);
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST(DesignPlot, TheSquareOfACentralCompositeDesign)
{
    test::ScriptedHooks hooks;
    auto res = ResponseSurface();
    ASSERT_TRUE(res) << hooks.LastInternalError();
    CDocData doc;
    ChooseCube(doc, res.get(), 1, {1, 2, 0}, 0, 1);
    CDesignPlot p;
    ASSERT_EQ(p.Initialize(&doc, 0), 0) << hooks.LastInternalError();
    EXPECT_EQ(p.m_nAxes, 2);
    // The table has no levels: the cube runs' -1 and 1; the star runs at +-1.414 lie on no corner.
    EXPECT_FLOAT_EQ(p.m_afLow[0], -1.0f);
    EXPECT_FLOAT_EQ(p.m_afHigh[1], 1.0f);
    // Corner 1 has x1 high, corner 2 x2 high.
    EXPECT_EQ((std::vector<std::string>{p.CellText(0), p.CellText(1), p.CellText(2), p.CellText(3)}),
              (std::vector<std::string>{"76.5", "78.0", "77.0", "79.5"}));
    EXPECT_EQ(p.m_Cells.nCentreRuns, 5);
    EXPECT_EQ(p.CellText(-1), "79.9");
    EXPECT_EQ(p.m_Cells.nOtherRuns, 4);
    EXPECT_EQ(p.CellText(4), "");
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST(DesignPlot, ArchiveRoundTripAndDamage)
{
    test::ScriptedHooks hooks;
    auto res = Npk();
    ASSERT_TRUE(res);
    CDocData doc;
    ChooseCube(doc, res.get(), 1, {1, 2, 3}, 0, 3);
    CDesignPlot p;
    ASSERT_EQ(p.Initialize(&doc, 0), 0);
    plat::CMemFile out;
    {
        plat::CArchive ar(&out, plat::CArchive::store);
        p.Serialize(ar);
        ar.Close();
    }
    const std::vector<uint8_t> bytes = out.Data();
    CDesignPlot back;
    {
        plat::CMemFile in(bytes);
        plat::CArchive ar(&in, plat::CArchive::load);
        back.Serialize(ar);
    }
    EXPECT_EQ(back.m_asAxisName, p.m_asAxisName);
    EXPECT_EQ(back.m_Cells.anRuns, p.m_Cells.anRuns);
    EXPECT_EQ(back.CellText(7), p.CellText(7));
    EXPECT_EQ(back.m_nDecimals, 3);
    // A cut image, and one with a negative count of runs, are archive errors that leave the plot.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 6);
    std::vector<uint8_t> negative = bytes;
    const size_t nOther = negative.size() - 4; // the last count: the runs elsewhere
    negative[nOther + 3] = 0x80;
    for (const auto& damaged : {cut, negative}) {
        CDesignPlot kept;
        kept.m_sYVarName = "kept";
        plat::CMemFile in(damaged);
        plat::CArchive ar(&in, plat::CArchive::load);
        EXPECT_ANY_THROW(kept.Serialize(ar));
        EXPECT_EQ(kept.m_sYVarName, "kept");
    }
}

TEST(DesignPlot, TheLayoutDrawsTheCubeItsTextsAndTheLegend)
{
    for (int32_t nAxes : {3, 2}) {
        SCOPED_TRACE(nAxes);
        auto res = nAxes == 3 ? Npk() : ResponseSurface();
        ASSERT_TRUE(res);
        CDesignPlot p;
        plotting_test::SDrawing d(500, 400);
        ChooseCube(d.doc, res.get(), 1, {1, 2, nAxes == 3 ? 3 : 0});
        d.doc.m_nDocumentType = PM_PREDEFINED;
        ASSERT_EQ(p.Initialize(&d.doc, 0), 0) << d.hooks.LastInternalError();
        d.opt.Initialize(PT_DESIGN);
        d.plots.push_back(&p);
        CDesignLayout l;
        d.Bind(l);
        ASSERT_TRUE(l.DrawPlot(&d.dc, nullptr, nullptr)) << d.hooks.LastInternalError();
        // Twelve edges of a cube (three dotted: those of the hidden back corner), four of a square.
        int32_t nSolid = 0, nDotted = 0;
        for (const auto& r : d.surface.Of(plotting_test::Kind::Line))
            (r.pen.style == EPenStyle::Solid ? nSolid : nDotted)++;
        EXPECT_GE(nSolid, nAxes == 3 ? 9 : 4);
        EXPECT_EQ(nDotted, nAxes == 3 ? 3 : 0);
        // The corner texts, the centre, the header and the legend of the axes.
        for (int32_t c = 0; c < (nAxes == 3 ? 8 : 4); ++c)
            EXPECT_TRUE(d.HasText(p.CellText(c))) << c;
        EXPECT_TRUE(d.HasText("Response: " + p.m_sYVarName));
        EXPECT_TRUE(d.HasText("Mean response at each corner"));
        EXPECT_TRUE(d.HasText("X: " + p.m_asAxisName[0] + ", " + p.m_asLowName[0] + " (low) to " +
                              p.m_asHighName[0] + " (high)"));
        EXPECT_EQ(d.HasText(p.CellText(-1)), nAxes == 2);
        EXPECT_EQ(d.HasText("4 runs lie on no corner and not at the centre"), nAxes == 2);
        // The corners of the front face stand square on the screen.
        const SDevPoint c0 = d.dc.WindowToDevice(l.m_aCorner[0]), c1 = d.dc.WindowToDevice(l.m_aCorner[1]),
                        c2 = d.dc.WindowToDevice(l.m_aCorner[2]);
        EXPECT_NEAR(std::abs(c1.x - c0.x), std::abs(c2.y - c0.y), 2);
        EXPECT_TRUE(d.hooks.internalErrors.empty()) << d.hooks.LastInternalError();
    }
}
