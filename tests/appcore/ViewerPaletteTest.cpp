// The viewer palette: the user's plot colours (or the defaults, stored for a user without any)
// in entries 10-87, the static colours at both ends, the halftone ramp between, and the 8-bit
// bitmap header over the same 256 entries.

#include "CoreFixture.h"

#include "appcore/ViewerPalette.h"
#include "plotting/UserDC.h"
#include "store/UserDefs.h"

#include <gtest/gtest.h>

#include <set>

namespace test {
namespace {

uint32_t U32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

class ViewerPalette : public CoreFixture {
protected:
    ViewerPalette() { StartCore(); }
    ~ViewerPalette() override { CUserDC::ResetColorTable(); }
    /// The palette matches the drawing context's colour table.
    void ExpectPaletteOfTheTable()
    {
        const CViewerPalette* p = core->GetViewerPalette();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->palVersion, 0x300);
        const auto& table = CUserDC::GetColorTable();
        const PaletteEntries halftone = HalftonePalette();
        for (int32_t i = 0; i < VIEWER_PALETTE_SIZE; ++i) {
            const SPaletteEntry& e = p->entries[size_t(i)];
            if (i >= FIRST_PLOT_ENTRY && i < FIRST_PLOT_ENTRY + NUM_PLOT_ENTRIES) {
                const uint32_t c = table[size_t(i - FIRST_PLOT_ENTRY)];
                EXPECT_EQ(e, (SPaletteEntry{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), PC_NOCOLLAPSE}))
                    << i;
            } else {
                EXPECT_EQ(e, halftone[size_t(i)]) << i;
            }
        }
        std::array<uint8_t, VIEWER_BITMAPINFO_SIZE> b{};
        EXPECT_EQ(core->GetViewerBitmapInfo(b.data()), b.data());
        EXPECT_EQ(U32(b.data()), 40u);
        EXPECT_EQ(U32(b.data() + 4), 0u);             // width
        EXPECT_EQ(U32(b.data() + 8), 0u);             // height
        EXPECT_EQ(U32(b.data() + 12), 1u | 8u << 16); // one plane, 8 bits
        EXPECT_EQ(U32(b.data() + 16), 0u);            // no compression
        EXPECT_EQ(U32(b.data() + 32), 256u);          // colours used
        EXPECT_EQ(U32(b.data() + 36), 0u);
        for (size_t i = 0; i < 256; ++i) {
            const SPaletteEntry& e = p->entries[i];
            EXPECT_EQ(U32(b.data() + 40 + 4 * i),
                      uint32_t(e.peBlue) | uint32_t(e.peGreen) << 8 | uint32_t(e.peRed) << 16)
                << i;
        }
    }
};

TEST(HalftonePalette, StaticColoursAtBothEndsAndNoEntryTwice)
{
    const PaletteEntries p = HalftonePalette();
    EXPECT_EQ(p[0], (SPaletteEntry{0, 0, 0, 0}));
    EXPECT_EQ(p[7], (SPaletteEntry{192, 192, 192, 0}));
    EXPECT_EQ(p[246], (SPaletteEntry{255, 251, 240, 0}));
    EXPECT_EQ(p[255], (SPaletteEntry{255, 255, 255, 0}));
    EXPECT_EQ(p[10], (SPaletteEntry{0, 0, 0, 0}));        // the cube's first corner
    EXPECT_EQ(p[225], (SPaletteEntry{255, 255, 255, 0})); // and its last
    std::set<uint32_t> ramp;
    for (size_t i = 226; i < 246; ++i) {
        EXPECT_TRUE(p[i].peRed == p[i].peGreen && p[i].peGreen == p[i].peBlue) << i;
        EXPECT_NE(p[i].peRed % 51, 0) << i;
        ramp.insert(p[i].peRed);
    }
    EXPECT_EQ(ramp.size(), 20u);
}

TEST_F(ViewerPalette, AUserWithoutColoursGetsTheDefaultsStored)
{
    EXPECT_EQ(core->GetViewerPalette(), nullptr);
    ASSERT_TRUE(core->LoginUser("Anna Berg"));
    CUserDC::ResetColorTable();
    const auto defaults = CUserDC::GetColorTable();
    const std::vector<uint32_t> stored = core->GetCurUserDefs()->GetVwColors();
    ASSERT_EQ(stored.size(), size_t(NUM_TABLE_COLORS));
    EXPECT_TRUE(std::equal(stored.begin(), stored.end(), defaults.begin()));
    EXPECT_EQ(stored[86], 0x000000u);
    EXPECT_EQ(stored[87], 0xFFFFFFu);
    ExpectPaletteOfTheTable();
    core->DeleteViewerPalette();
    EXPECT_EQ(core->GetViewerPalette(), nullptr);
}

TEST_F(ViewerPalette, StoredColoursFillTheTableAndItsPlotEntries)
{
    ASSERT_TRUE(core->LoginUser("Anna Berg"));
    struct Case {
        const char* what;
        std::vector<uint32_t> block;
        bool bDefaults;
    };
    std::vector<uint32_t> own(NUM_TABLE_COLORS);
    for (size_t i = 0; i < own.size(); ++i)
        own[i] = 0x00102030u + uint32_t(i) * 0x010101u;
    std::vector<uint32_t> marked = own;
    marked[0] = COLORS_NOT_STORED;
    const std::vector<uint32_t> shortBlock(own.begin(), own.begin() + 10);
    for (const Case& c : {Case{"own", own, false}, Case{"marked as not stored", marked, true},
                          Case{"ten only", shortBlock, false}}) {
        SCOPED_TRACE(c.what);
        CUserDC::GetColorTable().fill(0x00ABCDEFu);
        core->GetCurUserDefs()->SetVwColors(c.block.data(), int32_t(c.block.size()));
        core->SetupViewerPalette(true);
        const auto& table = CUserDC::GetColorTable();
        CUserDC::ResetColorTable();
        const auto defaults = CUserDC::GetColorTable();
        core->SetupViewerPalette(true); // the same again, from the same store
        for (size_t i = 0; i < 86; ++i) {
            const bool bOwn = !c.bDefaults && i < c.block.size();
            EXPECT_EQ(table[i], bOwn ? c.block[i] : defaults[i]) << i;
        }
        EXPECT_EQ(table[86], 0x000000u); // whatever was stored there
        EXPECT_EQ(table[87], 0xFFFFFFu);
        ExpectPaletteOfTheTable();
    }
    // Without reloading the table stays as it is.
    CUserDC::GetColorTable()[3] = 0x00FF8000u;
    core->SetupViewerPalette(false);
    EXPECT_EQ(core->GetViewerPalette()->entries[13], (SPaletteEntry{255, 128, 0, PC_NOCOLLAPSE}));
}

} // namespace
} // namespace test
