// Filling missing values with the user's defaults (by command, and right after opening) through a
// scripted fill-missing library, and the clustering task's four result forms.

#include "EditorFixture.h"

#include "base/MissingValue.h"
#include "datatable/DataEventLog.h"
#include "editdlgs/EditScopeDlg.h"
#include "editing/EditTasks.h"
#include "editing/EditorDocLinkHandler.h"
#include "editing/EditorTask.h"
#include "matrix/FillMissingInterface.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "matrix/VarLevel.h"
#include "store/UserDefs.h"

#include <gtest/gtest.h>

#include <bit>

namespace test {
namespace {

// Plays the fill library with a result that is easy to recognise: each cell equal to the marker
// becomes 7 and the rest are copied. It counts its runs and keeps the last method, and a test
// makes it fail by changing nStatus.
class CScriptedFill : public VeltFillMissingNs::VeltFillMissing {
public:
    int32_t nStatus = VeltFillMissingNs::kFillMissingOk;
    int nRuns = 0;
    int32_t nMethod = -1;

    int32_t Run(const FloatMatrixBlock* in, float missingMarker, int32_t method, bool, bool,
                FloatMatrixBlock* filled, FloatMatrixBlock*, FloatMatrixBlock*) override
    {
        ++nRuns;
        nMethod = method;
        // On failure the output block is reset to its default state, so the caller has nothing but
        // the status to go by.
        if (nStatus != VeltFillMissingNs::kFillMissingOk) {
            *filled = FloatMatrixBlock{};
            return nStatus;
        }
        // Widened before multiplying, so the cell count is not computed in 32 bits.
        const size_t n = size_t(in->nCols) * size_t(in->nRows);
        filled->nCols = in->nCols;
        filled->nRows = in->nRows;
        filled->nPages = 1;
        filled->pData = new float[n];
        for (size_t k = 0; k < n; ++k)
            filled->pData[k] = in->pData[k] == missingMarker ? 7.0f : in->pData[k];
        return VeltFillMissingNs::kFillMissingOk;
    }
};

// The factory's callbacks are lambdas without captures and reach the fixture's object through this
// pointer. It is set only while a TableTasks fixture exists.
CScriptedFill* g_pFill = nullptr;

// Counts the notices a linked document receives and keeps the size from the latest one, so tests
// can tell one notice per task from one per cell.
struct Listener : CDocLinkHandler {
    int nData = 0;
    int nSize = 0;
    int32_t nCols = 0, nRows = 0;
    void NOTIFY_DataChanged(CDocLinkHandler*) override { ++nData; }
    void NOTIFY_NewSize(CDocLinkHandler*, int32_t c, int32_t r) override
    {
        ++nSize;
        nCols = c;
        nRows = r;
    }
};

// A table of 6 variables and 8 samples in which each cell holds sample * 10 + variable. A value
// thus tells where it came from after columns or rows have moved: 41 is sample 4 of variable 1.
class TableTasks : public EditorFixture {
protected:
    TableTasks()
    {
        g_pFill = &fill;
        doc = NewDoc(6, 8);
        CMatrix* m = doc->GetRawData()->GetRawDataMatrix();
        for (int32_t i = 1; i <= 8; ++i)
            for (int32_t j = 1; j <= 6; ++j)
                m->SetValue(float(i * 10 + j), j, i, m->GetStartPln());
        // Filling the table must not count as a change, since several tests check that the
        // document is still unmodified afterwards.
        doc->ClearModified();
        listener.Initialize(DOCID_DATA_VIEWER, &plot);
        // Links the listener below the document's own handler, which is how the data and size
        // notices reach it.
        listener.ConnectMother(doc->GetDocLinkHandler());
    }
    // The askers, the cluster sheet and the dialog runner are shared beyond one test, and many of
    // them hold references to a test's locals. Clearing them here also covers tests that an ASSERT
    // ended early.
    ~TableTasks() override
    {
        g_pFill = nullptr;
        CStdEditorDoc::SetFillMissInfoAsker({});
        CStdEditorDoc::SetAutoFillSetupAsker({});
        CStdEditorDoc::SetClusterSheet({});
        SetFallbackEditDlgRunner({});
    }
    CMatrix* M() const { return doc->GetRawData()->GetRawDataMatrix(); }
    float Value(int32_t j, int32_t i) const { return M()->GetValue(j, i, M()->GetStartPln()); }
    void SetValue(int32_t j, int32_t i, float f) { M()->SetValue(f, j, i, M()->GetStartPln()); }
    // Lists the cells sample by sample as raw bit patterns. That comparison is stricter than one
    // of floats: it tells 0 from -0 and finds a NaN equal to itself. A changed number of cells
    // shows up too, as a different length.
    std::vector<uint32_t> Bits() const
    {
        std::vector<uint32_t> out;
        const CRawData* t = doc->GetRawData();
        for (int32_t i = 1; i <= t->GetNumSam(); ++i)
            for (int32_t j = 1; j <= t->GetNumVar(); ++j)
                out.push_back(std::bit_cast<uint32_t>(Value(j, i)));
        return out;
    }
    std::string ColName(int32_t j) const
    {
        // The column list belongs to this temporary info object, so the name is copied out as a
        // string before it goes. Columns count from 1, the list from 0.
        std::unique_ptr<CMatrixInfo> mi = doc->GetRawData()->CreateMatrixInfo(0, false);
        return (*mi->GetColNames())[size_t(j - 1)]->GetName();
    }
    int32_t Events() const { return doc->GetRawData()->GetEventLog().GetNumEvents(); }
    CUserDefs& Defs() { return *core->GetCurUserDefs(); }

