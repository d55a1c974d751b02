/*
 * Drives two import handlers with a scripted test library on one side and a recording target on
 * the other, then compares what each saw. A test writes a script, calls Import, and checks the
 * result code, the library's call log, the target's lines and the message boxes. The script has to
 * be written before Import, because writing it also deletes the previous call log. The library
 * chooser and the reader path are set through free functions and outlive a fixture, so each
 * fixture sets its own in SetUp and replaces it in TearDown.
 */
#include "UdiSupport.h"

#include "impexp/ImpExpHandler.h"
#include "udplugin/UdiHandlers.h"

#include "support/Processes.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using udi_test::Library;
using udi_test::RecordingTarget;

namespace {

class UdiImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The chooser captures this fixture, so TearDown has to take it out again before the
        // fixture is destroyed.
        SetUdiLibraryChooser([this](SUdiChoice& c) {
            ++choices;
            if (cancel)
                return false;
            c.sPath = lib.Path();
            // With sha empty the chooser hashes the file as it is at that moment, so hash and file
            // agree. A test that wants them to differ sets sha beforehand.
            c.sSha256 = sha.empty() ? lib.Sha() : sha;
            return true;
        });
    }
    void TearDown() override { SetUdiLibraryChooser(nullptr); }
    int32_t Import() { return handler.DoImportFile("", &target); }
    bool Has(const std::string& call) const
    {
        return std::find(target.calls.begin(), target.calls.end(), call) != target.calls.end();
    }

    test::ScriptedHooks hooks;
    Library lib{VELT_TESTUDI_LIB};
    CUDIImpExpHandler handler;
    RecordingTarget target;
    bool cancel = false;
    std::string sha;
    int choices = 0;
};

} // namespace

TEST_F(UdiImport, CallsTheProtocolInOrderAndDeliversNamesThenCells)
{
    lib.Script("samples 2\nvariables 3\n");
    ASSERT_EQ(Import(), 0);
    // Variable names are fetched before sample names, and cells row by row with the variable index
    // running fastest. The handle is opened first and closed last.
    const std::vector<std::string> expected = {
        "openHandleUDI",     "importDataUI",      "getNumberOfSamples", "getNumberOfVariables",
        "getVariableName 0", "getVariableName 1", "getVariableName 2",  "getSampleName 0",
        "getSampleName 1",   "getData 0,0",       "getData 0,1",        "getData 0,2",
        "getData 1,0",       "getData 1,1",       "getData 1,2",        "closeHandleUDI"};
    EXPECT_EQ(lib.Calls(), expected);
    // Two samples and three variables give 1 range line, INIT, 3 variable names, 2 sample names, 6
    // cells and EXIT, 14 lines together.
    ASSERT_GE(target.calls.size(), 14u);
    // Each range reads rows first, then columns, counted from 0: data in rows 0-1 and columns 0-2,
    // variable names in one row of three columns, sample names in one column of two rows.
    EXPECT_EQ(target.calls[0], "RD 0-1 0-2 RV 0-0 0-2 RS 0-1 0-0");
    EXPECT_EQ(target.calls[1], "INIT");
    EXPECT_EQ(target.calls[2], "N1 0 0 Var 0");
    EXPECT_EQ(target.calls[5], "N2 0 0 Sam 0");
    EXPECT_EQ(target.calls[6], "N2 1 0 Sam 1");
    EXPECT_EQ(target.calls[7], "V 0 0 0");
    // Cells begin at index 7, so index 12 is the sixth and last. An unscripted cell reads as its
    // row, a dot and its column: 1.2 here, 199.99 for row 199 and column 99.
    EXPECT_EQ(target.calls[12], "V 1 2 1.2");
    EXPECT_EQ(target.calls.back(), "EXIT");
}

TEST_F(UdiImport, ValueTextsBecomeNumbersMissingBlanksAndTexts)
{
    // The text for cell 0 2 is what follows the last space, which is nothing, and arrives as a
    // blank. The m arrives as the missing-value marker, which the target records as M.
    lib.Script("samples 1\nvariables 4\nvalue 0 0 1.5\nvalue 0 1 m\nvalue 0 2 \nvalue 0 3 abc\n");
    ASSERT_EQ(Import(), 0);
    EXPECT_TRUE(Has("V 0 0 1.5"));
    EXPECT_TRUE(Has("M 0 1"));
    EXPECT_TRUE(Has("B 0 2"));
    EXPECT_TRUE(Has("T 0 3 abc"));
}

