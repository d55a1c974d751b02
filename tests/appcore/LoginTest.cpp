#include "CoreFixture.h"

#include "appcore/StartupContext.h"
#include "appcore/SystemSetup.h"
#include "engine/Threads.h"
#include "impexp/AsciiHandler.h"
#include "impexp/ImpExpHandler.h"
#include "store/Directory.h"
#include "store/UserDefs.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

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

    // A data root that is not there (renamed away, say) is named where it was, not taken for a bad
    // installation.
    const std::string gone = tmp.path().string() + "/gone/";
    TestCore c3;
    c3.SetInstalledPath(gone);
    EXPECT_FALSE(c3.Initialize());
    ASSERT_EQ(hooks.boxes.size(), 3u);
    EXPECT_EQ(hooks.boxes[2].text,
              "The data root could not be found: there is no folder " + tmp.path().string() +
                  "/gone, where the setting \"Path\" of the program says it is.\n\nIf the "
                  "folder was moved or renamed, put it back there.\nTo begin with a new data "
                  "root instead, change the setting \"Path\" of the program, which names the "
                  "data root " +
                  gone + ".");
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
               "\n\nNobody can log in with it: restore " + SystemFile() +
               " from a backup.\nTo begin with a new data root instead, change the setting \"Path\" of the "
               "program, which names the data root " +
               root + ".\nPlease contact your system administrator";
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

TEST_F(SystemCheckTest, AFileChangedBehindTheProgramsBackWhileItRunsIsNotWrittenBackChecked)
{
    MakeUsers();
    // What an older writer's file looks like: the check zeroed, the format word 1000.
    const auto downgrade = [&] {
        std::string bytes = test::ReadFileBytes(SystemFile());
        std::fill(bytes.begin() + 532, bytes.begin() + 568, '\0');
        rec::PutI32(reinterpret_cast<uint8_t*>(bytes.data()), 84, 1000);
        test::WriteFileBytes(SystemFile(), bytes);
    };
    const auto giveAway = [&] { ASSERT_EQ(::chown(SystemFile().c_str(), 4242, -1), 0); };
    // The rewrites, each after `tamper`; true when the rewrite went through.
    const auto setupOk = [&](const std::function<void()>& tamper) {
        core->passwords = {"boss42"};
        EXPECT_TRUE(core->Login("Supervisor"));
        tamper();
        CSystemSetup sheet(*core, SSetupServices{});
        sheet.m_users.m_bPasswordRequired = false;
        sheet.m_users.SetModified();
        return sheet.OK(CSystemSetup::Users);
    };
    const auto firstPassword = [&](const std::function<void()>& tamper) {
        tamper();
        core->newPasswords = {"carl12"};
        return core->Login("Carl Dahl");
    };
    struct Case {
        const char* sWhat;
        std::function<void()> tamper;
        std::function<bool(const std::function<void()>&)> rewrite;
        std::string sBox;
        bool bNeedsSuperuser = false;
    };
    const std::string changed = "File Error\n\nSystem file changed outside the program:\n" + SystemFile();
    const Case cases[] = {
        {"stripped of its check, then System Setup's OK", downgrade, setupOk,
         changed + "\n\nUnable to proceed"},
        // The login reads the file first and refuses it as a start refuses a changed file.
        {"stripped of its check, then a user's first password", downgrade, firstPassword,
         DamagedText("System file changed outside the program")},
        {"given to another account, then System Setup's OK", giveAway, setupOk,
         "File Error\n\nSystem file belongs to another account:\n" + SystemFile() + "\n\nUnable to proceed",
         true},
    };
    const std::string good = test::ReadFileBytes(SystemFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sWhat);
        if (c.bNeedsSuperuser && ::geteuid() != 0)
            continue; // giving a file to another account needs the superuser
        test::WriteFileBytes(SystemFile(), good);
        ASSERT_EQ(::chown(SystemFile().c_str(), ::geteuid(), -1), 0);
        StartCore();
        hooks.boxes.clear();
        std::string tampered;
        EXPECT_FALSE(c.rewrite([&] {
            c.tamper();
            tampered = test::ReadFileBytes(SystemFile());
        }));
        EXPECT_TRUE(test::ReadFileBytes(SystemFile()) == tampered) << "written";
        EXPECT_EQ(hooks.boxes.size(), 1u);
        if (!hooks.boxes.empty()) {
            EXPECT_EQ(hooks.boxes[0].text, c.sBox);
        }
        core->SaveCurUserDefs();
    }
}

// ---- who gets in: the system file as it is at the login --------------------------------------------

/// Two programs on one data root: the first waits at its login while the second, the supervisor's,
/// changes the users. Bob Lind (bob111), Carl Dahl (carl11) and Eva Fors (eva111) beside Anna Berg;
/// passwords not required, none expire; the supervisor's password boss42.
class SharedLoginTest : public LoginTest {
protected:
    SharedLoginTest()
    {
        EditSystem([](CSystem& s) {
            s.SetSupervisorPassword("boss42");
            s.SetPasswordRequired(false);
            s.SetPasswordExpires(false);
            s.GetUserList().push_back(std::make_unique<CUser>("Bob Lind", "BL", "bob111", 0));
            s.GetUserList().push_back(std::make_unique<CUser>("Carl Dahl", "CD", "carl11", 0));
            s.GetUserList().push_back(std::make_unique<CUser>("Eva Fors", "EF", "eva111", 0));
        });
    }
    /// The supervisor's program at work beside the core of the fixture: `work` edits the sheet of
    /// System Setup, whose OK then writes it. The fixture's core is the program's core again after.
    void SupervisorMeanwhile(const std::function<void(CSystemSetup&)>& work)
    {
        TestCore* waiting = core.get();
        {
            TestCore second;
            pAppCore = &second;
            second.SetInstalledPath(root);
            ASSERT_TRUE(second.Initialize());
            second.passwords = {"boss42"};
            ASSERT_TRUE(second.LoginUser(CAppCore::SUPERVISOR_NAME));
            CSystemSetup sheet(second, SSetupServices{});
            work(sheet);
            EXPECT_TRUE(sheet.OK(CSystemSetup::Users));
            second.SaveCurUserDefs();
        }
        pAppCore = waiting;
    }
    static SUserInfo Info(const char* name, const char* initials, const char* pw)
    {
        SUserInfo i;
        i.sName = name;
        i.sInitials = initials;
        i.sPassword = i.sVerify = pw;
        i.bPasswordExpires = false;
        return i;
    }
    std::string NoLonger(const std::string& name) const
    {
        return name + " is no longer a user of this data root: the supervisor deleted the user after this "
                      "program read the list of users.";
    }
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& b : hooks.boxes)
            texts.push_back(b.text);
        return texts;
    }
};

