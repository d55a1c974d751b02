#include "platform/SafeSave.h"

#include "platform/Archive.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <map>
#include <optional>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using plat::CFile;
using plat::CFileException;

namespace {
size_t EntriesIn(const fs::path& dir)
{
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
        ++n;
    return n;
}
} // namespace

TEST(SafeSave, ReplacesTheTargetOnlyWhenTheWriterCompletes)
{
    test::TempDir dir;
    const std::string path = dir.File("table.00D");
    test::WriteFileBytes(path, "old contents");
    ::chmod(path.c_str(), 0640);

    EXPECT_THROW(plat::SafeSaveFile(path,
                                    [](CFile& f) {
                                        f.Write("new half", 8);
                                        throw std::runtime_error("writer failed");
                                    }),
                 std::runtime_error);
    EXPECT_EQ(test::ReadFileBytes(path), "old contents");
    EXPECT_EQ(EntriesIn(dir.path()), 1u) << "the new file is removed";

    plat::SafeSaveFile(path, [](CFile& f) {
        plat::CArchive ar(&f, plat::CArchive::store);
        ar << std::string("new");
        ar.Close();
    });
    EXPECT_EQ(test::ReadFileBytes(path), std::string("\x03new"));
    EXPECT_EQ(EntriesIn(dir.path()), 1u);
    struct stat st = {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the old file's permissions carry over";

    plat::SafeSaveBytes(dir.File("fresh.txt"), "hello");
    EXPECT_EQ(test::ReadFileBytes(dir.File("fresh.txt")), "hello");
}

TEST(SafeSave, ReadersOfTheOldFileKeepTheirData)
{
    test::TempDir dir;
    const std::string path = dir.File("r.bin");
    test::WriteFileBytes(path, "version 1");
    plat::CSafeSave save(path);
    save.File().Write("version 2", 9);
    save.Commit();
    EXPECT_TRUE(save.IsCommitted());
    EXPECT_EQ(save.File().GetFilePath(), save.TargetPath());
    EXPECT_EQ(test::ReadFileBytes(path), "version 2");
    EXPECT_FALSE(fs::exists(save.TempPath()));
}

TEST(SafeSave, RefusesBeforeWritingWhenTheTargetIsInUseOrReadOnly)
{
    test::TempDir dir;
    const std::string path = dir.File("busy.bin");
    test::WriteFileBytes(path, "in use");
    {
        CFile viewer(path, CFile::modeRead | CFile::shareDenyWrite);
        try {
            plat::CSafeSave save(path);
            ADD_FAILURE();
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
        }
        EXPECT_EQ(EntriesIn(dir.path()), 1u);
    }
    {
        // While a save runs, others cannot open the target.
        plat::CSafeSave save(path);
        CFile other;
        EXPECT_FALSE(other.Open(path, CFile::modeRead | CFile::shareDenyNone));
        save.Abandon();
        EXPECT_TRUE(other.Open(path, CFile::modeRead | CFile::shareDenyNone));
    }
    ::chmod(path.c_str(), 0444);
    try {
        plat::SafeSaveBytes(path, "x");
        ADD_FAILURE();
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    }
    EXPECT_EQ(test::ReadFileBytes(path), "in use");
    try {
        plat::SafeSaveBytes(dir.path().string(), "x");
        ADD_FAILURE();
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    }
}

TEST(SafeSave, WriterWithItsOwnFileObject)
{
    test::TempDir dir;
    const std::string path = dir.File("own.bin");
    test::WriteFileBytes(path, "old");
    plat::CSafeSave save(path);
    EXPECT_EQ(save.TargetPath(), path);
    {
        CFile mine;
        save.OpenInto(mine);
        mine.Write("through my own object", 21);
        mine.Close();
    }
    save.Commit();
    EXPECT_EQ(test::ReadFileBytes(path), "through my own object");
}

// A save never writes through a symbolic link, nor replaces one: the link, the file it names and
// the folders stay as they were, and the refusal names the link.
TEST(SafeSave, ALinkIsRefusedAndNeitherTheLinkNorWhatItNamesChanges)
{
    test::TempDir dir, elsewhere;
    const std::string real = elsewhere.File("real.bin");
    test::WriteFileBytes(real, "someone else's file");
    test::WriteFileBytes(dir.File("beside.bin"), "a file beside");
    test::WriteFileBytes(dir.File("plain.bin"), "plain old");
    struct SCase {
        const char* name;
        std::string target;
    } cases[] = {
        {"to-a-file.bin", real},
        {"to-nothing.bin", elsewhere.File("missing.bin")},
        {"to-a-folder", elsewhere.path().string()},
        {"relative.bin", "beside.bin"},
    };
    for (const SCase& c : cases)
        fs::create_symlink(c.target, dir.File(c.name));
    const size_t nHere = EntriesIn(dir.path()), nThere = EntriesIn(elsewhere.path());

    auto expectRefused = [](const std::string& link, const std::function<void()>& save) {
        try {
            save();
            ADD_FAILURE() << link << " was saved";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, plat::kSaveTargetIsLink) << link;
            EXPECT_EQ(e.m_strFileName, link);
        }
    };
    for (const SCase& c : cases) {
        const std::string link = dir.File(c.name);
        expectRefused(link, [&] { plat::CSafeSave save(link); });
        expectRefused(link, [&] { plat::CSafeSave save(link, true); });
        expectRefused(link, [&] { plat::SafeSaveBytes(link, "new"); });
        expectRefused(link, [&] {
            plat::CSafeSaveGroup group;
            group.Add(dir.File("plain.bin")).File().Write("plain new", 9);
            group.Add(link, true).File().Write("new", 3);
            group.CommitAll();
        });
        EXPECT_TRUE(fs::is_symlink(link)) << c.name;
        EXPECT_EQ(fs::read_symlink(link).string(), c.target) << c.name;
    }
    EXPECT_EQ(test::ReadFileBytes(real), "someone else's file");
    EXPECT_EQ(test::ReadFileBytes(dir.File("beside.bin")), "a file beside");
    EXPECT_EQ(test::ReadFileBytes(dir.File("plain.bin")), "plain old");
    EXPECT_FALSE(fs::exists(elsewhere.File("missing.bin")));
    EXPECT_EQ(EntriesIn(dir.path()), nHere) << "no new file is left";
    EXPECT_EQ(EntriesIn(elsewhere.path()), nThere);
}

