// The viewer window under a display: a PCA result of the oliveoil data in a tab, the arrangements
// by Go To, a click that activates a pane, the clipboard, a numeric table, the print preview and
// the full-screen window, each with a picture of the screen.

#include "ui/viewer/ViewerOutputWx.h"
#include "ui/viewer/ViewerTableWx.h"
#include "ui/viewer/ViewerToolBarWx.h"
#include "ui/viewer/ViewerWindows.h"
#include "ui/viewer/ViewerWx.h"

#include "PaneMenuPictures.h"
#include "PictureOnScreen.h"
#include "ViewerWindowFixture.h"

#include "../../viewer/ViewerFixture.h"

#include "appcore/AppCore.h"
#include "plotting/Layout.h"
#include "plotting/PaneFactories.h"
#include "plotting/Plot.h"
#include "plotting/PlotTypes.h"
#include "plotting/PlotVector.h"
#include "plotting/SubView.h"
#include "store/User.h"
#include "store/UserDefs.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "viewing/ViewCommands.h"
#include "viewing/ViewerTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/display.h>
#include <wx/docmdi.h>
#include <wx/print.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace test {
namespace {

/// A numeric display of the scores: one row per sample, the two components as columns.
class CScoresTable : public CLayout, public ITableLayout {
public:
    explicit CScoresTable(CSubView& pane)
    {
        const CPlot& plot = *pane.GetFirstPlot();
        const CPlotVector* v1 = plot.GetPlotVector(1);
        const CPlotVector* v2 = plot.GetPlotVector(2);
        const int32_t n = pane.m_State.GetNoOfBrowserRecords();
        m_Table.Initialize(n, 3, {"Scores", "PC1", "PC2"}, false);
        m_Table.CreateDataTable(n);
        for (int32_t i = 0; i < n; ++i) {
            m_Table.InsertItem(i, plot.GetCellName(0, i + 1, 0), i);
            m_Table.SetCellText(i, 1, std::to_string(v1->GetValue(i + 1)));
            m_Table.SetCellText(i, 2, std::to_string(v2->GetValue(i + 1)));
            m_Table.SetData(i, 1, v1->GetValue(i + 1));
            m_Table.SetData(i, 2, v2->GetValue(i + 1));
        }
        m_Table.SetSortStrategy(1, SORT_VALUE);
        m_Table.SetSortStrategy(2, SORT_ABS_VALUE);
        m_Table.SetColumnColor(2, 0x0000C0);
    }
    CViewerTable& GetTable() override { return m_Table; }
    void CalcPlotRange() override {}
    bool PreInitPlot() override { return true; }
    void InitPlotView() override {}
    void PlotIDLine() override {}
    void DrawFrame() override {}
    void Plot() override {}
    void PostPlot() override {}

private:
    CViewerTable m_Table;
};

class ViewerWindowTest : public ViewerWindowFixture {
protected:
    ViewerWindowTest() : ViewerWindowFixture(wxSize(900, 640), 1)
    {
        viewer_test::RegisterClasses();
        EXPECT_NE(core->NewViewerDocument(viewer_test::MakeOliveOilPca(), "oliveoil"), nullptr);
        PumpEvents();
        view = ActiveView();
    }
    ~ViewerWindowTest() override { SetPrintChoiceAsker({}); }
    CViewerFrameUtil& Util() { return view->GetSplit()->GetUtil(); }
    CSubView& Pane(int32_t n) { return *Util().GetSubView(n); }
    CPaneWnd& PaneWnd(int32_t n) { return *view->GetSplit()->GetPaneWnd(n); }
    /// Pane n gets the scores as its numeric display (the pane keeps it); its table.
    CViewerTable& GiveScoresTable(int32_t n)
    {
        CSubView& pane = Pane(n);
        auto layout = std::make_unique<CScoresTable>(pane);
        layout->Init(&pane, &view->GetModel()->GetViewer().GetDocData(), &pane.m_PlotList, &pane.GetSubOpt());
        CViewerTable& table = layout->GetTable();
        pane.m_pNumLayout = std::move(layout);
        return table;
    }
    /// Runs a command as the frame's menu does.
    bool Menu(int32_t nId)
    {
        wxCommandEvent e(wxEVT_MENU, ViewerMenuId(nId));
        const bool bHandled = view->GetFrame()->GetEventHandler()->ProcessEvent(e);
        PumpEvents();
        return bHandled;
    }

    CViewerWxView* view = nullptr;
};

TEST_F(ViewerWindowTest, GoToSwitchesArrangementsAndAClickActivatesAPane)
{
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Pane(0).HasPlot());
    EXPECT_EQ(Util().ActivePane(), 0);
    EXPECT_FALSE(SaveScreenshot("viewer-whole").empty());

