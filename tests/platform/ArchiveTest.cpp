/*
 * Checks the binary form that CArchive writes and reads, byte for byte, together with the runtime
 * class registry that turns stored class names back into objects. A small class family in
 * namespace golden is stored into a memory file, compared with bytes built by hand, and loaded
 * again. Classes and objects share one running number per archive, starting at 1, and later
 * references use that number, so the order of the calls decides the bytes. Loading must make the
 * same calls in the same order as storing. Damaged input must raise CArchiveException with the
 * right cause, without asking the file for bytes past its end.
 */
#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using plat::CArchive;
using plat::CArchiveException;
using plat::CMemFile;
using plat::CObject;

// A small family of classes shaped like a history log file: a header record, the log, events
// with a chain of bases, a user and a stored-object base without data.
namespace golden {

// Adds no data and no Serialize, so its part of a stored CUser is nothing but the class record.
class CChunkable : public CObject {
    DECLARE_SERIAL(CChunkable)
};
IMPLEMENT_SERIAL(CChunkable, plat::CObject, 1)

class CFileInfo : public CObject {
    DECLARE_SERIAL(CFileInfo)
public:
    std::string m_sFileType;
    int32_t m_nVersion = 0;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_sFileType << m_nVersion;
        else
            ar >> m_sFileType >> m_nVersion;
    }
};
// The versionable flag lets a record with another schema load and report its number, where a class
// without the flag is refused with badSchema. The flag itself does not reach the file.
IMPLEMENT_SERIAL(CFileInfo, plat::CObject, plat::VERSIONABLE_SCHEMA | 1)

class CUser : public CChunkable {
    DECLARE_SERIAL(CUser)
public:
    std::string m_sName, m_sInitials, m_sPassword;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_sName << m_sInitials << m_sPassword;
        else
            ar >> m_sName >> m_sInitials >> m_sPassword;
        // The class record goes between the derived fields and the base part. When loading, the
        // same call reads the record and checks that it names CChunkable. It must stay even though
        // the base writes no data, since the record takes a number that later references depend
        // on.
        ar.SerializeClass(RUNTIME_CLASS(CChunkable));
        CChunkable::Serialize(ar);
    }
};
IMPLEMENT_SERIAL(CUser, CChunkable, 1)

class CDataEvent : public CObject {
    DECLARE_SERIAL(CDataEvent)
public:
    CUser m_user;
    int32_t m_nTime = 0;
    void Serialize(CArchive& ar) override
    {
        // The user is a member and not a pointer, so it is stored as a class record followed by
        // its fields. It gets a class number but no object number.
        ar.SerializeClass(RUNTIME_CLASS(CUser));
        m_user.Serialize(ar);
        if (ar.IsStoring())
            ar << m_nTime;
        else
            ar >> m_nTime;
    }
};
// Registered without a way to create objects: CreateObject gives nullptr, and a stored object of
// such a class fails with badClass. It can still be named as a base in SerializeClass and as the
// expected class in ReadObject.
IMPLEMENT_SERIAL_ABSTRACT(CDataEvent, plat::CObject, 1)

class CDataEditEvent : public CDataEvent {
    DECLARE_SERIAL(CDataEditEvent)
public:
    void Serialize(CArchive& ar) override
    {
        ar.SerializeClass(RUNTIME_CLASS(CDataEvent));
        CDataEvent::Serialize(ar);
    }
};
IMPLEMENT_SERIAL_ABSTRACT(CDataEditEvent, CDataEvent, 1)

class CDataEditInsVarEvent : public CDataEditEvent {
    DECLARE_SERIAL(CDataEditInsVarEvent)
public:
    int32_t m_nBefore = 0, m_nCount = 0;
    void Serialize(CArchive& ar) override
    {
        // The class's own fields come before the base record, so in the file before and count
        // precede the user and the time. Moving them after the base call would change the format.
        if (ar.IsStoring())
            ar << m_nBefore << m_nCount;
        else
            ar >> m_nBefore >> m_nCount;
        ar.SerializeClass(RUNTIME_CLASS(CDataEditEvent));
        CDataEditEvent::Serialize(ar);
    }
};
IMPLEMENT_SERIAL(CDataEditInsVarEvent, CDataEditEvent, 1)

