// The result viewer's saving and closing: format numbers, the full save of Save As, the silent
// save of the companions, the question before closing, a failed save, read-only documents and old
// log companions.

#include "ViewerFixture.h"

#include "base/Codes.h"
#include "eventlog/PretreatEvents.h"
#include "eventlog/ValueTransEvents.h"
#include "platform/File.h"
#include "platform/UserHooks.h"
#include "results/Model.h"
#include "store/FIB.h"
#include "store/KeptWork.h"
#include "support/Processes.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

using namespace viewer_test;

namespace {

/// The file's inode: a file replaced by a safe save gets a new one.
ino_t Inode(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Files(const test::TempDir& dir)
{
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

/// Save As answers with a path (or cancels) and counts the notices after a new path.
struct SSaveAs {
    explicit SSaveAs(std::string path, bool bOk = true)
    {
        m_oldPrompt = CPreViewerDoc::SetSaveAsPrompt(
            [this, path, bOk](const std::string& name, const std::string&, std::string& out) {
                defaultName = name;
                out = path;
                return bOk;
            });
        m_oldAfter = CPreViewerDoc::SetAfterSaveAs([this](CPreViewerDoc&) { ++notices; });
    }
    ~SSaveAs()
    {
        CPreViewerDoc::SetSaveAsPrompt(std::move(m_oldPrompt));
        CPreViewerDoc::SetAfterSaveAs(std::move(m_oldAfter));
    }
    std::string defaultName;
    int notices = 0;

private:
    CPreViewerDoc::SaveAsPrompt m_oldPrompt;
    std::function<void(CPreViewerDoc&)> m_oldAfter;
};

struct SCompanions {
    explicit SCompanions(const std::string& path)
        : result(path), notes(CFIB::GetNotesFileName(path)), log(CFIB::GetLogFileName(path)),
          defaults(CFIB::GetDefaultsFileName(path))
    {}
    std::string result, notes, log, defaults;
};

TEST(PreViewerSave, FormatNumberFollowsTheModelSizeAndTheLog)
{
    auto pls = MakePls1();
    CPreViewerDoc doc;
    doc.SetResultDataPtr(std::move(pls));
    CDataEventLog& log = doc.GetResult()->GetEventLog();
    EXPECT_EQ(doc.ComputeFormatNumber(), 16);
    log.AddEvent(std::make_unique<CDataTransDerivSGoEvent>());
    EXPECT_EQ(doc.ComputeFormatNumber(), 18);
    log.AddEvent(std::make_unique<CDataTransNormAreaEvent>());
    EXPECT_EQ(doc.ComputeFormatNumber(), 19);
    log.AddEvent(std::make_unique<CDataTransSmoothMFEvent>());
    EXPECT_EQ(doc.ComputeFormatNumber(), 20);
    // Later events never lower the number.
    log.AddEvent(std::make_unique<CDataTransSNVEvent>());
    EXPECT_EQ(doc.ComputeFormatNumber(), 20);

    CPreViewerDoc micro;
    micro.SetResultDataPtr(MakeEmptyResult(FTC_RES_PCA));
    micro.GetResult()->SetModelSize(MS_MICRO);
    EXPECT_EQ(micro.ComputeFormatNumber(), 20);
}

TEST(PreViewerSave, SaveAsStampsTheFormatNumberOfTheResultKind)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    test::TempDir dir;
    const struct {
        int32_t ftc;
        int32_t number;
    } kCases[] = {{FTC_RES_MLR, 16}, {FTC_RES_3DPLS, 18}, {FTC_RES_EMSC, 18}, {FTC_RES_MSC, 16}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.ftc);
        // Stamped by a full save: from memory (999) and from a file of the older layouts (5);
        // a number of the current layout stays.
        const struct {
            int32_t before, after;
        } kNumbers[] = {{CFIB::DEFAULT_FORMAT_NUMBER, c.number}, {5, c.number}, {17, 17}};
        for (const auto& n : kNumbers) {
            SCOPED_TRACE(n.before);
            CPreViewerDoc doc;
            doc.SetResultDataPtr(MakeEmptyResult(c.ftc));
            doc.OnNewDocument("RESULT1");
            doc.GetResult()->SetFormatNumber(n.before);
            const int64_t created = doc.GetResult()->GetCreated().GetTime();
            {
                // Cancelled: the result is as it was.
                SSaveAs cancel("", false);
                EXPECT_FALSE(doc.OnFileSaveAs());
                EXPECT_EQ(doc.GetResult()->GetFormatNumber(), n.before);
                EXPECT_EQ(doc.GetResult()->GetCreated().GetTime(), created);
            }
            SSaveAs saveAs(dir.File("r" + std::to_string(c.ftc) + "_" + std::to_string(n.before) + ".res"));
            doc.OnFileSaveAs();
            EXPECT_EQ(doc.GetResult()->GetFormatNumber(), n.after);
        }
    }
}

// A result never saved is proposed its title where no file of the folder bears it, else a free
// name: Return at Save As then never meets "Replace?", whose No would bring Save As back.
TEST(PreViewerSave, SaveAsOfAResultNeverSavedProposesAFreeName)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    CPreViewerDoc doc;
    doc.SetResultDataPtr(MakeOliveOilPca());
    ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
    std::string first, second;
    {
        SSaveAs cancel("", false);
        EXPECT_FALSE(doc.OnFileSaveAs());
        first = cancel.defaultName;
    }
    const std::string ext = std::filesystem::path(first).extension().string();
    EXPECT_EQ(first, "RESULT1" + ext);
    test::WriteFileBytes(dir.File(first), "another result");
    {
        SSaveAs cancel("", false);
        EXPECT_FALSE(doc.OnFileSaveAs());
        second = cancel.defaultName;
    }
    std::filesystem::current_path(old);
    EXPECT_EQ(second, "RESULT1-2" + ext);
    EXPECT_EQ(test::ReadFileBytes(dir.File(first)), "another result");
}