namespace {

/// Every entry of a folder: a file's bytes, "-> what it names" of a link, "<folder>" of a folder.
std::map<std::string, std::string> Snapshot(const fs::path& dir)
{
    std::map<std::string, std::string> m;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        m[name] = e.is_symlink()     ? "-> " + fs::read_symlink(e.path()).string()
                  : e.is_directory() ? "<folder>"
                  : e.is_fifo()      ? "<fifo>"
                                     : test::ReadFileBytes(e.path());
    }
    return m;
}

/// The cause and the file of the CFileException `save` throws; cause 0 when it throws none.
std::pair<int32_t, std::string> Refusal(const std::function<void()>& save)
{
    try {
        save();
    } catch (const CFileException& e) {
        return {e.m_cause, e.m_strFileName};
    }
    return {0, ""};
}

/// Whether this process may give a file to another user (to play a link another user made).
bool CanGiveAway()
{
    return ::geteuid() == 0;
}

} // namespace

// With writeThrough, the file a link of the user's names is replaced in its own folder and the
// link stays, as desktop editors do; the links a save cannot follow are refused by the link's
// name with nothing changed anywhere.
TEST(SafeSave, ALinkOfTheUsersIsWrittenThroughWhenAsked)
{
    test::TempDir dir, elsewhere;
    const fs::path sub = elsewhere.path() / "sub";
    fs::create_directory(sub);
    fs::create_symlink(sub, dir.path() / "sublink");
    test::WriteFileBytes(elsewhere.path() / "a.txt", "old a");
    test::WriteFileBytes(dir.path() / "beside.txt", "old beside");
    test::WriteFileBytes(sub / "b.txt", "old b");
    test::WriteFileBytes(elsewhere.path() / "up.txt", "old up");
    test::WriteFileBytes(dir.path() / "up.txt", "the name a lexical reading of the link gives");
    struct SCase {
        const char* link;
        std::string names; // what the link says
        fs::path real;     // the file replaced
    } written[] = {
        {"abs.txt", elsewhere.File("a.txt"), elsewhere.path() / "a.txt"},
        {"rel.txt", "beside.txt", dir.path() / "beside.txt"},
        {"chain.txt", "abs.txt", elsewhere.path() / "a.txt"},               // a link to a link
        {"through.txt", "sublink/b.txt", sub / "b.txt"},                    // through a linked folder
        {"physical.txt", "sublink/../up.txt", elsewhere.path() / "up.txt"}, // ".." after that folder
    };
    for (const SCase& c : written)
        fs::create_symlink(c.names, dir.path() / c.link);
    int n = 0;
    for (const SCase& c : written) {
        SCOPED_TRACE(c.link);
        const std::string link = dir.File(c.link);
        const std::string bytes = "new " + std::to_string(++n);
        const size_t nHere = EntriesIn(dir.path()), nThere = EntriesIn(elsewhere.path());
        if (n % 2 == 0) {
            plat::CSafeSave save(link, false, plat::ELinkTarget::writeThrough);
            EXPECT_EQ(save.TargetPath(), fs::canonical(c.real).string());
            save.File().Write(bytes.data(), bytes.size());
            save.Commit();
        } else {
            plat::CSafeSaveGroup group;
            group.Add(link, true, plat::ELinkTarget::writeThrough).File().Write(bytes.data(), bytes.size());
            group.CommitAll();
        }
        EXPECT_EQ(test::ReadFileBytes(c.real), bytes);
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link).string(), c.names);
        EXPECT_EQ(EntriesIn(dir.path()), nHere) << "nothing is left beside the link";
        EXPECT_EQ(EntriesIn(elsewhere.path()), nThere) << "nothing is left beside what it names";
    }
    EXPECT_EQ(test::ReadFileBytes(dir.path() / "up.txt"), "the name a lexical reading of the link gives");

    // Links another user made in their folder: one to the user's precious file, one to the user's
    // folder that holds it.
    test::TempDir theirs;
    test::WriteFileBytes(dir.path() / "precious.txt", "the user's precious file");
    if (CanGiveAway())
        for (const auto& [name, to] : {std::pair{"to-precious.txt", dir.File("precious.txt")},
                                       std::pair{"to-folder", dir.path().string()}}) {
            fs::create_symlink(to, theirs.path() / name);
            ASSERT_EQ(::lchown(theirs.File(name).c_str(), 4242, 4242), 0);
        }
    struct SRefused {
        const char* link;
        std::string names;
        int32_t nCause;
        bool bAnotherUsers;     // the link itself is another user's
        std::string named = {}; // the refusal names this link of another user on the way
    } refused[] = {
        {"dangling.txt", elsewhere.File("missing.txt"), plat::kSaveLinkNamesNothing, false},
        {"loop-a.txt", "loop-b.txt", plat::kSaveLinkLoops, false},
        {"loop-b.txt", "loop-a.txt", plat::kSaveLinkLoops, false},
        {"self.txt", "self.txt", plat::kSaveLinkLoops, false},
        {"folder.txt", sub.string(), plat::kSaveLinkToNoFile, false},
        {"device.txt", "/dev/null", plat::kSaveLinkToNoFile, false},
        {"others.txt", elsewhere.File("a.txt"), plat::kSaveLinkOfAnotherUser, true},
        {"chain-via-theirs.txt", theirs.File("to-precious.txt"), plat::kSaveLinkOfAnotherUser, false,
         theirs.File("to-precious.txt")},
        {"via-their-folder.txt", theirs.File("to-folder/precious.txt"), plat::kSaveLinkOfAnotherUser, false,
         theirs.File("to-folder")},
    };
    for (const SRefused& c : refused) {
        fs::create_symlink(c.names, dir.path() / c.link);
        if (c.bAnotherUsers && CanGiveAway()) {
            ASSERT_EQ(::lchown(dir.File(c.link).c_str(), 4242, 4242), 0);
        }
    }
    const auto here = Snapshot(dir.path()), there = Snapshot(elsewhere.path()), inSub = Snapshot(sub);
    for (const SRefused& c : refused) {
        SCOPED_TRACE(c.link);
        if ((c.bAnotherUsers || !c.named.empty()) && !CanGiveAway())
            continue;
        const std::string link = dir.File(c.link);
        const auto expected = std::make_pair(c.nCause, c.named.empty() ? link : c.named);
        EXPECT_EQ(Refusal([&] { plat::SafeSaveBytes(link, "new", false, plat::ELinkTarget::writeThrough); }),
                  expected);
        EXPECT_EQ(Refusal([&] {
                      plat::CSafeSaveGroup group;
                      group.Add(link, true, plat::ELinkTarget::writeThrough);
                  }),
                  expected);
        EXPECT_EQ(Refusal([&] { (void)plat::ResolveSaveTarget(link); }), expected);
        EXPECT_EQ(plat::SaveTargetOf(link), link) << "an open keeps the link's name";
    }
    EXPECT_EQ(Snapshot(dir.path()), here) << "the precious file too";
    EXPECT_EQ(Snapshot(elsewhere.path()), there);
    EXPECT_EQ(Snapshot(sub), inSub);
    EXPECT_EQ(plat::SaveTargetOf(dir.File("abs.txt")), fs::canonical(elsewhere.path() / "a.txt").string());
    EXPECT_EQ(plat::SaveTargetOf(dir.File("beside.txt")), dir.File("beside.txt"));
}

