// The stored image of sets in native files (current and older layouts, golden bytes, long texts)
// and their archive form.

#include "base/Codes.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "sets/Set.h"
#include "store/KestStdFile.h"
#include "store/Record.h"
#include "support/TempDir.h"

#include "SetTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <memory>

using settest::SetTerms;
using settest::T;
using settest::Tags;
using settest::Terms;

namespace {

/// A document holding one list of sets (head at 260), as a data table holds its set lists.
class CSetDoc : public CFIB {
public:
    // The list head starts at byte 260 and takes 16 bytes, so the document's image ends at 276.
    static constexpr int32_t STRUCT_SIZE = 276;

    // The document owns its sets. Their order here is their order in the file, which the
    // round-trip tests rely on when they pair both lists.
    std::list<std::unique_ptr<CSet>> sets;

    void Initialize() override
    {
        CFIB::Initialize();
        SetFileTypeCode(FTC_DATADEFAULTS);
    }
    int32_t GetStructSize() const override { return STRUCT_SIZE; }
    // The sets' records are counted whether or not bOwn is set; bOwn adds the 276 bytes of the
    // document's own image. SaveAndLoad compares the sum with the real file size, so a change to
    // what MakeChunk writes must be matched here.
    int64_t GetChunkSize(bool bOwn) const override
    {
        return (bOwn ? STRUCT_SIZE : 0) + GetListChunkSize(sets);
    }
    void MakeChunk(uint8_t** pp, CSAQueue* q) override
    {
        // A buffer handed in by the caller is kept. Otherwise the block is made at its full 276
        // bytes before the base class gets it, so that the list head at 260 has room.
        if (!*pp) {
            *pp = rec::AllocZeroed(STRUCT_SIZE);
        }
        CFIB::MakeChunk(pp, q);
        SaveListHead(*q, *pp, 260, SID_SET, sets, SET_STRUCT_SIZE);
    }
    void UseChunk(const uint8_t* p, CSAQueue* q) override
    {
        CFIB::UseChunk(p, q);
        // The offset must be the one used in MakeChunk, 260, or the sets' head would be read from
        // other bytes.
        LoadListHead(*q, p, 260, sets);
    }
};

// Terms are lists of 1-based positions among the members, each closed by a 0, not member numbers.
// With "1-3,8" the term 1, 4, 0 joins the members 1 and 8. The members therefore have to be there
// before the terms mean anything.
CSet MakeSet(const char* name, int32_t type, int32_t flag, const char* members,
             std::initializer_list<uint32_t> terms)
{
    CSet s(members);
    s.SetSetType(type);
    s.SetSetName(name);
    s.SetSpectraFlag(flag);
    SetTerms(s, terms);
    return s;
}

/// Every other number from 1: a text of far more than 5000 characters.
CSet LongSet(int32_t nLast)
{
    CSet s;
    // The step of 2 keeps neighbours from joining, so each number stays an interval of its own.
    // LongSet(20000) has 10000 intervals, and its text would need 44445 digits and 9999 commas.
    for (int32_t n = 1; n <= nLast; n += 2) {
        s.Add(n);
    }
    return s;
}

/// The set of a text, parsed without the typed-text check.
CSet Parsed(const char* text)
{
    // Gives the damage tests an expected set for texts such as "10000000-10000002", whose numbers
    // are longer than the 7 digits of typed text.
    CSet s;
    s.BuildParseTree(text);
    return s;
}

// Compares field by field because == does not cover the name: the stored-text cases below read a
// set named X and still expect it to equal an unnamed one.
void ExpectSameSet(const CSet& a, const CSet& b)
{
    EXPECT_EQ(a.GetSetName(), b.GetSetName());
    EXPECT_EQ(a.GetSetType(), b.GetSetType());
    EXPECT_EQ(a.GetSpectraFlag(), b.GetSpectraFlag());
    EXPECT_EQ(a.GetIntervalString(), b.GetIntervalString());
    EXPECT_EQ(Terms(a), Terms(b));
}

// Writes the document, then reads it into a second, freshly initialized one, so that nothing in
// the result can come from the first document's memory.
std::unique_ptr<CSetDoc> SaveAndLoad(CSetDoc& doc, const std::string& path)
{
    doc.SaveToFile(path);
    // Ties the computed size to the written one: a record that is counted but not written, or the
    // reverse, shows up here before the contents are compared.
    EXPECT_EQ(static_cast<int64_t>(test::ReadFileBytes(path).size()), doc.GetChunkSize(true));
    auto back = std::make_unique<CSetDoc>();
    back->Initialize();
    back->LoadFromFile(path);
    return back;
}

// The test framework builds a new fixture for each test, so the recorded internal errors and the
// directory do not carry over from one test to the next.
class SetImage : public ::testing::Test {
protected:
    test::ScriptedHooks hooks;
    test::TempDir dir;
};

// Pins the current layout of a set's 5136 bytes: name at 0 in 40 two-byte characters, type at 80,
// spectra flag at 84, term head at 88, interval text at 104 in 5000 bytes, and the head of the
// interval record at 5104. A failure here means that files already stored would be read
// differently.
TEST_F(SetImage, GoldenBytesOfOneImage)
{
    CSet s = MakeSet("Wave", SET_ANYVARS, 1, "1-10,15", {1, 2, 0, 3, 3, 0});
    CSAQueue queue(MDS_SCRATCHFILE, CFIB::DEFAULT_FORMAT_NUMBER);
    uint8_t* raw = nullptr;
    s.MakeChunk(&raw, &queue);
    // Takes over the buffer before the assertion, since a failing ASSERT returns from the test at
    // once.
    rec::ChunkPtr chunk(raw);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(s.GetStructSize(), 5136);

    std::vector<uint8_t> expected(5136, 0);
    const char name[] = "Wave";
    for (size_t i = 0; i < 4; ++i) {
        // Characters are stored in two bytes, low byte first. For these ASCII letters the high
        // byte stays 0, so 'W' is at 0 and 'a' at 2.
        expected[2 * i] = static_cast<uint8_t>(name[i]);
    }
    const uint8_t fields[] = {1, 0, 0, 0, 1,    0, 0, 0,                          // type, spectra flag
                              3, 0, 0, 0, 0xE8, 3, 0, 0, 6, 0, 0, 0, 4, 0, 0, 0}; // term head
    // The 24 bytes run from 80 up to the text at 104. In the head, 0xE8 and 3 are the low and high
    // byte of 1000, the record's number, followed by 6 entries of 4 bytes.
    std::memcpy(expected.data() + 80, fields, sizeof fields);
    std::memcpy(expected.data() + 104, "1-10,15", 7);
    EXPECT_EQ(std::vector<uint8_t>(raw, raw + 5136), expected);

    // The short text fits into the image, so the terms are the one record left to write. Its 6
    // entries include the closing 0 of both terms.
    ASSERT_EQ(queue.GetCount(), 1u);
    EXPECT_EQ(queue.Pop()->MakeHead(), (rec::SRecordHead{SID_LONGS, 1000, 6, 4}));
}

// A set without terms leaves a zeroed head at 88 and queues nothing. Its size is then the bare
// image, and 0 when the image itself is not counted.
TEST_F(SetImage, NoTermsNoRecord)
{
    CSet s("3");
    CSAQueue queue(MDS_SCRATCHFILE, CFIB::DEFAULT_FORMAT_NUMBER);
    uint8_t* raw = nullptr;
    s.MakeChunk(&raw, &queue);
    rec::ChunkPtr chunk(raw);
    EXPECT_EQ(rec::GetHead(raw, 88), rec::SRecordHead{});
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(s.GetChunkSize(true), 5136);
    EXPECT_EQ(s.GetChunkSize(false), 0);
}

TEST_F(SetImage, GoldenBytesOfTheFileRecords)
{
    CSetDoc doc;
    doc.Initialize();
    doc.sets.push_back(std::make_unique<CSet>(MakeSet("A", SET_ANYVARS, 0, "2-4", {1, 3, 0})));
    const std::string path = dir.File("SETS.P");
    doc.SaveToFile(path);
    const std::string bytes = test::ReadFileBytes(path);
    // Document image, set head, set image, term head and three terms of 4 bytes: 5456 bytes. The
    // set image therefore starts at 276 + 16 = 292, an offset that the damage tests below reuse.
    ASSERT_EQ(bytes.size(), 276u + 16 + 5136 + 16 + 12);
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    EXPECT_EQ(rec::GetHead(p, 260), (rec::SRecordHead{SID_SET, 1000, 1, 5136}));
    // The head that the document keeps at 260 is repeated in front of the record itself, at 276.
    EXPECT_EQ(rec::GetHead(p, 276), (rec::SRecordHead{SID_SET, 1000, 1, 5136}));
    const uint8_t* image = p + 292;
    // The set's record took number 1000, so its terms get 1001. In the golden image above the
    // terms had 1000, because there the set was not queued itself.
    EXPECT_EQ(rec::GetHead(image, 88), (rec::SRecordHead{SID_LONGS, 1001, 3, 4}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image + 104)), "2-4");
    const uint8_t* terms = p + 292 + 5136;
    EXPECT_EQ(rec::GetHead(terms, 0), (rec::SRecordHead{SID_LONGS, 1001, 3, 4}));
    EXPECT_EQ(rec::GetI32(terms, 16), 1);
    EXPECT_EQ(rec::GetI32(terms, 20), 3);
    EXPECT_EQ(rec::GetI32(terms, 24), 0);
}