TEST(PreViewerSave, AResultFromMemoryClosedWithNoWritesNothing)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    SSaveAs saveAs(dir.File("never.11D"));
    CPreViewerDoc doc;
    doc.SetResultDataPtr(MakeOliveOilPca());
    ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
    EXPECT_TRUE(doc.CanFileSave());
    {
        // Return answers Yes, the default: Save As comes, and its Cancel keeps the viewer open.
        SSaveAs cancelled("", false);
        EXPECT_FALSE(doc.SaveModified());
        EXPECT_EQ(cancelled.defaultName, "RESULT1.11D");
        EXPECT_TRUE(doc.GetModifiedState(1));
    }
    // Cancel keeps the viewer open, No closes it.
    hooks.AnswerNextBox(plat::IDCANCEL);
    EXPECT_FALSE(doc.SaveModified());
    hooks.AnswerNextBox(plat::IDNO);
    EXPECT_TRUE(doc.SaveModified());
    ASSERT_EQ(hooks.boxes.size(), 3u);
    EXPECT_EQ(hooks.boxes[0].text, "Do you want to save the PCA result in RESULT1?");
    EXPECT_EQ(plat::DefaultButton(hooks.boxes[0].type), plat::IDYES);
    EXPECT_FALSE(doc.GetModifiedState(1));
    EXPECT_TRUE(Files(dir).empty());
    EXPECT_EQ(saveAs.defaultName, "");
}

/// The working folder for the life of the object.
struct SWorkingFolder {
    explicit SWorkingFolder(const std::filesystem::path& p) : old(std::filesystem::current_path())
    {
        std::filesystem::current_path(p);
    }
    ~SWorkingFolder() { std::filesystem::current_path(old); }
    std::filesystem::path old;
};

