// The result viewer in the main window, walked through what a person sees: the viewer's menu bar
// while its tab is in front, every Plot entry of PCA and PLS results found by its label, the
// repaint after a plot chosen from a menu, a right-click in every pane of each result kind, a
// result saved, closed and opened again, an exception that leaves a handler, and the question at
// shutdown.

#include "ShellFixture.h"

#include "../../calc/CalcFixture.h"
#include "../../plotselect/SelFixture.h"

#include "appcore/ProgramClasses.h"
#include "base/Exceptions.h"
#include "calc/CalibrationCalc.h"
#include "datatable/RawData.h"
#include "editing/NewTable.h"
#include "editing/StdEditorDoc.h"
#include "kernels/LargeBlocks.h"
#include "plotdlgs/PlotSheet.h"
#include "plotting/Layout.h"
#include "plotting/Plot.h"
#include "plotting/PlotVector.h"
#include "plotting/SubView.h"
#include "store/SubOpt.h"
#include "support/ui/UserWalk.h"
#include "tests/viewer/ViewerFixture.h"
#include "ui/editor/EditorWx.h"
#include "ui/plot/WxPlotSurface.h"
#include "ui/shell/ShellServices.h"
#include "ui/viewer/ViewerWindows.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/PlotDispatch.h"
#include "viewer/PreViewerDoc.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include <wx/docmdi.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

namespace test {
namespace {

/// A PLS1 of 2 components on 12 samples and 4 X variables (Y a sum of them and a little), cross
/// validated in 4 segments.
std::unique_ptr<CResData> CrossValidatedPls1()
{
    viewer_test::RegisterClasses();
    std::vector<float> v;
    for (int j = 1; j <= 4; ++j)
        for (int i = 1; i <= 12; ++i)
            v.push_back(static_cast<float>(std::sin(i * 0.9 + j) * j + i * 0.3));
    for (int i = 1; i <= 12; ++i)
        v.push_back(v[size_t(i - 1)] * 2.0f + v[size_t(12 + i - 1)] - v[size_t(36 + i - 1)] * 0.5f +
                    0.05f * static_cast<float>(i % 3));
    auto table = calc_test::MakeTable(12, 5, v);
    for (size_t i = 0; i < 12; ++i)
        table->GetSamPropsList()[i]->SetCrossValSegment(static_cast<int32_t>(i % 4) + 1);
    auto calc = std::make_unique<CResPLS1Calc>();
    calc->Initialize();
    calc->GetModel().SetCalibrationMethod(CM_PLS1);
    calc->GetModel().SetNumPCs(2);
    calc->GetModel().SetCenteringMethod(MC_MEAN);
    calc->GetModel().SetValidationMethod(VAL_METHOD_CROSS);
    calc->GetModel().SetNumCVS(4);
    calc->SetWarningsInMemory(true);
    calc_test::SSel s;
    s.sams = CSet("1-12");
    s.xvars = CSet("1-4");
    s.yvars = CSet("5");
    EXPECT_TRUE(calc_test::Drive(*calc, *table, s));
    return calc;
}

/// When the Plot command opens a dialog for the viewer's result: its answer, OK on the page it
/// shows (null for a command that plots at once).
std::unique_ptr<ModalAnswer> AnswerPlotDialog(CViewerWxView& v, int32_t nCommand)
{
    if (!MakePlotDialog(PlotSheetOf(v.GetModel()->GetViewer(), nCommand)))
        return nullptr;
    return std::make_unique<ModalAnswer>("", [](wxDialog& d) {
        // A sheet's pages carry their own OK; a dialog with tabs has one below them.
        wxNotebook* book = FindNotebook(d);
        wxWindow* page = book ? book->GetCurrentPage() : nullptr;
        ClickLabel(page && FindByLabel(*page, "OK") ? *page : static_cast<wxWindow&>(d), "OK");
    });
}

/// A menu text as shown: without mnemonic and accelerator.
std::string Shown(const wxString& label)
{
    return wxMenuItem::GetLabelText(label).utf8_string();
}

/// The texts of a menu's items, those of sub-menus as "Sub/Item".
void Collect(const wxMenu& menu, const std::string& prefix, std::vector<std::string>& out)
{
    for (const wxMenuItem* i : menu.GetMenuItems()) {
        if (i->IsSeparator())
            continue;
        out.push_back(prefix + Shown(i->GetItemLabel()));
        if (const wxMenu* sub = i->GetSubMenu())
            Collect(*sub, prefix + Shown(i->GetItemLabel()) + "/", out);
    }
}

bool Has(const std::vector<std::string>& v, const std::string& s)
{
    return std::find(v.begin(), v.end(), s) != v.end();
}

class ViewerMenusShellTest : public ShellFixture {
protected:
    // The result classes, plot records, table plots and predefined plots, as the program has them.
    ViewerMenusShellTest() { RegisterProgramClasses(); }
    ~ViewerMenusShellTest() override { SetHandlerExceptionBoundary({}); }

