#include "EditorFixture.h"
#include "RendererLink.h"

#include "base/Exceptions.h"
#include "eventlog/PretreatEvents.h"
#include "eventlog/ValueTransEvents.h"
#include "grid/GridRenderer.h"
#include "platform/File.h"
#include "platform/SafeSave.h"
#include "sets/Set.h"
#include "store/FIB.h"
#include "store/KeptWork.h"
#include "support/Processes.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <vector>

namespace test {
namespace {

using EditorSaveTest = EditorFixture;

/// The document's active view, whose renderer re-lays itself out as the editor's grid does.
class RelayoutView : public IEditorView {
public:
    explicit RelayoutView(CStdEditorDoc* d) : doc(d), r(d->GetGridData()), link(r)
    {
        r.Initialize();
        r.RestoreSelection();
        d->AddView(this);
    }
    ~RelayoutView() override { doc->RemoveView(this); }
    IGridRenderer* GetGridRenderer() override { return &link; }
    bool IsActiveView() const override { return true; }
    void OnDocUpdate(int32_t nHint, const void*) override
    {
        if (nHint == HINT_RENDERER_CHANGED) {
            r.RecalcLayout(doc->GetRawData());
            r.RestoreSelection();
        }
    }
    /// The selected rows, as the names of their samples.
    std::vector<std::string> SelectedSamples() const
    {
        std::vector<std::string> names;
        for (int32_t i = 1; i <= r.GetNumRows(); ++i)
            if (r.IsRowSelected(i))
                names.push_back(doc->GetGridData()->GetRowName(r.RemapRowNo(i))->GetName());
        return names;
    }
    CStdEditorDoc* doc;
    CGridRenderer r;
    RendererLink link;
};

/// The data version stored in a table file (offset 408 of its top record).
int32_t StoredVersion(const std::string& path)
{
    return I32At(ReadFileBytes(path), 408);
}

TEST_F(EditorSaveTest, SaveWritesTheVersionAndThenRaisesIt)
{
    const std::string path = SavedTable("v.00D", 2, 2, 4);
    EXPECT_EQ(StoredVersion(path), 4);
    CStdEditorDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetRawData()->GetDataVersion(), 4);
    doc->SetModified(MODIFY_VALUES);
    doc->OnFileSave();
    EXPECT_EQ(StoredVersion(path), 4);
    EXPECT_EQ(doc->GetRawData()->GetDataVersion(), 5);
    EXPECT_FALSE(doc->IsModified());
    doc->OnFileSave();
    EXPECT_EQ(StoredVersion(path), 5);
    EXPECT_EQ(doc->GetRawData()->GetDataVersion(), 6);
    // A second open sees the saved file.
    Close(doc);
    CRawData t;
    t.Initialize();
    t.LoadFromFile(path);
    EXPECT_EQ(t.GetDataVersion(), 5);
}

// A save stores the selection in the vectors' flags; a later change of the table re-lays the grid
// out with the selection the user has then, not the one of the save.
TEST_F(EditorSaveTest, AfterASaveWithEverythingSelectedTheTableKeepsTheSelectionOfNow)
{
    const std::string path = tmp.File("selected.00D");
    CStdEditorDoc* doc = NewDoc(3, 6);
    for (int32_t i = 1; i <= 6; ++i)
        doc->GetGridData()->GetRowName(i)->SetName(("S" + std::to_string(i)).c_str());
    RelayoutView view(doc);
    view.r.SelectAll(); // every variable
    ASSERT_TRUE(doc->OnSaveDocument(path));
    EXPECT_EQ(view.r.GetNumSelectedCols(), 3);

    // Delete the one sample selected now: nothing is left selected.
    view.r.SelectRows(2, 2, SEL_REPLACE);
    doc->OnEditDelete();
    ASSERT_EQ(doc->GetRawData()->GetNumSam(), 5);
    EXPECT_EQ(view.r.GetNumSelectedCols(), 0);
    EXPECT_EQ(view.SelectedSamples(), std::vector<std::string>{});
    // Reverse the samples with S4 selected: S4 alone stays selected, where it went; Undo with S6
    // selected keeps S6.
    view.r.SelectRows(3, 3, SEL_REPLACE);
    ASSERT_EQ(view.SelectedSamples(), std::vector<std::string>{"S4"});
    doc->OnModifyReversesampleorder();
    EXPECT_EQ(view.r.GetNumSelectedCols(), 0);
    EXPECT_EQ(view.SelectedSamples(), std::vector<std::string>{"S4"});
    EXPECT_TRUE(view.r.IsRowSelected(3));
    view.r.SelectRows(1, 1, SEL_REPLACE); // S6
    doc->OnModifyUndo();
    EXPECT_EQ(view.SelectedSamples(), std::vector<std::string>{"S6"});
    Close(doc);
}

TEST_F(EditorSaveTest, SaveOfANewTableAsksForANameWithTheTypesExtension)
{
    CStdEditorDoc* doc = NewDoc(2, 2);
    std::string proposed;
    const std::string path = tmp.File("fresh.00D");
    CStdEditorDoc::SetSaveAsChooser([&](const SSaveAsRequest& r, std::string& s) {
        proposed = r.sName;
        s = path;
        return true;
    });
    doc->OnFileSave();
    EXPECT_EQ(proposed, "DATA1.00D");
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_EQ(doc->GetTitle(), "fresh");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(doc->GetDataFileLock().IsLocked());
    EXPECT_TRUE(doc->GetDefaultsFileLock().IsLocked());
    ASSERT_NE(core->GetRecentFileList(), nullptr);
    EXPECT_EQ(core->GetRecentFileList()->FindFile(path), 0);
}

// The chooser answers the format, the older one or the current one: either way the file says
// the layout its records are written in and reads back whole.
TEST_F(EditorSaveTest, SaveAsInEitherAnsweredFormatReadsBack)
{
    for (const int32_t nAnswer : {0, -1}) {
        CStdEditorDoc* doc = NewDoc(3, 2);
        const std::string path = tmp.File("format" + std::to_string(nAnswer) + ".00D");
        CStdEditorDoc::SetSaveAsChooser([&](SSaveAsRequest& r, std::string& s) {
            EXPECT_EQ(r.nSaveFormat, -1);
            r.nSaveFormat = nAnswer;
            s = path;
            return true;
        });
        ASSERT_TRUE(doc->OnFileSaveas()) << nAnswer;
        Close(doc);
        CRawData t;
        t.Initialize();
        t.LoadFromFile(path);
        EXPECT_EQ(t.GetNumVar(), 3) << nAnswer;
        EXPECT_EQ(t.GetNumSam(), 2) << nAnswer;
    }
}

TEST_F(EditorSaveTest, ACancelledSaveAsRestoresVersionAndCreatedStamp)
{
    const std::string path = SavedTable("c.00D", 2, 2, 7);
    CStdEditorDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    CRawData* t = doc->GetRawData();
    t->GetCreated().SetTime(1000);
    t->GetCreated().SetUserName("Old Owner");
    CStdEditorDoc::SetSaveAsChooser([](const SSaveAsRequest&, std::string&) { return false; });
    EXPECT_FALSE(doc->OnFileSaveas());
    EXPECT_EQ(t->GetDataVersion(), 7);
    EXPECT_EQ(t->GetCreated().GetTime(), 1000);
    EXPECT_EQ(t->GetCreated().GetUserName(), "Old Owner");

    // A Save As that is done starts the new file at version 1 with a new creator.
    const std::string copy = tmp.File("copy.00D");
    SaveAsTo(copy);
    EXPECT_TRUE(doc->OnFileSaveas());
    EXPECT_EQ(StoredVersion(copy), 1);
    EXPECT_EQ(t->GetCreated().GetUserName(), "Anna Berg");
    EXPECT_EQ(doc->GetDataFileLock().GetLockFileName(), copy);
}

TEST_F(EditorSaveTest, TheCloseQuestionNamesTheDocument)
{
    const std::string path = SavedTable("q.00D", 2, 2);
    CStdEditorDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    doc->SetModified(MODIFY_VALUES);
    hooks.AnswerNextBox(plat::IDCANCEL);
    EXPECT_FALSE(doc->SaveModified());
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Do you want to save changes in q?");
    EXPECT_TRUE(doc->IsModified());

    hooks.AnswerNextBox(plat::IDNO);
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_FALSE(doc->IsModified());

    // Yes saves; the file then holds the change.
    doc->GetRawData()->GetRawDataMatrix()->GetDataBuf()[0] = 42.0f;
    doc->SetModified(MODIFY_VALUES);
    hooks.AnswerNextBox(plat::IDYES);
    EXPECT_TRUE(doc->SaveModified());
    Close(doc);
    CRawData t;
    t.Initialize();
    t.LoadFromFile(path);
    t.GetRawDataMatrix()->SetDataStorage(MDS_MEMORY);
    EXPECT_EQ(t.GetRawDataMatrix()->GetDataBuf()[0], 42.0f);
}

// A close that cannot be refused (the end of the session) asks nothing and opens no file dialog:
// changes the close saves silently are saved so, any other change is saved whole under the first
// free name of the proposed one (the table's own file is never written over without a word), and
// the close then asks nothing.
TEST_F(EditorSaveTest, ACloseThatCannotBeRefusedKeepsTheChangesWithoutAsking)
{
    struct SCase {
        const char* sName;
        const char* sFile; ///< the table's file, "" for a table never saved
        uint32_t nMods;
        const char* sKept; ///< the file that then holds the changes
    } cases[] = {
        {"a table never saved", "", MODIFY_VALUES, "DATA1.00D"},
        {"changed values of a saved table", "v.00D", MODIFY_VALUES, "v-2.00D"},
        {"a changed width, saved silently", "w.00D", MODIFY_VARWIDTH, "w.00D"},
    };
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(tmp.path());
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.sName);
        const std::string path = *c.sFile ? SavedTable(c.sFile, 2, 2) : std::string();
        const std::string before = path.empty() ? std::string() : ReadFileBytes(path);
        CStdEditorDoc* doc = path.empty() ? NewDoc(2, 2) : Open(path);
        ASSERT_NE(doc, nullptr);
        doc->GetRawData()->GetRawDataMatrix()->GetDataBuf()[0] = 42.0f;
        doc->SetModified(c.nMods);
        bool bAsked = false;
        CStdEditorDoc::SetSaveAsChooser([&bAsked](const SSaveAsRequest&, std::string&) {
            bAsked = true;
            return false;
        });
        const size_t boxes = hooks.boxes.size();
        doc->KeepForForcedClose({});
        EXPECT_FALSE(bAsked) << "no file dialog";
        EXPECT_TRUE(doc->SaveModified());
        EXPECT_EQ(hooks.boxes.size(), boxes) << hooks.boxes.back().text;
        const std::string kept = tmp.File(c.sKept);
        EXPECT_EQ(doc->GetRawData()->GetFileName(), kept);
        Close(doc);
        // The table's own file is as it was unless the close saves its changes silently.
        if (!path.empty() && kept != path) {
            EXPECT_EQ(ReadFileBytes(path), before);
        }
        CRawData t;
        t.Initialize();
        t.LoadFromFile(kept);
        t.GetRawDataMatrix()->SetDataStorage(MDS_MEMORY);
        if (c.nMods & MODIFY_VALUES) {
            EXPECT_EQ(t.GetRawDataMatrix()->GetDataBuf()[0], 42.0f);
        }
    }
    std::filesystem::current_path(old);
}

