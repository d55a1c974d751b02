/*
 * Checks file handling on Linux against real files, pipes, links and child processes, with two
 * groups on memory files and wildcard matching that need no disk. Tests that touch the disk work
 * in temporary folders of their own, so they share no files and can run in any order. Tables of
 * cases drive the rules with many combinations, and a trace or message names the failing row.
 * Failures are checked through the exception's cause, errno and path, whether thrown or handed
 * back through a pointer. Where one process cannot show a rule, as with shares, limits or account
 * rights, a child process runs the step and reports back.
 */
#include "platform/File.h"

#include "platform/SafeSave.h"
#include "support/Fifo.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using plat::CFile;
using plat::CFileException;

namespace {

// Short forms of the access flags keep the table rows below on one line; they are or-ed with the
// create and share flags of each open.
constexpr uint32_t R = CFile::modeRead;
constexpr uint32_t W = CFile::modeWrite;
constexpr uint32_t RW = CFile::modeReadWrite;

std::string Slurp(const std::string& path)
{
    return test::ReadFileBytes(path);
}

} // namespace

// Follows one file through its life. The numbers build on each other, so a changed write or length
// at the top shifts the positions expected further down.
TEST(File, ReadWriteSeekLengthAndPath)
{
    test::TempDir dir;
    const std::string path = dir.File("a.bin");
    CFile f;
    ASSERT_TRUE(f.Open(path, RW | CFile::modeCreate | CFile::shareExclusive));
    EXPECT_EQ(f.GetFilePath(), path);
    EXPECT_EQ(f.GetFileName(), "a.bin");
    EXPECT_EQ(f.GetFileTitle(), "a");
    f.Write("hello world", 11);
    EXPECT_EQ(f.GetLength(), 11u);
    // The file holds 11 bytes, so 5 back from the end is position 6, the "w" of "world"; Seek
    // returns the new position counted from the start.
    EXPECT_EQ(f.Seek(-5, CFile::end), 6u);
    char buf[16] = {};
    EXPECT_EQ(f.Read(buf, sizeof(buf)), 5u); // short read at the end
    EXPECT_EQ(std::string(buf, 5), "world");
    // Growing the file must not move the position, which stays at 11 where the last read ended,
    // and the three added bytes read as zeros.
    f.SetLength(14);
    EXPECT_EQ(f.GetPosition(), 11u);
    f.SeekToBegin();
    EXPECT_EQ(f.Read(buf, 14), 14u);
    // The length 14 is given explicitly because a string built from the pointer alone would stop
    // at the first zero byte.
    EXPECT_EQ(std::string(buf, 14), std::string("hello world\0\0\0", 14));
    // From 10 in a file of 14, a plain Read would return 4 bytes; ReadExact of 5 must throw
    // instead of handing back a short count.
    f.Seek(10, CFile::begin);
    try {
        f.ReadExact(buf, 5); // only 4 bytes left
        ADD_FAILURE() << "ReadExact past the end";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::endOfFile);
        EXPECT_EQ(e.m_strFileName, path);
    }
    f.Flush();
    f.Close();
    EXPECT_FALSE(f.IsOpen());

    // Status is asked by path with no handle open. A plain file has exactly the normal attribute;
    // the read-only and folder bits are tested through a mask, so other bits may be set beside
    // them.
    plat::CFileStatus st;
    ASSERT_TRUE(CFile::GetStatus(path, st));
    EXPECT_EQ(st.m_size, 14u);
    EXPECT_EQ(st.m_attribute, plat::CFileStatus::normal);
    EXPECT_EQ(st.m_szFullName, path);
    ::chmod(path.c_str(), 0444);
    ASSERT_TRUE(CFile::GetStatus(path, st));
    EXPECT_EQ(st.m_attribute & plat::CFileStatus::readOnly, plat::CFileStatus::readOnly);
    ASSERT_TRUE(CFile::GetStatus(dir.path().string(), st));
    EXPECT_EQ(st.m_attribute & plat::CFileStatus::directory, plat::CFileStatus::directory);
    // Missing files and the empty path are answered with false, not with an exception. The last
    // removal succeeds although the file is now 0444, since deleting needs write permission on the
    // folder and not on the file.
    EXPECT_FALSE(CFile::GetStatus(dir.File("none"), st));
    EXPECT_FALSE(CFile::RemoveQuietly(dir.File("none")));
    EXPECT_FALSE(CFile::RemoveQuietly(""));
    EXPECT_TRUE(CFile::RemoveQuietly(path));
}

// The block that keeps the contents has to come first: the second open, with modeCreate alone,
// empties the file, after which a length of 5 could no longer be seen.
TEST(File, CreateTruncatesUnlessNoTruncate)
{
    test::TempDir dir;
    const std::string path = dir.File("t.bin");
    test::WriteFileBytes(path, "12345");
    {
        CFile f(path, RW | CFile::modeCreate | CFile::modeNoTruncate);
        EXPECT_EQ(f.GetLength(), 5u);
    }
    {
        CFile f(path, W | CFile::modeCreate);
        EXPECT_EQ(f.GetLength(), 0u);
    }
}