    CViewerWxView* Open(std::unique_ptr<CResData> result, const char* sName)
    {
        EXPECT_NE(core->NewViewerDocument(std::move(result), sName), nullptr);
        PumpEvents(10);
        auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
        return child ? dynamic_cast<CViewerWxView*>(child->GetView()) : nullptr;
    }
    /// The menu bar the main window shows: the active tab's own, else the main frame's.
    wxMenuBar* Bar() const
    {
        wxMDIChildFrame* child = frame->GetActiveChild();
        if (child && child->GetMenuBar())
            return child->GetMenuBar();
        return frame->GetMenuBar();
    }
    std::vector<std::string> Titles() const
    {
        std::vector<std::string> t;
        for (size_t i = 0; i < Bar()->GetMenuCount(); ++i)
            t.push_back(Shown(Bar()->GetMenuLabel(i)));
        return t;
    }
    wxMenu* Menu(const std::string& title) const
    {
        for (size_t i = 0; i < Bar()->GetMenuCount(); ++i)
            if (Shown(Bar()->GetMenuLabel(i)) == title)
                return Bar()->GetMenu(i);
        return nullptr;
    }
    /// An item of the shown menu bar by its texts ({"Window", "Go To", "4"}), or null.
    wxMenuItem* Find(const std::vector<std::string>& path) const
    {
        wxMenu* m = Menu(path.front());
        wxMenuItem* found = nullptr;
        for (size_t k = 1; m && k < path.size(); ++k) {
            found = nullptr;
            for (wxMenuItem* i : m->GetMenuItems())
                if (!i->IsSeparator() && Shown(i->GetItemLabel()) == path[k])
                    found = i;
            m = found ? found->GetSubMenu() : nullptr;
        }
        return found;
    }
    /// Chooses an item as its menu does when a person picks it: its menu's state is brought up to
    /// date first (a disabled item is a test failure), then the menu sends the command.
    void Choose(const std::vector<std::string>& path)
    {
        SCOPED_TRACE(path.back());
        wxMenuItem* item = Find(path);
        ASSERT_NE(item, nullptr) << "no menu item " << path.back();
        wxMenu* menu = item->GetMenu();
        menu->UpdateUI();
        ASSERT_TRUE(item->IsEnabled()) << path.back() << " is disabled";
        // A Plot command with a dialog: OK on the page it shows.
        std::unique_ptr<ModalAnswer> dialog;
        auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
        if (auto* v = child ? dynamic_cast<CViewerWxView*>(child->GetView()) : nullptr;
            v && path[0] == "Plot")
            dialog = AnswerPlotDialog(*v, item->GetId() + 40000);
        menu->SendEvent(item->GetId(), item->IsCheckable() ? !item->IsChecked() : -1);
        if (dialog)
            PumpUntil([&] { return dialog->Done(); });
        PumpEvents(10);
    }
    CSubView& Pane(CViewerWxView& v, int32_t n) { return *v.GetSplit()->GetUtil().GetSubView(n); }
    /// Right-clicks the middle of a pane as a person does; the texts of the menu that opened (it is
    /// closed with Esc after its picture is taken).
    std::vector<std::string> RightClick(CViewerWxView& v, int32_t nPane, const std::string& shot)
    {
        CPaneWnd* w = v.GetSplit()->GetPaneWnd(nPane);
        EXPECT_NE(w, nullptr);
        if (!w)
            return {};
        std::vector<std::string> texts;
        EXPECT_TRUE(RightClickMenu(*w, shot, [&](wxMenu& m) { Collect(m, "", texts); }))
            << "no menu opened in pane " << nPane;
        return texts;
    }
    void ExpectNoBox()
    {
        for (const auto& b : hooks.boxes)
            ADD_FAILURE() << "box: " << b.text;
        for (const auto& s : hooks.internalErrors)
            ADD_FAILURE() << "internal error: " << s;
        hooks.boxes.clear();
        hooks.internalErrors.clear();
    }
    /// Window > Close Current with no tab left and no box shown, then the saved `path` opened again
    /// from the main window: the viewer tab in front, or null.
    CViewerWxView* CloseAndOpenAgain(const std::string& path)
    {
        Choose({"Window", "Close Current"});
        EXPECT_TRUE(frame->GetChildrenByActivation().empty());
        ExpectNoBox();
        if (!frame->OpenFile(path)) {
            ADD_FAILURE() << "the main window did not open " << path;
            return nullptr;
        }
        PumpEvents(10);
        auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
        return child ? dynamic_cast<CViewerWxView*>(child->GetView()) : nullptr;
    }
};

TEST_F(ViewerMenusShellTest, APcaResultShowsTheViewersMenusAndOpensOnItsOverview)
{
    const std::vector<std::string> mainTitles = Titles();
    EXPECT_TRUE(Has(mainTitles, "Modify"));
    CViewerWxView* v = Open(SmallPca(), "pca");
    ASSERT_NE(v, nullptr);
    ASSERT_NE(Bar(), frame->GetMenuBar()) << "the viewer's tab has no menu bar of its own";
    EXPECT_TRUE(Bar()->IsShown());
    EXPECT_FALSE(frame->GetMenuBar()->IsShown());
    EXPECT_EQ(Titles(), (std::vector<std::string>{"File", "Edit", "View", "Plot", "Task", "Results", "Window",
                                                  "Help"}));
    // Each menu opens by its first letter.
    for (size_t i = 0; i < Bar()->GetMenuCount(); ++i) {
        const wxString label = Bar()->GetMenuLabel(i);
        EXPECT_EQ(label, "&" + label.AfterFirst('&')) << label;
    }
    for (const auto& item : {std::vector<std::string>{"Plot", "Scores"},
                             {"Plot", "Loadings"},
                             {"View", "Source", "Calibration"},
                             {"Edit", "Mark", "With Rectangle"},
                             {"Window", "Go To", "4"},
                             {"File", "Save As..."},
                             {"File", "Exit"}})
        EXPECT_NE(Find(item), nullptr) << item.back();
    // The data table's own commands are not offered.
    EXPECT_EQ(Find({"File", "Lock"}), nullptr);
    // The overview: scores, loadings, influence and explained variance in the four quarters.
    for (const auto& [n, ids] :
         std::vector<std::pair<int32_t, std::vector<int32_t>>>{{3, {2}}, {4, {4, 6}}, {5, {22}}, {6, {12}}}) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(Pane(*v, n).HasPlot());
        EXPECT_NE(std::find(ids.begin(), ids.end(), Pane(*v, n).GetPlotID()), ids.end())
            << "plot " << Pane(*v, n).GetPlotID();
    }
    EXPECT_FALSE(SaveScreenshot("shell-viewer-pca-overview").empty());
    ExpectNoBox();

