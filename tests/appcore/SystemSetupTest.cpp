#include "CoreFixture.h"

#include "appcore/StartupContext.h"
#include "appcore/SystemSetup.h"
#include "engine/Threads.h"
#include "platform/File.h"
#include "plotting/UserDC.h"
#include "store/UserDefs.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace test {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Every file below a folder with its bytes, by path relative to it.
std::map<std::string, std::string> Tree(const std::string& dir)
{
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file())
            out[fs::relative(e.path(), dir).string()] = ReadAll(e.path().string());
    return out;
}

class SystemSetupTest : public CoreFixture {
protected:
    /// The notifications the sheet sent, as (message, wParam).
    std::vector<std::pair<int32_t, int32_t>> sent;
    std::string chosenFolder;

    SSetupServices Services()
    {
        SSetupServices s;
        s.notify = [this](int32_t m, int32_t w) { sent.emplace_back(m, w); };
        s.chooseFolder = [this](std::string& f) {
            f = chosenFolder;
            return !f.empty();
        };
        return s;
    }
    TestCore& AsUser()
    {
        TestCore& c = StartCore();
        EXPECT_TRUE(c.LoginUser("Anna Berg"));
        return c;
    }
    TestCore& AsSupervisor()
    {
        TestCore& c = StartCore();
        c.newPasswords = {"super1"};
        EXPECT_TRUE(c.LoginUser(CAppCore::SUPERVISOR_NAME));
        EXPECT_TRUE(c.UserIsSupervisor());
        return c;
    }
    std::string DefsFile(const std::string& initials) const { return root + "SYSTEM/USERDEFS." + initials; }
    std::unique_ptr<CSystem> ReadSystem() const
    {
        auto s = std::make_unique<CSystem>();
        s->Initialize();
        s->LoadFromFile(SystemFile());
        return s;
    }
    static SUserInfo Info(const char* name, const char* initials, const char* pw = "abc123")
    {
        SUserInfo i;
        i.sName = name;
        i.sInitials = initials;
        i.sPassword = pw;
        i.sVerify = pw;
        return i;
    }
};

TEST_F(SystemSetupTest, EachRoleGetsItsPagesAndTheStartPageCountsThatSet)
{
    {
        TestCore& c = AsUser();
        CSystemSetup sheet(c, Services(), 3);
        const std::vector<CSystemSetup::Page> pages = {CSystemSetup::General, CSystemSetup::Editor,
                                                       CSystemSetup::Viewer, CSystemSetup::FillMiss};
        EXPECT_EQ(sheet.GetPages(), pages);
        EXPECT_EQ(sheet.GetPages()[size_t(sheet.GetStartPage())], CSystemSetup::FillMiss);
        EXPECT_STREQ(CSystemSetup::Caption(CSystemSetup::FillMiss), "Missing Data");
        EXPECT_FALSE(sheet.IsAnyModified());
        c.SaveCurUserDefs();
    }
    TestCore& c = AsSupervisor();
    CSystemSetup sheet(c, Services());
    const std::vector<CSystemSetup::Page> pages = {CSystemSetup::Users, CSystemSetup::ImpExp,
                                                   CSystemSetup::Dirs};
    EXPECT_EQ(sheet.GetPages(), pages);
    EXPECT_EQ(sheet.m_dirs.m_sDataRoot, root);
}

TEST_F(SystemSetupTest, OkWithNothingChangedWritesNothingAndNotifiesNobody)
{
    TestCore& c = AsUser();
    const std::string defs = DefsFile(c.GetCurUser()->GetInitials());
    c.GetCurUserDefs()->SetAutoFillMissing(true);
    CSystemSetup sheet(c, Services());
    EXPECT_TRUE(sheet.OK(CSystemSetup::General));
    EXPECT_EQ(sheet.GetWriteCount(), 0);
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(fs::exists(defs));

    // With automatic filling off the only write is "LoadData" FALSE, the section made if needed.
    c.GetCurUserDefs()->SetAutoFillMissing(false);
    CSystemSetup again(c, Services());
    EXPECT_TRUE(again.OK(CSystemSetup::General));
    EXPECT_EQ(again.GetWriteCount(), 0);
    EXPECT_TRUE(sent.empty());
    bool b = true;
    EXPECT_TRUE(c.GetCurUserDefs()->GetContextDir().GetDirItemBool(CTXT_E_FILLMISSINFO, CTXT_F_LOADDATA, b));
    EXPECT_FALSE(b);
    EXPECT_TRUE(fs::exists(defs));
}

TEST_F(SystemSetupTest, ApplyThenOkWritesEachChangedPageOnceAndNotifiesOnce)
{
    TestCore& c = AsUser();
    CSystemSetup sheet(c, Services());
    sheet.m_editor.m_nFormat = 1;
    sheet.m_editor.m_nDecimals = 2;
    sheet.m_editor.SetModified();
    sheet.m_viewer.m_bBlackText = true;
    sheet.m_viewer.SetModified();
    ASSERT_TRUE(sheet.Apply(CSystemSetup::Editor));
    EXPECT_EQ(sheet.GetWriteCount(), 2);
    const std::vector<std::pair<int32_t, int32_t>> once = {{MSG_EDITORDEFAULTSCHANGED, EDITOR_FORMAT_CHANGED},
                                                           {MSG_VIEWERDEFAULTSCHANGED, 0}};
    EXPECT_EQ(sent, once);
    ASSERT_TRUE(sheet.OK(CSystemSetup::Editor));
    EXPECT_EQ(sheet.GetWriteCount(), 2);
    EXPECT_EQ(sent, once);
    EXPECT_EQ(c.GetCurUserDefs()->GetEdDecimals(), 2);
    EXPECT_TRUE(c.GetCurUserDefs()->GetVwBlackText());

    // The defaults reached their file.
    const std::string initials = c.GetCurUser()->GetInitials();
    CUserDefs stored;
    stored.Initialize();
    stored.LoadFromFile(DefsFile(initials));
    EXPECT_EQ(stored.GetEdFormat(), 1);
    EXPECT_EQ(stored.GetEdDecimals(), 2);
}