// One free name and four taken ones: a file, a link to a file, a link to nothing and a folder.
// Only the free name may be created, and what lay behind the others must be unchanged afterwards.
TEST(File, CreateAtMakesOnlyANewFileAndNeverFollowsALink)
{
    test::TempDir dir;
    namespace fs = std::filesystem;
    test::WriteFileBytes(dir.File("target.bin"), "kept");
    test::WriteFileBytes(dir.File("file.bin"), "kept too");
    fs::create_directory(dir.path() / "folder");
    fs::create_symlink(dir.File("target.bin"), dir.path() / "link.bin");
    fs::create_symlink(dir.File("nowhere.bin"), dir.path() / "dangling.bin");
    // An O_PATH descriptor serves only as the starting point for names given relative to it; the
    // folder itself cannot be read through it.
    const int dirFd = ::open(dir.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dirFd, 0);
    struct SCase {
        const char* name;
        bool bMade;
    } cases[] = {{"new.bin", true},
                 {"file.bin", false},
                 {"link.bin", false},
                 {"dangling.bin", false},
                 {"folder", false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFile f;
        CFileException e;
        const std::string path = dir.File(c.name);
        // The name is resolved against dirFd, while the full path is what the object and the
        // exception report. Passing both lets the messages show a path that the call does not look
        // up itself.
        ASSERT_EQ(f.CreateAt(dirFd, c.name, path, RW | CFile::shareExclusive, 0600, &e), c.bMade);
        if (c.bMade) {
            struct stat st = {};
            ASSERT_EQ(::fstat(f.GetHandle(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode));
            // The requested mode 0600 has no group or other bits, and a umask can only take bits
            // away, so this holds whatever umask the test runs under.
            EXPECT_EQ(st.st_mode & 077, 0u);
            EXPECT_EQ(f.GetFilePath(), path);
            f.Write("new", 3);
        } else {
            // All four taken names fail alike with EEXIST. For the dangling link this matters
            // most: following it would have found nothing and created nowhere.bin.
            EXPECT_EQ(e.m_lOsError, EEXIST);
            EXPECT_EQ(e.m_strFileName, path);
        }
    }
    ::close(dirFd);
    EXPECT_EQ(Slurp(dir.File("new.bin")), "new");
    EXPECT_EQ(Slurp(dir.File("target.bin")), "kept");
    EXPECT_EQ(Slurp(dir.File("file.bin")), "kept too");
    // is_symlink looks at the link itself and exists at its target, so the pair shows that the
    // link is still there and that no file was made through it.
    EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling.bin"));
    EXPECT_FALSE(fs::exists(dir.path() / "nowhere.bin"));
}

// Goes through the ways an operation can fail, first with the exception filled in through a
// pointer and then thrown. The ADD_FAILURE after each call catches the case where nothing is
// thrown at all.
TEST(File, FailuresCarryTheFrameworkCauseErrnoAndPath)
{
    test::TempDir dir;
    const std::string missing = dir.File("missing.bin");
    CFile f;
    CFileException e;
    EXPECT_FALSE(f.Open(missing, R, &e));
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(e.m_lOsError, ENOENT);
    EXPECT_EQ(e.m_strFileName, missing);

    // The system lets a folder be opened for reading, so this refusal cannot be left to the open
    // call alone; callers rely on accessDenied here.
    EXPECT_FALSE(f.Open(dir.path().string(), R, &e));
    EXPECT_EQ(e.m_cause, CFileException::accessDenied);

    try {
        CFile g(missing, R);
        ADD_FAILURE();
    } catch (const CFileException& x) {
        EXPECT_EQ(x.m_cause, CFileException::fileNotFound);
    }

    test::WriteFileBytes(dir.File("r.bin"), "abc");
    // This handle stays open to the end of the test, so the rename and the removal below also show
    // that both work on a file still held open with shareDenyNone.
    CFile r(dir.File("r.bin"), R | CFile::shareDenyNone);
    try {
        r.Seek(-1, CFile::begin);
        ADD_FAILURE();
    } catch (const CFileException& x) {
        EXPECT_EQ(x.m_cause, CFileException::badSeek);
    }
    try {
        r.Write("x", 1);
        ADD_FAILURE();
    } catch (const CFileException& x) {
        EXPECT_EQ(x.m_cause, CFileException::accessDenied);
        EXPECT_EQ(x.m_strFileName, dir.File("r.bin"));
    }
    try {
        CFile::Remove(missing);
        ADD_FAILURE();
    } catch (const CFileException& x) {
        EXPECT_EQ(x.m_cause, CFileException::fileNotFound);
    }
    // The mirror of the write above: a handle opened for writing alone refuses a read with the
    // same cause.
    CFile wo(dir.File("w.bin"), W | CFile::modeCreate);
    char c;
    try {
        wo.Read(&c, 1);
        ADD_FAILURE();
    } catch (const CFileException& x) {
        EXPECT_EQ(x.m_cause, CFileException::accessDenied);
    }
    CFile::Rename(dir.File("r.bin"), dir.File("s.bin"));
    EXPECT_EQ(Slurp(dir.File("s.bin")), "abc");
    CFile::Remove(dir.File("s.bin"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("s.bin")));
}

// After 3 bytes are read the duplicate starts at 3, and its own read of "34" moves the original to
// 5 as well. Code that duplicates a file to read elsewhere must therefore restore or not depend on
// the position.
TEST(File, DuplicateSharesThePositionAndOutlivesTheOriginal)
{
    test::TempDir dir;
    const std::string path = dir.File("d.bin");
    test::WriteFileBytes(path, "0123456789");
    auto f = std::make_unique<CFile>(path, R | CFile::shareDenyWrite);
    char buf[4] = {};
    f->Read(buf, 3);
    std::unique_ptr<CFile> d = f->Duplicate();
    EXPECT_EQ(d->GetFilePath(), path);
    EXPECT_EQ(d->GetPosition(), 3u);
    d->Read(buf, 2);
    EXPECT_EQ(std::string(buf, 2), "34");
    EXPECT_EQ(f->GetPosition(), 5u);
    // The original is on the heap so that it can be destroyed here. The duplicate must go on
    // reading: from 8 in a file of 10 bytes, a request for 4 returns 2.
    f.reset();
    d->Seek(8, CFile::begin);
    EXPECT_EQ(d->Read(buf, 4), 2u);
    EXPECT_EQ(std::string(buf, 2), "89");
}

TEST(File, ShareModesFollowTheFrameworkRules)
{
    // An open is admitted when neither side denies an access that the other one has, so order does
    // not matter. For example, a writer with shareDenyNone blocks a later reader with
    // shareDenyWrite, because the newcomer denies what the first already holds. The shareCompat
    // row is refused just as shareExclusive is, and two writers with shareDenyRead and
    // shareDenyNone get along since neither reads.
    struct Case {
        uint32_t first;
        uint32_t second;
        bool secondOpens;
    } cases[] = {
        {R | CFile::shareDenyWrite, R | CFile::shareDenyWrite, true},
        {R | CFile::shareDenyWrite, RW | CFile::shareDenyNone, false},
        {R | CFile::shareDenyNone, RW | CFile::shareDenyNone, true},
        {RW | CFile::shareDenyNone, R | CFile::shareDenyWrite, false},
        {RW | CFile::shareDenyNone, RW | CFile::shareDenyNone, true},
        {R | CFile::shareExclusive, R | CFile::shareDenyNone, false},
        {R | CFile::shareDenyNone, R | CFile::shareExclusive, false},
        {R | CFile::shareCompat, R | CFile::shareDenyNone, false},
        {W | CFile::shareDenyRead, R | CFile::shareDenyNone, false},
        {W | CFile::shareDenyRead, W | CFile::shareDenyNone, true},
        {R | CFile::shareDenyNone, W | CFile::shareDenyRead, false},
        {R | CFile::shareDenyRead, R | CFile::shareDenyNone, false},
    };
    test::TempDir dir;
    const std::string path = dir.File("s.bin");
    test::WriteFileBytes(path, "x");
    for (const Case& c : cases) {
        CFile a;
        ASSERT_TRUE(a.Open(path, c.first));
        CFile b;
        CFileException e;
        EXPECT_EQ(b.Open(path, c.second, &e), c.secondOpens) << std::hex << c.first << " then " << c.second;
        // After a refusal the same object is opened again with the same flags. This shows that
        // only the first holder stood in the way and that a failed open leaves the object usable.
        if (!c.secondOpens) {
            EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
            a.Close();
            EXPECT_TRUE(b.Open(path, c.second)) << "after the first closed";
        }
    }
}

// Two rules in one sequence: the share is decided before modeCreate empties the file, and a share
// lasts until the last duplicate is gone, not until the first handle closes.
TEST(File, RefusedCreateLeavesTheFileAndDuplicatesKeepTheShare)
{
    test::TempDir dir;
    const std::string path = dir.File("keep.bin");
    test::WriteFileBytes(path, "precious");
    auto reader = std::make_unique<CFile>(path, R | CFile::shareDenyWrite);
    std::unique_ptr<CFile> dup = reader->Duplicate();
    reader.reset();

    CFile w;
    CFileException e;
    // The reader is already destroyed here, so only its duplicate can cause the refusal.
    // Truncating before checking the share would show up as an empty file in the next lines.
    EXPECT_FALSE(w.Open(path, RW | CFile::modeCreate | CFile::shareExclusive, &e));
    EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
    EXPECT_EQ(Slurp(path), "precious");

    dup.reset();
    EXPECT_TRUE(w.Open(path, RW | CFile::modeCreate | CFile::shareExclusive));
    EXPECT_EQ(w.GetLength(), 0u);
}

// Four threads make 50 attempts each on one file. Each admitted thread counts itself in and
// records the highest count seen, which must stay at 1. All handles belong to one process, so the
// exclusion has to work between handles and not merely between processes.
TEST(File, RacingExclusiveOpensAreNeverBothAdmitted)
{
    test::TempDir dir;
    const std::string path = dir.File("race.bin");
    test::WriteFileBytes(path, "x");
    std::atomic<int> holders{0};
    std::atomic<int> maxHolders{0};
    std::atomic<int> admitted{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                CFile f;
                // A refusal is the normal outcome of losing the race, so the attempt is simply
                // given up.
                if (!f.Open(path, RW | CFile::shareExclusive))
                    continue;
                const int now = ++holders;
                int seen = maxHolders.load();
                // Raises the maximum without a lock. When the exchange fails, it loads the current
                // value into seen, so the loop ends once this thread has stored its count or
                // another has stored one at least as high.
                while (now > seen && !maxHolders.compare_exchange_weak(seen, now)) {
                }
                ++admitted;
                // The count must go down before the file is closed. The other way round, a second
                // thread could be admitted while this one was still counted, and the maximum would
                // reach 2 without any fault in the share.
                --holders;
                f.Close();
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(maxHolders.load(), 1);
    EXPECT_GT(admitted.load(), 0);
}

TEST(File, ShareModesHoldAcrossProcesses)
{
    test::TempDir dir;
    const std::string path = dir.File("p.bin");
    test::WriteFileBytes(path, "data");
    // Two pipes keep the processes in step: the child reports on toParent once its open is done,
    // then waits on toChild until the parent has finished its attempts.
    int toChild[2];
    int toParent[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(toParent), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child leaves through _exit, so it does not run on into the remaining tests or flush
    // output buffers copied from the parent.
    if (pid == 0) {
        CFile f;
        const char ok = f.Open(path, R | CFile::shareDenyWrite) ? 'y' : 'n';
        (void)!::write(toParent[1], &ok, 1);
        char c;
        (void)!::read(toChild[0], &c, 1); // hold the file until told
        f.Abort();
        ::_exit(0);
    }
    char ok = 0;
    // Blocks until the child has tried its open, so the attempts that follow meet a file that is
    // really held.
    ASSERT_EQ(::read(toParent[0], &ok, 1), 1);
    EXPECT_EQ(ok, 'y');
    CFile w;
    CFileException e;
    EXPECT_FALSE(w.Open(path, RW | CFile::shareDenyNone, &e));
    EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
    // A second reader denying writes fits beside the child's, which shows that the refusal above
    // came from the share mode and not from the file being in use. It must close again before the
    // last open, which asks to write.
    CFile r;
    EXPECT_TRUE(r.Open(path, R | CFile::shareDenyWrite));
    r.Close();
    (void)!::write(toChild[1], "x", 1);
    // Waiting for the child's exit guarantees that its hold has ended; without it the open below
    // could come too early and be refused.
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(w.Open(path, RW | CFile::shareDenyNone));
    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]})
        ::close(fd);
}

// The same calls as on a disk file, over bytes in memory. Writing 2 bytes at position 2 replaces
// "cd" and keeps the length at 6; after growth to 8, seeking 3 back from the end gives 5, so a
// read of 8 returns 3.
TEST(File, MemoryFile)
{
    plat::CMemFile m;
    m.Write("abcdef", 6);
    m.Seek(2, CFile::begin);
    m.Write("XY", 2);
    EXPECT_EQ(m.Bytes(), "abXYef");
    m.SetLength(8);
    EXPECT_EQ(m.Bytes(), std::string("abXYef\0\0", 8));
    m.Seek(-3, CFile::end);
    char buf[8];
    EXPECT_EQ(m.Read(buf, 8), 3u);
    EXPECT_THROW(m.Seek(-1, CFile::begin), CFileException);
    EXPECT_THROW(m.Duplicate(), plat::CNotSupportedException);
}

TEST(File, WildcardsIgnoreCaseAndMatchCharacters)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"CTF????.TMP", "ctf1a2b.tmp", true},
        {"CTF????.TMP", "CTF12345.TMP", false},
        {"CTF????.TMP", "CTF123.TMP", false},
        {"*", "", true},
        {"*.00D", "wheat.00d", true},
        {"*.00D", "wheat.00d.bak", false},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"\xC3\x89*",
         "\xC3\xA9"
         "clair",
         true},                           // É* against éclair
        {"?", "\xC3\xA9", true},          // one character of two bytes
        {"\xC5\xA0?", "\xC5\xA1x", true}, // Š against š
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
}

