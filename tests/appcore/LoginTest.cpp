#include "CoreFixture.h"

#include "engine/Threads.h"
#include "impexp/AsciiHandler.h"
#include "impexp/ImpExpHandler.h"
#include "store/UserDefs.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {
namespace {

class LoginTest : public CoreFixture {
protected:
    void RequirePasswords(const char* sPassword)
    {
        EditSystem([&](CSystem& s) {
            s.SetPasswordRequired(true);
            s.SetPasswordExpires(false);
            s.GetUserList().front()->SetPassword(sPassword);
        });
    }
    bool SignatureFileExists(const std::string& initials) const
    {
        return std::filesystem::exists(root + "SYSTEM/$LOGIN$." + initials);
    }
    std::string Initials() { return core->GetUserInitials("Anna Berg"); }

    /// A child process that holds the signature of `initials` until it is killed.
    pid_t HoldSignatureInChild(const std::string& initials)
    {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            try {
                CSignature sig(root + "SYSTEM/", CAppCore::SIGNATURE_BASE, initials);
                char c = 1;
                if (::write(ready[1], &c, 1) != 1)
                    ::_exit(2);
                for (;;)
                    ::pause();
            } catch (...) {
                ::_exit(3);
            }
        }
        ::close(ready[1]);
        char c = 0;
        EXPECT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        return pid;
    }
    static void Kill(pid_t pid)
    {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
};

TEST_F(LoginTest, WithoutPasswordsAUserLogsInByNameInAnyCase)
{
    TestCore& c = StartCore();
    ASSERT_TRUE(c.LoginUser("anna BERG"));
    EXPECT_EQ(c.passwordDialogs, 0);
    EXPECT_FALSE(c.IsNoUserLogin());
    EXPECT_FALSE(c.UserIsSupervisor());
    EXPECT_EQ(c.GetCurUser()->GetName(), "Anna Berg");
    EXPECT_NE(c.GetCurUserDefs(), nullptr);
    EXPECT_NE(c.GetRecentFileList(), nullptr);
    EXPECT_TRUE(SignatureFileExists(Initials()));
    c.SaveCurUserDefs();
    EXPECT_TRUE(c.IsNoUserLogin());
    EXPECT_FALSE(SignatureFileExists(Initials()));
    EXPECT_TRUE(std::filesystem::exists(root + "SYSTEM/USERDEFS." + Initials()));
}

TEST_F(LoginTest, TheEngineThreadCountIsTheUsersOwn)
{
    TestCore& c = StartCore();
    const int32_t cores = EngineThreads();
    ASSERT_TRUE(c.LoginUser("Anna Berg"));
    EXPECT_EQ(c.GetCurUserDefs()->GetEnThreads(), 0); // the default: the cores present
    EXPECT_EQ(EngineThreads(), cores);
    c.SetEngineThreadCount(1);
    EXPECT_EQ(EngineThreads(), 1);
    c.SetEngineThreadCount(3);
    EXPECT_EQ(EngineThreads(), 3);
    c.SaveCurUserDefs();
    EXPECT_EQ(EngineThreads(), cores);
    ASSERT_TRUE(c.LoginUser("Anna Berg"));
    EXPECT_EQ(c.GetCurUserDefs()->GetEnThreads(), 3);
    EXPECT_EQ(EngineThreads(), 3);
    // beyond the bounds
    c.SetEngineThreadCount(-5);
    EXPECT_EQ(c.GetCurUserDefs()->GetEnThreads(), 0);
    c.SetEngineThreadCount(1 << 30);
    EXPECT_EQ(c.GetCurUserDefs()->GetEnThreads(), CAppCore::kMaxEngineThreads);
    c.SaveCurUserDefs();
    EXPECT_EQ(EngineThreads(), cores);
}

TEST_F(LoginTest, AnUnknownNameFails)
{
    TestCore& c = StartCore();
    EXPECT_FALSE(c.Login("Nobody"));
    EXPECT_FALSE(c.Login("supervisor")); // the supervisor's name is exact
    EXPECT_TRUE(c.IsNoUserLogin());
}

TEST_F(LoginTest, ThreeWrongPasswordsFailAndLeaveNoSignature)
{
    RequirePasswords("abc123");
    TestCore& c = StartCore();
    c.passwords = {"x", "abc124", "ABC123", "abc123"};
    EXPECT_FALSE(c.Login("Anna Berg"));
    EXPECT_EQ(c.passwordDialogs, 3);
    ASSERT_EQ(hooks.boxes.size(), 3u);
    EXPECT_EQ(hooks.boxes[0].text, "Invalid password for Anna Berg");
    EXPECT_FALSE(SignatureFileExists(Initials()));
    EXPECT_TRUE(c.IsNoUserLogin());
}

TEST_F(LoginTest, TheRightPasswordOnTheThirdTryLogsIn)
{
    RequirePasswords("abc123");
    TestCore& c = StartCore();
    c.passwords = {"x", "y", "abc123"};
    EXPECT_TRUE(c.Login("Anna Berg"));
    EXPECT_FALSE(c.IsNoUserLogin());
}

TEST_F(LoginTest, InitialsHeldByAnotherProcessCannotLogIn)
{
    TestCore& c = StartCore();
    const pid_t child = HoldSignatureInChild(Initials());
    EXPECT_TRUE(c.LoginSignatureExists(Initials()));
    EXPECT_EQ(c.CountLoginSignatures(), 1);
    EXPECT_TRUE(c.GetSystem()->FindUser("Anna Berg")->IsLoggedIn());
    EXPECT_FALSE(c.Login("Anna Berg"));
    Kill(child);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("Unable to login"), std::string::npos);
    EXPECT_NE(hooks.boxes[0].text.find("$LOGIN$." + Initials()), std::string::npos);
    EXPECT_TRUE(c.IsNoUserLogin());
}

