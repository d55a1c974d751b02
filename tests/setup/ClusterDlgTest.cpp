// The K-means sheet: its stored parameters, the checks of OK (cluster count, distance, missing
// values, keep-out questions), the option dialog above 20 clusters, the cluster values handed to
// the editor and the library's failures.

#include "SetupFixture.h"
#include "TableTaskFixture.h"

#include "appcore/DocTemplate.h"
#include "base/MissingValue.h"
#include "editing/EditorCmdRules.h"
#include "editing/EditorDocTemplate.h"
#include "editing/EditorTask.h"
#include "editing/StdEditorDoc.h"
#include "plugins/cluster/ClusterInterface.h"
#include "setup/ClusterDlg.h"
#include "store/Directory.h"
#include "store/User.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>

#include <cmath>
#include <limits>
#include <set>

using namespace setup_test;

namespace {

/// Two groups of samples: 1-3 near (1, 1), 4-6 near (9, 9), three variables.
std::unique_ptr<CRawData> TwoGroups()
{
    // The values run variable by variable, six samples at a time. The first two variables separate
    // samples 1-3 from 4-6; the third (5, 4, 6 against 5.5, 4.5, 6.5) overlaps, so the grouping
    // rests on the first two. Sample 4 holds 9 in variable 1, which the undo test reads back.
    return MakeTable(6, 3,
                     {1, 1.2f, 0.9f, 9, 9.1f, 8.8f, 1.1f, 0.8f, 1, 9.2f, 9, 8.9f, 5, 4, 6, 5.5f, 4.5f, 6.5f});
}

// A sheet that is already initialised when the constructor returns. Whatever a test wants the
// sheet to pick up from the table, such as stored parameters or missing values, has to be in the
// table before this is built, and the table is declared first so that it outlives the sheet.
struct Sheet {
    explicit Sheet(CRawData& t) : dlg(&t, false, 0, 0) { dlg.OnInitDialog(); }
    void Set(int32_t nId, const std::string& s) { dlg.Controls().UserSetText(0, nId, s); }
    void Distance(int32_t n) { dlg.Controls().UserSetCurSel(0, IDC_DISTANCE_TYPE, n); }
    // Sets the text and then sends the change notification as a separate step, because the
    // keep-out field is handled through OnCommand. Set() and Distance() send none, so their values
    // are picked up without one.
    void KeepOut(int32_t nKey, const std::string& s)
    {
        dlg.Controls().UserSetText(nKey, IDC_KEEPOUT_EDIT, s);
        dlg.OnCommand(nKey, IDC_KEEPOUT_EDIT, SN_CHANGE);
    }
    void Ok() { dlg.OnCommand(0, SHEET_IDOK, SN_CLICKED); }
    CClusterDlg dlg;
};

// Answers the option dialog for as long as the object lives. The runner is static and the test
// lambdas capture locals by reference, so the destructor has to clear it before those locals go
// away.
struct OptionScript {
    explicit OptionScript(std::function<bool(CClusterDisplayOptionDlg&)> f)
    {
        CClusterDisplayOptionDlg::SetRunner(std::move(f));
    }
    ~OptionScript() { CClusterDisplayOptionDlg::SetRunner({}); }
};

// Swaps the clustering function for one test. The setting is static, so without the reset a fake
// would leak into later tests that expect real clusters, such as the two-group one.
struct KMeansScope {
    explicit KMeansScope(CClusterDlg::KMeansFn f) { CClusterDlg::SetKMeansFunction(f); }
    ~KMeansScope() { CClusterDlg::SetKMeansFunction(nullptr); }
};

// KMeansFn takes plain functions, which cannot capture, so the fakes report through globals. The
// call count adds up across tests; a test that reads it sets it to 0 first.
int g_nCalls = 0;
int32_t g_nRows = 0;

// Reports success by its return code and fills valid ids; the total is the sole sign that the
// result is unusable.
int32_t NanTotal(int32_t, const FloatMatrixBlock* p, int32_t, char, char, int32_t* ids, float* total)
{
    ++g_nCalls;
    for (int32_t i = 0; i < p->nRows; ++i)
        ids[i] = 0;
    *total = std::numeric_limits<float>::quiet_NaN();
    return 0;
}

int32_t Throws(int32_t, const FloatMatrixBlock*, int32_t, char, char, int32_t*, float*)
{
    ++g_nCalls;
    throw ClusterError(ClusterError::kGenerator, "generator refused");
}

// Fails by a nonzero return code and leaves ids and total unwritten, so the caller has nothing to
// read from them.
int32_t Refuses(int32_t, const FloatMatrixBlock*, int32_t, char, char, int32_t*, float*)
{
    ++g_nCalls;
    return 3;
}

// Deals the rows out in turn, which makes the ids predictable: with 30 rows and k = 21, rows 0-20
// get 0-20 and rows 21-29 get 0-8. The id at index k - 1 is therefore k - 1 whenever there are at
// least k rows.
int32_t Counts(int32_t k, const FloatMatrixBlock* p, int32_t, char, char, int32_t* ids, float* total)
{
    ++g_nCalls;
    g_nRows = p->nRows;
    for (int32_t i = 0; i < p->nRows; ++i)
        ids[i] = i % k;
    *total = 1.0f;
    return 0;
}

} // namespace