    CScriptedFill fill;
    // Declared after fill and therefore destroyed before it, so the factory is gone by the time
    // the object it hands out is destroyed.
    fillmissing::CScopedFactory factory{
        {[]() -> VeltFillMissingNs::VeltFillMissing* { return g_pFill; }, []() {}}};
    CStdEditorDoc* doc = nullptr;
    // Has to be declared before listener, which is given its address: members are destroyed in
    // reverse order.
    CCoreDoc plot;
    Listener listener;
};

// ---- filling missing values ---------------------------------------------------------------------

TEST_F(TableTasks, FillMissingDataFillsEveryMissingCellAsOneUndoableTask)
{
    SetValue(2, 3, fMissing);
    SetValue(5, 8, fMissing);
    const std::vector<uint32_t> before = Bits();
    Defs().SetFillMissMethod(0);
    ASSERT_TRUE(doc->HasMissingValues());
    doc->FillMissingData();
    // The scripted library starts with method -1, so a 0 here proves that the user's default was
    // passed on.
    EXPECT_EQ(fill.nMethod, 0);
    EXPECT_EQ(Value(2, 3), 7.0f);
    EXPECT_EQ(Value(5, 8), 7.0f);
    EXPECT_FALSE(doc->HasMissingValues());
    EXPECT_EQ(doc->GetTaskManager()->GetUndoName(), "Fill Missing");
    EXPECT_EQ(Events(), 1);
    EXPECT_TRUE(doc->IsModified());
    // Two cells were filled, yet linked documents hear of it once.
    EXPECT_EQ(listener.nData, 1);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Missing data was successfully filled in");
    doc->OnModifyUndo();
    // Undo must bring back the exact bits, the missing markers included, and take the entry out of
    // the event log as well.
    EXPECT_EQ(Bits(), before);
    EXPECT_EQ(Events(), 0);
}

TEST_F(TableTasks, NoSuccessMessageWhenTheUserSwitchedItOff)
{
    SetValue(2, 3, fMissing);
    // Turns off the message alone; the fill itself still has to happen.
    Defs().SetNotifyInfo(false);
    doc->FillMissingData();
    EXPECT_EQ(Value(2, 3), 7.0f);
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST_F(TableTasks, AFailedFillIsToldOnceListsNothingAndMarksNothing)
{
    SetValue(2, 3, fMissing);
    fill.nStatus = VeltFillMissingNs::kFillMissingFailed;
    const std::vector<uint32_t> before = Bits();
    doc->FillMissingData();
    EXPECT_EQ(Bits(), before);
    // A task that failed is not kept in the history, so there is nothing to undo, and neither the
    // event log nor the linked documents learn of the attempt.
    EXPECT_EQ(doc->GetTaskManager()->GetNumTasks(), 0);
    EXPECT_EQ(Events(), 0);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(listener.nData, 0);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("Fill Missing failed"), std::string::npos);
}

struct SBarrier {
    const char* what;
    // A plain function pointer suffices because the lambdas in the table below capture nothing.
    void (*make)(CRawData&);
};

// Each entry alters a single variable of an otherwise ordinary table, which must be enough to stop
// the fill for all six.
const SBarrier kBarriers[] = {
    {"locked cells", [](CRawData& t) { t.GetXVarProps(4)->SetLockLevel(3); }},
    {"a levelled variable",
     [](CRawData& t) {
         CVarProps* p = t.GetXVarProps(2);
         p->SetDataType(DT_CATEGORY);
         p->SetVarLevelType(VL_N_LEVEL);
     }},
    {"a mixture variable", [](CRawData& t) { t.GetXVarProps(6)->SetDataType(DT_MIXTURE); }},
};

class FillBarriers : public TableTasks, public testing::WithParamInterface<SBarrier> {};

TEST_P(FillBarriers, StopTheFillWithTheMessage)
{
    GetParam().make(*doc->GetRawData());
    doc->FillMissingData(); // whether or not anything is missing
    // The library is not even called: the check comes before any work is done.
    EXPECT_EQ(fill.nRuns, 0);
    EXPECT_EQ(doc->GetTaskManager()->GetNumTasks(), 0);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text,
              "The selected vector(s) contain locked cells or levelled/mixture variables.\n"
              "Fill missing cannot be performed on such vectors");
}

INSTANTIATE_TEST_SUITE_P(All, FillBarriers, testing::ValuesIn(kBarriers));

TEST_F(TableTasks, OpeningFillsAtOnceWhenTheDefaultsAsk)
{
    SetValue(1, 1, fMissing);
    Defs().SetAutoFillMissing(true);
    int nNotices = 0;
    // The comma expression counts the call and then returns true. The count must stay 0, because
    // automatic filling goes ahead without asking.
    CStdEditorDoc::SetFillMissInfoAsker([&](bool&, int32_t&) { return ++nNotices, true; });
    doc->CheckMissingValuesOnOpen();
    EXPECT_EQ(Value(1, 1), 7.0f);
    EXPECT_EQ(nNotices, 0);
}

TEST_F(TableTasks, OpeningShowsTheNoticeUntilTheUserSwitchesItOff)
{
    SetValue(1, 1, fMissing);
    Defs().SetAutoFillMissing(false);
    int nNotices = 0;
    CStdEditorDoc::SetFillMissInfoAsker([&](bool& bDontShow, int32_t& nChoice) {
        ++nNotices;
        // The flag arrives as false and is handed back as true, so it carries the user's answer
        // out. Choice 0 leaves the data as it is.
        EXPECT_FALSE(bDontShow);
        bDontShow = true;
        nChoice = 0;
        return true;
    });
    doc->CheckMissingValuesOnOpen();
    EXPECT_EQ(nNotices, 1);
    bool bStored = false;
    // The answer is kept in the user's defaults and not in the document, under the directory
    // "FillMissInfo".
    EXPECT_TRUE(Defs().GetContextDir().GetDirItemBool("FillMissInfo", "LoadData", bStored));
    EXPECT_TRUE(bStored);
    EXPECT_TRUE(IsMiss(Value(1, 1)));
    // The cell is still missing at this point, so only the stored flag can keep the notice from
    // appearing again.
    doc->CheckMissingValuesOnOpen();
    EXPECT_EQ(nNotices, 1);
}

TEST_F(TableTasks, TheNoticesChoicesOpenTheDialogOrSetUpAutomaticFilling)
{
    SetValue(1, 1, fMissing);
    int nDialogs = 0;
    // Returning false acts as a cancelled dialog, which is why the cell is still missing after the
    // first call.
    SetFallbackEditDlgRunner([&](CEditScopeDlg& d) {
        ++nDialogs;
        EXPECT_EQ(d.GetCaption(), "Fill Missing");
        return false;
    });
    // Captured by reference, so setting it to 2 further down changes what the same asker answers.
    int32_t nAnswer = 1;
    CStdEditorDoc::SetFillMissInfoAsker([&](bool&, int32_t& nChoice) { return nChoice = nAnswer, true; });
    CStdEditorDoc::SetAutoFillSetupAsker([](bool& bAuto) { return bAuto = true, true; });
    doc->CheckMissingValuesOnOpen();
    EXPECT_EQ(nDialogs, 1);
    EXPECT_TRUE(IsMiss(Value(1, 1)));
    nAnswer = 2;
    doc->CheckMissingValuesOnOpen();
    // Choice 2 goes through the setup asker, whose answer is stored as the new default and takes
    // effect within the same call: the cell is filled at once.
    EXPECT_TRUE(Defs().GetAutoFillMissing());
    EXPECT_EQ(Value(1, 1), 7.0f);
}

TEST_F(TableTasks, OpeningALockedTableSaysSoAndFillsNothing)
{
    SetValue(1, 1, fMissing);
    Defs().SetAutoFillMissing(true);
    // Automatic filling is switched on above, so this shows that the lock takes precedence over
    // it.
    doc->OnFileLock();
    doc->CheckMissingValuesOnOpen();
    EXPECT_TRUE(IsMiss(Value(1, 1)));
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("This data set was locked by its creator."), std::string::npos);
}