// While the first program's login waits, the second deletes Bob, gives Carl a new password, adds Dora
// and turns "Password required at login" on. The first's login then refuses the deleted Bob in a word
// (and its list is the file's from then on), Carl's old password and Eva without hers, and takes the
// new one; the session that follows holds the record as the login read it.
TEST_F(SharedLoginTest, TheLoginJudgesTheSystemFileAsItIsWhenTheDialogEnds)
{
    TestCore& first = StartCore();
    ASSERT_NE(first.GetSystem()->FindUser("Bob Lind"), nullptr);
    SupervisorMeanwhile([&](CSystemSetup& sheet) {
        hooks.AnswerNextBox(plat::IDYES);
        ASSERT_TRUE(sheet.DeleteUser(UsersPageRow(sheet.m_users, "Bob Lind")));
        ASSERT_TRUE(
            sheet.ModifyUser(UsersPageRow(sheet.m_users, "Carl Dahl"), Info("Carl Dahl", "CD", "carl22")));
        ASSERT_TRUE(sheet.AddUser(Info("Dora Holm", "DH", "dora11")));
        sheet.m_users.m_bPasswordRequired = true;
        sheet.m_users.SetModified();
    });
    ASSERT_NE(first.GetSystem()->FindUser("Bob Lind"), nullptr) << "the first program read the users before";

    hooks.boxes.clear();
    EXPECT_FALSE(first.LoginUser("Bob Lind"));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{NoLonger("Bob Lind")});
    EXPECT_FALSE(SignatureFileExists("BL"));
    EXPECT_EQ(first.GetSystem()->FindUser("Bob Lind"), nullptr) << "the list read again";
    EXPECT_NE(first.GetSystem()->FindUser("Dora Holm"), nullptr) << "a user added meanwhile is listed";

    struct Case {
        const char* sWhat;
        const char* sName;
        std::deque<std::string> typed; // the password dialog's answers; then Cancel
        bool bIn;
        std::vector<std::string> boxes;
        int nDialogs;
    };
    const Case cases[] = {
        {"Carl's old password", "Carl Dahl", {"carl11"}, false, {"Invalid password for Carl Dahl"}, 2},
        {"Eva without a password, now that one is required", "Eva Fors", {}, false, {}, 1},
        {"Eva with an empty one", "Eva Fors", {""}, false, {"Invalid password for Eva Fors"}, 2},
        {"Carl's new password", "Carl Dahl", {"carl22"}, true, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sWhat);
        hooks.boxes.clear();
        first.passwords = c.typed;
        const int before = first.passwordDialogs;
        EXPECT_EQ(first.LoginUser(c.sName), c.bIn);
        EXPECT_EQ(BoxTexts(), c.boxes);
        EXPECT_EQ(first.passwordDialogs - before, c.nDialogs);
        EXPECT_EQ(first.IsNoUserLogin(), !c.bIn);
    }
    ASSERT_FALSE(first.IsNoUserLogin());
    EXPECT_EQ(first.GetCurUser(), first.GetSystem()->FindUser("Carl Dahl"))
        << "the session's record is the one the login read";
    EXPECT_TRUE(first.GetSystem()->GetPasswordRequired());
    first.SaveCurUserDefs();
    EXPECT_FALSE(std::filesystem::exists(root + "SYSTEM/USERDEFS.BL")) << "no user file for the deleted user";

    // A sheet of the first program's opened now merges into the file as it is: Carl's new password and
    // the required passwords stay.
    first.passwords = {"boss42"};
    ASSERT_TRUE(first.LoginUser(CAppCore::SUPERVISOR_NAME));
    {
        CSystemSetup sheet(first, SSetupServices{});
        sheet.m_users.m_bCrossUserDeletions = true;
        sheet.m_users.SetModified();
        ASSERT_TRUE(sheet.OK(CSystemSetup::Users));
    }
    first.SaveCurUserDefs();
    CSystem onDisk;
    onDisk.Initialize();
    onDisk.LoadFromFile(SystemFile());
    EXPECT_TRUE(onDisk.GetPasswordRequired());
    ASSERT_NE(onDisk.FindUser("Carl Dahl"), nullptr);
    EXPECT_TRUE(onDisk.FindUser("Carl Dahl")->CheckPassword("carl22"));
    EXPECT_EQ(onDisk.FindUser("Bob Lind"), nullptr);
}

// The password dialog may wait as long as its login dialog: what the supervisor changes meanwhile
// decides the password typed in it.
TEST_F(SharedLoginTest, WhatChangesWhileThePasswordDialogWaitsDecidesThePasswordTypedInIt)
{
    EditSystem([](CSystem& s) { s.SetPasswordRequired(true); });
    const auto edit = [&](const std::function<void(CSystem&)>& f) {
        CSystem s;
        s.Initialize();
        s.LoadFromFile(SystemFile());
        f(s);
        s.SaveToFile(SystemFile(), nullptr, nullptr, false);
    };
    struct Case {
        const char* sWhat;
        const char* sName;
        std::function<void(CSystem&)> meanwhile; // while the first password dialog is up
        std::deque<std::string> typed;
        bool bIn;
        std::vector<std::string> boxes;
        int nChangeDialogs = 0;
    };
    const Case cases[] = {
        {"Carl's password reset: the one he knew no longer gets in, the new one does",
         "Carl Dahl",
         [](CSystem& s) { s.FindUser("Carl Dahl")->SetPassword("carl33"); },
         {"carl11", "carl33"},
         true,
         {"Invalid password for Carl Dahl"}},
        {"Eva deleted",
         "Eva Fors",
         [](CSystem& s) {
             s.GetUserList().remove_if([](const auto& u) { return u->GetName() == "Eva Fors"; });
         },
         {"eva111"},
         false,
         {"Eva Fors is no longer a user of this data root: the supervisor deleted the user after this "
          "program read the list of users."}},
        {"Bob renamed",
         "Bob Lind",
         [](CSystem& s) { s.FindUser("Bob Lind")->SetName("Robert Lind"); },
         {"bob111"},
         false,
         {"Bob Lind is no longer a user of this data root under that name: the supervisor renamed the "
          "user Robert Lind after this program read the list of users."}},
        {"passwords expire now, and Carl's has",
         "Carl Dahl",
         [](CSystem& s) {
             s.SetPasswordExpires(true);
             s.FindUser("Carl Dahl")->SetPasswordExpiryTime(CurrentTime() - 86400);
         },
         {"carl33"},
         false,
         {},
         1},
        {"passwords no longer required",
         "Anna Berg",
         [](CSystem& s) { s.SetPasswordRequired(false); },
         {"whatever1"},
         true,
         {}},
    };
    EditSystem([](CSystem& s) { s.GetUserList().front()->SetPassword("anna12"); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sWhat);
        TestCore& first = StartCore();
        hooks.boxes.clear();
        bool bOnce = false;
        first.duringPasswordDialog = [&] {
            if (!std::exchange(bOnce, true))
                edit(c.meanwhile);
        };
        first.passwords = c.typed;
        EXPECT_EQ(first.Login(c.sName), c.bIn);
        EXPECT_EQ(BoxTexts(), c.boxes);
        EXPECT_EQ(first.changeDialogs, c.nChangeDialogs);
        first.SaveCurUserDefs();
    }
}

// The change-password dialog may wait as long as the password dialog: what another program writes
// into the system file meanwhile decides the old password typed in it, and a new password is written
// only over the record it was typed for. (The supervisor's sheet refuses to change a user whose login
// is under way; another program's rewrite of the file is what can change the record meanwhile.)
TEST_F(SharedLoginTest, WhatChangesWhileTheChangePasswordDialogWaitsDecidesTheOldPasswordTypedInIt)
{
    const auto carlExpired = [](CSystem& s) {
        s.SetPasswordRequired(true);
        s.SetPasswordExpires(true);
        s.FindUser("Carl Dahl")->SetPasswordExpiryTime(CurrentTime() - 86400);
    };
    const auto annaHasNone = [](CSystem& s) { s.SetPasswordRequired(true); };
    const auto noSupervisorPassword = [](CSystem& s) { s.SetSupervisorPassword(""); };
    const auto remove = [](const char* name) {
        return [name](CSystem& s) {
            s.GetUserList().remove_if([&](const auto& u) { return u->GetName() == name; });
        };
    };
    struct Case {
        const char* sWhat;
        const char* sName;
        std::function<void(CSystem&)> before;    // the file as the login begins
        std::function<void(CSystem&)> meanwhile; // while the change-password dialog waits
        std::deque<std::string> typed;           // the password dialog's answers; then Cancel
        std::string sOld, sNew;                  // typed into the change-password dialog
        bool bIn;
        std::vector<std::string> boxes;
        std::string sHolds; // the password the file holds for the name after; "" when the user is gone
    };
    const Case cases[] = {
        {"an expired password, and a wrong old one typed",
         "Carl Dahl",
         carlExpired,
         [](CSystem&) {},
         {"carl11"},
         "carl12",
         "carl22",
         false,
         {"Invalid password for Carl Dahl"},
         "carl11"},
        {"an expired password, and the old one typed as the login took it, which another program reset "
         "meanwhile",
         "Carl Dahl",
         carlExpired,
         [](CSystem& s) { s.FindUser("Carl Dahl")->SetPassword("carl33"); },
         {"carl11"},
         "carl11",
         "carl22",
         false,
         {"Invalid password for Carl Dahl"},
         "carl33"},
        {"an expired password, and the one another program set meanwhile typed as the old one",
         "Carl Dahl",
         carlExpired,
         [](CSystem& s) { s.FindUser("Carl Dahl")->SetPassword("carl33"); },
         {"carl11"},
         "carl33",
         "carl22",
         false,
         {},
         "carl22"},
        {"an expired password, and the user deleted meanwhile",
         "Carl Dahl",
         carlExpired,
         remove("Carl Dahl"),
         {"carl11"},
         "carl11",
         "carl22",
         false,
         {NoLonger("Carl Dahl")},
         ""},
        {"a user's first password, while another program gives her one",
         "Anna Berg",
         annaHasNone,
         [](CSystem& s) { s.FindUser("Anna Berg")->SetPassword("anna99"); },
         {"anna99"},
         "",
         "anna12",
         true,
         {},
         "anna99"},
        {"a user's first password, and the user deleted meanwhile",
         "Anna Berg",
         annaHasNone,
         remove("Anna Berg"),
         {},
         "",
         "anna12",
         false,
         {NoLonger("Anna Berg")},
         ""},
        {"the supervisor's first password, while another program sets one",
         CAppCore::SUPERVISOR_NAME,
         noSupervisorPassword,
         [](CSystem& s) { s.SetSupervisorPassword("boss77"); },
         {"boss77"},
         "",
         "boss55",
         true,
         {},
         "boss77"},
    };
    const std::string fresh = ReadFileBytes(SystemFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sWhat);
        WriteFileBytes(SystemFile(), fresh);
        EditSystem(c.before);
        TestCore& first = StartCore();
        hooks.boxes.clear();
        first.duringChangePasswordDialog = [&] { EditSystem(c.meanwhile); };
        first.passwords = c.typed;
        first.oldPassword = c.sOld;
        first.newPasswords = {c.sNew};
        EXPECT_EQ(first.LoginUser(c.sName), c.bIn);
        EXPECT_EQ(first.changeDialogs, 1);
        EXPECT_EQ(BoxTexts(), c.boxes);
        first.SaveCurUserDefs();

        CSystem onDisk;
        onDisk.Initialize();
        onDisk.LoadFromFile(SystemFile());
        const bool bSupervisor = std::string(c.sName) == CAppCore::SUPERVISOR_NAME;
        const CUser* u = onDisk.FindUser(c.sName);
        const auto holds = [&](const std::string& pw) {
            return bSupervisor ? onDisk.CheckSupervisorPassword(pw) : u && u->CheckPassword(pw);
        };
        if (c.sHolds.empty()) {
            EXPECT_EQ(u, nullptr) << "nobody wrote the user back";
            continue;
        }
        EXPECT_TRUE(holds(c.sHolds));
        if (c.sHolds != c.sNew) {
            EXPECT_FALSE(holds(c.sNew)) << "the new password was written over another record";
        }
    }
}