// Covers a set with terms, one without a name, one without members, a name outside ASCII, and a
// set with the member 0.
TEST_F(SetImage, RoundTripOfEveryKindOfSet)
{
    CSetDoc doc;
    doc.Initialize();
    doc.sets.push_back(
        std::make_unique<CSet>(MakeSet("Wave", SET_ANYVARS, 1, "1-10,15", {1, 2, 0, 3, 3, 0})));
    doc.sets.push_back(std::make_unique<CSet>(MakeSet("", SET_ALLSAMS, 0, "1-100", {})));
    doc.sets.push_back(std::make_unique<CSet>(MakeSet("Empty", SET_ANYSAMS, 0, "", {})));
    doc.sets.push_back(std::make_unique<CSet>(MakeSet("Pr\xC3\xB8ve \xE2\x82\xAC", SET_ANY, 0, "0,7", {})));
    doc.sets.push_back(std::make_unique<CSet>(MakeSet("$hidden$", SET_BEFOREEXTENDSAMS, 0, "3", {})));
    auto back = SaveAndLoad(doc, dir.File("SETS.P"));
    // Must stop the test on a mismatch: the loop below checks the end of the first list alone and
    // would run past the end of a shorter second one.
    ASSERT_EQ(back->sets.size(), doc.sets.size());
    for (auto a = doc.sets.begin(), b = back->sets.begin(); a != doc.sets.end(); ++a, ++b) {
        ExpectSameSet(**a, **b);
    }
    EXPECT_TRUE(hooks.internalErrors.empty());
}

