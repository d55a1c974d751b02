// What a table's save may replace: its own file and companions, never a symbolic link or what it
// names, never another program's file under a companion's name; a refusal names the file, comes
// before anything is written and leaves the old generation whole. A load sweeps only the real
// leftovers of interrupted saves from its folder.

#include "TableFixture.h"

#include "base/Exceptions.h"
#include "datatable/DataEventLog.h"
#include "platform/SafeSave.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>

using namespace dt_test;
namespace fs = std::filesystem;

namespace {

/// Files made by other programs (LibreOffice, gnumeric, Octave).
std::string FieldFile(const char* name)
{
    return test::ReadFileBytes(fs::path(VELTRANE_SOURCE_DIR "/tests/impexp/data") / name);
}

/// Every entry of a folder: the bytes of a file, "-> target" of a link.
std::map<std::string, std::string> Snapshot(const fs::path& dir)
{
    std::map<std::string, std::string> m;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        m[name] =
            e.is_symlink() ? "-> " + fs::read_symlink(e.path()).string() : test::ReadFileBytes(e.path());
    }
    return m;
}

std::unique_ptr<CRawData> Table(int nVars, const char* notes)
{
    auto t = MakeTable(nVars, 4);
    t->GetNotes().push_back(std::string(notes) + "\n");
    return t;
}

/// The cause and the file of the refusal of `save`; cause 0 when it did not throw.
std::pair<int32_t, std::string> Refusal(const std::function<void()>& save)
{
    try {
        save();
    } catch (const CExtFileException& e) {
        return {e.m_cause, e.m_sExtInfo};
    }
    return {0, ""};
}

std::string NotesOf(const CRawData& t)
{
    std::string s;
    for (const auto& line : t.GetNotes())
        s += line;
    return s;
}

class SaveTargets : public ::testing::Test {
protected:
    void SetUp() override { RegisterDataTableClasses(); }
    std::string Here(const char* name) const { return dir.File(name); }

    test::ScriptedHooks hooks;
    test::TempDir dir, elsewhere;
};

