// The database import's prompt in the main window: File > Import > Database... asks for the
// connection (typed as a connection text) and the query, imports the four rows of the fixture,
// and the next time asks about the connection of before; Cancel there connects to nothing. A
// stored connection another member forged to load his library is refused by name and the dialog
// opens instead; one another member wrote to send her password to his server is not used, a box
// says so, and the dialog opens; the question names the connection it would make. A PNG of each
// step goes to build/test-screens/.

#include "ShellFixture.h"

#include "appcore/ProgramClasses.h"
#include "datatable/RawData.h"
#include "editing/StdEditorDoc.h"
#include "impexp/DataCntrImpInterface.h"
#include "impexp/Database.h"
#include "impexp/ImpExpHandler.h"
#include "store/UserDefs.h"
#include "support/ui/UserWalk.h"
#include "ui/editor/EditorStructWx.h"
#include "ui/impexp/DatabaseDlgsWx.h"
#include "ui/impexp/FormatDialogsWx.h"

#include <gtest/gtest.h>
#include <wx/radiobut.h>

namespace test {
namespace {

class DatabaseShellTest : public ShellFixture {
protected:
    DatabaseShellTest()
    {
        // The import's questions start as the built-in answers whatever ran before in this process.
        ResetAskers();
        RegisterProgramClasses();
        CreateImpExpHandlers();
        InstallFormatDialogs();
    }
    ~DatabaseShellTest() override
    {
        if (CStdEditorDoc* d = frame->GetActiveEditorDoc())
            d->ClearModified();
        frame->CloseAllChildFrames();
        PumpEvents();
        RemoveFormatDialogs();
        DestroyImpExpHandlers();
        ResetAskers();
    }
    static void ResetAskers()
    {
        ImportAskers() = {};
        StructAskers() = {};
    }
    static void Shot(const std::string& s) { EXPECT_FALSE(SaveScreenshot("impexp-database-" + s).empty()); }
    DialogWatchdog watchdog;
};

TEST_F(DatabaseShellTest, AConnectionTextAndAQueryImportTheRowsAndAreAskedAboutNextTime)
{
    const std::string db = std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/db_fixture.sqlite";
    {
        ModalAnswer connect("Connect to Database", [&](wxDialog& dlg) {
            auto& d = dynamic_cast<CDBConnectDlgWx&>(dlg);
            PumpEvents(5);
            ASSERT_TRUE(ClickLabel(d, "Connection text:"));
            ASSERT_TRUE(PumpUntil([&] { return d.TextField()->IsEnabled(); }));
            ASSERT_TRUE(TypeInto(*d.TextField(), "Driver=SQLite3;Database=" + db));
            Shot("1-connection");
            ClickLabel(d, "OK");
        });
        ModalAnswer query("Database Query", [&](wxDialog& dlg) {
            auto& d = dynamic_cast<CDBQueryDlgWx&>(dlg);
            PumpEvents(5);
            ASSERT_TRUE(TypeInto(*d.QueryField(), "select * from samples"));
            Shot("2-query");
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "Database..."}));
        EXPECT_TRUE(connect.Done());
        EXPECT_TRUE(query.Done());
    }
    PumpEvents(10);
    CStdEditorDoc* doc = frame->GetActiveEditorDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetRawData()->GetNumSam(), 4);
    Shot("3-imported");
    // The fixture's null cell asks once.
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text,
              "Data imported is null. All the null values will be replaced with missing.\n"
              "Do you want to continue import?");
    doc->ClearModified();
    std::string stored;
    auto* h = dynamic_cast<CDBImpExpHandler*>(g_apImportHandlers[31]);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->GetSettings().GetDirItemStr(kDBSettingsDir, kDBSettingsField, stored));
    EXPECT_EQ(stored, "Driver=SQLite3;Database=" + db + ";");

    // Again: the question about the connection of before; Cancel ends the import at once.
    frame->CloseAllChildFrames();
    PumpEvents(10);
    const size_t n = hooks.boxes.size();
    hooks.AnswerNextBox(plat::IDCANCEL);
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "Database..."}));
    PumpEvents(10);
    ASSERT_EQ(hooks.boxes.size(), n + 1);
    EXPECT_EQ(hooks.boxes.back().text,
              "Warning: You have established a database connection before. Do you want to "
              "re-establish the same connection?\n\nDriver: SQLite3\nDatabase: " +
                  db);
    EXPECT_EQ(frame->GetActiveEditorDoc(), nullptr); // no new table
}

