// Registered components driven through the helper process.
#include "base/MissingValue.h"
#include "eventlog/UserDefEvent.h"
#include "store/SmallRecords.h"
#include "store/User.h"
#include "support/Processes.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "udplugin/ComponentDrv.h"
#include "udplugin/ComponentRegistry.h"
#include "udplugin/ComponentWire.h"
#include "udplugin/DataArray3D.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace udplugin;

namespace {

// Instance data of the scripted test component.
struct TestState {
    // Picks what the component does: 0 adds `add` to the values, 1 fails with -5, 2 and 3 throw or
    // crash, 4 inserts a column, 5 claims too much instance data, 7 never returns from its dialog
    // and 8 claims a forged reply size.
    int32_t mode;
    float add;
    // Reported as the capabilities in mode 0. Mode 8 takes the reply size it has to claim from
    // this field instead.
    int32_t caps;
};

// The component gets the state as raw bytes, so the order and the sizes of the three four-byte
// fields are part of the format: 12 bytes with no padding.
std::vector<uint8_t> Bytes(const TestState& s)
{
    std::vector<uint8_t> b(sizeof s);
    std::memcpy(b.data(), &s, sizeof s);
    return b;
}

class ComponentFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The mode is set explicitly so that only the owner can write here, whatever the umask.
        // Copy does the same for the library and its directory, because registration refuses a
        // library that others can write to.
        chmod(dir.path().c_str(), 0755);
        // Registrations go to a file inside the temporary directory, so a test cannot alter the
        // user's own list. The file does not exist yet; tests rely on that when they check that a
        // refusal creates nothing.
        SetComponentsFilePath(dir.File("config/components"));
    }
    void TearDown() override { SetComponentsFilePath(""); }

    // Tests change modes and append bytes to libraries, so each works on a private copy and leaves
    // the built one alone. The returned path is absolute, which registration requires. An existing
    // copy is overwritten, so calling Register twice works.
    std::string Copy(const char* built, const std::string& name)
    {
        const fs::path dst = dir.path() / "libs" / name;
        fs::create_directories(dst.parent_path());
        chmod(dst.parent_path().c_str(), 0755);
        fs::copy_file(built, dst, fs::copy_options::overwrite_existing);
        chmod(dst.c_str(), 0644);
        return dst.string();
    }

    // Copies a library and registers it as a transformation. A failure is recorded but does not
    // end the test, since a function that returns a value cannot use the ASSERT macros.
    SComponentRecord Register(const char* built = VELT_TESTCOMP_LIB, const std::string& name = "libtest.so")
    {
        SRegisterOutcome o = RegisterComponent(ComponentKind::Transformation, Copy(built, name));
        EXPECT_TRUE(o.bRegistered) << o.message;
        return o.record;
    }

    // Creates the driver for a registered library and loads the state into it, so the following
    // calls run in the chosen mode. A null result has already been recorded as a failure.
    std::unique_ptr<CComponentTransDrv> Make(const SComponentRecord& r, const TestState& s)
    {
        std::string error;
        auto p = CComponentTransDrv::Create(r, error);
        EXPECT_TRUE(p) << error;
        if (p) {
            std::vector<uint8_t> b = Bytes(s);
            EXPECT_EQ(p->Restore(b.data(), int32_t(b.size())), 0);
        }
        return p;
    }

    // A table of two by two with one missing cell, which shows whether a component leaves missing
    // values alone. bCols grants permission to change the columns; the rows stay fixed in either
    // case.
    static CVeltDataArrayDrv Data(bool bCols = false)
    {
        return CVeltDataArrayDrv({1, 2}, {1, 2}, {1, 2, 3, fMissing}, 2, 2, bCols, false, {"x", "y"});
    }

    test::TempDir dir;
};

TEST_F(ComponentFixture, RegistrationRecordsIdentifierNamePathAndHash)
{
    SComponentRecord r = Register();
    EXPECT_EQ(r.name, "Test.Scripted");
    EXPECT_EQ(ClassIdText(r.classId), "{0A1B2C3D-0000-4000-8000-000000000001}");
    std::vector<SComponentRecord> all = ListComponents(ComponentKind::Transformation);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].path, dir.File("libs/libtest.so"));
    // A SHA-256 value is 32 bytes, hence 64 hexadecimal digits.
    EXPECT_EQ(all[0].sha256.size(), 64u);
    EXPECT_TRUE(ListComponents(ComponentKind::Analysis3D).empty());
    // Registered again, one record stays.
    Register();
    EXPECT_EQ(ListComponents(ComponentKind::Transformation).size(), 1u);
}