TEST_F(SystemSetupTest, TheOpenTablesAreToldOfANewNumberFormatOnly)
{
    struct Case {
        const char* what;
        bool bGrid;
        int32_t radio, decimals, wParam;
    };
    // The stored defaults: Auto fit with 4 decimals, grid lines shown.
    const Case cases[] = {{"grid lines", false, 0, 4, 0},
                          {"Auto fit below 5 decimals stores 4", true, 0, 2, 0},
                          {"decimals", true, 0, 6, EDITOR_FORMAT_CHANGED},
                          {"format", true, 1, 4, EDITOR_FORMAT_CHANGED}};
    TestCore& c = AsUser();
    for (const Case& k : cases) {
        c.GetCurUserDefs()->SetEdGridVisible(true);
        c.GetCurUserDefs()->SetEdFormat(3);
        c.GetCurUserDefs()->SetEdDecimals(4);
        sent.clear();
        CSystemSetup sheet(c, Services());
        sheet.m_editor.m_bGridVisible = k.bGrid;
        sheet.m_editor.m_nFormat = k.radio;
        sheet.m_editor.m_nDecimals = k.decimals;
        sheet.m_editor.SetModified();
        ASSERT_TRUE(sheet.Apply(CSystemSetup::Editor)) << k.what;
        const std::vector<std::pair<int32_t, int32_t>> one = {{MSG_EDITORDEFAULTSCHANGED, k.wParam}};
        EXPECT_EQ(sent, one) << k.what;
    }
}

TEST_F(SystemSetupTest, TheEditorFormatAndDecimalsAreStoredByTheRadioRule)
{
    struct Case {
        int32_t radio, decimals, format, stored;
    };
    const Case cases[] = {{0, 2, 3, 4}, {0, 6, 3, 6}, {1, 2, 1, 2}, {2, 0, 2, 0}, {2, 7, 2, 7}};
    TestCore& c = AsUser();
    for (const Case& k : cases) {
        CSystemSetup sheet(c, Services());
        sheet.m_editor.m_nFormat = k.radio;
        sheet.m_editor.m_nDecimals = k.decimals;
        sheet.m_editor.SetModified();
        ASSERT_TRUE(sheet.OK(CSystemSetup::Editor)) << k.radio << " " << k.decimals;
        EXPECT_EQ(c.GetCurUserDefs()->GetEdFormat(), k.format);
        EXPECT_EQ(c.GetCurUserDefs()->GetEdDecimals(), k.stored);
        // A stored Auto fit shows radio 0 with the spin at 4..7.
        CSystemSetup shown(c, Services());
        EXPECT_EQ(shown.m_editor.m_nFormat, k.radio);
        EXPECT_EQ(shown.m_editor.MinDecimals(), k.radio == 0 ? 4 : 0);
    }
    CEditorPPage page;
    page.m_nFormat = 1;
    page.m_nDecimals = 2;
    EXPECT_EQ(page.FixedSample(), "12345.68");
    EXPECT_EQ(page.ExponentialSample(), "1.23e+04");
    page.OnAutoFit();
    EXPECT_EQ(page.m_nDecimals, 4);
}

TEST_F(SystemSetupTest, AFieldOutOfRangeKeepsTheSheetOpenAndWritesNothing)
{
    TestCore& c = AsUser();
    struct Case {
        int32_t mru, threads, decimals;
        CSystemSetup::Page failed;
        const char* message;
    };
    const Case cases[] = {
        {11, 0, 4, CSystemSetup::General, "Please enter an integer between 1 and 10."},
        {0, 0, 4, CSystemSetup::General, "Please enter an integer between 1 and 10."},
        {4, -1, 4, CSystemSetup::General, "Please enter an integer between 0 and 1024."},
        {4, 0, 8, CSystemSetup::Editor, "Please enter an integer between 0 and 7."},
    };
    for (const Case& k : cases) {
        CSystemSetup sheet(c, Services());
        sheet.m_general.m_nMRUSize = k.mru;
        sheet.m_general.m_nEngineThreads = k.threads;
        sheet.m_general.SetModified();
        sheet.m_editor.m_nDecimals = k.decimals;
        sheet.m_editor.SetModified();
        hooks.boxes.clear();
        EXPECT_FALSE(sheet.OK(CSystemSetup::Viewer));
        EXPECT_EQ(sheet.GetFailedPage(), k.failed);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text, k.message);
        EXPECT_EQ(sheet.GetWriteCount(), 0);
        EXPECT_TRUE(sent.empty());
    }
    EXPECT_EQ(c.GetCurUserDefs()->GetGnMRUSize(), 4);
}

TEST_F(SystemSetupTest, TheGeneralPageSetsTheRecentListAndTheEngineThreads)
{
    TestCore& c = AsUser();
    CSystemSetup sheet(c, Services());
    EXPECT_EQ(sheet.m_general.m_nEngineThreads, 0);
    sheet.m_general.m_nMRUSize = 2;
    sheet.m_general.m_nEngineThreads = 1;
    sheet.m_general.SetModified();
    ASSERT_TRUE(sheet.OK(CSystemSetup::General));
    EXPECT_EQ(c.GetRecentFileList()->GetSize(), 2);
    EXPECT_EQ(c.GetCurUserDefs()->GetEnThreads(), 1);
    EXPECT_EQ(EngineThreads(), 1);
    c.SaveCurUserDefs();
}

TEST_F(SystemSetupTest, TheViewerAndMissingDataPagesFollowTheirRules)
{
    TestCore& c = AsUser();
    c.GetCurUserDefs()->SetVwRememberPlotSetting(true);
    c.GetCurUserDefs()->SetVwOverviewAsDefault(true);
    c.GetCurUserDefs()->SetScaleData(false);
    CSystemSetup sheet(c, Services());
    // Remember plot settings on: the overview box is off and disabled, whatever is stored.
    EXPECT_FALSE(sheet.m_viewer.m_bOverviewAsDefault);
    EXPECT_FALSE(sheet.m_viewer.IsOverviewEnabled());
    sheet.m_viewer.OnRememberPlotSetting(false);
    EXPECT_TRUE(sheet.m_viewer.m_bOverviewAsDefault);
    EXPECT_TRUE(sheet.m_viewer.IsOverviewEnabled());
    // Colours defined and options reset: one notification with both bits.
    UserColorTable colors = sheet.m_viewer.m_colors;
    colors[0] = PaletteRGB(10, 20, 30);
    sheet.m_viewer.OnColorsDefined(colors);
    sheet.ResetPlotOptions();
    // Ticking automatic filling reloads the dependent boxes from the stored defaults.
    sheet.m_fillMiss.m_bScale = true;
    sheet.m_fillMiss.OnAutoFill(true, *c.GetCurUserDefs());
    EXPECT_FALSE(sheet.m_fillMiss.m_bScale);
    sheet.m_fillMiss.m_nMethodRow = 1;
    ASSERT_TRUE(sheet.OK(CSystemSetup::Viewer));
    const std::vector<std::pair<int32_t, int32_t>> viewer = {{MSG_VIEWERDEFAULTSCHANGED, 3}};
    EXPECT_EQ(sent, viewer);
    EXPECT_EQ(c.GetCurUserDefs()->GetVwColors().at(0), 0x0A141Eu); // kept as plot colours
    EXPECT_EQ(CUserDC::GetColorTable()[0], 0x0A141Eu);             // the viewer draws with them at once
    // and at the next login.
    c.SaveCurUserDefs();
    CUserDC::ResetColorTable();
    ASSERT_TRUE(c.LoginUser("Anna Berg"));
    EXPECT_EQ(CUserDC::GetColorTable()[0], 0x0A141Eu);
    CUserDC::ResetColorTable();
    EXPECT_TRUE(c.GetCurUserDefs()->GetAutoFillMissing());
    EXPECT_EQ(c.GetCurUserDefs()->GetFillMissMethod(), 0);
}

