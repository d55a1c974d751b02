// The manager of the two-way sheets and the Task command around it: the sheet's calculator and
// sets reach the run, the result is viewed or saved, and the run is logged in the table's history.

#include "SetupFixture.h"
#include "TableTaskFixture.h"

#include "appcore/DocTemplate.h"
#include "editing/EditorDocTemplate.h"
#include "editing/EditorTask.h"
#include "editing/StdEditorDoc.h"
#include "eventlog/AnalEvents.h"
#include "kernels/LargeBlocks.h"
#include "results/Model.h"
#include "setup/AnalysisTasks.h"
#include "setup/StdAnalInfoManager.h"
#include "store/User.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace setup_test;

namespace {

/// A core whose viewer keeps the result and whose save dialog answers a path.
class TestCore : public CVeltraneCore {
public:
    TestCore() : CVeltraneCore(50, false) {}
    // Keeps the result instead of opening a window. The returned document is a member of the core,
    // so the pointer stays valid as long as the core does.
    CCoreDoc* NewViewerDocument(std::unique_ptr<CFIB> pResult, const std::string& sSourceTable) override
    {
        viewed = std::move(pResult);
        source = sSourceTable;
        return &viewerDoc;
    }
    // An empty path plays a cancelled dialog.
    bool RunSaveResultDialog(const std::string&, const std::string&, std::string& sChosen) override
    {
        sChosen = savePath;
        return !savePath.empty();
    }
    // Null as long as no viewer was opened; the tests use that to tell viewing from closing.
    std::unique_ptr<CFIB> viewed;
    std::string source;
    std::string savePath;
    CCoreDoc viewerDoc;
};

class TaskFixture : public testing::Test {
protected:
    TaskFixture()
    {
        root = LogInOverFreshRoot(core, tmp);
        core.InstallStdEditorDocTemplate(&tmpl);
        RegisterDataTableClasses();
        // The 24 cells run variable by variable: the first eight are variable 1 for samples 1 to
        // 8.
        doc = OpenAsData1(tmpl,
                          MakeTable(8, 3, {1, 2,    3, 4, 5,    6,    7,    8.5f, 2,    1.5f, 3.5f, 3,
                                           6, 5.5f, 8, 7, 0.5f, 0.1f, 0.9f, 0.3f, 0.8f, 0.2f, 0.7f, 0.4f}));
        // Each sheet gets a calculator set up in code: PCA with two components, mean centring and
        // leverage validation. The Task command then runs as it would with a filled-in sheet,
        // without the test having to operate those controls.
        SetPcaSheetFactory([this](CRawData& t) {
            auto s = std::make_unique<TestSheet>(t);
            s->makeCalc = [] {
                auto p = std::make_unique<CResPCACalc>();
                p->Initialize();
                p->GetModel().SetCalibrationMethod(CM_PCA);
                p->GetModel().SetNumPCs(2);
                p->GetModel().SetCenteringMethod(MC_MEAN);
                p->GetModel().SetValidationMethod(VAL_METHOD_LEVERAGE);
                p->SetWarningsInMemory(true);
                return std::unique_ptr<CResData>(std::move(p));
            };
            return s;
        });
    }
    // The factory and the runner are global, so they are reset for the next test. Closing a
    // document takes it out of the template's list, which is why the loop goes on taking the front
    // one. The global core pointer is cleared last, before the core it refers to is destroyed as a
    // member.
    ~TaskFixture() override
    {
        SetPcaSheetFactory({});
        CSheetModel::SetRunner({});
        while (!tmpl.GetDocuments().empty())
            tmpl.CloseDocument(tmpl.GetDocuments().front().get());
        pAppCore = nullptr;
    }
    /// The analysis events of the table's log.
    std::vector<const CDataAnalEvent*> AnalysisEvents() const
    {
        // The pointers belong to the table's log, so they may be used only while the document
        // stays open and its log is not changed.
        std::vector<const CDataAnalEvent*> out;
        for (const auto& e : doc->GetRawData()->GetEventLog().GetEvents())
            if (auto* a = dynamic_cast<const CDataAnalEvent*>(e.get()))
                out.push_back(a);
        return out;
    }