// The components file kept as a link (as dotfile managers keep settings): registering and
// unregistering write the file the link names, and the link stays.
TEST_F(ComponentFixture, AComponentsFileKeptAsALinkIsWrittenThrough)
{
    // Neither directory exists yet, so both are made before the link. The link's target is
    // relative and is resolved from the config directory, not from the working directory.
    const fs::path kept = dir.path() / "dotfiles" / "components", link = ComponentsFilePath();
    fs::create_directories(kept.parent_path());
    fs::create_directories(link.parent_path());
    {
        // The unnamed stream is destroyed at the end of the statement, so the text is on file
        // before anything is registered.
        std::ofstream(kept) << "# Registered components\n";
    }
    fs::create_symlink("../dotfiles/components", link);

    const SComponentRecord r = Register();
    EXPECT_TRUE(fs::is_symlink(link));
    // Comparing the target as well shows that the link was not replaced by another one during the
    // write.
    EXPECT_EQ(fs::read_symlink(link), "../dotfiles/components");
    ASSERT_EQ(ListComponents(ComponentKind::Transformation).size(), 1u);
    std::ifstream in(kept);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(ClassIdText(r.classId)), std::string::npos) << text;
    EXPECT_TRUE(UnregisterComponent(ComponentKind::Transformation, r.classId));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(ListComponents(ComponentKind::Transformation).empty());
    // Counting the entries shows that no temporary file is left next to the link after the writes.
    size_t nEntries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(link.parent_path()))
        ++nEntries;
    EXPECT_EQ(nEntries, 1u) << "nothing beside the link";
}

TEST_F(ComponentFixture, RegistrationRefusals)
{
    struct Case {
        std::string path;
        ComponentKind kind;
    } cases[] = {
        {"libs/libtest.so", ComponentKind::Transformation},                            // relative
        {dir.File("libs/none.so"), ComponentKind::Transformation},                     // missing
        {Copy(VELT_TESTCOMP_OTHER_LIB, "libother.so"), ComponentKind::Transformation}, // another kind
    };
    for (const Case& c : cases) {
        SRegisterOutcome o = RegisterComponent(c.kind, c.path);
        EXPECT_FALSE(o.bRegistered) << c.path;
        EXPECT_FALSE(o.message.empty());
    }
    const std::string lib = Copy(VELT_TESTCOMP_LIB, "libwritable.so");
    // The library itself is a good one, so its mode, writable by everybody, is the only reason
    // left for a refusal.
    chmod(lib.c_str(), 0666);
    EXPECT_FALSE(RegisterComponent(ComponentKind::Transformation, lib).bRegistered);
    // No refused registration may leave a components file behind, not even an empty one.
    EXPECT_FALSE(fs::exists(ComponentsFilePath()));
}

TEST_F(ComponentFixture, ApplyOnChangesTheWorkingCopyOnlyOnSuccess)
{
    SComponentRecord r = Register();
    // Mode 0 with 2 to add turns 1, 2, 3 into 3, 4, 5; the missing cell stays missing.
    auto p = Make(r, {0, 2.0f, 1});
    CVeltDataArrayDrv d = Data();
    EXPECT_EQ(p->ApplyOn(d), 0);
    EXPECT_EQ(d.Values(), (std::vector<float>{3, 4, 5, fMissing}));
    // A negative status is handed on and nothing it wrote is taken.
    auto f = Make(r, {1, 2.0f, 1});
    CVeltDataArrayDrv e = Data();
    EXPECT_EQ(f->ApplyOn(e), -5);
    EXPECT_EQ(e.Values(), (std::vector<float>{1, 2, 3, fMissing}));
}

TEST_F(ComponentFixture, ThrowingOrCrashingComponentIsReportedAndTheProgramGoesOn)
{
    SComponentRecord r = Register();
    for (int32_t mode : {2, 3}) {
        auto p = Make(r, {mode, 2.0f, 1});
        CVeltDataArrayDrv d = Data();
        EXPECT_LT(p->ApplyOn(d), 0) << mode;
        EXPECT_EQ(d.Values(), (std::vector<float>{1, 2, 3, fMissing}));
        EXPECT_FALSE(p->LastError().empty());
    }
    auto crash = Make(r, {3, 2.0f, 1});
    // A crash must be caught on the parameter call too, not just on ApplyOn. Here the whole
    // message is compared, including the path of the library.
    EXPECT_LT(crash->ModifyParameters(2, 2), 0);
    EXPECT_EQ(crash->LastError(), "The component library crashed:\n" + r.path + "\n\nUnable to proceed");
    // The next call works: each call has its own helper.
    auto ok = Make(r, {0, 1.0f, 1});
    CVeltDataArrayDrv d = Data();
    EXPECT_EQ(ok->ApplyOn(d), 0);
}

