#include "appcore/CommandLine.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    std::vector<std::string> args;
    CMainCommandLineInfo::ShellCommand shell;
    bool cmd, login, splash, row, col, dde, reg;
    const char* file;
};

class CommandLineTest : public testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, SwitchesSetTheirMembers)
{
    const Case& c = GetParam();
    CMainCommandLineInfo info;
    info.ParseCommandLine(c.args);
    EXPECT_EQ(info.m_nShellCommand, c.shell);
    EXPECT_EQ(info.m_bCmd, c.cmd);
    EXPECT_EQ(info.m_bLogin, c.login);
    EXPECT_EQ(info.m_bShowSplash, c.splash);
    EXPECT_EQ(info.m_bRow, c.row);
    EXPECT_EQ(info.m_bCol, c.col);
    EXPECT_EQ(info.m_bDDEStart, c.dde);
    EXPECT_EQ(info.m_bRegister, c.reg);
    EXPECT_EQ(info.m_strFileName, c.file);
    EXPECT_FALSE(info.m_bTrace);
}

using SC = CMainCommandLineInfo::ShellCommand;
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    testing::Values(
        // nothing: login dialog and splash screen
        Case{{}, SC::FileNew, false, false, true, false, false, false, false, ""},
        // a file is opened and turns the splash screen off
        Case{{"/data/a.00d"}, SC::FileOpen, false, false, false, false, false, false, false, "/data/a.00d"},
        // cmd in lower case and the short form behave alike
        Case{{"-cmd", "/data/a.txt"},
             SC::FileOpen,
             true,
             false,
             false,
             false,
             false,
             false,
             false,
             "/data/a.txt"},
        Case{{"-C", "/data/a.txt"},
             SC::FileOpen,
             true,
             false,
             false,
             false,
             false,
             false,
             false,
             "/data/a.txt"},
        Case{{"-CMD", "-login", "-RO", "-col", "x.txt"},
             SC::FileOpen,
             true,
             true,
             false,
             true,
             true,
             false,
             false,
             "x.txt"},
        // ns in lower case: no splash
        Case{{"-ns"}, SC::FileNew, false, false, false, false, false, false, false, ""},
        // a switch that only begins with NOSPLASH is no switch
        Case{{"-NOSPLASHX"}, SC::FileNew, false, false, true, false, false, false, false, ""},
        // TRACE changes nothing
        Case{{"-trace"}, SC::FileNew, false, false, true, false, false, false, false, ""},
        Case{{"-T"}, SC::FileNew, false, false, true, false, false, false, false, ""},
        // ROW and COL are read without CMD (start-up ignores them then)
        Case{{"-row"}, SC::FileNew, false, false, true, true, false, false, false, ""},
        // the DDE start: no splash, DDE flag
        Case{{"-dde"}, SC::FileDDE, false, false, false, false, false, true, false, ""},
        Case{{"-Register"}, SC::FileNew, false, false, true, false, false, false, true, ""},
        // '/' begins a path, never a switch
        Case{{"/ns"}, SC::FileOpen, false, false, false, false, false, false, false, "/ns"}));

} // namespace

namespace {

TEST(CommandLineEarlyAnswer, HelpAndVersionAreAnsweredBeforeTheStartAndOtherArgumentsAreNot)
{
    using A = EEarlyAnswer;
    const struct {
        std::vector<std::string> args;
        A answer;
    } cases[] = {
        {{}, A::None},
        {{"--help"}, A::Usage},
        {{"-h"}, A::Usage},
        {{"-?"}, A::Usage},
        {{"/data/a.00d", "--help"}, A::Usage},
        {{"--version"}, A::Version},
        {{"--version", "--help"}, A::Version},
        {{"-help"}, A::None}, // a switch of the start-up's parser (which ignores it), not a question
        {{"-H"}, A::None},
        {{"-ns", "/data/a.00d"}, A::None},
        {{"--helpx"}, A::None},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const std::string& a : c.args)
            joined += a + " ";
        EXPECT_EQ(EarlyAnswer(c.args), c.answer) << joined;
    }
}

TEST(CommandLineEarlyAnswer, TheUsageNamesEverySwitchTheParserReads)
{
    const std::string text = CommandLineUsage("veltrane");
    EXPECT_EQ(text.rfind("Usage: veltrane [SWITCH]... [FILE]\n", 0), 0u) << text;
    // Each switch the usage lists sets what it says when parsed.
    const struct {
        const char* sLong;
        const char* sShort;
        bool CMainCommandLineInfo::*member;
    } switches[] = {
        {"-nosplash", "-ns", &CMainCommandLineInfo::m_bNoSplash},
        {"-cmd", "-c", &CMainCommandLineInfo::m_bCmd},
        {"-login", "-l", &CMainCommandLineInfo::m_bLogin},
        {"-row", "-ro", &CMainCommandLineInfo::m_bRow},
        {"-col", "-co", &CMainCommandLineInfo::m_bCol},
        {"-register", "-r", &CMainCommandLineInfo::m_bRegister},
    };
    for (const auto& s : switches) {
        EXPECT_NE(text.find(std::string("  ") + s.sLong + ", " + s.sShort + " "), std::string::npos)
            << s.sLong;
        for (const char* form : {s.sLong, s.sShort}) {
            CMainCommandLineInfo info;
            info.ParseCommandLine({form});
            EXPECT_TRUE(info.*s.member) << form;
        }
    }
    for (const char* q : {"--help, -h, -?", "--version", "-trace, -t"})
        EXPECT_NE(text.find(q), std::string::npos) << q;
    // An empty program name (argv[0] missing) still gives a usage line.
    EXPECT_EQ(CommandLineUsage("").rfind("Usage: veltrane ", 0), 0u);
}

} // namespace
