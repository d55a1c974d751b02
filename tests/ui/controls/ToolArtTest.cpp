// The pictures of the tool-bar buttons: each command of the table has its own drawn picture and a
// tool tip, the standard ones take the icon theme's picture, and without a theme the drawn ones
// stand in.

#include "ui/controls/ToolArt.h"

#include "support/ui/UiTest.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <set>
#include <string>
#include <vector>

namespace test {
namespace {

/// The picture's pixels with their alpha, as one string to compare.
std::string Pixels(const wxBitmap& b)
{
    const wxImage img = b.ConvertToImage();
    std::string s(reinterpret_cast<const char*>(img.GetData()), size_t(img.GetWidth()) * img.GetHeight() * 3);
    if (img.HasAlpha())
        s.append(reinterpret_cast<const char*>(img.GetAlpha()), size_t(img.GetWidth()) * img.GetHeight());
    return s;
}

/// The number of pixels that are not transparent.
int OpaquePixels(const wxBitmap& b)
{
    const wxImage img = b.ConvertToImage();
    int n = 0;
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x)
            n += !img.HasAlpha() || img.GetAlpha(x, y) > 40;
    return n;
}

class ToolArtTest : public testing::Test {
protected:
    ~ToolArtTest() override { toolart::SetUseIconTheme(true); }
};

TEST_F(ToolArtTest, EveryCommandHasItsOwnDrawnPictureAndATip)
{
    const std::vector<int32_t> ids = toolart::KnownCommands();
    ASSERT_GE(ids.size(), 50u);
    std::set<std::string> pictures, tips;
    for (const int32_t id : ids) {
        SCOPED_TRACE(id);
        const wxBitmap b = toolart::DrawnToolBitmap(id);
        ASSERT_TRUE(b.IsOk());
        EXPECT_EQ(b.GetSize(), wxSize(toolart::kToolSize, toolart::kToolSize));
        // A picture, neither empty nor a filled square.
        const int opaque = OpaquePixels(b);
        EXPECT_GT(opaque, 12);
        EXPECT_LT(opaque, toolart::kToolSize * toolart::kToolSize);
        EXPECT_TRUE(pictures.insert(Pixels(b)).second) << "the same picture as another command";
        const std::string tip = toolart::ToolTipText(id);
        EXPECT_GT(tip.size(), 2u);
        EXPECT_TRUE(tips.insert(tip).second) << tip;
    }
    EXPECT_FALSE(toolart::DrawnToolBitmap(12345).IsOk());
    EXPECT_EQ(toolart::ToolTipText(12345), "");
    // An unknown command still gets a picture of the right size.
    EXPECT_EQ(toolart::ToolBitmap(12345).GetSize(), wxSize(toolart::kToolSize, toolart::kToolSize));
}

TEST_F(ToolArtTest, StandardCommandsTakeTheThemeAndFallBackToTheDrawnPicture)
{
    // New, open, save, cut, copy, paste, print, preview, undo, redo, help, find.
    for (const int32_t id :
         {56201, 56203, 56206, 56290, 56291, 56292, 56232, 56233, 39035, 39022, 57666, 39103}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(toolart::ThemeArtId(id).empty());
        const wxBitmap themed = toolart::ToolBitmap(id);
        ASSERT_TRUE(themed.IsOk());
        EXPECT_EQ(themed.GetSize(), wxSize(toolart::kToolSize, toolart::kToolSize));
        EXPECT_GT(OpaquePixels(themed), 12);
        toolart::SetUseIconTheme(false);
        EXPECT_EQ(Pixels(toolart::ToolBitmap(id)), Pixels(toolart::DrawnToolBitmap(id)));
        toolart::SetUseIconTheme(true);
    }
    // The program's own commands are always drawn.
    for (const int32_t id : {39008, 42514, 42814}) {
        EXPECT_TRUE(toolart::ThemeArtId(id).empty());
        EXPECT_EQ(Pixels(toolart::ToolBitmap(id)), Pixels(toolart::DrawnToolBitmap(id)));
    }
}

TEST_F(ToolArtTest, ThePicturesOnScreen)
{
    // Each drawn picture three times its size, the theme's beside it where there is one.
    auto* f = new wxFrame(nullptr, wxID_ANY, "Tool pictures", wxPoint(0, 0), wxSize(1200, 700));
    auto* grid = new wxFlexGridSizer(8, 6, 12);
    const auto big = [](const wxBitmap& b) {
        return wxBitmap(b.ConvertToImage().Scale(3 * toolart::kToolSize, 3 * toolart::kToolSize));
    };
    for (const int32_t id : toolart::KnownCommands()) {
        auto* cell = new wxBoxSizer(wxHORIZONTAL);
        cell->Add(new wxStaticBitmap(f, wxID_ANY, big(toolart::DrawnToolBitmap(id))));
        cell->Add(new wxStaticBitmap(f, wxID_ANY, toolart::ToolBitmap(id)), 0, wxLEFT | wxALIGN_BOTTOM, 4);
        auto* box = new wxBoxSizer(wxVERTICAL);
        box->Add(cell);
        box->Add(new wxStaticText(f, wxID_ANY, wxString::FromUTF8(toolart::ToolTipText(id))));
        grid->Add(box);
    }
    f->SetBackgroundColour(*wxWHITE);
    f->SetSizer(grid);
    f->Show();
    PumpEvents();
    EXPECT_FALSE(SaveScreenshot("tool-pictures").empty());
    f->Destroy();
    PumpEvents();
}

} // namespace
} // namespace test
