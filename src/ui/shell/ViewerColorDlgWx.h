#pragma once
// The "Viewer Colors" dialog in wxWidgets over its model (appcore/ColorSchemes.h): device, scheme
// and item lists, the colour list of 21 swatches and " Other...", the sample picture recoloured
// with the 43 colours, and the "Save Scheme" dialog.

#include "appcore/ColorSchemes.h"

#include <wx/dialog.h>

#include <functional>
#include <memory>

class CDlgPictureWx;
class wxButton;
class wxChoice;
class wxOwnerDrawnComboBox;
class wxPanel;
class wxTextCtrl;

enum : int {
    IDC_COLORS_PREVIEW = 2066,
    IDC_COLORS_DEVICE = 2035,
    IDC_COLORS_SCHEME = 2037,
    IDC_COLORS_ITEM = 2036,
    IDC_COLORS_LIST = 2033,
    IDC_COLORS_SAVEAS = 2012,
    IDC_COLORS_DELETE = 2011,
    IDC_SCHEMENAME_EDIT = 2108,
};

class CViewerColorDlg : public wxDialog {
public:
    /// The colours of `table`; the schemes of the system folder's "VSCHEMES.COL".
    CViewerColorDlg(wxWindow* pParent, UserColorTable& table, const std::string& sSchemeFile);
    CViewerColorDlgModel& GetModel() { return m_model; }
    CDlgPictureWx* GetPreview() const { return m_pPreview; }
    /// The controls anew from the model.
    void Refresh();
    /// How the colour dialog of " Other..." and the name of Save As are asked (tests answer).
    using OtherColorAsker = std::function<bool(wxWindow*, uint32_t& rColor)>;
    static void SetOtherColorAsker(OtherColorAsker a);
    using SchemeNameAsker = std::function<bool(wxWindow*, std::string& rName)>;
    static void SetSchemeNameAsker(SchemeNameAsker a);

private:
    void OnOK(wxCommandEvent&);
    /// The sample picture in the current device's colours.
    void UpdatePreview();

    UserColorTable& m_table;
    CViewerColorDlgModel m_model;
    CDlgPictureWx* m_pPreview;
    wxChoice *m_pDevice, *m_pScheme, *m_pItem;
    wxOwnerDrawnComboBox* m_pColors;
    wxButton* m_pDelete;
};

/// "Save Scheme": the name of a new scheme (at most 128 characters; an empty one is refused).
class CSchemeNameDlg : public wxDialog {
public:
    CSchemeNameDlg(wxWindow* pParent, const std::string& sName);
    std::string GetSchemeName() const;

private:
    wxTextCtrl* m_pEdit;
};

/// Runs the colour dialog over a colour table of the Viewer page (true after OK).
bool RunViewerColorDlg(wxWindow* pParent, UserColorTable& table);