TEST_F(LoginTest, AKilledInstancesSignatureIsStale)
{
    TestCore& c = StartCore();
    Kill(HoldSignatureInChild(Initials()));
    ASSERT_TRUE(SignatureFileExists(Initials()));
    EXPECT_FALSE(c.LoginSignatureExists(Initials()));
    EXPECT_FALSE(SignatureFileExists(Initials())); // deleted on the spot
    EXPECT_TRUE(c.Login("Anna Berg"));
}

TEST_F(LoginTest, CountTakesTheInitialsFromTheExtension)
{
    TestCore& c = StartCore();
    EditSystem([](CSystem&) {});
    const pid_t a = HoldSignatureInChild("SYS");
    const pid_t b = HoldSignatureInChild(Initials());
    std::vector<std::string> initials;
    EXPECT_EQ(CSignature::Count(root + "SYSTEM/", CAppCore::SIGNATURE_BASE, &initials), 2);
    Kill(a);
    Kill(b);
    std::sort(initials.begin(), initials.end());
    std::vector<std::string> expected{"SYS", Initials()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(initials, expected);
    EXPECT_TRUE(c.LoginSignatureExists(Initials()) == false);
}

TEST_F(LoginTest, TheFirstSupervisorLoginSetsAPassword)
{
    TestCore& c = StartCore();
    ASSERT_FALSE(c.GetSystem()->HasSupervisorPassword());
    c.newPasswords = {"boss42"};
    ASSERT_TRUE(c.LoginUser("Supervisor"));
    EXPECT_EQ(c.passwordDialogs, 0);
    EXPECT_TRUE(c.UserIsSupervisor());
    EXPECT_EQ(c.GetRecentFileList(), nullptr);
    EXPECT_TRUE(SignatureFileExists("SYS"));
    c.SaveCurUserDefs();

    CSystem onDisk;
    onDisk.Initialize();
    onDisk.LoadFromFile(SystemFile());
    EXPECT_TRUE(onDisk.CheckSupervisorPassword("boss42"));
    EXPECT_FALSE(onDisk.CheckSupervisorPassword(""));

    // Later logins ask for it; an empty one is refused.
    TestCore& c2 = StartCore();
    c2.passwords = {"", "", ""};
    EXPECT_FALSE(c2.Login("Supervisor"));
    c2.passwords = {"boss42"};
    EXPECT_TRUE(c2.Login("Supervisor"));
}

TEST_F(LoginTest, CancellingTheFirstSupervisorPasswordLogsNobodyIn)
{
    TestCore& c = StartCore();
    EXPECT_FALSE(c.Login("Supervisor"));
    EXPECT_FALSE(SignatureFileExists("SYS"));
    EXPECT_FALSE(c.GetSystem()->HasSupervisorPassword());
}

TEST_F(LoginTest, AnExpiredPasswordChangeRewritesTheCurrentSystemFile)
{
    EditSystem([](CSystem& s) {
        s.SetPasswordRequired(true);
        s.SetPasswordExpires(true);
        s.SetPasswordExpiryTime(0);
        s.GetUserList().front()->SetPassword("old111");
    });
    TestCore& c = StartCore();
    // Another instance adds a user after this one read the system file.
    EditSystem(
        [](CSystem& s) { s.GetUserList().push_back(std::make_unique<CUser>("Carl Dahl", "CD", "", 0)); });

    c.passwords = {"old111"};
    c.oldPassword = "old111";
    c.newPasswords = {"new222"};
    EXPECT_FALSE(c.Login("Anna Berg")); // logs in again with the new password
    EXPECT_EQ(c.changeDialogs, 1);

    CSystem onDisk;
    onDisk.Initialize();
    onDisk.LoadFromFile(SystemFile());
    ASSERT_NE(onDisk.FindUser("Carl Dahl"), nullptr);
    EXPECT_TRUE(onDisk.FindUser("Anna Berg")->CheckPassword("new222"));
    // The new password's date is the user's own.
    EXPECT_GT(onDisk.FindUser("Anna Berg")->GetPasswordExpiryTime(), CurrentTime() + 69 * 86400);
    EXPECT_EQ(onDisk.GetPasswordExpiryTime(), 0);

    c.passwords = {"new222"};
    EXPECT_TRUE(c.Login("Anna Berg"));
}

TEST_F(LoginTest, AUserWithoutAPasswordSetsOneWhenPasswordsBecomeRequired)
{
    // The data root's first user never had a password; passwords are then required, and expire.
    EditSystem([](CSystem& s) {
        s.SetPasswordRequired(true);
        s.SetPasswordExpires(true);
        s.SetPasswordExpiryTime(0);
    });
    ASSERT_FALSE(StartCore().GetSystem()->FindUser("Anna Berg")->HasPassword());

    // Cancelled: nobody logged in, still no password.
    {
        TestCore& c = StartCore();
        EXPECT_FALSE(c.Login("Anna Berg"));
        EXPECT_EQ(c.passwordDialogs, 0);
        EXPECT_EQ(c.changeDialogsFirst, std::vector<bool>{true});
        EXPECT_FALSE(SignatureFileExists(Initials()));
        EXPECT_TRUE(c.IsNoUserLogin());
    }
    // Only the new password is asked for, and the user is in.
    TestCore& c = StartCore();
    c.newPasswords = {"anna12"};
    ASSERT_TRUE(c.LoginUser("Anna Berg"));
    EXPECT_EQ(c.passwordDialogs, 0);
    EXPECT_EQ(c.changeDialogsFirst, std::vector<bool>{true});
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_EQ(c.GetCurUser()->GetName(), "Anna Berg");
    EXPECT_TRUE(c.GetCurUser()->CheckPassword("anna12"));
    EXPECT_TRUE(SignatureFileExists(Initials()));
    c.SaveCurUserDefs();
    {
        CSystem onDisk;
        onDisk.Initialize();
        onDisk.LoadFromFile(SystemFile());
        const CUser* u = onDisk.FindUser("Anna Berg");
        ASSERT_NE(u, nullptr);
        EXPECT_TRUE(u->CheckPassword("anna12"));
        EXPECT_FALSE(u->CheckPassword(""));
        EXPECT_GT(u->GetPasswordExpiryTime(), CurrentTime() + 69 * 86400);
    }
    // The next login asks for it as for any password, and nothing has expired.
    TestCore& again = StartCore();
    again.passwords = {"", "anna12"};
    EXPECT_TRUE(again.Login("Anna Berg"));
    EXPECT_EQ(again.passwordDialogs, 2);
    EXPECT_EQ(again.changeDialogs, 0);
}

TEST_F(LoginTest, InitializeNeedsAnInstallationAndASystemFile)
{
    TestCore c;
    EXPECT_FALSE(c.Initialize());
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("has not been installed correctly"), std::string::npos);

    std::filesystem::remove(SystemFile());
    TestCore c2;
    c2.SetInstalledPath(root);
    EXPECT_FALSE(c2.Initialize());
    ASSERT_EQ(hooks.boxes.size(), 2u);
    EXPECT_EQ(hooks.boxes[1].text, "System file (VELTRANE.SYS) could not be found at " + root +
                                       "SYSTEM/\nMake sure the program is "
                                       "installed correctly");
}

