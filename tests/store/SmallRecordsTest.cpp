// Records of names, weights, missing-value texts, generators, confounding lines, reference points
// and optima: golden bytes field by field, cutting rules, defaults strings.

#include "store/SmallRecords.h"
#include "store/SAQueue.h"
#include "store/User.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

// The record an object makes, as bytes.
std::vector<uint8_t> RecordOf(CChunkable& obj)
{
    // The null pointer makes MakeChunk allocate the record, and the guard takes ownership at once,
    // so the memory is released after the bytes are copied out. The queue must stay empty: the
    // records tested here hand it no further objects to write.
    CSAQueue q(MDS_SCRATCHFILE, 999);
    uint8_t* raw = nullptr;
    obj.MakeChunk(&raw, &q);
    rec::ChunkPtr guard(raw);
    EXPECT_TRUE(q.IsEmpty());
    return std::vector<uint8_t>(raw, raw + obj.GetStructSize());
}

// The format number reaches the object through the queue, so a test can have the same bytes read
// as an older version's by passing another nFormat.
void ReadRecord(CChunkable& obj, const std::vector<uint8_t>& bytes, int32_t nFormat = 999)
{
    CSAQueue q(MDS_SCRATCHFILE, nFormat);
    obj.UseChunk(bytes.data(), &q);
}

// Builds the expected bytes without PutText, so that an error there can't hide in both sides of a
// comparison. The text must be ASCII and no longer than nUnits; a text of exactly nUnits letters
// leaves no closing zero.
std::vector<uint8_t> Utf16Field(const std::string& ascii, size_t nUnits)
{
    std::vector<uint8_t> f(2 * nUnits, 0);
    for (size_t i = 0; i < ascii.size(); ++i)
        f[2 * i] = static_cast<uint8_t>(ascii[i]);
    return f;
}

TEST(Weight, DefaultRecordIsTwelveGoldenBytes)
{
    CWeight w;
    EXPECT_EQ(w.GetStructSize(), 12);
    // The whole number 1, then 1.0f twice (0x3F800000, lowest byte first).
    const std::vector<uint8_t> golden{1, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0x3F};
    EXPECT_EQ(RecordOf(w), golden);
    // Starts with other values in all three fields, so equality at the end means that each was
    // read from the record.
    CWeight back(2, 0.0f, 0.0f);
    ReadRecord(back, golden);
    EXPECT_EQ(back, CWeight());
}

TEST(Weight, WritesInPlaceInAnOwnersRecord)
{
    uint8_t owner[20] = {};
    // A pointer that is not null tells MakeChunk to write there instead of allocating, which is
    // how a record is embedded in a larger one.
    uint8_t* place = owner + 4;
    CWeight w(2, 0.5f, -1.0f);
    CSAQueue q(MDS_SCRATCHFILE, 999);
    w.MakeChunk(&place, &q);
    EXPECT_EQ(place, owner + 4); // nothing allocated
    EXPECT_EQ(rec::GetI32(owner, 4), 2);
    EXPECT_EQ(rec::GetF32(owner, 8), 0.5f);
    EXPECT_EQ(rec::GetF32(owner, 12), -1.0f);
    // The record covers bytes 4 to 15 of the owner, so the number at 16 must still be zero.
    EXPECT_EQ(rec::GetI32(owner, 16), 0);
}

TEST(Name, GoldenRecordAndCutting)
{
    CName n("Wheat");
    std::vector<uint8_t> rec = RecordOf(n);
    ASSERT_EQ(rec.size(), 80u);
    // 40 units make the 80 bytes, and every byte after the five letters is zero.
    EXPECT_EQ(rec, Utf16Field("Wheat", 40));

    std::string fifty(50, 'x');
    CName big(fifty);
    EXPECT_EQ(big.GetName().size(), 50u); // built from a text: not cut
    CName copy(big);
    EXPECT_EQ(copy.GetName().size(), 39u); // copies go through SetName
    CName back;
    ReadRecord(back, RecordOf(big));
    // The object still holds 50 letters; the cut to 39 and a zero happens as the record is made.
    EXPECT_EQ(back.GetName(), std::string(39, 'x'));
}

TEST(Name, OlderFormatReadsSixteenUnits)
{
    std::vector<uint8_t> old = Utf16Field("ABCDEFGHIJKLMNOP", 16); // 16 letters in 16 units: no zero
    old.resize(80, 0);                                             // the reader pads
    CName n;
    ReadRecord(n, old, 13);
    // Format 13 has a name field of 16 units, whose last one is never read as a letter, so the 'P'
    // is lost.
    EXPECT_EQ(n.GetName(), "ABCDEFGHIJKLMNO");
    // The accepted size depends on the format: 16 units are 32 bytes in format 13, 40 units are 80
    // bytes in format 14.
    EXPECT_TRUE(n.AcceptsStoredSize(32, 13));
    EXPECT_TRUE(n.AcceptsStoredSize(80, 14));
    EXPECT_FALSE(n.AcceptsStoredSize(4, 14));
}

TEST(MissingValue, RecordHoldsKindAndText)
{
    CMissingValue mv("AsciiImport", "m");
    // Two fields of 16 units each, 64 bytes in all, with the file type first.
    std::vector<uint8_t> golden = Utf16Field("AsciiImport", 16);
    std::vector<uint8_t> second = Utf16Field("m", 16);
    golden.insert(golden.end(), second.begin(), second.end());
    EXPECT_EQ(RecordOf(mv), golden);
    CMissingValue back;
    ReadRecord(back, golden);
    EXPECT_EQ(back.GetFileType(), "AsciiImport");
    EXPECT_EQ(back.GetMissingValue(), "m");
}