// The name field has 40 characters and the last one is the closing 0, so 39 of the 45 survive the
// round trip.
TEST_F(SetImage, LongNameIsCutTo39Characters)
{
    CSetDoc doc;
    doc.Initialize();
    const std::string name45 = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRS";
    ASSERT_EQ(name45.size(), 45u);
    doc.sets.push_back(std::make_unique<CSet>(MakeSet(name45.c_str(), SET_ANYVARS, 0, "1", {})));
    auto back = SaveAndLoad(doc, dir.File("SETS.P"));
    EXPECT_EQ(back->sets.front()->GetSetName(), name45.substr(0, 39));
}

TEST_F(SetImage, TextLongerThanTheFieldKeepsEveryMember)
{
    CSet big = LongSet(20000); // 10000 intervals
    ASSERT_GT(big.GetIntervalStrLength(), 4999);
    big.SetSetName("Odd");
    // These are positions: 1 and 10000 name the members 1 and 19999, and 5000 twice is the square
    // of member 9999.
    SetTerms(big, {1, 10000, 0, 5000, 5000, 0});

    CSetDoc doc;
    doc.Initialize();
    doc.sets.push_back(std::make_unique<CSet>(big));
    // A set behind the long one shows that the interval and term records of the first were
    // consumed exactly; otherwise this one would load with wrong contents or terms.
    doc.sets.push_back(std::make_unique<CSet>(MakeSet("After", SET_ANYVARS, 0, "4-5", {1, 2, 0})));
    auto back = SaveAndLoad(doc, dir.File("BIG.P"));
    ASSERT_EQ(back->sets.size(), 2u);
    const CSet& loaded = *back->sets.front();
    EXPECT_EQ(loaded.GetSize(), 10000);
    EXPECT_EQ(loaded, big);
    EXPECT_EQ(loaded.GetSetName(), "Odd");
    EXPECT_EQ(Terms(loaded), (T{1, 10000, 0, 5000, 5000, 0}));
    ExpectSameSet(*back->sets.back(), *doc.sets.back());

    // The long set's image has an empty text field and the head of its interval record.
    uint8_t* raw = nullptr;
    CSAQueue queue(MDS_SCRATCHFILE, CFIB::DEFAULT_FORMAT_NUMBER);
    big.MakeChunk(&raw, &queue);
    rec::ChunkPtr chunk(raw);
    EXPECT_EQ(raw[104], 0);
    // An interval takes two entries, start and end, so 10000 intervals make 20000. The number 1000
    // shows that this record is queued ahead of the terms.
    EXPECT_EQ(rec::GetHead(raw, 5104), (rec::SRecordHead{SID_LONGS, 1000, 20000, 4}));
    // Image, then the term record with 6 entries, then the interval record with 8 bytes for each
    // interval: 85192 bytes.
    EXPECT_EQ(big.GetChunkSize(true), 5136 + 16 + 4 * 6 + 16 + 8 * 10000);
}