class CDataEventLog : public CObject {
    DECLARE_SERIAL(CDataEventLog)
public:
    std::vector<std::unique_ptr<CDataEvent>> m_events;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<uint32_t>(m_events.size()));
            // Storing through the pointer records the actual class of each event, which is how a
            // list of CDataEvent pointers gets its derived objects back.
            for (const auto& e : m_events)
                ar << e.get();
        } else {
            // A stored pointer takes at least two bytes, as a null one is the word 0, which
            // matches the 2 passed here. A count that the remaining bytes cannot hold ends in
            // endOfFile.
            const uint32_t n = ar.ReadCount(2);
            for (uint32_t i = 0; i < n; ++i) {
                CDataEvent* p = nullptr;
                ar >> p;
                // The log takes ownership of the object the archive created. Loading appends, so
                // the log has to be empty beforehand to equal the stored one.
                m_events.emplace_back(p);
            }
        }
    }
};
IMPLEMENT_SERIAL(CDataEventLog, plat::CObject, 1)

// A class whose schema went from 1 to 2 without the versionable flag.
class CFixedTwo : public CObject {
    DECLARE_SERIAL(CFixedTwo)
};
// A record of this class with schema 1 is refused with badSchema, because without the versionable
// flag the stored number must equal 2.
IMPLEMENT_SERIAL(CFixedTwo, plat::CObject, 2)

class CSmall : public CObject {
    DECLARE_SERIAL(CSmall)
public:
    uint8_t m_b = 0;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_b;
        else
            ar >> m_b;
    }
};
IMPLEMENT_SERIAL(CSmall, plat::CObject, 1)

class CSmall2 : public CSmall {
    // Inherits the one-byte Serialize unchanged, so its stored objects differ from those of CSmall
    // in the class record alone.
    DECLARE_SERIAL(CSmall2)
};
IMPLEMENT_SERIAL(CSmall2, CSmall, 1)

} // namespace golden

namespace {

using Bytes = std::vector<uint8_t>;

// Takes ints so that byte values such as 0xFF can be listed without casts; each value keeps its
// low eight bits.
void Append(Bytes& b, std::initializer_list<int> v)
{
    for (int x : v)
        b.push_back(static_cast<uint8_t>(x));
}
void Append(Bytes& b, std::string_view s)
{
    b.insert(b.end(), s.begin(), s.end());
}
// Lowest byte first: 1000 is 0x3E8 and becomes E8 03 00 00.
void AppendLong(Bytes& b, uint32_t v)
{
    Append(b, {int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24)});
}

std::unique_ptr<golden::CDataEditInsVarEvent> MakeInsertion(int32_t before, int32_t count, int32_t time)
{
    auto e = std::make_unique<golden::CDataEditInsVarEvent>();
    e->m_nBefore = before;
    e->m_nCount = count;
    e->m_user.m_sName = "Ann";
    e->m_user.m_sInitials = "AB";
    e->m_user.m_sPassword = "";
    e->m_nTime = time;
    return e;
}

Bytes Store(const std::function<void(CArchive&)>& write)
{
    CMemFile f;
    CArchive ar(&f, CArchive::store);
    write(ar);
    // Close must come before Detach. An archive that is not closed discards what it holds, so the
    // returned bytes would be incomplete.
    ar.Close();
    return f.Detach();
}

// The bytes of the user, the chunkable record and the time after the class record of CUser.
void AppendUserAndTime(Bytes& b, Bytes chunkableRecord, uint32_t time)
{
    Append(b, {3});
    Append(b, "Ann");
    Append(b, {2});
    Append(b, "AB");
    Append(b, {0});
    // CUser::Serialize ends with the CChunkable record and CDataEvent adds the time after it, so
    // the record sits between the password and the time. The caller passes the full record the
    // first time and a two-byte reference later.
    b.insert(b.end(), chunkableRecord.begin(), chunkableRecord.end());
    AppendLong(b, time);
}

} // namespace

