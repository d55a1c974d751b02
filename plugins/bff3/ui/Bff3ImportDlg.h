#pragma once
// "Brimrose Import": the folder, its BFF-3 files with their axes and sample counts, the choice of
// files that share one axis, and whether the file name is added to every sample name. Help and F1
// open its topic of the program's help book beside it.

#include "plugins/bff3/core/Bff3ListModel.h"
#include "plugins/bff3/ui/Bff3HelpFrame.h"
#include "plugins/bff3/ui/Bff3ImportChoice.h"

#include <wx/dialog.h>
#include <wx/weakref.h>

#include <string>

class wxCheckBox;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

namespace bff3 {

// The controls' template numbers less 30000: window ids stay below 32767.
enum : int {
    IDC_BFF3_FOLDER = 18117,
    IDC_BFF3_BROWSE = 18137,
    IDC_BFF3_LIST = 18128,
    IDC_BFF3_ADDNAME = 18074,
    IDC_BFF3_INFO = 18000,
};

class CBff3ImportDlg : public wxDialog {
public:
    /// Opens on `folder` (LastFolder() when empty).
    explicit CBff3ImportDlg(wxWindow* pParent, const std::string& folder = {});
    ~CBff3ImportDlg() override;
    /// Lists a folder with "*.dat" and shows it in the folder field.
    void ListFolder(const std::string& folder);
    /// The selection as the list shows it: what the model made of a change.
    void OnSelChange();
    void OnBrowse();
    /// Return in the folder field: a folder lists it; otherwise the list empties with a warning.
    void OnFolderTyped();
    /// OK: a chosen file that cannot be read in full is named in a warning and the dialog stays;
    /// otherwise the choice is kept and the dialog ends.
    void OnOk();
    /// Help and F1: the dialog's topic in the help window beside it (the window opened, or shown
    /// again at the topic and raised); a book that cannot be read is named in a warning.
    void OnHelp();
    /// The help book Help opens (plat::HelpBookPath() unless set).
    void SetHelpBook(const std::string& path) { m_sHelpBook = path; }
    /// The help window while it is open, else null.
    CBff3HelpFrame* HelpWindow() const { return m_pHelp.get(); }
    /// Ends the dialog, and closes its help window with it.
    void EndModal(int retCode) override;
    const std::vector<CBff3FileInfo>& Chosen() const { return m_chosen; }
    bool AddFileName() const { return m_bAddFileName; }
    wxListCtrl* List() const { return m_pList; }
    const CBff3ListModel& Model() const { return m_model; }

private:
    void OnListChange(wxListEvent& e);
    void Paint();
    /// The modal "Warning" box with `text`.
    void Warn(const std::string& text);
    std::vector<bool> Selection() const;
    CBff3ListModel m_model;
    wxTextCtrl* m_pFolder;
    wxListCtrl* m_pList;
    wxCheckBox* m_pAddName;
    wxTextCtrl* m_pInfo;
    std::string m_sHelpBook;
    wxWeakRef<CBff3HelpFrame> m_pHelp;
    std::vector<CBff3FileInfo> m_chosen;
    bool m_bAddFileName = false;
    bool m_bInChange = false;
};

} // namespace bff3