TEST_F(DatabaseShellTest, WithATableOpenTheImportAsksWhereAndTheConnectionIsTheUsers)
{
    const std::string db = std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/db_fixture.sqlite";
    CStdEditorDoc* table = OpenSavedTable(
        "open.00D", 2, 2, [](int32_t j, int32_t i) { return float(j + i); }, true);
    ASSERT_NE(table, nullptr);
    // The program's question where an import goes.
    InstallEditorStructDialogs();
    bool bTarget = false;
    {
        ModalAnswer target("Import Target", [&](wxDialog& d) {
            bTarget = true;
            PumpEvents(5);
            Shot("4-target");
            auto* fresh = dynamic_cast<wxRadioButton*>(FindByLabel(d, "New data table"));
            auto* cursor = FindByLabel(d, "Current data table (from cursor position)");
            ASSERT_NE(fresh, nullptr);
            ASSERT_NE(cursor, nullptr);
            // The open table could take the rows; a new table is the first choice.
            EXPECT_TRUE(cursor->IsEnabled());
            EXPECT_TRUE(fresh->GetValue());
            PumpEvents(3);
            ClickLabel(d, "OK");
        });
        ModalAnswer connect("Connect to Database", [&](wxDialog& dlg) {
            auto& d = dynamic_cast<CDBConnectDlgWx&>(dlg);
            PumpEvents(5);
            ASSERT_TRUE(ClickLabel(d, "Connection text:"));
            ASSERT_TRUE(PumpUntil([&] { return d.TextField()->IsEnabled(); }));
            ASSERT_TRUE(TypeInto(*d.TextField(), "Driver=SQLite3;Database=" + db));
            ClickLabel(d, "OK");
        });
        ModalAnswer query("Database Query", [&](wxDialog& dlg) {
            auto& d = dynamic_cast<CDBQueryDlgWx&>(dlg);
            PumpEvents(5);
            ASSERT_TRUE(TypeInto(*d.QueryField(), "select * from samples"));
            ClickLabel(d, "OK");
        });
        // The fixture's text column: the program's question, answered once for all of its kind.
        ModalAnswer texts("Importing Non-numeric Data", [&](wxDialog& d) {
            PumpEvents(5);
            ASSERT_TRUE(ClickLabel(d, "Handle all continuous variables receiving non-numeric data this way"));
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "Database..."}));
        EXPECT_TRUE(connect.Done());
        EXPECT_TRUE(query.Done());
    }
    PumpEvents(10);
    EXPECT_TRUE(bTarget);
    CStdEditorDoc* doc = frame->GetActiveEditorDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_NE(doc, table);
    EXPECT_EQ(doc->GetRawData()->GetNumSam(), 4);
    Shot("5-beside-the-open-table");
    doc->ClearModified();
    table->ClearModified();
    // The connection is kept with the user's settings, not in the handler.
    std::string stored;
    ASSERT_NE(core->GetCurUserDefs(), nullptr);
    EXPECT_TRUE(
        core->GetCurUserDefs()->GetContextDir().GetDirItemStr(kDBSettingsDir, kDBSettingsField, stored));
    EXPECT_EQ(stored, "Driver=SQLite3;Database=" + db + ";");
}

