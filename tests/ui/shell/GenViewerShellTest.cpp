// The general viewer walked through the menu bar as a person does: Results > General View opens an
// empty viewer with a menu bar of its own, every pane answers a right-click, the Plot menu's
// dialogs plot vectors of a result into the active pane and Edit > Add Plot adds to them.
// PNGs go to build/test-screens/.

#include "ShellFixture.h"

#include "../viewer/PictureOnScreen.h"

#include "appcore/ProgramClasses.h"
#include "editing/StdEditorDoc.h"
#include "grid/GridRenderer.h"
#include "grid/GridSelector.h"
#include "matrix/Matrix.h"
#include "plotting/Plot.h"
#include "plotting/PlotTypes.h"
#include "plotting/SubView.h"
#include "scopes/ScopeInfo.h"
#include "support/ui/UserWalk.h"
#include "ui/editor/EditorDlgWx.h"
#include "ui/editor/GridWnd.h"
#include "ui/filedlg/FileChooserWx.h"
#include "ui/viewer/DlgPictureWx.h"
#include "ui/viewer/GenViewerWx.h"
#include "ui/viewer/PaneDialogsWx.h"
#include "ui/viewer/PlotIdentBarWx.h"
#include "ui/viewer/ViewerWindows.h"
#include "ui/viewer/ViewerWx.h"

#include <gtest/gtest.h>
#include <wx/aui/framemanager.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/docmdi.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace test {
namespace {

// Drops mnemonic marks and accelerator text, so a title such as "&File" compares equal to the
// plain "File" used in the tests.
std::string Shown(const wxString& label)
{
    return wxMenuItem::GetLabelText(label).utf8_string();
}

/// Clicks the number of a screen column of a grid selector's grid.
void ClickColNumber(CEditorDlg& dlg, int32_t nCol)
{
    // The x comes from the middle of the cell in row 1 of the column. The y is one and a half row
    // heights from the top, the middle of the second row-high band; with rows 20 pixels high that
    // is 30. Both are client coordinates, converted because the simulator works in screen
    // coordinates.
    CEditorWnd* w = dlg.GetEditorWnd();
    CGridRenderer* r = w->GetGridRenderer();
    const SGridRect cell = r->GridRectToClientRect({nCol, 1, nCol, 1});
    const wxPoint pt((cell.left + cell.right) / 2, r->RowH() + r->RowH() / 2);
    wxUIActionSimulator sim;
    sim.MouseMove(w->ClientToScreen(pt));
    // The move is handled before the button goes down, so the grid sees the click with the mouse
    // already over the number.
    PumpEvents();
    sim.MouseClick();
    PumpEvents(5);
}

// Adds to the shell fixture the steps these tests share: opening a viewer, reading its menus and
// filling the plot dialog. Bar(), Titles() and Items() look at whichever tab is active at the
// call, so a test opens its viewer first and reads the menus afterwards.
class GenViewerShellTest : public ShellFixture {
protected:
    GenViewerShellTest()
    {
        RegisterProgramClasses();
        InstallEditorDlgWx();
    }
    ~GenViewerShellTest() override
    {
        // The runners are set through free functions and so are not members of the fixture;
        // emptying them here keeps them from reaching into a later test.
        SetGridDlgRunner({});
        SetGridSelectorRunner({});
    }