// The limit itself: 4999 characters and the closing 0 fill the 5000 bytes. One character more
// would need the interval record.
TEST_F(SetImage, TextOfExactlyTheFieldFits)
{
    CSet s;
    // Stops at 4994 characters with 2219 as the highest member. A comma and a number of 4 digits
    // are then missing, so rest is 4.
    for (int32_t n = 1; s.GetIntervalStrLength() < 4990; n += 2) {
        s.Add(n);
    }
    // Pad with a last number of the right width so the text is 4999 characters long.
    const int64_t rest = 4999 - s.GetIntervalStrLength() - 1;
    ASSERT_GT(rest, 0);
    int32_t last = 1;
    for (int64_t i = 1; i < rest; ++i) {
        last *= 10;
    }
    // The loop gives 1000, which is already passed, so 2219 + 2 = 2221 is taken, also 4 digits
    // wide. Adding 2220 would instead extend the last interval and change the length in another
    // way.
    last = std::max(last, s.GetMax() + 2);
    s.Add(last);
    ASSERT_EQ(s.GetIntervalStrLength(), 4999);
    uint8_t* raw = nullptr;
    CSAQueue queue(MDS_SCRATCHFILE, CFIB::DEFAULT_FORMAT_NUMBER);
    s.MakeChunk(&raw, &queue);
    rec::ChunkPtr chunk(raw);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw + 104)), s.GetIntervalString());
    // An empty head and an empty queue show that the text alone carries the set.
    EXPECT_EQ(rec::GetHead(raw, 5104), rec::SRecordHead{});
    EXPECT_TRUE(queue.IsEmpty());
}

