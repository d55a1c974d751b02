/*
 * Holds a file-name field that limits its length and characters, and a multi-line field that shows
 * and saves a data file's notes. The notes field leaves file access to its CNotesFile member:
 * ReadNotes fills the field through it, and SaveNotes writes back only while that object is open
 * and writable.
 */
#include "ui/controls/NotesEdits.h"

#include <algorithm>

CFileNameEdit::CFileNameEdit(wxWindow* pParent, wxWindowID id, int nMaxLength, bool bLongNames,
                             const wxPoint& pos, const wxSize& size)
    : CExtEdit(pParent, id, wxEmptyString, pos, size)
{
    SetDataType(EXT_EDIT_FILENAME);
    SetMaxLength(nMaxLength, bLongNames);
}

void CFileNameEdit::SetMaxLength(int nMaxLength, bool bLongNames)
{
    m_nMaxLength = std::max(0, nMaxLength);
    m_bLongNames = bLongNames;
    const std::string text = GetText();
    if (text.size() > static_cast<size_t>(m_nMaxLength))
        SetText(text.substr(0, static_cast<size_t>(m_nMaxLength)));
    SetLegalChars(m_bLongNames ? " ." : "", true);
    wxTextCtrl::SetMaxLength(static_cast<unsigned long>(m_nMaxLength));
}

int CFileNameEdit::ValidateName(const std::string& sDir)
{
    // Only an invalid name sounds the bell; -1, a check already running, passes silently.
    const int r = ValidateFileName(GetText(), sDir, m_nMaxLength, kIllegalFileChars, GetLegalChars());
    if (r == 0)
        wxBell();
    return r;
}

CInfoEdit::CInfoEdit(wxWindow* pParent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxTextCtrl(pParent, id, wxEmptyString, pos, size, wxTE_MULTILINE | wxHSCROLL)
{
    Bind(wxEVT_CHAR, [this](wxKeyEvent& e) {
        // Ctrl+A arrives as character code 1.
        if (e.GetKeyCode() == 1) { // Ctrl+A
            SelectAll();
            ShowPosition(GetInsertionPoint());
            return;
        }
        e.Skip();
    });
}

void CInfoEdit::ReadNotes(const std::string& sDataFile, bool bReadOnly)
{
    bool bFieldReadOnly = true;
    const std::string text = m_notes.ReadNotes(sDataFile, bReadOnly, bFieldReadOnly);
    // The field holds plain line feeds.
    std::string shown;
    // Lines "a" and "b" become "a", line feed, "b": the feed after the last line is removed, so
    // the field gains no extra empty line.
    for (const std::string& line : SplitNotesLines(text)) {
        shown += line;
        shown += '\n';
    }
    if (!shown.empty())
        shown.pop_back();
    // ChangeValue sends no text event, so loading is not taken for typing.
    ChangeValue(wxString::FromUTF8(shown));
    SetEditable(!bFieldReadOnly);
}

std::string CInfoEdit::ReadNotesText(const std::string& sDataFile, bool bReadOnly)
{
    bool bFieldReadOnly = true;
    return m_notes.ReadNotes(sDataFile, bReadOnly, bFieldReadOnly);
}

bool CInfoEdit::SaveNotes()
{
    if (!m_notes.IsOpen() || !m_notes.CanWrite())
        return false;
    std::vector<std::string> lines;
    const int n = GetNumberOfLines();
    for (int i = 0; i < n; ++i)
        lines.push_back(GetLineText(i).utf8_string());
    // An empty field has one empty line: the file becomes empty.
    if (lines.size() == 1 && lines[0].empty())
        lines.clear();
    return m_notes.Save(lines);
}