TEST(Archive, LogFileHeaderAndEventsHaveTheFrameworkByteForm)
{
    golden::CFileInfo info;
    info.m_sFileType = "Data Event Log";
    info.m_nVersion = 4;
    golden::CDataEventLog log;
    log.m_events.push_back(MakeInsertion(5, 2, 1000));
    log.m_events.push_back(MakeInsertion(7, 1, 2000));

    const Bytes got = Store([&](CArchive& ar) {
        // WriteClass followed by Serialize stores an object without giving it an object number.
        // CFileInfo therefore takes number 1 and CDataEventLog number 2.
        ar.WriteClass(RUNTIME_CLASS(golden::CFileInfo));
        info.Serialize(ar);
        ar.WriteClass(RUNTIME_CLASS(golden::CDataEventLog));
        log.Serialize(ar);
    });

    Bytes want;
    // A new class is the word 0xFFFF, the schema word, the length of the name as a word, and then
    // the name without a terminator. Here the schema is 1 and the length 9.
    Append(want, {0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00});
    Append(want, "CFileInfo");
    Append(want, {14});
    Append(want, "Data Event Log");
    AppendLong(want, 4);
    // 6 bytes of record head, 9 of name, 1 of string length, 14 of text and 4 of version make 34.
    // The size checks stop the test early if the hand-built bytes are wrong.
    ASSERT_EQ(want.size(), 34u);
    Append(want, {0xFF, 0xFF, 0x01, 0x00, 0x0D, 0x00});
    Append(want, "CDataEventLog");
    ASSERT_EQ(want.size(), 53u);
    Append(want, {0x02, 0x00});
    ASSERT_EQ(want.size(), 55u);
    // First event: class 3, object 4, then the bases 5, 6, 7 (user) and 8 (chunkable).
    Append(want, {0xFF, 0xFF, 0x01, 0x00, 0x14, 0x00});
    Append(want, "CDataEditInsVarEvent");
    AppendLong(want, 5);
    AppendLong(want, 2);
    Append(want, {0xFF, 0xFF, 0x01, 0x00, 0x0E, 0x00});
    Append(want, "CDataEditEvent");
    Append(want, {0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00});
    Append(want, "CDataEvent");
    Append(want, {0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00});
    Append(want, "CUser");
    Bytes chunkable = {0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00};
    Append(chunkable, "CChunkable");
    AppendUserAndTime(want, chunkable, 1000);
    // Second event: every class by number; the object takes number 9.
    Append(want, {0x03, 0x80});
    AppendLong(want, 7);
    AppendLong(want, 1);
    // A reference to a known class is its number with the top bit of the word set, so 0x8005,
    // 0x8006 and 0x8007 name CDataEditEvent, CDataEvent and CUser.
    Append(want, {0x05, 0x80, 0x06, 0x80, 0x07, 0x80});
    AppendUserAndTime(want, {0x08, 0x80}, 2000);

    EXPECT_EQ(got, want);

    // And it reads back into the same objects.
    CMemFile f(got);
    CArchive ar(&f, CArchive::load);
    EXPECT_EQ(ar.ReadClass(RUNTIME_CLASS(golden::CFileInfo)), RUNTIME_CLASS(golden::CFileInfo));
    EXPECT_EQ(ar.GetObjectSchema(), 1u);
    golden::CFileInfo info2;
    info2.Serialize(ar);
    EXPECT_EQ(info2.m_sFileType, "Data Event Log");
    EXPECT_EQ(info2.m_nVersion, 4);
    // SerializeClass while loading accepts the record that WriteClass stored, so the two calls are
    // interchangeable in the byte form.
    ar.SerializeClass(RUNTIME_CLASS(golden::CDataEventLog));
    golden::CDataEventLog log2;
    log2.Serialize(ar);
    EXPECT_EQ(ar.BytesLeft(), 0u);
    ASSERT_EQ(log2.m_events.size(), 2u);
    // The log knows its events as CDataEvent; the cast succeeds because the second event was
    // created from the class number in its record.
    auto* e2 = dynamic_cast<golden::CDataEditInsVarEvent*>(log2.m_events[1].get());
    ASSERT_NE(e2, nullptr);
    EXPECT_EQ(e2->m_nBefore, 7);
    EXPECT_EQ(e2->m_nCount, 1);
    EXPECT_EQ(e2->m_user.m_sInitials, "AB");
    EXPECT_EQ(e2->m_nTime, 2000);
}