    // A table's tab in front shows the main menus again.
    const std::string table = tmp.File("wine.00D");
    {
        CStdEditorDoc doc;
        doc.CreateGridData(3, 2, true);
        ASSERT_TRUE(doc.OnSaveDocument(table));
        doc.PrepareClose();
    }
    ASSERT_NE(frame->OpenFile(table), nullptr);
    PumpEvents(10);
    EXPECT_EQ(Bar(), frame->GetMenuBar());
    EXPECT_TRUE(frame->GetMenuBar()->IsShown());
    EXPECT_EQ(Titles(), mainTitles);
}

TEST_F(ViewerMenusShellTest, EveryPlotOfPcaAndPlsResultsOpensFromTheMenuBar)
{
    struct SCase {
        const char* sName;
        std::function<std::unique_ptr<CResData>()> make;
        std::vector<std::string> must; ///< entries the Plot menu has
        /// An entry one of whose panes is a plot type not built yet (the others are drawn).
        std::string sPartly;
    };
    const std::vector<SCase> cases = {
        {"pca",
         [] { return psel_test::MakePca(3); },
         {"PCA Overview", "Loadings", "Variances and RMSEP"},
         ""},
        // Sample Outliers of a regression shows the influence in three dimensions.
        {"pls1-cv",
         &CrossValidatedPls1,
         {"Regression Overview", "Predicted vs Measured", "Variances and RMSEP", "Sample Outliers"},
         ""},
        {"pls2",
         [] { return psel_test::MakePls(2, false); },
         {"Loading Weights", "Regression Coefficients"},
         ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.sName);
        CViewerWxView* v = Open(c.make(), c.sName);
        ASSERT_NE(v, nullptr);
        // It opens on its overview, in the four quarters.
        for (const int32_t n : {3, 4, 5, 6})
            EXPECT_TRUE(Pane(*v, n).HasPlot()) << "no overview plot in pane " << n;
        wxMenu* plot = Menu("Plot");
        ASSERT_NE(plot, nullptr);
        std::vector<std::string> entries;
        Collect(*plot, "", entries);
        for (const std::string& e : c.must)
            EXPECT_TRUE(Has(entries, e)) << e;
        for (const std::string& e : entries) {
            SCOPED_TRACE(e);
            // Response Surface is offered too: the X variables span a surface.
            plot->UpdateUI();
            if (e == "Response Surface") {
                EXPECT_TRUE(Find({"Plot", e})->IsEnabled());
            }
            // Each from the whole window's first pane, so that every plot is seen to arrive.
            Choose({"Window", "Go To", "1"});
            Pane(*v, 0).RemoveAllPlots();
            Choose({"Plot", e});
            const int32_t a = v->GetSplit()->GetUtil().ActivePane();
            EXPECT_TRUE(Pane(*v, a).HasPlot()) << "no plot in the active pane " << a;
            if (e == c.sPartly) {
                ASSERT_EQ(hooks.boxes.size(), 1u);
                EXPECT_EQ(hooks.boxes[0].text, "Not Implemented");
                hooks.boxes.clear();
            }
            ExpectNoBox();
        }
        EXPECT_FALSE(SaveScreenshot(std::string("shell-viewer-plots-") + c.sName).empty());
        hooks.AnswerNextBox(plat::IDNO);
        frame->RunCommand(shell::ID_WINDOW_CLOSE_CURRENT);
        PumpEvents(10);
        hooks.boxes.clear();
    }
}

/// A PLS1 of 2 components on 10 samples and 3 X variables of unlike ranges (0 to 90, 1 to 3 and
/// -4 to 5), Y made from them.
std::unique_ptr<CResData> Pls1OnThreeVariables()
{
    viewer_test::RegisterClasses();
    std::vector<float> v;
    for (int i = 0; i < 10; ++i)
        v.push_back(10.0f * static_cast<float>(i));
    for (int i = 0; i < 10; ++i)
        v.push_back(1.0f + 0.2f * static_cast<float>((i * 7) % 11));
    for (int i = 0; i < 10; ++i)
        v.push_back(static_cast<float>((i * 3) % 10) - 4.0f);
    for (int i = 0; i < 10; ++i)
        v.push_back(0.05f * v[size_t(i)] + 2.0f * v[size_t(10 + i)] - 0.5f * v[size_t(20 + i)] +
                    0.1f * static_cast<float>(i % 3));
    auto table = calc_test::MakeTable(10, 4, v);
    auto calc = std::make_unique<CResPLS1Calc>();
    calc->Initialize();
    calc->GetModel().SetCalibrationMethod(CM_PLS1);
    calc->GetModel().SetNumPCs(2);
    calc->GetModel().SetCenteringMethod(MC_MEAN);
    calc->GetModel().SetValidationMethod(VAL_METHOD_LEVERAGE);
    calc->SetWarningsInMemory(true);
    calc_test::SSel s;
    s.sams = CSet("1-10");
    s.xvars = CSet("1-3");
    s.yvars = CSet("4");
    EXPECT_TRUE(calc_test::Drive(*calc, *table, s));
    return calc;
}

TEST_F(ViewerMenusShellTest, APls1ResultPlotsItsResponseSurfaceAsALandscape)
{
    CViewerWxView* v = Open(Pls1OnThreeVariables(), "pls1-rs");
    ASSERT_NE(v, nullptr);
    ExpectNoBox();
    Choose({"Window", "Go To", "1"});
    Pane(*v, 0).RemoveAllPlots();
    bool bShown = false;
    {
        ModalAnswer dlg("Response Surface", [&](wxDialog& d) {
            bShown = true;
            EXPECT_FALSE(SaveScreenshot("shell-viewer-pls1-rs-dialog").empty());
            EXPECT_TRUE(ClickLabel(d, "Landscape"));
            PumpEvents(5);
            wxNotebook* book = FindNotebook(d);
            wxWindow* page = book ? book->GetCurrentPage() : nullptr;
            ClickLabel(page && FindByLabel(*page, "OK") ? *page : static_cast<wxWindow&>(d), "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Plot", "Response Surface"}));
        PumpUntil([&] { return dlg.Done(); });
    }
    PumpEvents(20);
    EXPECT_TRUE(bShown);
    const int32_t a = v->GetSplit()->GetUtil().ActivePane();
    CSubView& p = Pane(*v, a);
    ASSERT_TRUE(p.HasPlot());
    EXPECT_EQ(p.GetPlotID(), 53);
    const auto* pMat = dynamic_cast<const CMatPlot*>(p.GetFirstPlot());
    ASSERT_NE(pMat, nullptr);
    EXPECT_TRUE(pMat->m_bRespSurf);
    ASSERT_NE(p.GetLayout(), nullptr);
    EXPECT_EQ(p.GetLayout()->m_nLayout, PL_MAT_LANDSCAPE);
    PumpEvents(10);
    EXPECT_FALSE(SaveScreenshot("shell-viewer-pls1-rs-landscape").empty());
    ExpectNoBox();
    hooks.AnswerNextBox(plat::IDNO);
    frame->RunCommand(shell::ID_WINDOW_CLOSE_CURRENT);
    PumpEvents(10);
    hooks.boxes.clear();
}

TEST_F(ViewerMenusShellTest, TheLoadingsOfTheOverviewTurnToCorrelationLoadingsAndBack)
{
    CViewerWxView* v = Open(psel_test::MakePca(3), "pca");
    ASSERT_NE(v, nullptr);
    CSubView& p = Pane(*v, 4);
    ASSERT_EQ(p.GetPlotID(), 6);
    const std::string sLoadings = p.m_State.m_sTitle;
    // The loadings quarter is the fifth window.
    Choose({"Window", "Go To", "5"});
    Choose({"View", "Correlation Loadings"});
    EXPECT_TRUE(p.m_State.m_bShowCorrLoadings);
    EXPECT_EQ(p.m_State.m_sTitle, "Correlation Loadings (X)");
    // Every variable within the unit circle, the circle inside the ranges.
    const CPlot* plot = p.GetFirstPlot();
    ASSERT_NE(plot, nullptr);
    ASSERT_GT(plot->m_pVector1->GetLength(D_ROW), 0);
    for (int32_t i = 1; i <= plot->m_pVector1->GetLength(D_ROW); ++i) {
        const float x = plot->m_pVector1->GetValue(i), y = plot->m_pVector2->GetValue(i);
        EXPECT_LE(x * x + y * y, 1.0f + 1e-5f) << i;
    }
    EXPECT_LE(p.m_State.m_fCurMin[0], -1.0f);
    EXPECT_GE(p.m_State.m_fCurMax[1], 1.0f);
    EXPECT_FALSE(SaveScreenshot("shell-viewer-correlation-loadings").empty());
    Choose({"View", "Correlation Loadings"});
    EXPECT_FALSE(p.m_State.m_bShowCorrLoadings);
    EXPECT_EQ(p.m_State.m_sTitle, sLoadings);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    hooks.AnswerNextBox(plat::IDNO);
    frame->RunCommand(shell::ID_WINDOW_CLOSE_CURRENT);
    PumpEvents(10);
}

TEST_F(ViewerMenusShellTest, PlotMenuEntriesOpenByTheKeyboard)
{
    CViewerWxView* v = Open(CrossValidatedPls1(), "pls1");
    ASSERT_NE(v, nullptr);
    Choose({"Window", "Go To", "1"});
    // Alt+P opens the Plot menu, the entry's mnemonic picks it.
    frame->Raise();
    wxUIActionSimulator sim;
    sim.MouseMove(frame->ClientToScreen(wxPoint(frame->GetClientSize().x / 2, frame->GetClientSize().y / 2)));
    PumpEvents();
    // Predicted vs Measured, then Loadings: each a plot of its own in the whole window.
    std::vector<int32_t> ids;
    for (const char key : {'m', 'l'}) {
        SCOPED_TRACE(key);
        Pane(*v, 0).RemoveAllPlots();
        const auto dialog = AnswerPlotDialog(*v, key == 'm' ? 42605 : 42601);
        sim.Char('p', wxMOD_ALT);
        PumpEvents(10);
        sim.Char(key);
        if (dialog)
            PumpUntil([&] { return dialog->Done(); });
        EXPECT_TRUE(PumpUntil([&] { return Pane(*v, 0).HasPlot(); })) << "no plot";
        ids.push_back(Pane(*v, 0).GetPlotID());
        PumpEvents(10);
    }
    EXPECT_NE(ids.front(), ids.back());
    EXPECT_FALSE(SaveScreenshot("shell-viewer-keyboard-loadings").empty());
    ExpectNoBox();
}

/// The screen as a picture (a PNG of build/test-screens).
wxImage Screen(const std::string& name)
{
    wxImage img;
    const std::string path = SaveScreenshot(name);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    EXPECT_TRUE(!path.empty() && img.LoadFile(path, wxBITMAP_TYPE_PNG)) << name;
    return img;
}

TEST_F(ViewerMenusShellTest, WhatAMenuCoveredIsPaintedAgainAfterAPlotCommand)
{
    // A drawing lets paint and timer events run, as the program's own hooks do.
    struct SYieldingHooks : ScriptedHooks {
        bool PollDrawingEscape() override { return PollDrawingEscapeWx(); }
    } yielding;
    CViewerWxView* v = Open(CrossValidatedPls1(), "pls1");
    ASSERT_NE(v, nullptr);
    Choose({"Window", "Go To", "1"});
    Choose({"Plot", "Loadings"});
    frame->Raise();
    wxUIActionSimulator sim;
    sim.MouseMove(frame->ClientToScreen(wxPoint(frame->GetClientSize().x / 2, frame->GetClientSize().y / 2)));
    PumpEvents(20);
    // The strip of the tabs between the tool bars and the viewer, which no plot changes.
    const wxRect client = frame->GetClientWindow()->GetScreenRect();
    const int top = client.y, bottom = frame->GetActiveChild()->GetScreenPosition().y;
    ASSERT_GT(bottom - top, 10);
    const wxImage before = Screen("shell-viewer-repaint-before");
    // Plot > Loadings again: the menu drops over the tool bars and the tabs.
    sim.Char('p', wxMOD_ALT);
    PumpEvents(10);
    EXPECT_FALSE(SaveScreenshot("shell-viewer-repaint-menu").empty());
    {
        const auto dialog = AnswerPlotDialog(*v, 42601);
        sim.Char('l');
        if (dialog)
            PumpUntil([&] { return dialog->Done(); });
    }
    PumpEvents(40);
    const wxImage after = Screen("shell-viewer-repaint-after");
    ASSERT_TRUE(before.IsOk() && after.IsOk());
    int differing = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = client.x; x < client.GetRight(); ++x)
            if (before.GetRed(x, y) != after.GetRed(x, y) || before.GetGreen(x, y) != after.GetGreen(x, y) ||
                before.GetBlue(x, y) != after.GetBlue(x, y))
                ++differing;
    EXPECT_EQ(differing, 0) << "the closed menu stays on the tabs";
    EXPECT_TRUE(yielding.boxes.empty());