TEST(SafeSaveGroup, AllFilesReplaceTheirTargetsOrNone)
{
    test::TempDir dir;
    const std::string a = dir.File("run.00D"), b = dir.File("run.00L"), c = dir.File("run.00P");
    test::WriteFileBytes(a, "old table");
    test::WriteFileBytes(b, "old log");
    {
        // The last rename fails (its target became a folder): the two replaced files come back,
        // the file that did not exist before does not appear, nothing is left over.
        plat::CSafeSaveGroup group;
        group.Add(a).File().Write("new table", 9);
        group.Add(b).File().Write("new log", 7);
        group.Add(c).File().Write("new defaults", 12);
        fs::create_directory(c);
        fs::create_directory(fs::path(c) / "inside");
        bool bRan = false;
        group.AfterCommit([&] { bRan = true; });
        try {
            group.CommitAll();
            ADD_FAILURE();
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_strFileName, c);
        }
        EXPECT_FALSE(bRan);
        EXPECT_EQ(test::ReadFileBytes(a), "old table");
        EXPECT_EQ(test::ReadFileBytes(b), "old log");
        EXPECT_TRUE(fs::is_directory(c));
    }
    EXPECT_EQ(EntriesIn(dir.path()), 3u);

    fs::remove_all(c);
    test::WriteFileBytes(b, "old log");
    ::chmod(b.c_str(), 0600);
    {
        // A new file also appears where there was none (run.00P); the same group given up
        // without CommitAll changes nothing.
        plat::CSafeSaveGroup unused;
        unused.Add(a).File().Write("never", 5);
    }
    EXPECT_EQ(test::ReadFileBytes(a), "old table");
    plat::CSafeSaveGroup group;
    group.Add(a).File().Write("new table", 9);
    group.Add(b).File().Write("new log", 7);
    group.Add(c).File().Write("new defaults", 12);
    int nRan = 0;
    group.AfterCommit([&] { ++nRan; });
    group.CommitAll();
    EXPECT_EQ(nRan, 1);
    EXPECT_EQ(test::ReadFileBytes(a), "new table");
    EXPECT_EQ(test::ReadFileBytes(b), "new log");
    EXPECT_EQ(test::ReadFileBytes(c), "new defaults");
    struct stat st = {};
    ::stat(b.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(EntriesIn(dir.path()), 3u) << "no new or kept files are left";
}

/// Removes the stop point when the test ends.
struct SStopReset {
    ~SStopReset() { plat::SetSaveStopPoint({}); }
};

// Someone who can write the parent of a save's folder swaps the folder for a link to another
// folder just before one of the save's renames: the save lands whole in the folder it began in,
// or is refused there with the old generation whole; the other folder stays byte for byte.
TEST(SafeSaveGroup, AFolderSwappedForALinkMidSaveChangesNothingOutsideIt)
{
    test::TempDir parent;
    SStopReset reset;
    const fs::path data = parent.path() / "data", moved = parent.path() / "data.moved",
                   foreign = parent.path() / "foreign";
    const std::map<std::string, std::string> old = {{"t.00D", "old table"}, {"t.00L", "old log"}};
    const std::map<std::string, std::string> others = {{"t.00D", "foreign table"},
                                                       {"t.00L", "foreign log"},
                                                       {"t.00P", "foreign defaults"},
                                                       {"t.00W", "foreign warnings"}};
    // In the group's order: new targets first and last, which a roll-back removes.
    const std::vector<std::pair<std::string, std::string>> saved = {
        {"t.00P", "new defaults"}, {"t.00D", "new table"}, {"t.00L", "new log"}, {"t.00W", "new warnings"}};
    struct SCase {
        size_t nSwapAt;  // the swap comes before this rename
        bool bLastFails; // a folder has taken the last file's name: the save is refused
    } cases[] = {{0, false}, {1, false}, {2, false}, {3, false}, {1, true}, {3, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "swapped before rename " << c.nSwapAt << (c.bLastFails ? ", refused" : ""));
        for (const fs::path& p : {data, moved, foreign})
            fs::remove_all(p);
        fs::create_directory(data);
        fs::create_directory(foreign);
        for (const auto& [name, bytes] : old)
            test::WriteFileBytes(data / name, bytes);
        for (const auto& [name, bytes] : others)
            test::WriteFileBytes(foreign / name, bytes);
        const auto there = Snapshot(foreign);

        plat::SetSaveStopPoint([&](size_t n) {
            if (n == c.nSwapAt) {
                fs::rename(data, moved);
                fs::create_symlink(foreign, data);
            }
            return false;
        });
        const auto [nCause, sFile] = Refusal([&] {
            plat::CSafeSaveGroup group;
            for (const auto& [name, bytes] : saved)
                group.Add((data / name).string()).File().Write(bytes.data(), bytes.size());
            if (c.bLastFails)
                fs::create_directories(data / "t.00W" / "inside");
            group.CommitAll();
        });
        plat::SetSaveStopPoint({});

        EXPECT_EQ(Snapshot(foreign), there) << "the link's folder, byte for byte";
        ASSERT_TRUE(fs::is_directory(moved));
        std::map<std::string, std::string> want;
        if (c.bLastFails) {
            EXPECT_EQ(sFile, (data / "t.00W").string());
            want = old;
            want["t.00W"] = "<folder>";
        } else {
            EXPECT_EQ(nCause, 0) << sFile;
            want.insert(saved.begin(), saved.end());
        }
        EXPECT_EQ(Snapshot(moved), want) << "the folder the save began in, with nothing left over";
    }
}