// The hostile targets: each is refused with its name (or that of another user's link on its
// way); the link, the file it names, the old generation and both folders stay as they were. A
// load leaves out a companion that another user's link names. (A table file that is a link to a file is
// written through: SaveAsOntoALinkReplacesTheTableItNamesWithItsCompanions.)
TEST_F(SaveTargets, ALinkOrAnotherProgramsFileIsRefusedByName)
{
    const std::string victim = elsewhere.File("victim.csv");
    test::WriteFileBytes(victim, FieldFile("spectral_libreoffice.csv"));
    Table(3, "elsewhere")->SaveToFile(elsewhere.File("real.00D"));
    // Another user's folder: their text, and their links to the user's table, to the user's folder
    // that holds it and to their text.
    test::TempDir theirs;
    const bool bCanGiveAway = ::geteuid() == 0;
    test::WriteFileBytes(theirs.path() / "their-notes.txt", "their notes\n");
    CDataEventLog theirLog; // as an older program writes it: without a stamp
    theirLog.AddEvent(std::make_unique<CTestEvent>(CUser("Bo Other", "BO", "", 0), 1000000, 9));
    theirLog.SaveToFile(theirs.File("their.00L"), 0);
    for (const auto& [name, to] : {std::pair{"to-real.00D", elsewhere.File("real.00D")},
                                   std::pair{"to-elsewhere", elsewhere.path().string()},
                                   std::pair{"to-their-notes.txt", theirs.File("their-notes.txt")}}) {
        fs::create_symlink(to, theirs.path() / name);
        if (bCanGiveAway) {
            ASSERT_EQ(::lchown(theirs.File(name).c_str(), 4242, 4242), 0);
        }
    }

    struct SCase {
        const char* what;
        bool bOldGeneration; // g.00D saved before, with its companions
        const char* hostile; // the name made hostile
        std::string linkTo;  // a symbolic link to this, or
        std::string bytes;   // a plain file of these bytes
        int32_t nCause;
        bool bTheirs = false;   // the link is another user's
        std::string named = {}; // the refusal names this link of another user on the way
    } cases[] = {
        {"the table file, a link that names nothing", false, "g.00D", elsewhere.File("missing.00D"), "",
         FE_LINK_NAMES_NOTHING},
        {"the table file, a link to itself", false, "g.00D", "g.00D", "", FE_LINK_LOOPS},
        {"the table file, a link to a folder", false, "g.00D", elsewhere.path().string(), "",
         FE_LINK_TO_NO_FILE},
        {"the table file, a link to another user's link to a table", false, "g.00D",
         theirs.File("to-real.00D"), "", FE_LINK_OF_ANOTHER_USER, false, theirs.File("to-real.00D")},
        {"the table file, a link through another user's folder link", false, "g.00D",
         theirs.File("to-elsewhere/real.00D"), "", FE_LINK_OF_ANOTHER_USER, false,
         theirs.File("to-elsewhere")},
        {"the notes, another user's link to their text", true, "g.00T", theirs.File("their-notes.txt"), "",
         FE_TARGET_IS_LINK, true},
        {"the notes, a link to another user's link", true, "g.00T", theirs.File("to-their-notes.txt"), "",
         FE_TARGET_IS_LINK},
        {"the log, another user's link to their log", true, "g.00L", theirs.File("their.00L"), "",
         FE_TARGET_IS_LINK, true},
        {"the notes, a link to a file elsewhere", true, "g.00T", victim, "", FE_TARGET_IS_LINK},
        {"the log, a link to a file elsewhere", true, "g.00L", victim, "", FE_TARGET_IS_LINK},
        {"the defaults, a link to a file elsewhere", true, "g.00P", victim, "", FE_TARGET_IS_LINK},
        {"the notes, a link to its own old notes", true, "g.00T", "g-notes.txt", "", FE_TARGET_IS_LINK},
        {"the log, a link to nothing", true, "g.00L", elsewhere.File("missing"), "", FE_TARGET_IS_LINK},
        {"another program's text as notes of a new table", false, "g.00T", "",
         FieldFile("csv_gnumeric_crlf.csv"), FE_NOT_A_COMPANION},
        {"another program's text as the log of a new table", false, "g.00L", "",
         FieldFile("spectral_libreoffice.csv"), FE_NOT_A_COMPANION},
        {"another program's data as the defaults of a new table", false, "g.00P", "",
         FieldFile("mat_octave_v7.mat"), FE_NOT_A_COMPANION},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        const bool bOthers = c.bTheirs || c.linkTo.starts_with(theirs.path().string());
        if (bOthers && !bCanGiveAway)
            continue;
        for (const auto& e : fs::directory_iterator(dir.path()))
            fs::remove_all(e.path());
        if (c.bOldGeneration)
            Table(3, "old notes")->SaveToFile(Here("g.00D"));
        const std::string hostile = Here(c.hostile);
        if (!c.linkTo.empty()) {
            if (c.linkTo == "g-notes.txt")
                fs::rename(hostile, Here("g-notes.txt"));
            else
                fs::remove(hostile);
            fs::create_symlink(c.linkTo, hostile);
            if (c.bTheirs) {
                ASSERT_EQ(::lchown(hostile.c_str(), 4242, 4242), 0);
            }
        } else {
            test::WriteFileBytes(hostile, c.bytes);
        }
        const auto here = Snapshot(dir.path()), there = Snapshot(elsewhere.path());

        auto fresh = Table(5, "new notes");
        EXPECT_EQ(Refusal([&] { fresh->SaveToFile(Here("g.00D")); }),
                  std::make_pair(c.nCause, c.named.empty() ? hostile : c.named));
        EXPECT_TRUE(Snapshot(dir.path()) == here) << "the old generation, whole";
        EXPECT_TRUE(Snapshot(elsewhere.path()) == there) << "what a link names";
        EXPECT_TRUE(fresh->GetFileName().empty());
        if (c.bOldGeneration && bOthers) {
            // Loaded, the table leaves out what another user's link names, and says so.
            hooks.boxes.clear();
            auto in = std::make_unique<CRawData>();
            in->Initialize();
            in->FastLoadFromFile(Here("g.00D").c_str(), MDS_MEMORY, true, true, false);
            EXPECT_EQ(NotesOf(*in), c.hostile == std::string("g.00T") ? "" : "old notes\n");
            EXPECT_EQ(in->GetEventLog().GetNumEvents(), 0);
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_NE(hooks.boxes[0].text.find(hostile + "\n"), std::string::npos) << hooks.boxes[0].text;
            EXPECT_NE(hooks.boxes[0].text.find("symbolic link of another user"), std::string::npos);
        }
    }
}

