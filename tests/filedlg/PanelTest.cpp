// What the chooser's panel opens, without windows: "Print Information" (the text by the file's
// print form, Details and Notes, their memory, the file written through a safe save after the
// replacement question) and the check of a folder chosen to hold files.
#include "filedlg/DlgRules.h"
#include "filedlg/FilterKinds.h"
#include "filedlg/PrintInfoDlg.h"

#include "datatable/RawData.h"
#include "results/ResData.h"
#include "results/ResPxxData.h"
#include "store/Directory.h"
#include "store/FIB.h"
#include "support/Fifo.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace {

struct CBare : CFIB {
    void SetCode(int32_t n) { SetFileTypeCode(n); }
};

void WriteNative(const std::string& path, int32_t nCode)
{
    RegisterDataTableClasses();
    RegisterResultClasses();
    RegisterCalibrationResultClasses();
    CBare f;
    f.Initialize();
    f.SetCode(nCode);
    f.SaveToFile(path);
}

bool Has(const std::vector<std::string>& lines, const std::string& s)
{
    for (const std::string& l : lines)
        if (l.find(s) != std::string::npos)
            return true;
    return false;
}

TEST(FileDlgPrint, TextByFormWithNotesAndItsMemory)
{
    test::ScriptedHooks hooks;
    test::TempDir tmp;
    CFileFilterManager fm;
    SetupOpenFilters(fm);
    fm.SelectFilter(0);
    WriteNative(tmp.File("t.00D"), 1000);
    WriteNative(tmp.File("s.sys"), 101);
    test::WriteFileBytes(CFIB::GetNotesFileName(tmp.File("t.00D")), "harvest 2026\r\nsecond line");
    CDirectory dir;
    SDlgUser ann;
    ann.sName = "Ann";
    ann.pUserDir = &dir;

    // A table: form 2, details forced (no Details box); Notes adds an empty line and the notes.
    {
        CPrintInfoDlg d(fm, tmp.File("t.00D"), ann);
        EXPECT_EQ(d.GetForm().nForm, 2);
        EXPECT_FALSE(d.DetailsShown());
        EXPECT_TRUE(d.GetDetails());
        d.SetDetails(false);
        EXPECT_TRUE(d.GetDetails());
        const size_t nPlain = d.OutputLines().size();
        EXPECT_FALSE(Has(d.OutputLines(), "harvest"));
        d.SetNotes(true);
        const auto lines = d.OutputLines();
        ASSERT_EQ(lines.size(), nPlain + 3);
        EXPECT_EQ(lines[nPlain], "");
        EXPECT_EQ(lines[nPlain + 1], "harvest 2026");
        EXPECT_EQ(lines[nPlain + 2], "second line");
        d.WriteContext();
    }

    // Any other file: form 1, no Details; the Notes choice was kept.
    {
        CPrintInfoDlg d(fm, tmp.File("s.sys"), ann);
        EXPECT_EQ(d.GetForm().nForm, 1);
        EXPECT_FALSE(d.DetailsShown());
        EXPECT_FALSE(d.GetDetails());
        EXPECT_TRUE(d.GetNotes());
        d.SetDetails(true);
        EXPECT_FALSE(d.GetDetails());
    }
    // Notes whose name is another user's link are left out.
    if (::geteuid() == 0) {
        test::TempDir theirs;
        test::WriteFileBytes(theirs.File("theirs.txt"), "their text");
        WriteNative(tmp.File("l.00D"), 1000);
        std::filesystem::create_symlink(theirs.File("theirs.txt"), CFIB::GetNotesFileName(tmp.File("l.00D")));
        ASSERT_EQ(::lchown(CFIB::GetNotesFileName(tmp.File("l.00D")).c_str(), 4242, 4242), 0);
        CPrintInfoDlg d(fm, tmp.File("l.00D"), ann);
        d.SetNotes(true);
        EXPECT_FALSE(Has(d.OutputLines(), "their text"));
    }
    // The supervisor keeps nothing.
    SDlgUser super;
    super.bSupervisor = true;
    super.pUserDir = &dir;
    {
        CPrintInfoDlg d(fm, tmp.File("t.00D"), super);
        EXPECT_FALSE(d.GetNotes());
    }
}