/// The working folder is the test's for the life of the object (Save As proposes it for a table
/// never saved).
struct SWorkIn {
    explicit SWorkIn(const std::filesystem::path& p) : old(std::filesystem::current_path())
    {
        std::filesystem::current_path(p);
    }
    ~SWorkIn() { std::filesystem::current_path(old); }
    std::filesystem::path old;
};

/// The names in a folder, sorted.
std::vector<std::string> NamesIn(const std::filesystem::path& dir)
{
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Two programs ending at the same moment (a shutdown of a machine two members of a lab share) keep
// their tables in one folder: each under a name of its own, whichever takes a name first.
TEST_F(EditorSaveTest, TwoProgramsEndingAtOnceEachKeepTheirTableUnderItsOwnName)
{
    const struct {
        const char* sName;
        const char* sFile;             ///< the table's file, "" for a table never saved
        std::vector<std::string> kept; ///< after the title
    } cases[] = {
        {"a table never saved", "", {".00D", "-2.00D"}},
        {"changed values of a saved table", "v.00D", {"-2.00D", "-3.00D"}},
    };
    const SWorkIn work(tmp.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sName);
        // Several rounds: the race is run for real, so its steps interleave differently each time.
        for (int round = 0; round < 4; ++round) {
            const std::string path = *c.sFile ? SavedTable(c.sFile, 2, 2) : std::string();
            CStdEditorDoc* doc = path.empty() ? NewDoc(2, 2) : Open(path);
            ASSERT_NE(doc, nullptr);
            doc->SetModified(MODIFY_VALUES);
            const std::vector<int> codes = RunAtOnce(2, [doc](int i) {
                doc->GetRawData()->GetRawDataMatrix()->GetDataBuf()[0] = float(100 + i);
                const SKeptWork w = doc->KeepForForcedClose({});
                return w.eKept == SKeptWork::EKept::NewFile && !doc->IsModified() ? 0 : 1;
            });
            EXPECT_EQ(codes, (std::vector<int>{0, 0}));
            std::vector<float> values;
            std::vector<std::string> kept;
            for (const std::string& tail : c.kept)
                kept.push_back(doc->GetTitle() + tail);
            for (const std::string& name : kept) {
                CRawData t;
                t.Initialize();
                ASSERT_NO_THROW(t.LoadFromFile(tmp.File(name))) << name;
                t.GetRawDataMatrix()->SetDataStorage(MDS_MEMORY);
                values.push_back(t.GetRawDataMatrix()->GetDataBuf()[0]);
            }
            std::sort(values.begin(), values.end());
            EXPECT_EQ(values, (std::vector<float>{100.0f, 101.0f})) << "each program's own table";
            Close(doc);
            for (const std::string& name : kept)
                for (const std::string& f : {name, CFIB::GetNotesFileName(name), CFIB::GetLogFileName(name),
                                             CFIB::GetDefaultsFileName(name)})
                    std::filesystem::remove(tmp.File(f));
        }
    }
}