    // The pane paints after the command, never inside it: a paint there, while the toolkit has
    // still to repaint what the menu covered, loses that repaint (with a window manager).
    CPaneWnd* w = v->GetSplit()->GetPaneWnd(0);
    ASSERT_NE(w, nullptr);
    int paints = 0;
    auto count = [&paints](wxPaintEvent& e) {
        ++paints;
        e.Skip();
    };
    w->Bind(wxEVT_PAINT, count);
    wxMenuItem* item = Find({"Plot", "Scores"});
    ASSERT_NE(item, nullptr);
    item->GetMenu()->UpdateUI();
    // The sheet is confirmed without a window: what closing a window exposes is not the
    // command's own painting.
    bool bConfirmed = false;
    const auto runner = CPlotSheetModel::SetRunner([&](CPlotSheetModel& s) {
        s.OnInitDialog();
        bConfirmed = s.ActivePage().OnOK();
        return s.GetResult();
    });
    item->GetMenu()->SendEvent(item->GetId(), -1);
    CPlotSheetModel::SetRunner(runner);
    EXPECT_TRUE(bConfirmed);
    EXPECT_EQ(paints, 0) << "the pane painted inside the command";
    EXPECT_TRUE(PumpUntil([&] { return paints > 0; }));
    w->Unbind(wxEVT_PAINT, count);
}

