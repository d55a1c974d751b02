#include "appcore/TipOfTheDay.h"

#include "base/Assert.h"
#include "numeric/Msg.h"
#include "store/Directory.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <ctime>

namespace {

/// Reads one line of at most 999 characters (the rest of a longer line is the next one); the
/// line end stays part of it. False at the end of the file or on an error.
bool ReadLine(std::FILE* f, std::string& line)
{
    char buf[1000];
    if (!std::fgets(buf, sizeof buf, f))
        return false;
    line = buf;
    return true;
}

} // namespace

bool CTipOfTheDay::IsTipLine(const std::string& s)
{
    return !s.empty() && s[0] != ' ' && s[0] != '\t' && s[0] != ';' && s[0] != '\n' && s[0] != '\r';
}

std::string CTipOfTheDay::FileTimeText(const std::string& sPath)
{
    struct stat st {};
    if (::stat(sPath.c_str(), &st) != 0)
        return {};
    std::tm tm{};
    const std::time_t t = st.st_mtime;
    if (!::localtime_r(&t, &tm))
        return {};
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %s %2d %02d:%02d:%02d %d", kDays[tm.tm_wday % 7],
                  kMonths[tm.tm_mon % 12], tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_year + 1900);
    return buf;
}

CTipOfTheDay::CTipOfTheDay(CDirectory& rContext, const std::string& sTipsFile) : m_rContext(rContext)
{
    int32_t nPos = 0;
    std::string sStoredTime;
    if (!m_rContext.DirectoryExists(CTXT_E_TIPOFTHEDAY)) {
        VCHECK(m_rContext.CreateDirectory(CTXT_E_TIPOFTHEDAY), "rCD.CreateDirectory( CTXT_E_TIPOFTHEDAY )");
        m_rContext.SetDirItemBool(CTXT_E_TIPOFTHEDAY, CTXT_F_STARTUP, true);
    } else {
        bool b = true;
        VCHECK(m_rContext.GetDirItemBool(CTXT_E_TIPOFTHEDAY, CTXT_F_STARTUP, b), "CTipDlg::CTipDlg-2");
        m_bStartup = b;
        // A missing offset or time text starts at the first tip.
        m_rContext.GetDirItemInt(CTXT_E_TIPOFTHEDAY, CTXT_F_FILEPOS, nPos);
        m_rContext.GetDirItemStr(CTXT_E_TIPOFTHEDAY, CTXT_F_TIMESTAMP, sStoredTime);
    }

    // "e": closed on exec, so that no program the program starts holds it.
    struct stat st {};
    if (::stat(sTipsFile.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        !(m_pFile = std::fopen(sTipsFile.c_str(), "re"))) {
        m_sTip = NO_FILE_TEXT;
        return;
    }
    const std::string sTime = FileTimeText(sTipsFile);
    if (sTime != sStoredTime) {
        nPos = 0;
        m_rContext.SetDirItemStr(CTXT_E_TIPOFTHEDAY, CTXT_F_TIMESTAMP, sTime);
    }
    // An offset beyond the file starts at its end: the search wraps to the first tip.
    const long pos = std::clamp<long>(nPos, 0, static_cast<long>(std::min<off_t>(st.st_size, INT32_MAX)));
    if (std::fseek(m_pFile, pos, SEEK_SET) != 0) {
        InformationMsg("%s", READ_ERROR_TEXT);
        return;
    }
    NextTip();
}

CTipOfTheDay::~CTipOfTheDay()
{
    if (m_pFile) {
        const long pos = std::ftell(m_pFile);
        m_rContext.SetDirItemInt(CTXT_E_TIPOFTHEDAY, CTXT_F_FILEPOS,
                                 static_cast<int32_t>(std::clamp<long>(pos, 0, INT32_MAX)));
        std::fclose(m_pFile);
    } else {
        m_rContext.SetDirItemInt(CTXT_E_TIPOFTHEDAY, CTXT_F_FILEPOS, 0);
        m_rContext.SetDirItemStr(CTXT_E_TIPOFTHEDAY, CTXT_F_TIMESTAMP, "");
    }
}

void CTipOfTheDay::NextTip()
{
    if (!m_pFile)
        return;
    // At most the rest of the file and one whole pass from its start: a file without a tip line
    // ends the search.
    int nWraps = 0;
    std::string line;
    for (;;) {
        if (!ReadLine(m_pFile, line)) {
            if (++nWraps > 1 || std::fseek(m_pFile, 0, SEEK_SET) != 0) {
                if (nWraps <= 1)
                    InformationMsg("%s", READ_ERROR_TEXT);
                m_sTip = nWraps > 1 ? NO_TIP_TEXT : std::string();
                std::clearerr(m_pFile);
                return;
            }
            continue;
        }
        if (IsTipLine(line)) {
            m_sTip = line;
            return;
        }
    }
}

void CTipOfTheDay::Close(bool bStartup)
{
    m_bStartup = bStartup;
    m_rContext.SetDirItemBool(CTXT_E_TIPOFTHEDAY, CTXT_F_STARTUP, bStartup);
}