TEST(ClusterDlg, ShowsTheTablesStoredParametersAndStoresThemOnOk)
{
    test::ScriptedHooks hooks;
    auto t = TwoGroups();
    {
        Sheet s(*t);
        EXPECT_EQ(s.dlg.Controls().GetText(0, IDC_NUM_ITERATIONS), "50");
        EXPECT_EQ(s.dlg.Controls().GetText(0, IDC_NUM_CLUSTERS), "2");
        EXPECT_EQ(s.dlg.Controls().GetCurSel(0, IDC_DISTANCE_TYPE), 0);
        EXPECT_EQ(s.dlg.Controls().GetItemCount(0, IDC_DISTANCE_TYPE), 7);
        EXPECT_EQ(s.dlg.GetActivePageId(), PAGE_SAMPLES);
        s.Set(IDC_NUM_CLUSTERS, "3");
        s.Set(IDC_NUM_ITERATIONS, "20");
        s.Distance(1);
        s.Ok();
        ASSERT_TRUE(s.dlg.IsEnded()) << (hooks.boxes.empty() ? "" : hooks.boxes[0].text);
    }
    // The sheet is destroyed by now, so these values can come only from the table's directory.
    int32_t n = 0;
    CDirectory& d = t->GetDataDefsDirectory();
    ASSERT_TRUE(d.GetDirItemInt(DIR_DIALOG_ANALYSIS, "m_nNumClusters", n));
    EXPECT_EQ(n, 3);
    ASSERT_TRUE(d.GetDirItemInt(DIR_DIALOG_ANALYSIS, "m_nNumIterations", n));
    EXPECT_EQ(n, 20);
    ASSERT_TRUE(d.GetDirItemInt(DIR_DIALOG_ANALYSIS, "m_nDistanceType", n));
    EXPECT_EQ(n, 1);
    // Written past the sheet to show that a new sheet reads the directory: 5 comes from here,
    // while 20 and 1 are what the first sheet stored on OK.
    d.SetDirItemInt(DIR_DIALOG_ANALYSIS, "m_nNumClusters", 5);
    Sheet again(*t);
    EXPECT_EQ(again.dlg.Controls().GetText(0, IDC_NUM_CLUSTERS), "5");
    EXPECT_EQ(again.dlg.Controls().GetText(0, IDC_NUM_ITERATIONS), "20");
    EXPECT_EQ(again.dlg.Controls().GetCurSel(0, IDC_DISTANCE_TYPE), 1);
}