// ---- users --------------------------------------------------------------------------------------

TEST_F(SystemSetupTest, TheUserInformationChecksRefuseWhatWouldBreakALogin)
{
    CUser anna("Anna Berg", "AB", "", 0);
    const std::vector<const CUser*> others = {&anna};
    struct Case {
        SUserInfo info;
        bool supervisor;
        const char* refusal; // "" when accepted
    };
    SUserInfo mismatch = Info("Carl Dahl", "CD");
    mismatch.sVerify = "abc124";
    const Case cases[] = {
        {Info("Carl Dahl", "CD"), false, ""},
        {Info("anna berg", "XY"), false, "User Anna Berg already exists. Please retype"},
        {Info("Carl Dahl", "ab"), false, "Initials 'AB' are already in use by Anna Berg. Please retype"},
        {Info("Carl Dahl", "CD", "123456"), false, "Passwords must contain numbers and letters"},
        {Info("Carl Dahl", "CD", "abc 123"), false, "Passwords must contain numbers and letters"},
        {Info("Carl Dahl", "CD", "ab1"), false, "Password should be 6 to 15 Characters"},
        {mismatch, false, "Passwords are not identical. Please retype"},
        {Info("SUPERVISOR", "SU"), false, "The name Supervisor is reserved. Please retype"},
        {Info("Supervisor", "SV"), false, "The name Supervisor is reserved. Please retype"},
        {Info("", "CD"), false, "Please enter a user name"},
        {Info("Carl Dahl", "C"), false, "Please enter two initials for the new user"},
        {Info("Carl Dahl", "C/"), false, "Please enter two initials for the new user"},
        // The supervisor's own dialog checks the password only.
        {Info("Supervisor", "SYS"), true, ""},
        {Info("Supervisor", "SYS", "123456"), true, "Passwords must contain numbers and letters"},
    };
    for (const Case& k : cases) {
        const auto e = CheckUserInfo(k.info, k.supervisor, false, others);
        EXPECT_EQ(e ? e->sMessage : std::string(), k.refusal) << k.info.sName << "/" << k.info.sPassword;
    }
    // Modify may leave the password fields empty.
    EXPECT_FALSE(CheckUserInfo(Info("Carl Dahl", "CD", ""), false, true, others));
}

TEST_F(SystemSetupTest, UserChangesReachTheFilesOnlyOnOkAndTogether)
{
    TestCore& c = AsSupervisor();
    const std::string annaInitials = c.GetUserInitials("Anna Berg");
    // Anna has a defaults file from an earlier login.
    {
        CUserDefs d;
        d.Initialize();
        d.SetEdDecimals(6);
        d.SaveToFile(DefsFile(annaInitials), nullptr, nullptr, false);
    }
    const std::string systemBefore = ReadAll(SystemFile());
    CSystemSetup sheet(c, Services());
    CUsersPPage& users = sheet.m_users;
    ASSERT_TRUE(users.AddUser(Info("Carl Dahl", "CD")));
    ASSERT_TRUE(users.AddUser(Info("Eva Fisk", "EF")));
    ASSERT_TRUE(users.ModifyUser(UsersPageRow(users, "Anna Berg"), Info("Anna Berg", "AX", "")));
    // Return (No, the default) keeps the user; Yes deletes.
    EXPECT_FALSE(users.DeleteUser(UsersPageRow(users, "Eva Fisk")));
    EXPECT_EQ(hooks.boxes.back().text, "Are you sure you want to delete user Eva Fisk?");
    hooks.AnswerNextBox(plat::IDYES);
    ASSERT_TRUE(users.DeleteUser(UsersPageRow(users, "Eva Fisk")));
    EXPECT_EQ(users.RowTexts(), (std::vector<std::string>{"Anna Berg (AX)  ", "Carl Dahl (CD)  "}));
    // Nothing is on disk before OK.
    EXPECT_EQ(ReadAll(SystemFile()), systemBefore);
    EXPECT_FALSE(fs::exists(DefsFile("CD")));
    EXPECT_TRUE(fs::exists(DefsFile(annaInitials)));

    ASSERT_TRUE(sheet.OK(CSystemSetup::Users));
    const auto s = ReadSystem();
    ASSERT_EQ(s->GetUserList().size(), 2u);
    ASSERT_NE(s->FindUser("Anna Berg"), nullptr);
    ASSERT_NE(s->FindUser("Carl Dahl"), nullptr);
    EXPECT_EQ(s->FindUser("Anna Berg")->GetInitials(), "AX");
    EXPECT_TRUE(s->FindUser("Carl Dahl")->CheckPassword("abc123"));
    EXPECT_EQ(s->FindUser("Eva Fisk"), nullptr);
    EXPECT_TRUE(fs::exists(DefsFile("CD")));
    EXPECT_FALSE(fs::exists(DefsFile("EF")));
    // The defaults file followed the initials.
    EXPECT_FALSE(fs::exists(DefsFile(annaInitials)));
    CUserDefs moved;
    moved.Initialize();
    moved.LoadFromFile(DefsFile("AX"));
    EXPECT_EQ(moved.GetEdDecimals(), 6);
    EXPECT_EQ(sheet.GetWriteCount(), 1);
}

