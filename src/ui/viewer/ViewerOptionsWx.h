#pragma once
// The viewer's "Options" sheet: a dialog with a notebook holding the General page and, where the
// pane's plot can show sample groups, the Sample Grouping page, each drawn from and written into
// its model.

#include "viewing/OptionsSheet.h"

#include <wx/dialog.h>

#include <map>

class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxNotebook;
class wxPanel;
class wxRadioButton;
class wxSizer;
class wxWindow;
class CNumEdit;

/// The window id of a page control (the template's numbers above 32767 less 40000).
inline int OptionControlId(int32_t nId)
{
    return nId >= 40000 ? nId - 40000 : nId;
}

class COptionsSheetWx : public wxDialog {
public:
    COptionsSheetWx(wxWindow* pParent, COptionsSheetModel& sheet);
    wxNotebook* GetBook() const { return m_pBook; }
    /// The Sample Grouping page's window (null when the pane has none).
    wxPanel* GetGroupingPage() const { return m_pGrouping; }

private:
    wxPanel* MakeGeneralPage();
    wxPanel* MakeGroupingPage();
    void AddButtons(wxPanel* panel, wxSizer* pageSizer);
    /// The Sample Grouping page goes into or out of the notebook as the General page's layout
    /// allows.
    void PlaceGroupingPage();
    void ShowModel();
    void ShowGrouping();
    void OnGroupingCommand(wxCommandEvent& e);
    void SelectVariable(bool bMarker);
    void ChooseDesignGroups();
    void OnOk();

    COptionsSheetModel& m_Sheet;
    CGeneralOptionsModel& m_Page;
    CSamGroupOptionsModel& m_Group;
    wxNotebook* m_pBook = nullptr;
    wxPanel* m_pGrouping = nullptr;
    bool m_bShowing = false;
    std::map<int32_t, wxCheckBox*> m_Checks;
    std::map<int32_t, wxRadioButton*> m_Radios;
    std::map<int32_t, wxWindow*> m_SG;
    std::map<int32_t, wxCheckBox*> m_SGChecks;
    std::map<int32_t, wxRadioButton*> m_SGRadios;
    wxChoice* m_pGroupType = nullptr;
    wxChoice* m_pMarkerType = nullptr;
    CNumEdit* m_pGroupVar = nullptr;
    CNumEdit* m_pMarkerVar = nullptr;
    CNumEdit* m_pNumGroups = nullptr;
};

class CViewerView;
/// Edit > Options for the view's active pane: runs the sheet and, on OK, applies it to the pane
/// (with its sample groups) and the current user's defaults. False when the pane holds no plot or
/// the sheet was cancelled.
bool RunViewerOptions(wxWindow* pParent, CViewerView& view);