// Every road that logs in judges the file as it is: the start's dialog, the supervisor's change of
// user (System Setup's Switch To) and the command line's guest. A user deleted after the start is
// refused in a word, and nobody else is logged in instead.
TEST_F(SharedLoginTest, EveryRoadThatLogsInRefusesAUserDeletedAfterTheStart)
{
    EditSystem([](CSystem& s) { s.GetUserList().push_back(std::make_unique<CUser>("Guest", "GU", "", 0)); });
    const struct {
        const char* sWhat;
        const char* sName;
        bool bSupervisorFirst;
    } roads[] = {
        {"the start's dialog", "Bob Lind", false},
        {"a change of user", "Bob Lind", true},
        {"the command line", "Guest", false},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.sWhat);
        EditSystem([](CSystem& s) {
            if (!s.FindUser("Bob Lind"))
                s.GetUserList().push_back(std::make_unique<CUser>("Bob Lind", "BL", "bob111", 0));
            if (!s.FindUser("Guest"))
                s.GetUserList().push_back(std::make_unique<CUser>("Guest", "GU", "", 0));
        });
        TestCore& first = StartCore();
        if (r.bSupervisorFirst) {
            first.passwords = {"boss42"};
            ASSERT_TRUE(first.LoginUser(CAppCore::SUPERVISOR_NAME));
        }
        // Another program deletes the user (the supervisor's sheet does as this edit does).
        const std::string name = r.sName;
        EditSystem([&](CSystem& s) {
            s.GetUserList().remove_if([&](const auto& u) { return u->GetName() == name; });
        });
        hooks.boxes.clear();
        if (r.bSupervisorFirst)
            first.RemoveLoginSignature(CAppCore::SUPERVISOR_INITIALS); // as Switch To makes room
        EXPECT_FALSE(first.LoginUser(r.sName));
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{NoLonger(r.sName)});
        EXPECT_EQ(first.UserIsSupervisor(), r.bSupervisorFirst) << "the supervisor stays where it was";
        EXPECT_FALSE(SignatureFileExists(name == "Guest" ? "GU" : "BL"));
        if (r.bSupervisorFirst)
            first.AddLoginSignature(CAppCore::SUPERVISOR_INITIALS);
        first.SaveCurUserDefs();
    }
}

// A system file that cannot be read when the login begins refuses it with the box a start over that
// file shows; the copy read at the start is never used instead.
TEST_F(SharedLoginTest, ASystemFileThatCannotBeReadAtTheLoginRefusesItWithTheStartsBox)
{
    const std::string good = ReadFileBytes(SystemFile());
    const struct {
        const char* sWhat;
        std::function<void()> spoil;
    } cases[] = {
        {"changed outside the program",
         [&] {
             std::string bytes = good;
             bytes[400] = 1; // cross-user deletions, under the record check
             WriteFileBytes(SystemFile(), bytes);
         }},
        {"gone", [&] { std::filesystem::remove(SystemFile()); }},
        {"stripped of its record check",
         [&] {
             std::string bytes = good;
             std::fill(bytes.begin() + 532, bytes.begin() + 568, '\0');
             rec::PutI32(reinterpret_cast<uint8_t*>(bytes.data()), 84, 1000);
             WriteFileBytes(SystemFile(), bytes);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sWhat);
        WriteFileBytes(SystemFile(), good);
        TestCore& first = StartCore();
        c.spoil();
        hooks.boxes.clear();
        first.passwords = {"carl11"};
        EXPECT_FALSE(first.LoginUser("Carl Dahl"));
        EXPECT_FALSE(first.LoginUser("Anna Berg"));
        EXPECT_EQ(first.passwordDialogs, 0);
        EXPECT_TRUE(first.IsNoUserLogin());
        EXPECT_FALSE(SignatureFileExists("CD") || SignatureFileExists(Initials()));
        ASSERT_EQ(hooks.boxes.size(), 2u);
        EXPECT_EQ(hooks.boxes[0].text, hooks.boxes[1].text);
        if (std::string(c.sWhat) == "stripped of its record check")
            continue; // a start takes an older writer's file: the box is the one of a changed file
        // The box a start over the file shows.
        const std::string refused = hooks.boxes[0].text;
        hooks.boxes.clear();
        TestCore other;
        other.SetInstalledPath(root);
        EXPECT_FALSE(other.Initialize());
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text, refused);
        pAppCore = core.get();
    }
}

// ---- the data root's rights -------------------------------------------------------------------

mode_t ModeOf(const std::string& sPath)
{
    struct stat st = {};
    EXPECT_EQ(::lstat(sPath.c_str(), &st), 0) << sPath;
    return st.st_mode & 07777;
}

/// The process's umask for the scope's life.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : m_old(::umask(mask)) {}
    ~UmaskScope() { ::umask(m_old); }
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t m_old;
};

TEST_F(LoginTest, ADataRootAndTheFilesOfItsSystemFolderAreThisAccountsAloneWhateverTheUmask)
{
    for (const mode_t mask : {mode_t(002), mode_t(000), mode_t(022)}) {
        SCOPED_TRACE(mask);
        const UmaskScope scope(mask);
        const std::string above = tmp.path().string() + "/umask" + std::to_string(mask);
        root = above + "/veltrane/";
        CreateDataRoot(root, "Anna Berg");
        // The folder made above it lets no other account rename the data root away.
        EXPECT_EQ(ModeOf(above) & 022, 0u);
        EXPECT_EQ(ModeOf(root), 0700u);
        EXPECT_EQ(ModeOf(root + "SYSTEM"), 0700u);
        EXPECT_EQ(ModeOf(root + "EXAMPLES"), 0700u);
        EXPECT_EQ(ModeOf(SystemFile()), 0600u);
        TestCore& c = StartCore();
        ASSERT_TRUE(c.Login("Anna Berg"));
        const std::string initials = Initials();
        EXPECT_EQ(ModeOf(root + "SYSTEM/$LOGIN$." + initials), 0600u);
        c.SaveCurUserDefs();
        EXPECT_EQ(ModeOf(root + "SYSTEM/USERDEFS." + initials), 0600u);
    }
}