TEST(ClusterDlg, SeparatesTwoGroupsAsCategoryLevelsFromZero)
{
    test::ScriptedHooks hooks;
    auto t = TwoGroups();
    // No function is installed here, so this is a real clustering run with the default two
    // clusters and Euclidean distance.
    Sheet s(*t);
    s.Ok();
    ASSERT_TRUE(s.dlg.IsEnded());
    EXPECT_EQ(s.dlg.m_nDisplayOption, CLUSTER_DISPLAY_CATEGORY);
    const std::vector<float>& ids = s.dlg.m_ClusterIds;
    ASSERT_EQ(ids.size(), 6u);
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_EQ(ids[0], ids[2]);
    EXPECT_EQ(ids[3], ids[4]);
    EXPECT_NE(ids[0], ids[3]);
    // Which group becomes 0 is left open; the test asks only that the levels are exactly 0 and 1
    // and that the groups differ.
    EXPECT_EQ(std::set<float>(ids.begin(), ids.end()), (std::set<float>{0.0f, 1.0f}));
    // Also fails for a NaN total, since any comparison with NaN is false.
    EXPECT_TRUE(s.dlg.m_fTotalDistance >= 0);
    EXPECT_EQ(s.dlg.GetUsedSamples(), CSet("1-6"));
    EXPECT_EQ(s.dlg.GetUsedVariables(), CSet("1-3"));
}

TEST(ClusterDlg, MoreThanTwentyClustersAskHowToShowThemAndNumberFromOne)
{
    test::ScriptedHooks hooks;
    KMeansScope k(&Counts);
    auto t = MakeTable(30, 2);
    // Rows 20 and 21 pin the limit: 20 clusters still go through without a question. For that row
    // the two box values are unused, because the runner is not called.
    struct Case {
        int32_t nClusters;
        bool bDialog;
        bool bContinuous, bDummy;
        int32_t nOption;
        float fFirst;
    } cases[] = {
        {20, false, true, false, CLUSTER_DISPLAY_CATEGORY, 0.0f},
        {21, true, true, false, CLUSTER_DISPLAY_CONTINUOUS, 1.0f},
        {21, true, false, true, CLUSTER_DISPLAY_DUMMIES, 1.0f},
        {22, true, true, true, CLUSTER_DISPLAY_BOTH, 1.0f},
    };
    for (const Case& c : cases) {
        int nShown = 0;
        OptionScript script([&](CClusterDisplayOptionDlg& d) {
            ++nShown;
            // The defaults are checked before the case overwrites them: continuous on, one dummy
            // per cluster off.
            EXPECT_TRUE(d.m_bContinuous);
            EXPECT_FALSE(d.m_bDummyPerCluster);
            d.m_bContinuous = c.bContinuous;
            d.m_bDummyPerCluster = c.bDummy;
            // The runner's result stands for how the dialog was closed. Each case that gets here
            // has at least one box checked, so OnOK accepts it.
            return d.OnOK();
        });
        Sheet s(*t);
        s.Set(IDC_NUM_CLUSTERS, std::to_string(c.nClusters));
        s.Ok();
        SCOPED_TRACE(c.nClusters);
        EXPECT_EQ(nShown, c.bDialog ? 1 : 0);
        ASSERT_TRUE(s.dlg.IsEnded());
        EXPECT_EQ(s.dlg.m_nDisplayOption, c.nOption);
        ASSERT_EQ(s.dlg.m_ClusterIds.size(), 30u);
        EXPECT_EQ(s.dlg.m_ClusterIds[0], c.fFirst);
        // Checks the offset beyond the first id: 20 clusters give 0 + 19 = 19 at index 19, 21
        // clusters give 1 + 20 = 21 at index 20.
        EXPECT_EQ(s.dlg.m_ClusterIds[c.nClusters - 1], c.fFirst + float(c.nClusters - 1));
    }
}

