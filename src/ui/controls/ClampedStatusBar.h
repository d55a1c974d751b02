#pragma once
// A status bar whose fields never have a negative width: when the fixed fields take more room
// than the bar has, a stretching field is empty instead of getting (and refreshing) a negative
// rectangle.

#include <wx/statusbr.h>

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
};
