#include "ui/editor/GridWnd.h"

#include "support/ui/UiTest.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace test {
namespace {

// A cell text read with a line break (a level of a spreadsheet cell) stays on one line inside its
// cell: nothing is drawn below the cell, and it is measured as the one line it shows.
TEST(GridSurface, ATextWithALineBreakStaysInsideItsCell)
{
    const int w = 200, h = 80;
    wxBitmap bmp(w, h, 24);
    wxMemoryDC dc(bmp);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const SGridFonts fonts = SGridFonts::ForWindow(nullptr);
    CDCGridSurface s(dc, fonts);
    EXPECT_EQ(s.TextWidth("two\nlines", EGridFont::Cell), s.TextWidth("two lines", EGridFont::Cell));
    const SGridRect cell{2, 0, w - 2, 18};
    s.DrawText("two\nlines", cell, EGridAlign::Left, EGridFont::Cell, {0, 0, 0});
    dc.SelectObject(wxNullBitmap);
    const wxImage img = bmp.ConvertToImage();
    int inked = 0, below = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (img.GetRed(x, y) + img.GetGreen(x, y) + img.GetBlue(x, y) < 3 * 128)
                ++(y < cell.bottom ? inked : below);
    EXPECT_GT(inked, 0);
    EXPECT_EQ(below, 0) << "the second line was drawn under the cell";
}

} // namespace
} // namespace test
