#include "platform/plughost/Loader.h"
#include "platform/plughost/UdiHost.h"
#include "plugins/UdiProtocol.h"

#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace plughost;

namespace {

// A private copy of a built test library, registered by its hash, with a script.
class PlugHostUdi : public ::testing::Test {
protected:
    std::string Install(const char* built, const std::string& name = "libtestudi.so")
    {
        fs::path dst = dir.path() / "lib" / name;
        fs::create_directories(dst.parent_path());
        chmod(dst.parent_path().c_str(), 0755);
        fs::copy_file(built, dst, fs::copy_options::overwrite_existing);
        chmod(dst.c_str(), 0644);
        return dst.string();
    }
    void Script(const std::string& text)
    {
        std::string path = dir.File("script.txt");
        std::ofstream(path) << "log " << LogPath() << "\n" << text;
        setenv("VELT_TESTUDI_SCRIPT", path.c_str(), 1);
    }
    std::string LogPath() const { return dir.File("calls.log"); }
    std::string Log() const { return test::ReadFileBytes(LogPath()); }
    void TearDown() override { unsetenv("VELT_TESTUDI_SCRIPT"); }

    test::TempDir dir;
};

} // namespace

TEST_F(PlugHostUdi, LoaderRefusesUnsafePathsAndChangedFiles)
{
    const std::string lib = Install(VELT_TESTUDI_LIB);
    const std::string sha = FileSha256(lib);
    ASSERT_EQ(sha.size(), 64u);
    LoadError err = LoadError::None;
    EXPECT_NE(OpenUdiLibrary(lib, sha, err), nullptr);
    EXPECT_EQ(err, LoadError::None);

    EXPECT_EQ(OpenUdiLibrary("lib/libtestudi.so", sha, err), nullptr);
    EXPECT_EQ(err, LoadError::RelativePath);

    chmod(lib.c_str(), 0664);
    EXPECT_EQ(OpenUdiLibrary(lib, sha, err), nullptr);
    EXPECT_EQ(err, LoadError::Unsafe);
    chmod(lib.c_str(), 0644);
    chmod(fs::path(lib).parent_path().c_str(), 0757);
    EXPECT_EQ(OpenUdiLibrary(lib, sha, err), nullptr);
    EXPECT_EQ(err, LoadError::Unsafe);
    chmod(fs::path(lib).parent_path().c_str(), 0755);

    std::ofstream(lib, std::ios::app) << "x";
    EXPECT_EQ(OpenUdiLibrary(lib, sha, err), nullptr);
    EXPECT_EQ(err, LoadError::Changed);
    // Registered again, the file is taken (by the helper: one library per process).
    EXPECT_TRUE(ProbeUdiLibrary(lib, FileSha256(lib)).loaded);
    EXPECT_EQ(OpenUdiLibrary(dir.File("none.so"), "", err), nullptr);
    EXPECT_EQ(err, LoadError::Missing);
}

TEST_F(PlugHostUdi, ImportReadsNamesAndValuesInProtocolOrder)
{
    const std::string lib = Install(VELT_TESTUDI_LIB);
    Script("samples 2\nvariables 3\nvalue 0 0 1.5\nvalue 0 1 m\nvalue 0 2 \nvalue 1 0 abc\n");
    UdiTable t;
    UdiOutcome o = RunUdiImport(lib, FileSha256(lib), t);
    ASSERT_EQ(o.result, 0) << o.message;
    EXPECT_EQ(Log(), "openHandleUDI\nimportDataUI\ngetNumberOfSamples\ngetNumberOfVariables\n"
                     "getVariableName 0\ngetVariableName 1\ngetVariableName 2\n"
                     "getSampleName 0\ngetSampleName 1\n"
                     "getData 0,0\ngetData 0,1\ngetData 0,2\n"
                     "getData 1,0\ngetData 1,1\ngetData 1,2\ncloseHandleUDI\n");
    ASSERT_EQ(t.nSamples, 2);
    ASSERT_EQ(t.nVariables, 3);
    EXPECT_EQ(t.variableNames[2], "Var 2");
    EXPECT_EQ(t.sampleNames[1], "Sam 1");
    EXPECT_EQ(t.Cell(1, 2), "1.2");

    struct Case {
        int s, v;
        UdiValueKind kind;
        float number;
    } cases[] = {{0, 0, UdiValueKind::Number, 1.5f},
                 {0, 1, UdiValueKind::Missing, 0.0f},
                 {0, 2, UdiValueKind::Blank, 0.0f},
                 {1, 0, UdiValueKind::Text, 0.0f}};
    for (const Case& c : cases) {
        float n = -1.0f;
        EXPECT_EQ(ClassifyUdiValue(t.Cell(c.s, c.v), n), c.kind) << c.s << "," << c.v;
        EXPECT_EQ(n, c.number);
    }
    float n = 0.0f;
    EXPECT_EQ(ClassifyUdiValue(" -2.5e1x", n), UdiValueKind::Number);
    EXPECT_EQ(n, -25.0f);
    EXPECT_EQ(ClassifyUdiValue("inf", n), UdiValueKind::Missing);
}

