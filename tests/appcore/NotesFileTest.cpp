#include "appcore/NotesFile.h"

#include "platform/File.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace test {
namespace {

void WriteDataFile(const std::string& path)
{
    std::string bytes(260, '\0');
    const int32_t code = 1000;
    std::memcpy(bytes.data() + 80, &code, 4);
    WriteFileBytes(path, bytes);
}

TEST(NotesFile, NamesOfTheNotesFiles)
{
    const std::pair<const char*, const char*> cases[] = {{"/d/x.sys", "/d/x.NOT"},
                                                         {"/d/t.00D", "/d/t.00T"},
                                                         {"/d/t.00d", "/d/t.00T"},
                                                         {"/d/a.txt", ""},
                                                         {"SYS", ""}};
    for (const auto& [data, notes] : cases)
        EXPECT_EQ(NotesFileOf(data), notes) << data;
}

TEST(NotesFile, LinesOfAnyEndReadAndThreeLinesWriteTwoEnds)
{
    TempDir tmp;
    ScriptedHooks hooks;
    const std::string data = tmp.File("t.00D");
    WriteDataFile(data);
    WriteFileBytes(tmp.File("t.00T"), "first\nsecond\r\nthird");
    CNotesFile notes;
    bool bReadOnly = true;
    EXPECT_EQ(notes.ReadNotes(data, false, bReadOnly), "first\r\nsecond\r\nthird");
    EXPECT_FALSE(bReadOnly);
    ASSERT_TRUE(notes.IsOpen());
    const std::string longLine(700, 'x');
    ASSERT_TRUE(notes.Save({"one", longLine, "three"}));
    EXPECT_EQ(ReadFileBytes(tmp.File("t.00T")), "one\r\n" + longLine + "\r\nthree");
    // Still held for writing after the save.
    plat::CFile other;
    EXPECT_FALSE(other.Open(tmp.File("t.00T"), plat::CFile::modeReadWrite | plat::CFile::shareDenyNone));
    notes.Close();
    EXPECT_TRUE(other.Open(tmp.File("t.00T"), plat::CFile::modeReadWrite | plat::CFile::shareDenyNone));
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST(NotesFile, NotesHeldByAnotherInstanceOpenReadOnly)
{
    TempDir tmp;
    ScriptedHooks hooks;
    const std::string data = tmp.File("x.sys");
    WriteDataFile(data);
    WriteFileBytes(tmp.File("x.NOT"), "held");
    plat::CFile holder(tmp.File("x.NOT"), plat::CFile::modeReadWrite | plat::CFile::shareDenyWrite);
    CNotesFile notes;
    bool bReadOnly = false;
    EXPECT_EQ(notes.ReadNotes(data, false, bReadOnly), "held");
    EXPECT_TRUE(bReadOnly);
    EXPECT_FALSE(notes.IsOpen()); // read-only notes are closed at once
    EXPECT_FALSE(notes.Save({"x"}));
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST(NotesFile, AMissingNotesFileIsOfferedForCreation)
{
    TempDir tmp;
    ScriptedHooks hooks;
    const std::string data = tmp.File("m.00D");
    WriteDataFile(data);
    CNotesFile notes;
    bool bReadOnly = false;
    hooks.AnswerNextBox(plat::IDNO);
    EXPECT_EQ(notes.ReadNotes(data, false, bReadOnly), "");
    EXPECT_TRUE(bReadOnly);
    EXPECT_FALSE(std::filesystem::exists(tmp.File("m.00T")));
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Unable to find the notesfile for m.00T.  Create a new notesfile?");
    hooks.AnswerNextBox(plat::IDYES);
    notes.ReadNotes(data, false, bReadOnly);
    EXPECT_FALSE(bReadOnly);
    EXPECT_TRUE(std::filesystem::exists(tmp.File("m.00T")));
    // No notes beside a file that is not ours.
    WriteFileBytes(tmp.File("foreign.00D"), "plain text");
    hooks.AnswerNextBox(plat::IDYES);
    notes.ReadNotes(tmp.File("foreign.00D"), false, bReadOnly);
    EXPECT_TRUE(bReadOnly);
    EXPECT_FALSE(std::filesystem::exists(tmp.File("foreign.00T")));
}

// Notes whose name is another user's link (to their own text) are neither shown nor opened.
TEST(NotesFile, AnotherUsersLinkAtTheNotesNameIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a link of another user needs root to make";
    TempDir tmp, theirs;
    ScriptedHooks hooks;
    const std::string data = tmp.File("t.00D");
    WriteDataFile(data);
    WriteFileBytes(theirs.File("theirs.txt"), "their text");
    std::filesystem::create_symlink(theirs.File("theirs.txt"), tmp.File("t.00T"));
    ASSERT_EQ(::lchown(tmp.File("t.00T").c_str(), 4242, 4242), 0);
    CNotesFile notes;
    bool bReadOnly = false;
    EXPECT_EQ(notes.ReadNotes(data, false, bReadOnly), "");
    EXPECT_FALSE(notes.IsOpen());
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("symbolic link of another user"), std::string::npos)
        << hooks.boxes[0].text;
    EXPECT_EQ(ReadFileBytes(theirs.File("theirs.txt")), "their text");
}

TEST(NotesFile, FileNameCheckCreatesNothing)
{
    TempDir tmp;
    ScriptedHooks hooks;
    const std::string illegal = "\\/<>:|[]+=;, .?*\"";
    struct Case {
        std::string name, dir;
        int max;
        const char* extra;
        int result;
    } cases[] = {
        {"model", tmp.path().string(), 8, "", 1},
        {"model123", tmp.path().string(), 8, "", 1},
        {"model1234", tmp.path().string(), 8, "", 0},
        {"a<b", tmp.path().string(), 8, "", 0},
        {"a b.c", tmp.path().string(), 8, "", 0},
        {"a b.c", tmp.path().string(), 8, " .", 1},
        {"model", tmp.File("missing"), 8, "", 0},
        {std::string(300, 'n'), tmp.path().string(), 400, "", 0},
        {"", tmp.path().string(), 8, "", 0},
    };
    const auto before = std::distance(std::filesystem::directory_iterator(tmp.path()), {});
    for (const Case& c : cases) {
        hooks.boxes.clear();
        EXPECT_EQ(ValidateFileName(c.name, c.dir, c.max, illegal, c.extra), c.result) << c.name;
        if (c.result == 0) {
            ASSERT_EQ(hooks.boxes.size(), 1u) << c.name;
            EXPECT_EQ(hooks.boxes[0].text, c.name + "\nThe above file name is invalid.");
        }
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.path()), {}), before);
}

} // namespace
} // namespace test
