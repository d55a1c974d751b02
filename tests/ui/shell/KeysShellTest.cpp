// The keys of the main window as a newcomer presses them: each shortcut of the menus the user sees
// means one command, F1 opens the help of the active window, the grid takes the keyboard after
// New, Open and Import, Delete deletes the selected rows through Edit > Delete (and Undo brings
// them back), Esc closes the Tip of the Day.

#include "ShellFixture.h"

#include "appcore/AppCommands.h"
#include "appcore/ImportFilters.h"
#include "editing/ClipTasks.h"
#include "editing/StdEditorDoc.h"
#include "grid/GridController.h"
#include "impexp/ImpExpHandler.h"
#include "support/ui/ModalWatch.h"
#include "ui/editor/EditorWx.h"
#include "ui/editor/GridWnd.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ShellSmallDlgs.h"
#include "ui/viewer/ViewerWx.h"
#include "viewing/ViewerView.h"

#include <wx/docmdi.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <map>
#include <memory>

namespace test {
namespace {

/// Every shortcut of a menu bar with the labels of the items that carry it.
void CollectKeys(wxMenu& menu, std::multimap<std::string, std::string>& keys)
{
    // Goes down into submenus by recursion, so a shortcut at any depth lands in the same map. An
    // entry that opens a submenu is not looked at for a shortcut of its own.
    for (wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSubMenu()) {
            CollectKeys(*item->GetSubMenu(), keys);
            continue;
        }
        // GetAccel returns a new object that the caller owns, or null for an item without a
        // shortcut; the unique_ptr frees it on each turn of the loop.
        std::unique_ptr<wxAcceleratorEntry> a(item->GetAccel());
        // The multimap keeps every label under an equal key, where a plain map would drop the
        // second and hide the very clash that Twice looks for. The key is wxWidgets' own spelling,
        // such as "Ctrl+F", and LabelOf must be asked with exactly that.
        if (a && a->IsOk())
            keys.emplace(a->ToString().utf8_string(), item->GetItemLabelText().utf8_string());
    }
}

std::multimap<std::string, std::string> KeysOf(wxMenuBar& bar)
{
    std::multimap<std::string, std::string> keys;
    // Covers just the bar it is given, so a test has to collect again once another window brings
    // its own menus.
    for (size_t i = 0; i < bar.GetMenuCount(); ++i)
        CollectKeys(*bar.GetMenu(i), keys);
    return keys;
}

/// The shortcuts given to more than one item, as "key: label, label".
std::vector<std::string> Twice(const std::multimap<std::string, std::string>& keys)
{
    std::vector<std::string> out;
    // upper_bound jumps past all entries of the current key, so each shortcut is visited once
    // however many items carry it. Items "Find" and "Go" both on Ctrl+F give the single line
    // "Ctrl+F: Find Go".
    for (auto it = keys.begin(); it != keys.end(); it = keys.upper_bound(it->first)) {
        if (keys.count(it->first) < 2)
            continue;
        std::string s = it->first + ":";
        // Entries with equal keys keep their order of insertion, so the labels come out in menu
        // order.
        auto [b, e] = keys.equal_range(it->first);
        for (auto i = b; i != e; ++i)
            s += " " + i->second;
        out.push_back(s);
    }
    return out;
}

std::string LabelOf(const std::multimap<std::string, std::string>& keys, const std::string& key)
{
    // With several entries under one key, find may return any of them, so the answer is definite
    // only once Twice has come back empty; the test checks that first. An unknown key gives "".
    const auto it = keys.find(key);
    return it == keys.end() ? std::string() : it->second;
}

// Fixture with the steps the key tests share: making a table file, finding the active view,
// pressing keys in the main window, reading the help window. The views are looked up afresh on
// each call, because the active child changes as the tests open and close files.
class KeysShellTest : public ShellFixture {
protected:
    ~KeysShellTest() override
    {
        // The tests install lambdas that refer to their own locals, which are gone by now, so the
        // askers are emptied. This destructor runs before that of ShellFixture, so the documents
        // are already marked unmodified when the base class is torn down.
        SetGoToAsker({});
        SetNewTableAsker({});
        SetImportFileChooser({});
        // The manager's list holds result documents too; the cast passes over those, and the
        // second test over an editor document that has no model.
        for (wxObject* o : wxDocManager::GetDocumentManager()->GetDocuments())
            if (auto* d = dynamic_cast<CEditorWxDoc*>(o); d && d->GetEditorModel())
                d->GetEditorModel()->ClearModified();
    }
    std::string TableFile(const std::string& name, int32_t nCols, int32_t nRows)
    {
        const std::string p = tmp.File(name);
        CStdEditorDoc doc;
        doc.CreateGridData(nCols, nRows, true);
        // A failure here is recorded without ending the function, since a fatal assertion cannot
        // be used where a value is returned.
        EXPECT_TRUE(doc.OnSaveDocument(p));
        doc.PrepareClose();
        return p;
    }
    CEditorWxView* EditorView() const
    {
        // Null when no child is open and also when the active one shows something other than a
        // table, so a non-null result proves that a table is in front.
        auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
        return child ? dynamic_cast<CEditorWxView*>(child->GetView()) : nullptr;
    }
    CViewerWxView* ViewerView() const
    {
        auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
        return child ? dynamic_cast<CViewerWxView*>(child->GetView()) : nullptr;
    }
    /// The page the help window shows, "" when it is not open.
    std::string HelpPage()
    {
        wxHtmlHelpController* help = frame->GetHelp().GetController();
        // The checks run from the outside in, since each object may be missing before the first
        // help request. IsShown matters as well: CloseHelp merely hides the frame, which keeps its
        // last page.
        if (!help || !help->GetFrame() || !help->GetFrame()->IsShown() || !help->GetHelpWindow())
            return {};
        const wxString page = help->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage();
        // Cuts a location down to its file name: "file:/help/editor.html#top" becomes
        // "/help/editor.html#top", then "editor.html#top", then "editor.html".
        return page.AfterLast(':').AfterLast('/').BeforeFirst('#').utf8_string();
    }
    void CloseHelp()
    {
        // Once hidden, the window makes HelpPage return "", so a later F1 that does nothing cannot
        // pass on the page left from before.
        if (wxHtmlHelpController* help = frame->GetHelp().GetController(); help && help->GetFrame())
            help->GetFrame()->Hide();
        PumpEvents();
    }
    /// Presses a key with the main window in front.
    void Press(int key, int modifiers = wxMOD_NONE)
    {
        // Simulated keys go to whichever window has the keyboard, as real ones do; raising the
        // frame and pumping first lets the activation take effect before the key is sent.
        frame->Raise();
        PumpEvents();
        wxUIActionSimulator().Char(key, modifiers);
        PumpEvents(8);
    }
    /// Runs `act` and ends the modal dialog it shows; returns that dialog's name and title
    /// ("name/title"), "" when none showed.
    std::string ModalShownBy(const std::function<void()>& act)
    {
        std::string shown;
        const DialogsAnswered expected("");
        // A modal dialog keeps act() from returning, but its event loop still serves timers; so
        // this one looks for the dialog every 100 ms and ends it from inside.
        wxTimer t;
        t.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (wxDialog* d = ModalDialog(); d && shown.empty()) {
                // Name and title are taken while the dialog is open. An untitled one leaves the
                // part after the slash empty, as in "viewerFullScreen/". Once `shown` is filled,
                // later ticks do nothing.
                shown = d->GetName().utf8_string() + "/" + d->GetTitle().utf8_string();
                d->EndModal(wxID_CANCEL);
            }
        });
        t.Start(100);
        act();
        // Covers an act() that returns before its dialog appears, as a key press may. If none
        // comes, the result stays "".
        PumpUntil([&] { return !shown.empty(); });
        t.Stop();
        return shown;
    }
    /// The menu bar the user sees: the active tab's own, else the main window's.
    wxMenuBar& ShownMenuBar() const
    {
        // A child without a menu bar of its own falls back to the frame's, as does the state with
        // no child open.
        wxMDIChildFrame* child = frame->GetActiveChild();
        wxMenuBar* own = child ? child->GetMenuBar() : nullptr;
        return own ? *own : *frame->GetMenuBar();
    }
    bool GridHasFocus() const
    {
        // The grid window is tested for null before the comparison; otherwise no focus at all and
        // no grid window would compare as equal and count as focus.
        CEditorWxView* v = EditorView();
        return v && v->GetEditorWnd() && wxWindow::FindFocus() == v->GetEditorWnd();
    }
};

