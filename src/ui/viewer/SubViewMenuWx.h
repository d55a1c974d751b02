#pragma once
// The items of the viewer's Go To and Copy To popups with their pane pictures
// (viewing/SubViewMenu.h) painted into bitmaps in the menu's colours. GTK shows no picture on a
// check item, so the Go To items are normal items whose picture carries the dot of the active
// pane: an item has the dot when its update handler checks it (asked as for a check item), and is
// greyed when the handler disables it, drawn again when its menu opens and by
// RefreshPanePictures; the highlighted item is drawn in the highlight colours.

#include <wx/bitmap.h>
#include <wx/string.h>

#include <cstdint>

class wxMenu;
class wxMenuBar;
class wxMenuItem;

/// Whether a command is an item of the popups: Go To 1-7 (42800-42806) or Copy To 1-7
/// (42807-42813).
bool IsPaneMenuCommand(int32_t nCommand);
/// How an item is drawn: in the menu's text colour on its background, in the highlight colours,
/// or in the grey text colour on the menu's background.
enum class EPaneItemLook { Normal, Selected, Greyed };
/// The picture of a pane command's item at the screen's pixels per inch in the colours of `look`,
/// the dot when bChecked, transparent outside the frame and the dot.
wxBitmap PaneMenuBitmap(int32_t nCommand, bool bChecked, EPaneItemLook look);
/// Appends the normal item of a pane command (menu id ViewerMenuId(nCommand)) with its picture,
/// shown whatever the toolkit's setting for menu images.
wxMenuItem* AppendPaneMenuItem(wxMenu& menu, int32_t nCommand, const wxString& sLabel, const wxString& sHelp);
/// Draws the pane pictures of a menu bar again as their update handlers decide (the active pane
/// changed).
void RefreshPanePictures(wxMenuBar& bar);
