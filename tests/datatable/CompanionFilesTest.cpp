// The companion records of a document: the object warnings file, the instrument parameters, the
// defaults store and the event log file.

#include "TableFixture.h"

#include "datatable/DataDefs.h"
#include "datatable/DataEventLog.h"
#include "datatable/InstrumentInfo.h"
#include "datatable/ObjectWarnings.h"

#include "base/Codes.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "platform/Archive.h"
#include "store/KestStdFile.h"
#include "store/Record.h"
#include "store/User.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// --- object warnings ---------------------------------------------------------------------------

TEST(ObjWarnFile, NewRecordIsWrittenAs28BytesOfNotGivenValues)
{
    test::TempDir dir;
    std::string path = dir.File("r.11W");
    CObjWarnFile f;
    ASSERT_TRUE(f.Open(path, plat::CFile::modeCreate | plat::CFile::modeReadWrite));
    OBJWARNING w;
    f.WriteObjWarning(&w);
    EXPECT_EQ(f.GetNumObjWarnings(), 1);
    f.Close();
    std::string bytes = test::ReadFileBytes(path);
    ASSERT_EQ(bytes.size(), 28u);
    auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    // The record has seven 4-byte fields. Those at offsets 4 and 8 are floats and use fMissing;
    // the other five are integers and use -1 for a value not given.
    for (size_t off : {0u, 12u, 16u, 20u, 24u})
        EXPECT_EQ(rec::GetI32(p, off), -1) << off;
    EXPECT_EQ(rec::GetF32(p, 4), fMissing);
    EXPECT_EQ(rec::GetF32(p, 8), fMissing);
}

TEST(ObjWarnFile, CountsWholeRecordsAndReadsBackInOrder)
{
    test::TempDir dir;
    std::string path = dir.File("r.11W");
    {
        // The inner scope closes the file before it is opened again for reading.
        CObjWarnFile f;
        ASSERT_TRUE(f.Open(path, plat::CFile::modeCreate | plat::CFile::modeWrite));
        for (int i = 0; i < 2; ++i) {
            OBJWARNING w;
            w.nWarning = 10 + i;
            w.fValue = 1.5f * float(i + 1);
            w.nSamNo = i + 1;
            f.WriteObjWarning(&w);
        }
        uint8_t extra = 7;
        f.Write(&extra, 1); // 57 bytes: the partial record is not counted
    }
    CObjWarnFile f;
    ASSERT_TRUE(f.Open(path, plat::CFile::modeRead));
    // The count is taken before the first read, and that read must still return the first record,
    // so counting may not leave the file position moved.
    EXPECT_EQ(f.GetNumObjWarnings(), 2);
    OBJWARNING w;
    f.ReadObjWarning(&w);
    EXPECT_EQ(w.nWarning, 10);
    // Records have a fixed size, so record n, counted from 0, starts at byte 28 * n. The second
    // one holds warning 11, value 1.5 * 2 = 3.0 and sample 2.
    f.Seek(28, plat::CFile::begin);
    f.ReadObjWarning(&w);
    EXPECT_EQ(w.nWarning, 11);
    EXPECT_FLOAT_EQ(w.fValue, 3.0f);
    EXPECT_EQ(w.nSamNo, 2);
    // At the end only the stray byte is read; the other fields keep their values.
    EXPECT_EQ(f.ReadObjWarning(&w), 1u);
    EXPECT_EQ(w.nSamNo, 2);
}

// The object was never opened, so it has no file to count in. The report must name the method, and
// the hooks keep its text for the check after the throw.
TEST(ObjWarnFile, CountingAFileNotOpenedByNameIsReported)
{
    test::ScriptedHooks hooks;
    CObjWarnFile f;
    EXPECT_THROW(f.GetNumObjWarnings(), CInternErrException);
    EXPECT_NE(hooks.LastInternalError().find("CObjWarnFile::GetNumObjWarnings-1"), std::string::npos);
}

// A file error of a record read or write is thrown naming the warnings file.
TEST(ObjWarnFile, FileErrorsNameTheFile)
{
    test::TempDir dir;
    const std::string path = dir.File("r.11W");
    {
        CObjWarnFile f;
        ASSERT_TRUE(f.Open(path, plat::CFile::modeCreate | plat::CFile::modeWrite));
        OBJWARNING w;
        f.WriteObjWarning(&w);
    }
    // Each case opens an existing file with the access that its operation lacks: a write to a file
    // opened for reading, and a read from one opened for writing.
    const struct {
        uint32_t nOpenFlags;
        bool bWrite;
    } cases[] = {{plat::CFile::modeRead, true}, {plat::CFile::modeWrite, false}};
    for (const auto& c : cases) {
        CObjWarnFile f;
        ASSERT_TRUE(f.Open(path, c.nOpenFlags));
        OBJWARNING w;
        try {
            if (c.bWrite)
                f.WriteObjWarning(&w);
            else
                f.ReadObjWarning(&w);
            // This is reached only when the call did not throw; without it, a call that silently
            // succeeds would pass the test.
            ADD_FAILURE() << "no file error, write " << c.bWrite;
        } catch (const CExtFileException& e) {
            EXPECT_EQ(e.m_sExtInfo, path) << "write " << c.bWrite;
        }
    }
}

