#pragma once
// The dialogs the chooser's panel opens: "Print Information" (a file's information, details and
// notes to the printer or a text file), "Find File" (the disk search with its history, run in
// "Searching Disk") and the folder choice whose names are checked against the system's limits.

#include "filedlg/FileFilter.h"
#include "filedlg/Places.h"
#include "filedlg/PrintInfoDlg.h"

#include <wx/dialog.h>

#include <string>

class wxCheckBox;
class wxComboBox;
class wxListBox;
class wxRadioButton;
class wxTextCtrl;

class CPrintInfoDlgWx : public wxDialog {
public:
    CPrintInfoDlgWx(wxWindow* pParent, CPrintInfoDlg& model);

private:
    void ShowOutput();
    void ShowDestination();
    void OnOK();

    CPrintInfoDlg& m_model;
    wxRadioButton *m_pPrinter, *m_pFile;
    wxTextCtrl *m_pPrinterName, *m_pFileName, *m_pOutput;
    wxCheckBox *m_pDetails, *m_pNotes;
};

/// "Find File": files of the chooser's type whose names match the typed pattern, below a folder
/// typed, browsed or picked among the places ("Look in:"); OK with a found file selected ends
/// with its path.
class CFindFileDlgWx : public wxDialog {
public:
    /// The chooser's filters (its selected type is searched) and the folder shown.
    CFindFileDlgWx(wxWindow* pParent, const CFileFilterManager& fm, const std::string& sFolder);
    const std::string& GetFileName() const { return m_sFileName; }

private:
    void Search();
    void Choose();
    void ReadContext(const std::string& sFolder);
    void WriteContext() const;

    const CFileFilterManager& m_fm;
    std::vector<std::string> m_history;
    std::vector<std::string> m_found;
    std::string m_sFileName;
    bool m_bSearching = false;
    std::vector<SPlace> m_places;
    wxComboBox* m_pSearch;
    wxComboBox* m_pFolder;
    wxCheckBox* m_pSubFolders;
    wxListBox* m_pList;
};

/// A folder chosen in the system's folder dialog, started at `sFolder` when it exists; a folder
/// that cannot hold the program's files (`FolderHoldsFiles`) is refused with the reason and the
/// dialog comes back. True with the folder.
bool ChooseFolder(wxWindow* pParent, const std::string& sTitle, std::string& sFolder);
