// Component stepping: the enable rules as a table, steps and back, and the held step key.

#include "ViewerFixture.h"

#include "plotselect/PlotSelRegistry.h"
#include "plotting/Plot.h"
#include "plotting/PlotTypes.h"
#include "plotting/SubView.h"
#include "predefplots/DocHost.h"
#include "predefplots/PCStep.h"
#include "support/ScriptedHooks.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

namespace {

CVectorSpec PC(int32_t n)
{
    CVectorSpec s;
    s.MatrixCode = 30;
    s.sIndexRange1 = std::to_string(n);
    s.nIndex1 = n;
    return s;
}

/// A scores pane of a PCA with components lo to hi.
SStepPane Scores(int32_t nType, int32_t x, int32_t y, int32_t lo = 1, int32_t hi = 3)
{
    SStepPane p;
    p.nKind = 1;
    p.nFTC = 1011;
    p.idPlot = nType == PT_1V ? 1 : 2;
    p.nPlotType = nType;
    p.nPlots = 1;
    p.specs = {PC(x), PC(y), CVectorSpec()};
    p.nLo = lo;
    p.nHi = hi;
    p.nSuggested = 2;
    return p;
}

std::string Enabled(const SStepPane& p)
{
    std::string s;
    for (int32_t k = 1; k <= 5; ++k)
        s += CanStepPC(p, k) ? '1' : '0';
    return s;
}

} // namespace