// A component whose dialog never returns: the wait box names its library, Stop ends the call with
// an abort status and leaves no helper, and the next call works.
TEST_F(ComponentFixture, ALoopingComponentIsStoppedAndLeavesNoHelper)
{
    SComponentRecord r = Register();
    auto looping = Make(r, {7, 1.0f, 1});
    test::ScriptedHooks hooks;
    // The scripted user presses Stop after the wait has polled three times, which is the only way
    // this call can end.
    hooks.RequestStopAfterPolls(3);
    EXPECT_EQ(looping->ModifyParameters(2, 2), COMPONENT_E_ABORT);
    EXPECT_EQ(looping->LastError(), "The component library was stopped:\n" + r.path);
    ASSERT_FALSE(hooks.outsideWaitTexts.empty());
    EXPECT_EQ(hooks.outsideWaitTexts.back(), "Waiting for the component library:\n" + r.path);
    // Each wait box that was opened must have been closed again, even though the call was cut
    // short.
    EXPECT_EQ(hooks.outsideWaitBegins, hooks.outsideWaitEnds);
    // This also covers a helper that has ended but has not been waited for, as such a process
    // still counts as a child.
    EXPECT_TRUE(test::HasNoChild());
    // The script is switched off, or the next call would be stopped as well.
    hooks.RequestStopAfterPolls(-1);
    auto ok = Make(r, {0, 1.0f, 1});
    CVeltDataArrayDrv d = Data();
    EXPECT_EQ(ok->ApplyOn(d), 0);
}

TEST_F(ComponentFixture, SharedCopiesSeeParametersSetThroughTheOther)
{
    SComponentRecord r = Register();
    auto p = Make(r, {0, 1.0f, 1});
    std::unique_ptr<CVeltTransformationDrv> copy = p->Share();
    ASSERT_TRUE(copy);
    // The change is made through the copy and read back through the original, so both must refer
    // to the same instance data. A private copy would leave p at "Add= 1".
    EXPECT_EQ(copy->ModifyParameters(2, 2), 0); // add 1 -> 2
    std::string a, b;
    EXPECT_GE(p->GetParamString(a), 0);
    EXPECT_GE(copy->GetParamString(b), 0);
    EXPECT_EQ(a, "Add= 2, Mode= 0");
    EXPECT_EQ(a, b);
    int32_t caps = 0;
    EXPECT_EQ(p->GetCapabilities(2, 2, caps), 0);
    EXPECT_EQ(caps, 1);
}

TEST_F(ComponentFixture, OversizedStorageSizeIsRefused)
{
    SComponentRecord r = Register();
    auto p = Make(r, {5, 1.0f, 1});
    CVeltDataArrayDrv d = Data();
    EXPECT_LT(p->ApplyOn(d), 0);
    // The text is checked as well, to tell this refusal from a crash or some other failure.
    EXPECT_NE(p->LastError().find("bytes of instance data"), std::string::npos) << p->LastError();
    EXPECT_EQ(d.Values(), (std::vector<float>{1, 2, 3, fMissing}));
}

// A reply the helper claims is larger than its request can give back is refused before any of it
// is read, and one within that bound is read in pieces as it is parsed: a forged size costs the
// program nothing. Each call runs under an address-space limit far below the forged sizes.
TEST_F(ComponentFixture, AForgedReplySizeIsRefusedWithoutAllocatingIt)
{
#ifdef VELTRANE_SANITIZED
    // The sanitizer reserves a huge range of addresses for its shadow memory, so a limit of this
    // kind would stop it from working.
    GTEST_SKIP() << "the address sanitizer runs under no address-space limit";
#endif
    SComponentRecord r = Register();
    SRequest modify;
    modify.member = Member::ModifyParameters;
    // ModifyParameters sends no data object, so the bound is worked out with a null one. The
    // second case claims exactly one byte more than this.
    const uint64_t bound = MaxReplyBytes(modify, nullptr);
    const struct {
        const char* name;
        uint32_t bytes;
        bool bApply;
        bool bCols; // the data object may change its columns
    } cases[] = {
        {"4 GB from ModifyParameters", 0xFFFFFFF0u, false, false},
        {"a byte more than ModifyParameters gives back", uint32_t(bound + 1), false, false},
        {"4 GB from ApplyOn on a fixed shape", 0xFFFFFFF0u, true, false},
        {"3 GB of nothing from ApplyOn that may insert columns", 3u << 30, true, true},
    };
    const std::string told =
        "The component library gave no valid answer:\n" + r.path + "\n\nUnable to proceed";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 0: refused and the data untouched; 1: not refused as such, 2: data changed, 12: out of
        // memory.
        const auto call = [&]() -> int {
            std::ifstream statm("/proc/self/statm");
            uint64_t pages = 0;
            statm >> pages;
            // The first number in statm is the address space in pages. The limit is that size plus
            // 1 GiB: 100,000 pages of 4,096 bytes would give 409,600,000 + 1,073,741,824 =
            // 1,483,341,824 bytes. Reserving even the smaller forged size of 3 GiB must then fail.
            const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(1) << 30);
            const rlimit rl{limit, limit};
            // 10 and 11 report a failed set-up, so it cannot be mistaken for one of the outcomes
            // listed above.
            if (setrlimit(RLIMIT_AS, &rl) != 0)
                return 10;
            std::string error;
            auto p = CComponentTransDrv::Create(r, error);
            if (!p)
                return 11;
            // The claimed size travels in the caps field. As a signed number 0xFFFFFFF0 becomes
            // -16, but the 32 bits are the same.
            std::vector<uint8_t> b = Bytes({8, 1.0f, int32_t(c.bytes)});
            p->Restore(b.data(), int32_t(b.size()));
            CVeltDataArrayDrv d = Data(c.bCols);
            const int32_t status = c.bApply ? p->ApplyOn(d) : p->ModifyParameters(2, 2);
            if (status != COMPONENT_E_FAIL || p->LastError() != told)
                return 1;
            return d.Values() == Data(c.bCols).Values() ? 0 : 2;
        };
        // The limit is set in a forked child and ends with it, so the test program and the later
        // cases run without one. Failures recorded by test macros in the child would be lost, so
        // it reports through its exit code.
        const pid_t pid = fork();
        if (pid == 0) {
            // Stays 12 if call() throws, for instance when memory cannot be allocated under the
            // limit.
            int rc = 12;
            try {
                rc = call();
            } catch (...) {
            }
            // _exit skips the exit handlers and the flushing of inherited buffers, which belong to
            // the parent's test run.
            _exit(rc);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // The first test matters as well: a child killed by a signal has no exit code to read.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << std::hex << status;
    }
}