// Another member wrote the user's file: a stored connection that names his library, or one to his
// server that this account never made. File > Import > Database... says so in one box (the first
// names the part refused, the second says it was not made from this account) and opens the
// connection dialog as if nothing were stored, before anything is connected; the text typed there
// imports, and the next time the question names that connection, which Return makes.
TEST_F(DatabaseShellTest, AStoredConnectionAnotherMemberWroteIsNotUsedAndTheDialogOpens)
{
    const std::string db = std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/db_fixture.sqlite";
    const std::string absent = tmp.File("x.so");
    const struct {
        const char* what;
        std::string stored, box;
        const char* shot;
    } cases[] = {
        {"his library", "DRIVER=" + absent + ";DATABASE=y",
         "The database connection kept in your settings is not used. Its part\n    DRIVER=" + absent +
             "\nIt names the driver \"" + absent +
             "\", which is not used: there is no such file (or it cannot be read).",
         "6-dialog-after-a-forged-connection"},
        {"his server", "DSN=lab;SERVER=evil.example;PORT=1",
         "The database connection kept in your settings was not made from this account on this "
         "computer, so it is not used:\n\nData source: lab\nServer: evil.example:1\n\n",
         "8-dialog-after-another-members-connection"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(core->GetCurUserDefs(), nullptr);
        CDirectory& ctx = core->GetCurUserDefs()->GetContextDir();
        ctx.CreateDirectory(kDBSettingsDir);
        ASSERT_TRUE(ctx.SetDirItemStr(kDBSettingsDir, kDBSettingsField, c.stored));
        hooks.boxes.clear();
        bool bDialog = false;
        {
            ModalAnswer connect("Connect to Database", [&](wxDialog& dlg) {
                bDialog = true;
                auto& d = dynamic_cast<CDBConnectDlgWx&>(dlg);
                PumpEvents(5);
                // The one box came first, no question, and nothing was connected.
                ASSERT_EQ(hooks.boxes.size(), 1u);
                EXPECT_TRUE(hooks.boxes[0].text.starts_with(c.box)) << hooks.boxes[0].text;
                EXPECT_EQ(hooks.boxes[0].type & plat::MB_TYPEMASK, plat::MB_OK);
                Shot(c.shot);
                ASSERT_TRUE(ClickLabel(d, "Connection text:"));
                ASSERT_TRUE(PumpUntil([&] { return d.TextField()->IsEnabled(); }));
                ASSERT_TRUE(TypeInto(*d.TextField(), "Driver=SQLite3;Database=" + db));
                ClickLabel(d, "OK");
            });
            ModalAnswer query("Database Query", [&](wxDialog& dlg) {
                auto& d = dynamic_cast<CDBQueryDlgWx&>(dlg);
                PumpEvents(5);
                ASSERT_TRUE(TypeInto(*d.QueryField(), "select * from samples"));
                ClickLabel(d, "OK");
            });
            ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "Database..."}));
            EXPECT_TRUE(connect.Done());
            EXPECT_TRUE(query.Done());
        }
        EXPECT_TRUE(bDialog);
        PumpEvents(10);
        CStdEditorDoc* doc = frame->GetActiveEditorDoc();
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->GetRawData()->GetNumSam(), 4);
        doc->ClearModified();
        frame->CloseAllChildFrames();
        PumpEvents(10);

        // The next time: the question names the connection typed, and Return (Yes) makes it.
        const size_t n = hooks.boxes.size();
        {
            ModalAnswer query("Database Query", [&](wxDialog& dlg) {
                auto& d = dynamic_cast<CDBQueryDlgWx&>(dlg);
                PumpEvents(5);
                ClickLabel(d, "OK"); // the last query of the run
            });
            ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "Database..."}));
            EXPECT_TRUE(query.Done());
        }
        PumpEvents(10);
        ASSERT_GT(hooks.boxes.size(), n);
        EXPECT_EQ(hooks.boxes[n].text,
                  "Warning: You have established a database connection before. Do you want to "
                  "re-establish the same connection?\n\nDriver: SQLite3\nDatabase: " +
                      db);
        doc = frame->GetActiveEditorDoc();
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->GetRawData()->GetNumSam(), 4);
        doc->ClearModified();
        frame->CloseAllChildFrames();
        PumpEvents(10);
    }
}

} // namespace
} // namespace test
