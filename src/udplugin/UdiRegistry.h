#pragma once
// The registered import libraries: their records in the system record, the SHA-256 of each
// registered file in the hash list beside the system file, and the headless models of the
// dialogs that register, unregister and choose them.

#include "store/System.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CUDIDllProps;

namespace udi {

/// The hash list's file name in the system folder.
inline constexpr const char* kHashFileName = "VELTRANE.UDI";
/// Library path -> SHA-256 (64 lower-case hex digits).
using HashList = std::map<std::string, std::string>;
/// The list in a file: lines "<sha256> <path>"; other lines are skipped; a missing file, or one
/// larger than kMaxHashFileBytes, gives an empty list (nothing registered is loaded).
HashList ReadHashList(const std::string& sFile);
inline constexpr std::size_t kMaxHashFileBytes = 1 << 20;
std::string HashListText(const HashList& list);

/// The registered import libraries of the list, in list order.
std::vector<const CUDIDllProps*> Records(const CUDIDllList& list);

/// What the register dialog holds.
struct SUdiEntry {
    std::string sPath;
    std::string sTitle;
    std::string sDescription;
};

/// The texts of the register dialog.
inline constexpr const char* kAlreadyRegistered = "DLL has been already registered";
inline constexpr const char* kNameRegistered = "Name is already registered for other DLL";
inline constexpr const char* kEnterTitle = "Please Enter the title ";
inline constexpr const char* kEnterPath = "Please Enter the path";
inline constexpr const char* kSignatureMismatch = "  function signature does not match";
inline constexpr const char* kRegistered = "     Successfully registered";

/// "Register New UDI": checks an entry against the registered libraries and the library itself
/// (loaded in a helper process), then commits it.
class CRegisterUDIModel {
public:
    /// A message box with OK.
    using ShowFn = std::function<void(const std::string& sText)>;
    /// The registered libraries as they are now.
    using ListFn = std::function<const CUDIDllList&()>;
    /// Appends the record and its file's hash to the system record and saves both; throws when
    /// that fails (nothing is then registered).
    using CommitFn = std::function<void(std::unique_ptr<CUDIDllProps> pRecord, const std::string& sSha256)>;

    CRegisterUDIModel(ListFn list, ShowFn show, CommitFn commit);
    /// Register: true when the entry was registered (the entry is then cleared).
    bool OnRegister(SUdiEntry& entry);

    /// The protocol functions a library must export, in the order they are named when missing.
    static const std::vector<const char*>& RequiredFunctions();
    /// The text naming the missing functions, ending in kSignatureMismatch.
    static std::string MissingText(const std::vector<std::string>& missing);

private:
    ListFn m_list;
    ShowFn m_show;
    CommitFn m_commit;
};

/// "UnRegister UDI": the registered libraries that are not system libraries.
class CUnRegisterUDIModel {
public:
    using ListFn = CRegisterUDIModel::ListFn;
    /// Asks a warning with Yes and No; true for Yes.
    using AskFn = std::function<bool(const std::string& sQuestion)>;
    /// Removes the record of that title and path from the system record and saves it.
    using RemoveFn = std::function<void(const std::string& sTitle, const std::string& sPath)>;

    explicit CUnRegisterUDIModel(ListFn list);
    /// Re-reads the list (after a change or at the dialog's start).
    void Reload();
    const std::vector<SUdiEntry>& Entries() const { return m_entries; }
    /// Selection change: the location and description of entry `n`; empty without one.
    void OnSelChange(int n);
    const std::string& GetLocation() const { return m_sLocation; }
    const std::string& GetDescription() const { return m_sDescription; }
    /// UnRegister of entry `n` (none: nothing): asks, removes, re-reads; true when removed.
    bool OnUnregister(int n, const AskFn& ask, const RemoveFn& remove);

private:
    ListFn m_list;
    std::vector<SUdiEntry> m_entries;
    std::string m_sLocation;
    std::string m_sDescription;
};

/// "User Defined Import (UDI)": the registered libraries sorted by title, the information of the
/// selected one and the location chosen with Import.
class CUDIDlgModel {
public:
    struct SEntry {
        std::string sTitle;
        std::string sLocation;
        std::string sDescription;
        bool bSystem = false;
    };
    explicit CUDIDlgModel(const CUDIDllList& list);
    const std::vector<SEntry>& Entries() const { return m_entries; }
    /// Enables Import; entry `n` (or none, -1) gives the information text.
    void OnSelChange(int n);
    /// The location of entry `n` (none: stays empty); the dialog then ends with OK.
    void OnImport(int n);
    bool IsImportEnabled() const { return m_bImportEnabled; }
    const std::string& GetInfo() const { return m_sInfo; }
    const std::string& GetSelectedLocation() const { return m_sSelectedLocation; }

private:
    std::vector<SEntry> m_entries;
    bool m_bImportEnabled = false;
    std::string m_sInfo;
    std::string m_sSelectedLocation;
};

} // namespace udi
