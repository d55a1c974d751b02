// The dialogs' rules over small files from the store's writers: lists, memory, owners, names
// typed, Save As and Export checks, results and models, the disk search.
#include "filedlg/DlgRules.h"
#include "filedlg/DlgSupport.h"
#include "filedlg/FilterKinds.h"
#include "filedlg/FindFiles.h"
#include "filedlg/TypedNames.h"

#include "results/Model.h"
#include "results/Model3D.h"
#include "results/ResMLRData.h"
#include "results/ResPxxData.h"
#include "store/Directory.h"
#include "store/FIB.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

using test::TempDir;

/// A bare file information block of a type code.
struct CBare : CFIB {
    // The constructor's code is for objects that are passed on without being written, such as the
    // unsaved result in the tests below.
    explicit CBare(int32_t nCode = 0) { SetFileTypeCode(nCode); }
    void SetFileTypeCode_(int32_t n) { SetFileTypeCode(n); }
};

/// A native file of a type code, created by `user`, locked when asked.
void WriteNative(const std::string& path, int32_t nCode, const std::string& user, bool bLocked = false)
{
    CBare f;
    f.Initialize();
    // The code is set after Initialize, so it stands whatever Initialize does to that field.
    f.SetFileTypeCode_(nCode);
    f.GetCreated().SetUserName(user);
    // The saved flag is the lock: a table that carries it is later refused as a target for saving.
    if (bLocked)
        f.SetSavedFlag(1);
    f.SaveToFile(path);
}

/// A calibration result with its model.
void WriteCalibration(const std::string& path, int32_t nCode, int32_t nMainX, int32_t nUsedMainX,
                      int32_t nUsedX, int32_t nUsedY, int32_t nCentering = 1, int32_t nModelSize = 0)
{
    // Registering here lets a test write a result without any setup of its own.
    RegisterResultClasses();
    RegisterCalibrationResultClasses();
    // The code chooses the class: 1041 gives PLS1, 1042 PLS2, and any other number PCA. So 1011
    // needs no branch, but an unlisted code also gives a PCA result without complaint.
    std::unique_ptr<CResPxxData> r;
    if (nCode == 1041)
        r = std::make_unique<CResPLS1Data>();
    else if (nCode == 1042)
        r = std::make_unique<CResPLS2Data>();
    else
        r = std::make_unique<CResPCAData>();
    r->Initialize();
    CModel& m = r->GetModel();
    // The main X-variables are counted apart from the X-variables in the model. A call with 10,
    // 10, 13 describes a model of 10 main variables and 13 X-variables, 3 more than the main ones.
    // nUsedX and nUsedY serve both as the total and as the used number.
    m.SetNumMainXVar(nMainX);
    m.SetNumXVar(nUsedX);
    m.SetNumUsedMainXVar(nUsedMainX);
    m.SetNumUsedXVar(nUsedX);
    m.SetNumYVar(nUsedY);
    m.SetNumUsedYVar(nUsedY);
    m.SetCenteringMethod(nCentering);
    r->SetModelSize(nModelSize);
    r->SaveToFile(path);
}

// The directories are borrowed and may be null; a test that reads or writes dialog settings passes
// its own. The user is no supervisor unless the test says so.
SDlgUser User(const std::string& name, CDirectory* pRun = nullptr, CDirectory* pUser = nullptr)
{
    SDlgUser u;
    u.sName = name;
    u.pRunTimeDir = pRun;
    u.pUserDir = pUser;
    return u;
}

TEST(FileDlgSupport, GetModelReadsOnlyCalibrationResults)
{
    test::ScriptedHooks hooks;
    TempDir tmp;
    WriteCalibration(tmp.File("p.41D"), 1041, 120, 118, 120, 1);
    CModel m;
    // Starting from -1 shows that GetModel really writes the size, since the value expected below
    // is 0.
    int32_t nSize = -1;
    ASSERT_TRUE(GetModel(tmp.File("p.41D"), m, false, &nSize));
    EXPECT_EQ(m.GetNumMainXVar(), 120);
    EXPECT_EQ(m.GetNumUsedMainXVar(), 118);
    EXPECT_EQ(nSize, 0);
    // These hold a header with a type code and nothing more. MLR results and plain tables are
    // refused for a CModel, and the 1044 file is refused even when a C3DModel is offered.
    WriteNative(tmp.File("mlr.40D"), 1040, "ann");
    WriteNative(tmp.File("t.00D"), 1000, "ann");
    WriteNative(tmp.File("w.44D"), 1044, "ann");
    EXPECT_FALSE(GetModel(tmp.File("mlr.40D"), m, false, nullptr));
    EXPECT_FALSE(GetModel(tmp.File("t.00D"), m, false, nullptr));
    C3DModel m3;
    EXPECT_FALSE(GetModel(tmp.File("w.44D"), m3, false, nullptr)); // format below 18
    // A file cut short after its header is refused, not read past its end.
    const std::string bytes = test::ReadFileBytes(tmp.File("p.41D"));
    test::WriteFileBytes(tmp.File("cut.41D"), bytes.substr(0, 9000));
    EXPECT_FALSE(GetModel(tmp.File("cut.41D"), m, false, nullptr));
}