    /// The menu bar the main window shows: the active tab's own, else the main frame's.
    wxMenuBar* Bar() const
    {
        // Looked up afresh on each call, since the active tab changes as viewers open and close.
        // With no tab, or a tab without a menu bar, the main frame's bar answers.
        wxMDIChildFrame* child = frame->GetActiveChild();
        return child && child->GetMenuBar() ? child->GetMenuBar() : frame->GetMenuBar();
    }
    std::vector<std::string> Titles() const
    {
        std::vector<std::string> t;
        for (size_t i = 0; i < Bar()->GetMenuCount(); ++i)
            t.push_back(Shown(Bar()->GetMenuLabel(i)));
        return t;
    }
    std::vector<std::string> Items(const std::string& title) const
    {
        // Takes the first menu whose plain title matches. An unknown title gives an empty list, on
        // which a check that an item is absent would pass by itself; the first test therefore also
        // looks for "Print...", which must be there.
        for (size_t i = 0; i < Bar()->GetMenuCount(); ++i)
            if (Shown(Bar()->GetMenuLabel(i)) == title)
                return MenuLabels(*Bar()->GetMenu(i));
        return {};
    }
    /// In the general plot dialog: Browse... to `result`, its matrix of six samples chosen, then
    /// Samples: and sample `sIndex` typed and Tab; `onBrowse` runs on the chooser first.
    static void ChooseScoresSample(wxDialog& d, const std::string& result, const std::string& sIndex,
                                   const std::function<void(wxDialog&)>& onBrowse = {})
    {
        {
            // The answer is set up before the click because the chooser is modal and has to be
            // answered while it is open. onBrowse runs before the path is typed, while the chooser
            // is still untouched.
            ModalAnswer browse("Browse", [&](wxDialog& f) {
                if (onBrowse)
                    onBrowse(f);
                TypeFilePath(result);
            });
            // A fatal assertion in here leaves this helper, not the test. Callers wrap the call in
            // ASSERT_NO_FATAL_FAILURE so that they stop as well.
            ASSERT_TRUE(Click(*d.FindWindow(13102)));
            PumpUntil([&] { return browse.Done(); });
        }
        PumpEvents(10);
        auto* matrix = dynamic_cast<wxChoice*>(d.FindWindow(13110));
        ASSERT_NE(matrix, nullptr);
        // The entry is found by its size text, with two blanks after the comma, and not by its
        // position. The loop ends as soon as scores is filled, so the first matrix with six
        // samples wins; if there is none, the string stays empty and the assertion below stops the
        // helper.
        std::string scores;
        for (unsigned i = 0; i < matrix->GetCount() && scores.empty(); ++i)
            if (matrix->GetString(i).utf8_string().find(",  6 Samples") != std::string::npos)
                scores = matrix->GetString(i).utf8_string();
        ASSERT_FALSE(scores.empty());
        ASSERT_TRUE(ChooseListEntry(*matrix, scores));
        PumpEvents(5);
        ASSERT_TRUE(ClickLabel(d, "Samples:"));
        PumpEvents(5);
        auto* index1 = dynamic_cast<wxTextCtrl*>(d.FindWindow(13115));
        ASSERT_NE(index1, nullptr);
        ASSERT_TRUE(TypeInto(*index1, sIndex));
        // Tab leaves the field, so that the dialog takes up the typed index before the caller
        // looks at what follows from it, such as the index of the second vector.
        wxUIActionSimulator().Char(WXK_TAB);
        PumpEvents(10);
    }
    /// Results > General View, chosen from the menu bar; the new viewer's view.
    CViewerWxView* OpenGeneralView()
    {
        // Returns null when the menu item cannot be chosen or when the active tab is not a
        // document tab with a viewer's view; callers must check it before use.
        if (!ChooseMenu(*frame, {"Results", "General View..."}))
            return nullptr;
        // The new tab has to be created and activated before GetActiveChild() can return it.
        PumpEvents(10);
        auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
        return child ? dynamic_cast<CViewerWxView*>(child->GetView()) : nullptr;
    }
    /// Right-clicks the middle of a pane; the top items of the menu that opened (closed with Esc
    /// after its picture is taken).
    std::vector<std::string> RightClick(CViewerWxView& v, int32_t nPane, const std::string& shot)
    {
        // A pane that is not there is recorded as a failure and gives an empty list. The fatal
        // ASSERT macros cannot be used here, since they return without a value.
        CPaneWnd* w = v.GetSplit()->GetPaneWnd(nPane);
        EXPECT_NE(w, nullptr);
        if (!w)
            return {};
        std::vector<std::string> texts;
        // The labels are copied inside the callback, while the menu is still open.
        EXPECT_TRUE(RightClickMenu(*w, shot, [&](wxMenu& m) { texts = MenuLabels(m); }))
            << "no menu opened in pane " << nPane;
        return texts;
    }
    /// The general plot dialog shows the small picture of its plot type in the frame 13041.
    static void ExpectPlotPicture(wxDialog& d, int32_t nBitmapID, const std::string& shot)
    {
        // Two separate checks. The control's picture must equal, pixel for pixel, the one loaded
        // under nBitmapID; then the screenshot must show it at its placement. A right picture that
        // is painted badly or in the wrong place passes the first and fails the second.
        auto* pic = dynamic_cast<CDlgPictureWx*>(d.FindWindow(13041));
        ASSERT_NE(pic, nullptr);
        ASSERT_TRUE(pic->Picture().IsInitialized());
        EXPECT_EQ(pic->Picture().GetWidth(), 74);
        EXPECT_EQ(pic->Picture().GetHeight(), 55);
        CDlgBitmap own;
        ASSERT_TRUE(own.LoadPicture(nBitmapID, 0, false));
        EXPECT_EQ(pic->Picture().RGBPixels(), own.RGBPixels()) << nBitmapID;
        EXPECT_GT(PictureShownShare(shot, *pic, pic->Picture(), pic->Placement()), 0.97);
    }
    void ExpectNoBox()
    {
        // Reports each message box and internal error as a failure of its own without ending the
        // test, then empties both lists. Called after each stage, it thus ties a stray box to the
        // stage that raised it.
        for (const auto& b : hooks.boxes)
            ADD_FAILURE() << "box: " << b.text;
        for (const auto& s : hooks.internalErrors)
            ADD_FAILURE() << "internal error: " << s;
        hooks.boxes.clear();
        hooks.internalErrors.clear();
    }
};

TEST_F(GenViewerShellTest, GeneralViewOpensAnEmptyViewerWhosePanesAnswerARightClick)
{
    CViewerWxView* v = OpenGeneralView();
    ASSERT_NE(v, nullptr);
    auto* doc = dynamic_cast<CGenViewerCoreDoc*>(v->GetCoreDoc());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetDocType(), PM_GENERAL);
    EXPECT_EQ(shell->GetGenViewerTemplate().GetDocuments().size(), 1u);
    // Compares the two pointers: falling back on the main frame's bar would make Bar() return that
    // very object, and the menu checks below would then be about the wrong bar.
    EXPECT_EQ(v->GetReadOnlyText(), "R");
    // Its own menu bar: no data table commands, no result file to save, no Task menu.
    ASSERT_NE(Bar(), frame->GetMenuBar());
    const std::vector<std::string> titles = Titles();
    EXPECT_EQ(titles,
              (std::vector<std::string>{"File", "Edit", "View", "Plot", "Results", "Window", "Help"}));
    const std::vector<std::string> file = Items("File");
    EXPECT_EQ(std::find(file.begin(), file.end(), "Save"), file.end());
    EXPECT_NE(std::find(file.begin(), file.end(), "Print..."), file.end());
    // Panes are numbered from 0 to 6, and each has its sub view already in the empty viewer,
    // though without a plot.
    for (int32_t n = 0; n <= 6; ++n)
        EXPECT_FALSE(v->GetSplit()->GetUtil().GetSubView(n)->HasPlot()) << n;
    EXPECT_FALSE(SaveScreenshot("shell-general-view-empty").empty());