TEST(File, ListFolderByPattern)
{
    test::TempDir dir;
    for (const char* n : {"CTF1A2B.TMP", "ctf0001.tmp", "CTF12345.TMP", "other.txt"})
        test::WriteFileBytes(dir.File(n), "");
    // A folder whose name fits the pattern: it is left out by default and appears only when the
    // third argument is false.
    std::filesystem::create_directory(dir.File("CTFdddd.TMP"));
    // Names come back sorted by byte value, capitals before small letters, which is why
    // ctf0001.tmp is last. CTF12345.TMP has one character too many.
    EXPECT_EQ(plat::ListFolder(dir.path().string(), "CTF????.TMP"),
              (std::vector<std::string>{"CTF1A2B.TMP", "ctf0001.tmp"}));
    EXPECT_EQ(plat::ListFolder(dir.path().string(), "CTF????.TMP", false),
              (std::vector<std::string>{"CTF1A2B.TMP", "CTFdddd.TMP", "ctf0001.tmp"}));
    // A folder that does not exist gives an empty list, not an exception.
    EXPECT_TRUE(plat::ListFolder(dir.File("nowhere"), "*").empty());
}

TEST(File, ReadExactAtGivesTheSameBytesOnOneAndFourThreads)
{
    test::TempDir dir;
    const std::string path = dir.File("big.bin");
    std::vector<uint8_t> bytes(size_t(37) << 20); // parts of 8 MB and an uneven rest
    // A fixed starting value makes the same bytes on each run. They follow no short repeating
    // pattern, so a part read from the wrong offset or stored in the wrong place would show in the
    // comparison.
    uint32_t x = 12345;
    for (uint8_t& b : bytes) {
        x = x * 1664525u + 1013904223u;
        b = uint8_t(x >> 24);
    }
    {
        CFile f(path, W | CFile::modeCreate);
        f.Write(bytes.data(), bytes.size());
    }
    // Starting at 3 and ending 2 bytes before the end keeps the range off the file's own
    // boundaries: four full parts of 8 MB and a last one 5 bytes short of 5 MB.
    const size_t nOffset = 3, nCount = bytes.size() - 5;
    std::vector<std::vector<uint8_t>> read;
    for (int nThreads : {1, 4}) {
        CFile f(path, R);
        std::vector<uint8_t> out(nCount);
        f.ReadExactAt(out.data(), nCount, nOffset, nThreads);
        // The position ends just behind the range, as after a sequential read, whichever number of
        // threads did the work.
        EXPECT_EQ(f.GetPosition(), nOffset + nCount) << nThreads;
        read.push_back(std::move(out));
        // Past the end of the file: the end-of-file failure on either path.
        std::vector<uint8_t> tooMany(bytes.size());
        try {
            // Asking for the whole size from offset 1 runs exactly one byte over, the smallest
            // overrun, and one that only the last part meets.
            f.ReadExactAt(tooMany.data(), tooMany.size(), 1, nThreads);
            ADD_FAILURE() << nThreads;
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::endOfFile) << nThreads;
        }
    }
    EXPECT_TRUE(read[0] == read[1]);
    EXPECT_TRUE(std::equal(read[1].begin(), read[1].end(), bytes.begin() + nOffset));
}

