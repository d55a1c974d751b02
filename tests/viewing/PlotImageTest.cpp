// File > Save Plot without windows: the BMP form, the format by the name's extension, names
// without one, and failures that write nothing and are told.

#include "viewing/PlotImage.h"
#include "plotting/PlotTypes.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "viewing/ViewCommands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Runs SavePlotImage against a temporary folder and a fake encoder, then reads the written files
// back byte by byte. In the saving tests, scripted hooks stand in for message boxes, so a test can
// count the boxes, read their text and queue an answer beforehand. A call is judged by its return
// value, the files left in the folder, the formats the encoder was asked for and the boxes shown.
// The last two tests leave the disk alone and look at when the command is enabled and at the
// labels in the filter string.
std::string Read(const std::string& path)
{
    // Binary mode keeps line-end translation from changing image bytes. A file that can't be
    // opened reads as an empty string, so a missing output shows up as a failed comparison.
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void Write(const std::string& path, const std::string& s)
{
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the caller goes on.
    std::ofstream(path, std::ios::binary) << s;
}

uint32_t U32(const std::string& b, size_t at)
{
    // Copied rather than cast because offsets such as 2 are not aligned. The caller must make sure
    // that at + 4 lies within the string.
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

/// A 3 × 2 picture: red top row, blue bottom row.
SPlotPicture Picture()
{
    SPlotPicture p;
    p.cx = 3;
    p.cy = 2;
    p.pixels = {0xFF0000, 0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF, 0x0000FF};
    return p;
}

/// Records the formats asked and answers with their names (or fails).
struct SFakeEncoder : IPlotImageEncoder {
    bool Encode(EPlotImageFormat f, const SPlotPicture&, std::vector<uint8_t>& out) override
    {
        asked.push_back(f);
        // The format is recorded before the failure is decided, and a failing call leaves out as
        // it was.
        if (bFail)
            return false;
        const std::string s = std::string("image") + PlotImageExtension(f);
        out.assign(s.begin(), s.end());
        return true;
    }
    std::vector<EPlotImageFormat> asked;
    bool bFail = false;
};

std::vector<std::string> Files(const test::TempDir& dir)
{
    std::vector<std::string> v;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        v.push_back(e.path().filename().string());
    // The directory iterator gives no fixed order. After sorting, capitals come before small
    // letters, so "Chart.GIF" precedes "noext.png".
    std::sort(v.begin(), v.end());
    return v;
}

TEST(PlotImage, TheBmpOfThePanesSize)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    SFakeEncoder enc;
    const std::string path = dir.File("plot.bmp");
    ASSERT_EQ(SavePlotImage(path, 0, Picture(), enc), ESavePlot::Saved);
    const std::string b = Read(path);
    // 58 bytes before the pixels plus 3 * 2 pixels of 4 bytes make 82. This must hold before the
    // reads below, the last of which ends at byte 74.
    ASSERT_EQ(b.size(), 58u + 3 * 2 * 4);
    EXPECT_EQ(b.substr(0, 2), "BM");
    EXPECT_EQ(U32(b, 2), b.size());
    EXPECT_EQ(U32(b, 10), 58u);
    EXPECT_EQ(U32(b, 14), 40u);
    EXPECT_EQ(U32(b, 18), 3u);
    EXPECT_EQ(U32(b, 22), 2u);
    EXPECT_EQ(b[28], 32);
    EXPECT_EQ(U32(b, 34), 24u);
    // Bottom-up: the first pixel is the bottom row's blue, then the top row's red.
    EXPECT_EQ(U32(b, 58), 0x000000FFu);
    // One row is 3 pixels of 4 bytes, so the top row starts 12 bytes after the bottom one.
    EXPECT_EQ(U32(b, 58 + 12), 0x00FF0000u);
    // A BMP is written without the encoder.
    EXPECT_TRUE(enc.asked.empty());
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST(PlotImage, TheExtensionChoosesTheFormat)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    Write(dir.File("plot.bmp"), "the user's own");
    SFakeEncoder enc;
    struct SCase {
        const char* sName;
        int32_t nFilter;
        EPlotImageFormat f;
        const char* sWritten;
    };
    // With filter 0 the name's own extension still decides. "run.2.jpg" shows that the last dot
    // counts, and "Chart.GIF" that case doesn't matter and the name is kept as typed.
    const SCase cases[] = {
        {"plot.png", 0, EPlotImageFormat::Png, "plot.png"},
        {"run.2.jpg", 0, EPlotImageFormat::Jpeg, "run.2.jpg"},
        {"Chart.GIF", 0, EPlotImageFormat::Gif, "Chart.GIF"},
        {"scan.tif", 1, EPlotImageFormat::Tiff, "scan.tif"},
        // No extension: the chosen filter's.
        {"noext", 3, EPlotImageFormat::Png, "noext.png"},
    };
    for (const SCase& c : cases) {
        // One encoder serves all cases, so the formats of the previous case must go first.
        enc.asked.clear();
        ASSERT_EQ(SavePlotImage(dir.File(c.sName), c.nFilter, Picture(), enc), ESavePlot::Saved) << c.sName;
        EXPECT_EQ(enc.asked, std::vector<EPlotImageFormat>{c.f}) << c.sName;
        EXPECT_EQ(Read(dir.File(c.sWritten)), std::string("image") + PlotImageExtension(c.f)) << c.sName;
    }
    // Only the chosen files; the BMP of the same name is the user's, untouched.
    EXPECT_EQ(Files(dir), (std::vector<std::string>{"Chart.GIF", "noext.png", "plot.bmp", "plot.png",
                                                    "run.2.jpg", "scan.tif"}));
    EXPECT_EQ(Read(dir.File("plot.bmp")), "the user's own");
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST(PlotImage, FailuresWriteNothingAndAreTold)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    SFakeEncoder enc;
    // Cancel: nothing, silently.
    EXPECT_EQ(SavePlotImage("", 0, Picture(), enc), ESavePlot::Cancelled);
    EXPECT_TRUE(hooks.boxes.empty());
    // Another extension, a failed encoding, a folder that is not there.
    Write(dir.File("old.png"), "old");
    SFakeEncoder failing;
    failing.bFail = true;
    struct SCase {
        std::string sPath;
        IPlotImageEncoder& e;
    };
    // The three cases fail at different points: choosing the format, encoding, and opening the
    // file.
    const SCase cases[] = {
        {dir.File("plot.xyz"), enc}, {dir.File("old.png"), failing}, {dir.File("missing/plot.bmp"), enc}};
    for (const SCase& c : cases) {
        hooks.boxes.clear();
        EXPECT_EQ(SavePlotImage(c.sPath, 0, Picture(), c.e), ESavePlot::Failed) << c.sPath;
        // Exactly one box also means that a full name which exists, like old.png, is not asked
        // about here.
        ASSERT_EQ(hooks.boxes.size(), 1u) << c.sPath;
        EXPECT_EQ(hooks.boxes[0].text, kSavePlotFailed);
    }
    EXPECT_EQ(Files(dir), (std::vector<std::string>{"old.png"}));
    // The failed encoding left the earlier file's content in place.
    EXPECT_EQ(Read(dir.File("old.png")), "old");
    // An empty picture.
    hooks.boxes.clear();
    EXPECT_EQ(SavePlotImage(dir.File("empty.bmp"), 0, SPlotPicture{}, enc), ESavePlot::Failed);
    EXPECT_EQ(hooks.boxes.size(), 1u);
    // A completed name that exists is asked about; No keeps it.
    hooks.boxes.clear();
    // The answer has to be queued before the call that shows the box. Filter 3 then completes
    // "old" to "old.png", which exists.
    hooks.AnswerNextBox(plat::IDNO);
    EXPECT_EQ(SavePlotImage(dir.File("old"), 3, Picture(), enc), ESavePlot::Cancelled);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("old.png already exists."), std::string::npos);
    EXPECT_EQ(plat::DefaultButton(hooks.boxes[0].type), plat::IDNO) << "Return keeps the file";
    EXPECT_EQ(Read(dir.File("old.png")), "old");
}

