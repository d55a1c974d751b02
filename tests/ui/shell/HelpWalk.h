#pragma once
// Help in a dialog as a person asks for it: F1 with the keyboard in the dialog, then its Help
// button; each gives the page and anchor the main frame's help book then shows, with a PNG of the
// screen in build/test-screens/.

#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "tests/ui/PollTimer.h"
#include "ui/shell/MainFrame.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <wx/dialog.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/uiaction.h>

namespace test {

/// Runs `open` (a click or a key that asks for help) and gives the page and anchor the book then
/// shows ("page.html#anchor"; "" when it did not open), with a picture of the screen; the book is
/// closed again.
inline std::string PageOfHelp(CMainFrame& frame, const std::function<void()>& open, const std::string& sShot)
{
    std::string page;
    // Over a modal dialog the book's window holds the input until it closes.
    CPoll book([&] {
        wxHtmlHelpController* h = frame.GetHelp().GetController();
        if (!h || !h->GetFrame() || !h->GetFrame()->IsShown() || !h->GetHelpWindow())
            return false;
        wxHtmlWindow* html = h->GetHelpWindow()->GetHtmlWindow();
        page = (html->GetOpenedPage().AfterLast(':').AfterLast('/') + "#" + html->GetOpenedAnchor())
                   .utf8_string();
        SaveScreenshot(sShot);
        h->GetFrame()->Close();
        return true;
    });
    open();
    PumpUntil([&] { return book.bDone; });
    PumpEvents(5);
    return page;
}

/// In the open dialog `d`: F1 with the keyboard in it, then its Help button; the pages each opened.
inline std::pair<std::string, std::string> HelpOf(CMainFrame& frame, wxDialog& d, const std::string& sShot)
{
    PumpEvents(5);
    std::pair<std::string, std::string> pages;
    wxWindow* help = d.FindWindow(wxID_HELP);
    EXPECT_NE(help, nullptr) << d.GetTitle();
    if (!help)
        return pages;
    EXPECT_TRUE(help->IsShownOnScreen());
    EXPECT_EQ(VisibleLabel(help->GetLabel().utf8_string()), "Help");
    pages.first = PageOfHelp(
        frame,
        [&] {
            d.Raise();
            PumpEvents(3);
            wxUIActionSimulator().Char(WXK_F1);
        },
        sShot + "-f1");
    pages.second = PageOfHelp(
        frame, [&] { Click(*help); }, sShot + "-button");
    return pages;
}

} // namespace test