TEST_F(LoginTest, AStartLeavesTheGroupsWriteRightAndClosesAPrivateDataRootOnceSayingSo)
{
    namespace fs = std::filesystem;
    const std::string system = root + "SYSTEM", rootFolder = root.substr(0, root.size() - 1);
    const std::string closed =
        "Other accounts could read the data root " + root +
        ": the rights of its folders let accounts other than this one read them, as "
        "the usual rights of a new folder (0755) do. It is now this account's alone:\n";
    const std::string share =
        "\nTo share a data root with the accounts of a group, its owner gives that group "
        "write on the data root and its SYSTEM folder (see Help, \"Users, login and the "
        "system file\").";
    struct Case {
        const char* sWhat;
        mode_t root, system, file;                // as the start finds them
        mode_t rootAfter, systemAfter, fileAfter; // after it
        mode_t userDefs;                          // of the defaults the logout writes
        std::string sBox;                         // what the first start says; empty: nothing
    };
    const Case cases[] = {
        // Shared with the group by choice (or left so under the umask 002 by a build before the
        // check): nothing is taken, and what the program writes keeps the group's rights.
        {"the group may write it, as an earlier build left it", 0775, 0775, 0664, 0775, 0775, 0664, 0660, ""},
        {"a lab's group folder", 02770, 02770, 0660, 02770, 02770, 0660, 0660, ""},
        {"a group folder whose sticky bit keeps the group from renaming what is not theirs", 03770, 0700,
         0600, 03770, 0700, 0600, 0600, ""},
        // Private, but readable by others, as the build of the check left it.
        {"private, its folder readable by others", 0755, 0700, 0600, 0700, 0700, 0600, 0600,
         closed + "    " + rootFolder + ": 0755, now 0700\n" + share},
        {"private, everything readable by others", 0755, 0755, 0644, 0700, 0700, 0600, 0600,
         closed + "    " + rootFolder + ": 0755, now 0700\n    " + system +
             ": 0755, now 0700\n    1 file in " + system + ": now for this account alone\n" + share},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sWhat);
        for (const auto& e : fs::directory_iterator(system))
            if (e.path().filename() != CSystem::FILE_NAME)
                fs::remove(e.path());
        ASSERT_EQ(::chmod(root.c_str(), c.root), 0);
        ASSERT_EQ(::chmod(system.c_str(), c.system), 0);
        ASSERT_EQ(::chmod(SystemFile().c_str(), c.file), 0);
        for (int start = 0; start < 2; ++start) {
            hooks.boxes.clear();
            StartCore();
            // Said once: the next start finds nothing to close.
            if (start == 0 && !c.sBox.empty()) {
                ASSERT_EQ(hooks.boxes.size(), 1u);
                EXPECT_EQ(hooks.boxes[0].text, c.sBox);
            } else {
                EXPECT_TRUE(hooks.boxes.empty()) << "start " << start;
            }
            EXPECT_EQ(ModeOf(root), c.rootAfter);
            EXPECT_EQ(ModeOf(system), c.systemAfter);
            EXPECT_EQ(ModeOf(SystemFile()), c.fileAfter);
            ASSERT_TRUE(core->Login("Anna Berg"));
            core->SaveCurUserDefs();
            EXPECT_EQ(ModeOf(system + "/USERDEFS." + Initials()), c.userDefs);
        }
    }
}