    // Every pane answers a right-click, each reached by Window > Go To.
    for (int32_t n = 0; n <= 6; ++n) {
        SCOPED_TRACE(n);
        // The menu counts from 1 and the panes from 0, so pane 0 is item "1" and pane 6 is item
        // "7". The pane has to be brought on screen first, because the right-click is a real mouse
        // click at its middle.
        ASSERT_TRUE(ChooseMenu(*frame, {"Window", "Go To", std::to_string(n + 1)}));
        PumpEvents(10);
        const std::vector<std::string> menu =
            RightClick(*v, n, "shell-general-view-popup-" + std::to_string(n + 1));
        EXPECT_EQ(menu.front(), "Plot");
        EXPECT_NE(std::find(menu.begin(), menu.end(), "Edit"), menu.end());
        EXPECT_NE(std::find(menu.begin(), menu.end(), "View"), menu.end());
    }
    ExpectNoBox();

    // A second one is a viewer of its own; Close Current closes it.
    CViewerWxView* v2 = OpenGeneralView();
    ASSERT_NE(v2, nullptr);
    EXPECT_NE(v2, v);
    EXPECT_EQ(shell->GetGenViewerTemplate().GetDocuments().size(), 2u);
    ASSERT_TRUE(ChooseMenu(*frame, {"Window", "Close Current"}));
    // The document may go some time after the command returns, so the test waits for the count to
    // fall from 2 to 1; the expectation after it is what records the result.
    PumpUntil([&] { return shell->GetGenViewerTemplate().GetDocuments().size() == 1u; });
    EXPECT_EQ(shell->GetGenViewerTemplate().GetDocuments().size(), 1u);
    ExpectNoBox();
}

