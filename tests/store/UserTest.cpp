// User accounts: initials, passwords stored as hashes, records of the older scrambled form.

#include "store/User.h"
#include "store/SAQueue.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Returns a copy of the record, made before the guard releases the raw chunk. The user is taken by
// non-const reference because making the chunk can change it: a password of the older form is
// replaced by its hash.
std::vector<uint8_t> RecordOf(CUser& u)
{
    CSAQueue q(MDS_SCRATCHFILE, 999);
    uint8_t* raw = nullptr;
    u.MakeChunk(&raw, &q);
    rec::ChunkPtr guard(raw);
    return std::vector<uint8_t>(raw, raw + u.GetStructSize());
}

// UseChunk is given no length, so a shorter record is first filled up with zeros to STRUCT_SIZE.
// An older record of 428 bytes thus has only zeros where a newer one holds the password hash.
CUser Read(const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> padded = bytes;
    padded.resize(CUser::STRUCT_SIZE, 0);
    CUser u;
    CSAQueue q(MDS_SCRATCHFILE, 999);
    u.UseChunk(padded.data(), &q);
    return u;
}

// A 428-byte record as older versions wrote it: name, initials and password in the scrambled block.
std::vector<uint8_t> OldRecord(const std::string& name, const std::string& ini, const std::string& pw,
                               int32_t flag)
{
    // Name at 0, initials at 64, password at 72, which ends at 88; the rest of the 104 bytes stays
    // zero. The flag is stored outside the block, unscrambled, in the record's last four bytes,
    // 424 to 427.
    uint8_t block[104] = {};
    rec::PutText(block, 32, name);
    rec::PutText(block + 64, 4, ini);
    rec::PutText(block + 72, 16, pw);
    std::vector<uint8_t> r(428, 0);
    CChunkable::Encrypt(r.data(), block, 104);
    rec::PutI32(r.data(), 424, flag);
    return r;
}

TEST(UserInitials, ProposedFromTheName)
{
    // The first letters of the first two words are taken, and a hyphen or comma parts words too:
    // "Mary-Ann Smith" gives MA, not MS. A lone word gives its first two letters, and a lone
    // letter is doubled.
    struct Case {
        const char* name;
        const char* initials;
    } cases[] = {
        {"Ann Lee", "AL"}, {"Mary-Ann Smith", "MA"}, {"john", "JO"},
        {"j", "JJ"},       {"  Jean , Paul", "JP"},  {"X", "XX"},
        {"", ""},          {"a b c", "AB"},
    };
    for (const auto& c : cases) {
        CUser u;
        u.SetName(c.name);
        // Stale initials are put in first, so a row passes only if MakeInitials replaces them,
        // with nothing when the name is empty.
        u.SetInitials("ZZ");
        u.MakeInitials();
        EXPECT_EQ(u.GetInitials(), c.initials) << c.name;
        EXPECT_EQ(u.GetName(), c.name);
    }
}

TEST(UserInitials, OnlyProposalsThatPassTheRule)
{
    // Accented and stroked letters count as their base letter, so the proposal stays within what
    // IsValidInitials accepts.
    struct Case {
        const char* name;
        const char* initials;
    } cases[] = {
        {"\xC3\x89mile Zola", "EZ"}, // É
        {"\xC5\x81ukasz \xC5\xBB"
         "ak",
         "LZ"},                                        // Ł, Ż
        {"\xE6\x9D\x8E \xE5\xB0\x8F\xE9\xBE\x8D", ""}, // no Latin letter at all
        {"\xE6\x9D\x8E Wu", "WU"},                     // a word without usable letters is passed over
        {"J. R. Tolkien", "JR"},
        {"O'Neil", "ON"},
        {"\xC3\xB8", "OO"}, // ø
    };
    for (const auto& c : cases) {
        CUser u;
        u.SetName(c.name);
        u.MakeInitials();
        EXPECT_EQ(u.GetInitials(), c.initials) << c.name;
        // An empty proposal is the answer for a name without usable letters and would itself fail
        // the validity rule, so it is left out here.
        if (*c.initials) {
            EXPECT_TRUE(CUser::IsValidInitials(u.GetInitials())) << c.name;
        }
    }

    // Initials another user has are not proposed.
    std::vector<std::string> taken = {"AL", "AL1"};
    // Captures the list by reference, so the new list assigned further down takes effect without a
    // new lambda.
    auto available = [&](const std::string& s) {
        return std::find(taken.begin(), taken.end(), s) == taken.end();
    };
    CUser u;
    u.SetName("Ann Lee");
    u.MakeInitials(available);
    EXPECT_EQ(u.GetInitials(), "AL2");
    // With AL and AL1 to AL9 all taken there is no candidate left. The result is empty; the AL2
    // proposed by the call before must not remain.
    taken = {"AL", "AL1", "AL2", "AL3", "AL4", "AL5", "AL6", "AL7", "AL8", "AL9"};
    u.MakeInitials(available);
    EXPECT_EQ(u.GetInitials(), "");
}