TEST(Archive, NumbersRoundTripLittleEndian)
{
    // Values are packed with no type marks or padding between them, so the reader must ask for the
    // same types in the same order. For example, int16_t -3 is FD FF and 1.5f is 00 00 C0 3F. A
    // Bool32 takes four bytes.
    const Bytes got = Store([](CArchive& ar) {
        ar << int8_t(-2) << uint8_t(0xAB) << int16_t(-3) << uint16_t(0xBEEF) << int32_t(-4)
           << uint32_t(0xDEADBEEF) << 1.5f << -2.25;
        ar.WriteInt64(-5);
        ar.WriteBool32(true);
        const float fs[3] = {1.0f, -0.0f, 3.5f};
        ar.WriteFloats(fs, 3);
    });
    Bytes want = {0xFE, 0xAB, 0xFD, 0xFF, 0xEF, 0xBE, 0xFC, 0xFF, 0xFF, 0xFF, 0xEF, 0xBE, 0xAD,
                  0xDE, 0x00, 0x00, 0xC0, 0x3F, 0,    0,    0,    0,    0,    0,    0x02, 0xC0,
                  0xFB, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1,    0,    0,    0,    0,
                  0,    0x80, 0x3F, 0,    0,    0,    0x80, 0,    0,    0x60, 0x40};
    EXPECT_EQ(got, want);

    CMemFile f(got);
    CArchive ar(&f, CArchive::load);
    int8_t a;
    uint8_t b;
    int16_t c;
    uint16_t d;
    int32_t e;
    uint32_t g;
    float h;
    double i;
    ar >> a >> b >> c >> d >> e >> g >> h >> i;
    EXPECT_EQ(a, -2);
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(c, -3);
    EXPECT_EQ(d, 0xBEEF);
    EXPECT_EQ(e, -4);
    EXPECT_EQ(g, 0xDEADBEEFu);
    EXPECT_EQ(h, 1.5f);
    EXPECT_EQ(i, -2.25);
    EXPECT_EQ(ar.ReadInt64(), -5);
    EXPECT_TRUE(ar.ReadBool32());
    float fs[3];
    ar.ReadFloats(fs, 3);
    EXPECT_EQ(fs[2], 3.5f);
    // -0.0f compares equal to 0.0f, so the sign bit has to be looked at to show that the exact
    // bits survived.
    EXPECT_TRUE(std::signbit(fs[1]));
}

// Lengths up to 254 take one byte. From 255 on, FF is followed by a word, and from 0xFFFE on by
// the word 0xFFFF and a long, because the word 0xFFFE after FF marks the wide form. After that
// mark the length is written again by the same rules, counted in UTF-16 units.
TEST(Archive, StringPrefixFormsAndWideForm)
{
    struct Case {
        std::string text;
        Bytes prefix; // the bytes before the characters
        // Bytes taken by the characters and not their count. Omega and clef are 1 + 2 = 3 units,
        // so 6 bytes. One omega after 300 letters turns the whole string wide: 301 units, 602
        // bytes.
        size_t charBytes;
    };
    const std::string euro = "\xE2\x82\xAC";     // U+20AC, byte 0x80 in Windows-1252
    const std::string omega = "\xCE\xA9";        // U+03A9, not in Windows-1252
    const std::string clef = "\xF0\x9D\x84\x9E"; // U+1D11E, a surrogate pair
    const Case cases[] = {
        {"", {0x00}, 0},
        {std::string(254, 'a'), {0xFE}, 254},
        {std::string(255, 'a'), {0xFF, 0xFF, 0x00}, 255},
        {std::string(0xFFFD, 'a'), {0xFF, 0xFD, 0xFF}, 0xFFFD},
        {std::string(0xFFFE, 'a'), {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}, 0xFFFE},
        {"caf\xC3\xA9 " + euro, {0x06}, 6},
        {omega + clef, {0xFF, 0xFE, 0xFF, 0x03}, 6},
        {std::string(300, 'x') + omega, {0xFF, 0xFE, 0xFF, 0xFF, 0x2D, 0x01}, 602},
    };
    for (const Case& c : cases) {
        const Bytes got = Store([&](CArchive& ar) { ar << c.text; });
        // Comparing the total size first keeps the prefix comparison inside the stored bytes.
        ASSERT_EQ(got.size(), c.prefix.size() + c.charBytes) << c.text.size();
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), got.begin())) << c.text.size();
        CMemFile f(got);
        CArchive ar(&f, CArchive::load);
        std::string back;
        ar >> back;
        EXPECT_EQ(back, c.text);
        EXPECT_EQ(ar.BytesLeft(), 0u);
    }
    // The single-byte form holds Windows-1252 bytes; the wide form UTF-16LE.
    EXPECT_EQ(Store([&](CArchive& ar) { ar << euro; }), (Bytes{0x01, 0x80}));
    // U+1D11E is the surrogate pair D834 DD1E, so the length is 2 although it is one character,
    // and each unit is stored low byte first.
    EXPECT_EQ(Store([&](CArchive& ar) { ar << clef; }),
              (Bytes{0xFF, 0xFE, 0xFF, 0x02, 0x34, 0xD8, 0x1E, 0xDD}));
}

