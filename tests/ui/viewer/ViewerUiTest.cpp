// The result viewer's tab: a saved PCA result opened through the core, a result handed over by a
// run, and a file another program holds, shown read-only.

#include "ui/viewer/ViewerWx.h"

// The calculators' table and run helpers make the result.
#include "../../calc/CalcFixture.cpp"

#include "appcore/AppCore.h"
#include "calc/CalibrationCalc.h"
#include "platform/File.h"
#include "platform/UserHooks.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotting/PaneFactories.h"
#include "plotting/Plot.h"
#include "plotting/SubView.h"
#include "results/ResPxxData.h"
#include "store/User.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "support/ui/UiTest.h"

#include <gtest/gtest.h>
#include <wx/docmdi.h>
#include <wx/stattext.h>

namespace test {
namespace {

class TestFrame : public wxDocMDIParentFrame {
public:
    explicit TestFrame(wxDocManager* m)
        : wxDocMDIParentFrame(m, nullptr, wxID_ANY, "Viewer", wxDefaultPosition, wxSize(800, 500))
    {}
};

std::unique_ptr<CResData> Pca()
{
    RegisterResultClasses();
    RegisterCalibrationResultClasses();
    const std::vector<float> v = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 2.0f, 1.5f, 3.5f, 3.0f, 6.0f, 5.5f,
                                  0.5f, 0.1f, 0.9f, 0.3f, 0.8f, 0.2f, 9.0f, 7.0f, 8.0f, 6.5f, 5.0f, 4.0f};
    auto table = calc_test::MakeTable(6, 4, v);
    auto calc = std::make_unique<CResPCACalc>();
    calc->Initialize();
    calc->GetModel().SetCalibrationMethod(CM_PCA);
    calc->GetModel().SetNumPCs(2);
    calc->GetModel().SetCenteringMethod(MC_MEAN);
    calc->GetModel().SetValidationMethod(VAL_METHOD_LEVERAGE);
    calc->SetWarningsInMemory(true);
    calc_test::SSel s;
    s.sams = CSet("1-6");
    s.xvars = CSet("1-4");
    s.yvars = CSet("");
    EXPECT_TRUE(calc_test::Drive(*calc, *table, s));
    return calc;
}

class ViewerUiTest : public testing::Test {
protected:
    ViewerUiTest() : manager(new wxDocManager), tmpl(manager)
    {
        CUser::SetHashLimits(1, 8192);
        CAppCore::SetLoginFailureDelay(std::chrono::milliseconds(0));
        root = tmp.path().string() + "/root/";
        CreateDataRoot(root, "Anna Berg");
        core = std::make_unique<CVeltraneCore>(50, false);
        pAppCore = core.get();
        core->SetInstalledPath(root);
        EXPECT_TRUE(core->Initialize());
        EXPECT_TRUE(core->LoginUser("Anna Berg"));
        core->InstallPreViewerDocTemplate(&tmpl);
        frame = new TestFrame(manager);
        tmpl.SetFrameFactory([this](wxDocument* d, wxView* v, const wxString& t) {
            return new wxDocMDIChildFrame(d, v, frame, wxID_ANY, t);
        });
        frame->Show();
        PumpEvents();
    }
    ~ViewerUiTest() override
    {
        frame->Close(true);
        PumpEvents();
        delete manager;
        pAppCore = nullptr;
    }
    CViewerWxView* ActiveView() const
    {
        auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
        return child ? dynamic_cast<CViewerWxView*>(child->GetView()) : nullptr;
    }
    wxString ActiveText() const
    {
        auto* child = frame->GetActiveChild();
        auto* label =
            child ? dynamic_cast<wxStaticText*>(child->FindWindowByName("viewerText", child)) : nullptr;
        return label ? label->GetLabel() : wxString();
    }