// New, Modify and Delete of the sheet are done at once, and Cancel then undoes nothing: the user
// and the defaults file are in place before the sheet ends, its OK is Close; a check box ticked
// before waits for Apply, OK or Close.
TEST_F(SystemSetupTest, EachUserActionOfTheSheetIsDoneAtOnceAndItsOkBecomesClose)
{
    TestCore& c = AsSupervisor();
    CSystemSetup sheet(c, Services());
    CUsersPPage& users = sheet.m_users;
    users.m_bCrossUserDeletions = true;
    users.SetModified(); // the check box, ticked first
    EXPECT_FALSE(sheet.IsCancelToClose());
    const struct {
        const char* sWhat;
        std::function<bool()> act;
        std::function<void(const CSystem&)> check;
    } steps[] = {
        {"New", [&] { return sheet.AddUser(Info("Carl Dahl", "CD")); },
         [&](const CSystem& s) {
             ASSERT_NE(s.FindUser("Carl Dahl"), nullptr);
             EXPECT_TRUE(s.FindUser("Carl Dahl")->CheckPassword("abc123"));
             EXPECT_TRUE(fs::exists(DefsFile("CD")));
         }},
        {"Modify",
         [&] { return sheet.ModifyUser(UsersPageRow(users, "Carl Dahl"), Info("Carl Dahl", "CX", "")); },
         [&](const CSystem& s) {
             ASSERT_NE(s.FindUser("Carl Dahl"), nullptr);
             EXPECT_EQ(s.FindUser("Carl Dahl")->GetInitials(), "CX");
             EXPECT_TRUE(fs::exists(DefsFile("CX")));
             EXPECT_FALSE(fs::exists(DefsFile("CD")));
         }},
        {"Delete",
         [&] {
             hooks.AnswerNextBox(plat::IDYES);
             return sheet.DeleteUser(UsersPageRow(users, "Carl Dahl"));
         },
         [&](const CSystem& s) {
             EXPECT_EQ(s.FindUser("Carl Dahl"), nullptr);
             EXPECT_FALSE(fs::exists(DefsFile("CX")));
         }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.sWhat);
        ASSERT_TRUE(step.act());
        EXPECT_TRUE(sheet.IsCancelToClose());
        step.check(*ReadSystem());
        step.check(*c.GetSystem());
        // The next step acts on what this one made.
        if (HasFatalFailure())
            return;
        // The ticked box is still the page's own change, not yet in the file.
        EXPECT_TRUE(users.IsModified());
        EXPECT_TRUE(users.m_bCrossUserDeletions);
        EXPECT_FALSE(ReadSystem()->GetAllowCrossUserDeletion());
    }
    ASSERT_TRUE(sheet.OK(CSystemSetup::Users));
    EXPECT_TRUE(ReadSystem()->GetAllowCrossUserDeletion());

    // A user the record got meanwhile under the same initials: refused, nothing written, the rows
    // are the record's, and Cancel stays Cancel.
    CSystemSetup second(c, Services());
    EditSystem(
        [](CSystem& s) { s.GetUserList().push_back(std::make_unique<CUser>("Ivar Jon", "IJ", "", 0)); });
    const std::string before = ReadAll(SystemFile());
    hooks.boxes.clear();
    EXPECT_FALSE(second.AddUser(Info("Ida Jung", "IJ")));
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_EQ(hooks.boxes.back().text, "Initials 'IJ' are already in use by Ivar Jon. Please retype");
    EXPECT_EQ(ReadAll(SystemFile()), before);
    EXPECT_FALSE(fs::exists(DefsFile("IJ")));
    EXPECT_FALSE(second.IsCancelToClose());
    EXPECT_FALSE(second.m_users.IsModified());
    EXPECT_EQ(UsersPageRow(second.m_users, "Ida Jung"), -1);
}

TEST_F(SystemSetupTest, TheUsersPageMergesWithWhatAnotherInstanceSavedMeanwhile)
{
    TestCore& c = AsSupervisor();
    CSystemSetup sheet(c, Services());
    ASSERT_TRUE(sheet.m_users.AddUser(Info("Carl Dahl", "CD")));
    sheet.m_users.m_bCrossUserDeletions = true;
    // Another instance adds a user and changes a mark.
    EditSystem([](CSystem& s) {
        s.GetUserList().push_back(std::make_unique<CUser>("Gus Holm", "GH", "", 0));
        s.SetMissingValueRep("JcampDxImport", "N/A");
    });
    ASSERT_TRUE(sheet.OK(CSystemSetup::Users));
    const auto s = ReadSystem();
    EXPECT_NE(s->FindUser("Gus Holm"), nullptr);
    EXPECT_NE(s->FindUser("Carl Dahl"), nullptr);
    EXPECT_TRUE(s->GetAllowCrossUserDeletion());
    EXPECT_EQ(s->GetMissingValueRep("JcampDxImport"), "N/A"); // the page did not touch the marks

    // A user the other instance made under the same initials meanwhile: refused, nothing written.
    CSystemSetup second(c, Services());
    ASSERT_TRUE(second.m_users.AddUser(Info("Ida Jung", "IJ")));
    EditSystem(
        [](CSystem& s) { s.GetUserList().push_back(std::make_unique<CUser>("Ivar Jon", "IJ", "", 0)); });
    const std::string before = ReadAll(SystemFile());
    hooks.boxes.clear();
    EXPECT_FALSE(second.OK(CSystemSetup::Users));
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_EQ(hooks.boxes.back().text, "Initials 'IJ' are already in use by Ivar Jon. Please retype");
    EXPECT_EQ(ReadAll(SystemFile()), before);
    EXPECT_FALSE(fs::exists(DefsFile("IJ")));
}