// A save onto a name that is a link of the user's (the table linked alone, or each of its files)
// replaces the table the link names and that table's companions beside it, in its folder; the
// links stay, and nothing appears beside them. The document is then named by that table.
TEST_F(SaveTargets, SaveAsOntoALinkReplacesTheTableItNamesWithItsCompanions)
{
    for (const bool bEachFile : {false, true}) {
        SCOPED_TRACE(bEachFile ? "each file linked" : "the table linked");
        for (const auto& d : {dir.path(), elsewhere.path()})
            for (const auto& e : fs::directory_iterator(d))
                fs::remove_all(e.path());
        Table(3, "old notes")->SaveToFile(elsewhere.File("real.00D"));
        for (const char* ext :
             bEachFile ? std::vector<const char*>{"D", "T", "L", "P"} : std::vector<const char*>{"D"})
            fs::create_symlink(elsewhere.File(std::string("real.00") + ext),
                               Here((std::string("g.00") + ext).c_str()));
        const auto links = Snapshot(dir.path());

        auto fresh = Table(5, "new notes");
        fresh->GetEventLog().AddEvent(
            std::make_unique<CTestEvent>(CUser("Ann Smith", "AS", "", 0), 1000000, 7));
        ASSERT_NO_THROW(fresh->SaveToFile(Here("g.00D")));
        EXPECT_EQ(fresh->GetFileName(), fs::canonical(elsewhere.File("real.00D")).string());
        EXPECT_EQ(Snapshot(dir.path()), links) << "the links, and nothing beside them";
        auto in = std::make_unique<CRawData>();
        in->Initialize();
        hooks.boxes.clear();
        in->FastLoadFromFile(elsewhere.File("real.00D").c_str(), MDS_MEMORY, true, true, false);
        EXPECT_TRUE(hooks.boxes.empty()) << "the companions are this save's";
        EXPECT_EQ(in->GetNumVar(), 5);
        EXPECT_EQ(NotesOf(*in), "new notes\n");
        EXPECT_EQ(in->GetEventLog().GetNumEvents(), 1);
        EXPECT_EQ(CData::NotesFileStamp(elsewhere.File("real.00T")), in->GetSaveStamp());
        size_t nThere = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(elsewhere.path()))
            ++nThere;
        EXPECT_EQ(nThere, 4u) << "the table and its three companions, nothing left over";
    }
}

// What is the table's own is replaced: a companion of the table's kind, an empty file, and beside
// a table of this program's the notes and logs of older programs and of the file dialogs.
TEST_F(SaveTargets, ATablesOwnCompanionsAreReplaced)
{
    struct SCase {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"nothing beside a new table", [] {}},
        {"empty files under each companion's name",
         [&] {
             for (const char* n : {"g.00T", "g.00L", "g.00P"})
                 test::WriteFileBytes(Here(n), "");
         }},
        {"the notes, log and defaults of a table removed since",
         [&] {
             Table(3, "notes of another table")->SaveToFile(Here("g.00D"));
             fs::remove(Here("g.00D"));
         }},
        {"notes the file dialogs wrote beside the table",
         [&] {
             Table(3, "old notes")->SaveToFile(Here("g.00D"));
             plat::SafeSaveBytes(Here("g.00T"), "typed in the file dialog\r\n", true);
         }},
        {"an older program's text notes and log beside its table",
         [&] {
             Table(3, "old notes")->SaveToFile(Here("g.00D"));
             fs::remove(Here("g.00T"));
             fs::remove(Here("g.00L"));
             test::WriteFileBytes(Here("g.00T"), FieldFile("csv_gnumeric_crlf.csv"));
             test::WriteFileBytes(Here("g.00L"), "03/04/97 AS Created\r\n");
         }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(dir.path()))
            fs::remove_all(e.path());
        c.make();
        auto fresh = Table(5, "new notes");
        fresh->GetEventLog().AddEvent(
            std::make_unique<CTestEvent>(CUser("Ann Smith", "AS", "", 0), 1000000, 7));
        ASSERT_NO_THROW(fresh->SaveToFile(Here("g.00D")));
        auto in = std::make_unique<CRawData>();
        in->Initialize();
        hooks.boxes.clear();
        in->FastLoadFromFile(Here("g.00D").c_str(), MDS_MEMORY, true, true, false);
        EXPECT_TRUE(hooks.boxes.empty()) << "no companion of another save";
        EXPECT_EQ(in->GetNumVar(), 5);
        EXPECT_EQ(NotesOf(*in), "new notes\n");
        EXPECT_EQ(in->GetEventLog().GetNumEvents(), 1);
        EXPECT_EQ(CData::NotesFileStamp(Here("g.00T")), in->GetSaveStamp());
    }
}

