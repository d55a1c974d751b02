// The data table in files: image size, save-load-save round trips in each storage mode, the
// defaults companion, the notes and log companions, refused names and companion errors.

#include "TableFixture.h"

#include "base/Codes.h"
#include "base/Exceptions.h"
#include "platform/SafeSave.h"
#include "store/KestStdFile.h"
#include "store/Record.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <time.h>
#include <unistd.h>

using namespace dt_test;

namespace {

/// The file without the modified stamp (bytes 172 to 247 of the file information record).
std::string WithoutModifiedStamp(std::string bytes)
{
    // The guard is the end of the range, 172 + 76 = 248, so a shorter string is left as it is.
    // Equal lengths are swapped in, so later offsets stay valid.
    if (bytes.size() >= 248)
        bytes.replace(172, 76, 76, '\0');
    // Tested apart from the first range, because a string of 248 to 267 bytes has the modified
    // stamp but not the whole of bytes 260 to 267.
    if (bytes.size() >= 268)
        bytes.replace(260, 8, 8, '\0'); // the save stamp
    return bytes;
}

// The parameter is the storage mode a table is loaded in, so a TEST_P of this fixture runs once
// for each mode listed in the instantiation below.
class TableFile : public ::testing::TestWithParam<int32_t> {
protected:
    // Declared before the folder, so the hooks are in place before the test body builds a table
    // and are destroyed last.
    test::ScriptedHooks hooks;
    test::TempDir dir;
};

INSTANTIATE_TEST_SUITE_P(Storage, TableFile, ::testing::Values(MDS_MEMORY, MDS_SCRATCHFILE, MDS_DATAFILE),
                         [](const auto& info) {
                             // The returned word becomes part of the test name, so it has to be
                             // unique among the three modes and hold no spaces or punctuation.
                             return info.param == MDS_MEMORY
                                        ? "Memory"
                                        : (info.param == MDS_SCRATCHFILE ? "Scratch" : "DataFile");
                         });

// Gives the table one distinctive value in many of its parts, saves it, loads it in the storage
// mode under test and saves it again. The checks between the saves tell which part was lost; the
// byte comparison at the end catches what they don't name.
TEST_P(TableFile, SaveLoadSaveGivesTheSameBytes)
{
    auto t = MakeTable(4, 3);
    AddUserSet(*t, true, "Pair", "2-3");
    AddUserSet(*t, false, "Odd", "1,3");
    // Chosen by name here but read back as a number further down, which also checks that the
    // number still leads to the same set after a load.
    t->SetDefXVarSet("Pair");
    t->GetXVarProps(2)->SetKeptOut(true);
    t->GetSamProps(3)->SetTestSampleCode(-1);
    t->GetSamProps(2)->GetWeight().SetCode(2);
    t->SetMixSum(100.0f, false);
    t->GetInstrumentInfo().AddInstrParam("Lamp", "W");
    t->GetNotes().push_back("first line\n");
    std::string a = dir.File("a.00D"), b = dir.File("b.00D");
    t->SaveToFile(a);
    std::string bytesA = test::ReadFileBytes(a);
    // The size the table works out for itself must be the size of the file it wrote, to the byte.
    EXPECT_EQ(int64_t(bytesA.size()), int64_t(t->GetChunkSize(true)));
    EXPECT_EQ(rec::GetI32(reinterpret_cast<const uint8_t*>(bytesA.data()), 80), FTC_DATA);

    auto in = std::make_unique<CRawData>();
    in->Initialize();
    in->FastLoadFromFile(a.c_str(), GetParam(), true, true, false);
    ASSERT_TRUE(TableInvariants(*in));
    // The load must keep the storage mode asked for; a silent change to another mode would make
    // the three runs test the same thing.
    EXPECT_EQ(in->GetRawDataMatrix()->GetDataStorage(), GetParam());
    EXPECT_EQ(Value(*in, 4, 3), Cell(4, 3));
    EXPECT_EQ(VarName(*in, 2), "V2");
    EXPECT_TRUE(in->GetXVarProps(2)->IsKeptOut());
    EXPECT_EQ(in->GetSamProps(3)->GetTestSampleCode(), -1);
    EXPECT_EQ(in->GetSamProps(2)->GetWeight().GetCode(), 2);
    EXPECT_EQ(in->GetMixSum(), 100.0f);
    // The default set is a 1-based number and the list is 0-based, hence the minus one: set 1 is
    // entry 0.
    EXPECT_EQ(in->GetVarSets()[size_t(in->GetDefXVarSet() - 1)]->GetSetName(), "Pair");
    EXPECT_EQ(SetText(*in, false, "Odd"), "1,3");
    EXPECT_EQ(in->GetInstrumentInfo().GetInstrParam("Lamp"), "W");
    // Fatal on a wrong size, because the next line reads entry 0.
    ASSERT_EQ(in->GetNotes().size(), 1u);
    EXPECT_EQ(in->GetNotes()[0], "first line\n");

    if (GetParam() == MDS_DATAFILE) {
        // A table read in place is saved under another name (its file stays open).
        in->SaveToFile(b);
    } else {
        in->SaveToFile(b);
    }
    // The two saves happen at different moments, so their stamps are blanked on both sides before
    // the comparison.
    EXPECT_EQ(WithoutModifiedStamp(test::ReadFileBytes(b)), WithoutModifiedStamp(bytesA));
}

// An empty table holds no value matrix: it loads without a failed check, in every storage.
TEST(TableFileImage, AnEmptyTableLoadsInEveryStorage)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    // These tests build CRawData directly instead of through MakeTable, so they register the table
    // classes themselves before the first save or load.
    RegisterDataTableClasses();
    CRawData t;
    t.Initialize();
    const std::string p = dir.File("empty.00D");
    t.SaveToFile(p);
    // The same file is read in the three modes. The storage number is printed with a failure to
    // tell the passes apart.
    for (int32_t storage : {MDS_MEMORY, MDS_SCRATCHFILE, MDS_DATAFILE}) {
        CRawData in;
        in.Initialize();
        in.FastLoadFromFile(p.c_str(), storage, true, true, false);
        EXPECT_EQ(in.GetNumVar(), 0) << storage;
        EXPECT_EQ(in.GetNumSam(), 0) << storage;
    }
    // Looked at once, after the loop, since the hooks gather the internal errors of the save and
    // the three loads in one list.
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

// Pins the layout of the root record for a table with no variables and no samples, where a head
// without a record behind it has to be zero.
TEST(TableFileImage, EmptyTableHasZeroHeadsAndA768ByteRecord)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    RegisterDataTableClasses();
    CRawData t;
    t.Initialize();
    EXPECT_EQ(t.GetStructSize(), 768);
    std::string p = dir.File("e.00D");
    t.SaveToFile(p);
    std::string bytes = test::ReadFileBytes(p);
    auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    // Fatal, because the reads below use fixed offsets inside the first 768 bytes.
    ASSERT_GE(bytes.size(), 768u);
    // Heads are 16 bytes and lie one after another here: 412, 428 and then 444, which is in use
    // even in an empty table.
    for (size_t off : {412u, 428u})
        EXPECT_EQ(rec::GetHead(b, off), rec::SRecordHead{}) << off;
    EXPECT_EQ(rec::GetHead(b, 444).nStructID, SID_SET); // the all-samples set
    EXPECT_EQ(rec::GetI32(b, 408), 1);                  // data version
}

