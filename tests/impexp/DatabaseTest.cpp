// Database import through the ODBC client and the SQLite ODBC driver: cells against what sqlite3
// reads, NULL cells, the remembered connection without its password, refusals and cancels; a
// remembered connection that names a library or a file never reaches the client.

#include "impexp/Database.h"
#include "ImpExpSupport.h"
#include "impexp/StoredConnection.h"
#include "platform/UserHooks.h"
#include "platform/plughost/Loader.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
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

/// A database import whose user settings hold `stored`, answered by Return (the default button)
/// at every box: the texts `Connect` was given and the boxes shown.
struct SStoredImport {
    std::vector<std::string> connects;
    std::vector<test::ScriptedHooks::Box> boxes;
    int32_t result = 0;
};

SStoredImport ImportWithStored(const std::string& stored)
{
    test::ScriptedHooks hooks;
    CRecordingClient client;
    CDBImpExpHandler h;
    h.SetClient(&client);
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

// A member who can write another's user file stores a connection that loads his library: it never
// reaches the client, a box names it, and the connection dialog opens as if none were stored; a
// data source by name goes on to the question, which names it, and Return there connects.
TEST(Database, AStoredConnectionNamingALibraryNeverReachesTheClient)
{
    ASSERT_FALSE(std::filesystem::exists("/tmp/x.so"));
    const SStoredImport forged = ImportWithStored("DRIVER=/tmp/x.so;DATABASE=y");
    EXPECT_EQ(forged.connects, std::vector<std::string>{""});
    EXPECT_EQ(forged.result, IMPEXP_FAILED);
    ASSERT_EQ(forged.boxes.size(), 2u);
    EXPECT_EQ(forged.boxes[0].text,
              "The database connection kept in your settings is not used. Its part\n    DRIVER=/tmp/x.so\nIt "
              "names the driver \"/tmp/x.so\", which is not used: there is no such file (or it cannot be "
              "read).\nA stored connection loads a driver by the name the system's driver configuration "
              "(odbcinst.ini) registers it under (\"odbcinst -q -d\" lists them), or from a file that no one "
              "but its owner (root or this account) can change, in folders that no one else can change.\n\n"
              "Choose the connection in the dialog that follows: a connection chosen or typed there is used "
              "as it is given.");
    EXPECT_EQ(forged.boxes[0].type, plat::MB_OK | plat::MB_ICONWARNING);
    // Then as with no stored connection.
    EXPECT_EQ(forged.boxes[1].text, "Error in establishing in connection");

    const SStoredImport lab = ImportWithStored("DSN=lab");
    EXPECT_EQ(lab.connects, std::vector<std::string>{"DSN=lab;"});
    ASSERT_EQ(lab.boxes.size(), 1u);
    EXPECT_EQ(lab.boxes[0].text, kQuestion + "Data source: lab");
    // Its default stays Yes.
    EXPECT_EQ(lab.boxes[0].type, plat::MB_YESNOCANCEL | plat::MB_ICONWARNING);
    EXPECT_EQ(plat::DefaultButton(lab.boxes[0].type), plat::IDYES);
}

// Crafted texts that name a library or a file, or do not read as the driver manager would read
// them: each is refused whole, naming its part.
TEST(Database, CraftedStoredConnectionsAreRefusedNamingTheirPart)
{
    test::TempDir dir;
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
    struct {
        std::string stored, part;
    } cases[] = {
        {"DRIVER={/tmp/x.so};DATABASE=y", "DRIVER={/tmp/x.so}"},
        {"driver=/tmp/x.so", "driver=/tmp/x.so"},
        {"  dRiVeR  =  /tmp/x.so  ", "dRiVeR  =  /tmp/x.so"},
        {"\tDRIVER\t=\t{/tmp/x.so}\t;DSN=lab", "DRIVER\t=\t{/tmp/x.so}"},
        {"DRIVER= {/tmp/x.so};DSN=lab", "DRIVER= {/tmp/x.so}"},
        {"DSN=lab;DRIVER=/tmp/x.so", "DRIVER=/tmp/x.so"},
        {"DRIVER=SQLite3;DRIVER=/tmp/x.so", "DRIVER=/tmp/x.so"},
        {"DRIVER=x.so", "DRIVER=x.so"},
        {"DRIVER=./x.so", "DRIVER=./x.so"},
        {"DRIVER=/usr/lib/../../tmp/x.so", "DRIVER=/usr/lib/../../tmp/x.so"},
        {"DRIVER=" + theirs, "DRIVER=" + theirs},
        {"DRIVER=" + open, "DRIVER=" + open},
        {"DRIVER=" + inGroup, "DRIVER=" + inGroup},
        {"DRIVER={SQLite3;DRIVER=/tmp/x.so}", "DRIVER={SQLite3;DRIVER=/tmp/x.so}"},
        {"DRIVER={SQLite3}};DRIVER=/tmp/x.so}", "DRIVER={SQLite3}};DRIVER=/tmp/x.so}"},
        {"DATABASE={y;DRIVER=/tmp/x.so};DRIVER=SQLite3", "DATABASE={y;DRIVER=/tmp/x.so}"},
        {"DATABASE=y}DRIVER=/tmp/x.so", "DATABASE=y}DRIVER=/tmp/x.so"},
        {"DATABASE={y}DRIVER=/tmp/x.so", "DATABASE={y}DRIVER=/tmp/x.so"},
        {"DATABASE={y;DRIVER=/tmp/x.so", "DATABASE={y"},
        {"FOO;DRIVER=/tmp/x.so", "FOO"},
        {"{DRIVER}=/tmp/x.so", "{DRIVER}=/tmp/x.so"},
        {"FILEDSN=/tmp/f.dsn", "FILEDSN=/tmp/f.dsn"},
        {"filedsn=/tmp/f.dsn;DSN=lab", "filedsn=/tmp/f.dsn"},
        {"DSN=lab;SAVEFILE=/root/.bashrc", "SAVEFILE=/root/.bashrc"},
        {"DSN=lab;savefile={/tmp/s.dsn}", "savefile={/tmp/s.dsn}"},
        {"DSN=lab;DMConnAttr=[106]=/tmp/x.so", "DMConnAttr=[106]=/tmp/x.so"},
        {"DSN=lab;DMEnvAttr=x", "DMEnvAttr=x"},
        {"DRIVER=SQLite3;LoadExt=/tmp/x.so;Database=y", "LoadExt=/tmp/x.so"},
        {"DSN=lab;DSN=other", "DSN=other"},
        {"DSN=lab;PWD={secret", "PWD=\xE2\x80\xA6"},
        {" ; ; ", " ; ; "},
        {"DATABASE=y\x1b;DRIVER=SQLite3", "DATABASE=y\x1b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const SStoredImport r = ImportWithStored(c.stored);
        EXPECT_EQ(r.connects, std::vector<std::string>{""});
        ASSERT_FALSE(r.boxes.empty());
        EXPECT_NE(r.boxes[0].text.find("Its part\n    " + c.part + "\n"), std::string::npos)
            << r.boxes[0].text;
        EXPECT_EQ(r.boxes[0].text.find("secret"), std::string::npos);
        EXPECT_EQ(r.boxes[0].text.find(kQuestion), std::string::npos);
    }
}

// What a stored connection may hold goes on rebuilt, one plain attribute each, and the question
// names what it connects to, never its password.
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
    h.GetSettings().CreateDirectory(kDBSettingsDir);
    h.GetSettings().SetDirItemStr(kDBSettingsDir, kDBSettingsField, "DSN=lab");
    CRowsTarget t;
    EXPECT_EQ(h.DoImportFile("", &t), IMPEXP_FAILED);
    EXPECT_EQ(client.connects, std::vector<std::string>{""});
}

// Through the driver manager: a stored path to a driver library that no one but its owner can
// change is loaded and imports; the same library in a folder the group may write is refused before
// the driver manager sees it, and the connection dialog (here cancelled) takes its place.
TEST(Database, AStoredDriverPathLoadsOnlyAFileNoOneElseCanChange)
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
    db.prompt.m_sConnection.clear(); // the dialog cancelled
    db.h.GetSettings().CreateDirectory(kDBSettingsDir);
    {
        test::ScriptedHooks hooks;
        hooks.AnswerNextBox(plat::IDYES); // the question
        hooks.AnswerNextBox(plat::IDYES); // the NULL cells
        db.h.GetSettings().SetDirItemStr(kDBSettingsDir, kDBSettingsField,
                                         "DRIVER={" + own + "/libsqlite3odbc.so};Database=" + db.path);
        CRowsTarget t;
        EXPECT_EQ(db.h.DoImportFile("", &t), IMPEXP_OK);
        EXPECT_EQ(t.data, CCellRange(0, 3, 0, 3));
        ASSERT_FALSE(hooks.boxes.empty());
        EXPECT_EQ(hooks.boxes[0].text,
                  kQuestion + "Driver: " + own + "/libsqlite3odbc.so\nDatabase: " + db.path);
    }
    {
        test::ScriptedHooks hooks;
        const std::string stored = "DRIVER=" + shared + "/libsqlite3odbc.so;Database=" + db.path;
        db.h.GetSettings().SetDirItemStr(kDBSettingsDir, kDBSettingsField, stored);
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
}

// Texts put together from the pieces a forger would use: whatever is accepted goes on as plain
// "KEY=value;" parts that any reader of a connection text splits alike (the driver manager's, a
// driver's own that knows no braces), and none of them names a driver by a path that the loader's
// check refuses, a file data source, a file to write or an attribute of a driver's own.
TEST(Database, WhatAStoredTextMayMakeIsPlainWhateverItsPieces)
{
    const std::vector<std::string> drivers = {"SQLite3", "PostgreSQL Unicode"};
    const char* const keys[] = {"DRIVER",   " driver ", "DSN",      "FILEDSN",
                                "SAVEFILE", "LoadExt",  "DATABASE", "PWD"};
    const char* const values[] = {"/tmp/x.so",
                                  "SQLite3",
                                  " sqlite3 ",
                                  "PostgreSQL Unicode",
                                  "lab",
                                  "y",
                                  "",
                                  "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so",
                                  "a;DRIVER=/tmp/x.so"};
    const char* const stray[] = {"=", ";", "{", "}", "}}", " ", "\t", "/tmp/x.so", "DRIVER="};
    const std::set<std::string> plain = {"DSN", "DRIVER", "DATABASE", "PWD"};
    std::mt19937 rng(161);
    const auto pick = [&rng](const auto& list) { return std::string(list[rng() % std::size(list)]); };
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
            EXPECT_TRUE(plain.count(key)) << part;
            if (key == "DRIVER") {
                const std::string value = part.substr(eq + 1);
                EXPECT_TRUE(std::find(drivers.begin(), drivers.end(), value) != drivers.end() ||
                            plughost::CheckPath(value) == plughost::LoadError::None)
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
