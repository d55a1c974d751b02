/*
 * Answers help and version requests, supplies the usage text and turns the arguments into the
 * fields of CMainCommandLineInfo. ParseCommandLine strips the '-' from each switch and feeds the
 * arguments in order to ParseParam, which builds on what earlier calls left in the object. The
 * splash and DDE results are settled only in the call marked as last, so a parse must end with
 * one.
 */
#include "appcore/CommandLine.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Upper(std::string s)
{
    // std::toupper is undefined for negative values, which a plain char above 127 can be; hence
    // the unsigned char parameter.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

} // namespace

EEarlyAnswer EarlyAnswer(const std::vector<std::string>& args)
{
    for (const std::string& a : args) {
        // Compared exactly as typed, unlike the switches in ParseParam: "-H" gets no early answer.
        if (a == "--help" || a == "-h" || a == "-?")
            return EEarlyAnswer::Usage;
        if (a == "--version")
            return EEarlyAnswer::Version;
    }
    return EEarlyAnswer::None;
}

std::string CommandLineUsage(const std::string& sProgram)
{
    const std::string p = sProgram.empty() ? "veltrane" : sProgram;
    return "Usage: " + p +
           " [SWITCH]... [FILE]\n"
           "\n"
           "Starts Veltrane and opens FILE (a data table or a result) when one is named. A second\n"
           "start hands FILE to the program that already runs.\n"
           "\n"
           "Switches begin with '-' and are read without regard to case, written out in full or in\n"
           "their short form:\n"
           "  -nosplash, -ns   start without the splash screen\n"
           "  -cmd, -c         log in as the user \"Guest\" without the login dialog and import\n"
           "                   FILE as delimited text into a new data table\n"
           "  -login, -l       with -cmd: log in through the login dialog all the same\n"
           "  -row, -ro        with -cmd: every row of FILE begins with its sample name\n"
           "  -col, -co        with -cmd: the first row of FILE holds the variable names\n"
           "  -register, -r    build the main window and end, without login or splash screen\n"
           "  -trace, -t       accepted; changes nothing\n"
           "\n"
           "These are answered at once, without a display:\n"
           "  --help, -h, -?   print this text and end\n"
           "  --version        print the version and end\n";
}

void CMainCommandLineInfo::ParseCommandLine(const std::vector<std::string>& args)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A lone "-" is no switch and goes on as a file name; "-ns" arrives as "ns" with bFlag
        // set.
        const bool bFlag = a.size() > 1 && a[0] == '-';
        ParseParam(bFlag ? a.substr(1) : a, bFlag, i + 1 == args.size());
    }
    // Without arguments the loop never makes a last call, so an empty one runs the closing step;
    // its empty text names no file.
    if (args.empty())
        ParseParam("", false, true);
}

void CMainCommandLineInfo::ParseParam(const std::string& sParam, bool bFlag, bool bLast)
{
    // The framework's part: its own switches and the file name.
    if (bFlag) {
        const std::string u = Upper(sParam);
        if (u == "PT")
            m_nShellCommand = FilePrintTo;
        else if (u == "P")
            m_nShellCommand = FilePrint;
        else if (u == "UNREGISTER" || u == "UNREGSERVER")
            m_nShellCommand = AppUnregister;
        else if (u == "DDE") {
            m_bShowSplash = false;
            m_nShellCommand = FileDDE;
        } else if (u == "EMBEDDING") {
            m_bShowSplash = false;
            m_bRunEmbedded = true;
        } else if (u == "AUTOMATION") {
            m_bShowSplash = false;
            m_bRunAutomated = true;
        }
    } else if (!sParam.empty()) {
        // After "-pt", "a.txt lp" gives the file a.txt and the printer lp. Without "-pt", a second
        // name is dropped.
        if (m_strFileName.empty())
            m_strFileName = sParam;
        else if (m_nShellCommand == FilePrintTo && m_strPrinterName.empty())
            m_strPrinterName = sParam;
        // Only the default command turns into FileOpen, so "-p a.txt" still prints.
        if (m_nShellCommand == FileNew)
            m_nShellCommand = FileOpen;
        m_bShowSplash = false;
    }

    // The program's own switches.
    if (bFlag) {
        const std::string u = Upper(sParam);
        if (u == "REGISTER" || u == "R")
            m_bRegister = true;
        else if (u == "NOSPLASH" || u == "NS")
            m_bNoSplash = true;
        else if (u == "TRACE" || u == "T")
            m_bTrace = false;
        else if (u == "CMD" || u == "C")
            m_bCmd = true;
        else if (u == "LOGIN" || u == "L")
            m_bLogin = true;
        else if (u == "ROW" || u == "RO")
            m_bRow = true;
        else if (u == "COL" || u == "CO")
            m_bCol = true;
    }

    // The splash depends on the final command, which any later argument may still change. "-p"
    // alone ends with FilePrint and therefore no splash, though nothing before this step cleared
    // the flag.
    if (bLast) {
        if (m_bNoSplash)
            m_bShowSplash = false;
        else
            m_bShowSplash = m_bShowSplash && (m_nShellCommand == FileNew || m_nShellCommand == FileNothing);
        // A later command switch replaces FileDDE: "-dde -p" leaves this flag false.
        if (m_nShellCommand == FileDDE)
            m_bDDEStart = true;
    }
}