TEST(File, BackgroundReadGivesTheSameBytesOnOneAndFourThreads)
{
    test::TempDir dir;
    const std::string path = dir.File("big.bin");
    std::vector<uint8_t> bytes(size_t(37) << 20); // parts of 8 MB and an uneven rest
    uint32_t x = 54321;
    for (uint8_t& b : bytes) {
        x = x * 1664525u + 1013904223u;
        b = uint8_t(x >> 24);
    }
    {
        CFile f(path, W | CFile::modeCreate);
        f.Write(bytes.data(), bytes.size());
    }
    const size_t nOffset = 3, nCount = bytes.size() - 5;
    std::vector<std::vector<uint8_t>> read;
    for (int nThreads : {1, 4}) {
        CFile f(path, R);
        // Position 11 is neither the start nor the end of the range read, so a background read
        // that moved the shared position would be noticed. ReadExactAt differs here: it leaves the
        // position behind its range.
        f.Seek(11, CFile::begin);
        std::vector<uint8_t> out(nCount);
        // The read fills the buffer while the caller goes on, so out must stay alive and unmoved
        // until Wait has returned; only then is it moved into the list.
        plat::CBackgroundRead r(f, out.data(), nCount, nOffset, nThreads);
        r.Wait();
        r.Wait(); // a second wait finds the same
        EXPECT_EQ(f.GetPosition(), 11u) << nThreads;
        read.push_back(std::move(out));
        // Past the end of the file: the end-of-file failure with the path, as ReadExactAt gives it.
        std::vector<uint8_t> tooMany(bytes.size());
        // The object is built outside the try block, so a failure has to be kept until Wait and
        // not leave the constructor.
        plat::CBackgroundRead past(f, tooMany.data(), tooMany.size(), 1, nThreads);
        try {
            past.Wait();
            ADD_FAILURE() << nThreads;
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::endOfFile) << nThreads;
            EXPECT_EQ(e.m_strFileName, f.GetFilePath()) << nThreads;
        }
        // Ended without a wait: the threads are waited for.
        std::vector<uint8_t> unused(nCount);
        // Declared after its buffer and the file, so it is destroyed before them; its destructor
        // has to finish the threads while both still exist.
        plat::CBackgroundRead dropped(f, unused.data(), nCount, 0, nThreads);
    }
    EXPECT_TRUE(read[0] == read[1]);
    EXPECT_TRUE(std::equal(read[1].begin(), read[1].end(), bytes.begin() + nOffset));
}