TEST_F(GenViewerShellTest, PlotMenuDialogsPlotAResultsRowsAndAddPlotAddsToThem)
{
    const std::string result = tmp.File("pca.11d");
    // The dialogs read their vectors from a file, so the result has to be on disk before the first
    // Browse.
    SmallPca()->SaveToFile(result);
    CViewerWxView* v = OpenGeneralView();
    ASSERT_NE(v, nullptr);
    for (const char* item :
         {"Line...", "2D Scatter...", "3D Scatter...", "Histogram...", "Matrix...", "Normal Probability..."})
        EXPECT_NE(FindMenuPath(*frame, {"Plot", item}), nullptr) << item;
    wxMenuItem* add = FindMenuPath(*frame, {"Edit", "Add Plot..."});
    ASSERT_NE(add, nullptr);
    // The enabled state of a menu item is set by update events, normally when the menu opens. It
    // is refreshed by hand here because the item is read without opening the menu.
    add->GetMenu()->UpdateUI();
    EXPECT_FALSE(add->IsEnabled()) << "Add Plot without a plot";
    // Pane 0 receives the plots of this test. The reference is kept to the end and asked again
    // after each dialog for its plot type and number of plots.
    CSubView& pane = *v->GetSplit()->GetUtil().GetSubView(0);

    // Plot > 2D Scatter: vector 1 from the result's scores, row 2; vector 2 follows with row 3.
    std::string shown2;
    {
        ModalAnswer dialog("2D Scatter Plot", [&](wxDialog& d) {
            // No vector is chosen yet, so OK is off; it must come on once both vectors are set,
            // which is checked after the sample has been typed.
            EXPECT_FALSE(d.FindWindow(wxID_OK)->IsEnabled());
            const std::string shot = SaveScreenshot("shell-general-plot-dialog-empty");
            ExpectPlotPicture(d, CDlgBitmap::GetID(PT_2V, 0, false), shot);
            ASSERT_NO_FATAL_FAILURE(ChooseScoresSample(d, result, "2", [](wxDialog& f) {
                // The program's chooser, as File > Open shows it.
                EXPECT_NE(dynamic_cast<CFileChooserWx*>(&f), nullptr);
                SaveScreenshot("shell-general-plot-browse");
            }));
            // Copied into a string outside the dialog, since the control is gone when the value is
            // checked. Only the first index was typed: 2 there makes the second vector follow with
            // 3.
            shown2 = dynamic_cast<wxTextCtrl*>(d.FindWindow(13215))->GetValue().utf8_string();
            EXPECT_TRUE(d.FindWindow(wxID_OK)->IsEnabled());
            SaveScreenshot("shell-general-plot-dialog-scatter");
            // "Select..." of the abscissa: the grid of the scores' six samples, the second
            // selected; Cancel keeps the index.
            {
                // A second modal dialog on top of the first, with its own answer nested in the
                // outer one. The inner wait must finish before the outer dialog is read again or
                // closed.
                ModalAnswer grid("Select Samples", [&](wxDialog& g) {
                    auto* dlg = dynamic_cast<CEditorDlg*>(&g);
                    ASSERT_NE(dlg, nullptr);
                    EXPECT_EQ(dlg->GetEditorWnd()->GetGridRenderer()->GetNumRows(), 6);
                    EXPECT_TRUE(ClickLabel(g, "Current:"));
                    PumpEvents(5);
                    // The selector must open on the index that stands in the dialog, here the
                    // typed 2.
                    EXPECT_EQ(dlg->GetCurrentText()->GetValue(), "2");
                    SaveScreenshot("shell-general-plot-select-samples");
                    ClickLabel(g, "Cancel");
                });
                ASSERT_TRUE(Click(*d.FindWindow(13118)));
                PumpUntil([&] { return grid.Done(); });
            }
            EXPECT_EQ(static_cast<wxTextCtrl*>(d.FindWindow(13115))->GetValue(), "2");
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Plot", "2D Scatter..."}));
        PumpUntil([&] { return dialog.Done(); });
    }
    PumpEvents(10);
    EXPECT_EQ(shown2, "3");
    ASSERT_TRUE(pane.HasPlot());
    EXPECT_EQ(pane.m_nCurPlotType, PT_2V);
    EXPECT_EQ(pane.GetNoOfPlots(), 1);
    EXPECT_FALSE(SaveScreenshot("shell-general-view-scatter").empty());
    ExpectNoBox();

    // Window > Identification names each vector's own file; docked, a right-click offers Close,
    // floating it offers nothing.
    auto* ident = CPlotIdentBarWx::Current();
    ASSERT_NE(ident, nullptr);
    ASSERT_TRUE(ChooseMenu(*frame, {"Window", "Identification"}));
    PumpEvents(10);
    // One scatter plot has two vectors and so gives two rows. Column 1 holds the role of the
    // vector and column 2 its file, shown without the extension: "pca.11d" reads "pca".
    ASSERT_EQ(ident->GetList()->GetItemCount(), 2);
    EXPECT_EQ(ident->GetList()->GetItemText(0, 1), "Abscissa");
    EXPECT_EQ(ident->GetList()->GetItemText(1, 1), "Ordinate");
    EXPECT_EQ(ident->GetList()->GetItemText(0, 2), "pca");
    EXPECT_FALSE(SaveScreenshot("shell-general-view-identification").empty());
    wxAuiManager* mgr = wxAuiManager::GetManager(ident);
    ASSERT_NE(mgr, nullptr);
    EXPECT_FALSE(ident->IsFloating());
    // Float() changes just the pane's settings; the bar moves when Update() applies them. The same
    // holds for Dock() below.
    mgr->GetPane(ident).Float();
    mgr->Update();
    PumpEvents(10);
    EXPECT_TRUE(ident->IsFloating());
    {
        bool bOpened = false;
        // Listens for a menu directly, because none is expected and there is no answer to wait
        // for. The handler is kept in a variable since Unbind() must be given the same object that
        // was bound.
        auto onOpen = [&](wxMenuEvent& e) {
            e.Skip();
            bOpened = true;
        };
        ident->Bind(wxEVT_MENU_OPEN, onOpen);
        wxUIActionSimulator sim;
        // Aims two pixels below the top edge of the bar, halfway across.
        sim.MouseMove(ident->ClientToScreen(wxPoint(ident->GetClientSize().x / 2, 2)));
        PumpEvents();
        sim.MouseClick(wxMOUSE_BTN_RIGHT);
        PumpEvents(20);
        ident->Unbind(wxEVT_MENU_OPEN, onOpen);
        EXPECT_FALSE(bOpened) << "a floating bar shows no menu";
    }
    EXPECT_FALSE(SaveScreenshot("shell-general-view-identification-floating").empty());
    mgr->GetPane(ident).Dock();
    mgr->Update();
    PumpEvents(10);
    EXPECT_FALSE(ident->IsFloating());
    {
        PopupAnswer popup([&](wxMenu& m) {
            EXPECT_EQ(MenuLabels(m), (std::vector<std::string>{"Close"}));
            ChoosePopupItem(m, {"Close"});
        });
        // Button 3 is the right mouse button. With the bar docked again, the same kind of click
        // must now open a menu, and its one item hides the bar.
        Click(*ident->GetList(), 3);
        PumpUntil([&] { return popup.Done(); });
    }
    PumpEvents(10);
    EXPECT_FALSE(ident->IsShownOnScreen());

    // File > Save Plot writes the pane's picture.
    const std::string png = tmp.File("general.png");
    {
        ModalAnswer save("Save Plot", [&](wxDialog&) { TypeFilePath(png); });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Save Plot..."}));
        PumpUntil([&] { return save.Done(); });
    }
    PumpEvents(5);
    wxImage img;
    ASSERT_TRUE(img.LoadFile(wxString::FromUTF8(png), wxBITMAP_TYPE_PNG));
    // The picture is written at the size the plot has on screen, so the file is compared with the
    // client area of the plot window.
    EXPECT_EQ(img.GetSize(), v->GetPlotWindow()->GetClientSize());
    ExpectNoBox();

    // Edit > Add Plot: the same dialog proposes the next rows; OK adds the plot.
    {
        ModalAnswer dialog("2D Scatter Plot", [&](wxDialog& d) {
            // Nothing is browsed this time: the dialog comes up filled from the plot in the pane.
            // Each index has moved on by one, from 2 and 3 to 3 and 4.
            EXPECT_EQ(dynamic_cast<wxTextCtrl*>(d.FindWindow(13115))->GetValue(), "3");
            EXPECT_EQ(dynamic_cast<wxTextCtrl*>(d.FindWindow(13215))->GetValue(), "4");
            SaveScreenshot("shell-general-add-plot-dialog");
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Add Plot..."}));
        PumpUntil([&] { return dialog.Done(); });
    }
    PumpEvents(10);
    EXPECT_EQ(pane.GetNoOfPlots(), 2);
    EXPECT_FALSE(SaveScreenshot("shell-general-view-added").empty());

    // Cancel changes nothing: the pane keeps its two plots.
    {
        // Run before the histogram that is accepted, so that the type and the count of 2 checked
        // afterwards can come only from the earlier scatter plots.
        ModalAnswer dialog("Histogram Plot", [&](wxDialog& d) { ClickLabel(d, "Cancel"); });
        ASSERT_TRUE(ChooseMenu(*frame, {"Plot", "Histogram..."}));
        PumpUntil([&] { return dialog.Done(); });
    }
    PumpEvents(5);
    EXPECT_EQ(pane.m_nCurPlotType, PT_2V);
    EXPECT_EQ(pane.GetNoOfPlots(), 2);
    // A histogram replaces them; Add Plot is then off.
    {
        ModalAnswer dialog("Histogram Plot", [&](wxDialog& d) { ClickLabel(d, "OK"); });
        ASSERT_TRUE(ChooseMenu(*frame, {"Plot", "Histogram..."}));
        PumpUntil([&] { return dialog.Done(); });
    }
    PumpEvents(10);
    // Plotting from the Plot menu replaces what the pane holds, so the count falls from 2 to 1,
    // whereas Add Plot raised it from 1 to 2.
    EXPECT_EQ(pane.m_nCurPlotType, PT_HIS);
    EXPECT_EQ(pane.GetNoOfPlots(), 1);
    EXPECT_FALSE(SaveScreenshot("shell-general-view-histogram").empty());
    add = FindMenuPath(*frame, {"Edit", "Add Plot..."});
    add->GetMenu()->UpdateUI();
    EXPECT_FALSE(add->IsEnabled()) << "Add Plot on a histogram";
    ExpectNoBox();

    // The pane's own menu offers the plots as well.
    {
        // Both answers must be in place before the right-click, because the item chosen in the
        // popup opens the dialog straight away. The wait below is for both.
        ModalAnswer dialog("Normal Probability Plot", [&](wxDialog& d) {
            SaveScreenshot("shell-general-plot-dialog-normal");
            ClickLabel(d, "OK");
        });
        PopupAnswer popup([&](wxMenu& m) {
            EXPECT_TRUE(ChoosePopupItem(m, {"Plot", "Normal Probability..."}));
        });
        Click(*v->GetSplit()->GetPaneWnd(0), 3);
        PumpUntil([&] { return popup.Done() && dialog.Done(); });
    }
    PumpEvents(10);
    EXPECT_EQ(pane.m_nCurPlotType, PT_CND);
    EXPECT_FALSE(SaveScreenshot("shell-general-view-normal").empty());
    ExpectNoBox();
}

TEST_F(GenViewerShellTest, ADataTablesVariableAndAResultsWholeMatrixArePlotted)
{
    // A table of 3 variables and 6 samples whose cell (c, r) holds 10 c + r.
    const std::string table = tmp.File("wine.00D"), result = tmp.File("pca.11d");
    {
        CStdEditorDoc doc;
        // The sizes are given as columns, then rows: 3 variables by 6 samples. Cell (2, 5), for
        // example, gets 25, so each value tells its column and row.
        doc.CreateGridData(3, 6, false);
        CMatrix* m = doc.GetRawData()->GetRawDataMatrix();
        for (int32_t c = 1; c <= 3; ++c)
            for (int32_t r = 1; r <= 6; ++r)
                m->SetValue(float(10 * c + r), c, r, 0);
        ASSERT_TRUE(doc.OnSaveDocument(table));
        // The document is closed and leaves scope before the viewer opens, so the plot has to take
        // its data from the saved file.
        doc.PrepareClose();
    }
    SmallPca()->SaveToFile(result);
    CViewerWxView* v = OpenGeneralView();
    ASSERT_NE(v, nullptr);
    CSubView& pane = *v->GetSplit()->GetUtil().GetSubView(0);
    // Unlike ChooseScoresSample, this stops once the file is chosen and leaves the matrix and the
    // direction as the dialog proposes them.
    auto browse = [&](wxDialog& d, const std::string& path) {
        ModalAnswer files("Browse", [&](wxDialog&) { TypeFilePath(path); });
        ASSERT_TRUE(Click(*d.FindWindow(13102)));
        PumpUntil([&] { return files.Done(); });
        PumpEvents(10);
    };

    // Plot > Line: variable 2 of the table over its samples.
    {
        ModalAnswer dialog("Line Plot", [&](wxDialog& d) {
            browse(d, table);
            ASSERT_TRUE(ClickLabel(d, "Variables"));
            PumpEvents(5);
            EXPECT_TRUE(FindByLabel(d, "Sam. Set:") != nullptr);
            auto* index = dynamic_cast<wxTextCtrl*>(d.FindWindow(13130));
            ASSERT_NE(index, nullptr);
            ASSERT_TRUE(TypeInto(*index, "2"));
            wxUIActionSimulator().Char(WXK_TAB);
            PumpEvents(10);
            // "Select..." opens the grid selector of the table's variables with the chosen one
            // selected; the variable clicked there comes back.
            {
                ModalAnswer grid("Select Variables", [&](wxDialog& g) {
                    auto* dlg = dynamic_cast<CEditorDlg*>(&g);
                    ASSERT_NE(dlg, nullptr);
                    EXPECT_EQ(dlg->GetEditorWnd()->GetGridRenderer()->GetNumCols(), 3);
                    EXPECT_EQ(dlg->GetEditorWnd()->GetGridRenderer()->GetNumRows(), 6);
                    EXPECT_TRUE(ClickLabel(g, "Current:"));
                    PumpEvents(5);
                    EXPECT_EQ(dlg->GetCurrentText()->GetValue(), "2");
                    // Moves the selection from variable 2 to variable 3. "Current:" is clicked
                    // again before the text is read, so that the field shows the new selection.
                    ClickColNumber(*dlg, 3);
                    EXPECT_TRUE(ClickLabel(g, "Current:"));
                    PumpEvents(5);
                    EXPECT_EQ(dlg->GetCurrentText()->GetValue(), "3");
                    SaveScreenshot("shell-general-plot-select");
                    ClickLabel(g, "OK");
                });
                ASSERT_TRUE(ClickLabel(d, "Select..."));
                PumpUntil([&] { return grid.Done(); });
            }
            PumpEvents(5);
            // The field belongs to the outer dialog and outlives the selector; OK there must have
            // replaced the typed 2 with the clicked 3.
            EXPECT_EQ(index->GetValue(), "3");
            SaveScreenshot("shell-general-plot-dialog-table");
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Plot", "Line..."}));
        PumpUntil([&] { return dialog.Done(); });
    }
    PumpEvents(10);
    ASSERT_TRUE(pane.HasPlot());
    EXPECT_EQ(pane.m_nCurPlotType, PT_1V);
    // Vectors of a plot are counted from 1. The index must be the 3 picked in the grid, which
    // proves that the selection reached the plot and not just the text field.
    EXPECT_EQ(pane.GetFirstPlot()->GetVectorSpec(1).nIndex1, 3);
    EXPECT_FALSE(SaveScreenshot("shell-general-view-table-line").empty());
    ExpectNoBox();

    // Plot > Matrix: the result's first matrix as a whole.
    {
        ModalAnswer dialog("Matrix Plot", [&](wxDialog& d) {
            browse(d, result);
            // The field still exists in the dialog and is found by its number, so the test asks
            // whether it is shown.
            EXPECT_FALSE(d.FindWindow(13115)->IsShown()) << "a matrix plot takes no rows or columns";
            SaveScreenshot("shell-general-plot-dialog-matrix");
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Plot", "Matrix..."}));
        PumpUntil([&] { return dialog.Done(); });
    }
    PumpEvents(10);
    ASSERT_TRUE(pane.HasPlot());
    EXPECT_EQ(pane.m_nCurPlotType, PT_MAT);
    EXPECT_FALSE(SaveScreenshot("shell-general-view-matrix").empty());
    ExpectNoBox();
}

TEST_F(GenViewerShellTest, ViewProjectedSplitsA3DScatterIntoItsProjections)
{
    const std::string result = tmp.File("pca.11d");
    SmallPca()->SaveToFile(result);
    CViewerWxView* v = OpenGeneralView();
    ASSERT_NE(v, nullptr);
    CViewerFrameUtil& util = v->GetSplit()->GetUtil();

    // Plot > 3D Scatter: samples 1, 2 and 3 of the scores over the components.
    {
        ModalAnswer dialog("3D Scatter Plot", [&](wxDialog& d) {
            // Typing sample 1 for the first vector is enough: the other two follow with 2 and 3,
            // which the projections further down confirm.
            ASSERT_NO_FATAL_FAILURE(ChooseScoresSample(d, result, "1"));
            EXPECT_TRUE(d.FindWindow(wxID_OK)->IsEnabled());
            ExpectPlotPicture(d, CDlgBitmap::GetID(PT_3V, 0, false),
                              SaveScreenshot("shell-general-plot-dialog-3d-scatter"));
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Plot", "3D Scatter..."}));
        PumpUntil([&] { return dialog.Done(); });
    }
    PumpEvents(10);
    CSubView& pane0 = *util.GetSubView(0);
    ASSERT_TRUE(pane0.HasPlot());
    ASSERT_EQ(pane0.m_nCurPlotType, PT_3V);
    EXPECT_FALSE(SaveScreenshot("shell-general-view-3d-scatter").empty());
    ExpectNoBox();

    // View > Viewpoint > Change: the dialog shows the picture of its two angles.
    {
        ModalAnswer viewpoint("Change Viewpoint", [&](wxDialog& d) {
            auto* dlg = dynamic_cast<CViewpointDlgWx*>(&d);
            ASSERT_NE(dlg, nullptr);
            CDlgPictureWx* pic = dlg->Picture();
            ASSERT_NE(pic, nullptr);
            // The number goes through DialogControlId() here, so the control carries the mapped
            // id, and that is what has to be compared.
            EXPECT_EQ(pic->GetId(), DialogControlId(43005));
            ASSERT_TRUE(pic->Picture().IsInitialized());
            EXPECT_EQ(pic->Picture().GetWidth(), 148);
            EXPECT_EQ(pic->Picture().GetHeight(), 110);
            const std::string shot = SaveScreenshot("shell-change-viewpoint");
            EXPECT_GT(PictureShownShare(shot, *pic, pic->Picture(), pic->Placement()), 0.97);
            // An angle outside the range is refused at Return, the dialog stays with the text.
            auto* right = dynamic_cast<wxSpinCtrl*>(FieldAfterLabel(d, "Right Angle (b)"));
            ASSERT_NE(right, nullptr);
            // 200 lies above the upper limit of 180. The refusal arrives through the hooks as a
            // recorded box, so the test waits for the list to fill before reading the text.
            ASSERT_TRUE(TypeInto(*right, "200"));
            wxUIActionSimulator().Char(WXK_RETURN);
            EXPECT_TRUE(WaitFor("the refusal", [&] { return !hooks.boxes.empty(); }));
            PumpEvents(5);
            EXPECT_EQ(hooks.LastBoxText(),
                      "The Input Value Is not Accepted:\n200\n\nThe value must lie between -180 and 180.");
            EXPECT_TRUE(d.IsModal()) << "Return ended the dialog";
            EXPECT_EQ(right->GetTextValue(), "200");
            SaveScreenshot("shell-change-viewpoint-refused");
            // The expected refusal is removed before Cancel. The check after the dialog then shows
            // that cancelling with the refused 200 still in the field raises no further box.
            hooks.boxes.clear();
            ClickLabel(d, "Cancel");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"View", "Viewpoint", "Change"}));
        PumpUntil([&] { return viewpoint.Done(); });
    }
    EXPECT_TRUE(hooks.boxes.empty());

    // View > Projected: the 3-D plot in the upper right quarter, its projections in the others.
    wxMenuItem* projected = FindMenuPath(*frame, {"View", "Projected"});
    ASSERT_NE(projected, nullptr);
    projected->GetMenu()->UpdateUI();
    EXPECT_TRUE(projected->IsEnabled());
    ASSERT_TRUE(ChooseMenu(*frame, {"View", "Projected"}));
    PumpEvents(20);
    // The active pane moves from 0 to 4, which now holds the 3-D plot; panes 3, 5 and 6 take the
    // projections.
    EXPECT_EQ(util.ActivePane(), 4);
    ASSERT_TRUE(util.GetSubView(4)->HasPlot());
    EXPECT_EQ(util.GetSubView(4)->m_nCurPlotType, PT_3V);
    for (int32_t n : {3, 5, 6}) {
        SCOPED_TRACE(n);
        CSubView& p = *util.GetSubView(n);
        ASSERT_TRUE(p.HasPlot());
        EXPECT_EQ(p.m_nCurPlotType, PT_2V);
        EXPECT_TRUE(p.m_State.m_bAutoScaled);
    }
    for (int32_t n : {3, 4, 5, 6})
        EXPECT_TRUE(v->GetSplit()->GetPaneWnd(n)->IsShownOnScreen()) << n;
    // (vector 1, vector 2) upper left, (1, 3) lower left, (2, 3) lower right.
    const auto index = [&](int32_t n, int32_t k) {
        // Gives the sample number behind vector k of the plot in pane n. As the 3-D plot uses
        // samples 1, 2 and 3 for its vectors 1, 2 and 3, sample and vector numbers agree: pane 6,
        // which shows vectors 2 and 3, must give 2 and 3.
        return util.GetSubView(n)->GetFirstPlot()->GetVectorSpec(k).nIndex1;
    };
    EXPECT_EQ(index(3, 1), 1);
    EXPECT_EQ(index(3, 2), 2);
    EXPECT_EQ(index(5, 1), 1);
    EXPECT_EQ(index(5, 2), 3);
    EXPECT_EQ(index(6, 1), 2);
    EXPECT_EQ(index(6, 2), 3);
    EXPECT_FALSE(SaveScreenshot("shell-general-view-projected").empty());
    ExpectNoBox();

    // On a projection, a 2-D scatter, the command is off.
    ASSERT_TRUE(ChooseMenu(*frame, {"Window", "Go To", "4"}));
    PumpEvents(10);
    projected = FindMenuPath(*frame, {"View", "Projected"});
    projected->GetMenu()->UpdateUI();
    EXPECT_FALSE(projected->IsEnabled());
    ExpectNoBox();
}

} // namespace
} // namespace test