    ScriptedHooks hooks;
    TempDir tmp;
    std::string root;
    wxDocManager* manager;
    CResultWxTemplate tmpl;
    std::unique_ptr<CVeltraneCore> core;
    TestFrame* frame = nullptr;
};

TEST_F(ViewerUiTest, ASavedPcaResultOpensInATab)
{
    const std::string path = tmp.File("oil.11D");
    Pca()->SaveToFile(path);
    CCoreDoc* doc = core->OpenDocument(path);
    ASSERT_NE(doc, nullptr);
    PumpEvents();
    ASSERT_NE(ActiveView(), nullptr);
    EXPECT_EQ(frame->GetActiveChild()->GetTitle(), "oil");
    EXPECT_EQ(ActiveView()->GetReadOnlyText(), "R/W");
    EXPECT_TRUE(ActiveText().Contains("Result type: PCA"));
    EXPECT_TRUE(ActiveText().Contains(wxString::FromUTF8("Result: " + path)));
    EXPECT_FALSE(SaveScreenshot("viewer-open-result").empty());
    // Closing the tab releases the result's companions.
    frame->GetActiveChild()->Close(true);
    PumpEvents();
    EXPECT_TRUE(tmpl.GetDocuments().empty());
    plat::CFile f;
    EXPECT_TRUE(
        f.Open(CFIB::GetDefaultsFileName(path), plat::CFile::modeReadWrite | plat::CFile::shareExclusive));
}

TEST_F(ViewerUiTest, AResultFromARunAndAHeldFile)
{
    ASSERT_NE(core->NewViewerDocument(Pca(), "wine"), nullptr);
    PumpEvents();
    EXPECT_EQ(frame->GetActiveChild()->GetTitle(), "RESULT1");
    EXPECT_TRUE(ActiveText().Contains("Data table: wine"));

    const std::string path = tmp.File("held.11D");
    Pca()->SaveToFile(path);
    plat::CFile other;
    ASSERT_TRUE(other.Open(path, plat::CFile::modeRead | plat::CFile::shareDenyWrite));
    hooks.AnswerNextBox(plat::IDYES);
    ASSERT_NE(core->OpenDocument(path), nullptr);
    PumpEvents();
    EXPECT_EQ(ActiveView()->GetReadOnlyText(), "R");
    EXPECT_TRUE(ActiveText().Contains("Access: R\n"));
    EXPECT_FALSE(SaveScreenshot("viewer-read-only").empty());
    // A Minimum model gives no tab.
    auto small = Pca();
    small->SetModelSize(MS_MINIMUM);
    const std::string minPath = tmp.File("min.11D");
    small->SaveToFile(minPath);
    const size_t before = tmpl.GetDocuments().size();
    EXPECT_EQ(core->OpenDocument(minPath), nullptr);
    EXPECT_EQ(tmpl.GetDocuments().size(), before);
}

/// A layout that draws nothing, standing in while the library registers no scatter layout.
class CQuietLayout : public CLayout {
public:
    void CalcPlotRange() override {}
    bool PreInitPlot() override { return true; }
    void InitPlotView() override {}
    void PlotIDLine() override {}
    void DrawFrame() override {}
    void Plot() override {}
    void PostPlot() override {}
};

TEST_F(ViewerUiTest, TheScoresPlotOfAnOpenedPcaResult)
{
    std::unique_ptr<CScopedLayoutEntry> quiet;
    if (!FindLayoutEntry(PT_2V, PL_ANY))
        quiet = std::make_unique<CScopedLayoutEntry>(
            PT_2V, PL_ANY, [] { return std::make_unique<CQuietLayout>(); }, true);
    // The program's plot-selection records: the first plot is the scores record's default choice.
    RegisterPlotSelRecords();
    const std::string path = tmp.File("oil.11D");
    Pca()->SaveToFile(path);
    ASSERT_NE(core->OpenDocument(path), nullptr);
    PumpEvents();
    ASSERT_NE(ActiveView(), nullptr);
    CResultCoreDoc* model = ActiveView()->GetModel();
    auto* pane = dynamic_cast<CSubView*>(model->GetViewer().GetSubView(0));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetPlotID(), 2);
    EXPECT_EQ(pane->m_State.m_sTitle, "Scores");
    const auto* pScores = GetSelRecordAs<CSelScoresPlot>(model->GetViewer(), ESelRecord::Scores);
    ASSERT_NE(pScores, nullptr);
    ASSERT_NE(pane->GetFirstPlot(), nullptr);
    EXPECT_EQ(pane->GetFirstPlot()->GetVectorSpec(2).sIndexRange1, pScores->GetGenSpec()[1].sIndexRange1);
    EXPECT_EQ(pane->GetFirstPlot()->GetVectorSpec(1).sIndexRange2, "1-6");
    wxWindow* plot = ActiveView()->GetPlotWindow();
    ASSERT_NE(plot, nullptr);
    plot->Refresh();
    plot->Update();
    PumpEvents();
    EXPECT_FALSE(SaveScreenshot("viewer-scores-plot").empty());

    // Grouped by a category of the samples: two groups of three.
    pane->AllocSamGrArrays();
    for (size_t i = 0; i < pane->m_State.m_SamGrIndex.size(); ++i)
        pane->m_State.m_SamGrIndex[i] = i < 3 ? 0 : 1;
    pane->m_State.m_SamGrNames = {"low", "high"};
    pane->GetSubOpt().Set_bSGEnable(true);
    pane->GetSubOpt().Set_bSGSepWithColor(true);
    pane->GetSubOpt().Set_nSGGroupBy(4);
    ActiveView()->RedrawPlot();
    plot->Update();
    PumpEvents();
    EXPECT_FALSE(SaveScreenshot("viewer-scores-grouped").empty());
}

} // namespace
} // namespace test