TEST(PasswordRulesTest, NewPasswordsNeedLettersAndDigits)
{
    EXPECT_TRUE(IsValidNewPassword("abc123"));
    EXPECT_TRUE(IsValidNewPassword("abcdefghijklm12"));
    EXPECT_FALSE(IsValidNewPassword("abcdef"));
    EXPECT_FALSE(IsValidNewPassword("123456"));
    EXPECT_FALSE(IsValidNewPassword("abc 123"));
    EXPECT_FALSE(IsValidNewPassword("ab123"));
    EXPECT_FALSE(IsValidNewPassword("abcdefghijklm123"));
    EXPECT_EQ(CheckNewPassword("", "abc123", "abc123", true), "Enter the old password");
    EXPECT_EQ(CheckNewPassword("x", "abc12", "abc12", true), "Password should be 6 to 15 Characters");
    EXPECT_EQ(CheckNewPassword("abc123", "abc123", "abc123", true),
              "Old password and new password should not match.");
    EXPECT_EQ(CheckNewPassword("x", "abc123", "abc124", true), "Passwords are not identical. Please retype");
    EXPECT_EQ(CheckNewPassword("x", "abc.123", "abc.123", true),
              "Passwords must contain numbers and letters");
    EXPECT_EQ(CheckNewPassword("", "abc123", "abc123", false), "");
}

