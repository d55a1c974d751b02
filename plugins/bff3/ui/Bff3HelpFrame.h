#pragma once
// The help of "Brimrose Import" in the helper process, where the program's help is out of reach:
// one page of the program's help book in a window of its own, beside the dialog that asks, with
// the topic's heading at the top. Its links lead on through the book; Back returns, Close (or Esc)
// closes it. The window is the dialog's child and goes with it.

#include <wx/frame.h>
#include <wx/html/htmlwin.h>

#include <string>

namespace bff3 {

/// The page of the help window, whose topic's heading stays at the top of its view while the
/// window is placed, framed and sized, until the reader scrolls (wheel, scroll bar, keys, a
/// click) or another page shows.
class CBff3HelpPage : public wxHtmlWindow {
public:
    explicit CBff3HelpPage(wxWindow* pParent);
    /// Holds the anchor the page was opened at (none: nothing is held).
    void HoldAnchor();
    /// The reader scrolled: the anchor is held no longer.
    void Release() { m_bHeld = false; }
    bool IsHeld() const { return m_bHeld; }

private:
    void ScrollToHeldAnchor();
    wxString m_sHeld;
    bool m_bHeld = false;
};

class CBff3HelpFrame : public wxFrame {
public:
    /// The window of `pAsker`'s help, not yet shown.
    explicit CBff3HelpFrame(wxWindow* pAsker);
    /// Shows `topic` ("page.html#anchor") of the zipped book at `book`, the window placed beside
    /// the dialog that asks as it first shows (PlaceBeside) and raised. False, with nothing
    /// shown, where the book or its page cannot be read.
    bool ShowTopic(const std::string& book, const std::string& topic);
    CBff3HelpPage* Page() const { return m_pPage; }

private:
    CBff3HelpPage* m_pPage;
};

/// Where a window of size `want` goes beside `owner`, wholly in `area`: to the right of it, its
/// left, below or above it, each at `want` and also brought down to the room on that side (not
/// below `least`). Of these the place that covers the least of `owner`, then the largest; the
/// first in that order on a tie.
wxRect PlaceBeside(const wxRect& owner, const wxSize& want, const wxSize& least, const wxRect& area);

} // namespace bff3