// A table opened read-only (another member's, in a folder of the lab's) is never copied at the end
// of the session: the analyses' log entries, which a close cannot keep, are said to be lost.
TEST_F(EditorSaveTest, TheEndOfTheSessionCopiesNoTableOpenedReadOnly)
{
    const struct {
        const char* sName;
        uint32_t nMods;
        SKeptWork::EKept eKept;
    } cases[] = {
        {"the log of analyses run on it", MODIFY_LOG | MODIFY_ANALYSIS, SKeptWork::EKept::NotKept},
        {"a column made wider", MODIFY_VARWIDTH, SKeptWork::EKept::Nothing},
    };
    std::filesystem::create_directory(tmp.File("work"));
    const SWorkIn work(tmp.File("work"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sName);
        const std::string path = SavedTable("gasoline.00D", 2, 3);
        const std::vector<std::string> before = NamesIn(tmp.path());
        ::chmod(path.c_str(), 0444);
        hooks.AnswerNextBox(plat::IDYES); // open read-only
        CStdEditorDoc* doc = Open(path);
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(doc->IsReadOnly());
        doc->SetModified(c.nMods);
        const size_t boxes = hooks.boxes.size();
        const SKeptWork w = doc->KeepForForcedClose({});
        EXPECT_EQ(w.eKept, c.eKept);
        EXPECT_EQ(w.sDocument, "the data table gasoline");
        if (c.eKept == SKeptWork::EKept::NotKept) {
            EXPECT_EQ(w.sReason, "it was open read-only, and the log entries of the analyses run on it "
                                 "cannot be saved with it");
        }
        EXPECT_EQ(NamesIn(tmp.path()), before) << "nothing beside the table";
        EXPECT_TRUE(NamesIn(tmp.File("work")).empty()) << "nor in the working folder";
        EXPECT_TRUE(doc->SaveModified());
        EXPECT_EQ(hooks.boxes.size(), boxes) << "the close asks nothing";
        Close(doc);
        ::chmod(path.c_str(), 0644);
    }
}