TEST_F(TableTasks, TheFillMissingDialogRefusesScopesWithoutMissingValues)
{
    bool bOk = true;
    SetFallbackEditDlgRunner([&](CEditScopeDlg& d) {
        // The runner replaces the modal loop, so it has to initialise the dialog itself before
        // pressing OK.
        d.OnInitDialog();
        bOk = d.OnOK(true);
        return bOk;
    });
    doc->OnEditFillMissing();
    EXPECT_FALSE(bOk);
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_EQ(hooks.boxes.back().text, "The selected vector(s) doesn't contain any missing data");
    EXPECT_EQ(doc->GetTaskManager()->GetNumTasks(), 0);
}

// ---- clustering ---------------------------------------------------------------------------------

struct SFormCase {
    // nForm selects the form of the result, and nAdded must equal the number of entries in
    // columns, since the test checks the table's width with one and walks the other.
    int32_t nForm;
    int32_t nAdded;
    /// Added columns after Do: kind, name (from column 1).
    std::vector<std::pair<int32_t, const char*>> columns; // data type, name
};

// All names carry the distance and the sum 12.345. Most show it with two decimals, as 12.35; only
// the first column of form 4 has three. Forms 3 and 4 add an indicator column for each of the
// three clusters, with the cluster number in front.
const SFormCase kForms[] = {
    {1, 1, {{DT_CATEGORY, "Euclidean_SOD 12.35"}}},
    {2, 1, {{DT_CONTINUOUS, "Euclidean_SOD 12.35"}}},
    {3,
     3,
     {{DT_CONTINUOUS, "1_Euclidean_SOD 12.35"},
      {DT_CONTINUOUS, "2_Euclidean_SOD 12.35"},
      {DT_CONTINUOUS, "3_Euclidean_SOD 12.35"}}},
    {4,
     4,
     {{DT_CONTINUOUS, "Euclidean_SOD 12.345"},
      {DT_CONTINUOUS, "1_Euclidean_SOD 12.35"},
      {DT_CONTINUOUS, "2_Euclidean_SOD 12.35"},
      {DT_CONTINUOUS, "3_Euclidean_SOD 12.35"}}},
};

