/*
 * Opens, reads and saves the text file that accompanies a data file, and checks file names for
 * dialogs. CNotesFile holds one file at a time: Open finds or creates it and settles whether it
 * may be written, ReadLines reads it from the start, and Save writes a replacement and then holds
 * that instead. ReadNotes chains Close, Open and ReadLines for a text field and keeps the file
 * open only if it is writable, so Save works after it only in that case. ValidateFileName stands
 * apart and uses none of this state.
 */
#include "appcore/NotesFile.h"

#include "base/CodeTexts.h"
#include "base/ErrorMsg.h"
#include "base/Format.h"
#include "platform/Exceptions.h"
#include "platform/File.h"
#include "platform/SafeSave.h"
#include "platform/UserHooks.h"
#include "store/FIB.h"
#include "store/KestFile.h"
#include "store/KestStdFile.h"

#include <climits>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

void ReportFileError(const plat::CFileException& e, const std::string& sName)
{
    std::string cause;
    FileExceptionCause2Str(e.m_cause, cause);
    KestErrorMsg(&e, StrFormat("%s:\n%s\n\nCannot Proceed", cause.c_str(), sName.c_str()).c_str());
}

std::string TitleOf(const std::string& sPath)
{
    return std::filesystem::path(sPath).filename().string();
}

} // namespace

std::string NotesFileOf(const std::string& sDataFile)
{
    return CFIB::GetNotesFileName(sDataFile);
}

std::vector<std::string> SplitNotesLines(std::string_view sText)
{
    std::vector<std::string> lines;
    std::string cur;
    bool bOpen = false;
    for (size_t i = 0; i < sText.size(); ++i) {
        const char c = sText[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(cur);
            cur.clear();
            bOpen = false;
            // CR LF is one line end, so its LF is skipped; otherwise "a\r\nb" would give an empty
            // line between a and b.
            if (c == '\r' && i + 1 < sText.size() && sText[i + 1] == '\n')
                ++i;
        } else {
            cur += c;
            bOpen = true;
        }
    }
    // Text after the last line end still counts as a line: "a\nb" gives two lines, and so does
    // "a\nb\n", with no empty third.
    if (bOpen)
        lines.push_back(cur);
    return lines;
}

CNotesFile::~CNotesFile()
{
    Close();
}

void CNotesFile::Close()
{
    // Having nothing open is allowed, so Open, ReadNotes and the destructor call this without
    // asking first.
    if (m_pFile)
        m_pFile->Abort();
    m_pFile.reset();
    m_sFileName.clear();
    m_bCanWrite = false;
}

bool CNotesFile::Open(const std::string& sDataFile, bool bReadOnly)
{
    Close();
    const std::string sNotes = NotesFileOf(sDataFile);
    if (sNotes.empty())
        return false;
    // Comes before exists(), which follows symbolic links, and before anything is created or
    // opened.
    if (const std::string sLink = plat::FollowedLinkOfAnotherUser(sNotes); !sLink.empty()) {
        plat::Hooks().MessageBox(
            StrFormat("The notes file\n%s\nleads through a symbolic link of another user,\n%s\n"
                      "which is not followed: its text is not shown.",
                      sNotes.c_str(), sLink.c_str()),
            plat::MB_OK | plat::MB_ICONWARNING, 0);
        return false;
    }
    std::error_code ec;
    if (!std::filesystem::exists(sNotes, ec)) {
        const std::string q = StrFormat("Unable to find the notesfile for %s.  Create a new notesfile?",
                                        TitleOf(sNotes).c_str());
        if (plat::Hooks().MessageBox(q, plat::MB_YESNO | plat::MB_ICONWARNING, 0) != plat::IDYES)
            return false;
        try {
            // Only beside a file of ours.
            if (!std::filesystem::is_regular_file(sDataFile, ec) ||
                CKestStdFile::GetFileTypeCode(sDataFile) == 0)
                throw plat::CFileException(plat::CFileException::invalidFile, -1, sDataFile);
            CFIB::CreateSiblingFile(sNotes, "", 512);
        } catch (const plat::CFileException& e) {
            // The exception may name the data file, as the throw above does; the notes file is
            // named only when it carries no name.
            ReportFileError(e, e.m_strFileName.empty() ? sNotes : e.m_strFileName);
            return false;
        } catch (const std::exception& e) {
            KestErrorMsg(&e, "");
            return false;
        }
    }
    // A folder or other non-regular file of that name ends here without a message.
    if (!std::filesystem::is_regular_file(sNotes, ec))
        return false;
    auto file = std::make_unique<plat::CFile>();
    plat::CFileException err;
    bool bOpen = false;
    if (bReadOnly) {
        bOpen = file->Open(sNotes, plat::CFile::modeRead | plat::CFile::shareDenyNone, &err);
    } else {
        bOpen = file->Open(sNotes, plat::CFile::modeReadWrite | plat::CFile::shareDenyWrite, &err);
        // Only a sharing violation leads to the read-only retry; other failures go to the report
        // below. Changing bReadOnly carries the outcome into m_bCanWrite.
        if (!bOpen && err.m_cause == plat::CFileException::sharingViolation) {
            bReadOnly = true;
            // Cleared so that a failed retry reports its own cause and not the earlier sharing
            // violation.
            err = plat::CFileException();
            bOpen = file->Open(sNotes, plat::CFile::modeRead | plat::CFile::shareDenyNone, &err);
        }
    }
    if (!bOpen) {
        // The file existed a moment ago, so "not found" means it has vanished since; that ends
        // without a message.
        if (err.m_cause != plat::CFileException::fileNotFound)
            ReportFileError(err, sNotes);
        return false;
    }
    // Members are set only once the file is open, so every failing return above leaves the object
    // closed.
    m_pFile = std::move(file);
    m_sFileName = sNotes;
    m_bCanWrite = !bReadOnly;
    return true;
}