// --- instrument parameters ------------------------------------------------------------------------

TEST(InstrumentInfo, ParsesTrimmedNameValueTexts)
{
    // The text splits at the first equals sign, so "a=b=c" gives the value "b=c". An empty value
    // returns false yet still sets both outputs, while an empty name or a text without the sign
    // returns false and leaves both outputs alone.
    struct Case {
        const char* text;
        bool ok;
        const char* name;
        const char* value;
    } cases[] = {
        {"  Gain =  12 dB \t", true, "Gain", "12 dB"},
        {"a=b=c", true, "a", "b=c"},
        {"Gain=", false, "Gain", ""},
        {"=5", false, "keep", "keep"},
        {"no equals", false, "keep", "keep"},
    };
    for (const Case& c : cases) {
        // The starting text "keep" makes it visible whether a failed parse touched the outputs.
        std::string n = "keep", v = "keep";
        EXPECT_EQ(CInstrumentInfo::ParseFullInstrParam(c.text, n, v), c.ok) << c.text;
        EXPECT_EQ(n, c.name) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

// Parameters are numbered from 1 in the order they were first added. Replacing a value keeps the
// number, and names compare without regard to case.
TEST(InstrumentInfo, NumbersFollowTheFieldOrder)
{
    CInstrumentInfo info;
    info.Initialize();
    EXPECT_EQ(info.GetNumInstrParams(), 0);
    info.AddFullInstrParam(" Lamp = Tungsten ");
    info.AddInstrParam("Gain", "12");
    info.AddInstrParam("Slit", "0.5");
    info.AddInstrParam("gain", "14"); // replaces in place, ignoring case
    ASSERT_EQ(info.GetNumInstrParams(), 3);
    EXPECT_EQ(info.GetFullInstrParam(1), "Lamp = Tungsten");
    EXPECT_EQ(info.GetFullInstrParam(2), "Gain = 14");
    std::string n, v;
    ASSERT_TRUE(CInstrumentInfo::ParseFullInstrParam(info.GetFullInstrParam(3).c_str(), n, v));
    EXPECT_EQ(n, "Slit");
    EXPECT_EQ(v, "0.5");
    // Removal closes the gap: Gain moves from number 2 to 1 and Slit from 3 to 2.
    info.RemoveInstrParam(1);
    EXPECT_EQ(info.GetFullInstrParam(1), "Gain = 14");
    EXPECT_TRUE(info.HasInstrParam("SLIT"));

    // Assignment must copy the parameters and not share them: adding to the copy gives it three
    // while the source keeps two.
    CInstrumentInfo copy;
    copy = info;
    copy.AddInstrParam("Extra", "1");
    EXPECT_EQ(info.GetNumInstrParams(), 2);
    EXPECT_EQ(copy.GetNumInstrParams(), 3);

    info.RemoveAll();
    EXPECT_EQ(info.GetNumInstrParams(), 0);
    // RemoveAll empties the parameter directory but leaves the directory itself in place.
    EXPECT_TRUE(info.DirectoryExists(CTXT_E_INSTRUMENTPARAMS));
}

TEST(InstrumentInfo, OutOfRangeNumbersAndMissingNamesAreReportedAndHarmless)
{
    test::ScriptedHooks hooks;
    // With this setting the calls return after reporting an internal error, so one test can go
    // through several bad calls and count the reports.
    hooks.SetContinueOnInternalError(true);
    CInstrumentInfo info;
    info.Initialize();
    info.AddInstrParam("A", "1");
    EXPECT_EQ(info.GetFullInstrParam(0), "");
    EXPECT_EQ(info.GetFullInstrParam(2), "");
    info.RemoveInstrParam(5);
    EXPECT_EQ(info.GetNumInstrParams(), 1);
    EXPECT_EQ(info.GetInstrParam("B"), "");
    info.AddFullInstrParam("C="); // reported, then added with its empty value
    EXPECT_TRUE(info.HasInstrParam("C"));
    // The five reports are the reads of numbers 0 and 2, the removal of number 5, the lookup of
    // "B" and the empty value in "C=". With one parameter stored, only number 1 was valid.
    EXPECT_EQ(hooks.internalErrors.size(), 5u);
}

// --- defaults store ----------------------------------------------------------------------------

TEST(DataDefs, SavesAndLoadsItsTreeInA276ByteRecord)
{
    test::TempDir dir;
    std::string path = dir.File("t.00P");
    CDataDefs defs;
    defs.Initialize();
    EXPECT_EQ(defs.GetFileTypeCode(), FTC_DATADEFAULTS);
    defs.GetDirectory().CreateDirectory("FLUSHED_DATA_DEFAULTS");
    defs.GetDirectory().SetDirItemInt("FLUSHED_DATA_DEFAULTS", "nDefSamSet", 3);
    defs.SaveToFile(path);
    // The type code is read from the file by its path alone, with no document object loaded.
    EXPECT_EQ(CKestStdFile::GetFileTypeCode(path), FTC_DATADEFAULTS);
    // The size on disk must equal what GetChunkSize reports, so a field written but not counted
    // there, or the reverse, fails here.
    EXPECT_EQ(int64_t(test::ReadFileBytes(path).size()), int64_t(defs.GetChunkSize(true)));

    CDataDefs back;
    back.Initialize();
    back.LoadFromFile(path);
    // Starting from 0 ensures that the 3 checked below can only come from the loaded file.
    int32_t n = 0;
    EXPECT_TRUE(back.GetDirectory().GetDirItemInt("FLUSHED_DATA_DEFAULTS", "nDefSamSet", n));
    EXPECT_EQ(n, 3);
    CDataDefs copy(back);
    EXPECT_TRUE(copy.GetDirectory().DirectoryExists("FLUSHED_DATA_DEFAULTS"));
}

// --- event log --------------------------------------------------------------------------------------

using dt_test::CTestEvent;

// Prints each byte as two uppercase digits separated by spaces, so a mismatch can be read in the
// test output. Iterating as unsigned char matters: a byte of 0x80 or more would otherwise be
// negative where char is signed, and would index before the digit table.
std::string Hex(const std::string& bytes)
{
    static const char* d = "0123456789ABCDEF";
    std::string s;
    for (unsigned char c : bytes) {
        if (!s.empty())
            s += ' ';
        s += d[c >> 4];
        s += d[c & 15];
    }
    return s;
}

// The complete file is compared, not just its length, so any change to the stored format shows up
// here even if saving and loading still agree with each other.
TEST(DataEventLog, EmptyLogFileIsThe55ByteHeader)
{
    test::TempDir dir;
    std::string path = dir.File("t.00L");
    CDataEventLog log;
    log.SaveToFile(path, 0);
    EXPECT_EQ(
        Hex(test::ReadFileBytes(path)),
        "FF FF 01 00 09 00 43 46 69 6C 65 49 6E 66 6F 0E 44 61 74 61 20 45 76 65 6E 74 20 4C 6F 67 04 00 00 "
        "00 FF FF 01 00 0D 00 43 44 61 74 61 45 76 65 6E 74 4C 6F 67 00 00");
    CDataEventLog back;
    back.LoadFromFile(path);
    EXPECT_TRUE(back.IsEmpty());
}

TEST(DataEventLog, EventsRoundTripAndLoadingAppends)
{
    test::TempDir dir;
    std::string path = dir.File("t.00L");
    CUser u("Ann Smith", "AS", "", 0);
    CDataEventLog log;
    log.AddEvent(std::make_unique<CTestEvent>(u, 1000000, 5));
    log.AddEvent(std::make_unique<CTestEvent>(u, 2000000, 7));
    log.SaveToFile(path, 0);
    std::string bytes = test::ReadFileBytes(path);
    // The second event refers to its class by number: class CFileInfo 1, CDataEventLog 2,
    // CTestEvent 3 (object 4), CDataTransEvent 5, CDataEvent 6, CUser 7, CChunkable 8.
    EXPECT_NE(bytes.find(std::string("\x03\x80", 2)), std::string::npos);

    // The target already holds an event, so the two loaded ones must land at indices 1 and 2.
    // Index 3 is past the end and gives null, not an error.
    CDataEventLog back;
    back.AddEvent(std::make_unique<CTestEvent>(u, 5, 1));
    back.LoadFromFile(path);
    ASSERT_EQ(back.GetNumEvents(), 3);
    EXPECT_EQ(back.GetEvent(1)->GetParameters(), "5");
    EXPECT_EQ(back.GetEvent(2)->GetParameters(), "7");
    EXPECT_EQ(back.GetEvent(2)->GetUserInitials(), "AS");
    EXPECT_EQ(back.GetEvent(2)->GetTime(), 2000000);
    EXPECT_EQ(back.GetEvent(3), nullptr);

    CDataEventLog copy(back);
    ASSERT_EQ(copy.GetNumEvents(), 3);
    // Different pointers show that the copy has event objects of its own.
    EXPECT_NE(copy.GetEvent(0), back.GetEvent(0));
}

TEST(DataEventLog, RefusesOtherTypesAndFutureVersionsLeavingTheLogAsItWas)
{
    test::TempDir dir;
    CDataEventLog log;
    std::string good = dir.File("good.00L");
    log.SaveToFile(good, 0);
    std::string bytes = test::ReadFileBytes(good);

    // Each variant changes one byte of a valid file. Byte 30 carries the version, where 5 is
    // refused as too new and 3 is still accepted; byte 16 is the first letter of the type text,
    // which is compared with regard to case.
    std::string future = bytes;
    future[30] = 5;
    test::WriteFileBytes(dir.path() / "future.00L", future);
    std::string older = bytes;
    older[30] = 3;
    test::WriteFileBytes(dir.path() / "older.00L", older);
    std::string wrongCase = bytes;
    wrongCase[16] = 'd'; // "data Event Log"
    test::WriteFileBytes(dir.path() / "case.00L", wrongCase);

    // The target starts with one event, so that a failed load which cleared or extended the log
    // would be noticed at the end.
    CDataEventLog target;
    target.AddEvent(std::make_unique<CTestEvent>(CUser("A", "A", "", 0), 1, 1));
    try {
        target.LoadFromFile(dir.File("future.00L"));
        FAIL();
    } catch (const CExtFileException& e) {
        EXPECT_EQ(e.m_cause, FE_FUTURE_VERSION);
    }
    try {
        target.LoadFromFile(dir.File("case.00L"));
        FAIL();
    } catch (const CExtFileException& e) {
        EXPECT_EQ(e.m_cause, FE_WRONG_FILE_TYPE);
    }
    EXPECT_THROW(target.LoadFromFile(dir.File("missing.00L")), CExtFileException);
    // The older file loads but contains no events, so the count of 1 afterwards also confirms that
    // none of the three refused loads changed the log.
    target.LoadFromFile(dir.File("older.00L"));
    EXPECT_EQ(target.GetNumEvents(), 1);
}

/// A log file of one event whose count says two, the second written as a reference to the first.
std::string LogWithARepeatedEvent(const test::TempDir& dir)
{
    std::string path = dir.File("one.00L");
    CDataEventLog log;
    log.AddEvent(std::make_unique<CTestEvent>(CUser("Ann Smith", "AS", "", 0), 1000000, 5));
    log.SaveToFile(path, 0);
    std::string bytes = test::ReadFileBytes(path);
    // The count is the last two bytes of the 55-byte header, low byte first, so changing byte 53
    // alone turns 1 into 2. The check guards the patch: if the header changed its length, the
    // wrong byte would be altered.
    EXPECT_EQ(bytes.substr(53, 2), std::string("\x01\x00", 2)); // the count
    bytes[53] = 2;
    bytes += std::string("\x04\x00", 2); // object 4: the event read before
    return bytes;
}

// AddEvent hands the log ownership of an event, so accepting the same object twice would give it
// two owners. The first event in the file is readable, so the unchanged target also shows that
// events are not added one by one as they are read.
TEST(DataEventLog, ARepeatedEventIsRefusedAndTheLogStaysAsItWas)
{
    test::TempDir dir;
    const std::string bytes = LogWithARepeatedEvent(dir);
    const std::string path = dir.File("twice.00L");
    test::WriteFileBytes(path, bytes);

    CDataEventLog target;
    target.AddEvent(std::make_unique<CTestEvent>(CUser("B", "B", "", 0), 1, 1));
    EXPECT_THROW(target.LoadFromFile(path), CArchiveException);
    ASSERT_EQ(target.GetNumEvents(), 1);
    // The parameter is compared too, because a count of 1 would also fit a log whose own event had
    // been replaced by the one from the file.
    EXPECT_EQ(target.GetEvent(0)->GetParameters(), "1");

    // Cut short after the first event: nothing of it is kept either.
    test::WriteFileBytes(path, bytes.substr(0, bytes.size() - 2));
    // The two bytes cut off are the reference to the first event, while the count still says two,
    // so reading runs past the end of the file.
    EXPECT_ANY_THROW(target.LoadFromFile(path));
    EXPECT_EQ(target.GetNumEvents(), 1);
}

} // namespace
