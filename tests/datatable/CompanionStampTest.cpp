// The save stamp of a table's companions: a save stopped before one of its renames loads as one
// generation (the load's sweep puts the stopped save's new companions in place beside its table),
// companions of an older program (without a stamp) read as they are, and a table copied over
// another's meets the other table's notes and log as foreign.

#include "TableFixture.h"

#include "datatable/DataEventLog.h"
#include "platform/Archive.h"
#include "platform/SafeSave.h"
#include "store/User.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace dt_test;

namespace {

/// An event of the test by Ann Smith with the number n.
std::unique_ptr<CTestEvent> Event(int32_t n)
{
    return std::make_unique<CTestEvent>(CUser("Ann Smith", "AS", "", 0), 1000000, n);
}

/// A table of nVars variables with one line of notes and the log events given.
std::unique_ptr<CRawData> Table(int nVars, const char* notes, std::initializer_list<int32_t> events)
{
    auto t = MakeTable(nVars, 3);
    t->GetNotes().push_back(std::string(notes) + "\n");
    for (int32_t n : events)
        t->GetEventLog().AddEvent(Event(n));
    return t;
}

std::string Notes(const CRawData& t)
{
    std::string s;
    for (const auto& line : t.GetNotes())
        s += line;
    return s;
}

std::string Events(const CRawData& t)
{
    std::string s;
    for (const auto& e : t.GetEventLog().GetEvents())
        s += (s.empty() ? "" : ",") + e->GetParameters();
    return s;
}

std::unique_ptr<CRawData> Load(const std::string& path)
{
    auto in = std::make_unique<CRawData>();
    in->Initialize();
    in->FastLoadFromFile(path.c_str(), MDS_MEMORY, true, true, false);
    return in;
}

class StoppedSave : public ::testing::TestWithParam<size_t> {
protected:
    test::ScriptedHooks hooks;
    test::TempDir dir;
};

TEST_P(StoppedSave, NoCompanionOfTheOldSaveIsReadAsTheNewTables)
{
    RegisterDataTableClasses();
    const std::string path = dir.File("g.00D"), notes = dir.File("g.00T"), log = dir.File("g.00L"),
                      defs = dir.File("g.00P");
    auto old = Table(3, "old notes", {1});
    auto fresh = Table(5, "new notes", {2, 3});
    // The save's renames: the table, its notes, its log, its defaults.
    size_t nRenames = 0;
    plat::SetSaveStopPoint([&](size_t i) {
        nRenames = std::max(nRenames, i + 1);
        return false;
    });
    fresh->SaveToFile(dir.File("count.00D"));
    plat::SetSaveStopPoint({});
    ASSERT_EQ(nRenames, 4u);

    const size_t stopAt = GetParam();
    old->SaveToFile(path);
    plat::SetSaveStopPoint([&](size_t i) { return i == stopAt; });
    EXPECT_THROW(fresh->SaveToFile(path), plat::SaveStopped);
    plat::SetSaveStopPoint({});
    hooks.boxes.clear();

    auto in = Load(path);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    // Without a word: nothing was replaced (the old save, whole), or the new table with its own
    // notes, log and defaults.
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes.front().text;
    EXPECT_TRUE(in->GetForeignCompanionText().empty());
    EXPECT_TRUE(in->GetDataDefsLoadError().empty());
    const bool bNew = stopAt > 0;
    EXPECT_EQ(in->GetNumVar(), bNew ? 5 : 3);
    EXPECT_EQ(Notes(*in), bNew ? "new notes\n" : "old notes\n");
    EXPECT_EQ(Events(*in), bNew ? "2,3" : "1");
    for (const std::string& companion : {notes, log, defs})
        EXPECT_TRUE(std::filesystem::is_regular_file(companion)) << companion;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_FALSE(plat::IsSaveLeftoverName(e.path().filename().string())) << e.path();
}

INSTANTIATE_TEST_SUITE_P(AtEachRename, StoppedSave, ::testing::Range<size_t>(0, 4));

TEST(CompanionStamp, CompanionsOfAnOlderProgramReadAsTheyAre)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    RegisterDataTableClasses();
    const std::string path = dir.File("o.00D");
    Table(3, "saved", {1})->SaveToFile(path);
    // Notes and log rewritten as an older program writes them: no stamp.
    std::filesystem::remove(dir.File("o.00T"));
    std::ofstream(dir.File("o.00T"), std::ios::binary) << "older notes\n";
    EXPECT_EQ(CData::NotesFileStamp(dir.File("o.00T")), 0u);
    CDataEventLog older;
    older.AddEvent(Event(9));
    std::filesystem::remove(dir.File("o.00L"));
    older.SaveToFile(dir.File("o.00L"), 0);
    auto in = Load(path);
    EXPECT_EQ(Notes(*in), "older notes\n");
    EXPECT_EQ(Events(*in), "9");
    EXPECT_EQ(in->GetEventLog().GetFileStamp(), 0u);
    EXPECT_TRUE(hooks.boxes.empty());
    // Saved again, every companion carries the table's stamp.
    in->SaveToFile(path);
    EXPECT_NE(in->GetSaveStamp(), 0u);
    EXPECT_EQ(CData::NotesFileStamp(dir.File("o.00T")), in->GetSaveStamp());
    CDataEventLog back;
    back.LoadFromFile(dir.File("o.00L"));
    EXPECT_EQ(back.GetFileStamp(), in->GetSaveStamp());
    EXPECT_EQ(back.GetNumEvents(), 1);
}

TEST(CompanionStamp, ATableCopiedOverAnothersLeavesOutTheOthersNotesAndLog)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    RegisterDataTableClasses();
    const std::string a = dir.File("a.00D"), b = dir.File("b.00D");
    Table(3, "notes of a", {1})->SaveToFile(a);
    Table(3, "notes of b", {2})->SaveToFile(b);
    std::filesystem::copy_file(a, b, std::filesystem::copy_options::overwrite_existing);
    auto in = Load(b);
    EXPECT_EQ(Notes(*in), "");
    EXPECT_EQ(Events(*in), "");
    ASSERT_EQ(hooks.boxes.size(), 1u);
    for (const char* name : {"b.00T", "b.00L", "b.00P"})
        EXPECT_NE(hooks.boxes[0].text.find(dir.File(name)), std::string::npos) << name;
    // Notes the user writes alone afterwards (no stamp) belong to the table again.
    std::filesystem::remove(dir.File("b.00T"));
    std::ofstream(dir.File("b.00T"), std::ios::binary) << "written by hand\n";
    hooks.boxes.clear();
    EXPECT_EQ(Notes(*Load(b)), "written by hand\n");
}

TEST(CompanionStamp, ALogCarriesItsStampAfterTheArchive)
{
    test::TempDir dir;
    CDataEventLog log;
    log.AddEvent(Event(4));
    log.SaveToFile(dir.File("s.00L"), 0, 0x0123456789abcdefULL);
    const std::string bytes = test::ReadFileBytes(dir.File("s.00L"));
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_EQ(bytes.substr(bytes.size() - 16), std::string("VELTSTMP\xef\xcd\xab\x89\x67\x45\x23\x01", 16));
    CDataEventLog back;
    back.LoadFromFile(dir.File("s.00L"));
    EXPECT_EQ(back.GetFileStamp(), 0x0123456789abcdefULL);
    ASSERT_EQ(back.GetNumEvents(), 1);
    // Without the stamp the file is the archive alone, as before.
    log.SaveToFile(dir.File("u.00L"), 0);
    EXPECT_EQ(test::ReadFileBytes(dir.File("u.00L")), bytes.substr(0, bytes.size() - 16));
}

} // namespace