TEST(FileDlgSupport, FileKindsAndPrintForms)
{
    TempDir tmp;
    // Each row gives a type code and what the rules make of it: whether the file is a result,
    // whether it is a designed table, the print form, and whether details are forced. The designed
    // table 1061 and the plain tables share form 2 with the results, but of those only the tables
    // force details.
    struct Case {
        const char* name;
        int32_t code;
        bool result, designed;
        int form;
        bool forced;
    } cases[] = {
        {"a.00D", 1000, false, false, 2, true}, {"a.70D", 1070, false, false, 2, true},
        {"a.61D", 1061, false, true, 2, true},  {"a.11D", 1011, true, false, 2, false},
        {"a.50D", 1050, true, false, 2, false}, {"a.sys", 101, false, false, 1, false},
    };
    for (const Case& c : cases) {
        WriteNative(tmp.File(c.name), c.code, "");
        EXPECT_EQ(IsResultFile(tmp.File(c.name), nullptr), c.result) << c.name;
        EXPECT_EQ(IsDesignDataFile(tmp.File(c.name), nullptr), c.designed) << c.name;
        EXPECT_EQ(PrintFormFor(tmp.File(c.name)).nForm, c.form) << c.name;
        EXPECT_EQ(PrintFormFor(tmp.File(c.name)).bForceDetails, c.forced) << c.name;
    }
    // An object passed along stands in for the file: it answers with its own type code, 1041,
    // although the path is missing or empty. With neither an object nor a file the answer is no.
    CBare unsaved(1041);
    EXPECT_TRUE(IsResultFile(tmp.File("missing.41D"), &unsaved));
    EXPECT_FALSE(IsResultFile(tmp.File("missing.41D"), nullptr));
    EXPECT_TRUE(IsResultFile("", &unsaved));
    // Each line gets a carriage return and a line feed, the last one too.
    EXPECT_EQ(ListToText({"a", "b"}), "a\r\nb\r\n");
}

TEST(FileDlgPaths, TypedPathsAreMadeAbsolute)
{
    test::ScriptedHooks hooks;
    std::string p;
    // A relative name is joined to the folder and the dots are then worked out: /a/b/ with ../x
    // gives /a/x. An absolute name ignores the folder. The folder may come with or without its
    // closing slash.
    ASSERT_TRUE(AbsoluteTypedPath("../x", "/a/b/", p, nullptr));
    EXPECT_EQ(p, "/a/x");
    ASSERT_TRUE(AbsoluteTypedPath("/c/./d/", "/a/b/", p, nullptr));
    EXPECT_EQ(p, "/c/d");
    bool bFolder = false;
    // The name ends in "..", so it can only mean a folder; the flag reports this and the path
    // comes back without a closing slash.
    ASSERT_TRUE(AbsoluteTypedPath("sub/..", "/a", p, &bFolder));
    EXPECT_EQ(p, "/a");
    EXPECT_TRUE(bFolder);
    // The path climbs above the root, so it is refused with one message.
    EXPECT_FALSE(AbsoluteTypedPath("/../x", "/a/b/", p, nullptr));
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("The path does not exist."), std::string::npos);
    // HOME may be unset, and a null pointer must not go into a std::string. The expected path then
    // starts from nothing.
    const char* home = std::getenv("HOME");
    ASSERT_TRUE(AbsoluteTypedPath("~/q", "/a", p, nullptr));
    EXPECT_EQ(p, std::string(home ? home : "") + "/q");
}

TEST(FileDlgPaths, PreferredExtensionsAndPatterns)
{
    test::ScriptedHooks hooks;
    TempDir tmp;
    CFileFilterManager fm;
    fm.AddFilter(MakeNativeFilter(EFileKind::Data));
    fm.AddFilter(MakePlainFilter("Two", "*.01D;*.02D", "01D;02D", -1, -1));
    fm.SelectFilter(1);
    STypedNameResolver open{fm, true, {}, {}};
    // The selected filter lists 01D before 02D. While just data.02D exists it is found; once
    // data.01D is there too it wins, because the extensions are tried in the order of the filter.
    test::WriteFileBytes(tmp.File("data.02D"), "x");
    EXPECT_EQ(open.Resolve(tmp.path().string(), "data"), tmp.File("data.02D"));
    test::WriteFileBytes(tmp.File("data.01D"), "x");
    EXPECT_EQ(open.Resolve(tmp.path().string(), "data"), tmp.File("data.01D"));
    EXPECT_TRUE(hooks.boxes.empty());
    // An empty result means that nothing was chosen. The user has been told by then, and the
    // message names what was typed.
    EXPECT_EQ(open.Resolve(tmp.path().string(), "none"), "");
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("none\nThis file cannot be found."), std::string::npos);

    // A quiet refusal of the first candidate is repeated aloud once.
    int nLoud = 0;
    // The callback refuses everything and counts the calls that are not quiet. Both data files
    // exist, yet the user hears about one refusal, not two. Setting bMsg reports that a message
    // has been shown.
    STypedNameResolver picky{fm, true, {}, [&](const std::string&, bool& bMsg, bool bQuiet) {
                                 if (!bQuiet) {
                                     ++nLoud;
                                     bMsg = true;
                                 }
                                 return false;
                             }};
    EXPECT_EQ(picky.Resolve(tmp.path().string(), "data"), "");
    EXPECT_EQ(nLoud, 1);

    std::string pat;
    int32_t nSwitch = 0;
    // A name with wildcards is not a file: the result is empty, the pattern comes back through
    // `pat`, and nSwitch is the index of the filter it belongs to, 0 for "*.00D". A pattern that
    // matches no filter gives -1.
    EXPECT_EQ(open.Resolve(tmp.path().string(), "*.00D", &pat, &nSwitch), "");
    EXPECT_EQ(pat, "*.00D");
    EXPECT_EQ(nSwitch, 0);
    EXPECT_EQ(open.Resolve(tmp.path().string(), "*.dat;*.txt", &pat, &nSwitch), "");
    EXPECT_EQ(nSwitch, -1);

    // For saving, the file need not exist. A bare name takes the first extension of the selected
    // filter, and a name that already has an extension is left alone, even one the filter does not
    // list.
    STypedNameResolver save{fm, false, {}, {}};
    EXPECT_EQ(save.Resolve("/r", "result"), "/r/result.01D");
    EXPECT_EQ(save.Resolve("/r", "result.txt"), "/r/result.txt");
}