    // Copy the scores into a half and two quarters, going there each time.
    EXPECT_TRUE(Menu(ID_WINDOW_COPYTO_FIRST + 1));
    EXPECT_EQ(Util().Split().GetMode(), SPLIT_ROWS);
    EXPECT_TRUE(PaneWnd(1).IsShown() && PaneWnd(2).IsShown() && !PaneWnd(0).IsShown());
    EXPECT_FALSE(SaveScreenshot("viewer-halves").empty());
    EXPECT_TRUE(Menu(ID_WINDOW_COPYTO_FIRST + 3));
    EXPECT_TRUE(Menu(ID_WINDOW_COPYTO_FIRST + 6));
    EXPECT_EQ(Util().ActivePane(), 6);
    EXPECT_TRUE(Pane(6).HasPlot());

    // A click activates the pane under the pointer; the arrangement stays.
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetEventObject(&PaneWnd(4));
    PaneWnd(4).GetEventHandler()->ProcessEvent(click);
    PumpEvents();
    EXPECT_EQ(Util().ActivePane(), 4);
    EXPECT_EQ(view->GetModel()->GetViewer().GetActiveSubView(), 4);
    EXPECT_EQ(Util().Split().GetMode(), SPLIT_QUAD);
    EXPECT_FALSE(SaveScreenshot("viewer-quarters").empty());

    // Go To 1, 2 and 4 by id; only the active pane's item is checked.
    for (const int32_t n : {0, 1, 3}) {
        EXPECT_TRUE(Menu(ID_WINDOW_GOTO_FIRST + n));
        EXPECT_EQ(Util().ActivePane(), n);
        for (int32_t k = 0; k <= 6; ++k)
            EXPECT_EQ(view->IsCommandChecked(ID_WINDOW_GOTO_FIRST + k), k == n) << n << " " << k;
        const wxSize s = PaneWnd(n).GetClientSize();
        EXPECT_GT(s.x, 100);
        EXPECT_GT(s.y, 100);
    }
    // Copy To the active pane is disabled and refused.
    EXPECT_FALSE(view->IsCommandEnabled(ID_WINDOW_COPYTO_FIRST + 3));
    EXPECT_FALSE(view->RunCommand(ID_WINDOW_COPYTO_FIRST + 3));
}

TEST_F(ViewerWindowTest, TheContextMenusGoToShowsThePanesPicturesAndTheActivePanesDot)
{
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(wxGetDisplayPPI(), wxSize(96, 96)) << "the pictures are read at 96 pixels per inch";
    EXPECT_TRUE(Menu(ID_WINDOW_GOTO_FIRST + 4));
    ASSERT_EQ(Util().ActivePane(), 4);
    std::vector<std::string> texts;
    bool bFound = false;
    PopupAnswer popup([&](wxMenu& m) {
        ASSERT_TRUE(ChoosePopupItem(m, {"Go To"}));
        wxMenuItem* go = nullptr;
        for (wxMenuItem* i : m.GetMenuItems())
            if (i->GetItemLabel() == "Go To")
                go = i;
        ASSERT_NE(go, nullptr);
        const std::string shot = SaveScreenshot("viewer-context-goto-pictures");
        // Opened by the keyboard, its first item is highlighted.
        for (wxMenuItem* i : go->GetSubMenu()->GetMenuItems()) {
            const int32_t n = i->GetId() + 40000 - ID_WINDOW_GOTO_FIRST + 1;
            const wxImage pic = i->GetBitmap().ConvertToImage();
            texts.push_back(PanePictureText(pic, n == 1 ? EPaneItemLook::Selected : EPaneItemLook::Normal));
            if (n == 5)
                bFound = FindPictureOnScreen(LoadScreenshot(shot), pic) != wxPoint(-1, -1);
        }
        wxUIActionSimulator().Char(WXK_ESCAPE);
        PumpEvents(3);
    });
    Click(PaneWnd(4), 3);
    PumpUntil([&] { return popup.Done(); });
    PumpEvents(5);
    EXPECT_EQ(texts, (std::vector<std::string>{kPaneQuarters[0], kPaneQuarters[1], kPaneQuarters[2],
                                               kPaneQuarters[3], std::string("dot ") + kPaneQuarters[4],
                                               kPaneQuarters[5], kPaneQuarters[6]}));
    EXPECT_TRUE(bFound) << "the picture of Go To 5 is not on the screen";
}