/// The file offset of the first entry of the record whose head the root record holds at `off`.
size_t PayloadOf(const std::string& bytes, size_t off)
{
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    // The 16 bytes of a head serve as a search key: the root record holds one copy and the record
    // itself starts with another.
    const std::string head = bytes.substr(off, 16);
    EXPECT_FALSE(rec::GetHead(b, off).IsEmpty());
    // The search starts behind the 768 bytes of the root record, otherwise it would find the
    // root's own copy of the head.
    const size_t at = bytes.find(head, 768);
    EXPECT_NE(at, std::string::npos);
    // Steps over the head, so offsets given by callers count from the first entry of the record. A
    // record found at 1000 gives 1016.
    return at + 16;
}

// Writes one bad number at a time into a good file and expects the load to refuse it as a file
// error, in place of a table with an impossible shape or set type.
TEST(TableFileDamage, DamagedShapesAndSetTypesAreFileErrors)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto t = MakeTable(3, 2);
    const std::string path = dir.File("d.00D");
    t->SaveToFile(path);
    const std::string good = test::ReadFileBytes(path);
    // Root offset 340 leads to the value matrix and 444 to the all-samples set; the damage offsets
    // below are relative to these two results.
    const size_t matrix = PayloadOf(good, 340);
    const size_t samSet = PayloadOf(good, 444);
    struct Damage {
        const char* what;
        size_t off;
        int32_t value;
    };
    // The values lie on both sides of what is accepted: start positions of 0, below 0, just too
    // high and at the 32-bit limit, where adding a width would overflow, and set types below and
    // above the known ones.
    const Damage damages[] = {
        {"start column 2", matrix + 184, 2},
        {"start column 0", matrix + 184, 0},
        {"start row 7", matrix + 188, 7},
        {"start column at the top of 32 bits", matrix + 184, 2147483647},
        {"start row below 0", matrix + 188, -5},
        {"set type 31", samSet + 80, 31},
        {"set type -1", samSet + 80, -1},
        {"set type 40", samSet + 80, 40},
    };
    for (const Damage& d : damages) {
        // Starts again from the good bytes, so one damage doesn't hide behind the one before it.
        std::string bytes = good;
        rec::PutI32(reinterpret_cast<uint8_t*>(bytes.data()), d.off, d.value);
        test::WriteFileBytes(path, bytes);
        for (int32_t nStorage : {MDS_MEMORY, MDS_SCRATCHFILE}) {
            CRawData in;
            in.Initialize();
            try {
                in.FastLoadFromFile(path.c_str(), nStorage, true, false, false);
                // Reached when the load returns without throwing; the text tells which damage was
                // accepted.
                ADD_FAILURE() << d.what;
            } catch (const CExtFileException& e) {
                // Both the cause and the file name are checked, since the same exception type also
                // carries other file errors.
                EXPECT_EQ(e.m_cause, FE_NOT_KEST_FILE) << d.what;
                EXPECT_EQ(e.m_sExtInfo, path) << d.what;
            }
        }
    }
    // Damage in a file must be found by the loader's own checks and told as a file error, not trip
    // an internal check on the way.
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST(TableFileDefaults, TheCompanionHoldsTheStoredDefaults)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto t = MakeTable(3, 2);
    // Variable 3 and sample 2 are picked, not the first ones, so the checks below prove the
    // position in the stored arrays as well as the value.
    t->GetXVarProps(3)->SetNumInSubGroup(4);
    t->GetSamProps(2)->SetCrossValSegment(5);
    t->SetDefSamSet(1);
    std::string p = dir.File("d.00D");
    t->SaveToFile(p);
    CDataDefs defs;
    defs.Initialize();
    defs.LoadFromFile(dir.File("d.00P"));
    const CDirectory& d = defs.GetDirectory();
    const char* D = DIR_E_FLUSHED_DATA_DEFAULTS;
    int32_t n = 0;
    EXPECT_TRUE(d.GetDirItemInt(D, "nNumSamProps", n));
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(d.GetDirItemInt(D, "nNumVarProps", n));
    EXPECT_EQ(n, 3);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(d.GetDirItemBytes(D, "VarNoInSubGroup", bytes));
    // One 4-byte number for each of the 3 variables makes 12 bytes. Variable 3 is at (3 - 1) * 4 =
    // 8.
    ASSERT_EQ(bytes.size(), 12u);
    EXPECT_EQ(rec::GetI32(bytes.data(), 8), 4);
    ASSERT_TRUE(d.GetDirItemBytes(D, "SamCrossValSegCode", bytes));
    // Sample 2 is at (2 - 1) * 4 = 4.
    EXPECT_EQ(rec::GetI32(bytes.data(), 4), 5);
    // For these fields the test asks whether they are there; their values are not compared.
    for (const char* f :
         {"SamWeightCode", "SamWeightConstantA", "SamWeightConstantB", "SamIsKeptOut", "SamTestSampleCode",
          "VarWeightCode", "VarWeightConstantA", "VarWeightConstantB", "VarIsKeptOut", "nDefSamSet",
          "nDefXVarSet", "nDefYVarSet", "ExpObjWarnLimits", "fMixSum"})
        EXPECT_TRUE(d.FieldExists(D, f)) << f;
    // The table has no interaction variables, and the count is then left out, not stored as 0. The
    // next test covers a table that has them.
    EXPECT_FALSE(d.FieldExists(D, "nNumIntVarProps"));
    ASSERT_TRUE(d.GetDirItemBytes(D, "ExpObjWarnLimits", bytes));
    EXPECT_EQ(bytes.size(), 100u);
    // The companion is a native file with its own type code, which can be read from the file
    // without loading it as a defaults object.
    EXPECT_EQ(CKestStdFile::GetFileTypeCode(dir.File("d.00P")), FTC_DATADEFAULTS);
}