// The folder named for a save is a link: one of the user's (or the system's) is followed, as
// any program follows it; one another user put there is refused by its name, changing nothing.
TEST(SafeSave, AFolderThatIsALinkIsFollowedOnlyWhenItIsTheUsers)
{
    test::TempDir parent;
    const fs::path real = parent.path() / "real", link = parent.path() / "link";
    fs::create_directories(real / "sub");
    test::WriteFileBytes(real / "t.00D", "old");
    test::WriteFileBytes(real / "sub" / "t.00D", "old");
    fs::create_symlink(real, link);
    // The link as the folder's last component, and further up the folder's path.
    for (const fs::path& target : {link / "t.00D", link / "sub" / "t.00D"})
        plat::SafeSaveBytes(target.string(), "mine");
    EXPECT_EQ(test::ReadFileBytes(real / "t.00D"), "mine");
    EXPECT_EQ(test::ReadFileBytes(real / "sub" / "t.00D"), "mine");
    EXPECT_TRUE(fs::is_symlink(link));
    if (!CanGiveAway())
        GTEST_SKIP() << "a link of another user needs the right to give a file away";
    ASSERT_EQ(::lchown(link.c_str(), 4242, 4242), 0);
    for (const fs::path& path : {link / "t.00D", link / "sub" / "t.00D"}) {
        SCOPED_TRACE(path.string());
        const std::string target = path.string();
        const std::function<void()> saves[] = {
            [&] { plat::SafeSaveBytes(target, "theirs"); },
            [&] { plat::SafeSaveBytes(target, "theirs", true, plat::ELinkTarget::writeThrough); },
            [&] {
                plat::CSafeSaveGroup group;
                group.Add(target).File().Write("theirs", 6);
                group.CommitAll();
            },
        };
        for (const auto& save : saves)
            EXPECT_EQ(Refusal(save), std::make_pair(plat::kSaveLinkOfAnotherUser, link.string()));
    }
    EXPECT_EQ(Snapshot(real), (std::map<std::string, std::string>{{"sub", "<folder>"}, {"t.00D", "mine"}}));
    EXPECT_EQ(test::ReadFileBytes(real / "sub" / "t.00D"), "mine");
}

// Another program changes a target while it is saved (just before its rename): a new name that
// another file has taken, or an old file that another has replaced, is left to that file; the
// save is refused with kSaveTargetChanged, and a group puts back what it had replaced. The old
// file a group kept under a second name stays there, named by the refusal (kSaveOldFileKept), and
// no sweep of leftovers takes it.
TEST(SafeSave, ATargetChangedDuringTheSaveIsLeftAlone)
{
    test::TempDir dir;
    SStopReset reset;
    const std::string table = dir.File("t.00D"), fresh = dir.File("t.00P"), other = dir.File("other.csv");
    struct SCase {
        const char* what;
        bool bGroup;
        const char* changed; // the name another program takes before the last rename
        bool bFifo = false;  // with a FIFO, else with a file
    } cases[] = {
        {"a new name taken, one file", false, "t.00P"},
        {"an old file replaced, one file", false, "t.00D"},
        {"a new name taken, a group", true, "t.00P"},
        {"an old file replaced, a group", true, "t.00D"},
        {"an old file replaced by a FIFO, a group", true, "t.00D", true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(dir.path()))
            fs::remove_all(e.path());
        test::WriteFileBytes(table, "old table");
        const std::string target =
            c.bGroup ? (c.changed == std::string("t.00D") ? table : fresh) : dir.File(c.changed);
        // The changed file is renamed last.
        const size_t nLast = c.bGroup ? 1 : 0;
        plat::SetSaveStopPoint([&](size_t n) {
            if (n == nLast) {
                if (c.bFifo)
                    EXPECT_EQ(::mkfifo(other.c_str(), 0600), 0);
                else
                    test::WriteFileBytes(other, "another program's file");
                fs::rename(other, target);
            }
            return false;
        });
        const auto refusal = Refusal([&] {
            if (!c.bGroup) {
                plat::CSafeSave single(target, true);
                single.File().Write("new", 3);
                single.Commit();
                return;
            }
            plat::CSafeSaveGroup group;
            group.Add(target == table ? fresh : table).File().Write("new first", 9);
            group.Add(target, true).File().Write("new last", 8);
            group.CommitAll();
        });
        plat::SetSaveStopPoint({});
        std::map<std::string, std::string> want = {{"t.00D", "old table"}};
        want[fs::path(target).filename().string()] = c.bFifo ? "<fifo>" : "another program's file";
        if (c.bGroup && target == table) {
            const fs::path kept = refusal.second;
            EXPECT_EQ(refusal.first, plat::kSaveOldFileKept);
            EXPECT_EQ(kept.parent_path(), dir.path());
            EXPECT_TRUE(plat::IsSaveLeftoverName(kept.filename().string()) &&
                        kept.filename().string().starts_with(".t.00D."))
                << kept;
            want[kept.filename().string()] = "old table";
        } else {
            EXPECT_EQ(refusal, std::make_pair(plat::kSaveTargetChanged, target));
        }
        EXPECT_EQ(plat::RemoveSaveLeftovers(dir.path().string()), 0u);
        EXPECT_EQ(Snapshot(dir.path()), want);
    }
}