TEST_F(ViewerWindowTest, TheFramesTipIsNotShownOverAPlot)
{
    ASSERT_NE(view, nullptr);
    wxUIActionSimulator sim;
    const wxPoint outside = view->GetFrame()->GetScreenRect().GetBottomRight() + wxPoint(40, 40);
    sim.MouseMove(outside);
    PumpEvents();
    view->SetText("Result: oliveoil");
    CSplitWnd* split = view->GetSplit();
    ASSERT_NE(split->GetToolTip(), nullptr);
    // The pointer in a pane: the toolkit would show the frame's tip for a pane without one.
    const wxSize s = PaneWnd(0).GetClientSize();
    sim.MouseMove(PaneWnd(0).ClientToScreen(wxPoint(s.x / 2, s.y / 2)));
    ASSERT_TRUE(PumpUntil([&] { return split->GetToolTip() == nullptr; }));
    // A new summary while the pointer is there (a dialog's choice changed the result): still none.
    view->SetText("Result: oliveoil (2)");
    EXPECT_EQ(split->GetToolTip(), nullptr) << "a new summary puts the frame's tip over the plot";
    // A pane showing its table: the pointer over the table, a window of its own inside the pane.
    GiveScoresTable(0);
    ASSERT_TRUE(view->RunCommand(ID_VIEW_NUMERICAL));
    PumpEvents();
    CViewerTableWnd* table = PaneWnd(0).GetTableWnd();
    ASSERT_NE(table, nullptr);
    const wxSize t = table->GetClientSize();
    sim.MouseMove(table->ClientToScreen(wxPoint(t.x / 2, t.y / 2)));
    PumpEvents(10);
    EXPECT_EQ(split->GetToolTip(), nullptr) << "the frame's tip covers the pane's table";
    // Out of the window: the frame's tip is back for the frame's own parts.
    sim.MouseMove(outside);
    ASSERT_TRUE(PumpUntil([&] { return split->GetToolTip() != nullptr; }));
    EXPECT_EQ(split->GetToolTip()->GetTip(), "Result: oliveoil (2)");
    // While a dialog has the user, no tip at all; back in the program, it is there again.
    wxWindow* top = wxGetTopLevelParent(split);
    ASSERT_NE(top, nullptr);
    wxActivateEvent away(wxEVT_ACTIVATE, false, top->GetId());
    away.SetEventObject(top);
    top->GetEventHandler()->ProcessEvent(away);
    EXPECT_EQ(split->GetToolTip(), nullptr) << "the frame's tip stays over the plots under a dialog";
    wxActivateEvent back(wxEVT_ACTIVATE, true, top->GetId());
    back.SetEventObject(top);
    top->GetEventHandler()->ProcessEvent(back);
    ASSERT_NE(split->GetToolTip(), nullptr);
    EXPECT_EQ(split->GetToolTip()->GetTip(), "Result: oliveoil (2)");
}

TEST_F(ViewerWindowTest, HelpShowsThePlotsContext)
{
    ASSERT_NE(view, nullptr);
    std::vector<int32_t> shown;
    SetViewerHelp([&shown](int32_t n) { shown.push_back(n); });
    EXPECT_TRUE(view->RunCommand(ID_VIEW_WHATS_THIS));
    wxHelpEvent f1(wxEVT_HELP, view->GetFrame()->GetId());
    view->GetFrame()->GetEventHandler()->ProcessEvent(f1);
    EXPECT_EQ(shown, (std::vector<int32_t>{2002, 2002}));
    // A pane without a plot has no help.
    EXPECT_TRUE(Menu(ID_WINDOW_GOTO_FIRST + 1));
    EXPECT_FALSE(view->IsCommandEnabled(ID_VIEW_WHATS_THIS));
    view->GetFrame()->GetEventHandler()->ProcessEvent(f1);
    EXPECT_EQ(shown.size(), 2u);
    SetViewerHelp({});
}