TEST(TableFileDefaults, InteractionVariablesTravelInTheDefaults)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto t = MakeTable(3, 2);
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_unique<CVarProps>();
        p->Initialize();
        // The two entries differ in this flag, so a load that swapped them or repeated the first
        // would be noticed.
        p->SetKeptOut(i == 1);
        t->GetIntVarPropsList().push_back(std::move(p));
    }
    t->GetIntVarSet().SetInterval("1-3");
    // A zero ends a term, so the array holds two terms, 1 with 2 and 3 with 3. That is the count
    // of 2 expected after the load.
    t->GetIntVarSet().GetVarInteractions().GetTermArray() = {1, 2, 0, 3, 3, 0};
    std::string p = dir.File("i.00D");
    t->SaveToFile(p);
    CRawData in;
    in.Initialize();
    in.FastLoadFromFile(p.c_str(), MDS_MEMORY, true, true, false);
    ASSERT_EQ(in.GetIntVarPropsList().size(), 2u);
    EXPECT_TRUE(in.GetIntVarPropsList()[1]->IsKeptOut());
    EXPECT_EQ(in.GetIntVarSet().GetIntervalString(), "1-3");
    EXPECT_EQ(in.GetIntVarSet().GetNumIntSquTerms(), 2);
}

// A table saved under such a name would collide with a file the same save writes beside it. The
// lower-case ending shows that letter case makes no difference to the check.
TEST(TableFileNames, ANameWhoseCompanionIsItselfIsRefused)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto t = MakeTable(2, 2);
    for (const char* name : {"t.00P", "t.00l", "t.W"}) {
        std::string p = dir.File(name);
        EXPECT_THROW(t->SaveToFile(p), CExtFileException) << name;
        // The refusal must come before anything is written under the name.
        EXPECT_FALSE(std::filesystem::exists(p)) << name;
    }
    // The same rule asked directly through the static function, which takes a bare name and needs
    // no table or existing file.
    EXPECT_TRUE(CData::IsCompanionClash("ab"));
    EXPECT_FALSE(CData::IsCompanionClash(dir.File("t.00D")));
}