TEST(UserInitials, DefaultsFileNameOnlyForValidInitials)
{
    CUser u;
    u.SetInitials("JD");
    EXPECT_EQ(u.GetUserDefsName(), "USERDEFS.JD");
    // One case for each way to fail: empty, four characters, dots and a slash, a slash between
    // letters, a space, a non-ASCII letter. None of them may end up in a file name.
    for (const char* bad : {"", "ABCD", "../", "a/b", "J D", "\xC3\xA9"}) {
        u.SetInitials(bad);
        EXPECT_EQ(u.GetUserDefsName(), "") << bad;
        EXPECT_FALSE(CUser::IsValidInitials(bad)) << bad;
    }
    EXPECT_TRUE(CUser::IsValidInitials("a1Z"));
}

TEST(UserPassword, StoredOnlyAsAHash)
{
    CUser u("Ann Lee", "AL", "secret", 1);
    std::vector<uint8_t> r = RecordOf(u);
    ASSERT_EQ(r.size(), 556u);
    // The clear text is nowhere in the record, neither in single bytes nor in UTF-16.
    std::string bytes(r.begin(), r.end());
    EXPECT_EQ(bytes.find("secret"), std::string::npos);
    // The length has to be given: built from the pointer alone, the string would stop at the first
    // zero byte and the search would be for a single "s".
    EXPECT_EQ(bytes.find(std::string("s\0e\0c", 5)), std::string::npos);
    // The scrambled block's password field is empty.
    uint8_t block[104];
    CChunkable::Decrypt(block, r.data(), 104);
    EXPECT_EQ(rec::GetText(block + 72, 16), "");
    EXPECT_EQ(rec::GetText(block, 32), "Ann Lee");
    EXPECT_EQ(rec::GetI32(r.data(), 420), 0);
    EXPECT_EQ(rec::GetI32(r.data(), 424), 1);
    // The hash text starts right after the 428 bytes that the older form had, leaving 556 - 428 =
    // 128 bytes for it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data() + 428), 7), "$argon2");

    CUser back = Read(r);
    EXPECT_TRUE(back.CheckPassword("secret"));
    EXPECT_FALSE(back.CheckPassword("Secret"));
    EXPECT_FALSE(back.CheckPassword(""));
    EXPECT_EQ(back.GetName(), "Ann Lee");
    EXPECT_EQ(back.GetInitials(), "AL");
    EXPECT_EQ(back.GetUserFlag(), 1);
}

TEST(UserPassword, TwoHashesOfOnePasswordDiffer)
{
    CUser a("A", "A", "same", 0);
    CUser b("B", "B", "same", 0);
    EXPECT_NE(a.GetPasswordHash(), b.GetPasswordHash()); // salted
}

TEST(UserPassword, TooLongIsRefusedNotCut)
{
    CUser u;
    // Fifteen characters are the most that is accepted. The refused call with sixteen leaves the
    // first password in force, which the two checks below confirm.
    EXPECT_TRUE(u.SetPassword(std::string(15, 'p')));
    EXPECT_FALSE(u.SetPassword(std::string(16, 'q')));
    EXPECT_TRUE(u.CheckPassword(std::string(15, 'p')));
    EXPECT_FALSE(u.CheckPassword(std::string(16, 'q')));
}

