// The database import's stored connection, walked as the user meets it in the program's own
// windows: a connection another member wrote into her user file is named in one box, OK its only
// button (taken by Return), and the connection dialog follows with nothing connected; the
// connection typed there imports and is the one the question offers the next time, Yes by Return.
// Where the account has no state folder of its own the import says, after the query, that the
// connection cannot be recorded.

#include "MainRoad.h"
#include "MessageBoxAnswer.h"

#include "datatable/RawData.h"
#include "editing/StdEditorDoc.h"
#include "impexp/Database.h"
#include "store/UserDefs.h"
#include "support/ui/MessageBoxWalk.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/impexp/DatabaseDlgsWx.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/Shell.h"

#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace test {
namespace {

const std::string kDb = std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/db_fixture.sqlite";

/// The connection dialog's answer: the connection text typed, OK.
void TypeConnection(wxDialog& dlg, const std::string& sShot,
                    const std::function<void(const std::string&)>& shot)
{
    auto& d = dynamic_cast<CDBConnectDlgWx&>(dlg);
    PumpEvents(5);
    ASSERT_TRUE(ClickLabel(d, "Connection text:"));
    ASSERT_TRUE(PumpUntil([&] { return d.TextField()->IsEnabled(); }));
    ASSERT_TRUE(TypeInto(*d.TextField(), "Driver=SQLite3;Database=" + kDb));
    shot(sShot);
    ClickLabel(d, "OK");
}

void TypeQuery(wxDialog& dlg)
{
    auto& d = dynamic_cast<CDBQueryDlgWx&>(dlg);
    PumpEvents(5);
    if (d.QueryField()->GetValue().empty()) {
        ASSERT_TRUE(TypeInto(*d.QueryField(), "select * from samples"));
    }
    ClickLabel(d, "OK");
}

/// The questions of a new table from the fixture's rows: its text columns (answered once for all
/// of their kind) and its missing values.
struct STableQuestions {
    ModalAnswer texts{
        "Importing Non-numeric Data", [](wxDialog& d) {
            PumpEvents(5);
            ASSERT_TRUE(ClickLabel(d, "Handle all continuous variables receiving non-numeric data this way"));
            ClickLabel(d, "OK");
        }};
    ModalAnswer missing{"Information", [](wxDialog& d) { ClickLabel(d, "OK"); }};
};

} // namespace