TEST_F(PlugHostUdi, LongNamesAreCutAtTheProtocolLength)
{
    const std::string lib = Install(VELT_TESTUDI_LIB);
    Script("samples 1\nvariables 2\nname " + std::string(40, 'N') + "\n");
    UdiTable t;
    ASSERT_EQ(RunUdiImport(lib, FileSha256(lib), t).result, 0);
    EXPECT_EQ(t.variableNames[0], std::string(19, 'N'));
    EXPECT_EQ(t.variableNames[1], std::string(19, 'N'));
    EXPECT_EQ(t.sampleNames[0], std::string(19, 'N'));
    EXPECT_EQ(t.Cell(0, 1), "0.1");
}

TEST_F(PlugHostUdi, FailuresGiveTheFrameworkCodeAndCloseTheHandle)
{
    const std::string lib = Install(VELT_TESTUDI_LIB);
    struct Case {
        const char* script;
        int32_t result;
        bool closed;
    } cases[] = {
        {"fail importDataUI 4100\n", 3000, true},
        {"fail getData 4102\n", 3007, true},
        {"fail getData 5\n", 3002, true},
        {"fail getNumberOfSamples 4097\n", 3008, true},
        {"fail getVariableName 4101\n", 3006, true},
        {"fail openHandleUDI 4096\n", 3002, false},
        {"samples -1\n", 3007, true},
        {"variables 2000000\n", 3006, true},
        {"throw getSampleName\n", 3002, false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(LogPath());
        Script(c.script);
        UdiTable t;
        t.nSamples = 99;
        UdiOutcome o = RunUdiImport(lib, FileSha256(lib), t);
        EXPECT_EQ(o.result, c.result) << c.script;
        EXPECT_FALSE(o.helperFailed) << c.script;
        EXPECT_EQ(t.nSamples, 99) << c.script;
        EXPECT_EQ(Log().find("closeHandleUDI") != std::string::npos, c.closed) << c.script;
    }
}

TEST_F(PlugHostUdi, ACrashOrAMissingLibraryLeavesTheCallerWhole)
{
    const std::string lib = Install(VELT_TESTUDI_LIB);
    const std::string sha = FileSha256(lib);
    Script("crash getData\n");
    UdiTable t;
    t.nSamples = 99;
    UdiOutcome o = RunUdiImport(lib, sha, t);
    EXPECT_EQ(o.result, 3002);
    EXPECT_TRUE(o.helperFailed);
    EXPECT_EQ(o.message, kUnableToProceed);
    EXPECT_EQ(t.nSamples, 99);

    Script("");
    fs::remove(lib);
    o = RunUdiImport(lib, sha, t);
    EXPECT_EQ(o.result, 3002);
    EXPECT_FALSE(o.helperFailed);
    EXPECT_NE(o.message.find("not found"), std::string::npos) << o.message;
}

TEST_F(PlugHostUdi, ProbeNamesTheMissingFunctions)
{
    const std::string full = Install(VELT_TESTUDI_LIB);
    UdiProbe p = ProbeUdiLibrary(full, "");
    EXPECT_TRUE(p.loaded) << p.message;
    EXPECT_TRUE(p.missing.empty());

    const std::string partial = Install(VELT_TESTUDI_PARTIAL_LIB, "libpartial.so");
    p = ProbeUdiLibrary(partial, "");
    EXPECT_TRUE(p.loaded);
    EXPECT_EQ(p.missing, (std::vector<std::string>{"importDataUI", "getData"}));

    const std::string bad = Install(VELT_TESTUDI_BADVERSION_LIB, "libbad.so");
    p = ProbeUdiLibrary(bad, "");
    EXPECT_FALSE(p.loaded);
    EXPECT_NE(p.message.find("interface version"), std::string::npos) << p.message;
}

// While a helper takes its time (a library's dialog may be up) the program's windows are held
// from input and repaint; the wait ends with the answer, whole.
TEST(HelperAnswer, ASlowHelperIsAwaitedWhileTheWindowsPaint)
{
    test::ScriptedHooks hooks;
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    const char answer[] = "0123456789abcdef";
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_EQ(write(p[1], answer, 10), 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        ASSERT_EQ(write(p[1], answer + 10, 6), 6);
        ASSERT_EQ(write(p[1], "xy", 2), 2); // more than the answer holds
        close(p[1]);
    });
    char got[16] = {};
    std::size_t n = 0;
    bool tooLong = false;
    ReadHelperAnswer(p[0], got, sizeof got, n, tooLong);
    writer.join();
    close(p[0]);
    EXPECT_EQ(std::string(got, n), std::string(answer, 16));
    EXPECT_TRUE(tooLong);
    EXPECT_EQ(hooks.outsideWaitBegins, 1);
    EXPECT_EQ(hooks.outsideWaitEnds, 1);
    EXPECT_GE(hooks.pumpsInOutsideWait, 4);

    // An answer that is there at once needs no wait.
    test::ScriptedHooks quick;
    ASSERT_EQ(pipe(p), 0);
    ASSERT_EQ(write(p[1], answer, 16), 16);
    close(p[1]);
    n = 0;
    tooLong = false;
    ReadHelperAnswer(p[0], got, sizeof got, n, tooLong);
    close(p[0]);
    EXPECT_EQ(n, 16u);
    EXPECT_FALSE(tooLong);
    EXPECT_EQ(quick.outsideWaitBegins, 0);
}