TEST_F(ViewerMenusShellTest, ARightClickInEveryPaneOfEachResultKindOffersPlotAndSource)
{
    struct SCase {
        const char* sName;
        std::function<std::unique_ptr<CResData>()> make;
    };
    const std::vector<SCase> cases = {
        {"pca", [] { return psel_test::MakePca(3); }},
        {"pls", &CrossValidatedPls1},
        {"classification", [this] { return psel_test::MakeClassification(tmp, 2); }},
        {"prediction", [this] { return psel_test::MakePrediction(tmp); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.sName);
        CViewerWxView* v = Open(c.make(), c.sName);
        ASSERT_NE(v, nullptr);
        ExpectNoBox();
        // A classification opens on its table.
        if (std::string(c.sName) == "classification") {
            EXPECT_EQ(Pane(*v, 0).GetPlotID(), 62);
        }
        // Every pane of the window: the whole window, the halves, the quarters.
        for (const int32_t n : {0, 1, 2, 3, 4, 5, 6}) {
            SCOPED_TRACE(n);
            Choose({"Window", "Go To", std::to_string(n + 1)});
            ASSERT_EQ(v->GetSplit()->GetUtil().ActivePane(), n);
            const std::vector<std::string> texts = RightClick(
                *v, n, std::string("shell-viewer-context-") + c.sName + "-" + std::to_string(n + 1));
            EXPECT_TRUE(Has(texts, "Plot")) << "no Plot entries";
            EXPECT_TRUE(Has(texts, "View/Source")) << "no Source entries";
            EXPECT_TRUE(Has(texts, "View/Source/Next Horizontal PC"));
            ExpectNoBox();
        }
        hooks.AnswerNextBox(plat::IDNO); // the unsaved result goes unsaved
        frame->RunCommand(shell::ID_WINDOW_CLOSE_CURRENT);
        PumpEvents(10);
        hooks.boxes.clear();
    }
}

TEST_F(ViewerMenusShellTest, AResponseSurfaceResultOpensWithItsSurfacesAndTheirContextMenus)
{
    CViewerWxView* v = Open(psel_test::MakeResponseSurface(true), "surface");
    ASSERT_NE(v, nullptr);
    PumpEvents(10);
    ExpectNoBox();
    // The overview: table and residuals above, the surface as contours and as a landscape below.
    for (const int32_t n : {3, 4, 5, 6})
        EXPECT_TRUE(Pane(*v, n).HasPlot()) << "no overview plot in pane " << n;
    for (const int32_t n : {5, 6}) {
        CSubView& p = Pane(*v, n);
        EXPECT_EQ(p.GetPlotID(), 53) << n;
        ASSERT_NE(p.GetLayout(), nullptr) << n;
        EXPECT_EQ(p.GetLayout()->m_nLayout, n == 5 ? PL_MAT_CONTOUR : PL_MAT_LANDSCAPE) << n;
    }
    EXPECT_FALSE(SaveScreenshot("shell-viewer-response-surface").empty());
    for (const int32_t n : {5, 6}) {
        SCOPED_TRACE(n);
        Choose({"Window", "Go To", std::to_string(n + 1)});
        ASSERT_EQ(v->GetSplit()->GetUtil().ActivePane(), n);
        const std::vector<std::string> texts =
            RightClick(*v, n, "shell-viewer-response-surface-context-" + std::to_string(n + 1));
        EXPECT_TRUE(Has(texts, "Plot")) << "no Plot entries";
        ExpectNoBox();
    }
    hooks.AnswerNextBox(plat::IDNO);
    frame->RunCommand(shell::ID_WINDOW_CLOSE_CURRENT);
    PumpEvents(10);
    hooks.boxes.clear();
}

TEST_F(ViewerMenusShellTest, AResponseSurfaceSavedAndOpenedAgainShowsTheFirstResponseAndItsSurfaces)
{
    const std::string path = tmp.File("surface.21D");
    auto old =
        CPreViewerDoc::SetSaveAsPrompt([path](const std::string&, const std::string&, std::string& out) {
            out = path;
            return true;
        });
    CViewerWxView* v = Open(psel_test::MakeResponseSurface(true), "surface");
    ASSERT_NE(v, nullptr);
    Choose({"File", "Save"});
    v = CloseAndOpenAgain(path);
    ASSERT_NE(v, nullptr);
    auto* doc = dynamic_cast<CPreViewerDoc*>(v->GetViewer());
    ASSERT_NE(doc, nullptr);
    // The table shows the first response, the lower quarters its surface.
    EXPECT_EQ(doc->m_DocData.m_nSelYVar, 1);
    EXPECT_EQ(Pane(*v, 3).GetPlotID(), 41);
    for (const int32_t n : {5, 6})
        EXPECT_EQ(Pane(*v, n).GetPlotID(), 53) << n;
    EXPECT_FALSE(SaveScreenshot("shell-viewer-response-surface-reopened").empty());
    ExpectNoBox();
    CPreViewerDoc::SetSaveAsPrompt(std::move(old));
}

TEST_F(ViewerMenusShellTest, AnExceptionLeavingAHandlerIsReportedAndTheProgramAndItsDocumentsStay)
{
    SetHandlerExceptionBoundary([] { return ReportHandlerException(); });
    CViewerWxView* v = Open(SmallPca(), "pca");
    ASSERT_NE(v, nullptr);
    wxMDIChildFrame* child = frame->GetActiveChild();
    struct SCase {
        std::function<void()> raise;
        const char* sTitle;
    };
    const std::vector<SCase> cases = {
        {[] { throw CExtFileException(FE_NOT_RESULT_DATA_FILE, "/tmp/pca.11D"); }, "File Error"},
        {[] { throw CInternErrException(); }, "Internal Error"},
        {[] { throw std::runtime_error("odd"); }, "Unknown Error Exception Type"},
    };
    // A call made after the current event and a timer's tick throw as well.
    frame->CallAfter([] { throw CExtFileException(FE_NOT_RESULT_DATA_FILE, "/tmp/later.11D"); });
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [](wxTimerEvent&) { throw std::runtime_error("tick"); });
    timer.StartOnce(5);
    EXPECT_TRUE(PumpUntil([&] { return hooks.boxes.size() == 2; }));
    PumpEvents();
    ASSERT_EQ(hooks.boxes.size(), 2u);
    for (const auto& b : hooks.boxes)
        EXPECT_NE(b.text.find("Unable to proceed"), std::string::npos) << b.text;
    hooks.boxes.clear();
    EXPECT_EQ(shell->GetMainFrame(), frame);
    EXPECT_EQ(frame->GetActiveChild(), child);

    const int id = wxWindow::NewControlId();
    std::function<void()> raise;
    child->Bind(
        wxEVT_MENU, [&raise](wxCommandEvent&) { raise(); }, id);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.sTitle);
        raise = c.raise;
        // As a menu or a tool button delivers it.
        wxCommandEvent e(wxEVT_MENU, id);
        e.SetEventObject(child);
        child->HandleWindowEvent(e);
        PumpEvents(10);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text.rfind(c.sTitle, 0), 0u) << hooks.boxes[0].text;
        EXPECT_NE(hooks.boxes[0].text.find("Unable to proceed"), std::string::npos) << hooks.boxes[0].text;
        hooks.boxes.clear();
        // The program and the result are there and answer.
        EXPECT_EQ(shell->GetMainFrame(), frame);
        EXPECT_EQ(frame->GetActiveChild(), child);
        EXPECT_TRUE(Pane(*v, 3).HasPlot());
        Choose({"Plot", "Loadings"});
        ExpectNoBox();
    }
}