TEST_F(LoginTest, StartingGivesTheTextHandlersTheInstallationsMissingValueTexts)
{
    EditSystem([](CSystem& s) {
        s.SetMissingValueRep("AsciiImport", "NA");
        s.SetMissingValueRep("AsciiExport", "-");
    });
    CreateImpExpHandlers();
    StartCore();
    int seen = 0;
    for (int i = 0; g_apImportHandlers[i]; ++i)
        if (auto* p = dynamic_cast<CAsciiImpExpHandler*>(g_apImportHandlers[i])) {
            EXPECT_EQ(p->m_ImportFileOptions.sMissing, "NA");
            EXPECT_EQ(p->m_ExportClipOptions.sMissing, "-");
            ++seen;
        }
    DestroyImpExpHandlers();
    EXPECT_GT(seen, 0);
}

// ---- the system file's check ------------------------------------------------------------------

/// The byte offset of the stored record of the user `sName` in the bytes of a system file.
size_t UserRecordAt(const std::string& bytes, const std::string& sName)
{
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    const rec::SRecordHead users = rec::GetHead(p, 1678);
    for (size_t off = size_t(rec::GetI32(p, 252)); off + 16 <= bytes.size();) {
        const rec::SRecordHead h = rec::GetHead(p, off);
        if (h.nStructID == users.nStructID && h.nKey == users.nKey)
            for (int32_t i = 0; i < h.nNumEntries; ++i) {
                const size_t at = off + 16 + size_t(i) * size_t(h.nStructSize);
                uint8_t block[104];
                CChunkable::Decrypt(block, p + at, 104);
                if (rec::GetText(block, 32) == sName)
                    return at;
            }
        off += 16 + size_t(h.nNumEntries) * size_t(h.nStructSize);
    }
    ADD_FAILURE() << sName << " has no record";
    return 0;
}

