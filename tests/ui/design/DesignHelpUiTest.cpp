// Help in the design wizard as a person meets it: the wizard's Help button on each page, Help of
// "Delete Design Variable" on the road that extends a fraction, Help of the variable dialogs on
// the road of a new design, and Help of "Print Lab Report" from File > Print Lab Report...; each
// opens the help book at its own topic.

#include "../shell/ShellFixture.h"

#include "../shell/HelpWalk.h"
#include "WizardWalk.h"
#include "design/BaseDesign.h"
#include "design/DesignDlgs.h"
#include "editing/StdEditorDoc.h"
#include "support/TempDir.h"
#include "support/ui/UserWalk.h"
#include "tests/design/RecordFixture.h"
#include "tests/ui/PollTimer.h"
#include "ui/controls/ExtControls.h"
#include "ui/design/DesignHelpWx.h"
#include "ui/shell/ShellServices.h"

#include <wx/dialog.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/wizard.h>

#include <functional>
#include <string>

namespace test {
namespace {

class DesignHelpUiTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // As the program wires it: Help shows the book at the context.
        SetDesignDlgHelp([this](int32_t n) { frame->GetHelp().DisplayContext(n); });
    }
    void TearDown() override
    {
        SetDesignDlgHelp({});
        ShellFixture::TearDown();
    }
    /// Clicks `help` and gives the page and anchor the book then shows ("" when it did not
    /// open), with a picture of the screen; the book is closed again.
    std::string PageOfHelp(wxWindow& help, const std::string& sShot)
    {
        std::string page;
        // Over a modal dialog the book's window holds the input until it closes.
        CPoll book([&] {
            wxHtmlHelpController* h = frame->GetHelp().GetController();
            if (!h || !h->GetFrame() || !h->GetFrame()->IsShown() || !h->GetHelpWindow())
                return false;
            wxHtmlWindow* html = h->GetHelpWindow()->GetHtmlWindow();
            page = (html->GetOpenedPage().AfterLast(':') + "#" + html->GetOpenedAnchor()).utf8_string();
            SaveScreenshot(sShot);
            h->GetFrame()->Close();
            return true;
        });
        if (!Click(help))
            return {};
        PumpUntil([&] { return book.bDone; });
        PumpEvents(5);
        return page;
    }
};

TEST_F(DesignHelpUiTest, TheWizardsPagesAndDeleteDesignVariableOpenTheirTopics)
{
    DialogWatchdog watchdog(90000);
    TempDir dir;
    const std::string path = SaveFraction(dir);
    std::vector<std::string> pages;
    bool bDeleteAsked = false;
    // F1 in the page, then the wizard's Help button: both open the page's topic.
    const auto help = [&](wxDialog& w, const std::string& sShot) {
        const auto [f1, button] = HelpOf(*frame, w, sShot);
        EXPECT_EQ(f1, button) << Title(w);
        pages.push_back(button);
    };
    ModalAnswer method("Design Wizard - Select Method to Use", [&](wxDialog& w) {
        PumpEvents();
        help(w, "design-help-1-method");
        ASSERT_TRUE(ChooseOption(w, "Extend Existing Design"));
        PumpEvents();
        Click(*w.FindWindow(wxID_FORWARD));
    });
    ModalAnswer road("Design Wizard - Select Existing Design", [&](wxDialog& w) {
        PumpEvents();
        help(w, "design-help-2-existing");
        wxWindow* edit = Page(w).FindWindow(1176);
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(TypeInto(*edit, path));
        wxUIActionSimulator sim;
        sim.Char(WXK_RETURN);
        ASSERT_TRUE(PumpUntil([&] { return w.FindWindow(wxID_FORWARD)->IsEnabled(); }));
        PumpEvents(5);
        ASSERT_TRUE(NextTo(w, "Design Wizard - Extend a Fractional Factorial Design"));
        help(w, "design-help-3-extension");
        ASSERT_TRUE(ChooseOption(w, "Extend to Full Factorial Design"));
        ASSERT_TRUE(NextTo(w, "Design Wizard - Define Design Variables"));
        PumpEvents();
        help(w, "design-help-4-variables");
        ASSERT_TRUE(ClickRow(Page(w), 1061, 3));
        ModalAnswer del("Delete Design Variable", [&](wxDialog& d) {
            PumpEvents();
            wxWindow* b = FindByLabel(d, "Help");
            ASSERT_NE(b, nullptr);
            pages.push_back(PageOfHelp(*b, "design-help-5-delete-variable"));
            bDeleteAsked = true;
            Click(*d.FindWindow(wxID_CANCEL));
        });
        ASSERT_TRUE(ClickLabel(Page(w), "Delete"));
        ASSERT_TRUE(PumpUntil([&] { return del.Done(); }));
        PumpEvents();
        w.EndModal(wxID_CANCEL);
    });
    EXPECT_TRUE(ChooseMenu(*frame, {"File", "New Design..."}));
    PumpUntil([&] { return road.Done(); });
    EXPECT_TRUE(method.Done());
    EXPECT_TRUE(bDeleteAsked);
    EXPECT_EQ(pages,
              (std::vector<std::string>{"design.html#method", "design.html#existing", "design.html#extension",
                                        "design.html#extdesignvars", "design.html#deletevar"}));
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << "message shown: " << b.text;
}

