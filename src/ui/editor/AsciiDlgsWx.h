#pragma once
// The "Import ASCII" and "Export ASCII" dialogs in wxWidgets over their models
// (impexp/AsciiDialogs.h), and the chooser that shows them for every delimited-text handler.
// Each control's window id is AsciiCtrlId of its number in the models' EAsciiDlgControl.

#include "impexp/AsciiDialogs.h"

#include <wx/dialog.h>

#include <cstdint>
#include <functional>
#include <memory>

class CAsciiOptions;
class wxTextCtrl;

/// The window id of a control number (window ids stay below 32767).
constexpr int AsciiCtrlId(int nControl)
{
    return nControl - 40000;
}

/// "Import ASCII": a file import or a paste.
class CAsciiImportDlg : public wxDialog {
public:
    CAsciiImportDlg(wxWindow* pParent, CAsciiImportDlgModel& model);
    CAsciiImportDlgModel& GetModel() { return m_Model; }

private:
    /// The model from the controls, and the controls' enabling from the model.
    void ReadControls();
    void UpdateEnabling();
    void OnOK();

    CAsciiImportDlgModel& m_Model;
};

/// "Export ASCII": the sets to export and the options of the text.
class CAsciiExportDlg : public wxDialog {
public:
    CAsciiExportDlg(wxWindow* pParent, CAsciiExportDlgModel& model);
    CAsciiExportDlgModel& GetModel() { return m_Model; }

private:
    void ReadControls();
    void UpdateEnabling();
    void OnOK();

    CAsciiExportDlgModel& m_Model;
};

/// What the dialogs' Help button opens, with the dialog's help context (none: no Help button).
void SetAsciiDlgHelp(std::function<void(int32_t nContext)> help);

/// Installs the dialogs as the chooser of every delimited-text handler that has none of its own.
void InstallAsciiDialogs();