// Modify writes what its dialog changed into the user as the system file holds it at that moment:
// what another program on the data root set while the page was open (a password, a first password,
// the user's flag, the expiry flag) stays unless the dialog changed that very field.
TEST_F(SystemSetupTest, ModifyMergesWhatItsDialogChangedIntoTheUserAsTheFileHoldsItNow)
{
    struct Case {
        const char* what;
        const char* password; ///< Bob's as the page opens ("": none yet)
        std::function<void(CSystem&, CUser& bob)> meanwhile;
        std::function<void(SUserInfo&)> dialog; ///< the dialog's changes to what it shows
        std::function<void(const CSystem&)> check;
    };
    const int64_t setMeanwhile = CurrentTime() + 5 * 86400;
    auto bob = [](const CSystem& s, const char* name = "Bob Lind") {
        const CUser* u = s.FindUser(name);
        EXPECT_NE(u, nullptr) << name;
        return u ? *u : CUser();
    };
    const Case cases[] = {
        {"a password changed meanwhile, only Can Empty Log ticked", "bobby7",
         [&](CSystem&, CUser& u) {
             u.SetPassword("bobby8");
             u.SetPasswordExpiryTime(setMeanwhile);
         },
         [](SUserInfo& i) { i.bCanEmptyLog = true; },
         [&](const CSystem& s) {
             EXPECT_TRUE(bob(s).CheckPassword("bobby8"));
             EXPECT_FALSE(bob(s).CheckPassword("bobby7"));
             EXPECT_EQ(bob(s).GetPasswordExpiryTime(), setMeanwhile);
             EXPECT_EQ(bob(s).GetUserFlag(), 1);
         }},
        {"a first password set meanwhile", "", [](CSystem&, CUser& u) { u.SetPassword("first8"); },
         [](SUserInfo& i) { i.bCanEmptyLog = true; },
         [&](const CSystem& s) {
             EXPECT_TRUE(bob(s).HasPassword());
             EXPECT_TRUE(bob(s).CheckPassword("first8"));
         }},
        {"the flag set meanwhile, the name changed", "bobby7", [](CSystem&, CUser& u) { u.SetUserFlag(1); },
         [](SUserInfo& i) { i.sName = "Bob Lindh"; },
         [&](const CSystem& s) {
             EXPECT_EQ(s.FindUser("Bob Lind"), nullptr);
             EXPECT_EQ(bob(s, "Bob Lindh").GetUserFlag(), 1);
             EXPECT_TRUE(bob(s, "Bob Lindh").CheckPassword("bobby7"));
         }},
        {"the expiry flag cleared meanwhile", "bobby7",
         [](CSystem& s, CUser&) { s.SetPasswordExpires(false); }, [](SUserInfo& i) { i.bCanEmptyLog = true; },
         [&](const CSystem& s) {
             EXPECT_FALSE(s.GetPasswordExpires());
             EXPECT_EQ(bob(s).GetUserFlag(), 1);
         }},
        {"a password typed wins over one set meanwhile", "bobby7",
         [](CSystem&, CUser& u) { u.SetPassword("bobby8"); },
         [](SUserInfo& i) { i.sPassword = i.sVerify = "bobby9"; },
         [&](const CSystem& s) {
             EXPECT_TRUE(bob(s).CheckPassword("bobby9"));
             EXPECT_GT(bob(s).GetPasswordExpiryTime(), CurrentTime() + 69 * 86400);
         }},
    };
    TestCore& c = AsSupervisor();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Bob as the page opens on him.
        EditSystem([&](CSystem& s) {
            s.GetUserList().remove_if([](const auto& u) { return u->GetInitials() == "BL"; });
            s.GetUserList().push_back(std::make_unique<CUser>("Bob Lind", "BL", k.password, 0));
            s.SetPasswordExpires(true);
        });
        c.UpdateSystem([](CSystem&, plat::CSafeSaveGroup&) {});
        CSystemSetup sheet(c, Services());
        const int32_t row = UsersPageRow(sheet.m_users, "Bob Lind");
        ASSERT_GE(row, 0);
        // Another program on the data root changes him.
        EditSystem([&](CSystem& s) { k.meanwhile(s, *s.FindUser("Bob Lind")); });
        // The dialog shows the row's values, with the passwords empty.
        const CUser& shown = *sheet.m_users.Rows()[size_t(row)]->pUser;
        SUserInfo info = Info(shown.GetName().c_str(), shown.GetInitials().c_str(), "");
        info.bCanEmptyLog = shown.GetUserFlag() != 0;
        info.bPasswordExpires = sheet.m_users.m_bPasswordExpires;
        k.dialog(info);
        ASSERT_TRUE(sheet.ModifyUser(row, info));
        k.check(*ReadSystem());
        k.check(*c.GetSystem());
    }
}

// A user another program deleted while the page was open: Modify names him in a box, writes
// nothing, and the page shows the users the file holds.
TEST_F(SystemSetupTest, ModifyOfAUserDeletedMeanwhileNamesHimAndWritesNothing)
{
    TestCore& c = AsSupervisor();
    CSystemSetup setup(c, Services());
    ASSERT_TRUE(setup.AddUser(Info("Bob Lind", "BL", "bobby7")));
    CSystemSetup sheet(c, Services());
    const int32_t row = UsersPageRow(sheet.m_users, "Bob Lind");
    ASSERT_GE(row, 0);
    EditSystem([](CSystem& s) {
        s.GetUserList().remove_if([](const auto& u) { return u->GetName() == "Bob Lind"; });
    });
    const std::string before = ReadAll(SystemFile());
    hooks.boxes.clear();
    EXPECT_FALSE(sheet.ModifyUser(row, Info("Bob Lind", "BX", "")));
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text,
              "User Bob Lind is no longer in the system file: another program deleted or "
              "renamed it meanwhile. Nothing was changed.");
    EXPECT_EQ(ReadAll(SystemFile()), before);
    EXPECT_FALSE(fs::exists(DefsFile("BX")));
    EXPECT_FALSE(sheet.IsCancelToClose());
    EXPECT_EQ(UsersPageRow(sheet.m_users, "Bob Lind"), -1);
    EXPECT_NE(UsersPageRow(sheet.m_users, "Anna Berg"), -1);
}

