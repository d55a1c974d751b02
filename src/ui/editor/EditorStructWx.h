#pragma once
// The editor's Insert, Append and Delete commands and the dialogs of import in wxWidgets: menu
// handlers and states on an editor frame, the small dialogs behind the core's askers, and the
// import file dialog.

#include "appcore/ImportFilters.h"

#include <wx/dialog.h>
#include <wx/string.h>

#include <memory>
#include <string>

class CEditorWxView;
class wxGenericFileCtrl;
class wxWindow;

/// Binds Insert Sample and Variable, Append Samples and Variables and Delete (with the Delete
/// key) to the frame of a view.
void BindEditorStructCommands(wxWindow* pFrame, CEditorWxView* pView);

/// Installs the wx dialogs as the answers of the structural and import askers and the import
/// file dialog.
void InstallEditorStructDialogs();

/// The wxFileDialog wildcard of a filter list: each pattern in upper and lower case.
wxString ImportWildcard(const CFileFilterManager& filters);
/// The same wildcard from the classic dialog's filter text (name and pattern pairs, each ending in
/// "|").
wxString ClassicImportWildcard(const std::string& sFilterText);

/// The classic import dialog: a plain dialog around the toolkit's own (not the desktop's) file
/// list, over the filter text, starting on filter nIndex.
class CClassicImportDlg : public wxDialog {
public:
    CClassicImportDlg(wxWindow* pParent, const std::string& sFilterText, int32_t nIndex);
    /// The chosen file with its folder ("" without one).
    std::string GetPath() const;
    int32_t GetFilterIndex() const;
    wxGenericFileCtrl* GetFileCtrl() const { return m_pFiles; }

private:
    wxGenericFileCtrl* m_pFiles = nullptr;
};