TEST_F(ViewerWindowTest, TheClipboardGetsThePictureAndTheTableText)
{
    ASSERT_NE(view, nullptr);
    CViewerDoc& doc = view->GetModel()->GetViewer();
    ASSERT_TRUE(view->RunCommand(ID_VIEW_COPY));
    ASSERT_TRUE(wxTheClipboard->Open());
    wxBitmapDataObject bitmap;
    ASSERT_TRUE(wxTheClipboard->GetData(bitmap));
    wxTheClipboard->Close();
    const int32_t ppi = wxGetDisplayPPI().x;
    const auto size = CopyPictureSize(doc, ppi, ppi);
    EXPECT_EQ(bitmap.GetBitmap().GetWidth(), size[0]);
    EXPECT_EQ(bitmap.GetBitmap().GetHeight(), size[1]);
    // The picture is as large as the split window (the document's extent).
    const wxSize split = view->GetSplit()->GetClientSize();
    EXPECT_NEAR(size[0], split.x, 1);
    EXPECT_NEAR(size[1], split.y, 1);
    // ImageMagick reads the same size from the copied picture.
    const std::string png = tmp.File("copied.png");
    ASSERT_TRUE(bitmap.GetBitmap().SaveFile(wxString::FromUTF8(png), wxBITMAP_TYPE_PNG));
    std::string identified;
    if (FILE* p = popen(("identify -format '%w %h' '" + png + "'").c_str(), "r")) {
        char buf[64] = {};
        if (fgets(buf, sizeof buf, p))
            identified = buf;
        pclose(p);
    }
    EXPECT_EQ(identified, std::to_string(size[0]) + " " + std::to_string(size[1]));

    // Beside it an 8-bit bitmap file over the viewer palette, of the same size.
    if (!pAppCore->GetViewerPalette())
        pAppCore->SetupViewerPalette(false);
    ASSERT_TRUE(view->RunCommand(ID_VIEW_COPY));
    ASSERT_TRUE(wxTheClipboard->Open());
    wxCustomDataObject bmp{wxDataFormat(kBmpClipboardFormat)};
    ASSERT_TRUE(wxTheClipboard->GetData(bmp));
    wxTheClipboard->Close();
    const auto* b = static_cast<const uint8_t*>(bmp.GetData());
    ASSERT_GT(bmp.GetSize(), 14u + 1064u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(b[14 + 14], 8u); // bits per pixel
    const std::string bmpFile = tmp.File("copied.bmp");
    {
        std::ofstream out(bmpFile, std::ios::binary);
        out.write(static_cast<const char*>(bmp.GetData()), static_cast<std::streamsize>(bmp.GetSize()));
    }
    std::string bmpIdentified;
    if (FILE* p = popen(("identify -format '%w %h %z' '" + bmpFile + "'").c_str(), "r")) {
        char buf[64] = {};
        if (fgets(buf, sizeof buf, p))
            bmpIdentified = buf;
        pclose(p);
    }
    EXPECT_EQ(bmpIdentified, std::to_string(size[0]) + " " + std::to_string(size[1]) + " 8");
    // And the same picture as SVG, for programs that take vector pictures.
    {
        ASSERT_TRUE(wxTheClipboard->Open());
        wxCustomDataObject svg{wxDataFormat(kSvgClipboardFormat)};
        EXPECT_TRUE(wxTheClipboard->IsSupported(wxDataFormat(kSvgClipboardFormat)));
        ASSERT_TRUE(wxTheClipboard->GetData(svg));
        wxTheClipboard->Close();
        const std::string svgText(static_cast<const char*>(svg.GetData()), svg.GetSize());
        EXPECT_NE(svgText.find("<svg"), std::string::npos);
    }

    // The vector picture: SVG of the same size.
    CUserDefs* user = pAppCore->GetCurUserDefs();
    ASSERT_NE(user, nullptr);
    user->SetVwClipboardFormat(0);
    ASSERT_TRUE(view->RunCommand(ID_VIEW_COPY));
    ASSERT_TRUE(wxTheClipboard->Open());
    wxCustomDataObject svg{wxDataFormat(kSvgClipboardFormat)};
    ASSERT_TRUE(wxTheClipboard->GetData(svg));
    wxTheClipboard->Close();
    const std::string svgText(static_cast<const char*>(svg.GetData()), svg.GetSize());
    EXPECT_NE(svgText.find("<svg"), std::string::npos);
    EXPECT_NE(svgText.find("viewBox=\"0 0 " + std::to_string(size[0]) + " " + std::to_string(size[1]) + "\""),
              std::string::npos);
    // The bitmap comes with it.
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDataFormat(wxDF_BITMAP)));
    wxTheClipboard->Close();
    // A format the program does not know copies nothing and says so.
    user->SetVwClipboardFormat(2);
    view->RunCommand(ID_VIEW_COPY);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("nothing to copy"), std::string::npos);
    hooks.boxes.clear();
    user->SetVwClipboardFormat(1);

    // A numerical pane copies its table as text only.
    CSubView& pane = Pane(0);
    CViewerTable& table = GiveScoresTable(0);
    ASSERT_TRUE(view->RunCommand(ID_VIEW_NUMERICAL));
    ASSERT_FALSE(pane.m_State.m_bGraphic);
    PumpEvents();
    ASSERT_TRUE(view->RunCommand(ID_VIEW_COPY));
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject text;
    ASSERT_TRUE(wxTheClipboard->GetData(text));
    wxTheClipboard->Close();
    EXPECT_EQ(text.GetText().utf8_string(), table.FormatClipboardData());
    EXPECT_EQ(text.GetText().utf8_string().rfind("Scores\tPC1\tPC2\nG1\t", 0), 0u);
    EXPECT_TRUE(hooks.boxes.empty());
}

/// A clipboard that cannot be opened, or that takes no data.
class CRefusingClipboard : public wxClipboard {
public:
    explicit CRefusingClipboard(bool bOpens) : m_bOpens(bOpens) {}
    bool Open() override
    {
        ++opens;
        return m_bOpens;
    }
    bool SetData(wxDataObject*) override
    {
        ++offers;
        return false;
    }
    void Close() override {}
    int opens = 0, offers = 0;

private:
    bool m_bOpens;
};