TEST(TableFileDefaults, AFailedDefaultsSaveFailsTheSave)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto t = MakeTable(2, 2);
    std::filesystem::create_directory(dir.path() / "f.00P"); // the companion cannot be written
    // The defaults are part of the save, so failing to write them must reach the caller and not be
    // passed over.
    EXPECT_THROW(t->SaveToFile(dir.File("f.00D")), CExtFileException);
}

// A save writes several files, and a failure in one of them must leave the whole old set. Each
// companion is blocked in turn, and the four files are compared with their old bytes after each
// attempt.
TEST(TableFileCompanions, ACompanionThatCannotBeWrittenLeavesEveryOldFile)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    const std::string path = dir.File("f.00D");
    auto t = MakeTable(2, 2);
    t->GetNotes().push_back("old notes\n");
    t->SaveToFile(path);
    // Keeps the old bytes by file name; the loop below compares against them after each failed
    // save.
    std::map<std::string, std::string> before;
    for (const char* name : {"f.00D", "f.00T", "f.00L", "f.00P"})
        before[name] = test::ReadFileBytes(dir.path() / name);

    // Other counts and other notes than the old table, so a file replaced by mistake would not
    // have the old bytes.
    auto changed = MakeTable(3, 4);
    changed->GetNotes().push_back("new notes\n");
    // On POSIX a rename looks at the rights of the folder, not of the file it replaces, so the
    // mode set here stops the save only because the save itself checks it.
    for (const char* blocked : {"f.00L", "f.00P", "f.00T"}) {
        // The companion is read-only: it cannot be replaced.
        const std::string companion = dir.File(blocked);
        ::chmod(companion.c_str(), 0444);
        try {
            changed->SaveToFile(path);
            ADD_FAILURE() << blocked;
        } catch (const CExtFileException& e) {
            // The error must name the companion that blocked the save, not the table the caller
            // asked for.
            EXPECT_EQ(e.m_sExtInfo, companion);
        }
        ::chmod(companion.c_str(), 0644);
        // Compares the four files, not just the blocked one: the table and the other companions
        // must be untouched too.
        for (const auto& [name, bytes] : before)
            EXPECT_TRUE(test::ReadFileBytes(dir.path() / name) == bytes) << name << " after " << blocked;
    }
    // Counts the folder entries: the four old files and nothing else, so the failed saves left no
    // temporary files behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 4);
}

// Companion names are derived from the table's name, so a save could hit a file that belongs to
// something else. The test places a table, then plain text, under such names and checks what is
// refused and what is replaced.
TEST(TableFileCompanions, AnotherDocumentIsNeverWrittenOverByACompanion)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    // run.00T is a table of its own; its name is the notes companion of run.00D.
    auto other = MakeTable(2, 2);
    other->SaveToFile(dir.File("run.00T"));
    const std::string otherBytes = test::ReadFileBytes(dir.path() / "run.00T");
    auto t = MakeTable(3, 3);
    try {
        t->SaveToFile(dir.File("run.00D"));
        ADD_FAILURE();
    } catch (const CExtFileException& e) {
        EXPECT_EQ(e.m_sExtInfo, dir.File("run.00T"));
    }
    EXPECT_TRUE(test::ReadFileBytes(dir.path() / "run.00T") == otherBytes);
    // The table must not be there either: the companions are checked before the first file is put
    // in place.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "run.00D"));

    // A log name or a defaults name that holds a table (copied there): refused as well.
    test::WriteFileBytes(dir.path() / "two.00L", otherBytes);
    // The same table bytes under the log name and the defaults name, to show that the check isn't
    // special to the notes.
    EXPECT_THROW(t->SaveToFile(dir.File("two.00D")), CExtFileException);
    test::WriteFileBytes(dir.path() / "three.00P", otherBytes);
    EXPECT_THROW(t->SaveToFile(dir.File("three.00D")), CExtFileException);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "two.00D"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "three.00D"));

    // Text under the notes name of a new table is another program's file; beside the table it is
    // the table's notes. Its own companions are replaced as always.
    test::WriteFileBytes(dir.path() / "four.00T", "some notes\n");
    try {
        t->SaveToFile(dir.File("four.00D"));
        ADD_FAILURE();
    } catch (const CExtFileException& e) {
        // This cause tells a foreign file apart from a companion that merely can't be written.
        EXPECT_EQ(e.m_cause, FE_NOT_A_COMPANION);
        EXPECT_EQ(e.m_sExtInfo, dir.File("four.00T"));
    }
    EXPECT_EQ(test::ReadFileBytes(dir.path() / "four.00T"), "some notes\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "four.00D"));
    // With the text gone the first save succeeds and four.00D exists. The same text put back now
    // lies beside its table and counts as its notes.
    std::filesystem::remove(dir.path() / "four.00T");
    t->SaveToFile(dir.File("four.00D"));
    test::WriteFileBytes(dir.path() / "four.00T", "some notes\n");
    t->SaveToFile(dir.File("four.00D"));
    // The table in memory has no notes, so the second save replaces the text with an empty notes
    // file.
    EXPECT_EQ(test::ReadFileBytes(dir.path() / "four.00T"), "");
}

