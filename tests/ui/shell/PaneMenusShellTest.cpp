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

#include <initializer_list>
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
    /// dot, the one of `nSelected` in the highlight colours, the one of `nGreyed` in grey, once the
    /// items' pictures have followed the panes (a failure names what they show).
    void ExpectPictures(const char* sMenu, int32_t nDot, int32_t nSelected = 0, int32_t nGreyed = 0)
    {
        const auto look = [&](int32_t n) {
            return n == nSelected ? EPaneItemLook::Selected
                   : n == nGreyed ? EPaneItemLook::Greyed
                                  : EPaneItemLook::Normal;
        };
        std::string sWant;
        for (int32_t n = 1; n <= 7; ++n)
            sWant += std::to_string(n) + ": " + (n == nDot ? "dot " : "") + kPaneQuarters[n - 1] + "; ";
        const auto shown = [&] {
            std::string s;
            for (int32_t n = 1; n <= 7; ++n) {
                wxMenuItem* item = Item(sMenu, n);
                s += std::to_string(n) + ": " +
                     (item ? PanePictureText(item->GetBitmap().ConvertToImage(), look(n)) : "no item") + "; ";
            }
            return s;
        };
        EXPECT_TRUE(Becomes(std::string("the pictures of ") + sMenu, shown, sWant));
        for (int32_t n = 1; n <= 7; ++n)
            if (wxMenuItem* item = Item(sMenu, n)) {
                EXPECT_FALSE(item->IsCheckable()) << sMenu << " " << n;
            }
    }
    /// Takes pictures of the screen (`sShot`) until one shows the pictures of the items `panes` of
    /// `sMenu` (a failure names those it does not show).
    void ExpectPicturesOnScreen(const char* sMenu, std::initializer_list<int32_t> panes,
                                const std::string& sShot)
    {
        std::string sMissing;
        const bool bShown = PumpUntil([&] {
            const std::string shot = SaveScreenshot(sShot);
            const wxImage screen = LoadScreenshot(shot);
            sMissing.clear();
            for (int32_t n : panes)
                if (FindPictureOnScreen(screen, Picture(sMenu, n)) == wxPoint(-1, -1))
                    sMissing += " " + std::to_string(n);
            return !shot.empty() && sMissing.empty();
        });
        EXPECT_TRUE(bShown) << "the screen does not show the pictures of " << sMenu << sMissing;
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
    ASSERT_TRUE(Becomes(
        "the active pane", [&] { return ActivePane(); }, 3));
    // The dot moved with the active pane while the menu was shut.
    ExpectPictures("Go To", 4);

    // Opened by the keyboard, the first item is highlighted.
    ASSERT_TRUE(ChooseMenu(*frame, {"Window", "Go To"}));
    ExpectPictures("Go To", 4, 1);
    ExpectPicturesOnScreen("Go To", {1, 2, 4, 7}, "shell-window-goto-pictures");
    wxUIActionSimulator().Char(WXK_DOWN);
    ExpectPictures("Go To", 4, 2);
    CloseMenus();

    // Copy To: the same pictures without a dot, the active pane's greyed.
    ASSERT_TRUE(ChooseMenu(*frame, {"Window", "Copy To"}));
    ExpectPictures("Copy To", 0, 1, 4);
    ExpectPicturesOnScreen("Copy To", {4, 5}, "shell-window-copyto-pictures");
    CloseMenus();

    ASSERT_TRUE(ChooseMenu(*frame, {"Window", "Go To", "2"}));
    EXPECT_TRUE(Becomes(
        "the active pane", [&] { return ActivePane(); }, 1));
    ExpectPictures("Go To", 2);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

} // namespace
} // namespace test
