// The result viewer's Window > Go To and Copy To, walked through the menu bar a person sees: each
// item shows the picture of its pane beside its number, Go To's active pane has the dot (also
// after Go To moved it, without the menu open), the highlighted item is drawn in the highlight
// colours, and the opened menus show the pictures on the screen.

#include "ShellFixture.h"

#include "../viewer/PaneMenuPictures.h"
#include "../viewer/PictureOnScreen.h"

#include "appcore/ProgramClasses.h"
#include "plotting/SubView.h"
#include "support/ui/UserWalk.h"
#include "ui/viewer/ViewerWindows.h"

#include <gtest/gtest.h>
#include <wx/docmdi.h>
#include <wx/gdicmn.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <string>

namespace test {
namespace {

class PaneMenusShellTest : public ShellFixture {
protected:
    // The predefined plots, as the program has them: the overview fills the quarters.
    PaneMenusShellTest() { RegisterProgramClasses(); }
    wxMenuItem* Item(const char* sMenu, int32_t nPane)
    {
        std::string sWhy;
        wxMenuItem* item = FindMenuPath(*frame, {"Window", sMenu, std::to_string(nPane)}, &sWhy);
        EXPECT_NE(item, nullptr) << sWhy;
        return item;
    }
    wxImage Picture(const char* sMenu, int32_t nPane)
    {
        wxMenuItem* item = Item(sMenu, nPane);
        return item ? item->GetBitmap().ConvertToImage() : wxImage();
    }
    /// Every item of the popup shows its pane's quarters, the one of `nDot` (1-7, 0 none) with the
    /// dot, the one of `nSelected` in the highlight colours, the one of `nGreyed` in grey.
    void ExpectPictures(const char* sMenu, int32_t nDot, int32_t nSelected = 0, int32_t nGreyed = 0)
    {
        for (int32_t n = 1; n <= 7; ++n) {
            SCOPED_TRACE(std::string(sMenu) + " " + std::to_string(n));
            wxMenuItem* item = Item(sMenu, n);
            ASSERT_NE(item, nullptr);
            EXPECT_FALSE(item->IsCheckable());
            const EPaneItemLook look = n == nSelected ? EPaneItemLook::Selected
                                       : n == nGreyed ? EPaneItemLook::Greyed
                                                      : EPaneItemLook::Normal;
            const std::string want = (n == nDot ? "dot " : "") + std::string(kPaneQuarters[n - 1]);
            EXPECT_EQ(PanePictureText(item->GetBitmap().ConvertToImage(), look), want);
        }
    }
    CViewerWxView* View() const
    {
        auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
        return child ? dynamic_cast<CViewerWxView*>(child->GetView()) : nullptr;
    }
    int32_t ActivePane() const { return View() ? View()->GetSplit()->GetUtil().ActivePane() : -1; }
    void CloseMenus()
    {
        wxUIActionSimulator sim;
        for (int i = 0; i < 2; ++i) {
            sim.Char(WXK_ESCAPE);
            PumpEvents(3);
        }
    }
};

TEST_F(PaneMenusShellTest, GoToAndCopyToShowEachPanesPictureAndGoToTheActivePanesDot)
{
    ASSERT_EQ(wxGetDisplayPPI(), wxSize(96, 96)) << "the pictures are read at 96 pixels per inch";
    ASSERT_NE(core->NewViewerDocument(SmallPca(), "pca"), nullptr);
    PumpEvents(10);
    // A click on the overview's scores in the upper left quarter.
    ASSERT_NE(View(), nullptr);
    ASSERT_TRUE(View()->GetSplit()->GetUtil().GetSubView(3)->HasPlot());
    ASSERT_TRUE(Click(*View()->GetSplit()->GetPaneWnd(3)));
    PumpEvents(5);
    ASSERT_EQ(ActivePane(), 3);
    // The dot moved with the active pane while the menu was shut.
    ExpectPictures("Go To", 4);

    // Opened by the keyboard, the first item is highlighted.
    ASSERT_TRUE(ChooseMenu(*frame, {"Window", "Go To"}));
    ExpectPictures("Go To", 4, 1);
    const std::string shot = SaveScreenshot("shell-window-goto-pictures");
    ASSERT_FALSE(shot.empty());
    const wxImage screen = LoadScreenshot(shot);
    for (int32_t n : {1, 2, 4, 7})
        EXPECT_NE(FindPictureOnScreen(screen, Picture("Go To", n)), wxPoint(-1, -1))
            << "the picture of Go To " << n << " is not on the screen";
    wxUIActionSimulator().Char(WXK_DOWN);
    PumpEvents(5);
    ExpectPictures("Go To", 4, 2);
    CloseMenus();

    // Copy To: the same pictures without a dot, the active pane's greyed.
    ASSERT_TRUE(ChooseMenu(*frame, {"Window", "Copy To"}));
    ExpectPictures("Copy To", 0, 1, 4);
    const std::string copyShot = SaveScreenshot("shell-window-copyto-pictures");
    ASSERT_FALSE(copyShot.empty());
    const wxImage copyScreen = LoadScreenshot(copyShot);
    for (int32_t n : {4, 5})
        EXPECT_NE(FindPictureOnScreen(copyScreen, Picture("Copy To", n)), wxPoint(-1, -1))
            << "the picture of Copy To " << n << " is not on the screen";
    CloseMenus();

    ASSERT_TRUE(ChooseMenu(*frame, {"Window", "Go To", "2"}));
    EXPECT_EQ(ActivePane(), 1);
    ExpectPictures("Go To", 2);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

} // namespace
} // namespace test
