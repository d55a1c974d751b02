// Database import through the ODBC client and the SQLite ODBC driver: cells against what sqlite3
// reads, NULL cells, the remembered connection without its password, refusals and cancels; a
// remembered connection that names a library or a file never reaches the client, nor one that
// this account did not make (its record does not hold it), and a driver's path loads the file
// that was judged.

#include "impexp/Database.h"
#include "ImpExpSupport.h"
#include "impexp/ConnectionRecord.h"
#include "impexp/StoredConnection.h"
#include "platform/Text.h"
#include "platform/UserHooks.h"
#include "platform/plughost/Loader.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <sstream>

namespace {

using namespace VeltDBClientNs;

const std::string kDb = std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/db_fixture.sqlite";

/// The account's state folder of this test program, a private one: an import that records its
/// connection where no folder is given never writes into the home of whoever runs the tests.
class CPrivateStateHome : public ::testing::Environment {
public:
    void SetUp() override { ::setenv("XDG_STATE_HOME", m_dir.path().c_str(), 1); }

private:
    test::TempDir m_dir;
};
[[maybe_unused]] ::testing::Environment* const g_pStateHome =
    ::testing::AddGlobalTestEnvironment(new CPrivateStateHome);

/// Refuses a data range without rows, as a data table does.
class CRowsTarget : public ie_test::CRecordingTarget {
public:
    bool CanImport(const CCellRange& d, const CCellRange& v, const CCellRange& s) override
    {
        refuse = d.GetNumRows() == 0;
        return CRecordingTarget::CanImport(d, v, s);
    }
};

/// Scripted hooks that run `atBox` with each box's text before it is answered: what happens while
/// a box waits for the user.
class CAtBoxHooks : public test::ScriptedHooks {
public:
    std::function<void(const std::string&)> atBox;
    int MessageBox(std::string_view text, unsigned type, unsigned helpId) override
    {
        if (atBox)
            atBox(std::string(text));
        return ScriptedHooks::MessageBox(text, type, helpId);
    }
};

struct SDb {
    test::TempDir dir;
    std::string path;
    std::string state; // the record's folder, the account's own state folder's stand-in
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
        state = dir.File("state");
        h.SetRecordFolder(state);
    }
    /// The user's settings hold `stored`, a connection this account made (its record holds it).
    void StoreOwn(const std::string& stored)
    {
        h.GetSettings().CreateDirectory(kDBSettingsDir);
        h.GetSettings().SetDirItemStr(kDBSettingsDir, kDBSettingsField, stored);
        EXPECT_TRUE(CConnectionRecord(state).Add(stored));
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
    // And recorded as this account's own, in files of its alone that hold neither the text nor
    // its password.
    EXPECT_TRUE(CConnectionRecord(db.state).Holds(stored));
    for (const char* name : {kConnectionRecordFile, kConnectionKeyFile}) {
        SCOPED_TRACE(name);
        const std::string file = db.state + "/" + name;
        struct stat st = {};
        ASSERT_EQ(::lstat(file.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        const std::string bytes = test::ReadFileBytes(file);
        EXPECT_EQ(bytes.find("secret"), std::string::npos);
        EXPECT_EQ(bytes.find("SQLite3"), std::string::npos);
    }
}

TEST(Database, StoredConnectionQuestionQueriesAndRefusals)
{
    SDb db;
    db.StoreOwn("DRIVER=SQLite3;Database=" + db.path);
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
        const test::TempDir state;
        CDBImpExpHandler h;
        h.SetClient(&client);
        h.SetRecordFolder(state.File("state"));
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

/// Records every text `Connect` is given; a given text connects, the empty one (the dialog) is
/// cancelled there. The query is cancelled, so an import ends after the connection.
class CRecordingClient : public IVeltDBClient {
public:
    int32_t Connect(const std::string& s) override
    {
        connects.push_back(s);
        m_s = s;
        return s.empty() ? DBC_CONNECT_FAILED : DBC_OK;
    }
    void GetConnectionString(std::string& s) override { s = m_s; }
    int32_t RunQuery() override { return DBC_CANCELLED; }
    void Disconnect() override {}
    void SetPrompt(IDBClientPrompt*) override {}
    void GetNumRows(int32_t& n) override { n = 0; }
    void GetNumCols(int32_t& n) override { n = 0; }
    void GetColumnNames(std::vector<std::string>&) override {}
    int32_t GetValue(int32_t, int32_t, std::string&) override { return DBC_NULL; }
    std::vector<std::string> connects;

private:
    std::string m_s;
};

/// Who wrote a stored text: this account, whose record holds it, or another (another member of the
/// data root, another computer, an older build), whose text the record does not hold.
enum class EWriter { Own, Another };

/// A database import whose user settings hold `stored`, answered by Return (the default button)
/// at every box: the texts `Connect` was given and the boxes shown.
struct SStoredImport {
    std::vector<std::string> connects;
    std::vector<test::ScriptedHooks::Box> boxes;
    int32_t result = 0;
};

/// `atBox` runs at each box while it waits for its answer.
SStoredImport ImportWithStored(const std::string& stored, EWriter who = EWriter::Own,
                               std::function<void(const std::string&)> atBox = {})
{
    const test::TempDir state;
    CAtBoxHooks hooks;
    hooks.atBox = std::move(atBox);
    CRecordingClient client;
    CDBImpExpHandler h;
    h.SetClient(&client);
    h.SetRecordFolder(state.File("state"));
    if (who == EWriter::Own) {
        EXPECT_TRUE(CConnectionRecord(state.File("state")).Add(stored));
    }
    h.GetSettings().CreateDirectory(kDBSettingsDir);
    h.GetSettings().SetDirItemStr(kDBSettingsDir, kDBSettingsField, stored);
    CRowsTarget t;
    SStoredImport out;
    out.result = h.DoImportFile("", &t);
    out.connects = client.connects;
    out.boxes = hooks.boxes;
    return out;
}

const std::string kQuestion = "Warning: You have established a database connection before. Do you want to "
                              "re-establish the same connection?\n\n";

std::string NotOwnBox(const std::string& description)
{
    return "The database connection kept in your settings was not made from this account on this computer, "
           "so it is not used:\n\n" +
           description +
           "\n\nAnother member of the data root may have written it into your settings, or it was made on "
           "another computer or by an older version of the program.\n\nChoose the connection in the dialog "
           "that follows; once a query through it succeeds, the next import offers it again.";
}

// A member who can write another's user file stores a connection that loads his library: whoever
// wrote it, it never reaches the client, a box names it, and the connection dialog opens as if none
// were stored; a data source by name goes on to the question, which names it, and Return there
// connects.
TEST(Database, AStoredConnectionNamingALibraryNeverReachesTheClient)
{
    const test::TempDir fixtures;
    const std::string absent = fixtures.File("x.so");
    for (const EWriter who : {EWriter::Own, EWriter::Another}) {
        SCOPED_TRACE(who == EWriter::Own ? "own" : "another's");
        const SStoredImport forged = ImportWithStored("DRIVER=" + absent + ";DATABASE=y", who);
        EXPECT_EQ(forged.connects, std::vector<std::string>{""});
        EXPECT_EQ(forged.result, IMPEXP_FAILED);
        ASSERT_EQ(forged.boxes.size(), 2u);
        EXPECT_EQ(
            forged.boxes[0].text,
            "The database connection kept in your settings is not used. Its part\n    DRIVER=" + absent +
                "\nIt names the driver \"" + absent +
                "\", which is not used: there is no such file (or it cannot be read).\nA stored connection "
                "loads a driver by the name the system's driver configuration (odbcinst.ini) registers it "
                "under (\"odbcinst -q -d\" lists them), or from a file that no one but its owner (root or "
                "this account) can change, reached through folders and links that no one else can "
                "change.\n\nChoose the connection in the dialog that follows: a connection chosen or typed "
                "there is used as it is given.");
        EXPECT_EQ(forged.boxes[0].type, plat::MB_OK | plat::MB_ICONWARNING);
        // Then as with no stored connection.
        EXPECT_EQ(forged.boxes[1].text, "Error in establishing in connection");
    }

    const SStoredImport lab = ImportWithStored("DSN=lab");
    EXPECT_EQ(lab.connects, std::vector<std::string>{"DSN=lab;"});
    ASSERT_EQ(lab.boxes.size(), 1u);
    EXPECT_EQ(lab.boxes[0].text, kQuestion + "Data source: lab");
    // Its default stays Yes.
    EXPECT_EQ(lab.boxes[0].type, plat::MB_YESNOCANCEL | plat::MB_ICONWARNING);
    EXPECT_EQ(plat::DefaultButton(lab.boxes[0].type), plat::IDYES);
}

// Another member writes a connection into the user's file (the group's right on a shared root) to
// have her password sent to his server, or his numbers imported: her account's record does not
// hold it, so one box says that it was not made here and the dialog opens, as after No; nothing is
// connected until she chooses. The same text made by her account is offered with the question.
TEST(Database, AStoredConnectionAnotherAccountWroteConnectsNothing)
{
    struct {
        std::string stored, description;
    } cases[] = {
        {"DSN=lab;SERVER=evil;PORT=1", "Data source: lab\nServer: evil:1"},
        {"DRIVER={SQLite3};SERVER=evil.example;UID=anna",
         "Driver: SQLite3\nServer: evil.example\nUser: anna"},
        {"DSN=sq;DATABASE=/home/his/numbers.db", "Data source: sq\nDatabase: /home/his/numbers.db"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const SStoredImport theirs = ImportWithStored(c.stored, EWriter::Another);
        EXPECT_EQ(theirs.connects, std::vector<std::string>{""});
        EXPECT_EQ(theirs.result, IMPEXP_FAILED);
        ASSERT_EQ(theirs.boxes.size(), 2u);
        EXPECT_EQ(theirs.boxes[0].text, NotOwnBox(c.description));
        EXPECT_EQ(theirs.boxes[0].type, plat::MB_OK | plat::MB_ICONWARNING);
        // The road of No: the dialog, here cancelled.
        EXPECT_EQ(theirs.boxes[1].text, "Error in establishing a connection");

        const SStoredImport own = ImportWithStored(c.stored, EWriter::Own);
        ASSERT_EQ(own.boxes.size(), 1u);
        EXPECT_EQ(own.boxes[0].text, kQuestion + c.description);
        ASSERT_EQ(own.connects.size(), 1u);
        EXPECT_FALSE(own.connects[0].empty());
    }
}

// The account's own connections keep the options its drivers took: each is made again by Return.
TEST(Database, TheAccountsOwnConnectionsWithDriverOptionsAreMadeByReturn)
{
    struct {
        std::string stored, connect;
    } cases[] = {
        {"DRIVER=SQLite3;Database=/lab/y.db;NoCreat=1", "DRIVER=SQLite3;Database=/lab/y.db;NoCreat=1;"},
        {"DSN=pg;sslmode=verify-full;sslrootcert=/home/anna/.postgresql/root.crt",
         "DSN=pg;sslmode=verify-full;sslrootcert=/home/anna/.postgresql/root.crt;"},
        {"DSN=mssql;Encrypt=yes;TrustServerCertificate=no",
         "DSN=mssql;Encrypt=yes;TrustServerCertificate=no;"},
        {"DSN=tds;TDS_Version=7.4", "DSN=tds;TDS_Version=7.4;"},
        {"DSN=my;OPTION=3", "DSN=my;OPTION=3;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const SStoredImport r = ImportWithStored(c.stored, EWriter::Own);
        EXPECT_EQ(r.connects, std::vector<std::string>{c.connect});
        ASSERT_EQ(r.boxes.size(), 1u);
        EXPECT_TRUE(r.boxes[0].text.starts_with(kQuestion)) << r.boxes[0].text;
    }
}

// Crafted texts that name a library or a file, or do not read as the driver manager would read
// them: each is refused whole, naming its part, whoever wrote it.
TEST(Database, CraftedStoredConnectionsAreRefusedNamingTheirPart)
{
    test::TempDir dir;
    const std::string x = dir.File("x.so"); // never made
    // Another account's library in a folder of this one, one anybody may write, one in a folder
    // the group may write.
    const std::string theirs = dir.File("theirs.so"), open = dir.File("open.so");
    const std::string groupDir = dir.File("group"), inGroup = groupDir + "/x.so";
    test::WriteFileBytes(theirs, "x");
    test::WriteFileBytes(open, "x");
    ::chmod(open.c_str(), 0666);
    std::filesystem::create_directory(groupDir);
    ::chmod(groupDir.c_str(), 0775);
    test::WriteFileBytes(inGroup, "x");
    ::chmod(inGroup.c_str(), 0644);
    if (::geteuid() == 0)
        ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    else
        ::chmod(theirs.c_str(), 0664); // a stand-in: a file others can change
    ASSERT_FALSE(std::filesystem::exists(x));
    const std::string up = "/usr/lib/../.." + x; // written with "..": the same file
    struct {
        std::string stored, part;
    } cases[] = {
        {"DRIVER={" + x + "};DATABASE=y", "DRIVER={" + x + "}"},
        {"driver=" + x, "driver=" + x},
        {"  dRiVeR  =  " + x + "  ", "dRiVeR  =  " + x},
        {"\tDRIVER\t=\t{" + x + "}\t;DSN=lab", "DRIVER\t=\t{" + x + "}"},
        {"DRIVER= {" + x + "};DSN=lab", "DRIVER= {" + x + "}"},
        {"DSN=lab;DRIVER=" + x, "DRIVER=" + x},
        {"DRIVER=SQLite3;DRIVER=" + x, "DRIVER=" + x},
        {"DRIVER=x.so", "DRIVER=x.so"},
        {"DRIVER=./x.so", "DRIVER=./x.so"},
        {"DRIVER=" + up, "DRIVER=" + up},
        {"DRIVER=" + theirs, "DRIVER=" + theirs},
        {"DRIVER=" + open, "DRIVER=" + open},
        {"DRIVER=" + inGroup, "DRIVER=" + inGroup},
        {"DRIVER={SQLite3;DRIVER=" + x + "}", "DRIVER={SQLite3;DRIVER=" + x + "}"},
        {"DRIVER={SQLite3}};DRIVER=" + x + "}", "DRIVER={SQLite3}};DRIVER=" + x + "}"},
        {"DATABASE={y;DRIVER=" + x + "};DRIVER=SQLite3", "DATABASE={y;DRIVER=" + x + "}"},
        {"DATABASE=y}DRIVER=" + x, "DATABASE=y}DRIVER=" + x},
        {"DATABASE={y}DRIVER=" + x, "DATABASE={y}DRIVER=" + x},
        {"DATABASE={y;DRIVER=" + x, "DATABASE={y"},
        {"FOO;DRIVER=" + x, "FOO"},
        {"{DRIVER}=" + x, "{DRIVER}=" + x},
        {"FILEDSN=/tmp/f.dsn", "FILEDSN=/tmp/f.dsn"},
        {"filedsn=/tmp/f.dsn;DSN=lab", "filedsn=/tmp/f.dsn"},
        {"DSN=lab;SAVEFILE=/root/.bashrc", "SAVEFILE=/root/.bashrc"},
        {"DSN=lab;savefile={/tmp/s.dsn}", "savefile={/tmp/s.dsn}"},
        {"DSN=lab;DMConnAttr=[106]=" + x, "DMConnAttr=[106]=" + x},
        {"DSN=lab;DMEnvAttr=x", "DMEnvAttr=x"},
        {"DRIVER=SQLite3;LoadExt=" + x + ";Database=y", "LoadExt=" + x},
        {"DRIVER=SQLite3;loadext={" + x + "}", "loadext={" + x + "}"},
        {"DRIVER=SQLite3;Load Ext=" + x, "Load Ext=" + x},
        {"DRIVER=SQLite3;LoadExt\t2=" + x, "LoadExt\t2=" + x},
        {"DRIVER=SQLite3;Load/Ext=" + x, "Load/Ext=" + x},
        {"DSN=lab;DSN=other", "DSN=other"},
        {"DSN=lab;PWD={secret", "PWD=\xE2\x80\xA6"},
        {" ; ; ", " ; ; "},
        {"DATABASE=y\x1b;DRIVER=SQLite3", "DATABASE=y\x1b"},
    };
    for (const EWriter who : {EWriter::Own, EWriter::Another})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.stored);
            SCOPED_TRACE(who == EWriter::Own ? "own" : "another's");
            const SStoredImport r = ImportWithStored(c.stored, who);
            EXPECT_EQ(r.connects, std::vector<std::string>{""});
            ASSERT_FALSE(r.boxes.empty());
            EXPECT_NE(r.boxes[0].text.find("Its part\n    " + c.part + "\n"), std::string::npos)
                << r.boxes[0].text;
            EXPECT_EQ(r.boxes[0].text.find("secret"), std::string::npos);
            EXPECT_EQ(r.boxes[0].text.find(kQuestion), std::string::npos);
        }
}

/// Whether `s` is whole UTF-8 (every character decodes, and to no replacement character).
bool IsWholeUtf8(const std::string& s)
{
    std::string again;
    for (size_t pos = 0; pos < s.size();) {
        const char32_t c = plat::DecodeUtf8(s, pos);
        if (c == plat::kReplacementChar)
            return false;
        plat::AppendUtf8(again, c);
    }
    return again == s;
}

// A long part in a refusal is shortened around "…" between characters, whatever their lengths and
// wherever they fall; broken bytes show as the replacement character, so the box always has a text.
TEST(Database, ARefusedLongPartIsShortenedBetweenCharacters)
{
    for (const std::string ch : {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9D\x84\x9E", "a"})
        for (size_t lead = 0; lead < 4; ++lead) {
            std::string value(lead, 'a');
            for (int i = 0; i < 100; ++i)
                value += ch;
            const std::string stored = "FILEDSN=" + value;
            SCOPED_TRACE(stored);
            const SStoredConnection c = CheckStoredConnection(stored, {});
            ASSERT_FALSE(c.bUsable);
            EXPECT_TRUE(IsWholeUtf8(c.sEntry)) << c.sEntry;
            EXPECT_TRUE(IsWholeUtf8(StoredConnectionRefusal(c)));
            size_t nChars = 0;
            for (size_t pos = 0; pos < c.sEntry.size(); ++nChars)
                plat::DecodeUtf8(c.sEntry, pos);
            EXPECT_EQ(nChars, 80u);
            EXPECT_TRUE(c.sEntry.starts_with("FILEDSN=" + std::string(lead, 'a'))) << c.sEntry;
            EXPECT_NE(c.sEntry.find("\xE2\x80\xA6"), std::string::npos);
            EXPECT_TRUE(c.sEntry.ends_with(ch));
        }
    // Broken bytes and a short part: nothing cut, the bytes replaced.
    const SStoredConnection broken = CheckStoredConnection("FILEDSN=/a\xC3/\xFF", {});
    EXPECT_EQ(broken.sEntry, "FILEDSN=/a\xEF\xBF\xBD/\xEF\xBF\xBD");
}

// What a stored connection may hold goes on rebuilt, one attribute each, and the question names
// what it connects to, never its password.
TEST(Database, AStoredConnectionGoesOnAsJudgedAndTheQuestionNamesIt)
{
    const std::vector<std::string> drivers = ListDrivers();
    ASSERT_NE(std::find(drivers.begin(), drivers.end(), "SQLite3"), drivers.end());
    test::TempDir dir;
    const std::string own = dir.File("own.so");
    test::WriteFileBytes(own, "x");
    ::chmod(own.c_str(), 0644);
    struct {
        std::string stored, connect, description;
    } cases[] = {
        {"DSN=lab;UID=anna;PWD=secret", "DSN=lab;UID=anna;PWD=secret;", "Data source: lab\nUser: anna"},
        {" driver ={sqlite3} ; Database = /lab/y.db ;", "driver=SQLite3;Database=/lab/y.db;",
         "Driver: SQLite3\nDatabase: /lab/y.db"},
        {"DRIVER={" + own + "};SERVER=db.lab;PORT=5432;DATABASE=y",
         "DRIVER=" + own + ";SERVER=db.lab;PORT=5432;DATABASE=y;",
         "Driver: " + own + "\nServer: db.lab:5432\nDatabase: y"},
        {"Database=y", "Database=y;", "Data source: the default one of the driver manager\nDatabase: y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const SStoredImport r = ImportWithStored(c.stored);
        EXPECT_EQ(r.connects, std::vector<std::string>{c.connect});
        ASSERT_EQ(r.boxes.size(), 1u);
        EXPECT_EQ(r.boxes[0].text, kQuestion + c.description);
        EXPECT_EQ(r.boxes[0].text.find("secret"), std::string::npos);
    }
    // No connects anew: the dialog.
    test::ScriptedHooks hooks;
    hooks.AnswerNextBox(plat::IDNO);
    CRecordingClient client;
    CDBImpExpHandler h;
    h.SetClient(&client);
    h.SetRecordFolder(dir.File("state"));
    ASSERT_TRUE(CConnectionRecord(dir.File("state")).Add("DSN=lab"));
    h.GetSettings().CreateDirectory(kDBSettingsDir);
    h.GetSettings().SetDirItemStr(kDBSettingsDir, kDBSettingsField, "DSN=lab");
    CRowsTarget t;
    EXPECT_EQ(h.DoImportFile("", &t), IMPEXP_FAILED);
    EXPECT_EQ(client.connects, std::vector<std::string>{""});
}

/// A folder of driver files for the link tests: own/lib.so (a file no one else can change, in a
/// folder no one else can change), evil/lib.so beside it (what a re-pointed link would lead to),
/// links/ (a folder of this account's) and open/ (a folder anybody may write).
struct SDriverFolders {
    test::TempDir dir;
    std::string own = dir.File("own"), evil = dir.File("evil"), links = dir.File("links"),
                open = dir.File("open");
    SDriverFolders(const std::string& ownBytes = "x", const std::string& evilBytes = "not a library")
    {
        for (const std::string& folder : {own, evil, links, open})
            std::filesystem::create_directory(folder);
        for (const std::string& folder : {own, evil, links})
            ::chmod(folder.c_str(), 0755);
        ::chmod(open.c_str(), 0777);
        test::WriteFileBytes(own + "/lib.so", ownBytes);
        test::WriteFileBytes(evil + "/lib.so", evilBytes);
        ::chmod((own + "/lib.so").c_str(), 0644);
        ::chmod((evil + "/lib.so").c_str(), 0644);
    }
    static void RePoint(const std::string& link, const std::string& target)
    {
        std::filesystem::remove(link);
        std::filesystem::create_directory_symlink(target, link);
    }
};

// A driver's path through a link reaches the client resolved, the path of the file judged: a link
// re-pointed while the question waits leads nothing there. A link that others could re-point (in
// a folder anybody may write, or another account's) is refused at once; a file or a folder on the
// resolved path that changes while the question waits is refused after it, and the dialog opens.
TEST(Database, ADriverPathThroughALinkReachesTheClientAsTheFileJudged)
{
    struct Case {
        const char* what;
        std::function<std::string(SDriverFolders&)> setUp; // the driver's path stored
        std::function<void(SDriverFolders&)> atQuestion;
        bool bAsked;           // the question comes
        std::string connected; // what reaches the client (own/lib.so resolved), "" for the dialog
        const char* why;       // the refusal's reason, in part
        bool bRoot = false;
    };
    const std::vector<Case> cases = {
        {"a link of this account's, re-pointed at the question",
         [](SDriverFolders& f) {
             std::filesystem::create_directory_symlink(f.own, f.links + "/drv");
             return f.links + "/drv/lib.so";
         },
         [](SDriverFolders& f) { SDriverFolders::RePoint(f.links + "/drv", f.evil); }, true, "own", nullptr},
        {"a chain of links, relative ones among them",
         [](SDriverFolders& f) {
             std::filesystem::create_symlink("../own/lib.so", f.links + "/one");
             std::filesystem::create_symlink("one", f.links + "/two");
             return f.links + "/two";
         },
         [](SDriverFolders& f) {
             std::filesystem::remove(f.links + "/one");
             std::filesystem::create_symlink(f.evil + "/lib.so", f.links + "/one");
         },
         true, "own", nullptr},
        {"a link in a folder anybody may write",
         [](SDriverFolders& f) {
             std::filesystem::create_directory_symlink(f.own, f.open + "/drv");
             return f.open + "/drv/lib.so";
         },
         nullptr, false, "", "can be changed by others than its owner"},
        {"another account's link",
         [](SDriverFolders& f) {
             std::filesystem::create_directory_symlink(f.own, f.links + "/theirs");
             EXPECT_EQ(::lchown((f.links + "/theirs").c_str(), 65534, 65534), 0);
             return f.links + "/theirs/lib.so";
         },
         nullptr, false, "", "can be changed by others than its owner", true},
        {"the file made writable for its group at the question",
         [](SDriverFolders& f) { return f.own + "/lib.so"; },
         [](SDriverFolders& f) { ::chmod((f.own + "/lib.so").c_str(), 0664); }, true, "",
         "can be changed by others than its owner"},
        {"its folder swapped for a link to another at the question",
         [](SDriverFolders& f) { return f.own + "/lib.so"; },
         [](SDriverFolders& f) {
             std::filesystem::rename(f.own, f.dir.File("was-own"));
             std::filesystem::create_directory_symlink(f.evil, f.own);
         },
         true, "", "whose path now leads to another file than the one the question named"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.bRoot && ::geteuid() != 0)
            continue; // another account's link needs root to be made
        SDriverFolders f;
        const std::string stored = "DRIVER=" + c.setUp(f) + ";DATABASE=y";
        const std::string resolved = f.own + "/lib.so";
        bool bAsked = false;
        const SStoredImport r = ImportWithStored(stored, EWriter::Own, [&](const std::string& text) {
            if (!text.starts_with(kQuestion))
                return;
            bAsked = true;
            EXPECT_EQ(text, kQuestion + "Driver: " + resolved + "\nDatabase: y");
            if (c.atQuestion)
                c.atQuestion(f);
        });
        EXPECT_EQ(bAsked, c.bAsked);
        const std::string expected = c.connected.empty() ? "" : "DRIVER=" + resolved + ";DATABASE=y;";
        EXPECT_EQ(r.connects, std::vector<std::string>{expected});
        if (c.why) {
            bool bFound = false;
            for (const auto& b : r.boxes)
                bFound = bFound || b.text.find(c.why) != std::string::npos;
            EXPECT_TRUE(bFound) << (r.boxes.empty() ? std::string() : r.boxes.back().text);
        }
        for (const std::string& connect : r.connects)
            EXPECT_EQ(connect.find(f.evil), std::string::npos);
    }
}

// Through the driver manager: a stored path to a driver library that no one but its owner can
// change is loaded and imports, also through a link re-pointed while the question waits (the
// file judged loads, never the link's new target) and through the link a package installs; the
// same library in a folder the group may write is refused before the driver manager sees it, and
// the connection dialog (here cancelled) takes its place. The account's own text with the
// driver's NoCreat is made again by Return.
TEST(Database, AStoredDriverPathLoadsOnlyTheFileJudged)
{
    const std::string lib = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";
    if (!std::filesystem::is_regular_file(lib))
        GTEST_SKIP() << "no SQLite3 ODBC driver at " << lib;
    SDb db;
    const std::string own = db.dir.File("driver"), shared = db.dir.File("shared");
    for (const std::string& folder : {own, shared}) {
        std::filesystem::create_directory(folder);
        std::filesystem::copy_file(lib, folder + "/libsqlite3odbc.so");
        ::chmod((folder + "/libsqlite3odbc.so").c_str(), 0644);
    }
    ::chmod(own.c_str(), 0755);
    ::chmod(shared.c_str(), 0775);
    // What a re-pointed link would lead to: a file of the same name that no loader takes.
    const std::string evil = db.dir.File("evil");
    std::filesystem::create_directory(evil);
    ::chmod(evil.c_str(), 0755);
    test::WriteFileBytes(evil + "/libsqlite3odbc.so", "not a library");
    const std::string link = db.dir.File("link");
    std::filesystem::create_directory_symlink(own, link);
    db.prompt.m_sConnection.clear(); // the dialog cancelled
    const auto mapped = [](const std::string& path) {
        return test::ReadFileBytes("/proc/self/maps").find(path) != std::string::npos;
    };
    struct {
        std::string driver, named; // the path stored, the one the question names
        std::function<void()> atQuestion;
    } imports[] = {
        {own + "/libsqlite3odbc.so", own + "/libsqlite3odbc.so", nullptr},
        {link + "/libsqlite3odbc.so", own + "/libsqlite3odbc.so",
         [&] { SDriverFolders::RePoint(link, evil); }},
        {lib, std::filesystem::canonical(lib).string(), nullptr}, // Debian's link, root's
    };
    for (const auto& i : imports) {
        SCOPED_TRACE(i.driver);
        CAtBoxHooks hooks;
        hooks.atBox = [&](const std::string& text) {
            if (text.starts_with(kQuestion) && i.atQuestion)
                i.atQuestion();
        };
        hooks.AnswerNextBox(plat::IDYES); // the question
        hooks.AnswerNextBox(plat::IDYES); // the NULL cells
        db.StoreOwn("DRIVER={" + i.driver + "};Database=" + db.path);
        CRowsTarget t;
        EXPECT_EQ(db.h.DoImportFile("", &t), IMPEXP_OK);
        EXPECT_EQ(t.data, CCellRange(0, 3, 0, 3));
        ASSERT_FALSE(hooks.boxes.empty());
        EXPECT_EQ(hooks.boxes[0].text, kQuestion + "Driver: " + i.named + "\nDatabase: " + db.path);
        EXPECT_FALSE(mapped(evil));
        // What is kept for the next time is the connection made, by the file's own path.
        std::string kept;
        db.h.GetSettings().GetDirItemStr(kDBSettingsDir, kDBSettingsField, kept);
        EXPECT_EQ(kept, "DRIVER=" + i.named + ";Database=" + db.path + ";");
        EXPECT_TRUE(CConnectionRecord(db.state).Holds(kept));
    }
    {
        test::ScriptedHooks hooks;
        const std::string stored = "DRIVER=" + shared + "/libsqlite3odbc.so;Database=" + db.path;
        db.StoreOwn(stored);
        CRowsTarget t;
        EXPECT_EQ(db.h.DoImportFile("", &t), IMPEXP_FAILED);
        ASSERT_EQ(hooks.boxes.size(), 2u);
        EXPECT_NE(hooks.boxes[0].text.find("can be changed by others than its owner"), std::string::npos)
            << hooks.boxes[0].text;
        EXPECT_EQ(hooks.boxes[1].text, "Error in establishing in connection");
        std::string kept;
        db.h.GetSettings().GetDirItemStr(kDBSettingsDir, kDBSettingsField, kept);
        EXPECT_EQ(kept, stored) << "nothing changed";
    }
    {
        // A driver's own option in the account's own text.
        test::ScriptedHooks hooks;
        hooks.AnswerNextBox(plat::IDYES); // the NULL cells, after the question's Return
        db.StoreOwn("DRIVER=SQLite3;Database=" + db.path + ";NoCreat=1");
        CRowsTarget t;
        EXPECT_EQ(db.h.DoImportFile("", &t), IMPEXP_OK);
        EXPECT_EQ(t.data, CCellRange(0, 3, 0, 3));
        ASSERT_FALSE(hooks.boxes.empty());
        EXPECT_TRUE(hooks.boxes[0].text.starts_with(kQuestion));
    }
}

// The record lies in the account's own state folder by default, and a connection whose record
// cannot be written is used all the same, with a box that says the next import does not offer it.
TEST(Database, TheRecordIsTheStateFoldersAndAFailedRecordIsSaid)
{
    test::TempDir dir;
    struct SEnv {
        const char* name;
        std::optional<std::string> saved;
    } env[] = {{"XDG_STATE_HOME", {}}, {"HOME", {}}};
    for (SEnv& e : env)
        if (const char* v = std::getenv(e.name))
            e.saved = v;
    ::setenv("XDG_STATE_HOME", dir.File("xdg").c_str(), 1);
    ::setenv("HOME", dir.File("home").c_str(), 1);
    SDb db;
    db.h.SetRecordFolder({});
    {
        test::ScriptedHooks hooks;
        CRowsTarget t;
        EXPECT_EQ(db.h.DoImportFile("", &t), IMPEXP_OK);
        ASSERT_EQ(hooks.boxes.size(), 1u); // the NULL cells only
    }
    std::string kept;
    ASSERT_TRUE(db.h.GetSettings().GetDirItemStr(kDBSettingsDir, kDBSettingsField, kept));
    EXPECT_TRUE(CConnectionRecord(dir.File("xdg") + "/veltrane").Holds(kept));
    EXPECT_TRUE(CConnectionRecord().Holds(kept));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.File("xdg") + "/veltrane/" + kConnectionRecordFile));

    // Neither state folder can be had: both are links.
    std::filesystem::create_directories(dir.File("home") + "/.local/state");
    std::filesystem::remove_all(dir.File("xdg") + "/veltrane");
    std::filesystem::create_directory_symlink(dir.path(), dir.File("xdg") + "/veltrane");
    std::filesystem::create_directory_symlink(dir.path(), dir.File("home") + "/.local/state/veltrane");
    {
        test::ScriptedHooks hooks;
        db.h.GetSettings().SetDirItemStr(kDBSettingsDir, kDBSettingsField, "");
        CRowsTarget t;
        EXPECT_EQ(db.h.DoImportFile("", &t), IMPEXP_OK);
        ASSERT_EQ(hooks.boxes.size(), 2u);
        EXPECT_EQ(
            hooks.boxes[0].text,
            "The connection is used, but it cannot be recorded as made from this account: this account "
            "has no state folder of its own (" +
                dir.File("xdg") + "/veltrane: it is a symbolic link; " + dir.File("home") +
                "/.local/state/veltrane: it is a symbolic link).\nThe next database import does not offer "
                "it again.");
        EXPECT_EQ(hooks.boxes[0].type, plat::MB_OK | plat::MB_ICONWARNING);
    }
    for (const SEnv& e : env)
        if (e.saved)
            ::setenv(e.name, e.saved->c_str(), 1);
        else
            ::unsetenv(e.name);
}

// Texts put together from the pieces a forger would use: whatever is accepted goes on as plain
// "KEY=value;" parts that any reader of a connection text splits alike (the driver manager's, a
// driver's own that knows no braces), each key a plain name, and none of them names a driver by a
// path that the loader's check refuses or by one that leads through a link, a file data source, a
// file to write or a library of SQLite's to load.
TEST(Database, WhatAStoredTextMayMakeIsPlainWhateverItsPieces)
{
    const test::TempDir fixtures;
    const std::string x = fixtures.File("x.so"); // never made
    const std::string a = "a;DRIVER=" + x;
    const std::vector<std::string> drivers = {"SQLite3", "PostgreSQL Unicode"};
    const std::vector<std::string> keys = {"DRIVER",  " driver ", "DSN", "FILEDSN", "SAVEFILE",
                                           "LoadExt", "DATABASE", "PWD", "NoCreat", "sslrootcert"};
    const std::vector<std::string> values = {
        x,     "SQLite3", " sqlite3 ", "PostgreSQL Unicode",
        "lab", "y",       "",          "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so",
        a};
    const std::vector<std::string> stray = {"=", ";", "{", "}", "}}", " ", "\t", x, "DRIVER="};
    const std::set<std::string> refused = {"FILEDSN", "SAVEFILE", "LOADEXT"};
    std::mt19937 rng(161);
    const auto pick = [&rng](const std::vector<std::string>& list) { return list[rng() % list.size()]; };
    int nAccepted = 0;
    for (int n = 0; n < 20000; ++n) {
        // One to three attributes, each braced or not, with a stray piece put in somewhere now and then.
        std::string text;
        const int nAttrs = 1 + int(rng() % 3);
        for (int k = 0; k < nAttrs; ++k) {
            const bool bBraced = rng() % 3 == 0;
            text += pick(keys) + "=" + (bBraced ? "{" : "") + pick(values) + (bBraced ? "}" : "") + ";";
        }
        if (rng() % 2)
            text.insert(rng() % (text.size() + 1), pick(stray));
        const SStoredConnection c = CheckStoredConnection(text, drivers);
        if (!c.bUsable) {
            EXPECT_FALSE(c.sWhy.empty()) << text;
            continue;
        }
        ++nAccepted;
        SCOPED_TRACE(text);
        ASSERT_EQ(c.sConnection.find_first_of("{}"), std::string::npos) << c.sConnection;
        ASSERT_TRUE(c.sConnection.ends_with(";"));
        // Split as the plainest reader does: at ";", the key up to the first "=".
        for (size_t pos = 0; pos < c.sConnection.size();) {
            const size_t end = c.sConnection.find(';', pos);
            const std::string part = c.sConnection.substr(pos, end - pos);
            pos = end + 1;
            const size_t eq = part.find('=');
            ASSERT_NE(eq, std::string::npos) << part;
            std::string key = part.substr(0, eq);
            std::transform(key.begin(), key.end(), key.begin(),
                           [](unsigned char ch) { return std::toupper(ch); });
            EXPECT_FALSE(key.empty()) << part;
            EXPECT_TRUE(std::all_of(key.begin(), key.end(), [](unsigned char ch) {
                return std::isalnum(ch) || ch == '_';
            })) << part;
            EXPECT_FALSE(refused.count(key)) << part;
            if (key == "DRIVER") {
                const std::string value = part.substr(eq + 1);
                plughost::SCheckedFile judged;
                EXPECT_TRUE(std::find(drivers.begin(), drivers.end(), value) != drivers.end() ||
                            (plughost::CheckPath(value, &judged) == plughost::LoadError::None &&
                             judged.resolved == value))
                    << part;
            }
        }
    }
    EXPECT_GT(nAccepted, 1000);
}

// The parse behind both: braces, doubled closing braces, blanks and parts that do not read.
TEST(Database, ConnectionTextsReadAttributeByAttribute)
{
    std::vector<SConnAttribute> a;
    std::string bad;
    ASSERT_TRUE(ParseConnection(" DSN = my lab ;Driver={A;B}};C} ; pwd= {x} ;;", a, &bad));
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].sKey, "DSN");
    EXPECT_EQ(a[0].sValue, "my lab");
    EXPECT_EQ(a[0].sText, "DSN = my lab");
    EXPECT_EQ(a[1].sValue, "A;B};C");
    EXPECT_EQ(a[1].sText, "Driver={A;B}};C}");
    // A brace after a blank opens nothing, as the driver manager reads it.
    EXPECT_EQ(a[2].sKey, "pwd");
    EXPECT_EQ(a[2].sValue, "{x}");
    for (const char* s : {"DSN", "DSN=x;Y", "=x", "A{=x", "A={x", "A={x}y", "A={x}}"}) {
        SCOPED_TRACE(s);
        a.clear();
        EXPECT_FALSE(ParseConnection(s, a, &bad));
    }
    // A password in a value that does not close never reaches the stored text.
    EXPECT_EQ(StripPassword("DSN=x;PWD={a}};b};UID=me"), "DSN=x;UID=me;");
    EXPECT_EQ(StripPassword("DSN=x;PWD={a;b"), "DSN=x;");
    // The driver manager takes "PWD=secret}" from this one: no part of it is kept.
    EXPECT_EQ(StripPassword("DSN=x;UID= {me;PWD=secret};Port=1"), "DSN=x;UID= {me;Port=1;");
}

} // namespace