TEST(ClusterDlg, TheOptionDialogRefusesBothBoxesUncheckedAndItsCancelKeepsTheSheetOpen)
{
    test::ScriptedHooks hooks;
    CClusterDisplayOptionDlg d;
    // The other box is unchecked by default, so clearing this one leaves no option selected.
    d.m_bContinuous = false;
    EXPECT_FALSE(d.OnOK());
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Select an option for displaying the results");
    d.m_bDummyPerCluster = true;
    EXPECT_TRUE(d.OnOK());

    auto t = MakeTable(30, 2);
    // Returning false is the dialog's Cancel. The 25 clusters fit into 30 samples, so the count
    // check does not stop the sheet first.
    OptionScript script([](CClusterDisplayOptionDlg&) { return false; });
    Sheet s(*t);
    s.Set(IDC_NUM_CLUSTERS, "25");
    s.Ok();
    EXPECT_FALSE(s.dlg.IsEnded());
    EXPECT_TRUE(s.dlg.m_ClusterIds.empty());
}

TEST(ClusterDlg, RefusesMoreClustersThanUsedSamplesAndCorrelationOverOneVariable)
{
    struct Case {
        const char* sClusters;
        int32_t nDistance;
        const char* sKeptOutVars;
        const char* sBox; ///< "" when OK goes through
    } cases[] = {
        {"6", 0, "", ""},
        {"7", 0, "", "Number of clusters should be less than or equal to number of samples"},
        {"2", 2, "2-3", "Number of variables for Correlation distance type\nmust be >= 2"},
        {"2", 3, "1-2", "Number of variables for Absolute correlation distance type\nmust be >= 2"},
        {"2", 4, "2-3", ""},
    };
    KMeansScope k(&Counts);
    for (const Case& c : cases) {
        test::ScriptedHooks hooks;
        auto t = TwoGroups();
        Sheet s(*t);
        s.Set(IDC_NUM_CLUSTERS, c.sClusters);
        s.Distance(c.nDistance);
        if (*c.sKeptOutVars) {
            // The sheet opens on the samples page, so the X variables page is loaded before its
            // keep-out field is used.
            s.dlg.LoadPage(PAGE_XVARS);
            s.KeepOut(PAGE_XVARS, c.sKeptOutVars);
        }
        s.Ok();
        SCOPED_TRACE(c.sBox);
        if (*c.sBox == '\0') {
            EXPECT_TRUE(s.dlg.IsEnded());
            EXPECT_TRUE(hooks.boxes.empty());
            continue;
        }
        EXPECT_FALSE(s.dlg.IsEnded());
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text, c.sBox);
        // Among the refused cases, distance 0 marks the one about the cluster count, where the
        // focus should go back to the field to correct.
        if (c.nDistance == 0) {
            EXPECT_EQ(s.dlg.GetFocusId(), IDC_NUM_CLUSTERS);
        }
    }
}

TEST(ClusterDlg, AMissingValueStopsBeforeTheLibraryRuns)
{
    test::ScriptedHooks hooks;
    KMeansScope k(&Counts);
    g_nCalls = 0;
    auto t = TwoGroups();
    // The arguments are value, variable, sample, plane. Just one of sample 4's three values is
    // missing, so the sample is not offered for keep-out and OK is refused outright.
    t->GetRawDataMatrix()->SetValue(fMissing, 2, 4, t->GetRawDataMatrix()->GetStartPln());
    Sheet s(*t);
    s.Ok();
    EXPECT_FALSE(s.dlg.IsEnded());
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "The selected vector(s) contain missing data");
    EXPECT_EQ(g_nCalls, 0);
}