// A writer that opens its file by name (a library) writes the new file itself, wherever its
// folder has gone meanwhile.
TEST(SafeSave, AWriterByNameWritesTheNewFileWhereverItsFolderGoes)
{
    test::TempDir parent;
    const fs::path data = parent.path() / "data", foreign = parent.path() / "foreign";
    fs::create_directory(data);
    fs::create_directory(foreign);
    test::WriteFileBytes(data / "m.mat", "old");
    plat::CSafeSave save((data / "m.mat").string(), false, plat::ELinkTarget::writeThrough);
    fs::rename(data, parent.path() / "moved");
    fs::create_symlink(foreign, data);
    FILE* f = std::fopen(save.WritePath().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("written by name", f);
    std::fclose(f);
    save.Commit();
    EXPECT_EQ(test::ReadFileBytes(parent.path() / "moved" / "m.mat"), "written by name");
    EXPECT_EQ(EntriesIn(parent.path() / "moved"), 1u);
    EXPECT_EQ(EntriesIn(foreign), 0u);
}

namespace {

/// Modes of every file in `dir` (by name).
std::map<std::string, unsigned> ModesIn(const fs::path& dir)
{
    std::map<std::string, unsigned> modes;
    for (const auto& e : fs::directory_iterator(dir)) {
        struct stat st = {};
        if (::lstat(e.path().c_str(), &st) == 0)
            modes[e.path().filename().string()] = st.st_mode & 07777;
    }
    return modes;
}

/// Removes the private folders and the stop point when the test ends.
struct SPrivateReset {
    ~SPrivateReset()
    {
        plat::SetPrivateSaveFolder("", false);
        plat::SetPrivateSaveFolder("", true);
        plat::SetSaveStopPoint({});
    }
};

} // namespace

TEST(SafeSave, TheNewFileHasTheTargetsModeFromItsStart)
{
    test::TempDir dir;
    SPrivateReset reset;
    // A private data root, and one its owner shares with a group (the folders grant the group
    // write; the superuser can give them a group of no account's).
    const bool bSuper = ::geteuid() == 0;
    const gid_t lab = bSuper ? 4343 : ::getegid(), own = ::getegid();
    for (const char* f : {"root", "root/SYSTEM", "lab", "lab/SYSTEM"}) {
        fs::create_directories(dir.path() / f);
        ASSERT_EQ(::chmod(dir.File(f).c_str(), f[0] == 'r' ? 0700 : 02770), 0);
        if (f[0] == 'l') {
            ASSERT_EQ(::chown(dir.File(f).c_str(), uid_t(-1), lab), 0);
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    struct SCase {
        const char* name;
        int existing; // -1: no file yet
        unsigned want;
        const char* dataRoot = "root"; // the data root the core has set
        gid_t group = gid_t(-1);       // the file's group as found, and wanted after the save (-1: any)
        gid_t wantGroup = gid_t(-1);
    } cases[] = {
        {"private.00D", 0600, 0600},              // an existing private table
        {"shared.00D", 0644, 0644},               // an existing readable one keeps its mode
        {"root/new.00D", -1, 0600},               // new in the data root
        {"root/old.00D", 0640, 0640},             // existing in the data root
        {"root/SYSTEM/VELTRANE.SYS", 0644, 0600}, // the system folder is always private
        {"root/SYSTEM/new.DEF", -1, 0600},
        {"elsewhere.txt", -1, 0666u & ~unsigned(mask)},
        // In a data root shared with a group, what the program makes keeps the folder's group and
        // gives it read and write; a file of the data root keeps its mode and group.
        {"lab/new.00D", -1, 0660, "lab", gid_t(-1), lab},
        {"lab/old.00D", 0640, 0640, "lab", own, own},
        {"lab/SYSTEM/VELTRANE.SYS", 0600, 0660, "lab", lab, lab},
        {"lab/SYSTEM/new.DEF", -1, 0660, "lab", gid_t(-1), lab},
        // Elsewhere a replaced file keeps its group with its mode.
        {"grouped.txt", 0640, 0640, "root", lab, lab},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        plat::SetPrivateSaveFolder(dir.File(c.dataRoot), false);
        plat::SetPrivateSaveFolder(dir.File(std::string(c.dataRoot) + "/SYSTEM"), true);
        const std::string path = dir.File(c.name);
        if (c.existing >= 0) {
            test::WriteFileBytes(path, "old");
            ::chmod(path.c_str(), mode_t(c.existing));
            if (c.group != gid_t(-1)) {
                ASSERT_EQ(::chown(path.c_str(), uid_t(-1), c.group), 0);
            }
        }
        {
            plat::CSafeSave save(path);
            struct stat st = {};
            ASSERT_EQ(::stat(save.TempPath().c_str(), &st), 0) << c.name;
            EXPECT_EQ(st.st_mode & 07777, c.want) << c.name << ": while the writer runs";
            save.File().Write("new", 3);
            save.Commit();
        }
        struct stat st = {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0) << c.name;
        EXPECT_EQ(st.st_mode & 07777, c.want) << c.name << ": saved";
        if (c.wantGroup != gid_t(-1)) {
            EXPECT_EQ(st.st_gid, c.wantGroup) << c.name;
        }
    }
    plat::SetPrivateSaveFolder(dir.File("root"), false);
    plat::SetPrivateSaveFolder(dir.File("root/SYSTEM"), true);

    // A file whose group its owner is not in (any more): the new file cannot have that group, and
    // so gets no right of the group it has.
    if (bSuper) {
        const std::string away = dir.File("away"), file = away + "/table.00D";
        ASSERT_EQ(::chmod(dir.path().c_str(), 0711), 0);
        fs::create_directory(away);
        test::WriteFileBytes(file, "old");
        ASSERT_EQ(::chown(away.c_str(), 4242, 4242), 0);
        ASSERT_EQ(::chown(file.c_str(), 4242, 4343), 0);
        ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(4242) != 0 || ::setuid(4242) != 0)
                ::_exit(2);
            try {
                plat::SafeSaveBytes(file, "new");
            } catch (...) {
                ::_exit(3);
            }
            ::_exit(0);
        }
        int status = -1;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        struct stat st = {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0604u);
        EXPECT_EQ(st.st_gid, 4242u);
        EXPECT_EQ(test::ReadFileBytes(file), "new");
    }

    // A private set stopped at each of its renames: no file of the folder was ever readable by
    // others.
    const fs::path priv = dir.path() / "priv";
    fs::create_directory(priv);
    for (const char* n : {"t.00D", "t.00L", "t.00P"}) {
        test::WriteFileBytes(priv / n, "old");
        ::chmod((priv / n).c_str(), 0600);
    }
    for (size_t stopAt = 0; stopAt < 3; ++stopAt) {
        plat::SetSaveStopPoint([&](size_t n) {
            for (const auto& [name, mode] : ModesIn(priv))
                EXPECT_EQ(mode, 0600u) << name << " at rename " << n;
            return n == stopAt;
        });
        plat::CSafeSaveGroup group;
        for (const char* n : {"t.00D", "t.00L", "t.00P"})
            group.Add((priv / n).string()).File().Write("new", 3);
        EXPECT_THROW(group.CommitAll(), plat::SaveStopped);
    }
    for (const auto& [name, mode] : ModesIn(priv))
        EXPECT_EQ(mode, 0600u) << name;
}

// The end of a session takes a new file's name by making the file: two programs ending at once
// never both have it. The file has the rights a save gives a new file there, and a save of the
// name replaces it keeping them.
TEST(SafeSave, ANewFilesNameIsTakenByMakingItExclusively)
{
    test::TempDir dir;
    SPrivateReset reset;
    const bool bSuper = ::geteuid() == 0;
    const gid_t lab = bSuper ? 4343 : ::getegid();
    for (const char* f : {"root", "lab"}) {
        fs::create_directories(dir.path() / f);
        ASSERT_EQ(::chmod(dir.File(f).c_str(), f[0] == 'r' ? 0700 : 02770), 0);
    }
    ASSERT_EQ(::chown(dir.File("lab").c_str(), uid_t(-1), lab), 0);
    const mode_t mask = ::umask(022);
    ::umask(mask);
    const struct {
        const char* name;
        const char* dataRoot;
        unsigned want;
        gid_t wantGroup; // -1: any
    } cases[] = {
        {"root/RESULT1.10D", "root", 0600, gid_t(-1)},
        {"lab/RESULT1.10D", "lab", 0660, lab},
        {"elsewhere.10D", "root", 0666u & ~unsigned(mask), gid_t(-1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plat::SetPrivateSaveFolder(dir.File(c.dataRoot), false);
        const std::string path = dir.File(c.name);
        const std::optional<plat::CSafeSave::SEntryId> id = plat::MakeNewFile(path);
        ASSERT_TRUE(id.has_value());
        EXPECT_FALSE(plat::MakeNewFile(path).has_value()) << "taken";
        struct stat st = {};
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_size, 0);
        EXPECT_EQ(st.st_mode & 07777, c.want);
        if (c.wantGroup != gid_t(-1)) {
            EXPECT_EQ(st.st_gid, c.wantGroup);
        }
        plat::SafeSaveBytes(path, "saved");
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.want) << "saved under the name";
        EXPECT_FALSE(plat::RemoveNewFile(path, *id)) << "another file now, and not empty";
        EXPECT_EQ(test::ReadFileBytes(path), "saved");
    }

    // A link at the name, even one naming nothing, is a taken name: nothing is made through it.
    const std::string link = dir.File("linked.10D"), named = dir.File("named.10D");
    ASSERT_EQ(::symlink(named.c_str(), link.c_str()), 0);
    EXPECT_FALSE(plat::MakeNewFile(link).has_value());
    EXPECT_FALSE(fs::exists(named));

    // Only the empty file made goes again.
    const std::string made = dir.File("made.10D");
    const std::optional<plat::CSafeSave::SEntryId> id = plat::MakeNewFile(made);
    ASSERT_TRUE(id.has_value());
    test::WriteFileBytes(made, "filled");
    EXPECT_FALSE(plat::RemoveNewFile(made, *id));
    EXPECT_TRUE(fs::exists(made));
    test::WriteFileBytes(made, "");
    EXPECT_TRUE(plat::RemoveNewFile(made, *id));
    EXPECT_FALSE(fs::exists(made));

    // A folder that is not there: the error names the file.
    try {
        (void)plat::MakeNewFile(dir.File("missing/RESULT1.10D"));
        ADD_FAILURE() << "no error";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_strFileName, dir.File("missing/RESULT1.10D"));
    }

    // Threads that take one name at the same moment: exactly one has it.
    const std::string raced = dir.File("raced.10D");
    constexpr int kThreads = 8;
    std::atomic<int> ready{0}, taken{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&] {
            ++ready;
            while (ready < kThreads) {
            }
            if (plat::MakeNewFile(raced))
                ++taken;
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(taken, 1);
}

TEST(SafeSaveLeftovers, OnlyThisProgramsUnheldLeftoversAreRemoved)
{
    test::TempDir dir;
    SPrivateReset reset;
    const std::string table = dir.File("t.00D");
    test::WriteFileBytes(table, "old");
    // 20 stopped saves leave their new files and the kept old files.
    for (int i = 0; i < 10; ++i) {
        plat::SetSaveStopPoint([&](size_t n) { return n == size_t(i % 2); });
        plat::CSafeSaveGroup group;
        group.Add(table).File().Write("new", 3);
        group.Add(dir.File("t.00P")).File().Write("defs", 4);
        EXPECT_THROW(group.CommitAll(), plat::SaveStopped);
        plat::SetSaveStopPoint([](size_t) { return true; });
        plat::CSafeSave single(dir.File("notes.txt"));
        single.File().Write("n", 1);
        EXPECT_THROW(single.Commit(), plat::SaveStopped);
    }
    plat::SetSaveStopPoint({});
    size_t nLeftovers = 0;
    for (const auto& [name, mode] : ModesIn(dir.path()))
        nLeftovers += plat::IsSaveLeftoverName(name) ? 1 : 0;
    EXPECT_GE(nLeftovers, 20u);

    // Look-alikes that are not leftovers, and a leftover-named folder, stay.
    const std::vector<std::string> others = {"t.00D.abcdefgh.new", ".t.00D.ABCDEFGH.new",
                                             ".t.00D.abcdefg.new", ".t.00D.abcdefgh.tmp",
                                             "..abcdefgh.new",     ".t.00D.abcdefgh.new.x"};
    for (const std::string& o : others)
        test::WriteFileBytes(dir.path() / o, "user's");
    fs::create_directory(dir.path() / ".d.00D.abcdefgh.new");

    // Another process in the middle of a save holds its new file.
    int toChild[2], toParent[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(toParent), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        plat::CSafeSave save(dir.File("busy.00D"));
        save.File().Write("busy", 4);
        const std::string name = fs::path(save.TempPath()).filename().string();
        (void)!::write(toParent[1], name.data(), name.size());
        char c = 0;
        (void)!::read(toChild[0], &c, 1);
        ::_exit(0);
    }
    char buf[256] = {};
    const ssize_t nName = ::read(toParent[0], buf, sizeof(buf));
    ASSERT_GT(nName, 0);
    const std::string busy(buf, size_t(nName));

    EXPECT_GE(plat::RemoveSaveLeftovers(dir.path().string()), 20u);
    std::vector<std::string> left;
    for (const auto& [name, mode] : ModesIn(dir.path()))
        if (plat::IsSaveLeftoverName(name))
            left.push_back(name);
    EXPECT_EQ(left, (std::vector<std::string>{busy, ".d.00D.abcdefgh.new"}));
    for (const std::string& o : others)
        EXPECT_TRUE(fs::exists(dir.path() / o)) << o;
    EXPECT_EQ(test::ReadFileBytes(table), "new");

    (void)!::write(toChild[1], "x", 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]})
        ::close(fd);
    // With the other save gone, its file is a leftover too.
    EXPECT_EQ(plat::RemoveSaveLeftovers(dir.path().string()), 1u);
}