// In the older layout the text follows the flag directly at 88 and the term head is at 584. The
// queue's format number decides which layout UseChunk reads.
TEST_F(SetImage, OlderLayoutsAreRead)
{
    std::vector<uint8_t> image(5136, 0);
    rec::PutText(image.data(), 40, "Old");
    rec::PutI32(image.data(), 80, SET_ANYVARS);
    rec::PutI32(image.data(), 84, 1);
    std::memcpy(image.data() + 88, "1-3,8", 5);
    rec::PutHead(image.data(), 584, {SID_LONGS, 1007, 3, 4});

    for (int32_t nFormat : {13, 6}) {
        CSAQueue queue(MDS_MEMORY, nFormat);
        CSet s;
        s.UseChunk(image.data(), &queue);
        EXPECT_EQ(s.GetSetName(), "Old");
        EXPECT_EQ(s.GetSetType(), SET_ANYVARS);
        EXPECT_EQ(s.GetSpectraFlag(), 1);
        EXPECT_EQ(s.GetIntervalString(), "1-3,8");
        // UseChunk does not read the terms itself; it queues their head for a later read. The
        // format is printed because the loop runs for two of them.
        ASSERT_EQ(queue.GetCount(), 1u) << nFormat;
        EXPECT_EQ(queue.Pop()->MakeHead(), (rec::SRecordHead{SID_LONGS, 1007, 3, 4}));
    }
    CSAQueue old5(MDS_MEMORY, 5);
    CSet s5;
    s5.UseChunk(image.data(), &old5);
    EXPECT_EQ(s5.GetIntervalString(), "1-3,8");
    // Format 5 has the same text position, but the head at 584 is not taken as one of terms,
    // although the bytes are there.
    EXPECT_TRUE(old5.IsEmpty());

    // The same bytes read as the current layout: the head at 88 is the text, the text at 104 empty.
    std::vector<uint8_t> current(5136, 0);
    std::memcpy(current.data() + 104, "5-6", 3);
    rec::PutHead(current.data(), 88, {SID_LONGS, 1000, 2, 4});
    // With format 999 the head is looked for at 88 and the text at 104.
    CSAQueue q999(MDS_MEMORY, 999);
    CSet s999;
    s999.UseChunk(current.data(), &q999);
    EXPECT_EQ(s999.GetIntervalString(), "5-6");
    EXPECT_EQ(q999.GetCount(), 1u);
}

TEST_F(SetImage, OlderLayoutInAFileWithItsTerms)
{
    CSetDoc doc;
    doc.Initialize();
    doc.sets.push_back(std::make_unique<CSet>(MakeSet("Old", SET_ANYVARS, 0, "1-3,8", {1, 4, 0, 2, 2, 0})));
    const std::string path = dir.File("OLD.P");
    doc.SaveToFile(path);
    // Rewrite the set's image in the older layout and mark the file as format 13.
    std::string bytes = test::ReadFileBytes(path);
    auto* p = reinterpret_cast<uint8_t*>(bytes.data());
    uint8_t* image = p + 292;
    // The head is kept as it was saved, number included, so that the moved copy still leads to the
    // term record further on in the file.
    const rec::SRecordHead head = rec::GetHead(image, 88);
    std::vector<uint8_t> old(5136, 0);
    // The first 88 bytes, name, type and flag, are the same in both layouts. The image also stays
    // 5136 bytes long, so the term record behind it keeps its place.
    std::memcpy(old.data(), image, 88);
    std::memcpy(old.data() + 88, "1-3,8", 5);
    rec::PutHead(old.data(), 584, head);
    std::memcpy(image, old.data(), old.size());
    // Bytes 84 to 87 of the document's image hold the format number, as the check of
    // GetFormatNumber below confirms.
    rec::PutI32(p, 84, 13);
    test::WriteFileBytes(path, bytes);

    CSetDoc back;
    back.Initialize();
    back.LoadFromFile(path);
    ASSERT_EQ(back.sets.size(), 1u);
    EXPECT_EQ(back.GetFormatNumber(), 13);
    ExpectSameSet(*back.sets.front(), *doc.sets.front());
}

// Older layouts can be read but not written: any attempt is an internal error with a tag, not a
// file error.
TEST_F(SetImage, SavingInAnOlderFormatIsRefused)
{
    CSet s("1-3");
    CSAQueue queue(MDS_SCRATCHFILE, 13);
    uint8_t* raw = nullptr;
    EXPECT_THROW(s.MakeChunk(&raw, &queue), CInternErrException);
    // No ChunkPtr has taken the buffer at this point. Freeing is right whether or not it was
    // allocated before the throw, since free accepts null.
    std::free(raw);
    EXPECT_EQ(Tags(hooks), std::vector<std::string>{"CSet::MakeChunk-3"});
}