TEST_F(SystemCheckTest, AStartRefusesAndNamesWhatAnotherAccountCouldHavePutInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another account needs the superuser";
    constexpr uid_t kOther = 4242; // an account without a name
    MakeUsers();
    const std::string system = root + "SYSTEM", rootFolder = root.substr(0, root.size() - 1);
    const std::string own = tmp.path().string() + "/own-system";
    // The data root named by a link of its own, inside it.
    const std::string link = tmp.path().string() + "/named", saved = root;
    const auto hintFor = [](const std::string& r) {
        return "change the setting \"Path\" of the program, which names the data root " + r;
    };
    const std::string hint = hintFor(root);
    const std::string alone =
        "a data root serves the account that owns it, and the accounts of its group where "
        "its owner shares it with them";
    const std::string outsider =
        "an account (user id 4242) that is not in the group (group id 4343) the data "
        "root is shared with";
    const auto foreign = [](const std::string& folder, const std::string& who, const std::string& served,
                            const std::string& h) {
        return "File Error\n\nThe folder " + folder + " of the data root belongs to " + who +
               ": that account could replace the system file in it and so choose the users and their "
               "passwords.\n\nNobody can log in with this data root: " +
               served + ".\nTo use a data root of this account's own, " + h + ".";
    };
    const auto writable = [&](const std::string& who, const std::string& what, const std::string& could,
                              const std::string& until, const std::string& fix) {
        return "File Error\n\n" + who + " can write " + what + ": any of them could " + could +
               " and so choose the users and their passwords.\n\nNobody can log in with this data root until "
               "the owner (root) " +
               until + ":\n    " + fix + "\nTo use a data root of this account's own instead, " + hint + ".";
    };
    const std::string inIt = "replace the system file in it";
    // Shared with the group 4343, which this account (the superuser) owns it for.
    const auto shareRoot = [&] {
        ASSERT_EQ(::chown(root.c_str(), 0, 4343), 0);
        ASSERT_EQ(::chmod(root.c_str(), 02770), 0);
    };
    const auto keepRoot = [&] {
        ASSERT_EQ(::chown(root.c_str(), 0, 0), 0);
        ASSERT_EQ(::chmod(root.c_str(), 0700), 0);
    };
    struct Case {
        const char* sWhat;
        std::function<void()> make, undo;
        std::string sBox;
        bool bAsOther = false; // started by the account kOther, of the group 4343
        bool bStarts = false;  // a start that goes on
        bool bLeft = false;    // started by kOther, no longer in the group 4343
    };
    // The group's folder as the help tells a lab to make it, for the system folder.
    const auto shareSystem = [&](mode_t mode) {
        shareRoot();
        ASSERT_EQ(::chown(system.c_str(), 0, 4343), 0);
        ASSERT_EQ(::chmod(system.c_str(), mode), 0);
    };
    const auto keepSystem = [&] {
        keepRoot();
        ASSERT_EQ(::chown(system.c_str(), 0, 0), 0);
        ASSERT_EQ(::chmod(system.c_str(), 0700), 0);
        ASSERT_EQ(::chown(SystemFile().c_str(), 0, 0), 0);
        ASSERT_EQ(::chmod(SystemFile().c_str(), 0600), 0);
    };
    const std::string sys = SystemFile();
    const Case cases[] = {
        {"a system file of another account", [&] { ASSERT_EQ(::chown(SystemFile().c_str(), kOther, -1), 0); },
         [&] { ASSERT_EQ(::chown(SystemFile().c_str(), 0, -1), 0); },
         "File Error\n\nThe system file " + SystemFile() +
             " belongs to another account (user id 4242), which may have put it there to choose the users "
             "and "
             "their passwords.\n\nNobody can log in with it: restore this account's own system file from a "
             "backup.\nTo begin with a new data root instead, " +
             hint + "."},
        {"a system folder of another account", [&] { ASSERT_EQ(::chown(system.c_str(), kOther, -1), 0); },
         [&] { ASSERT_EQ(::chown(system.c_str(), 0, -1), 0); },
         foreign(system, "another account (user id 4242)", alone, hint)},
        {"a system folder of another account that others can write",
         [&] {
             ASSERT_EQ(::chown(system.c_str(), kOther, -1), 0);
             ASSERT_EQ(::chmod(system.c_str(), 0777), 0);
         },
         [&] {
             ASSERT_EQ(::chown(system.c_str(), 0, -1), 0);
             ASSERT_EQ(::chmod(system.c_str(), 0700), 0);
         },
         foreign(system, "another account (user id 4242), and other accounts can write it", alone, hint)},
        {"a system folder that is another account's link to a folder of this account",
         [&] {
             std::filesystem::rename(system, own);
             std::filesystem::create_directory_symlink(own, system);
             ASSERT_EQ(::lchown(system.c_str(), kOther, -1), 0);
         },
         [&] {
             std::filesystem::remove(system);
             std::filesystem::rename(own, system);
         },
         foreign(system, "another account (user id 4242)", alone, hint)},
        {"a data root of another account", [&] { ASSERT_EQ(::chown(root.c_str(), kOther, -1), 0); },
         [&] { ASSERT_EQ(::chown(root.c_str(), 0, -1), 0); },
         foreign(rootFolder, "another account (user id 4242)", alone, hint)},
        {"a data root named by another account's link",
         [&] {
             std::filesystem::create_directory_symlink(rootFolder, link);
             ASSERT_EQ(::lchown(link.c_str(), kOther, -1), 0);
             root = link + "/";
         },
         [&] {
             root = saved;
             std::filesystem::remove(link);
         },
         foreign(link, "another account (user id 4242)", alone, hintFor(link + "/"))},
        {"a data root that others can write", [&] { ASSERT_EQ(::chmod(root.c_str(), 0777), 0); },
         [&] { ASSERT_EQ(::chmod(root.c_str(), 0700), 0); },
         writable("Other accounts", "the folder " + rootFolder + " of the data root", inIt,
                  "takes that right away", "chmod o-w " + rootFolder)},
        {"a data root shared with a group this account is not in",
         [&] {
             ASSERT_EQ(::chown(root.c_str(), kOther, 4343), 0);
             ASSERT_EQ(::chmod(root.c_str(), 02770), 0);
         },
         keepRoot,
         "File Error\n\nThe folder " + rootFolder +
             " of the data root is shared with the accounts of the group (group id 4343), and this account "
             "(root) is not one of them: those accounts could replace the system file in it and so choose "
             "the "
             "users and their passwords.\n\nNobody can log in with this data root from this account until "
             "the "
             "system administrator adds it to that group and it logs in again.\nTo use a data root of this "
             "account's own instead, " +
             hint + "."},
        {"a shared data root's system folder of an account outside the group",
         [&] {
             shareRoot();
             ASSERT_EQ(::chown(system.c_str(), kOther, -1), 0);
         },
         [&] {
             keepRoot();
             ASSERT_EQ(::chown(system.c_str(), 0, -1), 0);
         },
         "File Error\n\nThe folder " + system + " of the data root belongs to " + outsider +
             " (for instance one that has left it): that account could replace the system file in it and "
             "so choose the users and their passwords.\n\nNobody can log in with this data root until the "
             "folder belongs to an account of the group again, which keeps everything in it: the system "
             "administrator gives it to a member of the group, for instance this account:\n    chown root " +
             system + "\nTo use a data root of this account's own instead, " + hint + "."},
        // The member who wrote the system file last has left the group: a member takes it over with
        // the box's commands, and everyone logs in with the passwords they had.
        {"a shared data root's system file of an account outside the group",
         [&] {
             shareSystem(02770);
             ASSERT_EQ(::chown(sys.c_str(), kOther, 4343), 0);
             ASSERT_EQ(::chmod(sys.c_str(), 0660), 0);
         },
         [&] {
             ASSERT_EQ(std::system(("install -m 660 -g 4343 '" + sys + "' '" + sys + ".new' && mv '" + sys +
                                    ".new' '" + sys + "'")
                                       .c_str()),
                       0);
             hooks.boxes.clear();
             const SStart shared = Start();
             EXPECT_TRUE(shared.bStarted && shared.bEva && shared.bSupervisor);
             EXPECT_TRUE(hooks.boxes.empty());
             keepSystem();
         },
         "File Error\n\nThe system file " + sys + " belongs to " + outsider +
             ": the account that wrote it last, which may have left the group since. That account can still "
             "replace the file and so choose the users and their passwords.\n\nNobody can log in with it "
             "until it belongs to an account of the group again, which keeps every user, password and "
             "setting in it. A member of the group puts a copy of their own in its place:\n    install -m "
             "660 -g 4343 " +
             sys + " " + sys + ".new\n    mv " + sys + ".new " + sys +
             "\nor the system administrator gives the file to a member, for instance this account:\n    "
             "chown root " +
             sys + "\nTo begin with a new data root instead, " + hint + "."},
        {"a system file that is another account's link to a file of this account",
         [&] {
             std::filesystem::rename(sys, own);
             std::filesystem::create_symlink(own, sys);
             ASSERT_EQ(::lchown(sys.c_str(), kOther, -1), 0);
         },
         [&] {
             std::filesystem::remove(sys);
             std::filesystem::rename(own, sys);
         },
         "File Error\n\nThe system file " + sys +
             " is a symbolic link of another account (user id 4242): the program reads and writes no file of "
             "the data root through another account's link.\n\nNobody can log in with it until the system "
             "file itself takes the link's place: restore it from a backup, or copy the file the link names "
             "there where that is the data root's system file.\nTo begin with a new data root instead, " +
             hint + "."},
        {"a shared data root's system folder that the group cannot read, started by a member",
         [&] {
             shareSystem(0700);
             ASSERT_EQ(::chown(system.c_str(), 0, 0), 0);
         },
         keepSystem,
         "File Error\n\nThis account (user id 4242) has no right to read and search the folder " + system +
             " of the data root, which holds the system file: it belongs to root, its group is root, its "
             "mode "
             "0700.\n\nThe data root is shared with the group (group id 4343), whose accounts need read, "
             "write and search on the folder and read and write on the system file in it. Nobody of the "
             "group "
             "but its owner can log in with this data root until the owner (root) gives them those rights:\n "
             "   "
             "chgrp 4343 " +
             system + "\n    chmod g+rwxs " + system +
             "\nand, where the system file in it lacks them too, its owner:\n    chgrp 4343 " + sys +
             "\n    chmod 660 " + sys + "\nTo use a data root of this account's own instead, " + hint + ".",
         true},
        // A folder the group may search but not read, and a file in it the group may not read: one
        // box for both.
        {"a shared data root's system folder and file that the group cannot read, started by a member",
         [&] { shareSystem(02710); }, keepSystem,
         "File Error\n\nThis account (user id 4242) has no right to read the folder " + system +
             " of the data root, which holds the system file: it belongs to root, its group is group id "
             "4343, "
             "its mode 2710; nor to read the system file " +
             sys +
             ": it belongs to root, its group is root, its mode 0600.\n\nThe data root is shared with the "
             "group (group id 4343), whose accounts need read, write and search on the folder and read and "
             "write on the system file in it. Nobody of the group but its owner can log in with this data "
             "root "
             "until the owner (root) gives them those rights:\n    chmod g+rwxs " +
             system + "\n    chgrp 4343 " + sys + "\n    chmod 660 " + sys +
             "\nTo use a data root of this account's own instead, " + hint + ".",
         true},
        // The data root's owner has left its group since a member wrote the system file: the file's
        // mode gives the group what it needs, and this account is no longer in the group.
        {"a shared data root's system file of a member, started by its owner who has left the group",
         [&] {
             ASSERT_EQ(::chown(root.c_str(), kOther, 4343), 0);
             ASSERT_EQ(::chmod(root.c_str(), 02770), 0);
             ASSERT_EQ(::chown(system.c_str(), kOther, 4343), 0);
             ASSERT_EQ(::chmod(system.c_str(), 02770), 0);
             ASSERT_EQ(::chown(sys.c_str(), 0, 4343), 0);
             ASSERT_EQ(::chmod(sys.c_str(), 0660), 0);
         },
         keepSystem,
         "File Error\n\nThis account (user id 4242) has no right to read the system file " + sys +
             ": it belongs to root, its group is group id 4343, its mode 0660.\n\nThe data root is shared "
             "with the group (group id 4343), whose accounts have these rights, and this account is not in "
             "that group. Nobody can log in with this data root from this account until the system "
             "administrator adds it to that group and it logs in again.\nTo use a data root of this "
             "account's "
             "own instead, " +
             hint + ".",
         true, false, true},
        {"a shared data root's system file that the group cannot read, started by a member",
         [&] { shareSystem(02770); }, keepSystem,
         "File Error\n\nThis account (user id 4242) has no right to read the system file " + sys +
             ": it belongs to root, its group is root, its mode 0600.\n\nThe data root is shared with the "
             "group (group id 4343), whose accounts need read and write on it. Nobody of the group but its "
             "owner can log in with this data root until the owner (root) gives them those rights:\n    "
             "chgrp "
             "4343 " +
             sys + "\n    chmod 660 " + sys + "\nTo use a data root of this account's own instead, " + hint +
             ".",
         true},
        // The superuser's file in the superuser's group folder is trusted as its folders are.
        {"a shared data root's system file of the superuser, started by a member",
         [&] {
             shareSystem(02770);
             ASSERT_EQ(::chown(sys.c_str(), 0, 4343), 0);
             ASSERT_EQ(::chmod(sys.c_str(), 0660), 0);
         },
         keepSystem, "", true, true},
        {"a shared data root's system file that others can write",
         [&] {
             shareRoot();
             ASSERT_EQ(::chmod(SystemFile().c_str(), 0666), 0);
         },
         [&] {
             keepRoot();
             ASSERT_EQ(::chmod(SystemFile().c_str(), 0600), 0);
         },
         writable("Other accounts", "the system file " + SystemFile(), "rewrite it", "takes that right away",
                  "chmod o-w " + SystemFile())},
        {"a shared data root's system folder that another group can write",
         [&] {
             shareRoot();
             ASSERT_EQ(::chown(system.c_str(), 0, 4344), 0);
             ASSERT_EQ(::chmod(system.c_str(), 02770), 0);
         },
         [&] {
             keepRoot();
             ASSERT_EQ(::chown(system.c_str(), 0, 0), 0);
             ASSERT_EQ(::chmod(system.c_str(), 0700), 0);
         },
         writable("The accounts of the group (group id 4344), which the data root is not shared with,",
                  "the folder " + system + " of the data root", inIt,
                  "gives it the group the data root is shared with", "chgrp 4343 " + system)},
        {"a system folder of the superuser that others can write, started by another account",
         [&] {
             ASSERT_EQ(::chmod(tmp.path().c_str(), 0755), 0);
             ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
             ASSERT_EQ(::chmod(system.c_str(), 0777), 0);
         },
         [&] {
             ASSERT_EQ(::chmod(tmp.path().c_str(), 0700), 0);
             ASSERT_EQ(::chmod(system.c_str(), 0700), 0);
         },
         writable("Other accounts", "the folder " + system + " of the data root", inIt,
                  "takes that right away", "chmod o-w " + system),
         true},
    };
    const std::string bytes = test::ReadFileBytes(SystemFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sWhat);
        c.make();
        hooks.boxes.clear();
        std::string box;
        bool bStarted = false;
        if (!c.bAsOther) {
            const SStart r = Start();
            bStarted = r.bStarted || r.bEva || r.bSupervisor;
            if (!hooks.boxes.empty())
                box = hooks.boxes[0].text;
            EXPECT_EQ(hooks.boxes.size(), 1u);
        } else {
            // The start of the other account, in a child that is that account; its box comes back
            // through a pipe.
            int pipeFds[2];
            ASSERT_EQ(::pipe(pipeFds), 0);
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(pipeFds[0]);
                const gid_t lab = c.bLeft ? gid_t(kOther) : 4343;
                if (::setgroups(1, &lab) != 0 || ::setgid(kOther) != 0 || ::setuid(kOther) != 0)
                    ::_exit(2);
                TestCore other;
                pAppCore = &other;
                other.SetInstalledPath(root);
                const bool bOk = other.Initialize();
                // Every box it showed: a refusal is one box.
                std::string text;
                for (const auto& b : hooks.boxes)
                    text += (text.empty() ? "" : "\n----\n") + b.text;
                (void)!::write(pipeFds[1], text.data(), text.size());
                ::_exit(bOk ? 1 : 0);
            }
            ::close(pipeFds[1]);
            char buf[4096];
            for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;)
                box.append(buf, size_t(n));
            ::close(pipeFds[0]);
            int status = -1;
            ::waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            bStarted = WEXITSTATUS(status) != 0;
        }
        EXPECT_EQ(bStarted, c.bStarts);
        EXPECT_EQ(box, c.sBox);
        EXPECT_TRUE(test::ReadFileBytes(SystemFile()) == bytes) << "written";
        EXPECT_FALSE(SignatureFileExists("EF") || SignatureFileExists("SYS"));
        c.undo();
        hooks.boxes.clear();
        const SStart again = Start();
        EXPECT_TRUE(again.bStarted && again.bEva && again.bSupervisor);
    }
}