TEST(FileDlgLists, DialogsOpenOnTheirFileTypes)
{
    CDirectory run, user;
    const SDlgUser ann = User("ann", &run, &user);
    CFileFilterManager open;
    SetupOpenFilters(open);
    ASSERT_EQ(open.GetNumFilters(), 15);
    EXPECT_EQ(open.GetSelectedFilter().GetFileType(), "Data");
    // An index of -1 means that the caller has no wish, so the stored setting decides, or Data at
    // index 2 when nothing is stored.
    EXPECT_EQ(GetInitialFilterIndex(EFileDlg::Open, open, ann, -1), 2);
    user.CreateDirectory("DIALOG\\COPENDLG");
    user.SetDirItemStr("DIALOG\\COPENDLG", "Filter", open.GetFilter(0).GetFilter());
    EXPECT_EQ(GetInitialFilterIndex(EFileDlg::Open, open, ann, -1), 2); // "All" never comes back
    // The setting is stored as the pattern text, not as an index, and is matched without regard to
    // case: "*.10d" finds Statistics.
    user.SetDirItemStr("DIALOG\\COPENDLG", "Filter", "*.10d");
    EXPECT_EQ(open.GetFilter(GetInitialFilterIndex(EFileDlg::Open, open, ann, -1)).GetFileType(),
              "Statistics");
    // A wish of the caller wins over the stored setting, even for index 0, which a stored setting
    // cannot bring back.
    EXPECT_EQ(GetInitialFilterIndex(EFileDlg::Open, open, ann, 0), 0);

    // Written and read back through the same directory: the selected filter 5, no extracted
    // information, and "Mine only" switched on.
    open.SelectFilter(5);
    WriteDlgContext(EFileDlg::Open, open, ann, false, true);
    EXPECT_EQ(GetInitialFilterIndex(EFileDlg::Open, open, ann, -1), 5);
    EXPECT_FALSE(ReadExtractedInfo(EFileDlg::Open, ann));
    EXPECT_TRUE(ReadMineOnly(EFileDlg::Open, ann));
    // The supervisor shares the directories that were just written, yet gets the opposite of both
    // stored flags: the role decides before the settings do.
    SDlgUser super = ann;
    super.bSupervisor = true;
    EXPECT_FALSE(ReadMineOnly(EFileDlg::Open, super));
    EXPECT_TRUE(ReadExtractedInfo(EFileDlg::Open, super));

    CFileFilterManager results;
    SetupResultsFilters(results);
    ASSERT_EQ(results.GetNumFilters(), 22);
    EXPECT_EQ(results.GetFilter(15).GetFileType(), "Classification");
    EXPECT_EQ(results.GetFilter(GetInitialFilterIndex(EFileDlg::Results, results, ann, 15)).GetFileType(),
              "Classification");
    CFileFilterManager setOnly;
    SetupOpenFilters(setOnly, 1);
    EXPECT_EQ(setOnly.GetNumFilters(), 1);
}