// The toolkit asks a document again while its window goes: a close question answered so that the
// table may close is not asked a second time, and one that kept the table open asks anew.
TEST_F(EditorSaveTest, AnAnsweredCloseQuestionIsNotAskedAgain)
{
    const struct {
        const char* sName;
        bool bReadOnly;
        uint32_t nMods;
        int nAnswer;
        bool bCloses;
    } cases[] = {
        {"changed values, No", false, MODIFY_VALUES, plat::IDNO, true},
        {"changed values, Cancel", false, MODIFY_VALUES, plat::IDCANCEL, false},
        {"the log of a read-only table, Yes", true, MODIFY_LOG | MODIFY_ANALYSIS, plat::IDYES, true},
        {"the log of a read-only table, No", true, MODIFY_LOG | MODIFY_ANALYSIS, plat::IDNO, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sName);
        const std::string path = SavedTable("asked" + std::to_string(++n) + ".00D", 2, 3);
        if (c.bReadOnly) {
            ::chmod(path.c_str(), 0444);
            hooks.AnswerNextBox(plat::IDYES); // open read-only
        }
        CStdEditorDoc* doc = Open(path);
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(doc->IsReadOnly(), c.bReadOnly);
        doc->SetModified(c.nMods);
        hooks.boxes.clear();
        hooks.AnswerNextBox(c.nAnswer);
        EXPECT_EQ(doc->SaveModified(), c.bCloses);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        if (!c.bCloses)
            hooks.AnswerNextBox(c.nAnswer);
        EXPECT_EQ(doc->SaveModified(), c.bCloses);
        EXPECT_EQ(hooks.boxes.size(), c.bCloses ? 1u : 2u) << hooks.boxes.back().text;
        Close(doc);
        ::chmod(path.c_str(), 0644);
    }
}