// A count below 0xFFFF is one word. The word 0xFFFF announces a long, so the count 0xFFFF itself
// already needs six bytes.
TEST(Archive, CountsUseWordThenLong)
{
    EXPECT_EQ(Store([](CArchive& ar) { ar.WriteCount(0xFFFE); }), (Bytes{0xFE, 0xFF}));
    EXPECT_EQ(Store([](CArchive& ar) { ar.WriteCount(0xFFFF); }), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0}));
    Bytes b = Store([](CArchive& ar) { ar.WriteCount(70000); });
    // The padding is needed because ReadCount refuses a count larger than the bytes that follow
    // it. With 70000 extra bytes the count is plausible and is returned.
    b.resize(b.size() + 70000);
    CMemFile f(b);
    CArchive ar(&f, CArchive::load);
    EXPECT_EQ(ar.ReadCount(), 70000u);
}

TEST(Archive, RepeatedObjectsAndBigNumbersUseTheLongForms)
{
    // One class and 0x7FFD objects use the numbers 1 to 0x7FFE; then a new class (0x7FFF) and
    // its object (0x8000) need the long forms when they are referred to again.
    std::vector<std::unique_ptr<golden::CSmall>> objs;
    for (int i = 0; i < 0x7FFD; ++i) {
        objs.push_back(std::make_unique<golden::CSmall>());
        // Keeps the low byte of i, so the values repeat after 256 objects.
        objs.back()->m_b = static_cast<uint8_t>(i);
    }
    golden::CSmall2 late;
    late.m_b = 0x77;
    const Bytes got = Store([&](CArchive& ar) {
        for (const auto& p : objs)
            ar << p.get();
        ar << &late;                                   // class CSmall2 is number 0x7FFF, object 0x8000
        ar << objs[0].get();                           // object number 2: short form
        ar << &late;                                   // object 0x8000: long form
        ar.WriteClass(RUNTIME_CLASS(golden::CSmall2)); // class 0x7FFF: long form with the top bit
        ar << static_cast<const CObject*>(nullptr);
    });
    Bytes tail;
    Append(tail, {0xFF, 0xFF, 0x01, 0x00, 0x07, 0x00});
    Append(tail, "CSmall2");
    Append(tail, {0x77, 0x02, 0x00, 0xFF, 0x7F});
    AppendLong(tail, 0x8000);
    Append(tail, {0xFF, 0x7F});
    // The short form cannot hold class 0x7FFF: with the top bit set it would be 0xFFFF, the mark
    // of a new class. So the word 0x7FFF announces a long holding the number, with bit 31 set for
    // a class. That word is also why object numbers from 0x7FFF up need the long form.
    AppendLong(tail, 0x80007FFF);
    Append(tail, {0x00, 0x00});
    ASSERT_GE(got.size(), tail.size());
    // Compares the end of the output, where the references are, and leaves out the long run of
    // ordinary objects before it.
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), got.end() - static_cast<long>(tail.size())));

    CMemFile f(got);
    CArchive ar(&f, CArchive::load);
    std::vector<std::unique_ptr<golden::CSmall>> back;
    for (int i = 0; i < 0x7FFD; ++i) {
        golden::CSmall* p = nullptr;
        ar >> p;
        back.emplace_back(p);
    }
    golden::CSmall* pLate = nullptr;
    ar >> pLate;
    // This read created the object, so it is owned here. The later reads of the same number return
    // the same pointer and must not be given a second owner.
    std::unique_ptr<golden::CSmall> ownLate(pLate);
    golden::CSmall* pFirst = nullptr;
    golden::CSmall* pLateAgain = nullptr;
    ar >> pFirst >> pLateAgain;
    EXPECT_EQ(pFirst, back[0].get());
    EXPECT_EQ(pLateAgain, pLate);
    EXPECT_EQ(pLate->m_b, 0x77);
    EXPECT_TRUE(pLate->IsKindOf(RUNTIME_CLASS(golden::CSmall2)));
    // The expected class is a base of the stored one. ReadClass accepts that and returns the class
    // actually recorded.
    EXPECT_EQ(ar.ReadClass(RUNTIME_CLASS(golden::CSmall)), RUNTIME_CLASS(golden::CSmall2));
    EXPECT_EQ(ar.ReadObject(), nullptr);
}

