// The result viewer's tab: a saved PCA result opened through the core, a result handed over by a
// run, and a file another program holds, shown read-only.

#include "ui/viewer/ViewerWx.h"

#include "ViewerWindowFixture.h"

// The viewer tests' small PCA.
#include "tests/viewer/ViewerFixture.h"

#include "appcore/AppCore.h"
#include "platform/File.h"
#include "platform/UserHooks.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotting/PaneFactories.h"
#include "plotting/Plot.h"
#include "plotting/SubView.h"
#include "store/User.h"
#include "store/UserDefs.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "support/ui/UiTest.h"
#include "ui/viewer/ViewerMenusWx.h"
#include "ui/viewer/ViewerToolBarWx.h"
#include "ui/viewer/ViewerWindows.h"
#include "viewer/PlotDispatch.h"

#include <gtest/gtest.h>
#include <wx/aui/auibar.h>
#include <wx/docmdi.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <filesystem>

namespace test {
namespace {

using viewer_test::MakeSmallPca;

class ViewerUiTest : public ViewerWindowFixture {
protected:
    ViewerUiTest() : ViewerWindowFixture(wxSize(800, 500)) {}
    wxString ActiveText() const
    {
        CViewerWxView* v = ActiveView();
        return v && v->GetModel() ? wxString::FromUTF8(ViewerSummaryText(*v->GetModel())) : wxString();
    }
};

TEST_F(ViewerUiTest, ASavedPcaResultOpensInATab)
{
    const std::string path = tmp.File("oil.11D");
    MakeSmallPca()->SaveToFile(path);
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
    ASSERT_NE(core->NewViewerDocument(MakeSmallPca(), "wine"), nullptr);
    PumpEvents();
    // The result of a run is not saved yet: its tab says so.
    EXPECT_EQ(frame->GetActiveChild()->GetTitle(), "*RESULT1");
    EXPECT_TRUE(ActiveText().Contains("Data table: wine"));

    const std::string path = tmp.File("held.11D");
    MakeSmallPca()->SaveToFile(path);
    plat::CFile other;
    ASSERT_TRUE(other.Open(path, plat::CFile::modeRead | plat::CFile::shareDenyWrite));
    hooks.AnswerNextBox(plat::IDYES);
    ASSERT_NE(core->OpenDocument(path), nullptr);
    PumpEvents();
    EXPECT_EQ(ActiveView()->GetReadOnlyText(), "R");
    EXPECT_TRUE(ActiveText().Contains("Access: R\n"));
    EXPECT_FALSE(SaveScreenshot("viewer-read-only").empty());
    // A Minimum model gives no tab.
    auto small = MakeSmallPca();
    small->SetModelSize(MS_MINIMUM);
    const std::string minPath = tmp.File("min.11D");
    small->SaveToFile(minPath);
    const size_t before = tmpl.GetDocuments().size();
    EXPECT_EQ(core->OpenDocument(minPath), nullptr);
    EXPECT_EQ(tmpl.GetDocuments().size(), before);
    // Closing asks whether to save the result of the run: No.
    hooks.AnswerNextBox(plat::IDNO);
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
    MakeSmallPca()->SaveToFile(path);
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

/// Sends a menu command to the viewer's panel, as its menus and tool bar do.
void Command(CViewerWxView& view, int id)
{
    wxWindow* panel = view.GetPlotWindow()->GetParent();
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(panel);
    panel->GetEventHandler()->ProcessEvent(e);
    PumpEvents();
}

/// Save As answers with a path.
struct SSaveAsPath {
    explicit SSaveAsPath(std::string path)
    {
        m_old =
            CPreViewerDoc::SetSaveAsPrompt([path](const std::string&, const std::string&, std::string& out) {
                out = path;
                return true;
            });
    }
    ~SSaveAsPath() { CPreViewerDoc::SetSaveAsPrompt(std::move(m_old)); }
    CPreViewerDoc::SaveAsPrompt m_old;
};

TEST_F(ViewerUiTest, TheViewerCommandsOfAResultFromARun)
{
    ASSERT_NE(core->NewViewerDocument(MakeSmallPca(), "wine"), nullptr);
    PumpEvents();
    CViewerWxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    CPreViewerDoc& doc = view->GetModel()->GetViewer();
    // The context menu: the PCA's Plot entries and the pane's Source popup.
    std::unique_ptr<wxMenu> menu(NewViewerContextMenu(doc));
    wxMenu* plot = menu->FindItemByPosition(0)->GetSubMenu();
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->GetMenuItemCount(), 9u);
    EXPECT_EQ(plot->FindItemByPosition(5)->GetItemLabel(), "&Scores");
    EXPECT_TRUE(menu->IsEnabled(ViewerMenuId(ID_VIEWER_FILE_SAVE)));
    // The source tool bar: a button or a spacer at each position (here the pane offers calibration
    // and validation, explained and residual variance), the five PC buttons kept.
    wxFrame* host = new wxFrame(nullptr, wxID_ANY, "bars");
    auto* tools = new wxAuiToolBar(host, wxID_ANY);
    FillViewerButtonBar(tools, CAppCore::VwSourceToolBar);
    ASSERT_EQ(GetSourceToolBar(), tools);
    SPaneMenuSetup groups;
    groups.m_abIncluded = {false, true, true, false};
    doc.GetSubView(0)->SetMenuSetup(groups);
    doc.SetupViewMenu(0);
    PumpEvents();
    EXPECT_EQ(tools->GetToolCount(), static_cast<size_t>(VIEWER_SOURCE_TOOLBAR_SIZE));
    for (const SToolPosition& p : doc.GetSourceToolBar()) {
        const wxAuiToolBarItem* t = tools->FindToolByIndex(p.nPosition);
        ASSERT_NE(t, nullptr) << p.nPosition;
        EXPECT_EQ(t->GetId(), p.IsGap() ? wxID_ANY : ViewerMenuId(p.nCommand)) << p.nPosition;
    }
    EXPECT_NE(tools->FindTool(ViewerMenuId(42531)), nullptr);
    EXPECT_NE(tools->FindTool(ViewerMenuId(42514)), nullptr);
    EXPECT_NE(tools->FindTool(ViewerMenuId(42519)), nullptr);
    EXPECT_EQ(tools->FindTool(ViewerMenuId(42516)), nullptr);
    host->Destroy();
    PumpEvents();
    EXPECT_EQ(GetSourceToolBar(), nullptr);
    EXPECT_FALSE(SaveScreenshot("viewer-default-plot").empty());

    // Mark Outliers marks the result's outlying samples.
    CSet s;
    doc.GetOutlierSets(nullptr, nullptr, &s, nullptr, nullptr);
    Command(*view, ViewerMenuId(ID_VIEWER_MARK_OUTLIERS));
    EXPECT_EQ(doc.GetMarkedSams().GetIntervalString(), s.GetIntervalString());

    // File > Save of a result never saved goes to Save As; the tab takes the new title.
    const std::string path = tmp.File("saved.11D");
    const std::string sOldTitle = doc.GetTitle();
    ASSERT_NE(sOldTitle, "saved");
    {
        SSaveAsPath saveAs(path);
        Command(*view, ViewerMenuId(ID_VIEWER_FILE_SAVE));
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_EQ(frame->GetActiveChild()->GetTitle(), "saved");
    EXPECT_FALSE(doc.CanFileSave());
    // The frame's tip names the result by its new name. It shows with the pointer off the panes
    // (over a pane it stays off), so the pointer goes out of the window first.
    wxUIActionSimulator().MouseMove(frame->GetScreenRect().GetBottomRight() + wxPoint(40, 40));
    ASSERT_TRUE(PumpUntil([&] { return view->GetSplit()->GetToolTip() != nullptr; }));
    for (const wxString& tip :
         std::vector<wxString>{wxString::FromUTF8(view->GetText()), view->GetSplit()->GetToolTipText()}) {
        EXPECT_TRUE(tip.StartsWith("saved\n\n")) << tip;
        EXPECT_NE(tip.Find("Result: " + wxString::FromUTF8(path)), wxNOT_FOUND) << tip;
        EXPECT_EQ(tip.Find(wxString::FromUTF8(sOldTitle)), wxNOT_FOUND) << tip;
    }
    // File > Close of the saved result asks nothing.
    hooks.boxes.clear();
    Command(*view, wxID_CLOSE);
    EXPECT_TRUE(tmpl.GetDocuments().empty());
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST_F(ViewerUiTest, ASaveUnderANewNameDrawsThePanesAgain)
{
    auto* model = dynamic_cast<CResultCoreDoc*>(core->NewViewerDocument(MakeSmallPca(), "wine"));
    ASSERT_NE(model, nullptr);
    PumpEvents();
    wxFrame* target = new wxFrame(nullptr, wxID_ANY, "target");
    int nRedraws = 0;
    BindViewerCommands(*target, *model, [&nRedraws] { ++nRedraws; });
    auto send = [target](int id) {
        wxCommandEvent e(wxEVT_MENU, id);
        e.SetEventObject(target);
        target->GetEventHandler()->ProcessEvent(e);
    };
    const std::string path = tmp.File("renamed.11D");
    {
        // The first save of a result from a run goes to Save As: a new name.
        SSaveAsPath saveAs(path);
        send(ViewerMenuId(ID_VIEWER_FILE_SAVE));
    }
    EXPECT_EQ(nRedraws, 1);
    EXPECT_EQ(model->GetViewer().GetTitle(), "renamed");
    {
        // Under its own name: nothing to draw again.
        SSaveAsPath same(path);
        send(ViewerMenuId(ID_VIEWER_FILE_SAVEAS));
        send(ViewerMenuId(ID_VIEWER_FILE_SAVE));
    }
    EXPECT_EQ(nRedraws, 1);
    target->Destroy();
    PumpEvents();
}

/// A box plot of one variable's fixed statistics, for the pane's own box layout.
class CFixedBoxPlot : public CBoxPlot {
public:
    int32_t Initialize(CDocData* pDocData, int32_t nPlotNo) override
    {
        m_pDocData = pDocData;
        m_nPlotNo = nPlotNo;
        CFloatArray v(1, 4);
        auto* p = new CPlotVector;
        *p = v;
        SetPlotVector(1, p);
        const float stats[5][4] = {
            {1, 2, 0.5f, 3}, {2, 3, 1.5f, 3.5f}, {3, 4, 2, 4}, {4, 6, 3, 4.5f}, {5, 8, 4, 5}};
        CFloatArray* a[5] = {&m_PercMin, &m_Perc25, &m_PercMedium, &m_Perc75, &m_PercMax};
        for (int k = 0; k < 5; ++k) {
            a[k]->SetSize(4, 1);
            for (int i = 0; i < 4; ++i)
                (*a[k])(i, 0) = stats[k][i];
        }
        m_StatNSamp.SetSize(4, 1);
        const float n[4] = {9, 12, 1, 3};
        for (int i = 0; i < 4; ++i)
            m_StatNSamp(i, 0) = n[i];
        m_fFirstSetIdx = 1;
        m_fLastSetIdx = 4;
        m_fMin = {1, 0.5f, 0};
        m_fMax = {4, 8, 0};
        m_nElements = m_nPresent = 4;
        return 0;
    }
};

TEST_F(ViewerUiTest, HistogramBoxAndRememberedPanes)
{
    RegisterPlotSelRecords();
    const std::string path = tmp.File("oil.11D");
    MakeSmallPca()->SaveToFile(path);
    ASSERT_NE(core->OpenDocument(path), nullptr);
    PumpEvents();
    CViewerWxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    CPreViewerDoc& doc = view->GetModel()->GetViewer();
    auto* pane = dynamic_cast<CSubView*>(doc.GetSubView(0));
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->HasPlot());
    // A histogram of the first scores.
    const CVectorSpec t1 = pane->GetFirstPlot()->GetVectorSpec(1);
    pane->GetSubOpt().Set_bShowPlotStat(true);
    ASSERT_TRUE(doc.DoPrePlot(PT_HIS, &t1, 1, 0, false, true));
    view->RedrawPlot();
    PumpEvents();
    EXPECT_EQ(pane->GetCurPlotType(), PT_HIS);
    EXPECT_FALSE(SaveScreenshot("viewer-histogram").empty());
    // A box plot drawn by the pane's box layout.
    {
        CScopedPlotEntry box(PT_BOX, [] { return std::make_unique<CFixedBoxPlot>(); });
        ASSERT_TRUE(doc.DoPrePlot(PT_BOX, &t1, 1, 0, false, true));
        view->RedrawPlot();
        PumpEvents();
        EXPECT_EQ(pane->GetCurPlotType(), PT_BOX);
        EXPECT_FALSE(SaveScreenshot("viewer-box-plot").empty());
    }
    // The scores of components 2 and 1 in pane 0: a change of what was shown, remembered at the
    // close.
    auto scores = ScopedPlotBuilder(1, RC_ANY, [t1](CPreViewerDoc& d, int32_t n, bool bAdd) {
        CVectorSpec s[2] = {t1, t1};
        s[0].nIndex1 = 2;
        s[0].sIndexRange1 = "2";
        d.GetSubView(n)->SetPlotID(2);
        d.DoPrePlot(PT_2V, s, 2, n, bAdd, true);
        return PV_SINGLE;
    });
    int32_t nFormat = 0;
    ASSERT_TRUE(doc.PerformPlot(1, 0, false, nFormat));
    hooks.boxes.clear();
    frame->GetActiveChild()->Close(true);
    PumpEvents();
    EXPECT_TRUE(hooks.boxes.empty());

    // Reopened by a user who remembers plot settings: the pane is rebuilt from what was stored.
    core->GetCurUserDefs()->SetVwRememberPlotSetting(true);
    int nRestored = 0;
    auto restore = ScopedPaneRestorer(2, [&nRestored](CPreViewerDoc& d, int32_t n, const SStoredPane& p) {
        ++nRestored;
        CVectorSpec s[2] = {CVectorSpec(p.aVectors[0]), CVectorSpec(p.aVectors[1])};
        d.GetSubView(n)->SetPlotID(p.nPlotID);
        return d.DoPrePlot(PT_2V, s, 2, n, false, true);
    });
    ASSERT_NE(core->OpenDocument(path), nullptr);
    PumpEvents();
    EXPECT_EQ(nRestored, 1);
    auto* again = dynamic_cast<CSubView*>(ActiveView()->GetModel()->GetViewer().GetSubView(0));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetPlotID(), 2);
    EXPECT_EQ(again->GetCurPlotType(), PT_2V);
    ASSERT_TRUE(again->HasPlot());
    EXPECT_EQ(again->GetFirstPlot()->GetIndexPC(1), 2);
    EXPECT_EQ(again->GetFirstPlot()->GetIndexPC(2), 1);
    ActiveView()->RedrawPlot();
    PumpEvents();
    EXPECT_FALSE(SaveScreenshot("viewer-reopened-pca").empty());
    core->GetCurUserDefs()->SetVwRememberPlotSetting(false);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

} // namespace
} // namespace test