TEST_F(SetImage, DamagedImagesAreFileErrors)
{
    // An invalid interval text.
    std::vector<uint8_t> image(5136, 0);
    std::memcpy(image.data() + 104, "1;x", 3);
    CSAQueue queue(MDS_MEMORY, 999);
    CSet s("7");
    EXPECT_THROW(s.UseChunk(image.data(), &queue), CFileException);
    // Bad bytes in a file must surface as a file exception and not be reported as an internal
    // error of the program.
    EXPECT_TRUE(hooks.internalErrors.empty());

    // A text field without its 0 byte is read up to the field's end less one.
    std::vector<uint8_t> full(5136, 0);
    // Fills the field from 104 to 5103 completely, so a reader that looked for a closing 0 without
    // a limit would run on into the head at 5104.
    std::memset(full.data() + 104, '1', 5000);
    CSet t;
    EXPECT_THROW(t.UseChunk(full.data(), &queue), CFileException); // 4999 digits: no valid number

    // Terms naming positions the set does not have are dropped; complete ones stay.
    CSetDoc doc;
    doc.Initialize();
    doc.sets.push_back(std::make_unique<CSet>(MakeSet("T", SET_ANYVARS, 0, "4-6", {1, 3, 0, 2, 2, 0})));
    const std::string path = dir.File("TERMS.P");
    doc.SaveToFile(path);
    std::string bytes = test::ReadFileBytes(path);
    auto* p = reinterpret_cast<uint8_t*>(bytes.data());
    // The set 4-6 has three positions, so 9 makes the first term invalid, while the term 2, 2
    // remains. Unlike a bad text, this does not fail the load.
    rec::PutI32(p, 292 + 5136 + 16 + 4, 9); // the second entry of the first term
    test::WriteFileBytes(path, bytes);
    CSetDoc back;
    back.Initialize();
    back.LoadFromFile(path);
    EXPECT_EQ(Terms(*back.sets.front()), (T{2, 2, 0}));
}

