/*
 * Keeps one help function for the format dialogs and gives their button rows a Help button.
 */
#include "ui/impexp/FormatHelpWx.h"

#include "base/ErrorMsg.h"
#include "base/HelpHook.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include <exception>

namespace {

CHelpHook& Help()
{
    static CHelpHook hook;
    return hook;
}

} // namespace

void SetFormatDialogHelp(std::function<void(int32_t nContext)> help)
{
    Help().Set(std::move(help));
}

void AddFormatHelpButton(wxWindow* pDialog, wxSizer* pRow, int32_t nContext)
{
    // Help must be set before a dialog is built, or its row gets no button.
    if (!Help().IsSet() || !pDialog || !pRow)
        return;
    pRow->Add(new wxButton(pDialog, wxID_HELP, "Help"), 0, wxLEFT, 6);
    pDialog->Bind(
        wxEVT_BUTTON, [nContext](wxCommandEvent&) { Help().Show(nContext); }, wxID_HELP);
}
