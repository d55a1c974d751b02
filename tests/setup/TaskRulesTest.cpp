// When the analysis commands of the Task menu are offered.

#include "editing/EditorCmdRules.h"
#include "grid/GridData.h"

#include <gtest/gtest.h>

// Both commands run through one table whose last column is the answer for PCA. The single
// difference for regression is worked out in the loop.
TEST(TaskRules, PcaAndRegressionNeedTheirSheetAViewAndAnalysesAllowedPcaATwoWayTable)
{
    struct Case {
        bool bSheet, bView, bThreeWay, bUnlocked;
        uint32_t nAllowed;
        // Holds for PCA; for regression it holds for two-way tables only.
        bool bEnabled;
    };
    // Each refusing row but the last spoils one condition of the first, so a failure points at
    // that condition. The last combines a three-way table with the missing right, which must
    // refuse regression too.
    const Case cases[] = {
        {true, true, false, true, 0xFFFF, true},
        {true, true, false, false, 0xFFFF, true}, // a locked table may still be analysed
        {false, true, false, true, 0xFFFF, false},
        {true, false, false, true, 0xFFFF, false},
        {true, true, true, true, 0xFFFF, false}, // PCA only: regression has a three-way sheet
        {true, true, false, true, 0xFFFF & ~uint32_t(MODIFY_ANALYSIS), false},
        {true, true, true, true, 0xFFFF & ~uint32_t(MODIFY_ANALYSIS), false},
    };
    for (int32_t nId : {int32_t(ID_TASK_PCA), int32_t(ID_TASK_REGRESSION)}) {
        // Being a Task command and being enabled are separate questions; the rules are asked about
        // both.
        EXPECT_TRUE(IsEditorTaskCommand(nId));
        for (const Case& c : cases) {
            // A new state for each row, so fields that are not set here keep their defaults and
            // nothing carries over.
            SEditorCmdState s;
            // Both flags get the same value, so the rows test the shared rule and not which flag
            // belongs to which command.
            s.bPcaAvailable = s.bRegressionAvailable = c.bSheet;
            s.bView = c.bView;
            s.bThreeWay = c.bThreeWay;
            s.bUnlocked = c.bUnlocked;
            s.nAllowed = c.nAllowed;
            // The three-way row gives false for PCA, but sheet, view and the full mask turn it to
            // true for regression. In the last row the mask lacks MODIFY_ANALYSIS, so both stay
            // off. Comparing with 0xFFFF is enough because the table uses just these two masks.
            const bool bExpected = c.bEnabled || (nId == ID_TASK_REGRESSION && c.bThreeWay && c.bSheet &&
                                                  c.bView && c.nAllowed == 0xFFFF);
            EXPECT_EQ(IsEditorTaskCommandEnabled(nId, s), bExpected)
                << nId << " sheet " << c.bSheet << " view " << c.bView << " 3-way " << c.bThreeWay << " mask "
                << c.nAllowed;
        }
    }
}

// Prediction is the exception among the analysis commands tested here: neither the mask, the lock
// nor a three-way table switches it off.
TEST(TaskRules, PredictNeedsItsSheetAndAViewEvenWhenTheMaskForbidsAnalyses)
{
    struct Case {
        bool bSheet, bView, bThreeWay, bUnlocked;
        uint32_t nAllowed;
        bool bEnabled;
    };
    // The third row differs from the first only in the cleared MODIFY_ANALYSIS bit and still
    // expects true; the PCA table expects false for the same state.
    const Case cases[] = {
        {true, true, false, true, 0xFFFF, true},
        {true, true, false, false, 0xFFFF, true},
        {true, true, false, true, 0xFFFF & ~uint32_t(MODIFY_ANALYSIS), true},
        {false, true, false, true, 0xFFFF, false},
        {true, false, false, true, 0xFFFF, false},
        {true, true, true, true, 0xFFFF, true}, // the three-way prediction sheet
    };
    EXPECT_TRUE(IsEditorTaskCommand(ID_TASK_PREDICT));
    for (const Case& c : cases) {
        SEditorCmdState s;
        s.bPredictAvailable = c.bSheet;
        s.bView = c.bView;
        s.bThreeWay = c.bThreeWay;
        s.bUnlocked = c.bUnlocked;
        s.nAllowed = c.nAllowed;
        // Only the sheet and the view decide, so both rows that lack one of them are the only ones
        // to expect false.
        EXPECT_EQ(IsEditorTaskCommandEnabled(ID_TASK_PREDICT, s), c.bEnabled)
            << "sheet " << c.bSheet << " view " << c.bView << " 3-way " << c.bThreeWay << " mask "
            << c.nAllowed;
    }
}