class ClusterForms : public TableTasks, public testing::WithParamInterface<SFormCase> {};

TEST_P(ClusterForms, AddTheResultAndUndoRemovesExactlyIt)
{
    const SFormCase& c = GetParam();
    const std::vector<uint32_t> before = Bits();
    const std::vector<std::string> namesBefore = {ColName(1), ColName(6)};
    CStdEditorDoc::SetClusterSheet([&](CStdEditorDoc&, SClusterOutcome& out) {
        out.vars = CSet("1-6");
        // Samples 1 and 8 are left out of the clustering, so their cells in the new columns must
        // be missing.
        out.sams = CSet("2-7");
        out.nClusters = 3;
        out.nForm = c.nForm;
        out.nDistance = 0;
        // One value for each of the samples 2 to 7, in that order. Form 1 takes level indices from
        // 0, the other forms cluster numbers from 1.
        out.values =
            c.nForm == 1 ? std::vector<float>{0, 1, 2, 0, 1, 2} : std::vector<float>{1, 2, 3, 1, 2, 3};
        out.fSumOfDistances = 12.345f;
        return true;
    });
    doc->DoClusterAnalysis();
    // The streamed text is evaluated only when the assertion fails, that is when there is a first
    // box to read.
    ASSERT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
    CRawData* t = doc->GetRawData();
    ASSERT_EQ(t->GetNumVar(), 6 + c.nAdded);
    for (size_t k = 0; k < c.columns.size(); ++k) {
        const int32_t col = int32_t(k) + 1;
        EXPECT_EQ(t->GetXVarProps(col)->GetDataType(), c.columns[k].first) << col;
        EXPECT_EQ(ColName(col), c.columns[k].second);
    }
    // The original variables follow, unchanged.
    EXPECT_EQ(ColName(c.nAdded + 1), namesBefore[0]);
    // The new columns go in front, so variable 1 has moved right by nAdded. Its value for sample 4
    // is still 4 * 10 + 1.
    EXPECT_EQ(Value(c.nAdded + 1, 4), 41.0f);
    EXPECT_EQ(doc->GetTaskManager()->GetUndoName(), "Clustering - KMeans");
    EXPECT_EQ(Events(), 1);
    EXPECT_EQ(t->GetEventLog().GetEvent(0)->GetCode(), "ANA:CLUSTERING");
    EXPECT_EQ(listener.nSize, 1);
    EXPECT_EQ(listener.nCols, 6 + c.nAdded);
    EXPECT_EQ(doc->GetGridData()->GetNumCols(), 6 + c.nAdded);
    if (c.nForm == 1) {
        const CVarProps* p = t->GetXVarProps(1);
        // The levels are labelled "1" to "3" while the cells hold 0 to 2. Sample 4 is the third
        // one clustered, so its cell is 2 and reads as cluster 3.
        ASSERT_EQ(p->GetNumLevels(), 3);
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(dynamic_cast<const CVarLevelCat*>(p->GetLevel(i))->GetTextValue(),
                      std::to_string(i + 1));
        EXPECT_TRUE(IsMiss(Value(1, 1)));
        EXPECT_TRUE(IsMiss(Value(1, 8)));
        EXPECT_EQ(Value(1, 4), 2.0f);
    } else if (c.nForm == 2) {
        // Cluster numbers are whole, so the column is shown without decimals. Sample 4 is third in
        // the list and gets 3.
        EXPECT_EQ(t->GetXVarProps(1)->GetFormatPrecision(), 0);
        EXPECT_EQ(Value(1, 4), 3.0f);
    } else {
        // In form 4 the indicators start one column later, behind the column named with the full
        // sum.
        const int32_t first = c.nForm == 4 ? 2 : 1;
        // The indicator of cluster 1: samples 2 and 5.
        EXPECT_EQ(Value(first, 2), 1.0f);
        EXPECT_EQ(Value(first, 5), 1.0f);
        EXPECT_EQ(Value(first, 3), 0.0f);
        // A sample outside the clustering is missing and not 0, since 0 means that it was
        // clustered but belongs to another cluster.
        EXPECT_TRUE(IsMiss(Value(first, 1)));
    }

    doc->OnModifyUndo();
    EXPECT_EQ(t->GetNumVar(), 6);
    EXPECT_EQ(Bits(), before);
    EXPECT_EQ(ColName(1), namesBefore[0]);
    EXPECT_EQ(ColName(6), namesBefore[1]);
    EXPECT_EQ(Events(), 0);
    EXPECT_EQ(doc->GetGridData()->GetNumCols(), 6);
    // Undo sends one more size notice, so the count goes from 1 to 2.
    EXPECT_EQ(listener.nSize, 2);

    doc->OnModifyRedo();
    EXPECT_EQ(t->GetNumVar(), 6 + c.nAdded);
    EXPECT_EQ(Events(), 1);
}