// ---- links of a second account in a shared data root ---------------------------------------------

/// A child process of the account `uid` in the group `gid` alone that puts a symbolic link to
/// `target` at `path`, and with `bAgain` puts it back whenever the name is free, until it is ended.
class CLinkPlanter {
public:
    CLinkPlanter(const std::string& path, const std::string& target, bool bAgain, uid_t uid, gid_t gid)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            if (::setgroups(1, &gid) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0 ||
                ::symlink(target.c_str(), path.c_str()) != 0)
                ::_exit(2);
            char c = 1;
            if (::write(ready[1], &c, 1) != 1)
                ::_exit(3);
            for (;;) {
                if (!bAgain)
                    ::pause();
                (void)::symlink(target.c_str(), path.c_str());
            }
        }
        ::close(ready[1]);
        char c = 0;
        m_bPlanted = ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
    }
    ~CLinkPlanter()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    CLinkPlanter(const CLinkPlanter&) = delete;
    CLinkPlanter& operator=(const CLinkPlanter&) = delete;
    bool Planted() const { return m_bPlanted; }

private:
    pid_t m_pid = -1;
    bool m_bPlanted = false;
};

TEST_F(LoginTest, ASecondAccountsLinksInASharedDataRootReachNothingOutsideIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as a second account needs the superuser";
    constexpr uid_t kOther = 4242; // a member of the group without a name
    constexpr gid_t kLab = 4343;
    namespace fs = std::filesystem;
    // A data root this account shares with the group, and this account's private thesis outside it.
    const std::string system = root + "SYSTEM/";
    ASSERT_EQ(::chmod(tmp.path().c_str(), 0711), 0);
    for (const std::string& f : {root, system}) {
        ASSERT_EQ(::chown(f.c_str(), 0, kLab), 0);
        ASSERT_EQ(::chmod(f.c_str(), 02770), 0);
    }
    ASSERT_EQ(::chown(SystemFile().c_str(), 0, kLab), 0);
    ASSERT_EQ(::chmod(SystemFile().c_str(), 0660), 0);
    const std::string home = tmp.path().string() + "/home", thesis = home + "/thesis.txt";
    const std::string made = home + "/made-by-the-link.txt";
    ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
    test::WriteFileBytes(thesis, "the user's thesis");
    ASSERT_EQ(::chmod(thesis.c_str(), 0600), 0);
    StartCore();
    const std::string initials = Initials(), defs = system + "USERDEFS." + initials;

    const auto logins = [&] {
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(core->Login("Anna Berg")) << "login " << i;
            core->SaveCurUserDefs();
        }
    };
    // The supervisor's first password, then System Setup's OK twice: each rewrites the system file
    // under its lock.
    const auto setupSaves = [&] {
        core->newPasswords = {"boss42"}; // the first time
        core->passwords = {"boss42"};
        ASSERT_TRUE(core->Login("Supervisor"));
        for (int i = 0; i < 2; ++i) {
            CSystemSetup sheet(*core, SSetupServices{});
            sheet.m_users.SetModified();
            EXPECT_TRUE(sheet.OK(CSystemSetup::Users)) << "setup " << i;
        }
        core->SaveCurUserDefs();
    };
    struct Case {
        const char* sWhat;
        std::string sName;   // in the system folder
        std::string sTarget; // what the link names
        bool bAgain;         // put back whenever its name is free
        std::function<void()> act;
        std::vector<std::string> boxes = {};
    };
    const Case cases[] = {
        {"the login signature, to the thesis", "$LOGIN$." + initials, thesis, false, logins},
        {"the login signature, put back whenever it is free", "$LOGIN$." + initials, thesis, true, logins},
        {"the system lock, dangling into the user's home", "VELTRANE.LCK", made, true, setupSaves},
        {"the system lock, to the thesis", "VELTRANE.LCK", thesis, true, setupSaves},
        {"the user's defaults, to the thesis",
         "USERDEFS." + initials,
         thesis,
         false,
         logins,
         {"The user defaults file " + defs +
          " was a symbolic link of another account (user id 4242): the program reads and writes no file of "
          "the data root through another account's link. The link is removed (the file it named is left as "
          "it was), and Anna Berg begins with the program's default settings, which are saved in " +
          defs + " at the end of the session."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sWhat);
        std::error_code ec;
        fs::remove(system + "VELTRANE.LCK", ec);
        fs::remove(defs, ec);
        hooks.boxes.clear();
        StartCore();
        {
            const CLinkPlanter planter(system + c.sName, c.sTarget, c.bAgain, kOther, kLab);
            ASSERT_TRUE(planter.Planted());
            c.act();
        }
        std::vector<std::string> boxes;
        for (const auto& b : hooks.boxes)
            boxes.push_back(b.text);
        EXPECT_EQ(boxes, c.boxes);
        // Nothing outside the data root was written or changed in its rights.
        struct stat st = {};
        ASSERT_EQ(::stat(thesis.c_str(), &st), 0);
        EXPECT_EQ(test::ReadFileBytes(thesis), "the user's thesis");
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_FALSE(fs::exists(fs::symlink_status(made)));
        // What the program wrote at the name is its own file, with the group's rights.
        if (::lstat((system + c.sName).c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(st.st_mode & 07777, 0660u);
            EXPECT_EQ(st.st_gid, kLab);
        }
        // The next start and login go on as before.
        fs::remove(system + c.sName, ec);
        hooks.boxes.clear();
        StartCore();
        EXPECT_TRUE(core->Login("Anna Berg"));
        core->SaveCurUserDefs();
        EXPECT_TRUE(hooks.boxes.empty());
    }
}

// ---- two accounts of one group ------------------------------------------------------------------

/// An account of the account database.
struct SAccount {
    uid_t uid = 0;
    gid_t gid = 0;
    std::string name;
};

/// Two accounts of the account database (neither the superuser) that share a group, and that
/// group; nothing when the database has no such two.
struct SLab {
    SAccount a, b;
    gid_t group = 0;
};
std::optional<SLab> FindLab()
{
    std::vector<std::pair<SAccount, std::vector<gid_t>>> accounts;
    ::setpwent();
    while (const struct passwd* pw = ::getpwent()) {
        if (pw->pw_uid == 0 || !pw->pw_name)
            continue;
        std::vector<gid_t> groups(256);
        int n = int(groups.size());
        if (::getgrouplist(pw->pw_name, pw->pw_gid, groups.data(), &n) < 0)
            continue;
        groups.resize(size_t(n));
        accounts.push_back({{pw->pw_uid, pw->pw_gid, pw->pw_name}, groups});
    }
    ::endpwent();
    std::sort(accounts.begin(), accounts.end(),
              [](const auto& x, const auto& y) { return x.first.uid < y.first.uid; });
    for (size_t i = 0; i < accounts.size(); ++i)
        for (size_t j = i + 1; j < accounts.size(); ++j)
            for (const gid_t g : accounts[i].second)
                if (g != 0 && accounts[i].first.uid != accounts[j].first.uid &&
                    std::find(accounts[j].second.begin(), accounts[j].second.end(), g) !=
                        accounts[j].second.end())
                    return SLab{accounts[i].first, accounts[j].first, g};
    return std::nullopt;
}

/// A child process that is the account `who`, with the groups a login gives it, and answers each
/// step it is sent with what `answer` returns; what it holds lives on from step to step.
class CAccountProcess {
public:
    CAccountProcess(const SAccount& who, std::function<std::string(const std::string&)> answer)
    {
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(toChild[1]);
            ::close(fromChild[0]);
            if (::initgroups(who.name.c_str(), who.gid) != 0 || ::setgid(who.gid) != 0 ||
                ::setuid(who.uid) != 0)
                ::_exit(2);
            for (std::string step; Read(toChild[0], step);) {
                std::string reply;
                try {
                    reply = answer(step);
                } catch (const std::exception& e) {
                    reply = std::string("exception: ") + e.what();
                } catch (...) {
                    reply = "exception";
                }
                if (!Write(fromChild[1], reply))
                    break;
            }
            ::_exit(0);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        m_to = toChild[1];
        m_from = fromChild[0];
    }
    ~CAccountProcess()
    {
        ::close(m_to);
        ::close(m_from);
        if (m_pid > 0) {
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
    }
    CAccountProcess(const CAccountProcess&) = delete;
    CAccountProcess& operator=(const CAccountProcess&) = delete;

    /// The child's answer to `step`, once it has given it.
    std::string Ask(const std::string& step)
    {
        std::string reply;
        if (m_pid <= 0 || !Write(m_to, step))
            return "(no process)";
        return Read(m_from, reply) ? reply : "(the process ended)";
    }

private:
    static bool Write(int fd, const std::string& s)
    {
        const uint32_t n = uint32_t(s.size());
        std::string bytes(reinterpret_cast<const char*>(&n), sizeof n);
        bytes += s;
        for (size_t done = 0; done < bytes.size();) {
            const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (w <= 0)
                return false;
            done += size_t(w);
        }
        return true;
    }
    static bool ReadAll(int fd, char* p, size_t n)
    {
        for (size_t done = 0; done < n;) {
            const ssize_t r = ::read(fd, p + done, n - done);
            if (r <= 0)
                return false;
            done += size_t(r);
        }
        return true;
    }
    static bool Read(int fd, std::string& s)
    {
        uint32_t n = 0;
        if (!ReadAll(fd, reinterpret_cast<char*>(&n), sizeof n))
            return false;
        s.assign(n, '\0');
        return ReadAll(fd, s.data(), n);
    }

    pid_t m_pid = -1;
    int m_to = -1, m_from = -1;
};

TEST_F(LoginTest, TwoAccountsOfOneGroupShareADataRootMovedIntoTheGroupsFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as two accounts needs the superuser";
    const std::optional<SLab> lab = FindLab();
    if (!lab)
        GTEST_SKIP() << "the account database has no two accounts (besides the superuser) that share a group";
    // The group's folder as an administrator makes it, a folder of the first account's own, and a way
    // through the test's folder for both.
    const std::string shared = tmp.path().string() + "/lab/", home = tmp.path().string() + "/home-a";
    ASSERT_EQ(::chmod(tmp.path().c_str(), 0711), 0);
    ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(::chown(shared.c_str(), 0, lab->group), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 02770), 0);
    ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
    ASSERT_EQ(::chown(home.c_str(), lab->a.uid, lab->a.gid), 0);

    // Each account's process: its core, and what it is asked to do.
    std::unique_ptr<TestCore> mine;
    const auto start = [&](const std::string& where) {
        hooks.boxes.clear();
        mine.reset();
        mine = std::make_unique<TestCore>();
        pAppCore = mine.get();
        mine->SetInstalledPath(where);
        return mine->Initialize();
    };
    const auto told = [&] {
        std::string text;
        for (const auto& b : hooks.boxes)
            text += " [" + b.text + "]";
        return text;
    };
    // The initials of the live logins, as this process sees them.
    const auto loggedIn = [&] {
        std::vector<std::string> initials;
        CSignature::Count(mine->GetSystemDir(), CAppCore::SIGNATURE_BASE, &initials);
        std::sort(initials.begin(), initials.end());
        std::string text;
        for (const std::string& i : initials)
            text += (text.empty() ? "" : ", ") + i;
        return text;
    };
    const auto step = [&](const std::string& what) -> std::string {
        if (what == "move") {
            // A data root of this account's own, moved into the group's folder by its supervisor.
            CreateDataRoot(home + "/veltrane/", "Anna Berg");
            if (!start(home + "/veltrane/"))
                return "not started" + told();
            mine->newPasswords = {"boss42"};
            if (!mine->Login("Supervisor"))
                return "no supervisor" + told();
            const bool bMoved = mine->MoveDataRoot(shared.c_str());
            mine->SaveCurUserDefs();
            return (bMoved ? "moved" : "not moved") + told();
        }
        if (what == "start")
            return start(shared) ? "logged in: " + loggedIn() + told() : "not started" + told();
        if (what == "Anna") {
            mine->newPasswords = {"anna12"}; // her first, once passwords are required
            mine->passwords = {"anna12"};
            return mine->Login("Anna Berg") ? "in" + told() : "not in" + told();
        }
        if (what == "setup") {
            // The supervisor requires passwords and adds a user with one.
            mine->passwords = {"boss42"};
            if (!mine->Login("Supervisor"))
                return "no supervisor" + told();
            CSystemSetup sheet(*mine, SSetupServices{});
            SUserInfo bo;
            bo.sName = "Bo Ek";
            bo.sInitials = "BE";
            bo.sPassword = bo.sVerify = "bo1234";
            sheet.m_users.m_bPasswordRequired = true;
            const bool bAdded = sheet.m_users.AddUser(bo);
            sheet.m_users.SetModified();
            const bool bOk = bAdded && sheet.OK(CSystemSetup::Users);
            mine->SaveCurUserDefs();
            return (bOk ? "set up" : "not set up") + told();
        }
        if (what == "Bo") {
            mine->passwords = {"bo1234"};
            return mine->Login("Bo Ek") ? "in" + told() : "not in" + told();
        }
        if (what == "logged in")
            return loggedIn() + told();
        if (what == "logout") {
            mine->SaveCurUserDefs();
            return "out" + told();
        }
        return "no such step";
    };
    CAccountProcess a(lab->a, step), b(lab->b, step);

    ASSERT_EQ(a.Ask("move"), "moved");
    // What the move made in the group's folder keeps the folder's group and gives it its rights.
    struct stat st = {};
    ASSERT_EQ(::stat((shared + "SYSTEM").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 02770u);
    EXPECT_EQ(st.st_gid, lab->group);
    // Both log in, each in their own process, and each sees the other's login.
    EXPECT_EQ(a.Ask("start"), "logged in: ");
    EXPECT_EQ(a.Ask("Anna"), "in");
    EXPECT_EQ(b.Ask("start"), "logged in: AB");
    // The second account changes the setup: passwords required, and a user of its own.
    EXPECT_EQ(b.Ask("setup"), "set up");
    EXPECT_EQ(b.Ask("Bo"), "in");
    EXPECT_EQ(b.Ask("logged in"), "AB, BE");
    EXPECT_EQ(a.Ask("logged in"), "AB, BE");
    EXPECT_EQ(a.Ask("logout"), "out");
    EXPECT_EQ(b.Ask("logout"), "out");
    // The first account still starts on the system file the second wrote; Anna sets her first
    // password (the first account writes it again), and both log in once more.
    ASSERT_EQ(::stat((shared + "SYSTEM/VELTRANE.SYS").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, lab->b.uid);
    EXPECT_EQ(a.Ask("start"), "logged in: ");
    EXPECT_EQ(a.Ask("Anna"), "in");
    EXPECT_EQ(a.Ask("logout"), "out");
    EXPECT_EQ(b.Ask("start"), "logged in: ");
    EXPECT_EQ(b.Ask("Bo"), "in");
    EXPECT_EQ(b.Ask("logout"), "out");
    EXPECT_EQ(a.Ask("start"), "logged in: ");
    EXPECT_EQ(a.Ask("Anna"), "in");
    EXPECT_EQ(a.Ask("logout"), "out");
    ASSERT_EQ(::stat((shared + "SYSTEM/VELTRANE.SYS").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, lab->a.uid);
    // Every file of the system folder is the group's to read and write, and no login is left.
    for (const auto& e : std::filesystem::directory_iterator(shared + "SYSTEM")) {
        SCOPED_TRACE(e.path().string());
        ASSERT_EQ(::lstat(e.path().c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0660u);
        EXPECT_EQ(st.st_gid, lab->group);
        EXPECT_EQ(e.path().filename().string().rfind("$LOGIN$", 0), std::string::npos);
    }
}

} // namespace
} // namespace test

namespace test {
namespace {

// A user's file that does not read as one, in the shapes the field leaves it (a save cut short, bytes
// flipped on the way, an empty file, another file copied under its name): set aside beside it under
// a name that says so, the user logs in with the program's defaults, and one box names the file and
// what was lost. The next end of the session writes a new file.
TEST_F(LoginTest, ADamagedUserFileIsSetAsideAndTheUserLogsInWithTheDefaults)
{
    TestCore& c = StartCore();
    ASSERT_TRUE(c.LoginUser("Anna Berg"));
    const std::string initials = Initials(), file = root + "SYSTEM/USERDEFS." + initials;
    c.GetCurUserDefs()->SetGnMRUSize(7);
    SKeptWork w;
    w.eKept = SKeptWork::EKept::NewFile;
    w.sDocument = "the data table wine";
    w.sFile = root + "wine-2.00D";
    StoreSessionEndNote(c, {w});
    c.SaveCurUserDefs();
    const std::string good = ReadFileBytes(file);
    ASSERT_GT(good.size(), 1000u);
    auto flipped = [&](size_t at) {
        std::string b = good;
        b[at] = char(b[at] ^ 0x5a);
        return b;
    };
    // A flip in the middle of the records may leave a file that still reads; one in the file's
    // head, its type or its tree's record never does.
    const struct {
        std::string what, bytes;
        bool bMayRead;
    } cases[] = {
        {"an empty file", "", false},
        {"cut within the file's head", good.substr(0, 10), false},
        {"cut before the record", good.substr(0, 259), false},
        {"cut after the record", good.substr(0, 276), false},
        {"cut halfway", good.substr(0, good.size() / 2), false},
        {"the last byte missing", good.substr(0, good.size() - 1), false},
        {"the file type flipped", flipped(80), false},
        {"the tree's record flipped", flipped(262), false},
        {"its size flipped", flipped(270), false},
        {"a byte flipped halfway", flipped(good.size() / 2), true},
        {"a byte flipped near the end", flipped(good.size() - 20), true},
        {"the last byte flipped", flipped(good.size() - 1), true},
        {"gnumeric's CSV copied under its name",
         ReadFileBytes(std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/csv_gnumeric_crlf.csv"), false},
        {"the system file copied under its name", ReadFileBytes(SystemFile()), false},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.what);
        for (const auto& e : std::filesystem::directory_iterator(root + "SYSTEM"))
            if (e.path().filename().string().starts_with("USERDEFS." + initials + "."))
                std::filesystem::remove(e.path());
        WriteFileBytes(file, cs.bytes);
        hooks.boxes.clear();
        TestCore& c2 = StartCore();
        ASSERT_TRUE(c2.LoginUser("Anna Berg"));
        std::vector<std::string> aside;
        for (const auto& e : std::filesystem::directory_iterator(root + "SYSTEM"))
            if (e.path().filename().string().starts_with("USERDEFS." + initials + ".damaged-"))
                aside.push_back(e.path().string());
        if (cs.bMayRead && aside.empty()) {
            EXPECT_TRUE(hooks.boxes.empty());
            EXPECT_EQ(ReadFileBytes(file), cs.bytes) << "read as it is";
            c2.SaveCurUserDefs();
            core.reset();
            continue;
        }
        EXPECT_EQ(c2.GetCurUserDefs()->GetGnMRUSize(), 4) << "the program's defaults";
        EXPECT_TRUE(PendingSessionEndNote(c2).empty());
        EXPECT_FALSE(std::filesystem::exists(file));
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFileBytes(aside[0]), cs.bytes) << "set aside as it was";
        ASSERT_EQ(hooks.boxes.size(), 1u);
        const std::string& text = hooks.boxes[0].text;
        EXPECT_TRUE(text.starts_with("The user defaults file\n" + file + "\ncannot be read (")) << text;
        EXPECT_NE(text.find("). It is set aside as\n" + aside[0] +
                            "\n\nAnna Berg begins with the program's "
                            "default settings. Lost with the file: the defaults Anna Berg set, the note of "
                            "what the end of the last session kept, and the list of the windows it left "
                            "open."),
                  std::string::npos)
            << text;
        c2.SaveCurUserDefs();
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << "a new file at the end of the session";
        core.reset();
    }

    // A second damaged file the same day takes a name of its own; the first stays as it was.
    std::string firstAside;
    for (const auto& e : std::filesystem::directory_iterator(root + "SYSTEM"))
        if (e.path().filename().string().starts_with("USERDEFS." + initials + ".damaged-"))
            firstAside = e.path().string();
    ASSERT_FALSE(firstAside.empty());
    const std::string firstBytes = ReadFileBytes(firstAside);
    WriteFileBytes(file, "x");
    hooks.boxes.clear();
    ASSERT_TRUE(StartCore().LoginUser("Anna Berg"));
    EXPECT_EQ(ReadFileBytes(firstAside), firstBytes);
    EXPECT_EQ(ReadFileBytes(firstAside + "-2"), "x");
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find(firstAside + "-2\n"), std::string::npos) << hooks.boxes[0].text;
}

// A user's file that reads, with a window list and a note that are not what the program writes
// (fields of other kinds, numbers out of range): the login goes on, the start reopens nothing
// and tells nothing of them, and no box shows.
TEST_F(LoginTest, ADamagedWindowListOrNoteAloneNeverStopsALogin)
{
    TestCore& c = StartCore();
    ASSERT_TRUE(c.LoginUser("Anna Berg"));
    CDirectory& ctx = c.GetCurUserDefs()->GetContextDir();
    ctx.CreateDirectory("Startup\\OpenDocuments\\Doc1");
    ctx.SetDirItemStr("Startup\\OpenDocuments\\Doc1", "DocType", "two");
    ctx.SetDirItemInt("Startup\\OpenDocuments\\Doc1", "FileName", 7);
    ctx.CreateDirectory("Startup\\OpenDocuments\\Doc2");
    ctx.SetDirItemInt("Startup\\OpenDocuments\\Doc2", "DocType", -5);
    ctx.SetDirItemStr("Startup\\OpenDocuments\\Doc2", "FileName", std::string(5000, 'x'));
    ctx.SetDirItemInt("Startup", "MainWindowPlacement", 3);
    ctx.CreateDirectory("SessionEnd\\Doc1");
    ctx.SetDirItemStr("SessionEnd\\Doc1", "Kept", "1");
    ctx.CreateDirectory("SessionEnd\\Doc2");
    ctx.SetDirItemInt("SessionEnd\\Doc2", "Kept", 99);
    ctx.CreateDirectory("SessionEnd\\Doc3");
    ctx.SetDirItemInt("SessionEnd\\Doc3", "Kept", 1);
    ctx.SetDirItemInt("SessionEnd\\Doc3", "Document", 12);
    c.SaveCurUserDefs();
    hooks.boxes.clear();
    TestCore& c2 = StartCore();
    ASSERT_TRUE(c2.LoginUser("Anna Berg"));
    LoadStartupContext(c2, true);
    SWindowPlacement wp;
    EXPECT_FALSE(ReadMainWindowPlacement(c2, wp));
    const std::vector<SKeptWork> note = PendingSessionEndNote(c2);
    ASSERT_EQ(note.size(), 1u) << "the one entry of a kind the note knows";
    EXPECT_EQ(note[0].sDocument, "");
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes.front().text;
}

} // namespace
} // namespace test