TEST_F(ComponentFixture, InsertedColumnComesBackAsAStep)
{
    SComponentRecord r = Register();
    auto p = Make(r, {4, 0.0f, 4});
    CVeltDataArrayDrv d = Data(true);
    EXPECT_EQ(p->ApplyOn(d), 0);
    // The insert at position 2 turns columns 1, 2 into 1, 2, 3: the numbers run on without a gap,
    // and the step tells where the new column went.
    EXPECT_EQ(d.Columns(), (std::vector<int32_t>{1, 2, 3}));
    ASSERT_EQ(d.Steps().size(), 1u);
    EXPECT_EQ(d.Steps()[0].nPos, 2);
    EXPECT_EQ(d.Steps()[0].sName, "New");
    EXPECT_EQ(d.Cell(1, 1), 101.0f);
    // Without permission the insert is refused and its status handed on.
    CVeltDataArrayDrv e = Data(false);
    EXPECT_EQ(p->ApplyOn(e), USERDEF_ACCESS_DENIED);
    EXPECT_EQ(e.Columns(), (std::vector<int32_t>{1, 2}));
}

TEST_F(ComponentFixture, ChangedLibraryIsRefusedUntilRegisteredAgain)
{
    SComponentRecord r = Register();
    {
        // Bytes appended at the end change the file's hash while its path and its record stay as
        // they were.
        std::ofstream out(r.path, std::ios::app | std::ios::binary);
        out << "changed";
    }
    std::string error;
    EXPECT_FALSE(CComponentTransDrv::Create(r, error));
    EXPECT_FALSE(error.empty());
    CComponentHost host;
    // Being registered and being loadable are separate questions: the record is still there, and
    // only creating the component is refused.
    EXPECT_TRUE(host.IsRegistered(r.classId));
    EXPECT_FALSE(host.Create("Test.Scripted", r.classId));
    EXPECT_FALSE(host.LastError().empty());
}

TEST(ComponentWire, ClassIdTextRoundTrip)
{
    ComponentClassId id{};
    ASSERT_TRUE(ParseClassId("{33D2CA97-D6DB-11D2-96A4-006008E7ED62}", id));
    // The first three groups are stored with the low byte first: 33D2CA97 becomes 97 CA D2 33 and
    // D6DB becomes DB D6. From byte 8 on, the bytes follow the order of the text.
    EXPECT_EQ(id[0], 0x97);
    EXPECT_EQ(id[3], 0x33);
    EXPECT_EQ(id[4], 0xDB);
    EXPECT_EQ(id[8], 0x96);
    EXPECT_EQ(ClassIdText(id), "{33D2CA97-D6DB-11D2-96A4-006008E7ED62}");
    // The others are an identifier without braces, one with G as its last digit and one with x in
    // place of the first hyphen.
    for (const char* bad :
         {"", "33D2CA97-D6DB-11D2-96A4-006008E7ED62", "{33D2CA97-D6DB-11D2-96A4-006008E7ED6G}",
          "{33D2CA97xD6DB-11D2-96A4-006008E7ED62}"})
        EXPECT_FALSE(ParseClassId(bad, id)) << bad;
}