// Delete of a user whom another program renamed or deleted meanwhile names him as Modify does, and
// writes nothing: the renamed user stays under the new name.
TEST_F(SystemSetupTest, DeleteOfAUserRenamedOrDeletedMeanwhileNamesHimAndWritesNothing)
{
    TestCore& c = AsSupervisor();
    const struct {
        const char* sWhat;
        std::function<void(CSystem&)> meanwhile;
        std::string sBox;
        const char* sStays; // the user the file still holds, or null
    } cases[] = {
        {"renamed", [](CSystem& s) { s.FindUser("Bob Lind")->SetName("Robert Lind"); },
         "User Bob Lind is no longer in the system file under that name: another program renamed it Robert "
         "Lind meanwhile. Nothing was deleted.",
         "Robert Lind"},
        {"deleted",
         [](CSystem& s) {
             s.GetUserList().remove_if([](const auto& u) { return u->GetName() == "Bob Lind"; });
         },
         "User Bob Lind is no longer in the system file: another program deleted or renamed it meanwhile. "
         "Nothing was deleted.",
         nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.sWhat);
        c.UpdateSystem([](CSystem& s, plat::CSafeSaveGroup&) {
            s.GetUserList().remove_if([](const auto& u) { return u->GetInitials() == "BL"; });
        });
        CSystemSetup setup(c, Services());
        ASSERT_TRUE(setup.AddUser(Info("Bob Lind", "BL", "bobby7")));
        CSystemSetup sheet(c, Services());
        const int32_t row = UsersPageRow(sheet.m_users, "Bob Lind");
        ASSERT_GE(row, 0);
        EditSystem(k.meanwhile);
        const std::string before = ReadAll(SystemFile());
        const bool bHadDefaults = fs::exists(DefsFile("BL"));
        hooks.boxes.clear();
        hooks.AnswerNextBox(plat::IDYES);
        EXPECT_FALSE(sheet.DeleteUser(row));
        ASSERT_EQ(hooks.boxes.size(), 2u) << "the question, then the refusal";
        EXPECT_EQ(hooks.boxes[1].text, k.sBox);
        EXPECT_EQ(ReadAll(SystemFile()), before);
        EXPECT_EQ(fs::exists(DefsFile("BL")), bHadDefaults) << "no file removed";
        EXPECT_FALSE(sheet.IsCancelToClose());
        EXPECT_EQ(UsersPageRow(sheet.m_users, "Bob Lind"), -1);
        if (k.sStays) {
            EXPECT_NE(UsersPageRow(sheet.m_users, k.sStays), -1) << "the rows are the file's";
        }
    }
}

// The session ends with the sheet open and nobody to answer a box: where the sheet shows Close,
// every page whose check passes is written as Close writes it; before that nothing is written, and
// what the next start tells says so.
TEST_F(SystemSetupTest, TheEndOfTheSessionWritesWhatThePagesShowOnlyWhereTheSheetShowsClose)
{
    TestCore& c = AsSupervisor();
    {
        // Unchanged: nothing to write, nothing to tell.
        CSystemSetup sheet(c, Services());
        EXPECT_TRUE(sheet.EndSession().empty());
    }
    {
        // "Password required at login" ticked, no user action yet: nothing written.
        CSystemSetup sheet(c, Services());
        sheet.m_users.m_bPasswordRequired = true;
        sheet.m_users.SetModified();
        const std::string before = ReadAll(SystemFile());
        const std::vector<SKeptWork> told = sheet.EndSession();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].eKept, SKeptWork::EKept::NotKept);
        EXPECT_EQ(KeptWorkLine(told[0]), "System Setup: it was open, and the changes on its pages were not "
                                         "written (OK, Apply or Close writes them)");
        EXPECT_EQ(ReadAll(SystemFile()), before);
    }
    {
        // New..., then the box ticked: the sheet shows Close, and the end writes the box too.
        CSystemSetup sheet(c, Services());
        ASSERT_TRUE(sheet.AddUser(Info("Maria Diaz", "MD", "maria1")));
        ASSERT_TRUE(sheet.IsCancelToClose());
        sheet.m_users.m_bPasswordRequired = true;
        sheet.m_users.SetModified();
        EXPECT_TRUE(sheet.EndSession().empty()) << "all written: nothing to tell";
        EXPECT_TRUE(ReadSystem()->GetPasswordRequired());
        EXPECT_TRUE(c.GetSystem()->GetPasswordRequired());
        ASSERT_NE(ReadSystem()->FindUser("Maria Diaz"), nullptr);
        EXPECT_TRUE(hooks.boxes.empty() || hooks.boxes.back().text.find("Maria") == std::string::npos);
    }
    // A user's own pages: changed and never applied, nothing written.
    c.UpdateSystem([](CSystem& s, plat::CSafeSaveGroup&) { s.SetPasswordRequired(false); });
    c.SaveCurUserDefs();
    TestCore& u = AsUser();
    CSystemSetup mine(u, Services());
    mine.m_general.m_nMRUSize = 9;
    mine.m_general.SetModified();
    EXPECT_EQ(mine.EndSession().size(), 1u);
    EXPECT_EQ(u.GetCurUserDefs()->GetGnMRUSize(), 4);
}

// The end of the session with a page whose check fails: New..., "Password required at login" ticked,
// a missing-value mark of Import/Export emptied. The Users page is written as its Close writes it,
// so the new user, and everyone, is asked the password from the next login on; the marks are left
// as the file holds them, and the next start's note names the page, what of it and why.
TEST_F(SystemSetupTest, TheEndOfTheSessionWritesEveryPageWhoseCheckPassesAndNamesTheOthers)
{
    const struct {
        const char* sWhat;
        std::function<void(CSystemSetup&)> spoil; // a field of Import/Export its check refuses
        std::string sReason;
    } cases[] = {
        {"an emptied mark", [](CSystemSetup& s) { s.m_impExp.m_sAsciiImport = ""; },
         "Please enter a text that marks a missing value"},
        {"a number as a mark", [](CSystemSetup& s) { s.m_impExp.m_sJcampDxImport = "-1"; },
         "A number cannot mark a missing value: it would be read as a value"},
    };
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.sWhat);
        TestCore& c = StartCore();
        c.newPasswords = {"super1"}; // the first time
        c.passwords = {"super1"};
        ASSERT_TRUE(c.LoginUser(CAppCore::SUPERVISOR_NAME));
        c.UpdateSystem([](CSystem& s, plat::CSafeSaveGroup&) { s.SetPasswordRequired(false); });
        const std::string user = "Nils Ek" + std::to_string(++n), initials = "N" + std::to_string(n);
        CSystemSetup sheet(c, Services());
        ASSERT_TRUE(sheet.AddUser(Info(user.c_str(), initials.c_str(), "nils12")));
        sheet.m_users.m_bPasswordRequired = true;
        sheet.m_users.m_bCrossUserDeletions = true;
        sheet.m_users.SetModified();
        sheet.m_impExp.m_sAsciiExport = "NA"; // a change of the same page that passes is not written either
        k.spoil(sheet);
        sheet.m_impExp.SetModified();
        const std::unique_ptr<CSystem> before = ReadSystem();
        const size_t nBoxes = hooks.boxes.size();
        const std::vector<SKeptWork> told = sheet.EndSession();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].eKept, SKeptWork::EKept::NotKept);
        EXPECT_EQ(KeptWorkLine(told[0]),
                  "System Setup: Import/Export: the missing-value marks were not written: " + k.sReason +
                      " (what the other pages showed was written)");
        EXPECT_EQ(hooks.boxes.size(), nBoxes) << "no box at the end of the session";
        const std::unique_ptr<CSystem> after = ReadSystem();
        EXPECT_TRUE(after->GetPasswordRequired());
        EXPECT_TRUE(after->GetAllowCrossUserDeletion());
        ASSERT_NE(after->FindUser(user), nullptr);
        for (const char* mark : {"VAsciiImport", "AsciiImport", "AsciiExport", "JcampDxImport"})
            EXPECT_EQ(after->GetMissingValueRep(mark), before->GetMissingValueRep(mark)) << mark;
        c.SaveCurUserDefs();

        // The next login of the new user asks the password, and takes only the right one.
        TestCore& next = StartCore();
        next.passwords = {"", "nils13"};
        EXPECT_FALSE(next.Login(user));
        EXPECT_EQ(next.passwordDialogs, 3);
        next.passwords = {"nils12"};
        EXPECT_TRUE(next.Login(user));
        next.SaveCurUserDefs();
    }

    // A full disk at that moment: the refused page is named, and so is the write that failed; no
    // line says that the other pages were written.
    TestCore& c = StartCore();
    c.passwords = {"super1"};
    ASSERT_TRUE(c.LoginUser(CAppCore::SUPERVISOR_NAME));
    CSystemSetup sheet(c, Services());
    ASSERT_TRUE(sheet.AddUser(Info("Olga Pal", "OP", "olga12")));
    sheet.m_users.m_bCrossUserDeletions = !ReadSystem()->GetAllowCrossUserDeletion();
    sheet.m_users.SetModified();
    sheet.m_impExp.m_sAsciiImport = "";
    sheet.m_impExp.SetModified();
    const std::string before = ReadAll(SystemFile());
    plat::SetWriteFailureUnder(root + "SYSTEM", ENOSPC);
    const std::vector<SKeptWork> told = sheet.EndSession();
    plat::SetWriteFailureUnder("", 0);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(KeptWorkLine(told[0]), "System Setup: Import/Export: the missing-value marks were not written: "
                                     "Please enter a text that marks a missing value");
    EXPECT_TRUE(KeptWorkLine(told[1]).starts_with(
        "System Setup: it was open, and what its pages showed could not be written: "))
        << KeptWorkLine(told[1]);
    EXPECT_EQ(ReadAll(SystemFile()), before);
    c.SaveCurUserDefs();
}