TEST(TableFileDefaults, ADamagedDefaultsFileIsReportedAndTheTableStillLoads)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto t = MakeTable(2, 2);
    // A value that isn't the default, so the check after the load can tell a value kept from the
    // image from one that was reset.
    t->GetSamProps(1)->SetTestSampleCode(-1);
    std::string p = dir.File("g.00D");
    t->SaveToFile(p);
    test::WriteFileBytes(dir.path() / "g.00P", "not a native file at all");
    CRawData in;
    in.Initialize();
    // The load must not throw. The trouble with the companion is told through the error text and a
    // message box, and the table stays usable.
    in.FastLoadFromFile(p.c_str(), MDS_MEMORY, true, true, false);
    EXPECT_TRUE(TableInvariants(in));
    EXPECT_FALSE(in.GetDataDefsLoadError().empty());
    EXPECT_FALSE(hooks.boxes.empty());
    // The value from the image stays when the defaults cannot be read.
    EXPECT_EQ(in.GetSamProps(1)->GetTestSampleCode(), -1);

    // A missing companion is no error.
    std::filesystem::remove(dir.path() / "g.00P");
    CRawData in2;
    in2.Initialize();
    // The hooks still hold the box of the first load, so the count is taken here and compared
    // instead of expecting none.
    size_t nBoxes = hooks.boxes.size();
    in2.FastLoadFromFile(p.c_str(), MDS_MEMORY, true, true, false);
    EXPECT_TRUE(in2.GetDataDefsLoadError().empty());
    EXPECT_EQ(hooks.boxes.size(), nBoxes);
}

// Two old formats treat a text log differently: for format 3 its lines become notes, so the last
// note is its last line; for format 5 it is dropped and one note says so. In both cases the event
// log ends up empty.
TEST(TableFileLog, OldFormatLogsGoToTheNotes)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto t = MakeTable(2, 2);
    std::string p = dir.File("h.00D");
    struct Case {
        int32_t format;
        std::string lastNote;
    } cases[] = {{3, "two\n"}, {5, "The log file has been removed due to old format\n"}};
    t->SaveToFile(p);
    for (const Case& c : cases) {
        // Written again for each case, so both start from the same two lines in the log's place.
        test::WriteFileBytes(dir.path() / "h.00L", "one\ntwo\n");
        CRawData in;
        in.Initialize();
        in.FastLoadFromFile(p.c_str(), MDS_MEMORY, true, false, false);
        // The companions as a file of an older format reads them.
        in.SetFormatNumber(c.format);
        in.PreLoadFromFile(p);
        in.PostLoadFromFile(p);
        // Fatal on an empty list, because back() must not be called on one.
        ASSERT_FALSE(in.GetNotes().empty());
        EXPECT_EQ(in.GetNotes().back(), c.lastNote) << c.format;
        EXPECT_TRUE(in.GetEventLog().IsEmpty());
        EXPECT_TRUE(TableInvariants(in));
    }
}