/// Reads a 33 MB file with `read` in a child whose address space has no room left for a thread
/// stack: every part must still be read, by the caller.
void ExpectEveryPartReadWhenNoThreadCanStart(const std::function<void(CFile&, uint8_t*, size_t)>& read)
{
    // In this style the child starts the test program afresh and runs the test again up to the
    // exit check, so it does not inherit the state of threads in the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    test::TempDir dir;
    const std::string path = dir.File("big.bin");
    std::vector<uint8_t> bytes(size_t(33) << 20);
    // The low byte of i * 7 repeats every 256 bytes; adding the number of the megabyte makes data
    // shifted by a few whole megabytes differ. The 33 MB give four parts of 8 MB and one of 1 MB.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7 + (i >> 20));
    {
        CFile f(path, W | CFile::modeCreate);
        f.Write(bytes.data(), bytes.size());
    }
    auto body = [&] {
        // The buffer and the file come before the limit is set, since 33 MB could no longer be
        // allocated afterwards.
        std::vector<uint8_t> out(bytes.size());
        CFile f(path, R);
        size_t pages = 0;
        // The first number in statm is the process's whole address space in pages. With 50000
        // pages of 4096 bytes, the limit becomes 204800000 + 1048576 = 205848576 bytes.
        std::ifstream("/proc/self/statm") >> pages;
        rlimit r{};
        getrlimit(RLIMIT_AS, &r);
        r.rlim_cur = pages * size_t(sysconf(_SC_PAGESIZE)) + (1u << 20); // less than one thread stack
        setrlimit(RLIMIT_AS, &r);
        // The exit code carries the result to the parent: 0 for the right bytes, 2 for wrong ones,
        // 3 for an exception. Only 0 passes.
        int code = 0;
        try {
            read(f, out.data(), out.size());
            code = out == bytes ? 0 : 2;
        } catch (...) {
            code = 3;
        }
        // Ends at once, without destructors or exit handlers, which would otherwise run under the
        // tight memory limit.
        std::_Exit(code);
    };
    EXPECT_EXIT(body(), ::testing::ExitedWithCode(0), "");
}