TEST(TaskRules, ClassifyNeedsAnalysesAllowedAndClusteringAlsoAnUnlockedTable)
{
    struct Case {
        bool bSheet, bView, bThreeWay, bUnlocked;
        uint32_t nAllowed;
        // Two answers for the same state. They differ in the second row alone, where the lock
        // stops clustering but not classification.
        bool bClassify, bClustering;
    };
    const Case cases[] = {
        {true, true, false, true, 0xFFFF, true, true},
        {true, true, false, false, 0xFFFF, true, false}, // a locked table is not clustered
        {true, true, false, true, 0xFFFF & ~uint32_t(MODIFY_ANALYSIS), false, false},
        {false, true, false, true, 0xFFFF, false, false},
        {true, false, false, true, 0xFFFF, false, false},
        {true, true, true, true, 0xFFFF, false, false},
    };
    for (const Case& c : cases) {
        SEditorCmdState s;
        // Both flags rise and fall together, so a difference between the two answers can only come
        // from the lock.
        s.bClassifyAvailable = s.bClusteringAvailable = c.bSheet;
        s.bView = c.bView;
        s.bThreeWay = c.bThreeWay;
        s.bUnlocked = c.bUnlocked;
        s.nAllowed = c.nAllowed;
        EXPECT_EQ(IsEditorTaskCommandEnabled(ID_TASK_CLASSIFY, s), c.bClassify)
            << "sheet " << c.bSheet << " view " << c.bView << " 3-way " << c.bThreeWay << " unlocked "
            << c.bUnlocked << " mask " << c.nAllowed;
        // Clustering needs everything that classification needs and an unlocked table besides, so
        // it is never expected where classification is refused.
        EXPECT_EQ(IsEditorTaskCommandEnabled(ID_TASK_CLUSTERING, s), c.bClustering)
            << "sheet " << c.bSheet << " view " << c.bView << " 3-way " << c.bThreeWay << " unlocked "
            << c.bUnlocked << " mask " << c.nAllowed;
    }
}

TEST(TaskRules, StatisticsEffectsResponseSurfaceAndMcrNeedTheirSheetAViewATwoWayTableAndAnalyses)
{
    struct Case {
        bool bSheet, bView, bThreeWay, bUnlocked;
        // Varied to show that the kind of file does not matter here: 1000 and 1002 give the same
        // answer. The row with 1070 is also three-way, and bThreeWay is the condition under test.
        int32_t nFileTypeCode;
        uint32_t nAllowed;
        bool bEnabled;
    };
    const Case cases[] = {
        {true, true, false, true, 1000, 0xFFFF, true},
        {true, true, false, true, 1002, 0xFFFF, true},  // designs too
        {true, true, false, false, 1000, 0xFFFF, true}, // a locked table may still be analysed
        {false, true, false, true, 1000, 0xFFFF, false},
        {true, false, false, true, 1000, 0xFFFF, false},
        {true, true, true, true, 1070, 0xFFFF, false},
        {true, true, false, true, 1000, 0xFFFF & ~uint32_t(MODIFY_ANALYSIS), false},
    };
    // The casts give the list one element type, which the braces need in order to deduce it.
    for (int32_t nId : {int32_t(ID_TASK_STATISTICS), int32_t(ID_TASK_ANALYSISOFEFFECTS),
                        int32_t(ID_TASK_RESPONSESURFACE), int32_t(ID_TASK_MCR)}) {
        EXPECT_TRUE(IsEditorTaskCommand(nId));
        for (const Case& c : cases) {
            SEditorCmdState s;
            // All four flags are set from one column, so each command finds its own sheet
            // whichever flag it reads.
            s.bStatisticsAvailable = s.bEffectsAvailable = s.bResponseSurfaceAvailable = s.bMcrAvailable =
                c.bSheet;
            s.bView = c.bView;
            s.bThreeWay = c.bThreeWay;
            s.bUnlocked = c.bUnlocked;
            s.nFileTypeCode = c.nFileTypeCode;
            s.nAllowed = c.nAllowed;
            // The lock has no influence on these four, unlike clustering: the third row is locked
            // and still expects true.
            EXPECT_EQ(IsEditorTaskCommandEnabled(nId, s), c.bEnabled)
                << nId << " sheet " << c.bSheet << " view " << c.bView << " 3-way " << c.bThreeWay << " mask "
                << c.nAllowed;
        }
    }
}