// A full disk at the end of the session: a table that cannot be kept stays unsaved (never marked
// saved), leaves no file, and its close asks nothing.
TEST_F(EditorSaveTest, ATableTheEndOfTheSessionCannotKeepStaysUnsaved)
{
    const SWorkIn work(tmp.path());
    struct SRoomAgain {
        ~SRoomAgain() { plat::SetWriteFailureUnder("", 0); }
    } room;
    const std::string saved = SavedTable("w.00D", 2, 2);
    const std::vector<std::string> before = NamesIn(tmp.path());
    plat::SetWriteFailureUnder(tmp.path().string(), ENOSPC);
    const struct {
        const char* sName;
        bool bSaved;
        uint32_t nMods;
    } cases[] = {
        {"a table never saved", false, MODIFY_VALUES},
        {"changed values of a saved table", true, MODIFY_VALUES},
        {"a changed width, saved silently", true, MODIFY_VARWIDTH},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sName);
        CStdEditorDoc* doc = c.bSaved ? Open(saved) : NewDoc(2, 2);
        ASSERT_NE(doc, nullptr);
        doc->SetModified(c.nMods);
        const SKeptWork w = doc->KeepForForcedClose({});
        EXPECT_EQ(w.eKept, SKeptWork::EKept::NotKept);
        EXPECT_TRUE(doc->IsModified()) << "never marked saved";
        EXPECT_EQ(doc->GetRawData()->GetFileName(), c.bSaved ? saved : std::string());
        EXPECT_EQ(NamesIn(tmp.path()), before) << "no file left behind";
        ASSERT_FALSE(hooks.boxes.empty());
        EXPECT_NE(hooks.boxes.back().text.find("The disk is full"), std::string::npos)
            << hooks.boxes.back().text;
        const size_t boxes = hooks.boxes.size();
        EXPECT_TRUE(doc->SaveModified());
        EXPECT_EQ(hooks.boxes.size(), boxes) << "the close asks nothing";
        Close(doc);
    }
}

