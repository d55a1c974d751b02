// The viewer's Options sheet as a user opens it on a PCA result: Edit > Options... on the scores,
// Grid ticked and OK (the pane and the user's defaults take it), then the pane's right-click menu
// Options..., Grid unticked and Cancel (nothing changes). Sample Grouping of the scores by a
// category variable, OK, then Cancel changing nothing; the same in a data viewer of a table,
// whose matrices stay the table's own. A picture of each step.

#include "MainRoad.h"

#include "../viewer/PictureOnScreen.h"

#include "../../viewer/ViewerFixture.h"

#include "appcore/AppCore.h"
#include "datatable/RawData.h"
#include "editing/StdEditorDoc.h"
#include "grid/GridRenderer.h"
#include "matrix/Matrix.h"
#include "plotting/Plot.h"
#include "plotting/SubView.h"
#include "results/ResData.h"
#include "store/UserDefs.h"
#include "support/ui/MessageBoxWalk.h"
#include "support/ui/UiTest.h"
#include "ui/editor/EditorDlgWx.h"
#include "ui/editor/EditorWx.h"
#include "ui/editor/GridWnd.h"
#include "ui/setup/StatSheetsWx.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/Shell.h"
#include "ui/viewer/DlgPictureWx.h"
#include "ui/viewer/ViewerOptionsWx.h"
#include "ui/viewer/ViewerWindows.h"
#include "ui/viewer/ViewerWx.h"
#include "viewing/SampleGroupingPage.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/docmdi.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace test {
namespace {

class ViewerOptionsWalk : public MainRoad {
protected:
    CSubView* Pane() const
    {
        CViewerWxView* v = ActiveViewer();
        return v ? v->GetSplit()->GetUtil().GetSubView(v->GetSplit()->GetUtil().ActivePane()) : nullptr;
    }
    CPaneWnd* Wnd() const
    {
        CViewerWxView* v = ActiveViewer();
        return v ? v->GetSplit()->GetActivePaneWnd() : nullptr;
    }
    bool DefaultGrid(int32_t nType) const
    {
        return pAppCore->GetCurUserDefs()->GetViewerDefs().GetOptions(nType).Get_bGrid();
    }
    /// Opens a saved file and waits until the active pane has drawn its plot.
    void OpenAndWait(const std::string& path)
    {
        ASSERT_TRUE(OpenInFront(path));
        PumpUntil([&] { return Pane() && Pane()->HasPlot() && !Pane()->m_State.m_rcFrame.IsEmpty(); });
        ASSERT_NE(Pane(), nullptr);
    }
    /// A saved table of three variables and six samples, the third the category variable
    /// "Class", open in a tab; its first `nCols` columns selected and plotted with Plot > sPlot
    /// (the scope dialog answered with OK). The table, or null.
    CStdEditorDoc* PlotOfTable(const std::string& sPlot, const std::string& sScope, int32_t nCols)
    {
        const std::string path = tmp.File("classes.00D");
        {
            CStdEditorDoc doc;
            doc.CreateGridData(3, 6, false);
            CRawData* t = doc.GetRawData();
            CMatrix* m = t->GetRawDataMatrix();
            for (int32_t r = 1; r <= 6; ++r) {
                m->SetValue(float(r), 1, r, 0);
                m->SetValue(float(r * r % 7), 2, r, 0);
                m->SetValue(float(r % 2), 3, r, 0);
            }
            CVarProps* p = t->GetXVarProps(3);
            p->SetDataType(DT_CATEGORY);
            p->SetVarLevelType(VL_N_LEVEL);
            p->AddCatLevel("even");
            p->AddCatLevel("odd");
            EXPECT_TRUE(doc.OnSaveDocument(path));
            doc.PrepareClose();
        }
        if (!core->OpenDocument(path))
            return nullptr;
        PumpEvents(20);
        CStdEditorDoc* table = ActiveTable();
        auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
        auto* editor = child ? dynamic_cast<CEditorWxView*>(child->GetView()) : nullptr;
        if (!table || !editor)
            return nullptr;
        editor->GetRenderer()->SelectCols(1, nCols, SEL_REPLACE);
        PumpEvents(5);
        ModalAnswer scope(sScope, [&](wxDialog& d) { ClickLabel(d, "OK"); });
        EXPECT_TRUE(ChooseMenu(*frame, {"Plot", sPlot}));
        PumpUntil([&] { return scope.Done(); });
        PumpEvents(20);
        PumpUntil([&] { return Pane() && Pane()->HasPlot() && !Pane()->m_State.m_rcFrame.IsEmpty(); });
        return Pane() ? table : nullptr;
    }
    /// Options... from the pane's right-click menu (a data viewer's tab has the main window's menus).
    void OptionsFromPane(ModalAnswer& answer)
    {
        PopupAnswer popup([&](wxMenu& m) { ChoosePopupItem(m, {"Edit", "Options..."}); });
        ASSERT_NE(Wnd(), nullptr);
        Click(*Wnd(), 3);
        PumpUntil([&] { return popup.Done() && answer.Done(); });
    }
    /// In the shown sheet: the Sample Grouping tab, grouping ticked on.
    static void GroupingTab(wxDialog& d, bool bTick)
    {
        wxNotebook* book = FindNotebook(d);
        ASSERT_NE(book, nullptr);
        ASSERT_EQ(book->GetPageCount(), 2u);
        ASSERT_TRUE(ClickTab(*book, "Sample Grouping"));
        PumpEvents(5);
        ASSERT_EQ(book->GetSelection(), 1);
        auto* enable = dynamic_cast<wxCheckBox*>(FindByLabel(d, "Enable Sample Grouping"));
        ASSERT_NE(enable, nullptr);
        if (enable->GetValue() != bTick)
            Click(*enable);
        PumpEvents(5);
        EXPECT_EQ(enable->GetValue(), bTick);
    }
};

} // namespace

