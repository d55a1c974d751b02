#include "appcore/ColorSchemes.h"

#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>

namespace test {
namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

/// The output of the independent reader of the file format (Python's struct module).
std::string PythonRead(const std::string& path)
{
    const std::string cmd =
        "python3 " + std::string(VELTRANE_SOURCE_DIR) + "/tests/appcore/read_vschemes.py '" + path + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> p(::popen(cmd.c_str(), "r"), ::pclose);
    std::string out;
    char buf[512];
    while (p && std::fgets(buf, sizeof buf, p.get()))
        out += buf;
    return out;
}

UserColorTable TableOf(uint32_t base)
{
    UserColorTable t{};
    for (size_t i = 0; i < t.size(); ++i)
        t[i] = PaletteRGB(uint32_t(i), uint32_t(base & 0xFF), 7);
    return t;
}

class ColorSchemesTest : public testing::Test {
protected:
    TempDir tmp;
    ScriptedHooks hooks;
    std::string File() const { return tmp.path().string() + "/VSCHEMES.COL"; }
};

TEST_F(ColorSchemesTest, WithoutAFileTheDialogOffersTheBlankRowAndTheThreeBuiltInSchemes)
{
    CViewerColorDlgModel dlg(TableOf(0), File());
    EXPECT_EQ(dlg.SchemeRows(),
              (std::vector<std::string>{"     ", "Default (Black Background)", "Default (White Background)",
                                        "Default (Greytones)"}));
    const auto& s = dlg.GetSchemes().GetSchemes();
    // Spot checks against the published table: slot, black, white, grey.
    EXPECT_EQ(s[0]->GetColors()[10], PaletteRGB(192, 220, 192));
    EXPECT_EQ(s[1]->GetColors()[29], PaletteRGB(5, 25, 255));
    EXPECT_EQ(s[2]->GetColors()[36], PaletteRGB(210, 210, 210));
    EXPECT_EQ(s[0]->GetColors()[0], PaletteRGB(0, 0, 0));
    EXPECT_EQ(s[1]->GetColors()[0], PaletteRGB(255, 255, 255));
    // Built-in schemes cannot be deleted.
    dlg.SelectScheme(2);
    EXPECT_FALSE(dlg.IsDeleteEnabled());
    EXPECT_EQ(dlg.CurrentColors(), s[1]->GetColors());
}

TEST_F(ColorSchemesTest, OkWritesTheFileTheFormatDescribes)
{
    CViewerColorDlgModel dlg(TableOf(0), File());
    UserColorTable table = TableOf(0);
    dlg.Apply(table);
    // Three schemes: the first with the full class record, the others with the tag 0x8003.
    EXPECT_EQ(PythonRead(File()),
              "type Viewer Color Schemes version 1 count 3\n"
              "scheme new-class Default (Black Background) builtin 1 slot0 02000000 slot42 02a4a0a0\n"
              "scheme 0x8003 Default (White Background) builtin 1 slot0 02ffffff slot42 02a4a0a0\n"
              "scheme 0x8003 Default (Greytones) builtin 1 slot0 02ffffff slot42 02a0a0a0\n"
              "end\n");
    // What was written reads back, and a saved user scheme with it.
    CViewerColorDlgModel again(table, File());
    ASSERT_TRUE(again.SaveSchemeAs("Mine"));
    EXPECT_TRUE(again.IsDeleteEnabled());
    again.Apply(table);
    CViewerColorSchemes read;
    read.LoadFromFile(File());
    ASSERT_EQ(read.GetSchemes().size(), 4u);
    EXPECT_EQ(read.GetSchemes()[3]->GetName(), "Mine");
    EXPECT_FALSE(read.GetSchemes()[3]->IsBuiltIn());
    EXPECT_EQ(read.GetSchemes()[3]->GetColors()[5], table[5]);
}

TEST_F(ColorSchemesTest, AForeignTooNewOrDamagedFileFallsBackToTheBuiltInSchemes)
{
    CViewerColorSchemes::BuiltIn().SaveToFile(File());
    const std::string good = ReadAll(File());
    // Field offsets: 2+2+2+9 class record, then the type string (1 + 20 bytes), then the version.
    const size_t typeAt = 15, versionAt = 36, countAt = 40 + 6 + 19;
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string otherType = good;
    otherType.replace(typeAt + 1, 6, "Plot C");
    std::string version2 = good;
    version2[versionAt] = 2;
    std::string bigCount = good;
    bigCount[countAt] = char(0xFE);
    bigCount[countAt + 1] = char(0x7F);
    std::string badTag = good;
    badTag[countAt + 2 + 2 + 2 + 2 + 12 + 43 * 4 + 1 + 26 + 4] = 0x05;
    const Case cases[] = {
        {"empty", ""},
        {"another type", otherType},
        {"version 2", version2},
        {"a count beyond the bytes left", bigCount},
        {"cut in a scheme", good.substr(0, good.size() - 100)},
        {"a bad class tag", badTag},
    };
    for (const Case& k : cases) {
        WriteAll(File(), k.bytes);
        CViewerColorSchemes strict;
        EXPECT_ANY_THROW(strict.LoadFromFile(File())) << k.name;
        const CViewerColorSchemes s = CViewerColorSchemes::LoadOrBuiltIn(File());
        ASSERT_EQ(s.GetSchemes().size(), 3u) << k.name;
        EXPECT_EQ(s.GetSchemes()[2]->GetName(), "Default (Greytones)") << k.name;
        EXPECT_TRUE(s.GetSchemes()[0]->IsBuiltIn());
    }
    // A failed save leaves the file as it was and the caller's table unchanged.
    WriteAll(File(), good);
    CViewerColorDlgModel dlg(TableOf(0), tmp.path().string() + "/missing-folder/VSCHEMES.COL");
    UserColorTable table = TableOf(9);
    dlg.SelectItem(3);
    dlg.ChooseColor(0);
    EXPECT_ANY_THROW(dlg.Apply(table));
    EXPECT_EQ(table, TableOf(9));
}

TEST_F(ColorSchemesTest, TheDialogTracksDevicesSchemesItemsAndColours)
{
    CViewerColorDlgModel dlg(TableOf(0), File());
    // A scheme on the screen, then the printer, then back: the screen's row comes back.
    dlg.SelectScheme(3);
    dlg.SelectDevice(1);
    EXPECT_EQ(dlg.GetSchemeRow(), 0);
    dlg.SelectDevice(0);
    EXPECT_EQ(dlg.GetSchemeRow(), 3);
    // An item whose colour is a basic one selects its row; another shows as the custom row.
    dlg.SelectItem(0); // greytones background: white, basic row 1
    EXPECT_EQ(dlg.GetColorRow(), 1);
    dlg.SelectItem(2); // 50,50,50
    EXPECT_EQ(dlg.GetColorRow(), CViewerColorDlgModel::ROW_CUSTOM);
    EXPECT_EQ(dlg.BasicColors()[20], PaletteRGB(50, 50, 50));
    // " Other..." cancelled changes nothing; a colour chosen moves the scheme row back to blank.
    EXPECT_FALSE(dlg.ChooseColor(CViewerColorDlgModel::ROW_OTHER));
    EXPECT_EQ(dlg.GetSchemeRow(), 3);
    EXPECT_TRUE(dlg.ChooseColor(CViewerColorDlgModel::ROW_OTHER, 0x00123456u));
    EXPECT_EQ(dlg.CurrentColors()[2], 0x02123456u);
    EXPECT_EQ(dlg.GetSchemeRow(), 0);
    EXPECT_FALSE(dlg.IsDeleteEnabled());
    // Save As proposes nothing for the blank row, refuses an empty name, then deletes cleanly.
    EXPECT_EQ(dlg.ProposedSchemeName(), "");
    EXPECT_FALSE(dlg.SaveSchemeAs(""));
    EXPECT_EQ(hooks.boxes.back().text, "Please enter a name for the Scheme!");
    ASSERT_TRUE(dlg.SaveSchemeAs("Mine"));
    EXPECT_EQ(dlg.GetSchemeRow(), 4);
    EXPECT_EQ(dlg.ProposedSchemeName(), "Mine");
    dlg.DeleteScheme();
    EXPECT_EQ(dlg.SchemeRows().size(), 4u);
    EXPECT_EQ(dlg.GetSchemeRow(), 0);
    // OK writes both devices and keeps black and white.
    UserColorTable table = TableOf(0);
    table[86] = 1;
    table[87] = 2;
    dlg.Apply(table);
    EXPECT_EQ(table[2], 0x02123456u);
    EXPECT_EQ(table[43], TableOf(0)[43]);
    EXPECT_EQ(table[86], 1u);
    EXPECT_EQ(table[87], 2u);
}

} // namespace
} // namespace test
