#pragma once
// The viewer's "Options" sheet: a dialog with a notebook holding the General page, drawn from
// and written into its model.

#include "viewing/ViewerOptions.h"

#include <wx/dialog.h>

#include <map>

class wxCheckBox;
class wxRadioButton;
class wxWindow;

/// The window id of a page control (the template's numbers above 32767 less 40000).
inline int OptionControlId(int32_t nId)
{
    return nId >= 40000 ? nId - 40000 : nId;
}

class COptionsSheetWx : public wxDialog {
public:
    COptionsSheetWx(wxWindow* pParent, CGeneralOptionsModel& page);

private:
    void ShowModel();

    CGeneralOptionsModel& m_Page;
    std::map<int32_t, wxCheckBox*> m_Checks;
    std::map<int32_t, wxRadioButton*> m_Radios;
};

class CViewerView;
/// Edit > Options for the view's active pane: runs the sheet and, on OK, applies it to the pane
/// and the current user's defaults. False when the pane holds no plot or the sheet was cancelled.
bool RunViewerOptions(wxWindow* pParent, CViewerView& view);