TEST(FileDlgLists, SaveAsOffersTheObjectsType)
{
    TempDir tmp;
    CBare pca(1011), table(1000), designed(1061);
    // `sel` is the index of the type chosen at the start. An object with a type of its own starts
    // on that type, index 1; a plain table starts on All Data. With b3D the older data format is
    // not offered.
    struct Case {
        const CFIB* obj;
        bool b3D;
        std::vector<std::string> names;
        int sel;
    } cases[] = {
        {&pca, false, {"Results", "PCA"}, 1},
        {&table, false, {"All Data", "Veltrane 7.8 Data"}, 0},
        {&table, true, {"All Data"}, 0},
        {&designed, false, {"All Data", "Designed Data"}, 1},
    };
    for (const Case& c : cases) {
        CFileFilterManager fm;
        EXPECT_EQ(SetupSaveAsFilters(fm, tmp.File("run1.11D"), c.obj, c.b3D), c.sel);
        ASSERT_EQ(fm.GetNumFilters(), static_cast<int>(c.names.size()));
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(fm.GetFilter(static_cast<int>(i)).GetFileType(), c.names[i]);
    }
    // The extension is added unless the name already ends in it, whatever the case, so ".txt"
    // counts as part of the name.
    EXPECT_EQ(SaveAsAddExtension("report.txt", ".00D"), "report.txt.00D");
    EXPECT_EQ(SaveAsAddExtension("x.11d", ".11D"), "x.11d");
    // A full name typed over the chooser's selected stem: the extension once.
    EXPECT_EQ(SaveAsAddExtension("loss-mlr.40D.40D", ".40D"), "loss-mlr.40D");
    EXPECT_EQ(SaveAsAddExtension("loss-mlr.40d.40D", ".40D"), "loss-mlr.40d");
    // The name before the last extension ends in another type's extension, so nothing is doubled
    // and nothing is taken away.
    EXPECT_EQ(SaveAsAddExtension("run.11D.40D", ".40D"), "run.11D.40D");

    test::ScriptedHooks hooks;
    CFileFilterManager fm;
    SetupSaveAsFilters(fm, "", &table, false);
    fm.SelectFilter(1);
    bool bMsg = false;
    // Starting from 7 shows that the format is really set, to 0.
    int32_t nFormat = 7;
    EXPECT_TRUE(SaveAsAcceptFile(fm, tmp.File("t.00D"), ".00D", false, bMsg, nFormat));
    EXPECT_EQ(nFormat, 0);
    // Accepting a name is a check and leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(tmp.File("t.00D")));
    EXPECT_FALSE(SaveAsAcceptFile(fm, tmp.File("t.txt"), ".00D", false, bMsg, nFormat));
    EXPECT_TRUE(bMsg);
}

TEST(FileDlgChecks, ReplacingAndLockedTables)
{
    test::ScriptedHooks hooks;
    TempDir tmp;
    WriteNative(tmp.File("locked.00D"), 1000, "ann", true);
    WriteNative(tmp.File("open.00D"), 1000, "ann");
    // A locked table is refused outright with one message; no answer is queued because no question
    // is asked.
    EXPECT_FALSE(ConfirmSaveFileChoice(tmp.File("locked.00D")));
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("This file is locked"), std::string::npos);
    // An answer must be queued before the call that asks for it. The same file is refused after No
    // and accepted after Yes, so the choice depends on the user alone.
    hooks.AnswerNextBox(plat::IDNO);
    EXPECT_FALSE(ConfirmSaveFileChoice(tmp.File("open.00D")));
    hooks.AnswerNextBox(plat::IDYES);
    EXPECT_TRUE(ConfirmSaveFileChoice(tmp.File("open.00D")));
    EXPECT_NE(hooks.boxes.back().text.find("This file already exists."), std::string::npos);
    // A name that is still free needs no question.
    EXPECT_TRUE(ConfirmSaveFileChoice(tmp.File("new.00D")));
    // A folder or a pipe is no file to replace: refused, nothing asked.
    std::filesystem::create_directory(tmp.File("folder.00D"));
    // Opening a pipe can block until somebody opens the other end, so the rule must tell it from a
    // regular file without waiting on it.
    ASSERT_EQ(mkfifo(tmp.File("pipe.00D").c_str(), 0600), 0);
    for (const char* name : {"folder.00D", "pipe.00D"}) {
        hooks.boxes.clear();
        // The queued Yes makes this strict: if the rule did ask, the answer would let the
        // replacement through and the check below would fail.
        hooks.AnswerNextBox(plat::IDYES);
        EXPECT_FALSE(ConfirmSaveFileChoice(tmp.File(name))) << name;
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text, tmp.File(name) + "\nThe above is not a file and cannot be replaced.");
    }
}

// The probe used to truncate and delete a file made in between; now it only removes what it made.
TEST(FileDlgChecks, CanCreateFileProbesWithoutHarm)
{
    test::ScriptedHooks hooks;
    TempDir tmp;
    test::WriteFileBytes(tmp.File("there.txt"), "keep");
    // A file that is already there can be created over, and its contents come through the check
    // unchanged.
    EXPECT_TRUE(CanCreateFile(tmp.File("there.txt"), false));
    EXPECT_EQ(test::ReadFileBytes(tmp.File("there.txt")), "keep");
    // The answer is yes for a free name as well, and afterwards the name is still free.
    EXPECT_TRUE(CanCreateFile(tmp.File("new.txt"), false));
    EXPECT_FALSE(std::filesystem::exists(tmp.File("new.txt")));
    // The folder gets mode 0500, which lets its owner read and enter it but not write. Write
    // permission is given back after the checks.
    std::filesystem::create_directory(tmp.File("ro"));
    ::chmod(tmp.File("ro").c_str(), 0500);
    // Root may write in spite of the mode, so the refusal cannot be brought about for that user
    // and the checks are skipped.
    if (::geteuid() != 0) {
        // With true the refusal is silent; with false the same refusal shows one box.
        EXPECT_FALSE(CanCreateFile(tmp.File("ro/x.txt"), true));
        EXPECT_TRUE(hooks.boxes.empty());
        EXPECT_FALSE(CanCreateFile(tmp.File("ro/x.txt"), false));
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text, CreateFailureText(tmp.File("ro/x.txt"), EACCES));
    }
    ::chmod(tmp.File("ro").c_str(), 0700);
    // Both the folder and the name are bad. The message is about the forbidden character, so the
    // name is judged before the missing folder comes up.
    EXPECT_FALSE(CanCreateFile(tmp.File("nofolder/x<y.txt"), false));
    EXPECT_NE(hooks.boxes.back().text.find("A filename cannot contain"), std::string::npos);
}

