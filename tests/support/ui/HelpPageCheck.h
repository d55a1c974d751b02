#pragma once
// A page of the help book as a test reads it in the window that shows it: where the heading of
// the page's anchor lies in the view, its text, and the controls of the window that asked for the
// help that lie under the book.

#include "support/ui/UserWalk.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <wx/control.h>
#include <wx/html/htmlcell.h>
#include <wx/html/htmlwin.h>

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

/// What is wrong with the help page `html` as it shows for `asker`, the window that asked for it,
/// in a window at `book` on the screen: the anchor's heading not at the top of the view (in view
/// where the page ends before), a control of `asker` under the window. Empty when nothing is.
inline std::vector<std::string> PageFaults(wxHtmlWindow& html, const wxRect& book, wxWindow* pAsker)
{
    std::vector<std::string> faults;
    if (const auto v = HeadingInView(html)) {
        int unitX = 0, unitY = 0;
        html.GetScrollPixelsPerUnit(&unitX, &unitY);
        const bool bTop = v->nBelowTop >= 0 && v->nBelowTop < std::max(unitY, 1);
        const bool bInViewAtEnd = v->bAtEnd && v->nBelowTop >= 0 && v->nBelowTop < v->nViewHeight;
        if (!bTop && !bInViewAtEnd)
            faults.push_back("the heading of #" + html.GetOpenedAnchor().utf8_string() + " is " +
                             std::to_string(v->nBelowTop) + " px below the top of the view (" +
                             std::to_string(v->nViewHeight) + " px high)");
    }
    if (pAsker && pAsker->IsShown()) {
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

/// The text of the anchor's heading in the page: the words after the anchor the page was opened
/// at, up to the end of their heading or paragraph, one blank between them ("" without the
/// anchor).
inline std::string HeadingText(wxHtmlWindow& html)
{
    const wxString anchor = html.GetOpenedAnchor();
    const wxHtmlContainerCell* page = html.GetInternalRepresentation();
    const wxHtmlCell* c = page && !anchor.empty() ? page->Find(wxHTML_COND_ISANCHOR, &anchor) : nullptr;
    std::string text;
    for (; c; c = c->GetNext()) {
        const std::string word = c->ConvertToText(nullptr).Strip(wxString::both).utf8_string();
        if (!word.empty())
            text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

} // namespace test