// A close whose silent save fails (a full disk) is refused after one box that names the failure:
// the table stays open and modified, its files and locks as they were, so that nothing of the
// change is lost; with room again the next close saves silently and goes.
TEST_F(EditorSaveTest, AFailedSilentSaveRefusesTheCloseAfterOneBoxAndLosesNothing)
{
    struct SRoomAgain {
        ~SRoomAgain() { plat::SetWriteFailureUnder("", 0); }
    } room;
    const CUser& user = *core->GetCurUser();
    const struct {
        const char* sName;
        std::function<void(CStdEditorDoc&)> change;
        std::string (*companion)(const std::string&); ///< the file the silent save writes
        const char* sWritten;                         ///< a text that file then holds ("" none checked)
    } cases[] = {
        {"a column width",
         [](CStdEditorDoc& d) {
             d.GetGridData()->GetColProps(1)->SetPixelWidth(131);
             d.SetModified(MODIFY_VARWIDTH);
         },
         &CFIB::GetDefaultsFileName, ""},
        {"a line of notes",
         [](CStdEditorDoc& d) {
             d.GetRawData()->GetNotes().push_back("weighed twice\n");
             d.SetModified(MODIFY_NOTES);
         },
         &CFIB::GetNotesFileName, "weighed twice"},
        {"an entry of the log",
         [&user](CStdEditorDoc& d) {
             d.AddLogEntry(
                 std::make_unique<CDataTransSNVEvent>(user, std::time(nullptr), CSet("1-2"), CSet("1-2")));
         },
         &CFIB::GetLogFileName, ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sName);
        const std::string path = SavedTable("silent" + std::to_string(++n) + ".00D", 2, 2);
        const std::string companion = c.companion(path);
        CStdEditorDoc* doc = Open(path);
        ASSERT_NE(doc, nullptr);
        c.change(*doc);
        ASSERT_TRUE(doc->IsModified());
        ASSERT_TRUE(doc->SavesSilently(doc->GetGridData()->GetModified()));
        const uint32_t mods = doc->GetGridData()->GetModified();
        const std::vector<std::string> names = NamesIn(tmp.path());
        const std::string before = ReadFileBytes(companion);

        plat::SetWriteFailureUnder(tmp.path().string(), ENOSPC);
        hooks.boxes.clear();
        EXPECT_FALSE(doc->SaveModified()) << "the close is refused";
        ASSERT_EQ(hooks.boxes.size(), 1u) << "one box";
        EXPECT_NE(hooks.boxes[0].text.find("The disk is full"), std::string::npos) << hooks.boxes[0].text;
        EXPECT_NE(hooks.boxes[0].text.find("Unable to perform silent save"), std::string::npos);
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(doc->GetGridData()->GetModified(), mods);
        EXPECT_TRUE(ReadFileBytes(companion) == before) << companion;
        EXPECT_EQ(NamesIn(tmp.path()), names) << "no file left behind";
        EXPECT_TRUE(doc->GetDefaultsFileLock().IsLocked());
        EXPECT_TRUE(doc->GetDataFileLock().IsLocked());

        // Room again: the close saves silently, asks nothing and goes.
        plat::SetWriteFailureUnder("", 0);
        hooks.boxes.clear();
        EXPECT_TRUE(doc->SaveModified());
        EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes.front().text;
        EXPECT_FALSE(doc->IsModified());
        EXPECT_FALSE(ReadFileBytes(companion) == before) << companion << " written";
        if (*c.sWritten) {
            EXPECT_NE(ReadFileBytes(companion).find(c.sWritten), std::string::npos);
        }
        Close(doc);
    }
}

