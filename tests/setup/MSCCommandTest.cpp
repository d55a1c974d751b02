// Modify > Transform > MSC/EMSC: the table's test samples reach the dialog, a failed preparation
// shows none, Cancel changes nothing, and a run leaves the MSC task to undo.

#include "SetupFixture.h"

#include "appcore/DocTemplate.h"
#include "editing/EditorCmdRules.h"
#include "editing/EditorDocTemplate.h"
#include "editing/EditorTask.h"
#include "editing/MSCCommand.h"
#include "editing/StdEditorDoc.h"
#include "eventlog/ScatterEvents.h"
#include "matrix/SamProps.h"
#include "setup/MSCAnalInfoManager.h"
#include "store/User.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace setup_test;

namespace {

constexpr int kSams = 8, kVars = 5;

/// Sample i is a_i + b_i r over the reference r: a full MSC makes every row the same.
std::vector<float> ScatteredSpectra()
{
    const float r[kVars] = {1, 2, 4, 3, 5};
    const float a[kSams] = {0, 1, -1, 2, 0.5f, 1.5f, -0.5f, 3};
    const float b[kSams] = {1, 2, 0.5f, 1.5f, 1, 3, 2.5f, 0.75f};
    std::vector<float> cells;
    for (int v = 0; v < kVars; ++v)
        for (int s = 0; s < kSams; ++s)
            cells.push_back(a[s] + b[s] * r[v]);
    return cells;
}

class MSCCommandTest : public testing::Test {
protected:
    MSCCommandTest()
    {
        CUser::SetHashLimits(1, 8192);
        CAppCore::SetLoginFailureDelay(std::chrono::milliseconds(0));
        root = tmp.path().string() + "/root/";
        CreateDataRoot(root, "Anna Berg");
        pAppCore = &core;
        core.SetInstalledPath(root);
        EXPECT_TRUE(core.Initialize());
        EXPECT_TRUE(core.LoginUser("Anna Berg"));
        core.InstallStdEditorDocTemplate(&tmpl);
        RegisterDataTableClasses();
        RegisterMSCCommand();
        doc = static_cast<CStdEditorDoc*>(tmpl.CreateDocument());
        doc->CreateGridData(MakeTable(kSams, kVars, ScatteredSpectra()));
        tmpl.SetNewDocTitle("DATA1");
        doc = static_cast<CStdEditorDoc*>(tmpl.OpenDocumentFile(doc, "", nullptr, true));
        original = Values();
    }
    ~MSCCommandTest() override
    {
        SetMSCDialog({});
        CStdEditorDoc::SetAnalysisTask(ID_MODIFY_TRANSFORM_MSC, {});
        while (!tmpl.GetDocuments().empty())
            tmpl.CloseDocument(tmpl.GetDocuments().front().get());
        pAppCore = nullptr;
    }
    std::vector<float> Values() const
    {
        std::vector<float> out;
        const CMatrix* m = doc->GetRawData()->GetRawDataMatrix();
        for (int32_t v = 1; v <= kVars; ++v)
            for (int32_t s = 1; s <= kSams; ++s)
                out.push_back(m->GetValue(v, s, m->GetStartPln()));
        return out;
    }
    float Value(int32_t v, int32_t s) const
    {
        const CMatrix* m = doc->GetRawData()->GetRawDataMatrix();
        return m->GetValue(v, s, m->GetStartPln());
    }
    void CodeTestSamples(std::initializer_list<int32_t> sams, int32_t nCode)
    {
        for (int32_t s : sams)
            doc->GetRawData()->GetSamProps(s)->SetTestSampleCode(nCode);
    }
    CEditorTaskManager& Tasks() { return *doc->GetTaskManager(); }

    test::TempDir tmp;
    test::ScriptedHooks hooks;
    std::string root;
    CVeltraneCore core{50, false};
    CStdEditorDocTemplate tmpl;
    CStdEditorDoc* doc = nullptr;
    std::vector<float> original;
};

} // namespace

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
        for (int32_t s = 1; s <= kSams; ++s)
            doc->GetRawData()->GetSamProps(s)->SetTestSampleCode(1);
        for (auto [s, code] : c.codes)
            doc->GetRawData()->GetSamProps(s)->SetTestSampleCode(code);
        CSet seen("99");
        CSet shown("99");
        int calls = 0;
        SetMSCDialog([&](SMSCRequest& q) {
            ++calls;
            seen = q.testSams;
            shown = TestSamplePositions(q);
            return false;
        });
        doc->OnEditorTaskCommand(ID_MODIFY_TRANSFORM_MSC);
        ASSERT_EQ(calls, 1);
        EXPECT_EQ(seen.GetIntervalString(), c.expected.GetIntervalString());
        // The whole table is the first sample set, so positions are the sample numbers.
        EXPECT_EQ(shown.GetIntervalString(), c.expected.GetIntervalString());
        EXPECT_EQ(Tasks().GetNumTasks(), 0);
    }
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST_F(MSCCommandTest, AFailedPreparationShowsNoDialog)
{
    int calls = 0;
    SetMSCDialog([&](SMSCRequest&) {
        ++calls;
        return true;
    });
    CStdEditorDoc empty; // no table: the preparation refuses
    hooks.SetContinueOnInternalError(true);
    empty.OnModifyTransformMSC();
    EXPECT_EQ(calls, 0);
    EXPECT_NE(hooks.LastInternalError().find("PrepareRawDataForAnalysis-1"), std::string::npos);
}

