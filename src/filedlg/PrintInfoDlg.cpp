/*
 * Builds the text of a file's info printout, lets the user choose details and notes, and prints
 * the lines to a file. The constructor loads all texts and the stored choices once; OutputLines
 * then assembles them by the current flags, and WriteContext stores the flags. A supervisor's
 * choices are neither loaded nor stored.
 */
#include "filedlg/PrintInfoDlg.h"

#include "platform/SafeSave.h"
#include "store/Directory.h"

namespace {

constexpr const char* kSection = "DIALOG\\CPRINTDLG_INFO";

// Blank lines inside the text are kept, while a final line end adds none: "a\r\n\r\nb\n" gives
// "a", "" and "b".
std::vector<std::string> SplitLines(const std::string& s)
{
    std::vector<std::string> out;
    std::string line;
    for (char c : s) {
        if (c == '\n') {
            out.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    if (!line.empty())
        out.push_back(line);
    return out;
}

/// The notes printed: none from a pipe, a device or through another user's link.
std::string ReadNotes(const std::string& sPath)
{
    std::string text;
    if (sPath.empty() ||
        plat::ReadCompanionText(sPath, plat::kMostCompanionTextBytes, text) != plat::EFileRead::read)
        return {};
    return text;
}

} // namespace

CPrintInfoDlg::CPrintInfoDlg(const CFileFilterManager& fm, const std::string& sPath, const SDlgUser& user)
    : m_sPath(sPath), m_user(user), m_form(PrintFormFor(sPath))
{
    // For a path without '/', npos + 1 wraps to 0 and the whole path is taken as the name.
    const CFileFilter& f = fm.GetFilterFromFileName(sPath.substr(sPath.find_last_of('/') + 1));
    CInfoLines info, details;
    f.ExtractFileInfo(sPath, info, 2);
    m_sInfo = ListToText(info);
    if (m_form.nForm == 2) {
        f.ExtractFileInfo(sPath, details, 3);
        m_sDetails = ListToText(details);
    }
    if (f.HasNotesFile())
        m_sNotes = ReadNotes(f.GetNotesFileName(sPath));
    if (!user.bSupervisor && user.pUserDir) {
        bool b = false;
        if (m_form.nForm == 2 && user.pUserDir->GetDirItemBool(kSection, "Details", b))
            m_bDetails = b;
        if (user.pUserDir->GetDirItemBool(kSection, "Notes", b))
            m_bNotes = b;
    }
    // Comes after the stored choice is loaded, so a form that forces details wins over it.
    if (m_form.bForceDetails)
        m_bDetails = true;
}

void CPrintInfoDlg::SetDetails(bool b)
{
    m_bDetails = m_form.bForceDetails || (m_form.nForm == 2 && b);
}

std::vector<std::string> CPrintInfoDlg::OutputLines() const
{
    std::vector<std::string> lines = SplitLines(m_form.nForm == 2 && m_bDetails ? m_sDetails : m_sInfo);
    if (m_bNotes) {
        // The blank line sets the notes apart and is added even when there are none.
        lines.emplace_back();
        for (std::string& l : SplitLines(m_sNotes))
            lines.push_back(std::move(l));
    }
    return lines;
}

bool CPrintInfoDlg::PrintToFile(const std::string& sPath)
{
    return PrintTextToFile(sPath, OutputLines());
}

void CPrintInfoDlg::WriteContext() const
{
    if (m_user.bSupervisor || !m_user.pUserDir || !m_user.pUserDir->CreateDirectory(kSection))
        return;
    // Other forms leave the stored details choice as it is.
    if (m_form.nForm == 2)
        m_user.pUserDir->SetDirItemBool(kSection, "Details", m_bDetails);
    m_user.pUserDir->SetDirItemBool(kSection, "Notes", m_bNotes);
}