TEST_F(EditorSaveTest, AChangedLockStateIsNeverSavedSilently)
{
    const std::string path = SavedTable("l.00D", 2, 2);
    CStdEditorDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    doc->OnFileLock();
    EXPECT_EQ(std::string(doc->GetFileLockText()), "Unlock");
    hooks.AnswerNextBox(plat::IDYES);
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(static_cast<unsigned char>(ReadFileBytes(path)[256]), 1);
    Close(doc);
    doc = Open(path);
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(doc->IsUnlocked());
    EXPECT_FALSE(doc->WasUnlocked());
    doc->OnFileLock();
    doc->OnFileSave();
    EXPECT_EQ(static_cast<unsigned char>(ReadFileBytes(path)[256]), 0);
    // The saved lock state is the one later changes are measured from: a width change alone is
    // saved silently again.
    doc->SetModified(MODIFY_VARWIDTH);
    const size_t boxes = hooks.boxes.size();
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_EQ(hooks.boxes.size(), boxes);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(EditorSaveTest, TheFormatNumberFollowsTheHistory)
{
    const CUser& user = *core->GetCurUser();
    const CSet vars("1-2"), sams("1-2");
    const std::time_t now = std::time(nullptr);
    CStdEditorDoc none, snv, both;
    for (CStdEditorDoc* d : {&none, &snv, &both})
        d->CreateGridData(2, 2, true);
    snv.AddLogEntry(std::make_unique<CDataTransSNVEvent>(user, now, vars, sams));
    both.AddLogEntry(std::make_unique<CDataTransDerivSGoEvent>(user, now, vars, sams, 1, 2, 2, 2));
    both.AddLogEntry(std::make_unique<CDataTransSmoothGaussianEvent>(user, now, vars, sams, 3));
    EXPECT_EQ(none.GetMinFormatNumber(), 16);
    EXPECT_EQ(snv.GetMinFormatNumber(), 18);
    EXPECT_EQ(both.GetMinFormatNumber(), 20);
    EXPECT_TRUE(snv.GetGridData()->IsModified(MODIFY_LOG));

    // The number labels the written file; 16 keeps the table's own.
    const std::string p1 = tmp.File("snv.00D"), p2 = tmp.File("none.00D");
    EXPECT_TRUE(snv.OnSaveDocument(p1));
    EXPECT_EQ(I32At(ReadFileBytes(p1), 84), 18);
    EXPECT_TRUE(none.OnSaveDocument(p2));
    EXPECT_EQ(I32At(ReadFileBytes(p2), 84), CFIB::DEFAULT_FORMAT_NUMBER);
}

/// A table whose save fails after its data file and companions were written.
class FailingTable : public CRawData {
public:
    static inline bool s_bFail = false;
    void AddCompanionFiles(const std::string& sFileName, CUser* pUser, plat::CSafeSaveGroup& group) override
    {
        CRawData::AddCompanionFiles(sFileName, pUser, group);
        if (s_bFail)
            throw CExtFileException(CFileException::diskFull, sFileName);
    }
};

class FailingDoc : public CStdEditorDoc {
protected:
    std::unique_ptr<CRawData> NewTable(int32_t) override
    {
        auto t = std::make_unique<FailingTable>();
        t->Initialize();
        return t;
    }
};

TEST_F(EditorSaveTest, ASaveThatFailsHalfWayKeepsTheOldFilesAndEveryLock)
{
    const std::string path = SavedTable("f.00D", 3, 3);
    const std::string files[] = {path, CFIB::GetNotesFileName(path), CFIB::GetLogFileName(path),
                                 CFIB::GetDefaultsFileName(path)};
    std::string before[4];
    for (int i = 0; i < 4; ++i)
        before[i] = ReadFileBytes(files[i]);

    FailingDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    doc.GetRawData()->GetRawDataMatrix()->GetDataBuf()[0] = 7.0f;
    doc.GetRawData()->GetNotes().push_back("new notes\n");
    doc.SetModified(MODIFY_VALUES | MODIFY_NOTES);
    FailingTable::s_bFail = true;
    doc.OnFileSave();
    FailingTable::s_bFail = false;

    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_NE(hooks.boxes.back().text.find("Unable to save document"), std::string::npos);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetRawData()->GetDataVersion(), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(ReadFileBytes(files[i]) == before[i]) << files[i];
    const CFileLock* locks[] = {&doc.GetDataFileLock(), &doc.GetNotesFileLock(), &doc.GetLogFileLock(),
                                &doc.GetDefaultsFileLock()};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(locks[i]->IsLocked()) << files[i];
        EXPECT_EQ(locks[i]->GetLockFileName(), files[i]);
        plat::CFile probe;
        EXPECT_FALSE(probe.Open(files[i], plat::CFile::modeReadWrite | plat::CFile::shareDenyNone))
            << files[i];
    }
    // No new file was left beside the table.
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(tmp.path()))
        n += e.path().filename().string().front() == '.';
    EXPECT_EQ(n, 0);

    // The next save goes through.
    const size_t nBoxes = hooks.boxes.size();
    doc.OnFileSave();
    EXPECT_EQ(hooks.boxes.size(), nBoxes) << "[" << hooks.boxes.back().text << "]";
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(ReadFileBytes(path) != before[0]);
    EXPECT_TRUE(doc.GetNotesFileLock().IsLocked());
    doc.OnCloseDocument();
}

TEST_F(EditorSaveTest, AFileAnotherInstanceHoldsIsNotWrittenOver)
{
    const std::string target = SavedTable("other.00D", 2, 2);
    const std::string before = ReadFileBytes(target);
    CFileLock held(target.c_str(), false);
    ASSERT_TRUE(held.Lock());
    CStdEditorDoc* doc = NewDoc(2, 2);
    SaveAsTo(target);
    EXPECT_FALSE(doc->OnFileSaveas());
    EXPECT_TRUE(ReadFileBytes(target) == before);
    EXPECT_TRUE(doc->IsModified());
}

