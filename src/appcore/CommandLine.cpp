#include "appcore/CommandLine.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

} // namespace

void CMainCommandLineInfo::ParseCommandLine(const std::vector<std::string>& args)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool bFlag = a.size() > 1 && a[0] == '-';
        ParseParam(bFlag ? a.substr(1) : a, bFlag, i + 1 == args.size());
    }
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
        if (m_strFileName.empty())
            m_strFileName = sParam;
        else if (m_nShellCommand == FilePrintTo && m_strPrinterName.empty())
            m_strPrinterName = sParam;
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

    if (bLast) {
        if (m_bNoSplash)
            m_bShowSplash = false;
        else
            m_bShowSplash = m_bShowSplash && (m_nShellCommand == FileNew || m_nShellCommand == FileNothing);
        if (m_nShellCommand == FileDDE)
            m_bDDEStart = true;
    }
}