// A close that cannot be refused (the end of the session) asks nothing and opens no file dialog:
// a result never saved goes under the first name of the proposed one that no file or companion of
// the folder bears, nothing is written over, and the close then asks nothing.
TEST(PreViewerSave, ACloseThatCannotBeRefusedKeepsANeverSavedResultUnderAFreeName)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    const SWorkingFolder cwd(dir.path());
    SSaveAs saveAs(dir.File("never.11D"));
    // RESULT1 is a file of another result, RESULT1-2 a notes file left behind (other letter case).
    {
        std::ofstream(dir.File("RESULT1.11D")) << "another result";
        std::ofstream(dir.File("result1-2.11t")) << "left behind";
    }
    CPreViewerDoc doc;
    doc.SetResultDataPtr(MakeOliveOilPca());
    ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
    doc.KeepForForcedClose({});
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
    EXPECT_EQ(saveAs.defaultName, "") << "no file dialog";
    EXPECT_EQ(saveAs.notices, 1);
    EXPECT_EQ(doc.GetResult()->GetFileName(), dir.File("RESULT1-3.11D"));
    EXPECT_EQ(Files(dir), (std::vector<std::string>{"RESULT1-3.11D", "RESULT1-3.11L", "RESULT1-3.11P",
                                                    "RESULT1-3.11T", "RESULT1.11D", "result1-2.11t"}));
    EXPECT_EQ(Contents(dir.File("RESULT1.11D")), "another result");
    EXPECT_EQ(Contents(dir.File("result1-2.11t")), "left behind");
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(hooks.boxes.empty());

    // A result with a file keeps its file: the close saves its companions silently.
    const ino_t before = Inode(dir.File("RESULT1-3.11D"));
    doc.GetResult()->GetNotes() = {"kept\n"};
    doc.SetModifiedState(1, true);
    doc.KeepForForcedClose({});
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_EQ(Inode(dir.File("RESULT1-3.11D")), before);
    EXPECT_EQ(Contents(dir.File("RESULT1-3.11T")), "kept\n");
    EXPECT_EQ(Files(dir).size(), 6u);
}

// Two programs ending at the same moment (a shutdown of a machine two members of a lab share), each
// with a result never saved, in one folder: each result is kept, under a name of its own.
TEST(PreViewerSave, TwoProgramsEndingAtOnceEachKeepTheirNeverSavedResult)
{
    test::ScriptedHooks hooks;
    // Several rounds: the race is run for real, so its steps interleave differently each time.
    for (int round = 0; round < 4; ++round) {
        test::TempDir dir;
        const SWorkingFolder cwd(dir.path());
        CPreViewerDoc doc;
        doc.SetResultDataPtr(MakeOliveOilPca());
        ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
        const std::vector<int> codes = test::RunAtOnce(2, [&doc](int i) {
            doc.GetResult()->GetNotes() = {"kept by " + std::to_string(i) + "\n"};
            const SKeptWork w = doc.KeepForForcedClose({});
            return w.eKept == SKeptWork::EKept::NewFile && !doc.GetModifiedState(1) ? 0 : 1;
        });
        EXPECT_EQ(codes, (std::vector<int>{0, 0}));
        EXPECT_EQ(Files(dir), (std::vector<std::string>{"RESULT1-2.11D", "RESULT1-2.11L", "RESULT1-2.11P",
                                                        "RESULT1-2.11T", "RESULT1.11D", "RESULT1.11L",
                                                        "RESULT1.11P", "RESULT1.11T"}));
        std::set<std::string> notes{Contents(dir.File("RESULT1.11T")), Contents(dir.File("RESULT1-2.11T"))};
        EXPECT_EQ(notes, (std::set<std::string>{"kept by 0\n", "kept by 1\n"})) << "each program's own";
    }
}