/// The name of a user's stored record changed, its scrambled block made anew.
void RenameUserRecord(std::string& bytes, size_t at, const std::string& sName)
{
    auto* p = reinterpret_cast<uint8_t*>(bytes.data()) + at;
    uint8_t block[104];
    CChunkable::Decrypt(block, p, 104);
    rec::PutText(block, 32, sName);
    CChunkable::Encrypt(p, block, 104);
}

class SystemCheckTest : public LoginTest {
protected:
    /// The supervisor's password boss42; Anna Berg anna12, Carl Dahl none yet, Eva Fors eva345;
    /// passwords are required.
    void MakeUsers(const std::string& sEvaPassword = "eva345")
    {
        EditSystem([&](CSystem& s) {
            s.SetSupervisorPassword("boss42");
            s.SetPasswordRequired(true);
            s.SetPasswordExpires(false);
            s.GetUserList().front()->SetPassword("anna12");
            s.GetUserList().push_back(std::make_unique<CUser>("Carl Dahl", "CD", "", 0));
            s.GetUserList().push_back(std::make_unique<CUser>("Eva Fors", "EF", sEvaPassword.c_str(), 1));
        });
    }
    /// The message a start over a damaged system file gives.
    std::string DamagedText(const std::string& sCause) const
    {
        return "File Error\n\nSystem file (VELTRANE.SYS) at " + root + "SYSTEM/ is damaged:\n" + sCause +
               "\n\nNobody can log in with it: restore it from a backup.\nPlease contact your system "
               "administrator";
    }
    /// A new core over the root: its start, and then who of Eva and the supervisor (boss42) got
    /// in. Eva tries her own password, then the pasted record's and Anna's.
    struct SStart {
        bool bStarted;
        bool bEva;
        bool bSupervisor;
    };
    SStart Start()
    {
        core.reset();
        core = std::make_unique<TestCore>();
        pAppCore = core.get();
        core->SetInstalledPath(root);
        SStart r{core->Initialize(), false, false};
        core->passwords = {"eva345", "mine77", "anna12"};
        core->newPasswords = {"taken1"}; // a first-password road would take it
        r.bEva = core->Login("Eva Fors");
        core->SaveCurUserDefs();
        core->passwords = {"boss42"};
        r.bSupervisor = core->Login("Supervisor");
        core->SaveCurUserDefs();
        return r;
    }
};

TEST_F(SystemCheckTest, ASystemFileChangedOutsideTheProgramIsRefusedNamingIt)
{
    MakeUsers();
    const std::string good = test::ReadFileBytes(SystemFile());
    // The same users in another installation, where Eva's password is one the editor knows.
    std::string other;
    {
        TempDir otherDir;
        const std::string saved = root;
        root = otherDir.path().string() + "/";
        CreateDataRoot(root, "Anna Berg");
        MakeUsers("mine77");
        other = test::ReadFileBytes(SystemFile());
        root = saved;
    }
    const size_t anna = UserRecordAt(good, "Anna Berg"), eva = UserRecordAt(good, "Eva Fors");
    ASSERT_TRUE(anna && eva && UserRecordAt(other, "Eva Fors"));
    struct Case {
        const char* sWhat;
        std::function<void(std::string&)> edit;
    };
    const Case cases[] = {
        {"a user's hash begins with a zero", [&](std::string& b) { b[eva + 428] = 0; }},
        {"the supervisor's hash begins with a zero", [](std::string& b) { b[404] = 0; }},
        {"the password-required word cleared",
         [](std::string& b) { rec::PutI32(reinterpret_cast<uint8_t*>(b.data()), 396, 0); }},
        {"two users' hashes swapped",
         [&](std::string& b) {
             std::swap_ranges(b.begin() + anna + 428, b.begin() + anna + 556, b.begin() + eva + 428);
         }},
        {"a user renamed", [&](std::string& b) { RenameUserRecord(b, anna, "Anne Berg"); }},
        {"a user's record of another installation pasted in",
         [&](std::string& b) { b.replace(eva, 556, other, UserRecordAt(other, "Eva Fors"), 556); }},
        {"the check cleared", [](std::string& b) { std::fill(b.begin() + 532, b.begin() + 568, '\0'); }},
    };
    // The file as the program wrote it logs in as before.
    const SStart undamaged = Start();
    EXPECT_TRUE(undamaged.bStarted && undamaged.bEva && undamaged.bSupervisor);
    EXPECT_TRUE(hooks.boxes.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sWhat);
        std::string bytes = good;
        c.edit(bytes);
        ASSERT_NE(bytes, good);
        test::WriteFileBytes(SystemFile(), bytes);
        hooks.boxes.clear();
        const SStart r = Start();
        EXPECT_FALSE(r.bStarted);
        EXPECT_FALSE(r.bEva);
        EXPECT_FALSE(r.bSupervisor);
        EXPECT_EQ(hooks.boxes.size(), 1u);
        if (!hooks.boxes.empty()) {
            EXPECT_EQ(hooks.boxes[0].text, DamagedText("System file changed outside the program"));
        }
        EXPECT_EQ(core->changeDialogs, 0);
        EXPECT_EQ(test::ReadFileBytes(SystemFile()), bytes); // nothing written
        EXPECT_FALSE(SignatureFileExists("EF") || SignatureFileExists("SYS"));
    }
}

