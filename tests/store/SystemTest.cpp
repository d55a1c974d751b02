// The system record and the user defaults through their files.

#include "store/System.h"
#include "base/Codes.h"
#include "store/KestStdFile.h"
#include "store/UserDefs.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

namespace {

// A stand-in for the import-library record class that registers structure identifier 37.
class CFakeUDI : public CChunkable {
public:
    std::string name;
    int32_t GetStructSize() const override { return CSystem::UDI_STRUCT_SIZE; }
    // The record stands alone: it adds only its own size, and nothing when the caller does not
    // want that counted.
    int64_t GetChunkSize(bool bOwn) const override { return bOwn ? GetStructSize() : 0; }
    void MakeChunk(uint8_t** pp, CSAQueue*) override
    {
        // Allocates only when the caller gives no place to write. The memory is zeroed because the
        // name fills just the first 200 bytes of the record.
        if (!*pp)
            *pp = rec::AllocZeroed(size_t(GetStructSize()));
        rec::PutText(*pp, 100, name);
    }
    void UseChunk(const uint8_t* p, CSAQueue*) override { name = rec::GetText(p, 100); }
};

// Initialize comes first so that the missing-value defaults exist when the file has no list of its
// own. An exception from the load passes to the caller, and the unique_ptr frees the half-loaded
// object.
std::unique_ptr<CSystem> Load(const std::string& path)
{
    auto s = std::make_unique<CSystem>();
    s->Initialize();
    s->LoadFromFile(path);
    return s;
}

TEST(System, MissingValueTexts)
{
    test::ScriptedHooks hooks;
    CSystem s;
    s.Initialize();
    EXPECT_EQ(s.GetMissingValueRep("AsciiImport"), "m");
    EXPECT_EQ(s.GetMissingValueRep("JcampDxImport"), "?");
    // File types are compared with letter case. An unknown one answers an empty text without an
    // error, whereas setting one throws.
    EXPECT_EQ(s.GetMissingValueRep("asciiimport"), "");
    EXPECT_EQ(s.GetMissingValueRep("Other"), "");
    s.SetMissingValueRep("AsciiExport", "NaN");
    EXPECT_EQ(s.GetMissingValueRep("AsciiExport"), "NaN");
    // Setting changes an entry that exists and never adds one, so the list still has its four
    // entries below.
    EXPECT_THROW(s.SetMissingValueRep("Other", "x"), CInternErrException);
    EXPECT_EQ(s.GetMissingValueList().size(), 4u);
    s.Initialize(); // twice: the lists stay
    EXPECT_EQ(s.GetMissingValueList().size(), 4u);
    EXPECT_EQ(s.GetMissingValueRep("AsciiExport"), "NaN");
}

TEST(System, RoundTripWithUsersLibrariesAndTexts)
{
    // Must be registered before the load, which knows a stored library record only by its
    // structure identifier and needs the factory to make the object.
    RegisterStructFactory(SID_UDIDLLPROPS, [] { return std::unique_ptr<CChunkable>(new CFakeUDI); });
    test::TempDir dir;
    CSystem s;
    s.Initialize();
    ASSERT_TRUE(s.SetSupervisorPassword("boss"));
    s.SetPasswordRequired(true);
    s.SetAllowCrossUserDeletion(true);
    s.SetPasswordExpires(false);
    // 3000000000 is above 2147483647, the largest signed 32-bit number, and below 4294967296, so
    // it still fits four unsigned bytes.
    s.SetPasswordExpiryTime(3000000000LL); // after 2038
    for (auto [name, ini] : {std::pair{"Ann Lee", "AL"}, {"Bo Ek", "BE"}, {"Cy Ma", "CM"}}) {
        auto u = std::make_unique<CUser>(name, ini, "pw", 1);
        s.GetUserList().push_back(std::move(u));
    }
    for (const char* n : {"first.so", "second.so"}) {
        auto d = std::make_unique<CFakeUDI>();
        d->name = n;
        s.GetUDIDllList().push_back(std::move(d));
    }
    s.SetMissingValueRep("AsciiImport", "NA");
    std::string path = dir.File("VELTRANE.SYS");
    s.SaveToFile(path);

    std::string bytes = test::ReadFileBytes(path);
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    EXPECT_EQ(rec::GetI32(p, 80), FTC_SYSTEM);
    EXPECT_EQ(rec::GetI32(p, 84), CSystem::FORMAT_CHECKED);
    // 1734 is the length of the fixed part of the file: with all lists empty, the file is exactly
    // that long.
    EXPECT_EQ(rec::GetI32(p, 252), 1734);
    EXPECT_EQ(rec::GetI32(p, 392), 0);
    EXPECT_EQ(rec::GetI32(p, 396), 1);
    EXPECT_EQ(rec::GetI32(p, 400), 1);
    // Each list has a head of 16 bytes in the fixed part; the heads checked here start at 1662,
    // 1678 and 1710.
    EXPECT_EQ(rec::GetHead(p, 1662).nStructID, SID_MISSINGVALUE);
    // The key is compared with itself because the test does not fix its value; the identifier, the
    // count of 3 users and the size of 556 bytes are fixed.
    EXPECT_EQ(rec::GetHead(p, 1678), (rec::SRecordHead{SID_USER, rec::GetHead(p, 1678).nKey, 3, 556}));
    EXPECT_EQ(rec::GetHead(p, 1710).nStructSize, 1620);
    EXPECT_EQ(rec::GetI32(p, 1726), 0);
    // Read as unsigned, since the same four bytes would be negative as a signed number. They end
    // at 1734, the end of the fixed part.
    EXPECT_EQ(rec::GetU32(p, 1730), 3000000000u);
    EXPECT_EQ(rec::GetI32(p, 532), 1); // the record check's kind; its digest follows
    // The check takes 36 bytes, 4 for its kind and 32 for the digest, so the bytes from 568 up to
    // the first list head must be zero.
    for (size_t i = 532 + 36; i < 1662; ++i)
        ASSERT_EQ(p[i], 0) << i;
    EXPECT_EQ(bytes.find("boss"), std::string::npos);

    auto back = Load(path);
    EXPECT_TRUE(back->CheckSupervisorPassword("boss"));
    // The supervisor password is compared with letter case, unlike the user name looked up below.
    EXPECT_FALSE(back->CheckSupervisorPassword("Boss"));
    EXPECT_TRUE(back->GetPasswordRequired());
    EXPECT_TRUE(back->GetAllowCrossUserDeletion());
    EXPECT_FALSE(back->GetPasswordExpires());
    EXPECT_EQ(back->GetPasswordExpiryTime(), 3000000000LL);
    std::vector<std::string> names;
    for (const auto& u : back->GetUserList())
        names.push_back(u->GetName());
    // The users come back in the order in which they were added.
    EXPECT_EQ(names, (std::vector<std::string>{"Ann Lee", "Bo Ek", "Cy Ma"}));
    EXPECT_TRUE(back->FindUser("bo ek")->CheckPassword("pw"));
    ASSERT_EQ(back->GetUDIDllList().size(), 2u);
    // The cast to a reference throws if the load made an object of another class, so this also
    // shows that the registered factory was used.
    EXPECT_EQ(dynamic_cast<CFakeUDI&>(*back->GetUDIDllList().back()).name, "second.so");
    EXPECT_EQ(back->GetMissingValueList().size(), 4u); // replaced, not added to
    EXPECT_EQ(back->GetMissingValueRep("AsciiImport"), "NA");
}

TEST(System, EmptyListsWriteZeroHeadsAndLoadEmpty)
{
    test::TempDir dir;
    CSystem s;
    s.Initialize();
    // Initialize fills this list, so it has to be cleared for the file to hold no list entries at
    // all.
    s.GetMissingValueList().clear();
    std::string path = dir.File("VELTRANE.SYS");
    s.SaveToFile(path);
    std::string b = test::ReadFileBytes(path);
    const auto* p = reinterpret_cast<const uint8_t*>(b.data());
    // An empty list is stored as a head of zeros, with no records behind it.
    EXPECT_EQ(rec::GetHead(p, 1678), rec::SRecordHead{});
    EXPECT_EQ(rec::GetHead(p, 1710), rec::SRecordHead{});
    EXPECT_EQ(b.size(), 1734u);
    auto back = Load(path);
    EXPECT_TRUE(back->GetUserList().empty());
    EXPECT_TRUE(back->GetUDIDllList().empty());
    EXPECT_EQ(back->GetMissingValueRep("AsciiImport"), "m"); // the defaults of Initialize stay
}

TEST(System, OlderFileWithScrambledSupervisorPassword)
{
    test::TempDir dir;
    CSystem s;
    s.Initialize();
    std::string path = dir.File("VELTRANE.SYS");
    s.SaveToFile(path);
    // Rewrite the record as an older version wrote it: format 999, the password in the scrambled
    // block, no hash, no record check.
    std::string b = test::ReadFileBytes(path);
    // Points into the string itself, so the edits below change b in place and its length stays the
    // same.
    auto* p = reinterpret_cast<uint8_t*>(b.data());
    rec::PutI32(p, 84, 999);
    // Clears the kind and the digest of the record check, 36 bytes from 532, as they would not
    // match the edited record.
    std::memset(p + 532, 0, 36);
    // 32 bytes are the 16 units of the password field. Scrambled, they take 33 words or 132 bytes,
    // from 260 up to 391.
    uint8_t block[32] = {};
    rec::PutText(block, 16, "old");
    CChunkable::Encrypt(p + 260, block, 32);
    // Clears bytes 404 to 531, which end right before the record check.
    std::memset(p + 404, 0, 128);
    test::WriteFileBytes(path, b);

    auto back = Load(path);
    EXPECT_TRUE(back->CheckSupervisorPassword("old"));
    // Saving a record loaded from the older format writes it in the checked format and stores the
    // password only as a hash.
    back->SaveToFile(path);
    std::string again = test::ReadFileBytes(path);
    EXPECT_EQ(rec::GetI32(reinterpret_cast<const uint8_t*>(again.data()), 84), CSystem::FORMAT_CHECKED);
    uint8_t dec[32];
    // The block is still a valid scrambled one, so Decrypt must not throw, but the text inside it
    // is empty.
    CChunkable::Decrypt(dec, reinterpret_cast<const uint8_t*>(again.data()) + 260, 32);
    EXPECT_EQ(rec::GetText(dec, 16), ""); // no longer reversible
    // With the block empty, this load can confirm the password only through the hash written by
    // the save.
    EXPECT_TRUE(Load(path)->CheckSupervisorPassword("old"));
}

TEST(System, ChangedPasswordBlockFailsTheLoadWith106)
{
    test::TempDir dir;
    CSystem s;
    s.Initialize();
    std::string path = dir.File("VELTRANE.SYS");
    s.SaveToFile(path);
    std::string b = test::ReadFileBytes(path);
    // Byte 270 lies in the scrambled password block that starts at 260, and one flipped bit there
    // is enough for its check to fail.
    b[270] ^= 0x10;
    test::WriteFileBytes(path, b);
    try {
        Load(path);
        FAIL();
    } catch (const CExtFileException& e) {
        EXPECT_EQ(e.m_cause, FE_ENCRYPTED_STRING_CORRUPT);
        // The exception carries the path, so a message can tell the user which file is damaged.
        EXPECT_EQ(e.m_sExtInfo, path);
    }
}

TEST(System, PasswordsAndInitialsRules)
{
    CSystem s;
    s.Initialize();
    // A password that is too long is refused as a whole, not cut: the next line shows that none
    // was set.
    EXPECT_FALSE(s.SetSupervisorPassword(std::string(20, 's')));
    EXPECT_FALSE(s.HasSupervisorPassword());
    s.GetUserList().push_back(std::make_unique<CUser>("Jane Doe", "JD", "", 1));
    EXPECT_FALSE(s.AreInitialsAvailable("jd"));
    // The second argument leaves one user out of the comparison, so that a user being edited may
    // keep the same initials.
    EXPECT_TRUE(s.AreInitialsAvailable("jd", s.GetUserList().front().get()));
    EXPECT_TRUE(s.AreInitialsAvailable("JE"));
    // Initials with a full stop and empty ones are refused even though no user has them.
    EXPECT_FALSE(s.AreInitialsAvailable("J.D"));
    EXPECT_FALSE(s.AreInitialsAvailable(""));
}

TEST(UserDefs, InitializeWritesTheTableAndGettersAnswerDefaults)
{
    CUserDefs d;
    d.Initialize();
    EXPECT_EQ(d.GetFileTypeCode(), FTC_USERDEFAULTS);
    EXPECT_EQ(d.GetGnUserMode(), 1);
    EXPECT_EQ(d.GetGnMRUSize(), 4);
    EXPECT_TRUE(d.GetGnSaveContext());
    // This false comes from the stored field; without the field the getter answers true, as the
    // next test shows.
    EXPECT_FALSE(d.GetEdIncludeNameWidths()); // written FALSE
    EXPECT_FALSE(d.GetVwBlackText());
    EXPECT_EQ(d.GetEdDecimals(), 4);
    EXPECT_EQ(d.GetEdFormat(), 3);
    EXPECT_EQ(d.GetVwClipboardFormat(), CLIP_BITMAP);
    // Absent sections and fields answer the absent column and are not created.
    EXPECT_FALSE(d.GetAutoFillMissing());
    EXPECT_TRUE(d.GetNotifyInfo());
    EXPECT_EQ(d.GetFillMissMethod(), 1);
    EXPECT_TRUE(d.GetScaleData());
    EXPECT_FALSE(d.GetCenterData());
    EXPECT_TRUE(d.GetVwRememberPlotSetting());
    EXPECT_FALSE(d.GetGdAutoExecuteSimpleSteps());
    // Checked after the getters above have run, so a getter that created its section would be
    // caught here.
    EXPECT_FALSE(d.GetContextDir().DirectoryExists(DIR_E_FILLMISS));
    EXPECT_FALSE(d.GetContextDir().DirectoryExists(DIR_E_GUIDANCE));
    EXPECT_EQ(d.GetVwColors(), (std::vector<uint32_t>{COLORS_NOT_STORED}));
    // Every plot type has its own entry of 32 fields.
    for (int32_t t = 0; t < NUM_PLOT_TYPES; ++t)
        EXPECT_EQ(d.GetContextDir().GetNumFields(d.GetViewerDefs().GetConEntry(t)), 32) << t;

    // Unlike a getter, a setter creates the missing section, and puts only its own field there.
    d.SetAutoFillMissing(true);
    EXPECT_TRUE(d.GetContextDir().DirectoryExists(DIR_E_FILLMISS));
    EXPECT_EQ(d.GetContextDir().GetNumFields(DIR_E_FILLMISS), 1);
}

TEST(UserDefs, MissingFieldsReadAsAbsentAfterALoad)
{
    test::TempDir dir;
    CUserDefs d;
    d.Initialize();
    // Both fields are written as false by Initialize. Once they are deleted, the getters must
    // answer true, so the two cases can be told apart.
    d.GetContextDir().DeleteField(DIR_E_EDITOR, DIR_F_INCLUDENAMEWIDTHS);
    d.GetContextDir().DeleteField(DIR_E_VIEWER, DIR_F_BLACKTEXT);
    std::string path = dir.File("USERDEFS.JD");
    d.SaveToFile(path);
    CUserDefs back;
    back.LoadFromFile(path); // not initialised: only what the file holds
    EXPECT_TRUE(back.GetEdIncludeNameWidths());
    EXPECT_TRUE(back.GetVwBlackText());
}

TEST(UserDefs, RoundTripKeepsSectionsColorsAndViewerDefaults)
{
    test::TempDir dir;
    CUserDefs d;
    d.Initialize();
    d.GetContextDir().CreateDirectory("Startup\\OpenDocuments");
    d.GetContextDir().SetDirItemStr("Startup\\OpenDocuments", "sDoc1", "/data/WHEAT.00D");
    std::vector<uint32_t> colors(88);
    // Every color gets a different value, so a lost or moved entry would show in the comparison.
    for (size_t i = 0; i < colors.size(); ++i)
        colors[i] = uint32_t(i * 0x010203);
    d.SetVwColors(colors.data(), int32_t(colors.size()));
    int32_t size = 0;
    d.GetContextDir().GetFieldSize(DIR_E_VIEWER, DIR_F_COLORS, size);
    // 88 colors of 4 bytes each.
    EXPECT_EQ(size, 352);
    d.SetEdDecimals(2);
    // Set for one plot type, the grid option also reaches PT_HIS but not PT_3V, as the checks
    // after the load show.
    d.GetViewerDefs().Set_bGrid(false, PT_2V);
    CUser u("Jane Doe", "JD", "", 1);
    std::string path = dir.File(u.GetUserDefsName());
    d.SaveToFile(path, nullptr, &u);

    auto back = std::make_unique<CUserDefs>();
    // The defaults are written first, so the load has to replace them: the decimals must go from 4
    // to the saved 2.
    back->Initialize();
    back->LoadFromFile(path);
    EXPECT_EQ(back->GetVwColors(), colors);
    EXPECT_EQ(back->GetEdDecimals(), 2);
    std::string doc;
    EXPECT_TRUE(back->GetContextDir().GetDirItemStr("Startup\\OpenDocuments", "sDoc1", doc));
    EXPECT_EQ(doc, "/data/WHEAT.00D");
    EXPECT_FALSE(back->GetViewerDefs().GetOptions(PT_HIS).Get_bGrid()); // spread, saved, read back
    EXPECT_TRUE(back->GetViewerDefs().GetOptions(PT_3V).Get_bGrid());
    // The name comes from the user passed to SaveToFile, which is stored as the creator of the
    // file.
    EXPECT_EQ(back->GetCreated().GetUserName(), "Jane Doe");
}

TEST(UserDefs, InitializeKeepsOtherSections)
{
    CUserDefs d;
    d.Initialize();
    d.GetContextDir().CreateDirectory("Startup");
    d.GetContextDir().SetDirItemInt("Startup", "nX", 5);
    d.SetEdDecimals(7);
    // The second call sets the fields of its own table again, so 7 decimals become 4, but leaves a
    // section it does not know as it was.
    d.Initialize();
    EXPECT_EQ(d.GetEdDecimals(), 4);
    int32_t x = 0;
    EXPECT_TRUE(d.GetContextDir().GetDirItemInt("Startup", "nX", x));
    EXPECT_EQ(x, 5);
}

TEST(UserDefs, SetterOnAFieldOfAnotherKindIsReported)
{
    test::ScriptedHooks hooks;
    CUserDefs d;
    d.Initialize();
    d.GetContextDir().DeleteField(DIR_E_EDITOR, DIR_F_DECIMALS);
    // The field now exists under the same name but holds a text, so both the setter and the getter
    // for a number must report it.
    d.GetContextDir().SetDirItemStr(DIR_E_EDITOR, DIR_F_DECIMALS, "four");
    EXPECT_THROW(d.SetEdDecimals(3), CInternErrException);
    EXPECT_NE(hooks.LastInternalError().find("CUserDefs::SetEdDecimals-2"), std::string::npos);
    EXPECT_THROW(d.GetEdDecimals(), CInternErrException);
    // From here on a report no longer throws, so the getter has to return something: the value it
    // gives for an absent field.
    hooks.SetContinueOnInternalError(true);
    EXPECT_EQ(d.GetEdDecimals(), 4); // the absent value after a continued report
}

} // namespace
