// The places of the file dialogs: the user's folders, the toolkit's bookmarks and the mount table
// read from small texts with odd escapes and broken lines, and the collection from files that may
// be missing, name folders that do not exist or name one folder twice.
#include "filedlg/Places.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

std::vector<std::string> Paths(const std::vector<SPlace>& places)
{
    std::vector<std::string> out;
    for (const SPlace& p : places)
        out.push_back(p.sPath);
    return out;
}

std::vector<std::string> Labels(const std::vector<SPlace>& places)
{
    std::vector<std::string> out;
    for (const SPlace& p : places)
        out.push_back(p.sLabel);
    return out;
}

void Write(const std::filesystem::path& p, const std::string& text)
{
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

} // namespace

TEST(Places, UserDirsRelativeAbsoluteEscapedAndBroken)
{
    const std::string text = "# written by xdg-user-dirs-update\n"
                             "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                             "XDG_DOWNLOAD_DIR=\"$HOME/\"\n"                  // the home itself: none
                             "XDG_TEMPLATES_DIR=\"$HOME\"\n"                  // the same
                             "XDG_PUBLICSHARE_DIR=\"/srv/share/\"\n"          // absolute, trailing slash
                             "  XDG_MUSIC_DIR = \"$HOME/My \\\"Music\\\"\"\n" // blanks and escaped quotes
                             "XDG_VIDEOS_DIR=\"$HOMEVideos\"\n"               // no separator after $HOME
                             "XDG_PICTURES_DIR=\"Pictures\"\n"                // relative
                             "XDG_DOCUMENTS_DIR=\"$HOME/Docs\n"               // no closing quote
                             "XDG_lower_DIR=\"/x\"\n"                         // not a variable name
                             "XDG_A_DIR=\"$HOME/../../etc/./\"\r\n"           // normalised, CR LF
                             "XDG_B_DIR=\"/tab\there\"\n"                     // a control character
                             "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n";      // the later line wins
    const std::vector<SPlace> got = ParseUserDirs(text, "/home/ann/");
    EXPECT_EQ(Paths(got), (std::vector<std::string>{"/home/ann/Schreibtisch", "/srv/share",
                                                    "/home/ann/My \"Music\"", "/etc"}));
    EXPECT_EQ(Labels(got), (std::vector<std::string>{"Schreibtisch", "share", "My \"Music\"", "etc"}));
    for (const SPlace& p : got)
        EXPECT_EQ(p.kind, EPlaceKind::UserFolder);
    EXPECT_EQ(got[0].sKey, "XDG_DESKTOP_DIR");
    EXPECT_EQ(got[2].sKey, "XDG_MUSIC_DIR");
    // Without a home folder only absolute folders count.
    EXPECT_EQ(Paths(ParseUserDirs(text, "")), (std::vector<std::string>{"/srv/share"}));
}

TEST(Places, GtkBookmarksDecodeTheirPathsAndSkipWhatIsNoLocalFolder)
{
    const std::string text = "file:///home/ann/Work\n"
                             "file:///home/ann/My%20Projects Projects of 2024\n"
                             "file://localhost/data/raw%20files  Raw  \n"
                             "file:///data/raw%2Fsub\n" // an encoded separator
                             "sftp://host/home/ann\n"
                             "smb://server/share Share\n"
                             "file://otherhost/home/ann\n"
                             "file:///bad%2\n"
                             "file:///bad%zz\n"
                             "file:///bad%0Anewline\n"
                             "file:///%C3%A9t%C3%A9 \xff\xfe\n" // a label that is no UTF-8
                             "file:///bad%FF\n"                 // a path that is no UTF-8
                             "file://\n"
                             "\n"
                             "file:///home/ann/Work Again\n"; // a duplicate stays for the collection
    const std::vector<SPlace> got = ParseGtkBookmarks(text);
    EXPECT_EQ(Paths(got),
              (std::vector<std::string>{"/home/ann/Work", "/home/ann/My Projects", "/data/raw files",
                                        "/\xc3\xa9t\xc3\xa9", "/home/ann/Work"}));
    EXPECT_EQ(Labels(got),
              (std::vector<std::string>{"Work", "Projects of 2024", "Raw", "\xc3\xa9t\xc3\xa9", "Again"}));
}