TEST_F(SystemSetupTest, AUserLoggedInElsewhereIsMarkedWorkingAndCannotBeDeleted)
{
    TestCore& c = AsSupervisor();
    const std::string initials = c.GetUserInitials("Anna Berg");
    CSystemSetup sheet(c, Services());
    CUsersPPage& users = sheet.m_users;
    EXPECT_EQ(users.RowTexts().at(0), "Anna Berg (" + initials + ")  ");
    CSignature elsewhere(root + "SYSTEM/", CAppCore::SIGNATURE_BASE, initials);
    users.RefreshLoggedIn(c);
    EXPECT_EQ(users.RowTexts().at(0), "Anna Berg (" + initials + ")  - Working");
    hooks.boxes.clear();
    EXPECT_FALSE(users.DeleteUser(0));
    EXPECT_FALSE(users.ModifyUser(0, Info("Anna Berg", "AB", "")));
    EXPECT_FALSE(users.SwitchTo(0));
    ASSERT_EQ(hooks.boxes.size(), 3u);
    EXPECT_EQ(hooks.boxes[0].text, "User Anna Berg has logged in");
    EXPECT_FALSE(users.IsModified());
}

TEST_F(SystemSetupTest, EachUsersPasswordExpiresOnItsOwnDate)
{
    {
        TestCore& c = AsSupervisor();
        CSystemSetup sheet(c, Services());
        sheet.m_users.m_bPasswordRequired = true;
        ASSERT_TRUE(sheet.m_users.AddUser(Info("Carl Dahl", "CD")));
        sheet.m_users.SetModified();
        ASSERT_TRUE(sheet.OK(CSystemSetup::Users));
        c.SaveCurUserDefs();
    }
    // Anna's record has no date of its own: the system's (long past) holds for her only.
    EditSystem([](CSystem& s) {
        s.SetPasswordExpires(true);
        s.SetPasswordExpiryTime(CurrentTime() - 86400);
        s.FindUser("Anna Berg")->SetPassword("anna12");
    });
    const auto stored = ReadSystem();
    ASSERT_NE(stored->FindUser("Carl Dahl"), nullptr);
    EXPECT_GT(stored->FindUser("Carl Dahl")->GetPasswordExpiryTime(), CurrentTime() + 69 * 86400);
    TestCore& c = StartCore();
    c.passwords = {"abc123"};
    EXPECT_TRUE(c.LoginUser("Carl Dahl"));
    EXPECT_EQ(c.changeDialogs, 0);
    c.SaveCurUserDefs();
    c.passwords = {"anna12"};
    EXPECT_FALSE(c.LoginUser("Anna Berg")); // asked to change it
    EXPECT_EQ(c.changeDialogs, 1);
}

// ---- supervisor pages ---------------------------------------------------------------------------

TEST_F(SystemSetupTest, MissingValueMarksMustBeTextsThatNoValueReads)
{
    TestCore& c = AsSupervisor();
    struct Case {
        const char* mark;
        bool accepted;
    };
    const Case cases[] = {{"", false},    {"  ", false}, {"0", false},  {"-1.5e3", false}, {"+7", false},
                          {"nan", false}, {"m", true},   {"N/A", true}, {"?", true},       {"1a", true}};
    for (const Case& k : cases) {
        CSystemSetup sheet(c, Services());
        sheet.m_impExp.m_sJcampDxImport = k.mark;
        sheet.m_impExp.SetModified();
        const std::string before = ReadAll(SystemFile());
        EXPECT_EQ(sheet.OK(CSystemSetup::ImpExp), k.accepted) << '"' << k.mark << '"';
        if (k.accepted)
            EXPECT_EQ(ReadSystem()->GetMissingValueRep("JcampDxImport"), k.mark);
        else
            EXPECT_EQ(ReadAll(SystemFile()), before);
    }
}

