// Task > Statistics walked through the main window's menu bar: the sheet over a table with two
// category variables, "D&efine..." opens "Sample Subgrouping" where both become group variables,
// the counts follow, OK runs the analysis and View opens the result, and Plot > Statistics over
// all sub-groups draws each group's mean and standard deviation over its own samples; a PNG of
// each step goes to build/test-screens/.

#include "../shell/ShellFixture.h"

#include "appcore/ProgramClasses.h"
#include "editing/StdEditorDoc.h"
#include "matrix/NameList.h"
#include "matrix/VarLevel.h"
#include "plotdlgs/StatisticsDlgs.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelStatistics.h"
#include "plotting/Plot.h"
#include "plotting/PlotVector.h"
#include "plotting/SubView.h"
#include "results/ResStatsData.h"
#include "setup/StatDlg.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/plotdlgs/PlotSheetWx.h"
#include "ui/setup/AnaSheetWnd.h"
#include "ui/setup/StatSheetsWx.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/PreViewerDoc.h"

#include <cmath>
#include <gtest/gtest.h>
#include <wx/docmdi.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/stattext.h>

namespace test {
namespace {

std::string LabelOf(wxWindow* w)
{
    return w ? w->GetLabel().utf8_string() : std::string("(none)");
}

/// The value of variable v (1 Weight, 2 Height) of sample i in the table the test saves.
double Value(int32_t v, int32_t i)
{
    return v == 1 ? double(float(50 + 3 * std::sin(0.9 * i) + i % 4))
                  : double(float(160 + 5 * std::cos(0.4 * i) + i % 3));
}

class StatSheetUiTest : public ShellFixture {
protected:
    StatSheetUiTest()
    {
        InstallSetupSheetsWx();
        RegisterProgramClasses(); // the viewer's plots, as the program has them
    }
    ~StatSheetUiTest() override { CSheetModel::SetRunner({}); }

