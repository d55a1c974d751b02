#pragma once
// The Rename dialog of the file dialogs without its window: a file of the program renamed in its
// folder under a new name with the same extension, its companion files (notes, event log,
// warnings, defaults) with it.

#include "filedlg/FilterKinds.h"

#include <functional>
#include <string>

/// The tab of the document of this program that has the file at a path open ("" when none).
using OpenDocumentTab = std::function<std::string(const std::string& sPath)>;

class CRenameDlg {
public:
    /// The file's kind (which companions it has), its folder and its name with extension; `openTab`
    /// tells which of the program's own documents has a file open.
    CRenameDlg(const CV6FileFilter& kind, std::string sFolder, const std::string& sFileName,
               OpenDocumentTab openTab = {});

    /// Whether the file may be renamed now: no document of this program has it open, and it opens
    /// for writing with others kept from reading. Otherwise the refusal is shown with "Unable to
    /// rename file": a file open in this program names its tab ("The file is open in Veltrane, in
    /// the tab \"%s\"; close the tab to rename the file"), any other the cause of the failed open.
    bool CanOpen() const;
    const std::string& GetOldName() const { return m_sOldName; }
    const std::string& GetExtension() const { return m_sExt; }
    /// OK is offered for a new name that is not empty and differs from the old one beyond case.
    bool CanAccept(const std::string& sNewName) const;
    /// Whether a name holds no folder separator, dot or character a file name cannot hold.
    static bool IsValidName(const std::string& sName);
    /// OK: an existing target is replaced only when the user agrees ("Do you want to replace the
    /// existing %s?") and it may be renamed as above; then the set moves together. False (the dialog stays)
    /// when refused or failed, the failure shown with "Unable to rename file".
    bool OnOK(const std::string& sNewName);

private:
    std::string PathOf(const std::string& sName) const;
    /// CanOpen of the file at sPath.
    bool MayChange(const std::string& sPath) const;

    const CV6FileFilter& m_kind;
    std::string m_sFolder, m_sOldName, m_sExt;
    OpenDocumentTab m_openTab;
};