TEST(Archive, VersionableSchemaIsReportedFixedSchemaIsChecked)
{
    // A record with schema 3 for a class registered with schema 1, which loads because CFileInfo
    // is versionable.
    Bytes b = {0xFF, 0xFF, 0x03, 0x00, 0x09, 0x00};
    Append(b, "CFileInfo");
    {
        CMemFile f(b);
        CArchive ar(&f, CArchive::load);
        ar.ReadClass(RUNTIME_CLASS(golden::CFileInfo));
        EXPECT_EQ(ar.GetObjectSchema(), 3u);
        // The schema can be fetched once for a class read; a second call gives all bits set.
        EXPECT_EQ(ar.GetObjectSchema(), 0xFFFFFFFFu);
    }
    {
        CMemFile f(b);
        CArchive ar(&f, CArchive::load);
        uint32_t schema = 0;
        // With no expected class any registered class is accepted. Here the schema comes back
        // through the pointer.
        EXPECT_EQ(ar.ReadClass(nullptr, &schema), RUNTIME_CLASS(golden::CFileInfo));
        EXPECT_EQ(schema, 3u);
    }
    // The versionable flag is not stored: CFileInfo writes schema 1.
    EXPECT_EQ(Store([](CArchive& ar) { ar.WriteClass(RUNTIME_CLASS(golden::CFileInfo)); })[2], 0x01);
}