TEST_F(ViewerMenusShellTest, AResultSavedClosedAndOpenedAgainShowsItsPanes)
{
    const std::string path = tmp.File("plscv.11D");
    auto old =
        CPreViewerDoc::SetSaveAsPrompt([path](const std::string&, const std::string&, std::string& out) {
            out = path;
            return true;
        });
    CViewerWxView* v = Open(CrossValidatedPls1(), "plscv");
    ASSERT_NE(v, nullptr);
    Choose({"Plot", "Predicted vs Measured"});
    Choose({"File", "Save"});
    std::vector<int32_t> ids;
    for (const int32_t n : {3, 4, 5, 6})
        ids.push_back(Pane(*v, n).GetPlotID());
    const int32_t active = v->GetSplit()->GetUtil().ActivePane();
    v = CloseAndOpenAgain(path);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetSplit()->GetUtil().ActivePane(), active);
    // Every pane whose plot can be rebuilt from the stored state has it again.
    for (size_t k = 0; k < ids.size(); ++k) {
        SCOPED_TRACE(ids[k]);
        if (FindPaneRestorer(ids[k])) {
            EXPECT_EQ(Pane(*v, int32_t(k) + 3).GetPlotID(), ids[k]);
        }
    }
    EXPECT_TRUE(Pane(*v, active).HasPlot());
    EXPECT_FALSE(SaveScreenshot("shell-viewer-reopened").empty());
    ExpectNoBox();
    CPreViewerDoc::SetSaveAsPrompt(std::move(old));
}