    test::TempDir tmp;
    test::ScriptedHooks hooks;
    std::string root;
    TestCore core;
    CStdEditorDocTemplate tmpl;
    CStdEditorDoc* doc = nullptr;
};

// Types 2 into the keep-out of the samples page, reports the change and presses OK. The focus does
// not move in between, so OK has to take the text over.
void PressOkWithSampleTwoKeptOut(CSheetModel& m)
{
    m.Controls().UserSetText(PAGE_SAMPLES, IDC_KEEPOUT_EDIT, "2");
    m.OnCommand(PAGE_SAMPLES, IDC_KEEPOUT_EDIT, SN_CHANGE);
    m.OnCommand(0, SHEET_IDOK, SN_CLICKED);
}

} // namespace

TEST_F(TaskFixture, ViewingTheResultLogsItAsNotSaved)
{
    ScriptedRunner runner(PressOkWithSampleTwoKeptOut);
    hooks.AnswerNextBox(plat::IDYES); // View
    OnTaskPca(*doc);
    ASSERT_EQ(hooks.boxes.size(), 1u) << hooks.boxes[0].text;
    ASSERT_NE(core.viewed, nullptr);
    EXPECT_EQ(core.viewed->GetFileTypeCode(), FTC_RES_PCA);
    EXPECT_EQ(core.source, "DATA1");
    const auto events = AnalysisEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->GetCode(), "ANA:PCA");
    // A result that is only viewed has no file name yet. The entry carries a fixed marker in its
    // place and says that it is still waiting for the result.
    EXPECT_EQ(events[0]->GetResultDataName(), RESULT_NOT_SAVED);
    EXPECT_TRUE(events[0]->IsWaitingForResult());
    EXPECT_EQ(events[0]->GetKeptOutSamSet(), CSet("2")); // position within the sample set
    EXPECT_EQ(events[0]->GetSamSet(), CSet("1-8"));
    // The keep-out typed in the sheet is written back to the table and not only used for the run.
    EXPECT_TRUE(doc->GetRawData()->GetSamProps(2)->IsKeptOut());
}

TEST_F(TaskFixture, ClosingAsksToSaveAndLogsTheFileName)
{
    ScriptedRunner runner(PressOkWithSampleTwoKeptOut);
    // The path must be in place before the command, since the save dialog is answered from it
    // during the run.
    core.savePath = tmp.File("Result.11D");
    hooks.AnswerNextBox(plat::IDNO);  // Close, not View
    hooks.AnswerNextBox(plat::IDYES); // save
    OnTaskPca(*doc);
    EXPECT_EQ(core.viewed, nullptr);
    bool bAsked = false;
    // The question is searched for among all the boxes, so the test does not depend on how many
    // were shown or in what order.
    for (const auto& b : hooks.boxes)
        bAsked = bAsked || b.text == "Do you want to save your PCA result?";
    EXPECT_TRUE(bAsked);
    const auto events = AnalysisEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->GetResultDataName(), core.savePath);
}