TEST(Places, MountInfoDecodesOctalEscapesAndLeavesOutSystemMounts)
{
    const std::string text =
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "23 22 0:21 / /proc rw,nosuid shared:5 - proc proc rw\n"
        "24 22 0:22 / /sys rw shared:6 - sysfs sysfs rw\n"
        "25 22 0:5 / /dev rw shared:2 - devtmpfs udev rw\n"
        "26 22 0:23 / /run rw shared:11 - tmpfs tmpfs rw\n"
        "27 22 0:24 / /tmp rw - tmpfs tmpfs rw\n"
        "28 26 8:17 / /run/media/ann/USB\\040Stick rw,nosuid shared:40 - vfat /dev/sdb1 rw\n"
        "29 22 8:2 / /mnt/back\\134slash\\011tab rw - ext4 /dev/sda2 rw\n"      // a tab: left out
        "30 22 8:3 / /mnt/odd\\9x\\04 rw - xfs /dev/sda3 rw\n"                  // no octal escapes
        "31 22 0:40 / /home/ann/net rw shared:50 opt:2 - nfs4 srv:/export rw\n" // optional fields
        "32 22 0:41 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
        "33 22 0:42 / /boot/efi rw - vfat /dev/sda4 rw\n"
        "34 22 0:43 / relative rw - ext4 /dev/sda5 rw\n"
        "35 22 0:44 / /mnt/short rw - ext4\n" // no source and options: too few fields
        "36 22 0:45 / /mnt/nosep rw ext4 /dev/sda6 rw x y\n"
        "37 22 8:1 / /mnt/back\\134slash rw - ext4 /dev/sda1 rw\n";
    const std::vector<SPlace> got = ParseMountInfo(text);
    EXPECT_EQ(Paths(got), (std::vector<std::string>{"/", "/run/media/ann/USB Stick", "/mnt/odd\\9x\\04",
                                                    "/home/ann/net", "/mnt/back\\slash"}));
    EXPECT_EQ(Labels(got),
              (std::vector<std::string>{"File System", "USB Stick", "odd\\9x\\04", "net", "back\\slash"}));
    EXPECT_EQ(DecodeMountField("a\\040b\\134\\012\\0"), std::string("a b\\\n\\0"));
    EXPECT_EQ(DecodeMountField("\\777"), "\\777"); // above a byte: kept as it stands
    EXPECT_TRUE(IsPseudoFileSystem("tmpfs"));
    EXPECT_FALSE(IsPseudoFileSystem("ext4"));
}

TEST(Places, CollectionKeepsExistingFoldersOnceInItsOrder)
{
    test::TempDir dir;
    const std::filesystem::path root = dir.path();
    for (const char* d : {"home/Desktop", "home/Music", "data", "mnt/disk", "mnt/usb"})
        std::filesystem::create_directories(root / d);
    Write(root / "home/not-a-folder", "x");
    const std::string home = (root / "home").string();
    SPlaceSources src;
    src.sDataRoot = (root / "data").string() + "/";
    src.sHome = home;
    src.sUserDirsFile = (root / "config/user-dirs.dirs").string();
    src.sBookmarksFile = (root / "config/gtk-3.0/bookmarks").string();
    src.sMountInfoFile = (root / "mountinfo").string();
    Write(src.sUserDirsFile, "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n"
                             "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n"); // Videos does not exist
    Write(src.sBookmarksFile, "file://" + (root / "home/Music").string() + " Tunes\n" + // a duplicate
                                  "file://" + (root / "data").string() + "/ Again\n" +  // the data root
                                  "file://" + (root / "home/not-a-folder").string() + "\n" + "file://" +
                                  (root / "mnt/disk").string() + " Disk\n");
    std::string mounts = "1 0 8:1 / " + (root / "mnt/disk").string() + " rw - ext4 /dev/x rw\n";
    mounts += "2 0 8:2 / " + (root / "home").string() + " rw - ext4 /dev/y rw\n";
    mounts += "3 0 8:3 / " + (root / "mnt/usb").string() + " rw - vfat /dev/z rw\n";
    Write(src.sMountInfoFile, mounts);
    const std::vector<SPlace> got = CollectPlaces(src);
    // The bookmarks come last, as in GTK's chooser; a bookmarked mount is the bookmark.
    EXPECT_EQ(Paths(got),
              (std::vector<std::string>{(root / "data").string(), home, home + "/Desktop", home + "/Music",
                                        (root / "mnt/usb").string(), (root / "mnt/disk").string()}));
    EXPECT_EQ(Labels(got),
              (std::vector<std::string>{"Data Root", "Home", "Desktop", "Music", "usb", "Disk"}));
    EXPECT_EQ(got[0].kind, EPlaceKind::DataRoot);
    EXPECT_EQ(got[4].kind, EPlaceKind::Mount);
    EXPECT_EQ(got[5].kind, EPlaceKind::Bookmark);

    // Missing files, a folder given as a file, a pipe: nothing read, nothing in the way.
    SPlaceSources none;
    none.sUserDirsFile = (root / "missing").string();
    none.sBookmarksFile = (root / "home").string();
    none.sMountInfoFile = "";
    EXPECT_TRUE(CollectPlaces(none).empty());
    // Under chroot the mount table has no line for the root: the root is still a place, once.
    none.bFileSystemRoot = true;
    const std::vector<SPlace> rooted = CollectPlaces(none);
    EXPECT_EQ(Paths(rooted), (std::vector<std::string>{"/"}));
    EXPECT_EQ(Labels(rooted), (std::vector<std::string>{"File System"}));
    Write(root / "mountinfo-root", "1 0 8:1 / / rw - ext4 /dev/x rw\n");
    none.sMountInfoFile = (root / "mountinfo-root").string();
    EXPECT_EQ(Paths(CollectPlaces(none)), (std::vector<std::string>{"/"}));
    const std::string fifo = (root / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ReadPlacesFile(fifo), "");
}