// Two tables of one name at File > Exit: the first's Save As proposes its title, the second's,
// with the first just saved there, a name no file of the folder bears, so that Return at every box
// ends the exit (a "Replace?" answered No by Return brought Save As back round after round). A
// table open read-only is proposed a free name beside its file; one with a file of its own, that
// file's name.
TEST_F(EditorSaveTest, SaveAsProposesAFreeNameWhereTheTitleIsAnotherFilesName)
{
    std::filesystem::create_directory(tmp.File("work"));
    const SWorkIn work(tmp.File("work"));
    std::vector<std::string> proposed;
    CStdEditorDoc::SetSaveAsChooser([&](const SSaveAsRequest& r, std::string& s) {
        proposed.push_back(r.sName);
        s = (std::filesystem::path(r.sFolder) / r.sName).string();
        return true;
    });
    CStdEditorDoc* first = NewDoc(2, 2);
    CStdEditorDoc* second = NewDoc(2, 2);
    for (CStdEditorDoc* d : {first, second}) {
        d->SetTitle("grain");
        d->SetModified(MODIFY_VALUES);
    }
    // Yes at each table's close question.
    hooks.AnswerNextBox(plat::IDYES);
    EXPECT_TRUE(first->SaveModified());
    hooks.AnswerNextBox(plat::IDYES);
    EXPECT_TRUE(second->SaveModified());
    EXPECT_EQ(proposed, (std::vector<std::string>{"grain.00D", "grain-2.00D"}));
    EXPECT_EQ(NamesIn(tmp.File("work")),
              (std::vector<std::string>{"grain-2.00D", "grain-2.00L", "grain-2.00P", "grain-2.00T",
                                        "grain.00D", "grain.00L", "grain.00P", "grain.00T"}));
    EXPECT_FALSE(first->IsModified());
    EXPECT_FALSE(second->IsModified());
    EXPECT_EQ(second->GetTitle(), "grain-2");

    // A table with a file of its own is proposed that file's name; one open read-only a free one.
    const std::string lab = tmp.File("lab");
    std::filesystem::create_directory(lab);
    const std::string lead = SavedTable("lab/lead.00D", 2, 2);
    ::chmod(lead.c_str(), 0444);
    proposed.clear();
    CStdEditorDoc::SetSaveAsChooser([&](const SSaveAsRequest& r, std::string&) {
        std::string sFolder = r.sFolder;
        while (sFolder.size() > 1 && sFolder.back() == '/')
            sFolder.pop_back();
        proposed.push_back(r.sName + " in " + std::filesystem::path(sFolder).filename().string());
        return false;
    });
    EXPECT_FALSE(first->OnFileSaveas());
    hooks.AnswerNextBox(plat::IDYES); // open read-only
    CStdEditorDoc* readOnly = Open(lead);
    ASSERT_NE(readOnly, nullptr);
    ASSERT_TRUE(readOnly->IsReadOnly());
    EXPECT_FALSE(readOnly->OnFileSaveas());
    EXPECT_EQ(proposed, (std::vector<std::string>{"grain.00D in work", "lead-2.00D in lab"}));
    ::chmod(lead.c_str(), 0644);
}

// A save that fails says, on every road (Save, Save As, the close question's Yes), that the table
// stays open with its changes and that Save As can put it elsewhere; the table stays modified.
TEST_F(EditorSaveTest, ARefusedSaveSaysTheTableStaysOpenAndThatSaveAsCanPutItElsewhere)
{
    const std::string sTail = "\n\nUnable to save document\n\nThe table stays open with its changes; "
                              "File > Save As... can save it in another folder.";
    std::filesystem::create_directory(tmp.File("full"));
    const std::string own = SavedTable("full/own.00D", 2, 2);
    const struct {
        const char* sRoad;
        std::function<void(CStdEditorDoc&)> save;
    } roads[] = {
        {"Save", [](CStdEditorDoc& d) { d.OnFileSave(); }},
        {"Save As",
         [&](CStdEditorDoc& d) {
             SaveAsTo(tmp.File("full/other.00D"));
             d.OnFileSaveas();
         }},
        {"the close question's Yes",
         [&](CStdEditorDoc& d) {
             hooks.AnswerNextBox(plat::IDYES);
             EXPECT_FALSE(d.SaveModified());
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.sRoad);
        CStdEditorDoc* doc = Open(own);
        ASSERT_NE(doc, nullptr);
        doc->SetModified(MODIFY_VALUES);
        hooks.boxes.clear();
        plat::SetWriteFailureUnder(tmp.File("full"), EACCES);
        road.save(*doc);
        plat::SetWriteFailureUnder("", 0);
        ASSERT_FALSE(hooks.boxes.empty());
        const std::string& sBox = hooks.boxes.back().text;
        EXPECT_EQ(sBox.rfind("File Error\n\nThe file could not be accessed:\n", 0), 0u) << sBox;
        ASSERT_GE(sBox.size(), sTail.size());
        EXPECT_EQ(sBox.substr(sBox.size() - sTail.size()), sTail) << sBox;
        EXPECT_TRUE(doc->IsModified());
        doc->ClearModified();
        Close(doc);
    }
}

} // namespace
} // namespace test