TEST(TableFileLog, ADamagedLogIsReportedByNameAndTheTableLoadsWithAnEmptyLog)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto t = MakeTable(2, 2);
    const std::string p = dir.File("k.00D");
    t->SaveToFile(p);
    const std::string log = dir.File("k.00L");
    const std::string good = test::ReadFileBytes(log);
    // Three kinds of damage: text that was never a log, a log cut after 40 bytes, and one cut
    // after 53 with two other bytes put behind. The length is given for the last piece because its
    // second byte is zero and would end a C string.
    for (const std::string& bad : {std::string("not a log at all"), good.substr(0, 40),
                                   good.substr(0, 53) + std::string("\x05\x00", 2)}) {
        test::WriteFileBytes(log, bad);
        CRawData in;
        in.Initialize();
        // Boxes pile up over the loop, so each pass compares with the count just before its own
        // load.
        const size_t nBoxes = hooks.boxes.size();
        in.FastLoadFromFile(p.c_str(), MDS_MEMORY, true, true, false);
        EXPECT_TRUE(TableInvariants(in));
        EXPECT_TRUE(in.GetEventLog().IsEmpty());
        // The whole path must be in the message, so that the user can tell which file is meant.
        EXPECT_NE(in.GetLogLoadError().find(log), std::string::npos) << in.GetLogLoadError();
        // Exactly one box: the damage is told once. Fatal, since the next line reads the last box.
        ASSERT_EQ(hooks.boxes.size(), nBoxes + 1);
        EXPECT_NE(hooks.boxes.back().text.find(log), std::string::npos);
    }
    // An intact log is no error.
    test::WriteFileBytes(log, good);
    CRawData in;
    in.Initialize();
    in.FastLoadFromFile(p.c_str(), MDS_MEMORY, true, true, false);
    EXPECT_TRUE(in.GetLogLoadError().empty());
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST(TableFileInfo, ObjectInformationLines)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(4, 3);
    CStringList lines;
    // Both calls add to the same list, so the fixed position below counts from the first call and
    // back() belongs to the second.
    t->BuildSpecificObjectInfo(&lines);
    t->BuildDetailedObjectInfo(&lines);
    ASSERT_GE(lines.size(), 4u);
    // MakeTable takes variables first, while the text gives samples first: (4, 3) reads as 3
    // samples and 4 variables.
    EXPECT_EQ(lines[1], "Size: 3 Samples, 4 Variables");
    EXPECT_EQ(lines.back(), "MixSum: 1.00");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "(empty)"), lines.end());
}

TEST(TableCopy, ACopyTakesUserSetsAndIsIndependent)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(3, 2);
    AddUserSet(*t, true, "U", "1-2");
    CRawData c(*t);
    EXPECT_EQ(c.GetVarSets().size(), 1u); // predefined sets come back with Initialize
    // Needed before the copy is used as a table: the invariants below ask for one all-set for
    // samples and one for variables.
    c.Initialize();
    EXPECT_TRUE(TableInvariants(c));
    EXPECT_EQ(SetText(c, true, "U"), "1-2");
    // Changes the copy and then reads the original; a shared value buffer would show 0.5 there.
    c.GetRawDataMatrix()->SetValue(0.5f, 1, 1, c.GetRawDataMatrix()->GetStartPln());
    EXPECT_EQ(Value(*t, 1, 1), Cell(1, 1));
}

} // namespace

namespace {

/// Counts how many renames a table save makes (its files).
size_t RenamesOfASave(CRawData& t, const std::string& path)
{
    size_t n = 0;
    // The callback gets the 0-based number of the rename about to happen, and false lets the save
    // go on. Numbers 0 to 3 would give n = 4.
    plat::SetSaveStopPoint([&](size_t i) {
        n = std::max(n, i + 1);
        return false;
    });
    t.SaveToFile(path);
    // The callback holds a reference to the local n, so it must be taken out before this function
    // returns.
    plat::SetSaveStopPoint({});
    return n;
}

bool AnyBoxNames(const test::ScriptedHooks& hooks, const std::string& path)
{
    for (const auto& b : hooks.boxes)
        if (b.text.find(path) != std::string::npos)
            return true;
    return false;
}

} // namespace

// Breaks off a save at each of its renames in turn and loads what is then in the folder. The load
// must give the old table whole or the new one whole, not a mix of new values with old defaults.
TEST(TableFileGeneration, ASaveStoppedAtEachRenameLoadsOneGeneration)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    const std::string path = dir.File("g.00D"), defs = dir.File("g.00P");
    // The old generation has 4 variables, the new one 6 (as after a copy over the file).
    auto old = MakeTable(4, 3);
    old->GetSamProps(2)->SetTestSampleCode(-1);
    auto fresh = MakeTable(6, 3);
    fresh->GetSamProps(3)->GetWeight().SetCode(2);
    fresh->GetXVarProps(5)->SetKeptOut(true);
    // Counted under another name, so the files of the tested name aren't touched yet.
    const size_t nRenames = RenamesOfASave(*fresh, dir.File("count.00D"));
    // With fewer than two renames the loop would reach only the first of the two outcomes below.
    ASSERT_GE(nRenames, 2u);

    for (size_t stopAt = 0; stopAt < nRenames; ++stopAt) {
        SCOPED_TRACE(stopAt);
        // Puts the complete old set back in each pass, over whatever the pass before left.
        old->SaveToFile(path);
        plat::SetSaveStopPoint([&](size_t i) { return i == stopAt; });
        EXPECT_THROW(fresh->SaveToFile(path), plat::SaveStopped);
        // Must be cleared here, or the save of the old table in the next pass would be stopped as
        // well.
        plat::SetSaveStopPoint({});
        hooks.boxes.clear();

        CRawData in;
        in.Initialize();
        in.FastLoadFromFile(path.c_str(), MDS_MEMORY, true, true, false);
        EXPECT_TRUE(hooks.internalErrors.empty());
        ASSERT_TRUE(TableInvariants(in));
        // The stop comes before the rename with that number. At 0 nothing has moved; from 1 on the
        // new table counts as saved, though later renames haven't run.
        if (stopAt == 0) {
            // Nothing was replaced: the old set, whole.
            EXPECT_EQ(in.GetNumVar(), 4);
            EXPECT_EQ(in.GetSamProps(2)->GetTestSampleCode(), -1);
            EXPECT_TRUE(in.GetDataDefsLoadError().empty());
            EXPECT_TRUE(hooks.boxes.empty());
        } else {
            // The new table with its own records and its own defaults, without a word.
            EXPECT_EQ(in.GetNumVar(), 6);
            EXPECT_EQ(Value(in, 6, 3), Cell(6, 3));
            EXPECT_EQ(in.GetSamProps(3)->GetWeight().GetCode(), 2);
            EXPECT_TRUE(in.GetXVarProps(5)->IsKeptOut());
            // The old table had -1 for this sample, so its defaults applied to the new table would
            // show here.
            EXPECT_EQ(in.GetSamProps(2)->GetTestSampleCode(), fresh->GetSamProps(2)->GetTestSampleCode());
            EXPECT_TRUE(in.GetDataDefsLoadError().empty());
            EXPECT_TRUE(hooks.boxes.empty());
        }
        // The load removed what the stopped save left.
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            EXPECT_FALSE(plat::IsSaveLeftoverName(e.path().filename().string())) << e.path();
    }
}