TEST_F(MainRoad, AConnectionAnotherMemberStoredIsNamedAndTheDialogTakesOne)
{
    ASSERT_NE(core->GetCurUserDefs(), nullptr);
    CDirectory& ctx = core->GetCurUserDefs()->GetContextDir();
    ctx.CreateDirectory(kDBSettingsDir);
    ASSERT_TRUE(ctx.SetDirItemStr(kDBSettingsDir, kDBSettingsField, "DSN=lab;SERVER=evil.example;PORT=1"));
    const auto shot = [this](const std::string& s) { Shot(s); };
    {
        MessageBoxesAnswered boxes;
        boxes.bReturn = true;
        std::vector<std::vector<SBoxButton>> buttons;
        boxes.onShown = [&](wxMessageDialog& box) {
            buttons.push_back(BoxButtons(box));
            Shot("database-box-" + std::to_string(boxes.texts.size()));
        };
        bool bBoxFirst = false;
        ModalAnswer connect("Connect to Database", [&](wxDialog& d) {
            bBoxFirst = boxes.texts.size() == 1;
            TypeConnection(d, "database-dialog-after-the-box", shot);
        });
        ModalAnswer query("Database Query", [&](wxDialog& d) { TypeQuery(d); });
        const STableQuestions table;
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "Database..."}));
        EXPECT_TRUE(connect.Done());
        EXPECT_TRUE(query.Done());
        ASSERT_TRUE(PumpUntil([&] { return ActiveTable() != nullptr; }));
        EXPECT_TRUE(bBoxFirst);
        ASSERT_EQ(boxes.texts.size(), 2u); // the box, then the NULL cells' question
        EXPECT_EQ(
            boxes.texts[0],
            "The database connection kept in your settings was not made from this account on this "
            "computer, so it is not used:\n\nData source: lab\nServer: evil.example:1\n\nAnother member "
            "of the data root may have written it into your settings, or it was made on another computer "
            "or by an older version of the program.\n\nChoose the connection in the dialog that follows; "
            "once a query through it succeeds, the next import offers it again.");
        ASSERT_FALSE(buttons.empty());
        ASSERT_EQ(buttons[0].size(), 1u);
        EXPECT_EQ(buttons[0][0].sLabel, "OK");
    }
    ASSERT_NE(ActiveTable(), nullptr);
    EXPECT_EQ(ActiveTable()->GetRawData()->GetNumSam(), 4);
    Shot("database-imported");
    ActiveTable()->ClearModified();
    frame->CloseAllChildFrames();
    PumpEvents(10);

    // The next time: the question about her own connection, Yes by Return.
    {
        MessageBoxesAnswered boxes;
        boxes.bReturn = true;
        std::vector<std::vector<SBoxButton>> buttons;
        boxes.onShown = [&](wxMessageDialog& box) {
            buttons.push_back(BoxButtons(box));
            if (boxes.texts.size() == 1)
                Shot("database-question-of-her-own-connection");
        };
        ModalAnswer query("Database Query", [&](wxDialog& d) { TypeQuery(d); });
        const STableQuestions table;
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "Database..."}));
        EXPECT_TRUE(query.Done());
        ASSERT_TRUE(PumpUntil([&] { return ActiveTable() != nullptr; }));
        ASSERT_FALSE(boxes.texts.empty());
        EXPECT_EQ(boxes.texts[0],
                  "Warning: You have established a database connection before. Do you want to "
                  "re-establish the same connection?\n\nDriver: SQLite3\nDatabase: " +
                      kDb);
        ASSERT_FALSE(buttons.empty());
        bool bYesDefault = false;
        for (const SBoxButton& b : buttons[0])
            bYesDefault = bYesDefault || (b.sLabel == "Yes" && b.bDefault);
        EXPECT_TRUE(bYesDefault);
    }
    ASSERT_NE(ActiveTable(), nullptr);
    ActiveTable()->ClearModified();
    frame->CloseAllChildFrames();
    PumpEvents(10);

    // No state folder of the account's own (both places are links): the import says so.
    std::optional<std::string> savedState;
    if (const char* s = std::getenv("XDG_STATE_HOME"))
        savedState = s;
    ::unsetenv("XDG_STATE_HOME");
    const std::string state = tmp.File(".local/state/veltrane");
    std::filesystem::remove_all(state);
    std::filesystem::create_directories(tmp.File(".local/state"));
    std::filesystem::create_directory_symlink(tmp.path(), state);
    ctx.SetDirItemStr(kDBSettingsDir, kDBSettingsField, "");
    {
        MessageBoxesAnswered boxes;
        boxes.bReturn = true;
        boxes.onShown = [&](wxMessageDialog&) {
            if (boxes.texts.size() == 1)
                Shot("database-cannot-be-recorded");
        };
        ModalAnswer connect("Connect to Database",
                            [&](wxDialog& d) { TypeConnection(d, "database-dialog-typed", shot); });
        ModalAnswer query("Database Query", [&](wxDialog& d) { TypeQuery(d); });
        const STableQuestions table;
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "Database..."}));
        EXPECT_TRUE(connect.Done());
        EXPECT_TRUE(query.Done());
        ASSERT_TRUE(PumpUntil([&] { return ActiveTable() != nullptr; }));
        ASSERT_FALSE(boxes.texts.empty());
        EXPECT_EQ(boxes.texts[0],
                  "The connection is used, but it cannot be recorded as made from this account: "
                  "this account has no state folder of its own (" +
                      state +
                      ": it is a symbolic link).\nThe next database import does not offer it "
                      "again.");
    }
    ASSERT_NE(ActiveTable(), nullptr);
    ActiveTable()->ClearModified();
    std::filesystem::remove(state);
    if (savedState)
        ::setenv("XDG_STATE_HOME", savedState->c_str(), 1);
}

} // namespace test