TEST(ClusterDlg, ASampleWithAllValuesMissingIsKeptOutAndTheChecksRunAgain)
{
    test::ScriptedHooks hooks;
    KMeansScope k(&Counts);
    g_nCalls = 0;
    auto t = TwoGroups();
    // All three variables of sample 5 are blanked; one value left would turn this into the plain
    // missing-data refusal.
    for (int32_t v = 1; v <= 3; ++v)
        t->GetRawDataMatrix()->SetValue(fMissing, v, 5, t->GetRawDataMatrix()->GetStartPln());
    {
        // Cancel in the question: nothing kept out, nothing runs.
        Sheet s(*t);
        // The answer is queued before OK because the question is asked and answered inside that
        // call.
        hooks.AnswerNextBox(plat::IDCANCEL);
        s.Ok();
        EXPECT_FALSE(s.dlg.IsEnded());
        EXPECT_EQ(g_nCalls, 0);
        EXPECT_TRUE(s.dlg.GetKeptOutSampleSet().IsEmpty());
    }
    // The cancelled question was recorded too; it is dropped so that the count below covers the
    // second sheet alone.
    hooks.boxes.clear();
    Sheet s(*t);
    hooks.AnswerNextBox(plat::IDOK);
    s.Ok();
    // One box in total: once sample 5 is out, the repeated checks find nothing more to ask or
    // refuse.
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text,
              "The selected sample set contains samples with all values missing.\n\n The "
              "following samples will be kept out:\n    5");
    ASSERT_TRUE(s.dlg.IsEnded());
    EXPECT_EQ(g_nRows, 5);
    EXPECT_EQ(s.dlg.GetUsedSamples(), CSet("1-4,6"));
    // There is one id per used sample, not per table row, so from sample 6 on index and sample
    // number drift apart: sample 6 is at index 4.
    EXPECT_EQ(s.dlg.m_ClusterIds.size(), 5u);
    // After OK the kept-out samples are positions within the sample set.
    EXPECT_EQ(s.dlg.GetKeptOutSampleSet(), CSet("5"));
}

TEST(ClusterDlg, ASampleWithConstantValuesIsOfferedForKeepOut)
{
    test::ScriptedHooks hooks;
    KMeansScope k(&Counts);
    auto t = TwoGroups();
    for (int32_t v = 1; v <= 3; ++v)
        t->GetRawDataMatrix()->SetValue(4.0f, v, 2, t->GetRawDataMatrix()->GetStartPln());
    Sheet s(*t);
    hooks.AnswerNextBox(plat::IDOK);
    s.Ok();
    // Further boxes are tolerated; only the first one's text is fixed.
    ASSERT_GE(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text,
              "The selected sample set contains samples with all constant values.\n\n The "
              "following samples will be kept out:\n    2");
    ASSERT_TRUE(s.dlg.IsEnded());
    EXPECT_EQ(s.dlg.GetUsedSamples(), CSet("1,3-6"));
}

TEST(ClusterDlg, LibraryFailuresAreToldAndLeaveTheSheetOpenWithoutIds)
{
    struct Case {
        CClusterDlg::KMeansFn f;
        int32_t nDistance;
        const char* sText;
    } cases[] = {
        {&NanTotal, 6, "Avoid using Kendall's tau distance type for this\ndata set"},
        {&Refuses, 0, "Cluster analysis failed"},
        {&Throws, 0, "Cluster analysis failed"},
    };
    for (const Case& c : cases) {
        test::ScriptedHooks hooks;
        KMeansScope k(c.f);
        // Each case needs a fresh table, because the last check looks for the absence of stored
        // parameters.
        auto t = TwoGroups();
        Sheet s(*t);
        s.Distance(c.nDistance);
        s.Ok();
        SCOPED_TRACE(c.sText);
        EXPECT_FALSE(s.dlg.IsEnded());
        EXPECT_TRUE(s.dlg.m_ClusterIds.empty());
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_NE(hooks.boxes[0].text.find(c.sText), std::string::npos) << hooks.boxes[0].text;
        int32_t n = 0;
        // Parameters are stored only by an OK that succeeds; after a failure the key must not
        // exist at all.
        EXPECT_FALSE(t->GetDataDefsDirectory().GetDirItemInt(DIR_DIALOG_ANALYSIS, "m_nNumClusters", n));
    }
}