TEST(TableFileGeneration, AStoppedSaveInAFolderReadCleanBeforeIsStillCleanedByTheLoad)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    const std::string path = dir.File("c.00D");
    // The folder's modification time an hour back, as for a folder nobody changed for a while.
    auto age = [&] {
        // UTIME_OMIT leaves the access time alone; the second entry is the modification time.
        const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, dir.path().c_str(), times, 0), 0);
    };
    auto leftovers = [&] {
        size_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            n += plat::IsSaveLeftoverName(e.path().filename().string()) ? 1 : 0;
        return n;
    };
    auto load = [&] {
        auto in = std::make_unique<CRawData>();
        in->Initialize();
        in->FastLoadFromFile(path.c_str(), MDS_MEMORY, true, true, false);
        return in;
    };
    MakeTable(4, 3)->SaveToFile(path);
    // The save has just changed the folder's time, so it is set back before the first load.
    age();
    // Read and found clean, then loaded again without reading the folder.
    EXPECT_EQ(load()->GetNumVar(), 4);
    // An empty result means the folder was not read at all, unlike a count of 0, which would mean
    // it was read and nothing was removed.
    EXPECT_EQ(plat::RemoveSaveLeftoversIfChanged(dir.path().string()), std::optional<size_t>());
    EXPECT_EQ(load()->GetNumVar(), 4);

    auto fresh = MakeTable(6, 3);
    // Lets the first rename through and stops at the second, so the new table is in place while
    // other files of the save still wait under their temporary names.
    plat::SetSaveStopPoint([](size_t i) { return i == 1; });
    EXPECT_THROW(fresh->SaveToFile(path), plat::SaveStopped);
    plat::SetSaveStopPoint({});
    ASSERT_GT(leftovers(), 0u);
    // Sets the folder's time back again, so it looks about as old as when it was found clean. The
    // load must still notice the leftovers.
    age();
    auto in = load();
    EXPECT_EQ(in->GetNumVar(), 6);
    EXPECT_EQ(Value(*in, 6, 3), Cell(6, 3));
    EXPECT_EQ(leftovers(), 0u);
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST(TableFileGeneration, ACompanionOfAnotherTableIsIgnoredByName)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto four = MakeTable(4, 3);
    // Marks the first table: -1 in this place means its values or defaults were used, whichever
    // table was loaded.
    four->GetSamProps(1)->SetTestSampleCode(-1);
    auto six = MakeTable(6, 3);
    auto sameShape = MakeTable(4, 3);
    const std::string a = dir.File("a.00D"), b = dir.File("b.00D"), c = dir.File("c.00D");
    four->SaveToFile(a);
    six->SaveToFile(b);
    sameShape->SaveToFile(c);
    const std::string aDefs = dir.File("a.00P");
    struct SCase {
        const char* what;
        std::string source;
        bool bUnstamped; // as an older program wrote it
        bool bIgnored;
    } cases[] = {
        {"a table of other counts copied over", b, false, true},
        {"one of the same counts copied over", c, false, true},
        {"an unstamped one of other counts", b, true, true},
        {"the table's own file", a, false, false},
    };
    // Read before the loop, because the passes write other tables over this file.
    const std::string own = test::ReadFileBytes(a);
    for (const SCase& k : cases) {
        SCOPED_TRACE(k.what);
        std::string bytes = k.source == a ? own : test::ReadFileBytes(k.source);
        if (k.bUnstamped)
            bytes.replace(260, 8, 8, '\0');
        // Replaces the table file alone; the defaults beside it still belong to the first table.
        test::WriteFileBytes(a, bytes);
        hooks.boxes.clear();
        CRawData in;
        in.Initialize();
        in.FastLoadFromFile(a.c_str(), MDS_MEMORY, true, true, false);
        EXPECT_TRUE(hooks.internalErrors.empty());
        EXPECT_TRUE(TableInvariants(in));
        // A message naming the defaults file must appear exactly when the file was left out, and
        // none for the table's own.
        EXPECT_EQ(AnyBoxNames(hooks, aDefs), k.bIgnored);
        // For a foreign table the code must be the one MakeTable gives; -1 would mean that the
        // first table's defaults were applied to it.
        EXPECT_EQ(in.GetSamProps(1)->GetTestSampleCode(),
                  k.source == a ? -1 : six->GetSamProps(1)->GetTestSampleCode());
    }
}