// Threads that cannot start (no address space left for their stacks): the caller reads their parts.
TEST(File, ReadExactAtReadsEveryPartWhenNoThreadCanStart)
{
#ifdef VELTRANE_SANITIZED
    GTEST_SKIP() << "limits the address space, in which the address sanitizer cannot run";
#endif
    ExpectEveryPartReadWhenNoThreadCanStart(
        [](CFile& f, uint8_t* p, size_t n) { f.ReadExactAt(p, n, 0, 4); });
}

// A background read whose threads cannot start: the wait reads their parts.
TEST(File, BackgroundReadReadsEveryPartWhenNoThreadCanStart)
{
#ifdef VELTRANE_SANITIZED
    GTEST_SKIP() << "limits the address space, in which the address sanitizer cannot run";
#endif
    ExpectEveryPartReadWhenNoThreadCanStart([](CFile& f, uint8_t* p, size_t n) {
        plat::CBackgroundRead read(f, p, n, 0, 4);
        read.Wait();
    });
}

// The length reads are checked against: a read-only open keeps its length from the open (nothing
// can be written through it), every other file answers its current length.
TEST(File, ReadLengthIsTheOpenLengthOnlyForReadOnlyOpens)
{
    test::TempDir dir;
    const std::string path = dir.File("len.bin");
    test::WriteFileBytes(path, "0123456789");
    // Only the plain read-only open keeps 10 once the file has grown to 25. Adding modeCreate,
    // even without truncation, is enough to make the length be asked again.
    struct SCase {
        const char* what;
        uint32_t flags;
        uint64_t afterGrowth; // GetReadLength once the file is 25 bytes long
    } cases[] = {
        {"read only", R | CFile::shareDenyNone, 10},
        {"read and write", RW | CFile::shareDenyNone, 25},
        {"write only", W | CFile::shareDenyNone, 25},
        {"read only, created without truncation",
         R | CFile::modeCreate | CFile::modeNoTruncate | CFile::shareDenyNone, 25},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round leaves the file at 12 bytes, so it is set back to 10 before the next open.
        std::filesystem::resize_file(path, 10);
        CFile f;
        ASSERT_TRUE(f.Open(path, c.flags));
        EXPECT_EQ(f.GetReadLength(), 10u);
        // Another writer (a program not using this class) makes the file longer.
        std::filesystem::resize_file(path, 25);
        // GetLength reports the current size in each mode; only GetReadLength may answer with the
        // size known from the open.
        EXPECT_EQ(f.GetLength(), 25u);
        EXPECT_EQ(f.GetReadLength(), c.afterGrowth);
        // A duplicate asks the file.
        EXPECT_EQ(f.Duplicate()->GetReadLength(), 25u);
        // Closed and opened again: the new open's length.
        f.Close();
        std::filesystem::resize_file(path, 7);
        ASSERT_TRUE(f.Open(path, c.flags));
        EXPECT_EQ(f.GetReadLength(), 7u);
        // A descriptor taken over asks the file.
        const int fd = f.Detach();
        CFile taken(fd, path);
        std::filesystem::resize_file(path, 12);
        EXPECT_EQ(taken.GetReadLength(), 12u);
    }
    // Written through the file itself: the length follows the writes.
    CFile w;
    ASSERT_TRUE(w.Open(path, RW | CFile::modeCreate | CFile::shareExclusive));
    w.Write("abcdef", 6);
    EXPECT_EQ(w.GetReadLength(), 6u);
    w.SetLength(40);
    EXPECT_EQ(w.GetReadLength(), 40u);
}

