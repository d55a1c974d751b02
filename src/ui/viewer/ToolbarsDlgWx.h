#pragma once
// "Viewer Toolbars": one check box per viewer tool bar; each click shows or hides its bar at
// once. Close only ends the dialog.

#include "appcore/ViewerToolbars.h"

#include <wx/dialog.h>

#include <functional>
#include <vector>

class wxCheckBox;

class CViewerToolbarsDlg : public wxDialog {
public:
    /// `onHelp`, when given, runs for the Help button.
    CViewerToolbarsDlg(wxWindow* pParent, CAppCore& core, std::function<void()> onHelp = {});
    const CViewerToolbarsModel& GetModel() const { return m_model; }

private:
    void Refresh();

    CViewerToolbarsModel m_model;
    std::vector<wxCheckBox*> m_boxes;
    std::function<void()> m_onHelp;
};
