// The loader's check of a library's path, part by part: links followed and judged, folders and
// the file judged, the path the file is loaded by; and the load of the file judged only.

#include "platform/plughost/Loader.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace plughost;

/// Folders for the cases: ok/ (this account's, closed to others) with lib.so, group/ (its group
/// may write), open/ (anybody may write), sticky/ (anybody may write, sticky).
struct SFolders {
    test::TempDir dir;
    std::string Path(const std::string& rel) const { return dir.File(rel); }
    SFolders()
    {
        for (const auto& [name, mode] : {std::pair<const char*, mode_t>{"ok", 0755},
                                         {"group", 0775},
                                         {"open", 0777},
                                         {"sticky", 01777}}) {
            fs::create_directory(Path(name));
            ::chmod(Path(name).c_str(), mode);
        }
        test::WriteFileBytes(Path("ok/lib.so"), "x");
        ::chmod(Path("ok/lib.so").c_str(), 0644);
    }
    void Link(const std::string& target, const std::string& rel) const
    {
        fs::create_symlink(target, Path(rel));
    }
    /// Gives the entry `rel` (a link itself, not what it names) to another account.
    void GiveAway(const std::string& rel) const { EXPECT_EQ(::lchown(Path(rel).c_str(), 65534, 65534), 0); }
};

TEST(LoaderPath, EveryPartOfTheResolvedPathIsJudged)
{
    struct Case {
        const char* what;
        std::function<std::string(const SFolders&)> make; // the path judged
        LoadError result;
        std::string resolved; // relative to the folders ("" where refused)
        bool bRoot = false;   // needs an entry of another account
    };
    const std::vector<Case> cases = {
        {"a file of this account's", [](const SFolders& f) { return f.Path("ok/lib.so"); }, LoadError::None,
         "ok/lib.so"},
        {"a relative link beside it",
         [](const SFolders& f) {
             f.Link("lib.so", "ok/lib.so.1");
             return f.Path("ok/lib.so.1");
         },
         LoadError::None, "ok/lib.so"},
        {"an absolute link to its folder on the way",
         [](const SFolders& f) {
             f.Link(f.Path("ok"), "ok/here");
             return f.Path("ok/here/lib.so");
         },
         LoadError::None, "ok/lib.so"},
        {"a chain of links with \"..\" in them",
         [](const SFolders& f) {
             fs::create_directory(f.Path("ok/sub"));
             ::chmod(f.Path("ok/sub").c_str(), 0755);
             f.Link("../lib.so", "ok/sub/up");
             f.Link("sub/up", "ok/two");
             f.Link(f.Path("ok/two"), "ok/three");
             return f.Path("ok/three");
         },
         LoadError::None, "ok/lib.so"},
        {"\"..\" and \".\" in the path", [](const SFolders& f) { return f.Path("ok/../ok/./lib.so"); },
         LoadError::None, "ok/lib.so"},
        {"this account's link in a sticky folder",
         [](const SFolders& f) {
             f.Link(f.Path("ok"), "sticky/mine");
             return f.Path("sticky/mine/lib.so");
         },
         LoadError::None, "ok/lib.so"},
        {"a link in a folder its group may write",
         [](const SFolders& f) {
             f.Link(f.Path("ok"), "group/drv");
             return f.Path("group/drv/lib.so");
         },
         LoadError::Unsafe, ""},
        {"a link in a folder anybody may write",
         [](const SFolders& f) {
             f.Link(f.Path("ok/lib.so"), "open/lib.so");
             return f.Path("open/lib.so");
         },
         LoadError::Unsafe, ""},
        {"a link to a folder its group may write",
         [](const SFolders& f) {
             test::WriteFileBytes(f.Path("group/lib.so"), "x");
             ::chmod(f.Path("group/lib.so").c_str(), 0644);
             f.Link(f.Path("group"), "ok/g");
             return f.Path("ok/g/lib.so");
         },
         LoadError::Unsafe, ""},
        {"another account's link in a sticky folder",
         [](const SFolders& f) {
             f.Link(f.Path("ok"), "sticky/theirs");
             f.GiveAway("sticky/theirs");
             return f.Path("sticky/theirs/lib.so");
         },
         LoadError::Unsafe, "", true},
        {"another account's link in this account's folder",
         [](const SFolders& f) {
             f.Link("lib.so", "ok/theirs");
             f.GiveAway("ok/theirs");
             return f.Path("ok/theirs");
         },
         LoadError::Unsafe, "", true},
        {"another account's folder on the way",
         [](const SFolders& f) {
             fs::create_directory(f.Path("ok/theirs"));
             ::chmod(f.Path("ok/theirs").c_str(), 0755);
             test::WriteFileBytes(f.Path("ok/theirs/lib.so"), "x");
             ::chmod(f.Path("ok/theirs/lib.so").c_str(), 0644);
             f.GiveAway("ok/theirs");
             return f.Path("ok/theirs/lib.so");
         },
         LoadError::Unsafe, "", true},
        {"another account's file",
         [](const SFolders& f) {
             f.GiveAway("ok/lib.so");
             return f.Path("ok/lib.so");
         },
         LoadError::Unsafe, "", true},
        {"a file its group may write",
         [](const SFolders& f) {
             ::chmod(f.Path("ok/lib.so").c_str(), 0664);
             return f.Path("ok/lib.so");
         },
         LoadError::Unsafe, ""},
        {"a link that names nothing",
         [](const SFolders& f) {
             f.Link("none.so", "ok/dangling");
             return f.Path("ok/dangling");
         },
         LoadError::Missing, ""},
        {"a loop of links",
         [](const SFolders& f) {
             f.Link("b", "ok/a");
             f.Link("a", "ok/b");
             return f.Path("ok/a");
         },
         LoadError::Missing, ""},
        {"a path that ends at a folder",
         [](const SFolders& f) {
             f.Link(f.Path("ok"), "ok/folder");
             return f.Path("ok/folder");
         },
         LoadError::Missing, ""},
        {"a file taken for a folder", [](const SFolders& f) { return f.Path("ok/lib.so/x.so"); },
         LoadError::Missing, ""},
        {"no such file", [](const SFolders& f) { return f.Path("ok/none.so"); }, LoadError::Missing, ""},
        {"a relative path", [](const SFolders&) { return std::string("ok/lib.so"); }, LoadError::RelativePath,
         ""},
        {"an empty path", [](const SFolders&) { return std::string(); }, LoadError::RelativePath, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.bRoot && ::geteuid() != 0)
            continue; // an entry of another account needs root to be made
        const SFolders f;
        const std::string path = c.make(f);
        SCheckedFile judged;
        EXPECT_EQ(CheckPath(path, &judged), c.result) << path;
        if (c.result == LoadError::None) {
            EXPECT_EQ(judged.resolved, f.Path(c.resolved));
            struct stat st = {};
            ASSERT_EQ(::stat(path.c_str(), &st), 0);
            EXPECT_EQ(judged.ino, uint64_t(st.st_ino));
            EXPECT_EQ(judged.dev, uint64_t(st.st_dev));
        }
    }
}

