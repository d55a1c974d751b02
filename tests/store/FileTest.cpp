// The native container file: layout, round trips, the file information block, companion names,
// safe saving, and a table of damaged inputs.

#include "platform/File.h"
#include "base/CodeTexts.h"
#include "base/Codes.h"
#include "platform/UserHooks.h"
#include "store/KestStdFile.h"
#include "store/SmallRecords.h"
#include "store/System.h"
#include "store/UserDefs.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <list>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A document with one list of each kind: names (head at 260), weights (276), integers (292),
// floats (308), an embedded settings tree (324) and a value (340).
class CTestDoc : public CFIB {
public:
    // The information block takes 260 bytes, the five list heads 16 bytes each up to 340, and the
    // value the last 4.
    static constexpr int32_t STRUCT_SIZE = 344;

    std::list<std::unique_ptr<CName>> names;
    std::vector<std::unique_ptr<CWeight>> weights;
    std::vector<int32_t> ints;
    std::vector<float> floats;
    CDirectory dir;
    int32_t value = 0;
    // Makes `MakeChunk` queue an item whose write throws, for the test of an interrupted save.
    bool failWhileSaving = false;

    void SetCode(int32_t n) { SetFileTypeCode(n); }

    void Initialize() override
    {
        CFIB::Initialize();
        SetFileTypeCode(FTC_DATADEFAULTS);
    }
    int32_t GetStructSize() const override { return STRUCT_SIZE; }
    // Must agree byte for byte with what `MakeChunk` causes to be written, as the round trip
    // compares it with the file length. An empty array adds nothing, since it gets no record;
    // three integers add 16 + 12 = 28 bytes.
    int64_t GetChunkSize(bool bOwn) const override
    {
        int32_t n = (bOwn ? STRUCT_SIZE : 0) + GetListChunkSize(names) + GetListChunkSize(weights) +
                    dir.GetChunkSize(false);
        if (!ints.empty())
            n += 16 + 4 * int32_t(ints.size());
        if (!floats.empty())
            n += 16 + 4 * int32_t(floats.size());
        return n;
    }
    // Fills the fixed record and queues the lists to be written after it. The order of the calls
    // decides the order and the keys of the records in the file, so moving a line changes the
    // layout.
    void MakeChunk(uint8_t** pp, CSAQueue* q) override
    {
        // A caller may pass a buffer of its own; only a null one is allocated here. It is zeroed,
        // so the heads of lists left out read as empty.
        if (!*pp)
            *pp = rec::AllocZeroed(STRUCT_SIZE);
        CFIB::MakeChunk(pp, q);
        uint8_t* p = *pp;
        SaveListHead(*q, p, 260, SID_NAME, names, CName::STRUCT_SIZE);
        SaveListHead(*q, p, 276, SID_WEIGHT, weights, CWeight::STRUCT_SIZE);
        SaveLongArrayHead(*q, p, 292, ints);
        // No key is drawn for an empty list, so the numbering of the following records has no gap.
        if (!floats.empty()) {
            rec::SRecordHead h{SID_FLOATS, q->NextKey(), int32_t(floats.size()), 4};
            rec::PutHead(p, 308, h);
            // The item keeps a pointer to `floats`, so the document must outlive the queue and
            // stay unchanged until the save is done.
            q->Push(std::make_unique<CSAMemBufQItem<float>>(h, &floats));
        }
        // The tree's own record is just the 16 bytes at 324 inside this one, which is why its
        // buffer is passed in and `GetChunkSize` asks the tree for its size without that record.
        uint8_t* pd = p + 324;
        dir.MakeChunk(&pd, q);
        rec::PutI32(p, 340, value);
        // Queued behind this record's own lists, so part of the file has been written by the time
        // the failure comes.
        if (failWhileSaving)
            q->Push(std::make_unique<CFailingItem>(rec::SRecordHead{SID_BYTES, q->NextKey(), 8, 1}));
    }
    // The mirror of `MakeChunk`, with the same offsets. It only registers where payloads belong:
    // the float vector, for one, is filled when its queued item is loaded, not on return from
    // here.
    void UseChunk(const uint8_t* p, CSAQueue* q) override
    {
        CFIB::UseChunk(p, q);
        LoadListHead(*q, p, 260, names);
        LoadListHead(*q, p, 276, weights);
        LoadLongArrayHead(*q, p, 292, ints);
        rec::SRecordHead h = rec::GetHead(p, 308);
        // An empty head means that no record exists in the file, so queuing an item for it would
        // ask for data that is not there.
        if (!h.IsEmpty())
            q->Push(std::make_unique<CSAMemBufQItem<float>>(h, &floats));
        dir.UseChunk(p + 324, q);
        value = rec::GetI32(p, 340);
    }

private:
    // Writes part of its payload, then fails as a full disk would.
    class CFailingItem : public CSAQueueItem {
    public:
        using CSAQueueItem::CSAQueueItem;
        void LoadData(CKestFile&, int64_t, CSAQueue&) override {}
        void SaveData(CKestFile& file, CSAQueue&) override
        {
            file.Write("half", 4);
            throw CFileException(CFileException::diskFull, 28);
        }
    };
};

// Every list has at least one entry, with edge values among them: a name outside ASCII, a negative
// and a large integer, a float of great magnitude and a nested directory. `ExpectSameDoc` and
// several offsets in the damage tests depend on these contents.
std::unique_ptr<CTestDoc> MakeDoc()
{
    auto d = std::make_unique<CTestDoc>();
    d->Initialize();
    for (const char* n : {"Sample 1", "Sample 2", "Probe \xC3\xA9"})
        d->names.push_back(std::make_unique<CName>(n));
    d->weights.push_back(std::make_unique<CWeight>(2, 0.5f, 0.25f));
    d->ints = {5, -1, 1 << 30};
    d->floats = {1.5f, -2.25f, 1e30f};
    d->dir.CreateDirectory("Editor\\Columns");
    d->dir.SetDirItemInt("Editor", "nWidth", 80);
    d->dir.SetDirItemStr("Editor\\Columns", "sFormat", "best fit");
    d->value = 42;
    return d;
}

std::unique_ptr<CTestDoc> LoadDoc(const std::string& path)
{
    // `Initialize` comes first because it sets the type code the file is expected to have. A load
    // that fails throws, so a returned document was read completely.
    auto d = std::make_unique<CTestDoc>();
    d->Initialize();
    d->LoadFromFile(path);
    return d;
}

void ExpectSameDoc(const CTestDoc& a, const CTestDoc& b)
{
    // The sizes are asserted before the two lists are walked side by side, since the loop tests
    // only the end of `a`.
    ASSERT_EQ(a.names.size(), b.names.size());
    for (auto i = a.names.begin(), j = b.names.begin(); i != a.names.end(); ++i, ++j)
        EXPECT_EQ((*i)->GetName(), (*j)->GetName());
    ASSERT_EQ(a.weights.size(), b.weights.size());
    for (size_t i = 0; i < a.weights.size(); ++i)
        EXPECT_EQ(*a.weights[i], *b.weights[i]);
    EXPECT_EQ(a.ints, b.ints);
    EXPECT_EQ(a.floats, b.floats);
    EXPECT_EQ(a.value, b.value);
    int32_t w = 0;
    std::string f;
    // The tree is checked only in `b`, against the constants of `MakeDoc`, so this helper suits
    // documents that still hold those settings.
    EXPECT_TRUE(b.dir.GetDirItemInt("Editor", "nWidth", w));
    EXPECT_EQ(w, 80);
    EXPECT_TRUE(b.dir.GetDirItemStr("Editor\\Columns", "sFormat", f));
    EXPECT_EQ(f, "best fit");
}