std::vector<std::string> CNotesFile::ReadLines()
{
    if (!m_pFile)
        return {};
    // Rewinding makes each call return the whole file, wherever the last read stopped.
    m_pFile->SeekToBegin();
    std::string text;
    char buf[4096];
    for (;;) {
        const size_t n = m_pFile->Read(buf, sizeof buf);
        if (n == 0)
            break;
        text.append(buf, n);
    }
    return SplitNotesLines(text);
}

bool CNotesFile::Save(const std::vector<std::string>& lines)
{
    if (!m_pFile || !m_bCanWrite)
        return false;
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (i + 1 < lines.size())
            text += "\r\n";
    }
    {
        // We hold the old file ourselves: it may be open while it is replaced.
        plat::CSafeSave save(m_sFileName, true);
        save.File().Write(text.data(), text.size());
        // No member has changed up to here, so an exception while saving leaves the old file held.
        save.Commit();
    }
    // Hold the new file as the old one was held.
    const std::string name = m_sFileName;
    // This handle belongs to the replaced file, not to the one now under that name, so it is given
    // up and the name is opened again.
    m_pFile->Abort();
    auto file = std::make_unique<plat::CFile>();
    plat::CFileException err;
    if (!file->Open(name, plat::CFile::modeReadWrite | plat::CFile::shareDenyWrite, &err)) {
        m_pFile.reset();
        // The local copy of the name outlives this clear, and the exception below needs it.
        m_sFileName.clear();
        m_bCanWrite = false;
        // The new text is already in place; what failed is holding it, and the object is left
        // closed.
        throw plat::CFileException(err.m_cause, err.m_lOsError, name);
    }
    m_pFile = std::move(file);
    return true;
}

std::string CNotesFile::ReadNotes(const std::string& sDataFile, bool bReadOnly, bool& bFieldReadOnly)
{
    Close();
    // Set first so that an empty path or a failed Open leaves the field read-only.
    bFieldReadOnly = true;
    if (sDataFile.empty() || !Open(sDataFile, bReadOnly))
        return {};
    bFieldReadOnly = !m_bCanWrite;
    std::string text;
    const std::vector<std::string> lines = ReadLines();
    // Line ends are unified: "a\nb\r" comes back as "a\r\nb", without the final one.
    for (size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (i + 1 < lines.size())
            text += "\r\n";
    }
    if (!m_bCanWrite)
        Close();
    return text;
}

int ValidateFileName(const std::string& sName, const std::string& sDir, int nMaxLength,
                     std::string_view sIllegal, std::string_view sExtraLegal)
{
    static bool s_bRunning = false;
    if (s_bRunning)
        return -1;
    s_bRunning = true;
    bool bValid = true;
    // The catch-all makes sure that the running flag is cleared afterwards; left set, it would
    // turn every later call into -1.
    try {
        if (sName.size() > static_cast<size_t>(std::max(0, nMaxLength)))
            bValid = false;
        for (unsigned char c : sName) {
            // sExtraLegal overrides both sIllegal and the ban on blanks and control characters:
            // with a space in it, "my file" passes. The slash test below allows no such exception.
            const bool bExtra = sExtraLegal.find(static_cast<char>(c)) != std::string_view::npos;
            if (!bExtra &&
                (c <= ' ' || c == 0x7f || sIllegal.find(static_cast<char>(c)) != std::string_view::npos))
                bValid = false;
        }
        if (sName.empty() || sName == "." || sName == ".." || sName.find('/') != std::string::npos)
            bValid = false;
        if (bValid) {
            // The folder must exist; the name with the longest extension we add and the whole
            // path must be within the file system's limits. Access rights do not matter here.
            const std::string dir = sDir.empty() ? std::string(".") : sDir;
            std::error_code ec;
            if (!std::filesystem::is_directory(dir, ec)) {
                bValid = false;
            } else {
                // pathconf answers -1 when there is no fixed limit or when it fails; the
                // compile-time constants then apply.
                long nameMax = pathconf(dir.c_str(), _PC_NAME_MAX);
                long pathMax = pathconf(dir.c_str(), _PC_PATH_MAX);
                if (nameMax <= 0)
                    nameMax = NAME_MAX;
                if (pathMax <= 0)
                    pathMax = PATH_MAX;
                // Folder, separator, name and four characters of extension: "/data" with "report"
                // counts 5 + 1 + 6 + 4 = 16. The path limit includes the terminating null, hence
                // >= for it, while a name may reach its own limit exactly: 251 characters pass
                // when that is 255.
                const size_t full = std::filesystem::absolute(dir, ec).string().size() + 1 + sName.size() + 4;
                if (sName.size() + 4 > static_cast<size_t>(nameMax) || full >= static_cast<size_t>(pathMax))
                    bValid = false;
            }
        }
    } catch (...) {
        bValid = false;
    }
    s_bRunning = false;
    if (!bValid)
        plat::Hooks().MessageBox(StrFormat("%s\nThe above file name is invalid.", sName.c_str()),
                                 plat::MB_OK | plat::MB_ICONINFORMATION, 0);
    return bValid ? 1 : 0;
}