// A full disk at the end of the session: a result that cannot be kept stays unsaved (never marked
// saved), leaves no file, and its close asks nothing; with room again it is kept.
TEST(PreViewerSave, AResultTheEndOfTheSessionCannotKeepStaysUnsaved)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    const SWorkingFolder cwd(dir.path());
    struct SRoomAgain {
        ~SRoomAgain() { plat::SetWriteFailureUnder("", 0); }
    } room;
    CPreViewerDoc doc;
    doc.SetResultDataPtr(MakeOliveOilPca());
    ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
    auto keepOnAFullDisk = [&](const std::vector<std::string>& files) {
        plat::SetWriteFailureUnder(dir.path().string(), ENOSPC);
        const SKeptWork w = doc.KeepForForcedClose({});
        plat::SetWriteFailureUnder("", 0);
        EXPECT_EQ(w.eKept, SKeptWork::EKept::NotKept);
        EXPECT_EQ(w.sDocument, "the PCA result RESULT1");
        EXPECT_TRUE(doc.GetModifiedState(1)) << "never marked saved";
        EXPECT_EQ(Files(dir), files) << "no file left behind";
        ASSERT_FALSE(hooks.boxes.empty());
        EXPECT_NE(hooks.boxes.back().text.find("The disk is full"), std::string::npos)
            << hooks.boxes.back().text;
        const size_t boxes = hooks.boxes.size();
        EXPECT_TRUE(doc.SaveModified());
        EXPECT_EQ(hooks.boxes.size(), boxes) << "the close asks nothing";
    };
    {
        SCOPED_TRACE("never saved");
        keepOnAFullDisk({});
        EXPECT_TRUE(doc.GetResult()->GetFileName().empty());
    }
    const SKeptWork w = doc.KeepForForcedClose({});
    EXPECT_EQ(w.eKept, SKeptWork::EKept::NewFile);
    EXPECT_EQ(w.sFile, dir.File("RESULT1.11D"));
    EXPECT_FALSE(doc.GetModifiedState(1));
    {
        SCOPED_TRACE("its notes changed after it was kept");
        const std::string notes = Contents(dir.File("RESULT1.11T"));
        doc.GetResult()->GetNotes() = {"changed\n"};
        doc.SetModifiedState(1, true);
        keepOnAFullDisk(Files(dir));
        EXPECT_EQ(Contents(dir.File("RESULT1.11T")), notes);
    }
}

TEST(PreViewerSave, SaveAsWritesTheResultAndItsCompanionsThenSavesSilently)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    const SCompanions f(dir.File("oil.11D"));
    SSaveAs saveAs(f.result);
    CPreViewerDoc doc;
    doc.SetResultDataPtr(MakeOliveOilPca());
    ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
    // Yes at the closing question goes to Save As.
    hooks.AnswerNextBox(plat::IDYES);
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_EQ(saveAs.defaultName, "RESULT1.11D");
    EXPECT_EQ(saveAs.notices, 1);
    EXPECT_EQ(Files(dir), (std::vector<std::string>{"oil.11D", "oil.11L", "oil.11P", "oil.11T"}));
    EXPECT_EQ(doc.GetResult()->GetFileName(), f.result);
    EXPECT_FALSE(doc.GetModifiedState(1));
    EXPECT_FALSE(doc.CanFileSave());
    EXPECT_GE(doc.GetResult()->GetFormatNumber(), 16);
    // The new files are locked.
    EXPECT_EQ(InChild([&] { return CanLockAll({f.notes, f.log, f.defaults}); }), 1);

    // Closing the saved, unchanged viewer asks nothing and writes nothing.
    const ino_t before[] = {Inode(f.result), Inode(f.notes), Inode(f.log), Inode(f.defaults)};
    hooks.boxes.clear();
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(hooks.boxes.empty());
    const ino_t after[] = {Inode(f.result), Inode(f.notes), Inode(f.log), Inode(f.defaults)};
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(after)));

    // Edited notes: the silent save rewrites the notes, log and defaults, never the result file.
    doc.GetResult()->GetNotes() = {"Checked by Anna\n"};
    doc.SetModifiedState(1, true);
    EXPECT_TRUE(doc.OnFileSave());
    EXPECT_EQ(Inode(f.result), before[0]);
    EXPECT_NE(Inode(f.notes), before[1]);
    EXPECT_NE(Inode(f.log), before[2]);
    EXPECT_NE(Inode(f.defaults), before[3]);
    EXPECT_EQ(Contents(f.notes), "Checked by Anna\n");
    EXPECT_FALSE(doc.GetModifiedState(1));
    EXPECT_EQ(InChild([&] { return CanLockAll({f.notes, f.log, f.defaults}); }), 1);
    EXPECT_TRUE(hooks.boxes.empty());
    doc.OnCloseDocument();
    EXPECT_EQ(InChild([&] { return CanLockAll({f.result, f.notes, f.log, f.defaults}); }), 0);
}