TEST(PCStep, EnableMatrix)
{
    struct SCase {
        const char* what;
        SStepPane pane;
        const char* enabled; // kinds 1 to 5
    };
    SStepPane notResult = Scores(PT_2V, 1, 2);
    notResult.bResultViewer = false;
    SStepPane mlr = Scores(PT_2V, 1, 2);
    mlr.nKind = 4;
    SStepPane threeD = Scores(PT_2V, 1, 2);
    threeD.idPlot = 3;
    threeD.nPlotType = PT_3V;
    SStepPane rmse = Scores(PT_1V, 1, 0);
    rmse.idPlot = 69;
    SStepPane onePC = Scores(PT_1V, 1, 0, 1, 1);
    SStepPane noPlot = Scores(PT_2V, 1, 2);
    noPlot.nPlots = 0;
    SStepPane noMatrix = Scores(PT_2V, 2, 1);
    noMatrix.bRange = false;
    SStepPane resid = Scores(PT_1V, 2, 0, 0, 3);
    resid.idPlot = 17; // Y-residuals over samples at 2 components: a model-size plot
    SStepPane residBackOff = resid;
    residBackOff.nSuggested = 0;
    SStepPane loadLine = Scores(PT_1V, 2, 0);
    loadLine.idPlot = 4;
    const SCase cases[] = {
        {"scores 1/2", Scores(PT_2V, 1, 2), "10110"},
        {"scores 2/3", Scores(PT_2V, 2, 3), "11011"},
        {"scores 3/2", Scores(PT_2V, 3, 2), "01111"},
        {"line of component 2", loadLine, "11001"},
        {"line of component 1", Scores(PT_1V, 1, 0), "10000"},
        {"not a result viewer", notResult, "00000"},
        {"an MLR result", mlr, "00000"},
        {"three-dimensional scores", threeD, "00000"},
        {"RMSE over components", rmse, "00000"},
        {"highest component 1", onePC, "00000"},
        {"no plot", noPlot, "00000"},
        {"no matrix of the pane", noMatrix, "00000"},
        {"model size at 2 of 3", resid, "11000"},
        {"model size, no suggestion", residBackOff, "11000"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Enabled(c.pane), c.enabled) << c.what;
    // Back goes to the suggested number for model-size plots.
    resid.nSuggested = 3;
    EXPECT_EQ(Enabled(resid), "11001");
}

TEST(PCStep, StepsAndBack)
{
    SStepPane p = Scores(PT_2V, 1, 2);
    EXPECT_EQ(GetCurrentPC(p, STEP_NEXT_H), 1);
    EXPECT_EQ(GetCurrentPC(p, STEP_NEXT_V), 2);
    ASSERT_TRUE(StepPC(p, STEP_NEXT_H));
    ASSERT_TRUE(StepPC(p, STEP_NEXT_H));
    EXPECT_EQ(p.specs[0].sIndexRange1, "3");
    EXPECT_EQ(p.specs[0].nIndex1, 3);
    EXPECT_EQ(p.specs[1].sIndexRange1, "2");
    // At the highest component next is refused and nothing changes.
    EXPECT_FALSE(StepPC(p, STEP_NEXT_H));
    EXPECT_EQ(p.specs[0].sIndexRange1, "3");
    ASSERT_TRUE(StepPC(p, STEP_BACK));
    EXPECT_EQ(p.specs[0].sIndexRange1, "1");
    EXPECT_EQ(p.specs[1].sIndexRange1, "2");
    EXPECT_FALSE(CanStepPC(p, STEP_BACK));
    ASSERT_TRUE(StepPC(p, STEP_NEXT_V));
    EXPECT_EQ(p.specs[1].sIndexRange1, "3");
}

TEST(PCStep, ComponentTextsOutsideTheRangeStayInside)
{
    // A component text that is not a number reads as 0; the step lands on the lowest component.
    SStepPane p = Scores(PT_2V, 1, 2);
    p.specs[0].sIndexRange1 = "x";
    ASSERT_TRUE(StepPC(p, STEP_NEXT_H));
    EXPECT_EQ(p.specs[0].sIndexRange1, "1");
    SStepPane q = Scores(PT_2V, 1, 2);
    q.specs[1].sIndexRange1 = "-4";
    ASSERT_TRUE(StepPC(q, STEP_NEXT_V));
    EXPECT_EQ(q.specs[1].sIndexRange1, "1");
}

TEST(PCStep, BiPlotStepsMoveBothPairs)
{
    SStepPane p = Scores(PT_2V, 1, 2);
    p.idPlot = 82;
    p.bi = {PC(1), PC(2), PC(1), PC(2)};
    ASSERT_TRUE(StepPC(p, STEP_NEXT_H));
    EXPECT_EQ(p.bi[0].nIndex1, 2);
    EXPECT_EQ(p.bi[2].nIndex1, 2);
    EXPECT_EQ(p.bi[1].nIndex1, 2);
    ASSERT_TRUE(StepPC(p, STEP_NEXT_V));
    EXPECT_EQ(p.bi[1].nIndex1, 3);
    EXPECT_EQ(p.bi[3].nIndex1, 3);
}

TEST(PCStep, KeysOfTheSteps)
{
    const SStepKeys keys{314, 316, 315, 317, 387};
    EXPECT_EQ(StepKindOfKey(316, keys), STEP_NEXT_H);
    EXPECT_EQ(StepKindOfKey(314, keys), STEP_PREV_H);
    EXPECT_EQ(StepKindOfKey(315, keys), STEP_NEXT_V);
    EXPECT_EQ(StepKindOfKey(317, keys), STEP_PREV_V);
    EXPECT_EQ(StepKindOfKey(387, keys), STEP_BACK);
    EXPECT_EQ(StepKindOfKey('A', keys), 0);
    EXPECT_EQ(StepKindOfCommand(42529), STEP_NEXT_H);
    EXPECT_EQ(StepKindOfCommand(42532), STEP_BACK);
}

TEST(PCStep, ScoresOfAPcaOverviewStepAndAHeldKeyBlocksTheCommands)
{
    test::ScriptedHooks hooks;
    RegisterPlotSelRecords();
    RegisterPredefinedPlots();
    CPreViewerDoc doc;
    doc.SetResultDataPtr(viewer_test::MakeOliveOilPca());
    ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
    auto& pane = dynamic_cast<CSubView&>(*doc.GetSubView(3));
    ASSERT_EQ(pane.GetPlotID(), 2);
    const auto pcs = [&] {
        return std::to_string(pane.GetFirstPlot()->GetVectorSpec(1).nIndex1) + "/" +
               std::to_string(pane.GetFirstPlot()->GetVectorSpec(2).nIndex1);
    };
    EXPECT_EQ(pcs(), "1/2");
    EXPECT_FALSE(CanStepPane(doc, 3, STEP_BACK));

    // A key held down: the first key-down steps, the commands wait for the release.
    EXPECT_TRUE(OnStepKeyDown(doc, 3, STEP_NEXT_H));
    EXPECT_EQ(pcs(), "2/2");
    EXPECT_TRUE(IsStepKeyHeld());
    EXPECT_FALSE(OnStepCommand(doc, 3, STEP_NEXT_H));
    EXPECT_EQ(pcs(), "2/2");
    // Auto-repeat sends key-downs without key-ups: each steps while the pane can.
    EXPECT_TRUE(OnStepKeyDown(doc, 3, STEP_NEXT_H));
    EXPECT_EQ(pcs(), "3/2");
    EXPECT_FALSE(OnStepKeyDown(doc, 3, STEP_NEXT_H));
    OnStepKeyUp();
    EXPECT_FALSE(IsStepKeyHeld());
    EXPECT_TRUE(OnStepCommand(doc, 3, STEP_BACK));
    EXPECT_EQ(pcs(), "1/2");
    EXPECT_EQ(pane.GetPlotID(), 2);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST(PCStep, APaneWithoutAPlotNeverSteps)
{
    test::ScriptedHooks hooks;
    RegisterPlotSelRecords();
    RegisterPredefinedPlots();
    CPreViewerDoc doc;
    doc.SetResultDataPtr(viewer_test::MakeOliveOilPca());
    ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
    // The overview leaves the whole window and the halves empty.
    for (const int32_t n : {0, 1, 2}) {
        SCOPED_TRACE(n);
        ASSERT_FALSE(dynamic_cast<CSubView&>(*doc.GetSubView(n)).HasPlot());
        for (const int32_t kind : {STEP_NEXT_H, STEP_PREV_H, STEP_NEXT_V, STEP_PREV_V, STEP_BACK}) {
            EXPECT_FALSE(CanStepPane(doc, n, kind));
            EXPECT_FALSE(OnStepCommand(doc, n, kind));
        }
    }
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}
