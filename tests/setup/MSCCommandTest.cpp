// Modify > Transform > MSC/EMSC: the table's test samples reach the dialog, a failed preparation
// shows none, Cancel changes nothing, and a run leaves the MSC task to undo.

#include "MSCFixture.h"

#include "eventlog/ScatterEvents.h"
#include "store/KestStdFile.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace setup_test;

namespace {

constexpr int kSams = 8, kVars = 5;

/// Sample i is a_i + b_i r over the reference r: a full MSC makes every row the same.
std::vector<float> ScatteredSpectra()
{
    // Sample 2 is 1 + 2r, that is 3, 5, 9, 7, 11, and sample 3 is -1 + 0.5r, that is -0.5, 0, 1,
    // 0.5, 1.5. No factor in b is zero, so the offset and the slope of each sample can be taken
    // out again.
    const float r[kVars] = {1, 2, 4, 3, 5};
    const float a[kSams] = {0, 1, -1, 2, 0.5f, 1.5f, -0.5f, 3};
    const float b[kSams] = {1, 2, 0.5f, 1.5f, 1, 3, 2.5f, 0.75f};
    std::vector<float> cells;
    for (int v = 0; v < kVars; ++v)
        for (int s = 0; s < kSams; ++s)
            cells.push_back(a[s] + b[s] * r[v]);
    return cells;
}

class MSCCommandTest : public MSCFixture {
protected:
    MSCCommandTest() : MSCFixture(kSams, kVars, ScatteredSpectra()) {}
};

} // namespace

// The third case adds the codes 0, 2 and -2 to show that -1 is matched exactly, not any negative
// or any unusual code.
TEST_F(MSCCommandTest, OnlySamplesCodedMinusOneReachTheDialogsTestSet)
{
    struct Case {
        std::vector<std::pair<int32_t, int32_t>> codes; // sample, code
        CSet expected;
    };
    const Case cases[] = {
        {{}, CSet("")},
        {{{3, -1}, {7, -1}}, CSet("3,7")},
        {{{3, -1}, {7, -1}, {2, 0}, {5, 2}, {6, -2}}, CSet("3,7")},
    };
    for (const Case& c : cases) {
        // One document serves all the cases, so the codes of the case before must be wiped first.
        for (int32_t s = 1; s <= kSams; ++s)
            doc->GetRawData()->GetSamProps(s)->SetTestSampleCode(1);
        for (auto [s, code] : c.codes)
            doc->GetRawData()->GetSamProps(s)->SetTestSampleCode(code);
        // 99 lies outside the eight samples. Starting from an empty set would let the first case,
        // which expects an empty one, pass even if the dialog had received nothing.
        CSet seen("99");
        std::string shown = "99";
        int calls = 0;
        ScriptMSC([&](CMSCDlg& d) {
            ++calls;
            seen = d.m_TestSamSet;
            shown = d.GetText(IDC_MSC_TEST_SAMS);
            // Answering with Cancel keeps the table and the undo list unchanged for the next case.
            return false;
        });
        doc->OnEditorTaskCommand(ID_MODIFY_TRANSFORM_MSC);
        ASSERT_EQ(calls, 1);
        EXPECT_EQ(seen.GetIntervalString(), c.expected.GetIntervalString());
        // The whole table is preselected, so positions are the sample numbers.
        EXPECT_EQ(shown, c.expected.GetIntervalString());
        EXPECT_EQ(Tasks().GetNumTasks(), 0);
    }
    EXPECT_TRUE(hooks.boxes.empty());
}

// The script would accept the dialog, so a count of 0 shows that the command stopped before
// opening it and not that it was cancelled.
TEST_F(MSCCommandTest, AFailedPreparationShowsNoDialog)
{
    int calls = 0;
    ScriptMSC([&](CMSCDlg&) {
        ++calls;
        return true;
    });
    CStdEditorDoc empty; // no table: the preparation refuses
    // The refusal is reported as an internal error; the hooks are told to go on so that the test
    // can read which step refused.
    hooks.SetContinueOnInternalError(true);
    empty.OnModifyTransformMSC();
    EXPECT_EQ(calls, 0);
    EXPECT_NE(hooks.LastInternalError().find("PrepareRawDataForAnalysis-1"), std::string::npos);
}