// A record read from a source comes in pieces of a bounded size: a claimed size of 4 GB over
// nothing is refused after the first piece, and what a long reply leaves held is bounded by what
// the table keeps of it.
TEST(ComponentWire, ARecordFromASourceIsReadInBoundedPieces)
{
    SReply a;
    a.instance = std::vector<uint8_t>(size_t(kMaxInstanceBytes), 7); // more than a piece with the rest
    a.paramText = "Add= 1";
    CWireWriter w;
    WriteReply(w, a, nullptr);
    const std::vector<uint8_t>& b = w.Data();
    std::vector<uint64_t> asked;
    // The source hands out at most 4,096 bytes a call, however many are asked for, so the reader
    // has to go on after a short read and still put the record together correctly.
    CWireReader whole(
        [&](uint8_t* dst, size_t max, uint64_t offset) -> int64_t {
            asked.push_back(max);
            const size_t n = std::min<size_t>(max, std::min<size_t>(4096, b.size() - offset));
            std::memcpy(dst, b.data() + offset, n);
            return int64_t(n);
        },
        b.size());
    const SReply got = ReadReply(whole, nullptr);
    EXPECT_EQ(got.instance, a.instance);
    EXPECT_EQ(got.paramText, "Add= 1");
    EXPECT_GT(asked.size(), 1u);
    // No single request may exceed the piece size, or a claimed size would decide how large the
    // buffer gets.
    EXPECT_LE(*std::max_element(asked.begin(), asked.end()), CWireReader::kPieceBytes);

    uint64_t pulled = 0;
    CWireReader nothing(
        [&](uint8_t* dst, size_t max, uint64_t) -> int64_t {
            std::memset(dst, 0, max);
            pulled += max;
            return int64_t(max);
        },
        0xFFFFFFF0u);
    EXPECT_THROW(ReadReply(nothing, nullptr), CWireError);
    // Exactly one piece was fetched: the reader gave up on what it held and did not go on through
    // the claimed size.
    EXPECT_EQ(pulled, CWireReader::kPieceBytes);

    // A well-formed reply of a gigabyte of steps, each deleting ten million columns of a table of
    // two, is refused at the first step's count, before its members are read.
    CWireWriter head;
    WriteReply(head, SReply{}, nullptr);
    std::vector<uint8_t> prefix = head.Data();
    // A reply without a data object ends in a four-byte flag, low byte first. Setting the fourth
    // byte from the end turns it from 0 to 1.
    prefix[prefix.size() - 4] = 1; // a data object follows
    constexpr uint32_t kSteps = 25, kMembers = 10'000'000;
    CWireWriter step;
    // The number of steps is written first and belongs in the record once. The rest is the head
    // that each of the 25 steps repeats, so the first four bytes are split off below.
    step.U32(kSteps);
    step.U32(uint32_t(SDataArrayStep::Kind::DeleteColumns));
    step.I32(0);
    step.I32(int32_t(kMembers));
    step.Text("");
    step.U32(kMembers);
    const size_t stepHead = step.Data().size() - 4; // without the number of steps
    prefix.insert(prefix.end(), step.Data().begin(), step.Data().begin() + 4);
    // Four bytes for each of ten million members make about 40 MB a step, or 1 GB for all 25. The
    // bytes are worked out on request, since building such a record would take the very memory the
    // test is about.
    const uint64_t stepBytes = stepHead + 4 * uint64_t(kMembers);
    // The byte at `offset` of the record: the steps' heads, then members 1, 2, ...
    const auto byteAt = [&](uint64_t offset) -> uint8_t {
        if (offset < prefix.size())
            return prefix[size_t(offset)];
        const uint64_t inStep = (offset - prefix.size()) % stepBytes;
        if (inStep < stepHead)
            return step.Data()[4 + size_t(inStep)];
        // Members are numbered from 1 and sent low byte first. Bytes 4 to 7 after the head belong
        // to member 2 and read 2, 0, 0, 0.
        const uint64_t member = (inStep - stepHead) / 4 + 1;
        return uint8_t(member >> (8 * ((inStep - stepHead) % 4)));
    };
    pulled = 0;
    CWireReader steps(
        [&](uint8_t* dst, size_t max, uint64_t offset) -> int64_t {
            for (size_t i = 0; i < max; ++i)
                dst[i] = byteAt(offset + i);
            pulled += max;
            return int64_t(max);
        },
        prefix.size() + kSteps * stepBytes);
    CVeltDataArrayDrv sent({1, 2}, {1}, {1, 2}, 2, 1, true, false, {"a", "b"});
    EXPECT_THROW(ReadReply(steps, &sent), CWireError);
    EXPECT_EQ(pulled, CWireReader::kPieceBytes);
    // The table that was sent must show no trace of the refused reply.
    EXPECT_TRUE(sent.Steps().empty());

    // A well-formed reply of one insert step and names of 4,096 bytes (64 MB of names): each name
    // is cut to the longest a name can be as it is read, and what is held is what the names kept
    // take, not what the reply took.
    constexpr uint32_t kInserted = 16384, kNameBytes = 4096;
    // The table's own two columns come on top of the inserted ones: 16,384 + 2 = 16,386. Numbers,
    // cells and names must all have this count for the reply to be well formed.
    constexpr uint32_t kCols = kInserted + 2;
    const std::string longName(kNameBytes, 'N');
    std::vector<uint8_t> front = head.Data();
    front[front.size() - 4] = 1; // a data object follows
    CWireWriter grownBy;
    grownBy.U32(1);
    grownBy.U32(uint32_t(SDataArrayStep::Kind::InsertColumns));
    // Position 3 is just after the last of the two columns, the furthest place an insert may go.
    grownBy.I32(3);
    grownBy.I32(int32_t(kInserted));
    grownBy.Text(longName);
    grownBy.Ints({});
    for (int32_t change : {0, 0, int32_t(kInserted), 0, 0}) // values, rows and columns inserted, deleted
        grownBy.I32(change);
    std::vector<int32_t> cols(kCols);
    for (uint32_t i = 0; i < kCols; ++i)
        cols[i] = int32_t(i + 1);
    grownBy.Ints(cols);
    grownBy.Ints({1});
    grownBy.Floats(std::vector<float>(kCols, 1.0f));
    grownBy.I32(int32_t(kCols));
    grownBy.I32(1);
    grownBy.U32(1); // its columns may change
    // Only the number of names is written here. The names themselves are produced by the source
    // below, so the test never holds them.
    grownBy.U32(kCols);
    front.insert(front.end(), grownBy.Data().begin(), grownBy.Data().end());
    constexpr uint64_t kNameRecord = 4 + kNameBytes;
    // Each name takes 4 bytes of length and 4,096 of text, so the 16,386 names add 67,182,600
    // bytes to the front part.
    const uint64_t replyBytes = front.size() + kCols * kNameRecord;
    CVeltDataArrayDrv grown({1, 2}, {1}, {1, 2}, 2, 1, true, false, {"a", "b"});
    // Bytes the heap holds now, small blocks and mapped ones.
    const auto heapBytes = [] {
        // uordblks counts the blocks in use from the heap and hblkhd those mapped one by one, so
        // large buffers are not missed. The sum is signed, as the difference taken later may go
        // either way.
        const struct mallinfo2 m = mallinfo2();
        return int64_t(m.uordblks + m.hblkhd);
    };
    const int64_t before = heapBytes();
    {
        // The inner block ends the reader's life before the heap is measured again, so its buffer
        // does not count as held.
        CWireReader names(
            [&](uint8_t* dst, size_t max, uint64_t offset) -> int64_t {
                for (size_t i = 0; i < max; ++i, ++offset) {
                    if (offset < front.size()) {
                        dst[i] = front[size_t(offset)];
                        continue;
                    }
                    const uint64_t inName = (offset - front.size()) % kNameRecord;
                    // The first four bytes of a name are its length, low byte first: 4,096 is sent
                    // as 0, 16, 0, 0. The rest is the letter N.
                    dst[i] = inName < 4 ? uint8_t(kNameBytes >> (8 * inName)) : uint8_t('N');
                }
                return int64_t(max);
            },
            replyBytes);
        ASSERT_NO_THROW(ReadReply(names, &grown));
    }
    const int64_t held = heapBytes() - before;
    const std::string kept(size_t(CName::MAX_CHARS), 'N');
    ASSERT_EQ(grown.Steps().size(), 1u);
    EXPECT_EQ(grown.Steps()[0].sName, kept);
    ASSERT_EQ(grown.ColumnNames().size(), size_t(kCols));
    // Each column's name must come out cut to the same length, those of the first two columns
    // included, as the reply renames them.
    EXPECT_EQ(std::count(grown.ColumnNames().begin(), grown.ColumnNames().end(), kept), kCols);
#ifndef VELTRANE_SANITIZED
    // Per column its number, its cell and its name kept, under 128 bytes; the reply is 4 KB a column.
    EXPECT_LT(held, int64_t(kCols) * 128) << held << " bytes held for a reply of " << replyBytes;
#else
    (void)held;
#endif
}

