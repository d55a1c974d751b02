// Fixed text fields, scrambled blocks and the owner helpers of stored records.

#include "store/Record.h"
#include "base/Exceptions.h"
#include "store/Chunkable.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The buffer starts as 0xAB bytes, not zeros, so that a test can tell the units PutText wrote from
// those it left alone.
std::vector<uint8_t> Field(size_t nUnits, const std::string& text)
{
    std::vector<uint8_t> f(2 * nUnits, 0xAB);
    rec::PutText(f.data(), nUnits, text);
    return f;
}

// Reads unit k, counted in units and not bytes, with the low byte first: the bytes 0xE9, 0x00 give
// 0x00E9.
uint16_t Unit(const std::vector<uint8_t>& f, size_t k)
{
    return static_cast<uint16_t>(f[2 * k] | (f[2 * k + 1] << 8));
}

TEST(TextField, CutsToNMinusOneUnitsAndEndsInZero)
{
    auto f = Field(4, "ABCDEFG");
    EXPECT_EQ(Unit(f, 0), 'A');
    // Four units hold three letters and the closing zero, so "DEFG" is dropped.
    EXPECT_EQ(Unit(f, 2), 'C');
    EXPECT_EQ(Unit(f, 3), 0);
    EXPECT_EQ(rec::GetText(f.data(), 4), "ABC");
}

TEST(TextField, EmptyTextGivesZeroAtPositionZeroAndLeavesTheRest)
{
    auto f = Field(3, "");
    EXPECT_EQ(Unit(f, 0), 0);
    EXPECT_EQ(f[2], 0xAB); // units after the zero keep what the record held
}

TEST(TextField, FieldWithoutZeroReadsAsNMinusOneCharacters)
{
    // All four units hold letters and none is zero. The reader still treats the last unit as the
    // place of the zero, so 'Z' is lost and nothing past the field is read.
    std::vector<uint8_t> f;
    for (char c : std::string("WXYZ")) {
        f.push_back(static_cast<uint8_t>(c));
        f.push_back(0);
    }
    EXPECT_EQ(rec::GetText(f.data(), 4), "WXY");
}

TEST(TextField, NonAsciiIsUtf16AndSurrogatePairsAreNeverSplit)
{
    // "é" is one unit; U+1F600 needs two.
    auto f = Field(4, "\xC3\xA9\xF0\x9F\x98\x80");
    // One unit for the first character, two for the pair and one for the zero fill the four units
    // exactly.
    EXPECT_EQ(Unit(f, 0), 0x00E9);
    EXPECT_EQ(Unit(f, 1), 0xD83D);
    EXPECT_EQ(Unit(f, 2), 0xDE00);
    EXPECT_EQ(rec::GetText(f.data(), 4), "\xC3\xA9\xF0\x9F\x98\x80");

    auto g = Field(3, "\xC3\xA9\xF0\x9F\x98\x80"); // room for 2 units: the pair does not fit
    // The zero stands right after the first character; a lone 0xD83D here would be half a
    // character.
    EXPECT_EQ(Unit(g, 1), 0);
    EXPECT_EQ(rec::GetText(g.data(), 3), "\xC3\xA9");
}

TEST(TextField, OlderSingleByteUnitsReadAsWindows1252)
{
    // Older versions stored byte 0x80 (the euro sign in Windows-1252) as the unit 0x0080.
    std::vector<uint8_t> f{0x80, 0, 'x', 0, 0, 0};
    EXPECT_EQ(rec::GetText(f.data(), 3), "\xE2\x82\xAC"
                                         "x");
}

TEST(TextField, CutToUnitsKeepsWholeCharacters)
{
    // The limit here leaves no room for a zero: 4 units give four letters, where a field of 4
    // units gives three.
    EXPECT_EQ(rec::CutToUnits("abcdef", 4), "abcd");
    // The 'a' uses one of the two units and the pair needs two, so the pair goes as a whole.
    EXPECT_EQ(rec::CutToUnits("a\xF0\x9F\x98\x80", 2), "a");
    EXPECT_EQ(rec::Utf16Length("a\xF0\x9F\x98\x80"), 3u);
}

