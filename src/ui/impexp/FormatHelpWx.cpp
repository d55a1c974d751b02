#include "ui/impexp/FormatHelpWx.h"

#include "base/ErrorMsg.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include <exception>

namespace {

std::function<void(int32_t)>& Help()
{
    static std::function<void(int32_t)> h;
    return h;
}

} // namespace

void SetFormatDialogHelp(std::function<void(int32_t nContext)> help)
{
    Help() = std::move(help);
}

void AddFormatHelpButton(wxWindow* pDialog, wxSizer* pRow, int32_t nContext)
{
    if (!Help() || !pDialog || !pRow)
        return;
    pRow->Add(new wxButton(pDialog, wxID_HELP, "Help"), 0, wxLEFT, 6);
    pDialog->Bind(
        wxEVT_BUTTON,
        [nContext](wxCommandEvent&) {
            try {
                if (Help())
                    Help()(nContext);
            } catch (...) {
                ReportCaughtException("Unable to show help", std::current_exception());
            }
        },
        wxID_HELP);
}
