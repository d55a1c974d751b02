// The help book's topics of libraries of one's own, as a person meets them: Help > Help Topics and
// the contents' entries of the page and of the curve resolution and clustering topics; the Help
// buttons of "User-Defined Transformation", "User-Defined Analysis", "User Defined Import (UDI)",
// "Register New UDI" and "UnRegister UDI". A PNG of each page goes to build/test-screens/.

#include "HelpWalk.h"
#include "ShellFixture.h"

#include "appcore/ProgramClasses.h"
#include "datatable/RawData.h"
#include "editing/StdEditorDoc.h"
#include "impexp/ImpExpHandler.h"
#include "matrix/Matrix.h"
#include "support/ui/UserWalk.h"
#include "udplugin/UdiHandlers.h"
#include "ui/editdlgs/EditDlgWx.h"
#include "ui/editdlgs/TransformDlgsWx.h"
#include "ui/editor/UdiDlgWx.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <wx/treectrl.h>

namespace test {
namespace {

/// The first tree control below `w` (the help window's contents), or null.
wxTreeCtrl* FindTree(wxWindow& w)
{
    if (auto* t = dynamic_cast<wxTreeCtrl*>(&w))
        return t;
    for (wxWindow* c : w.GetChildren())
        if (wxTreeCtrl* t = FindTree(*c))
            return t;
    return nullptr;
}

/// The item of `tree` below `from` whose text is `sText`, or an invalid item.
wxTreeItemId FindItem(wxTreeCtrl& tree, const wxTreeItemId& from, const std::string& sText)
{
    if (tree.GetItemText(from).utf8_string() == sText)
        return from;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree.GetFirstChild(from, cookie); c.IsOk(); c = tree.GetNextChild(from, cookie))
        if (wxTreeItemId found = FindItem(tree, c, sText); found.IsOk())
            return found;
    return {};
}

/// The page and anchor the book shows, "" when it is not open.
std::string OpenedTopic(CMainFrame& frame)
{
    wxHtmlHelpController* h = frame.GetHelp().GetController();
    if (!h || !h->GetFrame() || !h->GetFrame()->IsShown() || !h->GetHelpWindow())
        return {};
    wxHtmlWindow* html = h->GetHelpWindow()->GetHtmlWindow();
    const std::string page = html->GetOpenedPage().AfterLast(':').AfterLast('/').utf8_string();
    const std::string anchor = html->GetOpenedAnchor().utf8_string();
    return anchor.empty() ? page : page + "#" + anchor;
}

/// Chooses the menu item, clicks Help in the dialog titled `sTitle` it opens and closes that with
/// Cancel; the topic the book showed.
std::string HelpOfMenuDialog(CMainFrame& frame, const std::vector<std::string>& menu,
                             const std::string& sTitle, const std::string& sShot)
{
    std::string page;
    ModalAnswer dlg(sTitle, [&](wxDialog& d) {
        PumpEvents(5);
        wxWindow* help = d.FindWindow(wxID_HELP);
        ASSERT_NE(help, nullptr);
        page = PageOfHelp(
            frame, [&] { Click(*help); }, sShot);
        ClickLabel(d, "Cancel");
    });
    EXPECT_TRUE(ChooseMenu(frame, menu));
    EXPECT_TRUE(dlg.Done()) << sTitle;
    return page;
}

class UserDefHelpUiTest : public ShellFixture {
protected:
    UserDefHelpUiTest()
    {
        InstallEditDialogsWx();
        // As the program wires them: Help shows the book at the dialog's context.
        SetEditDlgHelp([this](int32_t n) { frame->GetHelp().DisplayContext(n); });
    }
    ~UserDefHelpUiTest() override { SetEditDlgHelp({}); }

