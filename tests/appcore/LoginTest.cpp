#include "CoreFixture.h"

#include "appcore/SystemSetup.h"
#include "engine/Threads.h"
#include "impexp/AsciiHandler.h"
#include "impexp/ImpExpHandler.h"
#include "store/UserDefs.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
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
        {"stripped of its check, then a user's first password", downgrade, firstPassword,
         changed + "\n\nUnable to login"},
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
        root = tmp.path().string() + "/umask" + std::to_string(mask) + "/veltrane/";
        CreateDataRoot(root, "Anna Berg");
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

TEST_F(LoginTest, AStartTightensTheFoldersOfAnEarlierBuildThatThisAccountOwns)
{
    // As a build before this one left them under the umask 002.
    ASSERT_EQ(::chmod(root.c_str(), 0775), 0);
    ASSERT_EQ(::chmod((root + "SYSTEM").c_str(), 0775), 0);
    ASSERT_EQ(::chmod(SystemFile().c_str(), 0664), 0);
    StartCore();
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_EQ(ModeOf(root), 0755u);
    EXPECT_EQ(ModeOf(root + "SYSTEM"), 0700u);
    EXPECT_EQ(ModeOf(SystemFile()), 0600u);
    EXPECT_TRUE(core->Login("Anna Berg"));
}

TEST_F(SystemCheckTest, AStartRefusesAndNamesWhatAnotherAccountCouldHavePutInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another account needs the superuser";
    constexpr uid_t kOther = 4242; // an account without a name
    MakeUsers();
    const std::string system = root + "SYSTEM", rootFolder = root.substr(0, root.size() - 1);
    const std::string own = tmp.path().string() + "/own-system";
    const std::string hint = "change the setting \"Path\" of the program, which names the data root " + root;
    const std::string takes =
        ": that account could replace the system file in it and so choose the users and "
        "their passwords.\n\nNobody can log in with this data root: a data root serves "
        "the account that owns it.\nTo use a data root of this account's own, " +
        hint + ".";
    struct Case {
        const char* sWhat;
        std::function<void()> make, undo;
        std::string sBox;
        bool bAsOther = false; // started by the account kOther
    };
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
         "File Error\n\nThe folder " + system +
             " of the data root belongs to another account (user id 4242)" + takes},
        {"a system folder of another account that others can write",
         [&] {
             ASSERT_EQ(::chown(system.c_str(), kOther, -1), 0);
             ASSERT_EQ(::chmod(system.c_str(), 0777), 0);
         },
         [&] {
             ASSERT_EQ(::chown(system.c_str(), 0, -1), 0);
             ASSERT_EQ(::chmod(system.c_str(), 0700), 0);
         },
         "File Error\n\nThe folder " + system +
             " of the data root belongs to another account (user id 4242), and other accounts can write it" +
             takes},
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
         "File Error\n\nThe folder " + system +
             " of the data root belongs to another account (user id 4242)" + takes},
        {"a data root of another account", [&] { ASSERT_EQ(::chown(root.c_str(), kOther, -1), 0); },
         [&] { ASSERT_EQ(::chown(root.c_str(), 0, -1), 0); },
         "File Error\n\nThe folder " + rootFolder +
             " of the data root belongs to another account (user id 4242)" + takes},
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
         "File Error\n\nOther accounts can write the folder " + system +
             " of the data root: any of them could replace the system file in it and so choose the users and "
             "their "
             "passwords.\n\nNobody can log in with this data root until the folder's owner (root) takes that "
             "right away:\n    chmod go-w " +
             system + "\nTo use a data root of this account's own instead, " + hint + ".",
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
                if (::setgid(kOther) != 0 || ::setuid(kOther) != 0)
                    ::_exit(2);
                TestCore other;
                pAppCore = &other;
                other.SetInstalledPath(root);
                const bool bOk = other.Initialize();
                const std::string text = hooks.boxes.empty() ? std::string() : hooks.boxes[0].text;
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
        EXPECT_FALSE(bStarted);
        EXPECT_EQ(box, c.sBox);
        EXPECT_TRUE(test::ReadFileBytes(SystemFile()) == bytes) << "written";
        EXPECT_FALSE(SignatureFileExists("EF") || SignatureFileExists("SYS"));
        c.undo();
        hooks.boxes.clear();
        const SStart again = Start();
        EXPECT_TRUE(again.bStarted && again.bEva && again.bSupervisor);
    }
}

} // namespace
} // namespace test