// Notes at a named pipe used to hold "Print Information" for ever, before it showed: they are
// left out unread, and the file's information is printed.
TEST(FileDlgPrint, NotesAtANamedPipeAreLeftOutUnread)
{
    test::ScriptedHooks hooks;
    test::TempDir tmp;
    CFileFilterManager fm;
    SetupOpenFilters(fm);
    fm.SelectFilter(0);
    WriteNative(tmp.File("t.00D"), 1000);
    WriteNative(tmp.File("p.00D"), 1000);
    test::WatchedFifo fifo(CFIB::GetNotesFileName(tmp.File("p.00D")));
    ASSERT_TRUE(fifo.Made());
    SDlgUser ann;
    ann.sName = "Ann";
    CPrintInfoDlg plain(fm, tmp.File("t.00D"), ann);
    CPrintInfoDlg piped(fm, tmp.File("p.00D"), ann);
    EXPECT_EQ(fifo.Waited(), 0) << "the notes were read from the pipe";
    plain.SetNotes(true);
    piped.SetNotes(true);
    // The same lines as a table without notes: the information, the empty line before the notes.
    EXPECT_EQ(piped.OutputLines().size(), plain.OutputLines().size());
    EXPECT_GT(piped.OutputLines().size(), 1u);
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST(FileDlgPrint, AFileIsReplacedOnlyWhenTheUserAgrees)
{
    test::ScriptedHooks hooks;
    test::TempDir tmp;
    CFileFilterManager fm;
    SetupOpenFilters(fm);
    fm.SelectFilter(0);
    WriteNative(tmp.File("t.00D"), 1000);
    SDlgUser ann;
    ann.sName = "Ann";
    CPrintInfoDlg d(fm, tmp.File("t.00D"), ann);
    const std::string out = tmp.File("info.txt");
    test::WriteFileBytes(out, "keep me");

    EXPECT_FALSE(d.PrintToFile(""));
    hooks.AnswerNextBox(plat::IDNO);
    EXPECT_FALSE(d.PrintToFile(out));
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_EQ(hooks.boxes.back().text, "Do you want to replace the existing info.txt?");
    EXPECT_EQ(plat::DefaultButton(hooks.boxes.back().type), plat::IDNO) << "Return keeps the file";
    EXPECT_EQ(test::ReadFileBytes(out), "keep me");

    hooks.AnswerNextBox(plat::IDYES);
    EXPECT_TRUE(d.PrintToFile(out));
    std::string expected;
    for (const std::string& l : d.OutputLines())
        expected += l + "\n";
    EXPECT_EQ(test::ReadFileBytes(out), expected);

    // A folder cannot be written: the failure is told, nothing is made.
    std::filesystem::create_directory(tmp.File("sub"));
    EXPECT_FALSE(d.PrintToFile(tmp.File("sub/none/x.txt")));
    EXPECT_FALSE(std::filesystem::exists(tmp.File("sub/none/x.txt")));
}

TEST(FileDlgFolders, AFolderMustExistAndLeaveRoomForNames)
{
    test::TempDir tmp;
    std::string sWhy;
    EXPECT_TRUE(FolderHoldsFiles(tmp.path().string(), 12, sWhy)) << sWhy;
    EXPECT_TRUE(FolderHoldsFiles(tmp.path().string() + "/", 12, sWhy)) << sWhy;
    const struct {
        std::string folder;
        size_t nName;
        const char* why;
    } refused[] = {
        {tmp.File("none"), 12, "The folder does not exist."},
        {"", 12, "The folder does not exist."},
        {tmp.path().string(), 5000, "The folder's path is too long to hold files."},
    };
    for (const auto& c : refused) {
        sWhy.clear();
        EXPECT_FALSE(FolderHoldsFiles(c.folder, c.nName, sWhy)) << c.folder;
        EXPECT_NE(sWhy.find(c.why), std::string::npos) << sWhy;
    }
    // A plain file is no folder.
    test::WriteFileBytes(tmp.File("f.txt"), "x");
    EXPECT_FALSE(FolderHoldsFiles(tmp.File("f.txt"), 12, sWhy));
}

} // namespace
