/*
 * Checks the stored form of a log byte by byte and the line that the history shows for an event. A
 * small chained builder puts the expected bytes together, while the actual ones come from saving
 * the log to a temporary directory and reading the file again. Two more tests follow values that
 * the file does not keep as they were: a time past 32 bits and a password. History lines use local
 * time, so the zone is fixed before one is made.
 */
#include "EventFixture.h"

#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace {

using namespace evtest;

/// Little-endian builder of expected bytes.
struct SBytes {
    std::string s;
    // Appends the low byte first, so 0x8003 becomes 03 80. Returning the builder lets calls be
    // chained in file order.
    SBytes& W(uint16_t v)
    {
        s += char(v & 0xFF);
        s += char(v >> 8);
        return *this;
    }
    SBytes& L(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            s += char((v >> (8 * i)) & 0xFF);
        return *this;
    }
    // One length byte precedes the characters; the longest text here, Data Event Log, has 14.
    SBytes& Str(const std::string& t)
    {
        s += char(t.size());
        s += t;
        return *this;
    }
    // Record of a class met for the first time: the marker 0xFFFF, schema 1, the length of the
    // name and the name. Later uses of the class are back references instead.
    SBytes& NewClass(const std::string& name)
    {
        W(0xFFFF).W(1).W(uint16_t(name.size()));
        s += name;
        return *this;
    }
};

std::string SavedBytes(const CDataEventLog& log)
{
    test::TempDir dir;
    const std::string path = dir.File("t.00L");
    const_cast<CDataEventLog&>(log).SaveToFile(path, 0);
    return test::ReadFileBytes(path);
}

TEST(EventLogFile, TwoInsertionsGiveTheDocumentedBytes)
{
    test::ScriptedHooks hooks;
    CDataEventLog log;
    log.AddEvent(std::make_unique<CDataEditInsVarEvent>(User(), kTime, 5, 2));
    log.AddEvent(std::make_unique<CDataEditInsVarEvent>(User(), kTime + 60, 9, 1));

    SBytes b;
    b.NewClass("CFileInfo").Str("Data Event Log").L(4).NewClass("CDataEventLog").W(2);
    // An event writes its own numbers first, here position 5 and count 2, and then the parts of
    // its base classes, each led by a class record.
    b.NewClass("CDataEditInsVarEvent").L(5).L(2);
    b.NewClass("CDataEditEvent").NewClass("CDataEvent").NewClass("CUser").Str("Ann Smith").Str("AS").Str("");
    b.NewClass("CChunkable").L(uint32_t(kTime));
    // A back reference is 0x8000 plus an index that classes and objects share. CFileInfo is 1,
    // CDataEventLog 2 and the event class 3; the first event itself takes 4, so the base classes,
    // user and CChunkable follow as 5 to 8.
    b.W(0x8003).L(9).L(1).W(0x8005).W(0x8006).W(0x8007).Str("Ann Smith").Str("AS").Str("").W(0x8008);
    b.L(uint32_t(kTime + 60));
    EXPECT_EQ(Hex(SavedBytes(log)), Hex(b.s));
    // Checks the builder against literal bytes. The file info takes 34 bytes, the log's class
    // record 19 and the event count 2, so the first event's record starts at 55; 0x14 is the 20
    // letters of its name.
    EXPECT_EQ(b.s.substr(55, 6), std::string("\xFF\xFF\x01\x00\x14\x00", 6));
}

TEST(EventLogFile, ATimeBeyondTheStoredRangeIsWrittenAsItsLastSecond)
{
    test::ScriptedHooks hooks;
    RegisterDataEventClasses();
    CDataEventLog log;
    // Cut to 32 bits, this time would turn into -2147482649; the test wants the limit 2147483647
    // instead.
    const std::time_t tLate = std::time_t(std::numeric_limits<int32_t>::max()) + 1000;
    log.AddEvent(std::make_unique<CDataEditAppVarEvent>(User(), tLate, 1));
    test::TempDir dir;
    log.SaveToFile(dir.File("t.00L"), 0);
    CDataEventLog back;
    back.LoadFromFile(dir.File("t.00L"));
    EXPECT_EQ(back.GetEvent(0)->GetTime(), std::numeric_limits<int32_t>::max());
}