TEST(Places, FilesAreReadToTheirLimitAndACutLineIsDropped)
{
    test::TempDir dir;
    const std::string path = dir.File("long");
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "file:///folder" + std::to_string(i) + "\n";
    Write(path, text);
    const std::string got = ReadPlacesFile(path, 40);
    EXPECT_EQ(got, "file:///folder0\nfile:///folder1\n");
    EXPECT_EQ(ReadPlacesFile(path), text);
    // The process's own mount table has no size of its own and is read whole.
    EXPECT_NE(ReadPlacesFile("/proc/self/mountinfo").find(" - "), std::string::npos);
    // Lines past the line limit and entries past the count limit are not taken.
    std::string many = "file:///" + std::string(kPlacesLineLimit, 'a') + "\n";
    for (size_t i = 0; i < kPlacesPerSource + 10; ++i)
        many += "file:///f" + std::to_string(i) + "\n";
    const std::vector<SPlace> marks = ParseGtkBookmarks(many);
    ASSERT_EQ(marks.size(), kPlacesPerSource);
    EXPECT_EQ(marks.front().sPath, "/f0");
}

TEST(Places, TheProgramsOrderOfGtksSidebarNeedsTheNumberingItKnows)
{
    // GTK 3.24 as it describes its sidebar's rows.
    SGtkSidebarInternals known;
    known.nMajor = 3;
    known.nMinor = 24;
    known.section = {true, true, 0, 6};
    known.kind = {true, true, 0, 12};
    known.orderIndex = {true, true, 0, 2147483647};
    known.bLabel = known.bUri = true;
    EXPECT_TRUE(IsKnownGtkSidebar(known));
    // Another GTK, or rows renumbered or without what the order reads: GTK's own order.
    const struct {
        const char* sWhat;
        void (*change)(SGtkSidebarInternals&);
    } others[] = {
        {"GTK 3.22", [](SGtkSidebarInternals& s) { s.nMinor = 22; }},
        {"GTK 4", [](SGtkSidebarInternals& s) { s.nMajor = 4; }},
        {"a kind added", [](SGtkSidebarInternals& s) { s.kind.nMax = 13; }},
        {"a kind fewer", [](SGtkSidebarInternals& s) { s.kind.nMax = 11; }},
        {"a section added", [](SGtkSidebarInternals& s) { s.section.nMax = 7; }},
        {"kinds from 1", [](SGtkSidebarInternals& s) { s.kind.nMin = 1; }},
        {"a section that is no number", [](SGtkSidebarInternals& s) { s.section.bWholeNumber = false; }},
        {"no order index", [](SGtkSidebarInternals& s) { s.orderIndex = {}; }},
        {"no label", [](SGtkSidebarInternals& s) { s.bLabel = false; }},
        {"no folder", [](SGtkSidebarInternals& s) { s.bUri = false; }},
        {"nothing read", [](SGtkSidebarInternals& s) { s = {}; }},
    };
    for (const auto& o : others) {
        SGtkSidebarInternals seen = known;
        o.change(seen);
        EXPECT_FALSE(IsKnownGtkSidebar(seen)) << o.sWhat;
    }
}