TEST_F(KeysShellTest, EachShortcutOfTheMenusTheUserSeesMeansOneCommand)
{
    ASSERT_NE(frame->OpenFile(TableFile("wine.00D", 3, 4)), nullptr);
    PumpEvents();
    ASSERT_NE(EditorView(), nullptr);
    auto keys = KeysOf(ShownMenuBar());
    EXPECT_TRUE(Twice(keys).empty()) << ::testing::PrintToString(Twice(keys));
    EXPECT_EQ(LabelOf(keys, "Ctrl+F"), "Find/Replace...");
    EXPECT_EQ(LabelOf(keys, "Ctrl+G"), "Go To...");
    EXPECT_EQ(LabelOf(keys, "Ctrl+N"), "New...");
    EXPECT_EQ(LabelOf(keys, "Ctrl+U"), "Veltrane Results...");

    const std::string result = tmp.File("wine.11D");
    SmallPca()->SaveToFile(result);
    ASSERT_NE(frame->OpenFile(result), nullptr);
    PumpEvents();
    CViewerWxView* viewer = ViewerView();
    ASSERT_NE(viewer, nullptr);
    // Collected anew, because the viewer shows other menus: the same Ctrl+F, Ctrl+G and Ctrl+U now
    // stand for other commands than in the table.
    keys = KeysOf(ShownMenuBar());
    EXPECT_TRUE(Twice(keys).empty()) << ::testing::PrintToString(Twice(keys));
    EXPECT_EQ(LabelOf(keys, "Ctrl+F"), "Full Screen");
    EXPECT_EQ(LabelOf(keys, "Ctrl+G"), "Graphical");
    EXPECT_EQ(LabelOf(keys, "Ctrl+U"), "Unmark All");

    // The keys reach their commands: Ctrl+F shows the viewer's plot on the whole screen, in the
    // table it finds and replaces; Ctrl+G in the table asks where to go.
    EXPECT_EQ(ModalShownBy([&] { Press('F', wxMOD_CONTROL); }), "viewerFullScreen/")
        << "Ctrl+F in a viewer: Full Screen";
    // The viewer is active and the table is the only other child, standing at the front of this
    // list; the assertion below confirms that the table came forward.
    frame->GetChildrenByActivation().front()->Activate();
    PumpEvents();
    ASSERT_NE(EditorView(), nullptr);
    keys = KeysOf(ShownMenuBar());
    EXPECT_EQ(LabelOf(keys, "Ctrl+F"), "Find/Replace...");
    int nReplace = 0;
    // Counts the calls in place of a dialog, so the key is shown to reach the command exactly
    // once. It refers to nReplace and is removed right after the key press.
    SetReplaceAsker([&](SReplaceChoice&, CReplaceSession&) { ++nReplace; });
    Press('F', wxMOD_CONTROL);
    SetReplaceAsker({});
    EXPECT_EQ(nReplace, 1) << "Ctrl+F in a table: Find/Replace";
    int nGoTo = 0;
    SetGoToAsker([&](wxWindow*, SGoToRequest&) {
        ++nGoTo;
        return false;
    });
    Press('G', wxMOD_CONTROL);
    EXPECT_EQ(nGoTo, 1) << "Ctrl+G in a table: Go To";
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST_F(KeysShellTest, F1OpensTheHelpOfTheActiveWindow)
{
    Press(WXK_F1);
    EXPECT_EQ(HelpPage(), "commands.html") << "the main window";
    EXPECT_FALSE(SaveScreenshot("keys-f1-main-window").empty());
    CloseHelp();

    ASSERT_NE(frame->OpenFile(TableFile("wine.00D", 3, 4)), nullptr);
    PumpEvents();
    Press(WXK_F1);
    EXPECT_EQ(HelpPage(), "editor.html") << "a data table";
    EXPECT_FALSE(SaveScreenshot("keys-f1-table").empty());
    CloseHelp();

    const std::string result = tmp.File("wine.11D");
    SmallPca()->SaveToFile(result);
    ASSERT_NE(frame->OpenFile(result), nullptr);
    PumpEvents();
    Press(WXK_F1);
    EXPECT_EQ(HelpPage(), "viewer.html") << "a result's plot";
    // The help context must be that of the active pane's plot, not one shared by the whole viewer;
    // the next check places it in the range kept for plots.
    EXPECT_EQ(frame->ActiveHelpContext(), ViewerView()->GetActivePaneView()->GetHelpContext());
    EXPECT_GE(frame->ActiveHelpContext(), appcmd::HELP_CONTEXT_PLOTS_FIRST);
    CloseHelp();
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST_F(KeysShellTest, TheGridHasTheKeyboardAfterNewOpenAndImport)
{
    // New through its dialog, OK pressed.
    OnNextModal([](wxDialog* d) { d->EndModal(wxID_OK); });
    EXPECT_TRUE(frame->RunCommand(shell::ID_FILE_NEW));
    // The new table's view may come up only after the command has returned, and the checks below
    // need it.
    ASSERT_TRUE(PumpUntil([&] { return EditorView() != nullptr; }));
    PumpEvents(10);
    EXPECT_TRUE(GridHasFocus()) << "after New";
    // The keys move its cursor at once.
    Press(WXK_DOWN);
    // One Down moves the cursor from column 1, row 1 to column 1, row 2; with the focus elsewhere
    // the key would have left it in place.
    EXPECT_EQ(EditorView()->GetRenderer()->GetCursorPos(), (SGridPos{1, 2}));

    ASSERT_NE(frame->OpenFile(TableFile("wine.00D", 3, 4)), nullptr);
    PumpEvents(10);
    EXPECT_TRUE(GridHasFocus()) << "after Open";

    // The import command needs the handlers, so they are made before it runs and destroyed at the
    // end, after the children have been closed.
    CreateImpExpHandlers();
    const std::string csv = std::string(VELTRANE_SOURCE_DIR) + "/tests/editing/reference/import_minimal.csv";
    // Takes the place of the file dialog: it writes the path into s and returns true to accept it.
    SetImportFileChooser([&](CFileFilterManager&, std::string& s) {
        s = csv;
        return true;
    });
    // Every table left from New and Open has to go, or EditorView could find one of those and the
    // focus check would pass without an import. Close(true) lets no window refuse.
    frame->GetChildrenByActivation().back()->Close(true);
    PumpEvents();
    for (wxMDIChildFrame* f : frame->GetChildrenByActivation())
        f->Close(true);
    PumpEvents();
    EXPECT_TRUE(frame->RunCommand(ID_FILE_IMPORT_ASCII));
    PumpEvents(10);
    ASSERT_NE(EditorView(), nullptr);
    EXPECT_TRUE(GridHasFocus()) << "after Import";
    // The editor documents are marked unmodified before their frames are closed in the next step.
    for (wxMDIChildFrame* f : frame->GetChildrenByActivation())
        if (CCoreDoc* d = CMainFrame::CoreDocOf(f))
            if (auto* e = dynamic_cast<CStdEditorDoc*>(d))
                e->ClearModified();
    frame->CloseAllChildFrames();
    PumpEvents();
    DestroyImpExpHandlers();
}

TEST_F(KeysShellTest, DeleteRemovesTheSelectedRowsAndUndoBringsThemBack)
{
    ASSERT_NE(frame->OpenFile(TableFile("wine.00D", 3, 5)), nullptr);
    PumpEvents();
    CEditorWxView* view = EditorView();
    ASSERT_NE(view, nullptr);
    CStdEditorDoc* doc = view->GetModel();
    CEditorWnd* wnd = view->GetEditorWnd();
    // Set by hand because this test is about Delete, not about where the focus lands after
    // opening.
    wnd->SetFocus();
    // Only the cursor: nothing to delete.
    Press(WXK_DELETE);
    EXPECT_EQ(doc->GetRawData()->GetNumSam(), 5);
    // Rows 2 and 3 selected by their numbers.
    wxUIActionSimulator sim;
    CGridRenderer* r = view->GetRenderer();
    // Only the vertical place of row 2 is used from this cell; the click itself goes to the row's
    // number at xNumber.
    const SGridRect row2 = r->GridRectToClientRect({1, 2, 1, 2});
    const int xNumber = r->NameW() + 5; // the row numbers stand right of the names
    sim.MouseMove(wnd->ClientToScreen(wxPoint(xNumber, row2.top + 5)));
    PumpEvents(3);
    sim.MouseClick();
    PumpEvents(3);
    // A plain click on row 2 followed by a Shift click on row 3 selects the range between them.
    // The second point lies one row height lower: with a top of 60 and rows of 18 pixels the
    // clicks fall at 65 and 83.
    sim.KeyDown(WXK_SHIFT);
    sim.MouseMove(wnd->ClientToScreen(wxPoint(xNumber, row2.top + 5 + row2.Height())));
    PumpEvents(3);
    sim.MouseClick();
    sim.KeyUp(WXK_SHIFT);
    PumpEvents(5);
    // Fatal, because the row counts after Delete and Undo mean nothing unless exactly two rows are
    // selected: 5 - 2 = 3, then 5 again.
    ASSERT_EQ(r->GetNumSelectedRows(), 2);
    EXPECT_FALSE(SaveScreenshot("keys-delete-rows-selected").empty());
    Press(WXK_DELETE);
    EXPECT_EQ(doc->GetRawData()->GetNumSam(), 3) << "Delete: Edit > Delete of the selected rows";
    EXPECT_FALSE(SaveScreenshot("keys-delete-rows-deleted").empty());
    Press('Z', wxMOD_CONTROL);
    EXPECT_EQ(doc->GetRawData()->GetNumSam(), 5) << "Ctrl+Z: Undo";
    EXPECT_FALSE(SaveScreenshot("keys-delete-rows-undone").empty());
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST_F(KeysShellTest, EscClosesTheTipOfTheDay)
{
    bool bShown = false;
    // Registered before the command, which shows the tip as a modal dialog. The flag set inside
    // proves that the handler ran and met the right dialog, not merely that nothing was left open.
    OnNextModal([&](wxDialog* d) {
        bShown = d->GetTitle() == "Tip of the Day";
        EXPECT_FALSE(SaveScreenshot("keys-tip-of-the-day").empty());
        // The key is only queued by the simulator; the pump below delivers it while the dialog is
        // still running, so IsModal then tells whether Esc worked.
        wxUIActionSimulator().Char(WXK_ESCAPE);
        PumpEvents(5);
        // Still open: the test closes it, and fails.
        if (d->IsModal()) {
            ADD_FAILURE() << "Esc did not close the Tip of the Day";
            d->EndModal(wxID_CANCEL);
        }
    });
    EXPECT_TRUE(frame->RunCommand(shell::ID_HELP_TIP_OF_THE_DAY));
    EXPECT_TRUE(bShown);
    EXPECT_EQ(ModalDialog(), nullptr);
}

} // namespace
} // namespace test