// The small readers of texts beside a file (notes, a format's first bytes) read regular files
// alone and never wait: a named pipe, a device and a folder are named as such, unread.
TEST(File, SmallReadsTakeRegularFilesAloneAndNeverWait)
{
    // The second folder holds the target of the link that is given to another user, apart from the
    // files beside which the texts are read.
    test::TempDir dir, theirs;
    test::WriteFileBytes(dir.File("notes.txt"), "harvest 2026");
    test::WriteFileBytes(dir.File("empty.txt"), "");
    test::WatchedFifo fifo(dir.File("pipe.txt"));
    ASSERT_TRUE(fifo.Made());
    // A link to an endless device: the kind of the target has to be checked, since a read would
    // never come to an end of file.
    std::filesystem::create_symlink("/dev/zero", dir.File("device.txt"));
    std::filesystem::create_symlink(dir.File("notes.txt"), dir.File("mine.txt"));
    test::WriteFileBytes(theirs.File("theirs.txt"), "their text");
    std::filesystem::create_symlink(theirs.File("theirs.txt"), dir.File("theirs.txt"));
    // lchown changes the owner of the link itself and leaves its target alone. It needs root, so
    // for other accounts the first test is false and the row is left out.
    const bool bTheirs = ::geteuid() == 0 && ::lchown(dir.File("theirs.txt").c_str(), 4242, 4242) == 0;
    using plat::EFileRead;
    // Each row gives the results of three readers for one file. With "harvest 2026", 12 bytes, and
    // a limit of 7, the full readers answer tooLarge and return no text, while the head reader
    // succeeds with the first 7 bytes, "harvest". Links are followed by all three, except that the
    // companion reader refuses one owned by another user.
    const struct {
        const char* sName;
        size_t nMax;
        EFileRead text, head, companion;
        const char *sText, *sHead;
        int32_t cause; ///< of ReadFileText's failure
    } cases[] = {
        {"notes.txt", 100, EFileRead::read, EFileRead::read, EFileRead::read, "harvest 2026", "harvest 2026",
         CFileException::none},
        {"notes.txt", 7, EFileRead::tooLarge, EFileRead::read, EFileRead::tooLarge, "", "harvest",
         CFileException::endOfFile},
        {"empty.txt", 100, EFileRead::read, EFileRead::read, EFileRead::read, "", "", CFileException::none},
        {"mine.txt", 100, EFileRead::read, EFileRead::read, EFileRead::read, "harvest 2026", "harvest 2026",
         CFileException::none},
        {"none.txt", 100, EFileRead::missing, EFileRead::missing, EFileRead::missing, "", "",
         CFileException::fileNotFound},
        {"pipe.txt", 100, EFileRead::notRegular, EFileRead::notRegular, EFileRead::notRegular, "", "",
         CFileException::accessDenied},
        {"device.txt", 100, EFileRead::notRegular, EFileRead::notRegular, EFileRead::notRegular, "", "",
         CFileException::accessDenied},
        {"", 100, EFileRead::notRegular, EFileRead::notRegular, EFileRead::notRegular, "", "",
         CFileException::accessDenied}, // the folder itself
        {"theirs.txt", 100, EFileRead::read, EFileRead::read, EFileRead::linkOfAnotherUser, "their text",
         "their text", CFileException::none},
    };
    for (const auto& c : cases) {
        if (std::string(c.sName) == "theirs.txt" && !bTheirs)
            continue; // a link of another user needs the right to give a file away
        const std::string path = dir.File(c.sName);
        SCOPED_TRACE(path + " at most " + std::to_string(c.nMax));
        // The texts start out as "old" so that a reader which fails without clearing its output is
        // caught.
        std::string text = "old", head = "old", companion = "old", link;
        CFileException err;
        EXPECT_EQ(plat::ReadFileText(path, c.nMax, text, &err), c.text);
        EXPECT_EQ(text, c.sText);
        EXPECT_EQ(err.m_cause, c.cause);
        EXPECT_EQ(plat::ReadFileHead(path, c.nMax, head), c.head);
        EXPECT_EQ(head, c.sHead);
        EXPECT_EQ(plat::ReadCompanionText(path, c.nMax, companion, &link), c.companion);
        EXPECT_EQ(companion, c.companion == EFileRead::read ? c.sText : "");
        // The path of the link is handed back only when it was refused for its owner; in the other
        // rows the string stays empty.
        EXPECT_EQ(link, c.companion == EFileRead::linkOfAnotherUser ? path : "");
    }
    EXPECT_EQ(fifo.Waited(), 0);
}

