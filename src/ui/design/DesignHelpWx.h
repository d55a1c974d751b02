#pragma once
// Help of the design wizard's pages and of its dialogs: the program installs the book's display
// once; each page opens it at its own help context, a dialog at its template's.

#include <cstdint>
#include <functional>

/// The function that shows the help book at a context number (empty: Help does nothing).
void SetDesignDlgHelp(std::function<void(int32_t nContext)> help);
/// Shows the book at the context; false when no display is installed. An exception of the
/// display is told ("Unable to show help") and goes no further.
bool ShowDesignHelp(int32_t nContext);
/// The help context of a dialog template ("Print Lab Report" 6020, "Delete Design Variable" 6032,
/// the design variable dialog 6005 and 6036, the non-design variable dialog 6018).
inline constexpr int32_t DesignDialogHelpContext(int32_t nTemplate)
{
    return 0x20000 + nTemplate;
}