TEST_F(UdiImport, LibraryCodesAreMappedAndWhatWasBegunIsEnded)
{
    // Scripted failure codes and impossible counts both end in a handler code. A negative or huge
    // sample count gives 3007, a negative variable count 3006, and 4100 from importDataUI gives
    // 3000, the code a cancelled choice also gives.
    struct Case {
        const char* script;
        int32_t result;
    } cases[] = {
        {"fail importDataUI 4100\n", 3000},
        {"fail getData 4102\n", 3007},
        {"fail getData 5\n", 3002},
        {"fail getNumberOfSamples 4101\n", 3006},
        {"fail getVariableName 4097\n", 3008},
        {"samples -1\n", 3007},
        {"variables -4\n", 3006},
        {"samples 2000000000\n", 3007},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        lib.Script(c.script);
        // The target is shared by all cases and has to be emptied by hand. The library's log needs
        // no such step, since Script removes it.
        target.calls.clear();
        EXPECT_EQ(Import(), c.result);
        // The target was never started; the library's handle was closed again.
        EXPECT_TRUE(target.calls.empty());
        const auto calls = lib.Calls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), "closeHandleUDI");
    }
}

TEST_F(UdiImport, ACrashIsReportedTheProgramGoesOnAndTheTargetIsUntouched)
{
    lib.Script("crash getData\n");
    EXPECT_EQ(Import(), IMPEXP_FAILED); // told: the editor adds no box of its own
    EXPECT_TRUE(target.calls.empty());
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "The import library crashed:\n" + lib.Path() + "\n\nUnable to proceed");
    // The next import runs as if nothing happened.
    lib.Script("samples 1\nvariables 1\n");
    EXPECT_EQ(Import(), 0);
}

