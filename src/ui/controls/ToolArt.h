#pragma once
// The pictures of the tool-bar buttons by command id, for every tool bar of the program: the icon
// theme's picture for the standard commands (new, open, save, cut, copy, paste, print, print
// preview, undo, redo, help, find, delete), a small drawn picture for the program's own commands
// and for a standard one the theme lacks, and each command's text as its tool tip.

#include <wx/artprov.h>
#include <wx/bitmap.h>

#include <cstdint>
#include <string>
#include <vector>

namespace toolart {

/// The edge of every button picture, in pixels.
inline constexpr int kToolSize = 16;

/// The button picture of a command (kToolSize square): the theme's picture of a standard command,
/// else the drawn one; a plain frame for a command the table does not know.
wxBitmap ToolBitmap(int32_t nCommand);
/// The drawn picture alone (what shows without an icon theme); a null bitmap for an unknown
/// command.
wxBitmap DrawnToolBitmap(int32_t nCommand);
/// The theme's picture of a standard command, "" for the program's own commands.
wxArtID ThemeArtId(int32_t nCommand);
/// The button's tool tip: the command's text ("" for an unknown command).
std::string ToolTipText(int32_t nCommand);
/// Every command the table knows, in table order.
std::vector<int32_t> KnownCommands();

/// Whether pictures of the icon theme are used (true by default); false shows what a system
/// without an icon theme shows. Drawn pictures are made once and kept.
void SetUseIconTheme(bool bUse);
bool GetUseIconTheme();

} // namespace toolart