INSTANTIATE_TEST_SUITE_P(All, ClusterForms, testing::ValuesIn(kForms));

TEST_F(TableTasks, DistanceNamesAndCancel)
{
    EXPECT_STREQ(CTransClusterTask::DistanceName(0), "Euclidean_SOD");
    EXPECT_STREQ(CTransClusterTask::DistanceName(6), "Kendall_SOD");
    // An index past the last distance gives a single blank and not a null pointer, so the result
    // can always be used as a string.
    EXPECT_STREQ(CTransClusterTask::DistanceName(7), " ");
    // Returning false cancels the sheet, and then no task may be submitted.
    CStdEditorDoc::SetClusterSheet([](CStdEditorDoc&, SClusterOutcome&) { return false; });
    doc->DoClusterAnalysis();
    EXPECT_EQ(doc->GetRawData()->GetNumVar(), 6);
    EXPECT_EQ(doc->GetTaskManager()->GetNumTasks(), 0);
    EXPECT_FALSE(doc->IsModified());
}

/// A view in the experiment sample sequence until it is told otherwise.
struct SequenceView : IEditorView, IGridRenderer {
    int32_t nSeq = 1;
    std::vector<int32_t> commands;
    CSet GetSelectedCols() const override { return {}; }
    CSet GetSelectedRows() const override { return {}; }
    void SaveSelection() override {}
    SGridPoint GetScrollPos() const override { return {}; }
    SGridPoint GetCursorPos() const override { return {}; }
    int32_t GetSamSequence() const override { return nSeq; }
    IGridRenderer* GetGridRenderer() override { return this; }
    bool IsActiveView() const override { return true; }
    void OnDocUpdate(int32_t, const void*) override {}
    // Records the command and goes to sequence 0 whatever the number is, so the recorded list has
    // to prove that the right command was sent.
    void OnViewCommand(int32_t n) override
    {
        commands.push_back(n);
        nSeq = 0;
    }
};