TEST_F(MSCCommandTest, CancelLeavesTableUndoListAndModifiedFlagAlone)
{
    SetMSCDialog([](SMSCRequest&) { return false; });
    doc->ClearModified();
    doc->OnModifyTransformMSC();
    EXPECT_EQ(Values(), original);
    EXPECT_EQ(Tasks().GetNumTasks(), 0);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(MSCCommandTest, ARunLeavesTheMSCTaskToUndo)
{
    CodeTestSamples({3, 7}, -1);
    SetMSCDialog([](SMSCRequest& q) {
        // Sample 2 becomes a test sample as well (position 2 of the whole table).
        EXPECT_TRUE(SetTestSamplePositions(q, CSet("2-3,7")));
        return true;
    });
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
    EXPECT_GT(std::fabs(Value(1, 1) - Value(5, 1)), 1.0f);
    // The dialog's answer became the table's test-sample codes.
    for (int32_t s = 1; s <= kSams; ++s)
        EXPECT_EQ(doc->GetRawData()->GetSamProps(s)->GetTestSampleCode(), s == 2 || s == 3 || s == 7 ? -1 : 1)
            << s;
    const auto& events = doc->GetRawData()->GetEventLog().GetEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_NE(dynamic_cast<const CDataTransMSCEvent*>(events.back().get()), nullptr);

    doc->OnEditorTaskCommand(ID_MODIFY_UNDO);
    for (size_t k = 0; k < original.size(); ++k)
        EXPECT_FLOAT_EQ(Values()[k], original[k]) << k;
    doc->OnEditorTaskCommand(ID_MODIFY_REDO);
    EXPECT_NEAR(Value(3, 8), Value(3, 1), 1e-3f);
}

TEST(MSCRequest, ChecksOfOk)
{
    struct Case {
        const char* what;
        std::function<void(SMSCRequest&)> change;
        std::string error;
    };
    auto base = [] {
        SMSCRequest q;
        q.nNumSams = 6;
        q.nNumVars = 4;
        q.samSetNames = {"All Samples"};
        q.samSetMembers = {CSet("1-6")};
        q.varSetNames = {"All Variables"};
        q.varSetMembers = {CSet("1-4")};
        ChooseMSCSets(q, "All Samples", "All Variables");
        return q;
    };
    const Case cases[] = {
        {"plain", [](SMSCRequest&) {}, ""},
        {"no sample set", [](SMSCRequest& q) { ChooseMSCSets(q, "", "All Variables"); },
         "Please select or define a sample set"},
        {"unknown variable set", [](SMSCRequest& q) { ChooseMSCSets(q, "All Samples", "Gone"); },
         "Please select or define a variable set"},
        {"sample set beyond the table", [](SMSCRequest& q) { q.nNumSams = 5; },
         "The sample set \"All Samples\" does not fit the table"},
        {"one variable", [](SMSCRequest& q) { q.varSet = CSet("2"); }, "MSC needs at least 2 variables"},
        {"omitted beyond the set", [](SMSCRequest& q) { q.omitVars = CSet("5"); },
         "Omitted variables must lie between 1 and 4"},
        {"omitting all but one", [](SMSCRequest& q) { q.omitVars = CSet("1-3"); },
         "At least 2 variables must be left after the omitted ones"},
        {"five test samples", [](SMSCRequest& q) { q.testSams = CSet("1-5"); },
         "At least 2 samples of the sample set must not be test samples"},
        {"test samples outside the set do not count", [](SMSCRequest& q) { q.testSams = CSet("1-4,9"); }, ""},
        {"model without a file", [](SMSCRequest& q) { q.bUseModel = true; },
         "Please enter the name of an MSC or EMSC model file"},
        {"model with one variable",
         [](SMSCRequest& q) {
             q.bUseModel = true;
             q.sModelFile = "/m.50D";
             q.varSet = CSet("1");
         },
         ""},
    };
    for (const Case& c : cases) {
        SMSCRequest q = base();
        c.change(q);
        EXPECT_EQ(CheckMSCRequest(q), c.error) << c.what;
    }
}

TEST(MSCRequest, TestSamplesAsPositionsWithinTheSampleSet)
{
    SMSCRequest q;
    q.samSet = CSet("2,4,6,8");
    q.testSams = CSet("1,4,8");
    EXPECT_EQ(TestSamplePositions(q).GetIntervalString(), CSet("2,4").GetIntervalString());
    // Positions 1 and 3 are samples 2 and 6; sample 1 lies outside the set and stays.
    EXPECT_TRUE(SetTestSamplePositions(q, CSet("1,3")));
    EXPECT_EQ(q.testSams.GetIntervalString(), CSet("1-2,6").GetIntervalString());
    // A position beyond the set is refused and changes nothing.
    EXPECT_FALSE(SetTestSamplePositions(q, CSet("5")));
    EXPECT_EQ(q.testSams.GetIntervalString(), CSet("1-2,6").GetIntervalString());
}