// A large result closed without a viewer, and not saved: what it held goes back to the system
// with it, the block kept for the next large request among it, not only at the next analysis.
TEST_F(TaskFixture, ALargeResultClosedWithoutAViewerGivesItsBlocksBack)
{
    constexpr int kSams = 2100, kVars = 1000; // 8.4 MB of cells: large blocks
    // The cast comes before the multiplication, so the product is formed in size_t and not in int.
    std::vector<float> v(size_t(kSams) * kVars);
    // The cells are the sum of two products of a sample pattern (periods 7 and 5) and a variable
    // pattern, so the two components of the calculator can describe the table. The first cell is 1
    // * sin 0 + 1 * cos 0 = 1.
    for (int j = 0; j < kVars; ++j)
        for (int i = 0; i < kSams; ++i)
            v[size_t(j) * kSams + size_t(i)] =
                float((1 + i % 7) * std::sin(0.01 * j) + (1 + i % 5) * std::cos(0.003 * j));
    // From here on doc is the large table, so the run and AnalysisEvents refer to it. The small
    // document stays open until the destructor closes both.
    doc = OpenAsData1(tmpl, MakeTable(kSams, kVars, v));
    ScriptedRunner runner(PressOkWithSampleTwoKeptOut);
    hooks.AnswerNextBox(plat::IDNO); // Close, not View
    hooks.AnswerNextBox(plat::IDNO); // not saved
    OnTaskPca(*doc);
    EXPECT_EQ(core.viewed, nullptr);
    // A result neither viewed nor saved leaves no entry in the log.
    EXPECT_TRUE(AnalysisEvents().empty());
    // Read straight after the command, with the document still open and no other analysis started,
    // so the blocks must have been given back by the command itself.
    EXPECT_EQ(KeptLargeBlockBytes(), 0u);
}

// A change to the sets made in the sheet stands even when the analysis is cancelled. The flag set
// here must therefore reach the document as modified and the grid data as MODIFY_SETS, while no
// run is logged and no question asked.
TEST_F(TaskFixture, CancelRunsNothingButKeepsTheSheetsFlags)
{
    ScriptedRunner runner([](CSheetModel& m) {
        static_cast<CAnaDlgs&>(m).SetResultFlag(SHEET_SETS_CHANGED);
        m.OnCommand(0, SHEET_IDCANCEL, SN_CLICKED);
    });
    doc->ClearModified();
    OnTaskPca(*doc);
    EXPECT_TRUE(AnalysisEvents().empty());
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_NE(doc->GetGridData()->GetModified() & MODIFY_SETS, 0u);
}

// The manager is used without a document or the Task command. It has no result until the dialog is
// closed with OK; then it takes the calculator from the sheet, which is left with none.
TEST(StdAnalInfoManager, AsksByTheResultsTypeAndOffersCloseOnlyForSmallModels)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(5, 3);
    TestSheet s(*t);
    s.makeCalc = [] {
        auto p = std::make_unique<CResPLS1Calc>();
        p->Initialize();
        return std::unique_ptr<CResData>(std::move(p));
    };
    CStdAnalInfoManager m(&s, t.get(), "DATA7");
    EXPECT_EQ(m.GetResData(), nullptr);
    ScriptedRunner runner([](CSheetModel& sheet) { sheet.OnCommand(0, SHEET_IDOK, SN_CLICKED); });
    ASSERT_EQ(m.LaunchAnalysisDialog(), plat::IDOK);
    ASSERT_NE(m.GetResData(), nullptr);
    EXPECT_EQ(s.GetCalculator(), nullptr) << "the manager took the calculator over";
    // Equality, not a bit test: closing with OK must not report any other change.
    EXPECT_EQ(m.m_nModifiedFlags, SHEET_CLOSED_OK);
    EXPECT_EQ(m.AskSaveResult(), "Do you want to save your PLS1 result?");
    // The border lies between 1 and 2. Sizes 0 and 1 may be viewed and give mode 2; sizes 2 and 3
    // may not and give mode 1.
    for (int nSize : {0, 1, 2, 3}) {
        m.GetResult()->SetModelSize(nSize);
        EXPECT_EQ(m.GetProgressCompleteMode(), nSize >= 2 ? 1 : 2) << nSize;
        EXPECT_EQ(m.MayViewResult(), nSize < 2) << nSize;
    }
    std::unique_ptr<CDataEvent> e = m.GetLogEntry("x.41D");
    ASSERT_NE(e, nullptr);
    // The log uses the short code PL1, while the question to the user above says PLS1.
    EXPECT_EQ(e->GetCode(), "ANA:PL1");
}