TEST_F(TableTasks, ClusteringSwitchesToTheStandardSequenceBeforeTheSheet)
{
    SequenceView view;
    doc->AddView(&view);
    // Neither 0 nor 1, so the check below also fails if the sheet was never opened.
    int32_t nSeqAtSheet = -1;
    CStdEditorDoc::SetClusterSheet([&](CStdEditorDoc&, SClusterOutcome&) {
        nSeqAtSheet = view.nSeq;
        // Cancelling keeps the table as it is; only the order of the switch and the sheet matters
        // here.
        return false;
    });
    doc->DoClusterAnalysis();
    // The view is a local and must be unregistered before it ends, as the document outlives it.
    doc->RemoveView(&view);
    EXPECT_EQ(view.commands, std::vector<int32_t>{39058});
    EXPECT_EQ(nSeqAtSheet, 0);
}

// ---- structural tasks ---------------------------------------------------------------------------

TEST_F(TableTasks, DeletingSamplesUndoesValuesNamesAndUserSets)
{
    auto s = std::make_unique<CSet>("2,5,7");
    s->SetSetType(SET_ANYSAMS);
    s->SetSetName("Mine");
    doc->GetRawData()->AddSamSet(std::move(s));
    const std::vector<uint32_t> before = Bits();
    ASSERT_TRUE(doc->SubmitTask(std::make_unique<CTrans3DDeleteSamsTask>(6, 8, CSet("3-4")), "x"));
    EXPECT_EQ(doc->GetRawData()->GetNumSam(), 6);
    EXPECT_EQ(doc->GetGridData()->GetNumRows(), 6);
    // With samples 3 and 4 gone, member 2 stays, 5 moves to 3 and 7 moves to 5, which reads as
    // "2-3,5". Undo must bring back the old numbering, not just the rows.
    EXPECT_EQ(doc->GetRawData()->GetSamSet("Mine")->GetIntervalString(), "2-3,5");
    doc->OnModifyUndo();
    EXPECT_EQ(Bits(), before);
    EXPECT_EQ(doc->GetRawData()->GetSamSet("Mine")->GetIntervalString(), "2,5,7");
    EXPECT_EQ(doc->GetGridData()->GetNumRows(), 8);
    EXPECT_EQ(Events(), 0);
    doc->OnModifyRedo();
    EXPECT_EQ(doc->GetRawData()->GetNumSam(), 6);
    // A second undo after the redo shows that the redone task can restore the deleted rows again.
    doc->OnModifyUndo();
    EXPECT_EQ(Bits(), before);
}