// The companions written alone (the editor's silent save, the file properties' notes) are refused
// as a whole save's are.
TEST_F(SaveTargets, ACompanionWrittenAloneIsRefusedAsWell)
{
    const std::string victim = elsewhere.File("victim.csv");
    test::WriteFileBytes(victim, FieldFile("spectral_libreoffice.csv"));
    auto t = Table(3, "notes");
    t->SaveToFile(Here("g.00D"));
    struct SCase {
        const char* name;
        std::function<void()> save;
    } cases[] = {
        {"g.00T", [&] { t->SaveNotes(Here("g.00D")); }},
        {"g.00L", [&] { t->SaveEventLog(Here("g.00D")); }},
        {"g.00P", [&] { t->SaveDataDefaults(nullptr); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string companion = Here(c.name);
        const std::string own = test::ReadFileBytes(companion);
        fs::remove(companion);
        fs::create_symlink(victim, companion);
        const auto here = Snapshot(dir.path()), there = Snapshot(elsewhere.path());
        EXPECT_EQ(Refusal(c.save), std::make_pair(int32_t(FE_TARGET_IS_LINK), companion));
        EXPECT_TRUE(Snapshot(dir.path()) == here);
        EXPECT_TRUE(Snapshot(elsewhere.path()) == there);
        // Its own file again: written.
        fs::remove(companion);
        test::WriteFileBytes(companion, own);
        EXPECT_NO_THROW(c.save());
    }
    // Another document under the notes name is never the notes.
    fs::remove(Here("g.00T"));
    fs::copy_file(elsewhere.File("victim.csv"), Here("g.00T"));
    EXPECT_NO_THROW(t->SaveNotes(Here("g.00D"))) << "beside its table, text is its notes";
    Table(2, "another")->SaveToFile(elsewhere.File("o.00D"));
    fs::remove(Here("g.00T"));
    fs::copy_file(elsewhere.File("o.00D"), Here("g.00T"));
    EXPECT_EQ(Refusal([&] { t->SaveNotes(Here("g.00D")); }),
              std::make_pair(int32_t(FE_NOT_A_COMPANION), Here("g.00T")));
}

// A load sweeps the leftovers an interrupted save of this program left in its folder, and nothing
// else with such a name.
TEST_F(SaveTargets, ALoadSweepsOnlyRealLeftovers)
{
    const std::string path = Here("g.00D");
    Table(3, "old")->SaveToFile(path);
    plat::SetSaveStopPoint([](size_t n) { return n == 1; });
    EXPECT_THROW(Table(5, "new")->SaveToFile(path), plat::SaveStopped);
    plat::SetSaveStopPoint({});
    size_t nReal = 0;
    for (const auto& e : fs::directory_iterator(dir.path()))
        nReal += plat::IsSaveLeftoverName(e.path().filename().string()) ? 1 : 0;
    ASSERT_GT(nReal, 0u);
    const std::map<std::string, std::string> users = {
        {".g.00D.abcdefgh.new", FieldFile("spectral_libreoffice.csv")},
        {".g.00T.12345678.old", "notes of mine\n"},
    };
    for (const auto& [name, bytes] : users)
        test::WriteFileBytes(dir.path() / name, bytes);

    auto in = std::make_unique<CRawData>();
    in->Initialize();
    in->FastLoadFromFile(path.c_str(), MDS_MEMORY, true, true, false);
    EXPECT_EQ(in->GetNumVar(), 5);
    std::map<std::string, std::string> left;
    for (const auto& [name, bytes] : Snapshot(dir.path()))
        if (plat::IsSaveLeftoverName(name))
            left[name] = bytes;
    EXPECT_TRUE(left == users);
}

} // namespace