namespace {

// A memory file that records the furthest byte any read asked for.
class CWatchedMemFile : public CMemFile {
public:
    using CMemFile::CMemFile;
    size_t Read(void* buffer, size_t count) override
    {
        // Taken before the base call, which moves the position. It counts the bytes asked for and
        // not those delivered, so a request beyond the end shows up even when the file returns
        // fewer.
        furthest = std::max<uint64_t>(furthest, GetPosition() + count);
        return CMemFile::Read(buffer, count);
    }
    uint64_t furthest = 0;
};

Bytes ClassRecord(std::string_view name, int schema = 1)
{
    // The name length is cut to one byte with a zero high byte, so the helper suits names of up to
    // 255 characters.
    Bytes b = {0xFF, 0xFF, static_cast<uint8_t>(schema), 0x00, static_cast<uint8_t>(name.size()), 0x00};
    Append(b, name);
    return b;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace

TEST(Archive, DamagedInputsGiveTheirCauseWithoutReadingPastTheEnd)
{
    using Read = std::function<void(CArchive&)>;
    // The lengths are chosen to tempt arithmetic into overflow. After the wide mark, 0xFFFFFFF0
    // units would need twice as many bytes, more than 32 bits can count, while two bytes are left.
    // The expected result is endOfFile and not a huge allocation.
    const Read readString = [](CArchive& ar) { (void)ar.ReadString(); };
    const Read readCount = [](CArchive& ar) { (void)ar.ReadCount(); };
    const Read readInt = [](CArchive& ar) {
        int32_t v;
        ar >> v;
    };
    // ReadObject hands over a new object, so the lambda deletes it if the read unexpectedly
    // succeeds. Records of a class not derived from CDataEvent must fail with badClass.
    const Read readEvent = [](CArchive& ar) { delete ar.ReadObject(RUNTIME_CLASS(golden::CDataEvent)); };
    // Expects a class record alone. With an empty number table, references such as 0x8005 or
    // 0x8000 point at nothing, and a plain object number or null is no class record, so all of
    // these give badIndex.
    const Read readEventBase = [](CArchive& ar) { ar.SerializeClass(RUNTIME_CLASS(golden::CDataEvent)); };
    // Names no expected class, so the failure has to come from the record itself: an unregistered
    // or overlong name, a class that cannot be stored, a wrong schema or missing data.
    const Read readAny = [](CArchive& ar) { delete ar.ReadObject(); };
    const Read readLog = [](CArchive& ar) {
        golden::CDataEventLog log;
        log.Serialize(ar);
    };
    const Read readFloats = [](CArchive& ar) {
        // Four floats need 16 bytes and the case supplies 15.
        std::vector<float> v(4);
        ar.ReadFloats(v.data(), v.size());
    };

    struct Case {
        const char* what;
        Bytes bytes;
        Read read;
        int32_t cause;
    } cases[] = {
        {"string shorter than its length", Concat({{14}, {'D', 'a', 't', 'a'}}), readString,
         CArchiveException::endOfFile},
        {"string of four giga-units",
         {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF, 'a', 'b'},
         readString,
         CArchiveException::endOfFile},
        {"string with a 64-bit length",
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 1},
         readString,
         CArchiveException::endOfFile},
        {"string with two wide markers",
         {0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 0x01},
         readString,
         CArchiveException::badIndex},
        {"length word cut off", {0xFF, 0x10}, readString, CArchiveException::endOfFile},
        {"huge count",
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4},
         readCount,
         CArchiveException::endOfFile},
        {"list count beyond the events present", Concat({{0x03, 0x00}, {0x00, 0x00}}), readLog,
         CArchiveException::endOfFile},
        {"truncated long", {1, 2, 3}, readInt, CArchiveException::endOfFile},
        {"floats cut off", Bytes(15, 0), readFloats, CArchiveException::endOfFile},
        {"unknown class number", {0x05, 0x80}, readEventBase, CArchiveException::badIndex},
        {"class number zero", {0x00, 0x80}, readEventBase, CArchiveException::badIndex},
        {"big class number unknown",
         {0xFF, 0x7F, 0x09, 0x00, 0x00, 0x80},
         readEventBase,
         CArchiveException::badIndex},
        {"object number where a class record belongs",
         {0x01, 0x00},
         readEventBase,
         CArchiveException::badIndex},
        {"none where a class record belongs", {0x00, 0x00}, readEventBase, CArchiveException::badIndex},
        {"unknown object number", {0x07, 0x00}, readAny, CArchiveException::badIndex},
        {"object number naming a class", Concat({ClassRecord("CSmall"), {0x00, 0x01, 0x00}}),
         [](CArchive& ar) {
             // The first read makes CSmall number 1 and its object number 2. The next word, 1,
             // then names a class where an object is wanted. Holding the first object in a
             // unique_ptr frees it when the second read throws.
             std::unique_ptr<CObject> first(ar.ReadObject());
             delete ar.ReadObject();
         },
         CArchiveException::badIndex},
        {"class name nobody registered", ClassRecord("CNoSuchClass"), readAny, CArchiveException::badClass},
        {"class of the wrong base", ClassRecord("CUser"), readEventBase, CArchiveException::badClass},
        {"object of the wrong class", Concat({ClassRecord("CSmall"), {0x05}}), readEvent,
         CArchiveException::badClass},
        {"class name of 64 characters", ClassRecord(std::string(64, 'C')), readAny,
         CArchiveException::badClass},
        {"class name cut off",
         {0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00, 'C', 'F'},
         readAny,
         CArchiveException::endOfFile},
        {"class without a schema", ClassRecord("CObject"), readAny, CArchiveException::badClass},
        {"abstract class as an object", ClassRecord("CDataEditEvent"), readEvent,
         CArchiveException::badClass},
        {"fixed schema differs", ClassRecord("CFixedTwo", 1), readAny, CArchiveException::badSchema},
        {"object data cut off", ClassRecord("CSmall"), readAny, CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        CWatchedMemFile f(c.bytes);
        CArchive ar(&f, CArchive::load);
        try {
            c.read(ar);
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const CArchiveException& e) {
            // Another type of exception is not caught here and fails the test as well.
            EXPECT_EQ(e.m_cause, c.cause) << c.what;
        }
        // Checked for all cases after the failure: the archive has to limit its requests to the
        // bytes the file really has.
        EXPECT_LE(f.furthest, c.bytes.size()) << c.what;
    }
}

TEST(Archive, WrongDirectionAndUnstorableClassesAreRefused)
{
    CMemFile f;
    CArchive st(&f, CArchive::store);
    try {
        (void)st.ReadString();
        ADD_FAILURE();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::writeOnly);
    }
    try {
        // CObject itself cannot be stored, so writing its class record is refused with the same
        // cause as a bad class while loading.
        st.WriteClass(&CObject::s_runtimeClass);
        ADD_FAILURE();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badClass);
    }
    CMemFile g(Bytes{1, 2});
    CArchive ld(&g, CArchive::load);
    try {
        ld << int32_t(1);
        ADD_FAILURE();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
    }
}