TEST_F(DesignHelpUiTest, TheVariableDialogsOpenTheirTopics)
{
    DialogWatchdog watchdog(90000);
    std::vector<std::string> pages;
    // Help of the variable dialog titled `sTitle`, opened by `sButton` on the page; then OK.
    const auto help = [&](wxDialog& w, const char* sButton, const std::string& sTitle,
                          const std::string& sShot) {
        bool bAsked = false;
        ModalAnswer dlg(sTitle, [&](wxDialog& d) {
            PumpEvents();
            wxWindow* b = FindByLabel(d, "Help");
            ASSERT_NE(b, nullptr) << sTitle;
            pages.push_back(PageOfHelp(*b, sShot));
            bAsked = true;
            Click(*d.FindWindow(wxID_OK));
        });
        ASSERT_TRUE(ClickLabel(Page(w), sButton));
        ASSERT_TRUE(PumpUntil([&] { return dlg.Done(); }));
        PumpEvents();
        EXPECT_TRUE(bAsked) << sTitle;
    };
    BuildMode method;
    ModalAnswer road("Design Wizard - Select Design Type", [&](wxDialog& w) {
        ASSERT_TRUE(ChooseOption(w, "Full Factorial"));
        ASSERT_TRUE(NextTo(w, "Design Wizard - Define Design Variables"));
        help(w, "New...", "Add Design Variable", "design-help-7-add-variable");
        ASSERT_TRUE(ClickRow(Page(w), 1061, 0));
        help(w, "Properties...", "Variable Properties", "design-help-8-variable-properties");
        // A factorial design needs a second variable.
        ASSERT_TRUE(AddVariables(w, 1));
        ASSERT_TRUE(NextTo(w, "Design Wizard - Define Non-design Variables"));
        help(w, "New...", "Add Non-design Variable", "design-help-9-add-response");
        ASSERT_TRUE(ClickRow(Page(w), 1015, 0));
        help(w, "Properties...", "Variable Properties", "design-help-10-response-properties");
        w.EndModal(wxID_CANCEL);
    });
    EXPECT_TRUE(ChooseMenu(*frame, {"File", "New Design..."}));
    PumpUntil([&] { return road.Done(); });
    EXPECT_TRUE(method.bDone);
    EXPECT_EQ(pages, (std::vector<std::string>{"design.html#designvar", "design.html#designvar",
                                               "design.html#nondesignvar", "design.html#nondesignvar"}));
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << "message shown: " << b.text;
}

TEST_F(DesignHelpUiTest, PrintLabReportsHelpOpensItsTopic)
{
    DialogWatchdog watchdog(60000);
    CDesignDlgs r;
    rec_test::FillTwoLevel(r, IDCD_FULLFACT, 3);
    ASSERT_TRUE(r.CreateNewDesign(true));
    ASSERT_NE(core->NewEditorDocument(r.TakeNewDesign()), nullptr);
    PumpEvents();
    std::string page;
    ModalAnswer report("Print Lab Report", [&](wxDialog& d) {
        PumpEvents(10);
        wxWindow* b = FindByLabel(d, "Help");
        ASSERT_NE(b, nullptr);
        page = PageOfHelp(*b, "design-help-6-lab-report");
        Click(*d.FindWindow(wxID_CANCEL));
    });
    EXPECT_TRUE(ChooseMenu(*frame, {"File", "Print Lab Report..."}));
    ASSERT_TRUE(PumpUntil([&] { return report.Done(); }, std::chrono::minutes(2)));
    EXPECT_EQ(page, "design.html#labreport");
    if (CStdEditorDoc* doc = frame->GetActiveEditorDoc())
        doc->SetModifiedFlag(false);
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << "message shown: " << b.text;
}

} // namespace
} // namespace test
