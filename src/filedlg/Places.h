#pragma once
// The places the file dialogs offer beside the folder they show: the data root, the home folder,
// the user's folders of `user-dirs.dirs`, the toolkit's bookmarks and the mounted file systems of
// `/proc/self/mountinfo` (system and pseudo file systems left out). The three files are outside
// bytes: each is read up to a size limit, a line that does not have its form is skipped, a path
// must be absolute and free of control characters, and a place is kept only when it names an
// existing folder that no earlier place names.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class EPlaceKind { DataRoot, Home, UserFolder, Bookmark, Mount };

struct SPlace {
    EPlaceKind kind = EPlaceKind::Mount;
    std::string sLabel; ///< what the list shows
    std::string sPath;  ///< the folder, absolute, without a trailing separator (except "/")
    std::string sKey;   ///< a user folder's variable ("XDG_DESKTOP_DIR"); empty for the others
    bool operator==(const SPlace&) const = default;
};

/// The longest file each source is read to, and the most entries taken from one source.
inline constexpr size_t kPlacesFileLimit = size_t(4) << 20;
inline constexpr size_t kPlacesLineLimit = 8192;
inline constexpr size_t kPlacesPerSource = 256;

/// `user-dirs.dirs`: lines `XDG_<NAME>_DIR="$HOME/..."` or `XDG_<NAME>_DIR="/..."` (a backslash
/// takes the next character as it is); a folder that is the home folder itself stands for none.
/// Each folder is labelled with its last name.
std::vector<SPlace> ParseUserDirs(std::string_view text, const std::string& sHome);
/// GTK's bookmarks: lines `file:///path [label]`, the path percent-encoded; other schemes, other
/// hosts than none or "localhost", bad escapes, encoded separators and control characters are
/// skipped. A
/// bookmark without a label is labelled with the folder's last name.
std::vector<SPlace> ParseGtkBookmarks(std::string_view text);
/// `/proc/self/mountinfo`: the mount point (field 5, octal escapes such as `\040` decoded) of each
/// line whose file system (the first field after " - ") is not a system or pseudo one and whose
/// mount point does not lie under the system's own folders (/proc, /sys, /dev, /run except
/// /run/media, /boot, /snap). The root is labelled "File System", the others by their last name.
std::vector<SPlace> ParseMountInfo(std::string_view text);

/// A mount point field with its octal escapes (a backslash and three octal digits) decoded; any
/// other backslash stays as it is.
std::string DecodeMountField(std::string_view field);
/// Whether a file system type is one the places leave out (proc, sysfs, tmpfs, cgroup ...).
bool IsPseudoFileSystem(std::string_view type);

/// Where the places come from; empty entries are not read.
struct SPlaceSources {
    std::string sDataRoot;
    std::string sHome;
    std::string sUserDirsFile;  ///< `$XDG_CONFIG_HOME/user-dirs.dirs`
    std::string sBookmarksFile; ///< `$XDG_CONFIG_HOME/gtk-3.0/bookmarks`
    std::string sMountInfoFile; ///< `/proc/self/mountinfo`
    /// The file system's root is a place even where the mount table leaves it out (a process
    /// under chroot sees no mount of its own root).
    bool bFileSystemRoot = false;
};
/// The sources of this process: `$HOME` and `$XDG_CONFIG_HOME` (an absolute one, else
/// `$HOME/.config`), with the data root given.
SPlaceSources DefaultPlaceSources(const std::string& sDataRoot);

/// The places in order: data root ("Data Root"), home ("Home"), user folders, mounts (with "File
/// System" after them where asked for and not mounted), bookmarks, as GTK's chooser lists them;
/// only existing folders, each folder once: a folder is the data root's, the home's, a user
/// folder's, a bookmark's or a mount's, the first of these that names it.
std::vector<SPlace> CollectPlaces(const SPlaceSources& sources);

/// The order of the places in GTK's chooser rests on GTK's places sidebar: its rows keep their
/// section, kind and bookmark position in properties of their own (`GtkSidebarRow`), numbered as
/// GTK 3.24 numbers them. A whole-number property as the running GTK declares it:
struct SGtkRowProperty {
    bool bPresent = false;
    bool bWholeNumber = false;
    int nMin = 0, nMax = 0; ///< its range
    bool operator==(const SGtkRowProperty&) const = default;
};
/// What the running GTK shows of the sidebar's internals.
struct SGtkSidebarInternals {
    unsigned nMajor = 0, nMinor = 0; ///< GTK's version
    SGtkRowProperty section, kind, orderIndex;
    bool bLabel = false, bUri = false; ///< the text properties
};
/// GTK 3.24's numbers of the sections and kinds that the order compares, and their counts (the
/// properties' upper bounds).
namespace gtk324 {
inline constexpr int kSectionComputer = 1, kSectionMounts = 2, kSections = 6;
inline constexpr int kPlaceXdgDir = 2, kPlaceBookmark = 4, kPlaceConnectToServer = 6, kPlaceDropFeedback = 8,
                     kPlacePlaceholder = 9, kPlaces = 12;
} // namespace gtk324
/// Whether the running GTK's sidebar is the one whose numbers the order knows: GTK 3.x with x = 24,
/// whose rows carry the properties read, the section numbered from 0 to kSections and the kind
/// from 0 to kPlaces. Otherwise the order is GTK's own.
bool IsKnownGtkSidebar(const SGtkSidebarInternals& seen);

/// A file's first bytes up to `nLimit` (a /proc file that reports no size included); empty when
/// it cannot be read.
std::string ReadPlacesFile(const std::string& sPath, size_t nLimit = kPlacesFileLimit);