TEST_F(SystemCheckTest, AFileOfTheOlderLayoutLogsInAsBeforeAndGainsTheCheckAtItsNextSave)
{
    // Written by the program before the check (tests/appcore/data/README.md): users as MakeUsers
    // makes them, and a fresh data root whose supervisor has no password yet.
    const std::string data = std::string(VELTRANE_SOURCE_DIR) + "/tests/appcore/data/";
    const auto format = [&] {
        return rec::GetI32(reinterpret_cast<const uint8_t*>(test::ReadFileBytes(SystemFile()).data()), 84);
    };
    const auto checkKind = [&] {
        return rec::GetI32(reinterpret_cast<const uint8_t*>(test::ReadFileBytes(SystemFile()).data()), 532);
    };

    std::filesystem::copy_file(data + "system_before_check.sys", SystemFile(),
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(format(), 1000);
    const SStart before = Start();
    EXPECT_TRUE(before.bStarted && before.bEva && before.bSupervisor);
    EXPECT_TRUE(hooks.boxes.empty());
    // Carl's first password is the next save.
    core->newPasswords = {"carl12"};
    const int dialogs = core->passwordDialogs;
    ASSERT_TRUE(core->Login("Carl Dahl"));
    EXPECT_EQ(core->passwordDialogs, dialogs);
    core->SaveCurUserDefs();
    EXPECT_EQ(format(), 1001);
    EXPECT_EQ(checkKind(), 1);
    StartCore().passwords = {"carl12"};
    EXPECT_TRUE(core->Login("Carl Dahl"));
    core->SaveCurUserDefs();
    // From now on an edited hash is a damaged file.
    std::string bytes = test::ReadFileBytes(SystemFile());
    bytes[UserRecordAt(bytes, "Eva Fors") + 428] = 0;
    test::WriteFileBytes(SystemFile(), bytes);
    EXPECT_FALSE(Start().bStarted);

    // The supervisor of an older fresh data root sets the first password as before.
    std::filesystem::copy_file(data + "system_before_check_fresh.sys", SystemFile(),
                               std::filesystem::copy_options::overwrite_existing);
    hooks.boxes.clear();
    TestCore& fresh = StartCore();
    fresh.newPasswords = {"boss42"};
    ASSERT_TRUE(fresh.Login("Supervisor"));
    EXPECT_EQ(fresh.passwordDialogs, 0);
    fresh.SaveCurUserDefs();
    EXPECT_EQ(format(), 1001);
    EXPECT_EQ(checkKind(), 1);
    StartCore().passwords = {"boss42"};
    EXPECT_TRUE(core->Login("Supervisor"));
    EXPECT_TRUE(hooks.boxes.empty());
}

} // namespace
} // namespace test