TEST(NativeFile, RoundTripKeepsEveryListAndTheFileIsAsLongAsTheChunkSize)
{
    test::TempDir dir;
    auto doc = MakeDoc();
    std::string path = dir.File("DOC.P");
    doc->SaveToFile(path);
    std::string bytes = test::ReadFileBytes(path);
    // The file has no padding or trailer, so its length is exactly the sum the document computes
    // beforehand. The size check before a save builds on that sum.
    EXPECT_EQ(int64_t(bytes.size()), doc->GetChunkSize(true));
    EXPECT_EQ(doc->GetFileSize(), int64_t(bytes.size()));
    EXPECT_EQ(doc->GetFileName(), std::filesystem::absolute(path).lexically_normal().string());
    auto back = LoadDoc(path);
    ExpectSameDoc(*doc, *back);
    EXPECT_EQ(back->GetHeaderSize(), CTestDoc::STRUCT_SIZE);
    EXPECT_EQ(CKestStdFile::GetFileTypeCode(path), FTC_DATADEFAULTS);
}

TEST(NativeFile, RecordsFollowLevelByLevelWithKeysFrom1000)
{
    test::TempDir dir;
    auto doc = MakeDoc();
    std::string path = dir.File("DOC.P");
    doc->SaveToFile(path);
    CKestStdFile f(path, plat::CFile::modeRead | plat::CFile::shareDenyWrite);
    // Lists the heads of the records that follow the top object, in file order.
    auto sad = f.ReadSADirectory();
    std::vector<std::pair<int32_t, int32_t>> heads;
    for (const auto& e : sad->GetEntries())
        heads.emplace_back(e.GetStructID(), e.GetKey());
    // Top object's lists in registration order (names, weights, ints, floats, tree), then the
    // tree's directory entries' lists.
    ASSERT_GE(heads.size(), 5u);
    // Keys are drawn as lists are registered, one per record. None is skipped here because no list
    // of this document is empty.
    EXPECT_EQ(heads[0], std::make_pair(int32_t(SID_NAME), 1000));
    EXPECT_EQ(heads[1], std::make_pair(int32_t(SID_WEIGHT), 1001));
    EXPECT_EQ(heads[2], std::make_pair(int32_t(SID_LONGS), 1002));
    EXPECT_EQ(heads[3], std::make_pair(int32_t(SID_FLOATS), 1003));
    EXPECT_EQ(heads[4], std::make_pair(int32_t(SID_DIRENTRY), 1004));
    // The first record of the next level holds the fields of "Editor", written only after all
    // lists of the top level.
    EXPECT_EQ(heads[5].first, SID_DIRENTRYFIELD);
}

TEST(NativeFile, ObjectWithEmptyListsIsJustItsRecord)
{
    test::TempDir dir;
    CTestDoc doc;
    doc.Initialize();
    std::string path = dir.File("EMPTY.P");
    doc.SaveToFile(path);
    std::string bytes = test::ReadFileBytes(path);
    EXPECT_EQ(bytes.size(), size_t(CTestDoc::STRUCT_SIZE));
    // All five list heads must be zero throughout, which is how a reader knows that no record
    // follows.
    for (size_t off : {260, 276, 292, 308, 324})
        EXPECT_EQ(rec::GetHead(reinterpret_cast<const uint8_t*>(bytes.data()), off), rec::SRecordHead{});
    auto back = LoadDoc(path);
    EXPECT_TRUE(back->names.empty());
}

TEST(FileInformationBlock, GoldenBytes)
{
    test::TempDir dir;
    CFIB fib;
    fib.Initialize();
    CTestDoc doc;
    doc.Initialize();
    doc.SetCode(FTC_DATA);
    doc.SetFormatNumber(20);
    doc.GetCreated().SetUserName("Ann");
    doc.GetCreated().SetUserInitials("AL");
    doc.GetCreated().SetTime(1000);
    doc.GetModified().SetTime(2000);
    // Only the low byte of the flag is stored: 0x1FF ends as 0xFF at offset 256, with zero in the
    // three bytes after it.
    doc.SetSavedFlag(0x1FF);
    std::string path = dir.File("GOLD.00D");
    doc.SaveToFile(path);
    std::string b = test::ReadFileBytes(path);
    const auto* p = reinterpret_cast<const uint8_t*>(b.data());
    std::string text = "Non-design data File Generated by The Veltrane v9.6\x1A";
    EXPECT_EQ(b.substr(0, text.size()), text);
    // The text ends with the byte 0x1A and the rest of its 80 bytes is zero.
    for (size_t i = text.size(); i < 80; ++i)
        EXPECT_EQ(p[i], 0) << i;
    EXPECT_EQ(rec::GetI32(p, 80), 1000);
    EXPECT_EQ(rec::GetI32(p, 84), 20);
    EXPECT_EQ(rec::GetI32(p, 88), 30);
    EXPECT_EQ(rec::GetI32(p, 92), 50);
    // Names take two bytes per character, so 'A' is followed by a zero byte. Within the stamp the
    // initials start at 64, which puts their second letter at 66, and the time is at 72.
    EXPECT_EQ(p[96], 'A');
    EXPECT_EQ(p[97], 0);
    EXPECT_EQ(p[96 + 64], 'A');
    EXPECT_EQ(p[96 + 66], 'L');
    EXPECT_EQ(rec::GetI32(p, 96 + 72), 1000);
    // A stamp is 76 bytes long: the created one starts at 96, the modified one at 172, and the
    // next field follows at 248.
    EXPECT_EQ(rec::GetI32(p, 172 + 72), 2000);
    EXPECT_EQ(rec::GetI32(p, 248), 1);
    EXPECT_EQ(rec::GetI32(p, 252), CTestDoc::STRUCT_SIZE);
    EXPECT_EQ(p[256], 0xFF);
    EXPECT_EQ(p[257], 0);
    EXPECT_EQ(p[258], 0);
    EXPECT_EQ(p[259], 0);
}

TEST(FileInformationBlock, LongTextIsCutTo79Characters)
{
    CFIB fib;
    fib.Initialize();
    fib.SetCreator(31, 9999, false); // unknown version: shown as its number
    CSAQueue q(MDS_SCRATCHFILE, 999);
    uint8_t* raw = nullptr;
    fib.MakeChunk(&raw, &q);
    // `MakeChunk` allocated the buffer because `raw` was null; the guard frees it.
    rec::ChunkPtr guard(raw);
    // Without a terminator `find` returns `npos`, which is far above 79, so a text filling all 80
    // bytes fails here too.
    EXPECT_LE(std::string(reinterpret_cast<const char*>(raw), 80).find('\0'), 79u);
    EXPECT_EQ(raw[79], 0);
}

TEST(FileInformationBlock, SavingStampsCreatedThenModified)
{
    test::TempDir dir;
    CUser u("Ann Lee", "AL", "", 1);
    // The flag of the saving user is copied into the document, so it should come back from the
    // file as 3.
    u.SetSaveFlag(3);
    CTestDoc doc;
    doc.Initialize();
    // Overwritten by the first save, which shows that a new document takes its creator from the
    // user passed in and not from what was set before.
    doc.GetCreated().SetUserName("nobody");
    doc.SaveToFile(dir.File("A.P"), nullptr, &u);
    EXPECT_EQ(doc.GetCreated().GetUserName(), "Ann Lee");
    EXPECT_EQ(doc.GetModified().GetUserName(), "");
    EXPECT_EQ(doc.GetSavedFlag(), 3);
    CUser v("Bo", "B", "", 1);
    doc.SaveToFile(dir.File("B.P"), nullptr, &v); // read or written before: the modified stamp
    EXPECT_EQ(doc.GetCreated().GetUserName(), "Ann Lee");
    EXPECT_EQ(doc.GetModified().GetUserName(), "Bo");
    auto back = LoadDoc(dir.File("B.P"));
    EXPECT_EQ(back->GetModified().GetUserInitials(), "B");
    EXPECT_EQ(back->GetSavedFlag(), 0); // Bo's save flag
    EXPECT_EQ(LoadDoc(dir.File("A.P"))->GetSavedFlag(), 3);

    // Without a user both stamps and the saved flag stay.
    doc.SetSavedFlag(5);
    // The time is compared as well as the flag, because a save without a user must not even
    // refresh the stamp.
    int64_t t = doc.GetModified().GetTime();
    doc.SaveToFile(dir.File("C.P"));
    EXPECT_EQ(doc.GetModified().GetTime(), t);
    EXPECT_EQ(LoadDoc(dir.File("C.P"))->GetSavedFlag(), 5);
}

