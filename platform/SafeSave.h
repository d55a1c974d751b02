#pragma once
// Safe saving: a file is written as a new file in the same folder and put in place of the
// target by a rename only when the writer has finished; until then, and whenever the writer
// fails, the old file stays as it was.
//
//     plat::CSafeSave save(path);          // refuses at once when the target cannot be replaced
//     WriteEverything(save.File());        // throws on failure: the destructor cleans up
//     save.Commit();                       // fsync, rename over the target, sync the folder
//
// The target's folder is opened once, when the save is prepared, and every later step (the new
// file, the checks of the target, the renames, the removals) works relative to that folder: a
// folder renamed or swapped for a link meanwhile changes nothing outside the folder the save
// began in. A symbolic link on the folder's path is followed only when it is this user's (or the
// system's), never one another user made.
//
// A writer with a file class of its own (derived from CFile) opens the new file through
// OpenInto(myFile) instead of using File(); it may close its object before Commit. After Commit
// the new file's descriptors (File(), duplicates) are still open on the saved file, with the
// new file's name: call SetFilePath(TargetPath()) on those that stay in use.

#include "platform/File.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

/// Causes of a save's refusals (the program's file-error codes).
/// The target changed while it was saved (another file took its name, or a new name was taken).
inline constexpr int32_t kSaveTargetChanged = 212;
/// The target is a symbolic link, and the save does not write through links.
inline constexpr int32_t kSaveTargetIsLink = 213;
/// The link names no file (a dangling link).
inline constexpr int32_t kSaveLinkNamesNothing = 220;
/// The link leads round in a loop of links.
inline constexpr int32_t kSaveLinkLoops = 221;
/// The link names a folder, a device or anything else that is not a regular file.
inline constexpr int32_t kSaveLinkToNoFile = 222;
/// The link (the target's, or its folder's last component) belongs to another user.
inline constexpr int32_t kSaveLinkOfAnotherUser = 223;
/// A group's save was refused after another file took the name of a file it replaces; that old
/// file is kept under its second name, which the refusal names.
inline constexpr int32_t kSaveOldFileKept = 224;

/// What a save does with a target that is a symbolic link.
enum class ELinkTarget {
    /// Refused (kSaveTargetIsLink): a name the program derives from another file's (a table's
    /// companions), which nobody chose as the file to write.
    refuse,
    /// The file the link names is replaced, beside itself in its own folder, and the link stays:
    /// the file the user names, and the program's own settings files (see ResolveSaveTarget).
    writeThrough,
};

/// The file a save of `path` with ELinkTarget::writeThrough replaces: `path` by its full path
/// when it is not a symbolic link (or names nothing yet), else the regular file the link names,
/// by its real path (links followed, in a chain too). Throws CFileException changing nothing, for
/// a link of another user met anywhere on the way, a folder's too (kSaveLinkOfAnotherUser, naming
/// that link: only this user's links and the system's are followed), and naming `path` for a
/// dangling link (kSaveLinkNamesNothing), a loop (kSaveLinkLoops) and a link to anything but a
/// regular file (kSaveLinkToNoFile).
std::string ResolveSaveTarget(const std::string& path);
/// What ResolveSaveTarget finds where `path` is a symbolic link it follows; `path` as it is
/// otherwise (no link, or a link it refuses). For the open of a file the user names: opened
/// through a link, a document is the file the link names, and so are its companions.
std::string SaveTargetOf(const std::string& path);
/// The symbolic link of another user that reading `path` would follow from its last component on
/// (that component, or a link met on the way from it to the file it names; the folder `path` lies
/// in is taken as it is), by its place; empty when there is none. For the reads of names the
/// program derives from another file's (a table's companions), which follow no such link.
std::string FollowedLinkOfAnotherUser(const std::string& path);
/// The most a companion's text that is shown or printed holds (notes of a table).
inline constexpr size_t kMostCompanionTextBytes = size_t(8) << 20;
/// ReadFileText of a name the program derives from another file's (a table's notes), which follows
/// no link of another user: linkOfAnotherUser then, with that link in `pLink`, nothing read.
EFileRead ReadCompanionText(const std::string& path, size_t nMaxBytes, std::string& text,
                            std::string* pLink = nullptr, CFileException* pError = nullptr);

struct SSaveFolder;