TEST(UserPassword, AnAccountWithATooLongPasswordIsNotMade)
{
    // Declined or continued, the account does not come into being.
    for (bool bContinue : {false, true}) {
        // New hooks in each round keep the count at one error per attempt. The suffix -4 tells
        // this report from the one for a null text, which ends in -1.
        test::ScriptedHooks hooks;
        hooks.SetContinueOnInternalError(bContinue);
        EXPECT_THROW((void)CUser("Ann Lee", "AL", std::string(16, 'p').c_str(), 1), CInternErrException);
        ASSERT_EQ(hooks.internalErrors.size(), 1u);
        EXPECT_NE(hooks.internalErrors.front().find("CUser::CUser-4"), std::string::npos);
    }
    test::ScriptedHooks hooks;
    CUser ok("Ann Lee", "AL", std::string(15, 'p').c_str(), 1);
    EXPECT_TRUE(ok.CheckPassword(std::string(15, 'p')));
    EXPECT_FALSE(ok.CheckPassword(""));
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST(UserPassword, OlderScrambledFormIsReadCheckedAndHashedAtTheNextSave)
{
    std::vector<uint8_t> old = OldRecord("Old Timer", "OT", "legacy", 1);
    CUser u = Read(old);
    EXPECT_EQ(u.GetName(), "Old Timer");
    EXPECT_TRUE(u.HasLegacyPassword());
    EXPECT_TRUE(u.CheckPassword("legacy"));
    EXPECT_FALSE(u.CheckPassword("legacx"));

    // Making the record converts the user object itself, not just the bytes written, so the legacy
    // flag is gone from u as well.
    std::vector<uint8_t> r = RecordOf(u);
    EXPECT_FALSE(u.HasLegacyPassword());
    std::string bytes(r.begin(), r.end());
    EXPECT_EQ(bytes.find(std::string("l\0e\0g", 5)), std::string::npos);
    CUser again = Read(r);
    EXPECT_TRUE(again.CheckPassword("legacy"));
    EXPECT_FALSE(again.HasLegacyPassword());
}

TEST(UserPassword, ChangedScrambledBlockFailsWithCause106AndKeepsTheObject)
{
    std::vector<uint8_t> old = OldRecord("N", "N", "", 0);
    // Flips one bit inside the scrambled 104 bytes. Reading must notice this before it assigns
    // anything, since the name set below has to survive the exception.
    old[17] ^= 0x40;
    CUser u;
    u.SetName("before");
    std::vector<uint8_t> padded = old;
    padded.resize(CUser::STRUCT_SIZE, 0);
    CSAQueue q(MDS_SCRATCHFILE, 999);
    try {
        u.UseChunk(padded.data(), &q);
        FAIL();
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, FE_ENCRYPTED_STRING_CORRUPT);
    }
    EXPECT_EQ(u.GetName(), "before");
}

TEST(User, LongTextsAreCutInTheRecord)
{
    CUser u(std::string(40, 'n').c_str(), "ABCD", "", 0);
    // The text fields hold 32 and 4 bytes, and one of each is not available to the text: 40
    // characters become 31, and "ABCD" becomes "ABC".
    CUser back = Read(RecordOf(u));
    EXPECT_EQ(back.GetName(), std::string(31, 'n'));
    EXPECT_EQ(back.GetInitials(), "ABC");
    EXPECT_EQ(u.GetName().size(), 40u); // the object keeps its whole text
}

TEST(User, EmptyUserStillMakesAFullRecord)
{
    CUser u;
    std::vector<uint8_t> r = RecordOf(u);
    EXPECT_EQ(r.size(), 556u);
    CUser back = Read(r);
    EXPECT_EQ(back.GetName(), "");
    EXPECT_FALSE(back.HasPassword());
    // Without a password the empty one is accepted, whereas an account that has a password refuses
    // it.
    EXPECT_TRUE(back.CheckPassword(""));
}

TEST(User, AssignmentKeepsTheTargetsLoggedInFlag)
{
    CUser a("A", "A", "pw", 1);
    a.SetLoggedIn(true);
    CUser b;
    b = a;
    // The password and user flag are carried over, but being logged in is not, neither by
    // assignment nor by the copy constructor.
    EXPECT_FALSE(b.IsLoggedIn());
    EXPECT_TRUE(b.CheckPassword("pw"));
    EXPECT_EQ(b.GetUserFlag(), 1);
    CUser c(a);
    EXPECT_FALSE(c.IsLoggedIn());
}

TEST(User, NullConstructorTextsAreReported)
{
    test::ScriptedHooks hooks;
    EXPECT_THROW(CUser(nullptr, "A", "", 0), CInternErrException);
    EXPECT_NE(hooks.LastInternalError().find("CUser::CUser-1"), std::string::npos);
}

} // namespace