TEST_F(TableTasks, AppendAndInsertUndoByRemovingWhatTheyAdded)
{
    CVarProps var;
    var.Initialize();
    CSamProps sam;
    sam.Initialize();
    const std::vector<uint32_t> before = Bits();
    auto app = std::make_unique<CTrans3DAppVarsTask>(6, 8, 2, var, "*", false);
    EXPECT_EQ(app->GetName(), "Append Variable(s)");
    ASSERT_TRUE(doc->SubmitTask(std::move(app), "x"));
    EXPECT_EQ(doc->GetRawData()->GetNumVar(), 8);
    doc->OnModifyUndo();
    EXPECT_EQ(Bits(), before);
    ASSERT_TRUE(doc->SubmitTask(std::make_unique<CTrans3DAppSamsTask>(6, 8, 3, sam), "x"));
    EXPECT_EQ(doc->GetRawData()->GetNumSam(), 11);
    doc->OnModifyUndo();
    EXPECT_EQ(Bits(), before);
    ASSERT_TRUE(doc->SubmitTask(std::make_unique<CTrans3DInsVarTask>(6, 8, 2, var, "*", 2, false), "x"));
    // Two variables go in at position 2, so the old variable 2 is now the fourth and still holds 1
    // * 10 + 2 for sample 1.
    EXPECT_EQ(Value(4, 1), 12.0f);
    doc->OnModifyUndo();
    ASSERT_TRUE(doc->SubmitTask(std::make_unique<CTrans3DInsSamTask>(6, 8, 3, sam), "x"));
    // One sample goes in at position 3, so the old sample 3 is now the fourth, with 3 * 10 + 1 in
    // variable 1.
    EXPECT_EQ(Value(1, 4), 31.0f);
    doc->OnModifyUndo();
    EXPECT_EQ(Bits(), before);
    EXPECT_EQ(Events(), 0);
}

/// Deletes, then fails before it is done.
class CHalfwayDelete : public CTrans3DDeleteVarsTask {
public:
    using CTrans3DDeleteVarsTask::CTrans3DDeleteVarsTask;
    void Do(CStdEditorDoc* pDoc) override
    {
        // The undo data must be taken before anything is deleted, because it is what the table is
        // rebuilt from. The throw comes after the columns are gone, so Guarded meets a table that
        // has really changed.
        PrepUndoData(pDoc);
        Guarded(pDoc, [&] {
            pDoc->GetRawData()->DeleteVars(CSet("1-3"));
            throw CMemoryException();
        });
    }
};

TEST_F(TableTasks, AStructuralTaskThatFailsHalfWayPutsTheSnapshotBack)
{
    const std::vector<uint32_t> before = Bits();
    // The exception does not reach the caller; the submit just returns false. Both the table and
    // the grid must be back at six columns, and the task is not listed.
    EXPECT_FALSE(doc->SubmitTask(std::make_unique<CHalfwayDelete>(6, 8, CSet("1-3")), "Unable to proceed"));
    EXPECT_EQ(doc->GetRawData()->GetNumVar(), 6);
    EXPECT_EQ(Bits(), before);
    EXPECT_EQ(doc->GetGridData()->GetNumCols(), 6);
    EXPECT_EQ(doc->GetTaskManager()->GetNumTasks(), 0);
}

} // namespace
} // namespace test