namespace {

/// Runs `work` as another account than root (4242) where the test runs as root, else as this one,
/// and hands back the text it returns; "(failed)" where it could not run.
std::string AsOrdinaryAccount(const std::function<std::string()>& work)
{
    // Root passes over permission bits, so refusals can only be seen from an ordinary account. The
    // change of account is made in a child because it cannot be undone.
    if (::geteuid() != 0)
        return work();
    int fds[2];
    if (::pipe(fds) != 0)
        return "(failed)";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups, so those go first.
        if (::setgroups(0, nullptr) != 0 || ::setgid(4242) != 0 || ::setuid(4242) != 0)
            ::_exit(2);
        const std::string s = work();
        const bool bWritten = ::write(fds[1], s.data(), s.size()) == ssize_t(s.size());
        ::_exit(bWritten ? 0 : 3);
    }
    ::close(fds[1]);
    // The loop ends when the last write end is closed, which is why the parent gives up its own
    // copy first. Reading comes before waitpid because a text larger than the pipe would otherwise
    // block the child for good.
    std::string out;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        out.append(buf, size_t(n));
    ::close(fds[0]);
    int status = -1;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : "(failed)";
}

} // namespace

// Why a save was refused, as its box says it: a folder the account may not write in, a file
// read-only for it, a file system mounted read-only; nothing where the rights show no refusal or
// the error is another. The save into the read-only folder is refused with the error and file that
// give the folder's reason.
TEST(File, WhyNotWritableSaysWhatRefusedTheSave)
{
    test::TempDir dir;
    // The other account must be able to pass through the temporary folder, or its checks on the
    // folders inside would fail for the wrong reason.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const std::string ro = dir.File("ro"), open = dir.File("open");
    std::filesystem::create_directory(ro);
    std::filesystem::create_directory(open);
    // The file is written before its mode and its folder's are changed. It ends up read-only in a
    // folder open to all, the reverse of ro, so the file's reason and the folder's can be told
    // apart.
    test::WriteFileBytes(open + "/locked.00D", "old");
    ASSERT_EQ(::chmod((open + "/locked.00D").c_str(), 0444), 0);
    ASSERT_EQ(::chmod(ro.c_str(), 0555), 0);
    ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
    const std::string sFolder =
        "You have no right to write in the folder " + ro + ": it is read-only for your account.";
    const std::string sFile = "The file is read-only for your account: you have no right to change it.";
    // EACCES and EPERM lead to a look at the rights: a locked file gives the file's text, a closed
    // folder the folder's, and a writable folder nothing. ENOSPC gives nothing even in the closed
    // folder, since rights did not cause it. EROFS is believed from the error alone; the folder
    // here is not on such a mount.
    const struct {
        std::string sPath;
        int err;
        std::string sWhy;
    } cases[] = {
        {ro + "/wine.00D", EACCES, sFolder},
        {ro + "/wine.00D", EPERM, sFolder},
        {open + "/locked.00D", EACCES, sFile},
        {open + "/wine.00D", EACCES, ""},
        {ro + "/wine.00D", ENOSPC, ""},
        {ro + "/wine.00D", EROFS,
         "The folder " + ro + " is on a file system mounted read-only: nothing can be written there."},
        {"", EACCES, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sPath + " " + std::to_string(c.err));
        EXPECT_EQ(AsOrdinaryAccount([&] { return plat::WhyNotWritable(c.sPath, c.err); }), c.sWhy);
    }
    // A file that no one may write is read-only for this account too, root's included.
    EXPECT_EQ(plat::WhyNotWritable(open + "/locked.00D", EACCES), sFile);
    // Runs a real save in the child and turns the exception's own path and errno into the text. If
    // nothing is thrown, "saved" comes back and cannot match the expected reason.
    EXPECT_EQ(AsOrdinaryAccount([&] {
                  try {
                      plat::SafeSaveBytes(ro + "/wine.00D", "new");
                  } catch (const CFileException& e) {
                      return plat::WhyNotWritable(e.m_strFileName, e.m_lOsError);
                  }
                  return std::string("saved");
              }),
              sFolder);
    // The refused save must leave no file under the final name.
    EXPECT_FALSE(std::filesystem::exists(ro + "/wine.00D"));
}
