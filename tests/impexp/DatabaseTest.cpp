// Database import through the ODBC client and the SQLite ODBC driver: cells against what sqlite3
// reads, NULL cells, the remembered connection without its password, refusals and cancels.

#include "impexp/Database.h"
#include "ImpExpSupport.h"
#include "platform/UserHooks.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

using namespace VeltDBClientNs;

const std::string kDb = std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/db_fixture.sqlite";

/// Refuses a data range without rows, as a data table does.
class CRowsTarget : public ie_test::CRecordingTarget {
public:
    bool CanImport(const CCellRange& d, const CCellRange& v, const CCellRange& s) override
    {
        refuse = d.GetNumRows() == 0;
        return CRecordingTarget::CanImport(d, v, s);
    }
};

struct SDb {
    test::TempDir dir;
    std::string path;
    CFixedDBClientPrompt prompt;
    CDBImpExpHandler h;
    SDb()
    {
        // A copy: the driver may touch the file.
        path = dir.File("db.sqlite");
        test::WriteFileBytes(path, test::ReadFileBytes(kDb));
        prompt.m_sConnection = "DRIVER=SQLite3;Database=" + path + ";PWD=secret";
        prompt.m_sQuery = "SELECT * FROM samples";
        h.SetPrompt(&prompt);
    }
};

TEST(Database, CellsAgreeWithSqlite3AndNullsAskOnce)
{
    test::ScriptedHooks hooks;
    hooks.AnswerNextBox(plat::IDYES); // the NULL question
    SDb db;
    CRowsTarget t;
    ASSERT_EQ(db.h.DoImportFile("", &t), IMPEXP_OK);
    EXPECT_EQ(t.data, CCellRange(0, 3, 0, 3));
    // sqlite3 -csv: name,a,b,c / S1,1.5,2.25,abc / S2,"",3.0,12abc / S3,nan,,inf / S4,-7,,1e3
    EXPECT_EQ(t.calls, (std::vector<std::string>{"vnT 0 0 name", "vnT 0 1 a", "vnT 0 2 b",  "vnT 0 3 c",
                                                 "T 0 0 S1",     "V 0 1 1.5", "V 0 2 2.25", "T 0 3 abc",
                                                 "T 1 0 S2",     "E 1 1",     "V 1 2 3",    "T 1 3 12abc",
                                                 "T 2 0 S3",     "T 2 1 nan", "E 2 2",      "T 2 3 inf",
                                                 "T 3 0 S4",     "V 3 1 -7",  "E 3 2",      "V 3 3 1000"}));
    std::vector<std::string> texts;
    for (const auto& b : hooks.boxes)
        texts.push_back(b.text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0],
              "Data imported is null. All the null values will be replaced with missing.\nDo you want "
              "to continue import?");
    // The connection is remembered, without the password.
    std::string stored;
    ASSERT_TRUE(db.h.GetSettings().GetDirItemStr(kDBSettingsDir, kDBSettingsField, stored));
    EXPECT_NE(stored.find(db.path), std::string::npos);
    EXPECT_EQ(stored.find("secret"), std::string::npos);
    EXPECT_EQ(stored.find("PWD"), std::string::npos);
}

TEST(Database, StoredConnectionQuestionQueriesAndRefusals)
{
    SDb db;
    db.h.GetSettings().CreateDirectory(kDBSettingsDir);
    db.h.GetSettings().SetDirItemStr(kDBSettingsDir, kDBSettingsField, "DRIVER=SQLite3;Database=" + db.path);
    {
        test::ScriptedHooks hooks;
        hooks.AnswerNextBox(plat::IDCANCEL);
        CRowsTarget t;
        EXPECT_EQ(db.h.DoImportFile("", &t), IMPEXP_NOTHING);
        EXPECT_EQ(t.canImportCalls, 0);
    }
    struct {
        const char* query;
        int32_t result;
        const char* box;
    } cases[] = {{"SELECT * FROM empty", IMPEXP_FAILED, "The query gave no data: nothing was imported."},
                 {"SELECT * FROM nowhere", IMPEXP_FAILED, "Error executing the query"},
                 {"", IMPEXP_NOTHING, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        test::ScriptedHooks hooks;
        hooks.AnswerNextBox(plat::IDYES); // re-establish the stored connection
        db.prompt.m_sQuery = c.query;
        CRowsTarget t;
        EXPECT_EQ(db.h.DoImportFile("", &t), c.result);
        ASSERT_EQ(hooks.boxes.size(), c.box ? 2u : 1u);
        if (c.box) {
            EXPECT_EQ(hooks.boxes[1].text, c.box);
        }
        EXPECT_TRUE(t.calls.empty());
    }
    // No stored connection and a connection that fails.
    test::ScriptedHooks hooks;
    SDb fresh;
    fresh.prompt.m_sConnection = "DRIVER=NoSuchDriver;Database=x";
    CRowsTarget t;
    EXPECT_EQ(fresh.h.DoImportFile("", &t), IMPEXP_FAILED);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Error in establishing in connection");
    std::string stored;
    EXPECT_FALSE(fresh.h.GetSettings().GetDirItemStr(kDBSettingsDir, kDBSettingsField, stored) &&
                 !stored.empty());
}

TEST(Database, AQueryThatWouldChangeTheDatabaseChangesNothing)
{
    SDb db;
    auto count = [&db] {
        test::ScriptedHooks hooks;
        db.h.GetSettings().SetDirItemStr(kDBSettingsDir, kDBSettingsField, "");
        db.prompt.m_sQuery = "SELECT COUNT(*), MAX(a) FROM samples";
        CRowsTarget t;
        EXPECT_EQ(db.h.DoImportFile("", &t), IMPEXP_OK);
        return t.calls;
    };
    const std::vector<std::string> before = count();
    ASSERT_FALSE(before.empty());
    EXPECT_NE(std::find(before.begin(), before.end(), "V 0 0 4"), before.end());
    for (const char* statement : {"DELETE FROM samples", "UPDATE samples SET a = 0", "DROP TABLE samples",
                                  "INSERT INTO samples (name) VALUES ('x')"}) {
        SCOPED_TRACE(statement);
        {
            test::ScriptedHooks hooks;
            db.h.GetSettings().SetDirItemStr(kDBSettingsDir, kDBSettingsField, "");
            db.prompt.m_sQuery = statement;
            CRowsTarget t;
            EXPECT_EQ(db.h.DoImportFile("", &t), IMPEXP_FAILED);
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].text, "Error executing the query");
        }
        EXPECT_EQ(count(), before);
    }
}

