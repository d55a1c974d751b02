#include "ui/viewer/SubViewMenuWx.h"

#include "base/ErrorMsg.h"
#include "ui/viewer/ViewerWx.h"
#include "viewing/FrameUtil.h"
#include "viewing/SubViewMenu.h"

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <gtk/gtk.h>
#include <memory>

namespace {

bool IsGoto(int32_t nCommand)
{
    return nCommand >= ID_WINDOW_GOTO_FIRST && nCommand <= ID_WINDOW_GOTO_LAST;
}

/// The popups' pictures at the screen's pixels per inch; the check column as wide as GTK's check
/// indicator (16 pixels at 96).
CSubViewMenu PaneMenuModel(int32_t nCommand)
{
    const wxSize ppi = wxGetDisplayPPI();
    CSubViewMenu m(ppi.x, ppi.y, ppi.x > 0 ? (16 * ppi.x + 48) / 96 : 16);
    m.SetType(IsGoto(nCommand) ? MENU_GO_TO : MENU_COPY_TO);
    return m;
}

/// GTK shows a menu item's image only where the desktop asks for menu images, unless the item
/// always shows it.
void ShowImageAlways(wxMenuItem& item)
{
#ifdef __WXGTK__
    // wxWidgets makes its items with images as GtkImageMenuItem, which GTK has deprecated.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    if (GtkWidget* w = item.GetMenuItem(); w && GTK_IS_IMAGE_MENU_ITEM(w))
        gtk_image_menu_item_set_always_show_image(GTK_IMAGE_MENU_ITEM(w), TRUE);
    G_GNUC_END_IGNORE_DEPRECATIONS
#else
    (void)item;
#endif
}

/// What the item's update handler decides: checked (asked as for a check item: an update event is
/// checkable unless the menu disallows it) and enabled; the event changes no item.
struct SItemState {
    bool bChecked = false, bEnabled = true;
};
SItemState AskHandler(wxMenu& menu, const wxMenuItem& item)
{
    SItemState s{false, item.IsEnabled()};
    wxWindow* win = menu.GetWindow();
    if (!win)
        return s;
    wxUpdateUIEvent e(item.GetId());
    e.SetEventObject(&menu);
    win->GetEventHandler()->ProcessEvent(e);
    s.bChecked = e.GetSetChecked() && e.GetChecked();
    if (e.GetSetEnabled())
        s.bEnabled = e.GetEnabled();
    return s;
}

/// Draws the picture of the menu's item of a pane command again.
void Redraw(wxMenu& menu, int32_t nCommand, bool bSelected)
{
    wxMenuItem* item = menu.FindChildItem(ViewerMenuId(nCommand));
    if (!item)
        return;
    const SItemState s = AskHandler(menu, *item);
    const EPaneItemLook look = bSelected    ? EPaneItemLook::Selected
                               : s.bEnabled ? EPaneItemLook::Normal
                                            : EPaneItemLook::Greyed;
    item->SetBitmap(PaneMenuBitmap(nCommand, IsGoto(nCommand) && s.bChecked, look));
#ifdef __WXGTK__
    // The item's image is made when it is added; a new bitmap needs a new image.
    if (item->GetMenuItem())
        item->SetupBitmaps(menu.GetWindow());
#endif
}

void RefreshMenu(wxMenu& menu)
{
    for (wxMenuItem* item : menu.GetMenuItems()) {
        if (wxMenu* sub = item->GetSubMenu())
            RefreshMenu(*sub);
        else if (const int32_t nCommand = item->GetId() + 40000; IsPaneMenuCommand(nCommand))
            Redraw(menu, nCommand, false);
    }
}

} // namespace

bool IsPaneMenuCommand(int32_t nCommand)
{
    return IsGoto(nCommand) || (nCommand >= ID_WINDOW_COPYTO_FIRST && nCommand <= ID_WINDOW_COPYTO_LAST);
}

wxBitmap PaneMenuBitmap(int32_t nCommand, bool bChecked, EPaneItemLook look)
{
    const CSubViewMenu model = PaneMenuModel(nCommand);
    const SSubViewPicture pic = model.Picture(model.PaneOfCommand(nCommand), bChecked);
    const bool bSelected = look == EPaneItemLook::Selected;
    const wxColour text =
        wxSystemSettings::GetColour(bSelected                       ? wxSYS_COLOUR_HIGHLIGHTTEXT
                                    : look == EPaneItemLook::Greyed ? wxSYS_COLOUR_GRAYTEXT
                                                                    : wxSYS_COLOUR_MENUTEXT);
    const wxColour back =
        wxSystemSettings::GetColour(bSelected ? wxSYS_COLOUR_MENUHILIGHT : wxSYS_COLOUR_MENU);
    // GTK spaces the label from the image itself and makes each row at least as tall as the image
    // is wide: the bitmap keeps the check column and the window's picture, not the margins beside
    // the picture.
    std::vector<int32_t> columns;
    for (int32_t x = 0; x < pic.nWidth; ++x)
        if (x < model.GetCheckWidth() || (x >= pic.frame.left && x < pic.frame.right))
            columns.push_back(x);
    wxImage image(static_cast<int>(columns.size()), pic.nHeight);
    image.InitAlpha();
    const std::vector<EPicRole> px = pic.Pixels();
    for (int32_t y = 0; y < pic.nHeight; ++y)
        for (size_t i = 0; i < columns.size(); ++i) {
            const EPicRole r = px[size_t(y) * size_t(pic.nWidth) + size_t(columns[i])];
            const wxColour& c = r == EPicRole::Text ? text : back;
            const int x = static_cast<int>(i);
            image.SetRGB(x, y, c.Red(), c.Green(), c.Blue());
            image.SetAlpha(x, y, r == EPicRole::None ? wxIMAGE_ALPHA_TRANSPARENT : wxIMAGE_ALPHA_OPAQUE);
        }
    return wxBitmap(image);
}

wxMenuItem* AppendPaneMenuItem(wxMenu& menu, int32_t nCommand, const wxString& sLabel, const wxString& sHelp)
{
    const int id = ViewerMenuId(nCommand);
    auto* item = new wxMenuItem(&menu, id, sLabel, sHelp, wxITEM_NORMAL);
    // A bitmap must be set before the item is added.
    item->SetBitmap(PaneMenuBitmap(nCommand, false, EPaneItemLook::Normal));
    menu.Append(item);
    ShowImageAlways(*item);
    // The item's picture when its menu opens and while it is highlighted.
    wxMenu* pMenu = &menu;
    auto selected = std::make_shared<bool>(false);
    menu.Bind(wxEVT_MENU_OPEN, [pMenu, nCommand, selected](wxMenuEvent& e) {
        e.Skip();
        if (e.GetMenu() != pMenu)
            return;
        try {
            *selected = false;
            Redraw(*pMenu, nCommand, false);
        } catch (...) {
            ReportCaughtException("Unable to show the menu", std::current_exception());
        }
    });
    menu.Bind(wxEVT_MENU_HIGHLIGHT, [pMenu, nCommand, id, selected](wxMenuEvent& e) {
        e.Skip();
        const bool bSelected = e.GetMenuId() == id;
        if (bSelected == *selected)
            return;
        try {
            *selected = bSelected;
            Redraw(*pMenu, nCommand, bSelected);
        } catch (...) {
            ReportCaughtException("Unable to show the menu", std::current_exception());
        }
    });
    return item;
}

void RefreshPanePictures(wxMenuBar& bar)
{
    for (size_t i = 0; i < bar.GetMenuCount(); ++i)
        RefreshMenu(*bar.GetMenu(i));
}