TEST_F(ViewerMenusShellTest, AResultOrTableSavedUnderANewNameAndChosenAgainComesToTheFront)
{
    // A result saved from its viewer, a new table saved from its editor and a result opened from its
    // file, each chosen again from the Results menu while another tab is in front: its own tab comes
    // forward, without asking whether to open it read-only and without a second tab.
    const std::string result = tmp.File("pcasaved.11D"), table = tmp.File("tablesaved.00D");
    auto oldPrompt =
        CPreViewerDoc::SetSaveAsPrompt([&](const std::string&, const std::string&, std::string& out) {
            out = result;
            return true;
        });
    installed.Install(CStdEditorDoc::SetSaveAsChooser, [&](const SSaveAsRequest&, std::string& s) {
        s = table;
        return true;
    });
    installed.Install(SetNewTableAsker, [](wxWindow*, SNewTableChoice& c) {
        c = {NEWTABLE_TWOWAY, 3, 0, 2, 0};
        return true;
    });
    std::string chosen;
    installed.Install(shell::SetResultsChooser, [&](wxWindow*, int, std::vector<std::string>& files) {
        files = {chosen};
        return shell::kResultsView;
    });
    ASSERT_NE(Open(SmallPca(), "pca"), nullptr);
    Choose({"File", "Save As..."});
    wxMDIChildFrame* resultTab = frame->GetActiveChild();
    ASSERT_EQ(resultTab->GetTitle(), "pcasaved");
    Choose({"File", "New..."});
    Choose({"File", "Save As..."});
    wxMDIChildFrame* tableTab = frame->GetActiveChild();
    ASSERT_NE(tableTab, resultTab);
    ASSERT_EQ(tableTab->GetTitle(), "tablesaved");
    // And a result opened from its file.
    const std::string opened = tmp.File("opened.11D");
    SmallPca()->SaveToFile(opened);
    ASSERT_NE(frame->OpenFile(opened), nullptr);
    PumpEvents(10);
    wxMDIChildFrame* openedTab = frame->GetActiveChild();
    ASSERT_EQ(openedTab->GetTitle(), "opened");
    ExpectNoBox();
    struct SCase {
        std::vector<std::string> path;
        std::string file;
        wxMDIChildFrame* tab;
    };
    const SCase cases[] = {
        {{"Results", "PCA..."}, result, resultTab},
        {{"Results", "Data Table..."}, table, tableTab},
        {{"Results", "All..."}, opened, openedTab},
    };
    for (const SCase& k : cases) {
        SCOPED_TRACE(k.file);
        chosen = k.file;
        Choose(k.path);
        EXPECT_EQ(frame->GetActiveChild(), k.tab);
        EXPECT_EQ(frame->GetChildrenByActivation().size(), 3u);
        ExpectNoBox();
    }
    EXPECT_FALSE(SaveScreenshot("shell-saved-result-chosen-again").empty());
    CPreViewerDoc::SetSaveAsPrompt(std::move(oldPrompt));
}

TEST_F(ViewerMenusShellTest, ShutdownAsksBeforeAnUnsavedResultGoes)
{
    // A logged-in user, and the program after the user's settings were stored (no one logged in).
    for (const bool bLoggedOut : {false, true}) {
        SCOPED_TRACE(bLoggedOut);
        ASSERT_NE(Open(SmallPca(), "pca"), nullptr);
        if (bLoggedOut) {
            core->SaveCurUserDefs();
            ASSERT_TRUE(core->IsNoUserLogin());
        }
        // Cancel keeps the program and the result.
        hooks.AnswerNextBox(plat::IDCANCEL);
        frame->Close();
        PumpEvents(10);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_NE(hooks.boxes[0].text.find("Do you want to save"), std::string::npos) << hooks.boxes[0].text;
        EXPECT_EQ(shell->GetMainFrame(), frame);
        EXPECT_EQ(frame->GetChildrenByActivation().size(), 1u);
        hooks.boxes.clear();
        ExpectNoBox();
        if (bLoggedOut)
            break;
        // No lets the result go; the program stays here to try again logged out.
        hooks.AnswerNextBox(plat::IDNO);
        frame->RunCommand(shell::ID_WINDOW_CLOSE_CURRENT);
        PumpEvents(10);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        hooks.boxes.clear();
        EXPECT_TRUE(frame->GetChildrenByActivation().empty());
    }
    // No lets it go with the program.
    hooks.AnswerNextBox(plat::IDNO);
    frame->Close();
    PumpEvents(10);
    EXPECT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(shell->GetMainFrame(), nullptr);
}