TEST(PreViewerSave, AFailedSilentSaveKeepsTheViewerOpenAndItsLocks)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    const SCompanions f(dir.File("oil.11D"));
    SSaveAs saveAs(f.result);
    CPreViewerDoc doc;
    doc.SetResultDataPtr(MakeOliveOilPca());
    ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
    ASSERT_TRUE(doc.OnFileSaveAs());
    const std::string defaults = Contents(f.defaults);
    // The notes companion cannot be replaced: a folder stands in its place.
    std::filesystem::remove(f.notes);
    std::filesystem::create_directory(f.notes);
    doc.GetResult()->GetNotes() = {"edited\n"};
    doc.SetModifiedState(1, true);
    hooks.boxes.clear();
    EXPECT_FALSE(doc.SaveModified());
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("Unable to perform silent save"), std::string::npos)
        << hooks.boxes[0].text;
    EXPECT_TRUE(doc.GetModifiedState(1));
    EXPECT_EQ(doc.GetResult()->GetNotes(), (CStringList{"edited\n"}));
    // Nothing was replaced and the companions are locked again.
    EXPECT_EQ(Contents(f.defaults), defaults);
    EXPECT_EQ(InChild([&] { return CanLockAll({f.log}); }), 1);
    EXPECT_EQ(InChild([&] { return CanLockAll({f.defaults}); }), 1);
}

TEST(PreViewerSave, SaveAsUnderAnotherLetterCaseIsAnotherFile)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    CPreViewerDoc doc;
    doc.SetResultDataPtr(MakeOliveOilPca());
    ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
    {
        SSaveAs first(dir.File("Res.11D"));
        ASSERT_TRUE(doc.OnFileSaveAs());
    }
    const ino_t first = Inode(dir.File("Res.11D"));
    {
        SSaveAs same(dir.File("Res.11D"));
        EXPECT_FALSE(doc.OnFileSaveAs());
        EXPECT_EQ(same.notices, 0);
    }
    EXPECT_EQ(Inode(dir.File("Res.11D")), first);
    SSaveAs lower(dir.File("res.11D"));
    EXPECT_TRUE(doc.OnFileSaveAs());
    EXPECT_EQ(lower.notices, 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.File("res.11D")));
    EXPECT_EQ(doc.GetResult()->GetFileName(), dir.File("res.11D"));
    EXPECT_EQ(Inode(dir.File("Res.11D")), first);
}

TEST(PreViewerSave, AReadOnlyViewerNeverWrites)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    const SCompanions f(dir.File("held.11D"));
    MakeOliveOilPca()->SaveToFile(f.result);
    const ino_t before[] = {Inode(f.result), Inode(f.notes), Inode(f.log), Inode(f.defaults)};
    CPreViewerDoc doc;
    {
        CHeldByChild held(f.result);
        ASSERT_TRUE(held.IsHeld());
        hooks.AnswerNextBox(plat::IDYES);
        ASSERT_TRUE(doc.OnOpenDocument(f.result));
    }
    ASSERT_TRUE(doc.IsReadOnly());
    EXPECT_FALSE(doc.GetModifiedState(1));
    doc.SetModifiedState(1, true);
    EXPECT_FALSE(doc.CanFileSave());
    EXPECT_TRUE(doc.SaveModified());
    const ino_t after[] = {Inode(f.result), Inode(f.notes), Inode(f.log), Inode(f.defaults)};
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(after)));
}

TEST(PreViewerSave, ALogOfAnOlderFormatStaysInPlace)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    const SCompanions f(dir.File("old.11D"));
    MakeOliveOilPca()->SaveToFile(f.result);
    CPreViewerDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(f.result));
    // Merely opening counts as no change.
    EXPECT_FALSE(doc.GetModifiedState(1));
    doc.GetResult()->SetFormatNumber(5);
    const ino_t log = Inode(f.log);
    const std::string bytes = Contents(f.log);
    doc.SetModifiedState(1, true);
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_EQ(Inode(f.log), log);
    EXPECT_EQ(Contents(f.log), bytes);
    // Save As under its own name is the silent save: the old log stays too.
    doc.SetModifiedState(1, true);
    {
        SSaveAs same(f.result);
        EXPECT_FALSE(doc.OnFileSaveAs());
    }
    EXPECT_EQ(doc.GetResult()->GetFormatNumber(), 5);
    EXPECT_EQ(Inode(f.log), log);
    EXPECT_EQ(Contents(f.log), bytes);
    EXPECT_TRUE(hooks.boxes.empty());
}

} // namespace
