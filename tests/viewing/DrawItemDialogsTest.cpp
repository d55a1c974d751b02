// The text and line property dialogs through their models: radios from the flags and back, the
// face by its beginning, the colour buttons, and the style and width rules of a line.

#include "viewing/DrawItemDialogs.h"
#include "plotting/UserDC.h"

#include <gtest/gtest.h>

TEST(LineProperties, StyledLinesComeBackOnePixelWide)
{
    for (int32_t nStyle : {1, 2, 3, 4}) {
        // The initialisers are colour, style and width, as the results below show: a styled line
        // asked for at width 5 comes back 1 wide with its colour 4 kept.
        CLinePropertiesModel m(SLineProps{4, nStyle, 5});
        EXPECT_EQ(m.StyleIndex(), nStyle);
        EXPECT_EQ(m.WidthText(), "1");
        EXPECT_FALSE(m.WidthEnabled());
        // The style list stays usable while the width is locked, since going back to style 0 is
        // what unlocks the width again.
        EXPECT_TRUE(m.StyleEnabled());
        std::string sMsg;
        ASSERT_TRUE(m.Ok(sMsg));
        EXPECT_EQ(m.Result().nWidth, 1) << nStyle;
        EXPECT_EQ(m.Result().nStyle, nStyle);
        EXPECT_EQ(m.Result().nColor, 4);
    }
    // A solid line keeps its width; choosing a style afterwards makes it 1 wide.
    CLinePropertiesModel m(SLineProps{0, 0, 3});
    EXPECT_EQ(m.WidthText(), "3");
    EXPECT_TRUE(m.WidthEnabled());
    EXPECT_FALSE(m.StyleEnabled());
    m.TypeWidth("1");
    EXPECT_TRUE(m.StyleEnabled());
    m.SelectStyle(2);
    EXPECT_EQ(m.WidthText(), "1");
    m.SelectStyle(0);
    EXPECT_TRUE(m.WidthEnabled());
}

TEST(LineProperties, TypingAWidthOfTwoWhileDashedMakesTheLineSolid)
{
    CLinePropertiesModel m(SLineProps{0, 1, 1});
    ASSERT_EQ(m.StyleIndex(), 1);
    // The width field is disabled for a styled line, yet a width reaching the model still wins:
    // the style falls back to 0 and the 2 is kept.
    m.TypeWidth("2");
    EXPECT_EQ(m.StyleIndex(), 0);
    EXPECT_FALSE(m.StyleEnabled());
    std::string sMsg;
    ASSERT_TRUE(m.Ok(sMsg));
    EXPECT_EQ(m.Result().nStyle, 0);
    EXPECT_EQ(m.Result().nWidth, 2);
}

TEST(LineProperties, WidthsOutsideOneToTwentyAreRefused)
{
    struct SCase {
        const char* text;
        bool bOk;
    };
    // Both limits are inclusive. Blanks around the number are ignored, while "2x" is refused as a
    // whole and not read as 2.
    const SCase cases[] = {{"0", false},  {"21", false}, {"1", true},   {"20", true},
                           {" 7 ", true}, {"", false},   {"2x", false}, {"-3", false}};
    for (const SCase& c : cases) {
        // Each case starts from width 1, so a refused text that leaked into the result would show
        // up as a different width.
        CLinePropertiesModel m(SLineProps{0, 0, 1});
        m.TypeWidth(c.text);
        std::string sMsg;
        EXPECT_EQ(m.Ok(sMsg), c.bOk) << c.text;
        if (!c.bOk) {
            EXPECT_FALSE(sMsg.empty()) << c.text;
            // A refusal keeps the values the dialog came with.
            EXPECT_EQ(m.Result().nWidth, 1) << c.text;
        }
    }
    CLinePropertiesModel m(SLineProps{0, 0, 1});
    m.TypeWidth("21");
    std::string sMsg;
    m.Ok(sMsg);
    EXPECT_EQ(sMsg, "Please enter an integer between 1 and 20.");
}

TEST(TextProperties, RadiosFollowTheFlagsAndGoBack)
{
    struct SCase {
        int32_t nStep, nAlign;
        int32_t size, h, v;
    };
    // The size radio is the step plus one, so -1, 0 and 1 give 0, 1 and 2. The third row joins two
    // flags, which must come back together from two separate radio groups.
    const SCase cases[] = {
        {0, 0, 1, 0, 0},
        {-1, DRAW_ALIGN_RIGHT, 0, 2, 0},
        {1, DRAW_ALIGN_HCENTER | DRAW_ALIGN_BOTTOM, 2, 1, 2},
        {1, DRAW_ALIGN_VCENTER, 2, 0, 1},
    };
    for (const SCase& c : cases) {
        CTextPropertiesModel m(STextProps{"peak", c.nStep, c.nAlign, 7, "Arial"});
        EXPECT_EQ(m.SizeRadio(), c.size);
        EXPECT_EQ(m.HAlignRadio(), c.h);
        EXPECT_EQ(m.VAlignRadio(), c.v);
        const STextProps r = m.Result();
        EXPECT_EQ(r.nSizeStep, c.nStep);
        EXPECT_EQ(r.nAlign, c.nAlign);
        EXPECT_EQ(r.nColor, 7);
        EXPECT_EQ(r.sText, "peak");
    }
    CTextPropertiesModel m(STextProps{});
    // The test depends on 300 characters being more than the limit; the text is cut, not refused.
    m.SetText(std::string(300, 'a'));
    EXPECT_EQ(m.Text().size(), kMaxDrawTextLength);
    m.SetColor(42);
    EXPECT_EQ(m.Result().nColor, 42);
}

TEST(TextProperties, TheFaceIsFoundByItsBeginningElseTheFirstFamily)
{
    const std::vector<std::string> families = {"DejaVu Sans", "Liberation Serif", "Arial Narrow"};
    struct SCase {
        const char* face;
        int32_t index;
    };
    // The comparison ignores case, so "arial" finds "Arial Narrow". "Helvetica" matches nothing
    // and falls back to index 0.
    const SCase cases[] = {{"arial", 2}, {"Liberation", 1}, {"Helvetica", 0}, {"", 0}};
    for (const SCase& c : cases) {
        CTextPropertiesModel m(STextProps{"x", 0, 0, 0, c.face});
        m.SetFamilies(families);
        EXPECT_EQ(m.FamilyIndex(), c.index) << c.face;
        // The result carries the full name of the family found, not the beginning that was passed
        // in.
        EXPECT_EQ(m.Result().sFace, families[static_cast<size_t>(c.index)]) << c.face;
    }
    // Without families the face stays.
    CTextPropertiesModel m(STextProps{"x", 0, 0, 0, "Arial"});
    m.SetFamilies({});
    EXPECT_EQ(m.FamilyIndex(), -1);
    EXPECT_EQ(m.Result().sFace, "Arial");
}

TEST(DrawItemColors, FortyThreeButtonsOfTheScreenScheme)
{
    const std::vector<PlotColor> c = DrawItemColors();
    ASSERT_EQ(c.size(), 43u);
    // The list above was fetched before this scope opened, so it must hold the screen colours
    // without help from the caller.
    COutDeviceScope device(ODEV_SCREEN);
    for (int32_t i : {0, 1, 42})
        EXPECT_EQ(c[static_cast<size_t>(i)], CUserDC::GetSchemeColor(i));
}