TEST_F(ViewerMenusShellTest, TwoMarkedSamplesOfAScorePlotAreExtractedIntoANewTable)
{
    CViewerWxView* v = Open(SmallPca(), "pca");
    ASSERT_NE(v, nullptr);
    ExpectNoBox();
    // The scores of the overview in the upper left quarter, samples 2 and 5 marked.
    Choose({"Window", "Go To", "4"});
    ASSERT_EQ(Pane(*v, 3).GetPlotID(), 2);
    CPreViewerDoc& doc = v->GetModel()->GetViewer();
    EXPECT_EQ(doc.GetActiveSubView(), 3);
    // Nothing marked yet: the extraction says so and opens nothing.
    Choose({"Task", "Extract Data From Marked..."});
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "No samples are currently marked in active subview");
    hooks.boxes.clear();
    EXPECT_EQ(frame->GetActiveEditorDoc(), nullptr);
    doc.GetMarkedSams() = CSet("2,5");
    v->RedrawPlot();
    PumpEvents(10);
    EXPECT_FALSE(SaveScreenshot("shell-viewer-marked-scores").empty());
    Choose({"Task", "Extract Data From Marked..."});
    ExpectNoBox();
    CStdEditorDoc* table = frame->GetActiveEditorDoc();
    ASSERT_NE(table, nullptr) << "no editor opened";
    const CMatrix* m = table->GetRawData()->GetRawDataMatrix();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetHeight(), 2);
    EXPECT_EQ(m->GetWidth(), 4);
    wxMDIChildFrame* child = frame->GetActiveChild();
    ASSERT_NE(child, nullptr);
    EXPECT_NE(child->GetTitle().utf8_string().find("DATA"), std::string::npos)
        << child->GetTitle().utf8_string();
    EXPECT_FALSE(SaveScreenshot("shell-viewer-extracted-table").empty());
    // The viewer keeps its marking.
    EXPECT_EQ(doc.GetMarkedSams().GetIntervalString(), "2,5");
    // The new table is the user's to save; the test closes it unsaved.
    table->ClearModified();
}

TEST_F(ViewerMenusShellTest, AMarkedLoadingIsPassifiedForTheRecalculationFromTheTaskMenu)
{
    CViewerWxView* v = Open(psel_test::MakePca(3), "pca");
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(Pane(*v, 4).GetPlotID(), 6);
    Choose({"Window", "Go To", "5"});
    CPreViewerDoc& doc = v->GetModel()->GetViewer();
    std::vector<int32_t> codes;
    auto old = CPreViewerDoc::SetRecalcRunner([&](CPreViewerDoc&, CRawData& t) {
        for (const auto& p : t.GetVarPropsList())
            codes.push_back(p->GetWeight().GetCode());
    });
    // Nothing marked: the utility says so and no sheet is asked for.
    Choose({"Task", "Recalculate With Passified Marked..."});
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "No X-variables are currently marked in active subview");
    hooks.boxes.clear();
    EXPECT_TRUE(codes.empty());
    doc.GetMarkedXVars() = CSet("2");
    v->RedrawPlot();
    PumpEvents(10);
    EXPECT_FALSE(SaveScreenshot("shell-viewer-marked-loading").empty());
    Choose({"Task", "Recalculate With Passified Marked..."});
    ExpectNoBox();
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes[1], 4);
    EXPECT_NE(codes[0], 4);
    EXPECT_NE(codes[2], 4);
    // Unmarked: variable 2 stays active, the others are passified.
    codes.clear();
    Choose({"Task", "Recalculate With Passified UnMarked..."});
    ExpectNoBox();
    ASSERT_GE(codes.size(), 3u);
    EXPECT_NE(codes[1], 4);
    EXPECT_EQ(codes[0], 4);
    EXPECT_EQ(doc.GetMarkedXVars().GetIntervalString(), "2");
    CPreViewerDoc::SetRecalcRunner(std::move(old));
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    hooks.AnswerNextBox(plat::IDNO);
    frame->RunCommand(shell::ID_WINDOW_CLOSE_CURRENT);
    PumpEvents(10);
}

// A viewer of a large result and a large table, each closed by Window > Close Current as the last
// document that held its blocks: the block kept for reuse goes back to the system with it.
TEST_F(ViewerMenusShellTest, TheLastDocumentOfALargeBlockTakesItAlongWhenItCloses)
{
    constexpr int32_t kSams = 2100, kVars = 1000; // 8.4 MB of cells: large blocks
    const std::string table = tmp.File("large.00D");
    {
        CStdEditorDoc doc;
        doc.CreateGridData(kVars, kSams, false);
        ASSERT_TRUE(doc.OnSaveDocument(table));
        doc.PrepareClose();
    }
    const struct {
        const char* sName;
        std::function<bool()> open;
        bool bAsksToSave;
    } docs[] = {
        {"the viewer of a PCA of 2100 x 1000",
         [&] { return Open(viewer_test::MakeLargePca(kSams, kVars), "large") != nullptr; }, true},
        {"a table of 2100 x 1000",
         [&] {
             const bool bOpen = frame->OpenFile(table) != nullptr;
             PumpEvents(10);
             return bOpen;
         },
         false},
    };
    for (const auto& d : docs) {
        SCOPED_TRACE(d.sName);
        ASSERT_TRUE(d.open());
        ReleaseFreedMemory(); // whatever the opening left
        ExpectNoBox();
        if (d.bAsksToSave)
            hooks.AnswerNextBox(plat::IDNO);
        Choose({"Window", "Close Current"});
        PumpEvents(10);
        EXPECT_TRUE(frame->GetChildrenByActivation().empty());
        EXPECT_EQ(KeptLargeBlockBytes(), 0u);
        if (d.bAsksToSave) { // answered No
            ASSERT_FALSE(hooks.boxes.empty());
            EXPECT_EQ(hooks.boxes.front().text.rfind("Do you want to save the PCA result", 0), 0u);
            hooks.boxes.erase(hooks.boxes.begin());
        }
        ExpectNoBox();
    }
}

} // namespace
} // namespace test