TEST(EventLogFile, AReadPasswordIsDropped)
{
    test::ScriptedHooks hooks;
    RegisterDataEventClasses();
    CDataEventLog log;
    log.AddEvent(std::make_unique<CDataEditAppVarEvent>(User(), kTime, 1));
    std::string bytes = SavedBytes(log);
    // The empty password is the 0 byte before the class record of CChunkable: give it a text.
    const size_t at = bytes.find(std::string("\x00\xFF\xFF\x01\x00\x0A\x00"
                                             "CChunkable",
                                             17));
    // The pattern is the zero byte, the marker, schema 1, length 10 and the name, 17 bytes in all.
    // Its literal is split before CChunkable because the C would otherwise be read as part of the
    // hexadecimal escape.
    ASSERT_NE(at, std::string::npos);
    // One byte becomes four: the length 3 and three letters. Loading must consume them, or the
    // records behind would be read out of step.
    bytes.replace(at, 1, std::string("\x03pwd", 4));
    test::TempDir dir;
    test::WriteFileBytes(dir.path() / "p.00L", bytes);
    CDataEventLog back;
    back.LoadFromFile(dir.File("p.00L"));
    EXPECT_EQ(back.GetEvent(0)->GetUserName(), "Ann Smith");
    EXPECT_FALSE(back.GetEvent(0)->GetUser().HasPassword());
}

// A null line means that only the start of the text is compared.
struct SLineCase {
    const char* name;
    std::function<std::unique_ptr<CDataEvent>()> make;
    const char* line;
};

TEST(EventHistoryLine, AsTheHistoryShowsIt)
{
    test::ScriptedHooks hooks;
    UseUtc();
    const CUser u = User();
    const CSet v = Named("Spectra", "1-10"), s = Named("All", "1-5");
    // The code and the parameters are joined by a blank unless the parameters start with a
    // semicolon: "TRA:SNV SAMS" but "TRA:NOR; SAMS". A quote inside a user name is printed as it
    // is, and the year 2000 as 00.
    const SLineCase cases[] = {
        {"insertion", [&] { return std::make_unique<CDataEditInsVarEvent>(u, kTime, 5, 2); },
         "INS:VAR RIGHTNO=5, NUM=2; DATE=03/07/24, TIME=14:05, USERNAME=\"Ann Smith\", "
         "USERINITIALS=\"AS\"\n"},
        {"text starting with ;", [&] { return std::make_unique<CDataTransNormMeanEvent>(u, kTime, v, s); },
         "TRA:NOR; SAMS=\"All\", NUMSAMS=5, SAMSINT=\"1-5\", XVARS=\"Spectra\", NUMXVARS=10, "
         "XVARSINT=\"1-10\"; "
         "DATE=03/07/24, TIME=14:05, USERNAME=\"Ann Smith\", USERINITIALS=\"AS\"\n"},
        {"SNV", [&] { return std::make_unique<CDataTransSNVEvent>(u, kTime, v, s); },
         "TRA:SNV SAMS=\"All\", NUMSAMS=5, SAMSINT=\"1-5\", XVARS=\"Spectra\", NUMXVARS=10, "
         "XVARSINT=\"1-10\"; "
         "DATE=03/07/24, TIME=14:05, USERNAME=\"Ann Smith\", USERINITIALS=\"AS\"\n"},
        {"year 2000, quote in the name",
         [&] { return std::make_unique<CDataEditAppSamEvent>(CUser("O\"Neil", "ON", "", 0), 946729800, 1); },
         "APP:SAM NUM=1; DATE=01/01/00, TIME=12:30, USERNAME=\"O\"Neil\", USERINITIALS=\"ON\"\n"},
        {"analysis", [&] { return std::make_unique<CDataAnalClusterEvent>(); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = c.make();
        if (c.line) {
            EXPECT_EQ(e->GetLogText(), c.line);
        } else {
            // The event carries the current time, so its date cannot be compared. Searching
            // backwards from position 0 gives 0 just when the text begins with this prefix.
            EXPECT_EQ(e->GetLogText().rfind("ANA:CLUSTERING ID=\"\"; SAMS=\"\", NUMSAMS=0", 0), 0u);
        }
    }
}

} // namespace