namespace {

/// The folder's modification time an hour back, as for a folder nobody changed for a while.
void AgeFolder(const std::string& folder)
{
    const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
}

/// A save of `path` stopped before its rename: its new file stays.
void StoppedSave(const std::string& path)
{
    plat::SetSaveStopPoint([](size_t) { return true; });
    plat::CSafeSave save(path);
    save.File().Write("new", 3);
    EXPECT_THROW(save.Commit(), plat::SaveStopped);
    plat::SetSaveStopPoint({});
}

} // namespace

TEST(SafeSaveLeftovers, AFolderIsReadAgainWheneverALeftoverMayHaveAppeared)
{
    test::TempDir dir;
    SPrivateReset reset;
    const std::string folder = dir.path().string();
    auto sweep = [&] { return plat::RemoveSaveLeftoversIfChanged(folder); };
    const std::optional<size_t> notRead;

    // A folder changed a moment ago is read each time: a change in the same tick of a coarse
    // clock would not show.
    EXPECT_EQ(sweep(), 0u);
    EXPECT_EQ(sweep(), 0u);
    // Found clean and unchanged for a while: not read again, however it is spelt.
    AgeFolder(folder);
    EXPECT_EQ(sweep(), 0u);
    EXPECT_EQ(sweep(), notRead);
    EXPECT_EQ(plat::RemoveSaveLeftoversIfChanged(folder + "/"), notRead);
    EXPECT_EQ(plat::RemoveSaveLeftoversIfChanged(folder + "/./"), notRead);

    // A stopped save since: read again, and its leftover goes.
    StoppedSave(dir.File("t.00D"));
    AgeFolder(folder); // even with the old time put back, the change time tells
    EXPECT_EQ(sweep(), 1u);
    AgeFolder(folder);
    EXPECT_EQ(sweep(), 0u);
    EXPECT_EQ(sweep(), notRead);

    // A save in progress holds its new file: the folder is not taken as clean, so once that save
    // is gone (as a killed process leaves it, without a change of the folder) its file goes.
    {
        plat::CSafeSave busy(dir.File("b.00D"));
        busy.File().Write("busy", 4);
        AgeFolder(folder);
        EXPECT_EQ(sweep(), 0u);
        plat::SetSaveStopPoint([](size_t) { return true; });
        EXPECT_THROW(busy.Commit(), plat::SaveStopped);
        plat::SetSaveStopPoint({});
    }
    EXPECT_EQ(sweep(), 1u);
    size_t nLeft = 0;
    for (const auto& e : fs::directory_iterator(dir.path()))
        nLeft += plat::IsSaveLeftoverName(e.path().filename().string()) ? 1 : 0;
    EXPECT_EQ(nLeft, 0u);

    // Another folder is read on its own.
    test::TempDir other;
    StoppedSave(other.File("o.00D"));
    EXPECT_EQ(plat::RemoveSaveLeftoversIfChanged(other.path().string()), 1u);
    // A missing folder: nothing to read.
    EXPECT_EQ(plat::RemoveSaveLeftoversIfChanged(folder + "/missing"), 0u);
}

