#pragma once
// The program's command line. Switches begin with '-' (a '/' begins an absolute path) and are
// compared without regard to case, written out in full or in their short form; any other
// argument names the file to open. The framework's own switches are "-Embedding",
// "-Automation", "-dde", "-p" (print) and "-pt" (print to).

#include <string>
#include <vector>

/// What a command line asks to be answered before the program starts (without a display).
enum class EEarlyAnswer { None, Usage, Version };
/// "--help", "-h" and "-?" ask for the usage text, "--version" for the version; the first of them
/// counts. Any other argument asks nothing early.
EEarlyAnswer EarlyAnswer(const std::vector<std::string>& args);
/// The text "--help" prints: the usage line and every switch the program reads.
std::string CommandLineUsage(const std::string& sProgram);

class CMainCommandLineInfo {
public:
    enum ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing };

    /// Parses `args` (without the program name) as ParseParam would, one by one.
    void ParseCommandLine(const std::vector<std::string>& args);
    /// One argument: `sParam` without its switch character when `bFlag`; `bLast` for the last.
    void ParseParam(const std::string& sParam, bool bFlag, bool bLast);

    ShellCommand m_nShellCommand = FileNew;
    std::string m_strFileName;
    std::string m_strPrinterName;
    bool m_bShowSplash = true;
    bool m_bRunEmbedded = false;
    bool m_bRunAutomated = false;

    bool m_bRegister = false;
    bool m_bNoSplash = false;
    bool m_bTrace = false;
    bool m_bDDEStart = false;
    bool m_bCmd = false;
    bool m_bLogin = false;
    bool m_bRow = false;
    bool m_bCol = false;
};
