#pragma once
// A status bar whose fields never have a negative width: when the fixed fields take more room
// than the bar has, a stretching field is empty instead of getting (and refreshing) a negative
// rectangle; its texts can wait for the next paint. And the layout of what GTK has still to size
// before a window is repainted at once.

#include <wx/statusbr.h>
#include <wx/window.h>

/// Lays out what GTK has still to size in the top-level window of `w` (it does so when it next
/// draws): a window repainted at once in between, as a status pane or a tool bar is, would draw
/// the others as they were, a tab bar with a new tab of no size.
void LayOutPendingSizes(wxWindow& w);

class CClampedStatusBar : public wxStatusBar {
public:
    using wxStatusBar::wxStatusBar;

    /// The field's rectangle with a width of at least 0; false for a field without width, which
    /// is then neither refreshed nor drawn.
    bool GetFieldRect(int i, wxRect& rect) const override
    {
        const bool ok = wxStatusBar::GetFieldRect(i, rect);
        if (rect.width < 0)
            rect.width = 0;
        return ok && rect.width > 0;
    }

    /// Writes a field's text for the next paint: SetStatusText paints at once, and with the bar
    /// the whole window, also a tab bar whose new tab has no size yet.
    void SetStatusTextLater(const wxString& sText, int i)
    {
        m_bLater = true;
        SetStatusText(sText, i);
        m_bLater = false;
    }

protected:
    /// A text written at once repaints the whole window at once: what GTK has still to size (a
    /// tab bar with a new tab, a progress opened as a table's tab comes) is laid out first.
    void DoUpdateStatusText(int i) override
    {
        wxRect rect;
        if (m_bLater) {
            if (GetFieldRect(i, rect))
                RefreshRect(rect);
            return;
        }
        LayOutPendingSizes(*this);
        wxStatusBar::DoUpdateStatusText(i);
    }

private:
    bool m_bLater = false;
};

/// A field's text for the next paint when the bar is ours, else at once.
inline void SetStatusTextLater(wxStatusBar& bar, const wxString& sText, int i)
{
    if (auto* clamped = dynamic_cast<CClampedStatusBar*>(&bar))
        clamped->SetStatusTextLater(sText, i);
    else
        bar.SetStatusText(sText, i);
}
