#include "appcore/TipOfTheDay.h"

#include "store/Directory.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace test {
namespace {

class TipOfTheDayTest : public testing::Test {
protected:
    TipOfTheDayTest() { context.Initialize(); }
    std::string File() const { return tmp.path().string() + "/tips.txt"; }
    void Write(const std::string& text) { std::ofstream(File(), std::ios::binary) << text; }
    /// For each descriptor of this process open on `path`: whether it is closed on exec.
    static std::vector<bool> CloseOnExecOf(const std::string& path)
    {
        std::vector<bool> v;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd", ec))
            if (std::filesystem::read_symlink(e.path(), ec) == path)
                v.push_back((fcntl(std::stoi(e.path().filename().string()), F_GETFD) & FD_CLOEXEC) != 0);
        return v;
    }
    int32_t StoredPos() const
    {
        int32_t n = -1;
        context.GetDirItemInt(CTXT_E_TIPOFTHEDAY, CTXT_F_FILEPOS, n);
        return n;
    }

    TempDir tmp;
    ScriptedHooks hooks;
    CDirectory context;
};

TEST_F(TipOfTheDayTest, TheFirstTipFollowsCommentsAndBlankLinesAndTheEndWrapsToIt)
{
    Write("; comment\n\n   indented\nFirst tip\n\tskipped\nSecond tip\n");
    {
        CTipOfTheDay tips(context, File());
        EXPECT_EQ(CloseOnExecOf(File()), std::vector<bool>{true}); // no program started gets it
        EXPECT_TRUE(tips.GetStartup());                            // first use: created with Startup on
        EXPECT_EQ(tips.GetTip(), "First tip\n");
        tips.NextTip();
        EXPECT_EQ(tips.GetTip(), "Second tip\n");
        tips.NextTip();
        EXPECT_EQ(tips.GetTip(), "First tip\n");
    }
    // The offset after the tip shown is stored; the next dialog shows the tip after it.
    EXPECT_EQ(StoredPos(), 33);
    CTipOfTheDay next(context, File());
    EXPECT_EQ(next.GetTip(), "Second tip\n");
}

TEST_F(TipOfTheDayTest, ACloseStoresStartupAndAChangedFileStartsAgain)
{
    Write("A\nB\n");
    {
        CTipOfTheDay tips(context, File());
        tips.Close(false);
    }
    {
        CTipOfTheDay tips(context, File());
        EXPECT_FALSE(tips.GetStartup());
        EXPECT_EQ(tips.GetTip(), "B\n");
    }
    // Another time text: back to the first tip.
    context.SetDirItemStr(CTXT_E_TIPOFTHEDAY, CTXT_F_TIMESTAMP, "Mon Jan  1 00:00:00 1990");
    CTipOfTheDay tips(context, File());
    EXPECT_EQ(tips.GetTip(), "A\n");
}

TEST_F(TipOfTheDayTest, AFileWithoutTipsOrWithoutAFileEndsTheSearch)
{
    struct Case {
        const char* name;
        const char* text; // null: no file
        const char* tip;
    };
    const Case cases[] = {
        {"only comments", "; a\n  b\n\n;c\n", CTipOfTheDay::NO_TIP_TEXT},
        {"empty", "", CTipOfTheDay::NO_TIP_TEXT},
        {"no file", nullptr, CTipOfTheDay::NO_FILE_TEXT},
    };
    for (const Case& k : cases) {
        std::filesystem::remove(File());
        if (k.text)
            Write(k.text);
        {
            CTipOfTheDay tips(context, File());
            EXPECT_EQ(tips.GetTip(), k.tip) << k.name;
            EXPECT_EQ(tips.IsFileOpen(), k.text != nullptr);
            tips.NextTip();
            EXPECT_EQ(tips.GetTip(), k.tip) << k.name;
        }
        if (!k.text) {
            EXPECT_EQ(StoredPos(), 0);
        }
    }
    // A line of 1500 characters is read as a tip of 999 and the rest as the next one.
    Write(std::string(1500, 'x') + "\n");
    CTipOfTheDay tips(context, File());
    EXPECT_EQ(tips.GetTip().size(), 999u);
    tips.NextTip();
    EXPECT_EQ(tips.GetTip().size(), 502u);
}

} // namespace
} // namespace test