TEST(RefPoint, GoldenRecordAndNameCut)
{
    CRefPoint r;
    r.SetName("Center");
    r.SetNumber(7);
    std::vector<uint8_t> golden = Utf16Field("Center", 16);
    // The number follows the 32 bytes of the name. A name of 16 units keeps at most 15 letters, as
    // the second half of the test shows.
    golden.insert(golden.end(), {7, 0, 0, 0});
    EXPECT_EQ(RecordOf(r), golden);

    r.SetName(std::string(20, 'r'));
    CRefPoint back;
    ReadRecord(back, RecordOf(r));
    EXPECT_EQ(back.GetName(), std::string(15, 'r'));
    EXPECT_EQ(back.GetNumber(), 7);
}

TEST(TextRecords, SizesAndLimits)
{
    struct Case {
        CChunkable* obj;
        int32_t size;
    };
    CGenerator g;
    g.SetText(std::string(30, 'g'));
    CConfPattern c;
    c.SetText(std::string(120, 'c'));
    // Two bytes a unit: 40 bytes are 20 units for 19 letters and a zero, 200 bytes are 100 units
    // for 99.
    EXPECT_EQ(g.GetStructSize(), 40);
    EXPECT_EQ(c.GetStructSize(), 200);
    CGenerator g2;
    ReadRecord(g2, RecordOf(g));
    EXPECT_EQ(g2.GetText(), std::string(19, 'g'));
    CConfPattern c2;
    ReadRecord(c2, RecordOf(c));
    EXPECT_EQ(c2.GetText(), std::string(99, 'c'));
}

TEST(UserTime, GoldenRecord)
{
    CUserTime t;
    t.SetUserName("Ann Lee");
    t.SetUserInitials("AL");
    t.SetTime(0x01020304);
    // The record is 64 bytes of name, 8 of initials and 4 of time, lowest byte first.
    std::vector<uint8_t> golden = Utf16Field("Ann Lee", 32);
    std::vector<uint8_t> ini = Utf16Field("AL", 4);
    golden.insert(golden.end(), ini.begin(), ini.end());
    golden.insert(golden.end(), {4, 3, 2, 1});
    EXPECT_EQ(RecordOf(t), golden);
    EXPECT_EQ(t.GetUserString(), "Ann Lee (AL)");
}

TEST(UserTime, StampsPast2038Survive)
{
    CUserTime t;
    t.SetTime(2147483647); // 2038-01-19 03:14:07 UTC
    CUserTime back;
    ReadRecord(back, RecordOf(t));
    EXPECT_EQ(back.GetTime(), 2147483647);
    // 2147570047 is too large for a signed 32-bit number but fits the four bytes of the record
    // when they are read as unsigned.
    t.SetTime(int64_t(2147483647) + 86400);
    ReadRecord(back, RecordOf(t));
    EXPECT_EQ(back.GetTime(), int64_t(2147483647) + 86400);
}

TEST(OptimumValue, DefaultsStringRoundTripsInAnyLocale)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because a later setlocale call may overwrite the text the pointer
    // refers to.
    std::string saved = old ? old : "C";
    // A decimal-comma locale, when the machine has one, must not change the text.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    COptimumValue o;
    o.SetOptValueType(2);
    o.SetOptValue(3.5f);
    o.SetRefPointNo(4);
    // The comma separates the fields, so a decimal comma would turn the three fields into four:
    // "2,3,500000,4".
    EXPECT_EQ(o.GetDefaultsString(), "2,3.500000,4");
    COptimumValue back;
    EXPECT_TRUE(back.UseDefaultsString("2,3.500000,4"));
    EXPECT_EQ(back.GetOptValueType(), 2);
    EXPECT_EQ(back.GetOptValue(), 3.5f);
    EXPECT_EQ(back.GetRefPointNo(), 4);
    // The locale belongs to the whole process, so it is put back for the tests that run after this
    // one.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(OptimumValue, ShortTextReportsAndKeepsUnreadFields)
{
    test::ScriptedHooks hooks;
    // With this set, an internal error is recorded and the call returns false; otherwise the
    // report would end in an exception.
    hooks.SetContinueOnInternalError(true);
    COptimumValue o; // 1, 0.0, 1
    EXPECT_FALSE(o.UseDefaultsString("3,2.5"));
    EXPECT_EQ(o.GetOptValueType(), 3);
    EXPECT_EQ(o.GetOptValue(), 2.5f);
    // The text ends before the third number, so the value from the constructor stays, while the
    // two numbers already read are kept.
    EXPECT_EQ(o.GetRefPointNo(), 1);
    EXPECT_NE(hooks.LastInternalError().find("COptimumValue::UseDefaultsString-2"), std::string::npos);
}

TEST(SmallRecords, NullImagePointerIsReported)
{
    test::ScriptedHooks hooks;
    CName n;
    CSAQueue q(MDS_SCRATCHFILE, 999);
    EXPECT_THROW(n.MakeChunk(nullptr, &q), CInternErrException);
    EXPECT_THROW(n.UseChunk(nullptr, &q), CInternErrException);
    EXPECT_NE(hooks.LastInternalError().find("CName::UseChunk-1"), std::string::npos);
}

} // namespace