TEST_F(ViewerOptionsWalk, OkTakesTheGeneralPageAndCancelChangesNothing)
{
    viewer_test::RegisterClasses();
    ASSERT_TRUE(OpenSavedResult(viewer_test::MakeOliveOilPca(), "oliveoil-options.11D"));
    PumpUntil([&] { return Pane() && Pane()->HasPlot() && !Pane()->m_State.m_rcFrame.IsEmpty(); });
    ASSERT_NE(Pane(), nullptr);
    ASSERT_NE(pAppCore->GetCurUserDefs(), nullptr);
    const int32_t nType = Pane()->GetFirstPlot()->GetType();
    const bool bGrid = Pane()->GetSubOpt().Get_bGrid();

    // Edit > Options...: the scores' sheet opens on "General" (grouping is off), beside "Sample
    // Grouping"; its Grid is ticked and taken with OK.
    ModalAnswer ok("Options", [&](wxDialog& d) {
        wxNotebook* book = FindNotebook(d);
        ASSERT_NE(book, nullptr);
        ASSERT_EQ(book->GetPageCount(), 2u);
        EXPECT_EQ(book->GetPageText(0), "General");
        EXPECT_EQ(book->GetPageText(1), "Sample Grouping");
        EXPECT_EQ(book->GetSelection(), 0);
        auto* grid = dynamic_cast<wxCheckBox*>(FindByLabel(d, "Grid"));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetValue(), bGrid);
        Click(*grid);
        PumpEvents(5);
        EXPECT_EQ(grid->GetValue(), !bGrid);
        // Without a Plot Layout group the page shows the large picture of the scatter plot on
        // its monitor.
        auto* monitor = dynamic_cast<CPlotMonitorWx*>(book->GetCurrentPage()->FindWindow(13041));
        ASSERT_NE(monitor, nullptr);
        CDlgBitmap want;
        ASSERT_TRUE(want.LoadPicture(CDlgBitmap::GetID(PT_2V, 0, true), 0, false));
        EXPECT_EQ(monitor->Picture().RGBPixels(), want.RGBPixels());
        const std::string shot = SaveScreenshot("viewer-options-general-picture");
        EXPECT_GT(PictureShownShare(shot, *monitor, monitor->Picture(),
                                    {CPlotMonitorWx::kScreenX, CPlotMonitorWx::kScreenY, 0, 0, 148, 110}),
                  0.97);
        Shot("options-general-grid");
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Options..."}));
    PumpUntil([&] { return ok.Done(); });
    PumpEvents(10);
    EXPECT_EQ(Pane()->GetSubOpt().Get_bGrid(), !bGrid);
    EXPECT_EQ(DefaultGrid(nType), !bGrid);
    Shot("options-after-ok");

    // The pane's right-click menu, Edit > Options..., opens it too; Cancel leaves the pane and the defaults.
    ModalAnswer cancel("Options", [&](wxDialog& d) {
        auto* grid = dynamic_cast<wxCheckBox*>(FindByLabel(d, "Grid"));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetValue(), !bGrid);
        Click(*grid);
        PumpEvents(5);
        Shot("options-general-before-cancel");
        ClickLabel(d, "Cancel");
    });
    PopupAnswer popup([&](wxMenu& m) { ChoosePopupItem(m, {"Edit", "Options..."}); });
    ASSERT_NE(Wnd(), nullptr);
    Click(*Wnd(), 3);
    PumpUntil([&] { return popup.Done() && cancel.Done(); });
    PumpEvents(10);
    EXPECT_TRUE(cancel.Done());
    EXPECT_EQ(Pane()->GetSubOpt().Get_bGrid(), !bGrid);
    EXPECT_EQ(DefaultGrid(nType), !bGrid);
}