    /// 24 samples: "Weight" and "Height" continuous, "Feed" (two levels) and "Site" (three
    /// levels) category variables; a set "Measures" of the first two.
    std::string TableFile(const std::string& name)
    {
        return SaveNewTable(name, 4, 24, [](CStdEditorDoc& doc) {
            CRawData* t = doc.GetRawData();
            CMatrix* m = t->GetRawDataMatrix();
            for (int32_t i = 1; i <= 24; ++i) {
                m->SetValue(float(Value(1, i)), 1, i, m->GetStartPln());
                m->SetValue(float(Value(2, i)), 2, i, m->GetStartPln());
                m->SetValue(float((i - 1) % 2), 3, i, m->GetStartPln());
                m->SetValue(float((i - 1) / 2 % 3), 4, i, m->GetStartPln());
            }
            const std::pair<int, std::vector<const char*>> cats[] = {{2, {"Hay", "Grain"}},
                                                                     {3, {"North", "East", "South"}}};
            for (const auto& [v, levels] : cats) {
                CVarProps& vp = *t->GetVarPropsList()[size_t(v)];
                vp.SetDataType(DT_CATEGORY);
                vp.SetVarLevelType(levels.size() == 2 ? VL_TWO_LEVEL : VL_N_LEVEL);
                for (const char* l : levels)
                    vp.GetLevels().push_back(std::make_unique<CVarLevelCat>(l));
            }
            const char* names[] = {"Weight", "Height", "Feed", "Site"};
            CNameList& colNames = m->GetColNames();
            for (int32_t v = 0; v < 4 && size_t(v) < colNames.size(); ++v)
                colNames[size_t(v)]->SetName(names[v]);
            auto s = std::make_unique<CSet>("1-2");
            s->SetSetType(SET_ANYVARS);
            s->SetSetName("Measures");
            t->GetVarSets().push_back(std::move(s));
        });
    }
};

TEST_F(StatSheetUiTest, StatisticsWithSubGroupsRunsAndViews)
{
    ASSERT_NE(frame->OpenFile(TableFile("feed.00D")), nullptr);
    PumpEvents();
    CStdEditorDoc* pDoc = frame->GetActiveEditorDoc();
    ASSERT_NE(pDoc, nullptr);
    CStatDlg* model = nullptr;
    {
        ModalAnswer sheet("Statistics", [&](wxDialog& d) {
            auto* wnd = dynamic_cast<CAnaSheetWnd*>(&d);
            ASSERT_NE(wnd, nullptr);
            model = dynamic_cast<CStatDlg*>(&wnd->GetModel());
            ASSERT_NE(model, nullptr);
            EXPECT_FALSE(SaveScreenshot("setup-stat-1-opened").empty());
            wxWindow* define = wnd->FindControl(PAGE_SAMPLES, IDC_DEFINE_GROUPS);
            ASSERT_NE(define, nullptr);
            EXPECT_EQ(LabelOf(define), "D&efine...");
            {
                ModalAnswer groups("Sample Subgrouping", [&](wxDialog& g) {
                    auto* dlg = dynamic_cast<CSubGroupDlgWx*>(&g);
                    ASSERT_NE(dlg, nullptr);
                    wxListBox* available = dlg->GetAvailableList();
                    ASSERT_EQ(available->GetCount(), 2u);
                    EXPECT_EQ(available->GetString(0), "Feed");
                    EXPECT_EQ(available->GetString(1), "Site");
                    available->SetSelection(0);
                    ClickLabel(g, "<<<");
                    PumpEvents(5);
                    // One group variable alone is refused.
                    EXPECT_FALSE(g.FindWindow(wxID_OK)->IsEnabled());
                    EXPECT_EQ(LabelOf(g.FindWindow(1115)), "2");
                    available->SetSelection(0);
                    ClickLabel(g, "<<<");
                    PumpEvents(5);
                    EXPECT_EQ(dlg->GetGroupList()->GetCount(), 2u);
                    EXPECT_EQ(LabelOf(g.FindWindow(1115)), "6");
                    EXPECT_TRUE(g.FindWindow(wxID_OK)->IsEnabled());
                    EXPECT_FALSE(SaveScreenshot("setup-stat-2-subgrouping").empty());
                    ClickLabel(g, "OK");
                });
                EXPECT_TRUE(Click(*define));
                PumpUntil([&] { return groups.Done(); });
            }
            PumpEvents(5);
            EXPECT_EQ(LabelOf(wnd->FindControl(PAGE_SAMPLES, IDC_SUBGROUP_VARS)), "2");
            EXPECT_EQ(LabelOf(wnd->FindControl(PAGE_SAMPLES, IDC_SUBGROUP_COUNT)), "6");
            EXPECT_FALSE(SaveScreenshot("setup-stat-3-counts").empty());
            wxNotebook* book = FindNotebook(d);
            ASSERT_NE(book, nullptr);
            ASSERT_TRUE(ClickTab(*book, "Variables"));
            PumpEvents(5);
            wxWindow* combo = book->GetCurrentPage()->FindWindow(IDC_SET_COMBO);
            ASSERT_NE(combo, nullptr);
            EXPECT_TRUE(ChooseListEntry(*combo, "Measures"));
            PumpEvents(5);
            EXPECT_EQ(model->GetXSet().GetSetName(), "Measures");
            EXPECT_FALSE(SaveScreenshot("setup-stat-4-variables").empty());
            ClickLabel(d, "OK");
        });
        ModalAnswer progress(
            "Statistics Progress",
            [&](wxDialog& d) {
                EXPECT_FALSE(SaveScreenshot("setup-stat-5-finished").empty());
                ClickLabel(d, "View");
            },
            &RunFinished);
        ASSERT_TRUE(ChooseMenu(*frame, {"Task", "Statistics..."}));
        PumpUntil([&] { return progress.Done() && ActiveViewerDoc() != nullptr; });
    }
    CViewerWxDoc* viewer = ActiveViewerDoc();
    ASSERT_NE(viewer, nullptr);
    PumpEvents(10);
    EXPECT_FALSE(SaveScreenshot("setup-stat-6-viewed").empty());
    // The groups' statistics: Plot > Statistics opens on its Compressed page, "All Subgroups", OK.
    // The six subgroups of Feed and Site come with the group of all samples.
    std::string sCount;
    {
        ModalAnswer sheet("Statistics", [&](wxDialog& d) {
            PumpEvents(5);
            auto* s = dynamic_cast<CPlotSheetWnd*>(&d);
            ASSERT_NE(s, nullptr);
            ASSERT_NE(s->GetNotebook(), nullptr);
            EXPECT_EQ(s->GetNotebook()->GetPageText(size_t(s->GetNotebook()->GetSelection())), "Compressed");
            EXPECT_TRUE(ClickLabel(d, "All Subgroups"));
            PumpEvents(5);
            if (CPlotPageWnd* page = s->GetPageWnd(s->GetNotebook()->GetSelection()))
                sCount = LabelOf(page->FindControl(IDC_ST_COUNT));
            EXPECT_FALSE(SaveScreenshot("setup-stat-7-subgroups").empty());
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Plot", "Statistics"}));
        PumpUntil([&] { return sheet.Done(); });
    }
    PumpEvents(10);
    EXPECT_EQ(sCount, "Groups: 7");
    const auto* st = GetSelRecordAs<CSelStatPlot>(viewer->GetModel()->GetViewer(), ESelRecord::Statistics);
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(st->GetPageId(), IDD_STAT_COMPRESSED);
    EXPECT_EQ(st->m_Comp.nGroupDef, 1);
    EXPECT_FALSE(SaveScreenshot("setup-stat-8-subgroups-plotted").empty());
    // What the panes draw: the mean and standard deviation of Weight and Height, one plot per
    // group, all samples first and then the six Feed-Site sub-groups in the order of the levels
    // (Site fastest), each over its own four samples of the table.
    CPreViewerDoc& doc = viewer->GetModel()->GetViewer();
    const CSubView* pane = nullptr;
    for (int32_t i = doc.GetFirstSV(); i <= doc.GetLastSV(); ++i)
        if (auto* sv = dynamic_cast<CSubView*>(doc.GetSubView(i));
            sv && sv->HasPlot() && dynamic_cast<const CMnSPlot*>(sv->GetFirstPlot()))
            pane = sv;
    ASSERT_NE(pane, nullptr);
    const char* feeds[] = {"Hay", "Grain"};
    const char* sites[] = {"North", "East", "South"};
    std::vector<std::string> names;
    ASSERT_EQ(pane->GetNoOfPlots(), 7);
    for (int32_t k = 0; k < 7; ++k) {
        const CPlot& plot = *pane->GetPlot(k + 1);
        std::string sName;
        plot.GetSelGroupName(sName, 1);
        names.push_back(sName);
        // The samples of the group, and their mean and standard deviation per variable.
        std::vector<int32_t> sams;
        for (int32_t i = 1; i <= 24; ++i)
            if (k == 0 || ((i - 1) % 2 == (k - 1) / 3 && (i - 1) / 2 % 3 == (k - 1) % 3))
                sams.push_back(i);
        ASSERT_EQ(sams.size(), k == 0 ? 24u : 4u) << k;
        const CPlotVector* mean = plot.GetPlotVector(1);
        const CPlotVector* sdev = plot.GetPlotVector(2);
        ASSERT_TRUE(mean && sdev) << k;
        ASSERT_EQ(mean->GetData().GetNumElements(), 2) << k;
        for (int32_t v = 1; v <= 2; ++v) {
            double sum = 0, sq = 0;
            for (int32_t i : sams)
                sum += Value(v, i);
            const double m = sum / double(sams.size());
            for (int32_t i : sams)
                sq += (Value(v, i) - m) * (Value(v, i) - m);
            EXPECT_NEAR(mean->GetData().GetBuffer()[v - 1], m, 1e-3) << sName << " variable " << v;
            EXPECT_NEAR(sdev->GetData().GetBuffer()[v - 1], std::sqrt(sq / double(sams.size() - 1)), 1e-3)
                << sName << " variable " << v;
        }
    }
    std::vector<std::string> expected{"All samples"};
    for (const char* f : feeds)
        for (const char* st : sites)
            expected.push_back(std::string(f) + "\xC2\xB7" + st);
    EXPECT_EQ(names, expected);
    std::string sGroups;
    EXPECT_TRUE(
        pDoc->GetRawData()->GetDataDefsDirectory().GetDirItemStr("DIALOG\\ANALYSIS", "sGroupVars", sGroups));
    EXPECT_EQ(sGroups, "3-4");
    pDoc->ClearModified();
}

} // namespace
} // namespace test
