#pragma once
// What the end of a session keeps of a document's unsaved work: the free name a document takes
// for a file of its own, made exclusively so that two programs ending at once never choose the
// same one (and proposed by a Save As that would otherwise propose another file's name), and the
// account of what was kept where, which the next start tells the user.

#include "platform/SafeSave.h"

#include <cstdint>
#include <string>

/// A name taken for a new file: the empty file made under it exclusively (plat::MakeNewFile),
/// which no other save takes meanwhile. Unless kept, the destructor removes that file again while
/// it is still the empty file made, so that a save that failed under the name leaves nothing.
class CTakenFileName {
public:
    CTakenFileName(std::string sPath, plat::CSafeSave::SEntryId id) : m_sPath(std::move(sPath)), m_id(id) {}
    ~CTakenFileName();
    CTakenFileName(CTakenFileName&& o) noexcept;
    CTakenFileName& operator=(CTakenFileName&&) = delete;
    CTakenFileName(const CTakenFileName&) = delete;
    CTakenFileName& operator=(const CTakenFileName&) = delete;

    const std::string& Path() const { return m_sPath; }
    /// The file now holds what was saved under the name: it stays.
    void Keep() { m_sPath.clear(); }

private:
    std::string m_sPath;
    plat::CSafeSave::SEntryId m_id;
};

/// Takes in `sFolder` the name "<title><ext>", else "<title>-2<ext>", "<title>-3<ext>" and on: the
/// first that it can make as a new empty file exclusively (a name another program takes at the
/// same moment is passed over) and whose name and companion names (notes, log, defaults,
/// warnings) no other entry of the folder bears in any letter case. Throws CExtFileException
/// naming the folder when it cannot be read or no file can be made there, or when no name is
/// free up to "-9999".
CTakenFileName TakeFreeFileName(const std::string& sFolder, const std::string& sTitle,
                                const std::string& sExt);

/// The name TakeFreeFileName would take in `sFolder` as the folder is now, without making a file:
/// the name a Save As proposes for a document whose own name there is another file's. A folder
/// that cannot be read, or no name free up to "-9999", gives "<title><ext>".
std::string FreeFileName(const std::string& sFolder, const std::string& sTitle, const std::string& sExt);

/// What the end of a session did with the unsaved work of one document.
struct SKeptWork {
    enum class EKept : int32_t {
        /// Nothing was unsaved, or it was saved in the document's own files as a close saves it.
        Nothing = 0,
        /// Saved whole in a new file, sFile (sOriginal: the document's own file, which is as it was).
        NewFile = 1,
        /// Not kept; sReason says why.
        NotKept = 2,
        /// A window of the last session the start did not reopen: sFile, because of sReason.
        NotReopened = 3,
    };
    EKept eKept = EKept::Nothing;
    /// The document as the user knows it: "the Statistics result RESULT1", "the data table wine".
    std::string sDocument;
    std::string sFile;
    std::string sOriginal;
    /// Why it was not kept; for work kept in a new file, why not where it would have gone first
    /// ("not in /lab/bob: Permission denied"), or empty.
    std::string sReason;
    /// Not kept because the folder of its new file could not take it: that folder (another may).
    /// Empty where the keep failed otherwise. Not stored.
    std::string sFolderTried;
};

/// Why `w` was not kept where it was tried: "not in <folder>: <reason>", or the reason alone.
std::string NotKeptThere(const SKeptWork& w);