    DialogWatchdog watchdog{180000};
};

TEST_F(UserDefHelpUiTest, TheContentsOpenThePageOfOwnLibrariesAndTheTopicsOfTotals)
{
    ASSERT_TRUE(ChooseMenu(*frame, {"Help", "Help Topics"}));
    ASSERT_TRUE(PumpUntil([&] { return !OpenedTopic(*frame).empty(); }));
    wxHtmlHelpController* h = frame->GetHelp().GetController();
    // Made large, as a reader does, to show whole sections in the pictures.
    h->GetFrame()->SetSize(h->GetFrame()->GetPosition().x, 0, 1200, 1000);
    PumpEvents(5);
    wxTreeCtrl* tree = FindTree(*h->GetFrame());
    ASSERT_NE(tree, nullptr);
    const struct {
        const char* sEntry;
        const char* sTopic;
        const char* sShot;
    } entries[] = {
        {"User-defined transformations, imports and components", "userdefined.html", "help-userdefined"},
        {"Registered components and libraries", "userdefined.html#components", "help-userdefined-components"},
        {"User-Defined Transformation", "userdefined.html#transformation", "help-userdefined-transformation"},
        {"User-Defined Analysis", "userdefined.html#analysis", "help-userdefined-analysis"},
        {"User Defined Import (UDI)", "userdefined.html#import", "help-userdefined-import"},
        {"Registering import libraries", "userdefined.html#udi", "help-userdefined-udi"},
        {"Multivariate Curve Resolution (MCR)", "analyses.html#mcr", "help-mcr"},
        {"Clustering - KMeans", "analyses.html#clustering", "help-clustering"},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.sEntry);
        const wxTreeItemId item = FindItem(*tree, tree->GetRootItem(), e.sEntry);
        ASSERT_TRUE(item.IsOk());
        tree->EnsureVisible(item);
        PumpEvents(5);
        wxRect r;
        ASSERT_TRUE(tree->GetBoundingRect(item, r, true));
        // On the entry's first letters: a long title runs past the narrow contents.
        ClickAt(*tree, r.x + std::min(r.width / 2, 20), r.y + r.height / 2);
        EXPECT_TRUE(PumpUntil([&] { return OpenedTopic(*frame) == e.sTopic; })) << OpenedTopic(*frame);
        PumpEvents(5);
        EXPECT_FALSE(SaveScreenshot(e.sShot).empty());
    }
    h->GetFrame()->Close();
    PumpEvents();
}

TEST_F(UserDefHelpUiTest, TheUserDefinedDialogsHelpOpensTheirTopics)
{
    CStdEditorDoc* doc = OpenSavedTable(
        "plain.00D", 2, 3, [](int32_t j, int32_t i) { return float(i + j); }, true);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(HelpOfMenuDialog(*frame, {"Modify", "Transform", "User-defined..."},
                               "User-Defined Transformation", "help-userdef-transformation-dialog"),
              "userdefined.html#transformation");

    // The analysis opens over a three-way table.
    const std::string cube =
        SaveThreeWayTable("cube.70D", 2, 2, 4, [](int32_t j, int32_t i) { return float(i * j); });
    ASSERT_NE(frame->OpenFile(cube), nullptr);
    PumpEvents();
    EXPECT_EQ(HelpOfMenuDialog(*frame, {"Task", "User-defined Analysis..."}, "User-Defined Analysis",
                               "help-userdef-analysis-dialog"),
              "userdefined.html#analysis");
}

class UdiHelpUiTest : public LoginShellFixture {
protected:
    UdiHelpUiTest()
    {
        RegisterProgramClasses();
        InstallUdiHandlers();
        InstallUdiImportDialog();
        CreateImpExpHandlers();
    }
    ~UdiHelpUiTest() override
    {
        Stop();
        SetUdiDlgHelp({});
        DestroyImpExpHandlers();
        SetUdiLibraryChooser(nullptr);
        SetHandlerFactory(EHandlerTable::Import, 32, nullptr);
        SetHandlerFactory(EHandlerTable::Import, 35, nullptr);
    }
    DialogWatchdog watchdog;
};

TEST_F(UdiHelpUiTest, TheSupervisorsRegistrationDialogsHelpOpensTheirTopic)
{
    Start(CAppCore::SUPERVISOR_NAME);
    EXPECT_EQ(HelpOfMenuDialog(*frame, {"File", "UDI", "Register New UDI..."}, "Register New UDI",
                               "help-udi-register"),
              "userdefined.html#udi");
    EXPECT_EQ(HelpOfMenuDialog(*frame, {"File", "UDI", "Unregister UDI..."}, "UnRegister UDI",
                               "help-udi-unregister"),
              "userdefined.html#udi");
}

TEST_F(UdiHelpUiTest, TheImportChoiceHelpOpensItsTopic)
{
    Start("Anna Berg");
    // As the program wires it: the dialog's Help shows the book at its context.
    SetUdiDlgHelp([this](int32_t n) { frame->GetHelp().DisplayContext(n); });
    EXPECT_EQ(HelpOfMenuDialog(*frame, {"File", "Import", "User Defined Import (UDI)..."},
                               "User Defined Import (UDI)", "help-udi-import"),
              "userdefined.html#import");
}

} // namespace
} // namespace test