TEST(CompanionFiles, NamesFromTheLastCharacter)
{
    struct Case {
        const char* file;
        const char* defaults;
        const char* notes;
        const char* log;
        const char* warnings;
    } cases[] = {
        {"/data/WHEAT.00D", "/data/WHEAT.00P", "/data/WHEAT.00T", "/data/WHEAT.00L", "/data/WHEAT.00W"},
        {"/sys/VELTRANE.SYS", "/sys/VELTRANE.SYP", "/sys/VELTRANE.NOT", "/sys/VELTRANE.SYL",
         "/sys/VELTRANE.SYW"},
        {"/x/A.PRJ", "/x/A.PRP", "", "/x/A.PRL", "/x/A.PRW"},
        {"ABCD", "ABCP", "ABCT", "ABCL", "ABCW"},
        {"abc.10d", "abc.10P", "abc.10T", "abc.10L", "abc.10W"},
        {"ABC", "", "", "", ""},
    };
    // Usually the last character is replaced by P, T, L or W, in upper case even after a
    // lower-case original, and no dot is needed: "ABCD" gives "ABCP". A system file has its notes
    // under .NOT and a project has none. A name of three characters is too short and gives empty
    // names.
    for (const auto& c : cases) {
        EXPECT_EQ(CFIB::GetDefaultsFileName(c.file), c.defaults) << c.file;
        EXPECT_EQ(CFIB::GetNotesFileName(c.file), c.notes) << c.file;
        EXPECT_EQ(CFIB::GetLogFileName(c.file), c.log) << c.file;
        EXPECT_EQ(CFIB::GetObjWarnFileName(c.file), c.warnings) << c.file;
    }
}

TEST(CompanionFiles, StringListsAndNotes)
{
    test::TempDir dir;
    std::string notes = dir.File("N.00T");
    CFIB::WriteStringListToSiblingFile(notes, {"line one\n", "line two\n", std::string(20, 'x')});
    CStringList read;
    CFIB::ReadStringListFromSiblingFile(read, notes, 12); // pieces of at most 10 bytes
    // The two lines of 9 bytes fit in one piece each, while the 20 characters without a line end
    // are split into 10 and 10.
    EXPECT_EQ(read, (CStringList{"line one\n", "line two\n", std::string(10, 'x'), std::string(10, 'x')}));
    CStringList none;
    // A companion that does not exist is normal: the list stays empty and nothing is reported.
    CFIB::ReadStringListFromSiblingFile(none, dir.File("MISSING.00T"), 512);
    EXPECT_TRUE(none.empty());

    test::ScriptedHooks hooks;
    CTestDoc doc;
    doc.Initialize();
    doc.SaveToFile(dir.File("DOC.00D"));
    // A source that cannot be found brings up a message, yet the document still gets its notes
    // file. The second call, with a source that exists, must then fill that file with a copy.
    doc.CreateNotesFile(dir.File("NOSUCH.00T"));
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("not found."), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir.File("DOC.00T")));
    doc.CreateNotesFile(notes);
    EXPECT_EQ(test::ReadFileBytes(dir.File("DOC.00T")), "line one\nline two\n" + std::string(20, 'x'));
}

TEST(SafeSave, AFailedSaveLeavesThePreviousFileAndNoLeftovers)
{
    test::TempDir dir;
    std::string path = dir.File("KEEP.P");
    auto doc = MakeDoc();
    doc->SaveToFile(path);
    std::string before = test::ReadFileBytes(path);
    std::string name = doc->GetFileName();

    doc->value = 7;
    // Set after a good save, so there is an earlier file to preserve; the changed value would
    // reveal an overwrite.
    doc->failWhileSaving = true;
    try {
        doc->SaveToFile(path);
        FAIL() << "the save should fail";
    } catch (const CExtFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
        // The error must name the file the user asked for, not a temporary one used during the
        // save.
        EXPECT_EQ(e.m_sExtInfo, path);
    }
    EXPECT_EQ(test::ReadFileBytes(path), before);
    // The document still carries the name it had, so a later save goes to the same place.
    EXPECT_EQ(doc->GetFileName(), name);
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++files;
    // Only the old file may be left in the directory; a second one would be a temporary file not
    // cleaned up.
    EXPECT_EQ(files, 1u);
}

TEST(SafeSave, SavingKeepsTheTargetsPermissions)
{
    test::TempDir dir;
    std::string path = dir.File("PERM.P");
    auto doc = MakeDoc();
    doc->SaveToFile(path);
    // A mode set explicitly, so that the second save has something to carry over to the file it
    // leaves behind.
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    doc->SaveToFile(path);
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0640));
}

// --- damaged files ---------------------------------------------------------------------------

struct Damage {
    const char* what;
    // Edits the bytes of a valid file in memory, so each case differs from a good file only in its
    // own damage.
    std::function<void(std::string&)> change;
    // The cause expected in the exception: `endOfFile` where the data run out, the FE_ codes where
    // the contents contradict themselves.
    int32_t cause;
};

void PutI32At(std::string& b, size_t off, int32_t v)
{
    // Neither this nor `I32At` checks bounds, so the offset must leave four bytes inside the
    // string.
    rec::PutI32(reinterpret_cast<uint8_t*>(b.data()), off, v);
}

int32_t I32At(const std::string& b, size_t off)
{
    return rec::GetI32(reinterpret_cast<const uint8_t*>(b.data()), off);
}

// Offset of the first nested record head with this structure identifier.
size_t HeadOf(const std::string& b, int32_t sid)
{
    // Offset 252 holds the size of the top record, and the first nested head comes right after it.
    size_t pos = size_t(I32At(b, 252));
    while (pos + 16 <= b.size()) {
        if (I32At(b, pos) == sid)
            return pos;
        // A head is four integers: structure identifier, key, entry count and entry size. With
        // three names of 80 bytes the step is 16 + 240 = 256, so in a `MakeDoc` file the weights
        // follow at 344 + 256 = 600.
        pos += 16 + size_t(I32At(b, pos + 8)) * size_t(I32At(b, pos + 12));
    }
    // Returning 0 lets the caller go on, but the test is already marked as failed.
    ADD_FAILURE() << "no record " << sid;
    return 0;
}

