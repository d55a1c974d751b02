#pragma once
// "Print Information" of the file dialogs without its window: a file's information (or its
// details) and, when asked, its notes, printed to the printer or written to a text file. The
// window prints the lines; this model builds them and keeps the Details and Notes choices.

#include "filedlg/DlgRules.h"
#include "filedlg/DlgSupport.h"
#include "filedlg/FileFilter.h"

#include <string>
#include <vector>

class CPrintInfoDlg {
public:
    /// The file's information as the panel's filter list extracts it: the print form by the file's
    /// type, the information (level 2), the details (level 3) and the notes of its notes file.
    CPrintInfoDlg(const CFileFilterManager& fm, const std::string& sPath, const SDlgUser& user);

    const std::string& GetDocumentPath() const { return m_sPath; }
    const SPrintForm& GetForm() const { return m_form; }
    /// The Details box is offered in form 2 unless the details are forced.
    bool DetailsShown() const { return m_form.nForm == 2 && !m_form.bForceDetails; }
    bool GetDetails() const { return m_bDetails; }
    bool GetNotes() const { return m_bNotes; }
    void SetDetails(bool b);
    void SetNotes(bool b) { m_bNotes = b; }
    bool HasNotesText() const { return !m_sNotes.empty(); }

    /// What is printed: the information, or the details while Details holds; then, with Notes, an
    /// empty line and the notes. One entry per line.
    std::vector<std::string> OutputLines() const;
    /// File: the lines written to the path (a replacement asked, a safe save); false (the dialog
    /// stays) for an empty path, a refused replacement or a failure, which is shown.
    bool PrintToFile(const std::string& sPath);
    /// Stores the Details and Notes choices (not for the supervisor); OK and Cancel do it.
    void WriteContext() const;

private:
    std::string m_sPath;
    SDlgUser m_user;
    SPrintForm m_form;
    std::string m_sInfo, m_sDetails, m_sNotes;
    bool m_bDetails = false, m_bNotes = false;
};