TEST(ComponentWire, TruncatedOrOversizedRepliesAreRefused)
{
    SReply a;
    a.instance = {1, 2, 3};
    CWireWriter w;
    WriteReply(w, a, nullptr);
    const std::vector<uint8_t>& b = w.Data();
    // Every shorter beginning of a good reply is tried, from no bytes up to all but the last, so a
    // missing check on any field would show.
    for (size_t n = 0; n < b.size(); ++n) {
        CWireReader r(b.data(), n);
        EXPECT_THROW(ReadReply(r, nullptr), CWireError) << n;
    }
    std::vector<uint8_t> big = b;
    big[12] = 0xff; // instance length far beyond the bytes
    CWireReader r(big.data(), big.size());
    EXPECT_THROW(ReadReply(r, nullptr), CWireError);
}

} // namespace

namespace {

TEST_F(ComponentFixture, ScaleShiftThroughTheHelper)
{
    SComponentRecord r = Register(VELT_SCALESHIFT_LIB, "libscaleshift.so");
    EXPECT_EQ(r.name, "ScaleShift.Linear");
    EXPECT_EQ(ClassIdText(r.classId), "{33D2CA97-D6DB-11D2-96A4-006008E7ED62}");
    std::string error;
    auto p = CComponentTransDrv::Create(r, error);
    ASSERT_TRUE(p) << error;
    std::string text;
    EXPECT_GE(p->GetParamString(text), 0);
    EXPECT_EQ(text, "Gain= 1, Offset= 0");
    float pair[2] = {2.0f, 1.0f};
    // The instance data of this component is two floats, 8 bytes: the gain, then the offset. With
    // 2 and 1 the value 3 becomes 2 * 3 + 1 = 7.
    EXPECT_EQ(p->Restore(reinterpret_cast<const uint8_t*>(pair), 8), 0);
    CVeltDataArrayDrv d = Data();
    EXPECT_EQ(p->ApplyOn(d), 0);
    EXPECT_EQ(d.Values(), (std::vector<float>{3, 5, 7, fMissing}));
    EXPECT_GE(p->GetParamString(text), 0);
    EXPECT_EQ(text, "Gain= 2, Offset= 1");
}

} // namespace