TEST(DamagedFile, EveryDamageGivesAFileErrorNamingTheFile)
{
    test::TempDir dir;
    auto doc = MakeDoc();
    std::string good = dir.File("GOOD.P");
    doc->SaveToFile(good);
    const std::string bytes = test::ReadFileBytes(good);

    const Damage cases[] = {
        {"shorter than the information block", [](std::string& b) { b.resize(100); }, FE_NOT_KEST_FILE},
        {"type code 0", [](std::string& b) { PutI32At(b, 80, 0); }, FE_NOT_KEST_FILE},
        {"type code 1008", [](std::string& b) { PutI32At(b, 80, 1008); }, FE_NOT_KEST_FILE},
        {"header size below 260", [](std::string& b) { PutI32At(b, 252, 100); }, FE_NOT_KEST_FILE},
        {"header size past the end", [](std::string& b) { PutI32At(b, 252, 1 << 30); }, FE_NOT_KEST_FILE},
        {"ends inside a payload", [](std::string& b) { b.resize(b.size() - 3); }, CFileException::endOfFile},
        {"ends inside a head", [](std::string& b) { b.resize(size_t(I32At(b, 252)) + 8); },
         CFileException::endOfFile},
        {"huge entry count", [](std::string& b) { PutI32At(b, HeadOf(b, SID_NAME) + 8, 0x7FFFFFFF); },
         CFileException::endOfFile},
        {"huge entry size", [](std::string& b) { PutI32At(b, HeadOf(b, SID_NAME) + 12, 0x7FFFFFFF); },
         CFileException::endOfFile},
        {"negative count", [](std::string& b) { PutI32At(b, HeadOf(b, SID_NAME) + 8, -1); },
         FE_NOT_KEST_FILE},
        {"negative size", [](std::string& b) { PutI32At(b, HeadOf(b, SID_LONGS) + 12, -4); },
         FE_NOT_KEST_FILE},
        {"structure id 0 in the file", [](std::string& b) { PutI32At(b, HeadOf(b, SID_WEIGHT), 0); },
         FE_NOT_KEST_FILE},
        {"record missing (key changed)", [](std::string& b) { PutI32At(b, 260 + 4, 4711); },
         FE_INVALID_SA_LINK},
        {"owner and record disagree on the count", [](std::string& b) { PutI32At(b, 292 + 8, 2); },
         FE_NOT_KEST_FILE},
        {"names list holding users",
         [](std::string& b) {
             // The identifier is changed in the owner's head and in the record, so the link still
             // matches and only the kind of entry is wrong for a list of names.
             PutI32At(b, 260, SID_USER);
             PutI32At(b, HeadOf(b, SID_NAME), SID_USER);
         },
         FE_NOT_KEST_FILE},
        {"entry size a class does not read",
         [](std::string& b) {
             // One weight record of 12 bytes announced as three of 4 bytes.
             size_t h = HeadOf(b, SID_WEIGHT);
             // 3 x 4 is the same 12 bytes as before, so the file length still fits. Both heads get
             // the new numbers, which leaves the entry size as the only thing to refuse.
             PutI32At(b, h + 8, 3);
             PutI32At(b, h + 12, 4);
             PutI32At(b, 276 + 8, 3);
             PutI32At(b, 276 + 12, 4);
         },
         FE_NOT_KEST_FILE},
        {"integer record with entry size 2",
         [](std::string& b) {
             size_t h = HeadOf(b, SID_LONGS);
             // Again the same payload, 6 x 2 = 12 bytes, announced alike in both heads.
             PutI32At(b, h + 8, 6);
             PutI32At(b, h + 12, 2);
             PutI32At(b, 292 + 8, 6);
             PutI32At(b, 292 + 12, 2);
         },
         FE_NOT_KEST_FILE},
        {"a directory that contains itself",
         [](std::string& b) {
             // The first directory entry record: its sub-directory head points back at the list
             // that holds it, which would never end.
             size_t h = HeadOf(b, SID_DIRENTRY);
             // The sub-directory head, at offset 96 of the entry, gets the key and the count of
             // the list that contains it. Each single head looks valid, so only a check on the
             // nesting or on reuse of a record can end the load.
             int32_t key = I32At(b, h + 4);
             size_t entry = h + 16;
             PutI32At(b, entry + 96 + 0, SID_DIRENTRY);
             PutI32At(b, entry + 96 + 4, key);
             PutI32At(b, entry + 96 + 8, I32At(b, h + 8));
             PutI32At(b, entry + 96 + 12, 112);
         },
         FE_NOT_KEST_FILE},
        {"field value of another size than announced",
         [](std::string& b) {
             size_t h = HeadOf(b, SID_DIRENTRYFIELD);
             // The changed number lies at offset 84 of the first field, behind the 16-byte head of
             // its list; the record that holds the value is left as it was.
             PutI32At(b, h + 16 + 84, 999);
         },
         FE_NOT_KEST_FILE},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so damages do not add up.
        std::string b = bytes;
        c.change(b);
        std::string path = dir.File("BAD.P");
        test::WriteFileBytes(path, b);
        auto fresh = std::make_unique<CTestDoc>();
        fresh->Initialize();
        // Besides its cause, each error must carry the path. An exception of another type, such as
        // a failed allocation, counts as a failure of its own.
        try {
            fresh->LoadFromFile(path);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const CExtFileException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << c.what;
            EXPECT_EQ(e.m_sExtInfo, path) << c.what;
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.what << ": " << e.what();
        }
    }
    // The good file still loads.
    ExpectSameDoc(*doc, *LoadDoc(good));
}

// A file cut after it was opened for reading: the records were checked against the length it
// had, so the short read itself must fail, naming the file, before any of its bytes are used.
TEST(DamagedFile, AFileCutAfterItWasOpenedFailsAtTheShortRead)
{
    test::TempDir dir;
    const std::string path = dir.File("CUT.P");
    MakeDoc()->SaveToFile(path);
    const std::string bytes = test::ReadFileBytes(path);
    // Found in the intact bytes; the third case cuts 50 bytes into the 240 bytes of names, behind
    // their 16-byte head.
    const size_t names = HeadOf(bytes, SID_NAME);
    const struct {
        const char* what;
        size_t keep;
    } cuts[] = {
        {"inside the last record", bytes.size() - 3},
        {"at the last byte", bytes.size() - 1},
        {"inside the names", names + 16 + 50},
        {"inside the top record", 300},
    };
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.what);
        // Restores the full length that the previous pass cut off.
        test::WriteFileBytes(path, bytes);
        CKestStdFile file;
        ASSERT_TRUE(file.Open(path, plat::CFile::modeRead | plat::CFile::shareDenyWrite));
        // The cut must come after `Open`; done earlier, it would be the ordinary short file of the
        // test above.
        std::filesystem::resize_file(path, c.keep);
        CTestDoc fresh;
        fresh.Initialize();
        try {
            file.LoadObject(&fresh, MDS_MEMORY, false);
            ADD_FAILURE() << "loaded";
        } catch (const CExtFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::endOfFile);
            EXPECT_EQ(e.m_sExtInfo, path);
        }
        // The document keeps no list that was not read whole.
        EXPECT_TRUE(fresh.floats.empty() || fresh.floats == MakeDoc()->floats);
        file.Close();
    }
}

