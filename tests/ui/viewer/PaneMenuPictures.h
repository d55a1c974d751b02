#pragma once
// What the picture of a Go To or Copy To item shows at 96 pixels per inch (an item of 41 x 25,
// the window's frame from (16, 3) to (40, 21), the check column's dot around (8, 12)): the dot and
// the quarters in the text colour, read at one pixel each.

#include "ui/viewer/SubViewMenuWx.h"

#include <wx/colour.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <cstdlib>
#include <string>

namespace test {

/// The quarters of the pictures of panes 1 to 7 that are filled.
inline const char* const kPaneQuarters[7] = {"UL UR LL LR", "UL UR", "LL LR", "UL", "UR", "LL", "LR"};

/// "dot" when the dot is there, then each quarter in the text colour (UL, UR, LL, LR), "?" after
/// one in neither the text nor the background colour; "outside" when a pixel left of the frame is
/// not transparent, or the picture's size when it is not 41 x 25.
inline std::string PanePictureText(const wxImage& pic, const wxColour& text, const wxColour& back)
{
    if (!pic.IsOk() || pic.GetWidth() != 41 || pic.GetHeight() != 25)
        return "size " + std::to_string(pic.GetWidth()) + " x " + std::to_string(pic.GetHeight());
    auto opaque = [&](int x, int y) { return !pic.HasAlpha() || pic.GetAlpha(x, y) == wxIMAGE_ALPHA_OPAQUE; };
    auto is = [&](int x, int y, const wxColour& c) {
        return opaque(x, y) && std::abs(pic.GetRed(x, y) - c.Red()) <= 8 &&
               std::abs(pic.GetGreen(x, y) - c.Green()) <= 8 && std::abs(pic.GetBlue(x, y) - c.Blue()) <= 8;
    };
    std::string s;
    auto add = [&s](const std::string& word) { s += (s.empty() ? "" : " ") + word; };
    if (is(8, 12, text))
        add("dot");
    else if (opaque(8, 12))
        add("dot?");
    const struct {
        int x, y;
        const char* sName;
    } quarters[] = {{22, 7, "UL"}, {34, 7, "UR"}, {22, 17, "LL"}, {34, 17, "LR"}};
    for (const auto& q : quarters)
        if (is(q.x, q.y, text))
            add(q.sName);
        else if (!is(q.x, q.y, back))
            add(std::string(q.sName) + "?");
    if (opaque(15, 12))
        add("outside");
    return s;
}

/// As above in the colours of an item's look.
inline std::string PanePictureText(const wxImage& pic, EPaneItemLook look)
{
    const bool bSelected = look == EPaneItemLook::Selected;
    return PanePictureText(
        pic,
        wxSystemSettings::GetColour(bSelected                       ? wxSYS_COLOUR_HIGHLIGHTTEXT
                                    : look == EPaneItemLook::Greyed ? wxSYS_COLOUR_GRAYTEXT
                                                                    : wxSYS_COLOUR_MENUTEXT),
        wxSystemSettings::GetColour(bSelected ? wxSYS_COLOUR_MENUHILIGHT : wxSYS_COLOUR_MENU));
}

} // namespace test