namespace {

TEST_F(ComponentFixture, AnalysisGetsBothDataObjectsAndItsParameterTexts)
{
    SRegisterOutcome reg =
        RegisterComponent(ComponentKind::Analysis3D, Copy(VELT_TESTCOMP_OTHER_LIB, "libana.so"));
    ASSERT_TRUE(reg.bRegistered) << reg.message;
    EXPECT_EQ(reg.record.name, "Test.Analysis");
    // A transformation is not an analysis.
    EXPECT_FALSE(
        RegisterComponent(ComponentKind::Analysis3D, Copy(VELT_TESTCOMP_LIB, "libt.so")).bRegistered);
    std::string error;
    auto p = CComponentAnalysisDrv::Create(reg.record, error);
    ASSERT_TRUE(p) << error;
    auto copy = p->Share();
    // The parameters are set through the shared copy and read through p, so the two must refer to
    // the same instance. The first three numbers match the 4, 3 and 10 entries of the array built
    // below.
    EXPECT_EQ(copy->ModifyParameters(4, 3, 10, "1-10", "1-4", "1-3", "1", "( 10 x 4 x 3 )"), 0);
    std::string text;
    EXPECT_GE(p->GetParamString(text), 0);
    EXPECT_EQ(text, "Add= 440, Mode= 0");
    CVeltDataArrayDrv3D x = MakeDataArray3D([](int32_t c, int32_t r) { return float(c + r); }, 3,
                                            {1, 2, 3, 4}, {1, 2, 3}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    CVeltDataArrayDrv y({1, 2}, {1, 2}, {1, 2, 3, 4}, 2, 2, false, false, {"y1", "y2"});
    // A positive status is handed back as it is. It contains the 440 set through the copy, which
    // shows that the parameters reached the helper.
    EXPECT_EQ(p->ApplyOn(x, y), 2000 + 440);
    // A negative status is handed on; a crash is reported and the next call works.
    auto f = CComponentAnalysisDrv::Create(reg.record, error);
    ASSERT_TRUE(f);
    std::vector<uint8_t> fail = Bytes({1, 0.0f, 0}), crash = Bytes({3, 0.0f, 0});
    EXPECT_EQ(f->Restore(fail.data(), int32_t(fail.size())), 0);
    EXPECT_EQ(f->ApplyOn(x, y), -5);
    EXPECT_EQ(f->Restore(crash.data(), int32_t(crash.size())), 0);
    EXPECT_EQ(f->ApplyOn(x, y), COMPONENT_E_FAIL);
    EXPECT_EQ(f->LastError(), "The component library crashed:\n" + reg.record.path + "\n\nUnable to proceed");
    // The failures of f leave p untouched: each driver has its own instance data, and p still has
    // its 440.
    EXPECT_EQ(p->ApplyOn(x, y), 2440);
}

TEST_F(ComponentFixture, AnUnregisteredIdentifierInALogIsNotInstalled)
{
    SComponentRecord r = Register();
    CComponentHost host;
    CUserDefComponentHost* pOld = SetUserDefComponentHost(&host);
    std::string error;
    auto live = CComponentTransDrv::Create(r, error);
    ASSERT_TRUE(live) << error;
    CSet vars, sams;
    vars.Add(1);
    sams.Add(1);
    CDataTransUserDefEvent known(CUser("Ann Smith", "AS", "", 0), 0, vars, sams, live.get());
    // rfind with position 0 matches only at the very start, so this tests for a prefix; more text
    // follows it.
    EXPECT_EQ(known.GetParameters().rfind("Add= 1, Mode= 0; ", 0), 0u) << known.GetParameters();
    ASSERT_TRUE(UnregisterComponent(ComponentKind::Transformation, r.classId));
    // The event was made while the component was registered, and `live` still exists. The answer
    // must therefore follow the registration as it is now, not as it was when the event was
    // recorded.
    EXPECT_FALSE(known.CanApply());
    EXPECT_EQ(known.GetParameters().rfind("<Not installed>; ", 0), 0u) << known.GetParameters();
    // The host is a local object, so the earlier one is put back before the pointer set above
    // would outlive it.
    SetUserDefComponentHost(pOld);
}

} // namespace

namespace {

// A reply of ApplyOn whose steps do not fit the table is refused whole.
TEST(ComponentWire, StepsThatDoNotFitTheTableAreRefused)
{
    using Kind = SDataArrayStep::Kind;
    // What the two columns' table may take in all.
    const int32_t nMore = kMaxCount - 2;
    // The numbers of all columns the first insert adds, 3 up to kMaxCount, so that the delete in
    // the last case can remove exactly those.
    std::vector<int32_t> inserted(static_cast<size_t>(nMore));
    for (size_t i = 0; i < inserted.size(); ++i)
        inserted[i] = int32_t(i) + 3;
    // Each case starts from two columns. In the last one the count goes from 2 to kMaxCount, back
    // to 2 and then to 3: the final size would fit, but one column more is inserted in all than
    // the table can take. This needs a check on the running total.
    struct Case {
        const char* what;
        std::vector<SDataArrayStep> steps;
        int32_t nEndCols; // the table's columns the reply shows, all of them
        bool bOk;
    } cases[] = {
        {"an insert after the end", {{Kind::InsertColumns, 3, 1, "x", {}}}, 3, true},
        {"a delete, then an insert",
         {{Kind::DeleteColumns, 0, 1, {}, {1}}, {Kind::InsertColumns, 1, 2, "x", {}}},
         3,
         true},
        {"an insert past the end", {{Kind::InsertColumns, 4, 1, "x", {}}}, 3, false},
        {"sizes that do not follow", {{Kind::InsertColumns, 1, 1, "x", {}}}, 9, false},
        {"deleting every column", {{Kind::DeleteColumns, 0, 2, {}, {1, 2}}}, 0, false},
        {"members out of order", {{Kind::DeleteColumns, 0, 1, {}, {2, 1}}}, 1, false},
        {"rows without permission", {{Kind::InsertRows, 1, 1, "x", {}}}, 2, false},
        {"an insert that carries members", {{Kind::InsertColumns, 3, 1, "x", {1}}}, 3, false},
        {"a delete that carries a name", {{Kind::DeleteColumns, 0, 1, "x", {1}}}, 1, false},
        {"more inserted in all than the table takes, deleted between",
         {{Kind::InsertColumns, 3, nMore, "x", {}},
          {Kind::DeleteColumns, 0, nMore, {}, inserted},
          {Kind::InsertColumns, 3, 1, "x", {}}},
         3,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two columns of a two-column table may change; rows may not.
        CVeltDataArrayDrv sent({1, 2}, {1}, {1, 2}, 2, 1, true, false, {"a", "b"});
        std::vector<int32_t> cols;
        for (int32_t i = 1; i <= c.nEndCols; ++i)
            cols.push_back(i);
        SDataArrayChanges changes;
        for (const SDataArrayStep& s : c.steps) {
            const bool bInsert = s.kind == Kind::InsertColumns || s.kind == Kind::InsertRows;
            const bool bCols = s.kind == Kind::InsertColumns || s.kind == Kind::DeleteColumns;
            // The totals are added up from the steps themselves, inserts by count and deletes by
            // members. They therefore agree with the steps, and a refusal has to come from the
            // steps or the sizes.
            int32_t& n = bInsert ? (bCols ? changes.nColsInserted : changes.nRowsInserted)
                                 : (bCols ? changes.nColsDeleted : changes.nRowsDeleted);
            n += bInsert ? s.nCount : int32_t(s.members.size());
        }
        CVeltDataArrayDrv after(cols, {1}, std::vector<float>(cols.size(), 0.0f), c.nEndCols,
                                1 + changes.nRowsInserted, true, false);
        // The steps and totals are put in directly, so the normal writer produces a reply with
        // just the flaw the case describes.
        after.Assign(after.Columns(), after.Rows(), after.Values(), c.nEndCols, after.TableRows(),
                     after.ColumnNames(), changes, c.steps);
        SReply a;
        CWireWriter w;
        WriteReply(w, a, &after);
        CWireReader r(w.Data().data(), w.Data().size());
        if (c.bOk) {
            EXPECT_NO_THROW(ReadReply(r, &sent));
            EXPECT_EQ(sent.Columns(), cols);
            EXPECT_EQ(sent.Steps().size(), c.steps.size());
        } else {
            EXPECT_THROW(ReadReply(r, &sent), CWireError);
            // Refused whole means that no step was applied, not even the valid ones before the bad
            // one.
            EXPECT_EQ(sent.Columns(), (std::vector<int32_t>{1, 2}));
        }
    }
}

} // namespace