TEST_F(SetImage, MembersOfAnyWidthLoadBack)
{
    // Numbers past the 7 digits of typed text, in the image, in the interval record and in the
    // archive form.
    CSet wide;
    wide.AddInterval(10000000, 10000002);
    wide.Add(2147483647);
    wide.SetSetName("Wide");
    CSet longWide = LongSet(20000);
    // This set is too long for the text field, so its wide number travels in the interval record,
    // while those of the first set travel as text.
    longWide.Add(123456789);

    CSetDoc doc;
    doc.Initialize();
    doc.sets.push_back(std::make_unique<CSet>(wide));
    doc.sets.push_back(std::make_unique<CSet>(longWide));
    auto back = SaveAndLoad(doc, dir.File("WIDE.P"));
    ASSERT_EQ(back->sets.size(), 2u);
    ExpectSameSet(*back->sets.front(), wide);
    ExpectSameSet(*back->sets.back(), longWide);

    const std::string path = dir.File("WIDE.ARC");
    {
        plat::CFile f(path, plat::CFile::modeCreate | plat::CFile::modeWrite);
        plat::CArchive ar(&f, plat::CArchive::store);
        wide.Serialize(ar);
        ar.Close();
    }
    CSet fromArchive;
    {
        plat::CFile f(path, plat::CFile::modeRead);
        plat::CArchive ar(&f, plat::CArchive::load);
        fromArchive.Serialize(ar);
    }
    ExpectSameSet(fromArchive, wide);
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(SetImage, DamagedStoredTextsAndTypesAreFileErrors)
{
    // One row is run through both stored forms. When ok is false, the image must give a
    // CFileException and the archive a CArchiveException.
    struct Case {
        const char* text;
        int32_t type;
        bool ok;
    };
    const Case cases[] = {
        {"10000000-10000002", SET_ANYVARS, true},
        {"2147483647", SET_ALLSAMS, true},
        {" 1 - 3 , 5 ", SET_ANY, true},
        {"2147483648", SET_ANYVARS, false},           // past 32 bits
        {"99999999999999999999", SET_ANYVARS, false}, // long digit run
        {"1-2-3", SET_ANYVARS, false},
        {"5-3", SET_ANYVARS, false},
        {"1,,2", SET_ANYVARS, false},
        {"1-", SET_ANYVARS, false},
        {"1;2", SET_ANYVARS, false},
        {"1", 31, false}, // no set type
        {"1", -1, false},
        {"1", 40, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image(5136, 0);
        std::memcpy(image.data() + 104, c.text, std::strlen(c.text));
        rec::PutI32(image.data(), 80, c.type);
        CSAQueue queue(MDS_MEMORY, 999);
        // Starts with a member of its own, so that a good case also shows the old contents being
        // replaced.
        CSet s("7");
        if (c.ok) {
            EXPECT_NO_THROW(s.UseChunk(image.data(), &queue)) << c.text;
            EXPECT_EQ(s, Parsed(c.text)) << c.text;
        } else {
            EXPECT_THROW(s.UseChunk(image.data(), &queue), CFileException) << c.text << " " << c.type;
        }

        const std::string path = dir.File("CASE.ARC");
        // The archive form by hand: name, type, flag and text, then the terms' class with a count
        // of 0, then a second class. Strings have a length byte in front, class names a two-byte
        // length.
        std::string bytes;
        bytes += std::string("\x01X", 2);
        bytes.append(reinterpret_cast<const char*>(&c.type), 4);
        // The length is given because the literal holds 0 bytes; without it the string would end
        // at the first one.
        bytes += std::string("\x00\x00\x00\x00", 4);
        bytes += static_cast<char>(std::strlen(c.text));
        bytes += c.text;
        bytes += std::string("\xFF\xFF\x01\x00\x10\x00", 6) + "CVarInteractions";
        bytes += std::string("\x00\x00", 2);
        bytes += std::string("\xFF\xFF\x01\x00\x0A\x00", 6) + "CChunkable";
        test::WriteFileBytes(path, bytes);
        CSet a = MakeSet("Keep", SET_ANYVARS, 0, "5", {});
        plat::CFile f(path, plat::CFile::modeRead);
        plat::CArchive ar(&f, plat::CArchive::load);
        if (c.ok) {
            EXPECT_NO_THROW(a.Serialize(ar)) << c.text;
            EXPECT_EQ(a, Parsed(c.text)) << c.text;
        } else {
            EXPECT_THROW(a.Serialize(ar), CArchiveException) << c.text << " " << c.type;
            // Serialize must not touch the set until the input has proved good, so the old member
            // is still there after the exception.
            EXPECT_EQ(a.GetIntervalString(), "5");
        }
    }
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(SetImage, DamagedIntervalRecordsAreFileErrors)
{
    CSetDoc doc;
    doc.Initialize();
    doc.sets.push_back(std::make_unique<CSet>(LongSet(20000)));
    const std::string path = dir.File("BIG.P");
    doc.SaveToFile(path);
    const std::string good = test::ReadFileBytes(path);
    // The interval record comes right behind the set image, so its first entry is at 292 + 5136 +
    // 16 = 5444. The entries begin 1, 1, 3, 3.
    const size_t payload = 292 + 5136 + 16;
    struct Damage {
        const char* what;
        size_t off;
        int32_t value;
    };
    // Entry 2 set to 0 puts the second interval before the first, entry 1 set to 0 ends the first
    // before its start at 1. The last row changes the count in the record's head, and 19999
    // entries cannot form pairs.
    const Damage damages[] = {
        {"descending intervals", payload + 8, 0},
        {"end below start", payload + 4, 0},
        {"negative start", payload, -5},
        {"odd entry count", 292 + 5136 + 8, 19999},
    };
    for (const Damage& d : damages) {
        // Starts again from the good bytes, so that a case has one damage and not those of the
        // earlier cases as well.
        std::string bytes = good;
        rec::PutI32(reinterpret_cast<uint8_t*>(bytes.data()), d.off, d.value);
        test::WriteFileBytes(path, bytes);
        CSetDoc back;
        back.Initialize();
        EXPECT_THROW(back.LoadFromFile(path), CExtFileException) << d.what;
    }
}

TEST_F(SetImage, ArchiveFormBytes)
{
    const std::string path = dir.File("SET.ARC");
    CSet s = MakeSet("Wave", SET_ANYVARS, 1, "1-10,15", {2, 3, 0});
    {
        plat::CFile f(path, plat::CFile::modeCreate | plat::CFile::modeWrite);
        plat::CArchive ar(&f, plat::CArchive::store);
        s.Serialize(ar);
        ar.Close();
    }
    const std::string bytes = test::ReadFileBytes(path);
    std::string expected;
    expected += std::string("\x04Wave", 5);
    expected += std::string("\x01\x00\x00\x00\x01\x00\x00\x00", 8);
    // The literal is split because a hex escape takes in the hex digits that follow: the 1 of
    // "1-10,15" would otherwise become part of it.
    expected += std::string("\x07"
                            "1-10,15",
                            8);
    expected += std::string("\xFF\xFF\x01\x00\x10\x00", 6) + "CVarInteractions";
    // The count has two bytes and includes the closing 0 of the term: 2, 3, 0 are three entries.
    expected += std::string("\x03\x00", 2);
    expected += std::string("\x02\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00", 12);
    expected += std::string("\xFF\xFF\x01\x00\x0A\x00", 6) + "CChunkable";
    EXPECT_EQ(bytes, expected);

    CSet back;
    {
        plat::CFile f(path, plat::CFile::modeRead);
        plat::CArchive ar(&f, plat::CArchive::load);
        back.Serialize(ar);
    }
    ExpectSameSet(back, s);
}

TEST_F(SetImage, ArchiveRoundTripOfUnicodeNamesAndLongTexts)
{
    const std::string path = dir.File("SETS.ARC");
    // The 15000 numbers make a text of 84444 characters, more than a two-byte length can express.
    // The archive form has no 5000-byte field, so the text is stored whole.
    CSet a = LongSet(30000);
    a.SetSetName("\xCE\xB1\xCE\xB2"); // not in the single-byte code page: the wide form
    CSet b = MakeSet("Plain", SET_ALLVARS, 0, "", {});
    {
        plat::CFile f(path, plat::CFile::modeCreate | plat::CFile::modeWrite);
        plat::CArchive ar(&f, plat::CArchive::store);
        a.Serialize(ar);
        b.Serialize(ar);
        ar.Close();
    }
    CSet a2;
    CSet b2;
    {
        plat::CFile f(path, plat::CFile::modeRead);
        plat::CArchive ar(&f, plat::CArchive::load);
        // Both sets share one archive and have to be read in the order in which they were written.
        a2.Serialize(ar);
        b2.Serialize(ar);
    }
    ExpectSameSet(a2, a);
    ExpectSameSet(b2, b);
}

TEST_F(SetImage, DamagedArchiveLeavesTheSetAlone)
{
    const std::string path = dir.File("BAD.ARC");
    std::string bytes;
    bytes += std::string("\x01X", 2);
    bytes += std::string("\x01\x00\x00\x00\x00\x00\x00\x00", 8);
    bytes += std::string("\x03"
                         "1;2",
                         4);
    test::WriteFileBytes(path, bytes);
    CSet s = MakeSet("Keep", SET_ANYVARS, 0, "5", {1, 1, 0});
    {
        plat::CFile f(path, plat::CFile::modeRead);
        plat::CArchive ar(&f, plat::CArchive::load);
        EXPECT_THROW(s.Serialize(ar), CArchiveException);
    }
    // The name X comes before the bad text in the stream and was readable, yet the set still has
    // its old name: nothing is taken over piece by piece.
    EXPECT_EQ(s.GetSetName(), "Keep");
    EXPECT_EQ(s.GetIntervalString(), "5");

    // A count beyond what the stream holds.
    std::string shortTerms;
    shortTerms += std::string("\x01X", 2);
    shortTerms += std::string("\x01\x00\x00\x00\x00\x00\x00\x00", 8);
    shortTerms += std::string("\x01"
                              "1",
                              2);
    shortTerms += std::string("\xFF\xFF\x01\x00\x10\x00", 6) + "CVarInteractions";
    // The count is 65534, low byte first, and the stream ends right after it. Name and text are
    // valid here, so the failure comes from the terms.
    shortTerms += std::string("\xFE\xFF", 2);
    test::WriteFileBytes(path, shortTerms);
    {
        plat::CFile f(path, plat::CFile::modeRead);
        plat::CArchive ar(&f, plat::CArchive::load);
        EXPECT_THROW(s.Serialize(ar), CArchiveException);
    }
    EXPECT_EQ(s.GetSetName(), "Keep");
    EXPECT_TRUE(hooks.internalErrors.empty());
}

} // namespace
