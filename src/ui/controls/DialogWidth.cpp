#include "ui/controls/DialogWidth.h"

#include <wx/dcscreen.h>
#include <wx/settings.h>

#include <algorithm>

namespace {

/// The frame's title bar: the window icon, minimise, maximise and close buttons, each about a
/// title text's height and a half wide, and a margin at both ends.
constexpr int kFrameButtons = 4;
constexpr int kMarginsInTextHeights = 2;

} // namespace

int TitleFrameWidth(const wxString& sTitle, const wxWindow* pWnd)
{
    // Window managers draw titles in a bold face of about the size of the interface font.
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold();
    int w = 0, h = 0;
    if (pWnd) {
        pWnd->GetTextExtent(sTitle, &w, &h, nullptr, nullptr, &font);
    } else {
        wxScreenDC dc;
        dc.SetFont(font);
        dc.GetTextExtent(sTitle, &w, &h);
    }
    const int button = h * 3 / 2;
    return w + kFrameButtons * button + kMarginsInTextHeights * h;
}

void FitDialogToTitle(wxDialog& dlg)
{
    const wxString title = dlg.GetTitle();
    if (title.empty())
        return;
    const int need = TitleFrameWidth(title, &dlg);
    const wxSize size = dlg.GetSize();
    if (size.x >= need)
        return;
    wxSize min = dlg.GetMinSize();
    min.x = std::max(min.x, need);
    dlg.SetMinSize(min);
    // The size alone: where the dialog stands is the toolkit's (centred on its parent).
    dlg.SetSize(wxSize(need, size.y));
    dlg.Layout();
}