// The box that tells a crash offers Retry and Cancel, Cancel the default: Retry runs the library
// again (here it reads the table the second time, or crashes again), Cancel ends the import with
// nothing imported.
TEST_F(UdiImport, TheCrashBoxRetriesTheRunOrEndsTheImport)
{
    const std::string crashed = "The import library crashed:\n" + lib.Path() + "\n\nUnable to proceed";
    const std::string pids = lib.dir.File("pids.txt");
    const struct {
        const char* name;
        std::vector<int> answers; // one per box
        bool readsOnRetry;        // the library works by the time Retry is pressed
        int32_t result;
        size_t runs;
    } cases[] = {
        {"cancel", {plat::IDCANCEL}, false, IMPEXP_FAILED, 1},
        {"retry, then the table", {plat::IDRETRY}, true, 0, 2},
        {"retry, crash again, cancel", {plat::IDRETRY, plat::IDCANCEL}, false, IMPEXP_FAILED, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(pids);
        lib.Script("samples 1\nvariables 2\npids " + pids + "\ncrash getData\n");
        // Runs onBox before the queued answer is returned, which places a change of the script
        // between the crash and the second run.
        struct Boxes : test::ScriptedHooks {
            std::function<void()> onBox;
            int MessageBox(std::string_view text, unsigned type, unsigned helpId) override
            {
                onBox();
                return ScriptedHooks::MessageBox(text, type, helpId);
            }
        } boxes;
        // Overwrites the script file in place: the environment variable still names the same path,
        // so the retried run reads a script without the crash line. The temporary stream is closed
        // at the end of the statement, so the file is complete before Retry is answered.
        boxes.onBox = [&] {
            if (c.readsOnRetry)
                std::ofstream(lib.dir.File("script.txt")) << "samples 1\nvariables 2\npids " << pids << "\n";
        };
        for (int a : c.answers)
            boxes.AnswerNextBox(a);
        target.calls.clear();
        EXPECT_EQ(Import(), c.result);
        // As many boxes as answers shows that no answer stayed unused and that no further box was
        // opened.
        ASSERT_EQ(boxes.boxes.size(), c.answers.size());
        for (const auto& b : boxes.boxes) {
            EXPECT_EQ(b.text, crashed);
            EXPECT_EQ(b.type, plat::MB_RETRYCANCEL | plat::MB_ICONSTOP | plat::MB_DEFBUTTON2);
        }
        // Each run of the library notes a process id, so a retry has to show two ids and a cancel
        // one.
        EXPECT_EQ(test::NotedPids(pids).size(), c.runs);
        EXPECT_EQ(Has("V 0 1 0.1"), c.result == 0);
        EXPECT_EQ(target.calls.empty(), c.result != 0);
    }
}

// Each hostile way of a library: the program goes on, the import target gets nothing or exactly
// the library's table, the user reads what happened, and no process of the helper is left. The
// program's own standard output and error are a pipe nobody reads throughout.
TEST_F(UdiImport, HostileLibrariesNeitherCrashNorBlockTheProgram)
{
    const std::string crashed = "The import library crashed:\n" + lib.Path() + "\n\nUnable to proceed";
    struct Case {
        const char* name;
        std::string script;
        bool stop; // Stop pressed once the library has noted itself
        int32_t result;
        std::string box; // the one message, or none
    } cases[] = {
        {"shrinking block", "shrink closeHandleUDI\n", false, 0, ""},
        {"block shrunk by a child after the helper ended", "shrinklater openHandleUDI\n", false, 0, ""},
        {"looping", "loop importDataUI\n", true, IMPEXP_NOTHING, ""},
        {"child holding the answer pipe", "holdpipe importDataUI\n", false, 0, ""},
        {"flood of output", "flood importDataUI 4194304\n", false, 0, ""},
        {"crash", "crash getData\n", false, IMPEXP_FAILED, crashed},
        {"overflow", "overflow getVariableName\n", false, IMPEXP_FAILED, crashed},
    };
    // The table is large on purpose: 200 x 100 gives 20000 cells, and with names, ranges, INIT and
    // EXIT the target records 20303 lines.
    const int32_t nSam = 200, nVar = 100;
    const std::string pids = lib.dir.File("pids.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(pids);
        lib.Script("samples " + std::to_string(nSam) + "\nvariables " + std::to_string(nVar) + "\npids " +
                   pids + "\n" + c.script);
        target.calls.clear();
        hooks.boxes.clear();
        // Stop waits for the first noted process id. Pressed earlier, it could end the import
        // before the library ran, and the check for noted ids below would fail. The hooks are
        // shared by the cases, so each one sets its own stop rule.
        if (c.stop)
            hooks.RequestStopWhen([&pids] { return !test::NotedPids(pids).empty(); });
        else
            hooks.RequestStopAfterPolls(-1);
        int32_t result = -1;
        {
            // The scope ends before the checks, so a failed check is not printed while the output
            // streams are still replaced.
            test::UnreadStreams unread;
            result = Import();
        }
        EXPECT_EQ(result, c.result);
        if (c.result == 0) {
            // The whole table, its last cell included, and nothing cut.
            EXPECT_EQ(target.calls.size(), size_t(1 + 1 + nVar + nSam + nSam * nVar + 1));
            EXPECT_TRUE(Has("V 199 99 199.99"));
            // The size check above does not stop the test, so the empty case is handled here;
            // calling back() on an empty vector is undefined.
            EXPECT_EQ(target.calls.empty() ? "" : target.calls.back(), "EXIT");
        } else {
            EXPECT_TRUE(target.calls.empty());
        }
        std::vector<std::string> boxes;
        for (const auto& b : hooks.boxes)
            boxes.push_back(b.text);
        EXPECT_EQ(boxes, c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
        const std::vector<pid_t> noted = test::NotedPids(pids);
        // Without a noted id the check for leftover processes would pass without having looked at
        // anything.
        EXPECT_FALSE(noted.empty());
        EXPECT_EQ(test::StillRunning(noted), std::vector<pid_t>{});
        EXPECT_TRUE(test::HasNoChild());
    }
    // Stop named the library while it was awaited.
    EXPECT_NE(std::find(hooks.outsideWaitTexts.begin(), hooks.outsideWaitTexts.end(),
                        "Waiting for the import library:\n" + lib.Path()),
              hooks.outsideWaitTexts.end());
    // Counted over all cases: every wait that was announced was also ended, for the stopped and
    // crashed runs too.
    EXPECT_EQ(hooks.outsideWaitBegins, hooks.outsideWaitEnds);
}

TEST_F(UdiImport, ARemovedOrChangedLibraryIsNotLoaded)
{
    // Taken before the file changes. Left empty, the chooser would hash the changed file and no
    // mismatch would arise.
    sha = lib.Sha();
    std::ofstream(lib.Path(), std::ios::app) << "changed";
    EXPECT_EQ(Import(), IMPEXP_FAILED);
    EXPECT_TRUE(lib.Calls().empty());
    fs::remove(lib.Path());
    EXPECT_EQ(Import(), IMPEXP_FAILED);
    EXPECT_TRUE(target.calls.empty());
    EXPECT_EQ(hooks.boxes.size(), 2u); // each says why
}

TEST_F(UdiImport, CancelledChoiceIsNothingAndNoLibraryIsLoaded)
{
    cancel = true;
    EXPECT_EQ(Import(), 3000);
    EXPECT_EQ(choices, 1);
    EXPECT_TRUE(lib.Calls().empty());
}

TEST_F(UdiImport, ALongNameIsCutAndOverwritesNothing)
{
    // Of 40 letters 19 are kept. The second variable and the cell after the names are there to
    // show that the cut name did not spill into its neighbours.
    lib.Script("samples 1\nvariables 2\nname " + std::string(40, 'N') + "\n");
    ASSERT_EQ(Import(), 0);
    EXPECT_TRUE(Has("N1 0 0 " + std::string(19, 'N')));
    EXPECT_TRUE(Has("N1 0 1 " + std::string(19, 'N')));
    EXPECT_TRUE(Has("V 0 1 0.1"));
}

TEST_F(UdiImport, ARefusingTargetGetsNothingMore)
{
    lib.Script("samples 2\nvariables 2\n");
    target.refuse = true;
    EXPECT_EQ(Import(), IMPEXP_FAILED);
    // The one line is the range record, which CanImport writes before it refuses. Neither INIT nor
    // EXIT follows.
    EXPECT_EQ(target.calls.size(), 1u);
}

TEST_F(UdiImport, InstalledAtItsTablePositions)
{
    // The factories have to be installed before the handlers are created from them. Both tables
    // are global, so the test destroys the handlers and takes the two factories out again at the
    // end.
    InstallUdiHandlers();
    CreateImpExpHandlers();
    EXPECT_STREQ(g_apImportHandlers[32]->GetClassName(), "CUDIImpExpHandler");
    EXPECT_STREQ(g_apImportHandlers[35]->GetClassName(), "CBrimroseImpExpHandler");
    DestroyImpExpHandlers();
    SetHandlerFactory(EHandlerTable::Import, 32, nullptr);
    SetHandlerFactory(EHandlerTable::Import, 35, nullptr);
}

namespace {

// Here the handler asks no chooser: it loads the library from a path set beforehand, so the test
// library is copied under the file name BffReader.so.
class Bff3Import : public ::testing::Test {
protected:
    void SetUp() override { SetBff3LibraryPath(lib.Path()); }
    void TearDown() override { SetBff3LibraryPath(""); }
    int32_t Import() { return handler.DoImportFile("", &target); }

    test::ScriptedHooks hooks;
    Library lib{VELT_TESTUDI_LIB, "BffReader.so"};
    CBrimroseImpExpHandler handler;
    RecordingTarget target;
};

} // namespace

TEST_F(Bff3Import, TheThreeSetsComeBeforeAnyName)
{
    // The three group sizes add up to the variable count, 2 + 3 + 100 = 105. Set intervals count
    // from 1 while name and cell indexes count from 0, hence 1-2, 3-5 and 6-105.
    lib.Script("samples 2\nvariables 105\ngroups 2 3 100\n");
    ASSERT_EQ(Import(), 0);
    ASSERT_GE(target.calls.size(), 6u);
    EXPECT_EQ(target.calls[1], "INIT");
    EXPECT_EQ(target.calls[2], "SET Ingredients 1-2 type 1 spectra 1");
    EXPECT_EQ(target.calls[3], "SET Sensors 3-5 type 1 spectra 1");
    EXPECT_EQ(target.calls[4], "SET Spectra 6-105 type 1 spectra 1");
    EXPECT_EQ(target.calls[5], "N1 0 0 Var 0");
}

TEST_F(Bff3Import, NoSensorsGivesTwoSetsAndTheSpectraFollowTheIngredients)
{
    // An empty group produces no set and takes up no column, so the spectra start at 3, right
    // after the two ingredients.
    lib.Script("samples 1\nvariables 5\ngroups 2 0 3\n");
    ASSERT_EQ(Import(), 0);
    EXPECT_EQ(target.calls[2], "SET Ingredients 1-2 type 1 spectra 1");
    EXPECT_EQ(target.calls[3], "SET Spectra 3-5 type 1 spectra 1");
    EXPECT_EQ(target.calls[4], "N1 0 0 Var 0");
}

TEST_F(Bff3Import, GroupsBeyondTheVariablesAreRefused)
{
    // The groups need 105 variables and the table has 5. The refusal comes before the target is
    // asked, and the library's handle is still closed.
    lib.Script("samples 1\nvariables 5\ngroups 2 3 100\n");
    EXPECT_EQ(Import(), 3006);
    EXPECT_TRUE(target.calls.empty());
    EXPECT_EQ(lib.Calls().back(), "closeHandleUDI");
}

TEST_F(Bff3Import, WithoutTheReaderNothingReachesTheTarget)
{
    // Replaces the path from SetUp with one in a folder that was never created.
    SetBff3LibraryPath(lib.dir.File("none/BffReader.so"));
    EXPECT_EQ(Import(), IMPEXP_FAILED);
    EXPECT_TRUE(target.calls.empty());
}