TEST(PlotImage, TheCommandNeedsAGraphicalPlot)
{
    SViewCommandState s;
    s.nDocType = PM_PREDEFINED;
    s.bHasPlot = true;
    s.bGraphical = true;
    EXPECT_TRUE(IsViewCommandEnabled(ID_VIEW_SAVE_PLOT, s));
    EXPECT_TRUE(IsViewCommandEnabled(973, s));
    s.bGraphical = false;
    EXPECT_FALSE(IsViewCommandEnabled(ID_VIEW_SAVE_PLOT, s));
    EXPECT_FALSE(IsViewCommandEnabled(973, s));
    // Set back to true so that the last check depends on bHasPlot alone.
    s.bGraphical = true;
    s.bHasPlot = false;
    EXPECT_FALSE(IsViewCommandEnabled(ID_VIEW_SAVE_PLOT, s));
}

// The file types Save Plot offers, by the labels the user reads.
TEST(PlotImage, TheFileTypesAreNamedAsTheUserReadsThem)
{
    std::vector<std::string> labels;
    std::string sFilter = kSavePlotFilter;
    // Parts alternate between label and pattern, so even n are labels. In "A|*.a||" the parts are
    // "A", "*.a" and an empty one at n = 2, which is dropped before the loop ends.
    for (size_t at = 0, n = 0; at < sFilter.size(); ++n) {
        const size_t bar = sFilter.find('|', at);
        const std::string part = sFilter.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
        if (n % 2 == 0 && !part.empty())
            labels.push_back(part);
        if (bar == std::string::npos)
            break;
        at = bar + 1;
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Bitmap (*.bmp)", "jpeg  (*.jpg)", "gif  (*.gif)",
                                                "portable network graphics (*.png)", "TIFF (*.tif)"}));
}

} // namespace
