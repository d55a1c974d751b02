#pragma once
// The selection error dialogs of the plot pages in wxWidgets ("Error" with the Samples box, the
// variables, minimum-and-maximum and at-least-one dialogs) and the answerer that shows them, with
// the number edits' value-error dialog, for the checks of `plotdlgs`.

#include "plotdlgs/PlotUtil.h"

#include <wx/dialog.h>

#include <functional>
#include <string>

class wxCheckBox;

/// One of the four error dialogs: its texts, OK, Cancel and Help; 14501 adds the Samples box.
class CPlotErrorDlg : public wxDialog {
public:
    /// nTemplate 14501, 14503, 14504 or 14505; sText the variable line (14503, 14505).
    CPlotErrorDlg(wxWindow* pParent, int32_t nTemplate, const std::string& sText = {});
    bool m_bCalibration = false;
    bool m_bValidation = false;
    bool TransferDataFromWindow() override;

private:
    wxCheckBox* m_pCal = nullptr;
    wxCheckBox* m_pVal = nullptr;
};

/// Installs the answerer that shows the dialogs above (parented to the active window).
void InstallPlotErrorDialogs();

/// The Help of the plot dialogs (by help context); none: the buttons do nothing.
void SetPlotDialogHelp(std::function<void(int32_t nContext)> help);
/// Shows the help of a dialog template when it is installed.
void ShowPlotDialogHelp(int32_t nTemplate);
