// The Rename dialog's rules over a file of the program and its companions in a temporary folder.
#include "filedlg/RenameDlg.h"

#include "platform/File.h"
#include "store/FIB.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using test::TempDir;

// A file that does not open reads as an empty string, so a match with non-empty text also proves
// that the file is there.
std::string Read(const std::string& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces what the file held. The unnamed stream closes at the end of the statement, so the text
// is on disk before the next call looks at it.
void Write(const std::string& p, const std::string& s)
{
    std::ofstream(p, std::ios::binary) << s;
}

bool Exists(const std::string& p)
{
    return std::filesystem::exists(p);
}

// No data.00D is written here: the names are judged while the folder is still empty.
TEST(FileDlgRename, NamesOfferedForOk)
{
    TempDir tmp;
    const auto kind = MakeNativeFilter(EFileKind::Data);
    CRenameDlg dlg(*kind, tmp.path().string(), "data.00D");
    EXPECT_EQ(dlg.GetOldName(), "data");
    EXPECT_EQ(dlg.GetExtension(), ".00D");
    struct Case {
        const char* sName;
        bool bOk;
    };
    // The old name is refused whatever its case, so "DATA" fails like "data", while "Data 2"
    // differs by more than case and passes. A dot or a path separator is refused too, and a blank
    // inside the name is allowed.
    for (const Case& c : {Case{"new", true}, Case{"", false}, Case{"DATA", false}, Case{"data", false},
                          Case{"a.b", false}, Case{"sub/x", false}, Case{"Data 2", true}})
        EXPECT_EQ(dlg.CanAccept(c.sName), c.bOk) << c.sName;
}

TEST(FileDlgRename, TheSetMovesTogetherAndAReplacementIsAsked)
{
    test::ScriptedHooks hooks;
    TempDir tmp;
    const std::string d = tmp.File("data.00D");
    Write(d, "table");
    Write(CFIB::GetNotesFileName(d), "notes");
    Write(CFIB::GetLogFileName(d), "log");
    const auto kind = MakeNativeFilter(EFileKind::Data);
    {
        CRenameDlg dlg(*kind, tmp.path().string(), "data.00D");
        EXPECT_TRUE(dlg.CanOpen());
        // OnOK takes the name without its extension: "new" becomes new.00D, and the notes and log
        // names are derived from that.
        ASSERT_TRUE(dlg.OnOK("new"));
    }
    const std::string n = tmp.File("new.00D");
    EXPECT_EQ(Read(n), "table");
    EXPECT_EQ(Read(CFIB::GetNotesFileName(n)), "notes");
    EXPECT_EQ(Read(CFIB::GetLogFileName(n)), "log");
    EXPECT_FALSE(Exists(d) || Exists(CFIB::GetNotesFileName(d)) || Exists(CFIB::GetLogFileName(d)));
    // Nothing stood at new.00D, so there was no question to ask.
    EXPECT_TRUE(hooks.boxes.empty());

    // Onto an existing table: No keeps both; Yes replaces it and the companions that move, a
    // stale companion without a counterpart stays.
    const std::string o = tmp.File("old.00D");
    Write(o, "other");
    // The two sets overlap only in part: both have notes, only the source has a log, only the
    // target has warnings. The checks after Yes thus cover a companion replaced, one that arrives
    // and one left alone.
    Write(CFIB::GetNotesFileName(o), "other notes");
    Write(CFIB::GetObjWarnFileName(o), "stale warnings");
    CRenameDlg back(*kind, tmp.path().string(), "new.00D");
    // The answer must be queued before OnOK, which shows the box and takes the reply within the
    // call.
    hooks.AnswerNextBox(plat::IDNO);
    EXPECT_FALSE(back.OnOK("old"));
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Do you want to replace the existing old?");
    EXPECT_EQ(plat::DefaultButton(hooks.boxes[0].type), plat::IDNO) << "Return keeps the file";
    EXPECT_EQ(Read(o), "other");
    EXPECT_TRUE(Exists(n));
    // The same dialog is asked again: a No leaves it usable, with new.00D still its source.
    hooks.AnswerNextBox(plat::IDYES);
    ASSERT_TRUE(back.OnOK("old"));
    EXPECT_EQ(Read(o), "table");
    EXPECT_EQ(Read(CFIB::GetNotesFileName(o)), "notes");
    EXPECT_EQ(Read(CFIB::GetLogFileName(o)), "log");
    EXPECT_EQ(Read(CFIB::GetObjWarnFileName(o)), "stale warnings");
    EXPECT_FALSE(Exists(n));
}

TEST(FileDlgRename, AMissingFileIsReportedAndNothingMoves)
{
    test::ScriptedHooks hooks;
    TempDir tmp;
    const auto kind = MakeNativeFilter(EFileKind::Data);
    CRenameDlg dlg(*kind, tmp.path().string(), "gone.00D");
    EXPECT_FALSE(dlg.CanOpen());
    ASSERT_FALSE(hooks.boxes.empty());
    // CanOpen shows the box itself, before any new name is given.
    EXPECT_NE(hooks.boxes.back().text.find("Unable to rename file"), std::string::npos)
        << hooks.boxes.back().text;
    // The box says why and names the file.
    EXPECT_NE(hooks.boxes.back().text.find("The file could not be located:\n" + tmp.File("gone.00D")),
              std::string::npos)
        << hooks.boxes.back().text;
    // OnOK refuses by itself as well, even when the caller goes on after CanOpen has failed.
    EXPECT_FALSE(dlg.OnOK("new"));
    EXPECT_FALSE(Exists(tmp.File("new.00D")));
}

TEST(FileDlgRename, AFileOpenInAnOwnDocumentNamesItsTabAndNothingMoves)
{
    test::ScriptedHooks hooks;
    TempDir tmp;
    const std::string d = tmp.File("wine.00D"), o = tmp.File("beer.00D");
    Write(d, "table");
    Write(CFIB::GetNotesFileName(d), "notes");
    Write(o, "other");
    const auto kind = MakeNativeFilter(EFileKind::Data);
    // The document's lock, as an open table holds it.
    plat::CFile lock(d, plat::CFile::modeRead | plat::CFile::shareDenyWrite);
    // Maps a full path to the title of the tab that holds it; an empty string means that no tab
    // does.
    const auto tabs = [&](const std::string& sPath) {
        return sPath == d ? std::string("wine (2)") : sPath == o ? std::string("beer") : std::string();
    };
    // The lock is held in both cases and only the callback differs: without one, the same lock is
    // put down to another process.
    struct Case {
        const char* sWhat;
        OpenDocumentTab openTab;
        std::string sExpected;
    } cases[] = {
        {"a tab of this program", tabs,
         "File Error\n\nThe file is open in Veltrane, in the tab \"wine (2)\"; close the tab to rename the "
         "file:\n" +
             d + "\n\nUnable to rename file"},
        {"another process's file", {}, "The file has been opened by another process:\n" + d},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sWhat);
        // Emptied for each case, so that the count of one box below belongs to this dialog alone.
        hooks.boxes.clear();
        CRenameDlg dlg(*kind, tmp.path().string(), "wine.00D", c.openTab);
        // The dialog does not open.
        EXPECT_FALSE(dlg.CanOpen());
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_NE(hooks.boxes[0].text.find(c.sExpected), std::string::npos) << hooks.boxes[0].text;
        EXPECT_EQ(Read(d), "table");
    }
    // With the source's lock gone, the refusal below can only come from the target's tab.
    lock.Close();

    // A target that a tab has open is not replaced either, though its file is not locked.
    CRenameDlg onto(*kind, tmp.path().string(), "wine.00D", tabs);
    hooks.boxes.clear();
    // Yes answers the replacement question, the first box; the refusal follows as the second, so
    // agreeing does not override the open tab.
    hooks.AnswerNextBox(plat::IDYES);
    EXPECT_FALSE(onto.OnOK("beer"));
    ASSERT_EQ(hooks.boxes.size(), 2u);
    EXPECT_NE(hooks.boxes[1].text.find("in the tab \"beer\"; close the tab to rename the file:\n" + o),
              std::string::npos)
        << hooks.boxes[1].text;
    EXPECT_EQ(Read(o), "other");
    EXPECT_EQ(Read(d), "table");
}

} // namespace