// A link a package installs as a library's name, root's in root's folders, is followed and its
// file judged.
TEST(LoaderPath, APackagesLinkIsFollowedToItsFile)
{
    const std::string link = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";
    if (!fs::is_symlink(link))
        GTEST_SKIP() << "no package link at " << link;
    SCheckedFile judged;
    EXPECT_EQ(CheckPath(link, &judged), LoadError::None);
    EXPECT_EQ(judged.resolved, fs::canonical(link).string());
}

// What loads is the file judged: through a link, the library by its own path; a file that took
// the judged one's place after the check (as after the keeper's check, before the library's
// process loads) is refused.
TEST(LoaderPath, TheFileJudgedIsTheFileLoaded)
{
    test::TempDir dir;
    const std::string folder = dir.File("lib");
    fs::create_directory(folder);
    ::chmod(folder.c_str(), 0755);
    const std::string lib = folder + "/libtestudi.so";
    fs::copy_file(VELT_TESTUDI_LIB, lib);
    ::chmod(lib.c_str(), 0644);
    fs::create_symlink("libtestudi.so", folder + "/libtestudi.so.1");
    LoadError error = LoadError::Missing;
    auto loaded = Library::Open(folder + "/libtestudi.so.1", FileSha256(lib), error);
    EXPECT_EQ(error, LoadError::None);
    EXPECT_NE(loaded, nullptr);
    loaded.reset();

    // Judged, then replaced by another file (a copy) under the same name.
    const std::string taken = folder + "/libtestudi.so.2";
    fs::create_symlink("libtestudi.so", taken);
    SCheckedFile judged;
    ASSERT_EQ(CheckPath(taken, &judged), LoadError::None);
    TakeCheckedPath(taken, LoadError::None, judged);
    fs::copy_file(lib, folder + "/copy.so");
    ::chmod((folder + "/copy.so").c_str(), 0644);
    fs::rename(folder + "/copy.so", lib);
    EXPECT_EQ(Library::Open(taken, "", error), nullptr);
    EXPECT_EQ(error, LoadError::Replaced);
    EXPECT_EQ(LoadErrorText(error, taken), "File was replaced after it was checked: " + taken);
    // A link put where the judged file was is not followed.
    fs::remove(lib);
    fs::create_symlink(VELT_TESTUDI_LIB, lib);
    EXPECT_EQ(Library::Open(taken, "", error), nullptr);
    EXPECT_EQ(error, LoadError::Replaced);
}

} // namespace
