#pragma once
// Help in a dialog as a person asks for it: F1 with the keyboard in the dialog, then its Help
// button; each gives the page and anchor the main frame's help book then shows, with a PNG of the
// screen in build/test-screens/, once it has checked that the book shows the topic's heading at the
// top and covers none of the dialog's controls.

#include "support/ui/HelpPageCheck.h"
#include "support/ui/MessageBoxWalk.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "tests/ui/PollTimer.h"
#include "ui/shell/MainFrame.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <wx/control.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlcell.h>
#include <wx/html/htmlwin.h>
#include <wx/uiaction.h>

namespace test {

/// What is wrong with the book as it shows its page for `asker`, the window that asked for it
/// (PageFaults of its page and frame).
inline std::vector<std::string> BookFaults(wxHtmlHelpController& h, wxWindow* pAsker)
{
    return PageFaults(*h.GetHelpWindow()->GetHtmlWindow(), h.GetFrame()->GetScreenRect(), pAsker);
}

/// Runs `open` (a click or a key that asks for help) and gives the page and anchor the book then
/// shows ("page.html#anchor"; "" when it did not open), with a picture of the screen; the book is
/// closed again. Once the book has settled, the anchor's heading is at the top of its view, the
/// book lies whole on the screen, and, with `pAsker`, no control of that window lies under the
/// book; the toolkit has logged nothing meanwhile (a part of the book laid out below its minimum
/// size logs a critical message).
inline std::string PageOfHelp(CMainFrame& frame, const std::function<void()>& open, const std::string& sShot,
                              wxWindow* pAsker = nullptr)
{
    std::string page;
    WindowShown shown;
    const int nToolkitLines = GtkWarningCount();
    // Over a modal dialog the book's window holds the input until it closes.
    CPoll book([&] {
        wxHtmlHelpController* h = frame.GetHelp().GetController();
        if (!h || !h->GetFrame() || !h->GetFrame()->IsShown() || !h->GetHelpWindow())
            return false;
        // Drawn and mapped: the window manager has framed and placed it first.
        if (shown.Window() != h->GetFrame())
            shown.Follow(*h->GetFrame());
        if (!shown.Seen())
            return false;
        shown.Forget();
        wxHtmlWindow* html = h->GetHelpWindow()->GetHtmlWindow();
        page = (html->GetOpenedPage().AfterLast(':').AfterLast('/') + "#" + html->GetOpenedAnchor())
                   .utf8_string();
        SaveScreenshot(sShot);
        for (const std::string& fault : BookFaults(*h, pAsker))
            ADD_FAILURE() << sShot << ": " << fault;
        const wxRect r = h->GetFrame()->GetScreenRect();
        const int nDisplay = wxDisplay::GetFromWindow(h->GetFrame());
        const wxRect area = wxDisplay(nDisplay == wxNOT_FOUND ? 0u : unsigned(nDisplay)).GetClientArea();
        EXPECT_TRUE(area.Contains(r)) << sShot << ": the book at " << r.x << "," << r.y << " " << r.width
                                      << "x" << r.height << " is not whole on its display";
        h->GetFrame()->Close();
        return true;
    });
    open();
    PumpUntil([&] { return book.bDone; });
    PumpEvents(5);
    EXPECT_EQ(GtkWarningCount() - nToolkitLines, 0) << sShot << ": the toolkit's messages on stderr";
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
        sShot + "-f1", &d);
    pages.second = PageOfHelp(
        frame, [&] { Click(*help); }, sShot + "-button", &d);
    return pages;
}

} // namespace test