// A list declaring far more records than the file holds is refused before its block is
// allocated: in an address space with room for less than that block, the load fails as a
// damaged file, not as an allocation.
TEST(DamagedFile, ARecordDeclaringMoreThanTheFileHoldsAllocatesNothing)
{
#ifdef VELTRANE_SANITIZED
    GTEST_SKIP() << "limits the address space, in which the address sanitizer cannot run";
#endif
    test::TempDir dir;
    const std::string path = dir.File("HUGE.P");
    MakeDoc()->SaveToFile(path);
    std::string bytes = test::ReadFileBytes(path);
    // 4,000,000 names of 80 bytes: 320 MB, in both the owner's head and the record's.
    constexpr int32_t kNames = 4000000;
    // Owner and record are given the same count, so the file cannot be refused for their
    // disagreement and the length check has to do it.
    PutI32At(bytes, 260 + 8, kNames);
    PutI32At(bytes, HeadOf(bytes, SID_NAME) + 8, kNames);
    test::WriteFileBytes(path, bytes);
    // Runs in the child process of EXPECT_EXIT, so the lowered limit does not touch the other
    // tests. Exit code 0 means the expected error, 1 that the file loaded, 2 another file error
    // and 3 any other exception, such as a failed allocation.
    auto body = [&] {
        size_t pages = 0;
        // The first number in statm is the size of the whole address space in pages.
        std::ifstream("/proc/self/statm") >> pages;
        rlimit r{};
        getrlimit(RLIMIT_AS, &r);
        // Leaves 64 MB above what is in use now: enough for ordinary work, but far less than the
        // 320 MB block.
        r.rlim_cur = pages * size_t(sysconf(_SC_PAGESIZE)) + (size_t(64) << 20);
        setrlimit(RLIMIT_AS, &r);
        int code = 0;
        try {
            CTestDoc fresh;
            fresh.Initialize();
            fresh.LoadFromFile(path);
            code = 1;
        } catch (const CExtFileException& e) {
            code = e.m_cause == CFileException::endOfFile && e.m_sExtInfo == path ? 0 : 2;
        } catch (...) {
            code = 3;
        }
        // Leaves at once, without running destructors or exit handlers in the limited address
        // space.
        std::_Exit(code);
    };
    EXPECT_EXIT(body(), ::testing::ExitedWithCode(0), "");
}

TEST(DamagedFile, DuplicateRecordsUseTheFirst)
{
    test::TempDir dir;
    CTestDoc doc;
    doc.Initialize();
    doc.ints = {1, 2};
    std::string path = dir.File("DUP.P");
    doc.SaveToFile(path);
    std::string b = test::ReadFileBytes(path);
    std::string rec = b.substr(CTestDoc::STRUCT_SIZE); // the one record: head and 8 bytes
    std::string second = rec;
    // Offset 16 is the first integer behind the head. The key stays the same, so two records
    // answer to one link and a value of 99 would show that the second was used.
    PutI32At(second, 16, 99);
    test::WriteFileBytes(path, b + second);
    auto back = LoadDoc(path);
    EXPECT_EQ(back->ints, (std::vector<int32_t>{1, 2}));
}

TEST(DamagedFile, WrongFileTypeForTheObject)
{
    test::TempDir dir;
    CUserDefs defs;
    defs.Initialize();
    std::string path = dir.File("USERDEFS.AB");
    // The file itself is valid; only its type does not fit the object that loads it.
    defs.SaveToFile(path);
    CSystem sys;
    sys.Initialize();
    try {
        sys.LoadFromFile(path);
        FAIL();
    } catch (const CExtFileException& e) {
        EXPECT_EQ(e.m_cause, FE_WRONG_FILE_TYPE);
        EXPECT_EQ(e.m_sExtInfo, path);
    }
    // The default set by `Initialize` is still there, so the type was refused before any field was
    // read into the object.
    EXPECT_EQ(sys.GetMissingValueRep("AsciiImport"), "m"); // untouched
}

TEST(DamagedFile, MissingFileIsAFileErrorNamingIt)
{
    test::TempDir dir;
    CTestDoc d;
    d.Initialize();
    try {
        d.LoadFromFile(dir.File("NONE.P"));
        FAIL();
    } catch (const CExtFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e.m_sExtInfo, dir.File("NONE.P"));
    }
    // Asking for the type code alone does not throw; 0 stands for no usable file.
    EXPECT_EQ(CKestStdFile::GetFileTypeCode(dir.File("NONE.P")), 0);
}

TEST(DamagedFile, ANamedPipeOrADeviceIsNoFile)
{
    // Opening these must neither block nor read: no type code, a file error naming the path.
    test::TempDir dir;
    const std::string fifo = dir.File("PIPE.P");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe to read would wait for a writer, and /dev/zero has no end. The directory is
    // the third path that is not a regular file.
    for (const std::string& path : {fifo, std::string("/dev/zero"), dir.path().string()}) {
        EXPECT_EQ(CKestStdFile::GetFileTypeCode(path), 0) << path;
        CTestDoc d;
        d.Initialize();
        try {
            d.LoadFromFile(path);
            ADD_FAILURE() << path;
        } catch (const CExtFileException& e) {
            // Loading reports these paths as access denied, while `ReadFIB` reports the pipe and
            // the directory as not being a native file.
            EXPECT_EQ(e.m_cause, CFileException::accessDenied) << path;
            EXPECT_EQ(e.m_sExtInfo, path);
        }
    }
}

TEST(NativeFile, AFileIsWritableOnlyWithAWriteBitAndNoOtherHolder)
{
    test::TempDir dir;
    const std::string path = dir.File("DOC.P");
    MakeDoc()->SaveToFile(path);
    EXPECT_TRUE(CKestStdFile::CanWrite(path));
    {
        // The block limits the life of the holder; its destruction closes the file, and the check
        // after the block succeeds again.
        plat::CFile holder;
        ASSERT_TRUE(holder.Open(path, plat::CFile::modeRead | plat::CFile::shareExclusive));
        EXPECT_FALSE(CKestStdFile::CanWrite(path)); // another holds it
    }
    EXPECT_TRUE(CKestStdFile::CanWrite(path));
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_FALSE(CKestStdFile::CanWrite(path)); // the superuser too keeps to the bits
    EXPECT_FALSE(CKestStdFile::CanWrite(dir.File("NONE.P")));

    test::ScriptedHooks hooks;
    // The answer given in the box is the return value: No refuses the read-only file, Yes accepts
    // it.
    hooks.AnswerNextBox(plat::IDNO);
    EXPECT_FALSE(CKestStdFile::AcceptReadOnly(path));
    hooks.AnswerNextBox(plat::IDYES);
    EXPECT_TRUE(CKestStdFile::AcceptReadOnly(path));
    ASSERT_EQ(hooks.boxes.size(), 2u);
    EXPECT_NE(hooks.boxes[0].text.find("'" + path + "' has already been opened"), std::string::npos);
}

TEST(DamagedFile, ReadingTheInformationBlockAloneNamesThePathOfEveryFailure)
{
    test::TempDir dir;
    const std::string good = dir.File("DOC.P");
    MakeDoc()->SaveToFile(good);
    const std::unique_ptr<CFIB> fib = CKestStdFile::ReadFIB(good);
    ASSERT_NE(fib, nullptr);
    EXPECT_EQ(fib->GetFileTypeCode(), FTC_DATADEFAULTS);

    const std::string fifo = dir.File("PIPE.P"), text = dir.File("TEXT.P");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The temporary stream is closed at the end of the statement, so the six bytes are in the file
    // before it is read. That is shorter than an information block.
    std::ofstream(text) << "1,2,3\n";
    const struct {
        std::string path;
        int32_t cause;
    } cases[] = {
        {dir.File("NONE.P"), CFileException::fileNotFound},
        {"", CFileException::fileNotFound},
        {dir.path().string(), FE_NOT_KEST_FILE},
        {fifo, FE_NOT_KEST_FILE}, // refused before it is opened, so nothing blocks
        {text, FE_NOT_KEST_FILE},
    };
    for (const auto& c : cases) {
        try {
            CKestStdFile::ReadFIB(c.path);
            ADD_FAILURE() << c.path;
        } catch (const CExtFileException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << c.path;
            EXPECT_EQ(e.m_sExtInfo, c.path);
        }
    }
}