TEST_F(ViewerWindowTest, ARefusingClipboardIsReported)
{
    ASSERT_NE(view, nullptr);
    CViewerView* pv = view->GetActivePaneView();
    ASSERT_NE(pv, nullptr);
    struct SCase {
        bool opens;
        int offers;
    };
    for (const SCase& c : {SCase{false, 0}, SCase{true, 1}}) {
        CRefusingClipboard clipboard(c.opens);
        hooks.boxes.clear();
        EXPECT_FALSE(CopyPanesToClipboard(*pv, false, &clipboard)) << c.opens;
        EXPECT_EQ(clipboard.opens, 1);
        EXPECT_EQ(clipboard.offers, c.offers);
        ASSERT_EQ(hooks.boxes.size(), 1u) << c.opens;
        EXPECT_EQ(hooks.boxes[0].text, "The plot could not be copied: the clipboard is not available.");
    }
    // The program's clipboard takes the same picture.
    hooks.boxes.clear();
    EXPECT_TRUE(CopyPanesToClipboard(*pv, false));
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST_F(ViewerWindowTest, ANumericPaneShowsItsSortableTable)
{
    ASSERT_NE(view, nullptr);
    CViewerTable& table = GiveScoresTable(0);
    ASSERT_TRUE(view->RunCommand(ID_VIEW_NUMERICAL));
    PumpEvents();
    CViewerTableWnd* wnd = PaneWnd(0).GetTableWnd();
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(wnd->IsShown());
    EXPECT_EQ(wnd->GetNumberRows(), 16);
    EXPECT_EQ(wnd->GetNumberCols(), 2);
    EXPECT_EQ(wnd->GetCornerLabelValue(), "Scores");
    // A click on the PC1 header sorts by the values, ascending.
    wxGridEvent e(wnd->GetId(), wxEVT_GRID_LABEL_LEFT_CLICK, wnd, -1, 0);
    wnd->GetEventHandler()->ProcessEvent(e);
    PumpEvents();
    for (int32_t r = 1; r < table.GetRows(); ++r)
        EXPECT_LE(table.GetData(table.GetRowOrdinal(r - 1), 1), table.GetData(table.GetRowOrdinal(r), 1));
    EXPECT_EQ(wnd->GetRowLabelValue(0).utf8_string(), table.GetRowName(0));
    EXPECT_EQ(wnd->GetCellValue(0, 0).utf8_string(), table.GetCellText(0, 1));
    // A marked sample shows inverted in the columns over samples; the second column's colour stays.
    table.SetColumnVectorType(1, 3);
    table.SetMarkedSets(CSet(std::to_string(table.GetRowOrdinal(2) + 1)), CSet(""), CSet(""));
    const wxColour plain = wnd->CellColours(3, 0).second;
    const wxColour marked = wnd->CellColours(2, 0).second;
    EXPECT_EQ(marked, wxColour(255 - plain.Red(), 255 - plain.Green(), 255 - plain.Blue()));
    EXPECT_EQ(wnd->CellColours(2, 1).first, wxColour(0, 0, 0xC0));
    wnd->ForceRefresh();
    EXPECT_FALSE(SaveScreenshot("viewer-table").empty());
    // Back to the graph: the table window goes.
    ASSERT_TRUE(view->RunCommand(ID_VIEW_GRAPHICAL));
    PumpEvents();
    EXPECT_EQ(PaneWnd(0).GetTableWnd(), nullptr);
}

// The Copy keys pressed in a numerical pane whose table has the keyboard put the whole table on
// the clipboard, as Edit > Copy does (the grid had copied the one cell under its cursor).
TEST_F(ViewerWindowTest, TheCopyKeysInANumericPaneCopyTheWholeTable)
{
    ASSERT_NE(view, nullptr);
    CViewerTable& table = GiveScoresTable(0);
    ASSERT_TRUE(view->RunCommand(ID_VIEW_NUMERICAL));
    PumpEvents();
    CViewerTableWnd* wnd = PaneWnd(0).GetTableWnd();
    ASSERT_NE(wnd, nullptr);
    const std::string whole = table.FormatClipboardData();
    ASSERT_EQ(whole.rfind("Scores\tPC1\tPC2\n", 0), 0u);
    const struct {
        const char* sName;
        int nKey;
        int nModifiers;
    } keys[] = {{"Ctrl+C", 'C', wxMOD_CONTROL}, {"Ctrl+Insert", WXK_INSERT, wxMOD_CONTROL}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.sName);
        ASSERT_TRUE(wxTheClipboard->Open());
        wxTheClipboard->SetData(new wxTextDataObject("before"));
        wxTheClipboard->Close();
        ASSERT_TRUE(Click(*wnd->GetGridWindow()));
        PumpEvents(5);
        ASSERT_TRUE(wnd->GetGridWindow()->HasFocus());
        wxUIActionSimulator sim;
        sim.KeyDown(k.nKey, k.nModifiers);
        sim.KeyUp(k.nKey, k.nModifiers);
        PumpEvents(8);
        ASSERT_TRUE(wxTheClipboard->Open());
        wxTextDataObject text;
        ASSERT_TRUE(wxTheClipboard->GetData(text));
        wxTheClipboard->Close();
        EXPECT_EQ(text.GetText().utf8_string(), whole);
        // The table is still shown: the pane's plot stays.
        EXPECT_EQ(PaneWnd(0).GetTableWnd(), wnd);
    }
    EXPECT_TRUE(hooks.boxes.empty());
}

// Regression: after a table that had the keyboard went, the arrows, F1 and the pane's other keys
// reached nothing until a click on the plot.
TEST_F(ViewerWindowTest, ThePaneHasTheKeyboardAfterItsTableGoes)
{
    ASSERT_NE(view, nullptr);
    GiveScoresTable(0);
    ASSERT_TRUE(view->RunCommand(ID_VIEW_NUMERICAL));
    PumpEvents();
    CViewerTableWnd* wnd = PaneWnd(0).GetTableWnd();
    ASSERT_NE(wnd, nullptr);
    ASSERT_TRUE(Click(*wnd->GetGridWindow()));
    PumpEvents(5);
    ASSERT_NE(wxWindow::FindFocus(), &PaneWnd(0));
    ASSERT_TRUE(view->RunCommand(ID_VIEW_GRAPHICAL));
    PumpEvents(5);
    EXPECT_EQ(PaneWnd(0).GetTableWnd(), nullptr);
    EXPECT_EQ(wxWindow::FindFocus(), &PaneWnd(0));
    // The Right arrow, pressed as a user does, steps the scores' horizontal component.
    const auto pc = [&] { return Pane(0).GetFirstPlot()->GetVectorSpec(1).sIndexRange1; };
    const std::string first = pc();
    wxUIActionSimulator sim;
    sim.KeyDown(WXK_RIGHT);
    sim.KeyUp(WXK_RIGHT);
    PumpEvents(8);
    EXPECT_NE(pc(), first);
}