namespace {

constexpr const char* kMark = "user.veltrane.leftover";

/// The leftover mark of a file ("" for none).
std::string MarkOf(const std::string& path)
{
    char buf[4096];
    const ssize_t n = ::lgetxattr(path.c_str(), kMark, buf, sizeof buf);
    return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

/// The names in `dir` that have the form of a leftover.
std::vector<std::string> LeftoverNamesIn(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& [name, mode] : ModesIn(dir))
        if (plat::IsSaveLeftoverName(name))
            names.push_back(name);
    return names;
}

} // namespace

// Only files a save made, and marked, are leftovers: files of the user's that merely have such a
// name stay, whatever they hold; a saved file carries no mark.
TEST(SafeSaveLeftovers, FilesThatOnlyHaveALeftoversNameStay)
{
    test::TempDir dir;
    SPrivateReset reset;
    const fs::path data(VELTRANE_SOURCE_DIR "/tests/impexp/data");
    const std::string table = dir.File("t.00D"), defs = dir.File("t.00P"), notes = dir.File("n.txt");
    test::WriteFileBytes(table, "old table");
    test::WriteFileBytes(defs, "old defaults");
    // A hard link of the user's to the old table.
    ASSERT_EQ(::link(table.c_str(), dir.File("backup.00D").c_str()), 0);

    // Saves that end well leave no mark on any file.
    {
        plat::CSafeSaveGroup group;
        group.Add(table).File().Write("table 2", 7);
        group.Add(defs).File().Write("defaults 2", 10);
        group.CommitAll();
        plat::SafeSaveBytes(notes, "notes 2");
    }
    for (const char* name : {"t.00D", "t.00P", "n.txt", "backup.00D"})
        EXPECT_EQ(MarkOf(dir.File(name)), "") << name;
    EXPECT_EQ(test::ReadFileBytes(dir.File("backup.00D")), "old table");
    // A group whose last rename fails puts the old files back, unmarked.
    {
        plat::CSafeSaveGroup group;
        group.Add(table).File().Write("table 3", 7);
        group.Add(dir.File("gone.00P")).File().Write("x", 1);
        fs::create_directory(dir.File("gone.00P"));
        fs::create_directory(fs::path(dir.File("gone.00P")) / "inside");
        EXPECT_THROW(group.CommitAll(), CFileException);
        fs::remove_all(dir.File("gone.00P"));
    }
    EXPECT_EQ(test::ReadFileBytes(table), "table 2");
    EXPECT_EQ(MarkOf(table), "");

    // Real leftovers: a single save stopped before its rename, a group stopped after its first
    // (the replaced table's old file is kept; the defaults' new file and kept name stay, and the
    // sweep puts the new defaults in place beside the new table).
    plat::SetSaveStopPoint([](size_t) { return true; });
    {
        plat::CSafeSave single(notes);
        single.File().Write("n", 1);
        EXPECT_THROW(single.Commit(), plat::SaveStopped);
    }
    plat::SetSaveStopPoint([](size_t n) { return n == 1; });
    {
        plat::CSafeSaveGroup group;
        group.Add(table).File().Write("table 4", 7);
        group.Add(defs).File().Write("defaults 4", 10);
        EXPECT_THROW(group.CommitAll(), plat::SaveStopped);
    }
    plat::SetSaveStopPoint({});
    const std::vector<std::string> real = LeftoverNamesIn(dir.path());
    ASSERT_EQ(real.size(), 4u);

    // The user's files of leftover names: text and binary files of other programs, a copy of a
    // real leftover with its mark, a second name of one.
    const std::map<std::string, std::string> users = {
        {".t.00D.abcdefgh.new", test::ReadFileBytes(data / "spectral_libreoffice.csv")},
        {".t.00P.12345678.old", test::ReadFileBytes(data / "mat_octave_v7.mat")},
        {".n.txt.0a1b2c3d.new", ""},
        {".copy.00D.zzzzzzzz.new", "copied"},
    };
    for (const auto& [name, bytes] : users)
        test::WriteFileBytes(dir.path() / name, bytes);
    const std::string realMark = MarkOf(dir.File(real.front()));
    ASSERT_EQ(realMark, real.front());
    ASSERT_EQ(
        ::lsetxattr(dir.File(".copy.00D.zzzzzzzz.new").c_str(), kMark, realMark.data(), realMark.size(), 0),
        0);
    ASSERT_EQ(::link(dir.File(real.back()).c_str(), dir.File(".link.00D.yyyyyyyy.old").c_str()), 0);

    EXPECT_EQ(plat::RemoveSaveLeftovers(dir.path().string()), 3u);
    std::vector<std::string> stay;
    for (const auto& [name, bytes] : users)
        stay.push_back(name);
    stay.push_back(".link.00D.yyyyyyyy.old");
    std::sort(stay.begin(), stay.end());
    EXPECT_EQ(LeftoverNamesIn(dir.path()), stay);
    for (const auto& [name, bytes] : users)
        EXPECT_TRUE(test::ReadFileBytes(dir.path() / name) == bytes) << name;
    EXPECT_EQ(test::ReadFileBytes(table), "table 4");
    EXPECT_EQ(test::ReadFileBytes(defs), "defaults 4") << "one generation";
    EXPECT_EQ(MarkOf(defs), "");
    EXPECT_EQ(test::ReadFileBytes(notes), "notes 2");

    // The user's files do not keep the folder from being known as clean.
    AgeFolder(dir.path().string());
    EXPECT_EQ(plat::RemoveSaveLeftoversIfChanged(dir.path().string()), 0u);
    EXPECT_EQ(plat::RemoveSaveLeftoversIfChanged(dir.path().string()), std::optional<size_t>());
}