// A folder the system will not write in (read-only file system, no permission) is named as such;
// other refusals name the file and the system's cause.
TEST(FileDlgChecks, ARefusedFileNamesTheFolderThatCannotBeWritten)
{
    const std::string sFolderText = "/media/disk/results\nThe folder cannot be written: it is read-only, or "
                                    "you have no permission to write in it.";
    // Three error numbers lead to the folder's text, which leaves out the file name. The others
    // keep the full path of the file and add the cause.
    const struct {
        int nError;
        std::string sText;
    } cases[] = {
        {EROFS, sFolderText},
        {EACCES, sFolderText},
        {EPERM, sFolderText},
        {ENOSPC, "/media/disk/results/pca.11D\nThe disk is full."},
        {EIO, "/media/disk/results/pca.11D\nThere was a hardware error."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CreateFailureText("/media/disk/results/pca.11D", c.nError), c.sText) << c.nError;
    // The folder of a file directly under the root is "/", not an empty text.
    EXPECT_EQ(CreateFailureText("/pca.11D", EROFS),
              "/\nThe folder cannot be written: it is read-only, or you have no permission to write in it.");
}

TEST(FileDlgChecks, ExportSwitchesToTheTypeOfTheExtension)
{
    test::ScriptedHooks hooks;
    TempDir tmp;
    CFileFilterManager fm;
    fm.AddFilter(MakePlainFilter("Veltrane ASCII", "*.INP", "INP", -1, 1));
    fm.AddFilter(MakeAsciiFilter(-1, 0));
    fm.AddFilter(MakePlainFilter("JCAMP-DX", "*.JDX", "JDX", -1, 2));
    fm.SelectFilter(0);
    bool bMsg = false;
    int32_t n = -1;
    // The selected type is the .INP one, but .txt belongs to the ASCII filter, so the file is
    // accepted and `n` names that filter for the caller to switch to.
    EXPECT_TRUE(ExportAcceptFile(fm, tmp.File("table.txt"), false, bMsg, n));
    EXPECT_EQ(fm.GetFilter(n).GetFileType(), "ASCII Files");
    // No filter lists .xyz, so the file is refused, and bMsg shows that the user was told.
    EXPECT_FALSE(ExportAcceptFile(fm, tmp.File("table.xyz"), false, bMsg, n));
    EXPECT_TRUE(bMsg);
    // A bare name takes the extension of the selected type. A listed extension is kept in the case
    // it was typed, and one that appears twice is cut to one.
    EXPECT_EQ(ExportAddExtension(fm, "table"), "table.INP");
    EXPECT_EQ(ExportAddExtension(fm, "table.jdx"), "table.jdx");
    EXPECT_EQ(ExportAddExtension(fm, "table.jdx.JDX"), "table.jdx");
}

TEST(FileDlgChecks, ExportTakesAFullNameOfAnotherTypeTypedOverTheProposedStem)
{
    // The chooser proposes "process.INP" with the stem selected: what was typed over the stem stands
    // before the selected type's extension.
    CFileFilterManager fm;
    fm.AddFilter(MakePlainFilter("Veltrane ASCII", "*.INP", "INP", -1, 1));
    fm.AddFilter(MakeAsciiFilter(-1, 0));
    fm.AddFilter(MakePlainFilter("JCAMP-DX", "*.JDX", "JDX", -1, 2));
    // In "process-out.csv.INP" the last extension is that of the selected type. Taking it off
    // leaves ".csv", which the ASCII filter lists, so the shorter name stands. In "process.v2.INP"
    // the rest ends in ".v2", which no filter lists, so the name is kept whole.
    const struct {
        int nSelected;
        const char* sTyped;
        const char* sName;
    } cases[] = {
        {0, "process-out.csv.INP", "process-out.csv"},
        {0, "process-out.CSV.inp", "process-out.CSV"},
        {0, "spectra.jdx.INP", "spectra.jdx"},
        {1, "process-out.INP.TXT", "process-out.INP"},
        // Only the selected type's own first extension gives way, and only after a listed type's.
        {1, "process-out.INP.CSV", "process-out.INP.CSV"},
        {0, "process-out.xyz.INP", "process-out.xyz.INP"},
        {0, "process.v2.INP", "process.v2.INP"},
        {0, "process-out.INP", "process-out.INP"},
        {0, "process-out.csv", "process-out.csv"},
        {0, "process-out", "process-out.INP"},
        {0, "process-out.xyz", "process-out.xyz.INP"},
    };
    for (const auto& c : cases) {
        // The selection is made anew for each row, because the result depends on it.
        fm.SelectFilter(c.nSelected);
        EXPECT_EQ(ExportAddExtension(fm, c.sTyped), c.sName) << c.sTyped << " under " << c.nSelected;
    }
}

TEST(FileDlgOwners, MineOnlyDeleteAndRename)
{
    TempDir tmp;
    // The creator is written as "Ann" and the user is "ann": the checks below treat them as the
    // same person, so names are compared without regard to case.
    WriteNative(tmp.File("a.00D"), 1000, "Ann");
    WriteNative(tmp.File("b.00D"), 1000, "bob");
    WriteNative(tmp.File("c.00D"), 1000, "");
    test::WriteFileBytes(tmp.File("x.TXT"), "t");
    CFileFilterManager fm;
    fm.AddFilter(MakeAllDataFilter());
    fm.AddFilter(MakeAsciiFilter(-1, -1));
    fm.SelectFilter(0);
    const SDlgUser ann = User("ann");
    SDlgUser super;
    super.bSupervisor = true;
    EXPECT_TRUE(IsFileShownMineOnly(fm, tmp.File("a.00D"), ann, true));
    EXPECT_FALSE(IsFileShownMineOnly(fm, tmp.File("b.00D"), ann, true));
    EXPECT_TRUE(IsFileShownMineOnly(fm, tmp.File("b.00D"), ann, false));
    // The file has no creator and the supervisor here has no name; it is listed even with "Mine
    // only" on.
    EXPECT_TRUE(IsFileShownMineOnly(fm, tmp.File("c.00D"), super, true));
    fm.SelectFilter(1);
    EXPECT_FALSE(IsFileShownMineOnly(fm, tmp.File("x.TXT"), ann, true)); // no creator
    fm.SelectFilter(0);
    EXPECT_TRUE(CanDeleteFile(fm, tmp.File("a.00D"), ann));
    EXPECT_FALSE(CanDeleteFile(fm, tmp.File("b.00D"), ann));
    EXPECT_FALSE(CanRenameFile(fm, tmp.File("b.00D"), ann));
    // The permission to delete other users' files covers deleting and nothing more: renaming such
    // a file stays forbidden, while a supervisor may rename it.
    SDlgUser cross = ann;
    cross.bAllowCrossUserDeletions = true;
    EXPECT_TRUE(CanDeleteFile(fm, tmp.File("b.00D"), cross));
    EXPECT_FALSE(CanRenameFile(fm, tmp.File("b.00D"), cross));
    EXPECT_TRUE(CanRenameFile(fm, tmp.File("b.00D"), super));

    // What Find found: listed only when the chooser's type and "Mine only" both let it through.
    fm.SelectFilter(0);
    // Each row fails or passes for its own reason: b.00D belongs to another user and drops out
    // once "Mine only" is on, and x.TXT is not a data file, so the chosen type keeps it out even
    // with "Mine only" off.
    struct {
        const char* file;
        bool bMineOnly;
        bool bListed;
    } const found[] = {
        {"a.00D", true, true},
        {"b.00D", true, false},
        {"b.00D", false, true},
        {"x.TXT", false, false},
    };
    for (const auto& c : found)
        EXPECT_EQ(IsFoundFileListed(fm, tmp.File(c.file), ann, c.bMineOnly), c.bListed)
            << c.file << " " << c.bMineOnly;
    EXPECT_EQ(FileNotAcceptedText("/d/b.00D"),
              "/d/b.00D\nThe above file name is not accepted by the current filter conditions.");

    // A supervisor gets none of the buttons for a file on which an ordinary user is offered Print.
    const SInfoButtons none = InfoButtonsFor(fm, tmp.File("a.00D"), super, true);
    EXPECT_FALSE(none.bPrint || none.bLabReport || none.bWarnings || none.bVariance || none.bProperties);
    EXPECT_TRUE(InfoButtonsFor(fm, tmp.File("a.00D"), ann, true).bPrint);
}

TEST(FileDlgResults, ResultsAndModels)
{
    test::ScriptedHooks hooks;
    TempDir tmp;
    // The files differ from plain.41D in one or two counts: terms has more X-variables than main
    // ones, fewer uses 100 of its 120, two has 119, micro has model size 3, and origo has centring
    // 2.
    WriteCalibration(tmp.File("plain.41D"), 1041, 120, 120, 120, 1);
    WriteCalibration(tmp.File("terms.41D"), 1041, 10, 10, 13, 1);
    WriteCalibration(tmp.File("fewer.41D"), 1041, 120, 100, 100, 1);
    WriteCalibration(tmp.File("two.42D"), 1042, 119, 119, 119, 2);
    WriteCalibration(tmp.File("micro.11D"), 1011, 120, 120, 120, 0, 1, 3);
    WriteCalibration(tmp.File("origo.11D"), 1011, 120, 120, 120, 0, 2);
    WriteNative(tmp.File("t.00D"), 1000, "ann");
    CFileFilterManager fm;
    SetupResultsFilters(fm);
    const SDlgUser ann = User("ann");
    // Export is allowed where the X-variables are just the main ones. terms.41D has 13 against 10
    // and is refused.
    EXPECT_TRUE(ResultsExportAllowed(fm, tmp.File("plain.41D"), ann));
    EXPECT_FALSE(ResultsExportAllowed(fm, tmp.File("terms.41D"), ann));
    bool bMsg = false;
    EXPECT_TRUE(ResultsAcceptFile(tmp.File("plain.41D"), ann, false, bMsg));
    // Results > Data Table... opens tables; any other file is refused.
    EXPECT_TRUE(ResultsAcceptFile(tmp.File("t.00D"), ann, false, bMsg));
    EXPECT_TRUE(hooks.boxes.empty());
    {
        std::ofstream(tmp.File("notes.txt")) << "plain text";
    }
    EXPECT_FALSE(ResultsAcceptFile(tmp.File("notes.txt"), ann, false, bMsg));
    EXPECT_NE(hooks.boxes.back().text.find("is not a viewable result file"), std::string::npos);
    SDlgUser super;
    super.bSupervisor = true;
    // The very file that was accepted for ann is refused here because of the role, before its
    // contents matter.
    EXPECT_FALSE(ResultsAcceptFile(tmp.File("plain.41D"), super, true, bMsg));
    EXPECT_EQ(hooks.boxes.back().text, "Supervisor is not allowed to view any files.");
    EXPECT_FALSE(ResultsExportAllowed(fm, tmp.File("plain.41D"), super));

    // The wishes are the use of the model, the number of X-variables, the number of Y-variables
    // and the centring. A Y number of 0 and a centring of -1 leave that point open.
    SModelPrefs pred{MODEL_PRED, 120, 0, -1, 0, 0};
    EXPECT_TRUE(IsAcceptedModel(tmp.File("plain.41D"), pred));
    // fewer.41D is accepted although its model uses 100 variables: the wish for 120 is held
    // against the main X-variables, not the used ones. two.42D has 119 of them and is refused.
    EXPECT_TRUE(IsAcceptedModel(tmp.File("fewer.41D"), pred));
    EXPECT_FALSE(IsAcceptedModel(tmp.File("two.42D"), pred));
    // Asking for two Y-variables turns the same PLS1 file away, since its model has one.
    pred.nNumYVar = 2;
    EXPECT_FALSE(IsAcceptedModel(tmp.File("plain.41D"), pred));
    SModelPrefs cls{MODEL_CLASS, 120, 0, -1, 0, 0};
    EXPECT_FALSE(IsAcceptedModel(tmp.File("micro.11D"), cls));
    EXPECT_TRUE(IsAcceptedModel(tmp.File("origo.11D"), cls));
    // The values 1 and 0 ask for a centred and an uncentred model. origo.11D is not mean-centred,
    // so it fails the first, and passes the second as well as the open wish before it.
    cls.nCentering = 1;
    EXPECT_FALSE(IsAcceptedModel(tmp.File("origo.11D"), cls));
    cls.nCentering = 0;
    EXPECT_TRUE(IsAcceptedModel(tmp.File("origo.11D"), cls));
    EXPECT_FALSE(
        ModelAcceptFile(tmp.File("two.42D"), SModelPrefs{MODEL_PRED, 120, 0, -1, 0, 0}, false, bMsg));
    // The message names the file without its folder and gives both numbers, so the user can see
    // which set to change.
    EXPECT_EQ(hooks.boxes.back().text, "two.42D\nThe above file is not an accepted model.\nIts model has 119 "
                                       "X-variables; the chosen X-variable set has 120.");
}

TEST(FileDlgResults, ARefusedModelIsToldWhy)
{
    test::ScriptedHooks hooks;
    TempDir tmp;
    WriteCalibration(tmp.File("plain.41D"), 1041, 120, 120, 120, 1);
    WriteCalibration(tmp.File("micro.11D"), 1011, 120, 120, 120, 0, 1, 3);
    WriteCalibration(tmp.File("origo.11D"), 1011, 120, 120, 120, 0, 2);
    {
        // WriteCalibration has no branch for MLR, so this result is written by hand. Its class
        // makes the kind known, which the reason names.
        CResMLRData mlr;
        mlr.Initialize();
        mlr.SaveToFile(tmp.File("loss.40D"));
    }
    const SModelPrefs pred{MODEL_PRED, 120, 0, -1, 0, 0};
    SModelPrefs predTwoY = pred, cls{MODEL_CLASS, 120, 0, 1, 0, 0};
    predTwoY.nNumYVar = 2;
    // Each row gives the reason expected for a file and a set of wishes. An empty reason means
    // that the model is accepted, as in the last row.
    const struct {
        const char* sFile;
        SModelPrefs prefs;
        const char* sWhy;
    } cases[] = {
        {"loss.40D", pred,
         "A prediction takes PCR, PLS1 and PLS2 models only.\nIt is a result of the kind MLR."},
        {"loss.40D", cls,
         "A classification takes PCA, PCR, PLS1, PLS2 and Three Way PLS models only.\nIt is a result of the "
         "kind "
         "MLR."},
        {"plain.41D", predTwoY, "Its model uses 1 Y-variable; the chosen Y-reference set has 2."},
        {"micro.11D", cls, "It holds a micro model, which classification cannot use."},
        {"origo.11D", cls, "Its model is not mean-centred, and centred models were asked for."},
        {"plain.41D", pred, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sFile);
        EXPECT_EQ(ModelRefusalReason(tmp.File(c.sFile), c.prefs), c.sWhy);
        bool bMsg = false;
        // The old messages are cleared so that the last box, read below, belongs to this row.
        hooks.boxes.clear();
        // The reason and the decision must agree: the dialog accepts the file exactly when the
        // expected reason is the empty text. The message box repeats the reason after the file
        // name and the general refusal.
        EXPECT_EQ(ModelAcceptFile(tmp.File(c.sFile), c.prefs, false, bMsg), *c.sWhy == 0);
        if (*c.sWhy != 0) {
            ASSERT_FALSE(hooks.boxes.empty());
            EXPECT_EQ(hooks.boxes.back().text,
                      std::string(c.sFile) + "\nThe above file is not an accepted model.\n" + c.sWhy);
        }
    }
}

TEST(FileDlgResults, ScatterCorrectionModels)
{
    TempDir tmp;
    // Builds a file of the given length out of zero bytes and fills in just the fields that the
    // check depends on, without going through a result class.
    auto msc = [&](const char* name, int32_t nCode, size_t nBytes, int32_t nX, int32_t nTask) {
        std::string b(nBytes, '\0');
        // Stores a number as four bytes, the lowest first: 1050 is 0x041A and becomes 1A 04 00 00.
        auto put = [&](size_t off, int32_t v) {
            for (int k = 0; k < 4; ++k)
                b[off + static_cast<size_t>(k)] =
                    static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xFF);
        };
        put(80, nCode);
        put(1144, nX);
        // The field takes four bytes from 16624, so it ends at 16628. The short file of 2000 bytes
        // has no room for it, and writing there would run past the end of the string.
        if (nBytes > 16628)
            put(16624, nTask);
        test::WriteFileBytes(tmp.File(name), b);
    };
    // The first two files differ in the task alone: 1 is accepted and 2 refused. The two .51D
    // files differ in length alone, and the one cut to 2000 bytes is refused although its type
    // code and X-variable count are right.
    msc("full.50D", 1050, 21764, 50, 1);
    msc("coef.50D", 1050, 21764, 50, 2);
    msc("e.51D", 1051, 37208, 50, 0);
    msc("short.51D", 1051, 2000, 50, 0);
    const SModelPrefs p{MODEL_MSC, 50, 0, -1, 0, 0};
    EXPECT_TRUE(IsAcceptedModel(tmp.File("full.50D"), p));
    EXPECT_FALSE(IsAcceptedModel(tmp.File("coef.50D"), p));
    EXPECT_TRUE(IsAcceptedModel(tmp.File("e.51D"), p));
    EXPECT_FALSE(IsAcceptedModel(tmp.File("short.51D"), p));
}

