#pragma once
// Help in a dialog as a person asks for it: F1 with the keyboard in the dialog, then its Help
// button; each gives the page and anchor the main frame's help book then shows, with a PNG of the
// screen in build/test-screens/, once it has checked that the book shows the topic's heading at the
// top and covers none of the dialog's controls.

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

/// The shown controls of a window (fields, lists, groups, texts, buttons) with a name each: its
/// label, else its kind.
inline std::vector<std::pair<std::string, wxRect>> ControlsOf(wxWindow& w)
{
    std::vector<std::pair<std::string, wxRect>> out;
    for (wxWindow* c : w.GetChildren()) {
        if (c->IsTopLevel() || !c->IsShown())
            continue;
        if (dynamic_cast<wxControl*>(c)) {
            std::string name = VisibleLabel(c->GetLabel().utf8_string());
            if (name.empty())
                name = wxString(c->GetClassInfo()->GetClassName()).utf8_string();
            out.emplace_back(name, c->GetScreenRect());
        }
        for (auto& inner : ControlsOf(*c))
            out.push_back(std::move(inner));
    }
    return out;
}

/// Where the heading of the page's anchor lies in the book's page: its top less the top of the
/// part in view, in pixels, and whether the page is scrolled as far as it goes; nullopt without
/// an anchor (or without the anchor's cell).
struct SHeadingInView {
    int nBelowTop = 0;
    int nViewHeight = 0;
    bool bAtEnd = false;
};
inline std::optional<SHeadingInView> HeadingInView(wxHtmlWindow& html)
{
    const wxString anchor = html.GetOpenedAnchor();
    const wxHtmlContainerCell* page = html.GetInternalRepresentation();
    const wxHtmlCell* c = page && !anchor.empty() ? page->Find(wxHTML_COND_ISANCHOR, &anchor) : nullptr;
    if (!c)
        return std::nullopt;
    // The anchor's place as the window scrolls to it: the first cell after it that shows.
    const wxHtmlCell* shown = c;
    while (shown && shown->IsFormattingCell())
        shown = shown->GetNext();
    if (!shown)
        shown = c;
    int y = 0;
    for (const wxHtmlCell* p = shown; p; p = p->GetParent())
        y += p->GetPosY();
    int unitX = 0, unitY = 0, startX = 0, startY = 0;
    html.GetScrollPixelsPerUnit(&unitX, &unitY);
    html.GetViewStart(&startX, &startY);
    const int top = startY * std::max(unitY, 1);
    SHeadingInView v;
    v.nBelowTop = y - top;
    v.nViewHeight = html.GetClientSize().y;
    v.bAtEnd = top + v.nViewHeight >= html.GetVirtualSize().y - std::max(unitY, 1);
    return v;
}

/// What is wrong with the book as it shows its page for `asker`, the window that asked for it: the
/// anchor's heading not at the top of the view (in view where the page ends before), a control of
/// `asker` under the book's frame. Empty when nothing is.
inline std::vector<std::string> BookFaults(wxHtmlHelpController& h, wxWindow* pAsker)
{
    std::vector<std::string> faults;
    wxHtmlWindow* html = h.GetHelpWindow()->GetHtmlWindow();
    if (const auto v = HeadingInView(*html)) {
        int unitX = 0, unitY = 0;
        html->GetScrollPixelsPerUnit(&unitX, &unitY);
        const bool bTop = v->nBelowTop >= 0 && v->nBelowTop < std::max(unitY, 1);
        const bool bInViewAtEnd = v->bAtEnd && v->nBelowTop >= 0 && v->nBelowTop < v->nViewHeight;
        if (!bTop && !bInViewAtEnd)
            faults.push_back("the heading of #" + html->GetOpenedAnchor().utf8_string() + " is " +
                             std::to_string(v->nBelowTop) + " px below the top of the view (" +
                             std::to_string(v->nViewHeight) + " px high)");
    }
    if (pAsker && pAsker->IsShown()) {
        const wxRect book = h.GetFrame()->GetScreenRect();
        for (const auto& [name, r] : ControlsOf(*pAsker))
            if (book.Intersects(r))
                faults.push_back("\"" + name + "\" at " + std::to_string(r.x) + "," + std::to_string(r.y) +
                                 " " + std::to_string(r.width) + "x" + std::to_string(r.height) +
                                 " is under the book at " + std::to_string(book.x) + "," +
                                 std::to_string(book.y) + " " + std::to_string(book.width) + "x" +
                                 std::to_string(book.height));
    }
    return faults;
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
    int nShownTicks = 0;
    const int nToolkitLines = GtkWarningCount();
    // Over a modal dialog the book's window holds the input until it closes.
    CPoll book([&] {
        wxHtmlHelpController* h = frame.GetHelp().GetController();
        if (!h || !h->GetFrame() || !h->GetFrame()->IsShown() || !h->GetHelpWindow())
            return false;
        // The window manager frames and places it first.
        if (++nShownTicks < 4)
            return false;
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
