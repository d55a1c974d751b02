// The effect plots on results of the analyses of designed experiments against R
// (tests/reference/tableplots_design_effects.R): ToothGrowth and PlantGrowth multiple comparisons,
// npk main effect and interaction.

#include "DesignFixture.h"

#include "base/MissingValue.h"
#include "support/ScriptedHooks.h"
#include "tableplots/EffectPlots.h"

#include <gtest/gtest.h>

using namespace design_test;

namespace {

// Turns each group of the plot into one string of level names joined by spaces. Set members count
// from 1 and m_LevelNames from 0, hence the - 1: a group of levels 1 and 2 of PlantGrowth reads
// "ctrl trt1".
std::vector<std::string> GroupNames(const CMultCompPlot& p)
{
    std::vector<std::string> out;
    for (const CSet& g : p.m_GroupList) {
        std::string s;
        for (int32_t k = 1; k <= g.GetSize(); ++k)
            s += (s.empty() ? "" : " ") + p.m_LevelNames[size_t(g.GetMemberFromIndex(k) - 1)];
        out.push_back(s);
    }
    return out;
}

} // namespace

TEST(DesignPlotsReference, ToothGrowthDoseGroups)
{
    test::ScriptedHooks hooks;
    auto ref = ReadRef();
    auto res = ToothGrowth();
    ASSERT_TRUE(res) << hooks.LastInternalError();
    CDocData doc;
    // X term 2 is dose and response 1 is len; the significance level stays at the default 4.
    Choose(doc, res.get(), 2, 1);
    CMultCompPlot p;
    ASSERT_EQ(p.Initialize(&doc, 0), 0) << hooks.LastInternalError();
    ASSERT_EQ(p.m_nNumLevels, 3);
    for (int l = 0; l < 3; ++l)
        EXPECT_NEAR(p.m_pMeans[size_t(l)].fMean, ref["ToothDoseMeans"][size_t(l)], 1e-4);
    EXPECT_NEAR(p.m_fAcceptance, ref["ToothAcceptance"][0], 1e-3);
    // Three groups of one level each mean that no two doses share a group, so all pairs differ at
    // this level.
    EXPECT_EQ(GroupNames(p), (std::vector<std::string>{"0.5", "1", "2"}));
    EXPECT_EQ(p.m_sXVarName, "dose");
    EXPECT_EQ(p.m_sYVarName, "len");
    // The 60 samples spread over three doses give 20 per mean, with both supp levels pooled.
    EXPECT_EQ(p.m_nNumObs, 20);
    EXPECT_LT(p.m_fPValue, 1e-4f);

    // The analysis leaves the 0.1 % acceptance value missing: no plot (code 4). "None" reads 5 %.
    struct Case {
        int32_t nLevel, nResult, nPlotLevel;
    };
    // Level 0 is stored as 4, while a refused level is still stored as asked: after the failed
    // Initialize m_nSigLevel reads 1.
    for (const Case& c : {Case{1, PERR_NO_ACCEPTANCE, 1}, Case{0, 0, 4}, Case{5, 0, 5}}) {
        Choose(doc, res.get(), 2, 1, c.nLevel);
        CMultCompPlot q;
        EXPECT_EQ(q.Initialize(&doc, 0), c.nResult) << c.nLevel;
        EXPECT_EQ(q.m_nSigLevel, c.nPlotLevel) << c.nLevel;
    }
    // Recalculating for a missing level keeps the groups of the plot's own level.
    EXPECT_EQ(p.RecalculatePlot(1), PERR_NO_ACCEPTANCE);
    // The document last asked for level 5 and the recalculation for level 1, yet p stays at 4: a
    // refused recalculation must not leave the level and the groups out of step.
    EXPECT_EQ(p.m_nSigLevel, 4);
    EXPECT_EQ(p.m_GroupList.size(), 3u);
    // A missing acceptance value is reported by the return code alone, not as an internal error.
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST(DesignPlotsReference, PlantGrowthTukeyGroups)
{
    test::ScriptedHooks hooks;
    auto ref = ReadRef();
    auto res = PlantGrowth();
    ASSERT_TRUE(res) << hooks.LastInternalError();
    CDocData doc;
    Choose(doc, res.get(), 1, 1);
    CMultCompPlot p;
    ASSERT_EQ(p.Initialize(&doc, 0), 0) << hooks.LastInternalError();
    // Sorted: trt1, ctrl, trt2.
    EXPECT_NEAR(p.m_pMeans[0].fMean, ref["PlantMeans"][1], 1e-4);
    // The means are in ascending order but the reference row is in level order (ctrl, trt1, trt2),
    // so the first two indices cross.
    EXPECT_NEAR(p.m_pMeans[1].fMean, ref["PlantMeans"][0], 1e-4);
    EXPECT_NEAR(p.m_pMeans[2].fMean, ref["PlantMeans"][2], 1e-4);
    EXPECT_NEAR(p.m_fAcceptance, ref["PlantHalfWidth"][0], 0.01 * ref["PlantHalfWidth"][0]);
    // Groups may overlap: ctrl is in both, and only trt1 and trt2 have no group in common, so they
    // are the one pair that differs.
    EXPECT_EQ(GroupNames(p), (std::vector<std::string>{"ctrl trt1", "ctrl trt2"}));
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST(DesignPlotsReference, NpkMainEffectAndInteraction)
{
    test::ScriptedHooks hooks;
    auto ref = ReadRef();
    auto res = Npk();
    ASSERT_TRUE(res) << hooks.LastInternalError();
    CDocData doc;
    Choose(doc, res.get(), 1, 1, 4, 2);
    CMainEffPlot m;
    ASSERT_EQ(m.Initialize(&doc, 0), 0) << hooks.LastInternalError();
    EXPECT_NEAR(m.m_fMeanLow, ref["NpkNMeans"][0], 1e-4);
    EXPECT_NEAR(m.m_fMeanHigh, ref["NpkNMeans"][1], 1e-4);
    EXPECT_NEAR(m.m_fEffect, ref["NpkNEffect"][0], 1e-4);
    // Npk() makes no centre samples.
    EXPECT_FALSE(m.m_bHasCenter);
    EXPECT_EQ(m.m_sXVarName.substr(0, 1), "N");

    // Term 4 is N x P (main variables first).
    Choose(doc, res.get(), 4, 1, 4, 2);
    CIntEffPlot i;
    ASSERT_EQ(i.Initialize(&doc, 0), 0) << hooks.LastInternalError();
    // The plot resolves the term number to its two main variables, counted from 1: term 4 gives N
    // (1) and P (2).
    EXPECT_EQ(i.m_nXVar1, 1);
    EXPECT_EQ(i.m_nXVar2, 2);
    for (size_t c = 0; c < 4; ++c)
        EXPECT_NEAR(i.m_fCellMean[c], ref["NpkNPCells"][c], 1e-4) << c;
    EXPECT_NEAR(i.m_fEffect, ref["NpkNPEffect"][0], 1e-4);
    EXPECT_FALSE(i.GetTermName().empty());
    // A main term is no interaction: nothing to draw.
    Choose(doc, res.get(), 2, 1, 4, 2);
    CIntEffPlot j;
    EXPECT_EQ(j.Initialize(&doc, 0), PERR_NOTHING);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

// Choices count within the reference samples, not table rows: "2" is row 62. The reference samples
// also have dose 2, so pooling them with its 20 design samples would move the mean from 26.1 to
// (522 + 66) / 23 = 25.57, which the last check would catch.
TEST(DesignPlotsReference, ReferenceSamplesOfOnePoint)
{
    test::ScriptedHooks hooks;
    auto res = ToothGrowthWithReference();
    ASSERT_TRUE(res) << hooks.LastInternalError();
    ASSERT_EQ(res->GetNumRefSam(), 3);
    struct Case {
        const char* chosen;
        std::vector<std::string> names;
        float mean;
    };
    // Several chosen samples of one point merge into one reference named with their count: (20 +
    // 21 + 25) / 3 = 22. A single sample keeps the plain name, and an empty choice still gives a
    // plot, without references.
    const Case cases[] = {{"1-3", {"Ref A (3)"}, 22.0f}, {"2", {"Ref A"}, 21.0f}, {"", {}, 0.0f}};
    for (const Case& c : cases) {
        CDocData doc;
        Choose(doc, res.get(), 2, 1, 4, 0, c.chosen);
        CMultCompPlot p;
        ASSERT_EQ(p.Initialize(&doc, 0), 0) << hooks.LastInternalError();
        EXPECT_EQ(p.m_RefNames, c.names) << c.chosen;
        EXPECT_EQ(p.m_nNumRefs, int32_t(c.names.size()));
        // Without a reference there is no value to read, so the 0 in the last case is not
        // compared.
        if (!c.names.empty()) {
            EXPECT_FLOAT_EQ(p.m_Refs(0, 0), c.mean);
            // The reference is the last browser point.
            EXPECT_EQ(p.GetCellName(p.m_nElements - 1), c.names[0]);
        }
        // The dose means are those of the design samples alone.
        EXPECT_NEAR(p.GetMeanValue(3), 26.1f, 1e-4f);
    }
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}
