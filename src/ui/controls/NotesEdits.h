#pragma once
// The file-name field of the file dialogs (typing limited to characters legal in file names; on
// request the name is checked against a target folder) and the notes field bound to the notes
// file of a data file.

#include "appcore/NotesFile.h"
#include "ui/controls/ExtControls.h"

#include <string>

class CFileNameEdit : public CExtEdit {
public:
    CFileNameEdit(wxWindow* pParent, wxWindowID id, int nMaxLength, bool bLongNames,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    /// A negative maximum counts as 0; a longer current text is cut; long names also take blanks
    /// and full stops.
    void SetMaxLength(int nMaxLength, bool bLongNames);
    int GetMaxLengthValue() const { return m_nMaxLength; }
    /// 1 valid, 0 invalid (told), -1 while a check runs. Nothing is created in the folder.
    int ValidateName(const std::string& sDir);

private:
    int m_nMaxLength = 0;
    bool m_bLongNames = false;
};

class CInfoEdit : public wxTextCtrl {
public:
    CInfoEdit(wxWindow* pParent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize);
    /// Shows the notes of `sDataFile` (read-only when asked or when the notes cannot be written;
    /// empty and read-only when there are none). A writable notes file stays open for SaveNotes.
    void ReadNotes(const std::string& sDataFile, bool bReadOnly);
    /// The notes of `sDataFile` as text, the field untouched.
    std::string ReadNotesText(const std::string& sDataFile, bool bReadOnly);
    /// Writes the field's lines to the open notes file; false when none is open for writing.
    bool SaveNotes();
    void CloseIfOpen() { m_notes.Close(); }
    const CNotesFile& GetNotesFile() const { return m_notes; }

private:
    CNotesFile m_notes;
};