namespace {

/// Gives the tree a chain of `nLevels` directories "d\\d\\..." below a top-level one, the deepest
/// holding a field, without going through paths.
void NestDirectories(CDirectory& dir, int32_t nLevels)
{
    dir.CreateDirectory("d");
    CDirEntry* e = dir.GetDirectoryHandle("d").GetEntry();
    // Counts from 1 because the top-level directory is the first level: 3 levels give "d\\d\\d".
    for (int32_t i = 1; i < nLevels; ++i) {
        e->GetSubEntries().push_back(std::make_unique<CDirEntry>("d"));
        // The entries live on the heap, so the pointer stays valid when a vector grows.
        e = e->GetSubEntries().back().get();
    }
    // The field stores the depth, so a reader that reaches the bottom can confirm that no level
    // was lost.
    e->SetItemInt("depth", nLevels);
}

} // namespace

TEST(SettingsTree, NestingDeeperThanAnyPathIsADamagedFile)
{
    test::TempDir dir;
    // The deepest allowed level, one more, and a depth far beyond. Saving accepts all three; the
    // limit is enforced on loading.
    for (int32_t nLevels : {MAX_DIRECTORY_DEPTH, MAX_DIRECTORY_DEPTH + 1, 5000}) {
        CTestDoc d;
        d.Initialize();
        NestDirectories(d.dir, nLevels);
        const std::string path = dir.File("DEEP.P");
        d.SaveToFile(path);
        CTestDoc back;
        back.Initialize();
        if (nLevels <= MAX_DIRECTORY_DEPTH) {
            back.LoadFromFile(path);
            // Builds the full path to the deepest entry, so the load is also checked through the
            // ordinary lookup by path.
            std::string deepest = "d";
            for (int32_t i = 1; i < nLevels; ++i)
                deepest += "\\d";
            int32_t n = 0;
            EXPECT_TRUE(back.dir.GetDirItemInt(deepest, "depth", n));
            EXPECT_EQ(n, nLevels);
        } else {
            try {
                back.LoadFromFile(path);
                ADD_FAILURE() << nLevels;
            } catch (const CExtFileException& e) {
                EXPECT_EQ(e.m_cause, FE_NOT_KEST_FILE) << nLevels;
                EXPECT_EQ(e.m_sExtInfo, path);
            }
        }
    }
}

TEST(SettingsTree, DeepTreesAreCopiedSizedAndFreedWithoutRecursion)
{
    // Far deeper than the stack could take one call per level.
    constexpr int32_t kLevels = 300000;
    auto tree = std::make_unique<CDirectory>();
    NestDirectories(*tree, kLevels);
    // The field's record, the 16-byte head of the list it stands in, and the integer's own record
    // of a 16-byte head and 4 bytes.
    const int32_t nField = CDirEntryField::STRUCT_SIZE + 16 + 4 + 16;
    // Each level adds one list head of 16 bytes and one entry. The 16 added and the 16 taken away
    // cancel out, leaving levels times (16 + entry size) plus the field.
    EXPECT_EQ(tree->GetChunkSize(false), 16 + int64_t{kLevels} * (16 + CDirEntry::STRUCT_SIZE) - 16 + nField);
    // Both ways of copying are used, since each must get by without a call per level.
    CDirectory copy(*tree);
    CDirectory assigned;
    assigned = copy;
    // Frees the original before the copy is walked: the destructor is exercised on the full depth,
    // and a copy sharing entries would not survive it.
    tree.reset();
    const CDirEntry* e = assigned.GetDirectoryHandle("d").GetEntry();
    int32_t nDepth = 1;
    // Walks down in a loop for the same reason; the count starts at 1 for the top-level entry.
    while (!e->GetSubEntries().empty()) {
        e = e->GetSubEntries().front().get();
        ++nDepth;
    }
    EXPECT_EQ(nDepth, kLevels);
    int32_t n = 0;
    EXPECT_TRUE(e->GetItemInt("depth", n));
    EXPECT_EQ(n, kLevels);
}

namespace {

/// A stored object that says it takes 1.5 GB in a file (never written).
class CHugeRecord : public CChunkable {
public:
    int64_t GetChunkSize(bool bOwnRecord) const override
    {
        // 3 x 2^29 is 1,610,612,736, which still fits in 32 signed bits, but two of them do not.
        return (bOwnRecord ? 16 : 0) + (int64_t(3) << 29);
    }
};

} // namespace

TEST(NativeFile, SizesPast2GBAreCountedIn64Bits)
{
    std::vector<std::unique_ptr<CHugeRecord>> list;
    list.push_back(std::make_unique<CHugeRecord>());
    list.push_back(std::make_unique<CHugeRecord>());
    // One list head plus two records with their own heads: 3,221,225,520 bytes, above the 32-bit
    // signed limit of 2,147,483,647.
    EXPECT_EQ(CChunkable::GetListChunkSize(list), 16 + 2 * (16 + (int64_t(3) << 29)));
    // Sums of the document classes go through the same 64-bit sizes.
    CTestDoc d;
    d.Initialize();
    EXPECT_EQ(d.GetChunkSize(true), int64_t(CTestDoc::STRUCT_SIZE));
}

namespace {

/// A document that says its file would take `claimed` bytes (never written).
class CClaimedSizeDoc : public CTestDoc {
public:
    int64_t claimed = 0;
    // Keeps both forms of the answer consistent: without its own record the size is smaller by
    // exactly that record.
    int64_t GetChunkSize(bool bOwn) const override { return bOwn ? claimed : claimed - STRUCT_SIZE; }
};

} // namespace

TEST(NativeFile, AFileLargerThanTheLayoutHoldsIsRefusedBeforeAnythingIsWritten)
{
    test::TempDir dir;
    const std::string path = dir.File("BIG.P");
    CTestDoc old;
    old.Initialize();
    old.value = 17;
    // An existing file at the target shows whether a refused save has touched it.
    old.SaveToFile(path);
    const std::string oldBytes = test::ReadFileBytes(path);

    // 2^32 + 344 would wrap to a plausible 344 in 32 bits.
    for (int64_t nClaimed : {CKestStdFile::MAX_FILE_SIZE + 1, (int64_t(1) << 32) + CTestDoc::STRUCT_SIZE,
                             int64_t(3) << 31, int64_t(1) << 40}) {
        CClaimedSizeDoc big;
        big.Initialize();
        // In 32 bits 3 x 2^31 would turn negative and 2^40 would become 0, so both could slip past
        // a narrower comparison. The first value, one byte over the limit, tests the boundary
        // itself.
        big.claimed = nClaimed;
        try {
            big.SaveToFile(path);
            ADD_FAILURE() << nClaimed;
        } catch (const CExtFileException& e) {
            EXPECT_EQ(e.m_cause, FE_FILE_TOO_LARGE) << nClaimed;
            EXPECT_EQ(e.m_sExtInfo, path);
        }
        EXPECT_EQ(test::ReadFileBytes(path), oldBytes) << nClaimed;
        int nFiles = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
            ++nFiles;
        EXPECT_EQ(nFiles, 1) << nClaimed;

        // The writer itself refuses before its first byte.
        const std::string raw = dir.File("RAW.P");
        {
            // Goes round `SaveToFile` and its own handling of the target. Creating the file leaves
            // it empty, and it must still be empty after the refusal.
            CKestStdFile f(raw, plat::CFile::modeCreate | plat::CFile::modeReadWrite);
            EXPECT_THROW(f.SaveObject(&big, false), CExtFileException);
            f.Close();
        }
        EXPECT_EQ(std::filesystem::file_size(raw), 0u);
        // Removed so that the next pass again finds a single file in the directory.
        std::filesystem::remove(raw);
    }
    std::string text;
    EXPECT_STREQ(FileExceptionCause2Str(FE_FILE_TOO_LARGE, text),
                 "The file would be larger than 2 GB, more than a Veltrane file can hold");

    // The largest file the layout holds passes the check.
    CClaimedSizeDoc largest;
    largest.Initialize();
    largest.claimed = CKestStdFile::MAX_FILE_SIZE;
    // The limit itself is allowed. Only the check is called, since a real save would have to
    // produce a file of that size.
    EXPECT_NO_THROW(CKestStdFile::CheckSavedSize(largest));
    auto back = LoadDoc(path);
    EXPECT_EQ(back->value, 17);
}