TEST(Archive, CloseHandsBackWhatWasReadAheadAndUnclosedStoresAreDiscarded)
{
    CMemFile f(Bytes{1, 0, 0, 0, 9, 9, 9});
    {
        CArchive ar(&f, CArchive::load);
        int32_t v = 0;
        ar >> v;
        EXPECT_EQ(v, 1);
        ar.Close();
    }
    // The archive may have buffered all seven bytes, but Close puts the file back to just after
    // the four that were used, so another reader can carry on from there.
    EXPECT_EQ(f.GetPosition(), 4u);

    CMemFile g;
    {
        CArchive ar(&g, CArchive::store);
        ar << int32_t(7);
    }
    // The archive went out of scope without Close, so the four bytes of the value never reached
    // the file.
    EXPECT_EQ(g.GetLength(), 0u);
}

TEST(RuntimeClass, RegistryDerivationAndCreation)
{
    using plat::CRuntimeClass;
    EXPECT_EQ(CRuntimeClass::FromName("CDataEditInsVarEvent"), RUNTIME_CLASS(golden::CDataEditInsVarEvent));
    // Class names are looked up with case taken into account.
    EXPECT_EQ(CRuntimeClass::FromName("cdataeditinsvarevent"), nullptr);
    EXPECT_TRUE(
        RUNTIME_CLASS(golden::CDataEditInsVarEvent)->IsDerivedFrom(RUNTIME_CLASS(golden::CDataEvent)));
    // Derivation is tested in one direction: a base does not count as derived from its own
    // subclass.
    EXPECT_FALSE(RUNTIME_CLASS(golden::CDataEvent)->IsDerivedFrom(RUNTIME_CLASS(golden::CDataEditEvent)));
    std::unique_ptr<CObject> p(RUNTIME_CLASS(golden::CDataEditInsVarEvent)->CreateObject());
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(golden::CDataEditEvent)));
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(p->IsKindOf(RUNTIME_CLASS(golden::CUser)));
    EXPECT_EQ(RUNTIME_CLASS(golden::CDataEvent)->CreateObject(), nullptr);
    // A second class under a taken name is refused; the first stays.
    static const plat::CRuntimeClass clash{"CUser", 1, nullptr, RUNTIME_CLASS(CObject)};
    // Refusing the duplicate keeps the name lookup stable, so stored CUser records still resolve
    // to the class registered first.
    EXPECT_FALSE(plat::RegisterRuntimeClass(&clash));
    EXPECT_EQ(CRuntimeClass::FromName("CUser"), RUNTIME_CLASS(golden::CUser));
}