namespace {

/// Reads one value of a table read in place; the file error it throws, if any.
std::optional<CExtFileException> ReadError(const CRawData& t)
{
    // Reading one cell is enough, since a change to the file must be noticed at the next read.
    // Exceptions of other types pass through and fail the test.
    try {
        (void)Value(t, 2, 2);
    } catch (const CExtFileException& e) {
        return e;
    }
    return std::nullopt;
}

} // namespace

// A table whose values are read in place: a change another program makes to the file (the values
// overwritten, the file cut, replaced or removed) is a file error naming the file at the next read,
// never the other program's numbers; a save of the table points its reads at the file it wrote.
TEST(TableReadInPlace, AChangedFileIsAFileErrorNamingTheFile)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    const std::string path = dir.File("p.00D");
    const std::string other = dir.File("other.00D");
    MakeTable(4, 3)->SaveToFile(path);
    const std::string bytes = test::ReadFileBytes(path);
    auto t = MakeTable(4, 3);
    // Same shape with each value negated, so the other file differs in content but not in size.
    for (int v = 1; v <= 4; ++v)
        for (int s = 1; s <= 3; ++s)
            t->GetRawDataMatrix()->SetValue(-Cell(v, s), v, s, t->GetRawDataMatrix()->GetStartPln());
    t->SaveToFile(other);
    const std::string otherBytes = test::ReadFileBytes(other);
    // Equal sizes matter: an overwrite that kept the size can't be found by comparing lengths.
    ASSERT_EQ(otherBytes.size(), bytes.size());
    struct SCase {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"its values overwritten in place",
         [&] {
             // Opened without truncating, so the file stays the same one with the same length and
             // just its bytes change.
             const int fd = ::open(path.c_str(), O_WRONLY);
             ASSERT_GE(fd, 0);
             ASSERT_EQ(::pwrite(fd, otherBytes.data(), otherBytes.size(), 0), ssize_t(otherBytes.size()));
             ::close(fd);
         }},
        {"cut short", [&] { std::filesystem::resize_file(path, bytes.size() / 2); }},
        {"replaced by another file",
         [&] { std::filesystem::copy_file(other, path + ".x"), std::filesystem::rename(path + ".x", path); }},
        {"removed", [&] { std::filesystem::remove(path); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the good file back first, as the pass before changed, replaced or removed it.
        test::WriteFileBytes(path, bytes);
        CRawData in;
        in.Initialize();
        in.FastLoadFromFile(path.c_str(), MDS_DATAFILE, true, false, false);
        ASSERT_EQ(in.GetRawDataMatrix()->GetDataStorage(), MDS_DATAFILE);
        // A good read before the change shows that the error afterwards comes from the change and
        // not from the load.
        EXPECT_EQ(Value(in, 2, 2), Cell(2, 2));
        // File times come from a coarse clock: the change is made a tick later.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        c.change();
        const std::optional<CExtFileException> e = ReadError(in);
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->m_cause, FE_FILE_CHANGED);
        EXPECT_EQ(e->m_sExtInfo, path);
    }
    // Saved under another name, the table reads from what it wrote; a change to that file is
    // told in turn.
    test::WriteFileBytes(path, bytes);
    CRawData in;
    in.Initialize();
    in.FastLoadFromFile(path.c_str(), MDS_DATAFILE, true, false, false);
    const std::string saved = dir.File("saved.00D");
    in.SaveToFile(saved);
    // Removing the first file proves where the reads now go: one that still used it would fail.
    std::filesystem::remove(path);
    EXPECT_FALSE(ReadError(in).has_value());
    EXPECT_EQ(Value(in, 4, 3), Cell(4, 3));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // 100 bytes can't hold the values, so the next read must fail and name the new file, not the
    // one loaded first.
    std::filesystem::resize_file(saved, 100);
    const std::optional<CExtFileException> e = ReadError(in);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->m_sExtInfo, saved);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}
