// The dialogs' pictures: each number the plot kinds and the dialogs ask for has a picture of its
// size and depth; the colour scheme's sample draws all 43 slots, and recolouring its first 43
// colour-table entries gives each slot's pixels the scheme's colour and no other pixel.

#include "viewing/DlgPictures.h"
#include "plotting/PlotTypes.h"
#include "store/SubOpt.h"
#include "support/ScriptedHooks.h"
#include "viewing/DlgBitmap.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

TEST(DlgPictures, EveryPictureTheDialogsAskForHasItsSizeAndDepth)
{
    test::ScriptedHooks hooks;
    // The plot pictures, small and large, of every plot kind and layout.
    std::set<int32_t> small, large;
    for (int32_t t :
         {PT_1V, PT_2V, PT_3V, PT_HIS, PT_MAT, PT_CND, PT_PWD, PT_MNS, PT_BOX, PT_CONTOUR_CUBE, PT_TABLE})
        for (int32_t l : {int32_t(0), int32_t(PL_1V_CURVE), int32_t(PL_1V_BARS), int32_t(PL_1V_ACC_BARS),
                          int32_t(PL_1V_SYMBOLS), int32_t(PL_MAT_MAP), int32_t(PL_MAT_CONTOUR),
                          int32_t(PL_MAT_LANDSCAPE), int32_t(PL_MAT_BARS)}) {
            if (const int32_t s = CDlgBitmap::GetID(t, l, false); s > 0)
                small.insert(s);
            if (const int32_t g = CDlgBitmap::GetID(t, l, true); g > 0)
                large.insert(g);
        }
    EXPECT_EQ(small.size(), 12u);
    EXPECT_EQ(large.size(), 13u);
    struct SWant {
        int32_t w, h, bits;
    };
    std::map<int32_t, SWant> want;
    for (int32_t id : small)
        want[id] = {74, 55, 4};
    for (int32_t id : large)
        want[id] = {148, 110, 4};
    want[IDB_VIEWPOINT] = {148, 110, 4};
    want[IDB_COLOR_SCHEME] = {360, 244, 8};
    want[IDB_PREVIEW_SCREEN] = {187, 160, 4};
    want[IDB_PREVIEW_MASK] = {187, 160, 1};
    for (const auto& [id, w] : want) {
        SCOPED_TRACE(id);
        const SDlgPictureFormat f = DlgPictureFormat(id);
        EXPECT_EQ(f.nWidth, w.w);
        EXPECT_EQ(f.nHeight, w.h);
        EXPECT_EQ(f.nBitCount, w.bits);
        CDlgBitmap pic;
        ASSERT_TRUE(pic.LoadPicture(id, 0, false));
        EXPECT_EQ(pic.GetWidth(), w.w);
        EXPECT_EQ(pic.GetHeight(), w.h);
        EXPECT_EQ(pic.GetBitCount(), w.bits);
        // Something is drawn: more than one colour.
        const std::vector<uint8_t> rgb = pic.RGBPixels();
        ASSERT_EQ(rgb.size(), size_t(w.w) * size_t(w.h) * 3);
        std::set<uint32_t> colours;
        for (size_t i = 0; i < rgb.size(); i += 3)
            colours.insert(uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2]);
        EXPECT_GE(colours.size(), 2u);
    }
    // Pictures of different plot kinds differ.
    CDlgBitmap a, b;
    ASSERT_TRUE(a.LoadPicture(CDlgBitmap::GetID(PT_2V, 0, false), 0, false));
    ASSERT_TRUE(b.LoadPicture(CDlgBitmap::GetID(PT_HIS, 0, false), 0, false));
    EXPECT_NE(a.RGBPixels(), b.RGBPixels());
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();

    // No picture for 0 (a matrix plot without one) and no word; another unknown number is the
    // reported check.
    CDlgBitmap none;
    EXPECT_FALSE(none.LoadPicture(0, 0, false));
    EXPECT_TRUE(hooks.internalErrors.empty());
    hooks.SetContinueOnInternalError(true);
    EXPECT_FALSE(none.LoadPicture(4711, 0, false));
    ASSERT_EQ(hooks.internalErrors.size(), 1u);
    EXPECT_NE(hooks.internalErrors[0].find("CDlgBitmap::Initialize 1"), std::string::npos);
}

TEST(DlgPictures, TheSchemeSampleShowsEachOfThe43SlotsInTheSchemesColour)
{
    test::ScriptedHooks hooks;
    CDlgBitmap pic;
    ASSERT_TRUE(pic.LoadPicture(IDB_COLOR_SCHEME, 0, true));
    // A scheme of 43 colours that no entry of the picture holds: slot k is (k, 200, 255 - k).
    std::vector<SBitmapColour> scheme;
    for (int32_t k = 0; k < kSchemeColours; ++k)
        scheme.push_back({uint8_t(k), 200, uint8_t(255 - k), 0});
    const std::vector<uint8_t> before = pic.RGBPixels();
    pic.ChangePalette(scheme.data(), 0, uint32_t(kSchemeColours));
    const std::vector<uint8_t> after = pic.RGBPixels();
    ASSERT_EQ(before.size(), after.size());
    std::map<int32_t, int32_t> count;
    size_t nUnchanged = 0;
    for (size_t i = 0; i < after.size(); i += 3) {
        if (after[i + 1] == 200 && after[i] + after[i + 2] == 255)
            ++count[after[i]];
        else if (after[i] == before[i] && after[i + 1] == before[i + 1] && after[i + 2] == before[i + 2])
            ++nUnchanged;
    }
    // Every pixel is one of the scheme's slots, and each slot has pixels of its own: background,
    // foreground, the thirty curves, the five steps of the colour scale and the six sample kinds.
    EXPECT_EQ(nUnchanged, 0u);
    for (int32_t k = 0; k < kSchemeColours; ++k)
        EXPECT_GE(count[k], k == 0 ? 10000 : 30) << "slot " << k;
    // The entries after the scheme's keep their colours.
    EXPECT_EQ(pic.GetPalette()[43].red, 0);
    EXPECT_EQ(pic.GetPalette()[42].green, 200);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST(DlgPictures, TheMonitorsMaskCoversTheMonitorAndNothingElse)
{
    CDlgBitmap monitor, mask;
    ASSERT_TRUE(monitor.LoadPicture(IDB_PREVIEW_SCREEN, 0, false));
    ASSERT_TRUE(mask.LoadPicture(IDB_PREVIEW_MASK, 0, false));
    // The screen, where the plot picture goes at 19 pixels, is black and inside the mask; the
    // corners of the case are outside.
    EXPECT_EQ(monitor.PixelColour(19, 19), (std::array<uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(monitor.PixelColour(19 + 147, 19 + 109), (std::array<uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(mask.PixelColour(90, 70), (std::array<uint8_t, 3>{255, 255, 255}));
    EXPECT_EQ(mask.PixelColour(0, 0), (std::array<uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(mask.PixelColour(4, 4), (std::array<uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(mask.PixelColour(186, 159), (std::array<uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(mask.PixelColour(93, 150), (std::array<uint8_t, 3>{255, 255, 255})) << "the foot";
}

} // namespace