// A table saved with its companions whose process ended between two of the group's renames: the
// sweep that comes before the next load puts the group's waiting new files in place, so that the
// folder holds one generation, the old files whole (stopped before the first rename) or the new
// ones whole. A companion written alone since, or a save that still holds the group, keeps it
// from going over them; a later save of the whole group makes the stopped one's files leftovers
// only.
TEST(SafeSaveLeftovers, AGroupStoppedBetweenItsRenamesLeavesOneGeneration)
{
    test::TempDir dir;
    SStopReset reset;
    // In the group's order; the log is new to the folder.
    const std::vector<std::string> names = {"t.00D", "t.00T", "t.00L", "t.00P"};
    const std::map<std::string, std::string> old = {
        {"t.00D", "old table"}, {"t.00T", "old notes"}, {"t.00P", "old defaults"}};
    auto put = [&] {
        for (const auto& e : fs::directory_iterator(dir.path()))
            fs::remove(e.path());
        for (const auto& [name, bytes] : old)
            test::WriteFileBytes(dir.path() / name, bytes);
    };
    auto save = [&](const std::string& what, std::optional<size_t> stopAt) {
        plat::SetSaveStopPoint([stopAt](size_t n) { return stopAt && n == *stopAt; });
        plat::CSafeSaveGroup group;
        for (const std::string& n : names) {
            const std::string bytes = what + " " + n;
            group.Add(dir.File(n)).File().Write(bytes.data(), bytes.size());
        }
        if (stopAt)
            EXPECT_THROW(group.CommitAll(), plat::SaveStopped);
        else
            group.CommitAll();
        plat::SetSaveStopPoint({});
    };
    auto generation = [&](const std::string& what) {
        std::map<std::string, std::string> m;
        for (const std::string& n : names)
            m[n] = what + " " + n;
        return m;
    };
    for (size_t stopAt = 0; stopAt < names.size(); ++stopAt) {
        SCOPED_TRACE(testing::Message() << "stopped before rename " << stopAt);
        put();
        save("new", stopAt);
        plat::RemoveSaveLeftovers(dir.path().string());
        EXPECT_EQ(Snapshot(dir.path()), stopAt == 0 ? old : generation("new"));
        for (const std::string& n : names) {
            if (stopAt > 0) {
                EXPECT_EQ(MarkOf(dir.File(n)), "") << n;
            }
        }
    }

    // The notes were written alone after the stop: they stay, the rest of the group goes in place.
    put();
    save("new", 1);
    fs::remove(dir.File("t.00T"));
    test::WriteFileBytes(dir.File("t.00T"), "notes written alone");
    plat::RemoveSaveLeftovers(dir.path().string());
    std::map<std::string, std::string> want = generation("new");
    want["t.00T"] = "notes written alone";
    EXPECT_EQ(Snapshot(dir.path()), want);

    // A save still holds the group's files (its new and kept files, as a save in progress does):
    // nothing of the group moves.
    put();
    save("new", 2);
    {
        std::vector<int> fds;
        for (const std::string& n : LeftoverNamesIn(dir.path())) {
            const int fd = ::open(dir.File(n).c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::flock(fd, LOCK_SH), 0);
            fds.push_back(fd);
        }
        ASSERT_FALSE(fds.empty());
        const auto before = Snapshot(dir.path());
        plat::RemoveSaveLeftovers(dir.path().string());
        EXPECT_EQ(Snapshot(dir.path()), before) << "the held group waits for its save";
        for (const int fd : fds)
            ::close(fd);
    }
    plat::RemoveSaveLeftovers(dir.path().string());
    EXPECT_EQ(Snapshot(dir.path()), generation("new"));

    // The whole group saved again after the stop: the stopped save's files are leftovers only.
    put();
    save("new", 1);
    save("later", std::nullopt);
    plat::RemoveSaveLeftovers(dir.path().string());
    EXPECT_EQ(Snapshot(dir.path()), generation("later"));
}
