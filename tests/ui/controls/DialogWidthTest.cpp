// Dialogs as wide as their titles: a dialog whose content is narrower than its title grows to the
// title's width with the frame's buttons as it is shown; a wide dialog keeps its size.

#include "ui/controls/DialogWidth.h"

#include "support/ui/UiTest.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/sizer.h>

namespace test {
namespace {

TEST(DialogWidth, ADialogGrowsToItsTitleAsItIsShown)
{
    const char* titles[] = {"Standard Normal Variate", "Savitzky Golay Derivatives",
                            "Multiplicative Scatter Correction", "Center and scale"};
    for (const char* title : titles) {
        SCOPED_TRACE(title);
        wxDialog dlg(nullptr, wxID_ANY, title);
        auto* s = new wxBoxSizer(wxVERTICAL);
        s->Add(new wxButton(&dlg, wxID_OK, "OK"), 0, wxALL, 4);
        dlg.SetSizerAndFit(s);
        const int need = TitleFrameWidth(title, &dlg);
        ASSERT_LT(dlg.GetSize().x, need) << "the content alone is narrower than the title";
        dlg.Show();
        PumpEvents();
        EXPECT_GE(dlg.GetSize().x, need);
        EXPECT_GE(dlg.GetMinSize().x, need);
        // The title's text alone is the smaller part of the width.
        EXPECT_GT(need, dlg.GetTextExtent(title).x);
        if (title == titles[1]) {
            EXPECT_FALSE(SaveScreenshot("dialog-width-long-title").empty());
        }
        dlg.Hide();
    }
}

TEST(DialogWidth, AWideDialogKeepsItsSize)
{
    wxDialog dlg(nullptr, wxID_ANY, "Go");
    dlg.SetSize(wxSize(600, 200));
    dlg.Show();
    PumpEvents();
    EXPECT_EQ(dlg.GetSize().x, 600);
    dlg.Hide();
}

} // namespace
} // namespace test
