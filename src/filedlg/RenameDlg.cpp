/*
 * Renames one file, together with its companions, inside its own folder. The constructor splits
 * the old name into stem and extension, and PathOf joins folder, a stem and that same extension
 * again, so the extension cannot change. CanOpen tests the present file through MayChange. OnOK
 * checks the new name, asks before replacing, puts an existing target through the same MayChange
 * and then leaves the move to the kind's RenameSet.
 */
#include "filedlg/RenameDlg.h"

#include "base/ErrorMsg.h"
#include "base/Format.h"
#include "filedlg/DlgRules.h"
#include "platform/File.h"
#include "platform/UserHooks.h"
#include "store/KestFile.h"

#include <exception>
#include <filesystem>

namespace {

/// Opens the file for writing with others kept from reading; false after the failure is shown.
bool ProveWritable(const std::string& sPath)
{
    try {
        // The file object lives only inside this block, so the test keeps no lock that would get
        // in the way of the rename itself.
        plat::CFile f(sPath,
                      plat::CFile::modeReadWrite | plat::CFile::modeNoTruncate | plat::CFile::shareDenyRead);
        return true;
    } catch (...) {
        ReportCaughtException("Unable to rename file", std::current_exception());
        return false;
    }
}

/// The refusal of a file that a document of this program has open, in the form of a file error.
void ShowOpenInProgram(const std::string& sPath, const std::string& sTab)
{
    plat::Hooks().MessageBox(
        StrFormat(
            "File Error\n\nThe file is open in Veltrane, in the tab \"%s\"; close the tab to rename the "
            "file:\n%s\n\nUnable to rename file",
            sTab.c_str(), sPath.c_str()),
        plat::MB_OK | plat::MB_ICONEXCLAMATION, 0);
}

} // namespace

CRenameDlg::CRenameDlg(const CV6FileFilter& kind, std::string sFolder, const std::string& sFileName,
                       OpenDocumentTab openTab)
    : m_kind(kind), m_sFolder(std::move(sFolder)), m_openTab(std::move(openTab))
{
    const std::filesystem::path p(sFileName);
    // The extension keeps its dot: "a.b.dat" splits into "a.b" and ".dat", which is why PathOf
    // adds none.
    m_sExt = p.extension().string();
    m_sOldName = p.stem().string();
}

std::string CRenameDlg::PathOf(const std::string& sName) const
{
    return (std::filesystem::path(m_sFolder) / (sName + m_sExt)).string();
}

bool CRenameDlg::MayChange(const std::string& sPath) const
{
    // A document's own file would be renamed under it (and written again under the old name).
    if (m_openTab) {
        if (const std::string sTab = m_openTab(sPath); !sTab.empty()) {
            ShowOpenInProgram(sPath, sTab);
            return false;
        }
    }
    return ProveWritable(sPath);
}

bool CRenameDlg::CanOpen() const
{
    return !m_sOldName.empty() && MayChange(PathOf(m_sOldName));
}

bool CRenameDlg::IsValidName(const std::string& sName)
{
    // Without the cast, bytes from 0x80 up (as in UTF-8 names) would be negative where char is
    // signed and count as control characters. An empty name passes here; CanAccept refuses it.
    for (const char c : sName)
        if (c == '/' || c == '.' || c == '\0' || static_cast<unsigned char>(c) < 0x20)
            return false;
    return true;
}

bool CRenameDlg::CanAccept(const std::string& sNewName) const
{
    // "Data" to "DATA" is refused, as the names differ in case alone.
    return !sNewName.empty() && IsValidName(sNewName) && !EqualNoCase(sNewName, m_sOldName);
}

bool CRenameDlg::OnOK(const std::string& sNewName)
{
    if (!CanAccept(sNewName))
        return false;
    const std::string sNew = PathOf(sNewName);
    bool bReplace = false;
    if (CKestFile::FileExists(sNew)) {
        if (plat::Hooks().MessageBox(FormatMsg("Do you want to replace the existing %s?", sNewName),
                                     plat::MB_YESNO | plat::MB_ICONWARNING | plat::MB_DEFBUTTON2,
                                     0) != plat::IDYES)
            return false;
        // The user's consent does not cover a target that is open in a tab or locked, so it must
        // pass the same test as the source.
        if (!MayChange(sNew))
            return false;
        bReplace = true;
    }
    try {
        m_kind.RenameSet(PathOf(m_sOldName), sNew, bReplace);
        return true;
    } catch (...) {
        ReportCaughtException("Unable to rename file", std::current_exception());
        return false;
    }
}