TEST(NativeFile, OlderNameRecordsAndSingleByteTexts)
{
    // A file of format 13 holds names of 16 units in 32-byte records.
    test::TempDir dir;
    CTestDoc doc;
    doc.Initialize();
    doc.SetCode(FTC_DATA);
    // Saved under the older format number, so that the reader meets the shorter records in the
    // kind of file where they belong.
    doc.SetFormatNumber(13);
    doc.names.push_back(std::make_unique<CName>("Old name"));
    doc.dir.CreateDirectory("S");
    doc.dir.SetDirItemStr("S", "sText", "Cafe");
    std::string path = dir.File("OLD.00D");
    doc.SaveToFile(path);
    std::string b = test::ReadFileBytes(path);
    // Rewrite the name record to the older 32-byte form.
    size_t h = HeadOf(b, SID_NAME);
    // Keeps the first 32 of the 80 bytes of the name, 16 units of two bytes, and drops the other
    // 48. "Old name" has 8 characters and loses nothing.
    std::string older = b.substr(0, h + 16) + b.substr(h + 16, 32) + b.substr(h + 16 + 80);
    PutI32At(older, h + 12, 32);
    // The owner's head has to announce the new size too, or the file would be refused because the
    // two disagree.
    PutI32At(older, 260 + 12, 32);
    // The text block in single bytes: "Caf\xE9" as older versions kept it.
    size_t v = HeadOf(older, SID_BYTES);
    // Replaces the "e" of "Cafe", the fourth byte behind the head. A lone 0xE9 is not valid UTF-8,
    // so the reader has to take the text as single bytes and return the two-byte form.
    older[v + 16 + 3] = '\xE9';
    test::WriteFileBytes(path, older);

    auto back = LoadDoc(path);
    ASSERT_EQ(back->names.size(), 1u);
    EXPECT_EQ(back->names.front()->GetName(), "Old name");
    std::string s;
    EXPECT_TRUE(back->dir.GetDirItemStr("S", "sText", s));
    EXPECT_EQ(s, "Caf\xC3\xA9");
}

// A document whose float values live where the storage mode of the load says: in memory, in a
// scratch file, or in place in the native file it was loaded from.
class CValuesDoc : public CFIB {
public:
    // The information block of 260 bytes and one list head.
    static constexpr int32_t STRUCT_SIZE = 276;
    std::vector<float> mem;
    std::unique_ptr<plat::CFile> scratch;
    std::string scratchName;
    // Shared with the load that set it, so the file stays open after the loading object has gone.
    // `offset` is the place of the first float in it.
    std::shared_ptr<CKestFile> file;
    int64_t offset = 0;
    int32_t count = 0;

    ~CValuesDoc() override
    {
        // The scratch file is closed before its name is removed from the disk.
        scratch.reset();
        if (!scratchName.empty())
            std::filesystem::remove(scratchName);
    }
    void Initialize() override
    {
        CFIB::Initialize();
        SetFileTypeCode(FTC_DATADEFAULTS);
    }
    int32_t GetStructSize() const override { return STRUCT_SIZE; }
    int64_t GetChunkSize(bool bOwn) const override
    {
        // Does not depend on where the values live: the record has the same length in all three
        // modes.
        return (bOwn ? STRUCT_SIZE : 0) + (count ? 16 + 4 * count : 0);
    }
    void MakeChunk(uint8_t** pp, CSAQueue* q) override
    {
        if (!*pp)
            *pp = rec::AllocZeroed(STRUCT_SIZE);
        CFIB::MakeChunk(pp, q);
        if (!count)
            return;
        rec::SRecordHead h{SID_FLOATS, q->NextKey(), count, 4};
        rec::PutHead(*pp, 260, h);
        // The values are in one of three places, and the item has to read them from there. The
        // direct item gets the addresses of `file` and `offset`, so that a save can point the
        // document at the file just written.
        if (file)
            q->Push(std::make_unique<CSADirectBufQItem>(h, &file, &offset));
        else if (scratch)
            q->Push(std::make_unique<CSAScratchBufQItem>(h, scratch.get(), 0));
        else
            q->Push(std::make_unique<CSAMemBufQItem<float>>(h, &mem));
    }
    void UseChunk(const uint8_t* p, CSAQueue* q) override
    {
        CFIB::UseChunk(p, q);
        rec::SRecordHead h = rec::GetHead(p, 260);
        // Set in every mode, including 0 for an empty list, because `Values` and `MakeChunk` rely
        // on it.
        count = h.nNumEntries;
        if (h.IsEmpty())
            return;
        if (q->GetMode() == MDS_MEMORY) {
            q->Push(std::make_unique<CSAMemBufQItem<float>>(h, &mem));
        } else if (q->GetMode() == MDS_SCRATCHFILE) {
            // The name comes with a file already created, which is then opened for this document
            // alone; the destructor removes it.
            scratchName = CKestFile::MakeTempFileName(true);
            scratch = std::make_unique<plat::CFile>(scratchName,
                                                    plat::CFile::modeReadWrite | plat::CFile::shareExclusive);
            q->Push(std::make_unique<CSAScratchBufQItem>(h, scratch.get(), 0));
        } else {
            // Nothing is copied in this mode: the document only learns which file holds its values
            // and where they begin.
            q->Push(std::make_unique<CSADirectBufQItem>(h, &file, &offset));
        }
    }
    std::vector<float> Values()
    {
        // Memory is the answer when it holds values, and also for an empty document that has
        // neither a scratch nor a native file.
        if (!mem.empty() || (!scratch && !file))
            return mem;
        plat::CFile& f = file ? static_cast<plat::CFile&>(*file) : *scratch;
        std::vector<uint8_t> b(size_t(count) * 4);
        // In the scratch file the values start at 0, in the native file behind the records that
        // precede them.
        f.Seek(file ? offset : 0, plat::CFile::begin);
        EXPECT_EQ(f.Read(b.data(), b.size()), b.size());
        std::vector<float> v(static_cast<size_t>(count));
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = rec::GetF32(b.data(), 4 * i);
        return v;
    }
};