TEST_F(SystemSetupTest, TheDataRootMovesWithItsFilesAndTheSignatureComesBackOnEveryPath)
{
    TestCore& c = AsSupervisor();
    std::error_code ec;
    fs::create_directories(root + "EXAMPLES/spectra");
    std::ofstream(root + "EXAMPLES/spectra/a.00D") << "table";
    const std::string target = tmp.path().string() + "/moved";
    // A target that holds SYSTEM already: nothing changes.
    fs::create_directories(target + "-full/SYSTEM");
    {
        CSystemSetup sheet(c, Services());
        chosenFolder = target + "-full";
        EXPECT_FALSE(sheet.ChangeDataRoot());
        EXPECT_EQ(hooks.boxes.back().text, "Failed to change data directory");
        EXPECT_EQ(c.GetDataRoot(), root);
        EXPECT_TRUE(c.LoginSignatureExists(CAppCore::SUPERVISOR_INITIALS));
        EXPECT_TRUE(c.storedDataRoot.empty());
        EXPECT_TRUE(fs::is_empty(target + "-full/SYSTEM"));
        EXPECT_FALSE(fs::exists(target + "-full/EXAMPLES"));
        EXPECT_FALSE(sheet.IsCancelToClose());
    }
    // Cancelled in the first box: nothing.
    {
        CSystemSetup sheet(c, Services());
        chosenFolder = target;
        hooks.AnswerNextBox(plat::IDCANCEL);
        EXPECT_FALSE(sheet.ChangeDataRoot());
        EXPECT_FALSE(fs::exists(target));
        EXPECT_FALSE(sheet.IsCancelToClose());
        // It says, as the help does, whom a shared data root serves, and what the move copies.
        for (const char* said : {"a directory that\nits group may write serves every account of that group, "
                                 "and any\nof them can replace its system file.",
                                 "the SYSTEM folder (the users, their\ndefaults and the setup) and the "
                                 "EXAMPLES folder will be copied to\nthe new location. The tables and "
                                 "results saved in the data\ndirectory are not copied: they stay where they "
                                 "are."})
            EXPECT_NE(hooks.boxes.back().text.find(said), std::string::npos) << hooks.boxes.back().text;
    }
    // No link is followed: this account's own is made again, another account's (to a private file
    // of this account's) is left out.
    const std::string secret = tmp.path().string() + "/secret.txt";
    std::ofstream(secret) << "private";
    fs::create_symlink(secret, root + "EXAMPLES/own-link.txt");
    const bool bOther = ::geteuid() == 0; // giving a link away needs the superuser
    if (bOther) {
        fs::create_symlink(secret, root + "EXAMPLES/spectra/their-link.txt");
        ASSERT_EQ(::lchown((root + "EXAMPLES/spectra/their-link.txt").c_str(), 4242, 4242), 0);
    }
    // A table a user saved in the data root.
    std::ofstream(root + "meas.00D") << "table";
    CSystemSetup sheet(c, Services());
    chosenFolder = target; // without a trailing slash
    ASSERT_TRUE(sheet.ChangeDataRoot());
    // The move stays whatever ends the sheet: its Cancel is Close.
    EXPECT_TRUE(sheet.IsCancelToClose());
    EXPECT_EQ(fs::read_symlink(target + "/EXAMPLES/own-link.txt", ec), secret);
    EXPECT_FALSE(fs::exists(fs::symlink_status(target + "/EXAMPLES/spectra/their-link.txt")));
    fs::remove(root + "EXAMPLES/spectra/their-link.txt", ec);
    fs::remove(root + "EXAMPLES/own-link.txt", ec);
    fs::remove(target + "/EXAMPLES/own-link.txt", ec);
    EXPECT_EQ(c.GetDataRoot(), target + "/");
    EXPECT_EQ(c.storedDataRoot, target + "/");
    EXPECT_EQ(sheet.m_dirs.m_sDataRoot, target + "/");
    // The box says what was copied, and that the table stays where it was saved.
    EXPECT_EQ(hooks.boxes.back().text,
              "Data directory has been successfully changed to " + target +
                  "/\n\nThe SYSTEM folder (the users, their defaults and the setup) and the EXAMPLES "
                  "folder were copied from " +
                  root + ". The tables, results and other files saved there were not copied: they stay in " +
                  root + " and open from there as before.");
    EXPECT_TRUE(fs::exists(root + "meas.00D"));
    EXPECT_FALSE(fs::exists(target + "/meas.00D"));
    EXPECT_TRUE(fs::exists(target + "/SYSTEM/$LOGIN$.SYS"));
    c.SaveCurUserDefs(); // the supervisor leaves: no signature in either folder
    EXPECT_EQ(Tree(root + "SYSTEM"), Tree(target + "/SYSTEM"));
    EXPECT_EQ(Tree(root + "EXAMPLES"), Tree(target + "/EXAMPLES"));
    // A start on the stored root finds its users there.
    auto next = std::make_unique<TestCore>();
    next->SetInstalledPath(c.storedDataRoot);
    ASSERT_TRUE(next->Initialize());
    EXPECT_EQ(next->GetSystemDir(), target + "/SYSTEM/");
    EXPECT_NE(next->GetSystem()->FindUser("Anna Berg"), nullptr);
}

// The data root moved into a folder made with the usual rights of a new folder (0755): the next
// start closes it to this account and says what the rights were, not that an earlier version of the
// program left them so.
TEST_F(SystemSetupTest, TheStartAfterAMoveIntoAFolderOthersCanReadSaysWhatItsRightsWere)
{
    TestCore& c = AsSupervisor();
    const std::string target = tmp.path().string() + "/lab";
    fs::create_directory(target);
    ASSERT_EQ(::chmod(target.c_str(), 0755), 0);
    {
        CSystemSetup sheet(c, Services());
        chosenFolder = target;
        ASSERT_TRUE(sheet.ChangeDataRoot());
    }
    c.SaveCurUserDefs();
    hooks.boxes.clear();
    auto next = std::make_unique<TestCore>();
    pAppCore = next.get();
    struct SBack {
        CAppCore* p;
        ~SBack() { pAppCore = p; }
    } back{&c};
    next->SetInstalledPath(c.storedDataRoot);
    ASSERT_TRUE(next->Initialize());
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text,
              "Other accounts could read the data root " + target +
                  "/: the rights of its folders let accounts other than this one read them, as the usual "
                  "rights of a new folder (0755) do. It is now this account's alone:\n    " +
                  target +
                  ": 0755, now 0700\n\nTo share a data root with the accounts of a group, its owner "
                  "gives that group write on the data root and its SYSTEM folder (see Help, \"Users, "
                  "login and the system file\").");
    EXPECT_EQ(hooks.boxes[0].text.find("earlier version"), std::string::npos);
    struct stat st = {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

} // namespace
} // namespace test