TEST_F(ViewerWindowTest, AClickOnANumericPaneActivatesItAndARightClickOpensItsMenu)
{
    ASSERT_NE(view, nullptr);
    // Two halves with the scores; the second one shows a table.
    EXPECT_TRUE(Menu(ID_WINDOW_COPYTO_FIRST + 1));
    EXPECT_TRUE(Menu(ID_WINDOW_COPYTO_FIRST + 2));
    ASSERT_EQ(Util().ActivePane(), 2);
    GiveScoresTable(2);
    ASSERT_TRUE(view->RunCommand(ID_VIEW_NUMERICAL));
    PumpEvents();
    CViewerTableWnd* wnd = PaneWnd(2).GetTableWnd();
    ASSERT_NE(wnd, nullptr);
    // A left click on a cell or a header activates the table's pane.
    for (wxWindow* w : {static_cast<wxWindow*>(wnd->GetGridWindow()), wnd->GetGridColLabelWindow()}) {
        EXPECT_TRUE(Menu(ID_WINDOW_GOTO_FIRST + 1));
        ASSERT_EQ(Util().ActivePane(), 1);
        Click(*w);
        PumpEvents(5);
        EXPECT_EQ(Util().ActivePane(), 2) << w->GetName();
    }
    // A right click activates it too and opens its context menu, whose View leads back to the graph.
    EXPECT_TRUE(Menu(ID_WINDOW_GOTO_FIRST + 1));
    std::vector<std::string> labels;
    PopupAnswer popup([&](wxMenu& m) {
        labels = MenuLabels(m);
        EXPECT_FALSE(SaveScreenshot("viewer-table-context-menu").empty());
        ChoosePopupItem(m, {"View", "Graphical"});
    });
    Click(*wnd->GetGridWindow(), 3);
    PumpUntil([&] { return popup.Done(); });
    PumpEvents(5);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "View"), labels.end());
    EXPECT_EQ(Util().ActivePane(), 2);
    EXPECT_EQ(PaneWnd(2).GetTableWnd(), nullptr);
}

TEST_F(ViewerWindowTest, PrintPreviewShowsThePage)
{
    ASSERT_NE(view, nullptr);
    int asked = 0;
    SetPrintChoiceAsker([&asked](wxWindow*, bool& bAll) {
        ++asked;
        bAll = false;
        return true;
    });
    CViewerView* pv = view->GetActivePaneView();
    ASSERT_NE(pv, nullptr);
    wxWindow* preview = PreviewViewerPane(frame, *pv);
    if (!preview)
        GTEST_SKIP() << "no print preview without printer settings";
    PumpEvents(20);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(SaveScreenshot("viewer-print-preview").empty());
    // One page for a graphical pane.
    auto* pf = dynamic_cast<wxPreviewFrame*>(preview);
    ASSERT_NE(pf, nullptr);
    preview->Close(true);
    PumpEvents();
}