TEST(ClusterDlg, DistanceTypesCarryTheirNamesAndCodes)
{
    const char* names[] = {"Euclidean distance",
                           "City-block distance",
                           "Correlation distance",
                           "Absolute correlation distance",
                           "Uncentered correlation distance",
                           "Absolute uncentered correlation distance",
                           "Kendall's tau distance"};
    const char codes[] = {'e', 'b', 'c', 'a', 'u', 'x', 'k'};
    // The position in both arrays is the type number the sheet stores and the combo box selects.
    // The loop runs to NUM_DISTANCE_TYPES, so a new type needs an entry in each array.
    for (int32_t i = 0; i < NUM_DISTANCE_TYPES; ++i) {
        EXPECT_STREQ(DistanceType(i).sName, names[i]);
        EXPECT_EQ(DistanceType(i).cCode, codes[i]);
    }
    // Outside the range 0-6 the lookup still returns an entry: a blank name for 7, and the
    // Euclidean code for -1.
    EXPECT_STREQ(DistanceType(7).sName, " ");
    EXPECT_EQ(DistanceType(-1).cCode, 'e');
}

// ---- Task > Clustering on an open table -----------------------------------------------------

namespace {

// Opens the two-group table in an editor document and registers the sheet the command runs. Sheet
// and runner are static settings, so the destructor clears both for the tests that follow.
class ClusterTask : public TableTaskFixture {
protected:
    ClusterTask()
    {
        OpenTable(TwoGroups());
        RegisterClusterSheet();
    }
    ~ClusterTask() override
    {
        CStdEditorDoc::SetClusterSheet({});
        CSheetModel::SetRunner({});
    }
};

} // namespace

TEST_F(ClusterTask, TheCommandAddsTheClustersAsAVariableAndUndoRemovesIt)
{
    ASSERT_NE(CStdEditorDoc::GetClusterSheet(), nullptr);
    // Plays the user while the command has the sheet open: keeps a sample out, then presses OK.
    ScriptedRunner runner([](CSheetModel& m) {
        // Sample 2 kept out: five samples take part.
        m.Controls().UserSetText(PAGE_SAMPLES, IDC_KEEPOUT_EDIT, "2");
        m.OnCommand(PAGE_SAMPLES, IDC_KEEPOUT_EDIT, SN_CHANGE);
        m.OnCommand(0, SHEET_IDOK, SN_CLICKED);
    });
    ASSERT_TRUE(doc->OnEditorTaskCommand(ID_TASK_CLUSTERING));
    ASSERT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
    CRawData* t = doc->GetRawData();
    ASSERT_EQ(t->GetNumVar(), 4);
    const CMatrix* m = t->GetRawDataMatrix();
    // One category variable in front: levels 0 and 1 for the two groups, missing for sample 2.
    EXPECT_EQ(t->GetXVarProps(1)->GetDataType(), DT_CATEGORY);
    EXPECT_TRUE(IsMiss(m->GetValue(1, 2, m->GetStartPln())));
    // The five ids belong to samples 1, 3, 4, 5 and 6 and must land on those rows. Written to rows
    // 1-5 in order, row 3 would get the id of sample 4 and this comparison would fail.
    EXPECT_EQ(m->GetValue(1, 1, m->GetStartPln()), m->GetValue(1, 3, m->GetStartPln()));
    EXPECT_NE(m->GetValue(1, 1, m->GetStartPln()), m->GetValue(1, 4, m->GetStartPln()));
    EXPECT_EQ(doc->GetTaskManager()->GetUndoName(), "Clustering - KMeans");
    int32_t n = 0;
    EXPECT_TRUE(t->GetDataDefsDirectory().GetDirItemInt(DIR_DIALOG_ANALYSIS, "m_nNumClusters", n));
    doc->OnModifyUndo();
    // The table and its matrix are fetched again after the undo instead of relying on pointers
    // taken before it.
    t = doc->GetRawData();
    EXPECT_EQ(t->GetNumVar(), 3);
    const CMatrix* after = t->GetRawDataMatrix();
    // Variable 1 is the original first variable again, with 9 for sample 4; while the cluster
    // variable stood in front, this column held levels.
    EXPECT_EQ(after->GetValue(1, 4, after->GetStartPln()), 9.0f);
}