// The flag is cleared just before the command, so if it is set afterwards the command did it. The
// cells are compared exactly, since a cancelled run must not even rewrite them with rounding.
TEST_F(MSCCommandTest, CancelLeavesTableUndoListAndModifiedFlagAlone)
{
    ScriptMSC([](CMSCDlg&) { return false; });
    doc->ClearModified();
    doc->OnModifyTransformMSC();
    EXPECT_EQ(Values(), original);
    EXPECT_EQ(Tasks().GetNumTasks(), 0);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(MSCCommandTest, ARunLeavesTheMSCTaskToUndo)
{
    CodeTestSamples({3, 7}, -1);
    ScriptMSC([](CMSCDlg& d) {
        // Sample 2 becomes a test sample as well (position 2 of the whole table).
        d.OnTextChanged(IDC_MSC_TEST_SAMS, "2-3,7");
        // Leaving the field is what makes the dialog check the typed text; true means the set was
        // accepted.
        EXPECT_TRUE(d.OnLeaveField(IDC_MSC_TEST_SAMS));
        return d.OnOK(true);
    });
    // The answer has to be queued before the command, because the question is asked while the
    // command is still running.
    hooks.AnswerNextBox(plat::IDNO); // do not save the model
    doc->ClearModified();
    doc->OnModifyTransformMSC();
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Do you want to save your MSC model?");
    ASSERT_EQ(Tasks().GetNumTasks(), 1);
    EXPECT_EQ(Tasks().GetUndoName(), "MSC");
    EXPECT_TRUE(doc->IsModified());
    // Every row is now the reference spectrum: the rows agree column by column.
    for (int32_t v = 1; v <= kVars; ++v)
        for (int32_t s = 2; s <= kSams; ++s)
            EXPECT_NEAR(Value(v, s), Value(v, 1), 1e-3f) << "variable " << v << ", sample " << s;
    // Equal rows alone would also be found in a table flattened to one constant. Variables 1 and 5
    // must still differ clearly, so the shape of the spectrum has survived.
    EXPECT_GT(std::fabs(Value(1, 1) - Value(5, 1)), 1.0f);
    // The dialog's answer became the table's test-sample codes.
    for (int32_t s = 1; s <= kSams; ++s)
        EXPECT_EQ(doc->GetRawData()->GetSamProps(s)->GetTestSampleCode(), s == 2 || s == 3 || s == 7 ? -1 : 1)
            << s;
    // The event of this run is the last one in the log.
    const auto& events = doc->GetRawData()->GetEventLog().GetEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_NE(dynamic_cast<const CDataTransMSCEvent*>(events.back().get()), nullptr);

    doc->OnEditorTaskCommand(ID_MODIFY_UNDO);
    // The cells are compared one by one with a tolerance of a few units in the last place, so a
    // failure names the cell.
    for (size_t k = 0; k < original.size(); ++k)
        EXPECT_FLOAT_EQ(Values()[k], original[k]) << k;
    doc->OnEditorTaskCommand(ID_MODIFY_REDO);
    // One cell is enough to show the redo. In the original, variable 3 is 3 + 0.75 * 4 = 6 for
    // sample 8 and 4 for sample 1; they agree only after the correction.
    EXPECT_NEAR(Value(3, 8), Value(3, 1), 1e-3f);
}

TEST_F(MSCCommandTest, AnEMSCRunSavesAModelThatFindPicksForTheNextRun)
{
    // The core's save dialog answers with this path, and an empty one would count as cancelled, so
    // it must be set before the run.
    core.savePath = tmp.File("model.51D");
    ScriptMSC([](CMSCDlg& d) {
        d.OnClicked(IDC_MSC_ENABLE_EMSC);
        return d.OnOK(true);
    });
    hooks.AnswerNextBox(plat::IDYES); // save the model
    doc->OnModifyTransformMSC();
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Do you want to save your EMSC model?");
    ASSERT_EQ(Tasks().GetNumTasks(), 1);
    EXPECT_EQ(Tasks().GetUndoName(), "EMSC");
    for (int32_t v = 1; v <= kVars; ++v)
        for (int32_t s = 2; s <= kSams; ++s)
            EXPECT_NEAR(Value(v, s), Value(v, 1), 1e-3f) << "variable " << v << ", sample " << s;
    // The type code is read back from the file on disk, so the model was really written, and as an
    // EMSC model.
    EXPECT_EQ(CKestStdFile::GetFileTypeCode(core.savePath), FTC_RES_EMSC);
    const auto& events = doc->GetRawData()->GetEventLog().GetEvents();
    ASSERT_FALSE(events.empty());
    const auto* pEvent = dynamic_cast<const CDataTransEMSCEvent*>(events.back().get());
    ASSERT_NE(pEvent, nullptr);
    EXPECT_NE(pEvent->GetParameters().find("model.51D"), std::string::npos) << pEvent->GetParameters();
    // The undo gives the second run the scattered spectra again. Without it the rows would already
    // agree, and the last check would prove nothing.
    doc->OnEditorTaskCommand(ID_MODIFY_UNDO);
    EXPECT_EQ(Values(), original);

    // The saved model, picked by "&Find...", makes the next run an EMSC with its settings.
    const std::string sModel = core.savePath;
    // The path is copied first and then cleared, so the second run can find the model only through
    // the chooser.
    core.savePath.clear();
    SetMSCModelChooser([&](int32_t nVars, std::string& s) {
        EXPECT_EQ(nVars, kVars);
        s = sModel;
        return true;
    });
    bool bEMSC = false;
    ScriptMSC([&](CMSCDlg& d) {
        d.OnClicked(IDC_MSC_USE_EXISTING);
        d.OnClicked(IDC_MSC_FIND);
        EXPECT_EQ(d.GetText(IDC_MSC_MODEL_FILE), sModel);
        // The dialog is asked after the model has been picked and before OK. EMSC was not switched
        // on by hand this time, so a true answer comes from the saved model.
        bEMSC = d.IsEMSC();
        return d.OnOK(true);
    });
    // The boxes of the first run are dropped so that the count below covers the second run alone.
    hooks.boxes.clear();
    hooks.AnswerNextBox(plat::IDNO);
    doc->OnModifyTransformMSC();
    // The chooser refers to local variables of this test, so it must be removed before they go out
    // of scope.
    SetMSCModelChooser({});
    EXPECT_TRUE(bEMSC);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Do you want to save your EMSC model?");
    EXPECT_EQ(Tasks().GetUndoName(), "EMSC");
    for (int32_t s = 2; s <= kSams; ++s)
        EXPECT_NEAR(Value(3, s), Value(3, 1), 1e-3f) << s;
}