TEST_F(ViewerOptionsWalk, ScoresGroupedByACategoryVariable)
{
    viewer_test::RegisterClasses();
    const std::string path = tmp.File("oliveoil-origin.11D");
    {
        auto res = viewer_test::MakeOliveOilPcaByOrigin();
        ASSERT_TRUE(res);
        res->SaveToFile(path);
    }
    OpenAndWait(path);
    ASSERT_EQ(Pane()->GetFirstPlot()->GetType(), PT_2V);
    ASSERT_FALSE(Pane()->GetSubOpt().Get_bSGEnable());

    // Edit > Options..., Sample Grouping: on, by the value of the levelled variable Origin.
    ModalAnswer ok("Options", [&](wxDialog& d) {
        GroupingTab(d, true);
        ASSERT_TRUE(ClickLabel(d, "Value of Variable:"));
        PumpEvents(5);
        auto* type = dynamic_cast<wxChoice*>(d.FindWindow(IDC_SG_GROUP_TYPE));
        ASSERT_NE(type, nullptr);
        EXPECT_TRUE(type->IsEnabled());
        {
            // A number of groups typed with a decimal comma stays as typed (no key is dropped, nor
            // the text read as far as it goes) and is refused when the field is left; the field then
            // shows the number of groups in use again.
            ASSERT_TRUE(ChooseListEntry(*type, "X-variables"));
            PumpEvents(5);
            auto* groups = dynamic_cast<wxTextCtrl*>(d.FindWindow(OptionControlId(IDC_SG_NUM_GROUPS)));
            ASSERT_NE(groups, nullptr);
            ASSERT_TRUE(groups->IsEnabled());
            const wxString before = groups->GetValue();
            // An emptied field alike: it kept the number in use without a word.
            const std::pair<const char*, const char*> typed[] = {{"2,", "Illegal number specified."},
                                                                 {"", "No number specified."}};
            for (const auto& [text, why] : typed) {
                SCOPED_TRACE(text);
                std::string sBox;
                MessageBoxWalk box([&](wxMessageDialog& b) {
                    sBox = b.GetMessage().utf8_string();
                    Shot(*text ? "options-groups-comma-refused" : "options-groups-empty-refused");
                    RespondToBox(b, -5);
                });
                ASSERT_TRUE(TypeInto(*groups, text));
                EXPECT_EQ(groups->GetValue(), text);
                wxUIActionSimulator().Char(WXK_TAB);
                EXPECT_TRUE(WaitFor("the refusal", [&] { return box.Closed(); }));
                PumpEvents(10);
                EXPECT_EQ(sBox.rfind(why, 0), 0u) << sBox;
                EXPECT_EQ(groups->GetValue(), before);
                EXPECT_EQ(wxWindow::FindFocus(), groups);
            }
        }
        ASSERT_TRUE(ChooseListEntry(*type, "Levelled Variables"));
        PumpEvents(5);
        // A category variable's groups are its levels: no number of groups.
        wxWindow* count = d.FindWindow(OptionControlId(IDC_SG_NUM_GROUPS));
        ASSERT_NE(count, nullptr);
        EXPECT_FALSE(count->IsEnabled());
        Shot("options-grouping-by-origin");
        ClickLabel(*FindNotebook(d)->GetCurrentPage(), "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Options..."}));
    PumpUntil([&] { return ok.Done(); });
    PumpEvents(20);
    const CSubOpt& o = Pane()->GetSubOpt();
    EXPECT_TRUE(o.Get_bSGEnable());
    EXPECT_EQ(o.Get_nSGGroupBy(), SG_VALOFVAR);
    EXPECT_EQ(o.Get_SGValOfVarGroupKind(), VAR_TYP_LEVELLED);
    EXPECT_EQ(Pane()->m_State.m_nGroupFlag, 1);
    ASSERT_EQ(Pane()->m_State.m_SamGrValues.size(), 16u);
    EXPECT_EQ(Pane()->m_State.m_SamGrValues[0], 0.0f);
    EXPECT_EQ(Pane()->m_State.m_SamGrValues[15], 2.0f);
    EXPECT_TRUE(pAppCore->GetCurUserDefs()->GetViewerDefs().GetOptions(PT_2V).Get_bSGEnable());
    PumpUntil([&] { return Pane()->GetDrawState() != REDRAW_DRAW; });
    PumpEvents(10);
    Shot("scores-grouped-by-origin");

    // Opened again it starts on Sample Grouping; grouping ticked off and Cancel changes nothing.
    ModalAnswer cancel("Options", [&](wxDialog& d) {
        wxNotebook* book = FindNotebook(d);
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(book->GetSelection(), 1);
        GroupingTab(d, false);
        Shot("options-grouping-before-cancel");
        ClickLabel(*book->GetCurrentPage(), "Cancel");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Options..."}));
    PumpUntil([&] { return cancel.Done(); });
    PumpEvents(10);
    EXPECT_TRUE(Pane()->GetSubOpt().Get_bSGEnable());
    EXPECT_EQ(Pane()->m_State.m_nGroupFlag, 1);
    EXPECT_TRUE(pAppCore->GetCurUserDefs()->GetViewerDefs().GetOptions(PT_2V).Get_bSGEnable());
}

TEST_F(ViewerOptionsWalk, ADataViewerGroupsByATypedVariable)
{
    CStdEditorDoc* table = PlotOfTable("2D Scatter", "2D Scatter Plot", 2);
    ASSERT_NE(table, nullptr);
    const CRawData* raw = table->GetRawData();
    const size_t nMatrices = raw->GetMatrixList().size();

    // Sample Grouping by variable 3, typed into its field.
    ModalAnswer ok("Options", [&](wxDialog& d) {
        GroupingTab(d, true);
        auto* type = dynamic_cast<wxChoice*>(d.FindWindow(IDC_SG_GROUP_TYPE));
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->GetStringSelection(), "Variables");
        wxWindow* var = d.FindWindow(IDC_SG_GROUP_VAR);
        ASSERT_NE(var, nullptr);
        ASSERT_TRUE(TypeInto(*var, "3"));
        PumpEvents(5);
        Shot("dataviewer-grouping-by-class");
        ClickLabel(*FindNotebook(d)->GetCurrentPage(), "OK");
    });
    OptionsFromPane(ok);
    PumpEvents(20);
    EXPECT_TRUE(Pane()->GetSubOpt().Get_bSGEnable());
    EXPECT_EQ(Pane()->GetSubOpt().Get_SGValOfVarGroupNumber(), 3);
    EXPECT_EQ(Pane()->m_State.m_nGroupFlag, 1);
    ASSERT_EQ(Pane()->m_State.m_SamGrValues.size(), 6u);
    EXPECT_EQ(Pane()->m_State.m_SamGrValues[0], 1.0f);
    EXPECT_EQ(raw->GetMatrixList().size(), nMatrices);
    PumpUntil([&] { return Pane()->GetDrawState() != REDRAW_DRAW; });
    PumpEvents(10);
    Shot("dataviewer-grouped-by-class");

    // Cancel: the options and the table's matrices as they were.
    ModalAnswer cancel("Options", [&](wxDialog& d) {
        GroupingTab(d, false);
        ClickLabel(*FindNotebook(d)->GetCurrentPage(), "Cancel");
    });
    OptionsFromPane(cancel);
    PumpEvents(10);
    EXPECT_TRUE(cancel.Done());
    EXPECT_TRUE(Pane()->GetSubOpt().Get_bSGEnable());
    EXPECT_EQ(raw->GetMatrixList().size(), nMatrices);
}

TEST_F(ViewerOptionsWalk, ALinePlotOffersGroupingForSymbolsOnly)
{
    ASSERT_NE(PlotOfTable("Line", "Line Plot", 1), nullptr);
    ASSERT_EQ(Pane()->GetFirstPlot()->GetType(), PT_1V);
    Pane()->GetSubOpt().Set_nPlotLayout(PL_1V_CURVE);
    ModalAnswer answer("Options", [&](wxDialog& d) {
        wxNotebook* book = FindNotebook(d);
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(book->GetPageCount(), 1u);
        ASSERT_TRUE(ClickLabel(d, "Symbols"));
        PumpEvents(5);
        ASSERT_EQ(book->GetPageCount(), 2u);
        EXPECT_EQ(book->GetPageText(1), "Sample Grouping");
        ASSERT_TRUE(ClickTab(*book, "Sample Grouping"));
        PumpEvents(5);
        ASSERT_NE(FindByLabel(d, "Enable Sample Grouping"), nullptr);
        Shot("lineplot-symbols-grouping-page");
        ASSERT_TRUE(ClickTab(*book, "General"));
        PumpEvents(5);
        ASSERT_TRUE(ClickLabel(d, "Curve"));
        PumpEvents(5);
        EXPECT_EQ(book->GetPageCount(), 1u);
        ClickLabel(*book->GetCurrentPage(), "Cancel");
    });
    OptionsFromPane(answer);
    EXPECT_TRUE(answer.Done());
    EXPECT_EQ(Pane()->GetSubOpt().Get_nPlotLayout(), PL_1V_CURVE);
}

/// Clicks the number of a screen column of a grid selector's grid.
static void ClickColNumber(CEditorDlg& dlg, int32_t nCol)
{
    CEditorWnd* w = dlg.GetEditorWnd();
    CGridRenderer* r = w->GetGridRenderer();
    const SGridRect cell = r->GridRectToClientRect({nCol, 1, nCol, 1});
    const wxPoint pt((cell.left + cell.right) / 2, r->RowH() + r->RowH() / 2);
    wxUIActionSimulator sim;
    sim.MouseMove(w->ClientToScreen(pt));
    PumpEvents();
    sim.MouseClick();
    PumpEvents(5);
}

TEST_F(ViewerOptionsWalk, GroupsAndSelectOpenTheSubgroupingDialogAndTheGridSelector)
{
    viewer_test::RegisterClasses();
    const std::string path = tmp.File("oliveoil-design.11D");
    {
        // Origin as the design variable of a designed table.
        auto res = viewer_test::MakeOliveOilPcaByOrigin();
        ASSERT_TRUE(res);
        res->GetLVarPropsList()[0]->SetVarType(VAR_DESIGNED);
        res->GetDataSetInfo().SetFileTypeCode(1001);
        res->SaveToFile(path);
    }
    OpenAndWait(path);
    ASSERT_EQ(Pane()->GetFirstPlot()->GetType(), PT_2V);
    std::vector<std::string> available, grouped;
    std::string sCount, sCurrent, sField;
    int32_t nGridCols = 0;
    ModalAnswer ok("Options", [&](wxDialog& d) {
        GroupingTab(d, true);
        // Value of Variable:, its "Select...": the grid of the five X-variables, the fourth picked.
        ASSERT_TRUE(ClickLabel(d, "Value of Variable:"));
        PumpEvents(5);
        auto* type = dynamic_cast<wxChoice*>(d.FindWindow(IDC_SG_GROUP_TYPE));
        ASSERT_NE(type, nullptr);
        ASSERT_TRUE(ChooseListEntry(*type, "X-variables"));
        PumpEvents(5);
        wxWindow* select = d.FindWindow(IDC_SG_GROUP_SELECT);
        ASSERT_NE(select, nullptr);
        ASSERT_TRUE(select->IsEnabled());
        EXPECT_EQ(select->GetLabel(), "Select...");
        {
            ModalAnswer grid("Select Variables", [&](wxDialog& g) {
                auto* dlg = dynamic_cast<CEditorDlg*>(&g);
                ASSERT_NE(dlg, nullptr);
                nGridCols = dlg->GetEditorWnd()->GetGridRenderer()->GetNumCols();
                ClickColNumber(*dlg, 4);
                EXPECT_TRUE(ClickLabel(g, "Current:"));
                PumpEvents(5);
                sCurrent = dlg->GetCurrentText()->GetValue().utf8_string();
                Shot("options-grouping-select-grid");
                EXPECT_TRUE(ClickLabel(g, "OK"));
            });
            ASSERT_TRUE(Click(*select));
            PumpUntil([&] { return grid.Done(); });
        }
        PumpEvents(5);
        if (auto* var = dynamic_cast<wxTextCtrl*>(d.FindWindow(IDC_SG_GROUP_VAR)))
            sField = var->GetValue().utf8_string();

        // Design Sample Groups, its "Groups...": the Sample Subgrouping dialog; Origin moved into
        // the group with "<<<" gives three sub-groups.
        ASSERT_TRUE(ClickLabel(d, "Design Sample Groups"));
        PumpEvents(5);
        {
            ModalAnswer sub("Sample Subgrouping", [&](wxDialog& s) {
                auto* dlg = dynamic_cast<CSubGroupDlgWx*>(&s);
                ASSERT_NE(dlg, nullptr);
                wxListBox* from = dlg->GetAvailableList();
                for (unsigned i = 0; i < from->GetCount(); ++i)
                    available.push_back(from->GetString(i).utf8_string());
                Shot("options-grouping-subgroups-opened");
                if (from->GetCount() > 0 && !dlg->GetGroupList()->GetCount()) {
                    from->SetSelection(0);
                    EXPECT_TRUE(ClickLabel(s, "<<<"));
                    PumpEvents(5);
                }
                wxListBox* to = dlg->GetGroupList();
                for (unsigned i = 0; i < to->GetCount(); ++i)
                    grouped.push_back(to->GetString(i).utf8_string());
                if (auto* count = s.FindWindow(1115))
                    sCount = count->GetLabel().utf8_string();
                Shot("options-grouping-subgroups-chosen");
                EXPECT_TRUE(ClickLabel(s, "OK"));
            });
            ASSERT_TRUE(ClickLabel(d, "Groups..."));
            PumpUntil([&] { return sub.Done(); });
        }
        PumpEvents(5);
        Shot("options-grouping-by-design");
        ClickLabel(*FindNotebook(d)->GetCurrentPage(), "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Options..."}));
    PumpUntil([&] { return ok.Done(); });
    PumpEvents(20);
    EXPECT_EQ(nGridCols, 5);
    EXPECT_EQ(sCurrent, "4");
    EXPECT_EQ(sField, "4");
    EXPECT_EQ(available.empty() ? grouped : available, (std::vector<std::string>{"Origin"}));
    EXPECT_EQ(grouped, (std::vector<std::string>{"Origin"}));
    EXPECT_EQ(sCount, "3");
    const CSubOpt& o = Pane()->GetSubOpt();
    EXPECT_TRUE(o.Get_bSGEnable());
    EXPECT_EQ(o.Get_nSGGroupBy(), SG_DESIGN);
    EXPECT_EQ(o.Get_SGGroupVars(), "1");
    EXPECT_EQ(Pane()->m_State.m_SamGrNames.size(), 3u);
    PumpUntil([&] { return Pane()->GetDrawState() != REDRAW_DRAW; });
    PumpEvents(10);
    Shot("scores-grouped-by-design");
}

} // namespace test
