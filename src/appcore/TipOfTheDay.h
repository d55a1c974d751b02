#pragma once
// Tip of the day without its window: the tips file, the search for the next tip, and the state
// kept per user in "TipOfTheDay" of the user's context directory ("Startup", "FilePos",
// "TimeStamp").
//
// The tips file is plain text, one tip per line; a line that starts with a blank, a tab or a ';'
// and an empty line are skipped. Lines are read in pieces of at most 999 characters.

#include <cstdint>
#include <cstdio>
#include <string>

class CDirectory;

inline constexpr const char* CTXT_E_TIPOFTHEDAY = "TipOfTheDay";
inline constexpr const char* CTXT_F_STARTUP = "Startup";
inline constexpr const char* CTXT_F_FILEPOS = "FilePos";
inline constexpr const char* CTXT_F_TIMESTAMP = "TimeStamp";

/// The file name of the tips in the program directory.
inline constexpr const char* TIPS_FILE_NAME = "tips.txt";

class CTipOfTheDay {
public:
    static constexpr const char* NO_FILE_TEXT = "Tips file does not exist in the prescribed directory";
    static constexpr const char* READ_ERROR_TEXT = "Trouble reading the tips file";
    static constexpr const char* NO_TIP_TEXT = "The tips file holds no tips";

    /// Reads the state from `rContext` (creating "TipOfTheDay" with "Startup" on first use),
    /// opens `sTipsFile`, starts at the stored offset (at 0 when the file's time text changed)
    /// and reads the first tip to show.
    CTipOfTheDay(CDirectory& rContext, const std::string& sTipsFile);
    /// Stores the offset after the tip shown (0 and no time text without a file) and closes it.
    ~CTipOfTheDay();
    CTipOfTheDay(const CTipOfTheDay&) = delete;
    CTipOfTheDay& operator=(const CTipOfTheDay&) = delete;

    bool IsFileOpen() const { return m_pFile != nullptr; }
    const std::string& GetTip() const { return m_sTip; }
    bool GetStartup() const { return m_bStartup; }
    /// Reads the next tip; at the end of the file it starts again at the first. A file without
    /// any tip line ends the search after one pass over it and shows NO_TIP_TEXT.
    void NextTip();
    /// Close: stores "Startup".
    void Close(bool bStartup);

    /// The time text of a file's modification time in the C library's fixed form
    /// ("Wed Jun 30 21:49:08 1993", local time), "" when it has none.
    static std::string FileTimeText(const std::string& sPath);
    /// A line that is a tip (not empty, not indented, not a comment).
    static bool IsTipLine(const std::string& sLine);

private:
    CDirectory& m_rContext;
    std::FILE* m_pFile = nullptr;
    bool m_bStartup = true;
    std::string m_sTip;
};