TEST(NativeFile, ValuesReadInPlaceFollowTheDocumentToItsNewFile)
{
    test::TempDir dir;
    const std::vector<float> values{1.0f, 2.5f, -3.0f, 4.0f};
    CValuesDoc doc;
    doc.Initialize();
    doc.mem = values;
    doc.count = 4;
    std::string first = dir.File("FIRST.P");
    doc.SaveToFile(first);

    CValuesDoc inPlace;
    inPlace.Initialize();
    {
        CKestStdFile f(first, plat::CFile::modeRead | plat::CFile::shareDenyWrite);
        // MDS_DATAFILE asks for the values to stay in the file instead of being loaded.
        f.LoadObject(&inPlace, MDS_DATAFILE, false);
        EXPECT_FALSE(f.IsDuplicated());
    } // the file object goes; the document keeps its shared duplicate
    ASSERT_NE(inPlace.file, nullptr);
    // 276 bytes of top record and a 16-byte head put the first float at 292.
    EXPECT_EQ(inPlace.offset, CValuesDoc::STRUCT_SIZE + 16);
    EXPECT_EQ(inPlace.Values(), values);

    std::string second = dir.File("SECOND.P");
    inPlace.SaveToFile(second);
    // With the first file gone, the values can only come from the second, so the save must have
    // moved the document over to it.
    std::filesystem::remove(first);
    EXPECT_EQ(inPlace.Values(), values);                            // now read from the file just written
    EXPECT_EQ(inPlace.file->GetFilePath(), plat::FullPath(second)); // its name, not the new file's
    // 276 + 16 + 4 floats of 4 bytes make 308.
    EXPECT_EQ(test::ReadFileBytes(second).size(), size_t(CValuesDoc::STRUCT_SIZE + 16 + 16));
    // The target is also the source of the values, so they must have been read before the old
    // contents are given up.
    inPlace.SaveToFile(second); // saving over the file it reads from loses nothing
    EXPECT_EQ(inPlace.Values(), values);

    CValuesDoc scratch;
    scratch.Initialize();
    // Loaded without naming a mode, the document ends up with a scratch file, as the next check
    // requires.
    scratch.LoadFromFile(second);
    ASSERT_NE(scratch.scratch, nullptr);
    EXPECT_EQ(scratch.Values(), values);
    std::string third = dir.File("THIRD.P");
    // Saves from the scratch file; reading the result into memory closes the round through all
    // three places.
    scratch.SaveToFile(third);
    CValuesDoc mem;
    mem.Initialize();
    {
        CKestStdFile f(third, plat::CFile::modeRead | plat::CFile::shareDenyWrite);
        f.LoadObject(&mem, MDS_MEMORY, false);
    }
    EXPECT_EQ(mem.mem, values);
}

TEST(NativeFile, ExtractObjectInfoFallsBackForForeignFiles)
{
    test::TempDir dir;
    std::string path = dir.File("JUNK.00D");
    // Long enough for a whole information block, so what gives the file away is its contents and
    // not its length.
    test::WriteFileBytes(path, std::string(300, 'j'));
    CKestStdFile f(path, plat::CFile::modeRead | plat::CFile::shareDenyWrite);
    EXPECT_EQ(f.ExtractObjectInfo(2), (std::vector<std::string>{"(File information unavailable)"}));
}

TEST(NativeFile, ExtractObjectInfoOfATypeWithoutAClassFallsBackWithoutAFailedCheck)
{
    // The fuzz input: a native file of a result type, whose class this library does not have.
    test::ScriptedHooks hooks;
    const std::string path =
        std::string(VELTRANE_SOURCE_DIR) + "/tests/store/data/fuzz/native_file/type_code_without_class.bin";
    const int32_t code = CKestStdFile::GetFileTypeCode(path);
    EXPECT_EQ(code, FTC_RES_PCA);
    // The type code is valid but no class is registered for it. Creating an object would raise an
    // internal error, so the class has to be looked up first; the empty error text at the end
    // confirms it.
    EXPECT_FALSE(CQORAStdFile::HasFileableClass(code));
    EXPECT_TRUE(CQORAStdFile::HasFileableClass(FTC_SYSTEM));
    CKestStdFile f(path, plat::CFile::modeRead | plat::CFile::shareDenyWrite);
    EXPECT_EQ(f.ExtractObjectInfo(1), (std::vector<std::string>{"(File information unavailable)"}));
    EXPECT_EQ(hooks.LastInternalError(), "");
}

TEST(NativeFile, ExtractObjectInfoOfASystemFile)
{
    test::TempDir dir;
    CSystem sys;
    sys.Initialize();
    CUser admin("Supervisor", "SV", "", 0);
    std::string path = dir.File("VELTRANE.SYS");
    sys.SaveToFile(path, nullptr, &admin);
    CKestStdFile f(path, plat::CFile::modeRead | plat::CFile::shareDenyWrite);
    auto lines = f.ExtractObjectInfo(3);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "System Name: VELTRANE");
    EXPECT_EQ(lines[2], "Creator:     Supervisor");
    EXPECT_EQ(lines[4], " ");
    // What a class adds about itself comes after the common lines; a system file has nothing to
    // add and shows this placeholder.
    EXPECT_EQ(lines[5], "(No specific info)");
}

TEST(Factories, StructureIdentifiersAndFileTypes)
{
    test::ScriptedHooks hooks;
    for (int32_t sid : {12, 17, 18, 19, 20, 22, 24, 28, 29, 30, 31, 32, 34})
        EXPECT_TRUE(IsStructIDRegistered(sid)) << sid;
    for (int32_t sid : {0, 1, 2, 3, 21, 25, 38, 1000, -1})
        EXPECT_FALSE(IsStructIDRegistered(sid)) << sid;
    // An identifier without an entry in the table cannot be registered either; the attempt is
    // reported as an internal error.
    EXPECT_THROW(RegisterStructFactory(21, nullptr), CInternErrException);
    EXPECT_NE(dynamic_cast<CSystem*>(CQORAStdFile::NewFileableObject(FTC_SYSTEM).get()), nullptr);
    EXPECT_NE(dynamic_cast<CUserDefs*>(CQORAStdFile::NewFileableObject(FTC_USERDEFAULTS).get()), nullptr);
    // A project has a type code but no class here, so asking for one is an error and not a null
    // result.
    EXPECT_THROW(CQORAStdFile::NewFileableObject(FTC_PROJECT), CInternErrException);
    EXPECT_TRUE(IsValidFileTypeCode(1070));
    EXPECT_FALSE(IsValidFileTypeCode(1008));
    EXPECT_TRUE(IsResultFileType(1051));
    EXPECT_FALSE(IsDataFileType(1010));
}

TEST(Factories, FileTypeKindsAtTheEdgesOfTheirRanges)
{
    // The codes sit on both sides of the range ends: 1007 is still data and 1008 is not, 1063 is
    // and 1064 is not. Every design code listed is a data code as well, but 1000 and 1070 are data
    // without a design.
    const struct {
        int32_t code;
        bool data, design, result;
    } cases[] = {
        {999, false, false, false},  {1000, true, false, false},  {1001, true, true, false},
        {1007, true, true, false},   {1008, false, false, false}, {1010, false, false, true},
        {1013, false, false, false}, {1044, false, false, true},  {1051, false, false, true},
        {1052, false, false, false}, {1059, false, false, false}, {1060, true, true, false},
        {1063, true, true, false},   {1064, false, false, false}, {1070, true, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsDataFileType(c.code), c.data) << c.code;
        EXPECT_EQ(IsDesignFileType(c.code), c.design) << c.code;
        EXPECT_EQ(IsResultFileType(c.code), c.result) << c.code;
    }
}

TEST(KestFile, PathsAndTemporaryNames)
{
    // The directory keeps its trailing slash and the extension its dot, so the parts can be joined
    // again by plain concatenation.
    EXPECT_EQ(CKestFile::SplitDirectory("/data/x/WHEAT.00D"), "/data/x/");
    EXPECT_EQ(CKestFile::SplitName("/data/x/WHEAT.00D"), "WHEAT.00D");
    EXPECT_EQ(CKestFile::SplitTitle("/data/x/WHEAT.00D"), "WHEAT");
    EXPECT_EQ(CKestFile::SplitExtension("/data/x/WHEAT.00D"), ".00D");
    EXPECT_EQ(CKestFile::SplitDirectory(""), "");
    // With false only an unused name is returned. With true the file is created as well, readable
    // and writable by its owner alone, and the caller has to remove it.
    std::string gone = CKestFile::MakeTempFileName(false);
    ASSERT_FALSE(gone.empty());
    EXPECT_FALSE(CKestFile::FileExists(gone));
    std::string kept = CKestFile::MakeTempFileName(true);
    EXPECT_TRUE(CKestFile::FileExists(kept));
    EXPECT_EQ(std::filesystem::status(kept).permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0600));
    std::filesystem::remove(kept);
}

} // namespace