TEST_F(ViewerWindowTest, PrintPagesFollowThePanesChoice)
{
    ASSERT_NE(view, nullptr);
    CViewerView& pv = *view->GetActivePaneView();
    // Cancel keeps the choice; OK takes it for the next job too.
    SetPrintChoiceAsker([](wxWindow*, bool& bAll) {
        bAll = true;
        return false;
    });
    EXPECT_FALSE(AskPrintChoice(frame, pv));
    EXPECT_FALSE(pv.m_bPrintAllPanes);
    SetPrintChoiceAsker([](wxWindow*, bool& bAll) {
        bAll = !bAll;
        return true;
    });
    EXPECT_TRUE(AskPrintChoice(frame, pv));
    EXPECT_TRUE(pv.m_bPrintAllPanes);

    // An A4 page at 300 dots per inch.
    wxBitmap page(2480, 3508, 24);
    auto pages = [&](bool bAll) {
        pv.m_bPrintAllPanes = bAll;
        wxMemoryDC dc(page);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        CViewerPrintout p(pv);
        p.SetDC(&dc);
        p.SetPPIPrinter(300, 300);
        p.SetPPIScreen(96, 96);
        p.SetPageSizePixels(2480, 3508);
        p.SetPaperRectPixels(wxRect(0, 0, 2480, 3508));
        p.OnPreparePrinting();
        int minPage = 0, maxPage = 0, from = 0, to = 0;
        p.GetPageInfo(&minPage, &maxPage, &from, &to);
        EXPECT_TRUE(p.OnPrintPage(1));
        return std::pair<int, SPrintGeometry>{maxPage, p.GetGeometry()};
    };
    // A graph takes the upper half of a portrait page, on one page.
    const auto graph = pages(false);
    EXPECT_EQ(graph.first, 1);
    EXPECT_LT(graph.second.nPrintHeight, 3508 / 2);
    // A numerical pane prints its table on as many pages as it needs; all plots on one page.
    CViewerTable& table = GiveScoresTable(0);
    ASSERT_TRUE(view->RunCommand(ID_VIEW_NUMERICAL));
    const auto numeric = pages(false);
    EXPECT_GT(numeric.second.nPrintHeight, 3508 / 2);
    EXPECT_EQ(numeric.first,
              TablePageCount(table, numeric.second.nLinesPerPage, numeric.second.nColsPerPage));
    EXPECT_EQ(pages(true).first, 1);
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST_F(ViewerWindowTest, FullScreenDrawsOnTheWholeDisplayUntilAClick)
{
    ASSERT_NE(view, nullptr);
    CViewerView* pv = view->GetActivePaneView();
    ASSERT_NE(pv, nullptr);
    const wxRect display = wxDisplay(0u).GetGeometry();
    wxSize drawn;
    bool bShown = false;
    PaneWnd(0).Refresh();
    PaneWnd(0).Update();
    PumpUntil([&] { return Pane(0).m_nDrawState == REDRAW_COPY; });
    const int32_t x0 = Pane(0).m_State.m_BrowserList.front()->m_nPointX;
    ASSERT_GT(x0, 0);
    frame->CallAfter([&] {
        PumpEvents(10);
        auto* dlg = dynamic_cast<CFullScreenDlg*>(wxWindow::FindWindowByName("viewerFullScreen"));
        if (dlg) {
            bShown = dlg->IsShown();
            drawn = dlg->GetDrawSize();
            SaveScreenshot("viewer-full-screen");
            wxMouseEvent click(wxEVT_LEFT_DOWN);
            click.SetEventObject(dlg);
            dlg->GetEventHandler()->ProcessEvent(click);
        }
    });
    ShowFullScreen(frame, *pv);
    EXPECT_TRUE(bShown);
    EXPECT_EQ(drawn, wxSize(display.width - 1, display.height - 1));
    // The pane's points are where they were.
    EXPECT_EQ(Pane(0).m_State.m_BrowserList.front()->m_nPointX, x0);
    EXPECT_FALSE(Pane(0).m_State.m_bFullScreen);
}

TEST_F(ViewerWindowTest, EscEndsTheFullScreenWindowAndOtherKeysDoNot)
{
    ASSERT_NE(view, nullptr);
    CViewerView* pv = view->GetActivePaneView();
    ASSERT_NE(pv, nullptr);
    std::vector<bool> shownAfter;
    frame->CallAfter([&] {
        PumpEvents(5);
        auto* dlg = dynamic_cast<CFullScreenDlg*>(wxWindow::FindWindowByName("viewerFullScreen"));
        if (!dlg)
            return;
        for (const int key : {int('A'), int(WXK_RETURN), int(WXK_ESCAPE)}) {
            wxKeyEvent e(wxEVT_CHAR_HOOK);
            e.m_keyCode = key;
            e.SetEventObject(dlg);
            dlg->GetEventHandler()->ProcessEvent(e);
            shownAfter.push_back(dlg->IsModal());
        }
    });
    ShowFullScreen(frame, *pv);
    // Only Esc ended the modal window; the pane is back.
    EXPECT_EQ(shownAfter, (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(Pane(0).m_State.m_bFullScreen);
    EXPECT_EQ(wxWindow::FindWindowByName("viewerFullScreen"), nullptr);
}

TEST_F(ViewerWindowTest, TheEscKeyReachesTheFullScreenWindow)
{
    // A real key, not an event sent to the window: the window has to hold the keyboard.
    ASSERT_NE(view, nullptr);
    CViewerView* pv = view->GetActivePaneView();
    ASSERT_NE(pv, nullptr);
    bool bEndedByKey = false;
    frame->CallAfter([&] {
        PumpEvents(10);
        auto* dlg = dynamic_cast<CFullScreenDlg*>(wxWindow::FindWindowByName("viewerFullScreen"));
        ASSERT_NE(dlg, nullptr);
        wxUIActionSimulator().Char(WXK_ESCAPE);
        bEndedByKey = PumpUntil([&] { return !dlg->IsModal(); });
        if (!bEndedByKey)
            dlg->EndModal(wxID_CANCEL);
    });
    ShowFullScreen(frame, *pv);
    EXPECT_TRUE(bEndedByKey);
    EXPECT_EQ(wxWindow::FindWindowByName("viewerFullScreen"), nullptr);
}

TEST_F(ViewerWindowTest, TheToolBarOffersTheLevelsOfAClassification)
{
    auto* bar = new wxAuiToolBar(frame, wxID_ANY);
    FillViewerToolBar(bar);
    wxChoice* choice = GetSignificanceChoice();
    ASSERT_NE(choice, nullptr);
    // The scores do not depend on a level: no entries, disabled.
    BindSignificanceChoice(&Util());
    EXPECT_EQ(choice->GetCount(), 0u);
    EXPECT_FALSE(choice->IsEnabled());

    viewer_test::RegisterClasses();
    ASSERT_NE(
        core->NewViewerDocument(viewer_test::MakeOliveOilClassification(tmp.path().string()), "oliveoil"),
        nullptr);
    PumpEvents();
    auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
    auto* cls = child ? dynamic_cast<CViewerWxView*>(child->GetView()) : nullptr;
    ASSERT_NE(cls, nullptr);
    CViewerFrameUtil& util = cls->GetSplit()->GetUtil();
    ASSERT_EQ(util.GetResultType(), 1031);
    BindSignificanceChoice(&util);
    ASSERT_EQ(choice->GetCount(), 7u);
    EXPECT_EQ(choice->GetString(0), "None");
    EXPECT_EQ(choice->GetSelection(), util.GetSignificanceLevel());
    // The classification table has no "None": level 0 becomes 5 %.
    util.SetSignificanceLevel(0);
    util.GetActiveSubView()->SetPlotID(62);
    RefreshSignificanceChoice();
    ASSERT_EQ(choice->GetCount(), 6u);
    EXPECT_EQ(choice->GetStringSelection(), "5%");
    EXPECT_EQ(util.GetSignificanceLevel(), 4);
    // Choosing an entry sets its level.
    wxCommandEvent e(wxEVT_CHOICE, choice->GetId());
    e.SetEventObject(choice);
    e.SetInt(1);
    choice->GetEventHandler()->ProcessEvent(e);
    EXPECT_EQ(util.GetSignificanceLevel(), 2);
    EXPECT_EQ(choice->GetStringSelection(), "0.5%");
}

TEST_F(ViewerWindowTest, SettingsAndPaletteNoticesReachEveryPane)
{
    ASSERT_NE(view, nullptr);
    PaneWnd(0).Refresh();
    PaneWnd(0).Update();
    ASSERT_TRUE(PumpUntil([&] { return Pane(0).m_nDrawState == REDRAW_COPY; }));
    CViewerDoc& doc = view->GetModel()->GetViewer();
    tmpl.NotifyViewerSettingsChanged(0);
    EXPECT_EQ(Pane(0).m_nDrawState, REDRAW_COPY);
    EXPECT_FALSE(doc.GetModifiedState(2));
    tmpl.NotifyViewerSettingsChanged(SETTINGS_COLOURS);
    EXPECT_EQ(Pane(0).m_nDrawState, REDRAW_DRAW);
    EXPECT_TRUE(doc.GetModifiedState(2));
    ASSERT_TRUE(PumpUntil([&] { return Pane(0).m_nDrawState == REDRAW_COPY; }));
    // New system colours draw the panes again.
    wxSysColourChangedEvent colours;
    view->GetSplit()->GetEventHandler()->ProcessEvent(colours);
    EXPECT_EQ(Pane(0).m_nDrawState, REDRAW_DRAW);
    tmpl.NotifyPaletteChanged(PALETTE_REALISED);
    EXPECT_TRUE(PumpUntil([&] { return Pane(0).m_nDrawState == REDRAW_COPY; }));
}

/// A layout that asks its frame to close while it draws.
class CClosingLayout : public CLayout {
public:
    static inline std::function<void()> onPlot;
    void CalcPlotRange() override {}
    bool PreInitPlot() override { return true; }
    void InitPlotView() override {}
    void PlotIDLine() override {}
    void DrawFrame() override {}
    void Plot() override
    {
        if (onPlot)
            onPlot();
    }
    void PostPlot() override {}
};

TEST_F(ViewerWindowTest, AFrameStaysOpenWhileItsPaneDraws)
{
    CScopedLayoutEntry closing(
        PT_2V, PL_ANY, [] { return std::make_unique<CClosingLayout>(); }, true);
    ASSERT_NE(core->NewViewerDocument(viewer_test::MakeOliveOilPca(), "oliveoil"), nullptr);
    PumpEvents();
    auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
    auto* v = child ? dynamic_cast<CViewerWxView*>(child->GetView()) : nullptr;
    ASSERT_NE(v, nullptr);
    CSubView& pane = *v->GetSplit()->GetUtil().GetSubView(0);
    ASSERT_TRUE(PumpUntil([&] { return pane.m_nDrawState == REDRAW_COPY; }));
    bool bClosed = true, bDrawing = false;
    int plots = 0;
    CClosingLayout::onPlot = [&] {
        ++plots;
        bDrawing = v->IsDrawing();
        bClosed = child->Close(false);
    };
    v->RedrawPlot();
    EXPECT_TRUE(PumpUntil([&] { return plots > 0 && pane.m_nDrawState == REDRAW_COPY; }));
    CClosingLayout::onPlot = {};
    EXPECT_TRUE(bDrawing);
    EXPECT_FALSE(bClosed);
    EXPECT_EQ(frame->GetActiveChild(), child);
    // Once the drawing has ended the frame closes (No to the unsaved result's question).
    EXPECT_FALSE(v->IsDrawing());
    hooks.AnswerNextBox(plat::IDNO);
    EXPECT_TRUE(child->Close(false));
    PumpEvents();
}

} // namespace
} // namespace test