/// A result of one row whose cells answer the given codes (0: the text "1").
class CCodesClient : public IVeltDBClient {
public:
    explicit CCodesClient(std::vector<int32_t> c) : codes(std::move(c)) {}
    int32_t Connect(const std::string&) override { return 0; }
    void GetConnectionString(std::string& s) override { s = "DSN=codes"; }
    int32_t RunQuery() override { return 0; }
    void Disconnect() override {}
    void SetPrompt(IDBClientPrompt*) override {}
    void GetNumRows(int32_t& n) override { n = 1; }
    void GetNumCols(int32_t& n) override { n = int32_t(codes.size()); }
    void GetColumnNames(std::vector<std::string>& v) override { v.assign(codes.size(), "c"); }
    int32_t GetValue(int32_t, int32_t c, std::string& s) override
    {
        s = "1";
        return codes[size_t(c)];
    }
    std::vector<int32_t> codes;
};

TEST(Database, CellsThatFailAfterTheQuestionAreCountedUnlessItCoveredThem)
{
    const std::string nulls = "Data imported is null. All the null values will be replaced with missing.\nDo "
                              "you want to continue import?";
    const std::string bounds = "Data imported is out of bound, All the values will be replaced with "
                               "missing.\nDo you want to continue import?";
    struct Case {
        std::vector<int32_t> codes;
        int answer;
        int32_t result;
        std::vector<std::string> boxes;
        size_t nBlanks;
    };
    const Case cases[] = {
        {{DBC_NULL, 0, DBC_NULL}, plat::IDYES, IMPEXP_OK, {nulls}, 2},
        {{DBC_NULL, DBC_OUT_OF_BOUNDS, DBC_CONNECT_FAILED},
         plat::IDYES,
         IMPEXP_OK,
         {nulls, "2 cells of the result could not be read; they were imported as missing values."},
         3},
        {{0, 4200},
         0,
         IMPEXP_OK,
         {"1 cell of the result could not be read; it was imported as a missing value."},
         1},
        {{DBC_CONNECT_FAILED, 0}, 0, IMPEXP_FAILED, {"Error in opening Database(Time out)"}, 0},
        {{DBC_OUT_OF_BOUNDS, DBC_NULL}, plat::IDNO, IMPEXP_NOTHING, {bounds}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boxes.front());
        test::ScriptedHooks hooks;
        if (c.answer)
            hooks.AnswerNextBox(c.answer);
        CCodesClient client(c.codes);
        CDBImpExpHandler h;
        h.SetClient(&client);
        ie_test::CRecordingTarget t;
        EXPECT_EQ(h.DoImportFile("", &t), c.result);
        EXPECT_FALSE(t.m_bImportStarted);
        std::vector<std::string> texts;
        for (const auto& b : hooks.boxes)
            texts.push_back(b.text);
        EXPECT_EQ(texts, c.boxes);
        EXPECT_EQ(
            std::count_if(t.calls.begin(), t.calls.end(), [](const std::string& l) { return l[0] == 'E'; }),
            int64_t(c.nBlanks));
    }
}

TEST(Database, PasswordsAreNeverPartOfTheStoredText)
{
    EXPECT_EQ(StripPassword("DSN=x;UID=me;PWD=secret;Port=1"), "DSN=x;UID=me;Port=1;");
    EXPECT_EQ(StripPassword("Driver={A;B};password={p;q};Database=d"), "Driver={A;B};Database=d;");
    EXPECT_EQ(StripPassword(" pwd =x"), "");
}

} // namespace