class CSafeSave {
public:
    /// Prepares to replace `targetPath`. Throws CFileException, changing nothing, when the target
    /// is a symbolic link (cause kSaveTargetIsLink: this form never writes through a link, nor
    /// replaces it), a folder (accessDenied), exists but is read-only (no write permission bit, or none for
    /// this user: accessDenied), or is open through CFile anywhere, in this process or another
    /// (sharingViolation: the refusal that creating it with shareExclusive meets); when a link on
    /// the folder's path is another user's (kSaveLinkOfAnotherUser, naming it); or when the new
    /// file cannot be made. While this object lives the target is held with shareExclusive, so
    /// other opens through CFile are refused.
    explicit CSafeSave(std::string targetPath) : CSafeSave(std::move(targetPath), false) {}
    /// As above; with `bTargetMayBeOpen` the target is neither held nor refused when open: for
    /// owners that still read the old file through open descriptors, which keep the old contents
    /// after the rename.
    CSafeSave(std::string targetPath, bool bTargetMayBeOpen)
        : CSafeSave(std::move(targetPath), bTargetMayBeOpen, ELinkTarget::refuse)
    {}
    /// As above; with ELinkTarget::writeThrough a target that is a link is replaced as
    /// ResolveSaveTarget says (TargetPath is then the file the link names), and refused as it says.
    CSafeSave(std::string targetPath, bool bTargetMayBeOpen, ELinkTarget link);
    /// Without Commit, closes and deletes the new file; the target is untouched.
    ~CSafeSave();
    CSafeSave(const CSafeSave&) = delete;
    CSafeSave& operator=(const CSafeSave&) = delete;

    /// The new file, open for reading and writing, positioned at its start.
    CFile& File();
    /// Opens the new file in `file` (which must be closed) over a duplicate descriptor.
    void OpenInto(CFile& file);

    /// Forces the new file to disk, gives it the old file's permissions (or the default ones for
    /// a new target), renames it over the target and syncs the folder. Throws CFileException;
    /// after a failure the target is as it was and the new file is deleted. A target that is no
    /// longer the file the save began with (another file under its name, or any file under the
    /// name of a target that did not exist) is left alone: kSaveTargetChanged.
    void Commit();
    /// Deletes the new file now; the target is untouched.
    void Abandon();

    bool IsCommitted() const { return m_bCommitted; }
    /// The file that is replaced and the new file beside it.
    const std::string& TargetPath() const { return m_strTarget; }
    const std::string& TempPath() const { return m_strTemp; }
    /// A name of the new file itself (through this process's descriptor of it, whatever becomes
    /// of its folder), for writers that open their file by name; TempPath where the system has
    /// no such names.
    std::string WritePath() const;

    /// A file's identity: device and inode.
    struct SEntryId {
        uint64_t dev = 0;
        uint64_t ino = 0;
        bool operator==(const SEntryId&) const = default;
    };

private:
    friend class CSafeSaveGroup;
    /// The save of `targetPath` (a full path, already resolved) in the open `folder`.
    CSafeSave(std::string targetPath, bool bTargetMayBeOpen, std::shared_ptr<SSaveFolder> folder);
    /// The constructors' work: the checks of the target, its hold, the new file.
    void Prepare(std::string targetPath, bool bTargetMayBeOpen, std::shared_ptr<SSaveFolder> folder);
    /// Commit's first half: the old permissions, then the data forced to disk.
    void PrepareRename();
    /// Commit's last half, after the rename: the folder synced, the descriptors renamed.
    void FinishRename();
    /// Puts the new file in place of the target; false with the system's error (or -1 for a
    /// target that changed) when it is not.
    bool RenameIntoPlace(int& err);

    std::shared_ptr<SSaveFolder> m_pFolder; // the target's folder, open
    std::string m_strTarget;
    std::string m_strName; // the target's name in its folder
    std::string m_strTemp;
    std::string m_strTempName; // the new file's name in the folder
    int m_hTemp = -1;          // our own descriptor of the new file (holds a shared flock while it lives)
    SEntryId m_tempId;         // the new file
    CFile m_file;              // File(): a duplicate of m_hTemp
    CFile m_targetHold;        // the old target, held exclusively
    bool m_bTargetExisted = false;
    SEntryId m_targetId; // the old target, when it existed
    uint32_t m_nTargetMode = 0;
    bool m_bCommitted = false;
    bool m_bStopped = false; // a test stop: the files stay as a killed process leaves them
};

/// Several files saved as one: each is written as the new file of its own CSafeSave, and
/// CommitAll puts them all in place or none. Until every new file is in place the old files are
/// kept under a second name (a hard link beside each), and a failure puts back every file that
/// was already replaced. Files of one folder share one open folder: however that folder's path
/// changes meanwhile, they all land in it together.
class CSafeSaveGroup {
public:
    CSafeSaveGroup();
    /// Without CommitAll every new file is deleted; the targets are untouched.
    ~CSafeSaveGroup();
    CSafeSaveGroup(const CSafeSaveGroup&) = delete;
    CSafeSaveGroup& operator=(const CSafeSaveGroup&) = delete;