TEST(Chunkable, String2WideCharsAndBack)
{
    uint8_t buf[10] = {};
    // The 5 counts units with the zero among them, so "hello" comes back as "hell"; the 10 bytes
    // of buf are those 5 units.
    CChunkable::String2WideChars(buf, "hello", 5);
    std::string s;
    CChunkable::WideChars2String(s, buf, 5);
    EXPECT_EQ(s, "hell");
}

TEST(Scramble, RoundTripOfA104ByteBlockTakes420Bytes)
{
    std::vector<uint8_t> src(104);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<uint8_t>(i * 7 + 3);
    // Each source byte takes a word of 4 bytes and one more word is added: (104 + 1) * 4 = 420.
    // The 4 extra bytes of 0xEE show an overrun.
    std::vector<uint8_t> words(420 + 4, 0xEE);
    CChunkable::Encrypt(words.data(), src.data(), 104);
    EXPECT_EQ(words[420], 0xEE); // nothing written past the 105 words
    std::vector<uint8_t> back(104);
    CChunkable::Decrypt(back.data(), words.data(), 104);
    EXPECT_EQ(back, src);
}

TEST(Scramble, EveryChangedWordIsDetected)
{
    std::vector<uint8_t> src{'p', 'a', 's', 's', 0, 0, 0, 0};
    std::vector<uint8_t> words(4 * 9);
    CChunkable::Encrypt(words.data(), src.data(), 8);
    for (size_t byte = 0; byte < words.size(); ++byte) {
        std::vector<uint8_t> bad = words;
        // One bit is flipped in one byte at a time, through all 36 bytes, so the ninth word is
        // covered as well as the eight for the data.
        bad[byte] ^= 0x01;
        std::vector<uint8_t> out(8, 0x55);
        try {
            CChunkable::Decrypt(out.data(), bad.data(), 8);
            // A non-fatal failure lets the loop go on and name every byte that slips through.
            ADD_FAILURE() << "change at byte " << byte << " not detected";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, FE_ENCRYPTED_STRING_CORRUPT);
            EXPECT_EQ(e.m_lOsError, -1);
            EXPECT_EQ(out, std::vector<uint8_t>(8, 0x55)) << "target changed by a failed check";
        }
    }
}

TEST(Scramble, SizeLimits)
{
    test::ScriptedHooks hooks;
    // The word buffer has room even for the refused size of 10000, so only the size check can
    // cause the throw.
    std::vector<uint8_t> src(10000), words(4 * 10001);
    CChunkable::Encrypt(words.data(), src.data(), MAXSIZE_CRYPTOBUF); // 9999 accepted
    std::vector<uint8_t> back(MAXSIZE_CRYPTOBUF);
    CChunkable::Decrypt(back.data(), words.data(), MAXSIZE_CRYPTOBUF);
    EXPECT_THROW(CChunkable::Encrypt(words.data(), src.data(), 10000), CInternErrException);
    // Looked at before the next refused call, because only the last report is asked for.
    EXPECT_NE(hooks.LastInternalError().find("CChunkable::Encrypt-3"), std::string::npos);
    EXPECT_THROW(CChunkable::Decrypt(back.data(), words.data(), 10000), CInternErrException);
    EXPECT_THROW(CChunkable::Encrypt(nullptr, src.data(), 4), CInternErrException);
    EXPECT_THROW(CChunkable::Encrypt(words.data(), nullptr, 4), CInternErrException);
}

TEST(RecordNumbers, LittleEndianFieldByField)
{
    uint8_t b[12] = {};
    rec::PutI32(b, 0, -2);
    rec::PutF32(b, 4, 1.0f);
    rec::PutU32(b, 8, 0x01020304u);
    // -2 is 0xFFFFFFFE and 1.0f is 0x3F800000, each stored with the lowest byte first.
    const uint8_t expected[12] = {0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F, 0x04, 0x03, 0x02, 0x01};
    EXPECT_EQ(std::vector<uint8_t>(b, b + 12), std::vector<uint8_t>(expected, expected + 12));
    EXPECT_EQ(rec::GetI32(b, 0), -2);
    EXPECT_EQ(rec::GetF32(b, 4), 1.0f);
}

} // namespace
