#pragma once
// The notes file of a data or result file and the file-name check of the file dialogs, without
// windows. A notes file is plain text beside its data file ("x.sys" -> "x.NOT", "t.00D" ->
// "t.00T"). It is held open while the user may edit it, so that no other instance writes it at the
// same time; a notes file another instance holds opens read-only. Saving writes a new file beside
// it and renames it over the old one.

#include "platform/File.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// The notes file of a data file, "" when it has none.
std::string NotesFileOf(const std::string& sDataFile);

/// Splits text into lines at CR LF, a bare LF or a bare CR; a last line without an end counts,
/// an empty text has no lines.
std::vector<std::string> SplitNotesLines(std::string_view sText);

class CNotesFile {
public:
    CNotesFile() = default;
    ~CNotesFile();
    CNotesFile(const CNotesFile&) = delete;
    CNotesFile& operator=(const CNotesFile&) = delete;

    /// Opens the notes of `sDataFile`: a missing notes file is offered for creation ("Unable to
    /// find the notesfile for %s.  Create a new notesfile?"); held for writing unless bReadOnly or
    /// another instance holds it (then read-only). False (after telling the user of file errors)
    /// when it is not opened.
    bool Open(const std::string& sDataFile, bool bReadOnly);
    bool IsOpen() const { return m_pFile != nullptr; }
    bool CanWrite() const { return m_bCanWrite; }
    const std::string& GetFileName() const { return m_sFileName; }

    /// The lines of the open file (line ends of any kind).
    std::vector<std::string> ReadLines();
    /// Writes the lines, one line end between two lines, none after the last; lines are kept
    /// whole. The new file replaces the old one only when complete. Throws on a file error; false
    /// when no writable notes file is open.
    bool Save(const std::vector<std::string>& lines);
    void Close();

    /// The notes of a data file as the notes field shows them: the text with CR LF between lines
    /// and whether the field is read-only. A writable notes file stays open for Save.
    std::string ReadNotes(const std::string& sDataFile, bool bReadOnly, bool& bFieldReadOnly);

private:
    std::unique_ptr<plat::CFile> m_pFile;
    std::string m_sFileName;
    bool m_bCanWrite = false;
};

/// Checks a base file name for the file dialogs: length, every character legal (above the space,
/// not in `sIllegal` unless in `sExtraLegal`), and that a file of that name can exist in `sDir`
/// (the folder exists, the name and the whole path are within the file system's limits). Nothing
/// is created. 1 valid, 0 invalid (told with "%s\nThe above file name is invalid."), -1 while a
/// check is already running.
int ValidateFileName(const std::string& sName, const std::string& sDir, int nMaxLength,
                     std::string_view sIllegal, std::string_view sExtraLegal);