    /// Prepares one more target (see CSafeSave; the same refusals).
    CSafeSave& Add(const std::string& targetPath, bool bTargetMayBeOpen = false,
                   ELinkTarget link = ELinkTarget::refuse);
    /// Runs once every file is in place, in the order given.
    void AfterCommit(std::function<void()> fn) { m_after.push_back(std::move(fn)); }
    /// Puts every new file in place, then runs the AfterCommit steps. Throws CFileException naming
    /// the file that failed; every target is then as it was and the new files are deleted. The
    /// putting back after a failure removes and replaces only the files this save made. An old
    /// file whose name another file has taken meanwhile is kept under its second name
    /// (".<name>.<random>.old" beside it): the refusal is then kSaveOldFileKept naming those names,
    /// one a line.
    void CommitAll();
    size_t GetCount() const { return m_saves.size(); }

private:
    /// Gives the new files of each folder the group's mark (see RemoveSaveLeftovers).
    void MarkGroup();

    std::vector<std::shared_ptr<SSaveFolder>> m_folders;
    std::vector<std::unique_ptr<CSafeSave>> m_saves;
    std::vector<std::function<void()>> m_after;
};

/// Files saved under `folder` are the data's own: a new target is made with the rights of its
/// folder from the start (0600, or 0660 and the folder's group where the folder grants its group
/// write: plat::FileRightsIn), and with `bAlways` every target (an existing one too) ends up
/// so. Process-wide; an empty folder clears the setting of that kind. Elsewhere a replaced
/// target's mode and group are kept (its group's bits left out where the group cannot be given).
void SetPrivateSaveFolder(const std::string& folder, bool bAlways);
/// Takes the name `path` for a new file of the program's: makes an empty regular file there,
/// exclusively (O_CREAT | O_EXCL, never through a link at the name; the folder's path is walked as
/// a save walks it), with the rights a save gives a new file in that folder (see
/// SetPrivateSaveFolder; elsewhere 0666 less the umask). A save of `path` then replaces that file
/// and keeps its rights. Its identity, or nothing when the name is taken already (by any entry, a
/// link too); throws CFileException naming `path` for any other failure, making nothing.
std::optional<CSafeSave::SEntryId> MakeNewFile(const std::string& path);
/// Removes `path` while it is still the file `id` and still empty (a file that MakeNewFile made and
/// no save filled); true when it was removed.
bool RemoveNewFile(const std::string& path, const CSafeSave::SEntryId& id);

/// Removes the leftovers of interrupted saves in `folder`: files named as this class names its
/// new and kept files (".<name>.<8 letters or digits>.new" or ".old"), regular, owned by this
/// user, held by no save in progress (any process: the saves hold a lock on them) and marked by
/// the save that made them (the extended attribute "user.veltrane.leftover" names the file among
/// the names it holds; a save sets it while the name is a leftover's). Nothing else is touched: a file of the
/// user's with such a name, and a leftover on a file system without extended attributes, stay.
/// Returns the number of files removed.
size_t RemoveSaveLeftovers(const std::string& folder);
/// RemoveSaveLeftovers, unless this process read `folder` before and found no leftover there and
/// the folder's entries have not changed since (the same folder, with the same modification and
/// change times; a folder is remembered only when its time was well before that read). Returns
/// the number of files removed, or nothing when the folder was not read.
std::optional<size_t> RemoveSaveLeftoversIfChanged(const std::string& folder);
/// Whether `fileName` (without folder) has the form of a new or kept file of a save.
bool IsSaveLeftoverName(std::string_view fileName);

/// Thrown by CommitAll when the stop point of SetSaveStopPoint asks for a stop.
struct SaveStopped : std::runtime_error {
    SaveStopped() : std::runtime_error("save stopped") {}
};
/// For tests: CommitAll calls `stop` before each of its renames with the rename's number (from
/// 0); when it returns true the save ends there as a killed process would (nothing put back, the
/// new and kept files stay) and SaveStopped is thrown. An empty function removes the point.
void SetSaveStopPoint(std::function<bool(size_t)> stop);

/// Writes `path` safely through `writer`, which receives the new file. Throws what the writer
/// or the save throws; the old file stays on any failure.
void SafeSaveFile(const std::string& path, const std::function<void(CFile&)>& writer,
                  ELinkTarget link = ELinkTarget::refuse);
/// Writes `bytes` to `path` safely (see CSafeSave for `bTargetMayBeOpen` and `link`).
void SafeSaveBytes(const std::string& path, std::string_view bytes, bool bTargetMayBeOpen = false,
                   ELinkTarget link = ELinkTarget::refuse);

} // namespace plat