TEST(FileDlgSearch, FindsSortedAndStopsAndSkipsLinkedFolders)
{
    TempDir tmp;
    std::filesystem::create_directories(tmp.path() / "sub");
    test::WriteFileBytes(tmp.File("sub/a2.00D"), "x");
    test::WriteFileBytes(tmp.File("a1.00D"), "x");
    test::WriteFileBytes(tmp.File("b1.00D"), "x");
    test::WriteFileBytes(tmp.File("a3.70D"), "x");
    // The link leads back to the top folder. A search that followed it would find the same files
    // again, one level deeper on each round.
    std::filesystem::create_directory_symlink(tmp.path(), tmp.path() / "sub" / "loop");
    SFindRequest req{tmp.path().string(), "a*", "*.00D", true, nullptr};
    const auto found = FindFiles(req, {}, {});
    // Two files pass: b1.00D fails the name pattern and a3.70D the type. The shown name drops the
    // extension, while sPath keeps it for opening the file.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].sShown, tmp.File("a1"));
    EXPECT_EQ(found[1].sShown, tmp.File("sub/a2"));
    EXPECT_EQ(found[1].sPath, tmp.File("sub/a2.00D"));

    // The callback asks to stop from its fourth call on. How many files have been found by then is
    // left open, so the checks demand no more than the full search gave and that each file
    // reported is really there.
    int nPolls = 0;
    const auto stopped = FindFiles(req, [&] { return ++nPolls > 3; }, {});
    EXPECT_LE(stopped.size(), found.size());
    for (const auto& f : stopped)
        EXPECT_TRUE(std::filesystem::exists(f.sPath));

    // "A*" counts as the same entry as "a*": it replaces it in its new spelling and goes to the
    // front, so two entries remain after three calls.
    CSearchHistory h;
    h.Add("a*");
    h.Add("b*");
    h.Add("A*");
    ASSERT_EQ(h.GetEntries().size(), 2u);
    EXPECT_EQ(h.GetEntries()[0], "A*");
}

TEST(FileDlgPrint, PrintingToAFileAsksAndSavesSafely)
{
    test::ScriptedHooks hooks;
    TempDir tmp;
    test::WriteFileBytes(tmp.File("out.txt"), "old");
    // After No the old text must still be there, so the file may not be emptied before the
    // question is answered.
    hooks.AnswerNextBox(plat::IDNO);
    EXPECT_FALSE(PrintTextToFile(tmp.File("out.txt"), {"a", "b"}));
    EXPECT_EQ(test::ReadFileBytes(tmp.File("out.txt")), "old");
    hooks.AnswerNextBox(plat::IDYES);
    EXPECT_TRUE(PrintTextToFile(tmp.File("out.txt"), {"a", "b"}));
    // Each line ends in a single line feed, the last one too, unlike the pair that ListToText
    // writes.
    EXPECT_EQ(test::ReadFileBytes(tmp.File("out.txt")), "a\nb\n");
    // A new name asks nothing, so no answer is queued for it.
    EXPECT_TRUE(PrintTextToFile(tmp.File("new.txt"), {"c"}));
    EXPECT_EQ(test::ReadFileBytes(tmp.File("new.txt")), "c\n");
}

} // namespace
