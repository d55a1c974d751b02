// The calibration status dialog's model: Abort pressed while a validation segment is computed is
// answered between the segment's lines, with the question that keeps no model and no line added;
// in a cross-validated run it ends the run at the next iteration of the component.

#include "results/ProgressModel.h"
#include "engine/CalRun.h"
#include "engine/Threads.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kStopWithoutModel =
    "Warning!\nModel can not be saved!\n\nAre you sure you want to abort calibration?";

TEST(CalStatusModel, AStopBetweenTheLinesOfASegmentAsksWithoutAddingALine)
{
    test::ScriptedHooks hooks;
    CCalStatusModel model;
    model.m_nNumPCs = 3;
    model.m_nNumSegments = 4;
    model.CalValSeg(0, 2);
    model.CalRunPC(0, 0, 0, 9.0f, 0.0f, 0);
    const std::vector<std::string> lines = model.m_statusLines;
    const int32_t percent = model.m_nPercent;
    // nothing pending: no question
    EXPECT_EQ(model.CalCheckStop(), 0);
    EXPECT_TRUE(hooks.boxes.empty());
    // Abort, then No: the run goes on with the button usable again
    model.OnAbort();
    EXPECT_TRUE(model.m_bAbortingNotice);
    hooks.AnswerNextBox(plat::IDNO);
    EXPECT_EQ(model.CalCheckStop(), 0);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, kStopWithoutModel);
    EXPECT_EQ(plat::DefaultButton(hooks.boxes[0].type), plat::IDNO) << "Return lets the run go on";
    EXPECT_FALSE(model.IsAbortRequested());
    EXPECT_TRUE(model.m_bAbortEnabled);
    EXPECT_FALSE(model.m_bAbortingNotice);
    // Abort, then Yes: the calibration ends without a model
    model.OnAbort();
    hooks.AnswerNextBox(plat::IDYES);
    EXPECT_EQ(model.CalCheckStop(), 1);
    ASSERT_EQ(hooks.boxes.size(), 2u);
    EXPECT_EQ(hooks.boxes[1].text, kStopWithoutModel);
    EXPECT_FALSE(model.m_bAbortingNotice);
    // without a window, the hooks' stop request stands for the button
    CCalStatusModel headless;
    hooks.RequestStopAfterPolls(0);
    hooks.AnswerNextBox(plat::IDYES);
    EXPECT_EQ(headless.CalCheckStop(), 1);
    EXPECT_EQ(hooks.boxes.size(), 3u);
    // no line was added, and the bar stayed where the last line put it
    EXPECT_EQ(model.m_statusLines, lines);
    EXPECT_EQ(model.m_nPercent, percent);
    EXPECT_TRUE(headless.m_statusLines.empty());
}

/// The status model of a run that presses Abort at iteration 3 of component 1 in segment 2.
class CAbortingStatus : public CCalStatusModel {
public:
    int32_t CalRunPC(int32_t pc, int32_t w, int32_t calPass, float x, float y, int32_t yp) override
    {
        m_component = pc + 1;
        return CCalStatusModel::CalRunPC(pc, w, calPass, x, y, yp);
    }
    void CalValSeg(int32_t full, int32_t seg) override
    {
        CCalStatusModel::CalValSeg(full, seg);
        m_component = 0;
    }
    void CalIter(int32_t it) override
    {
        CCalStatusModel::CalIter(it);
        if (m_nCurSegment == 2 && m_component == 1 && it == 3 && !IsAbortRequested())
            OnAbort();
    }

private:
    int32_t m_component = 0;
};

// A PCA with cross validation on a table with missing values: Abort pressed in the iterations of a
// segment's component stops the run there, with the segment's line of no component the last one
// shown; on one thread and on four alike.
TEST(CalStatusModel, AbortInASegmentsIterationsStopsTheCrossValidationThere)
{
    const test::SCalSetup s = test::LatentSetup(CAL_PCA, VAL_CROSS, true);
    for (int32_t threads : {1, 4}) {
        SCOPED_TRACE(threads);
        test::ScriptedHooks hooks;
        hooks.AnswerNextBox(plat::IDYES);
        CAbortingStatus dlg;
        dlg.m_nNumPCs = s.pcs;
        dlg.m_nNumSegments = s.segments;
        test::CResultStore store;
        SetEngineThreads(threads);
        const test::SCalResult r = test::RunCal(s, store, &dlg);
        SetEngineThreads(0);
        EXPECT_EQ(r.status, 1);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text, kStopWithoutModel);
        EXPECT_EQ(dlg.m_sStatusLine, "Validation Segment: 2 of 7");
        EXPECT_EQ(dlg.m_sIterLine, "Iteration: 3");
        ASSERT_EQ(dlg.m_statusLines.size(), 1u);
        EXPECT_EQ(dlg.m_statusLines[0].rfind("0|0|", 0), 0u) << dlg.m_statusLines[0];
    }
}

} // namespace
